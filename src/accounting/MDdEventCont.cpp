/*
 * Builds and runs the edit forms for accounting events: the event, its items, the items generated
 * from each item, and a dialog that copies an event under a new number. Constructors create and
 * lay out the widgets; FormCreate then obtains the data module and attaches its datasets, so it
 * has to run before the form is used. The three Ext forms share one module: the item forms post
 * rows into its cached datasets, and the event form saves or discards the whole set through Salvar
 * and Cancelar. Each level opens the next one as a modal form and cancels a row that comes back
 * still in edit or insert. The base classes leave the choice of module and of child form to
 * methods that the Ext classes supply.
 */
#include "MDdEventCont.h"
#include "MDdContab.h"
#include "MDmEventContExt.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "PEuParam.h"
#include "QXSCodeEdit.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSMidas.h"
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>
#include <memory>

// Cleared by the destructor of the form it points to, so it does not outlast that form.
TfdEventContExt* fdEventContExt = nullptr;

// Completes a stored search order into the digits 0 to 3. The order is kept in an integer field,
// which drops a leading zero, so a missing 0 belongs at the front: 123 gives "0123" and 321 gives
// "0321". Other missing digits go to the end in ascending order: "2" becomes "02" and then "0213".
// Empty text gives the default order "0123".
QString NormalizaPrioridade(const QString& Texto)
{
  QString t = Texto.trimmed();
  if (!t.contains(u'0'))
    t.prepend(u'0');
  for (QChar d : {u'1', u'2', u'3'})
    if (!t.contains(d))
      t.append(d);
  return t;
}

namespace {

// Creates an edit bound to Campo and named "c" plus the field name. The source may still have no
// dataset at this point; FormCreate attaches it later.
TQXSDBEdit* EvFormEdit(QWidget* Pai, TDataSource* Fonte, const char* Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QStringLiteral("c") + QString::fromLatin1(Campo));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  return e;
}

// The field holds "1" for checked and "0" for unchecked, so these two values have to match what
// the database column stores.
TQXSDBCheckBox* EvFormCheck(QWidget* Pai, TDataSource* Fonte, const char* Campo, const QString& Texto)
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(QStringLiteral("c") + QString::fromLatin1(Campo));
  c->SetCaption(Texto);
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

// Creates a lookup over one of the module's code lists, with CODIGO as the key and DESCRICAO as
// the text shown. The forms pass a null Lista because the module is not there yet in their
// constructors; FormCreate sets the real list.
TQXSDBLookupComboBox* EvFormLookup(QWidget* Pai, TDataSource* Fonte, const char* Campo, TDataSet* Lista)
{
  auto* l = new TQXSDBLookupComboBox(Pai);
  l->setObjectName(QStringLiteral("c") + QString::fromLatin1(Campo));
  l->SetListDataSet(Lista);
  l->SetKeyField(QStringLiteral("CODIGO"));
  l->SetListField(QStringLiteral("DESCRICAO"));
  l->SetDataSource(Fonte);
  l->SetDataField(QString::fromLatin1(Campo));
  l->setMinimumWidth(220);
  return l;
}

// A search over Tabela bound to Campos, listing Lista; the filter is set by the form.
template <class TChave = TQXSLookupSearchKey> TChave* EvFormPesquisa(QWidget* Pai, const char* Nome, TDataSource* Fonte,
                                                                     const char* Campos, const char* Tabela,
                                                                     const char* Chave, const char* Lista)
{
  auto* k = new TChave(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  // The search is configured in the loading state. The form's FormCreate calls Loaded on it after
  // setting masks and fixed filters, so a search added to a form also has to be added to that
  // closing loop.
  k->ComponentState |= csLoading;
  k->SetListTableName(QString::fromLatin1(Tabela));
  // Chave and Campos are paired by position: "CODCOLIGADA;CODCONTA" in the searched table fills
  // "CODCOLCONTA;CODCONTA" in the edited row. Changing the order of one list means changing the
  // other.
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->NotFoundMessage = QStringLiteral("Registro nao existente");
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campos));
  k->setMinimumWidth(180);
  return k;
}

// The typed code and its search side by side.
QWidget* EvFormPar(QWidget* Pai, QWidget* Codigo, QWidget* Pesquisa)
{
  return ContabPar(Pai, Codigo, Pesquisa, 110, 160);
}

// The company's analytic accounts, and those of company 0 when registries are shared.
QString EvFormFiltroContas()
{
  // The parentheses matter because AND binds tighter than OR; without them the analytic condition
  // would apply to company 0 alone. For company 3 with shared registries the result is "(
  // CODCOLIGADA = 3 OR CODCOLIGADA = 0) AND ANALITICA = 1".
  QString f = QString::asprintf("( %s = %d", "CODCOLIGADA", CurrentCodColigada());
  if (ParametrosPecuno()->AceitaCfoGlobal)
    f += QString::asprintf(" OR %s = %d", "CODCOLIGADA", 0);
  f += QString::asprintf(") AND %s = %d", "ANALITICA", 1);
  return f;
}

// Builds a titled group with a read-only grid and its Novo, Editar and Excluir buttons. The caller
// still has to connect the buttons, and the dataset is given to Fonte in FormCreate. Nome also
// forms the object names: "Itens" yields GridItens, btnNovoItens and so on.
TPainelEventCont EvFormPainel(QWidget* Pai, const QString& Titulo, const char* Nome,
                              const QList<QPair<QString, QString>>& Colunas)
{
  TPainelEventCont p;
  p.Grupo = new QGroupBox(Titulo, Pai);
  p.Grupo->setObjectName(QString::fromLatin1(Nome));
  auto* v = new QVBoxLayout(p.Grupo);
  p.Fonte = new TQXSDataSource(p.Grupo);
  // Rows are changed in their own form, so neither the source nor the grid may start an edit by
  // itself.
  p.Fonte->AutoEdit = false;
  p.Grid = new TQXSDBGrid(p.Grupo);
  p.Grid->setObjectName(QStringLiteral("Grid") + QString::fromLatin1(Nome));
  p.Grid->RowSelect = true;
  p.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (const auto& [campo, titulo] : Colunas)
    p.Grid->AddColumn(campo, titulo);
  p.Grid->SetDataSource(p.Fonte);
  v->addWidget(p.Grid);
  auto* b = new QHBoxLayout;
  p.btnNovo = new QPushButton(QStringLiteral("Novo"), p.Grupo);
  p.btnEditar = new QPushButton(QStringLiteral("Editar"), p.Grupo);
  p.btnExcluir = new QPushButton(QStringLiteral("Excluir"), p.Grupo);
  p.btnNovo->setObjectName(QStringLiteral("btnNovo") + QString::fromLatin1(Nome));
  p.btnEditar->setObjectName(QStringLiteral("btnEditar") + QString::fromLatin1(Nome));
  p.btnExcluir->setObjectName(QStringLiteral("btnExcluir") + QString::fromLatin1(Nome));
  b->addWidget(p.btnNovo);
  b->addWidget(p.btnEditar);
  b->addWidget(p.btnExcluir);
  b->addStretch();
  v->addLayout(b);
  return p;
}

// Shows the formula or the percentage controls by the header's mode.
void EvFormModo(TdmEventCont* Dm, std::initializer_list<QWidget*> Formula, std::initializer_list<QWidget*> Percentual)
{
  // The mode belongs to the event header, so the item and generated-item forms read it from qEvc
  // too and not from their own row. With no module or a closed header the formula controls are
  // shown.
  const bool percentual =
      Dm && Dm->qEvc->Active() && Dm->qEvc->FieldByName(QStringLiteral("USAPERCENTUAL"))->AsInteger() == 1;
  for (QWidget* w : Formula)
    w->setVisible(!percentual);
  for (QWidget* w : Percentual)
    w->setVisible(percentual);
}

// Deletes the current row after a confirmation. Does nothing for a null, closed or empty dataset;
// the buttons pass null while the form has no module. For the event's details the deletion counts
// as a pending update, which IsModified picks up and Commit saves.
void EvFormExcluiAtual(TDataSet* D)
{
  if (!D || !D->Active() || D->IsEmpty())
    return;
  if (MessageDlg(QStringLiteral("Confirma a exclusão ?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  D->Delete();
}

}  // namespace

// ---------------------------------------------------------------------------
// Event form

TfdEventCont::TfdEventCont(QWidget* Owner) : TfQXSEdit(Owner)
{
  // The base class provides PageCtrl and dsChild. Values that differ between event kinds, such as
  // PrimeiraFonte, are set by the derived constructor after this one has finished, so they cannot
  // be used here and are read in FormCreate.
  SetName(QStringLiteral("fdEventCont"));
  SetCaption(QStringLiteral("Evento Contábil"));
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* v = new QVBoxLayout(tsIdentificacao);
  auto* f = new QFormLayout;
  cNUMEVENTO = EvFormEdit(tsIdentificacao, dsChild, "NUMEVENTO");
  cNUMEVENTO->setMaximumWidth(90);
  cNOME = EvFormEdit(tsIdentificacao, dsChild, "NOME");
  f->addRow(QStringLiteral("Número:"), cNUMEVENTO);
  f->addRow(QStringLiteral("Nome:"), cNOME);
  v->addLayout(f);
  auto* opcoes = new QHBoxLayout;
  auto* checks = new QVBoxLayout;
  cAGRUPARATEIOCONTABIL =
      EvFormCheck(tsIdentificacao, dsChild, "AGRUPARATEIOCONTABIL", QStringLiteral("Agrupa Rateio Contábil"));
  cFECHARCOMVALORCONTABIL = EvFormCheck(tsIdentificacao, dsChild, "FECHARCOMVALORCONTABIL",
                                        QStringLiteral("Fechar percentual com valor contábil"));
  cCONSISTIRPERCENTUAISDEFAULT = EvFormCheck(tsIdentificacao, dsChild, "CONSISTIRPERCENTUAISDEFAULT",
                                             QStringLiteral("Consistir percentuais do default contábil"));
  cINATIVO = EvFormCheck(tsIdentificacao, dsChild, "INATIVO", QStringLiteral("Inativo"));
  for (QWidget* w : {static_cast<QWidget*>(cAGRUPARATEIOCONTABIL), static_cast<QWidget*>(cFECHARCOMVALORCONTABIL),
                     static_cast<QWidget*>(cCONSISTIRPERCENTUAISDEFAULT), static_cast<QWidget*>(cINATIVO)})
    checks->addWidget(w);
  opcoes->addLayout(checks);
  rgUSAPERCENTUAL = new TQXSDBRadioGroup(tsIdentificacao);
  rgUSAPERCENTUAL->setObjectName(QStringLiteral("rgUSAPERCENTUAL"));
  rgUSAPERCENTUAL->setTitle(QStringLiteral(" Calcular Valor a Partir de "));
  rgUSAPERCENTUAL->SetItems({QStringLiteral("Fórmula"), QStringLiteral("Percentual")});
  // Values are matched to the captions by position: Fórmula stores "0" and Percentual stores "1".
  // EvFormModo tests for that 1 when it chooses which controls to show.
  rgUSAPERCENTUAL->Values = {QStringLiteral("0"), QStringLiteral("1")};
  rgUSAPERCENTUAL->SetDataSource(dsChild);
  rgUSAPERCENTUAL->SetDataField(QStringLiteral("USAPERCENTUAL"));
  opcoes->addWidget(rgUSAPERCENTUAL);
  v->addLayout(opcoes);
  Itens = EvFormPainel(tsIdentificacao, QStringLiteral("Itens do Evento"), "Itens",
                       {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                        {QStringLiteral("DESCORIGEMCONTA"), QStringLiteral("Origem da Conta")},
                        {QStringLiteral("CODCONTA"), QStringLiteral("Conta Contábil")},
                        {QStringLiteral("DESCORIGEMDEFAULT"), QStringLiteral("Obter Default de")},
                        {QStringLiteral("DESCTIPOLANCAMENTO"), QStringLiteral("Lançar Como")}});
  v->addWidget(Itens.Grupo, 1);
  // Guarded wraps the handlers that can raise. The lambdas look at Dm when clicked and not when
  // connected, since it is still unset during construction.
  connect(Itens.btnNovo, &QPushButton::clicked, this, Guarded([this] { AbreItem(true); }));
  connect(Itens.btnEditar, &QPushButton::clicked, this, Guarded([this] { AbreItem(false); }));
  connect(Itens.btnExcluir, &QPushButton::clicked, this,
          Guarded([this] { EvFormExcluiAtual(Dm ? Dm->qItmEvc : nullptr); }));

  tsOutrosDados = new QWidget;
  tsOutrosDados->setObjectName(QStringLiteral("tsOutrosDados"));
  PageCtrl->addTab(tsOutrosDados, QStringLiteral("Outros Dados"));
  auto* o = new QVBoxLayout(tsOutrosDados);
  // Builds one priority group: four combos and a check box. The first combo has no label and stays
  // usable; the check box below it governs the 2nd to 4th options. Combos points to the member
  // array and Check refers to the member pointer, so the lambda fills the form's own fields. The
  // combos have no bound field: CarregaPrioridades and PrioridadeMudou translate between them and
  // Campo.
  auto grupo = [&](const QString& Titulo, QComboBox** Combos, TQXSDBCheckBox*& Check, const char* Campo,
                   const char* Nome) {
    auto* g = new QGroupBox(Titulo, tsOutrosDados);
    g->setObjectName(QString::fromLatin1(Nome));
    auto* gf = new QFormLayout(g);
    const char* rotulos[4] = {"", "2a. Opção:", "3a. Opção:", "4a. Opção:"};
    for (int i = 0; i < 4; ++i) {
      Combos[i] = new QComboBox(g);
      Combos[i]->setObjectName(QString::fromLatin1(Nome) + QString::number(i + 1));
      if (i == 0) {
        gf->addRow(Combos[i]);
        Check = EvFormCheck(g, dsChild, Campo, QStringLiteral("Opções quando não encontrar valor"));
        gf->addRow(Check);
      } else {
        gf->addRow(QString::fromUtf8(rotulos[i]), Combos[i]);
      }
    }
    o->addWidget(g);
  };
  grupo(QStringLiteral("Buscar Filial/Depto. em: "), cbFilial, cUSARPRIORIDADEFILIAL, "USARPRIORIDADEFILIAL",
        "cbFilial");
  grupo(QStringLiteral("Buscar Centro de Custo em: "), cbCCusto, cUSARPRIORIDADECCUSTO, "USARPRIORIDADECCUSTO",
        "cbCCusto");
  rgAPLICARCCUSTOEM = new TQXSDBRadioGroup(tsOutrosDados);
  rgAPLICARCCUSTOEM->setObjectName(QStringLiteral("rgAPLICARCCUSTOEM"));
  rgAPLICARCCUSTOEM->setTitle(QStringLiteral("Aplicar Centro de Custo em:"));
  rgAPLICARCCUSTOEM->SetItems({QStringLiteral("Contas de Débito"), QStringLiteral("Contas de Crédito"),
                               QStringLiteral("Ambas"), QStringLiteral("Não Aplicar")});
  rgAPLICARCCUSTOEM->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  rgAPLICARCCUSTOEM->SetDataSource(dsChild);
  rgAPLICARCCUSTOEM->SetDataField(QStringLiteral("APLICARCCUSTOEM"));
  // Hidden by default; a derived form that uses this choice shows it in its constructor, as
  // TfdEventContExt does.
  rgAPLICARCCUSTOEM->hide();
  o->addWidget(rgAPLICARCCUSTOEM);
  o->addStretch();
  for (int i = 0; i < 4; ++i) {
    // The activated signal comes from a choice by the user and not from setCurrentIndex. That lets
    // CarregaPrioridades fill the combos and PrioridadeMudou swap them without calling this
    // handler again.
    connect(cbFilial[i], QOverload<int>::of(&QComboBox::activated), this,
            Guarded([this, i] { PrioridadeMudou(cbFilial, i, "BUSCARFILIALEM"); }));
    connect(cbCCusto[i], QOverload<int>::of(&QComboBox::activated), this,
            Guarded([this, i] { PrioridadeMudou(cbCCusto, i, "BUSCARCCUSTOEM"); }));
  }
  // Unlike clicked, toggled also fires when the box changes because another record was loaded, so
  // the options follow the record as well as the user.
  for (QCheckBox* c : {static_cast<QCheckBox*>(cUSARPRIORIDADEFILIAL), static_cast<QCheckBox*>(cUSARPRIORIDADECCUSTO)})
    connect(c, &QCheckBox::toggled, this, [this] { HabilitaOpcoes(); });

  // The journal page is built without being added to PageCtrl; FormCreate adds it for Portugal
  // alone.
  tsDiario = new QWidget;
  tsDiario->setObjectName(QStringLiteral("tsDiario"));
  dsDiario = new TQXSDataSource(this);
  auto* d = new QFormLayout(tsDiario);
  cORIGDEFDIARIO = new TQXSDBLookupComboBox(tsDiario);
  cORIGDEFDIARIO->setObjectName(QStringLiteral("cORIGDEFDIARIO"));
  d->addRow(QStringLiteral("Origem do Diário:"), cORIGDEFDIARIO);
  pcDiario = new QTabWidget(tsDiario);
  pcDiario->setObjectName(QStringLiteral("pcDiario"));
  tsInformaDiario = new QWidget;
  tsInformaDiario->setObjectName(QStringLiteral("tsInformaDiario"));
  tsDefaultDiario = new QWidget;
  tsDefaultDiario->setObjectName(QStringLiteral("tsDefaultDiario"));
  pcDiario->addTab(tsInformaDiario, QStringLiteral("Informa Diário"));
  pcDiario->addTab(tsDefaultDiario, QStringLiteral("Default"));
  auto* gd = new QGroupBox(QStringLiteral("Diário Default: "), tsInformaDiario);
  gd->setObjectName(QStringLiteral("gbDiarioDefault"));
  auto* gdl = new QHBoxLayout(gd);
  cCODDIARIO = EvFormEdit(gd, dsDiario, "CODDIARIO");
  cCODDIARIO->setMaximumWidth(100);
  dsLookDiario = new TQXSDataSource(this);
  cDESCDIARIO = new TQXSDBLookupComboBox(gd);
  cDESCDIARIO->setObjectName(QStringLiteral("cDESCDIARIO"));
  cDESCDIARIO->setMinimumWidth(220);
  gdl->addWidget(cCODDIARIO);
  gdl->addWidget(cDESCDIARIO, 1);
  auto* il = new QVBoxLayout(tsInformaDiario);
  il->addWidget(gd);
  il->addStretch();
  auto* dl = new QHBoxLayout(tsDefaultDiario);
  dl->addWidget(new QLabel(QStringLiteral("Diário default cadastrado em:  "), tsDefaultDiario));
  lDefaultDiario = new QLabel(tsDefaultDiario);
  lDefaultDiario->setObjectName(QStringLiteral("lDefaultDiario"));
  dl->addWidget(lDefaultDiario, 1);
  d->addRow(pcDiario);
  dsDiario->OnDataChange = [this](TDataSource*, TField* Campo) {
    // A null field means that the record as a whole changed, so the pages have to be refreshed
    // then as well as when the origin itself is edited.
    if (!Campo || Campo->FieldName == u"ORIGDEFDIARIO")
      AtualizaDiario();
  };
  // resting on an account shows its description
  Itens.Grid->OnMouseOverCell = [this](QObject*, TField* Campo) {
    QString dica;
    if (Campo && Campo->FieldName == u"CODCONTA" && !Campo->AsString().isEmpty()) {
      TField* coligada = Campo->DataSet()->FieldByName(QStringLiteral("CODCOLCONTA"));
      // An account is identified by company and code together, so the company comes from the same
      // row. The description is returned in dica and then prefixed with the code, for example
      // "1.1.01 - Caixa".
      SelectColumnValue(QStringLiteral("CCONTA"), QStringLiteral("CODCOLIGADA"), coligada->AsString(),
                        QStringLiteral("CODCONTA"), Campo->AsString(), QStringLiteral("DESCRICAO"), false, dica);
      dica = Campo->AsString() + QStringLiteral(" - ") + dica;
    }
    // The tip is set for every cell the mouse enters, with empty text outside the account column,
    // so the last account's description does not linger. hideText also takes down a tip already on
    // screen.
    Itens.Grid->setToolTip(dica);
    if (dica.isEmpty())
      QToolTip::hideText();
  };
  resize(640, 520);
}

// A derived class has to make this call in its own destructor as well: once that has finished,
// virtual calls such as LiberaModulo no longer reach the derived version.
TfdEventCont::~TfdEventCont() { BeforeDestruction(); }

// Obtains the module first, since every binding below takes its datasets from it. The combos are
// filled before CarregaPrioridades runs, because an index cannot be selected in an empty combo and
// adding the items selects the first one.
void TfdEventCont::FormCreate()
{
  Dm = ObtemModulo();
  dsChild->SetDataSet(Dm->qEvc);
  SetMainDataSource(dsChild);
  Itens.Fonte->SetDataSet(Dm->qItmEvc);
  dsDiario->SetDataSet(Dm->qDiarioDefault);
  cORIGDEFDIARIO->SetListDataSet(Dm->tbOrigemDiario);
  cORIGDEFDIARIO->SetKeyField(QStringLiteral("CODIGO"));
  cORIGDEFDIARIO->SetListField(QStringLiteral("DESCRICAO"));
  cORIGDEFDIARIO->SetDataSource(dsDiario);
  cORIGDEFDIARIO->SetDataField(QStringLiteral("ORIGDEFDIARIO"));
  dsLookDiario->SetDataSet(Dm->qLookDiarioPtg);
  cDESCDIARIO->SetListSource(dsLookDiario);
  cDESCDIARIO->SetKeyField(QStringLiteral("CODDIARIO"));
  cDESCDIARIO->SetListField(QStringLiteral("DESCDIARIO"));
  cDESCDIARIO->SetDataSource(dsDiario);
  cDESCDIARIO->SetDataField(QStringLiteral("CODDIARIO"));
  if (EhPortugal())
    PageCtrl->addTab(tsDiario, QStringLiteral("Diário"));
  // The position in this list is the digit stored in the priority fields: 0 is PrimeiraFonte, 1
  // the default, 2 the event and 3 the apportionment. Reordering the list would change the meaning
  // of events already saved.
  const QStringList fontes = {
      PrimeiraFonte, EhPortugal() ? QStringLiteral("Default Contabilístico") : QStringLiteral("Default Contábil"),
      EhPortugal() ? QStringLiteral("Evento Contabilístico") : QStringLiteral("Evento Contábil"),
      QStringLiteral("Rateio")};
  for (int i = 0; i < 4; ++i)
    for (QComboBox* c : {cbFilial[i], cbCCusto[i]}) {
      c->clear();
      c->addItems(fontes);
    }
  TfQXSEdit::FormCreate();
  if (!Dm->qEvc->Active())
    Dm->qEvc->Open();
  // the detail forms share these datasets: they stay open while this form lives
  ActivateDataSets({Dm->qItmEvc, Dm->qItmEvcGer, Dm->qDiarioDefault, Dm->qLookDiarioPtg});
  // Set after the activation, so that FormDestroy does not deactivate datasets whose activation
  // raised an error.
  FDetalhesAbertos = true;
  AtualizaDiario();
  PageCtrl->setCurrentWidget(tsIdentificacao);
  CarregaPrioridades();
  HabilitaOpcoes();
}

// Undoes FormCreate in reverse: the shared datasets are given up while the module is still held,
// and only then is the module released. Clearing the flag and Dm keeps a second run from
// deactivating again and lets the handlers that test Dm see that it is gone.
void TfdEventCont::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  if (FDetalhesAbertos && Dm) {
    FDetalhesAbertos = false;
    DeactivateDataSets({Dm->qItmEvc, Dm->qItmEvcGer, Dm->qDiarioDefault, Dm->qLookDiarioPtg});
  }
  LiberaModulo();
  Dm = nullptr;
}

void TfdEventCont::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // A change of one field does not affect the combos or the caption; a null field stands for a new
  // record or state. FCarregando marks a change made by PrioridadeMudou itself, whose digits must
  // not be replaced by a reload halfway through.
  if (Field || !Dm || FCarregando)
    return;
  CarregaPrioridades();
  // a new event, or one without a name, keeps the form's caption
  const QString nome = Dm->qEvc->Active() && !Dm->qEvc->IsEmpty() && Dm->qEvc->State() != dsInsert
                           ? Dm->qEvc->FieldByName(QStringLiteral("NOME"))->AsString().trimmed()
                           : QString();
  SetCaption(nome.isEmpty() ? QStringLiteral("Evento Contábil") : QStringLiteral("Evento Contábil - ") + nome);
}

// Shows the page that fits the journal's origin: 1 lets the user enter a journal, 2 and 3 only
// name where the default is registered, and any other value hides both pages. No record counts as
// 0. For origin 2, for example, only the Default page is visible and its label reads "Tipo de
// Movimento".
void TfdEventCont::AtualizaDiario()
{
  TDataSet* d = Dm ? Dm->qDiarioDefault : nullptr;
  const int origem =
      d && d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("ORIGDEFDIARIO"))->AsInteger() : 0;
  pcDiario->setTabVisible(pcDiario->indexOf(tsInformaDiario), origem == 1);
  pcDiario->setTabVisible(pcDiario->indexOf(tsDefaultDiario), origem == 2 || origem == 3);
  pcDiario->setVisible(origem >= 1 && origem <= 3);
  lDefaultDiario->setText(origem == 2   ? QStringLiteral("Tipo de Movimento")
                          : origem == 3 ? QStringLiteral("Conta/Caixa")
                                        : QString());
}

// Fills the eight combos from the two priority fields and keeps the same order in FIndices, which
// PrioridadeMudou needs to know what a combo showed before the user changed it.
void TfdEventCont::CarregaPrioridades()
{
  if (!Dm || !Dm->qEvc->Active())
    return;
  const std::pair<QComboBox**, const char*> grupos[] = {{cbFilial, "BUSCARFILIALEM"}, {cbCCusto, "BUSCARCCUSTOEM"}};
  for (int g = 0; g < 2; ++g) {
    TField* f = Dm->qEvc->FieldByName(QString::fromLatin1(grupos[g].second));
    // Null and 0 both mean that no order was chosen and give 0, 1, 2, 3. A stored 2103 selects
    // entries 2, 1, 0 and 3 in the four combos.
    const QString t = NormalizaPrioridade(f->IsNull() || f->AsInteger() == 0 ? QString() : f->AsString());
    FIndices[g].clear();
    for (int k = 0; k < 4; ++k) {
      const int i = t.mid(k, 1).toInt();
      grupos[g].first[k]->setCurrentIndex(i);
      FIndices[g] << i;
    }
  }
}

// Keeps the four combos of a group a permutation of the sources by swapping. With the order 0, 1,
// 2, 3, choosing source 2 in the first combo gives the third combo source 0; the order becomes 2,
// 1, 0, 3 and the field receives 2103.
void TfdEventCont::PrioridadeMudou(QComboBox* const* Grupo, int Indice, const char* Campo)
{
  // The group is recognised by the address of its array, so callers have to pass cbFilial or
  // cbCCusto itself and not a copy.
  const int g = Grupo == cbFilial ? 0 : 1;
  // Before the first load there is no previous order to swap with.
  if (FIndices[g].size() != 4)
    return;
  const int anterior = FIndices[g].at(Indice);
  // The combo already shows the new choice when the handler runs; the old one survives only in
  // FIndices.
  const int novo = Grupo[Indice]->currentIndex();
  if (novo == anterior)
    return;
  // the combo that showed the chosen source takes the one given up
  for (int k = 0; k < 4; ++k)
    if (k != Indice && Grupo[k]->currentIndex() == novo) {
      Grupo[k]->setCurrentIndex(anterior);
      FIndices[g][k] = anterior;
    }
  FIndices[g][Indice] = novo;
  // Putting the record into edit can raise a data change with a null field. Without this flag
  // DoDataChange would then reload FIndices from the field, which still holds the old order, and
  // the user's choice would be lost.
  FCarregando = true;
  try {
    if (Dm->qEvc->State() != dsEdit && Dm->qEvc->State() != dsInsert)
      Dm->qEvc->Edit();
    QString digitos;
    for (int k = 0; k < 4; ++k)
      digitos += QString::number(FIndices[g].at(k));
    // A leading zero disappears here: the order 0, 3, 2, 1 is stored as 321, and
    // NormalizaPrioridade puts the zero back on loading.
    Dm->qEvc->FieldByName(QString::fromLatin1(Campo))->SetAsInteger(digitos.toInt());
  } catch (...) {
    // The flag has to be lowered on failure too, or later record changes would no longer refresh
    // the combos and the caption.
    FCarregando = false;
    throw;
  }
  FCarregando = false;
}

// Starts at 1 because the first option applies whether or not the alternatives are switched on.
void TfdEventCont::HabilitaOpcoes()
{
  for (int k = 1; k < 4; ++k) {
    cbFilial[k]->setEnabled(cUSARPRIORIDADEFILIAL->isChecked());
    cbCCusto[k]->setEnabled(cUSARPRIORIDADECCUSTO->isChecked());
  }
}

// Counts changes to items and generated items as changes to the event. Asking has a side effect:
// if something is pending while the header is merely being browsed, the header is put into edit,
// so its state also shows that the event has work to save.
bool TfdEventCont::IsModified()
{
  if (!Dm)
    return TfQXSEdit::IsModified();
  // A row still being typed counts, and so does one already posted to the cache but not yet
  // written. The base class is asked last, when neither detail has anything pending.
  auto pendente = [](TDataSet* D) { return D->Active() && (D->State() != dsBrowse || D->UpdatesPending()); };
  const bool modificado = pendente(Dm->qItmEvc) || pendente(Dm->qItmEvcGer) || TfQXSEdit::IsModified();
  if (modificado && Dm->qEvc->State() == dsBrowse && !Dm->qEvc->IsEmpty())
    Dm->qEvc->Edit();
  return modificado;
}

// Salvar writes the module's pending changes. When it returns false, Abort raises its silent
// exception, so the caller does not go on as if the save had succeeded.
void TfdEventCont::Commit()
{
  if (Dm && !Dm->Salvar())
    Abort();
}

void TfdEventCont::Rollback()
{
  if (Dm)
    Dm->Cancelar();
}

// Opens the item form on the current item, or on a new one when Novo is true. Editing needs an
// existing row; adding works on an empty list as well.
void TfdEventCont::AbreItem(bool Novo)
{
  TDataSet* itens = Dm ? Dm->qItmEvc : nullptr;
  if (!itens || !itens->Active() || (!Novo && itens->IsEmpty()))
    return;
  // Brings what is still being typed in the event's controls into the record before another form
  // works on the same module. The item form reads USAPERCENTUAL from that header.
  UpdateRecordIfEditing();
  // The form is created before Append, so an error while creating it leaves no half-started row
  // behind. The unique_ptr deletes the form when the method ends, on an exception too.
  std::unique_ptr<TfQXSEdit> f(CriaFormItem());
  if (Novo)
    itens->Append();
  f->ShowModal();
  // A row still in insert or edit after the dialog was not posted, so it is dropped. Rows that
  // were posted stay in the cache until the event is saved or cancelled.
  if (itens->State() == dsInsert || itens->State() == dsEdit)
    itens->Cancel();
}

// Supplies what the base form reads later: PrimeiraFonte becomes the text of source 0 when
// FormCreate fills the combos. It has to be set before FormCreate runs.
TfdEventContExt::TfdEventContExt(QWidget* Owner) : TfdEventCont(Owner)
{
  SetName(QStringLiteral("fdEventContExt"));
  Tag = 815001010;
  HelpContext = 5311;
  PrimeiraFonte = QStringLiteral("Movimento");
  rgAPLICARCCUSTOEM->show();
}

TfdEventContExt::~TfdEventContExt()
{
  // the module is released by this class: FormDestroy runs while it still stands
  BeforeDestruction();
  // The global may already refer to another instance, so it is cleared only when it points to this
  // one.
  if (fdEventContExt == this)
    fdEventContExt = nullptr;
}

// Takes a hold on the shared module, which LiberaModulo gives back. The item forms take their own
// hold on the same module, so all of them see the same cached rows.
TdmEventCont* TfdEventContExt::ObtemModulo()
{
  TdmEventCont* m = AcquireDataModule(dmEventContExt);
  ChildCtrl->OnCopyRecords = [m](QObject*, int De, int Para, bool Todos, bool Sobrepor) {
    m->CopiaParaColigada(De, Para, Sobrepor, Todos);
  };
  return m;
}

void TfdEventContExt::LiberaModulo()
{
  if (dmEventContExt)
    ReleaseDataModule(dmEventContExt);
}

// AbreItem takes ownership of the returned form. A derived event form chooses its matching item
// form here.
TfQXSEdit* TfdEventContExt::CriaFormItem() { return CreateForm<TfdItmEventContExt>(this); }

// ---------------------------------------------------------------------------
// Item form

TfdItmEventCont::TfdItmEventCont(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdItmEventCont"));
  SetCaption(QStringLiteral("Itens do Evento Contábil"));
  ControlUpdates = false;
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* v = new QVBoxLayout(tsIdentificacao);
  auto* topo = new QFormLayout;
  // The code lists stay null until FormCreate, which replaces them for this control and the other
  // EvFormLookup controls of the form.
  cORIGEMCONTA = EvFormLookup(tsIdentificacao, dsChild, "ORIGEMCONTA", nullptr);
  topo->addRow(QStringLiteral("Origem da Conta:"), cORIGEMCONTA);
  v->addLayout(topo);
  pcConta = new QTabWidget(tsIdentificacao);
  pcConta->setObjectName(QStringLiteral("pcConta"));
  tsDefault = new QWidget;
  tsDefault->setObjectName(QStringLiteral("tsDefault"));
  tsInformar = new QWidget;
  tsInformar->setObjectName(QStringLiteral("tsInformar"));
  // AtualizaOrigem addresses these pages by index: 0 is the default page and 1 the page where the
  // account is entered. The order of the two calls has to stay as it is.
  pcConta->addTab(tsDefault, QStringLiteral("Default"));
  pcConta->addTab(tsInformar, QStringLiteral("Informar Conta"));
  auto* fd = new QFormLayout(tsDefault);
  cDEFAULTCONTA = EvFormLookup(tsDefault, dsChild, "DEFAULTCONTA", nullptr);
  cORIGEMDEFAULT = EvFormLookup(tsDefault, dsChild, "ORIGEMDEFAULT", nullptr);
  fd->addRow(QStringLiteral("Buscar Default em:"), cDEFAULTCONTA);
  fd->addRow(QStringLiteral("Obter default de:"), cORIGEMDEFAULT);
  cCLASSCONTA = EvFormEdit(tsDefault, dsChild, "CLASSCONTA");
  fd->addRow(QStringLiteral("Classif. da conta:"), cCLASSCONTA);
  cCODCLASSIFICA = EvFormPesquisa(tsDefault, "cCODCLASSIFICA", dsChild, "CODCLASSIFICA", "CCLASSIFICACC",
                                  "CODCLASSIFICA", "CODCLASSIFICA;DESCRICAO");
  pqClassifica = EvFormPesquisa(tsDefault, "pqClassifica", dsChild, "CODCLASSIFICA", "CCLASSIFICACC", "CODCLASSIFICA",
                                "DESCRICAO");
  fd->addRow(QStringLiteral("Classificação Centro de Custo Gerencial"),
             EvFormPar(tsDefault, cCODCLASSIFICA, pqClassifica));
  auto* fi = new QFormLayout(tsInformar);
  cCODCONTA = EvFormPesquisa<TQXSLookupMaskSearchKey>(tsInformar, "cCODCONTA", dsChild, "CODCOLCONTA;CODCONTA",
                                                      "CCONTA", "CODCOLIGADA;CODCONTA", "CODCONTA;DESCRICAO");
  // The mask depends on the code typed so far, so it is worked out again at every change of the
  // text.
  cCODCONTA->OnChange = [this](QObject*) { AjustaMascaraConta(cCODCONTA->Text().trimmed()); };
  fi->addRow(QStringLiteral("Conta Contábil"), cCODCONTA);
  // This search and the next edit the same pair of fields as cCODCONTA; they offer the account by
  // description and by reduced code, so a choice in one shows in the others.
  pqContaDescricao = EvFormPesquisa(tsInformar, "pqContaDescricao", dsChild, "CODCOLCONTA;CODCONTA", "CCONTA",
                                    "CODCOLIGADA;CODCONTA", "DESCRICAO");
  fi->addRow(QStringLiteral("Descrição"), pqContaDescricao);
  pqContaReduzido = EvFormPesquisa(tsInformar, "pqContaReduzido", dsChild, "CODCOLCONTA;CODCONTA", "CCONTA",
                                   "CODCOLIGADA;CODCONTA", "REDUZIDO;DESCRICAO");
  fi->addRow(QStringLiteral("Código Reduzido"), pqContaReduzido);
  v->addWidget(pcConta);
  // the entry side, value and incidence serve both ways of finding the account
  auto* comum = new QFormLayout;
  cTIPOLANCAMENTO = EvFormLookup(tsIdentificacao, dsChild, "TIPOLANCAMENTO", nullptr);
  comum->addRow(QStringLiteral("Lançar como:"), cTIPOLANCAMENTO);
  cCODFRM = EvFormPesquisa(tsIdentificacao, "cCODFRM", dsChild, "APLICACAOFRM;CODFRM", "GFORMULA", "APLICACAO;CODIGO",
                           "CODIGO;TITULO");
  lCODFRM = new QLabel(QStringLiteral("Fórmula:"), tsIdentificacao);
  pqFormula = EvFormPesquisa(tsIdentificacao, "pqFormula", dsChild, "APLICACAOFRM;CODFRM", "GFORMULA",
                             "APLICACAO;CODIGO", "TITULO");
  comum->addRow(lCODFRM, EvFormPar(tsIdentificacao, cCODFRM, pqFormula));
  cPERCENTUAL = EvFormEdit(tsIdentificacao, dsChild, "PERCENTUAL");
  lPERCENTUAL = new QLabel(QStringLiteral("Percentual:"), tsIdentificacao);
  comum->addRow(lPERCENTUAL, cPERCENTUAL);
  cINCIDENCIA = EvFormLookup(tsIdentificacao, dsChild, "INCIDENCIA", nullptr);
  comum->addRow(QStringLiteral("Aplicar em:"), cINCIDENCIA);
  cCODTRB = EvFormPesquisa(tsIdentificacao, "cCODTRB", dsChild, "CODTRB", "DTRIBUTO", "CODTRB", "CODTRB;DESCRICAO");
  lCODTRB = new QLabel(QStringLiteral("Tributo:"), tsIdentificacao);
  pqTributo = EvFormPesquisa(tsIdentificacao, "pqTributo", dsChild, "CODTRB", "DTRIBUTO", "CODTRB", "DESCRICAO");
  comum->addRow(lCODTRB, EvFormPar(tsIdentificacao, cCODTRB, pqTributo));
  v->addLayout(comum);
  Gerados = EvFormPainel(tsIdentificacao, QStringLiteral("Itens Gerenciais"), "Gerados",
                         {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                          {QStringLiteral("DESCORIGEMCONTA"), QStringLiteral("Origem da Conta")},
                          {QStringLiteral("CODCONTAGER"), QStringLiteral("Conta Gerencial")},
                          {QStringLiteral("DESCDEFAULTCONTA"), QStringLiteral("Buscar Default em")}});
  v->addWidget(Gerados.Grupo, 1);
  Gerados.Grid->OnMouseOverCell = [this](QObject*, TField* Campo) {
    QString dica;
    if (Campo && Campo->FieldName == u"CODCONTAGER" && !Campo->AsString().isEmpty()) {
      TField* coligada = Campo->DataSet()->FieldByName(QStringLiteral("CODCOLCONTAGER"));
      SelectColumnValue(QStringLiteral("CGERENCIA"), QStringLiteral("CODCOLIGADA"), coligada->AsString(),
                        QStringLiteral("CODCONTA"), Campo->AsString(), QStringLiteral("DESCRICAO"), false, dica);
      dica = Campo->AsString() + QStringLiteral(" - ") + dica;
    }
    Gerados.Grid->setToolTip(dica);
    if (dica.isEmpty())
      QToolTip::hideText();
  };
  connect(Gerados.btnNovo, &QPushButton::clicked, this, Guarded([this] { AbreGerado(true); }));
  connect(Gerados.btnEditar, &QPushButton::clicked, this, Guarded([this] { AbreGerado(false); }));
  connect(Gerados.btnExcluir, &QPushButton::clicked, this,
          Guarded([this] { EvFormExcluiAtual(Dm ? Dm->qItmEvcGer : nullptr); }));

  tsComplementares = new QWidget;
  tsComplementares->setObjectName(QStringLiteral("tsComplementares"));
  PageCtrl->addTab(tsComplementares, QStringLiteral("Dados Complementares"));
  auto* c = new QFormLayout(tsComplementares);
  cDESCRICAO = EvFormEdit(tsComplementares, dsChild, "DESCRICAO");
  c->addRow(QStringLiteral("Descrição"), cDESCRICAO);
  cCODHISTP =
      EvFormPesquisa(tsComplementares, "cCODHISTP", dsChild, "CODHISTP", "CHISTP", "CODHISTP", "CODHISTP;DESCRICAO");
  pqHistorico = EvFormPesquisa(tsComplementares, "pqHistorico", dsChild, "CODHISTP", "CHISTP", "CODHISTP", "DESCRICAO");
  c->addRow(QStringLiteral("Histórico Padrão"), EvFormPar(tsComplementares, cCODHISTP, pqHistorico));
  cCOMPLHISTORICO = EvFormEdit(tsComplementares, dsChild, "COMPLHISTORICO");
  c->addRow(QStringLiteral("Complemento Histórico"), cCOMPLHISTORICO);
  qFilial = new TQXSQuery(this);
  qFilial->setObjectName(QStringLiteral("qFilial"));
  qFilial->SetSQLText(QStringLiteral(
      "SELECT CODCOLIGADA, CODFILIAL, NOME FROM GFILIAL WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODFILIAL"));
  // Not made with EvFormLookup because its key is CODFILIAL and its list comes from qFilial, which
  // cannot be opened before the company parameter is set in FormCreate.
  cCODFILIAL = new TQXSDBLookupComboBox(tsComplementares);
  cCODFILIAL->setObjectName(QStringLiteral("cCODFILIAL"));
  cCODFILIAL->setMinimumWidth(220);
  c->addRow(QStringLiteral("Filial"), cCODFILIAL);
  cCODDEPARTAMENTO = EvFormPesquisa(tsComplementares, "cCODDEPARTAMENTO", dsChild, "CODDEPARTAMENTO", "GDEPTO",
                                    "CODDEPARTAMENTO", "CODDEPARTAMENTO;NOME");
  pqDepartamento = EvFormPesquisa(tsComplementares, "pqDepartamento", dsChild, "CODDEPARTAMENTO", "GDEPTO",
                                  "CODDEPARTAMENTO", "NOME");
  c->addRow(QStringLiteral("Departamento"), EvFormPar(tsComplementares, cCODDEPARTAMENTO, pqDepartamento));
  cCODCCUSTO = EvFormPesquisa<TQXSLookupMaskSearchKey>(tsComplementares, "cCODCCUSTO", dsChild, "CODCCUSTO", "GCCUSTO",
                                                       "CODCCUSTO", "CODCCUSTO;NOME");
  pqCCusto = EvFormPesquisa(tsComplementares, "pqCCusto", dsChild, "CODCCUSTO", "GCCUSTO", "CODCCUSTO", "NOME");
  c->addRow(QStringLiteral("Centro de Custo"), EvFormPar(tsComplementares, cCODCCUSTO, pqCCusto));
  // inactive cost centres are not offered
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCCUSTO), pqCCusto}) {
    // FiltraCentroCusto reads this flag from each search separately and builds that search's
    // filter from it.
    k->SomenteAtivos = true;
    k->OnChange = [this](QObject*) { FiltraCentroCusto(); };
  }
  resize(600, 560);
}

TfdItmEventCont::~TfdItmEventCont() { BeforeDestruction(); }

// Binds the form to the module's current item. The parameter, masks and fixed filters are set
// before the base FormCreate; the account, cost-centre and department filters follow in FormShow.
void TfdItmEventCont::FormCreate()
{
  Dm = ObtemModulo();
  dsChild->SetDataSet(Dm->qItmEvc);
  SetMainDataSource(dsChild);
  Gerados.Fonte->SetDataSet(Dm->qItmEvcGer);
  // Origin of the default and entry side draw on the same list, tbTipoLancamento, so a change to
  // that table shows in both controls.
  const std::pair<TQXSDBLookupComboBox*, TQXSWorkTable*> listas[] = {{cORIGEMCONTA, Dm->tbOrigemConta},
                                                                     {cDEFAULTCONTA, Dm->tbDefaultConta},
                                                                     {cORIGEMDEFAULT, Dm->tbTipoLancamento},
                                                                     {cTIPOLANCAMENTO, Dm->tbTipoLancamento},
                                                                     {cINCIDENCIA, Dm->tbIncidencia}};
  for (const auto& [controle, lista] : listas) {
    // The control is detached from its field while the list changes and then bound to the same
    // field again. It therefore looks up the current value with list, key and shown field all in
    // place.
    const QString campo = controle->DataField();
    controle->SetDataField(QString());
    controle->SetListDataSet(lista);
    controle->SetKeyField(QStringLiteral("CODIGO"));
    controle->SetListField(QStringLiteral("DESCRICAO"));
    controle->SetDataField(campo);
  }
  // MacrosHistorico comes from the derived constructor, so it is available here but not in this
  // class's own constructor.
  cCOMPLHISTORICO->setToolTip(MacrosHistorico);
  const QString coligada = QStringLiteral("CODCOLIGADA = %1").arg(CurrentCodColigada());
  // Formulas are filtered by application as well as company, because they are identified by both:
  // the bound pair is APLICACAOFRM and CODFRM.
  for (TQXSLookupSearchKey* k : {cCODFRM, pqFormula})
    k->SetFilter(coligada + QStringLiteral(" AND APLICACAO = '%1'").arg(Dm->CodAplicacao()));
  for (TQXSLookupSearchKey* k : {cCODTRB, pqTributo, cCODHISTP, pqHistorico, cCODCLASSIFICA, pqClassifica})
    k->SetFilter(coligada);
  // the company's branches, shown as code and name
  qFilial->DatabaseName = DefaultDatabaseName;
  qFilial->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  // Opened through the shared count, which FormDestroy checks before giving it back.
  ActivateDataSets({qFilial});
  cCODFILIAL->SetListDataSet(qFilial);
  cCODFILIAL->SetKeyField(QStringLiteral("CODFILIAL"));
  cCODFILIAL->SetListField(QStringLiteral("CODFILIAL;NOME"));
  // closed, it names the branch; typed letters find it by name
  cCODFILIAL->SetListFieldIndex(1);
  cCODFILIAL->SetDataSource(dsChild);
  cCODFILIAL->SetDataField(QStringLiteral("CODFILIAL"));
  // An empty code asks for the general mask; AjustaMascaraConta replaces it once a code is known.
  cCODCONTA->SetEditMask(MascaraContaContabil(QString()));
  cCODCCUSTO->SetEditMask(ColigadaAtual.MascaraCC);
  TfQXSEdit::FormCreate();
  // Save and OK post into the module's cache: the event form writes the database
  ControlUpdates = false;
  // Ends the loading state begun in EvFormPesquisa. All searches of this form are listed, and a
  // new one has to be added here.
  for (TQXSLookupSearchKey* k :
       {static_cast<TQXSLookupSearchKey*>(cCODCONTA), cCODFRM, cCODTRB, cCODHISTP, cCODDEPARTAMENTO,
        static_cast<TQXSLookupSearchKey*>(cCODCCUSTO), cCODCLASSIFICA, pqFormula, pqContaDescricao, pqContaReduzido,
        pqTributo, pqHistorico, pqDepartamento, pqCCusto, pqClassifica})
    k->Loaded();
}

// Called both while the user types and when CODCONTA changes in the record. An empty code leaves
// the mask as it is, since there is nothing to derive another one from.
void TfdItmEventCont::AjustaMascaraConta(const QString& Codigo)
{
  if (!Codigo.isEmpty())
    TrocaMascaraPesquisa(cCODCONTA, MascaraContaContabil(Codigo), FMascarando);
}

// Rebuilds the cost-centre filter for both searches. Without general parameters loaded, g is null
// and the restricted form applies. When the parameter asks for all cost centres, the searches'
// SomenteAtivos flag is not consulted.
void TfdItmEventCont::FiltraCentroCusto()
{
  const TCacheParItemGerais* g = ParametrosGeraisAtuais();
  const bool todos = g && g->VisualizarLookupsTodosCCU();
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCCUSTO), pqCCusto}) {
    // listing every cost centre, the active ones too
    const QString filtro = todos ? FiltroCentroCusto(CurrentCodColigada(), true)
                                 : FiltroCentroCusto(CurrentCodColigada(), false, k->SomenteAtivos);
    // This also runs from the searches' own OnChange, so the filter is set only if it differs;
    // otherwise every keystroke would set the same filter again.
    if (k->Filter() != filtro)
      k->SetFilter(filtro);
  }
}

// Departments depend on the item's branch. For company 1 and branch 2 the filter is "CODCOLIGADA =
// 1 AND CODFILIAL = 2"; with a null branch, or with no open item dataset, it is "CODCOLIGADA = 0".
void TfdItmEventCont::FiltraDepartamento()
{
  TField* filial = Dm && Dm->qItmEvc->Active() ? Dm->qItmEvc->FieldByName(QStringLiteral("CODFILIAL")) : nullptr;
  // without a branch only the shared departments
  const QString filtro =
      !filial || filial->IsNull()
          ? QStringLiteral("CODCOLIGADA = 0")
          : QStringLiteral("CODCOLIGADA = %1 AND CODFILIAL = %2").arg(CurrentCodColigada()).arg(filial->AsInteger());
  for (TQXSLookupSearchKey* k : {cCODDEPARTAMENTO, pqDepartamento})
    if (k->Filter() != filtro)
      k->SetFilter(filtro);
}

// Runs after AbreItem has appended or kept the row, so the filters and visible controls are based
// on the row that will be edited and not on the one current when the form was created.
void TfdItmEventCont::FormShow()
{
  TfQXSEdit::FormShow();
  PageCtrl->setCurrentWidget(tsIdentificacao);
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCONTA), pqContaDescricao, pqContaReduzido})
    k->SetFilter(EvFormFiltroContas());
  FiltraCentroCusto();
  FiltraDepartamento();
  AtualizaOrigem();
}

void TfdItmEventCont::FormDestroy()
{
  // The list is detached before its query is closed, so the combo does not hold on to a closed
  // dataset.
  cCODFILIAL->SetListDataSet(nullptr);
  // The count is zero if FormCreate did not get as far as opening the query or if it was already
  // given back; deactivating is skipped then.
  if (SharedDataSetCount(qFilial) > 0)
    DeactivateDataSets({qFilial});
  TfQXSEdit::FormDestroy();
  LiberaModulo();
  Dm = nullptr;
}

// Keeps the dependent controls in step with the row. A null field means a different record, so
// origin and departments are refreshed for it; the parts for CODCONTA and DEFAULTCONTA need a
// field that really changed.
void TfdItmEventCont::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (!Dm)
    return;
  if (!Field || Field->FieldName == u"ORIGEMCONTA")
    AtualizaOrigem();
  if (!Field || Field->FieldName == u"CODFILIAL")
    FiltraDepartamento();
  // an account typed by its code is one of the session's company
  if (Field && Field->FieldName == u"CODCONTA" && !Field->IsNull()) {
    TField* coligada = Dm->qItmEvc->FieldByName(QStringLiteral("CODCOLCONTA"));
    // Filled in only when null, so an account picked from company 0 keeps its company. Setting the
    // field raises another data change, but CODCOLCONTA matches none of the branches here, so it
    // does not repeat.
    if (coligada->IsNull())
      coligada->SetAsInteger(CurrentCodColigada());
    AjustaMascaraConta(Field->AsString().trimmed());
  }
  if (Field && Field->FieldName == u"DEFAULTCONTA") {
    const int d = Field->AsInteger();
    // The numbers are CODIGO values of tbDefaultConta. For 5, 26, 33 and 36 the incidence cannot
    // be chosen; any other code, such as 3, enables it again.
    cINCIDENCIA->setEnabled(!(d == 5 || d == 26 || d == 33 || d == 36));
    AtualizaVisibilidadeTributo();
  }
}

// Arranges the form by where the account comes from: origin 1 shows the default page, 2 the page
// for entering an account, and any other value, 0 for an empty field included, hides the whole
// page control. The formula or percentage controls are settled here too, from the event header.
void TfdItmEventCont::AtualizaOrigem()
{
  if (!Dm || !Dm->qItmEvc->Active())
    return;
  EvFormModo(Dm, {cCODFRM, lCODFRM, pqFormula}, {cPERCENTUAL, lPERCENTUAL});
  const int origem = Dm->qItmEvc->FieldByName(QStringLiteral("ORIGEMCONTA"))->AsInteger();
  pcConta->setTabVisible(0, origem == 1);
  pcConta->setTabVisible(1, origem == 2);
  pcConta->setVisible(origem == 1 || origem == 2);
  AtualizaVisibilidadeTributo();
}

// The tax controls make sense for one default source alone, code 3. The search, its label and its
// description are switched together so that no lone label remains.
void TfdItmEventCont::AtualizaVisibilidadeTributo()
{
  if (!Dm || !Dm->qItmEvc->Active())
    return;
  const bool tributo = Dm->qItmEvc->FieldByName(QStringLiteral("DEFAULTCONTA"))->AsInteger() == 3;
  cCODTRB->setVisible(tributo);
  lCODTRB->setVisible(tributo);
  pqTributo->setVisible(tributo);
}

// Same pattern as AbreItem one level down, with one more step: a new item is posted before its
// generated items are opened. If that Post raises, the dialog does not open and the item stays in
// insert for correction.
void TfdItmEventCont::AbreGerado(bool Novo)
{
  TDataSet* gerados = Dm ? Dm->qItmEvcGer : nullptr;
  if (!gerados || !gerados->Active() || (!Novo && gerados->IsEmpty()))
    return;
  UpdateRecordIfEditing();
  // the item gets its number in the cache before its generated items point to it
  if (Dm->qItmEvc->State() == dsInsert)
    Dm->qItmEvc->Post();
  std::unique_ptr<TfQXSEdit> f(CriaFormGerado());
  if (Novo)
    gerados->Append();
  f->ShowModal();
  // Only the generated row is dropped here. The item that was posted above stays in the cache even
  // if the user gives up the generated item.
  if (gerados->State() == dsInsert || gerados->State() == dsEdit)
    gerados->Cancel();
}

TfdItmEventContExt::TfdItmEventContExt(QWidget* Owner) : TfdItmEventCont(Owner)
{
  SetName(QStringLiteral("fdItmEventContExt"));
  HelpContext = 5313;
  // Help text for the history complement, shown as that edit's tooltip; the form itself does not
  // replace the codes. A new code has to be added to this text by hand.
  MacrosHistorico = QStringLiteral(
      "[CCF] para o Código do Cli/For\r[NOM] para o Nome fantasia do Cli/For\r[RAZ] para o Razão do Cli/For\r[NUM] "
      "para o Número do Movimento\r[HIS] para o Histórico\r[EMI] para a Data de Emissão\r[SAI] para a Data de "
      "Saída\r[VLL] para Valor Líquido\r[NCF] para Nº do Documento no Cli/For\r[SGN] para Segundo Número\r[REL] para "
      "Número do Movimento Relacionado\r[MOV] para Data do Movimento \r[FAN] para Nome de fantasia do Cli/For \r[FU1] "
      "para o Nome do Funcionário 1\r[OBS] para Observação do Movimento");
}

TfdItmEventContExt::~TfdItmEventContExt() { BeforeDestruction(); }

// The module is the one the event form holds, so dsChild shows the row that AbreItem has just
// appended or selected.
TdmEventCont* TfdItmEventContExt::ObtemModulo() { return AcquireDataModule(dmEventContExt); }

void TfdItmEventContExt::LiberaModulo()
{
  if (dmEventContExt)
    ReleaseDataModule(dmEventContExt);
}

// AbreGerado owns the returned form through its unique_ptr.
TfQXSEdit* TfdItmEventContExt::CriaFormGerado() { return CreateForm<TfdItmEvcGerExt>(this); }

// ---------------------------------------------------------------------------
// Generated-item form

TfdItmEvcGer::TfdItmEvcGer(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdItmEvcGer"));
  SetCaption(QStringLiteral("Item Gerencial"));
  ControlUpdates = false;
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(pagina, QStringLiteral("Identificação"));
  auto* v = new QVBoxLayout(pagina);
  auto* topo = new QFormLayout;
  cORIGEMCONTA = EvFormLookup(pagina, dsChild, "ORIGEMCONTA", nullptr);
  topo->addRow(QStringLiteral("Origem da conta"), cORIGEMCONTA);
  v->addLayout(topo);
  pcConta = new QTabWidget(pagina);
  tsDefault = new QWidget;
  tsInformar = new QWidget;
  pcConta->addTab(tsDefault, QStringLiteral("Default tabelas"));
  pcConta->addTab(tsInformar, QStringLiteral("Informar conta"));
  auto* fd = new QFormLayout(tsDefault);
  cDEFAULTCONTA = EvFormLookup(tsDefault, dsChild, "DEFAULTCONTA", nullptr);
  fd->addRow(QStringLiteral("Buscar default em"), cDEFAULTCONTA);
  auto* fi = new QFormLayout(tsInformar);
  cCODCONTAGER =
      EvFormPesquisa<TQXSLookupMaskSearchKey>(tsInformar, "cCODCONTAGER", dsChild, "CODCOLCONTAGER;CODCONTAGER",
                                              "CGERENCIA", "CODCOLIGADA;CODCONTA", "CODCONTA;DESCRICAO");
  cCODCONTAGER->OnChange = [this](QObject*) { AjustaMascaraConta(cCODCONTAGER->Text().trimmed()); };
  fi->addRow(QStringLiteral("Conta contábil"), cCODCONTAGER);
  pqContaGer = EvFormPesquisa(tsInformar, "pqContaGer", dsChild, "CODCOLCONTAGER;CODCONTAGER", "CGERENCIA",
                              "CODCOLIGADA;CODCONTA", "DESCRICAO");
  fi->addRow(QStringLiteral("Descrição"), pqContaGer);
  v->addWidget(pcConta);
  auto* comum = new QFormLayout;
  cCODFRM = EvFormPesquisa(pagina, "cCODFRM", dsChild, "APLICACAOFRM;CODFRM", "GFORMULA", "APLICACAO;CODIGO",
                           "CODIGO;TITULO");
  pqFormula =
      EvFormPesquisa(pagina, "pqFormula", dsChild, "APLICACAOFRM;CODFRM", "GFORMULA", "APLICACAO;CODIGO", "TITULO");
  comum->addRow(QStringLiteral("Fórmula"), EvFormPar(pagina, cCODFRM, pqFormula));
  cPERCENTUAL = EvFormEdit(pagina, dsChild, "PERCENTUAL");
  comum->addRow(QStringLiteral("Percentual :"), cPERCENTUAL);
  cINCIDENCIA = EvFormLookup(pagina, dsChild, "INCIDENCIA", nullptr);
  comum->addRow(QStringLiteral("Aplicar no"), cINCIDENCIA);
  cDESCRICAO = EvFormEdit(pagina, dsChild, "DESCRICAO");
  comum->addRow(QStringLiteral("Descrição"), cDESCRICAO);
  v->addLayout(comum);
  v->addStretch();
  resize(480, 380);
}

TfdItmEvcGer::~TfdItmEvcGer() { BeforeDestruction(); }

// Follows the item form's sequence, but the account filter is set here and not in FormShow, as it
// depends on the company and parameters and not on the row.
void TfdItmEvcGer::FormCreate()
{
  Dm = ObtemModulo();
  dsChild->SetDataSet(Dm->qItmEvcGer);
  SetMainDataSource(dsChild);
  // Origin and default have lists of their own for management accounts; the incidence list is
  // shared with the item form.
  const std::pair<TQXSDBLookupComboBox*, TQXSWorkTable*> listas[] = {{cORIGEMCONTA, Dm->tbOrigemContaGer},
                                                                     {cDEFAULTCONTA, Dm->tbDefaultContaGer},
                                                                     {cINCIDENCIA, Dm->tbIncidencia}};
  for (const auto& [controle, lista] : listas) {
    const QString campo = controle->DataField();
    // Detached and bound again around the change of list, as in the item form.
    controle->SetDataField(QString());
    controle->SetListDataSet(lista);
    controle->SetKeyField(QStringLiteral("CODIGO"));
    controle->SetListField(QStringLiteral("DESCRICAO"));
    controle->SetDataField(campo);
  }
  for (TQXSLookupSearchKey* k : {cCODFRM, pqFormula})
    k->SetFilter(
        QStringLiteral("CODCOLIGADA = %1 AND APLICACAO = '%2'").arg(CurrentCodColigada()).arg(Dm->CodAplicacao()));
  // The filter made for CCONTA is used on CGERENCIA unchanged, so both tables need the columns
  // CODCOLIGADA and ANALITICA.
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCONTAGER), pqContaGer})
    k->SetFilter(EvFormFiltroContas());
  cCODCONTAGER->SetEditMask(MascaraContaGerencial());
  TfQXSEdit::FormCreate();
  // Set again after the base FormCreate, as in the item form, because saving here posts to the
  // module's cache and the event form does the writing.
  ControlUpdates = false;
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCONTAGER), cCODFRM, pqFormula, pqContaGer})
    k->Loaded();
}

// Counterpart of the item form's method, with the mask taken from the management chart of
// accounts; an empty code changes nothing.
void TfdItmEvcGer::AjustaMascaraConta(const QString& Codigo)
{
  if (!Codigo.isEmpty())
    TrocaMascaraPesquisa(cCODCONTAGER, MascaraContaGerencial(Codigo), FMascarando);
}

// AbreGerado appends a new row after creating the form, so the pages are arranged once more when
// it is shown.
void TfdItmEvcGer::FormShow()
{
  TfQXSEdit::FormShow();
  AtualizaOrigem();
}

void TfdItmEvcGer::FormDestroy()
{
  // The module is released after the base class has finished with it, and Dm is cleared last so
  // that later data changes are ignored.
  TfQXSEdit::FormDestroy();
  LiberaModulo();
  Dm = nullptr;
}

void TfdItmEvcGer::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // Dm is tested each time because the data source can report changes before FormCreate has set it
  // or after FormDestroy has cleared it.
  if (Dm && (!Field || Field->FieldName == u"ORIGEMCONTA"))
    AtualizaOrigem();
  if (Dm && Field && Field->FieldName == u"CODCONTAGER" && !Field->IsNull()) {
    TField* coligada = Dm->qItmEvcGer->FieldByName(QStringLiteral("CODCOLCONTAGER"));
    // As with the item's account, a company that is already set is kept and only a null one
    // becomes the session's company.
    if (coligada->IsNull())
      coligada->SetAsInteger(CurrentCodColigada());
    AjustaMascaraConta(Field->AsString().trimmed());
  }
}

// Origin 1 shows the default page, 2 the page for entering the account, and other values hide
// both. Formula or percentage again follows the event header and not this row.
void TfdItmEvcGer::AtualizaOrigem()
{
  if (!Dm || !Dm->qItmEvcGer->Active())
    return;
  EvFormModo(Dm, {cCODFRM, pqFormula}, {cPERCENTUAL});
  const int origem = Dm->qItmEvcGer->FieldByName(QStringLiteral("ORIGEMCONTA"))->AsInteger();
  pcConta->setTabVisible(0, origem == 1);
  pcConta->setTabVisible(1, origem == 2);
  pcConta->setVisible(origem == 1 || origem == 2);
}

TfdItmEvcGerExt::TfdItmEvcGerExt(QWidget* Owner) : TfdItmEvcGer(Owner)
{
  SetName(QStringLiteral("fdItmEvcGerExt"));
  HelpContext = 5315;
}

TfdItmEvcGerExt::~TfdItmEvcGerExt() { BeforeDestruction(); }

TdmEventCont* TfdItmEvcGerExt::ObtemModulo() { return AcquireDataModule(dmEventContExt); }

void TfdItmEvcGerExt::LiberaModulo()
{
  if (dmEventContExt)
    ReleaseDataModule(dmEventContExt);
}

// ---------------------------------------------------------------------------
// Copy dialog

TfdEvContCopia::TfdEvContCopia(TdmEventCont* Modulo, QWidget* Owner) : TForm(Owner), FModulo(Modulo)
{
  setObjectName(QStringLiteral("fdEvContCopia"));
  SetCaption(QStringLiteral("Copia de Eventos Contábeis"));
  auto* v = new QVBoxLayout(this);
  auto* origem = new QGroupBox(QStringLiteral("Evento Contábil Origem"), this);
  auto* fo = new QFormLayout(origem);
  eNumeroOrigem = new QLineEdit(origem);
  eNumeroOrigem->setReadOnly(true);
  eNomeOrigem = new QLineEdit(origem);
  eNomeOrigem->setReadOnly(true);
  fo->addRow(QStringLiteral("Evento Contábil"), eNumeroOrigem);
  fo->addRow(QStringLiteral("Nome"), eNomeOrigem);
  v->addWidget(origem);
  auto* novo = new QGroupBox(QStringLiteral("Novo Evento Contábil"), this);
  auto* fn = new QFormLayout(novo);
  eNumero = new QLineEdit(novo);
  eNumero->setObjectName(QStringLiteral("eNumero"));
  // Up to four digits, none of them required, so the field can be left blank and btnCopiarClick
  // has to check for that. text() leaves out the blanks: typing 12 returns "12" and not "12__".
  eNumero->setInputMask(QStringLiteral("0000;_"));
  eNome = new QLineEdit(novo);
  eNome->setObjectName(QStringLiteral("eNome"));
  eNome->setMaxLength(80);
  fn->addRow(QStringLiteral("Evento Contábil"), eNumero);
  fn->addRow(QStringLiteral("Nome"), eNome);
  v->addWidget(novo);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnCopiar = new QPushButton(QStringLiteral("Copiar"), this);
  btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
  btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  b->addWidget(btnCopiar);
  b->addWidget(btnFechar);
  v->addLayout(b);
  connect(btnCopiar, &QPushButton::clicked, this, Guarded([this] { btnCopiarClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  // With no current event the source fields stay empty.
  if (FModulo && FModulo->qEvc->Active() && !FModulo->qEvc->IsEmpty()) {
    eNumeroOrigem->setText(FModulo->qEvc->FieldByName(QStringLiteral("NUMEVENTO"))->DisplayText());
    eNomeOrigem->setText(FModulo->qEvc->FieldByName(QStringLiteral("NOME"))->AsString());
  }
  resize(420, 260);
}

TfdEvContCopia::~TfdEvContCopia() = default;

// Checks the input, then lets the module make the copy. The dialog closes with mrOk only after
// CopiaEvento has returned; an exception leaves it open with the typed values so that the user can
// correct them.
void TfdEvContCopia::btnCopiarClick()
{
  const QString numero = eNumero->text().trimmed();
  if (numero.isEmpty())
    throw Exception(QStringLiteral("Número de evento contábil deve ser preenchido."));
  if (eNome->text().trimmed().isEmpty())
    throw Exception(QStringLiteral("Nome do evento contábil deve ser preenchido."));
  Screen->SetCursor(crHourGlass);
  try {
    // toInt drops leading zeros, so "0012" is copied as event 12. The name is trimmed in the same
    // way as in the check above.
    FModulo->CopiaEvento(numero.toInt(), eNome->text().trimmed());
  } catch (...) {
    // The normal cursor has to come back before the error travels on, or the hourglass would stay
    // while the message is shown.
    Screen->SetCursor(crDefault);
    throw;
  }
  Screen->SetCursor(crDefault);
  SetModalResult(mrOk);
}
