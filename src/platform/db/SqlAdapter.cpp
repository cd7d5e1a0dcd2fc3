#include "SqlAdapter.h"
#include <QtCore/QSet>

namespace qxsql {

namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#'; }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }

// Flat token list; an opening parenthesis is a Group token without items.
std::vector<TNode> Tokenize(const QString& s)
{
  std::vector<TNode> out;
  const qsizetype n = s.size();
  qsizetype i = 0;
  auto push = [&](TTok k, qsizetype from, qsizetype to) { out.push_back(TNode{k, s.mid(from, to - from), {}}); };
  while (i < n) {
    const QChar c = s[i];
    const qsizetype start = i;
    if (c.isSpace()) {
      while (i < n && s[i].isSpace()) ++i;
      push(TTok::Space, start, i);
    } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n') ++i;
      push(TTok::Comment, start, i);
    } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
      i = e < 0 ? n : e + 2;
      push(TTok::Comment, start, i);
    } else if (c == u'\'' || c == u'"' ||
               (c == u'[' && !(i > 0 && (IsWordChar(s[i - 1]) || s[i - 1] == u')' || s[i - 1] == u']')))) {
      // "[" right after a name or ")" is array syntax, not a quoted name
      const QChar close = c == u'[' ? QChar(u']') : c;
      ++i;
      while (i < n) {
        if (s[i] == close) {
          if (close != u']' && i + 1 < n && s[i + 1] == close) { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      push(c == u'\'' ? TTok::Literal : TTok::Name, start, i);
    } else if (c == u'$' && (i + 1 < n) && (s[i + 1] == u'$' || s[i + 1].isLetter() || s[i + 1] == u'_')) {
      // $tag$ ... $tag$ (PostgreSQL bodies); anything else is an operator character
      qsizetype j = i + 1;
      while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_')) ++j;
      if (j < n && s[j] == u'$') {
        const QString tag = s.mid(i, j - i + 1);
        const qsizetype e = s.indexOf(tag, j + 1);
        i = e < 0 ? n : e + tag.size();
        push(TTok::Literal, start, i);
      } else {
        ++i;
        push(TTok::Op, start, i);
      }
    } else if (IsWordStart(c)) {
      while (i < n) {
        while (i < n && IsWordChar(s[i])) ++i;
        if (i + 1 < n && s[i] == u'.' && (IsWordStart(s[i + 1]) || s[i + 1] == u'*')) {
          ++i;
          if (s[i] == u'*') { ++i; break; }
          continue;
        }
        break;
      }
      push(TTok::Word, start, i);
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
      while (i < n && s[i].isDigit()) ++i;
      if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit()) ++i;
      }
      if (i + 1 < n && (s[i] == u'E' || s[i] == u'e') &&
          (s[i + 1].isDigit() || ((s[i + 1] == u'+' || s[i + 1] == u'-') && i + 2 < n && s[i + 2].isDigit()))) {
        i += 2;
        while (i < n && s[i].isDigit()) ++i;
      }
      push(TTok::Number, start, i);
    } else if (c == u'?') {
      ++i;
      push(TTok::Marker, start, i);
    } else if (c == u'(') {
      ++i;
      out.push_back(TNode{TTok::Group, QString(), {}});
    } else if (c == u')') {
      ++i;
      push(TTok::Close, start, i);
    } else if (c == u',') {
      ++i;
      push(TTok::Comma, start, i);
    } else if (c == u';') {
      ++i;
      push(TTok::Semicolon, start, i);
    } else {
      static const char* two[] = {"<=", ">=", "<>", "!=", "||", "::"};
      i += 1;
      for (const char* t : two)
        if (c == QLatin1Char(t[0]) && start + 1 < n && s[start + 1] == QLatin1Char(t[1])) { i = start + 2; break; }
      push(TTok::Op, start, i);
    }
  }
  return out;
}

const QSet<QString>& Keywords()
{
  static const QSet<QString> k = {
    "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "AS", "ON", "IN", "IS", "LIKE", "BETWEEN", "CASE", "WHEN",
    "THEN", "ELSE", "END", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "FULL", "CROSS", "ORDER", "GROUP", "BY",
    "HAVING", "UNION", "ALL", "DISTINCT", "TOP", "SET", "VALUES", "INTO", "INSERT", "UPDATE", "DELETE", "EXISTS",
    "ANY", "SOME", "WITH", "ESCAPE", "ASC", "DESC", "LIMIT", "OFFSET", "USING", "OVER", "TABLE", "EXCEPT",
    "INTERSECT"};
  return k;
}

// Words that may stand before a parenthesis without being a function call.
const QSet<QString>& NonCallWords()
{
  static const QSet<QString> k = {"IN", "EXISTS", "VALUES", "AS", "ON", "AND", "OR", "NOT", "WHERE", "FROM",
                                  "JOIN", "SELECT", "ANY", "SOME", "ALL", "WHEN", "THEN", "ELSE", "USING",
                                  "OVER", "INTO", "TABLE", "IS", "LIKE", "BETWEEN", "CASE", "END", "UNION",
                                  "WITH", "BY", "SET", "HAVING", "RETURNS"};
  return k;
}

const QSet<QString>& TableHints()
{
  static const QSet<QString> k = {"NOLOCK", "ROWLOCK", "UPDLOCK", "HOLDLOCK", "READPAST", "READUNCOMMITTED",
                                  "PAGLOCK", "TABLOCK", "TABLOCKX", "XLOCK", "NOWAIT"};
  return k;
}

bool IsCharType(const QString& Type)
{
  const QString t = Type.trimmed().toUpper();
  for (const char* p : {"VARCHAR", "NVARCHAR", "CHAR", "NCHAR", "TEXT", "NTEXT", "CHARACTER", "VARCHAR2"}) {
    const QString ps = QLatin1String(p);
    if (t == ps || t.startsWith(ps + u'(') || t.startsWith(ps + u' '))
      return true;
  }
  return false;
}

std::vector<size_t> SigIndexes(const TSeq& seq)
{
  std::vector<size_t> r;
  for (size_t i = 0; i < seq.size(); ++i)
    if (seq[i].Kind != TTok::Space && seq[i].Kind != TTok::Comment)
      r.push_back(i);
  return r;
}

QString Upper(const TNode& n) { return n.Text.toUpper(); }

struct TAdapter {
  const TDialectRules& R;
  int Markers = 0;

  void Number(TSeq& seq)
  {
    for (TNode& n : seq) {
      if (n.Kind == TTok::Marker)
        n.Text = R.MarkerPrefix + QString::number(++Markers);
      else if (n.Kind == TTok::Group)
        Number(n.Items);
    }
  }

  void Process(TSeq& seq, bool root)
  {
    for (TNode& n : seq)
      if (n.Kind == TTok::Group)
        Process(n.Items, false);
    RemoveHints(seq);
    Prefixes(seq);
    Concat(seq);
    Calls(seq);
    Top(seq);
    if (root)
      DeleteInsert(seq);
  }

  // "(NOLOCK)" and "WITH (NOLOCK, ROWLOCK)" after a table name.
  void RemoveHints(TSeq& seq)
  {
    for (size_t i = 0; i < seq.size(); ++i) {
      if (seq[i].Kind != TTok::Group)
        continue;
      const auto inner = SigIndexes(seq[i].Items);
      bool hints = !inner.empty();
      for (size_t k = 0; k < inner.size() && hints; ++k) {
        const TNode& t = seq[i].Items[inner[k]];
        hints = k % 2 == 0 ? (t.Kind == TTok::Word && TableHints().contains(Upper(t))) : t.Kind == TTok::Comma;
      }
      if (!hints || inner.size() % 2 == 0)
        continue;
      // the previous significant node: a table name, an alias or WITH
      size_t p = i;
      while (p > 0 && (seq[p - 1].Kind == TTok::Space || seq[p - 1].Kind == TTok::Comment)) --p;
      if (p == 0 || (seq[p - 1].Kind != TTok::Word && seq[p - 1].Kind != TTok::Name))
        continue;
      size_t from = i;
      if (IsWord(seq[p - 1], "WITH"))
        from = p - 1;
      else if (Keywords().contains(Upper(seq[p - 1])))
        continue;
      // drop the blank before the hint as well
      if (from > 0 && seq[from - 1].Kind == TTok::Space)
        --from;
      seq.erase(seq.begin() + from, seq.begin() + i + 1);
      i = from;
      if (i > 0) --i;
    }
  }

  // N'text' loses its N; [Name] loses its brackets.
  void Prefixes(TSeq& seq)
  {
    for (size_t i = 0; i < seq.size(); ++i) {
      TNode& n = seq[i];
      if (n.Kind == TTok::Word && (n.Text == u"N" || n.Text == u"n") && i + 1 < seq.size() &&
          seq[i + 1].Kind == TTok::Literal) {
        seq.erase(seq.begin() + i);
        continue;
      }
      if (n.Kind == TTok::Name && n.Text.startsWith(u'[') && n.Text.size() > 2) {
        const QString inner = n.Text.mid(1, n.Text.size() - 2);
        bool plain = !inner.isEmpty() && IsWordStart(inner[0]);
        for (QChar c : inner) plain = plain && IsWordChar(c);
        n.Text = plain ? inner : u'"' + inner + u'"';
      }
    }
  }

  bool StringyGroup(const TNode& g) const
  {
    for (const TNode& t : g.Items)
      if (t.Kind == TTok::Op && t.Text == u"||")
        return true;
    const auto sig = SigIndexes(g.Items);
    return sig.size() == 1 && g.Items[sig[0]].Kind == TTok::Literal;
  }

  bool StringyCall(const QString& name, const TNode& g) const
  {
    static const QSet<QString> text = {"SUBSTRING", "SUBSTR", "LEFT", "RIGHT", "UPPER", "LOWER", "LTRIM",
                                       "RTRIM", "TRIM", "REPLACE", "QX_UNACCENT", "REPLICATE", "SPACE",
                                       "STR", "CHAR", "NCHAR", "CONCAT"};
    if (text.contains(name))
      return true;
    if (name == u"CAST") {
      const auto sig = SigIndexes(g.Items);
      for (size_t k = 0; k < sig.size(); ++k)
        if (IsWord(g.Items[sig[k]], "AS"))
          return IsCharType(Render(TSeq(g.Items.begin() + sig[k] + 1, g.Items.end())));
      return false;
    }
    if (name == u"CONVERT") {
      const auto args = SplitArgs(g.Items);
      return !args.empty() && IsCharType(Render(args[0]));
    }
    if (name == u"ISNULL" || name == u"COALESCE") {
      for (const TSeq& a : SplitArgs(g.Items)) {
        const auto sig = SigIndexes(a);
        if (sig.size() == 1 && a[sig[0]].Kind == TTok::Literal)
          return true;
      }
    }
    return false;
  }

  // One operand of a "+" chain starting at sig[p]: its end (exclusive) or 0 when none.
  size_t Operand(const TSeq& seq, const std::vector<size_t>& sig, size_t p, bool& stringy) const
  {
    stringy = false;
    if (p >= sig.size())
      return 0;
    const TNode& t = seq[sig[p]];
    switch (t.Kind) {
    case TTok::Literal:
      stringy = true;
      return p + 1;
    case TTok::Number: case TTok::Marker: case TTok::Name: case TTok::Raw:
      return p + 1;
    case TTok::Group:
      stringy = StringyGroup(t);
      return p + 1;
    case TTok::Word: {
      const QString u = Upper(t);
      if (p + 1 < sig.size() && seq[sig[p + 1]].Kind == TTok::Group && !NonCallWords().contains(u)) {
        stringy = StringyCall(u, seq[sig[p + 1]]);
        return p + 2;
      }
      if (Keywords().contains(u))
        return 0;
      return p + 1;
    }
    default:
      return 0;
    }
  }

  static bool IsPlus(const TNode& n) { return n.Kind == TTok::Op && n.Text == u"+"; }

  // "+" between texts becomes "||": in a chain of operands joined by "+" where one operand
  // is a text literal, a text function or a cast to a character type, and next to a literal.
  void Concat(TSeq& seq)
  {
    const auto sig = SigIndexes(seq);
    std::vector<size_t> convert;
    for (size_t k = 0; k < sig.size(); ++k)
      if (IsPlus(seq[sig[k]]) &&
          ((k > 0 && seq[sig[k - 1]].Kind == TTok::Literal) ||
           (k + 1 < sig.size() && seq[sig[k + 1]].Kind == TTok::Literal)))
        convert.push_back(sig[k]);
    size_t p = 0;
    while (p < sig.size()) {
      bool s = false;
      size_t e = Operand(seq, sig, p, s);
      if (e == 0) { ++p; continue; }
      std::vector<size_t> pluses;
      bool any = s;
      while (e < sig.size() && IsPlus(seq[sig[e]])) {
        const size_t e2 = Operand(seq, sig, e + 1, s);
        if (e2 == 0)
          break;
        pluses.push_back(sig[e]);
        any = any || s;
        e = e2;
      }
      if (any)
        convert.insert(convert.end(), pluses.begin(), pluses.end());
      p = e;
    }
    for (size_t i : convert)
      seq[i].Text = QStringLiteral("||");
  }

  static QString Trimmed(const TSeq& s) { return Render(s).trimmed(); }

  void Calls(TSeq& seq)
  {
    for (size_t i = 0; i < seq.size(); ++i) {
      if (seq[i].Kind != TTok::Word)
        continue;
      size_t g = i + 1;
      while (g < seq.size() && seq[g].Kind == TTok::Space) ++g;
      if (g >= seq.size() || seq[g].Kind != TTok::Group)
        continue;
      const QString name = Upper(seq[i]);
      if (name.contains(u'.') || NonCallWords().contains(name))
        continue;
      const TSeq& items = seq[g].Items;
      QString out;
      bool done = false;
      if (name == u"CAST" && R.Cast) {
        const auto sig = SigIndexes(items);
        for (size_t k = sig.size(); k-- > 0;)
          if (IsWord(items[sig[k]], "AS")) {
            out = R.Cast(Trimmed(TSeq(items.begin(), items.begin() + sig[k])),
                         Trimmed(TSeq(items.begin() + sig[k] + 1, items.end())));
            done = true;
            break;
          }
      } else if (name == u"CONVERT" && R.Cast) {
        const auto args = SplitArgs(items);
        if (args.size() >= 2) {
          out = R.Cast(Trimmed(args[1]), Trimmed(args[0]));
          done = true;
        }
      } else if (R.Call) {
        QStringList args;
        for (const TSeq& a : SplitArgs(items))
          args << Trimmed(a);
        done = R.Call(name, args, out);
      }
      if (!done)
        continue;
      seq.erase(seq.begin() + i + 1, seq.begin() + g + 1);
      seq[i] = TNode{TTok::Raw, out, {}};
    }
  }

  // "SELECT [DISTINCT] TOP n ..." → "SELECT [DISTINCT] ... LIMIT n" at the end of its level.
  void Top(TSeq& seq)
  {
    const auto sig = SigIndexes(seq);
    for (size_t k = 0; k < sig.size(); ++k) {
      if (!IsWord(seq[sig[k]], "SELECT"))
        continue;
      size_t t = k + 1;
      if (t < sig.size() && (IsWord(seq[sig[t]], "DISTINCT") || IsWord(seq[sig[t]], "ALL")))
        ++t;
      if (t + 1 >= sig.size() || !IsWord(seq[sig[t]], "TOP"))
        continue;
      const TNode& v = seq[sig[t + 1]];
      QString count;
      if (v.Kind == TTok::Number)
        count = v.Text;
      else if (v.Kind == TTok::Group) {
        const auto in = SigIndexes(v.Items);
        if (in.size() == 1 && v.Items[in[0]].Kind == TTok::Number)
          count = v.Items[in[0]].Text;
      }
      if (count.isEmpty())
        return;
      size_t last = t + 1;
      const bool percent = last + 1 < sig.size() && IsWord(seq[sig[last + 1]], "PERCENT");
      if (percent) {
        if (count.toDouble() != 100)
          return;
        ++last;
      }
      // remove "TOP n [PERCENT]" and the blank after it
      size_t from = sig[t], to = sig[last] + 1;
      if (to < seq.size() && seq[to].Kind == TTok::Space)
        ++to;
      seq.erase(seq.begin() + from, seq.begin() + to);
      if (percent)
        return;
      // after the last significant node that is not ";"
      size_t end = seq.size();
      while (end > 0 && (seq[end - 1].Kind == TTok::Space || seq[end - 1].Kind == TTok::Comment ||
                         seq[end - 1].Kind == TTok::Semicolon))
        --end;
      seq.insert(seq.begin() + end, TNode{TTok::Raw, QStringLiteral(" LIMIT ") + count, {}});
      return;
    }
  }

  // SQL Server's "DELETE T WHERE ..." and "INSERT T VALUES ..." need FROM and INTO.
  void DeleteInsert(TSeq& seq)
  {
    const size_t a = NextSig(seq, 0);
    if (a >= seq.size())
      return;
    const bool del = IsWord(seq[a], "DELETE"), ins = IsWord(seq[a], "INSERT");
    if (!del && !ins)
      return;
    const size_t b = NextSig(seq, a + 1);
    if (b >= seq.size() || (seq[b].Kind != TTok::Word && seq[b].Kind != TTok::Name) ||
        IsWord(seq[b], del ? "FROM" : "INTO"))
      return;
    seq.insert(seq.begin() + b, TNode{TTok::Raw, del ? QStringLiteral("FROM ") : QStringLiteral("INTO "), {}});
  }
};

void MapTypes(TSeq& seq, const std::function<QString(const QString&)>& Map)
{
  const TNode* prev = nullptr;
  for (TNode& n : seq) {
    if (n.Kind == TTok::Group)
      MapTypes(n.Items, Map);
    if (n.Kind == TTok::Space || n.Kind == TTok::Comment)
      continue;
    if (n.Kind == TTok::Word && prev && (prev->Kind == TTok::Word || prev->Kind == TTok::Name)) {
      const QString m = Map(n.Text.toUpper());
      if (!m.isEmpty())
        n.Text = m;
    }
    prev = &n;
  }
}

}  // namespace

TSeq Parse(const QString& Sql)
{
  std::vector<TNode> flat = Tokenize(Sql);
  TSeq root;
  std::vector<TSeq*> stack{&root};
  std::vector<TNode*> open;
  for (TNode& t : flat) {
    if (t.Kind == TTok::Group) {
      stack.back()->push_back(TNode{TTok::Group, QString(), {}});
      open.push_back(&stack.back()->back());
      stack.push_back(&open.back()->Items);
    } else if (t.Kind == TTok::Close && !open.empty()) {
      open.back()->Text = QStringLiteral(")");
      open.pop_back();
      stack.pop_back();
    } else {
      stack.back()->push_back(std::move(t));
    }
    // pointers into vectors stay valid: a group's parent vector is not appended while it is open
  }
  return root;
}

QString Render(const TNode& Node)
{
  if (Node.Kind == TTok::Group)
    return u'(' + Render(Node.Items) + Node.Text;
  return Node.Text;
}

QString Render(const TSeq& Seq)
{
  QString r;
  for (const TNode& n : Seq)
    r += Render(n);
  return r;
}

size_t NextSig(const TSeq& Seq, size_t From)
{
  while (From < Seq.size() && (Seq[From].Kind == TTok::Space || Seq[From].Kind == TTok::Comment))
    ++From;
  return From;
}

bool IsWord(const TNode& Node, const char* UpperText)
{
  return Node.Kind == TTok::Word && Node.Text.compare(QLatin1String(UpperText), Qt::CaseInsensitive) == 0;
}

std::vector<TSeq> SplitArgs(const TSeq& Items)
{
  std::vector<TSeq> args;
  if (NextSig(Items, 0) >= Items.size())
    return args;
  args.emplace_back();
  for (const TNode& n : Items) {
    if (n.Kind == TTok::Comma)
      args.emplace_back();
    else
      args.back().push_back(n);
  }
  return args;
}

QString AdaptStatement(const QString& Sql, const TDialectRules& Rules, int* MarkerCount)
{
  TSeq seq = Parse(Sql);
  TAdapter a{Rules};
  a.Number(seq);
  a.Process(seq, true);
  if (MarkerCount)
    *MarkerCount = a.Markers;
  return Render(seq);
}

QString MapDdlTypes(const QString& Ddl, const std::function<QString(const QString&)>& Map)
{
  TSeq seq = Parse(Ddl);
  MapTypes(seq, Map);
  return Render(seq);
}

}  // namespace qxsql
