#pragma once
// The holders the record-copy routines save a dataset's handlers and settings in live
// with those routines; the module uses the same classes.
#include "MDCache.h"
#include "QXSDataSetState.h"
#include "core/StringList.h"
#include <QtCore/QHash>
#include <QtCore/QVariant>
#include <functional>

// A list keyed by several values; the key is each value as text followed by the
// separator (the character 1). Keys are found whatever the letter case. The objects are
// freed by LiberaTodos only.
class TObjectList : public TStringList {
public:
  TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  virtual ~TObjectList() = default;

  int AddObjectChave(const QVariantList& Valores, TObject* Objeto);
  int IndexOfChave(const QVariantList& Valores) const;
  // An absent key raises the list-index error.
  TObject* GetObjectChave(const QVariantList& Valores) const;
  // The key split back into texts; the last element is the empty one after the last
  // separator.
  QStringList GetValoresChave(int Indice) const;
  QString GetValorChave(int Indice, int N) const;
  int NumValoresChave(int Indice) const;
  // The highest entry whose value N is Valor; -1 when none.
  int IndexOfParteChave(const QString& Valor, int N) const;
  bool Vazia() const { return Count() == 0; }
  // Frees every object, last to first, and empties the list.
  void LiberaTodos();
  virtual void Alterado() {}

  QChar Separador = QChar(1);

private:
  QString Chave(const QVariantList& Valores) const;
};

// A customer or supplier carried in a selection list.
class TCFO : public TObject {
public:
  TCFO(int CodColigada, const QString& CodCFO) : CodColigada(CodColigada), CodCFO(CodCFO) {}
  int CodColigada;
  QString CodCFO;
};

class TSelectionList;
using TSelectionListEvent = std::function<void(TSelectionList* Sender)>;

// Selected keys, unsorted, each perhaps with a TCFO the list does not free. Texts are
// compared exactly.
class TSelectionList : public TStringList {
public:
  bool Find(const QString& Texto, int& Indice) const;
  bool Existe(const QString& Texto) const;
  // Appends a text not yet present, then raises OnAfterAdd and OnChange (10).
  void AddSelecao(const QString& Texto, TCFO* CFO = nullptr);
  // Empties the list, then raises OnAfterClear and OnChange (30).
  void Limpa();

  std::function<void(TSelectionList* Sender, int Codigo)> OnChange;
  TSelectionListEvent OnAfterAdd, OnAfterRemove, OnAfterClear;

private:
  // First position of each text, made again when the list changed behind it.
  mutable QHash<QString, int> FIndice;
  mutable quint64 FVersaoIndice = ~quint64(0);
};

// What a movement's items hold of one product: its lots, serial numbers and grid entries.
class TPrdItemMov : public TObject {
public:
  explicit TPrdItemMov(int IdPrd) : IdPrd(IdPrd) {}
  ~TPrdItemMov() override;
  TPrdItemMov(const TPrdItemMov&) = delete;
  TPrdItemMov& operator=(const TPrdItemMov&) = delete;

  void AdicionaLote(int IdLote);
  void AdicionaNumSerie(const QString& NumSerie);
  void AdicionaGrade(const QString& CodGrade, int Sequencia);
  bool TemLote(int IdLote) const;
  bool TemNumSerie(const QString& NumSerie) const;
  bool TemGrade(const QString& CodGrade, int Sequencia) const;

  const int IdPrd;
  TStringList Lotes;
  TStringList NumSeries;
  TObjectList Grades;
};
