/*
 * Applies stored field preferences and database captions to datasets. RegisterDataSet hooks a
 * dataset's OnNewRecord and BeforePost; the hooks go field by field through GetFieldPreferences,
 * which turns a field's origin into table and column and loads that table's rows from GPREFCAMPOS
 * on first use. Edited preferences stay in memory until saved, and Clear takes the hooks off and
 * drops what was loaded. Captions come separately from GCAMPOS through a cache per database, by
 * way of a source given to TField at startup. GetControlField leads from a data control to its
 * field.
 */
#include "QXSDictionary.h"
#include <vector>
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSGeneral.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "QXSSQLUtils.h"
#include "db/TTable.h"
#include "db/TDatabase.h"
#include "db/TDBDataSet.h"
#include "db/TSqlBackend.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QHash>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <algorithm>

// ---------------------------------------------------------------------------

void TFieldPreferences::SetRequired(bool Value)
{
  FRequired = Value;
  // Raised even when the value stays the same, and lowered by a successful Save. The collection is
  // used without a test, so it must outlive its items.
  FCollection->Modified = true;
}

void TFieldPreferences::SetDefaultValue(const QString& Value)
{
  FDefaultValue = Value;
  FCollection->Modified = true;
}

TFieldPreferences* TFieldCollection::Add()
{
  // Each item has its own allocation, so pointers handed out here and by Find survive the growth
  // of the vector; Delete ends the one it removes.
  FItems.push_back(std::make_unique<TFieldPreferences>(this));
  return FItems.back().get();
}

void TFieldCollection::Delete(int Index) { FItems.erase(FItems.begin() + Index); }

TFieldPreferences* TFieldCollection::Find(const QString& FieldName) const
{
  for (const auto& f : FItems)
    if (f->FieldName == FieldName)
      return f.get();
  return nullptr;
}

// ---------------------------------------------------------------------------

namespace {

// Table names go into statements as they are: only plain identifiers are taken.
bool IsIdentifier(const QString& Name)
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
  return re.match(Name).hasMatch();
}

std::vector<std::function<QObject*(QObject*)>>& ControlRedirects()
{
  static std::vector<std::function<QObject*(QObject*)>> redirects;
  return redirects;
}

}  // namespace

TTablePreferences::TTablePreferences() : FFields(std::make_unique<TFieldCollection>()) {}
TTablePreferences::~TTablePreferences() = default;

void TTablePreferences::Load()
{
  if (TableName.isEmpty())
    throw Exception(QStringLiteral("TableName não informado!"));
  // The first underscore ends the real table's name: for CLIENTES_2 the columns are read from
  // CLIENTES, while the preferences are stored and looked up under the full name.
  const qsizetype bar = TableName.indexOf(u'_');
  const QString table = bar < 0 ? TableName : TableName.left(bar);
  if (!IsIdentifier(table))
    throw EDatabaseError(QStringLiteral("Nome de tabela inválido: %1").arg(table));

  // A table name cannot be a bound parameter, hence the check above; the impossible condition
  // brings the columns back without rows.
  auto columns = OpenSQLQuery(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 0=1"), {});
  FieldNames.clear();
  columns->GetFieldNames(FieldNames);
  for (QString& n : FieldNames)
    n = n.toUpper();
  FieldNames.sort();
  columns.reset();

  TPlenorbQX* ctx = PlenorbQX();
  auto rows = OpenSQLQuery(QStringLiteral("SELECT * FROM GPREFCAMPOS (NOLOCK) WHERE (CODCOLIGADA = :COL) AND "
                                          "(CODSISTEMA = :APLIC) AND (NOMETABELA = :TAB)"),
                           {ctx->CodColigada, ctx->CodSistema, TableName});
  for (rows->First(); !rows->Eof(); rows->Next()) {
    TFieldPreferences* p = FFields->Add();
    p->FieldName = rows->FieldByName(QStringLiteral("NOMECOLUNA"))->AsString();
    p->SetRequired(rows->FieldByName(QStringLiteral("OBRIGATORIO"))->AsString() == QLatin1String("T"));
    p->SetDefaultValue(rows->FieldByName(QStringLiteral("VALORDEFAULT"))->AsString());
  }
  // Drops preferences for columns the table does not have; going backwards keeps the indexes still
  // to visit right. The next Save removes their rows as well, since it rewrites the whole set.
  for (int i = FFields->Count() - 1; i >= 0; --i)
    if (!FieldNames.contains(FFields->Items(i)->FieldName, Qt::CaseInsensitive))
      FFields->Delete(i);
}

void TTablePreferences::Save()
{
  TPlenorbQX* ctx = PlenorbQX();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // A transaction already open belongs to the caller: the delete and inserts join it, and the
  // rollback is left to the caller too. Otherwise they share one transaction here, so a failed
  // insert does not lose the old rows.
  const bool own = !db->InTransaction();
  try {
    if (own)
      db->StartTransaction();
    ExecSQLCommandDB(db,
                     QStringLiteral("DELETE FROM GPREFCAMPOS WHERE (CODCOLIGADA = :0) AND (CODSISTEMA = :1) AND "
                                    "(NOMETABELA = :2)"),
                     {ctx->CodColigada, ctx->CodSistema, TableName});
    for (int i = 0; i < FFields->Count(); ++i) {
      TFieldPreferences* p = FFields->Items(i);
      // A field with neither setting gets no row; as the delete has run, this is also how a
      // cleared preference disappears.
      if (!p->Required() && p->DefaultValue().isEmpty())
        continue;
      // There is no column list, so the values must follow the column order of GPREFCAMPOS.
      ExecSQLCommandDB(db, QStringLiteral("INSERT INTO GPREFCAMPOS VALUES(:1,:2,:3,:4,:5,:6)"),
                       {ctx->CodColigada, ctx->CodSistema, TableName, p->FieldName,
                        p->Required() ? QStringLiteral("T") : QStringLiteral("F"), p->DefaultValue()});
    }
    if (own)
      db->Commit();
  } catch (const EAbort&) {
    if (own)
      db->Rollback();
    throw;
  } catch (const Exception&) {
    if (own)
      db->Rollback();
    throw Exception(
        QStringLiteral("Não foi possível salvar as configurações de propriedades dos campos da tabela \"%1\"!")
            .arg(TableName));
  }
  // Not reached on failure, so the changes stay marked for another try.
  FFields->Modified = false;
}

// ---------------------------------------------------------------------------

// A registered dataset and the events it had before.
struct TDataDictionary::TDataSetListItem {
  QPointer<TDataSet> DataSet;
  TDataSetNotifyEvent OldNewRecord;
  TDataSetNotifyEvent OldBeforePost;
  TGetPreferenceEvent OnGetPreference;
  QStringList TableCheckPreferences;

  ~TDataSetListItem()
  {
    // Puts back the handlers found at registration; one assigned to the dataset since then is
    // replaced.
    if (DataSet) {
      DataSet->OnNewRecord = OldNewRecord;
      DataSet->BeforePost = OldBeforePost;
    }
  }
};

TDataDictionary::TDataDictionary() = default;
TDataDictionary::~TDataDictionary() { Clear(); }

TTablePreferences* TDataDictionary::FindTable(const QString& TableName) const
{
  for (const auto& [name, prefs] : FTables)
    if (name.compare(TableName, Qt::CaseInsensitive) == 0)
      return prefs.get();
  return nullptr;
}

TTablePreferences* TDataDictionary::LoadTable(const QString& TableName)
{
  auto prefs = std::make_unique<TTablePreferences>();
  prefs->TableName = TableName;
  try {
    prefs->Load();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Não foi possível carregar as informações referentes à tabela %1").arg(TableName));
  }
  TTablePreferences* result = prefs.get();
  auto at = std::lower_bound(FTables.begin(), FTables.end(), TableName, [](const auto& Item, const QString& Name) {
    return Item.first.compare(Name, Qt::CaseInsensitive) < 0;
  });
  // Stored once Load has succeeded, so a failure leaves no half-filled entry and the next request
  // reads again. The position keeps the list in case-blind name order; GetPreferences keeps
  // duplicates out by asking FindTable first.
  FTables.insert(at, {TableName, std::move(prefs)});
  return result;
}

TFieldPreferences* TDataDictionary::GetPreferences(const QString& TableName, const QString& ColumnName)
{
  if (TableName.isEmpty() || ColumnName.isEmpty())
    return nullptr;
  TTablePreferences* table = FindTable(TableName);
  if (!table)
    table = LoadTable(TableName);
  if (TFieldPreferences* p = table->Fields()->Find(ColumnName))
    return p;
  if (!table->FieldNames.contains(ColumnName, Qt::CaseInsensitive))
    return nullptr;
  // A column without a stored row gets an empty entry, so the caller can set preferences on it;
  // left empty, Save skips it. The dictionary owns it until Clear.
  TFieldPreferences* p = table->Fields()->Add();
  p->FieldName = ColumnName;
  return p;
}

TFieldPreferences* TDataDictionary::GetFieldPreferences(TField* Field, const TGetPreferenceEvent& OnGetPreference)
{
  QString table, column;
  SplitFieldOrigin(Field, table, column);
  if (table.isEmpty() || column.isEmpty())
    return nullptr;
  if (OnGetPreference) {
    const QString suffix = OnGetPreference(Field->DataSet());
    // With a suffix of 2, CLIENTES becomes CLIENTES_2, a set of preferences kept apart from the
    // plain table's.
    if (!suffix.isEmpty())
      table += u'_' + suffix;
  }
  return GetPreferences(table, column);
}

TDataDictionary::TDataSetListItem* TDataDictionary::FindItem(TDataSet* DataSet) const
{
  for (const auto& item : FDataSets)
    if (item->DataSet == DataSet)
      return item.get();
  return nullptr;
}

bool TDataDictionary::IsRegistered(TDataSet* DataSet) const { return FindItem(DataSet) != nullptr; }

void TDataDictionary::RegisterDataSet(TField* Field, const QString& Tables, const TGetPreferenceEvent& OnGetPreference)
{
  QString table, column;
  SplitFieldOrigin(Field, table, column);
  TDataSet* ds = Field->DataSet();
  // A field without an origin leaves the dataset unregistered, silently. A second registration
  // must be ignored: it would save the first one's hooks as the old events, run both, and could
  // later put back a hook whose item is gone.
  if (table.isEmpty() || column.isEmpty() || !ds || FindItem(ds))
    return;
  auto item = std::make_unique<TDataSetListItem>();
  item->DataSet = ds;
  item->OldNewRecord = ds->OnNewRecord;
  item->OldBeforePost = ds->BeforePost;
  item->OnGetPreference = OnGetPreference;
  for (const QString& t : Tables.split(u';', Qt::SkipEmptyParts))
    if (!t.trimmed().isEmpty())
      item->TableCheckPreferences << t.trimmed();
  TDataSetListItem* raw = item.get();
  // The hooks keep a bare pointer to the item. That holds because the item does not move when the
  // list grows and its destructor takes the hooks off.
  ds->OnNewRecord = [this, raw](TDataSet* DataSet) { ApplyDefaults(raw, DataSet); };
  ds->BeforePost = [this, raw](TDataSet* DataSet) { CheckRequired(raw, DataSet); };
  FDataSets.push_back(std::move(item));
}

void TDataDictionary::UnregisterDataSet(TField* Field)
{
  TDataSet* ds = Field->DataSet();
  auto at = std::find_if(FDataSets.begin(), FDataSets.end(), [ds](const auto& Item) { return Item->DataSet == ds; });
  if (at != FDataSets.end())
    FDataSets.erase(at);
}

void TDataDictionary::SaveAll()
{
  for (const auto& [name, prefs] : FTables)
    if (prefs->Modified())
      prefs->Save();
}

void TDataDictionary::Clear()
{
  // Datasets go first, so that no hook is left when the preferences are freed. Pointers from
  // GetPreferences are invalid afterwards.
  FDataSets.clear();
  FTables.clear();
  ClearDictionaryCaptions();
}

// ---------------------------------------------------------------------------

namespace {

// The captions of one database.
struct TDictionaryCaptions {
  QPointer<TDatabase> Database;
  QHash<QString, QString> ByColumn;  // "TABELA.COLUNA"
  QHash<QString, QString> Common;  // "COLUNA": the caption most tables give it
};

struct TCaptionCache {
  std::vector<std::unique_ptr<TDictionaryCaptions>> Databases;
  bool Loading = false;
};

TCaptionCache& Captions()
{
  // never freed: the dictionary's own static clears it at exit
  static auto* cache = new TCaptionCache;
  return *cache;
}

std::unique_ptr<TDictionaryCaptions> LoadCaptions(TDatabase* Database)
{
  auto c = std::make_unique<TDictionaryCaptions>();
  c->Database = Database;
  // a database without the dictionary has no captions
  if (!ExisteTabela(Database, QStringLiteral("GCAMPOS")))
    return c;
  QHash<QString, QHash<QString, int>> counts;
  auto q =
      OpenSQLQueryDB(Database, QStringLiteral("SELECT TABELA, COLUNA, DESCRICAO FROM GCAMPOS WHERE COLUNA <> '#'"), {});
  for (; !q->Eof(); q->Next()) {
    const QString caption = q->Fields(2)->AsString().trimmed();
    if (caption.isEmpty())
      continue;
    const QString column = q->Fields(1)->AsString().trimmed().toUpper();
    c->ByColumn.insert(q->Fields(0)->AsString().trimmed().toUpper() + u'.' + column, caption);
    ++counts[column][caption];
  }
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    QString best;
    int most = 0;
    // The highest count wins, and a tie goes to the text that sorts first, as the order of a QHash
    // is not fixed. With Nome in 5 tables and Cliente in 2, Nome is kept; at 3 each, Cliente.
    for (auto n = it->cbegin(); n != it->cend(); ++n)
      if (n.value() > most || (n.value() == most && n.key() < best)) {
        best = n.key();
        most = n.value();
      }
    c->Common.insert(it.key(), best);
  }
  return c;
}

// The caption of a field whose label the code did not set: the dictionary's caption of
// the table column it reads (its Origin, the column the database reports, or the column
// of its table).
QString FieldCaption(const TField* Field)
{
  TDataSet* ds = Field->DataSet();
  // the dictionary is read on the program's thread only
  const QCoreApplication* app = QCoreApplication::instance();
  if (!ds || (app && QThread::currentThread() != app->thread()) || Captions().Loading)
    return QString();
  TDatabase* db = nullptr;
  if (auto* dbds = qobject_cast<TDBDataSet*>(ds))
    db = TSession::Default()->FindDatabase(dbds->DatabaseName);
  if (!db)
    db = DefaultConnection();
  if (!db)
    return QString();
  QString table, column;
  auto* field = const_cast<TField*>(Field);
  if (!Field->Origin.trimmed().isEmpty()) {
    SplitFieldOrigin(field, table, column);
  } else {
    // Calculated and lookup fields read no column of their own, so they get a caption only through
    // an Origin, handled above.
    if (Field->FieldKind != fkData)
      return QString();
    const TFieldDef* def = ds->FieldDefs()->Find(Field->FieldName);
    if (TColumnOrigin origin = def ? def->Origin : TColumnOrigin(); !origin.IsEmpty()) {
      if (!db->NameOrigin(origin))
        return QString();
      table = origin.Table;
      column = origin.Column;
    } else if (qobject_cast<TTable*>(ds)) {
      SplitFieldOrigin(field, table, column);
    } else {
      return QString();
    }
  }
  try {
    return DictionaryCaption(db, table, column);
  } catch (...) {
    return QString();  // a label is not worth an error
  }
}

const bool gFieldCaptions = (TField::SetCaptionSource(&FieldCaption), true);

}  // namespace

QString DictionaryCaption(TDatabase* Database, const QString& Table, const QString& Column)
{
  TCaptionCache& cache = Captions();
  if (!Database || cache.Loading)
    return QString();
  auto& dbs = cache.Databases;
  dbs.erase(std::remove_if(dbs.begin(), dbs.end(), [](const auto& c) { return !c->Database; }), dbs.end());
  auto it = std::find_if(dbs.begin(), dbs.end(), [Database](const auto& c) { return c->Database == Database; });
  // Read once per database. One without GCAMPOS is kept as an empty entry, so it is not asked
  // again until ClearDictionaryCaptions.
  if (it == dbs.end()) {
    // the read asks no caption of itself; a failed read is tried again at the next use
    const QScopedValueRollback loading(cache.Loading, true);
    dbs.push_back(LoadCaptions(Database));
    it = dbs.end() - 1;
  }
  const TDictionaryCaptions& c = **it;
  const QString column = Column.toUpper();
  // The table's own caption comes before the common one. A column with no caption for this table,
  // or asked without a table, gets the one most tables use; an unknown column gives an empty text.
  if (!Table.isEmpty()) {
    auto found = c.ByColumn.constFind(Table.toUpper() + u'.' + column);
    if (found != c.ByColumn.constEnd())
      return *found;
  }
  return c.Common.value(column);
}

void ClearDictionaryCaptions() { Captions().Databases.clear(); }

void TDataDictionary::ApplyDefaults(TDataSetListItem* Item, TDataSet* DataSet)
{
  // The former handler runs first; a preference default then replaces what it put into the same
  // field.
  if (Item->OldNewRecord)
    Item->OldNewRecord(DataSet);
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    if (f->FieldKind != fkData)
      continue;
    TFieldPreferences* p = GetFieldPreferences(f, Item->OnGetPreference);
    // A DefaultExpression on the field outranks the preference, and read-only fields are left
    // alone.
    if (!p || !f->DefaultExpression.isEmpty() || p->DefaultValue().isEmpty() || f->ReadOnly)
      continue;
    try {
      f->SetText(p->DefaultValue());
    } catch (const EAbort&) {
      throw;
    } catch (const Exception&) {
      throw Exception(QStringLiteral("\"%1\" não é válido para o Valor Default do campo %2")
                          .arg(p->DefaultValue(), f->DisplayName()));
    }
  }
}

void TDataDictionary::CheckRequired(TDataSetListItem* Item, TDataSet* DataSet)
{
  // Runs first so that the dataset's own handler can still fill fields before they are tested.
  if (Item->OldBeforePost)
    Item->OldBeforePost(DataSet);
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    QString table, column;
    SplitFieldOrigin(f, table, column);
    // These tests stand before the preference lookup, which may have to load a table. Fields
    // already marked Required are left to that flag; hidden and read-only ones are skipped, as the
    // user could not fill them in.
    if (table.isEmpty() || column.isEmpty() || f->Required || f->ReadOnly || !f->Visible || f->FieldKind != fkData ||
        !f->IsNull())
      continue;
    TFieldPreferences* p = GetFieldPreferences(f, Item->OnGetPreference);
    if (!p || !p->Required())
      continue;
    // Compared with the table name without suffix, since GetFieldPreferences adds the suffix to
    // its own copy. An empty list means no table is left out.
    if (!Item->TableCheckPreferences.isEmpty() && !Item->TableCheckPreferences.contains(table, Qt::CaseInsensitive))
      continue;
    // The focus moves before the exception, which stops the post at the first empty field and so
    // leaves the user on it.
    f->FocusControl();
    throw EDatabaseError(QStringLiteral("O campo '%1' deve ter um valor").arg(f->DisplayName()));
  }
}

// Asks the database whether the field's column must be filled. Whatever cannot be found out, such
// as a missing origin or a closed connection, answers false rather than raising.
bool ColumnRequired(TField* Field)
{
  if (!Field || Field->FieldKind != fkData || !Field->DataSet())
    return false;
  TDatabase* db = nullptr;
  try {
    if (auto* own = qobject_cast<TDBDataSet*>(Field->DataSet()); own && own->Active())
      db = own->Database();
    ResolveDatabase(db);
  } catch (const Exception&) {
    return false;
  }
  // the column the field reads: its origin as the code set it, else as the result tells
  QString table, column;
  if (!Field->Origin.trimmed().isEmpty() || qobject_cast<TTable*>(Field->DataSet())) {
    SplitFieldOrigin(Field, table, column);
  } else {
    const TFieldDef* def = Field->DataSet()->FieldDefs()->Find(Field->FieldName);
    TColumnOrigin origin = def ? def->Origin : TColumnOrigin();
    if (origin.IsEmpty() || !db->NameOrigin(origin))
      return false;
    table = origin.Table.toUpper();
    column = origin.Column.toUpper();
  }
  if (table.isEmpty() || column.isEmpty() || !db->Connected() || !db->Backend())
    return false;
  try {
    const auto columns = db->Backend()->TableColumns(table);
    return columns && columns->Required.contains(column);
  } catch (...) {
    return false;  // the database judges the row itself then
  }
}

TDataDictionary* DataDictionary()
{
  // Built on the first call and destroyed at exit, when Clear hands datasets still alive their
  // events back.
  static TDataDictionary instance;
  return &instance;
}

// ---------------------------------------------------------------------------

void AddControlFieldRedirect(std::function<QObject*(QObject* Control)> Redirect)
{
  if (Redirect)
    ControlRedirects().push_back(std::move(Redirect));
}

void SetControlFieldRedirect(std::function<QObject*(QObject* Control)> Redirect)
{
  // An empty function is dropped by the add, so passing one just clears the list.
  ControlRedirects().clear();
  AddControlFieldRedirect(std::move(Redirect));
}

TField* GetControlField(QObject* Control)
{
  if (!Control)
    return nullptr;
  // The first redirect that answers wins, in the order added, and its control is not redirected
  // again.
  for (const auto& redirect : ControlRedirects())
    if (QObject* other = redirect(Control)) {
      Control = other;
      break;
    }
  QString names;
  if (!GetStrPropValue(Control, QStringLiteral("DataField"), names))
    return nullptr;
  auto* source = qobject_cast<TDataSource*>(GetObjectPropValue(Control, QStringLiteral("DataSource")));
  TDataSet* ds = source ? source->DataSet() : nullptr;
  if (!ds)
    return nullptr;
  // Of several names the last counts: CODIGO;NOME gives NOME. split yields at least one part even
  // for an empty text, so last() is valid.
  const QString name = names.split(u';').last().trimmed();
  TField* f = ds->FindField(name);
  if (!f || f->FieldKind == fkCalculated)
    return nullptr;
  // A lookup field takes its value from its key, so the answer is the key field in this dataset,
  // again the last of several.
  if (f->FieldKind == fkLookup)
    return ds->FindField(f->KeyFields.split(u';').last().trimmed());
  return f;
}
