/*
 * Works the unit list and its form from the menu, then checks the rows in TUND and the factor that
 * ConverteUnidade returns. Each test starts with the same three units and an open list. The
 * module's caches are cleared on both sides of a test, because units kept from one database would
 * otherwise answer for another. Messages are answered by a qxui::Script queued before the action
 * that raises them.
 */
#include "CadastrosMenuFixture.h"
#include "LookupTyping.h"
#include "MDCacheAPI.h"
#include "MDParametros.h"
#include "MDdUnidade.h"
#include "MDvUnidade.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "UiScript.h"
#include <gtest/gtest.h>

namespace {

class UnidadesMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    LimpaCachesModulo();  // nothing kept of another database
    // UN and KG are their own base with factor 1, while T derives from KG, so 1 T is 1000 KG. The
    // rows go in before the list opens so that it finds them.
    Exec(
        QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO, EBASE, NCASASDECIMAIS) "
                       "VALUES ('UN', 'Unidade', 'UN', 1, 1, 0), ('KG', 'Quilo', 'KG', 1, 1, 3), "
                       "('T', 'Tonelada', 'KG', 1000, 0, 3)"));
    Lista = Abre<TfvUnidadeExt>("mnuUnd");
    // A fatal failure in SetUp keeps the test body from running, so the tests use Lista without
    // checking it again.
    ASSERT_NE(Lista, nullptr);
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    LimpaCachesModulo();
  }
  TfdUnidadeExt* Novo() { return Clica<TfdUnidadeExt>(Lista, "btnNovo"); }
  // Meant for saves that succeed: it queues no answer beyond the optional confirmation, so the
  // refusal test builds its own script.
  void Salva(TfdUnidade* F)
  {
    qxui::Script s;
    if (UsuarioAtual.ConfirmaBtnOk)
      s.Answer(mrYes);
    F->btnOK->click();
    QCoreApplication::processEvents();
  }
  TfvUnidadeExt* Lista = nullptr;
};

// A new unit typed with blanks around its code is saved trimmed, with base "UN" and factor 1.
// Until it has a description its form is titled "Unidade".
TEST_P(UnidadesMenu, ANewUnitIsSavedTrimmedWithItsDefaults)
{
  TfdUnidadeExt* f = Novo();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Unidade");
  EXPECT_TRUE(f->cCODUND->isEnabled());
  Digita(f->cCODUND, QStringLiteral(" CX "));
  Digita(f->cDESCRICAO, QStringLiteral("Caixa"));
  Salva(f);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TUND WHERE CODUND = 'CX'").toInt(), 1);
  EXPECT_EQ(Valor("SELECT CODUNDBASE FROM TUND WHERE CODUND = 'CX'").toString(), "UN");
  EXPECT_DOUBLE_EQ(Valor("SELECT FATORCONVERSAO FROM TUND WHERE CODUND = 'CX'").toDouble(), 1.0);
  // Having UN as base does not make the new unit a base itself.
  EXPECT_EQ(Valor("SELECT EBASE FROM TUND WHERE CODUND = 'CX'").toInt(), 0);
}

// A factor of 0 or below is refused with its message and nothing is stored; a base unit
// typed into its search is kept.
TEST_P(UnidadesMenu, ZeroAndNegativeFactorsAreRefused)
{
  struct Caso {
    const char* Fator;
    const char* Mensagem;
  } casos[] = {{"0", "O Fator de Conversão tem que ser diferente de zero"},
               {"-2", "O Fator de Conversão tem que ser maior que zero"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Fator);
    TfdUnidadeExt* f = Novo();
    ASSERT_NE(f, nullptr);
    Digita(f->cCODUND, QStringLiteral("G"));
    Digita(f->cFATORCONVERSAO, QString::fromLatin1(c.Fator));
    {
      qxui::Script s;
      if (UsuarioAtual.ConfirmaBtnOk)
        s.Answer(mrYes);
      // Queued after the confirmation because the factor is checked only once the user has
      // confirmed the save.
      s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      f->btnOK->click();
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TUND WHERE CODUND = 'G'").toInt(), 0);
    // The refused record is still pending in the dataset. It is discarded before the form closes,
    // so that the next case starts from a new one.
    f->GetDataSet()->Cancel();
    f->Close();
    QCoreApplication::processEvents();
  }
  TfdUnidadeExt* f = Novo();
  ASSERT_NE(f, nullptr);
  Digita(f->cCODUND, QStringLiteral("G"));
  TypeIntoSearch(f->cCODUNDBASE, QStringLiteral("KG"));
  // Typed with a decimal comma and stored as 0.001, so 1 G is 0.001 KG. Factors below 1 are valid
  // as long as they are positive.
  Digita(f->cFATORCONVERSAO, QStringLiteral("0,001"));
  Salva(f);
  EXPECT_EQ(Valor("SELECT CODUNDBASE FROM TUND WHERE CODUND = 'G'").toString(), "KG");
  EXPECT_DOUBLE_EQ(Valor("SELECT FATORCONVERSAO FROM TUND WHERE CODUND = 'G'").toDouble(), 0.001);
}

// Five decimal places put back the value the field showed when clicked; four are accepted.
TEST_P(UnidadesMenu, FiveDecimalPlacesArePutBack)
{
  TfdUnidadeExt* f = Novo();
  ASSERT_NE(f, nullptr);
  Digita(f->cCODUND, QStringLiteral("ML"));
  QTest::mouseClick(f->cNCASASDECIMAIS, Qt::LeftButton);
  {
    qxui::Script s;
    // The message comes while the field is being filled and not on save, so the script has to
    // cover the typing.
    s.Answer(mrYes, QStringLiteral("Máximo de 4 casas !"));
    Digita(f->cNCASASDECIMAIS, QStringLiteral("5"));
  }
  // Lets anything the refusal has queued run before the text and the focus are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(f->cNCASASDECIMAIS->text(), "0");
  EXPECT_TRUE(f->cNCASASDECIMAIS->hasFocus());
  Digita(f->cNCASASDECIMAIS, QStringLiteral("4"));
  Salva(f);
  EXPECT_EQ(Valor("SELECT NCASASDECIMAIS FROM TUND WHERE CODUND = 'ML'").toInt(), 4);
}

// A base unit cannot be deleted; a derived one can. A changed factor is seen by the next
// conversion, and an existing unit's code cannot be edited.
TEST_P(UnidadesMenu, BaseUnitsStayAndAChangedFactorIsSeenAtOnce)
{
  // Besides checking the factor, this makes the module read T before the edit, so a stale 1000
  // would show up in the second conversion below.
  EXPECT_DOUBLE_EQ(ConverteUnidade(QStringLiteral("T"), QStringLiteral("KG")), 1000.0);
  TDataSet* d = Lista->GetDataSet();
  ASSERT_TRUE(d->Locate(QStringLiteral("CODUND"), QStringLiteral("KG")));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    // The base unit check comes after the question, so both dialogs appear even though the
    // deletion is refused.
    s.Answer(mrOk, QStringLiteral("Unidade base não pode ser excluída !"));
    Lista->btnExcluir->click();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TUND WHERE CODUND = 'KG'").toInt(), 1);

  ASSERT_TRUE(d->Locate(QStringLiteral("CODUND"), QStringLiteral("T")));
  TfdUnidadeExt* f = Clica<TfdUnidadeExt>(Lista, "btnEditar");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Tonelada");
  // The code is locked on the dataset's field, which holds whatever control is bound to it.
  EXPECT_TRUE(f->GetDataSet()->FieldByName(QStringLiteral("CODUND"))->ReadOnly);
  Digita(f->cFATORCONVERSAO, QStringLiteral("500"));
  Salva(f);
  EXPECT_DOUBLE_EQ(Valor("SELECT FATORCONVERSAO FROM TUND WHERE CODUND = 'T'").toDouble(), 500.0);
  // The test clears no cache here: saving the form must itself make the old factor give way to
  // 500.
  EXPECT_DOUBLE_EQ(ConverteUnidade(QStringLiteral("T"), QStringLiteral("KG")), 500.0);

  // Located again so that the deletion does not depend on where the edit left the list.
  ASSERT_TRUE(d->Locate(QStringLiteral("CODUND"), QStringLiteral("T")));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    Lista->btnExcluir->click();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TUND WHERE CODUND = 'T'").toInt(), 0);
}

QX_INSTANTIATE_DB_TEST(UnidadesMenu);

}  // namespace
