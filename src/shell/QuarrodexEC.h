#pragma once
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class IPermission;
class QCoreApplication;
class QTranslator;

// The eighteen global objects of the program, in creation order. "TMainform" is the
// main window; the others are made by the creators their folders register.
const QStringList& GlobalObjectNames();
// Creates them in order, owned by Owner; a name without a creator is skipped. A
// failure is not caught: start-up stops with that error.
QList<QPointer<QObject>> CreateGlobalObjects(QObject* Owner);

// The shell's own targets, login control and services.
void RegistraShell();
// Installs the report-group level reader (the user's profiles' RPERMIS rows in the
// company) in the permission service.
void InstalaLeitorNiveis(const std::shared_ptr<IPermission>& Permission);
// The two levels of the user's active profiles in the company for a report group: the
// highest emission level and the highest change level (0 when none).
void LeNiveisGrupoRelatorio(const QString& CodUsuario, const QString& CodSistema, int CodColigada, int GrupoRelat,
                            int& Nivel1, int& Nivel2);

// Creates the default alias and creates or upgrades its database; a failure is shown
// in a window and answers false.
bool PreparaInicio();
// Errors that reach the event loop are shown in the framework's error window.
void InstalaTratamentoErros();
// Installs Qt's own Portuguese texts (its dialogs and buttons, the file dialog's sizes and
// dates) in the application; the translator, owned by App, or nullptr when the translations
// are not installed.
QTranslator* CarregaTraducoesQt(QCoreApplication* App);

// The program entry; RegistraPrograma makes every folder's registrations.
int QuarrodexEC(int argc, char** argv, const std::function<void()>& RegistraPrograma);
