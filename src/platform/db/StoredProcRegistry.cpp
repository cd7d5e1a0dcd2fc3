/*
 * Keeps a process-wide table of C++ routines under normalised procedure names and reads EXEC
 * statements into a name and a list of argument values. Registering, removing and finding go
 * through the same key function, so spelling differences in case, schema or quoting meet at one
 * entry. Parsing does not look at the table: it gives back the name as written, and the lookup
 * makes the key from it.
 */
#include "StoredProcRegistry.h"
#include "SqlAdapter.h"
#include <QtCore/QHash>

namespace {

QHash<QString, TStoredProcRoutine>& Registry()
{
  // A function-local static is built on first use, so routines can register from static
  // initialisers of other source files whatever their order.
  static QHash<QString, TStoredProcRoutine> r;
  return r;
}

TSqlValue LiteralValue(const qxsql::TNode& n)
{
  using qxsql::TTok;
  if (n.Kind == TTok::Literal) {
    // Drops the enclosing quotes, then halves the doubled ones: 'a''b' becomes a'b.
    QString s = n.Text.mid(1, n.Text.size() - 2);
    s.replace(QStringLiteral("''"), QStringLiteral("'"));
    return TSqlValue{s, ftString};
  }
  if (n.Kind == TTok::Number) {
    bool ok = false;
    const qlonglong i = n.Text.toLongLong(&ok);
    // 2147483647 stays an int and 2147483648 becomes ftLargeint; text that is no whole number,
    // such as 1.5, goes on to the double below.
    if (ok)
      return i >= INT_MIN && i <= INT_MAX ? TSqlValue{int(i), ftInteger} : TSqlValue{i, ftLargeint};
    return TSqlValue{n.Text.toDouble(), ftFloat};
  }
  if (qxsql::IsWord(n, "NULL"))
    return TSqlValue{};
  return TSqlValue{n.Text, ftString};
}

}  // namespace

QString StoredProcKey(const QString& Name)
{
  QString n = Name.trimmed().toUpper();
  // Without a dot lastIndexOf gives -1, so mid(0) keeps the whole name; "[dbo].[sp_x]" ends as
  // "SP_X".
  n = n.mid(n.lastIndexOf(u'.') + 1);
  n.remove(u'[').remove(u']').remove(u'"');
  return n;
}

void RegisterStoredProc(const QString& Name, TStoredProcRoutine Routine)
{
  if (Routine)
    Registry().insert(StoredProcKey(Name), std::move(Routine));
  else
    Registry().remove(StoredProcKey(Name));
}

TStoredProcRoutine FindStoredProc(const QString& Name) { return Registry().value(StoredProcKey(Name)); }

bool ParseExecStatement(const QString& Sql, const QList<TSqlValue>& Values, QString& Name, QList<TSqlValue>& Params)
{
  using namespace qxsql;
  // A cheap prefix test that spares other statements the parse; the word test below still refuses
  // a longer word such as EXECUTIVE.
  if (!QStringView(Sql).trimmed().startsWith(QLatin1String("EXEC"), Qt::CaseInsensitive))
    return false;
  const TSeq seq = Parse(Sql);
  size_t i = NextSig(seq, 0);
  if (i >= seq.size() || !(IsWord(seq[i], "EXEC") || IsWord(seq[i], "EXECUTE")))
    return false;
  i = NextSig(seq, i + 1);
  if (i >= seq.size() || (seq[i].Kind != TTok::Word && seq[i].Kind != TTok::Name))
    return false;
  Name = seq[i].Text;
  // the arguments: a parenthesised list or the rest of the statement
  TSeq args;
  const size_t g = NextSig(seq, i + 1);
  if (g < seq.size() && seq[g].Kind == TTok::Group)
    args = seq[g].Items;
  else
    for (size_t k = i + 1; k < seq.size() && seq[k].Kind != TTok::Semicolon; ++k)
      args.push_back(seq[k]);
  Params.clear();
  int next = 0;
  for (const TSeq& a : SplitArgs(args)) {
    std::vector<const TNode*> sig;
    for (const TNode& n : a)
      if (n.Kind != TTok::Space && n.Kind != TTok::Comment)
        sig.push_back(&n);
    // "@P = value" and a trailing OUTPUT
    if (sig.size() >= 3 && sig[0]->Kind == TTok::Word && sig[0]->Text.startsWith(u'@') && sig[1]->Text == u"=")
      sig.erase(sig.begin(), sig.begin() + 2);
    if (!sig.empty() && (IsWord(*sig.back(), "OUTPUT") || IsWord(*sig.back(), "OUT")))
      sig.pop_back();
    // With Values {7}, the arguments ?, -5, 'x' give 7, -5 and "x". The minus sign arrives as a
    // token of its own and is joined to its number; a marker beyond the end of Values gives an
    // empty value.
    if (sig.empty())
      Params << TSqlValue{};
    else if (sig[0]->Kind == TTok::Marker)
      Params << (next < Values.size() ? Values[next++] : TSqlValue{});
    else if (sig.size() == 2 && sig[0]->Text == u"-" && sig[1]->Kind == TTok::Number)
      Params << LiteralValue(TNode{TTok::Number, u'-' + sig[1]->Text, {}});
    else
      Params << LiteralValue(*sig[0]);
  }
  return true;
}
