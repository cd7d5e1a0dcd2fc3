/*
 * Builds the allocation page, binds it to the party's allocation datasets and carries out its
 * buttons. The constructor only creates widgets and leaves the tab hidden; Liga must run later to
 * attach the datasets, decide which tabs show and take the shared lookup module. Until Liga gets
 * that far FLookup is null, so the methods that use the lists test it first. Including a row goes
 * from the code combo and the percentage edit into qRatCcu or qRatDep, and then enables the form's
 * save button. Focus changes on three of the combos, seen through eventFilter, refresh the lists
 * and propose the next percentage.
 */
#include "PEdCfoRateio.h"
#include "PEdCfoExt.h"
#include "PEmCfoExt.h"
#include "PEmLookup.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "UserAutz.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QEvent>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// A null dataset counts as not editing. The include handlers use this to post a pending row before
// they search and insert.
bool RateioEditando(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// The percentage typed, without thousands separators; a negative one counts as 0.
double RateioPercentual(const QLineEdit* Edit)
{
  // The point goes first and only then does the comma become the decimal point; in the other order
  // the decimal mark would be removed too. "1.234,5" becomes "1234.5", and "12,5" becomes "12.5".
  QString texto = Edit->text().trimmed();
  texto.remove(u'.');
  texto.replace(u',', u'.');
  // Text that is no number, an empty edit included, gives 0 here. There is no upper limit.
  const double valor = texto.toDouble();
  return valor < 0 ? 0 : valor;
}

TQXSDBLookupComboBox* RateioCombo(QWidget* Pai, const char* Nome, const char* Chave, const char* Lista)
{
  // Pai owns the combo. Chave is the field that identifies the row and Lista the one displayed, so
  // combos with the same key can show different columns.
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetKeyField(QString::fromLatin1(Chave));
  c->SetListField(QString::fromLatin1(Lista));
  return c;
}

QLabel* RateioRotulo(QWidget* Pai, const QString& Texto, QWidget* Controle)
{
  // The buddy is what makes the & shortcut in the label move the focus to Controle.
  auto* l = new QLabel(Texto, Pai);
  l->setBuddy(Controle);
  return l;
}

// Plain pointers to the widgets of one page, handed back to the constructor. The struct owns
// nothing: the widgets belong to their Qt parents, so copies may be dropped freely.
struct TRateioLado {
  QGroupBox* Grupo;
  QFormLayout* Campos;
  QLineEdit* Percentual;
  QPushButton* Incluir;
  QPushButton* Excluir;
  TQXSDBGrid* Grade;
  TQXSDBEdit* Total;
  TQXSDBEdit* Diferenca;
};

// Title, the group whose combos the caller adds, the percentage and include button, the
// grid, the totals and the delete button of one allocation page.
TRateioLado RateioLado(QWidget* Pagina, const QString& Titulo, const QString& Grupo, const char* Sufixo,
                       TQXSDataSource* Fonte, TQXSDataSource* Totais)
{
  TRateioLado r{};
  auto* v = new QVBoxLayout(Pagina);
  v->addWidget(new QLabel(Titulo, Pagina));
  r.Grupo = new QGroupBox(Grupo, Pagina);
  r.Campos = new QFormLayout(r.Grupo);
  r.Percentual = new QLineEdit(QStringLiteral("0"), r.Grupo);
  r.Percentual->setObjectName(QStringLiteral("ePercentual%1").arg(QLatin1String(Sufixo)));
  // Percentage and include button start as rows 0 and 1 of the form; the caller inserts its combos
  // above them by row index, so adding a row here shifts those indexes.
  r.Campos->addRow(RateioRotulo(r.Grupo, QStringLiteral("&Percentual:"), r.Percentual), r.Percentual);
  r.Incluir = new QPushButton(QStringLiteral("&Incluir"), r.Grupo);
  r.Incluir->setObjectName(QStringLiteral("btnIncluirRateio%1").arg(QLatin1String(Sufixo)));
  r.Campos->addRow(QString(), r.Incluir);
  v->addWidget(r.Grupo);
  r.Grade = new TQXSDBGrid(Pagina);
  // Rows are not typed into the grid; they enter through the group above, where the duplicate
  // check is made.
  r.Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  r.Grade->SetDataSource(Fonte);
  v->addWidget(r.Grade, 1);
  auto* totais = new QHBoxLayout;
  // Builds one read-only total bound to Campo. Field and suffix form the object name: "Total" with
  // "CCu" gives eTotalCCu.
  const auto total = [&](const char* Campo, const QString& Rotulo) {
    auto* e = new TQXSDBEdit(Pagina);
    e->setObjectName(QStringLiteral("e%1%2").arg(QLatin1String(Campo), QLatin1String(Sufixo)));
    e->SetDataSource(Totais);
    e->SetDataField(QString::fromLatin1(Campo));
    e->SetReadOnly(true);
    // Keeps the totals out of the tab order, since nothing can be entered in them.
    e->setFocusPolicy(Qt::NoFocus);
    totais->addWidget(RateioRotulo(Pagina, Rotulo, e));
    totais->addWidget(e);
    return e;
  };
  r.Total = total("Total", QStringLiteral("Total Rateado:"));
  r.Diferenca = total("Diferenca", QStringLiteral("Diferença:"));
  totais->addStretch(1);
  r.Excluir = new QPushButton(QStringLiteral("&Excluir"), Pagina);
  r.Excluir->setObjectName(QStringLiteral("btnExcluirRateio%1").arg(QLatin1String(Sufixo)));
  totais->addWidget(r.Excluir);
  v->addLayout(totais);
  return r;
}

// Choosing in one combo shows the same key in the others.
void RateioSincroniza(const QList<TQXSDBLookupComboBox*>& Combos)
{
  // Each handler keeps its own copy of the list, because it runs long after this call has ended.
  // The keys can be passed across only because the combos of one list share the same key field.
  for (TQXSDBLookupComboBox* c : Combos)
    c->OnClick = [c, Combos](QObject*) {
      for (TQXSDBLookupComboBox* outro : Combos)
        if (outro != c)
          outro->SetKeyValue(c->KeyValue());
    };
}

}  // namespace

// Form becomes the Qt parent, and its PageCtrl must already exist because the tab is added here.
TCfoRateios::TCfoRateios(TfdCliForExt* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Rateios"));
  // Created without a parent: addTab hands the page over to the tab widget.
  tsRateios = new QWidget;
  tsRateios->setObjectName(QStringLiteral("tsRateios"));
  Form->PageCtrl->addTab(tsRateios, QStringLiteral("Rateios"));
  // Hidden until AjustaRateios, called from Liga, finds that the parameters offer the page.
  Form->PageCtrl->setTabVisible(Form->PageCtrl->indexOf(tsRateios), false);
  // The sources must exist before RateioLado is called, as it receives the pointers by value and
  // binds the grid and totals to them at once.
  for (TQXSDataSource** d : {&dsRatCCu, &dsRatDep, &dsTotalCCu, &dsTotalDep})
    *d = new TQXSDataSource(this);
  auto* v = new QVBoxLayout(tsRateios);
  PageCtrlRateio = new QTabWidget(tsRateios);
  PageCtrlRateio->setObjectName(QStringLiteral("PageCtrlRateio"));
  v->addWidget(PageCtrlRateio);
  tsRatCCu = new QWidget;
  tsRatCCu->setObjectName(QStringLiteral("tsRatCCu"));
  PageCtrlRateio->addTab(tsRatCCu, QStringLiteral("Centro de Custo"));
  tsRatDep = new QWidget;
  tsRatDep->setObjectName(QStringLiteral("tsRatDep"));
  PageCtrlRateio->addTab(tsRatDep, QStringLiteral("Departamento"));

  const TRateioLado c = RateioLado(tsRatCCu, QStringLiteral("Rateio por Centro de Custo"),
                                   QStringLiteral("Centros de Custo"), "CCu", dsRatCCu, dsTotalCCu);
  QWidget* g = c.Grupo;
  // All three combos carry the key CODCCUSTO and differ only in the field shown: code, name or
  // reduced code.
  cCODCCUSTOLookup = RateioCombo(g, "cCODCCUSTOLookup", "CODCCUSTO", "CODCCUSTO");
  LcmRatCCustoNome = RateioCombo(g, "LcmRatCCustoNome", "CODCCUSTO", "NOME");
  LcmRatCCustoReduz = RateioCombo(g, "LcmRatCCustoReduz", "CODCCUSTO", "CODREDUZIDO");
  // After the inserts at 0, 1 and 2, the percentage has moved to row 3 and the include button to
  // row 4.
  c.Campos->insertRow(0, RateioRotulo(g, QStringLiteral("Códi&go:"), cCODCCUSTOLookup), cCODCCUSTOLookup);
  c.Campos->insertRow(1, RateioRotulo(g, QStringLiteral("Nome:"), LcmRatCCustoNome), LcmRatCCustoNome);
  c.Campos->insertRow(2, RateioRotulo(g, QStringLiteral("Cód. &Reduzido"), LcmRatCCustoReduz), LcmRatCCustoReduz);
  ePercentualCCu = c.Percentual;
  eHistoricoCCu = new QLineEdit(g);
  eHistoricoCCu->setObjectName(QStringLiteral("eHistoricoCCu"));
  auto* lHistorico = RateioRotulo(g, QStringLiteral("&Histórico:"), eHistoricoCCu);
  // Row 4 is the button's place at this point, so the history lands between the percentage and the
  // button.
  c.Campos->insertRow(4, lHistorico, eHistoricoCCu);
  // Edit and label are hidden separately; hiding one would leave the other on the form.
  eHistoricoCCu->setVisible(false);
  lHistorico->setVisible(false);
  btnIncluirRateioCCu = c.Incluir;
  btnExcluirRateioCCu = c.Excluir;
  GridRateioCCusto = c.Grade;
  GridRateioCCusto->setObjectName(QStringLiteral("GridRateioCCusto"));
  eTotalCCu = c.Total;
  eDiferencaCCu = c.Diferenca;
  for (const auto& [campo, titulo] :
       {std::pair{"CODCCUSTO", "Centro de Custo"}, std::pair{"NOME", "Nome"}, std::pair{"PERCENTUAL", "Percentual"}})
    GridRateioCCusto->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));

  const TRateioLado d = RateioLado(tsRatDep, QStringLiteral("Rateio por Departamento"), QStringLiteral("Departamentos"),
                                   "Dep", dsRatDep, dsTotalDep);
  g = d.Grupo;
  cCODDEPARTAMENTOLookup = RateioCombo(g, "cCODDEPARTAMENTOLookup", "CODDEPARTAMENTO", "CODDEPARTAMENTO");
  LcmRatDeptoNome = RateioCombo(g, "LcmRatDeptoNome", "CODDEPARTAMENTO", "NOME");
  // Two combos here, so the percentage ends in row 2 and the button in row 3.
  d.Campos->insertRow(0, RateioRotulo(g, QStringLiteral("Códi&go:"), cCODDEPARTAMENTOLookup), cCODDEPARTAMENTOLookup);
  d.Campos->insertRow(1, RateioRotulo(g, QStringLiteral("Nome:"), LcmRatDeptoNome), LcmRatDeptoNome);
  ePercentualDep = d.Percentual;
  btnIncluirRateioDep = d.Incluir;
  btnExcluirRateioDep = d.Excluir;
  GridRateioDepto = d.Grade;
  GridRateioDepto->setObjectName(QStringLiteral("GridRateioDepto"));
  eTotalDep = d.Total;
  eDiferencaDep = d.Diferenca;
  for (const auto& [campo, titulo] : {std::pair{"CODFILIAL", "Filial"}, std::pair{"CODDEPARTAMENTO", "Departamento"},
                                      std::pair{"NOME", "Nome"}, std::pair{"PERCENTUAL", "Percentual"}})
    GridRateioDepto->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));

  RateioSincroniza({cCODCCUSTOLookup, LcmRatCCustoNome, LcmRatCCustoReduz});
  RateioSincroniza({cCODDEPARTAMENTOLookup, LcmRatDeptoNome});
  // Only these three combos react to focus. The cost centre name and reduced code combos are not
  // watched, so leaving them proposes no percentage.
  for (QWidget* w : {cCODCCUSTOLookup, cCODDEPARTAMENTOLookup, LcmRatDeptoNome})
    w->installEventFilter(this);
  // The handlers can throw, for example on a duplicate, so the clicks go through Guarded rather
  // than straight to the methods.
  connect(btnIncluirRateioCCu, &QPushButton::clicked, this, Guarded([this] { btnIncluirRateioCCuClick(); }));
  connect(btnExcluirRateioCCu, &QPushButton::clicked, this, Guarded([this] { btnExcluirRateioCCuClick(); }));
  connect(btnIncluirRateioDep, &QPushButton::clicked, this, Guarded([this] { btnIncluirRateioDepClick(); }));
  connect(btnExcluirRateioDep, &QPushButton::clicked, this, Guarded([this] { btnExcluirRateioDepClick(); }));
}

TCfoRateios::~TCfoRateios()
{
  // Null when Liga never took the module, and also when the module was destroyed first, since
  // FLookup is a QPointer.
  if (!FLookup)
    return;
  // An exception leaving a destructor would end the program, so failures while closing are
  // swallowed.
  try {
    // The lists are closed before the reference is given back, because FListas holds plain
    // pointers into that module.
    DeactivateDataSets(FListas);
    ReleaseDataModuleRef(FLookup);
  } catch (...) {
  }
}

void TCfoRateios::Liga()
{
  // Meant to run once per form: each pass takes a reference to the lookup module, and the
  // destructor gives back one. Without the party's module nothing is bound and the tab stays
  // hidden.
  TdmCFOExt* dm = FForm->ModuloExt();
  if (!dm)
    return;
  dsRatCCu->SetDataSet(dm->qRatCcu);
  dsRatDep->SetDataSet(dm->qRatDep);
  dsTotalCCu->SetDataSet(dm->wtTotalRatCcu);
  dsTotalDep->SetDataSet(dm->wtTotalRatDep);
  // Must come before the test below, which reads the tab visibility set here. With no side
  // offered, neither the allocations nor the lookup lists are opened.
  AjustaRateios();
  if (!FForm->PageCtrl->isTabVisible(FForm->PageCtrl->indexOf(tsRateios)))
    return;
  // The casts give the braced list a single element type. Datasets already open are left as they
  // are.
  for (TDataSet* q : {static_cast<TDataSet*>(dm->qRatCcu), static_cast<TDataSet*>(dm->qRatDep)})
    if (!q->Active())
      q->Open();
  // the shared lookup module, held while the form lives
  FLookup = GetDataModuleRef(fPEmLookup);
  FListas = {FLookup->qLookCCu, FLookup->qLookCCuReduz, FLookup->qLookDep};
  // The branch has to be set before ActivateDataSets opens the query. It is a null value when the
  // party has no defaults.
  FLookup->qLookDep->ParamByName(QStringLiteral("CODFILIAL"))->SetValue(FilialDefault());
  ActivateDataSets(FListas);
  // Code and name read the same dataset; the reduced code has a list of its own.
  cCODCCUSTOLookup->SetListDataSet(FLookup->qLookCCu);
  LcmRatCCustoNome->SetListDataSet(FLookup->qLookCCu);
  LcmRatCCustoReduz->SetListDataSet(FLookup->qLookCCuReduz);
  cCODDEPARTAMENTOLookup->SetListDataSet(FLookup->qLookDep);
  LcmRatDeptoNome->SetListDataSet(FLookup->qLookDep);
}

// Each side is offered unless its parameter is 4, and the outer tab shows when at least one side
// is. With ObrigUsarRatCCu at 4 and ObrigUsarRatDep at 1, the page appears with the department tab
// alone.
void TCfoRateios::AjustaRateios()
{
  const TPECXParametros* par = ParametrosPecuno();
  const bool ccusto = par->ObrigUsarRatCCu != 4;
  const bool depto = par->ObrigUsarRatDep != 4;
  FForm->PageCtrl->setTabVisible(FForm->PageCtrl->indexOf(tsRateios), ccusto || depto);
  PageCtrlRateio->setTabVisible(PageCtrlRateio->indexOf(tsRatCCu), ccusto);
  PageCtrlRateio->setTabVisible(PageCtrlRateio->indexOf(tsRatDep), depto);
}

namespace {

// A column right of the user; denied when no rights service answers.
bool RateioDireito(const char* Tabela, const char* Coluna, bool Alterar)
{
  // Only errors of type Exception turn into a refusal; others pass on to the caller.
  try {
    TUserAutz autz;
    return Alterar ? autz.PodeAlterar(QString::fromLatin1(Tabela), QString::fromLatin1(Coluna))
                   : autz.PodeConsultar(QString::fromLatin1(Tabela), QString::fromLatin1(Coluna));
  } catch (const Exception&) {
    return false;
  }
}

void RateioColunaNome(TQXSDBGrid* Grade, bool Visivel)
{
  for (int i = 0; i < Grade->ColumnCount(); ++i)
    if (Grade->Columns(i)->FieldName == QLatin1String("NOME"))
      Grade->Columns(i)->SetVisible(Visivel);
  // Called once, after the visibility of the matching columns has been set.
  Grade->ApplyColumnLayout();
}

}  // namespace

void TCfoRateios::AjustaDireitos()
{
  // The name column follows the right to consult the code column, not a right on the name itself.
  RateioColunaNome(GridRateioCCusto, RateioDireito("FCFORATCCU", "CODCCUSTO", false));
  RateioColunaNome(GridRateioDepto, RateioDireito("FCFORATDEP", "CODDEPARTAMENTO", false));
  // Including needs the right to alter both the company column and the code column.
  btnIncluirRateioCCu->setEnabled(RateioDireito("FCFORATCCU", "CODCOLIGADA", true) &&
                                  RateioDireito("FCFORATCCU", "CODCCUSTO", true));
  btnIncluirRateioDep->setEnabled(RateioDireito("FCFORATDEP", "CODCOLIGADA", true) &&
                                  RateioDireito("FCFORATDEP", "CODDEPARTAMENTO", true));
  btnExcluirRateioCCu->setEnabled(GridRateioCCusto->DataSource() != nullptr);
  btnExcluirRateioDep->setEnabled(GridRateioDepto->DataSource() != nullptr);
}

void TCfoRateios::btnIncluirRateioCCuClick()
{
  // The code is taken from the text of the code combo. A choice by name or reduced code reaches it
  // through RateioSincroniza.
  const QString codigo = cCODCCUSTOLookup->Text().trimmed();
  if (codigo.isEmpty())
    return;
  TDataSet* r = FForm->ModuloExt()->qRatCcu;
  // A row still being edited is posted first, so that the search and the insert start from a
  // settled dataset.
  if (RateioEditando(r))
    r->Post();
  // A cost centre may appear once. When it is found, the exception leaves before Insert and no
  // half-filled row remains.
  if (r->Locate(QStringLiteral("CODCCUSTO"), codigo))
    throw Exception(QStringLiteral("Este Centro de Custo já faz parte do rateio."));
  r->Insert();
  r->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(codigo);
  r->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(RateioPercentual(ePercentualCCu));
  r->Post();
  // The post fills only the allocation dataset; the button lets the user save the record.
  FForm->btnSalvar->setEnabled(true);
}

void TCfoRateios::ExcluiRateio(TDataSet* R)
{
  // Serves both sides. Active is asked first, so a closed dataset is never asked for its rows, and
  // an empty one has nothing to delete.
  if (R->Active() && !R->IsEmpty())
    R->Delete();
  FForm->btnSalvar->setEnabled(true);
}

void TCfoRateios::btnExcluirRateioCCuClick() { ExcluiRateio(FForm->ModuloExt()->qRatCcu); }

void TCfoRateios::btnIncluirRateioDepClick()
{
  const QString codigo = cCODDEPARTAMENTOLookup->Text().trimmed();
  if (codigo.isEmpty())
    return;
  TDataSet* r = FForm->ModuloExt()->qRatDep;
  if (RateioEditando(r))
    r->Post();
  // A department is identified by branch and code together; the values must follow the order of
  // the field names.
  if (r->Locate(QStringLiteral("CODFILIAL;CODDEPARTAMENTO"), QVariantList{FilialDefault(), codigo}))
    throw Exception(QStringLiteral("Este departamento já faz parte do rateio."));
  // the list holds the departments of one branch: any of its rows names it
  TDataSet* lista = FLookup ? FLookup->qLookDep : nullptr;
  // With the lookup list absent, closed or empty, the party's default branch is taken instead,
  // which may itself be null.
  const QVariant filial = lista && lista->Active() && !lista->IsEmpty()
                              ? lista->FieldByName(QStringLiteral("CODFILIAL"))->AsVariant()
                              : FilialDefault();
  r->Insert();
  r->FieldByName(QStringLiteral("CODFILIAL"))->SetAsVariant(filial);
  r->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->SetAsString(codigo);
  r->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(RateioPercentual(ePercentualDep));
  r->Post();
  FForm->btnSalvar->setEnabled(true);
}

void TCfoRateios::btnExcluirRateioDepClick() { ExcluiRateio(FForm->ModuloExt()->qRatDep); }

QVariant TCfoRateios::FilialDefault() const
{
  TdmCFOExt* dm = FForm->ModuloExt();
  // No module, closed defaults and empty defaults all give the same null value, so callers need no
  // checks of their own.
  if (!dm || !dm->CfoDef->Active() || dm->CfoDef->IsEmpty())
    return QVariant();
  return dm->CfoDef->FieldByName(QStringLiteral("CODFILIAL"))->AsVariant();
}

void TCfoRateios::cCODCCUSTOLookupEnter()
{
  if (FLookup)
    FLookup->qLookCCu->SetFiltered(true);
}

// Leaving the code proposes what lacks to 100.
void TCfoRateios::cCODCCUSTOLookupExit()
{
  if (FLookup)
    FLookup->qLookCCu->SetFiltered(true);
  // With 70 already allocated, a difference of 30 becomes the next percentage. RateioPercentual
  // reads the text on inclusion and counts a negative one as 0.
  ePercentualCCu->setText(eDiferencaCCu->text());
}

void TCfoRateios::AbreDepartamentosDaFilial()
{
  if (!FLookup)
    return;
  TQXSQuery* q = FLookup->qLookDep;
  // The query is closed so that the new branch takes effect on opening. The default branch is read
  // again on each entry, as it may have changed since Liga.
  q->Close();
  q->ParamByName(QStringLiteral("CODFILIAL"))->SetValue(FilialDefault());
  q->Open();
}

void TCfoRateios::ReabreDepartamentos()
{
  if (!FLookup)
    return;
  TQXSQuery* q = FLookup->qLookDep;
  q->Close();
  // Drops the filter only. The CODFILIAL parameter keeps its last value, so the list still holds
  // that branch.
  q->SetFiltered(false);
  q->Open();
}

void TCfoRateios::cCODDEPARTAMENTOLookupEnter() { AbreDepartamentosDaFilial(); }

void TCfoRateios::cCODDEPARTAMENTOLookupExit()
{
  // Only the code combo proposes the missing percentage; leaving the name combo just reopens the
  // list.
  ePercentualDep->setText(eDiferencaDep->text());
  ReabreDepartamentos();
}

void TCfoRateios::LcmRatDeptoNomeExit() { ReabreDepartamentos(); }

bool TCfoRateios::eventFilter(QObject* Watched, QEvent* Event)
{
  const QEvent::Type tipo = Event->type();
  // The filter receives every event of the watched combos. The cast below is valid only for these
  // two types, so this test must stay ahead of it.
  if (tipo != QEvent::FocusIn && tipo != QEvent::FocusOut)
    return QObject::eventFilter(Watched, Event);
  // another window taking the activation (a message, a dropped list) is no entering or leaving
  const Qt::FocusReason razao = static_cast<QFocusEvent*>(Event)->reason();
  // Without this, dropping down a department combo would count as leaving it, and the query would
  // be closed and reopened under the open list.
  if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
    return QObject::eventFilter(Watched, Event);
  const bool entra = tipo == QEvent::FocusIn;
  // The lists reopened here may fail, and an exception must not travel out through Qt's event
  // delivery.
  RunGuarded([&] {
    // Both department combos share the entering step and differ only on leaving.
    if (Watched == cCODCCUSTOLookup)
      entra ? cCODCCUSTOLookupEnter() : cCODCCUSTOLookupExit();
    else if (Watched == cCODDEPARTAMENTOLookup)
      entra ? cCODDEPARTAMENTOLookupEnter() : cCODDEPARTAMENTOLookupExit();
    else if (Watched == LcmRatDeptoNome)
      entra ? cCODDEPARTAMENTOLookupEnter() : LcmRatDeptoNomeExit();
  });
  // The event is passed on in every case, so the combo still handles its own focus change.
  return QObject::eventFilter(Watched, Event);
}
