#pragma once
#include "db/TTable.h"
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

// An own table of the movement formula context. Its filter is applied by the database
// with bound values; the filter text stays readable as the context wrote it.
class TTabelaFormula : public TTable {
  Q_OBJECT
public:
  explicit TTabelaFormula(QObject* Owner = nullptr) : TTable(Owner) {}
  QList<QPair<QString, QVariant>> Condicoes;
  // The fields of the index, found once per opening.
  const QList<TField*>& CamposIndice();
  const QStringList& NomesIndice();

protected:
  void InternalOpen() override;
  void ReopenCursor() override;
  QString EngineFilterText() const override;

  void InternalClose() override;

private:
  void AbreFiltrada();
  QList<TField*> FCamposIndice;
  QString FFonteNomes;
  QStringList FNomesIndice;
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
