#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>

// Service tax (ISS) data of a movement, construction-site balances and readers of the
// fiscal parameters.

class TDataSet;

// Sets CODETDMUNSERV and CODMUNSERVICO of a header being edited or inserted.
void PreencheMunicipioServico(TDataSet* Movimento, const QString& Estado, const QString& Municipio);
// The service code of a product in a municipality (of its ISS rows, the last filled one).
QString CodigoServicoMunicipio(int IdPrd, const QString& Estado, const QString& Municipio);
// The header's CODIGOSERVICO: the greatest service code of its items' products.
void DefineCodigoServico(TDataSet* Movimento, TDataSet* Itens);

// The rate of the last row of that fiscal kind with a positive base.
bool AliquotaPorTipoFiscal(const QString& TipoTribFisc, TDataSet* Tributos, Currency& Aliquota);
Currency BaseItemPorTipoFiscal(const QString& TipoTribFisc, TDataSet* Tributos, int NSeqItmMov);
// Some ISS row with a positive base is withheld (collection kind 2 or 4).
bool TemIssRetido(TDataSet* Tributos);

// The period of the month before the given one; 0 when none.
int IdPeriodoAnterior(int CodColigada, int CodFilial, const QString& CodTrb, int Mes, int Ano);
Currency SaldoMateriaisPeriodoAnterior(int CodColigada, int CodFilial, int IdPrj, int Mes, int Ano);
Currency SaldoSubempreitadaPeriodoAnterior(int CodColigada, int CodFilial, int IdPrj, int Mes, int Ano);
Currency SaldoMateriaisAnterior(int IdPrj, int CodFilial, const QDate& Data);
Currency SaldoSubempreitadaAnterior(int IdPrj, int CodFilial, const QDate& Data);
// The month's deductions of the other exit movements of the branch and project.
Currency DeducaoMateriaisMes(int IdPrj, int CodFilial, int IdMov, const QDate& Data);
Currency DeducaoSubempreitadaMes(int IdPrj, int CodFilial, int IdMov, const QDate& Data);

bool DeduzMateriais(int CodColigada, int CodFilial, bool Habilitado);
bool DeduzSubempreitada(int CodColigada, int CodFilial, bool Habilitado);

void AtualizaGuiaPeriodo(int CodColigada, int IdGuia, Currency Multa, Currency Juros, Currency Deducao, Currency Pago);

bool ApuracaoIntegrada();
bool TipoUsaApuracao(const QString& CodTmv);
bool TipoUsaApuracaoPropria(const QString& CodTmv);
