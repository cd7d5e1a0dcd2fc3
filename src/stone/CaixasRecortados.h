#pragma once
#include "QXSView.h"
#include "ui/Forms.h"
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QVariant>

class QLineEdit;
class QPushButton;
class QToolButton;
class TDataSet;
class TDatabase;
class TDlgFiltro;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSQuery;

// A box filter condition with the box table's own column names qualified by ZLOTEPRDAUX and
// DESLOCALIZACAO as the location's description. Only whole, unqualified names outside quoted
// text are touched.
QString QualificaFiltroCaixas(const QString& Clausula);

// "Seleção de Caixas/Cavalete (Recortados)": the boxes of the current item of the movement
// data module, picked from the boxes of its product that no movement holds; confirming
// turns them into the item's lot rows, quantity and box count.
class TfdSelCaixaLote : public TForm {
  Q_OBJECT
public:
  explicit TfdSelCaixaLote(QWidget* Owner = nullptr);
  ~TfdSelCaixaLote() override;

  TQXSDBGrid* gridcaixasdisp = nullptr;
  TQXSDBGrid* GridSel = nullptr;
  QLineEdit* edtPesquisaDisp = nullptr;
  QLineEdit* edtPesquisaSel = nullptr;
  QPushButton* btnBuscarDisp = nullptr;
  QPushButton* btnBuscarSel = nullptr;
  QPushButton* SpeedButton6 = nullptr;
  QPushButton* SpeedButton5 = nullptr;
  QPushButton* SpeedButton3 = nullptr;
  QPushButton* SpeedButton4 = nullptr;
  QPushButton* btnConf = nullptr;
  QPushButton* btnCancel = nullptr;
  TQXSQuery* qCaixas = nullptr;

  void btnConfClick();
  void btnCancelClick();

private:
  void FormShow();
  void FormClose();
  void AbreDisponiveis();
  void Seleciona(bool Todos);
  void Retorna(bool Todos);
  static void Busca(TDataSet* D, const QString& Texto);
  void Confirma();

  TDataSet* FCaixas = nullptr;
  int FCodColigada = 0;
  int FNSeqItmMov = 0;
  QVariant FIdMov, FIdPrd;
  TQXSDataSource* dsCaixas = nullptr;
  TQXSDataSource* dsSel = nullptr;
  bool FFiltradoAntes = false;
  bool FFechado = true;
};

// "Caixas/Cavaletes (Recortados)": the company's boxes with their lots and the movements
// holding them, through the user's filter asked at showing.
class TfvCaixas : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCaixas(QWidget* Owner = nullptr);
  ~TfvCaixas() override;

  QToolButton* btnFiltrar = nullptr;
  TDlgFiltro* DlgFiltro = nullptr;
  TQXSQuery* qCaixas = nullptr;

  // Asks the filter; a cancelled dialog leaves the list as it is.
  void Filtra();
  // Lists the company's boxes meeting the condition (all with an empty one).
  void AplicaCondicao(const QString& Condicao);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
};

extern TfvCaixas* fvCaixas;

// SP_ACERTAQTDLOTERECORTE movimento, coligada: each boxed item's lot rows and quantity set
// to the square metres of its boxes, on the caller's connection.
void AcertaQtdLoteRecorte(TDatabase* Db, int IdMov, int CodColigada);

// The menu targets "TfvCaixas" and "TfdSelCaixaLote" (which first checks the product's
// kind) and the routine SP_ACERTAQTDLOTERECORTE.
void RegistraCaixasRecortados();
