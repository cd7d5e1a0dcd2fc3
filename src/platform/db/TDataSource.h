#pragma once
#include "DbTypes.h"
#include <QtCore/QList>
#include <QtCore/QObject>
#include <functional>

class TDataSet;
class TDataSource;
class TField;

// A client of a data source: data-aware controls and detail datasets derive from it and
// override the notifications they need.
class TDataLink {
public:
  TDataLink();
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  TDataSet* DataSet() const;
  bool Active() const { return FActive; }
  bool Editing() const { return FEditing; }
  bool ReadOnly = false;
  // Changes ReadOnly and the editing state that follows from it at once (a link made
  // read-only while its dataset was inserting stops editing, and the reverse).
  void SetReadOnly(bool Value);

  // Puts the dataset into edit state when its source allows it; true when editing.
  bool Edit();
  // Asks the control to write its pending value into the field.
  void UpdateRecord();
  // The dataset that follows its master through this link (detail links only).
  virtual TDataSet* DetailDataSet() const { return nullptr; }
  // Whether RecordChanged does anything for the change of one field.
  virtual bool FollowsFieldChanges() const { return true; }

protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int Distance)
  {
    (void)Distance;
    DataSetChanged();
  }
  virtual void EditingChanged() {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* Field) { (void)Field; }
  virtual void UpdateData() {}
  virtual void FocusControl(TField* Field) { (void)Field; }

private:
  friend class TDataSource;
  void DataEvent(TDataEvent Event, qintptr Info);
  void UpdateState();
  TDataSource* FDataSource = nullptr;
  bool FActive = false;
  bool FEditing = false;
  bool FUpdating = false;
};

// Connects a dataset to data-aware controls and detail datasets.
class TDataSource : public QObject {
  Q_OBJECT
public:
  explicit TDataSource(QObject* Owner = nullptr);
  ~TDataSource() override;

  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool AutoEdit = true;
  int Tag = 0;
  TDataSetState State() const;
  // Puts the dataset into edit state when AutoEdit is on and it is browsing.
  void Edit();
  bool IsLinkedTo(TDataSet* DataSet) const;
  const QList<TDataLink*>& DataLinks() const { return FLinks; }

  std::function<void(TDataSource* Sender, TField* Field)> OnDataChange;
  std::function<void(TDataSource* Sender)> OnStateChange;
  std::function<void(TDataSource* Sender)> OnUpdateData;

private:
  friend class TDataSet;
  friend class TDataLink;
  void DataEvent(TDataEvent Event, qintptr Info);
  void NotifyLinks(TDataEvent Event, qintptr Info);
  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  TDataSetState FState = dsInactive;
  QList<TDataLink*> FLinks;
};
