/*
 * Carries data between client datasets and their providers, with extra context packed around the
 * owner data of each call. The client wraps version, context, server filter and connection into a
 * list; the provider unwraps it, sets up its own connection and answers with version, data and a
 * flag for defaults. Side requests such as defaults and previews go through DataRequest as tagged
 * lists. TQXSWorkTable builds its rows from text, and TUpdateDataSet joins a client dataset, a
 * provider and a query in one object. The list positions are a contract: change both ends
 * together.
 */
#include "QXSMidas.h"
#include <QtCore/QScopeGuard>
#include "QXSADO.h"
#include "QXSContext.h"
#include "QXSError.h"
#include "QXSLogAuditoria.h"
#include "QXSNativeXNet.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QRegularExpression>

const QString TQXSClientDataSet::SortIndexName = QStringLiteral("%$_SortIndex_$%");

// Versions must be equal, not merely close. Both ends call this with the client's version first,
// so the message names the right side; each is shown as eight hex digits, 10 as "0000000a".
void CheckMidasVersion(std::uint32_t ClientVersion, std::uint32_t ProviderVersion)
{
  if (ClientVersion == ProviderVersion)
    return;
  auto hex = [](std::uint32_t v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')); };
  throw Exception(QStringLiteral("TQXSClientDataSet e TQXSDataSetProvider incompatíveis:\r\r"
                                 "TQXSClientDataSet - versão %1\rTQXSDataSetProvider - versão %2")
                      .arg(hex(ClientVersion), hex(ProviderVersion)));
}

QString ExpandClauseMarkers(const QString& SQL, const QString& Clause)
{
  // The markers are tried in this order, whatever their place in the text, and the first one found
  // is replaced once. With the clause "A=1" the where marker becomes "WHERE A=1"; a second marker
  // in the same SQL stays a plain comment.
  static const struct {
    const char* Marker;
    const char* Word;
  } kMarkers[] = {{"/*and*/", "AND "}, {"/*where*/", "WHERE "}, {"/*in*/", "IN "}};
  for (const auto& m : kMarkers) {
    const QString marker = QString::fromLatin1(m.Marker);
    const int at = int(SQL.indexOf(marker, 0, Qt::CaseInsensitive));
    if (at >= 0) {
      QString out = SQL;
      out.replace(at, marker.size(), QString::fromLatin1(m.Word) + Clause);
      return out;
    }
  }
  return SQL;
}

QVariant ContextValue(const QString& ContextText, const QString& Name, bool& Known)
{
  const TPlenorbContext c(ContextText);
  using Getter = QVariant (*)(const TPlenorbContext&);
  // Context values that a query parameter can take by name, compared without case. The getters run
  // just for the name that matches, so a value missing from the context does not disturb the
  // others.
  static const QList<QPair<const char*, Getter>> kPublished = {
      {"Testing", [](const TPlenorbContext& x) { return QVariant(x.GetTesting()); }},
      {"ConnectionString", [](const TPlenorbContext& x) { return QVariant(x.GetConnectionString()); }},
      {"CodUsuario", [](const TPlenorbContext& x) { return QVariant(x.GetCodUsuario()); }},
      {"CodSistema", [](const TPlenorbContext& x) { return QVariant(x.GetCodSistema()); }},
      {"CodColigada", [](const TPlenorbContext& x) { return QVariant(x.GetCodColigada()); }},
      {"CodFilial", [](const TPlenorbContext& x) { return QVariant(x.GetCodFilial()); }},
      {"DCCodTipoCurso", [](const TPlenorbContext& x) { return QVariant(x.GetDCCodTipoCurso()); }},
      {"ChapaUsuario", [](const TPlenorbContext& x) { return QVariant(x.GetChapaUsuario()); }},
      {"ChapaSelecionada", [](const TPlenorbContext& x) { return QVariant(x.GetChapaSelecionada()); }},
      {"ColigadaChapaSelecionada", [](const TPlenorbContext& x) { return QVariant(x.GetColigadaChapaSelecionada()); }},
      {"ProjectId", [](const TPlenorbContext& x) { return QVariant(x.GetProjectId()); }},
      {"ChapaInterna", [](const TPlenorbContext& x) { return QVariant(x.GetChapaInterna()); }},
      {"CodUnidadeBib", [](const TPlenorbContext& x) { return QVariant(x.GetCodUnidadeBib()); }},
  };
  for (const auto& [name, get] : kPublished)
    if (Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
      Known = true;
      return get(c);
    }
  Known = false;
  return QVariant();
}

namespace {

// A value that is no number, or is missing, turns into 0 and so fails the check against a non-zero
// version.
std::uint32_t VersionOf(const QVariant& V) { return std::uint32_t(V.toULongLong()); }

QObject* ConnectionOf(const QVariant& V) { return V.canConvert<QObject*>() ? V.value<QObject*>() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// TQXSClientDataSet

TQXSClientDataSet::TQXSClientDataSet(QObject* Owner)
    : TClientDataSet(Owner), FHooks(this), FDefaults(std::make_unique<TClientDataSet>())
{}

TQXSClientDataSet::~TQXSClientDataSet()
{
  // FOwnMasterSource is a member and is destroyed before the base class part, which must not keep
  // a pointer to it.
  if (FOwnMasterSource)
    TClientDataSet::SetMasterSource(nullptr);
}

void TQXSClientDataSet::SetMasterDataSet(TDataSet* Value)
{
  FMasterDataSet = Value;
  if (!Value) {
    // Detaches the internal source alone: a MasterSource that the caller set stays in place.
    if (FOwnMasterSource && TClientDataSet::MasterSource() == FOwnMasterSource.get())
      TClientDataSet::SetMasterSource(nullptr);
    return;
  }
  if (!FOwnMasterSource)
    FOwnMasterSource = std::make_unique<TDataSource>();
  FOwnMasterSource->SetDataSet(Value);
  TClientDataSet::SetMasterSource(FOwnMasterSource.get());
}

TDataSource* TQXSClientDataSet::MasterSource() const
{
  TDataSource* s = TClientDataSet::MasterSource();
  // The internal source made by SetMasterDataSet is hidden, so callers see just a source they set
  // themselves.
  return s == FOwnMasterSource.get() ? nullptr : s;
}

void TQXSClientDataSet::SetMasterSource(TDataSource* Value)
{
  // The two ways to name a master replace each other: the last one set counts.
  FMasterDataSet.clear();
  TClientDataSet::SetMasterSource(Value);
}

QString TQXSClientDataSet::ConnectionContext() const
{
  // A context set on this dataset wins over the program's shared one.
  if (!FConnectionContext.isEmpty())
    return FConnectionContext;
  return PlenorbContext ? PlenorbContext->GetText() : QString();
}

void TQXSClientDataSet::Wrap(QVariant& OwnerData)
{
  // Positions 0 to 4: version, the caller's own data, context, server filter, connection.
  // TQXSDataSetProvider::Unwrap reads them by the same numbers. Without a connection the last
  // place holds an invalid value.
  OwnerData = QVariantList{QVariant::fromValue(quint32(QXSMidasVersion)), OwnerData, ConnectionContext(), FilterServer,
                           ADOConnection ? QVariant::fromValue<QObject*>(static_cast<QObject*>(ADOConnection.data()))
                                         : QVariant()};
}

void TQXSClientDataSet::DoBeforeGetRecords(QVariant& OwnerData)
{
  // The base step comes first, here and in the four methods below, so that whatever it leaves in
  // OwnerData is what gets wrapped. Wrapping earlier would show the list to it instead of the
  // plain data.
  TClientDataSet::DoBeforeGetRecords(OwnerData);
  Wrap(OwnerData);
}

void TQXSClientDataSet::DoBeforeApplyUpdates(QVariant& OwnerData)
{
  TClientDataSet::DoBeforeApplyUpdates(OwnerData);
  Wrap(OwnerData);
}

void TQXSClientDataSet::DoBeforeExecute(QVariant& OwnerData)
{
  TClientDataSet::DoBeforeExecute(OwnerData);
  Wrap(OwnerData);
}

void TQXSClientDataSet::DoBeforeGetParams(QVariant& OwnerData)
{
  TClientDataSet::DoBeforeGetParams(OwnerData);
  Wrap(OwnerData);
}

void TQXSClientDataSet::DoBeforeRowRequest(QVariant& OwnerData)
{
  TClientDataSet::DoBeforeRowRequest(OwnerData);
  Wrap(OwnerData);
}

void TQXSClientDataSet::DoAfterGetRecords(QVariant& OwnerData)
{
  // A list of three is the answer built in TQXSDataSetProvider::DoAfterGetRecords. Other data is
  // passed on as it came. The version is checked before the rest of the answer is used.
  if (OwnerData.typeId() == QMetaType::QVariantList && OwnerData.toList().size() == 3) {
    const QVariantList answer = OwnerData.toList();
    CheckMidasVersion(QXSMidasVersion, VersionOf(answer.value(0)));
    // Remembered for ApplyDefaults, which asks the provider for defaults just when this is set.
    FProviderHasDefaults = answer.value(2).toBool();
    OwnerData = answer.value(1);
  }
  TClientDataSet::DoAfterGetRecords(OwnerData);
}

QString TQXSClientDataSet::IndexFieldNames() const
{
  // The base class knows a directed sort only as an index, so the text that was set is given back
  // from FSortText.
  return FSortText.isEmpty() ? TClientDataSet::IndexFieldNames() : FSortText;
}

void TQXSClientDataSet::SetIndexFieldNames(const QString& Value)
{
  DisableControls();
  try {
    QString spaced = Value;
    spaced.replace(u';', u' ');
    // Whole words are searched, so a field named DESCRICAO does not count as DESC.
    const QStringList words = spaced.toUpper().split(u' ', Qt::SkipEmptyParts);
    if (words.contains(QStringLiteral("DESC")) || words.contains(QStringLiteral("ASC"))) {
      try {
        // Fails when no earlier sort made the index; that is no error here, and the name is then
        // free for the new one.
        DeleteIndex(SortIndexName);
      } catch (const Exception&) {
      }
      QStringList fields, desc;
      for (const QString& entry : Value.split(u';')) {
        // "NOME DESC;CODIGO ASC" gives the fields "NOME;CODIGO" and the descending list "NOME".
        // Empty entries, as after a trailing semicolon, are left out.
        QStringList parts = entry.split(u' ', Qt::SkipEmptyParts);
        bool descending = false;
        QStringList kept;
        for (const QString& p : parts) {
          const QString up = p.toUpper();
          if (up == QStringLiteral("DESC"))
            descending = true;
          else if (up != QStringLiteral("ASC"))
            kept << p;
        }
        const QString name = kept.join(u' ');
        if (name.isEmpty())
          continue;
        fields << name;
        if (descending)
          desc << name;
      }
      AddIndex(SortIndexName, fields.join(u';'), {}, desc.join(u';'));
      SetIndexName(SortIndexName);
      FSortText = Value;
    } else {
      FSortText.clear();
      TClientDataSet::SetIndexFieldNames(Value);
    }
  } catch (...) {
    // DisableControls was called above, so the throwing path has to enable them again as well.
    EnableControls();
    throw;
  }
  EnableControls();
}

void TQXSClientDataSet::FillContextParams()
{
  if (Designing || Params()->Count() == 0)
    return;
  const QString context = ConnectionContext();
  for (TParam* p : *Params()) {
    bool known = false;
    QVariant v;
    try {
      v = ContextValue(context, p->Name, known);
    } catch (const EConvertError&) {
      continue;  // the context lacks it: the parameter keeps the value it was given
    }
    // An empty text in the context does not overwrite the parameter. A number does, even 0.
    if (known && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
      p->SetValue(v);
  }
}

TQXSDCOMConnection* TQXSClientDataSet::RemoteServer()
{
  // Made at first use; the result is null while ServerName is empty.
  if (!FRemote && !ServerName.isEmpty()) {
    FRemote = std::make_unique<TQXSDCOMConnection>();
    FRemote->ServerName = ServerName;
  }
  return FRemote.get();
}

void TQXSClientDataSet::SetActive(bool Value)
{
  // The server is needed just when there is neither a provider nor data already loaded. If
  // SetConnected throws, the dataset stays closed.
  if (Value && !Active() && !HasProvider() && !DataLoaded() && !ServerName.isEmpty())
    RemoteServer()->SetConnected(true);
  // The parameters must hold their context values before the base class opens and fetches.
  if (Value && !Active() && !ProviderName().isEmpty())
    FillContextParams();
  TClientDataSet::SetActive(Value);
}

void TQXSClientDataSet::Execute()
{
  if (!ProviderName().isEmpty())
    FillContextParams();
  TClientDataSet::Execute();
}

void TQXSClientDataSet::ForEach(const TDataSetMethod& Method) { DataSetForEach(this, Method); }

void TQXSClientDataSet::SetFieldData(TField* Field, const QVariant& Value)
{
  TClientDataSet::SetFieldData(Field, TQXSDataSetHooks::StoredValue(Field, Value));
}

void TQXSClientDataSet::Post()
{
  // Every field is writable while the record is posted.
  QList<QPair<TField*, bool>> marks;
  for (TField* f : *Fields()) {
    // The marks are put back after a failed post too, otherwise read-only fields would stay open
    // for editing.
    marks.append({f, f->ReadOnly});
    f->ReadOnly = false;
  }
  auto restore = [&marks] {
    for (const auto& [f, ro] : marks)
      f->ReadOnly = ro;
  };
  try {
    FHooks.Post([this] { TClientDataSet::Post(); });
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

void TQXSClientDataSet::Cancel()
{
  // A nested dataset whose edit is all that keeps its parents editing cancels at the
  // highest of them that holds no change of its own.
  if (ParentDataSet() && !SyncingFromParent() && (State() == dsEdit || State() == dsInsert)) {
    bool busy = false;
    // A parent that is posting or cancelling is already at work on its details; climbing to it now
    // would start a second cancel inside the first.
    for (TClientDataSet* p = ParentDataSet(); p; p = p->ParentDataSet())
      if (auto* q = qobject_cast<TQXSClientDataSet*>(p); q && (q->Posting() || q->Cancelling()))
        busy = true;
    TClientDataSet* target = this;
    if (!busy)
      for (TClientDataSet* p = ParentDataSet(); p && (p->State() == dsEdit || p->State() == dsInsert) && !p->Modified();
           p = p->ParentDataSet())
        target = p;
    if (target != this) {
      target->Cancel();
      return;
    }
  }
  FCancelling = true;
  try {
    TClientDataSet::Cancel();
  } catch (...) {
    FCancelling = false;
    throw;
  }
  FCancelling = false;
}

void TQXSClientDataSet::DoAfterOpen()
{
  // The hooks go in before the base step, and DoBeforeClose takes them out after it, so they are
  // in place while both base steps run.
  FHooks.InstallSetText();
  TClientDataSet::DoAfterOpen();
}

void TQXSClientDataSet::DoBeforeClose()
{
  TClientDataSet::DoBeforeClose();
  FHooks.RestoreSetText();
}

void TQXSClientDataSet::DoAfterEdit()
{
  // Saved before the base step runs, so the values from before the edit are at hand there. Post
  // and cancel both clear them.
  FHooks.OldValues.Save();
  TClientDataSet::DoAfterEdit();
}

void TQXSClientDataSet::DoAfterPost()
{
  FHooks.OldValues.Clear();
  TClientDataSet::DoAfterPost();
}

void TQXSClientDataSet::DoAfterCancel()
{
  FHooks.OldValues.Clear();
  TClientDataSet::DoAfterCancel();
}

// Fills the empty fields of a new record from the provider's defaults. The top dataset of the
// nesting holds the fetched record, and a nested one walks down to its own level in it. Nothing
// happens without a provider, or when the provider has said that it has no defaults.
void TQXSClientDataSet::ApplyDefaults()
{
  // A nested dataset takes its defaults from the same path of nested datasets in the
  // top dataset's defaults.
  QStringList path;
  TClientDataSet* topDataSet = this;
  for (; topDataSet->ParentDataSet(); topDataSet = topDataSet->ParentDataSet())
    path.prepend(topDataSet->DataSetFieldName());
  auto* top = qobject_cast<TQXSClientDataSet*>(topDataSet);
  if (!top || !top->HasProvider() || !top->FProviderHasDefaults)
    return;
  // The fetched defaults are reused until the key changes. With CacheDefaults off they are asked
  // for again at each new record.
  if (!top->FDefaults->Active() || !top->CacheDefaults || top->FDefaultsKey != top->FFetchedDefaultsKey) {
    const QVariant answer =
        top->DataRequest(QVariantList{QStringLiteral("$GetDefaults"), top->ConnectionContext(), top->FDefaultsKey});
    top->FDefaults->SetData(VariantToPacket(answer));
    top->FFetchedDefaultsKey = top->FDefaultsKey;
  }
  TClientDataSet* source = top->FDefaults.get();
  // The path runs from the top down. A level without a record, or without the nested field, means
  // there are no defaults for this dataset.
  for (const QString& name : path) {
    if (!source->Active() || source->IsEmpty())
      return;
    // Nested rows belong to the current record, so the cursor must stand on the first one before
    // going down.
    source->First();
    auto* field = qobject_cast<TDataSetField*>(source->FindField(name));
    if (!field || !field->NestedDataSet())
      return;
    source = field->NestedDataSet();
  }
  if (!source->Active() || source->IsEmpty())
    return;
  source->First();
  for (TField* f : *Fields()) {
    // Detail rows are not copied: each new nested record takes its own defaults.
    if (f->FieldKind != fkData || f->DataType == ftDataSet || !f->IsNull())
      continue;
    TField* from = source->FindField(f->FieldName);
    // A default that is missing or null leaves the field alone.
    if (!from || from->IsNull())
      continue;
    const bool ro = f->ReadOnly;
    // A read-only field may take a default too, so the mark is lifted for this one assignment and
    // put back even when it throws.
    f->ReadOnly = false;
    try {
      f->SetValue(from->Value());
    } catch (...) {
      f->ReadOnly = ro;
      throw;
    }
    f->ReadOnly = ro;
  }
}

void TQXSClientDataSet::DoOnNewRecord()
{
  // Defaults go in before the base step, so code run from there sees them and can replace them.
  ApplyDefaults();
  TClientDataSet::DoOnNewRecord();
}

// Applies the changes through the base class and turns errors into an exception with the message
// of the first one. A handler already on the dataset is still called for each error, and is put
// back at the end, on a throw too.
void ApplyClientChanges(TClientDataSet* DataSet, int MaxErrors)
{
  QString message;
  const TReconcileErrorEvent previous = DataSet->OnReconcileError;
  const auto restore = qScopeGuard([&] { DataSet->OnReconcileError = previous; });
  DataSet->OnReconcileError = [&message, &previous](TClientDataSet* D, EReconcileError& E, TUpdateKind Kind,
                                                    TReconcileAction& Action) {
    // a row another user changed since it was read: the system's own message
    if (message.isEmpty())
      message = E.ErrorCode() == DbiErr::UpdateFailed ? DBErrorMessageText(E.ErrorCode()) : E.Message();
    if (previous)
      previous(D, E, Kind, Action);
  };
  // The class name in the call picks the base version, so TQXSClientDataSet's own handling is
  // bypassed. One error is enough to throw, even when MaxErrors tolerated it.
  if (DataSet->TClientDataSet::ApplyUpdates(MaxErrors) > 0)
    throw EDatabaseError(message);
}

int TQXSClientDataSet::ApplyUpdates(int MaxErrors)
{
  // a nested dataset's changes are applied, and reported, by its top dataset
  if (auto* parent = qobject_cast<TQXSClientDataSet*>(ParentDataSet())) {
    CheckBrowseMode();
    return parent->ApplyUpdates(MaxErrors);
  }
  if (PreviewData && HasProvider()) {
    // Ends a pending edit first, so that its values are part of the data sent for preview.
    CheckBrowseMode();
    const int recNo = RecNo();
    const QVariant answer = DataRequest(
        QVariantList{QStringLiteral("$PreviewData"), ConnectionContext(), IndexFieldNames(), PacketToVariant(Data())});
    // A provider without a preview handler answers with an invalid value, and the data stay as
    // they are.
    if (VariantIsPacket(answer)) {
      SetData(VariantToPacket(answer));
      // The answer may hold fewer rows, so the old position is restored just when it still exists.
      if (recNo > 0 && recNo <= RecordCount())
        SetRecNo(recNo);
    }
  }
  // With a handler on the dataset the caller deals with errors itself: it gets the count back, and
  // the throw below does not apply.
  if (OnReconcileError)
    return TClientDataSet::ApplyUpdates(MaxErrors);
  LastReconcileError.clear();
  int errors = 0;
  const TReconcileErrorEvent previous = OnReconcileError;
  // Without one, a refused row is skipped and its message kept; after several errors the last
  // message remains.
  OnReconcileError = [this](TClientDataSet*, EReconcileError& E, TUpdateKind, TReconcileAction& Action) {
    LastReconcileError = E.Message();
    Action = raSkip;
  };
  try {
    errors = TClientDataSet::ApplyUpdates(MaxErrors);
  } catch (...) {
    OnReconcileError = previous;
    throw;
  }
  OnReconcileError = previous;
  // -1 means no limit. With 0 a single error throws; with 2 the third one does.
  if (MaxErrors != -1 && errors > MaxErrors)
    throw EDatabaseError(LastReconcileError);
  // Without errors, changes still in the log are taken as accepted; left there, they would be sent
  // again with the next call.
  if (ChangeCount() > 0 && errors == 0)
    MergeChangeLog();
  return errors;
}

// ---------------------------------------------------------------------------
// TQXSWorkTable

TQXSWorkTable::TQXSWorkTable(QObject* Owner) : TQXSClientDataSet(Owner) {}

TQXSWorkTable::~TQXSWorkTable() = default;

void TQXSWorkTable::SetRecords(const QStringList& Value)
{
  FRecords = Value;
  // The rows are built on opening, so an open table is closed and shows the new records when it is
  // next opened.
  Close();
}

// Opening a table without provider or loaded data creates it and fills it from FRecords, one line
// for each row. Otherwise the call goes to the parent class.
void TQXSWorkTable::SetActive(bool Value)
{
  if (!Value) {
    if (!Active())
      return;
    TQXSClientDataSet::SetActive(false);
    FieldDefs()->Clear();
    return;
  }
  if (Active() || FBuilding || DataLoaded() || HasProvider()) {
    TQXSClientDataSet::SetActive(Value);
    return;
  }
  // The open events of the creation itself are not raised.
  const TDataSetNotifyEvent beforeOpen = BeforeOpen, afterOpen = AfterOpen, afterScroll = AfterScroll;
  BeforeOpen = AfterOpen = AfterScroll = nullptr;
  // An opening made from inside CreateDataSet comes back to this method; the flag sends it to the
  // parent class instead of building a second time.
  FBuilding = true;
  auto restore = [&] {
    FBuilding = false;
    BeforeOpen = beforeOpen;
    AfterOpen = afterOpen;
    AfterScroll = afterScroll;
  };
  try {
    CreateDataSet();
  } catch (...) {
    restore();
    throw;
  }
  // The handlers are back before the rows are added, so just the creation runs without them.
  restore();
  QList<TField*> fields;
  for (TField* f : *Fields())
    if (f->FieldKind == fkData)
      fields.append(f);
  DisableControls();
  try {
    for (const QString& line : FRecords) {
      Append();
      const QStringList parts = line.split(u';');
      // Parts go to the data fields in field order. With two such fields "7;X;Y" fills 7 and X and
      // drops Y; with a short line the remaining fields are not set.
      for (int i = 0; i < parts.size() && i < fields.size(); ++i)
        fields.at(i)->SetAsString(parts.at(i));
      Post();
    }
    // Rows of the definition are not changes of the user.
    MergeChangeLog();
    First();
  } catch (...) {
    EnableControls();
    throw;
  }
  EnableControls();
}

// ---------------------------------------------------------------------------
// TQXSDataSetProvider

TQXSDataSetProvider::TQXSDataSetProvider(QObject* Owner) : TDataSetProvider(Owner) {}

TQXSDataSetProvider::~TQXSDataSetProvider() = default;

// Gives the dataset's own connection the caller's context, and the caller's connection when one
// came along. Datasets that are not ADO users are left alone, as is a call with neither context
// nor connection. ConnectionContext must be set before the call.
void TQXSDataSetProvider::PrepareConnection(QObject* Connection)
{
  auto* user = dynamic_cast<TQXSADOConnectionUser*>(DataSet());
  if (!user || (!Connection && ConnectionContext.isEmpty()))
    return;
  TQXSADOConnection* own = user->Connection();
  if (!own)
    throw Exception(QStringLiteral("%1: a conexão do conjunto de dados não é uma TQXSADOConnection").arg(Name()));
  if (!Connection) {
    if (ConnectionContext.isEmpty())
      return;
    own->Context = ConnectionContext;
    // An open connection keeps its session; the connection string of the context is taken just
    // while it is closed.
    if (!own->Connected())
      own->ConnectionString = TPlenorbContext(ConnectionContext).GetConnectionString();
    return;
  }
  auto* client = qobject_cast<TQXSADOConnection*>(Connection);
  if (!client)
    throw Exception(QStringLiteral("%1: a conexão recebida não é uma TQXSADOConnection").arg(Name()));
  if (!client->Connected())
    client->Open();
  // The provider's connection now works on the client's connection object, which was opened above
  // if needed.
  own->AdoptConnectionObject(client->ConnectionObject());
  own->Context = ConnectionContext;
}

TDatabase* TQXSDataSetProvider::ResolveDatabase() const
{
  auto* user = dynamic_cast<TQXSADOConnectionUser*>(DataSet());
  if (!user)
    return TDataSetProvider::ResolveDatabase();
  // The dataset's own connection comes first, then the default one. Null when there is neither.
  TQXSADOConnection* c = user->Connection() ? user->Connection() : DefaultADOConnection();
  if (!c)
    return nullptr;
  if (!c->Connected())
    c->Open();
  return c->ConnectionObject();
}

void TQXSDataSetProvider::Unwrap(QVariant& OwnerData)
{
  // Data that is no list came without an envelope. It is passed on untouched, and the context and
  // filter of an earlier call stay in force.
  if (OwnerData.typeId() != QMetaType::QVariantList)
    return;
  const QVariantList envelope = OwnerData.toList();
  // Checked before the other places are read, since their order is part of the version.
  CheckMidasVersion(VersionOf(envelope.value(0)), QXSMidasVersion);
  ConnectionContext = envelope.value(2).toString();
  FilterServer = envelope.value(3).toString();
  // Comes after ConnectionContext is set, because PrepareConnection copies it to the connection.
  PrepareConnection(ConnectionOf(envelope.value(4)));
  OwnerData = envelope.value(1);
}

void TQXSDataSetProvider::DoBeforeGetRecords(QVariant& OwnerData)
{
  Unwrap(OwnerData);
  // Runs after Unwrap, so the handler can use the context and filter of this call.
  if (OnChangeSQL)
    OnChangeSQL(this);
  TDataSetProvider::DoBeforeGetRecords(OwnerData);
}

void TQXSDataSetProvider::DoAfterGetRecords(QVariant& OwnerData)
{
  TDataSetProvider::DoAfterGetRecords(OwnerData);
  // The third place tells the client whether asking for defaults is worth a request.
  OwnerData = QVariantList{QVariant::fromValue(quint32(QXSMidasVersion)), OwnerData, bool(OnGetDefaults)};
}

void TQXSDataSetProvider::DoBeforeApplyUpdates(QVariant& OwnerData)
{
  Unwrap(OwnerData);
  TDataSetProvider::DoBeforeApplyUpdates(OwnerData);
}

void TQXSDataSetProvider::DoBeforeExecute(QVariant& OwnerData)
{
  Unwrap(OwnerData);
  TDataSetProvider::DoBeforeExecute(OwnerData);
}

void TQXSDataSetProvider::DoBeforeGetParams(QVariant& OwnerData)
{
  Unwrap(OwnerData);
  TDataSetProvider::DoBeforeGetParams(OwnerData);
}

void TQXSDataSetProvider::DoBeforeRowRequest(QVariant& OwnerData)
{
  Unwrap(OwnerData);
  TDataSetProvider::DoBeforeRowRequest(OwnerData);
}

void TQXSDataSetProvider::OpenAndFetch(int Count, bool Reset, bool& More, TDataPacket& Packet)
{
  auto* query = qobject_cast<TQuery*>(DataSet());
  const bool marked = qobject_cast<TQXSQuery*>(DataSet()) || dynamic_cast<TQXSADOQuery*>(DataSet());
  // The filter is worked in just for these query classes and for a fetch with Reset; other fetches
  // go on with the SQL as it stands.
  if (FilterServer.isEmpty() || !marked || !Reset) {
    TDataSetProvider::OpenAndFetch(Count, Reset, More, Packet);
    return;
  }
  const QString saved = query->SQLText();
  query->SetSQLText(ExpandClauseMarkers(saved, FilterServer));
  try {
    TDataSetProvider::OpenAndFetch(Count, Reset, More, Packet);
  } catch (...) {
    query->SetSQLText(saved);
    throw;
  }
  // The markers must be back in the text, or the next filter would find no place to go.
  query->SetSQLText(saved);
}

void TQXSDataSetProvider::InternalApplyUpdates(TDataSet* Delta, int MaxErrors, QList<TUpdateErrorInfo>& Errors)
{
  // The session is marked with the writing process before anything is written.
  const QString process = QString::fromLatin1(metaObject()->className());
  if (auto* user = dynamic_cast<TQXSADOConnectionUser*>(DataSet())) {
    if (TQXSADOConnection* c = user->Connection()) {
      // LogProcessADO marks the default connection, so the dataset's connection is made the
      // default first. It remains the default afterwards. The branch below does the same for a
      // TQXSDatabase.
      SetDefaultADOConnection(c);
      TLogAuditoria().LogProcessADO(process, QString(), QString());
    }
  } else if (auto* ds = qobject_cast<TDBDataSet*>(DataSet())) {
    if (auto* db = qobject_cast<TQXSDatabase*>(ds->Database())) {
      SetDefaultConnection(db);
      TLogAuditoria().LogProcess(process, QString(), QString());
    }
  }
  TDataSetProvider::InternalApplyUpdates(Delta, MaxErrors, Errors);
}

void TQXSDataSetProvider::DoUpdateError(TDataSet* Delta, EUpdateError& E, TUpdateKind UpdateKind,
                                        TResolverResponse& Response)
{
  // A failing handler leaves the change counted as an error: never lost silently.
  try {
    TDataSetProvider::DoUpdateError(Delta, E, UpdateKind, Response);
  } catch (const Exception&) {
    // RaiseUpdateErrors lets the handler's exception through to the caller; otherwise the change
    // is skipped.
    if (RaiseUpdateErrors)
      throw;
    Response = rrSkip;
  }
}

// Answers requests outside the normal fetch. A text starting with ".NETRead" or ".NETSave" (eight
// characters, any case) exchanges XML, with the context after it; a list is told apart by the tag
// in its first place. What matches neither goes to the base class.
QVariant TQXSDataSetProvider::DataRequest(const QVariant& Input)
{
  if (Input.typeId() == QMetaType::QString) {
    const QString text = Input.toString();
    const QString head = text.left(8);
    if (head.compare(QStringLiteral(".NETRead"), Qt::CaseInsensitive) == 0) {
      TQXSClientDataSet cds(parent());
      cds.SetProvider(this);
      cds.SetConnectionContext(text.mid(8));
      cds.Open();
      return TNativeXNet::WriteDataSetXML(this, &cds);
    }
    if (head.compare(QStringLiteral(".NETSave"), Qt::CaseInsensitive) == 0) {
      const QString rest = text.mid(8);
      // Character 255 parts the context from the diffgram. Without it the whole rest is context
      // and the diffgram is empty.
      const int sep = int(rest.indexOf(QChar(255)));
      TQXSClientDataSet cds(parent());
      cds.SetProvider(this);
      cds.SetConnectionContext(sep < 0 ? rest : rest.left(sep));
      // Zero asks for the structure without rows; ReadDiffGram then supplies the content.
      cds.PacketRecords = 0;
      cds.Open();
      TNativeXNet::ReadDiffGram(this, &cds, sep < 0 ? QString() : rest.mid(sep + 1));
      // No errors are tolerated: one refused row throws, and no XML is returned.
      cds.ApplyUpdates(0);
      if (Options & poPropogateChanges)
        return TNativeXNet::WriteDataSetXML(this, &cds);
      return QVariant();
    }
  }
  if (Input.typeId() == QMetaType::QVariantList) {
    const QVariantList request = Input.toList();
    const QString tag = request.value(0).toString();
    if (tag == QStringLiteral("$PreviewData")) {
      // The list holds tag, context, sort fields and data packet, as
      // TQXSClientDataSet::ApplyUpdates sends them. The handler changes this copy, and the copy is
      // the answer.
      TQXSClientDataSet cds;
      cds.SetIndexFieldNames(request.value(2).toString());
      cds.SetData(VariantToPacket(request.value(3)));
      if (!OnPreviewData)
        return QVariant();
      ConnectionContext = request.value(1).toString();
      PrepareConnection(nullptr);
      OnPreviewData(this, &cds);
      return PacketToVariant(cds.Data());
    }
    if (tag == QStringLiteral("$GetDefaults")) {
      ConnectionContext = request.value(1).toString();
      DefaultsKey = request.value(2).toString();
      PrepareConnection(nullptr);
      // A plain client dataset adds no envelope to its calls, so the context set above is not
      // overwritten while it opens.
      TClientDataSet cds;
      cds.SetProvider(this);
      cds.PacketRecords = 0;
      cds.Open();
      // Without a handler the answer has no record, and ApplyDefaults on the client then changes
      // nothing.
      if (OnGetDefaults) {
        // A record of defaults, not a row to write: nothing is required, in the
        // nested datasets either.
        std::function<void(TDataSet*)> relax = [&relax](TDataSet* D) {
          for (TField* f : *D->Fields()) {
            f->Required = false;
            if (auto* nested = qobject_cast<TDataSetField*>(f))
              if (TClientDataSet* n = nested->NestedDataSet())
                relax(n);
          }
        };
        relax(&cds);
        cds.Append();
        OnGetDefaults(this, &cds);
        cds.Post();
      }
      return PacketToVariant(cds.Data());
    }
  }
  return TDataSetProvider::DataRequest(Input);
}

// ---------------------------------------------------------------------------
// TUpdateDataSet

TUpdateDataSet::TUpdateDataSet(TQXSADOConnection* Connection, QObject* Owner)
    : TQXSClientDataSet(Owner), FConnection(Connection), FProvider(new TQXSDataSetProvider(this))
{
  FProvider->setObjectName(QStringLiteral("UpdateProvider"));
  // Any refused row becomes an exception with its message. As this is a handler on the dataset,
  // TQXSClientDataSet::ApplyUpdates leaves errors to it.
  OnReconcileError = [](TClientDataSet*, EReconcileError& E, TUpdateKind, TReconcileAction&) {
    throw EDatabaseError(E.Message());
  };
}

TUpdateDataSet::~TUpdateDataSet()
{
  Close();
  // The provider is a child object and lives longer than the query member, so its pointer is
  // dropped before the query is freed.
  FProvider->SetDataSet(nullptr);
}

void TUpdateDataSet::OpenEmpty(const QString& TableName)
{
  static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#.]*$"));
  // The name goes into the SQL text, where a parameter cannot stand, so its form is checked first:
  // "DBO.ITEM" passes, "1ITEM" and "A B" do not.
  if (!identifier.match(TableName).hasMatch())
    throw EDatabaseError(QStringLiteral("Nome de tabela inválido: %1").arg(TableName));
  // The false condition brings the columns without rows, ready for new records.
  Open(QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(TableName), {});
}

void TUpdateDataSet::Open(const QString& SQL, const QVariantList& Values)
{
  // Everything is detached from the previous query before a new one is set up; the old one is
  // freed further down, when FQuery is replaced.
  Close();
  SetProvider(nullptr);
  FProvider->SetDataSet(nullptr);
  auto query = std::make_unique<TQXSADOQuery>();
  query->SetConnection(FConnection);
  query->SetSQLText(SQL);
  FProvider->Options = poAllowCommandText;
  FProvider->SetDataSet(query.get());
  TParams* params = query->Params();
  // Values go to the parameters by position. Surplus values are ignored, and surplus parameters
  // are left unset.
  for (int i = 0; i < params->Count() && i < Values.size(); ++i) {
    TParam* p = params->Items(i);
    const QVariant& v = Values.at(i);
    p->DataType = ftUnknown;
    p->Clear();
    if (IsBlobVariant(v)) {
      if (GetBlobVariantType(v) == ftBlob)
        p->SetAsBlob(GetBlobVariantData(v));
      else
        p->SetAsMemo(QString::fromUtf8(GetBlobVariantData(v)));
    } else if (!v.isValid() || v.isNull()) {
      // A null value carries no type of its own, so it is declared as a string.
      p->DataType = ftString;
    } else if (v.typeId() == QMetaType::Float || v.typeId() == QMetaType::Double) {
      // Floating values are sent as decimals with four places, rounded: 1.23456 becomes 12346 raw,
      // that is 1.2346.
      p->SetAsBCD(Currency::FromRaw(qRound64(v.toDouble() * 10000)));
    } else if (v.typeId() == QMetaType::UInt) {
      // Beyond the int range the conversion would turn negative, so 3000000000 goes as a decimal.
      if (v.toUInt() > 2147483647u)
        p->SetAsBCD(Currency::FromInt(qint64(v.toUInt())));
      else
        p->SetAsInteger(int(v.toUInt()));
    } else if (v.typeId() == QMetaType::QString) {
      // 255 characters still go as a string; from 256 on the text is sent as a memo.
      if (v.toString().size() >= 256)
        p->SetAsMemo(v.toString());
      else
        p->SetAsString(v.toString());
    } else {
      p->SetValue(v);
    }
  }
  FQuery = std::move(query);
  SetProvider(FProvider);
  TQXSClientDataSet::Open();
}

// ---------------------------------------------------------------------------
// TQXSDCOMConnection

QString DCOMConnectionErrorText(const QString& ServerName, const QString& Failure)
{
  // The library is the part before the first dot, so "Vendas.Servidor" names Vendas.dll in the
  // message.
  const int dot = int(ServerName.indexOf(u'.'));
  const QString library = dot < 0 ? QString() : ServerName.left(dot);
  return QStringLiteral(
             "Ocorreu um erro ao tentar instanciar %1.dll.\n"
             "Verifique se esta DLL está instalada e devidamente registrada.\n\nErro: %2")
      .arg(library, Failure);
}

TQXSDCOMConnection::TQXSDCOMConnection(QObject* Owner) : QObject(Owner) {}

// Asking for a connection ends in an exception that names the server; without a ServerName it has
// the short text, without the advice about the library. False does nothing.
void TQXSDCOMConnection::SetConnected(bool Value)
{
  if (!Value)
    return;
  const QString failure = QStringLiteral("Servidor de aplicação \"%1\" não disponível").arg(ServerName);
  if (ServerName.isEmpty())
    throw Exception(failure);
  throw Exception(DCOMConnectionErrorText(ServerName, failure));
}
