/*
 * Declares the department tree form and the edit form it opens, both working on the same dataset.
 * MontaArvore builds the tree, and SincronizaArvore keeps its selection and the dataset's record
 * together. Node texts serve as keys, so PreencheNo and the two static parsing methods must agree
 * on the format.
 */
#pragma once
#include "QXSDBChild.h"
#include "QXSEdit.h"
#include "QXSForm.h"
#include <functional>

class QCheckBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditMask;

// "Departamentos": the branches of the company with their departments nested by code, over
// the department table of the global data module.
class TfvDepto : public TfQXSDBChild {
  Q_OBJECT
public:
  explicit TfvDepto(QWidget* Owner = nullptr);
  ~TfvDepto() override;

  QToolButton* btnNovo = nullptr;
  QToolButton* btnExcluir = nullptr;
  QToolButton* btnEditar = nullptr;
  QToolButton* btnRefresh = nullptr;
  QCheckBox* chkInativo = nullptr;
  QTreeWidget* TrvDepto = nullptr;

  // Leaves the tree without a selection; callers that need one follow it with SincronizaArvore.
  void MontaArvore();
  void PreencheNo(QTreeWidgetItem* No, TDataSet* DataSet, int Nivel);
  // -1 for null or the root node.
  static int FilialNo(QTreeWidgetItem* No);
  static QString CodigoDepartamentoNo(QTreeWidgetItem* No);
  // Does not return null for an unknown department but the root node.
  QTreeWidgetItem* LocalizaNo(int Filial, const QString& Codigo) const;
  void SincronizaArvore(int Filial, const QString& Codigo);
  void HabilitaBotoes(QTreeWidgetItem* No);
  void BotaoClick(QToolButton* Sender);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  void dsChildUpdateData(TDataSource* Sender) override;
  // The edit form of New and Edit: the department form unless a descendant names another.
  virtual void AbreEdicao();

private:
  void DeptoAfterDelete(TDataSet* D);
  void TreeChange();
  // Handler found on the dataset at creation; run before this form's own and put back on
  // destruction.
  std::function<void(TDataSet*)> FAfterDelete;
  bool FHooked = false;
  // True while SincronizaArvore runs, to stop tree and dataset from answering each other
  // endlessly.
  bool FSincronizando = false;
};

// "Departamento": one department of a branch.
class TfdDepto : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdDepto(QWidget* Owner = nullptr);
  ~TfdDepto() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODFILIAL = nullptr;
  TQXSDBEdit* cNOMEFILIAL = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  TQXSDBEditMask* cCODDEPARTAMENTO = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cLOCALIZACAO = nullptr;
  TQXSDBEdit* cCONTATO = nullptr;
  TQXSDBEdit* cEMAIL = nullptr;
  TQXSDBEdit* cTELEFONE = nullptr;
  TQXSDBEdit* cRAMAL = nullptr;
  TQXSDBEdit* cFAX = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void DoDataChange(TField* Field) override;
};

// Each is reset to null by the destructor of the form it points to.
extern TfvDepto* fvDepto;
extern TfdDepto* fdDepto;
