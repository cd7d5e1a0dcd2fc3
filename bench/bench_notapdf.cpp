// The note of a sale written to a PDF by the program's own generator, as the print dialog
// asks it, on SQLite (a temporary file) and on PostgreSQL when QX_TEST_PG holds a connection
// text; the report is the note a new database holds, the output dialog answered with a
// PDF file:
//   nota_100:  a sale of 100 items
//   nota_1000: a sale of 1,000 items (goal: at most 12 times nota_100)
// The PDF is read back off the clock: it must hold the sale's number and its last item.
#include "MDdImpDoc.h"
#include "QXReportSystem.h"
#include "QXSGerador.h"
#include "QXSGeradorNativo.h"
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "BenchMain.h"
#include "BenchPrograma.h"
#include <benchmark/benchmark.h>

namespace {

using qxbench::Fail;
using qxbench::TPrograma;
using TTarget = qxbench::TAlvoPrograma;

void Exec(TDatabase& Db, const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(&Db, Sql, Valores); }

// A sale of the given number of items, each of its own product.
void Venda(TDatabase& Db, int IdMov, int Itens)
{
  Exec(Db,
       QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, SERIE, STATUS, "
                      "VALORLIQUIDO, VALORBRUTO, DATAEMISSAO, CODCOLCFO, CODCFO) VALUES (1, :1, '2.2.01', 1, :2, "
                      "'A', 'A', :3, :4, :5, 1, 'C001')"),
       {IdMov, QStringLiteral("%1").arg(IdMov, 6, 10, QLatin1Char('0')), Itens * 30.0, Itens * 30.0,
        QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
  Db.StartTransaction();
  for (int i = 1; i <= Itens; ++i) {
    const int prd = IdMov * 10000 + i;
    Exec(Db, QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA) VALUES (1, :1, :2, :3)"),
         {prd, QStringLiteral("%1").arg(prd), QStringLiteral("Chapa %1").arg(prd)});
    Exec(Db,
         QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE, PRECOUNITARIO, "
                        "VALORTOTALITEM) VALUES (1, :1, :2, :3, 3, 10, 30)"),
         {IdMov, i, prd});
  }
  Db.Commit();
}

void Prepara(TTarget& T)
{
  TDatabase& db = *T.Db;
  qxbench::PreparaEmpresa(db);
  Exec(db, QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, "
                          "'C001', 'Marmoraria Sul Ltda', 'Marmoraria Sul', 3, 1)"));
  for (const char* tabela : {"TTMV", "TITMTMV", "TTMVEXT"})
    Exec(db, QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, '2.2.01')").arg(QLatin1String(tabela)));
  Venda(db, 1, 100);
  Venda(db, 2, 1000);
}

void BM_Nota(benchmark::State& State, TTarget* T, int IdMov, int Itens)
{
  TPrograma& p = qxbench::Entra(T);
  IGerador* antes = Gerador;
  Gerador = GeradorNativo();
  QTemporaryDir dir;
  const QString nome = dir.filePath(QStringLiteral("nota.pdf"));
  const QString pdf = dir.filePath(QStringLiteral("nota.PDF"));
  const QStringList filtros{TCustomImpDoc::LinhaFiltro(1, QStringLiteral("("), QStringLiteral("TMOV.IDMOV"),
                                                       QString::number(IdMov), QStringLiteral(")"),
                                                       QStringLiteral("E"))};
  for (auto _ : State) {
    p.Passos.push_back([nome](TForm* F) {
      auto* s = qobject_cast<TQXSRPSetup*>(F);
      if (!s)
        Fail(QStringLiteral("esperava a saída do relatório: ") + F->Caption());
      s->rbArquivo->setChecked(true);
      s->edtArquivo->setText(nome);
      s->cbTipoArquivo->setCurrentIndex(1);
      s->btnOK->click();
    });
    bool impresso = false;
    QString saida;
    GeradorProcessar(QStringLiteral("0"), QStringLiteral("101"), filtros, saida, 0, 1,
                     [&impresso](QObject*) { impresso = true; });
    State.PauseTiming();
    if (!impresso)
      Fail(QStringLiteral("nota não impressa"));
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!texto.waitForFinished(60000))
      Fail(QStringLiteral("pdftotext"));
    const QString conteudo = QString::fromUtf8(texto.readAllStandardOutput());
    for (const QString& t : {QStringLiteral("%1").arg(IdMov, 6, 10, QLatin1Char('0')),
                             QStringLiteral("Chapa %1").arg(IdMov * 10000 + Itens)})
      if (!conteudo.contains(t))
        Fail(QStringLiteral("o PDF não tem ") + t);
    QFile::remove(pdf);
    State.ResumeTiming();
  }
  Gerador = antes;
}

}  // namespace

int main(int argc, char** argv)
{
  return qxbench::RodaBenchPrograma(
      argc, argv, Prepara, QStringLiteral("qxbench_notapdf"), [](TTarget& T, const std::string& N) {
        TTarget* t = &T;
        qxbench::RegisterTimed(
            "nota_100/" + N, t, [](benchmark::State& S, TTarget* X) { BM_Nota(S, X, 1, 100); }, 5);
        qxbench::RegisterTimed(
            "nota_1000/" + N, t, [](benchmark::State& S, TTarget* X) { BM_Nota(S, X, 2, 1000); }, 5);
      });
}
