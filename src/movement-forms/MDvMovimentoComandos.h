#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>

class TfvMovimento;

// The movement list's commands on its marked movements (billing, deletion, cancellation,
// item reversal, financial and accounting runs, the billing status correction),
// registered under their component names at start-up.
void RegistraComandosMovimento();

// Runs one of the list's commands as its menu item and button do.
void FaturaPedidos(TfvMovimento* Visao);
void CorrigeStatusFaturamento(TfvMovimento* Visao);
// The documents of the marked movements through the print dialog.
void ImprimeDocumentosMarcados(TfvMovimento* Visao);
// The marked movements processed together by the movement data module: all or none.
void ProcessaGrupoMarcados(TfvMovimento* Visao);
// The current movement through the named action "MovMovProcessarMovAction".
void ProcessaMovimentoAtual(TfvMovimento* Visao);
void ExcluiMovimentosMarcados(TfvMovimento* Visao);
void GeraFinanceiroMarcados(TfvMovimento* Visao);
void CancelaMovimentoAtual(TfvMovimento* Visao);
void EstornaItensNaoRecebidos(TfvMovimento* Visao);
void GeraContabilizacaoMarcados(TfvMovimento* Visao);
void ExcluiContabilizacaoMarcados(TfvMovimento* Visao);
// Through the operations' services "EstornaContabilidadeMovimento" (type code, header
// dataset on the movement, text, date: null when none was chosen) and "ReabreFinanceiro"
// (type code, IDMOV, IDMOVLCTPECUNO, grouped).
void EstornaContabilizacaoMarcados(TfvMovimento* Visao);
void ReabreFinanceiroMarcado(TfvMovimento* Visao);
// The marked movements with financial entries, in one call of the financials' service
// "VinculaDevolucao" (pairs: mode 1 for "1.2" types, else 2; IDMOV), which shows them one
// after the other in one dialog.
void VinculaDevolucao(TfvMovimento* Visao);

// The request handed to the cancellation form: every value escaped.
QString RequisicaoCancelamento(int CodColigada, const QString& CodUsuario, const QDate& Data, int IdExercicio,
                               int IdMov, const QString& Motivo, int CodFilial);
// The request handed to the item reversal form.
QString RequisicaoEstornoItens(int IdMov, int CodColigada, int IdExercicio, int CodFilial);
