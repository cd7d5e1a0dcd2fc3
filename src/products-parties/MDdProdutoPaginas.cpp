// The pages of the product form that hold the product's detail rows: taxes, accounting
// defaults, suppliers, similar products, staff, bar codes, stock per location, costs and the
// complementary fields; and the fiscal, contract and numbered-grid pages.
#include "MDContabParam.h"
#include "MDParametros.h"
#include "MDdCodigoEAN.h"
#include "MDdContab.h"
#include "MDdFornProduto.h"
#include "MDdGrupoCfoPrd.h"
#include "MDdPRDSimilar.h"
#include "MDdPrdFunc.h"
#include "MDdPrdLocInfo.h"
#include "MDdProduto.h"
#include "MDdProdutoPaginas.h"
#include "MDdmProduto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSSmartDataSet.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// True just for a row being changed or inserted; a null dataset or a row merely being browsed
// gives false. The dialogs below test it before Post or Cancel, so a row that was already posted
// or cancelled is not touched a second time.
bool PrdLinhaEmEdicao(const TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// The page starts without a parent; addTab hands it to the tab widget, which then owns it. It has
// no layout yet, so the caller installs one before filling it.
QWidget* PrdPaginaFilha(QTabWidget* Abas, const char* Nome, const QString& Titulo)
{
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  Abas->addTab(p, Titulo);
  return p;
}

// The group belongs to Pai but is not placed in a layout; the caller does that, since some groups
// go into grid cells and others into a vertical box.
QGroupBox* PrdGrupo(QWidget* Pai, const char* Nome, const QString& Titulo)
{
  auto* g = new QGroupBox(Titulo, Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  return g;
}

}  // namespace

// Takes byte arrays rather than plain literals so that callers can build numbered names:
// "cESTOQUEMINIMO" + "2" names the control and "ESTOQUEMINIMO" + "2" the field.
TQXSDBEdit* PrdEdit(QWidget* Pai, const QByteArray& Nome, TDataSource* Fonte, const QByteArray& Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  return e;
}

TQXSDBCheckBox* PrdCaixa(QWidget* Pai, const char* Nome, const QString& Texto, TDataSource* Fonte, const char* Campo)
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetCaption(Texto);
  // The field holds the text 1 or 0, so a column bound through this helper has to store its flag
  // in that form.
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

// Campo and Chave may name several fields separated by semicolons. They pair up by position: the
// first field of the row takes the first key field, and so on, so both lists need the same length
// and order. Lista names the columns searched and shown, and may differ between two searches over
// the same key.
TQXSLookupSearchKey* PrdBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const char* Tabela,
                              const char* Chave, const char* Lista)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->NotFoundMessage = QStringLiteral("Registro não existente");
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  return k;
}

// The parentheses let callers append further conditions with AND. For company 3 the text is
// "(CODCOLIGADA = 3)". The company is read when this is called, so a filter already set keeps the
// old number if the current company changes later.
QString FiltroColigadaPrd() { return QStringLiteral("(CODCOLIGADA = %1)").arg(CurrentCodColigada()); }

// ---------------------------------------------------------------------------
// Tax rows

TfdTrbPrd::TfdTrbPrd(QWidget* Owner, TDataSet* Linha, bool Municipio) : TForm(Owner)
{
  // The dialog edits the current row of Linha and never starts the edit itself: NovoTributo has
  // already called Append or Edit. Ok posts the row, Cancelar discards it. Municipio adds the
  // town, the ISS factor and the service code to the two fields common to both kinds of tax.
  SetName(QStringLiteral("fdTrbPrd"));
  SetCaption(Municipio ? QStringLiteral("Tributo por Município") : QStringLiteral("Tributo do Produto"));
  SetBorderStyle(bsDialog);
  dsLinha = new TQXSDataSource(this);
  dsLinha->SetDataSet(Linha);
  auto* lay = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  if (Municipio) {
    // A town is identified by its code together with its state, so choosing one fills both fields
    // of the tax row at once.
    cMUNICIPIO = PrdBusca(this, "cMUNICIPIO", dsLinha, "CODMUNICIPIO;CODETDMUNICIPIO", "GMUNICIPIO",
                          "CODMUNICIPIO;CODETDMUNICIPIO", "NOMEMUNICIPIO;CODETDMUNICIPIO;CODMUNICIPIO");
    campos->addRow(QStringLiteral("Município:"), cMUNICIPIO);
  }
  cCODTRB = PrdBusca(this, "cCODTRB", dsLinha, "CODTRB", "DTRIBUTO", "CODTRB", "CODTRB;DESCRICAO");
  // The parentheses around the OR matter: AND binds tighter, so without them every tax with
  // INCIDENCIA 'T' would be offered, whatever its company.
  cCODTRB->SetFilter(FiltroColigadaPrd() + QStringLiteral(" AND (INCIDENCIA = 'P' OR INCIDENCIA = 'T')"));
  campos->addRow(QStringLiteral("Tributo:"), cCODTRB);
  cALIQUOTA = PrdEdit(this, "cALIQUOTA", dsLinha, "ALIQUOTA");
  campos->addRow(QStringLiteral("Alíquota (%):"), cALIQUOTA);
  if (Municipio) {
    cFATORISS = PrdEdit(this, "cFATORISS", dsLinha, "FATORISS");
    campos->addRow(QStringLiteral("Fator ISS:"), cFATORISS);
    cCODIGOSERVICO = PrdEdit(this, "cCODIGOSERVICO", dsLinha, "CODIGOSERVICO");
    campos->addRow(QStringLiteral("Código do Serviço:"), cCODIGOSERVICO);
  }
  lay->addLayout(campos);
  lay->addStretch();
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOk = AddButton(this, botoes, "btnOk", QStringLiteral("Ok"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(botoes);
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  // Undoes the row before closing, so an appended tax disappears and a changed one gets its old
  // values back. Closing the window by other means does not come through here; NovoTributo cancels
  // the row in that case.
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] {
            if (PrdLinhaEmEdicao(dsLinha->DataSet()))
              dsLinha->DataSet()->Cancel();
            SetModalResult(mrCancel);
          }));
  resize(420, Municipio ? 220 : 150);
}

TfdTrbPrd::~TfdTrbPrd() = default;

// Posts first and closes afterwards. If Post throws, the modal result is not set, so the dialog
// stays open with the typed values still in the row and the user can correct them or cancel.
void TfdTrbPrd::btnOkClick()
{
  TDataSet* d = dsLinha->DataSet();
  if (PrdLinhaEmEdicao(d))
    d->Post();
  SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------
// Building the pages

TfdProduto::TGradeDetalhe TfdProduto::CriaGrade(QWidget* Pai, const char* Nome,
                                                std::initializer_list<std::pair<const char*, const char*>> Colunas)
{
  // Pai must already have a box layout, which is why callers create a QVBoxLayout on the page
  // first. The source is left without a dataset until LigaDetalhes supplies one, so the grid can
  // be built before the data exists.
  TGradeDetalhe g;
  // One base name gives the three object names: "Tributos" becomes dsTributos, vpTributos and
  // dbgTributos.
  const QString nome = QString::fromLatin1(Nome);
  g.Fonte = new TQXSDataSource(this);
  g.Fonte->setObjectName(QStringLiteral("ds") + nome);
  g.Painel = new TQXSViewPanel(Pai);
  g.Painel->setObjectName(QStringLiteral("vp") + nome);
  g.Painel->AutoCommit = false;
  g.Painel->ModalLinkForm = true;
  g.Grade = new TQXSDBGrid(Pai);
  g.Grade->setObjectName(QStringLiteral("dbg") + nome);
  // Cells are not typed into; rows change through the dialogs that the panel's buttons open.
  g.Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g.Grade->SetDataSource(g.Fonte);
  // Titles carry accents and are read as UTF-8, while field names are plain ASCII, for which
  // Latin-1 is enough.
  for (const auto& [campo, titulo] : Colunas)
    g.Grade->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  g.Painel->SetDBGrid(g.Grade);
  // With another kind of layout, or none, the panel and grid are still created and returned but
  // nothing positions them. The stretch of 1 gives the grid the spare height while the panel keeps
  // its own.
  if (auto* v = qobject_cast<QBoxLayout*>(Pai->layout())) {
    v->addWidget(g.Painel);
    v->addWidget(g.Grade, 1);
  }
  // Returning by value copies three pointers, not the objects: the source was created with the
  // form as owner, the panel and grid with the page.
  return g;
}

// Builds the tabs without deciding whether they are seen. It has to run before LigaDetalhes,
// ConfiguraPaginasDetalhe and LayoutPortugal, which use pcFiscal and the two tax grids without
// checking them for null.
void TfdProduto::CriaPaginaFiscal()
{
  tsFiscal = NovaPagina("tsFiscal", QStringLiteral("Informações Fiscais"));
  auto* lf = new QVBoxLayout(tsFiscal);
  pcFiscal = new QTabWidget(tsFiscal);
  pcFiscal->setObjectName(QStringLiteral("pcFiscal"));
  lf->addWidget(pcFiscal);

  tsTrbProduto = PrdPaginaFilha(pcFiscal, "tsTrbProduto", QStringLiteral("Produto"));
  // Constructing the layout with the page as argument installs it there, so the pointer need not
  // be kept. CriaGrade finds it through Pai->layout().
  new QVBoxLayout(tsTrbProduto);
  Tributos =
      CriaGrade(tsTrbProduto, "Tributos", {{"CODTRB", "Tributo"}, {"NOMETRB", "Descrição"}, {"ALIQUOTA", "Alíquota"}});
  tsTrbMunicipio = PrdPaginaFilha(pcFiscal, "tsTrbMunicipio", QStringLiteral("Município"));
  new QVBoxLayout(tsTrbMunicipio);
  TributosMun = CriaGrade(tsTrbMunicipio, "TrbMun",
                          {{"CODETDMUNICIPIO", "UF"},
                           {"CODMUNICIPIO", "Município"},
                           {"NOMEMUNICIPIO", "Nome"},
                           {"CODTRB", "Tributo"},
                           {"ALIQUOTA", "Alíquota"},
                           {"FATORISS", "Fator ISS"},
                           {"CODIGOSERVICO", "Código do Serviço"}});

  tsOutrosFiscais = PrdPaginaFilha(pcFiscal, "tsOutrosFiscais", QStringLiteral("Outros Dados Fiscais"));
  auto* lo = new QGridLayout(tsOutrosFiscais);
  // The controls of this tab bind to dsChild, the form's own record, and not to a detail source.
  // Their changes are therefore part of the product's edit and have no dialog of their own.
  auto* esp = PrdCaixa(tsOutrosFiscais, "cINDESPECIAL", QStringLiteral("Indicador Especial"), dsChild, "INDESPECIAL");
  lo->addWidget(esp, 0, 0, 1, 2);
  auto* gIrrf = PrdGrupo(tsOutrosFiscais, "gbIRRF", QStringLiteral("IRRF"));
  auto* fi = new QFormLayout(gIrrf);
  cCODIGOIRRF = PrdBusca(gIrrf, "cCODIGOIRRF", dsChild, "CODIGOIRRF", "FIRRF", "CODRECEITA", "CODRECEITA;DESCRICAO");
  fi->addRow(QStringLiteral("Código:"), cCODIGOIRRF);
  fi->addRow(QStringLiteral("Dedução (%):"), PrdEdit(gIrrf, "cDEDUCAOIRRF", dsChild, "DEDUCAOIRRF"));
  lo->addWidget(gIrrf, 1, 0);
  auto* gInss = PrdGrupo(tsOutrosFiscais, "gbINSS", QStringLiteral("INSS"));
  auto* fn = new QFormLayout(gInss);
  fn->addRow(QStringLiteral("% Base de Cálculo:"), PrdEdit(gInss, "cPERCENTBASEINSS", dsChild, "PERCENTBASEINSS"));
  fn->addRow(QStringLiteral("% Base Empregado:"),
             PrdEdit(gInss, "cPERCBASEINSSEMPREGADO", dsChild, "PERCBASEINSSEMPREGADO"));
  lo->addWidget(gInss, 1, 1);
  lo->addWidget(PrdCaixa(tsOutrosFiscais, "cISSDEVIDOMUNICIPIOCLIENTE",
                         QStringLiteral("ISS devido no município do cliente"), dsChild, "ISSDEVIDOMUNICIPIOCLIENTE"),
                2, 0, 1, 2);
  auto* fa = new QFormLayout;
  fa->addRow(QStringLiteral("Código de Apuração (Entrada):"),
             PrdEdit(tsOutrosFiscais, "cCODAPURACAOE", dsChild, "CODAPURACAOE"));
  fa->addRow(QStringLiteral("Código de Apuração (Saída):"),
             PrdEdit(tsOutrosFiscais, "cCODAPURACAO", dsChild, "CODAPURACAO"));
  lo->addLayout(fa, 3, 0, 1, 2);
  // Rows 0 to 3 are taken; the empty row 4 absorbs the spare height and keeps the groups together
  // at the top.
  lo->setRowStretch(4, 1);

  tsDadosEstaduais = PrdPaginaFilha(pcFiscal, "tsDadosEstaduais", QStringLiteral("Dados Estaduais"));
  auto* le = new QFormLayout(tsDadosEstaduais);
  le->addRow(QStringLiteral("Incentivo Fiscal (MS):"),
             PrdEdit(tsDadosEstaduais, "cINCENTIVOFISCALMS", dsChild, "INCENTIVOFISCALMS"));
}

// Call it after CriaPaginaFiscal: the button wiring near the end reaches into Tributos.Painel and
// TributosMun.Painel, which that method creates. Modulo may still be null here. The two combo
// lists then start without a dataset, and the click handlers look at Modulo when they run, not
// now.
void TfdProduto::CriaPaginasDetalhe()
{
  // Dados do contrato
  tsContrato = NovaPagina("tsContrato", QStringLiteral("Dados do contrato"));
  auto* fc = new QFormLayout(tsContrato);
  cCODTIP = PrdBusca(tsContrato, "cCODTIP", dsChild, "CODTIP", "TTIP", "CODTIP", "CODTIP;DESCRICAO");
  fc->addRow(QStringLiteral("Tipo para &Faturamento:"), cCODTIP);
  auto* periodico = new TQXSDBLookupComboBox(tsContrato);
  // LigaDetalhes finds this combo by its object name when the module's list has to be attached
  // later; renaming it here alone would leave the list empty.
  periodico->setObjectName(QStringLiteral("cEPERIODICO"));
  auto* dsPeriodico = new TQXSDataSource(this);
  dsPeriodico->SetDataSet(Modulo ? Modulo->LookTipoFaturamentoCnt : nullptr);
  periodico->SetListSource(dsPeriodico);
  periodico->SetKeyField(QStringLiteral("CODIGO"));
  periodico->SetListField(QStringLiteral("DESCRICAO"));
  periodico->SetDataSource(dsChild);
  periodico->SetDataField(QStringLiteral("EPERIODICO"));
  fc->addRow(QStringLiteral("Tipo de Faturamento:"), periodico);
  auto* relac =
      PrdBusca(tsContrato, "cIDPRODUTORELAC", dsChild, "IDPRODUTORELAC", "TPRD", "IDPRD", "CODIGOPRD;NOMEFANTASIA");
  // Products of other companies are kept out of the search, because the link stores just IDPRD and
  // no company next to it.
  relac->SetFilter(FiltroColigadaPrd());
  fc->addRow(QStringLiteral("Código Produto para Encargos :"), relac);

  // Estoque
  tsEstoque = NovaPagina("tsEstoque", QStringLiteral("&Estoque"));
  auto* le = new QVBoxLayout(tsEstoque);
  // The label and both searches share one container, so ConfiguraPaginasDetalhe can hide the whole
  // line with a single call.
  pnlGradeNumerada = new QWidget(tsEstoque);
  pnlGradeNumerada->setObjectName(QStringLiteral("pnlGradeNumerada"));
  auto* hg = new QHBoxLayout(pnlGradeNumerada);
  hg->setContentsMargins(0, 0, 0, 0);
  lGradeNumerada = new QLabel(QStringLiteral("Grade Numerada:"), pnlGradeNumerada);
  cCODGRD = PrdBusca(pnlGradeNumerada, "cCODGRD", dsChild, "CODGRD", "TGRD", "CODGRD", "CODGRD;DESCRICAO");
  // Edits the same CODGRD as the search before it, but lists the description first, so the grid
  // can be found by either its code or its name.
  cDESCGRD = PrdBusca(pnlGradeNumerada, "cDESCGRD", dsChild, "CODGRD", "TGRD", "CODGRD", "DESCRICAO;CODGRD");
  hg->addWidget(lGradeNumerada);
  hg->addWidget(cCODGRD, 1);
  hg->addWidget(cDESCGRD, 2);
  le->addWidget(pnlGradeNumerada);
  gbNiveisEstoque = PrdGrupo(tsEstoque, "gbNiveisEstoque", QStringLiteral("Níveis de Estoque"));
  auto* gn = new QGridLayout(gbNiveisEstoque);
  gn->addWidget(new QLabel(QStringLiteral("Mínimo"), gbNiveisEstoque), 0, 1);
  gn->addWidget(new QLabel(QStringLiteral("Máximo"), gbNiveisEstoque), 0, 2);
  gn->addWidget(new QLabel(QStringLiteral("Ponto de Pedido"), gbNiveisEstoque), 0, 3);
  // The level number serves as grid row and as suffix of control and field: for i = 2, row 2 holds
  // ESTOQUEMINIMO2, ESTOQUEMAXIMO2 and PONTODEPEDIDO2. Row 0 already holds the headings, so the
  // loop starts at 1.
  for (int i = 1; i <= 3; ++i) {
    const QByteArray n = QByteArray::number(i);
    gn->addWidget(new QLabel(QStringLiteral("Nível %1:").arg(i), gbNiveisEstoque), i, 0);
    gn->addWidget(PrdEdit(gbNiveisEstoque, "cESTOQUEMINIMO" + n, dsChild, "ESTOQUEMINIMO" + n), i, 1);
    gn->addWidget(PrdEdit(gbNiveisEstoque, "cESTOQUEMAXIMO" + n, dsChild, "ESTOQUEMAXIMO" + n), i, 2);
    gn->addWidget(PrdEdit(gbNiveisEstoque, "cPONTODEPEDIDO" + n, dsChild, "PONTODEPEDIDO" + n), i, 3);
  }
  le->addWidget(gbNiveisEstoque);
  // Goes into the page's layout right under the stock levels. ConfiguraPaginasDetalhe never shows
  // the two together, so they take turns in the same space.
  LocInfo = CriaGrade(tsEstoque, "LocInfo",
                      {{"CODFILIAL", "Filial"},
                       {"CODLOC", "Local"},
                       {"SALDFISMIN", "Estoque Mínimo"},
                       {"SALDOFISMAX", "Estoque Máximo"}});
  le->addStretch();

  // Custos
  tsCustos = NovaPagina("tsCustos", QStringLiteral("Custos"));
  auto* gc = new QGridLayout(tsCustos);
  // The order of this table is significant: the loop picks out entries 2 and 3 by index as the two
  // replacement-cost groups, whose titles the parameters can change. Inserting an entry before
  // them means adjusting those indexes.
  const struct {
    const char* Nome;
    const char* Titulo;
    const char* Valor;
    const char* Data;
  } custos[] = {{"gbCustoUnitario", "Custo Unitário", "CUSTOUNITARIO", "DTCUSTOUNITARIO"},
                {"gbCustoMedio", "Custo Médio", "CUSTOMEDIO", "DATACUSTOMEDIO"},
                {"gbCustoReposicao", "Custo de Reposição A", "CUSTOREPOSICAO", "DTULTIMACOMPRA"},
                {"gbCustoReposicaoB", "Custo de Reposição B", "CUSTOREPOSICAOB", "DTULTIMACOMPRAB"}};
  int n = 0;
  for (const auto& c : custos) {
    QGroupBox* g = PrdGrupo(tsCustos, c.Nome, QString::fromUtf8(c.Titulo));
    auto* f = new QFormLayout(g);
    f->addRow(QStringLiteral("Valor:"), PrdEdit(g, QByteArray("c") + c.Valor, dsChild, c.Valor));
    f->addRow(QStringLiteral("Data:"), PrdEdit(g, QByteArray("c") + c.Data, dsChild, c.Data));
    // Fills two columns row by row: n = 0 and 1 land in row 0, n = 2 in row 1 on the left, n = 3
    // in row 1 on the right. Row 2 stays free for the cost calculation group.
    gc->addWidget(g, n / 2, n % 2);
    if (n == 2)
      gbCustoReposicao = g;
    if (n == 3)
      gbCustoReposicaoB = g;
    ++n;
  }
  gbCalculoCusto = PrdGrupo(tsCustos, "gbCalculoCusto", QStringLiteral("Cálculo do Custo"));
  auto* fcc = new QVBoxLayout(gbCalculoCusto);
  auto* calculo = new TQXSDBLookupComboBox(gbCalculoCusto);
  // This name is also looked up by LigaDetalhes to attach the list when the module arrives after
  // the page is built.
  calculo->setObjectName(QStringLiteral("cTIPOCALCULOCUSTO"));
  auto* dsCalculo = new TQXSDataSource(this);
  dsCalculo->SetDataSet(Modulo ? Modulo->LookTipoCalculoCusto : nullptr);
  calculo->SetListSource(dsCalculo);
  calculo->SetKeyField(QStringLiteral("CODIGO"));
  calculo->SetListField(QStringLiteral("DESCRICAO"));
  calculo->SetDataSource(dsChild);
  calculo->SetDataField(QStringLiteral("TIPOCALCULOCUSTO"));
  fcc->addWidget(calculo);
  gc->addWidget(gbCalculoCusto, 2, 0, 1, 2);
  gc->setRowStretch(3, 1);

  // Clientes/Fornecedores
  tsCliFor = NovaPagina("tsCliFor", QStringLiteral("Clientes/&Fornecedores"));
  new QVBoxLayout(tsCliFor);
  Fornecedores = CriaGrade(tsCliFor, "PrdCfo",
                           {{"CODCFO", "Código"},
                            {"NOMEFANTASIA", "Nome Fantasia"},
                            {"NOME", "Nome"},
                            {"PERCENTFORNECIMENTO", "% Fornecimento"},
                            {"CODNOFORN", "Cód. no Cli./For."},
                            {"FATOREMBALAGEM", "Fator da Embalagem"},
                            {"ATIVO", "Ativo"},
                            {"VALOR", "Valor"},
                            {"DT_VALIDADE", "Data de Validade"},
                            {"NUM_CONTRATO", "Contrato"},
                            {"DESCONTO", "% Desconto"},
                            {"CODMOEDAPRECO", "Moeda"}});
  btnAgrupaCliFor = new QPushButton(QStringLiteral("Agrupa Cliente / Fornecedor"), tsCliFor);
  btnAgrupaCliFor->setObjectName(QStringLiteral("btnAgrupaCliFor"));
  // Added after CriaGrade so that the button sits below the grid.
  tsCliFor->layout()->addWidget(btnAgrupaCliFor);

  // Contabilidade
  tsContabilidade = NovaPagina("tsContabilidade", QStringLiteral("Conta&bilidade"));
  auto* lc = new QVBoxLayout(tsContabilidade);
  // Credits and debits show identical columns, so the list is kept in one place and passed to both
  // grids.
  const std::initializer_list<std::pair<const char*, const char*>> colunasConta = {
      {"CODCONTA", "Conta Contábil"}, {"DESCRICAO", "Descrição"},          {"CODFILIAL", "Filial"},
      {"CODDEPARTAMENTO", "Depto"},   {"PERCENTUAL", "Percentual"},        {"CODCCUSTO", "Centro de Custo"},
      {"CODHISTP", "Histórico"},      {"CLASSCONTA", "Classif. da Conta"}, {"COMPLHISTORICO", "Compl. Hist."}};
  lc->addWidget(new QLabel(QStringLiteral("Créditos Default"), tsContabilidade));
  Creditos = CriaGrade(tsContabilidade, "PrdCred", colunasConta);
  lc->addWidget(new QLabel(QStringLiteral("Débitos Default"), tsContabilidade));
  Debitos = CriaGrade(tsContabilidade, "PrdDeb", colunasConta);
  auto* linhaGer = new QWidget(tsContabilidade);
  auto* hger = new QHBoxLayout(linhaGer);
  hger->setContentsMargins(0, 0, 0, 0);
  hger->addWidget(new QLabel(QStringLiteral("Conta Gerencial Default:"), linhaGer));
  // Both account searches write the same pair of fields and differ in the column listed first. The
  // key includes the company because the account may belong to company 0 instead of the current
  // one, as the filter set in ConfiguraPaginasDetalhe allows; the code alone would not tell which.
  const auto gerencial = [this](TQXSLookupSearchKey* k, const char* Nome, const char* Lista) {
    k->setObjectName(QString::fromLatin1(Nome));
    k->SetListTableName(QStringLiteral("CGERENCIA"));
    k->SetKeyField(QStringLiteral("CODCOLIGADA;CODCONTA"));
    k->SetListField(QString::fromLatin1(Lista));
    k->NotFoundMessage = QStringLiteral("Registro não existente");
    k->SetDataSource(dsChild);
    k->SetDataField(QStringLiteral("CODCOLCONTAGER;CODCONTAGER"));
  };
  cGERCODCONTA = new TQXSLookupMaskSearchKey(linhaGer);
  gerencial(cGERCODCONTA, "cGERCODCONTA", "CODCONTA;DESCRICAO");
  // Assigned after the search is bound, so the set-up above cannot trigger it. The description
  // search has no such handler, since the mask concerns the code.
  cGERCODCONTA->OnChange = [this](QObject*) { RunGuarded([this] { cGERCODCONTAChange(); }); };
  cGERDESCRICAO = new TQXSLookupSearchKey(linhaGer);
  gerencial(cGERDESCRICAO, "cGERDESCRICAO", "DESCRICAO;CODCONTA");
  hger->addWidget(cGERCODCONTA, 1);
  hger->addWidget(cGERDESCRICAO, 2);
  lc->addWidget(linhaGer);

  // Similares
  tsSimilares = NovaPagina("tsSimilares", QStringLiteral("Similares"));
  new QVBoxLayout(tsSimilares);
  Similares = CriaGrade(tsSimilares, "PRDSimilar",
                        {{"CODIGOPRD", "Código"}, {"NOMEFANTASIA", "Nome Fantasia"}, {"DESCTIPOSIMILAR", "Status"}});

  // Funcionários/Responsáveis
  tsFuncionarios = NovaPagina("tsFuncionarios", QStringLiteral("Funcionários/Responsáveis"));
  new QVBoxLayout(tsFuncionarios);
  Funcionarios =
      CriaGrade(tsFuncionarios, "PrdVen",
                {{"CODVEN", "Código"}, {"NOME", "Nome"}, {"TIPOVENDEDOR", "Tipo"}, {"COMISSAO", "Comissão"}});

  // Campos Complementares: one row per field, the value typed below the list
  tsCompl = NovaPagina("tsCompl", QStringLiteral("Campos Comp&lementares"));
  auto* lcp = new QVBoxLayout(tsCompl);
  // Built by hand instead of with CriaGrade because these rows are not added or removed here, so
  // no button panel is wanted. Complementos.Painel stays null, and code that loops over the detail
  // pages must not assume a panel.
  Complementos.Fonte = new TQXSDataSource(this);
  Complementos.Fonte->setObjectName(QStringLiteral("dsTPrdCompl"));
  Complementos.Grade = new TQXSDBGrid(tsCompl);
  Complementos.Grade->setObjectName(QStringLiteral("dbgCompl"));
  Complementos.Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Complementos.Grade->SetDataSource(Complementos.Fonte);
  Complementos.Grade->AddColumn(QStringLiteral("FIELDNAMELONG"), QStringLiteral("Campo"));
  Complementos.Grade->AddColumn(QStringLiteral("VALUE"), QStringLiteral("Valor"));
  lcp->addWidget(Complementos.Grade, 1);
  auto* fv = new QFormLayout;
  // Bound to the same source as the grid, so it edits the VALUE of whichever row is selected above
  // it.
  cValorCompl = PrdEdit(tsCompl, "cValorCompl", Complementos.Fonte, "VALUE");
  fv->addRow(QStringLiteral("Valor:"), cValorCompl);
  lcp->addLayout(fv);

  // Grade Numerada
  tsGradeNumerada = NovaPagina("tsGradeNumerada", QStringLiteral("Grade Numerada"));
  auto* fg = new QFormLayout(tsGradeNumerada);
  fg->addRow(PrdCaixa(tsGradeNumerada, "cPRODUTOBASE", QStringLiteral("Produto Base"), dsChild, "PRODUTOBASE"));
  // The product's place in the numbered grid is shown but cannot be typed here. For "IDGRD" the
  // control is named cGrdIDGRD.
  for (const auto& [campo, titulo] :
       {std::pair{"IDGRD", "Grade:"}, std::pair{"CODLINHA", "Linha:"}, std::pair{"CODCOLUNA", "Coluna:"}}) {
    TQXSDBEdit* e = PrdEdit(tsGradeNumerada, QByteArray("cGrd") + campo, dsChild, campo);
    e->SetReadOnly(true);
    fg->addRow(QString::fromUtf8(titulo), e);
  }

  // Código de Barras
  tsCodigoBarras = NovaPagina("tsCodigoBarras", QStringLiteral("Códi&go de Barras"));
  new QVBoxLayout(tsCodigoBarras);
  CodigosEAN = CriaGrade(tsCodigoBarras, "CodigoEAN",
                         {{"CODIGO", "Código"}, {"DTCADASTRO", "Data Cadastramento"}, {"OBSERVACAO", "Observação"}});
  btnGeraEAN = new QPushButton(QStringLiteral("Gera código de barra EAN de uso interno"), tsCodigoBarras);
  btnGeraEAN->setObjectName(QStringLiteral("btnGeraEAN"));
  btnGeraEAN->setEnabled(false);
  tsCodigoBarras->layout()->addWidget(btnGeraEAN);

  // the buttons of the taxes and the accounting defaults
  Tributos.Painel->ButtonNew->SetOnClick([this] { RunGuarded([this] { NovoTributo(Tributos, true); }); });
  Tributos.Painel->ButtonEdit->SetOnClick([this] { RunGuarded([this] { NovoTributo(Tributos, false); }); });
  Tributos.Painel->ButtonDelete->SetOnClick([this] { RunGuarded([this] { ExcluiDetalhe(Tributos); }); });
  TributosMun.Painel->ButtonNew->SetOnClick([this] { RunGuarded([this] { NovoTributo(TributosMun, true); }); });
  TributosMun.Painel->ButtonEdit->SetOnClick([this] { RunGuarded([this] { NovoTributo(TributosMun, false); }); });
  TributosMun.Painel->ButtonDelete->SetOnClick([this] { RunGuarded([this] { ExcluiDetalhe(TributosMun); }); });
  // The lambdas copy the pointer g, not the loop variable. It points at a member of the form, so
  // it remains valid after the loop and for as long as the form lives.
  for (TGradeDetalhe* g : {&Creditos, &Debitos}) {
    g->Painel->ButtonNew->SetOnClick([this, g] { RunGuarded([this, g] { AbreConta(*g, true); }); });
    g->Painel->ButtonEdit->SetOnClick([this, g] { RunGuarded([this, g] { AbreConta(*g, false); }); });
    g->Painel->ButtonDelete->SetOnClick([this, g] { RunGuarded([this, g] { ExcluiDetalhe(*g); }); });
  }
  // suppliers, similar products, staff, bar codes and stock data in their own dialogs
  Fornecedores.Painel->ButtonNew->SetOnClick([this] { RunGuarded([this] { AbreFornProduto(Modulo, true); }); });
  // The lambda captures the form and reads Modulo at the click, so a module assigned after this
  // wiring is the one used.
  Fornecedores.Painel->ButtonEdit->SetOnClick([this] { RunGuarded([this] { AbreFornProduto(Modulo, false); }); });
  Fornecedores.Painel->ButtonDelete->SetOnClick([this] { RunGuarded([this] { ExcluiFornecedor(); }); });
  connect(btnAgrupaCliFor, &QPushButton::clicked, this, Guarded([this] { AbreGrupoCfoPrd(Modulo); }));
  // For this page and the three after it the form class comes back through R and C when the panel
  // asks for it. New and edit are left to the panel, and the loop below replaces just the delete
  // button.
  Similares.Painel->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    LigaPRDSimilar(this, Modulo, R, C);
  };
  Funcionarios.Painel->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    LigaPrdFunc(this, Modulo, R, C);
  };
  CodigosEAN.Painel->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    LigaCodigoEAN(this, Modulo, R, C);
  };
  LocInfo.Painel->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    LigaPrdLocInfo(this, Modulo, R, C);
  };
  for (TGradeDetalhe* g : {&Similares, &Funcionarios, &CodigosEAN, &LocInfo})
    g->Painel->ButtonDelete->SetOnClick([this, g] { RunGuarded([this, g] { ExcluiDetalhe(*g); }); });
}

// The pages' grids on the module's detail datasets (once the module is there).
void TfdProduto::LigaDetalhes()
{
  // Needs Modulo to be set, as it is used unchecked from here on, and the pages to be built.
  // Assigning a dataset does not open it; NovoTributo and AbreConta open theirs when needed.
  // NumSeries gets no dataset here.
  Tributos.Fonte->SetDataSet(Modulo->TTrbPrd);
  TributosMun.Fonte->SetDataSet(Modulo->TTrbMun);
  LocInfo.Fonte->SetDataSet(Modulo->qPrdLocInfo);
  Fornecedores.Fonte->SetDataSet(Modulo->qPrdCfo);
  Creditos.Fonte->SetDataSet(Modulo->TPrdCred);
  Debitos.Fonte->SetDataSet(Modulo->TPrdDeb);
  Similares.Fonte->SetDataSet(Modulo->qPRDSimilar);
  Funcionarios.Fonte->SetDataSet(Modulo->qPrdVen);
  CodigosEAN.Fonte->SetDataSet(Modulo->qCodigoEAN);
  // The complementary fields may be absent from the module; the grid is then left with no dataset.
  Complementos.Fonte->SetDataSet(Modulo->Complementos() ? Modulo->Complementos()->DataSet() : nullptr);
  // Fills in the lists that were bound while Modulo was null. A combo whose list source already
  // has a dataset is skipped, so running this again does no harm to it. A new combo of this sort
  // needs its own name in the chain below, and its list source must be a TQXSDataSource for the
  // cast to hold.
  for (QObject* o : findChildren<TQXSDBLookupComboBox*>())
    if (auto* c = qobject_cast<TQXSDBLookupComboBox*>(o); c && c->ListSource() && !c->ListSource()->DataSet()) {
      // the lists of the module were not there when the page was built
      if (c->objectName() == QLatin1String("cEPERIODICO"))
        static_cast<TQXSDataSource*>(c->ListSource())->SetDataSet(Modulo->LookTipoFaturamentoCnt);
      else if (c->objectName() == QLatin1String("cTIPOCALCULOCUSTO"))
        static_cast<TQXSDataSource*>(c->ListSource())->SetDataSet(Modulo->LookTipoCalculoCusto);
      else if (c->objectName() == QLatin1String("cTIPOCONTA"))
        static_cast<TQXSDataSource*>(c->ListSource())->SetDataSet(Modulo->LookTipoContaPrd);
    }
}

// Which pages and groups the company's parameters show.
void TfdProduto::ConfiguraPaginasDetalhe()
{
  // Without parameters the method returns at once and pages, titles and filters stay as they were
  // built.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p)
    return;
  MostraPagina(tsFiscal, p->NumMaxTribProd() > 0);
  pcFiscal->setCurrentWidget(tsTrbProduto);
  // Without the right the taxes remain visible but can't be changed. The grid is disabled along
  // with the panel, so no way into a row is left through either of them.
  const bool tributos = PodeAlterarTributos();
  Tributos.Painel->setEnabled(tributos);
  Tributos.Grade->setEnabled(tributos);
  TributosMun.Painel->setEnabled(tributos);
  TributosMun.Grade->setEnabled(tributos);
  MostraPagina(tsContrato, p->ContratosAtivo());
  MostraPagina(tsCliFor, p->UsaRelacProdForn());
  MostraPagina(tsContabilidade, p->IntegradoQXRatium());
  MostraPagina(tsSimilares, p->UsaPrdSimilar());
  MostraPagina(tsFuncionarios, p->TipoRespPrd() == 1);
  MostraPagina(tsGradeNumerada, p->GradeNumerada2D());
  MostraPagina(tsCodigoBarras, p->UsaCodigoEAN() != 0);
  // stock: the numbered grid, the stock per location or the stock levels
  const bool grade = p->UsaGradeNumerada() != 0;
  pnlGradeNumerada->setVisible(grade);
  // A blank name keeps the built-in label. Otherwise the company's own name is trimmed and given a
  // colon: " Tamanho " shows as "Tamanho:".
  if (!p->NomeGradeNumerada().trimmed().isEmpty())
    lGradeNumerada->setText(p->NomeGradeNumerada().trimmed() + u':');
  // Levels 1 to 3 mean stock data per location; any other value turns that off. With stock active
  // and level 2, the location grid shows and the stock levels are hidden even if
  // CadastraNiveisEstoque is on. With level 0 and that option on, the levels show instead.
  const int nivel = p->NivelLocInfo();
  const bool locInfo = p->EstoqueAtivo() && nivel >= 1 && nivel <= 3;
  LocInfo.Painel->setVisible(locInfo);
  LocInfo.Grade->setVisible(locInfo);
  const bool niveis = !locInfo && p->EstoqueAtivo() && p->CadastraNiveisEstoque();
  gbNiveisEstoque->setVisible(niveis);
  // The page appears if at least one of its three parts does, so the user never meets an empty
  // stock page.
  MostraPagina(tsEstoque, grade || locInfo || niveis);
  // Follows the level alone, not whether stock is active. LayoutPortugal shows these same controls
  // unconditionally, so whichever of the two methods runs last decides.
  cCODTIPOAPL->setVisible(nivel >= 1 && nivel <= 3);
  lCODTIPOAPL->setVisible(nivel >= 1 && nivel <= 3);
  if (!p->NomeTabelaTipoAplicacao().trimmed().isEmpty())
    lCODTIPOAPL->setText(p->NomeTabelaTipoAplicacao().trimmed() + u':');
  // costs
  MostraPagina(tsCustos, p->EstoqueAtivo() && p->EditaCustosNoCadastro());
  // Blank names keep the built-in titles. Here the name is a group title, so no colon is added.
  if (!p->NomeCustoReposicao().trimmed().isEmpty())
    gbCustoReposicao->setTitle(p->NomeCustoReposicao().trimmed());
  if (!p->NomeCustoReposicaoB().trimmed().isEmpty())
    gbCustoReposicaoB->setTitle(p->NomeCustoReposicaoB().trimmed());
  gbCalculoCusto->setVisible(p->UsarCalculoCustoProduto());
  // the management accounts offered: analytic ones of the company or of company 0
  const QString contas =
      QStringLiteral("( CODCOLIGADA = %1 OR CODCOLIGADA = 0) AND ANALITICA = 1").arg(CurrentCodColigada());
  // Both searches set the same fields, so they take the same filter; otherwise an account refused
  // by code could be chosen by description.
  cGERCODCONTA->SetFilter(contas);
  cGERDESCRICAO->SetFilter(contas);
}

// Runs on each change of the account code. Empty text leaves the current mask alone.
// FMascarandoGer is a member rather than a local so that its value is shared with a call nested
// inside this one, which can occur if changing the mask changes the text.
void TfdProduto::cGERCODCONTAChange()
{
  // an account shown takes the management accounts' mask
  const QString conta = cGERCODCONTA->Text().trimmed();
  if (!conta.isEmpty())
    TrocaMascaraPesquisa(cGERCODCONTA, MascaraContaGerencial(conta), FMascarandoGer);
}

bool TfdProduto::PodeAlterarTributos()
{
  // Either condition is enough. When there is no application object the supervisor test counts as
  // false, so the right alone decides.
  return UserHasRight(815, 5) || (QXSApplication() && QXSApplication()->IsSupervisor());
}

// ---------------------------------------------------------------------------
// The detail rows

void TfdProduto::NovoTributo(TGradeDetalhe& Pagina, bool Novo)
{
  // Puts the row into insert or edit, then lets TfdTrbPrd finish it. The dialog posts on Ok;
  // whatever is still pending when it closes is cancelled here, so no half-typed tax stays in the
  // dataset.
  TDataSet* d = Pagina.Fonte->DataSet();
  if (!d)
    return;
  if (!d->Active())
    d->Open();
  // There is no current row to change in an empty dataset; adding one is still allowed.
  if (!Novo && d->IsEmpty())
    return;
  if (Novo)
    d->Append();
  else
    d->Edit();
  // The kind of dialog is chosen by the address of Pagina, so callers must pass the form's own
  // member. A copy of TributosMun would compare unequal and bring up the product tax dialog,
  // without town or ISS fields.
  std::unique_ptr<TfdTrbPrd> dialogo(new TfdTrbPrd(this, d, &Pagina == &TributosMun));
  try {
    dialogo->ShowModal();
  } catch (...) {
    // Cancels before rethrowing, so the error still reaches the caller but the dataset is back to
    // browsing.
    if (PrdLinhaEmEdicao(d))
      d->Cancel();
    throw;
  }
  // After Ok the row is already posted and this does nothing. It matters when the window was
  // closed without either button.
  if (PrdLinhaEmEdicao(d))
    d->Cancel();
}

void TfdProduto::AbreConta(TGradeDetalhe& Pagina, bool Novo)
{
  TDataSet* contas = Pagina.Fonte->DataSet();
  if (!contas)
    return;
  // Both the accounts and TPrdRat must be open before the dialog is prepared, as it is given the
  // two together.
  for (TDataSet* d : {contas, static_cast<TDataSet*>(Modulo->TPrdRat)})
    if (!d->Active())
      d->Open();
  if (!Novo && contas->IsEmpty())
    return;
  // The dialog belongs to this method, which deletes it on the normal path and on the error path
  // alike.
  TfdContDlg* d = DialogoContabil();
  d->Prepara(contas, Modulo->TPrdRat, true, true, QStringLiteral("IDPRDCONT"), false, QStringLiteral("TIPO"), 0);
  // Appended after Prepara, so the dialog is set up while the accounts are still browsing. For an
  // existing account no Edit is called here, unlike in NovoTributo.
  if (Novo)
    contas->Append();
  try {
    d->ShowModal();
  } catch (...) {
    // The pending row is cancelled while the dialog still exists, then the dialog is deleted and
    // the error passed on.
    if (PrdLinhaEmEdicao(contas))
      contas->Cancel();
    delete d;
    Modulo->TPrdRat->SetFiltered(false);
    throw;
  }
  if (PrdLinhaEmEdicao(contas))
    contas->Cancel();
  delete d;
  // Credits and debits share TPrdRat, so a filter left on after one account would hide rows from
  // the next user of the dataset. The error path switches it off too.
  Modulo->TPrdRat->SetFiltered(false);
}

// Shared by the tax, accounting, similar product, staff, bar code and stock location pages. It
// does nothing when the dataset is missing, closed or empty.
void TfdProduto::ExcluiDetalhe(TGradeDetalhe& Pagina)
{
  TDataSet* d = Pagina.Fonte->DataSet();
  if (!d || !d->Active() || d->IsEmpty())
    return;
  // Anything but an explicit yes keeps the row, including closing the question.
  if (MessageDlg(QStringLiteral("Confirma exclusão ?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  d->Delete();
}

void TfdProduto::ExcluiFornecedor()
{
  TDataSet* d = Modulo ? Modulo->qPrdCfo : nullptr;
  if (!d || !d->Active() || d->IsEmpty())
    return;
  // EAbort is caught ahead of the general handler and passed on, so a deliberate abort does not
  // bring up the error message. Other failures are reported here and end the method, leaving the
  // product's state alone.
  try {
    d->Delete();
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    MessageDlg(QStringLiteral("Não foi possível excluir o fornecedor."), mtError, {mbOK});
    return;
  }
  // Once the supplier is gone the product itself goes into edit, so the form treats it as changed.
  // A product already being edited or inserted is left as it is, and with no product row there is
  // nothing to edit.
  if (Modulo->qPrd->State() == dsBrowse && !Modulo->qPrd->IsEmpty())
    Modulo->qPrd->Edit();
}

// Searches over tables this database does not hold stay closed.
void TfdProduto::FechaBuscasSemTabela()
{
  // With no module or no database there is nothing to check against, and the searches keep their
  // state.
  TDatabase* db = Modulo ? Modulo->qPrd->Database() : nullptr;
  if (!db)
    return;
  // The search is recursive, so the fields on nested tabs and groups are covered, and call it
  // after the pages are built so that they exist. Searches with no table name are passed over. A
  // closed search is not reopened by a later call.
  for (TQXSLookupSearchKey* k : findChildren<TQXSLookupSearchKey*>())
    if (!k->ListTableName().isEmpty() && !ExisteTabela(db, k->ListTableName())) {
      k->SetReadOnly(true);
      k->setEnabled(false);
      // The hint tells the user why the field does not respond.
      k->setToolTip(QStringLiteral("Tabela não disponível neste banco de dados."));
    }
}

// Portugal: no municipal or state tax data, no Brazilian fiscal groups; the payment
// condition, margin and type of application come first on "Outros Dados".
void TfdProduto::LayoutPortugal()
{
  if (!EhPortugal())
    return;
  // Hiding the tab keeps the page and its controls alive, so the grids and bindings set elsewhere
  // still have valid objects to work on.
  pcFiscal->setTabVisible(pcFiscal->indexOf(tsTrbMunicipio), false);
  pcFiscal->setTabVisible(pcFiscal->indexOf(tsDadosEstaduais), false);
  // The casts give the braced list a single element type; with mixed pointer types the loop would
  // not compile.
  for (QWidget* w :
       {static_cast<QWidget*>(gbProcedencia), static_cast<QWidget*>(gbMercosul), static_cast<QWidget*>(gbDadosFiscais),
        static_cast<QWidget*>(cTRIBUTACAOECF), static_cast<QWidget*>(lTRIBUTACAOECF)})
    w->setVisible(false);
  // Shown whatever the parameters say. For the type of application this has to come after
  // ConfiguraPaginasDetalhe, which would hide it again for a level outside 1 to 3.
  for (QWidget* w : {static_cast<QWidget*>(cCODCPG), static_cast<QWidget*>(lCODCPG),
                     static_cast<QWidget*>(cMARGEMBRUTALUCRO), static_cast<QWidget*>(lMARGEMBRUTALUCRO),
                     static_cast<QWidget*>(cCODTIPOAPL), static_cast<QWidget*>(lCODTIPOAPL)})
    w->setVisible(true);
  // the serial-number group at the top right, the optional dates next
  if (auto* g = qobject_cast<QGridLayout*>(tsOutros->layout())) {
    // removeWidget just frees the old cell; the group keeps its parent and contents and is then
    // placed at row 0, column 1. The dates panel moves the same way to row 1, column 0. If the
    // page's layout is not a grid, both stay where they were.
    g->removeWidget(gbNumSerie);
    g->addWidget(gbNumSerie, 0, 1, Qt::AlignTop);
    g->removeWidget(pnlDatasExtra);
    g->addWidget(pnlDatasExtra, 1, 0);
  }
}
