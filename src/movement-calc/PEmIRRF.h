#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSClientDataSet;
class TQXSDataSetProvider;
class TQXSQuery;

// The income-tax revenue codes (FIRRF) through a provider and a client dataset over the
// session's connection.
class TfPEmIRRF : public TDataModule {
  Q_OBJECT
public:
  explicit TfPEmIRRF(QObject* Owner = nullptr);
  ~TfPEmIRRF() override;

  TQXSQuery* qIRRF = nullptr;
  TQXSDataSetProvider* provIRRF = nullptr;
  TQXSClientDataSet* cdsIRRF = nullptr;
  // PESSOAFISOUJUR of the current row as it was read.
  QString AplicavelEmAtual;

  // The category of a row was narrowed: it had one, it changed, and the new one is not "A".
  static bool AplicavelEmRestringido(const QString& Antigo, const QString& Novo);
  // Rules of a row before it is written.
  static void ValidaLinha(TDataSet* Delta, int UpdateKind);
  // Refuses a narrowed category of a code some record already uses.
  static void VerificaCategoria(const QString& CodReceita);
};

extern TfPEmIRRF* fPEmIRRF;
