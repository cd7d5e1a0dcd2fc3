#pragma once
#include "PEuParamLista.h"
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QtGlobal>
#include <variant>
#include <vector>

class TDataSet;

// How a parameter is held: flag, integer, small integer (cut to 16 bits), text of at most
// its width, amount, date (days since 30/12/1899, 0 no date), a flag the presence of its
// row turns on, and one the presence of its row turns off.
enum class TTipoCampoPecuno : quint8 { Logico, Inteiro, Curto, Texto, Valor, Data, Presenca, Ausencia };

using TLogicoPecuno = bool;
using TInteiroPecuno = int;
using TCurtoPecuno = qint16;
using TTextoPecuno = QString;
using TValorPecuno = double;
using TDataPecuno = double;
using TPresencaPecuno = bool;
using TAusenciaPecuno = bool;

// The financial parameters of the last company loaded. One record for the whole run,
// reached through ParametrosPecuno(); only the loader, the defaults and the parameter
// dialog write it.
class TPECXParametros {
public:
#define QX_PE_CAMPO(Id, Nome, Tipo, Largura, Numero, Texto) T##Tipo##Pecuno Nome{};
  QX_PARAMETROS_PECUNO(QX_PE_CAMPO)
#undef QX_PE_CAMPO
  // Not a parameter: lookups of cost centres show every cost centre (GCCUPAR.LOOKUPTODOS
  // other than "F"); set when the defaults are applied.
  bool VisualizarLookupsTodosCCU = false;
};

TPECXParametros* ParametrosPecuno();

// One line of the parameter table.
struct TParametroPecuno {
  using TCampo = std::variant<bool TPECXParametros::*, int TPECXParametros::*, qint16 TPECXParametros::*,
                              QString TPECXParametros::*, double TPECXParametros::*>;
  int Id;
  const char* Nome;
  TTipoCampoPecuno Tipo;
  int Largura;  // texts: the most characters kept
  double Padrao;  // default of flags, numbers and amounts
  const char* PadraoTexto;  // default of texts (UTF-8)
  TCampo Campo;
};

// Every parameter, in the order the dialog groups them.
const std::vector<TParametroPecuno>& TabelaParametrosPecuno();
// The parameter of an ID; nullptr for an ID the table does not list.
const TParametroPecuno* ParametroPecuno(int Id);
// The field's value of a record as a variant (bool, int, QString or double).
QVariant ValorCampoPecuno(const TPECXParametros& Parametros, const TParametroPecuno& P);

// Storage kind of an ID: 1 flag, 2 date, 3 text, 4 integer, 5 amount, 0 unknown.
int TipoParametro(int Id);

// The financial module's current company.
int CodColigadaAtual();

namespace PEuParam {
// Defaults, then the current company's rows; a company without rows gets the defaults
// stored. True when the company had rows. (Named apart from the general parameters' hook
// of the same name.)
bool CarregaParametrosPecuno();
}  // namespace PEuParam

// Every field takes its default.
void AplicaDefaultsParametros();
// Applies the consistency rules, then writes every parameter for the current company, in
// one transaction (a failure leaves the stored rows as they were).
void GravaParametrosPecuno();
// One parameter of a company (-1: company 0 when Compartilhado, else the current one).
// False when the row does not exist; the value then is that of a missing row. An ID the
// table does not list leaves the value unchanged.
bool LeParametro(int Id, bool& Valor, int CodColigada = -1, bool Compartilhado = false);
bool LeParametro(int Id, int& Valor, int CodColigada = -1, bool Compartilhado = false);
bool LeParametro(int Id, QString& Valor, int CodColigada = -1, bool Compartilhado = false);
// Amounts and dates (days since 30/12/1899).
bool LeParametro(int Id, double& Valor, int CodColigada = -1, bool Compartilhado = false);
// Writes one parameter for company 0 (Compartilhado) or the current company.
void GravaParametro(int Id, const QVariant& Valor, bool Compartilhado = false);
// The TEXTO of the query's current row as an amount (comma decimal; blank is 0).
double LeValorParametro(TDataSet* Query);
// The TEXTO of the query's current row as a date (dd/mm/yyyy[ hh:mm:ss]; blank is 0).
double LeDataParametro(TDataSet* Query);
// The fixed forms of FPARAM.TEXTO, both ways. Reading a text that is not one raises the
// conversion error.
QString TextoValorParametro(double Valor);
double ValorTextoParametro(const QString& Texto);
QString TextoDataParametro(double Data);
double DataTextoParametro(const QString& Texto);
// True unless the current company's GCCUPAR.LOOKUPTODOS is "F" (no row counts as "F").
bool UsaLookupTodosCCusto();
// Raise when a parameter needed to generate income-tax or social-security entries is empty.
void ConsisteParametrosIR();
void ConsisteParametrosINSS();
