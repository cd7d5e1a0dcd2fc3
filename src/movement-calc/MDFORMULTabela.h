#pragma once
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TTable.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

// An own table of the movement formula context. Its filter is applied by the database
// with bound values; the filter text stays readable as the context wrote it.
// Filtered, it has a field for every column of the table (the columns it reads first) but
// reads the values of the columns asked for so far (key, filter and index columns at
// first); a column read later is fetched for the rows already read and is read with the
// others from then on.
class TTabelaFormula : public TTable {
  Q_OBJECT
public:
  // the fields outlive the closes between evaluations while the columns read stay the same
  explicit TTabelaFormula(QObject* Owner = nullptr) : TTable(Owner) { KeepDefaultFields = true; }
  QList<QPair<QString, QVariant>> Condicoes;
  // The fields of the index, found once per opening.
  const QList<TField*>& CamposIndice();
  const QStringList& NomesIndice();
  // The columns whose values the filtered openings read (names, in the table's order).
  QStringList ColunasLidas() const;

  // Rows read ahead in one statement ("?" markers) for a caller about to evaluate the rows
  // of known primary keys (Chaves: keys whose rows, if any, the condition reads); they
  // replace any read before. An opening filtered on one whole primary key among them takes
  // its row, or none, from here; the rows hold the columns the table reads, and a column
  // read later is read for all of them at once. A key whose row the caller writes is
  // dropped (Esquece) before the next opening.
  void Antecipa(const QString& Condicao, const QVariantList& Valores, const QList<QVariantList>& Chaves);
  void Esquece(const QVariantList& Chave);
  void LimpaAntecipadas();
  bool Antecipada(const QVariantList& Chave) const;
  // An open table that serves a row read ahead takes the row of another filter read ahead
  // in place, without closing; false (nothing changed) otherwise.
  bool TrocaAntecipada(const QList<QPair<QString, QVariant>>& Filtro, const QString& Texto);

protected:
  void InternalOpen() override;
  void ReopenCursor() override;
  QString EngineFilterText() const override;
  void InternalInitFieldDefs() override;
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override;
  void LoadDeferredColumn(TField* Field) override;

  void InternalClose() override;

private:
  void AbreFiltrada();
  // Reads the table's columns and key when the connection or the schema changed; false
  // when the table must read every column (no primary key).
  bool PreparaColunas();
  void AcrescentaLida(const QString& Nome);
  // The row of a whole-key filter read ahead, in this opening's field order; false when
  // the filter is not one or the key was not read ahead.
  bool ServeAntecipada();
  const QVariantList* LinhaAntecipada() const;
  QList<TField*> FCamposIndice;
  // The slots of this served opening whose columns the rows read ahead lack.
  QList<int> AdiadasServidas() const;
  // The rows read ahead get the column at Posicao, read in one statement.
  void CompletaAntecipadas(int Posicao);
  // rows read ahead by key text (columns in the table's order, those of FPresentes read); a
  // covered key without a row has an empty one
  QHash<QString, QVariantList> FAntecipadas;
  QList<bool> FPresentes;
  QString FCondicaoAntecipada;
  QList<TSqlValue> FValoresAntecipados;
  QList<int> FAdiadasServidas;  // this served opening's slots still deferred
  QList<QVariantList> FServidas;
  bool FServindo = false;
  QString FFonteNomes;
  QStringList FNomesIndice;
  // the table's columns as the database describes them, for one connection and schema
  struct TColunas {
    QPointer<TDatabase> Banco;
    const void* Conexao = nullptr;
    quint64 Geracao = 0;
    QList<TColumnInfo> Colunas;
    QHash<QString, int> Posicao;  // by upper-case name
    QList<int> Chave;  // the primary key's columns
  } FColunas;
  QList<int> FLidas;  // positions of the columns read, ascending
  bool FParcial = false;  // this opening reads FLidas alone
  // this opening's fields: the columns read first, then the others; the column of each
  // field, the field of each column, and the fields whose values the cursor gives
  QList<int> FOrdem, FCampoDe, FCamposLidos;
};

// A filter of the context: columns and values, in order.
using TFiltroFormula = QList<QPair<QString, QVariant>>;

// The filter text: "(A = 1 AND B = 'x')", or "A=1 AND B='x'" when Compacto.
QString TextoFiltroFormula(const TFiltroFormula& Filtro, bool Compacto = false);
// Closes the dataset, sets the filter and opens it again filtered.
void RefiltraFormula(TDataSet* DataSet, const TFiltroFormula& Filtro, bool Compacto = false);
// Filters without closing: a dataset that is open stays open, a closed one is opened.
void FiltraAbertoFormula(TDataSet* DataSet, const TFiltroFormula& Filtro);
// Moves a table to the row of the key (on its current index). The current row is tried
// when the table was just filtered, the next one otherwise (items are read in order),
// before the search.
bool LocalizaChaveFormula(TTable* Tabela, const QVariantList& Chave, bool TentaAtual);

// The int a field holds, read once: false when it holds none (null or another kind) or when
// a validation may be showing it a proposed value; the caller then reads it as before.
inline bool InteiroGuardadoFormula(const TField* Campo, int& Valor)
{
  const TDataSet* ds = Campo->DataSet();
  if (!ds || Campo->OnValidate)
    return false;
  const QVariant& v = ds->FieldValueRef(Campo);
  if (v.typeId() != QMetaType::Int || v.isNull())
    return false;
  Valor = *static_cast<const int*>(v.constData());
  return true;
}
