#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>
#include <memory>

class TDataSet;

// A numbering class of movement types with personalised numbering.
class TNumeroMov {
public:
  virtual ~TNumeroMov() = default;
  virtual void Inicializa() {}
  virtual void GeraNumero(bool Novo, QString& Resultado) = 0;
  virtual QString Codigo() const = 0;
  virtual QString Descricao() const = 0;
  virtual QString DescricaoMascara() const = 0;
  virtual QString Mascara() const = 0;
};

// year.class.supplier.sequence.revision numbers for purchase orders.
class TNumeroMovDorix : public TNumeroMov {
public:
  QDateTime DataMovimento;
  QString NumeroAtual;
  QString Serie;
  QString CodCfo;
  qint16 CodColCfo = 0;
  qint16 IdClassMov = 0;

  void GeraNumero(bool Novo, QString& Resultado) override;
  QString Codigo() const override { return QStringLiteral("1"); }
  QString Descricao() const override { return QStringLiteral("Class. Mov e Fornecedor"); }
  QString DescricaoMascara() const override
  {
    return QStringLiteral("Ano.Class do Mov.Código Fornecedor.Sequencial.Alteração");
  }
  QString Mascara() const override { return QStringLiteral("####.AA.AAAAAA.###.###"); }

  // The first sequence of the supplier in the year that no movement uses and no other
  // request has claimed.
  int ProximoSequencial(const QString& Ano, const QString& Fornecedor);
};

using TNumeroMovClasse = std::function<std::unique_ptr<TNumeroMov>()>;

// Registers an instance of the class under its code (replacing one of the same code).
void RegistraNumeracaoMov(const TNumeroMovClasse& Classe);
template <class T> void RegistraNumeracaoMov()
{
  RegistraNumeracaoMov([] { return std::unique_ptr<TNumeroMov>(new T); });
}
// The class registered under the code, null when none is.
TNumeroMov* NumeracaoMov(const QString& Codigo);
// Appends one posted row (code, description) per class to a table of two string fields,
// in code order, and goes back to the first row.
void ListaNumeracoesMov(TDataSet* Tabela);
// A new number, or the revision of NumeroAtual. An unregistered class raises an exception
// naming it.
void GeraNumeroMov(bool Novo, const QString& Classe, const QString& NumeroAtual, QString& Resultado,
                   const QDateTime& DataMovimento, int IdClassMov, int CodColCfo, const QString& CodCfo,
                   const QString& Serie);
// Frees every registered class (the registry starts again with the built-in one).
void LiberaNumeracoesMov();
