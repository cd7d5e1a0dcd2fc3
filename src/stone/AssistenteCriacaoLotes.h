#pragma once
#include "QXSParam.h"
#include <QtCore/QList>
#include <QtCore/QVariant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TPLCampoComplView;
class TQXSDataSource;
class TQXSQuery;

// A lookup list of the stone wizards: an empty first entry, then the rows' codes (column 0)
// showing column Mostrada.
void PreencheLookupPedra(QComboBox* C, const QString& Sql, const QVariantList& Valores, int Mostrada);

// "Assistente": the same changes applied to several lots being created for an entry item,
// all of them or none.
class TfwMultiplos2 : public TfQXSWizard {
  Q_OBJECT
public:
  // Lotes: the lots to change (the selection of the insertion view).
  explicit TfwMultiplos2(const QList<int>& Lotes, QWidget* Owner = nullptr);
  ~TfwMultiplos2() override;

  QLineEdit* edNumero = nullptr;
  QComboBox* dbCodLocalizacao = nullptr;
  QComboBox* dbLocalizacao = nullptr;
  QComboBox* dbStatus = nullptr;
  QComboBox* dbCavalete = nullptr;
  QPushButton* SpeedButton2 = nullptr;  // Criar Novo Cavalete
  QComboBox* dbClassificacao = nullptr;
  QComboBox* dbFrente = nullptr;
  QLineEdit* edComprimento = nullptr;
  QLineEdit* edAltura = nullptr;
  QLineEdit* edTotal = nullptr;
  QLineEdit* edPesoBruto = nullptr;
  QLineEdit* edPesoLiquido = nullptr;
  QCheckBox* cbCopia = nullptr;
  QWidget* tsCompl = nullptr;
  TPLCampoComplView* Compl = nullptr;
  TQXSQuery* qCompl = nullptr;
  TQXSDataSource* dsCompl = nullptr;

  void SpeedButton2Click();

protected:
  void ValidatePage() override;
  void UpdateState() override;
  void PageEntered() override { UpdateState(); }

private:
  void FormShow();
  void CarregaCavaletes();
  void qLotesCalcFields();
  void Aplica();

  QList<int> FLotes;
  int FCodColigada = 0;
};

// The lots of the selection changed through the wizard, shown modally.
void AlteraLotesMultiplos(const QList<int>& Lotes, QWidget* Owner);
