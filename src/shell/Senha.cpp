/*
 * Checks, asks for and stores user passwords. TSrvLogin reads the upper-case setting and passes
 * checking and storing on to shared functions. TfdSenha only validates a new password in bOkClick
 * and hands the text back; it does not store it. TfDlgSenha asks the logged user's password again
 * and accepts it only while the global ModoSenha holds "Senha", which has to be set before each
 * showing because closing the dialog clears it.
 */
#include "Senha.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLogin.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

QString ModoSenha;

TSrvLogin::TSrvLogin(TDatabase* Database) : FDatabase(Database) {}

bool TSrvLogin::IsUpcaseLogin()
{
  // The value is upper-cased before the comparison, so "t" switches the rule on as well as "T".
  return ExecSQLValorDB(FDatabase, QStringLiteral("SELECT UPCASELOGIN FROM GPARAMS"), {}, QStringLiteral("F"))
             .toString()
             .toUpper() == QLatin1String("T");
}

bool TSrvLogin::ConfereSenha(const QString& Usuario, const QString& Senha)
{
  // counted toward the same block as the login, so that no dialog can be used to guess
  QString mensagem;
  const int r = ConfereSenhaContada(FDatabase, Usuario, Senha, mensagem);
  if (r == LoginBloqueado)
    throw Exception(mensagem);
  // A result that is neither accepted nor blocked comes back as false, so callers must be ready
  // for both a false and an exception.
  return r == LoginAceito;
}

void TSrvLogin::SetSenha(const QString& Usuario, const QString& NovaSenha)
{
  // With the upper-case rule on, "Abc123" is stored as "ABC123", the form in which the login
  // checks it; stored as typed, it would no longer match.
  GravaSenhaUsuario(FDatabase, Usuario, IsUpcaseLogin() ? NovaSenha.toUpper() : NovaSenha);
}

// ---------------------------------------------------------------------------

TfdSenha::TfdSenha(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdSenha"));
  SetCaption(QStringLiteral("Troca de Senha"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto edit = [this](const char* Name, bool Password) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromUtf8(Name));
    if (Password)
      e->setEchoMode(QLineEdit::Password);
    return e;
  };
  cUsuario = edit("cUsuario", false);
  cSenhaAtual = edit("cSenhaAtual", true);
  cNovaSenha = edit("cNovaSenha", true);
  cConfirmacao = edit("cConfirmacao", true);
  lUsuario = new QLabel(QStringLiteral("Usuário:"), this);
  lSenhaAtual = new QLabel(QStringLiteral("Senha:"), this);
  form->addRow(lUsuario, cUsuario);
  form->addRow(lSenhaAtual, cSenhaAtual);
  form->addRow(QStringLiteral("Nova Senha:"), cNovaSenha);
  form->addRow(QStringLiteral("Confirmação da Nova Senha:"), cConfirmacao);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bOk = new QPushButton(QStringLiteral("OK"), this);
  bOk->setObjectName(QStringLiteral("bOk"));
  bOk->setDefault(true);
  bCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  layout->addLayout(buttons);
  BindModalResult(bCancel, mrCancel);
  connect(bOk, &QPushButton::clicked, this, Guarded([this] { bOkClick(); }));
}

void TfdSenha::bOkClick()
{
  // isHidden tells whether the field was hidden on purpose, as PedeNovaSenha does; isVisible would
  // also be false while the dialog itself is not shown.
  const bool comAtual = !cSenhaAtual->isHidden();
  // The check runs at each OK while the field is shown, and each run goes through the login's
  // counted check, also when the earlier press failed only on the confirmation.
  if (comAtual && !TSrvLogin(QXSApplication()->Database()).ConfereSenha(cUsuario->text(), cSenhaAtual->text())) {
    cSenhaAtual->clear();
    cSenhaAtual->setFocus();
    throw Exception(
        QStringLiteral("Senha incorreta!\r\rPor favor redigite a sua senha.\rVerifique se a tecla CAPS "
                       "LOCK não está pressionada acidentalmente."));
  }
  if (cNovaSenha->text() != cConfirmacao->text()) {
    cNovaSenha->clear();
    cConfirmacao->clear();
    cNovaSenha->setFocus();
    throw Exception(QStringLiteral(
        "A Senha e a sua Confirmação devem ser iguais!\r\rPor favor verifique se a tecla CAPS LOCK não está "
        "pressionada acidentalmente e preencha a mesma senha nos campos \"Nova Senha\" e \"Confirmação da Nova "
        "Senha\"."));
  }
  if (comAtual && cNovaSenha->text() == cSenhaAtual->text()) {
    cNovaSenha->clear();
    cConfirmacao->clear();
    cNovaSenha->setFocus();
    throw Exception(QStringLiteral("Nova senha deve ser diferente da senha atual"));
  }
  // -1 becomes 6, so five characters are refused and six pass; with 0 the length cannot be below
  // the minimum, and an empty password passes too.
  const int minimo = MinimoSenha == -1 ? 6 : MinimoSenha;
  if (cNovaSenha->text().size() < minimo)
    throw Exception(QStringLiteral("A senha deve ter no mínimo %1 caracteres.").arg(minimo));
  SetModalResult(mrOk);
}

bool TfdSenha::PedeNovaSenha(QString& NovaSenha, int Minimo)
{
  auto* dlg = CreateForm<TfdSenha>();
  dlg->MinimoSenha = Minimo;
  dlg->lUsuario->hide();
  dlg->cUsuario->hide();
  dlg->lSenhaAtual->hide();
  dlg->cSenhaAtual->hide();
  dlg->adjustSize();
  dlg->cNovaSenha->setFocus();
  const bool ok = dlg->ShowModal() == mrOk;
  if (ok)
    NovaSenha = dlg->cNovaSenha->text();
  delete dlg;
  return ok;
}

bool TfdSenha::TrocaSenha(QString& Usuario, QString& NovaSenha)
{
  auto* dlg = CreateForm<TfdSenha>();
  // Only a proposal: the name stays editable, and the one returned is what the field holds at OK,
  // the one whose password was checked.
  dlg->cUsuario->setText(QXSApplication()->GetCodUsuario());
  dlg->cSenhaAtual->setFocus();
  const bool ok = dlg->ShowModal() == mrOk;
  if (ok) {
    Usuario = dlg->cUsuario->text();
    NovaSenha = dlg->cNovaSenha->text();
  }
  delete dlg;
  return ok;
}

// ---------------------------------------------------------------------------

TfDlgSenha::TfDlgSenha(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fDlgSenha"));
  SetCaption(QXSApplication()->GetApplicationName());
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Informe sua Senha para prosseguir:"), this));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setEchoMode(QLineEdit::Password);
  layout->addWidget(Edit1);
  auto* buttons = new QHBoxLayout;
  Button1 = new QPushButton(QStringLiteral("Ok"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Fechar"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  BindModalResult(Button2, mrCancel);
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
}

void TfDlgSenha::Button1Click()
{
  // Without the expected mode the dialog refuses before the password is checked, so nothing is
  // counted toward the block.
  if (ModoSenha != QLatin1String("Senha")) {
    SetModalResult(mrCancel);
    return;
  }
  // Refusal is set first, so that an exception from the check, for a wrong password or a blocked
  // user, cannot leave mrOk behind; only an accepted password changes it.
  SetModalResult(mrCancel);
  if (!TSrvLogin(QXSApplication()->Database()).ConfereSenha(QXSApplication()->GetCodUsuario(), Edit1->text()))
    throw Exception(QStringLiteral("Senha incorreta !"));
  SetModalResult(mrOk);
}

void TfDlgSenha::DoClose(TCloseAction& Action)
{
  TForm::DoClose(Action);
  ModoSenha.clear();
}
