// The pages of values, transport, free fields, financial entries, billing, printing and
// accounting.
#include "MDdTipoMov.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMenu>

// The page argument is unnamed because the body doesn't use it. The helpers aren't told which page
// they fill, so where the controls land depends on state set before this call. The order of the
// calls is the order in which the controls are requested, so moving a line moves its control.
void TfdTipoMov::MontaDescontosDespesas(QWidget*)
{
  // The number 800 goes both to this check box and to the group that follows, and it is the only
  // thing the two calls have in common. Discount uses 800, expense 801, freight 802 and insurance
  // 803. Change a number in both calls or the pair no longer matches, and don't reuse one that
  // another pair holds.
  Caixa("Descontos", "TTMV.EDICAODESCMOV", 800);
  Grupo(QString(), 800);
  Escolha("Tipo de Desconto:", "TTMV.TIPODESCMOV", "LookDescDesp");
  Edit("Desconto Max. (%):", "TTMV.DESCMAXIMOMOV");
  // The arguments run from label to bound field, table to search, key column and columns to list.
  // Here TTMV.CODMENDESCMOV is matched with CODMEN of TMEN, while the user sees CODMEN and
  // DESCRICAO.
  Busca("Mensagem Padrão:", "TTMV.CODMENDESCMOV", "TMEN", "CODMEN", "CODMEN;DESCRICAO");
  Caixa("Liberar desconto máximo por senha", "TTMVEXT.LIBERARDESCSENHA");
  // Every Grupo needs its own FimGrupo, since groups can be nested. Without this call, the expense
  // controls below would still belong to the discount group.
  FimGrupo();
  Caixa("Despesas", "TTMV.EDICAODESPMOV", 801);
  Grupo(QString(), 801);
  Escolha("Tipo de Despesa:", "TTMV.TIPODESPMOV", "LookDescDesp");
  Caixa("Desp. Financeira", "TTMV.USADESPFINANC", 0, true);
  Busca("Mensagem Padrão:", "TTMV.CODMENDESPMOV", "TMEN", "CODMEN", "CODMEN;DESCRICAO");
  FimGrupo();
  Caixa("Frete", "TTMV.EDICAOFRETE", 802);
  Grupo(QString(), 802);
  Escolha("Tipo de Frete:", "TTMV.TIPOFRETE", "LookDescDesp");
  FimGrupo();
  Caixa("Seguro", "TTMV.EDICAOSEGURO", 803);
  Grupo(QString(), 803);
  Escolha("Tipo de Seguro:", "TTMV.TIPOSEGURO", "LookDescDesp");
  Edit("Seguro Default", "TTMVEXT.SEGURODEFAULT");
  FimGrupo();
  Grupo("Somar Valores ao Faturar");
  // These eight labels share one column and carry no explicit value, unlike the "0=..." entries
  // given to Opcoes. Their position is then what sets them apart, so keep the existing order when
  // adding a label.
  ListaBits(QString(), "TITMTMV.SOMARVALFINFAT",
            {"Desconto (Movimento)", "Despesa (Movimento)", "Frete ", "Seguro ", "Valor Extra 1 ", "Valor Extra 2 ",
             "Desconto (Item de Movimento)", "Despesa (Item de Movimento)"});
  FimGrupo();
  Caixa("Permitir valor financeiro maior que o valor total do movimento", "TTMVEXT.PERMITEVALORFINMAIORTOTAL");
  // The four conditional formulas differ only in title and column, so a new one needs just a row
  // here. The columns stay plain C strings because Busca takes them in that form.
  const std::pair<const char*, const char*> condicionais[] = {
      {"Desconto Condicional", "TTMVEXT.CODFRMDESCCONDICIONAL"},
      {"Despesa Condicional", "TTMVEXT.CODFRMDESPCONDICIONAL"},
      {"Desconto Condicional do Item", "TTMVEXT.CODFRMDESCCONDICIONALITM"},
      {"Despesa Condicional do Item", "TTMVEXT.CODFRMDESPCONDICIONALITM"},
  };
  for (const auto& [titulo, coluna] : condicionais) {
    // The titles are narrow strings, so they are decoded explicitly as UTF-8. That keeps a title
    // with accents correct if one is added.
    Grupo(QString::fromUtf8(titulo));
    // The label is empty because the title of the surrounding group already names the formula.
    Busca(QString(), coluna, "GFORMULA", "CODIGO", "CODIGO;TITULO");
    FimGrupo();
  }
}

void TfdTipoMov::MontaValoresExtras(QWidget*)
{
  // Follows the same pairing as the discount page, with 900 and 901 for the two extra values and
  // 902 for the net value check. The groups after those have no number and so aren't paired with a
  // check box.
  Caixa("Valor Extra 1", "TTMV.EDICAOEXTRA1", 900);
  Grupo(QString(), 900);
  Escolha("Tipo Valor Extra 1:", "TTMV.TIPOEXTRA1", "LookDescDesp");
  Edit("Nome:", "TTMV.NOMEEXTRA1");
  FimGrupo();
  Caixa("Valor Extra 2", "TTMV.EDICAOEXTRA2", 901);
  Grupo(QString(), 901);
  Escolha("Tipo Valor Extra 2:", "TTMV.TIPOEXTRA2", "LookDescDesp");
  Edit("Nome:", "TTMV.NOMEEXTRA2");
  FimGrupo();
  Caixa("Consiste Valor Líquido", "TITMTMV.CONSISTEVALORLIQUIDO", 902);
  Grupo(QString(), 902);
  Edit("Diferença Máxima :", "TITMTMV.DIFMAXVALORLIQ");
  FimGrupo();
  Grupo("Fórmulas");
  Busca("Fórmula do Valor Bruto:", "TTMV.CODFRMBRUTO", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Busca("Fórmula do SubTotal:", "TTMV.CODFRMSUBTOTAL", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Busca("Fórmula do Valor Líquido:", "TTMV.CODFRMLIQUIDO", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  FimGrupo();
  Grupo("Valores");
  Escolha("Data-Base:", "TTMV.DATABASEMOV", "LookDataDefault3");
  // The key column is SIMBOLO, so a currency is identified by its symbol here, as it is in the
  // currency searches of the financial page.
  Busca("Moeda-Base:", "TTMV.CODMOEDA", "GMOEDA", "SIMBOLO", "SIMBOLO;DESCRICAO");
  Escolha("Edita Moeda", "TITMTMV.EDITAMOEDAMOV", "LookNaoEditaEditaMostra");
  FimGrupo();
  Edit("Nome do SubTotal:", "TTMV.NOMESUBTOTAL");
  Caixa("Edita Valores Bruto, Subtotal e Líquido", "TTMV.EDITAVALFINLIVRE", 0, true);
  Caixa("EditaTroco", "TTMV.EDITATROCO");
  Grupo("Rateios");
  Escolha("Centro de Custo:", "TITMTMV.USARRATCCU", "LookEditaRateio");
  Escolha("Departamento:", "TITMTMV.USARRATDEP", "LookEditaRateio");
  Escolha("Centro de Custo no Item:", "TITMTMV.USARRATCCUIT", "LookEditaRateio");
  Escolha("Departamento no Item:", "TITMTMV.USARRATDEPIT", "LookEditaRateio");
  // This column has no suffix and takes its choices from LookTipoRateio. It is separate from the
  // suffixed TTMVEXT.TIPORATEIO columns that MontaRateioValores builds, which use
  // LookRateioValorFin.
  Escolha("Tipo de Rateio:", "TTMVEXT.TIPORATEIO", "LookTipoRateio");
  FimGrupo();
}

void TfdTipoMov::MontaRateioValores(QWidget*)
{
  // Each row holds a visible title and the suffix shared by two column names. The suffix must
  // match the ending of both columns exactly, because the names are put together at run time and
  // the compiler can't check them.
  const char* const linhas[][2] = {
      {"Frete", "FRETE"},
      {"Seguro", "SEGURO"},
      {"Desconto", "DESC"},
      {"Despesa", "DESP"},
      {"Valor Extra1", "EXTRA1"},
      {"Valor Extra2", "EXTRA2"},
      {"Frete do CTRC", "FRETECTRC"},
      {"Dedução de Material", "DEDMAT"},
      {"Dedução de Subempreitada", "DEDSUB"},
      {"Outras Deduções", "DEDOUT"},
  };
  for (const auto& l : linhas) {
    Grupo(QString::fromUtf8(l[0]));
    // For the row with FRETE this gives TTMVEXT.TIPORATEIOFRETE, and the search below gives
    // TTMVEXT.CODFRMRATEIOFRETE. The byte array behind constData() is a temporary that lives only
    // until the end of this statement, so the pointer is valid during the call but must not be
    // kept afterwards.
    Escolha("Tipo de Rateio", QStringLiteral("TTMVEXT.TIPORATEIO%1").arg(QLatin1String(l[1])).toLatin1().constData(),
            "LookRateioValorFin");
    Busca("Fórmula de Rateio", QStringLiteral("TTMVEXT.CODFRMRATEIO%1").arg(QLatin1String(l[1])).toLatin1().constData(),
          "GFORMULA", "CODIGO", "CODIGO;TITULO");
    FimGrupo();
  }
}

void TfdTipoMov::MontaTransporte(QWidget*)
{
  // In Qt button text an ampersand marks the next character as the keyboard shortcut, so "&1" asks
  // for Alt+1 and the second carrier's "&2" for Alt+2.
  Caixa("Editar Transportadora &1", "TTMV.EDICAOTRANSP", 1000);
  Grupo(QString(), 1000);
  Busca("Transportadora 1 Default:", "TTMV.CODTRA", "TTRA", "CODTRA", "CODTRA;NOME");
  FimGrupo();
  Caixa("Editar Transportadora &2", "TTMV.EDICAOTRANSP2", 1001);
  Grupo(QString(), 1001);
  Busca("Transportadora 2 Default:", "TTMV.CODTRA2", "TTRA", "CODTRA", "CODTRA;NOME");
  FimGrupo();
  Caixa("Editar Via de Transporte", "TTMV.EDICAOVIATRANSP", 1002);
  Grupo(QString(), 1002);
  Edit("Via de Transporte Default:", "TTMV.VIATRANSPORTE");
  FimGrupo();
  // This box has no number because no group depends on it.
  Caixa("Editar Dados da Placa do Veículo", "TTMV.EDITADADOSPLACA");
  // From here the numbers don't follow the order on the page: quantity has 1003, net weight 1005,
  // gross weight 1007, brand 1004 and kind 1006. What matters is that box and group agree, so look
  // through the whole range before picking a new number.
  Caixa("Editar Quantidade", "TTMV.EDICAOQTDEVOL", 1003);
  Grupo(QString(), 1003);
  Caixa("Soma Quantidade dos Produtos", "TTMV.QTDEMOVEASOMA");
  FimGrupo();
  Caixa("Editar Peso Líquido", "TTMV.EDICAOPESOLIQ", 1005);
  Grupo(QString(), 1005);
  Caixa("Soma Peso Líquido dos Produtos", "TTMV.PESOLIQMOVEASOMA");
  FimGrupo();
  Caixa("Editar Peso Bruto", "TTMV.EDICAOPESOBRU", 1007);
  Grupo(QString(), 1007);
  Caixa("Soma Peso Bruto dos Produtos", "TTMV.PESOBRUMOVEASOMA");
  FimGrupo();
  Caixa("Editar Marca", "TTMV.EDICAOMARCAVOL", 1004);
  Grupo(QString(), 1004);
  Edit("Marca Default:", "TTMV.MARCAVOL");
  FimGrupo();
  Caixa("Editar Espécie", "TTMV.EDICAOESPECIEVOL", 1006);
  Grupo(QString(), 1006);
  Edit("Espécie Default:", "TTMV.ESPECIEVOL");
  FimGrupo();
  Escolha("Produtos com Peso Zero:", "TTMV.CONFITEMPESOZERO", "LookAviso");
  Escolha("Usa Contato :", "TITMTMV.USACONTATO", "LookUsaContato");
  Grupo("Tipo de Frete");
  Escolha("CIF / FOB:", "TTMV.INFORMACIFFOB", "LookCIFFOB");
  Busca("Mensagem FOB Default:", "TTMV.CODMENFRETEFOB", "TMEN", "CODMEN", "CODMEN;DESCRICAO");
  Busca("Mensagem CIF Default:", "TTMV.CODMENFRETECIF", "TMEN", "CODMEN", "CODMEN;DESCRICAO");
  FimGrupo();
  Caixa("Edita Dados de Cálculo do Frete da Mercadoria", "TTMVEXT.EDITADADOSCOLETA");
}

void TfdTipoMov::MontaCamposLivres(QWidget*)
{
  for (int n = 1; n <= 3; ++n) {
    // Gives 1100, 1101 and 1102 for the three free fields. The message loop below goes on with
    // 1103 and 1104, and the observation uses 1105, so a fourth free field would collide with the
    // first message unless the later numbers move too.
    const int tag = 1099 + n;
    // The first label is written without a space before its digit, while the other two are built
    // with one. Only the caption differs; the column name follows the same pattern for all three,
    // such as TTMV.USACAMPOLIVMOV1.
    Caixa(n == 1 ? QStringLiteral("Editar Campo Livre1") : QStringLiteral("Editar Campo Livre %1").arg(n),
          QStringLiteral("TTMV.USACAMPOLIVMOV%1").arg(n).toLatin1().constData(), tag);
    Grupo(QString(), tag);
    Edit("Nome:", QStringLiteral("TTMV.NOMECAMPOLIVMOV%1").arg(n).toLatin1().constData());
    Edit("Valor Default:", QStringLiteral("TTMV.CAMPOLIVMOV%1").arg(n).toLatin1().constData());
    FimGrupo();
  }
  for (int n = 1; n <= 2; ++n) {
    const int tag = 1102 + n;
    Grupo(QStringLiteral("Editar Mensagem %1").arg(n), tag);
    // Messages have a choice of editing mode instead of an on/off box. The choice therefore sits
    // inside the group and carries the same number as the group itself.
    Escolha("Edição", QStringLiteral("TTMV.USAMENSAGEMMOV%1").arg(n).toLatin1().constData(), "lookControleEdicao", tag);
    Busca(QStringLiteral("Mensagem %1 Default:").arg(n),
          QStringLiteral("TTMV.CODMENMOV%1").arg(n).toLatin1().constData(), "TMEN", "CODMEN", "CODMEN;DESCRICAO");
    FimGrupo();
  }
  Caixa("Editar Observação", "TTMV.EDICAOOBSERVACAO", 1105);
  Grupo(QString(), 1105);
  Edit("Observação Default:", "TTMV.OBSERVACAO");
  FimGrupo();
  Caixa("Editar Classificação de Movimento", "TITMTMV.EDICAOCLASSMOV");
  Grupo("Histórico:");
  // Each entry is written as value=caption, so the part before the equals sign is the value and
  // the rest is what the user reads. Captions can be reworded freely, but changing a number
  // changes the meaning of rows already saved.
  Opcoes("Edição de Histórico", "TTMV.EDICAOHISTORMOV", {"0=Não Edita", "1=Edita", "2=Edita Obrigatório"});
  Opcoes("Tipo de Histórico", "TTMV.TIPOHISTORICO", {"0=Histórico Curto (até 255 caracteres)", "1=Histórico Longo"});
  Caixa("Copiar Mensagens para Histórico", "TITMTMV.HISTORICODEFAULT");
  FimGrupo();
}

void TfdTipoMov::MontaCamposComplementares(QWidget*)
{
  Escolha("Utilização dos Campos Complementares:", "TITMTMV.CAMPOSCOMPLEMENTARES", "LookCamposComplementares", 0, true);
  // Grupo returns the group box, which lets the name be set in the same statement. Qt finds
  // widgets by object name, for instance through findChild, and a renamed one fails only at run
  // time, so treat these names as fixed.
  Grupo("Itens:")->setObjectName(QStringLiteral("gbComplItens"));
  // The same helper fills both groups, with false for the item fields and true for the movement
  // fields. It has to run between Grupo and FimGrupo so that its controls belong to the group just
  // opened.
  MontaParCampos(false);
  FimGrupo();
  Grupo("Movimento:")->setObjectName(QStringLiteral("gbComplMovimento"));
  MontaParCampos(true);
  FimGrupo();
  Caixa("Editar Campos Complementares na Visão de Movimentos", "TTMVEXT.EDITARCCOMPLMOVSEPARADO");
}

void TfdTipoMov::MontaFinanceiroOpcoes(QWidget*)
{
  Caixa("Gerar Financeiro na Inclusão", "TTMV.FATURAMANUTENCAO");
  Escolha("Tipo de Geração:", "TTMV.EDICAOLAN", "LookEditaMostra");
  Escolha("Tipo de documento gerado:", "TTMV.TIPODOCGERADO", "LookTipoDoc");
  Escolha("Numeração do lançamento:", "TTMV.NUMERACAOLAN", "LookNumeracao3");
  Edit("Histórico:", "TTMV.HISTORICOLAN");
  // The numbers are out of sequence on purpose of display only: payable comes first with 2 and
  // receivable second with 1. The value comes from the text, not from the position, so the entries
  // can be reordered without touching stored data.
  Opcoes("Gerar Lançamentos", "TTMV.PAGOURECLAN", {"2=A Pagar", "1=A Receber"});
  Grupo(QString(), 0, true)->setObjectName(QStringLiteral("pnlTransferencia"));
  Escolha("Transferência entre:", "TTMV.TIPOTRANSFFAT", "LookTipoTransf");
  FimGrupo();
  Grupo(QString())->setObjectName(QStringLiteral("pnlContaCaixa"));
  Escolha("Conta Caixa:", "TTMV.BUSCARCAIXALAN", "LookBuscarCODCXALan");
  // The key has two parts, and the lists are matched by position: CODCXALAN goes with CODCXA, and
  // CODCOLCXA with CODCOLIGADA. Keep both lists the same length and in the same order. The table
  // prefix is written only once, before the first field.
  Busca("Conta Caixa Default:", "TTMV.CODCXALAN;CODCOLCXA", "FCXA", "CODCXA;CODCOLIGADA", "CODCXA;DESCRICAO");
  Caixa("Obrigatório ", "TITMTMV.OBRIGACONTACAIXA");
  FimGrupo();
  Busca("Indexador:", "TTMV.CODINDEXADORLAN", "GMOEDA", "SIMBOLO", "SIMBOLO;DESCRICAO");
  Busca("Tipo de Doc. NF:", "TTMV.CODTDOLANNF", "FTDO", "CODTDO", "CODTDO;DESCRICAO");
  Busca("Tipo de Doc. Dup. Default:", "TTMV.CODTDOLANDUP", "FTDO", "CODTDO", "CODTDO;DESCRICAO");
  Escolha("Tipo de Doc. Dup:", "TTMVEXT.BUSCARTIPODOCDUPEM", "lookBuscarTipoDocEm");
  // Passes its own pair of letters, D and N, where most boxes leave the values to the helper. The
  // 0 and false before them have to be written out because C++ arguments are positional.
  Caixa("Buscar Lançamentos do Pedido", "TITMTMV.COPIALANCTOSPFAT", 0, false, "D", "N");
  Grupo("Valores Financeiros");
  Edit("Cap. Mensal (%):", "TTMV.CAPITALMENSALLAN");
  Edit("Juros (%):", "TTMV.PERCENTJUROSLAN");
  Edit("Desconto (%):", "TTMV.PERCENTDESCLAN");
  FimGrupo();
  Grupo(QString())->setObjectName(QStringLiteral("pnlMoeda"));
  Caixa("Usa moeda do movimento", "TTMVEXT.USARMOEDAMOV");
  Busca("Moeda:", "TTMV.CODMOEDALAN", "GMOEDA", "SIMBOLO", "SIMBOLO;DESCRICAO");
  FimGrupo();
}

void TfdTipoMov::MontaFinanceiroOutros(QWidget*)
{
  Grupo("Financeiro / Estoque/Comercial");
  Escolha("Vencimento A Partir:", "TTMV.DATABASEVENCLAN", "LookDataDefault4");
  Escolha("Data Emissão:", "TTMV.DATAEMISSAOLAN", "LookDataDefault4");
  Escolha("Data Prev. de Baixa:", "TTMV.DATAPREVISAOLAN", "LookDataDefault4");
  Escolha("Data Opcional 1:", "TTMV.DATA1LAN", "LookDataDefault4");
  Escolha("Data Opcional 2:", "TTMV.DATA2LAN", "LookDataDefault4");
  Escolha("Data Opcional 3:", "TTMV.DATA3LAN", "LookDataDefault4");
  FimGrupo();
  Caixa("Baixa Lançamento Venc. Emissão", "TTMV.BAIXARLAN");
  Caixa("Altera Tipo do Documento", "TTMV.ALTERATIPOLAN");
  Caixa("Gerar Cheques", "TTMV.CADASTRACHEQLAN");
  Escolha("Contabilização:", "TTMV.CONTABILLAN", "LookContabil");
  Escolha("Segundo Número:", "TTMV.ASSOCIASEGNUMLAN", "LookAssociacao");
  Busca("Fórmula Valor a Ratear:", "TTMV.CODFRMRATEIOLAN", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  // The tax to add and the tax to subtract look alike but are bound to different tables, TTMV here
  // and TITMTMV on the next line.
  Busca("Imposto na 1ª parcela (Adicionar):", "TTMV.CODTRBRATEIOLAN", "DTRIBUTO", "CODTRB", "CODTRB;DESCRICAO");
  Busca("Imposto na 1ª parcela (Subtrair):", "TITMTMV.CODTRB1RATEIOLAN", "DTRIBUTO", "CODTRB", "CODTRB;DESCRICAO");
  Grupo(QString());
  Escolha("Controle de Adiantamento:", "TITMTMV.USARADIANTAMENTO", "LookUsarAdiantamento");
  Busca("Tipo de documento:", "TITMTMV.CODTDOADIANTAMENTO", "FTDO", "CODTDO", "CODTDO;DESCRICAO");
  FimGrupo();
  Escolha("Copiar Funcionário para o Lançamento:", "TITMTMV.COPIAVENDEDORFAT", "lookCopiaFuncionarioFat");
  // The four labels share one column, so their order matters as it does for the sums on the
  // discount page. The choice below sets a single effect for the column as a whole, not one per
  // label.
  ListaBits("Valor na 1ª parcela:", "TITMTMV.VALORPRIMPARCELA", {"DESCONTO", "DESPESA", "FRETE", "SEGURO"});
  Escolha("Efeito na 1ª parcela:", "TITMTMV.OPERACAOPRIMPARCELA", "LOOKOPERACAORATEIO");
  Busca("Fórmula para cálculo de IRRF:", "TTMVEXT.CODFRMVALORIRLAN", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Caixa("Gerar Fatura Automação Comercial", "TTMVEXT.GERALCTAGRUPADO");
  Busca("Base Cálculo para Tributos Serviços:", "TTMVEXT.CODFRMVALSERVICO", "GFORMULA", "CODIGO", "CODIGO;TITULO", 0,
        true);
}

void TfdTipoMov::MontaFinanceiroValores(QWidget*)
{
  // The number becomes part of the column names, so n = 3 gives TITMTMV.USAFRMVALOROP3LAN and
  // TITMTMV.CODFRMVALOROP3LAN. Raising the limit needs matching columns for the new numbers.
  for (int n = 1; n <= 8; ++n) {
    QGroupBox* g = Grupo(QStringLiteral("Usa Valor Opcional %1").arg(n));
    // Keeps the group's title free of a check box of its own. The box inside has the same caption
    // and is the one bound to a column, so a second one in the title would be a switch that saves
    // nothing.
    g->setCheckable(false);
    Caixa(QStringLiteral("Usa Valor Opcional %1").arg(n),
          QStringLiteral("TITMTMV.USAFRMVALOROP%1LAN").arg(n).toLatin1().constData());
    Busca("Fórmula Rateio Valor Opcional", QStringLiteral("TITMTMV.CODFRMVALOROP%1LAN").arg(n).toLatin1().constData(),
          "GFORMULA", "CODIGO", "CODIGO;TITULO");
    FimGrupo();
  }
  Caixa("Calcular Juros de Acordo com Parâmetros Gerais", "TITMTMV.CALCULAJUROS");
  Opcoes("Distribuição dos Valores Opcionais ", "TTMVEXT.DISTVALORESOPCIONAIS",
         {"0=Rateio", "1=Primeira Parcela", "2=Última Parcela"});
}

void TfdTipoMov::MontaFaturamentoCaracteristicas(QWidget*)
{
  // This outer group stays open while two inner ones are opened and closed in turn. The two
  // FimGrupo calls at the end close pnlOpcoes first and then this group.
  Grupo("Opções de Baixa");
  Grupo(QString())->setObjectName(QStringLiteral("pnlSelecaoEspecifica"));
  // Adds its controls to pnlSelecaoEspecifica, the innermost open group at this point, so it must
  // stay before the next FimGrupo.
  MontaSelecaoFaturamento();
  FimGrupo();
  Grupo(QString())->setObjectName(QStringLiteral("pnlOpcoes"));
  Escolha("Opção de Faturamento:", "TTMV.GERAMOVAUTOPED", "lookOpcaoFaturamento");
  // The search runs on TTMV, the same table that holds the field, so one movement type points to
  // another through its CODTMV.
  Busca("Operação Gerada (Default):", "TTMV.CODTMVPED", "TTMV", "CODTMV", "CODTMV;NOME");
  Escolha("Baixar Pedido de Venda após Geração:", "TTMV.BAIXAGERACAOPED", "LookTipoBaixaAposGer");
  Escolha("Exibição após o faturamento", "TITMTMV.EXIBIRDIALOGOAPOSFAT", "LookExibirAposFat");
  Escolha("Efeito Pedido:", "TITMTMV.NAODESDOBRAR", "LookNaoDesdobrar");
  Escolha("Lançamentos pedido desdobrado:", "TITMTMV.COPIALANCTOSPED", "LookLancamentosDesdobrado");
  Caixa("Pede confirmação da baixa do pedido", "TTMV.CONFIRMABAIXAPED");
  FimGrupo();
  FimGrupo();
}

void TfdTipoMov::MontaFaturamentoOutras(QWidget*)
{
  // The bound key is the internal IDCLASSMOV, while the user picks by CODCLASSMOV and DSCCLASSMOV.
  Busca("Class. do Mov. Gerado:", "TITMTMV.IDCLASSMOVGERADO", "TCLASSMOV", "IDCLASSMOV", "CODCLASSMOV;DSCCLASSMOV");
  Caixa("Copiar número do pedido para o movimento gerado", "TITMTMV.COPIANUMEROMOVFAT");
  Caixa("Faturar quantidade de acordo com estoque", "TITMTMV.CONSIDERARSALDOAOFATURARPED");
  // Uses M and E as its pair of values. The caption is phrased as a negative, so ticking the box
  // means the quantity is not changed on billing.
  Caixa("Não alterar quantidade ao faturar", "TITMTMV.EDICAOQUANTIDADE", 0, false, "M", "E");
  Caixa("Afetar estoque após faturado/recebido", "TITMTMV.AFETAESTOQUEAPOSFAT");
  Caixa("Manter histórico de pedidos", "TITMTMV.GERARLOGMOV");
  Caixa("Marcar os itens que farão parte do movimento gerado", "TTMV.MARCARITENSFATPED");
  Caixa("Não agrupar quantidades de itens iguais", "TTMV.NAOAGRUPARITENSPED");
  Caixa("Considerar preço unitário com desconto", "TTMV.PRECOCOMDESCPED");
  Caixa("Cancelar o pedido ao cancelar o movimento gerado", "TTMV.CANCELACOMMOVPED", 0, true);
  Caixa("Ignorar quantidade cotada", "TITMTMV.IGNORAQTDECOTADA");
  Caixa("Manter moeda do pedido", "TTMVEXT.MANTERMOEDAPED");
  QWidget* compras =
      Opcoes(QString(), "TITMTMV.TIPOMOVCOMPRAS", {"1=Solicitação de Compra", "2=Pedido de Compra", "0=Nenhum"});
  // Qt emits customContextMenuRequested only under this policy; with the default one the handler
  // below would never run.
  compras->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives the point in the widget's own coordinates, while popup expects screen
  // coordinates, hence mapToGlobal. The menu pointer is read at the moment of the click, so
  // popTipoMovCompras must exist by then, not necessarily when the page is built. With this as
  // context, Qt drops the connection when either object is destroyed.
  connect(compras, &QWidget::customContextMenuRequested, this,
          [this, compras](const QPoint& P) { popTipoMovCompras->popup(compras->mapToGlobal(P)); });
  Opcoes("Lançtos no Faturamento após Geração do Mov.", "TTMV.CANCELALCTPED", {"1=Cancelar", "2=Excluir", "0=Nenhum"});
  Grupo("( válido apenas para tipo de edição \"Valor\" )");
  Caixa("Ratear valores financeiros nos mov. gerados ", "TITMTMV.RATEARVALFINANCPED");
  FimGrupo();
  Caixa("Gera N movimentos ao faturar", "TITMTMV.FATGERANMOVIMENTOS");
  Caixa("Utiliza filtro por grupo de faturamento", "TTMVEXT.USAGRPFATURAMENTO");
  Caixa("Gerar Sequenciamento Automático de Subsérie ", "TTMV.COPIASUBSERIE");
}

void TfdTipoMov::MontaImpressao(QWidget*)
{
  Grupo("Relatórios");
  // The movement report is identified by two columns, CODCOLIGADA and ID, matched by position with
  // the two bound fields. The other reports in this group are bound by ID alone.
  Busca("Do Movimento:", "TTMV.CODCOLRELMOV;IDRELATMOV", "RRELAT", "CODCOLIGADA;ID", "CODRELATORIO;DESCRELATORIO");
  // The same caption appears three times in this group. Each one refers to the report just above
  // it and has its own column, so the order of the lines is what tells the user which report is
  // meant.
  Escolha("Ao Cadastrar Movimento", "TTMV.IMPINSTDOC", "LookImpressao");
  Busca("Tipo Fatura:", "TTMV.IDRELATFAT", "RRELAT", "ID", "CODRELATORIO;DESCRELATORIO");
  Escolha("Ao Cadastrar Movimento", "TTMV.IMPINSTFAT", "LookImpressao");
  Busca("Tipo Duplicata:", "TTMV.IDRELATDUP", "RRELAT", "ID", "CODRELATORIO;DESCRELATORIO");
  Escolha("Ao Cadastrar Movimento", "TTMV.IMPINSTDUP", "LookImpressao");
  Busca("NF-e Serviço:", "TTMVEXT.IDRELATNFE", "RRELAT", "ID", "CODRELATORIO;DESCRELATORIO");
  FimGrupo();
  Escolha("Renumeração na Impressão:", "TTMV.RENUMERARIMPRESSAO", "LookRenumerar");
  Caixa("Imprimir Boleto", "TITMTMV.IMPRIMEBOLETO");
  Caixa("Envia e-mail", "TITMTMV.ENVIAEMAIL");
  Caixa("Gerar índice para NCM na impressão da nota", "TTMVEXT.GERARNCM", 0, true);
  Caixa("Bloquear impressão de documentos fora da ordem", "TTMVEXT.BLOQUEARIMPDOCFORAORDEM");
  Caixa("Usar contato do fornecedor no envio de email", "TTMVEXT.USACONTATOFORNECEMAIL");
}

void TfdTipoMov::MontaContabilGeral(QWidget*)
{
  Grupo("Contabilização");
  Escolha("Edição da Contabilização:", "TTMV.EDITAEVENTOCONT", "LookEditaMostra");
  // The last two arguments name the key column and the columns to show for this list, much as
  // Busca does. The event is held by CODEVENTO and shown by NOME and NUMEVENTO.
  Escolha("Evento Default:", "TTMV.CODEVENTO", "LookEventosCont", 0, false, "CODEVENTO", "NOME;NUMEVENTO");
  Opcoes("Tipo de Contabilização:", "TITMTMV.CONTABILIZAPORTOTAL", {"0=Nota Por Nota", "1=Por Total Diário"});
  Edit("Código do Lote Contábil:", "TITMTMV.CODLOTERATIUM");
  // The box is kept in a variable declared outside this method so that other code can reach it.
  // The pointer is set only here, so such code must not run before this page has been built.
  cASSOCIASEGNUMEROCONT = Caixa("Associa Segundo Numero ", "TITMTMV.ASSOCIASEGNUMEROCONT");
  Edit("Código do Lote para Estorno:", "TITMTMV.CODLOTEESTORNO");
  Escolha("Habilita Evento Contábil::", "TTMV.USAREVC", "LookContabilidade");
  Caixa("Contabilização Obrigatória", "TITMTMV.OBRIGAEVENTOCONT");
  FimGrupo();
}

void TfdTipoMov::MontaContabilDiario(QWidget*)
{
  Grupo("Diário Default: ");
  // This field and the list below are bound to the same column, so a journal can be typed or
  // picked and ends up in one place. If the column changes, change it in both calls.
  Edit("Diário:", "TTMVEXT.CODDIARIO");
  Escolha("Diários", "TTMVEXT.CODDIARIO", "qLookupDiarioPtg", 0, false, "CODDIARIO", "CODDIARIO;DESCDIARIO");
  FimGrupo();
}
