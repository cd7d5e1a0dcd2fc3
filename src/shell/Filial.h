#pragma once
#include "QXSEdit.h"
#include "QXSView.h"
#include "ui/Forms.h"

class QCheckBox;
namespace qxcad {
class TLogoBox;
}
class QLabel;
class TQXSDataSource;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSLookupSearchKey;
class TQXSDBLookupComboBox;
class TQXSQuery;
class TfdFilialPT;
class TFrmCEP;
class TFrmMorada;

// The Portuguese registries of the branches: parishes, postal codes, the branch's
// extension row, legal natures and activity codes. One shared instance.
class TdmPortugal : public TDataModule {
  Q_OBJECT
public:
  explicit TdmPortugal(QObject* Owner = nullptr);
  ~TdmPortugal() override;

  TQXSQuery* Freguesia;
  TQXSQuery* CodigoPostal;
  TQXSQuery* FilialPT;
  TQXSQuery* LookNatJuridica;
  TQXSQuery* LookCodAtividade;

  // Reopens a registry on the CODIGO it showed.
  void Reabre(TDataSet* DataSet);
};
extern TdmPortugal* dmPortugal;

// The branches of the company being worked in.
class TfvFilial : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvFilial(QWidget* Owner = nullptr);

protected:
  void FormCreate() override;
  void FormShow() override;
};

// The edit form of a branch; in Portugal with the extension row on "Dados Regionais".
class TfdFilial : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdFilial(QWidget* Owner = nullptr);

  QWidget* tsIdentificacao;
  QWidget* tsEndereco;
  QWidget* tsDadosRegionais;
  TQXSDBEdit* cCODFILIAL;
  QLabel* lCGC;
  TQXSDBEdit* cCGC;
  QLabel* lInscricaoEstadual;
  TQXSDBEdit* cINSCRICAOESTADUAL;
  TQXSDBCheckBox* chkProdutorRural;
  QWidget* pnlEndereco;
  TFrmCEP* FrmCEP;
  TFrmMorada* FrmMorada;
  TQXSDBEdit* cESTADO;
  TQXSDBLookupComboBox* cLookupEstado;
  TQXSDBEdit* cCODCALENDARIO;
  TQXSDBLookupComboBox* cLookupCalendario;
  TQXSLookupSearchKey* cCODMUNICIPIO;
  TQXSLookupSearchKey* cNOMEMUNICIPIO;
  qxcad::TLogoBox* Logo;
  QLabel* imgLogo;
  QPushButton* btnAlterarLogo;
  QPushButton* btnExcluirLogo;
  QCheckBox* chkStretch;
  TfdFilialPT* FilialPT = nullptr;

  // Both municipality lists offer the municipalities of the branch's state.
  void filtroMun();
  void cLookupEstadoCloseUp();

  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  bool FPortugal = false;
  // the lookup module's lists in use (nullptr: none)
  TDataSet* FListaEstado = nullptr;
  TDataSet* FListaCalendario = nullptr;
};

// The page of the branch's Portuguese extension row, embedded in the branch form.
class TfdFilialPT : public QWidget {
  Q_OBJECT
public:
  explicit TfdFilialPT(QWidget* Owner = nullptr);
  ~TfdFilialPT() override;

  TQXSDataSource* dsFilialPT;
  TQXSDataSource* dsNatJuridica;
  TQXSDataSource* dsCodAtividade;
  TQXSDataSource* dsChild;

  // Follows the branch: reopens the extension row on its keys, or starts one for a new
  // branch.
  void AcompanhaFilial();
  // Hands back the data sets.
  void Desliga();

private:
  bool FLigado = false;
};

extern TfvFilial* fvFilial;
extern TfdFilial* fdFilial;
