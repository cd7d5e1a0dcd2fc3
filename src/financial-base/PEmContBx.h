#pragma once
#include "core/Currency.h"
#include "db/DbTypes.h"
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QString>

class EDatabaseError;
class TDataSet;
class TField;
class TQXSQuery;
class TTable;
class TUpdateSQL;

// Origin kinds of accounting-default lines and their managerial apportionment.
enum TOrigemContabil : int {
  ocFilial = 105,
  ocCCusto = 107,
  ocTabOpFin1 = 200,
  ocTabOpFin2 = 201,
  ocTabOpFin5 = 204,
  ocContaCaixa = 205,
  ocExtrato = 207,
  ocLancamento = 208,
  ocCliFor = 211,
  ocTipoDoc = 212,
  ocParametros = 213,
  ocNatureza = 214,
  ocTributo = 215,
  ocMovimento = 216,
  ocProduto = 217,
  ocRepresentante = 218,
  ocTabFat1 = 219,
  ocTabFat5 = 223
};

// The accounting lines of one financial entry (FLANCONT, debit and credit, with their
// totals and the proposal of the balancing value) and the managerial apportionment rows
// of any origin kind. One instance for the run, reached through fdmContBx().
//
// Saving lines and apportionments in two passes: set SomenteExclusoes and apply the
// apportionment rows, then the lines (only deletions are written); clear it and apply the
// lines, then the apportionment rows (insertions and modifications are written). A key
// deleted and entered again never collides.
class TfdmContBx : public TDataModule {
  Q_OBJECT
public:
  explicit TfdmContBx(QObject* Owner = nullptr);
  ~TfdmContBx() override;

  TQXSQuery* qLanContDeb = nullptr;
  TQXSQuery* qLanContCred = nullptr;
  TQXSQuery* qContRat = nullptr;
  TQXSQuery* qRatMutuo = nullptr;
  TQXSQuery* qRatCPMF = nullptr;
  TQXSQuery* qCxaCont = nullptr;
  TQXSQuery* qCfoCont = nullptr;
  TQXSQuery* qParCont = nullptr;
  TTable* tCta = nullptr;
  TQXSQuery* qFilLook = nullptr;
  TQXSQuery* qDepLook = nullptr;
  TQXSQuery* qCCuLook = nullptr;
  TQXSQuery* qHistPLook = nullptr;
  TUpdateSQL* updsqlLanContDeb = nullptr;
  TUpdateSQL* updsqlLanContCred = nullptr;

  // The update object of an apportionment table (FLANRAT, FCXARAT ... DLAFRAT).
  TUpdateSQL* UpdateRateio(const QString& Tabela) const;

  // Entry and branch that new lines take.
  QString IdLan;
  QString CodFilial;
  Currency TotalDebito;
  Currency TotalCredito;
  bool SomenteExclusoes = false;

  // Reopens Query on the apportionment rows of the origin row (bound keys) and prepares
  // its amount column.
  void AbreRateio(int Tipo, int Coligada, TDataSet* Origem, TDataSet* Query);
  // Filters Rateio to the rows of the accounting-default line Default.
  void FiltraRateioContabil(TDataSet* Default, TDataSet* Rateio);
  // Deletes the apportionment rows of the line (Rateio, or the module's own query).
  void ExcluiRateioContabil(int Tipo, TDataSet* Default, TDataSet* Rateio);
  // Keys and identifier of a new accounting-default row.
  void IniciaContabil(TDataSet* Novo, const QString& Chave, int Tipo, const QString& Filial);
  // Calculated columns, labels, order, widths and visibility of a default-lines query.
  void PreparaContabil(TDataSet* Query, int Tipo);
  // Sum of the amounts (magnitudes of VALOR for the value kinds); 0 when closed.
  Currency SomaValoresRateio(TDataSet* DataSet, int Tipo);
  void ValidaValorRateio(TField* Sender);

  // The origin kind recorded by the last AbreRateio or ExcluiRateioContabil.
  static int TipoAtual();
  // Whether the kind's amounts are values (207, 208, 216) rather than percentages.
  static bool TipoPorValor(int Tipo);

  void fdmContBxCreate();
  void qLanContDebNewRecord(TDataSet* DataSet);
  void qLanContDebAfterPost(TDataSet* DataSet);
  void qLanContDebBeforePost(TDataSet* DataSet);
  void qLanContDebBeforeOpen(TDataSet* DataSet);
  void qLanContDebCalcFields(TDataSet* DataSet);
  void qLanContDebUpdateRecord(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);
  void qLanContDebUpdateError(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind,
                              TUpdateAction& UpdateAction);
  void qContRatNewRecord(TDataSet* DataSet);
  void qContRatUpdateRecord(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);
  void qContRatUpdateError(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);

private:
  void AplicaEmDuasFases(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);
  QHash<QString, TUpdateSQL*> FUpdates;
};

// The module of the run, made on first use.
TfdmContBx* fdmContBx();
