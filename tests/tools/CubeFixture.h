#pragma once
#include "DCube.h"
#include "QXSADO.h"
#include "SessionFixture.h"
#include <QtCore/QStringList>
#include <memory>

namespace qxtest {

// A session database with the fact table FATO (sales of stone by region, product and
// year) and an ADO connection on it for the cube's fetch.
class CubeDbTest : public SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    Exec(
        QStringLiteral("CREATE TABLE FATO (REGIAO VARCHAR(10), PRODUTO VARCHAR(10), ANO INTEGER, DATA DATE, "
                       "QTD INTEGER, VALOR NUMERIC(15,2))"));
    struct Linha {
      const char* Regiao;
      const char* Produto;
      int Ano;
      int Qtd;
      double Valor;
    } linhas[] = {
        {"SUL", "GRANITO", 2004, 2, 100},   {"SUL", "MARMORE", 2004, 1, 50},    {"SUL", "GRANITO", 2005, 3, 30},
        {"NORTE", "GRANITO", 2004, 4, 400}, {"NORTE", "MARMORE", 2005, 5, -10}, {"LESTE", "MARMORE", 2005, 1, 7},
    };
    for (const Linha& l : linhas)
      Exec(QStringLiteral("INSERT INTO FATO (REGIAO, PRODUTO, ANO, DATA, QTD, VALOR) VALUES (:1, :2, :3, :4, :5, :6)"),
           {QString::fromUtf8(l.Regiao), QString::fromUtf8(l.Produto), l.Ano, QDate(l.Ano, 6, 15), l.Qtd, l.Valor});
    Ado = std::make_unique<TQXSADOConnection>();
    Ado->ConnectionString = BuildADOConnectionString(Db);
  }
  void TearDown() override
  {
    Ado.reset();
    SessionDbTest::TearDown();
  }

  // A cube over FATO with the fields in the areas given ("REGIAO" ...), fetched.
  void Monta(TDCube& Cube, const QStringList& Rows, const QStringList& Cols, const QStringList& Data,
             const QStringList& Pages = {})
  {
    Cube.DCRecordSource = QStringLiteral("SELECT REGIAO, PRODUTO, ANO, QTD, VALOR FROM FATO");
    Cube.Connection = Ado.get();
    for (const QString& f : Data)
      Cube.AddField(f, f, DCData);
    for (const QString& f : Pages)
      Cube.AddField(f, f, DCPage);
    for (const QString& f : Rows)
      Cube.AddField(f, f, DCRow);
    for (const QString& f : Cols)
      Cube.AddField(f, f, DCColumn);
    Cube.FetchData();
  }

  std::unique_ptr<TQXSADOConnection> Ado;
};

// The grid as text: the column headings, then one line per row, "headings: values",
// headings joined by "/", an empty cell written "-".
inline QStringList Grade(const TDCube& Cube)
{
  QStringList r;
  QStringList cab;
  for (int c = 0; c < Cube.DataCols(); ++c) {
    QStringList h;
    for (int l = 1; l <= Cube.ColumnHeadingLevels(c); ++l)
      h << Cube.ColumnHeading(c, l);
    cab << h.join(u'/');
  }
  r << cab.join(u' ');
  for (int row = 0; row < Cube.DataRows(); ++row) {
    QStringList h;
    for (int l = 1; l <= Cube.RowHeadingLevels(row); ++l)
      h << Cube.RowHeading(row, l);
    QStringList v;
    for (int c = 0; c < Cube.DataCols(); ++c) {
      const QVariant x = Cube.DataValue(row, c);
      v << (x.isNull() ? QStringLiteral("-") : QString::number(x.toDouble()));
    }
    r << h.join(u'/') + QStringLiteral(": ") + v.join(u' ');
  }
  return r;
}

}  // namespace qxtest
