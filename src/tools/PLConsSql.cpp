/*
 * Reads stored SQL sentences from GCONSSQL and can reduce them to one compact line. The lookup
 * asks for the given company first and then for company 0, and raises when neither has a row, so a
 * caller that gets a text back knows the sentence exists. The compacting reader passes that text
 * through a scanner that keeps track of quotes.
 */
#include "PLConsSql.h"
#include "QXSBDE.h"
#include "core/Exception.h"

QString GetConsSQLText(int CodColigada, const QString& Aplicacao, const QString& CodSentenca)
{
  // the values go as parameters: a code holding an apostrophe is just a code
  auto q = OpenSQLQuery(QStringLiteral("SELECT Sentenca FROM GCONSSQL \rWHERE CodColigada = :1 AND Aplicacao = :2 AND "
                                       "\r      CodSentenca = :3 "),
                        {CodColigada, Aplicacao, CodSentenca});
  // A company's own sentence hides the shared one: company 0 is asked only when the first query
  // has no row.
  if (q->IsEmpty())
    q = OpenSQLQuery(QStringLiteral("SELECT Sentenca FROM GCONSSQL WHERE CodColigada = 0 AND Aplicacao = :1 AND "
                                    "CodSentenca = :2 "),
                     {Aplicacao, CodSentenca});
  if (q->IsEmpty())
    throw EDatabaseError(QStringLiteral("Código da Sentença SQL \"%1\", para Coligada \"%2\", Aplicação \"%3\"\rnão "
                                        "foi encontrado.")
                             .arg(CodSentenca)
                             .arg(CodColigada)
                             .arg(Aplicacao));
  return q->Fields()->Fields(0)->AsString();
}

QString GetConsSQLCompactText(int CodColigada, const QString& Aplicacao, const QString& CodSentenca)
{
  return CompactSQLText(GetConsSQLText(CodColigada, Aplicacao, CodSentenca));
}

QString CompactSQLText(const QString& Text)
{
  QString s = Text.trimmed();
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(u'\t', u' ');
  s.replace(u'\n', u' ');
  s.replace(u'\r', u' ');
  QString r;
  r.reserve(s.size());
  // Inside quotes, blanks and commas are copied as they come. abriu holds the quote that opened
  // the run, so the other kind of quote does not close it.
  bool aspas = false;
  QChar abriu;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    const QChar anterior = i > 0 ? s[i - 1] : QChar();
    if (c == u'\'' || c == u'"') {
      if (!aspas) {
        aspas = true;
        abriu = c;
      } else if (c == abriu) {
        if (i + 1 < s.size() && s[i + 1] == abriu) {
          r += c;  // a doubled quote stays inside the run
          ++i;
        } else {
          aspas = false;
        }
      }
      r += c;
    } else if (c == u' ') {
      if (aspas || anterior != u' ')
        r += c;
    } else if (c == u',' && !aspas && anterior == u' ' && !r.isEmpty() && r.back() == u' ') {
      // The blank already copied is written over by the comma: "A  , B" first gives "A " and then
      // "A, B".
      r.back() = u',';
    } else {
      r += c;
    }
  }
  return r;
}
