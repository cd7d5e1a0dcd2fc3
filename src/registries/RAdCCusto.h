#pragma once
#include "QXSEdit.h"

class QLabel;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSDBLookupComboBox;
class TRAdmCCusto;

// "Centro de Custo": one cost centre of the shared cost-centre module.
class TfRAdCCusto : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfRAdCCusto(QWidget* Owner = nullptr);
  ~TfRAdCCusto() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEditMask* cCODCCUSTO = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  QLabel* lCODREDUZIDO = nullptr;
  TQXSDBEdit* cCODREDUZIDO = nullptr;
  TQXSDBCheckBox* cPERMITELANC = nullptr;
  TQXSDBEdit* cCAMPOLIVRE = nullptr;
  TQXSDBLookupComboBox* cCODCLASSIFICA = nullptr;
  TQXSDBLookupComboBox* cDESCCLASSIFICA = nullptr;
  TRAdmCCusto* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;
  // The framework variant keeps its own caption and no classification.
  bool FVarianteGlobal = false;

private:
  bool FAbertos = false;
};

// The framework's own cost-centre form over the global data module: no classification,
// caption of its own; its copy-records button reports that it copies nothing.
class TfdCCusto : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCCusto(QWidget* Owner = nullptr);
  ~TfdCCusto() override;

  TQXSDBEditMask* cCODCCUSTO = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cCODREDUZIDO = nullptr;
  TQXSDBCheckBox* cPERMITELANC = nullptr;
  TQXSDBEdit* cCAMPOLIVRE = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void DoStateChange() override;

private:
  bool FAberto = false;
};

extern TfRAdCCusto* fRAdCCusto;
extern TfdCCusto* fdCCusto;

// Lays out the identification page of a cost-centre form (shared by the forms above).
void MontaPaginaCCusto(TfQXSEdit* Form, QWidget* Pagina, TQXSDBEditMask*& Codigo, TQXSDBCheckBox*& Ativo,
                       TQXSDBEdit*& Nome, QLabel*& RotuloReduzido, TQXSDBEdit*& Reduzido, TQXSDBCheckBox*& Permite,
                       TQXSDBEdit*& CampoLivre);
// The code edit is editable only while a row is inserted.
void AtualizaEdicaoCodigo(TQXSDBEditMask* Codigo, TDataSet* DataSet);
