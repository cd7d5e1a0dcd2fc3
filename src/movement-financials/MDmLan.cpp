/*
 * Holds the financial entries of one movement in qLan, rules on their editing and, when a value
 * changes, spreads what is left of the movement's financial base over the entries after it.
 * SetMovimento comes first; an opening then builds its SQL from the movement and the invoice
 * filter. A changed entry passes BeforePost, which refuses a value that cannot be spread, and
 * AfterPost, where GravaLancamentos writes it with its followers in one transaction.
 * FValorLembrado, the value seen on scroll or last saved, tells both whether there is anything to
 * spread. Totals, automatic corrections and cheques work on the same cursor.
 */
#include "MDmLan.h"
#include "MDCacheTMV.h"
#include "MDRateioTrbRetido.h"
#include "MDmMovimento.h"
#include "MDuUtil.h"
#include "PEmXCx.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <QtCore/QScopeGuard>

namespace {

TField* LanCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

int LanColigada() { return QXSApplication()->GetCodColigada(); }

// The entry's document; an instalment of an invoice or an ordinary entry.
bool LanParcelaOuDuplicata(TDataSet* D)
{
  const int n = LanCampo(D, "NFOUDUP")->AsInteger();
  return n == 0 || n == 2;
}

// Detaches the after-post handler of the entries and the change handler of their value for
// its lifetime.
class TDesligaEventosLan {
public:
  // The handlers are put back by the destructor, so an exception in between cannot leave the
  // entries without their save. A null AfterPost is also what BeforePost tests to skip its check
  // of the spread.
  explicit TDesligaEventosLan(TDataSet* Lan) : FLan(Lan), FAposGravar(Lan->AfterPost)
  {
    Lan->AfterPost = nullptr;
    if ((FValor = Lan->FindField(QStringLiteral("VALORORIGINAL")))) {
      FMudou = FValor->OnChange;
      FValor->OnChange = nullptr;
    }
  }
  ~TDesligaEventosLan()
  {
    FLan->AfterPost = FAposGravar;
    if (FValor)
      FValor->OnChange = FMudou;
  }

private:
  TDataSet* FLan;
  TDataSetNotifyEvent FAposGravar;
  TField* FValor = nullptr;
  std::function<void(TField*)> FMudou;
};

// Controls of the entries off for its lifetime.
class TControlesLan {
public:
  explicit TControlesLan(TDataSet* Lan) : FLan(Lan) { Lan->DisableControls(); }
  ~TControlesLan() { FLan->EnableControls(); }

private:
  TDataSet* FLan;
};

}  // namespace

TdmLan::TdmLan(QObject* Owner) : TfPEmLanFin(Owner)
{
  SetName(QStringLiteral("dmLan"));
  // the movement's entries stay in memory while the view lives
  SetTamanhoLote(0);
  // With no movement module at construction the flag is false, and while it is false PodeAlterar
  // refuses the edit.
  FPodeAlterar = dmMovimentoI && dmMovimentoI->PodeAlterarFinanceiro();
  // Asked again at each spread, so a base that changed after construction is taken into account.
  ValorBaseFinanceiro = [] { return dmMovimentoI ? dmMovimentoI->GetValorBaseFinanceiro() : Currency(); };
  // The 0=1 condition matches no row; MontaSQL replaces this text before an opening reads
  // anything.
  qLan->SQL = QStringList{QStringLiteral("SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIl"),
                          QStringLiteral("FROM   FLAN, FCFO"),
                          QStringLiteral("WHERE FLAN.CODCOLIGADA = :CODCOLIGADA "),
                          QStringLiteral("   AND FLAN.CODCOLCFO   = FCFO.CODCOLIGADA"),
                          QStringLiteral("   AND FLAN.CODCFO      = FCFO.CODCFO"),
                          QStringLiteral("   AND 0=1")};
  // The inherited handler is kept and runs first, so that MontaSQL has the last word on the
  // statement and its parameters.
  FAntesAbrirBase = qLan->BeforeOpen;
  qLan->BeforeOpen = [this](TDataSet* D) {
    if (FAntesAbrirBase)
      FAntesAbrirBase(D);
    MontaSQL();
  };
  FAntesEditarBase = qLan->BeforeEdit;
  qLan->BeforeEdit = [this](TDataSet* D) {
    if (FAntesEditarBase)
      FAntesEditarBase(D);
    if (!PodeAlterar())
      throw Exception(QStringLiteral("Lançamento não pode ser alterado!"));
  };
  FAposRolarBase = qLan->AfterScroll;
  qLan->AfterScroll = [this](TDataSet* D) {
    if (FAposRolarBase)
      FAposRolarBase(D);
    if (D->IsEmpty())
      return;
    // This is the value a later post is compared with; it must be taken on arrival, before the
    // user can change the field.
    FValorLembrado = LanCampo(D, "VALORORIGINAL")->AsCurrency();
    RegrasCamposMovimento();
  };
  qLan->AfterPost = [this](TDataSet* D) {
    if (D->UpdatesPending())
      GravaLancamentos();
  };
  // A changed value is spread over the following entries when it is saved: a value they
  // cannot absorb is refused before the entry leaves its edit. While the after-post save
  // is detached nothing is spread.
  const TDataSetNotifyEvent antesGravar = qLan->BeforePost;
  qLan->BeforePost = [this, antesGravar](TDataSet* D) {
    if (antesGravar)
      antesGravar(D);
    // The result of Divisao is dropped, as the call is made for the exceptions it throws. Inserted
    // entries are in another state than dsEdit and are not checked here.
    if (D->AfterPost && D->State() == dsEdit && LanCampo(D, "VALORORIGINAL")->AsCurrency() != FValorLembrado)
      Divisao();
  };
}

TdmLan::~TdmLan() = default;

void TdmLan::GetTextoExtra2(QString& Texto)
{
  Texto = QStringLiteral(
      " WHERE FLAN.CODCOLIGADA = :CODCOLIGADA  AND   FLAN.CODCOLCFO   = FCFO.CODCOLIGADA  AND   FLAN.CODCFO      = "
      "FCFO.CODCFO  AND   FLAN.IDMOV       = :IDMOV");
}

int TdmLan::Decimais() const { return ParametrosPecuno()->NumCasasDecimais; }

QString TdmLan::TextoSQL(bool ComFatura) const
{
  QString sql;
  // Both forms use the same parameter names, so MontaSQL fills either of them without knowing
  // which was chosen.
  if (FJuntaMovimento)
    sql = QStringLiteral(
        "SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM FLAN, FCFO, TMOV WHERE "
        "FLAN.CODCOLCFO   = FCFO.CODCOLIGADA AND       FLAN.CODCFO      = FCFO.CODCFO AND            "
        "FLAN.CODCOLIGADA = TMOV.CODCOLIGADA AND       FLAN.IDMOV       = TMOV.IDMOV  AND            "
        "TMOV.CODCOLIGADA = :CODCOLIGADA  AND          TMOV.IDMOV       = :IDMOV  ");
  else
    sql = QStringLiteral(
        "SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM  FLAN, FCFO     WHERE "
        "FLAN.CODCOLIGADA = :CODCOLIGADA AND   FLAN.CODCOLCFO   = FCFO.CODCOLIGADA AND   FLAN.CODCFO      = "
        "FCFO.CODCFO AND   FLAN.IDMOV       = :IDMOV ");
  if (ComFatura)
    sql += QStringLiteral(" AND FLAN.IDFAT = :IDFAT ");
  // The order is part of the spread's rule: "following" entries are those with a higher IDLAN than
  // the changed one.
  return sql + QStringLiteral(" ORDER BY FLAN.IDLAN ");
}

void TdmLan::MontaSQL()
{
  qLan->SetSQLText(TextoSQL(FFiltraFatura));
  // Parameters are matched by name because IDFAT exists only when the invoice filter is on.
  for (TParam* p : *qLan->Params()) {
    if (p->Name.compare(QStringLiteral("CODCOLIGADA"), Qt::CaseInsensitive) == 0)
      qLan->SetParamValue(p, LanColigada());
    else if (p->Name.compare(QStringLiteral("IDMOV"), Qt::CaseInsensitive) == 0)
      qLan->SetParamValue(p, FIdMov);
    else if (p->Name.compare(QStringLiteral("IDFAT"), Qt::CaseInsensitive) == 0)
      qLan->SetParamValue(p, FIdFat);
  }
}

void TdmLan::SetMovimento(TTMV* Tmv, int IdMov)
{
  // The pointer is kept and read by later calls, so the object has to stay alive until another one
  // is set. Null is accepted: the document type then stays locked, since FAlteraTipoLan becomes 0.
  FTmv = Tmv;
  FIdMov = IdMov;
  FAlteraTipoLan = Tmv ? Tmv->Campo(QStringLiteral("ALTERATIPOLAN"))->GetAsInteger() : 0;
}

void TdmLan::SetFiltraFatura(bool Filtra)
{
  // The flag and the text change here, but nothing is opened: the caller follows with Reabre or
  // SetIdFat to see the entries under the new filter.
  FFiltraFatura = Filtra;
  if (FIdMov != 0)
    qLan->SetSQLText(
        QStringLiteral("SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL  FROM  FLAN, FCFO     "
                       "WHERE FLAN.CODCOLIGADA = :CODCOLIGADA  AND   FLAN.CODCOLCFO   = FCFO.CODCOLIGADA  AND   "
                       "FLAN.CODCFO      = FCFO.CODCFO  AND   FLAN.IDMOV       = :IDMOV ") +
        (Filtra ? QStringLiteral(" AND   FLAN.IDFAT       = :IDFAT ") : QString()) +
        QStringLiteral(" ORDER BY FLAN.IDLAN "));
}

void TdmLan::SetIdFat(int IdFat)
{
  FIdFat = IdFat;
  Reabre();
}

void TdmLan::Reabre()
{
  // Opening a dataset that is already active does nothing, so without the close BeforeOpen would
  // not run and the old rows would stay.
  if (qLan->Active())
    qLan->Close();
  qLan->Open();
}

bool TdmLan::PodeAlterar() const
{
  // Two refusals hold for the whole movement: the flag taken at construction and a movement type
  // whose EDICAOLAN is M.
  bool pode = FPodeAlterar &&
              !(FTmv && FTmv->Campo(QStringLiteral("EDICAOLAN"))->GetAsString().trimmed() == QLatin1String("M"));
  // The last refusal depends on the current row: the invoice's own entry cannot be edited, while
  // its instalments can. With the entries closed or empty only the movement's rules count.
  if (pode && qLan->Active() && !qLan->IsEmpty() &&
      (LanCampo(qLan, "CODTDO")->AsString().trimmed() == QLatin1String("FATURA") ||
       LanCampo(qLan, "NFOUDUP")->AsInteger() == 1))
    pode = false;
  return pode;
}

void TdmLan::RegrasCamposMovimento()
{
  // These rules are applied again on scroll because ReadOnly belongs to the field, not to the row:
  // what one entry allows would otherwise carry over to the next.
  if (TField* f = qLan->FindField(QStringLiteral("CODTDO")))
    f->ReadOnly = FAlteraTipoLan == 0;
  for (const char* c : {"CODFILIAL", "PAGREC", "SERIEDOCUMENTO", "DATAEMISSAO", "CODMOEVALORORIGINAL"})
    if (TField* f = qLan->FindField(QString::fromLatin1(c)))
      f->ReadOnly = true;
  // Customer and supplier open only for a document type of kind 6; without the Lancamento object
  // they stay locked.
  const bool devolucao = Lancamento() && Lancamento()->TipoDocumento(LanCampo(qLan, "CODTDO")->AsString()) == 6;
  for (const char* c : {"CODCOLCFO", "CODCFO"})
    if (TField* f = qLan->FindField(QString::fromLatin1(c)))
      f->ReadOnly = !devolucao;
}

void TdmLan::GravaLancamentos()
{
  // With the value unchanged there is nothing to spread, and the inherited save is enough.
  if (!qLan->Active() || qLan->IsEmpty() || LanCampo(qLan, "VALORORIGINAL")->AsCurrency() == FValorLembrado) {
    TfPEmLanFin::GravaLancamentos();
    return;
  }
  // the changed entry and the ones its value spreads over are written together
  TDatabase* db = qLan->Database();
  // Commit and rollback are left to whoever started the transaction. Inside a caller's transaction
  // an exception goes up with the cache as it is, since the caller decides what is undone.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    // with the accounting integration the changed entry's accounting rows follow its new value,
    // as those of the entries it spreads over do
    if (ParametrosPecuno()->IntegracaoQXRatium) {
      // The detail datasets must be open before the accounting rows are built again. This is done
      // here for the changed entry because Redistribui walks only the entries after it.
      AbreDetalhesRedistribuicao();
      RegeraContabilizacao(false);
      qLanContDeb->SetFiltered(false);
      qLanContCred->SetFiltered(false);
    }
    // The spread comes before the inherited save: it changes the followers in the cache alone, and
    // the save then writes them together with the changed entry.
    Redistribui();
    TfPEmLanFin::GravaLancamentos();
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria && db->InTransaction()) {
      db->Rollback();
      // nothing was written: the entries show what is stored
      CancelaCacheDataSets();
    }
    throw;
  }
  // The new value becomes the remembered one only after success, so saving again without a change
  // takes the short way at the top.
  FValorLembrado = LanCampo(qLan, "VALORORIGINAL")->AsCurrency();
  CorrigeTributos(FIdMov, FTmv);
}

// Works out the shares without changing any entry, so it serves both the check before the post and
// the spread itself. With a base of 100.00, a first entry of 30.00 and three entries after it,
// 70.00 remains: Parte is 23.33 and Ultimo is 70.00 - 2 x 23.33 = 23.34, so the last entry absorbs
// the rounding and the total stays exact.
TdmLan::TDivisao TdmLan::Divisao() const
{
  TDivisao d;
  const int atual = qLan->CurrentRecordIndex();
  // The index counts from zero: the second of five entries has index 1 and leaves 5 - 1 - 1 = 3
  // after it.
  d.Resto = qLan->RecordCount() - atual - 1;
  // Nothing follows the last entry, so its value is accepted without being compared with the base.
  if (atual < 0 || d.Resto <= 0)
    return d;
  Currency antes;
  {
    // The earlier entries are read through the display record because moving the cursor would end
    // the edit in progress. The guard returns to the current row even if a read throws.
    const auto volta = qScopeGuard([this] { qLan->SetDisplayRecord(-1); });
    for (int i = 0; i < atual; ++i) {
      qLan->SetDisplayRecord(i);
      // The invoice's own entry repeats the value of its instalments and would be counted twice.
      if (LanCampo(qLan, "NFOUDUP")->AsInteger() != 1)
        antes += LanCampo(qLan, "VALORORIGINAL")->AsCurrency();
    }
  }
  const Currency restante = (ValorBaseFinanceiro ? ValorBaseFinanceiro() : Currency()) - antes -
                            LanCampo(qLan, "VALORORIGINAL")->AsCurrency();
  // A base of 100.00 with 50.00 before and 60.00 here would leave -10.00 to the following entries.
  if (restante < Currency())
    throw Exception(
        QStringLiteral("Valor informado é maior que o restante a distribuir entre os lançamentos "
                       "seguintes. Confira novamente os valores gerados!"));
  d.Parte = ArredondaValorParametro(Decimais(), restante.ToDouble() / d.Resto);
  d.Ultimo = restante - d.Parte * Currency::FromInt(d.Resto - 1);
  // A share that rounds to zero is refused too: 0.01 over three entries cannot give each of them a
  // value.
  if (restante == Currency() || d.Parte <= Currency() || d.Ultimo <= Currency())
    throw Exception(QStringLiteral("Lançamentos não podem ter valor zero. Confira novamente os valores gerados!"));
  return d;
}

// The apportionments in use and, with the accounting integration, the accounting rows: they
// follow the entries as the spread walks them.
void TdmLan::AbreDetalhesRedistribuicao()
{
  // A setting of 4 leaves that apportionment closed. Redistribui makes the same tests before it
  // rescales, so the two must change together.
  const TPECXParametros* p = ParametrosPecuno();
  QList<TDataSet*> detalhes;
  if (p->ObrigUsarRatCCu != 4)
    detalhes << qLanRatCCu;
  if (p->ObrigUsarRatDep != 4)
    detalhes << qLanRatDep;
  if (p->IntegracaoQXRatium)
    detalhes << qLanContDeb << qLanContCred << qLanRat;
  for (TDataSet* d : detalhes)
    if (!d->Active())
      d->Open();
}

// Sets every following entry to its share in the cache, with its apportionments rescaled and
// its accounting rows built again; the caller writes them.
void TdmLan::Redistribui()
{
  // Calculated before the cursor moves, since Divisao measures from the current entry.
  const TDivisao d = Divisao();
  if (d.Resto <= 0)
    return;
  const int atual = qLan->RecNo();
  TControlesLan controles(qLan);
  // With the handler attached, each Post in the loop would call GravaLancamentos and start another
  // spread from that entry.
  TDesligaEventosLan eventos(qLan);
  AbreDetalhesRedistribuicao();
  for (int i = 1; i <= d.Resto && !qLan->Eof(); ++i) {
    qLan->Next();
    // The old value is read before it is overwritten, as the apportionments are rescaled from it
    // to the new one.
    const Currency anterior = LanCampo(qLan, "VALORORIGINAL")->AsCurrency();
    const Currency novo = i == d.Resto ? d.Ultimo : d.Parte;
    // An entry that already has its share is not edited, so its apportionments and accounting rows
    // are left alone.
    if (novo == anterior)
      continue;
    qLan->Edit();
    LanCampo(qLan, "VALORORIGINAL")->SetAsCurrency(novo);
    if (ParametrosPecuno()->ObrigUsarRatCCu != 4)
      RedistribuiRateio(qLanRatCCu, anterior, novo);
    if (ParametrosPecuno()->ObrigUsarRatDep != 4)
      RedistribuiRateio(qLanRatDep, anterior, novo);
    if (ParametrosPecuno()->IntegracaoQXRatium) {
      // the accounting rows follow the new value
      RegeraContabilizacao(false);
      qLanContDeb->SetFiltered(false);
      qLanContCred->SetFiltered(false);
    }
    FinalizaLancamento();
    qLan->Post();
  }
  // GravaLancamentos reads the value of the changed entry after this call and counts on the cursor
  // being back on it.
  qLan->SetRecNo(atual);
}

// Holds the payable and receivable totals against the rounded expected value; a side that totals
// zero is not compared. With 100.00 expected, nothing payable and 98.00 receivable, the answer is
// false and Encontrado is 98.00. If both sides differ, the receivable total is the one reported.
// Encontrado is left untouched when the values agree, and closed or empty entries count as
// agreeing.
bool TdmLan::ConfereValores(Currency Esperado, Currency& Encontrado)
{
  TDesligaEventosLan eventos(qLan);
  const Currency e = ArredondaValorParametro(Decimais(), Esperado.ToDouble());
  Currency pagar, receber;
  SomaLancamentosMovimento(e, pagar, receber);
  bool confere = true;
  if (qLan->Active() && !qLan->IsEmpty()) {
    if (pagar != Currency() && pagar != e) {
      confere = false;
      Encontrado = pagar;
    }
    if (receber != Currency() && receber != e) {
      confere = false;
      Encontrado = receber;
    }
    // Movement types under 3.2 need a value on both sides; a missing side fails the check with
    // zero found, even if the other side matches.
    if (FTmv && FTmv->GetPrefixoCodigo() == QLatin1String("3.2") && !(pagar != Currency() && receber != Currency())) {
      confere = false;
      Encontrado = Currency();
    }
  }
  return confere;
}

// The first pass adds up the entries by side; the second, for certain movement types, compares the
// invoice's own entry with those sums and throws at the first difference.
void TdmLan::SomaLancamentosMovimento(Currency Esperado, Currency& Pagar, Currency& Receber)
{
  Pagar = Receber = Currency();
  const bool gerouFatura =
      ExecSQLValor(QStringLiteral("SELECT GEROUFATURA FROM TMOV WHERE CODCOLIGADA =:CODCOLIGADA AND IDMOV =:IDMOV"),
                   {LanColigada(), FIdMov}, 0)
          .toInt() == 1;
  if (!qLan->Active())
    return;
  // per side: discount, then the optional values 1 to 5
  Currency somas[2][6];
  const int atual = qLan->RecNo();
  TControlesLan controles(qLan);
  // Both passes move the cursor; the guard restores it on the early return and when a comparison
  // throws.
  const auto volta = qScopeGuard([this, atual] {
    if (atual > 0)
      qLan->SetRecNo(atual);
  });
  const auto parte = [](TDataSet* D, int I) {
    return I == 0 ? LanCampo(D, "VALORDESCONTO")->AsCurrency()
                  : D->FieldByName(QStringLiteral("VALOROP%1").arg(I))->AsCurrency();
  };
  for (qLan->First(); !qLan->Eof(); qLan->Next()) {
    if (LanCampo(qLan, "IDBAIXAPARCIAL")->AsInteger() != 0 || LanCampo(qLan, "STATUSLAN")->AsInteger() == 2)
      continue;
    // Once an invoice was generated, its own entry stands beside the instalments: two of 50.00 and
    // an invoice of 100.00 must total 100.00, not 200.00.
    if (gerouFatura && !LanParcelaOuDuplicata(qLan))
      continue;
    const int lado = LanCampo(qLan, "PAGREC")->AsInteger() == 1 ? 1 : 0;
    (lado == 1 ? Receber : Pagar) += LanCampo(qLan, "VALORORIGINAL")->AsCurrency();
    for (int i = 0; i < 6; ++i)
      somas[lado][i] += parte(qLan, i);
  }
  // The comparison is limited to types that generate document F and do not calculate interest; for
  // the others the totals are already complete.
  if (!FTmv || FTmv->Campo(QStringLiteral("TIPODOCGERADO"))->GetAsString().trimmed() != QLatin1String("F") ||
      FTmv->Campo(QStringLiteral("CALCULAJUROS"))->GetAsInteger() != 0)
    return;
  // The invoice is compared with one side only, the receivable one whenever it has a value.
  const int lado = Receber != Currency() ? 1 : 0;
  for (qLan->First(); !qLan->Eof(); qLan->Next()) {
    if (LanCampo(qLan, "NFOUDUP")->AsInteger() != 1)
      continue;
    if (parte(qLan, 0) != somas[lado][0])
      throw Exception(QStringLiteral(" Desconto da fatura não confere com a soma dos lançamentos!"));
    for (int i = 1; i <= 5; ++i)
      if (parte(qLan, i) != somas[lado][i])
        throw Exception(QStringLiteral(" Valor Op%1 da fatura não confere com a soma dos lançamentos!").arg(i));
    if (LanCampo(qLan, "VALORORIGINAL")->AsCurrency() != Esperado)
      throw Exception(QStringLiteral(" Valor da fatura não confere com a soma dos lançamentos!"));
  }
}

// Puts the whole difference on one entry: 6 picks the first that is not the invoice's own, 7 the
// last of the list. With 100.00 expected and 98.00 found, d is -2.00 and an entry of 50.00 becomes
// 52.00. The result is false whether or not an entry was corrected.
bool TdmLan::AcertaDiferenca(int Resultado, Currency Esperado, Currency Encontrado)
{
  if (Resultado != 6 && Resultado != 7)
    return false;
  if (Resultado == 6) {
    qLan->First();
    while (!qLan->Eof() && !LanParcelaOuDuplicata(qLan))
      qLan->Next();
  } else
    qLan->Last();
  // Covers a search that ran to the end without a match, and a last entry that is the invoice's
  // own, for which no earlier one is tried.
  if (qLan->IsEmpty() || !LanParcelaOuDuplicata(qLan))
    throw Exception(QStringLiteral("Não existe lançamento no qual o acerto possa ser realizado."));
  const Currency d = ArredondaValorParametro(Decimais(), (Encontrado - Esperado).ToDouble());
  TField* valor = LanCampo(qLan, "VALORORIGINAL");
  // The correction may bring the entry down to zero, but not below it.
  if (valor->AsCurrency() - d < Currency())
    throw Exception(QStringLiteral("Acerto automático impossível."));
  // The difference belongs to this entry alone; with the handlers attached the post would spread
  // the new value over the next ones.
  TDesligaEventosLan eventos(qLan);
  qLan->Edit();
  valor->SetAsCurrency(valor->AsCurrency() - d);
  qLan->Post();
  return false;
}

// Judges the current entry and fills Motivo only on refusal. Without the UsarTabOp2 parameter the
// document test is the only one; with it the entry also needs a charge form whose CADASTRACHEQUE
// is 1. A form not found reads as 0 and is refused.
bool TdmLan::PodeEmitirCheque(QString& Motivo) const
{
  if (LanCampo(qLan, "NFOUDUP")->AsInteger() == 1) {
    Motivo = QStringLiteral("Lançamento deve ser do tipo duplicata!");
    return false;
  }
  if (ParametrosPecuno()->UsarTabOp2) {
    const QString forma = LanCampo(qLan, "CODTB2PCN")->AsString();
    if (forma.isEmpty()) {
      Motivo = QStringLiteral("Não foi informado forma de cobrança, tabela op. 2 do lançamento!");
      return false;
    }
    // the code goes as a value, never inside the statement's text
    if (ExecSQLValor(QStringLiteral("SELECT CADASTRACHEQUE FROM FTB2 WHERE CODCOLIGADA= :1 AND CODTB2PCN= :2"),
                     {LanColigada(), forma}, 0)
            .toInt() != 1) {
      Motivo = QStringLiteral("Forma de cobrança não exige cadastro de cheque!");
      return false;
    }
  }
  return true;
}

void TdmLan::EmiteCheques(bool Unico, bool TemCheques, const TAbreCheques& AbreCheques)
{
  if (!AbreCheques)
    throw Exception(QStringLiteral("Nenhum cadastro de cheques foi informado."));
  if (qLan->IsEmpty())
    return;
  const auto numero = [this] { return LanCampo(qLan, "NUMERODOCUMENTO")->AsString(); };
  if (Unico && TemCheques)
    throw Exception(QStringLiteral("Lanc. ") + numero() + QStringLiteral(":") + QStringLiteral("\r\n") +
                    QStringLiteral("Já possui cheque emitido!"));
  if (TemCheques)
    throw Exception(QStringLiteral("Lançamentos já possuem cheques emitidos!"));
  // The side is read once, from the current entry, and holds for the whole list.
  const int pagRec = LanCampo(qLan, "PAGREC")->AsInteger();
  QStringList selecao;
  QString motivo;
  bool estorna = false;
  {
    TControlesLan controles(qLan);
    // Entries other than receivables go to the cheque form in a single call. Those that do not
    // qualify are left out, and the reason of the last refusal is shown only when none remains.
    if (pagRec != 1) {
      const auto inclui = [&] {
        if (PodeEmitirCheque(motivo))
          selecao << LanCampo(qLan, "IDLAN")->AsString();
      };
      if (Unico)
        inclui();
      else
        for (qLan->First(); !qLan->Eof(); qLan->Next())
          inclui();
      if (selecao.isEmpty())
        throw Exception(motivo);
      estorna = !AbreCheques(selecao, pagRec, 20);
    } else if (Unico) {
      if (!PodeEmitirCheque(motivo))
        throw Exception(QStringLiteral("Lanc. ") + numero() + QStringLiteral(":") + QStringLiteral("\t\r") + motivo);
      estorna = !AbreCheques({LanCampo(qLan, "IDLAN")->AsString()}, pagRec, 20);
    } else {
      // Receivables open the form one by one; an entry that does not qualify stops the walk with
      // an exception, after the forms of the earlier ones were already handled.
      for (qLan->First(); !qLan->Eof(); qLan->Next()) {
        if (!PodeEmitirCheque(motivo))
          throw Exception(QStringLiteral("Lanc. ") + numero() + QStringLiteral(":") + QStringLiteral("\t\r") + motivo);
        const int id = LanCampo(qLan, "IDLAN")->AsInteger();
        if (!AbreCheques({QString::number(id)}, pagRec, 20)) {
          estorna = true;
          break;
        }
        // the cheque form reads the entries again: back to the one just done
        qLan->Locate(QStringLiteral("IDLAN"), id);
      }
    }
  }
  // A form that answers false leads to reversal. For a whole list this walks all the entries, so
  // cheques issued before the refusal are reversed as well.
  if (estorna)
    EstornaCheques(Unico);
}

void TdmLan::EstornaCheques(bool Unico)
{
  TfPEmXCx* extrato = nullptr;
  GetDataModuleRef(extrato);
  // The module reference is given back even when a reversal throws halfway through the list.
  const auto libera = qScopeGuard([extrato] { ReleaseDataModuleRef(extrato); });
  TControlesLan controles(qLan);
  const auto estorna = [this, extrato] {
    // an entry without a cheque has nothing to reverse
    const int status = LanCampo(qLan, "STATUSEXTRATO")->AsInteger();
    // Either an IDXCX or one of the statuses 7 and 12 is enough for a reversal; the entry is
    // passed over only when both are missing.
    if (LanCampo(qLan, "IDXCX")->AsInteger() == 0 && status != 7 && status != 12)
      return;
    extrato->EstornaCheque(LanCampo(qLan, "IDLAN")->AsInteger(), LanCampo(qLan, "CODCOLIGADA")->AsInteger(), QString(),
                           QXSApplication()->GetDataBase(), LanCampo(qLan, "IDXCX")->AsInteger());
  };
  if (Unico) {
    if (!qLan->IsEmpty())
      estorna();
    return;
  }
  for (qLan->First(); !qLan->Eof(); qLan->Next())
    estorna();
}

void TdmLan::CorrigeTributos(int IdMov, TTMV* Tmv)
{
  TCorrigeTrbRateio correcao(IdMov);
  correcao.Executa(Tmv);
}
