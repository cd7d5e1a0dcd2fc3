/*
 * Supplies the functions that formulas can call: date arithmetic, text handling, number
 * formatting, nested formulas, SQL sentences and the engine's memory. The provider's constructor
 * registers each one as a callback that reads its arguments by position and writes the result into
 * a variant. The SQL functions share a list of open sentences: EXECSQL opens one, RESULTSQL reads
 * its current row, and PROXREGSQL advances it and drops it at the end, so EXECSQL has to come
 * first. Bad dates, numbers, sentences and columns raise exceptions.
 */
#include "PlenorbQX.h"
#include "QXFormula.h"
#include "QXSBDE.h"
#include "QXSFloatText.h"
#include "QXSFormatSettings.h"
#include "QXSFormula.h"
#include "core/Currency.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QDate>
#include <cmath>

namespace {

[[noreturn]] void InvalidDate() { throw EConvertError(QStringLiteral("Argumento inválido para codificação de data")); }

// A whole number of a double as the platform's Round (halves to even) and Trunc do it.
qint64 RoundWhole(double V)
{
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(V);
  // Written as a negated range test so that NaN, which fails every comparison, raises as well. The
  // upper bound is excluded because 2^63 itself does not fit in a qint64.
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
    throw EInvalidOp();
  return qint64(r);
}

qint64 TruncWhole(double V)
{
  const double t = std::trunc(V);
  if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
    throw EInvalidOp();
  return qint64(t);
}

// Clamps instead of narrowing: a month of 4294967297 would otherwise wrap to 1 and pass as
// January, while the clamped value makes an invalid date.
int ToInt(qint64 V) { return int(qBound(qint64(INT_MIN), V, qint64(INT_MAX))); }

// A text converted to a number with the regional decimal separator.
double TextToNumber(const QString& Text)
{
  double v = 0;
  // Spaces around the number are accepted, but the error message shows the text as it was given.
  if (!ReadDecimal(Text.trimmed(), FormatSettings().DecimalSeparator, v))
    throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(Text));
  return v;
}

// Working from day 1 keeps later month steps free of end-of-month adjustments.
QDate FirstOfMonth(double Month, double Year)
{
  const QDate d(ToInt(RoundWhole(Year)), ToInt(RoundWhole(Month)), 1);
  if (!d.isValid())
    InvalidDate();
  return d;
}

// The value of a field as the variant kinds the engine takes.
QVariant FieldValue(TField* F)
{
  // A null field becomes an unset variant, not a zero or an empty text of the field's type.
  if (F->IsNull())
    return QVariant();
  switch (F->DataType) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc: return F->AsInteger();
  case ftLargeint: {
    const qint64 v = F->AsVariant().toLongLong();
    if (v >= INT_MIN && v <= INT_MAX)
      return int(v);
    // Values beyond the int range go on as doubles, so 3000000000 keeps its value; whole numbers
    // are exact up to 2^53.
    return double(v);
  }
  case ftFloat:
  case ftCurrency:
  case ftBCD: return F->AsFloat();
  case ftDate:
  case ftDateTime: return F->AsDateTime();
  case ftString:
  case ftFixedChar:
  case ftWideString:
  case ftMemo:
  case ftFmtMemo: return F->AsString();
  default: return F->AsVariant();
  }
}

}  // namespace

// ---------------------------------------------------------------------------

TSQL::TSQL(const QString& Code, TFrmEngine* Engine) : Code(Code)
{
  {
    auto q = OpenSQLQuery(QStringLiteral(
                              "SELECT SENTENCA FROM GCONSSQL WHERE (CODCOLIGADA = :COL) AND (APLICACAO = :APL) AND "
                              "(CODSENTENCA = :COD)"),
                          {PlenorbQX()->CodColigada, PlenorbQX()->CodSistema, Code});
    // When no sentence has this code, Text stays empty and no error is raised here.
    if (!q->IsEmpty())
      Text = q->Fields(0)->AsString();
  }
  QString database;
  PlenorbQX()->GetDatabaseName(database);
  Query = std::make_unique<TQXSQuery>();
  Query->DatabaseName = database;
  Query->SetSQLText(Text);
  // each parameter takes the value of the formula it names, past its three-letter prefix
  TParams* params = Query->Params();
  for (int i = 0; i < params->Count(); ++i) {
    TParam* p = params->Items(i);
    QVariant v;
    // A parameter named PARSAL01 gets the result of formula SAL01. If that formula raises, the
    // constructor fails and ExecSQL adds nothing to its list.
    Engine->Execute(p->Name.mid(3), v);
    Query->SetParamValue(p, v);
  }
}

// The header only declares TQXSQuery; its full type is needed here to destroy Query.
TSQL::~TSQL() = default;

TPLFrmProvider::TPLFrmProvider(const QString& KeyFields) : TFrmProvider(KeyFields)
{
  using A = const QVariantList&;
  AddFunction(QStringLiteral("INCMES"), QStringLiteral("Incrementa Mês"), {fvtDouble, fvtDouble}, fvtInteger,
              [](TFrmProvider*, A a, QVariant& r) {
                double m = a[0].toDouble() + a[1].toDouble();
                // Takes off as many whole years as are needed to come back to 1..12: 11 + 3 = 14
                // gives 14 - 12 * ceil(2 / 12) = 2, while 24 gives 12 and not 0.
                if (m > 12)
                  m -= 12 * std::ceil((m - 12) / 12);
                r = m;
              });
  AddFunction(QStringLiteral("DECMES"), QStringLiteral("Decrementa Mês"), {fvtDouble, fvtDouble}, fvtInteger,
              [](TFrmProvider*, A a, QVariant& r) {
                double m = a[0].toDouble() - a[1].toDouble();
                // The mirror of INCMES: 3 - 5 = -2 gives -2 + 12 * ceil(3 / 12) = 10, and 0
                // becomes 12.
                if (m < 1)
                  m += 12 * std::ceil((1 - m) / 12);
                r = m;
              });
  AddFunction(QStringLiteral("INCANO"), QStringLiteral("Retorna o Ano após incrementar n meses"),
              {fvtDouble, fvtDouble, fvtDouble}, fvtInteger, [](TFrmProvider*, A a, QVariant& r) {
                // The arguments are month, year and number of months: (11, 2023, 3) goes from
                // November 2023 to February 2024 and returns 2024.
                r = FirstOfMonth(a[0].toDouble(), a[1].toDouble()).addMonths(ToInt(RoundWhole(a[2].toDouble()))).year();
              });
  AddFunction(QStringLiteral("DECANO"), QStringLiteral("Retorna o Ano após decrementar n meses"),
              {fvtDouble, fvtDouble, fvtDouble}, fvtInteger, [](TFrmProvider*, A a, QVariant& r) {
                r = FirstOfMonth(a[0].toDouble(), a[1].toDouble()).addMonths(-ToInt(RoundWhole(a[2].toDouble()))).year();
              });
  AddFunction(QStringLiteral("MTDATA"), QStringLiteral("Monta Data"), {fvtDouble, fvtDouble, fvtDouble}, fvtDate,
              [](TFrmProvider*, A a, QVariant& r) {
                // The arguments come as day, month, year, the reverse of QDate's order. Fractions
                // are cut off, not rounded, so day 15.9 is 15.
                const QDate d(ToInt(TruncWhole(a[2].toDouble())), ToInt(TruncWhole(a[1].toDouble())),
                              ToInt(TruncWhole(a[0].toDouble())));
                // QDate accepts years before 1, so they are refused separately.
                if (!d.isValid() || d.year() < 1)
                  InvalidDate();
                r = d;
              });
  AddFunction(QStringLiteral("DIADT"), QStringLiteral("Dia de uma Data"), {fvtDate}, fvtInteger,
              [](TFrmProvider*, A a, QVariant& r) { r = a[0].toDate().day(); });
  AddFunction(QStringLiteral("MESDT"), QStringLiteral("Mês de uma Data"), {fvtDate}, fvtInteger,
              [](TFrmProvider*, A a, QVariant& r) { r = a[0].toDate().month(); });
  AddFunction(QStringLiteral("ANODT"), QStringLiteral("Ano de uma Data"), {fvtDate}, fvtInteger,
              [](TFrmProvider*, A a, QVariant& r) { r = a[0].toDate().year(); });
  AddFunctionNoArgs(QStringLiteral("HOJE"), QStringLiteral("Data de Hoje"), fvtDate,
                    [](TFrmProvider*, A, QVariant& r) { r = QDate::currentDate(); });
  AddFunctionNoArgs(QStringLiteral("DATANULA"), QStringLiteral("Data de Hoje"), fvtDate,
                    [](TFrmProvider*, A, QVariant& r) { r = QDate(1899, 12, 30); });
  AddFunction(QStringLiteral("SUBSTR"), QStringLiteral("Retorna pedaço de uma string"),
              {fvtString, fvtDouble, fvtDouble}, fvtString, [](TFrmProvider*, A a, QVariant& r) {
                const QString s = a[0].toString();
                // Positions count from 1 and a smaller start is moved up to 1. SUBSTR("ABCDE", 2,
                // 3) gives "BCD".
                const qint64 start = qMax<qint64>(1, TruncWhole(a[1].toDouble()));
                const qint64 count = TruncWhole(a[2].toDouble());
                // A start past the end or a count below 1 gives an empty text, not an error; a
                // count that runs past the end is cut by mid.
                if (count <= 0 || start > s.size())
                  r = QString();
                else
                  r = s.mid(qsizetype(start - 1), qsizetype(qMin<qint64>(count, s.size())));
              });
  AddFunction(QStringLiteral("CONCAT"), QStringLiteral("Concatena duas strings"), {fvtString, fvtString}, fvtString,
              [](TFrmProvider*, A a, QVariant& r) { r = a[0].toString() + a[1].toString(); });
  AddFunction(QStringLiteral("VAL"), QStringLiteral("Converte string para número"), {fvtString}, fvtDouble,
              [](TFrmProvider*, A a, QVariant& r) { r = TextToNumber(a[0].toString()); });
  AddFunction(QStringLiteral("STRLEFT"),
              QStringLiteral("Retorna \"n\" caracteres da string à partir da direita para a esquerda"),
              {fvtString, fvtDouble}, fvtString, [](TFrmProvider*, A a, QVariant& r) {
                // Takes the last n characters, whatever the name suggests: STRLEFT("ABCDE", 2)
                // gives "DE". A negative n counts as 0, and an n above the length returns the
                // whole text.
                const qint64 n = qBound(qint64(0), TruncWhole(a[1].toDouble()), qint64(INT_MAX));
                r = a[0].toString().right(qsizetype(n));
              });
  AddFunction(QStringLiteral("STRRIGHT"),
              QStringLiteral("Retorna \"n\" caracteres da string à partir da esquerda para a direita"),
              {fvtString, fvtDouble}, fvtString, [](TFrmProvider*, A a, QVariant& r) {
                // Takes the first n characters: STRRIGHT("ABCDE", 2) gives "AB". The limits on n
                // are those of STRLEFT.
                const qint64 n = qBound(qint64(0), TruncWhole(a[1].toDouble()), qint64(INT_MAX));
                r = a[0].toString().left(qsizetype(n));
              });
  AddFunction(QStringLiteral("TAMSTR"), QStringLiteral("Retorna tamanho de uma string"), {fvtString}, fvtDouble,
              [](TFrmProvider*, A a, QVariant& r) { r = int(a[0].toString().size()); });
  AddFunction(QStringLiteral("RETIRACARACTERES"), QStringLiteral("Retira caracteres de uma String"),
              {fvtString, fvtString}, fvtString, [](TFrmProvider*, A a, QVariant& r) {
                // The characters to remove come first and the text second: ("-.", "12.345-6")
                // gives "123456". The match is case-sensitive and treats the first text as a set,
                // not as a sequence.
                const QString remove = a[0].toString();
                QString t = a[1].toString();
                t.removeIf([&](QChar c) { return remove.contains(c); });
                r = t;
              });
  AddFunction(QStringLiteral("ASCII"), QStringLiteral("Retorna o código ASCII de um caracter"), {fvtString}, fvtInteger,
              [](TFrmProvider*, A a, QVariant& r) {
                // The code is that of the Windows-1252 byte, so accented letters give values above
                // 127. An empty text gives 0.
                const QByteArray b = ParaWindows1252(a[0].toString().left(1));
                r = b.isEmpty() ? 0 : int(quint8(b[0]));
              });
  AddFunction(QStringLiteral("CHR"), QStringLiteral("Retorna um caracter a partir de um código ASCII"), {fvtDouble},
              fvtString, [](TFrmProvider*, A a, QVariant& r) {
                // Only the low eight bits count: 321 & 0xFF is 65, which gives "A".
                const char c = char(quint8(RoundWhole(a[0].toDouble()) & 0xFF));
                r = DeWindows1252(&c, 1);
              });
  AddFunction(QStringLiteral("STR"), QStringLiteral("Formatação de valor"), {fvtString, fvtString}, fvtString,
              [](TFrmProvider*, A a, QVariant& r) {
                // The value arrives as text and is read with the regional decimal separator, so a
                // text that is not a number raises before any formatting.
                r = FormataStrFormula(TextToNumber(a[0].toString()), a[1].toString());
              });
  // Runs on the provider's own engine and lets it write straight into the result, so the nested
  // formula decides the result's type.
  AddFunction(QStringLiteral("FOR"), QStringLiteral("Execução de fórmula"), {fvtString}, fvtAny,
              [](TFrmProvider* p, A a, QVariant& r) { p->Engine()->Execute(a[0].toString(), r); });
  // This and the next two functions capture the object because the sentence list belongs to this
  // class and the TFrmProvider argument does not give access to it.
  AddFunction(QStringLiteral("EXECSQL"), QStringLiteral("Execução de Sentença SQL"), {fvtString}, fvtInteger,
              [this](TFrmProvider*, A a, QVariant& r) { r = ExecSQL(a[0].toString()); });
  AddFunction(QStringLiteral("PROXREGSQL"), QStringLiteral("Avança a sentença SQL para o próximo registro"),
              {fvtString}, fvtInteger, [this](TFrmProvider*, A a, QVariant& r) { r = NextSQL(a[0].toString()); });
  AddFunction(QStringLiteral("RESULTSQL"), QStringLiteral("Valor de uma coluna da Sentença SQL"),
              {fvtString, fvtString}, fvtAny,
              [this](TFrmProvider*, A a, QVariant& r) { r = ResultSQL(a[0].toString(), a[1].toString()); });
  AddFunction(QStringLiteral("ARREDVALOR"), QStringLiteral("Arredonda um valor"), {fvtDouble, fvtDouble}, fvtInteger,
              [](TFrmProvider*, A a, QVariant& r) {
                // Raises the value to the next multiple of n, judged by its last whole digit. Raw
                // counts ten-thousandths, so 123.45 is 1234500 and rest is 34500. With n = 5 the
                // result is 123 + 5 - 3 % 5 = 125.
                const Currency v(a[0].toDouble());
                const qint64 n = TruncWhole(a[1].toDouble());
                const qint64 rest = v.Raw() % 100000;  // the value's remainder toward 10
                // Multiples of 10 are returned unchanged, and an n below 1 is stopped here because
                // the modulo further down would divide by zero.
                if (n < 1 || rest == 0) {
                  r = QVariant::fromValue(v);
                  return;
                }
                const qint64 whole = v.Raw() / 10000;
                r = QVariant::fromValue(Currency::FromInt(whole + n - (rest / 10000) % n));
              });
  AddFunction(QStringLiteral("MEMORIA"), QStringLiteral("Busca um valor da memória"), {fvtAny}, fvtAny,
              [](TFrmProvider* p, A a, QVariant& r) { r = p->Engine()->GetMemory(a[0].toString()); });
  AddFunction(QStringLiteral("ATRIBUI"), QStringLiteral("Atribui um valor à uma posição da memória"), {fvtAny, fvtAny},
              fvtAny, [](TFrmProvider* p, A a, QVariant& r) {
                p->Engine()->SetMemory(a[0].toString(), a[1]);
                // Returning the stored value lets an assignment stand inside a larger expression.
                r = a[1];
              });
}

TPLFrmProvider::~TPLFrmProvider() = default;

// Codes are matched without regard to case, so "abc" and "ABC" share one open sentence and one row
// position.
TSQL* TPLFrmProvider::OpenSentence(const QString& Code) const
{
  for (const auto& s : FSentences)
    if (s->Code.compare(Code, Qt::CaseInsensitive) == 0)
      return s.get();
  return nullptr;
}

TSQL* TPLFrmProvider::Sentence(const QString& Code) const
{
  TSQL* s = OpenSentence(Code);
  if (!s)
    throw Exception(QStringLiteral("Consulta \"%1\" não foi inicializada!").arg(Code));
  return s;
}

double TPLFrmProvider::ExecSQL(const QString& Code)
{
  // A sentence that is already open is not run again: it keeps its row and the parameter values of
  // its first opening, and only the presence of a current row is reported.
  TSQL* s = OpenSentence(Code);
  if (!s) {
    auto n = std::make_unique<TSQL>(Code, Engine());
    n->Query->Open();
    s = n.get();
    // Entered only after Open has succeeded, so a failing sentence leaves no entry behind and the
    // next call tries again.
    FSentences.push_back(std::move(n));
  }
  return s->Query->Eof() ? 0 : 1;
}

// Returns 1 while there is a row to read. Past the last row the sentence is dropped, so a later
// RESULTSQL raises and a later EXECSQL opens it anew with fresh parameter values.
double TPLFrmProvider::NextSQL(const QString& Code)
{
  TSQL* s = Sentence(Code);
  s->Query->Next();
  if (!s->Query->Eof())
    return 1;
  // This destroys the sentence and its query; s must not be used afterwards.
  std::erase_if(FSentences, [s](const std::unique_ptr<TSQL>& p) { return p.get() == s; });
  return 0;
}

// Reads from the current row without moving it, so several columns can be fetched between two
// PROXREGSQL calls.
QVariant TPLFrmProvider::ResultSQL(const QString& Code, const QString& Column) const
{
  TSQL* s = Sentence(Code);
  TField* f = s->Query->FindField(Column);
  if (!f)
    throw Exception(QStringLiteral("Coluna \"%1\" não foi encontrada na sentença \"%2\"!").arg(Column, Code));
  return FieldValue(f);
}
