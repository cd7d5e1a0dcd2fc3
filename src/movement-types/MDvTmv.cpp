/*
 * Shows the current company's movement types in a list and starts their editing, copying and
 * deletion. The rows live in the TTMV data set of the dmTipoMov module, which FormCreate attaches
 * and holds active until FormDestroy. FiltraColigada narrows that data set to the company on
 * showing and after each copy dialog, and calls CriaGruposPadrao when nothing is left. The main
 * window's movement commands are recorded in FormCreate and restored in FormClose.
 */
#include "MDvTmv.h"
#include "QXSGeneralForms.h"
#include "MDParametros.h"
#include "MDdTipoMov.h"
#include "MDdmTipoMov.h"
#include "MDdtmvcopy.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include <QtGui/QAction>
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QToolButton>

TfvTipoMov* fvTipoMov = nullptr;

namespace {

// The standard group types of a company without types: code, name.
const char* const kTmvViewGrupos[][2] = {
    {"1", "Compras/Entradas"},
    {"1.1", "Pedidos de Compras"},
    {"1.2", "Movimentos de Compras"},
    {"2", "Vendas/Faturamento"},
    {"2.1", "Pedidos de Venda"},
    {"2.2", "Movimentos de Venda"},
    {"3", "Transferências"},
    {"3.1", "Movimentos de Transferências"},
    {"3.2", "Transferências de Faturamento"},
    {"3.3", "Transferências de Saída"},
    {"4", "Movimentos Internos"},
    {"4.1", "Implantação de Saldos"},
};

// Barra must already have a QHBoxLayout, since the cast is unchecked. Each button goes before the
// last layout item, so buttons appear in the order of the calls.
QToolButton* TmvViewBotao(QWidget* Barra, const char* Nome, const QString& Dica, const QString& Texto)
{
  auto* b = new QToolButton(Barra);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setToolTip(Dica);
  b->setText(Texto);
  b->setAutoRaise(true);
  auto* l = static_cast<QHBoxLayout*>(Barra->layout());
  l->insertWidget(std::max(0, l->count() - 1), b);  // before the stretch
  return b;
}

}  // namespace

TfvTipoMov::TfvTipoMov(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvTipoMov"));
  SetCaption(QStringLiteral("Tipos de Movimento"));
  ShareMainDataSet = false;  // the list holds the types itself from its creation
  ChildCtrl->FormID = QStringLiteral("310551");
  HelpContext = 5344;
  Grid->AddColumn(QStringLiteral("CODTMV"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"))
      ->SetWidth(Grid->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
  btnCopy = TmvViewBotao(ToolbarAction, "btnCopy", QStringLiteral("Copiar"), QStringLiteral("Copiar"));
  sbPreview = TmvViewBotao(ToolbarAction, "sbPreview", QStringLiteral("Diagrama de tipo de movimentos"),
                           QStringLiteral("Diagrama"));
  sbPreview->hide();
  BtnCustom = TmvViewBotao(ToolbarAction, "BtnCustom", QString(), QStringLiteral("..."));
  BtnCustom->hide();
  connect(btnCopy, &QToolButton::clicked, this, Guarded([this] { btnCopyClick(); }));
  connect(BtnCustom, &QToolButton::clicked, this, Guarded([this] { BtnCustomClick(); }));
  SetControlOnClick(btnExcluir, [this] { btnExcluirTipoClick(); });
  resize(560, 420);
}

TfvTipoMov::~TfvTipoMov()
{
  // Called while the object is still a TfvTipoMov: from the base destructor, virtual calls would
  // no longer reach this class's overrides.
  BeforeDestruction();
  if (fvTipoMov == this)
    fvTipoMov = nullptr;
}

// With fewer than two rows selected the current record is deleted. The results of the
// confirmations are not read, so a refusal can stop the deletion only by raising an exception.
void TfvTipoMov::btnExcluirTipoClick()
{
  TdmTipoMov* dm = dmTipoMov();
  TDataSet* ds = dm->TTMV;
  const QList<int> linhas = Grid->SelectedRows();
  if (linhas.size() < 2) {
    ConfirmDelete();
    dm->Exclui();
    return;
  }
  // Codes are collected before anything is deleted, because each deletion shifts the record
  // numbers after it. Grid rows count from 0 and record numbers from 1.
  QStringList codigos;
  for (int linha : linhas) {
    ds->SetRecNo(linha + 1);
    codigos << ds->FieldByName(QStringLiteral("CODTMV"))->AsString();
  }
  ConfirmDeleteSelected();
  for (const QString& codigo : codigos)
    if (ds->Locate(QStringLiteral("CODTMV"), codigo))
      dm->Exclui();
}

void TfvTipoMov::FormCreate()
{
  if (!dmTipoMov())
    new TdmTipoMov(this);  // no company module: one of the view's own
  dsChild->SetDataSet(dmTipoMov()->TTMV);
  SetMainDataSource(dsChild);
  // the main window hands its movement commands over while no other window is open
  if (TForm* frame = Application->MainForm())
    if (frame->MdiArea() && frame->MdiArea()->subWindowList().isEmpty()) {
      const auto item = [frame](const char* Nome) { return frame->findChild<QAction*>(QLatin1String(Nome)); };
      MenuMovimento = item("mnuMovimentos");
      BtnMovCompras = item("btnMovCompras");
      BtnMovVendas = item("btnMovVendas");
      BtnMovTransf = item("btnMovTransf");
      // The states are stored by position, so this order must match the list in FormClose. A
      // command that was not found is stored as false.
      for (QAction* a : {MenuMovimento.data(), BtnMovCompras.data(), BtnMovVendas.data(), BtnMovTransf.data()})
        FMovimentoLigado << (a && a->isEnabled());
    }
  TfQXSView::FormCreate();
  FTipos = dmTipoMov()->TTMV;
  ActivateDataSets({FTipos.data()});
}

void TfvTipoMov::FormShow()
{
  TfQXSView::FormShow();
  FiltraColigada();
  TQXSPlugin* plugin = QXSPlugin();
  BtnCustom->setVisible(plugin && plugin->Commands() &&
                        plugin->Commands()->IsRegistered(QStringLiteral("ccOnClickBtnParametroTpMov")));
}

void TfvTipoMov::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  const QList<QAction*> comandos = {MenuMovimento.data(), BtnMovCompras.data(), BtnMovVendas.data(),
                                    BtnMovTransf.data()};
  for (int i = 0; i < comandos.size(); ++i)
    if (comandos.at(i))
      comandos.at(i)->setEnabled(FMovimentoLigado.value(i, true));
}

void TfvTipoMov::FormDestroy()
{
  TfQXSView::FormDestroy();
  // FTipos is a QPointer, so it is already null if the data set was destroyed first. Clearing it
  // afterwards keeps the release from being repeated.
  if (FTipos)
    DeactivateDataSets({FTipos.data()});
  FTipos = nullptr;
}

void TfvTipoMov::FiltraColigada()
{
  TdmTipoMov* dm = dmTipoMov();
  TQXSQuery* t = dm->TTMV;
  if (!t->Active())
    t->Open();
  t->DisableControls();
  // Turns the controls on again on every way out, also when CriaGruposPadrao raises.
  const auto fim = qScopeGuard([t] { t->EnableControls(); });
  t->SetFilter(QStringLiteral("CODCOLIGADA = ") + QString::number(CurrentCodColigada()));
  t->SetFiltered(true);
  // Tested after the filter is on, so the rows of other companies do not count.
  if (t->IsEmpty())
    CriaGruposPadrao(dm);
  t->First();
}

// Writes kTmvViewGrupos with only code and name filled in here. For that time the required-field
// checks and the event handlers of the three data sets are off, and the scope guard puts them back
// on success and on failure.
void TfvTipoMov::CriaGruposPadrao(TdmTipoMov* Dm)
{
  const QList<TQXSQuery*> conjuntos = {Dm->TTMV, Dm->TitmTMV, Dm->TTMVEXT};
  struct TEventos {
    TDataSetNotifyEvent BeforePost, AfterInsert, AfterScroll;
  };
  QList<TEventos> salvos;
  for (TQXSQuery* q : conjuntos) {
    if (q->Active())
      for (int i = 0; i < q->FieldCount(); ++i) {
        TField* f = q->Fields(i);
        // Tag 99 marks the fields that were required, so that only these become required again.
        // Any earlier Tag value is overwritten.
        f->Tag = f->Required ? 99 : 0;
        f->Required = false;
      }
    // Saved for inactive data sets too, so that positions in salvos and conjuntos agree when the
    // handlers are restored.
    salvos << TEventos{q->BeforePost, q->AfterInsert, q->AfterScroll};
    q->BeforePost = nullptr;
    q->AfterInsert = nullptr;
    q->AfterScroll = nullptr;
  }
  const auto restaura = qScopeGuard([&] {
    for (int n = 0; n < conjuntos.size(); ++n) {
      TQXSQuery* q = conjuntos.at(n);
      if (q->Active())
        for (int i = 0; i < q->FieldCount(); ++i) {
          TField* f = q->Fields(i);
          if (f->Tag == 99) {
            f->Required = true;
            f->Tag = 0;
          }
        }
      q->BeforePost = salvos.at(n).BeforePost;
      q->AfterInsert = salvos.at(n).AfterInsert;
      q->AfterScroll = salvos.at(n).AfterScroll;
    }
  });
  TQXSQuery* t = Dm->TTMV;
  TDatabase* db = t->Database();
  // Inside a transaction opened by the caller, the rows join it, and the commit or rollback is
  // left to the caller.
  const bool propria = !db->InTransaction();
  // the twelve rows are written together or not at all
  if (propria)
    db->StartTransaction();
  try {
    for (const auto& g : kTmvViewGrupos) {
      t->Append();
      t->FieldByName(QStringLiteral("CODTMV"))->SetAsString(QString::fromLatin1(g[0]));
      // The names hold accented letters and need UTF-8 decoding; the codes are plain ASCII.
      t->FieldByName(QStringLiteral("NOME"))->SetAsString(QString::fromUtf8(g[1]));
      t->Post();
    }
    t->ApplyUpdates();
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    // A failure between Append and Post leaves the row in insert state. It is cancelled first,
    // then the cached rows are dropped, so the list does not show groups that were not stored.
    if (t->State() == dsInsert)
      t->Cancel();
    t->CancelUpdates();
    throw;
  }
  // Clears the cached changes only after the database has accepted them; until then CancelUpdates
  // can still discard them.
  t->CommitUpdates();
}

// Group types are refused here. An empty or closed list goes on to the inherited handler.
void TfvTipoMov::btnEditarClick()
{
  TDataSet* t = dmTipoMov()->TTMV;
  if (t->Active() && !t->IsEmpty() && !TdmTipoMov::UltimoNivel(t->FieldByName(QStringLiteral("CODTMV"))->AsString())) {
    MessageDlg(QStringLiteral("Apenas Tipos de Movimentos de último nível podem ser alterados."), mtInformation, mbOK);
    return;
  }
  TfQXSView::btnEditarClick();
}

void TfvTipoMov::btnCopyClick()
{
  Screen->SetCursor(crHourGlass);
  const auto cursor = qScopeGuard([] { Screen->SetCursor(crDefault); });
  TDataSet* t = dmTipoMov()->TTMV;
  // The dialog has no owner, so the unique_ptr is what deletes it.
  std::unique_ptr<TfdTMvCopy> d(CreateForm<TfdTMvCopy>(nullptr));
  if (t->Active() && !t->IsEmpty())
    d->SetOrigem(t->FieldByName(QStringLiteral("CODTMV"))->AsString());
  // The normal cursor must be back before the dialog runs; the guard covers an exception raised
  // while it is being created.
  Screen->SetCursor(crDefault);
  if (d->ShowModal() == mrOk) {
    // Reopening reads the copied type from the database; the filter is then applied again below,
    // also after a cancelled dialog.
    t->Close();
    t->Open();
  }
  FiltraColigada();
}
