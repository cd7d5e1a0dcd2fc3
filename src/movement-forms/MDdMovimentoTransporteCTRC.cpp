// The freight-bill pages of a received bill ("Dados do CTRC": its invoice count and value and
// the invoices linked to it) and of an entry invoice ("CTRC Inf. na Entrada": the bills it
// received), and the page "Cópia por Referência".
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDdMovimentoTransporte.h"
#include "MDdPaginaControles.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "MDuMovUtil.h"
#include "MDCacheTMV.h"
#include "QXSBotao.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "QXSBDE.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Builds a list the user can't edit, with one column per field/title pair. Fonte may be null: the
// list of "Cópia por Referência" is made that way and linked to its rows afterwards.
TQXSDBGrid* CtGrade(QWidget* Pai, const char* Nome, TQXSDataSource* Fonte,
                    std::initializer_list<std::pair<const char*, const char*>> Colunas)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->ReadOnly = true;
  g->SetDataSource(Fonte);
  // Titles such as "Número" carry accents and are decoded as UTF-8, while the field names are
  // plain ASCII. Passing a title through fromLatin1 would garble it.
  for (const auto& [c, t] : Colunas)
    g->AddColumn(QString::fromLatin1(c), QString::fromUtf8(t));
  return g;
}

// Makes an edit bound to one field and adds it as a labelled row. The form layout makes the label
// itself, so code that later hides or disables the edit has to ask the layout for it with
// labelForField.
TQXSDBEdit* CtEdit(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                   const char* Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  e->setMaximumWidth(160);
  L->addRow(Rotulo, e);
  return e;
}

QPushButton* CtBotao(QWidget* Pai, const char* Nome, const QString& Texto)
{
  auto* b = new TQXSPushButton(Texto, Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  return b;
}

// Reads an integer rule of the movement type. A null type, a field the type doesn't have and a
// null value each give 0, so a caller that tests for 1, 2 or 3 takes them as "rule off".
int CtInteiroTipo(TTMV* T, const char* Campo)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && !i->Nulo() ? i->GetAsInteger() : 0;
}

// Gives null when there is no lookup module, so callers have to test the result before opening the
// list.
TDataSet* CtListaCTRC()
{
  TdmLookMov* look = dmLookMov();
  return look ? look->Lista(QStringLiteral("cdsLookMovCTRC")) : nullptr;
}

}  // namespace

// Builds both pages with their controls, but links no data: the sources made here stay empty until
// AjustaCTRCEntrada gives them datasets. It must run once only, since a second run would add the
// tabs again; the caller ensures this by testing tsDadosCTRC for null.
void TMovTransporte::CriaPaginasCTRC()
{
  // The tab widget pcCTRC has to exist before the two addTab calls below.
  CriaAbasCTRC();
  dsCTRCMOV = new TQXSDataSource(this);
  dsNFCobertas = new TQXSDataSource(this);
  dsCTRCInfEntrada = new TQXSDataSource(this);
  dsLookMovCTRC = new TQXSDataSource(this);

  // "Dados do CTRC"
  tsDadosCTRC = new QWidget;
  tsDadosCTRC->setObjectName(QStringLiteral("tsDadosCTRC"));
  pcCTRC->addTab(tsDadosCTRC, QStringLiteral("Dados do CTRC"));
  auto* v = new QVBoxLayout(tsDadosCTRC);
  auto* gbNotas = new QGroupBox(QStringLiteral("Informe os dados das Notas relacionadas ao CTRC"), tsDadosCTRC);
  gbNotas->setObjectName(QStringLiteral("gbNotasCTRC"));
  auto* fNotas = new QFormLayout(gbNotas);
  cQUANTIDADENOTAS = CtEdit(gbNotas, fNotas, "cQUANTIDADENOTAS", QStringLiteral("Quantidade de Notas do CTRC:"),
                            dsCTRCMOV, "QUANTIDADENOTAS");
  cVALORNOTAS =
      CtEdit(gbNotas, fNotas, "cVALORNOTAS", QStringLiteral("Valor das Notas do CTRC:"), dsCTRCMOV, "VALORNOTAS");
  v->addWidget(gbNotas);
  auto* gbCobertos = new QGroupBox(QStringLiteral("Documentos cobertos pelo CTRC"), tsDadosCTRC);
  gbCobertos->setObjectName(QStringLiteral("gbCobertosCTRC"));
  auto* vCob = new QVBoxLayout(gbCobertos);
  btnCarregarCobertos =
      CtBotao(gbCobertos, "btnCarregarCobertos", QStringLiteral("Carregar documentos cobertos pelo CTRC"));
  auto* hCob = new QHBoxLayout;
  hCob->addWidget(btnCarregarCobertos);
  hCob->addStretch(1);
  vCob->addLayout(hCob);
  grdNFCobertas = CtGrade(gbCobertos, "grdNFCobertas", dsNFCobertas,
                          {{"NUMEROMOV", "Número"}, {"NOMEFANTASIA", "Cli/For"}, {"VALORLIQUIDO", "Valor"}});
  vCob->addWidget(grdNFCobertas, 1);
  v->addWidget(gbCobertos, 1);

  // "CTRC Inf. na Entrada"
  tsCTRCEntrada = new QWidget;
  tsCTRCEntrada->setObjectName(QStringLiteral("tsCTRCEntrada"));
  pcCTRC->addTab(tsCTRCEntrada, QStringLiteral("CTRC Inf. na Entrada"));
  auto* vEnt = new QVBoxLayout(tsCTRCEntrada);
  auto* gbAssociados = new QGroupBox(QStringLiteral("Conhecimentos de Transporte Associados"), tsCTRCEntrada);
  gbAssociados->setObjectName(QStringLiteral("gbCTRCAssociados"));
  auto* vAss = new QVBoxLayout(gbAssociados);
  grdCTRCInfEntrada = CtGrade(gbAssociados, "grdCTRCInfEntrada", dsCTRCInfEntrada,
                              {{"NUMEROMOV", "Número"}, {"NOMEFANTASIA", "Cli/For"}, {"VALORLIQUIDO", "Valor"}});
  vAss->addWidget(grdCTRCInfEntrada, 1);
  auto* hAss = new QHBoxLayout;
  btnExcluirCTRC = CtBotao(gbAssociados, "btnExcluirCTRC", QStringLiteral("Excluir"));
  hAss->addWidget(btnExcluirCTRC);
  cVALORFRETECTRC = new TQXSDBEdit(gbAssociados);
  cVALORFRETECTRC->setObjectName(QStringLiteral("cVALORFRETECTRC"));
  // dsMov is made in CriaPaginaIdentificacao. The edit takes the pointer as it is at this moment,
  // so that method has to run before these pages are made.
  cVALORFRETECTRC->SetDataSource(dsMov);
  cVALORFRETECTRC->SetDataField(QStringLiteral("VALORFRETECTRC"));
  cVALORFRETECTRC->setMaximumWidth(160);
  auto* rFrete = new TQXSLabel(gbAssociados);
  rFrete->setText(QStringLiteral("Valor Frete CTRC:"));
  // This label sits in a plain horizontal layout, where labelForField can't find it. The focus
  // control is the one link through which DtMostra can hide the label together with its edit.
  rFrete->SetFocusControl(cVALORFRETECTRC);
  hAss->addWidget(rFrete);
  hAss->addWidget(cVALORFRETECTRC);
  hAss->addStretch(1);
  vAss->addLayout(hAss);
  // kept hidden, with its label
  cVALORFRETECTRC->setVisible(false);
  rFrete->setVisible(false);
  vEnt->addWidget(gbAssociados, 1);
  auto* gbAberto = new QGroupBox(QStringLiteral("Conhecimentos de Transporte em Aberto"), tsCTRCEntrada);
  gbAberto->setObjectName(QStringLiteral("gbCTRCAberto"));
  auto* vAbe = new QVBoxLayout(gbAberto);
  auto* hPesq = new QHBoxLayout;
  hPesq->addWidget(new QLabel(QStringLiteral("Pesquisar Por Número:"), gbAberto));
  edPesquisaCTRC = new QLineEdit(gbAberto);
  edPesquisaCTRC->setObjectName(QStringLiteral("edPesquisaCTRC"));
  edPesquisaCTRC->setMaximumWidth(160);
  hPesq->addWidget(edPesquisaCTRC);
  btnLocalizarCTRC = CtBotao(gbAberto, "btnLocalizarCTRC", QStringLiteral("Localizar"));
  hPesq->addWidget(btnLocalizarCTRC);
  hPesq->addStretch(1);
  btnIncluirCTRC = CtBotao(gbAberto, "btnIncluirCTRC", QStringLiteral("Incluir"));
  hPesq->addWidget(btnIncluirCTRC);
  vAbe->addLayout(hPesq);
  grdMovCTRC =
      CtGrade(gbAberto, "grdMovCTRC", dsLookMovCTRC,
              {{"IDMOV", "Movimento"}, {"NUMEROMOV", "Número"}, {"NOMEFANTASIA", "Cli/For"}, {"VALORLIQUIDO", "Valor"}});
  vAbe->addWidget(grdMovCTRC, 1);
  vEnt->addWidget(gbAberto, 1);

  connect(btnCarregarCobertos, &QPushButton::clicked, this, Guarded([this] { btnCarregarCobertosClick(); }));
  connect(btnIncluirCTRC, &QPushButton::clicked, this, Guarded([this] { btnIncluirCTRCClick(); }));
  connect(btnExcluirCTRC, &QPushButton::clicked, this, Guarded([this] { btnExcluirCTRCClick(); }));
  connect(btnLocalizarCTRC, &QPushButton::clicked, this, Guarded([this] { btnLocalizarCTRCClick(); }));
  // Enter in the search box runs the same search as the "Localizar" button.
  connect(edPesquisaCTRC, &QLineEdit::returnPressed, this, Guarded([this] { btnLocalizarCTRCClick(); }));
}

// Prepares the page with an empty layout, which AjustaCopiaReferencia later fills through
// layout(). It has to run before that method, which uses dsRelMovDevolucao without testing it.
void TMovTransporte::CriaCopiaReferencia()
{
  dsRelMovDevolucao = new TQXSDataSource(this);
  tsCopiaReferencia = new QWidget;
  tsCopiaReferencia->setObjectName(QStringLiteral("tsCopiaReferencia"));
  FForm->ReservaAba(tsCopiaReferencia, QStringLiteral("Cópia por Referência"));
  // its list is made when a type first shows the page
  new QVBoxLayout(tsCopiaReferencia);
  connect(FForm->PageCtrl, &QTabWidget::currentChanged, this, Guarded([this](int i) { PaginaMudou(i); }));
}

// Keeps the user off "Cópia por Referência" while the movement has no party (CODCFO), by going
// back to the identification page and saying why.
void TMovTransporte::PaginaMudou(int Indice)
{
  QTabWidget* pc = FForm->PageCtrl;
  if (pc->widget(Indice) != tsCopiaReferencia)
    return;
  TdmMovimento* m = dmMovimentoI;
  // cfo stays null when there is no movement module, its dataset is closed or the field is
  // missing. Each of these is treated below like an empty party.
  const TField* cfo =
      m && m->TMov()->Active() ? m->TMov()->FindField(QStringLiteral("CODCFO")) : static_cast<TField*>(nullptr);
  if (cfo && !cfo->AsString().trimmed().isEmpty())
    return;
  // Changing the page emits currentChanged and enters this method again. The new page is not
  // tsCopiaReferencia, so the inner call returns at its first test. The widget two parents above
  // tsIdentificacao must itself be a page of PageCtrl, so changing how that page is nested would
  // break the way back. The switch comes before the message, so the refused page is already gone
  // while the message is up.
  pc->setCurrentWidget(FForm->tsIdentificacao->parentWidget()->parentWidget());
  MessageDlg(QStringLiteral("Preencha o cliente/fornecedor!"), mtWarning, mbOK);
}

// Links the returned movements, decides by the type whether the page shows, and makes its list the
// first time it does. Later calls only relink the dataset and set the tab.
void TMovTransporte::AjustaCopiaReferencia()
{
  TdmMovimento* m = dmMovimentoI;
  TTMV* t = m ? m->GetTmv() : nullptr;
  dsRelMovDevolucao->SetDataSet(m ? m->DataSetPorNome(QStringLiteral("qRelMovDevolucao")) : nullptr);
  // a copy by reference whose reason checks the items' quantities
  const bool mostra = CtInteiroTipo(t, "USARCOPIA") == 1 && ConsisteQtdeItensMotivo(CtInteiroTipo(t, "IDMOTIVOREF"));
  // Example: USARCOPIA 1 with a reason that checks quantities shows the page. USARCOPIA 0, or a
  // type without that field, hides it without looking at the reason, and the list is not made.
  if (mostra && !grdRelMovDevolucao) {
    auto* g = new QGroupBox(QStringLiteral("Movimentos de origem"), tsCopiaReferencia);
    g->setObjectName(QStringLiteral("gbMovimentosOrigem"));
    auto* vg = new QVBoxLayout(g);
    // the columns before the rows are linked, as a list made with the form
    grdRelMovDevolucao = CtGrade(g, "grdRelMovDevolucao", nullptr,
                                 {{"NUMEROMOV", "Número"},
                                  {"CODTMV", "Tipo de Movimento"},
                                  {"SERIE", "Série"},
                                  {"STATUS", "Status"},
                                  {"DATAEMISSAO", "Data de Emissão"},
                                  {"DATASAIDA", "Data de Saída"},
                                  {"VALORBRUTO", "Valor Bruto"},
                                  {"VALORLIQUIDO", "Valor Líquido"}});
    grdRelMovDevolucao->SetDataSource(dsRelMovDevolucao);
    vg->addWidget(grdRelMovDevolucao);
    tsCopiaReferencia->layout()->addWidget(g);
    pagina::AjustaFeitos(FForm, tsCopiaReferencia);
    pagina::MostraFilhos(tsCopiaReferencia);
  }
  // The tab is set last, so that a page shown for the first time already has its list.
  FForm->MostraAba(tsCopiaReferencia, mostra);
}

// Shows one sub-page for each value of UsarCtrc: 1 gives "CTRC Saída", 2 "Dados do CTRC" and 3
// "CTRC Inf. na Entrada". With another value all three are hidden. It runs again for each
// adjustment, so it also has to undo what the previous type left visible.
void TMovTransporte::AjustaCTRCEntrada(int UsarCtrc)
{
  // until a type shows the page its sub-pages are not made
  if (!pcCTRC)
    return;
  // the bill's data and the bills received: made when a type first shows them
  if (!tsDadosCTRC && (UsarCtrc == 2 || UsarCtrc == 3)) {
    CriaPaginasCTRC();
    for (QWidget* p : {tsDadosCTRC, tsCTRCEntrada})
      if (p)
        pagina::AjustaFeitos(FForm, p);
  }
  pcCTRC->setTabVisible(pcCTRC->indexOf(tsCTRCSaida), UsarCtrc == 1);
  // A type with value 1 stops here if the two entry pages were never made. Once they exist it goes
  // on, because they have to be hidden for that type.
  if (!tsDadosCTRC)
    return;
  TdmMovimento* m = dmMovimentoI;
  dsCTRCMOV->SetDataSet(m ? m->DataSetPorNome(QStringLiteral("TCTRCMOV")) : nullptr);
  dsCTRCInfEntrada->SetDataSet(m ? m->DataSetPorNome(QStringLiteral("TCTRCInfEntrada")) : nullptr);
  TDataSet* cobertas = m ? m->DataSetPorNome(QStringLiteral("TNFCobertasCTRC")) : nullptr;
  // Each source is linked anew at every adjustment, and gets null when there is no movement
  // module, so that no list keeps showing an earlier dataset.
  dsNFCobertas->SetDataSet(cobertas);
  pcCTRC->setTabVisible(pcCTRC->indexOf(tsDadosCTRC), UsarCtrc == 2);
  pcCTRC->setTabVisible(pcCTRC->indexOf(tsCTRCEntrada), UsarCtrc == 3);
  // The covered invoices are read only on request. Closing the query here empties the list, so
  // rows loaded for an earlier movement don't stay until btnCarregarCobertosClick runs it again.
  if (UsarCtrc == 2 && cobertas)
    cobertas->Close();
  // These controls follow the movement's edit right alone. FPodeAlterar must already hold the
  // current right when this method runs.
  for (QWidget* w : {static_cast<QWidget*>(cQUANTIDADENOTAS), static_cast<QWidget*>(cVALORNOTAS)})
    w->setEnabled(FPodeAlterar);
  btnIncluirCTRC->setEnabled(FPodeAlterar);
  btnExcluirCTRC->setEnabled(FPodeAlterar);
  // What follows serves only the page of bills received, including the reading of the open bills,
  // so other types don't pay for that query.
  if (UsarCtrc != 3)
    return;
  pcCTRC->setCurrentWidget(tsCTRCEntrada);
  // the company's bills with invoices left to link, read again
  TDataSet* lista = CtListaCTRC();
  dsLookMovCTRC->SetDataSet(lista);
  // Closing before opening makes the list run its query again; an already open list would keep its
  // old rows.
  if (lista) {
    lista->Close();
    lista->Open();
  }
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Two decimals are used when the general parameters are not available.
  const QString formato = FormatColumnMask(p ? p->NumDecValores() : 2);
  for (TQXSDBGrid* g : {grdCTRCInfEntrada, grdMovCTRC}) {
    // Titles and widths are set on both lists in one pass. A column that is not found by its field
    // name is skipped.
    for (const auto& [campo, titulo, largura] :
         {std::tuple{"NUMEROMOV", "Número", 120}, {"NOMEFANTASIA", "Cli/For", 300}, {"VALORLIQUIDO", "Valor", 120}})
      if (TColumn* c = GetColumnByFieldName(g, QLatin1String(campo))) {
        c->Title.Caption = QString::fromUtf8(titulo);
        c->SetWidth(largura);
      }
    // The display format belongs to the dataset's field, not to the grid, so it can only be set
    // while the dataset is open with its fields at hand.
    if (TDataSet* d = g->DataSource() ? g->DataSource()->DataSet() : nullptr; d && d->Active())
      if (TField* f = d->FindField(QStringLiteral("VALORLIQUIDO")))
        f->DisplayFormat = formato;
  }
  // The movement's id is of no use to the reader, so its column is hidden. btnIncluirCTRCClick
  // takes the id from the dataset and doesn't need the column.
  if (TColumn* c = GetColumnByFieldName(grdMovCTRC, QStringLiteral("IDMOV")))
    c->SetVisible(false);
}

// Runs the query of the invoices covered by the movement on screen. Nothing happens while the
// movement's dataset is closed, as there is no IDMOV to ask for.
void TMovTransporte::btnCarregarCobertosClick()
{
  TdmMovimento* m = dmMovimentoI;
  // The cast is not checked at run time: the dataset under this name has to be a TQuery, since its
  // Params are used below.
  auto* q = m ? static_cast<TQuery*>(m->DataSetPorNome(QStringLiteral("TNFCobertasCTRC"))) : nullptr;
  if (!q || !m->TMov()->Active())
    return;
  // The query is closed first, so that Open runs it with the company and movement set below
  // instead of keeping the previous result.
  q->Close();
  q->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(QXSApplication()->GetCodColigada());
  q->Params()
      ->ParamByName(QStringLiteral("IDMOVCTRC"))
      ->SetValue(m->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
  q->Open();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // The format is set after Open, when the result's fields are there, and has to be set again at
  // each load.
  q->FieldByName(QStringLiteral("VALORLIQUIDO"))->DisplayFormat = FormatColumnMask(p ? p->NumDecValores() : 2);
}

// Links the bill selected in the open list to this entry invoice by copying its id, number, party
// name and value into TCTRCInfEntrada. Without an open link dataset it does nothing; without a
// selected bill it raises an error.
void TMovTransporte::btnIncluirCTRCClick()
{
  TdmMovimento* m = dmMovimentoI;
  TDataSet* lista = dsLookMovCTRC->DataSet();
  TDataSet* vinculos = m ? m->DataSetPorNome(QStringLiteral("TCTRCInfEntrada")) : nullptr;
  if (!vinculos || !vinculos->Active())
    return;
  if (!lista || !lista->Active() || lista->IsEmpty())
    throw Exception(QStringLiteral("Nenhum movimento está selecionado!"));
  const QVariant idCtrc = lista->FieldByName(QStringLiteral("IDMOV"))->Value();
  const QVariant numero = lista->FieldByName(QStringLiteral("NUMEROMOV"))->Value();
  // The same bill can't be linked twice. Id and number are looked up together, before Append, so a
  // refused bill leaves no half-filled row behind.
  if (vinculos->Locate(QStringLiteral("IDMOVCTRC;NUMEROMOV"), QVariantList{idCtrc, numero}, {}))
    throw Exception(QStringLiteral("CTRC já vinculado ao movimento!"));
  vinculos->Append();
  vinculos->FieldByName(QStringLiteral("IDMOVCTRC"))->SetValue(idCtrc);
  vinculos->FieldByName(QStringLiteral("NUMEROMOV"))->SetValue(numero);
  vinculos->FieldByName(QStringLiteral("NOMEFANTASIA"))
      ->SetValue(lista->FieldByName(QStringLiteral("NOMEFANTASIA"))->Value());
  vinculos->FieldByName(QStringLiteral("VALORLIQUIDO"))
      ->SetValue(lista->FieldByName(QStringLiteral("VALORLIQUIDO"))->Value());
  vinculos->Post();
}

// Removes the current link and empties the movement's own reference to a bill. An empty list
// returns early, so the header is not put into edit for nothing.
void TMovTransporte::btnExcluirCTRCClick()
{
  TdmMovimento* m = dmMovimentoI;
  TDataSet* vinculos = m ? m->DataSetPorNome(QStringLiteral("TCTRCInfEntrada")) : nullptr;
  if (!vinculos || !vinculos->Active() || vinculos->IsEmpty())
    return;
  vinculos->Delete();
  TDataSet* cab = m->TMov();
  // A field can only be written in edit or insert state. A movement already in one of them is left
  // as it is, so a new record stays in insert.
  if (cab->State() != dsEdit && cab->State() != dsInsert)
    cab->Edit();
  cab->FieldByName(QStringLiteral("IDMOVCTRC"))->Clear();
}

// Moves the list to the bill with the typed number, without spaces around it. No option for
// partial keys is passed to Locate, and its result is not read here.
void TMovTransporte::btnLocalizarCTRCClick()
{
  TDataSet* lista = dsLookMovCTRC->DataSet();
  if (!lista || !lista->Active() || lista->IsEmpty())
    return;
  lista->Locate(QStringLiteral("NUMEROMOV"), edPesquisaCTRC->text().trimmed(), {});
}
