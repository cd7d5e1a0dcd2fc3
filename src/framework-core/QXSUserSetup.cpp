#include "QXSUserSetup.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtCore/QScopeGuard>

namespace {

const QString kSelect =
    QStringLiteral("SELECT PREFERENCIAS  FROM GUSRPAR(nolock) WHERE CODUSUARIO=:USER AND CODSISTEMA=:SIS");

const QString kUsuario = QStringLiteral("Usuario");
const QString kOrdenacao = QStringLiteral("OrdenacaoVisao");

int SessaoAtual = 0;

// The row read while a TLeituraUnica lives: its key (user, system, session) and its lines.
struct TLidaUmaVez {
  int Niveis = 0;
  bool Lida = false;
  QString Chave;
  QStringList Linhas;
};

TLidaUmaVez& LidaUmaVez()
{
  static TLidaUmaVez l;
  return l;
}

QString ChaveDaLinha(const QString& Usuario, const QString& Sistema)
{
  return Usuario + u'\n' + Sistema + u'\n' + QString::number(SessaoAtual);
}

// A write reads the row afresh, so that what another workstation stored is kept.
bool EscrevendoAgora = false;

}  // namespace

TQXSUserSetup::TLeituraUnica::TLeituraUnica() { ++LidaUmaVez().Niveis; }

TQXSUserSetup::TLeituraUnica::~TLeituraUnica()
{
  TLidaUmaVez& l = LidaUmaVez();
  if (--l.Niveis == 0) {
    l.Lida = false;
    l.Chave.clear();
    l.Linhas.clear();
  }
}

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
  TLidaUmaVez& lida = LidaUmaVez();
  const QString chave = lida.Niveis > 0 ? ChaveDaLinha(user, SystemCode()) : QString();
  if (lida.Niveis > 0 && !EscrevendoAgora && lida.Lida && lida.Chave == chave) {
    Lines = lida.Linhas;
    return;
  }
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
  if (lida.Niveis > 0) {
    lida.Lida = true;
    lida.Chave = chave;
    lida.Linhas = Lines;
  }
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
  TLidaUmaVez& lida = LidaUmaVez();
  if (lida.Niveis > 0) {
    lida.Lida = true;
    lida.Chave = ChaveDaLinha(user, SystemCode());
    lida.Linhas = Lines;
  }
}

void TQXSUserSetup::WriteValue(const QString& Section, const QString& Key, const QVariant& Value)
{
  EscrevendoAgora = true;
  const auto fim = qScopeGuard([] { EscrevendoAgora = false; });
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
