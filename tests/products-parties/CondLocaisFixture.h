// The payment-condition and stock-location windows under test: a logged-in main window
// with their registrations.
#pragma once
#include "RegistryWindowsFixture.h"
#include "RowsText.h"
#include "AdoPadrao.h"
#include "MDParametros.h"
#include "PPCondLocais.h"
#include "QXSTreeTimer.h"
#include "interop/HostedObjects.h"
#include <QtCore/QFile>
#include <QtWidgets/QMdiSubWindow>

namespace {

class CondLocais : public RegistryWindows {
protected:
  void SetUp() override
  {
    // Registered ahead of the base set-up, so the registrations are already there when the main
    // window comes up.
    RegistraCondicoesLocais();
    RegistryWindows::SetUp();
    // the profile of the supervisor may look at, add, delete and change both registries
    for (int tag : {815001000, 809001040}) {
      // Any row the profile already has for this tag goes first, leaving the inserted one as the
      // only grant.
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM GAUTZMENU WHERE TAGMENU = :1"), {tag});
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES, CONTROLE) "
                                      "VALUES ('T', 'Geral', :1, '****', 0)"),
                       {tag});
    }
    FAbre = OpenTextFileProc;
    // Replaces the opening of text files with a recorder: the path is added to Abertos and true
    // reports success, so nothing is really opened.
    OpenTextFileProc = [this](const QString& F) {
      Abertos << F;
      return true;
    };
  }
  void TearDown() override
  {
    // The recorder captures this fixture, so it must be gone before the fixture is destroyed.
    OpenTextFileProc = FAbre;
    RegistryWindows::TearDown();
    for (const char* a : {"TfvCondPagto", "TfvLocal"}) {
      UnregisterMenuTarget(QString::fromLatin1(a));
      UnregisterFormPair(QString::fromLatin1(a));
    }
    for (const char* a : {"MovCpgAction", "EstLocAction"})
      UnregisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QString::fromLatin1(a));
    LimpaParametrosGerais();
  }
  // A module parameter of company 1, seen by the next reading.
  void Parametro(const char* Coluna, const QVariant& Valor)
  {
    ParametrosGeraisAtuais();
    // The column name is put into the text because SQL cannot bind identifiers; the value is
    // bound.
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE zPAR SET %1 = :1 WHERE CODCOLIGADA = 1").arg(QLatin1String(Coluna)),
                     {Valor});
    // Drops the parameters held in memory, which would otherwise hide the update.
    LimpaParametrosGerais();
  }
  QString Texto(const QString& Sql) { return Valor(Sql).toString(); }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  // Gives the first MDI child whose content is a T, or null when none is open.
  template <class T> T* Janela()
  {
    for (QMdiSubWindow* w : Frame->findChild<QMdiArea*>()->subWindowList())
      if (auto* f = qobject_cast<T*>(w->widget()))
        return f;
    return nullptr;
  }
  QStringList Abertos;
  std::function<bool(const QString&)> FAbre;
};

}  // namespace
