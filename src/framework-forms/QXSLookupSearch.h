#pragma once
#include "QXSLookup.h"
#include <QtCore/QVariantMap>
#include <QtWidgets/QLineEdit>

class TQXSQuery;
class TQXSLookupSearchKey;

// Per-table conditions of the typed-text searches, "TABELA=condição" (names without
// regard to case), filled by the application at start-up.
QStringList& LookupTableConditions();
// The condition of a table (empty when it has none).
QString LookupTableCondition(const QString& TableName);

// The edit inside a search key or a masked lookup combo: its focus and keys go to the
// owning control.
class TQXS_LSK_MaskEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TQXS_LSK_MaskEdit(TQXSLookupControl* Owner);
  TQXSLookupControl* Owner() const { return FOwner; }
  // The owner is going away: its handlers are no longer called.
  void DetachOwner() { FOwner = nullptr; }

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  TQXSLookupControl* FOwner;
};

// An edit in which the user types a code or part of a description: its own query on
// ListTableName fills the record's key fields when one row matches, drops the matches
// down when several do, and shows NotFoundMessage when none does. Typed text reaches
// the query only as a parameter.
class TQXSLookupSearchKey : public TQXSLookupControl {
  Q_OBJECT
public:
  explicit TQXSLookupSearchKey(QWidget* Parent = nullptr);
  ~TQXSLookupSearchKey() override;

  QString AlternateDBName;
  bool CompletaComZerosEsq = false;
  QString HintField;
  int DropDownRows = 7;
  int DropDownWidth = 0;
  TDropDownAlign DropDownAlign = daLeft;
  QString NotFoundMessage = QStringLiteral("Registro não existe.");
  bool ShowList = true;
  bool Like = true;
  bool NullKeyFields = true;
  // List active rows only: the forms that build the list's filter add the condition.
  bool SomenteAtivos = false;

  QString ListTableName() const { return FListTableName; }
  void SetListTableName(const QString& Value);
  QString Filter() const { return FFilter; }
  void SetFilter(const QString& Value);
  // Values of the named parameters of the filter (":NAME"): codes reach the query bound.
  QVariantMap FilterParams() const { return FFilterParams; }
  void SetFilter(const QString& Value, const QVariantMap& Params);
  void SetKeyField(const QString& Value) override;
  void SetListField(const QString& Value) override;
  QString EditMask() const { return FEditMask; }
  void SetEditMask(const QString& Value);
  virtual void SetMaskActive(bool Value);
  void SetReadOnly(bool Value) override;
  void SetMaxDisplayWidth(int Value) override;
  int FieldCount() const;
  QString Text() const;
  void SetText(const QString& Value);

  bool SearchMode() const { return FSearchMode; }
  void SetSearchMode(bool Value);
  bool TextBlank() const { return FTextBlank; }
  bool FocusLeaving() const { return FFocusLeaving; }
  bool QueryBuilt() const { return FQueryBuilt; }
  bool ListVisible() const { return FListVisible; }
  TQXSQuery* Query() const { return FQuery; }
  TQXS_LSK_MaskEdit* Edit() const { return FEdit; }
  // The drop-down list, made on its first use.
  TPopupDataList* DataList();
  // The SQL of the search query as last built.
  QString SQLText() const;

  void BuildQuery();
  void RunQuery();
  void OpenQuery();
  void Reload();
  void DropDown();
  void CloseUp(bool Accept);
  // The arrow: the rows of the list that start with the typed text (all of them when
  // nothing is typed), dropped down.
  void ListAll();
  // Marks the end of the form's loading: the query is loaded.
  void Loaded();

  std::function<void(QObject* Sender)> OnDropDown;
  std::function<void(QObject* Sender)> OnCloseUp;
  std::function<void(QObject* Sender)> OnEditExit;
  std::function<void(QObject* Sender)> OnChange;

  // Handlers of the inner edit.
  virtual void EditEnter(QObject* Sender);
  virtual void EditExit(QObject* Sender);
  void EditChange(QObject* Sender);
  // True when the key was consumed.
  bool EditKeyDown(QKeyEvent* Event);
  virtual bool EditKeyPress(QChar& Key);
  void EditFocusLost(QFocusEvent* Event);
  bool InnerKeyPress(QKeyEvent* Event) override;
  void InnerFocusIn(QFocusEvent* Event) override;
  void InnerFocusOut(QFocusEvent* Event) override;

protected:
  void DataLinkChanged(TField* Field) override;
  void FillFromMatch();
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  int ButtonWidth() const;
  QString SelectColumns() const;
  // Text of list field number ListFieldIndex of the query's current row (empty when null).
  QString ListText() const;
  int MaxTextLength() const;
  void SetEditText(const QString& Value);

private:
  void ListMouseUp(TPopupDataList* Sender, QMouseEvent* Event);
  TPopupDataList* FDataList = nullptr;
  TQXSQuery* FQuery;
  TQXS_LSK_MaskEdit* FEdit;
  void BindFilterParams();
  QString FListTableName, FFilter, FEditMask;
  QVariantMap FFilterParams;
  bool FSearchMode = false;
  bool FQueryBuilt = false;
  bool FTextBlank = true;
  bool FFocusLeaving = false;
  bool FListVisible = false;
  bool FPressed = false;
  bool FListAll = false;  // the query runs for an empty text too
};
