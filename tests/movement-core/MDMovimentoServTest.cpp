#include "MovimentoServFixture.h"
#include "MDCacheTMV.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"

namespace {

using movservfixture::TdmMovimentoServTeste;

class MovimentoServDb : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Pedra Azul Matriz "
         "SA', 'Matriz', 'ES')");
    Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 2, 'Pedra Azul Serra "
         "SA', 'Serra', 'MG')");
    Tipo(QStringLiteral("2.1.01"), {{"NOME", QStringLiteral("Venda de chapas")}});
    TodosDireitos(QStringLiteral("2.1.01"));
    Modulo = std::make_unique<TdmMovimentoServTeste>();
  }
  void TearDown() override
  {
    Modulo.reset();
    CloseSharedDataSets();
    MovimentoServSession::TearDown();
  }
  TMovimentoServ* S() const { return Modulo->Serv(); }
  std::unique_ptr<TdmMovimentoServTeste> Modulo;
};

TEST_P(MovimentoServDb, BranchNameAndStateFollowTheParameter)
{
  S()->SetCodFilial(1);
  EXPECT_EQ(S()->GetNomeFilial(), QStringLiteral("Matriz"));
  EXPECT_EQ(S()->GetEstadoFilial(), QStringLiteral("ES"));
  Parametros(QStringLiteral("CAMPODESCFILIAL = 'N'"));
  S()->SetCodFilial(2);
  EXPECT_EQ(S()->GetNomeFilial(), QStringLiteral("Pedra Azul Serra SA"));
  EXPECT_EQ(S()->GetEstadoFilial(), QStringLiteral("MG"));
  // a branch that does not exist leaves both empty
  S()->SetCodFilial(9);
  EXPECT_EQ(S()->GetCodFilial(), 9);
  EXPECT_TRUE(S()->GetNomeFilial().isEmpty());
  EXPECT_TRUE(S()->GetEstadoFilial().isEmpty());
}

TEST_P(MovimentoServDb, OpeningReopensOnlyWhenTypeBranchOrFilterChange)
{
  InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  InsereMovimento(11, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  InsereMovimento(12, QStringLiteral("2.1.01"), {{"CODFILIAL", 2}});

  // the default filter selects nothing
  EXPECT_EQ(S()->GetFiltroMov(), QStringLiteral("(CODCOLIGADA IS NULL)"));
  S()->AbreMovimentosTipoFilial(QStringLiteral("2.1.01"), 1);
  EXPECT_TRUE(Modulo->TMov()->IsEmpty());
  EXPECT_EQ(S()->GetNomeTmv(), QStringLiteral("Venda de chapas"));
  EXPECT_EQ(Modulo->AberturasCabecalho, 1);

  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV >= 10"));
  EXPECT_EQ(Modulo->TMov()->RecordCount(), 2);
  EXPECT_EQ(Modulo->AberturasCabecalho, 2);
  // the same arguments again: nothing reopens; forced: it does
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV >= 10"));
  EXPECT_EQ(Modulo->AberturasCabecalho, 2);
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, true, QStringLiteral("TMOV.IDMOV >= 10"));
  EXPECT_EQ(Modulo->AberturasCabecalho, 3);

  // a movement of the open set only moves the cursor and keeps the filter
  S()->AbreMovimento(11);
  EXPECT_EQ(Modulo->Cab("IDMOV")->AsInteger(), 11);
  EXPECT_EQ(Modulo->AberturasCabecalho, 3);
  EXPECT_EQ(S()->GetFiltroMov(), QStringLiteral("TMOV.IDMOV >= 10"));

  // one of another branch opens its own set
  S()->AbreMovimento(12);
  EXPECT_EQ(Modulo->AberturasCabecalho, 4);
  EXPECT_EQ(S()->GetCodFilial(), 2);
  EXPECT_EQ(S()->GetFiltroMov(), QStringLiteral("TMOV.IDMOV = 12"));
  EXPECT_EQ(Modulo->TMov()->RecordCount(), 1);
  EXPECT_EQ(Modulo->Cab("IDMOV")->AsInteger(), 12);

  // an unknown id raises and leaves the set as it was
  EXPECT_EQ(Erro([&] { S()->AbreMovimento(999); }), QStringLiteral("Movimento Id. 999 não encontrado!"));
  EXPECT_EQ(Modulo->Cab("IDMOV")->AsInteger(), 12);
  EXPECT_EQ(Modulo->AberturasCabecalho, 4);
}

TEST_P(MovimentoServDb, ProcessingModeNeedsATypeTheUserMayConsult)
{
  Exec("UPDATE TUSRTMV SET CONSULTAR = 0");
  EXPECT_EQ(Erro([&] { S()->SetModoProcessamento(true); }),
            QStringLiteral("Não existe tipo de movimento válido para esta coligada!"));
  EXPECT_FALSE(Modulo->TMov()->Active());

  Tipo(QStringLiteral("2.1.02"));
  InsereDireitos(QStringLiteral("2.1.02"), {{"CONSULTAR", 1}});
  S()->SetCodFilial(1);
  S()->SetModoProcessamento(true);
  EXPECT_EQ(S()->GetCodTmv(), QStringLiteral("2.1.02"));
  EXPECT_TRUE(Modulo->TMov()->Active());
  EXPECT_TRUE(Modulo->TMov()->IsEmpty());
  // with a type chosen, switching it on opens the satellites of the type
  S()->SetModoProcessamento(false);
  EXPECT_FALSE(Modulo->TItmMov()->Active());
  S()->SetModoProcessamento(true);
  EXPECT_TRUE(Modulo->TItmMov()->Active());
  EXPECT_TRUE(Modulo->DataSet(mcTTrbMov)->Active());
  EXPECT_FALSE(Modulo->DataSet(mcTItmMovRatCCu)->Active());
  S()->SetModoProcessamento(false);
  EXPECT_FALSE(Modulo->TItmMov()->Active());
  EXPECT_FALSE(Modulo->DataSet(mcTTrbMov)->Active());
}

TEST_P(MovimentoServDb, LocatesAreExactAndTaxesRaiseWhenAbsent)
{
  InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD) VALUES (1, 10, 1, 1, 7)");
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD) VALUES (1, 10, 2, 2, 8)");
  Exec("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB) VALUES (1, 10, 0, 'ICMS')");
  Exec("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB) VALUES (1, 10, 2, 'IPI')");
  S()->SetCodFilial(1);
  S()->SetModoProcessamento(true);
  S()->AbreMovimento(10);
  ASSERT_TRUE(S()->GetModoProcessamento());
  Modulo->TItmMov()->Close();
  Modulo->TItmMov()->Open();
  Modulo->DataSet(mcTTrbMov)->Close();
  Modulo->DataSet(mcTTrbMov)->Open();
  Modulo->DataSet(mcTTrbItmMov)->Close();
  Modulo->DataSet(mcTTrbItmMov)->Open();

  EXPECT_TRUE(S()->LocalizaItemProduto(10, 8));
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 2);
  EXPECT_TRUE(S()->LocalizaItem(10, 1));
  EXPECT_FALSE(S()->LocalizaItem(10, 5));
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 1);

  EXPECT_EQ(Erro([&] { S()->LocalizaTributoMov(10, QStringLiteral("ICMS")); }), QString());
  // header taxes only: the item's IPI is not one
  EXPECT_EQ(Erro([&] { S()->LocalizaTributoMov(10, QStringLiteral("IPI")); }),
            QStringLiteral("Tributo IPI do movimento Id. 10 não encontrado!"));
  // item taxes follow the current item
  EXPECT_EQ(Erro([&] { S()->LocalizaTributoItem(10, 1, QStringLiteral("IPI")); }),
            QStringLiteral("Tributo IPI do Item 1 do movimento Id. 10 não encontrado!"));
  ASSERT_TRUE(S()->LocalizaItem(10, 2));
  EXPECT_EQ(Erro([&] { S()->LocalizaTributoItem(10, 2, QStringLiteral("IPI")); }), QString());
}

TEST_P(MovimentoServDb, NewMovementTakesIdTaxesAndFiscalRow)
{
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB) VALUES (1, 'ICMS')");
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB) VALUES (1, 'IPI')");
  Exec("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, ALIQUOTATRIBUTO, "
       "SITTRIBUTARIA) VALUES (1, '2.1.01', 'M', 1, 'ICMS', 12, '00')");
  Exec("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '2.1.01', "
       "'I', 1, 'IPI')");
  Exec("UPDATE TTMV SET USATRBMOV = 1 WHERE CODTMV = '2.1.01'");
  S()->SetCodFilial(1);
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV = 0"));
  S()->SetModoProcessamento(true);

  Modulo->TMov()->Insert();
  const int id = Modulo->Cab("IDMOV")->AsInteger();
  EXPECT_GT(id, 0);
  EXPECT_EQ(Modulo->Cab("CODCOLIGADA")->AsInteger(), 1);
  EXPECT_EQ(Modulo->Cab("IDINTEGRACAO")->AsInteger(), id);
  EXPECT_TRUE(S()->Incluindo());
  // one row per movement tax, none for the item tax
  TDataSet* trb = Modulo->DataSet(mcTTrbMov);
  ASSERT_EQ(trb->RecordCount(), 1);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("CODTRB"))->AsString(), QStringLiteral("ICMS"));
  EXPECT_EQ(trb->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(), 0);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), id);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("EDITADO"))->AsInteger(), 0);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("SITTRIBUTARIA"))->AsString(), QStringLiteral("00"));
  TDataSet* fiscal = Modulo->DataSet(mcTMovFiscal);
  ASSERT_EQ(fiscal->RecordCount(), 1);
  EXPECT_EQ(fiscal->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), id);
  EXPECT_EQ(fiscal->FieldByName(QStringLiteral("OPERACAOCONSUMIDORFINAL"))->AsInteger(), 0);
  EXPECT_EQ(S()->ProximoNSeqItmMov(), 1);

  // a second movement gets the next id
  Modulo->TMov()->Cancel();
  S()->Cancelar();
  EXPECT_FALSE(S()->Incluindo());
  EXPECT_TRUE(trb->IsEmpty());
  Modulo->TMov()->Insert();
  EXPECT_EQ(Modulo->Cab("IDMOV")->AsInteger(), id + 1);
}

TEST_P(MovimentoServDb, NewMovementNeedsTheInsertRight)
{
  Exec("UPDATE TUSRTMV SET INCLUIR = 0");
  S()->SetCodFilial(1);
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, false, QStringLiteral("TMOV.IDMOV = 0"));
  EXPECT_FALSE(Erro([&] { Modulo->TMov()->Insert(); }).isEmpty());
  EXPECT_FALSE(S()->Incluindo());
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM GAUTOINC WHERE CODAUTOINC = 'IDMOV'"), {}, 0).toInt(),
            0);
}

TEST_P(MovimentoServDb, HistoryLineAppendsOnlyNonBlankText)
{
  TDataSet* h = Modulo->DataSet(mccdsHSTMOV);
  h->Append();
  h->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(false);
  h->Post();
  S()->AcrescentaHistorico(QStringLiteral("   "));
  EXPECT_FALSE(h->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
  S()->AcrescentaHistorico(QStringLiteral("Primeira"));
  S()->AcrescentaHistorico(QStringLiteral("Segunda"));
  EXPECT_EQ(h->FieldByName(QStringLiteral("HISTORICO"))->AsString(), QStringLiteral("Primeira\r\nSegunda"));
  EXPECT_TRUE(h->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
}

}  // namespace

QX_INSTANTIATE_DB_TEST(MovimentoServDb);
