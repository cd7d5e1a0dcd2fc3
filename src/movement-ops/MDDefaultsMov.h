#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>

class TClientDataSet;
class TDataSet;
class TParam;
class TParams;
class TTMV;
class TNomeCampoTMV;
class TQXSQuery;
struct TRegistroOperacao;

// Default values of a movement created by program: its header from the movement type, then
// from the customer/supplier's or the representative's default row, then the values derived
// from those already set; its items from the type, the product and the header. The header
// and the item are the named parameters of the insert statements that will write them.
// Nothing here posts anything or starts a transaction.

// Small helpers over a parameter record.
namespace regmov {
inline QString L(const char* Texto) { return QString::fromLatin1(Texto); }
TParam* Param(TParams* Registro, const QString& Nome);
// NULL or the empty text.
bool Vazio(TParams* Registro, const QString& Nome);
bool Nulo(TParams* Registro, const QString& Nome);
QVariant Valor(TParams* Registro, const QString& Nome);
// Typed by the value (text, integer, decimal, date); an invalid value clears it, keeping its type.
void Atribui(TParams* Registro, const QString& Nome, const QVariant& Valor);
// The type's value, or NULL when the type holds none.
void CopiaDoTipo(TParams* Registro, const QString& Nome, TTMV* Tipo, const QString& Parametro);
QString TextoTipo(TTMV* Tipo, const QString& Parametro);
int InteiroTipo(TTMV* Tipo, const QString& Parametro);
bool LigadoTipo(TTMV* Tipo, const QString& Parametro);
bool EditavelTipo(TTMV* Tipo, const QString& Parametro);
// The same by a name with a slot: the type keeps the parameter it found for it.
void CopiaDoTipo(TParams* Registro, const QString& Nome, TTMV* Tipo, const TNomeCampoTMV& Parametro);
QString TextoTipo(TTMV* Tipo, const TNomeCampoTMV& Parametro);
int InteiroTipo(TTMV* Tipo, const TNomeCampoTMV& Parametro);
bool LigadoTipo(TTMV* Tipo, const TNomeCampoTMV& Parametro);
bool EditavelTipo(TTMV* Tipo, const TNomeCampoTMV& Parametro);
// A one-row dataset of the record's parameters, by type, and the way back.
// Campos (";" list) limits it to those parameters.
std::unique_ptr<TClientDataSet> ComoDataSet(TParams* Registro, const QString& Campos = QString());
void CopiaDoDataSet(TDataSet* Origem, TParams* Registro);
}  // namespace regmov

// Without HorarioEmissao the issue time is left to the caller.
void PreencheDefaultsMovimento(TTMV* Tipo, TParams* Cabecalho, bool HorarioEmissao = true);
// Whether the header takes the default row of its party or representative: a switch of the
// type that leaves a column to it is on and the column is still empty, or defaults overwrite.
bool PedeDefaultsCfo(TTMV* Tipo, TParams* Cabecalho);
// Tabela: "FCFODEF" or "TRPR".
// Leitura, when given, is a query of the caller's opened again for each call.
void AplicaDefaultsCfoMov(TTMV* Tipo, TParams* Cabecalho, const QString& Tabela, TQXSQuery* Leitura = nullptr);
// Without Origem, the defaults come from the type.
void AplicaDefaultsCfo(TTMV* Tipo, TParams* Cabecalho, bool MantemPreenchidos, TDataSet* Origem);
// The same from a row read with its column names; an empty row is as none read.
void AplicaDefaultsCfo(TTMV* Tipo, TParams* Cabecalho, bool MantemPreenchidos, const TRegistroOperacao& Origem);
void ComplementaDefaultsMovimento(TTMV* Tipo, TParams* Cabecalho);
void AplicaMensagensNatureza(TTMV* Tipo, TParams* Cabecalho);

// The item's price, unit, tables, message, cost centre, department and representative.
void PreencheDefaultsItem(TTMV* Tipo, TParams* Cabecalho, int IdPrd, TParams* Item);
void PreencheQuantidadesItem(TTMV* Tipo, TParams* Cabecalho, TParams* Item);
// Campo "IDNAT" or "IDNAT2"; the header and the transport as datasets.
void SelecionaNaturezaDefault(const QString& Campo, TDataSet* Cabecalho, TDataSet* Transporte, bool Valida,
                              int IdNatAtual, TTMV* Tipo);
void SelecionaNaturezaItem(TTMV* Tipo, TDataSet* Cabecalho, TDataSet* Item, TDataSet* Transporte);
