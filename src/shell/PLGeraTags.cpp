// The menu-tag script: every right of every menu item for the profile "Geral".
#include "PLGeraTags.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSChildCtrl.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "QXSCrypto.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

std::function<QString(QWidget*, const QString&, const QString&)> DialogoArquivoTags =
    [](QWidget* Parent, const QString& Pasta, const QString& Proposta) {
      return QFileDialog::getSaveFileName(Parent, QStringLiteral("Salvar"), QDir(Pasta).filePath(Proposta));
    };

namespace {

TField* TagCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

void TagColetaItens(TDataSet* Tabela, const QList<QAction*>& Itens, bool SubmenusSemCodigo)
{
  for (QAction* a : Itens) {
    const int codigo = ComponentTag(a);
    if (!a->isVisible() || a->isSeparator() || a->text() == QLatin1String("-"))
      continue;
    if (codigo <= 0) {
      if (SubmenusSemCodigo && a->menu())
        TagColetaItens(Tabela, a->menu()->actions(), SubmenusSemCodigo);
      continue;
    }
    if (QMenu* sub = a->menu())
      TagColetaItens(Tabela, sub->actions(), SubmenusSemCodigo);
    RegistraTag(Tabela, codigo, 0);
    if (TQXSFormSecurity* seg = QXSFormSecurity())
      for (TAction* acao : seg->ActionList()->ActionsList())
        if (acao->Category == QString::number(codigo))
          RegistraTag(Tabela, codigo, acao->Tag);
  }
}

// Every right the registered actions define, also of forms whose rights code no menu
// item carries (a list's actions are filed under the list's own code).
void ColetaAcoesRegistradas(TDataSet* Tabela)
{
  TQXSFormSecurity* seg = QXSFormSecurity();
  if (!seg)
    return;
  for (TAction* acao : seg->ActionList()->ActionsList()) {
    bool numero = false;
    const int codigo = acao->Category.toInt(&numero);
    if (!numero || codigo <= 0)
      continue;
    RegistraTag(Tabela, codigo, 0);
    if (acao->Tag > 0)
      RegistraTag(Tabela, codigo, acao->Tag);
  }
}

}  // namespace

QString EscolheArquivoTags(const QString& Proposta)
{
  const QFileInfo info(Proposta);
  const QString pasta = Proposta.contains(u'/') || Proposta.contains(u'\\') ? info.path() : QDir::currentPath();
  return DialogoArquivoTags(TUserAutz::FormPrincipal(), pasta, info.fileName());
}

std::unique_ptr<TDataSet> CriaTabelaTags()
{
  auto t = std::make_unique<TQXSClientDataSet>();
  t->FieldDefs()->Add(QStringLiteral("CODSISTEMA"), ftString, 1);
  t->FieldDefs()->Add(QStringLiteral("CODPERFIL"), ftString, 15);
  t->FieldDefs()->Add(QStringLiteral("TAGMENU"), ftInteger, 0);
  t->FieldDefs()->Add(QStringLiteral("PERMISSOES"), ftString, 128);
  t->FieldDefs()->Add(QStringLiteral("CONTROLE"), ftSmallint, 0);
  t->CreateDataSet();
  t->SetIndexFieldNames(QStringLiteral("TAGMENU"));
  return t;
}

void RegistraTag(TDataSet* Tabela, int Codigo, int Indice)
{
  if (Tabela->Locate(QStringLiteral("TAGMENU"), Codigo)) {
    if (TagCampo(Tabela, "PERMISSOES")->AsString().toInt() < Indice) {
      Tabela->Edit();
      TagCampo(Tabela, "PERMISSOES")->SetAsString(QString::number(Indice));
      Tabela->Post();
    }
    return;
  }
  Tabela->Append();
  TagCampo(Tabela, "CODSISTEMA")->SetAsString(QXSApplication()->GetCodSistema());
  TagCampo(Tabela, "CODPERFIL")->SetAsString(QStringLiteral("Geral"));
  TagCampo(Tabela, "TAGMENU")->SetAsInteger(Codigo);
  TagCampo(Tabela, "PERMISSOES")->SetAsString(QString::number(Indice));
  Tabela->Post();
}

void ColetaTags(TDataSet* Tabela, bool SubmenusSemCodigo)
{
  TForm* principal = TUserAutz::FormPrincipal();
  if (!principal)
    return;
  for (QMenuBar* barra : principal->findChildren<QMenuBar*>())
    TagColetaItens(Tabela, barra->actions(), SubmenusSemCodigo);
}

void PreencheTags(TDataSet* Tabela)
{
  for (Tabela->First(); !Tabela->Eof(); Tabela->Next()) {
    Tabela->Edit();
    const int maior = TagCampo(Tabela, "PERMISSOES")->AsString().toInt();
    TagCampo(Tabela, "PERMISSOES")->SetAsString(QString(maior + 1, u'*').leftJustified(128, u' '));
    TagCampo(Tabela, "CONTROLE")->SetAsInteger(ControleAutzMenu(Tabela));
    Tabela->Post();
  }
}

void EscreveArquivoTags(TDataSet* Tabela, const QString& Arquivo)
{
  QFile f(Arquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Exception(QStringLiteral("Erro na criação do arquivo \"%1\".\rFavor verificar.").arg(Arquivo));
  QByteArray texto;
  for (Tabela->First(); !Tabela->Eof(); Tabela->Next()) {
    texto += "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES, CONTROLE)\r\n";
    texto += QString::asprintf(" VALUES ('%s','%s',%10d,'%-128s',%10d)",
                               TagCampo(Tabela, "CODSISTEMA")->AsString().toLatin1().constData(),
                               TagCampo(Tabela, "CODPERFIL")->AsString().toLatin1().constData(),
                               TagCampo(Tabela, "TAGMENU")->AsInteger(),
                               TagCampo(Tabela, "PERMISSOES")->AsString().toLatin1().constData(),
                               TagCampo(Tabela, "CONTROLE")->AsInteger())
                 .toLatin1();
    texto += "\r\nGO\r\n";
  }
  if (f.write(texto) != texto.size())
    throw Exception(f.errorString());
}

void ConcedePerfilGeral(TDatabase* Db, const QString& CodSistema, bool AmpliaExistentes)
{
  std::unique_ptr<TDataSet> tabela = CriaTabelaTags();
  // the items of a menu that carries no code of its own are granted too
  ColetaTags(tabela.get(), true);
  ColetaAcoesRegistradas(tabela.get());
  PreencheTags(tabela.get());
  const QString geral = QStringLiteral("Geral");
  EmTransacao(Db, [&] {
    auto p = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GPERFIL WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                            {CodSistema, geral}, true);
    if (p->IsEmpty()) {
      p->Append();
      TagCampo(p.get(), "CODSISTEMA")->SetAsString(CodSistema);
      TagCampo(p.get(), "CODPERFIL")->SetAsString(geral);
      TagCampo(p.get(), "NOME")->SetAsString(geral);
      TagCampo(p.get(), "STATUS")->SetAsInteger(1);
      TagCampo(p.get(), "CONTROLE")->SetAsInteger(ControlePerfil(p.get()));
      p->Post();
    }
    auto m = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GAUTZMENU WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                            {CodSistema, geral}, true);
    for (tabela->First(); !tabela->Eof(); tabela->Next()) {
      const int codigo = TagCampo(tabela.get(), "TAGMENU")->AsInteger();
      if (m->Locate(QStringLiteral("TAGMENU"), codigo)) {
        const QString novas = TagCampo(tabela.get(), "PERMISSOES")->AsString();
        if (AmpliaExistentes && novas.count(u'*') > TagCampo(m.get(), "PERMISSOES")->AsString().count(u'*')) {
          m->Edit();
          TagCampo(m.get(), "PERMISSOES")->SetAsString(novas);
          TagCampo(m.get(), "CONTROLE")->SetAsInteger(ControleAutzMenu(m.get()));
          m->Post();
        }
        continue;
      }
      m->Append();
      TagCampo(m.get(), "CODSISTEMA")->SetAsString(CodSistema);
      TagCampo(m.get(), "CODPERFIL")->SetAsString(geral);
      TagCampo(m.get(), "TAGMENU")->SetAsInteger(codigo);
      TagCampo(m.get(), "PERMISSOES")->SetAsString(TagCampo(tabela.get(), "PERMISSOES")->AsString());
      TagCampo(m.get(), "CONTROLE")->SetAsInteger(ControleAutzMenu(m.get()));
      m->Post();
    }
    auto s = OpenSQLQueryDB(Db,
                            QStringLiteral("SELECT CODCOLIGADA, CODUSUARIO FROM GPERMIS WHERE CODSISTEMA = :1 AND "
                                           "SUPERVISOR = 1 ORDER BY CODUSUARIO, CODCOLIGADA"),
                            {CodSistema});
    QStringList usuarios;
    for (s->First(); !s->Eof(); s->Next()) {
      const int coligada = TagCampo(s.get(), "CODCOLIGADA")->AsInteger();
      const QString usuario = TagCampo(s.get(), "CODUSUARIO")->AsString();
      auto u = OpenSQLQueryDB(Db,
                              QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODCOLIGADA = :1 AND CODUSUARIO = :2 AND "
                                             "CODSISTEMA = :3 AND CODPERFIL = :4"),
                              {coligada, usuario, CodSistema, geral}, true);
      if (!u->IsEmpty())
        continue;
      u->Append();
      TagCampo(u.get(), "CODCOLIGADA")->SetAsInteger(coligada);
      TagCampo(u.get(), "CODUSUARIO")->SetAsString(usuario);
      TagCampo(u.get(), "CODSISTEMA")->SetAsString(CodSistema);
      TagCampo(u.get(), "CODPERFIL")->SetAsString(geral);
      TagCampo(u.get(), "INDICE")->SetAsInteger(0);
      TagCampo(u.get(), "CONTROLE")->SetAsInteger(ControleUsrPerfil(u.get()));
      u->Post();
      if (!usuarios.contains(usuario))
        usuarios << usuario;
    }
    for (const QString& usuario : usuarios)
      RenumeraPerfisUsuario(Db, usuario);
  });
}

void ConcedePerfilGeralNoInicio(TQXSMDICtrl* Controle)
{
  auto concedido = std::make_shared<bool>(false);
  TNotifyEvent inicio = Controle->OnStartup;
  Controle->OnStartup = [inicio, concedido](QObject* Sender) {
    if (inicio)
      inicio(Sender);
    const QString sistema = QXSApplication()->GetCodSistema();
    if (!ExistsSQL(QStringLiteral("SELECT 1 FROM GPERFIL WHERE CODSISTEMA = :1"), {sistema})) {
      ConcedePerfilGeral(QXSApplication()->Database(), sistema);
      *concedido = true;
    }
  };
  TNotifyEvent troca = Controle->OnChangeColigada;
  Controle->OnChangeColigada = [troca, concedido](QObject* Sender) {
    if (troca)
      troca(Sender);
    if (*concedido && QXSApplication()->GetCodColigada() > 0) {
      *concedido = false;
      ConcedePerfilGeral(QXSApplication()->Database(), QXSApplication()->GetCodSistema(), true);
      // the rights of the company's modules reach the menus now, not at the next login
      if (auto* mdi = qobject_cast<TfQXSMDI*>(TUserAutz::FormPrincipal()))
        mdi->AplicaPermissoes();
    }
  };
}

void GeraArquivoTags()
{
  if (MessageDlg(QStringLiteral("Deseja gerar arquivo com os tags do aplicativo?"), mtWarning, mbYes | mbNo) != mrYes)
    return;
  const QString arquivo = EscolheArquivoTags(QXSApplication()->GetApplicationName() + QStringLiteral("_Tags.sql"));
  if (arquivo.isEmpty())
    return;
  std::unique_ptr<TDataSet> tabela = CriaTabelaTags();
  ColetaTags(tabela.get());
  PreencheTags(tabela.get());
  EscreveArquivoTags(tabela.get(), arquivo);
  MessageDlg(QStringLiteral("Rotina finalizada."), mtInformation, mbOK);
}
