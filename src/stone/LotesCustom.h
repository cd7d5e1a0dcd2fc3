#pragma once
#include <functional>
#include "ui/Forms.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

class QLabel;
class QPushButton;
class QWidget;
class QRegularExpression;
class TDataSet;
class TDlgFiltro;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSQuery;

// The lot condition of a user filter with its column names qualified for the available-lots
// query: IDLOTE and IDSTATUS of TLOTEPRD, CODLOCALIZACAO of ZLOTEPRDCOMPL. Only whole,
// unqualified names outside quoted text are touched.
QString QualificaFiltroLotes(const QString& Clausula);
// The clause with each whole name that Nome captures (group 1) outside quoted text replaced
// by what Qualifica gives for it; Nome matches quoted text too, so that it is skipped.
QString QualificaNomesClausula(const QString& Clausula, const QRegularExpression& Nome,
                               const std::function<QString(const QString& Coluna)>& Qualifica);

// "Seleção de Blocos/Chapas/Recortados": the lots an item of the current movement carries,
// picked from the stock at the item's branch and location (or from the lots offered by
// reference) and handed to the item's lot rows on confirmation.
class TfLotesCustom : public TForm {
  Q_OBJECT
public:
  explicit TfLotesCustom(QWidget* Owner = nullptr);
  ~TfLotesCustom() override;

  QLabel* lblProduto = nullptr;
  QPushButton* btnConf = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnfiltrar = nullptr;
  QPushButton* btnMultiUpdate = nullptr;
  QPushButton* btnedit = nullptr;
  QPushButton* btnRemove = nullptr;
  QPushButton* btnRemoveAll = nullptr;
  QPushButton* btnInsert = nullptr;
  QPushButton* btnInsertAll = nullptr;
  QPushButton* SpeedButton6 = nullptr;
  QPushButton* SpeedButton5 = nullptr;
  QPushButton* SpeedButton3 = nullptr;
  QPushButton* SpeedButton4 = nullptr;
  TQXSDBGrid* GridSel = nullptr;
  TQXSDBGrid* GridDisp = nullptr;
  TQXSDBGrid* GridLocal = nullptr;
  QWidget* pnlLocal = nullptr;
  QLabel* lblTotalUnd = nullptr;
  QLabel* lblTotalMetragem = nullptr;
  QLabel* lblPesoLiq = nullptr;
  QLabel* lblPesoBruto = nullptr;
  TQXSQuery* qSel = nullptr;
  TQXSQuery* qDisp = nullptr;
  TQXSQuery* qLocal = nullptr;
  TDlgFiltro* DlgFiltro = nullptr;

  void btnfiltrarClick();
  // "Atualização " over the marked Selected lots, then the list read again.
  void btnMultiUpdateClick();
  // The detail of the Selected lot under the cursor, shown modally.
  void btneditClick();
  void btnConfClick();
  void btnCancelClick();

private:
  void FormShow();
  void FormClose();
  void TitulosColunas();
  void AbreListaItem(TQXSQuery* Q);
  void AbreSelecionados();
  void AbreReferenciados();
  void atualizasel();
  // The lots of the marked rows of a grid (all rows with Todos).
  QList<QPair<int, double>> Lotes(TQXSDBGrid* Grid, bool Todos, const char* Quantidade) const;
  void Seleciona(bool Todos);
  void Retorna(bool Todos);
  void SelecionaReferenciados(bool Todos);
  void RetornaReferenciados(bool Todos);
  void ApagaTrabalho(const char* Tabela, int IdLote);

  int FCodColigada = 0;
  QVariant FIdMov, FNSeqItmMov, FIdPrd, FCodFilial, FCodLoc, FCodCfo;
  QString FCodTmv;
  int FTipoPrd = 0;
  int FControlaStatus = 0;
  int FIncluirNovosLotes = 0;
  QString FSqlDisp;
  TQXSDataSource* dsSel = nullptr;
  TQXSDataSource* dsDisp = nullptr;
  TQXSDataSource* dsLocal = nullptr;
  bool FFechado = false;
};

// Registers the form as the menu target "TfLotesCustom", shown modally over the current
// item of the movement data module.
void RegistraLotesCustom();
