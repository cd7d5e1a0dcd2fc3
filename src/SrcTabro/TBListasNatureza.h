#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

class TClientDataSet;

// The fixed code lists of the operation natures' kinds, shown in lookups as "Codigo" and
// "Descricao".
enum class TListaNatureza {
  FlagEst,  // state, region or municipality rule
  FlagCF,  // customer/supplier rule
  FlagPrd,  // product rule
  TipoNatICMS,  // ICMS kind
  TipoIPI,  // IPI kind
  ClassifOpcCivilEntrada,
  ClassifOpcCivilSaida,
  ClassificacaoFiscal,  // tribute's fiscal classification (Portuguese installations)
  TipoTributacao,  // tribute's taxation kind
  TipoRecolhimento  // ISS payment kind
};

struct TCodigoDescricao {
  QString Codigo;
  QString Descricao;
};

// The rows in their order; the state rule reads "Distrito" in Portuguese installations.
QList<TCodigoDescricao> ListaNatureza(TListaNatureza Lista);
// Empties the dataset (fields Codigo and Descricao) and appends the rows.
void PreencheListaNatureza(TClientDataSet* DataSet, TListaNatureza Lista);
