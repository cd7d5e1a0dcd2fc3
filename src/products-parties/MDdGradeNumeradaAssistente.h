#pragma once
#include "QXSParam.h"
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TDataSource;
class TGradeNumerada;
class TQXSDBLookupComboBox;
class TQXSQuery;
class TdmGradeNumerada;

// "Assistente de Grade Numerada por Produto": makes a base product from another with a new
// grid, creates the products of chosen cells, refreshes chosen grid products from their
// base, or makes a new grid with the structure of another; each run in one transaction.
class TfdGradeNumeradaAssistente : public TfQXSWizard {
  Q_OBJECT
public:
  enum TOperacao { opNenhuma = -1, opCriaBase, opCopiaGrade, opCriaProdutos, opAtualizaProdutos };

  explicit TfdGradeNumeradaAssistente(QWidget* Owner = nullptr);
  ~TfdGradeNumeradaAssistente() override;

  TdmGradeNumerada* Modulo = nullptr;
  QWidget* Step2 = nullptr;
  QWidget* Step3 = nullptr;
  QWidget* Step4 = nullptr;
  QWidget* Step5 = nullptr;
  QRadioButton* rbCriaBase = nullptr;
  QRadioButton* rbCopiaGrade = nullptr;
  QRadioButton* rbCriaProdutos = nullptr;
  QRadioButton* rbAtualizaProdutos = nullptr;
  TQXSDBLookupComboBox* cCODIGOPRDORIGEM = nullptr;
  TQXSDBLookupComboBox* cNOMEFANTASIAORIGEM = nullptr;
  QLineEdit* eNovoProdutoBase = nullptr;
  QLineEdit* eNomeLinha = nullptr;
  QLineEdit* eNomeColuna = nullptr;
  TQXSDBLookupComboBox* cCODIGOPRDBASE = nullptr;
  TQXSDBLookupComboBox* cNOMEFANTASIABASE = nullptr;
  QTreeWidget* lvProdutos = nullptr;
  QPushButton* btnMarcaTodos = nullptr;
  QPushButton* btnDesmarcaTodos = nullptr;
  TQXSDBLookupComboBox* cIDGRD = nullptr;
  TQXSDBLookupComboBox* cCODIGOPRDGRADE = nullptr;
  TQXSDBLookupComboBox* cNOMEFANTASIAGRADE = nullptr;
  QPushButton* btnExecutar = nullptr;
  TQXSQuery* LookOrigem = nullptr;
  TQXSQuery* LookBase = nullptr;
  TDataSource* dsWizard = nullptr;
  TDataSource* dsOrigem = nullptr;
  TDataSource* dsBase = nullptr;
  TDataSource* dsLookGrade = nullptr;
  TDataSource* dsLookPrdBase = nullptr;

  TOperacao Operacao() const;
  int Marcados() const;
  void MarcaTodos(bool Marca);
  void btnExecutarClick();

protected:
  void FormCreate() override;
  void ValidatePage() override;
  void PageEntered() override;
  void UpdateState() override;

private:
  void OpcaoClick();
  int Campo(const char* Nome) const;
  std::unique_ptr<TGradeNumerada> FGrade;
};

extern TfdGradeNumeradaAssistente* fdGradeNumeradaAssistente;
