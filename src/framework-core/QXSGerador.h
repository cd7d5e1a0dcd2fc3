#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class IPlenorbContext;
class INewFormulaEngine;
class QObject;
class TApplication;
class TDataModule;
class TDatabase;
class TPlenorbQX;
class TQXSApplication;
class TQXSAutoInc;
class TQXSDatabase;
class TQXSFormSecurity;
class TQXSPlugin;
class TQXSUserSetup;
class TSession;
struct TColigadaAtual;
struct TUsuarioAtual;

// The program context handed to the generator library at every company change; the
// references are lent, not owned.
struct TPlenorbEXE {
  TDataModule* DataModule = nullptr;  // the framework's global data module
  TDataModule* LookupDataModule = nullptr;  // the framework's lookup data module
  TApplication* Application = nullptr;
  TSession* Session = nullptr;  // the engine's default session
  TQXSDatabase* Connection = nullptr;  // the framework's default connection
  TDatabase* Database = nullptr;  // the main window's database
  TPlenorbQX* PlenorbQX = nullptr;
  TQXSApplication* QXSApplication = nullptr;
  TQXSFormSecurity* FormSecurity = nullptr;
  TQXSAutoInc* AutoInc = nullptr;
  TQXSUserSetup* UserSetup = nullptr;
  TQXSPlugin* Plugin = nullptr;
  TColigadaAtual* CurrentCompany = nullptr;
  TUsuarioAtual* CurrentUser = nullptr;
  QString Version;  // the program's version
  IPlenorbContext* Context = nullptr;
  INewFormulaEngine* FormulaEngine = nullptr;
};

// A callback the library calls back with (a printed document, for example).
using TGeradorCallback = std::function<void(QObject* Sender)>;
// The main window's restriction filter: table, a text not used, in/out restriction, user.
using TGeradorFiltroRestricao =
    std::function<void(const QString& Tabela, const QString& NaoUsado, QString& Restricao, const QString& CodUsuario)>;
// The main window's report-type check: a value not used, the report identifier, out result.
using TGeradorTipoRelatorio = std::function<bool(const QVariant& NaoUsado, int IdRelatorio, bool& Resultado)>;

// The interface of the document and report generator library. The order of its
// operations is the binary contract with the library (entries 0 to 2: the basic
// interface; the entries not used by the program keep their places).
class IGerador {
public:
  virtual long QueryInterface(const void* IID, void** Object) = 0;  // 0
  virtual unsigned long AddRef() = 0;  // 1
  virtual unsigned long Release() = 0;  // 2
  virtual void Reservado3() = 0;  // 3
  // 4: at every company change, the main window's restriction filter
  virtual void RegistraFiltroRestricao(TGeradorFiltroRestricao Filtro) = 0;
  // 5: at every company change, a fresh program context (freed after the call)
  virtual void DefineContexto(TPlenorbEXE* Contexto) = 0;
  // 6: the main window closes
  virtual void Finaliza() = 0;
  virtual void Reservado7() = 0;  // 7
  // 8: the report designer (two empty arguments)
  virtual void AbreDesigner(const QString& A, const QString& B) = 0;
  // 9: right after the interface is obtained
  virtual void Inicializa(QString& Saida) = 0;
  // 10
  virtual void Imprimir(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros,
                        QString& Saida, int Valor, quint8 Flag, const TGeradorCallback& Callback, const QVariant& P1,
                        const QVariant& P2, const QVariant& P3, const QVariant& P4, const QVariant& P5,
                        const QVariant& P6, const QVariant& P7, const QVariant& P8) = 0;
  // 11
  virtual void Processar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros,
                         QString& Saida, int Valor, quint8 Flag, const TGeradorCallback& Callback, const QVariant& P1,
                         const QVariant& P2, const QVariant& P3, const QVariant& P4, const QVariant& P5,
                         const QVariant& P6, const QVariant& P7, const QVariant& P8, const QVariant& P9,
                         const QVariant& P10, int Constante) = 0;
  // 12
  virtual void Gravar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros,
                      QString& Saida, int Valor, QStringList& Texto, quint8 TipoSaida) = 0;
  // 13
  virtual void Executar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros,
                        QString& Saida, int Valor, QString& Arquivo, quint8 Flag1, quint8 Flag2) = 0;
  virtual void Reservado14() = 0;  // 14
  virtual void Reservado15() = 0;  // 15
  virtual void Reservado16() = 0;  // 16
  // 17: at every company change, the main window's report-type check
  virtual void RegistraTipoRelatorio(TGeradorTipoRelatorio Verifica) = 0;

protected:
  ~IGerador() = default;
};
// The export of the library: extern "C" IGerador* GetGerador();
using TGetGeradorProc = IGerador* (*)();

// The generator interface kept by the main window (nullptr until it obtains it).
extern IGerador* Gerador;

// The library's file, in the program's folder.
QString GeradorLibraryFile();
// Gerador when set; else loads the library (which stays loaded) and returns the interface
// its GetGerador gives. A missing or unloadable library ends the program through the
// session's fatal-error routine. Does not store the interface.
IGerador* GetGeradorInterface();

void GeradorImprimir(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString& Saida,
                     int Valor, quint8 Flag, const TGeradorCallback& Callback, const QVariant& P1 = {},
                     const QVariant& P2 = {}, const QVariant& P3 = {}, const QVariant& P4 = {}, const QVariant& P5 = {},
                     const QVariant& P6 = {}, const QVariant& P7 = {}, const QVariant& P8 = {});
void GeradorProcessar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros,
                      QString& Saida, int Valor, quint8 Flag, const TGeradorCallback& Callback, const QVariant& P1 = {},
                      const QVariant& P2 = {}, const QVariant& P3 = {}, const QVariant& P4 = {},
                      const QVariant& P5 = {}, const QVariant& P6 = {}, const QVariant& P7 = {},
                      const QVariant& P8 = {}, const QVariant& P9 = {}, const QVariant& P10 = {});
void GeradorGravar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString& Saida,
                   int Valor, QStringList& Texto, quint8 TipoSaida);
void GeradorExecutar(const QString& CodColigada, const QString& IdRelatorio, const QStringList& Filtros, QString& Saida,
                     int Valor, QString& Arquivo, quint8 Flag1 = 0, quint8 Flag2 = 0);

// The program context of this moment; the three objects of the main window are given.
TPlenorbEXE NewPlenorbEXE(TDataModule* DataModule, TDataModule* LookupDataModule, TDatabase* Database);
// At every company change with a company selected: hands a fresh program context to
// Gerador (nothing when it is not set).
void GeradorTrocaColigada(TDataModule* DataModule, TDataModule* LookupDataModule, TDatabase* Database);
