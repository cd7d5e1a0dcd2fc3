/*
 * Checks the dialog that edits one complementary field: which editor it offers, how typed text
 * reaches the row, and how bad input is refused. SetUp creates a table with one column per case,
 * describes the columns in GDEFCOMPL, and gives Lista the layout of the rows being edited. Edita
 * appends a row to Lista, opens the dialog on its VALUE field and runs the test's steps from a
 * modal form hook. The tests then read the result from the row that Edita left current.
 */
#include "ModuleSession.h"
#include "PLdValCompl.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// Complementary fields of a table of its own listed as FIELDNAME / VALUE / DATATYPE rows.
class ValComplTest : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    // S60 and S61 differ by one character to sit on either side of the limit between the
    // single-line editor and the memo.
    Exec(
        QStringLiteral("CREATE TABLE ZVCCOMPL (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, "
                       "S60 VARCHAR(60), S61 VARCHAR(61), DT TIMESTAMP, N INTEGER, R NUMERIC(15,4), V VARCHAR(10), "
                       "PRIMARY KEY (CODCOLIGADA, IDMOV))"));
    const struct {
      const char *Coluna, *Descricao, *Tabela;
    } defs[] = {{"S60", "Curto", ""},    {"S61", "Longo", ""}, {"DT", "Entrega", ""},
                {"N", "Quantidade", ""}, {"R", "Peso", ""},    {"V", "Cor", "CORES"}};
    // A blank table name is bound as NULL, not as empty text, in CODTABDINAM.
    for (const auto& d : defs)
      Exec(QStringLiteral(
               "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, CODTABDINAM, "
               "CODCOLTABDINAM, APLICTABDINAM) VALUES (1, 'T', 'ZVCCOMPL', :1, :2, :3, 1, 'T')"),
           {QString::fromLatin1(d.Coluna), QString::fromUtf8(d.Descricao),
            *d.Tabela ? QVariant(QString::fromLatin1(d.Tabela)) : QVariant()});
    // Each item is split at the equals sign, so "VM=Vermelho" gives code VM and description
    // Vermelho. VM goes in before AZ so that the test of the list's order does not pass by
    // insertion order alone.
    for (const char* item : {"VM=Vermelho", "AZ=Azul"})
      Exec(QStringLiteral("INSERT INTO GCONSIST (CODCOLIGADA, APLICACAO, CODTABELA, CODCLIENTE, DESCRICAO) "
                          "VALUES (1, 'T', 'CORES', :1, :2)"),
           {QString::fromLatin1(item).section('=', 0, 0), QString::fromLatin1(item).section('=', 1)});
    Lista.FieldDefs()->Add("FIELDNAME", ftString, 30);
    // VALUE is text whatever the DATATYPE, which is why numbers and dates are compared as strings.
    Lista.FieldDefs()->Add("VALUE", ftString, 255);
    Lista.FieldDefs()->Add("DATATYPE", ftInteger);
    Lista.CreateDataSet();
  }
  void TearDown() override
  {
    SetModalFormHook(FHookAnterior);
    ModuleSession::TearDown();
  }
  // Opens the dialog on the row of the column; Drive runs while it is shown.
  void Edita(const char* Coluna, int Tipo, const std::function<void(TfdValCompl*)>& Drive)
  {
    // A fresh row for each call keeps a value left by an earlier case out of the next one.
    Lista.Append();
    Lista.FieldByName("FIELDNAME")->SetAsString(QString::fromLatin1(Coluna));
    Lista.FieldByName("DATATYPE")->SetAsInteger(Tipo);
    Lista.Post();
    bool visto = false;
    FHookAnterior = SetModalFormHook([&](TForm* F) {
      auto* d = qobject_cast<TfdValCompl*>(F);
      ASSERT_NE(d, nullptr);
      visto = true;
      Drive(d);
      // Steps that leave the dialog open, as after a refused value, still need it closed, or the
      // modal call would not return.
      if (d->ModalResult() == mrNone)
        d->btnCancelar->click();
    });
    EditaValorComplementarAtual(QStringLiteral("ZVCCOMPL"), QString::fromLatin1(Coluna), Lista.FieldByName("VALUE"),
                                Tipo, &Lista, false);
    // Without this check, a dialog that never opened would let the test pass with none of its
    // steps run.
    EXPECT_TRUE(visto);
  }

  TQXSClientDataSet Lista;

private:
  TModalFormHook FHookAnterior;
};

// The size decides between cValor (60) and cValorMemo (61), and the type brings in cValorData. V
// is a plain string too, but its definition names the table CORES, so it gets cValorLkp.
TEST_P(ValComplTest, TheEditorFollowsTheTypeAndTheSize)
{
  const struct {
    const char* Coluna;
    int Tipo;
    const char* Editor;
    int Altura, Maximo;
  } casos[] = {{"S60", ftString, "cValor", 140, 60},
               {"S61", ftString, "cValorMemo", 215, 61},
               {"DT", ftDateTime, "cValorData", 140, 0},
               {"N", ftInteger, "cValor", 140, 0},
               {"V", ftString, "cValorLkp", 140, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Coluna);
    Edita(c.Coluna, c.Tipo, [&](TfdValCompl* d) {
      ASSERT_NE(d->Editor(), nullptr);
      EXPECT_EQ(d->Editor()->objectName(), QLatin1String(c.Editor));
      EXPECT_TRUE(d->Editor()->isVisible());
      EXPECT_EQ(d->height(), c.Altura);
      // N also uses cValor, but its Maximo of 0 means that no length is checked.
      if (QLatin1String(c.Editor) == QLatin1String("cValor") && c.Maximo) {
        EXPECT_EQ(d->cValor->maxLength(), c.Maximo);
      }
      if (QLatin1String(c.Editor) == QLatin1String("cValorMemo")) {
        EXPECT_EQ(d->cValorMemo->MaxLength, c.Maximo);
      }
      if (c.Tipo == ftInteger) {
        EXPECT_EQ(d->cValor->width(), 112);
      }
      EXPECT_TRUE(d->lValor->text().endsWith(":"));
    });
  }
}

TEST_P(ValComplTest, TypedValuesReachTheRowOnOK)
{
  Edita("S60", ftString, [](TfdValCompl* d) {
    EXPECT_EQ(d->Caption(), "Curto");
    EXPECT_EQ(d->lValor->text(), "Curto:");
    QTest::keyClicks(d->cValor, "granito");
    d->btnOK->click();
  });
  EXPECT_EQ(Lista.FieldByName("VALUE")->AsString(), "granito");
  // the drop-down lists the codes in order and Enter confirms the dialog
  Edita("V", ftString, [](TfdValCompl* d) {
    QStringList codigos;
    // Reads the codes from the dialog's own dataset, the one behind the drop-down.
    for (d->GConsist->First(); !d->GConsist->Eof(); d->GConsist->Next())
      codigos << d->GConsist->FieldByName("CODCLIENTE")->AsString();
    EXPECT_EQ(codigos, (QStringList{"AZ", "VM"}));
    EXPECT_TRUE(d->btnTabDinam->isVisible());
    qxui::Script s;
    s.Answer(mrYes);  // the user confirms the change
    // Alt+Down opens the list, End goes to the last code and Return takes it; with AZ and VM in
    // order, that is VM.
    QTest::keyClick(d->cValorLkp, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(d->cValorLkp, Qt::Key_End);
    QTest::keyClick(d->cValorLkp, Qt::Key_Return);
  });
  EXPECT_EQ(Lista.FieldByName("VALUE")->AsString(), "VM");
}

TEST_P(ValComplTest, AValueOfTheWrongTypeIsRefusedAndEmptied)
{
  // Each text fails for its own type: a letter in an integer, two commas in a real, and a date
  // whose first two pairs are both 13, so neither can be a month.
  const struct {
    const char* Coluna;
    int Tipo;
    const char *Texto, *Mensagem;
  } casos[] = {{"N", ftInteger, "12a", "Campo inteiro com valor inválido !"},
               {"R", ftBCD, "1,2,3", "Campo real com valor inválido !"},
               {"DT", ftDateTime, "13132024", "Campo data com valor inválido !"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Coluna);
    Edita(c.Coluna, c.Tipo, [&](TfdValCompl* d) {
      qxui::Script s;
      s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      QTest::keyClicks(d->Editor(), QString::fromLatin1(c.Texto));
      d->btnOK->click();
      EXPECT_EQ(d->ModalResult(), mrNone) << "the dialog stays open";
      // Read while the dialog is still open, so the emptying comes from the refusal and not from
      // Cancelar. Blanks count as empty.
      EXPECT_TRUE(Lista.FieldByName("VALUE")->AsString().trimmed().isEmpty());
    });
  }
  // a good value passes, and after the dialog the field validates as before
  Edita("N", ftInteger, [](TfdValCompl* d) {
    QTest::keyClicks(d->cValor, "42");
    d->btnOK->click();
  });
  EXPECT_EQ(Lista.FieldByName("VALUE")->AsString(), "42");
  EXPECT_FALSE(bool(Lista.FieldByName("VALUE")->OnChange));
  // The row is of integer type, yet it must now take "x" from code: the check belongs to the
  // dialog and ends with it. No answer is scripted for a message here.
  Lista.Edit();
  Lista.FieldByName("VALUE")->SetAsString("x");
  Lista.Post();
}

QX_INSTANTIATE_DB_TEST(ValComplTest);

}  // namespace
