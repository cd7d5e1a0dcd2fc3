#pragma once
#include "QXSChildCtrl.h"
#include "QXSForm.h"
#include <QtCore/QList>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TAction;
class TDatabase;
class TQXSDataSource;

// A group of radio buttons with the index of the one chosen.
class TQXSRadioGroup : public QWidget {
  Q_OBJECT
public:
  TQXSRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent);
  int ItemIndex() const;
  void SetItemIndex(int Value);

private:
  QButtonGroup* FGroup;
};

// Base of the parameter and option dialogs: pages over a parameter record, OK, Cancel
// and Help.
class TfQXSParam : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfQXSParam(QWidget* Owner = nullptr);

  QTabWidget* PageCtrl;
  QFrame* ToolbarAction;
  QWidget* pnlButtons;
  QPushButton* btnCancelar;
  QPushButton* btnOK;
  QPushButton* btnAjuda;
  TQXSDataSource* dsParam;

  virtual void btnOKClick();
  virtual void btnCancelarClick();
  virtual void btnAjudaClick();

protected:
  void FormCreate() override;
};

// Copies records of an edit form's registry to other companies of the group.
class TfQXSCopy : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfQXSCopy(QWidget* Owner = nullptr);

  QWidget* TabCopy;
  QListWidget* eColigadas;
  QLabel* lblAtencao;
  TQXSRadioGroup* eCopiar;
  TQXSRadioGroup* eSeExistir;
  QPushButton* btnMarcarTodas;
  QPushButton* btnDesmarcarTodas;
  TQXSCopyRecordsEvent CopyEvent;
  // Where the companies are read (nil: the session's database).
  TDatabase* Database = nullptr;

  // Fills the companies the user may reach, shows the dialog; True for OK.
  bool CarregaColigadasPermitidas();
  void FillColigadas();
  int CheckedCount() const;
  QList<int> CheckedColigadas() const;
  void btnOKClick() override;
  void btnAjudaClick() override;
  void btnMarcarTodasClick();
  void btnDesmarcarTodasClick();
};

// Base of the wizards: pages walked with Back and Next; descendants validate and react
// through the virtual hooks and skip pages by disabling them.
class TfQXSWizard : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfQXSWizard(QWidget* Owner = nullptr);
  ~TfQXSWizard() override;

  QTabWidget* PageControl;
  QWidget* Step0;
  QWidget* Step1;
  QWidget* StepN;
  QLabel* lblStep0Title;
  QTextEdit* reStep0;
  QLabel* lblStep1Title;
  QLabel* lblStep1SubTitle;
  QLabel* lblStepNTitle;
  QTextEdit* reStepN;
  QFrame* ButtonBar;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  TAction* WizardAction() const { return FAction; }

  int CurrentPage = -1;
  void GoToPage(int Index);
  int PageCount() const;
  QWidget* GetActivePage() const;
  void EnableControls(const QList<QWidget*>& Controls, bool Enabled);
  bool PageEnabled(int Index) const;
  void SetPageEnabled(int Index, bool Enabled);
  // Adds a page after the template pages' last but one (before the finish page).
  int AddPage(QWidget* Page, const QString& Caption);

  void btnBackExecute();
  void btnNextExecute();
  void btnCancelExecute();
  // The default button follows the enabled state of Next and Back.
  virtual void Update();

protected:
  virtual void PageEntered() {}
  virtual void ValidatePage() {}
  virtual void UpdateState() {}
  virtual void BeforeNext() {}
  void FormCreate() override;
  void DoShow() override;

private:
  TAction* FAction = nullptr;
};
