#pragma once
#include "QXSCodeEdit.h"
#include "QXSEdit.h"

class QLabel;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBMemo;
class TQXSDBRadioGroup;
class TdmProduto;
class TfrmPrdLocBase;

// The product code edit: after the masked edit's own exit checks, the form's.
class TPrdCodigoEdit : public TQXSDBEditMask {
  Q_OBJECT
public:
  using TQXSDBEditMask::TQXSDBEditMask;
  std::function<void()> AoSair;

protected:
  void focusOutEvent(QFocusEvent* Event) override;
};

// "Produtos": one product of the company on its pages; which pages, fields, labels and
// masks it shows follow the company's module parameters.
class TfdProduto : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdProduto(QWidget* Owner = nullptr);
  ~TfdProduto() override;

  TdmProduto* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsDescricao = nullptr;
  QWidget* tsCaracteristicas = nullptr;
  QWidget* tsClassificacao = nullptr;
  QWidget* tsPrecos = nullptr;
  QWidget* tsFabricantes = nullptr;
  QWidget* tsDescontos = nullptr;
  QWidget* tsOutros = nullptr;
  QWidget* tsLocalBase = nullptr;

  TQXSDBEdit* cIDPRD = nullptr;
  TQXSDBRadioGroup* cTIPO = nullptr;
  QLabel* lCODIGOPRD = nullptr;
  TPrdCodigoEdit* cCODIGOPRD = nullptr;
  QLabel* lCODIGOREDUZIDO = nullptr;
  TQXSDBEditMask* cCODIGOREDUZIDO = nullptr;
  TQXSDBEdit* cCODIGOREDUZIDOTexto = nullptr;
  QLabel* lCODIGOAUXILIAR = nullptr;
  TQXSDBEdit* cCODIGOAUXILIAR = nullptr;
  TQXSDBEdit* cNOMEFANTASIA = nullptr;
  TQXSDBCheckBox* cULTIMONIVEL = nullptr;
  TQXSDBCheckBox* cINATIVO = nullptr;
  TQXSDBCheckBox* cINVENTARIOFISCAL = nullptr;
  TQXSDBMemo* cDESCRICAO = nullptr;
  TQXSDBMemo* cDESCRICAOAUX = nullptr;
  QLabel* lDESCRICAOAUX = nullptr;
  QLabel* lPreco[5] = {};
  TQXSDBEdit* cPRECO[5] = {};
  TQXSDBEdit* cCODMOEPRECO[5] = {};
  QLabel* lTabela[5] = {};
  TQXSDBEdit* cCODTBFAT[5] = {};
  TQXSDBEdit* cCODFAB = nullptr;
  TQXSDBEdit* cNUMNOFABRIC = nullptr;
  TQXSDBEdit* cCODUNDCONTROLE = nullptr;
  TQXSDBEdit* cCODUNDVENDA = nullptr;
  TQXSDBEdit* cCODUNDCOMPRA = nullptr;
  TQXSDBCheckBox* cPESAVEL = nullptr;
  TQXSDBCheckBox* cCONTROLADOPORLOTE = nullptr;
  QWidget* gbLote = nullptr;
  TQXSDBEdit* cVALIDADEMINIMA = nullptr;
  TQXSDBEdit* cDESCONTOVENDA = nullptr;
  TQXSDBEdit* cDESCONTOCOMPRA = nullptr;
  TfrmPrdLocBase* frmPrdLocBase = nullptr;

  // The code exit check: an existing group code typed becomes the next free code below
  // it; a new product takes its parent's numbered grid; the manufacturer's number takes
  // the code when empty.
  void cCODIGOPRDExit();
  // The next free code one level below Base under the product mask; empty when it would
  // leave Base's branch.
  static QString ProximoCodigoDoNivel(const QString& Base);
  void cCONTROLADOPORLOTEClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

private:
  QWidget* NovaPagina(const char* Nome, const QString& Titulo);
  void MostraPagina(QWidget* Pagina, bool Visivel);
  void ConfiguraParametros();
  void AtualizaProdutoCorrente();
  void btnSalvarProdutoClick();
  std::function<void(TDataSet*)> FAposMover;
  bool FAdquirido = false;
};

extern TfdProduto* fdProduto;
