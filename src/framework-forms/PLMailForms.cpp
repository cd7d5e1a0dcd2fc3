/*
 * Shows the windows around outgoing mail: a test of server settings, the queue of waiting messages
 * and the log of sent ones, with a dialog that deletes logged mail up to a date. The queue window
 * halts the mail service while it is open and reloads its rows after each action. The log's list
 * and detail forms share the data module dmSendMail, which each acquires in FormCreate and
 * releases in FormDestroy. Moving in the shared SendMail query makes the detail form reload the
 * attachments of the current mail.
 */
#include "PLMailForms.h"
#include "PLMailMgr.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSHelp.h"
#include "ui/Forms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/ComponentTag.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "db/TDataSource.h"
#include "db/TParams.h"
#include <QtCore/QFile>
#include <QtGui/QBrush>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Serves both as the text shown for a missing user and as the marker btnEnviarClick compares with,
// so the two uses must keep the same string.
const QString kNaoInformado = QStringLiteral("< não informado >");

QString RegisteredEmail(const QString& SQL, const QVariant& Key)
{
  // No row gives the placeholder, while a row with a blank address gives a blank text. Prepare
  // therefore shows "Usuário - <não cadastrado>" in the first case and plain "Usuário" in the
  // second.
  auto q = OpenSQLQuery(SQL, {Key});
  if (q->IsEmpty())
    return QStringLiteral("<não cadastrado>");
  return q->FieldByName(QStringLiteral("EMAIL"))->AsString();
}

}  // namespace

// ===========================================================================
// TfdMailTest

TfdMailTest::TfdMailTest(QWidget* Owner) : TfQXSForm(Owner)
{
  setObjectName(QStringLiteral("fdMailTest"));
  SetCaption(QStringLiteral("Teste de e-mail"));
  SetBorderStyle(bsDialog);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  lblServidor = new QLabel(this);
  lblServidor->setObjectName(QStringLiteral("lblServidor"));
  lblUsuario = new QLabel(this);
  lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
  cbDe = new QComboBox(this);
  cbDe->setObjectName(QStringLiteral("cbDe"));
  edtPara = new QLineEdit(this);
  edtPara->setObjectName(QStringLiteral("edtPara"));
  form->addRow(QStringLiteral("Servidor:"), lblServidor);
  form->addRow(QStringLiteral("Usuário:"), lblUsuario);
  form->addRow(QStringLiteral("De:"), cbDe);
  form->addRow(QStringLiteral("Para:"), edtPara);
  lay->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnEnviar = AddButton(this, buttons, "btnEnviar", QStringLiteral("Enviar"));
  btnCancelar = AddButton(this, buttons, "btnCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(buttons);
  connect(btnEnviar, &QPushButton::clicked, this, Guarded([this] { btnEnviarClick(); }));
  BindModalResult(btnCancelar, mrCancel);
}

TfdMailTest::~TfdMailTest() = default;

void TfdMailTest::Prepare(const QString& Server, const QString& User, const QString& Password, bool Authenticate)
{
  // Must run before the form is shown: btnEnviarClick sends with the values kept here, not with
  // fields the user can edit.
  FServer = Server;
  FUser = User;
  FPassword = Password;
  FAuthenticate = Authenticate;
  lblServidor->setText(Server);
  lblUsuario->setText(User.isEmpty() ? kNaoInformado : User);
  QString usuario = QStringLiteral("Usuário");
  QString coligada = QStringLiteral("Coligada");
  const QString u = RegisteredEmail(QStringLiteral("SELECT EMAIL FROM GUSUARIO WHERE CODUSUARIO = :1"),
                                    QXSApplication()->GetCodUsuario());
  if (!u.trimmed().isEmpty())
    usuario += QStringLiteral(" - ") + u;
  const QString c =
      RegisteredEmail(QStringLiteral("SELECT EMAIL FROM GCOLIGADA WHERE CODCOLIGADA = :1"), CurrentCodColigada());
  if (!c.trimmed().isEmpty())
    coligada += QStringLiteral(" - ") + c;
  cbDe->clear();
  // The order is part of the contract with SendMailVia, which receives the index: 0 for the user,
  // 1 for the coligada, 2 for the framework's sender. Inserting or sorting items would change who
  // sends.
  cbDe->addItems({usuario, coligada, MailFrameworkSenderAddress});
  // Nothing is preselected, so btnEnviarClick refuses to send until a sender is picked.
  cbDe->setCurrentIndex(-1);
}

bool TfdMailTest::Execute(const QString& Server, const QString& User, const QString& Password, bool Authenticate)
{
  // The form is owned here and destroyed on return. The result is true when the form closes with
  // mrOk, which btnEnviarClick sets after the send.
  std::unique_ptr<TfdMailTest> f(CreateForm<TfdMailTest>(Application->MainForm()));
  f->Prepare(Server, User, Password, Authenticate);
  return f->ShowModal() == mrOk;
}

void TfdMailTest::btnEnviarClick()
{
  if (cbDe->currentIndex() < 0 || edtPara->text().trimmed().isEmpty())
    throw Exception(QStringLiteral("Informe os parâmetros para o envio do e-mail."));
  const QString shownUser = lblUsuario->text();
  // Turns the placeholder back into an empty user, so that the displayed text is not used as a
  // login.
  const QString user = shownUser == kNaoInformado ? QString() : shownUser;
  // The whole message is a single list entry with its own line separators. The arg overload taking
  // several strings replaces all markers in one pass, so a server name containing "%2" is not
  // expanded again.
  const QStringList body{
      QStringLiteral("Mensagem de teste para envio de e-mails\r\rServidor: %1      Usuário: \"%2\"\r\rEnviada pelo %3 "
                     "no %4 em %5")
          .arg(FServer, shownUser, QXSApplication()->GetCodUsuario(), QXSApplication()->GetApplicationName(),
               QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))};
  TSrvMail mail(PlenorbContext ? PlenorbContext->GetText() : QString());
  mail.SendMailVia(cbDe->currentIndex(), QXSApplication()->GetCodSistema(), FServer, user, FPassword, FAuthenticate,
                   edtPara->text().trimmed(), QString(), QString(), QStringLiteral("Mensagem de Teste"), &body, false,
                   nullptr);
  // Reached only if SendMailVia did not throw; after a failure the dialog stays open with its
  // values for another try.
  SetModalResult(mrOk);
}

// ===========================================================================
// TfdMail

TfdMail::TfdMail(QWidget* Owner) : TfQXSChild(Owner)
{
  setObjectName(QStringLiteral("fdMail"));
  SetCaption(QStringLiteral("Fila de e-Mails"));
  SetFormID(QStringLiteral("105089"));
  HelpContext = 30160;
  Tag = 100064;
  auto* lay = new QVBoxLayout(this);
  Grid = new QTableWidget(0, 6, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHorizontalHeaderLabels({QStringLiteral("Remetente"), QStringLiteral("Endereço do Remetente"),
                                   QStringLiteral("Destinatários"), QStringLiteral("Cópia Para"),
                                   QStringLiteral("Assunto"), QStringLiteral("Identificador do Evento")});
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  lay->addWidget(Grid, 2);
  mmBody = new QPlainTextEdit(this);
  mmBody->setObjectName(QStringLiteral("mmBody"));
  mmBody->setReadOnly(true);
  lay->addWidget(mmBody, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnExcluir = AddButton(this, buttons, "btnExcluir", QStringLiteral("&Excluir"));
  SetComponentTag(btnExcluir, 2);
  btnEnviar = AddButton(this, buttons, "btnEnviar", QStringLiteral("E&nviar"));
  SetComponentTag(btnEnviar, 1);
  btnFechar = AddButton(this, buttons, "btnFechar", QStringLiteral("&Fechar"));
  btnAjuda = AddButton(this, buttons, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(buttons);
  // The range test matters during Reabre, which empties FRows before the grid: a row change
  // signalled in between finds no entry and blanks the body.
  connect(Grid, &QTableWidget::currentCellChanged, this,
          [this](int Row) { mmBody->setPlainText(Row >= 0 && Row < FRows.size() ? FRows.at(Row).Body : QString()); });
  connect(btnExcluir, &QPushButton::clicked, this, Guarded([this] { btnExcluirClick(); }));
  connect(btnEnviar, &QPushButton::clicked, this, Guarded([this] { btnEnviarClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { Close(); });
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
}

TfdMail::~TfdMail() = default;

void TfdMail::FormShow()
{
  TfQXSChild::FormShow();
  // Remembers whether the service was running, so that FormClose restarts only what was stopped
  // here. A service already stopped stays stopped.
  if (PLMail()->Started()) {
    PLMail()->Stop();
    FRestart = true;
  }
  QXSFormSecurity()->LinkControl(this, btnExcluir);
  QXSFormSecurity()->LinkControl(this, btnEnviar);
  Reabre();
}

void TfdMail::FormClose(TCloseAction& Action)
{
  if (FRestart)
    PLMail()->Start();
  // Reset after use, so that closing again without a new stop does not start the service.
  FRestart = false;
  TfQXSChild::FormClose(Action);
}

void TfdMail::Reabre()
{
  // Read before the grid is emptied, since setRowCount(0) loses the current row.
  const int current = Grid->currentRow();
  FRows.clear();
  Grid->setRowCount(0);
  auto q = OpenSQLQueryADO(QStringLiteral("SELECT * FROM GMAILFILA WHERE CODSISTEMA = :CODSISTEMA ORDER BY "
                                          "REQUESTTIME, IDFILA"),
                           {QXSApplication()->GetCodSistema()});
  for (; !q->Eof(); q->Next()) {
    // FRows and the grid are filled in step: entry n describes grid row n, and the button handlers
    // rely on it. Sorting the grid alone would make them act on the wrong message.
    TRow r;
    r.IdFila = q->FieldByName(QStringLiteral("IDFILA"))->AsInteger();
    r.IdEvento = q->FieldByName(QStringLiteral("IDEVENTO"))->AsString();
    r.Body = q->FieldByName(QStringLiteral("BODY"))->AsString();
    // The state comes only from whether the two times are filled: neither means waiting, STARTTIME
    // alone means in progress, and FINISHTIME takes precedence when both are set.
    r.Started = !q->FieldByName(QStringLiteral("STARTTIME"))->IsNull();
    r.Finished = !q->FieldByName(QStringLiteral("FINISHTIME"))->IsNull();
    const int row = Grid->rowCount();
    Grid->insertRow(row);
    const QStringList texts{q->FieldByName(QStringLiteral("SENDER"))->AsString(),
                            q->FieldByName(QStringLiteral("SENDERADDR"))->AsString(),
                            q->FieldByName(QStringLiteral("TOADDR"))->AsString().left(255),
                            q->FieldByName(QStringLiteral("CCADDR"))->AsString().left(255),
                            q->FieldByName(QStringLiteral("SUBJECT"))->AsString(),
                            r.IdEvento};
    // sent rows in red, rows in progress in yellow
    const QBrush brush = r.Finished ? QBrush(Qt::red) : r.Started ? QBrush(Qt::yellow) : QBrush();
    for (int c = 0; c < texts.size(); ++c) {
      auto* item = new QTableWidgetItem(texts.at(c));
      // Waiting rows get no brush and keep the grid's default text colour.
      if (r.Finished || r.Started)
        item->setForeground(brush);
      Grid->setItem(row, c, item);
    }
    FRows << r;
  }
  // Selection returns to the same position, held inside the new range: with row 4 current and four
  // rows left, row 3 is chosen; with none current (-1), row 0. Setting the cell also refreshes the
  // body through currentCellChanged.
  if (!FRows.isEmpty())
    Grid->setCurrentCell(qBound(0, current, FRows.size() - 1), 0);
  else
    mmBody->clear();
}

void TfdMail::btnExcluirClick()
{
  const int row = Grid->currentRow();
  if (row < 0 || row >= FRows.size())
    return;
  if (MessageDlg(QStringLiteral("Confirma exclusão?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // Deletion goes by event identifier, not by queue number; the list is then read again from the
  // database instead of being patched.
  PLMail()->DeleteEvent(FRows.at(row).IdEvento);
  Reabre();
}

void TfdMail::btnEnviarClick()
{
  const int row = Grid->currentRow();
  if (row < 0 || row >= FRows.size())
    return;
  // A copy, because Reabre clears FRows.
  const TRow r = FRows.at(row);
  if (r.Started && MessageDlg(QStringLiteral("Esta mensagem já foi enviada. Deseja fazê-lo novamente?"), mtConfirmation,
                              mbYes | mbNo) == mrNo)
    Abort();
  // A message already started is sent again under its own queue number; one still waiting passes
  // 0.
  PLMail()->SendEvent(r.IdEvento, r.Started ? r.IdFila : 0);
  Reabre();
}

// ===========================================================================

void ExcluiEmailsEnviadosDialog()
{
  QString text;
  if (!InputQuery(QStringLiteral("Exclusão de emails"),
                  QStringLiteral("Informe uma data final para a exclusão de emails.\rSerão excluidos todos os emails "
                                 "até a data final informada."),
                  text) ||
      text.trimmed().isEmpty())
    return;
  // Two-digit day and month are tried first, then the short form, so "5/3/2024" is accepted and
  // confirmed as 05/03/2024. A date that does not exist, such as 31/02/2024, fails both and throws
  // before anything is deleted.
  QDate until = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!until.isValid())
    until = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
  if (!until.isValid())
    throw Exception(QStringLiteral("Informações inválidas!\r%1")
                        .arg(QStringLiteral("'%1' não é uma data válida").arg(text.trimmed())));
  if (MessageDlg(QStringLiteral("Atenção: \rTodos os emails até o dia %1 (inclusive) serão excluidos.\rConfirma a "
                                "exclusão dos emails?")
                     .arg(until.toString(QStringLiteral("dd/MM/yyyy"))),
                 mtConfirmation, mbYes | mbNo) == mrNo)
    return;
  // A supervisor's call carries no user code, another user's carries their own, matching the
  // filter the log query applies in BeforeOpen.
  TQXSApplication* s = QXSApplication();
  ExcluiEmailsEnviados(s->Database(), until, s->GetCodSistema(), s->IsSupervisor() ? QString() : s->GetCodUsuario());
}

// ---------------------------------------------------------------------------
// The sent-mail log

TdmSendMail* dmSendMail = nullptr;
TfvSendMail* fvSendMail = nullptr;
TfdSendMail* fdSendMail = nullptr;

namespace {

void Rotulo(TDataSet* D, const char* Campo, const char* Texto, bool Visivel)
{
  // A column absent from the result is skipped. The label is read as UTF-8 because texts such as
  // "Usuário" have accents, while column names are plain ASCII.
  if (TField* f = D->FindField(QString::fromLatin1(Campo))) {
    f->DisplayLabel = QString::fromUtf8(Texto);
    f->Visible = Visivel;
  }
}

}  // namespace

TdmSendMail::TdmSendMail(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmSendMail"));
  SendMail = new TQXSQuery(this);
  SendMail->SetName(QStringLiteral("SendMail"));
  SendMail->RequestLive = true;
  SendMail->SetSQLText(QStringLiteral("SELECT * FROM GMAILSEND WHERE CODSISTEMA = :CODSISTEMA"));
  // The query is rebuilt at each opening, so database, role and user are those of the moment.
  // Parameters are set after the text, since CODUSUARIO exists only in the version for users who
  // are not supervisors.
  SendMail->BeforeOpen = [this](TDataSet*) {
    TQXSApplication* s = QXSApplication();
    if (s->Database())
      SendMail->DatabaseName = s->Database()->DatabaseName;
    if (s->IsSupervisor()) {
      SendMail->SetSQLText(QStringLiteral("SELECT * FROM GMAILSEND WHERE CODSISTEMA = :CODSISTEMA"));
    } else {
      SendMail->SetSQLText(
          QStringLiteral("SELECT * FROM GMAILSEND WHERE CODSISTEMA = :CODSISTEMA AND CODUSUARIO = :CODUSUARIO"));
      SendMail->ParamByName(QStringLiteral("CODUSUARIO"))->SetValue(s->GetCodUsuario());
    }
    SendMail->ParamByName(QStringLiteral("CODSISTEMA"))->SetValue(s->GetCodSistema());
  };
  // Labels and visibility are applied after opening, when the result's fields can be found, and
  // again at each reopening.
  SendMail->AfterOpen = [](TDataSet* D) {
    Rotulo(D, "CODSISTEMA", "Sistema", false);
    Rotulo(D, "IDENVIO", "IDENVIO", false);
    Rotulo(D, "CODUSUARIO", "Usuário", false);
    Rotulo(D, "SENDER", "De", true);
    Rotulo(D, "SENDERADDR", "SENDERADDR", false);
    Rotulo(D, "TOADDR", "Para", true);
    Rotulo(D, "CCADDR", "Cc", false);
    Rotulo(D, "BCCADDR", "Cco", false);
    Rotulo(D, "SUBJECT", "Assunto", true);
    Rotulo(D, "BODY", "Corpo", false);
    Rotulo(D, "MSGTYPE", "Tipo", false);
    Rotulo(D, "SENDTIME", "Hora de envio", true);
    // Changes the displayed text only: "a;b" is shown as "a,b", while the stored value keeps its
    // semicolons.
    if (TField* f = D->FindField(QStringLiteral("TOADDR")))
      f->OnGetText = [](TField* F, QString& Text, bool) { Text = F->AsString().replace(u';', u','); };
  };
  // the attachments of a mail go with it, by its whole key
  SendMail->BeforeDelete = [this](TDataSet* D) {
    // Must happen before the deletion, while D still stands on the mail whose key is read;
    // afterwards its current row would be another one.
    ExecSQLCommandDB(SendMail->Database(),
                     QStringLiteral("DELETE FROM GMAILSENDATTACH WHERE CODSISTEMA = :1 AND IDENVIO = :2"),
                     {D->FieldByName(QStringLiteral("CODSISTEMA"))->AsString(),
                      D->FieldByName(QStringLiteral("IDENVIO"))->AsInteger()});
  };
  dsSendMail = new TDataSource(this);
  dsSendMail->SetDataSet(SendMail);
  // by the whole key of the mail: another system's mail of the same number is not this one
  SendMailAttach = new TQXSQuery(this);
  SendMailAttach->SetName(QStringLiteral("SendMailAttach"));
  SendMailAttach->SetSQLText(
      QStringLiteral("SELECT * FROM GMAILSENDATTACH\nWHERE CODSISTEMA = :CODSISTEMA AND IDENVIO = :IDENVIO"));
  // The two parameters are taken from the current row of SendMail, as their names match its
  // columns. The attachments therefore follow the mail on which that query stands.
  SendMailAttach->SetDataSource(dsSendMail);
  // Borrows the database name that SendMail receives in its own BeforeOpen, so SendMail has to be
  // opened first.
  SendMailAttach->BeforeOpen = [this](TDataSet*) { SendMailAttach->DatabaseName = SendMail->DatabaseName; };
}

TdmSendMail::~TdmSendMail()
{
  // Clears the global only if it still points to this instance, so destroying a second module does
  // not drop the one in use.
  if (dmSendMail == this)
    dmSendMail = nullptr;
}

TfvSendMail::TfvSendMail(QWidget* Owner) : TfQXSView(Owner)
{
  // The static makes the pair of forms register once, with the first view created, however many
  // follow.
  static const bool registrado = (FormRegistry->RegisterPair(fvSendMail, fdSendMail), true);
  Q_UNUSED(registrado);
  SetName(QStringLiteral("fvSendMail"));
  SetCaption(QStringLiteral("Emails enviados"));
  Tag = 100070;
  HelpContext = 30157;
  ChildCtrl->ModalLinkForm = true;
  btnNovo->setEnabled(false);  // a log: mails are written by sending them
  Grid->AddColumn(QStringLiteral("SENDER"), QStringLiteral("De"));
  Grid->AddColumn(QStringLiteral("TOADDR"), QStringLiteral("Para"));
  Grid->AddColumn(QStringLiteral("SUBJECT"), QStringLiteral("Assunto"));
  Grid->AddColumn(QStringLiteral("SENDTIME"), QStringLiteral("Hora de envio"));
  btnExcluirEmails = new QToolButton(ToolbarAction);
  btnExcluirEmails->setObjectName(QStringLiteral("btnExcluirEmails"));
  btnExcluirEmails->setText(QStringLiteral("Excluir e-Mails enviados até uma determinada data"));
  btnExcluirEmails->setToolTip(btnExcluirEmails->text());
  btnExcluirEmails->setAutoRaise(true);
  // Places the button right after btnExcluir. The cast is unchecked and requires the toolbar's
  // layout to be a QBoxLayout; another layout type there would break it.
  static_cast<QBoxLayout*>(ToolbarAction->layout())
      ->insertWidget(ToolbarAction->layout()->indexOf(btnExcluir) + 1, btnExcluirEmails);
  connect(btnExcluirEmails, &QToolButton::clicked, this, Guarded([this] { btnExcluirEmailsClick(); }));
}

TfvSendMail::~TfvSendMail() = default;

void TfvSendMail::FormCreate()
{
  TfQXSView::FormCreate();
  // Has to come before dmSendMail is used, and needs the matching release in FormDestroy.
  AcquireDataModule(dmSendMail);
  dsChild->SetDataSet(dmSendMail->SendMail);
  SetMainDataSource(dsChild);
}

void TfvSendMail::FormShow()
{
  TfQXSView::FormShow();
  // Deleting by date follows the permission to delete one mail. The base class settles btnExcluir
  // first, so its state is copied after the inherited call, here and in the two change handlers
  // below.
  btnExcluirEmails->setEnabled(btnExcluir->isEnabled());
}

void TfvSendMail::FormDestroy()
{
  ReleaseDataModule(dmSendMail);
  TfQXSView::FormDestroy();
}

void TfvSendMail::DoDataChange(TField* Field)
{
  TfQXSView::DoDataChange(Field);
  btnExcluirEmails->setEnabled(btnExcluir->isEnabled());
}

void TfvSendMail::DoStateChange()
{
  TfQXSView::DoStateChange();
  btnExcluirEmails->setEnabled(btnExcluir->isEnabled());
}

void TfvSendMail::btnExcluirEmailsClick()
{
  ExcluiEmailsEnviadosDialog();
  // The dialog does not report whether it deleted, so the list is refreshed after a cancel too; an
  // exception skips the refresh.
  btnRefreshClick();
}

// A replaceable function, so the choice of file can be made without the standard dialog. An empty
// result means cancelled.
std::function<QString(QWidget*, const QString&)> TfdSendMail::SaveDialog =
    [](QWidget* Parent, const QString& Proposed) { return QFileDialog::getSaveFileName(Parent, QString(), Proposed); };

TfdSendMail::TfdSendMail(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdSendMail"));
  SetCaption(QStringLiteral("Email enviado"));
  Position = poMainFormCenter;
  resize(620, 560);
  Tag = 100070;
  HelpContext = 30158;
  // read-only: nothing is added, changed or deleted here
  btnNovo->setEnabled(false);
  btnExcluir->setEnabled(false);
  auto* page = new QWidget;
  PageCtrl->addTab(page, QStringLiteral("Email"));
  auto* lay = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  lay->addLayout(form);
  // Takes the member pointer by reference, so the widget created is stored in the form's own field
  // while its row is added to the layout.
  auto campo = [&](TQXSDBEdit*& E, const char* Nome, const char* Campo, const char* Texto) {
    E = new TQXSDBEdit(page);
    E->setObjectName(QString::fromLatin1(Nome));
    E->SetDataSource(dsChild);
    E->SetDataField(QString::fromLatin1(Campo));
    E->SetReadOnly(true);
    form->addRow(QString::fromUtf8(Texto), E);
  };
  campo(eSender, "eSender", "SENDER", "De:");
  campo(eSendTime, "eSendTime", "SENDTIME", "Hora de envio:");
  campo(eTo, "eTo", "TOADDR", "Para:");
  campo(eCc, "eCc", "CCADDR", "Cc:");
  campo(eBcc, "eBcc", "BCCADDR", "Cco:");
  campo(eSubject, "eSubject", "SUBJECT", "Assunto:");
  campo(eUsuario, "eUsuario", "CODUSUARIO", "Usuário:");
  mmBody = new TQXSDBMemo(page);
  mmBody->setObjectName(QStringLiteral("mmBody"));
  mmBody->SetDataSource(dsChild);
  mmBody->SetDataField(QStringLiteral("BODY"));
  mmBody->setReadOnly(true);
  lay->addWidget(mmBody, 1);
  lblAnexos = new QLabel(QStringLiteral("Anexos:"), page);
  lblAnexos->setObjectName(QStringLiteral("lblAnexos"));
  lay->addWidget(lblAnexos);
  auto* linha = new QHBoxLayout;
  lbAnexos = new QListWidget(page);
  lbAnexos->setObjectName(QStringLiteral("lbAnexos"));
  lbAnexos->setMaximumHeight(90);
  linha->addWidget(lbAnexos, 1);
  btnSalvarAnexo = new QPushButton(QStringLiteral("Salvar arquivo anexo"), page);
  btnSalvarAnexo->setObjectName(QStringLiteral("btnSalvarAnexo"));
  linha->addWidget(btnSalvarAnexo, 0, Qt::AlignTop);
  lay->addLayout(linha);
  connect(btnSalvarAnexo, &QPushButton::clicked, this, Guarded([this] { btnSalvarAnexoClick(); }));
  connect(lbAnexos, &QListWidget::itemDoubleClicked, this, Guarded([this] { btnSalvarAnexoClick(); }));
  connect(lbAnexos, &QListWidget::currentRowChanged, this, [this] { AtualizaBotao(); });
}

TfdSendMail::~TfdSendMail() = default;

void TfdSendMail::FormCreate()
{
  TfQXSEdit::FormCreate();
  AcquireDataModule(dmSendMail);
  dsChild->SetDataSet(dmSendMail->SendMail);
  SetMainDataSource(dsChild);
  // The query is shared, so a handler already present is kept and still called first. FormDestroy
  // puts it back.
  FAfterScroll = dmSendMail->SendMail->AfterScroll;
  dmSendMail->SendMail->AfterScroll = [this](TDataSet* D) {
    if (FAfterScroll)
      FAfterScroll(D);
    RunGuarded([this] { CarregaAnexos(); });
  };
}

void TfdSendMail::FormShow()
{
  TfQXSEdit::FormShow();
  btnExcluir->setVisible(false);
  // Read before CarregaAnexos, whose AtualizaBotao overwrites the button's enabled state with one
  // that also depends on the selected row. Read later, it could record a mere lack of selection as
  // a lack of permission.
  FPodeSalvar = btnSalvarAnexo->isEnabled();
  CarregaAnexos();
}

void TfdSendMail::FormClose(TCloseAction& Action)
{
  // Frees the attachment contents at closing, without waiting for the form to be destroyed.
  FAnexos.clear();
  lbAnexos->clear();
  if (dmSendMail)
    dmSendMail->SendMailAttach->Close();
  TfQXSEdit::FormClose(Action);
}

void TfdSendMail::FormDestroy()
{
  if (dmSendMail) {
    // The installed handler captures this form, so it must be taken off before the form goes and
    // while the module is still held; a later scroll would otherwise call into a destroyed object.
    dmSendMail->SendMail->AfterScroll = FAfterScroll;
    dmSendMail->SendMailAttach->Close();
  }
  ReleaseDataModule(dmSendMail);
  TfQXSEdit::FormDestroy();
}

void TfdSendMail::CarregaAnexos()
{
  FAnexos.clear();
  lbAnexos->clear();
  TQXSQuery* q = dmSendMail->SendMailAttach;
  // With the mail query closed there is no current mail, and the list simply stays empty. Closing
  // and reopening the attachment query makes it take the key of the mail now current.
  if (dmSendMail->SendMail->Active()) {
    if (q->Active())
      q->Close();
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
      const QString arquivo = q->FieldByName(QStringLiteral("FILEATTACHMENT"))->AsString().trimmed();
      // Keeps what follows the last separator of either kind: in "C:\docs\nota.pdf" it is at index
      // 7, so the name starts at 8. With no separator both searches give -1 and the whole text is
      // kept.
      const QString nome = arquivo.mid(qMax(arquivo.lastIndexOf(u'/'), arquivo.lastIndexOf(u'\\')) + 1);
      // Name and bytes are stored in the order of the list, so the row number indexes FAnexos and
      // saving needs no further query.
      FAnexos << TAnexo{nome, q->FieldByName(QStringLiteral("ATTACHMENT"))->Value().toByteArray()};
      lbAnexos->addItem(nome);
    }
  }
  const bool tem = !FAnexos.isEmpty();
  lbAnexos->setVisible(tem);
  lblAnexos->setVisible(tem);
  btnSalvarAnexo->setVisible(tem);
  AtualizaBotao();
}

void TfdSendMail::AtualizaBotao() { btnSalvarAnexo->setEnabled(FPodeSalvar && lbAnexos->currentRow() >= 0); }

void TfdSendMail::btnSalvarAnexoClick()
{
  const int i = lbAnexos->currentRow();
  // FPodeSalvar is tested again because a double click on the list arrives here without passing
  // through the button, whose disabled state would not stop it.
  if (i < 0 || i >= FAnexos.size() || !FPodeSalvar)
    return;
  const QString nome = SaveDialog(this, FAnexos[i].Nome);
  if (nome.isEmpty())
    return;
  QFile f(nome);
  // An existing file is emptied on opening. A write that returns fewer bytes than the content, or
  // -1, is reported just like a failed opening.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(FAnexos[i].Conteudo) != FAnexos[i].Conteudo.size())
    throw Exception(QStringLiteral("Não foi possível salvar o arquivo \"%1\"!").arg(nome));
}
