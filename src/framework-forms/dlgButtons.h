/*
 * Declares a panel of up to seven dialog buttons and the set type that says which are in use. A
 * button is named by its tDlgButtons value, which is also its bit in a tDlgButtonSet and its index
 * in the panel's button array. Handlers are plain std::function members that the owner of the
 * panel assigns, while sizes and spacing go through setters.
 */
#pragma once
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <functional>
#include <memory>

class QPushButton;
class TDataSet;
class TDataSource;
class TForm;
class tDlgControl;

// The numeric values matter: DlgButton shifts by them and FButtons is indexed by them. A new
// button also needs a wider AllDlgButtons and a longer FButtons.
enum tDlgButtons { dBtnNovo, dBtnExcluir, dBtnSalvar, dBtnDesfazer, dBtnOk, dBtnCancelar, dBtnAjuda };
using tDlgButtonSet = unsigned;
// Sets combine with |: dBtnNovo gives 1 and dBtnSalvar gives 1 << 2 = 4, so both together are 5.
constexpr tDlgButtonSet DlgButton(tDlgButtons B) { return 1u << B; }
// Bits 0 to 6, one for each enumerator from dBtnNovo to dBtnAjuda.
constexpr tDlgButtonSet AllDlgButtons = 0x7F;

enum tDlgButtonsAlign { alButtonsLeft, alButtonsRight };

using tNotifyDlgButtonEvent = std::function<void(tDlgControl* Sender, tDlgButtons BtnClicked, bool& DoAction)>;
using tNotifyDlgActionError = std::function<void(tDlgControl* Sender, tDlgButtons BtnClicked, const QString& Error)>;
using tNotifyDlgActionData = std::function<bool(tDlgControl* Sender, tDlgButtons BtnClicked, TDataSet* DS)>;

// A panel of the seven standard dialog buttons acting on a data source and on the
// form that holds the panel.
class tDlgControl : public QFrame {
  Q_OBJECT
public:
  explicit tDlgControl(QWidget* Parent = nullptr);
  // Has to be defined where TLink is a complete type, because FLink's unique_ptr deletes it there.
  ~tDlgControl() override;

  int ButtonsHeight() const { return FButtonsHeight; }
  void SetButtonsHeight(int Value);
  int ButtonsWidth() const { return FButtonsWidth; }
  void SetButtonsWidth(int Value);
  tDlgButtonsAlign ButtonsAlign() const { return FButtonsAlign; }
  void SetButtonsAlign(tDlgButtonsAlign Value);
  tDlgButtonSet ButtonsInUse() const { return FButtonsInUse; }
  void SetButtonsInUse(tDlgButtonSet Value);
  int SpaceSide() const { return FSpaceSide; }
  void SetSpaceSide(int Value);
  int SpaceGap() const { return FSpaceGap; }
  void SetSpaceGap(int Value);
  int SpaceHoriz() const { return FSpaceHoriz; }
  void SetSpaceHoriz(int Value);
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  bool DefaultAction = true;
  bool AutoExit = true;

  tNotifyDlgButtonEvent OnButtonClick;
  tNotifyDlgActionError OnErrorAction;
  tNotifyDlgActionData OnDataSave, OnDataCancel, OnDataDelete;
  std::function<void(tDlgControl* Sender)> OnInitialize;

  // B is not range checked; it must be one of the enumerators.
  QPushButton* Button(tDlgButtons B) const { return FButtons[B]; }
  int MinWidth() const;
  int MinHeight() const;
  // What a click of the button does.
  void ButtonClick(tDlgButtons B);
  void UpdateButtons();

protected:
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

private:
  class TLink;
  void Relayout();
  void SendExit();
  bool DoSave(tDlgButtons B, bool DoAction);
  bool DoCancel(tDlgButtons B, bool DoAction);
  bool DoDelete(tDlgButtons B, bool DoAction);
  void Error(tDlgButtons B, const QString& Message);
  using TDataAction = tNotifyDlgActionData;
  bool DoDataAction(tDlgButtons B, bool DoAction, const TDataAction& Handler, bool NeedsEditing,
                    const std::function<void(TDataSet*)>& Action);
  TDataSet* BoundDataSet() const;
  TForm* ParentForm() const;

  QPushButton* FButtons[7];
  std::unique_ptr<TLink> FLink;
  int FButtonsHeight = 25;
  int FButtonsWidth = 67;
  tDlgButtonsAlign FButtonsAlign = alButtonsRight;
  tDlgButtonSet FButtonsInUse = AllDlgButtons;
  int FSpaceSide = 4;
  int FSpaceGap = 2;
  int FSpaceHoriz = 4;
  bool FInitialized = false;
  bool FEverLinked = false;
};
