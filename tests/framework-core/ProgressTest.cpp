/*
 * Runs TQXSProgress with its work given as OnExecute, and reads the labels, bar and button of its
 * window from inside that callback, while the work is going on. SetPosition(1) moves the position
 * on by one step, so the count line depends on how many calls came before it. Execute gives true
 * when the work ran to its end and false when an error or a confirmed cancel stopped it. Dialog
 * answers are queued in qxui::Script before the Execute that needs them.
 */
#include "QXSProgress.h"
#include "UiScript.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace {

// The count line after each step of a work of Max steps, for the steps asked.
QStringList CountLines(int Max, bool Absolute, const QList<int>& Steps, QList<int>* Repaints = nullptr)
{
  qxui::App();
  TQXSProgress p;
  p.SetAbsoluteInc(Absolute);
  QStringList lines;
  p.OnExecute = [&](QObject*) {
    p.SetMax(Max);
    QString last;
    // Steps must be ascending and not empty, since its last entry ends the loop: {1, 50, 100}
    // makes 100 calls and keeps three lines.
    for (int i = 1; i <= Steps.last(); ++i) {
      p.SetPosition(1);
      const QString now = p.Window()->cInc->text();
      // In absolute mode every position has its own text, so an unchanged label means the repaint
      // was skipped.
      if (Repaints && now != last)
        *Repaints << i;
      last = now;
      if (Steps.contains(i))
        lines << now;
    }
  };
  EXPECT_TRUE(p.Execute());
  return lines;
}

TEST(Progress, CountLineAsPercentOrPosition)
{
  EXPECT_EQ(CountLines(100, false, {1, 50, 100}), (QStringList{"1%", "50%", "100%"}));
  EXPECT_EQ(CountLines(100, true, {1, 2}), (QStringList{"1/100", "2/100"}));
  // beyond the maximum
  EXPECT_EQ(CountLines(4, false, {6}), (QStringList{"150%"}));
  // halves to the even neighbour: 1/8 = 12.5%, 3/8 = 37.5%
  EXPECT_EQ(CountLines(8, false, {1, 3}), (QStringList{"12%", "38%"}));
}

TEST(Progress, FiguresRepaintedEveryMaxDiv500PlusOneSteps)
{
  // 1000 / 500 + 1 = 3 gives steps 1, 4, 7, 10; 250000 / 500 + 1 = 501 gives 1, 502, 1003.
  QList<int> repaints;
  CountLines(1000, true, {10}, &repaints);
  EXPECT_EQ(repaints, (QList<int>{1, 4, 7, 10}));
  repaints.clear();
  CountLines(250000, true, {1003}, &repaints);
  EXPECT_EQ(repaints, (QList<int>{1, 502, 1003}));
}

TEST(Progress, EstimateIsATimeOfDay)
{
  // The total is Ms * Max / Position: 1 of 10 after one second gives 10 s, 9 of them left.
  struct Case {
    int Position, Max;
    qint64 Ms;
    const char* Text;
  } cases[] = {
      {1, 10, 1000, "Tempo Estimado:   Restante= 00:00:09    Total= 00:00:10"},
      {5, 10, 3600 * 1000, "Tempo Estimado:   Restante= 01:00:00    Total= 02:00:00"},
      {1, 25, 3600 * 1000, "Tempo Estimado:   Restante= 00:00:00    Total= 01:00:00"},  // 24 h and 25 h
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressEstimateText(c.Position, c.Max, c.Ms), QString::fromUtf8(c.Text));
}

TEST(Progress, MissingMaximumFailsAndIsShown)
{
  qxui::Script s;
  qxui::App();
  for (bool setZero : {false, true}) {
    TQXSProgress p;
    p.OnExecute = [&](QObject*) {
      if (setZero)
        p.SetMax(0);
      p.SetPosition(1);
    };
    s.Answer(mrOk, QStringLiteral("QXSProgress: Falta informar o valor de MaxCount"));
    EXPECT_FALSE(p.Execute());
  }
}

TEST(Progress, CancelAskedAndConfirmed)
{
  qxui::Script s;
  TQXSProgress p;
  p.CanCancel = true;
  p.SetCaption(QStringLiteral("Importando"));
  int done = 0;
  bool aborted = false;
  p.OnExecute = [&](QObject*) {
    EXPECT_EQ(p.Window()->Caption(), QStringLiteral("Importando"));
    EXPECT_EQ(p.Window()->cMessage->text(), QStringLiteral("Aguarde..."));
    p.SetMax(10);
    try {
      for (int i = 0; i < 10; ++i) {
        // The click at 3 is answered No, the one at 6 Yes, so only steps 0 to 5 are counted.
        if (i == 3 || i == 6)
          p.Window()->btnCancel->click();
        p.SetPosition(1);
        ++done;
      }
    } catch (...) {
      // Read here because the flag is false again once Execute returns; the rethrow lets Execute
      // end with false.
      aborted = TQXSProgress::Aborted();
      throw;
    }
  };
  s.Answer(mrNo, QStringLiteral("Confirma o cancelamento do processo?"));
  s.Answer(mrYes, QStringLiteral("Confirma o cancelamento do processo?"));
  EXPECT_FALSE(p.Execute());
  EXPECT_EQ(done, 6);
  EXPECT_TRUE(aborted);
  EXPECT_FALSE(TQXSProgress::Aborted());

  // answering No lets the work finish
  s.Answer(mrNo);
  done = 0;
  p.OnExecute = [&](QObject*) {
    p.SetMax(2);
    p.Window()->btnCancel->click();
    p.SetPosition(1);
    p.SetPosition(1);
    done = 2;
  };
  EXPECT_TRUE(p.Execute());
  EXPECT_EQ(done, 2);
}

TEST(Progress, WithoutCancelTheButtonIsCutOff)
{
  qxui::App();
  TQXSProgress p;
  p.SetMessage(QStringLiteral("antes"));
  p.OnExecute = [&](QObject*) {
    EXPECT_FALSE(p.Window()->btnCancel->isEnabled());
    EXPECT_FALSE(p.Window()->btnCancel->isVisible());
    EXPECT_EQ(p.Window()->height(), 104);
    // Execute starts with its own text, so a message set beforehand is not shown.
    EXPECT_EQ(p.Window()->cMessage->text(), QStringLiteral("Aguarde..."));
    EXPECT_EQ(p.Window()->cInc->text(), QStringLiteral("0%"));
    p.SetMax(1);
    p.SetMessage(QStringLiteral("item 1"));
    p.SetPosition(1);
    EXPECT_EQ(p.Window()->cMessage->text(), QStringLiteral("item 1"));
    EXPECT_EQ(p.Window()->cProgressBar->value(), 100);
  };
  EXPECT_TRUE(p.Execute());
}

}  // namespace
