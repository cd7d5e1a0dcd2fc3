#pragma once
// The program logged in on company 1 by mestre, its registry windows opened from the menus.
#include "ShellFixture.h"
#include "MDParametros.h"
#include "QXSDBChild.h"
#include "TBExercicioNatureza.h"
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

namespace {

class CadastrosMenu : public Shell {
protected:
  void SetUp() override
  {
    FIntegracoes = IntegracoesColigada;
    TelaDeUsuario(FTela);
    Shell::SetUp();
    SemTroca();
    PreparaPrograma();
    When<TfQXSLogin>([](TfQXSLogin* D) { Shell::Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
    Frame->Show();
    QCoreApplication::processEvents();
  }
  void TearDown() override
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList()) {
      if (auto* db = qobject_cast<TfQXSDBChild*>(s->widget()); db && db->IsEditing())
        db->GetDataSet()->Cancel();
      if (auto* f = qobject_cast<TForm*>(s->widget())) {
        f->OnCloseQuery = nullptr;
        f->Close();
      }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Shell::TearDown();
    // the program's registration installed the integrations reader: the caches made with it go too
    IntegracoesColigada = FIntegracoes;
    LimpaCachesModulo();
    ExercicioNatureza()->Limpa();
  }
  // The window the menu command opens.
  template <class T> T* Abre(const char* Comando)
  {
    QAction* a = Frame->Item(QString::fromLatin1(Comando));
    EXPECT_TRUE(a && a->isEnabled()) << Comando;
    if (!a)
      return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow* s = Frame->MdiClient->activeSubWindow();
    return s ? qobject_cast<T*>(s->widget()) : nullptr;
  }
  // The edit form a button of a list opens.
  template <class T> T* Clica(QWidget* Lista, const char* Botao)
  {
    auto* b = Lista->findChild<QAbstractButton*>(QString::fromLatin1(Botao));
    EXPECT_TRUE(b && b->isEnabled()) << Botao;
    if (!b)
      return nullptr;
    b->click();
    QCoreApplication::processEvents();
    QMdiSubWindow* s = Frame->MdiClient->activeSubWindow();
    return s ? qobject_cast<T*>(s->widget()) : nullptr;
  }
  // Keys typed into a control as a user does, replacing what it shows, and the control left.
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    QApplication::setActiveWindow(Controle->window());
    Controle->setFocus(Qt::MouseFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(Controle))
      e->selectAll();
    QTest::keyClicks(Controle, Texto);
    QTest::keyClick(Controle, Qt::Key_Tab);
  }

private:
  QTemporaryDir FTela;
  std::function<TIntegracoesColigada(int)> FIntegracoes;
};

}  // namespace
