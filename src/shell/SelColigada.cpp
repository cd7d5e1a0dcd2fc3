/*
 * Lets the user pick the company to work in, over a query shared with the session. FormCreate
 * notes the current company, reopens the query with a filter on active ones and binds the list to
 * it; OK, Enter in the grid and a double click all end in btnOKClick, which sets the company in
 * the session. FormClose takes the filter off and puts the shared query on the right row.
 * CloseQuery keeps the dialog open while the session has no company.
 */
#include "SelColigada.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

TQXSQuery* ConsultaColigadas()
{
  // The lambda runs at the first call only; later calls get the same object, which is shared and
  // not deleted here, so callers must not free it.
  static TQXSQuery* query = [] {
    auto* q = new TQXSQuery;
    q->setObjectName(QStringLiteral("Coligada"));
    q->DatabaseName = DefaultDatabaseName;
    q->SQL << QStringLiteral(
        "SELECT C.* FROM GCOLIGADA C(NOLOCK), GPERMIS P(NOLOCK) WHERE P.CODCOLIGADA = C.CODCOLIGADA "
        "AND P.CODSISTEMA = :CODSISTEMA AND P.CODUSUARIO = :CODUSUARIO ORDER BY C.CODCOLIGADA");
    return q;
  }();
  return query;
}

TfdSelColigada::TfdSelColigada(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fdSelColigada"));
  SetCaption(QStringLiteral("Selecione uma Empresa para operar o Sistema..."));
  HelpContext = 30007;
  Position = poScreenCenter;
  // a list to choose from: no record is made, changed or deleted here
  btnNovo->setEnabled(false);
  btnExcluir->setEnabled(false);
  btnEditar->setEnabled(false);
  btnConfigurar->setEnabled(false);
  Grid->AddColumn(QStringLiteral("CODCOLIGADA"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Fantasia"))->SetWidth(300);
  Grid->AddColumn(QStringLiteral("CGC"), QStringLiteral("CNPJ"));
  Grid->AddColumn(QStringLiteral("CODEXTERNO"))->SetVisible(false);
  // a double click selects instead of editing
  disconnect(Grid, &QAbstractItemView::doubleClicked, this, nullptr);
  connect(Grid, &QAbstractItemView::doubleClicked, this, Guarded([this] { btnOKClick(); }));

  auto* buttons = new QWidget(ClientArea);
  buttons->setObjectName(QStringLiteral("pnlBotoes"));
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 4, 0, 0);
  btnAjuda = AddButton(buttons, row, "btnAjuda", QStringLiteral("&Ajuda"));
  btnAjuda->hide();
  row->addStretch();
  btnOK = AddButton(buttons, row, "btnOK", QStringLiteral("OK"));
  btnOK->setDefault(true);
  btnCancelar = AddButton(buttons, row, "btnCancelar", QStringLiteral("Cancelar"));
  ClientArea->layout()->addWidget(buttons);
  resize(600, 360);
  BindModalResult(btnCancelar, mrCancel);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { btnAjudaClick(); }));
  EscondeFerramentas();
}

TfdSelColigada::~TfdSelColigada() = default;

void TfdSelColigada::EscondeFerramentas()
{
  for (QToolButton* b :
       {btnNovo, btnExcluir, btnEditar, btnConfigurar, btnRefresh, btnMultiUpdate, btnExecSQL, btnReport})
    b->hide();
  // with all its tools hidden the tool bar goes too
  ToolbarAction->hide();
  ToolbarLocate->hide();
}

TQXSQuery* TfdSelColigada::Consulta() const
{
  TQXSQuery* q = QXSApplication()->CompanyQuery;
  return q ? q : ConsultaColigadas();
}

void TfdSelColigada::FormCreate()
{
  TfQXSView::FormCreate();
  TQXSApplication* session = QXSApplication();
  TQXSQuery* q = Consulta();
  // Read before Close, which drops the current row; 0 stands for no company at opening.
  FInicial = q->Active() && !q->IsEmpty() ? q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() : 0;
  q->Close();
  q->SetFilter(QStringLiteral("ATIVO = 'T'"));
  q->SetFiltered(true);
  q->OpenWithParams(QStringLiteral("CODSISTEMA;CODUSUARIO"),
                    QVariantList{session->GetCodSistema(), session->GetCodUsuario()});
  // the session holds the query open: this list shares it without a hold of its own
  SetMainDataSource(nullptr);
  dsChild->SetDataSet(q);
  // Cancelling needs a company to go back to; the test is the one CloseQuery uses.
  btnCancelar->setEnabled(session->GetCodColigada() > 0);
}

void TfdSelColigada::FormShow()
{
  TfQXSView::FormShow();
  // the list view shows some of its tools again when it opens
  EscondeFerramentas();
  if (FInicial > 0)
    Consulta()->Locate(QStringLiteral("CODCOLIGADA"), FInicial);
  Grid->setFocus();
}

int TfdSelColigada::CodColigadaAtual() const
{
  TQXSQuery* q = Consulta();
  if (!q->Active() || q->IsEmpty())
    return 0;
  return q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
}

void TfdSelColigada::btnOKClick()
{
  // A double click comes here without passing through the button, so its enabled state is tested
  // by hand.
  if (!btnOK->isEnabled())
    return;
  const int code = CodColigadaAtual();
  if (code <= 0)
    throw Exception(QStringLiteral("Usuário não tem permissão para esta Coligada!"));
  // The session takes the company first: an exception here leaves the modal result unset, and
  // CloseQuery looks at the session's company when the dialog closes.
  QXSApplication()->SetCodColigada(code);
  SetModalResult(mrOk);
}

void TfdSelColigada::btnAjudaClick() { FormHelp(HELP_CONTEXT, HelpContext); }

bool TfdSelColigada::CloseQuery()
{
  if (!TfQXSView::CloseQuery())
    return false;
  if (QXSApplication()->GetCodColigada() > 0)
    return true;
  if (MessageDlg(QStringLiteral(
                     "Para utilizar o sistema é necessário selecionar uma coligada.\rDeseja realmente sair?"),
                 mtConfirmation, mbYes | mbNo) == mrYes)
    QXSApplication()->FatalError(QString());
  // Reached after a yes as well: should FatalError return, the dialog still does not close without
  // a company.
  return false;
}

void TfdSelColigada::FormClose(TCloseAction& Action)
{
  TQXSQuery* q = Consulta();
  // Taken while the filter still stands, as lifting it may move the query to another row; the list
  // is detached next so that it does not follow these changes.
  const int atual = CodColigadaAtual();
  dsChild->SetDataSet(nullptr);
  q->SetFilter(QString());
  q->SetFiltered(false);
  // cancelled: back on the company current at opening
  const int volta = ModalResult() == mrCancel ? FInicial : atual;
  // Opened on company 3 and moved to 5: Cancel goes back to 3, any other result stays on 5. With 0
  // there is no row to look for.
  if (q->Active() && volta > 0)
    q->Locate(QStringLiteral("CODCOLIGADA"), volta);
  TfQXSView::FormClose(Action);
}

bool TfdSelColigada::eventFilter(QObject* Watched, QEvent* Event)
{
  // isWidgetType comes before the cast, which is valid only for widgets; keys of widgets outside
  // this form go to the base untouched.
  if (Event->type() == QEvent::KeyPress && Watched->isWidgetType() &&
      (Watched == this || isAncestorOf(static_cast<QWidget*>(Watched)))) {
    auto* key = static_cast<QKeyEvent*>(Event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && key->modifiers() == Qt::NoModifier && Watched == Grid) {
      // Enter in the grid is consumed even while OK is disabled, so the grid does not handle it
      // itself. The call goes through RunGuarded because btnOKClick can throw and Qt's event
      // delivery does not support exceptions passing through it.
      if (btnOK->isEnabled())
        RunGuarded([this] { btnOKClick(); });
      return true;
    }
    // the list view's own shortcuts stay off with its hidden tools
    if ((key->modifiers() & Qt::ControlModifier) &&
        (enter || key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete))
      return true;
    if (key->key() == Qt::Key_F5)
      return true;
  }
  return TfQXSView::eventFilter(Watched, Event);
}
