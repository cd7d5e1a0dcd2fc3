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
  // Every setting at once; an empty name keeps the setting as it was.
  void SetCampos(const QString& TipoLogradouro, const QString& Logradouro, const QString& Complemento,
                 const QString& Bairro, const QString& TipoLocalidade, const QString& Cidade, const QString& UF);
  QString CampoTipoLogradouro, CampoLogradouro, CampoComplemento, CampoBairro, CampoTipoLocalidade, CampoCidade,
      CampoUF;

  // With the search window: the address chosen there fills the record. Without it: the
  // typed code is looked up.
  void BtnPesquisarCEPClick();
  // Leaving the edit while the record is edited looks the typed code up.
  void edtCEPExit();
  // Fills the record's columns from the address of a code ("-" ignored); nothing for an
  // empty code.
  void PreencheEndereco(const QString& Texto);
  bool EmEdicao() const;
  // False when the postal base was empty at creation: a plain edit, the button disabled.
  bool BuscaAtiva() const { return FBuscaAtiva; }

  // The search of the postal base, installed by the module that keeps it: true and the
  // address when the code is found (TipoLocalidade holds the kind's text).
  static std::function<bool(const QString& CEP, TEnderecoCEP& Endereco)> PesquisaCEP;
  // Whether the postal base has addresses, asked when a frame is created.
  static std::function<bool()> BaseCarregada;
  // The search window, shown modally: true and the row chosen when closed with OK.
  static std::function<bool(TFrmCEP* Frame, TEnderecoCEP& Endereco)> EscolheEndereco;

private:
  bool FBuscaAtiva = true;
  // The street column's text: the name alone when the type has a column of its own.
  QString TextoLogradouro(const TEnderecoCEP& E) const;
};
