/*
 * Edits one payment line of the open movement, shows the cheque, card or payment order fields that
 * suit the chosen payment method, and sets the movement's net value beside the total of its
 * payments. The constructor only builds widgets; FormCreate ties them to the movement module's
 * data sets and then sets FCriado, which lets the change hooks act. State changes lead to the
 * totals, changes of IDFORMAPAGTO or of the whole record to the groups. Summing walks the very
 * data set being edited, so it is limited to browse state.
 */
#include "MDdPagamento.h"
#include "MDCacheTMV.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSFormat.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

// The label takes column C and the edit C + 1, so a second pair on the same row must start at C +
// 2, as the calls with columns 0 and 2 do. A Largura of 0 leaves the width unlimited.
TQXSDBEdit* PagEdit(QWidget* Pai, QGridLayout* G, int L, int C, const char* Nome, const QString& Rotulo,
                    TDataSource* Fonte, const char* Campo, int Largura = 0)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  if (Largura > 0)
    e->setMaximumWidth(Largura);
  auto* r = new QLabel(Rotulo, Pai);
  r->setBuddy(e);
  G->addWidget(r, L, C);
  G->addWidget(e, L, C + 1);
  return e;
}

// A null type, an unknown field and a null value all give an empty string, so callers need only
// compare text.
QString PagTextoTipo(TTMV* T, const char* Campo)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
}

}  // namespace

TfdPagamento::TfdPagamento(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdPagamento"));
  SetCaption(QStringLiteral("Pagamento"));
  HelpContext = 5043;
  dsFormaPagamento = new TQXSDataSource(this);
  dsFormaPagamento->setObjectName(QStringLiteral("dsFormaPagamento"));

  tsPagamento = new QWidget;
  tsPagamento->setObjectName(QStringLiteral("tsPagamento"));
  PageCtrl->addTab(tsPagamento, QStringLiteral("Pagamento"));
  auto* v = new QVBoxLayout(tsPagamento);
  auto* dados = new QWidget(tsPagamento);
  auto* g = new QGridLayout(dados);
  g->setContentsMargins(0, 0, 0, 0);
  cIDFORMAPAGTO = new TQXSDBLookupComboBox(dados);
  cIDFORMAPAGTO->setObjectName(QStringLiteral("cIDFORMAPAGTO"));
  cIDFORMAPAGTO->SetDataSource(dsChild);
  cIDFORMAPAGTO->SetDataField(QStringLiteral("IDFORMAPAGTO"));
  // Two sources meet here: dsChild holds the payment line that stores the key, dsFormaPagamento
  // supplies the methods to choose from.
  cIDFORMAPAGTO->SetListSource(dsFormaPagamento);
  cIDFORMAPAGTO->SetKeyField(QStringLiteral("IDFORMAPAGTO"));
  cIDFORMAPAGTO->SetListField(QStringLiteral("DESCFORMAPAGTO;CODFORMAPAGTO"));
  cIDFORMAPAGTO->setMinimumWidth(260);
  auto* rForma = new QLabel(QStringLiteral("Meio de Pagamento"), dados);
  rForma->setBuddy(cIDFORMAPAGTO);
  g->addWidget(rForma, 0, 0);
  g->addWidget(cIDFORMAPAGTO, 0, 1, 1, 3);
  cVALOR = PagEdit(dados, g, 1, 0, "cVALOR", QStringLiteral("Valor do Pagamento"), dsChild, "VALOR", 140);
  cDATAVENCIMENTO = new TQXSDBEditDate(dados);
  cDATAVENCIMENTO->setObjectName(QStringLiteral("cDATAVENCIMENTO"));
  cDATAVENCIMENTO->SetDataSource(dsChild);
  cDATAVENCIMENTO->SetDataField(QStringLiteral("DATAVENCIMENTO"));
  cDATAVENCIMENTO->setMaximumWidth(110);
  auto* rVenc = new QLabel(QStringLiteral("Data de Vencimento"), dados);
  rVenc->setBuddy(cDATAVENCIMENTO);
  g->addWidget(rVenc, 1, 2);
  g->addWidget(cDATAVENCIMENTO, 1, 3);
  cCAMPOLIVRE = new TQXSDBEdit(dados);
  cCAMPOLIVRE->setObjectName(QStringLiteral("cCAMPOLIVRE"));
  cCAMPOLIVRE->SetDataSource(dsChild);
  cCAMPOLIVRE->SetDataField(QStringLiteral("CAMPOLIVRE"));
  auto* rLivre = new QLabel(QStringLiteral("Campo Livre"), dados);
  rLivre->setBuddy(cCAMPOLIVRE);
  g->addWidget(rLivre, 2, 0);
  g->addWidget(cCAMPOLIVRE, 2, 1, 1, 3);
  lContaCaixa = new QLabel(QStringLiteral("Conta Caixa"), dados);
  lContaCaixa->setObjectName(QStringLiteral("lContaCaixa"));
  // The key has two parts matched by position: CODCOLIGADA of the list goes with CODCOLCXA of the
  // line, and CODCXA with CODCXA. Changing the order in one string means changing it in the other.
  // The two lookups made here share that key and differ in which column is listed first.
  const auto caixa = [&](const char* Nome, const char* Lista, const char* Dica) {
    auto* k = new TQXSLookupSearchKey(dados);
    k->setObjectName(QString::fromLatin1(Nome));
    k->SetListTableName(QStringLiteral("FCXA"));
    k->SetKeyField(QStringLiteral("CODCOLIGADA;CODCXA"));
    k->SetListField(QString::fromLatin1(Lista));
    k->HintField = QString::fromLatin1(Dica);
    k->SetDataSource(dsChild);
    k->SetDataField(QStringLiteral("CODCOLCXA;CODCXA"));
    k->setMinimumWidth(120);
    return k;
  };
  cCODCXA = caixa("cCODCXA", "CODCXA;DESCRICAO", "DESCRICAO");
  cDESCCXA = caixa("cDESCCXA", "DESCRICAO;CODCXA", "CODCXA");
  lContaCaixa->setBuddy(cCODCXA);
  g->addWidget(lContaCaixa, 3, 0);
  g->addWidget(cCODCXA, 3, 1);
  g->addWidget(cDESCCXA, 3, 2, 1, 2);
  g->setColumnStretch(3, 1);
  v->addWidget(dados);

  gbCheque = new QGroupBox(QStringLiteral(" Dados do Cheque "), tsPagamento);
  gbCheque->setObjectName(QStringLiteral("gbCheque"));
  auto* gc = new QGridLayout(gbCheque);
  cBANCO = PagEdit(gbCheque, gc, 0, 0, "cBANCO", QStringLiteral("Banco"), dsChild, "BANCO", 60);
  cAGENCIA = PagEdit(gbCheque, gc, 0, 2, "cAGENCIA", QStringLiteral("Agência"), dsChild, "AGENCIA", 100);
  cCC = PagEdit(gbCheque, gc, 1, 0, "cCC", QStringLiteral("Conta Corrente"), dsChild, "CC", 160);
  cCHEQUE = PagEdit(gbCheque, gc, 1, 2, "cCHEQUE", QStringLiteral("Número do Cheque"), dsChild, "CHEQUE", 160);
  cNOMEEMITENTE = PagEdit(gbCheque, gc, 2, 0, "cNOMEEMITENTE", QStringLiteral("Emitente"), dsChild, "NOMEEMITENTE");
  cTELEMITENTE =
      PagEdit(gbCheque, gc, 2, 2, "cTELEMITENTE", QStringLiteral("Telefone do Emitente"), dsChild, "TELEMITENTE", 160);
  // This group and the two below start hidden; AjustaGrupos shows the fitting one once the kind of
  // the method is known.
  gbCheque->hide();
  v->addWidget(gbCheque);
  gbCartao = new QGroupBox(QStringLiteral(" Dados do Cartão "), tsPagamento);
  gbCartao->setObjectName(QStringLiteral("gbCartao"));
  auto* gk = new QGridLayout(gbCartao);
  cTAXAADM = PagEdit(gbCartao, gk, 0, 0, "cTAXAADM", QStringLiteral("% Taxa Administrativa"), dsChild, "TAXAADM", 100);
  gk->setColumnStretch(2, 1);
  gbCartao->hide();
  v->addWidget(gbCartao);
  gbOrdemPagamento = new QGroupBox(QStringLiteral(" Dados da Ordem de Pagamento"), tsPagamento);
  gbOrdemPagamento->setObjectName(QStringLiteral("gbOrdemPagamento"));
  auto* go = new QGridLayout(gbOrdemPagamento);
  // Bound to the same NOMEEMITENTE and TELEMITENTE fields as the cheque group, so both groups show
  // one stored value per line.
  cNOMEEMITENTEOP =
      PagEdit(gbOrdemPagamento, go, 0, 0, "cNOMEEMITENTEOP", QStringLiteral("Emitente"), dsChild, "NOMEEMITENTE");
  cTELEMITENTEOP = PagEdit(gbOrdemPagamento, go, 0, 2, "cTELEMITENTEOP", QStringLiteral("Telefone do Emitente"),
                           dsChild, "TELEMITENTE", 160);
  gbOrdemPagamento->hide();
  v->addWidget(gbOrdemPagamento);
  v->addStretch(1);

  auto* totais = new QWidget(tsPagamento);
  auto* gt = new QGridLayout(totais);
  gt->setContentsMargins(0, 0, 0, 0);
  lValorLiquido = new QLabel(totais);
  lValorLiquido->setObjectName(QStringLiteral("lValorLiquido"));
  lTotalPagamentos = new QLabel(totais);
  lTotalPagamentos->setObjectName(QStringLiteral("lTotalPagamentos"));
  gt->addWidget(new QLabel(QStringLiteral("Valor Líquido"), totais), 0, 0);
  gt->addWidget(lValorLiquido, 0, 1);
  gt->addWidget(new QLabel(QStringLiteral("Total de Pagamentos"), totais), 0, 2);
  gt->addWidget(lTotalPagamentos, 0, 3);
  gt->setColumnStretch(4, 1);
  v->addWidget(totais);
  setMinimumSize(560, 380);
  resize(640, 440);
}

TfdPagamento::~TfdPagamento() = default;

// Turns a missing module into an exception with a message for the user, so callers may use the
// result without a null check.
TdmMovimento* TfdPagamento::Modulo() const
{
  if (!dmMovimentoI)
    throw Exception(QStringLiteral("O movimento não está aberto para edição."));
  return dmMovimentoI;
}

// The order matters: data sets first, then the base class setup, then FCriado, and last the totals
// and groups that need all of these.
void TfdPagamento::FormCreate()
{
  TdmMovimento* m = Modulo();
  dsChild->SetDataSet(m->DataSet(mcTPagamento));
  dsFormaPagamento->SetDataSet(m->DataSet(mcTFormaPagamento));
  SetMainDataSource(dsChild);
  // the lines belong to the movement's module: the form only posts them in its cache
  ShareMainDataSet = false;
  TfQXSEdit::FormCreate();
  CommitOnPost = false;
  ControlUpdates = false;
  // the cash account only where the type's lines carry one
  const QString caixa = PagTextoTipo(m->GetTmv(), "BUSCARCAIXALAN");
  // For example "P" shows the label and both lookups, while an empty setting or any other letter
  // hides all three.
  const bool comCaixa = caixa == QLatin1String("O") || caixa == QLatin1String("P");
  for (QWidget* w :
       {static_cast<QWidget*>(lContaCaixa), static_cast<QWidget*>(cCODCXA), static_cast<QWidget*>(cDESCCXA)})
    w->setVisible(comCaixa);
  FTotal = Currency();
  // Until this point DoStateChange and DoDataChange only pass on to the base class, so events
  // raised by the binding above compute nothing. That is why the totals and groups are worked out
  // explicitly below.
  FCriado = true;
  AtualizaTotais();
  // For company 3 this gives "CODCOLIGADA=0 OR CODCOLIGADA=3": accounts stored under company 0 are
  // offered whatever the current company is.
  const QString filtro = QStringLiteral("CODCOLIGADA=0 OR CODCOLIGADA=%1").arg(QXSApplication()->GetCodColigada());
  cCODCXA->SetFilter(filtro);
  cDESCCXA->SetFilter(filtro);
  AjustaGrupos();
}

// When a post or cancel brings the data set back to browse, the totals are refreshed;
// AtualizaTotais itself turns away the other states.
void TfdPagamento::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (FCriado)
    AtualizaTotais();
}

void TfdPagamento::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // A null Field stands for a change of the whole record, such as moving to another line, and so
  // counts like a change of the method itself.
  if (FCriado && (!Field || Field->FieldName.compare(QLatin1String("IDFORMAPAGTO"), Qt::CaseInsensitive) == 0))
    AjustaGrupos();
}

// Leaves its result in FTotal, which is zero when no data set is open. It moves the cursor of the
// data set the form is showing, so the current row is marked first and restored at the end.
void TfdPagamento::SomaPagamentos()
{
  TDataSet* d = GetDataSet();
  FTotal = Currency();
  if (!d || !d->Active())
    return;
  const TBookmark marca = d->GetBookmark();
  // Keeps the bound controls from following every row of the loop. Each call needs its
  // EnableControls, hence the one in the catch block as well as the one at the end.
  d->DisableControls();
  try {
    // Only lines marked "C" are added; the rest are passed over, not subtracted. Lines of C 100, D
    // 30 and C 50 give 150.
    for (d->First(); !d->Eof(); d->Next())
      if (d->FieldByName(QStringLiteral("DEBITOCREDITO"))->AsString() == QLatin1String("C"))
        FTotal += d->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    // An empty data set has no row to mark, so there is nothing to go back to.
    if (!marca.isEmpty() && d->BookmarkValid(marca))
      d->GotoBookmark(marca);
  } catch (...) {
    d->EnableControls();
    throw;
  }
  d->EnableControls();
}

void TfdPagamento::AtualizaTotais()
{
  TDataSet* d = GetDataSet();
  // The sum leaves the current row, which must not happen while that row is being edited or
  // inserted; the labels keep their last text until browse state returns.
  if (!d || d->State() != dsBrowse)
    return;
  const Currency liquido = Modulo()->TMov()->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency();
  SomaPagamentos();
  // Sums stay in Currency and become double only here, for display, so adding many payments
  // gathers no binary rounding error.
  lValorLiquido->setText(FormatValueMask(11, 2, liquido.ToDouble()).trimmed());
  lTotalPagamentos->setText(FormatValueMask(11, 2, FTotal.ToDouble()).trimmed());
}

// Needs both data sets open: the line gives the method's key, and the list of methods gives its
// TIPOFORMAPAGTO.
void TfdPagamento::AjustaGrupos()
{
  TDataSet* formas = dsFormaPagamento->DataSet();
  TDataSet* d = GetDataSet();
  if (!formas || !formas->Active() || !d || !d->Active())
    return;
  const TField* forma = d->FindField(QStringLiteral("IDFORMAPAGTO"));
  if (!forma || forma->IsNull())
    return;
  const QVariant tipo =
      formas->Lookup(QStringLiteral("IDFORMAPAGTO"), forma->AsInteger(), QStringLiteral("TIPOFORMAPAGTO"));
  // The lookup finds no kind when the key is not in the list or its TIPOFORMAPAGTO is null.
  if (tipo.isNull() || !tipo.isValid())
    return;
  // At most one group is visible: 1 shows the cheque, 2 the card, 3 the payment order. Any other
  // kind, say 0 or 4, hides all three and leaves just the common fields.
  const int t = tipo.toInt();
  gbCheque->setVisible(t == 1);
  gbCartao->setVisible(t == 2);
  gbOrdemPagamento->setVisible(t == 3);
}
