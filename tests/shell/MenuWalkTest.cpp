#include "ShellFixture.h"
#include "PLGeraTags.h"
#include "PLmPlenorb.h"
#include "QXSControls.h"
#include "QXSDBChild.h"
#include "QXSMDI.h"
#include "QXSParam.h"
#include "MDdDepto.h"
#include "MDdSelExercicio.h"
#include "TBExercicioNatureza.h"
#include "MDdCCusto.h"
#include "MDDPARFAT.h"
#include "MDParametros.h"
#include "MDdTipoMov.h"
#include "MDdtmvcopy.h"
#include "MDvTmv.h"
#include "MDdEventCont.h"
#include "MDvEventCont.h"
#include "PLdCampoCompl.h"
#include "PLmCampoCompl.h"
#include "PLdExecSQL.h"
#include "PLvConsSQL.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QApplication>
#include "PEdParam.h"
#include "UiScript.h"
#include "LookupTyping.h"
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include "db/TDataSet.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <functional>

namespace {

// The screen a user of the program has at least.
const QRect kTela(0, 0, 1366, 768);

// Every dialog recorded and answered as a user who backs out: Cancel, No, or OK when it
// is the only button.
class TRecusa : public TDialogService {
public:
  TRecusa() : FScope(this) {}
  TDialogAnswer Execute(const TDialogRequest& Request) override
  {
    Shown << Request;
    TDialogAnswer a;
    if (Request.Kind == TDialogKind::InputQuery)
      a.ModalResult = mrCancel;
    else if (Request.Buttons & mbCancel)
      a.ModalResult = mrCancel;
    else if (Request.Buttons & mbNo)
      a.ModalResult = mrNo;
    else
      a.ModalResult = mrOk;
    return a;
  }
  QList<TDialogRequest> Shown;

private:
  TDialogServiceScope FScope;
};

// The commands of the menus, in menu order; submenus are entered.
void Comandos(QMenu* Menu, QList<QAction*>& Out)
{
  for (QAction* a : Menu->actions()) {
    if (a->isSeparator() || !a->isVisible())
      continue;
    if (a->menu())
      Comandos(a->menu(), Out);
    else
      Out << a;
  }
}

class MenuWalk : public Shell {
protected:
  void SetUp() override
  {
    TelaDeUsuario(FTela);
    Shell::SetUp();
  }
  // Logs mestre in to company 1 with the program's registrations and global objects.
  // Antes runs between the program's preparation and the login.
  void EntraNoPrograma(const std::function<void()>& Antes = {})
  {
    SemTroca();
    PreparaPrograma();
    if (Antes)
      Antes();
    When<TfQXSLogin>([](TfQXSLogin* D) { Shell::Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
    Frame->Show();
    // the frame takes the screen a user has at least, as when maximised
    Frame->setGeometry(kTela.adjusted(0, 30, 0, 0));
    QCoreApplication::processEvents();
  }
  // Closes the windows opened since SubAntes and Antes were taken, giving up their edits' questions.
  void FechaNovas(const QList<QMdiSubWindow*>& SubAntes, const QList<TForm*>& Antes)
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (!SubAntes.contains(s)) {
        if (auto* f = qobject_cast<TForm*>(s->widget())) {
          f->OnCloseQuery = nullptr;
          f->Close();
        } else {
          s->close();
        }
      }
    for (TForm* f : Screen->Forms())
      if (!Antes.contains(f) && f != Frame && f->isVisible() && !f->MdiSubWindow())
        f->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // What is wrong with a window: outside the screen, or smaller than its layout needs.
  static QString Defeito(QWidget* W, QWidget* Conteudo)
  {
    QStringList out;
    const QRect g = W->isWindow() ? W->frameGeometry() : QRect(W->mapTo(W->window(), QPoint()), W->size());
    if (!kTela.contains(g))
      out << QStringLiteral("fora da tela (%1,%2 %3x%4)").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    const QSize min = Conteudo->minimumSizeHint();
    if (min.isValid() && (Conteudo->width() < min.width() || Conteudo->height() < min.height()))
      out << QStringLiteral("menor que o mínimo (%1x%2 < %3x%4)")
                 .arg(Conteudo->width())
                 .arg(Conteudo->height())
                 .arg(min.width())
                 .arg(min.height());
    // every button shown can be reached: none is cut off by the window's edge
    const QRect dentro(QPoint(), Conteudo->size());
    const auto rolavel = [Conteudo](QWidget* W) {
      for (QWidget* p = W->parentWidget(); p && p != Conteudo; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p))
          return true;
      return false;
    };
    for (QAbstractButton* b : Conteudo->findChildren<QAbstractButton*>())
      if (b->isVisibleTo(Conteudo) && !rolavel(b) && !dentro.contains(QRect(b->mapTo(Conteudo, QPoint()), b->size())))
        out << QStringLiteral("botão %1 cortado").arg(b->objectName().isEmpty() ? b->text() : b->objectName());
    // a button shown says what it does: a caption or a picture (arrows of scrolling bars are pictures)
    for (QAbstractButton* b : Conteudo->findChildren<QAbstractButton*>()) {
      auto* tool = qobject_cast<QToolButton*>(b);
      if (!b->isVisibleTo(Conteudo) || !(tool || qobject_cast<QPushButton*>(b)) ||
          (tool && tool->arrowType() != Qt::NoArrow))
        continue;
      if (b->text().remove(u'&').trimmed().isEmpty() && b->icon().isNull())
        out << QStringLiteral("botão %1 sem legenda").arg(b->objectName());
    }
    // the titles of the grids' columns show whole, unless the column has a width of its own
    for (TQXSDBGrid* g : Conteudo->findChildren<TQXSDBGrid*>()) {
      if (!g->isVisibleTo(Conteudo))
        continue;
      for (int c = 0; c < g->ColumnCount(); ++c)
        if (g->Columns(c)->Width <= 0 && !g->isColumnHidden(c) &&
            g->columnWidth(c) < g->horizontalHeader()->sectionSizeHint(c))
          out << QStringLiteral("título \"%1\" cortado em %2").arg(g->Columns(c)->Title.Caption, g->objectName());
    }
    return out.join(QStringLiteral(", "));
  }
  QTemporaryDir FTela;
};

// Commands that open no window of their own: they act on the session or on the open windows.
const QSet<QString> kSemJanela = {
    QStringLiteral("mnuSair"),
    QStringLiteral("mnuLogoutLogin"),
    QStringLiteral("mnuEmCascata"),
    QStringLiteral("mnuLadoALadoHorizontal"),
    QStringLiteral("mnuLadoALadoVertical"),
    QStringLiteral("mnuOrganizarIcones"),
    QStringLiteral("mnuMinimizarTodas"),
    QStringLiteral("mnuFecharTodas"),
};

// Failures known and not yet mended.
const QSet<QString> kConhecidas = {};

// Every enabled command of the main window opens a window (or a dialog) that lies inside a
// 1366x768 screen at no less than its layout's minimum size, and closes again.
TEST_P(MenuWalk, EveryEnabledCommandOpensAWindowThatFits)
{
  EntraNoPrograma();
  QList<QAction*> comandos;
  for (QAction* a : Frame->mmnuPrincipal->actions())
    if (a->menu() && a->isVisible())
      Comandos(a->menu(), comandos);
  ASSERT_GT(comandos.size(), 20);

  // a window opened over the frame's menu hides it
  const int menus = Frame->mmnuPrincipal->mapToGlobal(QPoint(0, Frame->mmnuPrincipal->height())).y();
  QStringList falhas;
  int percorridos = 0;
  for (QAction* a : comandos) {
    const QString nome = a->objectName();
    if (!a->isEnabled() || nome.isEmpty() || kSemJanela.contains(nome))
      continue;
    ++percorridos;
    TRecusa dialogos;
    QStringList abertas, defeitos;
    // a modal window is read and closed inside its loop; one it opens in turn as well
    const TModalFormHook anterior = SetModalFormHook([&](TForm* F) {
      abertas << F->objectName();
      QString d = Defeito(F, F);
      if (F->frameGeometry().top() < menus)
        d += QStringLiteral(" sobre o menu");
      if (!d.isEmpty())
        defeitos << F->objectName() + u' ' + d;
      F->SetModalResult(mrCancel);
    });
    const QList<TForm*> antes = Screen->Forms();
    const QList<QMdiSubWindow*> subAntes = Frame->MdiClient->subWindowList();
    a->trigger();
    QCoreApplication::processEvents();
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList()) {
      if (subAntes.contains(s) || !s->isVisible())
        continue;
      abertas << (s->widget() ? s->widget()->objectName() : QString());
      // a child lies inside the frame's area
      const QRect area = Frame->MdiClient->viewport()->rect();
      if (!area.contains(s->geometry()))
        defeitos << s->widget()->objectName() + QStringLiteral(" fora da área");
      if (s->widget()) {
        const QString d = Defeito(s, s->widget());
        if (!d.isEmpty())
          defeitos << s->widget()->objectName() + u' ' + d;
      }
    }
    for (TForm* f : Screen->Forms()) {
      if (antes.contains(f) || f == Frame || !f->isVisible() || f->MdiSubWindow())
        continue;
      abertas << f->objectName();
      QString d = Defeito(f, f);
      if (f->frameGeometry().top() < menus)
        d += QStringLiteral(" sobre o menu");
      if (!d.isEmpty())
        defeitos << f->objectName() + u' ' + d;
    }
    SetModalFormHook(anterior);
    // closed again
    FechaNovas(subAntes, antes);
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (!subAntes.contains(s) && s->isVisible())
        defeitos << s->windowTitle() + QStringLiteral(" não fechou");

    QString falha;
    if (abertas.isEmpty() && dialogos.Shown.isEmpty())
      falha = QStringLiteral("nada abriu");
    else if (!defeitos.isEmpty())
      falha = defeitos.join(QStringLiteral("; "));
    if (!falha.isEmpty() && !kConhecidas.contains(nome))
      falhas << nome + QStringLiteral(" (") + a->text().remove(u'&') + QStringLiteral("): ") + falha;
  }
  EXPECT_GT(percorridos, 10);
  EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// The New button of every list a command opens shows an edit form that lies inside the
// screen at no less than its layout's minimum, with every button captioned and every title
// whole; what the form's set-up shows is counted too.
TEST_P(MenuWalk, EveryListsNewOpensAnEditFormThatFits)
{
  EntraNoPrograma();
  QList<QAction*> comandos;
  for (QAction* a : Frame->mmnuPrincipal->actions())
    if (a->menu() && a->isVisible())
      Comandos(a->menu(), comandos);
  QStringList falhas;
  int novos = 0;
  for (QAction* a : comandos) {
    const QString nome = a->objectName();
    if (!a->isEnabled() || nome.isEmpty() || kSemJanela.contains(nome))
      continue;
    TRecusa dialogos;
    const TModalFormHook anterior = SetModalFormHook([](TForm* F) { F->SetModalResult(mrCancel); });
    const QList<QMdiSubWindow*> antes = Frame->MdiClient->subWindowList();
    a->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow* lista = nullptr;
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (!antes.contains(s) && s->isVisible())
        lista = s;
    auto* novo =
        lista && lista->widget() ? lista->widget()->findChild<QAbstractButton*>(QStringLiteral("btnNovo")) : nullptr;
    QStringList defeitos;
    if (novo && novo->isVisible() && novo->isEnabled()) {
      ++novos;
      // a form the list shows modally is read inside its loop
      SetModalFormHook([&](TForm* F) {
        const QString d = Defeito(F, F);
        if (!d.isEmpty())
          defeitos << F->objectName() + u' ' + d;
        if (auto* db = qobject_cast<TfQXSDBChild*>(F); db && db->IsEditing())
          db->GetDataSet()->Cancel();
        F->SetModalResult(mrCancel);
      });
      const QList<QMdiSubWindow*> comLista = Frame->MdiClient->subWindowList();
      novo->click();
      QCoreApplication::processEvents();
      for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
        if (!comLista.contains(s) && s->isVisible() && s->widget()) {
          const QString d = Defeito(s, s->widget());
          if (!d.isEmpty())
            defeitos << s->widget()->objectName() + u' ' + d;
        }
    }
    SetModalFormHook(anterior);
    // closed again, the new record given up
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* db = qobject_cast<TfQXSDBChild*>(s->widget()); db && !antes.contains(s) && db->IsEditing())
        db->GetDataSet()->Cancel();
    FechaNovas(antes, {});
    if (!defeitos.isEmpty())
      falhas << nome + QStringLiteral(" (") + a->text().remove(u'&') + QStringLiteral("): ") +
                    defeitos.join(QStringLiteral("; "));
  }
  EXPECT_GT(novos, 5);
  EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

// The cube creation wizard, opened from the cube list, lies inside the screen with its
// buttons within reach, and needs no more than 1024 pixels of width.
TEST_P(MenuWalk, CubeWizardFitsTheScreen)
{
  EntraNoPrograma();
  Frame->Item(QStringLiteral("mnuCubosPivora"))->trigger();
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = Frame->MdiClient->activeSubWindow();
  ASSERT_NE(sub, nullptr);
  auto* abrir = sub->widget()->findChild<QAbstractButton*>(QStringLiteral("btnOpenCube"));
  ASSERT_NE(abrir, nullptr);
  QString defeito = QStringLiteral("não abriu");
  QStringList botoes;
  const TModalFormHook anterior = SetModalFormHook([&](TForm* F) {
    defeito = Defeito(F, F);
    // it also fits a 1024-pixel-wide screen
    if (F->minimumSizeHint().width() > 1024)
      defeito += QStringLiteral(" largura mínima %1").arg(F->minimumSizeHint().width());
    for (QAbstractButton* b : F->findChildren<QAbstractButton*>())
      if (b->isVisible() && !kTela.contains(QRect(b->mapToGlobal(QPoint()), b->size())))
        botoes << b->text();
    F->SetModalResult(mrCancel);
  });
  TRecusa dialogos;
  abrir->click();
  SetModalFormHook(anterior);
  EXPECT_EQ(defeito, QString());
  EXPECT_TRUE(botoes.isEmpty()) << botoes.join(u',').toStdString();
  sub->close();
}

// On a fresh database the supervisor holds every right the program's registered actions
// define, also of forms whose rights code is not a menu item's: the accounting event list
// lets a new record be added.
TEST_P(MenuWalk, TheSupervisorOfAFreshDatabaseHoldsEveryRegisteredRight)
{
  // no profile yet, as in a database never entered: the program's start grants it
  EntraNoPrograma([this] {
    for (const char* t : {"GUSRPERFIL", "GAUTZMENU", "GPERFIL"})
      Exec(QStringLiteral("DELETE FROM %1 WHERE CODPERFIL = 'Geral'").arg(QLatin1String(t)));
    ConcedePerfilGeralNoInicio(Frame->MDICtrl);
  });
  QStringList faltam;
  for (TAction* acao : QXSFormSecurity()->ActionList()->ActionsList()) {
    bool numero = false;
    const int codigo = acao->Category.toInt(&numero);
    if (numero && codigo > 0 && !Autorizacao.TemPermissao(codigo, acao->Tag))
      faltam << QStringLiteral("%1/%2").arg(codigo).arg(acao->Tag);
  }
  EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u',').toStdString();

  Frame->Item(QStringLiteral("mnuEvC"))->trigger();
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = Frame->MdiClient->activeSubWindow();
  ASSERT_NE(sub, nullptr);
  auto* novo = sub->widget()->findChild<QAbstractButton*>(QStringLiteral("btnNovo"));
  ASSERT_NE(novo, nullptr);
  EXPECT_TRUE(novo->isVisible() && novo->isEnabled());
  sub->close();
}

// True when a user reaches the item through the visible menus.
bool Alcancavel(QMenuBar* Barra, const QAction* Item)
{
  std::function<bool(const QList<QAction*>&)> procura = [&](const QList<QAction*>& Acoes) {
    for (QAction* a : Acoes) {
      if (!a->isVisible())
        continue;
      if (a == Item || (a->menu() && procura(a->menu()->actions())))
        return true;
    }
    return false;
  };
  return procura(Barra->actions());
}

// The submenus and items the menu tables create hidden show once one of their commands has
// a registered target: the module and financial parameters, the tax and auxiliary tables,
// banks, calendars and the Portuguese places; those whose windows are not here stay hidden.
// Departamentos opens the module's form with the accounting links.
TEST_P(MenuWalk, HiddenMenusShowOnceTheirCommandsCanRun)
{
  EntraNoPrograma();
  QStringList faltam;
  for (const char* n :
       {"mnuParametrosGeraisTabelas", "mnuPrincipais", "mnuParametrosContasAReceber", "mnuTabelasTributacao", "mnuNat",
        "mnuTrb", "mnuIRRF", "mnuInssPJ", "mnuBancos", "mnuCalendario", "mnuLocalizacao", "mnuFreguesia",
        "mnuCodPostal", "mnuTabAux", "mnuTcf", "mnuUnd", "mnuSelecionarExercicio"}) {
    QAction* a = Frame->Item(QString::fromLatin1(n));
    if (!a || !Alcancavel(Frame->mmnuPrincipal, a) || !a->isEnabled())
      faltam << QString::fromLatin1(n);
  }
  EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u',').toStdString();
  for (const char* n : {"mnuClassificaCC", "mnuVeiculos", "mnuParametrosContratos"})
    EXPECT_FALSE(Alcancavel(Frame->mmnuPrincipal, Frame->Item(QString::fromLatin1(n)))) << n;

  Frame->Item(QStringLiteral("mnuDepartamentos"))->trigger();
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = Frame->MdiClient->activeSubWindow();
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(qobject_cast<TfvDeptoMD*>(sub->widget())) << sub->widget()->metaObject()->className();
  FechaNovas({}, {});
}

// Departamentos, reached through the menus as the supervisor of a company with the
// departments' mask, lists the departments in the module's window, whose Novo opens the
// department form with its accounting page.
TEST_P(MenuWalk, DepartmentsOpenTheFormWithItsAccountingLinks)
{
  // the departments' mask, as Parâmetros Globais keeps it
  EntraNoPrograma(
      [this] { Exec(QStringLiteral("INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (1, '##.##')")); });
  QAction* item = Frame->Item(QStringLiteral("mnuDepartamentos"));
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(Alcancavel(Frame->mmnuPrincipal, item));
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = Frame->MdiClient->activeSubWindow();
  ASSERT_NE(sub, nullptr);
  auto* lista = qobject_cast<TfvDeptoMD*>(sub->widget());
  ASSERT_NE(lista, nullptr) << sub->widget()->metaObject()->className();
  auto* novo = lista->findChild<QAbstractButton*>(QStringLiteral("btnNovo"));
  ASSERT_TRUE(novo && novo->isVisible() && novo->isEnabled());
  QString classe, paginas;
  bool contabilVisivel = false;
  const TModalFormHook anterior = SetModalFormHook([&](TForm* F) {
    classe = QString::fromLatin1(F->metaObject()->className());
    if (auto* d = qobject_cast<TfdDeptoMD*>(F)) {
      for (int i = 0; i < d->PageCtrl->count(); ++i)
        if (d->PageCtrl->isTabVisible(i))
          paginas += d->PageCtrl->tabText(i) + u'|';
      contabilVisivel = d->tsContabilidade && d->PageCtrl->indexOf(d->tsContabilidade) >= 0;
    }
    if (auto* db = qobject_cast<TfQXSDBChild*>(F); db && db->IsEditing())
      db->GetDataSet()->Cancel();
    F->SetModalResult(mrCancel);
  });
  novo->click();
  QCoreApplication::processEvents();
  SetModalFormHook(anterior);
  EXPECT_EQ(classe, QStringLiteral("TfdDeptoMD"));
  EXPECT_TRUE(contabilVisivel);
  EXPECT_TRUE(paginas.contains(QStringLiteral("Contabilidade|"))) << paginas.toStdString();
  FechaNovas({}, {});
}

// Selecionar Exercício Fiscal makes a fiscal year of the natures the session's current one;
// confirming without a year is refused and changes nothing.
TEST_P(MenuWalk, TheSessionsCurrentFiscalYearIsChosenFromTheMenu)
{
  EntraNoPrograma();
  Exec(
      QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL, DESCRICAO) "
                     "VALUES (1, 1, '2025-01-01', '2025-12-31', 'Exercício 2025')"));
  Exec(
      QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL, DESCRICAO) "
                     "VALUES (1, 2, '2026-01-01', '2026-12-31', 'Exercício 2026')"));
  ExercicioNatureza()->Limpa();
  TRecusa dialogos;
  bool abriu = false;
  When<TfdMDSelExercicio>([&](TfdMDSelExercicio* D) {
    abriu = true;
    // natures kept for the whole company: no branch to choose
    EXPECT_TRUE(D->cFilial->isHidden());
    D->btnConfirmar->click();
    ASSERT_EQ(dialogos.Shown.size(), 1);
    EXPECT_TRUE(dialogos.Shown.first().Text.contains(QStringLiteral("Exercício fiscal não encontrado.")))
        << dialogos.Shown.first().Text.toStdString();
    EXPECT_EQ(ExercicioNatureza()->GetIdExercicio(0), 0);
    D->cExercicio->setFocus();
    QTest::keyClick(D->cExercicio, Qt::Key_Down);
    QTest::keyClick(D->cExercicio, Qt::Key_Down);
    D->btnConfirmar->click();
  });
  Frame->Item(QStringLiteral("mnuSelecionarExercicio"))->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(abriu);
  EXPECT_EQ(dialogos.Shown.size(), 1);
  EXPECT_EQ(ExercicioNatureza()->GetIdExercicio(0), 2);
  EXPECT_TRUE(ExercicioNatureza()->DescricaoExercicio(0).contains(QStringLiteral("Exercício 2026")));
}

// The optional tables of the financial module show in the menu once the financial
// parameters, reached from Parâmetros > Principais > Financeiro, switch them on.
TEST_P(MenuWalk, TheFinancialParametersSwitchTheOptionalTablesOn)
{
  EntraNoPrograma();
  EXPECT_FALSE(Alcancavel(Frame->mmnuPrincipal, Frame->Item(QStringLiteral("mnuTb2Flx"))));
  bool abriu = false;
  When<TfdParamPcn>([&abriu](TfdParamPcn* D) {
    abriu = true;
    auto* uso = qobject_cast<QCheckBox*>(D->Controle(QStringLiteral("UsarTabOp2")));
    ASSERT_NE(uso, nullptr);
    D->MostraPagina(QStringLiteral("Opcionais"));
    QTest::mouseClick(uso, Qt::LeftButton, {}, QPoint(8, uso->height() / 2));
    ASSERT_TRUE(uso->isChecked());
    D->btnOK->click();
  });
  Frame->Item(QStringLiteral("mnuParametrosContasAReceber"))->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(abriu);
  EXPECT_TRUE(Alcancavel(Frame->mmnuPrincipal, Frame->Item(QStringLiteral("mnuTb2Flx"))));
}

// The copy of a user-defined table to another company is offered on its edit form and
// copies the list there.
TEST_P(MenuWalk, AUserDefinedTableIsCopiedToAnotherCompany)
{
  EntraNoPrograma();
  SegundaColigada(true);
  Exec(
      QStringLiteral("INSERT INTO GDINAM (CODCOLIGADA, APLICACAO, CODIGO, FINALIDADE, DESCRICAO, NOMETABELA) "
                     "VALUES (1, 'T', 'ACAB', 2, 'Acabamentos', 'GCONSIST')"));
  Frame->Item(QStringLiteral("mnuTabelasDinam"))->trigger();
  QCoreApplication::processEvents();
  QMdiSubWindow* lista = Frame->MdiClient->activeSubWindow();
  ASSERT_NE(lista, nullptr);
  auto* editar = lista->widget()->findChild<QAbstractButton*>(QStringLiteral("btnEditar"));
  ASSERT_NE(editar, nullptr);
  editar->click();
  QCoreApplication::processEvents();
  QMdiSubWindow* form = Frame->MdiClient->activeSubWindow();
  ASSERT_NE(form, nullptr);
  auto* copia = form->widget()->findChild<QAbstractButton*>(QStringLiteral("btnCopiarRegistros"));
  ASSERT_NE(copia, nullptr);
  ASSERT_TRUE(copia->isVisible() && copia->isEnabled());
  When<TfQXSCopy>([](TfQXSCopy* D) {
    for (int i = 0; i < D->eColigadas->count(); ++i)
      if (D->eColigadas->item(i)->text().contains(QStringLiteral("Pedreira Sul")))
        D->eColigadas->item(i)->setCheckState(Qt::Checked);
    D->btnOK->click();
  });
  qxui::Script s;
  s.Answer(mrYes, QStringLiteral("Confirma a cópia"));
  s.Answer(mrOk, QStringLiteral("A cópia dos registros entre as coligadas foi concluída!"));
  copia->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO FROM GDINAM WHERE CODCOLIGADA = 2 AND CODIGO = 'ACAB'")).toString(),
            QStringLiteral("Acabamentos"));
  FechaNovas({}, {});
}

// A new company works integrated with the modules this program has (financial,
// accounting, fiscal books) and not with the others; the switches are kept with the module
// parameters and changed on their page "Gerais", and the cost centre's accounting page
// follows the accounting one.
TEST_P(MenuWalk, TheCompanysIntegrationsAreKeptWithItsModuleParameters)
{
  // the cost centres' mask, which a new cost centre needs
  Exec(QStringLiteral("INSERT INTO GCCUPAR (CODCOLIGADA, MASCARACC) VALUES (1, '##.##')"));
  // the parameters of this database's company, not those an earlier case of this program loaded
  EntraNoPrograma([] { LimpaParametrosGerais(); });
  const auto integracao = [this](const char* Coluna) {
    return Valor(QStringLiteral("SELECT %1 FROM zPAR WHERE CODCOLIGADA = 1").arg(QLatin1String(Coluna))).toInt();
  };
  for (const char* c : {"INTEGRADOQXPECUNO", "INTEGRADOQXRATIUM", "INTEGRADOQXTABRO"})
    EXPECT_EQ(integracao(c), 1) << c;
  for (const char* c : {"INTEGRADOQXFABRIX", "INTEGRADOQXOPILAN", "INTEGRADOQXSANIO", "INTEGRADOQXTERRO",
                        "INTEGRADOQXREPARANA", "INTEGRADOQXHAVRO"})
    EXPECT_EQ(integracao(c), 0) << c;

  // the accounting page of a new cost centre
  const auto paginaContabil = [this] {
    Frame->Item(QStringLiteral("mnuCentrosdeCustos"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_NE(fvCCustoMD, nullptr);
    if (!fvCCustoMD)
      return false;
    fvCCustoMD->btnIncluir->click();
    QCoreApplication::processEvents();
    EXPECT_NE(fdCCustoMD, nullptr);
    const bool visivel =
        fdCCustoMD && fdCCustoMD->PageCtrl->isTabVisible(fdCCustoMD->PageCtrl->indexOf(fdCCustoMD->tsContabilidade));
    if (fdCCustoMD && fdCCustoMD->GetDataSet())
      fdCCustoMD->GetDataSet()->Cancel();
    FechaNovas({}, {});
    return visivel;
  };
  EXPECT_TRUE(paginaContabil());

  bool abriu = false;
  When<TfdParFat>([&abriu](TfdParFat* F) {
    abriu = true;
    EXPECT_EQ(F->pagctrlPar->tabText(F->pagctrlPar->currentIndex()), QStringLiteral("&Gerais"));
    auto* ctb = F->findChild<QCheckBox*>(QStringLiteral("cINTEGRADOQXRATIUM"));
    ASSERT_NE(ctb, nullptr);
    EXPECT_TRUE(ctb->isVisible());
    EXPECT_TRUE(ctb->isChecked());
    EXPECT_FALSE(F->findChild<QCheckBox*>(QStringLiteral("cINTEGRADOQXFABRIX"))->isChecked());
    QTest::mouseClick(ctb, Qt::LeftButton, {}, QPoint(8, ctb->height() / 2));
    EXPECT_FALSE(ctb->isChecked());
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma alterações nos parâmetros ?"));
    F->btnOk->click();
  });
  Frame->Item(QStringLiteral("mnuParametrosGeraisTabelas"))->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(abriu);
  EXPECT_EQ(integracao("INTEGRADOQXRATIUM"), 0);
  EXPECT_EQ(integracao("INTEGRADOQXPECUNO"), 1);
  EXPECT_FALSE(paginaContabil());
}

// Every dialog recorded and answered as a user who goes on: Yes, else OK.
class TAceita : public TDialogService {
public:
  TAceita() : FScope(this) {}
  TDialogAnswer Execute(const TDialogRequest& Request) override
  {
    Shown << Request.Text;
    TDialogAnswer a;
    a.ModalResult = Request.Buttons & mbYes ? mrYes : mrOk;
    return a;
  }
  QStringList Shown;

private:
  TDialogServiceScope FScope;
};

// Opens the cell editor of the grid's current cell and picks the entry whose text starts
// with Texto, as a user does with the keyboard.
void EscolheNaCelula(QAbstractItemView* Grade, const QString& Texto)
{
  QTest::keyClick(Grade, Qt::Key_F2);
  QCoreApplication::processEvents();
  auto* lista = Grade->findChild<QComboBox*>(QStringLiteral("EditorLista"));
  ASSERT_NE(lista, nullptr);
  ASSERT_TRUE(lista->isVisible());
  QTest::keyClicks(lista, Texto);
  EXPECT_TRUE(lista->currentText().startsWith(Texto)) << lista->currentText().toStdString();
  QTest::keyClick(lista, Qt::Key_Return);
  QCoreApplication::processEvents();
}

// On a fresh database a person registers the series in the module parameters' numbering
// page and creates, from the menus, the purchase type 1.2.01 and the sale type 2.2.01 with
// their main series picked in the type's series grid.
TEST_P(MenuWalk, APurchaseAndASaleTypeAreCreatedWithTheirSeriesFromTheMenus)
{
  EntraNoPrograma();
  bool abriu = false;
  When<TfdParFat>([&abriu](TfdParFat* F) {
    abriu = true;
    {
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Carregar a Numeração de Movimento"));
      F->pagctrlPar->setCurrentWidget(F->tabshtNumeracao);
    }
    F->grdSerie->setFocus();
    QTest::keyClick(F->grdSerie, Qt::Key_Insert);
    QCoreApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma alterações nos parâmetros ?"));
    F->btnOk->click();
  });
  Frame->Item(QStringLiteral("mnuParametrosGeraisTabelas"))->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(abriu);
  ASSERT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TSERIE WHERE CODCOLIGADA = 1 AND SERIE = '1'")).toInt(), 1);

  // the formula every type's totals name
  Exec(
      QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) "
                     "VALUES (1, 'T', 'TOTAL', 'Total', '0')"));
  Frame->Item(QStringLiteral("ParmetrosIntegraoNet1"))->trigger();
  QCoreApplication::processEvents();
  ASSERT_NE(fvTipoMov, nullptr);
  // each type with the issuer and recipient kinds its family gives a new type
  struct Tipo {
    const char* codigo;
    const char* nome;
    const char* partes;
  };
  for (const auto& [codigo, nome, partes] :
       {Tipo{"1.2.01", "Compra de Blocos", "F/E"}, Tipo{"2.2.01", "Venda de Chapas", "E/C"}}) {
    SCOPED_TRACE(codigo);
    const QString cod = QString::fromLatin1(codigo);
    fvTipoMov->btnNovo->click();
    QCoreApplication::processEvents();
    ASSERT_NE(fdTipoMov, nullptr);
    TfdTipoMov* f = fdTipoMov;
    EXPECT_EQ(f->Caption(), QStringLiteral("Tipo de Movimento"));
    f->cCODTMV->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f->cCODTMV, QString(cod).remove(u'.'));
    QTest::keyClick(f->cCODTMV, Qt::Key_Tab);
    EXPECT_EQ(f->cCODTMV->text(), cod);
    f->cNOME->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(f->cNOME, QString::fromUtf8(nome));
    QTest::keyClick(f->cNOME, Qt::Key_Tab);
    EXPECT_EQ(f->Caption(), QStringLiteral("Tipo de Movimento"));
    f->MostraPagina(QStringLiteral("Identificação/Características"));
    QCoreApplication::processEvents();
    auto* grade = f->findChild<TQXSDBGrid*>(QStringLiteral("gdSerieTmv"));
    ASSERT_NE(grade, nullptr);
    ASSERT_TRUE(grade->isVisible());
    grade->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(grade, Qt::Key_Insert);
    QCoreApplication::processEvents();
    ASSERT_EQ(grade->model()->rowCount(), 1);
    EscolheNaCelula(grade, QStringLiteral("1"));
    QTest::keyClick(grade, Qt::Key_Right);
    EscolheNaCelula(grade, QStringLiteral("Sim"));
    EXPECT_EQ(grade->model()->index(0, 1).data().toString(), QStringLiteral("Sim"));
    f->MostraPagina(QStringLiteral("Valores Financeiros/Valores Extras / Fórmulas"));
    QCoreApplication::processEvents();
    for (const char* c : {"TTMV.CODFRMBRUTO", "TTMV.CODFRMSUBTOTAL", "TTMV.CODFRMLIQUIDO"})
      if (auto* k = qobject_cast<TQXSLookupSearchKey*>(f->Controle(QLatin1String(c)))) {
        TypeIntoSearch(k, QStringLiteral("TOTAL"));
        f->cNOME->setFocus(Qt::MouseFocusReason);  // a click on another box
        QCoreApplication::processEvents();
      }
    TAceita dialogos;
    f->btnOK->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = '%1'").arg(cod)).toString(),
              QString::fromUtf8(nome))
        << dialogos.Shown.join(u'\n').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT SERIE || '/' || PRINCIPAL FROM TTMVSERIE WHERE CODCOLIGADA = 1 AND CODTMV "
                                   "= '%1'")
                        .arg(cod))
                  .toString(),
              QStringLiteral("1/1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT TIPOEMITENTE || '/' || TIPODESTIN FROM TTMV WHERE CODCOLIGADA = 1 AND "
                                   "CODTMV = '%1'")
                        .arg(cod))
                  .toString(),
              QLatin1String(partes));
    if (fdTipoMov) {
      if (TDataSet* d = fdTipoMov->GetDataSet(); d && (d->State() == dsEdit || d->State() == dsInsert))
        d->Cancel();
      fdTipoMov->Close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  FechaNovas({}, {});
}

// What is wrong with the place of a window opened over the frame: its frame outside the
// screen, or over the frame's menu bar.
QString ForaDoLugar(QWidget* Janela, QMenuBar* Menus)
{
  const QRect g = Janela->frameGeometry();
  const int abaixo = Menus->mapToGlobal(QPoint(0, Menus->height())).y();
  QStringList out;
  if (!kTela.contains(g))
    out << QStringLiteral("fora da tela");
  if (g.top() < abaixo)
    out << QStringLiteral("sobre o menu (até %1)").arg(abaixo);
  if (out.isEmpty())
    return QString();
  return out.join(u' ') + QStringLiteral(" em %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// The run window of a stored sentence, opened by the list's Executar with the sentence's
// rows in it, lies inside the screen below the frame's menu.
TEST_P(MenuWalk, TheRunWindowOfAStoredSentenceOpensInsideTheScreenBelowTheMenu)
{
  EntraNoPrograma();
  Exec(
      QStringLiteral("INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA) VALUES (0, 'T', "
                     "'ETD', 'Estados', 'SELECT CODETD, NOME FROM GETD')"));
  Frame->Item(QStringLiteral("mnuConsultasSQL"))->trigger();
  QCoreApplication::processEvents();
  QMdiSubWindow* sub = Frame->MdiClient->activeSubWindow();
  ASSERT_NE(sub, nullptr);
  auto* lista = qobject_cast<TfvConsSQL*>(sub->widget());
  ASSERT_NE(lista, nullptr);
  lista->eProcurar->setFocus();
  QTest::keyClicks(lista->eProcurar, QStringLiteral("ETD"));
  QTest::keyClick(lista->eProcurar, Qt::Key_Return);
  bool abriu = false;
  QString defeito;
  When<TfdExecSQL>([&](TfdExecSQL* F) {
    abriu = true;
    QTest::qWait(50);
    EXPECT_GT(F->gResult->model()->rowCount(), 0);
    defeito = ForaDoLugar(F, Frame->mmnuPrincipal);
    F->SetModalResult(mrCancel);
  });
  lista->btnExecutar->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(abriu);
  EXPECT_EQ(defeito, QString());
  FechaNovas({}, {});
}

// The item form of a new accounting event, opened from the event's form that the menu's
// list gave, lies inside the screen below the frame's menu.
// The complementary fields form of the movements, opened from its menu, keeps its width
// while the mouse moves over each of its controls and clicks a new field's kinds, and lies
// inside the screen below the menu.
TEST_P(MenuWalk, TheComplementaryFieldsFormKeepsItsWidthUnderTheMouse)
{
  EntraNoPrograma();
  bool abriu = false;
  QString defeito;
  QStringList larguras;
  When<TfdCampoCompl>([&](TfdCampoCompl* F) {
    abriu = true;
    QTest::qWait(20);
    defeito = ForaDoLugar(F, Frame->mmnuPrincipal);
    const int largura = F->frameGeometry().width();
    QTest::mouseMove(F, QPoint(F->width() / 2, F->height() / 2));
    QTest::mouseClick(F->btnNovo, Qt::LeftButton);
    QCoreApplication::processEvents();
    for (int tipo : {3, 0, 3, 2, 4, 3}) {
      QAbstractButton* b = F->cTIPO->Button(tipo);
      QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
      QCoreApplication::processEvents();
      if (F->frameGeometry().width() != largura)
        larguras << QStringLiteral("%1: %2").arg(b->text()).arg(F->frameGeometry().width());
    }
    for (int volta = 0; volta < 2; ++volta)
      for (QWidget* w : F->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() < 2 || w->height() < 2)
          continue;
        for (const QPoint& p : {QPoint(1, 1), QPoint(w->width() / 2, w->height() / 2)}) {
          QTest::mouseMove(w, p);
          QCoreApplication::processEvents();
          if (F->frameGeometry().width() != largura)
            larguras << QStringLiteral("%1: %2").arg(w->objectName()).arg(F->frameGeometry().width());
        }
      }
    if (TDataSet* d = F->GetDataSet(); d && (d->State() == dsInsert || d->State() == dsEdit))
      d->Cancel();
    F->SetModalResult(mrCancel);
  });
  Frame->Item(QStringLiteral("mnuMovCompl"))->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(abriu);
  EXPECT_EQ(defeito, QString());
  EXPECT_TRUE(larguras.isEmpty()) << larguras.mid(0, 10).join(u'\n').toStdString();
}

// The complementary fields of customers/suppliers and of their contacts open from their menu
// items, each over its own table.
TEST_P(MenuWalk, TheCustomerAndContactComplementaryFieldsOpenFromTheMenu)
{
  EntraNoPrograma();
  const std::pair<const char*, const char*> itens[] = {{"mnuCliForCompl", "FCFOCOMPL"},
                                                       {"mnuContatoCliForCompl", "FCFOCONTATOCOMPL"}};
  for (const auto& [item, tabela] : itens) {
    QAction* a = Frame->Item(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    EXPECT_TRUE(a->isVisible() && a->isEnabled()) << item;
    QString aberta;
    When<TfdCampoCompl>([&](TfdCampoCompl* F) {
      aberta = F->dmCampoCompl->Tabela;
      F->SetModalResult(mrCancel);
    });
    a->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(aberta, QString::fromLatin1(tabela)) << item;
  }
}

TEST_P(MenuWalk, TheAccountingEventsItemFormOpensBelowTheMenu)
{
  // as at the program's start, the profile Geral holds the rights of the registered actions
  EntraNoPrograma([this] {
    for (const char* t : {"GUSRPERFIL", "GAUTZMENU", "GPERFIL"})
      Exec(QStringLiteral("DELETE FROM %1 WHERE CODPERFIL = 'Geral'").arg(QLatin1String(t)));
    ConcedePerfilGeralNoInicio(Frame->MDICtrl);
  });
  Frame->Item(QStringLiteral("mnuEvC"))->trigger();
  QCoreApplication::processEvents();
  ASSERT_NE(fvEventContExt, nullptr);
  ASSERT_TRUE(fvEventContExt->btnNovo->isEnabled());
  fvEventContExt->btnNovo->click();
  QCoreApplication::processEvents();
  TfdEventCont* evento = nullptr;
  for (TForm* f : Screen->Forms())
    if (auto* e = qobject_cast<TfdEventCont*>(f); e && e->isVisible())
      evento = e;
  QStringList vistos;
  for (const TDialogRequest& d : Base->Shown())
    vistos << d.Text;
  ASSERT_NE(evento, nullptr) << vistos.join(u'\n').toStdString();
  bool abriu = false;
  QString defeito;
  SetModalFormHook([&](TForm* F) {
    auto* item = qobject_cast<TfdItmEventCont*>(F);
    ASSERT_NE(item, nullptr) << F->metaObject()->className();
    abriu = true;
    QTest::qWait(50);
    defeito = ForaDoLugar(F, Frame->mmnuPrincipal);
    F->SetModalResult(mrCancel);
  });
  TRecusa dialogos;
  evento->Itens.btnNovo->click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(abriu);
  EXPECT_EQ(defeito, QString());
  if (TDataSet* d = evento->GetDataSet(); d && (d->State() == dsEdit || d->State() == dsInsert))
    d->Cancel();
  FechaNovas({}, {});
}

QX_INSTANTIATE_DB_TEST(MenuWalk);

}  // namespace
