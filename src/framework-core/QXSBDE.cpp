/*
 * Fits the general database layer to this program: it works out which kind of server a connection
 * talks to, normalizes and rewrites statement text for that kind, and binds variant values by
 * type. A missing database is turned by ResolveDatabase into the default connection or, without
 * one, the session's first. On a connected database a command goes straight there with its bound
 * values; otherwise a TQXSQuery is built and run. The query and table classes hold a hooks object
 * that keeps the old values from edit to post or cancel and the date-time fields' own text
 * handlers until the close.
 */
#include "QXSBDE.h"
#include "core/Exception.h"
#include "core/Simd.h"
#include "db/TDatabase.h"
#include "QXSTerminal.h"
#include "os/Registry.h"
#include "db/DbValues.h"
#include "db/SqlSupport.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TSqlBackend.h"
#include "db/TUpdateSQL.h"
#include "PlenorbQX.h"
#include "QXSLeituras.h"
#include "QXSSQLUtils.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <array>
#include <vector>

namespace {

// The position of a name is its TDriverType value, because DriverTypeFromName casts the index it
// finds: "dtOracle" stands at 4 and gives TDriverType(4). Names and enumeration must keep the same
// order, and a new driver needs its place in both.
constexpr std::array<const char*, 27> kDriverTypeNames = {"dtUnknown",
                                                          "dtStandard",
                                                          "dtAsciiDrv",
                                                          "dtIntrbase",
                                                          "dtOracle",
                                                          "dtSybase",
                                                          "dtInformix",
                                                          "dtMSSQL",
                                                          "dtDB2",
                                                          "dtMSAccess",
                                                          "dtInterbase_4_x_Driver_by_Visigen",
                                                          "dtInterbase_5_x_Driver_by_Visigen",
                                                          "dtMicrosoft_Access_Driver",
                                                          "dtMicrosoft_dBase_Driver",
                                                          "dtMicrosoft_Excel_Driver",
                                                          "dtMicrosoft_FoxPro_Driver",
                                                          "dtMicrosoft_ODBC_for_Oracle",
                                                          "dtMicrosoft_Text_Driver",
                                                          "dtMicrosoft_Visual_FoxPro_Driver",
                                                          "dtSQL_Server",
                                                          "dtMicrosoft_Paradox_Driver",
                                                          "dtWBEM_ODBC_Driver",
                                                          "dtOracle73",
                                                          "dtSQL_Server_Native_Client_10_0",
                                                          "dtSQL_Server_Native_Client_11_0",
                                                          "dtODBC_Driver_11_for_SQL_Server",
                                                          "dtODBC_Driver_13_for_SQL_Server"};

}  // namespace

// Turns a driver's display name into an identifier and looks it up ignoring case. Reading stops at
// the first parenthesis and characters other than ASCII letters and digits become underscores:
// "Microsoft Access Driver (*.mdb)" gives "Microsoft_Access_Driver_", loses its last underscore
// and matches dtMicrosoft_Access_Driver. A name not in the table gives dtUnknown.
TDriverType DriverTypeFromName(const QString& DriverName)
{
  QString id;
  for (QChar c : DriverName) {
    if (c == u'(')
      break;
    const ushort u = c.unicode();
    const bool alnum = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
    id += alnum ? c : QChar(u'_');
  }
  // The blank before a parenthesis has become an underscore by now; left in place, no name with a
  // parenthesis part would match. One is removed, not a run of them.
  if (id.endsWith(u'_'))
    id.chop(1);
  if (id.isEmpty())
    return dtUnknown;
  const QString name = QStringLiteral("dt") + id;
  for (size_t i = 0; i < kDriverTypeNames.size(); ++i)
    if (name.compare(QLatin1String(kDriverTypeNames[i]), Qt::CaseInsensitive) == 0)
      return TDriverType(i);
  return dtUnknown;
}

// Folds the many drivers into the kinds the rest of the code branches on. SQLite and PostgreSQL do
// not come from here: DatabaseKindFromDriverName recognises them by name before it gets this far.
// A value outside the listed cases falls out of the switch to dkUnknown.
TDatabaseKind DatabaseKindFromDriverType(TDriverType Type)
{
  switch (Type) {
  case dtStandard:
  case dtMicrosoft_Paradox_Driver: return dkParadox;
  case dtIntrbase:
  case dtInterbase_4_x_Driver_by_Visigen:
  case dtInterbase_5_x_Driver_by_Visigen: return dkInterBase;
  case dtOracle:
  case dtMicrosoft_ODBC_for_Oracle:
  case dtOracle73: return dkOracle;
  case dtSybase: return dkSybase;
  case dtDB2: return dkDB2;
  case dtMSSQL:
  case dtSQL_Server:
  case dtSQL_Server_Native_Client_10_0:
  case dtSQL_Server_Native_Client_11_0:
  case dtODBC_Driver_11_for_SQL_Server:
  case dtODBC_Driver_13_for_SQL_Server: return dkMSSQL;
  case dtMSAccess:
  case dtMicrosoft_Access_Driver: return dkAccess;
  case dtInformix: return dkInformix;
  // IsSQLServerDatabase and BuildConnectionString accept dkODBC as well, so moving a driver into
  // or out of this group changes their answers too.
  case dtAsciiDrv:
  case dtMicrosoft_dBase_Driver:
  case dtMicrosoft_Excel_Driver:
  case dtMicrosoft_FoxPro_Driver:
  case dtMicrosoft_Text_Driver:
  case dtMicrosoft_Visual_FoxPro_Driver:
  case dtWBEM_ODBC_Driver: return dkODBC;
  case dtUnknown: break;
  }
  return dkUnknown;
}

// Compares the exact names first, which spares the trimmed copy in the common case, then again
// trimmed and ignoring case, so " sqlite " is still dkSQLite. Other names go through the driver
// table.
TDatabaseKind DatabaseKindFromDriverName(const QString& DriverName)
{
  // the names the backends give, as they give them
  if (DriverName == QLatin1String("SQLITE"))
    return dkSQLite;
  if (DriverName == QLatin1String("POSTGRESQL"))
    return dkPostgreSQL;
  const QString d = DriverName.trimmed();
  if (d.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0)
    return dkSQLite;
  if (d.compare(QLatin1String("POSTGRESQL"), Qt::CaseInsensitive) == 0)
    return dkPostgreSQL;
  return DatabaseKindFromDriverType(DriverTypeFromName(d));
}

// Asks the live backend for its name when connected and the configured engine driver otherwise. A
// null database or a failure on the way gives dkUnknown instead of raising, so callers can branch
// on the result without a handler of their own.
TDatabaseKind GetDatabaseKind(TDatabase* Database)
{
  if (!Database)
    return dkUnknown;
  try {
    if (const TSqlBackend* backend = Database->Connected() ? Database->Backend() : nullptr) {
      // a driver's name held as a literal (no data of its own) reads the same each time: its
      // kind is kept by the literal's address
      const QString nome = backend->DriverName();
      // One remembered name per thread, so no lock is needed. Connections with different drivers
      // used in turn on one thread replace each other's entry, which costs a new lookup but gives
      // the same answer.
      thread_local const QChar* ultimoNome = nullptr;
      thread_local qsizetype ultimoTamanho = -1;
      thread_local TDatabaseKind ultimoTipo = dkUnknown;
      // A name that owns its data may be freed and its address reused by a different name, so the
      // address proves nothing; such a name is looked up each time.
      if (nome.data_ptr().isMutable() || nome.isEmpty())
        return DatabaseKindFromDriverName(nome);
      // Address and length must both match. The starting length of -1 fits no string, so the first
      // name is looked up.
      if (nome.constData() != ultimoNome || nome.size() != ultimoTamanho) {
        ultimoTipo = DatabaseKindFromDriverName(nome);
        ultimoNome = nome.constData();
        ultimoTamanho = nome.size();
      }
      return ultimoTipo;
    }
    return DatabaseKindFromDriverName(Database->EngineDriverName());
  } catch (...) {
    return dkUnknown;
  }
}

// Raises ASCII letters outside single quotes to capitals, folds runs of blanks and line breaks
// into one space and drops "--" comments. "select  a -- x\n from t where b='Ab'" becomes "SELECT A
// FROM T WHERE B='Ab'". A doubled quote inside a literal ends one literal and starts the next, so
// both halves are copied unchanged. Double quotes protect nothing: letters between them are raised
// too.
QString NormalizeSQL(const QString& SQL)
{
  // written in place: the text only shrinks
  const qsizetype n = SQL.size();
  // The buffer starts with undefined content; what is not written is cut off by the truncate at
  // the end. No branch writes more units than it has read, so n units are enough.
  QString out(n, Qt::Uninitialized);
  const char16_t* s = QStringView(SQL).utf16();
  char16_t* const first = reinterpret_cast<char16_t*>(out.data());
  char16_t* d = first;
  bool lastBlank = true;  // drops blanks at the start of the text
  for (qsizetype i = 0; i < n; ++i) {
#ifdef __SSE2__
    // eight characters at a time while they are given as their capitals: those past the quote
    // but "-", and a space after one of them
    while (i + 8 <= n) {
      // The loop runs only with eight whole units left, so this load stays inside the text.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i past = qxsimd::UnitsWithin(v, char16_t(u'\'' + 1), 0xffff);
      const __m128i plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'-')), past);
      // Moves the mask up by one unit, so each position tells whether the character before it was
      // a plain one; position 0 has no neighbour in the register and is filled from lastBlank. A
      // space is then taken only after a plain character, which leaves the second of two spaces to
      // the slow path.
      __m128i before = _mm_slli_si128(plain, 2);
      if (!lastBlank)
        before = _mm_insert_epi16(before, 0xffff, 0);
      const __m128i taken = _mm_or_si128(plain, _mm_and_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u' ')), before));
      // The byte mask has two bits per unit, hence the shift by one below. If the third unit is
      // the first one refused, bits 4 and 5 are set, ctz gives 4 and k is 2; with none refused k
      // is 8.
      const unsigned other = unsigned(~_mm_movemask_epi8(taken)) & 0xffffu;
      const int k = other ? __builtin_ctz(other) >> 1 : 8;
      if (k == 0)
        break;
      const __m128i lower = qxsimd::UnitsWithin(v, u'a', u'z');
      // the text only shrinks: the eight fit where the characters read stood
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_sub_epi16(v, _mm_and_si128(lower, _mm_set1_epi16(32))));
      // All eight units were stored but only k count. The rest are overwritten by later writes or
      // cut by the final truncate.
      d += k;
      i += k;
      lastBlank = s[i - 1] == u' ';
      if (k < 8)
        break;
    }
    // The eight-wide loop can stop exactly at the end of the text; without this check the code
    // below would read and append a unit past the last character.
    if (i >= n)
      break;
#endif
    // The cast to char16_t in the next test makes units below 'a' wrap to large numbers, so one
    // comparison checks both ends of the range: 'd' gives 3 and is raised, 'Z' gives 65529 and is
    // kept.
    const char16_t u = s[i];
    // past the quote nothing but "-" asks for more than its capital
    if (u > u'\'' && u != u'-') {
      *d++ = char16_t(u - u'a') < 26 ? char16_t(u - 32) : u;
      lastBlank = false;
      continue;
    }
    if (u == u'\'') {
      // the literal as it stands, with its closing quote
      *d++ = u;
      qsizetype j = i + 1;
      while (j < n && s[j] != u'\'')
        *d++ = s[j++];
      if (j < n)
        *d++ = s[j];
      // The loop's own step moves past the closing quote. An unclosed literal is copied to the end
      // of the text and leaves j at n, which ends the loop.
      i = j;
      lastBlank = false;
      continue;
    }
    // A line comment ends at the line break; it must not swallow the rest of the text.
    if (u == u'-' && i + 1 < n && s[i + 1] == u'-') {
      qsizetype j = i + 2;
      while (j < n && s[j] != u'\n' && s[j] != u'\r')
        ++j;
      // Stops one before the line break so that the break itself is read next and counts as a
      // blank: "A--x\nB" becomes "A B" and not "AB". Without a break, the comment runs to the end
      // of the text.
      i = j - 1;
      continue;
    }
    if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r') {
      if (!lastBlank)
        *d++ = u' ';
      lastBlank = true;
      continue;
    }
    *d++ = u;
    lastBlank = false;
  }
  // One blank can still stand at the end, as the loop writes a blank before it knows whether more
  // text follows; trimmed removes it.
  out.truncate(d - first);
  return std::move(out).trimmed();
}

static QString RewriteSQLForKindText(const QString& SQL, TDatabaseKind Kind);

// Remembers rewritten texts per thread and per kind, since the result depends on nothing else. The
// key is the text as given, before normalizing, so two spellings of one statement take two
// entries.
QString RewriteSQLForKind(const QString& SQL, TDatabaseKind Kind)
{
  thread_local QHash<QString, QString> cache[dkPostgreSQL + 1];
  // The array ends at dkPostgreSQL. A kind with a higher value is still rewritten, but without the
  // cache; indexing with it would run past the array.
  if (Kind > dkPostgreSQL)
    return RewriteSQLForKindText(SQL, Kind);
  auto& c = cache[Kind];
  auto it = c.constFind(SQL);
  if (it != c.constEnd())
    return *it;
  // A program that builds values into its statement texts would make the table grow without end,
  // so at 512 entries it is emptied and starts again.
  if (c.size() >= 512)
    c.clear();
  const QString out = RewriteSQLForKindText(SQL, Kind);
  c.insert(SQL, out);
  return out;
}

static QString RewriteSQLForKindText(const QString& SQL, TDatabaseKind Kind)
{
  // Normalizing comes first so that the searches below need one spelling: a hint written
  // "(nolock)" is "(NOLOCK)" by then.
  QString s = NormalizeSQL(SQL);
  if (Kind == dkSybase || Kind == dkMSSQL)
    s.replace(QLatin1String("||"), QLatin1String("+"));
  // SQLite and PostgreSQL: the dialect layer drops table hints with their WITH
  if (Kind != dkMSSQL && Kind != dkSQLite && Kind != dkPostgreSQL)
    s.remove(QLatin1String("(NOLOCK)"));
  return s;
}

// Raises ASCII letters outside single quotes and, unlike NormalizeSQL, leaves blanks and comments
// alone. The flag flips at each quote, so a doubled quote flips it twice and the text after it
// still counts as inside the literal. "name = 'Ana'" becomes "NAME = 'Ana'".
QString UpperCaseOutsideQuotes(const QString& Text)
{
  QString out = Text;
  bool inLiteral = false;
  for (qsizetype i = 0; i < out.size(); ++i) {
    const QChar c = out.at(i);
    if (c == u'\'')
      inLiteral = !inLiteral;
    else if (!inLiteral && c.unicode() >= 'a' && c.unicode() <= 'z')
      out[i] = QChar(c.unicode() - 32);
  }
  return out;
}

// Packs a blob as a two-element list, the data at position 0 and the type at 1. GetBlobVariantData
// and GetBlobVariantType read those positions, and BindTypedValue uses the type to choose between
// blob and memo.
QVariant MakeBlobVariant(const QByteArray& Data, int BlobType)
{
  if (BlobType != 15 && BlobType != 16)
    throw Exception(QStringLiteral("BlobType não suportado por StrToBlob"));
  return QVariantList{QVariant(Data), QVariant(BlobType)};
}

// The test looks at the variant's type alone, so a list made for another purpose also counts as a
// blob. The two readers therefore allow for short lists, giving empty data or type 0.
bool IsBlobVariant(const QVariant& V) { return V.typeId() == QMetaType::QVariantList; }

QByteArray GetBlobVariantData(const QVariant& V)
{
  if (!IsBlobVariant(V))
    throw Exception(QStringLiteral("Variant não é um blob"));
  const QVariantList l = V.toList();
  return l.isEmpty() ? QByteArray() : l.at(0).toByteArray();
}

int GetBlobVariantType(const QVariant& V)
{
  if (!IsBlobVariant(V))
    throw Exception(QStringLiteral("Variant não é um blob"));
  const QVariantList l = V.toList();
  return l.size() < 2 ? 0 : l.at(1).toInt();
}

// ---------------------------------------------------------------------------
// TQXSDatabase

namespace {
// Not owned. The first TQXSDatabase constructed puts itself here and clears it in its destructor,
// unless SetDefaultConnection has pointed it elsewhere. Access is not locked.
TQXSDatabase* GDefaultConnection = nullptr;

// Gives what follows the first equals sign, untrimmed, so "SERVER NAME=a=b" yields "a=b". The name
// is compared trimmed and ignoring case, the first matching line wins, and a missing name gives a
// null string.
QString ParamOf(const QStringList& Params, const QString& Name)
{
  for (const QString& line : Params) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0 && line.left(eq).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
      return line.mid(eq + 1);
  }
  return QString();
}

// Sets one "NAME=VALUE" line; true when the list changed.
bool SetParamLine(QStringList& Params, const QString& Name, const QString& Value)
{
  for (QString& line : Params) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0 && line.left(eq).trimmed().compare(Name, Qt::CaseInsensitive) == 0) {
      // An equal value reports no change, which is what lets ApplyPlenorbParams be repeated on a
      // list without a needless save of the alias.
      if (line.mid(eq + 1) == Value)
        return false;
      line = Name + u'=' + Value;
      return true;
    }
  }
  Params.append(Name + u'=' + Value);
  return true;
}
}  // namespace

TQXSDatabase* DefaultConnection() { return GDefaultConnection; }
void SetDefaultConnection(TQXSDatabase* Database) { GDefaultConnection = Database; }

// Puts the settings the program relies on into a parameter list and tells whether one of them had
// to change. The results are joined with |= because || would skip the remaining calls after the
// first change. A second run over the same list returns false.
bool ApplyPlenorbParams(QStringList& Params, TDatabaseKind Kind)
{
  bool changed = false;
  changed |= SetParamLine(Params, QStringLiteral("LANGDRIVER"), QString());
  changed |= SetParamLine(Params, QStringLiteral("ENABLE BCD"), QStringLiteral("TRUE"));
  changed |= SetParamLine(Params, QStringLiteral("ENABLE SCHEMA CACHE"), QStringLiteral("FALSE"));
  changed |= SetParamLine(Params, QStringLiteral("SCHEMA CACHE SIZE"), QStringLiteral("32"));
  changed |= SetParamLine(Params, QStringLiteral("SCHEMA CACHE DIR"), QString());
  changed |= SetParamLine(Params, QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT"));
  if (Kind == dkOracle) {
    changed |= SetParamLine(Params, QStringLiteral("OBJECT MODE"), QStringLiteral("FALSE"));
    changed |= SetParamLine(Params, QStringLiteral("ENABLE INTEGERS"), QStringLiteral("TRUE"));
    changed |= SetParamLine(Params, QStringLiteral("ROWSET SIZE"), QStringLiteral("0"));
  }
  if (Kind == dkMSSQL)
    changed |= SetParamLine(Params, QStringLiteral("HOST NAME"), GetClientHostName());
  return changed;
}

TQXSDatabase::TQXSDatabase(QObject* Owner, TSession* Session) : TDatabase(Owner, Session)
{
  if (!GDefaultConnection)
    GDefaultConnection = this;
}

// The default becomes null and does not pass to another open connection; until a new one is set,
// ResolveDatabase falls back on the session's first database.
TQXSDatabase::~TQXSDatabase()
{
  if (GDefaultConnection == this)
    GDefaultConnection = nullptr;
}

// Works in two halves around the base class's connect: parameters and alias must be right before
// it, while the version query and the session statements need the connection it opens. A raise in
// the first half means no connection is attempted.
void TQXSDatabase::DoConnect()
{
  if (Locked && !Designing)
    throw EDatabaseError(
        QStringLiteral("TENTATIVA DE CONEXÃO COM BANCO DE DADOS LOCKED!!!\r\rPROVAVELMENTE O BANCO DE DADOS ESTÁ "
                       "ABERTO EM DESIGN-TIME"));
  const TDatabaseKind kind = Kind();
  if (UsePlenorbParams) {
    ApplyPlenorbParams(Params, kind);
    if (!AliasName.isEmpty()) {
      if (!Session()->IsAlias(AliasName))
        throw EDatabaseError(
            QStringLiteral("Alias  não existe   !\r\rVerifique no BDE Administrator se o alias  existe e se seus "
                           "parâmetros estão preenchidos corretamente."));
      QStringList aliasParams = Session()->GetAliasParams(AliasName);
      // The alias is written back only when a setting differs, so a correct configuration is left
      // untouched. If saving fails, the user gets the settings to enter by hand and the connect is
      // given up.
      if (ApplyPlenorbParams(aliasParams, kind)) {
        try {
          Session()->ModifyAlias(AliasName, aliasParams);
        } catch (...) {
          QString msg =
              QStringLiteral(
                  "Não foi possível configurar o BDE com os parâmetros exigidos pelas aplicações do Quarrodex. "
                  "Realize a correta configuração do BDE e reinicie o sistema.\r\r"
                  "Em System\\Init:\r    LOCAL SHARE = FALSE\r    LANGDRIVER = ANSII850\r"
                  "No alias ") +
              AliasName +
              QStringLiteral(
                  ":\r    LANGDRIVER = \"\"\r    ENABLE BCD = TRUE\r"
                  "    ENABLE SCHEMA CACHE = FALSE\r    SCHEMA CACHE SIZE = 32\r    SCHEMA CACHE DIR = \"\"\r"
                  "    SQLPASSTHRU MODE = SHARED AUTOCOMMIT");
          if (kind == dkOracle)
            msg += QStringLiteral("\r    OBJECT MODE = FALSE\r    ENABLE INTEGERS = TRUE\r    ROWSET SIZE = 0");
          if (kind == dkMSSQL && !IsTerminalServer())
            msg += QStringLiteral("\r    HOST NAME = \"") + GetComputerName() + u'"';
          throw EDatabaseError(msg);
        }
      }
    }
  }
  TDatabase::DoConnect();
  if (kind == dkMSSQL) {
    QString version;
    GetServerVersionText(this, version);
    bool collationOk = false;
    // The literal is exactly 30 characters long, counting the two blanks before 2000. The number
    // passed to left must follow its length, or nothing would match.
    if (version.left(30) == QLatin1String("Microsoft SQL Server  2000 - 8")) {
      const QString dbName = ParamOf(Session()->GetAliasParams(AliasName), QStringLiteral("DATABASE NAME"));
      if (!dbName.isEmpty())
        collationOk =
            ExecSQLValorDB(this, QStringLiteral("SELECT DATABASEPROPERTYEX(:1,'Collation')"), {dbName}, QString())
                .toString() == QLatin1String("SQL_Latin1_General_CP1_CI_AI");
    }
    // The client settings are written unless this server version reported the expected collation;
    // a missing database name in the alias leaves the flag false and so writes them too.
    if (!collationOk)
      ConfigureDBLibClient();
  } else {
    ConfigureDBLibClient();
  }
  if (kind == dkOracle) {
    const QString charset =
        ExecSQLValorDB(this,
                       QStringLiteral("SELECT VALUE FROM NLS_DATABASE_PARAMETERS WHERE PARAMETER = 'NLS_CHARACTERSET'"),
                       {}, QString())
            .toString();
    QStringList stmts;
    if (charset == QLatin1String("WE8ISO8859P1"))
      stmts << QStringLiteral("ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'")
            << QStringLiteral("ALTER SESSION SET NLS_TERRITORY = 'AMERICA'")
            << QStringLiteral("ALTER SESSION SET NLS_CURRENCY = '$'")
            << QStringLiteral("ALTER SESSION SET NLS_ISO_CURRENCY = 'AMERICA'")
            << QStringLiteral("ALTER SESSION SET NLS_CALENDAR = 'GREGORIAN'")
            << QStringLiteral("ALTER SESSION SET NLS_DATE_LANGUAGE = 'AMERICAN'")
            << QStringLiteral("ALTER SESSION SET NLS_SORT = 'XWEST_EUROPEAN'");
    // These two go last. Changing NLS_TERRITORY makes Oracle reset the date format and the numeric
    // characters to the territory's defaults, which would undo them. The date format has to agree
    // with the one GetSQLDateFormat gives for Oracle.
    stmts << QStringLiteral("ALTER SESSION SET NLS_DATE_FORMAT = 'MM-DD-YYYY'")
          << QStringLiteral("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,'");
    for (const QString& s : stmts)
      ExecSQLCommandDB(this, s, {});
  }
}

// A best effort: when the key cannot be opened, or writing raises for lack of rights, the settings
// stay as they are and the connection goes on.
void ConfigureDBLibClient()
{
  try {
    TRegistry reg(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\MSSQLServer\\Client\\DB-Lib"), false))
      return;
    reg.WriteString(QStringLiteral("AutoAnsiToOem"), QStringLiteral("off"));
    reg.WriteString(QStringLiteral("UseIntLSettings"), QStringLiteral("off"));
  } catch (...) {
  }
}

// User and password come from the database's own parameters, server and database name from its
// alias. Kinds other than the three accepted raise before a parameter is read.
QString BuildConnectionString(TDatabase* Database)
{
  ResolveDatabase(Database);
  const TDatabaseKind kind = GetDatabaseKind(Database);
  if (kind != dkOracle && kind != dkMSSQL && kind != dkODBC)
    throw Exception(QStringLiteral("Só pode ser gerada a String de conexão para Oracle e SQL Server!"));
  const QString user = Database->ParamValue(QStringLiteral("USER NAME"));
  const QString password = Database->ParamValue(QStringLiteral("PASSWORD"));
  const QStringList alias = Database->Session()->GetAliasParams(Database->AliasName);
  const QString server = ParamOf(alias, QStringLiteral("SERVER NAME"));
  const QString dbName = ParamOf(alias, QStringLiteral("DATABASE NAME"));
  // One arg call with several texts replaces the markers in a single pass, so a "%1" inside a
  // password is not taken for a marker.
  if (kind == dkOracle)
    return QStringLiteral("Provider=MSDAORA;User ID=%1;Password=%2;Data Source=%3;Persist Security Info=True")
        .arg(user, password, server);
  if (kind == dkODBC)
    return QStringLiteral("Provider=SQLNCLI11;User ID=%1;Password=%2;Data Source=%3;Persist Security Info=True")
        .arg(user, password, server);
  return QStringLiteral(
             "Provider=SQLOLEDB;User ID=%1;Password=%2;Data Source=%3;Initial Catalog=%4;Persist Security Info=True")
      .arg(user, password, server, dbName);
}

// ---------------------------------------------------------------------------
// Old values and the hooks of the framework's datasets

void TQXSOldValues::Save()
{
  // Takes a copy of the whole record's values, so later changes to the record do not show in it.
  // With no active record the list stays empty but still counts as saved: GetOldValue then answers
  // null instead of raising.
  Clear();
  if (const QVariantList* valores = FDataSet->ActiveRecordValues())
    FValues = *valores;
  FSaved = true;
}

void TQXSOldValues::Clear()
{
  FSaved = false;
  FValues.clear();
}

// Finds the field by its exact name, case included, among the data fields, then reads the saved
// list at the field's slot. An unknown name, or a call while nothing is saved, raises; a slot
// beyond the saved list or a null there gives a null variant.
QVariant TQXSOldValues::GetOldValue(const QString& FieldName) const
{
  TField* campo = nullptr;
  if (FSaved)
    for (int i = 0; i < FDataSet->FieldCount() && !campo; ++i) {
      TField* f = FDataSet->Fields(i);
      if (f->FieldKind == fkData && f->FieldName == FieldName)
        campo = f;
    }
  if (!campo)
    throw EListError(QStringLiteral("Índice da lista fora dos limites (-1)"));
  const int s = campo->ValueSlot();
  if (s < 0 || s >= FValues.size())
    return QVariant();
  const QVariant& v = FValues.at(s);
  if (!v.isValid() || v.isNull())
    return QVariant();
  return campo->ConvertValue(v);
}

// Passes on the field's own name because GetOldValue compares case, while the caller's spelling
// may differ. Null is settled before values are compared: null to null is no change, null to 5 is
// one, and only two real values reach the last comparison.
bool TQXSOldValues::FieldChanged(const QString& FieldName) const
{
  TField* f = FDataSet->FieldByName(FieldName);
  const QVariant old = GetOldValue(f->FieldName);
  const bool curNull = f->IsNull();
  const bool oldNull = old.isNull();
  if (curNull && oldNull)
    return false;
  if (curNull != oldNull)
    return true;
  return f->Value() != old;
}

namespace {
// The text an edit mask shows for an empty value: its fixed characters, blanks elsewhere.
QString BlankMaskText(const QString& EditMask, QChar Blank)
{
  // The mask proper is the part before the first semicolon. With '_' as the blank,
  // "!99/99/0000;1;_" gives "__/__/____": the '!' shows nothing, the digit places become blanks
  // and the slashes stay.
  const QString mask = EditMask.section(u';', 0, 0);
  QString out;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask.at(i);
    switch (c.unicode()) {
    case '!':
    case '>':
    case '<': break;
    // The character after a backslash stands for itself, so an escaped 0 appears as "0" and not as
    // a blank. A backslash at the very end adds nothing.
    case '\\':
      if (i + 1 < mask.size())
        out += mask.at(++i);
      break;
    case '0':
    case '9':
    case '#':
    case 'L':
    case 'l':
    case 'A':
    case 'a':
    case 'C':
    case 'c': out += Blank; break;
    default: out += c;
    }
  }
  return out;
}

// An edit control may hand over empty places as spaces or as the blank character named in the
// mask's third section, so both forms are compared: for "99/99;1;_" both "  /  " and "__/__" are
// blank. Without a mask no text counts as blank.
bool IsBlankMaskText(const QString& EditMask, const QString& Text)
{
  if (EditMask.isEmpty())
    return false;
  const QString blankChar = EditMask.section(u';', 2, 2);
  return Text == BlankMaskText(EditMask, u' ') ||
         (!blankChar.isEmpty() && Text == BlankMaskText(EditMask, blankChar.at(0)));
}

// Assigns a text as the field's own text, without its set-text handler.
void AssignFieldText(TField* Field, const QString& Text)
{
  // The handler installed by InstallSetText leads back to this function, so it is taken off for
  // the call to avoid endless recursion. It is put back on the failing path too, or the field
  // would lose it after one bad text.
  const auto handler = Field->OnSetText;
  Field->OnSetText = nullptr;
  try {
    Field->SetText(Text);
  } catch (...) {
    Field->OnSetText = handler;
    throw;
  }
  Field->OnSetText = handler;
}
}  // namespace

// A handler of the field's own decides alone. Otherwise an untouched mask clears the field, since
// "__/__/____" would be no date to convert, and other text is assigned as typed.
void DateTimeFieldSetText(TField* Field, const QString& Text,
                          const std::function<void(TField*, const QString&)>& OwnHandler)
{
  if (OwnHandler)
    OwnHandler(Field, Text);
  else if (IsBlankMaskText(Field->EditMask, Text))
    Field->Clear();
  else
    AssignFieldText(Field, Text);
}

// Puts a wrapper on the text handler of the date-time fields and keeps the former one in FSaved
// for RestoreSetText. The two must alternate: installing twice in a row would save the wrapper as
// the field's own handler, and it would then call itself without end.
void TQXSDataSetHooks::InstallSetText()
{
  if (Designing)
    return;
  FSaved.clear();
  // the date-time fields are looked for again only when the list is not the one of the last
  // opening (kept default fields come back as the same list, with its generation)
  const TFields& campos = *FDataSet->Fields();
  const quint64 geracao = campos.Generation();
  // A generation of 0 identifies no list, so it forces a new search.
  if (geracao == 0 || geracao != FDateTimeGeneration || campos.Count() != FDateTimeCount) {
    FDateTimeFields.clear();
    for (TField* f : campos)
      if (qobject_cast<TDateTimeField*>(f))
        FDateTimeFields.append(f);
    FDateTimeGeneration = geracao;
    FDateTimeCount = campos.Count();
    ++FScans;
  }
  for (TField* f : std::as_const(FDateTimeFields)) {
    FSaved.append({QPointer<TField>(f), f->OnSetText});
    // The wrapper finds its former handler by position, so FSaved must keep its order and entries
    // for as long as the wrappers are installed.
    const int slot = int(FSaved.size()) - 1;
    f->OnSetText = [this, slot](TField* Sender, const QString& Text) {
      const auto own = FSaved.at(slot).second;  // a copy: the handler may be replaced meanwhile
      DateTimeFieldSetText(Sender, Text, own);
    };
  }
}

// A field may have been destroyed since the install; its guarded pointer is null by then and the
// entry is passed over.
void TQXSDataSetHooks::RestoreSetText()
{
  for (auto& [field, handler] : FSaved)
    if (field)
      field->OnSetText = handler;
  FSaved.clear();
}

// Returns a reference either to the caller's value or to one shared null, so nothing is copied;
// the result must not outlive the value passed in. Only ftString fields are changed: "" becomes
// null, while " " is kept.
const QVariant& TQXSDataSetHooks::StoredValue(const TField* Field, const QVariant& Value)
{
  // Empty strings are written as NULL; a text is seen in place.
  static const QVariant nulo;
  if (Field->DataType != ftString || qxdb::IsNullV(Value))
    return Value;
  const bool vazio = Value.typeId() == QMetaType::QString ? static_cast<const QString*>(Value.constData())->isEmpty()
                                                          : Value.toString().isEmpty();
  return vazio ? nulo : Value;
}

// ---------------------------------------------------------------------------
// TQXSQuery

namespace {

// Tries the cheapest and surest source first: the database the dataset holds, if it belongs to
// this thread, then a connected one of that name in the default session, then the alias's driver
// name, which needs no connection. An alias that cannot be read gives dkUnknown.
TDatabaseKind DBDataSetDatabaseKind(TDBDataSet* db)
{
  if (TDatabase* d = db->HeldDatabase(); d && d->thread() == QThread::currentThread())
    return GetDatabaseKind(d);
  TSession* session = TSession::Default();
  if (TDatabase* d = session->FindDatabase(db->DatabaseName); d && d->Connected())
    return GetDatabaseKind(d);
  if (!db->DatabaseName.isEmpty() && db->DatabaseName != QLatin1String("\\")) {
    try {
      return DatabaseKindFromDriverName(session->GetAliasDriverName(db->DatabaseName));
    } catch (...) {
    }
  }
  return dkUnknown;
}

}  // namespace

TDatabaseKind GetDataSetDatabaseKind(TDataSet* DataSet)
{
  auto* db = qobject_cast<TDBDataSet*>(DataSet);
  return db ? DBDataSetDatabaseKind(db) : dkUnknown;
}

TQXSQuery::TQXSQuery(QObject* Owner) : TQuery(Owner), FHooks(this) {}

// The base table's handlers capture this query, so they must be replaced before it is gone;
// otherwise the table's next post would call into a destroyed object.
TQXSQuery::~TQXSQuery() { RestoreBaseTable(); }

// Answers only while the link runs through the query's own source. After SetDataSource has put
// another in place, the result is null even if the own source still points at a dataset.
TDataSet* TQXSQuery::MasterDataSet() const
{
  return FMasterSource && TQuery::DataSource() == FMasterSource ? FMasterSource->DataSet() : nullptr;
}

void TQXSQuery::SetMasterDataSet(TDataSet* Value)
{
  if (!FMasterSource)
    FMasterSource = new TDataSource(this);  // made on first use: most queries have no master
  FMasterSource->SetDataSet(Value);
  TQuery::SetDataSource(Value ? FMasterSource : nullptr);
}

// Hides the source created by SetMasterDataSet, so a caller sees only a source that was given from
// outside.
TDataSource* TQXSQuery::DataSource() const
{
  TDataSource* s = TQuery::DataSource();
  return s && s == FMasterSource ? nullptr : s;
}

void TQXSQuery::SetDataSource(TDataSource* Value) { TQuery::SetDataSource(Value); }

void TQXSQuery::RestoreBaseTable()
{
  if (FBaseTable && !FHooks.Designing) {
    FBaseTable->AfterDelete = FSavedAfterDelete;
    FBaseTable->AfterPost = FSavedAfterPost;
  }
  FSavedAfterDelete = nullptr;
  FSavedAfterPost = nullptr;
}

// Listens to the table's deletes and posts so that ReopenDataSet can tell whether rereading is
// worthwhile. The previous table gets its handlers back first. Setting the same table again
// changes nothing, the changed flag included.
void TQXSQuery::SetBaseTable(TTable* Table)
{
  if (Table == FBaseTable)
    return;
  RestoreBaseTable();
  FBaseTable = Table;
  FBaseTableChanged = false;
  if (!Table || FHooks.Designing)
    return;
  FSavedAfterDelete = Table->AfterDelete;
  FSavedAfterPost = Table->AfterPost;
  // The flag is set before the table's former handler runs, so the change is noted even when that
  // handler raises.
  Table->AfterDelete = [this](TDataSet* DataSet) {
    FBaseTableChanged = true;
    if (FSavedAfterDelete)
      FSavedAfterDelete(DataSet);
  };
  Table->AfterPost = [this](TDataSet* DataSet) {
    FBaseTableChanged = true;
    if (FSavedAfterPost)
      FSavedAfterPost(DataSet);
  };
}

// With a base table that has not changed, the open result is kept as it is; without a base table
// the query is read again. The flag is cleared after the open, so a failed one is tried again at
// the next call.
void ReopenDataSet(TQXSQuery* Query)
{
  if (Query->BaseTable() && !Query->BaseTableChanged())
    return;
  Query->Close();
  Query->Open();
  Query->ClearBaseTableChanged();
}

TDatabaseKind TQXSQuery::DatabaseKind() { return DBDataSetDatabaseKind(this); }

namespace {

// Chooses the parameter's type from the value, after clearing what an earlier value left.
// Fractions go as BCD, or as float under the ADO rules on Oracle; a null goes as a text null. An
// unsigned 3000000000 does not fit a signed integer and goes as BCD, while 5 goes as an integer.
// Text of 255 characters is a string and 256 a memo, except on InterBase.
void BindTypedValue(TParam* Param, const QVariant& Value, TDatabaseKind Kind, bool AdoRules)
{
  Param->DataType = ftUnknown;
  Param->Clear();
  if (IsBlobVariant(Value)) {
    const int type = GetBlobVariantType(Value);
    if (type == ftBlob)
      Param->SetAsBlob(GetBlobVariantData(Value));
    else if (type == ftMemo || AdoRules)
      Param->SetAsMemo(QString::fromUtf8(GetBlobVariantData(Value)));
    return;
  }
  if (!Value.isValid() || Value.isNull()) {
    Param->DataType = ftString;
    Param->Clear();
    return;
  }
  const bool oracleFloats = AdoRules && Kind == dkOracle;
  if (AdoRules && QxIsCurrency(Value)) {
    if (oracleFloats)
      Param->SetAsFloat(Value.value<Currency>().ToDouble());
    else
      Param->SetAsBCD(Value.value<Currency>());
    return;
  }
  switch (Value.typeId()) {
  case QMetaType::Float:
  case QMetaType::Double:
    if (oracleFloats)
      Param->SetAsFloat(Value.toDouble());
    else
      Param->SetAsBCD(Currency(Value.toDouble()));
    return;
  case QMetaType::UInt:
    if (Value.toUInt() > 2147483647u)
      Param->SetAsBCD(Currency::FromInt(qint64(Value.toUInt())));
    else
      Param->SetAsInteger(int(Value.toUInt()));
    return;
  case QMetaType::QString: {
    const QString s = Value.toString();
    if (s.size() <= 255 || Kind == dkInterBase)
      Param->SetAsString(s);
    else
      Param->SetAsMemo(s);
    return;
  }
  default: Param->SetValue(Value);
  }
}

}  // namespace

// Notes the parameter's type first, since BindTypedValue resets it, and afterwards decides whether
// the type chosen for the value may stand.
void BindParamValue(TParam* Param, const QVariant& Value, TDatabaseKind Kind, bool AdoRules)
{
  const TFieldType given = Param->DataType;
  BindTypedValue(Param, Value, Kind, AdoRules);
  // An ADO parameter that already has a type keeps it (variable bytes that receive a
  // blob become a blob); only an untyped one takes the type chosen for the value.
  if (!AdoRules || given == ftUnknown || given == Param->DataType || (given == ftVarBytes && Param->DataType == ftBlob))
    return;
  // The value is taken out before the type is set back, and is put in again where the old type
  // cannot hold a currency: 1.5 given to a float parameter is first bound as BCD, then stored as
  // the double 1.5.
  const QVariant bound = Param->Value();
  Param->DataType = given;
  if (QxIsCurrency(bound) && given != ftBCD && given != ftCurrency)
    Param->SetValue(given == ftFloat ? QVariant(bound.value<Currency>().ToDouble())
                                     : QVariant(QxVariantDecimal(bound)));
}

// Pairs the i-th value with the i-th marker. An empty list binds nothing and keeps the present
// values; too few raise before the first is bound; extra ones are ignored. With two markers, one
// value raises and a third is dropped.
void BindValuesByPosition(TQuery* Query, const QVariantList& Values,
                          const std::function<void(TParam*, const QVariant&)>& Bind)
{
  if (Values.isEmpty())
    return;
  const int count = Query->ParamCount();
  if (Values.size() < count)
    throw EDatabaseError(
        QStringLiteral("O comando SQL tem %1 parâmetro(s) e recebeu %2 valor(es)").arg(count).arg(Values.size()));
  for (int i = 0; i < count; ++i)
    Bind(Query->Params()->Items(i), Values.at(i));
}

// A name the statement repeats gets the value at every later occurrence too (values given
// by position, in order, still reach each occurrence).
void TQXSQuery::SetParamValue(TParam* Param, const QVariant& Value)
{
  const TDatabaseKind kind = DatabaseKind();
  BindParamValue(Param, Value, kind);
  // Turns true after Param itself has been passed, so earlier occurrences keep their values: with
  // :A, :B, :A, setting the last :A leaves the first alone, while setting the first reaches both.
  bool depois = false;
  for (TParam* p : *Params()) {
    if (depois && p->Name.compare(Param->Name, Qt::CaseInsensitive) == 0)
      BindParamValue(p, Value, kind);
    depois = depois || p == Param;
  }
}

void TQXSQuery::SetParamValues(const QVariantList& Values)
{
  if (Values.isEmpty())
    return;
  // every parameter gets its own value, so a repeated name needs no copying forward
  const TDatabaseKind kind = DatabaseKind();
  BindValuesByPosition(this, Values, [kind](TParam* P, const QVariant& V) { BindParamValue(P, V, kind); });
}

// Takes names separated by semicolons. A single name receives Values whole, so a list given to it
// is bound as a blob pair; several names share out the list, and those past its end become null:
// "A;B" with one value 1 gives A = 1 and B null.
void TQXSQuery::AssignParams(const QString& ParamNames, const QVariant& Values)
{
  QStringList names;
  for (const QString& n : ParamNames.split(u';'))
    names.append(n.trimmed());
  QList<TParam*> params;
  for (const QString& n : names)
    params.append(ParamByName(n));  // an unknown name raises before the query closes
  Close();
  if (params.size() == 1) {
    SetParamValue(params.first(), Values);
    return;
  }
  const QVariantList list = Values.toList();
  for (qsizetype i = 0; i < params.size(); ++i)
    SetParamValue(params.at(i), i < list.size() ? list.at(i) : QVariant());
}

void TQXSQuery::OpenWithParams(const QString& ParamNames, const QVariant& Values)
{
  AssignParams(ParamNames, Values);
  Open();
}

void TQXSQuery::ExecWithParams(const QString& ParamNames, const QVariant& Values)
{
  AssignParams(ParamNames, Values);
  ExecSQL();
}

// Does nothing on Oracle, so callers can ask for it without knowing the server. UnPrepareQuery
// makes the same exception and the two must stay in step.
void TQXSQuery::PrepareQuery()
{
  if (DatabaseKind() != dkOracle)
    Prepare();
}

void TQXSQuery::UnPrepareQuery()
{
  if (DatabaseKind() != dkOracle)
    UnPrepare();
}

void TQXSQuery::ForEach(const TDataSetMethod& Method) { DataSetForEach(this, Method); }

QString TQXSQuery::GetStatementText()
{
  const TDatabaseKind kind = DatabaseKind();
  // The kind belongs to the check because one text reads differently per server: "||" becomes "+"
  // on SQL Server, so a query moved to another connection must not keep its old text. A null text
  // means nothing has been rewritten yet.
  if (FRewritten.isNull() || kind != FRewrittenKind || SQL != FRewrittenSQL) {
    FRewritten = RewriteSQLForKind(TQuery::GetStatementText(), kind);
    FRewrittenSQL = SQL;
    FRewrittenKind = kind;
  }
  return FRewritten;
}

void TQXSQuery::SetFieldData(TField* Field, const QVariant& Value)
{
  TQuery::SetFieldData(Field, TQXSDataSetHooks::StoredValue(Field, Value));
}

// Keeps the update object's dataset as it was before the call, whether the update succeeds or
// raises, so its later users do not find it pointing at the delta. The guarded pointer turns null
// if the dataset is destroyed in between.
bool TQXSQuery::ProviderUpdateRecord(TUpdateKind UpdateKind, TDataSet* Delta)
{
  auto* u = qobject_cast<TUpdateSQL*>(UpdateObject());
  if (!u)
    return TQuery::ProviderUpdateRecord(UpdateKind, Delta);
  const QPointer<TDataSet> saved = u->DataSet();
  try {
    const bool applied = TQuery::ProviderUpdateRecord(UpdateKind, Delta);
    u->SetDataSet(saved);
    return applied;
  } catch (...) {
    u->SetDataSet(saved);
    throw;
  }
}

void TQXSQuery::InternalPost()
{
  FHooks.Post([this] { TQuery::InternalPost(); });
}

void TQXSQuery::DoAfterOpen()
{
  FHooks.AfterOpen([this] { TQuery::DoAfterOpen(); });
}

// If the base class's step raises to stop the close, the wrappers stay installed, which is right
// for a dataset that remains open.
void TQXSQuery::DoBeforeClose()
{
  TQuery::DoBeforeClose();
  FHooks.RestoreSetText();
}

void TQXSQuery::DoAfterEdit()
{
  TQuery::DoAfterEdit();
  FHooks.OldValues.Save();
}

// The old values are dropped after the base class's step, so an after-post handler can still
// compare against them.
void TQXSQuery::DoAfterPost()
{
  TQuery::DoAfterPost();
  FHooks.OldValues.Clear();
}

// Here they are dropped first, unlike after a post: an after-cancel handler that asks for an old
// value gets the exception of GetOldValue.
void TQXSQuery::DoAfterCancel()
{
  FHooks.OldValues.Clear();
  TQuery::DoAfterCancel();
}

// ---------------------------------------------------------------------------
// TQXSTable

TQXSTable::TQXSTable(QObject* Owner) : TTable(Owner), FHooks(this), FMasterSource(new TDataSource(this)) {}

TQXSTable::~TQXSTable() = default;

TDataSet* TQXSTable::MasterDataSet() const
{
  return MasterSource() == FMasterSource ? FMasterSource->DataSet() : nullptr;
}

void TQXSTable::SetMasterDataSet(TDataSet* Value)
{
  FMasterSource->SetDataSet(Value);
  SetMasterSource(Value ? FMasterSource : nullptr);
}

// On a closed table this only notes the wish; DoAfterOpen applies it once the key fields are
// known.
void TQXSTable::SetKeyReadOnly(bool Value)
{
  FKeyReadOnly = Value;
  if (Active())
    SetKeyFieldsReadOnly(Value);
}

void TQXSTable::SetKeyFieldsReadOnly(bool Value)
{
  for (const auto& f : FKeyFields)
    if (f)
      f->ReadOnly = Value;
}

TDatabaseKind TQXSTable::DatabaseKind() { return GetDataSetDatabaseKind(this); }

void TQXSTable::ForEach(const TDataSetMethod& Method) { DataSetForEach(this, Method); }

// Oracle, Sybase and SQL Server get the name in capitals, others as it was set. The cast is needed
// because the kind lookup takes a dataset that is not const.
QString TQXSTable::EngineTableName() const
{
  const TDatabaseKind kind = GetDataSetDatabaseKind(const_cast<TQXSTable*>(this));
  if (kind == dkOracle || kind == dkSybase || kind == dkMSSQL)
    return TableName.toUpper();
  return TableName;
}

QString TQXSTable::EngineFilterText() const { return UpperCaseOutsideQuotes(Filter()); }

void TQXSTable::SetFieldData(TField* Field, const QVariant& Value)
{
  TTable::SetFieldData(Field, TQXSDataSetHooks::StoredValue(Field, Value));
}

void TQXSTable::InternalPost()
{
  FHooks.Post([this] { TTable::InternalPost(); });
}

// Rebuilds the list of key fields from the first primary index, passing over columns the table has
// no field for. This and the read-only mark come before the base class's step, so an after-open
// handler already sees locked keys.
void TQXSTable::DoAfterOpen()
{
  FKeyFields.clear();
  TIndexDefs* defs = IndexDefs();
  for (int i = 0; i < defs->Count(); ++i) {
    if (!(defs->Items(i).Options & ixPrimary))
      continue;
    for (const QString& name : defs->Items(i).Fields.split(u';', Qt::SkipEmptyParts))
      if (TField* f = FindField(name.trimmed()))
        FKeyFields.append(f);
    break;
  }
  if (FKeyReadOnly)
    SetKeyFieldsReadOnly(true);
  FHooks.AfterOpen([this] { TTable::DoAfterOpen(); });
}

void TQXSTable::DoBeforeClose()
{
  TTable::DoBeforeClose();
  FHooks.RestoreSetText();
}

// Posts a master that is still being edited, so that the new detail row has a stored master to
// refer to. The key fields are unlocked last: if the base class's step raises, no insert begins
// and they stay read-only. DoAfterPost and DoAfterCancel lock them again.
void TQXSTable::DoBeforeInsert()
{
  if (TDataSource* master = MasterSource(); master && master->DataSet()) {
    const TDataSetState s = master->DataSet()->State();
    if (s == dsEdit || s == dsInsert || s == dsSetKey)
      master->DataSet()->Post();
  }
  TTable::DoBeforeInsert();
  SetKeyFieldsReadOnly(false);
}

// Numbers the last field of the index by the count of rows: with a step of 10 and three stored
// rows, RecordCount gives 4 during the insert, is brought down to 3, and the new row takes (3 + 1)
// * 10 = 40.
void TQXSTable::DoOnNewRecord()
{
  TTable::DoOnNewRecord();
  if (IndexAuto && IndexFieldCount() > 0) {
    int count = RecordCount();
    if (State() == dsInsert)
      count -= 1;  // the new record is counted already
    IndexFields(IndexFieldCount() - 1)->SetAsInteger((count + 1) * FIndexAutoInc);
  }
}

void TQXSTable::DoAfterDelete()
{
  TTable::DoAfterDelete();
  if (IndexAuto && !FRenumbering && !IsEmpty())
    Renumber();
}

// Closes the gap left by a delete, from the current row to the end. With a step of 10 and rows 10,
// 20, 30, 40, deleting 20 leaves the cursor on 30; the row before gives a base of 10, so 30
// becomes 20 and 40 becomes 30. The cursor returns to where it began.
void TQXSTable::Renumber()
{
  FRenumbering = true;
  DisableControls();
  try {
    TField* field = IndexFields(IndexFieldCount() - 1);
    const int start = RecNo();
    Prior();
    // RecNo stays the same when Prior finds no row before this one; numbering then starts from 0,
    // and there is no step back to undo.
    const int base = RecNo() == start ? 0 : field->AsInteger();
    if (RecNo() != start)
      Next();
    const TBookmark first = GetBookmark();
    int position = 1;
    while (!Eof()) {
      const int wanted = base + position * FIndexAutoInc;
      // Rows that already have the right number are not written, which keeps the posts to those
      // that changed.
      if (field->IsNull() || field->AsInteger() != wanted) {
        Edit();
        field->SetAsInteger(wanted);
        Post();
      }
      ++position;
      Next();
    }
    GotoBookmark(first);
  } catch (...) {
    // Both must be undone before the exception goes on: a flag left set would stop later
    // renumbering, and the controls would stay disabled.
    FRenumbering = false;
    EnableControls();
    throw;
  }
  FRenumbering = false;
  EnableControls();
}

void TQXSTable::DoAfterEdit()
{
  TTable::DoAfterEdit();
  FHooks.OldValues.Save();
}

void TQXSTable::DoAfterPost()
{
  TTable::DoAfterPost();
  FHooks.OldValues.Clear();
  if (FKeyReadOnly)
    SetKeyFieldsReadOnly(true);
}

void TQXSTable::DoAfterCancel()
{
  FHooks.OldValues.Clear();
  TTable::DoAfterCancel();
  if (FKeyReadOnly)
    SetKeyFieldsReadOnly(true);
}

// Steps in when the base class knows the master fields but found no detail fields, and takes them
// from the index in use, by its field list or by its name. A table prefix is cut off: "T.COD;SEQ"
// gives the fields COD and SEQ.
void TQXSTable::GetDetailLinkFields(QList<TField*>& MasterFields, QList<TField*>& DetailFields)
{
  TTable::GetDetailLinkFields(MasterFields, DetailFields);
  if (MasterFields.isEmpty() || !DetailFields.isEmpty())
    return;
  QString names = IndexFieldNames();
  if (names.isEmpty() && !IndexName().isEmpty())
    if (const TIndexDef* def = IndexDefs()->Find(IndexName()))
      names = def->Fields;
  for (QString name : names.split(u';', Qt::SkipEmptyParts)) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
      name = name.mid(dot + 1);
    if (TField* f = FindField(name.trimmed()))
      DetailFields.append(f);
  }
}

// ---------------------------------------------------------------------------
// TQXSUpdateSQL

namespace {

// A blob or memo field's new value; an empty one (or one cleared) is NULL.
TSqlValue LobValue(const TField* Field, TFieldType Type)
{
  // The null keeps the blob or memo type, so the server is still told what kind of column it
  // fills. TQXSUpdateSQL::SetParams applies the same test for emptiness on its own path; the two
  // have to agree.
  const QVariant v = Field->NewValue();
  if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()) ||
      (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty()))
    return TSqlValue{QVariant(), Type};
  if (Type == ftBlob)
    return TParam::SqlValueOf(ftBlob, v.toByteArray());
  return TParam::SqlValueOf(ftMemo, v.toString());
}

}  // namespace

// On Oracle the statement is unprepared and then goes through the base class. On other servers the
// values are bound by position, with LobValue supplying those of blob and memo fields.
void TQXSUpdateSQL::Apply(TUpdateKind UpdateKind)
{
  if (GetDataSetDatabaseKind(DataSet()) == dkOracle) {
    Query(UpdateKind)->UnPrepare();
    TUpdateSQL::Apply(UpdateKind);
    return;
  }
  ApplyByPosition(UpdateKind, &LobValue);
}

// On Oracle an update must touch exactly one row. None means that the row no longer matches the
// values it was read with; more than one is refused in the same way.
void TQXSUpdateSQL::ExecSQL(TUpdateKind UpdateKind)
{
  if (GetDataSetDatabaseKind(DataSet()) != dkOracle) {
    TUpdateSQL::ExecSQL(UpdateKind);
    return;
  }
  TQuery* q = Query(UpdateKind);
  q->ExecSQL();
  if (q->RowsAffected() != 1)
    throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Este registro foi alterado por outro usuário."));
}

// Lets the base class bind first, then binds blob and memo parameters again from the field's new
// value, so that empty ones go as null. Parameters starting with OLD_ keep what the base class
// gave them, because they stand for the row as it was read.
void TQXSUpdateSQL::SetParams(TUpdateKind UpdateKind)
{
  TUpdateSQL::SetParams(UpdateKind);
  TDataSet* ds = DataSet();
  TParams* params = Query(UpdateKind)->Params();
  for (TParam* p : *params) {
    if (p->DataType != ftBlob && p->DataType != ftMemo)
      continue;
    if (p->Name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
      continue;
    TField* f = ds ? ds->FindField(p->Name) : nullptr;
    if (!f)
      continue;
    const QVariant v = f->NewValue();
    const TFieldType type = p->DataType;
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()) ||
        (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty())) {
      // The type is set again after the clear, so the null keeps the blob or memo type.
      p->Clear();
      p->DataType = type;
    } else if (type == ftBlob) {
      p->SetAsBlob(v.toByteArray());
    } else {
      p->SetAsMemo(v.toString());
    }
  }
}

// A TQXSQuery, so update statements get the same rewriting per server as other queries. The update
// object owns it.
TQuery* TQXSUpdateSQL::CreateQuery() { return new TQXSQuery(this); }

// ---------------------------------------------------------------------------
// Query routines

namespace {
// A null dataset raises as well, since the cast gives null for it.
TQXSQuery* AsQXSQuery(TDataSet* DataSet)
{
  auto* q = qobject_cast<TQXSQuery*>(DataSet);
  if (!q)
    throw EInvalidCast();
  return q;
}

void BindValues(TQXSQuery* Query, const QVariantList& Values) { Query->SetParamValues(Values); }

// The commonest values as BindParamValue would bind them, without a parameter between:
// false for the others.
bool BoundDirectly(const QVariant& Value, TDatabaseKind Kind, QList<TSqlValue>& Out)
{
  // a typed null (a double or text with no value) is bound as its parameter binds it
  if (Value.isNull() && Value.typeId() != QMetaType::UnknownType)
    return false;
  // Has to choose the same types as BindTypedValue, or a command would bind differently depending
  // on whether it ran with or without a query object. When the answer is false nothing has been
  // added to Out, so the caller can append its own value.
  switch (Value.typeId()) {
  case QMetaType::UnknownType: Out << TSqlValue{QVariant(), ftString}; return true;
  case QMetaType::Int: Out << TSqlValue{Value, ftInteger}; return true;
  case QMetaType::Double: Out << TSqlValue{QVariant::fromValue(Currency(Value.toDouble())), ftBCD}; return true;
  case QMetaType::QString:
    if (static_cast<const QString*>(Value.constData())->size() > 255 && Kind != dkInterBase)
      return false;
    Out << TSqlValue{Value, ftString};
    return true;
  default: return false;
  }
}

// An empty text means no statement for that kind; GetServerVersionText then falls back on the
// driver's name. Oracle is handled there, since it needs a second try.
QString ServerVersionStatement(TDatabaseKind Kind)
{
  switch (Kind) {
  case dkMSSQL: return QStringLiteral("SELECT convert(varchar(190), @@VERSION)");
  case dkSQLite: return QStringLiteral("SELECT 'SQLite ' || sqlite_version()");
  case dkPostgreSQL: return QStringLiteral("SELECT version()");
  default: return QString();
  }
}
}  // namespace

// Changes the caller's pointer in place: a given database is kept, then the default connection is
// tried, then the session's first database. It raises when there is none, so after a return the
// pointer is not null.
void ResolveDatabase(TDatabase*& Database)
{
  if (Database)
    return;
  if (DefaultConnection()) {
    Database = DefaultConnection();
    return;
  }
  const QList<TDatabase*> dbs = TSession::Default()->Databases();
  if (dbs.isEmpty())
    throw Exception(QStringLiteral("Database NÃO existente!"));
  Database = dbs.first();
}

void PrepareSQLDataSet(TDataSet* DataSet, const QString& SQL, const QVariantList& Values)
{
  PrepareSQLDataSetDB(nullptr, DataSet, SQL, Values);
}

// The text is set before the values because the parameters to bind come from it. The query is tied
// to the connection by name, not by the pointer.
void PrepareSQLDataSetDB(TDatabase* Database, TDataSet* DataSet, const QString& SQL, const QVariantList& Values)
{
  ResolveDatabase(Database);
  TQXSQuery* q = AsQXSQuery(DataSet);
  q->DatabaseName = Database->DatabaseName;
  q->SetSQLText(SQL);
  BindValues(q, Values);
}

std::unique_ptr<TQXSQuery> CreateSQLQuery(const QString& SQL, const QVariantList& Values, bool RequestLive)
{
  return CreateSQLQueryDB(nullptr, SQL, Values, RequestLive);
}

std::unique_ptr<TQXSQuery> CreateSQLQueryDB(TDatabase* Database, const QString& SQL, const QVariantList& Values,
                                            bool RequestLive)
{
  auto q = std::make_unique<TQXSQuery>();
  q->RequestLive = RequestLive;
  PrepareSQLDataSetDB(Database, q.get(), SQL, Values);
  return q;
}

std::unique_ptr<TQXSQuery> OpenSQLQuery(const QString& SQL, const QVariantList& Values, bool RequestLive)
{
  return OpenSQLQueryDB(nullptr, SQL, Values, RequestLive);
}

// If the open raises, the query is freed on the way out and the caller receives nothing.
std::unique_ptr<TQXSQuery> OpenSQLQueryDB(TDatabase* Database, const QString& SQL, const QVariantList& Values,
                                          bool RequestLive)
{
  auto q = CreateSQLQueryDB(Database, SQL, Values, RequestLive);
  q->Open();
  return q;
}

int ExecSQLCommand(const QString& SQL, const QVariantList& Values) { return ExecSQLCommandDB(nullptr, SQL, Values); }

namespace {

// What a query object would run, without building one: the rewritten text with its markers,
// the i-th value bound to the i-th marker by the query's rules.
QString CommandValues(TDatabase* Database, const QString& SQL, const QVariantList& Values, QList<TSqlValue>& Bound)
{
  const TDatabaseKind kind = GetDatabaseKind(Database);
  QStringList names;
  const QString sql = QxParseStatement(RewriteSQLForKind(SQL, kind), names,
                                       Database && Database->Connected() ? Database->Backend() : nullptr);
  // No values at all is accepted even with markers in the text: they are then bound as untouched
  // parameters would be. Some but too few is an error, and extra ones are ignored.
  if (!Values.isEmpty() && Values.size() < names.size())
    throw EDatabaseError(
        QStringLiteral("O comando SQL tem %1 parâmetro(s) e recebeu %2 valor(es)").arg(names.size()).arg(Values.size()));
  Bound.reserve(names.size());
  // One parameter serves the values that BoundDirectly refuses. Binding clears it first, so
  // nothing of the value before is carried over.
  TParam param;
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (Values.isEmpty()) {
      Bound << TParam().SqlValue();
      continue;
    }
    if (!BoundDirectly(Values.at(i), kind, Bound)) {
      BindParamValue(&param, Values.at(i), kind);
      Bound << param.SqlValue();
    }
  }
  return sql;
}

}  // namespace

// A database not yet connected takes the longer way through a query object. Otherwise the
// rewritten text and its values go directly to the connection, and the number of rows changed is
// returned either way.
int ExecSQLCommandDB(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  ResolveDatabase(Database);
  if (!Database->Connected()) {
    auto q = CreateSQLQueryDB(Database, SQL, Values);
    q->ExecSQL();
    return q->RowsAffected();
  }
  QList<TSqlValue> values;
  const QString sql = CommandValues(Database, SQL, Values, values);
  return Database->Execute(sql, values);
}

// Outside a transaction the command runs now and its row count is checked here. Inside one it is
// handed over to travel with the connection's next statement, so a wrong count or a refused
// command can show up there and not at this call.
void ExecSQLCommandWithNextDB(TDatabase* Database, const QString& SQL, const QVariantList& Values, int Rows)
{
  ResolveDatabase(Database);
  if (!Database->InTransaction()) {
    CheckRowsChanged(ExecSQLCommandDB(Database, SQL, Values), Rows);
    return;
  }
  QList<TSqlValue> values;
  const QString sql = CommandValues(Database, SQL, Values, values);
  Database->ExecuteWithNext(sql, values, Rows);
}

bool ExistsSQL(const QString& SQL, const QVariantList& Values) { return ExistsSQLDB(nullptr, SQL, Values); }

// Whether there is a row at all: its first row read alone, without a query object.
bool ExistsSQLDB(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  return !SelectSQLRowsDB(Database, SQL, Values, 1).isEmpty();
}

// Reads at most Max rows as plain lists of values. The two ways give the same shape of result; the
// one without a query object needs an open connection.
QList<QVariantList> SelectSQLRowsDB(TDatabase* Database, const QString& SQL, const QVariantList& Values, int Max)
{
  ResolveDatabase(Database);
  QList<QVariantList> rows;
  if (!Database->Connected()) {
    auto q = OpenSQLQueryDB(Database, SQL, Values);
    for (; !q->Eof() && rows.size() < Max; q->Next()) {
      QVariantList row;
      for (int i = 0; i < q->FieldCount(); ++i)
        row << q->Fields(i)->Value();
      rows << row;
    }
    return rows;
  }
  QList<TSqlValue> values;
  const QString sql = CommandValues(Database, SQL, Values, values);
  const std::unique_ptr<TSqlCursor> cursor = Database->OpenCursor(sql, values);
  // Asks for just the rows still missing; a cursor may hand over more at once, which the trimming
  // below removes.
  while (rows.size() < Max && cursor->Fetch(int(Max - rows.size()), rows)) {
  }
  while (rows.size() > Max)
    rows.removeLast();
  return rows;
}

namespace {

// A table's name without schema, quotes or anything else: letters, digits and underscores.
bool NomeTabelaSimples(const QString& Tabela)
{
  // "GPARAMS" passes, while "dbo.GPARAMS" and "2X" do not. A name that fails here is not refused,
  // only looked for with a real query.
  if (Tabela.isEmpty() || Tabela.at(0).isDigit())
    return false;
  for (QChar c : Tabela)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
      return false;
  return true;
}

}  // namespace

bool ExisteTabela(TDatabase* Database, const QString& Tabela)
{
  // a plain name is answered from the columns the connection keeps of the table
  if (TSqlBackend* backend = Database->Connected() ? Database->Backend() : nullptr;
      backend && NomeTabelaSimples(Tabela)) {
    bool existe = false;
    // A false return means the backend cannot tell, not that the table is missing; the probe below
    // then decides.
    if (backend->HasTable(Tabela, existe))
      return existe;
  }
  // inside a transaction the probe stands behind a savepoint, so that its failure
  // leaves the transaction usable
  const bool tx = Database->InTransaction();
  if (tx)
    Database->Execute(QStringLiteral("SAVEPOINT QXEXISTETABELA"), {});
  try {
    // The condition is false for every row, so no data is read and what counts is whether the
    // statement opens. A failure for another reason, such as a missing permission, is also
    // reported as no table.
    OpenSQLQueryDB(Database, QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(Tabela), {});
  } catch (const Exception&) {
    if (tx) {
      // Rolling back to a savepoint leaves the savepoint in place, so it still has to be released.
      Database->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXEXISTETABELA"), {});
      Database->Execute(QStringLiteral("RELEASE SAVEPOINT QXEXISTETABELA"), {});
    }
    return false;
  }
  if (tx)
    Database->Execute(QStringLiteral("RELEASE SAVEPOINT QXEXISTETABELA"), {});
  return true;
}

QVariant ExecSQLValor(const QString& SQL, const QVariantList& Values, const QVariant& Default)
{
  return ExecSQLValorDB(nullptr, SQL, Values, Default);
}

// Default stands for no row, no column and a null in the first column alike; a caller that must
// tell these apart needs the query itself.
QVariant ExecSQLValorDB(TDatabase* Database, const QString& SQL, const QVariantList& Values, const QVariant& Default)
{
  auto q = OpenSQLQueryDB(Database, SQL, Values);
  if (q->IsEmpty() || q->FieldCount() == 0 || q->Fields(0)->IsNull())
    return Default;
  return q->Fields(0)->Value();
}

void ForEachSQLRecord(const QString& SQL, const QVariantList& Values, const TDataSetMethod& Method, bool RequestLive)
{
  ForEachSQLRecordDB(nullptr, SQL, Values, Method, RequestLive);
}

void ForEachSQLRecordDB(TDatabase* Database, const QString& SQL, const QVariantList& Values,
                        const TDataSetMethod& Method, bool RequestLive)
{
  auto q = OpenSQLQueryDB(Database, SQL, Values, RequestLive);
  DataSetForEach(q.get(), Method);
  q->Close();
}

// The query is destroyed on return, so the cache must have taken its rows from it by then. The
// index is set before the cache opens.
std::unique_ptr<TCacheDataSet> OpenSQLCache(const QString& SQL, const QVariantList& Values,
                                            const QString& IndexFieldNames)
{
  auto q = OpenSQLQuery(SQL, Values);
  auto cache = std::make_unique<TCacheDataSet>();
  cache->LoadFrom(q.get());
  cache->SetIndexFieldNames(IndexFieldNames);
  cache->Open();
  return cache;
}

void ReopenSQLQuery(TDataSet* Query, const QVariantList& Values)
{
  TQXSQuery* q = AsQXSQuery(Query);
  q->Close();
  BindValues(q, Values);
  q->Open();
}

void ReExecSQLQuery(TDataSet* Query, const QVariantList& Values)
{
  TQXSQuery* q = AsQXSQuery(Query);
  BindValues(q, Values);
  q->ExecSQL();
}

void ReexecSQLQuery(TDataSet* Query, const QVariantList& Values) { ReExecSQLQuery(Query, Values); }

void PrepareQuery(TDataSet* Query, bool Prepare)
{
  TQXSQuery* q = AsQXSQuery(Query);
  if (Prepare)
    q->PrepareQuery();
  else
    q->UnPrepareQuery();
}

// Visits the rows from first to last with the controls disabled, then goes back to the first one,
// also when Method raises. Next steps from wherever Method leaves the cursor, so Method has to
// stay on its row.
void DataSetForEach(TDataSet* DataSet, const TDataSetMethod& Method)
{
  DataSet->DisableControls();
  TBookmark first;
  bool remembered = false;
  try {
    DataSet->First();
    while (!DataSet->Eof()) {
      Method(DataSet);
      // The mark is taken after Method has handled the first row, so it names the row as it stands
      // afterwards. It is checked before use because later calls may have removed that row; an
      // empty dataset has none.
      if (!remembered) {
        first = DataSet->GetBookmark();
        remembered = true;
      }
      DataSet->Next();
    }
  } catch (...) {
    if (remembered && DataSet->BookmarkValid(first))
      DataSet->GotoBookmark(first);
    DataSet->EnableControls();
    throw;
  }
  if (remembered && DataSet->BookmarkValid(first))
    DataSet->GotoBookmark(first);
  DataSet->EnableControls();
}

bool IsOracleDatabase(TDatabase* Database)
{
  ResolveDatabase(Database);
  return GetDatabaseKind(Database) == dkOracle;
}

// For Oracle the format has to match the one TQXSDatabase::DoConnect sets for the session, or date
// literals built with it would be misread.
QString GetSQLDateFormat(TDatabaseKind Kind)
{
  switch (Kind) {
  case dkSQLite:
  case dkPostgreSQL: return QStringLiteral("yyyy-mm-dd");
  case dkOracle: return QStringLiteral("mm-dd-yyyy");
  default: return QStringLiteral("mm/dd/yyyy");
  }
}

QString GetSQLDateFormat(TDatabase* Database)
{
  ResolveDatabase(Database);
  return GetSQLDateFormat(GetDatabaseKind(Database));
}

bool IsSQLServerDatabase(TDatabase* Database)
{
  ResolveDatabase(Database);
  const TDatabaseKind k = GetDatabaseKind(Database);
  return k == dkMSSQL || k == dkODBC;
}

bool IsInterBaseDatabase(TDatabase* Database)
{
  ResolveDatabase(Database);
  return GetDatabaseKind(Database) == dkInterBase;
}

bool IsSQLServer6(TDatabase* Database)
{
  ResolveDatabase(Database);
  if (GetDatabaseKind(Database) != dkMSSQL)
    return false;
  // The engine reports the major version in the version text ("... SQL Server 6.50 ...").
  QString text;
  GetServerVersionText(Database, text);
  // Takes the first number followed by a dot and digits. "SQL Server 6.50" gives 6 and true; in
  // "2000 - 8.00" the 2000 has no dot after it, so 8 is found and the answer is false. No match
  // gives false.
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+)\\.\\d+")).match(text);
  return m.hasMatch() && m.captured(1).toInt() <= 6;
}

// On Oracle a failing first query leads to a second view, and a second failure to an empty text.
// Errors of the other servers' statements reach the caller. An empty text is replaced by the
// driver's name, and only the first line is kept.
void GetServerVersionText(TDatabase* Database, QString& Text)
{
  ResolveDatabase(Database);
  Text.clear();
  const TDatabaseKind kind = GetDatabaseKind(Database);
  if (kind == dkOracle) {
    try {
      Text = ExecSQLValorDB(Database, QStringLiteral("SELECT 'Oracle ' || VERSION FROM V$INSTANCE"), {}, QString())
                 .toString();
    } catch (...) {
      try {
        Text =
            ExecSQLValorDB(Database, QStringLiteral("SELECT 'Oracle ' || VERSION_TEXT FROM SM$VERSION"), {}, QString())
                .toString();
      } catch (...) {
        Text.clear();
      }
    }
  } else if (const QString sql = ServerVersionStatement(kind); !sql.isEmpty()) {
    Text = ExecSQLValorDB(Database, sql, {}, QString()).toString();
  }
  if (Text.isEmpty())
    Text = Database->EngineDriverName();
  const qsizetype lf = Text.indexOf(u'\n');
  if (lf >= 0)
    Text.truncate(lf);
}

QDateTime GetServerNow(TDatabase* Database)
{
  ResolveDatabase(Database);
  QString sql;
  switch (GetDatabaseKind(Database)) {
  case dkInterBase: sql = QStringLiteral("SELECT CAST(\"NOW\" AS DATE) FROM GPARAMS"); break;
  case dkOracle: sql = QStringLiteral("SELECT SYSDATE FROM DUAL"); break;
  case dkMSSQL:
  case dkPostgreSQL: sql = QStringLiteral("SELECT GETDATE()"); break;
  default: break;
  }
  // SQLite runs in this process: its GETDATE reads this clock
  if (sql.isEmpty())
    return QDateTime::currentDateTime();
  const auto le = [&] { return OpenSQLQueryDB(Database, sql, {})->Fields(0)->AsDateTime(); };
  if (!TLeiturasOperacao::Ativa())
    return le();
  // an operation reads the server's clock once: its later times are this clock's, moved by
  // what the server's was ahead of it
  const auto adiante = std::static_pointer_cast<const qint64>(
      ObjetoDaOperacao(QStringLiteral("relógio do servidor %1").arg(quintptr(Database)), [&] {
        // This clock is read before the server is asked, so the time of the question counts as
        // part of the difference. If it shows 10:00:00 and the server answers 10:00:05, 5000 ms
        // are kept, and a call at 10:01:00 here gives 10:01:05. The key holds the database's
        // address, so connections do not share a difference.
        const QDateTime aqui = QDateTime::currentDateTime();
        return std::make_shared<const qint64>(aqui.msecsTo(le()));
      }));
  return QDateTime::currentDateTime().addMSecs(*adiante);
}

// Drops the milliseconds, so 14:03:09.875 becomes 14:03:09.
QDateTime GetServerDateTime(TDatabase* Database)
{
  QDateTime d = GetServerNow(Database);
  const QTime t = d.time();
  d.setTime(QTime(t.hour(), t.minute(), t.second()));
  return d;
}

// This and GetServerTimeOnly read the clock anew, so a date and a time taken by two calls may lie
// on both sides of midnight; GetServerDateTime gives a matching pair.
QDate GetServerDate(TDatabase* Database) { return GetServerDateTime(Database).date(); }
QTime GetServerTimeOnly(TDatabase* Database) { return GetServerDateTime(Database).time(); }

// The hint starts with a blank so that it can be put right behind a table name. It follows the
// database of PlenorbQX, not the default connection, and is empty for other servers or when there
// is none.
void GetNoLockHint(QString& Text)
{
  TDatabase* db = PlenorbQX()->Database;
  Text = db && GetDatabaseKind(db) == dkMSSQL ? QStringLiteral(" (NOLOCK)") : QString();
}

namespace {
// Cuts the normalized text before its ORDER BY. The search starts after the last closing
// parenthesis, so one inside a subselect is not mistaken for the statement's own. Without a match
// the whole text is the head and the tail is empty.
void SplitOrderBy(TQXSQuery* Query, QString& Head, QString& Tail)
{
  const QString text = NormalizeSQL(Query->SQLText());
  const qsizetype paren = text.lastIndexOf(u')');
  const qsizetype from = paren < 0 ? 0 : paren + 1;
  const qsizetype at = text.indexOf(QLatin1String("ORDER BY"), from);
  if (at < 0) {
    Head = text;
    Tail.clear();
  } else {
    Head = text.left(at);
    Tail = text.mid(at);
  }
}
}  // namespace

void GetSQLOrderBy(TDataSet* Query, QString& Columns)
{
  QString head, tail;
  SplitOrderBy(AsQXSQuery(Query), head, tail);
  // "ORDER BY " has nine characters, so "ORDER BY A, B" yields "A; B"; an empty tail yields an
  // empty text.
  Columns = tail.mid(9).replace(u',', u';').trimmed();
}

// Replaces the clause, or removes it when Columns is empty, and opens the query again if it was
// open. The rest of the statement is put back in its normalized form.
void SetSQLOrderBy(TDataSet* Query, const QString& Columns)
{
  TQXSQuery* q = AsQXSQuery(Query);
  QString head, tail;
  SplitOrderBy(q, head, tail);
  const QString newTail =
      Columns.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + QString(Columns).replace(u';', u',');
  const bool wasActive = q->Active();
  TParams saved;
  // Setting the text builds the parameter list anew, so the values are copied out first. They go
  // back by position when the count is unchanged, otherwise through AssignValues.
  saved.Assign(*q->Params());
  q->Close();
  q->SetSQLText(head + u' ' + newTail);
  TParams* params = q->Params();
  if (params->Count() == saved.Count()) {
    for (int i = 0; i < saved.Count(); ++i)
      params->Items(i)->Assign(*saved.Items(i));
  } else {
    params->AssignValues(saved);
  }
  if (wasActive)
    q->Open();
}

// Removes a final ORDER BY where that cannot change which rows come back: "SELECT A FROM T ORDER
// BY A" becomes "SELECT A FROM T". In doubt the text is returned as it came, as when its words
// cannot be split. Only words at the top level count, so a subselect keeps its order.
QString SQLWithoutOrderBy(const QString& SQL)
{
  std::vector<TSQLWord> words;
  if (!SQLTopLevelWords(SQL, words))
    return SQL;
  qsizetype order = -1;
  std::size_t after = 0;
  // The loop does not stop at the first match, so the last ORDER BY at the top level is the one
  // cut.
  for (std::size_t w = 0; w + 1 < words.size(); ++w)
    if (words[w].Text == QLatin1String("ORDER") && words[w + 1].Text == QLatin1String("BY")) {
      order = words[w].At;
      after = w + 2;
    }
  if (order < 0)
    return SQL;
  // With TOP the order decides which rows are returned, so it has to stay.
  for (const TSQLWord& w : words)
    if (w.Text == QLatin1String("TOP"))
      return SQL;
  // These words follow the ORDER BY and would be cut off along with it, changing the result or
  // dropping a lock clause.
  for (std::size_t w = after; w < words.size(); ++w)
    if (words[w].Text == QLatin1String("LIMIT") || words[w].Text == QLatin1String("OFFSET") ||
        words[w].Text == QLatin1String("FETCH") || words[w].Text == QLatin1String("FOR"))
      return SQL;
  return SQL.left(order).trimmed();
}

// ---------------------------------------------------------------------------
// TBDEServices

TBDEServices::TBDEServices(TDatabase* Database) : TDBServices(Database, false) {}

// The cast holds because the constructor accepts nothing but a TDatabase as the connection.
TDatabase* TBDEServices::Database() const { return static_cast<TDatabase*>(Connection()); }

// The query is returned closed and without values, tied to the connection by name; SetParams fills
// it before it is opened or executed.
std::unique_ptr<TDataSet> TBDEServices::CreateQuery(const QString& SQL, bool RequestLive)
{
  auto q = std::make_unique<TQXSQuery>();
  q->DatabaseName = Database()->DatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = RequestLive;
  return q;
}

void TBDEServices::SetParams(TDataSet* DataSet, const QVariantList& Values) { BindValues(AsQXSQuery(DataSet), Values); }

int TBDEServices::ExecSQL(TDataSet* DataSet)
{
  TQXSQuery* q = AsQXSQuery(DataSet);
  q->ExecSQL();
  return q->RowsAffected();
}

void TBDEServices::Prepare(TDataSet* DataSet, bool Prepare) { PrepareQuery(DataSet, Prepare); }

// Looks for parts of the driver's name, so "SQL Server Native Client 11.0" counts as SQL Server.
// It does not use DatabaseKindFromDriverName, so support for a new driver has to be added in both
// places.
TServerKind TBDEServices::GetServerKind()
{
  const QString driver = Database()->EngineDriverName().toUpper();
  if (driver.contains(QLatin1String("ORACLE")))
    return skOracle;
  if (driver.contains(QLatin1String("MSSQL")) || driver.contains(QLatin1String("SQL SERVER")))
    return skSQLServer;
  if (driver.contains(QLatin1String("INTRBASE")))
    return skInterBase;
  if (driver == QLatin1String("SQLITE"))
    return skSQLite;
  if (driver == QLatin1String("POSTGRESQL"))
    return skPostgreSQL;
  return skOther;
}

void TBDEServices::InternalStartTransaction() { Database()->StartTransaction(); }
void TBDEServices::InternalCommit() { Database()->Commit(); }
void TBDEServices::InternalRollback() { Database()->Rollback(); }

void TBDEServices::GetConnectionText(QString& Text) { Text = Database()->Params.join(u'\n'); }

void TBDEServices::EnsureConnected()
{
  if (!Database()->Connected())
    Database()->Open();
}
