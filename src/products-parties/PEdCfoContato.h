#pragma once
#include "QXSEdit.h"
#include <memory>

class QLabel;
class QWidget;
class TDataSource;
class TFrmCEP;
class TFrmMorada;
class TPLCampoComplView;
class TQXSDBCheckBox;
class TQXSDBComboBox;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDBMemo;
class TQXSDataSource;
class TQXSQuery;
class TSmartDataSet;

// "Contato": one contact of a customer/supplier, in the record's own cached contacts.
// What it posts is written by the customer/supplier's save.
class TfdCliForContato : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCliForContato(QWidget* Owner = nullptr);
  ~TfdCliForContato() override;

  // Binds the dialog to the contacts of a customer/supplier module.
  void Vincula(TDataSet* Contatos);
  void Commit() override;

  QWidget* tsIdentificacao = nullptr;
  QWidget* tsEndereco = nullptr;
  QWidget* tsComplementares = nullptr;
  TQXSDBEdit* cIDCONTATO = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cTELEFONE = nullptr;
  TQXSDBComboBox* cFUNCAO = nullptr;
  TQXSDBEdit* cRAMAL = nullptr;
  TQXSDBEdit* cFAX = nullptr;
  TQXSDBEdit* cEMAIL = nullptr;
  TQXSDBMemo* cOBSERVACAO = nullptr;
  TQXSDBLookupComboBox* cCODUSUARIO = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  TQXSDBEditDate* cDATANASCIMENTO = nullptr;
  QWidget* pnlEndereco = nullptr;
  TQXSDBEdit* cRUA = nullptr;
  TQXSDBEdit* cNUMERO = nullptr;
  TQXSDBEdit* cCOMPLEMENTO = nullptr;
  TQXSDBEdit* cBAIRRO = nullptr;
  TQXSDBEdit* cCIDADE = nullptr;
  TQXSDBLookupComboBox* cCODETD = nullptr;
  TQXSDBEdit* cPAIS = nullptr;
  TFrmCEP* FrameCEP = nullptr;
  // Portugal: the contact's address with district, municipality and parish.
  TFrmMorada* FrmMorada = nullptr;
  TQXSDataSource* dsContatoCompl = nullptr;
  TPLCampoComplView* ComplView = nullptr;
  // the contact's complementary values, a row per field (FIELDNAME, VALUE, DATATYPE)
  TQXSDBGrid* dbgContatoCompl = nullptr;
  TQXSDataSource* dsValoresCompl = nullptr;
  TQXSQuery* tUsuarios = nullptr;
  TQXSQuery* tEstados = nullptr;
  TDataSource* dsUsuarios = nullptr;
  TDataSource* dsEstados = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void btnScrollClick(TAction* Sender) override;
  void dsContatoComplStateChange();
  // The value of the grid's row in the complementary-value editor, then into the contact's
  // complementary row; the contact counts as changed.
  void dbgContatoComplDblClick();
  // The grid's rows from the current contact's complementary row.
  void CarregaValoresCompl();
  void cFuncaoEnter();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void AjustaExcluir();
  bool FFuncoesCarregadas = false;
  bool FListasAbertas = false;
  std::unique_ptr<TSmartDataSet> FValoresCompl;
};

extern TfdCliForContato* fdCliForContato;

// The contacts panel of a customer/supplier form: makes the dialog (owned by Dono) when
// none is open, binds it to Contatos and gives it as the panel's linked form.
TfdCliForContato* LigaContatosCliFor(QWidget* Dono, TDataSet* Contatos, TFormReference& Reference,
                                     TFormClass& FormClass);
