/*
 * Starts the program, keeps it running and takes it down. QuarrodexEC first makes sure it is the
 * only instance, then has PreparaInicio bring the default database up to date, and only then runs
 * the registrations and creates the global objects. RegistraShell and its like merely store
 * factories and callbacks, so they must run before CreateGlobalObjects, which skips names without
 * a creator. The rest is support for that path: the report-level reader given to the permission
 * service, and Portuguese texts for Qt's dialogs.
 */
#include "QuarrodexEC.h"
#include "Main.h"
#include "PLGeraTags.h"
#include "PLmPlenorb.h"
#include "PLvFormulas.h"
#include "QXSAbout.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSError.h"
#include "QXSFirstData.h"
#include "QXSLoginControl.h"
#include "QXSPermission.h"
#include "QXSVersion.h"
#include "PVdCube.h"
#include "SchemaFiles.h"
#include "SelColigada.h"
#include "UserAutz.h"
#include "Senha.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "db/TField.h"
#include "os/Paths.h"
#include <QtCore/QDir>
#include <QtCore/QIdentityProxyModel>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtGui/QFileSystemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <cstdio>

// The order matters: the data modules listed before TMainform exist when the main window is built,
// and the entries after it can rely on Mainform.
const QStringList& GlobalObjectNames()
{
  static const QStringList names = {
      QStringLiteral("TdmPlenorb"),    QStringLiteral("TdmQXSDataLkp"), QStringLiteral("TdmQXSData"),
      QStringLiteral("TdmGblActions"), QStringLiteral("TdmTabDinam"),   QStringLiteral("TMainform"),
      QStringLiteral("TdmPais"),       QStringLiteral("TdmParamTmv"),   QStringLiteral("TdmClass"),
      QStringLiteral("TdmFrente"),     QStringLiteral("TdmEndereco"),   QStringLiteral("TfDlgSenha"),
      QStringLiteral("TfRastreio"),    QStringLiteral("TfdInventario"), QStringLiteral("TfrmBaixaResiduo"),
      QStringLiteral("TfVincMov"),     QStringLiteral("TdmStatusIUC"),  QStringLiteral("Tromanio2"),
      QStringLiteral("FrmEngine"),     QStringLiteral("PLFrmProvider"), QStringLiteral("FormDebug")};
  return names;
}

QList<QPointer<QObject>> CreateGlobalObjects(QObject* Owner)
{
  QList<QPointer<QObject>> made;
  for (const QString& name : GlobalObjectNames()) {
    // The main window bypasses the registered creators and is not given Owner, so QuarrodexEC
    // deletes it itself. The permission readers go in at once, before the remaining objects are
    // made.
    if (name == QLatin1String("TMainform")) {
      Mainform = CreateForm<TMainform>();
      Application->SetMainForm(Mainform);
      InstalaLeitorNiveis(QXSApplication()->Permission);
      InstalaLeitoresDireitos(QXSApplication()->Permission);
      // A company query already set by someone else is kept.
      if (!QXSApplication()->CompanyQuery) {
        ConsultaColigadas()->DatabaseName = DefaultDatabaseName;
        QXSApplication()->CompanyQuery = ConsultaColigadas();
      }
      made << Mainform;
      continue;
    }
    if (QObject* o = EnsureGlobalObject(name, Owner)) {
      // forms among them are made hidden and shown on demand
      if (auto* w = qobject_cast<QWidget*>(o))
        w->hide();
      made << o;
    }
  }
  return made;
}

// The two maxima are taken independently: profiles with levels 3/1 and 2/5 give 3 and 5. Only
// profiles with STATUS 1 count. An aggregate without GROUP BY returns one row even when nothing
// matches, with null levels.
void LeNiveisGrupoRelatorio(const QString& CodUsuario, const QString& CodSistema, int CodColigada, int GrupoRelat,
                            int& Nivel1, int& Nivel2)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT MAX(R.NIVELEMISSAO) AS NIVEL1, MAX(R.NIVELALTERACAO) AS NIVEL2 "
                                       "FROM GUSRPERFIL U, GPERFIL P, RPERMIS R "
                                       "WHERE U.CODCOLIGADA = :1 AND U.CODUSUARIO = :2 AND U.CODSISTEMA = :3 "
                                       "AND P.CODSISTEMA = U.CODSISTEMA AND P.CODPERFIL = U.CODPERFIL AND P.STATUS = 1 "
                                       "AND R.CODSISTEMA = U.CODSISTEMA AND R.CODPERFIL = U.CODPERFIL "
                                       "AND R.GRUPORELAT = :4"),
                        {CodColigada, CodUsuario, CodSistema, GrupoRelat});
  Nivel1 = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("NIVEL1"))->AsInteger();
  Nivel2 = q->IsEmpty() ? 0 : q->FieldByName(QStringLiteral("NIVEL2"))->AsInteger();
}

void InstalaLeitorNiveis(const std::shared_ptr<IPermission>& Permission)
{
  // Only the local permission service takes a reader. For another implementation, or a null
  // pointer, the cast gives null and nothing happens.
  if (auto* local = dynamic_cast<TLocalPermission*>(Permission.get()))
    local->SetLevelReader(&LeNiveisGrupoRelatorio);
}

void RegistraShell()
{
  SetLoginControlFactory([] { return std::make_unique<TLoginControl>(); });
  // Lambdas are passed, not pointers, because the data modules do not exist yet at registration;
  // each call reads the current value.
  SetFrameModules({[]() -> TDataModule* { return dmQXSData; },
                   []() -> TQXSADOConnection* { return dmPlenorb ? dmPlenorb->ADOUnion : nullptr; }});
  RegisterMenuTarget(QStringLiteral("TfdSelColigada"), [] {
    std::unique_ptr<TfdSelColigada> dlg(CreateForm<TfdSelColigada>());
    dlg->ShowModal();
  });
  RegisterMenuTarget(QStringLiteral("TfdSenha"), [] {
    QString user, password;
    // The password is stored only when the dialog is confirmed.
    if (TfdSenha::TrocaSenha(user, password))
      TSrvLogin(QXSApplication()->Database()).SetSenha(user, password);
  });
  TfdCubeData::NewPasswordDialog = [](QString& Nova) { return TfdSenha::PedeNovaSenha(Nova, 0); };
  RegisterGlobalCreator(QStringLiteral("TfDlgSenha"), [](QObject*) -> QObject* { return new TfDlgSenha; });
  RegisterGlobalCreator(QStringLiteral("TdmPlenorb"),
                        [](QObject* Owner) -> QObject* { return TdmPlenorb::Cria(Owner); });
  RegistraQXSData();
  RegistraMain();
  SetCopiaFormulasProc([](int De, int Para, bool Todos, bool Sobrescreve) {
    // The data module is looked up when formulas are copied, not when this is registered, so it
    // may still be missing.
    if (!dmQXSData)
      throw Exception(QStringLiteral("Data-module não criado!!!"));
    dmQXSData->CopiaFormulas(De, Para, Todos, Sobrescreve);
  });
}

namespace {

const QString kAlias = QStringLiteral("QUARRODEX");

// The embedded database is the default: a first start creates its alias.
void EnsureDefaultAlias()
{
  TSession* session = TSession::Default();
  // An existing alias is left as it is, wherever it points. Otherwise, with the installation under
  // /opt/q, the database becomes /opt/q/data/quarrodex.db; mkpath creates the missing folders
  // first.
  if (session->IsAlias(kAlias))
    return;
  const QString dataDir = QxInstallRoot() + QStringLiteral("/data");
  QDir().mkpath(dataDir);
  session->AddAlias(kAlias, QStringLiteral("SQLITE"),
                    {QStringLiteral("DATABASE NAME=") + dataDir + QStringLiteral("/quarrodex.db")});
}

// Creates or upgrades the database and writes the first data of a new one.
void PreparaBanco()
{
  // Setup uses a connection of its own, closed at the end, so the session database is not
  // involved.
  TQXSDatabase db;
  db.DatabaseName = QStringLiteral("QXSETUP");
  db.AliasName = kAlias;
  db.Open();
  // The schema must be in place before the first data is written into its tables.
  RunSchema(db, SchemaFiles());
  if (GravaDadosIniciais(&db))
    std::printf("Banco de dados novo: primeiro acesso com o usuário \"%s\" (troca de senha obrigatória).\n",
                qPrintable(UsuarioPrimeiroAcesso));
  db.Close();
}

}  // namespace

// The alias must exist before PreparaBanco opens it. An EAbort also answers false but shows
// nothing, which is why its handler comes before the general one.
bool PreparaInicio()
{
  try {
    EnsureDefaultAlias();
    RegistraVersaoAcessoDados();
    PreparaBanco();
    return true;
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    // no window is open yet: the message gets one of its own
    Application->ShowException(e);
  }
  return false;
}

void InstalaTratamentoErros()
{
  Application->OnException = [](const Exception& E) { ShowErrorForm(E); };
}

namespace {

// The file dialog's entries with their size and date written as in Portuguese: the file
// system's model writes them in the machine's language.
class TArquivosEmPortugues : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Only the displayed text of columns 1 (size) and 3 (date) is replaced; names, types and other
  // roles pass through, as does everything when the source is not a file system model. A size of
  // 1536 bytes is written with a decimal comma, as 1,50 in units of 1024.
  QVariant data(const QModelIndex& Index, int Role) const override
  {
    const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!arquivos || Role != Qt::DisplayRole || (Index.column() != 1 && Index.column() != 3))
      return QIdentityProxyModel::data(Index, Role);
    // The source model knows only its own indexes, so the proxy's index has to be mapped before
    // asking for size or date.
    const QModelIndex origem = mapToSource(Index);
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    if (Index.column() == 3)
      return pt.toString(arquivos->lastModified(origem), QLocale::ShortFormat);
    return arquivos->isDir(origem) ? QString() : pt.formattedDataSize(arquivos->size(origem));
  }
};

// Qt's Portuguese texts; the kinds of the file dialog's entries ("Folder"), which this Qt
// asks under another context than its translation files, come from the file dialog's. A
// file dialog shown gets its sizes and dates in Portuguese as well.
class TTraducoesQt : public QTranslator {
public:
  using QTranslator::QTranslator;
  QString translate(const char* Context, const char* Source, const char* Disambiguation, int N) const override
  {
    QString t = QTranslator::translate(Context, Source, Disambiguation, N);
    // The second lookup is made only when the first found nothing, so a translation under the
    // right context wins.
    if (t.isEmpty() && Context && qstrcmp(Context, "QAbstractFileIconProvider") == 0)
      t = QTranslator::translate("QFileDialog", Source, Disambiguation, N);
    return t;
  }
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    // Installed on the application, this filter sees the events of every object, so the cheap type
    // test comes first. A dialog that already has a proxy, its own or one from an earlier showing,
    // keeps it. The new proxy is a child of the dialog and goes with it.
    if (Event->type() == QEvent::Show)
      if (auto* d = qobject_cast<QFileDialog*>(Watched); d && !d->proxyModel())
        d->setProxyModel(new TArquivosEmPortugues(d));
    return QTranslator::eventFilter(Watched, Event);
  }
};

}  // namespace

QTranslator* CarregaTraducoesQt(QCoreApplication* App)
{
  auto* t = new TTraducoesQt(App);
  // Nothing is installed until the file has loaded; on failure the object is deleted at once
  // instead of staying with App.
  if (!t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return nullptr;
  }
  App->installTranslator(t);
  App->installEventFilter(t);
  return t;
}

int QuarrodexEC(int argc, char** argv, const std::function<void()>& RegistraPrograma)
{
  QApplication app(argc, argv);
  InstalaEstiloPrograma();
  CarregaTraducoesQt(&app);
  app.setApplicationName(QXSApplicationTitle());
  Application->SetTitle(QXSApplicationTitle());
  // a second start hands over to the running one
  TSingleInstanceGuard guard(SingleInstanceName(QStringLiteral("quarrodex")));
  // Checked before PreparaInicio, so a second start never touches the alias or the schema. It
  // counts as a normal end, with code 0.
  if (!guard.Acquire()) {
    std::printf("%s já está em execução.\n", qPrintable(QXSApplicationTitle()));
    return 0;
  }
  if (!PreparaInicio())
    return 1;
  // Set only now, since PreparaInicio shows its own failures. From here on errors go to the error
  // window.
  InstalaTratamentoErros();
  int rc = 0;
  QList<QPointer<QObject>> globals;
  // answers every right question from before the first form until the program ends
  TUserAutz autz;
  InstalaUserAutz(&autz);
  try {
    RegistraPrograma();
    globals = CreateGlobalObjects(&app);
    // Needs the main window, so it follows CreateGlobalObjects and comes before the window is
    // shown.
    ConcedePerfilGeralNoInicio(Mainform->MDICtrl);
    Mainform->Show();
    rc = app.exec();
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    Application->ShowException(e);
    rc = 1;
  }
  // The main window goes first, while the data modules it may use still exist. Its entry in
  // globals is a QPointer and turns null, so the loop does not delete it twice; the same holds for
  // an object already destroyed by its parent.
  delete Mainform;
  for (const QPointer<QObject>& o : globals)
    delete o.data();
  return rc;
}
