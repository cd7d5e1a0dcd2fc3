// The item form's pages besides identification and lots: apportionments, taxes, history,
// tables, integrations and import.
#include "EDTVALUE.h"
#include "MDCacheTMV.h"
#include "MDdItemMovimento.h"
#include "MDmMovimento.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QWidget* PagItem(QTabWidget* Abas, const char* Nome, const QString& Titulo)
{
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  Abas->addTab(p, Titulo);
  return p;
}

TeditValue* PagValor(QWidget* Pai, const char* Nome)
{
  auto* e = new TeditValue(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetValueType(vtFloat);
  e->SetDecimalPlaces(4);
  e->SetAllowNegative(false);
  e->setMaximumWidth(120);
  return e;
}

TQXSLookupSearchKey* PagBusca(QWidget* Pai, const char* Nome, const char* Tabela, const char* Chave, const char* Lista)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->NotFoundMessage = QStringLiteral("Registro nao existente");
  k->AlternateDBName = DefaultDatabaseName;
  k->setMinimumWidth(120);
  return k;
}

TQXSDBGrid* PagGrade(QWidget* Pai, const char* Nome, TDataSource* Fonte, std::initializer_list<const char*> Colunas)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->SetDataSource(Fonte);
  for (const char* c : Colunas)
    g->AddColumn(QString::fromLatin1(c));
  return g;
}

TQXSDBEdit* PagEdit(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  return e;
}

int PagInteiroTipo(TdmMovimento* M, const char* Nome)
{
  TTMV* t = M ? M->GetTmv() : nullptr;
  const TTMVItem* c = t ? t->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return c && !c->Nulo() ? c->GetAsInteger() : 0;
}

// The amount of a selector: the value when shown and above zero, else the percentage.
double PagValorRateio(const TeditValue* Valor, const TeditValue* Percentual)
{
  if (!Valor->isHidden() && Valor->Value() > 0)
    return Valor->Value();
  if (Percentual->Value() > 0)
    return Percentual->Value();
  return 0;
}

// The code chosen in a selector: the field of the selector record its search writes.
QString PagCodigo(TQXSLookupSearchKey* K)
{
  TDataSet* d = K->DataSource() ? K->DataSource()->DataSet() : nullptr;
  const TField* f = d && d->Active() ? d->FindField(K->DataField()) : nullptr;
  return f ? f->AsString().trimmed() : QString();
}

// The selector record cancelled and started again, empty.
void PagLimpa(TQXSLookupSearchKey* K)
{
  TDataSet* d = K->DataSource() ? K->DataSource()->DataSet() : nullptr;
  if (!d || !d->Active())
    return;
  if (d->State() == dsInsert || d->State() == dsEdit)
    d->Cancel();
  d->Append();
}

// Hides a grid column whose field the dataset does not hold.
void PagColunasExistentes(TQXSDBGrid* G)
{
  TDataSet* d = G->DataSource() ? G->DataSource()->DataSet() : nullptr;
  if (!d || !d->Active())
    return;
  for (int i = 0; i < G->ColumnCount(); ++i) {
    TColumn* c = G->Columns(i);
    if (!d->FindField(c->FieldName))
      c->SetVisible(false);
  }
}

}  // namespace

void TfdItemMovimento::CriaPaginasItem()
{
  // "Rateios"
  tsRateios = PagItem(PageCtrl, "tsRateios", QStringLiteral("Rateios"));
  auto* vr = new QVBoxLayout(tsRateios);
  pcRateios = new QTabWidget(tsRateios);
  pcRateios->setObjectName(QStringLiteral("pcRateios"));
  vr->addWidget(pcRateios, 1);
  auto* totais = new QHBoxLayout;
  totais->addWidget(new QLabel(QStringLiteral("Total Rateado:"), tsRateios));
  lblTotalRateado = new QLabel(tsRateios);
  lblTotalRateado->setObjectName(QStringLiteral("lblTotalRateado"));
  totais->addWidget(lblTotalRateado);
  totais->addWidget(new QLabel(QStringLiteral("Diferença:"), tsRateios));
  lblDiferencaRateio = new QLabel(tsRateios);
  lblDiferencaRateio->setObjectName(QStringLiteral("lblDiferencaRateio"));
  totais->addWidget(lblDiferencaRateio);
  totais->addStretch(1);
  vr->addLayout(totais);

  dsRatCCu = new TDataSource(this);
  dsRatCCu->setObjectName(QStringLiteral("dsRatCCu"));
  tsRatCCusto = PagItem(pcRateios, "tsRatCCusto", QStringLiteral("Centro de Custo"));
  auto* gc = new QGridLayout(tsRatCCusto);
  // the selector record the two apportionment searches write
  auto* selecao = new TClientDataSet(this);
  selecao->setObjectName(QStringLiteral("cdsSelRateio"));
  selecao->FieldDefs()->Add(QStringLiteral("CODCCUSTO"), ftString, 25);
  selecao->FieldDefs()->Add(QStringLiteral("CODDEPARTAMENTO"), ftString, 25);
  selecao->CreateDataSet();
  selecao->Append();
  auto* dsSelecao = new TDataSource(this);
  dsSelecao->setObjectName(QStringLiteral("dsSelRateio"));
  dsSelecao->SetDataSet(selecao);
  cCODCCUSTORat = PagBusca(tsRatCCusto, "cCODCCUSTORat", "GCCUSTO", "CODCCUSTO", "CODCCUSTO;NOME");
  cCODCCUSTORat->SetDataSource(dsSelecao);
  cCODCCUSTORat->SetDataField(QStringLiteral("CODCCUSTO"));
  gc->addWidget(new QLabel(QStringLiteral("Centro de Custo:"), tsRatCCusto), 0, 0);
  gc->addWidget(cCODCCUSTORat, 0, 1, 1, 3);
  edPercentualCCu = PagValor(tsRatCCusto, "edPercentualCCu");
  gc->addWidget(new QLabel(QStringLiteral("Percentual:"), tsRatCCusto), 1, 0);
  gc->addWidget(edPercentualCCu, 1, 1);
  edValorCCu = PagValor(tsRatCCusto, "edValorCCu");
  gc->addWidget(new QLabel(QStringLiteral("Valor:"), tsRatCCusto), 1, 2);
  gc->addWidget(edValorCCu, 1, 3);
  edHistoricoCCu = new QLineEdit(tsRatCCusto);
  edHistoricoCCu->setObjectName(QStringLiteral("edHistoricoCCu"));
  gc->addWidget(new QLabel(QStringLiteral("Histórico:"), tsRatCCusto), 2, 0);
  gc->addWidget(edHistoricoCCu, 2, 1, 1, 3);
  btnIncluirRatCCu = new QPushButton(QStringLiteral("Incluir"), tsRatCCusto);
  btnIncluirRatCCu->setObjectName(QStringLiteral("btnIncluirRatCCu"));
  btnExcluirRatCCu = new QPushButton(QStringLiteral("Excluir"), tsRatCCusto);
  btnExcluirRatCCu->setObjectName(QStringLiteral("btnExcluirRatCCu"));
  gc->addWidget(btnIncluirRatCCu, 0, 4);
  gc->addWidget(btnExcluirRatCCu, 1, 4);
  grdRatCCu = PagGrade(tsRatCCusto, "grdRatCCu", dsRatCCu, {"CODCCUSTO", "NOME", "PERCENTUAL", "VALOR", "HISTORICO"});
  gc->addWidget(grdRatCCu, 3, 0, 1, 5);
  gc->setRowStretch(3, 1);

  dsRatDep = new TDataSource(this);
  dsRatDep->setObjectName(QStringLiteral("dsRatDep"));
  tsRatDepto = PagItem(pcRateios, "tsRatDepto", QStringLiteral("Departamento"));
  auto* gd = new QGridLayout(tsRatDepto);
  cCODDEPARTAMENTORat =
      PagBusca(tsRatDepto, "cCODDEPARTAMENTORat", "GDEPTO", "CODDEPARTAMENTO", "CODDEPARTAMENTO;NOME");
  cCODDEPARTAMENTORat->SetDataSource(dsSelecao);
  cCODDEPARTAMENTORat->SetDataField(QStringLiteral("CODDEPARTAMENTO"));
  gd->addWidget(new QLabel(QStringLiteral("Departamento:"), tsRatDepto), 0, 0);
  gd->addWidget(cCODDEPARTAMENTORat, 0, 1, 1, 3);
  edValorDep = PagValor(tsRatDepto, "edValorDep");
  gd->addWidget(new QLabel(QStringLiteral("Valor:"), tsRatDepto), 1, 0);
  gd->addWidget(edValorDep, 1, 1);
  edPercentualDep = PagValor(tsRatDepto, "edPercentualDep");
  gd->addWidget(new QLabel(QStringLiteral("Percentual:"), tsRatDepto), 1, 2);
  gd->addWidget(edPercentualDep, 1, 3);
  btnIncluirRatDep = new QPushButton(QStringLiteral("Incluir"), tsRatDepto);
  btnIncluirRatDep->setObjectName(QStringLiteral("btnIncluirRatDep"));
  btnExcluirRatDep = new QPushButton(QStringLiteral("Excluir"), tsRatDepto);
  btnExcluirRatDep->setObjectName(QStringLiteral("btnExcluirRatDep"));
  gd->addWidget(btnIncluirRatDep, 0, 4);
  gd->addWidget(btnExcluirRatDep, 1, 4);
  grdRatDep = PagGrade(tsRatDepto, "grdRatDep", dsRatDep, {"CODDEPARTAMENTO", "NOME", "VALOR", "PERCENTUAL"});
  gd->addWidget(grdRatDep, 2, 0, 1, 5);
  gd->setRowStretch(2, 1);

  connect(btnIncluirRatCCu, &QPushButton::clicked, this, Guarded([this] { btnIncluirRatCCuClick(); }));
  connect(btnIncluirRatDep, &QPushButton::clicked, this, Guarded([this] { btnIncluirRatDepClick(); }));
  const auto exclui = [](TDataSource* Fonte) {
    TDataSet* d = Fonte->DataSet();
    if (d && d->Active() && !d->IsEmpty())
      d->Delete();
  };
  connect(btnExcluirRatCCu, &QPushButton::clicked, this, Guarded([this, exclui] { exclui(dsRatCCu); }));
  connect(btnExcluirRatDep, &QPushButton::clicked, this, Guarded([this, exclui] { exclui(dsRatDep); }));
  connect(edPercentualCCu, &QLineEdit::editingFinished, this, Guarded([this] { edPercentualCCuExit(); }));
  // leaving the sub-pages posts the pending row of the one shown
  connect(pcRateios, &QTabWidget::currentChanged, this, Guarded([this] {
            for (TDataSource* f : {dsRatCCu, dsRatDep})
              if (TDataSet* d = f->DataSet(); d && (d->State() == dsEdit || d->State() == dsInsert))
                d->Post();
          }));

  // the tax grid's columns and the movement's tax summary
  for (const char* c :
       {"LOOKUPCODTRB", "BASEDECALCULO", "ALIQUOTA", "VALOR", "LOOKEDITADO", "CODTRBBASE", "NOMERECOLHIMENTO",
        "CODRETENCAO", "PERCDIFERIMENTOPARCIALICMS", "SITTRIBUTARIA", "MODALIDADEBC", "CODENQIPI"})
    grdTributos->AddColumn(QString::fromLatin1(c));
  btnResumoTributos = new QPushButton(QStringLiteral("Resumo dos Tributos dos Itens"), tsTributos);
  btnResumoTributos->setObjectName(QStringLiteral("btnResumoTributos"));
  tsTributos->layout()->addWidget(btnResumoTributos);
  connect(btnResumoTributos, &QPushButton::clicked, this, Guarded([this] {
            QString texto;
            Modulo()->ResumoTributosItens(texto);
            MessageDlg(texto, mtInformation, mbOK);
          }));

  // "Histórico"
  tsHistorico = PagItem(PageCtrl, "tsHistorico", QStringLiteral("Histórico"));
  auto* vh = new QVBoxLayout(tsHistorico);
  auto* memo = new TQXSDBMemo(tsHistorico);
  memo->setObjectName(QStringLiteral("cHISTORICOItem"));
  memo->SetDataField(QStringLiteral("HISTORICO"));
  vh->addWidget(memo, 1);
  memo->setProperty("qxHistoricoItem", true);

  // "Tabelas"
  tsTabelas = PagItem(PageCtrl, "tsTabelas", QStringLiteral("Tabelas"));
  auto* ft = new QFormLayout(tsTabelas);
  const std::pair<const char*, const char*> tabelas[] = {
      {"CODTB1FAT", "Tabela Faturamento 1:"}, {"CODTB2FAT", "Tabela Faturamento 2:"},
      {"CODTB3FAT", "Tabela Faturamento 3:"}, {"CODTB4FAT", "Tabela Faturamento 4:"},
      {"CODTB5FAT", "Tabela Faturamento 5:"}, {"CODTB1PCN", "Tabela Financeira 1:"},
      {"CODTB2PCN", "Tabela Financeira 2:"},  {"CODTB3PCN", "Tabela Financeira 3:"},
      {"CODTB4PCN", "Tabela Financeira 4:"},  {"CODTB5PCN", "Tabela Financeira 5:"},
      {"CODDEPARTAMENTO", "Departamento:"},   {"CODRPR", "Representante 1:"},
      {"COMISSAOREPRES", "Comissão 1:"},      {"CODRPR2", "Representante 2:"},
      {"COMISSAOREPRES2", "Comissão 2:"},     {"CODTBORCAMENTO", "Natureza Orçamentária Financeira:"}};
  for (const auto& [c, rotulo] : tabelas) {
    const QString nome = QStringLiteral("c") + QString::fromLatin1(c);
    ft->addRow(QString::fromUtf8(rotulo), PagEdit(tsTabelas, nome.toLatin1().constData(), dsChild, c));
  }

  // "Integrações" with "Fiscal"
  tsIntegracoes = PagItem(PageCtrl, "tsIntegracoes", QStringLiteral("Integrações"));
  auto* vi = new QVBoxLayout(tsIntegracoes);
  pcIntegracoes = new QTabWidget(tsIntegracoes);
  pcIntegracoes->setObjectName(QStringLiteral("pcIntegracoes"));
  vi->addWidget(pcIntegracoes);
  tsFiscal = PagItem(pcIntegracoes, "tsFiscal", QStringLiteral("Fiscal"));
  auto* ff = new QFormLayout(tsFiscal);
  TQXSDBEdit* cst = PagEdit(tsFiscal, "cCST", dsChild, "CST");
  cst->SetReadOnly(true);
  ff->addRow(QStringLiteral("Situação Tributária:"), cst);
  rgProcedencia = new QGroupBox(QStringLiteral("Procedência da Mercadoria"), tsFiscal);
  rgProcedencia->setObjectName(QStringLiteral("rgProcedencia"));
  auto* vp = new QVBoxLayout(rgProcedencia);
  auto* grupo = new QButtonGroup(rgProcedencia);
  grupo->setObjectName(QStringLiteral("grpProcedencia"));
  int i = 0;
  for (const char* t :
       {"Nacional", "Estrangeira adquirida via importação direta", "Estrangeira adquirida mercado interno"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), rgProcedencia);
    r->setObjectName(QStringLiteral("rbProcedencia%1").arg(i));
    grupo->addButton(r, i++);
    vp->addWidget(r);
  }
  ff->addRow(rgProcedencia);
  connect(grupo, &QButtonGroup::idClicked, this,
          [this](int Id) { RunGuarded([this, Id] { rgProcedenciaClick(Id); }); });

  // "Importação"
  tsImportacao = PagItem(PageCtrl, "tsImportacao", QStringLiteral("Importação"));
  auto* fi = new QFormLayout(tsImportacao);
  fi->setObjectName(QStringLiteral("flImportacao"));

  connect(PageCtrl, &QTabWidget::currentChanged, this,
          [this](int Indice) { RunGuarded([this, Indice] { PaginaItemAlterada(PageCtrl->widget(Indice)); }); });
  connect(pcIntegracoes, &QTabWidget::currentChanged, this,
          [this](int Indice) { RunGuarded([this, Indice] { PaginaItemAlterada(pcIntegracoes->widget(Indice)); }); });
}

void TfdItemMovimento::ConfiguraPaginasItem()
{
  TdmMovimento* m = Modulo();
  if (!m || !tsRateios)
    return;
  dsRatCCu->SetDataSet(m->DataSet(mcTItmMovRatCCu));
  dsRatDep->SetDataSet(m->DataSet(mcTItmMovRatDep));
  if (auto* memo = findChild<TQXSDBMemo*>(QStringLiteral("cHISTORICOItem")); memo && !memo->DataSource()) {
    auto* fonte = new TDataSource(this);
    fonte->setObjectName(QStringLiteral("dsHstItem"));
    fonte->SetDataSet(m->cdsHSTITEM());
    memo->SetDataSource(fonte);
  }
  // the import data of the fiscal record
  if (auto* fi = tsImportacao->findChild<QFormLayout*>(QStringLiteral("flImportacao")); fi && fi->rowCount() == 0) {
    auto* fonte = new TDataSource(this);
    fonte->setObjectName(QStringLiteral("dsItmMovFiscal"));
    fonte->SetDataSet(m->TitmmovFiscal());
    const std::pair<const char*, const char*> campos[] = {{"NROADICAO", "Número da Adição:"},
                                                          {"NROITEM", "Número do Item na Adição:"},
                                                          {"VALORDESC", "Valor do desconto da DI:"},
                                                          {"VALORDESPADU", "Despesas Aduaneiras:"}};
    for (const auto& [campo, rotulo] : campos)
      fi->addRow(QString::fromUtf8(rotulo),
                 PagEdit(tsImportacao, (QStringLiteral("cFiscal") + QString::fromLatin1(campo)).toLatin1().constData(),
                         fonte, campo));
  }
  const bool ccu = PagInteiroTipo(m, "USARRATCCUIT") != 0;
  const bool dep = PagInteiroTipo(m, "USARRATDEPIT") != 0;
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsRateios), ccu || dep);
  pcRateios->setTabVisible(pcRateios->indexOf(tsRatCCusto), ccu);
  pcRateios->setTabVisible(pcRateios->indexOf(tsRatDepto), dep);
  for (QWidget* w : {static_cast<QWidget*>(btnIncluirRatCCu), static_cast<QWidget*>(btnExcluirRatCCu),
                     static_cast<QWidget*>(btnIncluirRatDep), static_cast<QWidget*>(btnExcluirRatDep)})
    w->setEnabled(PodeEditar());
  PagColunasExistentes(grdRatCCu);
  PagColunasExistentes(grdRatDep);
  AjustaColunasTributos();
}

void TfdItemMovimento::PaginaItemAlterada(QWidget* Pagina)
{
  if (!Modulo())
    return;
  if (Pagina == tsTributos)
    AjustaColunasTributos();
  else if (Pagina == tsFiscal || (Pagina == tsIntegracoes && pcIntegracoes->currentWidget() == tsFiscal))
    AjustaProcedencia();
  else if (Pagina != tsRateios)
    for (TDataSource* f : {dsRatCCu, dsRatDep})
      if (TDataSet* d = f->DataSet(); d && (d->State() == dsEdit || d->State() == dsInsert))
        d->Post();
}

void TfdItemMovimento::btnIncluirRatCCuClick()
{
  const double valor = PagValorRateio(edValorCCu, edPercentualCCu);
  const QString codigo = PagCodigo(cCODCCUSTORat);
  if (valor <= 0 || codigo.isEmpty())
    return;
  Modulo()->AdicionaRateioCCustoItem(codigo, edHistoricoCCu->text(), ArredondaValorParametro(4, valor));
  edValorCCu->clear();
  edPercentualCCu->clear();
  PagLimpa(cCODCCUSTORat);
  if (cCODCCUSTORat->isVisible())
    cCODCCUSTORat->setFocus();
}

void TfdItemMovimento::btnIncluirRatDepClick()
{
  const double valor = PagValorRateio(edValorDep, edPercentualDep);
  const QString codigo = PagCodigo(cCODDEPARTAMENTORat);
  if (valor <= 0 || codigo.isEmpty())
    return;
  Modulo()->AdicionaRateioDeptoItem(codigo, ArredondaValorParametro(4, valor));
  edValorDep->clear();
  edPercentualDep->clear();
  PagLimpa(cCODDEPARTAMENTORat);
  if (cCODDEPARTAMENTORat->isVisible())
    cCODDEPARTAMENTORat->setFocus();
}

void TfdItemMovimento::edPercentualCCuExit()
{
  if (edValorCCu->isHidden())
    return;
  const TField* bruto = GetDataSet()->FindField(QStringLiteral("VALORBRUTOITEM"));
  const double total = bruto && !bruto->IsNull() ? bruto->AsFloat() : 0;
  edValorCCu->SetValue(ArredondaValorParametro(4, total * edPercentualCCu->Value() / 100).ToDouble());
}

void TfdItemMovimento::AjustaColunasTributos()
{
  TdmMovimento* m = Modulo();
  const QVariantList chave{m->GetCodColigada(), m->GetCodTmv()};
  const bool base = ExistsSQL(QStringLiteral("SELECT 1 FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND "
                                             "ITEMOUMOVIMENTO = 'I' AND CODTRBBASE IS NOT NULL AND CODTRBBASE <> ''"),
                              chave);
  const bool recolhimento =
      ExistsSQL(QStringLiteral("SELECT 1 FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND ITEMOUMOVIMENTO = "
                               "'I' AND TIPORECOLHIMENTO IS NOT NULL AND TIPORECOLHIMENTO <> ''"),
                chave);
  TDataSet* trb = dsTrbItem->DataSet();
  for (int i = 0; i < grdTributos->ColumnCount(); ++i) {
    TColumn* c = grdTributos->Columns(i);
    bool visivel = !trb || !trb->Active() || trb->FindField(c->FieldName);
    if (c->FieldName == QLatin1String("CODTRBBASE"))
      visivel = visivel && base;
    else if (c->FieldName == QLatin1String("NOMERECOLHIMENTO"))
      visivel = visivel && recolhimento;
    c->SetVisible(visivel);
  }
}

void TfdItemMovimento::AjustaProcedencia()
{
  const QString cst = Texto(QStringLiteral("CST"));
  rgProcedencia->setEnabled(!cst.isEmpty());
  if (cst.isEmpty())
    return;
  const QChar d = cst.at(0);
  if (d == u'0' || d == u'1' || d == u'2')
    if (auto* grupo = rgProcedencia->findChild<QButtonGroup*>(QStringLiteral("grpProcedencia")))
      if (QAbstractButton* b = grupo->button(d.digitValue()))
        b->setChecked(true);
  if (rgProcedencia->isVisible())
    rgProcedencia->setFocus();
}

void TfdItemMovimento::rgProcedenciaClick(int Indice) { Modulo()->DefineSituacaoTributaria(Indice); }
