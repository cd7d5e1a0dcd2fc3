#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QString>

class TClientDataSet;
class TDataSet;
class TQXSQuery;

// The lookup datasets of the financial forms (branches, departments, cost centres, the
// optional tables, cash accounts, document types, currencies, banks, formulas) with the
// company and the financial parameters applied when they open, and the fixed lists.
// Forms share the module through its reference count and its datasets through the shared
// use count (AbreLookups / FechaLookups).
class TfPEmLookup : public TDataModule {
  Q_OBJECT
public:
  explicit TfPEmLookup(QObject* Owner = nullptr);
  ~TfPEmLookup() override;

  TQXSQuery* qLookFil = nullptr;
  TQXSQuery* qLookDep = nullptr;
  TQXSQuery* qLookCCu = nullptr;
  TQXSQuery* qLookTb1 = nullptr;
  TQXSQuery* qLookTb2 = nullptr;
  TQXSQuery* qLookTb3 = nullptr;
  TQXSQuery* qLookTb4 = nullptr;
  TQXSQuery* qLookTb5 = nullptr;
  TQXSQuery* qLookCxa = nullptr;
  TQXSQuery* qLookTdo = nullptr;
  TQXSQuery* qLookMoe = nullptr;
  TQXSQuery* qLookIndex = nullptr;
  TQXSQuery* qLookColigada = nullptr;
  TQXSQuery* qBancoGlobal = nullptr;
  TQXSQuery* qLookFormula = nullptr;
  TQXSQuery* qLookFilMutuo = nullptr;
  TQXSQuery* qLookCCuReduz = nullptr;
  TQXSQuery* qLookIRRF = nullptr;
  TQXSQuery* qLookInssPJ = nullptr;
  TQXSQuery* qLookEvc = nullptr;
  TQXSQuery* qLookEvcAplFin = nullptr;
  TQXSQuery* qLookTributo = nullptr;
  TQXSQuery* qLookVend = nullptr;
  TQXSQuery* qLookCnt = nullptr;
  TQXSQuery* qLookBanco = nullptr;
  TQXSQuery* qLookDadosPgto = nullptr;
  TQXSQuery* LookECursos = nullptr;
  TQXSQuery* LookEPeriodos = nullptr;
  TQXSQuery* LookETurnos = nullptr;
  TQXSQuery* LookUCursos = nullptr;
  TQXSQuery* LookUPeriodos = nullptr;
  TQXSQuery* LookSCurso = nullptr;
  TQXSQuery* LookSHabilitacao = nullptr;
  TQXSQuery* LookSTurno = nullptr;
  TClientDataSet* wtDiaSemana = nullptr;
  TClientDataSet* TipoPagRec = nullptr;
  TClientDataSet* TipoContabil = nullptr;
  TClientDataSet* cdsStatusCNAB = nullptr;
  TClientDataSet* TipodeMovimentoRemessaRetorno = nullptr;

  // Opens the company list on the current company, then the shared lookups.
  void AbreLookups();
  // Releases what AbreLookups opened; each closes with its last user.
  void FechaLookups();
  void PosicionaColigada(int Coligada);
  void ParametrosDadosPgto(int Coligada, const QString& CodCfo);
  // False when a table the dataset reads is missing from the database: such a lookup
  // is left closed (an empty list) instead of failing.
  bool TabelasPresentes(TDataSet* DataSet);

private:
  QList<TDataSet*> Lookups() const;
  QList<TDataSet*> Presentes(const QList<TDataSet*>& DataSets);
  QHash<TDataSet*, QStringList> FTabelas;
  QHash<QString, bool> FExistentes;
};

// The shared module (nullptr while no form holds it).
extern TfPEmLookup* fPEmLookup;
