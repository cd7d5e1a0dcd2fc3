#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>
#include <QtCore/QVariant>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;
class TDataSource;
class TdmMovimento;
class TQXSDBGrid;
class TQXSQuery;
class TUpdateSQL;
class Tdmselecao;

// "Criação de Blocos/Chapas/Recortados": the stone lots created for the current item of the
// movement data module, created, corrected, deleted, confirmed into the item or cancelled.
class TfvInsercaoLotes : public TForm {
  Q_OBJECT
public:
  TfvInsercaoLotes(TdmMovimento* Modulo, QWidget* Owner = nullptr);
  ~TfvInsercaoLotes() override;

  TQXSQuery* qLista = nullptr;
  // the lists the descriptions are looked up in
  TQXSQuery* qClassificacao = nullptr;
  TQXSQuery* qFrente = nullptr;
  TQXSQuery* qLocalizacao = nullptr;
  TUpdateSQL* updLista = nullptr;
  TDataSource* dsLista = nullptr;
  TQXSDBGrid* Grid = nullptr;
  QPushButton* btnnovo = nullptr;
  QPushButton* btnExcluir = nullptr;
  QPushButton* btnMulti = nullptr;
  QPushButton* SpeedButton3 = nullptr;  // Confirmar
  QPushButton* SpeedButton4 = nullptr;  // Cancelar
  QPushButton* btnConfigurar = nullptr;
  // the search toolbar: field, text, "Localizar" and the moves
  QComboBox* cbLocalizar = nullptr;
  QLineEdit* edLocalizar = nullptr;
  QPushButton* btnLocalizar = nullptr;
  QPushButton* btnPrimeiro = nullptr;
  QPushButton* btnAnterior = nullptr;
  QPushButton* btnProximo = nullptr;
  QPushButton* btnUltimo = nullptr;
  QLabel* lbTotalUnidades = nullptr;
  QLabel* lbTotalMetragem = nullptr;
  QLabel* lbTotalPesoLiquido = nullptr;
  QLabel* lbTotalPesoBruto = nullptr;
  QAction* SelecionarTodos = nullptr;
  QAction* DesmarcarTodos = nullptr;
  QAction* NovoCavalete = nullptr;
  Tdmselecao* dmselecao = nullptr;

  void btnnovoClick();
  void btnExcluirClick();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void btnMultiClick();
  void NovoCavaleteClick();
  void btnConfigurarClick();
  // "Localizar": by lot id, or the first number beginning with the text.
  void btnLocalizarClick();
  // The totals of the item's lots.
  void CalculaTotais();
  // The list reopened on the item's lots.
  void AbreLista();
  int TipoPrd() const { return FTipoPrd; }

private:
  void FormShow();
  void AdaptaGrade();
  void qListaCalcFields(TDataSet* D);
  void qListaBeforePost(TDataSet* D);
  void qListaAfterPost(TDataSet* D);
  void Renumera(TDataSet* D);
  // Leaving a column posts the row; the last measure moves on to the next row's length.
  void GridColExit();
  // Enter: the next column from the grid, the next control from a cell editor.
  void GridKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  void PostaLista();
  double Calc(TDataSet* D) const;
  void MarcaConfirmados();

  TdmMovimento* FModulo;
  int FCodColigada = 0;
  int FIdMov = 0;
  QVariant FIntegracao;
  int FNSeqItmMov = 0;
  int FIdPrd = 0;
  int FTipoPrd = 0;
  QString FMaterial;
  int FDigitoMaterial = 0;
  bool FRenumerando = false;
};

// The item form's stone routine: the refusals of the header, then the lot insertion view for
// entry types (code beginning "1") and the lot selection for the others ("2", "3", "4").
void RotinaCustomizadaItem(TdmMovimento* Modulo, QWidget* Owner);

// The item form's stone button is shown for types that handle lots and create new lots.
bool MostraRotinaCustomizada(TdmMovimento* Modulo);
