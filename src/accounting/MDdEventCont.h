#pragma once
#include "QXSEdit.h"
#include "ui/Forms.h"

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TdmEventCont;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TQXSDataSource;
class TQXSLookupMaskSearchKey;
class TQXSLookupSearchKey;
class TQXSQuery;
class TQXSWorkTable;

// The priority digits of a branch or cost-centre search as four sources: a "0" in front
// when missing, then each missing digit 1 to 3 in order ("" 0123, "2" 0213, "20" 2013).
QString NormalizaPrioridade(const QString& Texto);

// A detail grid with New, Edit and Delete below it.
struct TPainelEventCont {
  QGroupBox* Grupo = nullptr;
  TQXSDBGrid* Grid = nullptr;
  TQXSDataSource* Fonte = nullptr;
  QPushButton* btnNovo = nullptr;
  QPushButton* btnEditar = nullptr;
  QPushButton* btnExcluir = nullptr;
};

// "Evento Contábil": the event, its items and priorities, and its journal default.
class TfdEventCont : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdEventCont(QWidget* Owner = nullptr);
  ~TfdEventCont() override;

  TdmEventCont* Dm = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsOutrosDados = nullptr;
  QWidget* tsDiario = nullptr;
  TQXSDBEdit* cNUMEVENTO = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBCheckBox* cAGRUPARATEIOCONTABIL = nullptr;
  TQXSDBCheckBox* cFECHARCOMVALORCONTABIL = nullptr;
  TQXSDBCheckBox* cCONSISTIRPERCENTUAISDEFAULT = nullptr;
  TQXSDBCheckBox* cINATIVO = nullptr;
  TQXSDBRadioGroup* rgUSAPERCENTUAL = nullptr;
  TPainelEventCont Itens;
  QComboBox* cbFilial[4] = {};
  QComboBox* cbCCusto[4] = {};
  TQXSDBCheckBox* cUSARPRIORIDADEFILIAL = nullptr;
  TQXSDBCheckBox* cUSARPRIORIDADECCUSTO = nullptr;
  TQXSDBRadioGroup* rgAPLICARCCUSTOEM = nullptr;
  TQXSDataSource* dsDiario = nullptr;
  TQXSDBLookupComboBox* cORIGDEFDIARIO = nullptr;
  TQXSDBEdit* cCODDIARIO = nullptr;
  // The journal default: typed or chosen from the company's journals ("Informa Diário"),
  // or taken from where the origin says ("Default").
  QTabWidget* pcDiario = nullptr;
  QWidget* tsInformaDiario = nullptr;
  QWidget* tsDefaultDiario = nullptr;
  TQXSDBLookupComboBox* cDESCDIARIO = nullptr;
  QLabel* lDefaultDiario = nullptr;
  TQXSDataSource* dsLookDiario = nullptr;
  QString PrimeiraFonte;

  bool IsModified() override;
  void Commit() override;
  void Rollback() override;
  void DoDataChange(TField* Field) override;
  // Opens the item form on a new or on the current item.
  void AbreItem(bool Novo);

protected:
  void FormCreate() override;
  void FormDestroy() override;
  // The data module the form works on, taken by the subclass.
  virtual TdmEventCont* ObtemModulo() = 0;
  virtual void LiberaModulo() {}
  virtual TfQXSEdit* CriaFormItem() = 0;

private:
  void AtualizaDiario();
  void CarregaPrioridades();
  void PrioridadeMudou(QComboBox* const* Grupo, int Indice, const char* Campo);
  void HabilitaOpcoes();
  QList<int> FIndices[2];
  bool FCarregando = false;
  bool FDetalhesAbertos = false;
};

class TfdEventContExt : public TfdEventCont {
  Q_OBJECT
public:
  explicit TfdEventContExt(QWidget* Owner = nullptr);
  ~TfdEventContExt() override;

protected:
  TdmEventCont* ObtemModulo() override;
  void LiberaModulo() override;
  TfQXSEdit* CriaFormItem() override;
};

// "Itens do Evento Contábil": one item with its generated items; kept in the module's
// cache until the event is saved.
class TfdItmEventCont : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdItmEventCont(QWidget* Owner = nullptr);
  ~TfdItmEventCont() override;

  TdmEventCont* Dm = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsComplementares = nullptr;
  QTabWidget* pcConta = nullptr;
  QWidget* tsDefault = nullptr;
  QWidget* tsInformar = nullptr;
  TQXSDBLookupComboBox* cORIGEMCONTA = nullptr;
  TQXSDBLookupComboBox* cDEFAULTCONTA = nullptr;
  TQXSDBLookupComboBox* cORIGEMDEFAULT = nullptr;
  TQXSDBLookupComboBox* cTIPOLANCAMENTO = nullptr;
  TQXSDBLookupComboBox* cINCIDENCIA = nullptr;
  // The codes are typed into searches: the account and the cost centre under their masks,
  // the branch chosen from the company's branches.
  TQXSLookupSearchKey* cCODFRM = nullptr;
  TQXSDBEdit* cPERCENTUAL = nullptr;
  TQXSLookupSearchKey* cCODTRB = nullptr;
  TQXSDBEdit* cCLASSCONTA = nullptr;
  TQXSLookupSearchKey* cCODCLASSIFICA = nullptr;
  TQXSLookupMaskSearchKey* cCODCONTA = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSLookupSearchKey* cCODHISTP = nullptr;
  TQXSDBEdit* cCOMPLHISTORICO = nullptr;
  TQXSDBLookupComboBox* cCODFILIAL = nullptr;
  TQXSQuery* qFilial = nullptr;
  TQXSLookupSearchKey* cCODDEPARTAMENTO = nullptr;
  TQXSLookupMaskSearchKey* cCODCCUSTO = nullptr;
  QLabel* lCODFRM = nullptr;
  QLabel* lPERCENTUAL = nullptr;
  QLabel* lCODTRB = nullptr;
  // Searches beside the typed codes: the formula by title, the account by description and
  // by reduced code, the tax, history, department, cost centre and classification by name.
  TQXSLookupSearchKey* pqFormula = nullptr;
  TQXSLookupSearchKey* pqContaDescricao = nullptr;
  TQXSLookupSearchKey* pqContaReduzido = nullptr;
  TQXSLookupSearchKey* pqTributo = nullptr;
  TQXSLookupSearchKey* pqHistorico = nullptr;
  TQXSLookupSearchKey* pqDepartamento = nullptr;
  TQXSLookupSearchKey* pqCCusto = nullptr;
  TQXSLookupSearchKey* pqClassifica = nullptr;
  TPainelEventCont Gerados;
  QString MacrosHistorico;

  void DoDataChange(TField* Field) override;
  virtual void AtualizaVisibilidadeTributo();
  void AbreGerado(bool Novo);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  virtual TdmEventCont* ObtemModulo() = 0;
  virtual void LiberaModulo() {}
  virtual TfQXSEdit* CriaFormGerado() = 0;

private:
  void AtualizaOrigem();
  void FiltraDepartamento();
  void FiltraCentroCusto();
  // The account's mask follows the first character of its code.
  void AjustaMascaraConta(const QString& Codigo);
  bool FMascarando = false;
};

class TfdItmEventContExt : public TfdItmEventCont {
  Q_OBJECT
public:
  explicit TfdItmEventContExt(QWidget* Owner = nullptr);
  ~TfdItmEventContExt() override;

protected:
  TdmEventCont* ObtemModulo() override;
  void LiberaModulo() override;
  TfQXSEdit* CriaFormGerado() override;
};

// "Item Gerencial": one generated item of the current item.
class TfdItmEvcGer : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdItmEvcGer(QWidget* Owner = nullptr);
  ~TfdItmEvcGer() override;

  TdmEventCont* Dm = nullptr;
  QTabWidget* pcConta = nullptr;
  QWidget* tsDefault = nullptr;
  QWidget* tsInformar = nullptr;
  TQXSDBLookupComboBox* cORIGEMCONTA = nullptr;
  TQXSDBLookupComboBox* cDEFAULTCONTA = nullptr;
  TQXSDBLookupComboBox* cINCIDENCIA = nullptr;
  TQXSLookupMaskSearchKey* cCODCONTAGER = nullptr;
  TQXSLookupSearchKey* cCODFRM = nullptr;
  TQXSDBEdit* cPERCENTUAL = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  // The management account by description and the formula by title.
  TQXSLookupSearchKey* pqContaGer = nullptr;
  TQXSLookupSearchKey* pqFormula = nullptr;

  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  virtual TdmEventCont* ObtemModulo() = 0;
  virtual void LiberaModulo() {}

private:
  void AtualizaOrigem();
  void AjustaMascaraConta(const QString& Codigo);
  bool FMascarando = false;
};

class TfdItmEvcGerExt : public TfdItmEvcGer {
  Q_OBJECT
public:
  explicit TfdItmEvcGerExt(QWidget* Owner = nullptr);
  ~TfdItmEvcGerExt() override;

protected:
  TdmEventCont* ObtemModulo() override;
  void LiberaModulo() override;
};

// "Copia de Eventos Contábeis": number and name of the copy of the current event.
class TfdEvContCopia : public TForm {
  Q_OBJECT
public:
  TfdEvContCopia(TdmEventCont* Modulo, QWidget* Owner = nullptr);
  ~TfdEvContCopia() override;

  QLineEdit* eNumeroOrigem = nullptr;
  QLineEdit* eNomeOrigem = nullptr;
  QLineEdit* eNumero = nullptr;
  QLineEdit* eNome = nullptr;
  QPushButton* btnCopiar = nullptr;
  QPushButton* btnFechar = nullptr;

  void btnCopiarClick();

private:
  TdmEventCont* FModulo;
};

extern TfdEventContExt* fdEventContExt;
