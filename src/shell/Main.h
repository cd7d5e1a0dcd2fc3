#pragma once
#include "QXSMDI.h"
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class IPluginService;
class QToolBar;
class TDataSet;
class TQXFormula;
class TpcsSignalClient;

// Services of the modules that the main window calls at start-up, at each company change
// and from its commands, registered by name by the folder that owns each one. A name
// nobody registered answers its default, so the program runs with what has landed.
using TServicoModulo = std::function<QVariant(const QVariantList& Args)>;
void RegisterModuleService(const QString& Name, TServicoModulo Service);
void UnregisterModuleService(const QString& Name);
bool IsModuleServiceRegistered(const QString& Name);
QVariant CallModuleService(const QString& Name, const QVariantList& Args = {}, const QVariant& Default = {});

// The names and what each receives and answers.
namespace ServicoModulo {
// () -> the movement formula engine (TQXFormula* as void*), owned by the main window
extern const QString CriaFormulaMovimento;
// () : empties the fiscal years of the operation natures
extern const QString LimpaExerciciosNatureza;
// (company) : the fiscal-books parameters of the company
extern const QString CarregaParametrosFiscais;
// (company, branch or null, date) : the fiscal year of the operation natures
extern const QString CarregaExercicioNatureza;
// (QStringList "X;Caption;") : the rate-search choices of the tributes
extern const QString OpcoesBuscaAliquota;
// (company) : the accounting parameters of the company
extern const QString CarregaParametrosContabeis;
// (company, table 2 to 5) -> QVariantList {used, name} of the financial optional table
extern const QString TabelaOpcionalFinanceira;
// () -> true when the municipality registry has codes to associate
extern const QString MunicipiosInconsistentes;
// (company) : rebuilds the customer/supplier query of the financial module
extern const QString AtualizaConsultaCFOExt;
// (CODTMV, formula code, formula text) : raises when the formula breaks the type's order
extern const QString VerificaOrdemCalculo;
// (table, user, date format) -> the user's restriction condition of the table
extern const QString FiltroRestricaoUsuario;
// (owner) -> the movement list view (QObject*)
extern const QString CriaVisaoMovimento;
// (view, class, type-code pattern, message) -> false when the view freed itself
extern const QString PreparaVisaoMovimento;
// (table, key columns, security code, system letter) : the complementary-field editor
extern const QString CamposComplementares;
// (code, name, job class) : a job kind of the job list (a code already there is kept)
extern const QString RegistraTipoJob;
// () : process definitions and the scheduler job of the inventory module
extern const QString PreparaJobsModulo;
// () : the job list frees the job objects of its kinds
extern const QString LiberaObjetosJobs;
}  // namespace ServicoModulo

// The main window's list view and edit form pairs, registered by the view's class name
// by the folder that owns them; the main window runs them in its fixed order at start-up.
void RegisterFormPair(const QString& ViewClass, std::function<void()> Register);
void UnregisterFormPair(const QString& ViewClass);
// The integration objects the main window hands to the plug-ins, by class name.
void RegisterPluginServiceCreator(const QString& Name, std::function<std::shared_ptr<IPluginService>()> Creator);
void UnregisterPluginServiceCreator(const QString& Name);

// The main window of the program.
class TMainform : public TfQXSMDI {
  Q_OBJECT
public:
  explicit TMainform(QWidget* Owner = nullptr);
  ~TMainform() override;

  bool PrimeiraSelecaoColigada = true;
  // The module data modules of the current company, in creation order.
  QList<QPointer<QObject>> ModuleDataModules;
  int CodColigadaModulos() const { return FCodColigadaModulos; }
  // The engine of the movement formulas (nullptr until a module provides it).
  TQXFormula* FormulaMovimento() const { return FFormula.get(); }
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBarNU = nullptr;
  TpcsSignalClient* pcsSignalClient = nullptr;

  // Makes the module data modules of the company anew, all or none: a creator that fails
  // frees what was made, keeps the old ones and raises its error.
  void RecriaModulos();
  void ConfiguraFormula();
  void SelecionaExercicios();
  void AdaptaMenu(int Codigo);
  void AtualizaBotoes();

  void MDICtrlStartup();
  void MDICtrlAfterConnect();
  void MDICtrlChangeColigada();
  void MDICtrlHelpContext();
  void pcsSignalClientSignalChange(const QString& Signal, const QString& Text, int Value);

  // Before a formula row is posted: refuses a formula that breaks the calculation order
  // of a movement type that uses it.
  void ValidaFormulaTiposMovimento(TDataSet* DataSet);
  void FiltroRestricaoGerador(const QString& Tabela, QString& Restricao, const QString& CodUsuario);
  bool RelatorioLivre(int IdRelatorio);
  void ReferenciasFormula(int CodColigada, const QString& Aplicacao, QString& Texto, const QString& Codigo);

  // Commands. A named action runs its menu target, else the action of the interop layer.
  using TfQXSMDI::ExecutaAction;
  void ExecutaAction(const QString& Name);
  void AbreVisaoMovimento(const QString& Classe);
  void ExecutaExclusivo(const QString& Target);
  void ExecutaSozinho(const QString& Target);
  void AbreCamposComplementares(const QString& ItemName);
  void mnuServerClick();
  void TestadorClick();
  void ParmetrosIntegraoNet1Click();
  void mnuParametrosTiposdeMovimentosClick();
  void contaClick();
  // Runs a handler that no menu item carries, by its name; raises for an unknown name.
  void ExecutaHandler(const QString& Nome);
  static QStringList NomesHandlers();
  bool ExecAndWait(const QString& FileName, const QString& Params, int ShowMode);
  static QString PreencheZeros(const QString& Texto, int Tamanho);
  // The separate financial program's command line for the given program arguments.
  static QString LinhaFinanceiro(const QString& Pasta, const QStringList& Argumentos, const QString& Alias,
                                 const QString& Usuario, const QString& Senha, int CodColigada);

  // The tables whose restriction goes to the report generator.
  static const QStringList& TabelasRestricaoGerador();

protected:
  void FormCreate() override;
  void ConfiguraMenus() override;

private:
  void CriaMenus();
  void CriaBarras();
  void LiberaModulos(QList<QPointer<QObject>>& Modulos);
  int FCodColigadaModulos = 0;
  bool FDesfazendo = false;
  bool FStartup = false;
  std::unique_ptr<TQXFormula> FFormula;
  // what the session shows of the engine (the formula forms ask for it)
  QPointer<QObject> FFormulaObjeto;
  std::function<void(TDataSet*)> FFormulaBeforePost;
};

extern TMainform* Mainform;

// The main window's command targets of the forms that exist (mail, messages...).
void RegistraMain();
