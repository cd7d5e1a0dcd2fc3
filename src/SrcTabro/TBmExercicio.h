#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include "db/DbTypes.h"
#include "ui/Forms.h"

class TClientDataSet;
class TDataSet;
class TField;
class TQXSQuery;
class TUpdateSQL;
class EDatabaseError;

// The nature code of a fiscal year recoded from the old mask into the new one: a code of
// the last level gets the added positions in front of its last level, a code of one level
// is kept, any other keeps its characters padded (or cut) to the new mask.
QString RecodificaCodigoNatureza(const QString& CodNat, const QString& MascaraAnterior, const QString& MascaraNova);

// The fiscal years of the operation natures of the company (per company when natures are
// global, else per branch), with their date rules, deletion checks and the nature-code
// mask. A mask change, when the user asks for it, recodes the natures of the year in the
// same transaction that writes the mask.
class TdmExercicio : public TDataModule {
  Q_OBJECT
public:
  explicit TdmExercicio(QObject* Owner = nullptr);
  ~TdmExercicio() override;

  TQXSQuery* QExercicio = nullptr;
  TUpdateSQL* uExercicio = nullptr;
  TClientDataSet* wFilial = nullptr;
  TQXSQuery* QFilial = nullptr;  // the company's branches, the list of the branch lookup

  // The branch picked in the list (0 until one is) and that branch's current year.
  int FilialSelecionada() const { return FFilialSelecionada; }
  int ExercicioCorrente() const { return FExercicioCorrente; }
  // Picks a branch: its current year is read and the list reopened.
  void SelecionaFilial(int CodFilial);

  void ValidaExercicio(TDataSet* D);
  bool PodeExcluirExercicio(int CodColigada, int IdExercicio, const QDate& Inicio, const QDate& Fim);
  // Interval forms: both false the whole range; InicioMovido "at or after, before";
  // FimMovido "after, at or before".
  bool ContaLancamentosFiscais(int CodColigada, int IdExercicio, const QDate& Inicio, const QDate& Fim,
                               bool InicioMovido, bool FimMovido);
  bool ContaPeriodos(int CodColigada, const QDate& Inicio, const QDate& Fim, bool InicioMovido, bool FimMovido);
  bool ContaMovimentos(int CodColigada, int IdExercicio, const QDate& Inicio, const QDate& Fim, bool InicioMovido,
                       bool FimMovido);
  void ConfirmaAlteracaoMascara();
  // Writes the pending change (and the recoding the user asked for) in one transaction.
  void AtualizaListaExercicios();
  // Recodes the natures of the current year and rebuilds their synthetic levels; runs
  // inside the caller's transaction and raises on a colliding code.
  void ReestruturaNaturezas();

  bool AjustaNaturezas() const { return FAjustaNaturezas; }
  QString MascaraAnterior() const { return FMascaraAnterior; }

private:
  void QExercicioBeforeOpen();
  // A start moved later or an end moved earlier of a stored year is refused when entries,
  // tax periods or movements lie in the range it leaves; the old date is put back.
  void QExercicioDataChange(TField* Campo, bool Inicio);
  void QExercicioNewRecord(TDataSet* D);
  void QExercicioBeforePost(TDataSet* D);
  void QExercicioBeforeDelete(TDataSet* D);
  void QExercicioAfterDelete();
  void QExercicioAfterCancel();
  void QExercicioUpdateError(EDatabaseError& E, TUpdateAction& Action);
  bool Global() const;
  QString CursorNaturezas(QVariantList& Valores) const;
  void RemontaNaturezasSinteticas(class TQXSProgress* Progresso);
  void IncluiNaturezaSintetica(TDataSet* Filha, const QString& Pai);
  void Reabre(int CodColigada, int IdExercicio);

  int FFilialSelecionada = 0;
  int FExercicioCorrente = 0;
  QString FMascaraAnterior;
  bool FAjustaNaturezas = false;
  bool FReabrindo = false;
  bool FRestaurandoData = false;
  QString FUltimoErro;
};

extern TdmExercicio* dmExercicio;
