/*
 * Decides whether an SQL text is a single query by looking at its words, without parsing the
 * grammar. TAuxParser first removes quoted parts and comments, TSQLInspector then looks for listed
 * words among the remaining tokens, and IsSelectOnly adds checks on the first token and on
 * statement separators.
 */
#include "QXSSQLInspector.h"

namespace {

// Names (letter or "_", then letters, digits and "_"), numbers and single symbols.
QStringList Tokens(const QString& Text)
{
  // Words are cut whole, so UPDATED_AT is one token and does not match UPDATE, while A.B gives
  // three tokens.
  QStringList r;
  qsizetype i = 0;
  const qsizetype n = Text.size();
  while (i < n) {
    const QChar c = Text[i];
    if (c.isSpace()) {
      ++i;
    } else if (c.isLetter() || c == u'_') {
      const qsizetype inicio = i;
      while (i < n && (Text[i].isLetterOrNumber() || Text[i] == u'_'))
        ++i;
      r << Text.mid(inicio, i - inicio);
    } else if (c.isDigit()) {
      const qsizetype inicio = i;
      while (i < n && (Text[i].isDigit() || Text[i] == u'.'))
        ++i;
      r << Text.mid(inicio, i - inicio);
    } else {
      r << QString(c);
      ++i;
    }
  }
  return r;
}

}  // namespace

TAuxParser::TAuxParser(const QString& Text)
{
  const qsizetype n = Text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = Text[i];
    if (c == u'\'' || c == u'"') {
      // The quoted part is dropped along with its quotes. A doubled quote needs no special case:
      // 'it''s' is read as two adjacent literals, and both go.
      const qsizetype fim = Text.indexOf(c, i + 1);
      i = fim < 0 ? n : fim + 1;
    } else if (c == u'-') {
      if (i + 1 < n && Text[i + 1] == u'-') {
        const qsizetype fim = Text.indexOf(QLatin1String("\r\n"), i + 2);
        i = fim < 0 ? n : fim + 2;
        // The line break is put back so that the words on either side of the comment do not join.
        FOutput += QLatin1String("\r\n");
      } else {
        // the next character keeps its meaning: "-'x'" still quotes 'x'
        FOutput += c;
        ++i;
      }
    } else if (c == u'/') {
      if (i + 1 < n && Text[i + 1] == u'*') {
        const qsizetype fim = Text.indexOf(QLatin1String("*/"), i + 2);
        i = fim < 0 ? n : fim + 2;
      } else {
        FOutput += c;
        ++i;
      }
    } else {
      FOutput += c;
      ++i;
    }
  }
}

// Upper case is needed by IsSelectOnly, which compares tokens exactly. Since quoted parts are
// already gone, a listed word inside a literal does not count.
TSQLInspector::TSQLInspector(const QString& Text, const QStringList& Words)
    : FText(TAuxParser(Text.trimmed().toUpper()).Output())
{
  for (const QString& t : Tokens(FText))
    if (Words.contains(t, Qt::CaseInsensitive)) {
      FResult = false;
      break;
    }
}

// Each entry must be a single token, because a phrase with a space would never match.
const QStringList& PalavrasProibidasSQL()
{
  // the ten words of a pure query, then statements that change data, schema or
  // rights, or call code, under other names
  static const QStringList palavras = {
      QStringLiteral("INTO"),    QStringLiteral("INSERT"),   QStringLiteral("DELETE"), QStringLiteral("UPDATE"),
      QStringLiteral("EXEC"),    QStringLiteral("DROP"),     QStringLiteral("CREATE"), QStringLiteral("GRANT"),
      QStringLiteral("ALTER"),   QStringLiteral("SHUTDOWN"), QStringLiteral("MERGE"),  QStringLiteral("TRUNCATE"),
      QStringLiteral("EXECUTE"), QStringLiteral("CALL"),     QStringLiteral("REVOKE"), QStringLiteral("UPSERT"),
      QStringLiteral("ATTACH"),  QStringLiteral("DETACH"),   QStringLiteral("PRAGMA"), QStringLiteral("VACUUM"),
      QStringLiteral("REINDEX"),
  };
  return palavras;
}

bool IsSelectOnly(const QString& Text)
{
  TSQLInspector inspetor(Text, PalavrasProibidasSQL());
  if (!inspetor.Result())
    return false;
  QStringList t = Tokens(inspetor.Text());
  // Closing semicolons are allowed, so "SELECT 1;" passes; one left after this separates two
  // statements, as in "SELECT 1; SELECT 2", and gives false.
  while (!t.isEmpty() && t.back() == u';')
    t.removeLast();
  // An empty text is refused. WITH opens a common table expression and "(" a parenthesised query.
  if (t.isEmpty() ||
      (t.first() != QLatin1String("SELECT") && t.first() != QLatin1String("WITH") && t.first() != QLatin1String("(")))
    return false;
  // one statement only
  return !t.contains(QStringLiteral(";"));
}
