/*
 * Translates a formula text into postfix code words and runs them on a stack of values.
 * CompileFormula scans and translates in one pass, filling a TFormulaImage with code, constants
 * and a string pool. RunFormula starts on a stack of plain doubles and hands over to RunCells,
 * with position, stack and loop count, at the first word that needs more than numbers.
 * DecodeFormula prepares a purely numeric, jump-free image for RunDecoded; when it returns null,
 * the image has to go through RunFormula. Code words carry table positions, so name, function and
 * number-source tables must keep their order between compiling and running.
 */
#include "QXSCompiler.h"
#include "uformula.h"
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

// RunFormula falls back to this host when its caller passes none. With neither, reading a name or
// calling a host function ends the run with error 4.
TFrmHost* FrmHost = nullptr;
// Counts backward jumps taken in one run, summed over its loops. The count survives the handover
// from the numeric run to RunCells, so a loop cannot start afresh there.
qint64 FrmLoopLimit = 10000000;

void TaggedVal::SetString(const char* Data, int Size)
{
  Kind = tgString;
  // Len is one byte, so a longer text is cut to 255 bytes and a negative size becomes an empty
  // string.
  Len = quint8(qBound(0, Size, 255));
  if (Len)
    std::memcpy(Str, Data, Len);
}

void TaggedVal::SetString(const QString& Text)
{
  // The cells hold Windows-1252 bytes, one per character, so the cut at 255 never splits a
  // character.
  const QByteArray b = ParaWindows1252(Text);
  SetString(b.constData(), int(b.size()));
}

QString TaggedVal::Text() const { return Kind == tgString ? DeWindows1252(Str, Len) : QString(); }

namespace {

// Copies a cell; a string copies only its characters.
inline void Assign(TaggedVal& D, const TaggedVal& S)
{
  D.Kind = S.Kind;
  // Dates and references get no copy of their own here, so Date and Ref must share the storage of
  // Num.
  D.Num = S.Num;
  if (S.Kind == tgString) {
    // Bytes of Str beyond Len keep whatever they held, so readers must go by Len and not look for
    // a terminator.
    D.Len = S.Len;
    std::memcpy(D.Str, S.Str, S.Len);
  }
}

// ---------------------------------------------------------------------------
// Compiler

// Token numbers of punctuation and keywords.
constexpr int tkRParen = -1, tkLParen = -2, tkSE = -3, tkENTAO = -4, tkSENAO = -5, tkREPITA = -6, tkATE = -7,
              tkDECL = -8, tkFIMSE = -9, tkComma = -10, tkSemicolon = -11;
// These two have names because the code treats them apart from the other built-ins: one for where
// it may stand, the other because its first argument is a variable to write.
constexpr int tkNAO = 28, tkSETVAR = 43;

struct TKeyword {
  const char* Name;
  int Token;
  int Params;
};
// Negative tokens steer the compiler alone, while positive ones are emitted as code words. PI,
// VERDADE and FALSO are 50, 51 and 52 because Run fills constant slots 0, 1 and 2 with pi, 1 and
// 0; changing one side requires changing the other.
const TKeyword Keywords[] = {
    {"SE", tkSE, 0},     {"ENTAO", tkENTAO, 0}, {"SENAO", tkSENAO, 0}, {"REPITA", tkREPITA, 0}, {"ATE", tkATE, 0},
    {"DECL", tkDECL, 0}, {"FIMSE", tkFIMSE, 0}, {"E", 13, 0},          {"OU", 14, 0},           {"PI", 50, 0},
    {"VERDADE", 51, 0},  {"FALSO", 52, 0},      {"ABS", 21, 1},        {"ATAN", 22, 1},         {"COS", 23, 1},
    {"EXP", 24, 1},      {"INT", 25, 1},        {"LOG", 26, 1},        {"LN", 27, 1},           {"NAO", tkNAO, 0},
    {"SEN", 29, 1},      {"RAIZ", 30, 1},       {"TAN", 31, 1},        {"ASEN", 32, 1},         {"ACOS", 33, 1},
    {"SINH", 34, 1},     {"COSH", 35, 1},       {"TANH", 36, 1},       {"COTAN", 37, 1},        {"TETO", 38, 1},
    {"ARRED", 39, 1},    {"MAX", 40, 2},        {"MIN", 41, 2},        {"FRAC", 42, 1},         {"SETVAR", tkSETVAR, 2},
};

const char* BuiltinName(int Token)
{
  for (const TKeyword& k : Keywords)
    if (k.Token == Token)
      return k.Name;
  return "";
}

int BuiltinParams(int Token)
{
  for (const TKeyword& k : Keywords)
    if (k.Token == Token)
      return k.Params;
  return 0;
}

// The ranges from here on are shared by tokens and code words: the scanner returns a number, the
// compiler emits it unchanged and the runs test the same limits. The third host name is 10002 and
// the second local 30001, each the base of its range plus a position counted from 0.
inline bool IsBuiltin(int T) { return T >= 21 && T <= 49; }
inline bool IsHostFunction(int T) { return T >= 100 && T <= 9999; }
inline bool IsConstant(int T) { return T >= 50 && T <= 99; }
inline bool IsHostName(int T) { return T >= 10000 && T <= 29999; }
inline bool IsLocal(int T) { return T >= 30000 && T <= 32765; }
inline bool IsOperand(int T) { return IsConstant(T) || IsHostName(T) || IsLocal(T); }

// A higher value binds tighter. Functions stand at the top, so a pending function is emitted
// before any operator that follows its argument. Zero means the token is not an operator.
int Precedence(int T)
{
  if (IsBuiltin(T) || IsHostFunction(T))
    return 7;
  switch (T) {
  case 6: return 6;
  case 3:
  case 4:
  case 5:
  case fwNegate: return 5;
  case 1:
  case 2: return 4;
  case 7:
  case 8:
  case 9:
  case 10:
  case 11:
  case 12: return 3;
  case 14: return 2;
  case 13: return 1;
  default: return 0;
  }
}

// Thrown by Fail from any depth of the scanner or the translator and caught in Run, which turns it
// into the return code.
struct TCompileError {
  int Code;
};

// What stands on the pending stack.
enum TPendingKind : quint8 { pkOp, pkParen, pkComma, pkSE, pkBranch, pkLoop, pkAteCond };

// An operator waiting for its right operand, or a construct still open. The entries nest like the
// text, so a closing token is valid only when its partner is on top once the pending operators
// have been emitted.
struct TPending {
  TPendingKind Kind;
  int Token = 0;
  int Pos = 0;  // branch: reserved jump; loop: start of the body
  // Stays -1 until SENAO is met, which is also how a second SENAO in the same branch is refused.
  int SenaoPos = -1;  // branch with SENAO: its placeholder jump
};

// A one-pass translator: Next reads a token, Step checks it against the state flags and either
// emits it or keeps it on the pending stack, and Finish closes the code. It keeps a reference to
// the text, so the bytes must outlive it.
class TCompiler {
public:
  TCompiler(const QByteArray& Text, TFormulaImage& Image, const TNameEntry* Names, const TFunctionEntry* Functions)
      : T(Text), Img(Image), Names(Names), Functions(Functions)
  {}
  int Run();

private:
  const QByteArray& T;
  TFormulaImage& Img;
  const TNameEntry* Names;
  const TFunctionEntry* Functions;

  // scanner
  int Pos = 0, Line = 1, LineStart = 0;
  // Tok is the current token and PrevTok the one before it, needed to tell a subtraction from a
  // change of sign. The Tok fields locate the token for the error record.
  int Tok = 0, PrevTok = tkSemicolon, TokStart = 0, TokLine = 1, TokCol = 1;
  int ConstCount = 3, PoolUsed = 0, CodeLen = 0;
  // compiler
  TPending Stack[FrmMaxPending];
  int Depth = 0;
  // Operand is true once a complete value has been read, so an operator or a closing token must
  // follow; false means a value is still due. StmtStart marks the places where SE and REPITA may
  // stand. AssignNext makes the next operand a variable to write instead of a value to read.
  bool NaoMisplaced = false, Decl = false, Operand = false, StmtStart = true, AfterName = false, AfterNeg = false,
       AssignNext = false;
  // One condition state is enough without a stack: SE is accepted only at the start of a
  // statement, so a condition cannot open inside another.
  enum { ckNone, ckSE, ckATE } Cond = ckNone;
  // Holds whether the current part of the condition already has its comparison. E and OU require
  // one and clear the flag for the next part.
  bool CmpSeen = false;
  // A name's position here is its number at run time: the local at position i is read by word
  // 30000 + i and written through word -30000 - i.
  std::vector<QByteArray> Locals;

  [[noreturn]] static void Fail(int Code) { throw TCompileError{Code}; }
  // Returns -1 past the end, so the scanner can look one character ahead without testing the
  // length. Going through quint8 keeps accented bytes from becoming negative and being taken for
  // the end.
  int Char(int P) const { return P < T.size() ? quint8(T[P]) : -1; }
  void Next();
  int ScanName();
  int ScanNumber();
  int ScanString(char Quote);
  int AddConstant(const TaggedVal& V);

  void Emit(qint32 Word)
  {
    if (CodeLen >= FrmCodeSize)
      Fail(4);
    Img.Code[CodeLen++] = Word;
  }
  void Push(TPendingKind Kind, int Token = 0, int Pos = 0)
  {
    if (Depth >= FrmMaxPending)
      Fail(4);
    Stack[Depth++] = TPending{Kind, Token, Pos, -1};
  }
  TPending* Top() { return Depth ? &Stack[Depth - 1] : nullptr; }
  // Emits pending operators down to the first entry that is not one.
  void Unwind()
  {
    while (Depth && Stack[Depth - 1].Kind == pkOp)
      Emit(Stack[--Depth].Token);
  }
  void CloseAte();
  void Step();
  void Finish();
  void ErrorRecord(int Code);
};

void TCompiler::Next()
{
  // blanks and comments
  for (;;) {
    const int c = Char(Pos);
    if (c == ' ' || c == '\t' || c == '\r') {
      ++Pos;
    } else if (c == '\n') {
      ++Pos;
      ++Line;
      LineStart = Pos;
    } else if (c == '/' && Char(Pos + 1) == '*') {
      // The token position is set to the comment's opening, so error 17 for an unclosed comment
      // points there and not at the end of the text.
      TokStart = Pos;
      TokLine = Line;
      TokCol = Pos - LineStart + 1;
      // Both opening characters are skipped first, so the star of the opening cannot also serve as
      // the start of the closing pair.
      Pos += 2;
      for (;;) {
        const int d = Char(Pos);
        if (d < 0)
          Fail(17);
        ++Pos;
        if (d == '\n') {
          ++Line;
          LineStart = Pos;
        } else if (d == '*' && Char(Pos) == '/') {
          ++Pos;
          break;
        }
      }
    } else {
      break;
    }
  }
  // Taken only after blanks and comments are skipped, so they do not affect how a following minus
  // is read.
  PrevTok = Tok;
  TokStart = Pos;
  TokLine = Line;
  TokCol = Pos - LineStart + 1;
  const int c = Char(Pos);
  if (c < 0) {
    Tok = 0;
    return;
  }
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    Tok = ScanName();
    return;
  }
  if ((c >= '0' && c <= '9') || c == '.' || c == '@') {
    Tok = ScanNumber();
    return;
  }
  if (c == '\'' || c == '"') {
    Tok = ScanString(char(c));
    return;
  }
  ++Pos;
  switch (c) {
  case '-': {
    const int p = PrevTok;
    // The minus is a subtraction after a closing parenthesis, an operand or an arithmetic
    // operator, and a change of sign elsewhere. In "(-2" it negates; in "3 * -2" it is read as a
    // subtraction, which Step refuses with error 2 because no left operand is complete.
    const bool minus = p == tkRParen || IsOperand(p) || (p >= 1 && p <= 6);
    Tok = minus ? 1 : fwNegate;
    return;
  }
  case '+': Tok = 2; return;
  case '*': Tok = 3; return;
  case '/': Tok = 4; return;
  case '%': Tok = 5; return;
  case '^': Tok = 6; return;
  case '=': Tok = 9; return;
  case '(': Tok = tkLParen; return;
  case ')': Tok = tkRParen; return;
  case ',': Tok = tkComma; return;
  case ';': Tok = tkSemicolon; return;
  case '<':
    if (Char(Pos) == '>') {
      ++Pos;
      Tok = 12;
    } else if (Char(Pos) == '=') {
      ++Pos;
      Tok = 10;
    } else {
      Tok = 7;
    }
    return;
  case '>':
    if (Char(Pos) == '=') {
      ++Pos;
      Tok = 11;
    } else {
      Tok = 8;
    }
    return;
  default: Fail(12);
  }
}

// Reads a name in upper case and looks it up in keywords, host names, host functions and locals,
// in that order, so the first match hides later ones. While Decl is on, an unknown name is added
// as a local; otherwise it is error 9.
int TCompiler::ScanName()
{
  QByteArray name;
  for (;;) {
    const int c = Char(Pos);
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      break;
    ++Pos;
    // Characters beyond the limit are consumed but dropped, and table names are cut the same way
    // before comparing. Two names that differ only past the limit are therefore the same name.
    if (name.size() < FrmNameLength)
      name.append(char(c >= 'a' && c <= 'z' ? c - 32 : c));
  }
  for (const TKeyword& k : Keywords)
    if (name == k.Name) {
      // names of the language's functions and constants cannot be declared
      if (Decl && k.Token > 0 && k.Token != 13 && k.Token != 14)
        Fail(16);
      return k.Token;
    }
  if (Names)
    for (int i = 0; !Names[i].Name.isEmpty(); ++i)
      if (Names[i].Name.left(FrmNameLength).toUpper() == name) {
        if (Decl)
          Fail(16);
        return 10000 + i;
      }
  if (Functions)
    for (int i = 0; !Functions[i].Name.isEmpty(); ++i)
      if (Functions[i].Name.left(FrmNameLength).toUpper() == name) {
        if (Decl)
          Fail(16);
        return 100 + i;
      }
  for (size_t i = 0; i < Locals.size(); ++i)
    if (Locals[i] == name) {
      if (Decl)
        Fail(15);
      return 30000 + int(i);
    }
  if (!Decl)
    Fail(9);
  if (Locals.size() >= size_t(FrmMaxLocals))
    Fail(4);
  Locals.push_back(name);
  return 30000 + int(Locals.size()) - 1;
}

// Returns the code word of a constant, 50 plus its slot, and reuses the slot of an equal value of
// the same kind. Writing 1 gives 51, the slot VERDADE uses, and the first other number gets 53.
int TCompiler::AddConstant(const TaggedVal& V)
{
  for (int i = 0; i < ConstCount; ++i) {
    const TaggedVal& c = Img.Constants[i];
    if (c.Kind != V.Kind)
      continue;
    if ((V.Kind == tgNumber && c.Num == V.Num) || (V.Kind == tgDate && c.Date == V.Date))
      return 50 + i;
    if (V.Kind == tgString && Img.Pool[c.Offset] == V.Len && std::memcmp(Img.Pool + c.Offset + 1, V.Str, V.Len) == 0)
      return 50 + i;
  }
  if (ConstCount >= FrmMaxConstants)
    Fail(14);
  TaggedVal& n = Img.Constants[ConstCount];
  n.Kind = V.Kind;
  n.Len = 0;
  if (V.Kind == tgString) {
    // stored in the pool as a length byte and the characters, cut at the pool's end
    const int room = qMin(FrmPoolSize - PoolUsed - 1, int(V.Len));
    n.Offset = PoolUsed;
    Img.Pool[PoolUsed] = quint8(room);
    std::memcpy(Img.Pool + PoolUsed + 1, V.Str, size_t(room));
    PoolUsed += room + 1;
  } else {
    n.Num = V.Num;
  }
  return 50 + ConstCount++;
}

int TCompiler::ScanNumber()
{
  QByteArray s;
  bool dot = false, at = false;
  for (;;) {
    const int c = Char(Pos);
    if (c >= '0' && c <= '9') {
      s.append(char(c));
    } else if (c == '.') {
      if (dot)
        Fail(10);
      dot = true;
      s.append('.');
    } else if (c == '@') {
      if (at)
        Fail(8);
      at = dot = true;
      s.append('e');
      if (Char(Pos + 1) == '-') {
        ++Pos;
        s.append('-');
      }
    } else {
      break;
    }
    ++Pos;
    if (s.size() > FrmNumberLength)
      Fail(11);
  }
  // "@" alone stands for 1 times the power; an exponent without digits counts as 0
  if (s.startsWith('e'))
    s.prepend('1');
  // The sign goes before the "e", since "2@-" leaves "2e-" and both marks have to be removed to
  // reach "2".
  if (s.endsWith('-'))
    s.chop(1);
  if (s.endsWith('e'))
    s.chop(1);
  bool ok = false;
  double v = s.toDouble(&ok);
  // A text that still does not convert, such as a lone point, counts as 0 instead of stopping the
  // compilation.
  if (!ok)
    v = 0;
  TaggedVal c;
  c.SetNumber(v);
  return AddConstant(c);
}

// Reads up to the same quote that opened the text, so the other kind of quote may appear inside;
// there is no escape mark. Line ends are counted to keep later error positions right.
int TCompiler::ScanString(char Quote)
{
  const int start = ++Pos;
  while (Char(Pos) >= 0 && T[Pos] != Quote) {
    if (T[Pos] == '\n') {
      ++Line;
      LineStart = Pos + 1;
    }
    ++Pos;
  }
  if (Char(Pos) < 0)
    Fail(13);
  const int len = Pos - start;
  ++Pos;
  // Leaves room for at least the length byte and one character, so AddConstant never computes a
  // negative room.
  if (PoolUsed > FrmPoolSize - 2)
    Fail(11);
  TaggedVal c;
  if (len > 0) {
    TDataPacked d = 0;
    // A quoted text that reads as a short-format date becomes a date constant, so it takes part in
    // date arithmetic and not in text comparison. A result of 0 is not taken as a date and stays
    // text.
    if (ParseDataShortFormat(DeWindows1252(T.constData() + start, len), d) == 0 && d != 0) {
      c.SetDate(d);
      return AddConstant(c);
    }
  }
  c.SetString(T.constData() + start, len);
  return AddConstant(c);
}

// Ends the condition of a loop. That condition has no closing keyword, so semicolon, SENAO, FIMSE,
// another ATE and the end of the text each call this first.
void TCompiler::CloseAte()
{
  Unwind();
  TPending* t = Top();
  if (!t || t->Kind != pkAteCond)
    Fail(t && t->Kind == pkParen ? 1 : 2);
  --Depth;
  // The entry below the condition is its loop, because ATE pushes the condition straight after
  // finding the loop on top.
  const int start = Stack[--Depth].Pos;
  // A conditional jump to position p is stored as -(p + 1), since 0 could not carry a sign. A loop
  // starting at 4 gives -5, which the run turns back into 4, and it is taken while the condition
  // is 0.
  Emit(-(start + 1));
  Cond = ckNone;
}

// Handles one token. The flags that describe only the previous token are copied and cleared first,
// and the branches below set again those that should hold for the next one.
void TCompiler::Step()
{
  const bool atStart = StmtStart, afterName = AfterName, afterNeg = AfterNeg;
  StmtStart = AfterName = AfterNeg = false;
  const int t = Tok;
  const bool naoMisplaced = NaoMisplaced;
  NaoMisplaced = false;

  if (IsOperand(t)) {
    if (Operand || naoMisplaced)
      Fail(2);
    if (AssignNext) {
      // The first operand after SETVAR must be a local, and its reference is emitted in place of
      // its value: the first local gives -30000, the second -30001.
      if (!IsLocal(t))
        Fail(7);
      AssignNext = false;
      if (!Decl)
        Emit(-30000 - (t - 30000));
    } else if (!Decl) {
      Emit(t);
    }
    Operand = true;
    return;
  }
  if (t >= 1 && t <= 14) {
    if (!Operand)
      Fail(2);
    if (t >= 7) {
      // Comparisons, E and OU are accepted only inside the condition of SE or ATE, so a comparison
      // cannot be used as an ordinary value.
      if (Cond == ckNone)
        Fail(2);
      if (t <= 12) {
        // One comparison per part: "a < b < c" is refused, while "a < b E b < c" passes because E
        // clears the flag.
        if (CmpSeen)
          Fail(2);
        CmpSeen = true;
      } else {
        if (!CmpSeen)
          Fail(2);
        CmpSeen = false;
      }
    }
    const int p = Precedence(t);
    // Emitting on equal precedence makes operators group from the left: 10 - 4 - 3 becomes 10 4 -
    // 3 -, which gives 3. A strict test would give 9.
    while (Depth && Stack[Depth - 1].Kind == pkOp && Precedence(Stack[Depth - 1].Token) >= p)
      Emit(Stack[--Depth].Token);
    Push(pkOp, t);
    Operand = false;
    return;
  }
  if (t == fwNegate) {
    // a prefix operator: whatever is pending still waits for its right operand
    if (Operand || afterNeg)
      Fail(2);
    // The sign change waits below a following "^", which binds tighter, so -2 ^ 2 squares first
    // and gives -4.
    Push(pkOp, t);
    AfterNeg = true;
    return;
  }
  if (IsBuiltin(t) || IsHostFunction(t)) {
    if (Operand || afterName)
      Fail(2);
    // NAO takes the operand that follows only where a comparison is expected
    if (t == tkNAO)
      NaoMisplaced = !(Cond == ckSE && !CmpSeen);
    // The function stays pending under its arguments and is emitted after them, when the runs will
    // find those on the stack.
    Push(pkOp, t);
    if (t == tkSETVAR)
      AssignNext = true;
    AfterName = true;
    return;
  }
  switch (t) {
  case tkLParen:
    if (Operand)
      Fail(2);
    Push(pkParen);
    return;
  case tkComma:
    if (!Operand)
      Fail(2);
    Operand = false;
    // In a declaration the comma only separates names. Nothing was emitted or pushed for them, so
    // there is nothing to unwind.
    if (Decl)
      return;
    Unwind();
    if (!Depth || (Top()->Kind != pkParen && Top()->Kind != pkComma))
      Fail(2);
    Push(pkComma);
    return;
  case tkRParen: {
    if (!Operand)
      Fail(2);
    // The count starts at one because the last argument has no comma after it. For MAX(1, 2) the
    // stack holds the function, a parenthesis and a comma, so one comma is popped and the count is
    // 2.
    int args = 1;
    for (;;) {
      if (!Depth)
        Fail(3);
      const TPending& p = Stack[Depth - 1];
      if (p.Kind == pkOp) {
        Emit(p.Token);
        --Depth;
      } else if (p.Kind == pkComma) {
        ++args;
        --Depth;
      } else if (p.Kind == pkParen) {
        --Depth;
        break;
      } else if (p.Kind == pkSE || p.Kind == pkAteCond) {
        Fail(3);
      } else {
        Fail(2);
      }
    }
    const TPending* f = Top();
    const int ft = f && f->Kind == pkOp ? f->Token : 0;
    if (IsBuiltin(ft)) {
      if (BuiltinParams(ft) != args)
        Fail(5);
    } else if (ft >= 100 && ft <= 999) {
      if (Functions[ft - 100].ParamCount != args)
        Fail(5);
    } else if (!IsHostFunction(ft) && args > 1) {
      // Parentheses that do not belong to a function only group, so a comma inside them is error
      // 6.
      Fail(6);
    }
    Operand = true;
    return;
  }
  case tkSemicolon:
    if (!Operand)
      Fail(2);
    if (Cond == ckATE)
      CloseAte();
    for (;;) {
      Unwind();
      const TPending* p = Top();
      if (!p || p->Kind == pkBranch || p->Kind == pkLoop)
        break;
      Fail(p->Kind == pkParen ? 1 : 2);
    }
    // A leading declaration has produced no code and needs no discard. Elsewhere the value of the
    // finished statement is dropped, so statements do not pile up on the stack.
    if (CodeLen > 0)
      Emit(fwDiscard);
    Decl = false;
    Operand = false;
    StmtStart = true;
    return;
  case tkSE:
    if (!atStart)
      Fail(2);
    Push(pkSE);
    Cond = ckSE;
    CmpSeen = false;
    return;
  case tkENTAO: {
    // The condition of SE has to end with a completed comparison, so a bare number is not accepted
    // there.
    if (!Operand || Cond != ckSE || !CmpSeen)
      Fail(2);
    Unwind();
    const TPending* p = Top();
    if (!p || p->Kind != pkSE)
      Fail(p && p->Kind == pkParen ? 1 : 2);
    --Depth;
    // The distance to jump is not known yet: a 0 is reserved and the branch entry remembers where,
    // for SENAO or FIMSE to fill in.
    const int j = CodeLen;
    Emit(0);
    Push(pkBranch, 0, j);
    Cond = ckNone;
    Operand = false;
    StmtStart = true;
    return;
  }
  case tkSENAO:
  case tkFIMSE: {
    if (!Operand)
      Fail(2);
    if (Cond == ckATE)
      CloseAte();
    Unwind();
    TPending* p = Top();
    if (!p || p->Kind != pkBranch || (t == tkSENAO && p->SenaoPos >= 0))
      Fail(p && p->Kind == pkParen ? 1 : 2);
    if (t == tkSENAO) {
      const int placeholder = CodeLen;
      Emit(0);
      // The false case starts right after the jump just reserved. In SE 1 > 0 ENTAO 5 SENAO 7
      // FIMSE the condition's jump is at 3 and the reserved one at 5, so word 3 becomes -7, which
      // leads to 6.
      Img.Code[p->Pos] = -(CodeLen + 1);
      p->SenaoPos = placeholder;
      Operand = false;
      StmtStart = true;
      return;
    }
    // Without SENAO a false condition lands on the result word emitted next. Nothing was pushed on
    // that path, so that word has to cope with an empty stack.
    if (p->SenaoPos < 0)
      Img.Code[p->Pos] = -(CodeLen + 1);
    Emit(fwResult);
    // Computed after the result word is emitted, so the true case continues behind it. In the same
    // example that word is at 7, and word 5 becomes -20008, a jump to 8.
    if (p->SenaoPos >= 0)
      Img.Code[p->SenaoPos] = -20000 - CodeLen;
    --Depth;
    Operand = true;
    return;
  }
  case tkREPITA:
    if (!atStart)
      Fail(2);
    // The start is noted before emitting, so the backward jump repeats from the result word.
    Push(pkLoop, 0, CodeLen);
    Emit(fwResult);
    StmtStart = true;
    return;
  case tkATE: {
    if (!Operand)
      Fail(2);
    if (Cond == ckATE)
      CloseAte();
    Unwind();
    const TPending* p = Top();
    if (!p || p->Kind != pkLoop)
      Fail(p && p->Kind == pkParen ? 1 : 2);
    // Drops the last value of the body before the condition is evaluated; otherwise each pass
    // would leave one more value on the stack.
    Emit(fwDiscard);
    Push(pkAteCond);
    Cond = ckATE;
    CmpSeen = false;
    Operand = false;
    return;
  }
  case tkDECL:
    Decl = true;
    // DECL does not use up the start of the statement.
    StmtStart = atStart;
    return;
  default: Fail(2);
  }
}

void TCompiler::Finish()
{
  // The text must end with a complete value or with a semicolon after some code. An empty text, or
  // one with declarations only, is error 2.
  if (!Operand && !(PrevTok == tkSemicolon && CodeLen > 0))
    Fail(2);
  if (Cond == ckATE)
    CloseAte();
  for (;;) {
    Unwind();
    const TPending* p = Top();
    if (!p)
      break;
    Fail(p->Kind == pkParen ? 1 : 2);
  }
  Emit(fwEnd);
  Img.LocalCount = quint8(Locals.size());
}

// On failure the code area is reused to report the place: character position, line, column, and
// the column where scanning stopped, all counted from 1. Such an image must not be run.
void TCompiler::ErrorRecord(int Code)
{
  (void)Code;
  std::memset(Img.Code, 0, sizeof(Img.Code));
  Img.Code[0] = 50;
  Img.Code[1] = 0;
  Img.Code[2] = TokStart + 1;
  Img.Code[3] = TokLine;
  Img.Code[4] = TokCol;
  Img.Code[5] = Pos - LineStart + 1;
}

int TCompiler::Run()
{
  Img.LocalCount = 0;
  Img.Constants[0].SetNumber(std::numbers::pi);
  Img.Constants[1].SetNumber(1);
  Img.Constants[2].SetNumber(0);
  // Starting as if after a semicolon makes a leading minus a change of sign.
  Tok = tkSemicolon;
  try {
    for (;;) {
      Next();
      if (Tok == 0) {
        Finish();
        return 0;
      }
      Step();
    }
  } catch (const TCompileError& E) {
    ErrorRecord(E.Code);
    return E.Code;
  }
}

// ---------------------------------------------------------------------------
// Interpreter

qint32 Trunc32(double Value)
{
  // The negated test also catches NaN, for which both comparisons are false. The failure is raised
  // as an exception, unlike the run errors that come back as codes, so callers of a run must
  // expect both.
  const double t = std::trunc(Value);
  if (!(t >= -2147483648.0 && t <= 2147483647.0))
    throw EInvalidOp();
  return qint32(t);
}

double Ln(double X)
{
  if (X == 0.0)
    throw EZeroDivide();
  if (X < 0.0 || std::isnan(X))
    throw EInvalidOp();
  return std::log(X);
}

double Power(double Base, double Exponent)
{
  // The power is computed through the logarithm, which needs a positive base. An even whole
  // exponent drops the sign, so (-2)^2 is worked out as 2^2; with other exponents a negative base
  // reaches Ln and raises EInvalidOp.
  if (Base < 0 && std::trunc(Exponent) == Exponent && std::fmod(Exponent, 2.0) == 0.0)
    Base = -Base;
  return Verifica(std::exp(Exponent * Ln(Base)));
}

int CompareStrings(const TaggedVal& A, const TaggedVal& B)
{
  // Bytes are compared by their codes, so case matters and accented letters come after the plain
  // ones. When one text begins the other, the shorter is less: "AB" before "ABC".
  const int r = std::memcmp(A.Str, B.Str, size_t(qMin(A.Len, B.Len)));
  if (r != 0)
    return r < 0 ? -1 : 1;
  return A.Len < B.Len ? -1 : (A.Len > B.Len ? 1 : 0);
}

inline double FromCompare(int Op, int Sign)
{
  switch (Op) {
  case 7: return Sign < 0;
  case 8: return Sign > 0;
  case 9: return Sign == 0;
  case 10: return Sign <= 0;
  case 11: return Sign >= 0;
  default: return Sign != 0;
  }
}

// Binary operator Op on the numbers X (left, receives the result) and Y: 0 or a run error.
inline int NumericOperate(int Op, double& X, double Y)
{
  const double x = X, y = Y;
  switch (Op) {
  case 1: X = Verifica(x - y); return 0;
  case 2: X = Verifica(x + y); return 0;
  case 3: X = Verifica(x * y); return 0;
  case 4:
    if (y == 0.0)
      return 5;
    X = Verifica(x / y);
    return 0;
  case 5: {
    // Both sides lose their fraction first, so 7.9 % 3 is 7 % 3 = 1, and a divisor of 0.5 becomes
    // 0 and gives error 5.
    const qint64 a = Trunca(x), b = Trunca(y);
    if (b == 0)
      return 5;
    // The remainder by -1 is always 0, and it is answered directly because the smallest 64-bit
    // integer % -1 overflows.
    X = b == -1 ? 0.0 : double(a % b);
    return 0;
  }
  case 6: X = Power(x, y); return 0;
  // E multiplies and OU adds, so two true comparisons joined by OU give 2. The jumps test against
  // 0, which makes any other value true.
  case 13: X = Verifica(x * y); return 0;
  case 14: X = Verifica(x + y); return 0;
  default: X = FromCompare(Op, x < y ? -1 : (x > y ? 1 : 0)); return 0;
  }
}

// Binary operator Op on A (left, receives the result) and B: 0 or a run error.
int Operate(int Op, TaggedVal& A, const TaggedVal& B)
{
  if (A.Kind == tgNumber && B.Kind == tgNumber) [[likely]]
    return NumericOperate(Op, A.Num, B.Num);
  if (A.Kind == tgString && B.Kind == tgString) {
    if (Op < 7 || Op > 12)
      return 3;
    A.SetNumber(FromCompare(Op, CompareStrings(A, B)));
    return 0;
  }
  if (A.Kind == tgDate && B.Kind == tgDate) {
    if (Op == 1) {
      // The earlier argument is the right operand: A - B counts the days from B to A.
      A.SetNumber(DiasEntreDatas(B.Date, A.Date));
      return 0;
    }
    if (Op < 7 || Op > 12)
      return 3;
    A.SetNumber(FromCompare(Op, ComparaDataPacked(A.Date, B.Date)));
    return 0;
  }
  if (A.Kind == tgDate && B.Kind == tgNumber && (Op == 1 || Op == 2)) {
    TDataPacked d = A.Date;
    // An empty date stays empty whatever is added, and the number is then not converted, so one
    // out of range does not raise. Otherwise its fraction is dropped: 2.9 moves the date by 2
    // days.
    if (!DataPackedVazia(d)) {
      const qint32 n = Trunc32(B.Num);
      if (Op == 2)
        SomaDias(d, n);
      else
        SubtraiDias(d, n);
    }
    A.Date = d;
    return 0;
  }
  // Only addition works with the number on the left; a number minus a date falls through to error
  // 3.
  if (A.Kind == tgNumber && B.Kind == tgDate && Op == 2) {
    TDataPacked d = B.Date;
    if (!DataPackedVazia(d))
      SomaDias(d, Trunc32(A.Num));
    A.SetDate(d);
    return 0;
  }
  return 3;
}

// The floor of Y without a call: a value of 2^52 or more (or not finite) is whole already.
inline double PisoFrm(double Y)
{
  if (!(std::fabs(Y) < 4503599627370496.0))
    return Y;
  const double t = double(qint64(Y));
  // The conversion cuts toward zero, which is already the floor for positive values. For -2.5 it
  // gives -2, which is greater, so 1 is taken off to reach -3.
  return t > Y ? t - 1.0 : t;
}

// One-argument built-in Fn on the number X, replaced by its result: 0 or a run error.
inline int NumericBuiltin(int Fn, double& X)
{
  const double x = X;
  double r = 0;
  switch (Fn) {
  case 21: r = std::fabs(x); break;
  case 23: r = Verifica(std::cos(x)); break;
  case 24: r = Verifica(std::exp(x)); break;
  case 25: r = std::trunc(x); break;
  case 26: r = Ln(x) / std::log(10.0); break;
  case 27: r = Ln(x); break;
  case tkNAO: r = x == 0.0 ? 1 : 0; break;
  case 29: r = Verifica(std::sin(x)); break;
  case 30:
    if (x < 0)
      return 9;
    r = std::sqrt(x);
    break;
  case 31: {
    const double c = Verifica(std::cos(x));
    if (c == 0.0)
      return 6;
    r = Verifica(std::sin(x) / c);
    break;
  }
  case 37: {
    const double s = Verifica(std::sin(x));
    if (s == 0.0)
      return 6;
    r = Verifica(std::cos(x) / s);
    break;
  }
  case 38: r = std::ceil(x) + 0.0; break;  // no negative zero
  case 39: r = PisoFrm(x + 0.5); break;  // halves up, as the main language rounds
  case 42: r = x - std::trunc(x); break;
  default: return 4;
  }
  // Written only on success, so an error leaves the operand as it was.
  X = r;
  return 0;
}

// Built-in function Fn on the top of the stack: 0 or a run error.
int Builtin(int Fn, TaggedVal* Top, std::vector<TaggedVal>& Locals, int& Used)
{
  if (Fn == tkSETVAR || Fn == 40 || Fn == 41) {
    // Reports how many cells were consumed; the caller lowers the stack by one less, because the
    // result takes the place of the first argument.
    Used = 2;
    TaggedVal& a = Top[-1];
    const TaggedVal& b = Top[0];
    if (Fn == tkSETVAR) {
      if (a.Kind != tgReference)
        return 7;
      // The local is written first: the next line overwrites the reference cell, and its index
      // with it. That cell then holds the assigned value, which becomes the result of SETVAR.
      Assign(Locals[size_t(a.Ref)], b);
      Assign(a, b);
      return 0;
    }
    if (a.Kind != tgNumber || b.Kind != tgNumber)
      return 2;
    if (Fn == 40)
      a.Num = a.Num >= b.Num ? a.Num : b.Num;
    else
      a.Num = a.Num > b.Num ? b.Num : a.Num;
    return 0;
  }
  Used = 1;
  TaggedVal& v = Top[0];
  if (v.Kind != tgNumber)
    return 2;
  return NumericBuiltin(Fn, v.Num);
}

// "-", "+", "*" or "/" (Op 1-4) of two numbers into A; false for a division by zero.
[[gnu::always_inline]] inline bool Arithmetic(qint32 Op, double& A, double B)
{
  switch (Op) {
  case 1: A = Verifica(A - B); return true;
  case 2: A = Verifica(A + B); return true;
  case 3: A = Verifica(A * B); return true;
  default:
    if (B == 0.0)
      return false;
    A = Verifica(A / B);
    return true;
  }
}

}  // namespace

int CompileFormula(const QString& Text, TFormulaImage& Image, const TNameEntry* Names, const TFunctionEntry* Functions)
{
  // Kept in a variable because the compiler only refers to it. On failure the image holds the
  // error record in place of code.
  const QByteArray bytes = ParaWindows1252(Text);
  TCompiler c(bytes, Image, Names, Functions);
  return c.Run();
}

namespace {

// The run over cells of every kind, from the code word Ip with the numbers Start[0..Sp) and
// then Extra on the stack (the numeric run hands over here at the first word it does not take).
[[gnu::noinline]] int RunCells(const TFormulaImage& Image, const TNameEntry* Names, const TFunctionEntry* Functions,
                               TaggedVal& Result, const TFrmTrace& Trace, TFrmHost* Host,
                               const TFrmNumberSource* Numbers, const double* Start, int Sp, int Ip, qint64 Loops,
                               const TaggedVal* Extra = nullptr)
{
  const bool tracing = bool(Trace);
  // the cells need no initialisation: each is written before it is read
  alignas(TaggedVal) unsigned char cells[sizeof(TaggedVal) * FrmStackSize];
  TaggedVal* const stack = reinterpret_cast<TaggedVal*>(cells);
  int sp = Sp;
  for (int i = 0; i < sp; ++i)
    stack[i].SetNumber(Start[i]);
  // A host value that is not a number has already been obtained by the numeric run. It is pushed
  // here and the run resumes after its word, so the host is not called twice.
  if (Extra)
    Assign(stack[sp++], *Extra);
  // Fresh locals are right even after a handover, because the numeric run stops before the first
  // word that reads or writes one.
  std::vector<TaggedVal> locals(Image.LocalCount);
  const qint32* code = Image.Code;
  qint64 loops = Loops;
  int ip = Ip;
  auto fail = [&](int Code) {
    if (tracing)
      Trace(QStringLiteral("Erro : %1").arg(RunErrorText(Code)), 0, nullptr);
    return Code;
  };
  while (ip < FrmCodeSize) {
    const qint32 w = code[ip++];
    if (w >= 50 && w <= 99) {
      if (sp >= FrmStackSize)
        return fail(rfStack);
      const TaggedVal& c = Image.Constants[w - 50];
      // a number followed by an arithmetic operator on a number is applied at once
      if (!tracing && c.Kind == tgNumber && sp > 0 && ip < FrmCodeSize && quint32(code[ip] - 1) < 4 &&
          stack[sp - 1].Kind == tgNumber) {
        if (!Arithmetic(code[ip], stack[sp - 1].Num, c.Num))
          return fail(5);
        ++ip;
        continue;
      }
      TaggedVal& d = stack[sp++];
      if (c.Kind == tgString)
        d.SetString(reinterpret_cast<const char*>(Image.Pool + c.Offset + 1), Image.Pool[c.Offset]);
      else
        Assign(d, c);
      if (tracing)
        Trace(QStringLiteral("Constante literal"), 1, &d);
    } else if (w >= 10000 && w <= 29999) {
      if (sp >= FrmStackSize)
        return fail(rfStack);
      // The word gives the position in the table, while the host is called with the entry's own
      // Index, which may differ.
      const TNameEntry& e = Names[w - 10000];
      if (tracing)
        Trace(QStringLiteral("Variável %1").arg(QString::fromLatin1(e.Name)), 0, nullptr);
      if (!Host)
        return fail(4);
      TaggedVal& r = stack[sp];
      if (const TFrmNumberSource* n = Numbers ? &Numbers[w - 10000] : nullptr; n && n->Read) {
        r.SetNumber((*n->Read)(n->Provider));
      } else {
        r.SetNumber(0);
        Host->CallFunction(e.Index, r, nullptr, 0);
      }
      if (!tracing && r.Kind == tgNumber && sp > 0 && ip < FrmCodeSize && quint32(code[ip] - 1) < 4 &&
          stack[sp - 1].Kind == tgNumber) {
        if (!Arithmetic(code[ip], stack[sp - 1].Num, r.Num))
          return fail(5);
        ++ip;
        continue;
      }
      ++sp;
    } else if (w >= 30000 && w <= 32765) {
      if (sp >= FrmStackSize)
        return fail(rfStack);
      Assign(stack[sp], locals[size_t(w - 30000)]);
      if (tracing)
        Trace(QStringLiteral("Valor atual da %1a. variável").arg(w - 30000 + 1), 1, &stack[sp]);
      ++sp;
    } else if (w >= 1 && w <= 14) {
      if (sp < 2)
        return fail(rfStack);
      TaggedVal& a = stack[sp - 2];
      const TaggedVal& b = stack[sp - 1];
      if (a.Kind == tgNumber && b.Kind == tgNumber && w <= 4) [[likely]] {
        // arithmetic of two numbers, the common case, inline
        if (!Arithmetic(w, a.Num, b.Num))
          return fail(5);
      } else if (const int e = Operate(w, a, b)) {
        return fail(e);
      }
      --sp;
      if (tracing)
        Trace(QStringLiteral("Resultado %1").arg(OperationText(w)), 1, &a);
    } else if (w == fwEnd) {
      if (sp == 0)
        return fail(8);
      Assign(Result, stack[sp - 1]);
      if (tracing)
        Trace(QStringLiteral("Resultado da formula"), 1, &Result);
      return 0;
    } else if (w == fwNegate) {
      if (sp < 1)
        return fail(rfStack);
      if (stack[sp - 1].Kind != tgNumber)
        return fail(2);
      stack[sp - 1].Num = -stack[sp - 1].Num;
      if (tracing)
        Trace(QStringLiteral("Troca de sinal"), 1, &stack[sp - 1]);
    } else if (w >= 21 && w <= 49) {
      const int need = (w == tkSETVAR || w == 40 || w == 41) ? 2 : 1;
      if (sp < need)
        return fail(rfStack);
      if (tracing)
        Trace(QStringLiteral("Funcao interna %1").arg(QString::fromLatin1(BuiltinName(w))), need, &stack[sp - need]);
      // Read before the call, since the assignment replaces the reference with the value.
      const int target = w == tkSETVAR && stack[sp - 2].Kind == tgReference ? stack[sp - 2].Ref + 1 : 0;
      int used = 0;
      if (const int e = Builtin(w, &stack[sp - 1], locals, used))
        return fail(e);
      sp -= used - 1;
      if (tracing) {
        if (w == tkSETVAR)
          Trace(QStringLiteral("Atribui valor a %1 a. variável").arg(target), 1, &stack[sp - 1]);
        Trace(QStringLiteral("Resultado da funcao interna"), 1, &stack[sp - 1]);
      }
    } else if (w >= 100 && w <= 9999) {
      const TFunctionEntry& e = Functions[w - 100];
      const int n = e.ParamCount;
      if (sp < n || sp - n >= FrmStackSize)
        return fail(rfStack);
      const QString name = tracing ? QString::fromLatin1(e.Name) : QString();
      if (tracing)
        Trace(QStringLiteral("Chamada a funcao %1").arg(name), qMin(n, 3), &stack[sp - n]);
      if (!Host)
        return fail(4);
      // The result is built apart from the stack because its final place is that of the first
      // argument, which the host may still be reading.
      TaggedVal r;
      Host->CallFunction(e.Index, r, &stack[sp - n], n);
      sp -= n;
      Assign(stack[sp++], r);
      if (tracing)
        Trace(QStringLiteral("Resultado da funcao %1").arg(name), 1, &stack[sp - 1]);
    } else if (w == fwDiscard) {
      if (sp > 0)
        --sp;
    } else if (w == fwResult) {
      if (sp > 0)
        Assign(Result, stack[sp - 1]);
    } else if (w <= -1 && w >= -19999) {
      if (sp < 1)
        return fail(rfStack);
      const TaggedVal& c = stack[--sp];
      if (c.Kind != tgNumber)
        return fail(1);
      // Zero means false and takes the jump; any other number goes on with the next word.
      if (c.Num == 0.0) {
        const int target = -w - 1;
        // ip is already past this word, so a target below it is a loop going back, and only those
        // count toward the limit. Jumps forward come from SE.
        if (target < ip) {
          if (++loops > FrmLoopLimit)
            return fail(rfLoopLimit);
          if (tracing)
            Trace(QStringLiteral("Volta Início do REPITA"), 0, nullptr);
        } else if (tracing) {
          Trace(QStringLiteral("Executa SENAO"), 0, nullptr);
        }
        ip = target;
      } else if (tracing) {
        Trace(QStringLiteral("Condição verdadeira: Executa ENTAO ou Fim do REPITA"), 0, nullptr);
      }
    } else if (w <= -20000 && w >= -29999) {
      ip = -w - 20000;
    } else if (w <= -30000) {
      if (sp >= FrmStackSize)
        return fail(rfStack);
      TaggedVal& d = stack[sp++];
      d.Kind = tgReference;
      d.Ref = -w - 30000;
    } else {
      return fail(10);
    }
  }
  return fail(10);
}

}  // namespace

int RunFormula(const TFormulaImage& Image, const TNameEntry* Names, const TFunctionEntry* Functions, TaggedVal& Result,
               const TFrmTrace& Trace, TFrmHost* Host, const TFrmNumberSource* Numbers)
{
  if (!Host)
    Host = FrmHost;
  double stack[FrmStackSize];
  int sp = 0;
  int ip = 0;
  qint64 loops = 0;
  if (!Trace) {
    // numbers only: a stack of doubles; any other word goes on in the run over cells
    const qint32* const code = Image.Code;
    while (ip < FrmCodeSize) {
      const qint32 w = code[ip];
      // Each break in this loop comes before the current word has changed anything, so RunCells
      // can take up the same word. Missing operands and a full stack also leave this way, and
      // RunCells reports the error.
      if (w >= 50 && w <= 99) {
        const TaggedVal& c = Image.Constants[w - 50];
        if (c.Kind != tgNumber || sp >= FrmStackSize)
          break;
        // a number followed by an arithmetic operator is applied at once
        if (sp > 0 && ip + 1 < FrmCodeSize && quint32(code[ip + 1] - 1) < 4) {
          if (!Arithmetic(code[ip + 1], stack[sp - 1], c.Num))
            return 5;
          ip += 2;
          continue;
        }
        stack[sp++] = c.Num;
      } else if (w >= 10000 && w <= 29999) {
        if (!Host || sp >= FrmStackSize)
          break;
        double v;
        if (const TFrmNumberSource* n = Numbers ? &Numbers[w - 10000] : nullptr; n && n->Read) {
          v = (*n->Read)(n->Provider);
        } else {
          TaggedVal r;
          r.SetNumber(0);
          Host->CallFunction(Names[w - 10000].Index, r, nullptr, 0);
          if (r.Kind != tgNumber)
            return RunCells(Image, Names, Functions, Result, Trace, Host, Numbers, stack, sp, ip + 1, loops, &r);
          v = r.Num;
        }
        if (sp > 0 && ip + 1 < FrmCodeSize && quint32(code[ip + 1] - 1) < 4) {
          if (!Arithmetic(code[ip + 1], stack[sp - 1], v))
            return 5;
          ip += 2;
          continue;
        }
        stack[sp++] = v;
      } else if (w >= 1 && w <= 14) {
        if (sp < 2)
          break;
        if (w <= 4) {
          if (!Arithmetic(w, stack[sp - 2], stack[sp - 1]))
            return 5;
        } else if (const int e = NumericOperate(w, stack[sp - 2], stack[sp - 1])) {
          return e;
        }
        --sp;
      } else if (w == fwEnd) {
        if (sp == 0)
          break;
        Result.SetNumber(stack[sp - 1]);
        return 0;
      } else if (w == fwNegate) {
        if (sp < 1)
          break;
        stack[sp - 1] = -stack[sp - 1];
      } else if (w >= 21 && w <= 49 && w != tkSETVAR) {
        if (w == 40 || w == 41) {
          if (sp < 2)
            break;
          const double a = stack[sp - 2], b = stack[sp - 1];
          stack[sp - 2] = w == 40 ? (a >= b ? a : b) : (a > b ? b : a);
          --sp;
        } else {
          if (sp < 1)
            break;
          if (const int e = NumericBuiltin(w, stack[sp - 1]))
            return e;
        }
      } else if (w <= -1 && w >= -19999) {
        if (sp < 1)
          break;
        if (stack[--sp] == 0.0) {
          const int target = -w - 1;
          // ip still stands on the jump here, so this is the same test as target < ip in RunCells,
          // where it has moved on.
          if (target <= ip && ++loops > FrmLoopLimit)
            return rfLoopLimit;
          ip = target;
          continue;
        }
      } else if (w <= -20000 && w >= -29999) {
        ip = -w - 20000;
        continue;
      } else if (w == fwDiscard) {
        if (sp > 0)
          --sp;
      } else if (w == fwResult) {
        if (sp > 0)
          Result.SetNumber(stack[sp - 1]);
      } else {
        break;
      }
      ++ip;
    }
  }
  return RunCells(Image, Names, Functions, Result, Trace, Host, Numbers, stack, sp, ip, loops);
}

namespace {

// The steps of a decoded image.
enum : qint32 {
  // The gaps of 8 leave room to add the operator number to dsOpN, giving one step per operator:
  // subtraction from a source is dsOpN + 1 and division dsOpN + 4.
  dsPushK = 1,  // Num
  dsPushN,  // source Arg
  dsOpK,  // top op(Arg) Num; the arithmetic operator is Arg
  dsOpN = dsOpK + 8,  // top op source: Op - dsOpN is the operator, Arg the source
  dsBinary = dsOpN + 8,  // the two top values, operator Arg (1-14)
  dsNegate,
  dsBuiltin,  // one-argument built-in Arg
  dsMax,
  dsMin,
  dsEnd,
};

}  // namespace

// Returns null for whatever is not a straight run over numbers: jumps, locals, texts, dates, host
// functions, several statements, or a name without a number source. With no jumps the stack depth
// at each word is fixed, so the limits checked here need no check while running.
std::unique_ptr<TFrmDecoded> DecodeFormula(const TFormulaImage& Image, const TFrmNumberSource* Numbers)
{
  // the same walk as RunFormula's run over numbers, its operands fused the same way
  auto d = std::make_unique<TFrmDecoded>();
  const qint32* const code = Image.Code;
  int sp = 0;
  const auto fundido = [&](int Ip) { return sp > 0 && Ip + 1 < FrmCodeSize && quint32(code[Ip + 1] - 1) < 4; };
  for (int ip = 0; ip < FrmCodeSize; ++ip) {
    const qint32 w = code[ip];
    if (w >= 50 && w <= 99) {
      const TaggedVal& c = Image.Constants[w - 50];
      if (c.Kind != tgNumber || sp >= FrmStackSize)
        return nullptr;
      if (fundido(ip)) {
        // Constants are copied into the steps, while names keep only their position and are read
        // anew on each run. With A as the first name, A - 2 becomes a push of source 0, a step
        // subtracting 2, and the end.
        d->Steps.push_back({dsOpK, code[ip + 1], c.Num});
        ++ip;
      } else {
        d->Steps.push_back({dsPushK, 0, c.Num});
        ++sp;
      }
    } else if (w >= 10000 && w <= 29999) {
      if (!Numbers || !Numbers[w - 10000].Read || sp >= FrmStackSize)
        return nullptr;
      if (fundido(ip)) {
        d->Steps.push_back({dsOpN + code[ip + 1], w - 10000, 0});
        ++ip;
      } else {
        d->Steps.push_back({dsPushN, w - 10000, 0});
        ++sp;
      }
    } else if (w >= 1 && w <= 14) {
      if (sp < 2)
        return nullptr;
      d->Steps.push_back({dsBinary, w, 0});
      --sp;
    } else if (w == fwEnd) {
      if (sp == 0)
        return nullptr;
      d->Steps.push_back({dsEnd, 0, 0});
      return d;
    } else if (w == fwNegate) {
      if (sp < 1)
        return nullptr;
      d->Steps.push_back({dsNegate, 0, 0});
    } else if (w >= 21 && w <= 49 && w != tkSETVAR) {
      if (w == 40 || w == 41) {
        if (sp < 2)
          return nullptr;
        d->Steps.push_back({w == 40 ? dsMax : dsMin, 0, 0});
        --sp;
      } else {
        if (sp < 1)
          return nullptr;
        d->Steps.push_back({dsBuiltin, w, 0});
      }
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

// Relies on DecodeFormula for stack limits and for the closing end step, which is what stops the
// loop. The sources passed must match those used for decoding, with a reader for each name used.
// Result is set only on success.
int RunDecoded(const TFrmDecoded& Decoded, TaggedVal& Result, const TFrmNumberSource* Numbers)
{
  double stack[FrmStackSize];
  int sp = 0;
  const auto ler = [Numbers](qint32 Fonte) {
    const TFrmNumberSource& n = Numbers[Fonte];
    return (*n.Read)(n.Provider);
  };
  for (const TFrmStep* s = Decoded.Steps.data();; ++s) {
    switch (s->Op) {
    case dsPushK: stack[sp++] = s->Num; break;
    case dsPushN: stack[sp++] = ler(s->Arg); break;
    case dsOpK:
      if (!Arithmetic(s->Arg, stack[sp - 1], s->Num))
        return 5;
      break;
    case dsOpN + 1:
    case dsOpN + 2:
    case dsOpN + 3:
    case dsOpN + 4:
      if (!Arithmetic(s->Op - dsOpN, stack[sp - 1], ler(s->Arg)))
        return 5;
      break;
    case dsBinary:
      if (s->Arg <= 4) {
        if (!Arithmetic(s->Arg, stack[sp - 2], stack[sp - 1]))
          return 5;
      } else if (const int e = NumericOperate(s->Arg, stack[sp - 2], stack[sp - 1])) {
        return e;
      }
      --sp;
      break;
    case dsNegate: stack[sp - 1] = -stack[sp - 1]; break;
    case dsBuiltin:
      if (const int e = NumericBuiltin(s->Arg, stack[sp - 1]))
        return e;
      break;
    case dsMax:
    case dsMin: {
      const double a = stack[sp - 2], b = stack[sp - 1];
      stack[sp - 2] = s->Op == dsMax ? (a >= b ? a : b) : (a > b ? b : a);
      --sp;
      break;
    }
    // The end step has no case of its own and arrives here.
    default: Result.SetNumber(stack[sp - 1]); return 0;
    }
  }
}

QString CompileErrorText(int Code)
{
  // the same syntax errors as the first engine
  return MensagemErroSintaxe(Code);
}

QString RunErrorText(int Code)
{
  // The position in the list is the run error code, so entries must not be reordered. A code
  // outside the list shows entry 10.
  static const char* const Texts[] = {
      "Nenhum erro",
      "Erro interno: tag expressão condicional",
      "Parâmetro não numérico para função intrínseca",
      "Operação inválida para os tipos dos operandos",
      "Função não existente",
      "Divisão por zero",
      "Parâmetro de COTAN inválido",
      "Atribuição inválida",
      "Nenhum valor de retorno",
      "Parâmetro de RAIZ inválido",
      "Código de erro inválido - Contate o suporte",
      "Estouro/underflow da pilha de execução",
      "Limite de repetições excedido (laço sem fim)",
  };
  constexpr int n = int(sizeof(Texts) / sizeof(Texts[0]));
  return QString::fromUtf8(Texts[Code >= 0 && Code < n ? Code : 10]);
}

QString OperationText(int Code)
{
  // Indexed by operator code, 1 to 14 as in the code words. The last entry answers for codes
  // outside the list.
  static const char* const Texts[] = {
      "Nenhum erro",     "Subtracao",        "Adicao",          "Multiplicacao",
      "Divisao",         "Resto da divisao", "Exponenciacao",   "Comparacao (<)",
      "Comparacao (>)",  "Comparacao (=)",   "Comparacao (<=)", "Comparacao (>=)",
      "Comparacao (<>)", "E logico",         "OU logico",       "Operador invalido - Contacte a TRIVAX",
  };
  constexpr int n = int(sizeof(Texts) / sizeof(Texts[0]));
  return QString::fromUtf8(Texts[Code >= 0 && Code < n ? Code : n - 1]);
}
