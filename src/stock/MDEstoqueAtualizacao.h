#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <array>
#include <vector>

// Pending changes of one balance row: an insert when the row is missing, an update
// (balances relative to themselves) when it exists. A null value leaves its column alone.
class TBaseAtualizacao {
public:
  virtual ~TBaseAtualizacao() = default;
  virtual void MontaInclusao(const QVariantList& Chave) = 0;
  virtual void MontaAlteracao(const QVariantList& Chave) = 0;
  virtual void Limpa() = 0;
  void MontaComando(const QVariantList& Chave);
  int Executa();
  // The statement as made, when a statement of the pass follows before anything else can fail:
  // in an open transaction it goes with that statement, which raises its failure.
  void ExecutaComOProximo();

  bool Existe = false;
  QString SQL;
  QVariantList Valores;

protected:
  // Appends a line; a parameter ":NAME" in it takes the value.
  void Linha(const QString& Texto, const QVariant& Valor = QVariant());
  void Linha(const QString& Texto, const QVariantList& Vals);
  // Cuts the statement at its last comma.
  void CortaVirgula();
};

using TSaldos = std::array<QVariant, 11>;  // index 1..10

class TLoteAtualizacao : public TBaseAtualizacao {
public:
  void MontaInclusao(const QVariantList& Chave) override;
  void MontaAlteracao(const QVariantList& Chave) override;
  void Limpa() override;
  int IdPrd = 0;
  bool Confere = true;
  TSaldos Saldo;
  QVariantList Chave;  // company, product, branch, location, lot
  bool Ausente = false;  // no balance row when the lot was read
};

class TGradeAtualizacao : public TBaseAtualizacao {
public:
  void MontaInclusao(const QVariantList& Chave) override;
  void MontaAlteracao(const QVariantList& Chave) override;
  void Limpa() override;
  bool Confere = true;
  TSaldos Saldo;
  QVariantList Chave;  // company, product, branch, location, grid, grid sequence
};

class TPrdLocAtualizacao : public TBaseAtualizacao {
public:
  void MontaInclusao(const QVariantList& Chave) override;
  void MontaAlteracao(const QVariantList& Chave) override;
  void Limpa() override;
  bool ValoresAlterados = false, SaldoAlterado = false, ConfereAgora = true, FinanceiroAbsoluto = false;
  int NSeqItmMov = 0, IdPrd = 0;
  QVariant CustoReposicao, CustoReposicaoB, CustoUnitario, CustoMedio, SaldoFinanceiro2;
  QVariant DataCustoReposicao, DataCustoReposicaoB, DataCustoMedio, DataCustoUnitario, Prateleira;
  QString CodigoPrd;
  TSaldos Saldo;
  QVariantList Chave;  // company, product, branch, location
  // One update for rows of different products whose updates as made set the same columns at
  // the same company, branch and location: a column whose values differ takes each product's
  // through a CASE, when they are decimal numbers of one type. False (Sql untouched) when they
  // cannot go together.
  static bool MontaAlteracaoConjunta(const std::vector<const TPrdLocAtualizacao*>& Linhas, QString& Sql,
                                     QVariantList& Valores);
};

class TPrdCustoFilialAtualizacao : public TBaseAtualizacao {
public:
  void MontaInclusao(const QVariantList& Chave) override;
  void MontaAlteracao(const QVariantList& Chave) override;
  void Limpa() override;
  QVariant SaldoFisico, SaldoFinanceiro, CustoUnitario, CustoMedio, DataCustoUnitario, DataCustoMedio;
  QString CodLoc;
  QVariantList Chave;  // company, product, branch
};

class TItmMovAtualizacao : public TBaseAtualizacao {
public:
  void MontaInclusao(const QVariantList& Chave) override { MontaAlteracao(Chave); }
  void MontaAlteracao(const QVariantList& Chave) override;
  void Limpa() override;
  // Whether the other item's statement, as made, sets the same columns to the same values.
  bool MesmaAlteracao(const TItmMovAtualizacao& Outro) const;
  // The statement as made, for the items Itens of its movement (none: the one it names); with
  // Linhas of 0 or more, changing another count of rows fails as a row changed by another user.
  int ExecutaItens(const QVariantList& Itens, int Linhas = -1);
  // The same when a statement of the pass follows before anything else can fail: in an open
  // transaction it goes with that statement, which raises its failure.
  void ExecutaItensComOProximo(const QVariantList& Itens, int Linhas = -1);
  bool TemValores = false, Aplicando = false, GravaTipo = false;
  QVariant ValorFinanceiro, ValorUnitario, FlagEfeitoSaldo;
  // a column another step of the processing left to this write, with its value (empty: none)
  QString ColunaAdiada;
  QVariant ValorAdiado;
  QVariantList Chave;  // company, movement, item
};
