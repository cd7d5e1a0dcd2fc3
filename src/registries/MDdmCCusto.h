#pragma once
#include "ui/Forms.h"
#include <functional>

class TDataSet;
class TQXSQuery;
class TRAdmCCusto;

// The accounting links (TCCUSTOCONT) and their apportionments (TCCUSTORAT) of the cost
// centre the shared cost-centre table stands on; live queries, shared by reference count.
class TdmCCusto : public TDataModule {
  Q_OBJECT
public:
  explicit TdmCCusto(QObject* Owner = nullptr);
  ~TdmCCusto() override;

  TQXSQuery* qCCustoDeb = nullptr;
  TQXSQuery* qCCustoCred = nullptr;
  TQXSQuery* qCCustoRat = nullptr;
  TRAdmCCusto* Modulo = nullptr;

  // Reopens the debit, credit and apportionment queries for the current row.
  void CarregaContabilidade(TDataSet* CCusto);
  // Deletes the apportionments and links of the current row.
  void ExcluiContabilidade(TDataSet* CCusto);

private:
  void NovaConta(TDataSet* D);
  std::function<void(TDataSet*)> FAfterScroll;
  std::function<void(TDataSet*)> FAntesExcluir;
};
