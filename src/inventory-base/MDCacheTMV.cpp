/*
 * Loads one movement type (TTMV) per cache entry and answers questions about it. Carrega turns the
 * columns of three tables into typed TTMVItem objects, sorts and indexes them by upper-cased name,
 * then reads taxes and series. Reads go first by column position and, when that is refused, again
 * through a dataset. Name lookups go through caches of raw item pointers, so whatever changes
 * FItens must also empty FPorSlot, FPorTexto and FPorGuardado. The predicates near the end read
 * columns through Campo, which throws on a missing name, while InteiroTmv and TextoTmv tolerate
 * one.
 */
#include "MDCacheTMV.h"
#include "MDLinhaDireta.h"
#include "MDParametros.h"
#include "QXSFormatSettings.h"
#include "core/Exception.h"
#include "core/Simd.h"
#include "db/DbValues.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <algorithm>
#include <QtCore/QSet>
#include <atomic>

// ---- Parameter items ----

void TTMVItem::ErroAcesso(const char* Tipo)
{
  throw Exception(QStringLiteral("Erro de acesso. Não será possível conversão para o tipo: ") +
                  QString::fromLatin1(Tipo));
}

// The base accessors refuse their conversion by throwing; a subclass overrides those its value
// supports. The bodies have no return because ErroAcesso does not come back.
int TTMVItem::GetAsInteger() const { ErroAcesso("Inteiro"); }
QString TTMVItem::GetAsString() const { ErroAcesso("String"); }
Currency TTMVItem::GetAsCurrency() const { ErroAcesso("Currency"); }
double TTMVItem::GetAsFloat() const { ErroAcesso("Float"); }
QChar TTMVItem::GetAsChar() const { ErroAcesso("Char"); }
bool TTMVItem::GetAsBoolean() const { ErroAcesso("Boolean"); }
void TTMVItem::SetAsInteger(int) { ErroAcesso("Inteiro"); }
void TTMVItem::SetAsString(const QString&) { ErroAcesso("String"); }
void TTMVItem::SetAsCurrency(Currency) { ErroAcesso("Currency"); }
void TTMVItem::SetAsFloat(double) { ErroAcesso("Float"); }
// Unlike the other base accessors this one does not throw: a kind without a variant form yields an
// invalid QVariant.
QVariant TTMVItem::GetAsVariant() const { return QVariant(); }

QString TTMVItemInteiro::GetAsString() const { return QString::number(FValor); }
// A null item gives an invalid QVariant, which lets a caller tell a null column from a stored
// zero.
QVariant TTMVItemInteiro::GetAsVariant() const { return Nulo() ? QVariant() : QVariant(FValor); }

// Empty text reads as 0 and surrounding blanks are ignored, so " 12 " gives 12. Text made only of
// blanks is not empty: it trims to nothing, fails the conversion and throws, as "abc" does.
int TTMVItemString::GetAsInteger() const
{
  if (FValor.isEmpty())
    return 0;
  bool ok = false;
  const int v = FValor.trimmed().toInt(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(FValor));
  return v;
}

QVariant TTMVItemString::GetAsVariant() const { return Nulo() ? QVariant() : QVariant(FValor); }

// The text follows the program's format settings: with a comma as separator, 1.5 comes out with a
// comma in place of the point.
QString TTMVItemCurrency::GetAsString() const
{
  QString s = FValor.ToString();
  s.replace(u'.', FormatSettings().DecimalSeparator);
  return s;
}

void TTMVItemCurrency::SetAsString(const QString& Value)
{
  // Parsed into a local first, so text that is refused leaves the old value in place.
  Currency c;
  if (!Currency::TryParse(Value.trimmed(), c))
    throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(Value));
  FValor = c;
}

QVariant TTMVItemCurrency::GetAsVariant() const { return Nulo() ? QVariant() : QVariant::fromValue(FValor); }

QVariant TTMVItemFloat::GetAsVariant() const { return Nulo() ? QVariant() : QVariant(FValor); }

// ---- Column names ----

namespace {

// Folds one UTF-16 unit to one unit, which keeps the length of a name unchanged; MesmoNome relies
// on that. ASCII letters take the short way: 'a' (97) becomes 'A' (65). Units from 0x80 up go
// through Qt's single-character upper case.
inline char16_t DobraCaixa(char16_t c)
{
  if (c >= u'a' && c <= u'z')
    return char16_t(c - 32);
  if (c < 0x80)
    return c;
  return QChar(c).toUpper().unicode();
}

// Column names compared without regard to letter case.
int ComparaNome(QStringView a, QStringView b)
{
  const qsizetype n = std::min(a.size(), b.size());
  const char16_t* pa = a.utf16();
  const char16_t* pb = b.utf16();
  for (qsizetype i = 0; i < n; ++i) {
    // Equal units need no folding, so names already in the same case are compared without calling
    // DobraCaixa.
    if (pa[i] == pb[i])
      continue;
    const char16_t x = DobraCaixa(pa[i]);
    const char16_t y = DobraCaixa(pb[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  // With the common part equal the shorter name comes first: "CODTMV" sorts before "CODTMV1".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Names of other lengths differ at once: folding keeps a name's length.
bool MesmoNome(const QString& a, const QString& b) { return a.size() == b.size() && ComparaNome(a, b) == 0; }

// Folded names in the order ComparaNome gives their names: unit by unit, then by length.
bool AntesDobrado(const QString& a, const QString& b)
{
  // Compares the raw units, so both names must already have passed through NomeDobrado; a small
  // letter left in one would sort after the capitals.
  const qsizetype n = std::min(a.size(), b.size());
  const char16_t* pa = QStringView(a).utf16();
  const char16_t* pb = QStringView(b).utf16();
  for (qsizetype i = 0; i < n; ++i)
    if (pa[i] != pb[i])
      return pa[i] < pb[i];
  return a.size() < b.size();
}

// The name in capitals as ComparaNome folds it; a name already so is shared, not copied.
QString NomeDobrado(const QString& Nome)
{
  // Finds the first unit that needs folding and copies only if there is one. "CODTMV" returns
  // sharing the caller's storage; "CodTMV" stops at index 1 and is folded from there.
  const char16_t* p = QStringView(Nome).utf16();
  const qsizetype n = Nome.size();
  qsizetype i = 0;
#ifdef __SSE2__
  // eight units at a time up to the first that folds (beyond ASCII, or a small letter)
  for (; i + 8 <= n; i += 8) {
    // The loop condition keeps these eight units inside the name, and the load does not require
    // alignment.
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i alem = qxsimd::UnitsWithin(u, 0x80, 0xffff);
    const __m128i minuscula = qxsimd::UnitsWithin(u, u'a', u'z');
    if (_mm_movemask_epi8(_mm_or_si128(alem, minuscula)))
      break;
  }
#endif
  // Finishes what the block loop leaves: the tail of fewer than eight units, or the exact position
  // inside the block that stopped it. Without SSE2 it scans the whole name.
  while (i < n && p[i] < 0x80 && !(p[i] >= u'a' && p[i] <= u'z'))
    ++i;
  if (i == n)
    return Nome;
  QString dobrado = Nome;
  // The non-const data() detaches the copy, so the caller's string is not altered. Units before i
  // are already in folded form.
  char16_t* d = reinterpret_cast<char16_t*>(dobrado.data());
  for (; i < n; ++i)
    d[i] = DobraCaixa(d[i]);
  return dobrado;
}

// Makes the item kind that matches the field's type and carries the null state over, with a zero
// or empty value for a null. Types outside the cases throw, naming the field, and so does a memo
// when AceitaMemo is false.
std::unique_ptr<TTMVItem> CriaItem(const QString& Nome, TField* F, bool AceitaMemo)
{
  const bool nulo = F->IsNull();
  switch (F->DataType) {
  case ftString:
  case ftFixedChar:
  case ftWideString: {
    const QString v = nulo ? QString() : F->AsString();
    // For plain text, null and empty are one state: an empty string is marked null even when the
    // row holds a non-null empty text. The memo case below keeps the field's own null flag
    // instead.
    return std::make_unique<TTMVItemString>(Nome, F->Size, v.isEmpty(), v);
  }
  case ftMemo:
    if (!AceitaMemo)
      break;
    return std::make_unique<TTMVItemString>(Nome, F->Size, nulo, nulo ? QString() : F->AsString());
  case ftSmallint:
  case ftInteger:
  case ftWord: return std::make_unique<TTMVItemInteiro>(Nome, nulo, nulo ? 0 : F->AsInteger());
  case ftFloat: return std::make_unique<TTMVItemFloat>(Nome, nulo, nulo ? 0.0 : F->AsFloat());
  case ftCurrency:
  case ftBCD: return std::make_unique<TTMVItemCurrency>(Nome, nulo, nulo ? Currency() : F->AsCurrency());
  default: break;
  }
  throw Exception(QStringLiteral("Erro de mapeamento para Tipo de Movimento ") + F->FieldName);
}

// ---- Rows read by column position ----

// The item CriaItem makes of the column's field; nullptr where the field would convert the
// value, or the column is of a kind the type does not hold (CriaItem's refusal is then its own).
std::unique_ptr<TTMVItem> ItemDireto(const QString& Nome, const TColumnInfo& C, const QVariant& V, bool AceitaMemo)
{
  // Must give the same item as CriaItem for the same column, since either may serve a load. A
  // nullptr is no error: it tells CarregaTabelaDireta to give up and let the dataset path convert
  // or refuse the value.
  const bool nulo = qxdb::IsNullV(V);
  if (LinhaDireta::ColunaTexto(C.DataType) || (C.DataType == ftMemo && AceitaMemo)) {
    QString v;
    if (!LinhaDireta::Texto(C, V, v))
      return nullptr;
    // a memo field has no size; a text's null is its emptiness
    if (C.DataType == ftMemo)
      return std::make_unique<TTMVItemString>(Nome, 0, nulo, v);
    return std::make_unique<TTMVItemString>(Nome, C.Size, v.isEmpty(), v);
  }
  if (LinhaDireta::ColunaInteira(C.DataType)) {
    int v;
    // v has no initial value; it is read only after Inteiro has reported success.
    return LinhaDireta::Inteiro(C, V, v) ? std::make_unique<TTMVItemInteiro>(Nome, nulo, v) : nullptr;
  }
  if (C.DataType == ftFloat) {
    // Null is settled before the type check, because a null value need not arrive as a double.
    if (nulo)
      return std::make_unique<TTMVItemFloat>(Nome, true, 0.0);
    if (V.typeId() != QMetaType::Double)
      return nullptr;
    // Reads the double in place without a conversion; this is valid only because the stored type
    // was checked just above.
    return std::make_unique<TTMVItemFloat>(Nome, false, *static_cast<const double*>(V.constData()));
  }
  if (LinhaDireta::ColunaMoeda(C.DataType)) {
    Currency v;
    return LinhaDireta::Moeda(C, V, v) ? std::make_unique<TTMVItemCurrency>(Nome, nulo, v) : nullptr;
  }
  return nullptr;
}

// The item's name for a column: renamed as the table says; empty when the type skips it.
QString NomeDoItem(const QString& Coluna, const QStringList& Ignorar, const QList<QPair<QString, QString>>& Renomear)
{
  // Renaming comes before the skip test, so Ignorar is matched against the new name. The first
  // matching pair wins and renames are not chained.
  QString nome = Coluna;
  for (const auto& [de, para] : Renomear)
    if (MesmoNome(nome, de)) {
      nome = para;
      break;
    }
  if (std::any_of(Ignorar.cbegin(), Ignorar.cend(), [&nome](const QString& s) { return MesmoNome(nome, s); }))
    return QString();
  return nome;
}

const QString kCampoNaoEncontrado = QStringLiteral(
    "Não foi encontrado o campo %1 do Tipo de Movimento. Verifique se a versão da base está sincronizada com o "
    "aplicativo.");

}  // namespace

// ---- TTMV ----

TTMV::~TTMV() = default;

// Besides the items this drops the three pointer caches; an entry left in one would point to a
// destroyed item. With FIndexado false, lookups stay away from those caches until CarregaCampos
// has rebuilt the list.
void TTMV::Inicializa()
{
  FItens.clear();
  FIndice.clear();
  FIndexado = false;
  FPorSlot.clear();
  FPorTexto.clear();
  FPorGuardado.fill({});
  FTributos.clear();
  FSeries.clear();
  FSeriePrincipal.clear();
}

// Each of the three steps empties its own part before reading, so loading again over an entry
// already filled does not mix old and new rows.
void TTMV::Carrega()
{
  CarregaCampos();
  CarregaTributos();
  CarregaSeries();
}

namespace {

// What a reading makes of its columns, by their names alone: for each column the name of
// its item, empty for one skipped (a name seen before, one the type skips); false for a
// name beyond ASCII. Kept for the last columns of each statement: every type reads the same.
struct TNomesLeitura {
  // The exact column names, in order, that Itens was made for; they decide whether the entry can
  // be reused. Itens runs parallel to them, with an empty name holding the place of a skipped
  // column.
  QStringList Colunas;
  std::vector<QString> Itens;
  bool Ascii = true;
};

// Ignorar and Renomear are not part of the key, so a given SQL text must come with the same two
// lists each time; otherwise the names made for the first lists would be returned. The reference
// stays good until a call on the same thread with the same SQL but different columns replaces the
// entry.
const TNomesLeitura& NomesLeitura(const QString& SQL, const QList<TColumnInfo>& Colunas, const QStringList& Ignorar,
                                  const QList<QPair<QString, QString>>& Renomear)
{
  thread_local QHash<QString, std::shared_ptr<TNomesLeitura>> feitos;
  std::shared_ptr<TNomesLeitura>& n = feitos[SQL];
  // On the first use of a statement operator[] has just inserted an empty pointer, hence the test
  // before reading through it.
  if (n && n->Colunas.size() == Colunas.size()) {
    bool mesmas = true;
    for (qsizetype i = 0; mesmas && i < Colunas.size(); ++i)
      mesmas = Colunas.at(i).Name == n->Colunas.at(i);
    if (mesmas)
      return *n;
  }
  auto novo = std::make_shared<TNomesLeitura>();
  QSet<QString> vistos;
  vistos.reserve(Colunas.size());
  novo->Itens.reserve(size_t(Colunas.size()));
  for (const TColumnInfo& c : Colunas) {
    novo->Colunas << c.Name;
    novo->Ascii = novo->Ascii && LinhaDireta::NomeAscii(c.Name);
    // the dataset makes one field per name, at its first column
    const qsizetype antes = vistos.size();
    // The set does not grow when the folded name is already in it, which marks a repeated column.
    // An empty name is stored for it so that Itens keeps one entry per column.
    vistos.insert(NomeDobrado(c.Name));
    if (vistos.size() == antes) {
      novo->Itens.emplace_back();
      continue;
    }
    novo->Itens.push_back(NomeDoItem(c.Name, Ignorar, Renomear));
  }
  n = std::move(novo);
  return *n;
}

// The order of a type's items by their folded names and the place of the first item of each
// name, made of the names in load order; kept for the last names: every type has the same.
struct TArranjoTMV {
  // Item names in load order, letter case included; ArranjoTMV compares them to decide whether
  // this arrangement fits another list.
  std::vector<QString> Nomes;
  std::vector<quint32> Ordem;  // the load places in the order of the folded names
  QHash<QString, int> Indice;  // folded name -> place in that order
};

// Sorting is skipped when the names equal, in the same order, those of the last list arranged on
// this thread. The result is shared and const because several movement types may use it; the
// returned pointer keeps it alive after the thread's copy is replaced.
std::shared_ptr<const TArranjoTMV> ArranjoTMV(const std::vector<std::unique_ptr<TTMVItem>>& Itens)
{
  thread_local std::shared_ptr<const TArranjoTMV> ultimo;
  const size_t n = Itens.size();
  if (ultimo && ultimo->Nomes.size() == n) {
    bool mesmos = true;
    for (size_t i = 0; mesmos && i < n; ++i)
      mesmos = Itens[i]->Nome() == ultimo->Nomes[i];
    if (mesmos)
      return ultimo;
  }
  auto a = std::make_shared<TArranjoTMV>();
  a->Nomes.reserve(n);
  // sorted by the folded names, each name folded once
  std::vector<QString> chaves;
  chaves.reserve(n);
  for (const auto& item : Itens) {
    a->Nomes.push_back(item->Nome());
    chaves.push_back(NomeDobrado(item->Nome()));
  }
  // the first eight units of each folded name packed in order, a shorter name padded with
  // zeros (below every unit of a name); the whole names and then the load places settle ties,
  // so the order is that of a stable sort by AntesDobrado
  struct TChave {
    // Two words of four UTF-16 units each, compared as plain integers.
    quint64 Inicio[2];
    quint32 Lugar;
  };
  std::vector<TChave> ordem(n);
  for (size_t i = 0; i < n; ++i) {
    const QString& c = chaves[i];
    TChave& k = ordem[i];
    k.Inicio[0] = k.Inicio[1] = 0;
    const qsizetype m = std::min<qsizetype>(c.size(), 8);
    const char16_t* u = QStringView(c).utf16();
    // The first unit goes to the highest bits, so integer order equals unit-by-unit order. For
    // "CODTMV", C, O, D, T give 0x0043004F00440054 in the first word, and M, V give
    // 0x004D005600000000 in the second, with zeros for the two missing units.
    for (qsizetype j = 0; j < m; ++j)
      k.Inicio[j / 4] |= quint64(u[j]) << (16 * (3 - j % 4));
    k.Lugar = quint32(i);
  }
  std::sort(ordem.begin(), ordem.end(), [&chaves](const TChave& x, const TChave& y) {
    if (x.Inicio[0] != y.Inicio[0])
      return x.Inicio[0] < y.Inicio[0];
    if (x.Inicio[1] != y.Inicio[1])
      return x.Inicio[1] < y.Inicio[1];
    // Reached only when the first eight units agree, as with EFEITOSALDOA1 and EFEITOSALDOA10,
    // which share "EFEITOSA"; the shorter one then sorts first.
    if (AntesDobrado(chaves[x.Lugar], chaves[y.Lugar]))
      return true;
    if (AntesDobrado(chaves[y.Lugar], chaves[x.Lugar]))
      return false;
    // std::sort is not stable, so the load place decides between equal names. That makes the item
    // loaded first the one the index points to.
    return x.Lugar < y.Lugar;
  });
  a->Ordem.resize(n);
  for (size_t i = 0; i < n; ++i)
    a->Ordem[i] = ordem[i].Lugar;
  // of names equal but for letter case, now side by side, the first in this order answers
  a->Indice.reserve(qsizetype(n));
  // Only the first place of each run of equal names is indexed. Later duplicates stay in the item
  // list but are not found by name.
  for (size_t i = 0; i < n; ++i) {
    const quint32 k = a->Ordem[i];
    if (i == 0 || chaves[k] != chaves[a->Ordem[i - 1]])
      a->Indice.insert(chaves[k], int(i));
  }
  ultimo = a;
  return a;
}

}  // namespace

// Returns false with FItens untouched, and the caller then reads the table through the dataset.
bool TTMV::CarregaTabelaDireta(const QString& SQL, const QStringList& Ignorar,
                               const QList<QPair<QString, QString>>& Renomear, bool AceitaMemo)
{
  QList<TColumnInfo> colunas;
  QVariantList linha;
  if (!LePrimeiraLinha(SQL, {CodColigada(), Chave()}, colunas, linha))
    return false;
  const TNomesLeitura& nomes = NomesLeitura(SQL, colunas, Ignorar, Renomear);
  // Column names beyond ASCII are left to the dataset path.
  if (!nomes.Ascii)
    return false;
  // Items are gathered apart and joined to FItens only after each column was accepted. Adding them
  // directly would leave some behind on a refusal, and the dataset path would then add them again.
  std::vector<std::unique_ptr<TTMVItem>> itens;
  itens.reserve(size_t(colunas.size()));
  for (qsizetype i = 0; i < colunas.size(); ++i) {
    const QString& nome = nomes.Itens[size_t(i)];
    if (nome.isEmpty())
      continue;
    std::unique_ptr<TTMVItem> item = ItemDireto(nome, colunas.at(i), linha.at(i), AceitaMemo);
    if (!item)
      return false;
    itens.push_back(std::move(item));
  }
  for (auto& item : itens)
    FItens.push_back(std::move(item));
  return true;
}

void TTMV::CarregaTabela(const QString& SQL, const QStringList& Ignorar, const QList<QPair<QString, QString>>& Renomear,
                         bool AceitaMemo)
{
  // by column position; through the dataset's fields only for what they convert
  if (CarregaTabelaDireta(SQL, Ignorar, Renomear, AceitaMemo))
    return;
  AbreConsulta(SQL, {CodColigada(), Chave()});
  TDataSet* q = Consulta();
  // The dataset has one field per column name, so no check for repeated columns is needed here,
  // unlike in the read by position.
  for (int i = 0; i < q->FieldCount(); ++i) {
    TField* f = q->Fields(i);
    const QString nome = NomeDoItem(f->FieldName, Ignorar, Renomear);
    if (nome.isEmpty())
      continue;
    FItens.push_back(CriaItem(nome, f, AceitaMemo));
  }
}

// The order of the three reads is a precedence: of columns with the same name in more than one
// table, the one loaded first answers. An item column from TITMTMV therefore hides a header column
// of the same name from TTMV, unless one of them gets another name.
void TTMV::CarregaCampos()
{
  FItens.clear();
  FIndice.clear();
  FIndexado = false;
  FPorSlot.clear();
  FPorTexto.clear();
  FPorGuardado.fill({});
  // The original column is renamed to the same name as its alias, so CODCCUSTO and CodCCustoIt can
  // both become items called CodCCustoIt. They hold the same value, and the index answers with the
  // first.
  CarregaTabela(QStringLiteral(
                    "Select I.*, I.CODCCUSTO as CodCCustoIt,  I.EDITACCUSTO as EditaCCustoIt, I.AplicacaoFrm "
                    "as AplicacaoFrmIt  from TITMTMV I (NOLOCK)  Where I.CodColigada = :CodColigada and "
                    "I.CodTMV = :CodTMV "),
                {QStringLiteral("RECCREATEDON"), QStringLiteral("RECCREATEDBY"), QStringLiteral("QTXPED"),
                 QStringLiteral("RECMODIFIEDON")},
                {{QStringLiteral("CODCCUSTO"), QStringLiteral("CodCCustoIt")},
                 {QStringLiteral("EDITACCUSTO"), QStringLiteral("EditaCCustoIt")},
                 {QStringLiteral("AplicacaoFrm"), QStringLiteral("AplicacaoFrmIt")}},
                false);
  // The only one of the three reads that accepts memo columns; in the other two a memo that is not
  // skipped raises the mapping error.
  CarregaTabela(QStringLiteral("Select T.*, T.AplicacaoFrm as AplicacaoFrmExt, 0 exibeeventomov  from TTMVEXT T "
                               "(NOLOCK)  Where T.CodColigada = :CodColigada and T.CodTMV = :CodTMV "),
                {QStringLiteral("RECCREATEDON"), QStringLiteral("QTXPED"), QStringLiteral("RECCREATEDBY"),
                 QStringLiteral("EXIBEEVENTOMOV"), QStringLiteral("RELACIONARNOTAS"), QStringLiteral("RECMODIFIEDON")},
                {{QStringLiteral("AplicacaoFrm"), QStringLiteral("AplicacaoFrmExt")}}, true);
  // the header's attachment flag under a name of its own: the items' flag has its name
  CarregaTabela(QStringLiteral("Select T.*, T.ZPERMITEANEXO as ZPermiteAnexoMov from TTMV T (NOLOCK)  Where "
                               "T.CodColigada = :CodColigada and T.CodTMV = :CodTMV "),
                {QStringLiteral("RECCREATEDON"), QStringLiteral("RECCREATEDBY"), QStringLiteral("RECMODIFIEDON")}, {},
                false);
  const std::shared_ptr<const TArranjoTMV> arranjo = ArranjoTMV(FItens);
  const size_t n = FItens.size();
  std::vector<std::unique_ptr<TTMVItem>> itens;
  itens.reserve(n);
  // Place i receives the item whose load place is Ordem[i]. Each load place occurs once in Ordem,
  // so no item is moved twice.
  for (size_t i = 0; i < n; ++i)
    itens.push_back(std::move(FItens[arranjo->Ordem[i]]));
  FIndice = arranjo->Indice;
  FItens = std::move(itens);
  // Set last, once items and index agree. From here lookups keep raw pointers to the items, so
  // FItens must not change before the caches are cleared.
  FIndexado = true;
}

namespace {

// The ORDER BY fixes the position N that GetTributoItem and GetTributoMov count by. The join
// leaves out a tax of the movement type that has no DTRIBUTO row in the same company.
const QString kSqlTributos = QStringLiteral(
    "SELECT A.CODTRB, A.ITEMOUMOVIMENTO, A.ALIQUOTATRIBUTO, A.ACHARALIQUOTA, A.CODFRMBCTRIBUTO, A.CODRETENCAO, "
    "A.CODTRBBASE, A.TIPORECOLHIMENTO, B.TIPOTRIBFISC FROM TTRBTMV A (NOLOCK), DTRIBUTO B (NOLOCK) WHERE "
    "A.CODCOLIGADA=:1 AND A.CODTMV=:2 AND A.CODCOLIGADA=B.CODCOLIGADA AND A.CODTRB=B.CODTRB ORDER BY "
    "A.ITEMOUMOVIMENTO, A.NUMEROSEQUENCIAL");
const QString kSqlSeries = QStringLiteral(
    "Select Serie, Principal From TTMVSERIE (NOLOCK) Where CodColigada = :CodColigada and CodTMV = :CodTMV ");

// The columns of a read by position are those its statement names, in its order.
bool NomesDasColunas(const QList<TColumnInfo>& Colunas, std::initializer_list<const char*> Nomes)
{
  // Protects the reads that use fixed positions such as c[2]: if the number, order or names of the
  // columns differ, the caller falls back to reading by field name.
  if (Colunas.size() != qsizetype(Nomes.size()))
    return false;
  qsizetype i = 0;
  for (const char* n : Nomes)
    if (!SameNameAsLatin1(Colunas.at(i++).Name, n))
      return false;
  return true;
}

}  // namespace

bool TTMV::CarregaTributosDireto()
{
  QList<TColumnInfo> c;
  QList<QVariantList> linhas;
  if (!LeLinhas(kSqlTributos, {CodColigada(), Chave()}, c, linhas) ||
      !NomesDasColunas(c, {"CODTRB", "ITEMOUMOVIMENTO", "ALIQUOTATRIBUTO", "ACHARALIQUOTA", "CODFRMBCTRIBUTO",
                           "CODRETENCAO", "CODTRBBASE", "TIPORECOLHIMENTO", "TIPOTRIBFISC"}))
    return false;
  std::vector<std::unique_ptr<TTributoTMV>> tributos;
  tributos.reserve(size_t(linhas.size()));
  for (const QVariantList& l : linhas) {
    auto t = std::make_unique<TTributoTMV>();
    QString nivel;
    // The size test stands first so that a short row is refused before its positions are read.
    if (l.size() != c.size() || !LinhaDireta::Texto(c[0], l[0], t->CodTrb) || !LinhaDireta::Texto(c[1], l[1], nivel) ||
        !LinhaDireta::Moeda(c[2], l[2], t->Aliquota) || !LinhaDireta::Texto(c[3], l[3], t->AcharAliquota) ||
        !LinhaDireta::Texto(c[4], l[4], t->CodFrmBcTributo) || !LinhaDireta::Texto(c[5], l[5], t->CodRetencao) ||
        !LinhaDireta::Texto(c[6], l[6], t->CodTrbBase) || !LinhaDireta::Texto(c[7], l[7], t->TipoRecolhimento) ||
        !LinhaDireta::Texto(c[8], l[8], t->TipoTribFisc))
      return false;
    // Only "I" marks an item-level tax; other values, an empty one included, count as movement
    // level. The dataset path applies the same rule.
    t->NivelMovimento = nivel != QLatin1String("I");
    tributos.push_back(std::move(t));
  }
  // The member is replaced only after the last row was accepted, so a refused row leaves nothing
  // half loaded for the dataset path to add to.
  FTributos = std::move(tributos);
  return true;
}

void TTMV::CarregaTributos()
{
  FTributos.clear();
  if (CarregaTributosDireto())
    return;
  const std::unique_ptr<TDataSet> q = AbreSQL(kSqlTributos, {CodColigada(), Chave()});
  for (; !q->Eof(); q->Next()) {
    auto t = std::make_unique<TTributoTMV>();
    t->CodTrb = q->FieldByName(QStringLiteral("CODTRB"))->AsString();
    t->NivelMovimento = q->FieldByName(QStringLiteral("ITEMOUMOVIMENTO"))->AsString() != QLatin1String("I");
    t->Aliquota = q->FieldByName(QStringLiteral("ALIQUOTATRIBUTO"))->AsCurrency();
    t->AcharAliquota = q->FieldByName(QStringLiteral("ACHARALIQUOTA"))->AsString();
    t->CodFrmBcTributo = q->FieldByName(QStringLiteral("CODFRMBCTRIBUTO"))->AsString();
    t->CodRetencao = q->FieldByName(QStringLiteral("CODRETENCAO"))->AsString();
    t->CodTrbBase = q->FieldByName(QStringLiteral("CODTRBBASE"))->AsString();
    t->TipoRecolhimento = q->FieldByName(QStringLiteral("TIPORECOLHIMENTO"))->AsString();
    t->TipoTribFisc = q->FieldByName(QStringLiteral("TIPOTRIBFISC"))->AsString();
    FTributos.push_back(std::move(t));
  }
}

bool TTMV::CarregaSeriesDireto()
{
  QList<TColumnInfo> c;
  QList<QVariantList> linhas;
  if (!LeLinhas(kSqlSeries, {CodColigada(), Chave()}, c, linhas) || !NomesDasColunas(c, {"SERIE", "PRINCIPAL"}))
    return false;
  QList<QPair<QString, int>> series;
  series.reserve(linhas.size());
  QString principal;
  for (const QVariantList& l : linhas) {
    QString serie;
    int p = 0;
    if (l.size() != 2 || !LinhaDireta::Texto(c[0], l[0], serie) || !LinhaDireta::Inteiro(c[1], l[1], p))
      return false;
    series.append({serie, p});
    // If several rows have Principal equal to 1, the last one read stays; with none, the main
    // series is empty.
    if (p == 1)
      principal = serie;
  }
  FSeries = std::move(series);
  FSeriePrincipal = principal;
  return true;
}

void TTMV::CarregaSeries()
{
  FSeries.clear();
  FSeriePrincipal.clear();
  if (CarregaSeriesDireto())
    return;
  // Same rules as CarregaSeriesDireto, with the fields doing the conversions; a change to one must
  // be made in both.
  const std::unique_ptr<TDataSet> q = AbreSQL(kSqlSeries, {CodColigada(), Chave()});
  for (; !q->Eof(); q->Next()) {
    const QString serie = q->FieldByName(QStringLiteral("SERIE"))->AsString();
    const int principal = q->FieldByName(QStringLiteral("PRINCIPAL"))->AsInteger();
    FSeries.append({serie, principal});
    if (principal == 1)
      FSeriePrincipal = serie;
  }
}

// Expects a name already folded by NomeDobrado, since the hash compares exactly. Returns nullptr
// for an unknown name.
TTMVItem* TTMV::PorNomeDobrado(const QString& Dobrado) const
{
  const int i = FIndice.value(Dobrado, -1);
  return i < 0 ? nullptr : FItens[size_t(i)].get();
}

// Looks first in a cache keyed by the address of the text, then in the index. Although const, it
// writes to those caches, so threads sharing one TTMV need a lock around lookups.
TTMVItem* TTMV::ProcuraCampo(const QString& Nome) const
{
  if (FIndexado) {
    if (Nome.isEmpty())
      return PorNomeDobrado(NomeDobrado(Nome));
    // True when the string owns heap storage, whose address may later belong to another text. Such
    // names use a small fixed table whose entries are overwritten, so temporary strings cannot
    // make it grow.
    if (Nome.data_ptr().isMutable()) {
      const quintptr a = reinterpret_cast<quintptr>(Nome.constData());
      TVistoGuardado& visto = FPorGuardado[size_t((a >> 4) ^ (a >> 10)) % FPorGuardado.size()];
      // The address alone proves nothing, so the item's own name must also match exactly. A name
      // asked in another letter case, say "codtmv" for CODTMV, misses here and is resolved by the
      // index each time.
      if (visto.Texto == Nome.constData() && visto.Item->Nome() == Nome)
        return visto.Item;
      TTMVItem* item = PorNomeDobrado(NomeDobrado(Nome));
      // An unknown name is not kept, because a hit is verified through the item's name and there
      // would be no item.
      if (item)
        visto = {Nome.constData(), item};
      return item;
    }
    // Strings without heap storage of their own, such as QStringLiteral ones, normally keep their
    // address, so they are kept in a map. The stored text is still compared, in case the same
    // address now holds another one.
    const auto visto = FPorTexto.constFind(Nome.constData());
    if (visto != FPorTexto.cend() && visto->first == Nome)
      return visto->second;
    // Kept even when nullptr, so asking again for an absent column is answered from the map.
    TTMVItem* item = PorNomeDobrado(NomeDobrado(Nome));
    // Bounds the map by emptying it whole; the only cost is that names are looked up again through
    // the index.
    if (FPorTexto.size() >= 4096)
      FPorTexto.clear();
    // a copy of its own: a text over another's storage may change in place
    FPorTexto.insert(Nome.constData(), {QString(Nome.constData(), Nome.size()), item});
    return item;
  }
  // Binary search for when no index exists; it needs the items in ComparaNome's order. After
  // Inicializa the list is empty and the result is nullptr.
  const auto it = std::lower_bound(FItens.cbegin(), FItens.cend(), Nome,
                                   [](const auto& Item, const QString& N) { return ComparaNome(Item->Nome(), N) < 0; });
  if (it == FItens.cend() || ComparaNome((*it)->Nome(), Nome) != 0)
    return nullptr;
  return it->get();
}

// Each object built from a name takes the next number, even for a name already used, and FPorSlot
// grows to the highest slot found. Such objects are therefore best kept and reused, not built per
// lookup. The atomic counter keeps numbers distinct across threads.
TNomeCampoTMV::TNomeCampoTMV(const QString& Nome) : FNome(Nome)
{
  static std::atomic<int> proximo{0};
  FSlot = proximo++;
}

TTMVItem* TTMV::ProcuraCampo(const TNomeCampoTMV& Nome) const
{
  // slots are kept only once the names are indexed: the items no longer change
  if (!FIndexado)
    return ProcuraCampo(Nome.Nome());
  const size_t slot = size_t(Nome.Slot());
  // A null slot means "not found so far", not "absent": a missing column is searched again on each
  // call.
  if (slot < FPorSlot.size() && FPorSlot[slot])
    return FPorSlot[slot];
  TTMVItem* item = ProcuraCampo(Nome.Nome());
  if (item) {
    // Slots between the old end and this one start null; slot 7 on an empty vector makes eight
    // entries, seven of them null.
    if (slot >= FPorSlot.size())
      FPorSlot.resize(slot + 1, nullptr);
    FPorSlot[slot] = item;
  }
  return item;
}

namespace {

// A Latin-1 name in a buffer of the thread, for a lookup that does not keep it.
const QString& NomeLatin1(const char* Nome)
{
  // The buffer is reused, so the reference holds its text only until the next call on the same
  // thread; use it at once and do not store it.
  thread_local QString nome;
  nome = QLatin1StringView(Nome);
  return nome;
}

}  // namespace

TTMVItem* TTMV::ProcuraCampo(const char* Nome) const
{
  if (!FIndexado)
    return ProcuraCampo(NomeLatin1(Nome));
  // kept among the literals' texts by its address (a key only, never read through): each
  // entry is taken only for the very text it was made with
  const QChar* chave = reinterpret_cast<const QChar*>(Nome);
  const auto visto = FPorTexto.constFind(chave);
  // The text is compared as well as the address, because a caller may pass a buffer whose content
  // has changed since the entry was made.
  if (visto != FPorTexto.cend() && visto->first == QLatin1StringView(Nome))
    return visto->second;
  TTMVItem* item = PorNomeDobrado(NomeDobrado(NomeLatin1(Nome)));
  if (FPorTexto.size() >= 4096)
    FPorTexto.clear();
  FPorTexto.insert(chave, {QString::fromLatin1(Nome), item});
  return item;
}

// For columns that must exist: an unknown name throws with a hint about the database version. Use
// ProcuraCampo where absence is acceptable. The item stays owned by this TTMV and lives until its
// next Inicializa or load.
TTMVItem* TTMV::Campo(const char* Nome) const
{
  if (TTMVItem* item = ProcuraCampo(Nome))
    return item;
  throw Exception(kCampoNaoEncontrado.arg(QString::fromLatin1(Nome)));
}

TTMVItem* TTMV::Campo(const TNomeCampoTMV& Nome) const
{
  if (TTMVItem* item = ProcuraCampo(Nome))
    return item;
  throw Exception(kCampoNaoEncontrado.arg(Nome.Nome()));
}

TTMVItem* TTMV::Campo(const QString& Nome) const
{
  if (TTMVItem* item = ProcuraCampo(Nome))
    return item;
  throw Exception(kCampoNaoEncontrado.arg(Nome));
}

namespace {

template <class Pred> int ContaTributos(const std::vector<std::unique_ptr<TTributoTMV>>& List, Pred P)
{
  return int(std::count_if(List.cbegin(), List.cend(), [&P](const auto& t) { return P(*t); }));
}

// N counts from 0 among the taxes that satisfy P. With levels movement, item, item and N = 1 under
// DeItem, the first is passed over without touching N, the second lowers it to 0 and the third is
// returned. A negative N or one past the end gives nullptr.
template <class Pred> TTributoTMV* TributoN(const std::vector<std::unique_ptr<TTributoTMV>>& List, int N, Pred P)
{
  if (N < 0)
    return nullptr;
  for (const auto& t : List)
    if (P(*t) && N-- == 0)
      return t.get();
  return nullptr;
}

// The code is compared exactly, letter case included. The predicate keeps the levels apart, so a
// code present at both is found at the one asked for.
template <class Pred>
TTributoTMV* TributoCodigo(const std::vector<std::unique_ptr<TTributoTMV>>& List, const QString& Cod, Pred P)
{
  for (const auto& t : List)
    if (P(*t) && t->CodTrb == Cod)
      return t.get();
  return nullptr;
}

bool DeItem(const TTributoTMV& t) { return !t.NivelMovimento; }
bool DeMov(const TTributoTMV& t) { return t.NivelMovimento; }

}  // namespace

int TTMV::NumTributosItem() const { return ContaTributos(FTributos, DeItem); }
int TTMV::NumTributosMov() const { return ContaTributos(FTributos, DeMov); }
TTributoTMV* TTMV::GetTributoItem(int N) const { return TributoN(FTributos, N, DeItem); }
TTributoTMV* TTMV::GetTributoMov(int N) const { return TributoN(FTributos, N, DeMov); }
TTributoTMV* TTMV::FindTributoItem(const QString& CodTrb) const { return TributoCodigo(FTributos, CodTrb, DeItem); }
TTributoTMV* TTMV::FindTributoMov(const QString& CodTrb) const { return TributoCodigo(FTributos, CodTrb, DeMov); }

// Matches without regard to case but returns the spelling stored in the table: asking for "uni"
// when "UNI" is stored gives "UNI". An empty result means the series is not registered for this
// type.
QString TTMV::BuscaSerie(const QString& Serie) const
{
  for (const auto& [serie, principal] : FSeries)
    if (serie.compare(Serie, Qt::CaseInsensitive) == 0)
      return serie;
  return QString();
}

// The first character of the type's code decides: 1 is payable, anything else receivable. The
// leading space belongs to the text.
QString TTMV::DescricaoPagRec() const
{
  return Chave().startsWith(u'1') ? QStringLiteral(" Contas a Pagar") : QStringLiteral(" Contas a Receber");
}

namespace {

bool AouD(QChar c) { return c == u'A' || c == u'D'; }
bool FouC(QChar c) { return c == u'F' || c == u'C'; }

}  // namespace

// True as soon as one of the twelve columns says so; the remaining ones are then not read.
bool TTMV::AfetaSaldo() const
{
  if (Campo(QStringLiteral("USAPRATELEIRAIT"))->GetAsBoolean())
    return true;
  if (AouD(Campo(QStringLiteral("EFEITOSALDOB2"))->GetAsChar()))
    return true;
  // Built once, giving EFEITOSALDOA1 to EFEITOSALDOA10. Because the strings live on in the static
  // list their addresses do not change, which lets ProcuraCampo's address cache serve them in
  // later calls.
  static const QStringList efeitos = [] {
    QStringList l;
    for (int i = 1; i <= 10; ++i)
      l << QStringLiteral("EFEITOSALDOA") + QString::number(i);
    return l;
  }();
  for (const QString& e : efeitos)
    if (AouD(Campo(e)->GetAsChar()))
      return true;
  return false;
}

bool TTMV::AfetaCustoReposicao() const
{
  // The code test comes first, so for types not starting with 1 the two columns are not even
  // looked up.
  return Chave().startsWith(u'1') && (Campo(QStringLiteral("AFETACUSTOREP"))->GetAsBoolean() ||
                                      Campo(QStringLiteral("AFETACUSTOREPB"))->GetAsBoolean());
}

bool TTMV::RelacionaItensFaturamento() const { return Campo(QStringLiteral("RELACITENSFATURAMENTO"))->GetAsBoolean(); }

// The destination has precedence over the issuer: F in TIPODESTIN wins whatever TIPOEMITENTE
// holds. A value counts only if it is exactly one character, F or C; when neither column has one
// the answer is 'E', which ExigeCfo treats as no customer/supplier needed.
QChar TTMV::GetTipoCfo() const
{
  const QString destino = Campo(QStringLiteral("TIPODESTIN"))->GetAsString();
  if (destino.size() == 1 && FouC(destino.at(0)))
    return destino.at(0);
  const QString emitente = Campo(QStringLiteral("TIPOEMITENTE"))->GetAsString();
  if (emitente.size() == 1 && FouC(emitente.at(0)))
    return emitente.at(0);
  return u'E';
}

bool TTMV::IntegraFabrix(bool Flag) const
{
  return Flag && Campo(QStringLiteral("TIPOINTEGRACAOFABRIX"))->GetAsInteger() == 2;
}

bool TTMV::ExigeCfo() const { return GetTipoCfo() != u'E' && GetPrefixoCodigo() != QLatin1String("3.2"); }

// Exactly the capitals E, M, G and O count as editable; another value or an empty one does not. A
// name that is not a column throws through Campo.
bool TTMV::CampoEditavel(const QString& Nome) const
{
  const QString v = Campo(Nome)->GetAsString();
  return v == QLatin1String("E") || v == QLatin1String("M") || v == QLatin1String("G") || v == QLatin1String("O");
}

bool TTMV::EditaFormaPagamento() const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // False when there are no current general parameters; the pointer is tested before use and the
  // column is read only if the parameter is on.
  return p && p->IntegradoQxPecuno() && Campo(QStringLiteral("EDITARFORMAPAGAMENTO"))->GetAsInteger() == 1;
}

bool TTMV::UsaVersao3() const { return Campo(QStringLiteral("NUMEROVERSAOTMOV"))->GetAsInteger() == 3; }

bool TTMV::EditaItemGrade() const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p && p->UsaGradeNumerada() != 0 && Campo(QStringLiteral("EDICAOITMMOVGRD"))->GetAsBoolean();
}

bool TTMV::ControlaLote() const
{
  // Only the value 1 switches lot control on, in either column; other non-zero values do not
  // count.
  return Campo(QStringLiteral("CONSISTELOTE"))->GetAsInteger() == 1 ||
         Campo(QStringLiteral("CARREGALOTEMAISANTIGO"))->GetAsInteger() == 1;
}

bool TTMV::TemTributoRateio() const { return !Campo(QStringLiteral("CODTRBRATEIOLAN"))->GetAsString().isEmpty(); }
bool TTMV::TemTributo1Rateio() const { return !Campo(QStringLiteral("CODTRB1RATEIOLAN"))->GetAsString().isEmpty(); }

bool TTMV::PrimeiraParcelaAntecipada() const
{
  // Needs both a non-zero value and operation "A". PrimeiraParcelaSomada makes the same test with
  // "S", so the two cannot both be true.
  return Campo(QStringLiteral("VALORPRIMPARCELA"))->GetAsInteger() != 0 &&
         Campo(QStringLiteral("OPERACAOPRIMPARCELA"))->GetAsString() == QLatin1String("A");
}

bool TTMV::PrimeiraParcelaSomada() const
{
  return Campo(QStringLiteral("VALORPRIMPARCELA"))->GetAsInteger() != 0 &&
         Campo(QStringLiteral("OPERACAOPRIMPARCELA"))->GetAsString() == QLatin1String("S");
}

// ---- The cache ----

TCacheTMV::TCacheTMV(const QString& Contexto) : TCacheList(CacheItemClass<TTMV>(), Contexto) {}

TCacheTMV* CacheTMV()
{
  static std::unique_ptr<TCacheTMV> slot;
  return ObtemCacheGlobal(slot, CacheItemClass<TTMV>());
}

// Tolerant counterpart of Campo(...)->GetAsInteger(): a null T, an unknown column or a null item
// gives 0.
int InteiroTmv(const TTMV* T, const char* Nome)
{
  const TTMVItem* i = T ? T->ProcuraCampo(Nome) : nullptr;
  if (!i || i->Nulo())
    return 0;
  // Text is converted here because TTMVItemString::GetAsInteger throws on text that is not a
  // number. This way "abc" gives 0 and " 12 " gives 12. Other kinds use their own GetAsInteger,
  // which throws where the kind does not support it.
  if (dynamic_cast<const TTMVItemString*>(i))
    return i->GetAsString().trimmed().toInt();
  return i->GetAsInteger();
}

// Text counterpart of InteiroTmv: a null T, an unknown column and a null item all give an empty
// string, so the caller cannot tell them apart. Outer blanks are removed.
QString TextoTmv(const TTMV* T, const char* Nome)
{
  const TTMVItem* i = T ? T->ProcuraCampo(Nome) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
}
