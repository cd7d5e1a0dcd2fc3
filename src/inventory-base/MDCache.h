#pragma once
#include "MDDadosApp.h"
#include "core/StringList.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class IPlenorbContext;
class TDataSet;
class TField;
struct TColumnInfo;
class TPlenorbContext;
class TValuesList;

// A string list whose entries own their objects.
class TItensList : public TStringList {
public:
  TItensList() = default;
  TItensList(const TItensList&) = delete;
  TItensList& operator=(const TItensList&) = delete;
  virtual ~TItensList();
};

// Frees the object of every entry, first to last; the entries stay, without objects.
void LiberaObjetosLista(TStringList& List);
// Frees the object of entry Index and deletes the entry.
void LiberaObjetoIndice(TStringList& List, int Index);

class TCacheItem;
// What a cache list creates on a miss: an item for a company, a context text and a key.
using TCacheItemClass =
    std::function<std::unique_ptr<TCacheItem>(int CodColigada, const QString& Contexto, const QString& Chave)>;

template <class T> TCacheItemClass CacheItemClass()
{
  return [](int CodColigada, const QString& Contexto, const QString& Chave) -> std::unique_ptr<TCacheItem> {
    return std::make_unique<T>(CodColigada, Contexto, Chave);
  };
}

// One item loaded from the database for a company and a key. Carrega copies what it
// needs into the item's own fields; the query it opened is freed after the load.
class TCacheItem : public TMdDBTempServices {
public:
  TCacheItem(int CodColigada, const QString& Contexto, const QString& Chave);
  ~TCacheItem() override;

  // A new item of the class, Inicializa done.
  static std::unique_ptr<TCacheItem> Cria(const TCacheItemClass& Classe, int CodColigada, const QString& Contexto,
                                          const QString& Chave);

  const QString& Chave() const { return FChave; }
  int CodColigada() const { return FCodColigada; }
  // The key as a whole number; a key that is not one raises EConvertError.
  int GetCodigoInt() const;

  virtual void Carrega() = 0;
  virtual void Inicializa() {}

  // Opens the query into the item's dataset; no row aborts silently.
  void AbreConsulta(const QString& SQL, const QVariantList& Values);
  // The dataset of the last query opened by the load; nullptr outside a load.
  TDataSet* Consulta() const { return FDataSet.get(); }
  // The field of the item's dataset; nullptr without a dataset.
  TField* FieldByName(const QString& Name) const;
  void LiberaConsulta();
  // The statement's rows with its columns as the engine describes them, read by the query
  // the database service makes for it (the same text and values its opening sends), without
  // opening it: no field objects and no records. False when the service's query is not one
  // whose statement can be read so.
  bool LeLinhas(const QString& SQL, const QVariantList& Values, QList<TColumnInfo>& Colunas,
                QList<QVariantList>& Linhas);
  // The statement's first row, read as LeLinhas reads; no row aborts silently, as the
  // dataset's opening does. False as LeLinhas, or when the row is not as wide as its columns.
  bool LePrimeiraLinha(const QString& SQL, const QVariantList& Values, QList<TColumnInfo>& Colunas,
                       QVariantList& Linha);

  // A stale item is loaded again when next asked for.
  bool Vencido() const { return FVencido; }
  void SetVencido(bool Valor) { FVencido = Valor; }

private:
  std::unique_ptr<TDataSet> FDataSet;
  bool FVencido = false;
  QString FChave;
  int FCodColigada;
};

// The items loaded so far, each under the company, the character 1 and its key (compared
// ignoring letter case). The list's context gives its current company.
class TCacheList : public TItensList {
public:
  TCacheList(TCacheItemClass ItemClass, const QString& Contexto);
  ~TCacheList() override;

  // The item, loaded on first use; nullptr for an empty key or a key without a row
  // (nothing is kept then, so the next request loads again). Any other failure of the
  // load (database error, unmapped column ...) reaches the caller, nothing kept.
  TCacheItem* GetItemColigada(int CodColigada, const QString& Chave);
  TCacheItem* GetItem(const QString& Chave);
  TCacheItem* GetItemInt(int Chave);
  bool Vazia() const { return Count() == 0; }
  // Frees every item and empties the list.
  void Limpa();
  // Marks the item of the company and key stale, when loaded: it is loaded again on its next
  // request, in place (a key whose row is gone is then dropped from the list).
  void Vence(int CodColigada, const QString& Chave);
  // The same for the list's current company.
  void VenceItem(const QString& Chave);
  // Loads the keys of the current company not loaded yet or stale, in one go where the list
  // loads several at once; keys without a row are left for their own request.
  void CarregaVarios(const QStringList& Chaves);
  QString GetContexto() const;
  // A different text gives the list a new context; loaded items stay.
  void SetContexto(const QString& Contexto);
  // Re-points the list at the session's context when its text changed.
  void SegueContextoGlobal();

protected:
  // Loads several stale items of one company and one connection again in one go, marking
  // none; the items it left out (rows not found) are loaded alone. Nothing by default.
  virtual QList<TCacheItem*> RecarregaVarios(const QList<TCacheItem*>& Itens);

private:
  TCacheItem* Procura(int CodColigada, const QString& Chave) const;
  // Loads a stale item again; nullptr (the item dropped) when its row is gone.
  TCacheItem* Recarrega(int CodColigada, TCacheItem* Item);
  // Loads the stale items that share Item's company and connection, Item among them, where
  // the list loads several at once.
  void RecarregaVencidos(int CodColigada, TCacheItem* Item);
  // Loads Itens together and marks the ones loaded as fresh; none when the load fails (each
  // is then loaded, and fails, on its own request).
  QList<TCacheItem*> CarregaJuntos(int CodColigada, const QList<TCacheItem*>& Itens);

  TCacheItemClass FItemClass;
  std::unique_ptr<TPlenorbContext> FContexto;
  bool FTemColigada = false;
  int FCodColigada = 0;
  // The items by company and key (upper case), beside the entries of the list.
  QHash<int, QHash<QString, TCacheItem*>> FIndice;
  // The keys (upper case) of the items marked stale, by company.
  QHash<int, QSet<QString>> FVencidos;
  // The session's context as last seen, to tell a change without building its text.
  std::shared_ptr<IPlenorbContext> FGlobal;
  const TValuesList* FGlobalLinhas = nullptr;
  QStringList FLinhas;
};

// The cache lists registered so far, in registration order.
const QList<TCacheList*>& ListaCaches();
void RegistraCache(TCacheList* List);
// Empties every registered list.
void LimpaCaches();
// Counts the emptyings of cache lists: an item pointer kept with the count it was found at
// is still loaded while the count is unchanged.
quint64 GeracaoCaches();
// Counts the items the cache lists loaded from the database, each load again included.
quint64 CargasCaches();

// The text of the session's context (empty while there is none).
QString ContextoGlobalAtual();

// The program's list of class L in Slot: created on the session's context text and
// registered on first use, re-pointed at the session's context when it changed.
template <class L> L* ObtemCacheGlobal(std::unique_ptr<L>& Slot, TCacheItemClass ItemClass)
{
  if (Slot) {
    Slot->SegueContextoGlobal();
    return Slot.get();
  }
  Slot = std::make_unique<L>(std::move(ItemClass), ContextoGlobalAtual());
  Slot->SegueContextoGlobal();
  RegistraCache(Slot.get());
  return Slot.get();
}
