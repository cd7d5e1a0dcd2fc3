#pragma once
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>

class TDataSet;
class TField;
class TQXSQuery;

// The rows of a movement type that name the formulas of its calculation: the type row,
// its item-type row and its movement-level and item-level tax rows.
class TTipoMovimento {
public:
  // Opens the type of the current company by code; its queries are freed with it.
  explicit TTipoMovimento(const QString& CodTmv);
  // Over datasets the caller keeps open; the tax datasets are walked from their first row.
  TTipoMovimento(TDataSet* Tipo, TDataSet* Item, TDataSet* TributosMov, TDataSet* TributosItem);
  ~TTipoMovimento();

  // The field of the type row, else of the item-type row; raises when neither has it.
  TField* Campo(const QString& Nome) const;
  QString CodTmv() const;
  const QStringList& FormulasTributosMov() const { return FTributosMov; }
  const QStringList& FormulasTributosItem() const { return FTributosItem; }

private:
  void LeTributos();

  std::unique_ptr<TQXSQuery> FQTipo, FQItem, FQTrbMov, FQTrbItem;
  TDataSet* FTipo = nullptr;
  TDataSet* FItem = nullptr;
  TDataSet* FTrbMov = nullptr;
  TDataSet* FTrbItem = nullptr;
  QStringList FTributosMov, FTributosItem;
};

// Formula texts read token by token.
class TParseFormula {
public:
  // The handle of a new entry whose reading starts at its first character.
  int Adiciona(const QString& Texto);
  // The next token of the entry; empty at its end.
  QString ProximoToken(int Handle);

private:
  QStringList FTextos;
  QList<int> FPosicoes;
};

// Checks that the formulas of a type read no value before the calculator makes it final,
// in either of the two orders of the item taxes; raises "Referência circular nas fórmulas: ".
class TConfereCalculo {
public:
  explicit TConfereCalculo(TTipoMovimento* Tipo) : FTipo(Tipo) {}
  QString CodigoSubstituto;
  QString TextoSubstituto;

  void Executa();
  bool ValoresMovimentoFixos() const;

private:
  void CarregaNiveis(int NivelTributosItem);
  void ConfereFormula(const QString& Codigo, bool LimpaVisitadas, int Passo);
  void Confere(const QString& Titulo, const QString& Codigo, int Passo);
  void ConfereLista(const QString& Titulo, const QStringList& Codigos, int Passo);
  QString CodigoTipo(const char* Campo) const;
  void PrimeiraOrdem();
  void SegundaOrdem();

  TTipoMovimento* FTipo;
  int FFalhas = 0;
  bool FListagem = false;
  bool FErro = false;
  QStringList FVisitadas;
  QHash<QString, int> FNiveis;
  QStringList FLinhas;
  QString FTitulo;
  TParseFormula FParse;
};

// The check on rows the caller has open; raises on failure.
void ConfereCalculoDataSets(TDataSet* Tipo, TDataSet* Item, TDataSet* TributosMov, TDataSet* TributosItem);
// The check on the stored type of the current company; the override text stands for the
// formula of the override code. Raises on failure.
void ConfereCalculoTipo(const QString& CodTmv, const QString& CodigoSubstituto = QString(),
                        const QString& TextoSubstituto = QString());
// Runs the check for every row of the query (field CODTMV); the failures are gathered in
// Relatorio (empty when none failed), also written to "LogMDCalculo.txt" when GravaLog is set.
void ConfereCalculoTipos(TDataSet* Tipos, bool GravaLog, const QString& CodigoSubstituto, QString& Relatorio,
                         const QString& TextoSubstituto = QString());
