#pragma once
#include "QXSDBChild.h"
#include "QXSEdit.h"
#include <QtCore/QPointer>

class QCheckBox;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TQXSDBEdit;
class TQXSDBMemo;
class TQXSDBRadioGroup;
class TQXSDBText;
class TdmConsSQL;

// "Consultas SQL": the stored sentences of the current company and the shared ones, as a
// tree of companies and hierarchical codes.
class TfvConsSQL : public TfQXSDBChild {
  Q_OBJECT
public:
  explicit TfvConsSQL(QWidget* Owner = nullptr);
  ~TfvConsSQL() override;

  QTreeWidget* TreeView = nullptr;
  QToolButton* btnNovo = nullptr;
  QToolButton* btnExcluir = nullptr;
  QToolButton* btnEditar = nullptr;
  QToolButton* btnCopiarEstrutura = nullptr;
  QToolButton* btnExecutar = nullptr;
  QToolButton* btnRefresh = nullptr;
  QToolButton* btnFindReference = nullptr;
  TdmConsSQL* Dm = nullptr;

  // The picker: the record whose fields fill the parameters, and the flag.
  QPointer<TDataSet> SourceDataSet;
  bool Picker = false;

  void BuildTree();
  // The node of a sentence of a company (nullptr when none).
  QTreeWidgetItem* FindNode(int Coligada, const QString& Codigo) const;
  void UpdateButtons();

  void btnNovoClick();
  void btnExcluirClick();
  void btnEditarClick();
  void btnCopiarEstruturaClick();
  void btnExecutarClick();
  void btnRefreshClick();
  void btnFindReferenceClick();
  void TreeViewDblClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  void NodeSelected();
  void RowChanged();
  void EditRecord(int Tag);
  static int NodeColigada(QTreeWidgetItem* Node);
  static QString NodeCodigo(QTreeWidgetItem* Node);
  bool FSync = true;
};

// "Consulta SQL": one stored sentence.
class TfdConsSQL : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdConsSQL(QWidget* Owner = nullptr);
  ~TfdConsSQL() override;

  TQXSDBEdit* eCODSENTENCA = nullptr;
  TQXSDBEdit* eTITULO = nullptr;
  QCheckBox* cCODCOLIGADA = nullptr;
  TQXSDBRadioGroup* rDISPONIVEL = nullptr;
  TQXSDBMemo* cSENTENCA = nullptr;
  TQXSDBText* tDTULTALTERACAO = nullptr;
  TQXSDBText* tUSRULTALTERACAO = nullptr;
  QPushButton* btnExecutar = nullptr;
  QPushButton* btnEditor = nullptr;
  TdmConsSQL* Dm = nullptr;

  void btnExecutarClick();
  // "E&ditor": the SQL editor on the sentence.
  void btnEditorClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;

private:
  void cCODCOLIGADAClick(bool Checked);
  bool FSetting = false;
};

// Shows the list modally as a picker: running a sentence fills its parameters from the
// record of Source and closes the list.
void PickAndExecuteConsSQL(TDataSet* Source);
