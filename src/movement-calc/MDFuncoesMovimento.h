#pragma once
#include "MDFORMUL.h"
#include "QXFormula.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <map>
#include <vector>

// The movement formula library: the catalogue of its 300 functions with their lookups,
// and the callbacks of the table readers, cursor functions, dates, texts and reserved
// codes.

// One function of the library as the catalogue registers it.
struct TFuncaoMovimento {
  const char* Codigo;
  const char* Descricao;
  int Resultado;
  QList<int> Parametros;  // {tpSemParametros}: none
};

// The 300 functions, the reserved codes last.
const std::vector<TFuncaoMovimento>& CatalogoFuncoesMovimento();

// Callbacks of the library by code. A code without one answers the engine's initial
// value (number 0).
using TCallbacksMovimento = std::map<QString, TCallbackFormula>;
// Table readers, cursor functions and column helpers.
void CallbacksTabelasMovimento(TCallbacksMovimento& Callbacks);
// Dates, small texts and the reserved codes.
void CallbacksDatasTextosMovimento(TCallbacksMovimento& Callbacks);
// Taxes, movement and item values, apportionments and commissions.
void CallbacksValoresMovimento(TCallbacksMovimento& Callbacks);
// Financial entries, payment terms, currencies and contracts.
void CallbacksFinanceirosMovimento(TCallbacksMovimento& Callbacks);
// Related movements, orders, advances, production structures, turnover and item lists.
void CallbacksRelacoesMovimento(TCallbacksMovimento& Callbacks);
// Every callback the library has.
TCallbacksMovimento CallbacksMovimento();

// Fills the catalogue: the framework's built-in functions, then the 300 movement
// functions and the lookups of their parameters.
void RegistraCatalogoMovimento(TFuncoesFormula& Catalogo);

// Shared by the library's functions.

// Puts the requested roles (TPedidoPosicao bits) of the movement engine on the running
// formula's keys; nothing without the engine.
void PedeDataSets(quint32 Pedidos);
// The snapshot of the innermost running movement formula (empty outside a run).
const TDadosInstancia& DadosFormula();

// True when parameter Indice has type Tipo; otherwise the warning "Parâmetro %d da
// função %s deve ser do tipo %s" / "Erro na fórmula %s", result 0, false.
bool ConfereTipoParametro(const QString& Funcao, const TValorFormula* Parametros, TValorFormula& Resultado, int Tipo,
                          int Indice);
// Presets the result by the kind letter of parameter 2: "D" the empty date, "I" and "V"
// 0, "S" an empty text; other letters leave it alone.
void IniciaResultadoPorTipo(const QString& Funcao, const TValorFormula* Parametros, TValorFormula& Resultado);
// The column named by parameter 1 of the dataset's current row; a number is rounded by
// the column's name (costs, weights, other values).
void LeCampoTabela(TDataSet* DataSet, const QString& Funcao, const TValorFormula* Parametros, TValorFormula& Resultado);
// A text result kept alive by the engine.
void ResultadoTexto(TValorFormula& Resultado, const QString& Texto);
// Today's date as the system's short date text read back.
TDataPacked DataDoSistema();

// The item fiscal rows (keyed by IDMOV and NSEQITMMOV, unsaved rows included) of the open
// movement whose header a caller pushed into the TMOV role; nullptr when that header is not
// an open movement's. The movement core installs the search; without one TABITMMOVFISCAL
// reads the stored rows.
using TItensFiscaisMovimento = std::function<TDataSet*(TDataSet* Cabecalho)>;
void InstalaItensFiscaisMovimento(TItensFiscaisMovimento Busca);
TDataSet* ItensFiscaisMovimento(TDataSet* Cabecalho);

// The production centres of a product: for each structure the product is a component of,
// the centres of its production processes, in the order the database gives them. One
// caller at a time.
class TConsultaCentro {
public:
  void CentrosDoProduto(int IdProduto, QStringList& Lista);
};
TConsultaCentro* ConsultaCentro();
