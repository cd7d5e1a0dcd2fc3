/*
 * Builds the financial module's actions from one constant table and answers whether a user may
 * carry them out. Each action carries its right with it: the list's code in Category and the index
 * in Tag, which the checks read back by action name. Checks for the current user go through
 * UserHasRight, those for a named user through UserAutz. The latest module created is reachable
 * through dmPeActions(), which gives null when there is none.
 */
#include "PEmActions.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "UserAutz.h"
#include "ui/Actions.h"
#include <QtCore/QPointer>

namespace {

// Indice is written out for each action because the numbers have gaps: actExtrato skips 11 and
// actCliFor goes from 12 to 18. It is part of the right, so renumbering an entry changes which
// permission is asked for.
struct TPEmActionsAcao {
  int Indice;
  const char* Nome;
  const char* Dica;
};

// Codigo and an action's Indice together identify one right. The initializer_list does not own its
// elements; they live as long as the constant table below, which lasts for the whole run.
struct TPEmActionsLista {
  const char* Nome;
  int Codigo;
  std::initializer_list<TPEmActionsAcao> Acoes;
};

// Every action list: its right code and its actions (right index, name, hint).
const TPEmActionsLista kPEmActionsListas[] = {
    {"actLan",
     810001000,
     {{1, "actLanInserir", "Inserir Novo Lançamento"},
      {2, "actLanRemover", "Excluir Lançamento"},
      {3, "actLanEditar", "Editar Lançamento"},
      {4, "actLanCancelar", "Cancelar Lançamento"},
      {5, "actLanAReceber", "Visualizar Lançamentos a Receber"},
      {6, "actLanAPagar", "Visualizar Lançamentos a Pagar"},
      {7, "actLanContabeis", "Visualizar Lançamentos Contábeis"},
      {8, "actLanNaoContabeis", "Visualizar Lançamentos Não Contábeis"},
      {9, "actLanReimprimirAP", "Reimprimir Autorização de Pagamento"},
      {10, "actLanIncluiBloqueado", "Incluir lçtos para cli/for bloqueado"},
      {11, "actLanBxAPagar", "Baixar Lançamentos a Pagar"},
      {12, "actLanBxAReceber", "Baixar Lançamentos a Receber"},
      {13, "actLanInserePadrao", "Inserir Lançamento Padrão"},
      {14, "actLanExcluirAPagar", "Excluir Lançamentos a Pagar"},
      {15, "actLanExcluirAReceber", "Excluir Lançamentos a Receber"},
      {16, "actLanEditarContabilizacao", "Editar Contabilização"},
      {17, "actLanIncluirFiltro", "Incluir Filtro de Lançamento"},
      {18, "actLanEditarFiltro", "Editar Filtro de Lançamento"},
      {19, "actLanExcluirFiltro", "Excluir Filtro de Lançamento"},
      {20, "actLanCancelBxAPagar", "Cancelar Baixa de Lançamentos a Pagar"},
      {21, "actLanCancelBxAReceber", "Cancelar Baixa de Lançamentos a Receber"},
      {22, "actLanLiberarBloqueioCliente", "Liberar bloqueios de clientes"},
      {23, "actLanLiberarOrcamento", "Liberar Orçamento"},
      {24, "actLanLiberarAlteracaoCNAB", "Liberar Alteração de Status CNAB"},
      {25, "actLanParcelarLancamento", "Parcelar Lançamentos"},
      {26, "actLanIncluirAPagar", "Incluir Lançamentos a Pagar"},
      {27, "actLanIncluirAReceber", "Incluir Lançamentos a Receber"}}},
    {"actLanCont", 10014, {{5, "actReexportar", "Reexportar para o QXRatium"}}},
    {"actExtrato",
     810002000,
     {{1, "actExtratoInserir", "Inserir novo extrato"},
      {2, "actExtratoRemover", "Excluir extrato"},
      {3, "actExtratoEditar", "Editar extrato"},
      {4, "actExtratoCancelar", "Cancelar extrato"},
      {5, "actExtratoEditarContabilizacao", "Editar Contabilização"},
      {6, "actExtratoIncluirFiltro", "Incluir Filtro de Extrato"},
      {7, "actExtratoEditarFiltro", "Editar Filtro de Extrato"},
      {8, "actExtratoExcluirFiltro", "Excluir Filtro de Extrato"},
      {9, "actExtratoEmitirCheque", "Emitir cheque"},
      {10, "actExtratoRecViaCheque", "Recebimento Via Cheque"},
      {12, "actExtratoExcluiReconciliacao", "Excluir registro não conciliado"},
      {13, "actExtratoExportarArquivoCSV", "Exportar visão para arquivo no formato CSV"},
      {14, "actExtratoCompensar", "Compensar"},
      {15, "actExtratoCancelComp", "Cancelar Compensação"},
      {16, "actExtratoExportarCont", "Exportar Contabilização"},
      {17, "actExtratoEstornarCont", "Estornar Contabilização"},
      {18, "actExtratoConcilManual", "Conciliar Manualmente"},
      {19, "actExtratoCancelConcil", "Cancelar Conciliação"},
      {20, "actExtratoAutorizarLib", "Autorizar Liberação"},
      {21, "actExtratoDesautorizaLib", "Desautorizar Liberação"},
      {22, "actExtratoAlteracaoGlobal", "Realizar Alteração Global"},
      {23, "actExtratoCustodia", "Custodiar"},
      {24, "actExtratoImprimirCheque", "Imprimir Cheque"},
      {25, "actExtratoCancelarCheque", "Cancelar Cheque"},
      {26, "actExtratoTransferirCheque", "Transferir Cheque"}}},
    {"actCliFor",
     810004000,
     {{1, "actCliForInserir", "Inserir novo cliente/fornecedor"},
      {2, "actCliForRemover", "Excluir cliente/fornecedor"},
      {3, "actCliForEditar", "Editar cliente/fornecedor"},
      {4, "actCliForAlteracaoGlobal", "Alteração Global de cliente/fornecedor"},
      {5, "actCliForRelatorio", "Imprimir relatório simplificado de cliente/fornecedor"},
      {6, "actCliForCliente", "Acessar cliente"},
      {7, "actCliForFornecedor", "Acessar fornecedor"},
      {8, "actCliForSendEmail", "Envio de e-mail para Cliente/Fornecedor"},
      {10, "actCliForIncluirFiltro", "Incluir Filtro de Cli/For"},
      {11, "actCliForEditarFiltro", "Editar Filtro de Cli/For"},
      {12, "actCliForExcluirFiltro", "Excluir Filtro de Cli/For"},
      {18, "actCliForExportarArquivoCSV", "Exportar visão para arquivo no formato CSV"}}},
    {"actCtaCaixa",
     810005000,
     {{1, "actCtaCaixaInserir", "Inserir nova conta caixa"},
      {2, "actCtaCaixaRemover", "Excluir conta caixa"},
      {3, "actCtaCaixaEditar", "Editar conta caixa"}}},
    {"actTipoDoc",
     810006000,
     {{1, "actTipoDocInserir", "Inserir novo tipo de documento"},
      {2, "actTipoDocRemover", "Excluir tipo de documento"},
      {3, "actTipoDocEditar", "Editar tipo de documento"}}},
    {"actTipoCFO",
     810007000,
     {{1, "actTipoCFOInserir", "Inserir novo tipo de cliente/fornecedor"},
      {2, "actTipoCFORemover", "Excluir tipo de cliente/fornecedor"},
      {3, "actTipoCFOEditar", "Editar tipo de cliente/fornecedor"}}},
    {"actTabOpc1",
     810008100,
     {{1, "actTabOpc1Inserir", "Inserir nova Tabela Opcional 1"},
      {2, "actTabOpc1Remover", "Excluir Tabela Opcional 1"},
      {3, "actTabOpc1Editar", "Editar Tabela Opcional 1"}}},
    {"actTabOpc2",
     810008200,
     {{1, "actTabOpc2Inserir", "Inserir nova Tabela Opcional 2"},
      {2, "actTabOpc2Remover", "Excluir Tabela Opcional 2"},
      {3, "actTabOpc2Editar", "Editar Tabela Opcional 2"}}},
    {"actTabOpc3",
     810008300,
     {{1, "actTabOpc3Inserir", "Inserir nova Tabela Opcional 3"},
      {2, "actTabOpc3Remover", "Excluir Tabela Opcional 3"},
      {3, "actTabOpc3Editar", "Editar Tabela Opcional 3"}}},
    {"actTabOpc4",
     810008400,
     {{1, "actTabOpc4Inserir", "Inserir nova Tabela Opcional 4"},
      {2, "actTabOpc4Remover", "Excluir Tabela Opcional 4"},
      {3, "actTabOpc4Editar", "Editar Tabela Opcional 4"}}},
    {"actTabOpc5",
     810008500,
     {{1, "actTabOpc5Inserir", "Inserir nova Tabela Opcional 5"},
      {2, "actTabOpc5Remover", "Excluir Tabela Opcional 5"},
      {3, "actTabOpc5Editar", "Editar Tabela Opcional 5"}}},
    {"actRemCob",
     5071,
     {{1, "actRemCobInserir", "Inserir Remessa de Cobrança"},
      {2, "actRemCobRemover", "Excluir Remessa de cobrança"},
      {3, "actRemCobEditar", "Editar Remessa de Cobrança"}}},
    {"actCaixa", 100020, {{1, "actCaixaAlterarDataCaixa", "Alterar data do módulo de caixa"}}},
    {"actReconciliacao",
     5076,
     {{4, "actReconciliacaoPermiteApenasValoresIguais", "Reconciliar apenas Valores de Extrato iguais aos do Banco"}}},
    {"actCodReceita",
     810009000,
     {{1, "actCodReceitaInserir", "Inserir novo Código de Receita"},
      {2, "actCodReceitaExcluir", "Excluir Código de Receita"},
      {3, "actCodReceitaEditar", "Editar Código de Receita"}}},
    {"actFopValFix",
     812000281,
     {{1, "actValoresFixosInserir", "Valores Fixos: Inserir"},
      {2, "actValoresFixosRemover", "Valores Fixos: Excluir"},
      {3, "actValoresFixosEditar", "Valores Fixos: Editar"},
      {4, "actValoresFixosCopiarRegistros", "ValFixo:Copiar registros entre coligadas"},
      {5, "actValoresFixosFiltroInserir", "Filtro de Valores Fixos: Inserir"},
      {6, "actValoresFixosFiltroEditar", "Filtro de Valores Fixos: Editar"},
      {7, "actValoresFixosFiltroExcluir", "Filtro de Valores Fixos: Excluir"}}},
    {"actContaCorrente",
     810011000,
     {{1, "actContaCorrenteInserir", "Inserir nova Conta Corrente"},
      {2, "actContaCorrenteExcluir", "Excluir Conta Corrente"},
      {3, "actContaCorrenteEditar", "Editar Conta Corrente"}}},
    {"actTipoImpresso",
     810900001,
     {{1, "actTipoImpressoInserir", "Inserir Tipo de Impresso"},
      {2, "actTipoImpressoExcluir", "ExcluirTipo de Impresso"},
      {3, "actTipoImpressoEditar", "Editar Tipo de Impresso"},
      {5, "actTipoImpressoCancelar", "Cancelar Tipo de Impresso"}}},
    {"actImpresso",
     810900002,
     {{2, "actImpressoExcluir", "Excluir Impressos"},
      {5, "actImpressoGerar", "Gerar Impressos"},
      {6, "actImpressoCancelar", "Cancelar Impresso"}}},
    {"actEventCont",
     815001010,
     {{1, "actEventosContabeisInserir", "Inserir eventos contábeis"},
      {2, "actEventosContabeisRemover", "Remover eventos contábeis"},
      {3, "actEventosContabeisEditar", "Editar eventos contábeis"}}},
    {"actOrcamento",
     2021,
     {{1, "actOrcamentoInserir", "Inserir Orçamento"},
      {2, "actOrcamentoRemover", "Remover Orçamento"},
      {3, "actOrcamentoEditar", "Editar Orçamento"}}},
};

// A function-local static, built on first use and so independent of the order in which other
// globals are initialised. QPointer turns null by itself when the module is destroyed.
QPointer<TdmPeActions>& PEmActionsAtual()
{
  static QPointer<TdmPeActions> atual;
  return atual;
}

// The same number as the actLan entry of the table, repeated for UsuarioPode, which does not go
// through an action. The two must stay equal.
constexpr int kPEmActionsCodigoLan = 810001000;

}  // namespace

// Turns the table into live lists and actions, owned by this module. Registering with the form
// security and setting the hints come after the loop, since both need the finished actions.
TdmPeActions::TdmPeActions(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmPeActions"));
  for (const TPEmActionsLista& l : kPEmActionsListas) {
    auto* lista = new TActionList(this);
    lista->SetName(QString::fromLatin1(l.Nome));
    // Lists and actions are kept under their names, so a name used twice would replace the earlier
    // entry in the lookup.
    FListas.insert(lista->Name(), lista);
    for (const TPEmActionsAcao& a : l.Acoes) {
      auto* acao = new TAction(this);
      acao->SetName(QString::fromLatin1(a.Nome));
      // Stored as text, which Direito turns back into a number. For actLanBxAPagar it is
      // "810001000", with Tag 11 beside it.
      acao->Category = QString::number(l.Codigo);
      acao->Tag = a.Indice;
      // The hints hold accented letters and are decoded as UTF-8; the names are plain ASCII, for
      // which Latin-1 is enough.
      acao->SetHint(QString::fromUtf8(a.Dica));
      acao->SetActionList(lista);
      FAcoes.insert(acao->Name(), acao);
    }
  }
  QXSFormSecurity()->RegisterDataModule(this);
  // Looks the actions up by name and reads the parameters, so the lookup must be filled and the
  // parameters available by now.
  HintActionListTblOpcionais();
  // Published last, so dmPeActions() does not hand out a module still being built. A second module
  // takes the place of the first.
  PEmActionsAtual() = this;
}

TdmPeActions::~TdmPeActions()
{
  // Only the module currently published withdraws itself; an older one that was replaced must not
  // clear its successor.
  if (PEmActionsAtual() == this)
    PEmActionsAtual() = nullptr;
}

// Gives null for an unknown name, so callers must test the result.
TAction* TdmPeActions::Acao(const QString& Nome) const { return FAcoes.value(Nome); }

TActionList* TdmPeActions::Lista(const QString& Nome) const { return FListas.value(Nome); }

// Looks up the action and asks for its right with Category and Tag: "actLanBxAPagar" becomes
// UserHasRight(810001000, 11). A misspelt name is not found and therefore answers false.
bool TdmPeActions::Direito(const char* Nome)
{
  const TAction* a = FAcoes.value(QString::fromLatin1(Nome));
  return a && UserHasRight(a->Category.toInt(), a->Tag);
}

// The financial rights bind only inside system "F". In another system the answer is true without
// looking at the name or the user's rights.
bool TdmPeActions::DireitoFinanceiro(const char* Nome)
{
  if (CodSistema != QLatin1String("F"))
    return true;
  return Direito(Nome);
}

// The checks below pair one operation with one action name. These names must match the table
// exactly, because inside "F" a name that is not found refuses the operation.
bool TdmPeActions::PermiteBaixarAPagar() { return DireitoFinanceiro("actLanBxAPagar"); }
bool TdmPeActions::PermiteBaixarAReceber() { return DireitoFinanceiro("actLanBxAReceber"); }
bool TdmPeActions::PermiteExcluirAPagar() { return DireitoFinanceiro("actLanExcluirAPagar"); }
bool TdmPeActions::PermiteExcluirAReceber() { return DireitoFinanceiro("actLanExcluirAReceber"); }
bool TdmPeActions::PermiteCliente() { return DireitoFinanceiro("actCliForCliente"); }
bool TdmPeActions::PermiteFornecedor() { return DireitoFinanceiro("actCliForFornecedor"); }
bool TdmPeActions::PermiteCancelarBaixaAPagar() { return DireitoFinanceiro("actLanCancelBxAPagar"); }
bool TdmPeActions::PermiteCancelarBaixaAReceber() { return DireitoFinanceiro("actLanCancelBxAReceber"); }
bool TdmPeActions::PermiteIncluirAPagar() { return DireitoFinanceiro("actLanIncluirAPagar"); }
bool TdmPeActions::PermiteIncluirAReceber() { return DireitoFinanceiro("actLanIncluirAReceber"); }
// Unlike its neighbours this one calls Direito directly, so the right to edit is needed in every
// system and not just in "F".
bool TdmPeActions::PermiteEditarCliFor() { return Direito("actCliForEditar"); }

// Asks for a user named by the caller, who need not be the one logged in, and always for system
// "F", the current company and the actLan code. Without an authorisation object the answer is no.
bool TdmPeActions::UsuarioPode(const QString& CodUsuario, int Indice)
{
  TUserAutz* autz = UserAutz();
  if (!autz)
    return false;
  return autz->VerificaPermissaoObjeto(QStringLiteral("F"), CodUsuario, CodColigadaAtual(), kPEmActionsCodigoLan,
                                       Indice);
}

// The indexes 22, 23 and 24 are those of actLanLiberarBloqueioCliente, actLanLiberarOrcamento and
// actLanLiberarAlteracaoCNAB. They are written as numbers here, so a change in the table must be
// repeated in these lines.
bool TdmPeActions::UsuarioPodeDesbloquearCliente(const QString& CodUsuario) { return UsuarioPode(CodUsuario, 22); }
bool TdmPeActions::UsuarioPodeAutorizarOrcamento(const QString& CodUsuario) { return UsuarioPode(CodUsuario, 23); }
bool TdmPeActions::UsuarioPodeAutorizarStatusCNAB(const QString& CodUsuario) { return UsuarioPode(CodUsuario, 24); }

// Replaces the table's neutral hints, such as "Editar Tabela Opcional 1", with the names the
// installation gave to its optional tables.
void TdmPeActions::HintActionListTblOpcionais()
{
  const TPECXParametros* p = ParametrosPecuno();
  const QString nomes[] = {p->NomeTabOp1, p->NomeTabOp2, p->NomeTabOp3, p->NomeTabOp4, p->NomeTabOp5};
  // i counts as the action names do, from 1, while the array starts at 0: i = 2 takes nomes[1] for
  // actTabOpc2Inserir, actTabOpc2Remover and actTabOpc2Editar.
  for (int i = 1; i <= 5; ++i) {
    const QString base = QStringLiteral("actTabOpc%1").arg(i);
    const QString& nome = nomes[i - 1];
    // An action that is not in the lookup is passed over, so dropping an entry from the table does
    // not break this loop.
    if (TAction* a = Acao(base + QLatin1String("Inserir")))
      a->SetHint(QStringLiteral("Inserir ") + nome);
    if (TAction* a = Acao(base + QLatin1String("Remover")))
      a->SetHint(QStringLiteral("Excluir ") + nome);
    if (TAction* a = Acao(base + QLatin1String("Editar")))
      a->SetHint(QStringLiteral("Editar ") + nome);
  }
}

// Null before the first module is built and after the published one is destroyed, so callers have
// to test it.
TdmPeActions* dmPeActions() { return PEmActionsAtual(); }
