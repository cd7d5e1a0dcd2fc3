#include "EDTVALUE.h"
#include "UiScript.h"
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Keystrokes typed into a numeric edit, then Tab: the text and number while typing and
// after leaving.
TEST(EditValue, KeystrokesTextAndValueWhileTypingAndAfterLeaving)
{
  ASSERT_NE(qxui::App(), nullptr);
  struct Caso {
    TValueType Tipo;
    bool Negativo;
    bool Nulo;
    const char* Teclas;
    const char* Texto;  // while typing
    double Valor;
    const char* TextoSaida;  // after leaving
    double ValorSaida;
  } const casos[] = {
      {vtFloat, false, false, "1.5", "1,5", 1.5, "1,50", 1.5},
      {vtFloat, false, false, "1,5", "1,5", 1.5, "1,50", 1.5},
      // a second separator, a letter and a minus without AllowNegative are dropped
      {vtFloat, false, false, "1,2,3a-", "1,23", 1.23, "1,23", 1.23},
      {vtFloat, true, false, "-5", "-5", 5, "-5,00", -5},
      {vtInteger, true, false, "-5", "-5", -5, "-5,00", -5},
      // no separator in an integer control
      {vtInteger, false, false, "12,5", "125", 125, "125,00", 125},
      // an empty text keeps the last number; with AllowNull it is 0
      {vtFloat, false, false, "", "", 0, "0,00", 0},
      {vtFloat, false, true, "", "", 0, "0,00", 0},
      // a text that does not convert shows the number kept while typing
      {vtFloat, true, false, "5-", "5-", 5, "5,00", 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Teclas);
    QWidget janela;
    auto* l = new QVBoxLayout(&janela);
    auto* e = new TeditValue(&janela);
    auto* outro = new QLineEdit(&janela);
    l->addWidget(e);
    l->addWidget(outro);
    e->SetValueType(c.Tipo);
    e->SetAllowNegative(c.Negativo);
    e->SetAllowNull(c.Nulo);
    janela.show();
    QApplication::setActiveWindow(&janela);
    e->setFocus();
    QTest::keyClicks(e, QString::fromLatin1(c.Teclas));
    EXPECT_EQ(e->text(), QString::fromLatin1(c.Texto));
    EXPECT_DOUBLE_EQ(e->Value(), c.Valor);
    EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_TRUE(outro->hasFocus());
    EXPECT_EQ(e->text(), QString::fromLatin1(c.TextoSaida));
    EXPECT_DOUBLE_EQ(e->Value(), c.ValorSaida);
    EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  }
}

// Value set by the host shows thousands; leaving shows the plain number; the same number
// again leaves the text alone; an integer control keeps the number it was given.
TEST(EditValue, ValueSetShowsThousandsAndLeavingShowsThePlainNumber)
{
  ASSERT_NE(qxui::App(), nullptr);
  QWidget janela;
  auto* l = new QVBoxLayout(&janela);
  auto* e = new TeditValue(&janela);
  auto* i = new TeditValue(&janela);
  auto* outro = new QLineEdit(&janela);
  l->addWidget(e);
  l->addWidget(i);
  l->addWidget(outro);
  janela.show();
  QApplication::setActiveWindow(&janela);
  e->setText(QStringLiteral("desenho"));
  e->SetValue(0);
  EXPECT_EQ(e->text(), QStringLiteral("desenho"));
  e->SetValue(1234.5);
  EXPECT_EQ(e->text(), QStringLiteral("1.234,50"));
  EXPECT_DOUBLE_EQ(e->Value(), 1234.5);
  e->SetDecimalPlaces(3);
  e->SetValue(1234567.125);
  EXPECT_EQ(e->text(), QStringLiteral("1.234.567,125"));
  e->setFocus();
  QTest::keyClick(e, Qt::Key_Tab);
  EXPECT_EQ(e->text(), QStringLiteral("1234567,125"));
  EXPECT_DOUBLE_EQ(e->Value(), 1234567.125);

  i->SetValueType(vtInteger);
  i->SetDecimalPlaces(0);
  i->SetValue(1234);
  EXPECT_EQ(i->text(), QStringLiteral("1.234"));
  EXPECT_DOUBLE_EQ(i->Value(), 1234);
  i->setFocus();
  QTest::keyClick(i, Qt::Key_Tab);
  EXPECT_EQ(i->text(), QStringLiteral("1234"));
  EXPECT_DOUBLE_EQ(i->Value(), 1234);
}

}  // namespace
