#include "ModuloMovimentoFixture.h"
#include "MDFORMUL.h"
#include "QXSApplication.h"

namespace {

// The module with the movement formula engine the calculation runs on.
class CalculoModulo : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    FMotor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
  }
  void TearDown() override
  {
    Modulo.reset();
    FMotor.reset();
    ModuloMovimentoSession::TearDown();
  }
  TMovimentoServ* Servico() const { return dynamic_cast<TMovimentoServ*>(Modulo->Servico()); }

private:
  std::unique_ptr<tTFormula> FMotor;
};

// The calculation runs only for a movement marked for it (the gross value by the type's
// formula, 5 an item), clears the mark and the reload-prices flag, runs over the marked
// items alone when asked, and gives back the items' own filter.
TEST_P(CalculoModulo, CalculatesOnlyAMarkedMovement)
{
  for (const auto& [codigo, texto] : {std::pair{"BRUTO", "5"}, std::pair{"ZERO", "0"}})
    Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, :2, :3)",
         {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(texto)});
  Exec(
      "UPDATE TTMV SET CODFRMBRUTO = 'BRUTO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'ZERO' WHERE CODCOLIGADA = 1 "
      "AND CODTMV = '2.2.01'");
  Modulo.reset();
  LimpaCachesModulo();
  Modulo = std::make_unique<TdmMovimento>();
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  Modulo->TMov()->Insert();
  NovoItem(10, 2, 10);
  NovoItem(11, 1.5, 100.25);
  TMovimentoServ* s = Servico();
  ASSERT_NE(s, nullptr);
  s->SetRecalculoPendente(false);
  s->SetRecarregaPrecos(true);
  s->CalculaMovimento();
  EXPECT_TRUE(Cab("VALORBRUTO")->IsNull() || Cab("VALORBRUTO")->AsFloat() == 0);
  EXPECT_TRUE(s->RecarregaPrecos());

  s->SetRecalculoPendente(true);
  s->CalculaMovimento();
  EXPECT_DOUBLE_EQ(Cab("VALORBRUTO")->AsFloat(), 10);
  EXPECT_FALSE(s->RecalculoPendente());
  EXPECT_FALSE(s->RecarregaPrecos());

  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Edit();
  Item("FLAG")->SetAsInteger(1);
  Modulo->TItmMov()->Post();
  Modulo->TItmMov()->SetFilter(QStringLiteral("IDPRD = 11"));
  Modulo->TItmMov()->SetFiltered(false);
  s->SetItensMarcados(true);
  s->SetRecalculoPendente(true);
  s->CalculaMovimento();
  EXPECT_DOUBLE_EQ(Cab("VALORBRUTO")->AsFloat(), 5);
  EXPECT_EQ(Modulo->TItmMov()->Filter(), QStringLiteral("IDPRD = 11"));
  EXPECT_FALSE(Modulo->TItmMov()->Filtered());
  EXPECT_EQ(Modulo->TItmMov()->RecordCount(), 2);

  Modulo->Cancelar();
}

// A marked movement's calculation first dates it: the movement date from the type's
// chosen header date, and an empty accounting date from it; an unmarked one is untouched.
TEST_P(CalculoModulo, CalculationDatesTheMovementFirst)
{
  Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', '0')");
  Exec(
      "UPDATE TTMV SET FLAGDATAMOV = '0', CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'ZERO' WHERE "
      "CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  RecriaModulo();
  const QDateTime emissao(QDate(2026, 2, 3), QTime(0, 0)), outra(QDate(2026, 2, 9), QTime(0, 0));
  Modulo->TMov()->Insert();
  Cab("DATAEMISSAO")->SetAsDateTime(emissao);
  Cab("DATAMOVIMENTO")->Clear();
  Cab("DATACONTABILIZACAO")->Clear();
  NovoItem(10, 2, 10);
  TMovimentoServ* s = Servico();
  ASSERT_NE(s, nullptr);
  s->SetRecalculoPendente(false);
  s->CalculaMovimento();
  EXPECT_TRUE(Cab("DATAMOVIMENTO")->IsNull());
  EXPECT_TRUE(Cab("DATACONTABILIZACAO")->IsNull());

  s->SetRecalculoPendente(true);
  s->CalculaMovimento();
  EXPECT_EQ(Cab("DATAMOVIMENTO")->AsDateTime(), emissao);
  EXPECT_EQ(Cab("DATACONTABILIZACAO")->AsDateTime(), emissao);
  // outside Portugal a filled accounting date stays when the emission date moves
  Cab("DATAEMISSAO")->SetAsDateTime(outra);
  s->SetRecalculoPendente(true);
  s->CalculaMovimento();
  EXPECT_EQ(Cab("DATAMOVIMENTO")->AsDateTime(), outra);
  EXPECT_EQ(Cab("DATACONTABILIZACAO")->AsDateTime(), emissao);
  Modulo->Cancelar();
}

// The complement statements: the header's names its movement as numbers, the item's its
// old key; written through them, the complement rows are inserted, changed and deleted.
TEST_P(CalculoModulo, ComplementRowsAreWrittenByTheirStatements)
{
  Exec("ALTER TABLE TMOVCOMPL ADD OBSCOMPL VARCHAR(40)");
  Exec("ALTER TABLE TMOVCOMPL ADD QTDCAIXAS INTEGER");
  Exec(
      "UPDATE TTMVEXT SET CAMPOSCOMPLMOVVISIVEIS = 'OBSCOMPL;QTDCAIXAS' WHERE CODCOLIGADA = 1 AND CODTMV = "
      "'2.2.01'");
  InsereMovimento(810, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}, {"CODLOC", "01"}});
  Modulo->SetModoOperacao(TMovimentoServico::moProcessamento);
  ASSERT_TRUE(Modulo->AbreMovimento(810));
  TMovimentoServ* s = Servico();
  TDataSet* mc = Ds("TMovCompl");
  QString insere, altera, exclui, alteraItem, excluiItem;
  s->SQLInsereComplMov(insere);
  s->SQLAlteraComplMov(altera);
  s->SQLExcluiComplMov(exclui);
  s->SQLAlteraComplItem(alteraItem);
  s->SQLExcluiComplItem(excluiItem);
  EXPECT_EQ(insere, QStringLiteral("INSERT INTO TMOVCOMPL (OBSCOMPL, QTDCAIXAS, CODCOLIGADA, IDMOV) VALUES "
                                   "(:OBSCOMPL, :QTDCAIXAS, :CODCOLIGADA, :IDMOV)"));
  EXPECT_EQ(altera,
            QStringLiteral("UPDATE TMOVCOMPL SET OBSCOMPL =:OBSCOMPL, QTDCAIXAS =:QTDCAIXAS WHERE CODCOLIGADA = 1 AND "
                           "IDMOV = 810"));
  EXPECT_EQ(exclui, QStringLiteral("DELETE FROM TMOVCOMPL WHERE CODCOLIGADA = 1 AND IDMOV = 810"));
  EXPECT_TRUE(alteraItem.endsWith(
      QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV AND NSEQITMMOV = :OLD_NSEQITMMOV")));
  EXPECT_FALSE(alteraItem.contains(QStringLiteral("NSEQITMMOV =:")));
  EXPECT_EQ(excluiItem, QStringLiteral("DELETE FROM TITMMOVCOMPL WHERE  CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = "
                                       ":OLD_IDMOV AND NSEQITMMOV = :OLD_NSEQITMMOV"));

  const auto usaComandos = [&] {
    auto* u = qobject_cast<TQXSUpdateSQL*>(mc->UpdateObject());
    ASSERT_NE(u, nullptr);
    u->InsertSQL = {insere};
    u->ModifySQL = {altera};
    u->DeleteSQL = {exclui};
  };
  const auto grava = [&](const std::function<void()>& Muda) {
    usaComandos();
    Modulo->TMov()->Edit();
    Muda();
    Modulo->Salvar();
    ASSERT_TRUE(Modulo->AbreMovimento(810));
  };
  grava([&] {
    mc->Append();
    mc->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    mc->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(810);
    mc->FieldByName(QStringLiteral("OBSCOMPL"))->SetAsString(QStringLiteral("Chapas"));
    mc->FieldByName(QStringLiteral("QTDCAIXAS"))->SetAsInteger(3);
    mc->Post();
  });
  EXPECT_EQ(Conta("SELECT QTDCAIXAS FROM TMOVCOMPL WHERE IDMOV = 810 AND OBSCOMPL = 'Chapas'"), 3);
  grava([&] {
    mc->Edit();
    mc->FieldByName(QStringLiteral("QTDCAIXAS"))->SetAsInteger(5);
    mc->Post();
  });
  EXPECT_EQ(Conta("SELECT QTDCAIXAS FROM TMOVCOMPL WHERE IDMOV = 810"), 5);
  grava([&] { mc->Delete(); });
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOVCOMPL WHERE IDMOV = 810"), 0);
}

// A new payment row: the company, the next payment id, the working date, credit, and
// then its form's rules: a card form puts the due date its days after the server's date
// and takes the first fee; another kind has no fee; the form's cash account comes in
// when the type looks for one.
TEST_P(CalculoModulo, NewPaymentTakesItsFormRules)
{
  Exec("UPDATE TTMV SET BUSCARCAIXALAN = 'O' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  Exec(
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, DESCFORMAPAGTO, TIPOFORMAPAGTO, NUMDIASVENC, TAXAADMIN, "
      "TAXAADMIN2, CODCOLCXA, CODCXA) VALUES (1, 4, 'Cartão', 2, 30, 2.5, 3.5, 1, 'CX01')");
  RecriaModulo();
  Modulo->TMov()->Insert();
  TDataSet* pg = Ds("TPagamento");
  TMovimentoServ* s = Servico();
  struct Caso {
    int Forma, Tipo;
    double Taxa;
    int Dias;
  };
  for (const Caso& c : {Caso{4, 2, 2.5, 30}, Caso{3, 1, 0, -1}}) {
    pg->Append();
    pg->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(c.Forma);
    pg->FieldByName(QStringLiteral("TIPOFORMAPAGTO"))->SetAsInteger(c.Tipo);
    s->NovoPagamento();
    EXPECT_EQ(pg->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
    EXPECT_GT(pg->FieldByName(QStringLiteral("IDSEQPAGTO"))->AsInteger(), 0);
    EXPECT_EQ(pg->FieldByName(QStringLiteral("DEBITOCREDITO"))->AsString(), QStringLiteral("C"));
    EXPECT_EQ(pg->FieldByName(QStringLiteral("TIPOPAGAMENTO"))->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(pg->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 0);
    EXPECT_DOUBLE_EQ(pg->FieldByName(QStringLiteral("TAXAADM"))->AsFloat(), c.Taxa);
    const QDate vencimento = pg->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date();
    if (c.Dias >= 0) {
      EXPECT_EQ(vencimento, GetServerDate().addDays(c.Dias));
      EXPECT_EQ(pg->FieldByName(QStringLiteral("CODCXA"))->AsString(), QStringLiteral("CX01"));
    } else {
      EXPECT_EQ(vencimento, QXSApplication()->GetDataBase());
      EXPECT_TRUE(pg->FieldByName(QStringLiteral("CODCXA"))->IsNull());
    }
    pg->Post();
  }
  // a second card payment takes the second fee
  pg->Append();
  pg->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(4);
  pg->FieldByName(QStringLiteral("TIPOFORMAPAGTO"))->SetAsInteger(2);
  s->NovoPagamento();
  EXPECT_DOUBLE_EQ(pg->FieldByName(QStringLiteral("TAXAADM"))->AsFloat(), 3.5);
  pg->Cancel();
  Modulo->Cancelar();
}

// The serial number of an item's contract item; an item without a contract has none and
// leaves the contract query as it was.
TEST_P(CalculoModulo, ContractItemGivesItsSerialNumber)
{
  Exec(
      "CREATE TABLE TITMCNT (CODCOLIGADA SMALLINT, IDCNT INTEGER, NSEQITMCNT INTEGER, EPERIODICO SMALLINT, "
      "DIAFATURAMENTO SMALLINT, NUMEROSERIE VARCHAR(30), CODFILIALFAT SMALLINT, CODCOLCFODEST SMALLINT, CODCFODEST "
      "VARCHAR(25), CODRPR VARCHAR(15), DATAINICIO TIMESTAMP, FATURAMESANTERIOR SMALLINT)");
  Exec("INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, NUMEROSERIE) VALUES (1, 40, 2, 'SN-0042')");
  Exec("UPDATE TITMTMV SET EDITACNT = 2 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  RecriaModulo();
  InsereMovimento(820, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}});
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, IDCNT, NSEQITMCNT) "
      "VALUES (1, 820, 1, 1, 10, 1, 40, 2)");
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE) VALUES (1, 820, 2, "
      "2, 11, 1)");
  TMovimentoServ* s = Servico();
  s->SetCodTmv(QStringLiteral("2.2.01"));
  s->PreparaConsultaItemContrato();
  ASSERT_TRUE(Modulo->AbreMovimento(820));
  QString numero = QStringLiteral("x");
  ASSERT_TRUE(Modulo->TItmMov()->Locate(QStringLiteral("NSEQITMMOV"), 2));
  s->NumeroSerieContrato(numero);
  EXPECT_EQ(numero, QString());
  EXPECT_FALSE(s->ConsultaItemContrato()->Active());
  ASSERT_TRUE(Modulo->TItmMov()->Locate(QStringLiteral("NSEQITMMOV"), 1));
  s->NumeroSerieContrato(numero);
  EXPECT_EQ(numero, QStringLiteral("SN-0042"));
}

// The header's weights from the items' quantities and their products' weights, with the
// header's controls given back.
TEST_P(CalculoModulo, WeightsComeFromTheItemsProducts)
{
  // the calculator reads the products on the program's database
  struct TBanco {
    QString Antigo = std::exchange(DefaultDatabaseName, QString());
    ~TBanco() { DefaultDatabaseName = Antigo; }
  } banco;
  DefaultDatabaseName = Main->DatabaseName;
  Exec("UPDATE TPRD SET PESOBRUTO = 2.5, PESOLIQUIDO = 2 WHERE IDPRD = 10");
  Exec("UPDATE TPRD SET PESOBRUTO = 10, PESOLIQUIDO = 9.5 WHERE IDPRD = 11");
  Modulo->TMov()->Insert();
  NovoItem(10, 4, 1);
  NovoItem(11, 1.5, 1);
  NovoItem(12, 3, 1);
  Servico()->CalculaPesos();
  EXPECT_DOUBLE_EQ(Cab("PESOBRUTO")->AsFloat(), 25);
  EXPECT_DOUBLE_EQ(Cab("PESOLIQUIDO")->AsFloat(), 22.25);
  EXPECT_FALSE(Modulo->TMov()->ControlsDisabled());
  Modulo->Cancelar();
}

QX_INSTANTIATE_DB_TEST(CalculoModulo);

}  // namespace
