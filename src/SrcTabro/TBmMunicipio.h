#pragma once
#include "ui/Forms.h"

class TDataSet;
class TField;
class TQXSQuery;

// Municipalities (GMUNICIPIO) and the states they lie in. Changes are taken only in
// Portugal; elsewhere the rows are read-only.
class TdmMunicipio : public TDataModule {
  Q_OBJECT
public:
  explicit TdmMunicipio(QObject* Owner = nullptr);
  ~TdmMunicipio() override;

  TQXSQuery* qMunicipio = nullptr;
  TQXSQuery* LookEstado = nullptr;  // CODETD, NOME of GETD

  // The code or state of a municipality: present and not blank, else the field's label
  // followed by " nulo Inválido" (the focus goes to the field).
  static void ValidaCampo(TField* Campo);
};

extern TdmMunicipio* dmMunicipio;
