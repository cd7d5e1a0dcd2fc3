/*
 * Checks helpers for document and invoice numbers, list queries, entry relations, field defaults,
 * filters, value masks and dates. Tests on UtilDb store rows in the database, call a helper and
 * read back the table or the open dataset; the Util tests need no database and work on a
 * TClientDataSet built in memory. Many run a table of cases through one loop, with input and
 * expected result side by side. Param() and ParametrosPecuno() steer several helpers, so a case
 * holds only for the settings made before it.
 */
#include "PEuUtil.h"
#include "QXSBDE.h"
#include "TabelasFinanceirasFixture.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QScopedValueRollback>

namespace {

class UtilDb : public TabelasFinanceiras {
protected:
  // The base fixture goes first, since the columns are added to tables that it sets up.
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    // The empty second argument means there is no table to create, just columns to add; the calls
    // below pass a full CREATE TABLE instead.
    Garante("FTDO", {}, {"ULTIMONUMERO VARCHAR(40)", "PAGREC SMALLINT"});
    Garante("FFAT",
            "CREATE TABLE FFAT (CODCOLIGADA SMALLINT NOT NULL, IDFAT INTEGER NOT NULL, CODCFO VARCHAR(25), "
            "NUMERODOCUMENTO VARCHAR(40), PRIMARY KEY (CODCOLIGADA, IDFAT))",
            {});
    Garante("FCXADEF",
            "CREATE TABLE FCXADEF (CODCOLIGADA SMALLINT NOT NULL, CODCOLCXA SMALLINT NOT NULL, CODCXA VARCHAR(10) NOT "
            "NULL, CODCCUSTO VARCHAR(25), CODFILIAL SMALLINT, CODDEPARTAMENTO VARCHAR(25), "
            "PRIMARY KEY (CODCOLIGADA, CODCOLCXA, CODCXA))",
            {});
  }
  QString UltimoNumero(int Coligada, const char* CodTdo)
  {
    // A missing row gives the empty default, which looks the same as an empty number.
    return ExecSQLValorDB(Db, QStringLiteral("SELECT ULTIMONUMERO FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                          {Coligada, QString::fromLatin1(CodTdo)}, QString())
        .toString();
  }
};

}  // namespace

TEST_P(UtilDb, LastNumberOfDocumentTypeComparesNumbersAsNumbers)
{
  struct Caso {
    const char* guardado;
    const char* novo;
    // Digits compare by value: 100 beats 99, and 099 does not replace 100. Otherwise the longer
    // text wins, so AAC replaces AB although it sorts before it, and only texts of equal length
    // compare by letters: B1 over A9, AB over AA.
    const char* fica;
  } casos[] = {
      {"99", "100", "100"}, {"100", "099", "100"}, {"100", "99", "100"}, {"12", "12", "12"},   {"12", "11", "12"},
      {"12", "13", "13"},   {"A9", "B1", "B1"},    {"AB", "AA", "AB"},   {"AB", "AAC", "AAC"}, {"", "5", "5"},
  };
  for (const Caso& c : casos) {
    // Both companies' rows are inserted anew in each pass, so the old ones have to go first.
    Exec("DELETE FROM FTDO");
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "ULTIMONUMERO"},
           {1, "NF", QString::fromLatin1(c.guardado)});
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "ULTIMONUMERO"},
           {2, "NF", QString::fromLatin1(c.guardado)});
    AtualizaUltimoNumeroTipoDoc(QStringLiteral("NF"), QString::fromLatin1(c.novo));
    EXPECT_EQ(UltimoNumero(1, "NF"), QString::fromLatin1(c.fica)) << c.guardado << " <- " << c.novo;
    EXPECT_EQ(UltimoNumero(2, "NF"), QString::fromLatin1(c.guardado)) << "another company's type stays";
  }
  // a type that does not exist is left alone
  AtualizaUltimoNumeroTipoDoc(QStringLiteral("XX"), QStringLiteral("1"));
  EXPECT_FALSE(ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM FTDO WHERE CODTDO = 'XX'"), {}));
}

TEST_P(UtilDb, NextInvoiceNumberFollowsTheGreatestNumber)
{
  int id = 0;
  // The counter runs on across companies and customers, so no two invoices share a key.
  const auto fatura = [&](int Coligada, const char* Cfo, const QVariant& Numero) {
    Insere(QStringLiteral("FFAT"), {"CODCOLIGADA", "IDFAT", "CODCFO", "NUMERODOCUMENTO"},
           {Coligada, ++id, QString::fromLatin1(Cfo), Numero});
  };
  EXPECT_EQ(ProximoNumeroFatura(1, QStringLiteral("C1")), QString());
  fatura(1, "C1", QStringLiteral("FAT-A"));
  fatura(1, "C1", QStringLiteral("FAT-B"));
  // Without a numeric number there is nothing to count up, and the greatest text comes back
  // unchanged.
  EXPECT_EQ(ProximoNumeroFatura(1, QStringLiteral("C1")), QStringLiteral("FAT-B"));
  fatura(1, "C1", QStringLiteral("99"));
  fatura(1, "C1", QStringLiteral("100"));
  fatura(1, "C1", QStringLiteral("7"));
  // An invoice without a number must not disturb the search for the greatest one.
  fatura(1, "C1", QVariant(QMetaType(QMetaType::QString)));
  fatura(1, "C2", QStringLiteral("500"));
  fatura(2, "C1", QStringLiteral("900"));
  // The greatest number is 100, so the next is 101. Compared as text, 99 would win and give 100,
  // which is already taken. The 500 of C2 and the 900 of company 2 do not count.
  EXPECT_EQ(ProximoNumeroFatura(1, QStringLiteral("C1")), QStringLiteral("101"));
  EXPECT_EQ(ProximoNumeroFatura(2, QStringLiteral("C1")), QStringLiteral("901"));
  // The whole text is looked up as a customer code. No invoice has it, so the result is empty and
  // not the 101 of C1.
  EXPECT_EQ(ProximoNumeroFatura(1, QStringLiteral("C1' OR '1'='1")), QString());
}

TEST_P(UtilDb, ListQueryBindsItsValues)
{
  // The codes are chosen to collide under careless matching: A% would also match AB as a pattern,
  // and O'Brien holds a quote.
  for (int id : {1, 2, 3, 4})
    Lancamento(id, {"CODCFO"}, {QStringList{"A%", "O'Brien", "AB", "X"}[id - 1]});
  // Has the same code as entry 3 but belongs to company 2, so the case 'AB' must return entry 3
  // alone.
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODCFO) VALUES (2, 5, 'AB')"), {});
  TQuery q;
  // Starts from the first row, because q is the same object in all cases and is opened again for
  // each.
  const auto ids = [&] {
    QList<int> r;
    for (q.First(); !q.Eof(); q.Next())
      r << q.FieldByName(QStringLiteral("IDLAN"))->AsInteger();
    return r;
  };
  // Values may come bare or already quoted for SQL, with inner quotes doubled: O'Brien and
  // 'O''Brien' both find entry 2. Wildcards are plain characters, so 'A_' finds nothing although
  // AB would fit the pattern. An empty list opens a query without rows, not one without a
  // condition.
  struct Caso {
    QStringList valores;
    QList<int> ids;
  } casos[] = {
      {{"'A%'"}, {1}},        {{"O'Brien"}, {2}}, {{"'O''Brien'", "'X'"}, {2, 4}}, {{"'AB'"}, {3}}, {{"'A_'"}, {}},
      {{"'X') OR (1=1"}, {}}, {{}, {}},
  };
  for (const Caso& c : casos) {
    AbreConsultaPorLista(&q, c.valores, QStringLiteral("FLAN"), QStringLiteral("CODCFO"), QStringLiteral("IDLAN"));
    EXPECT_EQ(ids(), c.ids) << c.valores.join(u'|').toStdString();
  }
  // numbers compare as numbers; many values spread over several lines
  QStringList muitos;
  for (int i = 1; i <= 60; ++i)
    muitos << QString::number(i);
  AbreConsultaPorLista(&q, muitos, QStringLiteral("FLAN"), QStringLiteral("IDLAN"), QStringLiteral("IDLAN DESC"));
  // Entry 5 is among the 60 values but belongs to company 2. The descending order shows that the
  // last argument reaches ORDER BY.
  EXPECT_EQ(ids(), (QList<int>{4, 3, 2, 1}));
  EXPECT_GT(q.SQL.size(), 1);
  // Table, column and order become part of the SQL text, where a parameter cannot stand, so
  // anything but plain names must raise an exception before the query is opened.
  for (const auto& [tabela, coluna, ordem] :
       {std::tuple{"FLAN; DROP TABLE FLAN", "IDLAN", ""}, std::tuple{"FLAN", "IDLAN=IDLAN OR 1", ""},
        std::tuple{"FLAN", "IDLAN", "1; DELETE FROM FLAN"}})
    EXPECT_THROW(AbreConsultaPorLista(&q, {"1"}, QString::fromLatin1(tabela), QString::fromLatin1(coluna),
                                      QString::fromLatin1(ordem)),
                 Exception);
  // The four entries of company 1 and the one of company 2 are all still there, so none of the
  // extra statements ran.
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM FLAN"), {}, 0).toInt(), 5);
}

TEST_P(UtilDb, EntriesWithoutRelationOfEitherType)
{
  Lancamento(10, {}, {});
  Lancamento(11, {}, {});
  Lancamento(12, {}, {});
  Lancamento(13, {}, {});
  // IDLAN is the origin and IDLANREL the related entry: 10 leads to 11 by type 7, and 12 to 13 by
  // type 2.
  Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 10, 11, 7});
  Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 12, 13, 2});
  const auto ids = [&](const QString& Sql) {
    QList<int> r;
    auto q = OpenSQLQueryDB(Db, Sql, {});
    for (; !q->Eof(); q->Next())
      r << q->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
    return r;
  };
  const QString base = QStringLiteral("SELECT IDLAN FROM FLAN WHERE CODCOLIGADA = 1 AND ");
  // An entry is left out when it stands on either side of a relation of either type, so 10 and 11
  // both go. The second type may be 0 when just one is wanted.
  EXPECT_EQ(ids(base + FiltroSemRelacaoLan(7, 8) + QStringLiteral(" ORDER BY IDLAN")), (QList<int>{12, 13}));
  EXPECT_EQ(ids(base + FiltroSemRelacaoLan(2, 0) + QStringLiteral(" ORDER BY IDLAN")), (QList<int>{10, 11}));
  // This follows a relation from origin to related entry, 10 to 11; SqlLanOrigem goes the other
  // way, 13 back to 12. Both give a subquery to be placed after IN.
  EXPECT_EQ(ids(base + QStringLiteral("IDLAN IN ") + SqlLanRelacionados(10, 7, 8)), (QList<int>{11}));
  EXPECT_EQ(ids(base + QStringLiteral("IDLAN IN ") + SqlLanOrigem(13, 2, 0)), (QList<int>{12}));
  // Entry 13 has an origin, but by type 2, so asking for types 7 and 8 finds none.
  EXPECT_EQ(ids(base + QStringLiteral("IDLAN IN ") + SqlLanOrigem(13, 7, 8)), (QList<int>{}));
}

TEST_P(UtilDb, DefaultsOfCashAccountAndCustomer)
{
  Param()->UsarCCusto = true;
  Param()->UsarDepartamento = true;
  CliFor(1, QStringLiteral("C1"), {"CATEGORIAAUTONOMO"}, {3});
  // the entry's cash account and cost centre are registered ones
  if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM FCXA WHERE CODCOLIGADA = 1 AND CODCXA = 'CX'"), {}))
    Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA) VALUES (1, 'CX')");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01.01', 'Serraria', '0101')");
  Lancamento(1, {"CODCOLCXA", "CODCXA", "CODCOLCFO", "CODCFO", "CODCCUSTO", "CODFILIAL", "CODDEPARTAMENTO"},
             {1, "CX", 1, "C1", "01.01", 2, "D1"});
  auto lan = AbreLancamento(1);
  lan->Edit();
  // no defaults of the cash account: nothing changes
  PreencheDefaultsContaCaixa(1, lan.get(), false, true, false);
  EXPECT_EQ(lan->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QStringLiteral("01.01"));
  EXPECT_EQ(lan->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 2);
  Insere(QStringLiteral("FCXADEF"), {"CODCOLIGADA", "CODCOLCXA", "CODCXA", "CODCCUSTO", "CODFILIAL"},
         {1, 1, "CX", "02", 3});
  // kept unless overwritten
  PreencheDefaultsContaCaixa(1, lan.get(), false, false, false);
  EXPECT_EQ(lan->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QStringLiteral("01.01"));
  // The row holds cost centre 02 and branch 3 but no department. With the last argument true, the
  // missing default does not clear the field, and D1 stays.
  PreencheDefaultsContaCaixa(1, lan.get(), false, true, true);
  EXPECT_EQ(lan->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QStringLiteral("02"));
  EXPECT_EQ(lan->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 3);
  EXPECT_EQ(lan->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString(), QStringLiteral("D1"));
  // no defaults of the customer: overwritten with nothing
  PreencheDefaultsContaCaixa(0, lan.get(), false, true, false);
  EXPECT_TRUE(lan->FieldByName(QStringLiteral("CODCCUSTO"))->IsNull());
  EXPECT_TRUE(lan->FieldByName(QStringLiteral("CODFILIAL"))->IsNull());
  EXPECT_TRUE(lan->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->IsNull());
}

TEST_P(UtilDb, TaxesRefusedForSimplifiedOptionBeforePersonKind)
{
  // S meets both reasons for refusal, so the message it gets shows which one is checked first.
  CliFor(1, QStringLiteral("S"), {"OPTANTEPELOSIMPLES", "PESSOAFISOUJUR"}, {1, "F"});
  CliFor(1, QStringLiteral("F"), {"OPTANTEPELOSIMPLES", "PESSOAFISOUJUR"}, {0, "F"});
  CliFor(1, QStringLiteral("J"), {"OPTANTEPELOSIMPLES", "PESSOAFISOUJUR"}, {0, "J"});
  EXPECT_EQ(Erro([] { LeTipoPessoaSimplesCliFor(1, QStringLiteral("S")); }),
            QStringLiteral("Não é possível cadastrar tributos para cliente/fornecedor optante pelo \"Simples\""));
  EXPECT_EQ(Erro([] { LeTipoPessoaSimplesCliFor(1, QStringLiteral("F")); }),
            QStringLiteral("Não é possível cadastrar tributos para pessoa física"));
  EXPECT_EQ(Erro([] { LeTipoPessoaSimplesCliFor(1, QStringLiteral("J")); }), QString());
  // An unknown customer raises nothing, and Erro returns an empty text as it does for J.
  EXPECT_EQ(Erro([] { LeTipoPessoaSimplesCliFor(1, QStringLiteral("NADA")); }), QString());
}

TEST_P(UtilDb, CopiedEntryLosesItsSettlementAndTakesSettlementDates)
{
  Garante("FLAN", {}, {"SERIEDOCUMENTO VARCHAR(8)", "BAIXAAUTORIZADA SMALLINT", "VALORNOTACREDITO NUMERIC(15,4)"});
  Lancamento(1,
             {"STATUSLAN", "VALORBAIXADO", "DATABAIXA", "IDMOV", "MOEDAVINCULO", "SERIEDOCUMENTO", "VALORNOTACREDITO"},
             {1, 50, QDateTime(QDate(2024, 5, 2), QTime()), 9, "US$", "A", 3});
  // The settings decide what the copy keeps: with series in use, SERIEDOCUMENTO is reset to @@@;
  // with credit notes off, VALORNOTACREDITO keeps its 3.
  Param()->UsarSerieDocumento = true;
  Param()->UsarNotaCredito = false;
  Param()->UsarDataOp1 = true;
  // Kind 2 fills the optional date with the settlement date passed in, while kind 3 writes
  // nothing, so DATAOP1 becomes 1 June 2024 and DATAOP2 stays null.
  Param()->DefaultDataOp1 = 2;
  Param()->UsarDataOp2 = true;
  Param()->DefaultDataOp2 = 3;
  auto lan = AbreLancamento(1);
  // outside edit state no optional date is written
  AtribuiDatasOpcionaisBaixa(lan.get(), QDate(2024, 6, 1));
  EXPECT_EQ(lan->State(), dsBrowse);
  lan->Edit();
  LimpaCamposBaixaCopia(lan.get());
  AtribuiDatasOpcionaisBaixa(lan.get(), QDate(2024, 6, 1));
  struct Caso {
    const char* campo;
    QVariant valor;
  } casos[] = {{"STATUSLAN", 0},       {"VALORBAIXADO", 0},          {"DATABAIXA", QVariant()},
               {"IDMOV", QVariant()},  {"MOEDAVINCULO", QVariant()}, {"SERIEDOCUMENTO", "@@@"},
               {"BAIXAAUTORIZADA", 1}, {"VALORNOTACREDITO", 3},      {"DATAOP1", QDateTime(QDate(2024, 6, 1), QTime())},
               {"DATAOP2", QVariant()}};
  for (const Caso& c : casos) {
    TField* f = lan->FieldByName(QString::fromLatin1(c.campo));
    // Null is checked apart. Other values are converted to the field's own type first, so that the
    // integer 0 can be compared with a decimal field.
    if (c.valor.isNull())
      EXPECT_TRUE(f->IsNull()) << c.campo;
    else
      EXPECT_EQ(f->Value(), f->ConvertValue(c.valor)) << c.campo;
  }
}

TEST_P(UtilDb, ReopenKeepsThePositionUnlessChangesArePending)
{
  for (int id : {1, 2, 3})
    Lancamento(id, {}, {});
  auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 ORDER BY IDLAN"), {}, true);
  // With cached updates, Post keeps a change in the dataset until it is applied, which is what
  // makes the pending case below possible.
  q->SetCachedUpdates(true);
  q->Locate(QStringLiteral("IDLAN"), 2);
  Lancamento(4, {}, {});
  // Four rows show that the query really ran again, and IDLAN 2 that the cursor was put back by
  // key.
  ReabreMantendoPosicao(q.get(), QStringLiteral("IDLAN"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), 2);
  EXPECT_EQ(q->RecordCount(), 4);
  EditaSeNecessario(q.get());
  EXPECT_EQ(q->State(), dsEdit);
  // A second call on a dataset already being edited must leave the state alone.
  EditaSeNecessario(q.get());
  q->FieldByName(QStringLiteral("PAGREC"))->SetAsInteger(2);
  q->Post();
  Lancamento(5, {}, {});
  // Reopening would lose the posted change, so nothing is read: entry 5 is in the table, but the
  // dataset still has four rows.
  ReabreMantendoPosicao(q.get(), QStringLiteral("IDLAN"));
  EXPECT_EQ(q->RecordCount(), 4) << "pending changes are kept";
  // The change is cancelled, not written, and the dataset has nothing pending any more.
  PEuUtil::AplicaCancelamentos({q.get()});
  EXPECT_FALSE(q->UpdatesPending());
}

TEST_P(UtilDb, CustomerDefaultsTakeADocumentTypeOfTheEntrysSide)
{
  Garante("FCFODEF", {}, {"CODTDO VARCHAR(10)", "CODBANCOCOBRANCA VARCHAR(3)", "CNABCARTEIRA VARCHAR(10)"});
  Garante("FLAN", {}, {"CNABBANCO VARCHAR(3)", "CNABCARTEIRA VARCHAR(10)"});
  // PAGREC tells which side a type serves: 1 receivable, 2 payable, 3 both.
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC"}, {1, "REC", 1});
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC"}, {1, "PAG", 2});
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC"}, {1, "AMB", 3});
  CliFor(1, QStringLiteral("C1"));
  // The default type is taken only if it fits the entry's side, so PAG on a receivable leaves NF,
  // while AMB fits a payable. The bank does not depend on the type: 341 is filled on entries with
  // PAGREC 1 and left empty on those with 2.
  struct Caso {
    const char* tdoDefault;
    int pagRec;
    const char* tdo;
    const char* banco;
  } casos[] = {{"REC", 1, "REC", "341"}, {"PAG", 1, "NF", "341"}, {"PAG", 2, "PAG", ""},
               {"AMB", 2, "AMB", ""},    {"REC", 2, "NF", ""},    {"", 1, "NF", "341"}};
  for (const Caso& c : casos) {
    // Defaults and entry have the same keys in every pass, so the rows of the pass before are
    // removed first.
    Exec(QStringLiteral("DELETE FROM FCFODEF"));
    Exec(QStringLiteral("DELETE FROM FLAN"));
    Insere(QStringLiteral("FCFODEF"), {"CODCOLIGADA", "CODCOLCFO", "CODCFO", "CODTDO", "CODBANCOCOBRANCA"},
           {1, 1, "C1", QString::fromLatin1(c.tdoDefault), "341"});
    Lancamento(1, {"CODCOLCFO", "CODCFO", "PAGREC", "CODTDO"}, {1, "C1", c.pagRec, "NF"});
    auto lan = AbreLancamento(1);
    lan->Edit();
    PreencheDefaultsContaCaixa(0, lan.get(), true, true, true);
    EXPECT_EQ(lan->FieldByName(QStringLiteral("CODTDO"))->AsString(), QString::fromLatin1(c.tdo))
        << c.tdoDefault << " " << c.pagRec;
    EXPECT_EQ(lan->FieldByName(QStringLiteral("CNABBANCO"))->AsString(), QString::fromLatin1(c.banco))
        << c.tdoDefault << " " << c.pagRec;
    lan->Cancel();
  }
}

QX_INSTANTIATE_DB_TEST(UtilDb);

TEST(Util, BranchFilterNeverComparesWithNull)
{
  TClientDataSet d;
  d.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
  d.FieldDefs()->Add(QStringLiteral("CODFILIAL"), ftInteger);
  d.FieldDefs()->Add(QStringLiteral("ATIVO"), ftString, 1);
  d.CreateDataSet();
  const QVariant nulo;
  // Branch 1 and no branch each have an active and an inactive row, so the two conditions can be
  // told apart.
  for (const QVariantList& r : {QVariantList{1, 1, "T"}, QVariantList{2, 1, "F"}, QVariantList{3, nulo, "T"},
                                QVariantList{4, 2, "T"}, QVariantList{5, nulo, "F"}})
    d.AppendRecord(r);
  const auto ids = [&] {
    QList<int> r;
    for (d.First(); !d.Eof(); d.Next())
      r << d.FieldByName(QStringLiteral("ID"))->AsInteger();
    return r;
  };
  struct Caso {
    // An empty or blank branch asks for rows without one, 3 and 5. A comparison with null is never
    // true and would lose them. The base condition is joined by AND: ID > 3 with branch 2 leaves
    // 4, with branch 1 nothing.
    const char* filial;
    bool ativos;
    const char* base;
    QList<int> ids;
  } casos[] = {
      {"1", false, "", {1, 2}},   {"1", true, "", {1}},
      {"", false, "", {3, 5}},    {"", true, "", {3}},
      {" ", true, "", {3}},       {"2", false, "ID > 3", {4}},
      {"1", false, "ID > 3", {}}, {"1' OR ID > '0", false, "", {}},
  };
  for (const Caso& c : casos) {
    FiltraAtivosFilial(&d, QString::fromLatin1(c.filial), c.ativos, QString::fromLatin1(c.base));
    EXPECT_TRUE(d.Filtered());
    EXPECT_FALSE(d.Filter().contains(QStringLiteral("= NULL"))) << d.Filter().toStdString();
    EXPECT_EQ(ids(), c.ids) << c.filial << " " << c.ativos << " " << c.base;
  }
}

TEST(Util, UpperLevelCode)
{
  // The code is cut at its last separator, whichever of . / ; : or , it is: 1/2;3 loses ";3" and
  // becomes 1/2. A code without a separator has no upper level and becomes empty, and a trailing
  // separator goes alone, so 01. gives 01.
  struct Caso {
    const char* codigo;
    const char* superior;
  } casos[] = {{"1.02.003", "1.02"}, {"ABC", ""}, {"01", ""}, {"01.", "01"},
               {"1/2;3", "1/2"},     {".5", ""},  {"", ""},   {"1:2,3", "1:2"}};
  for (const Caso& c : casos) {
    QString codigo = QString::fromLatin1(c.codigo);
    // The code is changed in place, hence the copy made for each case.
    CodigoNivelSuperior(codigo);
    EXPECT_EQ(codigo, QString::fromLatin1(c.superior)) << c.codigo;
  }
}

TEST(Util, ValueMasksAndSigns)
{
  TClientDataSet d;
  d.FieldDefs()->Add(QStringLiteral("JUROSDIA"), ftFloat);
  d.FieldDefs()->Add(QStringLiteral("VALORORIGINAL"), ftBCD);
  d.FieldDefs()->Add(QStringLiteral("HISTORICO"), ftString, 10);
  d.CreateDataSet();
  // The rate field JUROSDIA takes its decimals from this parameter and ignores the 2 passed to
  // FormataCamposValor.
  const int perc = ParametrosPecuno()->NumCasasDecimaisPerc;
  FormataCamposValor(&d, 2);
  EXPECT_EQ(d.FieldByName(QStringLiteral("JUROSDIA"))->DisplayFormat, QStringLiteral("#,##0.") + QString(perc, u'0'));
  EXPECT_EQ(d.FieldByName(QStringLiteral("VALORORIGINAL"))->DisplayFormat, QStringLiteral("#,##0.00"));
  EXPECT_EQ(d.FieldByName(QStringLiteral("VALORORIGINAL"))->EditFormat, QStringLiteral("0.00"));
  EXPECT_TRUE(d.FieldByName(QStringLiteral("HISTORICO"))->DisplayFormat.isEmpty());
  FormataCamposValor(&d, 0);
  // With no decimals the display mask still ends in a point, while the edit mask has none.
  EXPECT_EQ(d.FieldByName(QStringLiteral("VALORORIGINAL"))->DisplayFormat, QStringLiteral("#,##0."));
  EXPECT_EQ(d.FieldByName(QStringLiteral("VALORORIGINAL"))->EditFormat, QStringLiteral("0"));

  // The sign follows from the type alone, 0 meaning neither side, except for type 14, which looks
  // at the value: 5 gives 1, while 0 and -5 both give -1.
  struct Caso {
    int tipo;
    double valor;
    int sinal;
  } casos[] = {{0, 1, 1},   {2, 1, 1}, {15, 1, 1}, {21, 1, 1}, {1, 1, -1}, {12, 1, -1}, {22, 1, -1},
               {26, 1, -1}, {8, 1, 0}, {18, 1, 0}, {27, 1, 0}, {14, 5, 1}, {14, 0, -1}, {14, -5, -1}};
  for (const Caso& c : casos)
    EXPECT_EQ(SinalTipoValor(c.tipo, 1, Currency(c.valor)), c.sinal) << c.tipo << " " << c.valor;
}

// The masks follow the dataset's fields as they are at each call: fields made again with
// other columns, and a field renamed into a rate field.
TEST(Util, ValueMasksFollowTheFieldsOfTheDataSet)
{
  // Four rate decimals differ from the two used for money, so a wrong mask shows. The old setting
  // returns when the test ends, even if a check fails.
  const QScopedValueRollback casas(ParametrosPecuno()->NumCasasDecimaisPerc, 4);
  const QString dinheiro = QStringLiteral("#,##0.00"), taxa = QStringLiteral("#,##0.0000");
  TClientDataSet d;
  d.FieldDefs()->Add(QStringLiteral("VALORORIGINAL"), ftBCD);
  d.CreateDataSet();
  FormataCamposValor(&d, 2);
  EXPECT_EQ(d.FieldByName(QStringLiteral("VALORORIGINAL"))->DisplayFormat, dinheiro);
  d.Close();
  // The same dataset object gets new fields, and its first one is now a rate. A mask remembered by
  // dataset or position would still be the money one.
  d.FieldDefs()->Clear();
  d.FieldDefs()->Add(QStringLiteral("JUROS"), ftBCD);
  d.FieldDefs()->Add(QStringLiteral("VALORBAIXADO"), ftFloat);
  d.CreateDataSet();
  FormataCamposValor(&d, 2);
  EXPECT_EQ(d.FieldByName(QStringLiteral("JUROS"))->DisplayFormat, taxa);
  EXPECT_EQ(d.FieldByName(QStringLiteral("VALORBAIXADO"))->DisplayFormat, dinheiro);
  TField* f = d.FieldByName(QStringLiteral("VALORBAIXADO"));
  // The name alone decides the mask, so the same field object must change from two decimals to
  // four without being reopened.
  f->FieldName = QStringLiteral("MULTADIA");
  FormataCamposValor(&d, 2);
  EXPECT_EQ(f->DisplayFormat, taxa);
}

TEST(Util, FieldsMadeByTypeCode)
{
  TClientDataSet d;
  // The dataset's name becomes the prefix of the new field's object name: Lan and TAXA give
  // LanTAXA.
  d.SetName(QStringLiteral("Lan"));
  d.FieldDefs()->Add(QStringLiteral("CODCFO"), ftString, 10);
  d.CreateDataSet();
  // Fields are added while the dataset is closed.
  d.Close();
  TClientDataSet nomes;
  // The type is given by number: 6 makes a float field and, further down, 3 an integer one.
  TField* f = CriaCampoDataSet(&d, QStringLiteral("TAXA"), QStringLiteral("Taxa"), 6, 0, fkCalculated, 4);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->DataType, ftFloat);
  EXPECT_EQ(f->objectName(), QStringLiteral("LanTAXA"));
  EXPECT_EQ(f->Tag, 4);
  EXPECT_EQ(f->DataSet(), &d);
  TField* l = CriaCampoDataSet(&d, QStringLiteral("NOME"), QStringLiteral("Nome"), 1, 60, fkLookup, 0, &nomes,
                               QStringLiteral("CODCFO"), QStringLiteral("CODCFO"), QStringLiteral("NOME"));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->LookupDataSet, &nomes);
  EXPECT_EQ(l->LookupResultField, QStringLiteral("NOME"));
  // a second field of the same name replaces the first; an unknown code makes none
  EXPECT_NE(CriaCampoDataSet(&d, QStringLiteral("TAXA"), QStringLiteral("Taxa"), 3, 0, fkCalculated, 0), nullptr);
  EXPECT_EQ(d.FieldByName(QStringLiteral("TAXA"))->DataType, ftInteger);
  EXPECT_EQ(CriaCampoDataSet(&d, QStringLiteral("X"), QStringLiteral("X"), 14, 0, fkData, 0), nullptr);
  EXPECT_EQ(CriaCampoDataSet(&d, QStringLiteral("TAXA"), QStringLiteral("Taxa"), 99, 0, fkData, 0), nullptr);
  // The call with code 99 made no field but still removed the TAXA that was there, so a null
  // result does not mean that the dataset is unchanged.
  EXPECT_EQ(d.FindField(QStringLiteral("TAXA")), nullptr);
}

TEST(Util, DatesChosenByKind)
{
  TClientDataSet d;
  // The order matters: field i gets day i + 1 of January 2024, so a day read back names its
  // column. The eighth, DATA, stays null.
  const char* campos[] = {"DATABAIXA",      "DATAVENCIMENTO", "DATAEMISSAO", "DATAPREVBAIXA",
                          "DATACONTABILIZ", "DATAOP1",        "DATAOP5",     "DATA"};
  for (const char* c : campos)
    d.FieldDefs()->Add(QString::fromLatin1(c), ftDateTime);
  d.CreateDataSet();
  d.Append();
  for (int i = 0; i < 7; ++i)
    d.Fields(i)->SetAsDateTime(QDateTime(QDate(2024, 1, i + 1), QTime()));
  d.Post();
  struct Caso {
    int tipo;
    int dia;  // 0: empty
  } casos[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 0}, {7, 5}, {8, 6}, {12, 7}, {0, 0}, {13, 0}};
  for (const Caso& c : casos) {
    // Starts with a text that is not empty, so kinds without a date must clear it and not just
    // leave it.
    QString texto = QStringLiteral("x");
    PEuUtil::ValorDataPorTipo(c.tipo, &d, texto);
    EXPECT_EQ(texto, c.dia ? d.Fields(c.dia - 1)->AsString() : QString()) << c.tipo;
  }
  // This function has its own numbering: 3 is the due date, as above, but 4 reads DATA, and 2
  // gives no date although it means DATABAIXA for ValorDataPorTipo.
  EXPECT_EQ(DataPorTipoExtrato(3, &d), QDate(2024, 1, 2));
  EXPECT_EQ(DataPorTipoExtrato(4, &d), QDate());
  EXPECT_EQ(DataPorTipoExtrato(2, &d), QDate());
  d.Edit();
  d.FieldByName(QStringLiteral("DATA"))->SetAsDateTime(QDateTime(QDate(2024, 2, 9), QTime()));
  d.Post();
  // The same call gave an invalid date while DATA was null, so that result came from the empty
  // field and not from an unknown kind.
  EXPECT_EQ(DataPorTipoExtrato(4, &d), QDate(2024, 2, 9));
}
