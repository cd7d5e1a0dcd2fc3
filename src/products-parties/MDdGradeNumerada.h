#pragma once
#include "QXSEdit.h"

class QWidget;
class TDataSource;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDataSource;
class TQXSQuery;
class TQXSViewPanel;
class TdmGradeNumerada;

// "Grade Numerada por Produto": a grid of a base product ("Identificação"), its rows and
// columns, each tab named after the grid's names for them, and the products made from it.
// Rows and columns are offered once the grid is saved.
class TfdGradeNumerada : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdGradeNumerada(QWidget* Owner = nullptr);
  ~TfdGradeNumerada() override;

  TdmGradeNumerada* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsLinha = nullptr;
  QWidget* tsColuna = nullptr;
  QWidget* tsProdutos = nullptr;
  TQXSDBLookupComboBox* cIDPRD = nullptr;
  TQXSDBLookupComboBox* cNOMEFANTASIA = nullptr;
  TQXSDBEdit* cNOMELINHA = nullptr;
  TQXSDBEdit* cNOMECOLUNA = nullptr;
  TQXSDBEdit* cIDGRD = nullptr;
  TQXSDataSource* dsLINHA = nullptr;
  TQXSDataSource* dsCOLUNA = nullptr;
  TQXSDataSource* dsPRDGRADE = nullptr;
  TQXSViewPanel* pnlLinha = nullptr;
  TQXSViewPanel* pnlColuna = nullptr;
  TQXSDBGrid* gridLinha = nullptr;
  TQXSDBGrid* gridColuna = nullptr;
  TQXSDBGrid* gridProdutos = nullptr;
  TQXSQuery* LookProduto = nullptr;
  TDataSource* dsProduto = nullptr;

  // The row and column tabs named after the grid's names.
  void AtualizaTitulos();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

private:
  void MostraPaginas();
  bool FDetalhesAtivos = false;
};

// A row or column of the current grid: code, description, inactive flag, and the grid's
// base product.
class TfdGradeNumeradaItem : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdGradeNumeradaItem(QWidget* Owner = nullptr);

  TQXSDBEdit* cCODIGO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBCheckBox* cINATIVO = nullptr;
  TQXSDBEdit* cCODIGOPRD = nullptr;
  TQXSDBEdit* cNOMEFANTASIAPRD = nullptr;
  TQXSDataSource* dsGrade = nullptr;

  void Vincula(TdmGradeNumerada* Modulo, TDataSet* Itens);
};

class TfdGradeNumeradaLinha : public TfdGradeNumeradaItem {
  Q_OBJECT
public:
  explicit TfdGradeNumeradaLinha(QWidget* Owner = nullptr);
  ~TfdGradeNumeradaLinha() override;
};

class TfdGradeNumeradaColuna : public TfdGradeNumeradaItem {
  Q_OBJECT
public:
  explicit TfdGradeNumeradaColuna(QWidget* Owner = nullptr);
  ~TfdGradeNumeradaColuna() override;
};

extern TfdGradeNumerada* fdGradeNumerada;
extern TfdGradeNumeradaLinha* fdGradeNumeradaLinha;
extern TfdGradeNumeradaColuna* fdGradeNumeradaColuna;
