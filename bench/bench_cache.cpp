// Reads of the module's caches once loaded, against a case-folding QHash lookup of the same
// names (the least a lookup by name that ignores letter case costs), in one run:
//   Campo:          TTMV.Campo and a typed read of the column's kind, cycling through the
//                   columns of a movement type of several hundred columns
//   HashCampo:      the same reads through a QHash keyed by the case-folded names
//   GetTMV:         CacheTMV.GetTMV cycling through 200 types, with the same 200 codes of a
//                   second company loaded too
//   HashTMV:        the same codes through a QHash keyed by the case-folded codes
//   Parametros:     ParametrosGeraisAtuais
// One database (SQLite, a temporary file) with the program's schema and movement-type
// tables made for the run.
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "SchemaFiles.h"
#include "db/SchemaRunner.h"
#include "db/TDatabase.h"
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include "BenchPg.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using qxbench::Fail;

enum class TKind { Texto, Inteiro, Real, Valor };

struct TColuna {
  QString Nome;
  TKind Kind;
};

constexpr int kTipos = 200;
std::vector<TColuna> Colunas;  // the parameter columns of the three tables
std::vector<QString> Codigos;  // the type codes

const char* const kPrefixos[] = {"EDICAO", "EFEITO", "USA", "TIPO", "COD", "NUM", "VALOR", "PERMITE", "EXIGE", "CAMPO"};
const char* const kPalavras[] = {"SALDO", "PRECO", "CCUSTO", "LOTE", "SERIE", "FRETE", "DESCONTO", "TRIBUTO"};

// Columns named as the type tables name theirs: a handful of prefixes, a word, a number.
QStringList CriaColunas(const char* Tabela, int Quantas, int Base)
{
  QStringList ddl{QStringLiteral("CODCOLIGADA SMALLINT NOT NULL"), QStringLiteral("CODTMV VARCHAR(10) NOT NULL")};
  for (int i = 0; i < Quantas; ++i) {
    const int n = Base + i;
    const QString nome = QString::fromLatin1(kPrefixos[n % 10]) + QString::fromLatin1(kPalavras[(n / 10) % 8]) +
                         QString::number(n) + QString::fromLatin1(Tabela);
    const TKind kind = TKind(n % 4);
    static const char* const tipos[] = {"VARCHAR(10)", "INTEGER", "FLOAT", "NUMERIC(15,4)"};
    ddl << nome + u' ' + QString::fromLatin1(tipos[int(kind)]);
    Colunas.push_back({nome, kind});
  }
  // the columns the load names
  if (QLatin1String(Tabela) == QLatin1String("TITMTMV"))
    ddl << QStringLiteral("CODCCUSTO VARCHAR(25)") << QStringLiteral("EDITACCUSTO VARCHAR(1)");
  if (QLatin1String(Tabela) != QLatin1String("TTMV"))
    ddl << QStringLiteral("APLICACAOFRM VARCHAR(1)");
  ddl << QStringLiteral("PRIMARY KEY (CODCOLIGADA, CODTMV)");
  return ddl;
}

void Prepara(TDatabase& Db)
{
  const struct {
    const char* Tabela;
    int Quantas;
  } tabelas[] = {{"TTMV", 300}, {"TITMTMV", 150}, {"TTMVEXT", 50}};
  // type tables of columns of each kind in place of the schema's
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT", "TTRBTMV", "TTMVSERIE"})
    Db.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)), {});
  int base = 0;
  for (const auto& t : tabelas) {
    const QStringList ddl = CriaColunas(t.Tabela, t.Quantas, base);
    base += t.Quantas;
    Db.Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(t.Tabela), ddl.join(QStringLiteral(", "))), {});
  }
  Db.Execute(QStringLiteral("CREATE TABLE TTRBTMV (CODCOLIGADA SMALLINT, CODTMV VARCHAR(10), CODTRB VARCHAR(10), "
                            "ITEMOUMOVIMENTO VARCHAR(1), NUMEROSEQUENCIAL INTEGER, ALIQUOTATRIBUTO NUMERIC(15,4), "
                            "ACHARALIQUOTA VARCHAR(1), CODFRMBCTRIBUTO VARCHAR(10), CODRETENCAO VARCHAR(10), "
                            "CODTRBBASE VARCHAR(10), TIPORECOLHIMENTO VARCHAR(1))"),
             {});
  Db.Execute(QStringLiteral("CREATE TABLE TTMVSERIE (CODCOLIGADA SMALLINT, CODTMV VARCHAR(10), SERIE VARCHAR(8), "
                            "PRINCIPAL SMALLINT)"),
             {});
  Db.StartTransaction();
  for (int c = 1; c <= 2; ++c)
    Db.Execute(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (%1, 'C%1', "
                              "'%1', 'Coligada %1')")
                   .arg(c),
               {});
  for (int i = 0; i < kTipos; ++i) {
    const QString cod = QStringLiteral("%1.%2.%3").arg(1 + i % 3).arg(1 + (i / 3) % 3).arg(i, 2, 10, QLatin1Char('0'));
    Codigos.push_back(cod);
    for (int c = 1; c <= 2; ++c)
      for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"}) {
        TSqlValue a, b;
        a.Value = c;
        b.Value = cod;
        Db.Execute(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (?, ?)").arg(QLatin1String(t)), {a, b});
      }
  }
  Db.Commit();
}

// The typed read a caller makes of a parameter of the kind given.
void LeTipado(TTMVItem* Item, TKind Kind)
{
  switch (Kind) {
  case TKind::Texto: benchmark::DoNotOptimize(Item->GetAsString()); break;
  case TKind::Inteiro: benchmark::DoNotOptimize(Item->GetAsInteger()); break;
  case TKind::Real: benchmark::DoNotOptimize(Item->GetAsFloat()); break;
  case TKind::Valor: benchmark::DoNotOptimize(Item->GetAsCurrency()); break;
  }
}

void BM_Campo(benchmark::State& State)
{
  TTMV* t = CacheTMV()->GetTMV(Codigos.front());
  if (!t)
    Fail(QStringLiteral("tipo não carregado"));
  size_t i = 0;
  for (auto _ : State) {
    const TColuna& c = Colunas[i];
    TTMVItem* item = t->Campo(c.Nome);
    LeTipado(item, c.Kind);
    if (++i == Colunas.size())
      i = 0;
  }
  State.SetItemsProcessed(State.iterations());
}

void BM_HashCampo(benchmark::State& State)
{
  TTMV* t = CacheTMV()->GetTMV(Codigos.front());
  QHash<QString, TTMVItem*> hash;
  for (const auto& item : t->Itens())
    hash.insert(item->Nome().toCaseFolded(), item.get());
  size_t i = 0;
  for (auto _ : State) {
    const TColuna& c = Colunas[i];
    TTMVItem* item = hash.value(c.Nome.toCaseFolded());
    LeTipado(item, c.Kind);
    if (++i == Colunas.size())
      i = 0;
  }
  State.SetItemsProcessed(State.iterations());
}

void BM_GetTMV(benchmark::State& State)
{
  size_t i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(CacheTMV()->GetTMV(Codigos[i]));
    if (++i == Codigos.size())
      i = 0;
  }
  State.SetItemsProcessed(State.iterations());
}

void BM_HashTMV(benchmark::State& State)
{
  QHash<QString, TTMV*> hash;
  for (const QString& c : Codigos)
    hash.insert(c.toCaseFolded(), CacheTMV()->GetTMV(c));
  size_t i = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(hash.value(Codigos[i].toCaseFolded()));
    if (++i == Codigos.size())
      i = 0;
  }
  State.SetItemsProcessed(State.iterations());
}

void BM_Parametros(benchmark::State& State)
{
  for (auto _ : State)
    benchmark::DoNotOptimize(ParametrosGeraisAtuais());
  State.SetItemsProcessed(State.iterations());
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QString aliases = dir.filePath(QStringLiteral("aliases.ini"));
  {
    QFile f(aliases);
    if (!f.open(QIODevice::WriteOnly))
      Fail(aliases);
    f.write(("[BENCHLITE]\nDRIVER=SQLITE\nDATABASE NAME=" + dir.filePath(QStringLiteral("bench.db")) + "\n").toUtf8());
  }
  TSession::Default()->SetConfigFile(aliases);
  TDatabase db;
  db.DatabaseName = QStringLiteral("BENCHLITE");
  db.AliasName = QStringLiteral("BENCHLITE");
  try {
    db.Open();
    RunSchema(db, SchemaFiles());
    Prepara(db);
    // the session on company 1; both companies' types loaded
    auto contexto = std::make_shared<TPlenorbContext>();
    contexto->SetCodColigada(2);
    PlenorbContext = contexto;
    PlenorbQX()->CodColigada = 2;
    for (const QString& c : Codigos)
      if (!CacheTMV()->GetTMV(c))
        Fail(QStringLiteral("tipo %1 não carregado").arg(c));
    contexto->SetCodColigada(1);
    PlenorbQX()->CodColigada = 1;
    for (const QString& c : Codigos)
      if (!CacheTMV()->GetTMV(c))
        Fail(QStringLiteral("tipo %1 não carregado").arg(c));
    if (!ParametrosGeraisAtuais())
      Fail(QStringLiteral("parâmetros não carregados"));
  } catch (const Exception& e) {
    Fail(e.Message());
  }
  benchmark::RegisterBenchmark("Campo", BM_Campo)->Iterations(1000000);
  benchmark::RegisterBenchmark("HashCampo", BM_HashCampo)->Iterations(1000000);
  benchmark::RegisterBenchmark("GetTMV", BM_GetTMV)->Iterations(1000000);
  benchmark::RegisterBenchmark("HashTMV", BM_HashTMV)->Iterations(1000000);
  benchmark::RegisterBenchmark("Parametros", BM_Parametros)->Iterations(1000000);
  benchmark::RunSpecifiedBenchmarks();
  LimpaCachesModulo();
  benchmark::Shutdown();
  return 0;
}
