/*
 * Runs TdmMovimento against a test database and checks how the parameters of a sale type shape its
 * data sets, field rules and stored rows. The fixture moves into a temporary folder, adds products
 * 10 to 12 and registers the movement store. A test then writes the type's row, builds the module
 * on it and works through the module's data sets. Tests that change the type's row between cases
 * destroy the module, clear the caches and build a new one, in that order, so that the new values
 * are the ones read.
 */
#include "MDArmazenaMovimento.h"
#include "MDmMovimento.h"
#include "MovServiceFixture.h"
#include "PLmSecurity.h"
#include "QXSBDE.h"
#include "QXSSQLUtils.h"
#include "ReferenciaFixture.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

// A movement data module over a session with a sale type whose behaviour the tests set.
class PassosModulo : public MovServiceSession {
protected:
  void SetUp() override
  {
    MovServiceSession::SetUp();
    // The folder is noted before the assertion below, because a failed ASSERT leaves SetUp at once
    // and TearDown still goes back to FPasta.
    FPasta = QDir::currentPath();
    ASSERT_TRUE(FTrabalho.isValid());
    QDir::setCurrent(FTrabalho.path());
    // NovoItem and the supplier links use these three products, so they must be there before a
    // test adds an item.
    for (int p : {10, 11, 12})
      Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, :1)", {p});
    RegistraArmazenamentoMovimento();
  }
  void TearDown() override
  {
    // The module goes first, while the session it works on is still open.
    Modulo.reset();
    for (const char* f : {"Trivax.Ws.frmMovEC", "Trivax.Ws.frmMovRef"})
      UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QString::fromLatin1(f));
    // FTrabalho deletes its folder when the fixture is destroyed, after TearDown, so the process
    // must have left that folder by then.
    QDir::setCurrent(FPasta);
    MovServiceSession::TearDown();
  }

  // A type of the company with its rights and series, and a module working on it.
  void Modulo_(const QString& CodTmv, QMap<QString, QVariant> Valores = {})
  {
    // The insert replaces a CODLOC given by the caller. The map is taken by value, so the caller's
    // own map does not change.
    Valores.insert(QStringLiteral("CODLOC"), QStringLiteral("01"));
    Tipo(CodTmv, Valores);
    TodosDireitos(CodTmv);
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, :1, 'A', 1)", {CodTmv});
    // The module is built only after the type, its rights and its series are stored. A module left
    // from an earlier call is destroyed by the assignment.
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(CodTmv, 1);
  }

  // Cab and Item look the field up in the current module at each call, so they keep working after
  // Modulo is replaced. Modulo must not be null.
  TField* Cab(const char* Nome) const { return Modulo->TMov()->FieldByName(QLatin1String(Nome)); }
  TField* Item(const char* Nome) const { return Modulo->TItmMov()->FieldByName(QLatin1String(Nome)); }

  // Quantity 1 and price 10 are the same for each item, so only the product tells the items of a
  // test apart.
  void NovoItem(int IdPrd)
  {
    Modulo->TItmMov()->Append();
    Item("IDPRD")->SetAsInteger(IdPrd);
    Item("QUANTIDADE")->SetAsFloat(1);
    Item("PRECOUNITARIO")->SetAsFloat(10);
    Modulo->TItmMov()->Post();
  }

  // The product suppliers' table with its ATIVO column.
  void GaranteProdutoFornecedor()
  {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    // The table may be absent, present without ATIVO, or complete. The first case creates it whole
    // and returns, the second adds the column, the third changes nothing.
    if (!ExisteTabela(db, QStringLiteral("TPRDCFO"))) {
      Exec(
          "CREATE TABLE TPRDCFO (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, CODCOLCFO SMALLINT NOT "
          "NULL, CODCFO VARCHAR(25) NOT NULL, ATIVO SMALLINT)");
      return;
    }
    // The condition 1 = 0 brings no rows, but the open query still describes its columns, which is
    // all that FindField needs.
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(QStringLiteral("SELECT * FROM TPRDCFO WHERE 1 = 0"), {});
    if (!q->FindField(QStringLiteral("ATIVO")))
      Exec("ALTER TABLE TPRDCFO ADD ATIVO SMALLINT");
  }

  int Conta(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, 0).toInt();
  }

  // Tests reset and rebuild this themselves when a type's parameters change. Field and data set
  // pointers taken from it must not be used after that.
  std::unique_ptr<TdmMovimento> Modulo;

private:
  QString FPasta;
  QTemporaryDir FTrabalho;
};

// Value, balance and tax fields show the decimals of the general parameters, also in the
// satellites whose fields come with their opening.
TEST_P(PassosModulo, ValueFieldsShowTheDecimalsOfTheGeneralParameters)
{
  // The UPDATE below would touch no row and raise no error if the company had no parameters row,
  // so one is made first.
  if (Conta("SELECT COUNT(*) FROM ZPAR WHERE CODCOLIGADA = 1") == 0)
    Exec("INSERT INTO ZPAR (CODCOLIGADA) VALUES (1)");
  Exec("UPDATE ZPAR SET NUMDECVALORES = 3, NUMDECSALDO = 4, NUMDECTRIBUTOS = 1 WHERE CODCOLIGADA = 1");
  // Both caches are emptied after the UPDATE and before the module is built, so that digits read
  // earlier are not used for its fields.
  LimpaCachesModulo();
  LimpaParametrosGerais();
  Modulo_(QStringLiteral("2.2.01"));
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  Modulo->TMov()->Insert();
  // The three parameters hold different digits (3, 4 and 1), so a field that took its mask from
  // the wrong one would fail. QUANTIDADE follows the balance digits, 4, while VALORTOTALITEM in
  // the same data set follows the value digits, 3.
  struct Caso {
    const char* DataSet;
    const char* Campo;
    int Decimais;
  } casos[] = {
      {"TMov", "VALORBRUTO", 3},          {"TMov", "PERCENTUALDESC", 3}, {"TMov", "VALORLIQUIDO", 3},
      {"TItmMov", "VALORTOTALITEM", 3},   {"TItmMov", "QUANTIDADE", 4},  {"TTrbMov", "ALIQUOTA", 1},
      {"TTrbItmMov", "BASEDECALCULO", 1}, {"TMovRatCCu", "VALOR", 3},
  };
  for (const Caso& c : casos) {
    TDataSet* d = Modulo->DataSetPorNome(QLatin1String(c.DataSet));
    // The ASSERT stops the test here, since the next line would go through a null pointer.
    ASSERT_NE(d, nullptr) << c.DataSet;
    TField* f = d->FindField(QLatin1String(c.Campo));
    ASSERT_NE(f, nullptr) << c.DataSet << "." << c.Campo;
    EXPECT_EQ(f->DisplayFormat, FormatColumnMask(c.Decimais)) << c.DataSet << "." << c.Campo;
  }
  // With 3 decimals 1234.5 shows as 1.234,500: zeros fill up to the third place, the point groups
  // thousands and the comma marks the decimals.
  Cab("VALORBRUTO")->SetAsFloat(1234.5);
  EXPECT_EQ(Cab("VALORBRUTO")->DisplayText(), QStringLiteral("1.234,500"));
}

// The header and the items are offered to the record restrictions once: a second module
// neither registers them again nor takes away the first one's, and a name registered by
// someone else stays theirs.
TEST_P(PassosModulo, RestrictionsAreRegisteredOnceAndOnlyTheirOwnerTakesThemAway)
{
  // The security module has to exist before the movement module, which registers its two data sets
  // while it is constructed.
  auto seguranca = std::make_unique<TdmSecurity>();
  Modulo_(QStringLiteral("2.2.01"));
  EXPECT_TRUE(Modulo->RegistrouRestricao());
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TMOV")), Modulo->TMov());
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TITMMOV")), Modulo->TItmMov());

  auto segundo = std::make_unique<TdmMovimento>();
  // Both names are already taken by the first module, so the second one owns nothing and its
  // destruction must leave the two entries alone.
  EXPECT_FALSE(segundo->RegistrouRestricao());
  segundo.reset();
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TMOV")), Modulo->TMov());
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TITMMOV")), Modulo->TItmMov());

  Modulo.reset();
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TMOV")), nullptr);
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TITMMOV")), nullptr);

  // another module's header query keeps its name
  TDataSet outro;
  // Only TMOV is taken beforehand, which leaves TITMMOV free for the module built next.
  dmSecurity->AddDataSet(QStringLiteral("TMOV"), &outro);
  Modulo = std::make_unique<TdmMovimento>();
  // One name of its own is enough for a true result. Ownership still counts per name: the reset
  // below removes TITMMOV and leaves TMOV with its other data set.
  EXPECT_TRUE(Modulo->RegistrouRestricao());
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TITMMOV")), Modulo->TItmMov());
  Modulo.reset();
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TMOV")), &outro);
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TITMMOV")), nullptr);
  // The entry points to a local variable, so it is taken out before that variable goes out of
  // scope.
  dmSecurity->RemoveDataSet(QStringLiteral("TMOV"));
}

// The header's discount and expense percentages stop at 100 unless the type lets the
// financial value pass the movement's total.
TEST_P(PassosModulo, HeaderPercentagesStopAtHundredUnlessTheTypeAllowsMore)
{
  // The limit itself is accepted: 100 passes and 100.01 is refused. With Permite at 1 both 150 and
  // 250 pass.
  struct Caso {
    int Permite;
    const char* Campo;
    double Valor;
    bool Aceito;
  } casos[] = {
      {0, "PERCENTUALDESC", 100, true}, {0, "PERCENTUALDESC", 100.01, false}, {0, "PERCENTUALDESP", 150, false},
      {1, "PERCENTUALDESC", 150, true}, {1, "PERCENTUALDESP", 250, true},
  };
  Modulo_(QStringLiteral("2.2.01"));
  for (const Caso& c : casos) {
    Exec("UPDATE TTMVEXT SET PERMITEVALORFINMAIORTOTAL = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'", {c.Permite});
    // The flag is changed in the table behind the module's back, so each case starts from empty
    // caches and a new module.
    Modulo.reset();
    LimpaCachesModulo();
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
    Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
    Modulo->TMov()->Insert();
    if (c.Aceito) {
      EXPECT_NO_THROW(Cab(c.Campo)->SetAsFloat(c.Valor)) << c.Campo << " " << c.Valor;
      EXPECT_DOUBLE_EQ(Cab(c.Campo)->AsFloat(), c.Valor);
    } else {
      // A refused value must leave the field as it was, so the value before the attempt is kept
      // for the comparison.
      const double antes = Cab(c.Campo)->AsFloat();
      EXPECT_THROW(Cab(c.Campo)->SetAsFloat(c.Valor), Exception) << c.Campo << " " << c.Valor;
      EXPECT_DOUBLE_EQ(Cab(c.Campo)->AsFloat(), antes);
    }
    // The inserted header is dropped, so no case leaves a movement behind.
    Modulo->TMov()->Cancel();
  }
}

// A billing transfer type opens its work table with the customer/supplier of the billed
// movement's payable entry; other types leave it empty.
TEST_P(PassosModulo, BillingTransferTypeTakesTheOriginOfItsPayable)
{
  GaranteTabelaMovimento(Db, QStringLiteral("FLAN"),
                         {"CODCOLIGADA SMALLINT NOT NULL", "IDLAN INTEGER NOT NULL", "IDMOV INTEGER", "PAGREC SMALLINT",
                          "CODCOLCFO SMALLINT", "CODCFO VARCHAR(25)"});
  const QString lan = QStringLiteral(
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, PAGREC, CODCOLCFO, CODCFO) VALUES (1, "
      ":1, :2, :3, :4, :5)");
  // the entries' parties are registered ones
  for (const auto& [coligada, cfo] : {std::pair{1, "RECEBER"}, std::pair{0, "F077"}})
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                     {coligada, QString::fromLatin1(cfo)}))
      Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (:1, :2, 'Parte', 3)"),
           {coligada, QString::fromLatin1(cfo)});
  // The values are IDLAN, IDMOV, PAGREC, CODCOLCFO and CODCFO. Movement 901 has two entries, and
  // the one with PAGREC 2, party F077 of company 0, is the one expected as origin. Movement 902
  // has a single entry with PAGREC 2 and a null CODCFO.
  Exec(lan, {1, 901, 1, 1, QStringLiteral("RECEBER")});
  Exec(lan, {2, 901, 2, 0, QStringLiteral("F077")});
  Exec(lan, {3, 902, 2, 1, QVariant()});
  // Both the type and its FATURA flag decide: 3.2.01 with the flag at 0 gets no row, and neither
  // does 2.2.05 with the flag at 1. Movement 902 still gets its row although its entry names no
  // party.
  struct Caso {
    const char* Tipo;
    int Fatura;
    int IdMov;
    int Linhas;
    const char* CodCfo;
  } casos[] = {
      {"3.2.01", 1, 901, 1, "F077"},
      {"3.2.01", 1, 902, 1, ""},
      {"3.2.01", 0, 901, 0, ""},
      {"2.2.05", 1, 901, 0, ""},
  };
  for (const Caso& c : casos) {
    const QString tipo = QLatin1String(c.Tipo);
    Modulo.reset();
    LimpaCachesModulo();
    // Type 3.2.01 comes up three times but can be created only once. Later cases just set its flag
    // with the UPDATE below.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = :1"), {tipo}))
      Modulo_(tipo, {{"FATURA", c.Fatura}});
    Exec("UPDATE TTMV SET FATURA = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2", {c.Fatura, tipo});
    // Movement 901 is used by several cases, so the row of the case before is removed before it is
    // inserted again.
    Exec("DELETE FROM TMOV");
    InsereMovimento(c.IdMov, tipo, {{"CODFILIAL", 1}});
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(tipo, 1);
    ASSERT_TRUE(Modulo->AbreMovimento(c.IdMov));
    TDataSet* t = Modulo->DataSetPorNome(QStringLiteral("TMovTransfFat"));
    ASSERT_TRUE(t->Active());
    ASSERT_EQ(t->RecordCount(), c.Linhas) << c.Tipo << " " << c.IdMov;
    if (c.Linhas) {
      EXPECT_EQ(t->FieldByName(QStringLiteral("CODCFOORIGEM"))->AsString(), QLatin1String(c.CodCfo));
      // The company is expected to be null exactly when the case expects no code, although the
      // entry of 902 does carry CODCOLCFO 1.
      EXPECT_EQ(t->FieldByName(QStringLiteral("CODCOLCFOORIGEM"))->IsNull(), *c.CodCfo == 0);
    }
  }
}

// Storing new items of a type that registers product suppliers links each product to the
// customer/supplier: a missing link is made, an inactive one made active again.
TEST_P(PassosModulo, NewItemsLinkTheirProductToTheCustomerOrSupplier)
{
  GaranteProdutoFornecedor();
  // Product 10 starts without a link, 11 has an inactive one to C001, and 12 has an inactive one
  // to C002, who is not the customer of this sale.
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, ATIVO) VALUES (1, 11, 1, 'C001', 0)");
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, ATIVO) VALUES (1, 12, 1, 'C002', 0)");
  Modulo_(QStringLiteral("2.2.01"), {{"GERARTPRDCFOAUTO", 1}});
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  Modulo->TMov()->Insert();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("000777"));
  Cab("CODCOLCFO")->SetAsInteger(1);
  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  NovoItem(10);
  NovoItem(11);
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  const QString ativos = QStringLiteral("SELECT COUNT(*) FROM TPRDCFO WHERE IDPRD = :1 AND CODCFO = :2 AND ATIVO = 1");
  EXPECT_EQ(Conta(ativos, {10, QStringLiteral("C001")}), 1);
  EXPECT_EQ(Conta(ativos, {11, QStringLiteral("C001")}), 1);
  // Still one row for product 11, so the inactive link was updated and not joined by a second one.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDCFO WHERE IDPRD = 11"), 1);
  // Product 12 is not in the sale yet, so its link to C002 stays inactive.
  EXPECT_EQ(Conta(ativos, {12, QStringLiteral("C002")}), 0);

  // a new item stored by the two-pass apply
  Modulo->SetModoOperacao(TMovimentoServico::moProcessamento);
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  Modulo->TMov()->Edit();
  NovoItem(12);
  Modulo->Salvar();
  EXPECT_EQ(Conta(ativos, {12, QStringLiteral("C001")}), 1);
  // The four rows are 10, 11 and 12 with C001 plus the old 12 with C002, so storing the sale again
  // did not double the first two links.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDCFO"), 4);
}

// A type that does not register product suppliers leaves the links alone.
TEST_P(PassosModulo, TypeWithoutProductSuppliersWritesNoLink)
{
  // The table is needed here too, because the final count reads it even though no link is
  // expected.
  GaranteProdutoFornecedor();
  Modulo_(QStringLiteral("2.2.01"), {{"GERARTPRDCFOAUTO", 0}});
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  Modulo->TMov()->Insert();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("000778"));
  Cab("CODCOLCFO")->SetAsInteger(1);
  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  NovoItem(10);
  Modulo->Salvar();
  ASSERT_GT(Modulo->IdMovGravado(), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDCFO"), 0);
}

// The header complement reads the keys and the type's visible columns (an unknown name is
// left out), its fields name their table, and saving it again keeps the columns it did not
// read; a type without visible columns reads only the keys.
TEST_P(PassosModulo, ComplementReadsTheVisibleColumnsAndKeepsTheOthers)
{
  // The columns are added before the module exists, so they are there when it matches the type's
  // list with the table.
  for (const char* c : {"CAMPOA VARCHAR(20)", "CAMPOB VARCHAR(20)"})
    Exec(QStringLiteral("ALTER TABLE TMOVCOMPL ADD %1").arg(QLatin1String(c)));
  // The list mixes a lower-case name, a blank, an unknown column and a closing semicolon; of these
  // only CAMPOA may come through.
  Modulo_(QStringLiteral("2.2.01"), {{"CAMPOSCOMPLMOVVISIVEIS", QStringLiteral("campoa; NAOEXISTE;")}});
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  Modulo->TMov()->Insert();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("000900"));
  Cab("CODCOLCFO")->SetAsInteger(1);
  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  NovoItem(10);
  TDataSet* complemento = Modulo->DataSetPorNome(QStringLiteral("TMovCompl"));
  QStringList campos;
  // Names are put in upper case and sorted, so the comparison depends neither on the column order
  // nor on the letter case of the database.
  for (int i = 0; i < complemento->FieldCount(); ++i)
    campos << complemento->Fields(i)->FieldName.toUpper();
  campos.sort();
  EXPECT_EQ(campos, QStringList({"CAMPOA", "CODCOLIGADA", "IDMOV"}));
  EXPECT_EQ(complemento->FieldByName(QStringLiteral("CAMPOA"))->Origin, QStringLiteral("TMOVCOMPL.CAMPOA"));
  // The complement may be empty or already hold a row at this point. A new row needs its keys set
  // by hand, with IDMOV copied from the header so that the two match.
  if (complemento->IsEmpty()) {
    complemento->Append();
    complemento->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    complemento->FieldByName(QStringLiteral("IDMOV"))->SetValue(Cab("IDMOV")->Value());
  } else
    complemento->Edit();
  complemento->FieldByName(QStringLiteral("CAMPOA"))->SetAsString(QStringLiteral("primeiro"));
  complemento->Post();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  // CAMPOB is written straight to the table, because the module's data set has no such field. The
  // second save must not blank it.
  Exec("UPDATE TMOVCOMPL SET CAMPOB = 'oculto' WHERE IDMOV = :1", {id});

  ASSERT_TRUE(Modulo->AbreMovimento(id));
  Modulo->TMov()->Edit();
  complemento = Modulo->DataSetPorNome(QStringLiteral("TMovCompl"));
  ASSERT_EQ(complemento->RecordCount(), 1);
  complemento->Edit();
  complemento->FieldByName(QStringLiteral("CAMPOA"))->SetAsString(QStringLiteral("segundo"));
  complemento->Post();
  Modulo->Salvar();
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT CAMPOA FROM TMOVCOMPL WHERE IDMOV = :1", {id}, QString()).toString(),
            QStringLiteral("segundo"));
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT CAMPOB FROM TMOVCOMPL WHERE IDMOV = :1", {id}, QString()).toString(),
            QStringLiteral("oculto"));

  // With a null list only the keys CODCOLIGADA and IDMOV remain, yet the stored row is still
  // found.
  Exec("UPDATE TTMVEXT SET CAMPOSCOMPLMOVVISIVEIS = NULL WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  Modulo.reset();
  LimpaCachesModulo();
  Modulo = std::make_unique<TdmMovimento>();
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  complemento = Modulo->DataSetPorNome(QStringLiteral("TMovCompl"));
  EXPECT_EQ(complemento->FieldCount(), 2);
  EXPECT_EQ(complemento->RecordCount(), 1);
}

// The histories name the column the type keeps them in, so that field rights reach them.
TEST_P(PassosModulo, HistoriesNameTheColumnOfTheirType)
{
  // TIPOHISTORICO 1 points both histories to the long column and 0 to the short one. The field is
  // called HISTORICO either way, so only its Origin tells them apart.
  struct Caso {
    int TipoHistorico;
    const char* Mov;
    const char* Item;
  } casos[] = {{1, "TMOVHISTORICO.HISTORICOLONGO", "TITMMOVHISTORICO.HISTORICOLONGO"},
               {0, "TMOVHISTORICO.HISTORICOCURTO", "TITMMOVHISTORICO.HISTORICOCURTO"}};
  Modulo_(QStringLiteral("2.2.01"));
  for (const Caso& c : casos) {
    Exec("UPDATE TTMV SET TIPOHISTORICO = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'", {c.TipoHistorico});
    Modulo.reset();
    LimpaCachesModulo();
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
    Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
    EXPECT_EQ(Modulo->cdsHSTMOV()->FieldByName(QStringLiteral("HISTORICO"))->Origin, QLatin1String(c.Mov));
    EXPECT_EQ(Modulo->cdsHSTITEM()->FieldByName(QStringLiteral("HISTORICO"))->Origin, QLatin1String(c.Item));
  }
}

}  // namespace

// TEST_P only defines the tests; without this instantiation none of them would run.
QX_INSTANTIATE_DB_TEST(PassosModulo);
