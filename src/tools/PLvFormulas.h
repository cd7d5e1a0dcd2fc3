#pragma once
#include "QXSView.h"
#include <functional>

class QToolButton;
class TQXSProgress;

// The formulas of the current company and application that the forms list and edit
// (the global data module's dataset; tests give their own).
using TFormulaDataSetProc = std::function<TDataSet*()>;
TFormulaDataSetProc SetFormulaDataSetProc(TFormulaDataSetProc Proc);
TDataSet* FormulaDataSet();

// Copies the current formula (or all of them) from one company into another; the
// global data module installs it at start-up. Without it the forms offer no copy.
using TCopiaFormulasProc = std::function<void(int DeColigada, int ParaColigada, bool CopiaTodos, bool Sobrescreve)>;
TCopiaFormulasProc SetCopiaFormulasProc(TCopiaFormulasProc Proc);
const TCopiaFormulasProc& CopiaFormulasProc();

// "Fórmulas": the list of the formulas.
class TfvFormulas : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvFormulas(QWidget* Owner = nullptr);
  ~TfvFormulas() override;

  QToolButton* btnVerificar = nullptr;
  QToolButton* btnReferencias = nullptr;
  // The batch test, shown only in a private build.
  QToolButton* btnTeste = nullptr;

  // "Verificar a sintaxe das fórmulas": the lines of the formulas that do not compile.
  // Progress, when given, counts one step per formula.
  QStringList VerificaSintaxe(TQXSProgress* Progresso = nullptr);
  void btnVerificarClick();
  void btnReferenciasClick();
  void btnExcluirFormulaClick();
  // Shows the lines of the formulas with errors ("Fórmulas com erros"). Tests replace it.
  static std::function<void(QWidget* Parent, const QStringList& Lines)> MostraErros;

protected:
  void FormCreate() override;
  void FormShow() override;
};

// Menu targets of the stored-SQL and formula forms and the list views' stored-SQL service.
void RegistraConsultasFormulas();
