#pragma once
#include "QXSDBChild.h"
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
  // The image of a node: 0 shared sentences, 1 a company, 2 a sentence, 3 selected,
  // 4 a sentence with children. Each node keeps its unselected image in UserRole + 1.
  static int NodeImage(QTreeWidgetItem* Node, bool Selected);
  void UpdateImages();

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
  // Takes the shared data module and binds the list to its sentences.
  void LigaModulo();
  static int NodeColigada(QTreeWidgetItem* Node);
  static QString NodeCodigo(QTreeWidgetItem* Node);
  bool FSync = true;
};

// Shows the list modally as a picker: running a sentence fills its parameters from the
// record of Source and closes the list.
void PickAndExecuteConsSQL(TDataSet* Source);

// The user's right of the stored-SQL forms by right index (1 insert, 2 delete, 3 edit);
// the administrator user holds every one.
bool ConsSQLDireito(int Indice);
bool ConsSQLAdministrador();
// Points the module's sentences to the program's database while they are closed.
void ConsSQLBanco(TdmConsSQL* Dm);
