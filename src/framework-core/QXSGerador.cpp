/*
 * Connects the program to the report generator library: it loads the shared library, fetches its
 * interface and passes requests through, turning library failures into plain exceptions. Requests
 * get the interface either from GetGeradorInterface, which loads the library on demand, or from
 * Loaded, which insists that Gerador is already set. Nothing here assigns Gerador, so whoever
 * obtains the interface has to store it. On a company change, NewPlenorbEXE gathers the current
 * objects into one structure and GeradorTrocaColigada hands it over.
 */
#include "QXSGerador.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSInterop.h"
#include "QXSVersion.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "os/OsInfo.h"
#include "os/Paths.h"
#include "ui/Forms.h"
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>

IGerador* Gerador = nullptr;

namespace {

// The program's version as its version information states it.
QString ProgramVersion() { return QXSLongTitle().section(QStringLiteral("Versão: "), 1).trimmed(); }

// Set only after the library has loaded and its export was found; from then on the file checks are
// skipped.
QLibrary* GeradorLibrary = nullptr;

// Calls into the library: its failures reach the caller as plain exceptions.
template <class F> void Forward(F&& Call)
{
  // EAbort has to be caught first so that a cancelled operation keeps its type. Other exceptions
  // are rebuilt as the base class with only their message, so callers cannot tell them apart by
  // class.
  try {
    Call();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    throw Exception(E.Message());
  } catch (const std::exception& E) {
    throw Exception(QString::fromUtf8(E.what()));
  }
}

IGerador* Loaded()
{
  // the interface is obtained when the main window is created; without it there is nothing to call
  if (!Gerador)
    throw Exception(QStringLiteral("O Gerador de Relatórios não foi carregado."));
  return Gerador;
}

}  // namespace

QString GeradorLibraryFile() { return QxProgramDir() + QStringLiteral("TRV001.so"); }

IGerador* GetGeradorInterface()
{
  if (Gerador)
    return Gerador;
  const QString file = GeradorLibraryFile();
  if (!GeradorLibrary) {
    if (!QFileInfo::exists(file))
      QXSApplication()->FatalError(QStringLiteral("Arquivo \"%1\" não encontrado!").arg(QFileInfo(file).fileName()));
    auto library = std::make_unique<QLibrary>(file);
    if (!library->load() || !library->resolve("GetGerador"))
      QXSApplication()->FatalError(QStringLiteral("DLL \"%1\" não pode ser carregada.").arg(file));
    GeradorLibrary = library.release();  // stays loaded for the rest of the run
  }
  auto getGerador = reinterpret_cast<TGetGeradorProc>(GeradorLibrary->resolve("GetGerador"));
  return getGerador();
}

void GeradorImprimir(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString& Saida,
                     int Valor, quint8 Flag, const TGeradorCallback& Callback, const QVariant& P1, const QVariant& P2,
                     const QVariant& P3, const QVariant& P4, const QVariant& P5, const QVariant& P6, const QVariant& P7,
                     const QVariant& P8)
{
  // Works while Gerador is still null: the library is then loaded here and the interface fetched
  // for this call.
  IGerador* gerador = GetGeradorInterface();
  Forward([&] {
    gerador->Imprimir(CodColigada, IdRelatorio, Filtros, Saida, Valor, Flag, Callback, P1, P2, P3, P4, P5, P6, P7, P8);
  });
}

void GeradorProcessar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros,
                      QString& Saida, int Valor, quint8 Flag, const TGeradorCallback& Callback, const QVariant& P1,
                      const QVariant& P2, const QVariant& P3, const QVariant& P4, const QVariant& P5,
                      const QVariant& P6, const QVariant& P7, const QVariant& P8, const QVariant& P9,
                      const QVariant& P10)
{
  // Does not load the library, unlike GeradorImprimir: a null Gerador raises an exception before
  // anything is forwarded.
  IGerador* gerador = Loaded();
  Forward([&] {
    gerador->Processar(CodColigada, IdRelatorio, Filtros, Saida, Valor, Flag, Callback, P1, P2, P3, P4, P5, P6, P7, P8,
                       P9, P10, 1);
  });
}

void GeradorGravar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString& Saida,
                   int Valor, QStringList& Texto, quint8 TipoSaida)
{
  IGerador* gerador = Loaded();
  Forward([&] { gerador->Gravar(CodColigada, IdRelatorio, Filtros, Saida, Valor, Texto, TipoSaida); });
}

void GeradorExecutar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString& Saida,
                     int Valor, QString& Arquivo, quint8 Flag1, quint8 Flag2)
{
  IGerador* gerador = GetGeradorInterface();
  Forward([&] { gerador->Executar(CodColigada, IdRelatorio, Filtros, Saida, Valor, Arquivo, Flag1, Flag2); });
}

TPlenorbEXE NewPlenorbEXE(TDataModule* DataModule, TDataModule* LookupDataModule, TDatabase* Database)
{
  TPlenorbEXE exe;
  exe.DataModule = DataModule;
  exe.LookupDataModule = LookupDataModule;
  exe.Application = Application;
  exe.Session = TSession::Default();
  exe.Connection = DefaultConnection();
  exe.Database = Database;
  exe.PlenorbQX = PlenorbQX();
  exe.QXSApplication = QXSApplication();
  exe.FormSecurity = QXSFormSecurity();
  exe.AutoInc = QXSAutoInc();
  exe.UserSetup = QXSUserSetup();
  exe.Plugin = QXSPlugin();
  // Addresses of the globals, so later changes to company or user show through them, whereas
  // Version is a copy and Context is the pointer of this moment.
  exe.CurrentCompany = &ColigadaAtual;
  exe.CurrentUser = &UsuarioAtual;
  // Keeps the text after the marker: a title ending in "Versão: 1.2" gives "1.2", and one without
  // the marker gives an empty string.
  exe.Version = ProgramVersion();
  exe.Context = PlenorbContext.get();
  exe.FormulaEngine = NewFormulaEngine.Engine.get();
  return exe;
}

void GeradorTrocaColigada(TDataModule* DataModule, TDataModule* LookupDataModule, TDatabase* Database)
{
  if (!Gerador)
    return;
  // The structure is freed when this function ends, even if DefineContexto throws, so the library
  // must not keep its address.
  auto exe = std::make_unique<TPlenorbEXE>(NewPlenorbEXE(DataModule, LookupDataModule, Database));
  Forward([&] { Gerador->DefineContexto(exe.get()); });
}
