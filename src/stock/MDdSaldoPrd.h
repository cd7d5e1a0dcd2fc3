#pragma once
#include "ui/Forms.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class TDataSet;
class TDataSource;
class TQXSDBGrid;
class TQXSQuery;

// "Saldos e Custos": where one product's stock lies and what it costs, per branch and
// location, grid item and lot, consolidated, with its similar products and the movements
// that touched it. Read only.
class TfdSaldoPrd : public TForm {
  Q_OBJECT
public:
  explicit TfdSaldoPrd(QWidget* Owner = nullptr);
  ~TfdSaldoPrd() override;

  // Fills the dialog for the product and shows it modally; refused while one is visible.
  static void MostraSaldoPrd(int IdPrd, bool AbreMovimento);

  QTabWidget* pcPrincipal = nullptr;
  QTabWidget* pcSaldos = nullptr;
  QWidget* tsSaldo = nullptr;
  QWidget* tsSaldoGrade = nullptr;
  QWidget* tsSaldoLote = nullptr;
  QWidget* tsConsolidado = nullptr;
  QWidget* tsSimilares = nullptr;
  QWidget* tsMovimentos = nullptr;
  QLabel* lblProduto = nullptr;
  TQXSDBGrid* gridSaldos = nullptr;
  TQXSDBGrid* gridSaldosGrd = nullptr;
  TQXSDBGrid* gridSaldosLote = nullptr;
  TQXSDBGrid* gridConsolidado = nullptr;
  TQXSDBGrid* gridSimilares = nullptr;
  TQXSDBGrid* gridMov = nullptr;
  QDateEdit* edDataInicial = nullptr;
  QDateEdit* edDataFinal = nullptr;
  QComboBox* cbSaldo = nullptr;
  QComboBox* cbTipoMov = nullptr;
  QPushButton* btnPesquisar = nullptr;
  QPushButton* btnFechar = nullptr;
  TQXSQuery *InfoProduto = nullptr, *Saldos = nullptr, *SaldosGrd = nullptr, *SaldosLote = nullptr,
            *SaldoConsolidado = nullptr, *PrdSimilar = nullptr, *qMov = nullptr;

  void Preenche(int IdPrd, bool AbreMovimento);
  void btnPesquisarClick();
  // The location dialog of the current balance row.
  void gridSaldosDblClick();
  void gridMovDblClick();

private:
  TQXSQuery* Consulta(const char* Nome, const QString& SQL);
  TQXSDBGrid* Grade(QWidget* Pai, const char* Nome, TQXSQuery* Dados);
  void AplicaFormatoSaldos(TDataSet* D);
  int FIdPrd = 0;
  bool FAbreMovimento = true;
};

// "Saldos": the product at one branch and location.
class TfdSaldoPrdLoc : public TForm {
  Q_OBJECT
public:
  explicit TfdSaldoPrdLoc(QWidget* Owner = nullptr);
  ~TfdSaldoPrdLoc() override;

  TQXSQuery* qryChild = nullptr;
  TQXSDBGrid* gridLocal = nullptr;
  QPushButton* btnFechar = nullptr;

  void Abre(int IdPrd, int CodFilial, const QString& CodLoc);
};

extern TfdSaldoPrd* fdSaldoPrd;

// Installs the dialog behind the "Saldos" commands.
void RegistraSaldoPrd();
