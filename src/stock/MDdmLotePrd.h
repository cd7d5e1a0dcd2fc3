#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// The product lots of the company (TLOTEPRD) with their complementary row and their
// balances per branch and location, shared by the lot list and the lot edit form.
class TdmLotePrd : public TDataModule {
  Q_OBJECT
public:
  explicit TdmLotePrd(QObject* Owner = nullptr);
  ~TdmLotePrd() override;

  TQXSQuery* qLotePrd = nullptr;
  TUpdateSQL* usLotePrd = nullptr;
  TQXSQuery* qLoteCompl = nullptr;
  TUpdateSQL* usLoteCompl = nullptr;
  TQXSQuery* qSaldos = nullptr;
  TQXSQuery* qStatus = nullptr;

  static QString MontaSQL();
  // Reopens the lots with " AND " and the condition appended when it is not blank.
  void Filtra(const QString& Condicao);
  // The next lot number of the current lot's product under the module's lot mask.
  QString ProximoNumLote();
  // The lot's rules before it is saved.
  void Valida(TDataSet* D);
  // Deletes the current lot with its complementary row, balances and stock card rows in
  // one transaction; refused while a movement item carries it or a balance is not zero.
  void ExcluiLote();
  void ReabreDetalhes();
  // Writes a complementary row being typed, in the caller's transaction.
  void GravaComplemento();

private:
  void NovoLote(TDataSet* D);
  void LoteGravado(TDataSet* D);
  void FabricacaoAlterada();
  void NovoComplemento(TDataSet* D);
  void MontaComandosComplemento();
};

extern TdmLotePrd* dmLotePrd;

// Installs the module as the lot list's and pairs the list with the lot edit form.
void RegistraLotesProduto();
