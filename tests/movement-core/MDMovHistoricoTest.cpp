// Relations between movements and their items, the history text of a movement and its
// cancellation motive.
#include "MDMovHistorico.h"
#include "LinhasConsulta.h"
#include "MovServiceFixture.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"

namespace {

class MovHistoricoDb : public MovServiceSession {
protected:
  QStringList Linhas(const QString& Sql, const QVariantList& Valores = {}) { return LinhasConsulta(Db, Sql, Valores); }
  // CURTO | LONGO of the movement's history row, with the row count.
  QStringList Historico(int IdMov)
  {
    return Linhas(QStringLiteral("SELECT HISTORICOCURTO, HISTORICOLONGO FROM TMOVHISTORICO WHERE CODCOLIGADA = 1 AND "
                                 "IDMOV = :1"),
                  {IdMov});
  }
  QStringList Motivo(int IdMov)
  {
    return Linhas(QStringLiteral("SELECT MOTIVOCANCELAMENTO FROM TMOVFISCAL WHERE CODCOLIGADA = 1 AND IDMOV = :1"),
                  {IdMov});
  }
};

// The type's TIPOHISTORICO chooses the column: 1 the long one, whole; any other value the
// short one, cut to 255 characters; the history is read back from its column.
TEST_P(MovHistoricoDb, TheTypeChoosesTheColumnAndOnlyTheShortOneCuts)
{
  const QString texto = QString(299, u'h') + u'!';
  const struct {
    const char* Tipo;
    QVariant TipoHistorico;
    const char* Coluna;
    int Tamanho;
  } casos[] = {{"2.1.01", 1, "HISTORICOLONGO", 300},
               {"2.1.02", 0, "HISTORICOCURTO", 255},
               {"2.1.03", 2, "HISTORICOCURTO", 255},
               {"2.1.04", QVariant(), "HISTORICOCURTO", 255}};
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    const QString tipo = QString::fromLatin1(c.Tipo);
    InsereTipo(1, tipo, {{"TIPOHISTORICO", c.TipoHistorico}});
    InsereMovimento(id, tipo);
    const QString coluna = QString::fromLatin1(c.Coluna);
    EXPECT_EQ(CampoHistoricoMov(id), coluna);
    EXPECT_EQ(CampoHistoricoTmv(CacheTMV()->GetTMV(tipo)), coluna);
    EXPECT_EQ(LeHistoricoMov(id), QString());
    EXPECT_EQ(AjustaTamanhoHistorico(id, texto).size(), c.Tamanho);
    EXPECT_EQ(AjustaTamanhoHistorico(id, texto.left(255)), texto.left(255));
    EXPECT_TRUE(GravaHistoricoMov(1, id, texto, QString()));
    const QString guardado = texto.left(c.Tamanho);
    EXPECT_EQ(Historico(id),
              QStringList{coluna == QLatin1String("HISTORICOLONGO") ? QStringLiteral("<nulo> | ") + guardado
                                                                    : guardado + QStringLiteral(" | <nulo>")});
    EXPECT_EQ(LeHistoricoMov(id), guardado);
    ++id;
  }
}

// A text replaces the stored one, a blank text deletes the row and writes nothing where
// there is none; the motive is always written: inserted first, then updated, an empty one
// too.
TEST_P(MovHistoricoDb, BlankTextDeletesTheRowAndTheMotiveIsInsertedThenUpdated)
{
  InsereTipo(1, QStringLiteral("2.1.01"), {{"TIPOHISTORICO", 0}});
  InsereMovimento(10, QStringLiteral("2.1.01"));
  EXPECT_TRUE(GravaHistoricoMov(1, 10, QStringLiteral("Primeiro"), QStringLiteral("Cliente desistiu")));
  EXPECT_EQ(Historico(10), QStringList{QStringLiteral("Primeiro | <nulo>")});
  EXPECT_EQ(Motivo(10), QStringList{QStringLiteral("Cliente desistiu")});
  EXPECT_TRUE(GravaHistoricoMov(1, 10, QStringLiteral("Segundo"), QStringLiteral("Erro de digitação")));
  EXPECT_EQ(Historico(10), QStringList{QStringLiteral("Segundo | <nulo>")});
  EXPECT_EQ(Motivo(10), QStringList{QStringLiteral("Erro de digitação")});
  EXPECT_TRUE(GravaHistoricoMov(1, 10, QStringLiteral("   "), QStringLiteral("")));
  EXPECT_EQ(Historico(10), QStringList());
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COALESCE(MOTIVOCANCELAMENTO, '') FROM TMOVFISCAL WHERE IDMOV = 10")),
            QStringList{QString()});
  EXPECT_TRUE(GravaHistoricoMov(1, 10, QString(), QStringLiteral("Devolvido")));
  EXPECT_EQ(Historico(10), QStringList());
  EXPECT_EQ(Motivo(10), QStringList{QStringLiteral("Devolvido")});
  // the fiscal row of another movement is not touched
  InsereMovimento(11, QStringLiteral("2.1.01"));
  EXPECT_TRUE(GravaHistoricoMov(1, 11, QStringLiteral("Outro"), QStringLiteral("Outro motivo")));
  EXPECT_EQ(Motivo(10), QStringList{QStringLiteral("Devolvido")});
  // the column is never a caller's text
  EXPECT_FALSE(
      Erro([] { GravaTextoHistoricoMov(1, 10, QStringLiteral("OBSERVACAO"), QStringLiteral("x")); }).isEmpty());
}

// What is read at once before a history is made is what the write reads at its turn: the stored
// text, its type's column, whether the history and fiscal rows are there; and the write with it
// leaves the rows as the write reading them does, for each type and each row present or not.
TEST_P(MovHistoricoDb, TheHistoryReadAtOnceWritesAsTheWriteReadingItsRows)
{
  const QString longo = QString(299, u'l') + u'!';
  int id = 10;
  for (const QVariant& tipoHistorico : {QVariant(1), QVariant(0), QVariant()})
    for (const bool historico : {false, true})
      for (const bool fiscal : {false, true}) {
        SCOPED_TRACE(QStringLiteral("tipo %1, historico %2, fiscal %3")
                         .arg(tipoHistorico.toString())
                         .arg(historico)
                         .arg(fiscal)
                         .toStdString());
        const QString tipo = QStringLiteral("2.1.%1").arg(id);
        InsereTipo(1, tipo, {{"TIPOHISTORICO", tipoHistorico}});
        // a movement written by the write reading its rows, then one by the write with them read
        QStringList rotulos;
        for (const int mov : {id, id + 1}) {
          InsereMovimento(mov, tipo);
          if (historico)
            Exec(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO, HISTORICOLONGO) "
                                "VALUES (1, :1, 'curto', 'longo')"),
                 {mov});
          if (fiscal)
            Exec(QStringLiteral("INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, MOTIVOCANCELAMENTO) VALUES (1, :1, 'x')"),
                 {mov});
        }
        const THistoricoLido lido = LeHistoricoParaGravar(1, id + 1);
        EXPECT_EQ(lido.Texto, LeHistoricoMov(id + 1));
        EXPECT_EQ(lido.Coluna, CampoHistoricoMov(id + 1));
        EXPECT_EQ(lido.Existe, historico);
        EXPECT_EQ(lido.Fiscal, fiscal);
        const QString texto = longo + LeHistoricoMov(id);
        EXPECT_TRUE(GravaHistoricoMov(1, id, texto, QStringLiteral("Motivo")));
        EXPECT_TRUE(GravaHistoricoMov(1, id + 1, longo + lido.Texto, QStringLiteral("Motivo"), lido));
        EXPECT_EQ(Historico(id + 1), Historico(id));
        EXPECT_EQ(Motivo(id + 1), Motivo(id));
        EXPECT_EQ(Motivo(id + 1), QStringList{QStringLiteral("Motivo")});
        id += 2;
      }
}

// A history the database refuses answers false and is undone alone: the motive is still
// written and the caller's transaction goes on to its commit.
TEST_P(MovHistoricoDb, RefusedHistoryAnswersFalseAndTheTransactionGoesOn)
{
  InsereTipo(1, QStringLiteral("2.1.01"), {{"TIPOHISTORICO", 0}});
  InsereMovimento(10, QStringLiteral("2.1.01"));
  if (IsPostgreSQL()) {
    Exec(
        "CREATE FUNCTION QX_RECUSA_HISTORICO() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'recusado'; END; $$ "
        "LANGUAGE plpgsql");
    Exec(
        "CREATE TRIGGER QX_RECUSA_HISTORICO BEFORE INSERT ON TMOVHISTORICO FOR EACH ROW EXECUTE FUNCTION "
        "QX_RECUSA_HISTORICO()");
  } else {
    Exec(
        "CREATE TRIGGER QX_RECUSA_HISTORICO BEFORE INSERT ON TMOVHISTORICO BEGIN SELECT RAISE(ABORT, "
        "'recusado'); END");
  }
  Main->StartTransaction();
  EXPECT_FALSE(GravaHistoricoMov(1, 10, QStringLiteral("Texto"), QStringLiteral("Motivo")));
  Main->Commit();
  EXPECT_EQ(Historico(10), QStringList());
  EXPECT_EQ(Motivo(10), QStringList{QStringLiteral("Motivo")});
}

// Relations of movements take the current company on both sides; those of items take the
// companies given; the quantity still to receive of the origin item is cleared alone; a
// new item starts with the company and without the re-invoicing mark.
TEST_P(MovHistoricoDb, RelationsQuantityToReceiveAndTheReinvoicingFlag)
{
  InsereTipo(1, QStringLiteral("2.1.01"));
  for (int id : {10, 20})
    InsereMovimento(id, QStringLiteral("2.1.01"));
  for (int seq : {1, 2})
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
        "QUANTIDADEARECEBER) VALUES (1, 10, :1, :2, 7, 5, 5)",
        {seq, seq});
  InsereRelacMov(10, 20, QStringLiteral("P"), 77);
  InsereRelacItmMov(10, 2, 1, 20, 1, 1);
  AtualizaQuantidadeAReceber(1, 10, 2, 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOVORIGEM, CODCOLORIGEM, IDMOVDESTINO, CODCOLDESTINO, TIPORELAC, "
                                  "IDPROCESSO FROM TMOVRELAC")),
            QStringList{QStringLiteral("10 | 1 | 20 | 1 | P | 77")});
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLORIGEM, IDMOVDESTINO, "
                                  "NSEQITMMOVDESTINO, CODCOLDESTINO FROM TITMMOVRELAC")),
            QStringList{QStringLiteral("10 | 2 | 1 | 20 | 1 | 1")});
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NSEQITMMOV, QUANTIDADEARECEBER FROM TITMMOV WHERE IDMOV = 10 ORDER BY "
                                  "NSEQITMMOV")),
            (QStringList{QStringLiteral("1 | 5"), QStringLiteral("2 | 0")}));
  // the same item relation again is refused by the database, as it stands
  EXPECT_FALSE(Erro([] { InsereRelacItmMov(10, 2, 1, 20, 1, 1); }).isEmpty());

  TClientDataSet itens;
  itens.FieldDefs()->Add(QStringLiteral("CODCOLIGADA"), ftSmallint);
  itens.FieldDefs()->Add(QStringLiteral("FLAGREFATURAMENTO"), ftSmallint);
  itens.CreateDataSet();
  itens.Append();
  itens.FieldByName(QStringLiteral("FLAGREFATURAMENTO"))->SetAsInteger(1);
  itens.FieldByName(QStringLiteral("FLAGREFATURAMENTO"))->ReadOnly = true;
  InicializaFlagRefaturamento(&itens);
  EXPECT_EQ(itens.FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  EXPECT_EQ(itens.FieldByName(QStringLiteral("FLAGREFATURAMENTO"))->AsInteger(), 0);
  EXPECT_TRUE(itens.FieldByName(QStringLiteral("FLAGREFATURAMENTO"))->ReadOnly);
}

QX_INSTANTIATE_DB_TEST(MovHistoricoDb);

}  // namespace
