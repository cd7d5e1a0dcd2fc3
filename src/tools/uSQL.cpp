/*
 * Turns the table links stored in GLINKSREL into join text for a base table. Activating a
 * TJoinControl loads the links whose child is the base table, groups them by linked table and
 * renders two texts, one of inner conditions and one of outer joins. The text grows from the
 * bottom up: a TJoinField gives an AND of column pairs, a TJoinItem an OR of those, and the
 * control strings the items together. Changing the base table or the table list deactivates the
 * control, so both are set before SetActive(true).
 */
#include "uSQL.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include <algorithm>

namespace {

// Names are later compared as exact strings, so they are brought to one form here; otherwise "tab
// " and "TAB" would count as two tables.
QString Nome(const QString& S) { return S.trimmed().toUpper(); }

const char* Comparacao(TLinkOption L)
{
  switch (L) {
  case loMinor: return "<";
  case loGreater: return ">";
  case loMinorOrEqual: return "<=";
  case loGreaterOrEqual: return ">=";
  case loDifferent: return "<>";
  default: return "=";
  }
}

}  // namespace

TJoinField::TJoinField(const QString& MasterFields_, const QString& ChildFields_, TLinkOption Link)
    : MasterFields(Nome(MasterFields_)), ChildFields(Nome(ChildFields_)), LinkOption(Link)
{}

bool TJoinField::IsValid() const
{
  return !MasterFields.isEmpty() && !ChildFields.isEmpty() && MasterFields.count(u',') == ChildFields.count(u',');
}

// Consumes the lists: "A,B" gives A and leaves "B". The last name leaves an empty list, so the
// call after it returns false.
bool TJoinField::NextPair(QString& Master, QString& Child)
{
  auto primeira = [](QString& Lista) {
    const qsizetype p = Lista.indexOf(u',');
    const QString r = (p < 0 ? Lista : Lista.left(p)).trimmed();
    Lista = p < 0 ? QString() : Lista.mid(p + 1);
    return r;
  };
  Master = primeira(MasterFields);
  Child = primeira(ChildFields);
  return !Master.isEmpty() && !Child.isEmpty();
}

QString TJoinField::Condition(const QString& Child, const QString& Master) const
{
  if (Child.isEmpty() || Master.isEmpty() || !IsValid())
    return QString();
  // Works on a copy because NextPair empties its lists. Child C, master M, child fields "F1,F2"
  // and master fields "K1,K2" give "((C.F1 = M.K1) AND (C.F2 = M.K2))".
  TJoinField f = *this;
  QStringList pares;
  QString m, c;
  while (f.NextPair(m, c))
    pares << QStringLiteral("(%1.%2 %3 %4.%5)").arg(Child, c, QLatin1String(Comparacao(LinkOption)), Master, m);
  if (pares.isEmpty())
    return QString();
  return u'(' + pares.join(QLatin1String(" AND ")) + u')';
}

QString TJoinItem::Text() const
{
  if (MasterTable.isEmpty() || ChildTable.isEmpty())
    return QString();
  QStringList condicoes;
  for (const TJoinField& f : JoinFields) {
    const QString c = f.Condition(ChildTable, MasterTable);
    if (!c.isEmpty())
      condicoes << c;
  }
  // a join without conditions is no join: never "()"
  if (condicoes.isEmpty())
    return QString();
  const QString texto = u'(' + condicoes.join(QLatin1String(" OR ")) + u')';
  // An outer join names the master as the joined table, since for loaded links the child is the
  // base table that Render puts in front. One link of F1 to K1 gives "LEFT OUTER JOIN M ON (((C.F1
  // = M.K1)))".
  switch (OuterJoin) {
  case ojLeftOuter: return QStringLiteral("LEFT OUTER JOIN %1 ON ").arg(MasterTable) + texto;
  case ojRightOuter: return QStringLiteral("RIGHT OUTER JOIN %1 ON ").arg(MasterTable) + texto;
  case ojFullOuter: return QStringLiteral("FULL OUTER JOIN %1 ON ").arg(MasterTable) + texto;
  default: return texto;
  }
}

TJoinControl::TJoinControl(QObject* Owner) : QObject(Owner) {}

TJoinControl::~TJoinControl() { SetActive(false); }

void TJoinControl::SetTableName(const QString& Value)
{
  FTableName = Nome(Value);
  SetActive(false);
}

void TJoinControl::SetListTableName(const QStringList& Value)
{
  FListTableName.clear();
  for (const QString& t : Value)
    FListTableName << Nome(t);
  SetActive(false);
}

void TJoinControl::SetActive(bool Value)
{
  if (Value == FActive)
    return;
  if (Value) {
    // LoadRelations sets FActive itself before Render runs, so the handler has to undo the flag,
    // the items and the texts together. The error is not passed on; callers notice it by Active()
    // being false.
    try {
      LoadRelations();
      Render();
    } catch (const Exception&) {
      ClearRelations();
      FActive = false;
      FInnerJoin.clear();
      FFrom.clear();
    }
  } else {
    ClearRelations();
    FActive = false;
    FInnerJoin.clear();
    FFrom.clear();
  }
}

void TJoinControl::LoadRelations()
{
  if (FActive)
    return;
  // the base table goes as a parameter
  auto q = OpenSQLQueryDB(Database,
                          QStringLiteral("SELECT MASTERTABLE, CHILDTABLE, MASTERFIELD, CHILDFIELD FROM GLINKSREL WHERE "
                                         "CHILDTABLE = :1 ORDER BY MASTERTABLE"),
                          {FTableName});
  for (; !q->Eof(); q->Next()) {
    const QString mestre = Nome(q->FieldByName(QStringLiteral("MASTERTABLE"))->AsString());
    // Links to tables outside the list are dropped, so an empty list loads nothing.
    if (!FListTableName.contains(mestre))
      continue;
    const QString filha = Nome(q->FieldByName(QStringLiteral("CHILDTABLE"))->AsString());
    const TJoinField campo(q->FieldByName(QStringLiteral("MASTERFIELD"))->AsString(),
                           q->FieldByName(QStringLiteral("CHILDFIELD"))->AsString());
    if (OnBeforeAddRelation) {
      bool aceita = true;
      OnBeforeAddRelation({mestre, campo.MasterFields}, {filha, campo.ChildFields}, aceita);
      if (!aceita)
        continue;
    }
    // Rows for the same pair of tables share one item, as further JoinFields that Text combines
    // with OR. An identical link is skipped, as it would repeat the condition.
    auto it = std::find_if(FJoinItems.begin(), FJoinItems.end(),
                           [&](const TJoinItem& i) { return i.MasterTable == mestre && i.ChildTable == filha; });
    if (it == FJoinItems.end()) {
      TJoinItem item;
      item.MasterTable = mestre;
      item.ChildTable = filha;
      item.OuterJoin = ojLeftOuter;
      item.JoinFields.push_back(campo);
      FJoinItems.push_back(std::move(item));
    } else if (std::none_of(it->JoinFields.begin(), it->JoinFields.end(), [&](const TJoinField& f) {
                 return f.MasterFields == campo.MasterFields && f.ChildFields == campo.ChildFields;
               })) {
      it->JoinFields.push_back(campo);
    }
  }
  FActive = true;
}

void TJoinControl::ClearRelations() { FJoinItems.clear(); }

// Runs from SetActive alone, so items changed through JoinItems() while active do not reach the
// texts. Without an outer join FFrom is empty, not the bare table name.
void TJoinControl::Render()
{
  QStringList internos, externos;
  for (const TJoinItem& i : FJoinItems) {
    const QString t = i.Text();
    if (t.isEmpty())
      continue;
    (i.OuterJoin == ojInner ? internos : externos) << t;
  }
  FInnerJoin = internos.join(QLatin1String(" AND "));
  FFrom = externos.isEmpty() ? QString() : FTableName + u' ' + externos.join(u' ');
}

// Takes over the loaded state without a new query. Database and OnBeforeAddRelation are not
// copied.
void TJoinControl::Assign(const TJoinControl& Source)
{
  FTableName = Source.FTableName;
  FListTableName = Source.FListTableName;
  FJoinItems = Source.FJoinItems;
  FActive = Source.FActive;
  FInnerJoin = Source.FInnerJoin;
  FFrom = Source.FFrom;
}
