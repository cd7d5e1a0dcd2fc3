#include "QXSMsgForms.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSHelp.h"
#include "ui/Forms.h"
#include "QXSTerminal.h"
#include "db/TField.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>

namespace {

// Refuses keys that would add text to a memo already holding 500 characters.
class TLimitFilter : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() != QEvent::KeyPress)
      return false;
    auto* memo = static_cast<QPlainTextEdit*>(Watched);
    auto* key = static_cast<QKeyEvent*>(Event);
    const bool typing = !key->text().isEmpty() &&
                        (key->text().at(0).isPrint() || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
    if (key->key() == Qt::Key_Backspace || !typing)
      return false;
    if (memo->toPlainText().size() < QXSMaxMessageText || memo->textCursor().hasSelection())
      return false;
    RunGuarded([] { ShowMessage(QStringLiteral("A quantidade máxima permitida são 500 caracteres!")); });
    return true;
  }
};

QLabel* CountLabel(QWidget* Parent)
{
  auto* l = new QLabel(QStringLiteral("0"), Parent);
  l->setObjectName(QStringLiteral("lblCaracteres"));
  return l;
}

}  // namespace

QPlainTextEdit* CreateMessageMemo(QWidget* Parent)
{
  auto* memo = new QPlainTextEdit(Parent);
  memo->setObjectName(QStringLiteral("mmMensagem"));
  memo->installEventFilter(new TLimitFilter(memo));
  return memo;
}

// ===========================================================================
// TfEnviaMsg

TfEnviaMsg::TfEnviaMsg(QWidget* Owner) : TfQXSChild(Owner)
{
  setObjectName(QStringLiteral("fEnviaMsg"));
  SetCaption(QStringLiteral("Envio de mensagens para os usuários conectados"));
  SetFormID(QStringLiteral("105069"));
  HelpContext = 30153;
  ComputerName = GetComputerName();
  auto* lay = new QVBoxLayout(this);
  mmMensagem = CreateMessageMemo(this);
  lay->addWidget(mmMensagem, 1);
  lblCaracteres = CountLabel(this);
  lay->addWidget(lblCaracteres);

  auto* group = new QGroupBox(QStringLiteral("Seleção de usuários destino :"), this);
  group->setObjectName(QStringLiteral("rgDestino"));
  auto* g = new QVBoxLayout(group);
  rbModulo =
      new QRadioButton(QStringLiteral("Apenas para os usuários do  módulo ") + QXSApplication()->GetApplicationName(),
                       group);
  rbModulo->setObjectName(QStringLiteral("rbModulo"));
  rbTodos = new QRadioButton(QStringLiteral("Todos os usuários"), group);
  rbTodos->setObjectName(QStringLiteral("rbTodos"));
  rbEstacao = new QRadioButton(QStringLiteral("Para estação específica :"), group);
  rbEstacao->setObjectName(QStringLiteral("rbEstacao"));
  lbEstacoes = new QListWidget(group);
  lbEstacoes->setObjectName(QStringLiteral("lbEstacoes"));
  rbUsuario = new QRadioButton(QStringLiteral("Para usuário específico:"), group);
  rbUsuario->setObjectName(QStringLiteral("rbUsuario"));
  lbUsuarios = new QListWidget(group);
  lbUsuarios->setObjectName(QStringLiteral("lbUsuarios"));
  for (QWidget* w : std::initializer_list<QWidget*>{rbModulo, rbTodos, rbEstacao, lbEstacoes, rbUsuario, lbUsuarios})
    g->addWidget(w);
  rbModulo->setChecked(true);
  lay->addWidget(group);

  pbEnvio = new QProgressBar(this);
  pbEnvio->setObjectName(QStringLiteral("pbEnvio"));
  pbEnvio->hide();
  lay->addWidget(pbEnvio);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnEnviar = AddButton(this, buttons, "btnEnviar", QStringLiteral("&Enviar"));
  btnCancelar = AddButton(this, buttons, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, buttons, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(buttons);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("StatusBar"));
  lay->addWidget(lblStatus);

  connect(mmMensagem, &QPlainTextEdit::textChanged, this, [this] { UpdateControls(); });
  for (QRadioButton* r : {rbModulo, rbTodos, rbEstacao, rbUsuario})
    connect(r, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  for (QListWidget* l : {lbEstacoes, lbUsuarios})
    connect(l, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
  connect(btnEnviar, &QPushButton::clicked, this, Guarded([this] { btnEnviarClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { btnCancelarClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  UpdateControls();
}

TfEnviaMsg::~TfEnviaMsg() { Unhook(); }

void TfEnviaMsg::FormShow()
{
  TfQXSChild::FormShow();
  lbEstacoes->clear();
  lbUsuarios->clear();
  auto q = OpenSQLQuery(QStringLiteral("SELECT DISTINCT COMPUTERNAME FROM GLOGIN WHERE COMPUTERNAME <> :1 AND "
                                       "CLIENTTYPE = 'EXE'"),
                        {ComputerName});
  for (; !q->Eof(); q->Next())
    lbEstacoes->addItem(q->FieldByName(QStringLiteral("COMPUTERNAME"))->AsString());
  q = OpenSQLQuery(QStringLiteral("SELECT DISTINCT USERNAME,COMPUTERNAME FROM GLOGIN WHERE COMPUTERNAME <> :1 AND "
                                  "CLIENTTYPE = 'EXE'"),
                   {ComputerName});
  for (; !q->Eof(); q->Next())
    lbUsuarios->addItem(q->FieldByName(QStringLiteral("USERNAME"))->AsString() + QStringLiteral(" (") +
                        q->FieldByName(QStringLiteral("COMPUTERNAME"))->AsString() + QStringLiteral(")"));
  UpdateControls();
}

void TfEnviaMsg::UpdateControls()
{
  for (auto [radio, list] : {std::pair{rbEstacao, lbEstacoes}, std::pair{rbUsuario, lbUsuarios}}) {
    list->setEnabled(radio->isChecked());
    if (!radio->isChecked())
      list->clearSelection();
  }
  const int len = mmMensagem->toPlainText().size();
  lblCaracteres->setText(QString::number(len));
  const bool target = rbModulo->isChecked() || rbTodos->isChecked() ||
                      (rbEstacao->isChecked() && !lbEstacoes->selectedItems().isEmpty()) ||
                      (rbUsuario->isChecked() && !lbUsuarios->selectedItems().isEmpty());
  btnEnviar->setEnabled(!FSending && len > 0 && len <= QXSMaxMessageText && target);
}

QStringList TfEnviaMsg::Targets() const
{
  // every value goes in as a parameter
  QString sql = QStringLiteral("SELECT DISTINCT COMPUTERNAME FROM GLOGIN WHERE COMPUTERNAME <> :1");
  QVariantList values{ComputerName};
  if (rbModulo->isChecked()) {
    sql += QStringLiteral(" AND CODSISTEMA = :2");
    values << QXSApplication()->GetCodSistema();
  } else if (rbEstacao->isChecked() && !lbEstacoes->selectedItems().isEmpty()) {
    sql += QStringLiteral(" AND COMPUTERNAME = :2");
    values << lbEstacoes->selectedItems().first()->text();
  } else if (rbUsuario->isChecked() && !lbUsuarios->selectedItems().isEmpty()) {
    const QString entry = lbUsuarios->selectedItems().first()->text();
    const int open = entry.indexOf(u'(');
    const int close = entry.indexOf(u')', open + 1);
    sql += QStringLiteral(" AND COMPUTERNAME = :2");
    values << (open >= 0 && close > open ? entry.mid(open + 1, close - open - 1) : QString());
  }
  QStringList out;
  auto q = OpenSQLQuery(sql, values);
  for (; !q->Eof(); q->Next())
    out << q->FieldByName(QStringLiteral("COMPUTERNAME"))->AsString();
  return out;
}

QString TfEnviaMsg::CounterText(int Sent, int Errors)
{
  const int ok = Sent - Errors;
  QString first, second;
  if (ok == 1)
    first = QStringLiteral("Foi enviada uma mensagem com recebimento confirmado.");
  else if (ok != 0)
    first = QStringLiteral("Foram enviadas %1 mensagens com recebimento confirmado.").arg(ok);
  if (Errors == 1)
    second = QStringLiteral("Ocorreu um erro no envio de mensagem.");
  else if (Errors != 0)
    second = QStringLiteral("Ocorreram %1 erros no envio de mensagens").arg(Errors);
  if (!first.isEmpty() && !second.isEmpty())
    return first + u'\n' + second;
  return first + second;
}

void TfEnviaMsg::Delivered(const QString&) { lblStatus->setText(CounterText(FSent, FErrors)); }

void TfEnviaMsg::Failed(const QString& Host)
{
  ++FErrors;
  // a host that failed never confirms: stop waiting for it
  QXSApplication()->PendingHosts.removeAll(Host);
  lblStatus->setText(QStringLiteral("Erro ao enviar mensagem para %1")
                         .arg(Host.isEmpty() ? QStringLiteral("destino desconhecido") : Host));
}

void TfEnviaMsg::Unhook()
{
  TQXSApplication* s = QXSApplication();
  s->OnMessageConfirmed = nullptr;
  s->OnMessageError = nullptr;
}

void TfEnviaMsg::btnEnviarClick()
{
  const QStringList targets = Targets();
  if (targets.isEmpty()) {
    ShowMessage(QStringLiteral("Não existem usuários para mensagem a ser enviada!"));
    return;
  }
  TQXSApplication* s = QXSApplication();
  s->OnMessageConfirmed = [this](const QString& Host) { Delivered(Host); };
  s->OnMessageError = [this](const QString& Host, const QString&) { Failed(Host); };
  pbEnvio->setMaximum(targets.size());
  pbEnvio->setValue(0);
  pbEnvio->show();
  lblStatus->setText(QStringLiteral("Enviando mensagens ..."));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FSending = true;
  FCancel = false;
  FSent = 0;
  FErrors = 0;
  UpdateControls();
  const QString text = mmMensagem->toPlainText();
  {
    auto finish = qScopeGuard([&] {
      s->ClearPending();
      Unhook();
      pbEnvio->hide();
      QApplication::restoreOverrideCursor();
      FSending = false;
      UpdateControls();
    });
    for (const QString& host : targets) {
      if (FCancel)
        break;
      lblStatus->setText(QStringLiteral("Enviando mensagem para %1 ...").arg(host));
      // the session has one client connection: each host is answered (or fails) before the next
      ++FSent;
      const int errors = FErrors;
      s->SendMessage(host, text, TQXSMessageRecord::KindConfirm);
      QDeadlineTimer deadline(ConfirmTimeoutMs);
      while (s->PendingHosts.contains(host) && FErrors == errors && !FCancel && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (s->PendingHosts.contains(host) && FErrors == errors && !FCancel)
        Failed(host);
      pbEnvio->setValue(pbEnvio->value() + 1);
      QCoreApplication::processEvents();
    }
    lblStatus->setText(QStringLiteral("Recebendo confirmação de envio ..."));
    lblStatus->setText(CounterText(FSent, FErrors));
    while (s->GetPendingCount() > 0 && !FCancel) {
      lblStatus->setText(CounterText(FSent, FErrors));
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    lblStatus->setText(CounterText(FSent, FErrors));
  }
  if (FCloseRequested)
    Close();
}

void TfEnviaMsg::btnCancelarClick()
{
  if (!FSending) {
    Close();
    return;
  }
  FCancel = true;
  FCloseRequested = true;
}

bool TfEnviaMsg::CloseQuery()
{
  if (FSending) {
    FCancel = true;
    FCloseRequested = true;
    return false;
  }
  return TfQXSChild::CloseQuery();
}

void TfEnviaMsg::FormClose(TCloseAction& Action)
{
  lblStatus->clear();
  QXSApplication()->ClearPending();
  Unhook();
  TfQXSChild::FormClose(Action);
}

// ===========================================================================
// TfMsgRcv

TfMsgRcv::TfMsgRcv(QWidget* Owner) : TfQXSChild(Owner)
{
  setObjectName(QStringLiteral("fMsgRcv"));
  SetFormID(QStringLiteral("105079"));
  HelpContext = 30154;
  auto* lay = new QVBoxLayout(this);
  mmMensagem = CreateMessageMemo(this);
  lay->addWidget(mmMensagem, 1);
  lblCaracteres = CountLabel(this);
  lay->addWidget(lblCaracteres);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnResponder = AddButton(this, buttons, "btnResponder", QStringLiteral("&Responder"));
  btnProxima = AddButton(this, buttons, "btnProxima", QStringLiteral("&Próxima"));
  btnFechar = AddButton(this, buttons, "btnFechar", QStringLiteral("&Fechar"));
  btnAjuda = AddButton(this, buttons, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(buttons);
  connect(mmMensagem, &QPlainTextEdit::textChanged, this, [this] { UpdateControls(); });
  connect(btnResponder, &QPushButton::clicked, this, Guarded([this] { btnResponderClick(); }));
  connect(btnProxima, &QPushButton::clicked, this, Guarded([this] { btnProximaClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { Close(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  // messages that arrive while the window is open enable "Próxima"
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this] { UpdateControls(); });
  poll->start(500);
  UpdateControls();
}

TfMsgRcv::~TfMsgRcv() = default;

void TfMsgRcv::FormShow()
{
  TfQXSChild::FormShow();
  btnProximaClick();
}

void TfMsgRcv::btnProximaClick()
{
  QList<TQXSMessageRecord>& queue = QXSApplication()->ReceivedMessages;
  if (queue.isEmpty()) {
    FCurrent = TQXSMessageRecord();
    SetCaption(QStringLiteral("Nenhuma mensagem recebida !"));
    mmMensagem->clear();
    mmMensagem->setEnabled(false);
  } else {
    FCurrent = queue.takeFirst();
    SetCaption(
        QStringLiteral("Mensagem recebida de %1 @ %2 às %3")
            .arg(FCurrent.Sender, FCurrent.Computer, FCurrent.SentAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    mmMensagem->setPlainText(FCurrent.Text);
    mmMensagem->setEnabled(true);
  }
  UpdateControls();
}

void TfMsgRcv::btnResponderClick()
{
  QXSApplication()->SendMessage(FCurrent.Computer, mmMensagem->toPlainText(), TQXSMessageRecord::KindConfirm);
}

void TfMsgRcv::UpdateControls()
{
  const int len = mmMensagem->toPlainText().size();
  lblCaracteres->setText(QString::number(len));
  btnProxima->setEnabled(!QXSApplication()->ReceivedMessages.isEmpty());
  btnResponder->setEnabled(!FCurrent.Computer.isEmpty() && len >= 1 && len <= QXSMaxMessageText);
}
