#include "PVuCubeUtils.h"
#include "DCube.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "os/OsInfo.h"
#include "os/Registry.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <cstring>

int PosCharFrom(QChar C, const QString& Text, int Start)
{
  const qsizetype p = Text.indexOf(C, std::max(0, Start - 1));
  return p < 0 ? -1 : int(p + 1);
}

bool OracleSupportsCase(const QString& Version)
{
  for (const char* v : {"Oracle 8.1.7", "Oracle 9", "Oracle 10"})
    if (Version.startsWith(QLatin1String(v), Qt::CaseInsensitive))
      return true;
  return false;
}

namespace {

// One pass of the first rule that applies; false when none does (or when the rule
// found cannot rewrite the text, so that the translation ends).
bool TranslateStep(QString& S, bool Case)
{
  if (S.contains(QLatin1String("(NOLOCK)"))) {
    S.remove(QLatin1String("(NOLOCK)"));
    return true;
  }
  if (S.contains(u'"')) {
    S.replace(u'"', u'\'');
    return true;
  }
  if (const qsizetype p = S.indexOf(QLatin1String("*=")); p >= 0) {
    const qsizetype f = S.indexOf(u')', p);
    if (f < 0)
      return false;
    S.insert(f, QLatin1String(" (+)"));
    S.replace(p, 2, QStringLiteral("="));
    return true;
  }
  if (S.contains(QLatin1String("CASE")) && !Case) {
    if (!S.contains(QLatin1String("CASE ")))
      return false;
    S.replace(QLatin1String("CASE "), QLatin1String("DECODE("));
    S.replace(QLatin1String("WHEN "), QLatin1String(","));
    S.replace(QLatin1String("THEN "), QLatin1String(","));
    S.replace(QLatin1String("END)"), QLatin1String("))"));
    return true;
  }
  if (S.contains(QLatin1String("SUBSTRING"))) {
    S.replace(QLatin1String("SUBSTRING"), QLatin1String("SUBSTR"));
    return true;
  }
  if (S.contains(QLatin1String("CONVERT"))) {
    if (S.contains(QLatin1String("CONVERT(CHAR,"))) {
      const qsizetype p = S.indexOf(QLatin1String("CONVERT"));
      S.replace(p, 7, QStringLiteral("TO_CHAR"));
      const qsizetype a = p + 8;  // after "TO_CHAR("
      const qsizetype v = S.indexOf(u',', a);
      if (v >= 0)
        S.remove(a, v - a + 1);
      const qsizetype v2 = S.indexOf(u',', a);
      const qsizetype f = v2 >= 0 ? S.indexOf(u')', v2) : -1;
      if (v2 >= 0 && f >= 0)
        S.remove(v2, f - v2);
      return true;
    }
    if (S.contains(QLatin1String("CONVERT(INT,"))) {
      const qsizetype p = S.indexOf(QLatin1String("CONVERT(INT,"));
      S.replace(p, 12, QStringLiteral("TO_NUMBER("));
      return true;
    }
    return false;
  }
  if (const qsizetype p = S.indexOf(QLatin1String("DATEPART")); p >= 0) {
    static const std::pair<const char*, const char*> partes[] = {
        {"YEAR", ",'YYYY'"}, {"QUARTER", ",'Q'"}, {"MONTH", ",'MM'"}, {"WEEK", ",'WW'"}, {"DAY", ",'DD'"}};
    for (const auto& [parte, formato] : partes) {
      const qsizetype q = S.indexOf(QLatin1String(parte), p);
      if (q < 0)
        continue;
      const qsizetype ini = q + qsizetype(strlen(parte)) + 1;
      const qsizetype f = S.indexOf(u')', ini);
      if (f < 0)
        return false;
      const QString arg = S.mid(ini, f - ini);
      S.replace(q, f - q, arg + QLatin1String(formato));
      S.replace(p, 8, QStringLiteral("TO_CHAR"));
      return true;
    }
    return false;
  }
  return false;
}

}  // namespace

QString TranslateSQLToOracle(const QString& Text, const QString& Version)
{
  QString s = Text;
  const bool suportaCase = OracleSupportsCase(Version);
  for (int i = 0; i < 10000 && TranslateStep(s, suportaCase); ++i) {
  }
  return s;
}

QString UpperOutsideQuotes(const QString& Text)
{
  QString r = Text;
  bool dentro = false;
  for (QChar& c : r) {
    if (c == u'\'')
      dentro = !dentro;
    else if (!dentro)
      c = c.toUpper();
  }
  return r;
}

QString CubeTempFileName(const QString& Kind, const QString& User, int Number)
{
  return QStringLiteral("%1Pivora-%2-%3-%4.tmp").arg(QxTempDir(), User, Kind).arg(Number);
}

QString SecondsToHMS(int Seconds)
{
  auto d2 = [](int V) { return QStringLiteral("%1").arg(V, 2, 10, QLatin1Char('0')); };
  return QStringLiteral("%1:%2:%3").arg(d2(Seconds / 3600), d2(Seconds / 60 % 60), d2(Seconds % 60));
}

QString CubeSizeText(qint64 Bytes)
{
  if (Bytes == 0)
    return QString();
  if (Bytes < 1024)
    return QStringLiteral("< 1 KB");
  return FormatCubeNumber(QStringLiteral("#,##0"), double(Bytes / 1024)) + QStringLiteral(" KB");
}

void RegisterCubeFileType()
{
  const QString exe = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
  const QString root = QStringLiteral("HKEY_CLASSES_ROOT");
  const std::pair<QString, QString> chaves[] = {
      {QStringLiteral(".CUB"), QStringLiteral("CuboQX")},
      {QStringLiteral("CuboQX"), QStringLiteral("Cubo do QX Pivora")},
      {QStringLiteral("CuboQX\\DefaultIcon"), exe + QStringLiteral(",0")},
      {QStringLiteral("CuboQX\\Shell\\Open\\Command"), exe + QStringLiteral(" \"%1\"")},
  };
  for (const auto& [chave, valor] : chaves) {
    try {
      RegistryWriteString(root, chave, QString(), valor);
    } catch (const Exception&) {
    }
  }
}

bool IsForeignSystem() { return CodSistema != QLatin1String("G"); }

int GetCubeTypeRight(int CubeType)
{
  if (IsForeignSystem())
    return 100068;
  return ExecSQLValor(QStringLiteral("SELECT SEGURANCA FROM QTIPOCUBO WHERE IDTIPOCUBO = :1"), {CubeType}, 0).toInt();
}

bool HasUserRight(int Code, int Index) { return UserHasRight(Code, Index); }

qint64 GetFileSize(const QString& FileName) { return QFileInfo(FileName).size(); }

void LoadCubeFile(TDCube* Cube, const QString& FileName)
{
  try {
    Cube->LoadFromFile(FileName);
    Cube->AutoDataRefresh = false;
  } catch (const Exception& E) {
    throw Exception(
        QStringLiteral("Erro de leitura do arquivo \"%1\"!\rVerifique se existem tem permissões suficientes "
                       "para ler o arquivo e tente novamente. Caso ainda não seja possível abrí-lo, é "
                       "possível que o arquivo esteja corrompido!\r\r%2")
            .arg(FileName, E.Message()));
  }
}

void SaveCubeFile(TDCube* Cube, const QString& FileName, bool WithData)
{
  try {
    Cube->AutoDataRefresh = false;
    Cube->DCConnect.clear();
    Cube->DCDatabaseName.clear();
    Cube->SaveToFile(FileName, WithData);
  } catch (const Exception& E) {
    throw Exception(QStringLiteral("Erro ao salvar o arquivo \"%1\"!\rVerifique se existem tem permissões suficientes "
                                   "para salvar o arquivo e tente novamente!\r\r%2")
                        .arg(FileName, E.Message()));
  }
}

void StripCubeFile(const QString& FileName)
{
  TDCube oculto;
  LoadCubeFile(&oculto, FileName);
  RemoveAllItems(&oculto);
}

void RemoveAllItems(TDCube* Cube) { Cube->RemoveAllItems(); }

void SetupCubeGrid(TDCube* Cube, bool PrinterFonts)
{
  Cube->AutoDataRefresh = false;
  const QString tahoma = QStringLiteral("Tahoma,8,bold");
  Cube->Font = Cube->FieldFont = Cube->HeadingsFont = Cube->TotalsFont = tahoma;
  if (PrinterFonts) {
    Cube->PrinterFont = Cube->PrinterFontHeadings = QStringLiteral("Arial,8");
    Cube->PrinterFontTotals = QStringLiteral("Arial,8,bold");
  }
  Cube->FooterCaption = QStringLiteral("Página &P");
  Cube->GridColor = 12632256;
}

int FindCubeDataField(TDCube* Cube, const QString& Name)
{
  for (int i = 0; i < Cube->FieldCount(); ++i)
    if (Cube->Field(i)->Orientation() == DCData && Cube->Field(i)->Name() == Name)
      return i;
  return -1;
}

QString GetCubeFieldName(TDCube* Cube, int Position) { return Cube->Field(Position)->Name(); }

bool IsCubeVariable(const QString& Name) { return Name.startsWith(u'$'); }

bool IsUserCubeVariable(const QString& Name)
{
  const QString u = Name.toUpper();
  return IsCubeVariable(Name) && u != QLatin1String("$CODCOLIGADA_N") && u != QLatin1String("$CODUSUARIO_S");
}

QString StripChars(const QString& Text, const QString& Chars)
{
  QString r;
  for (QChar c : Text)
    if (!Chars.contains(c))
      r += c;
  return r;
}

QString StoredProcName(const QString& Name)
{
  return IsSQLServerDatabase() ? QStringLiteral("dbo.") + Name + QStringLiteral(";1") : Name;
}

int ParamKindBySuffix(const QString& Name)
{
  if (Name.size() >= 3 && Name[Name.size() - 2] == u'_')
    switch (Name.back().toUpper().unicode()) {
    case u'N': return 0;
    case u'V': return 1;
    case u'D': return 2;
    case u'S': return 3;
    default: break;
    }
  return 4;
}
