/*
 * Turns stored movements into processed ones and hands their stock effect to a registered stock
 * service. ProcessaMovimentos checks the whole list first, then takes each movement through
 * marking, the requests for new financial and accounting entries, the stock update and the save.
 * The stock functions share one service pointer, set by SetEstoqueMov, and each has its own answer
 * for when it is null. The remaining code keeps one postponed column change and picks the
 * movements that have no fiscal coupon yet.
 */
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDEstoqueInterface.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDuMovUtil.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"

namespace {

// Held without ownership: whoever registers the service keeps it alive until it is replaced or
// cleared with null.
IMDEstoqueMov* gProcEstoqueMov = nullptr;

int ProcIdMov(const QString& Texto)
{
  bool ok = false;
  // Surrounding blanks are accepted: " 15 " gives 15. "15a" and an empty text raise instead of
  // passing on as id 0.
  const int id = Texto.trimmed().toInt(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Texto));
  return id;
}

QString ProcTexto(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsString(); }

// Switches the processing mode off when the run ends, also on failure.
class TProcModo {
public:
  explicit TProcModo(TMovimentoServ* Servico) : FServico(Servico) { FServico->SetModoProcessamento(true); }
  ~TProcModo()
  {
    // An exception that leaves a destructor ends the program, so a failure to switch the mode off
    // is swallowed.
    try {
      FServico->SetModoProcessamento(false);
    } catch (...) {
    }
  }
  TProcModo(const TProcModo&) = delete;
  TProcModo& operator=(const TProcModo&) = delete;

private:
  TMovimentoServ* FServico;
};

}  // namespace

IMDEstoqueMov* EstoqueMov() { return gProcEstoqueMov; }

bool TColunaItensAdiada::Adia(const QString& Coluna, const QVariant& Valor, const QList<int>& Itens)
{
  // There is room for one change only. False means that nothing was kept, so the change is still
  // the caller's to write.
  if (Pendente() || Coluna.isEmpty() || Itens.isEmpty())
    return false;
  FColuna = Coluna;
  FValorColuna = Valor;
  FItens = Itens;
  return true;
}

void TColunaItensAdiada::Gravada()
{
  // Column, value and items are cleared together, so nothing of a written change can mix with the
  // next one.
  FColuna.clear();
  FValorColuna = QVariant();
  FItens.clear();
}
void SetEstoqueMov(IMDEstoqueMov* Servico) { gProcEstoqueMov = Servico; }

void AtualizaEstoqueMov(TDataSet* Movimento, TTMV* Tmv, bool Estorna, TObject* Lotes, bool Ultimo)
{
  // A registered service gets the movement whatever its type. Without one, only a type that
  // affects the balance raises; movements of other types can still be processed.
  if (gProcEstoqueMov) {
    gProcEstoqueMov->AtualizaEstoqueMov(Movimento, Tmv, Estorna, Lotes, Ultimo);
    return;
  }
  if (Tmv && Tmv->AfetaSaldo())
    throw Exception(QStringLiteral("O controle de estoque não está disponível."));
}

// Applies the stock effect of a movement as TMOV holds it, or reverses it with Estorna. The result
// tells whether the service was called: a missing service, row or type gives false, not an error.
bool EfeitoEstoqueGravado(int CodColigada, int IdMov, bool Estorna)
{
  IMDEstoqueMov* servico = gProcEstoqueMov;
  if (!servico)
    return false;
  std::unique_ptr<TQXSQuery> cab =
      OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {CodColigada, IdMov});
  if (cab->IsEmpty())
    return false;
  const QString status = ProcTexto(cab.get(), "STATUS");
  if (status == QLatin1String("R") || status == QLatin1String("C"))
    return false;
  // For these movements the flag, not the status, tells whether processing took place: one with
  // status "Z" and FLAGPROCESSADO 0 is left alone.
  if (ProcTexto(cab.get(), "INTEGRAAPLICACAO") == QLatin1String("N") &&
      cab->FieldByName(QStringLiteral("FLAGPROCESSADO"))->AsInteger() != 1)
    return false;
  TTMV* tmv = CacheTMV()->GetTMV(ProcTexto(cab.get(), "CODTMV"));
  if (!tmv || !tmv->AfetaSaldo())
    return false;
  servico->AtualizaEstoqueMov(cab.get(), tmv, Estorna, nullptr, false);
  return true;
}

void TMovimentoServ::ProcessaMovimentos(TSelectionList* Lista)
{
  // The guard spans both loops, so the mode is also switched off when a check raises.
  const TProcModo modo(this);
  const int n = Lista ? Lista->Count() : 0;
  TDataSet* cab = DataSet(mcTMov);
  // every movement is checked before any is changed
  for (int i = 0; i < n; ++i) {
    AbreMovimento(ProcIdMov(Lista->Strings(i)));
    const QString status = ProcTexto(cab, "STATUS");
    if (ProcTexto(cab, "INTEGRAAPLICACAO") != QLatin1String("N")) {
      if (status != QLatin1String("R"))
        throw EExceptionMov(QStringLiteral("Todos os movimentos devem ter Status \"Não Processado\"."));
      continue;
    }
    if (status != QLatin1String("Z") && status != QLatin1String("A"))
      throw EExceptionMov(QStringLiteral(
          "Todos os movimentos incluídos pelo QX Reparana devem ter status \"Terminado\" ou \"A Faturar\"."));
    if (cab->FieldByName(QStringLiteral("FLAGPROCESSADO"))->AsInteger() == 1) {
      QString descricao;
      DescricaoMovimento(cab, descricao);
      throw EExceptionMov(QStringLiteral("O movimento %1 já foi processado.").arg(descricao));
    }
  }
  TDatabase* db = DefaultConnection();
  const TQXSPlugin* plugins = QXSPlugin();
  for (int i = 0; i < n; ++i) {
    // A transaction that is already open belongs to the caller and is neither committed nor rolled
    // back here. Otherwise each movement gets its own: if the third of five fails, the first two
    // stay processed.
    const bool propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    try {
      // The checking pass left the dataset on the last movement of the list, so each one is opened
      // again.
      AbreMovimento(ProcIdMov(Lista->Strings(i)));
      cab->Edit();
      // INTEGRAAPLICACAO "N" keeps its status and gets the flag. The others leave "R" for "A" when
      // the type has GERAMOVPED or FATURA set, and for "N" when it has neither.
      if (ProcTexto(cab, "INTEGRAAPLICACAO") == QLatin1String("N"))
        cab->FieldByName(QStringLiteral("FLAGPROCESSADO"))->SetAsInteger(1);
      else
        cab->FieldByName(QStringLiteral("STATUS"))
            ->SetAsString(RegraTmv("GERAMOVPED") || RegraTmv("FATURA") ? QStringLiteral("A") : QStringLiteral("N"));
      cab->Post();
      SetRegeraFinanceiro(true);
      SetRecontabilizar(true);
      // A plug-in registered for this command takes the place of both the stock update and Salvar;
      // the commit still follows.
      if (!plugins || !plugins->Commands()->IsRegistered(QStringLiteral("ccOnProcessaMov"))) {
        ::AtualizaEstoqueMov(cab, FTmv, false, nullptr, false);
        Salvar();
      }
      if (propria)
        db->Commit();
    } catch (const std::exception& e) {
      const QString mensagem = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                                  : QString::fromLocal8Bit(e.what());
      // A header still being edited would keep the failed values. An error of Cancel is swallowed
      // so that the rollback is reached and the first message is the one reported.
      if (cab->State() == dsEdit || cab->State() == dsInsert)
        try {
          cab->Cancel();
        } catch (...) {
        }
      if (propria && db->InTransaction())
        db->Rollback();
      throw Exception(QStringLiteral("Erro na gravação do movimento: %1\r%2").arg(QString(), mensagem));
    }
  }
}

std::unique_ptr<TSelectionList> TMovimentoServ::MovimentosSemCupom(TSelectionList* Lista)
{
  auto resultado = std::make_unique<TSelectionList>();
  TDataSet* cab = DataSet(mcTMov);
  for (int i = 0; Lista && i < Lista->Count(); ++i) {
    AbreMovimento(ProcIdMov(Lista->Strings(i)));
    if (ProcTexto(cab, "STATUS") == QLatin1String("C"))
      continue;
    // Either number alone is enough to leave the movement out. A null or empty list also ends in
    // the error below, so a returned list has at least one id.
    if (cab->FieldByName(QStringLiteral("NUMEROCAIXA"))->IsNull() &&
        cab->FieldByName(QStringLiteral("NUMEROCUPOM"))->IsNull())
      resultado->AddSelecao(cab->FieldByName(QStringLiteral("IDMOV"))->AsString());
  }
  if (resultado->Count() == 0)
    throw EExceptionMov(
        QStringLiteral("Já foram emitidos cupons fiscais para todos os movimentos válidos selecionados"));
  return resultado;
}
