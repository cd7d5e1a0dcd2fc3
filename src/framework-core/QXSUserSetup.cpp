#include "QXSUserSetup.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"

namespace {

const QString kSelect =
    QStringLiteral("SELECT PREFERENCIAS  FROM GUSRPAR(nolock) WHERE CODUSUARIO=:USER AND CODSISTEMA=:SIS");

const QString kUsuario = QStringLiteral("Usuario");
const QString kOrdenacao = QStringLiteral("OrdenacaoVisao");

int SessaoAtual = 0;

}  // namespace

int TQXSUserSetup::Sessao() { return SessaoAtual; }
void TQXSUserSetup::NovaSessao() { ++SessaoAtual; }

QString TQXSUserSetup::UserCode() const { return UsuarioAtual.CodUsuario; }
QString TQXSUserSetup::SystemCode() const { return ::CodSistema; }

void TQXSUserSetup::BeforeRead(QStringList& Lines)
{
  const QString user = UserCode();
  if (user.isEmpty())
    return;
  const QVariantList key = {user, SystemCode()};
  // one read tells the text and whether its row exists (an empty text may still have it)
  QString text;
  bool found = false;
  ForEachSQLRecord(kSelect, key, [&text, &found](TDataSet* D) {
    if (!found)
      text = D->Fields(0)->AsString();
    found = true;
  });
  if (!found)
    ExecSQLCommand(QStringLiteral("INSERT INTO GUSRPAR (CODUSUARIO, CODSISTEMA) VALUES(:A,:B)"), key);
  Lines = TextToLines(text);
}

void TQXSUserSetup::AfterWrite(QStringList& Lines)
{
  const QString user = UserCode();
  if (user.isEmpty())
    return;
  const QString text = LinesToText(Lines);
  const QVariantList values = {text, user, SystemCode()};
  if (ExecSQLCommand(QStringLiteral("UPDATE GUSRPAR SET PREFERENCIAS=:PREF  WHERE CODUSUARIO=:A AND  CODSISTEMA=:B"),
                     values) == 0)
    ExecSQLCommand(QStringLiteral("INSERT INTO GUSRPAR (CODUSUARIO, CODSISTEMA, PREFERENCIAS) VALUES(:A,:B,:C)"),
                   {user, SystemCode(), text});
}

void TQXSUserSetup::WriteValue(const QString& Section, const QString& Key, const QVariant& Value)
{
  BeforeRead(Lines);
  TStringIni::WriteValue(Section, Key, Value);
}

bool TQXSUserSetup::GetBarra() { return ReadValue(kUsuario, QStringLiteral("Barra"), false).toBool(); }
void TQXSUserSetup::SetBarra(bool Value) { WriteValue(kUsuario, QStringLiteral("Barra"), Value); }

bool TQXSUserSetup::GetDialogoAntesDaVisao()
{
  return ReadValue(kUsuario, QStringLiteral("DialogoAntesDaVisao"), false).toBool();
}
void TQXSUserSetup::SetDialogoAntesDaVisao(bool Value)
{
  WriteValue(kUsuario, QStringLiteral("DialogoAntesDaVisao"), Value);
}

int TQXSUserSetup::GetUsarEnterComoTab() { return ReadValue(kUsuario, QStringLiteral("UsarEnterComoTab"), -1).toInt(); }
void TQXSUserSetup::SetUsarEnterComoTab(int Value) { WriteValue(kUsuario, QStringLiteral("UsarEnterComoTab"), Value); }

bool TQXSUserSetup::GetSalvaOrdenacao()
{
  return ReadValue(kOrdenacao, QStringLiteral("SalvaOrdenacao"), false).toBool();
}
void TQXSUserSetup::SetSalvaOrdenacao(bool Value) { WriteValue(kOrdenacao, QStringLiteral("SalvaOrdenacao"), Value); }

bool TQXSUserSetup::GetMostrarQtdeRegistros()
{
  return ReadValue(kUsuario, QStringLiteral("MostrarQtdeRegistros"), true).toBool();
}
void TQXSUserSetup::SetMostrarQtdeRegistros(bool Value)
{
  WriteValue(kUsuario, QStringLiteral("MostrarQtdeRegistros"), Value);
}
