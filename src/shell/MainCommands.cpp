// The main window's menus, toolbars and the commands they run.
#include "FiltroUsuario.h"
#include "Main.h"
#include "QXSBDE.h"
#include "ModuloShell.h"
#include "PLMailForms.h"
#include "QXSApplication.h"
#include "QXSChild.h"
#include "QXSDebugDB.h"
#include "QXSGeneralForms.h"
#include "QXSHelp.h"
#include "QXSLoginControl.h"
#include "QXSMDIManager.h"
#include "QXSMsgForms.h"
#include "core/Exception.h"
#include "interop/HostedObjects.h"
#include "os/OsInfo.h"
#include "ui/ComponentTag.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtGui/QAction>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

namespace {

const QString kMsgUsuariosModulo = QStringLiteral(
    "Ainda não disponível: o cadastro de usuários chega com as janelas de usuários e perfis do módulo de estoque.");
const QString kMsgPerfisModulo = QStringLiteral(
    "Ainda não disponível: o cadastro de perfis chega com as janelas de usuários e perfis do módulo de estoque.");

const QString kMsgExclusivo =
    QStringLiteral("Acesso negado a esta opção exclusiva.\n\rFeche todas as janelas que estão abertas.");

// Marks the open movement view.
const char* const kVisaoMovimento = "QXVisaoMovimento";

enum TMainTipo {
  mtView,  // registry view, action, dialog: the target runs as registered
  mtExclusivo,  // exclusive dialog
  mtSozinho,  // lone dialog
  mtNenhum,  // no command
  mtCompras,  // movement views of the three classes
  mtVendas,
  mtTransf,
};

struct TMainItem {
  const char* Name;
  const char* Caption;
  int Tag;
  TMainTipo Tipo;
  const char* Target;
  bool Hidden;
};

struct TMainCompl {
  const char* Name;
  const char* Caption;
  int Tag;
  const char* Tabela;
  const char* Chaves;
  int Codigo;
  const char* Sistema;
  bool Hidden;
};

// clang-format off
const TMainCompl kMainCompl[] = {
    {"mnuCliForCompl", "Clientes / Fornecedores", 933, "FCFOCOMPL", "CODCOLIGADA;CODCFO", 5231, "F", false},
    {"mnuPrdCompl", "Produtos", 896, "TPRDCOMPL", "CODCOLIGADA;IDPRD", 5226, "T", false},
    {"mnuMovCompl", "Movimentos", 918, "TMOVCOMPL", "CODCOLIGADA;IDMOV", 5227, "T", false},
    {"mnuItemMovCompl", "Itens de Movimentos", 919, "TITMMOVCOMPL", "CODCOLIGADA;IDMOV;NSEQITMMOV", 5228, "T", false},
    {"mnuCntCompl", "Contratos", 920, "TCNTCOMPL", "CODCOLIGADA;IDCNT", 5229, "T", true},
    {"mnuItemCntCompl", "Itens de Contratos", 921, "TITMCNTCOMPL", "CODCOLIGADA;IDCNT;NSEQITMCNT", 5230, "T", true},
    {"mnuContatoCliForCompl", "Contatos de Clientes/Fornecedores", 961, "FCFOCONTATOCOMPL", "CODCOLIGADA;CODCFO;IDCONTATO", 5620, "F", false},
    {"mnuVenCompl", "Funcionários/Vendedores", 968, "TVENCOMPL", "CODCOLIGADA;CODVEN", 5233, "T", false},
    {"mnuLotePrd", "Lotes de Produto", 967, "TLOTEPRDCOMPL", "CODCOLIGADA;IDLOTE", 5622, "T", false},
    {"mnuRprCompl", "Representantes", 969, "TRPRCOMPL", "CODCOLIGADA;CODRPR", 5232, "T", false},
    {"mnuTraCompl", "Transportadora", 942, "TTRACOMPL", "CODCOLIGADA;CODTRA", 5621, "T", false},
    {"mnuPrdCfoCompl", "Produtos de Clientes/Fornecedores", 983, "TPRDCFOCOMPL", "CODCOLIGADA;IDPRD;CODCOLCFO;CODCFO", 5234, "T", true},
};

// Job kinds of the Server command, in registration order.
const char* const kMainJobs[][3] = {
    {"4", "Scheduler", "TJobScheduler"},
    {"5", "Inserção de Movimentos", "TJobInsereMovimento"},
    {"6", "Importação de cotação da web", "TJobImportaCotacao"},
    {"8", "Regeração de saldos e custos", "TJobRegeraSaldosECustos"},
    {"9", "Inserção de Cliente/Fornecedor", "TJobInsereCliFor"},
    {"3", "Inserção de Redução Z", "TJobInsereReducaoZ"},
    {"1", "Agrupamento de Lançamentos", "TJobGeraFinanceiro"},
    {"2", "Remove Movimentos Atulizados", "TJobRemoveMovimento"},
    {"10", "Importação Automática Arquivo XML", "TJobImportaAutomacao"},
    {"11", "Cancelamento de Movimentos", "TJobCancelaMovimento"},
    {"12", "Exportação Automática de Dados", "TJobExportaAutomacao"},
    {"1000", "Gerador de Relatórios", "TRelatJob"},
    {"13", "Recontabilização de Movimentos Regerados", "TJobRecontabilizacaoMov"},
};

// Help contexts of the main window's items.
const struct { const char* Name; int Context; } kMainHelp[] = {
    {"mnuPrd", 5467}, {"mnuLoc", 5468}, {"mnuCfo", 5469}, {"mnuFab", 5470}, {"mnuRpr", 5471}, {"mnuFun", 5472},
    {"mnuTra", 5475}, {"mnuTabAux", 5476}, {"mnuUnd", 5477}, {"mnuCPg", 5478}, {"mnuMen", 5493}, {"mnuTcf", 5495},
    {"mnuGrade", 5496}, {"mnuGradeNumerada2D", 5497}, {"mnuSegmento", 5498}, {"mnuClassMov", 5499},
    {"mnuMotivos", 5500}, {"mnuTipoEntrega", 5501}, {"mnuGrupoFaturamento", 5504}, {"mnuTabCla", 5505},
    {"mnuTb1Fat", 5506}, {"mnuTb2Fat", 5506}, {"mnuTb3Fat", 5506}, {"mnuTb4Fat", 5506}, {"mnuTb5Fat", 5506},
    {"mnuTb2Flx", 5507}, {"mnuTb3Flx", 5507}, {"mnuTb4Flx", 5507}, {"mnuTb5Flx", 5507}, {"mnuEvC", 5516},
    {"mnuMovimentos", 5518}, {"mnuCotacoesPrd", 5519}, {"mnuCompras", 5520}, {"mnuVendas", 5521},
    {"mnuTransf", 5522}, {"mnuImportacoes", 5540}, {"mnuImportarArquivosTexto", 5541},
    {"mnuIntegracaoPontoVenda", 5544}, {"mnuExportarDadosCadastrais", 5545}, {"mnuIntegracaoParceiro", 5546},
    {"mnuImportarDadosVendas", 5547}, {"mnuNFeServico", 5549}, {"mnuExportacaoRPS", 5549},
    {"mnuImportacaoNFe", 5549}, {"mnuParametrosGeraisTabelas", 5554}, {"mnuParametrosContasAReceber", 5555},
    {"mnuParametrosTiposdeMovimentos", 5556}, {"mnuParametrosContratos", 5557},
    {"mnuParametrosRessuprimento", 5558}, {"mnuParmTabro", 5559}, {"mnuParametrosInventario", 5561},
    {"mnuRegerarSaldosCustos", 5562}};
// clang-format on

}  // namespace

void TMainform::ConfiguraMenus()
{
  CriaMenus();
  CriaBarras();
  TfQXSMDI::ConfiguraMenus();
}

void TMainform::CriaMenus()
{
  auto add = [this](QMenu* Menu, std::initializer_list<TMainItem> Rows) {
    for (const TMainItem& r : Rows) {
      const QString target = QString::fromUtf8(r.Target);
      QAction* a = AddItem(Menu, QString::fromUtf8(r.Name), QString::fromUtf8(r.Caption), r.Tag,
                           r.Tipo == mtNenhum ? QString() : target);
      SetMenuItemHidden(a, r.Hidden);
      switch (r.Tipo) {
      case mtExclusivo: SetTarget(a, target, [this, target] { ExecutaExclusivo(target); }); break;
      case mtSozinho: SetTarget(a, target, [this, target] { ExecutaSozinho(target); }); break;
      case mtCompras: SetTarget(a, target, [this] { AbreVisaoMovimento(QStringLiteral("1")); }); break;
      case mtVendas: SetTarget(a, target, [this] { AbreVisaoMovimento(QStringLiteral("2")); }); break;
      case mtTransf: SetTarget(a, target, [this] { AbreVisaoMovimento(QStringLiteral("3")); }); break;
      default: break;
      }
    }
  };
  auto menu = [this](QMenu* Parent, const char* Name, const char* Caption, int Tag, bool Hidden = false) {
    QMenu* m = AddMenu(Parent, QString::fromUtf8(Name), QString::fromUtf8(Caption), Tag);
    SetMenuItemHidden(m->menuAction(), Hidden);
    return m;
  };
  const QString mov = ServicoModulo::CriaVisaoMovimento;
  const QByteArray movTarget = mov.toUtf8();
  const char* const tmov = movTarget.constData();

  // Cadastros: the frame's menu with the module registries in front of "Globais"
  QMenu* cad = Menu(QStringLiteral("mnuCadastros"));
  QMenu* m = cad;
  // clang-format off
  add(m, {{"mnuCfo", "C&lientes / Fornecedores", 810004000, mtView, "FinCFOAction", false},
          {"mnuPrd", "&Produtos/Serviços", 809002000, mtView, "EstPrdAction", false},
          {"NaturezaOramentriaFinanceira2", "Natureza Orçamentária Financeira", 8766311, mtView, "MovTbOrcamentoAction", false},
          {"CavaletesFixosLocalizaesDiversas1", "Localizações Diversas", 5756626, mtView, "TfvCavFixo", false},
          {"mnuCPg", "&Condições de Pagamento", 815001000, mtView, "MovCpgAction", false},
          {"mnuFab", "&Fabricantes", 809001000, mtView, "TfvFabricMd", false},
          {"mnuFun", "&Vendedores", 815001070, mtView, "TfvFunc", false},
          {"mnuLoc", "&Locais de Estoque", 809001040, mtView, "EstLocAction", false},
          {"mnuMen", "&Mensagens", 815001150, mtView, "TfvMens", false},
          {"mnuMotivos", "M&otivos de Cancelamento", 890, mtView, "TfvMotivo", false},
          {"mnuMotivodeReferencia", "Motivos de Referência", 815001080, mtView, "TfvMotivoRef", false},
          {"mnuRpr", "&Representantes", 815001030, mtView, "TfvRepres", false},
          {"mnuStatusLotePrd", "Status do Lote do Produto", 809001050, mtView, "TfvStatusloteprd", false},
          {"mnuTipodeDocumento", "Tipo de Documento", 810006000, mtView, "FinTDOAction", false},
          {"mnuTra", "&Transportadoras", 815001050, mtView, "MovTraAction", false},
          {"mnuUnd", "&Unidades de Medida", 809001120, mtView, "TfvUnidadeExt", false},
          {"iposdeAtendimento1", "Tipos de Atendimento", 0, mtView, "TfvTipoAtendimentos", false}});
  Item(QStringLiteral("mnuPrd"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
  QMenu* rochas = menu(m, "RochasOrnamentais1", "Rochas Ornamentais", 0);
  add(rochas, {{"ClassificaodeMaterial1", "Classificação de Material", 0, mtView, "TfvClassificacao", false},
               {"FrentesdeExtrao1", "Frentes de Extração", 0, mtView, "TfvFrente", false},
               {"mnuTb4Fat", "Materiais", 809001090, mtView, "TfvTabFat4", false},
               {"iposdeAcabamento1", "Tipos de Acabamento (Marmoraria)", 0, mtView, "TfvTipoAcabamento", false},
               {"ipodePea1", "Tipo de Peça", 0, mtView, "TfvTipoPeca", false}});
  add(m, {{"Cotaes1", "Cotações", 0, mtView, "TfvCotaMoeda", false}});
  QMenu* trib = menu(m, "mnuTabelasTributacao", "Tabelas de Tributação", 978, true);
  add(trib, {{"mnuNat", "&Naturezas de Operação", 820, mtView, "TfvMDNatureza", false},
             {"mnuTrb", "&Tributos", 829, mtView, "TfvMDTributo", false},
             {"mnuTrbECF", "Tributação Cupom Fiscal", 815001060, mtView, "TfvTrbECF", false},
             {"mnuReducaoZ", "Redução &Z", 976, mtView, "TfvReducaoZ", false},
             {"mnuCupomFiscal", "&Cupom Fiscal", 1000, mtView, "TfvCupomFiscal", false},
             {"mnuRegiao", "Região", 811001004, mtView, "TfvReg", false},
             {"mnuIRRF", "IRRF", 810009000, mtView, "TfvIRRF", false},
             {"mnuInssPJ", "INSS/PJ", 815001020, mtView, "TfvINSSExt", false}});
  QMenu* aux = menu(m, "mnuTabAux", "Tabelas Au&xiliares", 822, true);
  add(aux, {{"mnuTcf", "Ti&pos de Cliente/Fornecedor", 810007000, mtView, "TfvTipoCFExt", false},
            {"mnuGrade", "&Grade Numerada", 809001010, mtView, "TfvGrd", false},
            {"mnuGradeNumerada2D", "Grade Numerada por Produto", 987, mtView, "TfvGradeNumerada", false},
            {"mnuSegmento", "&Segmento", 884, mtView, "TfvSegm", false},
            {"mnuClassMov", "Cl&assificações de Movimento", 885, mtView, "TfvClassMov", false},
            {"mnuTipoEntrega", "Tipo de E&ntrega", 891, mtView, "TfvTipoEntrega", false},
            {"mnuFormaPagamento", "Meio de Pagamento", 815001170, mtView, "TfvFormaPagamento", false},
            {"mnuMunicipio", "Mu&nicípio", 811001001, mtView, "TfvMDMunicipio", true},
            {"mnuPessoa", "Pessoa", 930, mtView, "TfvPessoaMD", false},
            {"mnuPontoVenda", "Ponto de &Venda", 935, mtView, "TfvPontoVenda", false},
            {"mnuGrupoCF", "&Grupo Cliente/Fornecedor", 809001140, mtView, "TfvGrupoCF", false},
            {"mnuEsquemaExportacao", "Esquema de Exportação", 973, mtView, "TfvLoteEsquema", false},
            {"mnuGrupoFaturamento", "Grupo de Faturamento", 809001030, mtView, "TfvGrupoFaturamento", false},
            {"mnuVeiculos", "&Veículos", 815001090, mtNenhum, "", true}});
  // the municipality check: the wizard opens only when something is inconsistent
  SetTarget(AddItem(aux, QStringLiteral("mnuValidacaodeMunicpios"), QStringLiteral("Validação de Municípios"), 0),
            QStringLiteral("TfTBdConvMunicipio"),
            [this] { ExecutaHandler(QStringLiteral("mnuValidacaodeMunicpiosClick")); });
  QMenu* cla = menu(m, "mnuTabCla", "Ta&belas de Classificação", 823);
  add(cla, {{"mnuTb1Fat", "Tabela de Classificação 1", 809001060, mtView, "TfvTabFat1", false},
            {"mnuTb2Fat", "Tabela de Classificação 2", 809001070, mtView, "TfvTabFat2", false},
            {"mnuTb3Fat", "Tabela de Classificação 3", 809001080, mtView, "TfvTabFat3", false},
            {"mnuTb5Fat", "Tabela de Classificação 5", 809001100, mtView, "TfvTabFat5", false},
            {"mnuTb2Flx", "Tabela Opcional 2", 810008200, mtView, "TfvTabOp2Ext", false},
            {"mnuTb3Flx", "Tabela Opcional 3", 810008300, mtView, "TfvTabOp3Ext", false},
            {"mnuTb4Flx", "Tabela Opcional 4", 810008400, mtView, "TfvTabOp4Ext", false},
            {"mnuTb5Flx", "Tabela Opcional 5 ", 810008500, mtView, "TfvTabOp5Ext", false}});
  // clang-format on
  QMenu* complementares = menu(m, "mnuCamposCompl", "Campos Complementares", 895);
  for (const TMainCompl& c : kMainCompl) {
    QAction* a = AddItem(complementares, QString::fromUtf8(c.Name), QString::fromUtf8(c.Caption), c.Tag);
    // the fields of tables of modules not here stay off the menu
    a->setVisible(!c.Hidden);
    const QString name = a->objectName();
    SetTarget(a, ServicoModulo::CamposComplementares, [this, name] { AbreCamposComplementares(name); });
  }
  add(m, {{"mnuEvC", "E&ventos Contábeis", 21312231, mtView, "TfvEventContExt", false},
          {"EditorSQL1", "Editor SQL", 0, mtView, "TfvConsSQL", false}});
  // "Globais" goes last; the frame's items of it that lead to the module's views
  if (QAction* globais = Item(QStringLiteral("Globais1"))) {
    cad->removeAction(globais);
    cad->addAction(globais);
  }
  const char* const globais[][2] = {
      {"mnuMoedas", "TfvMoeda"},  {"mnuDepartamentos", "TfvDeptoMD"}, {"mnuCentrosdeCustos", "TfvCCustoMD"},
      {"mnuBancos", "TfvBancos"}, {"mnuUsuarios", "TfvUserMD"},       {"mnuPerfil", "TfvPerfilMD"}};
  for (const auto& g : globais)
    SetTarget(Item(QString::fromLatin1(g[0])), QString::fromLatin1(g[1]));
  // the branches with their default accounting, where the module registered them
  if (IsMenuTargetRegistered(QStringLiteral("TfvMDFilial")))
    SetTarget(Item(QStringLiteral("mnuFiliais")), QStringLiteral("TfvMDFilial"));
  SetMissingReason(QStringLiteral("mnuUsuarios"), kMsgUsuariosModulo);
  SetMissingReason(QStringLiteral("mnuPerfil"), kMsgPerfisModulo);

  // Movimentos, Estoque, Ofertas
  QMenu* sistema = Menu(QStringLiteral("mnuRelatorios"));
  auto topo = [&](const char* Name, const char* Caption, int Tag, bool Hidden = false) {
    QMenu* t = menu(nullptr, Name, Caption, Tag, Hidden);
    // the module menus stand before the frame's reports menu
    mmnuPrincipal->removeAction(t->menuAction());
    mmnuPrincipal->insertAction(sistema->menuAction(), t->menuAction());
    return t;
  };
  // clang-format off
  m = topo("mnuMovimentos", "&Movimentos", 0);
  add(m, {{"mnuCotacoesPrd", "&Cotações - Compras", 887, mtView, "TfvCotacao", false},
          {"mnuCompras", "Compras e Outras &Entradas", 802, mtCompras, tmov, false},
          {"mnuVendas", "Vendas e Outras Saídas", 803, mtVendas, tmov, false},
          {"mnuTransf", "Transferências  e Ajustes de Estoque", 804, mtTransf, tmov, false},
          {"NotaFiscalEletrnica1", "Nota Fiscal Eletrônica", 0, mtView, "FisNfeEstadualAction", false},
          {"GerarMovimentoEntradaparaBlocosApp1", "Gerar Movimento de Entrada para Blocos  (Blocara App)", 0, mtView, "TfvApp", false}});
  m = topo("mnuOfertas", "Ofertas", 0, true);
  add(m, {{"Ofertas1", "Ofertas", 0, mtView, "Trivax.Export.frmVenda", false}});
  m = topo("mnuEstoque", "&Estoque", 0);
  add(m, {{"Geral1", "Blocos/Chapas/Recortados", 34534345, mtView, "TfvEstoqueCustom", false},
          {"CaixasRecortados1", "Caixas (Recortados) - Consulta", 0, mtView, "TfvCaixas", false},
          {"CavaletesExportao1", "Cavaletes (Exportação)", 131177656, mtView, "TfvCavaletes", false},
          {"ExcluirLotesSemVnculo1", "Excluir Lotes Desvinculados (Geral)", 99771013, mtView, "TfvLotesDes", false},
          {"ExcluirLotesDesvinculadosPorUsurio1", "Excluir Lotes Desvinculados (Por Usuário)", 0, mtView, "TfvLotesDes.PorUsuario", false},
          {"mnuRegerarSaldosCustos", "Regerar Saldos e Custos de Produtos", 886, mtView, "EstRegerarSaldosECustosProcAction", false},
          {"FichaFinanceira1", "Ficha Físico-Financeira", 9120, mtView, "EstRelFichaEstoqueProcAction", false},
          {"InventriodeChapas1", "Inventário de Chapas (Código de Barras)", 0, mtView, "TfvInventarioChapas", false},
          {"BaixadeResduosdeChapas1", "Baixa de Resíduos de Chapas", 991100332, mtView, "TfrmBaixaResiduo", false}});

  // hidden module menus: named actions
  m = topo("mnuOperacoes", "&Operações", 111411, true);
  QMenu* s = menu(m, "mnuOperacoesContabilidade", "Contabilidade", 0);
  add(s, {{"mnuOpCtbLancamentos", "Lançamentos", 0, mtView, "CtbLanIntegradoAction", false},
          {"mnuOpCtbLotes", "Lotes", 0, mtView, "CtbLoteAction", false},
          {"mnuOpCtbEscrituracoes", "Escriturações Contábeis", 0, mtView, "CtbEscrituracaoAction", false},
          {"mnuOpCtbManad", "MANAD", 0, mtView, "CtbManadAction", false},
          {"mnuOpCtbFcont", "FCONT", 0, mtView, "CtbFCONTProcAction", false},
          {"mnuOpCtbSaldo", "Consulta Saldo de Conta Contábil", 0, mtView, "CtbConsultaSaldoContaAction", false}});
  s = menu(m, "mnuOperacoesFiscal", "Fiscal", 0);
  add(s, {{"mnuOpFisSped", "SPED Fiscal", 0, mtView, "FisSpedFiscalAction", false}});
  s = menu(m, "mnuOperacoesFinanceiro", "Financeiro", 0);
  add(s, {{"mnuOpFinLancamentos", "Lançamentos Financeiros", 0, mtNenhum, "", false},
          {"mnuOpFinExtratos", "Extratos", 0, mtView, "FinXCXAction", false}});
  // an item without a command runs nothing once its menu shows
  SetUnavailable(QStringLiteral("mnuOpFinLancamentos"), QStringLiteral("Comando sem janela associada."));
  m = topo("mnuFinanceiro", "Financeiro", 3111333, true);
  add(m, {{"mnuFinBancos", "Bancos/Agências", 0, mtView, "FinBancoAction", false},
          {"mnuFinConta", "Conta Corrente", 0, mtView, "FinContaAction", false},
          {"mnuFinCaixa", "Contas Caixa", 0, mtView, "FinCxaAction", false},
          {"mnuFinIRRF", "Códigos da Receita", 0, mtView, "FinIRRFAction", false},
          {"mnuFinMeios", "Meios de Pagamento", 0, mtView, "MovFormaPagtoAction", false},
          {"mnuFinMoedas", "Moedas e Índices", 0, mtView, "FinMoedaAction", false},
          {"mnuFinNatureza", "Natureza Orçamentária Financeira", 0, mtView, "MovTbOrcamentoAction", false},
          {"mnuFinTCF", "Tipo de Cliente/Fornecedor", 0, mtView, "FinTCFAction", false},
          {"mnuFinTDO", "Tipo de Documento", 0, mtView, "FinTDOAction", false},
          {"mnuFinCFO", "Clientes / Fornecedores", 0, mtView, "FinCFOAction", false},
          {"mnuFinLan", "Lançamentos Financeiros", 0, mtView, "FinLanAction", false},
          {"mnuFinXCX", "Extratos de Caixa", 0, mtView, "FinXCXAction", false},
          {"mnuFinFat", "Faturas", 0, mtView, "FinFatAction", false},
          {"mnuFinFluxo", "Fluxo de Caixa", 0, mtView, "FinFluxoCaixa2003Action", false}});
  m = topo("mnuContabilidade", "Contabilidade", 0, true);
  add(m, {{"PlanodeContasContbil1", "Plano de Contas Contábil", 0, mtView, "CtbContaAction", false},
          {"mnuCtbParalelo", "Plano de Contas Paralelo", 0, mtView, "CtbParaleloAction", false},
          {"mnuCtbGerencial", "Plano de Contas Gerencial", 0, mtView, "CtbGerenciaAction", false},
          {"CentrosdeCusto1", "Centros de Custo", 0, mtView, "CtbCCustoAction", false},
          {"mnuCtbHistoricos", "Históricos Padrão", 0, mtView, "CtbHistPAction", false},
          {"mnuCtbQualificacao", "Qualificação de Assinantes", 0, mtView, "CtbQualificacaoAssinanteAction", false},
          {"mnuCtbLotes", "Lotes", 0, mtView, "CtbLoteAction", false},
          {"mnuCtbLan", "Lote Oficial / Lançamentos Contábeis", 0, mtView, "CtbLanAction", false},
          {"tteste1", "SPED Contábil", 0, mtView, "CtbSpedContabilProcessAction", false}});
  m = topo("mnuFiscal", "Fiscal", 2111333, true);
  add(m, {{"mnuFisCFOP", "CFOP", 0, mtView, "FisNaturezaAction", false},
          {"mnuFisTributos", "Tributos", 0, mtView, "FisTributoAction", false},
          {"mnuFisEntrada", "Lançamentos Fiscais Entrada", 0, mtView, "FisLancFiscalEntradaAction", false},
          {"mnuFisSaida", "Lançamentos Fiscais Saída", 0, mtView, "FisLancFiscalSaidaAction", false},
          {"mnuFisSped", "SPED Fiscal", 0, mtView, "FisSpedFiscalAction", false}});
  m = topo("mnuRH", "RH", 0, true);
  add(m, {{"mnuRHFuncionarios", "Funcionários", 0, mtView, "FopFuncAction", false},
          {"mnuRHFuncoes", "Funções", 0, mtView, "FopFuncaoAction", false},
          {"mnuRHEventos", "Eventos", 0, mtView, "FopEventoAction", false}});
  s = menu(m, "mnuRHPonto", "Ponto", 0);
  add(s, {{"mnuRHHorarios", "Horários", 0, mtView, "PtoActionHorario", false}});
  add(m, {{"mnuRHRecalcular", "Recalcular Folha", 0, mtView, "FopRecalcularFolhaActionProc", false}});
  m = topo("mnuIntegracoes", "&Integrações", 878978);
  s = menu(m, "mnuIntMovimentos", "Movimentos", 0);
  add(s, {{"mnuIntEntradas", "Entradas", 0, mtView, "MovMovimentoMDIComprasEntradasAction", false},
          {"mnuIntSaidas", "Saídas", 0, mtView, "MovMovimentoMDIVendasFaturamentoAction", false},
          {"mnuIntAjustes", "Ajustes / Outros", 0, mtView, "MovMovimentoMDITransferenciaOutrosAction", false},
          {"mnuIntTipoMov", "Tipo de Movimento", 0, mtView, "MovTmvAction", false}});
  add(m, {{"mnuIntGerador", "Gerador de Relatórios", 0, mtView, "RptReportsAction", false}});
  s = menu(m, "mnuIntCustom", "Custom", 0);
  add(s, {{"mnuIntLotes", "Lotes", 0, mtView, "CstLOTEPRDCOMPLAction", false},
          {"mnuIntCavaletes", "Cavaletes", 0, mtView, "CstCAVALETEAction", false},
          {"mnuIntOrdens", "Ordens de Produção", 0, mtView, "CstORDEMAction", false},
          {"mnuIntCambio", "Contrato de Cambio", 0, mtNenhum, "", false},
          {"Testador1", "Testador", 0, mtNenhum, "", false}});
  SetCommand(QStringLiteral("Testador1"), [this] { TestadorClick(); });
  // the action tester is a developer command, as the debug ones
  SetComponentTag(Item(QStringLiteral("Testador1")), -1);
  AtualizaItem(Item(QStringLiteral("Testador1")));
  SetUnavailable(QStringLiteral("mnuIntCambio"), MsgComandoSemFuncao);

  // utilities of the frame
  m = Menu(QStringLiteral("mnuUtilitarios"));
  add(m, {{"mnuSelecionarExercicio", "Selecionar E&xercício Fiscal", 965, mtExclusivo, "TfdMDSelExercicio", true}});
  QMenu* imp = menu(m, "mnuImportacoes", "&Importações / Exportações", 857, true);
  add(imp, {{"mnuIN68", "Instruções &Normativas", 893, mtView, "TfmcIN68", false}});
  QMenu* pv = menu(m, "mnuIntegracaoPontoVenda", "Integração com Ponto de Venda", 937);
  add(pv, {{"mnuExportarDadosCadastrais", "Exportação de Dados", 938, mtExclusivo, "TfdExportacaoDados", false},
           {"mnuIntegracaoParceiro", "Exportação de Dados (Parceiro)", 974, mtExclusivo, "TfdEsquemaExportacao", false},
           {"mnuImportarDadosVendas", "Importação de Dados", 939, mtExclusivo, "TfdImportacaoDados", false}});
  add(m, {{"mnuImportarListaPrecoCliForProdutos", "Importar Lista de Preços de Cli/For por Produtos", 984, mtExclusivo, "TFdImportaPrecoCliForPrd", false}});
  QMenu* nfe = menu(m, "mnuNFeServico", "NF-e ", 994);
  add(nfe, {{"mnuExportacaoRPS", "Exportação de RPS", 995, mtSozinho, "TformNFeServico", false},
            {"mnuImportacaoNFe", "Importação de NF-e", 996, mtSozinho, "TformRetornoNFe", false}});

  // reports and settings
  add(Menu(QStringLiteral("mnuRelatorios")), {{"Planilha1", "Planilhas", 87731100, mtView, "ExecutePlanilha", false}});
  m = Menu(QStringLiteral("mnuParametros"));
  QMenu* princ = menu(m, "mnuPrincipais", "Principais", 0, true);
  add(princ, {{"mnuParametrosContasAReceber", "Financeiro", 874, mtExclusivo, "TfdParamPcn", false},
              {"mnuParametrosContratos", "&Contratos", 876, mtNenhum, "", true},
              {"mnuParametrosRessuprimento", "Ressuprimento", 955, mtNenhum, "", true},
              {"mnuParametrosCotacoes", "C&otações", 888, mtNenhum, "", true},
              {"mnuParmTabro", "&Fiscal", 929, mtNenhum, "", true},
              {"mnuParametrosInventario", "Inven&tário", 990, mtNenhum, "", true},
              {"FrentedeLoja1", "Frente de Loja", 941, mtView, "TfdParFrenteLoja", true}});
  add(m, {{"mnuParametrosGeraisTabelas", "&Gerais", 873, mtExclusivo, "TfdParFat", true},
          {"mnuExercicio", "Exercício Fiscal", 966, mtView, "TfvMDExercicio", false},
          {"ParmetrosIntegraoNet1", "Tipo de Movimento (Win 32)", 0, mtNenhum, "", false},
          {"mnuParametrosTiposdeMovimentos", "Tipos de Movimentos (.Net)", 815001040, mtView, "QXSParamsWizardAction", false},
          {"ParmetrosAdicionais1", "Parâmetros Adicionais", 9997334, mtView, "TfParamAd", false},
          {"FrmulaVisual1", "Fórmula Visual", 0, mtView, "GlbWorkflowAction", false}});
  // the optional tables of the financial module follow its parameters at once
  SetTarget(Item(QStringLiteral("mnuParametrosContasAReceber")), QStringLiteral("TfdParamPcn"), [this] {
    ExecutaExclusivo(QStringLiteral("TfdParamPcn"));
    for (int codigo = 115; codigo <= 118; ++codigo)
      AdaptaMenu(codigo);
  });
  SetTarget(Item(QStringLiteral("ParmetrosIntegraoNet1")), QStringLiteral("TfvTipoMov"),
            [this] { ParmetrosIntegraoNet1Click(); });
  SetTarget(Item(QStringLiteral("mnuParametrosTiposdeMovimentos")), QStringLiteral("QXSParamsWizardAction"),
            [this] { mnuParametrosTiposdeMovimentosClick(); });
  QMenu* meta = menu(m, "Metadados1", "Metadados", 0);
  add(meta, {{"Projeto1", "Projeto", 0, mtView, "GlbMdProjetoAction", false},
             {"abelas1", "Tabelas", 0, mtView, "GlbMdTabelaAction", false},
             {"Relacionamentos1", "Relacionamentos", 0, mtView, "GlbMdRelacionamentoAction", false},
             {"BusinessModel1", "Business Model", 0, mtView, "GlbMdNegocioAction", false},
             {"Forms1", "Forms", 0, mtView, "GlbMdApresentacaoAction", false},
             {"ipodeDados1", "Tipo de Dados", 0, mtNenhum, "", false}});
  SetUnavailable(QStringLiteral("ipodeDados1"), MsgComandoSemFuncao);
  add(m, {{"GerenciadordeJobs1", "Gerenciador de Jobs", 0, mtView, "QXSActionJob", false}});
  add(Menu(QStringLiteral("mnuSegurancao")),
      {{"PermissesparaTiposdeMovimento1", "Permissões para Tipos de Movimento", 0, mtView, "MovUsrTMvAction", false}});
  m = Menu(QStringLiteral("mnuOpcoes"));
  add(m, {{"ConsultasSQL1", "Consultas SQL", 55456343, mtView, "GlbConsSqlAction", false},
          {"Frmulas1", "Fórmulas", 9822012, mtView, "GlbFormulaAction", false},
          {"mnuImportarArquivosTexto", "Importar Dados", 864, mtExclusivo, "TfDImpExp", false},
          {"ConverterparaBaseTeste1", "Converter para Base Teste", 0, mtView, "GlbActionProcTestBaseConverter", true},
          {"ContabilizaoOffline1", "Contabilização Offline", 0, mtNenhum, "", false}});
  // the version news of the program take the place of the frame's
  if (QAction* novidades = Item(QStringLiteral("Novidadesdaverso1")))
    novidades->setVisible(false);
  add(Menu(QStringLiteral("mnuAjuda")), {{"NovidadesdaVerso1", "Novidades da Versão", 0, mtView, "TfVersao", false}});
  // clang-format on
  SetCommand(QStringLiteral("ContabilizaoOffline1"), [] {
    ShowMessage(QStringLiteral("Contabilização Offline não está disponível nesta instalação."));
    ShowMessage(QStringLiteral("Os movimentos são contabilizados ao serem salvos."));
  });

  // the Server item registers the job kinds each time its submenu opens
  if (QMenu* server = Menu(QStringLiteral("mnuServer"))) {
    server->menuAction()->setVisible(false);
    connect(server, &QMenu::aboutToShow, this, Guarded([this] { mnuServerClick(); }));
  }
}

void TMainform::CriaBarras()
{
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(32, 32));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  if (auto* box = qobject_cast<QBoxLayout*>(layout()))
    box->insertWidget(0, ToolBar1);
  auto botao = [this](QToolBar* Bar, const char* Name, const char* Caption, const QString& Target,
                      std::function<void()> Command = {}) {
    auto* a = new QAction(QString::fromUtf8(Caption), this);
    a->setObjectName(QString::fromUtf8(Name));
    Bar->addAction(a);
    if (Target.isEmpty())
      connect(a, &QAction::triggered, this, Guarded([Command] { Command(); }));
    else
      SetTarget(a, Target, std::move(Command));
    return a;
  };
  auto clica = [this](const char* ItemName) {
    return [this, ItemName] {
      if (QAction* a = Item(QString::fromLatin1(ItemName)))
        a->trigger();
    };
  };
  const QString mov = ServicoModulo::CriaVisaoMovimento;
  botao(ToolBar1, "btnSelecionarEmpresa", "Selecionar Empresa", QString(), [this] { mnuSelecionarColigadaClick(); });
  botao(ToolBar1, "btnSair", "Sair do Sistema", QString(), [this] { Close(); });
  ToolBar1->addSeparator();
  botao(ToolBar1, "btnClifor", "Clientes/Fornededores", QStringLiteral("FinCFOAction"));
  botao(ToolBar1, "btnProduto", "Produtos/Serviços", QStringLiteral("EstPrdAction"));
  botao(ToolBar1, "btnTransportador", "Transportador", QStringLiteral("MovTraAction"));
  botao(ToolBar1, "btnCotacao", "Cotações", QStringLiteral("TfvCotaMoeda"));
  botao(ToolBar1, "btnAtendimentos", "Atendimentos ao Cliente (CRM)", QStringLiteral("TfvAtendimentos"));
  botao(ToolBar1, "btnEntradas", "Movimentos de Entrada", mov, [this] { AbreVisaoMovimento(QStringLiteral("1")); });
  botao(ToolBar1, "btnSaidas", "Movimentos de Saída", mov, [this] { AbreVisaoMovimento(QStringLiteral("2")); });
  botao(ToolBar1, "btnTransferencias", "Movimentos de Tranferência e Ajustes", mov,
        [this] { AbreVisaoMovimento(QStringLiteral("3")); });
  botao(ToolBar1, "btnGerador", "Gerador de Relatórios", QStringLiteral("GeradorRelatorios"),
        clica("mnuGeradorRelatorios"));
  botao(ToolBar1, "btnGraficos", "Gráficos", QStringLiteral("GlbGraficoAction"), [this] {
    try {
      ExecutaAction(QStringLiteral("GlbGraficoAction"));
    } catch (const EAbort&) {
      throw;
    } catch (const Exception&) {
      throw Exception(QStringLiteral("Não foi possível executar a action \"GlbGraficoAction\""));
    }
  });
  botao(ToolBar1, "btnPlanilhas", "Planilhas", QStringLiteral("ExecutePlanilha"));
  botao(ToolBar1, "btnBI", "BI - Business Inteligence", QStringLiteral("TfvCube"), clica("mnuCubosPivora"));
  botao(ToolBar1, "btnUsuarios", "Usuários", QStringLiteral("TfvUserMD"));
  botao(ToolBar1, "btnPerfil", "Perfil de Usuário", QStringLiteral("TfvPerfilMD"));
  SetMissingReason(QStringLiteral("btnUsuarios"), kMsgUsuariosModulo);
  SetMissingReason(QStringLiteral("btnPerfil"), kMsgPerfisModulo);
  botao(ToolBar1, "btnCalculadora", "Calculadora", QStringLiteral("Calculadora"));

  ToolBarNU = new QToolBar(this);
  ToolBarNU->setObjectName(QStringLiteral("ToolBarNU"));
  ToolBarNU->hide();
  if (auto* box = qobject_cast<QBoxLayout*>(layout()))
    box->insertWidget(1, ToolBarNU);
  const struct {
    const char* Name;
    const char* Item;
    int Tag;
  } nu[] = {{"btnMovCompras", "mnuCompras", 802},
            {"btnMovVendas", "mnuVendas", 803},
            {"btnMovTransf", "mnuTransf", 804},
            {"btnPrd", "mnuPrd", 815},
            {"btnCfo", "mnuCfo", 817}};
  for (const auto& b : nu) {
    QAction* item = Item(QString::fromLatin1(b.Item));
    QAction* a = botao(ToolBarNU, b.Name, "", item ? item->property("QXTarget").toString() : QString(), clica(b.Item));
    a->setText(item ? item->text().remove(QLatin1Char('&')) : QString());
    SetComponentTag(a, b.Tag);
  }
}

void TMainform::MDICtrlHelpContext()
{
  TfQXSMDI::MDICtrlHelpContext();
  for (const auto& h : kMainHelp)
    if (QAction* a = Item(QString::fromLatin1(h.Name)))
      SetComponentHelpContext(a, h.Context);
}

// ---------------------------------------------------------------------------

void TMainform::ExecutaAction(const QString& Name) { RunTarget(Name); }

void TMainform::AbreVisaoMovimento(const QString& Classe)
{
  static const struct {
    const char* Classe;
    int Tag;
    const char* Mensagem;
  } classes[] = {
      {"1", 802, "Não existem tipos de movimentos analíticos para Compras/Entradas."},
      {"2", 803, "Não existem tipos de movimentos analíticos para Vendas/Faturamento."},
      {"3", 804, "Não existem tipos de movimentos analíticos para Transferências/Outros."},
  };
  for (const auto& c : classes) {
    if (Classe != QLatin1String(c.Classe))
      continue;
    const QString padrao = (Classe == QLatin1String("3") ? QStringLiteral("%") : Classe) + QStringLiteral(".%.%");
    TForm* view = nullptr;
    for (QMdiSubWindow* sub : MdiClient->subWindowList())
      if (sub->widget() && sub->widget()->property(kVisaoMovimento).toBool())
        view = qobject_cast<TForm*>(sub->widget());
    if (!view) {
      QObject* made =
          CallModuleService(ServicoModulo::CriaVisaoMovimento, {QVariant::fromValue<QObject*>(this)}).value<QObject*>();
      view = qobject_cast<TForm*>(made);
      if (!view)
        throw Exception(MenuTargetMissingHint(ServicoModulo::CriaVisaoMovimento));
      view->setProperty(kVisaoMovimento, true);
    }
    QPointer<TForm> guard(view);
    const bool segue =
        CallModuleService(ServicoModulo::PreparaVisaoMovimento,
                          {QVariant::fromValue<QObject*>(view), Classe, padrao, QString::fromUtf8(c.Mensagem)}, true)
            .toBool();
    if (!segue || !guard)
      return;
    view->Tag = c.Tag;
    if (auto* child = qobject_cast<TfQXSChild*>(view))
      child->ShowChild();
    else
      view->Show();
    return;
  }
}

namespace {
// Runs Body under the hourglass; the cursor comes back however Body ends.
void MainComAmpulheta(const std::function<void()>& Body)
{
  Screen->SetCursor(crHourGlass);
  try {
    Body();
  } catch (...) {
    Screen->SetCursor(crDefault);
    throw;
  }
  Screen->SetCursor(crDefault);
}

// Warns and answers true while any window is open.
bool MainRecusaExclusivo(QMdiArea* Mdi)
{
  if (Mdi->subWindowList().isEmpty())
    return false;
  Screen->SetCursor(crDefault);
  MessageDlg(kMsgExclusivo, mtWarning, mbOK);
  return true;
}
}  // namespace

void TMainform::ExecutaExclusivo(const QString& Target)
{
  MainComAmpulheta([&] {
    if (MainRecusaExclusivo(MdiClient))
      return;
    VerificaJanelas();
    RunTarget(Target);
  });
}

void TMainform::ExecutaSozinho(const QString& Target)
{
  MainComAmpulheta([&] {
    VerificaJanelas();
    RunTarget(Target);
  });
}

void TMainform::AbreCamposComplementares(const QString& ItemName)
{
  for (const TMainCompl& c : kMainCompl)
    if (ItemName == QLatin1String(c.Name)) {
      CallModuleService(ServicoModulo::CamposComplementares,
                        {QString::fromLatin1(c.Tabela), QString::fromLatin1(c.Chaves).split(QLatin1Char(';')), c.Codigo,
                         QString::fromLatin1(c.Sistema), QString(), 0, 1, 0});
      return;
    }
}

void TMainform::mnuServerClick()
{
  for (const auto& j : kMainJobs)
    CallModuleService(ServicoModulo::RegistraTipoJob,
                      {QString::fromUtf8(j[0]), QString::fromUtf8(j[1]), QString::fromUtf8(j[2])});
  CallModuleService(ServicoModulo::PreparaJobsModulo);
  CallModuleService(ServicoModulo::LiberaObjetosJobs);
}

void TMainform::TestadorClick()
{
  QString nome;
  if (InputQuery(QStringLiteral("Teste de action:"), QStringLiteral("Digite o nome da action:"), nome))
    ExecutaAction(nome);
}

void TMainform::ParmetrosIntegraoNet1Click()
{
  if (MainRecusaExclusivo(MdiClient))
    return;
  // the view enables them again when it closes
  RunTarget(QStringLiteral("TfvTipoMov"));
  for (const char* n : {"mnuMovimentos", "btnMovCompras", "btnMovVendas", "btnMovTransf"})
    if (QAction* a = Item(QString::fromLatin1(n)))
      a->setEnabled(false);
}

void TMainform::mnuParametrosTiposdeMovimentosClick()
{
  if (MainRecusaExclusivo(MdiClient))
    return;
  ExecutaAction(QStringLiteral("QXSParamsWizardAction"));
}

namespace {

enum TMainHandlerTipo { mhTarget, mhExclusivo, mhSozinho, mhVisaoMovimento, mhProprio };

struct TMainHandler {
  const char* Nome;
  TMainHandlerTipo Tipo;
  const char* Target;
};

// clang-format off
const TMainHandler kMainHandlers[] = {
    {"mnuAtualizarStatusClick", mhProprio, "Tfdmstatus"},
    {"mnuGerarBaixadeContaTrabalhoClick", mhExclusivo, "TfdGerarCTrabalho"},
    {"mnuReajusteCntClick", mhSozinho, "TfdReajusteCnt"},
    {"mnuConsultarControleOrcamentarioClick", mhProprio, ""},
    {"mnuConsultarLanAbertoClick", mhTarget, "TfdPesquisaLanAberto"},
    {"mnuValidacaodeMunicpiosClick", mhProprio, "TfTBdConvMunicipio"},
    {"NfeEstadual1Click", mhTarget, "FisNfeEstadualAction"},
    {"Adicionais1Click", mhTarget, "QXSPartsAction"},
    {"PlanodeContasContbil1Click", mhTarget, "CtbContaAction"},
    {"CentrosdeCusto1Click", mhTarget, "CtbCCustoAction"},
    {"N45451Click", mhTarget, "MovContabilidadeAction"},
    {"ContabilizarMovimentos1Click", mhTarget, "MovMovContabilizarMovAction"},
    {"tteste1Click", mhTarget, "CtbSpedContabilProcessAction"},
    {"MovimentoCopi1Click", mhTarget, "MovMovEntradaIndustrializacaoAction"},
    {"CONTABULI1Click", mhTarget, "CtbContabilizacaoAction"},
    {"CadastrodeProdutosServios1Click", mhTarget, "EstPrdAction"},
    {"Produtos1Click", mhTarget, "EstPrdAction"},
    {"CadastrodeClientesFornecedores1Click", mhTarget, "FinCFOAction"},
    {"PerodosdeApurao1Click", mhTarget, "FisPeriodoSNAction"},
    {"CadastrodePas1Click", mhTarget, "FisPaisAction"},
    {"Grficos1Click", mhTarget, "GlbGraficoAction"},
    {"Image1Click", mhTarget, "TfvTransp"},
    {"Image3Click", mhVisaoMovimento, "1"},
    {"Image5Click", mhVisaoMovimento, "3"},
    {"Image7Click", mhTarget, "TfvCliForExt"},
    {"Image8Click", mhTarget, "TfvProdServ"},
    {"Materiais1Click", mhTarget, "TfvMateriais"},
    {"EscriturarLanamentos1Click", mhTarget, "TfvLotTabro"},
    {"StatusIUC1Click", mhTarget, "TfvStatusIUC"},
    {"Image1DblClick", mhProprio, ""},
    {"Image6DblClick", mhProprio, ""},
    {"Image2Click", mhTarget, "GeradorRelatorios"},
    {"PaineldeVendas1Click", mhTarget, "Trivax.Rochas.vLotes"},
    {"IUCIntefacenicadeVendas1Click", mhTarget, "Trivax.Export.frmVenda"},
    {"contaClick", mhProprio, ""},
};
// clang-format on

}  // namespace

QStringList TMainform::NomesHandlers()
{
  QStringList out;
  for (const TMainHandler& h : kMainHandlers)
    out << QString::fromLatin1(h.Nome);
  return out;
}

void TMainform::ExecutaHandler(const QString& Nome)
{
  for (const TMainHandler& h : kMainHandlers) {
    if (Nome != QLatin1String(h.Nome))
      continue;
    const QString target = QString::fromLatin1(h.Target);
    switch (h.Tipo) {
    case mhTarget: RunTarget(target); return;
    case mhExclusivo: ExecutaExclusivo(target); return;
    case mhSozinho: ExecutaSozinho(target); return;
    case mhVisaoMovimento: AbreVisaoMovimento(target); return;
    case mhProprio: break;
    }
    if (Nome == QLatin1String("mnuAtualizarStatusClick")) {
      if (MessageDlg(QStringLiteral("Confirma atualizar status dos movimentos ?"), mtConfirmation, mbYes | mbNo) !=
          mrYes)
        return;
      MainComAmpulheta([&] { RunTarget(target); });
    } else if (Nome == QLatin1String("mnuConsultarControleOrcamentarioClick")) {
      const IParametrosModulo* par = ParametrosModulo();
      RunTarget(par && par->ControlarOrcamentoNovo() ? QStringLiteral("MovConsultaOrcamentoAction")
                                                     : QStringLiteral("TfdEscolheTabelaOrcada"));
    } else if (Nome == QLatin1String("mnuValidacaodeMunicpiosClick")) {
      if (CallModuleService(ServicoModulo::MunicipiosInconsistentes, {}, false).toBool())
        RunTarget(target);
      else
        ShowMessage(QStringLiteral("Não há inconsistência no cadastro de municípios."));
    } else if (Nome == QLatin1String("Image1DblClick")) {
      mnuSelecionarColigadaClick();
    } else if (Nome == QLatin1String("Image6DblClick")) {
      Close();
    } else if (Nome == QLatin1String("contaClick")) {
      contaClick();
    }
    return;
  }
  throw Exception(MenuTargetMissingHint(Nome));
}

QString TMainform::PreencheZeros(const QString& Texto, int Tamanho)
{
  return Texto.size() >= Tamanho ? Texto : QString(Tamanho - Texto.size(), QLatin1Char('0')) + Texto;
}

QString TMainform::LinhaFinanceiro(const QString& Pasta, const QStringList& Argumentos, const QString& Alias,
                                   const QString& Usuario, const QString& Senha, int CodColigada)
{
  QString chave;
  for (const QString& a : Argumentos)
    if (a.compare(QLatin1String("/INTEGRADO"), Qt::CaseInsensitive) == 0)
      chave = QStringLiteral("/INTEGRADO ");
  const QString params = chave + QStringLiteral("ALIAS=\"") + Alias + QStringLiteral("\" USER=\"") + Usuario +
                         QStringLiteral("\" PASSWORD=\"") + Senha + QStringLiteral("\" COLIGADA=") +
                         QString::number(CodColigada);
  return Pasta + QStringLiteral("Financeiro.exe ") + params;
}

void TMainform::contaClick()
{
  QString pasta = QxProgramDir();
  if (!pasta.endsWith(QLatin1Char('/')))
    pasta += QLatin1Char('/');
  const QString programa = pasta + QStringLiteral("Financeiro.exe ");
  if (!QFileInfo::exists(programa.trimmed()))
    throw Exception(QStringLiteral("Módulo Financeiro não encontrado !") + programa);
  auto* login = dynamic_cast<TLoginControl*>(LoginControl());
  const QString linha =
      LinhaFinanceiro(pasta, QCoreApplication::arguments(), Union->AliasName, login ? login->LoggedUser : QString(),
                      login ? login->LoggedPassword : QString(), QXSApplication()->GetCodColigada());
  QStringList args = QProcess::splitCommand(linha);
  if (!args.isEmpty()) {
    const QString prog = args.takeFirst();
    QProcess::startDetached(prog, args, pasta);
  }
  throw EAbort();
}

bool TMainform::ExecAndWait(const QString& FileName, const QString& Params, int)
{
  QProcess p;
  p.setWorkingDirectory(QFileInfo(FileName).absolutePath());
  p.setProgram(FileName);
  p.setArguments(QProcess::splitCommand(Params));
  p.start();
  if (!p.waitForStarted())
    return false;
  p.waitForFinished(-1);
  return true;
}

// ---------------------------------------------------------------------------

namespace {
// The menu target Name shows the open form of class T or a new one.
template <class T> void MainRegistraJanela(const char* Name)
{
  RegisterMenuTarget(QString::fromLatin1(Name), [] {
    T* f = nullptr;
    ShowFormByClass(f, false);
  });
}
}  // namespace

void RegistraMain()
{
  // the report generator's restriction of a table is the user's restriction filter
  RegisterModuleService(ServicoModulo::FiltroRestricaoUsuario, [](const QVariantList& A) -> QVariant {
    QString clausula;
    GetFiltroRestricaoUsuario(A.value(0).toString(), false, A.value(2).toString(), clausula, A.value(1).toString());
    return clausula;
  });
  RegisterMenuTarget(QStringLiteral("TfvSendMail"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvSendMail), FormClassOf<TfvSendMail>(), false); });
  MainRegistraJanela<TfdMail>("TfdMail");
  MainRegistraJanela<TfEnviaMsg>("TfEnviaMsg");
  MainRegistraJanela<TfMsgRcv>("TfMsgRcv");
  MainRegistraJanela<TfdDebugDB>("TfdDebugDB");
  // the named actions of the formulas and stored SQL lists open the lists of this program
  for (const auto& [acao, janela] :
       {std::pair{"GlbFormulaAction", "TfvFormulas"}, {"GlbConsSqlAction", "TfvConsSQL"}}) {
    const QString alvo = QString::fromLatin1(janela);
    RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QString::fromLatin1(acao), [alvo](const THostedCall&) {
      TfQXSMDI::RunTarget(alvo);
      return QVariant();
    });
  }
}
