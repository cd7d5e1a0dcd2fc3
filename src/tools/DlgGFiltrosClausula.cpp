// The SQL condition of a stored filter, built from its condition rows.
#include "DlgGFiltros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneral.h"
#include "PLdExecSQL.h"
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TQuery.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QRegularExpression>

namespace {

// Turns a stored filter into one parenthesized SQL condition. BuildClausula reads the condition
// rows in order and hands each to BuildCondition, which calls back into BuildClausula for a row
// naming another filter, embeds a stored SQL sentence for IN and NOT IN, and leaves the rest to
// BuildComparison. The nesting is tracked in FExpanding, so a filter that reaches itself raises
// instead of recursing without end. Column naming depends on FFiltro->OriginBased, which
// BuildClausulaByName sets before it builds. Rows that cannot be read raise an Exception rather
// than being left out of the condition.
bool GcIsText(int T) { return T == ftString || T == ftFixedChar || T == ftWideString; }
bool GcIsInteger(int T)
{
  return T == ftSmallint || T == ftInteger || T == ftWord || T == ftLargeint || T == ftAutoInc;
}
bool GcIsDecimal(int T) { return T == ftFloat || T == ftCurrency || T == ftBCD; }
bool GcIsDate(int T) { return T == ftDate || T == ftDateTime; }

// The operators a comparison may carry; anything else never reaches the SQL.
bool GcValidOperator(const QString& Op)
{
  // The operator is pasted into the SQL unquoted, so it must equal one of these entries exactly.
  // The comparison is case-sensitive, which is why BuildComparison trims and uppercases first. IN
  // and NOT IN are absent because BuildCondition handles them before it gets to a comparison.
  static const QStringList ops = {QStringLiteral("="),          QStringLiteral("<>"),       QStringLiteral(">"),
                                  QStringLiteral("<"),          QStringLiteral(">="),       QStringLiteral("<="),
                                  QStringLiteral("LIKE"),       QStringLiteral("NOT LIKE"), QStringLiteral("IS NULL"),
                                  QStringLiteral("IS NOT NULL")};
  return ops.contains(Op);
}

// Doubles the inner quotes so that the value stays a single literal: d'água becomes 'd''água'.
QString GcQuoted(const QString& V)
{
  QString r = V;
  r.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + r + QLatin1Char('\'');
}

// A type category, so that a sentence column of another width still matches.
int GcCategory(int T)
{
  // Memo counts as text only here. GcIsText leaves it out, so comparing a memo with an empty value
  // does not turn into IS NULL.
  if (GcIsText(T) || T == ftMemo)
    return 1;
  if (GcIsInteger(T))
    return 2;
  if (GcIsDecimal(T))
    return 3;
  if (GcIsDate(T))
    return 4;
  return T;
}

Exception GcInvalid(const QString& Field, const QString& Op, const QString& Value)
{
  return Exception(InvalidConditionMessage(Field, Op, Value));
}

}  // namespace

QString InvalidConditionMessage(const QString& Field, const QString& Op, const QString& Value)
{
  // The three texts go into one arg call, which substitutes in a single pass; a value that itself
  // contains "%1" is shown unchanged.
  return QString::fromUtf8("Condição inválida no filtro: \"%1 %2 %3\"").arg(Field, Op, Value);
}

TFilterExpansion::TFilterExpansion(QList<int>& Stack, int Id) : FStack(Stack)
{
  // The check comes before the push. If 5 refers to 8 and 8 back to 5, the stack is [5, 8] when 5
  // turns up again, and this raises. The destructor does not run for an object whose constructor
  // threw, so the stack keeps only entries that will be popped. Two rows naming the same filter
  // one after the other are fine, as the first has been popped by then.
  if (FStack.contains(Id))
    throw Exception(QString::fromUtf8("Condição inválida no filtro: o filtro faz referência a si mesmo."));
  FStack << Id;
}

// With TipoRelatorio set, the type comes from the available report fields and the data set is not
// consulted. A field that is not found gives ftUnknown, which BuildComparison rejects.
int TDlgGFiltros::TypeOf(TDataSet* DataSet, const QString& Field) const
{
  if (!FFiltro->TipoRelatorio.isEmpty()) {
    TGroupItem* g = FFiltro->AvailableFields().FindGroupItem(Field);
    return g ? int(g->DataType) : int(ftUnknown);
  }
  TField* f = DataSet ? DataSet->FindField(Field) : nullptr;
  return f ? int(f->DataType) : int(ftUnknown);
}

QString TDlgGFiltros::BuildClausula(int IdFiltro)
{
  // Must live until the function returns, because the rows below may expand further filters. Its
  // destructor also pops the entry when one of them raises, so the next build starts with a clean
  // stack.
  const TFilterExpansion expansao(FExpanding, IdFiltro);
  // The row order matters: each row carries the connector that joins it to the row after it.
  auto q = OpenSQLQueryDB(FDatabase,
                          QStringLiteral("SELECT * FROM GCONDICAO\rWHERE (CODCOLIGADA = :1) AND (IDFILTRO = :2)\rORDER "
                                         "BY ORDEM"),
                          {FFiltro->CodColigada.toInt(), IdFiltro});
  if (FFiltro->BeforeClausulaConstruct)
    FFiltro->BeforeClausulaConstruct(Clausula);
  QString result, connector;
  TDataSet* data = FFiltro->DataSet();
  for (; !q->Eof(); q->Next()) {
    auto v = [&](const char* Name) { return q->FieldByName(QLatin1String(Name))->AsString(); };
    const QString c = BuildCondition(data, v("CAMPO"), v("OPERADOR"), v("VALOR"), v("OPERADOR2"), v("VALOR2"));
    // A single arg call with all three texts is needed here, since conditions may hold LIKE
    // patterns such as '%2%'; chained calls would take those for placeholders.
    if (!c.isEmpty())
      result = result.isEmpty() ? c : QStringLiteral("%1 %2 %3").arg(result, connector, c);
    // Read after the row's condition has been added, so it applies to the next one. Rows A (OU), B
    // and C give "A OR B AND C", with no parentheses by row order, so SQL precedence binds B AND C
    // first. Anything other than "OU" means AND, and the last row's connector is not used.
    connector = v("OPERADORLOGICO").trimmed().compare(QLatin1String("OU"), Qt::CaseInsensitive) == 0
                    ? QStringLiteral("OR")
                    : QStringLiteral("AND");
  }
  const QString extra = FFiltro->DoNeedCondition(IdFiltro);
  // The parentheses keep an OR among the rows from escaping the extra condition: "A OR B" with
  // extra "C" gives "(A OR B) AND C".
  if (!extra.isEmpty())
    result = result.isEmpty() ? extra : QStringLiteral("(%1) AND %2").arg(result, extra);
  // An empty result stays empty instead of becoming "()". BuildCondition relies on this to drop a
  // reference to a filter without conditions.
  if (!result.trimmed().isEmpty())
    result = QLatin1Char('(') + result + QLatin1Char(')');
  return result;
}

QString TDlgGFiltros::BuildClausulaByName(const QString& Descricao, bool OriginBased)
{
  // Set before building because GetColumnName reads it for every column. It is not restored
  // afterwards.
  FFiltro->OriginBased = OriginBased;
  const QString id = GetIdFiltro(Descricao);
  if (id.isEmpty())
    throw Exception(QString::fromUtf8("Nenhum filtro foi selecionado. "));
  return BuildClausula(id.toInt());
}

QString TDlgGFiltros::BuildCondition(TDataSet* DataSet, const QString& Campo, const QString& Operador,
                                     const QString& Valor, const QString& Operador2, const QString& Valor2)
{
  const QString op = Operador.trimmed().toUpper();
  // "[FILTRO]" is a pseudo field whose value is the name of another filter. Only "=" (include it)
  // and "<>" (negate it) make sense for it.
  if (Campo.compare(QLatin1String("[FILTRO]"), Qt::CaseInsensitive) == 0) {
    if (op != QLatin1String("=") && op != QLatin1String("<>"))
      throw GcInvalid(Campo, Operador, Valor);
    const QString id = GetIdFiltro(Valor);
    if (id.isEmpty())
      throw GcInvalid(Campo, Operador, Valor);
    const QString c = BuildClausula(id.toInt());
    // a reference to a filter without conditions adds none
    if (c.trimmed().isEmpty())
      return QString();
    return op == QLatin1String("<>") ? QStringLiteral("(NOT %1)").arg(c) : QStringLiteral("(%1)").arg(c);
  }
  // The value is the code of a stored SQL sentence, which becomes the subquery. This branch does
  // not pass through BuildComparison, so the specific messages of GetSentenceSQL reach the user.
  if (op == QLatin1String("IN") || op == QLatin1String("NOT IN")) {
    TField* f = DataSet ? DataSet->FindField(Campo) : nullptr;
    if (!f)
      throw GcInvalid(Campo, Operador, Valor);
    return QStringLiteral("(%1 %2 (%3))")
        .arg(GetColumnName(DataSet, Campo), op, GetSentenceSQL(f, Valor.trimmed(), true));
  }
  const QString first = BuildComparison(DataSet, Campo, Operador, Valor);
  // A second operator makes a range on the same field: ">=" 1 and "<=" 5 give "((F >= 1) AND (F <=
  // 5))".
  if (!Operador2.trimmed().isEmpty())
    return QStringLiteral("((%1) AND (%2))").arg(first, BuildComparison(DataSet, Campo, Operador2, Valor2));
  return QStringLiteral("(%1)").arg(first);
}

QString TDlgGFiltros::BuildComparison(TDataSet* DataSet, const QString& Field, const QString& Operator,
                                      const QString& Value)
{
  // Whatever Exception is raised inside, including one from MapComplementValue, is replaced by the
  // message naming the row's field, operator and value as they were stored.
  try {
    const int type = TypeOf(DataSet, Field);
    if (type == ftUnknown)
      throw GcInvalid(Field, Operator, Value);
    QString op = Operator.trimmed().toUpper();
    if (!GcValidOperator(op))
      throw GcInvalid(Field, Operator, Value);
    const QString column = GetColumnName(DataSet, Field);
    if (op == QLatin1String("IS NULL") || op == QLatin1String("IS NOT NULL"))
      return QStringLiteral("%1 %2").arg(column, op);
    // An SQL comparison with NULL is never true, so "= empty" on texts and dates becomes IS NULL
    // and "<> empty" IS NOT NULL. This comes before the mapping, so an empty value is not looked
    // up among the complement's labels.
    if (Value.isEmpty() && (GcIsText(type) || GcIsDate(type)) &&
        (op == QLatin1String("=") || op == QLatin1String("<>")))
      return QStringLiteral("%1 %2").arg(column, op == QLatin1String("=") ? QStringLiteral("IS NULL")
                                                                          : QStringLiteral("IS NOT NULL"));
    QString value = MapComplementValue(Field, Value);
    const bool like = op.endsWith(QLatin1String("LIKE"));
    // Dates leave here with every remaining operator, LIKE included; the macro conversion writes
    // the whole comparison.
    if (GcIsDate(type))
      return DateMacroToSQL(column, op, value, FFiltro->Dateformat);
    // Numbers go in unquoted, so the pattern must admit nothing but a sign and digits. Eighteen
    // digits always fit a 64-bit integer. An empty value counts as 0. With LIKE the value is a
    // pattern and is quoted further down instead.
    if (GcIsInteger(type) && !like) {
      value = value.trimmed();
      if (value.isEmpty())
        value = QStringLiteral("0");
      static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,18}$"));
      if (!whole.match(value).hasMatch())
        throw GcInvalid(Field, Operator, Value);
    } else if (GcIsDecimal(type) && !like) {
      // A decimal comma is accepted: "12,5" becomes "12.5". Thousands separators are not:
      // "1.234,5" becomes "1.234.5", which fails the pattern and raises.
      value = value.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
      if (value.isEmpty())
        value = QStringLiteral("0");
      static const QRegularExpression number(QStringLiteral("^-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
      if (!number.match(value).hasMatch())
        throw GcInvalid(Field, Operator, Value);
    } else if (type == ftBoolean && !like) {
      const QString b = value.trimmed().toUpper();
      if (b == QLatin1String("1") || b == QLatin1String("TRUE") || b == QLatin1String("SIM"))
        value = QStringLiteral("1");
      else if (b == QLatin1String("0") || b == QLatin1String("FALSE") || b == QString::fromUtf8("NÃO") ||
               b == QLatin1String("NAO") || b.isEmpty())
        value = QStringLiteral("0");
      else
        throw GcInvalid(Field, Operator, Value);
    } else {
      // texts, and every other kind of value, go in as quoted literals
      value = GcQuoted(value);
    }
    return QStringLiteral("%1 %2 %3").arg(column, op, value);
  } catch (const Exception&) {
    throw GcInvalid(Field, Operator, Value);
  }
}

QString TDlgGFiltros::GetColumnName(TDataSet* DataSet, const QString& Field) const
{
  TField* f = DataSet ? DataSet->FindField(Field) : nullptr;
  QString table, column;
  if (f)
    SplitFieldOrigin(f, table, column);
  // Without a field, or when its origin yields no column, the uppercased field name serves as the
  // column.
  if (column.isEmpty())
    column = Field.toUpper();
  // The table prefix needs all three: OriginBased, a known table, and a data set that is a query
  // or client data set. A null DataSet simply fails both casts.
  const bool query = dynamic_cast<TQuery*>(DataSet) || dynamic_cast<TClientDataSet*>(DataSet);
  if (FFiltro->OriginBased && !table.isEmpty() && query)
    return table + QLatin1Char('.') + column;
  return column;
}

QString TDlgGFiltros::MapComplementValue(const QString& Field, const QString& Value) const
{
  const TComplemento* found = nullptr;
  for (const TComplemento& c : FFiltro->Complementos())
    if (c.Campo == Field)
      found = &c;
  // Report complements may be registered as "table.field" instead of the name used in the
  // condition, so the group item's two parts are tried when the direct match fails.
  if (!found && !FFiltro->TipoRelatorio.isEmpty())
    if (TGroupItem* g = FFiltro->AvailableFields().FindGroupItem(Field))
      for (const TComplemento& c : FFiltro->Complementos())
        if (c.Campo == g->TableName + QLatin1Char('.') + g->FieldName)
          found = &c;
  if (!found || !found->TemValores)
    return Value;
  QStringList exibir, valores;
  SplitText(found->ValoresExibir, QLatin1Char(';'), exibir);
  SplitText(found->Valores, QLatin1Char(';'), valores);
  // Labels and stored values pair up by position: with "Ativo;Inativo" and "A;I", the value
  // "inativo" gives "I". SplitText keeps empty pieces between separators, so the positions stay
  // aligned. A label without a counterpart does not match and ends in the exception below.
  for (int i = 0; i < exibir.size(); ++i)
    if (exibir.at(i).compare(Value, Qt::CaseInsensitive) == 0 && i < valores.size())
      return valores.at(i);
  throw Exception(QStringLiteral("Existem valores invalidos na montagem do filtro."));
}

QString TDlgGFiltros::GetSentenceSQL(TField* Field, const QString& Code, bool Qualify)
{
  const QVariant v =
      ExecSQLValorDB(FDatabase,
                     QStringLiteral("select SENTENCA from GCONSSQL(NOLOCK) where CODCOLIGADA IN (0, "
                                    ":CODCOLIGADA) and APLICACAO = :APLICACAO and CODSENTENCA = "
                                    ":CODSENTENCA "),
                     {QXSApplication()->GetCodColigada(), QXSApplication()->GetCodSistema(), Code}, QVariant());
  if (v.isNull())
    throw Exception(QString::fromUtf8("Sentença SQL \"%1\" não encontrada.").arg(Code));
  QString sql = v.toString();
  // The sentence must give one column of the field's type.
  {
    // Runs the sentence cut at its first WHERE with a condition that is never true, to learn its
    // columns without fetching rows. Cutting there also removes the parameter markers that follow.
    // If this shortened form cannot be opened, q stays null and the check is skipped; the
    // exceptions for a wrong column are raised outside the try, so they are not swallowed.
    QString check = sql.toUpper();
    const int where = check.indexOf(QLatin1String("WHERE"));
    if (where >= 0)
      check.truncate(where);
    check += QStringLiteral(" where 0=1");
    std::unique_ptr<TQXSQuery> q;
    try {
      q = OpenSQLQueryDB(FDatabase, check, {});
    } catch (const Exception&) {
    }
    if (q) {
      if (q->FieldCount() > 1)
        throw Exception(QString::fromUtf8("A sentença SQL \"%1\" usada retorna mais de um campo.").arg(Code));
      if (q->FieldCount() == 1 && GcCategory(q->Fields()->Fields(0)->DataType) != GcCategory(Field->DataType))
        throw Exception(QString::fromUtf8("O tipo do campo \"%1\" é diferente do campo retornado na sentença SQL "
                                          "\"%2\".")
                            .arg(Field->DisplayName(), Code));
    }
  }
  TDataSet* data = Field->DataSet();
  // markers outside quoted literals
  auto marcas = [](const QString& Text) {
    QStringList names;
    TParams::ParseSQL(Text, names);
    return names;
  };
  const QStringList names = marcas(sql);
  for (const QString& name : names) {
    TField* f = data ? data->FindField(name) : nullptr;
    // Markers without a matching field, or whose field has no origin, stay in the text and are
    // asked of the user below.
    if (!f || f->Origin.isEmpty())
      continue;
    QString origin = f->Origin;
    // Drops the eight characters of the prefix, dot included, leaving the rest of the origin.
    if (origin.startsWith(QLatin1String("ZOVIZER."), Qt::CaseInsensitive))
      origin = origin.mid(8);
    // The word boundary keeps ":COD" from matching the start of ":CODCOLIGADA". Replacing a marker
    // by a column ties the subquery to the row of the outer query: ":CODIGO" with origin
    // "T.CODIGO" becomes T.CODIGO.
    const QRegularExpression one(QStringLiteral(":%1\\b").arg(QRegularExpression::escape(name)),
                                 QRegularExpression::CaseInsensitiveOption);
    sql.replace(one, Qualify ? origin : f->FieldName);
  }
  // the others are asked of the user
  if (!marcas(sql).isEmpty()) {
    const QString titulo =
        ExecSQLValorDB(FDatabase,
                       QStringLiteral("select TITULO from GCONSSQL where CODCOLIGADA IN (0, :CODCOLIGADA) and "
                                      "APLICACAO = :APLICACAO and CODSENTENCA = :CODSENTENCA "),
                       {QXSApplication()->GetCodColigada(), QXSApplication()->GetCodSistema(), Code}, QVariant())
            .toString()
            .trimmed();
    sql = ResolveConsSQLParams(sql, titulo.isEmpty() ? Code : Code + QStringLiteral(" - ") + titulo, nullptr);
  }
  // A marker still present after the prompt means a parameter was left unfilled; raising here
  // keeps an unresolved marker out of the finished condition.
  if (!marcas(sql).isEmpty())
    throw Exception(QString::fromUtf8("Todos os parâmetros devem ser preenchidos!"));
  return sql;
}
