/*
 * Builds and runs the statements that write stock changes to lot, grid, location, branch cost and
 * movement item rows. A caller fills the fields to change and leaves the others null; MontaComando
 * then turns them, with the row's key, into SQL text and a list of values in the order of its
 * markers. Physical balances are held as differences, which an update adds to the stored figures,
 * while costs and dates replace what is there. Limpa empties an object for its next row.
 * MontaAlteracaoConjunta and the item methods go further and join the changes of several rows in
 * one statement; they work on text already built, so MontaComando has to come first.
 */
#include "MDEstoqueAtualizacao.h"
#include "QXSBDE.h"
#include "db/TSqlBackend.h"
#include "core/Currency.h"
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <algorithm>

namespace {

// Used by the inserts, where a new row has no earlier figure to keep and an unset number starts at
// 0. The updates test isNull instead and leave the column out.
QVariant Zero(const QVariant& V) { return V.isNull() ? QVariant(0.0) : V; }

}  // namespace

// Existe picks the statement, so it must be settled before this call. Chave is read by position:
// company and product come first, then branch, location and the finer keys where the table has
// them.
void TBaseAtualizacao::MontaComando(const QVariantList& Chave)
{
  // room for a whole statement at once: it is made a line at a time
  SQL.clear();
  SQL.reserve(640);
  Valores.clear();
  Valores.reserve(24);
  if (Existe)
    MontaAlteracao(Chave);
  else
    MontaInclusao(Chave);
}

int TBaseAtualizacao::Executa() { return ExecSQLCommand(SQL, Valores); }

// Unlike Executa, gives back no row count, so it suits a statement whose result the caller doesn't
// need at once.
void TBaseAtualizacao::ExecutaComOProximo() { ExecSQLCommandWithNextDB(nullptr, SQL, Valores); }

// The value is kept only when the text carries a marker. A plain piece such as " SALDOFISICO1," in
// a column list therefore adds nothing to Valores, and markers and values stay in step.
void TBaseAtualizacao::Linha(const QString& Texto, const QVariant& Valor)
{
  SQL += Texto;
  if (Texto.contains(u':'))
    Valores << Valor;
}

// Adds the whole list without looking at the text: the caller must pass exactly one value per
// marker, in marker order.
void TBaseAtualizacao::Linha(const QString& Texto, const QVariantList& Vals)
{
  SQL += Texto;
  Valores << Vals;
}

// Drops the last comma and whatever follows it, so it must run after the last column and before
// the WHERE text is added. Called later, it would cut the conditions off along with the comma.
void TBaseAtualizacao::CortaVirgula()
{
  const int i = SQL.lastIndexOf(u',');
  if (i >= 0)
    SQL.truncate(i);
}

// TLoteAtualizacao

void TLoteAtualizacao::MontaInclusao(const QVariantList& K)
{
  // the same text for every lot, made once
  static const QString texto = [] {
    QString cols, marcas;
    for (int n = 1; n <= 10; ++n) {
      cols += QStringLiteral("SALDOFISICO%1, ").arg(n);
      marcas += QStringLiteral(":SALDOFISICO%1, ").arg(n);
    }
    return QStringLiteral("INSERT INTO TLOTEPRDLOC(") + cols +
           QStringLiteral("CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE) ") + QStringLiteral(" VALUES(") + marcas +
           QStringLiteral(":CODCOLIGADA, :IDPRD, :CODFILIAL, :CODLOC, :IDLOTE) ");
  }();
  // Same order as the text: slots 1 to 10, then the key. Since the text is fixed, every slot needs
  // a value, and unset ones go in as 0.
  QVariantList v;
  v.reserve(10 + K.size());
  for (int n = 1; n <= 10; ++n)
    v << Zero(Saldo[n]);
  v << K;
  Linha(texto, v);
}

// Only slots that hold a value are named, each as a sum: with 5 in slot 3 the text gets
// "SALDOFISICO3 = SALDOFISICO3 + :SALDOFISICO3" and the stored balance rises by 5. Adding in the
// database means the old balance needn't be read first.
void TLoteAtualizacao::MontaAlteracao(const QVariantList& K)
{
  static const QStringList parcelas = [] {
    // An empty entry at index 0 lets the slot number index the list directly.
    QStringList p{QString()};
    for (int n = 1; n <= 10; ++n)
      p << QStringLiteral(" SALDOFISICO%1 = SALDOFISICO%1 + :SALDOFISICO%1,").arg(n);
    return p;
  }();
  Linha(QStringLiteral("UPDATE TLOTEPRDLOC SET"));
  for (int n = 1; n <= 10; ++n)
    if (!Saldo[n].isNull())
      Linha(parcelas.at(n), Saldo[n]);
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"), QVariantList{K[0], K[1]});
  Linha(QStringLiteral(" AND CODFILIAL=:CODFILIAL AND CODLOC=:CODLOC AND IDLOTE = :IDLOTE "),
        QVariantList{K[2], K[3], K[4]});
}

void TLoteAtualizacao::Limpa()
{
  // The fresh array holds null values, not zeros, so the next update names no slot until one is
  // filled.
  Saldo = {};
  Existe = false;
  Confere = true;
}

// TGradeAtualizacao

void TGradeAtualizacao::MontaInclusao(const QVariantList& K)
{
  QVariantList v;
  Linha(QStringLiteral(" INSERT INTO TITMGRDPRDLOC ( "));
  for (int n = 1; n <= 10; ++n)
    Linha(QStringLiteral(" SALDOFISICO%1,").arg(n));
  Linha(QStringLiteral(" CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, CODGRD, NSEQITMGRD ) values ( "));
  for (int n = 1; n <= 10; ++n)
    Linha(QStringLiteral(" :SALDOFISICO%1,").arg(n), Zero(Saldo[n]));
  // The key arrives as company, product, branch, location, grid and grid item, but this column
  // list puts the product after the location; hence K[1] in fourth place.
  Linha(QStringLiteral(" :CODCOLIGADA, :CODFILIAL, :CODLOC, :IDPRD, :CODGRD, :NSEQITMGRD ) "),
        QVariantList{K[0], K[2], K[3], K[1], K[4], K[5]});
}

void TGradeAtualizacao::MontaAlteracao(const QVariantList& K)
{
  Linha(QStringLiteral(" UPDATE TITMGRDPRDLOC SET"));
  for (int n = 1; n <= 10; ++n)
    if (!Saldo[n].isNull())
      Linha(QStringLiteral(" SALDOFISICO%1 = SALDOFISICO%1 + :SALDOFISICO%1,").arg(n), Saldo[n]);
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = :CODFILIAL "), QVariantList{K[0], K[2]});
  Linha(QStringLiteral(" AND   CODLOC = :CODLOC AND IDPRD = :IDPRD AND CODGRD = :CODGRD "),
        QVariantList{K[3], K[1], K[4]});
  Linha(QStringLiteral(" AND   NSEQITMGRD = :NSEQITMGRD "), K[5]);
}

void TGradeAtualizacao::Limpa()
{
  Saldo = {};
  Existe = false;
  Confere = true;
}

// TPrdLocAtualizacao

void TPrdLocAtualizacao::MontaInclusao(const QVariantList& K)
{
  // These five are written in each insert, as 0 when unset. The order of cols and v must match,
  // because the markers are generated from cols further down.
  QStringList cols{QStringLiteral("CUSTOREPOSICAO"), QStringLiteral("CUSTOREPOSICAOB"), QStringLiteral("CUSTOUNITARIO"),
                   QStringLiteral("CUSTOMEDIO"), QStringLiteral("SALDOFINANCEIRO2")};
  QVariantList v{Zero(CustoReposicao), Zero(CustoReposicaoB), Zero(CustoUnitario), Zero(CustoMedio),
                 Zero(SaldoFinanceiro2)};
  const std::pair<const char*, const QVariant*> datas[] = {{"DATACUSTOREPOSICAO", &DataCustoReposicao},
                                                           {"DATACUSTOREPOSICAOB", &DataCustoReposicaoB},
                                                           {"DATACUSTOMEDIO", &DataCustoMedio},
                                                           {"DATACUSTOUNITARIO", &DataCustoUnitario},
                                                           {"PRATELEIRA", &Prateleira}};
  // Dates and the shelf have no sensible zero, so when unset they are left out of the insert
  // altogether.
  for (const auto& [nome, valor] : datas)
    if (!valor->isNull()) {
      cols << QLatin1String(nome);
      v << *valor;
    }
  for (int n = 1; n <= 10; ++n) {
    cols << QStringLiteral("SALDOFISICO%1").arg(n);
    v << Zero(Saldo[n]);
  }
  QString marcas;
  for (const QString& c : cols)
    marcas += QStringLiteral(" :%1,").arg(c);
  v << K;
  Linha(QStringLiteral(" INSERT INTO TPRDLOC ( ") + cols.join(QStringLiteral(", ")) +
            QStringLiteral(", CODCOLIGADA, IDPRD, CODFILIAL, CODLOC ) values ( ") + marcas +
            QStringLiteral(" :CODCOLIGADA, :IDPRD, :CODFILIAL, :CODLOC ) "),
        v);
}

namespace {

// A column an update of a location row sets, by its number: to its value, or added to it.
struct TParteLocal {
  // Index into ColunasLocal, not a balance slot number.
  int Coluna = 0;
  bool Soma = false;
  // Points into the row object itself, so a part is valid only while that row lives.
  const QVariant* Valor = nullptr;
};
using TPartesLocal = std::array<TParteLocal, 20>;

// The positions are a contract with PartesLocal: 0 to 8 are costs, dates and shelf, 9 to 18 the
// ten physical slots, 19 the financial balance. A column inserted or moved here must be matched
// there and in the size of TPartesLocal.
const QStringList& ColunasLocal()
{
  static const QStringList colunas = [] {
    QStringList c;
    for (const char* n : {"CUSTOREPOSICAO", "CUSTOREPOSICAOB", "CUSTOUNITARIO", "CUSTOMEDIO", "DATACUSTOREPOSICAO",
                          "DATACUSTOREPOSICAOB", "DATACUSTOMEDIO", "DATACUSTOUNITARIO", "PRATELEIRA"})
      c << QLatin1String(n);
    for (int n = 1; n <= 10; ++n)
      c << QStringLiteral("SALDOFISICO%1").arg(n);
    c << QStringLiteral("SALDOFINANCEIRO2");
    return c;
  }();
  return colunas;
}

// The columns the row's update sets, in the order of its statement; their count.
size_t PartesLocal(const TPrdLocAtualizacao& L, TPartesLocal& Out)
{
  // Must follow the first nine names of ColunasLocal one for one, since the loop index becomes the
  // column number.
  const QVariant* const valores[] = {&L.CustoReposicao, &L.CustoReposicaoB,    &L.CustoUnitario,
                                     &L.CustoMedio,     &L.DataCustoReposicao, &L.DataCustoReposicaoB,
                                     &L.DataCustoMedio, &L.DataCustoUnitario,  &L.Prateleira};
  size_t n = 0;
  for (int i = 0; i < 9; ++i)
    if (!valores[i]->isNull())
      Out[n++] = {i, false, valores[i]};
  // Slot 1 lands on column 9 and slot 10 on column 18; physical balances are added, never
  // replaced.
  for (int s = 1; s <= 10; ++s)
    if (!L.Saldo[s].isNull())
      Out[n++] = {8 + s, true, &L.Saldo[s]};
  // With FinanceiroAbsoluto the value replaces the stored financial balance instead of being added
  // to it.
  if (!L.SaldoFinanceiro2.isNull())
    Out[n++] = {19, !L.FinanceiroAbsoluto, &L.SaldoFinanceiro2};
  return n;
}

}  // namespace

void TPrdLocAtualizacao::MontaAlteracao(const QVariantList& K)
{
  // the same parts for every row, made once
  static const std::array<QStringList, 2> textos = [] {
    // Entry 0 sets the column, entry 1 adds to it; Soma chooses between them below.
    std::array<QStringList, 2> t;
    for (const QString& c : ColunasLocal()) {
      t[0] << QStringLiteral(" %1 = :%1,").arg(c);
      t[1] << QStringLiteral(" %1 = %1 + :%1,").arg(c);
    }
    return t;
  }();
  Linha(QStringLiteral(" UPDATE TPRDLOC SET "));
  TPartesLocal partes;
  const size_t n = PartesLocal(*this, partes);
  for (size_t i = 0; i < n; ++i)
    Linha(textos[partes[i].Soma ? 1 : 0].at(partes[i].Coluna), *partes[i].Valor);
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD AND CODFILIAL = :CODFILIAL AND CODLOC = "
                       ":CODLOC "),
        K);
}

// Joins the updates of several products at one company, branch and location into one UPDATE. It
// needs two or more existing rows with identical text and distinct products. Every refusal returns
// false before Sql and Vals are touched, so the caller can still run the rows one by one.
bool TPrdLocAtualizacao::MontaAlteracaoConjunta(const std::vector<const TPrdLocAtualizacao*>& Linhas, QString& Sql,
                                                QVariantList& Vals)
{
  if (Linhas.size() < 2)
    return false;
  const TPrdLocAtualizacao& primeira = *Linhas.front();
  std::vector<int> produtos;
  produtos.reserve(Linhas.size());
  for (const TPrdLocAtualizacao* l : Linhas) {
    if (!l->Existe || l->SQL != primeira.SQL || l->Chave.size() != 4 || l->Chave[0] != primeira.Chave[0] ||
        l->Chave[2] != primeira.Chave[2] || l->Chave[3] != primeira.Chave[3])
      return false;
    const int idPrd = l->Chave[1].toInt();
    // A CASE takes just its first matching branch, so a second change to the same product would be
    // lost; a repeated product refuses the join.
    if (std::find(produtos.begin(), produtos.end(), idPrd) != produtos.end())
      return false;
    produtos.push_back(idPrd);
  }
  // The type counts as well as the value: a double 2 and a Currency 2 are different, and the type
  // test further down then refuses the join.
  const auto igual = [](const QVariant& A, const QVariant& B) {
    return A.metaType() == B.metaType() && (A.isNull() ? B.isNull() : !B.isNull() && A == B);
  };
  std::vector<TPartesLocal> partes(Linhas.size());
  size_t quantas = 0;
  for (size_t g = 0; g < Linhas.size(); ++g) {
    const size_t n = PartesLocal(*Linhas[g], partes[g]);
    if (g > 0 && n != quantas)
      return false;
    quantas = n;
  }
  const QStringList& colunas = ColunasLocal();
  // the columns whose values differ, each taking the product's through a CASE: with the rows'
  // statement and their count, the form of the text
  QByteArray forma = QByteArray::number(qsizetype(Linhas.size())) + ' ';
  QVariantList v;
  // Room for the worst case, in which each column varies and takes a product and a value per row,
  // plus the three shared keys and the product list.
  v.reserve(qsizetype(quantas * (2 * Linhas.size() + 1) + Linhas.size() + 3));
  for (size_t p = 0; p < quantas; ++p) {
    const QVariant& valor = *partes[0][p].Valor;
    bool varia = false;
    for (size_t g = 1; g < Linhas.size(); ++g)
      varia = varia || !igual(*partes[g][p].Valor, valor);
    // One digit per column follows the row count: three rows whose second of two columns varies
    // give "3 01". Together with the rows' own text this decides the joined text fully, so it can
    // serve as the cache key.
    forma += varia ? '1' : '0';
    if (!varia) {
      v << valor;
      continue;
    }
    // decimal numbers of one type: a value of another would not keep its column's form
    const QMetaType tipo = valor.metaType();
    if (tipo != QMetaType::fromType<double>() && tipo != QMetaType::fromType<Currency>())
      return false;
    for (size_t g = 0; g < Linhas.size(); ++g) {
      const QVariant& outro = *partes[g][p].Valor;
      if (outro.metaType() != tipo || outro.isNull())
        return false;
      // Product and value alternate as the WHEN and THEN markers do. Products 7 and 9 adding 2 and
      // 4 to a slot give 7, 2, 9, 4.
      v << Linhas[g]->Chave[1] << outro;
    }
  }
  // The WHERE values come last, without the product of the first row, which goes in the IN list
  // with the others.
  v << primeira.Chave[0] << primeira.Chave[2] << primeira.Chave[3];
  for (const TPrdLocAtualizacao* l : Linhas)
    v << l->Chave[1];
  // the text for that form, made once
  thread_local QHash<std::pair<QString, QByteArray>, QString> textos;
  const std::pair<QString, QByteArray> chave{primeira.SQL, forma};
  auto texto = textos.constFind(chave);
  if (texto == textos.constEnd()) {
    // Keeps the cache bounded: at 64 texts it is emptied and fills again with the forms in use.
    if (textos.size() >= 64)
      textos.clear();
    QString sql = QStringLiteral(" UPDATE TPRDLOC SET ");
    for (size_t p = 0; p < quantas; ++p) {
      const QString& coluna = colunas.at(partes[0][p].Coluna);
      // a sum keeps its own form in each branch, which the database may write otherwise
      const QString soma = partes[0][p].Soma ? coluna + QStringLiteral(" + ") : QString();
      sql += u' ' + coluna + QStringLiteral(" = ");
      // Reads the digit of column p by counting from the end, as the row count in front varies in
      // length. In "12 010" with three columns, p = 0 reads index 6 - 3 = 3, the first digit after
      // the space.
      if (forma.at(forma.size() - qsizetype(quantas - p)) == '0') {
        sql += soma + QStringLiteral(":%1,").arg(coluna);
        continue;
      }
      sql += QStringLiteral("CASE IDPRD");
      // The markers carry column and row numbers, such as :P0_1 and :V0_1, so that none repeats
      // within the statement.
      for (size_t g = 0; g < Linhas.size(); ++g)
        sql += QStringLiteral(" WHEN :P%1_%2 THEN ").arg(p).arg(g) + soma + QStringLiteral(":V%1_%2").arg(p).arg(g);
      sql += QStringLiteral(" ELSE ") + coluna + QStringLiteral(" END,");
    }
    sql.chop(1);
    sql += QStringLiteral(
        " WHERE CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = :CODFILIAL AND CODLOC = :CODLOC AND IDPRD IN (");
    for (size_t g = 0; g < Linhas.size(); ++g)
      sql += QStringLiteral(":I%1, ").arg(g);
    sql.chop(2);
    sql += QStringLiteral(") ");
    texto = textos.insert(chave, sql);
  }
  Sql = *texto;
  Vals = std::move(v);
  return true;
}

void TPrdLocAtualizacao::Limpa()
{
  CustoReposicao = CustoReposicaoB = CustoUnitario = CustoMedio = SaldoFinanceiro2 = QVariant();
  DataCustoReposicao = DataCustoReposicaoB = DataCustoMedio = DataCustoUnitario = Prateleira = QVariant();
  Saldo = {};
  Existe = false;
  ValoresAlterados = SaldoAlterado = false;
  ConfereAgora = true;
}

// TPrdCustoFilialAtualizacao

void TPrdCustoFilialAtualizacao::MontaInclusao(const QVariantList& K)
{
  // The first four figures are always written; the two dates join columns, markers and values
  // together, and only when set. The key is company, product and branch, with no location.
  QString cols = QStringLiteral("SALDOFISICO, SALDOFINANCEIRO, CUSTOMEDIO, CUSTOUNITARIO, ");
  QString marcas = QStringLiteral(":SALDOFISICO, :SALDOFINANCEIRO, :CUSTOMEDIO, :CUSTOUNITARIO, ");
  QVariantList v{Zero(SaldoFisico), Zero(SaldoFinanceiro), Zero(CustoMedio), Zero(CustoUnitario)};
  if (!DataCustoMedio.isNull()) {
    cols += QStringLiteral(" DATACUSTOMEDIO,");
    marcas += QStringLiteral(" :DATACUSTOMEDIO,");
    v << DataCustoMedio;
  }
  if (!DataCustoUnitario.isNull()) {
    cols += QStringLiteral(" DATACUSTOUNITARIO,");
    marcas += QStringLiteral(" :DATACUSTOUNITARIO,");
    v << DataCustoUnitario;
  }
  v << K;
  Linha(QStringLiteral("INSERT INTO TPRDCUSTOFILIAL(") + cols + QStringLiteral(" CODCOLIGADA, IDPRD, CODFILIAL ") +
            QStringLiteral(") VALUES(") + marcas + QStringLiteral(" :CODCOLIGADA, :IDPRD, :CODFILIAL)"),
        v);
}

// Both balances are added to the stored ones, while the costs and their dates replace them.
void TPrdCustoFilialAtualizacao::MontaAlteracao(const QVariantList& K)
{
  Linha(QStringLiteral("UPDATE TPRDCUSTOFILIAL SET "));
  if (!SaldoFisico.isNull())
    Linha(QStringLiteral(" SALDOFISICO=SALDOFISICO+:SALDOFISICO,"), SaldoFisico);
  if (!SaldoFinanceiro.isNull())
    Linha(QStringLiteral(" SALDOFINANCEIRO=SALDOFINANCEIRO+:SALDOFINANCEIRO,"), SaldoFinanceiro);
  if (!CustoMedio.isNull())
    Linha(QStringLiteral(" CUSTOMEDIO=:CUSTOMEDIO,"), CustoMedio);
  if (!DataCustoMedio.isNull())
    Linha(QStringLiteral(" DATACUSTOMEDIO=:DATACUSTOMEDIO,"), DataCustoMedio);
  if (!CustoUnitario.isNull())
    Linha(QStringLiteral(" CUSTOUNITARIO=:CUSTOUNITARIO,"), CustoUnitario);
  if (!DataCustoUnitario.isNull())
    Linha(QStringLiteral(" DATACUSTOUNITARIO=:DATACUSTOUNITARIO,"), DataCustoUnitario);
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD=:IDPRD AND CODFILIAL=:CODFILIAL"), K);
}

void TPrdCustoFilialAtualizacao::Limpa()
{
  SaldoFisico = SaldoFinanceiro = CustoUnitario = CustoMedio = DataCustoUnitario = DataCustoMedio = QVariant();
  CodLoc.clear();
  Existe = false;
}

// TItmMovAtualizacao

void TItmMovAtualizacao::MontaAlteracao(const QVariantList& K)
{
  // Worked out again at each build, because it decides below whether the statement is for one item
  // or for the whole movement.
  TemValores = false;
  Linha(QStringLiteral(" UPDATE TITMMOV SET "));
  if (!ValorFinanceiro.isNull()) {
    Linha(QStringLiteral(" VALORFINANCEIRO = :VALORFINANCEIRO,"), ValorFinanceiro);
    TemValores = true;
  }
  if (!ValorUnitario.isNull()) {
    Linha(QStringLiteral(" VALORUNITARIO = :VALORUNITARIO,"), ValorUnitario);
    TemValores = true;
  }
  if (!FlagEfeitoSaldo.isNull())
    Linha(QStringLiteral(" FLAGEFEITOSALDO = :FLAGEFEITOSALDO,"), FlagEfeitoSaldo.toInt());
  // The column's name becomes part of the text and only its value is bound, so ColunaAdiada must
  // hold a plain column name.
  if (!ColunaAdiada.isEmpty())
    Linha(QStringLiteral(" %1 = :%1,").arg(ColunaAdiada), ValorAdiado);
  CortaVirgula();
  Linha(QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV "), QVariantList{K[0], K[1]});
  // With GravaTipo and neither value set, the item condition is left out and one statement marks
  // all the items of the movement. Otherwise the item number is the last value, which the joining
  // code below relies on.
  if (!(GravaTipo && !TemValores))
    Linha(QStringLiteral("AND NSEQITMMOV = :NSEQITMMOV "), K[2]);
}

namespace {

// Must stay identical to the ending written by MontaAlteracao: it is how the methods below
// recognise a statement for a single item. If the two differ, changes are no longer joined.
const QString kPorItem = QStringLiteral("AND NSEQITMMOV = :NSEQITMMOV ");

}  // namespace

// True when two built changes differ at most in the item number, so that one statement can serve
// both. Company and movement are among the values compared.
bool TItmMovAtualizacao::MesmaAlteracao(const TItmMovAtualizacao& Outro) const
{
  if (SQL != Outro.SQL || !SQL.endsWith(kPorItem) || Valores.size() != Outro.Valores.size())
    return false;
  // Stops before the last value, the item number, which may differ.
  for (qsizetype i = 0; i + 1 < Valores.size(); ++i) {
    const QVariant& a = Valores.at(i);
    const QVariant& b = Outro.Valores.at(i);
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull() || (!a.isNull() && a != b))
      return false;
  }
  return true;
}

namespace {

// The statement of an item change for the items Itens, with its values.
void ComandoItens(const QString& SQL, const QVariantList& Valores, const QVariantList& Itens, QString& Sql,
                  QVariantList& Todos)
{
  // One item, or a statement for the whole movement, goes out as built, with its own values; Itens
  // isn't used then.
  if (Itens.size() <= 1 || !SQL.endsWith(kPorItem)) {
    Sql = SQL;
    Todos = Valores;
    return;
  }
  // For items 3, 4 and 5 the ending becomes "IN (:NSEQITMMOV0, :NSEQITMMOV1, :NSEQITMMOV2)", and
  // the built item number gives way to 3, 4, 5 at the end of the values.
  Sql = SQL.chopped(kPorItem.size()) + QStringLiteral("AND NSEQITMMOV IN (");
  for (qsizetype i = 0; i < Itens.size(); ++i)
    Sql += QStringLiteral(":NSEQITMMOV%1, ").arg(i);
  Sql.chop(2);
  Sql += QStringLiteral(") ");
  Todos = Valores.mid(0, Valores.size() - 1) + Itens;
}

}  // namespace

// Runs this object's change for all of Itens, which the caller must have matched with
// MesmaAlteracao or an equal test, since only this object's values are written. Linhas is the row
// count to check against.
int TItmMovAtualizacao::ExecutaItens(const QVariantList& Itens, int Linhas)
{
  int escritas = 0;
  if (Itens.size() <= 1 || !SQL.endsWith(kPorItem))
    escritas = Executa();
  else {
    QString sql;
    QVariantList valores;
    ComandoItens(SQL, Valores, Itens, sql, valores);
    escritas = ExecSQLCommand(sql, valores);
  }
  CheckRowsChanged(escritas, Linhas);
  return escritas;
}

void TItmMovAtualizacao::ExecutaItensComOProximo(const QVariantList& Itens, int Linhas)
{
  QString sql;
  QVariantList valores;
  ComandoItens(SQL, Valores, Itens, sql, valores);
  // The row count isn't known on return, so the expected Linhas travels with the statement instead
  // of being checked here.
  ExecSQLCommandWithNextDB(nullptr, sql, valores, Linhas);
}

void TItmMovAtualizacao::Limpa()
{
  ValorFinanceiro = ValorUnitario = FlagEfeitoSaldo = ValorAdiado = QVariant();
  ColunaAdiada.clear();
  TemValores = false;
  Existe = false;
}
