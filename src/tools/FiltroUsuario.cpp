/*
 * Applies the stored filter that GFILTROUSUARIO assigns to a user for a table, both when reading
 * and when saving. GetFiltroRestricaoUsuario has the filter dialog turn the conditions into an SQL
 * clause, while RecordFitsRestriction has FuRecordCheck evaluate the same GCONDICAO rows in memory
 * against the current record. Both start from RestrictionFilterId, where a negative id means no
 * restriction. Both refuse on failure: the clause becomes (1 = 0) and the record check throws. The
 * two ways must agree, so a change to an operator's meaning here has to match the clause builder.
 */
#include "FiltroUsuario.h"
#include "QXSLeituras.h"
#include "DlgFiltro.h"
#include "DlgGFiltros.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneral.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>
#include <optional>

namespace {

// Stands in CODUSUARIO of GFILTROS, in place of a user code, to mark restriction filters.
const QString kFuRestricao = QStringLiteral("<restricao>");

// A function-local static exists from its first use, whatever the initialisation order; the
// reference lets SetRestrictionDataSetFinder replace it.
TRestrictionDataSetFinder& FuFinder()
{
  static TRestrictionDataSetFinder finder;
  return finder;
}

int FuColigada() { return QXSApplication()->GetCodColigada(); }

// An explicit user wins, then the application's logged user, then the one PlenorbQX holds.
QString FuUser(const QString& User)
{
  if (!User.isEmpty())
    return User;
  const QString logged = QXSApplication()->GetCodUsuario();
  return logged.isEmpty() ? PlenorbQX()->CodUsuario : logged;
}

// The registered finder takes precedence over the caller's data set, which is only the fallback.
// The result can be null.
TDataSet* FuDataSet(const QString& Tabela, TDataSet* Given)
{
  TDataSet* d = FuFinder() ? FuFinder()(Tabela) : nullptr;
  return d ? d : Given;
}

// Whether the filter row the restriction names is there to be built.
bool FuFilterExists(int Id)
{
  // Needed because a missing filter must fail, whereas an existing one without conditions
  // restricts nothing.
  return ExistsSQL(QStringLiteral("SELECT ID FROM GFILTROS WHERE CODCOLIGADA = :1 AND ID = :2"), {FuColigada(), Id});
}

Exception FuUnchecked(const QString& Why)
{
  return Exception(QString::fromUtf8("Essas informações não podem ser salvas!\r\rSuas permissões (filtro por usuário) "
                                     "não puderam ser verificadas:\r%1")
                       .arg(Why));
}

// Tests the current record of a data set against the condition rows of a stored
// filter, with the meaning the clause builder gives them in SQL.
class FuRecordCheck {
public:
  FuRecordCheck(const QString& Tabela, TDataSet* Data) : FTabela(Tabela), FData(Data) {}

  // Empty when the filter has no condition.
  std::optional<bool> Filter(int Id)
  {
    // A [FILTRO] row makes Filter call itself, so each level passes its id through this guard,
    // with FExpanding shared between the levels.
    const TFilterExpansion expansao(FExpanding, Id);
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM GCONDICAO WHERE (CODCOLIGADA = :1) AND (IDFILTRO = :2) "
                                         "ORDER BY ORDEM"),
                          {FuColigada(), Id});
    // AND binds before OR, as in SQL; a row's connector joins it with the next row that
    // gives a condition
    std::optional<bool> any;
    // The running AND group; any collects the groups already closed by an OR. For A OU B E C with
    // true, true, false: B closes the first group (any = true) and opens a new one, C turns that
    // to false, and the result is true.
    std::optional<bool> all;
    bool orNext = false;
    for (; !q->Eof(); q->Next()) {
      auto v = [&](const char* Name) { return q->FieldByName(QLatin1String(Name))->AsString(); };
      const std::optional<bool> r = Row(v("CAMPO"), v("OPERADOR"), v("VALOR"), v("OPERADOR2"), v("VALOR2"));
      if (r) {
        if (!all)
          all = *r;
        else if (orNext) {
          any = any.value_or(false) || *all;
          all = *r;
        } else
          all = *all && *r;
      }
      // Whatever is not OU, an empty connector included, counts as AND.
      orNext = v("OPERADORLOGICO").trimmed().compare(QLatin1String("OU"), Qt::CaseInsensitive) == 0;
    }
    // The last group is still open after the loop. With no group at all the result stays empty,
    // which is not the same as false.
    if (all)
      any = any.value_or(false) || *all;
    return any;
  }

private:
  std::optional<bool> Row(const QString& Campo, const QString& Op, const QString& Valor, const QString& Op2,
                          const QString& Valor2)
  {
    const QString op = Op.trimmed().toUpper();
    if (Campo.compare(QLatin1String("[FILTRO]"), Qt::CaseInsensitive) == 0) {
      const int id = FilterByName(Valor);
      // An unknown filter name raises an error instead of being skipped, since skipping it would
      // loosen the restriction.
      if (id < 0 || (op != QLatin1String("=") && op != QLatin1String("<>")))
        throw Invalid(Campo, Op, Valor);
      const std::optional<bool> r = Filter(id);
      // A nested filter without conditions drops out of the combination, even under <>, rather
      // than counting as true or false.
      if (!r)
        return r;
      return op == QLatin1String("<>") ? !*r : *r;
    }
    bool r = Compare(Campo, op, Valor);
    // The second comparison narrows the first: >= 10 with <= 20 accepts 15. It is not evaluated
    // when the first fails, so a bad second value then goes unnoticed.
    if (!Op2.trimmed().isEmpty())
      r = r && Compare(Campo, Op2.trimmed().toUpper(), Valor2);
    return r;
  }

  // Looks for a restriction filter of that name first and then for a shared one without a user; -1
  // means neither exists.
  int FilterByName(const QString& Descricao)
  {
    const QString base = QStringLiteral(
        "SELECT ID FROM GFILTROS WHERE CONVERTIDO = 'W32' AND CODCOLIGADA = :1 AND CODAPLICACAO = :2 "
        "AND TABELA = :3 AND DESCRICAO = :4 AND ");
    const QVariantList values{FuColigada(), QXSApplication()->GetCodSistema(), FTabela, Descricao};
    QVariant v =
        ExecSQLValor(base + QStringLiteral("CODUSUARIO = :5"), values + QVariantList{kFuRestricao}, QVariant());
    if (v.isNull())
      v = ExecSQLValor(base + QStringLiteral("CODUSUARIO IS NULL"), values, QVariant());
    return v.isNull() ? -1 : v.toInt();
  }

  static Exception Invalid(const QString& Campo, const QString& Op, const QString& Valor)
  {
    return Exception(InvalidConditionMessage(Campo, Op, Valor));
  }

  // An unknown operator throws here, and Compare rewords the error to name the whole condition.
  template <typename T> static bool Order(const QString& Op, const T& A, const T& B)
  {
    if (Op == QLatin1String("="))
      return A == B;
    if (Op == QLatin1String("<>"))
      return A != B;
    if (Op == QLatin1String(">"))
      return A > B;
    if (Op == QLatin1String("<"))
      return A < B;
    if (Op == QLatin1String(">="))
      return A >= B;
    if (Op == QLatin1String("<="))
      return A <= B;
    throw Exception(QString::fromUtf8("Operador inválido: %1").arg(Op));
  }

  // Builds an anchored pattern in which characters other than % and _ are literal: A.B% becomes
  // ^A\.B.*$, which matches a.b1 but not axb1.
  static bool Like(const QString& Text, const QString& Pattern)
  {
    QString re;
    for (QChar c : Pattern)
      re += c == QLatin1Char('%')   ? QStringLiteral(".*")
            : c == QLatin1Char('_') ? QStringLiteral(".")
                                    : QRegularExpression::escape(QString(c));
    return QRegularExpression(QStringLiteral("^") + re + QStringLiteral("$"),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption)
        .match(Text)
        .hasMatch();
  }

  bool Compare(const QString& Campo, const QString& Op, const QString& Valor)
  {
    TField* f = FData ? FData->FindField(Campo) : nullptr;
    if (!f)
      throw Exception(QString::fromUtf8("Campo %1 não encontrado.").arg(Campo));
    const TFieldType t = f->DataType;
    const bool text = t == ftString || t == ftFixedChar || t == ftWideString || t == ftMemo;
    // An empty text counts as null, so IS NULL accepts both.
    const bool empty = f->IsNull() || (text && f->AsString().isEmpty());
    if (Op == QLatin1String("IS NULL"))
      return empty;
    if (Op == QLatin1String("IS NOT NULL"))
      return !empty;
    const bool date = t == ftDate || t == ftDateTime;
    // Comparing a text or date with an empty value asks whether the field is empty. Numbers do not
    // take this branch; for them an empty value is 0 further down.
    if (Valor.isEmpty() && (text || date) && (Op == QLatin1String("=") || Op == QLatin1String("<>")))
      return Op == QLatin1String("=") ? empty : !empty;
    // A null field satisfies neither LIKE nor NOT LIKE.
    if (Op == QLatin1String("LIKE") || Op == QLatin1String("NOT LIKE"))
      return !f->IsNull() && Like(f->AsString(), Valor) == (Op == QLatin1String("LIKE"));
    if (Op == QLatin1String("IN") || Op == QLatin1String("NOT IN"))
      throw Invalid(Campo, Op, Valor);
    if (f->IsNull())
      return false;  // as SQL compares a null
    try {
      switch (t) {
      case ftSmallint:
      case ftInteger:
      case ftWord:
      case ftLargeint:
      case ftAutoInc: {
        bool ok = true;
        // ok starts true because an empty value is taken as 0 without parsing; a partly numeric
        // value such as 12a is refused.
        const qint64 v = Valor.trimmed().isEmpty() ? 0 : Valor.trimmed().toLongLong(&ok);
        if (!ok)
          throw Invalid(Campo, Op, Valor);
        return Order(Op, f->AsLargeInt(), v);
      }
      case ftFloat:
      case ftCurrency:
      case ftBCD: {
        bool ok = true;
        // Accepts a decimal comma, so 12,5 reads as 12.5.
        const QString s = QString(Valor).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
        const double v = s.isEmpty() ? 0 : s.toDouble(&ok);
        if (!ok)
          throw Invalid(Campo, Op, Valor);
        // compared to the ten-thousandth, as money is kept
        return Order(Op, qRound64(f->AsFloat() * 10000.0), qRound64(v * 10000.0));
      }
      case ftDate:
      case ftDateTime: {
        QDate from, to;
        // The value becomes a range whose end is exclusive. If it covers 10 March, from is the
        // 10th and to the 11th: a record of the 10th at 15:30 satisfies =, >= and <=, but not > or
        // <.
        DateMacroRange(Valor, from, to);
        const QDateTime d = f->AsDateTime();
        const QDateTime a = from.startOfDay(), b = to.startOfDay();
        if (Op == QLatin1String("="))
          return d >= a && d < b;
        if (Op == QLatin1String("<>"))
          return d < a || d >= b;
        if (Op == QLatin1String(">"))
          return d >= b;
        if (Op == QLatin1String("<"))
          return d < a;
        if (Op == QLatin1String(">="))
          return d >= a;
        if (Op == QLatin1String("<="))
          return d < b;
        throw Invalid(Campo, Op, Valor);
      }
      case ftBoolean: {
        const QString b = Valor.trimmed().toUpper();
        bool v;
        if (b == QLatin1String("1") || b == QLatin1String("TRUE") || b == QLatin1String("SIM"))
          v = true;
        else if (b == QLatin1String("0") || b == QLatin1String("FALSE") || b == QString::fromUtf8("NÃO") ||
                 b == QLatin1String("NAO") || b.isEmpty())
          v = false;
        else
          throw Invalid(Campo, Op, Valor);
        return Order(Op, int(f->AsBoolean()), int(v));
      }
      default: {
        // texts compare without regard to case, as the database does
        const int c = f->AsString().compare(Valor, Qt::CaseInsensitive);
        // The sign of the comparison is tested against 0 with the same operator: abc against ABD
        // gives a negative number, so < holds.
        return Order(Op, c, 0);
      }
      }
    } catch (const Exception&) {
      // Gives errors from parsing, date macros and operators the same message, with the field,
      // operator and value.
      throw Invalid(Campo, Op, Valor);
    }
  }

  QString FTabela;
  // Not owned; the check reads whichever record is current. Null is accepted until a field is
  // needed, and then Compare throws.
  TDataSet* FData;
  QList<int> FExpanding;
};

}  // namespace

// Returns the previous finder so that a caller can put it back.
TRestrictionDataSetFinder SetRestrictionDataSetFinder(TRestrictionDataSetFinder Finder)
{
  TRestrictionDataSetFinder old = FuFinder();
  FuFinder() = std::move(Finder);
  return old;
}

namespace {
// Shared by the function that stores the rows and the one that reads them. The column order
// matters, as RestrictionFilterId takes the table from position 0 and the id from position 1.
const QString kRestricoesDoUsuario =
    QStringLiteral("SELECT TABELA, IDFILTRO FROM GFILTROUSUARIO WHERE CODUSUARIO = :1 AND CODCOLIGADA = :2");
}  // namespace

QVariantList RestrictionOwner(const QString& User) { return {FuUser(User), FuColigada()}; }

// Hands over an empty row list, in which RestrictionFilterId finds no table and so answers -1.
void NoRestrictionsInOperation(const QString& User)
{
  GuardaLinhasDaOperacao(kRestricoesDoUsuario, RestrictionOwner(User), {});
}

// The marks enter the text as they are, so they must be parameter markers or SQL expressions: :1
// and :2 give CODUSUARIO = :1 AND CODCOLIGADA = :2.
QString RestrictionsExistColumn(const QString& UserMark, const QString& ColigadaMark)
{
  return QStringLiteral(
             "CASE WHEN EXISTS (SELECT 1 FROM GFILTROUSUARIO WHERE CODUSUARIO = %1 AND CODCOLIGADA = %2) "
             "THEN 1 ELSE 0 END")
      .arg(UserMark, ColigadaMark);
}

int RestrictionFilterId(const QString& Tabela, const QString& User)
{
  // an operation reads the user's restrictions of all tables at once (one per table)
  if (TLeiturasOperacao::Ativa()) {
    // Here the table is matched in memory, by exact case. A null id and a missing row both mean no
    // restriction.
    const QList<QVariantList> linhas = LinhasDaOperacao(kRestricoesDoUsuario, RestrictionOwner(User));
    for (const QVariantList& l : linhas)
      if (l.size() > 1 && l.at(0).toString() == Tabela)
        return l.at(1).isNull() ? -1 : l.at(1).toInt();
    return -1;
  }
  return ValorDaOperacao(QStringLiteral("SELECT IDFILTRO FROM GFILTROUSUARIO WHERE TABELA = :1 AND CODUSUARIO = :2 AND "
                                        "CODCOLIGADA = :3"),
                         {Tabela, FuUser(User), FuColigada()}, -1)
      .toInt();
}

// An empty Clause means no restriction. An Exception does not leave this function: it turns into
// the (1 = 0) clause, and Error, if given, receives the text.
void GetFiltroRestricaoUsuario(const QString& Tabela, bool UseOrigin, const QString& DateFormat, QString& Clause,
                               const QString& User, TDataSet* DataSet, QString* Error)
{
  Clause.clear();
  int id = -1;
  try {
    // Inside the try so that a failed lookup also closes access instead of looking like no
    // restriction.
    id = RestrictionFilterId(Tabela, User);
    if (id < 0)
      return;
    if (!FuFilterExists(id))
      throw Exception(QString::fromUtf8("O filtro de restrição %1 não existe.").arg(id));
    TDataSet* data = FuDataSet(Tabela, DataSet);
    if (!data)
      throw Exception(QString::fromUtf8("Tabela %1 sem dados registrados para o filtro de restrição.").arg(Tabela));
    TDlgFiltro filtro;
    TDataSource source;
    source.SetDataSet(data);
    filtro.DataSource = &source;
    filtro.TableInSelect = Tabela;
    filtro.CodAplicacao = QXSApplication()->GetCodSistema();
    filtro.User = kFuRestricao;
    filtro.CodColigada = QString::number(FuColigada());
    filtro.Dateformat = DateFormat;
    // The origin is used only if both the component's own setting and the caller allow it.
    filtro.OriginBased = filtro.OriginBased && UseOrigin;
    filtro.ParseComplementos();
    TDlgGFiltros dialog(&filtro);
    dialog.User = kFuRestricao;
    dialog.Tag = -1;
    const QString c = dialog.BuildClausula(id).trimmed();
    // The parentheses keep an OR inside the filter from escaping when the clause is joined to
    // others: (A = 1 OR B = 2) AND C = 3.
    if (!c.isEmpty())
      Clause = QLatin1Char('(') + c + QLatin1Char(')');
  } catch (const Exception& E) {
    // a restriction that cannot be built lets nothing through
    Clause = QStringLiteral("(1 = 0)");
    if (Error)
      *Error = E.Message();
  }
}

// Returns false only for a record that was checked and refused; a check that cannot be completed
// throws instead.
bool RecordFitsRestriction(const QString& Tabela, TDataSet* DataSet)
{
  const int id = RestrictionFilterId(Tabela);
  if (id < 0)
    return true;
  try {
    if (!FuFilterExists(id))
      throw Exception(QString::fromUtf8("O filtro de restrição %1 não existe.").arg(id));
    FuRecordCheck check(Tabela, DataSet);
    // A filter without conditions gives no verdict, which counts as fitting.
    return check.Filter(id).value_or(true);
  } catch (const Exception& E) {
    throw FuUnchecked(E.Message());
  }
}

// Lists each CAMPO once, one per line, for the refusal message. A nested filter shows up as
// [FILTRO], not as the fields it tests.
QString GetRestrictionFields(const QString& Tabela)
{
  QStringList campos;
  const int id = RestrictionFilterId(Tabela);
  ForEachSQLRecord(QStringLiteral("SELECT * FROM GCONDICAO WHERE CODCOLIGADA = :0 AND IDFILTRO = :1"),
                   {FuColigada(), id}, [&](TDataSet* q) {
                     const QString c = q->FieldByName(QStringLiteral("CAMPO"))->AsString();
                     if (!campos.contains(c))
                       campos << c;
                   });
  return campos.join(QLatin1Char('\n'));
}

// Returning normally means the record may be saved. Message replaces only the refusal text; the
// error for a check that could not be completed passes through unchanged.
void ValidaFiltroUsuario(const QString& Tabela, TDataSet* DataSet, const QString& Message)
{
  if (RecordFitsRestriction(Tabela, DataSet))
    return;
  if (!Message.isEmpty())
    throw Exception(Message);
  throw Exception(QString::fromUtf8("Essas informações não podem ser salvas!\r\rSuas permissões (filtro por usuário) "
                                    "restringem o acesso a esses dados.\rOs possíveis campos que estão bloqueando esta "
                                    "operação são:\r\r%1")
                      .arg(GetRestrictionFields(Tabela)));
}
