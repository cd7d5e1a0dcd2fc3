/*
 * Lets a blocked process continue once an authorised person has typed a user and password. Libera
 * first asks whether to go on, then ValidaSupervisor shows the dialog and checks, in this order,
 * the user's row, the password and the right to release. Processo, stored by Libera, selects which
 * right TemPermissao looks for, so it must be set before ValidaSupervisor is called on its own. A
 * refusal at any step returns false and the process stays blocked.
 */
#include "PEuLiberaBloqueioCliente.h"
#include "MDServicosOutrosModulos.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLogin.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {
// The menu tag under which the profiles keep the release rights; TemPermissao reads only the rows
// with this tag.
constexpr int TagLiberacao = 810001000;
}

TfdValidaSupervisor::TfdValidaSupervisor(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdValidaSupervisor"));
  SetCaption(QStringLiteral("Validação de Supervisor"));
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  edtUsuario = new QLineEdit(this);
  edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
  edtUsuario->setMaxLength(20);
  campos->addRow(QStringLiteral("&Usuário:"), edtUsuario);
  edtSenha = new QLineEdit(this);
  edtSenha->setObjectName(QStringLiteral("edtSenha"));
  edtSenha->setEchoMode(QLineEdit::Password);
  campos->addRow(QStringLiteral("&Senha:"), edtSenha);
  lay->addLayout(campos);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  botoes->addWidget(btnOK);
  botoes->addWidget(btnCancelar);
  lay->addLayout(botoes);
  // The buttons close the dialog through these modal results, and ValidaSupervisor goes on only
  // with mrOk, so closing the window any other way counts as a refusal.
  BindModalResult(btnOK, mrOk);
  BindModalResult(btnCancelar, mrCancel);
  resize(300, 130);
}

bool TLiberaBloqueioCliente::Libera(const QString& Mensagem, int AProcesso)
{
  // Kept in the object because TemPermissao reads it later, after the dialog has closed.
  Processo = AProcesso;
  if (MessageDlg(Mensagem + QStringLiteral("Para que o processo continue, é necessária autorização do supervisor "
                                           "do sistema ou usuário autorizado a liberar o processo. Deseja continuar?"),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return false;
  return ValidaSupervisor();
}

bool TLiberaBloqueioCliente::ValidaSupervisor()
{
  auto dialogo = std::make_unique<TfdValidaSupervisor>();
  dialogo->edtUsuario->setText(QXSApplication()->GetCodUsuario());
  dialogo->edtSenha->setFocus();
  if (dialogo->ShowModal() != mrOk)
    return false;
  // The user name is trimmed but the password is taken exactly as typed, since blanks may belong
  // to it.
  const QString usuario = dialogo->edtUsuario->text().trimmed();
  const QString digitada = dialogo->edtSenha->text();
  QString senha, hash;
  bool supervisor = false;
  if (!DadosUsuario(usuario, senha, hash, supervisor)) {
    MessageDlg(QStringLiteral("Usuário inválido ou autorização vencida"), mtError, mbOK);
    return false;
  }
  if (!ConfereSenhaArmazenada(hash, senha, digitada)) {
    MessageDlg(QStringLiteral("Senha inválida."), mtError, mbOK);
    return false;
  }
  // A supervisor needs no profile right. This is why a Processo without a position in TemPermissao
  // can still be released, but by supervisors alone.
  if (supervisor)
    return true;
  if (TemPermissao(usuario))
    return true;
  MessageDlg(QStringLiteral("Usuário não tem permissão para liberar esse processo."), mtError, mbOK);
  return false;
}

bool TLiberaBloqueioCliente::DadosUsuario(const QString& Usuario, QString& Senha, QString& Hash, bool& Supervisor)
{
  Senha.clear();
  Hash.clear();
  auto q = OpenSQLQuery(QStringLiteral("SELECT SENHA, SENHAHASH, DATAINICIO, DATAEXPIRACAO, STATUS, SUPERVISOR FROM "
                                       "GUSUARIO, GPERMIS WHERE GUSUARIO.CODUSUARIO = :1 AND GUSUARIO.CODUSUARIO = "
                                       "GPERMIS.CODUSUARIO AND GPERMIS.CODCOLIGADA = :2 AND GPERMIS.CODSISTEMA = :3"),
                        {Usuario, QXSApplication()->GetCodColigada(), QXSApplication()->GetCodSistema()});
  int linhas = 0;
  // Counting stops at two, as it only matters whether there is exactly one row.
  for (q->First(); !q->Eof() && linhas < 2; q->Next())
    ++linhas;
  if (linhas != 1)
    return false;
  // The count moved the cursor past the row, so it has to return before the fields are read.
  q->First();
  // The start is compared with its time, the expiry by date alone: an expiry stored as 10 May
  // 00:00 still serves at 23:00 on 10 May. A null limit does not restrict, but a null or zero
  // STATUS refuses.
  const QDateTime agora = QDateTime::currentDateTime();
  TField* inicio = q->FieldByName(QStringLiteral("DATAINICIO"));
  TField* expiracao = q->FieldByName(QStringLiteral("DATAEXPIRACAO"));
  // the expiry date is the last valid day, whatever its time
  const bool valido = (inicio->IsNull() || inicio->AsDateTime() <= agora) &&
                      (expiracao->IsNull() || expiracao->AsDateTime().date() >= agora.date()) &&
                      q->FieldByName(QStringLiteral("STATUS"))->AsInteger() != 0;
  // These are filled even when the period or status refuses the user, so a caller must look at the
  // result before using them.
  Senha = q->FieldByName(QStringLiteral("SENHA"))->AsString();
  Hash = q->FieldByName(QStringLiteral("SENHAHASH"))->AsString();
  Supervisor = q->FieldByName(QStringLiteral("SUPERVISOR"))->AsInteger() == 1;
  return valido;
}

bool TLiberaBloqueioCliente::TemPermissao(const QString& Usuario)
{
  int indice = -1;
  switch (Processo) {
  // The right is a zero-based position in the PERMISSOES text: process 0 looks at index 22, the
  // 23rd character.
  case 0: indice = 22; break;
  case 1: indice = 23; break;
  case 2: indice = 24; break;
  default: return false;
  }
  // The rights come from system "F" whatever system is running, and only through active profiles
  // of the current company.
  auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT PERMISSOES FROM GAUTZMENU, GUSRPERFIL, GPERFIL WHERE GAUTZMENU.TAGMENU = :1 AND "
                       "GUSRPERFIL.CODCOLIGADA = :2 AND GAUTZMENU.CODSISTEMA = GUSRPERFIL.CODSISTEMA AND "
                       "GAUTZMENU.CODPERFIL = GUSRPERFIL.CODPERFIL AND GAUTZMENU.CODSISTEMA = GPERFIL.CODSISTEMA AND "
                       "GAUTZMENU.CODPERFIL = GPERFIL.CODPERFIL AND GPERFIL.STATUS = 1 AND GUSRPERFIL.CODUSUARIO = :3 "
                       "AND GAUTZMENU.CODSISTEMA = :4"),
                   {TagLiberacao, QXSApplication()->GetCodColigada(), Usuario, QStringLiteral("F")});
  for (q->First(); !q->Eof(); q->Next()) {
    const QString p = q->FieldByName(QStringLiteral("PERMISSOES"))->AsString();
    // One profile with an asterisk at the position is enough. The size test makes a text too short
    // to hold the position count as no right.
    if (indice < p.size() && p.at(indice) == u'*')
      return true;
  }
  return false;
}

void InstalaLiberacaoBloqueioCliente()
{
  // A new object for each question keeps Processo from carrying over to the next one.
  InstalaLiberaBloqueioCliente([](const QString& Mensagem, int Modo) {
    TLiberaBloqueioCliente libera;
    return libera.Libera(Mensagem, Modo);
  });
}
