#include "MovimentoServFixture.h"
#include "MDFinanceiro.h"
#include "MDMovNatureza.h"
#include "MDMovService.h"
#include "PlenorbQX.h"
#include "db/TClientDataSet.h"
#include "QXSGeneralForms.h"
#include "TBExercicioNatureza.h"
#include "core/Exception.h"

namespace {

using movservfixture::TdmMovimentoServTeste;

// Company 1 keeps natures in the fiscal books: a fiscal year with the mask "#.###.##",
// exit natures inside (5...) and outside (6...) the state, the synthetic "5.102", ICMS and
// COFINS taxes, branch 1 in ES and product 7 with a partial deferral in ES. Movement 10
// of branch 1 has two items of product 7, each with an ICMS row, item 1 a COFINS row too.
class MovimentoServNaturezaDb : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    IntegracoesColigada = [](int) {
      TIntegracoesColigada i;
      i.IntegradoQxTabro = true;
      return i;
    };
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDCODFISCAL"),
                           {col, "IDPRD INTEGER NOT NULL", "CODETD VARCHAR(2) NOT NULL", "MODALIDADEBCICMS SMALLINT",
                            "PERCDIFERIMENTOPARCIALICMS NUMERIC(15,4)"},
                           QStringLiteral("CODCOLIGADA, IDPRD, CODETD"));
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDFISCAL"),
                           {col, "IDPRD INTEGER NOT NULL", "SITTRIBUTARIAPIS VARCHAR(3)",
                            "SITTRIBUTARIACOFINS VARCHAR(3)"},
                           QStringLiteral("CODCOLIGADA, IDPRD"));
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz', "
        "'Matriz', 'ES')");
    Exec(
        "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA, TIPOTRIBFISC) VALUES (1, 'ICMS', 'N', "
        "0, '1')");
    Exec(
        "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA, TIPOTRIBFISC) VALUES (1, 'COFINS', "
        "'N', 0, '9')");
    Exec(
        "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, DATAFINAL, DESCRICAO, "
        "MASCARATABELANAT) VALUES (1, 1, NULL, :1, :2, 'Exercício', '#.###.##')",
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
    Natureza(10, "5.102.01", "51", {{"ALIQICMS", 17}, {"FATORICMS", 20}});
    Natureza(11, "5.102.02", "00");
    Natureza(12, "5.102", "00");
    Natureza(20, "6.102.01", "00");
    Natureza(21, "6.102.02", "00");
    Exec(
        "INSERT INTO DTRBNATUREZA (CODCOLIGADA, IDTRBNAT, IDNAT, CODTRB, ALIQTRB, SITTRIBUTARIA) VALUES (1, 1, 10, "
        "'COFINS', 7.6, '01')");
    Exec(
        "INSERT INTO TPRDCODFISCAL (CODCOLIGADA, IDPRD, CODETD, MODALIDADEBCICMS, PERCDIFERIMENTOPARCIALICMS) "
        "VALUES (1, 7, 'ES', 3, 33.33)");
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, 7)");
    LimpaParametrosGerais();
    LimpaCachesModulo();
    ExercicioNatureza()->Limpa();
    Modulo = std::make_unique<TdmMovimentoServTeste>();
  }
  void TearDown() override
  {
    Modulo.reset();
    ExercicioNatureza()->Limpa();
    CloseSharedDataSets();
    MovimentoServSession::TearDown();
    LimpaParametrosGerais();
    LimpaCachesModulo();
  }
  void Natureza(int IdNat, const char* CodNat, const char* Situacao, const QMap<QString, QVariant>& Extra = {})
  {
    QMap<QString, QVariant> c{{"CODCOLIGADA", 1},
                              {"IDNAT", IdNat},
                              {"CODNAT", QString::fromLatin1(CodNat)},
                              {"ID_EXERCICIO", 1},
                              {"ATIVO", 1},
                              {"TIPOMOVIMENTO", "S"},
                              {"ORIGEMDESTINO", CodNat[0] == '5' ? "D" : "F"},
                              {"SITTRIBUTARIA", QString::fromLatin1(Situacao)}};
    for (auto it = Extra.cbegin(); it != Extra.cend(); ++it)
      c.insert(it.key(), it.value());
    Insere(QStringLiteral("DNATUREZA"), c);
  }
  // Movement 10 of the type with its items and tax rows, all open.
  void Abre(const QString& CodTmv, const QMap<QString, QVariant>& Colunas = {}, bool Fiscal = false)
  {
    QMap<QString, QVariant> c{{"CODFILIAL", 1}};
    for (auto it = Colunas.cbegin(); it != Colunas.cend(); ++it)
      c.insert(it.key(), it.value());
    InsereMovimento(10, CodTmv, c);
    for (int seq : {1, 2})
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, CODUND, FLAG) VALUES (1, "
          "10, :1, :2, 7, 'M2', :3)",
          {seq, seq, seq == 2 ? 1 : 0});
    Exec(
        "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, PERCDIFERIMENTOPARCIALICMS) VALUES (1, 10, 1, "
        "'ICMS', 5)");
    Exec(
        "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, PERCDIFERIMENTOPARCIALICMS) VALUES (1, 10, 2, "
        "'ICMS', 5)");
    Exec("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB) VALUES (1, 10, 1, 'COFINS')");
    if (Fiscal)
      Exec("INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, OPERACAOCONSUMIDORFINAL) VALUES (1, 10, 0)");
    S()->AbreMovimentos(CodTmv, 1, true, QStringLiteral("TMOV.IDMOV = 10"));
    for (TMovContextoDataSet i : {mcTItmMov, mcTTrbMov, mcTTrbItmMov, mcTMovFiscal, mcTMovTransp}) {
      Modulo->DataSet(i)->Close();
      Modulo->DataSet(i)->Open();
    }
  }
  // The value of a column of an item's tax row.
  QVariant Trb(int Seq, const char* CodTrb, const char* Coluna)
  {
    TDataSet* t = Modulo->DataSet(mcTTrbItmMov);
    // the rows of every item, not only the current item's
    const bool filtrado = t->Filtered();
    t->SetFiltered(false);
    QVariant v = QStringLiteral("sem linha");
    if (t->Locate(QStringLiteral("NSEQITMMOV;CODTRB"), QVariantList{Seq, QString::fromLatin1(CodTrb)}))
      v = t->FieldByName(QLatin1String(Coluna))->Value();
    t->SetFiltered(filtrado);
    return v;
  }
  TMovimentoServ* S() const { return Modulo->Serv(); }
  TField* Cab(const char* Nome) const { return Modulo->Cab(Nome); }
  std::unique_ptr<TdmMovimentoServTeste> Modulo;
};

// A header nature carries its rates and situations into the items and their tax rows,
// except in the processing mode.
TEST_P(MovimentoServNaturezaDb, HeaderNatureCarriedIntoItemTaxes)
{
  Tipo(QStringLiteral("2.1.02"), {{"EDITANATIT", 0}});
  TodosDireitos(QStringLiteral("2.1.02"));
  Abre(QStringLiteral("2.1.02"));
  Modulo->TMov()->Edit();
  Cab("IDNAT")->SetAsInteger(10);
  S()->SetModoOperacao(TMovimentoServico::moProcessamento);
  S()->NaturezaMovAlterada();
  EXPECT_DOUBLE_EQ(Trb(1, "ICMS", "ALIQUOTA").toDouble(), 0);
  EXPECT_TRUE(Modulo->Item("IDNAT")->IsNull());

  S()->SetModoOperacao(TMovimentoServico::moNormal);
  S()->NaturezaMovAlterada();
  for (Modulo->TItmMov()->First(); !Modulo->TItmMov()->Eof(); Modulo->TItmMov()->Next())
    EXPECT_EQ(Modulo->Item("IDNAT")->AsInteger(), 10);
  for (int seq : {1, 2}) {
    SCOPED_TRACE(seq);
    EXPECT_DOUBLE_EQ(Trb(seq, "ICMS", "ALIQUOTA").toDouble(), 17);
    EXPECT_DOUBLE_EQ(Trb(seq, "ICMS", "FATORREDUCAO").toDouble(), 20);
  }
  EXPECT_EQ(Trb(1, "COFINS", "SITTRIBUTARIA").toString(), QStringLiteral("01"));
}

// An item nature of situation "51" works out the deferral of that item's ICMS rows from
// its product; another situation, or a nature without a row, sets it to 0; the other
// item's rows are left alone.
TEST_P(MovimentoServNaturezaDb, ItemNatureDefersOnlyUnderSituation51)
{
  Tipo(QStringLiteral("2.1.01"), {{"EDITANATIT", 2}, {"EDICAONATUREZA", "E"}});
  TodosDireitos(QStringLiteral("2.1.01"));
  Abre(QStringLiteral("2.1.01"));
  const struct {
    QVariant Natureza;
    double Diferimento;
  } casos[] = {{10, 33.33}, {11, 0}, {10, 33.33}, {QVariant(), 33.33}, {99, 0}};
  TDataSet* itens = Modulo->TItmMov();
  for (const auto& c : casos) {
    SCOPED_TRACE(qPrintable(c.Natureza.toString()));
    itens->First();
    itens->Edit();
    Modulo->Item("IDNAT")->SetValue(c.Natureza);
    S()->NaturezaItemAlterada();
    itens->Post();
    EXPECT_NEAR(Trb(1, "ICMS", "PERCDIFERIMENTOPARCIALICMS").toDouble(), c.Diferimento, 1e-9);
    EXPECT_DOUBLE_EQ(Trb(2, "ICMS", "PERCDIFERIMENTOPARCIALICMS").toDouble(), 5);
  }
  EXPECT_EQ(Trb(1, "ICMS", "MODALIDADEBC").toInt(), 3);
  EXPECT_TRUE(Trb(2, "ICMS", "MODALIDADEBC").isNull());
}

// A tax row with a deferral is checked against the item's nature (the header's for a
// movement row) and the final-consumer operation; a row without deferral never is; any
// row with a deferral answers the movement's deferral question.
TEST_P(MovimentoServNaturezaDb, DeferralCheckOfTaxRows)
{
  Tipo(QStringLiteral("2.1.01"), {{"EDITANATIT", 2}, {"EDICAONATUREZA", "E"}});
  TodosDireitos(QStringLiteral("2.1.01"));
  Abre(QStringLiteral("2.1.01"), {{"IDNAT", 20}}, true);
  EXPECT_TRUE(S()->TemDiferimentoIcms());
  TDataSet* trb = Modulo->DataSet(mcTTrbItmMov);
  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Edit();
  ASSERT_TRUE(trb->Locate(QStringLiteral("NSEQITMMOV;CODTRB"), QVariantList{1, QStringLiteral("ICMS")}));
  const struct {
    QVariant NatItem;
    int Consumidor;
    const char* Mensagem;
  } casos[] = {
      {10, 0, ""},
      {QVariant(), 0, "Somente é permitido Diferimento em Operação Interna ou Importação."},
      {10, 1, "Não é permitido Diferimento em operação para Consumidor Final."},
  };
  TDataSet* fiscal = Modulo->DataSet(mcTMovFiscal);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    Modulo->Item("IDNAT")->SetValue(c.NatItem);
    fiscal->Edit();
    fiscal->FieldByName(QStringLiteral("OPERACAOCONSUMIDORFINAL"))->SetAsInteger(c.Consumidor);
    fiscal->Post();
    EXPECT_EQ(Erro([&] { S()->ValidaDiferimentoTributo(trb); }), QString::fromUtf8(c.Mensagem));
  }
  trb->Edit();
  trb->FieldByName(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"))->SetAsFloat(0);
  EXPECT_EQ(Erro([&] { S()->ValidaDiferimentoTributo(trb); }), QString());
  trb->Post();
  trb->SetFiltered(false);
  ASSERT_TRUE(trb->Locate(QStringLiteral("NSEQITMMOV;CODTRB"), QVariantList{2, QStringLiteral("ICMS")}));
  trb->Edit();
  trb->FieldByName(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"))->SetAsFloat(0);
  trb->Post();
  EXPECT_FALSE(S()->TemDiferimentoIcms());
}

// The items take an analytic header nature; a synthetic one clears their natures.
TEST_P(MovimentoServNaturezaDb, SyntheticHeaderNatureClearsItemNatures)
{
  Tipo(QStringLiteral("2.1.02"), {{"EDITANATIT", 0}});
  TodosDireitos(QStringLiteral("2.1.02"));
  Abre(QStringLiteral("2.1.02"));
  TDataSet* itens = Modulo->TItmMov();
  const struct {
    int Cabecalho;
    QVariant Itens;
  } casos[] = {{10, 10}, {12, QVariant()}, {11, 11}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Cabecalho);
    Modulo->TMov()->Edit();
    Cab("IDNAT")->SetAsInteger(c.Cabecalho);
    S()->ReaplicaNaturezaItens();
    for (itens->First(); !itens->Eof(); itens->Next()) {
      EXPECT_EQ(itens->State(), dsBrowse);
      EXPECT_EQ(Modulo->Item("IDNAT")->IsNull(), c.Itens.isNull());
      EXPECT_EQ(Modulo->Item("IDNAT")->AsInteger(), c.Itens.toInt());
    }
  }
}

// Without a chosen party the header filter is the current nature, active only; a type
// whose nature is not editable gets no filter; an item still being inserted takes active
// natures only.
TEST_P(MovimentoServNaturezaDb, NatureFilters)
{
  Tipo(QStringLiteral("2.1.01"), {{"EDITANATIT", 2}, {"EDICAONATUREZA", "E"}, {"EDICAONATUREZA2", "N"}});
  TodosDireitos(QStringLiteral("2.1.01"));
  Abre(QStringLiteral("2.1.01"), {{"IDNAT", 11}});
  QString filtro;
  S()->GetFiltroNaturezaOper(QStringLiteral("idnat"), QString(), filtro);
  EXPECT_EQ(filtro, QStringLiteral("CODCOLIGADA=1 AND IDNAT=11 AND ATIVO=1"));
  EXPECT_EQ(Cab("IDNAT")->AsInteger(), 11);
  S()->GetFiltroNaturezaOper(QStringLiteral("IDNAT2"), QString(), filtro);
  EXPECT_TRUE(filtro.isEmpty());

  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Edit();
  Modulo->Item("IDNAT")->SetAsInteger(10);
  S()->FiltroNaturezaItem(filtro);
  EXPECT_EQ(filtro, QStringLiteral("CODCOLIGADA=1 AND IDNAT=10"));
  Modulo->TItmMov()->Cancel();
  // a new item needs the party
  Modulo->TMov()->Edit();
  Cab("CODCFO")->SetAsString(QStringLiteral("C1"));
  Cab("CODCOLCFO")->SetAsInteger(1);
  Modulo->TItmMov()->Append();
  S()->FiltroNaturezaItem(filtro);
  EXPECT_EQ(filtro, QStringLiteral("CODCOLIGADA=1 AND IDNAT=0 AND ATIVO=1"));
  // an item without product only filters
  S()->SelecionaNaturezaItem(filtro);
  EXPECT_EQ(filtro, QStringLiteral("CODCOLIGADA=1 AND IDNAT=0 AND ATIVO=1"));
  Modulo->TItmMov()->Cancel();
}

// The transport's addressee and states re-choose both header natures by the states of
// collection and of the branch; another transport field chooses nothing.
TEST_P(MovimentoServNaturezaDb, TransportChangeRechoosesBothNatures)
{
  Tipo(QStringLiteral("2.1.03"), {{"EDITANATIT", 0},
                                  {"USARCTRC", 2},
                                  {"EDICAONATUREZA", "E"},
                                  {"EDICAONATUREZA2", "E"},
                                  {"IDNAT", 10},
                                  {"IDNAT2", 11},
                                  {"IDNATFORAESTADO", 20},
                                  {"IDNATFORAESTADO2", 21}});
  TodosDireitos(QStringLiteral("2.1.03"));
  Exec(
      "INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ('06200', 'MG', 'Belo "
      "Horizonte')");
  Exec(
      "INSERT INTO TMOVTRANSP (CODCOLIGADA, IDMOV, CODETDCOLETA, CODMUNICIPIOCOLETA) VALUES (1, 10, 'MG', "
      "'06200')");
  Abre(QStringLiteral("2.1.03"));
  TDataSet* transp = Modulo->DataSet(mcTMovTransp);
  ASSERT_FALSE(transp->IsEmpty());

  S()->TransporteAlterado(QStringLiteral("CODMUNICIPIOCOLETA"));
  EXPECT_TRUE(Cab("IDNAT")->IsNull());
  EXPECT_TRUE(Cab("IDNAT2")->IsNull());
  S()->TransporteAlterado(QStringLiteral("DESTINATARIOFILIAL"));
  EXPECT_EQ(Cab("IDNAT")->AsInteger(), 20);
  EXPECT_EQ(Cab("IDNAT2")->AsInteger(), 21);

  // collected in the branch's own state: the natures inside the state
  transp->Edit();
  transp->FieldByName(QStringLiteral("CODETDCOLETA"))->SetAsString(QStringLiteral("ES"));
  transp->Post();
  Cab("IDNAT")->Clear();
  Cab("IDNAT2")->Clear();
  S()->TransporteAlterado(QStringLiteral("codetdcoleta"));
  EXPECT_EQ(Cab("IDNAT")->AsInteger(), 10);
  EXPECT_EQ(Cab("IDNAT2")->AsInteger(), 11);

  // the transport query names the municipalities
  QString sql;
  S()->SQLTransporte(sql);
  ASSERT_FALSE(sql.isEmpty());
  transp->Close();
  const auto q = OpenSQLQuery(sql, {1, 10});
  ASSERT_FALSE(q->IsEmpty());
  EXPECT_EQ(q->FieldByName(QStringLiteral("MUNICIPIOCOLETA"))->AsString(), QStringLiteral("Belo Horizonte"));
  EXPECT_TRUE(q->FieldByName(QStringLiteral("MUNICIPIOENTREGA"))->IsNull());
  EXPECT_EQ(q->RecordCount(), 1);
}

// Labels of the optional header fields, long and short; the optional financial tables of
// the items by the financial parameters and the type; quantity formats by the unit; the
// marked-items filter.
TEST_P(MovimentoServNaturezaDb, LabelsFormatsAndMarkedItems)
{
  struct Financeiro : TParametrosFinanceirosPadrao {
    bool UsaTabelaOpcional(int N) const override { return N == 3; }
    QString NomeTabelaOpcional(int N) const override { return N == 3 ? QStringLiteral("Projeto") : QString(); }
  };
  struct Restaura {
    ~Restaura() { InstalaParametrosFinanceiros(nullptr); }
  } restaura;
  InstalaParametrosFinanceiros(std::make_shared<Financeiro>());
  Tipo(QStringLiteral("2.1.01"), {{"EDICAOTB3PCNIT", 2}});
  TodosDireitos(QStringLiteral("2.1.01"));
  Exec("INSERT INTO TUND (CODUND, NCASASDECIMAIS) VALUES ('M2', 3)");
  Parametros(QStringLiteral("DEFAULTCASASDECUND = 1"));
  Abre(QStringLiteral("2.1.01"));

  TDataSet* cab = Modulo->TMov();
  S()->ConfiguraRotulosOpcionais();
  EXPECT_EQ(cab->FieldByName(QStringLiteral("CODVEN3"))->DisplayLabel, QStringLiteral("Vendedor 3"));
  EXPECT_EQ(cab->FieldByName(QStringLiteral("DATALANCAMENTO"))->DisplayLabel, QStringLiteral("Data de Lançamento"));
  EXPECT_EQ(cab->FieldByName(QStringLiteral("IDMOVRELAC"))->DisplayLabel, QStringLiteral("Id. Mov. Relacionado"));
  S()->RestauraRotulosOpcionais();
  EXPECT_EQ(cab->FieldByName(QStringLiteral("CODVEN3"))->DisplayLabel, QStringLiteral("Vendedor3"));
  EXPECT_EQ(cab->FieldByName(QStringLiteral("IDMOVRELAC"))->DisplayLabel, QStringLiteral("Pedido"));
  EXPECT_EQ(cab->FieldByName(QStringLiteral("PERCCOMISSAOVEN2"))->DisplayLabel, QStringLiteral("Comissão Vendedor2"));
  EXPECT_EQ(cab->FieldByName(QStringLiteral("CAMPOLIVRE2"))->DisplayLabel, QStringLiteral("Campo Livre 2"));

  TDataSet* itens = Modulo->TItmMov();
  S()->ConfiguraCamposTabelasPecuno(itens);
  TField* tb3 = itens->FieldByName(QStringLiteral("CODTB3PCN"));
  EXPECT_TRUE(tb3->Visible);
  EXPECT_TRUE(tb3->ReadOnly);
  EXPECT_EQ(tb3->DisplayLabel, QStringLiteral("Projeto"));
  EXPECT_FALSE(itens->FieldByName(QStringLiteral("CODTB1PCN"))->Visible);

  S()->FormataQuantidadePorUnidade();
  EXPECT_EQ(itens->FieldByName(QStringLiteral("QUANTIDADE"))->DisplayFormat, QStringLiteral("#,##0.000"));

  S()->FiltraItensMarcados();
  EXPECT_EQ(itens->RecordCount(), 1);
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 2);
  S()->SetFiltroItensMarcados(true);
  EXPECT_TRUE(S()->GetFiltroItensMarcados());
  EXPECT_TRUE(itens->Filtered());
  S()->SetFiltroItensMarcados(false);
  EXPECT_FALSE(itens->Filtered());
  EXPECT_TRUE(itens->Filter().isEmpty());
  EXPECT_EQ(itens->RecordCount(), 2);
}

// The nature of lowest code under the base nature, within the filter; natures kept by
// branch never come from another branch.
TEST_P(MovimentoServNaturezaDb, LocatesTheLowestMatchingNatureOfTheBranch)
{
  EXPECT_EQ(CodigoNatureza(12), QStringLiteral("5.102"));
  EXPECT_EQ(LocalizaNatureza(QString(), 12, 1), 12);
  EXPECT_EQ(LocalizaNatureza(QStringLiteral("IDNAT <> 12"), 12, 1), 10);
  EXPECT_EQ(LocalizaNatureza(QStringLiteral("IDNAT = 21"), 12, 1), 0);
  EXPECT_EQ(LocalizaNatureza(QString(), 99, 1), 0);
  EXPECT_TRUE(NaturezaAtendeFiltro(11, QStringLiteral("CODNAT LIKE '5.102%' OR IDNAT = 99")));
  EXPECT_FALSE(NaturezaAtendeFiltro(20, QStringLiteral("CODNAT LIKE '5.102%' OR IDNAT = 99")));
  EXPECT_FALSE(NaturezaAtendeFiltro(0, QString()));

  // natures per branch: 5.405 of branch 2 and 5.405.01 of branch 1
  Natureza(30, "5.405", "00", {{"CODFILIAL", 2}});
  Natureza(31, "5.405.01", "00", {{"CODFILIAL", 1}});
  Natureza(32, "5.949", "00", {{"CODFILIAL", 2}});
  Exec("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL) VALUES (1, 0)");
  LimpaParametrosGerais();
  ASSERT_TRUE(ParametrosGeraisAtuais()->NaturezaPorFilial());
  EXPECT_EQ(LocalizaNatureza(QString(), 30, 1), 31);
  EXPECT_EQ(LocalizaNatureza(QString(), 30, 2), 30);
  EXPECT_EQ(LocalizaNatureza(QString(), 32, 1), 0);
  EXPECT_EQ(LocalizaNatureza(QString(), 32, QVariant()), 0);
}

// The header's default nature: inside or outside the state by the collection state, always
// inside in Portugal, and never over a nature already set.
TEST_P(MovimentoServNaturezaDb, DefaultNatureByStatesCountryAndSetValue)
{
  Tipo(QStringLiteral("2.1.03"), {{"EDITANATIT", 0},
                                  {"USARCTRC", 2},
                                  {"EDICAONATUREZA", "E"},
                                  {"EDICAONATUREZA2", "N"},
                                  {"IDNAT", 12},
                                  {"IDNATFORAESTADO", 20}});
  TodosDireitos(QStringLiteral("2.1.03"));
  Exec("INSERT INTO TMOVTRANSP (CODCOLIGADA, IDMOV, CODETDCOLETA) VALUES (1, 10, 'MG')");
  Abre(QStringLiteral("2.1.03"));
  TDataSet* transp = Modulo->DataSet(mcTMovTransp);
  TTMV* tipo = S()->Tmv();
  ASSERT_NE(tipo, nullptr);

  // the second nature is not editable: no default
  EXPECT_FALSE(DefineNaturezaPadrao(QStringLiteral("IDNAT2"), QString(), tipo, transp, Modulo->TMov()));
  EXPECT_TRUE(Cab("IDNAT2")->IsNull());
  // collected in MG, branch in ES: outside the state
  EXPECT_TRUE(DefineNaturezaPadrao(QStringLiteral("IDNAT"), QString(), tipo, transp, Modulo->TMov()));
  EXPECT_EQ(Cab("IDNAT")->AsInteger(), 20);
  // a nature already set stays
  EXPECT_FALSE(DefineNaturezaPadrao(QStringLiteral("IDNAT"), QString(), tipo, transp, Modulo->TMov()));
  EXPECT_EQ(Cab("IDNAT")->AsInteger(), 20);
  // inside the state the lowest nature under 5.102 that the filter lets through
  Cab("IDNAT")->Clear();
  {
    struct TPortugal {
      TPortugal() { PlenorbQX()->SetPais(QStringLiteral("PTG")); }
      ~TPortugal() { PlenorbQX()->SetPais(QString()); }
    } portugal;
    ASSERT_TRUE(EhPortugal());
    EXPECT_TRUE(
        DefineNaturezaPadrao(QStringLiteral("IDNAT"), QStringLiteral("IDNAT <> 12"), tipo, transp, Modulo->TMov()));
    EXPECT_EQ(Cab("IDNAT")->AsInteger(), 10);
  }
  // a default the filter refuses sets nothing
  Cab("IDNAT")->Clear();
  EXPECT_FALSE(
      DefineNaturezaPadrao(QStringLiteral("IDNAT"), QStringLiteral("IDNAT = 21"), tipo, transp, Modulo->TMov()));
  EXPECT_TRUE(Cab("IDNAT")->IsNull());
  Modulo->TMov()->Cancel();
}

namespace {

// Tax rows: CODTRB, BASEDECALCULO, VALOR (null for a missing number).
void NatTributos(TClientDataSet& D, const QList<QVariantList>& Linhas)
{
  D.FieldDefs()->Add(QStringLiteral("CODTRB"), ftString, 10);
  D.FieldDefs()->Add(QStringLiteral("BASEDECALCULO"), ftFloat);
  D.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
  D.CreateDataSet();
  for (const QVariantList& l : Linhas)
    D.AppendRecord(l);
}

}  // namespace

// ICMS and IPI rows against what the nature declares, for the whole movement and per item,
// with each message.
TEST_P(MovimentoServNaturezaDb, TaxesAgreeWithTheNatureOfMovementAndItem)
{
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA, TIPOTRIBFISC) VALUES (1, 'IPI', 'N', 0, "
      "'2')");
  // fiscal natures: 40 ICMS "A" without IPI; 41 ICMS "C" with IPI "C"; 42 no ICMS, IPI "S";
  // 43 the same as 40 with an incomplete code
  Natureza(40, "5.101.01", "00", {{"FISCAL", 1}, {"TIPONATICMS", "A"}, {"TIPOIPI", "S"}});
  Natureza(41, "5.101.02", "00", {{"FISCAL", 1}, {"TIPONATICMS", "C"}, {"TIPOIPI", "C"}});
  Natureza(42, "5.101.03", "00", {{"FISCAL", 1}, {"TIPONATICMS", "Z"}, {"TIPOIPI", "S"}});
  Natureza(43, "5.101", "00", {{"FISCAL", 1}, {"TIPONATICMS", "A"}, {"TIPOIPI", "S"}});
  Natureza(44, "5.101.04", "00", {{"FISCAL", 0}, {"TIPONATICMS", "A"}, {"TIPOIPI", "C"}});
  Tipo(QStringLiteral("2.2.01"), {{"EDITANATIT", 0}});
  Tipo(QStringLiteral("2.2.02"), {{"EDITANATIT", 2}});
  LimpaParametrosGerais();

  TClientDataSet cab;
  cab.FieldDefs()->Add(QStringLiteral("CODTMV"), ftString, 10);
  cab.FieldDefs()->Add(QStringLiteral("CODFILIAL"), ftInteger);
  cab.CreateDataSet();
  cab.AppendRecord({QStringLiteral("2.2.01"), 1});

  const QString mov = QStringLiteral("Tributos do Movimento incompatíveis com a definição da Natureza.");
  const QVariant nulo;
  const struct {
    int IdNat;
    QList<QVariantList> Mov, Itens;
    bool Falha;
  } casosMov[] = {
      {40, {{"ICMS", 100.0, 17.0}}, {}, false},
      {40, {{"ICMS", 100.0, 0.0}}, {}, true},  // kind "A" wants the value
      {40, {{"COFINS", 100.0, 7.6}}, {}, true},  // ICMS called for, none found
      {43, {{"COFINS", 100.0, 7.6}}, {}, false},  // incomplete code: not checked
      {44, {}, {}, false},  // not a fiscal nature
      {41, {{"ICMS", 10.0, nulo}}, {}, true},  // kind "C" passes without value, but IPI is called for
      {41, {{"ICMS", 10.0, nulo}}, {{"IPI", 50.0, 5.0}}, false},  // the items' IPI counts
      {41, {{"ICMS", 10.0, 1.0}}, {{"IPI", 0.0, 5.0}}, true},  // IPI "C" wants the base
      {42, {}, {}, false},
  };
  for (const auto& c : casosMov) {
    SCOPED_TRACE(c.IdNat);
    TClientDataSet trbMov, trbItens;
    NatTributos(trbMov, c.Mov);
    NatTributos(trbItens, c.Itens);
    const QString erro = Erro([&] { VerificaNaturezaTributosMov(c.IdNat, &cab, &trbMov, &trbItens); });
    EXPECT_EQ(erro, c.Falha ? mov : QString());
  }
  // a type with natures per item skips the movement check
  cab.Edit();
  cab.FieldByName(QStringLiteral("CODTMV"))->SetAsString(QStringLiteral("2.2.02"));
  cab.Post();
  {
    TClientDataSet trbMov, trbItens;
    NatTributos(trbMov, {});
    NatTributos(trbItens, {});
    EXPECT_EQ(Erro([&] { VerificaNaturezaTributosMov(40, &cab, &trbMov, &trbItens); }), QString());
  }

  const QString item = QStringLiteral("Item 3:\r\nTributos do Item incompatíveis com a definição da Natureza.");
  const struct {
    int IdNat;
    QList<QVariantList> Itens, Mov;
    QString Mensagem;
  } casosItem[] = {
      {40, {{"ICMS", 100.0, 17.0}}, {}, QString()},
      {40, {{"ICMS", 100.0, nulo}}, {}, item},  // "A" wants the value
      {40, {}, {{"ICMS", 100.0, 17.0}}, QString()},  // the movement's ICMS serves
      {40, {}, {{"ICMS", 100.0, 0.0}}, mov},  // ... when it agrees
      {42, {{"IPI", 100.0, 10.0}}, {}, item},  // IPI found though not called for
      {41, {{"ICMS", 0.0, 0.0}, {"IPI", 10.0, 1.0}}, {}, item},  // "C" passes empty, but ICMS is missing
      {41, {{"ICMS", 5.0, 0.0}, {"IPI", 10.0, 1.0}}, {}, QString()},
  };
  for (const auto& c : casosItem) {
    SCOPED_TRACE(c.IdNat);
    TClientDataSet itm, trbItens, trbMov;
    itm.FieldDefs()->Add(QStringLiteral("IDNAT"), ftInteger);
    itm.FieldDefs()->Add(QStringLiteral("NUMEROSEQUENCIAL"), ftInteger);
    itm.CreateDataSet();
    itm.AppendRecord({c.IdNat, 3});
    NatTributos(trbItens, c.Itens);
    NatTributos(trbMov, c.Mov);
    EXPECT_EQ(Erro([&] { VerificaNaturezaTributosItem(QStringLiteral("2.2.02"), &itm, &trbItens, &trbMov); }),
              c.Mensagem);
    // the type without natures per item checks nothing per item
    EXPECT_EQ(Erro([&] { VerificaNaturezaTributosItem(QStringLiteral("2.2.01"), &itm, &trbItens, &trbMov); }),
              QString());
  }
}

QX_INSTANTIATE_DB_TEST(MovimentoServNaturezaDb);

}  // namespace
