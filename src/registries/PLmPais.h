#pragma once
#include "ui/Forms.h"

class TDataSet;
class TDatabase;
class TQXSQuery;
class TQXSQueryTx;

// Countries (GPAIS), their classifications (DCLASSIFPAIS) and the links between them
// (DPAIS). One object lives for the whole run.
class TdmPais : public TDataModule {
  Q_OBJECT
public:
  explicit TdmPais(QObject* Owner = nullptr);
  ~TdmPais() override;

  TQXSQueryTx* Pais = nullptr;
  TQXSQueryTx* ClassifPais = nullptr;
  TQXSQueryTx* PaisClassif = nullptr;  // links of the current country
  TQXSQuery* LookPais = nullptr;
  TQXSQuery* LookClassifPais = nullptr;

  // Reopens the data set and goes back to the row whose Campo has the value it had.
  static void ReabreLocaliza(TDataSet* DataSet, const QString& Campo);
  // The id a new row of the table takes: the highest plus one, drawn under the lock of
  // the table's counter in the transaction that writes the row, so that two users never
  // take the same one. Tabela;Coluna: GPAIS;IDPAIS or DPAIS;IDPAISCLASSIF.
  static int NovoId(TDatabase* Db, const QString& Tabela, const QString& Coluna);
  // The id offered to a new row (the highest plus one, nothing reserved).
  static int ProximoId(TDatabase* Db, const QString& Tabela, const QString& Coluna);
};

extern TdmPais* dmPais;
