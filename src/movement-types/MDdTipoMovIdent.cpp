// The pages of "Identificação".
#include "MDdTipoMov.h"
#include "MDdtmvcopy.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>

// Bindings are written as "TABLE.COLUMN". Controls created between Grupo and FimGrupo belong to
// that group, so the two calls must stay paired. The order of the calls is the order in which the
// controls are created.
void TfdTipoMov::MontaCaracteristicas(QWidget*)
{
  Caixa("Permite Cancelar Movimento com Ordem de Produção", "TTMVEXT.CANCELARMOVFABRIX", 0, true);
  Grupo("Séries");
  // Each entry pairs a column with its heading, as "SERIE=Série" does. The object name lets the
  // grid be found again with findChild, so it must not be changed on its own.
  Grade(dsSerieTmv, {"SERIE=Série", "PRINCIPAL=Principal"})->setObjectName(QStringLiteral("gdSerieTmv"));
  FimGrupo();
  // The tag 1501 is repeated on the "Editar Subsérie" box further down. Keep both numbers equal
  // when changing either one.
  Grupo(QString(), 1501);
  Edit("Valor Default:", "TITMTMV.SUBSERIE");
  FimGrupo();
  // Consiste compares the item maximums only when this holds "A", while the integration values 1
  // to 3 require "P".
  Escolha("Tipo dos Itens:", "TTMV.TIPOIDENTIFIC", "LookTipoIdentific");
  Escolha("Edição da Série:", "TTMV.EDICAOSERIE", "LookEditaMostra");
  Grupo("Numeração");
  // Integration values 2 and 3 are refused on saving unless this column holds "M".
  Escolha("Numeração", "TTMV.EDICAONUMEROMOV", "LookEditaMostraPersonaliza");
  Edit("Máscara do Número:", "TTMV.MASCARANUMEROMOV");
  Escolha("Buscar Número Em:", "TTMV.BUSCARNUMEROMOV", "LookNumeracao");
  FimGrupo();
  Caixa("Gera Ordem de Produção ", "TTMV.INTEGRADOFABRIX", 0, true);
  QGroupBox* g = Grupo(QString(), 0, true);
  // Qt passes the disabled state on to child widgets, so the lookup created next cannot be used
  // until the group itself is enabled.
  g->setEnabled(false);
  Busca("Tipo de Movimento Gerado:", "TTMV.CODTMVPED", "TTMV", "CODTMV", "CODTMV;NOME");
  FimGrupo();
  // Three boxes on this page share TIPOINTEGRACAOFABRIX, with 2, 3 and 4 as their ticked values
  // and 0 as the unticked one. The column holds a single value, so they exclude one another:
  // ticking this box after the one for 3 replaces 3 by 2.
  Caixa("Entrada de Produtos Acabados - PP", "TITMTMV.TIPOINTEGRACAOFABRIX", 0, false, "2", "0");
  Caixa("Editar Subsérie", "TITMTMV.USASUBSERIE", 1501);
  // This box stores letters: "R" when ticked and "N" when not.
  Caixa("Criar com Status Não-Processados", "TITMTMV.STATUSINICIAL", 0, false, "R", "N");
  Caixa("Baixa de Matéria Prima  - PP", "TITMTMV.TIPOINTEGRACAOFABRIX", 0, false, "3", "0");
  Caixa("Consiste Filial do Movimento", "TITMTMV.CONSISTEFILIALMOV");
  // The part before "=" is the stored value. Commit passes it to ConsisteIntegracaoSanio, so
  // renumbering an option changes which rules apply: 0 skips them, 4 runs the short list, and 1 to
  // 3 run the longer ones.
  Opcoes("Movimento gera controles de EPI ", "TTMVEXT.MOVGERACONTROLEEPI",
         {"0=Não Integrado", "1=Compras", "2=Empréstimos", "3=Devoluções de empréstimos", "4=Baixa de EPI"}, 0, true);
  Caixa("Solicitação de Compra ", "TITMTMV.TIPOINTEGRACAOFABRIX", 0, true, "4", "0");
  Caixa("Habilita Recurso de Anexar Imagens", "TTMV.ZPERMITEANEXO", 0, true);
  Caixa("Gerar Nota Fiscal Complementar", "TTMV.NFCOMPL", 0, true);
}

void TfdTipoMov::MontaEmitente(QWidget*)
{
  Grupo(QString());
  // For codes beginning with "3.1", Consiste refuses to save while this is empty or "N".
  Escolha("Edição do Local de Destino:", "TITMTMV.EDICAOLOCALESTOQUEDESTINO", "LookEditaNaoEditaMostraBase");
  Busca("Local Destino:", "TITMTMV.CODLOCDESTINO", "TLOC", "CODLOC", "CODLOC;NOME");
  Escolha("Filial Destino:", "TITMTMV.CODFILIALDESTINO", "LookFilial", 0, false, "CODFILIAL", "NOME");
  FimGrupo();
  Grupo(QString());
  // The key has two parts, company and code. Columns on both sides are matched by position,
  // CODCOLCFODESTIN with CODCOLIGADA and CODCFODESTIN with CODCFO, so reordering one list means
  // reordering the other. The table prefix is written once and covers both.
  Busca("Cli/For. Dest. Default:", "TTMV.CODCOLCFODESTIN;CODCFODESTIN", "FCFO", "CODCOLIGADA;CODCFO",
        "CODCFO;NOMEFANTASIA");
  Escolha("Consiste Dados Financeiros Cliente/ Fornec.", "TTMV.AVICREDITOCLIFOR", "LookAviso");
  FimGrupo();
  // Integration value 1 needs "F" here, and values 2 and 3 need "E"; the recipient below must be
  // "E" for all three.
  Escolha("Emitente:", "TTMV.TIPOEMITENTE", "LookEmitente");
  Escolha("Destinatário:", "TTMV.TIPODESTIN", "LookDestinatario");
  Grupo("&Local de Saída")->setObjectName(QStringLiteral("gbLocalSaida"));
  Edit("Nome do Local de Saída:", "TTMV.NOMELOCALSAIDA");
  Escolha("Edição do Local de Saída:", "TTMV.EDICAOLOCALSAIDA", "LookEditaNao");
  Escolha("Filial Saída:", "TITMTMV.CODFILIALSAIDA", "LookFilial", 0, false, "CODFILIAL", "NOME");
  Busca("Local Saída", "TITMTMV.CODLOCALSAIDA", "TLOC", "CODLOC", "CODLOC;NOME");
  FimGrupo();
  // Must be "E" for integration values 1 to 3.
  Escolha("Edição do Local de Emissão:", "TTMV.EDICAOLOCALESTOQUE", "LookEditaMostraBase");
  Busca("Local de Estoque:", "TTMV.CODLOC", "TLOC", "CODLOC", "CODLOC;NOME");
  // Stores the same CODFILIAL key as the other branch choices on this page but displays
  // NOMEFANTASIA instead of NOME.
  Escolha("Filial:", "TTMV.CODFILIAL", "LookFilial", 0, false, "CODFILIAL", "NOMEFANTASIA");
  Escolha("Edição do Cliente/Fornec.:", "TTMV.EDICAODESTIN", "LookEditaMostraCNPJ");
  Busca("Cli/For. Emit. Default:", "TTMV.CODCOLCFOEMISSAO;CODCFOEMISSAO", "FCFO", "CODCOLIGADA;CODCFO",
        "CODCFO;NOMEFANTASIA");
  Escolha("Consiste Fornecedor:", "TITMTMV.CONSISTECODCFO", "LookConsisteCodCFO");
  // Two rules meet on this column: an active default department requires "M", and integration
  // values 1 to 3 require "E".
  Escolha("Edição da Filial de Emissão:", "TTMVEXT.EDICAOFILIAL", "LookEditaMostra");
}

void TfdTipoMov::MontaDadosFiscais(QWidget*)
{
  Escolha("Tipo ICMS:", "TTMV.TIPOICMS", "LookIsencao", 0, true);
  Escolha("Tipo IPI:", "TTMV.TIPOIPI", "LookIsencao", 0, true);
  Grupo("Natureza");
  Escolha("Edição da Natureza:", "TTMV.EDICAONATUREZA", "LookEditaMostraNao");
  // The row keeps the internal IDNAT while the user sees CODNAT. The second nature and the two
  // out-of-state ones use the same list and the same pair of columns.
  Escolha("Natureza:", "TTMV.IDNAT", "LookNatureza", 0, false, "IDNAT", "CODNAT");
  Escolha("Tipo:", "TTMV.TIPONATUREZANOTA", "LookTipoNat");
  Caixa("Usar Mensagens Definidas na Natureza", "TITMTMV.USARELACNATMEN");
  Escolha("Edição da Natureza 2:", "TTMV.EDICAONATUREZA2", "LookEditaMostraNao");
  Escolha("Natureza 2:", "TTMV.IDNAT2", "LookNatureza", 0, false, "IDNAT", "CODNAT");
  Escolha("Seleção Autom. da Natureza:", "TITMTMV.EDITANATIT", "LookSelecNat", 0, true);
  Caixa("Edita Cli/For Origem/Destino", "TITMTMV.EDITACFOORIGEMDESTINO");
  Escolha("Natureza Fora Estado", "TTMVEXT.IDNATFORAESTADO", "LookNatureza", 0, false, "IDNAT", "CODNAT");
  Escolha("Natureza 2 Fora Estado", "TTMVEXT.IDNATFORAESTADO2", "LookNatureza", 0, false, "IDNAT", "CODNAT");
  FimGrupo();
  Grupo("Outros Documentos Fiscais:");
  Caixa("Emite Cupom Fiscal", "TITMTMV.EMITECUPOMFISCAL");
  Escolha("Usar CTRC:", "TITMTMV.USARCTRC", "LookUsarCTRC");
  FimGrupo();
  Caixa("Controlar Dispositivos Fiscais de Segurança", "TTMVEXT.CONTROLARDISPOSITIVOSEG", 0, true);
  // The digits are what gets stored; the captions can be reworded without touching existing rows.
  Opcoes("Buscar endereço em: ", "TTMVEXT.TIPOENDERECO", {"1=Principal", "2=Pagamento", "3=Entrega"});
  Busca("Fórmula Valor do Serviço NF-e", "TTMVEXT.CODFRMVALSERVICONFE", "GFORMULA", "CODIGO", "CODIGO;TITULO", 0, true);
  Escolha("NF-e", "TTMVEXT.NFE", "LookNFe", 0, true);
  Caixa("NF-e Estadual", "TTMVEXT.NFEESTADUAL");
}

void TfdTipoMov::MontaEscrituracao(QWidget*)
{
  // This outer group stays open to the end of the page and contains the titled groups below, which
  // is why the method finishes with two FimGrupo calls in a row.
  Grupo(QString());
  Caixa("Considerar Base de Cálculo para ICMS como Reduzida", "TITMTMV.USARBASEICMSCOMOREDUZIDA");
  // All four choices are kept in the one column RATEARVALFINBASEICMS, so the order of the names
  // should not be altered without checking how ListaBits encodes them.
  ListaBits("Rateio na Base de ICMS:", "TITMTMV.RATEARVALFINBASEICMS", {"DESCONTO", "DESPESA", "FRETE", "SEGURO"});
  Opcoes("Tipo do Lançto Fiscal de Transf.:", "TTMV.TIPOMOVTRANSF", {"E=Entrada", "S=Saída", "A=Ambos"});
  Caixa("Gerar Historico do Movimento para Lancamentos Fiscais", "TITMTMV.GERAHISTLCTFISC");
  Caixa("Consistir Valores a Escriturar", "TITMTMV.CONSISTEESCRITURACAO");
  Caixa("Gerar Escrituração", "TITMTMV.GERAESCRITURACAO");
  Grupo("Referência entre Documentos:");
  Edit("Cód. Motivo:", "TTMVEXT.MOTIVOREF");
  Escolha("Desc. para Outros Motivos:", "TTMVEXT.CAMPODESCMOTIVOREF", "LookCampoMotivoRef");
  FimGrupo();
  Grupo("Fórmulas Cálculo do Valor Opcional do Lançamento");
  Busca("Valor Opcional 1", "TTMVEXT.CODFRMVALOROPLF1", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Busca("Valor Opcional 2", "TTMVEXT.CODFRMVALOROPLF2", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Busca("Valor Opcional 3", "TTMVEXT.CODFRMVALOROPLF3", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Busca("Valor Opcional 4", "TTMVEXT.CODFRMVALOROPLF4", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  FimGrupo();
  Caixa("Registrar Nota Fiscal de Terceiros", "TTMVEXT.REGISTRARNFTERCEIROS");
  Grupo("Tipo Doc. Escrituração:");
  // The grid lists the additional document types from a dataset of its own, whereas the default
  // below is a single code kept in TTMVEXT.
  Grade(dsTtmvTipodoc, {"CODTDO=Outros Códigos:"})->setObjectName(QStringLiteral("gdTtmvTipodoc"));
  Busca("Código Default:", "TTMVEXT.CODTDO", "FTDO", "CODTDO", "CODTDO;DESCRICAO");
  FimGrupo();
  FimGrupo();
}

// Most groups here repeat one pattern: how the date may be edited, the name shown for it, and its
// default. The two extra dates use a list with an additional mandatory choice.
void TfdTipoMov::MontaDatas(QWidget*)
{
  Grupo("Data de Saída");
  Escolha("Edição da Data de Saída:", "TTMV.EDICAOSAIDA", "LookEditaMostraNao");
  Edit("Nome da Data de Saída:", "TTMV.NOMEDATASAIDA");
  Escolha("Data de Saída Default:", "TTMV.DATASAIDA", "LookDataDefault");
  FimGrupo();
  Grupo("Data Extra 1");
  Escolha("Edição da Data Extra 1:", "TTMV.EDICAODIGIT", "LookEditaObrigMostraNao");
  Edit("Nome da Data Extra 1:", "TTMV.NOMEDATADIGIT");
  Escolha("Data Extra 1 Default:", "TTMV.DATADIGIT", "LookDataDefault");
  FimGrupo();
  Grupo("Data Extra 2");
  Escolha("Edição da Data Extra 2:", "TTMV.EDICAODATA", "LookEditaObrigMostraNao");
  Edit("Nome da Data Extra 2:", "TTMV.NOMEDATA");
  Escolha("Data Extra 2 Default:", "TTMV.DATADATA", "LookDataDefault");
  FimGrupo();
  Grupo("Data do Movimento");
  // The movement date has only a default, taken from LookDataDefault2 like the posting date at the
  // end of the page, not from the LookDataDefault list used by the other dates.
  Escolha("Data do Movimento Default:", "TTMV.FLAGDATAMOV", "LookDataDefault2");
  FimGrupo();
  Grupo("Data de Entrega");
  Escolha("Edição da Data de Entrega:", "TTMV.EDICAOENTREGA", "LookEditaMostraNao");
  Escolha("Data de Entrega Default:", "TTMV.DATAENTREGA", "LookDataDefault");
  Caixa("Utiliza prazo de entrega", "TTMVEXT.EDICAOPRAZOENTREGA");
  FimGrupo();
  Grupo("Data de Emissão");
  Escolha("Edição da Data de Emissão", "TITMTMV.EDICAODATAEMISSAO", "LookEditaNao");
  // Only the box is disabled, not its group, so the edit choice above it stays usable.
  Caixa("Data de Emissão em branco", "TTMVEXT.DTEMISSAOBRANCO")->setEnabled(false);
  FimGrupo();
  Caixa("Exibir data e hora de criação do movimento", "TITMTMV.USAHORARIOEMISSAO");
  Grupo("Hora de Saída");
  Escolha("Edição da Hora de Saída", "TTMVEXT.USAHORASAIDA", "lookControleEdicao");
  FimGrupo();
  Grupo("Data Lançamento:");
  Escolha("Edição da Data Lançamento:", "TTMVEXT.EDICAODATALANCAMENTO", "LookEditaMostraNao");
  Edit("Nome da Data Lançamento:", "TTMVEXT.NOMEDATALANCAMENTO");
  Escolha("Data de Lançamento Default:", "TTMVEXT.DATALANCAMENTO", "LookDataDefault2");
  FimGrupo();
}

void TfdTipoMov::MontaFuncionarios(QWidget*)
{
  // The four employees have columns that differ only in their final digit, so one pass builds the
  // group for each. Numbers 1 and 2 get commission fields and numbered labels; 3 and 4 use the
  // shorter labels.
  for (int n = 1; n <= 4; ++n) {
    const QString s = QString::number(n);
    // The digit goes into the column name first and the table is put in front afterwards: with n =
    // 2, "TTMV" and "EDICAOCOMISVEN%1" give "TTMV.EDICAOCOMISVEN2". The result is a temporary
    // QByteArray, so the pointer from constData is valid only until the call it is passed to has
    // finished.
    const auto col = [&](const char* Tabela, const char* Base) {
      return QStringLiteral("%1.%2").arg(QLatin1String(Tabela), QString::fromLatin1(Base).arg(n)).toLatin1();
    };
    Grupo(QStringLiteral("Funcionário ") + s);
    Escolha(n <= 2 ? QStringLiteral("Edição Funcº %1:").arg(n) : QStringLiteral("Edição Funcº %1:").arg(n),
            col("TTMV", "EDICAOVEN%1").constData(), "lookEditaFuncionario");
    // Employees 3 and 4 get no commission controls, so their groups go straight from the edit mode
    // to the title.
    if (n <= 2) {
      Escolha(QStringLiteral("Edição Comissão Funcº %1:").arg(n), col("TTMV", "EDICAOCOMISVEN%1").constData(),
              "LookEditaMostraNao");
      // The leading percent sign is followed by a space, so arg leaves it as it is and replaces
      // only %1, giving "% Comissão Funcº 1:" for the first employee.
      Edit(QStringLiteral("% Comissão Funcº %1:").arg(n), col("TTMV", "PERCCOMISVEN%1").constData());
    }
    Edit(n <= 2 ? QStringLiteral("Título do Funcº %1:").arg(n) : QStringLiteral("Título:"),
         col("TITMTMV", "NOMEVEN%1").constData());
    Busca(n <= 2 ? QStringLiteral("Funcionário %1 Default:").arg(n) : QStringLiteral("Default:"),
          col("TTMV", "CODVEN%1").constData(), "TVEN", "CODVEN", "CODVEN;NOME");
    FimGrupo();
  }
  // Despite its name, the column serves here as a switch: the box writes "3" when ticked and "0"
  // when not.
  Caixa("Relacionar Funcionário 1 ao Usuário de Login", "TTMV.NUMEROVERSAOTMOV", 0, false, "3", "0");
}

void TfdTipoMov::MontaPagamento(QWidget*)
{
  Caixa("Utiliza edição de Meios de Pagamento", "TITMTMV.EDITARFORMAPAGAMENTO");
  Grupo("Condição de Pagamento");
  Escolha("Edita Condição de Pagamento", "TTMV.EDICAOCONDPGTO", "LookEditaMostraNao");
  Busca("Edição de Pagamento Default", "TTMV.CODCPG", "TCPG", "CODCPG", "CODCPG;NOME");
  // Nested inside the payment condition group, so two FimGrupo calls follow: the first closes the
  // rules, the second the condition.
  Grupo("Regras das condições de pagamento", 0, true);
  Edit("Valor mínimo por parcela:", "TTMV.VALORMINPARCELA");
  Edit("Número máximo de parcelas:", "TTMV.NUMEROMAXPARCELAS");
  FimGrupo();
  FimGrupo();
  QGroupBox* g = Grupo("Controle Orçamentário", 0, true);
  // This group and gbOrcamento below both bind LIMESTOUROORCAMENTO, EFEITOSALDOORCA and
  // HABILITAORCAMENTO. The distinct object names are what tells them apart, and a change made in
  // either group goes to the same columns.
  g->setObjectName(QStringLiteral("gbControleOrcamentario"));
  Escolha("Ação ao Exceder Orçamento:", "TITMTMV.LIMESTOUROORCAMENTO", "LookAviso");
  Escolha("Efeito no Orçamento:", "TITMTMV.EFEITOSALDOORCA", "LookEfeitoOrcamento");
  Escolha("Tipo de Orçamento:", "TITMTMV.HABILITAORCAMENTO", "LookTipoOrcamento");
  Escolha("Tabela Orçada:", "TITMTMV.TIPOCONTROLEORCAMENTO", "LkTabelaOrcada");
  Escolha("Tabela Base do Orçamento:", "TTMV.TABBASEORCAMENTO", "LookTabBaseOrcamento");
  FimGrupo();
  Caixa("Gerar Lançamento para Administradora de Cartão", "TTMVEXT.GERARLCTCARTAO", 0, true);
  g = Grupo(QString(), 0, true);
  g->setObjectName(QStringLiteral("gbOrcamento"));
  Escolha("Ação ao Exceder Orçamento:", "TITMTMV.LIMESTOUROORCAMENTO", "LookAviso");
  Escolha("Efeito no Orçamento:", "TITMTMV.EFEITOSALDOORCA", "LookEfeitoOrcamento");
  Escolha("Data Default do Orçamento:", "TTMV.DATAORCAMENTO", "LookDataDefault2");
  // The same column is bound to a list in gbControleOrcamentario, so the value left by this box is
  // also what that list has to display.
  Caixa("Controla Orçamento", "TITMTMV.HABILITAORCAMENTO");
  Escolha("Natureza Orçamento do Item ", "TTMVEXT.EDICAOTBORCAMENTOIT", "LookEditaMostra");
  Busca("Fórmula valor unitário Orçamento", "TTMVEXT.CODFRMVALORUNTORCAMENTO", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  Escolha("Utiliza Rateio no Orçamento", "TTMVEXT.USARATEIOORCAMENTO", "LookUsaRateioOrcamento");
  FimGrupo();
}

void TfdTipoMov::MontaOutrosDados(QWidget*)
{
  Grupo("Aprovação");
  Escolha("Aprovação", "TITMTMV.USARAPROVACAO", "LookUsaNao");
  FimGrupo();
  Grupo("Tolerância");
  Escolha("Tolerância", "TITMTMV.USARTOLERANCIA", "LookNaoUsaValorPreco");
  FimGrupo();
  // Tag 100 is shared with the "Edita Mov. Relacionado" box, and tag 101 links the next group to
  // "Editar Número no Cliente" in the same way. Change such numbers in pairs.
  Grupo(QString(), 100);
  Edit("Nome Mov. Relacionado:", "TTMV.LABELNUMPEDIDO");
  {
    // This editor is created by hand because its switches have to be set individually: the
    // existence and parent level checks are off and an incomplete code is allowed, so a partial
    // type code can be entered. It has no parent of its own here and relies on Linha to place it.
    auto* e = new TTmvEditCodigo;
    e->VerificaExistencia = false;
    e->VerificaNivelSuperior = false;
    e->PermiteIncompleto = true;
    e->SetDataSource(dsItmTmv);
    // The column is named twice, bare for the editor and with its table for Linha; both must be
    // changed together.
    e->SetDataField(QStringLiteral("TMVMOVRELAC"));
    Linha("Tipo dos Movs. Relacionados", e, "TITMTMV.TMVMOVRELAC", 0, false);
  }
  FimGrupo();
  Grupo(QString(), 101);
  Edit("Nome Pedido no Cliente:", "TTMV.LABELNUMPEDCF");
  FimGrupo();
  Caixa("Editar Número no Cliente", "TTMV.EDICAONUMPEDCF", 101);
  Caixa("Edita Mov. Relacionado", "TTMV.EDICAONUMPEDIDO", 100);
  Escolha("2º Número Seq.:", "TTMV.SEGNUMSEQUENCIAL", "LookNumeracao2");
  QGroupBox* r = Grupo("Representante");
  r->setObjectName(QStringLiteral("gbRepresentante"));
  Escolha("Edição do Representante:", "TTMV.EDICAOREPR", "lookEditaFuncionario");
  Escolha("Edição da Comissão:", "TTMV.EDICAOCOMISREPR", "LookEditaMostraNao");
  Edit("Percentual:", "TTMV.PERCCOMISREPR");
  Busca("Representante Default:", "TTMV.CODRPR", "TRPR", "CODRPR", "CODRPR;NOME");
  FimGrupo();
  Edit("Máscara C.Custo reduzido (preencher somente qdo utiliza):", "TITMTMV.USAMASCCCUSTOREDUZIDO");
  Caixa("Movimento de Remessa", "TITMTMV.TIPOREMESSA");
  // Consiste interprets the stored id: while copy by reference is on, 4 and 5 are accepted or
  // refused according to the first digit of the type code.
  Escolha("Motivo de Referência:", "TTMVEXT.IDMOTIVOREF", "qMotivoRef", 0, false, "IDMOTIVOREF", "DESCRICAO");
  Grupo("Integração QX Terro", 0, true);
  Escolha("Informa Projeto/Tarefa:", "TITMTMV.VERPRJTRF", "LookTerro");
  Caixa("Gera Apropriação", "TTMVEXT.GERAAPROPRIACAO", 0, true);
  FimGrupo();
  // Turning this on activates the motive checks in Consiste. The CTRC freight deduction in turn
  // requires this box together with motive 4.
  Caixa("Usar Cópia de Movimentos por referência", "TTMVEXT.USARCOPIA");
  Caixa("Pedido Integrado ao QX Medulon .NET", "TTMVEXT.PEDIDOWEB", 0, true);
  Grupo("Integração com QX Havro");
  Escolha("Integração com QX Havro", "TITMTMV.INTEGRARHAVRO", "LookHavro");
  Escolha("Localização (Compra Ativo Imobilizado)", "TTMVEXT.USARLOCALIZACAOHV", "LookEditaNaoEdita");
  Busca("Fórmula Valor do Bem:", "TITMTMV.CODFRMVALORBEM", "GFORMULA", "CODIGO", "CODIGO;TITULO");
  FimGrupo();
  Grupo("Usar Devolução");
  Escolha("Usar Devolução", "TTMV.USARDEVOLUCAO", "LookUsarDevolucao");
  FimGrupo();
  Busca("Fórmula Consistência:", "TTMVEXT.CODFRMCONSISTEMOV", "GFORMULA", "CODIGO", "CODIGO;TITULO", 0, true);
  // no tag: the billing group follows "Gera Movimento de Venda" alone
  Caixa("Copiar número para o Movimento gerado - Cópia por Referência", "TITMTMV.COPIANUMEROMOVFAT");
}

void TfdTipoMov::MontaAprovacao(QWidget*)
{
  Grupo("Aprovação por WorkFlow");
  // Both lookups store the code and display NOME, so renaming a group or a type does not affect
  // the saved row.
  Escolha("Grupo de Atendimento", "TTMVEXT.CODGRUPOATENDIMENTO", "qGrupoAtendimento", 0, false, "CODGRUPOATENDIMENTO",
          "NOME");
  Escolha("Tipo de Atendimento", "TTMVEXT.CODTIPOATENDIMENTO", "qTipoAtendimento", 0, false, "CODTIPOATENDIMENTO",
          "NOME");
  FimGrupo();
}

// FORMULA is given without a heading, unlike DESCFORMULA, which is shown as "Título". The rows
// come from dsConsist, so one type can list several formulas.
void TfdTipoMov::MontaConsistencias(QWidget*) { Grade(dsConsist, {"FORMULA", "DESCFORMULA=Título"}); }
