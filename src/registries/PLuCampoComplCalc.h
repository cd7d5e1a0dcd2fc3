#pragma once
#include "db/DbTypes.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>
#include <vector>

class TDataSet;
class TQXSQuery;
class TQXSDBGrid;

// One complementary field of a list.
struct TCalcField {
  QString Descricao;
  TFieldType DataType = ftUnknown;
  int Size = 0;
};

// The complementary fields of a complement table as calculated fields of a list ("_cpl"):
// the value query is prepared once, and each calculation sets its keys and reads one row.
class TCampoComplementarCalc {
public:
  TCampoComplementarCalc(int Coligada, const QString& Tabela, QChar Sistema, const QStringList& Chaves);
  ~TCampoComplementarCalc();
  TCampoComplementarCalc(const TCampoComplementarCalc&) = delete;
  TCampoComplementarCalc& operator=(const TCampoComplementarCalc&) = delete;

  int Count() const { return int(FCampos.size()); }
  QString NomeColuna(int Index) const { return FCampos.at(Index).first; }
  const TCalcField& Campo(int Index) const { return FCampos.at(Index).second; }
  QString NomeCampoCalc(int Index) const;
  void CriaCamposCalc(TDataSet* DataSet);
  void CalculaCampos(TDataSet* DataSet, const QVariantList& Chaves);
  void AdicionaColunas(TQXSDBGrid* Grid);
  // The statement of the value query.
  QString TextoConsulta() const;

private:
  QChar FSistema;
  int FColigada;
  QString FTabela;
  std::vector<std::pair<QString, TCalcField>> FCampos;
  std::unique_ptr<TQXSQuery> FConsulta;
};

bool RecriaCamposPersistentes(TDataSet* Query);
bool AdicionaCampoCalculado(TDataSet* Query, const QString& Nome, TFieldType Tipo, int Tamanho);
void AdicionaCampoIcone(TDataSet* Query);
void CriaCamposDasDefinicoes(TDataSet* DataSet);
void AdicionaCampo(TDataSet* DataSet, const QString& Nome, TFieldType Tipo, int Tamanho, TFieldKind Kind);
