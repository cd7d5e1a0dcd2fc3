/*
 * Builds and runs the integrations page of the movement form: fiscal fields, fiscal coupon data
 * and the state invoice option. Most controls are made by Cria when the page is first shown, so
 * the methods that touch them return early until then. Ajusta binds the datasets and keeps the
 * edit right; if it ran before the page existed, Cria applies the adjustment at its end. Later
 * changes of document type or dates arrive through dsMov and repeat only the decisions that depend
 * on them. MostraPagina then settles whether the groups and the tab are shown.
 */
#include "MDdMovimentoIntegracoes.h"
#include "MDCacheTMV.h"
#include "MDdMovimento.h"
#include "MDdPaginaControles.h"
#include "MDdmLookMov.h"
#include "MDdmMedulonLk.h"
#include "QXSLookup.h"
#include "MDmMovimento.h"
#include "MDuMovUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// A list of DVALORCAMPOS values of the lookup module, read again when its field first shows.
TQXSDBLookupComboBox* InValores(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                TQXSDataSource* Lista, TDataSet* Valores)
{
  // The dataset may be null when the lookup module is absent; the combo is still made, with no
  // list. What is stored in the field is IDVALORCAMPOS, while the user sees code and description.
  Lista->SetDataSet(Valores);
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  c->SetListSource(Lista);
  c->SetKeyField(QStringLiteral("IDVALORCAMPOS"));
  c->SetListField(QStringLiteral("CODIGO;DESCRICAO"));
  c->setMinimumWidth(260);
  return c;
}

TQXSDBCheckBox* InMarca(QWidget* Pai, const char* Nome, const QString& Texto, TDataSource* Fonte, const char* Campo)
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetCaption(Texto);
  // The field holds "1" or "0" as text, so these values must match what is stored for the box to
  // show its state.
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

// Shown or not with its label, enabled by the edit right.
void InCampo(QWidget* W, bool Visivel, bool Habilitado)
{
  pagina::Visivel(W, Visivel);
  W->setEnabled(Habilitado);
  // The label is found by its focus control, not by its name or place. A label not tied to W this
  // way keeps its state; a check box, whose text is its own caption, needs none.
  for (TQXSLabel* r : W->parentWidget()->findChildren<TQXSLabel*>())
    if (r->FocusControl() == W) {
      pagina::Visivel(r, Visivel);
      r->setEnabled(Habilitado);
    }
}

}  // namespace

// Prepares only what is needed before the page is seen: the two data sources, the tab title and
// the renamed group. The sources have no dataset until Ajusta. The form must already have its page
// control, fiscal page and gbDeducoes, since the group is used without a test.
TMovIntegracoes::TMovIntegracoes(TfdMDMovimento* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Integracoes"));
  dsMov = new TQXSDataSource(this);
  dsFiscal = new TQXSDataSource(this);
  if (QWidget* aba = Pagina())
    Form->PageCtrl->setTabText(Form->PageCtrl->indexOf(aba), QStringLiteral("Integrações"));
  // the deductions' group becomes "Integração Fiscal" and takes the other fiscal fields
  gbIntegracaoFiscal = Form->tsIntegracaoFiscal->findChild<QGroupBox*>(QStringLiteral("gbDeducoes"));
  gbIntegracaoFiscal->setTitle(QStringLiteral("Integração Fiscal"));
  // the other groups and fields are made when the page is first shown
  connect(Form->PageCtrl, &QTabWidget::currentChanged, this, Guarded([this] {
            // Runs each time the tab is entered; the test at the start of Cria makes the later
            // calls do nothing.
            if (FForm->PageCtrl->currentWidget() == Pagina())
              Cria();
          }));

  // the document type and the dates decide again when they change
  dsMov->OnDataChange = [this](TDataSource*, TField* Campo) {
    // A change with no field concerns the record as a whole and is ignored here; binding a new
    // record is the business of Ajusta.
    if (!Campo)
      return;
    // Names are compared in upper case, so the case the dataset gives them does not matter. Fields
    // other than these three leave through the return and spare the page a new layout.
    const QString n = Campo->FieldName.toUpper();
    if (n == QLatin1String("CODTDO"))
      AjustaTipoDocumento();
    else if (n == QLatin1String("DATALANCAMENTO") || n == QLatin1String("DATASAIDA"))
      AjustaIntegracoes();
    else
      return;
    MostraPagina();
  };
}

// Makes the page's controls, once. The order matters: the deductions' rows come before the fields
// below them, the data sources before the lists using them, and the adjustments last, when the
// controls exist.
void TMovIntegracoes::Cria()
{
  if (Criada())
    return;
  QWidget* pagina = FForm->tsIntegracaoFiscal;
  // the page with its viewport, hidden while it held nothing shown
  pagina::Visivel(pagina->parentWidget(), true);
  pagina::Visivel(pagina, true);
  // the deductions' rows first: the other fields go below them
  FForm->CriaDeducoes();
  auto* campos = new QWidget(gbIntegracaoFiscal);
  campos->setObjectName(QStringLiteral("pnlIntegracaoFiscal"));
  auto* f = new QFormLayout(campos);
  f->setContentsMargins(0, 0, 0, 0);
  // The row count is read after CriaDeducoes, so the panel lands under the last deduction row,
  // across three columns.
  if (auto* g = qobject_cast<QGridLayout*>(gbIntegracaoFiscal->layout()))
    g->addWidget(campos, g->rowCount(), 0, 1, 3);
  cVLRDEDUCAOOUTRO = pagina::Linha(f, QStringLiteral("Dedução de ISS"),
                                   pagina::Edit(campos, "cVLRDEDUCAOOUTRO", dsFiscal, "VLRDEDUCAOOUTRO"));
  dsClasseConsumo = new TQXSDataSource(this);
  dsTipoLigacao = new TQXSDataSource(this);
  dsGrupoTensao = new TQXSDataSource(this);
  dsTipoUtilizacao = new TQXSDataSource(this);
  TdmLookMov* look = dmLookMov();
  // Looks for a list by name among the module's main queries first, then among its other lists.
  // Without the lookup module it gives null.
  const auto lista = [look](const char* Nome) -> TDataSet* {
    if (!look)
      return nullptr;
    if (TDataSet* d = look->QueryPrincipal(QLatin1String(Nome)))
      return d;
    return look->Lista(QLatin1String(Nome));
  };
  cIDCLASSECONSUMO = pagina::Linha(f, QStringLiteral("Classe de Consumo:"),
                                   InValores(campos, "cIDCLASSECONSUMO", dsFiscal, "IDCLASSECONSUMO", dsClasseConsumo,
                                             lista("cdsLookDValorCampos")));
  cIDTIPOLIGACAO = pagina::Linha(f, QStringLiteral("Tipo de Ligação:"),
                                 InValores(campos, "cIDTIPOLIGACAO", dsFiscal, "IDTIPOLIGACAO", dsTipoLigacao,
                                           lista("qLookTipoLigacao")));
  cIDGRUPOTENSAO = pagina::Linha(f, QStringLiteral("Grupo de Tensão:"),
                                 InValores(campos, "cIDGRUPOTENSAO", dsFiscal, "IDGRUPOTENSAO", dsGrupoTensao,
                                           lista("qLookGrupoTensao")));
  cIDTIPOUTILIZACAO = pagina::Linha(f, QStringLiteral("Tipo de Utilização:"),
                                    InValores(campos, "cIDTIPOUTILIZACAO", dsFiscal, "IDTIPOUTILIZACAO",
                                              dsTipoUtilizacao, lista("qLookTipoUtilizacao")));
  cCONTACONSUMO = pagina::Linha(f, QStringLiteral("Conta de Consumo:"),
                                pagina::Edit(campos, "cCONTACONSUMO", dsFiscal, "CONTACONSUMO"));
  // Kept because the same field changes its caption: consumption account for energy, terminal
  // number for communication.
  lCONTACONSUMO = qobject_cast<QLabel*>(f->labelForField(cCONTACONSUMO));
  cDEMANDAPONTA = pagina::Linha(f, QStringLiteral("Demanda Ponta:"),
                                pagina::Edit(campos, "cDEMANDAPONTA", dsFiscal, "DEMANDAPONTA"));
  cDEMANDAFORAPONTA = pagina::Linha(f, QStringLiteral("Demanda Fora Ponta:"),
                                    pagina::Edit(campos, "cDEMANDAFORAPONTA", dsFiscal, "DEMANDAFORAPONTA"));
  cCONTRIBUINTECREDENCIADO = InMarca(campos, "cCONTRIBUINTECREDENCIADO", QStringLiteral("Contribuinte Credenciado"),
                                     dsFiscal, "CONTRIBUINTECREDENCIADO");
  f->addRow(cCONTRIBUINTECREDENCIADO);
  cEXTENPORANEO = InMarca(campos, "cEXTENPORANEO", QStringLiteral("Extemporâneo"), dsMov, "EXTENPORANEO");
  f->addRow(cEXTENPORANEO);

  // the fiscal coupon's data, on the header's fields
  gbCupomFiscal = new QGroupBox(QStringLiteral("Dados do Cupom Fiscal"), pagina);
  gbCupomFiscal->setObjectName(QStringLiteral("gbCupomFiscal"));
  auto* fCupom = new QFormLayout(gbCupomFiscal);
  TDataSource* cab = FForm->dsChild;
  cVALORRECEBIDO = pagina::Linha(fCupom, QStringLiteral("Valor Recebido:"),
                                 pagina::Edit(gbCupomFiscal, "cVALORRECEBIDO", cab, "VALORRECEBIDO"));
  cNUMEROCAIXA = pagina::Linha(fCupom, QStringLiteral("Nº Caixa:"),
                               pagina::Edit(gbCupomFiscal, "cNUMEROCAIXA", cab, "NUMEROCAIXA"));
  cNUMEROCUPOM = pagina::Linha(fCupom, QStringLiteral("Nº Cupom:"),
                               pagina::Edit(gbCupomFiscal, "cNUMEROCUPOM", cab, "NUMEROCUPOM"));
  cCALCTROCO =
      pagina::Linha(fCupom, QStringLiteral("Troco:"), pagina::Edit(gbCupomFiscal, "cCALCTROCO", cab, "CALCTROCO"));
  // The change is only displayed here; the user cannot type over it.
  cCALCTROCO->setReadOnly(true);
  cCRO = pagina::Linha(fCupom, QStringLiteral("CRO:"), pagina::Edit(gbCupomFiscal, "cCRO", cab, "CRO"));
  cPONTOVENDA = pagina::Linha(fCupom, QStringLiteral("Ponto de Venda:"),
                              pagina::Edit(gbCupomFiscal, "cPONTOVENDA", cab, "PONTOVENDA"));
  // Puts the coupon group just above the fiscal one. If the fiscal group is at index 2, the coupon
  // takes 2 and the fiscal group moves to 3; the later insertion looks the index up again and
  // places the state invoice group at 4.
  if (auto* v = qobject_cast<QBoxLayout*>(pagina->layout()))
    v->insertWidget(v->indexOf(gbIntegracaoFiscal), gbCupomFiscal);

  gbNfeEstadual = new QGroupBox(QStringLiteral("Nfe Estadual "), pagina);
  gbNfeEstadual->setObjectName(QStringLiteral("gbNfeEstadual"));
  auto* vNfe = new QVBoxLayout(gbNfeEstadual);
  cOPERACAOCONSUMIDORFINAL = InMarca(gbNfeEstadual, "cOPERACAOCONSUMIDORFINAL", QStringLiteral("Consumidor Final"),
                                     dsFiscal, "OPERACAOCONSUMIDORFINAL");
  vNfe->addWidget(cOPERACAOCONSUMIDORFINAL);
  if (auto* v = qobject_cast<QBoxLayout*>(pagina->layout()))
    v->insertWidget(v->indexOf(gbIntegracaoFiscal) + 1, gbNfeEstadual);

  // what the form's creation, its show and its adjustments gave the other controls, in their order
  AjustaRecebido(FRecebidoComoBotao);
  FForm->AjustaControlesFeitos({campos, gbCupomFiscal, gbNfeEstadual});
  pagina::MostraFilhos(pagina);
  pagina::MostraFilhos(gbIntegracaoFiscal);
  // adjusted as the last adjustment left the form; the other pages as they are
  if (FAjustada) {
    AjustaCampos();
    MostraPagina(true);
  }
}

// Gives the received amount the button colour or the normal base colour. The choice is stored
// before the test, so a call made ahead of Cria is not lost.
void TMovIntegracoes::AjustaRecebido(bool ComoBotao)
{
  FRecebidoComoBotao = ComoBotao;
  if (!cVALORRECEBIDO)
    return;
  QPalette cores = cVALORRECEBIDO->palette();
  cores.setColor(QPalette::Base, QApplication::palette().color(ComoBotao ? QPalette::Button : QPalette::Base));
  cVALORRECEBIDO->setPalette(cores);
}

// The tab is two levels above the fiscal page, with the viewport between them. Gives null when
// either level is missing, which callers must test.
QWidget* TMovIntegracoes::Pagina() const
{
  QWidget* p = FForm->tsIntegracaoFiscal->parentWidget();
  return p ? p->parentWidget() : nullptr;
}

// True when the type's NFE parameter is 1 or 2 and the branch has state "SP" and municipality
// "50308". The parameter is tested first, so other types cost no query. A branch without a row in
// both GFILIAL and DFILIAL gives false.
bool TMovIntegracoes::NFeServicoSaoPaulo(TTMV* T, int CodColigada, int CodFilial)
{
  const int nfe = InteiroTmv(T, "NFE");
  if (nfe != 1 && nfe != 2)
    return false;
  bool sp = false;
  ForEachSQLRecord(QStringLiteral("SELECT A.ESTADO, A.CODMUNICIPIO FROM GFILIAL A, DFILIAL B WHERE "
                                  "A.CODCOLIGADA=B.CODCOLIGADA AND A.CODFILIAL=B.CODFILIAL AND A.CODCOLIGADA=:1 AND "
                                  "A.CODFILIAL=:2"),
                   {CodColigada, CodFilial}, [&](TDataSet* D) {
                     sp = D->Fields(0)->AsString().trimmed() == QLatin1String("SP") &&
                          D->Fields(1)->AsString().trimmed() == QLatin1String("50308");
                   });
  return sp;
}

// Entry point for the form's adjustments. The edit right is stored even without a module, for the
// fields made later. The datasets are bound before AjustaCampos, so the fields it shows already
// stand on the current movement.
void TMovIntegracoes::Ajusta(bool PodeAlterar)
{
  FPodeAlterar = PodeAlterar;
  TdmMovimento* m = dmMovimentoI;
  if (!m)
    return;
  FAjustada = true;
  dsMov->SetDataSet(m->TMov());
  dsFiscal->SetDataSet(m->DataSetPorNome(QStringLiteral("TMovFiscal")));
  AjustaCampos();
  MostraPagina();
}

void TMovIntegracoes::AjustaCampos()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m || !Criada())
    return;
  InCampo(cOPERACAOCONSUMIDORFINAL, true, FPodeAlterar);
  TTMV* t = m->GetTmv();
  // The ISS deduction is shown only for the branches NFeServicoSaoPaulo accepts; the edit right
  // controls whether it is enabled, not whether it is seen.
  InCampo(cVLRDEDUCAOOUTRO, NFeServicoSaoPaulo(t, m->GetCodColigada(), m->GetCodFilial()), FPodeAlterar);
  // One tax of type "4" is enough, whether it is on the items or on the movement; without a
  // movement type the box is hidden.
  InCampo(cCONTRIBUINTECREDENCIADO,
          t && (TemTributoItemTipo(t, QStringLiteral("4")) || TemTributoMovTipo(t, QStringLiteral("4"))), FPodeAlterar);
  AjustaTipoDocumento();
  AjustaIntegracoes();
}

// Shows the groups that have something to show, then lets the form's panel rule decide the rest.
// SoEla limits that rule to this tab, as Cria needs; otherwise it covers the tab's parent and so
// the other pages too.
void TMovIntegracoes::MostraPagina(bool SoEla)
{
  QTabWidget* pc = FForm->PageCtrl;
  QWidget* aba = Pagina();
  if (!aba)
    return;
  // the page shows while something on it does; the fiscal group never in Portugal. A panel
  // that holds nothing shown stays hidden, as the panels' rule below would hide it again: the
  // inner ones first, so that the outer ones see them
  const auto mostra = [](QWidget* W) {
    // isHidden reads the widget's own flag, whereas isVisible would also be false merely because
    // another tab is in front. The lambda only shows widgets; it never hides one.
    if (W && W->isHidden() && PainelTemVisivel(W))
      W->setVisible(true);
  };
  mostra(aba->findChild<QWidget*>(QStringLiteral("pnlIntegracaoFiscal")));
  if (EhPortugal())
    pagina::Visivel(gbIntegracaoFiscal, false);
  else
    mostra(gbIntegracaoFiscal);
  mostra(gbNfeEstadual);
  mostra(FForm->tsIntegracaoFiscal);
  MostraAbaPagina(pc, pc->indexOf(aba), true);
  AjustaPaineisFormulario(SoEla ? aba : aba->parentWidget());
  TTMV* t = dmMovimentoI ? dmMovimentoI->GetTmv() : nullptr;
  // the final consumer, always shown, keeps the page of fields not made yet
  if (!Criada() || (TextoTmv(t, "TIPOEMITENTE") == u"F" && TextoTmv(t, "TIPODESTIN") == u"E"))
    MostraAbaPagina(pc, pc->indexOf(aba), true);
}

// Finds the document model of the header's CODTDO and chooses the set of fields from it. No open
// movement, an empty code or a code not found all leave the model empty, which hides both sets.
void TMovIntegracoes::AjustaTipoDocumento()
{
  if (!Criada())
    return;
  TdmMovimento* m = dmMovimentoI;
  QString modelo;
  if (m && m->TMov()->Active()) {
    const QString tdo = m->TMov()->FieldByName(QStringLiteral("CODTDO"))->AsString().trimmed();
    if (!tdo.isEmpty())
      modelo = ExecSQLValor(QStringLiteral("SELECT CODMODDOC FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                            {m->GetCodColigada(), tdo}, QString())
                   .toString()
                   .trimmed();
  }
  // Only one of the two methods is called with true, as each also hides what belongs to the other
  // alone. Following CamposEnergia(true) with CamposComunicacao(false) would hide the consumption
  // class and account, which both sets share, and change the caption.
  if (modelo == QLatin1String("06"))
    CamposEnergia(true);
  else if (modelo == QLatin1String("21") || modelo == QLatin1String("22"))
    CamposComunicacao(true);
  else {
    CamposEnergia(false);
    CamposComunicacao(false);
  }
}

// Runs when a document first needs the lists, not when the page is made, and only once for this
// object, so switching document types does not repeat the queries.
void TMovIntegracoes::ReleListas()
{
  if (FListasRelidas)
    return;
  FListasRelidas = true;
  // read again: values registered since the last form are offered
  for (TQXSDataSource* l : {dsClasseConsumo, dsTipoLigacao, dsGrupoTensao, dsTipoUtilizacao})
    if (TDataSet* d = l->DataSet()) {
      // Open on a dataset already open would keep the old rows, hence the Close. A source without
      // a dataset is passed over.
      d->Close();
      d->Open();
    }
}

// Shows or hides the energy fields. The type of use belongs to communication only and is hidden
// whatever V is.
void TMovIntegracoes::CamposEnergia(bool V)
{
  if (V)
    ReleListas();
  for (QWidget* w : {static_cast<QWidget*>(cIDCLASSECONSUMO), static_cast<QWidget*>(cCONTACONSUMO),
                     static_cast<QWidget*>(cIDTIPOLIGACAO), static_cast<QWidget*>(cIDGRUPOTENSAO),
                     static_cast<QWidget*>(cDEMANDAPONTA), static_cast<QWidget*>(cDEMANDAFORAPONTA)})
    InCampo(w, V, FPodeAlterar);
  if (lCONTACONSUMO)
    lCONTACONSUMO->setText(QStringLiteral("Conta de Consumo:"));
  InCampo(cIDTIPOUTILIZACAO, false, FPodeAlterar);
}

// The counterpart for communication: class, account and type of use follow V, while connection,
// voltage group and the two demands are hidden in either case.
void TMovIntegracoes::CamposComunicacao(bool V)
{
  if (V)
    ReleListas();
  for (QWidget* w : {static_cast<QWidget*>(cIDCLASSECONSUMO), static_cast<QWidget*>(cCONTACONSUMO),
                     static_cast<QWidget*>(cIDTIPOUTILIZACAO)})
    InCampo(w, V, FPodeAlterar);
  // CamposEnergia writes its own caption back, so the text follows the last set chosen.
  if (lCONTACONSUMO)
    lCONTACONSUMO->setText(QStringLiteral("Número do Terminal:"));
  for (QWidget* w : {static_cast<QWidget*>(cIDTIPOLIGACAO), static_cast<QWidget*>(cIDGRUPOTENSAO),
                     static_cast<QWidget*>(cDEMANDAPONTA), static_cast<QWidget*>(cDEMANDAFORAPONTA)})
    InCampo(w, false, FPodeAlterar);
}

// Shows the out-of-period mark only while the movement is open and the module finds that its date
// differs from the posting date. It is called again when either date changes.
void TMovIntegracoes::AjustaIntegracoes()
{
  if (!Criada())
    return;
  TdmMovimento* m = dmMovimentoI;
  const bool extemporaneo = m && m->TMov()->Active() && m->DataDifereLancamento();
  InCampo(cEXTENPORANEO, extemporaneo, FPodeAlterar);
  // The mark lies inside the fiscal group, which may be hidden at this point, so the group is
  // shown with it, except in Portugal. When the mark is not needed the group is left as it is.
  if (extemporaneo)
    pagina::Visivel(gbIntegracaoFiscal, !EhPortugal());
}
