#pragma once
#include "DlgFiltroItems.h"
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
class TDlgFiltro;

enum TDialogStyle { dsModal, dsStayOnTop };
enum TUserMode { umGlobal, umUser };

// A parsed complementary field description.
struct TComplemento {
  QString Campo;
  QString Valores;  // stored values, ";"-separated
  QString ValoresExibir;  // display values, ";"-separated
  QStringList Nomes;  // field names shown with the field
  QString MasterTable;
  bool TemValores = false;
  bool TemLista = false;
};

// Parses one line of CamposComplementares.
TComplemento ParseComplemento(const QString& Linha);
// Clears List, then adds the piece before every occurrence of Char and the rest.
void SplitByChar(const QString& Text, QChar Char, QStringList& List);

// The stored-filter dialog a component opens; installed by the stored-filter unit.
class TFilterDialogHost {
public:
  virtual ~TFilterDialogHost() = default;
  enum TResult { frClosed, frApplied, frConfig, frTodos };
  // Shows the stored-filter list for the component; on frApplied fills the results.
  virtual TResult Execute(TDlgFiltro* Filtro, QString& Clausula, QString& FilterName, int& IdFiltro) = 0;
  // The condition of a stored filter, without any window (raises on failure).
  virtual QString BuildClausula(TDlgFiltro* Filtro, int IdFiltro) = 0;
};
TFilterDialogHost* FilterDialogHost();
TFilterDialogHost* SetFilterDialogHost(TFilterDialogHost* Host);

// The user filter component of a list view: settings, events and results of the
// stored-filter dialog of one table.
class TDlgFiltro : public QObject {
  Q_OBJECT
public:
  explicit TDlgFiltro(QObject* Owner = nullptr);
  ~TDlgFiltro() override;

  QString Name() const { return objectName(); }
  void SetName(const QString& Value) { setObjectName(Value); }

  QString Caption;
  QString CodColigada;
  QString CodAplicacao;
  QString Dateformat = QStringLiteral("mm/dd/yyyy");
  QString TableInSelect;
  TDataSource* DataSource = nullptr;
  QStringList CamposComplementares;
  TDialogStyle DialogStyle = dsModal;
  QString CaptionBotaoConfig;
  bool ApenasCamposVisiveis = true;
  bool OkNoDuploClique = false;
  bool FiltraPorGlobais = false;
  QString User;
  TUserMode UserMode = umGlobal;
  std::function<void(QString& Clausula)> BeforeClausulaConstruct;
  std::function<void()> BeforeEditClausula;
  std::function<void()> AfterEditClausula;
  std::function<void(TDataSet* Dataset, const QString& clausula, const QString& Descricao)> OnclickRelatorio;
  std::function<void()> OnClickHelp;
  std::function<void()> OnClickConfig;
  std::function<void(QString& Clausula, QString& FilterName, bool Filtrar)> OnApplyfilter;
  QString TipoRelatorio;
  std::function<void(QObject* Sender)> OnSave;
  std::function<void(QObject* Sender, int IdFiltro)> OnLoad;
  std::function<void(QString& Condition)> OnNeedCodition;
  QStringList SubDetails;
  bool OriginBased = true;
  bool IgnoraLookup = false;
  bool ShowBtnTodos = true;
  int TagEditar = 0;
  int TagExcluir = 0;
  int TagIncluir = 0;
  int Tag = 0;
  std::function<void(QString& ID)> OnComponentId;

  TControlItems& ControlItems() { return FControlItems; }
  void SetControlItems(const TControlItems& Value) { FControlItems.Assign(Value); }
  TFilterLookups& Lookups() { return FLookups; }
  TGroupItems& AvailableFields() { return FAvailableFields; }
  TGroupItems& ReportGroups() { return FReportGroups; }
  TGroupItems& InactiveFields() { return FInactiveFields; }
  const std::vector<TComplemento>& Complementos() const { return FComplementos; }
  QString ComponentId() const { return FComponentId; }
  TDataSet* DataSet() const;

  // Results.
  QString Clausula;
  QString FilterName;
  int IdFiltro = 0;
  QString ReportSQL;
  QStringList ChosenFields;
  QString ChosenFieldsText;
  QList<QPair<QString, int>> ReportFormulaFields;  // formula code, position among the chosen entries

  bool Execute();
  QString GetClausula(int IdFiltro, bool UseOrigin);
  void BuildReportSQL(int IdFiltro);
  int ShowFieldChooser(int IdFiltro);
  void ListReportFields(QStringList& List, QList<TGroupItem*>* Items = nullptr);
  void DoLoad(int IdFiltro);
  QString DoNeedCondition(int IdFiltro);
  // Fills ReportGroups from the condition rows of a filter.
  void LoadReportGroups(int IdFiltro);
  void ParseComplementos();
  bool CheckTableInSelect();
  void DefaultUser();

private:
  TControlItems FControlItems;
  TFilterLookups FLookups;
  TGroupItems FAvailableFields;
  TGroupItems FReportGroups;
  TGroupItems FInactiveFields;
  std::vector<TComplemento> FComplementos;
  QString FComponentId;
};
