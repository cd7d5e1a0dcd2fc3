#include "SqlAdapter.h"
#include "SqlSupport.h"
#include "core/Exception.h"
#include "core/Simd.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QVarLengthArray>
#include <algorithm>
#include <array>
#include <unordered_set>

namespace qxsql {

namespace {

// the ASCII characters of names: 1 starts one, 2 goes on one
constexpr std::array<unsigned char, 128> kNameChars = [] {
  std::array<unsigned char, 128> t{};
  for (int c = 0; c < 128; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    t[c] = (letter || c == '_' || c == '@' || c == '#' ? 1 : 0) |
           (letter || (c >= '0' && c <= '9') || c == '_' || c == '@' || c == '#' || c == '$' ? 2 : 0);
  }
  return t;
}();

bool IsWordStart(QChar c)
{
  const char16_t u = c.unicode();
  return u < 128 ? (kNameChars[u] & 1) != 0 : c.isLetter();
}
bool IsWordChar(QChar c)
{
  const char16_t u = c.unicode();
  return u < 128 ? (kNameChars[u] & 2) != 0 : c.isLetterOrNumber();
}

// Whether the "[" at I opens a quoted name: right after a name, ")" or "]" it is array syntax.
bool OpensBracketName(QStringView s, qsizetype I)
{
  return s[I] == u'[' && !(I > 0 && (IsWordChar(s[I - 1]) || s[I - 1] == u')' || s[I - 1] == u']'));
}

// Where the quoted text opened at From ends: past its closing character, a doubled one inside
// (but "]]") taken as one; the text's end when it is not closed.
qsizetype QuotedEnd(QStringView s, qsizetype From, QChar Close)
{
  const qsizetype n = s.size();
  qsizetype i = From + 1;
  while (i < n) {
    if (s[i] == Close) {
      if (Close != u']' && i + 1 < n && s[i + 1] == Close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return n;
}

// Where the $tag$ body opened at From ends (the text's end when it is not closed); -1 when the
// "$" opens no body.
qsizetype DollarBodyEnd(QStringView s, qsizetype From)
{
  const qsizetype n = s.size();
  qsizetype j = From + 1;
  while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
    ++j;
  if (j >= n || s[j] != u'$')
    return -1;
  const QStringView tag = s.mid(From, j - From + 1);
  const qsizetype e = s.indexOf(tag, j + 1);
  return e < 0 ? n : e + tag.size();
}

// Where the number starting at From ends: digits, a fraction, an exponent.
qsizetype NumberEnd(QStringView s, qsizetype From)
{
  const qsizetype n = s.size();
  qsizetype i = From;
  while (i < n && s[i].isDigit())
    ++i;
  if (i < n && s[i] == u'.') {
    ++i;
    while (i < n && s[i].isDigit())
      ++i;
  }
  if (i + 1 < n && (s[i] == u'E' || s[i] == u'e') &&
      (s[i + 1].isDigit() || ((s[i + 1] == u'+' || s[i + 1] == u'-') && i + 2 < n && s[i + 2].isDigit()))) {
    i += 2;
    while (i < n && s[i].isDigit())
      ++i;
  }
  return i;
}

// Flat token list; an opening parenthesis is a Group token without items.
// A token of one ASCII character ("?", ",", a blank) as a text shared by all such tokens.
const QString& OneChar(char16_t C)
{
  static const std::array<QString, 128> texts = [] {
    std::array<QString, 128> t;
    for (char16_t c = 0; c < 128; ++c)
      t[c] = QString(QChar(c));
    return t;
  }();
  return texts[C];
}

std::vector<TNode> Tokenize(const QString& s)
{
  std::vector<TNode> out;
  const qsizetype n = s.size();
  out.reserve(size_t(n / 3 + 1));
  qsizetype i = 0;
  auto push = [&](TTok k, qsizetype from, qsizetype to) {
    const char16_t c = s[from].unicode();
    out.push_back(TNode{k, to - from == 1 && c < 128 ? OneChar(c) : s.mid(from, to - from), {}});
  };
  while (i < n) {
    const QChar c = s[i];
    const qsizetype start = i;
    if (c.isSpace()) {
      while (i < n && s[i].isSpace())
        ++i;
      push(TTok::Space, start, i);
    } else if (const qsizetype e = QxCommentEnd(s, i); e > i) {
      i = e;
      push(TTok::Comment, start, i);
      // SQLite ends a line comment at a line feed only: a carriage return alone gets one
      if (c == u'-' && i < n && s[i] == u'\r' && (i + 1 >= n || s[i + 1] != u'\n'))
        out.back().Text += u'\n';
    } else if (c == u'\'' || c == u'"' || OpensBracketName(s, i)) {
      i = QuotedEnd(s, i, c == u'[' ? QChar(u']') : c);
      push(c == u'\'' ? TTok::Literal : TTok::Name, start, i);
    } else if (c == u'$' && (i + 1 < n) && (s[i + 1] == u'$' || s[i + 1].isLetter() || s[i + 1] == u'_')) {
      // $tag$ ... $tag$ (PostgreSQL bodies); anything else is an operator character
      if (const qsizetype e = DollarBodyEnd(s, i); e >= 0) {
        i = e;
        push(TTok::Literal, start, i);
      } else {
        ++i;
        push(TTok::Op, start, i);
      }
    } else if (IsWordStart(c)) {
      while (i < n) {
        while (i < n && IsWordChar(s[i]))
          ++i;
        if (i + 1 < n && s[i] == u'.' && (IsWordStart(s[i + 1]) || s[i + 1] == u'*')) {
          ++i;
          if (s[i] == u'*') {
            ++i;
            break;
          }
          continue;
        }
        break;
      }
      push(TTok::Word, start, i);
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
      i = NumberEnd(s, i);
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
        if (c == QLatin1Char(t[0]) && start + 1 < n && s[start + 1] == QLatin1Char(t[1])) {
          i = start + 2;
          break;
        }
      push(TTok::Op, start, i);
    }
  }
  return out;
}

const QSet<QString>& Keywords()
{
  static const QSet<QString> k = {"SELECT", "FROM",   "WHERE",  "AND",      "OR",     "NOT",    "AS",       "ON",
                                  "IN",     "IS",     "LIKE",   "BETWEEN",  "CASE",   "WHEN",   "THEN",     "ELSE",
                                  "END",    "JOIN",   "INNER",  "LEFT",     "RIGHT",  "OUTER",  "FULL",     "CROSS",
                                  "ORDER",  "GROUP",  "BY",     "HAVING",   "UNION",  "ALL",    "DISTINCT", "TOP",
                                  "SET",    "VALUES", "INTO",   "INSERT",   "UPDATE", "DELETE", "EXISTS",   "ANY",
                                  "SOME",   "WITH",   "ESCAPE", "ASC",      "DESC",   "LIMIT",  "OFFSET",   "USING",
                                  "OVER",   "TABLE",  "EXCEPT", "INTERSECT"};
  return k;
}

// Words that may stand before a parenthesis without being a function call.
const QSet<QString>& NonCallWords()
{
  static const QSet<QString> k = {"IN",    "EXISTS", "VALUES", "AS",    "ON",     "AND",    "OR",      "NOT",  "WHERE",
                                  "FROM",  "JOIN",   "SELECT", "ANY",   "SOME",   "ALL",    "WHEN",    "THEN", "ELSE",
                                  "USING", "OVER",   "INTO",   "TABLE", "IS",     "LIKE",   "BETWEEN", "CASE", "END",
                                  "UNION", "WITH",   "BY",     "SET",   "HAVING", "RETURNS"};
  return k;
}

const QSet<QString>& TableHints()
{
  static const QSet<QString> k = {"NOLOCK",  "ROWLOCK", "UPDLOCK",  "HOLDLOCK", "READPAST", "READUNCOMMITTED",
                                  "PAGLOCK", "TABLOCK", "TABLOCKX", "XLOCK",    "NOWAIT"};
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

// A statement cut short: a clause that needs what is not there.
struct TMalformed {};

// Positions of the significant nodes; reading past the end is a malformed statement.
struct TSig : std::vector<size_t> {
  size_t operator[](size_t k) const
  {
    if (k >= size())
      throw TMalformed();
    return data()[k];
  }
};

TSig SigIndexes(const TSeq& seq)
{
  TSig r;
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

  // What a level holds that some passes look for: a level without it is not walked by them
  // (the passes before them add neither).
  struct TLevel {
    bool Plus = false;  // a "+"
    bool Top = false;  // the word TOP
  };

  static TLevel LevelOf(const TSeq& seq)
  {
    TLevel l;
    for (const TNode& n : seq) {
      l.Plus = l.Plus || IsPlus(n);
      l.Top = l.Top || (n.Kind == TTok::Word && n.Text.size() == 3 && IsWord(n, "TOP"));
    }
    return l;
  }

  void Process(TSeq& seq, bool root)
  {
    for (TNode& n : seq)
      if (n.Kind == TTok::Group)
        Process(n.Items, false);
    const TLevel level = LevelOf(seq);
    RemoveHints(seq);
    Prefixes(seq);
    Literals(seq);
    if (level.Plus)
      Concat(seq);
    Calls(seq);
    if (level.Plus)
      RuntimeAdd(seq);
    Like(seq);
    if (level.Top)
      Top(seq);
    if (root) {
      SetColumns(seq);
      if (!DeleteFrom(seq) && !UpdateFrom(seq)) {
        DeleteInsert(seq);
        SelectInto(seq);
        TempCreate(seq);
      }
    }
  }

  // @@IDENTITY.
  void Literals(TSeq& seq)
  {
    if (R.Identity.isEmpty())
      return;
    for (TNode& n : seq)
      if (n.Kind == TTok::Word && IsWord(n, "@@IDENTITY"))
        n = TNode{TTok::Raw, R.Identity, {}};
  }

  // ---- date literals ----
  // SQL Server reads a literal 'mm/dd/yyyy [hh:mm[:ss[.fff]]]' or ISO as a date where it meets
  // a date column; the backends compare and store it as text, so it becomes their stored date
  // form. Where the literal plainly meets a text column (resolved through the tables of its
  // query level) it stays as written; the pattern of a LIKE stays text too.

  const TColumnSource* Source = nullptr;
  std::unordered_set<const TNode*> KeepText{};

  struct TRef {
    QString Table, Alias;  // Table empty: a derived table or a function
    mutable bool Asked = false;
    mutable std::shared_ptr<const TTableColumns> Columns{};
  };
  struct TScope {
    const TScope* Outer = nullptr;
    std::vector<TRef> Refs{};
  };

  const TTableColumns* ColumnsOf(const TRef& r) const
  {
    if (r.Table.isEmpty())
      return nullptr;
    if (!r.Asked) {
      r.Asked = true;
      r.Columns = Source->Columns(r.Table);
    }
    return r.Columns.get();
  }

  static bool IsDateText(const TNode& n)
  {
    QDateTime dt;
    return n.Kind == TTok::Literal && DateLiteralValue(n.Text, dt);
  }

  static bool AnyDateLiteral(const TSeq& seq)
  {
    for (const TNode& n : seq)
      if (n.Kind == TTok::Group ? AnyDateLiteral(n.Items) : IsDateText(n))
        return true;
    return false;
  }

  // Temporary tables: "#T" as a quoted name, in upper case as SQL Server compares it.
  static QString TempName(const QString& Word)
  {
    const qsizetype dot = Word.indexOf(u'.');
    const QString name = dot < 0 ? Word : Word.left(dot);
    return u'"' + name.toUpper() + u'"' + (dot < 0 ? QString() : Word.mid(dot));
  }

  // [Name] plain where it is a plain name, else quoted.
  static QString BracketName(const QString& Bracketed)
  {
    const QString inner = Bracketed.mid(1, Bracketed.size() - 2);
    bool plain = !inner.isEmpty() && IsWordStart(inner[0]);
    for (QChar c : inner)
      plain = plain && IsWordChar(c);
    return plain ? inner : u'"' + inner + u'"';
  }

  // A table or column reference as the adapted statement names it; empty for none.
  static QString RefName(const TNode& n)
  {
    if (n.Kind == TTok::Word) {
      if (Keywords().contains(Upper(n)) || n.Text.startsWith(u'@'))
        return QString();
      return n.Text.startsWith(u'#') && n.Text.size() > 1 ? TempName(n.Text) : n.Text;
    }
    if (n.Kind != TTok::Name || n.Text.size() <= 2)
      return QString();
    return n.Text.startsWith(u'[') ? BracketName(n.Text) : n.Text;
  }

  // "(NOLOCK)", "(NOLOCK, ROWLOCK)".
  static bool HintGroup(const TNode& g)
  {
    const auto in = SigIndexes(g.Items);
    if (in.size() % 2 == 0)
      return false;
    for (size_t k = 0; k < in.size(); ++k) {
      const TNode& t = g.Items[in[k]];
      if (k % 2 == 0 ? !(t.Kind == TTok::Word && TableHints().contains(Upper(t))) : t.Kind != TTok::Comma)
        return false;
    }
    return true;
  }

  // The references of a FROM list [a, b) of sig: tables, and derived tables or functions
  // (whose columns are not known).
  static void FromList(const TSeq& seq, const TSig& sig, size_t a, size_t b, TScope& scope)
  {
    for (size_t k = a; k < b; ++k) {
      if (!(k == a || seq[sig[k - 1]].Kind == TTok::Comma || IsWord(seq[sig[k - 1]], "JOIN")))
        continue;
      const TNode& n = seq[sig[k]];
      TRef r;
      size_t next = k + 1;
      if (n.Kind == TTok::Group) {
        // derived table
      } else if (!RefName(n).isEmpty()) {
        if (next < b && seq[sig[next]].Kind == TTok::Group && !HintGroup(seq[sig[next]]))
          ++next;  // a function
        else
          r.Table = RefName(n);
      } else {
        continue;
      }
      if (next < b && seq[sig[next]].Kind == TTok::Group && HintGroup(seq[sig[next]]))
        ++next;
      if (next < b && IsWord(seq[sig[next]], "AS"))
        ++next;
      if (next < b && !IsWord(seq[sig[next]], "WITH"))
        r.Alias = RefName(seq[sig[next]]);
      scope.Refs.push_back(r);
    }
  }

  static bool MatchesRef(const TRef& r, const QString& name)
  {
    if (r.Alias.compare(name, Qt::CaseInsensitive) == 0)
      return true;
    if (!r.Alias.isEmpty() || r.Table.isEmpty())
      return false;
    return r.Table.compare(name, Qt::CaseInsensitive) == 0 ||
           r.Table.mid(r.Table.lastIndexOf(u'.') + 1).compare(name, Qt::CaseInsensitive) == 0;
  }

  // The tables of one query [a, b) of sig: its FROM lists and the target of UPDATE or DELETE.
  static void BuildScope(const TSeq& seq, const TSig& sig, size_t a, size_t b, TScope& scope)
  {
    static const QSet<QString> fromEnd = {"WHERE",     "GROUP", "ORDER",  "HAVING", "UNION", "EXCEPT",
                                          "INTERSECT", "LIMIT", "OFFSET", "FOR",    "OPTION"};
    for (size_t k = a; k < b; ++k) {
      if (!IsWord(seq[sig[k]], "FROM"))
        continue;
      size_t e = k + 1;
      while (e < b && !(seq[sig[e]].Kind == TTok::Word && fromEnd.contains(Upper(seq[sig[e]]))))
        ++e;
      FromList(seq, sig, k + 1, e, scope);
      k = e - 1;
    }
    if (a + 1 >= b || !(IsWord(seq[sig[a]], "UPDATE") || IsWord(seq[sig[a]], "DELETE")))
      return;
    const size_t t = IsWord(seq[sig[a + 1]], "FROM") ? a + 2 : a + 1;
    const QString target = t < b ? RefName(seq[sig[t]]) : QString();
    if (target.isEmpty())
      return;
    for (const TRef& r : scope.Refs)
      if (MatchesRef(r, target))
        return;
    scope.Refs.push_back(TRef{target, QString()});
  }

  // Whether the node is a column of a text type of the tables in scope; false where the
  // column cannot be resolved to one table.
  bool TextColumn(const TNode& n, const TScope* s) const
  {
    QString name = RefName(n), qualifier;
    if (name.isEmpty())
      return false;
    if (n.Kind == TTok::Word) {
      const qsizetype dot = name.lastIndexOf(u'.');
      if (dot >= 0) {
        qualifier = name.left(dot);
        name = name.mid(dot + 1);
      }
    } else if (name.startsWith(u'"')) {
      name = name.mid(1, name.size() - 2);
    }
    name = name.toUpper();
    for (; s; s = s->Outer) {
      if (!qualifier.isEmpty()) {
        const TRef* hit = nullptr;
        int hits = 0;
        for (const TRef& r : s->Refs)
          if (MatchesRef(r, qualifier)) {
            hit = &r;
            ++hits;
          }
        if (hits > 1)
          return false;
        if (hit) {
          const TTableColumns* c = ColumnsOf(*hit);
          return c && c->Text.value(name, false);
        }
        continue;
      }
      int found = 0;
      bool text = false, unknown = false;
      for (const TRef& r : s->Refs) {
        const TTableColumns* c = ColumnsOf(r);
        if (!c) {
          unknown = true;
          continue;
        }
        const auto it = c->Text.constFind(name);
        if (it != c->Text.constEnd()) {
          ++found;
          text = *it;
        }
      }
      if (found > 0 || unknown)
        return found == 1 && text;
    }
    return false;
  }

  static size_t None() { return size_t(-1); }

  // The literal of an operand starting at sig[k] ('x' or N'x'), as an index of sig.
  static size_t LiteralAt(const TSeq& seq, const TSig& sig, size_t k, size_t b)
  {
    if (k >= b)
      return None();
    if (seq[sig[k]].Kind == TTok::Literal)
      return k;
    if (k + 1 < b && (seq[sig[k]].Text == u"N" || seq[sig[k]].Text == u"n") && seq[sig[k]].Kind == TTok::Word &&
        sig[k + 1] == sig[k] + 1 && seq[sig[k + 1]].Kind == TTok::Literal)
      return k + 1;
    return None();
  }

  // Nothing binds the operand starting at sig[k] to what stands before it.
  static bool OperandStarts(const TSeq& seq, const TSig& sig, size_t k, size_t a)
  {
    if (k == a)
      return true;
    const TNode& p = seq[sig[k - 1]];
    return p.Kind == TTok::Comma || (p.Kind == TTok::Word && Keywords().contains(Upper(p)));
  }

  // Nothing binds the operand ending at sig[k] to what follows it.
  static bool OperandEnds(const TSeq& seq, const TSig& sig, size_t k, size_t b)
  {
    if (k + 1 >= b)
      return true;
    const TNode& n = seq[sig[k + 1]];
    return n.Kind == TTok::Comma || n.Kind == TTok::Semicolon ||
           (n.Kind == TTok::Word && Keywords().contains(Upper(n)));
  }

  static bool Comparison(const TNode& n)
  {
    static const QSet<QString> cmp = {"=", "<", ">", "<=", ">=", "<>", "!="};
    return n.Kind == TTok::Op && cmp.contains(n.Text);
  }

  void Keep(const TSeq& seq, const TSig& sig, size_t k)
  {
    if (k != None())
      KeepText.insert(&seq[sig[k]]);
  }

  // A lone literal of each item of a list group, by position; None() for other items.
  static std::vector<const TNode*> ListLiterals(const TNode& g)
  {
    std::vector<const TNode*> out;
    const auto in = SigIndexes(g.Items);
    if (in.empty())
      return out;
    size_t k = 0;
    while (true) {
      size_t e = k;
      while (e < in.size() && g.Items[in[e]].Kind != TTok::Comma)
        ++e;
      const size_t l = LiteralAt(g.Items, in, k, e);
      out.push_back(l != None() && l + 1 == e ? &g.Items[in[l]] : nullptr);
      if (e >= in.size())
        break;
      k = e + 1;
    }
    return out;
  }

  // The literals of [a, b) of sig that meet a text column.
  void MarkText(const TSeq& seq, const TSig& sig, size_t a, size_t b, const TScope* s)
  {
    for (size_t k = a; k < b; ++k) {
      const TNode& n = seq[sig[k]];
      if (Comparison(n) && k > a && k + 1 < b) {
        // column op literal
        const size_t l = LiteralAt(seq, sig, k + 1, b);
        if (l != None() && OperandStarts(seq, sig, k - 1, a) && OperandEnds(seq, sig, l, b) &&
            TextColumn(seq[sig[k - 1]], s))
          Keep(seq, sig, l);
        // literal op column
        if (seq[sig[k - 1]].Kind == TTok::Literal) {
          const size_t start = k >= a + 2 && LiteralAt(seq, sig, k - 2, b) == k - 1 ? k - 2 : k - 1;
          if (OperandStarts(seq, sig, start, a) && OperandEnds(seq, sig, k + 1, b) && TextColumn(seq[sig[k + 1]], s))
            Keep(seq, sig, k - 1);
        }
        continue;
      }
      const bool between = IsWord(n, "BETWEEN"), in = IsWord(n, "IN");
      if ((!between && !in) || k == a)
        continue;
      const size_t c = IsWord(seq[sig[k - 1]], "NOT") ? k - 2 : k - 1;
      if (c + 1 == 0 || c < a || !OperandStarts(seq, sig, c, a) || !TextColumn(seq[sig[c]], s))
        continue;
      if (between) {
        const size_t l1 = LiteralAt(seq, sig, k + 1, b);
        if (l1 == None() || l1 + 1 >= b || !IsWord(seq[sig[l1 + 1]], "AND"))
          continue;
        Keep(seq, sig, l1);
        const size_t l2 = LiteralAt(seq, sig, l1 + 2, b);
        if (l2 != None() && OperandEnds(seq, sig, l2, b))
          Keep(seq, sig, l2);
      } else if (k + 1 < b && seq[sig[k + 1]].Kind == TTok::Group) {
        for (const TNode* l : ListLiterals(seq[sig[k + 1]]))
          if (l)
            KeepText.insert(l);
      }
    }
    if (a < b && IsWord(seq[sig[a]], "INSERT"))
      MarkInsert(seq, sig, a, b);
  }

  // "INSERT [INTO] T [(columns)] VALUES (...), ... | SELECT ...": a literal given to a text column.
  void MarkInsert(const TSeq& seq, const TSig& sig, size_t a, size_t b)
  {
    size_t k = a + 1;
    if (k < b && IsWord(seq[sig[k]], "INTO"))
      ++k;
    if (k >= b)
      return;
    TRef target{RefName(seq[sig[k]]), QString()};
    const TTableColumns* table = target.Table.isEmpty() ? nullptr : ColumnsOf(target);
    if (!table)
      return;
    ++k;
    QStringList names = table->Names;
    if (k < b && seq[sig[k]].Kind == TTok::Group) {
      names.clear();
      for (const TSeq& item : SplitArgs(seq[sig[k]].Items)) {
        const auto in = SigIndexes(item);
        QString name = in.size() == 1 ? RefName(item[in[0]]) : QString();
        if (name.startsWith(u'"'))
          name = name.mid(1, name.size() - 2);
        if (name.isEmpty() || name.contains(u'.'))
          return;
        names << name.toUpper();
      }
      ++k;
    }
    auto keepRow = [&](const std::vector<const TNode*>& row) {
      if (row.size() != size_t(names.size()))
        return;
      for (size_t i = 0; i < row.size(); ++i)
        if (row[i] && table->Text.value(names[qsizetype(i)], false))
          KeepText.insert(row[i]);
    };
    if (k < b && IsWord(seq[sig[k]], "VALUES")) {
      for (++k; k < b && seq[sig[k]].Kind == TTok::Group; k += 2) {
        keepRow(ListLiterals(seq[sig[k]]));
        if (k + 1 >= b || seq[sig[k + 1]].Kind != TTok::Comma)
          break;
      }
    } else if (k < b && IsWord(seq[sig[k]], "SELECT")) {
      // the select list: each item a lone literal, with or without an alias
      ++k;
      if (k < b && (IsWord(seq[sig[k]], "DISTINCT") || IsWord(seq[sig[k]], "ALL")))
        ++k;
      std::vector<const TNode*> row;
      bool more = true;
      while (more && k < b) {
        size_t e = k;
        while (e < b && seq[sig[e]].Kind != TTok::Comma && !IsWord(seq[sig[e]], "FROM"))
          ++e;
        const size_t l = LiteralAt(seq, sig, k, e);
        const bool alias =
            l != None() && l + 1 < e &&
            (l + 2 == e ? !RefName(seq[sig[l + 1]]).isEmpty() : l + 3 == e && IsWord(seq[sig[l + 1]], "AS"));
        row.push_back(l != None() && (l + 1 == e || alias) ? &seq[sig[l]] : nullptr);
        more = e < b && seq[sig[e]].Kind == TTok::Comma;
        k = e + 1;
      }
      keepRow(row);
    }
  }

  // End of the query level that starts at a: the next ";", UNION, EXCEPT or INTERSECT.
  static size_t LevelEnd(const TSeq& seq, const TSig& sig, size_t a)
  {
    size_t b = a;
    while (b < sig.size() && seq[sig[b]].Kind != TTok::Semicolon && !IsWord(seq[sig[b]], "UNION") &&
           !IsWord(seq[sig[b]], "EXCEPT") && !IsWord(seq[sig[b]], "INTERSECT"))
      ++b;
    return b;
  }

  // Date literals of a statement, top down: each query level resolves its columns through
  // its own tables, then those of the levels around it.
  void Dates(TSeq& seq, const TScope* outer, bool level)
  {
    const auto sig = SigIndexes(seq);
    size_t a = 0;
    while (true) {
      size_t b = sig.size();
      const TScope* s = outer;
      TScope scope;
      if (Source && level) {
        b = LevelEnd(seq, sig, a);
        scope.Outer = outer;
        BuildScope(seq, sig, a, b, scope);
        s = &scope;
      }
      if (Source)
        MarkText(seq, sig, a, b, s);
      for (size_t k = a; k < b; ++k) {
        TNode& g = seq[sig[k]];
        if (g.Kind != TTok::Group)
          continue;
        const size_t f = NextSig(g.Items, 0);
        Dates(g.Items, s, f < g.Items.size() && (IsWord(g.Items[f], "SELECT") || IsWord(g.Items[f], "WITH")));
      }
      if (b >= sig.size())
        break;
      a = b + 1;
    }
    const TNode* prev = nullptr;
    for (TNode& n : seq) {
      if (n.Kind == TTok::Space || n.Kind == TTok::Comment)
        continue;
      if (n.Kind == TTok::Literal && !(prev && IsWord(*prev, "LIKE")) && !KeepText.count(&n)) {
        QDateTime dt;
        if (DateLiteralValue(n.Text, dt))
          n.Text = R.DateLiteral(dt);
      }
      prev = &n;
    }
  }

  static bool AnyPlus(const TSeq& seq)
  {
    for (const TNode& n : seq)
      if (n.Kind == TTok::Group ? AnyPlus(n.Items) : IsPlus(n))
        return true;
    return false;
  }

  // Marks the columns beside a "+" that the tables of their query level (or the levels
  // around it) show to hold text, so that the "+" joins texts whatever the operator types
  // of the database.
  void PlusColumns(TSeq& seq, const TScope* outer, bool level)
  {
    const auto sig = SigIndexes(seq);
    size_t a = 0;
    while (true) {
      size_t b = sig.size();
      const TScope* s = outer;
      TScope scope;
      if (level) {
        b = LevelEnd(seq, sig, a);
        scope.Outer = outer;
        BuildScope(seq, sig, a, b, scope);
        s = &scope;
      }
      const auto column = [&](size_t k) {
        if (k < a || k >= b)
          return;
        TNode& n = seq[sig[k]];
        if ((n.Kind != TTok::Word && n.Kind != TTok::Name) || RefName(n).isEmpty())
          return;
        if (k + 1 < b && seq[sig[k + 1]].Kind == TTok::Group)
          return;  // a function
        if (s && TextColumn(n, s))
          n.TextColumn = true;
      };
      for (size_t k = a; k < b; ++k) {
        TNode& g = seq[sig[k]];
        if (IsPlus(g)) {
          if (k > a)
            column(k - 1);
          column(k + 1);
        }
        if (g.Kind != TTok::Group)
          continue;
        const size_t f = NextSig(g.Items, 0);
        PlusColumns(g.Items, s, f < g.Items.size() && (IsWord(g.Items[f], "SELECT") || IsWord(g.Items[f], "WITH")));
      }
      if (b >= sig.size())
        break;
      a = b + 1;
    }
  }

  static bool DateLiteralValue(const QString& Quoted, QDateTime& Out)
  {
    if (Quoted.size() < 10 || Quoted.size() > 27 || !Quoted.endsWith(u'\''))
      return false;
    static const QRegularExpression us(QStringLiteral(
        "^'(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?'$"));
    static const QRegularExpression iso(
        QStringLiteral("^'(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?'$"));
    QRegularExpressionMatch m = us.match(Quoted);
    int y, mo, d;
    if (m.hasMatch()) {
      mo = m.captured(1).toInt();
      d = m.captured(2).toInt();
      y = m.captured(3).toInt();
    } else {
      m = iso.match(Quoted);
      if (!m.hasMatch())
        return false;
      y = m.captured(1).toInt();
      mo = m.captured(2).toInt();
      d = m.captured(3).toInt();
    }
    const QDate date(y, mo, d);
    QString ms = m.captured(7);
    while (!ms.isEmpty() && ms.size() < 3)
      ms += u'0';
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms.toInt());
    if (!date.isValid() || !time.isValid())
      return false;
    Out = QDateTime(date, time);
    return true;
  }

  // SQLite, "+" whose operands' types only the data shows: a chain of operands joined by "+"
  // (with nothing of higher precedence around it) becomes nested calls of AddFunction.
  void RuntimeAdd(TSeq& seq)
  {
    if (R.AddFunction.isEmpty())
      return;
    auto sig = SigIndexes(seq);
    size_t p = 0;
    while (p < sig.size()) {
      bool s = false;
      size_t e = Operand(seq, sig, p, s);
      if (e == 0) {
        ++p;
        continue;
      }
      std::vector<std::pair<size_t, size_t>> operands{{p, e}};
      while (e < sig.size() && IsPlus(seq[sig[e]])) {
        const size_t e2 = Operand(seq, sig, e + 1, s);
        if (e2 == 0)
          break;
        operands.push_back({e + 1, e2});
        e = e2;
      }
      static const QSet<QString> before = {"-", "+", "*", "/", "%", "||", "&", "|", "^", "~"};
      static const QSet<QString> after = {"*", "/", "%", "||"};
      const bool alone = (p == 0 || seq[sig[p - 1]].Kind != TTok::Op || !before.contains(seq[sig[p - 1]].Text)) &&
                         (e >= sig.size() || seq[sig[e]].Kind != TTok::Op || !after.contains(seq[sig[e]].Text));
      if (operands.size() < 2 || !alone) {
        p = e;
        continue;
      }
      auto text = [&](const std::pair<size_t, size_t>& o) {
        return Trimmed(TSeq(seq.begin() + sig[o.first], seq.begin() + sig[o.second - 1] + 1));
      };
      QString out = text(operands[0]);
      for (size_t k = 1; k < operands.size(); ++k)
        out = QStringLiteral("%1(%2, %3)").arg(R.AddFunction, out, text(operands[k]));
      const size_t from = sig[p], to = sig[e - 1] + 1;
      seq.erase(seq.begin() + from + 1, seq.begin() + to);
      seq[from] = TNode{TTok::Raw, out, {}};
      sig = SigIndexes(seq);
      p = std::lower_bound(sig.begin(), sig.end(), from) - sig.begin() + 1;
    }
  }

  // Where an operand of a comparison ends: a comma, ";", a comparison or a keyword that is
  // no function call.
  bool Boundary(const TSeq& seq, const TSig& sig, size_t k) const
  {
    const TNode& n = seq[sig[k]];
    if (n.Kind == TTok::Comma || n.Kind == TTok::Semicolon)
      return true;
    if (n.Kind == TTok::Op) {
      static const QSet<QString> cmp = {"=", "<", ">", "<=", ">=", "<>", "!="};
      return cmp.contains(n.Text);
    }
    if (n.Kind == TTok::Word && Keywords().contains(Upper(n)))
      return !(k + 1 < sig.size() && seq[sig[k + 1]].Kind == TTok::Group && !NonCallWords().contains(Upper(n)));
    return false;
  }

  // "A [NOT] LIKE B" → "F(A) [NOT] LIKE F(B) ESCAPE ''" (case and accents ignored).
  void Like(TSeq& seq)
  {
    if (R.LikeFold.isEmpty())
      return;
    auto sig = SigIndexes(seq);
    for (size_t k = 0; k < sig.size(); ++k) {
      if (!IsWord(seq[sig[k]], "LIKE"))
        continue;
      size_t lend = k;
      if (lend > 0 && IsWord(seq[sig[lend - 1]], "NOT"))
        --lend;
      size_t l0 = lend;
      while (l0 > 0 && !Boundary(seq, sig, l0 - 1))
        --l0;
      size_t r1 = k + 1;
      while (r1 < sig.size() && !Boundary(seq, sig, r1))
        ++r1;
      if (l0 == lend || r1 == k + 1)
        continue;
      const bool escape = r1 < sig.size() && IsWord(seq[sig[r1]], "ESCAPE");
      auto fold = [&](size_t a, size_t b) {
        return QString(R.LikeFold).arg(Trimmed(TSeq(seq.begin() + sig[a], seq.begin() + sig[b - 1] + 1)));
      };
      const QString left = fold(l0, lend),
                    right = fold(k + 1, r1) + (escape ? QString() : QStringLiteral(" ESCAPE ''"));
      TSeq out(seq.begin(), seq.begin() + sig[l0]);
      out.push_back(TNode{TTok::Raw, left, {}});
      out.insert(out.end(), seq.begin() + sig[lend - 1] + 1, seq.begin() + sig[k] + 1);
      out.push_back(TNode{TTok::Raw, QStringLiteral(" ") + right, {}});
      out.insert(out.end(), seq.begin() + sig[r1 - 1] + 1, seq.end());
      seq = std::move(out);
      sig = SigIndexes(seq);
      k = l0 + (lend < k ? 2 : 1);
    }
  }

  // The column of "SET T.COL = ..." loses its qualifier (neither backend takes one).
  void SetColumns(TSeq& seq)
  {
    const auto sig = SigIndexes(seq);
    if (sig.empty() || !IsWord(seq[sig[0]], "UPDATE"))
      return;
    bool inSet = false, start = false;
    for (size_t k = 1; k < sig.size(); ++k) {
      TNode& n = seq[sig[k]];
      if (IsWord(n, "SET")) {
        inSet = start = true;
        continue;
      }
      if (!inSet)
        continue;
      if (IsWord(n, "FROM") || IsWord(n, "WHERE"))
        break;
      if (n.Kind == TTok::Comma) {
        start = true;
        continue;
      }
      if (start && n.Kind == TTok::Word && n.Text.contains(u'.'))
        n.Text = n.Text.mid(n.Text.lastIndexOf(u'.') + 1);
      start = false;
    }
  }

  struct TTableRef {
    QString Table, Alias;
  };

  // The table references of a FROM list (derived tables and functions left out).
  static std::vector<TTableRef> FromRefs(const TSeq& from)
  {
    std::vector<TTableRef> refs;
    const auto sig = SigIndexes(from);
    for (size_t k = 0; k < sig.size(); ++k) {
      const bool start = k == 0 || from[sig[k - 1]].Kind == TTok::Comma || IsWord(from[sig[k - 1]], "JOIN");
      const TNode& n = from[sig[k]];
      if (!start || (n.Kind != TTok::Word && n.Kind != TTok::Name) ||
          (k + 1 < sig.size() && from[sig[k + 1]].Kind == TTok::Group))
        continue;
      TTableRef r{n.Text, QString()};
      size_t a = k + 1;
      if (a < sig.size() && IsWord(from[sig[a]], "AS"))
        ++a;
      if (a < sig.size() && (from[sig[a]].Kind == TTok::Name ||
                             (from[sig[a]].Kind == TTok::Word && !Keywords().contains(Upper(from[sig[a]])))))
        r.Alias = from[sig[a]].Text;
      refs.push_back(r);
    }
    return refs;
  }

  // The reference of the FROM list that a DELETE or UPDATE target names: its alias, else
  // the one reference of that table.
  static const TTableRef* Target(const std::vector<TTableRef>& refs, const QString& target)
  {
    for (const TTableRef& r : refs)
      if (r.Alias.compare(target, Qt::CaseInsensitive) == 0)
        return &r;
    const TTableRef* found = nullptr;
    for (const TTableRef& r : refs)
      if (r.Table.compare(target, Qt::CaseInsensitive) == 0) {
        if (found)
          RefuseForm(QStringLiteral("FROM com a tabela %1 mais de uma vez sem apelido").arg(target));
        found = &r;
      }
    return found;
  }

  // Index (in sig) of the first top-level word Word at or after From; sig.size() when none.
  static size_t FindWord(const TSeq& seq, const TSig& sig, size_t From, const char* Word)
  {
    for (size_t k = From; k < sig.size(); ++k)
      if (IsWord(seq[sig[k]], Word))
        return k;
    return sig.size();
  }

  static QString Slice(const TSeq& seq, const TSig& sig, size_t a, size_t b)
  {
    if (a >= b)
      return QString();
    return Trimmed(TSeq(seq.begin() + sig[a], seq.begin() + sig[b - 1] + 1));
  }

  // The end (in sig) of a statement, before a final ";".
  static size_t StatementEnd(const TSeq& seq, const TSig& sig)
  {
    size_t e = sig.size();
    while (e > 0 && seq[sig[e - 1]].Kind == TTok::Semicolon)
      --e;
    return e;
  }

  // SQL Server's "DELETE [FROM] T FROM <tables> [WHERE ...]": the rows of T that the join finds.
  bool DeleteFrom(TSeq& seq)
  {
    const auto sig = SigIndexes(seq);
    if (sig.size() < 4 || !IsWord(seq[sig[0]], "DELETE"))
      return false;
    size_t t = IsWord(seq[sig[1]], "FROM") ? 2 : 1;
    if (t + 1 >= sig.size() || !IsWord(seq[sig[t + 1]], "FROM"))
      return false;
    const QString target = seq[sig[t]].Text;
    const size_t end = StatementEnd(seq, sig);
    const size_t where = FindWord(seq, sig, t + 2, "WHERE");
    const size_t fromEnd = std::min(where, end);
    if (fromEnd <= t + 2)
      throw TMalformed();
    const TSeq from(seq.begin() + sig[t + 2], seq.begin() + sig[fromEnd - 1] + 1);
    const auto refs = FromRefs(from);
    const TTableRef* ref = Target(refs, target);
    const QString cond = where < end ? Slice(seq, sig, where + 1, end) : QString();
    QString out;
    if (ref) {
      const QString name = ref->Alias.isEmpty() ? ref->Table : ref->Alias;
      out = QStringLiteral("DELETE FROM %1 AS QX_D WHERE EXISTS (SELECT 1 FROM %2 WHERE QX_D.%3 = %4.%3%5)")
                .arg(ref->Table, Render(from).trimmed(), R.RowId, name,
                     cond.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(cond));
    } else {
      out = QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %2%3)")
                .arg(target, Render(from).trimmed(), cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond);
    }
    seq = TSeq{TNode{TTok::Raw, out, {}}};
    return true;
  }

  // "UPDATE T SET ... FROM <tables with T again> [WHERE ...]": the rows of T that the join
  // finds, each set from its row of the join (the first one, where several match).
  bool UpdateFrom(TSeq& seq)
  {
    const auto sig = SigIndexes(seq);
    if (sig.size() < 4 || !IsWord(seq[sig[0]], "UPDATE") || !IsWord(seq[sig[2]], "SET"))
      return false;
    const size_t f = FindWord(seq, sig, 3, "FROM");
    const size_t end = StatementEnd(seq, sig);
    if (f >= end)
      return false;
    const size_t where = FindWord(seq, sig, f + 1, "WHERE");
    const size_t fromEnd = std::min(where, end);
    if (fromEnd <= f + 1)
      throw TMalformed();
    const TSeq from(seq.begin() + sig[f + 1], seq.begin() + sig[fromEnd - 1] + 1);
    const auto refs = FromRefs(from);
    const TTableRef* ref = Target(refs, seq[sig[1]].Text);
    if (!ref)
      return false;  // T stands outside the FROM list: the backends join it as SQL Server does
    const QString name = ref->Alias.isEmpty() ? ref->Table : ref->Alias;
    const QString cond = where < end ? Slice(seq, sig, where + 1, end) : QString();
    const QString join = QStringLiteral("FROM %1 WHERE QX_U.%2 = %3.%2%4")
                             .arg(Render(from).trimmed(), R.RowId, name,
                                  cond.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(cond));
    QStringList sets;
    size_t a = 3;
    while (a < f) {
      size_t b = a;
      while (b < f && seq[sig[b]].Kind != TTok::Comma)
        ++b;
      if (b - a < 3 || seq[sig[a + 1]].Kind != TTok::Op || seq[sig[a + 1]].Text != u"=")
        RefuseForm(QStringLiteral("UPDATE ... SET %1").arg(Slice(seq, sig, a, b)));
      sets << QStringLiteral("%1 = (SELECT %2 %3 LIMIT 1)").arg(seq[sig[a]].Text, Slice(seq, sig, a + 2, b), join);
      a = b + 1;
    }
    const QString out = QStringLiteral("UPDATE %1 AS QX_U SET %2 WHERE EXISTS (SELECT 1 %3)")
                            .arg(ref->Table, sets.join(QStringLiteral(", ")), join);
    seq = TSeq{TNode{TTok::Raw, out, {}}};
    return true;
  }

  // "SELECT ... INTO T FROM ..." → "CREATE TABLE T AS SELECT ... FROM ..." (#T temporary).
  void SelectInto(TSeq& seq)
  {
    const auto sig = SigIndexes(seq);
    if (sig.empty() || !IsWord(seq[sig[0]], "SELECT"))
      return;
    const size_t into = FindWord(seq, sig, 1, "INTO");
    if (into + 1 >= sig.size() || FindWord(seq, sig, 1, "FROM") < into)
      return;
    const TNode& target = seq[sig[into + 1]];
    const bool temp = target.Text.startsWith(QLatin1String("\"#"));
    const QString head =
        QStringLiteral("CREATE %1TABLE %2 AS ").arg(temp ? QStringLiteral("TEMP ") : QString(), target.Text);
    size_t to = sig[into + 1] + 1;
    if (to < seq.size() && seq[to].Kind == TTok::Space)
      ++to;
    seq.erase(seq.begin() + sig[into], seq.begin() + to);
    seq.insert(seq.begin() + sig[0], TNode{TTok::Raw, head, {}});
  }

  // "CREATE TABLE #T" is a temporary table.
  void TempCreate(TSeq& seq)
  {
    const auto sig = SigIndexes(seq);
    if (sig.size() < 3 || !IsWord(seq[sig[0]], "CREATE") || !IsWord(seq[sig[1]], "TABLE") ||
        !seq[sig[2]].Text.startsWith(QLatin1String("\"#")))
      return;
    seq.insert(seq.begin() + sig[1], TNode{TTok::Raw, QStringLiteral("TEMP "), {}});
  }

  // "(NOLOCK)" and "WITH (NOLOCK, ROWLOCK)" after a table name.
  void RemoveHints(TSeq& seq)
  {
    for (size_t i = 0; i < seq.size(); ++i) {
      if (seq[i].Kind != TTok::Group)
        continue;
      if (!HintGroup(seq[i]))
        continue;
      // the previous significant node: a table name, an alias or WITH
      size_t p = i;
      while (p > 0 && (seq[p - 1].Kind == TTok::Space || seq[p - 1].Kind == TTok::Comment))
        --p;
      if (p == 0 || (seq[p - 1].Kind != TTok::Word && seq[p - 1].Kind != TTok::Name))
        continue;
      size_t from = i;
      if (IsWord(seq[p - 1], "WITH"))
        from = p - 1;
      else if (Keywords().contains(Upper(seq[p - 1])))
        continue;
      // drop the blank before the hint as well; a hint written against the next word
      // leaves a blank in its place
      if (from > 0 && seq[from - 1].Kind == TTok::Space)
        --from;
      const bool junta = i + 1 < seq.size() && (seq[i + 1].Kind == TTok::Word || seq[i + 1].Kind == TTok::Name);
      seq.erase(seq.begin() + from, seq.begin() + i + 1);
      if (junta)
        seq.insert(seq.begin() + from, TNode{TTok::Space, QStringLiteral(" "), {}});
      i = from;
      if (i > 0)
        --i;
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
      // objects of SQL Server's default schema ("dbo.VW_X", "dbo.Funcao(...)") are the database's own
      if (n.Kind == TTok::Word && n.Text.size() > 4 && n.Text.at(3) == u'.' &&
          n.Text.left(3).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 && IsWordStart(n.Text.at(4))) {
        n.Text = n.Text.mid(4);
        continue;
      }
      if (n.Kind == TTok::Word && n.Text.startsWith(u'#') && n.Text.size() > 1) {
        n = TNode{TTok::Name, TempName(n.Text), {}};
        continue;
      }
      if (n.Kind == TTok::Name && n.Text.startsWith(u'[') && n.Text.size() > 2)
        n.Text = BracketName(n.Text);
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
    static const QSet<QString> text = {"SUBSTRING", "SUBSTR", "LEFT", "RIGHT",   "UPPER",       "LOWER",
                                       "LTRIM",     "RTRIM",  "TRIM", "REPLACE", "QX_UNACCENT", "REPLICATE",
                                       "SPACE",     "STR",    "CHAR", "NCHAR",   "CONCAT"};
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
  size_t Operand(const TSeq& seq, const TSig& sig, size_t p, bool& stringy) const
  {
    stringy = false;
    if (p >= sig.size())
      return 0;
    const TNode& t = seq[sig[p]];
    switch (t.Kind) {
    case TTok::Literal: stringy = true; return p + 1;
    case TTok::Number:
    case TTok::Marker:
    case TTok::Raw: return p + 1;
    case TTok::Group: stringy = StringyGroup(t); return p + 1;
    case TTok::Word: {
      const QString u = Upper(t);
      if (p + 1 < sig.size() && seq[sig[p + 1]].Kind == TTok::Group && !NonCallWords().contains(u)) {
        stringy = StringyCall(u, seq[sig[p + 1]]);
        return p + 2;
      }
      if (Keywords().contains(u))
        return 0;
      stringy = t.TextColumn;
      return p + 1;
    }
    case TTok::Name: stringy = t.TextColumn; return p + 1;
    default: return 0;
    }
  }

  static bool IsPlus(const TNode& n) { return n.Kind == TTok::Op && n.Text == u"+"; }

  // "+" between texts becomes "||": in a chain of operands joined by "+" where one operand
  // is a text literal, a text column, a text function or a cast to a character type, and next
  // to a literal.
  void Concat(TSeq& seq)
  {
    const auto sig = SigIndexes(seq);
    std::vector<size_t> convert;
    for (size_t k = 0; k < sig.size(); ++k)
      if (IsPlus(seq[sig[k]]) && ((k > 0 && seq[sig[k - 1]].Kind == TTok::Literal) ||
                                  (k + 1 < sig.size() && seq[sig[k + 1]].Kind == TTok::Literal)))
        convert.push_back(sig[k]);
    size_t p = 0;
    while (p < sig.size()) {
      bool s = false;
      size_t e = Operand(seq, sig, p, s);
      if (e == 0) {
        ++p;
        continue;
      }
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
      while (g < seq.size() && seq[g].Kind == TTok::Space)
        ++g;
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
        if (args.size() == 3 && R.ConvertStyle) {
          bool ok = false;
          const int style = Trimmed(args[2]).toInt(&ok);
          if (!ok)
            RefuseForm(QStringLiteral("CONVERT com estilo %1").arg(Trimmed(args[2])));
          out = R.ConvertStyle(Trimmed(args[1]), Trimmed(args[0]), style);
          done = true;
        } else if (args.size() >= 2) {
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
      if (k + 1 < sig.size() && IsWord(seq[sig[k + 1]], "TOP") &&
          (IsWord(seq[sig[k]], "DELETE") || IsWord(seq[sig[k]], "UPDATE") || IsWord(seq[sig[k]], "INSERT")))
        RefuseForm(Upper(seq[sig[k]]) + QStringLiteral(" TOP"));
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
        else if (in.size() == 1 && v.Items[in[0]].Kind == TTok::Marker)
          count = QStringLiteral("CAST(%1 AS INTEGER)").arg(v.Items[in[0]].Text);
      }
      if (count.isEmpty())
        RefuseForm(QStringLiteral("TOP %1").arg(Render(v)));
      size_t last = t + 1;
      const bool percent = last + 1 < sig.size() && IsWord(seq[sig[last + 1]], "PERCENT");
      if (percent) {
        if (count.toDouble() != 100)
          RefuseForm(QStringLiteral("TOP %1 PERCENT").arg(count));
        ++last;
      }
      if (last + 2 < sig.size() && IsWord(seq[sig[last + 1]], "WITH") && IsWord(seq[sig[last + 2]], "TIES"))
        RefuseForm(QStringLiteral("TOP %1 WITH TIES").arg(count));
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

void MapTypes(TSeq& seq, const std::function<QString(const QString&)>& Map,
              const std::function<QString(const QString&)>& Collate)
{
  const TNode* prev = nullptr;
  for (size_t i = 0; i < seq.size(); ++i) {
    TNode& n = seq[i];
    if (n.Kind == TTok::Group)
      MapTypes(n.Items, Map, Collate);
    if (n.Kind == TTok::Space || n.Kind == TTok::Comment)
      continue;
    if (n.Kind == TTok::Word && prev && (prev->Kind == TTok::Word || prev->Kind == TTok::Name)) {
      const QString upper = n.Text.toUpper();
      const bool column = !IsWord(*prev, "AS") && !IsWord(*prev, "RETURNS") && !IsWord(*prev, "SETOF");
      QString name = prev->Text.toUpper();
      if (prev->Kind == TTok::Name && name.size() > 2)
        name = name.mid(1, name.size() - 2);
      if (const QString m = Map ? Map(upper) : QString(); !m.isEmpty())
        n.Text = m;
      // a text column gets its collation after the type and its size, unless it names one
      static const QSet<QString> text = {"VARCHAR",  "NVARCHAR", "CHAR",  "NCHAR", "CHARACTER",
                                         "VARCHAR2", "TEXT",     "NTEXT", "CLOB"};
      if (Collate && column && text.contains(upper)) {
        size_t end = i;
        size_t k = NextSig(seq, i + 1);
        if (k < seq.size() && IsWord(seq[k], "VARYING"))
          k = NextSig(seq, (end = k) + 1);
        if (k < seq.size() && seq[k].Kind == TTok::Group)
          k = NextSig(seq, (end = k) + 1);
        const QString c = Collate(name);
        if (!c.isEmpty() && !(k < seq.size() && IsWord(seq[k], "COLLATE"))) {
          seq.insert(seq.begin() + end + 1, TNode{TTok::Raw, u' ' + c, {}});
          i = end + 1;
          prev = nullptr;
          continue;
        }
      }
    }
    prev = &seq[i];
  }
}

}  // namespace

void RefuseForm(const QString& Form)
{
  throw EDatabaseError(
      QStringLiteral("A forma \"%1\" do SQL Server não pode ser executada neste banco de dados.").arg(Form));
}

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

namespace {

// Word, in any case, is Upper (ASCII capitals); a letter beyond ASCII matches none.
bool SameAscii(QStringView Word, QLatin1StringView Upper)
{
  if (Word.size() != Upper.size())
    return false;
  for (qsizetype i = 0; i < Word.size(); ++i) {
    char16_t c = Word[i].unicode();
    if (c >= u'a' && c <= u'z')
      c = char16_t(c - 32);
    if (c != char16_t(uchar(Upper.data()[i])))
      return false;
  }
  return true;
}

template <size_t N> bool SameAscii(QStringView Word, const char (&Upper)[N])
{
  return SameAscii(Word, QLatin1StringView(Upper, qsizetype(N - 1)));
}

// The end of the word at From, as Tokenize reads it (names joined by dots).
qsizetype WordEnd(QStringView s, qsizetype i)
{
  const qsizetype n = s.size();
  while (i < n) {
    while (i < n && IsWordChar(s[i]))
      ++i;
    if (i + 1 < n && s[i] == u'.' && (IsWordStart(s[i + 1]) || s[i + 1] == u'*')) {
      ++i;
      if (s[i] == u'*')
        return i + 1;
      continue;
    }
    break;
  }
  return i;
}

bool IsHint(QStringView Word)
{
  for (const char* h : {"NOLOCK", "ROWLOCK", "UPDLOCK", "HOLDLOCK", "READPAST", "READUNCOMMITTED", "PAGLOCK", "TABLOCK",
                        "TABLOCKX", "XLOCK", "NOWAIT"})
    if (SameAscii(Word, QLatin1StringView(h)))
      return true;
  return false;
}

// The end (past ")") of a group of table hints opening at Open, "(NOLOCK)", "(NOLOCK, ROWLOCK)";
// -1 for any other group; -2 where the text ends inside it.
qsizetype HintGroupEnd(QStringView s, qsizetype Open)
{
  const qsizetype n = s.size();
  qsizetype i = Open + 1;
  bool word = true;  // a hint is expected next
  while (i < n) {
    if (s[i].isSpace()) {
      ++i;
    } else if (const qsizetype e = QxCommentEnd(s, i); e > i) {
      i = e;
    } else if (s[i] == u')') {
      return word ? -1 : i + 1;
    } else if (word) {
      if (!IsWordStart(s[i]))
        return -1;
      const qsizetype e = WordEnd(s, i);
      if (!IsHint(s.mid(i, e - i)))
        return -1;
      i = e;
      word = false;
    } else if (s[i] == u',') {
      ++i;
      word = true;
    } else {
      return -1;
    }
  }
  return -2;
}

}  // namespace

bool AdaptPlainStatement(const QString& Sql, const TDialectRules& Rules, QString& Out, int* MarkerCount,
                         TNamedMarkers* Named)
{
  const QStringView s(Sql);
  const qsizetype n = s.size();
  // the pieces of the text given another form: a marker, or a table hint with the blank before it
  struct TEdit {
    qsizetype From, To;
    bool Marker, Blank;  // a hint removed: Blank leaves a blank in its place
  };
  QVarLengthArray<TEdit, 32> edits;
  int markers = 0;
  // the ":NAME" markers, as [From, To)
  QVarLengthArray<std::pair<qsizetype, qsizetype>, 16> named;
  // what the root rewrites look at: the first words at the top level
  enum class THead { Other, Select, Update, Delete, Insert } head = THead::Other;
  int top = 0;  // significant nodes at the top level so far
  bool inSet = false, setStart = false, setDone = false;
  bool call = false;  // the last token but blanks is a word a call of which may be rewritten
  // the last two significant tokens of each open level, for the hints after a table
  struct TPrev {
    TTok Kind = TTok::Raw;
    qsizetype From = 0, To = 0;
    qsizetype Blank = -1;  // where the blank right before it starts
  };
  struct TLevel {
    TPrev Last, Before;
  };
  QVarLengthArray<TLevel, 8> levels(1);
  qsizetype blankFrom = -1, blankTo = -1;  // the last blank
  // a significant node at the top level (a group counts once); false where a root rewrite applies
  const auto topNode = [&](TTok Kind, QStringView Text) {
    const int k = top++;
    const bool word = Kind == TTok::Word;
    if (k == 0) {
      if (word && SameAscii(Text, "SELECT"))
        head = THead::Select;
      else if (word && SameAscii(Text, "UPDATE"))
        head = THead::Update;
      else if (word && SameAscii(Text, "DELETE"))
        head = THead::Delete;
      else if (word && SameAscii(Text, "INSERT"))
        head = THead::Insert;
      else if (word && SameAscii(Text, "CREATE"))
        return false;
      return true;
    }
    switch (head) {
    case THead::Select: return !(word && SameAscii(Text, "INTO"));
    case THead::Insert: return k != 1 || (word && SameAscii(Text, "INTO"));
    case THead::Delete: return k == 1 ? word && SameAscii(Text, "FROM") : !(k == 3 && word && SameAscii(Text, "FROM"));
    case THead::Update:
      if (word && SameAscii(Text, "FROM"))
        return false;
      if (setDone)
        return true;
      if (word && SameAscii(Text, "SET")) {
        inSet = setStart = true;
      } else if (inSet) {
        if (word && SameAscii(Text, "WHERE"))
          setDone = true;
        else if (Kind == TTok::Comma)
          setStart = true;
        else {
          if (setStart && word && Text.contains(u'.'))
            return false;
          setStart = false;
        }
      }
      return true;
    case THead::Other: return true;
    }
    return true;
  };
  // a significant token of the open level
  const auto significant = [&](TTok Kind, qsizetype From, qsizetype To) {
    TLevel& l = levels.back();
    l.Before = l.Last;
    l.Last = TPrev{Kind, From, To, blankTo == From ? blankFrom : -1};
    return levels.size() > 1 || topNode(Kind, QStringView(s.data() + From, To - From));
  };
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    const qsizetype start = i;
    // words first: most tokens are
    if (c.unicode() < 128 ? (kNameChars[c.unicode()] & 1) != 0 : c.isLetter()) {
      // a word of ASCII name characters ends at the first other one; past a dot or a
      // character beyond ASCII it is read as WordEnd reads it
      const char16_t* u = s.utf16();
      qsizetype e = i;
#ifdef __SSE2__
      // eight characters at a time: letters, digits, "_", "@", "#" and "$"
      for (; e + 8 <= n; e += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + e));
        using qxsimd::UnitsWithin;
        const __m128i name = _mm_or_si128(_mm_or_si128(UnitsWithin(_mm_or_si128(v, _mm_set1_epi16(0x20)), u'a', u'z'),
                                                       UnitsWithin(v, u'0', u'9')),
                                          _mm_or_si128(UnitsWithin(v, u'#', u'$'),
                                                       _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'_')),
                                                                    _mm_cmpeq_epi16(v, _mm_set1_epi16(u'@')))));
        if (const unsigned other = unsigned(~_mm_movemask_epi8(name)) & 0xffffu) {
          e += __builtin_ctz(other) >> 1;
          break;
        }
      }
#endif
      while (e < n && u[e] < 128 && (kNameChars[u[e]] & 2))
        ++e;
      if (e < n && (u[e] >= 128 || u[e] == u'.')) {
        e = WordEnd(s, i);
        for (qsizetype x = start; x < e; ++x)
          if (u[x] >= 128)
            return false;  // case rules beyond ASCII: left to the tree
      }
      i = e;
      const QStringView w(s.data() + start, i - start);
      if ((w.size() > 1 && w[0] == u'#') ||
          (w.size() > 4 && w[3] == u'.' && SameAscii(w.left(3), "DBO") && IsWordStart(w[4])) ||
          (w.size() == 1 && (w[0] == u'N' || w[0] == u'n') && i < n && s[i] == u'\'') ||
          (!Rules.Identity.isEmpty() && SameAscii(w, "@@IDENTITY")) || SameAscii(w, "TOP") ||
          (!Rules.LikeFold.isEmpty() && SameAscii(w, "LIKE")))
        return false;
      // a call: the word, blanks, then "("
      qsizetype g = i;
      while (g < n && s[g].isSpace())
        ++g;
      call =
          g < n && s[g] == u'(' && !w.contains(u'.') &&
          (SameAscii(w, "CAST") || SameAscii(w, "CONVERT") || (Rules.Call && (!Rules.Rewrites || Rules.Rewrites(w))));
      if (!significant(TTok::Word, start, i))
        return false;
      // the blanks after it, read already
      if (g > i) {
        blankFrom = i;
        blankTo = i = g;
      }
      continue;
    }
    if (c.isSpace()) {
      while (i < n && s[i].isSpace())
        ++i;
      blankFrom = start;
      blankTo = i;
      continue;
    }
    TTok kind;
    if (const qsizetype e = c == u'-' || c == u'/' ? QxCommentEnd(s, i) : i; e > i) {
      i = e;
      // a line comment ended by a carriage return alone is given a line feed
      if (c == u'-' && i < n && s[i] == u'\r' && (i + 1 >= n || s[i + 1] != u'\n'))
        return false;
      call = false;
      continue;
    } else if (c == u'\'' || c == u'"' || OpensBracketName(s, i)) {
      if (c == u'[')
        return false;  // a bracketed name loses its brackets
      i = QuotedEnd(s, i, c);
      kind = c == u'\'' ? TTok::Literal : TTok::Name;
      const qsizetype len = i - start;
      // a literal that reads as a date takes the backend's form
      if (kind == TTok::Literal && Rules.DateLiteral && len >= 10 && len <= 27 && s[start + 1].isDigit()) {
        QDateTime dt;
        if (TAdapter::DateLiteralValue(s.mid(start, len).toString(), dt))
          return false;
      }
    } else if (c == u'$' && (i + 1 < n) && (s[i + 1] == u'$' || s[i + 1].isLetter() || s[i + 1] == u'_')) {
      if (const qsizetype e = DollarBodyEnd(s, i); e >= 0) {
        if (Named)
          return false;  // the markers' rule reads into a body
        i = e;
        kind = TTok::Literal;
      } else {
        ++i;
        kind = TTok::Op;
      }
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
      i = NumberEnd(s, i);
      kind = TTok::Number;
    } else if (c == u'?' || (Named && c == u':' && i + 1 < n && IsMarkerNameChar(s[i + 1]))) {
      ++i;
      if (c == u':') {
        while (i < n && IsMarkerNameChar(s[i]))
          ++i;
        named.append({start, i});
      }
      edits.append(TEdit{start, i, true, false});
      ++markers;
      kind = TTok::Marker;
    } else if (c == u'(') {
      if (call)
        return false;
      const qsizetype e = HintGroupEnd(s, i);
      if (e == -2)
        return false;
      const TLevel& l = levels.back();
      const TPrev& p = l.Last;
      const bool afterWord = p.Kind == TTok::Word || p.Kind == TTok::Name;
      if (e > 0 && afterWord) {
        // hints after a table or its alias go, with WITH before them; none after a keyword
        const QStringView word = s.mid(p.From, p.To - p.From);
        const bool with = p.Kind == TTok::Word && SameAscii(word, "WITH");
        if (with || p.Kind == TTok::Name || !Keywords().contains(word.toString().toUpper())) {
          if (levels.size() == 1 && head == THead::Update)
            return false;
          qsizetype from = with ? p.From : start;
          const qsizetype blank = with ? p.Blank : (blankTo == start ? blankFrom : -1);
          if (blank >= 0)
            from = blank;
          const bool joined = e < n && (IsWordStart(s[e]) || s[e] == u'"');
          if (!edits.isEmpty() && edits.back().To > from)
            return false;  // pieces that would overlap: left to the tree
          edits.append(TEdit{from, e, false, joined});
          if (with) {
            TLevel& m = levels.back();
            m.Last = m.Before;
            m.Before = TPrev{};
            if (levels.size() == 1)
              --top;
          }
          i = e;
          blankTo = -1;
          continue;
        }
      }
      if (!significant(TTok::Group, start, start + 1))
        return false;
      ++i;
      levels.append(TLevel{});
      continue;
    } else if (c == u')') {
      ++i;
      call = false;
      if (levels.size() > 1) {
        levels.removeLast();
        continue;
      }
      kind = TTok::Close;
    } else if (c == u',') {
      ++i;
      kind = TTok::Comma;
    } else if (c == u';') {
      ++i;
      kind = TTok::Semicolon;
    } else {
      if (c == u'+')
        return false;  // "+" may join texts
      static const char* two[] = {"<=", ">=", "<>", "!=", "||", "::"};
      i += 1;
      for (const char* t : two)
        if (c == QLatin1Char(t[0]) && start + 1 < n && s[start + 1] == QLatin1Char(t[1])) {
          i = start + 2;
          break;
        }
      kind = TTok::Op;
    }
    call = false;
    if (!significant(kind, start, i))
      return false;
  }
  if ((head == THead::Delete || head == THead::Insert) && top < 2)
    return false;
  if (MarkerCount)
    *MarkerCount = markers;
  if (Named) {
    Named->Names.clear();
    if (named.isEmpty()) {
      Named->Parsed = Sql;
    } else {
      // each ":NAME" becomes "?": the text's size is known before it is written
      qsizetype size = n;
      for (const auto& [at, to] : named)
        size -= to - at - 1;
      QString p(size, Qt::Uninitialized);
      char16_t* d = reinterpret_cast<char16_t*>(p.data());
      const char16_t* src = s.utf16();
      Named->Names.reserve(named.size());
      qsizetype from = 0;
      for (const auto& [at, to] : named) {
        d = std::copy(src + from, src + at, d);
        *d++ = u'?';
        Named->Names.append(s.mid(at + 1, to - at - 1).toString());
        from = to;
      }
      std::copy(src + from, src + n, d);
      Named->Parsed = std::move(p);
    }
  }
  if (edits.isEmpty()) {
    Out = Sql;
    return true;
  }
  QString r;
  r.reserve(n + markers * 3);
  qsizetype from = 0;
  int k = 0;
  for (const TEdit& e : edits) {
    r.append(s.mid(from, e.From - from));
    if (e.Marker) {
      // the marker's number written in place
      char16_t number[12];
      qsizetype at = std::size(number);
      for (int v = ++k; v > 0; v /= 10)
        number[--at] = char16_t(u'0' + v % 10);
      r.append(Rules.MarkerPrefix);
      r.append(QStringView(number + at, std::size(number) - at));
    } else if (e.Blank) {
      r.append(u' ');
    }
    from = e.To;
  }
  r.append(s.mid(from));
  Out = std::move(r);
  return true;
}

QString AdaptStatementTree(const QString& Sql, const TDialectRules& Rules, int* MarkerCount,
                           const TColumnSource* Columns)
{
  TSeq seq = Parse(Sql);
  TAdapter a{Rules};
  a.Number(seq);
  try {
    if (Rules.DateLiteral) {
      a.Source = Columns && TAdapter::AnyDateLiteral(seq) ? Columns : nullptr;
      a.Dates(seq, nullptr, true);
    }
    // where the database has no "+" of its own for texts, text columns show where it joins them
    if (Columns && Rules.AddFunction.isEmpty() && TAdapter::AnyPlus(seq)) {
      a.Source = Columns;
      a.PlusColumns(seq, nullptr, true);
    }
    a.Process(seq, true);
  } catch (const TMalformed&) {
    throw EDatabaseError(QStringLiteral("Erro de sintaxe no comando SQL:\n%1").arg(Sql.trimmed()));
  }
  if (MarkerCount)
    *MarkerCount = a.Markers;
  return Render(seq);
}

QString AdaptStatement(const QString& Sql, const TDialectRules& Rules, int* MarkerCount, const TColumnSource* Columns)
{
  QString out;
  if (AdaptPlainStatement(Sql, Rules, out, MarkerCount))
    return out;
  return AdaptStatementTree(Sql, Rules, MarkerCount, Columns);
}

bool IsCreateOrAlter(QStringView Sql)
{
  qsizetype i = 0;
  while (i < Sql.size() && Sql[i].isSpace())
    ++i;
  const QStringView head = Sql.mid(i);
  return head.startsWith(u"CREATE ", Qt::CaseInsensitive) || head.startsWith(u"ALTER ", Qt::CaseInsensitive);
}

QString MapDdlTypes(const QString& Ddl, const std::function<QString(const QString&)>& Map,
                    const std::function<QString(const QString&)>& Collate)
{
  TSeq seq = Parse(Ddl);
  MapTypes(seq, Map, Collate);
  return Render(seq);
}

}  // namespace qxsql
