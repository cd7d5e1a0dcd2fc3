#pragma once
#include "db/TDataSet.h"
#include <QtWidgets/QWidget>

class QLabel;
class TQXSDataSource;
class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSDBText;
class TQXSLookupSearchKey;
class TQXSQuery;

// The Portuguese address block: street, number, complement, locality, district,
// municipality and country of the owner's main record, parish and postal code of its
// extension record. Keeps district, municipality and parish consistent, checks the
// parish at post, fills the country and city columns and posts the extension record
// after the main one.
class TFrmMorada : public QWidget {
  Q_OBJECT
public:
  explicit TFrmMorada(QWidget* Parent = nullptr);
  ~TFrmMorada() override;

  TQXSDataSource* dsEndereco;
  TQXSDataSource* dsEnderecoPT;
  TQXSDBEdit* cRUA;
  TQXSDBEdit* cNUMERO;
  TQXSDBEdit* cCOMPLEMENTO;
  TQXSDBEdit* cLOCALIDADE;
  TQXSDBLookupComboBox* cCODETD;
  TQXSDBLookupComboBox* cCODETDLookup;
  TQXSLookupSearchKey* cCODMUNICIPIO;
  TQXSLookupSearchKey* cCODMUNICIPIOLookup;
  TQXSLookupSearchKey* cCODFREGUESIA;
  TQXSLookupSearchKey* cCODFREGUESIALookup;
  TQXSLookupSearchKey* cCODPOSTAL;
  TQXSLookupSearchKey* cCODPOSTALLookup;
  TQXSDBLookupComboBox* cPais;
  TQXSDBText* cCIDADE;
  QLabel* lCidade;
  TQXSQuery* LookEstado;

  // The country column of the main record ("PAIS" when empty).
  QString CampoPais = QStringLiteral("PAIS");
  // Binds the district controls to the main record's district column (default CODETD).
  void SetCampoDistrito(const QString& Campo);

  void Conecta();
  void Desconecta();
  // An empty parish passes; any other must belong to the municipality and district.
  void ValidaFreguesia(const QString& Freguesia, const QString& Municipio, const QString& Distrito);
  // Shows the old city text of a record that has no municipality code.
  void AtualizaCidade();
  void AntesPostEndereco(TDataSet* DataSet);
  void AposPostEndereco(TDataSet* DataSet);

  void FrameEnter();
  void cCODETDEnter();
  void cCODETDExit();
  void cCODMUNICIPIOEnter();
  void cCODMUNICIPIOExit();
  void cCODFREGUESIAEnter();
  void dsEnderecoDataChange();
  void dsEnderecoPTDataChange();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TDataSet* Principal() const;
  TDataSet* Extensao() const;
  QString Valor(TDataSet* D, const QString& Campo) const;
  QString CampoMunicipio() const;
  QString CampoFreguesia() const;
  QString CampoCidade() const;
  QString FCampoDistrito = QStringLiteral("CODETD");
  QString FDistritoEntrada;
  bool FConectado = false;
  TDataSetNotifyEvent FAntesPost;
  TDataSetNotifyEvent FAposPost;
};
