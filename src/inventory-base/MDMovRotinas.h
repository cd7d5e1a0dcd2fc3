#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>

// Movement routines of the session's company that the movement checks ask.
bool MovContabilidadeExportada(int IdMov);
bool MovEscrituracaoCancelada(int IdMov);
bool MovGeradoPelaProducao(int IdMov);
bool MovimentoLancamentosAgrupados(int IdMov, int IdMovLctPecuno, int FlagAgrupadoPecuno);
bool MovItensCotados(int IdMov);
bool MovPedidoDesdobrado(int IdMov);
bool MovProducaoPermiteFaturar(int IdMov);
bool MovProducaoPermiteExcluir(int IdMov);
bool MovProducaoPermiteCancelar(int IdMov);
// The re-invoicing movement's id in IdMovRefat when there is one.
bool MovRefaturado(int IdMov, int& IdMovRefat);
bool MovRefaturado(int IdMov);
QString MovStatusProducao(int IdMov);
bool MovTemBoletoEmitido(int IdMov);
bool MovTemCopiaPorReferencia(int CodColigada, int IdMov);
bool MovTemFaturaOutraOrigem(int IdMov);
bool MovTemLanExtrato(int IdMov);
bool MovTemNotasRateadasCTRC(int IdMov);
bool UsaObjetoManutencao(const QString& IdObjRN);
// False with the message when the work-account sheet forbids changing the movement.
bool VerificaBaixaContaTrabalho(const QString& CodTmv, int IdMov, QString& Mensagem);

// Whether the production status flag of a movement's orders allows billing; installed by the
// production module (none: orders hold the billing).
extern std::function<bool(int Flag, int IdMov)> ProducaoStatusPermiteFaturar;

// Accounting integration: the rows of its parameter table CPARAM.
inline constexpr int IdParamFechamentoContabil = 90;
inline constexpr int IdParamMultiplasMoedas = 110;
bool MovimentoContabilizado(int IdMov);
// The accounting closing date (CPARAM row 90); null when there is none.
QDateTime DataFechamentoContabil(int CodColigada);
bool UsarMultiplasMoedas(int CodColigada);
