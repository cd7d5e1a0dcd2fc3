#pragma once
#include "core/Currency.h"
#include "core/Exception.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>
#include <vector>

class TDataSet;

// Budget control by cost centre and budget table: the values of a movement's items booked on
// the lines of its budget periods, with a history per movement and the excess handling.
namespace orcamento {

class EControleOrcamento : public Exception {
public:
  using Exception::Exception;
};

// One key column of a budget header.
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
  TOrcamento(TControleOrcamento* Controle, const QDate& DataOrcamento, Currency Valor, double Quantidade,
             const QString& CodTbOrcamento, const QString& CodCCusto);
  virtual ~TOrcamento();
  // The same header keys and period item.
  // The key columns and period item as one text: two lines are one line exactly when their texts are.
  QString Assinatura() const;
  int NumCampos() const { return int(Campos.size()); }
  void AdicionaCampo(const QString& Nome, TCampoOrcamento::TTipo Tipo, const QVariant& Valor);

  TControleOrcamento* Controle;
  int IDPERIODO = 0;
  int IDITMPERIODO = 0;
  std::vector<std::unique_ptr<TCampoOrcamento>> Campos;
  int IDORCAMENTO = 0;
  Currency Valor;
  Currency VALORORCADO, VALORREAL, VALOROPCIONAL1, VALOROPCIONAL2, VALORCEDIDO, VALORRECEBIDO, VALOREXCEDENTE;
  Currency AtuOrcado, AtuReal, AtuOpcional1, AtuOpcional2;
};

// The controller of one call.
class TControleOrcamento {
public:
  TControleOrcamento();
  ~TControleOrcamento();
  bool OrcamentoHabilitado(const QString& CODTMV) const;
  void ControlaMovimento(int IDMOV, bool Inclusao);

  QString Efeito;
  QString Acao;
  QString StatusRetorno;
  int Rateio = 0;
  QString CODTMV;
  QString Status;
  std::vector<std::pair<QString, std::unique_ptr<TOrcamento>>> Orcamentos;
  int IDMOV = 0;
  QString TipoOperacao;
  bool Inclusao = true;
  // The period and period item of each budget date read so far.
  QHash<QDate, std::pair<int, int>> Periodos;
};

}  // namespace orcamento

// Books (Inclusao) or takes back a movement's items on the cost-centre budgets, inside the
// caller's transaction or one of its own. TipoOperacao is the caller's operation code ("--",
// "0", "1", "2", "3", "7").
void ControleOrcamentoMovimento(const QString& CODTMV, int IDMOV, bool Inclusao, const QString& TipoOperacao);
// The control the module parameters select: the cost-centre control with TipoOperacao, else
// the branch-and-year control, warning only when Avisa.
void ControleOrcamentoSelecionado(const QString& CODTMV, int IDMOV, bool Inclusao, const QString& TipoOperacao,
                                  bool Avisa);
