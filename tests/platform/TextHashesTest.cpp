#include "db/TextHashes.h"
#include <gtest/gtest.h>
#include <vector>

// Statement texts made again for each opening of a form, equal but of data of their own: the
// hashes kept for those no longer held go, those still held are kept and found again.
TEST(TextHashes, TextsNoLongerHeldAreDroppedAndHeldOnesKept)
{
  const QString base = QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = %1");
  std::vector<QString> mantidos;
  for (int n = 0; n < 8; ++n) {
    mantidos.push_back(base.arg(n));
    QxTextHash(mantidos.back());
  }
  const int antes = QxKeptTextHashes();
  for (int abertura = 0; abertura < 20 * kTextHashesSweep; ++abertura) {
    const QString texto = base.arg(abertura % 8);
    EXPECT_EQ(QxTextHash(texto), qHash(texto, 0));
  }
  EXPECT_LE(QxKeptTextHashes(), antes + kTextHashesSweep);
  // the texts still held are kept: their hashes read from what was kept
  for (const QString& t : mantidos) {
    EXPECT_EQ(QxTextHash(t), qHash(t, 0));
    EXPECT_EQ(QxHashedText(t).Hash, qHash(t, 0));
  }
  EXPECT_LE(QxKeptTextHashes(), antes + kTextHashesSweep);
}
