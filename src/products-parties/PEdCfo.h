#pragma once
#include "QXSEdit.h"
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <functional>

class QFormLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmCEP;
class TFrmMorada;
class TPLCampoComplView;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSDBGrid;
class TQXSDBRadioGroup;
class TQXSDataSource;
class TQXSLookupSearchKey;
class TQXSQuery;
class TdmCFO;

// "Cliente / Fornecedor": one customer/supplier row of FCFO with its tax numbers, main
// address, phones and complementary fields. The tax number is typed as bare digits and
// formatted, checked against the category and searched among the other parties when the
// user leaves it.
class TfdCliFor : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCliFor(QWidget* Owner = nullptr);
  ~TfdCliFor() override;

  // The data module edited (the company's extended module unless a derived form set one
  // before creation).
  TdmCFO* Modulo = nullptr;

  QWidget* tsIdentificacao = nullptr;
  QWidget* tsEndereco = nullptr;
  QWidget* tsCompl = nullptr;
  QTabWidget* PageCtrlEndereco = nullptr;
  QWidget* tsPrincipal = nullptr;
  QWidget* pnlEnderecoPrincipal = nullptr;

  TQXSDBCheckBox* cATIVO = nullptr;
  TQXSDBCheckBox* cCODCOLIGADA = nullptr;
  TQXSDBEditMask* cCODCFO = nullptr;
  TQXSDBEdit* cNOMEFANTASIA = nullptr;
  QLabel* lNOME = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBRadioGroup* cPAGREC = nullptr;
  QGroupBox* GrpCategoria = nullptr;
  TQXSDBRadioGroup* cPESSOAFISOUJUR = nullptr;
  QLabel* lNUMDEPENDENTES = nullptr;
  TQXSDBEdit* cNUMDEPENDENTES = nullptr;
  TQXSDBCheckBox* cOPTANTEPELOSIMPLES = nullptr;
  QGroupBox* grpIdentidade = nullptr;
  QLabel* lCIDENTIDADE = nullptr;
  QLabel* lCI_ORGAO = nullptr;
  QLabel* lCI_UF = nullptr;
  TQXSDBEdit* cCIDENTIDADE = nullptr;
  TQXSDBEdit* cCI_ORGAO = nullptr;
  TQXSLookupSearchKey* cCI_UF = nullptr;
  QLabel* lCGCCFO = nullptr;
  TQXSDBEdit* cCGCCFO = nullptr;
  QPushButton* btnCFOExistente = nullptr;
  QWidget* pnlCFOExistente = nullptr;
  TQXSDBGrid* grdCFOExistente = nullptr;
  TQXSQuery* qCFOExistente = nullptr;
  TQXSDataSource* dsCFOExistente = nullptr;
  TQXSDBCheckBox* cPRODUTORRURAL = nullptr;
  QLabel* lINSCRESTADUAL = nullptr;
  TQXSDBEdit* cINSCRESTADUAL = nullptr;
  QLabel* lINSCRMUNICIPAL = nullptr;
  TQXSDBEdit* cINSCRMUNICIPAL = nullptr;
  QLabel* lCEI = nullptr;
  TQXSDBEdit* cCEI = nullptr;
  TQXSDBCheckBox* cCFOIMOB = nullptr;
  TQXSDBCheckBox* cORGAOPUBLICO = nullptr;
  QLabel* lUltimoCli = nullptr;
  QLabel* lUltimoFor = nullptr;
  QLineEdit* eUltimoCli = nullptr;
  QLineEdit* eUltimoFor = nullptr;

  TFrmCEP* frameCEP = nullptr;
  TQXSDBEdit* cRUA = nullptr;
  TQXSDBEdit* cNUMERO = nullptr;
  TQXSDBEdit* cCOMPLEMENTO = nullptr;
  TQXSDBEdit* cBAIRRO = nullptr;
  TQXSLookupSearchKey* cLOOKCODETD = nullptr;
  TQXSLookupSearchKey* cMunicipio = nullptr;
  TQXSDBEdit* cCAIXAPOSTAL = nullptr;
  QLabel* lPAIS = nullptr;
  TQXSLookupSearchKey* cPAIS = nullptr;
  QGroupBox* grpTelefones = nullptr;
  TQXSDBEdit* cTELEFONE = nullptr;
  TQXSDBEdit* cTELEX = nullptr;
  TQXSDBEdit* cFAX = nullptr;
  TQXSDBCheckBox* cFAXDEDICADO = nullptr;
  QLabel* lTELEFONECOMERCIAL = nullptr;
  TQXSDBEdit* cTELEFONECOMERCIAL = nullptr;
  TQXSDBEdit* cEMAIL = nullptr;
  TQXSDBEdit* cCONTATO = nullptr;
  // The address of Portugal (district, municipality, parish), in place of the panel above.
  TFrmMorada* FrmMoradaPrincipal = nullptr;

  TQXSDataSource* dsCfoCompl = nullptr;
  TPLCampoComplView* CampoComplView = nullptr;

  // The filter dialog is asked before the rows are shown (fixed at creation).
  bool FiltroAntesVisao() const { return FFiltroAntesVisao; }

  // "CODETDMUNICIPIO = '<state>'", or empty for no state.
  static QString FiltroMunicipioEstado(const QString& Estado);

  // The actions of the buttons: each first lets the control being edited run its exit
  // checks, and does nothing when they refuse.
  virtual void btnNovoClick();
  virtual void btnSalvarClick();
  virtual void btnOKClick();
  virtual void btnProcurarClick();
  void btnCFOExistenteClick();

  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void btnScrollClick(TAction* Sender) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  // The module of the company when none was set.
  virtual TdmCFO* ModuloPadrao();
  // Tells the postal-code frame which columns its search fills.
  virtual void ConfiguraFrameCEP();
  // Run after a postal-code search filled the address.
  virtual void CEPPesquisado() {}
  // Enables, shows and clears the controls that depend on the category.
  virtual void AjustaCategoria();
  virtual void cPAGRECExit();
  virtual void cPESSOAFISOUJURExit();
  virtual void cCODCOLIGADAClick();
  // The datasets opened with the form besides CliFor.
  virtual QList<TDataSet*> DataSetsAbertos() const;

  // Takes the focus to "Procurar Por" so that the exit checks of the control being
  // edited run; aborts silently when they kept the focus.
  void ValidaCampoAtual();
  void AtualizaUltimosCodigos();
  // Portugal: hides the Brazilian registrations and names the tax number.
  void AjustaLayoutPortugal();
  // Portugal, while editing: PAIS takes the country of the district chosen in the frame.
  void AtualizaPaisMorada();
  // Binds a Portuguese address frame to the row and its extension row and connects it.
  void ConectaMorada(TFrmMorada* Frame);
  void VerificaCategoria();
  void HabilitaGlobalPagRec();
  // The base save, with INSCRMUNICIPAL counted visible only while its edit is enabled.
  void SalvaComInscricaoMunicipal(const std::function<void()>& Salva);
  // Runs Acao when the focus leaves Grupo (or any control inside it).
  void AoSair(QWidget* Grupo, std::function<void()> Acao);
  // Runs Acao when the focus enters Controle.
  void AoEntrar(QWidget* Controle, std::function<void()> Acao);
  // Controls bound to a field of Fonte; an edit with its label added to Layout (when given).
  static TQXSDBEdit* NovoEdit(QWidget* Pai, QFormLayout* Layout, const char* Nome, const QString& Rotulo,
                              TDataSource* Fonte, const char* Campo, QLabel** Rotulo_ = nullptr);
  static TQXSDBCheckBox* NovaMarca(QWidget* Pai, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                                   const char* Campo, const char* Marcado = "1", const char* Desmarcado = "0");
  static TQXSLookupSearchKey* NovaBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                        const char* Tabela, const char* Chave, const char* Lista);
  // The edit of a search control (the control itself when it has none).
  static QWidget* EditDe(TQXSLookupSearchKey* Busca);

  QGridLayout* LayoutIdentificacao = nullptr;
  QFormLayout* LayoutIdEsquerda = nullptr;
  QFormLayout* LayoutIdDireita = nullptr;
  QFormLayout* LayoutEndereco = nullptr;
  QFormLayout* LayoutEndereco2 = nullptr;

private:
  void cCGCCFOEnter();
  void cCGCCFOExit();
  void cINSCRESTADUALExit();
  void cCEIEnter();
  void cCEIExit();
  void cLOOKCODETDEnter();
  void cLOOKCODETDExit();
  void FiltraMunicipio();
  void frameCEPedtCEPExit();
  void PageCtrlChanging(int Indice);
  void CliForAfterPost(TDataSet* D);
  bool Editando() const;
  TField* Campo(const char* Nome) const;
  // Sets Nome when its value differs, leaving the others untouched.
  void Zera(const char* Nome, const QVariant& Valor);

  bool FFiltroAntesVisao = false;
  bool FPortugal = false;
  bool FAberto = false;
  QString FEstadoAnterior;
  std::function<void(TDataSet*)> FAfterPostAnterior;
  int FPaginaAtual = 0;
  bool FTrocandoPagina = false;
  QHash<QObject*, std::function<void()>> FAoSair;
  QHash<QObject*, std::function<void()>> FAoEntrar;
  QHash<QObject*, QWidget*> FGrupoDe;
  QSet<QWidget*> FDentro;
};

extern TfdCliFor* fdCliFor;
