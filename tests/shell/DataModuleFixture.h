#pragma once
// The global data module over a logged-in session on QXSMAIN: the base of its tests.
#include "QXSApplication.h"
#include "QXSData.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <functional>
#include <gtest/gtest.h>

namespace qxtest {

// Cancels the module's data sets left in edit or insert state.
inline void CancelaEdicoes(QObject* Modulo)
{
  if (Modulo)
    for (TDataSet* d : Modulo->findChildren<TDataSet*>())
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Cancel();
}

// The message of what Action raises ("" when nothing; Silencioso, when set, for a silent
// abort); the module's data sets left editing are cancelled.
inline QString FalhaNoModulo(QObject* Modulo, const std::function<void()>& Action, const QString& Silencioso = {})
{
  QString msg;
  try {
    Action();
  } catch (const EAbort& e) {
    msg = Silencioso.isEmpty() ? e.Message() : Silencioso;
  } catch (const Exception& e) {
    msg = e.Message();
  }
  CancelaEdicoes(Modulo);
  return msg;
}

}  // namespace qxtest

namespace {

// User ANA on QXSMAIN with scripted dialogs; the test adds its companies and calls Entra.
class DataModuleTest : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    qxui::App();
    Dialogs = std::make_unique<qxui::Script>();
    FOldDatabaseName = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, "
                        "DATAINICIO, CONFIRMABTNOK) "
                        "VALUES ('ANA', 'Ana Lima', 1, :1, 1)"),
         {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
  }
  void TearDown() override
  {
    Falha([] {});
    App.CompanyQuery = nullptr;
    Dm.reset();
    DefaultDatabaseName = FOldDatabaseName;
    Dialogs.reset();
    SessionDbTest::TearDown();
  }

  // The data module (made here unless the test made it) serves the companies; ANA logs
  // into company 1.
  void Entra()
  {
    if (!Dm)
      Dm = std::make_unique<TdmQXSData>();
    App.CompanyQuery = Dm->Coligada;
    LoginAs(QStringLiteral("ANA"), 1);
  }

  // The message of what Action raises ("" when nothing; AbortSilencioso when set and
  // the abort is silent); rows left in edit or insert state are cancelled.
  QString Falha(const std::function<void()>& Action)
  {
    return qxtest::FalhaNoModulo(Dm.get(), Action, AbortSilencioso);
  }
  static TField* F(TDataSet* D, const char* Name) { return D->FieldByName(QString::fromLatin1(Name)); }

  std::unique_ptr<qxui::Script> Dialogs;
  std::unique_ptr<TdmQXSData> Dm;
  QString AbortSilencioso;

private:
  QString FOldDatabaseName;
};

}  // namespace
