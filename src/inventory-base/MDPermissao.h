#pragma once
#include "MDPermissTMvUsr.h"
#include "MDServicos.h"
#include "MDuMovUtil.h"
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TDataSet;
class TDatabase;
class TServicosMov;
struct TTiposPermissao;
class TCacheParItemGerais;
class TTMV;

// The checks run before a saved movement is changed, deleted, cancelled, billed, reopened,
// activated, copied or accounted: the user's right on the type, then the movement's state.
// A refusal is an Exception with the reason; a check that passes raises nothing.
struct TCamposMov;

class TPermissao : public TDBServicesMovimento {
public:
  TPermissao(const QString& Contexto, TDatabase* Connection);
  ~TPermissao() override;

  // Raises "Erro ao carregar Objeto de Permissão: movimento inexistente!!" without a row.
  void CarregaMovimento(int IdMov);
  void CarregaTipoMovimento(const QString& CodTmv);
  // Runs the rules of the operation in order; raises on the first refusal. A word only the
  // rights know is checked against its right; a word no check knows raises
  // EOperacaoMovimentoDesconhecida.
  void VerificaOperacao(const QString& Operacao, quint8 Modo);
  bool PedidoProcessado();
  // The warning on the fields that affect the financial entries; empty when none.
  QString AvisoCamposFinanceiros();

  TPermissTMvUsr* Direitos() const { return FDireitos.get(); }
  TServicosMov* Movimento() const { return FMovimento.get(); }

  // One operation on a movement or a ";" list of ids ("incluir": a type code); raises the
  // first refusal, with the refused movement's description in front when Descrever is set.
  static void VerificaPermissaoMovimentos(const QString& Operacao, const QString& Ids, bool Descrever, quint8 Modo);
  // The same over movement rows the caller has just read (every TMOV column), without
  // reading them again.
  static void VerificaPermissaoMovimentos(const QString& Operacao, const QString& Ids, bool Descrever, quint8 Modo,
                                          TDataSet* Linhas);
  // Refusals answer False; database errors pass to the caller.
  static void PermissoesAlteracao(const QString& CodTmv, int IdMov, bool Novo, quint8 Modo, bool& PodeAlterar,
                                  bool& PodeAlterarCamposFinanceiros, bool& PodeAlterarCamposContabeis);
  // Refusals answer False and leave their message in Aviso.
  static void PermissoesMovimento(const QString& CodTmv, int IdMov, bool Novo, quint8 Modo, bool& PodeAlterar,
                                  bool& PodeIncluirItens, bool& PodeExcluir, QString& Aviso);

  // While one lives the checks share one permission object: the parameters, the type and
  // the user's rights on it are read once however many checks run (a form opening a
  // movement checks it several times), and so is the movement's stored row (LinhaMovimento).
  class TLeituraUnica {
  public:
    TLeituraUnica();
    ~TLeituraUnica();
    TLeituraUnica(const TLeituraUnica&) = delete;
    TLeituraUnica& operator=(const TLeituraUnica&) = delete;
    // The number of the outermost one alive, a new one each time; 0 while none lives.
    static quint64 Atual();
    // What Le reads, read once under Chave while one lives; read each time while none does.
    static QVariant Lida(const QString& Chave, const std::function<QVariant()>& Le);
    // The stored header row of a movement (every TMOV column; empty when there is none), read
    // once while one lives and nothing was written since, on Banco or on another database of
    // the same alias while neither is in a transaction; nullptr while none lives.
    static TDataSet* LinhaMovimento(TDatabase* Banco, int CodColigada, int IdMov);
    // Drops that row (and the fields below): a header read again is compared with a row read
    // after it.
    static void EsqueceLinhaMovimento();
    // Cabecalho's key (CODCOLIGADA, IDMOV) are columns it read, no such row is kept, and its
    // read still holds as stored (ReadUnchanged on the default connection).
    static bool LidoComoGuardado(TDataSet* Cabecalho);
    // While one lives, the header dataset of the movement being checked: when its read still
    // holds as stored (ReadUnchanged on the default connection), its check reads nothing, and
    // the loads of the movement's fields read their few columns instead of the whole row.
    class TCabecalho {
    public:
      explicit TCabecalho(TDataSet* Cabecalho);
      ~TCabecalho();
      TCabecalho(const TCabecalho&) = delete;
      TCabecalho& operator=(const TCabecalho&) = delete;

    private:
      QPointer<TDataSet> FAnterior;
    };
    // The header given is that movement's, read as stored (LidoComoGuardado).
    static bool CabecalhoComoLido(int CodColigada, int IdMov);
    // The movement's fields read alone for such a header, kept as the row is; false when none
    // are kept for it.
    static bool CamposLidos(TDatabase* Banco, int CodColigada, int IdMov, TCamposMov& Campos);
    static void GuardaCampos(TDatabase* Banco, int CodColigada, int IdMov, const TCamposMov& Campos);
  };

  // The rules, each raising its refusal.
  void VerificaDireito(bool Direito, const QString& Operacao);
  void VerificaDireitoAlterar();
  void VerificaDireitoExcluir();
  void VerificaStatus();
  void VerificaStatusProibidos(const QString& Letras);
  void VerificaDataMovimentacao();
  void VerificaFechamentoEstoque(const QString& Operacao);
  void VerificaFaturado();
  void VerificaLancamentosAgrupados();
  void VerificaAlteracaoFinanceiro();
  void VerificaCopiaReferencia();
  void VerificaContabilidadeExportada();
  void VerificaEscrituracao(const QString& Operacao);
  void VerificaLoteImpresso();
  void VerificaRefaturado();
  void VerificaGeradoRefaturamento();
  void VerificaCTRC();
  void VerificaWorkFlow();
  void VerificaNFe();
  void VerificaAprovacao();
  void VerificaContabilidadeIntegrada();
  void VerificaContaTrabalho(const QString& Operacao);
  void VerificaPedidoDesdobrado();
  void VerificaAtivoImobilizado();
  void VerificaCotacao();
  void VerificaStatusPedido();
  void VerificaProducao(const QString& Operacao);
  void VerificaPedidoCotado();
  void VerificaContabilidadePeriodoAnterior();
  void VerificaContabilizado();
  void VerificaLoteEstorno();
  void VerificaJaContabilizado();
  void VerificaFinanceiroGerado();
  void VerificaPedidoProcessado();
  void VerificaReabertura();
  void VerificaSolicitacaoCompra();

private:
  // The current type; raises when the code names none.
  TTMV* Tipo();
  TCacheParItemGerais* Parametros();
  QString Prefixo();
  bool TipoLigado(const char* Coluna);
  QString TipoTexto(const char* Coluna);
  int TipoInteiro(const char* Coluna);
  void VerificaDireitoDepoisImpressao(bool Direito, const QString& Operacao);
  bool FinanceiroProibeAlteracao();
  bool CopiaLancamentosPedido();
  void RegrasAlteracao();
  // Whether the operation passes; a refusal's message goes to Aviso. Database errors and
  // unknown words pass to the caller.
  bool Passa(const QString& Operacao, quint8 Modo, QString* Aviso);

  void CarregaDireitos(const QString& CodTmv);
  // The kept types and parameters, taken at the first rule after a load.
  TTiposPermissao& Guardados();

  std::unique_ptr<TPermissTMvUsr> FDireitos;
  std::unique_ptr<TServicosMov> FMovimento;
  QString FCodDireitos;
  bool FDireitosLidos = false;
  // The stock closing as this check run first reads it.
  TFechamentoEstoque FFechamento;
  // The types and parameters kept from earlier checks while no cache list was emptied.
  std::shared_ptr<TTiposPermissao> FGuardados;
  // The loaded movement's type and its company's parameters, as the first rule asking for
  // them found them; a load forgets them.
  TTMV* FTipo = nullptr;
  QString FTipoCod;
  TCacheParItemGerais* FParametros = nullptr;
  void EsqueceGuardados();
};
