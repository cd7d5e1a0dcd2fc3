#pragma once
#include "QXSEdit.h"
#include "QXSView.h"

class QCheckBox;
namespace qxcad {
class TLogoBox;
}
class QLabel;
class QRadioButton;
class QScrollArea;
class TQXSDBCheckBox;
class TQXSDBEdit;

// The list of the companies of the group (every one but company 0).
class TfvColig : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvColig(QWidget* Owner = nullptr);

protected:
  void FormCreate() override;
  void FormShow() override;
};

// The edit form of a company: identification, address, logo and external code.
class TfdColig : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdColig(QWidget* Owner = nullptr);

  QWidget* tsIdentificacao;
  QWidget* tsEndereco;
  TQXSDBEdit* cCODCOLIGADA;
  TQXSDBEdit* cNOMEFANTASIA;
  TQXSDBEdit* cNOME;
  QWidget* pnlTipoCGC;
  QRadioButton* rbCNPJ;
  QRadioButton* rbCPF;
  QRadioButton* rbCEI;
  QLabel* lCGC;
  TQXSDBEdit* cCGC;
  QLabel* lInscricaoEstadual;
  TQXSDBEdit* cINSCRICAOESTADUAL;
  TQXSDBCheckBox* chkProdutorRural;
  TQXSDBCheckBox* chkAtivo;
  TQXSDBEdit* cCODEXTERNO;
  QPushButton* btnCodExterno;
  TAction* acnCodExterno;
  qxcad::TLogoBox* Logo;
  QLabel* imgLogo;
  QPushButton* btnAlterarLogo;
  QPushButton* btnExcluirLogo;
  QCheckBox* chkStretch;

  // Empties the number and sets its edit mask for the kind chosen (CNPJ, CPF, CEI).
  void AplicaMascaraCGC();
  void acnCodExternoExecute();
  void btnSalvarClick();

  void DoStateChange() override;
  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  void AtualizaTipoCGC();
  void AtualizaBotoes();
};

extern TfvColig* fvColig;
extern TfdColig* fdColig;
