/*
 * Exercises the helpers around a data grid and its form: stored column layouts, the column
 * configuration dialog, one value written to several selected rows, copying values between
 * records, and the button panel. The grid tests share a fixture with three customers; the update
 * tests extend it with a selection and a post that fails, and the copy tests have their own
 * dataset with a lookup field. Stored settings are read back as text from a TStringIni. Questions
 * to the user are answered by a qxui::Script, which must hold its answer before the call that
 * asks.
 */
#include "QXSControls.h"
#include "QXSMidas.h"
#include "QXSStringIni.h"
#include "QXSUserRights.h"
#include "QXSViewTools.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A list form with a grid over a client dataset of customers.
class ViewTools : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The order of these definitions is the grid's first column order, so the tests can take index
    // 0 as CODIGO, 1 as NOME, 2 as CIDADE and 3 as LIMITE.
    Ds.FieldDefs()->Add("CODIGO", ftInteger);
    Ds.FieldDefs()->Add("NOME", ftString, 30);
    Ds.FieldDefs()->Add("CIDADE", ftString, 30);
    Ds.FieldDefs()->Add("LIMITE", ftInteger);
    Ds.CreateDataSet();
    Ds.AppendRecord({1, "Ana", "Vitória", 10});
    Ds.AppendRecord({2, "Bia", "Serra", 20});
    Ds.AppendRecord({3, "Caio", "Cariacica", 30});
    Ds.First();
    Src.SetDataSet(&Ds);
    Form.setObjectName("fvClientes");
    // Form is the parent and deletes the grid; a test that deletes it earlier has to create
    // another and set the pointer again.
    Grid = new TQXSDBGrid(&Form);
    Grid->setObjectName("dbgLista");
    Grid->SetDataSource(&Src);
  }

  QStringList VisibleColumns() const
  {
    // Names are collected in the order of Columns(i) with hidden columns skipped, so one
    // comparison checks both order and visibility.
    QStringList out;
    for (int i = 0; i < Grid->ColumnCount(); ++i)
      if (Grid->Columns(i)->Visible())
        out << Grid->Columns(i)->FieldName;
    return out;
  }
  static QStringList Items(QListWidget* L)
  {
    QStringList out;
    for (int i = 0; i < L->count(); ++i)
      out << L->item(i)->text();
    return out;
  }

  // Has to stay the first member: it runs qxui::App() before Form is constructed, and Qt needs its
  // application object before any widget exists.
  bool FApp = qxui::App() != nullptr;
  // Members are destroyed in reverse order, so the form and the grid it owns go before the data
  // source and dataset that they show.
  TQXSClientDataSet Ds;
  TQXSDataSource Src;
  TForm Form;
  TQXSDBGrid* Grid = nullptr;
  TStringIni Store;
};

TEST_F(ViewTools, ColumnLayoutIsStoredAndLoadedPerGrid)
{
  EXPECT_EQ(GridLayoutKey(Grid), "fvClientes.dbgLista");
  // Each entry is a field name and a width, joined by semicolons. XPTO is no field of the dataset
  // and is passed over, while CIDADE and LIMITE are not listed and so become hidden.
  Store.WriteValue("Grids", "fvClientes.dbgLista", "NOME,200;XPTO,5;CODIGO,80");
  CarregaConfigGrid(Grid, &Store);
  EXPECT_EQ(VisibleColumns(), (QStringList{"NOME", "CODIGO"}));
  EXPECT_EQ(Grid->Columns(0)->FieldName, "NOME");
  EXPECT_EQ(Grid->Columns(0)->Width, 200);
  EXPECT_EQ(Grid->Columns(1)->Width, 80);
  EXPECT_TRUE(Grid->isColumnHidden(2));

  Grid->Columns(0)->Width = 150;
  // Hidden columns are left out of the stored text, which is how they come back hidden when it is
  // loaded.
  SalvaConfigGrid(Grid, &Store);
  EXPECT_EQ(Store.ReadValue("Grids", "fvClientes.dbgLista", QString()).toString(), "NOME,150;CODIGO,80");

  // A width that is not a number is an error for the caller, unlike an unknown field name, which
  // is skipped.
  Store.WriteValue("Grids", "fvClientes.dbgLista", "CIDADE,largo");
  EXPECT_THROW(CarregaConfigGrid(Grid, &Store), EConvertError);

  // The handler's ID replaces the whole key, form name included.
  Grid->OnComponentID = [](QObject*, QString& ID) { ID = "outra"; };
  EXPECT_EQ(GridLayoutKey(Grid), "outra");
}

// As the user does it: a title border dragged wider and a title dragged to the front; the
// grid made again over the same data (the window closed and opened) shows that layout.
TEST_F(ViewTools, ColumnsWidenedAndMovedOnTheScreenAreTheLayoutSaved)
{
  QHeaderView* header = Grid->horizontalHeader();
  header->resizeSection(1, 234);  // NOME
  // After the move the grid reorders its own columns and puts the header sections back in line
  // with them. NOME, widened as section 1, is pushed to index 2 and has to take its 234 along.
  header->moveSection(2, 0);  // CIDADE to the front
  EXPECT_EQ(Grid->Columns(0)->FieldName, "CIDADE");
  EXPECT_EQ(header->visualIndex(0), 0);  // column N stays section N
  EXPECT_EQ(Grid->Columns(2)->Width, 234);
  SalvaConfigGrid(Grid, &Store);
  const QString saved = Store.ReadValue("Grids", "fvClientes.dbgLista", QString()).toString();
  // No column may be stored with width zero, including those that were never resized.
  EXPECT_FALSE(saved.contains(",0")) << saved.toStdString();

  delete Grid;
  Grid = new TQXSDBGrid(&Form);
  // The name must match the deleted grid's, since the layout is looked up by form and grid name.
  Grid->setObjectName("dbgLista");
  Grid->SetDataSource(&Src);
  CarregaConfigGrid(Grid, &Store);
  EXPECT_EQ(VisibleColumns(), (QStringList{"CIDADE", "CODIGO", "NOME", "LIMITE"}));
  EXPECT_EQ(Grid->columnWidth(2), 234);
  // A column that nobody resized comes back with the header's default width.
  EXPECT_EQ(Grid->Columns(0)->Width, Grid->horizontalHeader()->defaultSectionSize());
  EXPECT_EQ(Grid->model()->headerData(0, Qt::Horizontal).toString(), "CIDADE");
}

TEST_F(ViewTools, ConfigurationDialogMovesColumnsAndAppliesThem)
{
  // Hidden beforehand so that LIMITE starts in the list of available columns instead of the list
  // of shown ones.
  Grid->Columns(3)->SetVisible(false);
  TfQXSViewConfig dlg(&Form);
  dlg.Setup = &Store;
  dlg.SetGrid(Grid);
  dlg.FillLists();
  EXPECT_EQ(Items(dlg.eColumns), (QStringList{"CODIGO", "NOME", "CIDADE"}));
  EXPECT_EQ(Items(dlg.eAllColumns), (QStringList{"LIMITE"}));

  dlg.eColumns->item(2)->setSelected(true);
  dlg.btnMoveDownClick();  // the last one stays last
  EXPECT_EQ(Items(dlg.eColumns), (QStringList{"CODIGO", "NOME", "CIDADE"}));
  dlg.btnMoveUpClick();
  EXPECT_EQ(Items(dlg.eColumns), (QStringList{"CODIGO", "CIDADE", "NOME"}));
  // The selection travels with the moved item, so clicking again goes on moving the same column.
  EXPECT_TRUE(dlg.eColumns->item(1)->isSelected());

  dlg.eColumns->clearSelection();
  dlg.eColumns->item(0)->setSelected(true);
  dlg.btnRemoveClick();
  // A removed column is appended to the other list, not put back at its place in the dataset.
  EXPECT_EQ(Items(dlg.eAllColumns), (QStringList{"LIMITE", "CODIGO"}));
  EXPECT_TRUE(dlg.eColumns->item(0)->isSelected());  // the next one is selected

  dlg.eAllColumns->clearSelection();
  dlg.eAllColumns->item(0)->setSelected(true);
  dlg.btnInsertClick();
  EXPECT_EQ(Items(dlg.eColumns), (QStringList{"CIDADE", "NOME", "LIMITE"}));

  // OK does two things: it applies the lists to the grid and writes the layout to the store. Shown
  // columns come first, so the removed CODIGO ends up hidden at index 3.
  dlg.btnOKClick();
  EXPECT_EQ(dlg.ModalResult(), mrOk);
  EXPECT_EQ(VisibleColumns(), (QStringList{"CIDADE", "NOME", "LIMITE"}));
  EXPECT_FALSE(Grid->Columns(3)->Visible());
  EXPECT_EQ(Grid->Columns(3)->FieldName, "CODIGO");
  EXPECT_TRUE(Store.ReadValue("Grids", "fvClientes.dbgLista", QString()).toString().startsWith("CIDADE,"));

  // With no shown column left there is nothing to remove, and OK refuses the empty choice with a
  // message instead of hiding the whole grid.
  dlg.btnRemoveAllClick();
  EXPECT_FALSE(dlg.btnRemove->isEnabled());
  EXPECT_TRUE(dlg.btnInsertAll->isEnabled());
  try {
    dlg.btnOKClick();
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Configure pelo menos uma coluna visível");
  }
}

// Three rows selected, the post of the second one fails.
class MultiUpdate : public ViewTools {
protected:
  void SetUp() override
  {
    ViewTools::SetUp();
    Grid->MultiSelect = true;
    Grid->NewMultiSelect = true;
    Grid->setSelectionMode(QAbstractItemView::MultiSelection);
    // The current record is set to the last one so that a test can tell whether the run comes back
    // to it.
    Ds.SetRecNo(3);
    SelectAll();
    // The post fails by key, whatever value is written, so exactly one of the three rows is
    // refused.
    Ds.BeforePost = [](TDataSet* D) {
      if (D->FieldByName("CODIGO")->AsInteger() == 2)
        throw Exception("registro bloqueado");
    };
    Dlg = std::make_unique<TfQXSMultiUpdate>();
    Dlg->SetGrid(Grid);
    // NADA is not a field of the dataset, so only two entries reach the combo box.
    Dlg->AddFields({"CIDADE", "LIMITE", "NADA"});
  }
  void SelectAll()
  {
    // Select adds to what is already selected and Rows widens the single index to its full row, so
    // three passes leave three rows selected.
    for (int r = 0; r < 3; ++r)
      Grid->selectionModel()->select(Grid->model()->index(r, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Walks the dataset by record number and leaves it on record 3, so a test must check RecNo
  // before calling this and set the record again afterwards.
  QStringList Cities()
  {
    QStringList out;
    for (int r = 1; r <= 3; ++r) {
      Ds.SetRecNo(r);
      out << Ds.FieldByName("CIDADE")->AsString();
    }
    return out;
  }
  std::unique_ptr<TfQXSMultiUpdate> Dlg;
};

TEST_F(MultiUpdate, ChecksTheChoiceAndTheValue)
{
  EXPECT_EQ(Dlg->eCampo->count(), 2);
  Dlg->eCampo->setCurrentIndex(-1);
  EXPECT_THROW(Dlg->btnOKClick(), Exception);
  Dlg->eCampo->setCurrentIndex(0);
  // Blanks alone count as no value.
  Dlg->eValor->setText("  ");
  try {
    Dlg->btnOKClick();
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Preencha o novo valor para o campo \"CIDADE\"!");
  }
  qxui::Script script;
  // The question names the field and the number of selected rows. Answering no closes with
  // mrCancel and writes no row.
  script.Answer(mrNo, "Confirma atualização do campo \"CIDADE\" nos 3 registros selecionados?");
  Dlg->eValor->setText("Guarapari");
  Dlg->btnOKClick();
  EXPECT_EQ(Dlg->ModalResult(), mrCancel);
  EXPECT_EQ(Cities(), (QStringList{"Vitória", "Serra", "Cariacica"}));
}

TEST_F(MultiUpdate, AFailedRowIsPassedOverOrStopsTheRun)
{
  Dlg->eCampo->setCurrentIndex(0);
  Dlg->eValor->setText("Guarapari");
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma atualização");
    // Yes to the error passes over row 2 and goes on to row 3.
    script.Answer(mrYes, "registro bloqueado");
    Dlg->btnOKClick();
  }
  EXPECT_EQ(Dlg->ModalResult(), mrOk);
  // Handled counts the row that was passed over too: three handled, two changed.
  EXPECT_EQ(Dlg->Handled(), 3);
  EXPECT_EQ(Ds.RecNo(), 3);  // back on the row that was current
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Cities(), (QStringList{"Guarapari", "Serra", "Guarapari"}));

  // The same dialog is run again, so the result of the first run is cleared. Starting from record
  // 2 this time shows that the run returns to the starting row and not to a fixed one.
  Dlg->SetModalResult(mrNone);
  Dlg->eValor->setText("Anchieta");
  Ds.SetRecNo(2);
  SelectAll();
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma atualização");
    script.Answer(mrNo, "Ignora o erro");
    Dlg->btnOKClick();
  }
  // Row 1 is written, row 2 fails and the no ends the run there. Row 1 keeps its new value and row
  // 3 is never reached, hence two handled.
  EXPECT_EQ(Dlg->Handled(), 2);
  EXPECT_EQ(Ds.RecNo(), 2);
  EXPECT_EQ(Cities(), (QStringList{"Anchieta", "Serra", "Guarapari"}));

  // A value the field does not take ends the run with the system's message.
  Dlg->eCampo->setCurrentIndex(1);
  Dlg->eValor->setText("muito");
  SelectAll();
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma atualização");
    // A conversion error offers only OK, with no choice to go on, since the value would fail for
    // every row. The dataset must leave edit state and LIMITE must keep its 10.
    script.Answer(mrOk, "\"muito\" não é um valor válido para o campo \"LIMITE\".");
    Dlg->btnOKClick();
  }
  EXPECT_EQ(Ds.State(), dsBrowse);
  Ds.SetRecNo(1);
  EXPECT_EQ(Ds.FieldByName("LIMITE")->AsInteger(), 10);
}

// A provider that refuses the changes sent by its FailOn-th apply.
class TRefusingProvider : public TDataSetProvider {
public:
  using TDataSetProvider::TDataSetProvider;
  // Counts each apply, accepted or not. FailOn is compared with it from 1, so 2 refuses the second
  // apply and accepts the others.
  int Calls = 0;
  int FailOn = 1;

protected:
  void InternalApplyUpdates(TDataSet* Delta, int, QList<TUpdateErrorInfo>& Errors) override
  {
    // Returning without adding to Errors means that the changes were accepted.
    if (++Calls != FailOn)
      return;
    int row = 0;
    // Refuses the whole delta with one error per row, numbered from 0.
    for (Delta->First(); !Delta->Eof(); Delta->Next())
      Errors.append({row++, ukModify, QStringLiteral("recusado pelo servidor"), 0});
  }
};

// Changes the provider refuses are reported, not left quietly in the log.
TEST_F(MultiUpdate, ARowTheProviderRefusesIsReportedAndTakenBack)
{
  // Drops the failing post of the fixture, so that the provider is the only source of errors.
  Ds.BeforePost = nullptr;
  TQXSClientDataSet dummy;
  TRefusingProvider provider;
  provider.SetName("dspClientes");
  provider.SetDataSet(&dummy);
  provider.FailOn = 2;
  // The rows appended in SetUp are still pending changes; merging them empties the log, so the
  // provider is sent only what the run changes.
  Ds.MergeChangeLog();
  Ds.SetProvider(&provider);
  Dlg->eCampo->setCurrentIndex(0);
  Dlg->eValor->setText("Guarapari");
  {
    qxui::Script script;
    script.Answer(mrYes, "Confirma atualização");
    script.Answer(mrYes, "recusado pelo servidor");
    Dlg->btnOKClick();
  }
  // Each row is applied on its own, which makes the second call row 2. The refused row is taken
  // back and nothing stays pending.
  EXPECT_EQ(provider.Calls, 3);
  EXPECT_EQ(Ds.ChangeCount(), 0);
  EXPECT_EQ(Cities(), (QStringList{"Guarapari", "Serra", "Guarapari"}));
  // The provider is a local and dies before the fixture's dataset, so it is detached first.
  Ds.SetProvider(nullptr);
}

// ---------------------------------------------------------------------------
// Copy and paste

class TfCadCliente : public TfQXSForm {
  Q_OBJECT
public:
  using TfQXSForm::TfQXSForm;
};
// Differs from TfCadCliente only in its class name, which is the key under which the chosen fields
// are stored.
class TfCadFornecedor : public TfQXSForm {
  Q_OBJECT
public:
  using TfQXSForm::TfQXSForm;
};

// Fixture with a customer dataset whose city name is looked up in a second dataset through
// CODCIDADE.
class CopyAndPaste : public ::testing::Test {
protected:
  void SetUp() override
  {
    Cidades.FieldDefs()->Add("CODCIDADE", ftInteger);
    Cidades.FieldDefs()->Add("NOMECIDADE", ftString, 30);
    Cidades.CreateDataSet();
    Cidades.AppendRecord({7, "Vitória"});

    Ds.FieldDefs()->Add("CODIGO", ftInteger);
    Ds.FieldDefs()->Add("NOME", ftString, 30);
    Ds.FieldDefs()->Add("CODCIDADE", ftInteger);
    Ds.FieldDefs()->Add("LIMITE", ftInteger);
    const char* names[] = {"CODIGO", "NOME", "CODCIDADE", "LIMITE"};
    // The copy tool identifies fields by these origins and not by field name; CODIGO, for one, has
    // the origin FCFO.CODCFO.
    const char* origins[] = {"FCFO.CODCFO", "FCFO.NOME", "FCFO.CODCIDADE", "FCFO.LIMITE"};
    for (int i = 0; i < 4; ++i) {
      // Fields are created by hand because each needs its Origin set; only index 1, NOME, is a
      // string and needs a size.
      TField* f = i == 1 ? static_cast<TField*>(new TStringField(&Ds)) : new TIntegerField(&Ds);
      f->FieldName = names[i];
      f->Size = i == 1 ? 30 : 0;
      f->Origin = origins[i];
      f->SetDataSet(&Ds);
    }
    Ds.FieldByName("LIMITE")->DisplayLabel = "Limite";
    // The lookup gets no Origin of its own. Record 1 has city code 7 and so shows Vitória.
    auto* lookup = new TStringField(&Ds);
    lookup->FieldName = "NOMECIDADE";
    lookup->FieldKind = fkLookup;
    lookup->LookupDataSet = &Cidades;
    lookup->KeyFields = "CODCIDADE";
    lookup->LookupKeyFields = "CODCIDADE";
    lookup->LookupResultField = "NOMECIDADE";
    lookup->Size = 30;
    lookup->SetDataSet(&Ds);
    Ds.CreateDataSet();
    Ds.AppendRecord({1, "Ana", 7, 500});
    // The empty city and zero limit differ from record 1, so a pasted 7 and 500 can be told from
    // what was there.
    Ds.AppendRecord({2, "Bia", QVariant(), 0});
    Ds.First();
    Src.SetDataSet(&Ds);
    Src.setObjectName("dsCliente");
  }

  // An edit form with an edit per field name.
  template <class F> std::unique_ptr<TfQXSForm> MakeForm(const QStringList& Fields)
  {
    auto f = std::make_unique<F>();
    auto* lay = new QVBoxLayout(f.get());
    // The edits sit on an inner page, so they are found only if the form is searched deeper than
    // its direct children.
    auto* page = new QWidget(f.get());
    lay->addWidget(page);
    auto* pageLay = new QVBoxLayout(page);
    for (const QString& name : Fields) {
      auto* e = new TQXSDBEdit(page);
      // The exclusion test finds an edit by this name.
      e->setObjectName("e" + name);
      e->SetDataSource(&Src);
      e->SetDataField(name);
      pageLay->addWidget(e);
    }
    auto* label = new TQXSDBText(page);
    label->SetDataSource(&Src);
    label->SetDataField("CODIGO");
    return f;
  }

  // Copies with the marks of the given keys.
  void Copy(TfQXSCopyAndPaste& C, const QStringList& Checked)
  {
    // The hook stands in for the user while CopyValues shows the dialog. Every item is set one way
    // or the other, so marks from an earlier choice do not linger.
    SetModalFormHook([&](TForm* F) {
      ASSERT_EQ(F, &C);
      for (int i = 0; i < C.lvFields->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = C.lvFields->topLevelItem(i);
        item->setCheckState(0, Checked.contains(item->data(0, Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
      }
      C.SetModalResult(mrOk);
    });
    C.CopyValues();
    // The hook refers to this call's arguments and must not outlive it.
    SetModalFormHook(nullptr);
  }

  // the user may change every column
  struct TTodasAsColunas : TFieldRightsService {
    // Installs itself as the field rights service for the life of the fixture and keeps the
    // previous one, which the destructor puts back.
    TTodasAsColunas() : Old(SetFieldRightsService(this)) {}
    ~TTodasAsColunas() override { SetFieldRightsService(Old); }
    bool PodeAlterar(const QString&, const QString&) override { return true; }
    void AplicaPermissoesCampos(TForm*) override {}
    TFieldRightsService* Old;
  };

  bool FApp = qxui::App() != nullptr;
  TTodasAsColunas Direitos;
  TQXSClientDataSet Cidades;
  TQXSClientDataSet Ds;
  TQXSDataSource Src;
  TStringIni Store;
};

TEST_F(CopyAndPaste, CopyFieldsComeFromTheFormsControls)
{
  auto form = MakeForm<TfCadCliente>({"NOME", "NOMECIDADE", "LIMITE", "NADA"});
  TfQXSCopyAndPaste c;
  c.Setup = &Store;
  c.Configure(form.get(), {&Src}, {});
  // The lookup is keyed by the origin of its key field; the data text is left out.
  EXPECT_EQ(c.CopyFieldKeys, (QStringList{"FCFO.NOME", "FCFO.CODCIDADE", "FCFO.LIMITE"}));
  EXPECT_EQ(c.CopyField("FCFO.CODCIDADE")->MainField(), Ds.FieldByName("CODCIDADE"));
  EXPECT_EQ(c.SettingsKey, "TfCadCliente");

  TfQXSCopyAndPaste excluded;
  excluded.Setup = &Store;
  // Controls given in the last argument are left out together with their fields.
  excluded.Configure(form.get(), {&Src}, {form->findChild<QWidget*>("eLIMITE")});
  EXPECT_EQ(excluded.CopyFieldKeys, (QStringList{"FCFO.NOME", "FCFO.CODCIDADE"}));
}

TEST_F(CopyAndPaste, PastesTheCheckedValuesIntoAnotherRecord)
{
  auto form = MakeForm<TfCadCliente>({"NOME", "NOMECIDADE", "LIMITE"});
  TfQXSCopyAndPaste c;
  c.Setup = &Store;
  c.Configure(form.get(), {&Src}, {});
  EXPECT_FALSE(c.CanPaste());
  // With nothing copied yet, the paste ends in a silent abort.
  EXPECT_THROW(c.PasteValues(), EAbort);

  Copy(c, {"FCFO.CODCIDADE", "FCFO.LIMITE"});
  EXPECT_TRUE(c.HasCopy);
  EXPECT_EQ(Store.ReadValue("CopyAndPaste", "TfCadCliente", QString()).toString(), "FCFO.CODCIDADE;FCFO.LIMITE");

  Ds.Next();
  {
    qxui::Script script;
    script.Answer(mrNo, "Deseja alterar o registro com os valores copiados?");
    // A refusal aborts before the record enters edit state; after a yes it is left in edit, not
    // posted, so Cancel can still undo the paste.
    EXPECT_THROW(c.PasteValues(), EAbort);
    EXPECT_EQ(Ds.State(), dsBrowse);
    script.Answer(mrYes, "Deseja alterar o registro com os valores copiados?");
    c.PasteValues();
  }
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_EQ(Ds.FieldByName("CODCIDADE")->AsInteger(), 7);
  EXPECT_EQ(Ds.FieldByName("LIMITE")->AsInteger(), 500);
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), "Bia");
  Ds.Cancel();

  // A read-only field is left alone.
  Ds.FieldByName("LIMITE")->ReadOnly = true;
  // The record is already being edited, and no answer is scripted for this paste.
  Ds.Edit();
  c.PasteValues();
  EXPECT_EQ(Ds.FieldByName("LIMITE")->AsInteger(), 0);
  Ds.Cancel();
}

// The choice of fields belongs to the form, and pasting with nothing checked leaves the
// record as it is.
TEST_F(CopyAndPaste, ChoiceIsKeptPerFormAndAnEmptyChoiceChangesNothing)
{
  auto clientes = MakeForm<TfCadCliente>({"NOME", "LIMITE"});
  auto fornecedores = MakeForm<TfCadFornecedor>({"NOME", "LIMITE"});
  {
    // This object is gone before the next ones are configured, so the choice can reach them only
    // through the store.
    TfQXSCopyAndPaste c;
    c.Setup = &Store;
    c.Configure(clientes.get(), {&Src}, {});
    Copy(c, {"FCFO.LIMITE"});
  }
  TfQXSCopyAndPaste other;
  other.Setup = &Store;
  other.Configure(fornecedores.get(), {&Src}, {});
  // The same field key under another form class does not inherit the mark.
  EXPECT_FALSE(other.CopyField("FCFO.LIMITE")->Checked);
  TfQXSCopyAndPaste again;
  again.Setup = &Store;
  again.Configure(clientes.get(), {&Src}, {});
  EXPECT_TRUE(again.CopyField("FCFO.LIMITE")->Checked);

  Copy(other, {});
  Ds.Next();
  qxui::Script script;  // no question either
  EXPECT_THROW(other.PasteValues(), EAbort);
  EXPECT_EQ(Ds.State(), dsBrowse);
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), "Bia");
}

// ---------------------------------------------------------------------------
// Button panel

TEST_F(ViewTools, PanelButtonsFollowTheDataSetAndNeedALinkedForm)
{
  TQXSViewPanel panel(&Form);
  panel.SetDBGrid(Grid);
  panel.UpdateButtons();
  EXPECT_TRUE(panel.ButtonNew->Button()->isEnabled());
  EXPECT_TRUE(panel.ButtonDelete->Button()->isEnabled());
  EXPECT_EQ(panel.ButtonConfig->Hint(), "Configurar");
  EXPECT_THROW(panel.NewClick(), EAbort);  // no OnLinkForm: a silent end
  EXPECT_THROW(panel.EditClick(), EAbort);
  EXPECT_EQ(Ds.State(), dsBrowse);

  // A button switched off by its own setting stays off when UpdateButtons runs, though the dataset
  // would allow the action.
  panel.ButtonDelete->SetEnabled(false);
  panel.UpdateButtons();
  EXPECT_FALSE(panel.ButtonDelete->Button()->isEnabled());
  panel.SetDBGridConfig(false);
  panel.UpdateButtons();
  EXPECT_FALSE(panel.ButtonConfig->Button()->isEnabled());

  qxui::Script script;
  script.Answer(mrNo, "Confirma exclusão ?");
  panel.DeleteClick();
  EXPECT_EQ(Ds.RecordCount(), 3);
  script.Answer(mrYes, "Confirma exclusão ?");
  panel.DeleteClick();
  EXPECT_EQ(Ds.RecordCount(), 2);

  // a delete the provider refuses is reported and the row comes back
  TQXSClientDataSet dummy;
  TRefusingProvider provider;
  provider.SetName("dspClientes");
  provider.SetDataSet(&dummy);
  // Clears the earlier deletion from the log, so the provider's first apply, the one it refuses,
  // carries only the next deletion.
  Ds.MergeChangeLog();
  Ds.SetProvider(&provider);
  script.Answer(mrYes, "Confirma exclusão ?");
  try {
    panel.DeleteClick();
    // Unlike FAIL, this does not leave the test, so the provider is still detached below.
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "recusado pelo servidor");
  }
  EXPECT_EQ(Ds.RecordCount(), 2);
  EXPECT_EQ(Ds.ChangeCount(), 0);
  Ds.SetProvider(nullptr);

  int configured = 0;
  panel.SetDBGridConfig(true);
  // The handler receives the grid as sender, not the panel; any other sender would leave the count
  // at zero.
  panel.OnDBGridConfig = [&](QObject* Sender) { configured += Sender == Grid; };
  panel.ConfigClick();
  EXPECT_EQ(configured, 1);
}

}  // namespace

#include "ViewToolsTest.moc"
