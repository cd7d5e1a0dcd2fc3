#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>

class TDataSet;
class QVariant;

// The value components of one financial entry at a base date. The order of the fields
// is the order plug-ins receive them in.
struct TValoresLan {
  Currency Valor;
  Currency Capitalizacao;
  Currency Desconto;
  Currency Juros;
  Currency Devolucao;
  Currency Adiantamento;
  Currency ValorOp[8];
  Currency ValorCalculado;
  Currency ValorAdicional;
  Currency NotaCredito;
  Currency IRRF;
  Currency INSS;
  Currency SestSenat;
  Currency JurosVendor;
  Currency DiferencaBaixaParcial;
  Currency Multa;
  Currency Tributos;
  Currency AjustePlugin;
  Currency ValorAtualizado;
};

// Every operation reads the entry from a dataset positioned on its FLAN row and the
// financial parameters of the current company.

// The value of a formula of the entry (GFORMULA of application "F"), run on the entry
// row (PARMQRY reads its columns); a negative result is 0 unless MantemSinal. An empty
// code is 0.
Currency AvaliaFormulaLan(TDataSet* Lancamento, const QString& Formula, bool MantemSinal = false);

// The date, or the next working day of the branch's calendar.
QDate ProximoDiaUtilFilial(int CodFilial, const QDate& Data);
QDate SomaMeses(int Meses, const QDate& Data);
QDate DataConversaoBaixa(TDataSet* Lancamento);

double CotacaoMoeda(const QString& Moeda, const QDate& Data);
double CotacaoMoedaLancamento(TDataSet* Lancamento, const QDate& Data);
double FatorMoedaLancamento(TDataSet* Lancamento, const QDate& Data);
Currency ValorOriginalConvertido(TDataSet* Lancamento, const QDate& Data);
Currency ValorIndexado(const QString& Indexador, Currency Valor, const QDate& De, const QDate& Ate);
QString GetMoedaCaixa(int Coligada, const QString& CodCxa);
bool AtribuiMoedaContaCaixa(const QString& Moeda);
Currency ConverteValorParaMoedaNacional(const QString& Moeda, const QDate& Data, Currency Valor);
Currency ValorLancamentoMoedaNacional(TDataSet* Lancamento, const QDate& Data);
int CasasDecimaisMoeda(const QString& Moeda);
// The weighted check digit of a text of digits.
int DigitoVerificador(const QString& Digitos, int Modulo, const QString& Pesos, bool SubtraiNove);
double ValorDeUnidadesMoeda(int Decimais, qint64 Unidades);

// The parameter name of optional value N, its column ("VALOROP1" ... "VALOROP8", empty
// for other numbers) and its sign for the side PagRec (0 when it does not count).
QString NomeValorOpcional(int N);
QString CampoValorOpcional(int N);
int SinalValorOpcional(int PagRec, int N);

Currency CalculaValorCapitalizacao(TDataSet* Lancamento, const QDate& DataBase);
Currency CalculaCapitalizacao(TDataSet* Lancamento, const QDate& De, const QDate& Ate);
Currency CalculaDesconto(TDataSet* Lancamento, bool RegrasData, const QDate& DataBase);
Currency CalculaJurosDia(TDataSet* Lancamento, const TValoresLan& Valores, const QDate& Vencimento,
                         const QDate& DataBase);
bool MultaAplicavel(TDataSet* Lancamento, const QDate& Vencimento, const QDate& DataBase);
Currency CalculaMulta(TDataSet* Lancamento, const TValoresLan& Valores, const QDate& Vencimento, const QDate& DataBase);
// Withheld taxes: the rows of Tributos (those of the entry's IDLAN when the rows carry
// it) when it is open, else the entry's FTRBLAN rows.
Currency ValorTributosLan(TDataSet* Lancamento, TDataSet* Tributos, const QDate& DataBase);
Currency ValorINSSLan(TDataSet* Lancamento);
Currency CalculaValorOpcional(TDataSet* Lancamento, int N, const QDate& DataBase);
Currency SomaComponentes(TDataSet* Lancamento, const TValoresLan& Valores, bool ComJuros, bool ComMulta);

void InicializaValoresLan(TValoresLan& Valores);
// TributosLidos: the entry's tax rows as opened for it, if the caller has them; open, empty and
// unchanged, they stand for the database's sum (none) without reading it.
void CalculaValorAtualizado(TDataSet* Lancamento, TValoresLan& Valores, bool RegrasData, const QDate& DataBase,
                            bool NaoLido, bool CalculaJurosMulta, bool ConverteValor,
                            TDataSet* TributosLidos = nullptr);
// The net value at DataBase; Composicao (when given) receives the composition text.
Currency CalculaValorLiquido(TDataSet* Lancamento, TDataSet* Tributos, bool CalculaBaixados, const QDate& DataBase,
                             QString* Composicao = nullptr, bool NaoLido = false,
                             Currency ValorNotaCredito = Currency());
Currency ValorLiquidoNaData(TDataSet* Lancamento, TDataSet* Tributos, bool CalculaBaixados,
                            QString* Composicao = nullptr, bool NaoLido = false,
                            Currency ValorNotaCredito = Currency());
Currency ValorLiquidoPorId(int IdLan, const QDate& Data);
// The net values of the open return entries linked to the entry (IDDEVOLUCAO).
Currency ValorDevolucoesVinculadas(TDataSet* Lancamento, const QDate& Data);
Currency ValorLiquidoNoVencimento(TDataSet* Lancamento);
Currency CalculaDiferencaBaixaParcial(TDataSet* Lancamento, TValoresLan& Valores, const QString& Moeda,
                                      Currency Tributos, bool Recalcula);
Currency CalculaValorAtualizadoMoeda(TDataSet* Lancamento, TValoresLan& Valores, const QDate& DataBase,
                                     const QDate& NaoLida = QDate());
void RecalculaJurosEDescontos(TValoresLan& Valores, TDataSet* Lancamento);
void ConverteValoresLancamento(TValoresLan& Valores, TDataSet* Lancamento, const QDate& Data, double Taxa);
void AtribuiValoresLancamento(TDataSet* Lancamento, const TValoresLan& Valores);
void LeValoresLancamento(TDataSet* Lancamento, TValoresLan& Valores);
void ValidaMoedasAdiantamentos(TDataSet* Lancamento);
Currency ValorCodBarrasBanco(const QString& NumBanco, int IdLan, int TipoPadrao, Currency Valor);
// The same with the bank's FBANCOLAYOUTS.VALORCODBARRAS already read (null when it has no row).
Currency ValorCodBarrasBanco(const QVariant& Tipo, int IdLan, int TipoPadrao, Currency Valor);
