// History texts of movements, items and contracts copied, appended and written back.
#include "Historico.h"
#include "LinhasConsulta.h"
#include "MovServiceFixture.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <functional>
#include <memory>

namespace {

// Writes history texts through objects built from a record's key and compares the stored rows as
// text with the ones expected. The setup provides one type with short histories, one with long
// ones and the contract tables. A target then takes movement 2's text through CopiaDe, or its own
// through Grava, and SELECT * shows both the column filled and the column left null. An object
// holds the text found when it was built, so checking what was stored takes a new object.
class HistoricoDb : public MovServiceSession {
protected:
  void SetUp() override
  {
    MovServiceSession::SetUp();
    // 2.2.01 keeps short histories, 2.2.02 long ones; company 2's 2.2.01 is long
    Tipo(QStringLiteral("2.2.01"), {{"TIPOHISTORICO", 0}});
    Tipo(QStringLiteral("2.2.02"), {{"TIPOHISTORICO", 1}});
    // Company 2 is added only when the session has not brought it already, so it is not inserted
    // twice.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GCOLIGADA WHERE CODCOLIGADA = 2"), {}))
      Exec(
          QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Sul', '2', "
                         "'Sul')"));
    // Same code as company 1's short type but of the opposite kind: a lookup by code alone could
    // answer "long" for movement 1.
    InsereTipo(2, QStringLiteral("2.2.01"), {{"TIPOHISTORICO", 1}});
    InsereMovimento(1, QStringLiteral("2.2.01"));
    // Movement 2 is the source of the copies. Its long column holds 300 characters whole, so a cut
    // can only come from the target.
    InsereMovimento(2, QStringLiteral("2.2.02"));
    InsereMovimento(3, QStringLiteral("2.2.02"));
    // contracts are not built here: their history tables as the contract module keeps them
    const char* contratos[][2] = {
        {"TCNTHISTORICO",
         "CREATE TABLE TCNTHISTORICO (CODCOLIGADA SMALLINT NOT NULL, IDCNT INTEGER NOT NULL, HISTORICOCURTO "
         "VARCHAR(255), HISTORICOLONGO TEXT, PRIMARY KEY (CODCOLIGADA, IDCNT))"},
        {"TITMCNTHISTORICO",
         "CREATE TABLE TITMCNTHISTORICO (CODCOLIGADA SMALLINT NOT NULL, IDCNT INTEGER NOT NULL, NSEQITMCNT INTEGER "
         "NOT NULL, HISTORICOCURTO VARCHAR(255), HISTORICOLONGO TEXT, PRIMARY KEY (CODCOLIGADA, IDCNT, "
         "NSEQITMCNT))"}};
    // The last test drops TITMCNTHISTORICO; a database kept between tests gets it back here.
    for (const auto& t : contratos)
      if (!ExisteTabela(Db, QString::fromLatin1(t[0])))
        Exec(QString::fromLatin1(t[1]));
  }
  // One string per row, columns joined by " | " and a null shown as <nulo>.
  QStringList Linhas(const QString& Sql) { return LinhasConsulta(Db, Sql, {}); }
};

// Each case writes a target's text, copies or appends movement 2's long history into it and
// reads the target's row back.
TEST_P(HistoricoDb, CopyAndAppendWriteTheRightColumn)
{
  // Longer than the 255 of the short column, so the same text proves both the cut and the whole
  // copy.
  const QString longo = QString(300, u'x');
  using Fabrica = std::function<std::unique_ptr<THistorico>()>;
  const Fabrica movCurto = [] { return std::make_unique<THistoricoMovimento>(1, 1); };
  const Fabrica movLongo = [] { return std::make_unique<THistoricoMovimento>(1, 3); };
  // The item number comes before the movement: this is item 3 of movement 1, stored as company 1,
  // movement 1, item 3. Movement 1's type is short, hence the short column.
  const Fabrica item = [] { return std::make_unique<THistoricoItemMovimento>(1, 3, 1); };
  const Fabrica contrato = [] { return std::make_unique<THistoricoContrato>(1, 7); };
  // Same order of arguments: item 2 of contract 7.
  const Fabrica itemContrato = [] { return std::make_unique<THistoricoItemContrato>(1, 2, 7); };
  const QString mov1 = QStringLiteral("SELECT * FROM TMOVHISTORICO WHERE IDMOV = 1");
  const struct {
    const char* Nome;
    Fabrica Destino;
    QString Antes;  // the target's text before
    QString Origem;
    bool Acrescenta;
    QString Consulta;  // the target's row
    QString Esperado;
  } casos[] = {
      {"short column cut to 255",
       movCurto,
       {},
       longo,
       false,
       mov1,
       QStringLiteral("1 | 1 | ") + QString(255, u'x') + QStringLiteral(" | <nulo>")},
      {"long column whole",
       movLongo,
       {},
       longo,
       false,
       QStringLiteral("SELECT * FROM TMOVHISTORICO WHERE IDMOV = 3"),
       QStringLiteral("1 | 3 | <nulo> | ") + longo},
      {"empty over a row deletes it", movCurto, "antes", {}, false, mov1, {}},
      {"empty appended keeps the text", movCurto, "antes", {}, true, mov1, QStringLiteral("1 | 1 | antes | <nulo>")},
      {"appended", movCurto, "antes", " e depois", true, mov1, QStringLiteral("1 | 1 | antes e depois | <nulo>")},
      {"item of a movement",
       item,
       {},
       "chapa",
       false,
       QStringLiteral("SELECT * FROM TITMMOVHISTORICO"),
       QStringLiteral("1 | 1 | 3 | chapa | <nulo>")},
      {"contract without row and empty text", contrato, {}, {}, false, QStringLiteral("SELECT * FROM TCNTHISTORICO"), {}},
      {"contract", contrato, "a", "b", true, QStringLiteral("SELECT * FROM TCNTHISTORICO"),
       QStringLiteral("1 | 7 | ab | <nulo>")},
      {"contract item",
       itemContrato,
       {},
       "c",
       false,
       QStringLiteral("SELECT * FROM TITMCNTHISTORICO"),
       QStringLiteral("1 | 7 | 2 | c | <nulo>")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The item and contract queries have no WHERE, so a row left by the previous case would show
    // up in the next one's result.
    for (const char* t : {"TMOVHISTORICO", "TITMMOVHISTORICO", "TCNTHISTORICO", "TITMCNTHISTORICO"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // With no text before, nothing is written and the target starts without a row.
    if (!c.Antes.isEmpty()) {
      auto antes = c.Destino();
      antes->Texto = c.Antes;
      ASSERT_TRUE(antes->Grava());
    }
    auto origem = std::make_unique<THistoricoMovimento>(1, 2);
    origem->Texto = c.Origem;
    // An empty source is written too: Grava must answer true although there is no row to delete.
    ASSERT_TRUE(origem->Grava());
    // a new reading sees what was written
    origem = std::make_unique<THistoricoMovimento>(1, 2);
    EXPECT_EQ(origem->Texto, c.Origem);
    auto destino = c.Destino();
    EXPECT_EQ(destino->Texto, c.Antes);
    // CopiaDe stores the result itself; no Grava follows it.
    EXPECT_TRUE(destino->CopiaDe(*origem, c.Acrescenta));
    // An empty expectation means no row at all, not a row with an empty text.
    EXPECT_EQ(Linhas(c.Consulta), c.Esperado.isEmpty() ? QStringList() : QStringList{c.Esperado});
    // Compared with the target's own GetTexto and not with the source, since a short column keeps
    // only 255 of the 300 characters.
    EXPECT_EQ(c.Destino()->Texto, c.Esperado.isEmpty() ? QString() : destino->GetTexto());
  }
}

// The type's history kind is read in the movement's company; a write that fails raises
// instead of answering False.
TEST_P(HistoricoDb, TypeOfTheMovementsCompanyAndFailedWrite)
{
  THistoricoMovimento h(1, 1);
  EXPECT_FALSE(h.UsaHistoricoLongo());
  EXPECT_EQ(h.ColunaHistorico(), QStringLiteral("HISTORICOCURTO"));
  EXPECT_TRUE(THistoricoMovimento(1, 2).UsaHistoricoLongo());

  // Built while its table still exists, so the exception below can only come from the write.
  THistoricoItemContrato item(1, 1, 7);
  Exec(QStringLiteral("DROP TABLE TITMCNTHISTORICO"));
  item.Texto = QStringLiteral("perdido");
  EXPECT_THROW(item.Grava(), Exception);
}

// TEST_P cases need an instantiation to get the parameter they run with.
QX_INSTANTIATE_DB_TEST(HistoricoDb);

}  // namespace
