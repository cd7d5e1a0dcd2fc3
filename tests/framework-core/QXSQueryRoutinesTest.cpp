#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include <QtCore/QThread>
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <gtest/gtest.h>

namespace {

class QueryRoutines : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    ExecSQLCommandDB(Db, "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), VALOR NUMERIC(15,4))",
                     {});
    for (int i = 1; i <= 3; ++i)
      ExecSQLCommandDB(Db, "INSERT INTO ITEM (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)",
                       {i, QStringLiteral("item %1").arg(i), i * 1.5});
  }
};

TEST_P(QueryRoutines, SingleValuesAndExistence)
{
  struct Case {
    const char* sql;
    QVariantList values;
    QVariant expected;
  } cases[] = {
      {"SELECT NOME FROM ITEM WHERE ID = :ID", {99}, QStringLiteral("padrão")},  // no row
      {"SELECT CAST(NULL AS VARCHAR(5)) FROM ITEM WHERE ID = :ID", {1}, QStringLiteral("padrão")},  // NULL
      {"SELECT COUNT(*) FROM ITEM WHERE ID > :ID", {10}, 0},  // a real zero
      {"SELECT NOME FROM ITEM WHERE ID = :ID", {2}, QStringLiteral("item 2")},
  };
  for (const auto& c : cases) {
    const QVariant v = ExecSQLValorDB(Db, QString::fromUtf8(c.sql), c.values, QStringLiteral("padrão"));
    EXPECT_EQ(v.toString(), c.expected.toString()) << c.sql;
  }
  EXPECT_TRUE(ExistsSQLDB(Db, "SELECT CAST(NULL AS INTEGER) FROM ITEM WHERE ID = 1", {}));
  EXPECT_FALSE(ExistsSQLDB(Db, "SELECT ID FROM ITEM WHERE ID = :ID", {42}));
  EXPECT_EQ(ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = 'x' WHERE ID = :ID", {42}), 0);
  EXPECT_EQ(ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = NOME WHERE ID >= :ID", {2}), 2);
}

// Inside an operation a row read again is served as first read, once per statement and
// values; the next operation, and every read outside one, reads the database again.
TEST_P(QueryRoutines, AnOperationReadsItsReferenceRowsOnce)
{
  const QString nome = QStringLiteral("SELECT NOME, VALOR FROM ITEM WHERE ID = :ID");
  auto renomeia = [&](const char* Nome) {
    ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = :NOME WHERE ID = 1", {QString::fromUtf8(Nome)});
  };
  {
    TLeiturasOperacao operacao;
    EXPECT_TRUE(TLeiturasOperacao::Ativa());
    const QVariantList linha = LinhaDaOperacao(nome, {1}, Db);
    ASSERT_EQ(linha.size(), 2);
    EXPECT_EQ(linha.at(0).toString(), QStringLiteral("item 1"));
    EXPECT_DOUBLE_EQ(linha.at(1).toDouble(), 1.5);
    renomeia("outro");
    {
      TLeiturasOperacao aninhada;  // the outer operation serves
      EXPECT_EQ(ValorDaOperacao(nome, {1}, QString(), Db).toString(), QStringLiteral("item 1"));
    }
    EXPECT_EQ(ValorDaOperacao(nome, {1}, QString(), Db).toString(), QStringLiteral("item 1"));
    EXPECT_EQ(ValorDaOperacao(nome, {2}, QString(), Db).toString(), QStringLiteral("item 2"));
    EXPECT_TRUE(LinhaDaOperacao(nome, {9}, Db).isEmpty());
    EXPECT_EQ(ValorDaOperacao(nome, {9}, QStringLiteral("padrão"), Db).toString(), QStringLiteral("padrão"));
    EXPECT_EQ(TLeiturasOperacao::Leituras(), 3);
  }
  EXPECT_FALSE(TLeiturasOperacao::Ativa());
  EXPECT_EQ(ValorDaOperacao(nome, {1}, QString(), Db).toString(), QStringLiteral("outro"));
  renomeia("terceiro");
  EXPECT_EQ(ValorDaOperacao(nome, {1}, QString(), Db).toString(), QStringLiteral("terceiro"));
  TLeiturasOperacao seguinte;
  EXPECT_EQ(ValorDaOperacao(nome, {1}, QString(), Db).toString(), QStringLiteral("terceiro"));
}

// Two reads in one operation are one when their values are the same values of the same
// types: a number is not its text, nor an integer of one size one of another.
TEST_P(QueryRoutines, AnOperationTellsValuesApartByTypeAndValue)
{
  const QString porId = QStringLiteral("SELECT NOME FROM ITEM WHERE ID = :ID");
  const QString porNome = QStringLiteral("SELECT ID FROM ITEM WHERE NOME = :NOME");
  struct Caso {
    const QString* Sql;
    QVariant Primeiro, Segundo;
    bool Mesmo;
  } casos[] = {
      {&porId, 1, 1, true},
      {&porId, 1, 2, false},
      {&porId, 1, qlonglong(1), false},
      {&porId, qlonglong(2), qlonglong(2), true},
      {&porId, 1, QStringLiteral("1"), false},
      {&porId, QStringLiteral("2"), QStringLiteral("2"), true},
      {&porId, QStringLiteral("2"), QStringLiteral("3"), false},
      {&porId, 1.5, 1.5, true},
      {&porId, 1.5, 2.5, false},
      {&porId, QVariant(), QVariant(), true},
      {&porId, QVariant(), 0, false},
      {&porNome, QString(), QStringLiteral(""), true},
      {&porNome, QStringLiteral("item 1"), QStringLiteral("item 1"), true},
      {&porNome, QStringLiteral("item 1"), QStringLiteral("item 2"), false},
  };
  for (const Caso& c : casos) {
    TLeiturasOperacao operacao;
    LinhaDaOperacao(*c.Sql, {c.Primeiro}, Db);
    LinhaDaOperacao(*c.Sql, {c.Segundo}, Db);
    EXPECT_EQ(TLeiturasOperacao::Leituras(), c.Mesmo ? 1 : 2)
        << c.Primeiro.toString().toStdString() << " / " << c.Segundo.toString().toStdString();
  }
  // the same values over more markers, in another order, are another read
  TLeiturasOperacao operacao;
  const QString dois = QStringLiteral("SELECT NOME FROM ITEM WHERE ID = :A OR ID = :B");
  LinhaDaOperacao(dois, {1, 2}, Db);
  LinhaDaOperacao(dois, {1, 2}, Db);
  LinhaDaOperacao(dois, {2, 1}, Db);
  EXPECT_EQ(TLeiturasOperacao::Leituras(), 2);
}

// Statement texts made as the program runs (each one let go before the next is made, so its
// memory may hold the next), or changed in place, are read as what they say; the same text
// made twice is one read.
TEST_P(QueryRoutines, AnOperationReadsTextsMadeAsItGoesAsWritten)
{
  TLeiturasOperacao operacao;
  const auto texto = [](int Id) { return QStringLiteral("SELECT NOME FROM ITEM WHERE ID = %1").arg(Id); };
  for (int vez = 0; vez < 2; ++vez)
    for (int id = 1; id <= 3; ++id)
      EXPECT_EQ(ValorDaOperacao(texto(id), {}, QString(), Db).toString(), QStringLiteral("item %1").arg(id)) << id;
  EXPECT_EQ(TLeiturasOperacao::Leituras(), 3);
  QString mudado = texto(1);
  EXPECT_EQ(ValorDaOperacao(mudado, {}, QString(), Db).toString(), QStringLiteral("item 1"));
  mudado[mudado.size() - 1] = u'2';
  EXPECT_EQ(ValorDaOperacao(mudado, {}, QString(), Db).toString(), QStringLiteral("item 2"));
  EXPECT_EQ(TLeiturasOperacao::Leituras(), 3);
}

// A whole row with its column names: found by any case, kept for the operation apart from
// the plain rows, and read again by the next operation.
TEST_P(QueryRoutines, AnOperationKeepsAWholeRowWithItsNames)
{
  const QString todos = QStringLiteral("SELECT * FROM ITEM WHERE ID = :ID");
  {
    TLeiturasOperacao operacao;
    const TRegistroOperacao r = RegistroDaOperacao(todos, {1}, Db);
    ASSERT_FALSE(r.Vazio());
    EXPECT_TRUE(r.Tem(QStringLiteral("nome")));
    EXPECT_FALSE(r.Tem(QStringLiteral("SEMCOLUNA")));
    EXPECT_EQ(r.Valor(QStringLiteral("Nome")).toString(), QStringLiteral("item 1"));
    EXPECT_DOUBLE_EQ(r.Valor(QStringLiteral("VALOR")).toDouble(), 1.5);
    EXPECT_TRUE(r.Valor(QStringLiteral("SEMCOLUNA")).isNull());
    ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = 'outro' WHERE ID = 1", {});
    EXPECT_EQ(RegistroDaOperacao(todos, {1}, Db).Valor(QStringLiteral("NOME")).toString(), QStringLiteral("item 1"));
    const TRegistroOperacao nenhum = RegistroDaOperacao(todos, {9}, Db);
    EXPECT_TRUE(nenhum.Vazio());
    EXPECT_FALSE(nenhum.Tem(QStringLiteral("NOME")));
    EXPECT_EQ(TLeiturasOperacao::Leituras(), 2);
  }
  EXPECT_EQ(RegistroDaOperacao(todos, {1}, Db).Valor(QStringLiteral("NOME")).toString(), QStringLiteral("outro"));
  TLeiturasOperacao seguinte;
  EXPECT_EQ(RegistroDaOperacao(todos, {1}, Db).Valor(QStringLiteral("NOME")).toString(), QStringLiteral("outro"));
}

// A statement read again and again without an operation gives each time the row as stored
// then, with the columns its table has then and values of the same kinds.
TEST_P(QueryRoutines, ARowReadAgainIsTheRowAsStoredThen)
{
  const QString todos = QStringLiteral("SELECT * FROM ITEM WHERE ID = :ID");
  const TRegistroOperacao primeiro = RegistroDaOperacao(todos, {2}, Db);
  ASSERT_EQ(primeiro.Nomes.size(), 3);
  ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = 'dois', VALOR = NULL WHERE ID = 2", {});
  const TRegistroOperacao segundo = RegistroDaOperacao(todos, {2}, Db);
  EXPECT_EQ(segundo.Valor(QStringLiteral("NOME")).toString(), QStringLiteral("dois"));
  EXPECT_TRUE(segundo.Valor(QStringLiteral("VALOR")).isNull());
  const TRegistroOperacao outro = RegistroDaOperacao(todos, {3}, Db);
  EXPECT_EQ(outro.Valor(QStringLiteral("VALOR")).typeId(), primeiro.Valor(QStringLiteral("VALOR")).typeId());
  EXPECT_EQ(outro.Valor(QStringLiteral("ID")).typeId(), primeiro.Valor(QStringLiteral("ID")).typeId());
  EXPECT_TRUE(RegistroDaOperacao(todos, {9}, Db).Vazio());
  ExecSQLCommandDB(Db, "ALTER TABLE ITEM ADD COLUMN EXTRA VARCHAR(10)", {});
  ExecSQLCommandDB(Db, "UPDATE ITEM SET EXTRA = 'x' WHERE ID = 2", {});
  const TRegistroOperacao depois = RegistroDaOperacao(todos, {2}, Db);
  ASSERT_EQ(depois.Nomes.size(), 4);
  EXPECT_EQ(depois.Valor(QStringLiteral("EXTRA")).toString(), QStringLiteral("x"));
  const QList<QVariantList> linhas =
      LinhasDaOperacao(QStringLiteral("SELECT ID FROM ITEM WHERE ID > :1 ORDER BY ID"), {1}, Db);
  ASSERT_EQ(linhas.size(), 2);
  EXPECT_EQ(linhas.at(1).value(0).toInt(), 3);
}

// Holders of one statement at once each read their own rows; the statement held again after
// them reads as stored then.
TEST_P(QueryRoutines, KeptQueriesHeldAtOnceReadTheirOwnRows)
{
  const QString sql = QStringLiteral("SELECT ID, NOME FROM ITEM WHERE ID >= :1 ORDER BY ID");
  {
    const TConsultaGuardada primeira(sql, {2}, Db);
    ASSERT_FALSE(primeira->IsEmpty());
    {
      const TConsultaGuardada segunda(sql, {3}, Db);
      EXPECT_NE(segunda.get(), primeira.get());
      EXPECT_EQ(segunda->FieldByName(QStringLiteral("ID"))->AsInteger(), 3);
      EXPECT_EQ(segunda->RecordCount(), 1);
    }
    EXPECT_EQ(primeira->FieldByName(QStringLiteral("ID"))->AsInteger(), 2);
    primeira->Next();
    EXPECT_EQ(primeira->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("item 3"));
  }
  ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = 'um' WHERE ID = 1", {});
  const TConsultaGuardada depois(sql, {1}, Db);
  EXPECT_EQ(depois->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("um"));
  EXPECT_EQ(depois->RecordCount(), 3);
}

// A kept query asked again with the same text data on the same connection is found without its
// key; the same text made anew, another connection, or a text asked after others filled the
// kept set find theirs by the key, each reading its own rows.
TEST_P(QueryRoutines, AKeptQueryAskedAgainWithItsTextIsFoundAtOnce)
{
  const QString sql = QStringLiteral("SELECT ID, NOME FROM ITEM WHERE ID = :1");
  const auto nome = [](const TConsultaGuardada& Q) { return Q->FieldByName(QStringLiteral("NOME"))->AsString(); };
  TQXSQuery* primeira = nullptr;
  {
    const TConsultaGuardada q(sql, {1}, Db);
    primeira = q.get();
    EXPECT_EQ(nome(q), QStringLiteral("item 1"));
  }
  int chaves = ConsultasGuardadasPelaChave();
  {
    const TConsultaGuardada q(sql, {2}, Db);
    EXPECT_EQ(q.get(), primeira);
    EXPECT_EQ(nome(q), QStringLiteral("item 2"));
  }
  EXPECT_EQ(ConsultasGuardadasPelaChave(), chaves);
  // the same text in other data: the same kept query, by its key
  {
    const TConsultaGuardada q(QString(sql.data(), sql.size()), {3}, Db);
    EXPECT_EQ(q.get(), primeira);
    EXPECT_EQ(nome(q), QStringLiteral("item 3"));
  }
  EXPECT_EQ(ConsultasGuardadasPelaChave(), ++chaves);
  // another connection: a query of its own, reading that connection
  const std::unique_ptr<TDatabase> outra = NewConnection(QStringLiteral("OUTRA"));
  ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = 'dois' WHERE ID = 2", {});
  {
    const TConsultaGuardada q(sql, {2}, outra.get());
    EXPECT_NE(q.get(), primeira);
    EXPECT_EQ(q->DatabaseName, QStringLiteral("OUTRA"));
    EXPECT_EQ(nome(q), QStringLiteral("dois"));
  }
  EXPECT_EQ(ConsultasGuardadasPelaChave(), ++chaves);
  {
    const TConsultaGuardada q(sql, {2}, Db);
    EXPECT_EQ(q.get(), primeira);
    EXPECT_EQ(q->DatabaseName, Db->DatabaseName);
  }
  // texts enough to start the kept set again, the first one asked between them: found at once
  // until the set starts again, then made anew, and always reading its rows
  chaves = ConsultasGuardadasPelaChave();
  for (int i = 0; i < 70; ++i) {
    {
      const TConsultaGuardada q(QStringLiteral("SELECT ID FROM ITEM WHERE ID = %1").arg(i), {}, Db);
      EXPECT_EQ(q->IsEmpty(), i < 1 || i > 3);
    }
    const TConsultaGuardada q(sql, {1}, Db);
    EXPECT_EQ(nome(q), QStringLiteral("item 1"));
  }
  EXPECT_EQ(ConsultasGuardadasPelaChave(), chaves + 71);
}

// Every row of a statement, in its order: kept for the operation apart from its first row,
// none for a statement without rows, read again by the next operation; each outermost
// operation has a number of its own.
TEST_P(QueryRoutines, AnOperationKeepsEveryRowOfAStatement)
{
  EXPECT_EQ(TLeiturasOperacao::Numero(), 0u);
  quint64 primeira = 0;
  {
    TLeiturasOperacao operacao;
    primeira = TLeiturasOperacao::Numero();
    TLeiturasOperacao aninhada;
    EXPECT_EQ(TLeiturasOperacao::Numero(), primeira);
  }
  EXPECT_NE(primeira, 0u);
  const QString todas = QStringLiteral("SELECT ID, NOME FROM ITEM WHERE ID >= :ID ORDER BY ID");
  const auto nomes = [](const QList<QVariantList>& Linhas) {
    QStringList r;
    for (const QVariantList& l : Linhas)
      r << l.at(0).toString() + u'=' + l.at(1).toString();
    return r.join(u';');
  };
  {
    TLeiturasOperacao operacao;
    EXPECT_EQ(nomes(LinhasDaOperacao(todas, {2}, Db)), QStringLiteral("2=item 2;3=item 3"));
    EXPECT_EQ(LinhaDaOperacao(todas, {2}, Db).value(0).toInt(), 2);  // the first row is kept apart
    ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = 'outro' WHERE ID = 3", {});
    EXPECT_EQ(nomes(LinhasDaOperacao(todas, {2}, Db)), QStringLiteral("2=item 2;3=item 3"));
    EXPECT_TRUE(LinhasDaOperacao(todas, {9}, Db).isEmpty());
    EXPECT_EQ(TLeiturasOperacao::Leituras(), 3);
    EXPECT_NE(TLeiturasOperacao::Numero(), primeira);
  }
  EXPECT_EQ(nomes(LinhasDaOperacao(todas, {2}, Db)), QStringLiteral("2=item 2;3=outro"));
}

// A row, rows or a named row kept anew for a statement already read are what the operation
// serves from then on, also for the statement asked just before; a statement asked again after
// many others is served as read, without reading it again.
TEST_P(QueryRoutines, WhatIsKeptAnewIsServedOverWhatWasJustRead)
{
  const QString nome = QStringLiteral("SELECT NOME, VALOR FROM ITEM WHERE ID = :ID");
  const QString todas = QStringLiteral("SELECT ID FROM ITEM WHERE ID >= :ID ORDER BY ID");
  const QString todos = QStringLiteral("SELECT * FROM ITEM WHERE ID = :ID");
  TLeiturasOperacao operacao;
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_EQ(ValorDaOperacao(nome, {1}, QString(), Db).toString(), QStringLiteral("item 1"));
    EXPECT_EQ(LinhasDaOperacao(todas, {2}, Db).size(), 2);
    EXPECT_EQ(RegistroDaOperacao(todos, {3}, Db).Valor(QStringLiteral("NOME")).toString(), QStringLiteral("item 3"));
  }
  EXPECT_EQ(TLeiturasOperacao::Leituras(), 3);
  GuardaLinhaDaOperacao(nome, {1}, {QStringLiteral("guardado"), 9});
  EXPECT_EQ(ValorDaOperacao(nome, {1}, QString(), Db).toString(), QStringLiteral("guardado"));
  GuardaLinhasDaOperacao(todas, {2}, {{7}});
  ASSERT_EQ(LinhasDaOperacao(todas, {2}, Db).size(), 1);
  EXPECT_EQ(LinhasDaOperacao(todas, {2}, Db).at(0).value(0).toInt(), 7);
  GuardaRegistroDaOperacao(todos, {3}, TRegistroOperacao{{QStringLiteral("NOME")}, {QStringLiteral("guardado")}});
  EXPECT_EQ(RegistroDaOperacao(todos, {3}, Db).Valor(QStringLiteral("NOME")).toString(), QStringLiteral("guardado"));
  ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = 'outro'", {});
  for (int vez = 0; vez < 2; ++vez)
    for (int id = 1; id <= 40; ++id) {
      const QString esperado = id == 1 ? QStringLiteral("guardado") : id <= 3 ? QStringLiteral("outro") : QString();
      EXPECT_EQ(ValorDaOperacao(nome, {id}, QString(), Db).toString(), esperado) << id;
    }
  EXPECT_EQ(TLeiturasOperacao::Leituras(), 3 + 39);
}

// Rows read without a query object: the first Max rows, each text and number the one the query
// object's field holds, NULL as a null; every call reads the database, inside an operation
// and a transaction too.
TEST_P(QueryRoutines, RowsReadWithoutAQueryObject)
{
  ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = NULL WHERE ID = 2", {});
  struct Case {
    const char* sql;
    QVariantList values;
    int max;
    int rows;
  } cases[] = {
      {"SELECT ID, NOME, VALOR FROM ITEM (NOLOCK) WHERE ID >= :P1 AND NOME IS NOT NULL ORDER BY ID", {1}, 9, 2},
      {"SELECT ID, NOME, VALOR FROM ITEM WHERE ID >= :P1 ORDER BY ID", {1}, 2, 2},
      {"SELECT NOME, ID FROM ITEM WHERE ID = :P1 AND NOME = :P2", {3, QStringLiteral("item 3")}, 1, 1},
      {"SELECT NOME FROM ITEM WHERE ID = :P1", {2}, 1, 1},
      {"SELECT NOME FROM ITEM WHERE ID = :P1", {99}, 1, 0},
  };
  for (const auto& c : cases) {
    const QString sql = QString::fromUtf8(c.sql);
    const QList<QVariantList> linhas = SelectSQLRowsDB(Db, sql, c.values, c.max);
    ASSERT_EQ(linhas.size(), c.rows) << c.sql;
    auto q = OpenSQLQueryDB(Db, sql, c.values);
    for (const QVariantList& l : linhas) {
      ASSERT_EQ(l.size(), q->FieldCount()) << c.sql;
      for (int i = 0; i < q->FieldCount(); ++i) {
        EXPECT_EQ(l.at(i).isNull(), q->Fields(i)->IsNull()) << c.sql << " " << i;
        const TField* f = q->Fields(i);
        if (f->DataType == ftString)
          EXPECT_EQ(l.at(i).toString(), f->AsString()) << c.sql << " " << i;
        else
          EXPECT_EQ(l.at(i).toDouble(), f->AsFloat()) << c.sql << " " << i;
      }
      q->Next();
    }
  }
  TLeiturasOperacao operacao;
  Db->StartTransaction();
  const QString nome = QStringLiteral("SELECT NOME FROM ITEM WHERE ID = :P1");
  EXPECT_EQ(SelectSQLRowsDB(Db, nome, {1}, 1).value(0).value(0).toString(), QStringLiteral("item 1"));
  ExecSQLCommandDB(Db, "UPDATE ITEM SET NOME = 'novo' WHERE ID = 1", {});
  EXPECT_EQ(SelectSQLRowsDB(Db, nome, {1}, 1).value(0).value(0).toString(), QStringLiteral("novo"));
  Db->Rollback();
  EXPECT_EQ(SelectSQLRowsDB(Db, nome, {1}, 1).value(0).value(0).toString(), QStringLiteral("item 1"));
}

TEST_P(QueryRoutines, ValuesGoToMarkersByPositionAndCommentsEndAtTheLine)
{
  // Five markers, one name standing twice: five values in marker order.
  const QVariant n = ExecSQLValorDB(Db,
                                    "SELECT COUNT(*) FROM ITEM -- trailing words of a comment\n"
                                    "WHERE (ID = :ID OR NOME = :NOME OR ID = :ID) AND VALOR >= :V AND NOME <> :X",
                                    {1, QStringLiteral("item 3"), 2, 0.0, QStringLiteral("--")}, -1);
  EXPECT_EQ(n.toInt(), 3);
  // Some values but fewer than markers is refused, and nothing runs.
  EXPECT_THROW(ExecSQLCommandDB(Db, "DELETE FROM ITEM WHERE ID = :A OR ID = :B", {1}), EDatabaseError);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM ITEM", {}, 0).toInt(), 3);
}

TEST_P(QueryRoutines, CommandWritesWhatAQueryObjectWrites)
{
  // ExecSQLCommand runs without a query object: each value must arrive as a query binds it.
  ExecSQLCommandDB(Db,
                   "CREATE TABLE BIND (ID INTEGER NOT NULL PRIMARY KEY, T VARCHAR(400), N NUMERIC(15,4), "
                   "D DATE, M TEXT, B BLOB, S VARCHAR(20), E VARCHAR(20), I INTEGER)",
                   {});
  if (IsPostgreSQL())
    ExecSQLCommandDB(Db, "ALTER TABLE BIND ALTER COLUMN B TYPE BYTEA USING NULL", {});
  const QString longText(300, u'g');
  const QVariantList values = {QVariant(),
                               1.234567,
                               QDate(2024, 2, 29),
                               longText,
                               MakeBlobVariant(QByteArray("\x00\x01pedra", 7), 15),
                               QStringLiteral("granito"),
                               QString(""),
                               -7};
  const QString insert = QStringLiteral(
      "INSERT INTO BIND (ID, T, N, D, M, B, S, E, I) -- no marker here: :X\n"
      "VALUES (:ID, :T, :N, :D, :M, :B, :S, :E, :I)");
  ExecSQLCommandDB(Db, insert, QVariantList{1} + values);
  TQXSQuery q;
  q.DatabaseName = Db->DatabaseName;
  q.SetSQLText(insert);
  BindValuesByPosition(&q, QVariantList{2} + values, [&q](TParam* P, const QVariant& V) { q.SetParamValue(P, V); });
  q.ExecSQL();

  auto rows = OpenSQLQueryDB(Db, "SELECT T, N, D, M, B, S, E, I FROM BIND (NOLOCK) ORDER BY ID", {});
  QVariantList first;
  for (int i = 0; i < rows->FieldCount(); ++i)
    first << rows->Fields(i)->Value();
  rows->Next();
  for (int i = 0; i < rows->FieldCount(); ++i)
    EXPECT_EQ(rows->Fields(i)->Value(), first.at(i)) << rows->Fields(i)->FieldName.toStdString();
  EXPECT_TRUE(first.at(0).isNull());
  EXPECT_DOUBLE_EQ(rows->FieldByName("N")->AsFloat(), 1.2346);
  EXPECT_EQ(first.at(3).toString(), longText);
  EXPECT_EQ(first.at(4).toByteArray(), QByteArray("\x00\x01pedra", 7));
  EXPECT_EQ(first.at(5).toString(), QStringLiteral("granito"));
  EXPECT_EQ(first.at(7).toInt(), -7);

  // markers without values run with NULLs, as a query whose parameters were not set
  EXPECT_EQ(ExecSQLCommandDB(Db, "UPDATE BIND SET T = :T WHERE ID = 1", {}), 1);
  // a number or an integer without a value stores NULL, not 0
  EXPECT_EQ(ExecSQLCommandDB(Db, "UPDATE BIND SET N = :N, I = :I WHERE ID = 1",
                             {QVariant(QMetaType(QMetaType::Double)), QVariant(QMetaType(QMetaType::Int))}),
            1);
  auto nulos = OpenSQLQueryDB(Db, "SELECT N, I FROM BIND (NOLOCK) WHERE ID = 1", {});
  EXPECT_TRUE(nulos->FieldByName("N")->IsNull());
  EXPECT_TRUE(nulos->FieldByName("I")->IsNull());
}

TEST_P(QueryRoutines, BindingRules)
{
  TQXSQuery q;
  q.DatabaseName = Db->DatabaseName;
  q.SetSQLText("SELECT :P FROM ITEM");
  TParam* p = q.Params()->Items(0);
  struct Case {
    QVariant value;
    TFieldType type;
    QVariant stored;
  } cases[] = {
      {QString(255, u'a'), ftString, QString(255, u'a')},
      {QString(256, u'a'), ftMemo, QString(256, u'a')},
      {QVariant(), ftString, QVariant()},
      {1.23456, ftBCD, QVariant::fromValue(Currency::FromRaw(12346))},
      {QVariant(4000000000u), ftBCD, QVariant::fromValue(Currency::FromInt(4000000000LL))},
      {QVariant(7u), ftInteger, 7},
      {MakeBlobVariant(QByteArray("\x00\x01", 2), 15), ftBlob, QByteArray("\x00\x01", 2)},
      {MakeBlobVariant("texto", 16), ftMemo, QStringLiteral("texto")},
  };
  for (const auto& c : cases) {
    q.SetParamValue(p, c.value);
    EXPECT_EQ(p->DataType, c.type) << c.value.toString().left(20).toStdString();
    if (c.stored.isNull())
      EXPECT_TRUE(p->IsNull());
    else if (c.type == ftBCD)
      EXPECT_EQ(p->AsCurrency(), c.stored.value<Currency>());
    else
      EXPECT_EQ(p->Value(), c.stored);
  }
  // On InterBase long strings stay strings.
  Db->Session()->AddAlias(QStringLiteral("IBALIAS"), QStringLiteral("INTRBASE"), {});
  TQXSQuery ib;
  ib.DatabaseName = QStringLiteral("IBALIAS");
  ib.SetSQLText("SELECT :P FROM X");
  ib.SetParamValue(ib.Params()->Items(0), QString(300, u'b'));
  EXPECT_EQ(ib.Params()->Items(0)->DataType, ftString);
  EXPECT_EQ(ib.DatabaseKind(), dkInterBase);
  Db->Session()->DeleteAlias(QStringLiteral("IBALIAS"));
  // Long texts and exact values survive a round trip.
  ExecSQLCommandDB(Db, "CREATE TABLE TXT (ID INTEGER, MEMO TEXT, V NUMERIC(15,4))", {});
  ExecSQLCommandDB(Db, "INSERT INTO TXT VALUES (1, :M, :V)", {QString(3000, u'z'), 1.23456});
  auto r = OpenSQLQueryDB(Db, "SELECT MEMO, V FROM TXT", {});
  EXPECT_EQ(r->Fields(0)->AsString(), QString(3000, u'z'));
  EXPECT_EQ(r->Fields(1)->AsCurrency(), Currency::FromRaw(12346));
}

TEST_P(QueryRoutines, OpenWithParamsChecksNamesBeforeClosing)
{
  auto q = CreateSQLQueryDB(Db, "SELECT NOME FROM ITEM WHERE ID = :ID OR NOME = :nome", {});
  q->OpenWithParams("ID", 2);
  EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("item 2"));
  EXPECT_THROW(q->OpenWithParams("ID; NAO_EXISTE", QVariantList{1, 2}), EDatabaseError);
  EXPECT_TRUE(q->Active());  // refused before the query closed
  q->OpenWithParams(" ID ; NOME ", QVariantList{9, QStringLiteral("item 3")});
  EXPECT_EQ(q->Fields(0)->AsString(), QStringLiteral("item 3"));
  auto ins = CreateSQLQueryDB(Db, "INSERT INTO ITEM (ID, NOME) VALUES (:ID, :NOME)", {});
  ins->ExecWithParams("ID;NOME", QVariantList{10, QStringLiteral("dez")});
  EXPECT_TRUE(ExistsSQLDB(Db, "SELECT 1 FROM ITEM WHERE ID = 10", {}));
  // a name given several times takes its value at every occurrence, also when reopened
  auto rep = CreateSQLQueryDB(Db, "SELECT COUNT(*) FROM ITEM WHERE ID = :ID AND ID + 0 = :ID AND ID >= :ID", {});
  for (int id : {2, 10}) {
    rep->OpenWithParams("ID", id);
    EXPECT_EQ(rep->Fields(0)->AsInteger(), 1) << id;
  }
}

TEST_P(QueryRoutines, ServerRefusalChangesNothing)
{
  try {
    ExecSQLCommandDB(Db, "INSERT INTO ITEM (ID, NOME) VALUES (:ID, :NOME)", {1, QStringLiteral("dup")});
    FAIL();
  } catch (const EDBEngineError& e) {
    EXPECT_EQ(e.ErrorCode(), DbiErr::KeyViol);
  }
  EXPECT_THROW(OpenSQLQueryDB(Db, "SELEC NOME FROM ITEM", {}), EDBEngineError);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT NOME FROM ITEM WHERE ID = 1", {}, QString()).toString(),
            QStringLiteral("item 1"));
}

TEST_P(QueryRoutines, ForEachVisitsEveryRowAndReturnsToTheFirst)
{
  QStringList seen;
  auto q = OpenSQLQueryDB(Db, "SELECT ID, NOME FROM ITEM ORDER BY ID", {});
  q->Last();
  DataSetForEach(q.get(), [&](TDataSet* d) { seen << d->FieldByName("NOME")->AsString(); });
  EXPECT_EQ(seen, QStringList({"item 1", "item 2", "item 3"}));
  EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 1);
  EXPECT_FALSE(q->ControlsDisabled());
  int calls = 0;
  EXPECT_THROW(DataSetForEach(q.get(),
                              [&](TDataSet*) {
                                if (++calls == 2)
                                  throw Exception("falhou");
                              }),
               Exception);
  EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 1);
  EXPECT_FALSE(q->ControlsDisabled());
  seen.clear();
  ForEachSQLRecordDB(Db, "SELECT NOME FROM ITEM WHERE ID > :ID ORDER BY ID", {1},
                     [&](TDataSet* d) { seen << d->Fields(0)->AsString(); });
  EXPECT_EQ(seen, QStringList({"item 2", "item 3"}));
}

TEST_P(QueryRoutines, CacheIsAStandaloneSortedCopy)
{
  auto cache = OpenSQLCache("SELECT ID, NOME FROM ITEM WHERE ID <> :ID", {2}, "NOME");
  ExecSQLCommandDB(Db, "DELETE FROM ITEM", {});
  ASSERT_EQ(cache->RecordCount(), 2);
  EXPECT_EQ(cache->FieldByName("NOME")->AsString(), QStringLiteral("item 1"));
  EXPECT_TRUE(cache->Locate("ID", 3));
  EXPECT_FALSE(cache->CanModify());
  cache->SetIndexFieldNames("ID");
  cache->Last();
  EXPECT_EQ(cache->FieldByName("ID")->AsInteger(), 3);
}

TEST_P(QueryRoutines, OrderByClause)
{
  auto q = CreateSQLQueryDB(
      Db,
      "select id, nome from item where id in (select id from item order by nome) and id >= :id order by nome desc, id",
      {1});
  QString cols;
  GetSQLOrderBy(q.get(), cols);
  EXPECT_EQ(cols, QStringLiteral("NOME DESC; ID"));

  auto sub = CreateSQLQueryDB(Db, "SELECT ID FROM ITEM WHERE ID IN (SELECT ID FROM ITEM ORDER BY ID)", {});
  GetSQLOrderBy(sub.get(), cols);
  EXPECT_EQ(cols, QString());

  q->Open();
  SetSQLOrderBy(q.get(), "ID DESC");
  EXPECT_TRUE(q->Active());
  EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 3);
  q->Params()->Items(0)->SetAsInteger(2);  // parameters survive the new text
  q->Close();
  q->Open();
  EXPECT_EQ(q->RecordCount(), 2);
  SetSQLOrderBy(q.get(), "");
  EXPECT_TRUE(q->Active());
  GetSQLOrderBy(q.get(), cols);
  EXPECT_EQ(cols, QString());
  EXPECT_EQ(q->Params()->Items(0)->AsInteger(), 2);
  EXPECT_EQ(q->RecordCount(), 2);
}

// The count of a statement's rows, for each shape of statement, is the number of rows it
// gives; only plain shapes lose their columns.
TEST_P(QueryRoutines, CountOfEveryShapeOfStatement)
{
  for (int i = 4; i <= 6; ++i)
    ExecSQLCommandDB(Db, "INSERT INTO ITEM (ID, NOME, VALOR) VALUES (:ID, 'repetido', :VALOR)", {i, i * 1.5});
  struct Case {
    const char* sql;
    QVariantList values;
    bool direct;  // counted over its FROM and WHERE
  } cases[] = {
      {"SELECT * FROM ITEM WHERE ID >= :ID ORDER BY NOME", {2}, true},
      {"SELECT I.ID, (SELECT MAX(J.ID) FROM ITEM J) AS M, COALESCE(NOME, 'x') N FROM ITEM I WHERE I.NOME LIKE :N",
       {"rep%"},
       true},
      {"SELECT A.ID FROM ITEM A, ITEM B WHERE A.ID = B.ID AND B.VALOR > :V", {3}, true},
      {"SELECT * FROM ITEM WHERE NOME = 'it''s (FROM)' OR ID = :ID", {1}, true},
      {"SELECT DISTINCT NOME FROM ITEM WHERE ID > :ID", {0}, false},
      {"SELECT NOME, COUNT(*) FROM ITEM GROUP BY NOME HAVING COUNT(*) > :N", {0}, false},
      {"SELECT MAX(ID) FROM ITEM WHERE ID > :ID", {0}, false},
      {"SELECT SUM(VALOR) AS S FROM ITEM", {}, false},
      {"SELECT ID FROM ITEM WHERE ID < :A UNION SELECT ID FROM ITEM WHERE ID > :B", {3, 4}, false},
      {"SELECT ID FROM ITEM UNION ALL SELECT ID FROM ITEM ORDER BY 1", {}, false},
      {"SELECT ID + :X AS K, ID FROM ITEM WHERE ID > :ID", {7, 3}, false},
      {"SELECT ID FROM ITEM ORDER BY ID LIMIT 2", {}, false},
  };
  for (const auto& c : cases) {
    const QString sql = QString::fromUtf8(c.sql);
    auto rows = OpenSQLQueryDB(Db, sql, c.values);
    int expected = 0;
    for (; !rows->Eof(); rows->Next())
      ++expected;
    const QString count = SQLForCount(sql);
    EXPECT_EQ(!count.contains(QLatin1String("QXCONTAGEM")), c.direct) << count.toStdString();
    auto q = CreateSQLQueryDB(Db, count, {});
    q->Params()->AssignValues(*rows->Params());
    q->Open();
    EXPECT_EQ(q->Fields(0)->AsInteger(), expected) << c.sql;
  }
}

TEST_P(QueryRoutines, ServerQuestions)
{
  QString version;
  GetServerVersionText(Db, version);
  EXPECT_TRUE(version.startsWith(IsPostgreSQL() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")))
      << version.toStdString();
  EXPECT_FALSE(version.contains(u'\n'));
  const QDateTime server = GetServerDateTime(Db);
  EXPECT_LT(qAbs(server.secsTo(QDateTime::currentDateTime())), 120);
  EXPECT_EQ(server.time().msec(), 0);
  EXPECT_FALSE(IsOracleDatabase(Db));
  EXPECT_FALSE(IsSQLServerDatabase(Db));
  EXPECT_FALSE(IsSQLServer6(Db));

  // A Paradox database has no server clock: the workstation's date.
  Db->Session()->AddAlias(QStringLiteral("PDX"), QStringLiteral("STANDARD"), {});
  TQXSDatabase pdx;
  pdx.DatabaseName = QStringLiteral("PDX");
  pdx.AliasName = QStringLiteral("PDX");
  EXPECT_EQ(GetServerDate(&pdx), QDate::currentDate());
  Db->Session()->DeleteAlias(QStringLiteral("PDX"));

  QString hint = QStringLiteral("x");
  PlenorbQX()->Database = nullptr;
  GetNoLockHint(hint);
  EXPECT_EQ(hint, QString());
  PlenorbQX()->Database = Db;
  GetNoLockHint(hint);
  EXPECT_EQ(hint, QString());
  PlenorbQX()->Database = nullptr;
}

// Within an operation the server's clock is read once: a later time of it reads nothing and
// follows this station's clock; the next operation reads it again.
TEST_P(QueryRoutines, AnOperationReadsTheServerClockOnce)
{
  const auto leituras = [this] {
    TLeiturasOperacao operacao;
    const QDateTime primeiro = GetServerNow(Db);
    const int lidas = TLeiturasOperacao::Leituras();
    QThread::msleep(30);
    const QDateTime segundo = GetServerNow(Db);
    EXPECT_EQ(TLeiturasOperacao::Leituras(), lidas);
    EXPECT_GE(primeiro.msecsTo(segundo), 25);
    EXPECT_LT(qAbs(segundo.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(GetServerDateTime(Db).time().msec(), 0);
    return lidas;
  };
  // SQLite's clock is this station's: nothing to read
  const int esperadas = IsPostgreSQL() ? 1 : 0;
  EXPECT_EQ(leituras(), esperadas);
  EXPECT_EQ(leituras(), esperadas);
}

TEST_P(QueryRoutines, ServicesOverTheEngineDatabase)
{
  TBDEServices services(Db);
  EXPECT_EQ(services.GetServerKind(), IsPostgreSQL() ? skPostgreSQL : skSQLite);
  EXPECT_EQ(services.ExecSQLValor("SELECT NOME FROM ITEM WHERE ID = :ID", {3}, QString()).toString(),
            QStringLiteral("item 3"));
  services.StartTransaction();
  EXPECT_EQ(services.ExecSQLCommand("DELETE FROM ITEM WHERE ID = :ID", {3}), 1);
  services.Rollback();
  EXPECT_TRUE(services.ExistsSQL("SELECT 1 FROM ITEM WHERE ID = :ID", {3}));
  auto q = services.OpenQuery("SELECT ID FROM ITEM ORDER BY ID", {});
  services.ReopenQuery(q.get(), {});
  EXPECT_EQ(q->Fields(0)->AsInteger(), 1);
  EXPECT_LT(qAbs(services.GetServerNow().secsTo(QDateTime::currentDateTime())), 120);

  struct Case {
    const char* driver;
    TServerKind kind;
  } cases[] = {
      {"MSSQL", skSQLServer}, {"SQL Server Native Client 11.0", skSQLServer},
      {"ORACLE", skOracle},   {"INTRBASE", skInterBase},
      {"STANDARD", skOther},
  };
  for (const auto& c : cases) {
    Db->Session()->AddAlias(QStringLiteral("K"), QString::fromUtf8(c.driver), {});
    TDatabase other(nullptr, Db->Session());
    other.AliasName = QStringLiteral("K");
    TBDEServices s(&other);
    EXPECT_EQ(s.GetServerKind(), c.kind) << c.driver;
    if (c.kind == skOther) {
      EXPECT_EQ(s.GetServerDate(), QDate::currentDate());
    }
    Db->Session()->DeleteAlias(QStringLiteral("K"));
  }
}

TEST_P(QueryRoutines, InstallationCountry)
{
  ExecSQLCommandDB(Db, "CREATE TABLE GPARAMS (PAIS VARCHAR(3))", {});
  struct Case {
    const char* pais;
    int expected;
  } cases[] = {
      {"PTG", 1}, {"MEX", 2}, {"ANG", 3}, {"ptg", 0}, {"BRA", 0},
  };
  for (const auto& c : cases) {
    TPlenorbQX ctx;
    ExecSQLCommandDB(Db, "DELETE FROM GPARAMS", {});
    ExecSQLCommandDB(Db, "INSERT INTO GPARAMS (PAIS) VALUES (:P)", {QString::fromUtf8(c.pais)});
    EXPECT_EQ(ctx.GetPais(), c.expected) << c.pais;
  }
  // No row: Brazil, and the next call reads again.
  TPlenorbQX ctx;
  ExecSQLCommandDB(Db, "DELETE FROM GPARAMS", {});
  EXPECT_TRUE(ctx.IsBrasil());
  ExecSQLCommandDB(Db, "INSERT INTO GPARAMS (PAIS) VALUES ('MEX')", {});
  EXPECT_TRUE(ctx.IsMexico());
  ExecSQLCommandDB(Db, "UPDATE GPARAMS SET PAIS = 'PTG'", {});
  EXPECT_TRUE(ctx.IsMexico());  // read once, then kept
  QString name;
  EXPECT_THROW(ctx.GetDatabaseName(name), Exception);
  ctx.Database = Db;
  ctx.GetDatabaseName(name);
  EXPECT_EQ(name, Db->DatabaseName);
}

QX_INSTANTIATE_DB_TEST(QueryRoutines);

TEST(QueryRoutinesNoDatabase, ResolveWithoutAnyDatabaseFails)
{
  TDatabase* db = nullptr;
  try {
    ResolveDatabase(db);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Database NÃO existente!"));
  }
  TQuery plain;
  EXPECT_THROW(ReopenSQLQuery(&plain, {}), EInvalidCast);
}

}  // namespace
