// The list frame as a user drives it: the search list from the grid's titles, a search typed
// and Enter, navigation, Delete over two selected rows, and the order kept per user.
#include "DbFixture.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSFrameView.h"
#include "QXSUserSetup.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Forms.h"
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class FrameView : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    qxui::App();
    // the users' preferences, where the frame keeps its order
    ExecSQLCommandDB(Db,
                     "CREATE TABLE IF NOT EXISTS GUSRPAR (CODUSUARIO VARCHAR(20) NOT NULL, CODSISTEMA VARCHAR(10) NOT "
                     "NULL, PREFERENCIAS TEXT, PRIMARY KEY (CODUSUARIO, CODSISTEMA))",
                     {});
    FUsuario = UsuarioAtual;
    UsuarioAtual.CodUsuario = QStringLiteral("ana");
    Ds.FieldDefs()->Add("ID", ftInteger);
    Ds.FieldDefs()->Add("NOME", ftString, 20);
    Ds.FieldDefs()->Add("VALOR", ftFloat);
    Ds.FieldDefs()->Add("OBS", ftMemo);
    Ds.CreateDataSet();
    const struct {
      int Id;
      const char* Nome;
      double Valor;
    } linhas[] = {{1, "Carla", 10}, {2, "Ana", 20}, {3, "Bia", 30}};
    for (const auto& l : linhas)
      Ds.AppendRecord({l.Id, QString::fromLatin1(l.Nome), l.Valor, QStringLiteral("obs")});
    Ds.First();
  }
  void TearDown() override
  {
    Janela.reset();
    UsuarioAtual = FUsuario;
    DbTest::TearDown();
  }

  // A window holding the frame over the rows, with the titles a sorted grid shows; with
  // tags, a form of tag TagForm holding a frame of tag TagFrame.
  TQXSFrameView* Abre(int TagForm = 0, int TagFrame = 0)
  {
    if (TagForm) {
      auto* form = new TForm;
      form->Tag = TagForm;
      Janela.reset(form);
    } else {
      Janela = std::make_unique<QWidget>();
    }
    auto* l = new QVBoxLayout(Janela.get());
    auto* f = new TQXSFrameView(Janela.get());
    f->setObjectName(QStringLiteral("frPessoas"));
    f->Tag = TagFrame;
    l->addWidget(f);
    f->dsFrame->SetDataSet(&Ds);
    f->Grid->AddColumn(QStringLiteral("ID"), QStringLiteral("Código"));
    f->Grid->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome (1)"));
    f->Grid->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor (12)"));
    f->Grid->AddColumn(QStringLiteral("OBS"), QStringLiteral("Observação"));
    f->Loaded();
    Janela->resize(600, 300);
    Janela->show();
    QApplication::setActiveWindow(Janela.get());
    return f;
  }

  static QStringList Entradas(QComboBox* C)
  {
    QStringList r;
    for (int i = 0; i < C->count(); ++i)
      r << C->itemText(i);
    return r;
  }

  static void Procura(TQXSFrameView* F, const QString& Texto)
  {
    F->eProcurar->setFocus();
    QTest::keyClick(F->eProcurar, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(F->eProcurar, Texto);
    QTest::keyClick(F->eProcurar, Qt::Key_Return);
  }

  TClientDataSet Ds;
  std::unique_ptr<QWidget> Janela;
  TUsuarioAtual FUsuario;
};

// The search list from the titles without their sort marks (memo left out), the entry
// chosen, a prefix typed and Enter finds its row ignoring case; a text of no row warns and
// leaves the position; the navigation buttons move. Without a link form New and Edit stay off.
TEST_P(FrameView, SearchListFromTheTitlesAndSearchTypedWithEnter)
{
  TQXSFrameView* f = Abre();
  EXPECT_EQ(Entradas(f->eProcurarPor), QStringList({"Código", "Nome", "Valor "}));
  EXPECT_FALSE(f->btnNovo->isEnabled());
  EXPECT_FALSE(f->btnEditar->isEnabled());
  EXPECT_TRUE(f->btnExcluir->isEnabled());
  for (int i = 1; i <= 8; ++i)
    EXPECT_TRUE(f->findChild<QToolButton*>(QStringLiteral("btnUser%1").arg(i))->isHidden());
  EXPECT_FALSE(f->btnProcurar->isEnabled());

  qxui::Script script;
  f->eProcurarPor->setCurrentIndex(f->eProcurarPor->findText(QStringLiteral("Nome")));
  Procura(f, QStringLiteral("bI"));
  EXPECT_EQ(Ds.FieldByName("ID")->AsInteger(), 3);
  EXPECT_EQ(f->eProcurar->selectedText(), QStringLiteral("bI"));
  script.Answer(mrOk, QStringLiteral("Nenhum registro foi encontrado."));
  Procura(f, QStringLiteral("Zx"));
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(Ds.FieldByName("ID")->AsInteger(), 3);

  // the navigation buttons, as clicked
  const struct {
    QToolButton* Botao;
    int Id;
  } passos[] = {{f->btnFirst, 1}, {f->btnNext, 2}, {f->btnLast, 3}, {f->btnPrior, 2}};
  for (const auto& p : passos) {
    QTest::mouseClick(p.Botao, Qt::LeftButton);
    EXPECT_EQ(Ds.FieldByName("ID")->AsInteger(), p.Id) << qPrintable(p.Botao->objectName());
  }
}

// Delete: No keeps the row; Ctrl+Delete on the grid over one row asks and deletes it; two
// selected rows are asked for once and deleted from the last one to the first.
TEST_P(FrameView, DeleteAsksAndRemovesSelectedRowsLastFirst)
{
  TQXSFrameView* f = Abre();
  QStringList apagados;
  Ds.BeforeDelete = [&](TDataSet* D) { apagados << D->FieldByName("NOME")->AsString(); };
  qxui::Script script;
  script.Answer(mrNo, QStringLiteral("Confirma a exclusão ?"));
  QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
  EXPECT_EQ(Ds.RecordCount(), 3);

  f->Grid->setFocus();
  script.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  QTest::keyClick(f->Grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(apagados, QStringList({"Carla"}));
  ASSERT_EQ(Ds.RecordCount(), 2);

  Ds.AppendRecord({4, QStringLiteral("Dora"), 40, QStringLiteral("obs")});
  f->Grid->MultiSelect = true;
  f->Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  f->Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  const auto linha = [&](int N) { return f->Grid->visualRect(f->Grid->model()->index(N, 0)).center(); };
  QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {}, linha(0));
  QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier, linha(2));
  ASSERT_EQ(f->Grid->SelectedRows(), QList<int>({0, 2}));
  apagados.clear();
  script.Answer(mrYes, QStringLiteral("Confirma a exclusão do(s) registro(s) selecionado(s) ?"));
  QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(script.Shown().size(), 3);
  EXPECT_EQ(apagados, QStringList({"Dora", "Ana"}));
  ASSERT_EQ(Ds.RecordCount(), 1);
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), QStringLiteral("Bia"));
}

// The order is kept per user when the user's switch is on: a saved order naming no field
// ("NOME DESC") is not applied; "NOME;ID" is, and the search list preselects ID's entry.
TEST_P(FrameView, SavedOrderAppliedOnlyWhenEveryItemNamesAField)
{
  QXSUserSetup()->WriteValue(QStringLiteral("OrdenacaoVisao"), QStringLiteral("SalvaOrdenacao"), true);
  QXSUserSetup()->WriteValue(QStringLiteral("OrdenacaoVisao"), QStringLiteral("frPessoas"),
                             QStringLiteral("NOME DESC"));
  TQXSFrameView* f = Abre();
  EXPECT_TRUE(Ds.IndexFieldNames().isEmpty());
  Ds.First();
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), QStringLiteral("Carla"));
  Janela.reset();

  QXSUserSetup()->WriteValue(QStringLiteral("OrdenacaoVisao"), QStringLiteral("frPessoas"), QStringLiteral("NOME;ID"));
  f = Abre();
  EXPECT_EQ(Ds.IndexFieldNames(), QStringLiteral("NOME;ID"));
  Ds.First();
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), QStringLiteral("Ana"));
  EXPECT_EQ(f->eProcurarPor->currentText(), QStringLiteral("Código"));
  // closing writes the order in use back
  Ds.SetIndexFieldNames(QStringLiteral("ID"));
  Janela.reset();
  EXPECT_EQ(
      QXSUserSetup()->ReadValue(QStringLiteral("OrdenacaoVisao"), QStringLiteral("frPessoas"), QString()).toString(),
      QStringLiteral("ID"));
}

// The frame's buttons take the rights of the frame's own tag, not of its form's: a central
// action of (frame tag, Delete's tag 2) denied keeps Delete off over deletable rows; the
// form's tag has an action of its own that is not used. The spare buttons stay hidden. The
// grid's titles are in the active caption's colour.
TEST_P(FrameView, ButtonsFollowTheFramesOwnRightsTag)
{
  TAction doFrame, doForm;
  doFrame.Category = QStringLiteral("900");
  doFrame.Tag = 2;
  doFrame.SetHint(QStringLiteral("Excluir pessoa"));
  doForm.Category = QStringLiteral("700");
  doForm.Tag = 2;
  doForm.SetHint(QStringLiteral("Excluir do formulário"));
  doFrame.SetActionList(QXSFormSecurity()->ActionList());
  doForm.SetActionList(QXSFormSecurity()->ActionList());
  const TUserRightProc antes = UserRightProc;
  struct Volta {
    const TUserRightProc& P;
    ~Volta() { UserRightProc = P; }
  } volta{antes};
  const struct {
    bool Direito;
    bool Excluir;
  } casos[] = {{false, false}, {true, true}};
  for (const auto& c : casos) {
    UserRightProc = [&c](int Codigo, int Indice) { return Codigo == 900 && Indice == 2 ? c.Direito : true; };
    TQXSFrameView* f = Abre(700, 900);
    EXPECT_EQ(f->btnExcluir->isEnabled(), c.Excluir) << c.Direito;
    EXPECT_EQ(f->btnExcluir->toolTip(), QStringLiteral("Excluir pessoa"));
    for (int i = 1; i <= 8; ++i)
      EXPECT_TRUE(f->findChild<QToolButton*>(QStringLiteral("btnUser%1").arg(i))->isHidden());
    // moving keeps the right
    QTest::mouseClick(f->btnNext, Qt::LeftButton);
    EXPECT_EQ(f->btnExcluir->isEnabled(), c.Excluir) << c.Direito;
    EXPECT_EQ(f->Grid->horizontalHeader()->palette().color(QPalette::ButtonText),
              QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    Janela.reset();
  }
}

QX_INSTANTIATE_DB_TEST(FrameView);

}  // namespace
