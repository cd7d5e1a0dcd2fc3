#include "MDCache.h"
#include "QXSContext.h"
#include "core/Exception.h"
#include "db/TDataSet.h"

TItensList::~TItensList() { LiberaObjetosLista(*this); }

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

std::unique_ptr<TCacheItem> TCacheItem::Cria(const TCacheItemClass& Classe, int CodColigada, const QString& Contexto,
                                             const QString& Chave)
{
  std::unique_ptr<TCacheItem> item = Classe(CodColigada, Contexto, Chave);
  item->Inicializa();
  return item;
}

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
  FDataSet.reset();
  FDataSet = AbreSQL(SQL, Values, false);
  if (FDataSet->IsEmpty()) {
    FDataSet.reset();
    Abort();
  }
}

TField* TCacheItem::FieldByName(const QString& Name) const { return FDataSet ? FDataSet->FieldByName(Name) : nullptr; }

void TCacheItem::LiberaConsulta() { FDataSet.reset(); }

// ---- TCacheList ----

TCacheList::TCacheList(TCacheItemClass ItemClass, const QString& Contexto)
    : FItemClass(std::move(ItemClass)), FContexto(std::make_unique<TPlenorbContext>(Contexto))
{}

TCacheList::~TCacheList() = default;

TCacheItem* TCacheList::GetItemColigada(int CodColigada, const QString& Chave)
{
  if (Chave.isEmpty())
    return nullptr;
  const QString chave = QString::number(CodColigada) + QChar(1) + Chave;
  const int i = IndexOf(chave);
  if (i >= 0)
    return static_cast<TCacheItem*>(Objects(i));

  std::unique_ptr<TCacheItem> item;
  try {
    item = TCacheItem::Cria(FItemClass, CodColigada, GetContexto(), Chave);
    item->Carrega();
    item->LiberaConsulta();
  } catch (...) {
    return nullptr;
  }
  TCacheItem* result = item.get();
  AddObject(chave, item.release());
  return result;
}

TCacheItem* TCacheList::GetItem(const QString& Chave) { return GetItemColigada(FContexto->GetCodColigada(), Chave); }

TCacheItem* TCacheList::GetItemInt(int Chave) { return GetItem(QString::number(Chave)); }

void TCacheList::Limpa()
{
  LiberaObjetosLista(*this);
  Clear();
}

QString TCacheList::GetContexto() const { return FContexto->GetText(); }

void TCacheList::SetContexto(const QString& Contexto)
{
  if (Contexto != GetContexto())
    FContexto = std::make_unique<TPlenorbContext>(Contexto);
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
