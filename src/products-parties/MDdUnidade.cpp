/*
 * Edits a unit of measure, its number of decimal places and its conversion to a base unit, on the
 * table TUnd of the shared module dmUnidade. An event filter on the decimals field remembers the
 * text when the mouse is pressed and checks it when focus leaves, putting the remembered text back
 * if the number is 5 or more. TfdUnidadeExt adds that a save empties the units cache.
 */
#include "MDdUnidade.h"
#include "QXSEditLinha.h"
#include "MDCacheAPI.h"
#include "MDdmUnidade.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookupSearch.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdUnidade* fdUnidade = nullptr;
TfdUnidadeExt* fdUnidadeExt = nullptr;

TfdUnidade::TfdUnidade(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdUnidade"));
  SetCaption(QStringLiteral("Unidade"));
  Tag = 827;
  ChildCtrl->FormID = QStringLiteral("310092");
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(p, QStringLiteral("&Identificação"));
  auto* v = new QVBoxLayout(p);
  auto* f = new QFormLayout;
  v->addLayout(f);
  const auto edit = [this](QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, const char* Campo) {
    return AdicionaEditDB(Pai, L, Nome, Rotulo, dsChild, Campo);
  };
  cCODUND = edit(p, f, "cCODUND", QStringLiteral("Cód. Unidade:"), "CODUND");
  cDESCRICAO = edit(p, f, "cDESCRICAO", QStringLiteral("Descrição:"), "DESCRICAO");
  cNCASASDECIMAIS = edit(p, f, "cNCASASDECIMAIS", QStringLiteral("Número de casas decimais:"), "NCASASDECIMAIS");
  cNCASASDECIMAIS->installEventFilter(this);
  cSIGLA = edit(p, f, "cSIGLA", QStringLiteral("Código Reduzido:"), "SIGLA");
  gbConversao = new QGroupBox(QStringLiteral("Conversão"), p);
  gbConversao->setObjectName(QStringLiteral("gbConversao"));
  v->addWidget(gbConversao);
  auto* g = new QFormLayout(gbConversao);
  cCODUNDBASE = new TQXSLookupSearchKey(gbConversao);
  cCODUNDBASE->setObjectName(QStringLiteral("cCODUNDBASE"));
  cCODUNDBASE->SetListTableName(QStringLiteral("TUND"));
  cCODUNDBASE->SetKeyField(QStringLiteral("CODUND"));
  cCODUNDBASE->SetListField(QStringLiteral("DESCRICAO;CODUND"));
  cCODUNDBASE->SetListFieldIndex(1);  // the code is typed
  // Only units with EBASE = 1 are offered as base.
  cCODUNDBASE->SetFilter(QStringLiteral("EBASE = 1"));
  cCODUNDBASE->SetDataSource(dsChild);
  cCODUNDBASE->SetDataField(QStringLiteral("CODUNDBASE"));
  g->addRow(QStringLiteral("Cód. Unidade Base:"), cCODUNDBASE);
  cFATORCONVERSAO = edit(gbConversao, g, "cFATORCONVERSAO", QStringLiteral("Fator de Conversão:"), "FATORCONVERSAO");
  v->addStretch();
  resize(480, 320);
}

TfdUnidade::~TfdUnidade()
{
  if (fdUnidade == this)
    fdUnidade = nullptr;
}

void TfdUnidade::FormCreate()
{
  AcquireDataModule(dmUnidade);
  FAdquirido = true;
  dsChild->SetDataSet(dmUnidade->TUnd);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdUnidade::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // FAdquirido keeps acquiring and releasing in balance: a form whose FormCreate did not acquire
  // the module releases nothing.
  if (FAdquirido) {
    FAdquirido = false;
    ReleaseDataModule(dmUnidade);
  }
}

void TfdUnidade::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // A null Field stands for a change of the whole record, so typing in a single field does not
  // change the title.
  if (!Field && dmUnidade && dmUnidade->TUnd->Active()) {
    // a unit without a description yet keeps the form's own title
    const QString descricao = dmUnidade->TUnd->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
    SetCaption(descricao.trimmed().isEmpty() ? QStringLiteral("Unidade") : descricao);
  }
}

bool TfdUnidade::eventFilter(QObject* Watched, QEvent* Event)
{
  // Returning false for a refused value passes over the base filter, while the edit itself still
  // handles its loss of focus.
  if (Watched == cNCASASDECIMAIS) {
    if (Event->type() == QEvent::MouseButtonPress)
      cNCASASDECIMAISClick();
    else if (Event->type() == QEvent::FocusOut && !cNCASASDECIMAISExit())
      return false;
  }
  return TfQXSEdit::eventFilter(Watched, Event);
}

// Keeps the text that cNCASASDECIMAISExit puts back after a refusal.
void TfdUnidade::cNCASASDECIMAISClick() { FCasasDecimais = cNCASASDECIMAIS->text(); }

bool TfdUnidade::cNCASASDECIMAISExit()
{
  // 4 is accepted and 5 refused; an empty field converts to 0 and passes.
  if (cNCASASDECIMAIS->text().trimmed().toInt() < 5)
    return true;
  MessageDlg(QStringLiteral("Máximo de 4 casas !"), mtWarning, mbYes);
  // the value remembered goes back, and the field keeps the focus
  cNCASASDECIMAIS->setText(FCasasDecimais);
  // The dataset field is put back too, or it could keep the refused number; it is written only in
  // insert or edit state, and a dataset without the column is passed over.
  if (TField* f = GetDataSet() ? GetDataSet()->FindField(QStringLiteral("NCASASDECIMAIS")) : nullptr)
    if (GetDataSet()->State() == dsInsert || GetDataSet()->State() == dsEdit)
      f->SetAsString(FCasasDecimais);
  // Focus is taken back in a later turn of the event loop, since the focus change now under way
  // must finish first.
  QTimer::singleShot(0, cNCASASDECIMAIS, [e = cNCASASDECIMAIS] { e->setFocus(); });
  return false;
}

TfdUnidadeExt::TfdUnidadeExt(QWidget* Owner) : TfdUnidade(Owner)
{
  SetName(QStringLiteral("fdUnidadeExt"));
  HelpContext = 5236;
}

TfdUnidadeExt::~TfdUnidadeExt()
{
  if (fdUnidadeExt == this)
    fdUnidadeExt = nullptr;
}

void TfdUnidadeExt::Commit()
{
  // The cache is emptied only after the save went through; an exception in the base leaves it
  // untouched.
  TfdUnidade::Commit();
  CacheUnidade()->Limpa();
}
