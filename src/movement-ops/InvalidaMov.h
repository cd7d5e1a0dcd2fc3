#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TDataSet;
class TFinanceiro;
class TQXSQuery;
class TSelectionList;
class TTMV;
class TInvalidaMov;

// Cancelling, writing off and deleting saved movements with every row they generated, and
// reopening the orders billed into them. Everything runs on the session's database; a
// selected movement is one transaction, or joins the caller's when one is open.

// The operation words.
inline const QString OpCancelar = QStringLiteral("cancelar");
inline const QString OpPerda = QStringLiteral("lançar como perda");
inline const QString OpExcluir = QStringLiteral("excluir");

// Deletes the rows hanging on a movement or on one of its items (current company). Tables
// of subsystems this database lacks are left alone.
class TExclusaoMov {
public:
  void ExcluiTabela(const QString& Tabela, int IdMov);
  // NSeqItmMov 0 or below: the whole movement.
  void ExcluiTabelaItem(const QString& Tabela, int IdMov, int NSeqItmMov);
  // The item relations of the movement (or item) on both sides and its stock reservations.
  void ExcluiRelacoesItens(int IdMov, int NSeqItmMov);
  // The items (or one item) with everything hanging on them.
  void ExcluiItens(TTMV* Tmv, int IdMov, int NSeqItmMov);
  // Reads in one statement which of Tabelas hold rows of the movement, and on which sides its
  // items have item and batch relations; until the next call or EsqueceLinhas, the deletion of
  // the whole movement from the others is passed over.
  void ConheceLinhas(int IdMov, const QStringList& Tabelas);
  void EsqueceLinhas();
  // Whether the whole movement's rows of Chave (a table, or a relation table and side) are
  // known to be none.
  bool SemLinhas(const QString& Chave, int IdMov, int NSeqItmMov) const;
  // The movement's rows of Tabela deleted by the caller: known to be none from now on.
  void Esvaziada(const QString& Tabela, int IdMov);

private:
  int FIdConhecido = 0;
  QSet<QString> FVazias;
};

// Receives each origin order to reopen (its IdMov).
using TReabreOrigemEvent = std::function<void(TInvalidaMov* Sender, const QVariant& IdMov)>;

// The processor of one operation over movements of one type.
class TInvalidaMov {
public:
  explicit TInvalidaMov(const QString& CodTmv);
  ~TInvalidaMov();
  TInvalidaMov(const TInvalidaMov&) = delete;
  TInvalidaMov& operator=(const TInvalidaMov&) = delete;

  // Runs the operation on one movement and the movements generated with it.
  void Executa(const QString& Operacao, int IdMov, const QString& Motivo, const QDateTime& Data);

  // The per-movement work over the movements covered (exposed for the reopening).
  void TrataMovimentos(int IdMov);

  QString Operacao;
  QString Motivo;
  QString NovoStatus = QStringLiteral("C");
  QDateTime DataCancelamento;
  QStringList Pagamentos;
  quint8 TipoGrupo = 0;
  TTMV* Tmv = nullptr;
  QString CodTmv;
  std::unique_ptr<TQXSQuery> Movimentos;
  bool OrigemFaturada = false;
  bool TodosDaCotacao = true;
  std::unique_ptr<TExclusaoMov> Exclusao;
  TReabreOrigemEvent OnReabreOrigem;

private:
  // Set while the operation runs in a transaction of its own, undone whole on any failure.
  bool FDesfeitaInteira = false;
  // The identifiers of the movements covered, as AbreMovimentos found them.
  QList<int> FIds;
  // The movements of the running deletion whose dependent rows (their entry and payment links
  // among them) are gone already.
  QSet<int> FDependenciasExcluidas;
  void SetOperacao(const QString& Valor);
  void ProcessaMovimento(int IdMov);
  void DeterminaMovimentos(int IdMov);
  bool DeterminaGrupoCotacao(int IdMov);
  void AbreMovimentos(const QString& Condicao, const QVariantList& Valores);
  void AbreMovimentosDoFaturamento(int IdMov, const QVariant& Processo);
  QList<int> IdsMovimentos();
  void TrataMovimento(TDataSet* Mov);
  void EstornaEstoque(TDataSet* Mov);
  void EstornaOrcamento(TDataSet* Mov);
  // Gives Financeiro the GEROUFATURA of Mov, the operation's one movement, as read.
  void GerouFaturaLida(TFinanceiro* Financeiro, TDataSet* Mov);
  void CancelaDependencias(TDataSet* Mov);
  void ExcluiDependencias(TDataSet* Mov);
  void ReabreItensContrato(int IdMov);
  void ReabreOrigens(int IdMov);
  void ExcluiLinhasFinanceiras(int IdMov);
};

void ExecutaOperacaoLista(const QString& CodTmv, TSelectionList* Lista, const QString& Motivo,
                          const TReabreOrigemEvent& OnReabreOrigem, const QDateTime& Data, const QString& Operacao);
void ExecutaOperacaoMovimento(const QString& CodTmv, int IdMov, const QString& Motivo,
                              const TReabreOrigemEvent& OnReabreOrigem, const QDateTime& Data, const QString& Operacao);
// False when there is no such movement, or when cancelling one already cancelled.
bool PodeExecutarOperacao(const QString& Operacao, int IdMov);

// Gives an order billed into a movement taken out of the books its quantities back, or cuts
// it down to what was billed, or deletes it when nothing of it was billed.
class TReabrePedido {
public:
  TReabrePedido();
  ~TReabrePedido();
  void ReabreOrigem(TInvalidaMov* Sender, const QVariant& IdMov);
  void ReabrePedido(int IdMov);

  TTMV* Tmv = nullptr;
  std::unique_ptr<TExclusaoMov> Exclusao;

private:
  void RestauraEstoque(TDataSet* Pedido);
  void RestauraFinanceiro(int IdMov);
  void TransfereCotacao(int IdMov, const QVariant& IdMovDesdobrado);
};

// Cancels, writes off or deletes movements by identifier and reopens their orders.
void CancelaMovimento(const QString& CodTmv, int IdMov, const QString& Motivo, const QDateTime& Data,
                      const QString& Operacao);
void CancelaMovimentos(const QString& CodTmv, TSelectionList* Lista, const QString& Motivo, const QDateTime& Data,
                       const QString& Operacao);

// Budget reversal (Inclusao false) of a movement taken out of the books, or booking again of
// a reopened order, through the budget control the module parameters choose.
void OrcamentoMovimento(const QString& CodTmv, int IdMov, bool Inclusao);

// Deletes the movement of a deletion request of the movement list (current company) with
// everything it generated, reopening its orders. The answer is empty when the movement is
// gone (or never existed) and the refusal otherwise; nothing of a refused movement
// changes. Database errors pass to the caller.
QString ExcluiMovimento(const QString& Requisicao);

// The native hosted forms of the movement list: deletion alone, or cancellation and
// deletion.
void RegistraExclusaoMovimento();
void RegistraCancelamentoMovimento();
