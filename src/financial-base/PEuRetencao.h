#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

class TDataSet;
class TClientDataSet;

// Withholding of income tax and social security on payable entries: whether an entry
// requires it, the query of the same customer/supplier's withholding entries of a period,
// and the marking of entries grouped into another entry's withholding.

// Classifications of entries that generate withholding; 20 more once grouped.
constexpr int ctTipoGeradorIRRF = 5;
constexpr int ctTipoGeradorIRRFeINSS = 10;

// Whether the entry of the dataset requires withholding; ApenasPessoaFisica keeps it to
// persons (at settlement). CacheTdo: a copy of the document types, or none.
bool ExigeRetencaoCliFor(TDataSet* Lancamento, TClientDataSet* CacheTdo, bool ApenasPessoaFisica);
// The customer/supplier is a company under the simplified tax regime.
bool OptanteSimplesPJ(TDataSet* Lancamento);
// The IDLAN of the withholding entries of the same customer/supplier in the entry's
// period: the day of its date base for companies, the month for persons.
void ListaLanRetencaoPeriodo(TDataSet* Lancamento, QStringList& Lista);
// Heads of the period queries: the sums, and the entries.
void SelectSomaRetencao(const QString& TipoPessoa, QString& Sql);
void SelectLanRetencao(const QString& TipoPessoa, QString& Sql);
// The WHERE clause of the period queries; its values come from ParametrosSqlRetencao.
QString SqlLanCliForPeriodo(const QString& TipoPessoa, int TipoData, int IdMovExcluido, int IdLan, bool IncluiLan);
QString CondicaoDataRetencao(int TipoData, int IdMovExcluido, int IdLan, bool IncluiLan);
// Appends the values of the period query's placeholders, in their order.
void ParametrosSqlRetencao(QVariantList& Params, int Coligada, int ColigadaCfo, const QString& CodCfo,
                           const QString& CodReceita, const QDate& InicioPeriodo, const QDate& FimPeriodo,
                           const QString& TipoPessoa, int TipoData);
// Marks (or with Desfaz unmarks) entry IdLanAgrupado as grouped into IdLan's withholding.
void AgrupaRetencaoLan(int IdLanAgrupado, int IdLan, bool Desfaz);
