#include "MovServiceFixture.h"
#include "MDDadosApp.h"
#include "MDFinanceiro.h"
#include "MDParametros.h"
#include "core/Exception.h"

namespace {

using movfixture::TdmMovimentoTeste;

class MovServiceDb : public MovServiceSession {
protected:
  void SetUp() override
  {
    MovServiceSession::SetUp();
    Modulo = std::make_unique<TdmMovimentoTeste>();
  }
  void TearDown() override
  {
    Modulo.reset();
    MovServiceSession::TearDown();
  }
  // The rights of the session's user on a type (columns of TUSRTMV set to 1).
  void Direitos(const QString& CodTmv, const QStringList& Colunas)
  {
    QStringList sets;
    for (const QString& c : Colunas)
      sets << c + QStringLiteral(" = 1");
    Exec("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO) VALUES (1, :1, 'ANA')", {CodTmv});
    if (!sets.isEmpty())
      Exec(QStringLiteral("UPDATE TUSRTMV SET %1 WHERE CODTMV = :1").arg(sets.join(u',')), {CodTmv});
  }
  // A new header of the type, as the movement service starts one.
  void NovoCabecalho(const QString& CodTmv, quint8 Modo = 0)
  {
    Modulo->SetModoOperacao(Modo);
    Modulo->Servico()->DefineTipoMovimento(CodTmv, 1);
    Modulo->TMov()->Insert();
  }
  std::unique_ptr<TdmMovimentoTeste> Modulo;
};

// The required, read-only and visible flags (-1: not asked) and the label of one field.
struct CasoCampo {
  const char* Descricao;
  QMap<QString, QVariant> Tipo;
  const char* Campo;
  int R, RO, V;
};

TEST_P(MovServiceDb, HeaderFlagsFollowTheTypeColumns)
{
  const auto s = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
  const CasoCampo casos[] = {
      {"nature not edited", {{"EDICAONATUREZA", s("N")}}, "IDNAT", 0, -1, 0},
      {"nature shown", {{"EDICAONATUREZA", s("M")}}, "IDNAT", 1, 1, 1},
      {"nature edited", {{"EDICAONATUREZA", s("E")}}, "IDNAT", 1, 0, 1},
      {"extra date optional", {{"EDICAODIGIT", s("O")}}, "DATAEXTRA1", 0, 0, 1},
      {"extra date obligatory", {{"EDICAODIGIT", s("E")}}, "DATAEXTRA1", 1, 0, 1},
      {"extra date shown", {{"EDICAODIGIT", s("M")}}, "DATAEXTRA1", 1, 1, 1},
      {"extra date not edited", {{"EDICAODIGIT", s("N")}}, "DATAEXTRA1", 0, 0, 0},
      {"seller obligatory", {{"EDICAOVEN1", s("G")}}, "CODVEN1", 1, 0, 1},
      {"seller edited", {{"EDICAOVEN1", s("E")}}, "CODVEN1", 0, 0, 1},
      {"seller not edited", {{"EDICAOVEN1", s("N")}}, "CODVEN1", 0, 0, 0},
      {"login seller", {{"EDICAOVEN1", s("N")}, {"NUMEROVERSAOTMOV", 3}}, "CODVEN1", 0, 1, 1},
      {"login seller's commission", {{"EDICAOCOMISVEN1", s("E")}, {"NUMEROVERSAOTMOV", 3}}, "PERCCOMISSAO", -1, 1, 1},
      {"transfer not billed: destination cost centre", {{"FATURA", 0}}, "CODCCUSTODESTINO", 1, -1, 1},
      {"transfer not billed: no party", {{"FATURA", 0}, {"TIPODESTIN", s("C")}}, "CODCFO", 0, -1, 0},
      {"transfer billed: party", {{"FATURA", 1}}, "CODCFO", 1, -1, 0},
      {"transfer billed to branches", {{"FATURA", 1}, {"TIPOTRANSFFAT", 1}}, "CODFILIALDESTINO", 1, 0, -1},
      {"transfer billed to cost centres", {{"FATURA", 1}, {"TIPOTRANSFFAT", 2}}, "CODFILIALDESTINO", 1, 1, -1},
      {"sale: customer", {{"TIPODESTIN", s("C")}}, "CODCFO", 1, -1, 1},
      {"company itself: no party", {{"TIPODESTIN", s("E")}}, "CODCFO", 0, -1, 0},
      {"payment condition", {{"EDICAOCONDPGTO", s("E")}}, "CODCPG", 1, 0, 1},
      {"payment forms without financial module",
       {{"EDICAOCONDPGTO", s("E")}, {"EDITARFORMAPAGAMENTO", 1}},
       "CODCPG",
       0,
       0,
       1},
      {"second number not used", {{"SEGNUMSEQUENCIAL", s("N")}}, "SEGUNDONUMERO", 0, 1, 0},
      {"second number typed", {{"SEGNUMSEQUENCIAL", s("E")}}, "SEGUNDONUMERO", 1, 0, 1},
      {"second number general", {{"SEGNUMSEQUENCIAL", s("G")}}, "SEGUNDONUMERO", 1, 1, 1},
      {"customised numbering", {{"EDICAONUMEROMOV", s("P")}}, "NUMEROMOV", 0, 1, -1},
      {"numbering edited", {{"EDICAONUMEROMOV", s("E")}}, "NUMEROMOV", 1, 0, -1},
      {"always CIF", {{"INFORMACIFFOB", 2}}, "FRETECIFOUFOB", 0, 1, 1},
      {"CIF/FOB asked", {{"INFORMACIFFOB", 1}}, "FRETECIFOUFOB", 1, 0, 1},
      {"delivery term", {{"EDICAOPRAZOENTREGA", 1}, {"EDICAOENTREGA", s("E")}}, "PRAZOENTREGA", 1, -1, 1},
      {"delivery term shown date", {{"EDICAOPRAZOENTREGA", 1}, {"EDICAOENTREGA", s("M")}}, "PRAZOENTREGA", 0, -1, 0},
      {"advance controlled", {{"USARADIANTAMENTO", s("C")}}, "VALORADIANTAMENTO", -1, 0, 1},
      {"advance not controlled", {{"USARADIANTAMENTO", s("N")}}, "VALORADIANTAMENTO", -1, 0, 0},
      {"document type of an outgoing type", {{"GERAESCRITURACAO", 1}}, "CODTDO", 1, 1, 1},
      {"delivery contact", {{"USACONTATO", 1}}, "IDCONTATOCOBRANCA", -1, -1, 0},
      {"both contacts", {{"USACONTATO", 3}}, "IDCONTATOCOBRANCA", -1, -1, 1},
      {"volumes shown: goods value shown", {{"EDICAOMARCAVOL", 1}}, "VALORMERCADORIAS", -1, -1, 1},
      {"no volumes: goods value hidden", {}, "VALORMERCADORIAS", -1, -1, 0},
      {"cost centre shown", {{"EDITACCUSTO", s("2")}, {"OBRIGACCUSTOMOV", 1}}, "CODCCUSTO", 1, 1, 1},
  };
  int n = 0;
  for (const CasoCampo& c : casos) {
    ++n;
    // "3.2" types for the transfer cases, "2.2" (outgoing) for the others
    const bool transferencia = QString::fromLatin1(c.Descricao).startsWith(QLatin1String("transfer"));
    const QString codigo = QStringLiteral("%1.%2").arg(transferencia ? "3.2" : "2.2").arg(n, 2, 10, QChar(u'0'));
    QMap<QString, QVariant> tipo;
    for (auto it = c.Tipo.cbegin(); it != c.Tipo.cend(); ++it)
      tipo.insert(it.key(), it.value());
    Tipo(codigo, tipo);
    // one module for every case: each type replaces the flags of the one before
    Modulo->Servico()->DefineTipoMovimento(codigo, 1);
    const TField* f = Modulo->Cab(c.Campo);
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

// Every flag and label of both datasets, field by field.
QStringList MovServiceRetrato(TDataSet* DataSet)
{
  QStringList r;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    const TField* f = DataSet->Fields(i);
    r << QStringLiteral("%1 R%2 RO%3 V%4 %5")
             .arg(f->FieldName)
             .arg(int(f->Required))
             .arg(int(f->ReadOnly))
             .arg(int(f->Visible))
             .arg(f->DisplayLabel);
  }
  return r;
}

TEST_P(MovServiceDb, TypeChangeLeavesNoTraceOfThePreviousType)
{
  const auto s = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
  Tipo(QStringLiteral("2.2.01"), {{"EDICAONATUREZA", s("M")},
                                  {"EDICAODIGIT", s("M")},
                                  {"EDICAOVEN1", s("G")},
                                  {"EDICAOVEN2", s("M")},
                                  {"EDICAOCOMISVEN2", s("M")},
                                  {"SEGNUMSEQUENCIAL", s("G")},
                                  {"USAHORARIOEMISSAO", 1},
                                  {"USASUBSERIE", 1},
                                  {"INFORMACIFFOB", 1},
                                  {"USACONTATO", 3},
                                  {"EDICAOSAIDA", s("M")},
                                  {"USAHORASAIDA", 2},
                                  {"EDICAOTB1FATMOV", 2},
                                  {"OBRIGATB1FATMOV", 1},
                                  {"USACAMPOLIVMOV1", 1},
                                  {"NOMECAMPOLIVMOV1", s("Lote")},
                                  {"OBRIGACCUSTOMOV", 1},
                                  {"EDITACCUSTO", s("2")},
                                  {"EDICAOREPR", s("G")},
                                  {"EDICAOCOMISREPR", s("M")},
                                  {"TIPOREMESSA", 1},
                                  {"EDITADTENTREGAIT", 1},
                                  {"EDITACCUSTOIT", s("2")},
                                  {"OBRIGACCUSTOITMMOV", 1},
                                  {"EDICAOREPRIT", s("M")},
                                  {"EDICAOCOMISREPRIT", s("E")},
                                  {"EDITACNT", 3},
                                  {"USACAMPOLIVREIT", 1},
                                  {"USAMENSAGEMIT", 1},
                                  {"CADASTRAUNID", 1},
                                  {"USARADIANTAMENTO", s("A")},
                                  {"EDICAOPRECO", s("M")},
                                  {"EDICAOLOCALESTOQUE", s("E")},
                                  {"EDICAOLOCALSAIDA", s("M")},
                                  {"EDICAOCONDPGTO", s("E")},
                                  {"EDICAOTB2FATIT", 1},
                                  {"OBRIGATB2FATIT", 1},
                                  {"GERAESCRITURACAO", 1}});
  Tipo(QStringLiteral("2.2.02"));

  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  const QStringList primeiro = MovServiceRetrato(Modulo->TMov());
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  TdmMovimentoTeste novo;
  novo.Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  EXPECT_EQ(MovServiceRetrato(Modulo->TMov()), MovServiceRetrato(novo.TMov()));
  EXPECT_EQ(MovServiceRetrato(Modulo->TItmMov()), MovServiceRetrato(novo.TItmMov()));
  // the first type did change them
  EXPECT_NE(primeiro, MovServiceRetrato(novo.TMov()));
}

TEST_P(MovServiceDb, ValuePairsKeepTheirReadOnlyFlagsWhileTheirSwitchIsOff)
{
  const auto s = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
  Tipo(QStringLiteral("2.2.01"), {{"EDICAOFRETE", 1},
                                  {"TIPOFRETE", s("V")},
                                  {"EDICAODESCMOV", 1},
                                  {"TIPODESCMOV", s("P")},
                                  {"USADESCIT", 1},
                                  {"DESCITAFETAMOV", 1}});
  Tipo(QStringLiteral("2.2.02"));
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_TRUE(Modulo->Cab("PERCENTUALFRETE")->ReadOnly);
  EXPECT_FALSE(Modulo->Cab("VALORFRETE")->ReadOnly);
  EXPECT_TRUE(Modulo->Cab("VALORFRETE")->Visible);
  // discounts of the items affect the header's: both read-only
  EXPECT_TRUE(Modulo->Cab("PERCENTUALDESC")->ReadOnly);
  EXPECT_TRUE(Modulo->Cab("VALORDESC")->ReadOnly);

  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  EXPECT_TRUE(Modulo->Cab("PERCENTUALFRETE")->ReadOnly);
  EXPECT_FALSE(Modulo->Cab("VALORFRETE")->ReadOnly);
  EXPECT_FALSE(Modulo->Cab("PERCENTUALFRETE")->Visible);
  EXPECT_FALSE(Modulo->Cab("VALORFRETE")->Visible);
  EXPECT_TRUE(Modulo->Cab("VALORDESC")->ReadOnly);
}

TEST_P(MovServiceDb, OptionalTablesFollowTheirUseAndLabels)
{
  Tipo(QStringLiteral("2.2.01"), {{"EDICAOTB2FATMOV", 1},
                                  {"OBRIGATB2FATMOV", 1},
                                  {"EDICAOTB1FATMOV", 2},
                                  {"OBRIGATB1FATMOV", 1},
                                  {"USACAMPOLIVMOV2", 1},
                                  {"NOMECAMPOLIVMOV2", "Bloco"},
                                  {"NOMECAMPOLIVMOV3", "Chapa"},
                                  {"LABELNUMPEDCF", "Pedido do cliente"}});
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_TRUE(Modulo->Cab("CODTB2FAT")->Required);
  EXPECT_TRUE(Modulo->Cab("CODTB2FAT")->Visible);
  EXPECT_TRUE(Modulo->Cab("CODTB1FAT")->ReadOnly);
  EXPECT_TRUE(Modulo->Cab("DESCRICAOTTB1")->ReadOnly);
  EXPECT_EQ(Modulo->Cab("CODTB2FAT")->DisplayLabel, QStringLiteral("Classe"));
  EXPECT_EQ(Modulo->Cab("DESCRICAOTTB2")->DisplayLabel, QStringLiteral("Classe - Descrição"));
  EXPECT_EQ(Modulo->Cab("CAMPOLIVRE2")->DisplayLabel, QStringLiteral("Bloco"));
  // a name without the switch on is not used
  EXPECT_EQ(Modulo->Cab("CAMPOLIVRE3")->DisplayLabel, QStringLiteral("Campo Livre 3"));
  EXPECT_EQ(Modulo->Cab("NORDEM")->DisplayLabel, QStringLiteral("Pedido do cliente"));
  EXPECT_EQ(Modulo->Cab("DATASAIDA")->DisplayLabel, QStringLiteral("Data de Saída "));
  EXPECT_EQ(Modulo->Cab("PERCCOMISSAOVEN2")->DisplayLabel, QStringLiteral("Comissão Vendedor2"));

  // table 2 used in items only: hidden and never required on the header
  Exec("UPDATE zPAR SET USATABESTOQUE2 = 2 WHERE CODCOLIGADA = 1");
  LimpaCachesModulo();
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_FALSE(Modulo->Cab("CODTB2FAT")->Required);
  EXPECT_FALSE(Modulo->Cab("CODTB2FAT")->Visible);
}

TEST_P(MovServiceDb, PaymentFormsHideThePaymentCondition)
{
  struct Restaura {
    ~Restaura()
    {
      IntegracoesColigada = nullptr;
      LimpaCachesModulo();
    }
  } restaura;
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxPecuno = true;
    return i;
  };
  LimpaCachesModulo();
  Tipo(QStringLiteral("2.2.01"), {{"EDICAOCONDPGTO", "E"}, {"EDITARFORMAPAGAMENTO", 1}});
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_FALSE(Modulo->Cab("CODCPG")->Visible);
  EXPECT_FALSE(Modulo->Cab("CODCPG")->Required);
}

TEST_P(MovServiceDb, InactiveServiceSkipsLocationAndItemRules)
{
  Tipo(QStringLiteral("2.2.01"), {{"USARADIANTAMENTO", "C"}, {"EDITADTENTREGAIT", 0}});
  Modulo->Servico()->SetAtivo(false);
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  // still as the fields were created
  EXPECT_TRUE(Modulo->Item("DATAENTREGA")->Visible);
  EXPECT_FALSE(Modulo->Cab("CODLOC")->Required);
  Modulo->Servico()->SetAtivo(true);
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_FALSE(Modulo->Item("DATAENTREGA")->Visible);
  EXPECT_TRUE(Modulo->Cab("CODLOC")->Required);
  EXPECT_TRUE(Modulo->Cab("CODLOC")->Visible);
}

TEST_P(MovServiceDb, MissingTypeColumnStopsTheRuleWithTheCacheError)
{
  // a type without a column of the rules
  Db->Execute(QStringLiteral("ALTER TABLE TTMV DROP COLUMN EDICAONATUREZA"), {});
  Tipo(QStringLiteral("2.2.02"));
  const QString erro = Erro([&] { Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1); });
  EXPECT_TRUE(erro.contains(QStringLiteral("EDICAONATUREZA"))) << erro.toStdString();
  // the fields handled before it keep their new flags
  EXPECT_TRUE(Modulo->Cab("NUMEROMOV")->Required);
}

QX_INSTANTIATE_DB_TEST(MovServiceDb);

}  // namespace
