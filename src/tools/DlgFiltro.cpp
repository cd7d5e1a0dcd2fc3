/*
 * Runs the user filter of one table: it opens the stored-filter dialog through an installed host,
 * keeps the resulting condition, and builds the SELECT of the filter's report. Execute and
 * GetClausula first check TableInSelect, parse the complementary fields and settle the user, then
 * leave the work to the host. BuildReportSQL and ShowFieldChooser load the report groups before
 * creating a TfmDlgCmp, which reads and fills those groups. The report query uses the Clausula
 * left by the last run, so that has to be set first.
 */
#include "DlgFiltro.h"
#include "QXSDBChild.h"
#include "DlgCmp.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include "uSQL.h"

namespace {
TFilterDialogHost* GHost = nullptr;
}

TFilterDialogHost* FilterDialogHost() { return GHost; }

// Returns the previous host so that a caller can put it back; null uninstalls. The pointer is only
// stored here, so whoever installs a host has to keep it alive.
TFilterDialogHost* SetFilterDialogHost(TFilterDialogHost* Host)
{
  TFilterDialogHost* old = GHost;
  GHost = Host;
  return old;
}

void SplitByChar(const QString& Text, QChar Char, QStringList& List) { List = Text.split(Char); }

// "STATUS:A;B,Ativo;Baixado*TAB" gives MasterTable "TAB", Campo "STATUS", Valores "A;B" and
// ValoresExibir "Ativo;Baixado". The "*" part is cut off first so that it does not end up in the
// display values.
TComplemento ParseComplemento(const QString& Linha)
{
  TComplemento c;
  QStringList pieces;
  SplitByChar(Linha, QLatin1Char('*'), pieces);
  QString rest = Linha;
  // Only a single "*" separates a master table; with none or several the line is taken whole.
  if (pieces.size() == 2) {
    c.MasterTable = pieces.at(1);
    rest = pieces.at(0);
  }
  SplitByChar(rest, QLatin1Char(':'), pieces);
  if (pieces.size() == 2) {
    c.Campo = pieces.at(0);
    QStringList values;
    SplitByChar(pieces.at(1), QLatin1Char(','), values);
    c.Valores = values.value(0);
    c.ValoresExibir = values.value(1);
    c.TemValores = true;
    c.TemLista = true;
    return c;
  }
  // Without a value list, "COD,NOME,CIDADE" gives Campo "COD" and the other two as Nomes.
  SplitByChar(rest, QLatin1Char(','), pieces);
  c.Campo = pieces.value(0);
  c.Nomes = pieces.mid(1);
  return c;
}

TDlgFiltro::TDlgFiltro(QObject* Owner) : QObject(Owner) {}

TDlgFiltro::~TDlgFiltro() = default;

// A DataSource wins even if it has no dataset; otherwise the nearest enclosing list is used. Can
// return null.
TDataSet* TDlgFiltro::DataSet() const
{
  if (DataSource)
    return DataSource->DataSet();
  // the filter of a list without a source of its own offers the list's fields
  for (QObject* o = parent(); o; o = o->parent())
    if (auto* lista = qobject_cast<TfQXSDBChild*>(o))
      return lista->GetDataSet();
  return nullptr;
}

void TDlgFiltro::ParseComplementos()
{
  // Parsed once: later changes to CamposComplementares have no effect while parsed entries exist.
  if (!FComplementos.empty())
    return;
  for (const QString& linha : CamposComplementares)
    FComplementos.push_back(ParseComplemento(linha));
}

bool TDlgFiltro::CheckTableInSelect()
{
  if (!TableInSelect.isEmpty())
    return true;
  MessageDlg(QString::fromUtf8("A propriedade \"TableInSelect\" deve ser definida, pois é a referência individual do "
                               "conjunto de filtros que se deseja usar."),
             mtError, mbOK);
  return false;
}

void TDlgFiltro::DefaultUser()
{
  if (User.isEmpty())
    User = PlenorbQX()->CodUsuario;
}

bool TDlgFiltro::Execute()
{
  if (!CheckTableInSelect())
    return false;
  ParseComplementos();
  DefaultUser();
  TDataSet* data = DataSet();
  if (data)
    data->DisableControls();
  // The destructor turns the controls back on at every exit, including an exception from the host.
  struct Enable {
    TDataSet* D;
    ~Enable()
    {
      if (D)
        D->EnableControls();
    }
  } enable{data};
  // One arg call with all four values, so a "%1" inside a value is not replaced in turn.
  FComponentId = QStringLiteral("%1.%2.%3.%4")
                     .arg(CodColigada, CodAplicacao, parent() ? parent()->objectName() : QString(), objectName());
  if (OnComponentId)
    OnComponentId(FComponentId);

  TFilterDialogHost* host = FilterDialogHost();
  if (!host) {
    // Without the stored-filter dialog nothing can be applied.
    Clausula.clear();
    return false;
  }
  QString clausula, nome;
  int id = 0;
  const TFilterDialogHost::TResult r = host->Execute(this, clausula, nome, id);
  // After frConfig the condition in force stays as it was.
  if (r != TFilterDialogHost::frConfig)
    Clausula = clausula;
  switch (r) {
  case TFilterDialogHost::frApplied:
    FilterName = nome;
    IdFiltro = id;
    return true;
  case TFilterDialogHost::frConfig: return true;
  case TFilterDialogHost::frTodos:
    // Showing everything means no condition, whatever the host returned.
    Clausula.clear();
    FilterName = QStringLiteral("Todos");
    IdFiltro = 0;
    return true;
  case TFilterDialogHost::frClosed: break;
  }
  return false;
}

// Never lets an Exception out: an empty result can mean no condition, no table, no host or a
// failure.
QString TDlgFiltro::GetClausula(int Id, bool UseOrigin)
{
  if (!CheckTableInSelect())
    return QString();
  ParseComplementos();
  DefaultUser();
  // UseOrigin can only switch OriginBased off, and the change stays for later calls.
  OriginBased = OriginBased && UseOrigin;
  TFilterDialogHost* host = FilterDialogHost();
  if (!host)
    return QString();
  try {
    return host->BuildClausula(this, Id);
  } catch (const Exception&) {
    return QString();
  }
}

// Rebuilds the groups in ORDEM order, which also decides the sort order of the report. Rows whose
// CAMPO is "[FILTRO]" are not groups.
void TDlgFiltro::LoadReportGroups(int Id)
{
  FReportGroups.Clear();
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM GCONDICAO WHERE\n(CODCOLIGADA = :1) AND\n(IDFILTRO = :2)\nORDER BY "
                                  "ORDEM"),
                   {CodColigada.toInt(), Id});
  for (; !q->Eof(); q->Next()) {
    const QString campo = q->FieldByName(QStringLiteral("CAMPO"))->AsString();
    if (campo == QLatin1String("[FILTRO]"))
      continue;
    TGroupItem* g = FReportGroups.Add();
    g->Description = campo;
    g->Title = q->FieldByName(QStringLiteral("TITULO"))->AsInteger() != 0;
    g->Total = q->FieldByName(QStringLiteral("TOTAL"))->AsInteger() != 0;
    g->ForceNewPage = q->FieldByName(QStringLiteral("AVANCAPAGINA"))->AsInteger() != 0;
    g->BreakMask = q->FieldByName(QStringLiteral("QUEBRA"))->AsString();
    // Table, column and type come from the available field of that name; without one the group
    // keeps no table, and BuildReportSQL joins none for it.
    if (TGroupItem* a = FAvailableFields.FindGroupItem(campo)) {
      g->TableName = a->TableName;
      g->FieldName = a->FieldName;
      g->DataType = a->DataType;
    }
  }
}

void TDlgFiltro::BuildReportSQL(int Id)
{
  IdFiltro = Id;
  ReportFormulaFields.clear();
  LoadReportGroups(Id);
  QStringList tabelas;
  for (int i = 0; i < FReportGroups.Count(); ++i) {
    const QString t = FReportGroups.GetItem(i)->TableName;
    if (!t.isEmpty() && t.compare(TableInSelect, Qt::CaseInsensitive) != 0 && !tabelas.contains(t))
      tabelas << t;
  }
  TJoinControl join;
  TfmDlgCmp chooser(this, Id);
  ChosenFields = chooser.ChosenEntries();
  QStringList grupo;
  chooser.GroupSelectItems(grupo);
  QStringList select;
  // Group fields come first, then the chosen entries.
  const QStringList all = grupo + ChosenFields;
  for (int i = 0; i < all.size(); ++i) {
    const QString e = all.at(i);
    const int f = e.indexOf(QLatin1String("F:"));
    if (f >= 0) {
      // Formulas are not selected, only remembered with their place among all entries. T.A, F:7,
      // T.B selects T.A and T.B and records ("7", 1).
      ReportFormulaFields.append({e.mid(f + 2), i});
      continue;
    }
    select << e;
  }
  ChosenFieldsText = all.join(QStringLiteral(", "));
  QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ");
  join.SetTableName(TableInSelect);
  join.SetListTableName(chooser.ChosenTables() + tabelas);
  join.SetActive(true);
  // With no join text the main table stands alone after FROM.
  sql += join.FromText().isEmpty() ? TableInSelect : join.FromText();
  if (!Clausula.trimmed().isEmpty())
    sql += QStringLiteral(" WHERE ") + Clausula;
  QStringList ordem;
  // Sorting by the group fields in group order brings the rows of each group together.
  for (int i = 0; i < FReportGroups.Count(); ++i)
    ordem << FReportGroups.GetItem(i)->QualifiedName();
  if (!ordem.isEmpty())
    sql += QStringLiteral(" ORDER BY ") + ordem.join(QLatin1Char(','));
  ReportSQL = sql;
}

// The choice is stored only on OK; the dialog result is returned either way.
int TDlgFiltro::ShowFieldChooser(int Id)
{
  LoadReportGroups(Id);
  TfmDlgCmp chooser(this, Id);
  const int r = chooser.ShowModal();
  if (r == mrOk)
    chooser.Save();
  return r;
}

// Both lists run in parallel, index by index. The items still belong to FAvailableFields.
void TDlgFiltro::ListReportFields(QStringList& List, QList<TGroupItem*>* Items)
{
  List.clear();
  if (Items)
    Items->clear();
  for (int i = 0; i < FAvailableFields.Count(); ++i) {
    List << FAvailableFields.GetItem(i)->Description;
    if (Items)
      Items->append(FAvailableFields.GetItem(i));
  }
}

void TDlgFiltro::DoLoad(int Id)
{
  if (OnLoad)
    OnLoad(this, Id);
}

// OnLoad fires before the condition is asked for, and only when a handler for the condition
// exists.
QString TDlgFiltro::DoNeedCondition(int Id)
{
  if (!OnNeedCodition)
    return QString();
  DoLoad(Id);
  QString condition;
  OnNeedCodition(condition);
  return condition;
}
