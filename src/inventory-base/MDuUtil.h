#pragma once
#include "core/Currency.h"
#include "core/Exception.h"
#include <QtCore/QChar>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

class QObject;
class QProgressBar;
class qxdbEditMask;
class TDataSet;

// The module's exception: a list that would pass its row limit.
class MdException : public Exception {
public:
  using Exception::Exception;
};

// Rounding and decimals. Money keeps four decimals at most.
Currency ArredondaOuTruncaValor(int Decimais, bool Arredonda, double Valor);
// Rounds when the module parameter ArredondaOuTrunca is "A", else truncates.
Currency ArredondaValorParametro(int Decimais, double Valor);
// Halves away from zero, judged on the 15-digit text of the scaled value.
double ArredondaDecimal(int Decimais, double Valor);
// Price rules: "C" cents, "D" tens, other texts starting "D" or "E" hundreds; any other
// rule leaves the price alone.
double ArredondaRegraPreco(const QString& Regra, int Limite, double Preco);
// "0" no balance, "E" several; one bit gives "1".."9", "A".."D", "F".."J", "L".."P".
QChar CodigoSaldoPorMascara(int Mascara);
// Decimal places of a value of the product (0 or less: none) for the balance of the mask.
int CasasDecimaisValor(int IdPrd, int MascaraSaldo);
bool TestaBits(int Valor, int Mascara);
// True below 1 or for a power of two.
bool PotenciaDeDois(int Valor);
Currency VariantParaCurrency(const QVariant& Valor);
// The default for a blank text; bad text raises EConvertError.
Currency StrToCurrDef(const QString& Texto, Currency Padrao);

// Code masks: "#", "A", "L", "Q", "_", "a", "l" are mask characters, the rest literals.
int NiveisMascara(const QString& Mascara);
// The level the code reaches under the mask; 0 when it does not fit.
int NivelCodigo(const QString& Mascara, const QString& Codigo);
// The code of the level above; a first-level code is its own parent.
QString CodigoPai(const QString& Mascara, const QString& Codigo);
bool MascaraLivre(const QString& Mascara);
QString PadraoLikeMascara(const QString& Mascara);
// "E", "M", "G" or "O": the field takes part.
bool TipoEdicaoValido(const QString& Edicao);
// A code edit with a free-text mask takes any text, of any length, and incomplete codes.
void AjustaMascaraVazia(qxdbEditMask* Edit);

// One-line database tests on the default database.
bool ExisteCampoDicionario(const QString& Tabela, const QString& Coluna);
QString EmailUsuario(const QString& CodUsuario);
bool EstadoNacional(const QString& CodEtd);
// Raises "Código de receita inválido para o tributo %s" for an unknown receipt code.
void ValidaCodigoReceitaIrrf(const QString& CodReceita, const QString& CodTrb);
bool RelatorioDocumentoFiscal(int IdRelatorio);
bool MovimentoNaoBloqueado(int CodColigada, int IdMov);
// The stock closing date in force: the company's, or with closing per balance the
// earliest of the ten.
QDateTime DataFechamentoEstoqueEfetiva();
// The unit's base unit; empty when the unit is unknown.
QString UnidadeBase(const QString& CodUnd);
// Whether values carry a currency: not when the company works integrated with the financial
// module and that module does not use currencies.
bool UsaMoeda();

// A query's SQL with its parameter values written in; a table's SELECT; else empty.
QString TextoSQLDataSet(TDataSet* DataSet);
// Raises MdException when the dataset would give more than Maximo rows (0 or less: no
// limit). The rows are counted with the query's own parameters.
void VerificaLimiteLinhas(TDataSet* DataSet, int Maximo, const QString& Descricao);
// The expression with each occurrence of the name that follows no "." or letter
// qualified by the prefix.
QString SubstituiNomeCampo(const QString& Expressao, const QString& Campo, const QString& Prefixo);
// The condition or order with each whole bare name (outside quoted texts, neither a
// parameter nor part of a qualified name) replaced by what Troca gives for it.
QString TrocaNomesSoltos(const QString& Texto, const std::function<QString(const QString& Nome)>& Troca);

// The counter key of a series and a branch.
QString ChaveContador(const QString& Serie, int Filial);
// One condition line of a stored user filter.
QString MontaChaveParametro(int Sequencia, const QString& Campo, const QString& Valor, const QString& Conector,
                            const QString& Abre, const QString& Fecha);
int PrioridadeABC(const QString& Classe);
QString RepeteCaracter(QChar C, int N);
// Exactly Largura long: padded by the alignment (0 after, 1 before, 2 both sides; any
// other leaves a short text as it is), or cut with a final ".".
QString AjustaTexto(const QString& Texto, int Largura, int Alinhamento = 0);
QChar PrimeiroCaracter(const QString& Texto);
// The text "-1" counts as no integer.
bool ValidaInteiro(const QString& Texto);
void RemoveElementoArray(QVariantList& Valores, int Indice);
QDateTime DataHoraSemMilissegundos();
// "TabVisible" when the component has it, else its visibility.
bool GetVisivel(QObject* Componente);
void SetVisivel(QObject* Componente, bool Valor);
// One step; back to the minimum at the maximum.
void AvancaProgresso(QProgressBar* Barra);

// Filter texts by company: "(CODCOLIGADA = c)", and that restricted to rows that take
// entries.
QString FiltroCodColigada(int CodColigada);
QString FiltroCodColigadaPermiteLanc(int CodColigada);
// True when the financial document type of the current company has EDEVOLUCAO 2.
bool TipoDocEDevolucaoMD(const QString& CodTdo);
// Decimals of a unit price of the product (0: none) from the price source code.
int CasasDecimaisPreco(int IdPrd, const QString& OrigemPreco);
// The date of that day in that month; a day beyond the month's end goes into the next
// month when ProximoMes, else it is cut to the month's last day.
QDate CalculaDataVencimento(int Dia, int Mes, int Ano, bool ProximoMes);
