#pragma once
#include "ui/Forms.h"

class TClientDataSet;
class TDataSet;
class TQXSQuery;

// The stock locations of the current company (TLOC) with the branch's name and the stock
// band's name.
class TdmLoc : public TDataModule {
  Q_OBJECT
public:
  explicit TdmLoc(QObject* Owner = nullptr);
  ~TdmLoc() override;

  TQXSQuery* TLoc = nullptr;
  TQXSQuery* LookFilial = nullptr;
  TClientDataSet* LookFaixa = nullptr;
  bool SomenteLeitura = false;

  // Opens the locations once, read-only when the user's permission says so.
  void Abre();
  void TLocNewRecord(TDataSet* DataSet);
  void TLocBeforeOpen(TDataSet* DataSet);
  void LookFilialBeforeOpen(TDataSet* DataSet);
};

extern TdmLoc* dmLoc;
// The caption with " [Somente Leitura]" while the locations are read-only.
QString TituloLocais(const QString& Titulo);
