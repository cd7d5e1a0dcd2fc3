// The scrambled front-end password: a round trip, the width of the column, and no clear
// text kept.
#include "FLuPassword.h"
#include <QtCore/QSet>
#include <gtest/gtest.h>

namespace {

TEST(Password, ScramblesAndUnscramblesWithinTheColumn)
{
  TPassword p;
  EXPECT_EQ(p.Embaralha(QString()), QString());
  EXPECT_EQ(p.Desembaralha(QString()), QString());
  const char* senhas[] = {"1", "abc123", "Zz9!~ q"};
  for (const char* s : senhas) {
    SCOPED_TRACE(s);
    const QString senha = QString::fromLatin1(s);
    QSet<QString> formas;
    for (int i = 0; i < 40; ++i) {
      const QString e = p.Embaralha(senha);
      EXPECT_EQ(e.size(), 1 + 2 * senha.size());
      if (senha.size() > 2) {
        EXPECT_FALSE(e.contains(senha));
      }
      for (QChar c : e)
        EXPECT_TRUE(c.unicode() >= 32 && c.unicode() < 127) << int(c.unicode());
      EXPECT_EQ(p.Desembaralha(e), senha.trimmed());
      formas << e;
    }
    // the start is drawn at random: the same password is kept in several forms
    EXPECT_GT(formas.size(), 1);
  }
  // seven characters fill the fifteen of TVEN.SENHA; trailing blanks are lost
  EXPECT_EQ(p.Embaralha(QStringLiteral("1234567")).size(), 15);
  EXPECT_EQ(p.Desembaralha(p.Embaralha(QStringLiteral("ab  "))), QStringLiteral("ab"));
  // a start that is not a digit reads as the first multiplier
  EXPECT_EQ(p.Desembaralha(QStringLiteral("x")), QString());
}

}  // namespace
