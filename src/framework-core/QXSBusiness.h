#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <cstdint>

class TDataSet;

// Amounts in words, in the words of the program ("UM MIL, DUZENTOS E TRINTA E QUATRO").
// Pais is the installation country as the connection context gives it (0 Brazil,
// 1 Portugal, 2 Mexico, 3 Angola); the forms without it ask the connection context.
// Numbers from 0 to 999,999,999,999,999; anything else raises EConvertError (0 gives "").
QString NumeroPorExtenso(qint64 Numero);
QString NumeroPorExtenso(qint64 Numero, int Pais);
// The amount cut (not rounded) to two decimals: whole part with the unit name, fraction
// with the fraction name ("UM REAL", "CINCO CENTAVOS"); "" for 0. In Mexico the fraction
// is written "nn/100 m.n.". A negative amount raises EConvertError.
QString ValorPorExtenso(long double Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                        const QString& FracaoSingular, const QString& FracaoPlural);
QString ValorPorExtenso(long double Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                        const QString& FracaoSingular, const QString& FracaoPlural, int Pais);
QString ValorPorExtenso(Currency Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                        const QString& FracaoSingular, const QString& FracaoPlural);
// The same, returning the text through its first argument.
void ValorPorExtenso(QString& Texto, long double Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                     const QString& FracaoSingular, const QString& FracaoPlural);

// Tax numbers: true when the digits of the text (at most 20 kept) form a valid number.
bool ValidaCPF(const QString& Texto);  // 11 digits; eleven equal digits are refused
bool ValidaCNPJ(const QString& Texto);  // 14 digits
bool ValidaDocumento12(const QString& Texto);  // 12 digits
// A text of exactly 11 characters; a character that is not a digit counts as 0.
bool ValidaPIS(const QString& Texto);
// A valid CNPJ, else CPF, else 12-digit number.
bool ValidaDocumento(const QString& Texto);
QString SomenteDigitos(const QString& Texto);
// Without "-", "." and "/": 11 characters as 999.999.999-99, 14 as 99.999.999/9999-99,
// 12 as 99-999-99.999/99; any other length gives the text as it came.
QString FormataCPFCNPJ(const QString& Texto);

// State registration ("-", "." and "/" removed, trimmed) checked by the state-registration
// library for the state code.
bool ConsisteInscricaoEstadual(const QString& Inscricao, const QString& UF);

// Currency quotations (GMOEDA, GCOTACAO) on the system's database. SimboloRef empty: the
// symbol itself for an index (TIPO "I"), else the local currency "R$". With UsaDefasagem
// the date moves back by the currency's lag in months. Without a quotation on the date,
// Modo picks one: 0 the latest before, 1 the earliest after, 3 the latest of all, 2 (and
// any other) the nearest in the date's month, before first, then any before, then any
// after. The result is FATOR over 10^NUMCASASDECIMAIS; DataCotacao the quotation's date.
// Raises "Símbolo "<s>" não localizado!!!" or CotacaoNaoLocalizada's message for Data.
//
// CotacaoNaoLocalizada raises "Não foi localizada uma cotação para o símbolo "<s>" em dd/MM/yyyy!".
[[noreturn]] void CotacaoNaoLocalizada(const QString& Simbolo, const QDate& Data);
long double CotacaoMoedaData(const QString& Simbolo, const QString& SimboloRef, bool UsaDefasagem, int Modo,
                             const QDate& Data, QDate& DataCotacao);
long double CotacaoMoeda(const QString& Simbolo, const QString& SimboloRef, int Modo, bool UsaDefasagem,
                         const QDate& Data);
// The two routines take the mode and the lag flag in opposite orders: a call with them
// swapped would convert silently, so it does not compile.
long double CotacaoMoedaData(const QString&, const QString&, int, bool, const QDate&, QDate&) = delete;
long double CotacaoMoeda(const QString&, const QString&, bool, int, const QDate&) = delete;

// True when the table has the column (a probe that fails for any reason gives false).
// Names that are not plain identifiers give false without asking the database.
bool CampoExisteNaTabela(const QString& Tabela, const QString& Coluna);
bool TabelaTemColigada(const QString& Tabela);

// The user's level for a report group from the permission service of the connection
// context: Modo -1 the larger of its two levels, 1 the second, any other the first.
int NivelGrupoRelatorio(int GrupoRelat, int Modo);
// True when the user may use a report of the group at the required level: a group missing
// from RGRUPO is open to all; otherwise the user's level (NivelGrupoRelatorio with Modo)
// must reach NivelExigido, unless the user is a supervisor of the current company.
bool AcessoGrupoRelatorio(int GrupoRelat, int NivelExigido, int Modo);

// Defaults of the complementary columns of a table (GDEFCOMPL) for the current company
// and system: "COLUNA=VALOR" lines, those of the current company before those of all
// companies (company 0), so that the company's own default is found first.
void CarregaDefaultsCompl(const QString& TabDados, QStringList& Lista);
// Writes the defaults into the dataset: on every row of a name/value grid (fields
// FIELDNAME and VALUE), else into the null fields of the current record; posts.
void AplicaDefaultsCompl(const QString& TabDados, TDataSet* DataSet);
// Makes sure the complementary row of Tabela with the key values exists: when there is
// none it is inserted with the key values and the table's defaults.
void VerificaComplemento(const QString& Tabela, const QStringList& Chaves, const QVariantList& Valores);
// The defaults of the table's complementary columns written into the dataset (as
// AplicaDefaultsCompl).
void PreencheDefaultsComplemento(const QString& Tabela, TDataSet* DataSet);
// The complement row of the key values, made with the table's defaults when it is
// missing (as VerificaComplemento); an existing row is left as it is.
void CriaComplementoDefaults(const QString& Tabela, const QStringList& Chaves, const QVariantList& Valores);
