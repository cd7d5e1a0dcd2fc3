#pragma once
#include "PEdCfoExt.h"

class QToolButton;
class TQXSDBBinCheckListBox;
class TQXSDataSource;
class TdmMDCFO;

// "Cliente/Fornecedor" of sales and purchases: the extended record with the second
// carrier, the freight terms, the fixed due days of the month and of the week, and the
// purchase and sale discounts of the company's defaults.
class TfdMDCFO : public TfdCliForExt {
  Q_OBJECT
public:
  explicit TfdMDCFO(QWidget* Owner = nullptr);
  ~TfdMDCFO() override;

  TQXSLookupSearchKey* cLOOKCODTRA2 = nullptr;
  QGroupBox* grpCotacao = nullptr;
  TQXSDBEdit* cVALFRETE = nullptr;
  TQXSDBRadioGroup* cCIFFOB = nullptr;
  QGroupBox* grpCarencia = nullptr;
  TQXSDBGrid* grdCarencia = nullptr;
  QToolButton* sbtnShowCarencia1 = nullptr;
  TQXSDBBinCheckListBox* cDIASVENCSEMANA = nullptr;
  QGroupBox* grpDescontos = nullptr;
  TQXSDBEdit* cPERCDESCCOMPRA = nullptr;
  TQXSDBEdit* cPERCENTUALDESC = nullptr;
  TQXSDataSource* dsCarencia = nullptr;

  TdmMDCFO* ModuloMD() const;
  // The grace-days dialog over the party's fixed due days.
  void sbtnShowCarencia1Click();
  // Grants the module-wide editing rights and enables the address pages by them.
  void AtualizaMDCFO();
  // The form's help context and each page's.
  void ChildCtrlHelpContext();

protected:
  TdmCFO* ModuloPadrao() override;
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void btnScrollClick(TAction* Sender) override;
  void PageCtrlChange() override;

private:
  bool FCarenciaAberta = false;
};

extern TfdMDCFO* fdMDCFO;

// Opens the edit form on one customer/supplier code (none when empty); refused with a
// warning while the list or the edit form of sales and purchases is shown.
void AbreCadastroCliFor(const QString& Codigo);
