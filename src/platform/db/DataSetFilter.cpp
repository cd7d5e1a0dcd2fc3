/*
 * Compiles a filter text into a tree of TFilterNode and tests records against it. The
 * TFilterExpression constructor runs Parser, which cuts the text into tokens and builds the tree
 * by recursive descent; ResolveSlots then notes where the value of each field stands in a record.
 * Evaluate walks the tree through Test and Eval, and comparisons go to CompareNodes. FLiterals
 * points at the whole-number constants inside the tree, so that Rebind can put in new numbers
 * without compiling again. The tree keeps pointers to the fields of the data set, which must
 * therefore outlive the expression.
 */
#include "DataSetFilter.h"
#include "TDataSet.h"
#include "TField.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <vector>
#include "DbValues.h"

using qxdb::IsNullV;

// The node kinds name the types of TFilterNode's fields, which has external linkage.
namespace qxfilter {
enum class NodeKind { Const, Field, Not, And, Or, Cmp, IsNull, Like, In, Func, Arith, Neg };
enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };
}  // namespace qxfilter
using qxfilter::CmpOp;
using qxfilter::NodeKind;

namespace {

bool IsNumeric(const QVariant& v)
{
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Bool: return true;
  default: return v.typeId() == qMetaTypeId<Currency>();
  }
}

bool IsTemporal(const QVariant& v)
{
  const int t = v.typeId();
  return t == QMetaType::QDate || t == QMetaType::QTime || t == QMetaType::QDateTime;
}

// Ok tells whether the value reads as a number, and the result means something only when it does.
// Dates end with Ok false, which sends Compare on to its temporal branch.
double ToNumber(const QVariant& v, bool& Ok)
{
  Ok = true;
  // the kinds fields hold most, read without a conversion
  switch (v.typeId()) {
  case QMetaType::Int: return *static_cast<const int*>(v.constData());
  case QMetaType::LongLong: return double(*static_cast<const qlonglong*>(v.constData()));
  case QMetaType::Double: return *static_cast<const double*>(v.constData());
  default: break;
  }
  if (v.typeId() == qMetaTypeId<Currency>())
    return v.value<Currency>().ToDouble();
  if (v.typeId() == QMetaType::QString) {
    double d;
    Ok = DbConvert::TryStrToFloat(v.toString(), d);
    return d;
  }
  return v.toDouble(&Ok);
}

// Brings both sides of a comparison to a full date and time. A bare date gets midnight, so it
// equals the same day at 00:00 and is less than that day at 08:00; a bare time gets one fixed day,
// so two times compare by the clock.
QDateTime ToDateTime(const QVariant& v, bool& Ok)
{
  Ok = true;
  switch (v.typeId()) {
  case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
  case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
  case QMetaType::QDateTime: return v.toDateTime();
  case QMetaType::QString: {
    QDateTime dt;
    Ok = DbConvert::TryStrToDateTime(v.toString(), dt);
    return dt;
  }
  default:
    if (IsNumeric(v))
      return DbConvert::SerialToDateTime(v.toDouble());
    Ok = false;
    return QDateTime();
  }
}

QString ToText(const QVariant& v)
{
  if (v.typeId() == QMetaType::Double)
    return DbConvert::FloatToStr(v.toDouble());
  if (v.typeId() == qMetaTypeId<Currency>()) {
    QString s = v.value<Currency>().ToString();
    return s.replace(u'.', u',');
  }
  return v.toString();
}

// -2 when not comparable.
int Compare(const QVariant& a, const QVariant& b, bool CaseInsensitive)
{
  if (a.typeId() == qMetaTypeId<Currency>() && b.typeId() == qMetaTypeId<Currency>()) {
    const auto x = a.value<Currency>(), y = b.value<Currency>();
    return x < y ? -1 : (x == y ? 0 : 1);
  }
  // One numeric side is enough: '10' against 9 compares as 10 > 9, where as texts '10' would come
  // before '9'. When a side does not read as a number, the comparison falls through to dates and
  // then to text.
  if (IsNumeric(a) || IsNumeric(b)) {
    bool ok1, ok2;
    const double x = ToNumber(a, ok1), y = ToNumber(b, ok2);
    if (ok1 && ok2)
      return x < y ? -1 : (x == y ? 0 : 1);
  }
  if (IsTemporal(a) || IsTemporal(b)) {
    bool ok1, ok2;
    const QDateTime x = ToDateTime(a, ok1), y = ToDateTime(b, ok2);
    if (ok1 && ok2)
      return x < y ? -1 : (x == y ? 0 : 1);
  }
  const int c = QString::compare(ToText(a), ToText(b), CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return c < 0 ? -1 : (c == 0 ? 0 : 1);
}

}  // namespace

// One node of the compiled filter. Kind decides which fields count and what Args holds: both sides
// for Cmp, the tested value followed by the list for In, the arguments for Func. The defaults make
// a Const node with no value, which is how the NULL literal is stored.
struct TFilterNode {
  NodeKind Kind = NodeKind::Const;
  CmpOp Op = CmpOp::Eq;
  QChar ArithOp;
  bool Negate = false;
  bool Partial = false;  // constant compared as a prefix
  QVariant Value;
  const TField* Field = nullptr;
  int Slot = -1;
  bool WholeField = false;  // an integer field: its whole-number values read as they are
  QString Func;
  std::vector<std::unique_ptr<TFilterNode>> Args;
};

namespace {

struct Token {
  enum Type { End, Ident, String, Number, Op, LParen, RParen, Comma } Type = End;
  QString Text;
  qsizetype Start = 0;  // of a number, in the text
};

// Has one method per level of precedence, from ParseOr, the loosest, down to ParseFactor. Each
// gets its operands from the next level, so A = 1 OR B = 2 AND C = 3 becomes Or(A = 1, And(B = 2,
// C = 3)).
class Parser {
public:
  Parser(const TDataSet* DataSet, const QString& Text, TFilterOptions Options)
      : FDataSet(DataSet), FText(Text), FOptions(Options)
  {
    Tokenize();
  }

  std::unique_ptr<TFilterNode> Parse()
  {
    auto n = ParseOr();
    // Tokens left over mean that the text goes on after a complete expression, as in A = B = C,
    // where ParseCompare takes a single operator.
    if (Peek().Type != Token::End)
      Error();
    return n;
  }

  // The whole numbers of the text, in their order.
  std::vector<TFilterExpression::TLiteral> Literals() const { return FLiterals; }

private:
  [[noreturn]] void Error() const { throw EDatabaseError(QStringLiteral("Erro de sintaxe no filtro: %1").arg(FText)); }

  void Tokenize()
  {
    int i = 0;
    const int n = FText.size();
    while (i < n) {
      const QChar c = FText.at(i);
      if (c.isSpace()) {
        ++i;
        continue;
      }
      Token t;
      if (c == u'\'') {
        QString s;
        ++i;
        for (;;) {
          if (i >= n)
            Error();
          // A doubled quote stands for one quote inside the string, so 'A''B' gives A'B. A lone
          // quote ends the string, and a text that runs out before it is a syntax error.
          if (FText.at(i) == u'\'') {
            if (i + 1 < n && FText.at(i + 1) == u'\'') {
              s += u'\'';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          s += FText.at(i++);
        }
        t.Type = Token::String;
        t.Text = s;
      } else if (c == u'[' || c == u'"') {
        const QChar close = c == u'[' ? u']' : u'"';
        const int end = FText.indexOf(close, i + 1);
        if (end < 0)
          Error();
        t.Type = Token::Ident;
        t.Text = FText.mid(i + 1, end - i - 1);
        i = end + 1;
      } else if (c.isDigit() || (c == u'.' && i + 1 < n && FText.at(i + 1).isDigit())) {
        int j = i;
        while (j < n && (FText.at(j).isDigit() || FText.at(j) == u'.'))
          ++j;
        t.Type = Token::Number;
        t.Text = FText.mid(i, j - i);
        t.Start = i;
        i = j;
      } else if (c.isLetter() || c == u'_') {
        int j = i;
        while (j < n && (FText.at(j).isLetterOrNumber() || FText.at(j) == u'_' || FText.at(j) == u'.'))
          ++j;
        t.Type = Token::Ident;
        t.Text = FText.mid(i, j - i);
        i = j;
      } else if (c == u'(') {
        t.Type = Token::LParen;
        ++i;
      } else if (c == u')') {
        t.Type = Token::RParen;
        ++i;
      } else if (c == u',') {
        t.Type = Token::Comma;
        ++i;
      } else {
        // Longer operators come first, or <= would be cut into < and =. Both != and <> leave here
        // as <>, the one spelling ParseCompare looks for.
        static const char* const ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">", "+", "-", "*", "/"};
        bool found = false;
        for (const char* op : ops) {
          const QString o = QLatin1String(op);
          if (FText.mid(i, o.size()) == o) {
            t.Type = Token::Op;
            t.Text = o == QLatin1String("!=") ? QStringLiteral("<>") : o;
            i += o.size();
            found = true;
            break;
          }
        }
        if (!found)
          Error();
      }
      FTokens.push_back(t);
    }
    // The End token lets Peek read without a bounds check. Whoever takes it, ParseFactor or a
    // check for a parenthesis, raises the syntax error at once, so FPos is not read beyond it.
    FTokens.push_back(Token());
  }

  const Token& Peek() const { return FTokens[FPos]; }
  Token Take() { return FTokens[FPos++]; }
  bool IsWord(const char* Word) const
  {
    return Peek().Type == Token::Ident && Peek().Text.compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
  }
  bool TakeWord(const char* Word)
  {
    if (!IsWord(Word))
      return false;
    ++FPos;
    return true;
  }
  bool TakeOp(const char* Op)
  {
    if (Peek().Type == Token::Op && Peek().Text == QLatin1String(Op)) {
      ++FPos;
      return true;
    }
    return false;
  }

  static std::unique_ptr<TFilterNode> Make(NodeKind Kind)
  {
    auto n = std::make_unique<TFilterNode>();
    n->Kind = Kind;
    return n;
  }

  std::unique_ptr<TFilterNode> ParseOr()
  {
    auto left = ParseAnd();
    while (TakeWord("OR")) {
      auto n = Make(NodeKind::Or);
      n->Args.push_back(std::move(left));
      n->Args.push_back(ParseAnd());
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<TFilterNode> ParseAnd()
  {
    auto left = ParseNot();
    while (TakeWord("AND")) {
      auto n = Make(NodeKind::And);
      n->Args.push_back(std::move(left));
      n->Args.push_back(ParseNot());
      left = std::move(n);
    }
    return left;
  }

  // NOT binds looser than a comparison, so NOT A = 1 means Not(A = 1). Calling itself allows a
  // repeated NOT.
  std::unique_ptr<TFilterNode> ParseNot()
  {
    if (TakeWord("NOT")) {
      auto n = Make(NodeKind::Not);
      n->Args.push_back(ParseNot());
      return n;
    }
    return ParseCompare();
  }

  // When no operator follows, the sum itself is returned, so a lone boolean field can serve as a
  // condition.
  std::unique_ptr<TFilterNode> ParseCompare()
  {
    auto left = ParseSum();
    if (TakeWord("IS")) {
      auto n = Make(NodeKind::IsNull);
      n->Negate = TakeWord("NOT");
      if (!TakeWord("NULL"))
        Error();
      n->Args.push_back(std::move(left));
      return n;
    }
    bool negate = false;
    // Looks one token ahead, so that NOT is consumed here only as the start of NOT LIKE or NOT IN.
    if (IsWord("NOT") && FPos + 1 < int(FTokens.size()) && FTokens[FPos + 1].Type == Token::Ident &&
        (FTokens[FPos + 1].Text.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0 ||
         FTokens[FPos + 1].Text.compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0)) {
      ++FPos;
      negate = true;
    }
    if (TakeWord("LIKE")) {
      auto n = Make(NodeKind::Like);
      n->Negate = negate;
      n->Args.push_back(std::move(left));
      n->Args.push_back(ParseSum());
      return n;
    }
    if (TakeWord("IN")) {
      auto n = Make(NodeKind::In);
      n->Negate = negate;
      n->Args.push_back(std::move(left));
      if (Take().Type != Token::LParen)
        Error();
      // The tested value stays in Args[0] and the list starts at index 1, the layout that the
      // Coerce loop and Eval count on. The comma operator in the condition swallows each separator
      // and keeps the loop going.
      do {
        n->Args.push_back(ParseSum());
      } while (Peek().Type == Token::Comma && (Take(), true));
      if (Take().Type != Token::RParen)
        Error();
      for (size_t i = 1; i < n->Args.size(); ++i)
        Coerce(n->Args[0].get(), n->Args[i].get());
      return n;
    }
    if (negate)
      Error();
    static const std::pair<const char*, CmpOp> ops[] = {{"=", CmpOp::Eq},  {"<>", CmpOp::Ne}, {"<=", CmpOp::Le},
                                                        {">=", CmpOp::Ge}, {"<", CmpOp::Lt},  {">", CmpOp::Gt}};
    for (const auto& [text, op] : ops) {
      if (TakeOp(text)) {
        auto n = Make(NodeKind::Cmp);
        n->Op = op;
        n->Args.push_back(std::move(left));
        n->Args.push_back(ParseSum());
        // Called both ways so that 10 = FIELD compiles like FIELD = 10. At most one call does
        // anything, because Coerce wants a field on one side and a constant on the other.
        Coerce(n->Args[0].get(), n->Args[1].get());
        Coerce(n->Args[1].get(), n->Args[0].get());
        return n;
      }
    }
    return left;
  }

  // A constant compared with a field takes the field's type; a string constant ending in
  // '*' becomes a prefix.
  void Coerce(const TFilterNode* FieldNode, TFilterNode* ConstNode)
  {
    // Only a bare constant is converted: in QTD = -5 the right side is a Neg node over 5, so the 5
    // keeps its plain type.
    if (FieldNode->Kind != NodeKind::Field || ConstNode->Kind != NodeKind::Const || IsNullV(ConstNode->Value))
      return;
    if (ConstNode->Value.typeId() == QMetaType::QString) {
      const QString s = ConstNode->Value.toString();
      // 'AB*' becomes the prefix AB. This returns before the conversion, since a piece of a value
      // need not be valid in the field's type.
      if (!(FOptions & foNoPartialCompare) && s.endsWith(u'*')) {
        ConstNode->Partial = true;
        ConstNode->Value = s.left(s.size() - 1);
        return;
      }
    }
    // The field is noted before the conversion is tried, so Rebind tries it again with its new
    // number even if this one fails.
    for (TFilterExpression::TLiteral& l : FLiterals)
      if (l.Node == ConstNode)
        l.Field = FieldNode->Field;
    try {
      const QVariant v = FieldNode->Field->ConvertValue(ConstNode->Value);
      // A null result is dropped because CompareNodes takes a null constant for the NULL literal,
      // which would turn the comparison into a test for emptiness.
      if (!IsNullV(v))
        ConstNode->Value = v;
    } catch (const Exception&) {
      // keep the constant as written
    }
  }

  // Groups from the left: 10 - 3 - 2 becomes (10 - 3) - 2, which is 5, where grouping from the
  // right would give 9. ParseTerm does the same for * and /.
  std::unique_ptr<TFilterNode> ParseSum()
  {
    auto left = ParseTerm();
    for (;;) {
      if (Peek().Type == Token::Op && (Peek().Text == QLatin1String("+") || Peek().Text == QLatin1String("-"))) {
        auto n = Make(NodeKind::Arith);
        n->ArithOp = Take().Text.at(0);
        n->Args.push_back(std::move(left));
        n->Args.push_back(ParseTerm());
        left = std::move(n);
      } else {
        return left;
      }
    }
  }

  std::unique_ptr<TFilterNode> ParseTerm()
  {
    auto left = ParseFactor();
    for (;;) {
      if (Peek().Type == Token::Op && (Peek().Text == QLatin1String("*") || Peek().Text == QLatin1String("/"))) {
        auto n = Make(NodeKind::Arith);
        n->ArithOp = Take().Text.at(0);
        n->Args.push_back(std::move(left));
        n->Args.push_back(ParseFactor());
        left = std::move(n);
      } else {
        return left;
      }
    }
  }

  std::unique_ptr<TFilterNode> ParseFactor()
  {
    const Token t = Take();
    switch (t.Type) {
    case Token::LParen: {
      auto n = ParseOr();
      if (Take().Type != Token::RParen)
        Error();
      return n;
    }
    case Token::String: {
      auto n = Make(NodeKind::Const);
      n->Value = t.Text;
      return n;
    }
    case Token::Number: {
      auto n = Make(NodeKind::Const);
      bool ok = false;
      if (t.Text.contains(u'.'))
        n->Value = t.Text.toDouble(&ok);
      else
        n->Value = t.Text.toLongLong(&ok);
      if (!ok)
        Error();
      // The raw pointer stays valid while the unique_ptr is moved up the tree, because the node
      // itself stays in place. Numbers with a decimal point are not noted, so for Rebind they are
      // fixed text.
      if (!t.Text.contains(u'.'))
        FLiterals.push_back({t.Start, t.Text.size(), n.get(), nullptr});
      return n;
    }
    case Token::Op:
      if (t.Text == QLatin1String("-")) {
        auto n = Make(NodeKind::Neg);
        n->Args.push_back(ParseFactor());
        return n;
      }
      Error();
    case Token::Ident: {
      if (t.Text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return Make(NodeKind::Const);
      if (t.Text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
          t.Text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        auto n = Make(NodeKind::Const);
        n->Value = t.Text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        return n;
      }
      if (Peek().Type == Token::LParen) {
        ++FPos;
        auto n = Make(NodeKind::Func);
        // The name is not checked here: an unknown function compiles and raises its error in Eval,
        // once its first argument is not null.
        n->Func = t.Text.toUpper();
        if (Peek().Type != Token::RParen) {
          do {
            n->Args.push_back(ParseSum());
          } while (Peek().Type == Token::Comma && (Take(), true));
        }
        if (Take().Type != Token::RParen)
          Error();
        return n;
      }
      // The tokenizer keeps points inside a name, so CLIENTE.NOME arrives whole. It is looked up
      // as written first, and only then as NOME, the part after the last point.
      const TField* f = FDataSet->FindField(t.Text);
      if (!f) {
        const int dot = t.Text.lastIndexOf(u'.');
        if (dot >= 0)
          f = FDataSet->FindField(t.Text.mid(dot + 1));
      }
      if (!f)
        throw EDatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(t.Text));
      auto n = Make(NodeKind::Field);
      n->Field = f;
      return n;
    }
    default: Error();
    }
  }

  const TDataSet* FDataSet;
  QString FText;
  TFilterOptions FOptions;
  std::vector<Token> FTokens;
  int FPos = 0;
  std::vector<TFilterExpression::TLiteral> FLiterals;
};

QVariant Eval(const TFilterNode* n, const QVariantList& Values, bool Ci);

// Null counts as false, so a bare field used as a condition rejects the records where it is empty.
// A text counts as true when it is not empty, whatever it says.
bool Truth(const QVariant& v)
{
  if (IsNullV(v))
    return false;
  if (v.typeId() == QMetaType::Bool)
    return v.toBool();
  if (IsNumeric(v))
    return v.toDouble() != 0;
  return !v.toString().isEmpty();
}

// Turns the pattern into a regular expression that must match the whole text: 'A_C%' becomes
// A.C.*, which accepts ABCD but not XABC. Other characters are escaped, so a point or a
// parenthesis in the pattern stands for itself.
bool LikeMatch(const QString& Text, const QString& Pattern, bool Ci)
{
  QString rx;
  for (QChar c : Pattern) {
    if (c == u'%' || c == u'*')
      rx += QStringLiteral(".*");
    else if (c == u'_' || c == u'?')
      rx += u'.';
    else
      rx += QRegularExpression::escape(QString(c));
  }
  QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                        Ci ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption);
  return re.match(Text).hasMatch();
}

// The whole number a constant holds or an integer field's value is (an int, as the field
// gives it after its conversion), exact in a double; false for anything else.
bool WholeValue(const TFilterNode* n, const QVariantList& Values, qlonglong& V)
{
  // A double holds whole numbers below 2^53 in size exactly, so within that range comparing
  // integers gives the answer that Compare reaches through doubles. Beyond it 2^53 + 1 would round
  // to 2^53 there and the two ways could differ, so such constants are left to Compare.
  constexpr qlonglong exact = qlonglong(1) << 53;
  if (n->Kind == NodeKind::Const) {
    if (n->Partial)
      return false;
    if (n->Value.typeId() == QMetaType::Int) {
      V = *static_cast<const int*>(n->Value.constData());
      return true;
    }
    if (n->Value.typeId() == QMetaType::LongLong) {
      V = *static_cast<const qlonglong*>(n->Value.constData());
      return V > -exact && V < exact;
    }
    return false;
  }
  if (n->Kind != NodeKind::Field || !n->WholeField || n->Slot < 0 || n->Slot >= Values.size())
    return false;
  const QVariant& v = Values.at(n->Slot);
  if (v.typeId() != QMetaType::Int || v.isNull())
    return false;
  V = *static_cast<const int*>(v.constData());
  return true;
}

bool CompareNodes(const TFilterNode* l, const TFilterNode* r, CmpOp op, const QVariantList& Values, bool Ci)
{
  // whole numbers compare as Compare compares them, without the values' conversions
  if (qlonglong x, y; WholeValue(l, Values, x) && WholeValue(r, Values, y)) {
    switch (op) {
    case CmpOp::Eq: return x == y;
    case CmpOp::Ne: return x != y;
    case CmpOp::Lt: return x < y;
    case CmpOp::Gt: return x > y;
    case CmpOp::Le: return x <= y;
    case CmpOp::Ge: return x >= y;
    }
  }
  const QVariant a = Eval(l, Values, Ci);
  const QVariant b = Eval(r, Values, Ci);
  const bool an = IsNullV(a), bn = IsNullV(b);
  if (an || bn) {
    // FIELD = NULL and FIELD <> NULL test for emptiness.
    const bool literalNull = (l->Kind == NodeKind::Const && an) || (r->Kind == NodeKind::Const && bn);
    if (literalNull && op == CmpOp::Eq)
      return an && bn ? true : (l->Kind == NodeKind::Const ? bn : an);
    if (literalNull && op == CmpOp::Ne)
      return l->Kind == NodeKind::Const ? !bn : !an;
    // Any other comparison with a null is false, even <>: a record with A empty fails both A = 5
    // and A <> 5. NOT (A = 5) accepts it, because NOT turns that false round.
    return false;
  }
  // Only = and <> treat the constant as a prefix, and they do so on the value's text: CODIGO =
  // '12*' holds for the number 123. The ordering operators go on to Compare with the prefix as a
  // plain value.
  if (r->Partial || l->Partial) {
    const QString text = ToText(r->Partial ? a : b);
    const QString prefix = ToText(r->Partial ? b : a);
    const bool starts = text.startsWith(prefix, Ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (op == CmpOp::Eq)
      return starts;
    if (op == CmpOp::Ne)
      return !starts;
  }
  const int c = Compare(a, b, Ci);
  switch (op) {
  case CmpOp::Eq: return c == 0;
  case CmpOp::Ne: return c != 0;
  case CmpOp::Lt: return c == -1;
  case CmpOp::Gt: return c == 1;
  case CmpOp::Le: return c == -1 || c == 0;
  case CmpOp::Ge: return c == 1 || c == 0;
  }
  return false;
}

QVariant Eval(const TFilterNode* n, const QVariantList& Values, bool Ci)
{
  switch (n->Kind) {
  case NodeKind::Const: return n->Value;
  case NodeKind::Field: {
    const int slot = n->Slot;
    if (slot < 0 || slot >= Values.size() || IsNullV(Values.at(slot)))
      return QVariant();
    // The stored value gets the same conversion that Coerce gave to the constant, so the two sides
    // meet in one type. When it fails, the stored value is used as it is.
    try {
      return n->Field->ConvertValue(Values.at(slot));
    } catch (const Exception&) {
      return Values.at(slot);
    }
  }
  case NodeKind::Not: return !Truth(Eval(n->Args[0].get(), Values, Ci));
  case NodeKind::And: return Truth(Eval(n->Args[0].get(), Values, Ci)) && Truth(Eval(n->Args[1].get(), Values, Ci));
  case NodeKind::Or: return Truth(Eval(n->Args[0].get(), Values, Ci)) || Truth(Eval(n->Args[1].get(), Values, Ci));
  case NodeKind::Cmp: return CompareNodes(n->Args[0].get(), n->Args[1].get(), n->Op, Values, Ci);
  case NodeKind::IsNull: return IsNullV(Eval(n->Args[0].get(), Values, Ci)) != n->Negate;
  case NodeKind::Like: {
    const QVariant a = Eval(n->Args[0].get(), Values, Ci);
    const QVariant p = Eval(n->Args[1].get(), Values, Ci);
    // This comes before Negate is applied, so an empty value fails NOT LIKE as well as LIKE.
    if (IsNullV(a) || IsNullV(p))
      return false;
    return LikeMatch(ToText(a), ToText(p), Ci) != n->Negate;
  }
  // Entries are compared through CompareNodes with =, so prefixes and NULL work inside the list: A
  // IN (1, NULL) also accepts a record with A empty. With no match the result is Negate, so an
  // empty A passes A NOT IN (1, 2).
  case NodeKind::In: {
    for (size_t i = 1; i < n->Args.size(); ++i)
      if (CompareNodes(n->Args[0].get(), n->Args[i].get(), CmpOp::Eq, Values, Ci))
        return !n->Negate;
    return n->Negate;
  }
  case NodeKind::Neg: {
    const QVariant a = Eval(n->Args[0].get(), Values, Ci);
    if (IsNullV(a))
      return QVariant();
    if (a.typeId() == qMetaTypeId<Currency>())
      return QVariant::fromValue(-a.value<Currency>());
    return -a.toDouble();
  }
  case NodeKind::Arith: {
    const QVariant a = Eval(n->Args[0].get(), Values, Ci);
    const QVariant b = Eval(n->Args[1].get(), Values, Ci);
    if (IsNullV(a) || IsNullV(b))
      return QVariant();
    // A plus sign joins texts only when neither side is numeric: 'A' + 'B' gives AB, while '10' +
    // 5 gives 15 and 'A' + 5 gives null.
    if (n->ArithOp == u'+' && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) &&
        !(IsNumeric(a) || IsNumeric(b)))
      return ToText(a) + ToText(b);
    bool ok1, ok2;
    const double x = ToNumber(a, ok1), y = ToNumber(b, ok2);
    if (!ok1 || !ok2)
      return QVariant();
    switch (n->ArithOp.unicode()) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    // Only / is left for this case. Division by zero gives null, so TOTAL / QTD > 2 is false for a
    // record with QTD 0.
    default: return y == 0 ? QVariant() : QVariant(x / y);
    }
  }
  case NodeKind::Func: {
    QVariantList args;
    for (const auto& a : n->Args)
      args << Eval(a.get(), Values, Ci);
    const QVariant a0 = args.value(0);
    if (IsNullV(a0))
      return QVariant();
    if (n->Func == QLatin1String("UPPER"))
      return ToText(a0).toUpper();
    if (n->Func == QLatin1String("LOWER"))
      return ToText(a0).toLower();
    if (n->Func == QLatin1String("TRIM"))
      return ToText(a0).trimmed();
    if (n->Func == QLatin1String("SUBSTRING") || n->Func == QLatin1String("SUBSTR")) {
      // Positions count from 1: SUBSTR('ABCDE', 2, 3) becomes mid(1, 3), which is BCD. Without a
      // third argument the text runs to its end.
      const int from = args.value(1).toInt();
      return args.size() > 2 ? ToText(a0).mid(from - 1, args.value(2).toInt()) : ToText(a0).mid(from - 1);
    }
    throw EDatabaseError(QStringLiteral("Função desconhecida no filtro: %1").arg(n->Func));
  }
  }
  return QVariant();
}

// Truth(Eval(n)), without wrapping the truth of a condition in a value to read it back.
bool Test(const TFilterNode* n, const QVariantList& Values, bool Ci)
{
  // These cases must answer as the same kinds do in Eval, which still handles conditions nested
  // inside other nodes.
  switch (n->Kind) {
  case NodeKind::Not: return !Test(n->Args[0].get(), Values, Ci);
  case NodeKind::And: return Test(n->Args[0].get(), Values, Ci) && Test(n->Args[1].get(), Values, Ci);
  case NodeKind::Or: return Test(n->Args[0].get(), Values, Ci) || Test(n->Args[1].get(), Values, Ci);
  case NodeKind::Cmp: return CompareNodes(n->Args[0].get(), n->Args[1].get(), n->Op, Values, Ci);
  default: return Truth(Eval(n, Values, Ci));
  }
}

// Runs once after parsing, so that reading a field for a record is a plain index into Values and
// the dynamic_cast is not repeated. The slot is a copy: the expression does not see a later change
// of FSlot.
void ResolveSlots(TFilterNode* n, int (*SlotOf)(const TField*))
{
  if (n->Kind == NodeKind::Field) {
    n->Slot = SlotOf(n->Field);
    n->WholeField = dynamic_cast<const TIntegerField*>(n->Field) != nullptr;
  }
  for (auto& a : n->Args)
    ResolveSlots(a.get(), SlotOf);
}

}  // namespace

// Raises EDatabaseError when the text does not parse, and a blank text does not, since ParseFactor
// finds only the End token. Literals must be read after Parse, which fills the list; its entries
// point into the tree that FRoot holds.
TFilterExpression::TFilterExpression(const TDataSet* DataSet, const QString& Text, TFilterOptions Options)
    : FOptions(Options), FText(Text)
{
  Parser p(DataSet, Text, Options);
  FRoot = p.Parse();
  FLiterals = p.Literals();
  ResolveSlots(FRoot.get(), [](const TField* f) { return f->FSlot; });
}

// Accepts a text that differs from the compiled one only in its whole numbers. From "COD = 10 AND
// QTD > 5" to "COD = 250 AND QTD > 7", the 6 characters before 10 match, 250 is read at 6 to 8,
// then the 11 characters between the numbers match and 7 is read at 20. This walk needs FLiterals
// in text order, which the parser gives by reading from left to right. A filter without whole
// numbers returns false even for an equal text.
bool TFilterExpression::Rebind(const QString& Text)
{
  if (FLiterals.empty())
    return false;
  const QStringView novo(Text), antigo(FText);
  std::vector<qlonglong> numeros;
  std::vector<std::pair<qsizetype, qsizetype>> lugares;
  numeros.reserve(FLiterals.size());
  lugares.reserve(FLiterals.size());
  qsizetype deAntigo = 0, deNovo = 0;
  for (const TLiteral& l : FLiterals) {
    const qsizetype trecho = l.Start - deAntigo;
    if (deNovo + trecho > novo.size() || novo.mid(deNovo, trecho) != antigo.mid(deAntigo, trecho))
      return false;
    deNovo += trecho;
    // the number as the tokenizer reads it: digits, with no decimal point
    qsizetype fim = deNovo;
    while (fim < novo.size() && novo.at(fim).isDigit())
      ++fim;
    if (fim == deNovo || (fim < novo.size() && novo.at(fim) == u'.'))
      return false;
    bool ok = false;
    // A number too large for 64 bits is refused here, as ParseFactor refuses it when compiling.
    numeros.push_back(novo.mid(deNovo, fim - deNovo).toLongLong(&ok));
    if (!ok)
      return false;
    lugares.emplace_back(deNovo, fim - deNovo);
    deNovo = fim;
    deAntigo = l.Start + l.Length;
  }
  if (novo.mid(deNovo) != antigo.mid(deAntigo))
    return false;
  // Changes start only after the whole text has matched, so a false result leaves the old filter
  // intact. Start and Length must follow FText to the new text, because the next call measures
  // against them.
  for (size_t i = 0; i < FLiterals.size(); ++i) {
    TLiteral& l = FLiterals[i];
    l.Start = lugares[i].first;
    l.Length = lugares[i].second;
    l.Node->Value = numeros[i];
    // a constant compared with a field takes the field's type, as compiling does
    if (l.Field)
      try {
        const QVariant v = l.Field->ConvertValue(l.Node->Value);
        if (!IsNullV(v))
          l.Node->Value = v;
      } catch (const Exception&) {
      }
  }
  FText = Text;
  return true;
}

TFilterExpression::~TFilterExpression() = default;

// Values must be ordered by field slot; a slot outside the list reads as null. Only the letter
// case option is applied here, since foNoPartialCompare already did its work while parsing. A null
// result counts as false, and an unknown function raises EDatabaseError from here.
bool TFilterExpression::Evaluate(const QVariantList& Values) const
{
  return Test(FRoot.get(), Values, FOptions & foCaseInsensitive);
}
