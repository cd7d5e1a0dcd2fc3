#pragma once
#include "ui/Forms.h"

class TClientDataSet;
class TDataSetProvider;
class TQXSQuery;

// The contract data module of the current company: the product billing types (TTIP), their
// rate per branch and tribute (TTIPFIL), and the contract statuses, types and cancellation
// motives (TSTACNT, TTCN, TMCACNT), each read in the order of its key. Created at every
// company selection.
class TdmContrato : public TDataModule {
  Q_OBJECT
public:
  explicit TdmContrato(QObject* Owner = nullptr);
  ~TdmContrato() override;

  TQXSQuery* TTip = nullptr;
  TQXSQuery* TTipfil = nullptr;
  TQXSQuery* TStaCnt = nullptr;
  TQXSQuery* TTCn = nullptr;
  TQXSQuery* TMCanCnt = nullptr;
  // The billing descriptions of a status: 1 "Faturar", 0 "Não-Faturar".
  TClientDataSet* LookFatCnt = nullptr;

private:
  TClientDataSet* FFatCnt = nullptr;
  TDataSetProvider* FFatCntProvider = nullptr;
};

extern TdmContrato* dmContrato;

class TDataSet;
class TQXSQuery;

// The table of the company's contract data module, opened; raises when no company is
// selected.
TQXSQuery* AbreTabelaContrato(TQXSQuery* TdmContrato::*Tabela);
// The caption of a registry record: its code, " - " and its description; empty while the
// record is new.
QString LegendaContrato(TDataSet* D, const QString& Codigo, const QString& Descricao);
// The lookups of the rate per branch (branches, tributes and types of the lookup module),
// opened or released through the shared-open count.
void AtivaLookupsTipoFil();
void LiberaLookupsTipoFil();
