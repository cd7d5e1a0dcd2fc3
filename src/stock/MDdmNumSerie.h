#pragma once
#include "ui/Forms.h"

class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// The serial numbers of one product (TNUMSERIE) for the product form and the serial-number
// edit form: each number's place, lot, reservation and the state of its ten balances.
class TdmNumSerie : public TDataModule {
  Q_OBJECT
public:
  explicit TdmNumSerie(QObject* Owner = nullptr);
  ~TdmNumSerie() override;

  TQXSQuery* qNumSerie = nullptr;
  TUpdateSQL* usNumSerie = nullptr;
  TQXSQuery* qLotes = nullptr;
  TQXSQuery* qFiliais = nullptr;

  int IdPrd = -1;
  QString Mascara;
  bool UsaLote = false;

  // Keeps the product, whether it is lot-controlled and its mask, and reopens the numbers.
  void Abre(int IdPrd, bool UsaLote, const QString& Mascara);
  QString GetOrdem() const;
  // Another order of the numbers; a failure puts the old one back and raises nothing.
  void SetOrdem(const QString& Colunas);
  // The reservation of the current number in a message box.
  void VerEntidades();

private:
  QString SQLNumSerie() const;
  void AntesDeGravar(TDataSet* D);
  void Gravado(TDataSet* D);
  void AntesDeExcluir(TDataSet* D);
  QString FOrdem;
  bool FNovo = false;
};

extern TdmNumSerie* dmNumSerie;

// Installs the module as the product form's serial-number service.
void RegistraNumSeries();
