#include "Calculadora.h"
#include "QXSControls.h"
#include "QXSMidas.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <cmath>

namespace {

class Calculator : public ::testing::Test {
protected:
  QString Visor() const { return Calc->VisorText().trimmed(); }

  bool FApp = qxui::App() != nullptr;
  std::unique_ptr<Tfrmcalc> Calc = std::make_unique<Tfrmcalc>();
};

TEST_F(Calculator, EvaluatesWithPrecedenceAndParentheses)
{
  struct Case {
    const char* Keys;
    double Result;
  };
  const Case cases[] = {
      {"2+3*4=", 14},  {"2*3+4=", 10},       {"2+*3=", 6},         {"(2+3)*4=", 20},    {"((1+2)*3)=", 9},
      {"200*5%=", 10}, {"10-4-3=", 3},       {"8/4/2=", 1},        {"1,5+2.25=", 3.75}, {"9R", 3},
      {"7T+10=", 3},   {"2*(3+(4-1))=", 12}, {"12345\b6=", 12346}, {"0,1+0,2=", 0.3},
  };
  for (const Case& c : cases) {
    Calc->Key(u'C');
    Calc->Keys(QString::fromLatin1(c.Keys));
    EXPECT_NEAR(Calc->CurrentValue(), c.Result, 1e-12) << c.Keys;
    EXPECT_EQ(Calc->ParenDepth(), 0) << c.Keys;
  }
  Calc->Keys("C0,1+0,2=");
  EXPECT_EQ(Visor(), "+0,3");
}

TEST_F(Calculator, ParenthesesAreLimitedAndBalanced)
{
  Calc->Key(u'C');
  Calc->Key(u')');  // none open: refused
  EXPECT_EQ(Calc->ParenDepth(), 0);
  for (int i = 0; i < 21; ++i)
    Calc->Key(u'(');
  EXPECT_EQ(Calc->ParenDepth(), 20);
  EXPECT_EQ(Calc->edtparent->text(), QString(20, u'('));
  Calc->Keys("1+2=");
  EXPECT_EQ(Calc->CurrentValue(), 3);
  EXPECT_TRUE(Calc->edtparent->text().isEmpty());
}

// Division by zero is reported once, does not hang, and leaves the calculator usable.
TEST_F(Calculator, DivisionByZeroIsReportedAndTheCalculatorStaysUsable)
{
  qxui::Script script;
  script.Answer(mrOk, "divisao por zero");
  Calc->Keys("C1/0=");
  EXPECT_EQ(Calc->CurrentValue(), 1);
  script.Answer(mrOk, "divisao por zero");
  Calc->Keys("C5+8/0+");  // the pending calculation is dropped
  Calc->Keys("C2+3=");
  EXPECT_EQ(Calc->CurrentValue(), 5);

  script.Answer(mrOk, "Raiz num. negativo");
  Calc->Keys("C4TR");
  EXPECT_EQ(Calc->CurrentValue(), -4);
}

TEST_F(Calculator, MemoryRegisters)
{
  Calc->Keys("C42S3");
  EXPECT_EQ(Calc->Register(3), 42);
  EXPECT_TRUE(Calc->edtstatus->text().isEmpty());
  Calc->Keys("C7L3");
  EXPECT_EQ(Calc->CurrentValue(), 42);
  Calc->Keys("+1=");
  EXPECT_EQ(Calc->CurrentValue(), 43);
  Calc->Keys("SX");  // a letter cancels the store
  EXPECT_EQ(Calc->Register(3), 42);
  EXPECT_FALSE(Calc->Transferred());
  Calc->Keys("S9");
  EXPECT_EQ(Calc->Register(9), 43);
}

TEST_F(Calculator, HoursModeAddsTimes)
{
  Calc->SetHoursMode(true);
  EXPECT_FALSE(Calc->btntimes->isEnabled());
  EXPECT_FALSE(Calc->btnleftpar->isEnabled());
  struct Case {
    const char* Keys;
    double Result;
  };
  const Case cases[] = {
      {"1,45+0,30=", 2.15},  {"1,50+0,20=", 2.10}, {"2,00-0,30=", 1.30},
      {"0,30-1,00=", -0.30}, {"1,456=", 1.45},  // a third digit after the separator is refused
      {"1,6=", 1},  // tens of minutes are 0 to 5
      {"3*2=", 32},  // "*" is off in the hours mode
  };
  for (const Case& c : cases) {
    Calc->Key(u'C');
    Calc->Keys(QString::fromLatin1(c.Keys));
    EXPECT_NEAR(Calc->CurrentValue(), c.Result, 1e-9) << c.Keys;
  }
  EXPECT_EQ(Tfrmcalc::HoursToMinutes(2.15), 135);
  EXPECT_EQ(Tfrmcalc::MinutesToHours(135), 2.15);
}

TEST_F(Calculator, EntryLimits)
{
  Calc->Keys("C12345678901234567");  // 15 whole digits at most
  EXPECT_EQ(Calc->CurrentValue(), 123456789012345.0);
  Calc->Keys("C1,2,3");  // one separator
  EXPECT_DOUBLE_EQ(Calc->CurrentValue(), 1.23);
  Calc->Keys("C1234");
  EXPECT_EQ(Visor(), "+1.234");
}

TEST_F(Calculator, DisplayNeverShowsAnotherNumber)
{
  struct Case {
    double Value;
    const char* Text;
  };
  const Case cases[] = {
      {0, "+0,"}, {14, "+14,"}, {-1234.5, "-1.234,5"}, {12345678901.0, "+12.345.678.901,"}, {0.25, "+0,25"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Tfrmcalc::FormatVisor(c.Value).trimmed(), c.Text) << c.Value;

  for (double v : {123456789012345.0, 1e20, -9.87654321e30, 1.5e-9, 1e300}) {
    bool overflow = false;
    const QString s = Tfrmcalc::FormatVisor(v, &overflow);
    EXPECT_TRUE(overflow) << v;
    EXPECT_LE(s.size(), 16);
    QString n = s.trimmed();
    n.replace(u',', u'.');
    EXPECT_NEAR(n.toDouble() / v, 1.0, 1e-6) << s.toStdString();
  }
  bool overflow = false;
  EXPECT_EQ(Tfrmcalc::FormatVisor(INFINITY, &overflow), QString(16, u'*'));
  EXPECT_TRUE(overflow);
}

TEST_F(Calculator, TapeRecordsResults)
{
  Calc->SetTapeVisible(true);
  Calc->Keys("C2+3*4=");
  EXPECT_EQ(Calc->TapeLines(), (QStringList{"             +2, +", "             +3, *", "            +14, ="}));
  Calc->Keys("5+-");  // "-" replaces "+" on the tape too
  EXPECT_EQ(Calc->TapeLines().last(), "             +5, -");
  EXPECT_EQ(Calc->TapePrintLines().first(), "Impressao de fita da calculadora");
  Calc->LimparFita();
  EXPECT_TRUE(Calc->TapeLines().isEmpty());
  Calc->SetTapeVisible(false);
  Calc->Keys("C1+");
  EXPECT_TRUE(Calc->TapeLines().isEmpty());
}

// ---------------------------------------------------------------------------
// Opening and transferring

class CalculatorTransfer : public ::testing::Test {
protected:
  void SetUp() override
  {
    Ds.FieldDefs()->Add("ID", ftInteger);
    Ds.FieldDefs()->Add("VALOR", ftFloat);
    Ds.CreateDataSet();
    Ds.AppendRecord({1, 2.5});
    Ds.First();
    Src.SetDataSet(&Ds);
    Edit = new TQXSDBEdit(&Host);
    Edit->SetDataSource(&Src);
    Edit->SetDataField("VALOR");
  }
  void TearDown() override { SetModalFormHook(nullptr); }

  // Opens the calculator; Keys are typed in it once it is on screen.
  bool Run(TCalc& C, const QString& Keys, QWidget* Target)
  {
    SetModalFormHook([Keys, Target](TForm* F) {
      auto* calc = qobject_cast<Tfrmcalc*>(F);
      ASSERT_NE(calc, nullptr);
      calc->SetTarget(Target);
      for (QChar k : Keys) {
        if (k == u'\x1b') {
          QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QCoreApplication::sendEvent(calc, &esc);
        } else {
          QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
          QCoreApplication::sendEvent(calc, &press);
        }
      }
    });
    return ExecutaCalculadora(&C, true);
  }

  bool FApp = qxui::App() != nullptr;
  TQXSClientDataSet Ds;
  TQXSDataSource Src;
  QWidget Host;
  TQXSDBEdit* Edit = nullptr;
};

TEST_F(CalculatorTransfer, TransferWritesIntoTheActiveFieldAndTheClipboard)
{
  TCalc c;
  c.Value = 10;
  EXPECT_TRUE(Run(c, "*3+0,5=x", Edit));
  EXPECT_DOUBLE_EQ(c.Value, 30.5);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "30,5");
  EXPECT_EQ(Ds.State(), dsEdit);
  Ds.Post();
  EXPECT_DOUBLE_EQ(Ds.FieldByName("VALOR")->AsFloat(), 30.5);

  c.Value = 0;
  EXPECT_TRUE(Run(c, "1234567=x", Edit));  // whole numbers go without separators
  Ds.Post();
  EXPECT_DOUBLE_EQ(Ds.FieldByName("VALOR")->AsFloat(), 1234567);

  QLineEdit plain(&Host);
  EXPECT_TRUE(Run(c, "7x", &plain));
  EXPECT_EQ(plain.text(), "7");
}

TEST_F(CalculatorTransfer, ReadOnlyTargetsGetNothingButTheClipboard)
{
  TCalc c;
  Edit->SetReadOnly(true);
  EXPECT_TRUE(Run(c, "42x", Edit));
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "42");
  Edit->SetReadOnly(false);

  Ds.FieldByName("VALOR")->ReadOnly = true;
  EXPECT_TRUE(Run(c, "43x", Edit));
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_DOUBLE_EQ(Ds.FieldByName("VALOR")->AsFloat(), 2.5);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "43");
}

TEST_F(CalculatorTransfer, HugeResultsTransferTheWholeValue)
{
  TCalc c;
  c.Value = 0;
  EXPECT_TRUE(Run(c, "123456789012345*1000=x", Edit));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "123456789012345000");
  EXPECT_DOUBLE_EQ(c.Value, 123456789012345000.0);
}

TEST_F(CalculatorTransfer, EscapeLeavesTheValueUnchanged)
{
  TCalc c;
  c.Value = 7;
  EXPECT_FALSE(Run(c, "99+1=\x1b", Edit));
  EXPECT_EQ(c.Value, 7);
  EXPECT_EQ(Ds.State(), dsBrowse);
}

}  // namespace
