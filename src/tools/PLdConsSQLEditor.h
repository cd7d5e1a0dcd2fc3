#pragma once
#include "QXSChild.h"
#include <QtCore/QElapsedTimer>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// "Editor de Consultas SQL": assembles a SELECT from the tables and columns of the data
// dictionary (GCAMPOS).
class TfdConsSQLEditor : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdConsSQLEditor(QWidget* Owner = nullptr);
  ~TfdConsSQLEditor() override;

  QTabWidget* PageControl = nullptr;
  QTreeWidget* TabsDisp = nullptr;
  QListWidget* TabsSel = nullptr;
  QTreeWidget* FieldsDisp = nullptr;
  QTreeWidget* FieldsFiltro = nullptr;
  QTreeWidget* FieldsOrdem = nullptr;
  QPlainTextEdit* vFields = nullptr;
  QPlainTextEdit* vFilter = nullptr;
  QPlainTextEdit* vGroup = nullptr;
  QPlainTextEdit* vOrder = nullptr;
  QPushButton* btnAddTable = nullptr;
  QPushButton* btnRemoveTable = nullptr;
  QPushButton* btnAddField = nullptr;
  QPushButton* btnGroup = nullptr;
  QPushButton* btnOrder = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // Puts the clauses of a text on the pages and selects its tables.
  void SetText(const QString& Text);
  // The assembled SELECT.
  QString Text() const;

  void btnAddTableClick();
  void btnRemoveTableClick();
  void btnAddFieldClick();
  void btnGroupClick();
  void btnOrderClick();
  void FieldsFiltroDblClick();
  // A key typed in a grid at Moment (ms): keys less than 700 ms apart add to the search
  // text, a later one starts a new one; the first row whose first column begins with
  // the text (any case) becomes current.
  void IncrementalSearch(QTreeWidget* Grid, const QString& Key, qint64 Moment);
  QString SearchText() const { return FSearch; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void AddTable(const QString& Table);
  void LoadFields(const QString& Table);
  void FilterFields();
  void UpdateButtons();
  static void Append(QPlainTextEdit* Memo, const QString& Text);
  QStringList FLoaded;
  QString FSearch;
  qint64 FLastKey = 0;
  QElapsedTimer FClock;
};

// Shows the editor on a text; the assembled text when closed with OK, else empty.
QString EditConsSQLText(const QString& Text);
