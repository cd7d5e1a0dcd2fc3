#include "MDContabParam.h"
#include "MDFORMUL.h"
#include "MDRecontabilizaMov.h"
#include "TipoMovimentoFixture.h"
#include "db/TField.h"
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

// Movement 1 of type 2.2.01 (event 1, default batch 40) for customer C01 of branch 1, worth
// 1000: event 1 debits 1.1.01, apportioned 60/40 over G1 and G2, and credits 2.1.01.
class RecontabilizaMov : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    ParametrosContabeis() = TRegParams();
    FRaizAnterior = qgetenv("QX_ROOT");
    qputenv("QX_ROOT", FRaiz.path().toLocal8Bit());
    Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')");
    Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, VALOR) VALUES (1, 40, 0), (1, 41, 0)");
    Exec(
        "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1.01', '1'), (1, '2.1.01', '0'), "
        "(1, '1.1.03', '0'), (1, '2.1.09', '0')");
    Exec(
        "INSERT INTO CRATEIOPC (CODCOLIGADA, CODCONTA, CODCOLGERENCIAL, CODGERENCIAL, PERCENTUAL) VALUES "
        "(1, '1.1.01', 1, 'G1', 60), (1, '1.1.01', 1, 'G2', 40)");
    Exec("INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, USAPERCENTUAL) VALUES (1, 1, 'Venda', 1)");
    Item(1, 1, 2, "1.1.01");
    Item(2, 2, 2, "2.1.01");
    Exec(
        "INSERT INTO TITMEVCGER (CODCOLIGADA, CODEVENTO, NUMEROITMEVC, NSEQINTERNO, ORIGEMCONTA, INCIDENCIA) "
        "VALUES (1, 1, 1, 1, 3, 'M')");
    Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C01', 'Granitos', 3)");
    Exec(
        "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, CODCOLCFO, CODCFO, DATACONTABILIZACAO, "
        "VALORLIQUIDO, STATUSEXPORTCONT) VALUES (1, 1, '2.2.01', 1, '000123', 1, 'C01', :1, 1000, 0)",
        {QDateTime(QDate(2026, 3, 2), QTime())});
  }
  void TearDown() override
  {
    Cab.reset();
    if (FRaizAnterior.isEmpty())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", FRaizAnterior);
    PlenorbQX()->SetPais(QString());
    ParametrosContabeis() = TRegParams();
    TipoMovimentoSession::TearDown();
  }
  // An item of event 1: Tipo 1 debit, 2 credit; Origem 2 the item's own account, 1 the
  // customer/supplier's default.
  void Item(int Numero, int Tipo, int Origem, const char* Conta)
  {
    Exec(
        "INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, TIPOLANCAMENTO, ORIGEMCONTA, CODCOLCONTA, "
        "CODCONTA, DEFAULTCONTA, ORIGEMDEFAULT, INCIDENCIA, PERCENTUAL) VALUES (1, 1, :1, :2, :3, :4, :5, :6, :7, "
        "'M', 100)",
        {Numero, Tipo, Origem, Conta ? QVariant(1) : QVariant(),
         Conta ? QVariant(QString::fromLatin1(Conta)) : QVariant(), Conta ? 0 : 1, Tipo});
  }
  TTMV* Tipo(QMap<QString, QVariant> Colunas = {})
  {
    Colunas.insert(QStringLiteral("USAREVC"), 2);
    Colunas.insert(QStringLiteral("CODEVENTO"), 1);
    Colunas.insert(QStringLiteral("CODLOTERATIUM"), 40);
    InsereTipo(1, QStringLiteral("2.2.01"), Colunas);
    LimpaCachesModulo();
    return CacheTMV()->GetTMV(QStringLiteral("2.2.01"));
  }
  // The movement's header, as the job opens it.
  TDataSet* Cabecalho()
  {
    Cab = std::make_unique<TQXSQuery>();
    Cab->DatabaseName = Db->DatabaseName;
    Cab->RequestLive = true;
    Cab->SetSQLText(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 1"));
    Cab->Open();
    return Cab.get();
  }
  void Recontabiliza(TTMV* T)
  {
    TDataSetsRecontabilizacao d;
    d.Cabecalho = Cabecalho();
    RecontabilizaMovimento(T, d);
  }
  // Rows of a statement as "a b c" texts.
  QStringList Linhas(const char* SQL)
  {
    QStringList r;
    auto q = OpenSQLQueryDB(Db, QString::fromLatin1(SQL), {});
    for (; !q->Eof(); q->Next()) {
      QStringList campos;
      for (int i = 0; i < q->FieldCount(); ++i)
        campos << q->Fields(i)->AsString();
      r << campos.join(u' ');
    }
    return r;
  }

  std::unique_ptr<TQXSQuery> Cab;
  QTemporaryDir FRaiz;
  QByteArray FRaizAnterior;
};

// The copies of the event's lines and their apportionment are written with the movement's
// key and posted into the batch: the movement's own batch when it has one, else the type's.
// Outside Portugal the header's journal is left as it was.
TEST_P(RecontabilizaMov, WritesTheCopiesAndPostsThemIntoTheBatch)
{
  TTMV* t = Tipo();
  Exec("UPDATE TMOV SET CODDIARIO = 'D9', SEQDIARIO = 'S9'");
  const struct {
    QVariant Lote;
    const char* Esperado;
  } casos[] = {{QVariant(), "40"}, {QStringLiteral("41"), "41"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Esperado);
    for (const char* tabela : {"ZMOVCONT", "ZMOVRAT", "ZLCTLOTE"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
    Exec("UPDATE TMOV SET CODLOTE = :1, CODEVENTO = NULL, STATUSEXPORTCONT = 0", {c.Lote});
    Recontabiliza(t);
    EXPECT_EQ(Linhas("SELECT IDMOV, TIPO, CODCONTA, VALOR, CODFILIAL, ATIVO FROM ZMOVCONT ORDER BY TIPO"),
              (QStringList{"1 1 1.1.01 1000 1 1", "1 2 2.1.01 1000 1 1"}));
    EXPECT_EQ(Linhas("SELECT R.IDMOV, R.TIPO, R.CODCONTA, R.CODCONTAGER, R.VALOR FROM ZMOVRAT R JOIN ZMOVCONT C ON "
                     "C.CODCOLIGADA = R.CODCOLIGADA AND C.IDMOVCONT = R.IDMOVCONT ORDER BY R.CODCONTAGER"),
              (QStringList{"1 1 1.1.01 G1 600", "1 1 1.1.01 G2 400"}));
    // posted: every copy carries its entry, and the batch its total
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT WHERE LCTREF IS NULL").toInt(), 0);
    EXPECT_GT(
        Valor("SELECT COUNT(*) FROM ZLCTLOTE WHERE CODLOTE = :1", {QString::fromLatin1(c.Esperado).toInt()}).toInt(),
        0);
    EXPECT_EQ(Linhas("SELECT CODLOTE, CODEVENTO, CODDIARIO, SEQDIARIO FROM TMOV"),
              QStringList{QStringLiteral("%1 1 D9 S9").arg(QLatin1String(c.Esperado))});
    // the export status is left on the header for the job to save
    EXPECT_EQ(Cab->FieldByName(QStringLiteral("STATUSEXPORTCONT"))->AsInteger(), 1);
  }
}

// The generator is bound to the supplier side only for a supplier type: the debit takes the
// customer/supplier's default of that side.
TEST_P(RecontabilizaMov, ASupplierTypeTakesTheSupplierSide)
{
  Exec("DELETE FROM TITMEVCGER");
  Exec("DELETE FROM TITMEVC WHERE NUMEROINTERNO = 1");
  Item(1, 1, 1, nullptr);
  Exec(
      "INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, PAGREC, TIPO, CODCOLCONTA, CODCONTA, "
      "PERCENTUAL) VALUES (1, 1, 1, 'C01', 1, 1, 1, '1.1.03', 100), (1, 2, 1, 'C01', 2, 1, 1, '2.1.09', 100)");
  Tipo();
  const struct {
    const char* Destino;
    const char* Conta;
  } casos[] = {{"C", "1.1.03"}, {"F", "2.1.09"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Destino);
    for (const char* tabela : {"ZMOVCONT", "ZMOVRAT", "ZLCTLOTE"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
    Exec("UPDATE TMOV SET CODLOTE = NULL, CODEVENTO = NULL");
    Exec("UPDATE TTMV SET TIPODESTIN = :1", {QString::fromLatin1(c.Destino)});
    LimpaCachesModulo();
    Recontabiliza(CacheTMV()->GetTMV(QStringLiteral("2.2.01")));
    EXPECT_EQ(Valor("SELECT CODCONTA FROM ZMOVCONT WHERE TIPO = 1").toString(), QLatin1String(c.Conta));
  }
}

// In Portugal the journal and sequence the posting returns are kept on the header.
TEST_P(RecontabilizaMov, InPortugalTheJournalIsKeptOnTheMovement)
{
  Exec("UPDATE GPARAMS SET PAIS = 'PTG'");
  PlenorbQX()->SetPais(QStringLiteral("PTG"));
  Exec("INSERT INTO CPDIARIOPTG (CODCOLIGADA, CODDIARIO, ATIVO) VALUES (1, 'D1', 1)");
  Exec(
      "INSERT INTO CPNUMERACAODIARIOPTG (CODCOLIGADA, CODDIARIO, IDNUMERACAO, CODFILIAL, DATAINICIAL, DATAFINAL, "
      "RADICAL) VALUES (1, 'D1', 1, 1, :1, :2, 'A')",
      {QDateTime(QDate(2026, 1, 1), QTime()), QDateTime(QDate(2026, 12, 31), QTime())});
  Exec("INSERT INTO CPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 108, 6)");
  Exec("UPDATE TMOV SET CODDIARIO = 'D1'");
  Recontabiliza(Tipo());
  EXPECT_EQ(Linhas("SELECT CODDIARIO, SEQDIARIO FROM TMOV"), QStringList{"D1 A000001"});
  EXPECT_GT(Valor("SELECT COUNT(*) FROM ZLCTLOTE WHERE SEQDIARIO = 'A000001'").toInt(), 0);
}

// A copy whose key is taken stops the run with the database's error, and the formula
// context is given back as it was.
TEST_P(RecontabilizaMov, AFailingInsertReachesTheCallerWithTheFormulaContextPopped)
{
  TTMV* t = Tipo();
  Recontabiliza(t);
  ASSERT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT").toInt(), 2);
  // the counter starts again: the new copies take the keys of the stored ones
  Exec("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'IDMOVCONT'");
  Exec("UPDATE TMOV SET CODEVENTO = NULL");
  std::unique_ptr<tTFormula> motor;
  if (!FormulaMovimento())
    motor = std::make_unique<tTFormula>(Db->DatabaseName, QStringLiteral("T"), 1);
  tTFormula* f = FormulaMovimento();
  ASSERT_NE(f, nullptr);
  const int antes = f->Empilhamentos();
  EXPECT_NE(Erro([&] { Recontabiliza(t); }), QString());
  EXPECT_EQ(f->Empilhamentos(), antes);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM ZMOVCONT").toInt(), 2);
}

QX_INSTANTIATE_DB_TEST(RecontabilizaMov);
