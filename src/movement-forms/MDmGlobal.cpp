/*
 * Gives the company's data module a table of its ten balance names. The table is filled from the
 * general parameters on the way from closed to open, so a changed name shows only after closing
 * and opening again. The module built last is the one dmMDGlobal returns.
 */
#include "MDmGlobal.h"
#include "MDParametros.h"
#include "QXSMidas.h"
#include "db/TField.h"
#include <QtCore/QPointer>

namespace {

QPointer<TdmMDGlobal>& Atual()
{
  static QPointer<TdmMDGlobal> m;
  return m;
}

// The balances of the company's parameters, made again at every opening.
class TLookSaldos : public TQXSWorkTable {
public:
  using TQXSWorkTable::TQXSWorkTable;
  void SetActive(bool Value) override
  {
    const bool abre = Value && !Active();
    if (abre) {
      if (FieldDefs()->Count() == 0) {
        FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 2);
        FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 60);
      }
      const TCacheParItemGerais* p = ParametrosGeraisAtuais();
      QStringList linhas;
      // Fields are separated by ';', so one inside a name is dropped: balance 3 named "A;B"
      // becomes "3;AB". Without parameters the names are empty.
      for (int n = 1; n <= 10; ++n)
        linhas << QString::number(n) + u';' + (p ? p->GetNomeSaldo(n) : QString()).remove(u';');
      SetRecords(linhas);
    }
    TQXSWorkTable::SetActive(Value);
    if (abre) {
      FieldByName(QStringLiteral("CODIGO"))->DisplayLabel = QStringLiteral("Código");
      FieldByName(QStringLiteral("DESCRICAO"))->DisplayLabel = QStringLiteral("Descrição");
    }
  }
};

}  // namespace

TdmMDGlobal* dmMDGlobal() { return Atual().data(); }

TdmMDGlobal::TdmMDGlobal(QObject* Owner) : TDataModule(Owner)
{
  setObjectName(QStringLiteral("dmMDGlobal"));
  LookSaldos = new TLookSaldos(this);
  LookSaldos->SetName(QStringLiteral("LookSaldos"));
  LookSaldos->Open();
  Atual() = this;
}

TdmMDGlobal::~TdmMDGlobal()
{
  // A newer module may have taken the place already, and it must stay.
  if (Atual() == this)
    Atual() = nullptr;
}
