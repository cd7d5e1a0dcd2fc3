#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

class TDataSet;
class TTMV;

// Movement routines of the session's company that the movement checks ask. A table of a
// module that is not installed answers as if it held no row.
bool MovContabilidadeExportada(int IdMov);
// LCTREFINT of the movement's active accounting posting; -1 without one.
QVariant MovLancamentoContabilExportado(int CodColigada, const QVariant& IdMov);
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
// The first letter of the type's USACONTATRABALHO; a blank when it cannot be read.
QChar UsaContaTrabalhoTmv(const QString& CodTmv);

// The same questions under the names the movement core asks them by.
inline bool FinanceiroAgrupadoOutroMov(int IdMov, int IdMovLctPecuno, int FlagAgrupadoPecuno)
{
  return MovimentoLancamentosAgrupados(IdMov, IdMovLctPecuno, FlagAgrupadoPecuno);
}
inline bool MovTemLanCNAB(int IdMov) { return MovTemBoletoEmitido(IdMov); }
inline bool FaturaMovDivergente(int IdMov) { return MovTemFaturaOutraOrigem(IdMov); }
inline bool MovDesdobradoExiste(int IdMov) { return MovPedidoDesdobrado(IdMov); }
inline bool MovTemItensCotacao(int IdMov) { return MovItensCotados(IdMov); }
inline bool MovDestinoRelacaoV(int CodColigada, int IdMov) { return MovTemCopiaPorReferencia(CodColigada, IdMov); }
inline bool CtrcRateado(int IdMov) { return MovTemNotasRateadasCTRC(IdMov); }
inline bool MovTemLafCancelado(int IdMov) { return MovEscrituracaoCancelada(IdMov); }
inline bool ProducaoFlagPermitido(int IdMov) { return MovProducaoPermiteFaturar(IdMov); }
inline bool ProducaoFlagLivre(int IdMov) { return MovProducaoPermiteExcluir(IdMov); }
inline bool ProducaoFlagLivre2(int IdMov) { return MovProducaoPermiteCancelar(IdMov); }
inline bool MovTemEstoqueProducao(int IdMov) { return MovGeradoPelaProducao(IdMov); }
inline QString StatusProducaoMov(int IdMov) { return MovStatusProducao(IdMov); }
// The re-invoicing movement made from the movement's items; 0 when none.
int MovRefaturamento(int IdMov);

// Financial entries, invoices and the type's financial settings.
bool MovPossuiFinanceiro(TDataSet* Movimento, TTMV* Tmv);
bool MovTemLancamentos(int IdMov);
bool CopiaLanctosPedido(int ModoOperacao, TTMV* Tmv);
bool CopiaLanctosPedFat(int ModoOperacao, TTMV* Tmv);
bool FinanceiroIntegraContabil();
bool TmvTemTipoDocumento(const QString& CodTmv);
// The kind (EDEVOLUCAO) of the type's duplicate-entry document type; 0 when it names none.
int EDevolucaoDocTmv(TTMV* Tmv);
bool TmvDocTipo9ou10(TTMV* Tmv);
bool TmvSemFormulaIRDocTipo5ou10(TTMV* Tmv);

// Accounting.
bool TmvUsaEventoContabil(TTMV* Tmv);
bool DeveContabilizarMov(TTMV* Tmv, int IdMov, bool VerificaDesdobrado);
bool MovContabilizado(int IdMov);
bool MovContabilizacaoIntegrada(int IdMov);

// Status, stock and relations.
bool MovInvalidavelEstoque(TDataSet* Movimento);
bool StatusPermiteCancelar(TTMV* Tmv, const QString& Status, const QString& IdObjOf, int Modo);
bool TmvInsereItensOutroMov(TTMV* Tmv);

// Stock cost.
QChar EfeitoSaldoA2Tmv(const QString& CodTmv);
int TipoCalculoCustoPrd(int IdPrd);
bool PrdCustoCalculado(int IdPrd);
bool AjustaSaldoFinanceiroItem(int IdPrd, const QString& CodTmv);
bool AjustaSaldoFinanceiroMov(int IdMov, const QString& CodTmv);

// "STATUS:" + the status codes of the type's class + "," + their descriptions, for the
// status choice of the movement list and filter.
QString ListaStatusMov(const QString& CodTmv);
// Whether the day exists in the month of the server's date (of Hoje when given).
bool DiaDentroDoMes(int Dia);
bool DiaDentroDoMes(int Dia, const QDate& Hoje);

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
