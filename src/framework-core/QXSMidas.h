#pragma once
#include "QXSBDE.h"
#include "db/TClientDataSet.h"
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TDataSource;
class TQXSADOConnection;
class TQXSDCOMConnection;

// Version of the exchange between the framework's client datasets and providers.
constexpr std::uint32_t QXSMidasVersion = 0x23042004;

// Raises the incompatibility message when the two versions differ.
void CheckMidasVersion(std::uint32_t ClientVersion, std::uint32_t ProviderVersion);

// The provider's SQL with its first clause marker ("/*and*/", else "/*where*/", else
// "/*in*/", any case) replaced by the clause; a text without marker stays as it is.
QString ExpandClauseMarkers(const QString& SQL, const QString& Clause);

// A published value of a context text by its name (CodColigada, CodSistema ...); Known
// tells whether the name is one of them. A value the context lacks raises EConvertError.
QVariant ContextValue(const QString& ContextText, const QString& Name, bool& Known);

// The framework's client dataset: sends its context and server filter with every request,
// takes default values of new records from its provider, sorts by field lists with DESC
// and ASC marks, stores empty strings as NULL and keeps the old values of the record
// being edited.
// Sends a client dataset's change log to its provider; a change the provider refuses
// raises its message instead of staying quietly in the log.
void ApplyClientChanges(TClientDataSet* DataSet, int MaxErrors);

class TQXSClientDataSet : public TClientDataSet {
  Q_OBJECT
public:
  explicit TQXSClientDataSet(QObject* Owner = nullptr);
  ~TQXSClientDataSet() override;

  QString FilterServer;
  bool PreviewData = false;
  QString ServerName;
  QPointer<TQXSADOConnection> ADOConnection;
  bool CacheDefaults = true;
  QString LastReconcileError;
  bool Designing = false;

  // The context sent: the one given, else the program's.
  QString ConnectionContext() const;
  void SetConnectionContext(const QString& Value) { FConnectionContext = Value; }
  QString DefaultsKey() const { return FDefaultsKey; }
  void SetDefaultsKey(const QString& Value) { FDefaultsKey = Value; }

  // The master given as a dataset (linked through a data source of the client's own),
  // or as a data source, which then reads nil while the master is set as a dataset.
  TDataSet* MasterDataSet() const { return FMasterDataSet; }
  void SetMasterDataSet(TDataSet* Value);
  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* Value);

  QString IndexFieldNames() const override;
  void SetIndexFieldNames(const QString& Value) override;
  int ApplyUpdates(int MaxErrors);
  void Execute();
  void ForEach(const TDataSetMethod& Method);
  void SetActive(bool Value) override;
  void SetFieldData(TField* Field, const QVariant& Value) override;
  void Post() override;
  void Cancel() override;

  TQXSOldValues& OldValues() { return FHooks.OldValues; }
  bool Posting() const { return FHooks.Posting; }
  bool Cancelling() const { return FCancelling; }
  // Whether the provider said it supplies defaults (from its last answer).
  bool ProviderHasDefaults() const { return FProviderHasDefaults; }
  // The default values received (a plain client dataset).
  TClientDataSet* DefaultsDataSet() const { return FDefaults.get(); }
  // The remote server: a connection to ServerName made on first use (nullptr without one).
  TQXSDCOMConnection* RemoteServer();

  static const QString SortIndexName;

protected:
  void DoBeforeGetRecords(QVariant& OwnerData) override;
  void DoAfterGetRecords(QVariant& OwnerData) override;
  void DoBeforeApplyUpdates(QVariant& OwnerData) override;
  void DoBeforeExecute(QVariant& OwnerData) override;
  void DoBeforeGetParams(QVariant& OwnerData) override;
  void DoBeforeRowRequest(QVariant& OwnerData) override;
  void DoOnNewRecord() override;
  void DoAfterOpen() override;
  void DoBeforeClose() override;
  void DoAfterEdit() override;
  void DoAfterPost() override;
  void DoAfterCancel() override;
  void FillContextParams();

private:
  void Wrap(QVariant& OwnerData);
  void ApplyDefaults();
  QString FConnectionContext;
  std::unique_ptr<TQXSDCOMConnection> FRemote;
  QString FDefaultsKey;
  QString FFetchedDefaultsKey;
  QString FSortText;
  bool FProviderHasDefaults = false;
  bool FCancelling = false;
  QPointer<TDataSet> FMasterDataSet;
  std::unique_ptr<TDataSource> FOwnMasterSource;
  TQXSDataSetHooks FHooks;
  std::unique_ptr<TClientDataSet> FDefaults;
};

// An in-memory code/description table built from text lines ("N;Não Arredonda").
class TQXSWorkTable : public TQXSClientDataSet {
  Q_OBJECT
public:
  explicit TQXSWorkTable(QObject* Owner = nullptr);
  ~TQXSWorkTable() override;

  QStringList Records() const { return FRecords; }
  void SetRecords(const QStringList& Value);
  void SetActive(bool Value) override;

private:
  QStringList FRecords;
  bool FBuilding = false;
};

using TProviderDataEvent = std::function<void(TDataSetProvider* Provider, TClientDataSet* DataSet)>;

// The framework's provider: checks the client's version, takes its context and server
// filter, expands clause markers with that filter, logs applies, and answers the
// ".NETRead", ".NETSave", "$PreviewData" and "$GetDefaults" requests.
class TQXSDataSetProvider : public TDataSetProvider {
  Q_OBJECT
public:
  explicit TQXSDataSetProvider(QObject* Owner = nullptr);
  ~TQXSDataSetProvider() override;

  std::function<void(QObject* Sender)> OnChangeSQL;
  TProviderDataEvent OnPreviewData;
  TProviderDataEvent OnGetDefaults;
  QString ConnectionContext;
  QString FilterServer;
  QString DefaultsKey;
  bool RaiseUpdateErrors = false;

  QVariant DataRequest(const QVariant& Input) override;

protected:
  void DoBeforeGetRecords(QVariant& OwnerData) override;
  void DoAfterGetRecords(QVariant& OwnerData) override;
  void DoBeforeApplyUpdates(QVariant& OwnerData) override;
  void DoBeforeExecute(QVariant& OwnerData) override;
  void DoBeforeGetParams(QVariant& OwnerData) override;
  void DoBeforeRowRequest(QVariant& OwnerData) override;
  void OpenAndFetch(int Count, bool Reset, bool& More, TDataPacket& Packet) override;
  TDatabase* ResolveDatabase() const override;
  void InternalApplyUpdates(TDataSet* Delta, int MaxErrors, QList<TUpdateErrorInfo>& Errors) override;
  void DoUpdateError(TDataSet* Delta, EUpdateError& E, TUpdateKind UpdateKind, TResolverResponse& Response) override;

private:
  void Unwrap(QVariant& OwnerData);
  void PrepareConnection(QObject* Connection);
};

class TQXSProvider : public TQXSDataSetProvider {
  Q_OBJECT
public:
  using TQXSDataSetProvider::TQXSDataSetProvider;
};

// A client dataset over an ADO connection through a private provider: reads a table's
// structure or a statement's rows and writes rows back. Its reconcile errors raise.
class TUpdateDataSet : public TQXSClientDataSet {
  Q_OBJECT
public:
  explicit TUpdateDataSet(TQXSADOConnection* Connection, QObject* Owner = nullptr);
  ~TUpdateDataSet() override;

  // The table's columns without rows.
  void OpenEmpty(const QString& TableName);
  // The statement's rows, values bound by position.
  void Open(const QString& SQL, const QVariantList& Values);
  TQXSDataSetProvider* UpdateProvider() const { return FProvider; }

private:
  QPointer<TQXSADOConnection> FConnection;
  TQXSDataSetProvider* FProvider;
  std::unique_ptr<TDataSet> FQuery;
};

// The connection to an application server by name. No remote servers exist on this
// platform: connecting reports the server library as missing.
class TQXSDCOMConnection : public QObject {
  Q_OBJECT
public:
  explicit TQXSDCOMConnection(QObject* Owner = nullptr);
  QString ServerName;
  bool Connected() const { return false; }
  void SetConnected(bool Value);
};

// The message of a failed connection to ServerName.
QString DCOMConnectionErrorText(const QString& ServerName, const QString& Failure);
