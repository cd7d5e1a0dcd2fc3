#pragma once
#include "core/Exception.h"
#include <QtCore/QString>
#include <QtCore/QStringList>

class TQXSProgress;

// What the recalculation asks of the background job that runs it.
class IJobRegeraSaldos {
public:
  virtual ~IJobRegeraSaldos() = default;
  virtual bool JobCancelado() = 0;
};

// Rebuilds, for the selected products, the balances and costs of their locations, lots,
// grid items and branches, the product's totals and costs, the values of the replayed
// items and the stock card from the movements dated after each product's start date.
// RegerarSoFicha rewrites only the stock card of the slot from the stored item values.
// Each product is replayed all or nothing, in a savepoint of the run's transaction (which
// commits a few products at a time) or of the caller's when one is open: a product that
// fails leaves nothing of its replay behind and is named in the summary.
void RegeraSaldosECustos(const QString& QuaisProdutos, const QString& ProdutoIni, const QString& ProdutoFim,
                         int QualSaldo, bool RecalcularReposicao, bool RegerarSoFicha, bool Exclusivo,
                         bool ForcarRegeracaoTotal, bool GravarLog, bool RegerarTodosSaldos, TQXSProgress* Progresso,
                         bool Interativo, const QString& QualCodPrd, IJobRegeraSaldos* Job);

// The folder of the recalculation's log and summary files.
QString PastaLogRegerar();
// The files the last run wrote (log first when there was one).
QStringList ArquivosUltimaRegeracao();
// Some product of the last run failed (it is named in the summary).
bool UltimaRegeracaoComErros();

// The background job kind of the recalculation: its Name=Value parameters (separated by
// ";" or line breaks), its log and error list; cancelled when its queue row's STATUS is -1.
class TJobRegeraSaldosECustos : public IJobRegeraSaldos {
public:
  TJobRegeraSaldosECustos(int IdQueue, const QString& Parametros);
  // 0 when the run ended without error, else 1 (the errors are in Erros).
  int Executa();
  bool JobCancelado() override;
  QString Parametro(const QString& Nome) const;

  int IdQueue = 0;
  QStringList Log;
  QStringList Erros;

private:
  QStringList FParametros;
};

// Estoque > "Regerar Saldos e Custos de Produtos": the dialog of the run's choices.
void RegistraRegeraSaldos();
