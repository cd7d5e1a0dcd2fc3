#pragma once
#include "core/Currency.h"
#include "core/Exception.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// Budget control by branch and year: the quantities and values of a movement booked on the
// budgets of its cost centre (or salesperson), branch and year, with the limits checked.
struct TSqlValue;

namespace controleorcamentario {

class EControleOrcamento : public Exception {
public:
  using Exception::Exception;
};

// One key column of a budget header; Valor may be Null.
class TCampoOrcamento {
public:
  enum TTipo { ftInteger, ftString };
  TCampoOrcamento(const QString& Nome, TTipo Tipo, const QVariant& Valor) : Nome(Nome), Tipo(Tipo), Valor(Valor) {}
  QString Nome;
  TTipo Tipo;
  QVariant Valor;
};

class TControleOrcamento;

// One budget line touched by the movement.
class TOrcamento {
public:
  TOrcamento(TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave, Currency Valor,
             double Quantidade, const QString& Base, int CodFilial);
  virtual ~TOrcamento();
  // The key columns as one text: two lines are equal exactly when their texts are.
  QString Assinatura() const;
  int NumCampos() const { return int(Campos.size()); }
  void AdicionaCampo(const QString& Nome, TCampoOrcamento::TTipo Tipo, const QVariant& Valor);
  // The key value of a column, Null when the line has none.
  QVariant ValorCampo(const QString& Nome) const;

  TControleOrcamento* Controle;
  std::vector<std::unique_ptr<TCampoOrcamento>> Campos;
  int IDORCAMENTO = 0;
  Currency Quantidade;
  Currency Valor;
  Currency QUANTIDADEORCADA, VALORORCADO, QUANTIDADEREAL, VALORREAL, QUANTIDADEOPCIONAL1, VALOROPCIONAL1,
      QUANTIDADEOPCIONAL2, VALOROPCIONAL2;
  Currency AtuQtdeOrcada, AtuValorOrcado, AtuQtdeReal, AtuValorReal, AtuQtdeOpcional1, AtuValorOpcional1,
      AtuQtdeOpcional2, AtuValorOpcional2;
  QString Substitui = QStringLiteral("N");
  bool ControleAntigo = false;
};

class TOrcamentoMovimento : public TOrcamento {
public:
  TOrcamentoMovimento(TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave, Currency Valor,
                      double Quantidade, const QString& Base, int CodFilial);
};

class TOrcamentoProduto : public TOrcamento {
public:
  TOrcamentoProduto(TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave, Currency Valor,
                    double Quantidade, const QString& Base, int CodFilial);
};

// Budgets by billing table 1 to 5 (Tabela the table's number).
class TOrcamentoTabela : public TOrcamento {
public:
  TOrcamentoTabela(int Tabela, TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave, Currency Valor,
                   double Quantidade, const QString& Base, int CodFilial);
};

// The controller of one call.
class TControleOrcamento {
public:
  TControleOrcamento();
  ~TControleOrcamento();
  void ProcessaMovimento(int IDMOV, bool Inclusao, bool Avisa);
  bool CarregaMovimento(int IDMOV);
  void GravaOrcamentos(bool Inclusao, bool Avisa);
  void LimpaControleAntigo(int IDMOV);

  QString CODTMV;
  int IDMOV = 0;
  QDate DataInicialOrcamento;
  QString Periodicidade;
  QString TabelaOrcada;
  QString TabelaBase;
  QString TipoControle;
  QString Efeito;
  QString Acao;
  QString LabelBase;
  int AnoOrcamento = 0;
  int Periodo = 0;
  int CODFILIAL = 0;
  QDate DataOrcamento;
  QString CODMOEVALORLIQUIDO;
  QString CODCCUSTO;
  QString CODVEN1;
  Currency VALORLIQUIDO;
  bool ControleAntigo = false;
  bool CCustoPorItem = false;
  QString LabelTabelaOrcada;
  QString CampoItem;
  // Builds a line of the budget class.
  std::function<std::unique_ptr<TOrcamento>(TControleOrcamento*, bool, const QVariant&, Currency, double,
                                            const QString&, int)>
      ClasseOrcamento;
  std::vector<std::pair<QString, std::unique_ptr<TOrcamento>>> Orcamentos;
};

// A key column's text as the database compares it: as it is in the columns that compare
// byte-wise, else without regard to case and accents.
QString TextoComparado(const QString& Coluna, const QString& Texto);

// True when the branch-and-year control applies to the type; raises on a type set for the
// cost-centre control.
bool ControleOrcamentarioHabilitado(const QString& CODTMV);

// Runs a write that returns the budget line it leaves and puts the line's first columns,
// in order, into Destino; false when it returned no line.
bool LeQuantiasRetornadas(const QString& Sql, const QList<TSqlValue>& Valores,
                          std::initializer_list<Currency*> Destino);

}  // namespace controleorcamentario

// Books (Inclusao) or takes back a movement on the branch-and-year budgets, inside the
// caller's transaction or one of its own; Avisa allows the warning of the action "A".
void ControleOrcamentarioMovimento(const QString& CODTMV, int IDMOV, bool Inclusao, bool Avisa);
