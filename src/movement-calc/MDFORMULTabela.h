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
  QList<TField*> FCamposIndice;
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
