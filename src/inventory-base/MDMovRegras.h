#pragma once
#include "MDCacheTMV.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "QXSDataSetState.h"
#include <QtCore/QString>

// Reads of a movement type's columns as the header and item rules use them.
class TRegraTMV {
public:
  explicit TRegraTMV(const TTMV* Tmv) : FTmv(Tmv) {}

  const TTMV* Tmv() const { return FTmv; }
  QString Texto(const char* Coluna) const { return Item(Coluna)->GetAsString(); }
  int Inteiro(const char* Coluna) const { return Item(Coluna)->GetAsInteger(); }
  // A switch: an integer other than 0; a text holding such a number.
  bool Ligado(const char* Coluna) const
  {
    const TTMVItem* i = Item(Coluna);
    if (dynamic_cast<const TTMVItemString*>(i)) {
      bool ok = false;
      const int v = i->GetAsString().trimmed().toInt(&ok);
      return ok && v != 0;
    }
    return i->GetAsBoolean();
  }
  // The column holds "E", "M", "G" or "O".
  bool Usado(const char* Coluna) const { return FTmv->CampoEditavel(QLatin1String(Coluna)); }
  bool Igual(const char* Coluna, const char* Valor) const { return Texto(Coluna) == QLatin1String(Valor); }
  // "E" or "M".
  bool EditaOuMostra(const char* Coluna) const
  {
    const QString v = Texto(Coluna);
    return v == QLatin1String("E") || v == QLatin1String("M");
  }
  // The type holds a value: not NULL, and for a text column not empty.
  bool Preenchido(const char* Coluna) const
  {
    const TTMVItem* i = Item(Coluna);
    if (i->Nulo())
      return false;
    return !dynamic_cast<const TTMVItemString*>(i) || !i->GetAsString().isEmpty();
  }
  bool Familia(const char* Prefixo) const { return FTmv->GetPrefixoCodigo() == QLatin1String(Prefixo); }

private:
  const TTMVItem* Item(const char* Coluna) const { return FTmv->Campo(QLatin1String(Coluna)); }
  const TTMV* FTmv;
};

// A field of a movement dataset; a missing field raises the dataset's error.
inline TField* CampoMov(TDataSet* DataSet, const QString& Nome) { return DataSet->FieldByName(Nome); }

// Controls of a dataset disabled while the object lives.
class TControlesDesligados {
public:
  explicit TControlesDesligados(TDataSet* DataSet) : FDataSet(DataSet) { FDataSet->DisableControls(); }
  ~TControlesDesligados() { FDataSet->EnableControls(); }
  TControlesDesligados(const TControlesDesligados&) = delete;
  TControlesDesligados& operator=(const TControlesDesligados&) = delete;

private:
  TDataSet* FDataSet;
};

// Read-only flags of every field of a dataset lifted while the object lives.
class TSemSomenteLeitura {
public:
  explicit TSemSomenteLeitura(TDataSet* DataSet) : FDataSet(DataSet) { SaveFieldsReadOnly(DataSet, FFlags); }
  ~TSemSomenteLeitura() { RestoreFieldsReadOnly(FDataSet, FFlags); }
  TSemSomenteLeitura(const TSemSomenteLeitura&) = delete;
  TSemSomenteLeitura& operator=(const TSemSomenteLeitura&) = delete;

private:
  TDataSet* FDataSet;
  TStatusReadOnly FFlags;
};
