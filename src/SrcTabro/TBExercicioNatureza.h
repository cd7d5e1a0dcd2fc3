#pragma once
#include "MDCache.h"
#include <QtCore/QDateTime>
#include <QtCore/QString>

class TDataSet;

// One fiscal year of operation natures.
class TItemExercicioNatureza : public TObject {
public:
  int ID_EXERCICIO = 0;
  int CODFILIAL = 0;  // 0 for a year of global natures
  QString DESCRICAO;
  QDateTime DATAINICIAL;
  QDateTime DATAFINAL;
  QString MASCARATABELANAT;  // read on first request
};

// The current fiscal year of natures per branch key (the branch when natures are per
// branch, else 0), loaded on first request for the reference date.
class TExercicioNatureza : public TItensList {
public:
  TExercicioNatureza() = default;

  int ChaveFilial(int CodFilial) const;
  bool ExisteExercicio(int CodFilial) const;
  // The listed year of the branch, else the year containing the reference date (the
  // working date when Forca is set or no date is kept); raises "Exercício fiscal não
  // encontrado." when there is none.
  TItemExercicioNatureza* GetExercicio(int CodFilial, bool Forca);
  TItemExercicioNatureza* GetItem(int Index) const;
  void Limpa();
  // Makes that year the current one of its branch key.
  void CarregaExercicio(int IdExercicio);
  // 0 when no year is listed for the branch.
  int GetIdExercicio(int CodFilial) const;
  // The listed year's mask, else the module's nature mask.
  QString GetMascara(int CodFilial) const;
  QString DescricaoExercicio(int CodFilial) const;

  const QDateTime& DataReferencia() const { return FDataReferencia; }
  void SetDataReferencia(const QDateTime& Data) { FDataReferencia = Data; }

private:
  int IndiceChave(int Chave) const;
  TItemExercicioNatureza* CarregaPorData(int CodFilial, const QDateTime& Data);
  int AdicionaExercicio(TDataSet* Linha);

  QDateTime FDataReferencia;
};

// The program's one list.
TExercicioNatureza* ExercicioNatureza();
// The year's nature-code mask, read once (a NULL mask gives the module's one).
QString GetMascaraNatureza(TItemExercicioNatureza* Item);
