/*
 * Keeps items loaded from the database in memory, filed by company and key, so that a repeated
 * request needs no query. A request ends in GetItemColigada: a fresh item found in the index is
 * returned as it is, a stale one is loaded again in place, and an unknown key gets a new item,
 * kept only once its load succeeds. The list entries own the items, while FIndice and FVencidos
 * refer to them by upper-case key, so the three have to change together. Dropping items moves a
 * program-wide counter, by which holders of item pointers know to look them up again.
 */
#include "MDCache.h"
#include "QXSContext.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "QXSBDE.h"

TItensList::~TItensList() { LiberaObjetosLista(*this); }

// The slot is set to null before its object is deleted, so a destructor that reaches the list
// finds no pointer to an object being freed.
void LiberaObjetosLista(TStringList& List)
{
  for (int i = 0; i < List.Count(); ++i) {
    TObject* o = List.Objects(i);
    List.PutObject(i, nullptr);
    delete o;
  }
}

void LiberaObjetoIndice(TStringList& List, int Index)
{
  TObject* o = List.Objects(Index);
  List.Delete(Index);
  delete o;
}

// ---- TCacheItem ----

TCacheItem::TCacheItem(int CodColigada, const QString& Contexto, const QString& Chave)
    : TMdDBTempServices(Contexto), FChave(Chave), FCodColigada(CodColigada)
{}

TCacheItem::~TCacheItem() = default;

// Inicializa runs here and not in the constructor, because a virtual call made while the base is
// being built would not reach the derived class.
std::unique_ptr<TCacheItem> TCacheItem::Cria(const TCacheItemClass& Classe, int CodColigada, const QString& Contexto,
                                             const QString& Chave)
{
  std::unique_ptr<TCacheItem> item = Classe(CodColigada, Contexto, Chave);
  item->Inicializa();
  return item;
}

// Blanks around the number are accepted: " 12 " gives 12, while "12a" raises. During a first load
// GetItemColigada turns that error into nullptr.
int TCacheItem::GetCodigoInt() const
{
  bool ok = false;
  const int v = FChave.trimmed().toInt(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(FChave));
  return v;
}

void TCacheItem::AbreConsulta(const QString& SQL, const QVariantList& Values)
{
  // The previous dataset goes first, so a failed opening leaves the item without one and not with
  // rows of an older query.
  FDataSet.reset();
  FDataSet = AbreSQL(SQL, Values, false);
  if (FDataSet->IsEmpty()) {
    FDataSet.reset();
    Abort();
  }
}

TField* TCacheItem::FieldByName(const QString& Name) const { return FDataSet ? FDataSet->FieldByName(Name) : nullptr; }

void TCacheItem::LiberaConsulta() { FDataSet.reset(); }

bool TCacheItem::LeLinhas(const QString& SQL, const QVariantList& Values, QList<TColumnInfo>& Colunas,
                          QList<QVariantList>& Linhas)
{
  const std::unique_ptr<TDataSet> ds = GetDBServices()->CreateQueryParams(SQL, Values, false);
  auto* q = qobject_cast<TQuery*>(ds.get());
  if (!q)
    return false;
  QString sql;
  // Only the first n parameters belong to the statement text returned in sql, so only those are
  // passed to the cursor.
  const qsizetype n = q->StatementForValues(sql);
  QList<TSqlValue> valores;
  valores.reserve(n);
  for (qsizetype i = 0; i < n; ++i)
    valores << q->Params()->Items(int(i))->SqlValue();
  const std::unique_ptr<TSqlCursor> cursor = q->Database()->OpenCursor(sql, valores);
  Colunas = cursor->Columns();
  Linhas.clear();
  while (cursor->Fetch(64, Linhas)) {
  }
  return true;
}

// Every row is fetched before the first is taken, so this suits statements that return one row or
// few.
bool TCacheItem::LePrimeiraLinha(const QString& SQL, const QVariantList& Values, QList<TColumnInfo>& Colunas,
                                 QVariantList& Linha)
{
  QList<QVariantList> linhas;
  if (!LeLinhas(SQL, Values, Colunas, linhas))
    return false;
  if (linhas.isEmpty())
    Abort();
  Linha = linhas.first();
  return Linha.size() == Colunas.size();
}

// ---- TCacheList ----

namespace {

// Keys are compared without regard to letter case: the index holds them upper case.
QString ChaveIndice(const QString& Chave) { return Chave.toUpper(); }

}  // namespace

TCacheList::TCacheList(TCacheItemClass ItemClass, const QString& Contexto) : FItemClass(std::move(ItemClass))
{
  SetContexto(Contexto);
}

namespace {

quint64 CacheGeracao = 0;
quint64 CacheCargas = 0;

}  // namespace

quint64 GeracaoCaches() { return CacheGeracao; }

quint64 CargasCaches() { return CacheCargas; }

// the items go with the list
TCacheList::~TCacheList() { ++CacheGeracao; }

// The exact key is tried first, then its upper-case form: "ab1" misses once and then finds "AB1".
// Stale items are returned too, so callers test Vencido themselves.
TCacheItem* TCacheList::Procura(int CodColigada, const QString& Chave) const
{
  const auto c = FIndice.constFind(CodColigada);
  if (c == FIndice.cend())
    return nullptr;
  // keys are mostly upper case already: no copy then
  if (TCacheItem* item = c->value(Chave))
    return item;
  return c->value(ChaveIndice(Chave));
}

TCacheItem* TCacheList::GetItemColigada(int CodColigada, const QString& Chave)
{
  if (Chave.isEmpty())
    return nullptr;
  if (TCacheItem* found = Procura(CodColigada, Chave)) {
    if (!found->Vencido())
      return found;
    // This may refresh several stale items in one go, found among them. If it was left out it is
    // still stale, and is then loaded alone.
    RecarregaVencidos(CodColigada, found);
    return found->Vencido() ? Recarrega(CodColigada, found) : found;
  }

  std::unique_ptr<TCacheItem> item;
  try {
    item = TCacheItem::Cria(FItemClass, CodColigada, GetContexto(), Chave);
    ++CacheCargas;
    item->Carrega();
    item->LiberaConsulta();
  } catch (const EAbort&) {
    return nullptr;  // no row for the key
  } catch (const EConvertError&) {
    return nullptr;  // a key that cannot name a row
  }
  // Reached only after a complete load; until then the unique_ptr frees the item on any exception.
  // The list takes ownership and the index keeps a plain pointer.
  TCacheItem* result = item.get();
  AddObject(QString::number(CodColigada) + QChar(1) + Chave, item.release());
  FIndice[CodColigada].insert(ChaveIndice(Chave), result);
  return result;
}

// The item is not freed, so pointers to it stay valid until its next request. A key that is not
// loaded is ignored, since its first request reads the database anyway.
void TCacheList::Vence(int CodColigada, const QString& Chave)
{
  if (TCacheItem* item = Procura(CodColigada, Chave)) {
    item->SetVencido(true);
    FVencidos[CodColigada].insert(ChaveIndice(item->Chave()));
  }
}

void TCacheList::VenceItem(const QString& Chave)
{
  Vence(FTemColigada ? FCodColigada : FContexto->GetCodColigada(), Chave);
}

QList<TCacheItem*> TCacheList::RecarregaVarios(const QList<TCacheItem*>&) { return {}; }

void TCacheList::CarregaVarios(const QStringList& Chaves)
{
  const int coligada = FTemColigada ? FCodColigada : FContexto->GetCodColigada();
  std::vector<std::unique_ptr<TCacheItem>> novos;
  // itens mixes stale items with new, still empty ones. For keys "1", "1", "2" with "2" loaded and
  // fresh, it ends up holding one item, and the method returns without a query.
  QList<TCacheItem*> itens;
  QSet<QString> vistas;
  for (const QString& chave : Chaves) {
    if (chave.isEmpty())
      continue;
    const QString indice = ChaveIndice(chave);
    if (vistas.contains(indice))
      continue;
    vistas.insert(indice);
    if (TCacheItem* item = Procura(coligada, chave)) {
      if (item->Vencido())
        itens << item;
      continue;
    }
    try {
      novos.push_back(TCacheItem::Cria(FItemClass, coligada, GetContexto(), chave));
    } catch (const Exception&) {
      continue;  // fails again, as itself, when asked for
    }
    itens << novos.back().get();
  }
  if (itens.size() < 2)
    return;
  const QList<TCacheItem*> carregados = CarregaJuntos(coligada, itens);
  const QSet<TCacheItem*> lidos(carregados.cbegin(), carregados.cend());
  // New items that were not read are freed with novos; the others pass to the list and the index,
  // as in GetItemColigada.
  for (std::unique_ptr<TCacheItem>& novo : novos) {
    if (!lidos.contains(novo.get()))
      continue;  // no row: left for its own request
    TCacheItem* item = novo.release();
    AddObject(QString::number(coligada) + QChar(1) + item->Chave(), item);
    FIndice[coligada].insert(ChaveIndice(item->Chave()), item);
  }
}

// Also prunes FVencidos: keys whose item is gone or already fresh are erased on the way. Items on
// another connection keep their mark and wait for a later request.
void TCacheList::RecarregaVencidos(int CodColigada, TCacheItem* Item)
{
  const auto vencidos = FVencidos.find(CodColigada);
  if (vencidos == FVencidos.end() || vencidos->size() < 2)
    return;
  const QHash<QString, TCacheItem*> indice = FIndice.value(CodColigada);
  QList<TCacheItem*> itens;
  for (auto k = vencidos->begin(); k != vencidos->end();) {
    TCacheItem* i = indice.value(*k);
    if (!i || !i->Vencido()) {
      k = vencidos->erase(k);
      continue;
    }
    if (i->GetConnection() == Item->GetConnection())
      itens << i;
    ++k;
  }
  if (itens.size() < 2)
    return;
  CarregaJuntos(CodColigada, itens);
}

QList<TCacheItem*> TCacheList::CarregaJuntos(int CodColigada, const QList<TCacheItem*>& Itens)
{
  QList<TCacheItem*> carregados;
  try {
    carregados = RecarregaVarios(Itens);
  } catch (...) {
    return {};  // each is loaded alone, and fails as itself
  }
  // Marks are cleared only after the whole group has loaded. If the load fails midway, items
  // already refilled remain stale and are read again.
  QSet<QString>& vencidos = FVencidos[CodColigada];
  CacheCargas += carregados.size();
  for (TCacheItem* i : std::as_const(carregados)) {
    i->LiberaConsulta();
    i->SetVencido(false);
    vencidos.remove(ChaveIndice(i->Chave()));
  }
  return carregados;
}

TCacheItem* TCacheList::Recarrega(int CodColigada, TCacheItem* Item)
{
  // The mark is taken off before the load and put back if it fails with an error other than a
  // missing row or an unusable key.
  FVencidos[CodColigada].remove(ChaveIndice(Item->Chave()));
  ++CacheCargas;
  try {
    Item->Carrega();
    Item->LiberaConsulta();
    Item->SetVencido(false);
    return Item;
  } catch (const EAbort&) {
  } catch (const EConvertError&) {
  } catch (...) {
    Item->LiberaConsulta();
    FVencidos[CodColigada].insert(ChaveIndice(Item->Chave()));
    throw;  // still stale: asked again next time
  }
  // the row is gone: the item goes, and pointers kept to it with it
  ++CacheGeracao;
  // The index entry has to go first: its key is read from Item, which the loop below deletes.
  FIndice[CodColigada].remove(ChaveIndice(Item->Chave()));
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == Item) {
      LiberaObjetoIndice(*this, i);
      break;
    }
  return nullptr;
}

TCacheItem* TCacheList::GetItem(const QString& Chave)
{
  return GetItemColigada(FTemColigada ? FCodColigada : FContexto->GetCodColigada(), Chave);
}

TCacheItem* TCacheList::GetItemInt(int Chave) { return GetItem(QString::number(Chave)); }

void TCacheList::Limpa()
{
  ++CacheGeracao;
  // The index is emptied before the objects are freed, so it holds no pointer to a deleted item.
  FIndice.clear();
  FVencidos.clear();
  LiberaObjetosLista(*this);
  Clear();
}

QString TCacheList::GetContexto() const { return FContexto ? FContexto->GetText() : QString(); }

// A context without a company is accepted here. The error surfaces when an item is requested,
// because GetItem then asks the context again.
void TCacheList::SetContexto(const QString& Contexto)
{
  if (FContexto && Contexto == GetContexto())
    return;
  FContexto = std::make_unique<TPlenorbContext>(Contexto);
  try {
    FCodColigada = FContexto->GetCodColigada();
    FTemColigada = true;
  } catch (const Exception&) {
    FTemColigada = false;  // asked again (and refused) at every request
  }
}

// The lines are compared as well as the pointer, because the same context object may be changed in
// place. Holding FGlobal keeps the object behind FGlobalLinhas alive. A context that is not a
// TValuesList has its text built on every call.
void TCacheList::SegueContextoGlobal()
{
  // Unchanged lines share their data with the copy kept: no text is built then.
  if (FGlobal && FGlobal == PlenorbContext && FGlobalLinhas && FGlobalLinhas->Values == FLinhas)
    return;
  FGlobal = PlenorbContext;
  FGlobalLinhas = dynamic_cast<const TValuesList*>(FGlobal.get());
  FLinhas = FGlobalLinhas ? FGlobalLinhas->Values : QStringList();
  SetContexto(ContextoGlobalAtual());
}

// ---- Registered lists ----

namespace {

QList<TCacheList*>& Registered()
{
  static QList<TCacheList*> list;
  return list;
}

}  // namespace

const QList<TCacheList*>& ListaCaches() { return Registered(); }

void RegistraCache(TCacheList* List) { Registered().append(List); }

void LimpaCaches()
{
  for (TCacheList* l : Registered())
    l->Limpa();
}

QString ContextoGlobalAtual() { return PlenorbContext ? PlenorbContext->GetText() : QString(); }
