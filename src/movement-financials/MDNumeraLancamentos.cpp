/*
 * Numbers the financial entries of a movement, both while they are generated and when the movement
 * is renumbered later. NumeraLancamento picks the scheme from the numbering code (document type
 * counter, invoice or movement number) and sets the result on the entry being built. Renumbering
 * gathers the header, finds whether there is an invoice and ends in DefineNumeroDocumentoFatura,
 * which works out the new columns in memory before it writes the entries. In the invoice scheme
 * NumeroBaseFatura carries the number from the invoice to its instalments, so the invoice must be
 * numbered first.
 */
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDGeraFinanceiro.h"
#include "MDNumeraMovimento.h"
#include "PEuInsLan.h"
#include "PEuParam.h"
#include "PEuUtil.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSLeituras.h"
#include "QXSBDE.h"
#include "ui/Dialogs.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <vector>

namespace {

// A setting the movement type does not have reads as empty text instead of raising an error.
QString NlTmvTexto(const TTMV* Tmv, const char* Nome)
{
  const TTMVItem* c = Tmv->ProcuraCampo(Nome);
  return c ? c->GetAsString() : QString();
}
// Gives the first letter in upper case, so "f" and "F" compare alike. An empty setting gives a
// blank, which matches none of the letters tested here.
QChar NlTmvChar(const TTMV* Tmv, const char* Nome)
{
  const QString t = NlTmvTexto(Tmv, Nome).trimmed();
  return t.isEmpty() ? QChar(u' ') : t.at(0).toUpper();
}
// Tolerates a null dataset and a missing column, both read as empty text, so headers with
// different column sets can be passed in.
QString NlTexto(TDataSet* D, const char* Nome)
{
  const TField* f = D ? D->FindFieldLatin1(Nome) : nullptr;
  return f ? f->AsString() : QString();
}

int NlColigada() { return QXSApplication()->GetCodColigada(); }

// A parameter that is absent, zero or not a number falls back to a length of 8.
int TamanhoNumero()
{
  const TParametroPecuno* p = ParametroPecuno(72);
  const int n = p ? ValorCampoPecuno(*ParametrosPecuno(), *p).toInt() : 0;
  return n == 0 ? 8 : n;
}

bool CompletaNumero()
{
  const TParametroPecuno* p = ParametroPecuno(139);
  return p && ValorCampoPecuno(*ParametrosPecuno(), *p).toBool();
}

// Left-padded with zeros to the length; a longer number stays whole, so that no suffix
// is cut into another instalment's number.
QString Completa(const QString& Numero)
{
  // At length 8, "123" becomes "00000123" and "123456789" is returned unchanged.
  const int n = TamanhoNumero();
  return Numero.size() >= n ? Numero : QString(n - Numero.size(), u'0') + Numero;
}

// True for a number that still holds the "?!" of a marker; the single-character search rejects
// ordinary numbers first.
bool Marcador(const QString& Numero) { return Numero.contains(u'?') && Numero.contains(QLatin1String("?!")); }

// Separator and sequence kind of a document type.
void DadosTipoDoc(const QString& CodTdo, QString& Sep, QChar& Seq)
{
  // An unknown document type gives no separator and the numeric sequence "N". Only the first
  // character of a configured separator is kept.
  const TCacheTipoDocItem* t = CacheTipoDoc()->GetTipoDoc(CodTdo);
  Sep = t ? t->SeparadorSeq.left(1) : QString();
  const QString s = t ? t->TipoSeq.trimmed() : QString();
  Seq = s.isEmpty() ? QChar(u'N') : s.at(0).toUpper();
}

}  // namespace

namespace financeiromov {

QString TFinanceiro::SufixoParcela(QChar TipoSeq, int Sequencia)
{
  // Zero or less means the entry is not a numbered instalment, and it gets no suffix.
  if (Sequencia <= 0)
    return QString();
  switch (TipoSeq.toUpper().unicode()) {
  // Two letters count in base 26: 1 gives "AA", 26 gives "AZ" and 27 gives "BA". The range that
  // stays within A to Z is 1 to 676, which ends at "ZZ".
  case u'D': return QString(QChar(u'A' + (Sequencia - 1) / 26)) + QChar(u'A' + (Sequencia - 1) % 26);
  // Code 64 is the one just before "A", so 1 gives "A" and 26 gives "Z".
  case u'L': return QString(QChar(64 + Sequencia));
  case u'N':
    // two digits at least
    return Sequencia >= 0 && Sequencia < 10 ? QString(QChar(u'0')) + QChar(u'0' + Sequencia)
                                            : QString::number(Sequencia);
  default: return QString();
  }
}

// A blank history comes back empty, which lets the renumbering store null for it.
QString TFinanceiro::SubstituiMarcadorHistorico(const QString& Historico, const QString& NumMov, int IdMovimento)
{
  if (Historico.trimmed().isEmpty())
    return QString();
  // the marker starts with '?': a history without one stays as it is
  if (!Historico.contains(u'?'))
    return Historico;
  // Only the marker built for this movement id is replaced, at each place it occurs; a marker of
  // another movement stays in the text.
  QString r = Historico;
  return r.replace(MontaMarcadorTexto(IdMovimento), NumMov);
}

// The instalments carry the suffix: class 2 when an invoice is generated, class 0 when it is not.
// Other classes take the movement number as it is. For movement "1500", separator "/", kind "N"
// and instalment 3 the result is "1500/03", or "01500/03" when padded to 8.
QString TFinanceiro::NumeroPorMovimento(int Classe, int Sequencia, const QString& NumMov, const QString& Sep,
                                        QChar TipoDocGerado, QChar Seq) const
{
  const bool fatura = TipoDocGerado == u'F';
  QString numero = NumMov;
  if ((fatura && Classe == 2) || (!fatura && Classe == 0))
    numero = NumMov + Sep + SufixoParcela(Seq, Sequencia);
  // A number that is still a marker is padded even when the padding parameter is off.
  if (Marcador(NumMov) || CompletaNumero())
    numero = Completa(numero);
  return numero;
}

// Takes the next value of the document type counter at each call. An invoice entry (class 1 with
// kind F) gets the customer's next invoice number instead of that value.
QString TFinanceiro::NumeroPorTipoDocumento(int Classe, const QString& Cfo, int ColCfo, const QString& CodTdo,
                                            QChar TipoDocGerado)
{
  Q_UNUSED(ColCfo);
  const int contador = QXSAutoInc()->NextValueSistema(QStringLiteral("CODTDO") + CodTdo, QStringLiteral("F"));
  const bool entradaFatura = TipoDocGerado == u'F' && Classe == 1;
  // the invoice number of the customer in the current company
  QString numero = entradaFatura ? ::ProximoNumeroFatura(NlColigada(), Cfo) : QString::number(contador);
  if (CompletaNumero())
    numero = Completa(numero);
  // Only a number that came from the counter is recorded as the last one of the document type; the
  // customer's invoice number belongs to another sequence.
  if (!entradaFatura)
    AtualizaUltimoNumeroTipoDoc(CodTdo, numero);
  return numero;
}

// Class 1 is the invoice and draws a fresh number from the counter; any other class is built from
// the number the invoice left behind. With base "00000042", separator "-" and kind "N", instalment
// 2 becomes "00000042-02", which is already longer than 8 and gets no more zeros.
QString TFinanceiro::NumeroPorFatura(int Classe, int Sequencia, const QString& CodTdo, const QString& Sep,
                                     QChar TipoDocGerado, QChar Seq)
{
  if (TipoDocGerado != u'F')
    throw Exception(QStringLiteral("Numeração sequencial por fatura exige a geração de fatura!"));
  QString numero;
  if (Classe == 1) {
    numero = QString::number(QXSAutoInc()->NextValueSistema(QStringLiteral("CODTDO") + CodTdo, QStringLiteral("F")));
    if (CompletaNumero())
      numero = Completa(numero);
    // The base is kept after padding, so the instalments repeat the invoice number exactly as it
    // is printed on the invoice entry.
    NumeroBaseFatura = numero;
    AtualizaUltimoNumeroTipoDoc(CodTdo, numero);
    return numero;
  }
  numero = NumeroBaseFatura + Sep + SufixoParcela(Seq, Sequencia);
  return CompletaNumero() ? Completa(numero) : numero;
}

QString TFinanceiro::NumeraLancamento(const QString& Numeracao, int Classe, const QString& Cfo, int ColCfo,
                                      int Sequencia, const QString& NumMov, const QString& Serie, const QString& CodTdo,
                                      const QString& Sep, QChar TipoDocGerado, QChar Seq)
{
  // Any kind other than F is treated as O, so the schemes below have just two cases to tell apart.
  const QChar gerado = TipoDocGerado == u'F' ? QChar(u'F') : QChar(u'O');
  QString numero;
  // "S" and "T" name the counter and invoice schemes; any other code, the empty one included,
  // falls to the movement number.
  if (Numeracao == QLatin1String("S"))
    numero = NumeroPorTipoDocumento(Classe, Cfo, ColCfo, CodTdo, gerado);
  else if (Numeracao == QLatin1String("T"))
    numero = NumeroPorFatura(Classe, Sequencia, CodTdo, Sep, gerado, Seq);
  else
    numero = NumeroPorMovimento(Classe, Sequencia, NumMov, Sep, gerado, Seq);
  AtribuiLancamento(TColunaLan::NUMERODOCUMENTO, numero);
  AtribuiLancamento(TColunaLan::SERIEDOCUMENTO, Serie);
  const QString historico = ValorDado(TColunaLan::HISTORICO).toString();
  // While the movement has no number the history is left alone: replacing the marker with empty
  // text would lose the place a later renumbering has to fill.
  if (!historico.isEmpty() && !NumMov.isEmpty())
    AtribuiLancamento(TColunaLan::HISTORICO, SubstituiMarcadorHistorico(historico, NumMov, IdMov));
  UltimoNumero = numero;
  return numero;
}

// Checks the whole configuration and throws before anything is written. It expects the header's
// type code and number, and reads the document types from the cache.
void TFinanceiro::ValidaRenumeracao(TDataSet* Cabecalho)
{
  const TTMV* tmv = CacheTMV()->GetTMV(NlTexto(Cabecalho, "CODTMV"));
  // A blank movement number passes only under scheme "S", where numbers come from the counter and
  // not from the movement. An unknown type with a blank number is reported as a missing number.
  if (NlTexto(Cabecalho, "NUMEROMOV").trimmed().isEmpty() &&
      (!tmv || NlTmvTexto(tmv, "NUMERACAOLAN").trimmed() != QLatin1String("S")))
    throw Exception(
        QStringLiteral("Numero do Movimento deve ser preenchido para renumeração de lançamentos no Financeiro"));
  if (!tmv)
    throw Exception(QStringLiteral("Tipo de Movimento inválido para renumeração\n\rde lançamentos no Financeiro"));
  const bool fatura = NlTmvTexto(tmv, "FATURA").toInt() != 0;
  const QChar gerado = NlTmvChar(tmv, "TIPODOCGERADO");
  // For a type that invoices, the generated document must be F or O; a type that does not invoice
  // skips this and the document type checks below.
  if (fatura && gerado != u'F' && gerado != u'O')
    throw Exception(
        QStringLiteral("Tipo de documento gerado inválido\n\r para renumeração de lançamentos no Financeiro"));
  const QString invalido = QStringLiteral("Tipo de Documento Inválido para renumeração\n\rde lançamentos no QXPECUNO");
  // With kind F the invoice has a document type of its own, which must exist as well as that of
  // the instalments.
  if (fatura && gerado == u'F' && !CacheTipoDoc()->GetTipoDoc(NlTmvTexto(tmv, "CODTDOLANNF")))
    throw Exception(invalido);
  if (fatura) {
    CodTmv = NlTexto(Cabecalho, "CODTMV");
    if (!CacheTipoDoc()->GetTipoDoc(TipoDocumentoParcela(Cabecalho)))
      throw Exception(invalido);
  }
}

// Reads the header from the database and hands it on, for callers that hold only the movement id.
// A movement that is not found changes nothing.
void TFinanceiro::AtualizaDocumentoLancamentos(int IdMovimento)
{
  QString hint;
  GetNoLockHint(hint);
  auto cab = OpenSQLQuery(QStringLiteral("SELECT IDMOV, CODTMV, NUMEROMOV, SEGUNDONUMERO, SERIE, DATAEMISSAO, "
                                         "CODCOLCFO, CODCFO FROM TMOV  ") +
                              hint + QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"),
                          {NlColigada(), IdMovimento});
  if (cab->IsEmpty())
    return;
  TCabecalhoNumerado c;
  c.CodTmv = NlTexto(cab.get(), "CODTMV");
  c.NumeroMov = NlTexto(cab.get(), "NUMEROMOV");
  c.Serie = NlTexto(cab.get(), "SERIE");
  c.SegundoNumero = cab->FieldByName(QStringLiteral("SEGUNDONUMERO"))->Value();
  // A null date is kept as an empty variant, which later switches off the issue and due date
  // updates instead of writing a default date.
  c.DataEmissao = cab->FieldByName(QStringLiteral("DATAEMISSAO"))->IsNull()
                      ? QVariant()
                      : QVariant(cab->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDateTime());
  AtualizaDocumentoLancamentosNumerado(cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), c);
}

// Takes the header from the caller, so a movement just numbered need not be read again. It stops
// without changes when there are neither entries nor an invoice, or when the movement type is
// unknown.
void TFinanceiro::AtualizaDocumentoLancamentosNumerado(int IdMovimento, const TCabecalhoNumerado& Cabecalho)
{
  const QVariantList chave{NlColigada(), IdMovimento};
  // read at every numbering: their fields are made once; the movement's invoice is asked with
  // its entries, and alone when it has none
  const TConsultaGuardada lan(
      QStringLiteral("SELECT CODTDO, NUMERODOCUMENTO, SERIEDOCUMENTO, NFOUDUP,  DATAEMISSAO, CODTB2PCN, STATUSLAN, "
                     "DATAVENCIMENTO, PAGREC, SEGUNDONUMERO, VALORORIGINAL,  IDLAN, NUMEROCONTABIL, NUMCONTABILBX, "
                     "HISTORICO, IDMOV, IDXCX, (SELECT MIN(R.IDLANREL) FROM FRELLAN R WHERE R.CODCOLIGADA = "
                     "FLAN.CODCOLIGADA AND R.IDLAN = FLAN.IDLAN AND R.TIPOREL = 1) AS IDLANIRRF, (SELECT F.IDFAT FROM "
                     "FFAT F WHERE F.CODCOLIGADA = FLAN.CODCOLIGADA AND F.IDMOV = FLAN.IDMOV LIMIT 1) AS QX_IDFAT FROM "
                     "FLAN(nolock) WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV  ORDER BY NUMERODOCUMENTO"),
      chave);
  // The variant stays null when there is no invoice, and that null is what selects the numbering
  // without one further down.
  QVariant fatura;
  if (!lan->IsEmpty()) {
    // The rows share one movement, so the invoice id read from the first row holds for them all.
    const TField* f = lan->FieldByName(QStringLiteral("QX_IDFAT"));
    if (!f->IsNull())
      fatura = f->AsInteger();
  } else {
    // A movement can have an invoice but no entries; the invoice still has to receive the new
    // number.
    const TConsultaGuardada fat(QStringLiteral("SELECT IDFAT, NUMERODOCUMENTO, SEGUNDONUMERO FROM FFAT(NOLOCK)  WHERE "
                                               "CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"),
                                chave);
    if (fat->IsEmpty())
      return;
    fatura = fat->FieldByName(QStringLiteral("IDFAT"))->AsInteger();
  }
  const TTMV* tmv = CacheTMV()->GetTMV(Cabecalho.CodTmv);
  if (!tmv)
    return;
  // The member follows the movement being renumbered, since other numbering methods take the
  // movement id from it.
  IdMov = IdMovimento;
  DefineNumeroDocumentoFatura(tmv, IdMovimento, Cabecalho, fatura, lan.get());
}

// Copies the header out of the dataset and passes it on. The type code is left unfilled because
// the type itself arrives as Tmv.
bool TFinanceiro::DefineNumeroDocumento(const TTMV* Tmv, TDataSet* Cab, TDataSet* Faturas, TDataSet* Lancamentos)
{
  TCabecalhoNumerado c;
  c.NumeroMov = NlTexto(Cab, "NUMEROMOV");
  c.Serie = NlTexto(Cab, "SERIE");
  c.SegundoNumero = Cab->FieldByName(QStringLiteral("SEGUNDONUMERO"))->Value();
  c.DataEmissao = Cab->FieldByName(QStringLiteral("DATAEMISSAO"))->IsNull()
                      ? QVariant()
                      : QVariant(Cab->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDateTime());
  return DefineNumeroDocumento(Tmv, Cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), c, Faturas, Lancamentos);
}

bool TFinanceiro::DefineNumeroDocumento(const TTMV* Tmv, int IdMovimento, const TCabecalhoNumerado& Cab,
                                        TDataSet* Faturas, TDataSet* Lancamentos)
{
  QVariant fatura;
  // Only the first invoice of the dataset counts; an empty dataset means the movement has none.
  if (!Faturas->IsEmpty()) {
    Faturas->First();
    fatura = Faturas->FieldByName(QStringLiteral("IDFAT"))->AsInteger();
  }
  return DefineNumeroDocumentoFatura(Tmv, IdMovimento, Cab, fatura, Lancamentos);
}

// Runs in three stages: number the invoice, compute each entry's new columns, then write them in
// one statement or one by one. A failure in any of these shows a message and leaves through
// EAbort, so callers stop without reporting it a second time.
bool TFinanceiro::DefineNumeroDocumentoFatura(const TTMV* Tmv, int IdMovimento, const TCabecalhoNumerado& Cab,
                                              const QVariant& IdFatura, TDataSet* Lancamentos)
{
  const QString numeracao = NlTmvTexto(Tmv, "NUMERACAOLAN").trimmed();
  const QString& numMov = Cab.NumeroMov;
  const QString& serie = Cab.Serie;
  const int idMov = IdMovimento;
  // With "M" the second number of the movement is copied to the invoice and to the entries.
  const bool segNumM = NlTmvChar(Tmv, "ASSOCIASEGNUMLAN") == u'M';
  const QString marcador = MontaMarcadorTexto(idMov);
  // These are the values for a movement without an invoice: instalments are class 0. An invoice
  // outside scheme "T" changes them to class 2 and kind F.
  int classeParcela = 0;
  QChar gerado = u'O';
  try {
    // Under scheme "T" the invoice drew its own number from the counter, so it is left as it is;
    // elsewhere movement "1500" gives the invoice "1500FA".
    if (!IdFatura.isNull() && numeracao != QLatin1String("T")) {
      if (segNumM)
        ExecSQLCommand(QStringLiteral("UPDATE FFAT SET NUMERODOCUMENTO = :1, SEGUNDONUMERO = :2 WHERE CODCOLIGADA = "
                                      ":3 AND IDFAT = :4"),
                       {numMov + QStringLiteral("FA"), Cab.SegundoNumero, NlColigada(), IdFatura.toInt()});
      else
        ExecSQLCommand(QStringLiteral("UPDATE FFAT SET NUMERODOCUMENTO = :1 WHERE CODCOLIGADA = :2 AND IDFAT = :3"),
                       {numMov + QStringLiteral("FA"), NlColigada(), IdFatura.toInt()});
      classeParcela = 2;
      gerado = u'F';
    } else if (!IdFatura.isNull())
      gerado = u' ';
  } catch (const Exception& e) {
    MessageDlg(QStringLiteral("Não foi possível atualizar a numeração dos lançamentos no financeiro"), mtError, {mbOK});
    Q_UNUSED(e);
    throw EAbort();
  }
  // Only the day counts in the due date rules, so the time is dropped. A missing date gives an
  // invalid QDate, which is tested per entry.
  const QDate emissao = Cab.DataEmissao.isNull() ? QDate() : Cab.DataEmissao.toDateTime().date();
  bool vencimentoMudou = false;
  int sequencia = 0;
  // each entry's columns first; then the writes, entry by entry in their order
  struct TEntrada {
    int IdLan = 0;
    QString Numero;
    // Sets holds column names and Valores their values at the same positions, so each addition
    // must go to both.
    QStringList Sets;
    QVariantList Valores;
    QVariant IdXcx;
    int Relacionado = 0;
  };
  // Reading is finished before the first update, which makes it possible to see whether one
  // statement can serve all the entries.
  std::vector<TEntrada> entradas;
  try {
    // Datasets from other callers may lack this column; the related entry is then looked up for
    // each entry separately.
    const TField* irrf = Lancamentos->FindField(QStringLiteral("IDLANIRRF"));
    for (Lancamentos->First(); !Lancamentos->Eof(); Lancamentos->Next()) {
      TEntrada e;
      const int idLan = Lancamentos->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
      QString sep;
      QChar seq;
      DadosTipoDoc(NlTexto(Lancamentos, "CODTDO"), sep, seq);
      QString numero = NlTexto(Lancamentos, "NUMERODOCUMENTO");
      const int classe = Lancamentos->FieldByName(QStringLiteral("NFOUDUP"))->AsInteger();
      QString historico = NlTexto(Lancamentos, "HISTORICO");
      // Only movement numbering computes a new number here. The other schemes keep the number the
      // entry already has.
      if (numeracao == QLatin1String("F") || numeracao.isEmpty()) {
        // The counter advances only for instalments, in dataset order. When the entries come from
        // AtualizaDocumentoLancamentosNumerado they are sorted by their old number, so that order
        // decides who becomes 01, 02 and so on.
        if (classe == classeParcela)
          numero = NumeroPorMovimento(classe, ++sequencia, numMov, sep, gerado, seq);
        else
          numero = NumeroPorMovimento(classe, 0, numMov, sep, gerado, seq);
      }
      historico = SubstituiMarcadorHistorico(historico, numMov, idMov);
      QStringList sets{QStringLiteral("NUMERODOCUMENTO"), QStringLiteral("HISTORICO")};
      QVariantList valores{numero, historico.isEmpty() ? QVariant() : QVariant(historico)};
      // The series goes with the movement number, so it is replaced only when the number was.
      if (numeracao == QLatin1String("F") || numeracao.isEmpty()) {
        sets << QStringLiteral("SERIEDOCUMENTO");
        valores << serie;
      }
      if (segNumM) {
        sets << QStringLiteral("SEGUNDONUMERO");
        valores << Cab.SegundoNumero;
      }
      // An entry without an accounting number does not gain one. Otherwise mode 1 uses the entry
      // id, mode 2 the second number of the movement, and any other mode the new document number.
      if (!Lancamentos->FieldByName(QStringLiteral("NUMEROCONTABIL"))->IsNull()) {
        const TParametroPecuno* p = ParametroPecuno(208);
        const int modo = p ? ValorCampoPecuno(*ParametrosPecuno(), *p).toInt() : 0;
        sets << QStringLiteral("NUMEROCONTABIL");
        valores << (modo == 1 ? QVariant(QString::number(idLan)) : modo == 2 ? Cab.SegundoNumero : QVariant(numero));
      }
      // Dates are touched only for entries with PAGREC 1 and a known issue date.
      if (Lancamentos->FieldByName(QStringLiteral("PAGREC"))->AsInteger() == 1 && emissao.isValid()) {
        sets << QStringLiteral("DATAEMISSAO");
        valores << QDateTime(emissao, QTime(0, 0));
        const TField* venc = Lancamentos->FieldByName(QStringLiteral("DATAVENCIMENTO"));
        const QDate vencimento = venc->IsNull() ? QDate() : venc->AsDateTime().date();
        QDate novo = vencimento;
        // A due date is kept when STATUSLAN is 1 or when there is none to move.
        if (Lancamentos->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger() != 1 && vencimento.isValid()) {
          // Code "0001" keeps the due date from falling before the issue date. Code "0005" asks
          // for at least 10 days: issued on 10 March and due on 15 March is 5 days, so it moves to
          // 20 March.
          const QString tb2 = NlTexto(Lancamentos, "CODTB2PCN");
          if (tb2 == QLatin1String("0001") && vencimento < emissao)
            novo = emissao;
          else if (tb2 == QLatin1String("0005") && emissao.daysTo(vencimento) < 10)
            novo = emissao.addDays(10);
        }
        if (novo != vencimento) {
          sets << QStringLiteral("DATAVENCIMENTO");
          valores << QDateTime(novo, QTime(0, 0));
          vencimentoMudou = true;
        }
      }
      e.IdLan = idLan;
      e.Numero = numero;
      e.Sets = sets;
      e.Valores = valores;
      e.IdXcx = Lancamentos->FieldByName(QStringLiteral("IDXCX"))->Value();
      // the related income-tax entry
      e.Relacionado = irrf ? irrf->AsInteger() : LancamentoRelacionado(NlColigada(), idLan, 1);
      entradas.push_back(std::move(e));
    }
    // entries of the same columns with no cash-statement row nor related entry: one statement,
    // a column whose values differ by entry through a CASE over the entry
    bool juntas = entradas.size() > 1;
    // A joint statement has a single column list, so each entry must set the same columns. One
    // with a cash statement row or a related entry needs further updates of its own and sends the
    // whole set to the loop below.
    for (const TEntrada& e : entradas)
      juntas = juntas && e.Sets == entradas.front().Sets && e.IdXcx.isNull() && e.Relacionado <= 0;
    if (juntas) {
      QStringList sets;
      QVariantList valores;
      for (qsizetype c = 0; c < entradas.front().Sets.size(); ++c) {
        const QString& coluna = entradas.front().Sets.at(c);
        const QVariant& primeiro = entradas.front().Valores.at(c);
        bool iguais = true;
        // The type is compared as well, because QVariant can convert values before comparing them
        // and could then take different ones as equal.
        for (const TEntrada& e : entradas)
          iguais = iguais && e.Valores.at(c).typeId() == primeiro.typeId() && e.Valores.at(c) == primeiro;
        if (iguais) {
          sets << QStringLiteral("%1 = :%2").arg(coluna).arg(valores.size() + 1);
          valores << primeiro;
          continue;
        }
        QString casos;
        // Each placeholder number is the position its value will have in the list. If the first
        // column differs for entries 10 and 11, it becomes CASE IDLAN WHEN :1 THEN :2 WHEN :3 THEN
        // :4, with the values 10, its number, 11 and its number.
        for (const TEntrada& e : entradas) {
          casos += QStringLiteral(" WHEN :%1 THEN :%2").arg(valores.size() + 1).arg(valores.size() + 2);
          valores << e.IdLan << e.Valores.at(c);
        }
        sets << QStringLiteral("%1 = CASE IDLAN%2 ELSE %1 END").arg(coluna, casos);
      }
      // The company and the entry ids follow the column values and continue the count: after four
      // values the company is :5 and the ids are :6 and :7.
      valores << NlColigada();
      const QString coligadaMarca = QStringLiteral(":%1").arg(valores.size());
      QStringList ids;
      for (const TEntrada& e : entradas) {
        valores << e.IdLan;
        ids << QStringLiteral(":%1").arg(valores.size());
      }
      ExecSQLCommand(QStringLiteral("UPDATE FLAN SET %1 WHERE CODCOLIGADA = %2 AND IDLAN IN (%3)")
                         .arg(sets.join(QStringLiteral(", ")), coligadaMarca, ids.join(QStringLiteral(", "))),
                     valores);
      // Emptying the list makes the loop below do nothing, so no entry is written twice.
      entradas.clear();
    }
    for (const TEntrada& e : entradas) {
      const int idLan = e.IdLan;
      const QString& numero = e.Numero;
      QStringList sets;
      for (const QString& c : e.Sets)
        sets << QStringLiteral("%1 = :%1").arg(c);
      QVariantList valores = e.Valores;
      // The company and the entry go last, matching the order in which their placeholders appear
      // in the statement.
      valores << NlColigada() << idLan;
      ExecSQLCommand(QStringLiteral("UPDATE FLAN SET %1 WHERE CODCOLIGADA = :CODCOLIGADA AND IDLAN = :IDLAN")
                         .arg(sets.join(QStringLiteral(", "))),
                     valores);
      // the cash-statement row of the entry
      if (!e.IdXcx.isNull()) {
        // The cash statement row has a history of its own, so its text is read and the marker
        // replaced there instead of copying that of the entry.
        const QString hx =
            ExecSQLValor(QStringLiteral("SELECT X.HISTORICO FROM FXCX X (NOLOCK) WHERE X.IDXCX IN (SELECT L.IDXCX FROM "
                                        "FLAN L (NOLOCK) WHERE L.CODCOLIGADA = :1 AND   L.IDLAN       = :2 )"),
                         {NlColigada(), idLan}, QString())
                .toString();
        // Rows of TIPO 7 and 12 are left out of the update and keep their number and history.
        ExecSQLCommand(QStringLiteral("UPDATE FXCX SET NUMERODOCUMENTO = :1,     HISTORICO = :2 WHERE CODCOLIGADA = "
                                      ":3 AND TIPO NOT IN (7, 12) AND IDXCX = :4"),
                       {numero, SubstituiMarcadorHistorico(hx, numMov, idMov), NlColigada(), e.IdXcx.toInt()});
      }
      const int relacionado = e.Relacionado;
      // The related entry takes the same document number, but keeps its own history with the
      // marker of this movement filled in.
      if (relacionado > 0) {
        const QString hr =
            ExecSQLValor(QStringLiteral("SELECT HISTORICO FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                         {NlColigada(), relacionado}, QString())
                .toString();
        ExecSQLCommand(QStringLiteral("UPDATE FLAN SET NUMERODOCUMENTO = :1, HISTORICO         = :2                "
                                      "WHERE CODCOLIGADA = :3                AND   IDLAN       = :4 "),
                       {numero, SubstituiMarcadorHistorico(hr, numMov, idMov), NlColigada(), relacionado});
      }
    }
  } catch (const Exception& e) {
    MessageDlg(QStringLiteral("Não foi possível atualizar a numeração dos lançamentos no financeiro\rErro: ") +
                   e.Message(),
               mtError, {mbOK});
    throw EAbort();
  }
  Q_UNUSED(marcador);
  // Runs once, however many due dates moved, and only after the writes, so that the recalculation
  // finds the new dates stored.
  if (vencimentoMudou) {
    TCorrigeTrbRateio corrige(idMov);
    corrige.Executa(Tmv);
  }
  return true;
}

}  // namespace financeiromov
