#pragma once
#include "QXSEdit.h"
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDataSet;
class TQXSClientDataSet;
class TQXSDataSource;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDBLookupComboMask;
class TQXSLookupMaskSearchKey;
class TQXSLookupSearchKey;
class TQXSQuery;
class QWidget;

// Gives the search the mask of a typed code's first character when it differs; Guarda keeps
// the change from re-entering itself.
void TrocaMascaraPesquisa(TQXSLookupMaskSearchKey* Chave, const QString& Mascara, bool& Guarda);
// The filter of a cost-centre list: the company's cost centres, those accepting entries
// unless Todos, and only the active ones when SomenteAtivos.
QString FiltroCentroCusto(int Coligada, bool Todos, bool SomenteAtivos = false);
// A code box and its second search side by side, the code between the two widths given
// (0: no least width).
QWidget* ContabPar(QWidget* Pai, QWidget* Codigo, QWidget* Outra, int Minima = 0, int Maxima = 180);

// The lists behind the accounting-links dialog: the company's branches, the departments of
// the current branch and the standard histories.
class TdmLkContabil : public TDataModule {
  Q_OBJECT
public:
  explicit TdmLkContabil(QObject* Owner = nullptr);
  ~TdmLkContabil() override;

  TQXSQuery* LookFilial = nullptr;
  TQXSQuery* LookDepto = nullptr;
  TQXSQuery* LookHistP = nullptr;

  // Opens the lists for the session's company (the histories only where CHISTP exists).
  void Abre();
  // The departments of the branch LookFilial stands on.
  void AbreDepartamentos();

private:
  QString FBanco;
};

// "Contabilidade": edits one accounting link of a registry (account, value or percentage,
// branch, department, cost centre, history) and its apportionment over management
// accounts. The registry owns both datasets; the dialog leaves its changes in them
// (pending cached updates when the registry caches them).
class TfdContDlg : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdContDlg(QWidget* Owner = nullptr);
  ~TfdContDlg() override;

  // Binds the dialog to the link and apportionment datasets. Company 0 means the current
  // one. Editavel enables New, Delete, Save and Undo; with Percentual the values are
  // percentages ("&Percentual:"), else values.
  void Prepara(TDataSet* Contas, TDataSet* Rateio, bool Editavel, bool Percentual, const QString& CampoId,
               bool FilialObrigatoria, const QString& CampoTipo, int Coligada = 0);

  // The help text of the history macros (the complement's hint), by the running system.
  virtual void MostraMacrosHistorico(QString& Texto);
  // The closing check: the apportionment of an account that requires one must close at
  // 100 % (or at the link's value); warns and answers false when it does not.
  virtual bool ValidaRateio();
  // Appends one apportionment row for the current link.
  virtual void CopiaContaGerencial(TDataSet* Rateio, int ColigadaGerencial, double Valor,
                                   const QString& ContaGerencial);

  // The standard history as kept in CHISTP for a typed code (zeros prefixed while not
  // found when the codes keep them); empty when there is none. No CHISTP: the code as typed.
  QString HistoricoPadrao(const QString& Codigo) const;

  // Value mode: the account's default apportionment (CRATEIOPC) becomes the link's, its
  // percentages of the link's value rounded to cents, the last row taking what is left.
  virtual void CarregaRateioPadrao();

  // The module's rounding of a value to Decimais places.
  virtual double ArredondaValor(int Decimais, double Valor);
  // Whether cost-centre lookups list every cost centre (general parameter).
  virtual bool LeParametroContabil();

  // The sum of the value field over the apportionment rows of the current link.
  double TotalRateado() const;
  // Whether the account of the current link requires apportionment (CCONTA.RATEIO "1").
  bool ContaExigeRateio() const;

  TDataSet* Contas() const { return FContas; }
  TDataSet* Rateio() const { return FRateio; }
  bool Percentual() const { return FPercentual; }
  bool FilialObrigatoria() const { return FFilialObrigatoria; }
  bool Editavel() const { return FEditavel; }
  int Coligada() const { return FColigada; }
  const QString& CampoValor() const { return FCampoValor; }
  const QString& CampoId() const { return FCampoId; }
  const QString& CampoTipo() const { return FCampoTipo; }

  // Page "Identificação".
  QWidget* tsIdentificacao = nullptr;
  TQXSDataSource* dsContas = nullptr;
  TQXSDataSource* dsRateio = nullptr;
  // The account by code (under the account mask), by description and by reduced code.
  TQXSLookupMaskSearchKey* cCODCONTA = nullptr;
  TQXSLookupSearchKey* pqContaDescricao = nullptr;
  TQXSLookupSearchKey* pqContaReduzido = nullptr;
  // The branch and the department from the company's lists.
  TQXSDBLookupComboBox* cCODFILIAL = nullptr;
  TQXSDBLookupComboBox* cCODDEPARTAMENTO = nullptr;
  // The cost centre by code (under the cost-centre mask) and by reduced code.
  TQXSLookupMaskSearchKey* cCODCCUSTO = nullptr;
  TQXSLookupSearchKey* pqCCustoReduzido = nullptr;
  TQXSDBLookupComboMask* cCODHISTP = nullptr;
  TdmLkContabil* Lk = nullptr;
  TQXSDBEdit* cCOMPLHISTORICO = nullptr;
  QLabel* lValor = nullptr;
  TQXSDBEdit* cValor = nullptr;
  QLabel* lClassConta = nullptr;
  TQXSDBEdit* cCLASSCONTA = nullptr;
  // Page "Rateio".
  QWidget* tsRateio = nullptr;
  QGroupBox* gbRateadas = nullptr;
  TQXSDBGrid* GridRateio = nullptr;
  QLineEdit* eTotalRateado = nullptr;
  QPushButton* btnExcluirRateio = nullptr;
  QPushButton* btnExcluirTodos = nullptr;
  QGroupBox* gbCadastradas = nullptr;
  // The management account to add, by code (under the management mask) and by reduced
  // code, chosen into an in-memory row (CODCOLIGADA, CODCONTA) kept in insert state.
  TQXSClientDataSet* ContaGer = nullptr;
  TQXSDataSource* dsContaGer = nullptr;
  TQXSLookupMaskSearchKey* cCODCONTAGER = nullptr;
  TQXSLookupSearchKey* pqContaGerReduzido = nullptr;
  QLabel* lValorRateio = nullptr;
  QLineEdit* eValorRateio = nullptr;
  QPushButton* btnIncluirRateio = nullptr;

  // "Calculadora": takes no focus, so its result goes into the field being edited.
  QToolButton* btnCalculadora = nullptr;

  void btnIncluirRateioClick();
  void btnExcluirRateioClick();
  void btnExcluirTodosClick();
  void btnCalculadoraClick();
  // The grid's hint over a cell: a management account with its description, else the text.
  QString DicaRateio(TField* Campo) const;

protected:
  void FormCreate() override;
  void FormShow() override;
  void DoDataChange(TField* Field) override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void ContasBeforePost(TDataSet* DataSet);
  void RateioNewRecord(TDataSet* DataSet);
  void FiltraRateio();
  void ReleRateio();
  void AtualizaTotal();
  void DevolveEventos();
  void InstalaEventos();
  void PaginaMudou(int Indice);
  void AtualizaDescricaoConta();
  void DaRotulosAsContas(TDataSet* Contas);
  void LigaPesquisas();
  void FiltraPesquisas();
  void AjustaMascaraConta(const QString& Codigo);
  void AjustaMascaraGerencial(const QString& Codigo);
  void CriaContaGerencial();
  // The management-account row emptied and ready for the next choice.
  void LimpaContaGerencial();
  void PropoeRestante();
  void PosicionaFilial();
  // A typed standard history leaving its combo: padded, accepted or refused.
  bool ConfereHistoricoDigitado();
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

  TDataSet* FContas = nullptr;
  TDataSet* FRateio = nullptr;
  std::function<void(TDataSet*)> FContasBeforePost;
  std::function<void(TDataSet*)> FRateioNewRecord;
  std::function<void(TDataSet*)> FRateioAfterPost;
  bool FEventosTrocados = false;
  bool FInserindo = false;
  bool FConferindoHistorico = false;
  bool FMascarando = false;
  bool FMascarandoGerencial = false;
  bool FPercentual = true;
  bool FFilialObrigatoria = false;
  bool FEditavel = true;
  QString FCampoValor = QStringLiteral("VALOR");
  QString FCampoId;
  QString FCampoTipo;
  int FColigada = 0;
};

// The open accounting-links dialog, or a new one owned by the application.
TfdContDlg* DialogoContabil();
