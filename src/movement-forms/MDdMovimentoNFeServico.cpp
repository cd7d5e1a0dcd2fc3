/*
 * Builds and drives one page of the movement form, which serves two cases chosen by the movement
 * type: a receipt being issued and an invoice that was received. Ajusta is the entry point: it
 * links the data sources, picks the case, makes the sub-pages on first need and shows the tabs
 * that apply. Afterwards the data change handlers keep the page current, passing status changes to
 * AjustaReciboNFe and amounts to CalculaValorServico. FRecebida and FPodeAlterar, set by Ajusta,
 * steer these later calls, and FCalculando keeps a handler's own writes from starting it again.
 */
#include "MDdMovimentoNFeServico.h"
#include "MDCacheTMV.h"
#include "MDdMovimento.h"
#include "MDdMovimentoIntegracoes.h"
#include "MDdPaginaControles.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "core/Currency.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Gives 0 for a missing type, an unknown field and a null value alike, so callers can't tell these
// from a stored 0. Ajusta relies on this: without a type, NFE is 0 and the page is not treated as
// a received invoice.
int NfInteiroTipo(TTMV* T, const char* Campo)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && !i->Nulo() ? i->GetAsInteger() : 0;
}

TQXSDBEditDate* NfData(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo)
{
  auto* d = new TQXSDBEditDate(Pai);
  d->setObjectName(QString::fromLatin1(Nome));
  d->SetDataSource(Fonte);
  d->SetDataField(QString::fromLatin1(Campo));
  d->setMaximumWidth(120);
  return d;
}

// The box writes "1" or "0" to its field, which matches the data change handler reading EDITADO as
// an integer and comparing it with 1.
TQXSDBCheckBox* NfMarca(QWidget* Pai, const char* Nome, const QString& Texto, TDataSource* Fonte, const char* Campo)
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetCaption(Texto);
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

// The labels whose focus control is W.
QList<QWidget*> NfRotulos(QWidget* W)
{
  // The search covers everything below W's parent, not just its direct children, and finds a label
  // only if its focus control was set to W. A widget without a parent, or without such a label,
  // gives an empty list, and the callers then change the widget alone.
  QList<QWidget*> r;
  if (QWidget* pai = W->parentWidget())
    for (TQXSLabel* l : pai->findChildren<TQXSLabel*>())
      if (l->FocusControl() == W)
        r << l;
  return r;
}

// Labels are hidden together with their control, otherwise a caption would stay on the page beside
// an empty space.
void NfMostra(QWidget* W, bool Visivel)
{
  W->setVisible(Visivel);
  for (QWidget* l : NfRotulos(W))
    l->setVisible(Visivel);
}

void NfHabilita(QWidget* W, bool Habilitado)
{
  W->setEnabled(Habilitado);
  for (QWidget* l : NfRotulos(W))
    l->setEnabled(Habilitado);
}

// The page starts without a parent because addTab gives it to the tab widget, which then owns it.
// Later code finds its tab through indexOf, so the order in which pages are added may change
// freely.
QWidget* NfPagina(QTabWidget* Pc, const char* Nome, const QString& Titulo)
{
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  Pc->addTab(p, Titulo);
  return p;
}

}  // namespace

// Only the page, its data sources and its handlers are made here. The movement's data is linked in
// Ajusta, so the handlers must cope with a source that has no dataset yet.
TMovNFeServico::TMovNFeServico(TfdMDMovimento* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("NFeServico"));
  dsMov = new TQXSDataSource(this);
  dsNFE = new TQXSDataSource(this);
  dsStatus = new TQXSDataSource(this);
  dsSituacao = new TQXSDataSource(this);
  dsTipoRecibo = new TQXSDataSource(this);
  // The value lists are linked once, here, while Ajusta links dsMov and dsNFE again on each call.
  // Without the lookup module the three list sources stay without data.
  if (TdmLookMov* look = dmLookMov()) {
    dsStatus->SetDataSet(look->Lista(QStringLiteral("LookStatusNFe")));
    dsSituacao->SetDataSet(look->Lista(QStringLiteral("LookSituacaoNFe")));
    dsTipoRecibo->SetDataSet(look->Lista(QStringLiteral("LookTipoRecibo")));
  }
  tsNFeServico = new QWidget;
  tsNFeServico->setObjectName(QStringLiteral("tsNFeServico"));
  Form->ReservaAba(tsNFeServico, QStringLiteral("NF-e Serviço"));
  // its tabs are made with its sub-pages
  new QVBoxLayout(tsNFeServico);

  // a received invoice's service value is worked out when its page is shown
  connect(Form->PageCtrl, &QTabWidget::currentChanged, this, Guarded([this](int i) {
            // The connection is made once for the form's life, so the test for a received invoice
            // is made on each tab change and follows the type last adjusted.
            if (FRecebida && FForm->PageCtrl->widget(i) == tsNFeServico)
              CalculaValorServico();
          }));
  // the receipt's parts follow its status
  dsMov->OnDataChange = [this](TDataSource*, TField* Campo) {
    // A notification without a field is ignored here; Ajusta applies the status itself when it
    // shows a receipt. The name is compared without regard to case.
    if (Campo && Campo->FieldName.compare(QLatin1String("RECIBONFESTATUS"), Qt::CaseInsensitive) == 0)
      AjustaReciboNFe();
  };
  // a receipt field typed marks the receipt as edited by the user; a received invoice's
  // service value is its base less its deduction
  dsNFE->OnDataChange = [this](TDataSource*, TField* Campo) {
    TDataSet* d = dsNFE->DataSet();
    // FCalculando stops re-entry: writing EDITADO or VALORSERVICO below can notify this same
    // handler. Outside edit and insert a change doesn't come from typing, so it must not mark the
    // receipt or recalculate.
    if (!Campo || !d || FCalculando || (d->State() != dsEdit && d->State() != dsInsert))
      return;
    const QString n = Campo->FieldName.toUpper();
    FCalculando = true;
    // The flag is cleared by a scope guard, so an exception in the calculation can't leave the
    // handler switched off for good.
    const auto fim = qScopeGuard([this] { FCalculando = false; });
    if (FRecebida) {
      // Only the two inputs of the subtraction start it. VALORSERVICO is left out because it is
      // the result.
      if (n == QLatin1String("BASEDECALCULO") || n == QLatin1String("DEDUCAOSERVICO"))
        CalculaValorServico();
    } else if (n != QLatin1String("EDITADO") && n != QLatin1String("CODCOLIGADA") && n != QLatin1String("IDMOV")) {
      // EDITADO is excluded above so that the user can untick it without this code ticking it
      // again, and the two key columns are excluded because they identify the record instead of
      // holding receipt data.
      TField* editado = d->FieldByName(QStringLiteral("EDITADO"));
      // Writes once per receipt: when the mark is already 1, further typing leaves the field
      // alone.
      if (editado->AsInteger() != 1)
        editado->SetAsInteger(1);
    }
  };
}

// Reached from two sides: the tab change, where the dataset may be just browsing, and the data
// change handler, where it is already in edit. It doesn't test FRecebida, so callers must do that
// first.
void TMovNFeServico::CalculaValorServico()
{
  TDataSet* d = dsNFE->DataSet();
  // Without the edit right nothing is calculated, so merely opening the page of a locked movement
  // never puts its invoice into edit.
  if (!FPodeAlterar || !d || !d->Active() || d->IsEmpty())
    return;
  // Both amounts become Currency before they are subtracted and compared, so the test for an
  // unchanged value is made on money amounts and not on raw doubles. With a base of 1500.00 and a
  // deduction of 300.00, a stored 1200.00 agrees and the method leaves early, while a null or
  // 1500.00 is replaced by 1200.00.
  const Currency base(d->FieldByName(QStringLiteral("BASEDECALCULO"))->AsFloat());
  const Currency deducao(d->FieldByName(QStringLiteral("DEDUCAOSERVICO"))->AsFloat());
  TField* valor = d->FieldByName(QStringLiteral("VALORSERVICO"));
  // a value that already agrees leaves the invoice unchanged
  if (!valor->IsNull() && Currency(valor->AsFloat()) == base - deducao)
    return;
  // Needed for the call from the tab change; a second Edit is avoided when the user is already
  // typing in the record.
  if (d->State() != dsEdit && d->State() != dsInsert)
    d->Edit();
  valor->SetAsFloat((base - deducao).ToDouble());
}

// Makes the three sub-pages of an issued receipt. pcNFeServico must exist already, and
// tsDadosRecibo doubles as the mark that the sub-pages were made, which Ajusta and AjustaReciboNFe
// test before using any of these controls.
void TMovNFeServico::CriaRecibo()
{
  tsDadosRecibo = NfPagina(pcNFeServico, "tsDadosRecibo", QStringLiteral("Dados do Recibo"));
  auto* g = new QGridLayout(tsDadosRecibo);
  auto* f1 = new QFormLayout;
  auto* f2 = new QFormLayout;
  g->addLayout(f1, 0, 0);
  g->addLayout(f2, 0, 1);
  // The empty second row takes all the spare height, which keeps both columns of fields at the top
  // of the page.
  g->setRowStretch(1, 1);
  QWidget* p = tsDadosRecibo;
  // The left column is bound to the movement's own record through dsMov, so a change of status
  // arrives at that source's handler.
  cRECIBONFESTATUS = pagina::Linha(f1, QStringLiteral("Status do Recibo"),
                                   pagina::Lista(p, "cRECIBONFESTATUS", dsMov, "RECIBONFESTATUS", dsStatus, 220));
  cRECIBONFETIPO = pagina::Linha(f1, QStringLiteral("Tipo de Recibo"),
                                 pagina::Lista(p, "cRECIBONFETIPO", dsMov, "RECIBONFETIPO", dsTipoRecibo, 220));
  cRECIBONFESITUACAO =
      pagina::Linha(f1, QStringLiteral("Situação do Recibo"),
                    pagina::Lista(p, "cRECIBONFESITUACAO", dsMov, "RECIBONFESITUACAO", dsSituacao, 220));
  cRECIBONFESERIE = pagina::Linha(f1, QStringLiteral("Série do Recibo"),
                                  pagina::Edit(p, "cRECIBONFESERIE", dsMov, "RECIBONFESERIE", 180));
  cRECIBONFENUMERO = pagina::Linha(f1, QStringLiteral("Número do Recibo"),
                                   pagina::Edit(p, "cRECIBONFENUMERO", dsMov, "RECIBONFENUMERO", 180));
  // The right column is bound to the TNFE record instead, so typing here reaches the dsNFE handler
  // and sets the edited mark.
  cVALORSERVICO = pagina::Linha(f2, QStringLiteral("Valor do Serviço"),
                                pagina::Edit(p, "cVALORSERVICO", dsNFE, "VALORSERVICO", 180));
  cDEDUCAOSERVICO = pagina::Linha(f2, QStringLiteral("Dedução do Serviço"),
                                  pagina::Edit(p, "cDEDUCAOSERVICO", dsNFE, "DEDUCAOSERVICO", 180));
  cALIQUOTAISS =
      pagina::Linha(f2, QStringLiteral("Aliquota ISS"), pagina::Edit(p, "cALIQUOTAISS", dsNFE, "ALIQUOTAISS", 180));
  cCODIGOSERVICO = pagina::Linha(f2, QStringLiteral("Código do Serviço"),
                                 pagina::Edit(p, "cCODIGOSERVICO", dsNFE, "CODIGOSERVICO", 180));
  chkISSRETIDO = NfMarca(p, "chkISSRETIDO", QStringLiteral("ISS Retido"), dsNFE, "ISSRETIDO");
  chkEDITADO = NfMarca(p, "chkEDITADO", QStringLiteral("Recibo Editado pelo Usuário"), dsNFE, "EDITADO");
  // The check boxes carry their own captions, so they are added as whole rows without a label.
  f2->addRow(chkISSRETIDO);
  f2->addRow(chkEDITADO);

  tsDiscriminacao = NfPagina(pcNFeServico, "tsDiscriminacao", QStringLiteral("Discriminação do Serviço"));
  cDISCRIMINACAO = new TQXSDBMemo(tsDiscriminacao);
  cDISCRIMINACAO->setObjectName(QStringLiteral("cDISCRIMINACAO"));
  cDISCRIMINACAO->SetDataSource(dsNFE);
  cDISCRIMINACAO->SetDataField(QStringLiteral("DISCRIMINACAO"));
  (new QVBoxLayout(tsDiscriminacao))->addWidget(cDISCRIMINACAO);

  tsDadosNFe = NfPagina(pcNFeServico, "tsDadosNFe", QStringLiteral("Dados da NF-e"));
  auto* gn = new QGridLayout(tsDadosNFe);
  auto* n1 = new QFormLayout;
  auto* n2 = new QFormLayout;
  gn->addLayout(n1, 0, 0);
  gn->addLayout(n2, 0, 1);
  gn->setRowStretch(1, 1);
  QWidget* q = tsDadosNFe;
  // The controls of this sub-page are not kept in members, because AjustaReciboNFe enables or
  // disables the sub-page as a whole.
  pagina::Linha(n1, QStringLiteral("Número NF-e"), pagina::Edit(q, "cNUMERONFE", dsNFE, "NUMERONFE", 180));
  pagina::Linha(n1, QStringLiteral("Código de Verificação"),
                pagina::Edit(q, "cCODIGOVERIFICACAONFE", dsNFE, "CODIGOVERIFICACAONFE", 180));
  pagina::Linha(n1, QStringLiteral("Valor do ISS"), pagina::Edit(q, "cVALORISS", dsNFE, "VALORISS", 180));
  pagina::Linha(n1, QStringLiteral("Valor de Crédito de IPTU"),
                pagina::Edit(q, "cVALORCREDITOIPTU", dsNFE, "VALORCREDITOIPTU", 180));
  pagina::Linha(n2, QStringLiteral("Data de Emissão"), NfData(q, "cDATAEMISSAONFE", dsNFE, "DATAEMISSAO"));
  pagina::Linha(n2, QStringLiteral("Horário de Emissão"), pagina::Edit(q, "cHORAEMISSAO", dsNFE, "HORAEMISSAO", 180));
  pagina::Linha(n2, QStringLiteral("Data de Cancelamento"), NfData(q, "cDATACANCELAMENTO", dsNFE, "DATACANCELAMENTO"));
  pagina::Linha(n2, QStringLiteral("Número da Guia"), pagina::Edit(q, "cNUMEROGUIA", dsNFE, "NUMEROGUIA", 180));
  pagina::Linha(n2, QStringLiteral("Data de Quitação da Guia"),
                NfData(q, "cDATAQUITACAOGUIA", dsNFE, "DATAQUITACAOGUIA"));
}

// Shows several of the TNFE fields that the receipt's sub-pages show too, through a second set of
// controls on the same source. The "Inf" ending keeps their object names distinct from the first
// set.
void TMovNFeServico::CriaInformacoesGerais()
{
  tsInformacoesGerais = NfPagina(pcNFeServico, "tsInformacoesGerais", QStringLiteral("Informações Gerais"));
  auto* g = new QGridLayout(tsInformacoesGerais);
  auto* f1 = new QFormLayout;
  auto* f2 = new QFormLayout;
  g->addLayout(f1, 0, 0);
  g->addLayout(f2, 0, 1);
  g->setRowStretch(1, 1);
  QWidget* p = tsInformacoesGerais;
  pagina::Linha(f1, QStringLiteral("Número da NF-e"), pagina::Edit(p, "cNUMERONFEInf", dsNFE, "NUMERONFE", 180));
  pagina::Linha(f1, QStringLiteral("Data de Emissão"), NfData(p, "cDATAEMISSAOInf", dsNFE, "DATAEMISSAO"));
  pagina::Linha(f1, QStringLiteral("Horário de Emissão"),
                pagina::Edit(p, "cHORAEMISSAOInf", dsNFE, "HORAEMISSAO", 180));
  pagina::Linha(f1, QStringLiteral("Código de Verificação"),
                pagina::Edit(p, "cCODIGOVERIFICACAONFEInf", dsNFE, "CODIGOVERIFICACAONFE", 180));
  pagina::Linha(f1, QStringLiteral("Valor de Crédito de IPTU"),
                pagina::Edit(p, "cVALORCREDITOIPTUInf", dsNFE, "VALORCREDITOIPTU", 180));
  cDEDUCAOSERVICOInf = pagina::Linha(f2, QStringLiteral("Valor de Dedução"),
                                     pagina::Edit(p, "cDEDUCAOSERVICOInf", dsNFE, "DEDUCAOSERVICO", 180));
  // Typing in this field or in the deduction above makes the dsNFE handler recalculate the service
  // value below.
  cBASEDECALCULOInf = pagina::Linha(f2, QStringLiteral("Base de Cálculo"),
                                    pagina::Edit(p, "cBASEDECALCULOInf", dsNFE, "BASEDECALCULO", 180));
  pagina::Linha(f2, QStringLiteral("Alíquota"), pagina::Edit(p, "cALIQUOTAISSInf", dsNFE, "ALIQUOTAISS", 180));
  pagina::Linha(f2, QStringLiteral("Valor do ISS"), pagina::Edit(p, "cVALORISSInf", dsNFE, "VALORISS", 180));
  cVALORSERVICOInf = pagina::Linha(f2, QStringLiteral("Valor do Serviço"),
                                   pagina::Edit(p, "cVALORSERVICOInf", dsNFE, "VALORSERVICO", 180));
}

// May run many times as the type or the edit right changes. The sub-pages are made at most once
// and then only shown, hidden or enabled.
void TMovNFeServico::Ajusta(bool PodeAlterar)
{
  // Stored before anything else because AjustaReciboNFe and CalculaValorServico read the right
  // from the field, also long after this call.
  FPodeAlterar = PodeAlterar;
  TdmMovimento* m = dmMovimentoI;
  TTMV* t = m ? m->GetTmv() : nullptr;
  dsMov->SetDataSet(m ? m->TMov() : nullptr);
  dsNFE->SetDataSet(m ? m->DataSetPorNome(QStringLiteral("TNFE")) : nullptr);
  const int nfe = NfInteiroTipo(t, "NFE");
  // NFE 3 is a received invoice; it rules out the São Paulo receipt, so at most one of the two
  // cases applies.
  FRecebida = nfe == 3;
  // May be called only once pcNFeServico exists, which holds in both branches below that use it.
  const auto sub = [this](QWidget* P, bool V) { pcNFeServico->setTabVisible(pcNFeServico->indexOf(P), V); };
  const bool saoPaulo =
      !FRecebida && m && TMovIntegracoes::NFeServicoSaoPaulo(t, m->GetCodColigada(), m->GetCodFilial());
  // the sub-pages are made when a type that shows the page is first adjusted
  if ((FRecebida || saoPaulo) && !tsDadosRecibo) {
    // Both groups of sub-pages are made together, whichever case comes first, so a later change of
    // type needs no further building.
    pcNFeServico = new QTabWidget(tsNFeServico);
    pcNFeServico->setObjectName(QStringLiteral("pcNFeServico"));
    tsNFeServico->layout()->addWidget(pcNFeServico);
    CriaRecibo();
    CriaInformacoesGerais();
    pagina::AjustaFeitos(FForm, tsNFeServico);
    pagina::MostraFilhos(tsNFeServico);
  }
  if (FRecebida) {
    FForm->MostraAba(tsNFeServico, true);
    for (QWidget* p : {tsDadosRecibo, tsDiscriminacao, tsDadosNFe})
      sub(p, false);
    sub(tsInformacoesGerais, true);
    pcNFeServico->setCurrentWidget(tsInformacoesGerais);
    // The whole sub-page follows the edit right, with no status to consider as there is for a
    // receipt.
    tsInformacoesGerais->setEnabled(PodeAlterar);
    return;
  }
  if (saoPaulo) {
    FForm->MostraAba(tsNFeServico, true);
    // A received invoice adjusted earlier may have hidden this tab. The other two receipt tabs are
    // left to AjustaReciboNFe, which decides them by the status.
    sub(tsDadosRecibo, true);
    sub(tsInformacoesGerais, false);
    pcNFeServico->setCurrentWidget(tsDadosRecibo);
    AjustaReciboNFe();
    return;
  }
  FForm->MostraAba(tsNFeServico, false);
}

// Called by Ajusta and again whenever the status field changes, so each tab and control is set in
// both directions, on and off.
void TMovNFeServico::AjustaReciboNFe()
{
  // A status change can arrive before the sub-pages exist, or while a received invoice is shown,
  // whose hidden receipt tabs must not come back.
  if (FRecebida || !tsDadosRecibo)
    return;
  TDataSet* cab = dsMov->DataSet();
  const TField* f = cab && cab->Active() ? cab->FindField(QStringLiteral("RECIBONFESTATUS")) : nullptr;
  // A missing or null status becomes -1, which matches none of the statuses tested below: the
  // invoice data tab stays hidden and the fields typed for a receipt are disabled.
  const int s = !f || f->IsNull() ? -1 : f->AsInteger();
  pcNFeServico->setTabVisible(pcNFeServico->indexOf(tsDadosNFe), s == 2);
  pcNFeServico->setTabVisible(pcNFeServico->indexOf(tsDiscriminacao), s == 1 || s == 2);
  // the receipt is typed while pending; afterwards it only shows what came back
  for (QWidget* w : std::initializer_list<QWidget*>{cDISCRIMINACAO, cRECIBONFETIPO, cRECIBONFESITUACAO, cVALORSERVICO,
                                                    cALIQUOTAISS, chkISSRETIDO, chkEDITADO})
    NfHabilita(w, FPodeAlterar && s == 0);
  // The status depends on the edit right alone. If it were locked together with the other fields,
  // a receipt that left status 0 could not be set back here.
  NfHabilita(cRECIBONFESTATUS, FPodeAlterar);
  // These rows disappear only at status 0; a null status, being -1, shows them.
  for (QWidget* w : std::initializer_list<QWidget*>{cRECIBONFESERIE, cRECIBONFENUMERO, cCODIGOSERVICO, cDEDUCAOSERVICO})
    NfMostra(w, s != 0);
  tsDadosNFe->setEnabled(FPodeAlterar);
}
