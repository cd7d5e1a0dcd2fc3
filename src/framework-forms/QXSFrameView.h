#pragma once
#include <QtWidgets/QFrame>

class QComboBox;
class QLineEdit;
class QToolButton;
class TDataSet;
class TDataSource;
class TField;
class TQXSChildCtrl;
class TQXSDBGrid;
class TfQXSDBChild;

// A list frame a form places on one of its pages: a read-only grid over one dataset with a
// search bar, navigation, New, Edit and Delete through the paired edit form that
// ChildCtrl.OnLinkForm names, column configuration, refresh and eight spare buttons.
class TQXSFrameView : public QFrame {
  Q_OBJECT
public:
  explicit TQXSFrameView(QWidget* Parent = nullptr);
  ~TQXSFrameView() override;

  int Tag = 0;

  QFrame* ToolbarLocate;
  QToolButton* btnProcurar;
  QToolButton* btnFirst;
  QToolButton* btnPrior;
  QToolButton* btnNext;
  QToolButton* btnLast;
  QComboBox* eProcurarPor;
  QLineEdit* eProcurar;
  TQXSDBGrid* Grid;
  QFrame* ToolbarAction;
  QToolButton* btnNovo;
  QToolButton* btnExcluir;
  QToolButton* btnEditar;
  QToolButton* btnConfigurar;
  QToolButton* btnRefresh;
  QToolButton* btnUser[8];
  TDataSource* dsFrame;
  TQXSChildCtrl* ChildCtrl;

  TDataSet* DataSet() const;
  // Read after the host has set the dataset and the link form: rights, saved order,
  // column layout (the frame's load).
  void Loaded();

  void dsFrameStateChange();
  void dsFrameDataChange(TField* Field = nullptr);
  void acnProcurarExecute();
  void acnRefreshExecute();
  TfQXSDBChild* FormVinculado();
  void acnNovoExecute();
  void acnEditarExecute();
  void acnExcluirExecute();
  void btnConfigurarClick();
  void Navega(int Para);  // 0 first, 1 prior, 2 next, 3 last
  QString GridComponentID() const;
  // The search list from the grid's columns, the order field selected.
  void FillSearchList();
  // The field of the last item of the dataset's order (nullptr when none).
  TField* OrderField() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FinishEdit();
  void Commit();
  bool LinkFormAvailable() const;
  void UpdateSearchButton();
  TField* SearchField() const;
  QString Order() const;
  bool ValidOrder(const QString& Order) const;
  void ApplyOrder(const QString& Order);

  bool FNovoDesenho = true;
  bool FExcluirDesenho = true;
  bool FLinkForm = false;
  bool FCommitAfterPost = true;
  bool FApplyUpdates = true;
  bool FApplyRights = true;
  bool FLoaded = false;
};
