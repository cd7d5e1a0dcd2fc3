/*
 * Runs a table filtered by Condicoes as SQL with bound values, reading only the columns asked for
 * so far. InternalOpen lays the fields out, AbreFiltrada finds the rows, from a cursor or from
 * those Antecipa read ahead, and InternalFetch puts each value in its field's slot. A deferred
 * column comes in through LoadDeferredColumn, which also adds it to FLidas for later openings.
 * Table positions and field slots are two numberings, joined by FOrdem and FCampoDe. Antecipa
 * comes before the openings it serves, and Esquece before reopening a row the caller has written.
 * The free functions build filter texts and move tables to a key.
 */
#include "MDFORMULTabela.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include <algorithm>
#include <utility>

namespace {

// "COLUNA = ?" per filter condition, joined by AND, with its bound values.
QString TabelaFiltro(const QList<QPair<QString, QVariant>>& Condicoes, QList<TSqlValue>& Valores)
{
  // Conditions and markers keep one order: A with 1 and B with 'x' give "A = ? AND B = ?" and the
  // values 1, 'x'. An empty list gives an empty text, so InternalOpen and ReopenCursor turn it
  // away first.
  QStringList condicoes;
  for (const auto& c : Condicoes) {
    condicoes << c.first + QStringLiteral(" = ?");
    TSqlValue v;
    v.Value = c.second;
    Valores << v;
  }
  return condicoes.join(QStringLiteral(" AND "));
}

// The values of a row's key columns as one text, for matching rows read apart.
QString TabelaChaveTexto(const QVariantList& Valores, const QList<int>& Posicoes)
{
  // The separator ends each value, so the keys (1, 23) and (12, 3) give different texts. Compared
  // as text, an int 5 and a 64-bit 5 match.
  QString t;
  for (int p : Posicoes) {
    t += Valores.value(p).toString();
    t += QChar(0x1f);
  }
  return t;
}

// The text of a whole key's values.
QString ChaveTexto(const QVariantList& Chave)
{
  QList<int> posicoes;
  for (int i = 0; i < Chave.size(); ++i)
    posicoes << i;
  return TabelaChaveTexto(Chave, posicoes);
}

// Two key values as integers; two ints are compared without conversion.
bool MesmoInteiroChave(const QVariant& A, const QVariant& B)
{
  // Other kinds meet as 64-bit integers, so the int 7 equals the text "7".
  if (A.typeId() == QMetaType::Int && B.typeId() == QMetaType::Int)
    return *static_cast<const int*>(A.constData()) == *static_cast<const int*>(B.constData());
  return A.toLongLong() == B.toLongLong();
}

}  // namespace

bool TTabelaFormula::PreparaColunas()
{
  TDatabase* db = Database();
  if (!db->Connected())
    db->Open();
  // Taken before the columns are read: should the schema change meanwhile, the older number is
  // kept and the next call reads them again.
  const quint64 geracao = TSqlBackend::SchemaGeneration();
  if (FColunas.Banco != db || FColunas.Conexao != db->Backend() || FColunas.Geracao != geracao) {
    FColunas = TColunas();
    FLidas.clear();
    FAntecipadas.clear();
    auto cursor = db->OpenCursor(QStringLiteral("SELECT * FROM ") + TableName + QStringLiteral(" WHERE 1 = 0"), {});
    FColunas.Colunas = cursor->Columns();
    cursor.reset();
    for (int i = 0; i < FColunas.Colunas.size(); ++i)
      FColunas.Posicao.insert(FColunas.Colunas.at(i).Name.toUpper(), i);
    // One key column not found drops the whole key, since part of a key could match several rows;
    // the table then reads every column.
    for (const QString& k : db->PrimaryKeyFields(TableName)) {
      const int p = FColunas.Posicao.value(k.toUpper(), -1);
      if (p < 0) {
        FColunas.Chave.clear();
        break;
      }
      FColunas.Chave << p;
    }
    // Set last, so that a query that throws leaves the cache unclaimed and the next call starts
    // over.
    FColunas.Banco = db;
    FColunas.Conexao = db->Backend();
    FColunas.Geracao = geracao;
    for (int p : FColunas.Chave)
      AcrescentaLida(FColunas.Colunas.at(p).Name);
  }
  if (FColunas.Chave.isEmpty())
    return false;
  // what positioning reads and filters on
  for (const auto& c : Condicoes)
    AcrescentaLida(c.first);
  // Done on each call, as conditions and index may change while the cached columns stay. FLidas
  // only grows until the next rebuild.
  for (const QString& n : NomesIndice())
    AcrescentaLida(n);
  return true;
}

void TTabelaFormula::AcrescentaLida(const QString& Nome)
{
  const int p = FColunas.Posicao.value(Nome.trimmed().toUpper(), -1);
  if (p < 0)
    return;
  // Keeps FLidas ascending and without repeats: 2 added to [0, 3] gives [0, 2, 3]. The layout made
  // in InternalOpen depends on that order.
  const auto it = std::lower_bound(FLidas.begin(), FLidas.end(), p);
  if (it == FLidas.end() || *it != p)
    FLidas.insert(it, p);
}

QStringList TTabelaFormula::ColunasLidas() const
{
  QStringList nomes;
  for (int p : FLidas)
    nomes << FColunas.Colunas.at(p).Name;
  return nomes;
}

void TTabelaFormula::Antecipa(const QString& Condicao, const QVariantList& Valores, const QList<QVariantList>& Chaves)
{
  LimpaAntecipadas();
  // an open table keeps the layout of its opening: the next one follows the columns now
  if (Active())
    Close();
  // Without a primary key nothing is read ahead and the openings go to the database.
  if (!PreparaColunas())
    return;
  FCondicaoAntecipada = Condicao;
  for (const QVariant& v : Valores) {
    TSqlValue s;
    s.Value = v;
    FValoresAntecipados << s;
  }
  const int n = int(FColunas.Colunas.size());
  FPresentes = QList<bool>(n, false);
  QStringList nomes;
  for (int p : FLidas) {
    FPresentes[p] = true;
    nomes << FColunas.Colunas.at(p).Name;
  }
  // Each key starts with an empty row, which stays if the query finds none: the key is then known
  // to have no row, and its opening needs no query.
  for (const QVariantList& k : Chaves)
    if (k.size() == FColunas.Chave.size())
      FAntecipadas.insert(ChaveTexto(k), QVariantList());
  QList<QVariantList> linhas;
  {
    auto cursor =
        Database()->OpenCursor(QStringLiteral("SELECT ") + nomes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                   TableName + QStringLiteral(" WHERE ") + Condicao,
                               FValoresAntecipados);
    while (cursor->Fetch(256, linhas)) {
    }
  }
  for (const QVariantList& l : linhas) {
    // Widened to the table's positions: with FLidas [0, 3] the two values go to 0 and 3 and the
    // rest stay invalid. Rows of keys not asked for are dropped.
    QVariantList linha(n);
    for (qsizetype i = 0; i < FLidas.size(); ++i)
      linha[FLidas.at(i)] = l.value(i);
    if (const auto it = FAntecipadas.find(TabelaChaveTexto(linha, FColunas.Chave)); it != FAntecipadas.end())
      *it = std::move(linha);
  }
}

void TTabelaFormula::Esquece(const QVariantList& Chave)
{
  // Removed, not emptied: an empty entry would say that the row does not exist.
  FAntecipadas.remove(ChaveTexto(Chave));
  // a row served from them is read again at the next opening
  if (FServindo && Active())
    Close();
}

void TTabelaFormula::LimpaAntecipadas()
{
  // Closed first, as a served table still takes deferred columns from these rows.
  if (FServindo && Active())
    Close();
  FAntecipadas.clear();
  FPresentes.clear();
  FCondicaoAntecipada.clear();
  FValoresAntecipados.clear();
}

QList<int> TTabelaFormula::AdiadasServidas() const
{
  QList<int> adiadas;
  // What is deferred follows FPresentes, not FLidas: a column added to FLidas after Antecipa is
  // still missing from the rows. The slot check leaves out a field that does not take its value
  // from this place.
  for (int c = 0; c < FOrdem.size(); ++c)
    if (!FPresentes.value(FOrdem.at(c)))
      if (TField* f = FindField(FColunas.Colunas.at(FOrdem.at(c)).Name); f && f->ValueSlot() == c)
        adiadas << c;
  return adiadas;
}

bool TTabelaFormula::Antecipada(const QVariantList& Chave) const
{
  return !FAntecipadas.isEmpty() && FAntecipadas.contains(ChaveTexto(Chave));
}

const QVariantList* TTabelaFormula::LinhaAntecipada() const
{
  // The conditions must be the whole key in key order: for the key (A, B), conditions on B then A,
  // or on A alone, give null. Null means not covered; an empty row means covered, with no record.
  if (FAntecipadas.isEmpty() || !FParcial || Condicoes.size() != FColunas.Chave.size())
    return nullptr;
  QVariantList chave;
  for (qsizetype i = 0; i < Condicoes.size(); ++i) {
    if (Condicoes.at(i).first.compare(FColunas.Colunas.at(FColunas.Chave.at(i)).Name, Qt::CaseInsensitive) != 0)
      return nullptr;
    chave << Condicoes.at(i).second;
  }
  const auto it = FAntecipadas.constFind(ChaveTexto(chave));
  return it == FAntecipadas.constEnd() ? nullptr : &*it;
}

bool TTabelaFormula::ServeAntecipada()
{
  const QVariantList* l = LinhaAntecipada();
  if (!l)
    return false;
  FServidas.clear();
  if (!l->isEmpty()) {
    // the row in this opening's field order
    QVariantList linha;
    // With FOrdem [1, 0, 2] the row a, b, c becomes b, a, c.
    linha.reserve(FOrdem.size());
    for (int p : FOrdem)
      linha << l->value(p);
    FServidas << linha;
  }
  FServindo = true;
  return true;
}

bool TTabelaFormula::TrocaAntecipada(const QList<QPair<QString, QVariant>>& Filtro, const QString& Texto)
{
  if (!Active() || !FServindo || State() != dsBrowse)
    return false;
  // LinhaAntecipada looks at Condicoes, so the new filter goes in first and the old one comes back
  // if the new one is not covered.
  QList<QPair<QString, QVariant>> anteriores = std::exchange(Condicoes, Filtro);
  if (!LinhaAntecipada()) {
    Condicoes = std::move(anteriores);
    return false;
  }
  SetFilter(Texto);
  // the same fields: the row is read again in place
  Requery();
  // InternalOpen does not run for a row swapped in place, so the deferred slots are marked again
  // here.
  SetDeferredColumns(FAdiadasServidas);
  return true;
}

void TTabelaFormula::AbreFiltrada()
{
  FServindo = false;
  FServidas.clear();
  if (ServeAntecipada())
    return;
  QList<TSqlValue> valores;
  const QString filtro = TabelaFiltro(Condicoes, valores);
  QString lista = QStringLiteral("*");
  if (FParcial) {
    QStringList nomes;
    // Slots in ascending order, the order in which InternalFetch takes the values apart.
    for (int c : FCamposLidos)
      nomes << FColunas.Colunas.at(FOrdem.at(c)).Name;
    lista = nomes.join(QStringLiteral(", "));
  }
  QString sql =
      QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + TableName + QStringLiteral(" WHERE ") + filtro;
  const QString indice = IndexFieldNames();
  if (!indice.isEmpty())
    sql += QStringLiteral(" ORDER BY ") + QString(indice).replace(u';', QStringLiteral(", "));
  OpenCursor(sql, valores);
}

void TTabelaFormula::InternalOpen()
{
  if (Condicoes.isEmpty()) {
    FParcial = false;
    TTable::InternalOpen();
    return;
  }
  FParcial = PreparaColunas();
  if (FParcial) {
    // the columns read come first, so that a row holds their values alone
    const int n = int(FColunas.Colunas.size());
    // With five columns and FLidas [1, 3], FOrdem becomes [1, 3, 0, 2, 4], FCampoDe [2, 0, 3, 1,
    // 4] and FCamposLidos [0, 1]. This must be ready before AbreFiltrada, which lists columns and
    // orders served rows by it.
    FOrdem = FLidas;
    FCampoDe = QList<int>(n, -1);
    for (int i = 0, j = 0; i < n; ++i) {
      if (j < FLidas.size() && FLidas.at(j) == i)
        ++j;
      else
        FOrdem << i;
    }
    FCamposLidos.clear();
    for (int c = 0; c < n; ++c) {
      FCampoDe[FOrdem.at(c)] = c;
      if (c < FLidas.size())
        FCamposLidos << c;
    }
  }
  AbreFiltrada();
  TDBDataSet::InternalOpen();
  if (!FParcial)
    return;
  if (FServindo) {
    FAdiadasServidas = AdiadasServidas();
    SetDeferredColumns(FAdiadasServidas);
    return;
  }
  // every column the opening did not read waits for its first reader
  QList<int> adiadas;
  for (int c = int(FLidas.size()); c < FOrdem.size(); ++c)
    if (TField* f = FindField(FColunas.Colunas.at(FOrdem.at(c)).Name); f && f->ValueSlot() == c)
      adiadas << c;
  SetDeferredColumns(adiadas);
}

void TTabelaFormula::InternalInitFieldDefs()
{
  if (!FParcial) {
    TTable::InternalInitFieldDefs();
    return;
  }
  FieldDefs()->Clear();
  // Definitions follow FOrdem, so that a field and its value share a slot.
  for (int p : FOrdem) {
    const TColumnInfo& c = FColunas.Colunas.at(p);
    // An ftBCD field takes its scale where the others take their size.
    TFieldDef& d = FieldDefs()->Add(c.Name, c.DataType, c.DataType == ftBCD ? c.Scale : c.Size);
    d.Precision = c.Precision;
    d.Origin = c.Origin;
  }
}

bool TTabelaFormula::InternalFetch(int Max, QList<QVariantList>& Rows)
{
  if (FServindo) {
    // Given all at once; the list is left empty, so a repeated call adds no second copy.
    Rows << std::exchange(FServidas, {});
    return false;
  }
  if (!FParcial)
    return TTable::InternalFetch(Max, Rows);
  // Rows before this one were spread by an earlier call and must not be moved again.
  const qsizetype antes = Rows.size();
  const bool mais = TTable::InternalFetch(Max, Rows);
  // each value moved to its field's place, from the last (places never fall behind); the
  // fields read at the opening come first and need no move
  const qsizetype lidas = FCamposLidos.size();
  // With FCamposLidos [0, 1, 4] a row a, b, c is widened to 5 and c moves from 2 to 4. When width
  // and count agree, the slots run without gaps and nothing moves.
  const qsizetype largura = lidas == 0 ? 0 : FCamposLidos.last() + 1;
  if (largura == lidas)
    return mais;
  for (qsizetype r = antes; r < Rows.size(); ++r) {
    QVariantList& l = Rows[r];
    l.resize(largura);
    QVariant* v = l.data();
    for (qsizetype i = lidas - 1; i >= 0; --i)
      if (const int p = FCamposLidos.at(i); p != i)
        v[p] = std::exchange(v[i], QVariant());
  }
  return mais;
}

void TTabelaFormula::LoadDeferredColumn(TField* Field)
{
  const int campo = Field->ValueSlot();
  if (!FParcial || campo < 0 || campo >= FOrdem.size())
    return;
  const int posicao = FOrdem.at(campo);
  // the rows still to come are read as they were asked for
  FetchAll();
  // Counts for the next openings; this one keeps its FOrdem.
  AcrescentaLida(FColunas.Colunas.at(posicao).Name);
  if (FServindo) {
    CompletaAntecipadas(posicao);
    // Taken off the list, or TrocaAntecipada would defer the column again.
    FAdiadasServidas.removeAll(campo);
    QList<int> chave;
    // Records are in slot order, so their key values are found through FCampoDe.
    for (int p : FColunas.Chave)
      chave << FCampoDe.at(p);
    FillColumn(campo, [&](const QVariantList& Registro) {
      return FAntecipadas.value(TabelaChaveTexto(Registro, chave)).value(posicao);
    });
    return;
  }
  // Only after FetchAll: InternalFetch spreads values by this list, and the cursor open until now
  // does not give the new column.
  if (const auto it = std::lower_bound(FCamposLidos.begin(), FCamposLidos.end(), campo);
      it == FCamposLidos.end() || *it != campo)
    FCamposLidos.insert(it, campo);
  // the column for the rows read, with their keys
  QStringList chave;
  for (int p : FColunas.Chave)
    chave << FColunas.Colunas.at(p).Name;
  QList<TSqlValue> valores;
  const QString filtro = TabelaFiltro(Condicoes, valores);
  const QString sql = QStringLiteral("SELECT ") + chave.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                      FColunas.Colunas.at(posicao).Name + QStringLiteral(" FROM ") + TableName +
                      QStringLiteral(" WHERE ") + filtro + QStringLiteral(" ORDER BY ") +
                      chave.join(QStringLiteral(", "));
  QList<QVariantList> linhas;
  {
    auto cursor = Database()->OpenCursor(sql, valores);
    while (cursor->Fetch(256, linhas)) {
    }
  }
  const qsizetype n = FColunas.Chave.size();
  qsizetype proxima = 0;
  bool porChave = false;
  QHash<QString, QVariant> valoresPorChave;
  QList<int> camposChave;
  for (int p : FColunas.Chave)
    camposChave << FCampoDe.at(p);
  FillColumn(campo, [&](const QVariantList& Registro) -> QVariant {
    // rows in the order of the records, else found by key
    if (!porChave && proxima < linhas.size()) {
      const QVariantList& l = linhas.at(proxima);
      bool igual = true;
      for (qsizetype k = 0; k < n && igual; ++k)
        igual = Registro.value(camposChave.at(k)) == l.value(k);
      if (igual)
        return linhas.at(proxima++).value(n);
      // With records 1, 2, 3 and rows 1, 3, record 2 meets row 3: from here on all go by key, so 2
      // gets an empty value and 3 its own.
      porChave = true;
      QList<int> posicoes;
      for (qsizetype k = 0; k < n; ++k)
        posicoes << int(k);
      for (const QVariantList& o : linhas)
        valoresPorChave.insert(TabelaChaveTexto(o, posicoes), o.value(n));
    }
    return porChave ? valoresPorChave.value(TabelaChaveTexto(Registro, camposChave)) : QVariant();
  });
}

void TTabelaFormula::CompletaAntecipadas(int Posicao)
{
  if (FPresentes.value(Posicao))
    return;
  QStringList nomes;
  for (int p : FColunas.Chave)
    nomes << FColunas.Colunas.at(p).Name;
  const qsizetype n = nomes.size();
  nomes << FColunas.Colunas.at(Posicao).Name;
  QList<QVariantList> linhas;
  {
    auto cursor =
        Database()->OpenCursor(QStringLiteral("SELECT ") + nomes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                   TableName + QStringLiteral(" WHERE ") + FCondicaoAntecipada,
                               FValoresAntecipados);
    while (cursor->Fetch(256, linhas)) {
    }
  }
  QList<int> posicoes;
  for (qsizetype k = 0; k < n; ++k)
    posicoes << int(k);
  // An empty entry stays empty, as a value would turn it into a row.
  for (const QVariantList& l : linhas)
    if (const auto it = FAntecipadas.find(TabelaChaveTexto(l, posicoes)); it != FAntecipadas.end() && !it->isEmpty())
      (*it)[Posicao] = l.value(n);
  // Marked even when no row came back, so the statement is not repeated.
  FPresentes[Posicao] = true;
}

void TTabelaFormula::ReopenCursor()
{
  if (Condicoes.isEmpty())
    TTable::ReopenCursor();
  else
    AbreFiltrada();
}

QString TTabelaFormula::EngineFilterText() const
{
  // the database already applied the filter
  return Condicoes.isEmpty() ? TTable::EngineFilterText() : QString();
}

QString TextoFiltroFormula(const TFiltroFormula& Filtro, bool Compacto)
{
  QStringList partes;
  for (const auto& c : Filtro) {
    // Quotes inside a text are doubled, O'X giving 'O''X'; values other than text are written as
    // integers.
    QString valor;
    if (c.second.typeId() == QMetaType::QString)
      valor = u'\'' + c.second.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    else
      valor = QString::number(c.second.toLongLong());
    partes << c.first + (Compacto ? QStringLiteral("=") : QStringLiteral(" = ")) + valor;
  }
  const QString texto = partes.join(QStringLiteral(" AND "));
  return Compacto ? texto : u'(' + texto + u')';
}

void RefiltraFormula(TDataSet* DataSet, const TFiltroFormula& Filtro, bool Compacto)
{
  if (auto* t = qobject_cast<TTabelaFormula*>(DataSet);
      t && t->Filtered() && t->TrocaAntecipada(Filtro, TextoFiltroFormula(Filtro, Compacto)))
    return;
  if (DataSet->Active())
    DataSet->Close();
  DataSet->SetFiltered(false);
  // Set while the table is closed, as InternalOpen reads them. Another kind of dataset is filtered
  // by the text alone.
  if (auto* t = qobject_cast<TTabelaFormula*>(DataSet))
    t->Condicoes = Filtro;
  DataSet->SetFilter(TextoFiltroFormula(Filtro, Compacto));
  DataSet->SetFiltered(true);
  DataSet->Open();
}

void FiltraAbertoFormula(TDataSet* DataSet, const TFiltroFormula& Filtro)
{
  DataSet->SetFiltered(false);
  DataSet->SetFilter(TextoFiltroFormula(Filtro));
  DataSet->SetFiltered(true);
  if (!DataSet->Active())
    DataSet->Open();
}

bool LocalizaChaveFormula(TTable* Tabela, const QVariantList& Chave, bool TentaAtual)
{
  QList<TField*> proprios;
  // key fields the database filter already fixed to the key's values need no comparing
  qsizetype fixos = 0;
  if (auto* t = qobject_cast<TTabelaFormula*>(Tabela)) {
    proprios = t->CamposIndice();
    const QStringList& indice = t->NomesIndice();
    // With the index A;B;C, conditions A = 1 and B = 2 and the key (1, 2, 7), two parts are fixed
    // and only C is compared. The last part is never skipped.
    while (fixos < Chave.size() - 1 && fixos < t->Condicoes.size() && fixos < indice.size() &&
           (t->Condicoes.at(fixos).first == indice.at(fixos) ||
            t->Condicoes.at(fixos).first.compare(indice.at(fixos), Qt::CaseInsensitive) == 0) &&
           MesmoInteiroChave(t->Condicoes.at(fixos).second, Chave.at(fixos)))
      ++fixos;
  } else
    for (const QString& n : Tabela->IndexFieldNames().split(u';', Qt::SkipEmptyParts))
      proprios << Tabela->FieldByName(n);
  auto naLinha = [&] {
    if (Tabela->IsEmpty() || proprios.size() < Chave.size())
      return false;
    // the last key field tells rows of one movement apart
    for (qsizetype i = Chave.size() - 1; i >= fixos; --i) {
      // an integer column against an integer key, without copies
      if (TField* f = proprios.at(i);
          (f->DataType == ftInteger || f->DataType == ftSmallint) && Chave.at(i).typeId() == QMetaType::Int) {
        if (f->IsNull() || f->AsLargeInt() != *static_cast<const int*>(Chave.at(i).constData()))
          return false;
        continue;
      }
      // A null never matches, not even a key of 0, which toLongLong would make of it.
      const QVariant v = proprios.at(i)->Value();
      if (v.isNull() || v.toLongLong() != Chave.at(i).toLongLong())
        return false;
    }
    return true;
  };
  if (!proprios.isEmpty() && Tabela->State() == dsBrowse) {
    if (TentaAtual && naLinha())
      return true;
    // On a miss the table has already moved one row on, and FindKey decides the outcome.
    if (!Tabela->Eof()) {
      Tabela->Next();
      if (!Tabela->Eof() && naLinha())
        return true;
    }
  }
  return Tabela->FindKey(Chave);
}

const QStringList& TTabelaFormula::NomesIndice()
{
  if (FFonteNomes != IndexFieldNames()) {
    FFonteNomes = IndexFieldNames();
    FNomesIndice = FFonteNomes.split(u';', Qt::SkipEmptyParts);
  }
  return FNomesIndice;
}

const QList<TField*>& TTabelaFormula::CamposIndice()
{
  // A closed table gives an empty list, which sends LocalizaChaveFormula straight to FindKey.
  if (FCamposIndice.isEmpty() && Active())
    for (const QString& n : NomesIndice())
      FCamposIndice << FieldByName(n);
  return FCamposIndice;
}

void TTabelaFormula::InternalClose()
{
  // The fields are looked up anew at the next opening. The rows read ahead are kept, so that they
  // can serve it.
  FCamposIndice.clear();
  FServindo = false;
  FServidas.clear();
  TTable::InternalClose();
}
