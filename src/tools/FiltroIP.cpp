/*
 * Lets a user build the conditions of a stored filter, one GCONDICAO row per condition, with its
 * field, operators, values and connector. Execute loads the rows into TblCondicoes and runs the
 * dialog. The editors write to the current row through EditorChanged, while ShowRow and
 * SetupEditors carry the row back to the editors and pick those that suit its field and operator.
 * A post passes TblCondicoesBeforePost, which checks and normalises the row, and then stays cached
 * until ApplyConditions writes it. FFiltro supplies settings and lookups and is used up to the
 * destructor, so it must outlive the dialog.
 */
#include "FiltroIP.h"
#include "DlgFiltro.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSControls.h"
#include "QXSSQLUtils.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "dlgButtons.h"
#include "ui/Dialogs.h"
#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Stands in CAMPO for a condition that refers to another stored filter instead of a column. It has
// no field and no data type, so the methods below treat it before or apart from real fields.
const QString kFiltro = QStringLiteral("[FILTRO]");
const QStringList kBaseOps = {QStringLiteral("="),          QStringLiteral(">"),      QStringLiteral(">="),
                              QStringLiteral("<"),          QStringLiteral("<="),     QStringLiteral("<>"),
                              QStringLiteral("IN"),         QStringLiteral("NOT IN"), QStringLiteral("IS NULL"),
                              QStringLiteral("IS NOT NULL")};
const QStringList kLikeOps = {QStringLiteral("LIKE"), QStringLiteral("NOT LIKE")};
// The second operator closes a range, as in > 10 with < 20, so just the upper bounds are offered
// here and accepted by the before-post check.
const QStringList kSecondOps = {QStringLiteral("<"), QStringLiteral("<=")};

// True for IN and NOT IN. Their VALOR is chosen from the stored sentences, not from the field's
// own values, so date editors and number checks are skipped for them.
bool IsListOperator(const QString& Op)
{
  return Op.toUpper().contains(QLatin1String("IN")) && !Op.toUpper().contains(QLatin1String("LIKE"));
}

bool IsDateType(TFieldType T) { return T == ftDate || T == ftDateTime; }
bool IsTextType(TFieldType T) { return T == ftString || T == ftFixedChar || T == ftWideString; }
bool IsDecimalType(TFieldType T) { return T == ftFloat || T == ftCurrency || T == ftBCD; }
bool IsIntegerType(TFieldType T)
{
  return T == ftSmallint || T == ftInteger || T == ftWord || T == ftLargeint || T == ftAutoInc;
}

QString Str(TDataSet* D, const char* Name) { return D->FieldByName(QLatin1String(Name))->AsString(); }
void SetStr(TDataSet* D, const char* Name, const QVariant& V) { D->FieldByName(QLatin1String(Name))->SetValue(V); }

// Whether every value is a whole number (an optional minus and digits).
bool WholeNumber(const QString& V)
{
  // Static, so the pattern is compiled once. "-12" and " 7 " match, while "1.0" and an empty text
  // don't; the caller therefore lets blanks pass before asking.
  static const QRegularExpression re(QStringLiteral("^-?[0-9]+$"));
  return re.match(V.trimmed()).hasMatch();
}

}  // namespace

// Builds the whole dialog in code. Widgets and datasets get this dialog as parent, so Qt deletes
// them with it, while FFiltro, FDataSet and FDatabase are kept as plain pointers. No condition is
// read yet: that waits for OpenConditions.
TDlgMontaSql::TDlgMontaSql(QWidget* Owner, TDlgFiltro* Filtro, TDataSet* DataSet, TDatabase* Database,
                           const QString& Tabela, std::function<QStringList()> FilterNames)
    : TForm(Owner), FFiltro(Filtro), FDataSet(DataSet), FDatabase(Database), FTabela(Tabela),
      FFilterNames(std::move(FilterNames))
{
  SetName(QStringLiteral("DlgMontaSql"));
  HelpContext = 30164;
  Position = poScreenCenter;
  resize(760, 460);
  TblCondicoes = new TQXSQuery(this);
  TblCondicoes->setObjectName(QStringLiteral("TblCondicoes"));
  QryCondicoes = new TQXSQuery(this);
  QryCondicoes->setObjectName(QStringLiteral("QryCondicoes"));
  // Must come before the two DatabaseName lines, which read through FDatabase and need it to be
  // non-null.
  ResolveDatabase(FDatabase);
  TblCondicoes->DatabaseName = FDatabase->DatabaseName;
  QryCondicoes->DatabaseName = FDatabase->DatabaseName;
  TblCondicoes->SQL = {QStringLiteral("SELECT * FROM GCONDICAO(NOLOCK) WHERE IDFILTRO=:ID AND CODCOLIGADA=:COL")};
  UpdateSQL1 = new TUpdateSQL(this);
  // This one list feeds both the UPDATE and the INSERT. A column missing here could be edited on
  // screen but would not reach the table.
  const QString cols = QStringLiteral(
      "CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADOR2, VALOR2, OPERADORLOGICO, TITULO, TOTAL, "
      "AVANCAPAGINA, QUEBRA, TIPO, PARENT, FIXO, OCULTO, ACTION, KEYFIELD, SEARCHFIELD, RECCREATEDBY, RECCREATEDON, "
      "RECMODIFIEDBY, RECMODIFIEDON");
  QStringList sets, vals;
  // Turns each name into its two SQL forms: ORDEM gives "ORDEM = :ORDEM" for the UPDATE and
  // ":ORDEM" for the INSERT. The trim matters because the list is split at bare commas and the
  // blanks would end up in the parameter names.
  for (QString c : cols.split(QLatin1Char(','))) {
    c = c.trimmed();
    sets << c + QStringLiteral(" = :") + c;
    vals << QLatin1Char(':') + c;
  }
  // The OLD_ parameters follow the TUpdateSQL convention for the value a column had before the
  // edit, so the row is still found if a key column was changed.
  const QString where =
      QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDFILTRO = :OLD_IDFILTRO AND ID = :OLD_ID");
  UpdateSQL1->ModifySQL = {QStringLiteral("UPDATE GCONDICAO SET ") + sets.join(QStringLiteral(", ")) + where};
  UpdateSQL1->DeleteSQL = {QStringLiteral("DELETE FROM GCONDICAO") + where};
  UpdateSQL1->InsertSQL = {QStringLiteral("INSERT INTO GCONDICAO (") + cols + QStringLiteral(") VALUES (") +
                           vals.join(QStringLiteral(", ")) + QLatin1Char(')')};
  // Posted rows stay in memory until ApplyConditions, which is what lets CancelClick drop them.
  TblCondicoes->SetCachedUpdates(true);
  TblCondicoes->SetUpdateObject(UpdateSQL1);
  TblCondicoes->OnNewRecord = [this](TDataSet* D) { TblCondicoesNewRecord(D); };
  TblCondicoes->BeforePost = [this](TDataSet* D) { TblCondicoesBeforePost(D); };
  // Moving to another row refills the editors. Errors raised on the way, such as a lookup query
  // that fails, are handled by RunGuarded here because no slot wraps this event.
  TblCondicoes->AfterScroll = [this](TDataSet*) { RunGuarded([this] { ShowRow(); }); };
  DsCondicoes = new TQXSDataSource(this);
  DsCondicoes->SetDataSet(TblCondicoes);

  auto* layout = new QVBoxLayout(this);
  SaveGroupBox = new TSaveGroupBox(this);
  SaveGroupBox->setMinimumHeight(60);
  SaveGroupBox->hide();
  layout->addWidget(SaveGroupBox);
  wwDBGrid1 = new TQXSDBGrid(this);
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  wwDBGrid1->SetDataSource(DsCondicoes);
  layout->addWidget(wwDBGrid1, 1);

  auto* editors = new QGridLayout;
  auto combo = [this](const char* Name, bool Editable) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(Name));
    c->setEditable(Editable);
    return c;
  };
  wwDBComboBox1 = combo("wwDBComboBox1", false);
  wwDBComboBox2 = combo("wwDBComboBox2", false);
  wwDBComboBox6 = combo("wwDBComboBox6", true);
  wwDBComboBox5 = combo("wwDBComboBox5", false);
  wwDBComboBox4 = combo("wwDBComboBox4", true);
  wwDBComboBox3 = combo("wwDBComboBox3", false);
  wwDBComboBox3->addItems({QString(), QStringLiteral("E"), QStringLiteral("OU")});
  wwDBComboBox5->addItem(QString());
  wwDBComboBox5->addItems(kSecondOps);
  QXSDBEditDate1 = new QDateEdit(this);
  QXSDBEditDate1->setObjectName(QStringLiteral("QXSDBEditDate1"));
  QXSDBEditDate2 = new QDateEdit(this);
  QXSDBEditDate2->setObjectName(QStringLiteral("QXSDBEditDate2"));
  // The date editors start hidden; SetupEditors shows them for date fields in place of the text
  // editors.
  for (QDateEdit* d : {QXSDBEditDate1, QXSDBEditDate2}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->hide();
  }
  const QStringList titles = {QStringLiteral("Campo"),       QString::fromUtf8("1º Op."),
                              QString::fromUtf8("1º Valor"), QString::fromUtf8("2º Op."),
                              QString::fromUtf8("2º Valor"), QString::fromUtf8("Op. Lógico")};
  // The order matches the titles above, as one index places both a label and its editor in the
  // same column.
  QWidget* ws[] = {wwDBComboBox1, wwDBComboBox2, wwDBComboBox6, wwDBComboBox5, wwDBComboBox4, wwDBComboBox3};
  for (int i = 0; i < 6; ++i) {
    editors->addWidget(new QLabel(titles.at(i), this), 0, i);
    editors->addWidget(ws[i], 1, i);
  }
  // The two lookup combos show several columns in their drop-down, hence the tree view and item
  // model; FillLookup casts to exactly these types. The last character of the name, at index 15,
  // tells which member receives the combo.
  for (const char* name : {"wwDBLookupCombo1", "wwDBLookupCombo2"}) {
    QComboBox* c = combo(name, true);
    auto* view = new QTreeView(c);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(false);
    c->setView(view);
    c->setModel(new QStandardItemModel(c));
    c->hide();
    (name[15] == '1' ? wwDBLookupCombo1 : wwDBLookupCombo2) = c;
  }
  wwDBLookupCombo2->setEnabled(false);
  // These share the grid cells of the plain value combos at columns 2 and 4. SetupEditors shows
  // one and hides the other, so they don't cover each other.
  editors->addWidget(wwDBLookupCombo1, 1, 2);
  editors->addWidget(wwDBLookupCombo2, 1, 4);
  editors->addWidget(QXSDBEditDate1, 2, 2);
  editors->addWidget(QXSDBEditDate2, 2, 4);
  sbtnConfigurar = new QToolButton(this);
  sbtnConfigurar->setObjectName(QStringLiteral("sbtnConfigurar"));
  sbtnConfigurar->setText(QStringLiteral("..."));
  sbtnConfigurar->setToolTip(QStringLiteral("Configurar Campos"));
  sbtnConfigurar->setVisible(!FFiltro->TipoRelatorio.isEmpty());
  editors->addWidget(sbtnConfigurar, 1, 6);
  layout->addLayout(editors);
  tDlgControl1 = new tDlgControl(this);
  tDlgControl1->setObjectName(QStringLiteral("tDlgControl1"));
  tDlgControl1->SetDataSource(DsCondicoes);
  layout->addWidget(tDlgControl1);
  // The buttons named here are handled by this dialog, so DoAction is turned off for them. The
  // other buttons keep DoAction as it came and just make sure the editors are no longer frozen by
  // FClosing.
  tDlgControl1->OnButtonClick = [this](tDlgControl*, tDlgButtons B, bool& DoAction) {
    switch (B) {
    case dBtnNovo:
      DoAction = false;
      NewClick();
      break;
    case dBtnSalvar:
      DoAction = false;
      SaveClick();
      break;
    case dBtnOk:
      DoAction = false;
      OkClick();
      break;
    case dBtnCancelar:
      DoAction = false;
      CancelClick();
      break;
    case dBtnExcluir:
      // A deletion is written at once, together with any other cached change, so a later Cancel
      // doesn't bring the row back.
      FClosing = false;
      DoAction = false;
      if (!TblCondicoes->IsEmpty()) {
        TblCondicoes->Delete();
        ApplyConditions();
      }
      break;
    default: FClosing = false; break;
    }
  };

  // The activated signal comes from the user's choice and not from setCurrentIndex, so ShowRow can
  // set these combos without writing to the row. A new field empties the operator and the first
  // value, since both were chosen for the former field.
  connect(wwDBComboBox1, &QComboBox::activated, this, Guarded([this] {
            EditorChanged(QStringLiteral("CAMPO"), wwDBComboBox1->currentData().toString());
            if (TblCondicoes->State() == dsEdit || TblCondicoes->State() == dsInsert) {
              SetStr(TblCondicoes, "OPERADOR", QString());
              SetStr(TblCondicoes, "VALOR", QString());
            }
            SetupEditors();
          }));
  // OperatorChanged clears a second condition the new operator can't have, then SetupEditors swaps
  // the value editors, for instance to the list of stored sentences after a change to IN.
  connect(wwDBComboBox2, &QComboBox::activated, this, Guarded([this] {
            EditorChanged(QStringLiteral("OPERADOR"), wwDBComboBox2->currentText());
            OperatorChanged();
            SetupEditors();
          }));
  connect(wwDBComboBox3, &QComboBox::activated, this,
          Guarded([this] { EditorChanged(QStringLiteral("OPERADORLOGICO"), wwDBComboBox3->currentText()); }));
  connect(wwDBComboBox5, &QComboBox::activated, this,
          Guarded([this] { EditorChanged(QStringLiteral("OPERADOR2"), wwDBComboBox5->currentText()); }));
  auto value = [this](QComboBox* C, const QString& F) {
    // An item's data is stored only while the text still equals that item. Items added by addItems
    // carry no data, so the text itself is stored for them, as it is for anything typed freely.
    connect(C->lineEdit(), &QLineEdit::editingFinished, this, Guarded([this, C, F] {
              const QVariant key = C->currentIndex() >= 0 && C->itemText(C->currentIndex()) == C->currentText()
                                       ? C->currentData()
                                       : QVariant();
              EditorChanged(F, key.isValid() ? key.toString() : C->currentText());
            }));
  };
  value(wwDBComboBox6, QStringLiteral("VALOR"));
  value(wwDBComboBox4, QStringLiteral("VALOR2"));
  // lookups store the key of the chosen row, or the text typed
  auto lookup = [this](QComboBox* C, const QString& F) {
    connect(C, &QComboBox::activated, this,
            Guarded([this, C, F](int Row) { EditorChanged(F, C->itemData(Row).toString()); }));
    connect(C->lineEdit(), &QLineEdit::editingFinished, this, Guarded([this, C, F] {
              const int row = C->findText(C->currentText());
              EditorChanged(F, row >= 0 ? C->itemData(row).toString() : C->currentText());
            }));
  };
  lookup(wwDBLookupCombo1, QStringLiteral("VALOR"));
  lookup(wwDBLookupCombo2, QStringLiteral("VALOR2"));
  wwDBGrid1->installEventFilter(this);
  // The visibility test keeps date changes made while the editor is hidden out of the row. A
  // picked 5 March 2024 is stored as the text "05/03/2024".
  connect(QXSDBEditDate1, &QDateEdit::dateChanged, this, Guarded([this](QDate D) {
            if (QXSDBEditDate1->isVisible())
              EditorChanged(QStringLiteral("VALOR"), D.toString(QStringLiteral("dd/MM/yyyy")));
          }));
  connect(QXSDBEditDate2, &QDateEdit::dateChanged, this, Guarded([this](QDate D) {
            if (QXSDBEditDate2->isVisible())
              EditorChanged(QStringLiteral("VALOR2"), D.toString(QStringLiteral("dd/MM/yyyy")));
          }));
  connect(sbtnConfigurar, &QToolButton::clicked, this, Guarded([this] { FFiltro->ShowFieldChooser(FIdFiltro); }));
  // Grid columns: the key columns stay hidden; the report flags only in report mode.
  struct Col {
    const char* Name;
    const char* Title;
    int Width;
    bool Report;
  } gridCols[] = {{"ORDEM", "Ordem", 5, false},
                  {"CAMPO", "Campo", 20, false},
                  {"TITULO", "Tit.", 5, true},
                  {"TOTAL", "Tot.", 5, true},
                  {"AVANCAPAGINA", "Avança", 5, true},
                  {"QUEBRA", "Quebra", 5, true},
                  {"OPERADOR", "1º Op.", 14, false},
                  {"VALOR", "1º Valor", 15, false},
                  {"OPERADOR2", "2º Op.", 8, false},
                  {"VALOR2", "2º Valor", 15, false},
                  {"OPERADORLOGICO", "Op. Lógico", 9, false}};
  for (const Col& c : gridCols) {
    if (c.Report && FFiltro->TipoRelatorio.isEmpty())
      continue;
    TColumn* col = wwDBGrid1->AddColumn(QLatin1String(c.Name), QString::fromUtf8(c.Title));
    // Eight pixels per character, but at least 56: Ordem with 5 would get 40 and is raised to 56,
    // Campo with 20 gets 160.
    col->Width = qMax(56, c.Width * 8);
  }
  BuildCatalogue();
}

// The control items go back to FFiltro, which lives on after the dialog. References are cleared on
// both sides, so no item is left pointing at a control that is destroyed with this window.
TDlgMontaSql::~TDlgMontaSql()
{
  SaveGroupBox->ClearControlRefs();
  FFiltro->SetControlItems(SaveGroupBox->ControlItems());
  for (int i = 0; i < FFiltro->ControlItems().Count(); ++i)
    FFiltro->ControlItems().GetItem(i)->ClearControlRef();
}

// Gives null for an unknown name and also when the dialog has no dataset, so callers test the
// result before using it.
TField* TDlgMontaSql::Field(const QString& Name) const { return FDataSet ? FDataSet->FindField(Name) : nullptr; }

bool TDlgMontaSql::RestrictionMode() const { return FFiltro->User.toUpper() == QLatin1String("<RESTRICAO>"); }

// Wider than RestrictionMode: these users lose the two null operators, while the limits on the
// source table apply to "<RESTRICAO>" alone.
bool TDlgMontaSql::SpecialUserMode() const
{
  const QString u = FFiltro->User.toUpper();
  return u == QLatin1String("<RESTRICAO>") || u == QLatin1String("PFUNCPERFIL") || u == QLatin1String("BPROVAPERFIL");
}

// Collects for each selectable field its type, its fixed values and the master table it links to,
// for ValueSource to use later. Fields come from the report's available fields when TipoRelatorio
// is set, otherwise from the dataset.
void TDlgMontaSql::BuildCatalogue()
{
  FCatalogue.clear();
  QList<QPair<QString, QPair<QString, QString>>> links;  // child field -> master table, field
  {
    // The leading % also finds child tables stored with a prefix before the name. It matches on
    // the ending alone, so any longer table name with the same ending brings its links too.
    auto q = OpenSQLQueryDB(FDatabase, QStringLiteral("SELECT * FROM GLINKSREL WHERE ( CHILDTABLE LIKE :1 ) "),
                            {QStringLiteral("%") + FTabela.toUpper()});
    for (; !q->Eof(); q->Next())
      links.append({Str(q.get(), "CHILDFIELD"), {Str(q.get(), "MASTERTABLE"), Str(q.get(), "MASTERFIELD")}});
  }
  FFiltro->ParseComplementos();
  auto add = [&](TTabelas t) {
    const TComplemento* comp = nullptr;
    // A complement matched by display label wins over one matched by field name, which is tried
    // only when the first search finds none. Neither loop stops at a hit, so the last of several
    // matches counts.
    for (const TComplemento& c : FFiltro->Complementos())
      if (c.Campo.compare(t.DisplayLabel, Qt::CaseInsensitive) == 0)
        comp = &c;
    if (!comp)
      for (const TComplemento& c : FFiltro->Complementos())
        if (c.Campo.compare(t.FieldName, Qt::CaseInsensitive) == 0)
          comp = &c;
    if (comp) {
      t.Flag = comp->TemValores ? 1 : 0;
      t.Valores = comp->Valores;
      t.TemLista = comp->TemLista ? 1 : 0;
      t.ValoresExibir = comp->ValoresExibir;
    }
    // A link may join several columns, given as a comma list. Each column of that list gets the
    // link's whole MasterField, still composite, and ValueSource later picks the part it needs.
    for (const auto& l : links) {
      const QStringList childFields = l.first.split(QLatin1Char(','));
      for (const QString& f : childFields)
        if (f.trimmed().compare(t.FieldName, Qt::CaseInsensitive) == 0) {
          t.MasterTable = l.second.first;
          t.MasterField = l.second.second;
        }
    }
    FCatalogue.insert(t.DisplayLabel, t);
  };
  if (!FFiltro->TipoRelatorio.isEmpty()) {
    TGroupItems& av = FFiltro->AvailableFields();
    for (int i = 0; i < av.Count(); ++i) {
      TTabelas t;
      t.TableName = av.GetItem(i)->TableName.toUpper();
      t.FieldName = av.GetItem(i)->FieldName.toUpper();
      t.DisplayLabel = av.GetItem(i)->Description.toUpper();
      t.DataType = av.GetItem(i)->DataType;
      add(t);
    }
  } else if (FDataSet) {
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
      TField* f = FDataSet->Fields(i);
      TTabelas t;
      t.TableName = FTabela.toUpper();
      t.FieldName = f->FieldName.toUpper();
      t.DisplayLabel = f->DisplayName().toUpper();
      t.DataType = f->DataType;
      t.DataSize = f->Size;
      add(t);
    }
  }
}

// Each item is "label, tab, stored name"; OpenConditions splits it into the combo's text and data.
// The extra entry for another stored filter closes the list in both modes.
QStringList TDlgMontaSql::FieldItems() const
{
  QStringList items;
  if (!FFiltro->TipoRelatorio.isEmpty()) {
    QStringList names;
    FFiltro->ListReportFields(names);
    for (const QString& n : names)
      items << n + QLatin1Char('\t') + n;
  } else if (FDataSet) {
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
      TField* f = FDataSet->Fields(i);
      if (FFiltro->ApenasCamposVisiveis && !f->Visible)
        continue;
      // Calculated, lookup and memo fields are left out, as a condition is meant for a plain
      // stored column.
      if (f->FieldKind != fkData || f->DataType == ftMemo || f->DataType == ftFmtMemo)
        continue;
      // In restriction mode just columns of TableInSelect are offered. A field whose origin gives
      // no table is kept, and the before-post check follows the same rule.
      if (RestrictionMode()) {
        QString table, column;
        SplitFieldOrigin(f, table, column);
        if (!table.isEmpty() && table.compare(FFiltro->TableInSelect, Qt::CaseInsensitive) != 0)
          continue;
      }
      items << f->DisplayName() + QLatin1Char('\t') + f->FieldName;
    }
  }
  items << kFiltro + QLatin1Char('\t') + kFiltro;
  return items;
}

// Serves both the operator combo and the before-post check, so an operator added or removed here
// changes what is offered and what is accepted together.
QStringList TDlgMontaSql::Operators() const
{
  QStringList ops = kBaseOps + kLikeOps;
  if (SpecialUserMode())
    ops.removeAll(QStringLiteral("IS NULL")), ops.removeAll(QStringLiteral("IS NOT NULL"));
  ops.sort();
  return ops;
}

// An unknown field gives ftUnknown, which none of the type tests accept, so it gets neither date
// editors nor number checks.
TFieldType TDlgMontaSql::FieldTypeOf(const QString& Campo) const
{
  if (!FFiltro->TipoRelatorio.isEmpty()) {
    TGroupItem* g = FFiltro->AvailableFields().FindGroupItem(Campo);
    return g ? g->DataType : ftUnknown;
  }
  TField* f = Field(Campo);
  return f ? f->DataType : ftUnknown;
}

// Decides where the current row's values are chosen from. The order is: other stored filters, a
// lookup defined in FFiltro, stored sentences for IN and NOT IN, a linked master table, then a
// fixed list. The first that applies wins; a result left as it was created means free typing.
TValueSource TDlgMontaSql::ValueSource()
{
  TValueSource r;
  const QString campo = Str(TblCondicoes, "CAMPO");
  const QString op = Str(TblCondicoes, "OPERADOR").trimmed();
  const int coligada = FCodColigada.toInt();
  if (campo == kFiltro) {
    // The filter's own description is left out, so it isn't offered as a condition of itself.
    r.Kind = TValueSource::vsList;
    if (FFilterNames)
      for (const QString& n : FFilterNames())
        if (n != FDescricao)
          r.Items << n;
    return r;
  }
  if (!Field(campo))
    return r;
  if (!IsListOperator(op)) {
    for (int i = 0; i < FFiltro->Lookups().Count(); ++i) {
      TFilterLookupItem* l = FFiltro->Lookups().GetItem(i);
      // A lookup without table, key or list fields can't form a query and is passed over, so the
      // later sources still get their turn.
      if (l->FieldName != campo || l->LookupTableName.isEmpty() || l->LookupKeyField.isEmpty() ||
          l->LookupListFields.isEmpty())
        continue;
      // This ends the search altogether: a field with a usable lookup then has no value source,
      // not even a fixed list.
      if (FFiltro->IgnoraLookup)
        return r;
      // The key must be in the SELECT because FillLookup reads it from each row. With key COD, the
      // list "NOME;DESCR" becomes "COD,NOME,DESCR", while "COD;NOME" becomes just "COD,NOME".
      const QString list = QString(l->LookupListFields).replace(QLatin1Char(';'), QLatin1Char(','));
      const QString select =
          list.toUpper().contains(l->LookupKeyField.toUpper()) ? list : l->LookupKeyField + QLatin1Char(',') + list;
      // Each condition is added only if the lookup table has that column, since the query would
      // fail on an unknown one.
      QStringList conds;
      if (CampoExisteNaTabela(l->LookupTableName, QStringLiteral("CODCOLIGADA")))
        conds << QStringLiteral("(CODCOLIGADA = %1)").arg(coligada);
      // The code is placed inside a quoted SQL literal, so a quote in it is doubled: A'B becomes
      // A''B.
      const QString app = QString(FCodAplicacao).replace(QLatin1Char('\''), QStringLiteral("''"));
      if (CampoExisteNaTabela(l->LookupTableName, QStringLiteral("APLICACAO")))
        conds << QStringLiteral("(APLICACAO = '%1')").arg(app);
      if (CampoExisteNaTabela(l->LookupTableName, QStringLiteral("CODSISTEMA")))
        conds << QStringLiteral("(CODSISTEMA = '%1')").arg(app);
      // The handler may narrow the lookup with a condition of its own; an empty text adds nothing,
      // which avoids a dangling AND.
      if (l->OnLookup) {
        QString extra;
        l->OnLookup(l, extra);
        if (!extra.isEmpty())
          conds << extra;
      }
      r.SQL = QStringLiteral("SELECT %1 FROM %2").arg(select, l->LookupTableName);
      if (!conds.isEmpty())
        r.SQL += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
      if (!l->LookupOrderBy.isEmpty())
        r.SQL += QStringLiteral(" ORDER BY ") + l->LookupOrderBy;
      r.Kind = TValueSource::vsLookup;
      r.LookupField = QString(l->LookupKeyField).replace(QLatin1Char(','), QLatin1Char(';'));
      // Column entries hold name, width in characters, title and a flag, parted by tabs. Key
      // columns come first, and a list field already shown is skipped whatever its case.
      QStringList shown;
      for (const QString& k : l->LookupKeyField.split(QLatin1Char(','))) {
        r.Columns << k.trimmed() + QStringLiteral("\t25\t") + k.trimmed() + QStringLiteral("\tNo");
        shown << k.trimmed().toUpper();
      }
      for (const QString& f : list.split(QLatin1Char(',')))
        if (!shown.contains(f.trimmed().toUpper())) {
          r.Columns << f.trimmed() + QStringLiteral("\t35\t") + f.trimmed() + QStringLiteral("\tNo");
          shown << f.trimmed().toUpper();
        }
      return r;
    }
  }
  // For IN and NOT IN the value is the code of a stored sentence, taken from the current company
  // or company 0.
  if (IsListOperator(op)) {
    r.Kind = TValueSource::vsLookup;
    r.SQL = QStringLiteral(
                "select CODSENTENCA, TITULO FROM GCONSSQL WHERE CODCOLIGADA IN (0, %1) AND APLICACAO = '%2' "
                "ORDER BY CODSENTENCA")
                .arg(coligada)
                .arg(QString(CodSistema).replace(QLatin1Char('\''), QStringLiteral("''")));
    r.LookupField = QStringLiteral("CODSENTENCA");
    r.Columns = {QStringLiteral("CODSENTENCA\t10\tCODSENTENCA\tNo"), QStringLiteral("TITULO\t60\tTITULO\tNo")};
    return r;
  }
  const TTabelas* t = nullptr;
  for (auto it = FCatalogue.cbegin(); it != FCatalogue.cend(); ++it)
    if (it->FieldName.compare(campo, Qt::CaseInsensitive) == 0)
      t = &*it;
  if (!t)
    return r;
  QString master, masterField;
  if (!FFiltro->IgnoraLookup) {
    master = t->MasterTable;
    masterField = t->MasterField;
    // A complement that names a master table replaces the link found by BuildCatalogue. The key
    // column is then read again from GLINKSREL, because the former one belongs to another table.
    for (const TComplemento& c : FFiltro->Complementos()) {
      if (c.Campo.compare(campo, Qt::CaseInsensitive) != 0 || c.MasterTable.isEmpty())
        continue;
      master = c.MasterTable;
      masterField = ExecSQLValorDB(FDatabase,
                                   QStringLiteral("SELECT MASTERFIELD FROM GLINKSREL WHERE MASTERTABLE = :1 AND "
                                                  "CHILDTABLE = :2"),
                                   {master, t->TableName}, QString())
                        .toString();
      if (masterField.isEmpty())
        return r;  // no link to take the key from
    }
  }
  // Without a master table a fixed list can still apply: "A;B;C" gives three items.
  if (master.isEmpty()) {
    if (t->TemLista) {
      r.Kind = TValueSource::vsList;
      r.Items = t->ValoresExibir.split(QLatin1Char(';'));
    }
    return r;
  }
  // A two-part key such as "CODCOLIGADA,CODX" is reduced to CODX, as the company is handled by its
  // own condition below. With three or more parts no single value would identify the row, so no
  // lookup is offered.
  QString key = masterField;
  if (key != QLatin1String("CODCOLIGADA")) {
    const QStringList parts = key.split(QLatin1Char(','));
    if (parts.size() > 2)
      return r;
    key = (parts.size() == 2 ? parts.at(1) : parts.at(0)).trimmed();
  }
  QStringList listFields, orderCols, shownCols;
  for (const TComplemento& c : FFiltro->Complementos())
    if (c.Campo.compare(key, Qt::CaseInsensitive) == 0)
      listFields = c.Nomes;
  // An entry may carry a sort column after a semicolon: "NOME;ORD" shows NOME and sorts by ORD. If
  // no entry has one, the rows are sorted by the key.
  for (const QString& lf : listFields) {
    const QStringList p = lf.split(QLatin1Char(';'));
    shownCols << p.at(0);
    if (p.size() > 1)
      orderCols << p.at(1);
  }
  QString select = key;
  if (!shownCols.isEmpty())
    select += QStringLiteral(", ") + shownCols.join(QStringLiteral(", "));
  const QString order = orderCols.isEmpty() ? key : orderCols.join(QStringLiteral(", "));
  QString cond;
  // For company 3 this gives "CODCOLIGADA = 3", with "OR CODCOLIGADA = 0" when global rows count
  // too. The test on select avoids asking for the same column twice when it is itself the key.
  if (CampoExisteNaTabela(master, QStringLiteral("CODCOLIGADA"))) {
    if (select != QLatin1String("CODCOLIGADA"))
      select += QStringLiteral(", CODCOLIGADA");
    cond = QStringLiteral(" WHERE ( CODCOLIGADA = %1").arg(coligada);
    if (FFiltro->FiltraPorGlobais)
      cond += QStringLiteral(" OR CODCOLIGADA = 0 ");
    cond += QStringLiteral(" ) ");
  }
  r.Kind = TValueSource::vsLookup;
  r.SQL = QStringLiteral(" SELECT ") + select + QStringLiteral(" FROM ") + master + cond +
          QStringLiteral(" ORDER BY ") + order;
  r.LookupField = key;
  r.Columns << key + QStringLiteral("\t25\t") + key + QStringLiteral("\tNo");
  for (const QString& s : shownCols)
    r.Columns << s + QStringLiteral("\t35\t") + s + QStringLiteral("\tNo");
  return r;
}

// Loads one filter's rows. The query is closed first so that the new parameters take effect on
// Open, and the field combo is filled before the final ShowRow, which looks up the row's field in
// it.
void TDlgMontaSql::OpenConditions(const QString& CodColigada, const QString& CodAplicacao, const QString& IdFiltro)
{
  FCodColigada = CodColigada;
  FCodAplicacao = CodAplicacao;
  FIdFiltro = IdFiltro.toInt();
  TblCondicoes->Close();
  TblCondicoes->ParamByName(QStringLiteral("ID"))->SetAsInteger(FIdFiltro);
  TblCondicoes->ParamByName(QStringLiteral("COL"))->SetAsInteger(FCodColigada.toInt());
  TblCondicoes->Open();
  auto q = OpenSQLQueryDB(FDatabase,
                          QStringLiteral("SELECT ORDEM, ID FROM GCONDICAO WHERE CODCOLIGADA = :1 AND IDFILTRO = :2 "
                                         "ORDER BY ID DESC"),
                          {FCodColigada.toInt(), FIdFiltro});
  // Both counters come from the row with the highest ID; ORDEM is thus that of the newest row,
  // which need not be the largest. A filter without rows starts from 0, so its first row gets
  // ORDEM 1.
  FLastId = q->Eof() ? 0 : q->FieldByName(QStringLiteral("ID"))->AsInteger();
  FLastOrdem = q->Eof() ? 0 : q->FieldByName(QStringLiteral("ORDEM"))->AsInteger();
  wwDBComboBox1->clear();
  for (const QString& item : FieldItems()) {
    const QStringList p = item.split(QLatin1Char('\t'));
    wwDBComboBox1->addItem(p.at(0), p.value(1));
  }
  ShowRow();
}

// Runs the dialog for one filter and returns its modal result. The items and handlers must be in
// SaveGroupBox before CreateControls builds from them, and DoLoad comes after, once there are
// controls to fill. The group stays hidden when there are no items.
int TDlgMontaSql::Execute(const QString& CodColigada, const QString& CodAplicacao, const QString& Descricao,
                          const QString& Caption, const QString& Tabela, const QString&, const QString& IdFiltro)
{
  FDescricao = Descricao;
  FTabela = Tabela;
  SaveGroupBox->SetControlItems(FFiltro->ControlItems());
  SaveGroupBox->OnSave = FFiltro->OnSave;
  SaveGroupBox->OnLoad = FFiltro->OnLoad;
  SaveGroupBox->CreateControls();
  SaveGroupBox->DoLoad(IdFiltro.toInt());
  FFiltro->SetControlItems(SaveGroupBox->ControlItems());
  SaveGroupBox->setVisible(SaveGroupBox->ControlItems().Count() > 0);
  SetCaption(Caption + QStringLiteral(" [") + Descricao + QLatin1Char(']'));
  OpenConditions(CodColigada, CodAplicacao, IdFiltro);
  return ShowModal();
}

// Fills the keys and defaults of a new row before the user edits it. FLastOrdem moves on at once,
// so the number of a row that is then cancelled isn't used again until OpenConditions reads the
// table anew.
void TDlgMontaSql::TblCondicoesNewRecord(TDataSet* D)
{
  const int coligada = FCodColigada.toInt();
  SetStr(D, "CODCOLIGADA", coligada);
  SetStr(D, "IDFILTRO", FIdFiltro);
  // Condition ids come from the company's counter, kept ahead of the stored rows.
  TQXSAutoInc* counter = QXSAutoInc();
  const QString code = QStringLiteral("GCONDICAO");
  // The counter can lag behind rows already stored. If it gives 38 while the company's highest ID
  // is 40, it is asked again with 41; otherwise the new row would clash with an existing ID.
  int id = counter->NextValueFor(coligada, QStringLiteral("G"), code);
  const int stored =
      ExecSQLValorDB(FDatabase, QStringLiteral("SELECT MAX(ID) FROM GCONDICAO WHERE CODCOLIGADA = :1"), {coligada}, 0)
          .toInt();
  if (id <= stored)
    id = counter->NextValueEx(coligada, QStringLiteral("G"), code, stored + 1);
  SetStr(D, "ID", id);
  SetStr(D, "ORDEM", FLastOrdem + 1);
  FLastId = id;
  FLastOrdem = FLastOrdem + 1;
  SetStr(D, "TITULO", 0);
  SetStr(D, "PARENT", 0);
  SetStr(D, "TIPO", 0);
}

// The gate for posted rows: it fills in defaults, rewrites operators and values to their stored
// form, and stops the post by raising an exception. CheckConectores takes it off for one post.
void TDlgMontaSql::TblCondicoesBeforePost(TDataSet* D)
{
  if (Str(D, "OPERADOR2").trimmed().isEmpty())
    SetStr(D, "VALOR2", QString());
  const bool report = !FFiltro->TipoRelatorio.isEmpty();
  const QString campo = Str(D, "CAMPO");
  // Field and operator are required except in report mode, where a row may just describe a column.
  // Abort ends the post quietly after the message has been shown.
  if (!report && !D->IsEmpty()) {
    QStringList missing;
    if (campo.trimmed().isEmpty())
      missing << QStringLiteral("Campo");
    if (Str(D, "OPERADOR").trimmed().isEmpty())
      missing << QString::fromUtf8("1º Op.");
    if (!missing.isEmpty()) {
      MessageDlg(missing.size() == 1
                     ? QString::fromUtf8("O campo obrigatório %1 deve ser preenchido.").arg(missing.at(0))
                     : QString::fromUtf8("Os campos obrigatórios %1 devem ser preenchidos.")
                           .arg(missing.join(QStringLiteral(", "))),
                 mtWarning, mbOK);
      Abort();
    }
  }
  QString op = Str(D, "OPERADOR").trimmed().toUpper();
  const TFieldType type = FieldTypeOf(campo);
  // An empty value can't be compared with = in SQL, so "=" becomes IS NULL and "<>" becomes IS NOT
  // NULL for text and date fields. For the users of SpecialUserMode these operators aren't in
  // Operators(), so the check below then rejects the row.
  if (Str(D, "VALOR").trimmed().isEmpty() && (op == QLatin1String("=") || op == QLatin1String("<>")) && Field(campo) &&
      (IsTextType(type) || IsDateType(type))) {
    op = op == QLatin1String("=") ? QStringLiteral("IS NULL") : QStringLiteral("IS NOT NULL");
    SetStr(D, "OPERADOR", op);
  }
  if ((op == QLatin1String("IS NULL") || op == QLatin1String("IS NOT NULL")) && !Str(D, "VALOR").isEmpty())
    SetStr(D, "VALOR", QString());
  // Operators are those the builder offers, and nothing else reaches the clause.
  const int ordem = D->FieldByName(QStringLiteral("ORDEM"))->AsInteger();
  const QString op2 = Str(D, "OPERADOR2").trimmed();
  // An empty operator passes only in report mode, a reference to another filter takes just = and
  // <>, and other fields take what the combo offers.
  const bool opOk = op.isEmpty()       ? report
                    : campo == kFiltro ? (op == QLatin1String("=") || op == QLatin1String("<>"))
                                       : Operators().contains(op);
  if (!opOk || (!op2.isEmpty() && !kSecondOps.contains(op2)))
    throw Exception(QString::fromUtf8("Operador inválido em %1").arg(ordem));
  if (!op.isEmpty())
    SetStr(D, "OPERADOR", op);
  // The field list already hides columns of other tables; this repeats the rule at the post, so a
  // row that came from elsewhere is held to it too.
  if (RestrictionMode() && campo != kFiltro) {
    TField* f = Field(campo);
    QString table, column;
    if (f)
      SplitFieldOrigin(f, table, column);
    if (!f || (!table.isEmpty() && table.compare(FFiltro->TableInSelect, Qt::CaseInsensitive) != 0))
      throw Exception(QString::fromUtf8("Campo %1 não encontrado.").arg(campo));
  }
  const bool listOp = IsListOperator(op);
  if (campo != kFiltro && IsDecimalType(type) && !listOp) {
    // The comma becomes a point, the form SQL expects: "1234,56" is stored as "1234.56".
    // "1.234,56" would have two points and is refused, so thousands separators can't be used. An
    // empty value passes.
    static const QRegularExpression bad(QStringLiteral("[^0-9.\\-]"));
    for (const char* name : {"VALOR", "VALOR2"}) {
      const QString v = Str(D, name).replace(QLatin1Char(','), QLatin1Char('.'));
      if (v.count(QLatin1Char('.')) > 1 || v.contains(bad))
        throw Exception(
            QString::fromUtf8("Formato de %1 inválido.\rDigite apenas a vírgula para separar as decimais.").arg(campo));
      SetStr(D, name, v);
    }
  }
  // A whole-number field takes whole numbers only.
  if (campo != kFiltro && IsIntegerType(type) && !listOp)
    for (const char* name : {"VALOR", "VALOR2"}) {
      const QString v = Str(D, name);
      if (!v.trimmed().isEmpty() && !WholeNumber(v))
        throw Exception(QString::fromUtf8("Formato de %1 inválido.").arg(campo));
    }
  // These flags get 0 instead of null; in report mode they are also shown as grid columns.
  for (const char* name : {"TITULO", "TOTAL", "AVANCAPAGINA"})
    if (D->FieldByName(QLatin1String(name))->IsNull())
      SetStr(D, name, 0);
  // A row joins the next one with "E" unless told otherwise. CheckConectores later empties the
  // connector of the last row.
  if (Str(D, "OPERADORLOGICO").trimmed().isEmpty())
    SetStr(D, "OPERADORLOGICO", QStringLiteral("E"));
}

// The order matters: CommitUpdates clears the cache, so calling it before ApplyUpdates would lose
// the changes.
void TDlgMontaSql::ApplyConditions()
{
  TblCondicoes->ApplyUpdates();
  TblCondicoes->CommitUpdates();
}

// If the before-post check raises, nothing is applied and the calling click method ends there too,
// which leaves the dialog open on the faulty row.
void TDlgMontaSql::PostAndApply()
{
  if (TblCondicoes->State() == dsEdit || TblCondicoes->State() == dsInsert)
    TblCondicoes->Post();
  ApplyConditions();
}

// Removes IN and LIKE conditions, negated or not, from a restriction filter and returns true if it
// found some. It reads the table and not the cache, so it must run after PostAndApply to see the
// newest rows. Filters of other users give an empty result and false.
bool TDlgMontaSql::CheckRestricao()
{
  auto q = OpenSQLQueryDB(FDatabase,
                          QStringLiteral("SELECT C.ID, C.OPERADOR, C.OPERADOR2 FROM GCONDICAO C(NOLOCK), GFILTROS "
                                         "F(NOLOCK) WHERE C.CODCOLIGADA = :1 AND C.IDFILTRO = :2 AND F.ID = C.IDFILTRO "
                                         "AND C.CODCOLIGADA = F.CODCOLIGADA AND UPPER(F.CODUSUARIO) = '<RESTRICAO>'"),
                          {FCodColigada.toInt(), FIdFiltro});
  const QStringList forbidden = {QStringLiteral("IN"), QStringLiteral("NOT IN"), QStringLiteral("LIKE"),
                                 QStringLiteral("NOT LIKE")};
  // The IDs are gathered first, so the deletions don't disturb the reading.
  QList<int> ids;
  for (; !q->Eof(); q->Next())
    if (forbidden.contains(Str(q.get(), "OPERADOR").trimmed().toUpper()) ||
        forbidden.contains(Str(q.get(), "OPERADOR2").trimmed().toUpper()))
      ids << q->FieldByName(QStringLiteral("ID"))->AsInteger();
  if (ids.isEmpty())
    return false;
  for (int id : ids)
    if (TblCondicoes->Locate(QStringLiteral("CODCOLIGADA;IDFILTRO;ID"),
                             QVariantList{FCodColigada.toInt(), FIdFiltro, id})) {
      TblCondicoes->Delete();
      ApplyConditions();
    }
  MessageDlg(QString::fromUtf8("O filtro não pode ter operadores: \"(N)IN\" ou \"(N)LIKE\"."), mtInformation, mbOK);
  return true;
}

// Makes sure the rows can be chained: every row but the last needs a connector, and the last must
// have none. An empty filter passes.
bool TDlgMontaSql::CheckConectores()
{
  TDataSet* d = TblCondicoes;
  if (d->IsEmpty())
    return true;
  d->Last();
  if (!Str(d, "OPERADORLOGICO").isEmpty()) {
    d->Edit();
    // The last row joins nothing; the before-post default of "E" does not apply to it.
    d->FieldByName(QStringLiteral("OPERADORLOGICO"))->SetValue(QString());
    auto before = d->BeforePost;
    d->BeforePost = nullptr;
    d->Post();
    d->BeforePost = before;
    ApplyConditions();
  }
  // With three rows, rows 1 and 2 are checked. At a failure the loop leaves the cursor on the row
  // named in the message, ready for the user to correct in the grid.
  const int count = d->RecordCount();
  int i = 1;
  for (d->First(); !d->Eof() && i < count; d->Next(), ++i)
    if (Str(d, "OPERADORLOGICO").trimmed().isEmpty()) {
      MessageDlg(QString::fromUtf8("Operador inválido em %1").arg(d->FieldByName(QStringLiteral("ORDEM"))->AsInteger()),
                 mtError, mbOK);
      wwDBGrid1->setFocus();
      return false;
    }
  return true;
}

void TDlgMontaSql::NewClick()
{
  FClosing = false;
  TblCondicoes->Append();
  SetupEditors();
}

// Writes the conditions before the extra controls, so a rejected row stops the save before DoSave.
// The restriction check comes last because it needs the applied rows; the dialog stays open.
void TDlgMontaSql::SaveClick()
{
  FClosing = false;
  PostAndApply();
  SaveGroupBox->DoSave();
  FFiltro->SetControlItems(SaveGroupBox->ControlItems());
  CheckRestricao();
}

// FClosing makes SetupEditors return at once, so the cursor moves in the checks below don't
// rebuild editors and run lookup queries again. Any failed step leaves before the modal result is
// set.
void TDlgMontaSql::OkClick()
{
  FClosing = true;
  // A first row still being typed is in insert state and must be posted as well, even if the
  // dataset counts as empty.
  if (!TblCondicoes->IsEmpty() || TblCondicoes->State() == dsInsert) {
    PostAndApply();
    if (!CheckConectores())
      return;
    // Rows were removed, so Cancelado is set although the dialog still closes with mrOk.
    if (CheckRestricao())
      Cancelado = true;
  }
  TblCondicoes->Close();
  SaveGroupBox->DoSave();
  FFiltro->SetControlItems(SaveGroupBox->ControlItems());
  SetModalResult(mrOk);
}

// Drops the row being edited, then the cached changes. Rows already written by a save or a
// deletion stay in the table.
void TDlgMontaSql::CancelClick()
{
  FClosing = false;
  Cancelado = true;
  if (TblCondicoes->State() == dsEdit || TblCondicoes->State() == dsInsert)
    TblCondicoes->Cancel();
  TblCondicoes->CancelUpdates();
  TblCondicoes->Close();
  SetModalResult(mrCancel);
}

// The way from the editors into the row. In an empty filter the first change appends a row, which
// gets its keys from TblCondicoesNewRecord; a row just being viewed is put in edit state first, as
// a field can't be set otherwise.
void TDlgMontaSql::EditorChanged(const QString& FieldName, const QString& Value)
{
  if (!TblCondicoes->Active())
    return;
  if (TblCondicoes->IsEmpty() && TblCondicoes->State() != dsInsert)
    TblCondicoes->Append();
  if (TblCondicoes->State() == dsBrowse)
    TblCondicoes->Edit();
  TblCondicoes->FieldByName(FieldName)->SetAsString(Value);
}

// Equality and LIKE need one value, so the second operator and value are switched off for them.
// They are emptied only while the row is being edited; otherwise merely scrolling over a row would
// change it.
void TDlgMontaSql::OperatorChanged()
{
  const QString op = Str(TblCondicoes, "OPERADOR").trimmed().toUpper();
  const bool second = !(op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("LIKE") ||
                        op == QLatin1String("NOT LIKE"));
  wwDBComboBox5->setEnabled(second);
  wwDBComboBox4->setEnabled(second);
  wwDBLookupCombo2->setEnabled(second);
  QXSDBEditDate2->setEnabled(second);
  if (!second && (TblCondicoes->State() == dsEdit || TblCondicoes->State() == dsInsert)) {
    SetStr(TblCondicoes, "OPERADOR2", QString());
    SetStr(TblCondicoes, "VALOR2", QString());
  }
}

// SetupEditors empties and refills the operator combo and value editors, so the row's texts are
// set after it. A value missing from a combo gives index -1, which shows no selection.
void TDlgMontaSql::ShowRow()
{
  if (!TblCondicoes->Active())
    return;
  const QString campo = Str(TblCondicoes, "CAMPO");
  wwDBComboBox1->setCurrentIndex(wwDBComboBox1->findData(campo));
  SetupEditors();
  wwDBComboBox2->setCurrentIndex(wwDBComboBox2->findText(Str(TblCondicoes, "OPERADOR")));
  wwDBComboBox5->setCurrentIndex(wwDBComboBox5->findText(Str(TblCondicoes, "OPERADOR2")));
  wwDBComboBox3->setCurrentIndex(wwDBComboBox3->findText(Str(TblCondicoes, "OPERADORLOGICO")));
  wwDBComboBox6->setEditText(Str(TblCondicoes, "VALOR"));
  wwDBComboBox4->setEditText(Str(TblCondicoes, "VALOR2"));
}

// Runs the source's query and fills the combo's drop-down with one row per record. Source must
// have at least one column, since the key is attached to the first cell, and the combo must be one
// of the two built with a tree view and item model.
void TDlgMontaSql::FillLookup(QComboBox* Combo, const TValueSource& Source, const QString& Value)
{
  auto* model = static_cast<QStandardItemModel*>(Combo->model());
  model->clear();
  QStringList fields;
  QList<int> widths;
  for (const QString& c : Source.Columns) {
    fields << c.section(QLatin1Char('\t'), 0, 0);
    widths << c.section(QLatin1Char('\t'), 1, 1).toInt();
  }
  model->setHorizontalHeaderLabels(fields);
  // For a composite key such as "A;B" only A is stored and compared.
  const QString key = Source.LookupField.split(QLatin1Char(';')).value(0).trimmed();
  QryCondicoes->Close();
  QryCondicoes->SQL = {Source.SQL};
  QryCondicoes->Open();
  int current = -1;
  for (; !QryCondicoes->Eof(); QryCondicoes->Next()) {
    QList<QStandardItem*> row;
    for (const QString& f : fields)
      row << new QStandardItem(QryCondicoes->FieldByName(f)->AsString());
    const QString k = QryCondicoes->FieldByName(key)->AsString();
    // UserRole is the role QComboBox::itemData reads by default, so the lookup handlers get the
    // key from here.
    row.first()->setData(k, Qt::UserRole);
    // Taken before the row is appended, so the row count equals the index the row will get. With
    // equal keys the last one is selected.
    if (k == Value)
      current = model->rowCount();
    model->appendRow(row);
  }
  auto* view = static_cast<QTreeView*>(Combo->view());
  const int chars = Combo->fontMetrics().averageCharWidth();
  int total = 0;
  for (int i = 0; i < widths.size(); ++i) {
    view->setColumnWidth(i, widths.at(i) * chars);
    total += widths.at(i) * chars;
  }
  view->setMinimumWidth(total + 24);
  Combo->setModelColumn(0);
  Combo->setCurrentIndex(current);
  // A stored value the query no longer returns is shown as plain text instead of vanishing.
  if (current < 0)
    Combo->setEditText(Value);
  Combo->show();
}

// Watches the grid's keys. Escape during an edit takes back just that row's changes and is
// consumed, so it has no further effect; without an edit it goes on as usual. Alt+O moves the
// focus to the first usable button of the button bar.
bool TDlgMontaSql::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == wwDBGrid1 && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Escape && (TblCondicoes->State() == dsEdit || TblCondicoes->State() == dsInsert)) {
      RunGuarded([this] {
        TblCondicoes->Cancel();
        ShowRow();
      });
      return true;
    }
    if (key->key() == Qt::Key_O && (key->modifiers() & Qt::AltModifier)) {
      for (QAbstractButton* b : tDlgControl1->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled()) {
          b->setFocus(Qt::ShortcutFocusReason);
          break;
        }
      return true;
    }
  }
  return TForm::eventFilter(Watched, Event);
}

// Picks the value editors for the current field and operator. It first returns everything to the
// plain combos, then swaps in date editors, a fixed list or lookups, so nothing from the former
// row remains.
void TDlgMontaSql::SetupEditors()
{
  if (FClosing || !TblCondicoes->Active())
    return;
  const QString campo = Str(TblCondicoes, "CAMPO");
  const QString op = Str(TblCondicoes, "OPERADOR");
  QStringList ops = Operators();
  wwDBComboBox6->clear();
  wwDBComboBox4->clear();
  QXSDBEditDate1->hide();
  QXSDBEditDate2->hide();
  wwDBLookupCombo1->hide();
  wwDBLookupCombo2->hide();
  wwDBComboBox6->show();
  wwDBComboBox4->show();
  if (campo == kFiltro) {
    ops = {QStringLiteral("<>"), QStringLiteral("=")};
    wwDBComboBox6->addItems(ValueSource().Items);
  } else if (!campo.isEmpty()) {
    const TFieldType type = FieldTypeOf(campo);
    // Dates get calendar editors, except with IN or NOT IN, whose value is a sentence code.
    if (IsDateType(type) && !IsListOperator(op)) {
      wwDBComboBox6->hide();
      wwDBComboBox4->hide();
      QXSDBEditDate1->show();
      QXSDBEditDate2->show();
    } else {
      const TValueSource src = ValueSource();
      // Splitting an empty text still gives one empty item, so the first item is tested to keep a
      // blank list from counting as a choice.
      if (src.Kind == TValueSource::vsList && !src.Items.value(0).isEmpty()) {
        wwDBComboBox6->addItems(src.Items);
        wwDBComboBox4->addItems(src.Items);
      } else if (src.Kind == TValueSource::vsLookup) {
        wwDBComboBox6->hide();
        FillLookup(wwDBLookupCombo1, src, Str(TblCondicoes, "VALOR"));
        // A stored sentence stands alone, so with IN and NOT IN the second lookup isn't filled.
        if (!IsListOperator(op)) {
          wwDBComboBox4->hide();
          FillLookup(wwDBLookupCombo2, src, Str(TblCondicoes, "VALOR2"));
        }
      }
    }
  }
  // clear() above also wiped the typed text, so the row's values are put back after the lists are
  // filled.
  wwDBComboBox6->setEditText(Str(TblCondicoes, "VALOR"));
  wwDBComboBox4->setEditText(Str(TblCondicoes, "VALOR2"));
  wwDBComboBox2->clear();
  wwDBComboBox2->addItems(ops);
  wwDBComboBox2->setCurrentIndex(wwDBComboBox2->findText(op));
  // Enables or disables the second pair, so it must precede the last test, which would otherwise
  // be undone. That test uses isHidden because OpenConditions gets here before the window is
  // shown, when isVisible is still false for each editor.
  OperatorChanged();
  // a list of stored sentences takes no second operator
  if (!wwDBLookupCombo1->isHidden() && IsListOperator(op))
    wwDBComboBox5->setEnabled(false);
}
