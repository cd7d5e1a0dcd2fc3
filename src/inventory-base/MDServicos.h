#pragma once
#include "MDDadosApp.h"
#include <QtCore/QString>
#include <memory>

class TCacheParGerais;
class TCacheParItemGerais;
class TCacheTMV;
class TDatabase;
class TTMV;

// A module service with the general parameters of its own company (the one its context
// names), in a list of its own that no company change empties.
class TMdDBServices : public TMdDBTempServices {
public:
  TMdDBServices(const QString& Contexto, TDatabase* Connection);
  ~TMdDBServices() override;

  // The parameters of the service's company; nullptr when they have no row.
  TCacheParItemGerais* GetParametros();

protected:
  // Builds the private caches; runs once per object, before the first use of them.
  virtual void Inicializa();
  void GaranteInicializado();

private:
  std::unique_ptr<TCacheParGerais> FParametros;
  bool FInicializado = false;
};

// A module service working on movements of one type at a time: also keeps the movement
// types of its company.
class TDBServicesMovimento : public TMdDBServices {
public:
  TDBServicesMovimento(const QString& Contexto, TDatabase* Connection);
  ~TDBServicesMovimento() override;

  // Makes the code current when it differs from the one held.
  virtual void AtribuiTexto(const QString& CodTmv);
  const QString& CodTmv() const { return FCodTmv; }
  // The current type of the service's company; nullptr without a code or a row.
  TTMV* GetTMV();

protected:
  void Inicializa() override;

private:
  std::unique_ptr<TCacheTMV> FTMV;
  QString FCodTmv;
};
