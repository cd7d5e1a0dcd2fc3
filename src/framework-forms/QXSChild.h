#pragma once
#include "QXSForm.h"

class QMenu;

// Base of every window that can live inside the main window. Freed when closed.
class TfQXSChild : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfQXSChild(QWidget* Owner = nullptr);
  ~TfQXSChild() override;

  QMenu* ChildPopupMenu = nullptr;

  // Modal while the active form is modal, else an MDI child.
  virtual void ShowChild();
  // An MDI child leaves the MDI area first, staying where it was; the border becomes
  // single, without minimise and maximise buttons.
  int ShowModal() override;

  // The open form of the class (restored when minimised) or a new one owned by the main
  // form; shown modally when Modal or a modal form is active, else as an MDI child. The
  // form is stored into Reference.
  static TForm* ShowChildForm(const TFormReference& Reference, const TFormClass& FormClass, bool Modal);

protected:
  void FormCreate() override;
  virtual void FormShow();
  virtual void FormClose(TCloseAction& Action);
  void DoShow() override;
  void DoClose(TCloseAction& Action) override;
  void PlaceSubWindow() override;
  bool PlacesSubWindow() const override { return !Modal(); }
};

// The open form of exactly that class (nullptr when none).
TForm* FindFormOfClass(const TFormClass& FormClass);
