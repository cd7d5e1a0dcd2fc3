// The registry windows of the shell under test: a logged-in main window with the shell's
// registrations, and the keystrokes, clicks and dialog texts of a user.
#pragma once
#include "ShellFixture.h"
#include "CadastrosShell.h"
#include "Coligada.h"
#include "Filial.h"
#include "PLGeraTags.h"
#include "PLdPerfil.h"
#include "PLdUser.h"
#include "PLmSecurity.h"
#include "Senha.h"
#include "PLSeguranca.h"
#include "PLdAgenda.h"
#include "PLvAgenda.h"
#include "ParGlob.h"
#include "PLmPlenorb.h"
#include "PLFrameCEP.h"
#include "QXSADO.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "QXSDataLkp.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QAbstractItemView>

namespace {

class RegistryWindows : public Shell {
protected:
  void SetUp() override
  {
    Shell::SetUp();
    FSeguranca = bool(FindGlobalCreator(QStringLiteral("TdmSecurity")));
    RegistraAgenda();
    RegistraCadastrosShell();
    RegistraSeguranca();
    SemTroca();
    // as at the program's start: the supervisors of a new database get the profile Geral,
    // widened by the rights of the company's modules once the company is chosen
    ConcedePerfilGeralNoInicio(Frame->MDICtrl);
    When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
    // the service and lookup modules of the session
    RegistraVersaoAcessoDados();
    FPlenorb = EnsureGlobalObject(QStringLiteral("TdmPlenorb"), QCoreApplication::instance());
    FLookup = new TdmQXSDataLkp(QCoreApplication::instance());
    Frame->show();
    QApplication::setActiveWindow(Frame);
    Frame->activateWindow();
    QCoreApplication::processEvents();
  }
  void TearDown() override
  {
    // what a test left typed is dropped without asking
    for (QWidget* w : QApplication::allWidgets())
      if (auto* e = qobject_cast<TfQXSEdit*>(w))
        if (TDataSet* ds = e->GetDataSet(); ds && (ds->State() == dsInsert || ds->State() == dsEdit))
          ds->Cancel();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TfQXSChild*>(w))
        f->close();
    if (auto* area = Frame->findChild<QMdiArea*>())
      area->closeAllSubWindows();
    Fecha();
    for (const char* a : {"TfvColig", "TfvFilial", "TfdParGlob", "TfdUserPref", "TfdVersaoExigida", "TfvAgenda",
                          "GerarTags", "TfvPerfil", "TfvUser", "TfvAcesso", "TfdPermisUsr"})
      UnregisterMenuTarget(QString::fromLatin1(a));
    // the security registrations and module go with the test
    if (!FSeguranca) {
      RegisterGlobalCreator(QStringLiteral("TdmSecurity"), {});
      delete dmSecurity;
    }
    delete FLookup.data();
    delete FPlenorb.data();
    Shell::TearDown();
  }
  QPointer<QObject> FPlenorb, FLookup;
  bool FSeguranca = false;
  static void Fecha()
  {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  void Menu(const char* Item)
  {
    QAction* a = Frame->Item(QString::fromLatin1(Item));
    ASSERT_NE(a, nullptr) << Item;
    ASSERT_TRUE(a->isEnabled()) << Item;
    a->trigger();
    QCoreApplication::processEvents();
  }
  // Types Text into the control as keystrokes, after emptying it, and leaves it with Tab.
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    Controle->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Controle, Qt::Key_Home);
    QTest::keyClick(Controle, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(Controle, Qt::Key_Delete);
    if (!Texto.isEmpty())
      QTest::keyClicks(Controle, Texto);
    QTest::keyClick(Controle, Qt::Key_Tab);
  }
  // Clicks a button with the mouse (it takes the focus as a click does).
  static void Clica(QAbstractButton* Botao)
  {
    ASSERT_TRUE(Botao->isEnabled()) << Botao->objectName().toStdString();
    QTest::mouseClick(Botao, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // The texts of the dialogs shown since the mark.
  QStringList Dialogos(qsizetype Desde) const
  {
    QStringList out;
    for (qsizetype i = Desde; i < Base->Shown().size(); ++i)
      out << Base->Shown().at(i).Text;
    return out;
  }
};

}  // namespace
