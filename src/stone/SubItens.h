#pragma once
#include "ui/Forms.h"
#include <QtCore/QList>
#include <QtCore/QVariant>

class QComboBox;
class QPushButton;
class TDatabase;
class TDataSet;
class TQXSDataSource;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSQuery;

// COPIASUBITEM coligada, movimento, item de origem, item de destino, subitem: the sub-item of
// the source item copied to the target item of the same movement under its next number.
void CopiaSubItem(TDatabase* Db, int CodColigada, int IdMov, int Origem, int Destino, int Item);

// "[TRIVAX] Detalhamento de Itens - Marmoraria": the sub-items of the current item of the
// movement data module; leaving sets the item's quantity to their total area.
class TfDetalhaItem : public TForm {
  Q_OBJECT
public:
  explicit TfDetalhaItem(QWidget* Owner = nullptr);
  ~TfDetalhaItem() override;

  QPushButton* btnSalvar = nullptr;
  QPushButton* btnNovo = nullptr;
  QPushButton* btnApagar = nullptr;
  QPushButton* btnCopia = nullptr;
  QPushButton* btnFechar = nullptr;
  TQXSDBGrid* Grid = nullptr;
  TQXSDBCheckBox* chkPrincipal = nullptr;
  TQXSDBLookupComboBox* cbMaterial = nullptr;
  TQXSDBLookupComboBox* cbDenominacao = nullptr;
  TQXSDBLookupComboBox* cbAcabamento = nullptr;
  TQXSDBEdit* edtQuantidade = nullptr;
  TQXSDBEdit* edtLegenda = nullptr;
  TQXSDBEdit* edtComprimento = nullptr;
  TQXSDBEdit* edtAltura = nullptr;
  TQXSDBEdit* edtEspessura = nullptr;
  TQXSQuery* qSubItens = nullptr;
  TQXSQuery* qTTB4 = nullptr;
  TQXSQuery* qPecas = nullptr;
  TQXSQuery* qAcabamentos = nullptr;

  void btnSalvarClick();
  void btnNovoClick();
  void btnApagarClick();
  void btnCopiaClick();
  void btnFecharClick();

private:
  void Abre();
  void Aplica();

  int FCodColigada = 0;
  QVariant FIdMov, FNSeqItmMov, FIdPrd, FCodTb4Fat;
  TQXSDataSource* dsSubItens = nullptr;
};

// "Cópia de Itens - Marmoraria": the marked sub-items of another item of the movement
// copied to the current item.
class TfCopiaSubitem : public TForm {
  Q_OBJECT
public:
  TfCopiaSubitem(int CodColigada, const QVariant& IdMov, int NSeqItmMov, QWidget* Owner = nullptr);
  ~TfCopiaSubitem() override;

  QComboBox* cbItem = nullptr;
  TQXSDBGrid* Grid = nullptr;
  QPushButton* btnCopiar = nullptr;
  QPushButton* btnFechar = nullptr;
  TQXSQuery* qSubItens = nullptr;

  void btnCopiarClick();

private:
  void Escolhe();

  int FCodColigada = 0;
  QVariant FIdMov;
  int FNSeqItmMov = 0;
  TQXSDataSource* dsSubItens = nullptr;
};

// The menu target "TfDetalhaItem" and the routine COPIASUBITEM.
void RegistraSubItens();
