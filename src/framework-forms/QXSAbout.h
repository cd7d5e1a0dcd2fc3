#pragma once
#include "QXSChild.h"
#include <functional>

class QLabel;
class QLocalServer;
class QPushButton;

// The about box: the program, its version and the database connection.
class TfQXSAbout : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfQXSAbout(QWidget* Owner = nullptr);
  ~TfQXSAbout() override;

  QLabel* lApplication;
  QLabel* lVersaoSistema;
  QLabel* lBancoDados;
  QLabel* lServer;
  QLabel* lAlias;
  QLabel* lDBName;
  QLabel* lMDACVersion;
  QPushButton* btnParamDB;
  QPushButton* btnOK;

  // Fills the box for the program and shows it modally.
  int Exibe(const QString& ApplicationName, const QString& Version);
  // The alias, its driver and its parameters (a password shown masked).
  void btnParamDBClick();

protected:
  void FormCreate() override;
};

// One running instance per program and installation on a desktop: a second start hands
// over to the first (which comes to the front) and ends. Skipped in a terminal-server
// session.
class TSingleInstanceGuard {
public:
  // Name: the guard's name (the program's title in upper case).
  explicit TSingleInstanceGuard(const QString& Name);
  ~TSingleInstanceGuard();
  TSingleInstanceGuard(const TSingleInstanceGuard&) = delete;
  TSingleInstanceGuard& operator=(const TSingleInstanceGuard&) = delete;

  // True when this process is the first: it then answers later starts by running
  // OnActivate. False when another instance was told to come to the front.
  bool Acquire();
  // Default handler: restores and raises the active form (else the main form).
  std::function<void()> OnActivate;

private:
  QString FName;
  QLocalServer* FServer = nullptr;
};

// The guard's name for this program: the title in upper case and the installation.
QString SingleInstanceName(const QString& Title);
