#pragma once
#include "MDdmFab.h"

// The module's manufacturers: the country decides the taxpayer-number check, and
// manufacturers are copied to another company with the classification values they name.
class TdmMDFab : public TdmFab {
  Q_OBJECT
public:
  explicit TdmMDFab(QObject* Owner = nullptr);
  ~TdmMDFab() override;

  // The current manufacturer, or all, to company Para; refused before anything is written
  // when the manufacturer or classification masks differ there. Each manufacturer goes
  // with its classification values, all or nothing; a failure is shown with its cause and
  // the others go on. Answers the number of failures.
  int CopiaFabricantes(int Para, bool Todos, bool Sobrescreve);
};

extern TdmMDFab* dmMDFab;
