#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>

class TDataSet;
class TField;
class TQXSQuery;

// The quotations of the currencies (GCOTACAO) as their registry reads and writes them.
// FATOR is stored as the quotation times 10 to the currency's decimal places; the field
// shows and takes the quotation itself. Belongs to the current company.
class Tdmcotamoeda : public TDataModule {
  Q_OBJECT
public:
  explicit Tdmcotamoeda(QObject* Owner = nullptr);
  ~Tdmcotamoeda() override;

  TQXSQuery* qcotacao = nullptr;

  // The query's text without a condition.
  static QString TextoBase();
  // Reopens the quotations with the condition (empty: all of them).
  void Filtra(const QString& Condicao);
  // The decimal places of the currency (0 for one GMOEDA does not hold).
  int CasasDecimais(const QString& Simbolo);

private:
  void FatorGetText(TField* F, QString& Text, bool DisplayText);
  void FatorSetText(TField* F, const QString& Text);
  void AjustaFator(TDataSet* D);
  QHash<QString, int> FCasas;
  // the quotation typed for the row being edited, kept while its currency may change
  bool FDigitado = false;
  long double FValor = 0;
};

extern Tdmcotamoeda* dmcotamoeda;
