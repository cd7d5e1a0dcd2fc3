/*
 * Builds the entry module on TfPEmLanBase's datasets: it replaces some query texts, wraps the
 * base's event handlers and adds the save of a new entry with its withholding entries. A new entry
 * goes through GravaInclusao, which calculates the withholdings into the current row, writes it,
 * generates one payment entry per amount due and returns to the entry it started from. The three
 * INSS and SEST/SENAT amounts live in the module between calculation and generation and are zeroed
 * when the save ends. The rest opens and closes datasets by parameter, turns coded fields into
 * text and back, and keeps cost-centre and department shares in step with the entry's amount.
 */
#include "PEmLan.h"
#include "PEuLancamento.h"
#include "PEmActions.h"
#include "PEuContab.h"
#include "PEuDatas.h"
#include "PEuLanCancel.h"
#include "PEuParam.h"
#include "PEuRetencao.h"
#include "PEuServLan.h"
#include "PLPluginMan.h"
#include "PLmSecurity.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

TField* LanCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

// One generator serves every module in the process. As a local static it is made on first use, so
// it can be installed before any module exists.
TfPEmLan::TGeradorRetencao& GeradorLan()
{
  static TfPEmLan::TGeradorRetencao gerador;
  return gerador;
}

void LanEdita(TDataSet* D)
{
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

// Whether a plugin took the event.
bool LanPlugin(const QString& Evento, QObject* Parametro)
{
  // False means there is no plugin manager or nobody registered the event. True says only that the
  // event was executed, not how it ended.
  TQXSPlugin* plugins = QXSPlugin();
  if (!plugins || !plugins->Commands()->IsRegistered(Evento))
    return false;
  plugins->Commands()->Execute(Evento, false, Parametro);
  return true;
}

bool LanEmAlteracao(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// None of the datasets is being edited or holds changes to write.
bool LanSemPendencias(std::initializer_list<TDataSet*> Conjuntos)
{
  // A closed dataset counts as having nothing pending, which is why Active is asked before the
  // state.
  for (TDataSet* d : Conjuntos)
    if (d->Active() && (d->State() != dsBrowse || d->UpdatesPending()))
      return false;
  return true;
}

// The entry object's payment entry of one withholding of the current (main) entry.
void GeraRetencaoLancamento(TfPEmLan* M, int Tipo)
{
  TLancamento* lan = M->Lancamento();
  TDataSet* q = M->qLan;
  // Type 5 takes its amounts from the entry's own fields; the others use the amounts
  // CalculaRetencoes left in the module. Whatever is neither 5, 11 nor 12 falls to ValorSestSenat,
  // which GeraRetencoes requests as 26.
  if (Tipo == 5) {
    if (ParametroPorTipoPessoa(q) == 4)
      return;
    QChar pessoa;
    lan->GeraPagamentoIRRF(LanCampo(q, "VALORIRRF")->AsCurrency(), pessoa, LanCampo(q, "VALORDEDUCAO")->AsCurrency());
    return;
  }
  const Currency valor = Tipo == 11 ? M->ValorINSSEmpregado : (Tipo == 12 ? M->ValorINSSEmpregador : M->ValorSestSenat);
  lan->GeraPagamentoINSS(LanCampo(q, "IDLAN")->AsInteger(), Tipo, valor);
}

}  // namespace

TfPEmLan::TfPEmLan(QObject* Owner) : TfPEmLanBase(Owner)
{
  SetName(QStringLiteral("fPEmLan"));
  // The share queries gain the NOME column that NomeRateio fills. The left join keeps a share
  // whose centre has no name row, and the markers must stay named CODCOLIGADA and IDLAN because
  // ParametrosDetalhe binds them by those names.
  qLanRatCCu->SetSQLText(QStringLiteral(
      "SELECT FLANRATCCU.*, GCCUSTO.NOME FROM FLANRATCCU LEFT JOIN GCCUSTO ON GCCUSTO.CODCOLIGADA = "
      "FLANRATCCU.CODCOLIGADA AND GCCUSTO.CODCCUSTO = FLANRATCCU.CODCCUSTO WHERE FLANRATCCU.CODCOLIGADA=:CODCOLIGADA "
      "AND FLANRATCCU.IDLAN=:IDLAN"));
  qLanRatDep->SetSQLText(QStringLiteral(
      "SELECT FLANRATDEP.*, GDEPTO.NOME FROM FLANRATDEP LEFT JOIN GDEPTO ON GDEPTO.CODCOLIGADA = "
      "FLANRATDEP.CODCOLIGADA AND GDEPTO.CODFILIAL = FLANRATDEP.CODFILIAL AND GDEPTO.CODDEPARTAMENTO = "
      "FLANRATDEP.CODDEPARTAMENTO WHERE FLANRATDEP.CODCOLIGADA=:CODCOLIGADA AND FLANRATDEP.IDLAN=:IDLAN"));
  // Runs here and not in the base constructor because it calls the virtual GetTextoExtra1 and
  // GetTextoExtra2, which would still resolve to the base's versions there. It also creates the
  // object that Lancamento() works with.
  Inicializa();
  // empty till an entry is opened: the statement by key, for no entry, so that both are one
  qLan->SQL = SQLLancamentoPorId();
  FSqlNenhum = qLan->SQL;
  for (TParam* p : *qLan->Params())
    if (p->Name.compare(QStringLiteral("IDLAN"), Qt::CaseInsensitive) == 0)
      qLan->SetParamValue(p, -1);
  // The base's handler is kept and called first, so the field handlers ConfiguraCampos sets are
  // the last ones assigned.
  const TDataSetNotifyEvent aberto = qLan->AfterOpen;
  qLan->AfterOpen = [this, aberto](TDataSet* D) {
    if (aberto)
      aberto(D);
    ConfiguraCampos(D);
  };
  // Must be saved before the next line replaces the handler; taken afterwards, qLanBeforePostLan
  // would call itself without end.
  FAntesGravarBase = qLan->BeforePost;
  qLan->BeforePost = [this](TDataSet* D) { qLanBeforePostLan(D); };
  for (const bool ccusto : {true, false}) {
    TDataSet* rateio = ccusto ? static_cast<TDataSet*>(qLanRatCCu) : qLanRatDep;
    const TDataSetNotifyEvent formata = rateio->AfterOpen;
    rateio->AfterOpen = [this, formata, ccusto](TDataSet* D) {
      if (formata)
        formata(D);
      LanCampo(D, ccusto ? "CODCCUSTO" : "CODDEPARTAMENTO")->OnChange = [this, D, ccusto](TField*) {
        NomeRateio(D, ccusto);
      };
    };
  }
  // Has to come last: the base's Reinicia compares each query's text with the ones stored here and
  // refuses to start over when one differs.
  GuardaTextosIniciais();
}

TfPEmLan::~TfPEmLan() = default;

void TfPEmLan::GetTextoExtra1(QString& Texto)
{
  Texto = QStringLiteral(
      " SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL  FROM   FLAN(NOLOCK), FCFO(NOLOCK) ");
}

// The customer is joined through the WHERE, so an entry without a matching FCFO row is not read.
// SQLLancamentoPorId appends its own company condition to this text, which is how CODCOLIGADA
// comes to stand twice.
void TfPEmLan::GetTextoExtra2(QString& Texto)
{
  Texto = QStringLiteral(
      " WHERE FLAN.CODCOLIGADA = :CODCOLIGADA AND FLAN.CODCOLCFO = FCFO.CODCOLIGADA AND FLAN.CODCFO = FCFO.CODCFO ");
}

// The company parameter may stand more than once in the statement.
void TfPEmLan::AbreLancamento(int Coligada, int IdLan)
{
  qLan->Close();
  for (TParam* p : *qLan->Params()) {
    if (p->Name.compare(QStringLiteral("CODCOLIGADA"), Qt::CaseInsensitive) == 0)
      qLan->SetParamValue(p, Coligada);
    else if (p->Name.compare(QStringLiteral("IDLAN"), Qt::CaseInsensitive) == 0)
      qLan->SetParamValue(p, IdLan);
  }
  qLan->Open();
}

// Runs after each opening of the entry query. Fields are looked up with FindField, so a column
// absent from the statement is passed over.
void TfPEmLan::ConfiguraCampos(TDataSet* D)
{
  if (TField* f = D->FindField(QStringLiteral("STATUSLAN")))
    f->DisplayLabel = QStringLiteral("Status do Lançamento");
  if (TField* f = D->FindField(QStringLiteral("CNABSTATUS")))
    f->OnGetText = [](TField* F, QString& Texto, bool) { Texto = TextoCNABStatus(F->Value()); };
  for (const char* c : {"JAIMPRIMIU", "LIBAUTORIZADA", "TEMCHEQUEPARCIAL", "ALTERACAOBLOQUEADA"})
    if (TField* f = D->FindField(QString::fromLatin1(c)))
      f->OnGetText = [](TField* F, QString& Texto, bool) { Texto = TextoSimNao(F->Value()); };
  if (TField* f = D->FindField(QStringLiteral("BAIXAAUTORIZADA")))
    f->OnGetText = [](TField* F, QString& Texto, bool) { Texto = TextoBaixaAutorizada(F->Value()); };
  // a new entry's document type gives it the type's next number
  if (TField* f = D->FindField(QStringLiteral("CODTDO")))
    f->OnValidate = [this, D](TField* F) {
      // Only a row being inserted is numbered, and only with both the module's flag and the
      // parameter on. Each accepted change of type then overwrites NUMERODOCUMENTO, including a
      // number typed before.
      if (D->State() != dsInsert || !NumeraPorTipoDocumento || !ParametrosPecuno()->UsarNumDocSequencial)
        return;
      QString numero;
      ProximoNumeroAutoIncTipoDoc(F->AsString(), numero);
      LanCampo(D, "NUMERODOCUMENTO")->SetAsString(numero);
    };
  if (TField* f = D->FindField(QStringLiteral("MESDECOMPETENCIA"))) {
    // The 1 in the mask keeps the slash in the text handed over, and ValorMesCompetencia relies on
    // it when parsing.
    f->EditMask = QStringLiteral("00/0000;1;_");
    f->OnGetText = [](TField* F, QString& Texto, bool) { Texto = TextoMesCompetencia(F->Value()); };
    f->OnSetText = [](TField* F, const QString& Texto) { F->SetValue(ValorMesCompetencia(Texto)); };
  }
}

QString TfPEmLan::TextoCNABStatus(const QVariant& Valor)
{
  static const char* const textos[] = {"Não Remetido", "Remetido", "Registrado", "Recusado", "Baixado", "Cancelado"};
  // Null reads as 0, "Não Remetido". The range test guards the array: 2 gives "Registrado", while
  // 7 or -1 gives an empty text.
  const int v = Valor.isNull() ? 0 : Valor.toInt();
  return v >= 0 && v <= 5 ? QString::fromUtf8(textos[v]) : QString();
}

QString TfPEmLan::TextoSimNao(const QVariant& Valor)
{
  // Only 1 is "Sim"; null, 0 and any other number give "Não".
  return !Valor.isNull() && Valor.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString TfPEmLan::TextoBaixaAutorizada(const QVariant& Valor)
{
  // Unlike TextoSimNao, null stays blank here, as does a number outside 0 to 2; both 1 and 2 read
  // as "Sim".
  if (Valor.isNull())
    return QString();
  const int v = Valor.toInt();
  if (v == 1 || v == 2)
    return QStringLiteral("Sim");
  return v == 0 ? QStringLiteral("Não") : QString();
}

QString TfPEmLan::TextoMesCompetencia(const QVariant& Valor)
{
  if (Valor.isNull())
    return QString();
  // Formats the whole date and drops the day with its slash: 1 May 2024 becomes "01/05/2024", then
  // "05/2024".
  return Valor.toDate().toString(QStringLiteral("dd/MM/yyyy")).mid(3);
}

QVariant TfPEmLan::ValorMesCompetencia(const QString& Texto)
{
  const QString t = Texto.trimmed();
  // A mask left unfilled trims down to the bare slash and counts as no value.
  if (t.isEmpty() || t == u"/")
    return QVariant();
  // The inverse of TextoMesCompetencia: "05/2024" becomes "01/05/2024" and is stored as midnight
  // of that day. "13/2024" is no valid date and raises the exception.
  const QDate d = QDate::fromString(QStringLiteral("01/") + t, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid())
    throw Exception(QStringLiteral("\"%1\" não é uma data válida.").arg(t));
  return QDateTime(d, QTime(0, 0));
}

// 10 stands for 5 and 9 together. So 5 on an entry at 9 gives 10, and 9 on one at 10 leaves 10;
// with any other current value the new one simply replaces it, as 9 over 0 gives 9.
int TfPEmLan::CombinaClassificacao(int Atual, int Nova)
{
  if ((Nova == 5 && (Atual == 9 || Atual == 10)) || (Nova == 9 && (Atual == 5 || Atual == 10)))
    return 10;
  return Nova;
}

// Affects all modules at once. Passing an empty function brings back the entry object's own
// generation, since GeraRetencoes tests for it.
void TfPEmLan::SetGeradorRetencao(const TGeradorRetencao& G) { GeradorLan() = G; }

void TfPEmLan::qLanBeforePostLan(TDataSet* D)
{
  // The base's completion and checks come first, so the customer check sees the row as they leave
  // it.
  if (FAntesGravarBase)
    FAntesGravarBase(D);
  if (ConsisteCliFor)
    Lancamento()->ConsisteClienteFornecedor(D, false, LanCampo(D, "VALORORIGINAL")->AsCurrency());
}

namespace {
// Shared by GuardaNomeCCusto and NomeRateio so that the row kept and the later read use the same
// statement, with company and then cost centre as arguments.
const QString kNomeCCusto = QStringLiteral("SELECT NOME FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA =:1 AND CODCCUSTO =:2");
}  // namespace

void TfPEmLan::GuardaNomeCCusto(const QVariant& Coligada, const QVariant& CodCCusto, const QVariantList& Linha)
{
  GuardaLinhaDaOperacao(kNomeCCusto, {Coligada, CodCCusto}, Linha);
}

void TfPEmLan::NomeRateio(TDataSet* D, bool CCusto)
{
  // The joined name is not read again while a share is being typed, so it is looked up on each
  // change of code. NOME is in none of the columns the shares' update statements write, so this
  // touches only the row in memory.
  TField* nome = D->FindField(QStringLiteral("NOME"));
  if (!nome)
    return;
  const QVariant valor =
      CCusto
          ? ValorDaOperacao(kNomeCCusto, {LanCampo(D, "CODCOLIGADA")->Value(), LanCampo(D, "CODCCUSTO")->Value()},
                            QString())
          : ValorDaOperacao(QStringLiteral("SELECT NOME FROM GDEPTO (NOLOCK) WHERE CODCOLIGADA =:1 AND CODFILIAL =:2 "
                                           "AND CODDEPARTAMENTO =:3"),
                            {LanCampo(D, "CODCOLIGADA")->Value(), LanCampo(D, "CODFILIAL")->Value(),
                             LanCampo(D, "CODDEPARTAMENTO")->Value()},
                            QString());
  nome->SetAsString(valor.toString());
}

void TfPEmLan::AtivaDataSets()
{
  const TPECXParametros* p = ParametrosPecuno();
  // qLan must open first: the details bind their keys from its current row as they open.
  QList<TDataSet*> conjuntos{qLan, qLanCompl, qRelLan, qTrbLan};
  if (p->IntegracaoQXRatium)
    conjuntos << qLanContDeb << qLanContCred << qLanRat;
  // The value 4 leaves this apportionment closed; the department one below follows the same rule.
  if (p->ObrigUsarRatCCu != 4)
    conjuntos << qLanRatCCu;
  if (p->ObrigUsarRatDep != 4)
    conjuntos << qLanRatDep;
  for (TDataSet* d : conjuntos)
    if (!d->Active()) {
      auto* q = static_cast<TQXSQuery*>(d);
      // With no entry chosen, an expected list of two or more opens qLan through
      // AbreVazioComoLista, and a shorter one through OpenEmpty. Details that could return no rows
      // also open without a query; everything else is really read.
      if (d == qLan && SemLancamento() && FListaPrevista >= 2)
        AbreVazioComoLista(FListaPrevista);
      else if (d == qLan ? SemLancamento() : AberturaSemLinhas(q))
        q->OpenEmpty();
      else
        d->Open();
    }
}

// The entry query holds the statement by key for no entry (IDLAN -1), as the module is made.
bool TfPEmLan::SemLancamento() const
{
  if (qLan->SQL != FSqlNenhum)
    return false;
  // The value must be an int of exactly -1. A null marker does not count, so code that clears the
  // parameters has to set -1 again.
  const TParam* p = qLan->Params()->FindParam(QStringLiteral("IDLAN"));
  return p && p->Value().typeId() == QMetaType::Int && p->Value().toInt() == -1;
}

void TfPEmLan::DesativaDataSets()
{
  // The details close before qLan, the source of their keys. Cancelling qLan also sets off the
  // base's CancelaAtualizacoes, which skips datasets already closed.
  for (TDataSet* d : {qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qLanCompl, qRelLan, qTrbLan, qLan})
    if (d->Active()) {
      if (LanEmAlteracao(d))
        d->Cancel();
      d->Close();
    }
}

bool TfPEmLan::Reinicia()
{
  // The filter flag is tested first because the base's Reinicia closes the queries and remakes the
  // entry objects. On false the flags below keep their values.
  if (FDataSetsFiltro || !TfPEmLanBase::Reinicia())
    return false;
  RecalcularValorLiquidoVisao = false;
  ConsisteCliFor = true;
  NumeraPorTipoDocumento = true;
  ValorINSSEmpregado = ValorINSSEmpregador = ValorSestSenat = Currency();
  RetencoesGravadas = 0;
  qLan->SQL = FSqlNenhum;
  // The base has just cleared the markers to null, and SemLancamento recognises only -1.
  for (TParam* p : *qLan->Params())
    if (p->Name.compare(QStringLiteral("IDLAN"), Qt::CaseInsensitive) == 0)
      qLan->SetParamValue(p, -1);
  return true;
}

bool TfPEmLan::PodeAlterarCampo(const QString& Nome) const { return Lancamento()->CampoCopiavel(Nome); }

void TfPEmLan::DescartaAlteracoes()
{
  CancelaAtualizacoes();
  if (qValorINSS->Active())
    qValorINSS->CancelUpdates();
  // The plugin is told last, when the pending changes are already gone; whether it took the event
  // makes no difference here.
  LanPlugin(QStringLiteral("ccOnCancelaAltLancamento"), qLan);
}

void TfPEmLan::ConsisteInclusao()
{
  // PAGREC 1 asks for the receivable right and any other value for the payable one. The check
  // applies only when CodSistema is "F".
  const bool receber = LanCampo(qLan, "PAGREC")->AsInteger() == 1;
  // without the financial actions module the right is denied
  TdmPeActions* acoes = dmPeActions();
  if (CodSistema == QLatin1String("F") &&
      !(acoes && (receber ? acoes->PermiteIncluirAReceber() : acoes->PermiteIncluirAPagar())))
    throw Exception(QStringLiteral("O lançamento não pode ser incluído porque o usuário não tem permissão de incluir "
                                   "lançamentos a %1.")
                        .arg(receber ? QStringLiteral("receber") : QStringLiteral("pagar")));
  // The order matters: the accounting lines must exist before GeraRateioContabil can split them.
  Lancamento()->ConsisteRateios();
  Lancamento()->GeraContabilizacaoInclusao();
  Lancamento()->GeraRateioContabil(opInclusaoLan);
}

// A changed entry's lines get their managerial split like a new one's, except the lines an
// exported entry can no longer change (inclusion lines at export statuses 1 and 2, settlement
// lines at 2).
void TfPEmLan::ConsisteAlteracao()
{
  // In contrast to an inclusion, no accounting lines are generated here; only the splits are
  // remade.
  Lancamento()->ConsisteRateios();
  const int exportacao = LanCampo(qLan, "STATUSEXPORTACAO")->AsInteger();
  if (exportacao != 1 && exportacao != 2)
    Lancamento()->GeraRateioContabil(opInclusaoLan);
  if (exportacao != 2)
    Lancamento()->GeraRateioContabil(opBaixaLan);
}

void TfPEmLan::AplicaAtualizacoesDataSets()
{
  // Starts no transaction of its own; GravaInclusao and GravaLancamentos provide it.
  AplicaAtualizacoes();
  try {
    if (qValorINSS->Active()) {
      qValorINSS->ApplyUpdates();
      qValorINSS->CommitUpdates();
    }
  } catch (const Exception& e) {
    throw Exception(e.Message());
  }
}

void TfPEmLan::LimpaSomenteLeitura()
{
  // Called when a new entry's save fails, so these amounts can be edited again whatever had locked
  // them.
  for (const char* c : {"VALORINSS", "VALORIRRF", "ALIQUOTA", "VALORSESTSENAT"})
    if (TField* f = qLan->FindField(QString::fromLatin1(c)))
      f->ReadOnly = false;
}

// A generated entry that became current is checked and saved like the main one.
void TfPEmLan::SalvaGerado(int IdPrincipal)
{
  // Still being on the main entry means the step left no other entry current, so there is nothing
  // to check or save here.
  if (qLan->IsEmpty() || LanCampo(qLan, "IDLAN")->AsInteger() == IdPrincipal)
    return;
  ConsisteInclusao();
  AplicaAtualizacoesDataSets();
}

void TfPEmLan::CalculaRetencoes()
{
  TDataSet* q = qLan;
  if (!q->Active() || q->IsEmpty())
    return;
  // Puts the handler back on every way out, exceptions included. It is off meanwhile so that the
  // Post at the end does not repeat the completion, the checks and the plugin event.
  struct Volta {
    TDataSet* D;
    TDataSetNotifyEvent Antes;
    ~Volta() { D->BeforePost = Antes; }
  } volta{q, q->BeforePost};
  q->BeforePost = nullptr;
  TField* classif = LanCampo(q, "CLASSIFICACAO");
  if (Lancamento()->DeveGerarINSS()) {
    Lancamento()->AtualizaINSS(ValorINSSEmpregado, ValorINSSEmpregador, true, ValorSestSenat);
    LanEdita(q);
    classif->SetAsInteger(CombinaClassificacao(classif->AsInteger(), 9));
  } else if (classif->AsInteger() == 9 || classif->AsInteger() == 10) {
    LanEdita(q);
    // Takes away only the INSS part: 9 becomes 0, and 10 becomes 5 so that the income tax remains.
    classif->SetAsInteger(classif->AsInteger() == 9 ? 0 : 5);
  }
  if (ExigeRetencaoCliFor(q, nullptr, false)) {
    Currency valor, deducao;
    QChar pessoa;
    // The amounts returned in these locals are not used; GeraRetencoes later reads the tax from
    // VALORIRRF.
    Lancamento()->AtualizaIRRF(valor, deducao, QDate(), true, pessoa);
  }
  if (LanEmAlteracao(q))
    q->Post();
}

void TfPEmLan::GeraRetencoes()
{
  // Kept because a generator may leave qLan on the entry it made.
  const int idLan = LanCampo(qLan, "IDLAN")->AsInteger();
  // without an installed generator the entry object makes the payment entries
  const TGeradorRetencao gerar = GeradorLan() ? GeradorLan() : TGeradorRetencao(&GeraRetencaoLancamento);
  struct TPasso {
    int Tipo;
    Currency Valor;
    const char* Mensagem;
    bool IRRF;
  };
  const TPECXParametros* p = ParametrosPecuno();
  // The employee's INSS gets an entry only with automatic generation on and a minimum above zero;
  // the employer's amount is not held to this.
  const bool inssAutomatico = p->GerarINSSAutomatico && p->ValorMinimoINSS > 0;
  // All amounts are copied before the first step moves qLan. Zero or negative ones are skipped:
  // with 150 of income tax, 25 of SEST/SENAT and no INSS, only types 5 and 26 run.
  const QList<TPasso> passos{{5, LanCampo(qLan, "VALORIRRF")->AsCurrency(),
                              "Erro na geração do lançamento de IRRF. (%1)", true},
                             {11, inssAutomatico ? ValorINSSEmpregado : Currency(),
                              "Erro na geração do lançamento de INSS do Empregado. (%1)", false},
                             {12, ValorINSSEmpregador, "Erro na geração do lançamento de INSS do Empregador. (%1)",
                              false},
                             {26, ValorSestSenat, "Erro na geração do lançamento de SEST/SENAT. (%1)", false}};
  for (const TPasso& passo : passos) {
    if (passo.Valor <= Currency())
      continue;
    try {
      // The step before may have ended on its generated entry, and the generator reads the main
      // entry from the current row.
      if (LanCampo(qLan, "IDLAN")->AsInteger() != idLan)
        qLan->Locate(QStringLiteral("IDLAN"), idLan);
      ++RetencoesGravadas;
      gerar(this, passo.Tipo);
      const int gerado = qLan->IsEmpty() ? idLan : LanCampo(qLan, "IDLAN")->AsInteger();
      SalvaGerado(idLan);
      // the period's entries go with the income-tax entry that took them
      if (passo.IRRF && gerado != idLan)
        Lancamento()->ProcessaLancamentosIRRF(gerado);
    } catch (const Exception& e) {
      // Pending changes are dropped before the error goes up, and GravaInclusao then deals with
      // the transaction. EINSS covers the SEST/SENAT step as well as both INSS ones.
      DescartaAlteracoes();
      const QString texto = QString::fromUtf8(passo.Mensagem).arg(e.Message());
      if (passo.IRRF)
        throw EIRRF(texto);
      throw EINSS(texto);
    }
  }
  if (LanPlugin(QStringLiteral("ccOnIncluiLanCasado"), qLan))
    ++RetencoesGravadas;
  SalvaGerado(idLan);
}

void TfPEmLan::GravaInclusao()
{
  TDatabase* db = DefaultConnection();
  // A transaction already open belongs to the caller: this method then neither commits nor rolls
  // back, and the exception tells the caller to do so.
  const bool inicio = !db->InTransaction();
  if (inicio)
    db->StartTransaction();
  try {
    // The withholdings go into the row before it is written, and the entry is written before the
    // payment entries that depend on it are made.
    CalculaRetencoes();
    AplicaAtualizacoesDataSets();
    const int idLan = LanCampo(qLan, "IDLAN")->AsInteger();
    GeraRetencoes();
    // what the withholdings left to write goes too; when they left nothing there is nothing to do
    if (!LanSemPendencias({qLan, qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qTrbLan, qRelLan,
                           qValorINSS, qLanCompl}))
      AplicaAtualizacoesDataSets();
    if (inicio)
      db->Commit();
    // Comes after the commit because it may close and reopen the datasets. The position is then
    // put back on the main entry, which callers expect to find current.
    LiberaMemoriaLote();
    if (!qLan->IsEmpty() && LanCampo(qLan, "IDLAN")->AsInteger() != idLan)
      qLan->Locate(QStringLiteral("IDLAN"), idLan);
  } catch (...) {
    if (inicio)
      db->Rollback();
    LimpaSomenteLeitura();
    // Cleared on failure as on success, so that one entry's amounts never generate withholdings
    // for the next.
    ValorINSSEmpregado = ValorINSSEmpregador = ValorSestSenat = Currency();
    throw;
  }
  ValorINSSEmpregado = ValorINSSEmpregador = ValorSestSenat = Currency();
}

void TfPEmLan::GravaLancamentos()
{
  TDatabase* db = DefaultConnection();
  const bool inicio = !db->InTransaction();
  if (inicio)
    db->StartTransaction();
  try {
    // Posts a complement row still being typed, so that it goes with the other changes.
    GravaComplemento();
    AplicaAtualizacoesDataSets();
    if (inicio)
      db->Commit();
  } catch (...) {
    if (inicio)
      db->Rollback();
    throw;
  }
  // Reached only when the save went through; a failure leaves the flag as it was.
  RecalcularValorLiquidoVisao = true;
  LiberaMemoriaLote();
}

void TfPEmLan::DefaultDatas(TDataSet* D, bool Novo, const QString& Campos)
{
  if (!Novo)
    return;
  // whole names: a column whose name holds a date's name does not name that date
  QStringList nomes = Campos.toUpper().split(u';');
  for (QString& n : nomes)
    n = n.trimmed();
  QStringList informados;
  // Names are compared whole, after trimming and upper-casing: " dataop1 ;HISTORICO" passes on
  // just "DATAOP1".
  for (const char* c : {"DATAPREVBAIXA", "DATAOP1", "DATAOP2", "DATAOP3", "DATAOP4", "DATAOP5"})
    if (nomes.contains(QLatin1String(c)))
      informados << QString::fromLatin1(c);
  PreencheDatasDefault(D, true, informados.join(u';'));
}

void TfPEmLan::DefaultCodReceita(TDataSet* D)
{
  if (!LanCampo(D, "CODRECEITA")->IsNull() || !ParametrosPecuno()->UsarIRRF)
    return;
  // The customer is sought by CODCOLCFO, its own company, which may differ from the entry's. A
  // blank code returns before the dataset is put in edit; otherwise the edit is left for the
  // caller to post.
  const QString receita =
      ValorDaOperacao(QStringLiteral("SELECT CODRECEITA FROM FCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                      {LanCampo(D, "CODCOLCFO")->Value(), LanCampo(D, "CODCFO")->Value()}, QString())
          .toString();
  if (receita.trimmed().isEmpty())
    return;
  LanEdita(D);
  LanCampo(D, "CODRECEITA")->SetAsString(receita);
}

void TfPEmLan::CompletaRateio()
{
  const TPECXParametros* p = ParametrosPecuno();
  const Currency valor = LanCampo(qLan, "VALORORIGINAL")->AsCurrency();
  // Only an open apportionment without rows is filled, and only for a positive amount. The default
  // shares are tried first; if they add none and the parameter is not 4, an entry of 100 gets a
  // single share of 100 on its own centre. Departments follow the same path.
  if (qLanRatCCu->Active() && !LanCampo(qLan, "CODCCUSTO")->IsNull() && valor > Currency() && qLanRatCCu->IsEmpty()) {
    Lancamento()->RateioCCustoPadrao();
    if (qLanRatCCu->IsEmpty() && p->ObrigUsarRatCCu != 4)
      Lancamento()->RateioCCustoUnico(LanCampo(qLan, "CODCCUSTO")->AsString(), valor);
  }
  if (qLanRatDep->Active() && !LanCampo(qLan, "CODDEPARTAMENTO")->IsNull() && valor > Currency() &&
      qLanRatDep->IsEmpty()) {
    Lancamento()->RateioDeptoPadrao();
    if (qLanRatDep->IsEmpty() && p->ObrigUsarRatDep != 4)
      Lancamento()->RateioDeptoUnico(LanCampo(qLan, "CODDEPARTAMENTO")->AsString(), valor);
  }
}

void TfPEmLan::RateiaCCusto(const QString& CodCCusto, Currency Valor)
{
  Lancamento()->RateioCCustoUnico(CodCCusto, Valor);
}

void TfPEmLan::RateiaDepto(const QString& CodDepartamento, Currency Valor)
{
  Lancamento()->RateioDeptoUnico(CodDepartamento, Valor);
}

void TfPEmLan::ReproporcionaRateio(TDataSet* D, Currency ValorAnterior, Currency ValorNovo)
{
  const int linhas = D->RecordCount();
  if (linhas == 0)
    return;
  Currency soma;
  int i = 0;
  for (D->First(); !D->Eof(); D->Next(), ++i) {
    TField* v = LanCampo(D, "VALOR");
    D->Edit();
    // The last row takes what is left, so the shares add up to the new amount despite rounding.
    // Going from 100 to 200, shares of 30 and 70 become 60 and 200 - 60 = 140. With an old amount
    // of zero there is no proportion, and 90 over three rows gives 30 each.
    if (i == linhas - 1)
      v->SetAsCurrency(ValorNovo - soma);
    else if (ValorAnterior == Currency())
      v->SetAsCurrency(ValorNovo / Currency(linhas));
    else
      v->SetAsCurrency(v->AsCurrency() * ValorNovo / ValorAnterior);
    D->Post();
    // Read back from the field, so the remainder counts what the row really holds.
    soma += v->AsCurrency();
  }
}

void TfPEmLan::CalculaINSS(TDataSet* D)
{
  TField* inss = LanCampo(D, "VALORINSS");
  TField* classif = LanCampo(D, "CLASSIFICACAO");
  const int atual = classif->AsInteger();
  // Only the module's own entry can have INSS calculated; any other dataset goes on to the
  // clearing below.
  if (D == qLan && Lancamento()->DeveGerarINSS()) {
    Currency valor, sestSenat, empregador;
    Lancamento()->CalculaINSS(D, valor, true, sestSenat, empregador);
    LanEdita(D);
    classif->SetAsInteger(CombinaClassificacao(classif->AsInteger(), 9));
    return;
  }
  // With no amount and no INSS classification there is nothing to clear, and the dataset is not
  // put in edit needlessly.
  if (inss->AsCurrency() == Currency() && atual != 9 && atual != 10)
    return;
  LanEdita(D);
  inss->SetAsCurrency(Currency());
  classif->SetAsInteger(0);
}

void TfPEmLan::CalculaIRRF(TDataSet* D)
{
  TField* classif = LanCampo(D, "CLASSIFICACAO");
  TField* irrf = LanCampo(D, "VALORIRRF");
  if (ExigeRetencaoCliFor(D, nullptr, false)) {
    LanEdita(D);
    Currency valor, deducao;
    QChar tipo;
    Lancamento()->CalculaIRRF(D, valor, QDate(), true, tipo, deducao);
    // Repeated so that the classification can be set whatever state the calculation leaves; it
    // does nothing if the edit still stands.
    LanEdita(D);
    classif->SetAsInteger(CombinaClassificacao(classif->AsInteger(), 5));
    return;
  }
  const int atual = classif->AsInteger();
  if (irrf->AsCurrency() == Currency() && atual != 5 && atual != 10 && atual != 25)
    return;
  LanEdita(D);
  // The amount may be locked against typing, so the lock is lifted for this one assignment and put
  // back as it was.
  const bool somenteLeitura = irrf->ReadOnly;
  irrf->ReadOnly = false;
  irrf->SetAsCurrency(Currency());
  irrf->ReadOnly = somenteLeitura;
  classif->SetAsInteger(0);
}

void TfPEmLan::RegistraDataSetsFiltro()
{
  if (!dmSecurity)
    return;
  // From here on Reinicia refuses to reset this module, since its datasets are registered outside
  // it.
  FDataSetsFiltro = true;
  const QList<QPair<QString, TDataSet*>> conjuntos{{QStringLiteral("FLAN"), qLan},
                                                   {QStringLiteral("FLANRATCCU"), qLanRatCCu},
                                                   {QStringLiteral("FLANRATDEP"), qLanRatDep}};
  for (const auto& [tabela, d] : conjuntos) {
    // A dataset registered earlier for the table, perhaps another module's, gives way to this one.
    if (dmSecurity->Tabelas().contains(tabela, Qt::CaseInsensitive))
      dmSecurity->RemoveDataSet(tabela);
    dmSecurity->AddDataSet(tabela, d);
  }
}

void TfPEmLan::EstornaContabilizacao(int Lote, const QString& Texto)
{
  int lote = Lote;
  // Changes the copy only when it is -1: with a reversal lot of 12 in the parameters it becomes
  // 12, with none it becomes 0, and a given lot of 7 stays 7.
  ValidaLoteLancamentos(lote);
  Cancel()->EstornaContabilizacao(qLan, qLanContDeb, qLanContCred, lote, Texto, false);
}

void TfPEmLan::RecalculaTributos(TDataSet* Lancamentos, TDataSet* Tributos, Currency Base)
{
  Lancamento()->GeraTributos(Lancamentos, Tributos, Base);
}
