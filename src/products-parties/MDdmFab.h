#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>

class TDataSet;
class TQXSQuery;

// The manufacturers of the current company (TFAB) and the company's code mask for them.
class TdmFab : public TDataModule {
  Q_OBJECT
public:
  explicit TdmFab(QObject* Owner = nullptr);
  ~TdmFab() override;

  TQXSQuery* TFab = nullptr;
  TQXSQuery* qPar = nullptr;

  void Abre();
  // MASCFABRIC of the current company.
  QString MascaraFabricante();
};

extern TdmFab* dmFab;
