#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>

class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// The debit and credit accounting links of the current row of one optional table, with
// their apportionment, held as cached changes until SalvaContabilizacao. One instance per
// optional-table edit form, configured for its table.
class TfdmTabOp : public TDataModule {
  Q_OBJECT
public:
  explicit TfdmTabOp(QObject* Owner = nullptr);
  ~TfdmTabOp() override;

  TQXSQuery* qTabOpContDeb = nullptr;
  TQXSQuery* qTabOpContCred = nullptr;
  TQXSQuery* qTabOpRat = nullptr;
  TUpdateSQL* usqlTabOpContDeb = nullptr;
  TUpdateSQL* usqlTabOpContCred = nullptr;
  TUpdateSQL* usqlTabOpRat = nullptr;

  QString TabelaContab, TabelaRateio, CampoColigada, CampoChave, CampoId, CampoDebCred;
  int TipoContabil = 0;
  TDataSet* DataSetMestre = nullptr;
  QString ValorChave;

  // Names of the link and apportionment tables and their columns (names of this program,
  // never of the user), the link kind and the optional-table dataset that owns the links.
  // The statements are built by the first call.
  void Configura(const QString& Contab, const QString& Rateio, const QString& Coligada, const QString& Chave,
                 const QString& Id, const QString& DebCred, int Tipo, TDataSet* Mestre);
  // Loads the apportionment of the current row's links and shows those of the current link.
  void FiltraRateio(TDataSet* DataSet);
  // Writes the pending changes: deletions of apportionment rows, then of links; then, in
  // one transaction, new and changed links before their apportionment rows.
  void SalvaContabilizacao();
  // Drops the pending changes.
  void CancelaContabilizacao();

private:
  std::function<void(TDataSet*)> FMestreAfterScroll;
  bool FConfigurado = false;
};
