#include "MDPermissao.h"
#include "MDCache.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDFinanceiro.h"
#include "MDParametros.h"
#include "MDServicosMov.h"
#include "MDuMovUtil.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "db/DbWrites.h"
#include "db/ReadMarks.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <optional>
#include <utility>

namespace {

[[noreturn]] void PermissaoRecusa(const QString& Mensagem) { throw Exception(Mensagem); }

// A type switch: set when it holds a number other than 0 (or "T"/"S" in a text column).
bool PermissaoLigado(const TTMVItem* Item)
{
  const QVariant v = Item->GetAsVariant();
  if (v.isNull())
    return false;
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    return s == u"T" || s == u"S" || (!s.isEmpty() && s.toInt() != 0);
  }
  return v.toDouble() != 0;
}

bool PermissaoEm(const QString& Letra, const char* Letras)
{
  return Letra.size() == 1 && QString::fromLatin1(Letras).contains(Letra.at(0));
}

}  // namespace

// The types and parameters of the checks, kept from one check to the next while the context
// and connection are the same and no cache list was emptied (a type's save, a save of the
// parameters and a company change empty the program's lists). On the session's context and a
// connection to the default connection's database they are the program's own lists, which the
// operations checked read too.
struct TTiposPermissao {
  TCacheTMV* Tipos = nullptr;
  TCacheParGerais* Parametros = nullptr;
  std::unique_ptr<TCacheTMV> TiposProprios;
  std::unique_ptr<TCacheParGerais> ParametrosProprios;
  QString Contexto;
  TDatabase* Banco = nullptr;
  quint64 Geracao = 0;
};

namespace {

// The default connection, or another of its alias in the same session: the same database.
bool BancoDoPadrao(const TDatabase* Banco)
{
  const TDatabase* padrao = MdBancoPadrao();
  if (!Banco || !padrao)
    return false;
  return Banco == padrao || (!Banco->AliasName.isEmpty() && Banco->AliasName == padrao->AliasName &&
                             Banco->Session() == padrao->Session());
}

std::shared_ptr<TTiposPermissao> TiposPermissao(const QString& Contexto, TDatabase* Banco)
{
  static std::shared_ptr<TTiposPermissao> atual;
  if (atual && atual->Contexto == Contexto && atual->Banco == Banco && atual->Geracao == GeracaoCaches())
    return atual;
  // a check still holding the old ones keeps them to its end
  atual.reset();
  auto novo = std::make_shared<TTiposPermissao>();
  if (BancoDoPadrao(Banco) && Contexto == ContextoGlobalAtual()) {
    novo->Tipos = CacheTMV();
    novo->Parametros = CacheParGerais();
  } else {
    novo->TiposProprios = std::make_unique<TCacheTMV>(Contexto);
    novo->ParametrosProprios = std::make_unique<TCacheParGerais>(CacheItemClass<TCacheParItemGerais>(), Contexto);
    novo->Tipos = novo->TiposProprios.get();
    novo->Parametros = novo->ParametrosProprios.get();
  }
  novo->Contexto = Contexto;
  novo->Banco = Banco;
  novo->Geracao = GeracaoCaches();
  atual = novo;
  return atual;
}

}  // namespace

TPermissao::TPermissao(const QString& Contexto, TDatabase* Connection)
    : TDBServicesMovimento(Contexto, Connection), FDireitos(std::make_unique<TPermissTMvUsr>(Contexto, Connection)),
      FMovimento(std::make_unique<TServicosMov>(Contexto, Connection))
{}

TPermissao::~TPermissao() = default;

void TPermissao::CarregaMovimento(int IdMov)
{
  EsqueceGuardados();
  FMovimento->CarregaMovimento(IdMov);
  const QString cod = FMovimento->GetCodTmv();
  // One check run reads the rights of a type once, however many of its movements it checks.
  if (!FDireitosLidos || cod != FCodDireitos)
    CarregaDireitos(cod);
  AtribuiTexto(cod);
}

void TPermissao::CarregaTipoMovimento(const QString& CodTmv)
{
  EsqueceGuardados();
  CarregaDireitos(CodTmv);
  AtribuiTexto(CodTmv);
}

void TPermissao::CarregaDireitos(const QString& CodTmv)
{
  FDireitosLidos = false;
  FDireitos->Carrega(CodTmv);
  FCodDireitos = CodTmv;
  FDireitosLidos = true;
}

void TPermissao::EsqueceGuardados()
{
  FGuardados.reset();
  FTipo = nullptr;
  FParametros = nullptr;
}

TTiposPermissao& TPermissao::Guardados()
{
  if (!FGuardados)
    FGuardados = TiposPermissao(Contexto()->GetText(), GetConnection());
  return *FGuardados;
}

TTMV* TPermissao::Tipo()
{
  if (FTipo && FTipoCod == CodTmv())
    return FTipo;
  TTMV* t = CodTmv().isEmpty() ? nullptr : Guardados().Tipos->GetTMV(CodTmv());
  if (!t)
    PermissaoRecusa(QStringLiteral("Tipo de movimento %1 não encontrado.").arg(CodTmv()));
  FTipo = t;
  FTipoCod = CodTmv();
  return t;
}

TCacheParItemGerais* TPermissao::Parametros()
{
  if (FParametros)
    return FParametros;
  TCacheParItemGerais* p = ParametrosGerais(Guardados().Parametros, Contexto()->GetCodColigada());
  if (!p)
    PermissaoRecusa(QStringLiteral("Parâmetros gerais da coligada não encontrados."));
  FParametros = p;
  return p;
}

QString TPermissao::Prefixo() { return Tipo()->GetPrefixoCodigo(); }

bool TPermissao::TipoLigado(const char* Coluna) { return PermissaoLigado(Tipo()->Campo(QString::fromLatin1(Coluna))); }

QString TPermissao::TipoTexto(const char* Coluna) { return Tipo()->Campo(QString::fromLatin1(Coluna))->GetAsString(); }

int TPermissao::TipoInteiro(const char* Coluna)
{
  const QVariant v = Tipo()->Campo(QString::fromLatin1(Coluna))->GetAsVariant();
  return v.isNull() ? 0 : v.toInt();
}

// --- the rules ---------------------------------------------------------------------------

void TPermissao::VerificaDireito(bool Direito, const QString& Operacao)
{
  if (!Direito)
    PermissaoRecusa(
        QStringLiteral("Usuário não possui permissão para %1 movimentos do tipo %2.").arg(Operacao, CodTmv()));
}

void TPermissao::VerificaDireitoDepoisImpressao(bool Direito, const QString& Operacao)
{
  VerificaDireito(Direito, Operacao);
  if (FMovimento->MovimentoImpresso() && !FDireitos->ALTERARDEPOISIMP())
    PermissaoRecusa(QStringLiteral("Movimento já foi impresso."));
  if (FMovimento->EmailEnviado() && !FDireitos->ALTERARDEPOISEMAIL())
    PermissaoRecusa(QStringLiteral("E-mail para o movimento já enviado"));
}

void TPermissao::VerificaDireitoAlterar() { VerificaDireitoDepoisImpressao(FDireitos->ALTERAR(), OpMov::Alterar); }

void TPermissao::VerificaDireitoExcluir() { VerificaDireitoDepoisImpressao(FDireitos->EXCLUIR(), OpMov::Excluir); }

void TPermissao::VerificaStatus()
{
  const QString s = FMovimento->GetStatus();
  if (s.size() != 1)
    return;
  switch (s.at(0).unicode()) {
  case u'B': PermissaoRecusa(QStringLiteral("Movimento bloqueado."));
  case u'C': PermissaoRecusa(QStringLiteral("Movimento cancelado."));
  case u'D': PermissaoRecusa(QStringLiteral("Movimento está lançado como perda."));
  case u'E':
  case u'O':
  case u'Y':
  case u'Z': PermissaoRecusa(QStringLiteral("Ação não permitida neste status de pedido."));
  case u'F':
    PermissaoRecusa(Prefixo() == u"1.1" ? QStringLiteral("Movimento já recebido.")
                                        : QStringLiteral("Movimento já faturado."));
  case u'I': PermissaoRecusa(QStringLiteral("Movimento inativo não pode ser alterado."));
  case u'N': PermissaoRecusa(QStringLiteral("Movimento com status normal."));
  case u'P':
  case u'Q': PermissaoRecusa(QStringLiteral("Existem lançamentos do faturamento quitados."));
  case u'U': PermissaoRecusa(QStringLiteral("Movimento está em faturamento, portanto não pode ser alterado."));
  default: return;
  }
}

void TPermissao::VerificaStatusProibidos(const QString& Letras)
{
  const QString s = FMovimento->GetStatus();
  if (s.size() == 1 && Letras.contains(s.at(0)))
    VerificaStatus();
}

void TPermissao::VerificaDataMovimentacao()
{
  // An unset limit leaves that side open.
  TCacheParItemGerais* par = Parametros();
  const QDateTime data = FMovimento->GetDataMovimento();
  const QDateTime inicio = par->DataInicioMov();
  const QDateTime fim = par->DataFimMov();
  const bool antes = inicio.isValid() && (!data.isValid() || data < inicio);
  const bool depois = fim.isValid() && data.isValid() && data > fim;
  if (antes || depois)
    PermissaoRecusa(QStringLiteral("Movimento fora das datas parametrizadas de movimentação."));
}

void TPermissao::VerificaFechamentoEstoque(const QString& Operacao)
{
  TTMV* t = Tipo();
  const QDateTime data = FMovimento->GetDataMovimento();
  if (!Parametros()->EstoqueAtivo() || !(t->AfetaSaldo() || t->AfetaCustoReposicao()) || !data.isValid())
    return;
  if (!FFechamento.Fechado(t, data))
    return;
  if (Operacao == OpMov::Faturar && TipoLigado("AFETAESTOQUEAPOSFAT"))
    return;
  PermissaoRecusa(QStringLiteral("Movimento com data de movimentação anterior ao fechamento do estoque."));
}

void TPermissao::VerificaFaturado()
{
  const QString p = Prefixo();
  if ((FMovimento->GetStatus() == u"F" && (p == u"1.1" || p == u"2.1")) ||
      (p == u"3.1" && TipoInteiro("GERAMOVPED") == 1))
    PermissaoRecusa(p == u"1.1" ? QStringLiteral("Movimento já recebido.") : QStringLiteral("Movimento já faturado."));
}

void TPermissao::VerificaLancamentosAgrupados()
{
  if (FMovimento->LancamentosAgrupados())
    PermissaoRecusa(QStringLiteral("Movimento com lançamentos agrupados para gerar financeiro."));
}

bool TPermissao::FinanceiroProibeAlteracao() { return ParametrosFinanceiros().ManutencaoMedulon() == u'N'; }

void TPermissao::VerificaAlteracaoFinanceiro()
{
  if (FMovimento->GetNumeroLctGerado() > 0 && FinanceiroProibeAlteracao())
    PermissaoRecusa(QStringLiteral("Impossível alterar movimentos que geram contas a pagar/receber."));
}

void TPermissao::VerificaCopiaReferencia()
{
  if (FMovimento->TemCopiaPorReferencia())
    PermissaoRecusa(QStringLiteral("Movimentos com itens relacionados pelo processo de cópia por referência."));
}

void TPermissao::VerificaContabilidadeExportada()
{
  if (!FMovimento->ContabilidadeExportada())
    return;
  PermissaoRecusa(FMovimento->ContabilidadePeriodoAnterior()
                      ? QStringLiteral("Movimento teve a contabilidade liberada no período contábil anterior!")
                      : QStringLiteral("Movimento teve seus lançamentos contábeis exportados."));
}

void TPermissao::VerificaEscrituracao(const QString& Operacao)
{
  if (FMovimento->Escriturado()) {
    if (!(Operacao == OpMov::Cancelar && FMovimento->EscrituracaoCancelada()))
      PermissaoRecusa(QStringLiteral("Movimento já foi escriturado."));
  } else if (FMovimento->AgrupadoReducaoZ())
    PermissaoRecusa(QStringLiteral("Movimento já foi agrupado para uma Redução Z."));
}

void TPermissao::VerificaLoteImpresso()
{
  if (!FMovimento->GeradoPorLote())
    return;
  const bool impresso = FMovimento->MovimentoImpresso() || FMovimento->DocumentoImpresso();
  if (FMovimento->LoteComDocumentosImpressos() || (impresso && !FDireitos->ALTERARDEPOISIMP()))
    PermissaoRecusa(QStringLiteral(
        "Movimento gerado por lote com documentos já impressos. Só os lançamentos podem ser alterados."));
}

void TPermissao::VerificaRefaturado()
{
  if (Prefixo() == u"2.2" && TipoLigado("FATURA") && FMovimento->Refaturado())
    PermissaoRecusa(QStringLiteral("Movimento refaturado no doc: %1").arg(FMovimento->DescricaoRefaturamento()));
}

void TPermissao::VerificaGeradoRefaturamento()
{
  if (Prefixo() == u"2.2" && TipoLigado("FATURA") && FMovimento->GetIdLoteRefaturamento() > 0)
    PermissaoRecusa(
        QStringLiteral("Movimento gerado por refaturamento não pode ser modificado até que seja excluído "
                       "o lote de refaturamento."));
}

void TPermissao::VerificaCTRC()
{
  if (TipoInteiro("USARCTRC") == 2 && FMovimento->TemNotasRateadasCTRC())
    PermissaoRecusa(QStringLiteral("Movimento de CTRC com notas rateadas."));
}

void TPermissao::VerificaWorkFlow()
{
  const QString grupo = TipoTexto("CODGRUPOATENDIMENTO").trimmed();
  if (!grupo.isEmpty() && grupo != u"0" && FMovimento->EmWorkFlow())
    PermissaoRecusa(QStringLiteral("Movimento em WorkFlow para aprovação."));
}

void TPermissao::VerificaNFe()
{
  // without the electronic invoice module no movement is integrated
  if (!ExisteTabela(DefaultConnection(), QStringLiteral("TNFEESTADUAL")))
    return;
  const QVariantList valores{FMovimento->GetCampos()->IdMov, PlenorbQX()->CodColigada};
  if (ValorSQL(QStringLiteral("SELECT 1 FROM TNFEESTADUAL(NOLOCK) WHERE IDMOV=:A AND CODCOLIGADA=:B and STATUS NOT IN "
                              "('I','R','N') "),
               valores, 0)
          .toInt() == 1)
    PermissaoRecusa(QStringLiteral("Nota Fiscal Eletrônica já integrada à SEFAZ "));
  if (ValorSQL(QStringLiteral("SELECT 1 FROM TNFEESTADUAL(NOLOCK) WHERE IDMOV=:A AND CODCOLIGADA=:B and STATUS ='N'  "),
               valores, 0)
          .toInt() == 1)
    PermissaoRecusa(QStringLiteral("Nota Fiscal Inutilizada junto à SEFAZ "));
}

void TPermissao::VerificaAprovacao()
{
  if (TipoInteiro("USARAPROVACAO") == 1 && FMovimento->AprovadoPorOutroUsuario())
    PermissaoRecusa(QStringLiteral("Movimento aprovado por outro usuário."));
}

void TPermissao::VerificaContabilidadeIntegrada()
{
  if (FMovimento->ContabilidadeExportada())
    PermissaoRecusa(QStringLiteral("Contabilidade do movimento já foi integrada ao lote definitvo."));
}

void TPermissao::VerificaContaTrabalho(const QString& Operacao)
{
  if (!Parametros()->UsaContaTrabalho())
    return;
  const QString k = TipoTexto("USACONTATRABALHO").left(1);
  if (PermissaoEm(k, "BFGPV") && Operacao == OpMov::Incluir)
    PermissaoRecusa(
        QStringLiteral("Conta Trabalho do tipo de movimento %1 não permite %2.").arg(CodTmv(), OpMov::Incluir));
  if (PermissaoEm(k, "ACDEMRS") && Operacao != OpMov::Incluir) {
    QString mensagem;
    if (!FMovimento->ValidaContaTrabalho(mensagem))
      PermissaoRecusa(mensagem);
  }
}

bool TPermissao::CopiaLancamentosPedido()
{
  const QString c = TipoTexto("COPIALANCTOSPED");
  return c == u"N" || c == u"D";
}

void TPermissao::VerificaPedidoDesdobrado()
{
  const QString p = Prefixo();
  if (FMovimento->GetNumeroLctGerado() > 0 && (p == u"1.1" || p == u"2.1") && CopiaLancamentosPedido() &&
      FMovimento->PedidoDesdobrado())
    PermissaoRecusa(QStringLiteral("A alteração deste movimento não alterará os lançamentos de faturamento."));
}

void TPermissao::VerificaAtivoImobilizado()
{
  if (FMovimento->IntegradoAtivoImobilizado())
    PermissaoRecusa(QStringLiteral("Movimento integrado com o Ativo Imobilizado."));
}

void TPermissao::VerificaCotacao()
{
  if (FMovimento->EmCotacao())
    PermissaoRecusa(QStringLiteral("Movimento está participando de algum processo de cotação."));
}

void TPermissao::VerificaStatusPedido()
{
  const QString s = FMovimento->GetStatus();
  if (s == u"O" || s == u"E" || s == u"Y" || (s == u"Z" && !PedidoProcessado()))
    PermissaoRecusa(QStringLiteral("Pedidos neste status não podem ser alterados pelo módulo de Estoque/Comercial."));
}

void TPermissao::VerificaProducao(const QString& Operacao)
{
  if (!Parametros()->IntegradoQxFabrix())
    return;
  const QString msgStatus = QStringLiteral("Pedido com Status de Programação %1 não pode ser %2.");
  if (TipoLigado("INTEGRADOFABRIX")) {
    if (Operacao == OpMov::Faturar && !FMovimento->ProducaoPermiteFaturar())
      PermissaoRecusa(QStringLiteral("Status do Item de ordem de produção não permite faturar/receber."));
    if (Operacao == OpMov::Excluir && !FMovimento->ProducaoPermiteExcluir())
      PermissaoRecusa(msgStatus.arg(FMovimento->StatusProgramacaoProducao(), QStringLiteral("excluído")));
    if (Operacao == OpMov::Cancelar && !TipoLigado("CANCELARMOVFABRIX") && !FMovimento->ProducaoPermiteCancelar())
      PermissaoRecusa(msgStatus.arg(FMovimento->StatusProgramacaoProducao(), QStringLiteral("cancelado")));
  }
  if ((Operacao == OpMov::Excluir || Operacao == OpMov::Cancelar) && FMovimento->GeradoPelaProducao())
    PermissaoRecusa(QStringLiteral("Movimento gerado pelo módulo de Produção não pode ser %1.")
                        .arg(Operacao == OpMov::Excluir ? QStringLiteral("excluído") : QStringLiteral("cancelado")));
}

void TPermissao::VerificaPedidoCotado()
{
  if (Prefixo() == u"1.1" && FMovimento->ItensCotados())
    PermissaoRecusa(QStringLiteral("Pedido de compra cujos itens já foram cotados."));
}

void TPermissao::VerificaContabilidadePeriodoAnterior()
{
  if (FMovimento->ContabilidadePeriodoAnterior())
    PermissaoRecusa(QStringLiteral("Movimento teve a contabilidade liberada no período contábil anterior!"));
}

void TPermissao::VerificaContabilizado()
{
  if (!FMovimento->ContabilidadeExportada())
    PermissaoRecusa(QStringLiteral("Movimento não foi contabilizado!"));
}

void TPermissao::VerificaLoteEstorno()
{
  if (Tipo()->Campo(QStringLiteral("CODLOTEESTORNO"))->GetAsVariant().isNull())
    PermissaoRecusa(QStringLiteral("Nenhum lote de estorno foi definido para este tipo de movimento!"));
}

void TPermissao::VerificaJaContabilizado()
{
  if (FMovimento->Contabilizado())
    PermissaoRecusa(QStringLiteral("Este movimento já foi contabilizado."));
}

void TPermissao::VerificaFinanceiroGerado()
{
  if (FMovimento->GerouFinanceiro())
    PermissaoRecusa(QStringLiteral("Este movimento já gerou %1.").arg(Tipo()->DescricaoPagRec()));
}

void TPermissao::VerificaPedidoProcessado()
{
  if (!PedidoProcessado())
    PermissaoRecusa(QStringLiteral("Ação não permitida para pedido não processado."));
}

void TPermissao::VerificaReabertura()
{
  if (TipoInteiro("FATURAMANUTENCAO") == 1)
    PermissaoRecusa(QStringLiteral("Movimento faturado na inclusão. Não pode ser reaberto!"));
  const QString s = FMovimento->GetStatus();
  if (s == u"P" || s == u"Q")
    PermissaoRecusa(QStringLiteral("Movimento não pode ser reaberto. Há lançamentos baixados."));
  if (s != u"F")
    PermissaoRecusa(QStringLiteral("Só podem ser reabertos movimentos Faturados."));
  if (!FMovimento->DetemLancamentos())
    PermissaoRecusa(QStringLiteral("Movimento agrupado para gerar %1.\r\nReabra o movimento %2.")
                        .arg(Tipo()->DescricaoPagRec(), FMovimento->DescricaoMovimentoLancamentos()));
}

void TPermissao::VerificaSolicitacaoCompra()
{
  if (TipoInteiro("TIPOMOVCOMPRAS") != 1)
    PermissaoRecusa(
        QStringLiteral("Movimento deve ser do tipo \"Solitação de Compra\" para executar processo de "
                       "Copia de Movimento a partir de Itens não cotados."));
  if (FMovimento->GetStsCompras().isEmpty())
    PermissaoRecusa(QStringLiteral("Essa solicitação não está participando de nenhum processo de cotação."));
}

bool TPermissao::PedidoProcessado()
{
  return TipoTexto("STATUSINICIAL") != u"R" || !FMovimento->UsaManutencao() || FMovimento->Processado();
}

QString TPermissao::AvisoCamposFinanceiros()
{
  QString aviso;
  if (!Parametros()->IntegradoQxPecuno() || TipoInteiro("FATURA") != 1)
    return aviso;
  const QString baixados = QStringLiteral("Os campos que afetam lançamento não podem ser alterados.\r");
  const int gerados = FMovimento->GetNumeroLctGerado();
  if (gerados > 0) {
    if (FinanceiroProibeAlteracao())
      PermissaoRecusa(QStringLiteral("Impossível alterar movimentos que geram contas a pagar/receber."));
    const int esperados = FMovimento->GerouFatura() ? gerados - 2 : gerados;
    if (FMovimento->GetNumeroLctAberto() < esperados)
      aviso = baixados + QStringLiteral("Existem lançamentos do faturamento baixados.");
  }
  const QString p = Prefixo();
  if ((p == u"1.1" || p == u"2.1") && CopiaLancamentosPedido() && FMovimento->PedidoDesdobrado())
    aviso = QStringLiteral("A alteração deste movimento não alterará os lançamentos de faturamento.");
  if (aviso.isEmpty() && TipoLigado("IMPRIMEBOLETO") && FMovimento->TemBoletoEmitido())
    aviso = baixados + QStringLiteral("Existem boletos emitidos para os lançamentos deste movimento.");
  if (aviso.isEmpty() && FMovimento->RemessaGerada())
    aviso = baixados + (TipoInteiro("PAGOURECLAN") == 2
                            ? QStringLiteral("Existem lançamentos financeiros que geraram remessa de pagamento no "
                                             "QxPecuno.")
                            : QStringLiteral("Existem lançamentos financeiros que geraram remessa de cobrança no "
                                             "QxPecuno."));
  if (aviso.isEmpty() && !TipoLigado("CADASTRACHEQLAN") && FMovimento->TemChequeOuBaixa())
    aviso = QStringLiteral(
        "Os campos que afetam lançamentos não podem ser alterados.\rExistem cheques emitidos para "
        "os lançamentos ou os lançamentos estão baixados.");
  if (aviso.isEmpty() && FMovimento->TemFaturaFinanceira())
    aviso = QStringLiteral(
        "Os campos que afetam lançamentos não podem ser alterados.\rExistem lançamentos "
        "financeiros c/ faturas do QX Pecuno.");
  return aviso;
}

// --- the operations ----------------------------------------------------------------------

void TPermissao::RegrasAlteracao()
{
  VerificaDataMovimentacao();
  VerificaFechamentoEstoque(OpMov::Alterar);
  VerificaStatusProibidos(QStringLiteral("UCDI"));
  VerificaFaturado();
  VerificaLancamentosAgrupados();
  VerificaAlteracaoFinanceiro();
  VerificaCopiaReferencia();
  VerificaContabilidadeExportada();
  VerificaEscrituracao(OpMov::Alterar);
  VerificaLoteImpresso();
  VerificaRefaturado();
  VerificaGeradoRefaturamento();
  VerificaCTRC();
  VerificaWorkFlow();
  VerificaNFe();
}

void TPermissao::VerificaOperacao(const QString& Operacao, quint8 Modo)
{
  const QString& op = Operacao;
  if (op == OpMov::Alterar) {
    if (Modo != 2 && Modo != 5 && Modo != 6 && Modo != 9) {
      VerificaDireitoAlterar();
      VerificaAprovacao();
    }
    RegrasAlteracao();
  } else if (op == OpMov::CorrigirTributos) {
    VerificaDireitoAlterar();
    VerificaAprovacao();
    RegrasAlteracao();
    VerificaEscrituracao(OpMov::Alterar);
    VerificaContabilidadeIntegrada();
  } else if (op == OpMov::AlterarContabilidade) {
    VerificaStatusProibidos(QStringLiteral("UIC"));
    VerificaFaturado();
    VerificaContabilidadeIntegrada();
    VerificaContaTrabalho(op);
    VerificaRefaturado();
  } else if (op == OpMov::AlterarPecuno) {
    if (!Parametros()->IntegradoQxPecuno())
      return;
    VerificaStatusProibidos(QStringLiteral("UIC"));
    VerificaFaturado();
    VerificaLancamentosAgrupados();
    VerificaAlteracaoFinanceiro();
    VerificaPedidoDesdobrado();
    VerificaContaTrabalho(op);
    VerificaRefaturado();
  } else if (op == OpMov::Ativar) {
    VerificaDireito(FDireitos->ATIVAR(), op);
    if (FMovimento->GetStatus() != u"I")
      PermissaoRecusa(QStringLiteral("Impossivel %1 movimento com este status.").arg(op));
    VerificaAtivoImobilizado();
    VerificaCopiaReferencia();
  } else if (op == OpMov::Inativar) {
    VerificaDireito(FDireitos->ATIVAR(), op);
    if (FMovimento->GetStatus() == u"I")
      PermissaoRecusa(QStringLiteral("Impossivel %1 movimento com este status.").arg(op));
    VerificaStatusProibidos(QStringLiteral("UFCDQP"));
    VerificaAtivoImobilizado();
    VerificaCopiaReferencia();
  } else if (op == OpMov::Cancelar) {
    VerificaDireito(FDireitos->CANCELAR(), op);
    VerificaDataMovimentacao();
    VerificaStatusProibidos(QStringLiteral("UPQCD"));
    VerificaFechamentoEstoque(op);
    VerificaLancamentosAgrupados();
    VerificaFaturado();
    VerificaRefaturado();
    VerificaContabilidadeExportada();
    VerificaEscrituracao(op);
    VerificaCTRC();
    VerificaCotacao();
    VerificaStatusPedido();
    VerificaCopiaReferencia();
    VerificaProducao(op);
    VerificaNFe();
  } else if (op == OpMov::Excluir) {
    VerificaDireitoExcluir();
    VerificaDataMovimentacao();
    VerificaStatusProibidos(QStringLiteral("UPQ"));
    VerificaFechamentoEstoque(op);
    VerificaLancamentosAgrupados();
    VerificaFaturado();
    VerificaPedidoCotado();
    VerificaRefaturado();
    VerificaGeradoRefaturamento();
    VerificaContabilidadeExportada();
    VerificaEscrituracao(op);
    VerificaCTRC();
    VerificaCotacao();
    VerificaCopiaReferencia();
    VerificaProducao(op);
    VerificaAprovacao();
    VerificaNFe();
  } else if (op == OpMov::Faturar) {
    VerificaDireito(FDireitos->FATURAR(), op);
    VerificaDataMovimentacao();
    VerificaStatusProibidos(QStringLiteral("UFCIBNOEYZ"));
    VerificaFechamentoEstoque(op);
    VerificaCopiaReferencia();
    VerificaProducao(op);
    VerificaCotacao();
    VerificaPedidoProcessado();
  } else if (op == OpMov::Reabrir) {
    VerificaDireito(FDireitos->REABRIR(), op);
    VerificaDataMovimentacao();
    VerificaStatusProibidos(QStringLiteral("U"));
    VerificaCopiaReferencia();
    VerificaReabertura();
  } else if (op == OpMov::Consultar) {
    VerificaDireito(FDireitos->CONSULTAR(), op);
  } else if (op == OpMov::Copiar) {
    VerificaDireito(FDireitos->COPIAR(), op);
    VerificaStatusProibidos(QStringLiteral("U"));
  } else if (op == OpMov::GerarDeItensNaoCotados) {
    VerificaDireito(FDireitos->COPIAR(), OpMov::Copiar);
    VerificaStatusProibidos(QStringLiteral("U"));
    VerificaSolicitacaoCompra();
  } else if (op == OpMov::DesfazerCancelamento || op == OpMov::ExcluirFaturados) {
    VerificaDataMovimentacao();
    VerificaStatusProibidos(QStringLiteral("U"));
    VerificaAtivoImobilizado();
    VerificaCopiaReferencia();
  } else if (op == OpMov::GerarContabilidade) {
    VerificaDireito(FDireitos->CONTABILIZAR(), op);
    VerificaDataMovimentacao();
    VerificaStatusProibidos(QStringLiteral("UCDI"));
    VerificaJaContabilizado();
  } else if (op == OpMov::ExcluirContabilidade) {
    VerificaDireito(FDireitos->CONTABILIZAR(), op);
    VerificaDataMovimentacao();
    VerificaStatusProibidos(QStringLiteral("UCDI"));
    VerificaContabilidadeExportada();
  } else if (op == OpMov::EstornarContabilidade) {
    VerificaDireito(FDireitos->ESTORNARCONTAB(), op);
    VerificaDataMovimentacao();
    VerificaStatusProibidos(QStringLiteral("UCDI"));
    VerificaContabilidadePeriodoAnterior();
    if (!PlenorbQX()->IsPortugal())
      VerificaContabilizado();
    VerificaLoteEstorno();
  } else if (op == OpMov::GerarPecuno) {
    VerificaDireito(FDireitos->LANCAR(), op);
    VerificaDataMovimentacao();
    VerificaStatusProibidos(QStringLiteral("UCD"));
    VerificaFinanceiroGerado();
  } else if (op == OpMov::Incluir) {
    // The right to insert is the gate's too.
    VerificaDireito(FDireitos->INCLUIR(), op);
  } else if (op == OpMov::IncluirPorFaturamento) {
    VerificaDireito(FDireitos->INCLUIRPORFAT(), op);
  } else if (OperacaoMovimentoConhecida(op)) {
    // A word only the rights know ("imprimir", "lançar como perda", "Enviar E-mail"): its right.
    VerificaDireito(FDireitos->Permite(op, 0, 0), op);
  } else {
    throw EOperacaoMovimentoDesconhecida(op);
  }
}

// --- the class-level questions -----------------------------------------------------------

namespace {

// A stored header row read while a TLeituraUnica lives.
struct TLinhaMovLida {
  TDatabase* Banco = nullptr;
  int Coligada = 0;
  int IdMov = 0;
  quint64 Escritas = 0;  // the writes counted when it was read
  std::unique_ptr<TQXSQuery> Linha;
};

// The object the checks share while a TLeituraUnica lives.
struct TPermissaoCompartilhada {
  int Niveis = 0;
  quint64 Serie = 0;
  quint64 Ultima = 0;
  std::shared_ptr<TPermissao> Objeto;
  QString Contexto;
  TDatabase* Banco = nullptr;
  QHash<QString, QVariant> Lidos;
  TLinhaMovLida LinhaMov;
  QPointer<TDataSet> Cabecalho;
  // the fields read alone for that header
  struct {
    TDatabase* Banco = nullptr;
    int Coligada = 0, IdMov = 0;
    quint64 Escritas = 0;
    std::optional<TCamposMov> Campos;
  } CamposMov;
};

// Whether a row read on Lida serves a read on Banco: the same database, or another of the same
// alias while neither holds a transaction (both then see the same committed rows).
bool LinhaServe(const TDatabase* Lida, TDatabase* Banco)
{
  if (Lida == Banco)
    return true;
  return Lida && Banco && !Lida->AliasName.isEmpty() && Lida->AliasName == Banco->AliasName && Lida->Connected() &&
         Banco->Connected() && !Lida->InTransaction() && !Banco->InTransaction();
}

TPermissaoCompartilhada& Compartilhada()
{
  static TPermissaoCompartilhada c;
  return c;
}

std::shared_ptr<TPermissao> PermissaoGlobal()
{
  const QString contexto = ContextoGlobalAtual();
  TDatabase* banco = PlenorbQX()->Database;
  TPermissaoCompartilhada& c = Compartilhada();
  if (c.Niveis == 0)
    return std::make_shared<TPermissao>(contexto, banco);
  // another company or database reads its own
  if (!c.Objeto || c.Contexto != contexto || c.Banco != banco) {
    c.Objeto = std::make_shared<TPermissao>(contexto, banco);
    c.Contexto = contexto;
    c.Banco = banco;
  }
  return c.Objeto;
}

}  // namespace

TPermissao::TLeituraUnica::TLeituraUnica()
{
  TPermissaoCompartilhada& c = Compartilhada();
  if (c.Niveis++ == 0)
    c.Serie = ++c.Ultima;
}

TPermissao::TLeituraUnica::~TLeituraUnica()
{
  TPermissaoCompartilhada& c = Compartilhada();
  if (--c.Niveis == 0) {
    c.Objeto.reset();
    c.Lidos.clear();
    c.LinhaMov = TLinhaMovLida();
    c.CamposMov = {};
    c.Serie = 0;
  }
}

quint64 TPermissao::TLeituraUnica::Atual() { return Compartilhada().Serie; }

QVariant TPermissao::TLeituraUnica::Lida(const QString& Chave, const std::function<QVariant()>& Le)
{
  TPermissaoCompartilhada& c = Compartilhada();
  if (c.Niveis == 0)
    return Le();
  // the key names the database and the company too: another one reads its own
  const QString chave = QString::number(quintptr(PlenorbQX()->Database)) + u';' + ContextoGlobalAtual() + u';' + Chave;
  if (const auto i = c.Lidos.constFind(chave); i != c.Lidos.cend())
    return *i;
  const QVariant v = Le();
  c.Lidos.insert(chave, v);
  return v;
}

TDataSet* TPermissao::TLeituraUnica::LinhaMovimento(TDatabase* Banco, int CodColigada, int IdMov)
{
  TPermissaoCompartilhada& c = Compartilhada();
  if (c.Niveis == 0 || !Banco)
    return nullptr;
  TLinhaMovLida& l = c.LinhaMov;
  if (l.Linha && l.Coligada == CodColigada && l.IdMov == IdMov && l.Escritas == DbWriteCount() &&
      LinhaServe(l.Banco, Banco))
    return l.Linha.get();
  l = TLinhaMovLida();
  l.Linha = OpenSQLQueryDB(Banco, QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                           {CodColigada, IdMov});
  // read whole: the row holds no cursor while it is kept
  static_cast<void>(l.Linha->RecordCount());
  l.Banco = Banco;
  l.Coligada = CodColigada;
  l.IdMov = IdMov;
  l.Escritas = DbWriteCount();
  return l.Linha.get();
}

void TPermissao::TLeituraUnica::EsqueceLinhaMovimento()
{
  Compartilhada().LinhaMov = TLinhaMovLida();
  Compartilhada().CamposMov = {};
}

bool TPermissao::TLeituraUnica::LidoComoGuardado(TDataSet* Cabecalho)
{
  const TField* col = Cabecalho->FindField(QStringLiteral("CODCOLIGADA"));
  const TField* id = Cabecalho->FindField(QStringLiteral("IDMOV"));
  return col && id && col->FieldKind == fkData && id->FieldKind == fkData && !Compartilhada().LinhaMov.Linha &&
         ReadUnchanged(Cabecalho, DefaultConnection());
}

TPermissao::TLeituraUnica::TCabecalho::TCabecalho(TDataSet* Cabecalho)
    : FAnterior(std::exchange(Compartilhada().Cabecalho, Cabecalho))
{}

TPermissao::TLeituraUnica::TCabecalho::~TCabecalho() { Compartilhada().Cabecalho = FAnterior; }

bool TPermissao::TLeituraUnica::CamposLidos(TDatabase* Banco, int CodColigada, int IdMov, TCamposMov& Campos)
{
  TPermissaoCompartilhada& c = Compartilhada();
  const auto& l = c.CamposMov;
  if (c.Niveis == 0 || !l.Campos || l.Coligada != CodColigada || l.IdMov != IdMov || l.Escritas != DbWriteCount() ||
      !LinhaServe(l.Banco, Banco))
    return false;
  Campos = *l.Campos;
  return true;
}

void TPermissao::TLeituraUnica::GuardaCampos(TDatabase* Banco, int CodColigada, int IdMov, const TCamposMov& Campos)
{
  TPermissaoCompartilhada& c = Compartilhada();
  if (c.Niveis == 0 || !Banco)
    return;
  c.CamposMov.Banco = Banco;
  c.CamposMov.Coligada = CodColigada;
  c.CamposMov.IdMov = IdMov;
  c.CamposMov.Escritas = DbWriteCount();
  c.CamposMov.Campos = Campos;
}

bool TPermissao::TLeituraUnica::CabecalhoComoLido(int CodColigada, int IdMov)
{
  TPermissaoCompartilhada& c = Compartilhada();
  TDataSet* cab = c.Cabecalho.data();
  if (c.Niveis == 0 || !cab || !cab->Active() || cab->IsEmpty())
    return false;
  const TField* col = cab->FindField(QStringLiteral("CODCOLIGADA"));
  const TField* id = cab->FindField(QStringLiteral("IDMOV"));
  if (!col || !id)
    return false;
  const QVariant coligada = col->OldValue(), idMov = id->OldValue();
  return !coligada.isNull() && !idMov.isNull() && coligada.toInt() == CodColigada && idMov.toInt() == IdMov &&
         LidoComoGuardado(cab);
}

void TPermissao::VerificaPermissaoMovimentos(const QString& Operacao, const QString& Ids, bool Descrever, quint8 Modo)
{
  VerificaPermissaoMovimentos(Operacao, Ids, Descrever, Modo, nullptr);
}

void TPermissao::VerificaPermissaoMovimentos(const QString& Operacao, const QString& Ids, bool Descrever, quint8 Modo,
                                             TDataSet* Linhas)
{
  const std::shared_ptr<TPermissao> p = PermissaoGlobal();
  auto verifica = [&](int IdMov) {
    try {
      p->VerificaOperacao(Operacao, Modo);
    } catch (const EOperacaoMovimentoDesconhecida&) {
      throw;
    } catch (const Exception& e) {
      // Only a movement has a description to put in front ("incluir" checks a type).
      if (!Descrever || IdMov == 0)
        throw Exception(e.Message());
      QString descricao;
      DescricaoMovimentoPorId(IdMov, descricao);
      throw Exception(descricao + QStringLiteral(":") + QStringLiteral("\r\n") + e.Message());
    }
  };
  if (Operacao == OpMov::Incluir) {
    p->CarregaTipoMovimento(Ids);
    verifica(0);
    return;
  }
  static const QRegularExpression separadores(QStringLiteral("[;\\s]+"));
  QList<int> ids;
  for (const QString& elemento : Ids.split(separadores, Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = elemento.toInt(&ok);
    ids << (ok ? id : 0);
  }
  // a list reads its movements' rows together; each is still checked in its turn
  std::optional<TServicosMov::TLeituraLista> lista;
  if (ids.size() > 1 && Linhas)
    lista.emplace(p->Movimento(), ids, Linhas);
  else if (ids.size() > 1)
    lista.emplace(p->Movimento(), ids);
  for (int id : std::as_const(ids)) {
    p->CarregaMovimento(id);
    verifica(id);
  }
}

bool TPermissao::Passa(const QString& Operacao, quint8 Modo, QString* Aviso)
{
  try {
    VerificaOperacao(Operacao, Modo);
    return true;
  } catch (const EDatabaseError&) {
    // A failing database is no refusal.
    throw;
  } catch (const EOperacaoMovimentoDesconhecida&) {
    throw;
  } catch (const Exception& e) {
    if (Aviso)
      *Aviso = e.Message();
    return false;
  }
}

void TPermissao::PermissoesAlteracao(const QString& CodTmv, int IdMov, bool Novo, quint8 Modo, bool& PodeAlterar,
                                     bool& PodeAlterarCamposFinanceiros, bool& PodeAlterarCamposContabeis)
{
  const std::shared_ptr<TPermissao> p = PermissaoGlobal();
  if (Novo || IdMov == 0) {
    p->CarregaTipoMovimento(CodTmv);
    PodeAlterarCamposFinanceiros = true;
    PodeAlterarCamposContabeis = true;
    PodeAlterar = p->Passa(OpMov::Incluir, Modo, nullptr);
    return;
  }
  p->CarregaMovimento(IdMov);
  PodeAlterarCamposFinanceiros = p->Passa(OpMov::AlterarPecuno, Modo, nullptr);
  PodeAlterarCamposContabeis = p->Passa(OpMov::AlterarContabilidade, Modo, nullptr);
  PodeAlterar = p->Passa(OpMov::Alterar, Modo, nullptr);
}

void TPermissao::PermissoesMovimento(const QString& CodTmv, int IdMov, bool Novo, quint8 Modo, bool& PodeAlterar,
                                     bool& PodeIncluirItens, bool& PodeExcluir, QString& Aviso)
{
  Aviso.clear();
  const std::shared_ptr<TPermissao> p = PermissaoGlobal();
  if (Novo || IdMov == 0) {
    p->CarregaTipoMovimento(CodTmv);
    PodeExcluir = false;
    PodeIncluirItens = p->Passa(OpMov::Incluir, Modo, &Aviso);
    PodeAlterar = PodeIncluirItens;
    // A new movement has no entries yet: nothing to warn about.
    return;
  }
  p->CarregaMovimento(IdMov);
  PodeExcluir = p->Passa(OpMov::Excluir, Modo, &Aviso);
  PodeIncluirItens = p->Passa(OpMov::Incluir, Modo, &Aviso);
  PodeAlterar = p->Passa(OpMov::Alterar, Modo, &Aviso);
  if (PodeAlterar)
    Aviso = p->AvisoCamposFinanceiros();
}
