#pragma once
#include "QXSStringIni.h"
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QTabWidget;
class QPushButton;
class QCheckBox;
class TDlgFiltro;
class TDatabase;

// The settings text of a stored filter, kept in GFILTROS.CONFIG.
class TFilterIni : public TStringIni {
public:
  TFilterIni(int CodColigada, int IdFiltro, TDatabase* Database = nullptr);

  int CodColigada;
  int IdFiltro;
  TDatabase* Database;

  // Appends Item to a ";"-separated value and writes it.
  void AppendValue(const QString& Section, const QString& Key, const QString& Item);
  QString Read(const QString& Section, const QString& Key);

protected:
  void BeforeRead(QStringList& Lines) override;
  void AfterWrite(QStringList& Lines) override;
};

// What an entry of the chooser stands for.
struct TSubDetail {
  QString Descricao;
  QString Tabela;  // table, or detail-table name
  QString Coluna;  // column or formula code
  bool Formula = false;
};

// Chooses the fields, formulas and detail tables a filter's report prints, and their order.
class TfmDlgCmp : public TForm {
  Q_OBJECT
public:
  TfmDlgCmp(TDlgFiltro* Owner, int IdFiltro);
  ~TfmDlgCmp() override;

  enum TEntryKind { ekField, ekFormula, ekDetail };

  const QStringList& ChosenEntries() const { return FChosen; }
  const QStringList& ChosenTables() const { return FChosenTables; }
  const QStringList& ChosenDetails() const { return FChosenDetails; }
  // TABLE.FIELD of every report group that neither the chosen entries nor List hold.
  void GroupSelectItems(QStringList& List) const;
  void Save();

  QTreeWidget* lvInativos;
  QTabWidget* pcFields;
  QPushButton* btOk;
  QPushButton* btCancel;
  QPushButton* btAjuda;
  QCheckBox* cbDefault;

  void FormShow();
  // Opens or closes the tab of a detail-table entry after its tick changed.
  void SyncDetailTab(QTreeWidgetItem* Item);
  // The hint of an entry: TABLE.FIELD of a field, the code of a formula.
  QString EntryHint(QTreeWidgetItem* Item) const;
  // Moves Item to the position of Target (drag and drop inside the list).
  void MoveEntry(QTreeWidgetItem* Item, QTreeWidgetItem* Target);
  QTreeWidget* TabList(const QString& TabName) const;

protected:
  void DoShow() override;

private:
  void CheckConnection() const;
  void ReadChoice();
  QTreeWidget* OpenTab(const QString& Name, const QString& Caption, const QString& Table);
  void PlaceChoice(QTreeWidget* List, const QStringList& Stored, bool MainList);

  TDlgFiltro* FFiltro;
  TFilterIni FIni;
  QStringList FChosen;
  QStringList FChosenTables;
  QStringList FChosenDetails;
  QStringList FSubDetails;
  QHash<QString, QStringList> FDetailFields;
  bool FFilled = false;
};
