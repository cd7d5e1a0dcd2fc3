#include "MDdFormaPagamentoExt.h"
#include "MDmFormaPagamento.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSViewTools.h"
#include "db/TField.h"
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

TfdFormaPagamentoExt* fdFormaPagamentoExt = nullptr;

namespace {

TQXSLookupSearchKey* FormaPagtoBusca(QWidget* Pai, const QString& Nome, TDataSource* Fonte, const QString& Campo,
                                     const QString& Tabela, const QString& Chave, const QString& Lista)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(Nome);
  k->SetListTableName(Tabela);
  k->SetKeyField(Chave);
  k->SetListField(Lista);
  k->SetDataSource(Fonte);
  k->SetDataField(Campo);
  return k;
}

TQXSDBLookupComboBox* FormaPagtoLista(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                      TDataSource* Lista, const char* Chave, const char* Campos)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  c->SetListSource(Lista);
  c->SetKeyField(QString::fromLatin1(Chave));
  c->SetListField(QString::fromLatin1(Campos));
  return c;
}

TQXSDBRadioGroup* FormaPagtoGrupo(QWidget* Pai, const char* Nome, const QString& Titulo, TDataSource* Fonte,
                                  const char* Campo, const QList<QPair<int, QString>>& Itens)
{
  auto* g = new TQXSDBRadioGroup(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setTitle(Titulo);
  QStringList textos, valores;
  for (const auto& i : Itens) {
    textos << i.second;
    valores << QString::number(i.first);
  }
  g->Values = valores;
  g->SetItems(textos);
  g->SetDataSource(Fonte);
  g->SetDataField(QString::fromLatin1(Campo));
  return g;
}

}  // namespace

TfdFormaPagamentoExt::TfdFormaPagamentoExt(QWidget* Owner) : TfdFormaPagamento(Owner)
{
  SetName(QStringLiteral("fdFormaPagamentoExt"));
  cINATIVO->SetCaption(QStringLiteral("Meio de Pagamento Inativo"));
  // "Troco" is not offered
  rgTIPOFORMAPAGTO = FormaPagtoGrupo(tsIdentificacao, "rgTIPOFORMAPAGTO", QStringLiteral("Tipo de Meio de Pagamento"),
                                     dsChild, "TIPOFORMAPAGTO",
                                     {{0, QStringLiteral("Dinheiro")},
                                      {1, QStringLiteral("Cheque")},
                                      {2, QStringLiteral("Cartão")},
                                      {5, QStringLiteral("Parcelado")},
                                      {6, QStringLiteral("Vale")},
                                      {3, QStringLiteral("Outros Pagamentos")}});
  LayoutIdentificacao->addRow(rgTIPOFORMAPAGTO);
  for (int i = 0; QAbstractButton* b = rgTIPOFORMAPAGTO->Button(i); ++i)
    connect(b, &QAbstractButton::toggled, this, [this] { MostraPaginas(); });
  cCODCXA =
      FormaPagtoBusca(tsIdentificacao, QStringLiteral("cCODCXA"), dsChild, QStringLiteral("CODCOLCXA;CODCXA"),
                      QStringLiteral("FCXA"), QStringLiteral("CODCOLIGADA;CODCXA"), QStringLiteral("CODCXA;DESCRICAO"));
  LayoutIdentificacao->addRow(QStringLiteral("Conta Caixa"), cCODCXA);
  cCODCCUSTO =
      FormaPagtoBusca(tsIdentificacao, QStringLiteral("cCODCCUSTO"), dsChild, QStringLiteral("CODCCUSTO"),
                      QStringLiteral("GCCUSTO"), QStringLiteral("CODCCUSTO"), QStringLiteral("CODCCUSTO;NOME"));
  LayoutIdentificacao->addRow(QStringLiteral("Centro de Custo"), cCODCCUSTO);

  dsCFO = new TQXSDataSource(this);
  dsCFO->setObjectName(QStringLiteral("dsCFO"));
  dsREDECARTAO = new TQXSDataSource(this);
  dsREDECARTAO->setObjectName(QStringLiteral("dsREDECARTAO"));
  tsCartao = new QWidget;
  tsCartao->setObjectName(QStringLiteral("tsCartao"));
  PageCtrl->insertTab(1, tsCartao, QStringLiteral("Cartão de Crédito / Débito"));
  auto* fc = new QFormLayout(tsCartao);
  cTAXAADMIN =
      AdicionaEditDB(tsCartao, fc, "cTAXAADMIN", QStringLiteral("Taxa Administradora 1 (%)"), dsChild, "TAXAADMIN");
  cTAXAADMIN2 =
      AdicionaEditDB(tsCartao, fc, "cTAXAADMIN2", QStringLiteral("Taxa Administradora 2 (%)"), dsChild, "TAXAADMIN2");
  cNUMDIASVENC = AdicionaEditDB(tsCartao, fc, "cNUMDIASVENC", QStringLiteral("Número de dias p/ vencimento:"), dsChild,
                                "NUMDIASVENC");
  cCODCFO =
      FormaPagtoLista(tsCartao, "cCODCFO", dsChild, "CODCOLCFO;CODCFO", dsCFO, "CODCOLIGADA;CODCFO", "NOMEFANTASIA");
  fc->addRow(QStringLiteral("Adminstradora de Cartão"), cCODCFO);
  cREDECARTAO = FormaPagtoLista(tsCartao, "cREDECARTAO", dsChild, "REDECARTAO", dsREDECARTAO, "CODIGO", "NOMEREDE");
  fc->addRow(QStringLiteral("Nome da Rede"), cREDECARTAO);
  rgTIPOTRANSACAO =
      FormaPagtoGrupo(tsCartao, "rgTIPOTRANSACAO", QStringLiteral("Tipo de Transação"), dsChild, "TIPOTRANSACAO",
                      {{1, QStringLiteral("Crédito")}, {2, QStringLiteral("Débito")}, {3, QStringLiteral("Outros")}});
  fc->addRow(rgTIPOTRANSACAO);

  tsTabelaOpcional = new QWidget;
  tsTabelaOpcional->setObjectName(QStringLiteral("tsTabelaOpcional"));
  PageCtrl->insertTab(2, tsTabelaOpcional, QStringLiteral("Tabela Opcional"));
  auto* ft = new QFormLayout(tsTabelaOpcional);
  for (int n = 1; n <= 5; ++n) {
    const QString campo = QStringLiteral("CODTB%1PCN").arg(n);
    cCODTBPCN[n - 1] = FormaPagtoBusca(tsTabelaOpcional, QStringLiteral("c") + campo, dsChild, campo,
                                       QStringLiteral("FTB%1").arg(n), campo, campo + QStringLiteral(";DESCRICAO"));
    lCODTBPCN[n - 1] = new QLabel(QStringLiteral("Tabela Opcional %1").arg(n), tsTabelaOpcional);
    lCODTBPCN[n - 1]->setObjectName(QStringLiteral("lCODTB%1PCN").arg(n));
    ft->addRow(lCODTBPCN[n - 1], cCODTBPCN[n - 1]);
  }

  lblCaptionDebito->setText(QStringLiteral("Débitos Default"));
  lblCaptionCredito->setText(QStringLiteral("Créditos Default"));
  for (TQXSDBGrid* g : {gridDebito, gridCredito}) {
    const char* colunas[][2] = {{"CODCONTA", "Conta Contábil"}, {"DESCRICAO", "Descrição"},
                                {"CODFILIAL", "Filial"},        {"CODDEPARTAMENTO", "Depto"},
                                {"PERCENTUAL", "Percentual"},   {"CODCCUSTO", "Centro de Custo"},
                                {"CODHISTP", "Histórico"}};
    for (const auto& c : colunas)
      g->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  }
  resize(680, 500);
}

TfdFormaPagamentoExt::~TfdFormaPagamentoExt()
{
  if (fdFormaPagamentoExt == this)
    fdFormaPagamentoExt = nullptr;
}

void TfdFormaPagamentoExt::FormCreate()
{
  TfdFormaPagamento::FormCreate();
  dsCFO->SetDataSet(Modulo->qCFO);
  dsREDECARTAO->SetDataSet(Modulo->qREDECARTAO);
  for (TQXSQuery* q : {Modulo->qREDECARTAO, Modulo->qFormaPagtoContCred, Modulo->qFormaPagtoContDeb,
                       Modulo->qFormaPagtoRat, Modulo->qCFO})
    if (!q->Active())
      q->Open();
  cCODCCUSTO->SetFilter(QStringLiteral("CODCOLIGADA=%1").arg(CurrentCodColigada()));
  for (TQXSLookupSearchKey* k : cCODTBPCN)
    k->SetFilter(QStringLiteral("CODCOLIGADA=%1").arg(CurrentCodColigada()));
}

void TfdFormaPagamentoExt::FormShow()
{
  TfdFormaPagamento::FormShow();
  MostraTabelasOpcionais();
  MostraPaginas();
}

void TfdFormaPagamentoExt::FormDestroy()
{
  dsCFO->SetDataSet(nullptr);
  dsREDECARTAO->SetDataSet(nullptr);
  TfdFormaPagamento::FormDestroy();
}

void TfdFormaPagamentoExt::MostraTabelasOpcionais()
{
  const TPECXParametros* p = ParametrosPecuno();
  const bool usa[] = {p && p->UsarTabOp1, p && p->UsarTabOp2, p && p->UsarTabOp3, p && p->UsarTabOp4,
                      p && p->UsarTabOp5};
  const QString nomes[] = {p ? p->NomeTabOp1 : QString(), p ? p->NomeTabOp2 : QString(), p ? p->NomeTabOp3 : QString(),
                           p ? p->NomeTabOp4 : QString(), p ? p->NomeTabOp5 : QString()};
  for (int i = 0; i < 5; ++i) {
    if (!nomes[i].trimmed().isEmpty())
      lCODTBPCN[i]->setText(nomes[i]);
    lCODTBPCN[i]->setVisible(usa[i]);
    cCODTBPCN[i]->setVisible(usa[i]);
  }
}

void TfdFormaPagamentoExt::MostraPaginas()
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active())
    return;
  const bool cartao = rgTIPOFORMAPAGTO->ItemIndex() == 2;
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsCartao), cartao);
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsContabilidade), ds->State() != dsInsert && !ds->IsEmpty());
}

void TfdFormaPagamentoExt::DoDataChange(TField* Field)
{
  TfdFormaPagamento::DoDataChange(Field);
  if (!Field || Field->FieldName == QLatin1String("TIPOFORMAPAGTO"))
    MostraPaginas();
}

void TfdFormaPagamentoExt::DoStateChange()
{
  TfdFormaPagamento::DoStateChange();
  MostraPaginas();
}
