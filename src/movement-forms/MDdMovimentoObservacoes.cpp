// The header form's history memo rules, caret panel, nature messages and complementary fields.
#include "MDdMovimentoObservacoes.h"
#include "MDCacheTMV.h"
#include "MDdmMedulonLk.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDdPaginaControles.h"
#include "MDmMovimento.h"
#include "PLRecordView.h"
#include "QXSBotao.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QFont>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Reads the type of the current movement from the global data module on each call. No module, no
// type, an unknown field or a null all give 0, which the callers treat as an option switched off.
int ObsInteiroTipo(const char* Nome)
{
  TTMV* t = dmMovimentoI ? dmMovimentoI->GetTmv() : nullptr;
  const TTMVItem* c = t ? t->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return c && !c->Nulo() ? c->GetAsInteger() : 0;
}

// A null dataset counts as not editing, so callers that go on to edit or post must still know that
// the dataset exists.
bool ObsEditando(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// A key that changes the text (characters, erasing, new lines, paste).
bool ObsTeclaAltera(const QKeyEvent* K)
{
  // Tested first because these shortcuts usually hold Ctrl, and the last line would reject them.
  if (K->matches(QKeySequence::Paste) || K->matches(QKeySequence::Cut) || K->matches(QKeySequence::Undo) ||
      K->matches(QKeySequence::Redo))
    return true;
  switch (K->key()) {
  case Qt::Key_Backspace:
  case Qt::Key_Delete:
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Tab: return true;
  default: break;
  }
  // A typed "a" passes. Arrow keys carry no text and Ctrl+C is refused for its modifier, so moving
  // about and copying never put the history into edit.
  return !K->text().isEmpty() && K->text().at(0).isPrint() && !(K->modifiers() & Qt::ControlModifier);
}

}  // namespace

// Prepares the two extra pages with empty data sources. Liga attaches the datasets later, and the
// costly contents are made on first use: the norms grid by CriaNormas, the complementary fields by
// CriaCamposCompl.
TMovObservacoes::TMovObservacoes(TfdMDMovimento* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Observacoes"));
  // "Normas Referenciadas"
  tsNormas = new QWidget;
  tsNormas->setObjectName(QStringLiteral("tsNormas"));
  Form->ReservaAba(tsNormas, QStringLiteral("Normas Referenciadas"));
  auto* vn = new QVBoxLayout(tsNormas);
  btnRelacionaNormas = new TQXSPushButton(QStringLiteral("Relacionar Normas ao Movimento"), tsNormas);
  btnRelacionaNormas->setObjectName(QStringLiteral("btnRelacionaNormas"));
  auto* hn = new QHBoxLayout;
  hn->addWidget(btnRelacionaNormas);
  hn->addStretch(1);
  vn->addLayout(hn);
  // Made before the grid so that CriaNormas can bind to it even if the dataset comes later.
  dsNormas = new TDataSource(this);
  dsNormas->setObjectName(QStringLiteral("dsMovNormaReferenciada"));
  // the list is made when a type first shows the page
  connect(btnRelacionaNormas, &QPushButton::clicked, this, Guarded([this] { RelacionaNormas(); }));
  connect(Form->PageCtrl, &QTabWidget::currentChanged, this, [this](int) {
    // Runs on each visit to the page, because what it checks, the save button, changes while the
    // user works on other pages.
    if (FForm->PageCtrl->currentWidget() == tsNormas)
      RunGuarded([this] { EntraNormas(); });
  });

  // "Campos Complementares": its view is made and loaded when the page is first shown
  // (CriaCamposCompl); until then an empty label holds the page
  tsCamposCompl = new QWidget;
  tsCamposCompl->setObjectName(QStringLiteral("tsCamposCompl"));
  Form->PageCtrl->addTab(tsCamposCompl, QStringLiteral("Campos Complementares"));
  FReservaCamposCompl = new QLabel(tsCamposCompl);
  (new QVBoxLayout(tsCamposCompl))->addWidget(FReservaCamposCompl);
  dsMovCompl = new TDataSource(this);
  dsMovCompl->setObjectName(QStringLiteral("dsMovCompl"));
  connect(Form->PageCtrl, &QTabWidget::currentChanged, this, [this](int) {
    // Every later visit calls this too; CriaCamposCompl returns at once when the view exists.
    if (FForm->PageCtrl->currentWidget() == tsCamposCompl)
      RunGuarded([this] { CriaCamposCompl(); });
  });
}

void TMovObservacoes::CriaCamposCompl()
{
  if (CampoComplView)
    return;
  // Deleting the label also takes it out of the layout, leaving the page to the view. The pointer
  // is cleared so that it doesn't dangle.
  delete FReservaCamposCompl;
  FReservaCamposCompl = nullptr;
  CampoComplView = new TPLCampoComplView(tsCamposCompl);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = QStringLiteral("TMOVCOMPL");
  // The cast is sound because the constructor gave this page a QVBoxLayout.
  static_cast<QBoxLayout*>(tsCamposCompl->layout())->addWidget(CampoComplView);
  // The fields are loaded before the adjustments below, so that those work on the filled view.
  CarregaCamposCompl();
  FForm->AjustaControlesFeitos({tsCamposCompl});
  pagina::MostraFilhos(tsCamposCompl);
  // a view with no field shown is hidden, as the form's adjustment hides an empty panel
  AjustaPaineisFormulario(tsCamposCompl);
}

// Needs both the view and the dataset, which may arrive in either order, so CriaCamposCompl and
// Liga both call it and whichever comes second does the loading. The view's data source then marks
// the work as done.
void TMovObservacoes::CarregaCamposCompl()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m || !CampoComplView || CampoComplView->DataSource() || !dsMovCompl->DataSet())
    return;
  CampoComplView->SetDataSource(dsMovCompl);
  CampoComplView->CarregaCampos(QStringLiteral("T"), m->GetCodColigada(), QStringLiteral("CODCOLIGADA;IDMOV"));
}

// Completes the history page with the caret action, the nature button and the two description
// buttons. It runs once, with btnCopiaMensagensNatureza as the mark, and needs the form's memo and
// message lookups to exist.
void TMovObservacoes::CriaPagina()
{
  if (btnCopiaMensagensNatureza)
    return;
  TQXSDBMemo* memo = FForm->cHISTORICO;
  auto* grade = qobject_cast<QGridLayout*>(FForm->tsObservacoes->layout());

  // the caret's line and column, shown from the memo's pop-up menu; its panel made then
  actPosicaoCursor = new QAction(QStringLiteral("Visualizar Posição do Cursor"), memo);
  actPosicaoCursor->setObjectName(QStringLiteral("actPosicaoCursor"));
  // With this policy the memo's pop-up menu is made of its actions, so the action added next is
  // what the user finds there.
  memo->setContextMenuPolicy(Qt::ActionsContextMenu);
  memo->addAction(actPosicaoCursor);
  connect(actPosicaoCursor, &QAction::triggered, this, Guarded([this, memo] {
            CriaPosicaoCursor();
            // The panel must be shown before the update below, which does nothing while it is
            // hidden.
            pnlPosicaoCursor->show();
            // A fixed-pitch font makes the column number match what the user sees on screen.
            memo->setFont(QFont(QStringLiteral("Courier New")));
            AtualizaPosicaoCursor();
          }));
  // Both objects are watched because keys arrive at the memo itself, while drops and mouse
  // releases arrive at its viewport.
  memo->installEventFilter(this);
  memo->viewport()->installEventFilter(this);

  // the nature's messages, beside the other history buttons
  btnCopiaMensagensNatureza =
      new TQXSPushButton(QStringLiteral("Copiar mensagens cadastradas na Natureza para histórico"),
                         FForm->tsObservacoes);
  btnCopiaMensagensNatureza->setObjectName(QStringLiteral("btnCopiaMensagensNatureza"));
  // Relies on the form keeping its row of history buttons in row 6, column 1 of the grid. The new
  // button goes before the last item of that row.
  if (QLayoutItem* i = grade ? grade->itemAtPosition(6, 1) : nullptr)
    if (auto* botoes = qobject_cast<QHBoxLayout*>(i->layout()))
      botoes->insertWidget(botoes->count() - 1, btnCopiaMensagensNatureza);
  connect(btnCopiaMensagensNatureza, &QPushButton::clicked, this, Guarded([this] { CopiaMensagensNatureza(); }));

  // the description of each chosen message as its lookup's hint
  if (grade)
    for (int i = 0; i < 2; ++i) {
      QWidget* busca = i == 0 ? static_cast<QWidget*>(FForm->cCODMEN) : static_cast<QWidget*>(FForm->cCODMEN2);
      int linha = 0, coluna = 0, linhas = 0, colunas = 0;
      // The cell and its span are read before the lookup is taken out of the grid, since the box
      // that replaces it must fill exactly the same place.
      grade->getItemPosition(grade->indexOf(busca), &linha, &coluna, &linhas, &colunas);
      auto* caixa = new QWidget(FForm->tsObservacoes);
      auto* h = new QHBoxLayout(caixa);
      h->setContentsMargins(0, 0, 0, 0);
      grade->removeWidget(busca);
      h->addWidget(busca, 1);
      auto* b = new TQXSToolButton(caixa);
      b->setObjectName(i == 0 ? QStringLiteral("btnDescricaoMensagem") : QStringLiteral("btnDescricaoMensagem2"));
      b->setText(QStringLiteral("..."));
      b->setToolTip(QStringLiteral("Carregar descrição da mensagem"));
      h->addWidget(b);
      grade->addWidget(caixa, linha, coluna, linhas, colunas);
      (i == 0 ? btnDescricaoMensagem : btnDescricaoMensagem2) = b;
      // The lambda copies the lookup and the index, as both are loop variables. The description is
      // fetched only on a click, so the hint keeps the text of the last click even if another
      // message is chosen later.
      connect(b, &QToolButton::clicked, this, Guarded([busca, i] {
                QString descricao;
                if (i == 0)
                  dmMovimentoI->DescricaoMensagem(descricao);
                else
                  dmMovimentoI->DescricaoMensagem2(descricao);
                busca->setToolTip(descricao);
              }));
    }
}

// Does nothing until CriaPagina has run, so Ajusta may call it at any time.
void TMovObservacoes::AjustaPagina()
{
  if (!btnCopiaMensagensNatureza)
    return;
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // The button needs the edit right, the general parameter that links natures to messages and the
  // same option in the movement type; missing parameters disable it.
  btnCopiaMensagensNatureza->setEnabled(FPodeAlterar && p && p->VinculaNatMen() &&
                                        ObsInteiroTipo("USARELACNATMEN") != 0);
  // isHidden tells whether the lookup itself was hidden. isVisible would also be false while
  // another tab is in front, and the buttons would vanish with it.
  btnDescricaoMensagem->setVisible(!FForm->cCODMEN->isHidden());
  btnDescricaoMensagem2->setVisible(!FForm->cCODMEN2->isHidden());
}

// Makes the panel on the first use of the menu action and puts it in row 8 of the page's grid.
void TMovObservacoes::CriaPosicaoCursor()
{
  if (pnlPosicaoCursor)
    return;
  pnlPosicaoCursor = pagina::PosicaoCursor(FForm->tsObservacoes, lblLinhaCursor, lblColunaCursor, 16);
  if (auto* grade = qobject_cast<QGridLayout*>(FForm->tsObservacoes->layout()))
    grade->addWidget(pnlPosicaoCursor, 8, 1, 1, 3);
}

// Links the datasets once, at the first adjustment that finds the data module. Both sources are
// set together, so the one for the complementary fields is enough to tell that the work is done.
void TMovObservacoes::Liga()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m || dsMovCompl->DataSet())
    return;
  dsNormas->SetDataSet(m->DataSetPorNome(QStringLiteral("TMovNormaReferenciada")));
  dsMovCompl->SetDataSet(m->DataSet(mcTMovCompl));
  // If the user opened the complementary page before the dataset was linked, the view is still
  // empty and is loaded now.
  CarregaCamposCompl();
}

// Called by Ajusta when a type needs the norms page, and does its work only the first time. Until
// then grdNormas is null, which EntraNormas allows for.
void TMovObservacoes::CriaNormas()
{
  if (grdNormas)
    return;
  grdNormas = new TQXSDBGrid(tsNormas);
  grdNormas->setObjectName(QStringLiteral("grdNormas"));
  grdNormas->Editing = true;
  // wide enough for a norm's description
  grdNormas->AddColumn(QStringLiteral("LookNormaRef"), QStringLiteral("Norma"))
      ->SetWidth(grdNormas->fontMetrics().horizontalAdvance(QString(40, u'x')) + 16);
  // the columns before the rows are linked, as a list made with the form
  grdNormas->SetDataSource(dsNormas);
  static_cast<QBoxLayout*>(tsNormas->layout())->addWidget(grdNormas, 1);
  // Insert adds a norm, Down past the last row appends one, Ctrl+Delete removes the current one
  grdNormas->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) {
    TDataSet* d = dsNormas->DataSet();
    // The edit right is read at each key press, so the grid made once follows later calls of
    // Ajusta.
    if (!d || !d->Active() || !FPodeAlterar)
      return;
    // The key is set to 0 once it is handled here, so that it is not acted on a second time.
    if (Key == Qt::Key_Insert) {
      d->Insert();
      Key = 0;
    } else if (Key == Qt::Key_Down && !ObsEditando(d) && (d->IsEmpty() || d->RecNo() == d->RecordCount())) {
      // With three norms, Down appends on the third and merely moves on the second. An empty list
      // appends at once, and a row still being edited blocks this, so no second new row is started
      // on top of it.
      d->Append();
      Key = 0;
    } else if (Key == Qt::Key_Delete && (Shift & Qt::ControlModifier) && !d->IsEmpty()) {
      // Cancelling keeps the norm, and the key still counts as handled.
      if (MessageDlg(QStringLiteral("Excluir registro?"), mtConfirmation, mbOK | mbCancel) == mrOk)
        d->Delete();
      Key = 0;
    }
  };
  pagina::AjustaFeitos(FForm, tsNormas);
  pagina::MostraFilhos(tsNormas);
}

// Run whenever the movement or its edit right changes. Liga goes first so that the pages have
// their datasets before they are shown.
void TMovObservacoes::Ajusta(bool Editavel)
{
  Liga();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  MostraAbaPagina(FForm->PageCtrl, FForm->PageCtrl->indexOf(tsCamposCompl), true);
  // the norms, for types whose history is kept apart and that feed the fiscal books
  FPodeAlterar = Editavel;
  // All the conditions must hold, the general parameter for the fiscal integration included. If
  // one fails the page is hidden, but a grid made earlier is kept for the next type that needs it.
  const bool normas =
      ObsInteiroTipo("TIPOHISTORICO") == 1 && ObsInteiroTipo("GERAESCRITURACAO") == 1 && p && p->IntegradoQxTabro();
  if (normas)
    CriaNormas();
  FForm->MostraAba(tsNormas, normas);
  AjustaPagina();
}

void TMovObservacoes::AtualizaPosicaoCursor()
{
  // Called on each key and mouse release, so it leaves at once unless the panel was made and is
  // shown.
  if (!pnlPosicaoCursor || pnlPosicaoCursor->isHidden())
    return;
  const QTextCursor c = FForm->cHISTORICO->textCursor();
  lblLinhaCursor->setText(QString::number(c.blockNumber() + 1));
  lblColunaCursor->setText(QString::number(c.positionInBlock() + 1));
}

// Lets the data module add the messages and finds out what happened by comparing the history
// before and after.
void TMovObservacoes::CopiaMensagensNatureza()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m)
    return;
  const TField* nat = m->TMov()->FindField(QStringLiteral("IDNAT"));
  // A movement with a missing, null or blank nature has no messages to copy.
  if (!nat || nat->IsNull() || nat->AsString().trimmed().isEmpty())
    return;
  // the history takes the messages as a change of the movement, stored by Salvar
  const QString antes = m->cdsHSTMOV()->FieldByName(QStringLiteral("HISTORICO"))->AsString();
  m->AdicionaMensagensNatureza();
  // If nothing was added the movement isn't marked, so the user isn't asked to save an unchanged
  // history.
  if (m->cdsHSTMOV()->FieldByName(QStringLiteral("HISTORICO"))->AsString() != antes)
    MarcaHistoricoAlterado();
}

void TMovObservacoes::EntraNormas()
{
  // An enabled save button stands for changes not yet saved. Norms can be edited and related only
  // without them, the same condition RelacionaNormas enforces.
  const bool livre = FPodeAlterar && !FForm->btnSalvar->isEnabled();
  btnRelacionaNormas->setEnabled(livre);
  if (!grdNormas)
    return;
  grdNormas->setEnabled(livre);
  // The triggers are set along with the enabled state, and put back in full when the page becomes
  // free again.
  grdNormas->setEditTriggers(livre ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
}

// Appends each norm's text to the history as a line of its own. The checks come first and the
// history is touched only after the user agrees and the list proves not to be empty.
void TMovObservacoes::RelacionaNormas()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m)
    return;
  // EntraNormas sets the button only on entering the page, so the state is checked again at the
  // click. The exception ends the operation before anything changes.
  if (FForm->btnSalvar->isEnabled())
    throw Exception(QStringLiteral("O movimento está desatualizado.\rSalve-o para realizar esta operação!"));
  TDataSet* normas = dsNormas->DataSet();
  // A norm still being typed is posted first, so that the loop below includes it.
  if (ObsEditando(normas))
    normas->Post();
  if (MessageDlg(QStringLiteral("Deseja associar as normas ao movimento?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  if (!normas || !normas->Active() || normas->IsEmpty())
    return;
  TDataSet* hst = m->cdsHSTMOV();
  m->MarcaMovAlterado();
  if (!ObsEditando(hst))
    hst->Edit();
  TField* historico = hst->FieldByName(QStringLiteral("HISTORICO"));
  // The text is built up in a variable and written once. A history of "A" with norms N1 and N2
  // becomes "A", N1 and N2 on separate lines, with a line break at the end; an empty history
  // starts directly with N1.
  QString texto = historico->AsString();
  // the first norm starts a line of its own too
  if (!texto.isEmpty() && !texto.endsWith(u'\n') && !texto.endsWith(u'\r'))
    texto += QStringLiteral("\r\n");
  // Keeps the grid from following the cursor through every row during the loop.
  normas->DisableControls();
  for (normas->First(); !normas->Eof(); normas->Next()) {
    const QString norma = normas->FieldByName(QStringLiteral("NORMA"))->AsString();
    if (!norma.isEmpty())
      texto += norma + QStringLiteral("\r\n");
  }
  // The loop leaves the cursor past the last row; it is set back to the first before the grid is
  // refreshed.
  normas->First();
  normas->EnableControls();
  historico->SetAsString(texto);
  // Must be set while the record is still in edit, so before the post.
  hst->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
  hst->Post();
}

// Puts the header and the history into edit and marks both as changed. It is called before a key
// or drop alters the memo, and after CopiaMensagensNatureza finds new text.
void TMovObservacoes::MarcaHistoricoAlterado()
{
  TdmMovimento* m = dmMovimentoI;
  TDataSet* hst = m ? m->cdsHSTMOV() : nullptr;
  if (!hst || !hst->Active())
    return;
  TDataSet* cab = m->TMov();
  // The header goes into edit before the history; if that fails with an exception, the history is
  // left untouched.
  if (cab->Active() && !ObsEditando(cab))
    cab->Edit();
  if (!ObsEditando(hst))
    hst->Edit();
  m->MarcaMovAlterado();
  hst->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
}

// Steps in before the memo handles a key or a drop, so that the movement is in edit by the time
// the text changes. Events it doesn't consume go on to the memo.
bool TMovObservacoes::eventFilter(QObject* Watched, QEvent* Event)
{
  TQXSDBMemo* memo = FForm->cHISTORICO;
  if (Watched != memo && Watched != memo->viewport())
    return QObject::eventFilter(Watched, Event);
  switch (Event->type()) {
  case QEvent::KeyPress: {
    auto* k = static_cast<QKeyEvent*>(Event);
    // Keys that don't change the text, and any key in a read-only memo, pass through without
    // marking anything.
    if (!ObsTeclaAltera(k) || memo->isReadOnly())
      break;
    TDataSource* fonte = memo->DataSource();
    // typing only where the history may go into edit by itself
    if (!fonte || !fonte->AutoEdit)
      return true;
    bool ok = true;
    RunGuarded([&] {
      // The flag becomes true again only if marking ends without an exception. Otherwise it stays
      // false after RunGuarded, and the key is swallowed so that no text enters a history that
      // couldn't go into edit.
      ok = false;
      MarcaHistoricoAlterado();
      ok = true;
    });
    if (!ok)
      return true;
    break;
  }
  case QEvent::Drop:
    if (!memo->isReadOnly())
      RunGuarded([this] {
        MarcaHistoricoAlterado();
        // the dropped text is in the memo after the event: the history posted and in edit again
        QTimer::singleShot(0, this, [] {
          RunGuarded([] {
            // The module is looked up again because this runs later from the event loop, when the
            // movement may have been closed.
            TDataSet* hst = dmMovimentoI ? dmMovimentoI->cdsHSTMOV() : nullptr;
            if (hst && ObsEditando(hst)) {
              hst->Post();
              hst->Edit();
            }
          });
        });
      });
    break;
  case QEvent::KeyRelease:
  // By the time a key or button is released the caret has already moved, so the panel shows its
  // new place.
  case QEvent::MouseButtonRelease: AtualizaPosicaoCursor(); break;
  default: break;
  }
  return QObject::eventFilter(Watched, Event);
}
