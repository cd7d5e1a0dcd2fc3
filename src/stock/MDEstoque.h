#pragma once
#include "core/Exception.h"
#include <QtCore/QChar>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <array>
#include <optional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class TDataSet;
class TObject;
class TQXSQuery;
class TTMV;
class TPrdLocAtualizacao;
class TItmMovAtualizacao;
class TPrdCustoFilialAtualizacao;
class TLoteAtualizacao;
class TGradeAtualizacao;

// The effect letters of a movement type: positions 1 to 10 the quantity slots
// (EFEITOSALDOA1..10), position 11 the financial balance (EFEITOSALDOB2). Index 0 unused.
using TEfeitosSaldo = std::array<QChar, 12>;

void CarregaEfeitosSaldo(TEfeitosSaldo& Efeitos, TTMV* Tmv);
// +1 or -1: how an effect letter acts in a normal or an inverted pass.
int SinalEfeitoSaldo(QChar Letra, bool Normal);
bool AfetaSaldoAtual(const TEfeitosSaldo& Efeitos);
QChar EfeitoPrincipal(const TEfeitosSaldo& Efeitos);
// The effect kind written on the items (FLAGEFEITOSALDO); -1 for none.
int TipoEfeitoSaldo(TTMV* Tmv, QChar Letra, bool Normal);
bool CalculaCustoMedioMensal();
// Year and month of a date column, for ORDER BY.
QString ExpressaoAnoMes(const QString& Coluna);
// "A" or "D".
bool EfeitoAtivo(QChar Letra);
// The type takes part in stock: the module's stock is on, the code is not of the "3.2"
// family, and services are checked or the type does not identify services.
bool TmvParticipaEstoque(TTMV* Tmv);

// Refuses the movement of the current company, one line per product, while an open
// inventory count that blocks movements counts its products at its branch and location.
void VerificaBloqueioInventario(int IdMov);

// A balance error of the stock engine.
class EErroSaldo : public Exception {
public:
  using Exception::Exception;
};

// The stock balance and cost engine of one movement.
class TEstoque {
public:
  TEstoque();
  ~TEstoque();
  TEstoque(const TEstoque&) = delete;
  TEstoque& operator=(const TEstoque&) = delete;

  // With Cabecalho, the movement's header as stored, a backend that reads ahead reads the
  // header, the items and the first pass's location rows together.
  void CarregaMovimento(int CodColigada, int IdMov, TDataSet* Cabecalho = nullptr);
  // The inventory block of the loaded movement, from its header and type as loaded.
  void VerificaBloqueioInventario() const;
  void SetSentido(bool Aplicando);
  // Normal pass (effects as written) at the origin or the destination.
  void AtualizaLocalDireto(bool Origem, TObject* Exclusoes = nullptr);
  // Inverted pass.
  void AtualizaLocal(bool Origem, TObject* Exclusoes = nullptr);
  // Refreshes totals, costs, marks and prices of the movement's products.
  void Finaliza();
  void Fecha();

  bool Estorno = false;
  bool ConsisteSaldo = true;

  bool CabecalhoEncontrado() const { return FCabecalho; }

  // Applies (Estorno false) or takes back the stock effect of the movement on Cabecalho's
  // current row; nothing when the type takes no part in stock.
  static void AtualizaEstoqueMov(TDataSet* Cabecalho, TTMV* Tmv, bool Estorno, TObject* Exclusoes, bool Consiste);

  // Balance warnings while items are edited: for every item row, the "A" limits of the
  // module parameters against the stored balances, one warning box per slot. Grades is the
  // items' grid dataset, required when the type edits item grids.
  static void ConfereSaldoItens(TDataSet* Itens, TDataSet* Grades, TTMV* Tmv, const QString& CodLoc, int CodFilial);
  void ConfereSaldo(int Sequencia, int CodFilial, TTMV* Tmv, TDataSet* Grades, double Quantidade, const QString& CodLoc,
                    int IdPrd);

  // The file listing the products whose balance changes are logged.
  static QString ArquivoProdutosLog();

private:
  struct TItem;
  struct TLinhaLocal;
  void Passo(bool Origem, bool Normal);
  void ColetaItem(const TItem& Item);
  void ColetaGrades(const TItem& Item);
  void GravaNumSeries();
  // Exit costs by the product's own method (average cost when the module does not use them).
  double CustoUnitarioMetodo(const TItem& Item, int Metodo, double CustoMedio);
  double ValorSaidaMetodo(const TItem& Item, int Metodo, double Base);
  // The serial numbers of the item take (or lose) a specific value when the pass is written.
  void ValorEspecificoNumSerie(const TItem& Item, double Valor, bool Subtrai);
  bool ExisteTabelaEstoque(const QString& Tabela);
  // After a location row was written: the financial zeroing and the limits.
  void PosAtualizacaoPrdLoc(TPrdLocAtualizacao* Loc);
  // Whether that step reads the row.
  bool LeAposGravar(const TPrdLocAtualizacao* Loc) const;
  void ConsisteLimites(TPrdLocAtualizacao* Loc, const QVariantMap& Linha, double Reserva);
  void ConsisteLote(TLoteAtualizacao* Lote);
  void ConsisteGrade(TGradeAtualizacao* Grade);
  QChar Limite(const char* Coluna, int N) const;
  // Whether a balance limit of the pass's balances can stop it (else the checks read nothing).
  bool LimitesAtivos() const;
  bool SaldoNegativoBloqueado() const;
  bool UsaReserva() const;
  // The product's code as the type names it, and its NOMEFANTASIA.
  QString CodigoProduto(int IdPrd, QString* Nome = nullptr);
  void PreparaLog();
  void GravaLog(TPrdLocAtualizacao* Loc, const QVariantMap& Antes);
  void Grava();
  void FinalizaProduto(int IdPrd, const QString& CodLocItem);
  void AtualizaPrecoFornecedor(int IdPrd, double Valor);
  void ValoraItem(const TItem& Item, TPrdLocAtualizacao* Loc, TPrdCustoFilialAtualizacao* Fil, TItmMovAtualizacao* Itm,
                  const TLinhaLocal& Linha, double& Unitario, double& Financeiro);
  void CustosReposicao(TDataSet* Item, TPrdLocAtualizacao* Loc);
  double Arredonda(int Decimais, double Valor) const;
  double ValorRelacionado(const TItem& Item);
  TDataSet* PosicionaItem(const TItem& Item);
  // The pass's query of the statement, opened on the values: one per statement text, its
  // parameters bound again on each use. Closed by the caller once read.
  TQXSQuery* Consulta(const QString& SQL, const QVariantList& Valores);
  // A row of the statement as a map (column names upper case); empty when none came back.
  QVariantMap Linha(const QString& SQL, const QVariantList& Valores);
  QChar Efeito(int Posicao) const { return FEfeitos[Posicao]; }
  bool CodigoComeca(const char* Prefixo) const;
  bool EntradaFinanceira() const;
  int TipoInt(const char* Campo) const;
  QString TipoTexto(const char* Campo) const;

  int FCodColigada = 0, FIdMov = 0, FCodFilial = 0, FNumDecCusto = 0, FNumDecSaldo = 0;
  bool FZeraFinanceiro = false;  // the financial balance is zeroed with the physical
  QString FCodLoc;
  double FFator = 1;
  bool FLog = false, FConfereAgora = true;
  QSet<QString> FProdutosLog;  // "CODIGOPRD CODCOLIGADA"
  bool FCabecalho = false, FTransferencia = false, FCustoFilial = false, FNormal = true, FAplicando = false,
       FEntradaValor = false, FGravaTipo = false, FFalhou = false, FGrade = false, FCalculoCustoPrd = false;
  TEfeitosSaldo FEfeitos{};
  TTMV* FTmv = nullptr;
  QVariantMap FCab;  // the header row
  QVariantMap FPar;  // the module parameters read from zPAR
  std::optional<bool> FInventarioBloqueia;  // an open inventory blocks movements, as read with the header
  std::unique_ptr<TQXSQuery> FItens;
  std::vector<std::unique_ptr<TPrdLocAtualizacao>> FLocais;
  std::vector<std::unique_ptr<TItmMovAtualizacao>> FItensVal;
  std::vector<std::unique_ptr<TPrdCustoFilialAtualizacao>> FFiliais;
  std::vector<std::unique_ptr<TLoteAtualizacao>> FLotes;
  std::vector<std::unique_ptr<TGradeAtualizacao>> FGrades;
  struct TValorNumSerie {
    int NSeqItmMov;
    double Valor;
    bool Subtrai;
  };
  std::vector<TValorNumSerie> FValoresNumSerie;  // written with the pass
  QHash<QString, bool> FTabelas;  // tables of later subsystems the database has
  QHash<int, QVariant> FPrimeiraAlteracao;  // TPRD.DATAPRIMEIRAALT by product, in the pass
  // the financial and physical balances the pass holds so far for a product's location and
  // branch rows (one location and branch per pass)
  QHash<int, std::pair<double, double>> FPendenteLocal, FPendenteFilial;
  QSet<int> FProdutosCache;  // products whose costs or prices the finish wrote to the product row
  QHash<int, double> FCustosMedios;  // the average costs it wrote, alone, at most four decimals
  // Rows of the pass read together at its start (nothing of the pass is written before its
  // items are all read): the location row of each product, and each item's lots.
  struct TLoteItem {
    int IdLote;
    double Quantidade2;
    bool Ausente;
  };
  void LeLocaisDoPasso();
  static const QString& SQLLocaisDoPasso();
  void LeLotesDoPasso();
  QHash<int, QVariantMap> FLinhasLocal;
  QHash<int, std::vector<TLoteItem>> FLotesItem;
  bool FLotesLidos = false;
  // The finish's location rows with the totals, read together for each product's first item
  // once the product rows are locked; an entry is used once.
  void LeLinhasFinais(const std::vector<std::pair<int, QString>>& Produtos);
  // The branch and location whose row the finish reads for an item.
  void LocalFinal(const QString& CodLocItem, int& Filial, QString& Local) const;
  QHash<int, QVariantMap> FLinhasFinais;
  // The product rows' changes of the finish, written together once no read of the finish
  // can see them: texts " COLUMN = :COLUMN," with their values, or with none for a constant.
  struct TAlteracaoProduto {
    int IdPrd = 0;
    std::vector<std::pair<QString, std::optional<QVariant>>> Partes;
  };
  std::vector<TAlteracaoProduto> FAlteracoesProduto;
  // UltimaComOProximo: the last statement goes with the next one of the connection (inside a
  // transaction whose holder sends what is kept, see TSequenciaEstoqueAdiada).
  void GravaAlteracoesProduto(bool UltimaComOProximo = false);
  // Whether, in a transaction not the pass's own (Propria false), the movement's holder sends
  // what waits for the next statement before it returns (TSequenciaEstoqueAdiada).
  bool DonoEnviaEscritas(bool Propria) const;
  // Worked out once from what the object holds: TipoInt of the type's fields (by the name's
  // address, for the type FTipoIntsDe) and LimitesAtivos (-1 until worked out; the effects
  // and parameters are set by CarregaMovimento, the effects also by ConfereSaldo).
  mutable std::unordered_map<const char*, int> FTipoInts;
  mutable const TTMV* FTipoIntsDe = nullptr;
  mutable int FLimitesAtivos = -1;
  std::map<QString, std::unique_ptr<TQXSQuery>> FConsultas;
};
