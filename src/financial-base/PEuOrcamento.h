#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

// Financial budgets: the booking of entry values against the budgets whose period holds
// the entry's date, the limit checks, and the recomputation of the realised values.

class TOrcamento;
// Answer starts as 7 (No) in "Avisa" and 6 (Yes: refuse) in the password mode.
using TEventoOrcamento = std::function<void(TOrcamento* Sender, QVariant& Resposta)>;

// The line key of a booking: the cost centre, or the branch and the department.
struct TChaveOrcamento {
  QString CodCCusto;
  int CodFilial = 0;
  QString CodDepto;
};

class TOrcamento {
public:
  virtual ~TOrcamento();

  bool ConsisteOrcamento = false;
  TEventoOrcamento OnLiberaOrcamentoPorSenha;
  TEventoOrcamento OnAvisaOrcamentoAtingido;

  virtual QString CampoChaveLinha() const = 0;
  virtual QString NomeChaveLinha() const = 0;
  virtual QString NomeChaveLinhaPlural() const = 0;
  virtual bool PorDepartamento() const = 0;

  // The entry column of the second-level table, and that table's name.
  static QString CampoTabelaOrcamento();
  static QString CampoTabelaOrcamentoLan() { return CampoTabelaOrcamento(); }
  static QString NomeTabelaSegundoNivel();
  // The superior codes of a hierarchical code, nearest first ("01.02.003": "01.02", "01").
  static QStringList CodigosSuperiores(const QString& Codigo);
  // The kind TabNivel1Orcamento asks for; Atual is kept when it already is of that kind,
  // else replaced by a new object carrying its events.
  static std::unique_ptr<TOrcamento> Cria(std::unique_ptr<TOrcamento> Atual = nullptr);

  // Books Valor (of the entry's nature PagRec) against every budget of the company whose
  // period holds Data. A key without its own line in a budget still reaches the superior
  // lines and the total of a hierarchical budget.
  void AtualizaRealizado(int CodColigada, const TChaveOrcamento& Chave, const QString& CodSegundoNivel, int PagRec,
                         const QString& CodTdo, const QDate& Data, Currency Valor, bool Consiste);
  // The realised value of one key in a period.
  Currency CalculaRealizado(bool Consolidado, int CodColigada, const QVariant& DataInicial, const QVariant& DataFinal,
                            const TChaveOrcamento& Chave, const QString& CodSegundoNivel, int PagRec,
                            const QString& CodTdo);
  // Recomputes every budget of the current company in one transaction (the caller's when
  // one is open), its rows locked first so that bookings of other users wait and are
  // not overwritten.
  void RecalculaRealizado();
  void TrataOrcamentoAtingido(const QString& Mensagem);

protected:
  // Key columns of the line tables and of the entry (or apportionment) table.
  virtual QStringList ColunasLinha() const = 0;
  virtual QStringList ColunasLancamento() const = 0;
  virtual QString TabelaRateio() const = 0;
  virtual void AdicionaParametrosChave(QVariantList& Params, const TChaveOrcamento& Chave) const = 0;
  virtual QString CodigoLinha(const TChaveOrcamento& Chave) const = 0;
  virtual TChaveOrcamento ComCodigo(const TChaveOrcamento& Chave, const QString& Codigo) const = 0;

private:
  QString CondicaoChave(const QString& Prefixo, const QStringList& Colunas) const;
  QString SqlRealizado(bool Consolidado, bool ComSegundoNivel, int PagRec, bool Agrupado) const;
  bool LinhaUpdate(const QVariantList& Orcamento, const TChaveOrcamento& Chave, Currency Valor);
  void ConfereLimite(const QString& Modelo, QStringList Args, Currency Previsto, Currency Realizado, Currency Valor);
};

class TOrcamentoCCusto : public TOrcamento {
public:
  QString CampoChaveLinha() const override { return QStringLiteral("CODCCUSTO"); }
  QString NomeChaveLinha() const override { return QStringLiteral("Centro de Custo"); }
  QString NomeChaveLinhaPlural() const override { return QStringLiteral("Centros de Custo"); }
  bool PorDepartamento() const override { return false; }

protected:
  QStringList ColunasLinha() const override;
  QStringList ColunasLancamento() const override;
  QString TabelaRateio() const override { return QStringLiteral("FLANRATCCU"); }
  void AdicionaParametrosChave(QVariantList& Params, const TChaveOrcamento& Chave) const override;
  QString CodigoLinha(const TChaveOrcamento& Chave) const override { return Chave.CodCCusto; }
  TChaveOrcamento ComCodigo(const TChaveOrcamento& Chave, const QString& Codigo) const override;
};

class TOrcamentoDepto : public TOrcamento {
public:
  QString CampoChaveLinha() const override { return QStringLiteral("CODDEPTO"); }
  QString NomeChaveLinha() const override { return QStringLiteral("Departamento"); }
  QString NomeChaveLinhaPlural() const override { return QStringLiteral("Departamentos"); }
  bool PorDepartamento() const override { return true; }

protected:
  QStringList ColunasLinha() const override;
  QStringList ColunasLancamento() const override;
  QString TabelaRateio() const override { return QStringLiteral("FLANRATDEP"); }
  void AdicionaParametrosChave(QVariantList& Params, const TChaveOrcamento& Chave) const override;
  QString CodigoLinha(const TChaveOrcamento& Chave) const override { return Chave.CodDepto; }
  TChaveOrcamento ComCodigo(const TChaveOrcamento& Chave, const QString& Codigo) const override;
};
