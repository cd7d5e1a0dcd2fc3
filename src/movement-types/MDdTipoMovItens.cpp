// The pages "Itens", "Tabelas" and "Tributos".
#include "MDdTipoMov.h"
#include "QXDBBinCheckLst.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

// Builds the page from top to bottom in call order. A Grupo call is closed by its own FimGrupo,
// and controls created in between belong to that group, so a missing FimGrupo would shift all that
// follows. Groups 200 and 201 share their numbers with the "Utilizar Desconto" and "Utilizar
// Despesa" boxes further down, so a number changed in one place has to be changed in the other.
void TfdTipoMov::MontaItensIdentificacao(QWidget*)
{
  Grupo(QString(), 200);
  Edit("Nome do Desconto:", "TITMTMV.NOMEDESCIT");
  Escolha("Tipo do Desconto:", "TITMTMV.TIPODESCIT", "LookDescDesp");
  Caixa("Afeta Desc. do Mov.", "TITMTMV.DESCITAFETAMOV");
  Edit("Desconto Máximo para Produto (%):", "TITMTMV.DESCMAXIMOIT");
  Edit("Desconto Máximo para Serviço (%):", "TITMTMV.DESCMAXIMOITSERVICO");
  // Created disabled, and nothing else on this page enables it.
  Caixa("Copia perc.de desconto do produto para item", "TTMVEXT.COPIAPERCENTDESCPRD")->setEnabled(false);
  FimGrupo();
  Grupo(QString(), 201);
  Edit("Nome da Despesa:", "TITMTMV.NOMEDESPIT");
  Escolha("Tipo da Despesa:", "TITMTMV.TIPODESPIT", "LookDescDesp");
  Caixa("Afeta Desp. do Mov.", "TITMTMV.DESPITAFETAMOV");
  Caixa("Incluir valor do desconto para cálculo da despesa", "TITMTMV.USADESCONTOPARADESPESA");
  FimGrupo();
  Caixa("Utilizar Desconto", "TITMTMV.USADESCIT", 200);
  Caixa("Utilizar Despesa", "TITMTMV.USADESPIT", 201);
  Caixa("Visualizar apenas produtos relacionados com o Cliente / Fornecedor", "TITMTMV.USARELACPRODFORN");
  Grupo("Edição de Itens");
  Edit("Nº máx. de itens:", "TITMTMV.NUMEROMAXIMOIT");
  Escolha("Código do Produto:", "TITMTMV.QUALCODIGOIT", "LookCodProduto");
  // This group is nested in "Edição de Itens", which is why two FimGrupo calls follow the service
  // limit.
  Grupo(QString(), 0, true);
  Edit("Nº máx. de produtos:", "TITMTMV.NUMEROMAXIMOITPRODUTO");
  Caixa("Consistir nº máximo por produto e serviço", "TITMTMV.CONSISTIRMAXPRODESERV");
  // No column is passed here, so the member pointer and the object name are the ways to reach this
  // edit later.
  eMaximoServicos = Edit("Nº máx. de serviços:", nullptr, 0, true);
  eMaximoServicos->setObjectName(QStringLiteral("eMaximoServicos"));
  FimGrupo();
  FimGrupo();
  // Two identical groups that differ in the digit at the end of caption and columns: n = 2 gives
  // "Valor Opcional 2" with TTMVEXT.CODVALOROPFRM2, USAVALOROPFRM2 and NOMEVALOROPFRM2.
  for (int n = 1; n <= 2; ++n) {
    Grupo(QStringLiteral("Valor Opcional %1").arg(n));
    // The byte array made by toLatin1 is a temporary that lives until the end of this statement.
    // The pointer from constData is therefore good for the duration of the call and must not be
    // stored in a variable beforehand.
    Busca("Fórmula Valor Opcional:", QStringLiteral("TTMVEXT.CODVALOROPFRM%1").arg(n).toLatin1().constData(),
          "GFORMULA", "CODIGO", "CODIGO;TITULO");
    Escolha("Tipo de uso Valor Opcional:", QStringLiteral("TTMVEXT.USAVALOROPFRM%1").arg(n).toLatin1().constData(),
            "LookUsoValorOpItm");
    Edit("Nome do Valor Opcional:", QStringLiteral("TTMVEXT.NOMEVALOROPFRM%1").arg(n).toLatin1().constData());
    FimGrupo();
  }
  Caixa("Habilita Recurso de Anexar Imagens", "TITMTMV.ZPERMITEANEXO");
  Busca("Fórmula para Calcular Quantidade do Item ", nullptr, "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Opcoes("Natureza Orçamentária Financeira:", "TTMVEXT.EDICAOTBORCAMENTOIT", {"N=Não Edita", "E=Edita"});
}

// Mixes helper calls with one group built by hand: the price sources are check boxes that all
// belong to the single column TITMTMV.BUSCARPRECOEM, so they are created, registered and connected
// here instead of through Caixa.
void TfdTipoMov::MontaItensPrecos(QWidget* P)
{
  Grupo(QString())->setObjectName(QStringLiteral("gbPrecoTotal"));
  Escolha(QString(), "TITMTMV.ALTERAPRECOUNIT", "LookAlteraPreco");
  FimGrupo();
  auto* g = new QGroupBox(QStringLiteral("Buscar Preco Em"), P);
  g->setObjectName(QStringLiteral("gbBuscarPrecoEm"));
  g->setToolTip(QStringLiteral("Para atribuição automática deve-se escolher apenas um único preço."));
  auto* grade = new QGridLayout(g);
  // The order is the order on screen, while the number is the bit of the source and is independent
  // of it: "Preço 5" stands eighth but has bit 4. Bits 11 and 12 have no box. Moving a line
  // changes the layout alone; changing a number changes which bit the box stands for.
  const std::pair<const char*, int> fontes[] = {
      {"Preço 1", 0},
      {"Preço 2", 1},
      {"Preço 3", 2},
      {"Preço 4", 3},
      {"Custo de Rep. A", 6},
      {"Custo Médio Local", 5},
      {"Custo Unitário", 8},
      {"Preço 5", 4},
      {"Custo do Mov. Relac.", 17},
      {"Custo de Rep. B", 7},
      {"Custo Rep. A Geral", 9},
      {"Custo Rep. B Geral", 10},
      {"Func./Filial/CCusto", 13},
      {"Fórmula de Preço 1", 14},
      {"Fórmula de Preço 2", 15},
      {"Cliente/Fornecedor", 16},
      {"Última Compra", 18},
      {"Grupo Cliente/Forn", 19},
      {"Última Compra na Filial", 20},
      {"Custo Médio Geral", 21},
      {"Custo Médio Filial", 22},
  };
  int i = 0;
  for (const auto& [texto, bit] : fontes) {
    // The captions are UTF-8 literals with accents, hence fromUtf8.
    auto* c = new QCheckBox(QString::fromUtf8(texto), g);
    c->setObjectName(QStringLiteral("cbPreco%1").arg(bit));
    // The bit travels with the box as a property, so a handler that receives just the box can tell
    // which source it stands for.
    c->setProperty("Bit", bit);
    // Fills three columns row by row: "Custo do Mov. Relac." has i = 8 and lands in row 2, column
    // 2. The 21 sources give seven full rows.
    grade->addWidget(c, i / 3, i % 3);
    // The clicked signal comes from the user's action and not from setChecked, so ticking boxes
    // from code while a record is shown does not run BuscarPrecoClick.
    connect(c, &QCheckBox::clicked, this, Guarded([this, c] { BuscarPrecoClick(c); }));
    BuscarPrecoEm << c;
    ++i;
  }
  FForm->addRow(g);
  // The group stands for the column as a whole, so it is entered by hand in the control map and in
  // the column list under the same name. Both entries are needed to keep the two in step.
  FControles.insert(QStringLiteral("TITMTMV.BUSCARPRECOEM"), g);
  FColunas << QStringLiteral("TITMTMV.BUSCARPRECOEM");
  Caixa("Aceitar Preço Zero", "TITMTMV.ACEITAPRECOZERO");
  Caixa("Desconsiderar preço do movimento de origem", "TTMV.PRECOMOVGERPED");
  Caixa("Editar Preço Total", "TITMTMV.EDITAPRECOTOTIT");
  Grupo("Edição do Preço");
  Escolha("Edição do Preço", "TITMTMV.EDICAOPRECO", "LookEditaMostraNao");
  FimGrupo();
  Grupo("Preço de Tabela");
  Escolha("Preço de Tabela", "TTMVEXT.PRECOTABELA", "LookAlteraPrecoTabela");
  FimGrupo();
  Opcoes("Recalcular preço obtido por fórmula:", "TITMTMV.IGNORARFRMPRECONOCALCULO",
         {"0=Recalcular somente quando a cond. de pagamento é alterada", "1=Nunca Recalcular",
          "2=Recalcular sempre ao recalcular movimento"});
}

// The four small groups 1500, 300, 301 and 302 are created before the boxes that carry the same
// numbers. The boxes appear in another order than the groups, so go by the number and not by the
// position when adding a pair.
void TfdTipoMov::MontaItensOutrosDados(QWidget*)
{
  Grupo(QString(), 1500);
  Escolha("Escolha da Comissão:", "TITMTMV.CARREGACOMISSAOPRD", "LookComissao");
  FimGrupo();
  Grupo(QString(), 300);
  Busca("Mensagem Default:", "TITMTMV.CODMENIT", "TMEN", "CODMEN", "CODMEN;DESCRICAO");
  FimGrupo();
  Grupo(QString(), 301);
  Edit("Nome Campo:", "TITMTMV.NOMECAMPOLIVREIT");
  FimGrupo();
  Grupo(QString(), 302);
  Busca("Tributo de Ordenação:", "TITMTMV.TRBORDENACAO", "DTRIBUTO", "CODTRB", "CODTRB;DESCRICAO");
  FimGrupo();
  Caixa("Editar Mensagem", "TITMTMV.USAMENSAGEMIT", 300);
  Caixa("Editar Campo Livre", "TITMTMV.USACAMPOLIVREIT", 301);
  Caixa("Ordenar por Alíquota", "TITMTMV.USAORDENARALIQ", 302);
  Caixa("Carrega comissão produto", "TITMTMV.USACOMISSAOPRD", 1500);
  Escolha("Integração Contratos:", "TITMTMV.EDITACNT", "LookIntegrCnt");
  Grupo(QString());
  Caixa("Agrupar Itens repetidos", "TITMTMV.AGRUPARITENSINCLUSAO");
  Caixa("Editar Histórico", "TITMTMV.EDITAHISTORIT");
  Caixa("Editar Cond. Pagtº", "TITMTMV.EDITACONDPGTOIT", 0, true);
  Caixa("Validar Múltiplo na Qtde", "TITMTMV.USAMULTIPLOPRD");
  Caixa("Visualizar Qtde Original", "TITMTMV.USAQTDEORIGINAL");
  Caixa("Consiste quantidade a maior", "TITMTMV.CONSISTEQTDMAIOR");
  Caixa("Cadastrar quantidade na unidade do pedido", "TITMTMV.QTDRECEBIDAUNDPEDIDO");
  Caixa("Utilizar produto composto", "TITMTMV.HABILITAPRDCOMPOSTO");
  Caixa("Cadastrar Cliente/Fornecedor do Produto Automaticamente", "TITMTMV.GERARTPRDCFOAUTO");
  Caixa("Permitir Item Repetido", "TITMTMV.ITEMREPETIDO");
  Caixa("Aceita Número de Série", "TTMV.ACEITANUMSERIE");
  Caixa("Gera Nº de Série Sequencial", "TTMV.USANUMSERIESEQ")->setEnabled(false);
  Caixa("Associar objeto de oficina ao ítem de movimento", "TTMVEXT.ASSOCIAOBJOFICINAIT");
  Caixa("Incrementar Etiqueta", "TITMTMV.INCREMENTAETIQ", 0, true);
  Caixa("Editar CST", nullptr, 0, true);
  FimGrupo();
  Busca("Fórmula de Consistência do Item", "TITMTMV.CODFRMCONSISTEITEM", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Grupo("Unidade de Medida: ");
  Escolha("Unidade de Medida Padrão:", "TITMTMV.QUALTIPOUNID", "LookPadUnid");
  Busca("Unidade Default:", "TITMTMV.CODUNDPADRAOIT", "TUND", "CODUND", "CODUND;DESCRICAO");
  Opcoes("Critério para Alteração: ", "TITMTMV.CADASTRAUNID",
         {"0=Não permite Alterar", "1=Ter a mesma Unidade Base", "2=Estar definida no Produto"});
  FimGrupo();
  // The object name tells this group from others with a similar caption; the caption itself can be
  // reworded without touching code that looks for the name.
  Grupo("Representante")->setObjectName(QStringLiteral("gbRepresentanteItem"));
  Escolha("Edição do Representante:", "TTMVEXT.EDICAOREPRIT", "LookEditaMostraNao");
  Escolha("Edição da Comissão:", "TTMVEXT.EDICAOCOMISREPRIT", "LookEditaMostraNao");
  Edit("% de Comissão :", "TTMVEXT.PERCCOMISREPRIT");
  Busca("Representante Default:", "TTMVEXT.CODRPRIT", "TRPR", "CODRPR", "CODRPR;NOME");
  FimGrupo();
  Escolha("Data Entrega:", "TITMTMV.EDITADTENTREGAIT", "LookDtRecItemMov");
}

void TfdTipoMov::MontaItensEstoque(QWidget*)
{
  Grupo("Efeito sobre os Saldos Físicos");
  const char* const nomes[] = {"1)  Saldo de Balanço:", "2)  Saldo Atual:", "3)  Pedidos a Fornecedores:",
                               "4)  Pedidos de Clientes:"};
  // Ten balances, of which the first four have a name. The test on n keeps the index inside the
  // four-entry table: n = 3 shows "3)  Pedidos a Fornecedores:", n = 7 shows just "7)". The column
  // follows n in both cases, as in TITMTMV.EFEITOSALDOA7.
  for (int n = 1; n <= 10; ++n)
    Escolha(n <= 4 ? QString::fromUtf8(nomes[n - 1]) : QStringLiteral("%1)").arg(n),
            QStringLiteral("TITMTMV.EFEITOSALDOA%1").arg(n).toLatin1().constData(), "LookEfeitoSaldo");
  FimGrupo();
  Grupo("Saldo Financeiro ");
  Escolha("Efeito sobre o Saldo Atual:", "TITMTMV.EFEITOSALDOB2", "LookEfeitoSaldo");
  Busca("Fórmula Valor Financeiro:", "TITMTMV.CODFRMVALORFINANC", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Caixa("Permite ajuste de Saldo Financeiro", "TTMVEXT.AJUSTESALDOFINANCEIRO");
  Escolha("Ajustar Custo Médio por Filial", "TTMVEXT.AJUSTARCUSTOMEDIOFILIAL", "LookAjustarCustoMed");
  FimGrupo();
  Caixa("Editar Prateleira", "TITMTMV.USAPRATELEIRAIT");
  Caixa("Editar Grade Numerada", "TITMTMV.EDICAOITMMOVGRD");
  Caixa("Utilizar devoluções como estorno na ficha", "TITMTMV.DEVOLUCAO");
  Grupo("Lote de Produto");
  Caixa("Consiste Lote", "TITMTMV.CONSISTELOTE");
  Caixa("Carrega Lotes mais antigos", "TTMVEXT.CARREGALOTEMAISANTIGO");
  Caixa("Consiste Fornecedor do Lote", "TTMVEXT.CONSISTECFOLOTEMOV");
  // AtualizaStatusLote and ReageListas find this group by its object name and use the result
  // without a null test, so the name must stay and the page must exist before they run.
  Grupo("Status de Lote Movimentados")->setObjectName(QStringLiteral("gbStatusLote"));
  // Adds its list as a row of the current form, so it has to be called between the opening and the
  // closing of this group.
  MontaListaStatusLote();
  FimGrupo();
  FimGrupo();
  Grupo("Conta Trabalho", 0, true);
  // The key has two parts, and both lists name them in the same order: CODCOLCFOCT goes with
  // CODCOLIGADA, CODCFOCT with CODCFO.
  Busca("Cliente:", "TITMTMV.CODCOLCFOCT;CODCFOCT", "FCFO", "CODCOLIGADA;CODCFO", "NOMEFANTASIA");
  Escolha("Conta:", "TITMTMV.USACONTATRABALHO", "LookContaTrabalho");
  FimGrupo();
  Caixa("Local de Estoque por Item", "TTMVEXT.LOCALESTOQUEPORITEM");
}

// The formula groups 402 and 403 are paired by number with the boxes "Afeta custo reposição A" and
// "Afeta custo reposição B".
void TfdTipoMov::MontaItensCustos(QWidget*)
{
  Grupo(QString(), 402);
  Busca("Fórmula Custo de Reposição A:", "TTMV.CODFRMCUSTOREP", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  FimGrupo();
  Grupo(QString(), 403);
  Busca("Fórmula Custo de Reposição B:", "TTMV.CODFRMCUSTOREPB", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  FimGrupo();
  Caixa("Afeta custo reposição A", "TTMV.AFETACUSTOREP", 402);
  Caixa("Afeta custo reposição B", "TTMV.AFETACUSTOREPB", 403);
  Caixa("Não afetar custo unitário", "TITMTMV.NAOAFETARCUSTOUNIT");
  Caixa("Buscar custo no movimento relacionado", "TITMTMV.USARCUSTOMOVRELAC");
  Grupo("Atualizar preço na inclusão:");
  Busca("Fórmula para o preço:", "TTMV.CODFRMPRECOVEND", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Escolha("Preço a atualizar:", "TTMV.NUMEROPRECOVEND", "LookPrecoAAtualizar");
  FimGrupo();
  Caixa("Utilizar fórmula de valor financeiro na transferência", "TITMTMV.USAFRMVALFINTRANSF");
  Caixa("Registrar custo do item no pedido", "TTMV.RELACITENSFATURAMENTO");
  Caixa("Deduzir valor do Frete de CTRC no Custo do item da devolução de compra", "TTMVEXT.DEDUZIRVALORCTRCMOV");
}

void TfdTipoMov::MontaItensRessuprimento(QWidget*)
{
  ListaBits("Movimentos de Ressuprimento", "TITMTMV.TIPOGESTAOMAT",
            {"Geração de Movimento", "Contrato de Fornecimento", "Cálculo de Consumo", "Saldos",
             "Devolução de Consumo"});
  Opcoes("Tipo de Consumo", "TITMTMV.TIPOCONSUMO", {"1=Consumo Normal", "2=Consumo Anormal"});
}

// Group 2571 encloses the whole separation setup, including the two nested groups, and shares its
// number with the "Usa separação" box created after it.
void TfdTipoMov::MontaItensSeparacao(QWidget*)
{
  Grupo(QString(), 2571);
  Escolha("Formato código separação:", "TITMTMV.QUALCODIGOSEP", "LookCodProduto");
  Grupo("Código da Grade");
  Edit("Posição inicial:", "TTMVEXT.POSINICIALCODGRADE");
  Edit("Tamanho:", "TTMVEXT.TAMCODGRADE");
  FimGrupo();
  Grupo("Código do lote");
  Edit("Tamanho:", "TTMVEXT.TAMCODLOTE");
  Edit("Posição inicial:", "TTMVEXT.POSINICIALCODLOTE");
  FimGrupo();
  FimGrupo();
  Caixa("Usa separação", "TITMTMV.SEPARACAO", 2571);
}

// One routine builds both the header page and the item page. The flag picks the table prefix, the
// column suffix and the number range: the header uses 500 to 511 and the items 600 to 611, in the
// order five TabFat groups, cost centre, five TabPcn groups, department.
void TfdTipoMov::MontaTabelas(QWidget*, bool Cabecalho)
{
  // Returns the bytes by value; the temporary lasts until the end of the statement that calls it,
  // which covers the use of constData in the calls below.
  const auto c = [](const QString& Texto) { return Texto.toLatin1(); };
  const QString lado = Cabecalho ? QStringLiteral("MOV") : QStringLiteral("IT");
  const QString dono = Cabecalho ? QStringLiteral("TTMV") : QStringLiteral("TITMTMV");
  for (int n = 1; n <= 5; ++n) {
    // For n = 3 this gives 502 on the header page and 602 on the item page; the last one, 504 or
    // 604, comes right before the number of the cost centre.
    const int tag = (Cabecalho ? 500 : 600) + n - 1;
    Grupo(QStringLiteral("Label TabFat%1:").arg(n), tag);
    // Each arg call fills the lowest marker still open, so owner, digit and suffix must come in
    // this order. For n = 2 the header gets TTMV.EDICAOTB2FATMOV and the items
    // TITMTMV.EDICAOTB2FATIT.
    Escolha(QString(), c(QStringLiteral("%1.EDICAOTB%2FAT%3").arg(dono).arg(n).arg(lado)).constData(),
            "lookControleEdicao", tag);
    // The mandatory flag is kept in TITMTMV for both pages, so the prefix is fixed here and the
    // suffix alone tells them apart: OBRIGATB2FATMOV against OBRIGATB2FATIT.
    Caixa("Obrigatório", c(QStringLiteral("TITMTMV.OBRIGATB%1FAT%2").arg(n).arg(lado)).constData());
    Busca(QStringLiteral("Valor Default TabFat%1:").arg(n),
          c(QStringLiteral("%1.CODTB%2FAT%3").arg(dono).arg(n).arg(lado)).constData(),
          c(QStringLiteral("TTB%1").arg(n)).constData(), c(QStringLiteral("CODTB%1FAT").arg(n)).constData(),
          c(QStringLiteral("CODTB%1FAT;DESCRICAO").arg(n)).constData());
    FimGrupo();
  }
  const int tagCusto = Cabecalho ? 505 : 605;
  Grupo("Centro de Custo", tagCusto);
  Caixa("Editar C. Custo", Cabecalho ? "TTMV.EDITACCUSTO" : "TITMTMV.EDITACCUSTO", tagCusto);
  Caixa("Obrigatório", Cabecalho ? "TITMTMV.OBRIGACCUSTOMOV" : "TITMTMV.OBRIGACCUSTOITMMOV");
  if (!Cabecalho)
    Caixa("Copiar do Movimento", "TITMTMV.COPIARCCUSTOMOVPARAITEM");
  Busca("C. Custo Default:", Cabecalho ? "TTMV.CODCCUSTO" : "TITMTMV.CODCCUSTO", "GCCUSTO", "CODCCUSTO",
        "CODCCUSTO;NOME");
  FimGrupo();
  for (int n = 1; n <= 5; ++n) {
    // Continues after the cost centre: 506 to 510 for the header, 606 to 610 for the items.
    const int tag = (Cabecalho ? 506 : 606) + n - 1;
    Grupo(QStringLiteral("Label TabPcn%1:").arg(n), tag);
    Escolha(QString(), c(QStringLiteral("%1.EDICAOTB%2PCN%3").arg(dono).arg(n).arg(lado)).constData(),
            "lookControleEdicao", tag);
    Caixa("Obrigatório", c(QStringLiteral("TITMTMV.OBRIGATB%1PCN%2").arg(n).arg(lado)).constData());
    // The lookup table changes with the family of tables: FTB1 to FTB5 with key CODTBnPCN here,
    // TTB1 to TTB5 with key CODTBnFAT in the first loop.
    Busca(QStringLiteral("Valor Default TabPcn%1:").arg(n),
          c(QStringLiteral("%1.CODTB%2PCN%3").arg(dono).arg(n).arg(lado)).constData(),
          c(QStringLiteral("FTB%1").arg(n)).constData(), c(QStringLiteral("CODTB%1PCN").arg(n)).constData(),
          c(QStringLiteral("CODTB%1PCN;DESCRICAO").arg(n)).constData());
    FimGrupo();
  }
  Grupo("Departamento", Cabecalho ? 511 : 611);
  Caixa("Obrigatório", Cabecalho ? "TTMVEXT.OBRIGADEPTOMOV" : "TTMVEXT.OBRIGADEPTOITMMOV");
  Caixa("Editar Departamento", Cabecalho ? "TTMV.EDICAODEPARTAMENTO" : "TITMTMV.EDICAODEPARTAMENTOIT");
  if (!Cabecalho)
    Caixa("Copiar do Movimento", "TTMVEXT.COPIARDEPTOMOVPARITEM");
  // The defaults of both pages are columns of TTMV, unlike the cost centre default, which moves to
  // TITMTMV for the items.
  Busca("Depto  default:", Cabecalho ? "TTMV.CODDEPTODEFAULTMOV" : "TTMV.CODDEPTODEFAULTITEM", "GDEPTO",
        "CODDEPARTAMENTO", "CODDEPARTAMENTO;NOME");
  FimGrupo();
  if (Cabecalho)
    Caixa("Editar Tipo de Entrega", "TITMTMV.EDITATIPOENTREGA");
  else
    Caixa("Copiar Valor Tabela Opcional para Item", "TTMVEXT.COPIARTABOPPARAITEM");
}

// LigaGradesListas finds the grid by the name gdTrbItmTmv to open the tax dialog on a double
// click. A renamed grid would be skipped there without any error.
void TfdTipoMov::MontaTributosItens(QWidget*)
{
  Grupo(QString(), 700);
  Grade(dsTTrbItmTmv,
        {"CODTRB=Tributo", "ALIQUOTATRIBUTO=Alíquota", "CODFRMBCTRIBUTO=Fórmula Base",
         "CODFRMALIQUOTA=Fórmula Alíquota", "CODRETENCAO=Cód. da Receita"},
        QStringLiteral("Tecle Ctrl + Del para excluir tributos"))
      ->setObjectName(QStringLiteral("gdTrbItmTmv"));
  Caixa("Editar Tributação", "TITMTMV.EDITATRBIT");
  Caixa("Editar Base de Cálculo", "TITMTMV.EDITABCTRBIT");
  FimGrupo();
  Caixa("Utilizar Tributação dos Itens", "TITMTMV.USATRBIT", 700);
}

// Follows the item tax page with its own dataset, one more column for the tax situation and the
// number 750. The name gdTrbTmv matters beyond this page, since LigaGradesListas compares it to
// choose the data source.
void TfdTipoMov::MontaTributosMovimento(QWidget*)
{
  Grupo(QString(), 750);
  Grade(dsTTrbTmv,
        {"CODTRB=Tributo", "ALIQUOTATRIBUTO=Alíquota", "CODFRMBCTRIBUTO=Fórmula Base",
         "CODFRMALIQUOTA=Fórmula Alíquota", "CODRETENCAO=Cód. da Receita", "SITTRIBUTARIA=Situação Tributária"},
        QStringLiteral("Tecle Ctrl + Del para excluir tributos"))
      ->setObjectName(QStringLiteral("gdTrbTmv"));
  Caixa("Editar Base de Cálculo", "TTMV.EDITABCTRBMOV");
  Caixa("Editar Tributação", "TTMV.EDITATRBMOV");
  FimGrupo();
  Caixa("Utilizar Tributação dos Movimentos", "TTMV.USATRBMOV", 750);
}
