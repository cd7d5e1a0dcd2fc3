#pragma once
#include "QXSParam.h"
#include "ui/Forms.h"
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDatabase;
class TFinanceiro;

// Complementary invoices for the price differences of a customer's invoices of a period:
// one run is one processing lot; a lot can be undone whole.
class TdmRefaturamento : public TDataModule {
  Q_OBJECT
public:
  explicit TdmRefaturamento(QObject* Owner = nullptr);
  // A transaction the module started and left open is committed; one of a caller is left
  // to the caller.
  ~TdmRefaturamento() override;

  // One run; answers the lot written (0 when nothing was to be done). Each complementary
  // invoice is committed on its own unless the caller holds a transaction.
  int Refatura(int CodColCfo, const QString& CodTmvOrigem, const QString& CodTmvNovo, const QString& CodCfo,
               const QString& PrecoBase, const QDate& DataInicial, const QDate& DataFinal, const QStringList& Produtos);
  // Deletes the lot's complementary invoices and frees their source items, in one
  // transaction; true when done.
  bool ExcluiRefaturamento(int IdLoteProcesso);

  // The text of the last run's result, as shown to the user, and the lot's note.
  QString Mensagem;
  QString Observacao;

private:
  void Inicia();
  void Confirma();
  void Desfaz();
  void FinalizaMovimento(int IdMov, const QString& CodTmvNovo);
  TDatabase* FBanco = nullptr;
  bool FPropria = false;
  // the entries' generator of the run's invoices, made at the first one
  std::unique_ptr<TFinanceiro> FGerador;
};

// The price column of a price-base code ("1".."5", "F"); empty for an unknown code.
QString ColunaPrecoBase(const QString& PrecoBase);
// The label of a price base in the lot's note.
QString NomePrecoBase(const QString& PrecoBase);

// "Refaturamento do período ...": the products of the customer's invoices whose base price
// rose, chosen for a run.
class TfdRefaturamento : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdRefaturamento(QWidget* Owner = nullptr);

  QLabel* lblSelecione = nullptr;
  QTableWidget* Grid = nullptr;
  QCheckBox* chkTodos = nullptr;
  QLabel* lblSelecionados = nullptr;
  QPushButton* btnRefaturar = nullptr;
  QPushButton* btnCancelar = nullptr;

  QStringList Produtos;
  QString ColunaPreco;
  int CodColCfo = 0;
  QString CodTmvOrigem;
  QString CodTmvNovo;
  QString CodCfo;
  QString PrecoBase;
  QDate DataInicial;
  QDate DataFinal;

  // Reads the products; called on show.
  void Carrega();
  void btnRefaturarClick();
  void chkTodosClick();

protected:
  void DoShow() override;

private:
  void AtualizaContagem();
};

// "Refaturamento de Movimentos": customer, period, type of the invoices and price base.
class TfdPedeRefat : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdPedeRefat(QWidget* Owner = nullptr);

  QComboBox* cbPrecoBase = nullptr;
  QLineEdit* edtDataInicial = nullptr;
  QLineEdit* edtDataFinal = nullptr;
  QLineEdit* edtCliente = nullptr;
  QComboBox* cbTipoMov = nullptr;
  QLabel* lblNomeTipoMov = nullptr;

  QString CodTmvNovo;
  // The customer chosen (empty when none).
  int CodColCfo = 0;
  QString CodCfo;

  void btnOKClick() override;
  void btnCancelarClick() override;
  void edtClienteExit();

protected:
  void DoShow() override;
};

// The list's command and the log's undo.
void RegistraRefaturamento();
