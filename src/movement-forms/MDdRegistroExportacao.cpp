/*
 * Asks for an export registration number and date and writes both to the item rows of the movement
 * held by the data module. The inputs are bound to a one-row in-memory data set; OK posts that
 * row, checks both values and passes them to AtualizaRegistroExportacao, which walks the open item
 * data set.
 */
#include "MDdRegistroExportacao.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSEditLinha.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdRegistroExportacao::TfdRegistroExportacao(QWidget* Owner) : TfQXSParam(Owner)
{
  SetName(QStringLiteral("fdRegistroExportacao"));
  SetCaption(QStringLiteral("Atualiza Registro de Exportação"));
  cdsParam = new TClientDataSet(this);
  cdsParam->setObjectName(QStringLiteral("cdsParam"));
  // The fields must be defined before CreateDataSet builds the structure; the labels are set
  // afterwards, when the field objects exist.
  cdsParam->FieldDefs()->Add(QStringLiteral("REGISTROEXPORTACAO"), ftString, 12);
  cdsParam->FieldDefs()->Add(QStringLiteral("DATARE"), ftDate);
  cdsParam->CreateDataSet();
  cdsParam->FieldByName(QStringLiteral("REGISTROEXPORTACAO"))->DisplayLabel = QStringLiteral("Registro de Exportação");
  cdsParam->FieldByName(QStringLiteral("DATARE"))->DisplayLabel = QStringLiteral("Data RE");
  // Leaves one new row in insert state for the edits to write to.
  cdsParam->Append();
  dsParam->SetDataSet(cdsParam);
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsParametros"));
  PageCtrl->addTab(pagina, QStringLiteral("Parâmetros"));
  auto* f = new QFormLayout(pagina);
  cREGISTROEXPORTACAO = AdicionaEditDB(pagina, f, "cREGISTROEXPORTACAO", QStringLiteral("Registro de Exportação:"),
                                       dsParam, "REGISTROEXPORTACAO");
  cDATARE = new TQXSDBEditDate(pagina);
  cDATARE->setObjectName(QStringLiteral("cDATARE"));
  cDATARE->SetDataSource(dsParam);
  cDATARE->SetDataField(QStringLiteral("DATARE"));
  cDATARE->setMaximumWidth(120);
  f->addRow(QStringLiteral("Data RE:"), cDATARE);
  setMinimumSize(380, 200);
  resize(400, 220);
}

void TfdRegistroExportacao::DoShow()
{
  TfQXSParam::DoShow();
  cREGISTROEXPORTACAO->setFocus();
}

void TfdRegistroExportacao::btnOKClick()
{
  // Brings the typed values into the row before they are read. After a failed check the row is
  // already posted, so a second OK posts only if something was changed since.
  if (cdsParam->State() == dsEdit || cdsParam->State() == dsInsert)
    cdsParam->Post();
  // Trimmed first, so a number made of blanks counts as missing.
  const QString registro = cdsParam->FieldByName(QStringLiteral("REGISTROEXPORTACAO"))->AsString().trimmed();
  if (registro.isEmpty())
    throw Exception(QStringLiteral("O campo Registro de Exportação não foi informado."));
  const TField* data = cdsParam->FieldByName(QStringLiteral("DATARE"));
  if (data->IsNull())
    throw Exception(QStringLiteral("O campo Data do Registro de Exportação não foi informado."));
  // Reached only with both values present; a failed check leaves by exception, before any item is
  // written and before the base class handles OK.
  AtualizaRegistroExportacao(registro, data->AsDateTime().date());
  TfQXSParam::btnOKClick();
}

void AtualizaRegistroExportacao(const QString& Registro, const QDate& Data)
{
  // Without a data module or an open item list there is nothing to write, and the call returns
  // silently.
  if (!dmMovimentoI)
    return;
  TDataSet* itens = dmMovimentoI->TItmMov();
  if (!itens->Active())
    return;
  // The loop moves the cursor to the end, so the current row is remembered here and selected again
  // afterwards. The bound controls are detached meanwhile so they don't follow each step.
  const QByteArray volta = itens->Bookmark();
  itens->DisableControls();
  for (itens->First(); !itens->Eof(); itens->Next()) {
    itens->Edit();
    itens->FieldByName(QStringLiteral("REGISTROEXPORTACAO"))->SetAsString(Registro);
    // The field takes a date with time, so the date is stored at midnight.
    itens->FieldByName(QStringLiteral("DATARE"))->SetAsDateTime(QDateTime(Data, QTime(0, 0)));
    itens->Post();
  }
  if (!volta.isEmpty())
    itens->GotoBookmark(volta);
  itens->EnableControls();
}
