#pragma once
#include "MDServicosOutrosModulos.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <array>
#include <vector>

class TDataSet;
class TTMV;

// One loaded serial number: its place while in stock in slot 2 and its ten 0/1 balances.
struct TItemNumSerie {
  QString NUMSERIE;
  int CODFILIAL = 0;
  QString CODLOC;
  QString Status = QStringLiteral("Fora Estoque");
  int IDLOTE = 0;
  QDateTime DATAFABRICACAO;
  std::array<int, 10> Saldos{};
  // Slot N (1 to 10) above 0.
  bool EmEstoque(int N) const { return Saldos[size_t(N - 1)] > 0; }
};

// The serial numbers of one product of a company: registration, ranges, the last number,
// links to items and lots, and the stock effect of an item on its numbers. It serves the
// movement core's serial-number helper.
class TNumSeriePrdEstoque : public TNumSeriePrd {
public:
  // Raises "Produto inexistente!" for an unknown product; CarregaTodos loads its numbers.
  TNumSeriePrdEstoque(int Coligada, int IdPrd, bool CarregaTodos);
  // The product without its numbers, then those from Inicial to Final.
  static std::unique_ptr<TNumSeriePrdEstoque> CreateFaixa(int Coligada, int IdPrd, const QString& Inicial,
                                                          const QString& Final);

  const int IdPrd;
  const int Coligada;
  QString Mascara;
  QString UltimoNumSerie;
  bool UsaNumSerie = false;
  bool Sequencial = false;

  // Loads the numbers from Inicial to Final (Final empty: Inicial alone; Inicial empty: all).
  void Carrega(const QString& Inicial, const QString& Final);
  void CarregaItemMov(int IdMov, int NSeqItmMov);
  int Count() const { return int(FItens.size()); }
  const TItemNumSerie& Itens(int I) const { return FItens[size_t(I)]; }
  TItemNumSerie* Localiza(const QString& NumSerie);
  bool Existe(const QString& NumSerie) const { return FIndice.contains(NumSerie); }
  void VerificaExiste(const QString& NumSerie) const;
  bool Movimentado(const QString& NumSerie) const;
  bool Reservado(const QString& NumSerie) const;
  void VerificaMascara(const QString& NumSerie) const;

  void CarregaUltimo();
  QString ProximoDe(const QString& NumSerie) const;
  QString Proximo();
  void AtualizaUltimo(const QString& NumSerie);
  // The same in a transaction of its own when none is open.
  void AtualizaUltimoTransacao(const QString& NumSerie);
  void GravaUltimo(QChar Operacao, const QString& NumSerie);

  void Insere(const QString& NumSerie, int IdLote);
  void GeraFaixa(const QString& Inicial, const QString& Final, int IdLote);
  void InsereItemMov(const QString& NumSerie, int IdMov, int NSeqItmMov);
  void VinculaLote(const QString& NumSerie, int IdLote);
  // Raises when the number may not be deleted.
  void VerificaExclusao(const QString& NumSerie);
  // Excecoes, when given, is the TPrdItemMov of this product naming numbers not checked.
  void AtualizaEstoque(bool Entrada, int IdMov, int NSeqItmMov, const std::array<int, 10>& Saldos, bool ChecaSaldos,
                       bool ChecaLocal, int CodFilial, const QString& CodLoc, TObject* Excecoes) override;
  // The condition of the numbers an item of type Tipo may take at a branch and location.
  QString FiltroDisponiveis(int CodFilial, const QString& CodLoc, TTMV* Tipo) const;
  QString InfoReserva(const QString& NumSerie, const QString& Entidade) const;

  // The movement core's helper.
  void CriaNumSerie(const QString& NumSerie) override { Insere(NumSerie, 0); }
  void CriaFaixaNumSerie(const QString& Inicio, const QString& Fim) override { GeraFaixa(Inicio, Fim, 0); }
  QString ProximoNumSerie() override { return Proximo(); }
  QString FiltroNumSerieLocal(int CodFilial, const QString& CodLoc, const QString& CodTmv) override;

private:
  void CarregaSQL(const QString& SQL, const QVariantList& Valores);
  std::vector<TItemNumSerie> FItens;
  QHash<QString, int> FIndice;
};

// Installs the helper as the movement core's serial-number service.
void RegistraNumSeriePrd();
