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
    QString msg;
    try {
      Action();
    } catch (const EAbort& e) {
      msg = AbortSilencioso.isEmpty() ? e.Message() : AbortSilencioso;
    } catch (const Exception& e) {
      msg = e.Message();
    }
    if (Dm)
      for (TDataSet* d : Dm->findChildren<TDataSet*>())
        if (d->State() == dsEdit || d->State() == dsInsert)
          d->Cancel();
    return msg;
  }
  static TField* F(TDataSet* D, const char* Name) { return D->FieldByName(QString::fromLatin1(Name)); }

  std::unique_ptr<qxui::Script> Dialogs;
  std::unique_ptr<TdmQXSData> Dm;
  QString AbortSilencioso;

private:
  QString FOldDatabaseName;
};

}  // namespace
