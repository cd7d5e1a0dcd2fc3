/*
 * Extends the base nature form with movement type, accounting event, selection rules, a tribute
 * tab and a message tab, all fed by the shared dmNatureza module. The constructor builds the
 * controls, FormCreate attaches the two extra datasets, and FormShow opens queries and adapts the
 * form to Portugal or elsewhere. From then on DoDataChange and DoStateChange keep the rule group
 * in step with the current record. Edits in the extra datasets mark the nature as altered, and
 * Commit posts them ahead of the base class.
 */
#include "MDdNatureza.h"
#include "QXSEditLinha.h"
#include "MDParametros.h"
#include "MDvNatureza.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "QXSLookupSearch.h"
#include "TBExercicioNatureza.h"
#include "TBdNatRegraSel.h"
#include "TBmNatureza.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdMDNatureza* fdMDNatureza = nullptr;

TfdMDNatureza::TfdMDNatureza(QWidget* Owner) : TfdNatureza(Owner)
{
  SetName(QStringLiteral("fdMDNatureza"));
  SetFormID(QStringLiteral("310072"));
  Tag = 820;
  HelpContext = 5219;
  dsTributos = new TQXSDataSource(this);
  dsTributos->setObjectName(QStringLiteral("dsTributos"));
  dsMensagens = new TQXSDataSource(this);
  dsMensagens->setObjectName(QStringLiteral("dsMensagens"));
  rgTIPOMOVIMENTO = new TQXSDBRadioGroup(tsIdentificacao);
  rgTIPOMOVIMENTO->setObjectName(QStringLiteral("rgTIPOMOVIMENTO"));
  rgTIPOMOVIMENTO->setTitle(QStringLiteral("&Tipo"));
  // Stored values and captions pair by position, so both lists must keep the same order.
  rgTIPOMOVIMENTO->Values = {QStringLiteral("E"), QStringLiteral("S")};
  rgTIPOMOVIMENTO->SetItems({QStringLiteral("Entrada"), QStringLiteral("Saída")});
  rgTIPOMOVIMENTO->SetDataSource(dsChild);
  rgTIPOMOVIMENTO->SetDataField(QStringLiteral("TIPOMOVIMENTO"));
  rgTIPOMOVIMENTO->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  FIdentificacao->addRow(rgTIPOMOVIMENTO);
  cCODEVENTO = new TQXSLookupSearchKey(tsIdentificacao);
  cCODEVENTO->setObjectName(QStringLiteral("cCODEVENTO"));
  // Flagged as loading while table, key and filter are set one by one; FormCreate calls Loaded
  // after the base form is set up.
  cCODEVENTO->ComponentState |= csLoading;
  cCODEVENTO->SetListTableName(QStringLiteral("TEVENTOSCONT"));
  cCODEVENTO->SetKeyField(QStringLiteral("CODEVENTO"));
  cCODEVENTO->SetListField(QStringLiteral("NOME"));
  cCODEVENTO->NotFoundMessage = QStringLiteral("Registro nao existente");
  // The company number is written into the filter when the form is built, so a later change of
  // company does not alter this filter.
  cCODEVENTO->SetFilter(QStringLiteral("CODCOLIGADA = %1 AND CODAPLIC = 'T'").arg(CurrentCodColigada()));
  cCODEVENTO->SetDataSource(dsChild);
  cCODEVENTO->SetDataField(QStringLiteral("CODEVENTO"));
  {
    auto* rotulo = new QLabel(QStringLiteral("E&vento Contábil Default:"), tsIdentificacao);
    rotulo->setBuddy(cCODEVENTO);
    FIdentificacao->addRow(rotulo, cCODEVENTO);
  }
  fdNatRegraSel = new TfdNatRegraSel(dsChild, tsIdentificacao);
  // Entering a rule control runs the code check inherited from the base form.
  fdNatRegraSel->OnEntraControle = [this] { VerificaCodigo(); };
  FColunaDireita->addWidget(fdNatRegraSel);
  FColunaDireita->addStretch();
  lblCaptionDebito->setText(QStringLiteral("Débitos Default da Natureza Fiscal"));
  lblCaptionCredito->setText(QStringLiteral("Créditos Default da Natureza Fiscal"));

  tsTributos = new QWidget;
  tsTributos->setObjectName(QStringLiteral("tsTributos"));
  PageCtrl->addTab(tsTributos, QStringLiteral("Tributos"));
  auto* vt = new QVBoxLayout(tsTributos);
  auto* botoes = new QHBoxLayout;
  btnNovoTributo = new QPushButton(QStringLiteral("Novo"), tsTributos);
  btnNovoTributo->setObjectName(QStringLiteral("btnNovoTributo"));
  btnExcluirTributo = new QPushButton(QStringLiteral("Excluir"), tsTributos);
  btnExcluirTributo->setObjectName(QStringLiteral("btnExcluirTributo"));
  botoes->addWidget(btnNovoTributo);
  botoes->addWidget(btnExcluirTributo);
  botoes->addStretch();
  vt->addLayout(botoes);
  gridTributos = new TQXSDBGrid(tsTributos);
  gridTributos->setObjectName(QStringLiteral("gridTributos"));
  gridTributos->SetDataSource(dsTributos);
  vt->addWidget(gridTributos, 1);
  connect(btnNovoTributo, &QPushButton::clicked, this, [this] { btnNovoTributoClick(); });
  connect(btnExcluirTributo, &QPushButton::clicked, this, [this] { btnExcluirTributoClick(); });

  tsMensagens = new QWidget;
  tsMensagens->setObjectName(QStringLiteral("tsMensagens"));
  PageCtrl->addTab(tsMensagens, QStringLiteral("&Mensagens"));
  auto* fm = new QFormLayout(tsMensagens);
  const struct {
    const char* Nome;
    const char* Rotulo;
    const char* Campo;
  } mensagens[] = {{"cCODMEN", "Mensagem 1:", "CODMEN"},
                   {"cCODMEN2", "Mensagem 2:", "CODMEN2"},
                   {"cCODMENFRETE", "Mensagem Frete:", "CODMENFRETE"},
                   {"cCODMENDESCONTO", "Mensagem Desconto:", "CODMENDESCONTO"},
                   {"cCODMENDESPESA", "Mensagem Despesa::", "CODMENDESPESA"}};
  // The bound must match both the mensagens table and the cCODMEN array in the header.
  for (int i = 0; i < 5; ++i)
    cCODMEN[i] = AdicionaEditDB(tsMensagens, fm, mensagens[i].Nome, QString::fromUtf8(mensagens[i].Rotulo), dsMensagens,
                                mensagens[i].Campo);
  const std::pair<QWidget*, int> ajudas[] = {{tsIdentificacao, 5219},
                                             {tsContabilidade, 5220},
                                             {tsMensagens, 5221},
                                             {tsCamposOpcionais, 5222},
                                             {tsRemessa, 5223}};
  for (const auto& [pagina, contexto] : ajudas)
    SetComponentHelpContext(pagina, contexto);
  resize(980, 640);
}

TfdMDNatureza::~TfdMDNatureza()
{
  BeforeDestruction();
  // Cleared only when it still points at this instance, so destroying an older form does not lose
  // a newer one.
  if (fdMDNatureza == this)
    fdMDNatureza = nullptr;
}

void TfdMDNatureza::FormCreate()
{
  TdmNatureza* m = dmNatureza;
  // If the branch list is not loaded yet, the first branch is taken; if it is, the branch chosen
  // earlier is kept.
  if (!m->QFilial->Active())
    NaturezaFilialInicial();
  dsTributos->SetDataSet(m->QTrbNat);
  dsMensagens->SetDataSet(m->QNatMen);
  // Only entering edit or insert counts as a change; going back to browse does not mark the
  // nature.
  auto marca = [this](TDataSource* S) {
    TDataSet* d = S->DataSet();
    if (d && (d->State() == dsEdit || d->State() == dsInsert))
      MarcaNaturezaAlterada();
  };
  // Hooked after the datasets are attached, so attaching them does not run the handler.
  dsTributos->OnStateChange = marca;
  dsMensagens->OnStateChange = marca;
  TfdNatureza::FormCreate();
  cCODEVENTO->Loaded();
  TCacheParItemGerais* g = ParametrosGeraisAtuais();
  // Missing general parameters hide the message tab, just as a VinculaNatMen other than 1 does.
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsMensagens), g && g->VinculaNatMen() == 1);
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsTributos), EhPortugal());
}

void TfdMDNatureza::FormShow()
{
  TdmNatureza* m = dmNatureza;
  // These two are always reopened so that the current company's parameter takes effect; the next
  // two are opened only when inactive.
  for (TDataSet* d : {static_cast<TDataSet*>(m->QRegiao), static_cast<TDataSet*>(m->QEtdRegTodas)}) {
    d->Close();
    m->AtribuiParamColigadaAtual(d);
    d->Open();
  }
  if (!m->QGEtd->Active())
    m->QGEtd->Open();
  if (!m->QGrpMunicipio->Active()) {
    m->AtribuiParamColigada(m->QGrpMunicipio);
    m->QGrpMunicipio->Open();
  }
  TfdNatureza::FormShow();
  if (!m->QNatMen->Active()) {
    m->AtribuiParamsMensagens();
    m->QNatMen->Open();
  }
  // The mask depends on the branch, which can change between two showings, so it is set here and
  // not in the constructor.
  cCODNAT->SetMascara(ExercicioNatureza()->GetMascara(m->FilialCorrente()));
  m->AbreClassificacaoProduto();
  fdNatRegraSel->ConfiguraPesquisas();
  const bool portugal = EhPortugal();
  // The controls swap by country: the CFOP level and SITTRIBUTARIA show outside Portugal, and the
  // movement type shows in Portugal.
  rgNIVELFISCALCFOP->setVisible(!portugal);
  cSITTRIBUTARIA->setVisible(!portugal);
  lblSITTRIBUTARIA->setVisible(!portugal);
  rgTIPOMOVIMENTO->setVisible(portugal);
  AtualizaRegraSelecao();
}

// Outside Portugal the group is visible but locked. In Portugal it appears only for an analytic
// code; a closed or empty dataset counts as not analytic and hides it.
void TfdMDNatureza::AjustaRegraSelecao()
{
  TDataSet* n = dmNatureza->QNatureza;
  if (!EhPortugal()) {
    fdNatRegraSel->setVisible(true);
    fdNatRegraSel->setEnabled(false);
    return;
  }
  bool analitico = false;
  if (n->Active() && !n->IsEmpty()) {
    // Takes the mask of the record's own branch, not of the module's current one.
    const int filial = n->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
    analitico = TdmNatureza::CodigoAnalitico(n->FieldByName(QStringLiteral("CODNAT"))->AsString(),
                                             ExercicioNatureza()->GetMascara(filial));
  }
  fdNatRegraSel->setVisible(analitico);
  fdNatRegraSel->setEnabled(analitico);
}

// Settles visibility first, then positions the state and region, client or supplier, and product
// searches on the current record.
void TfdMDNatureza::AtualizaRegraSelecao()
{
  AjustaRegraSelecao();
  fdNatRegraSel->PosicionaEstadoRegiao();
  fdNatRegraSel->PosicionaCliFor();
  fdNatRegraSel->PosicionaProduto();
}

void TfdMDNatureza::DoDataChange(TField* Field)
{
  TfdNatureza::DoDataChange(Field);
  // A null field means that the record as a whole changed, so the entire group is refreshed.
  if (!Field) {
    AtualizaRegraSelecao();
    return;
  }
  // The code decides whether the nature is analytic, so only visibility and locking need another
  // look.
  if (Field->FieldName == QLatin1String("CODNAT"))
    AjustaRegraSelecao();
  else
    fdNatRegraSel->CampoAlterado(Field->FieldName);
}

void TfdMDNatureza::DoStateChange()
{
  TfdNatureza::DoStateChange();
  TDataSet* n = dmNatureza->QNatureza;
  // Entering edit is left out because the record on display stays the same.
  if (n->State() == dsInsert || n->State() == dsBrowse)
    AtualizaRegraSelecao();
}

void TfdMDNatureza::btnNovoTributoClick()
{
  TDataSet* t = dmNatureza->QTrbNat;
  if (!t->Active())
    return;
  MarcaNaturezaAlterada();
  t->Append();
}

void TfdMDNatureza::btnExcluirTributoClick()
{
  TDataSet* t = dmNatureza->QTrbNat;
  if (!t->Active() || t->IsEmpty())
    return;
  // Deleting from browse does not pass through edit or insert, so the state handler would miss it
  // and the mark has to be made here.
  MarcaNaturezaAlterada();
  t->Delete();
  t->First();
}

void TfdMDNatureza::Commit()
{
  TdmNatureza* m = dmNatureza;
  // Pending rows are posted first, so the base commit finds no half-edited message or tribute.
  for (TDataSet* d : {static_cast<TDataSet*>(m->QNatMen), static_cast<TDataSet*>(m->QTrbNat)})
    if (d->State() == dsEdit || d->State() == dsInsert)
      d->Post();
  TfdNatureza::Commit();
}
