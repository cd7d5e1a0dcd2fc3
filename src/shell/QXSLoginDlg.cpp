/*
 * Runs the modal login form on two databases: dbLogin, a private connection for looking things up
 * and changing passwords, and the program's session database, on which the login itself is tried
 * through OnLogin. FormCreate must run before a connection is made, as it creates dbLogin and
 * takes the session's alias into FAlias. OKClick drives the rest: it connects, changes the
 * password when in password-change mode, then calls OnLogin. A LoginTrocaSenha answer switches the
 * same form to password-change mode, so the next OK passes through TrocaSenha first. Execute hands
 * the results back after an accepted login.
 */
#include "QXSLoginDlg.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLogin.h"
#include "QXSLoginControl.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QUuid>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kMsgConexao = QStringLiteral(
    "Não foi possível conectar-se ao Banco de Dados!\r\r- Verifique se o cabo de rede está devidamente encaixado;\r- "
    "Verifique se o servidor de banco de dados está ligado e funcionando;\r- Verifique se o serviço de banco de dados "
    "está ativo;\r- Verifique se a base de dados existe e pode ser utilizada normalmente;\r- Verifique se o usuário "
    "utilizado para acessar as tabelas de controles do Plenorb existe e possui permissão de contectar-se ao banco de "
    "dados.");

// Finds Name=value in a list, ignoring the case of the name. Including the '=' in the comparison
// keeps ALIAS from matching "ALIASFILTER=X". Found tells a missing parameter from one given with
// no value, since both return an empty text. It serves the command line as well as an alias's own
// parameters.
QString ParamDaLinha(const QStringList& Arguments, const QString& Name, bool& Found)
{
  Found = false;
  QString value;
  for (const QString& a : Arguments)
    if (a.startsWith(Name + QLatin1Char('='), Qt::CaseInsensitive)) {
      Found = true;
      value = a.mid(Name.size() + 1);
    }
  return value;
}

}  // namespace

// With aliases QUARRODEX, QUARRODEX_TESTE and OUTRO, prefix QUARRODEX and "ALIASFILTER=teste",
// only QUARRODEX_TESTE is kept. Both tests compare upper-case texts, but the names returned keep
// their own case.
QStringList AliasesDoLogin(const QStringList& Aliases, const QStringList& Arguments, const QString& Prefix)
{
  bool hasFilter = false, hasAlias = false;
  const QString filter = ParamDaLinha(Arguments, QStringLiteral("ALIASFILTER"), hasFilter).toUpper();
  const QString alias = ParamDaLinha(Arguments, QStringLiteral("ALIAS"), hasAlias);
  QStringList sorted = Aliases;
  sorted.sort(Qt::CaseInsensitive);
  QStringList kept;
  for (const QString& a : sorted) {
    const QString up = a.toUpper();
    if (up.startsWith(Prefix.toUpper()) && (!hasFilter || up.contains(filter)))
      kept << a;
  }
  // An alias named by "ALIAS=" is looked up in the full list, so it needs neither the prefix nor
  // the filter. When the filter leaves nothing, the alias named exactly like the prefix is tried
  // instead. A wanted name that does not exist falls through to the kept list, which may be empty.
  const QString wanted = hasAlias ? alias : (kept.isEmpty() ? Prefix : QString());
  if (!wanted.isEmpty())
    for (const QString& a : Aliases)
      if (a.compare(wanted, Qt::CaseInsensitive) == 0)
        return {a};
  return kept;
}

TfQXSLogin::TfQXSLogin(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fQXSLogin"));
  SetCaption(QStringLiteral("TRIVAX | Login"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("<h2>Quarrodex EC</h2>"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  eUsuario = new QLineEdit(this);
  eUsuario->setObjectName(QStringLiteral("eUsuario"));
  eSenha = new QLineEdit(this);
  eSenha->setObjectName(QStringLiteral("eSenha"));
  eSenha->setEchoMode(QLineEdit::Password);
  eConfirmacao = new QLineEdit(this);
  eConfirmacao->setObjectName(QStringLiteral("eConfirmacao"));
  eConfirmacao->setEchoMode(QLineEdit::Password);
  lConfirmacao = new QLabel(QStringLiteral("Confirma nova senha:"), this);
  lConfirmacao->setObjectName(QStringLiteral("lConfirmacao"));
  eAlias = new QComboBox(this);
  eAlias->setObjectName(QStringLiteral("eAlias"));
  lAlias = new QLabel(QStringLiteral("Banco de Dados:"), this);
  lAlias->setObjectName(QStringLiteral("lAlias"));
  lAlias->setToolTip(QStringLiteral("Clique duas vezes para obter informações sobre a conexão"));
  form->addRow(QStringLiteral("Usuário:"), eUsuario);
  form->addRow(QStringLiteral("Senha:"), eSenha);
  // the confirmation takes the place of the alias
  form->addRow(lConfirmacao, eConfirmacao);
  form->addRow(lAlias, eAlias);
  ImageOK = new QPushButton(QStringLiteral("OK"), this);
  ImageOK->setObjectName(QStringLiteral("ImageOK"));
  ImageOK->setDefault(true);
  layout->addStretch();
  layout->addWidget(ImageOK, 0, Qt::AlignRight);
  resize(505, 350);
  connect(ImageOK, &QPushButton::clicked, this, Guarded([this] { OKClick(); }));
  connect(eUsuario, &QLineEdit::textChanged, this, Guarded([this] { eUsuarioChange(); }));
  // Enter is handled in the form's own filter for each input field, so one place decides whether
  // it means OK.
  for (QWidget* w : {static_cast<QWidget*>(eUsuario), static_cast<QWidget*>(eSenha),
                     static_cast<QWidget*>(eConfirmacao), static_cast<QWidget*>(eAlias)})
    w->installEventFilter(this);
  // A QLabel has no double-click signal; the filter picks the event up.
  lAlias->installEventFilter(this);
  // Comes last because it shows, hides and enables widgets that must all exist by now.
  SetChangePasswordMode(false);
}

// dbLogin has no Qt parent and belongs to the form. It is still null if FormCreate never ran,
// which delete accepts.
TfQXSLogin::~TfQXSLogin() { delete dbLogin; }

void TfQXSLogin::FormCreate()
{
  TfQXSChild::FormCreate();
  TDatabase* session = QXSApplication()->Database();
  FAlias = session ? session->AliasName : QString();
  dbLogin = new TQXSDatabase;
  // The random suffix gives each dialog its own database name, so two dialogs cannot collide on
  // it.
  dbLogin->DatabaseName = QStringLiteral("dbLogin") + QUuid::createUuid().toString(QUuid::Id128);
  dbLogin->AliasName = FAlias;
  QString user, password;
  LeConfiguracaoLogin(user, password);
  if (!user.isEmpty())
    dbLogin->Params << QStringLiteral("USER NAME=") + user;
  if (!password.isEmpty())
    dbLogin->Params << QStringLiteral("PASSWORD=") + password;
  // the program's aliases begin with the name of its own alias
  const QStringList aliases = AliasesDoLogin(TSession::Default()->GetAliasNames(), QCoreApplication::arguments().mid(1),
                                             QStringLiteral("QUARRODEX"));
  eAlias->addItems(aliases);
  // MatchFixedString compares whole names without regard to case. If the session's alias is not
  // offered, the first entry is selected instead.
  const int i = eAlias->findText(FAlias, Qt::MatchFixedString);
  eAlias->setCurrentIndex(i >= 0 ? i : 0);
  eUsuario->setText(LeUltimoUsuario());
  (eUsuario->text().isEmpty() ? eUsuario : eSenha)->setFocus();
}

// Swaps the alias row for the confirmation row and locks the user name, so the new password goes
// to the user who was asked for it. Entering the mode empties both password fields; leaving it
// keeps their text. OKClick relies on the alias being hidden here to skip choosing the alias
// again.
void TfQXSLogin::SetChangePasswordMode(bool Value)
{
  FChangePasswordMode = Value;
  eUsuario->setEnabled(!Value);
  if (Value) {
    eSenha->clear();
    eConfirmacao->clear();
  }
  eConfirmacao->setVisible(Value);
  lConfirmacao->setVisible(Value);
  eAlias->setVisible(!Value);
  lAlias->setVisible(!Value);
  if (Value)
    eSenha->setFocus();
}

int TfQXSLogin::Execute(QString& User, QString& Password, bool ChangePassword, QString& Params)
{
  // An empty User keeps the name FormCreate filled in from the last login.
  if (!User.isEmpty())
    eUsuario->setText(User);
  SetChangePasswordMode(ChangePassword);
  const int result = ShowModal();
  // On any other result the caller's variables stay untouched.
  if (result == mrOk) {
    User = eUsuario->text();
    Password = eSenha->text();
    Params = FParams;
  }
  return result;
}

// Opens dbLogin on FAlias. A connection already open on that alias is reused, so OKClick can call
// this twice without connecting twice. Otherwise it is closed before the alias changes, and a
// failure is reported as the checklist followed by the original message.
void TfQXSLogin::Conecta()
{
  if (dbLogin->Connected() && dbLogin->AliasName.compare(FAlias, Qt::CaseInsensitive) == 0)
    return;
  dbLogin->Close();
  dbLogin->AliasName = FAlias;
  try {
    dbLogin->Open();
  } catch (const Exception& e) {
    throw Exception(kMsgConexao + QStringLiteral("\r\r") + e.Message());
  }
}

// With unified logon on and the system user's own name typed, no password is needed: the field is
// emptied, made read-only and shaded. The name is compared without case, so "ANA" matches "ana".
// It runs on every change of the name, and again once OKClick has read UNIFIEDLOGON.
void TfQXSLogin::AtualizaSenha()
{
  const bool unified =
      !FChangePasswordMode && UnifiedLogon && eUsuario->text().compare(QxUserName(), Qt::CaseInsensitive) == 0;
  if (unified)
    eSenha->clear();
  eSenha->setReadOnly(unified);
  QPalette p = eSenha->palette();
  p.setColor(QPalette::Base, unified ? palette().color(QPalette::Midlight) : palette().color(QPalette::Base));
  eSenha->setPalette(p);
}

void TfQXSLogin::eUsuarioChange() { AtualizaSenha(); }

void TfQXSLogin::OKClick()
{
  // The result is cleared first, so an exception or early return below leaves the dialog open.
  SetModalResult(mrNone);
  // Skipped in password-change mode, where the alias is hidden, and while its drop-down list is
  // open. UNIFIEDLOGON is read again on each OK because another alias may hold another setting; a
  // GPARAMS without rows counts as off.
  if (!eAlias->view()->isVisible() && eAlias->isVisible()) {
    if (!eAlias->currentText().isEmpty())
      FAlias = eAlias->currentText();
    Conecta();
    UnifiedLogon = ExecSQLValorDB(dbLogin, QStringLiteral("SELECT UNIFIEDLOGON FROM GPARAMS"), {}, 0).toInt() == 1;
    AtualizaSenha();
  }
  Conecta();
  if (FChangePasswordMode) {
    if (eSenha->text().isEmpty())
      throw Exception(QStringLiteral("Informe a nova senha"));
    if (eConfirmacao->text().isEmpty())
      throw Exception(QStringLiteral("Confirme a nova senha"));
    if (eSenha->text() != eConfirmacao->text()) {
      eSenha->clear();
      eConfirmacao->clear();
      eSenha->setFocus();
      throw Exception(QStringLiteral("A nova senha e a confirmação não são iguais.\rPor favor, redigite-as."));
    }
    if (eSenha->text().size() < 6)
      throw Exception(QStringLiteral("A senha deve ter no mínimo %1 caracteres.").arg(6));
    // Must come before OnLogin, which then logs in with the password just stored.
    TrocaSenha();
  }
  if (!OnLogin)
    return;
  TDatabase* session = QXSApplication()->Database();
  // The session database is closed before its alias changes and before the login is tried on it.
  session->Close();
  if (session->AliasName.compare(FAlias, Qt::CaseInsensitive) != 0)
    session->AliasName = FAlias;
  QString message, params;
  int result;
  // Empty name and password tell OnLogin to use the unified logon.
  if (UnifiedLogon && eUsuario->text().compare(QxUserName(), Qt::CaseInsensitive) == 0)
    result = OnLogin(QString(), QString(), message, params);
  else
    result = OnLogin(eUsuario->text(), eSenha->text(), message, params);
  if (result != LoginAceito) {
    // The form changes mode before the message appears, so the user returns to the new-password
    // fields. Abort then ends the click without a second message.
    if (result == LoginTrocaSenha) {
      SetChangePasswordMode(true);
    } else if (result == LoginSenhaErrada) {
      eSenha->clear();
      eSenha->setFocus();
    }
    MessageDlg(message, mtError, mbOK | mbHelp);
    Abort();
  }
  FParams = params;
  SetModalResult(mrOk);
}

void TfQXSLogin::TrocaSenha()
{
  const QString user = eUsuario->text();
  auto u = OpenSQLQueryDB(dbLogin, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = :1"), {user});
  if (u->IsEmpty())
    throw Exception(MsgSenhaInvalida);
  // With DIASEXPSENHA 30, a change on 10 March gives 9 April as the next expiry date.
  const int dias = u->FieldByName(QStringLiteral("DIASEXPSENHA"))->AsInteger();
  const QDate expira = QDate::currentDate().addDays(dias);
  // A missing expiry date counts as expired, and so does one that falls on the server's current
  // day.
  const bool expirou = u->FieldByName(QStringLiteral("DTAEXPSENHA"))->IsNull() ||
                       GetServerDate(dbLogin) >= u->FieldByName(QStringLiteral("DTAEXPSENHA"))->AsDateTime().date();
  u->Close();
  const bool upcase =
      ExecSQLValorDB(dbLogin, QStringLiteral("SELECT UPCASELOGIN FROM GPARAMS"), {}, QStringLiteral("F")).toString() ==
      QLatin1String("T");
  // Where UPCASELOGIN is "T" the password is put in upper case before it is compared and stored,
  // so "abc123" is rejected if the current one is "ABC123".
  const QString nova = upcase ? eSenha->text().toUpper() : eSenha->text();
  if (ConfereSenhaUsuario(dbLogin, user, nova)) {
    eSenha->clear();
    eConfirmacao->clear();
    eSenha->setFocus();
    throw Exception(QStringLiteral("Nova senha deve ser diferente da senha atual"));
  }
  // The callback fills in the other columns of the user's row along with the password. The expiry
  // date moves only when the user has an expiry period and the old date has passed.
  // OBRIGAALTERARSENHA is optional, hence FindField and the null test.
  GravaSenhaUsuario(dbLogin, user, nova, [&](TDataSet* Row) {
    if (dias > 0 && expirou)
      Row->FieldByName(QStringLiteral("DTAEXPSENHA"))->SetAsDateTime(QDateTime(expira, QTime(0, 0)));
    if (TField* f = Row->FindField(QStringLiteral("OBRIGAALTERARSENHA")))
      f->SetAsString(QStringLiteral("F"));
  });
}

void TfQXSLogin::eAliasDblClick()
{
  Conecta();
  QString version;
  GetServerVersionText(dbLogin, version);
  const QStringList params = TSession::Default()->GetAliasParams(FAlias);
  auto value = [&params](const QString& Name, bool& Found) { return ParamDaLinha(params, Name, Found); };
  QString text =
      QStringLiteral("Alias: ") + FAlias + QStringLiteral("\r") + QStringLiteral("Banco de Dados: ") + version;
  bool found = false;
  // The first of these parameters present supplies the Server line, even with an empty value. An
  // alias with none of them, such as one with only DATABASE NAME, gets no such line.
  for (const char* n : {"SERVER NAME", "ODBC DSN", "PATH"}) {
    const QString v = value(QString::fromUtf8(n), found);
    if (found) {
      text += QStringLiteral("\rServer: ") + v;
      break;
    }
  }
  const QString db = value(QStringLiteral("DATABASE NAME"), found);
  if (found)
    text += QStringLiteral("\rDataBase Name: ") + db;
  MessageDlg(text, mtInformation, mbOK);
}

// The form is hidden, not freed, because Execute still reads its fields after ShowModal returns.
// The name is remembered only after an accepted login.
void TfQXSLogin::FormClose(TCloseAction& Action)
{
  TfQXSChild::FormClose(Action);
  Action = caHide;
  if (ModalResult() == mrOk)
    GravaUltimoUsuario(eUsuario->text());
}

bool TfQXSLogin::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == lAlias && Event->type() == QEvent::MouseButtonDblClick) {
    RunGuarded([this] { eAliasDblClick(); });
    return true;
  }
  if (Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    // While the alias list is open, Enter is left to it, so that it picks an entry instead of
    // logging in. Otherwise the key is consumed here and does not travel on to the field.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !eAlias->view()->isVisible()) {
      RunGuarded([this] { OKClick(); });
      return true;
    }
  }
  return TfQXSChild::eventFilter(Watched, Event);
}
