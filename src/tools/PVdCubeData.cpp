/*
 * Keeps cubes in the database: the cube file as a blob in QCUBO, parameter text in QCUBOPARAMS,
 * each user's variable values in QCUBOUSRVAR and layouts in QCUBOUSRVIEW. LoadData is the main
 * path: it runs an optional stored procedure, adapts the SQL to the server, puts literals in place
 * of the ":NAME" markers, fetches, and restores the markers. Markers does the scanning both for
 * listing names and for replacing them, so the two agree on what a parameter is. Parameters and
 * variables travel as "name=value" lines; in the stored text a leading "$" tells variables from
 * parameters.
 */
#include "PVdCubeData.h"
#include "DCube.h"
#include "PVuCubeUtils.h"
#include "QXSContext.h"
#include "db/SqlSupport.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <algorithm>

namespace {

// Parts a field's position from its hidden items in a layout line. GetLayout writes it and
// ApplyLayout looks for it, so another character here would make the hidden items of layouts
// already stored go unrecognised.
const QChar Marca255(0xFF);

QString MsgSemValor()
{
  return QStringLiteral(
      "A variável %1 não possui valor definido para o usuário %2.\r\rPara visualizar este cubo é "
      "necessário que o usuário possua associação às variáveis deste cubo.");
}

// Marked noreturn so that Literal can go on after a failed check without an else branch.
[[noreturn]] void ValorInvalido(const QString& Nome, const QString& Valor)
{
  throw Exception(QStringLiteral("O valor \"%1\" informado para o parâmetro %2 não é válido.").arg(Valor, Nome));
}

bool NameChar(QChar C) { return C.isLetterOrNumber() || C == u'_' || C == u'$'; }

// Markers ":NAME" of a statement outside quotes and comments: start, length of the name.
QList<QPair<qsizetype, qsizetype>> Markers(const QString& SQL)
{
  // Scans once from left to right, so the positions come out in rising order; ReplaceParams counts
  // on that.
  QList<QPair<qsizetype, qsizetype>> r;
  const qsizetype n = SQL.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = SQL[i];
    if (c == u'\'' || c == u'"') {
      // An unclosed quote takes the rest of the statement. A doubled quote, as in 'd''água', reads
      // as two literals side by side, which skips the same text.
      const qsizetype f = SQL.indexOf(c, i + 1);
      i = f < 0 ? n : f + 1;
      continue;
    }
    if (c == u'-' || c == u'/') {
      const qsizetype f = QxCommentEnd(SQL, i);
      // An end that isn't past i means no comment starts here: the character is a minus or a
      // division and the scan goes on.
      if (f > i) {
        i = f;
        continue;
      }
    }
    if (c == u':') {
      // Skips both colons, so a cast such as x::date isn't taken for a marker named "date".
      if (i + 1 < n && SQL[i + 1] == u':') {
        i += 2;
        continue;
      }
      qsizetype j = i + 1;
      // "$" counts only as the first character: ":$FILIAL_N" gives the name "$FILIAL_N", while
      // ":A$B" gives "A".
      while (j < n && NameChar(SQL[j]) && (SQL[j] != u'$' || j == i + 1))
        ++j;
      // A ":" with no name, or with only "$" after it, is no marker. The position is that of the
      // ":" and the length leaves it out: ":ANO" at 10 gives {10, 3}.
      if (j > i + 1 && !(j == i + 2 && SQL[i + 1] == u'$')) {
        r.append({i, j - i - 1});
        i = j;
        continue;
      }
    }
    ++i;
  }
  return r;
}

// Doubles the quotes inside the text, so d'água becomes 'd''água' and the literal doesn't end
// early.
QString Quoted(const QString& V)
{
  QString r = V;
  r.replace(u'\'', QLatin1String("''"));
  return u'\'' + r + u'\'';
}

QDate ReadDate(const QString& V)
{
  for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy"}) {
    QDate d = QDate::fromString(V.trimmed(), QLatin1String(f));
    if (d.isValid()) {
      // Qt reads a two-digit year as 19yy. Years before 1930 move up a century, so "05/03/24"
      // means 2024 while "05/03/45" stays 1945. A year typed with four digits is left as it is.
      if (d.year() < 1930 && QLatin1String(f) == QLatin1String("dd/MM/yy"))
        d = d.addYears(100);
      return d;
    }
  }
  // Empty or unreadable text gives an invalid date, which the caller has to test for.
  return {};
}

// The literal of a value by the type letter of its parameter's name.
QString Literal(const QString& Name, const QString& Value, TServerKind Kind)
{
  static const QRegularExpression inteiro(QStringLiteral("^[+-]?\\d+$"));
  static const QRegularExpression real(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  // The value goes into the statement as text, not as a bound parameter. It is therefore either
  // checked against a pattern, rebuilt from a parsed date or quoted, and an empty one becomes NULL
  // except for the text type.
  const QString v = Value.trimmed();
  switch (ParamKindBySuffix(Name)) {
  case 2: {  // date
    if (v.isEmpty())
      return QStringLiteral("NULL");
    const QDate d = ReadDate(v);
    if (!d.isValid())
      ValorInvalido(Name, Value);
    // Oracle gets the format beside the value, so the session's date setting plays no part; the
    // other servers get the month first. 5 March 2024 gives TO_DATE('05/03/2024','dd/mm/yyyy') or
    // '03/05/2024'.
    if (Kind == skOracle)
      return QStringLiteral("TO_DATE('%1','%2')")
          .arg(d.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("dd/mm/yyyy"));
    return QStringLiteral("'%1'").arg(d.toString(QStringLiteral("MM/dd/yyyy")));
  }
  // Uses the value untrimmed, so spaces are kept, and an empty text gives '' and not NULL.
  case 3: return Quoted(Value);  // text
  case 1: {  // real: decimal comma, "." as thousands beside it
    if (v.isEmpty())
      return QStringLiteral("NULL");
    QString n = v;
    // Points are thousands separators only when there is a comma: "1.234,5" becomes 1234.5, but
    // "1.234" stays 1.234.
    if (n.contains(u',')) {
      n.remove(u'.');
      n.replace(u',', u'.');
    }
    if (!real.match(n).hasMatch())
      ValorInvalido(Name, Value);
    return n;
  }
  case 0:  // integer
    if (v.isEmpty())
      return QStringLiteral("NULL");
    if (!inteiro.match(v).hasMatch())
      ValorInvalido(Name, Value);
    return v;
  default:  // no type: a number as it stands, anything else as text
    if (v.isEmpty())
      return QStringLiteral("NULL");
    // The comma isn't converted for names without a type: "12.50" goes in as a number and "12,50"
    // as quoted text.
    if (real.match(v).hasMatch())
      return v;
    return Quoted(Value);
  }
}

// A missing column and a null both give 0, so the caller's query need not select every column.
// TextOf likewise gives an empty string for a missing one.
int IntOf(TDataSet* D, const char* Name)
{
  TField* f = D->FindField(QLatin1String(Name));
  return f && !f->IsNull() ? f->AsVariant().toInt() : 0;
}

QString TextOf(TDataSet* D, const char* Name)
{
  TField* f = D->FindField(QLatin1String(Name));
  return f ? f->AsString() : QString();
}

// An editable query on the service's connection (a live single-table SELECT).
std::unique_ptr<TDataSet> Editavel(TDBServices& Srv, const QString& SQL, const QVariantList& Values)
{
  auto q = Srv.CreateQueryParams(SQL, Values, true);
  // RequestLive has to be set while the query is still closed, so opening it is done here and not
  // by the callers. A dataset of another class is opened as it comes.
  if (auto* t = qobject_cast<TQuery*>(q.get()))
    t->RequestLive = true;
  q->Open();
  return q;
}

// Throws if the file can't be opened, so SaveCube stops before it touches the record.
QByteArray ReadFile(const QString& FileName)
{
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(FileName, f.errorString()));
  return f.readAll();
}

}  // namespace

// ---------------------------------------------------------------------------

TCubeConfig::TCubeConfig(TDataSet* DataSet)
{
  // Copies the settings out of the current row, so the dataset may move on or close afterwards.
  // Missing columns give 0 or empty text, and the date is set only when the row has one.
  IdCubo = IntOf(DataSet, "IDCUBO");
  IdTipoCubo = IntOf(DataSet, "IDTIPOCUBO");
  Nome = TextOf(DataSet, "NOME");
  if (TField* f = DataSet->FindField(QStringLiteral("DATAATUALIZACAO")); f && !f->IsNull())
    DataAtualizacao = f->AsVariant().toDateTime();
  DiasAtualizacao = IntOf(DataSet, "DIASATUALIZACAO");
  OpcaoSalvar = TextOf(DataSet, "OPCAOSALVAR");
  StoredProc = TextOf(DataSet, "STOREDPROC");
  TempoAtualizacao = IntOf(DataSet, "TEMPOATUALIZACAO");
  // Only an exact "T" counts as yes; an empty, null or missing value is no.
  SalvarVisaoUsr = TextOf(DataSet, "SALVARVISAOUSR") == QLatin1String("T");
}

// Splits text into name and value pairs, with CRLF, CR or LF as line ends. Only the first "="
// splits, so "FILTRO=a=b" gives the value "a=b", and a line without "=" is a name with an empty
// value. Blank lines are dropped; order, duplicates and inner spaces are kept.
QList<QPair<QString, QString>> CubeParamLines(const QString& Text)
{
  QString t = Text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(u'\r', u'\n');
  QList<QPair<QString, QString>> r;
  for (const QString& l : t.split(u'\n')) {
    if (l.isEmpty())
      continue;
    const qsizetype p = l.indexOf(u'=');
    if (p < 0)
      r.append({l, QString()});
    else
      r.append({l.left(p), l.mid(p + 1)});
  }
  return r;
}

// Case is ignored and the first match wins. A name that isn't there gives the same empty string as
// one without a value.
QString CubeParamValue(const QString& Text, const QString& Name)
{
  for (const auto& [n, v] : CubeParamLines(Text))
    if (n.compare(Name, Qt::CaseInsensitive) == 0)
      return v;
  return QString();
}

// ---------------------------------------------------------------------------

TSrvCubeDB::TSrvCubeDB(const QString& ContextText) : TPlenorbServices(ContextText) {}

TSrvCubeDB::~TSrvCubeDB() = default;

// Gives an empty string when the context can't supply the user. GetVariableValue calls this while
// it builds its own error text, so an exception here would hide that message.
QString TSrvCubeDB::CodUsuario() const
{
  try {
    return Context()->GetCodUsuario();
  } catch (const Exception&) {
    return QString();
  }
}

void TSrvCubeDB::SaveCubeBlobToFile(int IdCubo, const QString& FileName)
{
  auto q = OpenQuery(QStringLiteral("SELECT CUBO FROM QCUBO WHERE IDCUBO = :IDCUBO"), {IdCubo});
  // An unknown cube or an empty blob writes an empty file, replacing whatever the file held.
  const QByteArray b = q->IsEmpty() ? QByteArray() : q->Fields(0)->AsVariant().toByteArray();
  QFile f(FileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(FileName, f.errorString()));
}

void TSrvCubeDB::SaveCube(int IdCubo, const QString& FileName, const QDateTime& DataDate, int LoadSeconds,
                          const QString& ParamText)
{
  // Read before the transaction starts, so an unreadable file leaves nothing to undo.
  const QByteArray b = ReadFile(FileName);
  StartTransaction();
  try {
    // The values are listed in the order of the markers. An invalid date is sent as a null that
    // still has the date type, and the size stored is that of the blob just read.
    ExecSQLCommand(QStringLiteral(
                       "UPDATE QCUBO SET CUBO = :CUBO, DATAATUALIZACAO = :2, TEMPOATUALIZACAO = :3, TAMANHO = "
                       ":4 WHERE IDCUBO = :IDCUBO"),
                   {b, DataDate.isValid() ? QVariant(DataDate) : QVariant(QMetaType(QMetaType::QDateTime)), LoadSeconds,
                    int(b.size()), IdCubo});
    // Inside the same transaction, so the data and the parameters it was loaded with change
    // together or not at all. An empty text leaves the stored parameters alone.
    if (!ParamText.isEmpty())
      SaveParams(IdCubo, ParamText);
    Commit();
  } catch (...) {
    Rollback();
    throw;
  }
}

// An empty table gives 1. The number isn't reserved: it is taken only once a row with it is
// posted.
int TSrvCubeDB::NewCubeId() { return ExecSQLValor(QStringLiteral("SELECT MAX(IDCUBO) FROM QCUBO"), {}, 0).toInt() + 1; }

// Reports failure by returning false, and writes NewId only after the commit. Starting the
// transaction has a try of its own, so that Rollback isn't called for one that never began.
bool TSrvCubeDB::CopyCube(int SourceId, const QString& NewName, int& NewId)
{
  try {
    StartTransaction();
  } catch (const Exception&) {
    return false;
  }
  try {
    const int id = NewCubeId();
    auto origem = OpenQuery(QStringLiteral("SELECT * FROM QCUBO WHERE IDCUBO = :IDCUBO"), {SourceId});
    if (origem->IsEmpty())
      throw Exception(QStringLiteral("Cubo %1 não encontrado.").arg(SourceId));
    // No row has the id -1, as NewCubeId counts up from 1, so this opens an empty editable set
    // with all the columns of the table.
    auto destino = Editavel(*this, QStringLiteral("SELECT * FROM QCUBO WHERE IDCUBO = :IDCUBO"), {-1});
    destino->Append();
    for (int i = 0; i < origem->FieldCount(); ++i)
      if (TField* f = destino->FindField(origem->Fields(i)->FieldName))
        f->SetAsVariant(origem->Fields(i)->AsVariant());
    // Must come after the loop, which has just copied the source's own id and name into the new
    // row.
    destino->FieldByName(QStringLiteral("IDCUBO"))->SetAsVariant(id);
    destino->FieldByName(QStringLiteral("NOME"))->SetAsString(NewName);
    destino->Post();
    auto p = OpenQuery(QStringLiteral("SELECT PARAMS FROM QCUBOPARAMS WHERE IDCUBO = :IDCUBO"), {SourceId});
    // The copy gets a parameter row even when the source has none; its text is then empty.
    SaveParams(id, p->IsEmpty() ? QString() : p->Fields(0)->AsString());
    Commit();
    NewId = id;
    return true;
  } catch (const Exception&) {
    // An error during the rollback is swallowed so that the caller still gets false.
    try {
      Rollback();
    } catch (const Exception&) {
    }
    return false;
  }
}

// Takes Name without its "$". The two built-in variables come from the context and the others from
// the user's row for this cube. The result is never empty: a missing row, an empty value and a
// context that fails all end in the same message.
QString TSrvCubeDB::GetVariableValue(int IdCubo, const QString& Name)
{
  const QString u = (u'$' + Name).toUpper();
  QString valor;
  if (u == QLatin1String("$CODUSUARIO_S")) {
    valor = CodUsuario();
  } else if (u == QLatin1String("$CODCOLIGADA_N")) {
    try {
      valor = QString::number(Context()->GetCodColigada());
    } catch (const Exception&) {
    }
  } else {
    valor =
        ExecSQLValor(QStringLiteral("SELECT VALOR FROM QCUBOUSRVAR WHERE CODUSUARIO =:1 AND IDCUBO = :2 AND VARIAVEL "
                                    "= :VARIAVEL"),
                     {CodUsuario(), IdCubo, Name}, QString())
            .toString();
  }
  if (valor.isEmpty())
    throw Exception(MsgSemValor().arg(Name, CodUsuario()));
  return valor;
}

// Adds to List without clearing it. Names that differ only in case count as one and keep their
// first spelling. Variables are left out for cpParametros and ordinary parameters for cpVariaveis;
// another Kind takes both.
void TSrvCubeDB::GetParamNames(const QString& SQL, QStringList& List, int Kind)
{
  for (const auto& [p, n] : Markers(SQL)) {
    const QString nome = SQL.mid(p + 1, n);
    const bool variavel = IsCubeVariable(nome);
    if ((Kind == cpVariaveis && !variavel) || (Kind == cpParametros && variavel))
      continue;
    if (!List.contains(nome, Qt::CaseInsensitive))
      List << nome;
  }
}

QString TSrvCubeDB::GetVariables(int IdCubo, const QString& SQL, bool WithValues, bool OnlyCustom)
{
  QStringList nomes;
  // An empty SQL means the statement stored with the cube, which GetCubeSQL has to read out of the
  // cube file.
  GetParamNames(SQL.isEmpty() ? GetCubeSQL(IdCubo) : SQL, nomes, cpVariaveis);
  QStringList linhas;
  // Runs from the end because removeAt shifts the entries after it; going forward would skip one
  // after each removal.
  for (qsizetype i = nomes.size() - 1; i >= 0; --i) {
    if (OnlyCustom && !IsUserCubeVariable(nomes[i])) {
      nomes.removeAt(i);
      continue;
    }
    // The "$" is dropped here: "$FILIAL_N" becomes "FILIAL_N=value". ReplaceParams and
    // SyncUserVars expect the names in this form.
    const QString nome = nomes[i].mid(1);
    nomes[i] = nome + u'=' + (WithValues ? GetVariableValue(IdCubo, nome) : QString());
  }
  QString r;
  for (const QString& l : nomes)
    r += l + QLatin1String("\r\n");
  return r;
}

bool TSrvCubeDB::HasUpdateDate(int IdCubo)
{
  return ExistsSQL(QStringLiteral(
                       "SELECT DATAATUALIZACAO FROM QCUBO WHERE IDCUBO = :1 AND DATAATUALIZACAO IS NOT NULL"),
                   {IdCubo});
}

QString TSrvCubeDB::GetParamValues(int IdCubo, const QString& SQL)
{
  QString r;
  // Stored values are used only when the cube has an update date. Otherwise, or if none are
  // stored, the names found in the SQL are returned with empty values.
  if (IdCubo > 0 && HasUpdateDate(IdCubo)) {
    const QString t =
        ExecSQLValor(QStringLiteral("SELECT PARAMS FROM QCUBOPARAMS WHERE IDCUBO = :IDCUBO"), {IdCubo}, QString())
            .toString();
    for (const auto& [n, v] : CubeParamLines(t))
      if (!n.startsWith(u'$'))
        r += n + u'=' + v + QLatin1String("\r\n");
  }
  if (r.trimmed().isEmpty()) {
    r.clear();
    QStringList nomes;
    GetParamNames(SQL.isEmpty() ? GetCubeSQL(IdCubo) : SQL, nomes, cpParametros);
    for (const QString& n : nomes)
      r += n + QLatin1String("=\r\n");
  }
  return r;
}

// Keeps one row per cube, adding it the first time and changing it later. It opens no transaction
// of its own: SaveCube and CopyCube call it within theirs.
void TSrvCubeDB::SaveParams(int IdCubo, const QString& ParamText)
{
  auto q = Editavel(*this, QStringLiteral("SELECT * FROM QCUBOPARAMS WHERE IDCUBO = :IDCUBO"), {IdCubo});
  if (q->IsEmpty())
    q->Append();
  else
    q->Edit();
  q->FieldByName(QStringLiteral("IDCUBO"))->SetAsVariant(IdCubo);
  q->FieldByName(QStringLiteral("PARAMS"))->SetAsString(ParamText);
  q->Post();
}

void TSrvCubeDB::DeleteParams(int IdCubo)
{
  ExecSQLCommand(QStringLiteral("DELETE FROM QCUBOPARAMS WHERE IDCUBO = :1"), {IdCubo});
}

QString TSrvCubeDB::ReplaceParams(const QString& SQL, const QString& ParamText)
{
  // The built-in variables always take the context's values.
  QHash<QString, QString> proprias;
  // The keys must be in upper case, as the other ReplaceParams looks them up by the name in upper
  // case.
  proprias.insert(QStringLiteral("$CODUSUARIO_S"), CodUsuario());
  try {
    // If the context can't give the number, the variable is left out of the table and its value is
    // looked for in ParamText instead.
    proprias.insert(QStringLiteral("$CODCOLIGADA_N"), QString::number(Context()->GetCodColigada()));
  } catch (const Exception&) {
  }
  return ReplaceParams(SQL, ParamText, GetServerKind(), proprias);
}

QString TSrvCubeDB::ReplaceParams(const QString& SQL, const QString& ParamText, TServerKind Kind,
                                  const QHash<QString, QString>& BuiltIn)
{
  // Markers are replaced from the last to the first, outside quotes and comments, whole
  // names only.
  const auto marcas = Markers(SQL);
  QString r = SQL;
  // A literal seldom has the length of its marker, so each replacement moves the text after it.
  // Going backwards keeps the positions of the markers still to come valid.
  for (qsizetype k = marcas.size() - 1; k >= 0; --k) {
    const auto [p, n] = marcas[k];
    const QString nome = SQL.mid(p + 1, n);
    const auto proprio = BuiltIn.constFind(nome.toUpper());
    // Variables are looked up without their "$", as GetVariables writes them. A name missing from
    // the text gives an empty value, which Literal turns into NULL or ''.
    const QString valor = proprio != BuiltIn.constEnd()
                              ? proprio.value()
                              : CubeParamValue(ParamText, IsCubeVariable(nome) ? nome.mid(1) : nome);
    // One more than the name's length, to take in the ":".
    r.replace(p, n + 1, Literal(nome, valor, Kind));
  }
  return r;
}

void TSrvCubeDB::ExecStoredProc(const QString& ProcName, const QString& ProcParamText)
{
  try {
    TQXSADOStoredProc sp(ADOConnection());
    sp.StoredProcName = IsSQLServer() ? QStringLiteral("dbo.") + ProcName + QStringLiteral(";1") : ProcName;
    QString t = ProcParamText.trimmed();
    // ";" separates parameters just like a line break, so "A=1;B=x" gives two, and a value can't
    // hold a ";" itself.
    t.replace(u';', QLatin1String("\r\n"));
    for (const auto& [n, v] : CubeParamLines(t)) {
      TParam* p = sp.Params()->CreateParam(ftUnknown, n.trimmed(), ptInput);
      // The ending of the name decides the type, as in Literal, but here the values are bound as
      // parameters and so need no quoting.
      switch (ParamKindBySuffix(n.trimmed())) {
      case 0: p->SetValue(v.trimmed().toLongLong()); break;
      case 1: p->SetValue(QString(v).replace(u',', u'.').trimmed().toDouble()); break;
      case 2: p->SetValue(ReadDate(v)); break;
      default: p->SetValue(v); break;
      }
    }
    sp.ExecProc();
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro ao executar a Stored Procedure \"%1\" do Banco de Dados!\rVerifique se esta "
                                   "Stored Procedure existe e pode ser executada normalmente.")
                        .arg(ProcName));
  }
}

void TSrvCubeDB::LoadData(TDCube* Cube, const QString& ProcName, int& LoadSeconds, const QString& ParamText,
                          const QString& ProcParamText)
{
  QElapsedTimer relogio;
  relogio.start();
  // Sets the time on every way out, exceptions included. It covers the stored procedure as well
  // and is cut to whole seconds: 2900 ms gives 2.
  auto fim = qScopeGuard([&] { LoadSeconds = int(relogio.elapsed() / 1000); });
  // Runs ahead of the fetch, so the query sees the data the procedure leaves behind.
  if (!ProcName.isEmpty())
    ExecStoredProc(ProcName, ProcParamText);
  if (GetServerKind() == skOracle) {
    QString versao;
    GetServerVersionText(versao);
    Cube->DCRecordSource = TranslateSQLToOracle(Cube->DCRecordSource, versao);
  } else {
    // SQL Server normally reads double quotes as names of columns or tables, so quoted texts are
    // given single ones. Like the Oracle translation, this change stays in the cube after the
    // load.
    Cube->DCRecordSource.replace(u'"', u'\'');
  }
  Cube->QueryByPass = true;
  QString senha;
  try {
    senha = ADOConnectionStringValue(Context()->GetConnectionString(), QStringLiteral("Password"));
  } catch (const Exception&) {
  }
  Cube->DCDatabaseName =
      QStringLiteral("zoVizer;%1;%2")
          .arg(senha, GetServerKind() == skOracle ? QStringLiteral("ORACLE") : QStringLiteral("MSSQL"));
  Cube->DCConnectType = 4;
  Cube->DCConnect.clear();
  // Taken after the change of dialect but with the markers still in place. The guard puts it back
  // even when the fetch fails, so the next load can use other values; otherwise the first ones
  // would stay fixed in the cube.
  const QString guardada = Cube->DCRecordSource;
  {
    auto volta = qScopeGuard([&] { Cube->DCRecordSource = guardada; });
    Cube->DCRecordSource = ReplaceParams(guardada, ParamText);
    // The connection has to be open before it is handed to the cube for the fetch.
    EnsureConnected();
    Cube->Connection = ADOConnection();
    try {
      Cube->FetchData();
    } catch (const Exception& E) {
      throw Exception(
          QStringLiteral("Não foi possível atualizar os dados do cubo.\rVerifique se a conexão com o banco de "
                         "dados está funcionando corretamente.\r\r%1")
              .arg(E.Message()));
    }
  }
  // A query without rows counts as an error, so a caller that gets past this has at least one row
  // to show.
  if (Cube->DataRows() < 1)
    throw Exception(
        QStringLiteral("Esta base de dados não possui informações suficientes para carregar este cubo.\r\rA "
                       "sentença SQL e possíveis filtros, por parâmetros ou variáveis, utilizados não "
                       "retornam dados."));
  for (int i = 0; i < Cube->FieldCount(); ++i) {
    TDCubeField* f = Cube->Field(i);
    for (int j = 0; j < f->ItemCount(); ++j)
      if (f->Item(j)->Name().trimmed().isEmpty())
        f->Item(j)->SetText(QStringLiteral(" "));
  }
}

// The statement is kept inside the cube file and not in a column of its own, so the blob is
// written to a temporary file and loaded into a cube that is never shown.
QString TSrvCubeDB::GetCubeSQL(int IdCubo)
{
  const QString arquivo = CubeTempFileName(QStringLiteral("Params"), CodUsuario(), IdCubo);
  // Set up before the file is written, so the file is removed even if saving or loading throws.
  // The cube is destroyed ahead of it, as it is declared later.
  auto apaga = qScopeGuard([&] { QFile::remove(arquivo); });
  SaveCubeBlobToFile(IdCubo, arquivo);
  TDCube oculto;
  LoadCubeFile(&oculto, arquivo);
  return oculto.DCRecordSource;
}

bool TSrvCubeDB::HasVariables(const QString& SQL)
{
  QStringList l;
  GetParamNames(SQL, l, cpVariaveis);
  return !l.isEmpty();
}

void TSrvCubeDB::DeleteUserVars(int IdCubo)
{
  ExecSQLCommand(QStringLiteral("DELETE FROM QCUBOUSRVAR WHERE IDCUBO = :1"), {IdCubo});
}

// Brings the users' rows in line with the cube's variables. Each new variable is added for the
// users who already have rows, with VALOR left unset, and rows of variables no longer in the text
// are deleted. An empty text therefore deletes all rows of the cube.
void TSrvCubeDB::SyncUserVars(int IdCubo, const QString& VariableText)
{
  auto q =
      Editavel(*this,
               QStringLiteral("SELECT IDCUBO, CODUSUARIO, VARIAVEL, VALOR FROM QCUBOUSRVAR WHERE IDCUBO = :IDCUBO"),
               {IdCubo});
  // The users are collected before any row changes and come from the same table, so a user without
  // rows for this cube gets none here.
  QStringList usuarios;
  auto u = OpenQuery(QStringLiteral("SELECT DISTINCT CODUSUARIO FROM QCUBOUSRVAR WHERE IDCUBO = :IDCUBO"), {IdCubo});
  for (; !u->Eof(); u->Next())
    usuarios << u->Fields(0)->AsString();
  const auto linhas = CubeParamLines(VariableText);
  for (const auto& [nome, valor] : linhas) {
    Q_UNUSED(valor);
    bool existe = false;
    for (q->First(); !q->Eof() && !existe; q->Next())
      existe = q->FieldByName(QStringLiteral("VARIAVEL"))->AsString() == nome;
    if (existe)
      continue;
    for (const QString& usuario : usuarios) {
      q->Append();
      q->FieldByName(QStringLiteral("IDCUBO"))->SetAsVariant(IdCubo);
      q->FieldByName(QStringLiteral("CODUSUARIO"))->SetAsString(usuario);
      q->FieldByName(QStringLiteral("VARIAVEL"))->SetAsString(nome);
      q->Post();
    }
  }
  q->First();
  while (!q->Eof()) {
    const QString v = q->FieldByName(QStringLiteral("VARIAVEL"))->AsString();
    const bool manter = std::any_of(linhas.begin(), linhas.end(),
                                    [&](const auto& L) { return L.first.compare(v, Qt::CaseInsensitive) == 0; });
    // Delete already moves to the following row, so Next is called only for a row that stays;
    // calling it after both would skip rows.
    if (manter)
      q->Next();
    else
      q->Delete();
  }
}

// Returns the variables without "$" and with CRLF endings, the form GetVariables produces, so that
// VariablesChanged can compare the two texts directly.
QString TSrvCubeDB::GetStoredVariables(int IdCubo)
{
  const QString t =
      ExecSQLValor(QStringLiteral("SELECT PARAMS FROM QCUBOPARAMS WHERE IDCUBO = :IDCUBO"), {IdCubo}, QString())
          .toString();
  QString r;
  for (const auto& [n, v] : CubeParamLines(t))
    if (n.startsWith(u'$'))
      r += n.mid(1) + u'=' + v + QLatin1String("\r\n");
  return r;
}

// Compares whole texts, so a change of order or of case counts too. The built-in variables are
// included: data stored by one user shows as changed for another if the SQL uses $CODUSUARIO_S. A
// variable without a value makes GetVariables throw.
bool TSrvCubeDB::VariablesChanged(int IdCubo, const QString& SQL)
{
  return GetVariables(IdCubo, SQL, true, false) != GetStoredVariables(IdCubo);
}

// Writes one entry per field, in the cube's field order. A field REGIAO with orientation 1 and
// position 2 that hides Sul and Norte gives "REGIAO=1;2", the separator character and then
// "Sul;Norte". Entries end in a bare CR.
QString TSrvCubeDB::GetLayout(TDCube* Cube, bool WithHiddenItems)
{
  QString r;
  for (int i = 0; i < Cube->FieldCount(); ++i) {
    const TDCubeField* f = Cube->Field(i);
    r += QStringLiteral("%1=%2;%3").arg(f->Name()).arg(f->Orientation()).arg(f->Position());
    if (WithHiddenItems) {
      QStringList ocultos;
      for (int j = 0; j < f->ItemCount(); ++j)
        if (!f->Item(j)->Visible())
          ocultos << f->Item(j)->Name();
      r += Marca255 + ocultos.join(u';');
    }
    r += u'\r';
  }
  return r.trimmed();
}

void TSrvCubeDB::ApplyLayout(TDCube* Cube, const QString& Layout, bool WithHiddenItems)
{
  Cube->AutoDataRefresh = true;
  QString t = Layout;
  t.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  t.replace(u'\n', u'\r');
  const QStringList linhas = t.split(u'\r');
  // Entries belong to fields by index and not by name, so a blank one is skipped but still counts,
  // and the layout fits only a cube with the same order of fields. Surplus entries or fields are
  // ignored.
  for (int i = 0; i < linhas.size() && i < Cube->FieldCount(); ++i) {
    const QString& linha = linhas[i];
    if (linha.trimmed().isEmpty())
      continue;
    TDCubeField* f = Cube->Field(i);
    const qsizetype m = linha.indexOf(Marca255);
    // Cut at the separator so that the search for ";" can't land among the hidden item names.
    const QString cabeca = m < 0 ? linha : linha.left(m + 1);
    const qsizetype pv = cabeca.indexOf(u';');
    if (pv < 1)
      continue;
    // The orientation is the single digit before the ";" and the position is what stands between
    // it and the separator. In "REGIAO=1;2" these are 1 and 2.
    const int ori = cabeca.mid(pv - 1, 1).toInt();
    const int pos = cabeca.mid(pv + 1, (m < 0 ? cabeca.size() : m) - pv - 1).toInt();
    // An orientation out of range is ignored. A field already in its area is left alone, position
    // included.
    if (ori >= DCColumn && ori <= DCPage && f->Orientation() != ori) {
      f->SetOrientation(ori);
      f->SetPosition(pos);
    }
    if (WithHiddenItems && m >= 0) {
      // Items the layout doesn't name are shown, so those that came with newer data appear; names
      // the cube no longer has are ignored.
      const QStringList ocultos = linha.mid(m + 1).split(u';');
      // Shown first, then hidden, so that the cube never refuses a hide for the last item.
      for (int j = 0; j < f->ItemCount(); ++j)
        if (!ocultos.contains(f->Item(j)->Name()))
          f->Item(j)->SetVisible(true);
      for (int j = 0; j < f->ItemCount(); ++j)
        if (ocultos.contains(f->Item(j)->Name()))
          f->Item(j)->SetVisible(false);
    }
  }
}

void TSrvCubeDB::LoadUserView(int IdCubo, TDCube* Cube)
{
  const QString layout =
      ExecSQLValor(QStringLiteral("SELECT LAYOUT FROM QCUBOUSRVIEW WHERE CODUSUARIO = :1 AND IDCUBO = :2"),
                   {CodUsuario(), IdCubo}, QString())
          .toString();
  if (!layout.isEmpty())
    ApplyLayout(Cube, layout, true);
  // Runs even when the user has no stored layout, so the cube is refreshed either way.
  Cube->Refresh();
}

// Keeps one row per user and cube, added on the first save. Hidden items are included, as
// LoadUserView applies them.
void TSrvCubeDB::SaveUserView(int IdCubo, TDCube* Cube)
{
  const QString layout = GetLayout(Cube, true);
  auto q = Editavel(*this, QStringLiteral("SELECT * FROM QCUBOUSRVIEW WHERE CODUSUARIO =:1 AND IDCUBO =:2"),
                    {CodUsuario(), IdCubo});
  if (q->IsEmpty())
    q->Append();
  else
    q->Edit();
  q->FieldByName(QStringLiteral("IDCUBO"))->SetAsVariant(IdCubo);
  q->FieldByName(QStringLiteral("CODUSUARIO"))->SetAsString(CodUsuario());
  q->FieldByName(QStringLiteral("LAYOUT"))->SetAsString(layout);
  q->Post();
}

void TSrvCubeDB::DeleteUserViews(int IdCubo)
{
  ExecSQLCommand(QStringLiteral("DELETE FROM QCUBOUSRVIEW WHERE IDCUBO = :1"), {IdCubo});
}
