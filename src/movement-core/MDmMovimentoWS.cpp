/*
 * Turns the movement being edited into one XML request, has the hosted side store it, and finds
 * out from a result file whether it was stored and under which IDMOV. Small helpers render fields
 * as text and elements, and MontaRequisicao joins them by walking the module's datasets, which
 * moves their cursors. EnviaMovimentoWS builds the request, makes the call, reads the result and
 * then runs the pending work and GravaCaixas in a transaction. The outcome is left in
 * FIdMovGravado, zero until the movement is known to be stored, and in FFalhaAposGravar, which
 * holds what went wrong although it was stored.
 */
#include "MDArmazenaMovimento.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDMovHistorico.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "QXSFormatSettings.h"
#include "QXSInterop.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <cmath>
#include <exception>

namespace {

// Integer fields are not counted here, so WsColuna sends them through their plain text.
bool WsDecimal(const TField* F) { return F->DataType == ftFloat || F->DataType == ftCurrency || F->DataType == ftBCD; }
bool WsData(const TField* F) { return F->DataType == ftDate || F->DataType == ftDateTime || F->DataType == ftTime; }

QString WsTextoDecimal(double V)
{
  QString s = QString::number(std::round(V * 10000.0) / 10000.0, 'f', 4);
  // The text always has four decimals at this stage, so the loop stops at the point at the latest
  // and cannot eat the zeros of a whole number such as 100.
  while (s.endsWith(u'0'))
    s.chop(1);
  if (s.endsWith(u'.'))
    s.chop(1);
  // A tiny negative value that rounds to zero must not go out with a sign.
  if (s == QLatin1String("-0"))
    s = QStringLiteral("0");
  return s;
}

// A character an XML text can carry (a carriage return goes as a reference).
bool WsCaractereValido(char32_t C)
{
  return C == 0x9 || C == 0xA || C == 0xD || (C >= 0x20 && C <= 0xD7FF) || (C >= 0xE000 && C <= 0xFFFD) ||
         (C >= 0x10000 && C <= 0x10FFFF);
}

// Builds one element with its value escaped. The name is written as it is, so it has to be a valid
// element name already. The carriage return is replaced after the escaping, because the ampersand
// of its reference would otherwise be escaped too.
QString WsEl(const QString& Nome, const QString& Valor)
{
  // The text is tested by whole code points, so a character stored as a surrogate pair is judged
  // once and not as two halves. One bad character refuses the whole request, and the message names
  // the column.
  for (const char32_t c : Valor.toUcs4())
    if (!WsCaractereValido(c))
      throw Exception(QStringLiteral("O campo %1 contém um caractere que não pode ser gravado (código %2).")
                          .arg(Nome)
                          .arg(static_cast<uint>(c)));
  // texts go byte for byte: a carriage return would be read back as a line feed
  return u'<' + Nome + u'>' + Valor.toHtmlEscaped().replace(u'\r', QStringLiteral("&#13;")) + QStringLiteral("</") +
         Nome + u'>';
}

// The renderings of a field's value.
QString WsInteiro(const TField* F) { return !F || F->IsNull() ? QString() : QString::number(F->AsLargeInt()); }
QString WsDec(const TField* F) { return !F || F->IsNull() ? QString() : WsTextoDecimal(F->AsFloat()); }
// An absent or null date goes as 1899-12-30, day zero of the TDateTime count, instead of an empty
// element. The time of day is dropped.
QString WsDataTexto(const TField* F)
{
  return !F || F->IsNull() ? QStringLiteral("1899-12-30")
                           : F->AsDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}
QString WsTexto(const TField* F) { return !F || F->IsNull() ? QString() : F->AsString(); }
// The leading zero makes an absent or null column read as 0 instead of empty. A filled one carries
// it too, so 12.5 goes as 012.5.
QString WsZero(const TField* F, bool Decimal) { return u'0' + (Decimal ? WsDec(F) : WsInteiro(F)); }
// Renders a value as a user would read it: the decimal separator comes from FormatSettings and
// dates are day first. It is used for the transport data, while the other elements take the fixed
// forms of WsDec and WsDataTexto.
QString WsSessao(const TField* F)
{
  if (!F || F->IsNull())
    return QString();
  if (WsDecimal(F))
    return WsTextoDecimal(F->AsFloat()).replace(u'.', FormatSettings().DecimalSeparator);
  if (WsData(F)) {
    const QDateTime d = F->AsDateTime();
    QString s = d.date().toString(QStringLiteral("dd/MM/yyyy"));
    // Midnight counts as no time, so a plain date goes without hours.
    if (d.time() != QTime(0, 0))
      s += u' ' + d.time().toString(QStringLiteral("HH:mm:ss"));
    return s;
  }
  return F->AsString();
}
// A column element by the field's type: decimal, date or text.
QString WsColuna(const TField* F, bool DataComoTexto = false)
{
  // The field itself must exist here, unlike in WsDec and WsTexto, which accept a null pointer.
  if (WsDecimal(F))
    return WsEl(F->FieldName, WsDec(F));
  // A null date goes empty here, not as the 1899-12-30 of WsDataTexto. With DataComoTexto a date
  // skips this branch and goes as the field's own text.
  if (WsData(F) && !DataComoTexto) {
    if (F->IsNull())
      return WsEl(F->FieldName, QString());
    // a time of day goes with its date
    const QDateTime d = F->AsDateTime();
    return WsEl(F->FieldName,
                d.time() == QTime(0, 0) ? WsDataTexto(F) : d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
  }
  return WsEl(F->FieldName, WsTexto(F));
}

// The comparison ignores case, so the lists can be in capitals whatever case the dataset uses for
// its field names.
bool WsExcluida(const QString& Coluna, std::initializer_list<const char*> Lista)
{
  for (const char* c : Lista)
    if (Coluna.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// The data columns of the current row that an element does not carry yet, each as its
// column element (a null one empty), so that the store keeps every column of the row.
QString WsDemaisColunas(const TDataSet* D, const QString& Elemento)
{
  // Matches opening tags only, since a closing tag has a slash after the bracket. Field values
  // cannot be mistaken for tags because WsEl has escaped their angle brackets. Callers can mark a
  // column as sent by appending a bare opening tag to the text they pass.
  static const QRegularExpression nomes(QStringLiteral("<([A-Za-z_][A-Za-z0-9_]*)>"));
  QSet<QString> enviados;
  for (auto it = nomes.globalMatch(Elemento); it.hasNext();)
    enviados.insert(it.next().captured(1).toUpper());
  QString s;
  for (int i = 0; i < D->FieldCount(); ++i) {
    const TField* f = D->Fields(i);
    // Names are compared in upper case on both sides. The four columns that record who created or
    // changed the row, and when, are never added.
    if (f->FieldKind != fkData || enviados.contains(f->FieldName.toUpper()) ||
        WsExcluida(f->FieldName, {"RECCREATEDBY", "RECCREATEDON", "RECMODIFIEDON", "RECMODIFIEDBY"}))
      continue;
    s += WsColuna(f);
  }
  return s;
}

// Runs Fazer on every row of an open, non-empty dataset, its filter off.
void WsLinhas(TDataSet* D, const std::function<void()>& Fazer)
{
  if (!D || !D->Active())
    return;
  // The filter state is put back at the end but the cursor is not: it stays after the last row.
  // Fazer must not move this dataset, or rows would be skipped or repeated.
  const bool filtrado = D->Filtered();
  D->SetFiltered(false);
  for (D->First(); !D->Eof(); D->Next())
    Fazer();
  D->SetFiltered(filtrado);
}

}  // namespace

// The items taken from other movements during this edit: one item relation each and one
// movement relation per movement they came from (this movement is the destination).
static QString RelacoesItensOutrosMov(TClientDataSet* Lista, TDataSet* Itens, const QString& Col, const QString& Id)
{
  // No list, a closed one or an empty one gives no relations at all.
  if (!Lista || !Lista->Active() || Lista->IsEmpty())
    return QString();
  QString itensRel, movRel;
  QStringList origens;
  // The list belongs to the service object, so its position is kept and put back after the walk.
  const TBookmark volta = Lista->GetBookmark();
  for (Lista->First(); !Lista->Eof(); Lista->Next()) {
    const QString origem = QString::number(Lista->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
    const int atual = Lista->FieldByName(QStringLiteral("NSEQITMMOVATUAL"))->AsInteger();
    QString quantidade, unidade;
    const TBookmark item = Itens->GetBookmark();
    // The current item is looked up by its number to take its quantity and unit as they stand now.
    // An item that is no longer in the movement gets no relation.
    const bool existe = Itens->Locate(QStringLiteral("NSEQITMMOV"), atual);
    if (existe) {
      quantidade = WsDec(Itens->FieldByName(QStringLiteral("QUANTIDADE")));
      unidade = WsTexto(Itens->FieldByName(QStringLiteral("CODUND")));
    }
    // The item position is restored before the check below, so that it is also restored when the
    // entry is skipped.
    if (Itens->BookmarkValid(item))
      Itens->GotoBookmark(item);
    if (!existe)
      continue;
    itensRel += QStringLiteral("<TITMMOVRELAC>") + WsEl(QStringLiteral("CODCOLORIGEM"), Col) +
                WsEl(QStringLiteral("IDMOVORIGEM"), origem) +
                WsEl(QStringLiteral("NSEQITMMOVORIGEM"),
                     QString::number(Lista->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger())) +
                WsEl(QStringLiteral("CODCOLDESTINO"), Col) + WsEl(QStringLiteral("IDMOVDESTINO"), Id) +
                WsEl(QStringLiteral("NSEQITMMOVDESTINO"), QString::number(atual)) +
                WsEl(QStringLiteral("QUANTIDADE"), quantidade) + WsEl(QStringLiteral("CODUND"), unidade) +
                QStringLiteral("</TITMMOVRELAC>");
    // Each source movement is written once. Entries from movements 50, 50 and 61 give three item
    // relations but only two movement relations.
    if (!origens.contains(origem)) {
      origens << origem;
      movRel += QStringLiteral("<TMOVRELAC>") + WsEl(QStringLiteral("CODCOLORIGEM"), Col) +
                WsEl(QStringLiteral("IDMOVORIGEM"), origem) + WsEl(QStringLiteral("CODCOLDESTINO"), Col) +
                WsEl(QStringLiteral("IDMOVDESTINO"), Id) + WsEl(QStringLiteral("TIPORELAC"), QStringLiteral("P")) +
                QStringLiteral("</TMOVRELAC>");
    }
  }
  if (Lista->BookmarkValid(volta))
    Lista->GotoBookmark(volta);
  // The movement relations go ahead of the item relations that depend on the same pair of
  // movements.
  return movRel + itensRel;
}

// Builds the whole request as one text, element by element, without writing to any dataset.
// Because most rows are read through WsLinhas, the datasets are left at their end afterwards, and
// an invalid character in a value sent ends the build with an exception from WsEl.
QString TdmMovimento::MontaRequisicao()
{
  TDataSet* cab = TMov();
  TDataSet* itens = TItmMov();
  const QString col = QString::number(MdDadosApp()->GetCodColigada());
  // The dataset state decides between a new movement and a change, so this must run while the
  // header is still being inserted or edited.
  const bool novo = cab->State() == dsInsert;
  // A new movement has no final number yet, so it goes as -1, and the rows that belong to it carry
  // the same -1 as their key.
  const QString id =
      novo ? QStringLiteral("-1") : QString::number(cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
  const quint8 modo = GetModoOperacao();
  const TTMV* tmv = GetTmv();
  const QString nomeHist = CampoHistoricoTmv(tmv);
  // The history element is named after the column the movement type keeps, and its text is
  // adjusted to that type first.
  const auto historico = [&](const QString& Texto) { return WsEl(nomeHist, AjustaTamanhoHistorico(tmv, Texto)); };
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // The key that opens most of the child elements below. It is written once here so that they all
  // name the same movement.
  const QString chave = WsEl(QStringLiteral("CODCOLIGADA"), col) + WsEl(QStringLiteral("IDMOV"), id);

  // header
  QString tmov = WsEl(QStringLiteral("IDMOV"), id) +
                 WsEl(QStringLiteral("DATAEMISSAO"), WsDataTexto(cab->FindField(QStringLiteral("DATAEMISSAO")))) +
                 WsEl(QStringLiteral("DATASAIDA"), WsDataTexto(cab->FindField(QStringLiteral("DATASAIDA"))));
  const QString codTmv = cab->FieldByName(QStringLiteral("CODTMV"))->AsString();
  // the operation's place of a new movement is sent once, from its source
  QString munOper, ufOper;
  bool operacao = false;
  // Types starting with 2.2 take the place from the customer or supplier, and types starting with
  // 3. from the destination branch. Without the FCFO table a 2.2 type falls through both tests,
  // and the header's own two columns are sent.
  if (novo && codTmv.left(3) == QLatin1String("2.2") && ExisteTabela(db, QStringLiteral("FCFO"))) {
    // Set even if the query finds nothing. Both elements then go empty instead of taking the
    // header's values.
    operacao = true;
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral("SELECT CODMUNICIPIO, CODETD FROM FCFO WHERE CODCFO = :1 AND CODCOLIGADA = :2"),
                     {cab->FieldByName(QStringLiteral("CODCFO"))->Value(),
                      cab->FieldByName(QStringLiteral("CODCOLCFO"))->Value()});
    if (!q->IsEmpty()) {
      munOper = q->Fields(0)->AsString();
      ufOper = q->Fields(1)->AsString();
    }
  } else if (novo && codTmv.left(2) == QLatin1String("3.")) {
    operacao = true;
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral(
                         "SELECT CODMUNICIPIO, ESTADO FROM GFILIAL WHERE CODFILIAL = :1 AND CODCOLIGADA = :2"),
                     {cab->FieldByName(QStringLiteral("CODFILIALDESTINO"))->Value(),
                      cab->FieldByName(QStringLiteral("CODCOLIGADA"))->Value()});
    if (!q->IsEmpty()) {
      munOper = q->Fields(0)->AsString();
      ufOper = q->Fields(1)->AsString();
    }
  }
  for (int i = 0; i < cab->FieldCount(); ++i) {
    const TField* f = cab->Fields(i);
    // a null column goes empty: the store clears it
    if (f->FieldKind != fkData)
      continue;
    // IDMOV, DATAEMISSAO and DATASAIDA are listed because they are already in the text above and
    // would go twice; the other names are simply not sent.
    if (WsExcluida(f->FieldName,
                   {"IDMOV", "NOME", "NOMEFANTASIA", "CODNOMENAT", "DATAEMISSAO", "DATASAIDA", "RECCREATEDBY",
                    "RECCREATEDON", "RECMODIFIEDON", "RECMODIFIEDBY", "CGCCFO", "DATACRIACAO", "DATALANCAMENTO",
                    "HORULTIMAALTERACAO", "DESCRICAOTTB2", "DESCRICAOTTB3", "DATAMOVIMENTO", "NOMERPR"}))
      continue;
    // Both columns are written after the loop from the source row, so the header's copies are held
    // back.
    if (operacao && WsExcluida(f->FieldName, {"CODMUNOPER", "CODUFOPER"}))
      continue;
    tmov += WsColuna(f);
  }
  if (operacao)
    tmov += WsEl(QStringLiteral("CODMUNOPER"), munOper) + WsEl(QStringLiteral("CODUFOPER"), ufOper);
  // Only the first row of the history is sent, and no history element goes when there is none.
  if (FHstMov->Active() && !FHstMov->IsEmpty()) {
    FHstMov->First();
    tmov += historico(FHstMov->FieldByName(QStringLiteral("HISTORICO"))->AsString());
  }
  // The version read when the movement was loaded goes only with an existing movement; a new one
  // has none to compare.
  QString req = QStringLiteral("<MovMovimento><Context>") + WsEl(QStringLiteral("CodColigada"), col) +
                WsEl(QStringLiteral("CodUsuario"), MdDadosApp()->GetCodUsuario()) +
                WsEl(QStringLiteral("CodSistema"), QStringLiteral("T")) +
                (novo ? QString() : WsEl(QStringLiteral("VersaoMovimento"), FVersaoLida)) +
                QStringLiteral("</Context><TMOV>") + tmov + QStringLiteral("</TMOV>");

  // movement taxes, invoice, fiscal data, apportionments
  WsLinhas(DataSetPorNome(QStringLiteral("TTrbMov")), [&] {
    TDataSet* t = DataSetPorNome(QStringLiteral("TTrbMov"));
    const auto c = [t](const char* N) { return t->FindField(QLatin1String(N)); };
    // The item number is fixed at 0 because these taxes belong to the movement as a whole; those
    // of the items go later as TTRBITMMOV.
    req += QStringLiteral("<TTRBMOV>") +
           WsEl(QStringLiteral("CODCOLIGADA"), WsInteiro(cab->FieldByName(QStringLiteral("CODCOLIGADA")))) +
           WsEl(QStringLiteral("IDMOV"), id) + WsEl(QStringLiteral("NSEQITMMOV"), QStringLiteral("0")) +
           WsEl(QStringLiteral("CODTRB"), WsTexto(c("CODTRB")));
    for (const char* n :
         {"BASEDECALCULO", "ALIQUOTA", "VALOR", "FATORREDUCAO", "FATORSUBSTTRIB", "BASEDECALCULOCALCULADA"})
      req += WsEl(QString::fromLatin1(n), WsDec(c(n)));
    req += WsEl(QStringLiteral("EDITADO"), WsInteiro(c("EDITADO"))) +
           WsEl(QStringLiteral("TIPORENDIMENTO"), WsTexto(c("TIPORENDIMENTO"))) +
           WsEl(QStringLiteral("FORMATRIBUTACAO"), WsTexto(c("FORMATRIBUTACAO")));
    // The columns already sent are searched from the last opening tag on. Searching the whole
    // request would count names such as HISTORICO or VALOR from earlier elements and leave this
    // row's columns out.
    req += WsDemaisColunas(t, req.mid(req.lastIndexOf(QStringLiteral("<TTRBMOV>")))) + QStringLiteral("</TTRBMOV>");
  });
  // Takes the company from the header's own field, while chave takes it from the session.
  const QString chaveCab =
      WsEl(QStringLiteral("CODCOLIGADA"), WsInteiro(cab->FieldByName(QStringLiteral("CODCOLIGADA")))) +
      WsEl(QStringLiteral("IDMOV"), id);
  // the service invoice's data typed on the form go with its key
  req += QStringLiteral("<TNFE>") + chaveCab;
  // Columns are added only when there is exactly one row. Otherwise the element still goes,
  // holding just its key. Null columns are left out here.
  if (TDataSet* nfe = DataSetPorNome(QStringLiteral("TNFE")); nfe->Active() && nfe->RecordCount() == 1) {
    nfe->First();
    for (int i = 0; i < nfe->FieldCount(); ++i) {
      const TField* f = nfe->Fields(i);
      if (f->FieldKind == fkData && !f->IsNull() &&
          !WsExcluida(f->FieldName,
                      {"IDMOV", "CODCOLIGADA", "RECCREATEDBY", "RECCREATEDON", "RECMODIFIEDBY", "RECMODIFIEDON"}))
        req += WsColuna(f);
    }
  }
  req += QStringLiteral("</TNFE><TMOVFISCAL>") + chaveCab;
  // Works like the element before it, except that null columns are sent empty.
  if (TDataSet* fiscal = DataSetPorNome(QStringLiteral("TMovFiscal")); fiscal->Active() && fiscal->RecordCount() == 1) {
    fiscal->First();
    for (int i = 0; i < fiscal->FieldCount(); ++i) {
      const TField* f = fiscal->Fields(i);
      if (f->FieldKind == fkData && !WsExcluida(f->FieldName, {"IDMOV", "CODCOLIGADA", "RECCREATEDBY", "RECCREATEDON",
                                                               "RECMODIFIEDBY", "RECMODIFIEDON"}))
        req += WsColuna(f);
    }
  }
  req += QStringLiteral("</TMOVFISCAL>");
  WsLinhas(DataSetPorNome(QStringLiteral("TMovRatCCu")), [&] {
    TDataSet* r = DataSetPorNome(QStringLiteral("TMovRatCCu"));
    // HISTORICO is read with FindField because the dataset may lack it. Its element is written
    // either way, empty if need be, so the search for it below always finds a position.
    const QString el = QStringLiteral("<TMOVRATCCU>") + chave +
                       WsEl(QStringLiteral("CODCCUSTO"), WsTexto(r->FieldByName(QStringLiteral("CODCCUSTO")))) +
                       WsEl(QStringLiteral("VALOR"), WsDec(r->FieldByName(QStringLiteral("VALOR")))) +
                       WsEl(QStringLiteral("IDMOVRATCCU"), WsInteiro(r->FieldByName(QStringLiteral("IDMOVRATCCU")))) +
                       WsEl(QStringLiteral("HISTORICO"), WsTexto(r->FindField(QStringLiteral("HISTORICO"))));
    // the history closes the element
    const qsizetype h = el.lastIndexOf(QStringLiteral("<HISTORICO>"));
    // The remaining columns are put in just before the history. The text is cut at the last
    // opening tag, which cannot lie inside the history itself because its brackets are escaped.
    req += el.left(h) + WsDemaisColunas(r, el) + el.mid(h) + QStringLiteral("</TMOVRATCCU>");
  });
  WsLinhas(DataSetPorNome(QStringLiteral("TMovRatDep")), [&] {
    TDataSet* r = DataSetPorNome(QStringLiteral("TMovRatDep"));
    const QString el =
        QStringLiteral("<TMOVRATDEP>") + chave +
        WsEl(QStringLiteral("CODFILIAL"), WsInteiro(r->FieldByName(QStringLiteral("CODFILIAL")))) +
        WsEl(QStringLiteral("CODDEPARTAMENTO"), WsTexto(r->FieldByName(QStringLiteral("CODDEPARTAMENTO")))) +
        WsEl(QStringLiteral("VALOR"), WsDec(r->FieldByName(QStringLiteral("VALOR"))));
    req += el + WsDemaisColunas(r, el) + QStringLiteral("</TMOVRATDEP>");
  });

  // the relation kind of a copy
  QString tipoRelac = QStringLiteral("0");
  if (modo == TMovimentoServico::moCopiaReferencia) {
    const QVariant motivo =
        ExecSQLValor(QStringLiteral("SELECT IDMOTIVOREF FROM TTMVEXT WHERE CODTMV = :1 AND CODCOLIGADA = :2"),
                     {codTmv, cab->FieldByName(QStringLiteral("CODCOLIGADA"))->Value()}, QVariant());
    // No row or a null reason counts as 0, which is none of the codes below, so no relation is
    // sent.
    const int m = motivo.isNull() ? 0 : motivo.toInt();
    // For example, reason 5 gives V and reason 20 gives R, while a reason not listed, such as 7,
    // leaves the kind at 0.
    if (m == 3 || m == 6 || m == 9)
      tipoRelac = QStringLiteral("P");
    else if (m == 4 || m == 5)
      tipoRelac = QStringLiteral("V");
    else if (m == 10 || m == 11)
      tipoRelac = QStringLiteral("T");
    else if (m == 22 || m == 23)
      tipoRelac = QStringLiteral("O");
    else if (m == 2 || m == 20 || m == 25)
      tipoRelac = QStringLiteral("R");
  }
  // Decides for the item, lot and movement relations together, so they are either all considered
  // or all left out.
  const bool relacoes = modo == TMovimentoServico::moCopiaReferencia && tipoRelac != QLatin1String("0");

  // items; the item histories are read whole
  const bool histFiltrado = FHstItem->Active() && FHstItem->Filtered();
  // Each item's history is looked up inside the item loop, and a filter would hide those of the
  // other items. It is put back after the loop.
  if (histFiltrado)
    FHstItem->SetFiltered(false);
  // Asked once before the loop, so that it is not repeated for each item.
  const bool regras = ExisteTabela(db, QStringLiteral("DCFOP"));
  TDataSet* lotes = DataSetPorNome(QStringLiteral("TItmLotePrd"));
  QString relItens, relLotes, ultimaOrigem;
  const QString filial = WsInteiro(cab->FieldByName(QStringLiteral("CODFILIAL")));
  // Each item adds its own element to the request and, in a copy by reference, its relations to
  // two separate texts that are appended near the end.
  WsLinhas(itens, [&] {
    const auto c = [itens](const char* N) { return itens->FindField(QLatin1String(N)); };
    const QString seq = WsInteiro(c("NSEQITMMOV"));
    if (relacoes) {
      // In a copy by reference this movement stands on the origin side, as -1, and the movement it
      // was copied from on the destination side. RelacoesItensOutrosMov does it the other way
      // round. The lot relations open with the same text.
      const QString inicio = WsEl(QStringLiteral("IDMOVORIGEM"), QStringLiteral("-1")) +
                             WsEl(QStringLiteral("NSEQITMMOVORIGEM"), seq) + WsEl(QStringLiteral("CODCOLORIGEM"), col) +
                             WsEl(QStringLiteral("IDMOVDESTINO"), WsInteiro(c("IDINTEGRACAO"))) +
                             WsEl(QStringLiteral("NSEQITMMOVDESTINO"), WsInteiro(c("NSEQORIGEM"))) +
                             WsEl(QStringLiteral("CODCOLDESTINO"), col);
      // Each item overwrites this, so the single movement relation written later names the
      // IDINTEGRACAO of the last item. It stays a null string when there are no items or that
      // column is null.
      ultimaOrigem = WsInteiro(c("IDINTEGRACAO"));
      relItens += QStringLiteral("<TITMMOVRELAC>") + inicio +
                  WsEl(QStringLiteral("QUANTIDADE"), WsDec(c("QUANTIDADE"))) +
                  WsEl(QStringLiteral("CODUND"), WsTexto(c("CODUND"))) + QStringLiteral("</TITMMOVRELAC>");
      if (lotes->Active()) {
        // The lot dataset is walked in full for each item, with its filter off for the time being,
        // and the lots of other items are skipped by number.
        const bool filtrado = lotes->Filtered();
        lotes->SetFiltered(false);
        for (lotes->First(); !lotes->Eof(); lotes->Next()) {
          if (WsInteiro(lotes->FieldByName(QStringLiteral("NSEQITMMOV"))) != seq)
            continue;
          const QString lote = WsInteiro(lotes->FieldByName(QStringLiteral("IDLOTE")));
          // The lot keeps its number in the copy, so the same IDLOTE goes on both sides.
          relLotes += QStringLiteral("<TITMLOTEPRDRELAC>") + inicio +
                      WsEl(QStringLiteral("QUANTIDADE"), WsDec(lotes->FieldByName(QStringLiteral("QUANTIDADE2")))) +
                      WsEl(QStringLiteral("IDLOTEORIGEM"), lote) + WsEl(QStringLiteral("IDLOTEDESTINO"), lote) +
                      QStringLiteral("</TITMLOTEPRDRELAC>");
        }
        lotes->SetFiltered(filtrado);
      }
    }
    // The text is kept without its own TITMMOV tags until the end. The branch comes from the
    // header, and QUANTIDADEARECEBER starts out equal to the full quantity.
    QString it = chave + WsEl(QStringLiteral("NSEQITMMOV"), seq) + WsEl(QStringLiteral("CODFILIAL"), filial) +
                 WsEl(QStringLiteral("CODLOC"), WsTexto(c("CODLOC"))) +
                 WsEl(QStringLiteral("DATAEMISSAO"), WsDataTexto(c("DATAEMISSAO"))) +
                 WsEl(QStringLiteral("NUMEROSEQUENCIAL"), WsInteiro(c("NUMEROSEQUENCIAL"))) +
                 WsEl(QStringLiteral("IDPRD"), WsInteiro(c("IDPRD"))) +
                 WsEl(QStringLiteral("QUANTIDADE"), WsDec(c("QUANTIDADE"))) +
                 WsEl(QStringLiteral("QUANTIDADETRIBUTAVEL"), WsDec(c("QUANTIDADETRIBUTAVEL"))) +
                 WsEl(QStringLiteral("QUANTIDADEARECEBER"), WsDec(c("QUANTIDADE"))) +
                 WsEl(QStringLiteral("PRECOUNITARIO"), WsDec(c("PRECOUNITARIO"))) +
                 WsEl(QStringLiteral("DATAENTREGA"), WsDataTexto(c("DATAENTREGA"))) +
                 WsEl(QStringLiteral("CODUND"), WsTexto(c("CODUND"))) +
                 WsEl(QStringLiteral("IDNAT"), WsZero(c("IDNAT"), false));
    // These amounts go as 0 when null, unlike the text columns after them, which go empty.
    for (const char* n : {"VALORDESC", "VALORTOTALITEM", "VALORDESP", "PERCENTUALDESC", "PERCENTUALDESP"})
      it += WsEl(QString::fromLatin1(n), WsZero(c(n), true));
    for (const char* n : {"CODCCUSTO", "CODTB1FAT", "CODTB2FAT", "CODTB3FAT", "CODTB4FAT", "CODTB5FAT", "CODMEN",
                          "CAMPOLIVRE", "CODRPR"})
      it += WsEl(QString::fromLatin1(n), WsTexto(c(n)));
    for (const char* n : {"RATEIOFRETE", "RATEIOFRETECTRC", "RATEIODESP", "RATEIODESC"})
      it += WsEl(QString::fromLatin1(n), WsZero(c(n), true));
    QString regra;
    // The tests run from left to right, so the field is read only when it exists. Without the
    // table, without IDNAT or without a matching row the rule goes empty.
    if (regras && c("IDNAT") && !c("IDNAT")->IsNull())
      regra = ExecSQLValor(QStringLiteral("SELECT IDREGRATRIBUTARIA FROM DCFOP WHERE CODCOLIGADA = :1 AND IDNAT = :2"),
                           {col.toInt(), c("IDNAT")->Value()}, QVariant())
                  .toString();
    it += WsEl(QStringLiteral("CODTBORCAMENTO"), WsTexto(c("CODTBORCAMENTO"))) +
          WsEl(QStringLiteral("CODCOLTBORCAMENTO"), WsZero(c("CODCOLTBORCAMENTO"), false)) +
          WsEl(QStringLiteral("TIPOCODIGOPRD"), WsZero(c("TIPOCODIGOPRD"), false)) +
          WsEl(QStringLiteral("IDREGRATRIBUTARIA"), regra) +
          WsEl(QStringLiteral("REGISTROEXPORTACAO"), WsTexto(c("REGISTROEXPORTACAO")));
    // The element is present only when the flag is 1; for 0 or null it is left out altogether.
    if (c("PRECOTOTALEDITADO") && !c("PRECOTOTALEDITADO")->IsNull() && c("PRECOTOTALEDITADO")->AsInteger() == 1)
      it += WsEl(QStringLiteral("PRECOTOTALEDITADO"), QStringLiteral("1"));
    it += WsEl(QStringLiteral("DATARE"), WsDataTexto(c("DATARE"))) + WsEl(QStringLiteral("CST"), WsTexto(c("CST")));
    if (FHstItem->Active()) {
      QString texto;
      // The text stays empty when the item has no history, and the element still goes, so the
      // stored one is replaced by an empty text.
      if (FHstItem->Locate(QStringLiteral("SEQUENCIAL"), c("NSEQITMMOV")->Value()))
        texto = FHstItem->FieldByName(QStringLiteral("HISTORICO"))->AsString();
      // The bare PRECOTOTALEDITADO tag is added only to the text being searched, never to the
      // request. It marks the column as dealt with, so that an item whose flag is not 1 does not
      // get it back among the remaining columns. The history is added last.
      it += WsDemaisColunas(itens, it + QStringLiteral("<PRECOTOTALEDITADO>")) + historico(texto);
    } else
      it += WsDemaisColunas(itens, it + QStringLiteral("<PRECOTOTALEDITADO>"));
    req += QStringLiteral("<TITMMOV>") + it + QStringLiteral("</TITMMOV>");
  });
  // Only a filter that was on before is turned on again.
  if (histFiltrado)
    FHstItem->SetFiltered(true);

  WsLinhas(DataSetPorNome(QStringLiteral("TItmMovRatCCu")), [&] {
    TDataSet* r = DataSetPorNome(QStringLiteral("TItmMovRatCCu"));
    // Same form as the movement's cost centre element, with the item number added to the key.
    const QString el = QStringLiteral("<TITMMOVRATCCU>") + chave +
                       WsEl(QStringLiteral("NSEQITMMOV"), WsInteiro(r->FieldByName(QStringLiteral("NSEQITMMOV")))) +
                       WsEl(QStringLiteral("CODCCUSTO"), WsTexto(r->FieldByName(QStringLiteral("CODCCUSTO")))) +
                       WsEl(QStringLiteral("VALOR"), WsDec(r->FieldByName(QStringLiteral("VALOR")))) +
                       WsEl(QStringLiteral("IDMOVRATCCU"), WsInteiro(r->FieldByName(QStringLiteral("IDMOVRATCCU")))) +
                       WsEl(QStringLiteral("HISTORICO"), WsTexto(r->FindField(QStringLiteral("HISTORICO"))));
    // the history closes the element
    const qsizetype h = el.lastIndexOf(QStringLiteral("<HISTORICO>"));
    req += el.left(h) + WsDemaisColunas(r, el) + el.mid(h) + QStringLiteral("</TITMMOVRATCCU>");
  });
  WsLinhas(DataSetPorNome(QStringLiteral("TItmMovRatDep")), [&] {
    TDataSet* r = DataSetPorNome(QStringLiteral("TItmMovRatDep"));
    // Department shares have no history, so the remaining columns can simply follow the ones
    // written here.
    const QString el =
        QStringLiteral("<TITMMOVRATDEP>") + chave +
        WsEl(QStringLiteral("NSEQITMMOV"), WsInteiro(r->FieldByName(QStringLiteral("NSEQITMMOV")))) +
        WsEl(QStringLiteral("CODFILIAL"), WsInteiro(r->FieldByName(QStringLiteral("CODFILIAL")))) +
        WsEl(QStringLiteral("CODDEPARTAMENTO"), WsTexto(r->FieldByName(QStringLiteral("CODDEPARTAMENTO")))) +
        WsEl(QStringLiteral("VALOR"), WsDec(r->FieldByName(QStringLiteral("VALOR"))));
    req += el + WsDemaisColunas(r, el) + QStringLiteral("</TITMMOVRATDEP>");
  });
  // Kept outside the row function so that the blank is written before the first lot only.
  bool primeiroLote = true;
  WsLinhas(lotes, [&] {
    if (primeiroLote)
      req += u' ';
    primeiroLote = false;
    // QUANTIDADE2 fills two elements: the lot's quantity and the quantity still to be received, as
    // with the items.
    const QString el =
        QStringLiteral("<TITMLOTEPRD>") + chave +
        WsEl(QStringLiteral("NSEQITMMOV"), WsInteiro(lotes->FieldByName(QStringLiteral("NSEQITMMOV")))) +
        WsEl(QStringLiteral("IDLOTE"), WsInteiro(lotes->FieldByName(QStringLiteral("IDLOTE")))) +
        WsEl(QStringLiteral("QUANTIDADE2"), WsDec(lotes->FieldByName(QStringLiteral("QUANTIDADE2")))) +
        WsEl(QStringLiteral("QUANTIDADEARECEBER"), WsDec(lotes->FieldByName(QStringLiteral("QUANTIDADE2"))));
    req += el + WsDemaisColunas(lotes, el) + QStringLiteral("</TITMLOTEPRD>");
  });
  // Renders the current row of a complement dataset after the movement's key. CODCOLIGADA and
  // IDMOV are left out of the loop because the key already holds them.
  const auto complementos = [&](TDataSet* D, bool Item) {
    QString s = chave;
    for (int i = 0; i < D->FieldCount(); ++i) {
      const TField* f = D->Fields(i);
      if (f->FieldKind != fkData || WsExcluida(f->FieldName, {"CODCOLIGADA", "IDMOV", "RECCREATEDBY", "RECCREATEDON",
                                                              "RECMODIFIEDON", "RECMODIFIEDBY"}))
        continue;
      // A text column of the items that ZDATETIME2 lists is cut to its first ten characters, so a
      // text of sixteen loses its last six. The cheap tests come first because the query runs for
      // every filled text column of every row.
      if (Item && !WsDecimal(f) && !WsData(f) && !f->IsNull() &&
          ExistsSQL(QStringLiteral("SELECT 1 FROM ZDATETIME2 WHERE TABELA = :1 AND COLUNA = :2"),
                    {QStringLiteral("TITMMOVCOMPL"), f->FieldName}))
        s += WsEl(f->FieldName, f->AsString().left(10));
      else
        s += WsColuna(f);
    }
    return s;
  };
  // a complement without a row sends nothing: the store would make an empty one
  if (TDataSet* mc = DataSetPorNome(QStringLiteral("TMovCompl")); mc->Active() && !mc->IsEmpty())
    req += QStringLiteral("<TMOVCOMPL>") + complementos(mc, false) + QStringLiteral("</TMOVCOMPL>");
  // Unlike the movement's complement, which sends only its current row, this sends one element for
  // each item row.
  WsLinhas(DataSetPorNome(QStringLiteral("TItmMovCompl")), [&] {
    req += QStringLiteral("<TITMMOVCOMPL>") + complementos(DataSetPorNome(QStringLiteral("TItmMovCompl")), true) +
           QStringLiteral("</TITMMOVCOMPL>");
  });
  // Sends every data column except those in Fora. Sessao selects the user-style rendering of
  // WsSessao; otherwise decimals get the fixed form and dates go as the field's own text.
  const auto todasColunas = [](TDataSet* D, std::initializer_list<const char*> Fora, bool Sessao) {
    QString s;
    for (int i = 0; i < D->FieldCount(); ++i) {
      const TField* f = D->Fields(i);
      if (f->FieldKind != fkData || WsExcluida(f->FieldName, Fora))
        continue;
      s += Sessao ? WsEl(f->FieldName, WsSessao(f)) : WsColuna(f, true);
    }
    return s;
  };
  // CODCOLIGADA and IDMOV are excluded because chave already opens the element; a new movement's
  // rows thus go with -1 and not with the number they hold locally.
  WsLinhas(DataSetPorNome(QStringLiteral("TTrbItmMov")), [&] {
    req += QStringLiteral("<TTRBITMMOV>") + chave +
           todasColunas(DataSetPorNome(QStringLiteral("TTrbItmMov")),
                        {"RECCREATEDBY", "RECCREATEDON", "RECMODIFIEDON", "RECMODIFIEDBY", "CODCOLIGADA", "IDMOV"},
                        false) +
           QStringLiteral("</TTRBITMMOV>");
  });
  WsLinhas(FItmMovFiscal, [&] {
    req += QStringLiteral("<TITMMOVFISCAL>") + chave +
           todasColunas(FItmMovFiscal,
                        {"RECCREATEDBY", "RECCREATEDON", "RECMODIFIEDON", "RECMODIFIEDBY", "CODCOLIGADA", "IDMOV"},
                        false) +
           QStringLiteral("</TITMMOVFISCAL>");
  });
  // the item grid rows, the items' serial numbers and the invoices of other issuers (when
  // the type keeps them), the covered invoices and the cargo components: every
  // data column of each row, a null one empty
  const auto linhaInteira = [&](TDataSet* D, const QString& Elemento) {
    // The key comes first and its two columns are skipped in the loop, so they are not written
    // twice.
    QString s = QStringLiteral("<") + Elemento + QStringLiteral(">") + chave;
    for (int i = 0; i < D->FieldCount(); ++i) {
      const TField* f = D->Fields(i);
      if (f->FieldKind == fkData && !WsExcluida(f->FieldName, {"CODCOLIGADA", "IDMOV", "RECCREATEDBY", "RECCREATEDON",
                                                               "RECMODIFIEDON", "RECMODIFIEDBY"}))
        s += WsColuna(f);
    }
    return s + QStringLiteral("</") + Elemento + QStringLiteral(">");
  };
  // Each pair joins a dataset name to the element that carries its rows. The two often differ, as
  // with TItmNumSerie and TITMNUMSERIEPRD. A closed dataset adds nothing.
  for (const auto& [conjunto, elemento] : {std::pair{"TItmMovGrd", "TITMMOVGRD"},
                                           {"TItmNumSerie", "TITMNUMSERIEPRD"},
                                           {"TNFTerceiros", "TNFTERCEIROS"},
                                           {"TCTRC", "TCTRC"},
                                           {"TComponenteCarga", "TCOMPONENTECARGA"},
                                           {"TMovNormaReferenciada", "TMOVNORMA"}}) {
    TDataSet* d = DataSetPorNome(QLatin1String(conjunto));
    WsLinhas(d, [&] { req += linhaInteira(d, QLatin1String(elemento)); });
  }
  // the freight bill's summary and the freight bills an entry invoice received
  WsLinhas(DataSetPorNome(QStringLiteral("TCTRCMOV")),
           [&] { req += linhaInteira(DataSetPorNome(QStringLiteral("TCTRCMOV")), QStringLiteral("TCTRCMOV")); });
  // Only the link is sent: this movement as the invoice and IDMOVCTRC as the freight bill, with
  // none of the row's other columns.
  WsLinhas(DataSetPorNome(QStringLiteral("TCTRCInfEntrada")), [&] {
    req +=
        QStringLiteral("<TCTRCENTRADA>") + WsEl(QStringLiteral("CODCOLIGADA"), col) +
        WsEl(QStringLiteral("IDMOVNF"), id) +
        WsEl(QStringLiteral("IDMOVCTRC"),
             WsInteiro(DataSetPorNome(QStringLiteral("TCTRCInfEntrada"))->FieldByName(QStringLiteral("IDMOVCTRC")))) +
        QStringLiteral("</TCTRCENTRADA>");
  });
  // An open dataset sends this element even when it has no rows; it then holds only IDMOV. The
  // columns go inside that one element and not in one element for each row.
  if (TDataSet* tr = DataSetPorNome(QStringLiteral("TMovTransp")); tr->Active()) {
    req += QStringLiteral("<TMOVTRANSP>") + WsEl(QStringLiteral("IDMOV"), id);
    WsLinhas(tr, [&] { req += todasColunas(tr, {"IDMOV"}, true); });
    req += QStringLiteral("</TMOVTRANSP>");
  }
  WsLinhas(DataSetPorNome(QStringLiteral("TPagamento")), [&] {
    TDataSet* p = DataSetPorNome(QStringLiteral("TPagamento"));
    // The due date gets a fixed midnight time after it, and a null one goes as
    // 1899-12-30T00:00:00.
    const QString el =
        QStringLiteral("<TMOVPAGTO>") + WsEl(QStringLiteral("CODCOLIGADA"), col) +
        WsEl(QStringLiteral("IDSEQPAGTO"), WsInteiro(p->FieldByName(QStringLiteral("IDSEQPAGTO")))) +
        WsEl(QStringLiteral("IDMOV"), id) +
        WsEl(QStringLiteral("IDFORMAPAGTO"), WsInteiro(p->FieldByName(QStringLiteral("IDFORMAPAGTO")))) +
        WsEl(QStringLiteral("DEBITOCREDITO"), WsTexto(p->FieldByName(QStringLiteral("DEBITOCREDITO")))) +
        WsEl(QStringLiteral("DESCFORMAPAGTO"), WsTexto(p->FieldByName(QStringLiteral("DESCRICAO")))) +
        WsEl(QStringLiteral("DATAVENCIMENTO"),
             WsDataTexto(p->FieldByName(QStringLiteral("DATAVENCIMENTO"))) + QStringLiteral("T00:00:00")) +
        WsEl(QStringLiteral("VALOR"), WsDec(p->FieldByName(QStringLiteral("VALOR"))));
    // the payment's description goes as DESCFORMAPAGTO
    req += el + WsDemaisColunas(p, el + QStringLiteral("<DESCRICAO>")) + QStringLiteral("</TMOVPAGTO>");
  });
  // The test is for a null string, which is what WsInteiro returns for a null column. With no
  // origin movement there is nothing to relate to.
  if (relacoes && !ultimaOrigem.isNull())
    req += QStringLiteral("<TMOVRELAC>") + WsEl(QStringLiteral("IDMOVORIGEM"), QStringLiteral("-1")) +
           WsEl(QStringLiteral("CODCOLORIGEM"), col) + WsEl(QStringLiteral("IDMOVDESTINO"), ultimaOrigem) +
           WsEl(QStringLiteral("CODCOLDESTINO"), col) + WsEl(QStringLiteral("TIPORELAC"), tipoRelac) +
           QStringLiteral("</TMOVRELAC>");
  // Both texts are empty unless this is a copy by reference whose reason gave a relation kind.
  req += relItens + relLotes;
  req += RelacoesItensOutrosMov(Serv()->ListaItensOutrosMov(), itens, col, id);
  req += QStringLiteral("<TMOVVALIDATE>") + chave;
  // These values are fixed and do not depend on the movement or its type.
  for (const auto& [n, v] : {std::pair{"CLIFORCADASTROVENCIDO", "false"},
                             {"CLIFORLANATRASO", "true"},
                             {"CLIFORLIMITECREDITO", "true"},
                             {"DESCONTOMAXIMO", "true"},
                             {"EVENTOCONTABIL", "false"},
                             {"VIDAUTILORDEMSERVICO", "false"},
                             {"CLIFORBLOQUEADO", "false"},
                             {"ORCAMENTOEXCEDIDO", "false"}})
    req += WsEl(QString::fromLatin1(n), QString::fromLatin1(v));
  req += QStringLiteral("</TMOVVALIDATE>");
  // One element for each referenced access key, with the company of the session used for the
  // referenced movement as well.
  WsLinhas(DataSetPorNome(QStringLiteral("nfeBlocos")), [&] {
    TDataSet* b = DataSetPorNome(QStringLiteral("nfeBlocos"));
    req += QStringLiteral("<TCHAVEACESSOREF>") + chave + WsEl(QStringLiteral("CODCOLIGADAREF"), col) +
           WsEl(QStringLiteral("IDMOVREF"), WsInteiro(b->FieldByName(QStringLiteral("IDMOVREF")))) +
           WsEl(QStringLiteral("IDREF"), WsInteiro(b->FieldByName(QStringLiteral("IDREF")))) +
           WsEl(QStringLiteral("CHAVEACESSO"), WsTexto(b->FieldByName(QStringLiteral("CHAVEACESSO")))) +
           QStringLiteral("</TCHAVEACESSOREF>");
  });
  WsLinhas(DataSetPorNome(QStringLiteral("qNfeCampoLivre")), [&] {
    TDataSet* l = DataSetPorNome(QStringLiteral("qNfeCampoLivre"));
    req += QStringLiteral("<TITMMOVNFECAMPOSLIVRES>") + chave +
           WsEl(QStringLiteral("IDITEM"), WsInteiro(l->FieldByName(QStringLiteral("IDITEM")))) +
           WsEl(QStringLiteral("IDCAMPO"), WsInteiro(l->FieldByName(QStringLiteral("IDCAMPO")))) +
           WsEl(QStringLiteral("VALORTEXTO"), WsTexto(l->FieldByName(QStringLiteral("VALORTEXTO")))) +
           QStringLiteral("</TITMMOVNFECAMPOSLIVRES>");
  });
  return req + QStringLiteral("</MovMovimento>");
}

// Stores the movement and returns normally only when it is known to be stored. A refusal or a
// failed call ends in an exception with FIdMovGravado still at zero; a failure after the storing
// is normally reported through FFalhaAposGravar.
void TdmMovimento::EnviaMovimentoWS()
{
  // Both results are cleared first, so that an exception further down cannot leave the values of
  // an earlier save.
  FIdMovGravado = 0;
  FFalhaAposGravar.clear();
  TDataSet* cab = TMov();
  const bool novo = cab->State() == dsInsert;
  // Built before the old result is removed and before the call, so a value that cannot be written
  // stops everything with nothing sent.
  const QString requisicao = MontaRequisicao();
  const QString usuario = MdDadosApp()->GetCodUsuario();
  const QString arquivo = QDir(HostedWorkFolder()).filePath(ArquivoRetornoMovimento(usuario));
  // a result left by an earlier call never reads as this one's
  QFile::remove(arquivo);
  // A copy by reference goes to its own form; every other mode uses the common one.
  const QString forma = GetModoOperacao() == TMovimentoServico::moCopiaReferencia
                            ? QStringLiteral("Trivax.Ws.frmMovRef")
                            : QStringLiteral("Trivax.Ws.frmMovEC");
  std::exception_ptr falhaChamada;
  QString motivo;
  try {
    // The shared host is used when there is one; otherwise one is created that lives just for this
    // call.
    if (QXSInteropX)
      QXSInteropX->ExecuteZ(forma, requisicao, QStringLiteral("Trivax.Ws"), false);
    else {
      TQXSInteropX host;
      host.ExecuteZ(forma, requisicao, QStringLiteral("Trivax.Ws"), false);
    }
  } catch (const EAbort&) {
    // A silent cancel goes straight to the caller, without reading a result or searching for a
    // stored movement.
    throw;
  } catch (const Exception& e) {
    // The failure is kept and not thrown yet, because the movement may have been stored before the
    // call failed. Keeping the pointer lets it be thrown again later with its own type.
    falhaChamada = std::current_exception();
    motivo = e.Message();
  }
  QString resultado;
  bool lido = false;
  if (!falhaChamada) {
    // A call that ended well but left no file is not an exception at this point; only the reason
    // is noted.
    if (!QFile::exists(arquivo))
      motivo = QStringLiteral("Erro Webservice: o resultado da gravação do movimento não foi encontrado.");
    else {
      try {
        resultado = ReadHostedResult(arquivo);
        lido = true;
      } catch (const Exception& e) {
        // A file that cannot be read is handled like a failed call, with lido still false.
        falhaChamada = std::current_exception();
        motivo = e.Message();
      }
      // Removed whether or not it could be read, so it cannot be taken for the result of the next
      // save.
      QFile::remove(arquivo);
    }
  }
  const QVariant col = MdDadosApp()->GetCodColigada();
  // Finds a new movement by the number it has locally, which TMOV holds in IDINTEGRACAO, since the
  // request itself gave only -1 as IDMOV. Gives 0 when there is no such row.
  const auto gravadoNovo = [&] {
    return ExecSQLValor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE IDINTEGRACAO = :1 AND CODCOLIGADA = :2"),
                        {cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), col}, 0)
        .toInt();
  };
  int idMov = 0;
  if (lido) {
    // success is the stored IDMOV, digits only: any other text is the reason of a refusal
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,11}$"));
    // For a change the number must also be the movement's own: with IDMOV 812 the answer 812 is a
    // success, while 815 is treated as a refusal. For a new movement any number of up to eleven
    // digits will do.
    const bool sucesso = numero.match(resultado).hasMatch() &&
                         (novo || resultado.toLongLong() == cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
    if (!sucesso)
      throw Exception(QStringLiteral("Erro Webservice: ") + resultado);
    // The number in the answer is not used as the id of a new movement; the row has to be found in
    // the database.
    idMov = novo ? gravadoNovo() : cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
    if (!idMov)
      throw Exception(QStringLiteral("Erro Webservice: o movimento gravado não foi encontrado."));
  } else {
    // without its result a new movement may still have been stored: it is then saved
    idMov = novo ? gravadoNovo() : 0;
    // A changed movement always ends here, because its row existed before and finding it would
    // prove nothing. A new one ends here when it was not found.
    if (!idMov) {
      // The original exception is preferred. The noted reason alone is thrown when the call went
      // through but left no file.
      if (falhaChamada)
        std::rethrow_exception(falhaChamada);
      throw Exception(motivo);
    }
    // The movement was found although its result was not read, so the save counts as done and the
    // reason is kept as a warning.
    FFalhaAposGravar = QStringLiteral("o resultado da gravação não pôde ser lido: ") + motivo;
  }
  // Set before the work below, so the id is known to the caller even if that work fails.
  FIdMovGravado = idMov;
  // what waits for the save, and the boxes of the stored movement
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // A transaction is opened only when none is running. One opened by the caller is neither
  // committed nor rolled back here.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    // The pending work and the boxes share one transaction, so when it is opened here a failure in
    // either undoes both.
    ExecutaPendentes();
    GravaCaixas(idMov);
    if (propria)
      db->Commit();
  } catch (const Exception& e) {
    if (propria)
      db->Rollback();
    // Inside the caller's transaction the exception is passed on, because only the caller can undo
    // it.
    if (!propria)
      throw;
    // the movement is stored: the save goes on and reports this
    FFalhaAposGravar += (FFalhaAposGravar.isEmpty() ? QString() : QStringLiteral("; ")) +
                        QStringLiteral("a gravação das caixas falhou: ") + e.Message();
  }
}

// Replaces the stored boxes of a movement with those of the edit and then marks the matching rows
// of ZLOTEPRDAUX. It needs the final IDMOV, so it runs after the movement is stored, and it relies
// on the caller for the transaction.
void TdmMovimento::GravaCaixas(int IdMov)
{
  // With no boxes in the edit neither table is touched, and what was stored before stays.
  if (!FCaixaLote->Active() || FCaixaLote->IsEmpty())
    return;
  const QVariant col = MdDadosApp()->GetCodColigada();
  TDataSet* itens = TItmMov();
  // The old rows go first so that saving the same movement again does not double its boxes.
  ExecSQLCommand(QStringLiteral("DELETE FROM ZITMCAIXAMOV WHERE IDMOV = :1 AND CODCOLIGADA = :2"), {IdMov, col});
  WsLinhas(FCaixaLote, [&] {
    // each box carries its own item's product
    QVariant produto = FCaixaLote->FieldByName(QStringLiteral("IDPRD"))->Value();
    const QVariant seq = FCaixaLote->FieldByName(QStringLiteral("NSEQITMMOV"))->Value();
    if (itens->Active()) {
      // The product comes from the item with the same number. The box's own IDPRD is used only if
      // the items are closed, the item is not found or it has no product.
      const QVariant doItem = itens->Lookup(QStringLiteral("NSEQITMMOV"), seq, QStringLiteral("IDPRD"));
      if (!doItem.isNull())
        produto = doItem;
    }
    // The box number is read from NUMBOX and stored in CAIXA, the column the update below compares
    // with NUMBOX again.
    ExecSQLCommand(QStringLiteral(
                       "INSERT INTO ZITMCAIXAMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, IDLOTE, TOTAL, CAIXA, "
                       "QUANTIDADE) VALUES (:1, :2, :3, :4, :5, :6, :7, :8)"),
                   {col, IdMov, seq, produto, FCaixaLote->FieldByName(QStringLiteral("IDLOTE"))->Value(),
                    FCaixaLote->FieldByName(QStringLiteral("TOTAL"))->Value(),
                    FCaixaLote->FieldByName(QStringLiteral("NUMBOX"))->AsString(),
                    FCaixaLote->FieldByName(QStringLiteral("QUANTIDADE"))->AsInteger()});
  });
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("ZLOTEPRDAUX")))
    return;
  // The number is read back from the stored row and not from the edit; it is an empty text when
  // the row is not found.
  const QString numero =
      ExecSQLValor(QStringLiteral("SELECT NUMEROMOV FROM TMOV WHERE IDMOV = :1 AND CODCOLIGADA = :2"), {IdMov, col},
                   QString())
          .toString();
  // Only rows whose box, lot and company all match a box just inserted for this movement are
  // changed, so the inserts must come first. IdMov is passed twice: as the new value for :1 and as
  // the condition for :4.
  ExecSQLCommand(QStringLiteral(
                     "UPDATE ZLOTEPRDAUX SET IDMOV = :1, NUMEROMOV = :2, CODCFO = :3 WHERE EXISTS (SELECT 1 FROM "
                     "ZITMCAIXAMOV Z WHERE ZLOTEPRDAUX.NUMBOX = Z.CAIXA AND ZLOTEPRDAUX.IDLOTE = Z.IDLOTE AND "
                     "Z.CODCOLIGADA = ZLOTEPRDAUX.CODCOLIGADA AND Z.IDMOV = :4 AND Z.CODCOLIGADA = :5)"),
                 {IdMov, numero, TMov()->FieldByName(QStringLiteral("CODCFO"))->Value(), IdMov, col});
}
