#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;
class TQXSWorkTable;
class TQXSClientDataSet;

// The lookup datasets shared by the forms of every subsystem. Queries run on the
// database "ZOVIZER"; those of one company take CODCOLIGADA from the company dataset
// given to SetColigada.
class TdmQXSDataLkp : public TDataModule {
  Q_OBJECT
public:
  explicit TdmQXSDataLkp(QObject* Owner = nullptr);
  ~TdmQXSDataLkp() override;

  // The company dataset of the framework's data module (master of the company queries).
  void SetColigada(TDataSet* Coligada);

  TQXSWorkTable* TipoAgenciaLkp;
  TQXSQuery* LookGFilial;
  TQXSQuery* LookGCCusto;
  TQXSQuery* LookGMoeda;
  TQXSQuery* LookGDepto;
  TQXSQuery* LookGEtd;
  TQXSQuery* LookPCargo;
  TQXSQuery* LookEProfiss;
  TQXSQuery* LookGFormula;
  TQXSQuery* LookGUsuario;
  TQXSQuery* LookETabOcup;
  TQXSQuery* LookTUnd;
  TQXSQuery* LookTVen;
  TQXSQuery* LookTTra;
  TQXSQuery* LookFBan;
  TQXSQuery* LookTipoFeriado;
  // Employment links (CODCLIENTE, DESCRICAO).
  TQXSQuery* LookPCodVinculo;
  TQXSClientDataSet* LookTabelasFiltro;
  TQXSWorkTable* LookSimNao;
  TQXSQuery* LookGColigada;
  TQXSQuery* LookGrupoRel;
  TQXSQuery* LookGCalendario;

private:
  TQXSQuery* NewQuery(const char* Name, const QStringList& SQL, bool Master);
  QList<TQXSQuery*> FMasterQueries;
};

// The program's lookup data module (created at start-up).
extern TdmQXSDataLkp* dmQXSDataLkp;
