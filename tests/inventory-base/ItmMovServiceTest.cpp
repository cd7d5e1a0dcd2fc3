/*
 * Checks how the movement item service prepares, accepts and completes items, using a test data
 * module with a header dataset and an item dataset. A test usually writes a movement type row,
 * selects it, opens a header and then appends and posts items; the service reacts to those dataset
 * steps. The type's columns, the general parameters, the user's rights and the operation mode
 * decide field flags, refusals and default values. Type and mode are set before the header is
 * inserted, and a change to the parameter row counts only after the module's caches are emptied.
 */
#include "MovServiceFixture.h"
#include "ReferenciaFixture.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "QXSCopyRecord.h"
#include "core/Exception.h"

namespace {

using movfixture::TdmMovimentoTeste;

class ItmMovServiceDb : public MovServiceSession {
protected:
  // The session is set up first because the data module is created inside it; TearDown goes the
  // other way round.
  void SetUp() override
  {
    MovServiceSession::SetUp();
    Modulo = std::make_unique<TdmMovimentoTeste>();
    // Called for its effect only. As the values are now cached, a test that updates zPAR must call
    // LimpaCachesModulo before the service can see the change.
    ParametrosGeraisAtuais();  // the parameters' row, for the tests that change it
  }
  void TearDown() override
  {
    // The module goes before the session it was created in, so its datasets are gone when the base
    // class cleans up.
    Modulo.reset();
    MovServiceSession::TearDown();
  }
  // A type the session's user may insert.
  void TipoComDireito(const QString& CodTmv, const QMap<QString, QVariant>& Valores = {})
  {
    Tipo(CodTmv, Valores);
    // Grants both rights, so that tests about other rules are not stopped by a missing one. The
    // test on the change right writes its own row with ALTERAR 0.
    Exec("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, INCLUIR, ALTERAR) VALUES (1, :1, 'ANA', 1, 1)",
         {CodTmv});
  }
  void NovoCabecalho(const QString& CodTmv, quint8 Modo = 0)
  {
    // Mode and type come before Insert, so the new header is already created under them.
    Modulo->SetModoOperacao(Modo);
    Modulo->Servico()->DefineTipoMovimento(CodTmv, 1);
    Modulo->TMov()->Insert();
  }
  // Appends and posts an item; the failure's message, empty when it was posted.
  QString NovoItem(int IdPrd = 10, double Quantidade = 2)
  {
    TDataSet* itens = Modulo->TItmMov();
    // Covers everything from Append to Post, so a refusal is reported the same way whichever of
    // these steps raises it.
    const QString erro = Erro([&] {
      itens->Append();
      Modulo->Item("IDPRD")->SetAsInteger(IdPrd);
      // the unit is read-only: the service fills it from the product
      SetFieldValueVariant(Modulo->Item("CODUND"), QStringLiteral("M2"));
      Modulo->Item("QUANTIDADE")->SetAsFloat(Quantidade);
      itens->Post();
    });
    // A refused post leaves the item in insert state. It is dropped here so that the next call
    // starts from browse state; if the post succeeded, there is nothing to cancel.
    if (itens->State() == dsInsert)
      itens->Cancel();
    return erro;
  }
  std::unique_ptr<TdmMovimentoTeste> Modulo;
};

struct CasoItem {
  const char* Descricao;
  QMap<QString, QVariant> Tipo;
  const char* Campo;
  // Expected Required, ReadOnly and Visible flags: 1 for set, 0 for clear and -1 for not checked.
  // For example 1, 0, 1 means required, editable and shown, while -1, -1, 0 checks only that the
  // field is hidden.
  int R, RO, V;
};

TEST_P(ItmMovServiceDb, ItemFlagsFollowTheTypeColumns)
{
  // Each row names the type columns that differ from the defaults and one item field to look at.
  // The same column appears with several values where each value gives other flags, as
  // EDITADTENTREGAIT does with 0 to 3.
  const CasoItem casos[] = {
      {"delivery date set to the base date", {{"EDITADTENTREGAIT", 3}}, "DATAENTREGA", 0, 1, 1},
      {"delivery date compared", {{"EDITADTENTREGAIT", 1}}, "DATAENTREGA", 1, 0, 1},
      {"delivery date read-only", {{"EDITADTENTREGAIT", 2}}, "DATAENTREGA", 0, 1, 1},
      {"delivery date hidden", {{"EDITADTENTREGAIT", 0}}, "DATAENTREGA", 0, -1, 0},
      {"discount by percentage: percentage", {{"USADESCIT", 1}, {"TIPODESCIT", "P"}}, "PERCENTUALDESC", -1, 0, 1},
      {"discount by percentage: value", {{"USADESCIT", 1}, {"TIPODESCIT", "P"}}, "VALORDESC", -1, 1, 1},
      {"discount by value: percentage", {{"USADESCIT", 1}, {"TIPODESCIT", "V"}}, "PERCENTUALDESC", -1, 1, 1},
      {"discount either way", {{"USADESCIT", 1}, {"TIPODESCIT", "A"}}, "PERCENTUALDESC", -1, 0, 1},
      {"expense by value", {{"USADESPIT", 1}, {"TIPODESPIT", "V"}}, "VALORDESP", -1, 0, 1},
      {"payment condition never shown", {{"EDICAOCONDPGTO", "E"}}, "CODCPG", -1, -1, 0},
      {"price shown", {{"EDICAOPRECO", "M"}}, "PRECOUNITARIO", 1, 1, 1},
      {"price not edited", {{"EDICAOPRECO", "N"}}, "PRECOUNITARIO", 0, 0, 0},
      {"unit fixed", {{"CADASTRAUNID", 0}}, "CODUND", 1, 1, -1},
      {"unit of the same base", {{"CADASTRAUNID", 1}}, "CODUND", 1, 0, -1},
      {"cost centre shown", {{"EDITACCUSTOIT", "2"}, {"OBRIGACCUSTOITMMOV", 1}}, "CODCCUSTO", 1, 1, 1},
      {"nature per item", {{"EDICAONATUREZA", "E"}, {"EDITANATIT", 2}}, "IDNAT", -1, -1, 1},
      {"nature per movement", {{"EDICAONATUREZA", "E"}, {"EDITANATIT", 1}}, "IDNAT", -1, -1, 0},
      {"representative hidden: commission hidden", {{"EDICAOCOMISREPRIT", "E"}}, "COMISSAOREPRES", -1, 0, 0},
      {"representative shown", {{"EDICAOREPRIT", "E"}, {"EDICAOCOMISREPRIT", "M"}}, "COMISSAOREPRES", -1, 1, 1},
      {"contract item per branch", {{"EDITACNT", 5}}, "NSEQITMCNT", -1, -1, 1},
      {"contract origin and destination", {{"EDITACNT", 3}}, "IDCNTDESTINO", -1, -1, 1},
      {"contract of the customer", {{"EDITACNT", 1}}, "IDCNTDESTINO", -1, -1, 0},
      {"contract item related", {{"EDITACNT", 2}}, "DATAINIFAT", -1, -1, 1},
      {"contract item related: no contract", {{"EDITACNT", 2}}, "IDCNT", -1, -1, 0},
      {"no contract", {{"EDITACNT", 0}}, "IDCNT", -1, -1, 0},
      {"optional value", {{"USAVALOROPFRM1", 1}}, "VALOROPFRM1", -1, -1, 1},
      {"stock table used in items", {{"EDICAOTB1FATIT", 1}, {"OBRIGATB1FATIT", 1}}, "CODTB1FAT", 1, 0, 1},
      {"stock table shown", {{"EDICAOTB1FATIT", 2}}, "CODTB1FAT", 0, 1, 1},
  };
  int n = 0;
  for (const CasoItem& c : casos) {
    // Every case gets a type code of its own, the seventh for example "2.2.07", so the rows do not
    // collide in the type table.
    const QString codigo = QStringLiteral("2.2.%1").arg(++n, 2, 10, QChar(u'0'));
    Tipo(codigo, c.Tipo);
    // The same module serves all cases, so flags set by an earlier type are still there. The
    // service has to set or clear each checked flag itself for the case to pass.
    Modulo->Servico()->DefineTipoMovimento(codigo, 1);
    const TField* f = Modulo->Item(c.Campo);
    // The guard skips -1; without it, the comparison with 1 would read -1 as "must be false".
    if (c.R >= 0) {
      EXPECT_EQ(f->Required, c.R == 1) << c.Descricao;
    }
    if (c.RO >= 0) {
      EXPECT_EQ(f->ReadOnly, c.RO == 1) << c.Descricao;
    }
    if (c.V >= 0) {
      EXPECT_EQ(f->Visible, c.V == 1) << c.Descricao;
    }
  }
}

TEST_P(ItmMovServiceDb, ItemFlagsOfParametersAndBillingLots)
{
  Tipo(QStringLiteral("2.2.01"), {{"USADESCIT", 1},
                                  {"TIPODESCIT", "P"},
                                  {"EDICAOTB3FATIT", 1},
                                  {"OBRIGATB3FATIT", 1},
                                  {"USAVALOROPFRM2", 2},
                                  {"NOMEVALOROPFRM2", "Frete rateado"},
                                  {"EDITACNT", 1}});
  Tipo(QStringLiteral("2.2.02"));
  // Selecting the type is enough to set the flags and labels of the item fields; no header or item
  // is open yet.
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_TRUE(Modulo->Item("CODTB3FAT")->Required);
  EXPECT_EQ(Modulo->Item("VALOROPFRM2")->DisplayLabel, QStringLiteral("Frete rateado"));
  EXPECT_TRUE(Modulo->Item("IDCNT")->Visible);

  // a type without item discounts hides both and leaves their read-only flags
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  EXPECT_FALSE(Modulo->Item("PERCENTUALDESC")->Visible);
  EXPECT_FALSE(Modulo->Item("VALORDESC")->Visible);
  // Left over from type 2.2.01, whose discount by percentage made the value read-only and the
  // percentage editable.
  EXPECT_TRUE(Modulo->Item("VALORDESC")->ReadOnly);
  EXPECT_FALSE(Modulo->Item("PERCENTUALDESC")->ReadOnly);

  // stock table 3 used in the header only: hidden and not required on the items
  Exec("UPDATE zPAR SET USATABESTOQUE3 = 4 WHERE CODCOLIGADA = 1");
  // Without this the service would go on using the cached parameters and the table would still
  // count as used on the items.
  LimpaCachesModulo();
  // The type is the same as before, so the change from required to not required comes from the
  // parameter alone.
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_FALSE(Modulo->Item("CODTB3FAT")->Required);
  EXPECT_FALSE(Modulo->Item("CODTB3FAT")->Visible);

  // a header generated by a billing lot shows no contract field
  Modulo->SetModoOperacao(1);
  Modulo->TMov()->Insert();
  // Set before the type is selected again, because the selection reads the header. The same type
  // showed IDCNT earlier in this test.
  Modulo->Cab("GERADOPORLOTE")->SetAsInteger(1);
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  for (const char* c : {"IDCNT", "IDCNTDESTINO", "NSEQITMCNT", "DATAINIFAT", "DATAFIMFAT"})
    EXPECT_FALSE(Modulo->Item(c)->Visible) << c;

  // budget fields only while the new budget control is on
  Tipo(QStringLiteral("2.2.03"), {{"HABILITAORCAMENTO", "1"}, {"EDICAOTBORCAMENTOIT", "M"}});
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  EXPECT_TRUE(Modulo->Item("DATAORCAMENTO")->Visible);  // never set
  Exec("UPDATE zPAR SET CONTROLEORCAMENTO = '1' WHERE CODCOLIGADA = 1");
  LimpaCachesModulo();
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  // With the control on, a type that does not enable budgets hides the field, while with the
  // control off the same type left it untouched.
  EXPECT_FALSE(Modulo->Item("DATAORCAMENTO")->Visible);
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.03"), 1);
  EXPECT_TRUE(Modulo->Item("DATAORCAMENTO")->Visible);
  EXPECT_TRUE(Modulo->Item("CODTBORCAMENTO")->ReadOnly);
}

TEST_P(ItmMovServiceDb, MaximumNumberOfItems)
{
  // With a maximum of 3 the third item is still accepted and the fourth is refused, so the limit
  // itself is allowed.
  TipoComDireito(QStringLiteral("2.2.01"), {{"NUMEROMAXIMOIT", 3}});
  NovoCabecalho(QStringLiteral("2.2.01"));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(NovoItem(), QString()) << i;
  EXPECT_EQ(NovoItem(), QStringLiteral("Este tipo de movimento pode possuir no máximo 3 itens."));
  EXPECT_EQ(Modulo->TItmMov()->RecordCount(), 3);
  EXPECT_EQ(Modulo->TItmMov()->State(), dsBrowse);
  // billing of orders is not limited
  Modulo->SetModoOperacao(4);
  EXPECT_EQ(NovoItem(), QString());
  EXPECT_EQ(Modulo->TItmMov()->RecordCount(), 4);

  // an unset maximum sets no limit
  for (const QVariant& maximo : {QVariant(0), QVariant()}) {
    // Released first on purpose: assigning the new module directly would create it while the old
    // one still exists.
    Modulo.reset();
    Modulo = std::make_unique<TdmMovimentoTeste>();
    // Zero and null get different type codes, since both rows are written to the same database.
    const QString codigo = maximo.isNull() ? QStringLiteral("2.2.03") : QStringLiteral("2.2.02");
    TipoComDireito(codigo, {{"NUMEROMAXIMOIT", maximo}});
    NovoCabecalho(codigo);
    // Four items are one more than the limit used above, and all must be accepted.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(NovoItem(), QString()) << maximo.toString().toStdString() << " " << i;
  }
}

TEST_P(ItmMovServiceDb, MaximumCountsNumberedGridItems)
{
  Exec("UPDATE zPAR SET USAGRDNUMERADA = 1 WHERE CODCOLIGADA = 1");
  LimpaCachesModulo();
  // Both the parameter and the type column have to turn grids on for the longer message. No grid
  // item is added here, so the test covers the limit and the wording.
  TipoComDireito(QStringLiteral("2.2.01"), {{"NUMEROMAXIMOIT", 1}, {"EDICAOITMMOVGRD", 1}});
  NovoCabecalho(QStringLiteral("2.2.01"));
  EXPECT_EQ(NovoItem(), QString());
  EXPECT_EQ(NovoItem(),
            QStringLiteral("Este tipo de movimento pode possuir no máximo 1 itens incluindo os itens de grade."));
}

TEST_P(ItmMovServiceDb, InclusionChecks)
{
  // Removes the global hook even if the test ends early, and empties the caches so that nothing
  // loaded under the hook remains for later tests.
  struct Restaura {
    ~Restaura()
    {
      IntegracoesColigada = nullptr;
      LimpaCachesModulo();
    }
  } restaura;
  // Ignores the company it is given and reports the integration as on for each one.
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxTabro = true;
    return i;
  };
  // Drops what was cached before the hook was installed, so the next load goes through it.
  LimpaCachesModulo();
  TipoComDireito(QStringLiteral("2.2.01"),
                 {{"EDICAONATUREZA", "E"}, {"EDITANATIT", 2}, {"EDICAOLOCALESTOQUEDESTINO", "E"}});
  const QString natureza = QStringLiteral("O cliente e a natureza devem ser preenchidos.");
  NovoCabecalho(QStringLiteral("2.2.01"));
  // The header is filled step by step: no nature is refused, a nature alone is refused with the
  // same message, and a nature with a destination branch passes.
  EXPECT_EQ(NovoItem(), natureza);  // no nature
  Modulo->Cab("IDNAT")->SetAsInteger(5);
  EXPECT_EQ(NovoItem(), natureza);  // a nature, neither party nor destination branch
  Modulo->Cab("CODFILIALDESTINO")->SetAsInteger(2);
  EXPECT_EQ(NovoItem(), QString());
  Modulo->TMov()->Cancel();
  // copies by reference are not checked
  NovoCabecalho(QStringLiteral("2.2.01"), 7);
  // This header has no nature, party or branch, and would be refused in mode 0.
  EXPECT_EQ(NovoItem(), QString());
  Modulo->TMov()->Cancel();

  // items that must be related to a contract item need the customer first
  TipoComDireito(QStringLiteral("2.2.02"), {{"EDITACNT", 2}});
  NovoCabecalho(QStringLiteral("2.2.02"));
  EXPECT_EQ(NovoItem(), QStringLiteral("O cliente deve ser preenchido antes de inserir itens para permitir o "
                                       "relacionamento do item de movimento com item de contrato."));
  Modulo->Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  EXPECT_EQ(NovoItem(), QString());

  // the service's own flag
  Modulo->Servico()->SetPermiteInserirItem(false);
  EXPECT_EQ(NovoItem(), QStringLiteral("Não é permitido inserir ou excluir item de movimento!"));
  // The same service goes on to the next type, so the flag has to be set again or the items below
  // would be refused for the wrong reason.
  Modulo->Servico()->SetPermiteInserirItem(true);
  Modulo->TMov()->Cancel();

  // a copy reason that checks quantities and allows no new item
  Exec("INSERT INTO TMOTIVOREFMOV (CODCOLIGADA, IDMOTIVOREF, CONSISTEQTDEITENS, PERMITEINCITEM) VALUES (1, 3, 1, 0)");
  TipoComDireito(QStringLiteral("2.2.03"), {{"USARCOPIA", 1}, {"IDMOTIVOREF", 3}});
  NovoCabecalho(QStringLiteral("2.2.03"));
  EXPECT_EQ(NovoItem(),
            QStringLiteral("O motivo da cópia por referência não permite inclusão de itens neste movimento!"));
  Modulo->TMov()->Cancel();
  NovoCabecalho(QStringLiteral("2.2.03"), 7);
  // In mode 7 the reason that refused the item above no longer applies, although type and reason
  // are the same.
  EXPECT_EQ(NovoItem(), QString());
}

TEST_P(ItmMovServiceDb, NewItemNeedsTheChangeRight)
{
  Tipo(QStringLiteral("2.2.01"), {{"EDICAOLOCALESTOQUE", "E"}});
  // The insert right is given and the change right withheld, so the result shows which of them the
  // service looks at.
  Exec("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, INCLUIR, ALTERAR) VALUES (1, '2.2.01', 'ANA', 1, 0)");
  NovoCabecalho(QStringLiteral("2.2.01"));
  // a header being created: the insert right
  EXPECT_EQ(NovoItem(), QString());
  // a saved header: the change right, which the user lacks (a silent refusal)
  Modulo->Cab("SERIE")->SetAsString(QStringLiteral("A1"));
  Modulo->Cab("NUMEROMOV")->SetAsString(QStringLiteral("000001"));
  Modulo->Cab("CODLOC")->SetAsString(QStringLiteral("01"));
  Modulo->TMov()->Post();
  // The text is that of a silent abort, which a user would not see as an error. The item accepted
  // earlier stays, so the count remains 1.
  EXPECT_EQ(NovoItem(), QStringLiteral("Operation aborted"));
  EXPECT_EQ(Modulo->TItmMov()->RecordCount(), 1);
}

TEST_P(ItmMovServiceDb, DeliveryDateIsCheckedForNewItemsOnly)
{
  TipoComDireito(QStringLiteral("2.2.01"), {{"EDITADTENTREGAIT", 1}});
  NovoCabecalho(QStringLiteral("2.2.01"));
  // The refusal message takes the name of the date from this label, so it is set to make the
  // expected text certain.
  Modulo->Cab("DATAEMISSAO")->DisplayLabel = QStringLiteral("Data de Emissão");
  Modulo->Cab("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2024, 5, 10), QTime(0, 0)));
  TDataSet* itens = Modulo->TItmMov();
  // Unlike NovoItem this does not cancel after a failure, which lets the test look at the state
  // left behind.
  const auto item = [&](const QDate& Entrega) {
    return Erro([&] {
      itens->Append();
      Modulo->Item("IDPRD")->SetAsInteger(10);
      // the unit is read-only: the service fills it from the product
      SetFieldValueVariant(Modulo->Item("CODUND"), QStringLiteral("M2"));
      Modulo->Item("QUANTIDADE")->SetAsFloat(1);
      Modulo->Item("DATAENTREGA")->SetAsDateTime(QDateTime(Entrega, QTime(0, 0)));
      itens->Post();
    });
  };
  EXPECT_EQ(item(QDate(2024, 5, 9)), QStringLiteral("Data de Entrega não pode ser menor que a Data de Emissão ."));
  // Still in insert state: the date is refused when the item is posted, and the user could correct
  // it and post again.
  EXPECT_EQ(itens->State(), dsInsert);
  itens->Cancel();
  // The same day as the issue date is accepted; only an earlier one is refused.
  EXPECT_EQ(item(QDate(2024, 5, 10)), QString());
  // editing an existing item to an earlier date passes this check
  itens->Edit();
  Modulo->Item("DATAENTREGA")->SetAsDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
  EXPECT_EQ(Erro([&] { itens->Post(); }), QString());
  // batch processing does not check
  Modulo->SetModoOperacao(1);
  // The same date, 9 May, was refused above before the mode changed.
  EXPECT_EQ(item(QDate(2024, 5, 9)), QString());
}

TEST_P(ItmMovServiceDb, NewItemDefaults)
{
  // The values come from two places: the type supplies its own message, commission, cost centre
  // and table 1 code, while the representative and the table 2 code are expected from the header.
  TipoComDireito(QStringLiteral("2.2.01"), {{"EDITADTENTREGAIT", 3},
                                            {"EDICAOENTREGA", "E"},
                                            {"USAMENSAGEMIT", 1},
                                            {"CODMENIT", "MI"},
                                            {"EDICAOREPRIT", "E"},
                                            {"EDICAOCOMISREPRIT", "E"},
                                            {"PERCCOMISREPRIT", 3.5},
                                            {"EDITACCUSTOIT", "1"},
                                            {"CodCCustoIt", "01.02"},
                                            {"EDICAOTB1FATIT", 1},
                                            {"CODTB1FATIT", "T1"},
                                            {"COPIARTABOPPARAITEM", 1},
                                            {"QUALCODIGOIT", "4"}});
  NovoCabecalho(QStringLiteral("2.2.01"));
  // Differs from the base date on purpose, so that the test can tell which of the two the item
  // received.
  Modulo->Cab("DATAENTREGA")->SetAsDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
  Modulo->Cab("CODRPR")->SetAsString(QStringLiteral("R1"));
  Modulo->Cab("CODTB2FAT")->SetAsString(QStringLiteral("H2"));
  // Nothing is typed into the item, so every value checked below was filled in by Append.
  Modulo->TItmMov()->Append();
  EXPECT_EQ(Modulo->Item("CODCOLIGADA")->AsInteger(), 1);
  EXPECT_EQ(Modulo->Item("IDMOV")->AsInteger(), Modulo->Cab("IDMOV")->AsInteger());
  // Numbering starts at 1 for the first item of a header.
  EXPECT_EQ(Modulo->Item("NUMEROSEQUENCIAL")->AsInteger(), 1);
  EXPECT_EQ(Modulo->Item("IMPRIMEMOV")->AsInteger(), 1);
  // the base date even though the header has another delivery date
  EXPECT_EQ(Modulo->Item("DATAENTREGA")->AsDateTime(), QDateTime(MdDadosApp()->GetDataBase(), QTime(0, 0)));
  EXPECT_EQ(Modulo->Item("CODMEN")->AsString(), QStringLiteral("MI"));
  EXPECT_EQ(Modulo->Item("CODRPR")->AsString(), QStringLiteral("R1"));
  EXPECT_DOUBLE_EQ(Modulo->Item("COMISSAOREPRES")->AsFloat(), 3.5);
  EXPECT_EQ(Modulo->Item("CODCCUSTO")->AsString(), QStringLiteral("01.02"));
  EXPECT_EQ(Modulo->Item("CODTB1FAT")->AsString(), QStringLiteral("T1"));
  EXPECT_EQ(Modulo->Item("CODTB2FAT")->AsString(), QStringLiteral("H2"));
  EXPECT_EQ(Modulo->Item("TIPOCODIGOPRD")->AsInteger(), 1);
  // the read-only flags lifted for the defaults are back
  EXPECT_TRUE(Modulo->Item("DATAENTREGA")->ReadOnly);
  Modulo->TItmMov()->Cancel();

  // the message of the type only while the header has none
  Modulo->Cab("CODMEN")->SetAsString(QStringLiteral("MC"));
  Modulo->TItmMov()->Append();
  // The item gets neither the type's "MI" nor the header's "MC"; its field stays empty.
  EXPECT_TRUE(Modulo->Item("CODMEN")->IsNull());
}

TEST_P(ItmMovServiceDb, PostedItemKeepsDerivedValuesAndDates)
{
  Exec("UPDATE zPAR SET CONTROLEORCAMENTO = '1' WHERE CODCOLIGADA = 1");
  LimpaCachesModulo();
  TipoComDireito(QStringLiteral("2.2.01"), {{"FLAGDATAMOV", "0"},
                                            {"HABILITAORCAMENTO", "1"},
                                            {"DATAORCAMENTO", "1"},
                                            {"EDICAOSAIDA", "E"},
                                            {"EDITAPRECOTOTIT", 1}});
  const QDateTime emissao(QDate(2024, 5, 10), QTime(0, 0)), saida(QDate(2024, 5, 12), QTime(0, 0)),
      antiga(QDate(2024, 1, 1), QTime(0, 0));
  // The two modes differ in two results: mode 0 fills the original quantity and replaces the
  // budget date, while mode 4 does neither.
  for (quint8 modo : {0, 4}) {
    NovoCabecalho(QStringLiteral("2.2.01"), modo);
    Modulo->Cab("DATAEMISSAO")->SetAsDateTime(emissao);
    Modulo->Cab("DATASAIDA")->SetAsDateTime(saida);
    TDataSet* itens = Modulo->TItmMov();
    itens->Append();
    Modulo->Item("IDPRD")->SetAsInteger(10);
    // the unit is read-only: the service fills it from the product
    SetFieldValueVariant(Modulo->Item("CODUND"), QStringLiteral("M2"));
    Modulo->Item("QUANTIDADE")->SetAsFloat(4);
    Modulo->Item("VALORTOTALITEM")->SetAsCurrency(Currency(120));
    // An older date typed by hand, to show whether posting overwrites it: in mode 0 it becomes 12
    // May, in mode 4 it stays 1 January.
    Modulo->Item("DATAORCAMENTO")->SetAsDateTime(antiga);
    // Locked on purpose: the service has to lift the flag to write the quantity 4 and then put it
    // back.
    Modulo->Item("QUANTIDADEARECEBER")->ReadOnly = true;
    itens->Post();
    EXPECT_DOUBLE_EQ(Modulo->Item("QUANTIDADEARECEBER")->AsFloat(), 4);
    EXPECT_TRUE(Modulo->Item("QUANTIDADEARECEBER")->ReadOnly);
    // The net value equals the total typed in, 120, as the item has no discount or expense.
    EXPECT_EQ(Modulo->Item("VALORLIQUIDO")->AsCurrency(), Currency(120));
    EXPECT_DOUBLE_EQ(Modulo->Item("QUANTIDADEORIGINAL")->AsFloat(), modo == 4 ? 0 : 4);
    EXPECT_EQ(Modulo->Item("DATAEMISSAO")->AsDateTime(), emissao);
    // the budget date: kept in mode 4, taken from the exit date otherwise
    EXPECT_EQ(Modulo->Item("DATAORCAMENTO")->AsDateTime(), modo == 4 ? antiga : saida) << int(modo);
    Modulo->TMov()->Cancel();
    // Cancelling the header does not remove the item already posted, so the pending item changes
    // are dropped too and the second mode starts without items.
    Modulo->TItmMov()->CancelUpdates();
  }
}

TEST_P(ItmMovServiceDb, RenumberAndProductDiscount)
{
  // Two types with the same option, one for a sale and one for a purchase, so that only the kind
  // of movement decides which discount is copied.
  TipoComDireito(QStringLiteral("2.2.01"), {{"COPIAPERCENTDESCPRD", 1}});
  TipoComDireito(QStringLiteral("1.2.01"), {{"COPIAPERCENTDESCPRD", 1}});
  GaranteTabelaMovimento(Db, QStringLiteral("TPRD"),
                         movfixture::Colunas(
                             "CODCOLIGADA SMALLINT,IDPRD INTEGER,DESCONTOCOMPRA FLOAT,DESCONTOVENDA FLOAT"));
  // The two discounts differ so that the result shows which column was read. Product 10 is the one
  // NovoItem uses by default.
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, DESCONTOCOMPRA, DESCONTOVENDA) VALUES (1, 10, 2.5, 7.5)");
  NovoCabecalho(QStringLiteral("2.2.01"));
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(NovoItem(), QString());
  // Moves to the second of three items, so that the deletion leaves a gap: 1 and 3 must become 1
  // and 2, and the next number must be 3.
  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Next();
  // the deletion renumbers the items
  Modulo->TItmMov()->Delete();
  EXPECT_EQ(Modulo->Servico()->MovService()->ItmMovService()->ProximoItem(), 3);
  QList<int> numeros;
  for (Modulo->TItmMov()->First(); !Modulo->TItmMov()->Eof(); Modulo->TItmMov()->Next())
    numeros << Modulo->Item("NUMEROSEQUENCIAL")->AsInteger();
  EXPECT_EQ(numeros, QList<int>({1, 2}));

  // the product chosen copies its discount: on insert, and on every change
  Modulo->TItmMov()->Edit();
  EXPECT_DOUBLE_EQ(Modulo->Item("PERCENTUALDESC")->AsFloat(), 7.5);  // a sale
  // Product 99 has no row, and the old 7.5 must not survive the change of product.
  Modulo->Item("IDPRD")->SetAsInteger(99);
  EXPECT_DOUBLE_EQ(Modulo->Item("PERCENTUALDESC")->AsFloat(), 0);  // no product row
  // The type changes while the item is being edited. Setting the product afterwards is what makes
  // the service read the discount again, now from the purchase column.
  Modulo->Servico()->MovService()->SetTipoMovimento(QStringLiteral("1.2.01"));
  Modulo->Item("IDPRD")->SetAsInteger(10);
  EXPECT_DOUBLE_EQ(Modulo->Item("PERCENTUALDESC")->AsFloat(), 2.5);  // a purchase
}

TEST_P(ItmMovServiceDb, HeaderTaxDataFromTheItemProduct)
{
  GaranteTabelaMovimento(Db, QStringLiteral("TPRDCFO"),
                         movfixture::Colunas("CODCOLIGADA SMALLINT,IDPRD INTEGER,CODCOLCFO SMALLINT,CODCFO "
                                             "VARCHAR(25),CODIGOIRRF VARCHAR(40),DEDUCAOIRRF NUMERIC(15,4)"));
  // Values that hold for the product whoever the party is; the second table below has others for
  // one party.
  Exec(
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOIRRF, DEDUCAOIRRF, PERCENTBASEINSS, PERCBASEINSSEMPREGADO) "
      "VALUES (1, 10, '1708', 1.5, 20, 11)");
  // This row exists from the start, but it is used only once the header names the same party.
  Exec(
      "INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, CODIGOIRRF, DEDUCAOIRRF) "
      "VALUES (1, 10, 1, 'C001', '3208', 2.5)");
  TipoComDireito(QStringLiteral("2.2.01"));
  NovoCabecalho(QStringLiteral("2.2.01"));
  ASSERT_EQ(NovoItem(), QString());
  TItmMovService* itens = Modulo->Servico()->MovService()->ItmMovService();
  // The header has no party yet, so the code and the deduction come from the product row.
  itens->PreencheIrrf(Modulo->TMov(), Modulo->TItmMov());
  EXPECT_EQ(Modulo->Cab("CODIGOIRRF")->AsString(), QStringLiteral("1708"));
  EXPECT_EQ(Modulo->Cab("DEDUCAOIRRF")->AsCurrency(), Currency(1.5));
  // the party's own code
  Modulo->Cab("CODCOLCFO")->SetAsInteger(1);
  Modulo->Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  // The second call overwrites the header values written by the first, here 1708 with 3208 and 1.5
  // with 2.5.
  itens->PreencheIrrf(Modulo->TMov(), Modulo->TItmMov());
  EXPECT_EQ(Modulo->Cab("CODIGOIRRF")->AsString(), QStringLiteral("3208"));
  EXPECT_EQ(Modulo->Cab("DEDUCAOIRRF")->AsCurrency(), Currency(2.5));
  // These two percentages come from the product row even though a party is set; the party table
  // created here has no columns for them.
  itens->PreenchePercentualInss(Modulo->TMov(), Modulo->TItmMov());
  itens->PreenchePercentualInssEmpregado(Modulo->TMov(), Modulo->TItmMov());
  EXPECT_EQ(Modulo->Cab("PERCENTBASEINSS")->AsCurrency(), Currency(20));
  EXPECT_EQ(Modulo->Cab("PERCBASEINSSEMPREGADO")->AsCurrency(), Currency(11));
}

QX_INSTANTIATE_DB_TEST(ItmMovServiceDb);

}  // namespace
