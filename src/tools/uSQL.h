#pragma once
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDatabase;

// The FROM clause of a query over a base table joined to its linked tables (GLINKSREL).

enum TOuterJoin { ojInner, ojLeftOuter, ojRightOuter, ojFullOuter };
enum TLinkOption { loEqual, loMinor, loGreater, loMinorOrEqual, loGreaterOrEqual, loDifferent };

struct TSQLField {
  QString TableName;
  QString FieldName;
};
using TRelationEvent = std::function<void(const TSQLField& Master, const TSQLField& Child, bool& Accept)>;

// One column link: comma-separated column lists paired by position.
class TJoinField {
public:
  TJoinField() = default;
  TJoinField(const QString& MasterFields, const QString& ChildFields, TLinkOption Link = loEqual);
  virtual ~TJoinField() = default;
  QString MasterFields;
  QString ChildFields;
  TLinkOption LinkOption = loEqual;
  // Both lists non-empty and of the same number of columns.
  virtual bool IsValid() const;
  // Takes the first column of each list; true when both are non-empty.
  virtual bool NextPair(QString& Master, QString& Child);
  // "((C.F1 = M.K1) AND ...)"; empty for an invalid link or a missing table.
  QString Condition(const QString& Child, const QString& Master) const;
};

class TJoinItem {
public:
  QString MasterTable;
  QString ChildTable;
  std::vector<TJoinField> JoinFields;
  std::vector<TJoinItem> JoinItems;  // nested items: copied, not rendered
  TOuterJoin OuterJoin = ojInner;
  // The item's join text; empty when it has no table or no condition.
  QString Text() const;
};

class TJoinControl : public QObject {
public:
  explicit TJoinControl(QObject* Owner = nullptr);
  ~TJoinControl() override;

  bool Active() const { return FActive; }
  // Loads the links and renders the texts; a failure leaves it inactive with empty texts.
  void SetActive(bool Value);
  const QString& TableName() const { return FTableName; }
  void SetTableName(const QString& Value);
  const QStringList& ListTableName() const { return FListTableName; }
  void SetListTableName(const QStringList& Value);
  std::vector<TJoinItem>& JoinItems() { return FJoinItems; }
  TRelationEvent OnBeforeAddRelation;
  // The database of the GLINKSREL query (nullptr: the default connection).
  TDatabase* Database = nullptr;

  const QString& InnerJoinText() const { return FInnerJoin; }
  const QString& FromText() const { return FFrom; }
  void Assign(const TJoinControl& Source);

protected:
  virtual void LoadRelations();
  virtual void ClearRelations();

private:
  void Render();
  bool FActive = false;
  QString FTableName;
  QStringList FListTableName;
  std::vector<TJoinItem> FJoinItems;
  QString FInnerJoin;
  QString FFrom;
};
