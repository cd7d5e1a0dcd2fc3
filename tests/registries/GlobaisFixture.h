/*
 * Builds the state that form tests need and dismantles it again: SetUp creates both data modules,
 * registers the global registries and swaps two process-wide settings, and TearDown puts
 * everything back in reverse. Windows go first, while the modules still exist, and the saved
 * settings return before the modules are freed. Digita feeds a control key events, so its own
 * handlers run as they would for a user.
 */
#pragma once
#include "CampoComplFixture.h"
#include "PLRegistroGlobais.h"
#include "QXSData.h"
#include "QXSDataLkp.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "QXSView.h"
#include "db/TDataSet.h"
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <memory>

// The shared registries of a logged-in session: the global data modules, the registries'
// menu targets and every right granted.
class GlobaisSession : public RegistrosSession {
protected:
  void SetUp() override
  {
    RegistrosSession::SetUp();
    Dados = std::make_unique<TdmQXSData>();
    Lookups = std::make_unique<TdmQXSDataLkp>();
    RegistraCadastrosGlobais();
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
  }
  void TearDown() override
  {
    // No form should be destroyed while its data set is still inserting or editing, so pending
    // changes are dropped first.
    for (QWidget* w : QApplication::allWidgets())
      if (auto* f = qobject_cast<TfQXSDBChild*>(w))
        if (TDataSet* ds = f->GetDataSet(); ds && ds->Active() && (ds->State() == dsInsert || ds->State() == dsEdit))
          ds->Cancel();
    // Deleting one window can take another of the list with it; its QPointer is then null, and
    // deleting null does nothing.
    QList<QPointer<TfQXSChild>> janelas;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* f = qobject_cast<TfQXSChild*>(w))
        janelas << f;
    for (const QPointer<TfQXSChild>& f : janelas)
      delete f.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CloseSharedDataSets();
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    UserRightProc = FDireitos;
    Lookups.reset();
    Dados.reset();
    RegistrosSession::TearDown();
  }
  // Types Text into the control as keystrokes, after emptying it, and leaves it with Tab.
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    QApplication::setActiveWindow(Controle->window());
    Controle->setFocus(Qt::MouseFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(Controle))
      e->selectAll();
    QTest::keyClick(Controle, Qt::Key_Delete);
    if (!Texto.isEmpty())
      QTest::keyClicks(Controle, Texto);
    QTest::keyClick(Controle, Qt::Key_Tab);
  }
  std::unique_ptr<TdmQXSData> Dados;
  std::unique_ptr<TdmQXSDataLkp> Lookups;

private:
  decltype(UserRightProc) FDireitos;
  bool FConfirma = false;
};
