/*
 * Keeps the program's settings as "name=value" lines in one list and reads and writes known names
 * as typed values over it. Reading goes through RawValue, which finds a line by name; its text is
 * converted anew on each call. Writing goes through SetValue, which replaces, appends or removes a
 * line. The connection string is enciphered before it enters the list and deciphered on the way
 * out. GetDelimitedText returns the list and also rewrites the diagnostic copy on disk.
 */
#include "QXSContext.h"
#include "QXSCrypto.h"
#include "core/Exception.h"
#include "os/Paths.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

std::shared_ptr<IPlenorbContext> PlenorbContext;

namespace {

const QString kTesting = QStringLiteral("Global.Testing");
const QString kConnectionString = QStringLiteral("Global.ConnectionString");
const QString kCodUsuario = QStringLiteral("Global.CodUsuario");
const QString kCodSistema = QStringLiteral("Global.CodSistema");
const QString kCodColigada = QStringLiteral("Global.CodColigada");
const QString kCodFilial = QStringLiteral("Global.CodFilial");
const QString kDCCodTipoCurso = QStringLiteral("Docenta.CodTipoCurso");
const QString kChapaUsuario = QStringLiteral("Opilan.ChapaUsuario");
const QString kChapaSelecionada = QStringLiteral("Opilan.ChapaSelecionada");
const QString kColigadaChapaSelecionada = QStringLiteral("Opilan.ColigadaChapaSelecionada");
const QString kProjectId = QStringLiteral("Terro.ProjectId");
const QString kChapaInterna = QStringLiteral("Opilan.ChapaInterna");
const QString kCodUnidadeBib = QStringLiteral("Volumba.CodUnidadeBib");

// The first line with the name wins, and a line without "=" counts as a name in full. With "A=1"
// and "a=2" in the list, A reads as 1; once that line is removed it reads as 2.
qsizetype IndexOfName(const QStringList& Lines, const QString& Name)
{
  // the name part of each line compared in place, without a copy of it
  for (qsizetype i = 0; i < Lines.size(); ++i) {
    const QStringView line(Lines.at(i));
    const qsizetype eq = line.indexOf(u'=');
    const QStringView n = eq < 0 ? line : line.left(eq);
    if (n.size() == Name.size() && n.compare(Name, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

QString QuoteItem(const QString& Item)
{
  // The item N=a;b comes back as "N=a;b" in quotes, so its ";" is not taken for the separator
  // between items. Inner quotes are doubled before the outer ones are added, or those would be
  // doubled too.
  bool quote = false;
  for (QChar c : Item)
    if (c.unicode() <= 32 || c == u'"' || c == u';')
      quote = true;
  if (!quote)
    return Item;
  QString s = Item;
  s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

[[noreturn]] void ConversionError(const QString& Name, const QString& Text, const char* Type)
{
  throw EConvertError(QStringLiteral("Não foi possível converter o valor \"%1\" de \"%2\" para o tipo (%3)")
                          .arg(Text, Name, QString::fromLatin1(Type)));
}

// Values never written to the diagnostic copy: the connection string, passwords, and any
// value that carries one (a connection text with "Password=...", a URL with user:password@).
bool IsSecretLine(const QString& Line)
{
  static const QRegularExpression key(QStringLiteral("(PASSWORD|PASSWD|SENHA|PWD|SECRET|TOKEN)"),
                                      QRegularExpression::CaseInsensitiveOption);
  // Matches "://user:abc@host" but not "://host:80/x", where a slash comes before any "@".
  static const QRegularExpression url(QStringLiteral("://[^/\\s:@]*:[^/\\s@]*@"));
  const qsizetype eq = Line.indexOf(u'=');
  const QString name = eq < 0 ? Line : Line.left(eq);
  const QString value = eq < 0 ? QString() : Line.mid(eq + 1);
  return name.compare(kConnectionString, Qt::CaseInsensitive) == 0 || key.match(Line).hasMatch() ||
         url.match(value).hasMatch();
}

QString BoolText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

QString ContextCopyFile() { return QDir(QxInstallRoot()).filePath(QStringLiteral("synccontext.txt")); }

TValuesList::TValuesList(const QString& Text)
{
  if (Text.isEmpty())
    return;
  QString t = Text;
  // CRLF goes first: replacing every CR before it would turn one line break into two and add an
  // empty line.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  Values = t.split(u'\n');
  // A final break starts no new line: "A=1\nB=2\n" splits into three items and the empty third is
  // dropped, so the text from GetText reads back as two lines.
  if (t.endsWith(u'\n'))
    Values.removeLast();
}

QString TValuesList::RawValue(const QString& Name) const
{
  const qsizetype i = IndexOfName(Values, Name);
  if (i < 0)
    return QString();
  const QString& line = Values.at(i);
  // Cut at the first "=" only, so "N=a=b" gives "a=b". An absent name, a line without "=" and an
  // empty value all give the same empty text.
  const qsizetype eq = line.indexOf(u'=');
  return eq < 0 ? QString() : line.mid(eq + 1);
}

QVariant TValuesList::GetValue(const QString& Name) const { return RawValue(Name); }

void TValuesList::SetValue(const QString& Name, const QVariant& Value)
{
  // QVariant would write a bool as "true"; the list keeps the form "True". An invalid QVariant
  // gives an empty text and so removes the line.
  const QString text = Value.typeId() == QMetaType::Bool ? BoolText(Value.toBool()) : Value.toString();
  const qsizetype i = IndexOfName(Values, Name);
  if (text.isEmpty()) {
    if (i >= 0)
      Values.removeAt(i);
    return;
  }
  if (i >= 0)
    Values[i] = Name + u'=' + text;
  else
    Values.append(Name + u'=' + text);
}

QString TValuesList::GetText() const
{
  QString out;
  for (const QString& line : Values)
    out += line + u'\n';
  return out;
}

QString TValuesList::GetDelimitedText() const
{
  // a diagnostic copy, for its owner's eyes only and without secrets; it does not matter
  // when it cannot be written
  const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  QFile f(ContextCopyFile());
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text, owner)) {
    // The permissions given to open count only when it creates the file; one that already exists
    // needs them set here.
    f.setPermissions(owner);
    QString copy;
    for (const QString& line : Values)
      if (!IsSecretLine(line))
        copy += line + u'\n';
    f.write(copy.toUtf8());
  }
  QStringList items;
  for (const QString& line : Values)
    items.append(QuoteItem(line));
  return items.join(u';');
}

// ---------------------------------------------------------------------------

int TPlenorbContext::IntValue(const QString& Name) const
{
  const QString t = RawValue(Name);
  bool ok = false;
  const int v = t.trimmed().toInt(&ok);
  // An absent value arrives as an empty text, which is no number, so it raises here too.
  if (!ok)
    ConversionError(Name, t, "Integer");
  return v;
}

int TPlenorbContext::IntValue(const QString& Name, int Default) const
{
  // The default stands in for an empty value alone; a text such as "x" still raises EConvertError.
  return RawValue(Name).isEmpty() ? Default : IntValue(Name);
}

bool TPlenorbContext::BoolValue(const QString& Name) const
{
  const QString t = RawValue(Name).trimmed();
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  // Other texts must be numbers: "0" is false, "-1" and "2" are true, and an empty text raises
  // EConvertError.
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok)
    ConversionError(Name, t, "Boolean");
  return v != 0;
}

bool TPlenorbContext::GetTesting() const { return BoolValue(kTesting); }
void TPlenorbContext::SetTesting(bool Value) { SetValue(kTesting, Value); }

QString TPlenorbContext::GetConnectionString() const
{
  const QString t = RawValue(kConnectionString);
  return t.isEmpty() ? QString() : TPlenorbCrypto().Decripta(t);
}

void TPlenorbContext::SetConnectionString(const QString& Value)
{
  // The line holds the enciphered text, so GetValue and GetText give it in that form, and a text
  // put in through SetValue under this name must already be enciphered.
  SetValue(kConnectionString, TPlenorbCrypto().Encripta(Value));
}

QString TPlenorbContext::GetCodUsuario() const { return RawValue(kCodUsuario); }
void TPlenorbContext::SetCodUsuario(const QString& Value) { SetValue(kCodUsuario, Value); }
QString TPlenorbContext::GetCodSistema() const { return RawValue(kCodSistema); }
void TPlenorbContext::SetCodSistema(const QString& Value) { SetValue(kCodSistema, Value); }
int TPlenorbContext::GetCodColigada() const { return IntValue(kCodColigada); }
// A number never gives an empty text, so 0 is stored as "0" and does not remove the line.
void TPlenorbContext::SetCodColigada(int Value) { SetValue(kCodColigada, Value); }
int TPlenorbContext::GetCodFilial() const { return IntValue(kCodFilial, 0); }
void TPlenorbContext::SetCodFilial(int Value) { SetValue(kCodFilial, Value); }
int TPlenorbContext::GetDCCodTipoCurso() const { return IntValue(kDCCodTipoCurso); }
void TPlenorbContext::SetDCCodTipoCurso(int Value) { SetValue(kDCCodTipoCurso, Value); }
QString TPlenorbContext::GetChapaUsuario() const { return RawValue(kChapaUsuario); }
void TPlenorbContext::SetChapaUsuario(const QString& Value) { SetValue(kChapaUsuario, Value); }
QString TPlenorbContext::GetChapaSelecionada() const { return RawValue(kChapaSelecionada); }
void TPlenorbContext::SetChapaSelecionada(const QString& Value) { SetValue(kChapaSelecionada, Value); }
int TPlenorbContext::GetColigadaChapaSelecionada() const { return IntValue(kColigadaChapaSelecionada); }
void TPlenorbContext::SetColigadaChapaSelecionada(int Value) { SetValue(kColigadaChapaSelecionada, Value); }
int TPlenorbContext::GetProjectId() const { return IntValue(kProjectId, -1); }
void TPlenorbContext::SetProjectId(int Value) { SetValue(kProjectId, Value); }

bool TPlenorbContext::GetChapaInterna() const
{
  // Absent means true, so false has to be stored; SetValue writes it as "False" and keeps the
  // line.
  return RawValue(kChapaInterna).isEmpty() ? true : BoolValue(kChapaInterna);
}

void TPlenorbContext::SetChapaInterna(bool Value) { SetValue(kChapaInterna, Value); }
int TPlenorbContext::GetCodUnidadeBib() const { return IntValue(kCodUnidadeBib, -1); }
void TPlenorbContext::SetCodUnidadeBib(int Value) { SetValue(kCodUnidadeBib, Value); }
