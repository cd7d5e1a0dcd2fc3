/*
 * Adds the default management account to a registry page as a masked code lookup with its label
 * and a description line. Prepara loads the account list for the current company; CampoMudou takes
 * the field changes of the record, keeps CODCOLCONTAGER in step with CODCONTAGER and refreshes the
 * description. Masks come from the loaded accounting parameters, so these have to be read before
 * the masks can be right.
 */
#include "MDContaGerPadrao.h"
#include "MDContabParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSData.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>

TContaGerPadrao::TContaGerPadrao(QWidget* Pagina, QFormLayout* Layout, TDataSource* Fonte)
    : QObject(Pagina), FFonte(Fonte)
{
  qContaGer = new TQXSQuery(this);
  qContaGer->setObjectName(QStringLiteral("qContaGer"));
  qContaGer->DatabaseName = DefaultDatabaseName;
  // The statement names no company; Prepara narrows the rows with a filter, which can let in
  // company 0 as well.
  qContaGer->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA FROM CGERENCIA ORDER BY CODCONTA"));
  cCODCONTAGER = new TQXSDBLookupComboMask(Pagina);
  cCODCONTAGER->setObjectName(QStringLiteral("cCODCONTAGER"));
  cCODCONTAGER->SetListDataSet(qContaGer);
  cCODCONTAGER->SetKeyField(QStringLiteral("CODCONTA"));
  cCODCONTAGER->SetListField(QStringLiteral("CODCONTA;DESCRICAO"));
  cCODCONTAGER->SetDataSource(Fonte);
  cCODCONTAGER->SetDataField(QStringLiteral("CODCONTAGER"));
  cCODCONTAGER->PermiteEmBranco = true;
  cCODCONTAGER->SetMascara(MascaraContaGerencial());
  lContaGer = new QLabel(QStringLiteral("Conta Gerencial Default:"), Pagina);
  lContaGer->setBuddy(cCODCONTAGER);
  lDescContaGer = new QLabel(Pagina);
  lDescContaGer->setObjectName(QStringLiteral("lDescContaGer"));
  Layout->addRow(lContaGer, cCODCONTAGER);
  Layout->addRow(QString(), lDescContaGer);
  // the mask follows the first character typed
  connect(cCODCONTAGER->Edit(), &QLineEdit::textEdited, this, [this](const QString& Texto) {
    // FMascarando keeps the handler from entering itself should the new mask raise the signal
    // again. An emptied box keeps the mask it had.
    if (FMascarando || Texto.trimmed().isEmpty())
      return;
    FMascarando = true;
    cCODCONTAGER->SetMascara(MascaraContaGerencial(Texto.trimmed()));
    FMascarando = false;
  });
}

void TContaGerPadrao::Prepara()
{
  // Closed before the table test, so the early return leaves no rows of a former company in the
  // list.
  qContaGer->Close();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("CGERENCIA")))
    return;
  // The function object is tested before it is called, because calling an empty std::function
  // throws.
  qContaGer->SetFilter(FiltroContaGerencial(CurrentCodColigada(), ContaGerencialGlobal && ContaGerencialGlobal()));
  qContaGer->SetFiltered(true);
  qContaGer->Open();
  cCODCONTAGER->SetMascara(MascaraContaGerencial());
  AtualizaDescricao();
}

void TContaGerPadrao::SetVisible(bool Valor)
{
  for (QWidget* w :
       {static_cast<QWidget*>(lContaGer), static_cast<QWidget*>(cCODCONTAGER), static_cast<QWidget*>(lDescContaGer)})
    w->setVisible(Valor);
}

// A null Campo skips the write and only refreshes the description; a change of some other field
// does neither.
void TContaGerPadrao::CampoMudou(TField* Campo)
{
  TDataSet* d = FFonte->DataSet();
  if (!d || !d->Active()) {
    lDescContaGer->clear();
    return;
  }
  // The company is written only while the record is being edited or inserted, so a notice that
  // arrives during browsing alters nothing.
  if (Campo && Campo->FieldName.compare(QLatin1String("CODCONTAGER"), Qt::CaseInsensitive) == 0 &&
      (d->State() == dsEdit || d->State() == dsInsert)) {
    TField* col = d->FindField(QStringLiteral("CODCOLCONTAGER"));
    if (col) {
      const QString conta = Campo->AsString();
      if (conta.isEmpty())
        col->Clear();
      else if (qContaGer->Active()) {
        // the company's own account first, else company 0's
        const int coligada = CurrentCodColigada();
        // For company 3 and an account listed only under company 0, the first search fails, the
        // second finds the row and CODCOLCONTAGER becomes 0. When both fail, the column keeps its
        // value.
        if (qContaGer->Locate(QStringLiteral("CODCOLIGADA;CODCONTA"), QVariantList{coligada, conta}))
          col->SetAsInteger(coligada);
        else if (qContaGer->Locate(QStringLiteral("CODCONTA"), conta))
          col->SetAsInteger(qContaGer->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger());
      }
    }
  }
  // This comes after the write above, because the description is looked up with the company
  // column.
  if (!Campo || Campo->FieldName.compare(QLatin1String("CODCONTAGER"), Qt::CaseInsensitive) == 0)
    AtualizaDescricao();
}

void TContaGerPadrao::AtualizaDescricao()
{
  TDataSet* d = FFonte->DataSet();
  if (!d || !d->Active() || d->IsEmpty()) {
    lDescContaGer->clear();
    return;
  }
  // A missing or null company column falls back to the current company; without an account column
  // the text is blank.
  TField* col = d->FindField(QStringLiteral("CODCOLCONTAGER"));
  TField* conta = d->FindField(QStringLiteral("CODCONTAGER"));
  lDescContaGer->setText(conta ? GetCampoContaGerencial(col && !col->IsNull() ? col->AsInteger() : CurrentCodColigada(),
                                                        conta->AsString(), QStringLiteral("DESCRICAO"))
                               : QString());
}
