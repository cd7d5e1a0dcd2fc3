#pragma once
#include "ui/ScriptedDialogs.h"
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace qxui {

// The widget application of the test program, created on first use.
inline QApplication* App()
{
  static int argc = 1;
  static char arg0[] = "test";
  static char* argv[] = {arg0, nullptr};
  static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                 : new QApplication(argc, argv);
  return app;
}

// Dialogs answered by script for the life of the object; a dialog without an answer,
// or an answer left unused, fails the test.
class Script : public TScriptedDialogService {
public:
  Script() : FScope(this)
  {
    App();
    OnFailure = [](const QString& F) { ADD_FAILURE() << F.toStdString(); };
  }
  ~Script() override { EXPECT_EQ(Pending(), 0) << "respostas não usadas"; }

private:
  TDialogServiceScope FScope;
};

}  // namespace qxui
