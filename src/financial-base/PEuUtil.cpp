/*
 * Helpers around financial entries: filling defaults, resetting a copied entry, numbering
 * documents and invoices, building filter and subquery texts, and opening or reopening datasets.
 * Many work on the current company, given by UtilColigada, and on the settings of
 * ParametrosPecuno. Reads that repeat within an operation use constant SQL texts, which the Guarda
 * functions share so that a row fetched elsewhere can be handed over in advance. The namespace at
 * the end largely forwards to functions outside it, some with another name or argument order.
 */
#include "PEuUtil.h"
#include "PEmBmp.h"
#include "PEuCalc.h"
#include "PEuCliFor.h"
#include "PEuDatas.h"
#include "PEuFormatos.h"
#include "PEuHistorico.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "PEuServLan.h"
#include "PEuStatusMov.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "QXSDBClasses.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "os/OsInfo.h"
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <algorithm>

namespace {

int UtilColigada() { return CodColigadaAtual(); }

// Gives null for a column the dataset lacks, so callers test the result instead of getting an
// error.
TField* UtilCampo(TDataSet* DataSet, const char* Nome) { return DataSet->FindField(QString::fromLatin1(Nome)); }

// A plain name of a table or column.
bool UtilNomeValido(const QString& Nome)
{
  // Names are placed in the SQL text, where parameters cannot stand for them, hence the narrow
  // pattern: TMOV passes, while dbo.TMOV and 1ABC do not. The limit is 64 characters.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
  return re.match(Nome).hasMatch();
}

// "A, B DESC": names with an optional direction.
bool UtilOrdemValida(const QString& Ordem)
{
  for (const QString& parte : Ordem.split(u',')) {
    const QStringList p = parte.trimmed().split(u' ', Qt::SkipEmptyParts);
    // An empty piece is refused, so "A,,B" and a trailing comma fail. "CODCFO desc" passes, and
    // "CODCFO DESC X" fails for having three words.
    if (p.isEmpty() || p.size() > 2 || !UtilNomeValido(p[0]))
      return false;
    if (p.size() == 2 && p[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0 &&
        p[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) != 0)
      return false;
  }
  return true;
}

// A text of digits only (with an optional sign) as a number.
bool UtilNumero(const QString& Texto, qint64& Valor)
{
  // At most 18 digits are accepted, which fit a qint64 whatever their value. " +12 " gives 12 and
  // "007" gives 7, while "1.5" and a text of 19 digits count as no number.
  static const QRegularExpression re(QStringLiteral("^\\s*[-+]?\\d{1,18}\\s*$"));
  if (!re.match(Texto).hasMatch())
    return false;
  bool ok = false;
  Valor = Texto.trimmed().toLongLong(&ok);
  return ok;
}

void UtilAnula(TDataSet* DataSet, const char* Nome)
{
  // Absent columns are skipped, so the lists of names below can serve datasets that hold only some
  // of them.
  if (TField* f = UtilCampo(DataSet, Nome))
    f->Clear();
}

void UtilZera(TDataSet* DataSet, const char* Nome)
{
  if (TField* f = UtilCampo(DataSet, Nome))
    f->SetAsInteger(0);
}

// One default copied into the entry (step of PreencheDefaultsContaCaixa).
void UtilCopiaDefault(const TRegistroOperacao& Default, TDataSet* Lancamento, const QString& Origem,
                      const QString& Destino, bool Sobrescreve, bool IgnoraVazios)
{
  TField* destino = Lancamento->FindField(Destino);
  if (!destino)
    return;
  // Without Sobrescreve only a null or empty field is filled; a 0 counts as filled and stays.
  if (!Sobrescreve && !destino->IsNull() && !destino->AsString().isEmpty())
    return;
  const QVariant valor = Default.Valor(Origem);
  // With IgnoraVazios off a null default is copied as well, so together with Sobrescreve it clears
  // what the field held.
  if (IgnoraVazios && valor.isNull())
    return;
  destino->SetValue(valor);
}

QString UtilRelacao(const QString& Prefixo, int TipoRel, int TipoRel2)
{
  // A second type of 0 means there is only one. With two, the parentheses keep the OR inside the
  // caller's chain of ANDs: R, 7 and 8 give AND (R.TIPOREL = 7 OR R.TIPOREL = 8).
  if (TipoRel2 != 0)
    return QStringLiteral("AND (%1.TIPOREL = %2 OR %1.TIPOREL = %3)").arg(Prefixo).arg(TipoRel).arg(TipoRel2);
  return QStringLiteral("AND %1.TIPOREL = %2").arg(Prefixo).arg(TipoRel);
}

}  // namespace

namespace {
// This text and the next are used both to read a row and to hand one over in advance, so both
// sides must use the same constant and the same parameter order.
const QString kCategoriaAutonomo =
    QStringLiteral("SELECT CATEGORIAAUTONOMO FROM FCFO (NOLOCK) WHERE CODCOLIGADA=:1 AND CODCFO=:2");
const QString kDefaultsCliFor =
    QStringLiteral("SELECT * FROM FCFODEF(NOLOCK) WHERE CODCOLIGADA = :1 AND CODCOLCFO = :2 AND CODCFO = :3");
}  // namespace

// Origem 1 takes the defaults of the cash account, 0 those of the customer/supplier, and -1 the
// source chosen in the settings; any other value changes nothing. An account without a defaults
// row ends the work at once, while for a customer/supplier it goes on, so CATEGORIAAUTONOMO is
// still filled. The fields are changed in the dataset's buffer and not posted.
void PreencheDefaultsContaCaixa(int Origem, TDataSet* Lancamento, bool MantemFilial, bool Sobrescreve,
                                bool IgnoraVazios)
{
  TPECXParametros* p = ParametrosPecuno();
  if (Origem == -1)
    Origem = p->OrigemDefaultTabOp;
  // the defaults' row, read once per operation
  TRegistroOperacao def;
  if (Origem == 1) {
    def = RegistroDaOperacao(QStringLiteral(
                                 "SELECT * FROM FCXADEF WHERE CODCOLIGADA = :1 AND CODCOLCXA = :2 AND CODCXA = :3"),
                             {UtilColigada(), Lancamento->FieldByName(QStringLiteral("CODCOLCXA"))->Value(),
                              Lancamento->FieldByName(QStringLiteral("CODCXA"))->Value()});
    if (def.Vazio())
      return;
  } else if (Origem == 0) {
    const TField* colCfo = Lancamento->FieldByName(QStringLiteral("CODCOLCFO"));
    // A null company stays null instead of becoming a number. Otherwise it is passed as int, the
    // form GuardaDefaultsCliFor uses for the same parameter.
    def = RegistroDaOperacao(kDefaultsCliFor,
                             {UtilColigada(), colCfo->IsNull() ? QVariant() : QVariant(colCfo->AsInteger()),
                              Lancamento->FieldByName(QStringLiteral("CODCFO"))->Value()});
  } else {
    return;
  }
  const auto copia = [&](const QString& Origem_, const QString& Destino) {
    UtilCopiaDefault(def, Lancamento, Origem_, Destino, Sobrescreve, IgnoraVazios);
  };
  const auto mesmo = [&](const QString& Nome) { copia(Nome, Nome); };
  const bool usarTabOp[5] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
  // n names the column and n - 1 the array slot: with UsarTabOp3 on, slot 2 lets CODTB3PCN be
  // copied.
  for (int n = 1; n <= 5; ++n)
    if (usarTabOp[n - 1])
      copia(QStringLiteral("CODTB%1PCN").arg(n), QStringLiteral("CODTB%1PCN").arg(n));
  if (p->UsarCCusto)
    mesmo(QStringLiteral("CODCCUSTO"));
  if (MantemFilial) {
    TField* filial = Lancamento->FindField(QStringLiteral("CODFILIAL"));
    const bool temFilialDef = def.Tem(QStringLiteral("CODFILIAL"));
    const QVariant filialDef = def.Valor(QStringLiteral("CODFILIAL"));
    // Here the branch is filled only when null, whatever Sobrescreve says.
    if (filial && filial->IsNull() && temFilialDef)
      filial->SetValue(filialDef);
    // The department is copied only if the defaults name no branch or the same branch as the
    // entry. With default branch 2, an entry in branch 1 keeps its department, while an entry
    // without a branch has just received 2 above and so matches. The order of the two steps
    // matters.
    if (p->UsarDepartamento &&
        (!temFilialDef || filialDef.isNull() || (filial && filialDef.toString() == filial->AsString())))
      mesmo(QStringLiteral("CODDEPARTAMENTO"));
  } else {
    mesmo(QStringLiteral("CODFILIAL"));
    if (p->UsarDepartamento)
      mesmo(QStringLiteral("CODDEPARTAMENTO"));
  }
  if (Origem == 0) {
    TField* pagRec = Lancamento->FindField(QStringLiteral("PAGREC"));
    // The bank and portfolio columns are filled only for entries with PAGREC 1; the bank goes to a
    // column with another name.
    if (pagRec && pagRec->AsInteger() == 1) {
      copia(QStringLiteral("CODBANCOCOBRANCA"), QStringLiteral("CNABBANCO"));
      mesmo(QStringLiteral("CNABCARTEIRA"));
    }
    const QString tdo = def.Valor(QStringLiteral("CODTDO")).toString();
    if (!tdo.isEmpty()) {
      // The document type is copied only if its PAGREC is 3 or equals the entry's. A type that is
      // not found reads as -1, so it does not pass for a 3.
      const int pagRecTdo =
          ValorDaOperacao(QStringLiteral("SELECT PAGREC FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                          {UtilColigada(), tdo}, -1)
              .toInt();
      if (pagRecTdo == 3 || (pagRec && pagRecTdo == pagRec->AsInteger()))
        mesmo(QStringLiteral("CODTDO"));
    }
    // Inside a cash session the account columns of the entry are left alone.
    if (!EmSessaoCaixa()) {
      mesmo(QStringLiteral("CODCXA"));
      mesmo(QStringLiteral("CODCOLCXA"));
    }
    mesmo(QStringLiteral("IDPGTO"));
    mesmo(QStringLiteral("CODVEN"));
    mesmo(QStringLiteral("CODRPR"));
  }
  TField* categoria = Lancamento->FindField(QStringLiteral("CATEGORIAAUTONOMO"));
  // Runs for both sources and follows neither Sobrescreve nor IgnoraVazios: a customer/supplier
  // that is not found sets the field to null. A read-only field is skipped.
  if (categoria && categoria->CanModify()) {
    const TField* colCfo = Lancamento->FieldByName(QStringLiteral("CODCOLCFO"));
    categoria->SetValue(ValorDaOperacao(kCategoriaAutonomo,
                                        {colCfo->IsNull() ? QVariant() : QVariant(colCfo->AsInteger()),
                                         Lancamento->FieldByName(QStringLiteral("CODCFO"))->Value()},
                                        QVariant()));
  }
}

void GuardaCategoriaAutonomo(int CodColCfo, const QString& CodCfo, const QVariantList& Linha)
{
  // The values stand in the order of :1 and :2 in the query, company before code.
  GuardaLinhaDaOperacao(kCategoriaAutonomo, {CodColCfo, CodCfo}, Linha);
}

void GuardaDefaultsCliFor(int CodColCfo, const QString& CodCfo, const TRegistroOperacao& Registro)
{
  // The current company comes first, as :1, ahead of the customer/supplier's own company and code;
  // the two companies may differ.
  GuardaRegistroDaOperacao(kDefaultsCliFor, {UtilColigada(), CodColCfo, CodCfo}, Registro);
}

// Turns the copy of an entry into one that was never settled: links, dates and document marks
// become null, amounts and states become 0. Columns of optional features are touched only when the
// settings use them. The dataset must already be in edit or insert, and nothing is posted here.
void LimpaCamposBaixaCopia(TDataSet* Lancamento)
{
  TPECXParametros* p = ParametrosPecuno();
  for (const char* c : {"TEMCHEQUEPARCIAL", "DATABAIXA", "DATACANCELBAIXA", "IDFAT", "LIBAUTORIZADA", "IDXCX"})
    UtilAnula(Lancamento, c);
  // Cleared apart from the lists because this field may be read-only, in which case it keeps its
  // value.
  if (TField* f = UtilCampo(Lancamento, "NUMEROCHEQUE"); f && f->CanModify())
    f->Clear();
  for (const char* c : {"DATACHEQUE", "NUMLOTECONTABIL", "NUMLOTECONTABILBX", "IDNOTACREDITO", "IDADIANTAMENTO",
                        "IDDEVOLUCAO", "IDMOV"})
    UtilAnula(Lancamento, c);
  if (p->UsarEventoContab)
    UtilAnula(Lancamento, "CODEVENTOBAIXA");
  for (const char* c : {"CODUSUDESBLOQUEIO1", "CODUSUDESBLOQUEIO2", "NUMCONTABILBX", "DATACONTABILIZBX",
                        "CNABNOSSONUMERO", "CODIGOBARRA", "IPTE", "MOEDAVINCULO"})
    UtilAnula(Lancamento, c);
  for (const char* c : {"VALORBAIXADO", "VALORCHEQUE", "STATUSLAN", "NFOUDUP", "STATUSEXTRATO", "STATUSEXPORTACAO",
                        "COTACAOBAIXA", "CNABSTATUS", "ALTERACAOBLOQUEADA"})
    UtilZera(Lancamento, c);
  if (p->UsarDevolucao)
    UtilZera(Lancamento, "VALORDEVOLUCAO");
  if (p->UsarAdiantamento)
    UtilZera(Lancamento, "VALORADIANTAMENTO");
  if (p->UsarNotaCredito)
    UtilZera(Lancamento, "VALORNOTACREDITO");
  if (p->UsarIRRF)
    UtilZera(Lancamento, "VALORIRRF");
  if (p->GerarINSSAutomatico)
    UtilZera(Lancamento, "VALORINSS");
  if (p->UsarReutilizacao)
    UtilZera(Lancamento, "REUTILIZACAO");
  if (p->UsarSerieDocumento)
    if (TField* f = UtilCampo(Lancamento, "SERIEDOCUMENTO"))
      f->SetAsString(QStringLiteral("@@@"));
  // Unlike the states above, this one is set to 1, not 0.
  if (TField* f = UtilCampo(Lancamento, "BAIXAAUTORIZADA"))
    f->SetAsInteger(1);
}

// Gives the settlement date to those optional dates that are in use and have default 2; the others
// keep what they hold. The time is the start of the day.
void AtribuiDatasOpcionaisBaixa(TDataSet* Lancamento, const QDate& Data)
{
  TPECXParametros* p = ParametrosPecuno();
  const bool usar[5] = {p->UsarDataOp1, p->UsarDataOp2, p->UsarDataOp3, p->UsarDataOp4, p->UsarDataOp5};
  const int padrao[5] = {p->DefaultDataOp1, p->DefaultDataOp2, p->DefaultDataOp3, p->DefaultDataOp4, p->DefaultDataOp5};
  // Fields can be written only in edit or insert, so a dataset in another state is left unchanged
  // without an error.
  const bool editando = Lancamento->State() == dsEdit || Lancamento->State() == dsInsert;
  for (int n = 1; n <= 5; ++n)
    if (usar[n - 1] && padrao[n - 1] == 2 && Data.isValid() && editando)
      Lancamento->FieldByName(QStringLiteral("DATAOP%1").arg(n))->SetAsDateTime(Data.startOfDay());
}

void AtualizaUltimoNumeroTipoDoc(const QString& CodTdo, const QString& Numero)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT ULTIMONUMERO FROM FTDO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                        {UtilColigada(), CodTdo});
  // An unknown document type has no counter to move and is no error.
  if (q->IsEmpty())
    return;
  const QString atual = q->FieldByName(QStringLiteral("ULTIMONUMERO"))->AsString();
  qint64 novo = 0, velho = 0;
  bool maior;
  // Numbers are compared by value: with 100 stored, 99 writes nothing and 101 does. If either side
  // is not a number, the text comparison also takes a different length as newer, so A10 replaces
  // A9 although it sorts before it.
  if (UtilNumero(Numero, novo) && UtilNumero(atual, velho))
    maior = novo > velho;
  else
    maior = Numero != atual && (Numero > atual || Numero.size() != atual.size());
  if (!maior)
    return;
  // Numero is stored as it was passed, so leading zeros survive.
  ExecSQLCommand(QStringLiteral("UPDATE FTDO SET ULTIMONUMERO = :1 WHERE CODCOLIGADA = :2 AND CODTDO = :3"),
                 {Numero, UtilColigada(), CodTdo});
}

// Any numeric document number outranks the texts: 99, 100 and A7 give 101. With texts only, the
// greatest one is returned as it is, and without invoices the result is empty. Leading zeros are
// not kept: 0099 leads to 100.
QString ProximoNumeroFatura(int Coligada, const QString& CodCfo)
{
  // the text maximum puts "99" above "100": the numbers are compared here
  auto q = OpenSQLQuery(QStringLiteral("SELECT NUMERODOCUMENTO FROM FFAT WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                        {Coligada, CodCfo});
  bool temNumero = false;
  qint64 maior = 0;
  QString maiorTexto;
  for (TField* f = q->FieldByName(QStringLiteral("NUMERODOCUMENTO")); !q->Eof(); q->Next()) {
    const QString texto = f->AsString();
    qint64 n = 0;
    if (UtilNumero(texto, n)) {
      // The first number is taken whatever its value, since the initial 0 would otherwise win over
      // negative ones.
      if (!temNumero || n > maior)
        maior = n;
      temNumero = true;
    } else if (!f->IsNull() && texto > maiorTexto) {
      maiorTexto = texto;
    }
  }
  return temNumero ? QString::number(maior + 1) : maiorTexto;
}

namespace {
// ConsisteTipoPessoaSimplesCliFor reads these columns by position, so their order here and in any
// row handed over must stay the same.
const QString kTipoPessoaSimples = QStringLiteral(
    "SELECT OPTANTEPELOSIMPLES, PESSOAFISOUJUR FROM FCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2");
}  // namespace

void GuardaTipoPessoaSimplesCliFor(int Coligada, const QString& CodCfo, const QVariantList& Linha)
{
  GuardaLinhaDaOperacao(kTipoPessoaSimples, {Coligada, CodCfo}, Linha);
}

void LeTipoPessoaSimplesCliFor(int Coligada, const QString& CodCfo)
{
  // read once while an operation keeps its reads: each entry of a run asks it again
  ConsisteTipoPessoaSimplesCliFor(LinhaDaOperacao(kTipoPessoaSimples, {Coligada, CodCfo}));
}

void ConsisteTipoPessoaSimplesCliFor(const QVariantList& Linha)
{
  // Fewer than two values means no row was found; the check then passes without an error.
  if (Linha.size() < 2)
    return;
  // Tested before the person kind, so a natural person who is also in this tax regime gets this
  // message.
  if (Linha.at(0).toInt() == 1)
    throw Exception(
        QStringLiteral("Não é possível cadastrar tributos para cliente/fornecedor optante pelo \"Simples\""));
  if (Linha.at(1).toString() == QLatin1String("F"))
    throw Exception(QStringLiteral("Não é possível cadastrar tributos para pessoa física"));
}

int ParametroInteiroPagRec(int PagRec)
{
  TPECXParametros* p = ParametrosPecuno();
  // Any value other than 1 takes the setting for payables.
  return PagRec == 1 ? p->DataDefaultBaixaReceber : p->DataDefaultBaixaPagar;
}

// Setting 4 means the apportionment is not used; any other value counts as used.
bool UsaRateioCCusto() { return ParametrosPecuno()->ObrigUsarRatCCu != 4; }
bool UsaRateioDepto() { return ParametrosPecuno()->ObrigUsarRatDep != 4; }

bool ExisteLanAbertoComNotaCredito()
{
  // Looks at the whole current company, not at one customer/supplier; STATUSLAN 0 selects the open
  // entries.
  return ExistsSQL(QStringLiteral("SELECT 1 FROM FLAN WHERE CODCOLIGADA=:1 AND STATUSLAN=:2 AND VALORNOTACREDITO > 0"),
                   {UtilColigada(), 0});
}

bool LanTemNotaCredito(TDataSet* Lancamento)
{
  return !Lancamento->FieldByName(QStringLiteral("IDNOTACREDITO"))->IsNull();
}

// Type 1 is the server's date, 3 the due date and 4 the column DATA. Other types, and a null
// column, give an invalid date. The dataset is used only for 3 and 4.
QDate DataPorTipoExtrato(int Tipo, TDataSet* DataSet)
{
  const char* campo = nullptr;
  switch (Tipo) {
  case 1: return GetServerDate();
  case 3: campo = "DATAVENCIMENTO"; break;
  case 4: campo = "DATA"; break;
  default: return QDate();
  }
  TField* f = DataSet->FieldByName(QString::fromLatin1(campo));
  return f->IsNull() ? QDate() : f->AsDate();
}

// The factor is 1 or -1, taken from a fixed list, from the optional value's own sign or from the
// amount. Types in none of these groups, such as 8 or 18, give 0.
int SinalTipoValor(int Tipo, int PagRec, Currency Valor)
{
  if (Tipo == 0 || Tipo == 2 || Tipo == 15 || Tipo == 21)
    return 1;
  // Types 3 to 7 are the optional values 1 to 5, and 9 to 11 are 6 to 8. Type 8 lies between and
  // belongs to neither, so the offset grows by one: 7 - 2 = 5 and 9 - 3 = 6.
  if (Tipo >= 3 && Tipo <= 7)
    return SinalValorOpcional(PagRec, Tipo - 2);
  if (Tipo >= 9 && Tipo <= 11)
    return SinalValorOpcional(PagRec, Tipo - 3);
  // The only type that looks at Valor; an amount of zero counts as negative.
  if (Tipo == 14)
    return Valor > Currency() ? 1 : -1;
  if (Tipo == 1 || Tipo == 12 || Tipo == 13 || Tipo == 16 || Tipo == 17 || (Tipo >= 22 && Tipo <= 26))
    return -1;
  return 0;
}

void FiltroColigadaCliFor(QString& Filtro)
{
  // Replaces what Filtro held. The result may contain an OR at its top level, so a caller that
  // adds conditions with AND must put it in parentheses.
  Filtro = QStringLiteral(" CODCOLIGADA = %1 ").arg(UtilColigada());
  if (ParametrosPecuno()->AceitaCfoGlobal)
    Filtro += QStringLiteral(" OR CODCOLIGADA = 0 ");
}

void FiltroEventosContabeis(int Coligada, bool NaBaixa, QString& Filtro)
{
  // -1 stands for the current company.
  if (Coligada == -1)
    Coligada = UtilColigada();
  // NaBaixa picks events with at least one item whose INCIDENCIA is A, otherwise events with at
  // least one item of another value. An event having both kinds of item appears in both lists.
  Filtro = QStringLiteral("CODCOLIGADA = %1 AND CODAPLIC = 'F' AND INATIVO = 0").arg(Coligada) +
           QStringLiteral(
               " AND CODEVENTO IN (SELECT CODEVENTO FROM TITMEVC WHERE CODCOLIGADA = %1 AND INCIDENCIA  %2 "
               "'A')")
               .arg(Coligada)
               .arg(NaBaixa ? QStringLiteral("=") : QStringLiteral("<>"));
}

QString FiltroSemRelacaoLan(int TipoRel, int TipoRel2)
{
  // The text refers to FLAN by name, so the query that receives it must expose that table under
  // this name. A relation counts whichever side of it the entry is on.
  return QStringLiteral(
             "NOT EXISTS (SELECT * FROM FRELLAN R (NOLOCK) WHERE (FLAN.IDLAN = R.IDLAN OR FLAN.IDLAN = "
             "R.IDLANREL) ") +
         UtilRelacao(QStringLiteral("R"), TipoRel, TipoRel2) +
         QStringLiteral(" AND R.CODCOLIGADA = %1)").arg(UtilColigada());
}

// Follows relations from IDLAN to IDLANREL, and SqlLanOrigem goes the other way. For a relation
// with IDLAN 10 and IDLANREL 20, this subquery for 10 yields 20 and the other one for 20 yields
// 10.
QString SqlLanRelacionados(int IdLan, int TipoRel, int TipoRel2)
{
  return QStringLiteral("(SELECT IDLANREL FROM FRELLAN (NOLOCK)  WHERE IDLAN= %1 ").arg(IdLan) +
         UtilRelacao(QStringLiteral("FRELLAN"), TipoRel, TipoRel2) +
         QStringLiteral(" AND FRELLAN.CODCOLIGADA = %1) ").arg(UtilColigada());
}

QString SqlLanOrigem(int IdLan, int TipoRel, int TipoRel2)
{
  return QStringLiteral("(SELECT IDLAN FROM FRELLAN (NOLOCK)  WHERE FRELLAN.IDLANREL = %1 ").arg(IdLan) +
         UtilRelacao(QStringLiteral("FRELLAN"), TipoRel, TipoRel2) +
         QStringLiteral(" AND FRELLAN.CODCOLIGADA = %1) ").arg(UtilColigada());
}

void AbreConsultaPorLista(TQuery* Query, const QStringList& Valores, const QString& Tabela, const QString& Coluna,
                          const QString& Ordem)
{
  // The names enter the SQL text while the values become parameters. Checking before Close means a
  // refused call leaves the query as it was.
  if (!UtilNomeValido(Tabela) || !UtilNomeValido(Coluna) || (!Ordem.trimmed().isEmpty() && !UtilOrdemValida(Ordem)))
    throw Exception(QStringLiteral("Nome de tabela ou coluna inválido."));
  Query->Close();
  TDatabase* banco = nullptr;
  ResolveDatabase(banco);
  Query->DatabaseName = banco->DatabaseName;
  QString dica;
  GetNoLockHint(dica);
  QStringList sql;
  QString linha = QStringLiteral("SELECT * FROM %1 %2 WHERE ( CODCOLIGADA=:COLIGADA ) AND ( ").arg(Tabela, dica);
  QVariantList valores;
  for (int i = 0; i < Valores.size(); ++i) {
    QString v = Valores[i].trimmed();
    // Items may arrive as quoted SQL literals, but a parameter needs the bare text: 'A''B' becomes
    // A'B.
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\''))
      v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    qint64 n = 0;
    // A text of digits is bound as a number, with or without quotes around it, so 007 is passed as
    // 7.
    valores << (UtilNumero(v, n) ? QVariant(n) : QVariant(v));
    linha += QStringLiteral(" %1=:V%2 ").arg(Coluna).arg(i + 1);
    if (i < Valores.size() - 1)
      linha += QStringLiteral("OR ");
    // The text is cut into lines of a little over 200 characters, always after a whole condition,
    // so no name or parameter is split.
    if (linha.size() > 200) {
      sql << linha;
      linha.clear();
    }
  }
  // The parentheses need a condition even for an empty list; 0 = 1 opens the query with its
  // columns and no rows.
  if (Valores.isEmpty())
    linha += QStringLiteral("0 = 1");
  linha += QStringLiteral(")");
  if (!Ordem.trimmed().isEmpty())
    linha += QStringLiteral(" ORDER BY ") + Ordem;
  sql << linha;
  // The parameters are named in this text, so it is assigned before they are looked up and filled.
  Query->SQL = sql;
  Query->ParamByName(QStringLiteral("COLIGADA"))->SetValue(UtilColigada());
  for (int i = 0; i < valores.size(); ++i)
    Query->ParamByName(QStringLiteral("V%1").arg(i + 1))->SetValue(valores[i]);
  // Keeps the text of the latest query in the program's folder, overwriting the previous one. If
  // the file cannot be opened the query still runs.
  QFile arquivo(QxProgramDir() + QStringLiteral("QUERY.SQL"));
  if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
    arquivo.write(Query->SQLText().toUtf8());
  try {
    Query->Open();
  } catch (const EDatabaseError&) {
    // The rollback covers the whole open transaction, so earlier changes a caller made in it are
    // lost too. The error then goes on to the caller.
    TDatabase* db = Query->Database();
    if (db && db->InTransaction())
      db->Rollback();
    throw;
  }
}

// Adds the conditions to FiltroBase: "TIPO = 1" with SomenteAtivos and branch 03 filters on TIPO =
// 1, ATIVO = 'T' and CODFILIAL = 3. An OR in FiltroBase needs its own parentheses.
void FiltraAtivosFilial(TDataSet* DataSet, const QString& CodFilial, bool SomenteAtivos, const QString& FiltroBase)
{
  QString filtro = FiltroBase;
  if (!filtro.isEmpty())
    filtro += QStringLiteral(" AND ");
  if (SomenteAtivos)
    filtro += QStringLiteral("ATIVO = 'T' AND ");
  const QString filial = CodFilial.trimmed();
  qint64 n = 0;
  // A blank branch selects the rows without a branch, not the rows of all branches.
  if (filial.isEmpty())
    filtro += QStringLiteral(" CODFILIAL IS NULL");
  else if (UtilNumero(filial, n))
    filtro += QStringLiteral(" CODFILIAL = %1").arg(n);
  else
    filtro += QStringLiteral(" CODFILIAL = '%1'").arg(QString(filial).replace(u'\'', QStringLiteral("''")));
  // The same filter already in force is left alone, which spares switching it off and on again.
  if (filtro == DataSet->Filter() && DataSet->Filtered())
    return;
  // Filtering is off while the text changes, so the rows are filtered once, with the new
  // condition.
  DataSet->SetFiltered(false);
  DataSet->SetFilter(filtro);
  DataSet->SetFiltered(true);
}

TField* CriaCampoDataSet(TDataSet* DataSet, const QString& Nome, const QString& Rotulo, int Tipo, int Tamanho,
                         int Natureza, int Tag, TDataSet* LookupDataSet, const QString& KeyFields,
                         const QString& LookupKeyFields, const QString& LookupResultField)
{
  // A field of the same name is replaced. It is detached from the dataset before it is deleted,
  // and pointers to it that a caller kept are no longer valid.
  if (TField* antigo = DataSet->FindField(Nome)) {
    antigo->SetDataSet(nullptr);
    delete antigo;
  }
  // A type number outside these two ranges gives null, which callers must expect.
  const bool conhecido = (Tipo >= ftString && Tipo <= ftVarBytes) || (Tipo >= ftBlob && Tipo <= ftGraphic);
  if (!conhecido)
    return nullptr;
  TField* f = CreateFieldOfType(TFieldType(Tipo), DataSet);
  f->FieldName = Nome;
  f->DisplayLabel = Rotulo;
  f->Size = Tamanho;
  f->FieldKind = TFieldKind(Natureza);
  f->setObjectName(DataSet->Name() + Nome);
  f->Tag = Tag;
  // The lookup arguments matter only for lookup fields and are ignored for other kinds.
  if (f->FieldKind == fkLookup) {
    f->LookupDataSet = LookupDataSet;
    f->KeyFields = KeyFields;
    f->LookupKeyFields = LookupKeyFields;
    f->LookupResultField = LookupResultField;
  }
  // Attached last, when name, size, kind and lookup columns are already set.
  f->SetDataSet(DataSet);
  return f;
}

void ReabreMantendoPosicao(TDataSet* Query, const QString& CampoChave)
{
  // A closed dataset stays closed, and one with an edit or cached changes under way is left alone
  // because closing it would lose them.
  if (!Query->Active() || Query->State() == dsEdit || Query->State() == dsInsert || Query->State() == dsSetKey ||
      Query->UpdatesPending())
    return;
  // The key must be read before Close, while the current row is still there.
  const QString chave = Query->FieldByName(CampoChave)->AsString();
  Query->Close();
  Query->Open();
  try {
    // If the row is gone or the search fails, the dataset simply stays open where it is; losing
    // the position is not treated as an error.
    Query->Locate(CampoChave, chave);
  } catch (const Exception&) {
  }
}

void EditaSeNecessario(TDataSet* DataSet)
{
  // May be called repeatedly: a row already being edited or inserted stays in its state.
  if (DataSet->State() != dsEdit && DataSet->State() != dsInsert)
    DataSet->Edit();
}

void AdicionaVariantes(QVariantList& Lista, std::initializer_list<QVariant> Valores)
{
  // Values go in one at a time, so a value that itself holds a list remains a single element.
  for (const QVariant& v : Valores)
    Lista.append(v);
}

void CodigoNivelSuperior(QString& Codigo)
{
  // Cuts the code at its last separator: 1.02.003 becomes 1.02, then 1, then empty. A separator in
  // the first position does not count, and an empty code stays empty.
  int i = Codigo.size() - 1;
  while (i > 0 && !QStringLiteral(",./:;").contains(Codigo.at(i)))
    --i;
  Codigo = i > 0 ? Codigo.left(i) : QString();
}

namespace PEuUtil {

// The leading :: selects the global function; without it the name would mean this one and the call
// would never end. The same holds for the other forwards below that keep the name.
void ErroCamposObrigatorios(const QString& Lista, int Quantidade) { ::ErroCamposObrigatorios(Lista, Quantidade); }

void ValorDataPorTipo(int Tipo, TDataSet* Lancamento, QString& Texto)
{
  // The type is the index: 3 is DATAVENCIMENTO and 8 is DATAOP1. Types 0, 1 and 6 have no column;
  // 1 gives the server's date and time, while 0, 6 and numbers beyond 12 leave the text empty.
  static const char* const kCampos[] = {nullptr,         nullptr,   "DATABAIXA",      "DATAVENCIMENTO", "DATAEMISSAO",
                                        "DATAPREVBAIXA", nullptr,   "DATACONTABILIZ", "DATAOP1",        "DATAOP2",
                                        "DATAOP3",       "DATAOP4", "DATAOP5"};
  Texto.clear();
  if (Tipo == 1)
    Texto = GetServerDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  else if (Tipo >= 2 && Tipo <= 12 && kCampos[Tipo])
    Texto = Lancamento->FieldByName(QString::fromLatin1(kCampos[Tipo]))->AsString();
}

Currency SomaCampo(TDataSet* DataSet, const QString& Campo) { return SomaCampoDataSet(DataSet, Campo); }

void AplicaCancelamentos(const QList<TDataSet*>& Queries)
{
  // Null, closed and unchanged datasets may be in the list and are passed over.
  for (TDataSet* q : Queries)
    if (q && q->Active() && q->UpdatesPending())
      q->CancelUpdates();
}

const QPixmap* BitmapLancamento(const QString& Coluna, TDataSet* Lancamento)
{
  return ::BitmapLancamento(Coluna, Lancamento);
}
// Forwards to CondicaoColigadaCliFor, not to FiltroColigadaCliFor above.
void FiltroColigada(QString& Filtro) { CondicaoColigadaCliFor(Filtro); }
QDate AjustaDiaUtil(int Sentido, const QString& Calendario, QString& Motivo, const QDate& Data)
{
  return ::AjustaDiaUtil(Sentido, Calendario, Motivo, Data);
}
void GetCalendarioFilial(int CodFilial, int Coligada, QString& Calendario)
{
  CalendarioFilial(CodFilial, Coligada, Calendario);
}
void AplicaAtualizacoes(const QList<TDataSet*>& Queries, int UltimoIndice, bool EmTransacao)
{
  // UltimoIndice is included: 2 passes the first three datasets and -1 passes none.
  AplicaAtualizacoesQueries(Queries.mid(0, UltimoIndice + 1), EmTransacao, true);
}
Currency CalculaValorEmAberto(int CodColCfo, const QString& CodCfo)
{
  // The balance is rounded to 4 decimals, so it can differ slightly from SaldoAbertoCliFor used
  // directly.
  return ArredondaPara(SaldoAbertoCliFor(CodColCfo, CodCfo), 4);
}
void ArredondaCamposValor(TDataSet* DataSet, int Decimais) { ::ArredondaCamposValor(DataSet, Decimais); }
void InformaCotacaoLancamento(TDataSet* Lancamento, bool NaBaixa) { ::InformaCotacaoLancamento(Lancamento, NaBaixa); }
double ValorDeUnidadesMoeda(int Decimais, qint64 Unidades) { return ::ValorDeUnidadesMoeda(Decimais, Unidades); }
int CasasDecimaisMoeda(const QString& Moeda) { return ::CasasDecimaisMoeda(Moeda); }
QString GetMoedaContaCaixa(int Coligada, const QString& CodCxa) { return GetMoedaCaixa(Coligada, CodCxa); }
bool UsaMoedaEstrangeira(const QString& Moeda) { return AtribuiMoedaContaCaixa(Moeda); }
void CompletaZerosEsquerda(int Tamanho, const QString& Texto, QString& Resultado)
{
  ::CompletaZerosEsquerda(Tamanho, Texto, false, Resultado);
}
void MontaHistoricoLancamento(const QString& Template, TDataSet* Lancamento, int IdLan, QString& Historico)
{
  ::MontaHistoricoLancamento(Template, Lancamento, IdLan, Historico);
}
void AtualizaLancamentos(TDataSet* Lancamento) { ReabreLancamentoMesmoIdLan(Lancamento); }
void ConcatenaValorCampo(TDataSet* DataSet, const QString& Campo, QString& Lista, int& Quantidade)
{
  ::ConcatenaValorCampo(DataSet, Campo, Lista, Quantidade);
}
void NormalizaNumeroDocumento(const QString& Texto, QString& Resultado) { NumeroDocumentoSoDigitos(Texto, Resultado); }
// The field comes before the table here, while the global function is given the table first; keep
// the swap when changing either.
void ConsisteTabelaPermiteLanc(TDataSet* DataSet, const QString& Campo, const QString& Tabela)
{
  ::ConsisteTabelaPermiteLanc(DataSet, Tabela, Campo);
}
bool ExisteRelacaoLan(int IdLan, int IdLanRel, int TipoRel1, int TipoRel2)
{
  return ::ExisteRelacaoLan(IdLan, IdLanRel, TipoRel1, TipoRel2);
}
// Moves the generated and open counts of a movement of the current company as well as its status.
void AtualizaStatusMovimentoLan(int IdMov, bool Inclui) { AtualizaLancamentosGeradosMovimento(IdMov, Inclui); }
bool LanTemRelacaoTipo7ou8(int IdLan) { return ::LanTemRelacaoTipo7ou8(IdLan); }

}  // namespace PEuUtil
