#include "PLmConsSQL.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TParams.h"
#include "db/TField.h"
#include "core/Exception.h"
#include <QtCore/QRegularExpression>
#include <cstring>

namespace {

const char* const Clausulas[] = {"SELECT", "FROM", "WHERE", "GROUP BY", "ORDER BY"};

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Only plain names are asked of the database.
bool NomeSimples(const QString& Palavra)
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_#][A-Za-z0-9_$#]*(\\.[A-Za-z_#][A-Za-z0-9_$#]*)?$"));
  return re.match(Palavra).hasMatch();
}

bool Abre(TDatabase* Db, const QString& SQL, TFieldType* Tipo = nullptr)
{
  try {
    auto q = OpenSQLQueryDB(Db, SQL, {});
    if (Tipo && q->FieldCount() > 0)
      *Tipo = q->Fields()->Fields(0)->DataType;
    return true;
  } catch (const Exception&) {
    return false;
  }
}

QStringList Palavras(const QString& Texto, const QString& Separadores)
{
  QStringList r;
  QString atual;
  for (QChar c : Texto) {
    if (Separadores.contains(c)) {
      if (!atual.trimmed().isEmpty())
        r << atual.trimmed();
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (!atual.trimmed().isEmpty())
    r << atual.trimmed();
  return r;
}

// Position of the mark ":Name" outside quoted texts, from Inicio; -1 when absent.
qsizetype MarcaDoParametro(const QString& U, const QString& Nome, qsizetype Inicio)
{
  QChar aspas;
  for (qsizetype i = Inicio; i < U.size(); ++i) {
    const QChar c = U[i];
    if (!aspas.isNull()) {
      if (c == aspas)
        aspas = QChar();
    } else if (c == u'\'' || c == u'"') {
      aspas = c;
    } else if (c == u':' && U.mid(i + 1, Nome.size()).compare(Nome, Qt::CaseInsensitive) == 0) {
      const qsizetype fim = i + 1 + Nome.size();
      if (fim >= U.size() || !(U[fim].isLetterOrNumber() || U[fim] == u'_'))
        return i;
    }
  }
  return -1;
}

}  // namespace

QString GetSQLClause(const QString& Text, int Index)
{
  if (Index < 0 || Index > 4)
    return QString();
  const QString u = Text.toUpper();
  const qsizetype p = u.indexOf(QLatin1String(Clausulas[Index]));
  if (p < 0)
    return QString();
  const qsizetype inicio = p + qsizetype(strlen(Clausulas[Index]));
  int b = (Index + 1) % 5;
  while (!u.contains(QLatin1String(Clausulas[b])) && b > Index)
    b = (b + 1) % 5;
  const qsizetype q = u.indexOf(QLatin1String(Clausulas[b]));
  if (q >= 0 && q >= inicio)
    return Text.mid(inicio, q - inicio).trimmed();
  return Text.mid(inicio).trimmed();
}

void CollectFromTables(const QString& Text, QStringList& List)
{
  CollectFromTablesDB(nullptr, Text, List);
}

void CollectFromTablesDB(TDatabase* Database, const QString& Text, QStringList& List)
{
  QString resto = Text;
  QString juntos;
  for (qsizetype p; (p = resto.toUpper().indexOf(QLatin1String("FROM"))) >= 0;) {
    juntos += u' ' + GetSQLClause(resto, scFrom);
    resto = resto.mid(p + 4);
  }
  for (const QString& w : Palavras(juntos.toUpper(), QStringLiteral(" ,()=<>\r\n\t"))) {
    if (List.contains(w) || !NomeSimples(w))
      continue;
    if (Abre(Database, QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(w)))
      List << w;
  }
}

QChar GetParamTypeSuffix(const QString& Name)
{
  if (Name.size() > 2 && Name[Name.size() - 2] == u'_')
    return Name.back();
  return u' ';
}

bool HasParamTypeSuffix(const QString& Name)
{
  const QChar c = GetParamTypeSuffix(Name);
  return c == u'D' || c == u'N' || c == u'S' || c == u'V';
}

int ParamTypeFromSuffix(const QString& Name)
{
  switch (GetParamTypeSuffix(Name).unicode()) {
  case u'N': return ptInteiro;
  case u'V': return ptDecimal;
  case u'D': return ptDataHora;
  case u'S': return ptTexto;
  default: return ptNenhum;
  }
}

void SetQueryParamTypes(TQuery* Query)
{
  TParams* ps = Query->Params();
  if (ps->Count() == 0)
    return;
  TDatabase* db = Query->Database();
  QString u = Query->SQLText().toUpper();
  u.replace(QLatin1String("LIKE"), QLatin1String("="));
  QStringList tabelas;
  bool coletou = false;
  qsizetype pos = 0;
  for (int i = 0; i < ps->Count(); ++i) {
    TParam* p = ps->Items(i);
    const qsizetype marca = MarcaDoParametro(u, p->Name, pos);
    switch (ParamTypeFromSuffix(p->Name)) {
    case ptInteiro: p->DataType = ftInteger; break;
    case ptDecimal: p->DataType = ftBCD; break;
    case ptDataHora: p->DataType = ftDateTime; break;
    case ptTexto: p->DataType = ftString; break;
    default: {
      if (!coletou) {
        CollectFromTablesDB(db, u, tabelas);
        coletou = true;
      }
      if (marca < 0)
        break;
      const QStringList ws = Palavras(u.mid(pos, marca - pos), QStringLiteral(" ,.()<>=\r\n\t:"));
      const QString coluna = ws.isEmpty() ? QString() : ws.back();
      if (!NomeSimples(coluna))
        break;
      for (const QString& t : tabelas) {
        TFieldType tipo = ftUnknown;
        if (Abre(db, QStringLiteral("SELECT %1 FROM %2 WHERE 0 = 1").arg(coluna, t), &tipo)) {
          p->DataType = tipo;
          break;
        }
      }
    }
    }
    if (marca >= 0)
      pos = marca + 1 + p->Name.size();
  }
}

void CheckFormulaParams(const QString& Text)
{
  auto q = CreateSQLQuery(Text, {});
  TParams* ps = q->Params();
  for (int i = 0; i < ps->Count(); ++i) {
    const QString nome = ps->Items(i)->Name;
    if (!nome.toUpper().startsWith(QLatin1String("FRM_")))
      continue;
    QString codigo = nome.mid(4);
    auto existe = [](const QString& Codigo) {
      return ExistsSQL(QStringLiteral("SELECT * FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND CODIGO = "
                                      ":3"),
                       {CurrentCodColigada(), PlenorbQX()->CodSistema, Codigo});
    };
    if (existe(codigo))
      continue;
    if (HasParamTypeSuffix(nome)) {
      codigo.chop(2);
      if (existe(codigo))
        continue;
    }
    throw EDatabaseError(S("Parâmetro \"%1\" é inválido: \rFórmula \"%2\" inexistente!").arg(nome, codigo));
  }
}

QString CompactUpperSQL(const QString& Text)
{
  QString r;
  bool aspas = false;
  bool branco = false;
  for (QChar c : Text) {
    if (c == u'\'')
      aspas = !aspas;
    if (!aspas && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')) {
      branco = true;
      continue;
    }
    if (branco && !r.isEmpty())
      r += u' ';
    branco = false;
    r += c.toUpper();
  }
  return r.trimmed();
}

QString TestSQLSentence(const QString& Text)
{
  try {
    auto q = CreateSQLQuery(CompactUpperSQL(Text), {});
    QString sql = q->SQLText();
    sql.replace(QLatin1String(" WHERE "), QLatin1String(" WHERE (0=1) AND "));
    q->SetSQLText(sql);
    SetQueryParamTypes(q.get());
    q->Open();
  } catch (const Exception& E) {
    return E.Message();
  }
  return QString();
}

QString ValidateSQLSentence(const QString& Text)
{
  if (GetSQLClause(Text, scSelect).isEmpty())
    return S("Os campos da cláusula SELECT não foram informados!");
  if (GetSQLClause(Text, scFrom).isEmpty())
    return S("Os campos da cláusula FROM não foram informados!");
  return TestSQLSentence(Text);
}
