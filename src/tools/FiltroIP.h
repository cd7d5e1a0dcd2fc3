#pragma once
#include "db/DbTypes.h"
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QToolButton;
class TDataSet;
class TField;
class TDatabase;
class TDataSource;
class TDlgFiltro;
class TQXSDBGrid;
class TQXSQuery;
class TSaveGroupBox;
class TUpdateSQL;
class tDlgControl;
struct TComplemento;

// One field of the filtered data set as the builder knows it.
struct TTabelas {
  QString MasterTable;
  QString MasterField;
  QString TableName;
  QString FieldName;
  QString DisplayLabel;
  TFieldType DataType = ftUnknown;
  int DataSize = 0;
  quint8 Flag = 0;
  QString Valores;
  quint8 TemLista = 0;
  QString ValoresExibir;
};

// Where the values of a condition come from.
struct TValueSource {
  enum TKind { vsNone, vsLookup, vsList } Kind = vsNone;
  QString SQL;  // lookup: the statement of QryCondicoes
  QString LookupField;  // lookup: the stored key field(s), ";"-separated
  QStringList Columns;  // lookup: "FIELD\tWIDTH\tFIELD\tNo"
  QStringList Items;  // value list: the display values
};

// Edits the conditions (GCONDICAO rows) of one stored filter.
class TDlgMontaSql : public TForm {
  Q_OBJECT
public:
  // Filtro: the component the list belongs to; FilterNames gives the descriptions of the
  // other stored filters of the list (for "[FILTRO]").
  TDlgMontaSql(QWidget* Owner, TDlgFiltro* Filtro, TDataSet* DataSet, TDatabase* Database, const QString& Tabela,
               std::function<QStringList()> FilterNames = {});
  ~TDlgMontaSql() override;

  // Shows the dialog modally; the result is the modal result.
  int Execute(const QString& CodColigada, const QString& CodAplicacao, const QString& Descricao, const QString& Caption,
              const QString& Tabela, const QString& Database, const QString& IdFiltro);
  bool Cancelado = false;

  // Opens the conditions of the filter (done by Execute before it shows the dialog).
  void OpenConditions(const QString& CodColigada, const QString& CodAplicacao, const QString& IdFiltro);
  const QHash<QString, TTabelas>& Catalogue() const { return FCatalogue; }
  QStringList FieldItems() const;
  TValueSource ValueSource();
  QStringList Operators() const;
  bool RestrictionMode() const;
  bool SpecialUserMode() const;

  // Buttons of the panel.
  void NewClick();
  void SaveClick();
  void OkClick();
  void CancelClick();
  bool CheckRestricao();
  bool CheckConectores();
  // Writes the cached changes of the conditions to the database.
  void ApplyConditions();

  TQXSQuery* TblCondicoes;
  TQXSQuery* QryCondicoes;
  TUpdateSQL* UpdateSQL1;
  TDataSource* DsCondicoes;
  TQXSDBGrid* wwDBGrid1;
  QComboBox* wwDBComboBox1;  // field
  QComboBox* wwDBComboBox2;  // operator
  QComboBox* wwDBComboBox3;  // connector
  QComboBox* wwDBComboBox5;  // second operator
  QComboBox* wwDBComboBox6;  // first value
  QComboBox* wwDBComboBox4;  // second value
  QComboBox* wwDBLookupCombo1;  // first value from a lookup (one column per lookup field)
  QComboBox* wwDBLookupCombo2;  // second value from a lookup
  QDateEdit* QXSDBEditDate1;
  QDateEdit* QXSDBEditDate2;
  TSaveGroupBox* SaveGroupBox;
  tDlgControl* tDlgControl1;
  QToolButton* sbtnConfigurar;

  void TblCondicoesNewRecord(TDataSet* DataSet);
  void TblCondicoesBeforePost(TDataSet* DataSet);
  void SetupEditors();

protected:
  // Esc in the grid cancels the row being edited; Alt+O goes to the button panel.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FillLookup(QComboBox* Combo, const TValueSource& Source, const QString& Value);
  void BuildCatalogue();
  TField* Field(const QString& Name) const;
  TFieldType FieldTypeOf(const QString& Campo) const;
  void PostAndApply();
  void ShowRow();
  void EditorChanged(const QString& FieldName, const QString& Value);
  void OperatorChanged();

  TDlgFiltro* FFiltro;
  TDataSet* FDataSet;
  TDatabase* FDatabase;
  QString FTabela;
  std::function<QStringList()> FFilterNames;
  QHash<QString, TTabelas> FCatalogue;
  QString FCodColigada;
  QString FCodAplicacao;
  QString FDescricao;
  int FIdFiltro = 0;
  int FLastId = 0;  // highest condition id of the filter
  int FLastOrdem = 0;  // ORDEM of that condition
  bool FClosing = false;
  bool FShowing = false;
};
