// The movement service's runs over selections of movements: removal and generation of
// their accounting, and generation of their financial entries.
#include "MDCacheTMV.h"
#include "MDContabil.h"
#include "MDContabilMov.h"
#include "MDContabilizaMov.h"
#include "MDEstornoContabilMov.h"
#include "MDFORMUL.h"
#include "MDMovimentoDireitos.h"
#include "MDMovRotinas.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDPermissTMvUsr.h"
#include "MDPermissao.h"
#include "MDServicosOutrosModulos.h"
#include "MDuMovUtil.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QRegularExpression>

namespace {

// Runs a step when the scope ends, whatever happens.
class TMovServFinal {
public:
  // Guards in one scope run in reverse order of declaration, and several methods below depend on
  // that order.
  explicit TMovServFinal(std::function<void()> Passo) : FPasso(std::move(Passo)) {}
  ~TMovServFinal()
  {
    // The destructor may run while another exception is unwinding, and a second one leaving it
    // would end the program. A failing step is therefore silent.
    try {
      FPasso();
    } catch (...) {
    }
  }

private:
  std::function<void()> FPasso;
};

// Counterpart of EmpilhaFormula. Both do nothing without the formula engine, so the pair stays
// balanced either way.
void MovServDesempilha()
{
  if (tTFormula* f = FormulaMovimento())
    f->DesempilhaDataSets();
}

void MovServEdita(TDataSet* D)
{
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

// The whole trimmed text must be an integer: " 15 " gives 15, while "15a" and an empty text throw.
int MovServId(const QString& Texto)
{
  bool ok = false;
  const int id = Texto.trimmed().toInt(&ok);
  if (!ok)
    throw Exception(QStringLiteral("Movimento inválido: \"%1\".").arg(Texto));
  return id;
}

// A list of movements goes into statements as text: only "(n,n,...)" is taken.
const QString& MovServLista(const QString& Lista)
{
  // "(10,11)" passes; "()", "10,11" and "(10, 11)" with a space do not. The list itself is
  // returned, so the check can stand inside the expression that builds a statement.
  static const QRegularExpression forma(QStringLiteral("^\\(\\d+(,\\d+)*\\)$"));
  if (!forma.match(Lista).hasMatch())
    throw Exception(QStringLiteral("Lista de movimentos inválida: \"%1\".").arg(Lista));
  return Lista;
}

}  // namespace

void TMovimentoServ::VerificaAlteracaoOutroUsuario(const QString& Operacao)
{
  ::VerificaAlteracaoOutroUsuario(Operacao, DataSet(mcTMov));
}

// The updates are confirmed only after the transaction has returned normally. If the step throws,
// the confirmation is skipped.
void TMovimentoServ::AplicaEmTransacao(const std::function<void()>& Passo)
{
  EmTransacaoMov(Passo);
  FContexto->ConfirmaAtualizacoes();
}

// Binds the service's datasets to the formulas. Each call needs one MovServDesempilha, which the
// callers leave to a TMovServFinal so that an exception cannot leave the datasets on the stack.
// Lancamentos may be null when there are no financial entries.
void TMovimentoServ::EmpilhaFormula(TDataSet* Lancamentos)
{
  // without the formula engine there is nothing to bind
  if (!FormulaMovimento())
    return;
  FormulaMovimento()->EmpilhaDataSets(DataSet(mcTMov), DataSet(mcTItmMov), DataSet(mcTTrbMov), DataSet(mcTTrbItmMov),
                                      nullptr, Lancamentos, DataSet(mcTMovCompl), DataSet(mcTItmMovCompl),
                                      DataSet(mcTPagamento), DataSet(mcTResumoTrbIt), DataSet(mcTMovRatCCu),
                                      DataSet(mcTItmMovRatCCu), DataSet(mcTMovRatDep), DataSet(mcTItmMovRatDep),
                                      DataSet(mcTMovFiscal), nullptr);
  FormulaMovimento()->RestauraFiltros();
}

bool TMovimentoServ::UsaEventoContabil() const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return FTmv && p && p->IntegradoQXRatium() && InteiroTmv("USAREVC") > 0;
}

// Tells whether the open movement gets accounting now. The parameters can be used without a null
// test after the first condition, because UsaEventoContabil is already false when they are absent.
bool TMovimentoServ::MovimentoAContabilizar()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!UsaEventoContabil() || p->ContabilizarOffLine())
    return false;
  TDataSet* cab = DataSet(mcTMov);
  // Zero stands for no current movement, and then the query about unfolded orders is not made.
  const int id = cab && cab->Active() && !cab->IsEmpty() ? cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger() : 0;
  if (GetModoOperacao() == 6 && InteiroTmv("NAOCONTABILIZARDESDOBRADO") != 0 && id > 0)
    return !MovPedidoDesdobrado(id);
  return true;
}

// The accounting date is settled before the event is obtained for the header. The flag is cleared
// last, so a failure leaves the accounting still to be redone. The header stays in edit state;
// posting it is the caller's task.
void TMovimentoServ::PreparaContabilizacaoMovimento(int Parametro)
{
  TDataSet* cab = DataSet(mcTMov);
  MovServEdita(cab);
  MovService()->DefineDataContabilizacao(cab);
  ObtemEventoContabilMov(TipoAtual(), cab, FContabil.get(), -1, Parametro);
  FRecontabilizar = false;
}

// Handles the movements one by one, each in its own transaction. An exception ends the run, and
// the movements before it remain done.
void TMovimentoServ::ExcluiContabilidade(const QStringList& Selecao)
{
  SetModoProcessamento(true);
  TMovServFinal fim([this] { SetModoProcessamento(false); });
  // Permission is checked for the whole selection, joined as "1;2;3", before the first movement is
  // opened.
  TPermissao::VerificaPermissaoMovimentos(OpMov::ExcluirContabilidade, Selecao.join(u';'), true, 0);
  for (const QString& texto : Selecao) {
    const int id = MovServId(texto);
    AbreMovimento(id);
    VerificaAlteracaoOutroUsuario(OpMov::ExcluirContabilidade);
    // the generated lines of both sides go
    for (TMovContextoDataSet i : {mcTMovContDeb, mcTMovContCred})
      if (TDataSet* d = DataSet(i); d && d->Active())
        while (!d->IsEmpty()) {
          // A delete already moves the cursor to another row, so stepping with Next would skip
          // lines. Going back to the first row until the dataset is empty removes them all.
          d->First();
          d->Delete();
        }
    TDataSet* cab = DataSet(mcTMov);
    MovServEdita(cab);
    for (const char* c : {"CONTABILIZADOPORTOTAL", "CODEVENTO", "CODLOTE"})
      cab->FieldByName(QLatin1String(c))->Clear();
    cab->FieldByName(QStringLiteral("STATUSEXPORTCONT"))->SetAsInteger(0);
    cab->Post();
    // The stored accounting entries and the cleared header are written in the same transaction, so
    // the two do not part ways.
    AplicaEmTransacao([this, id] {
      if (MovimentoContabilizado(id))
        ExcluiLancamentosContabeisMov(GetCodColigada(), id);
      FContexto->AplicaAtualizacoes();
    });
  }
}

// The lines are rebuilt only when FRecontabilizar is set. Otherwise they are kept, and just the
// export status and the batch are brought up to date.
void TMovimentoServ::GeraContabilidadeMovimento(int Valor)
{
  if (!MovimentoAContabilizar())
    return;
  TDataSet* cab = DataSet(mcTMov);
  if (FRecontabilizar) {
    // Owns the rows that lancamentos may point to, so it has to outlive their use. It is declared
    // before the guard below, which therefore removes the references before this query is
    // destroyed.
    std::unique_ptr<TQXSQuery> flan;
    TDataSet* lancamentos = nullptr;
    // Entries generated in this session take precedence over those read from the FLAN table.
    if (FFinanceiro && FFinanceiro->TemLancamentosGerados())
      lancamentos = FFinanceiro->LancamentosGerados();
    // without the financial entries' table there are none to bind
    if (!lancamentos && ExisteTabela(DefaultConnection(), QStringLiteral("FLAN"))) {
      QString semBloqueio;
      TContabil::SQLNoLock(semBloqueio);
      flan = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN ") + semBloqueio +
                              QStringLiteral(" WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                          {GetCodColigada(), cab->FieldByName(QStringLiteral("IDMOV"))->AsVariant()});
      lancamentos = flan.get();
    }
    FContabil->SetLancamentosFinanceiros(lancamentos);
    EmpilhaFormula(lancamentos);
    TMovServFinal fim([this] {
      MovServDesempilha();
      FContabil->SetLancamentosFinanceiros(nullptr);
    });
    PreparaContabilizacaoMovimento(Valor);
  }
  FContabil->AtualizaStatusExportCont(cab);
  AtribuiLoteMovimento(FTmv->Campo(QStringLiteral("CODLOTERATIUM"))->GetAsVariant(), cab);
}

// Each movement is generated and applied on its own. When one fails, the handler's answer decides
// whether the run goes on.
void TMovimentoServ::GeraContabilidade(const QStringList& Selecao, int Valor)
{
  SetModoProcessamento(true);
  TMovServFinal fim([this] { SetModoProcessamento(false); });
  TPermissao::VerificaPermissaoMovimentos(OpMov::GerarContabilidade, Selecao.join(u';'), true, 0);
  for (const QString& texto : Selecao) {
    const int id = MovServId(texto);
    AbreMovimento(id);
    VerificaAlteracaoOutroUsuario(OpMov::GerarContabilidade);
    // Forces the lines to be rebuilt even if opening the movement left nothing pending.
    FRecontabilizar = true;
    try {
      GeraContabilidadeMovimento(Valor);
    } catch (const Exception& e) {
      // 2 is the answer when no handler is set, and it ends the run by passing the error on. With
      // another value the next movement is taken.
      int acao = 2;
      if (OnErroContabilizacao) {
        // FIncluindo is true only while the handler runs; the guard restores its former value even
        // if the handler throws.
        const bool incluindo = std::exchange(FIncluindo, true);
        TMovServFinal volta([this, incluindo] { FIncluindo = incluindo; });
        OnErroContabilizacao(this, e, acao);
      }
      // a movement whose accounting failed is put back, never posted with partial lines
      FContexto->CancelaAtualizacoes();
      if (acao == 2)
        throw;
      continue;
    }
    TDataSet* cab = DataSet(mcTMov);
    // PreparaContabilizacaoMovimento leaves the header in edit state, so it is posted before the
    // updates are applied.
    if (cab->State() == dsEdit || cab->State() == dsInsert)
      cab->Post();
    // The journal routine receives only the company and the movement's id, not the datasets, so
    // the pending updates are applied before it runs, within the same transaction.
    AplicaEmTransacao([this, id] {
      FContexto->AplicaAtualizacoes();
      if (MovimentoContabilizado(id))
        ContabilizaMovGravaDiario(GetCodColigada(), id, InteiroTmv("CONTABILIZAPORTOTAL") != 0,
                                  InteiroTmv("ASSOCIASEGNUMEROCONT") != 0, true);
    });
  }
}

// A value other than zero is kept and reused unless Forcar is set; a zero counts as not calculated
// and is worked out again on each call.
void TMovimentoServ::CalculaValorBaseFinanceiro(bool Forcar)
{
  if (FValorBaseFinanceiro != Currency() && !Forcar)
    return;
  TDataSet* cab = DataSet(mcTMov);
  TField* adiantamento = cab->FindField(QStringLiteral("VALORADIANTAMENTO"));
  // A positive advance replaces the formula altogether: with an advance of 150.00 the base is
  // 150.00.
  if (TextoTmv("USARADIANTAMENTO").startsWith(u'A') && adiantamento && Currency(adiantamento->AsFloat()) > Currency()) {
    FValorBaseFinanceiro = Currency(adiantamento->AsFloat());
    return;
  }
  EmpilhaFormula(nullptr);
  TMovServFinal fim([] { MovServDesempilha(); });
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  FValorBaseFinanceiro =
      Currency(CalculaFormula(TextoTmv("CODFRMRATEIOLAN"), DataSet(mcTItmMov), p ? p->NumDecValores() : 2));
}

// Opens another movement to evaluate its formula and then returns to the one that was open. The
// order of the guards matters: the formula's datasets are released first, and the former movement
// is reopened after that. With none open before, nothing is reopened.
Currency TMovimentoServ::ValorIRMovimento(int IdMov)
{
  TDataSet* cab = DataSet(mcTMov);
  const int atual = cab->Active() && !cab->IsEmpty() ? cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger() : 0;
  TMovServFinal volta([this, atual] {
    if (atual > 0)
      AbreMovimento(atual);
  });
  AbreMovimento(IdMov);
  EmpilhaFormula(nullptr);
  TMovServFinal fim([] { MovServDesempilha(); });
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return Currency(CalculaFormula(TextoTmv("CODFRMVALORIRLAN"), DataSet(mcTItmMov), p ? p->NumDecValores() : 2));
}

Currency TMovimentoServ::ValorIRMovimentos(const QString& Lista)
{
  // The ids are gathered first, so the query is not being walked while ValorIRMovimento opens
  // other movements. An id repeated in the list is selected, and added, once.
  QList<int> ids;
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT IDMOV FROM TMOV(nolock) WHERE CODCOLIGADA=:1 AND IDMOV IN ") +
                       MovServLista(Lista),
                   {GetCodColigada()});
  for (; !q->Eof(); q->Next())
    ids << q->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  Currency total;
  for (int id : ids)
    total += ValorIRMovimento(id);
  return total;
}

// Gathers what the generation needs and hands it over in one structure. Without grouping the data
// come from the open movement. With grouping, taxes and shares are replaced by queries over the
// whole list, while header and items remain those of the open movement.
bool TMovimentoServ::GeraLancamentosFinanceiro(bool Agrupar, const QString& Lista, Currency Total)
{
  // The structure holds plain pointers to these queries, so they are declared here to live until
  // the generation has returned.
  std::unique_ptr<TQXSQuery> trbMov, trbItm, ratDep, ratCCu;
  TFinanceiro::TParcelas d;
  d.Cabecalho = DataSet(mcTMov);
  d.Itens = DataSet(mcTItmMov);
  d.TributosMov = DataSet(mcTTrbMov);
  d.TributosItem = DataSet(mcTTrbItmMov);
  d.RatCCusto = DataSet(mcTMovRatCCu);
  d.RatDepto = DataSet(mcTMovRatDep);
  if (Agrupar) {
    // Checked before the list is joined to the statements below.
    MovServLista(Lista);
    const int col = GetCodColigada();
    // Header taxes and item taxes share one table; sequence 0 marks those of the header.
    trbMov = OpenSQLQuery(
        QStringLiteral("select * from ttrbmov(nolock) where codcoligada = :1 and nseqitmmov = 0 and idmov in ") + Lista,
        {col});
    trbItm =
        OpenSQLQuery(QStringLiteral(
                         "select * from ttrbmov(nolock) where codcoligada = :1 and nseqitmmov <> 0 and idmov in ") +
                         Lista,
                     {col});
    Currency liquido;
    std::unique_ptr<TQXSQuery> movs =
        OpenSQLQuery(QStringLiteral("select * from tmov(nolock) where codcoligada = :1 and idmov in ") + Lista, {col});
    for (; !movs->Eof(); movs->Next())
      liquido += Currency(movs->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsFloat());
    d.ValorLiquido = liquido;
    if (!TextoTmv("CODFRMVALORIRLAN").isEmpty())
      d.ValorIR = ValorIRMovimentos(Lista);
    // A net total of zero would make the statements below divide by zero, so 1 is used in its
    // place.
    const double base = liquido == Currency() ? 1.0 : liquido.ToDouble();
    // Percentages are weighted by each movement's net value. With 50% of a movement of 100 and 10%
    // of one of 300 in a department, the base is 400 and the result (50 + 30) / 400 * 100 = 20%.
    ratDep = OpenSQLQuery(QStringLiteral("SELECT TR.CODCOLIGADA, TR.CODFILIAL, TR.CODDEPARTAMENTO,  "
                                         "SUM((TR.PERCENTUAL/100 * T.VALORLIQUIDO)/:1 * 100) AS PERCENTUAL, SUM(VALOR) "
                                         "AS VALOR FROM TMOVRATDEP TR(nolock), TMOV T(nolock)  WHERE TR.CODCOLIGADA = "
                                         ":2  AND   TR.IDMOV IN ") +
                              Lista +
                              QStringLiteral(" AND   TR.CODCOLIGADA = T.CODCOLIGADA AND   TR.IDMOV = T.IDMOV GROUP BY "
                                             "TR.CODCOLIGADA, TR.CODFILIAL, TR.CODDEPARTAMENTO"),
                          {base, col});
    ratCCu =
        OpenSQLQuery(QStringLiteral("SELECT TR.CODCOLIGADA, TR.CODCCUSTO,  SUM((TR.PERCENTUAL/100 * "
                                    "T.VALORLIQUIDO)/:1 * 100) AS PERCENTUAL, SUM(VALOR) AS VALOR FROM TMOVRATCCU "
                                    "TR(nolock), TMOV T(nolock)  WHERE TR.CODCOLIGADA = :2 AND   TR.IDMOV IN ") +
                         Lista +
                         QStringLiteral(" AND   TR.CODCOLIGADA = T.CODCOLIGADA  AND   TR.IDMOV = T.IDMOV  GROUP BY "
                                        "TR.CODCOLIGADA, TR.CODCCUSTO"),
                     {base, col});
    d.TributosMov = trbMov.get();
    d.TributosItem = trbItm.get();
    d.RatDepto = ratDep.get();
    d.RatCCusto = ratCCu.get();
  }
  // For these types the income tax value is zeroed even if the grouped branch has just calculated
  // it.
  if (FCodTmv.startsWith(QLatin1String("3.2"))) {
    d.ValorIR = Currency();
    d.TransfFat = DataSet(mcTMovTransfFat);
  }
  d.CalculaJuros = InteiroTmv("CALCULAJUROS") != 0;
  d.Agrupar = Agrupar;
  d.Total = Total;
  d.Historico = DataSet(mccdsHSTMOV);
  d.Pagamentos = DataSet(mcTPagamento);
  EmpilhaFormula(nullptr);
  TMovServFinal fim([] { MovServDesempilha(); });
  try {
    FResultadoFinanceiro = FFinanceiro->GeraLancamentosParcelas(d);
  } catch (const Exception& e) {
    // The result is reset before the error goes on with its new prefix, so a true from an earlier
    // run does not remain.
    FResultadoFinanceiro = false;
    throw Exception(QStringLiteral("Geração de Lançamentos para o Financeiro: %1").arg(e.Message()));
  }
  return FResultadoFinanceiro;
}

// Marks each selected movement, works out its base value and generates its entries. Without
// grouping every movement gets its own transaction; with grouping the values are summed and the
// entries generated once, at the end.
void TMovimentoServ::GeraFinanceiro(const QStringList& Selecao, bool Agrupar)
{
  if (Selecao.isEmpty())
    return;
  // The first movement selected is the key of a group. The loop runs backwards so that this one is
  // open when the entries are generated. For 10, 11, 12 the order is 12, 11, 10, and all three get
  // IDMOVLCTPECUNO 10.
  const int chave = MovServId(Selecao.first());
  FResultadoFinanceiro = false;
  SetModoOperacao(1);
  SetModoProcessamento(true);
  TMovServFinal fim([this] {
    SetModoOperacao(0);
    SetModoProcessamento(false);
  });
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (Agrupar && !(p && p->AgrupaCfoDifGerarFinanceiro())) {
    // Each text is converted to a number before it goes into the statement.
    QStringList ids;
    for (const QString& t : Selecao)
      ids << QString::number(MovServId(t));
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral(
                         "SELECT DISTINCT CODCOLCFO, CODCFO FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV IN (%1)")
                         .arg(ids.join(u',')),
                     {GetCodColigada()});
    // Counts distinct pairs of company and code, so the same code under two companies makes two.
    int distintos = 0;
    for (; !q->Eof(); q->Next())
      ++distintos;
    if (distintos > 1)
      throw EExceptionMov(
          QStringLiteral("Não é permitido gerar financeiro agrupado para movimentos de Clientes/Fornecedores "
                         "diferentes."));
  }
  TPermissao::VerificaPermissaoMovimentos(OpMov::GerarPecuno, Selecao.join(u';'), true, 0);
  Currency total;
  QString lista;
  for (qsizetype i = Selecao.size() - 1; i >= 0; --i) {
    const int id = MovServId(Selecao.at(i));
    if (Agrupar && !LocalizaMovimento(id))
      throw EExceptionMov(QStringLiteral("Movimentos devem estar carregados antes de gerar lançamentos agrupados."));
    SetModoOperacao(0);
    {
      // The movement is opened in mode 0, and mode 1 returns when this block ends, even if the
      // opening throws.
      TMovServFinal volta([this] { SetModoOperacao(1); });
      AbreMovimento(id);
    }
    VerificaAlteracaoOutroUsuario(OpMov::GerarPecuno);
    try {
      TDataSet* cab = DataSet(mcTMov);
      MovServEdita(cab);
      cab->FieldByName(QStringLiteral("IDMOVLCTPECUNO"))->SetAsInteger(Agrupar ? chave : id);
      cab->FieldByName(QStringLiteral("STATUS"))->SetAsString(QStringLiteral("F"));
      cab->Post();
      // Forced because the field still holds the value of the movement handled before.
      CalculaValorBaseFinanceiro(true);
      if (Agrupar) {
        total += FValorBaseFinanceiro;
        lista += QString::number(id) + u',';
      } else
        total = FValorBaseFinanceiro;
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("\r\n Mensagem original: ") + e.Message());
    }
    // Grouped movements other than the first selected only contribute their value and id.
    if (Agrupar && i != 0)
      continue;
    if (Agrupar)
      lista = u'(' + lista.chopped(1) + u')';
    GeraLancamentosFinanceiro(Agrupar, lista, total);
    AplicaEmTransacao([this] {
      FContexto->AplicaAtualizacoes();
      FFinanceiro->GravaLancamentos(TextoTmv("EDICAONUMEROMOV") != u"M");
    });
    if (OnFinanceiroGerado)
      OnFinanceiroGerado(this, total);
    // Settling comes after the entries have been saved and the event raised. In a grouped run it
    // is called once, with the key movement's id.
    if (InteiroTmv("FATURA") != 0 && PodeAlterarFinanceiro() && InteiroTmv("BAIXARLAN") != 0)
      FFinanceiro->BaixaLancamentosMovimento(id);
  }
}
