/*
 * Builds the queries behind code lists and a combo box that binds such a list to a dataset field.
 * In the combo, the data link's events lead to DataChange, which selects the row whose code equals
 * the field, and a user's choice leads to Escolhido, which writes the code back. FSetting marks
 * selections made by the code itself, so they are not written to the field.
 */
#include "RochaConsulta.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "ui/Forms.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QScopedValueRollback>

TQXSQuery* RochaConsulta(QObject* Owner, const char* Nome, const QString& SQL, bool Coligada)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  if (Coligada)
    q->BeforeOpen = [q](TDataSet*) {
      q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    };
  return q;
}

// Surrounding blanks do not count: "TTB3 " gives 3. "TTB9" is out of range and "TTBX" converts to
// 0, so both give 0.
int DigitoTabela(const QString& Tabela)
{
  const QString t = Tabela.trimmed();
  if (t.isEmpty())
    return 0;
  const int d = t.right(1).toInt();
  return d >= 1 && d <= 5 ? d : 0;
}

TRochaComboLista::TRochaComboLista(QWidget* Parent) : QComboBox(Parent), FLink(std::make_unique<TFieldDataLink>(this))
{
  FLink->OnDataChange = [this] { DataChange(); };
  FLink->OnActiveChange = [this] { DataChange(); };
  connect(this, qOverload<int>(&QComboBox::activated), this, Guarded([this](int I) { Escolhido(I); }));
}

TRochaComboLista::~TRochaComboLista() { FLink->Detach(); }

void TRochaComboLista::SetDataSource(TDataSource* Fonte, const QString& Campo)
{
  FLink->SetDataSource(Fonte);
  FLink->SetFieldName(Campo);
  DataChange();
}

TField* TRochaComboLista::Field() const { return FLink->Field(); }

void TRochaComboLista::Carrega(const QList<QPair<QVariant, QString>>& Itens)
{
  const QScopedValueRollback setting(FSetting, true);
  clear();
  for (const auto& i : Itens)
    addItem(i.second, i.first);
  DataChange();
}

QVariant TRochaComboLista::Codigo() const { return currentIndex() >= 0 ? currentData() : QVariant(); }

void TRochaComboLista::DataChange()
{
  if (!Field())
    return;
  const QScopedValueRollback setting(FSetting, true);
  // Stays -1, an empty display, when the field is null or its code is not listed. Codes are
  // compared as text.
  int indice = -1;
  if (!Field()->IsNull())
    for (int i = 0; i < count(); ++i)
      if (itemData(i).toString() == Field()->AsString())
        indice = i;
  setCurrentIndex(indice);
}

void TRochaComboLista::Escolhido(int Indice)
{
  if (FSetting || !Field())
    return;
  // When the dataset refuses to enter edit mode, the combo returns to the stored value.
  if (!FLink->Edit()) {
    DataChange();
    return;
  }
  const QVariant codigo = itemData(Indice);
  if (Field()->AsString() != codigo.toString())
    Field()->SetValue(codigo);
}
