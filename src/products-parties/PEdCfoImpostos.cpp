/*
 * Builds and runs the tax page of the customer/supplier form: state registrations, INSS, IRRF, ISS
 * and tributes. The constructor creates the controls and lookup queries, but the two grids have no
 * rows until Liga attaches the data module's datasets and opens them together with the lists. The
 * category of the current record, read through Categoria, decides which groups are enabled and
 * which IRRF revenue codes are offered. Showing the page first secures the defaults row and then
 * adjusts the groups. The buttons work on whatever dataset the two data sources hold, so they do
 * nothing before Liga has run.
 */
#include "PEdCfoImpostos.h"
#include "PEdCfoExt.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSMidas.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Makes a lookup query that is left closed. The company parameter is filled in just before each
// open, so a list that is already open keeps the company it was opened with until it is closed and
// opened again. The parameter is searched for, not assumed, because the IRRF list has none.
TQXSQuery* ImpLista(QObject* Dono, const char* Nome, const char* Sql)
{
  auto* q = new TQXSQuery(Dono);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(QString::fromLatin1(Sql));
  q->BeforeOpen = [q](TDataSet*) {
    if (TParam* p = q->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
      p->SetAsInteger(CurrentCodColigada());
  };
  return q;
}

// The list dataset is left to the caller, who must set it before the combo has anything to offer.
// With a null Fonte the combo stays unbound and Campo is not read, so both may be null, as for
// cTributo.
TQXSDBLookupComboBox* ImpCombo(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const char* Chave,
                               const char* Lista)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetKeyField(QString::fromLatin1(Chave));
  c->SetListField(QString::fromLatin1(Lista));
  if (Fonte) {
    c->SetDataSource(Fonte);
    c->SetDataField(QString::fromLatin1(Campo));
  }
  return c;
}

// The control must already have its object name, since the label's name is derived from it by
// swapping the first letter for an l: cCODIGOINSS gives lCODIGOINSS.
QLabel* ImpRotulo(QWidget* Pai, const QString& Texto, QWidget* Controle)
{
  auto* l = new QLabel(Texto, Pai);
  l->setObjectName(QStringLiteral("l") + Controle->objectName().mid(1));
  l->setBuddy(Controle);
  return l;
}

QPushButton* ImpBotao(QWidget* Pai, const char* Nome, const QString& Texto)
{
  auto* b = new QPushButton(Texto, Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  return b;
}

// A column right of the user; denied when no rights service answers.
bool ImpDireito(const char* Tabela, const char* Coluna, bool Alterar)
{
  // The rights object is built inside the try, so an Exception from its constructor counts as a
  // denial just like one from the query itself.
  try {
    TUserAutz autz;
    return Alterar ? autz.PodeAlterar(QString::fromLatin1(Tabela), QString::fromLatin1(Coluna))
                   : autz.PodeConsultar(QString::fromLatin1(Tabela), QString::fromLatin1(Coluna));
  } catch (const Exception&) {
    return false;
  }
}

// Columns whose field is not in Campos keep their visibility. The layout is applied once, after
// the last change.
void ImpColunas(TQXSDBGrid* Grade, const QStringList& Campos, bool Visivel)
{
  for (int i = 0; i < Grade->ColumnCount(); ++i)
    if (Campos.contains(Grade->Columns(i)->FieldName))
      Grade->Columns(i)->SetVisible(Visivel);
  Grade->ApplyColumnLayout();
}

}  // namespace

// The form's PageCtrl, dsChild and dsFCFODef must exist before this runs, as they are used here
// directly. The object is a child of the form and is destroyed with it.
TCfoImpostos::TCfoImpostos(TfdCliForExt* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Impostos"));
  tsImpostos = new QWidget;
  tsImpostos->setObjectName(QStringLiteral("tsImpostos"));
  Form->PageCtrl->addTab(tsImpostos, QStringLiteral("Impostos/Tributos"));
  TDataSource* cliFor = Form->dsChild;
  dsInscST = new TQXSDataSource(this);
  dsInscST->setObjectName(QStringLiteral("dsInscST"));
  dsTrbCfo = new TQXSDataSource(this);
  dsTrbCfo->setObjectName(QStringLiteral("dsTrbCfo"));
  qLookIRRF = ImpLista(this, "qLookIRRF", "SELECT * FROM FIRRF (NOLOCK) ORDER BY CODRECEITA");
  qLookInssPJ = ImpLista(this, "qLookInssPJ", "SELECT * FROM TINSS (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA");
  // DESCRICAOAUX is not a column of the query, so it is added by hand as a calculated field before
  // the query is first opened. It joins code and description for the combo: code 12 with
  // description ABC reads "12 - ABC".
  auto* descricaoAux = new TStringField(qLookInssPJ);
  descricaoAux->FieldName = QStringLiteral("DESCRICAOAUX");
  descricaoAux->FieldKind = fkCalculated;
  descricaoAux->Size = 60;
  descricaoAux->SetDataSet(qLookInssPJ);
  qLookInssPJ->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("DESCRICAOAUX"))
        ->SetAsString(D->FieldByName(QStringLiteral("CODIGOINSS"))->AsString() + QStringLiteral(" - ") +
                      D->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
  };
  qLookTributo = ImpLista(this, "qLookTributo",
                          "SELECT * \nFROM DTRIBUTO (NOLOCK) \nWHERE CODCOLIGADA =:CODCOLIGADA AND\n"
                          "TIPOTRIBFISC IN ('18','19','20','21','5')\nORDER BY CODTRB");

  auto* grade = new QGridLayout(tsImpostos);
  auto* esquerda = new QVBoxLayout;
  auto* direita = new QVBoxLayout;
  grade->addLayout(esquerda, 0, 0);
  grade->addLayout(direita, 0, 1);

  // INSS: state registrations, self-employed person and legal person
  grpINSS = new QGroupBox(QStringLiteral(" Dados relacionados ao INSS"), tsImpostos);
  grpINSS->setObjectName(QStringLiteral("grpINSS"));
  auto* inss = new QVBoxLayout(grpINSS);
  dbgInscST = new TQXSDBGrid(grpINSS);
  dbgInscST->setObjectName(QStringLiteral("dbgInscST"));
  // The grid only shows and selects rows.
  dbgInscST->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgInscST->SetDataSource(dsInscST);
  dbgInscST->AddColumn(QStringLiteral("CODETD"), QStringLiteral("Estado"));
  dbgInscST->AddColumn(QStringLiteral("ESTADO"), QStringLiteral("Nome"));
  dbgInscST->AddColumn(QStringLiteral("INSCRESTADUALST"), QStringLiteral("Insc. Estadual ST"));
  inss->addWidget(ImpRotulo(grpINSS, QStringLiteral("Inscrição Estadual Substituição Tributária:"), dbgInscST));
  inss->addWidget(dbgInscST, 1);
  // the registration under the cursor is typed here
  auto* insc = new QFormLayout;
  cCODETDST = TfdCliForExt::NovaBusca(grpINSS, "cCODETDST", dsInscST, "CODETD", "GETD", "CODETD", "CODETD;NOME");
  insc->addRow(ImpRotulo(grpINSS, QStringLiteral("Estado:"), TfdCliForExt::EditDe(cCODETDST)), cCODETDST);
  cINSCRESTADUALST = TfdCliForExt::NovoEdit(grpINSS, insc, "cINSCRESTADUALST", QStringLiteral("Insc. Estadual ST:"),
                                            dsInscST, "INSCRESTADUALST");
  inss->addLayout(insc);
  auto* botoesInsc = new QHBoxLayout;
  btnIncluirInsc = ImpBotao(grpINSS, "btnIncluirInsc", QStringLiteral("Incluir Inscrição Estadual"));
  btnExcluirInsc = ImpBotao(grpINSS, "btnExcluirInsc", QStringLiteral("Excluir Inscrição Estadual"));
  botoesInsc->addWidget(btnIncluirInsc);
  botoesInsc->addWidget(btnExcluirInsc);
  botoesInsc->addStretch(1);
  inss->addLayout(botoesInsc);
  grpPessoaFisica = new QGroupBox(QStringLiteral("Pessoa Física"), grpINSS);
  grpPessoaFisica->setObjectName(QStringLiteral("grpPessoaFisica"));
  auto* pf = new QFormLayout(grpPessoaFisica);
  cCATEGORIAAUTONOMO = TfdCliForExt::NovoEdit(grpPessoaFisica, pf, "cCATEGORIAAUTONOMO",
                                              QStringLiteral("Categoria do autônomo:"), cliFor, "CATEGORIAAUTONOMO");
  cCBOAUTONOMO =
      TfdCliForExt::NovoEdit(grpPessoaFisica, pf, "cCBOAUTONOMO", QStringLiteral("CBO:"), cliFor, "CBOAUTONOMO");
  cCIAUTONOMO = TfdCliForExt::NovoEdit(grpPessoaFisica, pf, "cCIAUTONOMO", QStringLiteral("Número do contribuinte :"),
                                       cliFor, "CIAUTONOMO");
  inss->addWidget(grpPessoaFisica);
  grpPessoaJuridica = new QGroupBox(QStringLiteral("Pessoa Jurídica"), grpINSS);
  grpPessoaJuridica->setObjectName(QStringLiteral("grpPessoaJuridica"));
  auto* pj = new QFormLayout(grpPessoaJuridica);
  // Unlike the other INSS fields, which belong to the main record, this one is stored through
  // dsFCFODef. It therefore needs the defaults row that InsereDefaults provides when the page is
  // shown.
  cCODIGOINSS = ImpCombo(grpPessoaJuridica, "cCODIGOINSS", Form->dsFCFODef, "CODIGOINSS", "CODIGOINSS",
                         "DESCRICAOAUX;ALIQUOTA;REDUCAOINSS");
  cCODIGOINSS->SetListDataSet(qLookInssPJ);
  pj->addRow(ImpRotulo(grpPessoaJuridica, QStringLiteral("Tipo de INSS"), cCODIGOINSS), cCODIGOINSS);
  inss->addWidget(grpPessoaJuridica);
  esquerda->addWidget(grpINSS, 1);

  // IRRF
  grpIRRF = new QGroupBox(QStringLiteral("Dados relacionados ao IRRF"), tsImpostos);
  grpIRRF->setObjectName(QStringLiteral("grpIRRF"));
  auto* irrf = new QFormLayout(grpIRRF);
  cCODRECEITA = ImpCombo(grpIRRF, "cCODRECEITA", cliFor, "CODRECEITA", "CODRECEITA", "CODRECEITA;DESCRICAO");
  cCODRECEITA->SetListDataSet(qLookIRRF);
  irrf->addRow(ImpRotulo(grpIRRF, QStringLiteral("Código da receita:"), cCODRECEITA), cCODRECEITA);
  cVROUTRASDEDUCOESIRRF =
      TfdCliForExt::NovoEdit(grpIRRF, irrf, "cVROUTRASDEDUCOESIRRF", QStringLiteral("Valor de outras deduções :"),
                             cliFor, "VROUTRASDEDUCOESIRRF", &lVROUTRASDEDUCOESIRRF);
  direita->addWidget(grpIRRF);

  // ISS
  grpISS = new QGroupBox(QStringLiteral(" Dados relacionados ao ISS"), tsImpostos);
  grpISS->setObjectName(QStringLiteral("grpISS"));
  auto* iss = new QFormLayout(grpISS);
  // The key in the list is CODIGO while the record's column is REGIMEISS. The list belongs to the
  // data module and is set in Liga.
  cREGIMEISS = ImpCombo(grpISS, "cREGIMEISS", cliFor, "REGIMEISS", "CODIGO", "DESCRICAO");
  iss->addRow(ImpRotulo(grpISS, QStringLiteral("Regime ISS Empresa:"), cREGIMEISS), cREGIMEISS);
  cRETENCAOISS = TfdCliForExt::NovaMarca(grpISS, "cRETENCAOISS", QStringLiteral("Responsável Retenção ISS"), cliFor,
                                         "RETENCAOISS");
  iss->addRow(cRETENCAOISS);
  direita->addWidget(grpISS);

  // Tributes
  grpTributos = new QGroupBox(QStringLiteral("Tributos"), tsImpostos);
  grpTributos->setObjectName(QStringLiteral("grpTributos"));
  auto* trb = new QVBoxLayout(grpTributos);
  auto* escolha = new QHBoxLayout;
  // Bound to no field: choosing a tribute here changes nothing in the record until
  // spInsereTrbClick reads the key.
  cTributo = ImpCombo(grpTributos, "cTributo", nullptr, nullptr, "CODTRB", "CODTRB;DESCRICAO");
  cTributo->SetListDataSet(qLookTributo);
  escolha->addWidget(ImpRotulo(grpTributos, QStringLiteral("Tributo:"), cTributo));
  escolha->addWidget(cTributo, 1);
  spInsereTrb = ImpBotao(grpTributos, "spInsereTrb", QStringLiteral("Inserir"));
  spExcluiTrb = ImpBotao(grpTributos, "spExcluiTrb", QStringLiteral("Excluir"));
  escolha->addWidget(spInsereTrb);
  escolha->addWidget(spExcluiTrb);
  trb->addLayout(escolha);
  dbgTrbCfo = new TQXSDBGrid(grpTributos);
  dbgTrbCfo->setObjectName(QStringLiteral("dbgTrbCfo"));
  dbgTrbCfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgTrbCfo->SetDataSource(dsTrbCfo);
  // The titles hold accented letters as UTF-8 and need fromUtf8; the field names are plain ASCII,
  // so fromLatin1 is enough for them.
  for (const auto& [campo, titulo] : {std::pair{"CODTRB", "Cód. Tributo"}, std::pair{"DESCRICAO", "Descrição"},
                                      std::pair{"ALIQUOTA", "Aliquota"}, std::pair{"CODRECEITA", "Cód. Receita"}})
    dbgTrbCfo->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  trb->addWidget(dbgTrbCfo, 1);
  direita->addWidget(grpTributos, 1);

  connect(btnIncluirInsc, &QPushButton::clicked, this, Guarded([this] { btnIncluirInscClick(); }));
  connect(btnExcluirInsc, &QPushButton::clicked, this, Guarded([this] { btnExcluirInscClick(); }));
  connect(spInsereTrb, &QPushButton::clicked, this, Guarded([this] { spInsereTrbClick(); }));
  connect(spExcluiTrb, &QPushButton::clicked, this, Guarded([this] { spExcluiTrbClick(); }));
  Form->AoSair(cCIAUTONOMO, [this] { cCIAUTONOMOExit(); });
  // The signal comes for every page of the form, so changes to other pages are dropped first.
  // Hiding a tab or moving to it both end here if the current page changes.
  connect(Form->PageCtrl, &QTabWidget::currentChanged, this, [this](int) {
    if (FForm->PageCtrl->currentWidget() != tsImpostos)
      return;
    RunGuarded([this] {
      // INSS kind is kept among the defaults of the company
      FForm->InsereDefaults();
      AjustaImpostos();
    });
  });
}

// Depends on the country alone, not on whether the page is being shown at the moment.
bool TCfoImpostos::Visivel() const { return !EhPortugal(); }

// Hides or shows the tab before anything else, so the tab is right even when there is no data
// module. In Portugal it stops there and the page's queries are not opened. Calling it again
// leaves datasets that are already open as they are.
void TCfoImpostos::Liga()
{
  TdmCFOExt* dm = FForm->ModuloExt();
  FForm->PageCtrl->setTabVisible(FForm->PageCtrl->indexOf(tsImpostos), Visivel());
  if (!dm || !Visivel())
    return;
  dsInscST->SetDataSet(dm->qInscST);
  dsTrbCfo->SetDataSet(dm->qTrbCfo);
  cREGIMEISS->SetListDataSet(dm->cRegimeISSEmpresa);
  if (!dm->cRegimeISSEmpresa->Active())
    dm->cRegimeISSEmpresa->Open();
  for (TDataSet* d :
       {static_cast<TDataSet*>(dm->qInscST), static_cast<TDataSet*>(dm->qTrbCfo), static_cast<TDataSet*>(qLookIRRF),
        static_cast<TDataSet*>(qLookInssPJ), static_cast<TDataSet*>(qLookTributo)})
    if (!d->Active())
      d->Open();
  // Must come after the opens, because the filter routine returns at once on a closed list.
  FiltraReceitasIRRF();
}

// Gives an empty string when there is no data module or the record's dataset is closed. Callers
// treat that as neither F nor J.
QString TCfoImpostos::Categoria() const
{
  TDataSet* c = FForm->ModuloExt() ? FForm->ModuloExt()->CliFor : nullptr;
  if (!c || !c->Active())
    return QString();
  return c->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->AsString();
}

// Parameters decide what is visible, the category what is enabled. With F the self-employed group
// and the other deductions are enabled and the legal person group is disabled; with J it is the
// reverse; any other value disables them all. Does nothing while the tab is hidden.
void TCfoImpostos::AjustaImpostos()
{
  if (!FForm->PageCtrl->isTabVisible(FForm->PageCtrl->indexOf(tsImpostos)))
    return;
  const TPECXParametros* par = ParametrosPecuno();
  const QString categoria = Categoria();
  const bool fisica = categoria == QLatin1String("F");
  grpPessoaFisica->setVisible(par->GerarINSSAutomatico);
  grpPessoaFisica->setEnabled(fisica);
  grpPessoaJuridica->setEnabled(categoria == QLatin1String("J"));
  grpIRRF->setVisible(par->UsarIRRF);
  cVROUTRASDEDUCOESIRRF->setEnabled(fisica);
  lVROUTRASDEDUCOESIRRF->setEnabled(fisica);
}

void TCfoImpostos::FiltraReceitasIRRF()
{
  if (!qLookIRRF->Active())
    return;
  // the category is the radio group's "F" or "J"; nothing else reaches the filter
  QString categoria = Categoria();
  if (categoria != QLatin1String("F") && categoria != QLatin1String("J"))
    categoria.clear();
  // Rows marked A pass for every category. For F the text becomes PESSOAFISOUJUR = 'A' OR
  // PESSOAFISOUJUR = 'F', so codes marked J drop out.
  const QString filtro = QStringLiteral("PESSOAFISOUJUR = 'A' OR PESSOAFISOUJUR = '") + categoria + QStringLiteral("'");
  // The same filter already in force means the list is right, and the combo is not disturbed.
  if (qLookIRRF->Filter() == filtro && qLookIRRF->Filtered())
    return;
  // Filtering is switched off while the text changes and on again afterwards, so the new filter
  // takes effect as a whole.
  qLookIRRF->SetFiltered(false);
  qLookIRRF->SetFilter(filtro);
  qLookIRRF->SetFiltered(true);
  // Detaching the list and setting it again hands the combo the query in its newly filtered state.
  cCODRECEITA->SetListDataSet(nullptr);
  cCODRECEITA->SetListDataSet(qLookIRRF);
}

// Without the right to consult CODCFO in FTRBCFO the grid loses description, rate and revenue
// code, but keeps the tribute code. Inserting a tribute needs the right to change both CODCOLIGADA
// and CODTRB, the key columns a new row brings.
void TCfoImpostos::AjustaDireitos()
{
  ImpColunas(dbgTrbCfo, {QStringLiteral("DESCRICAO"), QStringLiteral("ALIQUOTA"), QStringLiteral("CODRECEITA")},
             ImpDireito("FTRBCFO", "CODCFO", false));
  spInsereTrb->setEnabled(ImpDireito("FTRBCFO", "CODCOLIGADA", true) && ImpDireito("FTRBCFO", "CODTRB", true));
  spExcluiTrb->setEnabled(dbgTrbCfo->DataSource() != nullptr);
  btnIncluirInsc->setEnabled(dbgInscST->DataSource() != nullptr);
  btnExcluirInsc->setEnabled(dbgInscST->DataSource() != nullptr);
}

void TCfoImpostos::btnIncluirInscClick()
{
  TDataSet* d = dsInscST->GetDataSet();
  if (!d || !d->Active())
    return;
  // A registration still being typed is posted first. If that post throws, the append is not
  // reached and the user stays on the unfinished row.
  if (d->State() == dsEdit || d->State() == dsInsert)
    d->Post();
  d->Append();
  cCODETDST->setFocus();
}

void TCfoImpostos::btnExcluirInscClick()
{
  TDataSet* d = dsInscST->GetDataSet();
  if (!d || !d->Active() || d->IsEmpty())
    return;
  d->Delete();
}

// Refuses an empty choice and a tribute the record already has before touching the dataset, so a
// refusal leaves no half-made row behind.
void TCfoImpostos::spInsereTrbClick()
{
  TDataSet* t = dsTrbCfo->GetDataSet();
  if (!t || !t->Active())
    return;
  const QString codigo = cTributo->KeyValue().toString();
  if (codigo.isEmpty()) {
    MessageDlg(QStringLiteral("É necessário selecionar um tributo."), mtWarning, mbOK);
    return;
  }
  if (t->Locate(QStringLiteral("CODTRB"), codigo)) {
    MessageDlg(QStringLiteral("Tributo já cadastrado."), mtWarning, mbOK);
    return;
  }
  t->Append();
  // The code goes in first and is the only value the row depends on. The other three are copied
  // from the lookup row only where the field exists and is writable; if the lookup has no such
  // code, the row is posted with the code alone.
  t->FieldByName(QStringLiteral("CODTRB"))->SetAsString(codigo);
  // the description and rate of the tribute are shown before the save
  if (qLookTributo->Locate(QStringLiteral("CODTRB"), codigo))
    for (const char* n : {"DESCRICAO", "ALIQUOTA", "CODRECEITA"})
      if (TField* f = t->FindField(QString::fromLatin1(n)); f && !f->ReadOnly)
        f->SetValue(qLookTributo->FieldByName(QString::fromLatin1(n))->Value());
  t->Post();
}

// With no dataset, a closed one or no rows, the click is ignored.
void TCfoImpostos::spExcluiTrbClick()
{
  TDataSet* t = dsTrbCfo->GetDataSet();
  if (t && t->Active() && !t->IsEmpty())
    t->Delete();
}

// Only warns: the number stays as typed and the user may leave the field. An empty number is
// accepted. The value is read from the record's field, not from the edit, so the check covers what
// has already reached the dataset.
void TCfoImpostos::cCIAUTONOMOExit()
{
  TDataSet* c = FForm->ModuloExt() ? FForm->ModuloExt()->CliFor : nullptr;
  if (!c || !c->Active())
    return;
  const QString nit = c->FieldByName(QStringLiteral("CIAUTONOMO"))->AsString();
  if (!nit.isEmpty() && !ValidaPIS(nit))
    MessageDlg(QStringLiteral("Número do contribuinte inválido."), mtWarning, mbOK);
}
