#pragma once
#include "QXSEdit.h"
#include <QtCore/QPointer>

class QGroupBox;
class QLabel;
class TDataSet;
class TDataSource;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBCheckBox;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSDataSource;
class TQXSViewPanel;
class TfdCliForExt;

// "Dados Bancários": one row of a customer/supplier's bank payment data, kept in the record's
// cached details; what it posts is written by the customer/supplier's save.
class TfdDadosPgto : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdDadosPgto(QWidget* Owner = nullptr);
  ~TfdDadosPgto() override;

  // Binds the dialog to the payment data and to the lists of payment forms and account types.
  void Vincula(TDataSet* DadosPgto, TDataSet* FormasPagto, TDataSet* TiposConta);
  // The document type applies to DOC and TED payments (or while no form is chosen).
  void AjustaTipoDoc();

  TQXSDataSource* dsFormaPagto = nullptr;
  TQXSDataSource* dsTipoConta = nullptr;
  TQXSDBEdit* cIDPGTO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  QLabel* lFORMAPAGAMENTO = nullptr;
  TQXSDBLookupComboBox* cFORMAPAGAMENTOLookup = nullptr;
  QGroupBox* grpBancarios = nullptr;
  TQXSDBEdit* cNUMEROBANCO = nullptr;
  TQXSDBEdit* cCODIGOAGENCIA = nullptr;
  QLabel* lDIGITOAGENCIA = nullptr;
  TQXSDBEdit* cDIGITOAGENCIA = nullptr;
  TQXSDBEdit* cNOMEAGENCIA = nullptr;
  TQXSDBEdit* cCONTACORRENTE = nullptr;
  QLabel* lDIGITOCONTA = nullptr;
  TQXSDBEdit* cDIGITOCONTA = nullptr;
  TQXSDBEdit* cCAMARACOMPENSACAO = nullptr;
  QLabel* lTIPOCONTA = nullptr;
  TQXSDBLookupComboBox* cTIPOCONTA = nullptr;
  TQXSDBEdit* cFAVORECIDO = nullptr;
  QLabel* lCGCFAVORECIDO = nullptr;
  TQXSDBEdit* cCGCFAVORECIDO = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  QGroupBox* grpComplementares = nullptr;
  TQXSDBRadioGroup* cTIPODOC = nullptr;
  TQXSDBEdit* cCODFINALIDADE = nullptr;

  void DoDataChange(TField* Field) override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void cCGCFAVORECIDOExit();
};

extern TfdDadosPgto* fdDadosPgto;

// The "Dados Bancários" page of the customer/supplier form: the party's payment data, each
// row edited in its dialog and written with the record.
class TCfoDadosBancarios : public QObject {
  Q_OBJECT
public:
  explicit TCfoDadosBancarios(TfdCliForExt* Form);

  QWidget* tsDadosBancarios = nullptr;
  TQXSDataSource* dsDadosPgto = nullptr;
  TQXSViewPanel* pnlDadosPgto = nullptr;
  TQXSDBGrid* dbgDadosPgto = nullptr;

  // Binds the page and shows it when electronic payments are in use.
  void Liga();

private:
  TfdCliForExt* FForm;
};
