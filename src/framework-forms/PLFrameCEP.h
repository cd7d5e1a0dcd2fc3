#pragma once
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <functional>

class QLabel;
class QToolButton;
class TDataSource;
class TQXSDBEdit;

// An address found for a postal code.
struct TEnderecoCEP {
  QString CEP, TipoLogradouro, Logradouro, Complemento, Bairro, Cidade, UF, TipoLocalidade;
};

// The postal-code (CEP) frame of the address forms: a data-aware edit and a search
// button that fills the record's address columns from the code typed. Its DataSource
// and DataField are the edit's; the data dictionary sees the edit's field in the frame
// and its button.
class TFrmCEP : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TFrmCEP(QWidget* Parent = nullptr);
  ~TFrmCEP() override;

  QLabel* lblCEP;
  TQXSDBEdit* edtCEP;
  QToolButton* BtnPesquisarCEP;

  QString DataField() const;
  void SetDataField(const QString& Value);
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);

  // The record's columns that receive the street, state, city, district and complement
  // of the address found (empty: not filled).
  void SetCampos(const QString& Logradouro, const QString& UF, const QString& Cidade, const QString& Bairro,
                 const QString& Complemento);
  QString CampoTipoLogradouro, CampoLogradouro, CampoComplemento, CampoBairro, CampoTipoLocalidade, CampoCidade,
      CampoUF;

  // Looks the typed code up and fills the record's columns.
  void BtnPesquisarCEPClick();

  // The search of the postal base, installed by the module that keeps it: true and the
  // address when the code is found.
  static std::function<bool(const QString& CEP, TEnderecoCEP& Endereco)> PesquisaCEP;
};
