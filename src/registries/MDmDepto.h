#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;

// The accounting links (TDEPCONT) and their apportionments (TDEPRAT) of the department the
// global department table stands on, kept in cached updates until the form saves them.
class TfMDmDepto : public TDataModule {
  Q_OBJECT
public:
  explicit TfMDmDepto(QObject* Owner = nullptr);
  ~TfMDmDepto() override;

  TQXSQuery* qDepDeb = nullptr;
  TQXSQuery* qDepCred = nullptr;
  TQXSQuery* qDepRat = nullptr;

  // Shows only the apportionment rows of the link.
  void FiltraRateioDepto(TDataSet* Conta);
  // Deletes every apportionment row the filter shows.
  void ExcluiRateio();
  // Reopens the three queries for the current department (pending changes are dropped).
  void CarregaDepartamento();
  bool AlteracoesPendentes() const;
  // Applies the changes of the three queries in one transaction; on a failure nothing is
  // written and the changes stay.
  void GravaAlteracoes();

private:
  void NovaConta(TDataSet* D);
  void CamposDepartamentoSomenteLeitura(TDataSet* D, bool Valor);
};
