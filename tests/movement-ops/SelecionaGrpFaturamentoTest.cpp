// The choice of a billing group, opened by its target as the billing opens it.
#include "SelecionaGrpFaturamento.h"
#include "Main.h"
#include "ModuloMovimentoFixture.h"
#include "QXSControls.h"
#include "RegistroOperacoesMov.h"
#include "UiScript.h"
#include "ui/Forms.h"
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace {

// Plays the user of the billing-group dialog, which is opened by name through CallModuleService.
// The target is registered before the test and removed after it, so the call must fall between the
// two. Each case refills the table, hooks the modal form, and then compares the answer, the rows
// listed and the number of dialogs shown.
class SelecionaGrpFaturamento : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    qxui::App();
    ModuloMovimentoSession::SetUp();
    RegistraOperacoesMovimento();
  }
  void TearDown() override
  {
    UnregisterModuleService(QStringLiteral("TfdSelecionaGrpFaturamento"));
    ModuloMovimentoSession::TearDown();
  }
};

// The company's groups are listed; the second one chosen with the keyboard and OK is the
// answer; Cancel answers nothing though a row is selected; a company without groups gets
// no dialog and nothing.
TEST_P(SelecionaGrpFaturamento, AnswersTheGroupChosenOrNothing)
{
  const struct {
    const char* Caso;
    bool Grupos;
    bool Confirma;
    QString Esperado;
  } casos[] = {
      {"escolhido com OK", true, true, QStringLiteral("G2")},
      {"cancelado", true, false, QString()},
      {"coligada sem grupos", false, true, QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    // Clears what the previous case inserted; the last case inserts nothing and needs the table
    // empty to see no dialog.
    Exec("DELETE FROM TGRPFATURAMENTO");
    if (c.Grupos)
      Exec(
          "INSERT INTO TGRPFATURAMENTO (CODCOLIGADA, GRPFATURAMENTO, DESCRICAO) VALUES (1, 'G1', 'Granitos'), (1, "
          "'G2', 'Mármores')");
    int mostrados = 0;
    QStringList listados;
    // The hook refers to locals of this iteration, so the earlier one is put back right after the
    // call, before they go out of scope.
    const TModalFormHook anterior = SetModalFormHook([&](TForm* F) {
      ++mostrados;
      auto* d = qobject_cast<TfdSelecionaGrpFaturamento*>(F);
      if (!d) {
        ADD_FAILURE() << "esperava o diálogo de grupos";
        // A form of another type is cancelled so that the modal call can return instead of waiting
        // for a user.
        F->SetModalResult(mrCancel);
        return;
      }
      EXPECT_EQ(d->Caption(), QStringLiteral("Seleciona Grupo de Faturamento"));
      TDataSet* ds = d->GRID->DataSet();
      for (ds->First(); !ds->Eof(); ds->Next())
        listados << ds->FieldByName(QStringLiteral("GRPFATURAMENTO"))->AsString() + u'=' +
                        ds->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
      // The listing loop ends past the last row; from the first row, G1, a single Key_Down reaches
      // G2.
      ds->First();
      QApplication::setActiveWindow(d);
      d->GRID->setFocus();
      QTest::keyClick(d->GRID, Qt::Key_Down);
      EXPECT_EQ(ds->FieldByName(QStringLiteral("GRPFATURAMENTO"))->AsString(), QStringLiteral("G2"));
      (c.Confirma ? d->btnOK : d->btnCancelar)->click();
    });
    const QVariant r = CallModuleService(QStringLiteral("TfdSelecionaGrpFaturamento"));
    SetModalFormHook(anterior);
    EXPECT_EQ(r.toString(), c.Esperado);
    EXPECT_EQ(mostrados, c.Grupos ? 1 : 0);
    const QStringList grupos{QStringLiteral("G1=Granitos"), QStringLiteral("G2=Mármores")};
    EXPECT_EQ(listados, c.Grupos ? grupos : QStringList());
  }
}

QX_INSTANTIATE_DB_TEST(SelecionaGrpFaturamento);

}  // namespace
