// The nature data module: defaults of a new nature, the save of the nature with its lists
// in one transaction (deletions first), cancel, delete, and the messages of the engine
// errors met while saving.
#include "NaturezaModuloFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <functional>
#include <memory>

namespace {

// A company without parameters gets global natures, ICMS books and accounting by total;
// a branch keeping service books gets the service kinds and the nature is not fiscal.
TEST_P(NaturezaModuloDb, NewNatureDefaults)
{
  Exec(QStringLiteral("DELETE FROM DPARAMETROS"));
  Modulo->QNatureza->Append();
  TDataSet* n = Modulo->QNatureza;
  EXPECT_EQ(n->FieldByName(QStringLiteral("CONTABILIZAPORTOTAL"))->AsInteger(), 1);
  EXPECT_EQ(n->FieldByName(QStringLiteral("TIPOIPI"))->AsString(), QStringLiteral("N"));
  EXPECT_EQ(n->FieldByName(QStringLiteral("TIPONATICMS"))->AsString(), QStringLiteral("I"));
  EXPECT_TRUE(n->FieldByName(QStringLiteral("CODFILIAL"))->IsNull());
  EXPECT_EQ(n->FieldByName(QStringLiteral("FISCAL"))->AsInteger(), 1);
  EXPECT_EQ(n->FieldByName(QStringLiteral("AFETABASEICMSST"))->AsInteger(), 15);
  EXPECT_EQ(n->FieldByName(QStringLiteral("ATIVO"))->AsInteger(), 1);
  EXPECT_GT(n->FieldByName(QStringLiteral("IDNAT"))->AsInteger(), 0);
  n->Cancel();

  Exec(QStringLiteral("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL, CONTABILIZAPORTOTAL) VALUES (1, 0, 0)"));
  Exec(QStringLiteral("INSERT INTO DPARAMETROSEMPRESA (CODCOLIGADA, CODFILIAL, TIPOLIVRO) VALUES (1, 1, '3')"));
  n->Append();
  EXPECT_EQ(n->FieldByName(QStringLiteral("TIPONATICMS"))->AsString(), QStringLiteral("Z"));
  EXPECT_EQ(n->FieldByName(QStringLiteral("TIPOIPI"))->AsString(), QStringLiteral("S"));
  EXPECT_EQ(n->FieldByName(QStringLiteral("FISCAL"))->AsInteger(), 0);
  EXPECT_EQ(n->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 1);
  EXPECT_EQ(n->FieldByName(QStringLiteral("CONTABILIZAPORTOTAL"))->AsInteger(), 0);
  // a new nature has its message row when the messages are open
  EXPECT_EQ(Modulo->QNatMen->State(), dsInsert);
  n->Cancel();
}

// Deleting a debit account removes its two apportionment rows before the account; a norm
// removed and added again is saved; a new nature with a new credit account is stored with
// it in the same save.
TEST_P(NaturezaModuloDb, SaveWritesDeletionsFirstInOneTransaction)
{
  TDataSet* n = Modulo->QNatureza;
  n->Edit();
  ASSERT_TRUE(Modulo->QNatContDeb->Locate(QStringLiteral("IDNATCONT"), 100));
  Modulo->QNatContDeb->Delete();
  ASSERT_TRUE(Modulo->QNormaNatureza->Locate(QStringLiteral("IDNORMAREFERENCIADA"), 7));
  Modulo->QNormaNatureza->Delete();
  Modulo->QNormaNatureza->Append();
  Poe(Modulo->QNormaNatureza, "IDNORMAREFERENCIADA", 7);
  Modulo->QNormaNatureza->Post();
  Modulo->QNatContCred->Edit();
  Poe(Modulo->QNatContCred, "CODCONTA", QStringLiteral("2.9"));
  Modulo->QNatContCred->Post();
  Poe(n, "NOME", QStringLiteral("Venda"));
  n->Post();

  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATRAT WHERE IDNATCONT = 100")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATCONT WHERE IDNAT = 10 AND TIPO = 1")), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNORMANATUREZA WHERE IDNAT = 10")), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATCONT WHERE CODCONTA = '2.9'")), 1);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NOME FROM DNATUREZA WHERE IDNAT = 10"), {}, {}).toString(),
            QStringLiteral("Venda"));
  // back on the saved nature, nothing left pending
  EXPECT_EQ(n->FieldByName(QStringLiteral("IDNAT"))->AsInteger(), 10);
  for (TDataSet* d : Detalhes())
    EXPECT_FALSE(d->UpdatesPending()) << d->objectName().toStdString();

  // a new nature and its credit account in one save
  n->Append();
  Poe(n, "CODNAT", QStringLiteral("5.102"));
  Poe(n, "NOME", QStringLiteral("Venda 2"));
  Modulo->QNatContCred->Append();
  Poe(Modulo->QNatContCred, "CODCONTA", QStringLiteral("2.5"));
  Modulo->QNatContCred->Post();
  const int idnat = n->FieldByName(QStringLiteral("IDNAT"))->AsInteger();
  n->Post();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATCONT WHERE IDNAT = :1 AND CODCONTA = '2.5' AND TIPO = 2"),
                  {idnat}),
            1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TNATMEN WHERE IDNAT = :1"), {idnat}), 1);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT TIPOMOVIMENTO FROM DNATUREZA WHERE IDNAT = :1"), {idnat}, {})
                .toString(),
            QStringLiteral("S"));
}

// Cancelling the nature also discards its lists' changes.
TEST_P(NaturezaModuloDb, CancelDiscardsTheListsToo)
{
  TDataSet* n = Modulo->QNatureza;
  n->Edit();
  Modulo->QTrbNat->Append();
  Poe(Modulo->QTrbNat, "CODTRB", QStringLiteral("COFINS"));
  Modulo->QTrbNat->Post();
  ASSERT_TRUE(Modulo->QNatContDeb->Locate(QStringLiteral("IDNATCONT"), 100));
  Modulo->QNatContDeb->Delete();
  Modulo->QNatMen->Edit();
  Poe(Modulo->QNatMen, "CODMEN", QStringLiteral("M9"));
  Modulo->QNatMen->Post();
  Modulo->QNormaNatureza->Delete();
  n->Cancel();

  for (TDataSet* d : Detalhes())
    EXPECT_FALSE(d->UpdatesPending()) << d->objectName().toStdString();
  EXPECT_EQ(n->FieldByName(QStringLiteral("IDNAT"))->AsInteger(), 10);
  EXPECT_EQ(Modulo->QTrbNat->RecordCount(), 1);
  EXPECT_EQ(Modulo->QNatContDeb->RecordCount(), 2);
  Modulo->QNatContRat->SetFiltered(false);
  EXPECT_EQ(Modulo->QNatContRat->RecordCount(), 2);
  EXPECT_EQ(Modulo->QNatMen->FieldByName(QStringLiteral("CODMEN"))->AsString(), QStringLiteral("M1"));
  EXPECT_EQ(Modulo->QNormaNatureza->RecordCount(), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DTRBNATUREZA")), 1);
}

// Deleting a nature takes its lists with it; a group with natures below it stays.
TEST_P(NaturezaModuloDb, DeleteTakesTheListsAndKeepsGroups)
{
  qxui::Script script;
  Exec(QStringLiteral("INSERT INTO DHISTNATUREZA (CODCOLIGADA, IDNAT, DISPLEGAL) VALUES (1, 10, 'Art. 1')"));
  Modulo->QNatureza->Delete();
  for (const char* t :
       {"DNATUREZA", "DNATCONT", "DNATRAT", "DNORMANATUREZA", "DTRBNATUREZA", "TNATMEN", "DHISTNATUREZA"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDNAT = 10").arg(QLatin1String(t))), 0) << t;

  Natureza(11, QStringLiteral("5.103"), 1, 1);
  Modulo->RecarregaNaturezas(1, 1);
  EXPECT_EQ(ModuleSession::Erro([&] { Modulo->QNatureza->Delete(); }),
            QStringLiteral("Existe(m) natureza(s) de nível inferior !"));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE IDNAT = 1")), 1);
}

// The message of each engine error met while saving, from the database's own constraint.
TEST_P(NaturezaModuloDb, ApplyErrorsGiveTheirMessages)
{
  TDataSet* n = Modulo->QNatureza;
  const struct {
    const char* Nome;
    std::function<void()> Prepara;
    const char* Mensagem;
  } casos[] = {
      {"duplicate code",
       [&] {
         n->Append();
         Poe(n, "CODNAT", QStringLiteral("5.101"));
       },
       "CFOP  5.101  já existente !"},
      {"tribute twice",
       [&] {
         n->Edit();
         Modulo->QTrbNat->Append();
         Poe(Modulo->QTrbNat, "CODTRB", QStringLiteral("PIS"));
         Modulo->QTrbNat->Post();
       },
       "Tributo  já existente !"},
      {"norm twice",
       [&] {
         n->Edit();
         Modulo->QNormaNatureza->Append();
         Poe(Modulo->QNormaNatureza, "IDNORMAREFERENCIADA", 7);
         Modulo->QNormaNatureza->Post();
       },
       "Identificador da Norma Legal  já existente !"},
      {"debit account twice",
       [&] {
         n->Edit();
         Modulo->QNatContDeb->Append();
         Poe(Modulo->QNatContDeb, "CODCONTA", QStringLiteral("1.2"));
         Modulo->QNatContDeb->Post();
       },
       "Existe mais de um débito default com a conta contábil \" 1.2\"."},
      {"credit account twice",
       [&] {
         n->Edit();
         Modulo->QNatContCred->Append();
         Poe(Modulo->QNatContCred, "CODCONTA", QStringLiteral("2.1"));
         Modulo->QNatContCred->Post();
       },
       "Existe mais de um crédito default com a conta contábil \" 2.1\"."},
      {"credit account referred to",
       [&] {
         Exec(QStringLiteral("INSERT INTO NATREFCONTA (CODCOLIGADA, IDNATCONT) VALUES (1, 200)"));
         n->Edit();
         Modulo->QNatContCred->Delete();
       },
       "Esta Conta Contábil sendo referenciada em outras tabelas\ra mesmo näo pode ser excluída!"},
      {"apportionment changed meanwhile",
       [&] {
         n->Edit();
         Modulo->QNatContRat->SetFiltered(false);
         Modulo->QNatContRat->First();
         Modulo->QNatContRat->Edit();
         Poe(Modulo->QNatContRat, "PERCENTUAL", 60);
         Modulo->QNatContRat->Post();
         Exec(QStringLiteral("UPDATE DNATRAT SET PERCENTUAL = 70"));
       },
       "Este registro foi alterado por outro usuário."},
  };
  Exec(
      QStringLiteral("CREATE TABLE NATREFCONTA (CODCOLIGADA SMALLINT NOT NULL, IDNATCONT INTEGER NOT NULL, "
                     "FOREIGN KEY (CODCOLIGADA, IDNATCONT) REFERENCES DNATCONT (CODCOLIGADA, IDNATCONT))"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    c.Prepara();
    {
      qxui::Script script;
      script.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      EXPECT_THROW(n->Post(), EAbort);
    }
    EXPECT_EQ(Modulo->MensagemPendente(), QString::fromUtf8(c.Mensagem));
    // nothing was written: the stored nature keeps its rows
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA")), 2);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATCONT")), 3);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATRAT WHERE PERCENTUAL = 60")), 0);
    Exec(QStringLiteral("DELETE FROM NATREFCONTA"));
    Exec(QStringLiteral("UPDATE DNATRAT SET PERCENTUAL = 50"));
    Modulo->DescartaAtualizacoes();
    ASSERT_TRUE(n->Locate(QStringLiteral("IDNAT"), 10));
  }

  // a nature that another table refers to is not deleted, and comes back whole
  Exec(
      QStringLiteral("CREATE TABLE NATREF (CODCOLIGADA SMALLINT NOT NULL, IDNAT INTEGER NOT NULL, FOREIGN KEY "
                     "(CODCOLIGADA, IDNAT) REFERENCES DNATUREZA (CODCOLIGADA, IDNAT))"));
  Exec(QStringLiteral("INSERT INTO NATREF (CODCOLIGADA, IDNAT) VALUES (1, 10)"));
  {
    qxui::Script script;
    const QString mensagem =
        QStringLiteral("Esta Natureza está sendo referenciada em outras tabelas,\ra mesma näo pode ser excluída!");
    script.Answer(mrOk, mensagem);
    EXPECT_THROW(n->Delete(), EAbort);
    EXPECT_EQ(Modulo->MensagemPendente(), mensagem);
  }
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATRAT")), 2);
  EXPECT_EQ(Modulo->QNatContDeb->RecordCount(), 2);
  EXPECT_FALSE(n->UpdatesPending());

  // no engine here reports detail rows by its own code; its message still stands
  EDBEngineError detalhe(DbiErr::DetailRecordsExist, QStringLiteral("detalhe"));
  EXPECT_EQ(Modulo->MensagemErro(n, detalhe),
            QStringLiteral("Esta Natureza está sendo utilizada. \rSeu CFOP não pode ser Excluída."));
  EXPECT_EQ(Modulo->MensagemErro(Modulo->QNatContCred, detalhe),
            QStringLiteral("Esta Conta Contábil está sendo utilizado. A mesma não pode ser alterada."));
}

QX_INSTANTIATE_DB_TEST(NaturezaModuloDb);

}  // namespace
