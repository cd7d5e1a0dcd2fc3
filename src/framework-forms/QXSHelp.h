#pragma once
#include <QtCore/QString>

class TForm;

// Help commands of a help request.
constexpr int HELP_CONTEXT = 0x1;
constexpr int HELP_QUIT = 0x2;
constexpr int HELP_INDEX = 0x3;
constexpr int HELP_FINDER = 0xB;

// The help viewer of the program. The start-up installs one; without one, or without a
// help file, no help is shown.
class THelpService {
public:
  virtual ~THelpService() = default;
  virtual QString HelpFile() const = 0;
  // Opens the help at the context.
  virtual void ShowContext(const QString& HelpFile, int Context) = 0;
};

THelpService* HelpService();
THelpService* SetHelpService(THelpService* Service);

// The help file of the application (empty: none) and, while the program runs as a
// library, the host's.
QString ApplicationHelpFile();
void SetHostHelpFile(const QString& HelpFile);
// The program's own help file (the main window sets it).
void SetApplicationHelpFile(const QString& HelpFile);

// The context a request ends at: a context found in the active form's or the main
// window's menus is kept; otherwise the deepest active tab page's, the outer page's or
// the form's own context.
int FindHelpContext(int Command, int Context);

// The help property of a menu item or tab page ("HelpContext").
int ComponentHelpContext(const QObject* Component);
void SetComponentHelpContext(QObject* Component, int Value);
