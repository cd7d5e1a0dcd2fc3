/*
 * Computes the bounds of a company range in CompanyRange and sets them twice per opening:
 * InternalOpen before the base class opens, then DoAfterOpen through ApplyCompanyRange, which also
 * notifies OnIndexFieldNamesChange. Changed range values take effect at the next opening or direct
 * ApplyCompanyRange call.
 */
#include "QXTable.h"
#include "db/TField.h"

tQXTable::tQXTable(QObject* Owner) : TTable(Owner) {}

QVariantList tQXTable::CompanyRange() const
{
  if (!AutoSetRange || CodColigada == 0)
    return {};
  // A zero second value ends the range, whatever the third holds: 1, 0, 5 gives {1}, while 1, 2, 0
  // gives {1, 2}.
  if (ConteudoCampo2 == 0)
    return {CodColigada};
  if (ConteudoCampo3 != 0)
    return {CodColigada, ConteudoCampo2, ConteudoCampo3};
  return {CodColigada, ConteudoCampo2};
}

void tQXTable::InternalOpen()
{
  // The rows outside the range are never read.
  const QVariantList range = CompanyRange();
  if (!range.isEmpty())
    SetRange(range, range);
  TTable::InternalOpen();
}

void tQXTable::DoAfterOpen()
{
  TTable::DoAfterOpen();
  ApplyCompanyRange();
}

void tQXTable::ApplyCompanyRange()
{
  const QVariantList range = CompanyRange();
  if (!range.isEmpty()) {
    // The current row, when it belongs to the range, stays current.
    QVariantList keep;
    if (!Bof() && !IsEmpty()) {
      auto holds = [this](const QString& Name, int Value) {
        TField* f = Name.isEmpty() ? nullptr : FindField(Name);
        return f && !f->IsNull() && f->AsInteger() == Value;
      };
      bool inRange = holds(CampoCodColigada, CodColigada);
      if (inRange && ConteudoCampo2 != 0)
        inRange = holds(Campo2Range, ConteudoCampo2);
      if (inRange && ConteudoCampo2 != 0 && ConteudoCampo3 != 0)
        inRange = holds(Campo3Range, ConteudoCampo3);
      // The whole index key is taken before SetRange, because FindKey needs it afterwards to
      // return to this row.
      if (inRange)
        for (int i = 0; i < IndexFieldCount(); ++i)
          keep << IndexFields(i)->Value();
    }
    SetRange(range, range);
    if (!keep.isEmpty() && !IsEmpty())
      FindKey(keep);
  }
  if (OnIndexFieldNamesChange)
    OnIndexFieldNamesChange(this);
}
