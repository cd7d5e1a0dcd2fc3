/*
 * Applies the rules of a cash statement line: starting values, field locks, checks, currency
 * amounts, account balances, the companion lines of transfers and CPMF, and the accounting lines.
 * The routines work on the current record of the datasets they receive and mostly refuse a line by
 * throwing, so callers need a transaction to undo what was already written. On inclusion
 * PreparaInclusaoXCx fixes signs and amounts and leaves the exchange difference in
 * VariacaoCambial, which ContabilizaXCx uses later on the same object. ColigadaProximaInclusao is
 * set only around an Append, for InicializaXCx to read. Balances can be posted one by one or
 * gathered in TSaldosCaixa and written together.
 */
#include "PEuXCx.h"
#include "QXSLeituras.h"
#include "PEDadosApp.h"
#include "PEuCaixa.h"
#include "PEuContab.h"
#include "PEuFormatos.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "QXSAutoInc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "db/RecordSavepoints.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <cmath>
#include <optional>

namespace {

// The column names the rules below write as literals, made into texts once per literal
// (every line of a save looks up dozens of them).
const QString& Nome(const char* N)
{
  // The key is the address of the literal, not its text, so N must be a string literal: a buffer
  // reused for another name would return the earlier name. One table per thread means no lock is
  // needed.
  thread_local QHash<const char*, QString> nomes;
  auto it = nomes.constFind(N);
  if (it == nomes.cend())
    it = nomes.insert(N, QString::fromLatin1(N));
  return *it;
}

// For columns the dataset must have, as callers use the result without a test. The readers below
// use FindField and accept a missing column.
TField* C(TDataSet* D, const QString& N) { return D->FieldByName(N); }
TField* C(TDataSet* D, const char* N) { return D->FieldByName(Nome(N)); }

// A missing column and a null both read as 0, so a rule that must tell null from zero has to look
// at the field itself.
int Int(TDataSet* D, const char* N)
{
  TField* f = D->FindField(Nome(N));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString Txt(TDataSet* D, const char* N)
{
  TField* f = D->FindField(Nome(N));
  return f && !f->IsNull() ? f->AsString() : QString();
}

// A text of blanks counts as empty too.
bool Vazio(TDataSet* D, const char* N) { return Txt(D, N).trimmed().isEmpty(); }

Currency Val(TDataSet* D, const char* N)
{
  TField* f = D->FindField(Nome(N));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

QDate Dt(TDataSet* D, const char* N)
{
  TField* f = D->FindField(Nome(N));
  return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}

// An invalid QDate, which is what Dt gives for a null, clears the column, so copying a date with
// Dt and SetDt keeps nulls as nulls.
void SetDt(TDataSet* D, const char* N, const QDate& Data)
{
  if (Data.isValid())
    C(D, N)->SetAsDateTime(Data.startOfDay());
  else
    C(D, N)->Clear();
}

Currency Abs(Currency V) { return V < Currency() ? -V : V; }

// Dates of the financial parameters: days since 30/12/1899, 0 none.
QDate DataParametro(double Serial)
{
  // The cast drops the time fraction: 45000.75 becomes 45000 days, 15/03/2023. The invalid date
  // returned for 0 is how callers see that the parameter is not set.
  if (Serial <= 0)
    return QDate();
  return QDate(1899, 12, 30).addDays(qint64(Serial));
}

QString DataTexto(const QDate& D) { return D.toString(QStringLiteral("dd/MM/yyyy")); }

void Edita(TDataSet* D)
{
  // A line being inserted must stay in insertion, so Edit is called only from another state.
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

int Decimais() { return ParametrosPecuno()->NumCasasDecimais; }

QString MoedaConta(int ColCxa, const QString& CodCxa)
{
  QString moeda;
  GetMoedaContaCaixa(ColCxa, CodCxa, moeda);
  return moeda;
}

// The amounts that PreparaInclusaoXCx makes negative together, so that the three never differ in
// sign on a withdrawal.
const QStringList kValores{QStringLiteral("VALOR"), QStringLiteral("VALOREMREAIS"), QStringLiteral("VALORCONTABIL")};

// the five optional tables and their code columns on a line
const QString kTabelasOpcionais[5] = {QStringLiteral("FTB1"), QStringLiteral("FTB2"), QStringLiteral("FTB3"),
                                      QStringLiteral("FTB4"), QStringLiteral("FTB5")};
const QString kCamposOpcionais[5] = {QStringLiteral("CODTB1PCN"), QStringLiteral("CODTB2PCN"),
                                     QStringLiteral("CODTB3PCN"), QStringLiteral("CODTB4PCN"),
                                     QStringLiteral("CODTB5PCN")};

}  // namespace

QString DescricaoTipoXCx(int Tipo)
{
  static const char* const kTipos[] = {"Saque Manual",
                                       "Depósito Manual",
                                       "Saque Transferência",
                                       "Depósito Transfêrencia",
                                       "Depósito na Baixa",
                                       "Saque na Baixa",
                                       "Saque do Cheque",
                                       "Dep. Canc. de Baixa",
                                       "Saque Canc. Baixa",
                                       "Dep. Canc de Cheque",
                                       "Saque CPMF",
                                       "Recebimento Via Cheque",
                                       "Saque Canc. Receb. Cheque",
                                       "Dep. Canc. CPMF",
                                       "Desc. em Aberto",
                                       "Desc. Efetivado",
                                       "Devolução de Desconto"};
  // The text of type 1 is at index 0, so the upper limit and the array must change together. Types
  // outside 1 to 17 give an empty text.
  if (Tipo < 1 || Tipo > 17)
    return QString();
  return QString::fromUtf8(kTipos[Tipo - 1]);
}

// ---------------------------------------------------------------------------
// Balances

namespace {

// Adds a value to one of an account's two balance columns (from a fixed pair), in the database.
void SomaSaldo(int ColCxa, const QString& CodCxa, bool Instantaneo, Currency Valor, TDatabase* Database)
{
  // The sum is done by the database on the stored value, so two sessions moving the same account
  // add up instead of overwriting each other; ISNULL lets the first movement start from zero.
  const QString sql = Instantaneo ? QStringLiteral(
                                        "UPDATE FCXA SET SALDOINSTANTANEO = ISNULL(SALDOINSTANTANEO, 0) "
                                        "+ :1 WHERE CODCOLIGADA = :2 AND CODCXA = :3")
                                  : QStringLiteral(
                                        "UPDATE FCXA SET SALDONAOCOMPENSADO = ISNULL(SALDONAOCOMPENSADO, "
                                        "0) + :1 WHERE CODCOLIGADA = :2 AND CODCXA = :3");
  TDatabase* db = Database;
  ResolveDatabase(db);
  // in a transaction undone whole (its rows without savepoints of their own) the balance goes
  // to the server with the next statement
  if (db->InTransaction() && !RecordSavepoints(db))
    ExecSQLCommandWithNextDB(db, sql, {Valor.ToDouble(), ColCxa, CodCxa});
  else
    ExecSQLCommandDB(db, sql, {Valor.ToDouble(), ColCxa, CodCxa});
}

// The lower limit of an account that uses one, with its instant balance as stored.
struct TLimiteInferior {
  Currency Saldo, Limite;
};
std::optional<TLimiteInferior> LimiteInferior(int ColCxa, const QString& CodCxa, TDatabase* Database)
{
  auto q = OpenSQLQueryDB(Database,
                          QStringLiteral("SELECT USARLIMITEINFERIOR, SALDOINSTANTANEO, LIMITEINFERIOR FROM FCXA "
                                         "WHERE CODCOLIGADA = :1 AND CODCXA = :2"),
                          {ColCxa, CodCxa});
  // No account and an account without the limit give the same empty result, which callers take as
  // nothing to check.
  if (q->IsEmpty() || Int(q.get(), "USARLIMITEINFERIOR") != 1)
    return std::nullopt;
  return TLimiteInferior{Val(q.get(), "SALDOINSTANTANEO"), Val(q.get(), "LIMITEINFERIOR")};
}

[[noreturn]] void RecusaLimiteInferior()
{
  throw Exception(QStringLiteral("O Limite Inferior deve ser menor ou igual ao valor do Saldo Instantâneo."));
}

}  // namespace

void AtualizaSaldoCaixa(int ColCxa, const QString& CodCxa, int Compensado, Currency Valor, TDatabase* Database)
{
  // Only state 1 moves the instant balance; every other state goes to the uncleared one. The sum
  // is written before the limit is read, so the check sees the new balance, and a refusal relies
  // on the caller's rollback to undo the update.
  const bool instantaneo = Compensado == 1;
  SomaSaldo(ColCxa, CodCxa, instantaneo, Valor, Database);
  // only a movement that lowers the instant balance can break the lower limit
  if (instantaneo && Valor < Currency())
    ConsisteLimiteInferior(ColCxa, CodCxa, Database);
}

void ConsisteLimiteInferior(int ColCxa, const QString& CodCxa, TDatabase* Database)
{
  // A balance equal to the limit passes: with a limit of 100, a balance of 100.00 is accepted and
  // 99.99 refused.
  if (const auto l = LimiteInferior(ColCxa, CodCxa, Database); l && l->Saldo < l->Limite)
    RecusaLimiteInferior();
}

// Nothing reaches the database here. Movements are gathered by account, with a total for each
// balance column, until Aplica writes them.
void TSaldosCaixa::Move(int ColCxa, const QString& CodCxa, int Compensado, Currency Valor)
{
  TConta* c = nullptr;
  for (TConta& t : FContas)
    if (t.ColCxa == ColCxa && t.CodCxa == CodCxa)
      c = &t;
  if (!c) {
    FContas.append(TConta{});
    c = &FContas.last();
    c->ColCxa = ColCxa;
    c->CodCxa = CodCxa;
  }
  if (Compensado == 1) {
    c->Instantaneo = true;
    c->SomaInstantaneo += Valor;
    // Each value is kept in order beside the total, because Aplica has to test the balance after
    // every withdrawal and not just at the end.
    c->Instantaneos.append(Valor);
    // Stays set once a withdrawal is seen; without one Aplica skips reading the limit.
    c->Baixa = c->Baixa || Valor < Currency();
  } else {
    c->Pendente = true;
    c->SomaPendente += Valor;
  }
}

void TSaldosCaixa::Transfere(int ColCxa, const QString& CodCxa, int CompensadoAnterior, Currency Valor)
{
  // Moves a value from one balance to the other, leaving their sum unchanged. Clearing a line of
  // 100 takes 100 from the uncleared balance and adds 100 to the instant one; a previous state
  // other than 0 does the reverse.
  if (CompensadoAnterior == 0) {
    Move(ColCxa, CodCxa, 0, -Valor);
    Move(ColCxa, CodCxa, 1, Valor);
  } else {
    Move(ColCxa, CodCxa, 0, Valor);
    Move(ColCxa, CodCxa, 1, -Valor);
  }
}

void TSaldosCaixa::Aplica(TDatabase* Database)
{
  for (const TConta& c : FContas) {
    // The flag and not the total decides, so movements that cancel out to zero still send their
    // update.
    if (c.Pendente)
      SomaSaldo(c.ColCxa, c.CodCxa, false, c.SomaPendente, Database);
    if (!c.Instantaneo)
      continue;
    // Written before the limit is read: the balance then read includes the whole save, and taking
    // the total off again gives the starting point of the replay.
    SomaSaldo(c.ColCxa, c.CodCxa, true, c.SomaInstantaneo, Database);
    if (!c.Baixa)
      continue;
    const auto l = LimiteInferior(c.ColCxa, c.CodCxa, Database);
    if (!l)
      continue;
    // the balance before this save, then each movement in turn
    Currency saldo = l->Saldo - c.SomaInstantaneo;
    // With a limit of 0, movements of -80 and +100 and a stored balance of 50 after them, the
    // replay starts at 30 and reaches -50 at the first one, which is refused although the final
    // balance is good. Deposits are not tested, so an account already below its limit can still
    // receive money.
    for (const Currency& v : c.Instantaneos) {
      saldo += v;
      if (v < Currency() && saldo < l->Limite)
        RecusaLimiteInferior();
    }
  }
  // Emptied so that the next save on this object starts with no totals from this one.
  FContas.clear();
}

void AtualizaUltimoCheque(int ColCxa, const QString& CodCxa, const QString& NumeroDocumento, int Tipo)
{
  // Only a cheque withdrawal (type 7) advances the account's last cheque number; calls for other
  // types do nothing.
  if (Tipo == 7)
    ExecSQLCommand(QStringLiteral("UPDATE FCXA SET ULTIMOCHEQUE = :1 WHERE CODCOLIGADA = :2 AND CODCXA = :3"),
                   {NumeroDocumento, ColCxa, CodCxa});
}

// ---------------------------------------------------------------------------
// TXCx

TXCx::TXCx() = default;
TXCx::~TXCx() = default;

// True for the withdrawal side only. The deposit that IncluiDepositoTransferencia creates has type
// 4 and is not recognised here.
bool TXCx::EhTransferencia(TDataSet* D) { return Int(D, "TIPO") == 3; }

bool TXCx::EhTipoCancelamento(TDataSet* D)
{
  // The reversal types of the DescricaoTipoXCx list: 8 to 10 for settlements and cheques, 13 for a
  // received cheque, 14 for CPMF.
  const int t = Int(D, "TIPO");
  return t == 8 || t == 9 || t == 10 || t == 13 || t == 14;
}

bool TXCx::EhExtratoEstornado(TDataSet* D)
{
  const int t = Int(D, "TIPO");
  // IDXCXTRANSF also joins the two sides of a transfer; for these types a filled link means the
  // line has been reversed. The type test keeps transfers out.
  return (t == 5 || t == 6 || t == 7 || t == 11 || t == 12) && Int(D, "IDXCXTRANSF") != 0;
}

bool TXCx::EhCheque(TDataSet* D)
{
  const int t = Int(D, "TIPO");
  // Types 7 and 12 are cheques by nature; any other line is one only when its ECHEQUE mark is 1.
  return t == 7 || t == 12 || Int(D, "ECHEQUE") == 1;
}

bool TXCx::PaisEhPortugal()
{
  // The answer is kept for the life of the object. A failed read is treated like an empty country
  // and settles on "BRA", so it is not tried again.
  if (FPais.isEmpty()) {
    try {
      FPais = ValorDaOperacao(QStringLiteral("SELECT PAIS FROM GPARAMS"), {}, QString()).toString().trimmed();
    } catch (const Exception&) {
    }
    // no country set: the national edition, read once
    if (FPais.isEmpty())
      FPais = QStringLiteral("BRA");
  }
  return FPais == u"PTG";
}

QVariant TXCx::ValorContaXCx(int ColCxa, const QString& CodCxa, const QString& Coluna, const QVariant& Padrao)
{
  // Coluna becomes part of the SQL text, as a column name cannot be a parameter; pass only names
  // fixed in the code. Padrao is handed on as the default of the read.
  return ValorDaOperacao(QStringLiteral("SELECT %1 FROM FCXA WHERE CODCOLIGADA = :1 AND CODCXA = :2").arg(Coluna),
                         {ColCxa, CodCxa}, Padrao);
}

void TXCx::InicializaXCx(TDataSet* D, int NumeroProvisorio)
{
  // A non-zero ColigadaProximaInclusao directs this one line to another company; 0 means the
  // current one. The account company and the number counter follow the same choice.
  const int coligada = ColigadaProximaInclusao != 0 ? ColigadaProximaInclusao : CodColigadaAtual();
  const QDate hoje = PEDadosApp()->GetDataBase();
  C(D, "CODCOLIGADA")->SetAsInteger(coligada);
  C(D, "COMPENSADO")->SetAsInteger(0);
  C(D, "RECONCILIADO")->SetAsInteger(0);
  C(D, "CONTABIL")->SetAsInteger(ParametrosPecuno()->DefaultContabilExtrato);
  C(D, "VALOR")->SetAsCurrency(Currency());
  SetDt(D, "DATA", hoje);
  C(D, "CODCOLCXA")->SetAsInteger(coligada);
  // A negative provisional number is stored as it is and draws nothing from the counter. Otherwise
  // the number comes from the counter of the line's own company.
  C(D, "IDXCX")
      ->SetAsInteger(NumeroProvisorio < 0
                         ? NumeroProvisorio
                         : QXSAutoInc()->NextValueColigada(coligada, QStringLiteral("IDXCX"), QStringLiteral("F")));
  for (const char* c : {"PREDATADO", "TIPOCUSTODIA", "STATUSEXPORTACAO", "ESTORNADO", "CHEQUEIMPRESSO", "ECHEQUE",
                        "LIBERACAOAUTORIZADA"})
    C(D, c)->SetAsInteger(0);
  C(D, "VALOREMREAIS")->SetAsCurrency(Currency());
  C(D, "VALORCONTABIL")->SetAsCurrency(Currency());
  C(D, "USUARIOCRIACAO")->SetAsString(PEDadosApp()->GetCodUsuario());
  SetDt(D, "DATACRIACAO", hoje);
}

void TXCx::LiberaCamposInclusao(TDataSet* D)
{
  // The datasets are shared between lines, so locks that ProtegeCamposXCx left for another record
  // are removed first. From here CamposProtegidos is what keeps AtribuiValorCampo away from the
  // listed columns.
  for (int i = 0; i < D->FieldCount(); ++i)
    D->Fields(i)->ReadOnly = false;
  // split once: every new line sets it
  static const QStringList protegidos =
      QStringLiteral(
          "CODCOLIGADA,IDXCX,STATUSEXPORTACAO,IDCPMF,CHEQUEIMPRESSO,DATACANCELAMENTO,"
          "DATAESTORNO,IDXCXTRANSF,CODCOLXCXTRANSF,RECONCILIADO,IDLAN,ECHEQUE,"
          "VALORCONTABIL,VALOREMREAIS,DATARECONCILIACAO,IDSESSAO,IDOPERACAO,ESTORNADO,"
          "IDLANHIST")
          .split(u',');
  CamposProtegidos = protegidos;
}

void TXCx::LiberaCamposInclusaoLista(TDataSet* D)
{
  for (int i = 0; i < D->FieldCount(); ++i)
    D->Fields(i)->ReadOnly = false;
  // Differs from the single-line list: IDLAN, IDSESSAO and IDOPERACAO may be given by the caller
  // here, while IDAPLFIN may not.
  static const QStringList protegidos =
      QStringLiteral(
          "CODCOLIGADA,IDXCX,STATUSEXPORTACAO,IDCPMF,CHEQUEIMPRESSO,DATACANCELAMENTO,"
          "DATAESTORNO,IDXCXTRANSF,CODCOLXCXTRANSF,RECONCILIADO,ECHEQUE,VALORCONTABIL,"
          "VALOREMREAIS,DATARECONCILIACAO,IDAPLFIN,ESTORNADO,IDLANHIST")
          .split(u',');
  CamposProtegidos = protegidos;
}

void TXCx::LiberaCamposLinhaContabil(TDataSet*)
{
  // Replaces the whole list. The object holds one list at a time, so the release that matches the
  // dataset must run just before its values are assigned.
  CamposProtegidos = {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDXCX"), QStringLiteral("TIPO"),
                      QStringLiteral("IDXCXCONT")};
}

void TXCx::AtribuiValoresCampos(TDataSet* D, const TValoresCampos& Valores)
{
  for (const auto& p : Valores)
    AtribuiValorCampo(D, p.first, p.second);
}

void TXCx::AtribuiValorCampo(TDataSet* D, const QString& Campo, const QString& Valor)
{
  TField* f = D->FindField(Campo);
  // Unknown, read-only and protected columns are skipped without an error, so a caller can pass
  // one set of values to datasets with different columns. The name is compared without regard to
  // case.
  if (!f || f->ReadOnly || CamposProtegidos.contains(Campo.trimmed(), Qt::CaseInsensitive))
    return;
  // A blank text becomes null; for a number or date column it could not be converted.
  if (Valor.trimmed().isEmpty())
    f->Clear();
  else
    f->SetAsString(Valor);
}

void TXCx::ConfiguraCampo(TDataSet* D, const QString& Campo, const QString& Rotulo, bool Visivel)
{
  TField* f = D->FindField(Campo);
  if (!f)
    return;
  if (!Rotulo.isEmpty())
    f->DisplayLabel = Rotulo;
  // A hidden column also becomes read-only, so AtribuiValorCampo ignores values sent for a feature
  // that is switched off. Showing it makes it writable again. An empty label keeps the current
  // one.
  f->Visible = Visivel;
  f->ReadOnly = !Visivel;
}

void TXCx::ConfiguraCamposXCx(TDataSet* D)
{
  const TPECXParametros* p = ParametrosPecuno();
  ConfiguraCampo(D, QStringLiteral("PREDATADO"), QString(), p->UsarChequePre);
  if (TField* f = D->FindField(QStringLiteral("NUMERODOCUMENTO")))
    f->DisplayWidth = p->TamNumeroCheque;
  ConfiguraCampo(D, QStringLiteral("CODDEPARTAMENTO"), QString(), p->UsarDepartamento);
}

void TXCx::ConfiguraTabelasOpcionais(TDataSet* D)
{
  const TPECXParametros* p = ParametrosPecuno();
  const bool usa[5] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
  const QString nome[5] = {p->NomeTabOp1, p->NomeTabOp2, p->NomeTabOp3, p->NomeTabOp4, p->NomeTabOp5};
  // The label of each optional table is the name given in the parameters; a table not in use is
  // hidden and locked.
  for (int i = 0; i < 5; ++i)
    ConfiguraCampo(D, QStringLiteral("CODTB%1PCN").arg(i + 1), nome[i], usa[i]);
}

void TXCx::ProtegeCamposXCx(TDataSet* D)
{
  // Locks are meant for stored lines. One still being inserted, or inserted and not yet sent to
  // the database, stays open for typing.
  if (!D->Active() || D->IsEmpty() || D->State() == dsInsert || D->UpdateStatus() == usInserted)
    return;
  const bool cancelado = Int(D, "COMPENSADO") == 2, compensado = Int(D, "COMPENSADO") == 1;
  const bool exportado = Int(D, "STATUSEXPORTACAO") == 1;
  const bool cheque = Int(D, "TIPO") == 7 || Int(D, "TIPO") == 12;
  const bool positivo = Val(D, "VALOR") > Currency();
  const bool banco = Int(D, "TIPOCUSTODIA") == 1, filial = Int(D, "TIPOCUSTODIA") == 2;
  // the lists split once: the state is set at every scroll
  const auto lista = [](const char* Nomes) { return QString::fromLatin1(Nomes).split(u','); };
  static const QStringList fixos = lista("CODCOLCXA,CODCXA,DATA,VALOR,TIPO,CODFILIAL,CODCXATRANSF,CODCOLCXATRANSF");
  static const QStringList livres = lista(
      "CODCOLIGADA,IDXCX,COMPENSADO,DATACOMPENSACAO,STATUSEXPORTACAO,FILIALCONTABIL,IDCPMF,CHEQUEIMPRESSO,"
      "DATACANCELAMENTO,DATAESTORNO,IDXCXTRANSF,CODCOLXCXTRANSF,RECONCILIADO,IDLAN,ECHEQUE,VALORCONTABIL,"
      "VALOREMREAIS,COTACAOINCLUSAO,DATARECONCILIACAO,IDAPLFIN,IDSESSAO,IDOPERACAO,ESTORNADO,IDLANHIST");
  static const QStringList textos = lista(
      "HISTORICO,NUMERODOCUMENTO,CODDEPARTAMENTO,CODCCUSTO,NOMINAL,CODIGOBANCO,CODIGOAGENCIA,CONTACORRENTE,"
      "DATAVENCIMENTO,NOMEEMITENTE,TELEMITENTE,PRACACHEQUE,DATAPRORROGACAO,CODTB1PCN,CODTB2PCN,CODTB3PCN,CODTB4PCN,"
      "CODTB5PCN");
  static const QStringList contabeis = lista("NUMCONTABIL,CODEVENTO,DATACONTABILIZ");
  static const QStringList contabil = lista("CONTABIL"), predatado = lista("PREDATADO"),
                           tipoCustodia = lista("TIPOCUSTODIA");
  static const QStringList custodiaFilial = lista("DATACUSTODIAFILIAL,CODFILIALCUSTODIA");
  static const QStringList custodiaBanco =
      lista("DATACUSTODIABANCO,CODBANCOCUSTODIA,CODAGENCIACUSTODIA,NUMINSCRICAOCH,CMCCH");
  // Columns absent from the dataset are skipped, so the same lists serve queries with fewer
  // columns.
  const auto ro = [D](const QStringList& Campos, bool Valor) {
    for (const QString& c : Campos)
      if (TField* f = D->FindField(c))
        f->ReadOnly = Valor;
  };
  // Account, date, amount and type of a stored line are locked in every state, cleared or not.
  ro(fixos, true);
  // These stay writable because the code itself fills some of them on stored lines, such as
  // IDXCXTRANSF after a transfer and IDCPMF after the tax.
  ro(livres, false);
  ro(textos, cancelado);
  ro(contabeis, cancelado || exportado);
  ro(contabil, cancelado || exportado || !PodeContabilizar(D));
  ro(predatado, cancelado || !cheque);
  // Custody can be changed only on a cheque with a positive amount that is neither cleared nor
  // cancelled.
  const bool custodia = cancelado || compensado || !cheque || !positivo;
  ro(tipoCustodia, custodia);
  // The kinds of custody exclude each other: type 1 locks the branch columns, type 2 the bank
  // columns, and type 0 leaves both groups open.
  ro(custodiaFilial, custodia || banco);
  ro(custodiaBanco, custodia || filial);
}

void TXCx::ArredondaValoresXCx(TDataSet* D) { ArredondaCamposValor(D, Decimais()); }

void TXCx::FormataNumeroDocumento(QString& Numero)
{
  QString r;
  CompletaZerosEsquerda(ParametrosPecuno()->TamNumeroCheque, Numero, true, r);
  Numero = r;
}

void TXCx::LimpaDimensoes(TDataSet* D)
{
  for (const char* c :
       {"CODDEPARTAMENTO", "CODCCUSTO", "CODFILIAL", "CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"})
    C(D, c)->Clear();
}

void TXCx::NormalizaXCx(TDataSet* D)
{
  // Zero is taken as not yet calculated and receives the line's amount. This has to come before
  // the rounding so that the copies are rounded as well.
  if (Val(D, "VALOREMREAIS") == Currency())
    C(D, "VALOREMREAIS")->SetAsCurrency(Val(D, "VALOR"));
  if (Val(D, "VALORCONTABIL") == Currency())
    C(D, "VALORCONTABIL")->SetAsCurrency(Val(D, "VALOR"));
  ArredondaValoresXCx(D);
  // A cancelled line (state 2) keeps its number as it was stored.
  if (!Vazio(D, "NUMERODOCUMENTO") && Int(D, "COMPENSADO") != 2) {
    QString n = Txt(D, "NUMERODOCUMENTO");
    FormataNumeroDocumento(n);
    // Written only when the padding changes something, so an unchanged number does not mark the
    // field as modified.
    if (n != Txt(D, "NUMERODOCUMENTO"))
      C(D, "NUMERODOCUMENTO")->SetAsString(n);
  }
  const auto limpa = [D](std::initializer_list<const char*> Campos) {
    for (const char* c : Campos) {
      TField* f = C(D, c);
      // Read-only columns are left alone, since writing to them would fail; nulls are skipped to
      // avoid a needless change.
      if (!f->ReadOnly && !f->IsNull())
        f->Clear();
    }
  };
  // Details of the custody not chosen are removed: changing from bank to branch custody clears the
  // bank, its agency and its date.
  if (Int(D, "TIPOCUSTODIA") != 1)
    limpa({"DATACUSTODIABANCO", "CODBANCOCUSTODIA", "CODAGENCIACUSTODIA"});
  if (Int(D, "TIPOCUSTODIA") != 2)
    limpa({"DATACUSTODIAFILIAL", "CODFILIALCUSTODIA"});
  // Without the accounting integration a line cannot stay marked for posting. Only the value 1 is
  // reset; the others are kept.
  if (Int(D, "CONTABIL") == 1 && !ParametrosPecuno()->IntegracaoQXRatium)
    C(D, "CONTABIL")->SetAsInteger(0);
}

void TXCx::PreparaInclusaoXCx(TDataSet* D)
{
  const int tipo = Int(D, "TIPO");
  // Manual withdrawals, transfers out and CPMF are stored negative. Taking the absolute value
  // first makes this repeatable: 50 and -50 both give -50. Other types keep the sign the caller
  // gave.
  if (tipo == 1 || tipo == 3 || tipo == 11)
    for (const QString& c : kValores) {
      TField* f = C(D, c);
      f->SetAsCurrency(-Abs(f->IsNull() ? Currency() : f->AsCurrency()));
    }
  if (ParametrosPecuno()->IntegracaoQXRatium && Int(D, "CONTABIL") == 1) {
    // The posting date and number are filled before the event, and an event already typed is not
    // replaced by the default.
    PreencheDadosContabeis(D);
    if (Vazio(D, "CODEVENTO"))
      DefineEventoPadrao(D);
  }
  // Must follow the sign change, as the national amounts are derived from the signed VALOR. The
  // difference is kept in the object because ContabilizaXCx needs it after the line is saved.
  Currency v;
  CalculaValoresMoedaNacional(D, v);
  VariacaoCambial = v;
}

void TXCx::CalculaValoresMoedaNacional(TDataSet* D, Currency& Variacao)
{
  const QString moeda = MoedaConta(Int(D, "CODCOLCXA"), Txt(D, "CODCXA"));
  const Currency valor = Val(D, "VALOR");
  if (UsaMoedaEstrangeira(moeda)) {
    // Stores the quote in COTACAOINCLUSAO, which is read just below; without this step a new line
    // would be converted at zero.
    AtualizaCotacaoInclusao(moeda, D);
    const int q = NumCasasDecimaisMoeda(moeda);
    const double cotacao = CotacaoDeInteiro(q, qint64(C(D, "COTACAOINCLUSAO")->AsFloat()));
    const Currency reais(valor.ToDouble() * cotacao);
    C(D, "VALOREMREAIS")->SetAsCurrency(reais);
    // A manual deposit (type 2) enters the books at the day's quote. Every other type takes the
    // average rate of the balance already in the account.
    C(D, "VALORCONTABIL")
        ->SetAsCurrency(Int(D, "TIPO") == 2 ? reais
                                            : ValorContabilPeloSaldo(Int(D, "CODCOLCXA"), Txt(D, "CODCXA"), valor));
  } else {
    C(D, "VALORCONTABIL")->SetAsCurrency(valor);
    C(D, "VALOREMREAIS")->SetAsCurrency(valor);
  }
  // Absolute values keep the sign independent of deposit or withdrawal. National 540 against book
  // value 520 gives +20, a gain; 500 against 520 gives -20. GeraLinhasContaCaixa chooses the side
  // of the entry by this sign.
  Variacao = Abs(Val(D, "VALOREMREAIS")) - Abs(Val(D, "VALORCONTABIL"));
}

void TXCx::AtualizaCotacaoInclusao(const QString& Moeda, TDataSet* D)
{
  if (!UsaMoedaEstrangeira(Moeda))
    return;
  const int q = NumCasasDecimaisMoeda(Moeda);
  TField* f = C(D, "COTACAOINCLUSAO");
  const double guardada = f->IsNull() ? 0 : f->AsFloat();
  // A quote already stored wins, so recalculating an old line does not change its rate. The table
  // is consulted, for the date of the line, only when the column is null or zero.
  const double cotacao =
      guardada != 0 ? CotacaoDeInteiro(q, qint64(guardada)) : CotacaoParaMoedaNacional(Moeda, Dt(D, "DATA"));
  // The column holds an integer scaled by the currency's decimals: with 4, the quote 5.4321 is
  // stored as 54321. Rounding is needed because the product may come out slightly below the
  // integer.
  f->SetAsFloat(double(qRound64(cotacao * std::pow(10.0, q))));
}

Currency TXCx::ValorContabilPeloSaldo(int ColCxa, const QString& CodCxa, Currency Valor)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT SALDOINSTANTANEO, SALDONAOCOMPENSADO, SALDOINSTANTANEOREAIS, "
                                       "SALDONAOCOMPENSADOREAIS FROM FCXA WHERE CODCOLIGADA = :1 AND CODCXA = :2"),
                        {ColCxa, CodCxa});
  if (q->IsEmpty())
    return Valor;
  const Currency t = Val(q.get(), "SALDOINSTANTANEO") + Val(q.get(), "SALDONAOCOMPENSADO");
  const Currency r = Val(q.get(), "SALDOINSTANTANEOREAIS") + Val(q.get(), "SALDONAOCOMPENSADOREAIS");
  // Without a balance in either currency there is no average rate, and t would divide by zero, so
  // the amount is returned as it is.
  if (r == Currency() || t == Currency())
    return Valor;
  // With a balance of 1000 that is worth 5000 in national currency, a withdrawal of 200 has a book
  // value of 200 * 5000 / 1000 = 1000.
  return ArredondaValor(Currency(Valor.ToDouble() * r.ToDouble() / t.ToDouble()), Decimais(), false);
}

// Checks the line before it is saved and throws at the first rule broken; only the required
// columns are gathered into a single message. Cheap tests on the line come before those that read
// the account. ConsisteDonoCPMF switches on the test that a CPMF line on a shared account belongs
// to the owning company.
void TXCx::ConsisteXCx(TDataSet* D, bool ConsisteDonoCPMF)
{
  const TPECXParametros* p = ParametrosPecuno();
  // domains
  struct TDominio {
    const char* Campo;
    int Min, Max;
    bool Dois;
  };
  // Dois says whether the value 2 is allowed inside the range: CONTABIL accepts 0, 1 and 3 but not
  // 2.
  const TDominio dominios[] = {
      {"TIPO", 1, 17, true},          {"COMPENSADO", 0, 2, true},       {"CONTABIL", 0, 3, false},
      {"TIPOCUSTODIA", 0, 2, true},   {"STATUSEXPORTACAO", 0, 1, true}, {"RECONCILIADO", 0, 1, true},
      {"CHEQUEIMPRESSO", 0, 1, true}, {"PREDATADO", 0, 1, true},        {"ECHEQUE", 0, 1, true},
      {"ESTORNADO", 0, 1, true}};
  for (const TDominio& d : dominios) {
    TField* f = C(D, d.Campo);
    // A null passes here; the required columns are tested further down.
    if (f->IsNull())
      continue;
    const int v = f->AsInteger();
    const bool ok = v >= d.Min && v <= d.Max && (d.Dois || v != 2);
    if (!ok)
      throw Exception(
          QStringLiteral("Valor \"%1\" é inválido para o campo \"%2\".").arg(f->AsString(), f->DisplayName()));
  }
  // required columns, all at once
  QString lista;
  int qtd = 0;
  // Adds a missing column to the list without throwing, so ErroCamposObrigatorios can name them
  // all in one message.
  const auto exige = [&](const char* Campo) { ConcatenaValorCampo(D, Nome(Campo), lista, qtd); };
  for (const char* c : {"TIPO", "CODFILIAL", "NUMERODOCUMENTO", "VALOR"})
    exige(c);
  if (Int(D, "COMPENSADO") == 1)
    exige("DATACOMPENSACAO");
  if (Int(D, "TIPO") == 3)
    exige("CODCXATRANSF");
  if (Int(D, "PREDATADO") == 1) {
    exige("DATAVENCIMENTO");
    if (Int(D, "TIPOCUSTODIA") == 2)
      exige("DATACUSTODIAFILIAL");
    else if (Int(D, "TIPOCUSTODIA") == 1)
      exige("DATACUSTODIABANCO");
  }
  // Reversal lines and lines already reversed are exempt from the optional tables and the cost
  // centre, so making those columns mandatory does not block a reversal.
  if (!EhTipoCancelamento(D) && !EhExtratoEstornado(D)) {
    const bool usa[5] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
    const int obrig[5] = {p->ObrigTabOp1Extrato, p->ObrigTabOp2Extrato, p->ObrigTabOp3Extrato, p->ObrigTabOp4Extrato,
                          p->ObrigTabOp5Extrato};
    const Currency valor = Val(D, "VALOR");
    for (int i = 0; i < 5; ++i) {
      // Mode 1 always demands the code, 2 only for positive amounts, 3 for the others. For an
      // amount of -50, modes 1 and 3 ask and mode 2 does not.
      const bool pede =
          obrig[i] == 1 || (obrig[i] == 2 && valor > Currency()) || (obrig[i] == 3 && valor <= Currency());
      if (usa[i] && pede)
        ConcatenaValorCampo(D, kCamposOpcionais[i], lista, qtd);
    }
    if (p->CCuObrigNoExtrato)
      exige("CODCCUSTO");
  }
  exige("CODCXA");
  ErroCamposObrigatorios(lista, qtd);

  // closing date
  const QDate fechamento = DataParametro(p->DataFechamentoXCx);
  if (fechamento.isValid()) {
    TField* comp = C(D, "COMPENSADO");
    const bool inserido = D->State() == dsInsert || D->UpdateStatus() == usInserted;
    // A new line has no earlier state. The null sends it to the last branch, where its own date is
    // compared with the closing date.
    const QVariant antigo = inserido ? QVariant() : comp->OldValue();
    const int novo = Int(D, "COMPENSADO");
    const QString msgComp = QStringLiteral(
        "A data de compensação do extrato (\"%1\") deve ser posterior à data de "
        "fechamento do extrato (\"%2\").");
    // When a line is being cleared only the clearing date counts, so a line issued before the
    // closing can still be cleared after it. The closing day itself is refused.
    if (!antigo.isNull() && antigo.toInt() == 0 && novo == 1) {
      if (Dt(D, "DATACOMPENSACAO") <= fechamento)
        throw Exception(msgComp.arg(DataTexto(Dt(D, "DATACOMPENSACAO")), DataTexto(fechamento)));
    } else if (!antigo.isNull() && antigo.toInt() == 1 && novo == 0) {
      // Undoing a clearing is judged by the date stored before the edit, because the current one
      // may already have been emptied.
      const QVariant anterior = C(D, "DATACOMPENSACAO")->OldValue();
      const QDate dAnterior = anterior.isNull() ? QDate() : anterior.toDateTime().date();
      if (dAnterior.isValid() && dAnterior <= fechamento)
        throw Exception(msgComp.arg(DataTexto(dAnterior), DataTexto(fechamento)));
    } else {
      // A stored line of type 15 whose IDLAN is changing is exempt from the closing test; all
      // other changes that reach this branch are tested.
      const bool liberado = Int(D, "TIPO") == 15 && !inserido && C(D, "IDLAN")->OldValue() != C(D, "IDLAN")->Value();
      if (!liberado && Dt(D, "DATA") <= fechamento)
        throw Exception(QStringLiteral("A data do extrato (\"%1\") deve ser posterior à data de fechamento do extrato "
                                       "(\"%2\").")
                            .arg(DataTexto(Dt(D, "DATA")), DataTexto(fechamento)));
    }
  }
  if (!p->PermExtrEmissPostComp && Dt(D, "DATACOMPENSACAO").isValid() && Dt(D, "DATACOMPENSACAO") < Dt(D, "DATA"))
    throw Exception(QStringLiteral("A data de compensação do extrato não pode ser menor que a data do extrato."));

  // the account
  const int colCxa = Int(D, "CODCOLCXA");
  const QString codCxa = Txt(D, "CODCXA");
  // ATIVA, DATAINIINCEXTRATO, DATAFIMINCEXTRATO, CODAPLFIN, CODCOLPROP (after the currency, the
  // same read as the settlement's); empty without the account
  QVariantList conta = LinhaContaCaixa(colCxa, codCxa);
  // The first element is the currency. Once it is gone the indexes are 0 active, 1 and 2 the
  // period, 3 the financial application and 4 the owning company.
  if (!conta.isEmpty())
    conta.removeFirst();
  const bool existe = !conta.isEmpty();
  const auto dataConta = [&conta](int I) { return conta.at(I).isNull() ? QDate() : conta.at(I).toDateTime().date(); };
  // A null mark counts as active; only an explicit 0 refuses the account.
  if (existe && !conta.at(0).isNull() && conta.at(0).toInt() == 0)
    throw Exception(QStringLiteral("A Conta Caixa selecionada está inativa."));
  if (existe) {
    const QDate ini = dataConta(1), fim = dataConta(2);
    // The account's period applies only when both limits are filled, and both days belong to it.
    if (ini.isValid() && fim.isValid() && (Dt(D, "DATA") < ini || Dt(D, "DATA") > fim))
      throw Exception(QStringLiteral("Data do extrato fora do período de inclusão da Conta/Caixa."));
  }
  if (Val(D, "VALOR") == Currency())
    throw Exception(QStringLiteral("O valor do extrato não pode ser igual a zero."));

  // transfer
  if (Int(D, "TIPO") == 3) {
    // The code alone does not identify an account: the same code in another company is a valid
    // destination.
    if (Int(D, "CODCOLCXATRANSF") == colCxa && Txt(D, "CODCXATRANSF") == codCxa)
      throw Exception(QStringLiteral("Não é possível fazer uma transferência para a mesma conta."));
    const QString aplOrigem = existe ? conta.at(3).toString().trimmed() : QString();
    // The destination is read only when the origin is linked to a financial application; the
    // transfer is refused when both are.
    if (!aplOrigem.isEmpty()) {
      const QString aplDestino =
          ValorContaXCx(Int(D, "CODCOLCXATRANSF"), Txt(D, "CODCXATRANSF"), QStringLiteral("CODAPLFIN"), QString())
              .toString()
              .trimmed();
      if (!aplDestino.isEmpty())
        throw Exception(
            QStringLiteral("Operação inválida. Conta Caixa origem e Conta Caixa destino estão vinculadas "
                           "a uma Indexação Financeira."));
    }
  }
  // CPMF of a shared account
  if (ConsisteDonoCPMF && p->UsarMutuo && Int(D, "TIPO") == 11 && Int(D, "IDXCXTRANSF") == 0) {
    // An owner of 0 means none is recorded, and the line is accepted from any company.
    const int dono = existe ? conta.at(4).toInt() : 0;
    if (dono > 0 && dono != CodColigadaAtual())
      throw Exception(QStringLiteral("Lançamentos de CPMF somente podem ser feitos na coligada proprietária.\r"
                                     "Coligada proprietária desta conta/caixa : %1")
                          .arg(dono));
  }
  // manual inclusion period
  const int tipo = Int(D, "TIPO");
  const QDate iniManual = DataParametro(p->DataInicialExtrato), fimManual = DataParametro(p->DataFinalExtrato);
  // Types 1 to 4 are the manual movements and transfers. Here, unlike the account's period, one
  // limit alone is enough to restrict.
  if (tipo >= 1 && tipo <= 4 && (iniManual.isValid() || fimManual.isValid())) {
    if (iniManual.isValid() && Dt(D, "DATA") < iniManual)
      throw Exception(QStringLiteral("Data de emissão inferior ao período de inclusão de extrato de caixa manual."));
    if (fimManual.isValid() && Dt(D, "DATA") > fimManual)
      throw Exception(QStringLiteral("Data de emissão superior ao período de inclusão de extrato de caixa manual."));
  }
  // cheque dates fall on working days of the branch; no cheque on a foreign-currency account
  if ((tipo >= 1 && tipo <= 4 && Int(D, "ECHEQUE") == 1) || tipo == 7 || tipo == 12) {
    const int filial = Int(D, "CODFILIAL");
    // Each filled date is tested against the calendar of the line's branch; empty clearing and due
    // dates are passed over.
    ConsisteDiaUtilCheque(filial, QStringLiteral("Data do Cheque inválida."), Dt(D, "DATA"));
    if (Dt(D, "DATACOMPENSACAO").isValid())
      ConsisteDiaUtilCheque(filial, QStringLiteral("Data de compensação inválida."), Dt(D, "DATACOMPENSACAO"));
    if (Dt(D, "DATAVENCIMENTO").isValid())
      ConsisteDiaUtilCheque(filial, QStringLiteral("Data de vencimento inválida."), Dt(D, "DATAVENCIMENTO"));
    ConsisteMoedaContaCheque(D);
  }
  // code tables
  ConsisteTabelaPermiteLanc(D, QStringLiteral("GCCUSTO"), QStringLiteral("CODCCUSTO"));
  for (int i = 0; i < 5; ++i)
    ConsisteTabelaPermiteLanc(D, kTabelasOpcionais[i], kCamposOpcionais[i]);
}

// ---------------------------------------------------------------------------
// Complement

void TXCx::InicializaComplemento(TDataSet* XCx, TDataSet* Compl)
{
  C(Compl, "CODCOLIGADA")->SetValue(C(XCx, "CODCOLIGADA")->Value());
  C(Compl, "IDXCX")->SetValue(C(XCx, "IDXCX")->Value());
}

bool TXCx::AplicaDefaultsComplemento(TDataSet* Compl)
{
  bool aplicou = false;
  ForEachSQLRecord(QStringLiteral("SELECT NOMECOLUNA, VALORDEFAULT FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND "
                                  "APLICACAO = 'F' AND TABDADOS = 'FXCXCOMPL'"),
                   {Int(Compl, "CODCOLIGADA")}, [&](TDataSet* Q) {
                     const QString valor = Txt(Q, "VALORDEFAULT");
                     if (valor.isEmpty())
                       return;
                     if (TField* f = Compl->FindField(Txt(Q, "NOMECOLUNA").trimmed()))
                       f->SetAsString(valor);
                     aplicou = true;
                   });
  return aplicou;
}

void TXCx::IncluiComplementoDefault(TDataSet* Compl)
{
  if (!Compl->IsEmpty())
    return;
  // The defaults need a record to be written into, so one is opened first and cancelled when there
  // are none. This avoids storing a complement with nothing but its key.
  Compl->Append();
  if (AplicaDefaultsComplemento(Compl))
    Compl->Post();
  else
    Compl->Cancel();
}

void TXCx::CopiaComplemento(TDataSet* XCx, TDataSet* Origem, TDataSet* Destino)
{
  if (!Origem || !Destino || !Origem->Active() || Origem->IsEmpty())
    return;
  Destino->Append();
  for (int i = 0; i < Destino->FieldCount(); ++i) {
    TField* f = Destino->Fields(i);
    // The key is skipped so that the copy does not point to the source line; it is taken from XCx
    // after the loop.
    if (f->FieldName == u"CODCOLIGADA" || f->FieldName == u"IDXCX")
      continue;
    if (TField* o = Origem->FindField(f->FieldName)) {
      try {
        f->SetValue(o->Value());
      } catch (const Exception&) {
        // A value the destination cannot take becomes null, so one incompatible column does not
        // stop the copy.
        f->Clear();
      }
    }
  }
  C(Destino, "CODCOLIGADA")->SetValue(C(XCx, "CODCOLIGADA")->Value());
  C(Destino, "IDXCX")->SetValue(C(XCx, "IDXCX")->Value());
  Destino->Post();
}

// ---------------------------------------------------------------------------
// Transfers and CPMF

int TXCx::ColigadaDoExtrato(int ColCxa, const QString& CodCxa, int Modo)
{
  // Only an account of company 0, with shared accounts in use and an accounting mode of 1 or 2,
  // gives the line to the owner. In all other cases, and when no owner is recorded, it stays with
  // the current company.
  if (CodSistema == u"F" && ParametrosPecuno()->UsarMutuo && ColCxa == 0 && (Modo == 1 || Modo == 2)) {
    const QVariant dono = ValorContaXCx(ColCxa, CodCxa, QStringLiteral("CODCOLPROP"), QVariant());
    if (!dono.isNull())
      return dono.toInt();
  }
  return CodColigadaAtual();
}

void TXCx::IncluiDepositoTransferencia(TDataSet* W, TDataSet* Aux)
{
  const TPECXParametros* p = ParametrosPecuno();
  const int coligada = ColigadaDoExtrato(Int(W, "CODCOLCXATRANSF"), Txt(W, "CODCXATRANSF"), Int(W, "CONTABIL"));
  // Set just before Append so that InicializaXCx creates the deposit in the right company with a
  // number from that company's counter. It is reset on both paths; a value left behind would send
  // the next line to the wrong company.
  ColigadaProximaInclusao = coligada;
  try {
    Aux->Append();
  } catch (...) {
    ColigadaProximaInclusao = 0;
    throw;
  }
  ColigadaProximaInclusao = 0;
  C(Aux, "CODCXA")->SetAsString(Txt(W, "CODCXATRANSF"));
  C(Aux, "CODCOLCXA")->SetAsInteger(Int(W, "CODCOLCXATRANSF"));
  SetDt(Aux, "DATA", Dt(W, "DATA"));
  const QString moeda = MoedaConta(Int(W, "CODCOLCXATRANSF"), Txt(W, "CODCXATRANSF"));
  const Currency reais = Abs(Val(W, "VALOREMREAIS"));
  // The deposit is valued from the national amount: 540.00 at a quote of 5.40 becomes 100.00 in
  // the destination currency. A missing quote divides by 1, which keeps the national figure.
  if (moeda != u"R$") {
    const double cotacao = CotacaoParaMoedaNacional(moeda, Dt(W, "DATA"));
    C(Aux, "VALOR")
        ->SetAsCurrency(ArredondaValor(Currency(reais.ToDouble() / (cotacao != 0 ? cotacao : 1.0)), Decimais(), false));
  } else
    C(Aux, "VALOR")->SetAsCurrency(reais);
  C(Aux, "VALOREMREAIS")->SetAsCurrency(Val(W, "VALOREMREAIS"));
  C(Aux, "VALORCONTABIL")->SetAsCurrency(Val(W, "VALOREMREAIS"));
  for (const char* c : {"HISTORICO", "NUMERODOCUMENTO", "COTACAOINCLUSAO", "IDSESSAO", "IDOPERACAO"})
    C(Aux, c)->SetValue(C(W, c)->Value());
  C(Aux, "TIPO")->SetAsInteger(4);
  C(Aux, "CONTABIL")->SetAsInteger(0);
  // When both sides clear together the deposit inherits the state and date of the withdrawal. With
  // separate clearing it keeps the uncleared state it started with.
  if (!p->CompensaExtTransfSeparado) {
    C(Aux, "COMPENSADO")->SetValue(C(W, "COMPENSADO")->Value());
    C(Aux, "DATACOMPENSACAO")->SetValue(C(W, "DATACOMPENSACAO")->Value());
  }
  // The branch of the first transfer is remembered and used for the deposits that follow, until
  // the field is set back to 0.
  if (FilialMemorizada == 0)
    FilialMemorizada = Int(W, "CODFILIAL");
  C(Aux, "CODFILIAL")->SetAsInteger(FilialMemorizada);
  // Cost centre and optional codes belong to a company, so they are copied only within the same
  // one; the department also needs the same branch. For a deposit in another company only the
  // accounting data may follow, if the parameter allows it.
  if (Int(Aux, "CODCOLIGADA") == CodColigadaAtual()) {
    if (Int(Aux, "CODFILIAL") == Int(W, "CODFILIAL"))
      C(Aux, "CODDEPARTAMENTO")->SetValue(C(W, "CODDEPARTAMENTO")->Value());
    for (const char* c : {"CODCCUSTO", "CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"})
      C(Aux, c)->SetValue(C(W, c)->Value());
  } else if (p->DepTransfMutuoContabil) {
    C(Aux, "CONTABIL")->SetValue(C(W, "CONTABIL")->Value());
    if (Int(W, "CONTABIL") == 1) {
      C(Aux, "DATACONTABILIZ")->SetValue(C(W, "DATACONTABILIZ")->Value());
      C(Aux, "NUMCONTABIL")->SetValue(C(W, "NUMCONTABIL")->Value());
    }
  }
  // The deposit is posted first, then its key is written on the withdrawal. The link exists on the
  // withdrawal side only, which is what LocalizaTransferencia relies on.
  Aux->Post();
  Edita(W);
  C(W, "IDXCXTRANSF")->SetAsInteger(Int(Aux, "IDXCX"));
  C(W, "CODCOLXCXTRANSF")->SetAsInteger(Int(Aux, "CODCOLIGADA"));
  W->Post();
}

void TXCx::LocalizaTransferencia(TDataSet* D, int& Coligada, int& IdXCx, bool AceitaCompensado)
{
  Coligada = 0;
  IdXCx = 0;
  // The withdrawal carries the link and answers at once. A deposit has none, so the query below
  // finds the line that points to it.
  if (Int(D, "CODCOLXCXTRANSF") != 0 && Int(D, "IDXCXTRANSF") != 0) {
    Coligada = Int(D, "CODCOLXCXTRANSF");
    IdXCx = Int(D, "IDXCXTRANSF");
    return;
  }
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDXCX, COMPENSADO FROM FXCX WHERE CODCOLXCXTRANSF = :1 "
                                       "AND IDXCXTRANSF = :2"),
                        {Int(D, "CODCOLIGADA"), Int(D, "IDXCX")});
  if (q->IsEmpty())
    return;
  Coligada = Int(q.get(), "CODCOLIGADA");
  IdXCx = Int(q.get(), "IDXCX");
  // Only with separate clearing can the other side be cleared on its own; it then blocks the
  // operation unless the caller accepts it. Both outputs are already filled when this throws.
  if (ParametrosPecuno()->CompensaExtTransfSeparado && Int(q.get(), "COMPENSADO") == 1 && !AceitaCompensado)
    throw Exception(QStringLiteral("O extrato de transferência ref. %1 está compensado.").arg(IdXCx));
}

bool TXCx::UsaCPMFAutomatico(int Coligada, const QString& CodCxa)
{
  // The account may force the tax off (0) or on (1). Any other value, and the default 2, leaves
  // the choice to the general parameter.
  const int v = ValorContaXCx(Coligada, CodCxa, QStringLiteral("CPMFAUTOMATICO"), 2).toInt();
  if (v == 0)
    return false;
  if (v == 1)
    return true;
  return ParametrosPecuno()->UsarCPMF;
}

bool TXCx::GeraCPMF(TDataSet* D)
{
  // the line's own columns first: the account is read only for a line that may be taxed
  const int tipo = Int(D, "TIPO");
  if (tipo != 1 && tipo != 3 && tipo != 6 && tipo != 7)
    return false;
  // A tax that rounds to nothing creates no line: on 1.00 it would be 0.0038, which becomes 0.00.
  if (ArredondaPara(Abs(Val(D, "VALOR")) * Currency(0.0038), 2) <= Currency())
    return false;
  if (!UsaCPMFAutomatico(Int(D, "CODCOLIGADA"), Txt(D, "CODCXA")))
    return false;
  if (tipo == 3) {
    // A transfer is taxed unless the handler answers no; without a handler the answer stays yes.
    QVariant sim(true);
    if (OnConfirmaCPMFTransferencia)
      OnConfirmaCPMFTransferencia(nullptr, sim);
    return sim.toBool();
  }
  return true;
}

void TXCx::IncluiCPMF(TDataSet* R, TDataSet* Aux)
{
  ColigadaProximaInclusao = Int(R, "CODCOLIGADA");
  try {
    Aux->Append();
  } catch (...) {
    ColigadaProximaInclusao = 0;
    throw;
  }
  ColigadaProximaInclusao = 0;
  for (const char* c : {"CODCXA", "CODCOLCXA", "DATA"})
    C(Aux, c)->SetValue(C(R, c)->Value());
  // The amount keeps the sign of the taxed line, so a withdrawal of -1000.00 gives a tax line of
  // -3.80.
  C(Aux, "VALOR")->SetAsCurrency(ArredondaPara(Val(R, "VALOR") * Currency(0.0038), 2));
  C(Aux, "HISTORICO")->SetAsString(QStringLiteral("CPMF referente ao extrato Ref. %1").arg(Int(R, "IDXCX")));
  // Drops the first character and adds an A, which keeps the length of the number: 000123 becomes
  // 00123A.
  C(Aux, "NUMERODOCUMENTO")->SetAsString(Txt(R, "NUMERODOCUMENTO").mid(1) + u'A');
  for (const char* c : {"CODFILIAL", "FILIALCONTABIL", "COTACAOINCLUSAO", "CODDEPARTAMENTO", "CODCCUSTO", "CODTB1PCN",
                        "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN", "IDSESSAO", "IDOPERACAO"})
    C(Aux, c)->SetValue(C(R, c)->Value());
  C(Aux, "TIPO")->SetAsInteger(11);
  // The tax follows the posting mark of its line only when that line has no IDLAN; otherwise it is
  // not marked for posting.
  C(Aux, "CONTABIL")->SetAsInteger(Int(R, "IDLAN") == 0 ? Int(R, "CONTABIL") : 0);
  if (ParametrosPecuno()->IntegracaoQXRatium && Int(Aux, "CONTABIL") == 1) {
    SetDt(Aux, "DATACONTABILIZ", Dt(R, "DATA"));
    C(Aux, "NUMCONTABIL")->SetValue(C(R, "NUMERODOCUMENTO")->Value());
    if (ParametrosPecuno()->EventoContabilExtrato != 0)
      C(Aux, "CODEVENTO")->SetAsInteger(ParametrosPecuno()->EventoContabilExtrato);
  }
  // Posted before the taxed line is changed, so that IDCPMF points to a line that already exists
  // in its dataset.
  Aux->Post();
  Edita(R);
  C(R, "IDCPMF")->SetAsInteger(Int(Aux, "IDXCX"));
  R->Post();
}

// ---------------------------------------------------------------------------
// Accounting

bool TXCx::DeveContabilizar(TDataSet* D) { return ParametrosPecuno()->IntegracaoQXRatium && Int(D, "CONTABIL") == 1; }

bool TXCx::PodeContabilizar(TDataSet* D)
{
  const TPECXParametros* p = ParametrosPecuno();
  // A cancelled line is never posted, and nothing is without the integration.
  if (Int(D, "COMPENSADO") == 2 || !p->IntegracaoQXRatium)
    return false;
  switch (Int(D, "TIPO")) {
  case 1:
  case 2:
  case 3:
  case 7:
  case 11:
  case 12:
  case 17: return true;
  // The deposit side of a transfer may be posted only if it already carries a mark, which
  // IncluiDepositoTransferencia gives when the deposit goes to another company.
  case 4: return Int(D, "CONTABIL") != 0;
  case 5:
  // Settlement lines qualify only on a shared account of company 0 whose owner is not the company
  // of the line.
  case 6:
    return p->UsarMutuo && Int(D, "CODCOLCXA") == 0 &&
           Int(D, "CODCOLIGADA") != ValorContaXCx(0, Txt(D, "CODCXA"), QStringLiteral("CODCOLPROP"), 0).toInt();
  default: return false;
  }
}

QDate TXCx::DataContabilizacao(TDataSet* D)
{
  QDate d;
  // The parameter chooses the date. If the chosen column is empty, as the clearing date of an
  // uncleared line, or the code is not listed, the date of the line is used.
  switch (ParametrosPecuno()->DataContabXCx) {
  case 1: d = PEDadosApp()->GetDataBase(); break;
  case 3: d = Dt(D, "DATAVENCIMENTO"); break;
  case 13: d = Dt(D, "DATACOMPENSACAO"); break;
  default: break;
  }
  return d.isValid() ? d : Dt(D, "DATA");
}

void TXCx::PreencheDadosContabeis(TDataSet* D)
{
  Edita(D);
  // Only empty columns are filled, so a number or date typed by the user survives.
  if (Vazio(D, "NUMCONTABIL"))
    C(D, "NUMCONTABIL")->SetValue(C(D, "NUMERODOCUMENTO")->Value());
  if (C(D, "DATACONTABILIZ")->IsNull())
    SetDt(D, "DATACONTABILIZ", DataContabilizacao(D));
}

void TXCx::DefineEventoPadrao(TDataSet* D)
{
  int tabela = 0;
  // Codes 1 to 5 and 200 to 204 name the same five tables. The switch also limits the number
  // placed in the table name of the query below to these values.
  switch (ParametrosPecuno()->TblOpDefaultEvc) {
  case 1:
  case 200: tabela = 1; break;
  case 2:
  case 201: tabela = 2; break;
  case 3:
  case 202: tabela = 3; break;
  case 4:
  case 203: tabela = 4; break;
  case 5:
  case 204: tabela = 5; break;
  default: return;
  }
  const QString codigo = C(D, QStringLiteral("CODTB%1PCN").arg(tabela))->AsString();
  if (codigo.isEmpty())
    return;
  const QString evento =
      ExecSQLValor(
          QStringLiteral("SELECT CODEVENTOXCX FROM FTB%1 WHERE CODCOLIGADA = :1 AND CODTB%1PCN = :2").arg(tabela),
          {CodColigadaAtual(), codigo}, QString())
          .toString()
          .trimmed();
  if (!evento.isEmpty())
    C(D, "CODEVENTO")->SetAsString(evento);
}

void TXCx::InicializaLinhaContabil(TDataSet* XCx, TDataSet* Linha, int Tipo)
{
  C(Linha, "CODCOLIGADA")->SetValue(C(XCx, "CODCOLIGADA")->Value());
  C(Linha, "IDXCX")->SetValue(C(XCx, "IDXCX")->Value());
  C(Linha, "CODFILIAL")->SetValue(C(XCx, "CODFILIAL")->Value());
  C(Linha, "TIPO")->SetAsInteger(Tipo);
  // The counter is asked for under company 0, so accounting lines of all companies share one
  // sequence.
  C(Linha, "IDXCXCONT")
      ->SetAsInteger(QXSAutoInc()->NextValueColigada(0, QStringLiteral("IDXCXCONT"), QStringLiteral("F")));
}

void TXCx::InicializaRateioContabil(TDataSet* Linha, TDataSet* Rateio)
{
  for (const char* c : {"CODCOLIGADA", "IDXCXCONT", "IDXCX", "TIPO", "CODCOLCONTA", "CODCONTA"})
    C(Rateio, c)->SetValue(C(Linha, c)->Value());
}

void TXCx::ConsisteLinhaContabil(TDataSet* Linhas) { ConsisteLinhasContabeis(Linhas); }

void TXCx::ConsisteRateioContabil(TDataSet* Rateios)
{
  QString lista;
  int qtd = 0;
  for (const char* c : {"CODCOLCONTAGER", "CODCONTAGER", "VALOR"})
    ConcatenaValorCampo(Rateios, QString::fromLatin1(c), lista, qtd);
  ErroCamposObrigatorios(lista, qtd);
}

// Writes one accounting line for each row of Sql, then its apportionment from SqlRateio. The table
// tested for existence is taken as the fourth word of SqlRateio, so that text must begin with
// "SELECT * FROM" and the table, with single spaces. ChaveRateio builds the parameters of that
// query from the row being processed.
void TXCx::GeraLinhas(TDataSet* XCx, TDataSet* Linhas, TDataSet* Rateios, int Tipo, const QString& Sql,
                      const QVariantList& Valores, Currency Base, bool PorPercentual, bool ComComplemento,
                      const std::function<QVariantList(TDataSet*)>& ChaveRateio, const QString& SqlRateio)
{
  ForEachSQLRecord(Sql, Valores, [&](TDataSet* P) {
    Linhas->Append();
    InicializaLinhaContabil(XCx, Linhas, Tipo);
    // Columns missing from the source are skipped, and a null branch does not replace the one
    // InicializaLinhaContabil took from the statement line.
    for (const char* c : {"CODCONTA", "CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP", "CODCOLCONTA"})
      if (TField* f = P->FindField(QString::fromLatin1(c)); f && !(f->IsNull() && QByteArray(c) == "CODFILIAL"))
        C(Linhas, c)->SetValue(f->Value());
    if (ComComplemento)
      C(Linhas, "COMPLHISTORICO")->SetValue(C(P, "COMPLHISTORICO")->Value());
    // By percentage, a row of 30 on a base of 1000 gives 300; otherwise each row receives the
    // whole base.
    const Currency valor = PorPercentual ? Currency(Val(P, "PERCENTUAL").ToDouble() / 100.0 * Base.ToDouble()) : Base;
    C(Linhas, "VALOR")->SetAsCurrency(valor);
    // The line is posted before its apportionment, which copies the key and account from it.
    Linhas->Post();
    // the apportionment defaults of subsystems not installed are absent
    if (Rateios && !SqlRateio.isEmpty() && ExisteTabela(DefaultConnection(), SqlRateio.section(u' ', 3, 3)))
      ForEachSQLRecord(SqlRateio, ChaveRateio(P), [&](TDataSet* R) {
        Rateios->Append();
        InicializaRateioContabil(Linhas, Rateios);
        C(Rateios, "CODCOLCONTAGER")->SetValue(C(R, "CODCOLCONTAGER")->Value());
        C(Rateios, "CODCONTAGER")->SetValue(C(R, "CODCONTAGER")->Value());
        // The share is taken from the value of this line and not from the base: 50 percent of a
        // line of 300 is 150.
        C(Rateios, "VALOR")->SetAsCurrency(Currency(Val(R, "PERCENTUAL").ToDouble() / 100.0 * valor.ToDouble()));
        Rateios->Post();
      });
  });
}

void TXCx::GeraLinhasContaCaixa(TDataSet* XCx, TDataSet* Linhas, TDataSet* Rateios, int Tipo, bool Mutuo, bool Destino,
                                Currency Variacao)
{
  const int colCxa = Destino ? Int(XCx, "CODCOLCXATRANSF") : Int(XCx, "CODCOLCXA");
  const QString codCxa = Destino ? Txt(XCx, "CODCXATRANSF") : Txt(XCx, "CODCXA");
  const QString moeda = MoedaConta(colCxa, codCxa);
  // Accounting amounts are positive, as the side is given by Tipo. On a foreign-currency account
  // the base changes to national currency: the converted amount for the destination, the book
  // value for the origin.
  Currency base = Abs(Val(XCx, "VALOR"));
  if (UsaMoedaEstrangeira(moeda))
    base = Destino ? Abs(Val(XCx, "VALOREMREAIS")) : Abs(Val(XCx, "VALORCONTABIL"));
  const int coligada = CodColigadaAtual();
  GeraLinhas(
      XCx, Linhas, Rateios, Tipo,
      QStringLiteral("SELECT * FROM FCXACONT WHERE CODCOLIGADA = :1 AND CODCOLCXA = :2 AND CODCXA = :3 AND TIPO = :4 "
                     "AND ISNULL(MUTUO, 0) = :5 ORDER BY IDCXACONT"),
      {coligada, colCxa, codCxa, Tipo, Mutuo ? 1 : 0}, base, true, true,
      [coligada](TDataSet* P) {
        return QVariantList{coligada, Int(P, "IDCXACONT")};
      },
      QStringLiteral("SELECT * FROM FCXARAT WHERE CODCOLIGADA = :1 AND IDCXACONT = :2"));
  // The exchange difference is added on one side only: a loss on the debit call (1), a gain on the
  // credit call (2). With +20, the credit call adds lines of 20 and the debit call none. Its
  // accounts come from the general parameters and not from the cash account.
  if ((Variacao < Currency() && Tipo == 1) || (Variacao > Currency() && Tipo == 2))
    GeraLinhas(
        XCx, Linhas, Rateios, Tipo,
        QStringLiteral("SELECT * FROM FPARCONT WHERE CODCOLIGADA = :1 AND VALOR = 14 AND TIPO = :2"),
        {Int(XCx, "CODCOLIGADA"), Tipo}, ArredondaValor(Abs(Variacao), Decimais(), false), false, true,
        [coligada, Tipo](TDataSet*) {
          return QVariantList{coligada, Tipo};
        },
        QStringLiteral("SELECT * FROM FPARRAT WHERE CODCOLIGADA = :1 AND VALOR = 14 AND TIPO = :2"));
}

// The tax accounts come from the company's parameters, and each row found receives the full amount
// without a percentage.
void TXCx::GeraLinhasCPMF(TDataSet* XCx, TDataSet* Linhas, TDataSet* Rateios, int Tipo)
{
  const int coligada = CodColigadaAtual();
  GeraLinhas(
      XCx, Linhas, Rateios, Tipo,
      QStringLiteral("SELECT * FROM FPARCONT WHERE CODCOLIGADA = :1 AND VALOR = 8 AND TIPO = :2"),
      {Int(XCx, "CODCOLIGADA"), Tipo}, Abs(Val(XCx, "VALOR")), false, false,
      [coligada, Tipo](TDataSet*) {
        return QVariantList{coligada, Tipo};
      },
      QStringLiteral("SELECT * FROM FPARRAT WHERE CODCOLIGADA = :1 AND VALOR = 8 AND TIPO = :2"));
}

void TXCx::GeraLinhasAplicacao(int IdAplFin, TDataSet* XCx, TDataSet* Linhas, TDataSet* Rateios, int Tipo)
{
  const int coligada = CodColigadaAtual();
  // Both tables belong to an optional subsystem; without them, or without the application's row,
  // no line is created.
  if (!ExisteTabela(DefaultConnection(), QStringLiteral("FAPLFIN")) ||
      !ExisteTabela(DefaultConnection(), QStringLiteral("FTIPOAPLFINCONT")))
    return;
  const QVariant tipoApl =
      ExecSQLValor(QStringLiteral("SELECT IDTIPOAPLFIN FROM FAPLFIN WHERE CODCOLIGADA = :1 AND IDAPLFIN = :2"),
                   {coligada, IdAplFin}, QVariant());
  if (tipoApl.isNull())
    return;
  GeraLinhas(
      XCx, Linhas, Rateios, Tipo,
      QStringLiteral("SELECT * FROM FTIPOAPLFINCONT WHERE CODCOLIGADA = :1 AND TIPO = :2 AND IDAPLFIN = :3"),
      {coligada, Tipo, tipoApl}, Abs(Val(XCx, "VALOR")), true, true,
      [coligada](TDataSet* P) {
        return QVariantList{coligada, Int(P, "IDAPLFINCONT")};
      },
      QStringLiteral("SELECT * FROM FTIPOAPLFINRAT WHERE CODCOLIGADA = :1 AND IDAPLFINCONT = :2"));
}

void TXCx::GeraContabilidadeXCx(TDataSet* XCx, TDataSet* ContDeb, Currency Variacao, TDataSet* Compl, TDataSet* RatCred,
                                TDataSet* RatDeb, TDataSet* ContCred)
{
  // Existing debit or credit lines stop the generation, so lines already entered are neither
  // doubled nor replaced.
  if (!DeveContabilizar(XCx) || !ContDeb->IsEmpty() || !ContCred->IsEmpty() || Abs(Val(XCx, "VALOR")) == Currency())
    return;
  const TPECXParametros* p = ParametrosPecuno();
  // An event has priority over the accounts of the cash account, but needs either an event on the
  // line or an optional table able to supply a default. Once this route is taken, the lines by
  // type below are not created.
  if (p->UsarEventoContab && ((p->TblOpDefaultEvc != 0 && p->TblOpDefaultEvc != 6) || !Vazio(XCx, "CODEVENTO"))) {
    ContabilizaPorEvento(XCx, ContDeb, Compl, RatCred, RatDeb, ContCred);
    return;
  }
  const int idApl = Int(XCx, "IDAPLFIN");
  // In the calls below 1 is the debit side and 2 the credit side. The types not listed create no
  // lines here.
  switch (Int(XCx, "TIPO")) {
  case 1:
    // The cash account supplies only the credit of a withdrawal; the debit is created here just
    // for a line tied to a financial application.
    if (idApl > 0)
      GeraLinhasAplicacao(idApl, XCx, ContDeb, RatDeb, 1);
    GeraLinhasContaCaixa(XCx, ContCred, RatCred, 2, false, false, Variacao);
    break;
  case 2:
    GeraLinhasContaCaixa(XCx, ContDeb, RatDeb, 1, false, false, Variacao);
    if (idApl > 0)
      GeraLinhasAplicacao(idApl, XCx, ContCred, RatCred, 2);
    break;
  case 3:
    // A transfer debits the destination account and credits the origin, so one pair of calls
    // covers both sides.
    GeraLinhasContaCaixa(XCx, ContDeb, RatDeb, 1, false, true, Variacao);
    GeraLinhasContaCaixa(XCx, ContCred, RatCred, 2, false, false, Variacao);
    break;
  case 11:
    GeraLinhasCPMF(XCx, ContDeb, RatDeb, 1);
    GeraLinhasContaCaixa(XCx, ContCred, RatCred, 2, false, false, Variacao);
    break;
  default: break;
  }
}

void TXCx::GeraContabilidadeAux(TDataSet* XCx, TDataSet* ContDeb, TDataSet* Compl, TDataSet* RatCred, TDataSet* RatDeb,
                                TDataSet* ContCred)
{
  if (!DeveContabilizar(XCx) || Abs(Val(XCx, "VALOR")) == Currency())
    return;
  // Only an event already on the line is used; unlike the main route, no default is looked up.
  // Without one the line is treated as CPMF: parameter accounts on the debit, the cash account on
  // the credit.
  if (!Vazio(XCx, "CODEVENTO")) {
    GeraPeloEvento(XCx, ContDeb, Compl, RatCred, RatDeb, ContCred);
    return;
  }
  GeraLinhasCPMF(XCx, ContDeb, RatDeb, 1);
  GeraLinhasContaCaixa(XCx, ContCred, RatCred, 2, false, false, Currency());
}

void TXCx::ContabilizaPorEvento(TDataSet* XCx, TDataSet* ContDeb, TDataSet* Compl, TDataSet* RatCred, TDataSet* RatDeb,
                                TDataSet* ContCred)
{
  // The destructor removes the filter of both apportionment datasets on every way out, exceptions
  // included, so the caller sees all the rows again.
  struct TSemFiltro {
    TDataSet *A, *B;
    ~TSemFiltro()
    {
      for (TDataSet* d : {A, B})
        if (d)
          d->SetFiltered(false);
    }
  } semFiltro{RatDeb, RatCred};
  if (Vazio(XCx, "CODEVENTO")) {
    // The state is noted so that the line is posted only if it was opened here; a caller in the
    // middle of an edit keeps it open.
    const bool editando = XCx->State() == dsEdit || XCx->State() == dsInsert;
    Edita(XCx);
    DefineEventoPadrao(XCx);
    if (!editando)
      XCx->Post();
  }
  // Tested again because the default lookup may find no event, and then nothing is created.
  if (!Vazio(XCx, "CODEVENTO"))
    GeraPeloEvento(XCx, ContDeb, Compl, RatCred, RatDeb, ContCred);
}

void TXCx::GeraPeloEvento(TDataSet* XCx, TDataSet* ContDeb, TDataSet*, TDataSet* RatCred, TDataSet* RatDeb,
                          TDataSet* ContCred)
{
  // Releases the shared accounting module even when the generation throws, matching the
  // GetContabilFinanceiro call below.
  struct TLibera {
    ~TLibera() { LiberaContabilFinanceiro(); }
  } libera;
  GeraContabilidadeExtrato(GetContabilFinanceiro(okExtrato), XCx, ContDeb, ContCred, RatDeb, RatCred);
}

void TXCx::GeraDiarioXCx(TDataSet* XCx)
{
  // The journal is a rule of the Portuguese edition. A line that already has its sequence keeps
  // it, so running this twice does not use up another number.
  if (!PaisEhPortugal() || !Vazio(XCx, "SEQDIARIO"))
    return;
  TPEDiarioPTG diario;
  QString codigo, sequencia;
  diario.GeraDiarioExtrato(XCx, Int(XCx, "CODEVENTO"), codigo);
  diario.GeraSeqDiarioExtrato(XCx, codigo, sequencia, Dt(XCx, "DATACONTABILIZ"));
  // Without a sequence the line is left untouched, so the journal code is not stored alone.
  if (sequencia.isEmpty())
    return;
  const bool editando = XCx->State() == dsEdit || XCx->State() == dsInsert;
  Edita(XCx);
  C(XCx, "CODDIARIO")->SetAsString(codigo);
  C(XCx, "SEQDIARIO")->SetAsString(sequencia);
  if (!editando)
    XCx->Post();
}

void TXCx::PreparaExtratoBaixa(TDataSet* Lancamentos, TDataSet* XCx, bool DataVenc, bool Parcial)
{
  // the accounting type of the entry the list stands on, before the sum moves it
  const int modo = Int(Lancamentos, "TIPOCONTABILLAN");
  Edita(XCx);
  // The sum of the entries is used only for a full settlement whose amount is still zero; an
  // amount given by the caller, and any partial settlement, stays as it is.
  if (!Parcial && Val(XCx, "VALOR") == Currency())
    C(XCx, "VALOR")->SetAsCurrency(SomaValorLancamentosCheque(Lancamentos, XCx, DataVenc));
  DefineContabilBaixa(XCx, modo);
}

void TXCx::DefineContabilBaixa(TDataSet* XCx, int Modo)
{
  Edita(XCx);
  // PodeContabilizar is asked while the line still has its first company, as its answer for types
  // 5 and 6 depends on it. Other modes and lines that do not qualify lose the posting mark.
  if ((Modo == 1 || Modo == 2) && PodeContabilizar(XCx)) {
    const int coligada = ColigadaDoExtrato(Int(XCx, "CODCOLCXA"), Txt(XCx, "CODCXA"), Modo);
    // a line given to another company takes its number from that company's counter (a
    // provisional number is drawn from it when the line is written)
    if (coligada != Int(XCx, "CODCOLIGADA")) {
      C(XCx, "CODCOLIGADA")->SetAsInteger(coligada);
      if (Int(XCx, "IDXCX") >= 0)
        C(XCx, "IDXCX")
            ->SetAsInteger(QXSAutoInc()->NextValueColigada(coligada, QStringLiteral("IDXCX"), QStringLiteral("F")));
    }
    // Overwrites the posting date and number with those of the line, where PreencheDadosContabeis
    // would fill only the empty ones.
    if (Int(XCx, "CONTABIL") == 1) {
      C(XCx, "DATACONTABILIZ")->SetValue(C(XCx, "DATA")->Value());
      C(XCx, "NUMCONTABIL")->SetValue(C(XCx, "NUMERODOCUMENTO")->Value());
    }
  } else
    C(XCx, "CONTABIL")->SetAsInteger(0);
}

void TXCx::ConsisteContabilidadeXCx(TDataSet* XCx, TDataSet* ContDeb, TDataSet* ContCred, TDataSet* RatDeb)
{
  if (DeveContabilizar(XCx))
    ConsisteContabilidadeExtrato(XCx, ContDeb, ContCred, RatDeb);
}

void TXCx::ContabilizaXCx(bool Novo, TDataSet* XCx, TDataSet* Compl, TDataSet* RatCred, TDataSet* RatDeb,
                          TDataSet* ContCred, TDataSet* ContDeb)
{
  // Lines are generated only for a new statement line; on a change the user's accounting lines are
  // kept and only checked.
  if (Novo && Int(XCx, "CONTABIL") == 1)
    GeraContabilidadeXCx(XCx, ContDeb, VariacaoCambial, Compl, RatCred, RatDeb, ContCred);
  // Runs after the generation so that it covers the lines just created as well as those typed by
  // hand.
  ConsisteContabilidadeXCx(XCx, ContDeb, ContCred, RatDeb);
}
