/*
 * Builds the transport, CTRC, import/export and transfer parts of the movement form and fits them
 * to the movement being shown. The constructor makes the data sources and mostly empty pages. The
 * methods that begin with Cria fill a page on first need and return at once if a control they make
 * already exists. Ajusta is the entry point for a movement: it points the data sources at the data
 * module's datasets, reads the movement type's settings, creates the pages they ask for, then
 * shows, enables and filters the controls. After that, data source events, focus events and button
 * clicks keep the lists and buttons in step, relying on the FPodeAlterar and previous state values
 * that Ajusta stored.
 */
#include "MDdMovimentoTransporte.h"
#include "MDdPaginaControles.h"
#include "MDCacheTMV.h"
#include "MDdmMedulonLk.h"
#include "MDdAssociaVeiculos.h"
#include "MDdCTRC.h"
#include "MDdMovimento.h"
#include "MDdMovimentoCarga.h"
#include "MDdMovimentoNFeServico.h"
#include "MDdRegistroExportacao.h"
#include "MDdRelacionaMovExportacao.h"
#include "MDdSelCTRC.h"
#include "MDmMovimento.h"
#include "QXSBotao.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookupSearch.h"
#include "QXSEditLinha.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// the link forms live with the header form that made them
QPointer<TfdMovimentoCarga> fdMovimentoCarga;
// Both pointers are shared by every TMovTransporte object. A QPointer turns null when its form is
// destroyed, so the null tests in the OnLinkForm handlers then create a new form instead of using
// a dangling one.
QPointer<TfdCTRC> fdCTRC;

// Reads an integer setting of the movement type. A null type, an unknown field and a null value
// all give 0, so callers treat 0 as "setting off" and need no checks of their own.
int InteiroTipo(TTMV* T, const char* Campo)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && !i->Nulo() ? i->GetAsInteger() : 0;
}

// Fonte may be null: callers that want the columns in place before any rows pass nullptr and call
// SetDataSource afterwards. Column names are read as Latin-1 but titles as UTF-8, because the
// titles carry accents.
TQXSDBGrid* TrGrade(QWidget* Pai, const char* Nome, TQXSDataSource* Fonte,
                    std::initializer_list<std::pair<const char*, const char*>> Colunas)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->SetDataSource(Fonte);
  for (const auto& [c, t] : Colunas)
    g->AddColumn(QString::fromLatin1(c), QString::fromUtf8(t));
  return g;
}

TQXSViewPanel* TrPainel(QWidget* Pai, const char* Nome, TQXSDBGrid* Grade)
{
  auto* p = new TQXSViewPanel(Pai);
  p->setObjectName(QString::fromLatin1(Nome));
  p->ModalLinkForm = true;
  p->SetDBGrid(Grade);
  return p;
}

// Campo is the field of the edited dataset and Chave the key in the looked-up table, and the two
// names may differ: CODFILIALDESTINO, for instance, is filled from GFILIAL by its CODFILIAL. Lista
// takes several fields separated by semicolons. The control goes in as a form row, which is what
// lets TrMostra and TrHabilita find its label later.
TQXSLookupSearchKey* TrBusca(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                             const char* Campo, const char* Tabela, const char* Chave, const char* Lista)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  k->setMaximumWidth(360);
  L->addRow(Rotulo, k);
  return k;
}

// A lookup whose code is typed through the mask the header's lookup of the same code takes;
// read from the program's database whatever dataset it edits.
TQXSLookupMaskSearchKey* TrBuscaMascara(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo,
                                        TDataSource* Fonte, const char* Campo, const char* Tabela, const char* Chave,
                                        const char* Lista)
{
  TQXSLookupMaskSearchKey* k = pagina::BuscaMascara(Pai, Nome, Fonte, Campo, Tabela, Chave, Lista);
  k->AlternateDBName = DefaultDatabaseName;
  k->setMaximumWidth(360);
  L->addRow(Rotulo, k);
  return k;
}

TQXSDBEditDate* TrData(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                       const char* Campo)
{
  auto* d = new TQXSDBEditDate(Pai);
  d->setObjectName(QString::fromLatin1(Nome));
  d->SetDataSource(Fonte);
  d->SetDataField(QString::fromLatin1(Campo));
  d->setMaximumWidth(120);
  L->addRow(Rotulo, d);
  return d;
}

// A control and its form label shown or enabled together.
void TrMostra(QWidget* W, bool Visivel)
{
  W->setVisible(Visivel);
  // The label is found through the layout of the control's parent widget. If that layout is not a
  // QFormLayout, or the control has no label in it, only the control itself changes.
  if (auto* f = qobject_cast<QFormLayout*>(W->parentWidget() ? W->parentWidget()->layout() : nullptr))
    if (QWidget* r = f->labelForField(W))
      r->setVisible(Visivel);
}

void TrHabilita(QWidget* W, bool Habilitado)
{
  W->setEnabled(Habilitado);
  if (auto* f = qobject_cast<QFormLayout*>(W->parentWidget() ? W->parentWidget()->layout() : nullptr))
    if (QWidget* r = f->labelForField(W))
      r->setEnabled(Habilitado);
}

}  // namespace

// The data sources are made here, ahead of the controls, because the Cria methods bind to them
// whenever they happen to run. Until Ajusta gives them datasets they have nothing to show.
TMovTransporte::TMovTransporte(TfdMDMovimento* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Transporte"));
  dsComponenteCarga = new TQXSDataSource(this);
  dsCTRC = new TQXSDataSource(this);
  dsMovFiscal = new TQXSDataSource(this);

  // "Transporte"
  tsTransporte = new QWidget;
  tsTransporte->setObjectName(QStringLiteral("tsTransporte"));
  // This page takes its tab at once. The CTRC and import/export pages are handed to ReservaAba
  // instead, and FForm->MostraAba brings them in or out as the movement requires.
  Form->PageCtrl->addTab(tsTransporte, QStringLiteral("Transporte"));
  // its sub-pages are made when it is first shown (CriaIdentificacao); until then an empty
  // label holds the page while one of them would show
  FReservaTransporte = new QLabel(tsTransporte);
  (new QVBoxLayout(tsTransporte))->addWidget(FReservaTransporte);
  CriaPaginaIdentificacao();

  // "CTRC"
  tsCTRC = new QWidget;
  tsCTRC->setObjectName(QStringLiteral("tsCTRC"));
  Form->ReservaAba(tsCTRC, QStringLiteral("CTRC"));
  // its sub-pages are made when its tab first goes in (CriaAbasCTRC)
  new QVBoxLayout(tsCTRC);
  dsMovTransp = new TQXSDataSource(this);
  // a state other than the one seen on entering clears its municipality
  dsMovTransp->OnDataChange = [this](TDataSource*, TField* Campo) {
    TDataSet* d = dsMovTransp->DataSet();
    // A null field means the notification is not about one particular field, and outside edit or
    // insert state the municipality could not be written, so neither case is treated as a change
    // of state.
    if (!Campo || !d || (d->State() != dsEdit && d->State() != dsInsert))
      return;
    const QString nome = Campo->FieldName.toUpper();
    // Comparing with the remembered value keeps a repeated notification from erasing a
    // municipality already chosen. With "SP" remembered and "RJ" entered, the municipality is
    // cleared and "RJ" is remembered; a second notification with "RJ" clears nothing. The starting
    // values are taken in Ajusta.
    const auto limpa = [&](QString& Anterior, const char* Municipio) {
      if (Campo->AsString() != Anterior) {
        d->FieldByName(QLatin1String(Municipio))->Clear();
        Anterior = Campo->AsString();
      }
    };
    if (nome == QLatin1String("CODETDCOLETA"))
      limpa(FEstadoColetaAnterior, "CODMUNICIPIOCOLETA");
    else if (nome == QLatin1String("CODETDENTREGA"))
      limpa(FEstadoEntregaAnterior, "CODMUNICIPIOENTREGA");
    else
      return;
    // Both municipality lists are filtered again, since the list has to follow the new state.
    // Changes to other fields have already returned above, including the one caused by clearing a
    // municipality.
    FiltraMunicipios();
  };

  // The buttons depend on the current row, so they are set again at each notification. This may
  // fire before the list exists; AjustaCTRCCobertos returns while fCTRC is null.
  dsCTRC->OnDataChange = [this](TDataSource*, TField*) { AjustaCTRCCobertos(); };

  // import and export
  tsImpExp = new QWidget;
  tsImpExp->setObjectName(QStringLiteral("tsImpExp"));
  Form->ReservaAba(tsImpExp, QStringLiteral("Exportação"));
  // its groups and buttons are made when a nature of import or export first shows it
  new QVBoxLayout(tsImpExp);

  // the transfer's origin and destination are made when a transfer type is first adjusted
  dsCabecalho = new TQXSDataSource(this);
  dsTransfFat = new TQXSDataSource(this);

  CriaCopiaReferencia();
  NFeServico = new TMovNFeServico(Form);
}

void TMovTransporte::CriaImpExp()
{
  // gbExportacao marks the whole page as made. Import and export groups are created together, and
  // AjustaNaturezaImpExp then shows the one that applies, so a movement can switch between the two
  // without building anything again.
  if (gbExportacao)
    return;
  // The cast relies on the constructor having given tsImpExp a QVBoxLayout; a different layout
  // type there would make it invalid.
  auto* vImp = static_cast<QVBoxLayout*>(tsImpExp->layout());
  gbExportacao = new QGroupBox(QStringLiteral("Exportação"), tsImpExp);
  gbExportacao->setObjectName(QStringLiteral("gbExportacao"));
  auto* fExp = new QFormLayout(gbExportacao);
  cDECLARACAOEXPORTACAO =
      AdicionaEditDB(gbExportacao, fExp, "cDECLARACAOEXPORTACAO", QStringLiteral("Declaração de Exportação:"),
                     dsMovFiscal, "DECLARACAOEXPORTACAO");
  cNATUREZAEXPORTACAO = AdicionaEditDB(gbExportacao, fExp, "cNATUREZAEXPORTACAO", QStringLiteral("Natureza:"),
                                       dsMovFiscal, "NATUREZAEXPORTACAO");
  cCONHECIMENTOEMBARQUE =
      AdicionaEditDB(gbExportacao, fExp, "cCONHECIMENTOEMBARQUE", QStringLiteral("Conhecimento de Embarque:"),
                     dsMovFiscal, "CONHECIMENTOEMBARQUE");
  cTIPOCE =
      AdicionaEditDB(gbExportacao, fExp, "cTIPOCE", QStringLiteral("Tipo do Conhecimento:"), dsMovFiscal, "TIPOCE");
  cDATADE = TrData(gbExportacao, fExp, "cDATADE", QStringLiteral("Data da Declaração:"), dsMovFiscal, "DATADE");
  cDATACE = TrData(gbExportacao, fExp, "cDATACE", QStringLiteral("Data do Conhecimento:"), dsMovFiscal, "DATACE");
  cDATAAVERBACAO =
      TrData(gbExportacao, fExp, "cDATAAVERBACAO", QStringLiteral("Data da Averbação:"), dsMovFiscal, "DATAAVERBACAO");
  vImp->addWidget(gbExportacao);
  gbImportacao = new QGroupBox(QStringLiteral("Importação"), tsImpExp);
  gbImportacao->setObjectName(QStringLiteral("gbImportacao"));
  auto* fImp = new QFormLayout(gbImportacao);
  cDECLARACAOIMPORTACAO =
      AdicionaEditDB(gbImportacao, fImp, "cDECLARACAOIMPORTACAO", QStringLiteral("Declaração de Importação:"),
                     dsMovFiscal, "DECLARACAOIMPORTACAO");
  cDATADI = TrData(gbImportacao, fImp, "cDATADI", QStringLiteral("Data da Declaração:"), dsMovFiscal, "DATADI");
  vImp->addWidget(gbImportacao);
  for (TQXSDBEdit* e :
       {cDECLARACAOEXPORTACAO, cNATUREZAEXPORTACAO, cCONHECIMENTOEMBARQUE, cTIPOCE, cDECLARACAOIMPORTACAO})
    e->setMaximumWidth(220);
  auto* hImp = new QHBoxLayout;
  btnRelacionaMovExportacao = new TQXSPushButton(QStringLiteral("Relacionar Movimentos de Exportação"), tsImpExp);
  btnRelacionaMovExportacao->setObjectName(QStringLiteral("btnRelacionaMovExportacao"));
  btnRegistroExportacao = new TQXSPushButton(QStringLiteral("Atualiza Registro de Exportação"), tsImpExp);
  btnRegistroExportacao->setObjectName(QStringLiteral("btnRegistroExportacao"));
  hImp->addWidget(btnRelacionaMovExportacao);
  hImp->addWidget(btnRegistroExportacao);
  hImp->addStretch(1);
  vImp->addLayout(hImp);
  vImp->addStretch(1);
  connect(btnRelacionaMovExportacao, &QPushButton::clicked, this,
          Guarded([this] { btnRelacionaMovExportacaoClick(); }));
  connect(btnRegistroExportacao, &QPushButton::clicked, this, Guarded([this] { btnRegistroExportacaoClick(); }));
  pagina::MostraFilhos(tsImpExp);
}

void TMovTransporte::CriaTransferencia()
{
  // gbOrigemTransf is the marker that this has run. Without the test, each adjustment of a
  // transfer movement would add a second set of lookups to the page.
  if (gbOrigemTransf)
    return;
  // origin and destination over the form's transfer page
  FForm->CriaTransferencia();
  QWidget* trf = FForm->tsTransferencia;
  gbOrigemTransf = new QGroupBox(QStringLiteral("Origem (A Pagar):"), trf);
  gbOrigemTransf->setObjectName(QStringLiteral("gbOrigemTransf"));
  auto* fOri = new QFormLayout(gbOrigemTransf);
  cCODFILIALORIGEM = TrBusca(gbOrigemTransf, fOri, "cCODFILIALORIGEM", QStringLiteral("Filial Origem:"), dsCabecalho,
                             "CODFILIAL", "GFILIAL", "CODFILIAL", "CODFILIAL;NOMEFANTASIA");
  cCODCCUSTOORIGEM = TrBuscaMascara(gbOrigemTransf, fOri, "cCODCCUSTOORIGEM", QStringLiteral("C. Custo Origem:"),
                                    dsCabecalho, "CODCCUSTO", "GCCUSTO", "CODCCUSTO", "CODCCUSTO;NOME");
  cCODCFOORIGEM = TrBuscaMascara(gbOrigemTransf, fOri, "cCODCFOORIGEM", QStringLiteral("Cli/For Origem:"), dsTransfFat,
                                 "CODCFOORIGEM", "FCFO", "CODCFO", "CODCFO;NOMEFANTASIA");
  // Index 1 places the origin group right after the first item of the page's layout. If the page
  // does not use a box layout, the group is created but not inserted in one.
  if (auto* v = qobject_cast<QBoxLayout*>(trf->layout()))
    v->insertWidget(1, gbOrigemTransf);
  // The destination group belongs to the form and is found by object name, so renaming it there
  // would leave out the three destination lookups. AjustaTransferencia tests those pointers for
  // null before using them.
  if (auto* gbDestino = trf->findChild<QGroupBox*>(QStringLiteral("gbDestino"))) {
    auto* fDes = new QFormLayout;
    cCODFILIALDESTINOTRF = TrBusca(gbDestino, fDes, "cCODFILIALDESTINOTRF", QStringLiteral("Filial Destino:"),
                                   dsCabecalho, "CODFILIALDESTINO", "GFILIAL", "CODFILIAL", "CODFILIAL;NOMEFANTASIA");
    cCODCCUSTODESTINO = TrBuscaMascara(gbDestino, fDes, "cCODCCUSTODESTINO", QStringLiteral("C. Custo:"), dsCabecalho,
                                       "CODCCUSTODESTINO", "GCCUSTO", "CODCCUSTO", "CODCCUSTO;NOME");
    cCODCFODESTINO = TrBusca(gbDestino, fDes, "cCODCFODESTINO", QStringLiteral("Cli/For Destino:"), dsCabecalho,
                             "CODCFO", "FCFO", "CODCFO", "CODCFO;NOMEFANTASIA");
    // A widget can have only one layout and the group may already have its own, so the new rows go
    // in a wrapper widget with a separate form layout.
    auto* w = new QWidget(gbDestino);
    w->setLayout(fDes);
    // The lookups must be children of the wrapper, because TrMostra and TrHabilita search for a
    // label in the layout of the control's parent. With gbDestino as parent they would search the
    // group's layout and miss the labels in fDes.
    for (QWidget* c : {static_cast<QWidget*>(cCODFILIALDESTINOTRF), static_cast<QWidget*>(cCODCCUSTODESTINO),
                       static_cast<QWidget*>(cCODCFODESTINO)})
      c->setParent(w);
    // In a grid the wrapper goes on a new row below the existing ones, and the column span of -1
    // stretches it to the right edge.
    if (auto* g = qobject_cast<QGridLayout*>(gbDestino->layout()))
      g->addWidget(w, g->rowCount(), 0, 1, -1);
    else if (gbDestino->layout())
      gbDestino->layout()->addWidget(w);
    // The departments offered depend on the destination branch, so the list is filtered again as
    // soon as the user leaves that edit.
    cCODFILIALDESTINOTRF->OnEditExit = [this](QObject*) { FiltraDeptoDestino(); };
  }
  for (QWidget* w :
       {static_cast<QWidget*>(gbOrigemTransf), cCODFILIALDESTINOTRF ? cCODFILIALDESTINOTRF->parentWidget() : nullptr})
    if (w && w->parentWidget())
      pagina::MostraFilhos(w->parentWidget());
}

void TMovTransporte::CriaAbasCTRC()
{
  // Ajusta, CriaPaginaDadosTransporte and CriaCTRCSaida all call this, in no fixed order. The
  // first call makes the tab widget with two empty pages and later ones do nothing.
  if (pcCTRC)
    return;
  pcCTRC = new QTabWidget(tsCTRC);
  pcCTRC->setObjectName(QStringLiteral("pcCTRC"));
  tsCTRC->layout()->addWidget(pcCTRC);
  // "Dados do Transporte": its controls are made when a type that shows the page is first adjusted
  tsDadosTransporte = new QWidget;
  tsDadosTransporte->setObjectName(QStringLiteral("tsDadosTransporte"));
  pcCTRC->addTab(tsDadosTransporte, QStringLiteral("Dados do Transporte"));
  new QVBoxLayout(tsDadosTransporte);
  // "CTRC Saída": its list is made when a type that lists covered invoices first shows it
  tsCTRCSaida = new QWidget;
  tsCTRCSaida->setObjectName(QStringLiteral("tsCTRCSaida"));
  pcCTRC->addTab(tsCTRCSaida, QStringLiteral("CTRC Saída"));
  new QVBoxLayout(tsCTRCSaida);
  pagina::MostraFilhos(tsCTRC);
}

void TMovTransporte::CriaPaginaDadosTransporte()
{
  // The pickup state lookup doubles as the marker that the page is made. It is assigned by the
  // first call of the lambda below, through a reference to the member.
  if (cCODETDCOLETA)
    return;
  CriaAbasCTRC();
  auto* vDados = static_cast<QVBoxLayout*>(tsDadosTransporte->layout());
  // Builds one group with a state and a municipality lookup. Estado and Municipio are references
  // to member pointers, so the call fills in the members that FiltraMunicipios and eventFilter use
  // later.
  const auto grupo = [&](const char* Nome, const QString& Titulo, TQXSLookupSearchKey*& Estado, const char* Campo,
                         const char* NomeEstado, TQXSLookupSearchKey*& Municipio, const char* CampoMunicipio,
                         const char* NomeMunicipio) {
    auto* g = new QGroupBox(Titulo, tsDadosTransporte);
    g->setObjectName(QString::fromLatin1(Nome));
    auto* f = new QFormLayout(g);
    Estado = TrBusca(g, f, NomeEstado, QStringLiteral("Estado:"), dsMovTransp, Campo, "GETD", "CODETD", "CODETD;NOME");
    Municipio = TrBusca(g, f, NomeMunicipio, QStringLiteral("Município:"), dsMovTransp, CampoMunicipio, "GMUNICIPIO",
                        "CODMUNICIPIO", "NOMEMUNICIPIO;CODETDMUNICIPIO");
    // The filter is also installed on the child widgets, because focus may land on an inner edit
    // or button rather than on the lookup itself. Children added to a lookup after this point
    // would not be watched.
    for (QWidget* w : {static_cast<QWidget*>(Estado), static_cast<QWidget*>(Municipio)}) {
      w->installEventFilter(this);
      for (QWidget* c : w->findChildren<QWidget*>())
        c->installEventFilter(this);
    }
    vDados->addWidget(g);
    return g;
  };
  QGroupBox* coleta = grupo("gbColeta", QStringLiteral("Coleta"), cCODETDCOLETA, "CODETDCOLETA", "cCODETDCOLETA",
                            cCODMUNICIPIOCOLETA, "CODMUNICIPIOCOLETA", "cCODMUNICIPIOCOLETA");
  QGroupBox* entrega = grupo("gbEntrega", QStringLiteral("Entrega"), cCODETDENTREGA, "CODETDENTREGA", "cCODETDENTREGA",
                             cCODMUNICIPIOENTREGA, "CODMUNICIPIOENTREGA", "cCODMUNICIPIOENTREGA");
  vDados->addStretch(1);
  CriaDadosTransporte(coleta, entrega);
  pagina::AjustaFeitos(FForm, tsDadosTransporte);
  pagina::MostraFilhos(tsDadosTransporte);
}

void TMovTransporte::CriaComponentesCarga()
{
  // The group used below must exist before this is called. Ajusta sees to that by calling
  // CriaSubPaginas first and coming here only when pcTransporte is set.
  if (grdComponenteCarga)
    return;
  auto* vCarga = static_cast<QVBoxLayout*>(gbComponenteCarga->layout());
  // the columns before the rows are linked, as a list made with the form
  grdComponenteCarga = TrGrade(gbComponenteCarga, "grdComponenteCarga", nullptr,
                               {{"PLACA", "Placa"},
                                {"CODETDPLACA", "Estado"},
                                {"PESOLIQUIDO", "Peso Líquido"},
                                {"PESOBRUTO", "Peso Bruto"},
                                {"NUMEROCARGA", "Numeração Mercadoria"}});
  grdComponenteCarga->SetDataSource(dsComponenteCarga);
  fComponenteCarga = TrPainel(gbComponenteCarga, "fComponenteCarga", grdComponenteCarga);
  fComponenteCarga->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    // The form is made at the first link and kept for later ones, but Vincula runs each time,
    // because Ajusta may have pointed dsComponenteCarga at a different dataset since the last one.
    if (!fdMovimentoCarga)
      fdMovimentoCarga = CreateForm<TfdMovimentoCarga>(FForm);
    fdMovimentoCarga->Vincula(dsComponenteCarga->DataSet());
    C = FormClassOf<TfdMovimentoCarga>();
    if (!R.IsNull())
      R.Assign(fdMovimentoCarga.data());
  };
  btnAssociaComponentes = new TQXSPushButton(QStringLiteral("Associar Componentes de Carga"), gbComponenteCarga);
  btnAssociaComponentes->setObjectName(QStringLiteral("btnAssociaComponentes"));
  auto* hCarga = new QHBoxLayout;
  hCarga->addWidget(fComponenteCarga, 1);
  hCarga->addWidget(btnAssociaComponentes);
  vCarga->addLayout(hCarga);
  vCarga->addWidget(grdComponenteCarga, 1);
  connect(btnAssociaComponentes, &QPushButton::clicked, this, Guarded([this] { btnAssociaComponentesClick(); }));
  pagina::AjustaFeitos(FForm, gbComponenteCarga);
  pagina::MostraFilhos(gbComponenteCarga);
}

void TMovTransporte::CriaCTRCSaida()
{
  // grdCTRC marks the list as made. CriaAbasCTRC is called next because the list is placed in
  // tsCTRCSaida, which that method creates.
  if (grdCTRC)
    return;
  CriaAbasCTRC();
  auto* vCtrc = static_cast<QVBoxLayout*>(tsCTRCSaida->layout());
  // the columns before the rows are linked, as a list made with the form
  grdCTRC = TrGrade(tsCTRCSaida, "grdCTRC", nullptr,
                    {{"NUMERODOC", "Número"},
                     {"CODTDO", "Tipo de Documento"},
                     {"SERIEDOC", "Série"},
                     {"DATAEMISSAO", "Data de Emissão"},
                     {"VALORTOTAL", "Valor Total"},
                     {"LOOKNUMEROMOV", "Número do Movimento"},
                     {"LOOKCODTMV", "Tipo de Movimento"},
                     {"LOOKVALORLIQUIDO", "Valor Líquido"}});
  grdCTRC->SetDataSource(dsCTRC);
  fCTRC = TrPainel(tsCTRCSaida, "fCTRC", grdCTRC);
  fCTRC->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    if (!fdCTRC)
      fdCTRC = CreateForm<TfdCTRC>(FForm);
    // The data module is read when the link happens, not when the panel is built, so the form gets
    // the TMovTransp dataset of that moment, or null if there is no module.
    TdmMovimento* m = dmMovimentoI;
    fdCTRC->Vincula(dsCTRC->DataSet(), m ? m->DataSetPorNome(QStringLiteral("TMovTransp")) : nullptr);
    C = FormClassOf<TfdCTRC>();
    if (!R.IsNull())
      R.Assign(fdCTRC.data());
  };
  btnAssociaNotas = new TQXSPushButton(QStringLiteral("Associa Notas Fiscais"), tsCTRCSaida);
  btnAssociaNotas->setObjectName(QStringLiteral("btnAssociaNotas"));
  auto* hCtrc = new QHBoxLayout;
  hCtrc->addWidget(fCTRC, 1);
  hCtrc->addWidget(btnAssociaNotas);
  vCtrc->addLayout(hCtrc);
  vCtrc->addWidget(grdCTRC, 1);
  connect(btnAssociaNotas, &QPushButton::clicked, this, Guarded([this] { btnAssociaNotasClick(); }));
  pagina::AjustaFeitos(FForm, tsCTRCSaida);
  pagina::MostraFilhos(tsCTRCSaida);
}

void TMovTransporte::Ajusta(bool PodeAlterar)
{
  // Kept for the button and transfer rules that run later from events, when the parameter is no
  // longer at hand.
  FPodeAlterar = PodeAlterar;
  FAjustada = true;
  // Without a data module the data sources are detached and the type is null. InteiroTipo then
  // gives 0 for each setting, so the optional pages stay out.
  TdmMovimento* m = dmMovimentoI;
  TTMV* t = m ? m->GetTmv() : nullptr;
  QTabWidget* pc = FForm->PageCtrl;
  dsComponenteCarga->SetDataSet(m ? m->DataSetPorNome(QStringLiteral("TComponenteCarga")) : nullptr);
  dsCTRC->SetDataSet(m ? m->DataSetPorNome(QStringLiteral("TCTRC")) : nullptr);
  dsMovFiscal->SetDataSet(m ? m->DataSetPorNome(QStringLiteral("TMovFiscal")) : nullptr);
  // cargo components by the type; the page with its sub-page
  dsMov->SetDataSet(m ? m->TMov() : nullptr);
  const bool placa = InteiroTipo(t, "EDITADADOSPLACA") != 0;
  // The settings are stored in members as well as applied below, because the sub-pages may not
  // exist yet: they are created here only when the type edits plate data.
  FComponentesCarga = placa;
  FSubPaginas[0] = FSubPaginas[1] = true;
  if (placa)
    CriaSubPaginas();
  // the identification and carrier groups are shown by MostraGruposPorCampos, after the field rules
  if (pcTransporte) {
    gbComponenteCarga->setVisible(placa);
    if (placa)
      CriaComponentesCarga();
    for (QWidget* p : {tsIdentTransporte, tsTransportadora})
      pcTransporte->setTabVisible(pcTransporte->indexOf(p), true);
  }
  MostraAbaPagina(pc, pc->indexOf(tsTransporte), true);
  // Tests the panel, not the current type: once made, it stays for later movements and its buttons
  // must still follow PodeAlterar.
  if (fComponenteCarga) {
    fComponenteCarga->setEnabled(PodeAlterar);
    btnAssociaComponentes->setEnabled(PodeAlterar);
  }
  // the transport document: one that lists the invoices it covers (1), a received one
  // (2), an entry invoice that received them (3)
  const int usarCtrc = InteiroTipo(t, "USARCTRC");
  // With 0 the CTRC tab is left out. With 1 the covered invoices list and the transport data page
  // are made, with 2 just the transport data page, and with 3 the tab is shown with the transport
  // data page hidden.
  if (usarCtrc != 0)
    CriaAbasCTRC();
  FForm->MostraAba(tsCTRC, usarCtrc != 0);
  if (usarCtrc == 1)
    CriaCTRCSaida();
  dsMovTransp->SetDataSet(m ? m->DataSetPorNome(QStringLiteral("TMovTransp")) : nullptr);
  if (usarCtrc == 1 || usarCtrc == 2)
    CriaPaginaDadosTransporte();
  if (pcCTRC)
    pcCTRC->setTabVisible(pcCTRC->indexOf(tsDadosTransporte), usarCtrc == 1 || usarCtrc == 2);
  AjustaCTRCEntrada(usarCtrc);
  if (usarCtrc == 1 || usarCtrc == 2) {
    // pcCTRC cannot be null here, since any value other than 0 has already gone through
    // CriaAbasCTRC.
    pcCTRC->setCurrentWidget(tsDadosTransporte);
    TDataSet* tr = dsMovTransp->DataSet();
    const bool aberto = tr && tr->Active();
    // The states already in the record become the reference for the OnDataChange handler. If a
    // record with "SP" started from an empty reference, a notification for that unchanged state
    // while editing would erase its municipality. These lines must therefore come after
    // dsMovTransp receives its dataset.
    FEstadoColetaAnterior = aberto ? tr->FieldByName(QStringLiteral("CODETDCOLETA"))->AsString() : QString();
    FEstadoEntregaAnterior = aberto ? tr->FieldByName(QStringLiteral("CODETDENTREGA"))->AsString() : QString();
    FiltraMunicipios();
  }
  // Needed even when no row has changed, because the buttons also depend on the FPodeAlterar value
  // just stored.
  if (usarCtrc == 1)
    AjustaCTRCCobertos();
  AjustaNaturezaImpExp();
  AjustaCopiaReferencia();
  NFeServico->Ajusta(PodeAlterar);
  AjustaTransferencia();
}

void TMovTransporte::MostraGruposPorCampos()
{
  // Until the identification controls are made, the group pointers below cannot be used.
  if (!IdentificacaoCriada())
    return;
  // their children are controls and labels only, each shown or hidden by its field's rule
  for (QWidget* g :
       {static_cast<QWidget*>(gbCalculoFrete), static_cast<QWidget*>(gbVolume), static_cast<QWidget*>(gbContato),
        static_cast<QWidget*>(gbCfoNatureza), static_cast<QWidget*>(gbTransportadora)}) {
    // A group stays if at least one direct child is not hidden, so a group whose fields are all
    // ruled out does not leave an empty frame. isHidden is used because isVisible is also false
    // for every control on a tab page that is not in front. The field rules must already have been
    // applied.
    bool algum = false;
    for (QWidget* c : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      algum = algum || !c->isHidden();
    pagina::Visivel(g, algum);
  }
}

void TMovTransporte::AjustaTransferencia()
{
  TdmMovimento* m = dmMovimentoI;
  TTMV* t = m ? m->GetTmv() : nullptr;
  // Applies just to movement types whose code prefix is "3.2". A non-null type also proves that
  // the data module exists, so m needs no further test below.
  if (!t || t->GetPrefixoCodigo() != QLatin1String("3.2"))
    return;
  CriaTransferencia();
  dsCabecalho->SetDataSet(m->TMov());
  dsTransfFat->SetDataSet(m->DataSetPorNome(QStringLiteral("TMovTransfFat")));
  // FATURA and TIPOTRANSFFAT together decide the layout. With FATURA 1 and TIPOTRANSFFAT 1 the
  // cost centres are hidden, the Cli/For lookups are shown and, on an editable movement, the
  // destination branch and department are enabled. With both at 0 the cost centres are shown, the
  // Cli/For lookups are hidden, and the destination branch and department are visible but
  // disabled.
  const bool fatura = InteiroTipo(t, "FATURA") != 0;
  const int tipo = InteiroTipo(t, "TIPOTRANSFFAT");
  const bool filiais = tipo == 1 || tipo == 3;
  // The origin branch can be seen but not changed here, whatever the type or the edit permission.
  TrHabilita(cCODFILIALORIGEM, false);
  // The department lookup belongs to the form but follows the same rule as the destination branch.
  // The branch lookup is null when gbDestino was not found, hence the test in the loop.
  for (QWidget* w : {static_cast<QWidget*>(cCODFILIALDESTINOTRF), static_cast<QWidget*>(FForm->cCODDEPTODESTINO)}) {
    if (!w)
      continue;
    TrMostra(w, true);
    TrHabilita(w, FPodeAlterar && (filiais || fatura));
  }
  TrMostra(cCODCCUSTOORIGEM, !fatura || tipo == 2 || tipo == 3);
  if (cCODCCUSTODESTINO) {
    TrMostra(cCODCCUSTODESTINO, !fatura || tipo == 2 || tipo == 3);
    TrHabilita(cCODCCUSTODESTINO, FPodeAlterar);
  }
  TrMostra(cCODCFOORIGEM, fatura);
  if (cCODCFODESTINO) {
    TrMostra(cCODCFODESTINO, fatura);
    TrHabilita(cCODCFODESTINO, FPodeAlterar && (fatura || filiais));
  }
  // The movement may have brought another destination branch, so the department list is filtered
  // for it without waiting for the user to leave the edit.
  FiltraDeptoDestino();
}

void TMovTransporte::FiltraDeptoDestino()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m || !m->TMov()->Active())
    return;
  // With no branch chosen, the empty filter removes the restriction left by an earlier one. With
  // branch 3, the list is limited to departments whose CODFILIAL is 3.
  const TField* filial = m->TMov()->FindField(QStringLiteral("CODFILIALDESTINO"));
  // the branch reaches the list bound
  if (!filial || filial->IsNull())
    FForm->cCODDEPTODESTINO->SetFilter(QString());
  else
    FForm->cCODDEPTODESTINO->SetFilter(QStringLiteral("CODFILIAL = :FILIALDESTINO"),
                                       {{QStringLiteral("FILIALDESTINO"), filial->AsInteger()}});
}

void TMovTransporte::FiltraMunicipios()
{
  // The OnDataChange handler is connected before the lookups exist, so this can be reached while
  // there is nothing to filter.
  if (!cCODMUNICIPIOCOLETA)
    return;
  TDataSet* tr = dsMovTransp->DataSet();
  const bool aberto = tr && tr->Active();
  // Each municipality lookup is paired with the state field that limits it, so pickup and delivery
  // are filtered independently.
  for (const auto& [lookup, campo] :
       {std::pair{cCODMUNICIPIOCOLETA, "CODETDCOLETA"}, std::pair{cCODMUNICIPIOENTREGA, "CODETDENTREGA"}}) {
    // Trimming makes a padded "SP " match "SP" and makes a value of blanks count as no state. No
    // state, or a closed dataset, removes the filter.
    const QString uf = aberto ? tr->FieldByName(QLatin1String(campo))->AsString().trimmed() : QString();
    // the state reaches the list bound
    if (uf.isEmpty())
      lookup->SetFilter(QString());
    else
      lookup->SetFilter(QStringLiteral("CODETDMUNICIPIO = :UF"), {{QStringLiteral("UF"), uf}});
  }
}

bool TMovTransporte::eventFilter(QObject* Watched, QEvent* Event)
{
  // the registration is checked once the edit has put it in its field
  if (Event->type() == QEvent::FocusOut && (Watched == cINSCRESTCOLETA || Watched == cINSCRESTENTREGA)) {
    const bool coleta = Watched == cINSCRESTCOLETA;
    // A zero timer runs the check after the current event has been handled. The side is captured
    // by value because Watched may be gone by then, and passing this as context cancels the call
    // if the object is destroyed first.
    QTimer::singleShot(0, this, Guarded([this, coleta] {
                         if (coleta)
                           ConsisteInscricao("INSCRESTCOLETA", "CODETDCOLETA");
                         else
                           ConsisteInscricao("INSCRESTENTREGA", "CODETDENTREGA");
                       }));
  }
  // The filter is renewed both on entering and on leaving a municipality lookup, so its list
  // matches the state held by the record at that moment. isAncestorOf recognises focus that landed
  // on an inner child.
  if (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)
    if (auto* w = qobject_cast<QWidget*>(Watched))
      for (QWidget* m : {static_cast<QWidget*>(cCODMUNICIPIOCOLETA), static_cast<QWidget*>(cCODMUNICIPIOENTREGA)})
        if (m && (w == m || m->isAncestorOf(w))) {
          FiltraMunicipios();
          break;
        }
  // The base implementation returns false, so the watched controls still receive their events;
  // this filter observes and never swallows one.
  return QObject::eventFilter(Watched, Event);
}

void TMovTransporte::AjustaCTRCCobertos()
{
  if (!fCTRC)
    return;
  TDataSet* d = dsCTRC->DataSet();
  bool associa = true;
  bool edita = true;
  // A closed or empty list leaves both ways of adding open. Otherwise the current row decides: a
  // null IDMOVCOBERTO enables associating invoices and disables new and edit, and a filled one
  // does the reverse. Delete depends on FPodeAlterar alone.
  if (d && d->Active() && !d->IsEmpty()) {
    associa = d->FieldByName(QStringLiteral("IDMOVCOBERTO"))->IsNull();
    edita = !associa;
  }
  btnAssociaNotas->setEnabled(associa && FPodeAlterar);
  fCTRC->ButtonNew->Button()->setEnabled(edita && FPodeAlterar);
  fCTRC->ButtonEdit->Button()->setEnabled(edita && FPodeAlterar);
  fCTRC->ButtonDelete->Button()->setEnabled(FPodeAlterar);
}

void TMovTransporte::AjustaNaturezaImpExp()
{
  TdmMovimento* m = dmMovimentoI;
  QString natureza;
  if (m && m->TMov()->Active()) {
    const TField* idNat = m->TMov()->FindField(QStringLiteral("IDNAT"));
    // A movement without a nature, or one not found in DNATUREZA, leaves the code empty and so
    // counts as neither import nor export.
    if (idNat && !idNat->IsNull())
      natureza = ExecSQLValor(QStringLiteral("SELECT CODNAT FROM DNATUREZA WHERE CODCOLIGADA = :1 AND IDNAT = :2"),
                              {QXSApplication()->GetCodColigada(), idNat->AsInteger()}, QString())
                     .toString();
  }
  // The first character of the nature code decides: "3.102" gives '3', an import, and "7.101"
  // gives '7', an export. An empty code gives a null QChar, which equals neither, and avoids
  // reading position 0 of an empty string.
  const QChar digito = natureza.isEmpty() ? QChar() : natureza.at(0);
  QTabWidget* pc = FForm->PageCtrl;
  const bool importa = digito == u'3';
  const bool exporta = digito == u'7';
  if (importa || exporta)
    CriaImpExp();
  FForm->MostraAba(tsImpExp, importa || exporta);
  // The page serves both cases, so its title is changed to suit. indexOf gives -1 when MostraAba
  // has left the tab out, and then there is no title to set.
  if (const int aba = pc->indexOf(tsImpExp); aba >= 0)
    pc->setTabText(aba, importa ? QStringLiteral("Importação") : QStringLiteral("Exportação"));
  // The groups exist only after some movement has needed them. Once made, they are updated on each
  // call, so a later domestic movement hides them again.
  if (!gbExportacao)
    return;
  gbImportacao->setVisible(importa);
  gbExportacao->setVisible(exporta);
  btnRelacionaMovExportacao->setVisible(exporta);
  btnRegistroExportacao->setVisible(exporta);
  // editable, or the destination of a return relation
  bool habilita = FPodeAlterar;
  // The query runs only when the movement is locked and the page is in use. A locked movement
  // still gets its groups enabled when it is the destination of a TMOVRELAC row of type "V".
  if (!habilita && m && m->TMov()->Active() && (importa || exporta))
    habilita =
        ExistsSQL(QStringLiteral("SELECT * FROM TMOVRELAC(nolock) WHERE CODCOLDESTINO=:1 AND IDMOVDESTINO=:2 AND "
                                 "TIPORELAC=:3"),
                  {QXSApplication()->GetCodColigada(), m->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                   QStringLiteral("V")});
  for (QGroupBox* g : {gbImportacao, gbExportacao})
    g->setEnabled(habilita);
}

void TMovTransporte::btnAssociaNotasClick()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m)
    return;
  auto* f = new TfdSelCTRC(FForm);
  // The guard calls Release on every way out of the method, including an exception thrown from
  // ShowModal.
  const auto libera = qScopeGuard([f] { f->Release(); });
  f->DataSetDestino = m->DataSetPorNome(QStringLiteral("TCTRC"));
  f->ShowModal();
  // The dialog works on the TCTRC dataset, so the list may no longer be empty and the buttons are
  // worked out again.
  AjustaCTRCCobertos();
}

void TMovTransporte::btnAssociaComponentesClick()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m)
    return;
  auto* f = new TfdAssociaVeiculos(FForm);
  const auto libera = qScopeGuard([f] { f->Release(); });
  f->ComponenteCarga = m->DataSetPorNome(QStringLiteral("TComponenteCarga"));
  f->ShowModal();
}

void TMovTransporte::btnRelacionaMovExportacaoClick()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m)
    return;
  // An enabled save button is taken as the sign of pending changes. The operation is refused then,
  // because the dialog receives the movement by its IDMOV and not through the dataset being
  // edited.
  if (FForm->btnSalvar->isEnabled())
    throw Exception(QStringLiteral("O movimento está desatualizado.\rSalve-o para realizar esta operação!"));
  auto* f = new TfdRelacionaMovExportacao(FForm);
  const auto libera = qScopeGuard([f] { f->Release(); });
  // The edit permission goes along with the movement's identifier and branch, so the dialog is
  // told whether the movement may be changed. This must come before ShowModal, which does not
  // return until the dialog is closed.
  f->Configura(m->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), m->GetCodFilial(), FPodeAlterar);
  f->ShowModal();
}

void TMovTransporte::btnRegistroExportacaoClick()
{
  auto* f = new TfdRegistroExportacao(FForm);
  const auto libera = qScopeGuard([f] { f->Release(); });
  f->ShowModal();
}
