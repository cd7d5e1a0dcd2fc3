#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>

class TQXSQuery;
class TQXSUpdateSQL;

// The queries of the profile form's "Aprovações" page: the profile's approval rules per
// process and movement type, held in the cache until the profile is saved, and the rules
// of the processes decided without a type.
class TdmPermisMD : public TDataModule {
  Q_OBJECT
public:
  explicit TdmPermisMD(QObject* Owner = nullptr);
  ~TdmPermisMD() override;

  TQXSQuery* qTmvPerfilProc;
  TQXSUpdateSQL* updTmvPerfilProc;
  TQXSQuery* qProcesso;
  TQXSQuery* qTmvLookUp;
  TQXSQuery* qFormula;
  TQXSQuery* qPerfilProcesso;
  TQXSUpdateSQL* updPerfilProcesso;
  TQXSQuery* qProcessoSemTMV;
  TQXSQuery* qFormulProcSemTMV;

  // The profile whose rules the detail queries read.
  QString Perfil;
  // The process whose rules show (-1: none); new rules take it.
  int Processo = -1;
  void FiltraProcesso(int IdProcesso);
  // Closes and reopens both detail queries for the profile.
  void AbrePerfil(const QString& CodPerfil);
  // Writes the pending rule changes; a failure discards them and is raised again.
  void GravaRegras();
  void DescartaRegras();
  bool RegrasPendentes() const;
  // The message of a rule row with empty fields (empty: none).
  static QString CamposVazios(TDataSet* Regra);

  // Runs before a rule row is inserted, changed or deleted (the profile into edit).
  std::function<void()> AntesDeAlterar;
};

extern TdmPermisMD* dmPermisMD;
