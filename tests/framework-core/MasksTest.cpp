/*
 * Runs tables of cases through the functions that split, test and format hierarchical codes such
 * as 1.01.001 against masks such as ##.###. Separators bound the levels, the other mask characters
 * say what may stand at a position, and formatting pads short numeric levels with zeros on the
 * left.
 */
#include "QXSMask.h"
#include <gtest/gtest.h>

namespace {
QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }
}  // namespace

TEST(CodeMask, LevelsAndParents)
{
  // A separator starts a new level even with nothing before or after it: (27) 3333-4444 has four
  // separators and so five levels. The parent drops trailing separators first and then the last
  // level, so 1.01. becomes 1.01 and then 1.
  struct Case {
    const char* text;
    int levels;
    const char* parent;
    const char* noSeparators;
  } cases[] = {
      {"1.01.001", 3, "1.01", "101001"},
      {"1", 1, "", "1"},
      {"1.01.", 3, "1", "101"},
      {"", 1, "", ""},
      {"(27) 3333-4444", 5, "(27) 3333", "2733334444"},
      {"A/B:C,D", 4, "A/B:C", "ABCD"},
      {"...", 4, "", ""},
      {"01.02.003 - ", 6, "01.02", "0102003"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContaNiveisMascara(S(c.text)), c.levels) << c.text;
    EXPECT_EQ(CodigoPai(S(c.text)), S(c.parent)) << c.text;
    EXPECT_EQ(UltimoNivelMascara(S(c.text)), S(c.parent)) << c.text;
    EXPECT_EQ(RemoveSeparadoresMascara(S(c.text)), S(c.noSeparators)) << c.text;
  }
  EXPECT_EQ(TextoDoNivel(S("1.01.001"), 1), S("1"));
  EXPECT_EQ(TextoDoNivel(S("1.01.001"), 3), S("001"));
  EXPECT_EQ(TextoDoNivel(S("1.01.001"), 4), QString());
  EXPECT_EQ(TextoDoNivel(S("1.01.001"), 0), QString());

  // Positions count from 1 and a separator belongs to the level after it: position 3 of ##.### is
  // the point, so level 2. Positions below 1 give level 1, those past the end -1.
  EXPECT_EQ(NivelDaPosicao(S("##.###"), 3), 2);
  EXPECT_EQ(NivelDaPosicao(S("##.###"), 2), 1);
  EXPECT_EQ(NivelDaPosicao(S("##.###"), 6), 2);
  EXPECT_EQ(NivelDaPosicao(S("##.###"), 7), -1);
  EXPECT_EQ(NivelDaPosicao(S("##.###"), 0), 1);
  EXPECT_EQ(NivelDaPosicao(S("##.###"), -5), 1);

  EXPECT_EQ(ContaDigitosMascara(S("(99) 9999")), 9);  // blanks and parentheses count here
  // Here the ten # count, but the point, dash, slash, colon and comma do not.
  EXPECT_EQ(ContaDigitosMascara(S("##.###-#/##:#,#")), 10);
}

TEST(CodeMask, CharacterClasses)
{
  struct Case {
    char16_t c;
    char16_t mask;
    bool ok;
    char16_t after;
  } cases[] = {
      {u'5', u'#', true, u'5'},  {u'b', u'#', false, u'b'}, {u'b', u'L', true, u'B'}, {u'5', u'L', false, u'5'},
      {u'b', u'l', true, u'b'},  {u'B', u'l', true, u'B'},  {u'b', u'A', true, u'B'}, {u'7', u'A', true, u'7'},
      {u'b', u'a', true, u'b'},  {u'-', u'a', false, u'-'}, {u'%', u'Q', true, u'%'}, {u'%', u'q', true, u'%'},
      {u'1', u'.', false, u'1'}, {u'1', u'9', false, u'1'}, {u'1', 0, false, u'1'},
  };
  for (const auto& c : cases) {
    // The call may change the character it is given: L and A raise a letter to upper case, l and a
    // keep it. A refused character stays as it was.
    QChar ch(c.c);
    EXPECT_EQ(CaracterValidoMascara(ch, QChar(c.mask)), c.ok) << char(c.c) << " " << char(c.mask);
    EXPECT_EQ(ch, QChar(c.after));
  }
}

TEST(CodeMask, Compatibility)
{
  struct Case {
    const char* code;
    const char* mask;
    bool partial;
    bool ok;
  } cases[] = {
      {"01.0", "##.###", true, true},     {"01.0", "##.###", false, false}, {"01.001", "##.###", false, true},
      {"01", "##.###", false, true},      {"1X", "##", false, false},       {"01-001", "##.###", true, false},
      {"01.0012", "##.###", true, false}, {"", "##.###", true, true},       {"", "##.###", false, false},
      {"ab.12", "LL.##", false, true},    {"a1.12", "LL.##", false, false},
  };
  // A partial code may stop inside a level, so 01.0 fits ##.### as a partial code but not as a
  // finished one.
  for (const auto& c : cases)
    EXPECT_EQ(CodigoCompativelMascara(S(c.code), S(c.mask), c.partial), c.ok)
        << c.code << " " << c.mask << " " << c.partial;
}

TEST(CodeMask, ApplyingTheMask)
{
  struct Case {
    const char* code;
    const char* mask;
    const char* expected;
  } cases[] = {
      {"1.2", "##.###", "01.002"},
      {"1234", "##.###", "12.034"},
      {"123.4", "##.###", "12.003.4"},  // levels beyond the mask stay
      {"1X", "##", "1X"},  // the last character is not tested
      {"X1", "##", ""},
      {"01.002", "##.###", "01.002"},
      {"1.2   ", "##.###", "01.002"},  // trailing blanks go
      {"ab.1", "LL.###", "AB.001"},
      {"1", "#.##.###", "1"},
      {"1.1.1", "#.##.###", "1.01.001"},
      {"", "##.###", ""},
      {"1.2", "", ""},
  };
  // Digits without separators are split by the mask: 1234 fills ## with 12, and 34 becomes 034.
  // Levels the code lacks are not added, so 1 stays 1 under #.##.###.
  for (const auto& c : cases)
    EXPECT_EQ(AplicaMascara(S(c.code), S(c.mask)), S(c.expected)) << c.code << " " << c.mask;
  // Over-long and odd input ends without a crash.
  EXPECT_NO_FATAL_FAILURE(AplicaMascara(QString(400, u'1'), S("##.###")));
  EXPECT_NO_FATAL_FAILURE(AplicaMascara(S("1.2.3.4.5.6"), S("A#.#A.Q#")));
  EXPECT_NO_FATAL_FAILURE(AplicaMascara(S("..1..2.."), S("##.##")));
}
