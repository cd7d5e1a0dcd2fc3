#pragma once
#include "QXSDates.h"
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

// The compact formula language: a one-pass compiler into a fixed-size image and the
// stack interpreter that runs it. Host names and functions come from two tables; their
// calls go to a host dispatcher (the formula engine object by default).

// Kinds of a value cell.
constexpr quint8 tgNumber = 0;
constexpr quint8 tgDate = 1;
constexpr quint8 tgString = 2;
constexpr quint8 tgReference = 3;

// One value. A string keeps its Windows-1252 characters in the cell; in the constant
// table of an image a string holds its offset in the string pool instead.
struct TaggedVal {
  quint8 Kind = tgNumber;
  union {
    double Num = 0.0;
    TDataPacked Date;  // all zero is the null date
    qint32 Ref;  // local variable index
    qint32 Offset;  // string constants of an image
  };
  quint8 Len = 0;
  char Str[255];

  void SetNumber(double Value)
  {
    Kind = tgNumber;
    Num = Value;
  }
  void SetDate(TDataPacked Value)
  {
    Kind = tgDate;
    Date = Value;
  }
  void SetString(const char* Data, int Size);
  void SetString(const QString& Text);
  QString Text() const;  // the characters of a string (empty for other kinds)
};

// Limits of the image and of compilation.
constexpr int FrmMaxConstants = 50;
constexpr int FrmPoolSize = 512;
constexpr int FrmCodeSize = 2048;
constexpr int FrmMaxLocals = 255;
constexpr int FrmMaxPending = 50;
constexpr int FrmNameLength = 15;
constexpr int FrmNumberLength = 31;
// Limits of a run: value stack depth and loop repetitions.
constexpr int FrmStackSize = 128;
extern qint64 FrmLoopLimit;  // 10,000,000 backward jumps of REPITA per run

// Special code words.
constexpr qint32 fwEnd = 0;
constexpr qint32 fwNegate = 20;
constexpr qint32 fwDiscard = 32766;
constexpr qint32 fwResult = 32767;

// The compiled form of one formula, held in memory only. On a compile error the first
// six code words hold 50, 0, the token's position (from 1), its line (from 1), its
// column (from 1) and the scanner's column.
struct TFormulaImage {
  quint8 LocalCount = 0;
  TaggedVal Constants[FrmMaxConstants];
  quint8 Pool[FrmPoolSize] = {};
  qint32 Code[FrmCodeSize] = {};
};

// Host tables: each ends at the first entry whose name is empty.
struct TNameEntry {
  QByteArray Name;  // up to 19 characters
  qint32 Index = 0;  // engine function index
};
struct TFunctionEntry {
  QByteArray Name;
  quint8 ParamCount = 0;
  qint32 Index = 0;
};

// The receiver of host calls (a host variable has no arguments).
class TFrmHost {
public:
  virtual ~TFrmHost() = default;
  virtual void CallFunction(int Index, TaggedVal& Result, TaggedVal* Args, int Count) = 0;
};
// The engine object installs itself here; runs without a host argument call it.
extern TFrmHost* FrmHost;

// Trace hook: a text, the event kind (0-3: how many values) and the values. An empty
// hook ignores every event.
using TFrmTrace = std::function<void(const QString& Text, int Kind, const TaggedVal* Values)>;

// A host name whose number a run reads straight from its callback instead of through the
// host's dispatcher; one per entry of the name table (Read null: the host).
class TFrmProvider;
struct TFrmNumberSource {
  const std::function<double(TFrmProvider*)>* Read = nullptr;
  TFrmProvider* Provider = nullptr;
};

// Compile errors 1-17, run errors 1-12.
int CompileFormula(const QString& Text, TFormulaImage& Image, const TNameEntry* Names, const TFunctionEntry* Functions);
int RunFormula(const TFormulaImage& Image, const TNameEntry* Names, const TFunctionEntry* Functions, TaggedVal& Result,
               const TFrmTrace& Trace, TFrmHost* Host = nullptr, const TFrmNumberSource* Numbers = nullptr);

// An image of numbers alone that runs straight to its end (constants, names with a
// number source, operators and one-argument or MAX/MIN built-ins), decoded once into
// steps whose operands are resolved: it runs without the word-by-word dispatch and gives
// what RunFormula gives. DecodeFormula answers null for any other image.
struct TFrmStep {
  qint32 Op = 0;
  qint32 Arg = 0;
  double Num = 0;
};
struct TFrmDecoded {
  std::vector<TFrmStep> Steps;
};
std::unique_ptr<TFrmDecoded> DecodeFormula(const TFormulaImage& Image, const TFrmNumberSource* Numbers);
// Runs a decoded image with the number sources it was decoded with; 0 or a run error.
int RunDecoded(const TFrmDecoded& Decoded, TaggedVal& Result, const TFrmNumberSource* Numbers);

QString CompileErrorText(int Code);
QString RunErrorText(int Code);
QString OperationText(int Code);

// Run errors added to the language's own: the value stack overflowed or ran empty, and
// a loop repeated more than FrmLoopLimit times.
constexpr int rfStack = 11;
constexpr int rfLoopLimit = 12;
