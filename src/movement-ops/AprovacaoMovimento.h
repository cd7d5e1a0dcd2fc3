#pragma once
#include "MDServicos.h"
#include "core/Exception.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>

class TDataSet;
class TDatabase;

// Every refusal of the approval service, so that a caller looping over movements can show
// it and go on.
class EAprovacaoMov : public Exception {
public:
  using Exception::Exception;
};

// An approval formula of one of the user's profiles.
class TFormulaAprovacao {
public:
  QString CodFormula;
  QString Titulo;
  QString CodPerfil;
};

// Approval of movements and of items for an approval process (TPROCESSO), recorded in
// TMOVAPROVA. A user approves only when every approval formula of his profiles for the type
// and process returns 1. No operation opens a transaction: each statement joins the one
// the connection has open.
class TAprovacaoMovimento : public TDBServicesMovimento {
public:
  TAprovacaoMovimento(const QString& Contexto, TDatabase* Connection);
  ~TAprovacaoMovimento() override;

  // A different type or process drops the loaded formulas.
  void AtribuiTexto(const QString& CodTmv) override;
  void SetIdProcesso(int IdProcesso);
  int IdProcesso() const { return FIdProcesso; }

  // The user's formulas for the type and process, by profile; loaded once, and asked again
  // while none are found.
  void CarregaFormulas();
  int QtdFormulas() const;
  // nullptr before a load, after one that found none, or past the end.
  const TFormulaAprovacao* GetFormula(int Index) const;

  // The formula evaluated on the dataset's current row: 1 true, 0 false; any other result
  // raises EAprovacaoMov; a failed evaluation raises the evaluator's error.
  bool ValidaFormula(const QString& CodFormula, TDataSet* DataSet);

  // Any approval of the movement (of it or of one of its items) for the process.
  bool MovimentoAprovado(int IdMov);
  bool ItemAprovado(int IdMov, int NSeqItmMov);

  // Without formulas nothing is recorded; AprovaItem then answers false.
  void AprovaMovimento(int IdMov);
  // The item of the dataset's current row (fields IDMOV and NSEQITMMOV).
  bool AprovaItem(TDataSet* DataSet);
  // Allowed to the approver, to a supervisor and to a holder of the view's disapproval right.
  bool DesaprovaMovimento(int IdMov, bool Supervisor);
  bool DesaprovaItem(TDataSet* DataSet, bool Supervisor);

  // IDPROCESSO, NOMEPROCESSO and TIPOVALIDACAO of the processes the user may approve for
  // the type.
  std::unique_ptr<TDataSet> ProcessosUsuario();
  // NUMEROMOV of the company's movement; empty when there is none.
  QString NumeroMovimento(int IdMov);

private:
  void LiberaFormulas();
  // Whether every formula passes on the dataset's current row; stops at the first false.
  bool ValidaFormulas(TDataSet* DataSet);
  void GravaAprovacao(int IdMov, int NSeqItmMov, const QString& CodPerfil);
  // The right code of the movement view of the type's class (802, 803, 804; else 0).
  int CodigoDireito() const;
  // The approver of the row, when there is one.
  bool Aprovador(int IdMov, int NSeqItmMov, QString& CodUsuario);
  bool PodeDesaprovar(const QString& Aprovador, bool Supervisor) const;
  void ExcluiAprovacao(int IdMov, int NSeqItmMov);

  int FIdProcesso = 0;
  std::unique_ptr<QList<TFormulaAprovacao>> FFormulas;
};
