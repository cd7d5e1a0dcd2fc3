// The transport "Identificação" and carrier fields, and the registrations, sender,
// redispatch and recipient of the transport document's "Dados do Transporte".
#include "MDdMovimento.h"
#include "MDdMovimentoTransporte.h"
#include "MDdPaginaControles.h"
#include "MDdMovimentoNFeServico.h"
#include "MDdmLookMov.h"
#include "MDdmMedulonLk.h"
#include "MDmMovimento.h"
#include "QXSBotao.h"
#include "QXSBusiness.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "ui/Dialogs.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QTimer>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Makes a lookup that stores Chave of the chosen row in Campo. With composite keys the names pair
// up by position: for "CODCOLCFONATUREZA;CODCFONATUREZA" over "CODCOLIGADA;CODCFO", the first
// field takes the company and the second the party's code. Both lists need the same number of
// names in the same order.
TQXSLookupSearchKey* DtBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const char* Tabela,
                             const char* Chave, const char* Lista, bool Mascara = false)
{
  // a code typed through a code mask takes the masked key
  TQXSLookupSearchKey* k = Mascara ? new TQXSLookupMaskSearchKey(Pai) : new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  k->setMaximumWidth(360);
  return k;
}

// Makes a radio group in which Itens[i] is the caption for the stored value Valores[i]. Both lists
// have to keep the same length and order, or a choice would be saved under another one's value.
TQXSDBRadioGroup* DtRadio(QWidget* Pai, const char* Nome, const QString& Titulo, TDataSource* Fonte, const char* Campo,
                          const QStringList& Itens, const QStringList& Valores, bool Horizontal = true)
{
  auto* g = new TQXSDBRadioGroup(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setTitle(Titulo);
  if (Horizontal) {
    // A widget holds one layout only, and Qt refuses a second while the first is there. The
    // group's own layout is therefore deleted before the horizontal one is made, and this is done
    // before SetItems fills the group.
    delete g->layout();
    new QHBoxLayout(g);
  }
  g->Values = Valores;
  g->SetItems(Itens);
  g->SetDataSource(Fonte);
  g->SetDataField(QString::fromLatin1(Campo));
  return g;
}

// Shows a control with its label, in a form layout or named by a label.
void DtMostra(QWidget* W, bool Visivel)
{
  W->setVisible(Visivel);
  QWidget* pai = W->parentWidget();
  // There are two ways to find the label: a form layout knows the one in the control's row, while
  // elsewhere a TQXSLabel names the control as its focus control. Both are tried, so the caller
  // needn't know how the control was laid out.
  if (auto* f = qobject_cast<QFormLayout*>(pai ? pai->layout() : nullptr))
    if (QWidget* r = f->labelForField(W))
      r->setVisible(Visivel);
  if (pai)
    for (TQXSLabel* r : pai->findChildren<TQXSLabel*>())
      if (r->FocusControl() == W)
        r->setVisible(Visivel);
}

// Sets a control by the movement's edit right alone, whatever the field rules had decided. It has
// to be called after those rules, or they would override it.
void DtSempreEditavel(QWidget* W, bool PodeAlterar)
{
  W->setEnabled(PodeAlterar);
  QWidget* pai = W->parentWidget();
  if (auto* f = qobject_cast<QFormLayout*>(pai ? pai->layout() : nullptr))
    if (QWidget* r = f->labelForField(W))
      r->setEnabled(PodeAlterar);
}

// A lookup of the header shown as its fields are and enabled unless one is read-only,
// with its label (lookups are not data controls of the field rules' pass).
void DtPorCampos(TQXSLookupControl* L, bool PodeAlterar)
{
  // With no open dataset there are no field rules to read, so the lookup is left as it was.
  TDataSet* ds = L->DataSource() ? L->DataSource()->DataSet() : nullptr;
  if (!ds || !ds->Active())
    return;
  // Property 1 says whether the fields show and property 0 whether one is read-only. A read-only
  // field thus disables its lookup even when PodeAlterar is true, and without the edit right all
  // lookups passed here are disabled.
  const bool visivel = PropriedadeCampos(ds, L->DataField(), 1);
  const bool habilitado = PodeAlterar && !PropriedadeCampos(ds, L->DataField(), 0);
  L->setVisible(visivel);
  L->setEnabled(habilitado);
  for (TQXSLabel* r : L->parentWidget()->findChildren<TQXSLabel*>())
    if (r->FocusControl() == L) {
      r->setVisible(visivel);
      r->setEnabled(habilitado);
    }
}

}  // namespace

// Makes only the data sources and their lists; the controls wait for the page's first visit. dsMov
// must exist from here on, because MostraPaginasTransporte reads the field rules through it before
// any control is made.
void TMovTransporte::CriaPaginaIdentificacao()
{
  dsMov = new TQXSDataSource(this);
  dsUnidadeCalc = new TQXSDataSource(this);
  dsFormaCalc = new TQXSDataSource(this);
  dsModalidade = new TQXSDataSource(this);
  // Without the lookup module the three sources stay unlinked and the page can still be made.
  if (TdmLookMov* look = dmLookMov()) {
    dsUnidadeCalc->SetDataSet(look->Lista(QStringLiteral("wtLookUnidadeCalcFrete")));
    dsFormaCalc->SetDataSet(look->Lista(QStringLiteral("wtLookFormaCalcFrete")));
    dsModalidade->SetDataSet(look->Lista(QStringLiteral("wtLookModalidadeTransp")));
  }
  // its fields and the carrier's are made with their sub-pages when "Transporte" is first shown
  connect(FForm->PageCtrl, &QTabWidget::currentChanged, this, Guarded([this] {
            // This runs at each page change. Coming back to "Transporte" costs nothing, as
            // CriaIdentificacao returns at once when its controls exist.
            if (FForm->PageCtrl->currentWidget() == tsTransporte)
              CriaIdentificacao();
          }));
}

// Makes the tab widget of "Transporte" with two sub-pages, which hold only placeholder labels and
// the cargo group. It can be called from more than one path, so an existing pcTransporte ends it
// at once.
void TMovTransporte::CriaSubPaginas()
{
  if (pcTransporte)
    return;
  // The label that held the page is replaced by the real tab widget. The pointer is cleared so
  // that nothing uses the deleted label.
  delete FReservaTransporte;
  FReservaTransporte = nullptr;
  pcTransporte = new QTabWidget(tsTransporte);
  pcTransporte->setObjectName(QStringLiteral("pcTransporte"));
  tsTransporte->layout()->addWidget(pcTransporte);
  tsTransportadora = new QWidget;
  tsTransportadora->setObjectName(QStringLiteral("tsTransportadora"));
  pcTransporte->addTab(tsTransportadora, QStringLiteral("Transportadora"));
  auto* vTra = new QVBoxLayout(tsTransportadora);
  gbComponenteCarga = new QGroupBox(QStringLiteral("Componentes de Carga"), tsTransportadora);
  gbComponenteCarga->setObjectName(QStringLiteral("gbComponenteCarga"));
  // its list is made when a type that edits plates first shows it
  new QVBoxLayout(gbComponenteCarga);
  vTra->addWidget(gbComponenteCarga, 1);
  tsIdentTransporte = new QWidget;
  tsIdentTransporte->setObjectName(QStringLiteral("tsIdentTransporte"));
  // Inserted at 0, so "Identificação" has index 0 and "Transportadora" index 1. FReservas,
  // FSubPaginas and the array indexed by TCamposGrupo::Transportadora rely on this order.
  pcTransporte->insertTab(0, tsIdentTransporte, QStringLiteral("Identificação"));
  // Inserting a tab before the current one leaves the old tab current, now at index 1. Without
  // this line the page would open on "Transportadora".
  pcTransporte->setCurrentIndex(0);
  // until their controls are made an empty label holds each sub-page while its fields would show
  for (int n = 0; n < 2; ++n)
    FReservas[n] = new QLabel(n == 0 ? tsIdentTransporte : tsTransportadora);
  // as the last adjustment left them
  if (FAjustada) {
    // The adjustment may have run before these widgets existed. It kept its decisions in
    // FComponentesCarga and FSubPaginas, which are applied now.
    gbComponenteCarga->setVisible(FComponentesCarga);
    for (int n = 0; n < 2; ++n)
      pcTransporte->setTabVisible(n, FSubPaginas[n]);
  }
  pagina::MostraFilhos(tsTransporte);
}

// Makes the controls of both sub-pages once, at the first visit or when asked for, then repeats on
// them the steps an earlier adjustment could not do. IdentificacaoCriada tests rgFRETECIFOUFOB, so
// from the moment that group is assigned the other methods treat the controls as made.
void TMovTransporte::CriaIdentificacao()
{
  if (IdentificacaoCriada())
    return;
  CriaSubPaginas();
  // The loop variable is a reference to the pointer, so the members themselves are cleared and not
  // copies of them.
  for (QLabel*& r : FReservas) {
    delete r;
    r = nullptr;
  }
  auto* grade = new QGridLayout(tsIdentTransporte);
  // The stored values don't follow the captions' order: "Terceiros" is saved as 0 and "Sem Frete"
  // as 9. An item added here needs its value at the same position in the second list.
  rgFRETECIFOUFOB =
      DtRadio(tsIdentTransporte, "rgFRETECIFOUFOB", QStringLiteral("Frete"), dsMov, "FRETECIFOUFOB",
              {QStringLiteral("CIF"), QStringLiteral("FOB"), QStringLiteral("Terceiros"), QStringLiteral("Sem Frete"),
               QStringLiteral("Transp. Própr. Remetente"), QStringLiteral("Transp. Própr. Destinatário")},
              {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("3"),
               QStringLiteral("4")},
              false);
  // Spans two rows, so the freight choice stands beside both the calculation group and the volume
  // group.
  grade->addWidget(rgFRETECIFOUFOB, 0, 0, 2, 1, Qt::AlignTop);

  gbCalculoFrete = new QGroupBox(QStringLiteral("Dados de Cálculo do Frete"), tsIdentTransporte);
  gbCalculoFrete->setObjectName(QStringLiteral("gbCalculoFrete"));
  auto* fCalc = new QFormLayout(gbCalculoFrete);
  cDISTANCIA = pagina::Linha(fCalc, QStringLiteral("Distância (Km):"),
                             pagina::Edit(gbCalculoFrete, "cDISTANCIA", dsMov, "DISTANCIA", 120));
  cUNCALCULO = pagina::Linha(fCalc, QStringLiteral("Unidade de Medida:"),
                             pagina::Lista(gbCalculoFrete, "cUNCALCULO", dsMov, "UNCALCULO", dsUnidadeCalc));
  cFORMACALCULO = pagina::Linha(fCalc, QStringLiteral("Forma de Cálculo:"),
                                pagina::Lista(gbCalculoFrete, "cFORMACALCULO", dsMov, "FORMACALCULO", dsFormaCalc));
  grade->addWidget(gbCalculoFrete, 0, 1);

  gbVolume = new QGroupBox(QStringLiteral("Volume"), tsIdentTransporte);
  gbVolume->setObjectName(QStringLiteral("gbVolume"));
  // Two form layouts side by side, each with its own label column. The hidden button goes below
  // the right one.
  auto* gVol = new QGridLayout(gbVolume);
  auto* fVol1 = new QFormLayout;
  auto* fVol2 = new QFormLayout;
  gVol->addLayout(fVol1, 0, 0);
  gVol->addLayout(fVol2, 0, 1);
  cQUANTIDADE =
      pagina::Linha(fVol1, QStringLiteral("Quantidade:"), pagina::Edit(gbVolume, "cQUANTIDADE", dsMov, "QUANTIDADE"));
  cMARCA =
      pagina::Linha(fVol1, QStringLiteral("Marca da Mercadoria:"), pagina::Edit(gbVolume, "cMARCA", dsMov, "MARCA"));
  cESPECIE = pagina::Linha(fVol1, QStringLiteral("Espécie:"), pagina::Edit(gbVolume, "cESPECIE", dsMov, "ESPECIE"));
  cVALORMERCADORIAS = pagina::Linha(fVol1, QStringLiteral("Valor Mercadorias:"),
                                    pagina::Edit(gbVolume, "cVALORMERCADORIAS", dsMov, "VALORMERCADORIAS"));
  cNATUREZAVOLUMES = pagina::Linha(fVol2, QStringLiteral("Natureza dos Volumes:"),
                                   pagina::Edit(gbVolume, "cNATUREZAVOLUMES", dsMov, "NATUREZAVOLUMES"));
  cNUMERO = pagina::Linha(fVol2, QStringLiteral("Numeração dos Volumes:"),
                          pagina::Edit(gbVolume, "cNUMERO", dsMov, "NUMERO"));
  cPESOBRUTO =
      pagina::Linha(fVol2, QStringLiteral("Peso Bruto:"), pagina::Edit(gbVolume, "cPESOBRUTO", dsMov, "PESOBRUTO"));
  cPESOLIQUIDO = pagina::Linha(fVol2, QStringLiteral("Peso Líquido:"),
                               pagina::Edit(gbVolume, "cPESOLIQUIDO", dsMov, "PESOLIQUIDO"));
  // the weights summed from the items; the form keeps the button hidden
  btnCalcularSomaPesos = new TQXSPushButton(QStringLiteral("Calcular Soma Pesos"), gbVolume);
  btnCalcularSomaPesos->setObjectName(QStringLiteral("btnCalcularSomaPesos"));
  btnCalcularSomaPesos->setVisible(false);
  gVol->addWidget(btnCalcularSomaPesos, 1, 1, Qt::AlignRight);
  // The movement module is looked up at the click and not when the button is made, so the button
  // does nothing if there is none by then.
  connect(btnCalcularSomaPesos, &QPushButton::clicked, this, Guarded([] {
            if (TdmMovimento* m = dmMovimentoI)
              m->CalculaPesos();
          }));
  grade->addWidget(gbVolume, 1, 1);

  gbContato = new QGroupBox(QStringLiteral("Endereço/Contato"), tsIdentTransporte);
  gbContato->setObjectName(QStringLiteral("gbContato"));
  auto* fCont = new QFormLayout(gbContato);
  // Both contact lookups are made without a filter. AjustaIdentificacao limits them to the
  // movement's party, so it has to run before they are of use.
  cIDCONTATOENTREGA = pagina::Linha(fCont, QStringLiteral("Entrega:"),
                                    DtBusca(gbContato, "cIDCONTATOENTREGA", dsMov, "IDCONTATOENTREGA", "FCFOCONTATO",
                                            "IDCONTATO", "IDCONTATO;NOME;RUA;CIDADE"));
  cIDCONTATOCOBRANCA = pagina::Linha(fCont, QStringLiteral("Cobrança:"),
                                     DtBusca(gbContato, "cIDCONTATOCOBRANCA", dsMov, "IDCONTATOCOBRANCA", "FCFOCONTATO",
                                             "IDCONTATO", "IDCONTATO;NOME;RUA;CIDADE"));
  grade->addWidget(gbContato, 2, 0, 1, 2);

  gbCfoNatureza = new QGroupBox(QStringLiteral("Cli/For Origem/Destino:"), tsIdentTransporte);
  gbCfoNatureza->setObjectName(QStringLiteral("gbCfoNatureza"));
  auto* fNat = new QFormLayout(gbCfoNatureza);
  // The last argument asks for the masked key, as the party's code is typed through a mask. The
  // data field names company and code together, and the same string stands in kCamposGrupos.
  cCODCFONATUREZA = pagina::Linha(fNat, QStringLiteral("Cli/For.:"),
                                  DtBusca(gbCfoNatureza, "cCODCFONATUREZA", dsMov, "CODCOLCFONATUREZA;CODCFONATUREZA",
                                          "FCFO", "CODCOLIGADA;CODCFO", "CODCFO;NOMEFANTASIA;CGCCFO", true));
  grade->addWidget(gbCfoNatureza, 3, 0, 1, 2);
  // Row 4 holds nothing and takes the spare height, which keeps the groups together at the top.
  grade->setRowStretch(4, 1);
  grade->setColumnStretch(1, 1);

  // "Transportadora": the carriers and the plate above the cargo components
  gbTransportadora = new QGroupBox(QStringLiteral("Transporte"), tsTransportadora);
  gbTransportadora->setObjectName(QStringLiteral("gbTransportadora"));
  auto* fTra = new QFormLayout(gbTransportadora);
  cCODTRA = pagina::Linha(fTra, QStringLiteral("Transportadora:"),
                          DtBusca(gbTransportadora, "cCODTRA", dsMov, "CODTRA", "TTRA", "CODTRA", "CODTRA;NOME"));
  cCODTRA2 = pagina::Linha(fTra, QStringLiteral("Transportadora 2:"),
                           DtBusca(gbTransportadora, "cCODTRA2", dsMov, "CODTRA2", "TTRA", "CODTRA", "CODTRA;NOME"));
  cVIADETRANSPORTE = pagina::Linha(fTra, QStringLiteral("Via de Transporte:"),
                                   pagina::Edit(gbTransportadora, "cVIADETRANSPORTE", dsMov, "VIADETRANSPORTE", 200));
  cCODVIATRANSPORTE =
      pagina::Linha(fTra, QStringLiteral("Via de Transporte Oficial:"),
                    pagina::Lista(gbTransportadora, "cCODVIATRANSPORTE", dsMov, "CODVIATRANSPORTE", dsModalidade));
  cPLACA = pagina::Linha(fTra, QStringLiteral("Placa:"), pagina::Edit(gbTransportadora, "cPLACA", dsMov, "PLACA", 120));
  cCODETDPLACA =
      pagina::Linha(fTra, QStringLiteral("Estado:"),
                    DtBusca(gbTransportadora, "cCODETDPLACA", dsMov, "CODETDPLACA", "GETD", "CODETD", "CODETD;NOME"));
  // Position 0 puts the group above the cargo components, which CriaSubPaginas had already added
  // to this layout.
  if (auto* v = qobject_cast<QBoxLayout*>(tsTransportadora->layout()))
    v->insertWidget(0, gbTransportadora);

  // shown as made with the form, then as the last adjustment left the form
  pagina::MostraFilhos(tsIdentTransporte);
  pagina::MostraFilhos(tsTransportadora);
  // Before the first adjustment there are no decisions to repeat, so the controls stay as made.
  if (!FAjustada)
    return;
  // The order matters, as each step reads what the one before left: the field rules set the
  // controls, AjustaIdentificacao the lookups, then a group shows by its controls and a page by
  // its groups. With the pages settled first, a group hidden later would leave an empty page
  // visible.
  FForm->AjustaControlesFeitos({tsIdentTransporte, gbTransportadora});
  FForm->AjustaRotulosTransporte();
  AjustaIdentificacao();
  MostraGruposPorCampos();
  MostraPaginasTransporte();
}

// Completes the pickup and delivery boxes made by the caller and adds the sender, redispatch and
// recipient boxes around them. Both boxes must come with a QFormLayout and lie in the page's box
// layout, since the casts below are used without a test.
void TMovTransporte::CriaDadosTransporte(QWidget* Coleta, QWidget* Entrega)
{
  // Builds three registration edits from one suffix. With "COLETA" the first is bound to
  // INSCRESTCOLETA and named cINSCRESTCOLETA, with "ENTREGA" to INSCRESTENTREGA. The pointers are
  // passed by reference so that the class members receive the new edits.
  const auto registros = [this](QWidget* G, const char* Prefixo, TQXSDBEdit*& Estadual, TQXSDBEdit*& Municipal,
                                TQXSDBEdit*& Cnpj) {
    auto* f = qobject_cast<QFormLayout*>(G->layout());
    const QString p = QString::fromLatin1(Prefixo);
    const auto edit = [&](const QString& Rotulo, const QString& Campo) {
      // The Latin-1 copies live only until the end of this statement, so the char pointers are
      // good for this call and must not be kept.
      auto* e = pagina::Edit(G, ("c" + Campo).toLatin1().constData(), dsMovTransp, Campo.toLatin1().constData());
      f->addRow(Rotulo, e);
      return e;
    };
    Estadual = edit(QStringLiteral("Inscrição Estadual:"), QStringLiteral("INSCREST") + p);
    Municipal = edit(QStringLiteral("Inscrição Municipal:"), QStringLiteral("INSCRMUN") + p);
    Cnpj = edit(QStringLiteral("CNPJ:"), QStringLiteral("CNPJCPF") + p);
    // Only the state registration is watched by this object's eventFilter; the municipal one and
    // the CNPJ are not.
    Estadual->installEventFilter(this);
  };
  registros(Coleta, "COLETA", cINSCRESTCOLETA, cINSCRMUNCOLETA, cCNPJCPFCOLETA);
  registros(Entrega, "ENTREGA", cINSCRESTENTREGA, cINSCRMUNENTREGA, cCNPJCPFENTREGA);
  if (auto* g = qobject_cast<QGroupBox*>(Coleta))
    g->setTitle(QStringLiteral("Local de Coleta"));
  if (auto* g = qobject_cast<QGroupBox*>(Entrega))
    g->setTitle(QStringLiteral("Local de Entrega"));

  // two columns: pickup and sender at left, delivery and recipient at right, redispatch below
  auto* v = qobject_cast<QBoxLayout*>(tsDadosTransporte->layout());
  auto* grade = new QGridLayout;
  // The boxes leave the page's layout before they enter the grid, because a widget should be
  // managed by one layout at a time. removeWidget doesn't delete them.
  v->removeWidget(Coleta);
  v->removeWidget(Entrega);
  v->insertLayout(0, grade);
  grade->addWidget(Coleta, 0, 0);
  grade->addWidget(Entrega, 0, 1);
  // Makes a titled box with an empty form layout at the given grid cell. The lambdas cliente and
  // filial add their rows through that layout, so it has to be there first.
  const auto parte = [&](const char* Nome, const QString& Titulo, int Linha, int Coluna) {
    auto* g = new QGroupBox(Titulo, tsDadosTransporte);
    g->setObjectName(QString::fromLatin1(Nome));
    new QFormLayout(g);
    grade->addWidget(g, Linha, Coluna);
    return g;
  };
  const auto cliente = [this](QGroupBox* G, const char* Nome, const char* Campos) {
    auto* k = DtBusca(G, Nome, dsMovTransp, Campos, "FCFO", "CODCOLIGADA;CODCFO", "CODCFO;NOMEFANTASIA;CGCCFO");
    qobject_cast<QFormLayout*>(G->layout())->addRow(QStringLiteral("Cliente:"), k);
    return k;
  };
  const auto filial = [this](QGroupBox* G, const char* Nome, const char* Campo) {
    auto* k = DtBusca(G, Nome, dsMovTransp, Campo, "GFILIAL", "CODFILIAL", "CODFILIAL;NOMEFANTASIA");
    qobject_cast<QFormLayout*>(G->layout())->addRow(QStringLiteral("Filial:"), k);
    return k;
  };
  QGroupBox* remetente = parte("gbRemetente", QStringLiteral("Remetente"), 1, 0);
  rgTIPOREMETENTE =
      DtRadio(remetente, "rgTIPOREMETENTE", QStringLiteral("Tipo"), dsMovTransp, "TIPOREMETENTE",
              {QStringLiteral("Cliente"), QStringLiteral("Empresa")}, {QStringLiteral("C"), QStringLiteral("M")});
  qobject_cast<QFormLayout*>(remetente->layout())->addRow(rgTIPOREMETENTE);
  // Client and branch are both made. AjustaTipoRemetente then shows the one that fits the stored
  // kind: C for the client, M for the branch.
  cREMETENTECODCFO = cliente(remetente, "cREMETENTECODCFO", "REMETENTECODCOLCFO;REMETENTECODCFO");
  cREMETENTEFILIAL = filial(remetente, "cREMETENTEFILIAL", "REMETENTEFILIAL");

  QGroupBox* redespacho = parte("gbRedespacho", QStringLiteral("Redespacho"), 2, 0);
  cCODTRAREDESPACHO =
      DtBusca(redespacho, "cCODTRAREDESPACHO", dsMovTransp, "CODTRAREDESPACHO", "TTRA", "CODTRA", "CODTRA;NOME");
  // This lookup has no kind to depend on, so it gets a plain row without a rule that hides it.
  qobject_cast<QFormLayout*>(redespacho->layout())->addRow(QStringLiteral("Transportadora:"), cCODTRAREDESPACHO);
  rgTIPOFRETEREDESPACHO =
      DtRadio(redespacho, "rgTIPOFRETEREDESPACHO", QStringLiteral("Frete"), dsMovTransp, "TIPOFRETEREDESPACHO",
              {QStringLiteral("CIF"), QStringLiteral("FOB")}, {QStringLiteral("1"), QStringLiteral("2")});
  qobject_cast<QFormLayout*>(redespacho->layout())->addRow(rgTIPOFRETEREDESPACHO);

  QGroupBox* destinatario = parte("gbDestinatario", QStringLiteral("Destinatário"), 1, 1);
  rgTIPODESTINATARIO =
      DtRadio(destinatario, "rgTIPODESTINATARIO", QStringLiteral("Tipo"), dsMovTransp, "TIPODESTINATARIO",
              {QStringLiteral("Cliente"), QStringLiteral("Empresa"), QStringLiteral("Diversos")},
              {QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("D")});
  qobject_cast<QFormLayout*>(destinatario->layout())->addRow(rgTIPODESTINATARIO);
  cDESTINATARIOCODCFO = cliente(destinatario, "cDESTINATARIOCODCFO", "DESTINATARIOCODCOLCFO;DESTINATARIOCODCFO");
  cDESTINATARIOFILIAL = filial(destinatario, "cDESTINATARIOFILIAL", "DESTINATARIOFILIAL");

  // clicking a kind applies its rule at once
  for (QAbstractButton* b : rgTIPOREMETENTE->findChildren<QAbstractButton*>())
    connect(b, &QAbstractButton::clicked, this, [this] { AjustaTipoRemetente(); });
  // The clicked signal comes from the user's action and not from a record being loaded, so
  // AjustaAposCampos applies the same two rules for a loaded movement.
  for (QAbstractButton* b : rgTIPODESTINATARIO->findChildren<QAbstractButton*>())
    connect(b, &QAbstractButton::clicked, this, [this] { AjustaTipoDestinatario(); });
}

// Reads the kind from the dataset, not from the buttons. With a closed dataset the kind is empty
// and both lookups are hidden. dsMovTransp and the two lookups must have been made.
void TMovTransporte::AjustaTipoRemetente()
{
  TDataSet* tr = dsMovTransp->DataSet();
  const QString tipo =
      tr && tr->Active() ? tr->FieldByName(QStringLiteral("TIPOREMETENTE"))->AsString().trimmed() : QString();
  DtMostra(cREMETENTECODCFO, tipo == u"C");
  DtMostra(cREMETENTEFILIAL, tipo == u"M");
}

void TMovTransporte::AjustaTipoDestinatario()
{
  TDataSet* tr = dsMovTransp->DataSet();
  const QString tipo =
      tr && tr->Active() ? tr->FieldByName(QStringLiteral("TIPODESTINATARIO"))->AsString().trimmed() : QString();
  // "Diversos" is stored as D and matches neither test, so client and branch are both hidden.
  DtMostra(cDESTINATARIOCODCFO, tipo == u"C");
  DtMostra(cDESTINATARIOFILIAL, tipo == u"M");
}

// Gives a warning only: the typed registration stays in the field and nothing is blocked. The two
// names must be those of a registration and the state of the same place, as the check depends on
// the state.
void TMovTransporte::ConsisteInscricao(const char* CampoInscricao, const char* CampoEstado)
{
  TDataSet* tr = dsMovTransp->DataSet();
  if (!tr || !tr->Active())
    return;
  const QString inscricao = tr->FieldByName(QLatin1String(CampoInscricao))->AsString().trimmed();
  const QString estado = tr->FieldByName(QLatin1String(CampoEstado))->AsString().trimmed();
  // An empty registration is accepted, whether or not a state is given.
  if (inscricao.isEmpty())
    return;
  // A registration can't be checked without its state, so the missing state is reported first and
  // the check is not tried.
  if (estado.isEmpty())
    MessageDlg(QStringLiteral("Ao preencher a inscrição estadual, você deve preencher o campo Estado."), mtWarning,
               mbOK);
  else if (!ConsisteInscricaoEstadual(inscricao, estado))
    MessageDlg(QStringLiteral("Inscrição Estadual inválida para %1!").arg(estado), mtWarning, mbOK);
}

// Sets the lookups by their fields and limits the contacts to the movement's party.
// AjustaAposCampos calls it at each adjustment, possibly before the controls exist, hence the
// first test. The numbering of the volumes asks isHidden, which gives the control's own flag and
// so works while the page is not on screen.
void TMovTransporte::AjustaIdentificacao()
{
  if (!IdentificacaoCriada())
    return;
  TdmMovimento* m = dmMovimentoI;
  for (TQXSLookupControl* l :
       std::initializer_list<TQXSLookupControl*>{cUNCALCULO, cFORMACALCULO, cIDCONTATOENTREGA, cIDCONTATOCOBRANCA,
                                                 cCODCFONATUREZA, cCODTRA, cCODTRA2, cCODVIATRANSPORTE, cCODETDPLACA})
    DtPorCampos(l, FPodeAlterar);
  // the volume numbering goes with the other volume data
  DtMostra(cNUMERO, !cNATUREZAVOLUMES->isHidden());
  // The filter holds the party's code as it is now, so it has to be set again after the party
  // changes. The code goes in as a parameter and not as part of the condition's text.
  for (QWidget* w : {static_cast<QWidget*>(cIDCONTATOENTREGA), static_cast<QWidget*>(cIDCONTATOCOBRANCA)}) {
    auto* k = static_cast<TQXSLookupSearchKey*>(w);
    const QString cfo =
        m && m->TMov()->Active() ? m->TMov()->FieldByName(QStringLiteral("CODCFO"))->AsString() : QString();
    // the contacts of the movement's party
    k->SetFilter(QStringLiteral("CODCFO = :CONTATOCFO"), {{QStringLiteral("CONTATOCFO"), cfo}});
  }
}

// Runs after the general pass of the field rules and puts right what those rules alone would get
// wrong. Several steps override that pass, so calling it earlier would undo them.
void TMovTransporte::AjustaAposCampos()
{
  TdmMovimento* m = dmMovimentoI;
  TTMV* t = m ? m->GetTmv() : nullptr;
  AjustaIdentificacao();
  if (t && m->TMov()->Active()) {
    // The sender and recipient controls are made with their page, so the rules run only while that
    // page shows. A page not made yet has index -1, which counts as not visible.
    if (pcCTRC && pcCTRC->isTabVisible(pcCTRC->indexOf(tsDadosTransporte))) {
      AjustaTipoRemetente();
      AjustaTipoDestinatario();
    }
    // These groups are null until "Dados do Transporte" is made, hence the test in the loop.
    for (QWidget* w : {static_cast<QWidget*>(rgTIPOREMETENTE), static_cast<QWidget*>(rgTIPODESTINATARIO),
                       static_cast<QWidget*>(rgTIPOFRETEREDESPACHO)})
      if (w)
        DtSempreEditavel(w, FPodeAlterar);
  }
  // the receipt's parts by its status, over the field rules
  NFeServico->AjustaReciboNFe();
  // the invoice's freight of the bills stays hidden, whatever its field's rule
  if (cVALORFRETECTRC)
    DtMostra(cVALORFRETECTRC, false);
  // This comes last because it decides by what is still visible after the steps above.
  MostraPaginasTransporte();
}

namespace {

// The header fields each group of the identification and carrier pages shows; a group (the
// freight's radio group alone) shows exactly when one of its fields does. The volume
// numbering goes with the nature of the volumes.
struct TCamposGrupo {
  // Also used as an index: false is 0 for the identification page, true is 1 for the carrier page.
  bool Transportadora;
  std::initializer_list<const char*> Campos;
};
// Stands in for the controls while they are not made, so it must agree with CriaIdentificacao. A
// field added there but not here would not keep its page visible, and a page hidden for that
// reason could not be visited to make the control. Composite names are written as in the control's
// data field.
const TCamposGrupo kCamposGrupos[] = {
    {false, {"FRETECIFOUFOB"}},
    {false, {"DISTANCIA", "UNCALCULO", "FORMACALCULO"}},
    {false, {"QUANTIDADE", "MARCA", "ESPECIE", "VALORMERCADORIAS", "NATUREZAVOLUMES", "PESOBRUTO", "PESOLIQUIDO"}},
    {false, {"IDCONTATOENTREGA", "IDCONTATOCOBRANCA"}},
    {false, {"CODCOLCFONATUREZA;CODCFONATUREZA"}},
    {true, {"CODTRA", "CODTRA2", "VIADETRANSPORTE", "CODVIATRANSPORTE", "PLACA", "CODETDPLACA"}},
};

}  // namespace

// Decides the visibility of "Transporte" and its sub-pages in three situations: before the
// sub-pages exist the result is kept in FSubPaginas, with the sub-pages but no fields the
// placeholder labels are set, and with the fields the real controls are asked.
void TMovTransporte::MostraPaginasTransporte()
{
  QTabWidget* pc = FForm->PageCtrl;
  // the fields not made yet hold their sub-page while one of their groups would show, by the
  // fields' rules; before the sub-pages are made, the page is held while one of them would
  if (!IdentificacaoCriada()) {
    TDataSet* cab = dsMov->DataSet();
    bool algum[2] = {false, false};
    // One visible field is enough for its page. If only PLACA shows, algum becomes {false, true}:
    // the carrier page is held and the identification is not. Without a dataset both stay false.
    for (const TCamposGrupo& g : kCamposGrupos)
      for (const char* c : g.Campos)
        algum[g.Transportadora] = algum[g.Transportadora] || (cab && PropriedadeCampos(cab, QLatin1String(c), 1));
    if (!pcTransporte) {
      // The new value is combined with the old one, so this pass can turn a sub-page off but not
      // on again. For a new type the flags have to be set before this method is called.
      for (int n = 0; n < 2; ++n)
        FSubPaginas[n] = FSubPaginas[n] && algum[n];
      pagina::Visivel(FReservaTransporte, FSubPaginas[0] || FSubPaginas[1]);
      MostraAbaPagina(pc, pc->indexOf(tsTransporte), FSubPaginas[0] || FSubPaginas[1]);
      // The rest needs pcTransporte, which doesn't exist yet in this case.
      return;
    }
    // A shown placeholder counts as content in the child test further down, so its sub-page stays
    // reachable although its fields are not made.
    for (int n = 0; n < 2; ++n)
      pagina::Visivel(FReservas[n], algum[n]);
  }
  // "Transporte" when one of its sub-pages shows something
  AjustaPaineisFormulario(tsTransporte);
  for (QWidget* p : {tsIdentTransporte, tsTransportadora}) {
    const int i = pcTransporte->indexOf(p);
    bool algum = false;
    // Only direct children count, that is the groups and the placeholder. On the carrier page the
    // cargo components are one of them and can keep it visible alone. isHidden is asked because
    // isVisible is false for everything on a page not on screen.
    for (QWidget* c : p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      algum = algum || !c->isHidden();
    // A sub-page already hidden stays hidden even with content; this step only takes away empty
    // ones.
    pcTransporte->setTabVisible(i, pcTransporte->isTabVisible(i) && algum);
  }
  // One visible sub-page keeps "Transporte" in the form. With both hidden the whole page goes, so
  // the user doesn't meet an empty tab.
  MostraAbaPagina(pc, pc->indexOf(tsTransporte),
                  pcTransporte->isTabVisible(pcTransporte->indexOf(tsIdentTransporte)) ||
                      pcTransporte->isTabVisible(pcTransporte->indexOf(tsTransportadora)));
}
