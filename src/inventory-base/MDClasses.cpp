/*
 * Builds and searches lists whose entries are identified by text. Composite keys are joined into
 * one string on the way in and split again on the way out, while selections go through a hash that
 * is rebuilt when the list's version moves on. The per-product holder uses both plain and
 * composite keys to refuse repeated entries.
 */
#include "MDClasses.h"

QString TObjectList::Chave(const QVariantList& Valores) const
{
  QString chave;
  // Ending each value with the separator keeps ("A1", 2) apart from ("A", 12), which would both
  // read "A12" without it. Separador must not change once keys are stored.
  for (const QVariant& v : Valores)
    chave += v.toString() + Separador;
  return chave;
}

int TObjectList::AddObjectChave(const QVariantList& Valores, TObject* Objeto)
{
  return AddObject(Chave(Valores), Objeto);
}

int TObjectList::IndexOfChave(const QVariantList& Valores) const { return IndexOf(Chave(Valores)); }

TObject* TObjectList::GetObjectChave(const QVariantList& Valores) const { return Objects(IndexOfChave(Valores)); }

QStringList TObjectList::GetValoresChave(int Indice) const
{
  // Starts with one empty text to append to, so a key of "A" and 3 yields "A", "3" and "".
  QStringList valores(QString{});
  for (QChar c : Strings(Indice)) {
    if (c == Separador)
      valores << QString();
    else
      valores.last() += c;
  }
  return valores;
}

QString TObjectList::GetValorChave(int Indice, int N) const { return GetValoresChave(Indice).value(N); }

int TObjectList::NumValoresChave(int Indice) const { return int(Strings(Indice).count(Separador)); }

int TObjectList::IndexOfParteChave(const QString& Valor, int N) const
{
  // Unlike whole-key lookup, this comparison respects letter case. An N past the end reads as
  // empty, so an empty Valor matches there.
  for (int i = Count() - 1; i >= 0; --i)
    if (GetValorChave(i, N) == Valor)
      return i;
  return -1;
}

void TObjectList::LiberaTodos()
{
  for (int i = Count() - 1; i >= 0; --i) {
    delete Objects(i);
    // Clears the slot at once so the list doesn't keep a pointer to a freed object.
    PutObject(i, nullptr);
  }
  Clear();
}

bool TSelectionList::Find(const QString& Texto, int& Indice) const
{
  if (FVersaoIndice != Version()) {
    FIndice.clear();
    // filled from the end, so that the first position of a repeated text wins
    for (int i = Count() - 1; i >= 0; --i)
      FIndice.insert(Strings(i), i);
    FVersaoIndice = Version();
  }
  const auto achado = FIndice.constFind(Texto);
  Indice = achado == FIndice.cend() ? -1 : *achado;
  return Indice >= 0;
}

bool TSelectionList::Existe(const QString& Texto) const
{
  int i = -1;
  return Find(Texto, i);
}

void TSelectionList::AddSelecao(const QString& Texto, TCFO* CFO)
{
  // A repeated text raises no event, and its CFO is ignored.
  if (Existe(Texto))
    return;
  // Existe brought the index up to date
  FIndice.insert(Texto, AddObject(Texto, CFO));
  // Recorded before the events, so a handler calling Find needs no rebuild for this addition.
  FVersaoIndice = Version();
  if (OnAfterAdd)
    OnAfterAdd(this);
  if (OnChange)
    OnChange(this, 10);
}

void TSelectionList::Limpa()
{
  Clear();
  if (OnAfterClear)
    OnAfterClear(this);
  if (OnChange)
    OnChange(this, 30);
}

TPrdItemMov::~TPrdItemMov() { Grades.LiberaTodos(); }

void TPrdItemMov::AdicionaLote(int IdLote)
{
  if (!TemLote(IdLote))
    Lotes.Add(QString::number(IdLote));
}

void TPrdItemMov::AdicionaNumSerie(const QString& NumSerie)
{
  if (!TemNumSerie(NumSerie))
    NumSeries.Add(NumSerie);
}

void TPrdItemMov::AdicionaGrade(const QString& CodGrade, int Sequencia)
{
  if (!TemGrade(CodGrade, Sequencia))
    Grades.AddObjectChave({CodGrade, Sequencia}, nullptr);
}

bool TPrdItemMov::TemLote(int IdLote) const { return Lotes.IndexOf(QString::number(IdLote)) >= 0; }

bool TPrdItemMov::TemNumSerie(const QString& NumSerie) const { return NumSeries.IndexOf(NumSerie) >= 0; }

bool TPrdItemMov::TemGrade(const QString& CodGrade, int Sequencia) const
{
  // The sequence is compared as text, through the same key AdicionaGrade stores.
  return Grades.IndexOfChave({CodGrade, Sequencia}) >= 0;
}
