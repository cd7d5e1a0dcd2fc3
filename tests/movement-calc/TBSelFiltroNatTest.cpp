// The natures a movement may take: the condition for its first and second nature and for
// its items, by the counterpart's state, with per-branch and global natures, by the
// transport addressee, for fiscal-coupon types, and the save-time checks.
#include "NaturezaFixture.h"
#include "TBSelFiltroNat.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"

namespace {

class SelFiltroNatDb : public NaturezaSession {
protected:
  void SetUp() override
  {
    NaturezaSession::SetUp();
    Exercicio(7, 1, QDate(2026, 1, 1), QDate(2026, 12, 31));
    Exercicio(8, QVariant(), QDate(2026, 1, 1), QDate(2026, 12, 31));
    for (const char* f : {"C_ES", "C_SP", "C_EX"})
      Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CODTCF, CONTRIBUINTE, "
                          "CODETD) VALUES (1, :1, :2, 1, 'T1', 1, :3)"),
           {QString::fromLatin1(f), QString::fromLatin1(f), QString::fromLatin1(f + 2)});
    Movimento = Dados({"CODCOLIGADA", "CODTMV", "IDNAT", "IDNAT2", "CODFILIAL", "CODCFO", "CODCOLCFO", "CODCFONATUREZA",
                       "CODCOLCFONATUREZA", "CODFILIALDESTINO", "CODFILIALENTREGA"});
    Item = Dados({"IDNAT", "IDPRD", "NUMEROSEQUENCIAL", "TRIBUTACAOECF", "CODTB1FAT"});
    Transporte = Dados({"CODCOLIGADA", "TIPODESTINATARIO", "DESTINATARIOCODCFO", "DESTINATARIOCODCOLCFO",
                        "DESTINATARIOFILIAL", "CODETDCOLETA", "CODETDENTREGA", "CODMUNICIPIOENTREGA"});
    Item->Append();
    Item->FieldByName(QStringLiteral("NUMEROSEQUENCIAL"))->SetAsInteger(1);
    Item->Post();
    Transporte->Append();
    Transporte->Post();
  }
  void TearDown() override
  {
    Movimento.reset();
    Item.reset();
    Transporte.reset();
    NaturezaSession::TearDown();
  }
  static std::unique_ptr<TClientDataSet> Dados(std::initializer_list<const char*> Campos)
  {
    auto d = std::make_unique<TClientDataSet>();
    for (const char* c : Campos)
      d->FieldDefs()->Add(QString::fromLatin1(c), ftString, 25);
    d->CreateDataSet();
    return d;
  }
  // The header of an exit of branch 1 to customer Cfo, with its natures.
  void Cabecalho(const QString& Cfo, const QVariant& IdNat = {}, const QVariant& IdNat2 = {},
                 const QString& Tipo = QStringLiteral("2.2.01"))
  {
    Movimento->EmptyDataSet();
    Movimento->Append();
    const QVariantList v{1, Tipo, IdNat, IdNat2, 1, Cfo, 1};
    const char* c[] = {"CODCOLIGADA", "CODTMV", "IDNAT", "IDNAT2", "CODFILIAL", "CODCFO", "CODCOLCFO"};
    for (int i = 0; i < v.size(); ++i)
      Movimento->FieldByName(QString::fromLatin1(c[i]))->SetValue(v[i]);
    Movimento->Post();
  }
  // Type 2.2.01 with its nature options.
  TTMV* Tipo(const QMap<QString, QVariant>& Opcoes, const QString& Codigo = QStringLiteral("2.2.01"))
  {
    Exec(QStringLiteral("DELETE FROM TTMV WHERE CODTMV = :1"), {Codigo});
    Exec(QStringLiteral("DELETE FROM TITMTMV WHERE CODTMV = :1"), {Codigo});
    Exec(QStringLiteral("DELETE FROM TTMVEXT WHERE CODTMV = :1"), {Codigo});
    InsereTipo(1, Codigo, Opcoes);
    LimpaCachesModulo();
    return CacheTMV()->GetTMV(Codigo);
  }
  // Exits inside the state, to another state and abroad, with a group nature, of branch 1
  // in year 7 or, global, in year 8.
  void Naturezas(bool Global)
  {
    const QVariant filial = Global ? QVariant() : QVariant(1);
    const int ano = Global ? 8 : 7;
    Natureza(10, QStringLiteral("5.102.01"), filial, ano);
    Natureza(11, QStringLiteral("6.102.01"), filial, ano);
    Natureza(12, QStringLiteral("7.102.01"), filial, ano);
    Natureza(13, QStringLiteral("5.102"), filial, ano);
    Natureza(14, QStringLiteral("5.102.02"), filial, ano);
  }
  TSelecFiltroNat Seletor() { return TSelecFiltroNat(Movimento.get(), Item.get(), Transporte.get()); }

  std::unique_ptr<TClientDataSet> Movimento, Item, Transporte;
};

// Without the rules: the first digit by the counterpart's state and the type's kind, and
// codes of the mask's length.
TEST_P(SelFiltroNatDb, WithoutRulesTheCodePrefixFollowsTheCounterpart)
{
  const QString nivel = QStringLiteral(" AND CODNAT LIKE '________'");
  const struct {
    int Global;
    const char* Cfo;
    const char* Nota;
    const char* Condicao;
  } casos[] = {
      {0, "C_SP", "S", "CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND CODNAT LIKE '6%'"},
      {0, "C_ES", "S", "CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND CODNAT LIKE '5%'"},
      {0, "C_EX", "S", "CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND CODNAT LIKE '7%'"},
      {0, "C_SP", "E", "CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND CODNAT LIKE '2%'"},
      {0, "NAO", "E", "CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND CODNAT LIKE '3%'"},
      {0, "C_ES", "", "CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7"},
      {1, "C_SP", "S", "(CODCOLIGADA = 1) AND ID_EXERCICIO = 8 AND CODNAT LIKE '6%'"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Cfo);
    Parametros(c.Global);
    ExercicioNatureza()->Limpa();
    TTMV* t =
        Tipo({{QStringLiteral("EDITANATIT"), 0}, {QStringLiteral("TIPONATUREZANOTA"), QString::fromLatin1(c.Nota)}});
    Cabecalho(QString::fromLatin1(c.Cfo));
    TSelecFiltroNat s = Seletor();
    s.Inicializa(1, true, t, QStringLiteral("ES"));
    EXPECT_EQ(s.SelecionaNatureza(2, QString()), QString::fromLatin1(c.Condicao) + nivel);
    EXPECT_FALSE(s.EncontrouNaturezas());
  }
}

// With the rules: the first nature by the counterpart in the branch's state, in another
// national state and abroad, per branch and global; the group nature above the one chosen
// comes along.
TEST_P(SelFiltroNatDb, FirstNatureByTheCounterpartsState)
{
  const struct {
    int Global;
    const char* Cfo;
    const char* Condicao;
    int Escolhida;
  } casos[] = {
      {0, "C_ES", "CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND (IDNAT=13 OR IDNAT=10 OR IDNAT=14)", 0},
      {0, "C_SP", "CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND (IDNAT=11)", 11},
      {0, "C_EX", "CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND (IDNAT=12)", 12},
      {1, "C_SP", "(CODCOLIGADA = 1) AND ID_EXERCICIO = 8 AND (IDNAT=11)", 11},
      {1, "C_EX", "(CODCOLIGADA = 1) AND ID_EXERCICIO = 8 AND (IDNAT=12)", 12},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Cfo);
    Exec(QStringLiteral("DELETE FROM DNATUREZA"));
    Parametros(c.Global);
    ExercicioNatureza()->Limpa();
    Naturezas(c.Global == 1);
    TTMV* t = Tipo({{QStringLiteral("EDITANATIT"), 2}, {QStringLiteral("EDICAONATUREZA"), QStringLiteral("E")}});
    Cabecalho(QString::fromLatin1(c.Cfo));
    TSelecFiltroNat s = Seletor();
    s.Inicializa(1, true, t, QStringLiteral("ES"));
    EXPECT_EQ(s.SelecionaNatureza(2, QString()), QString::fromLatin1(c.Condicao));
    EXPECT_EQ(s.IdNatSelecionada, c.Escolhida);
  }
}

// The item takes the header's nature when it is at the last level, the natures below it
// when it is a group; a fiscal-coupon type takes the natures of the item's taxation.
TEST_P(SelFiltroNatDb, ItemConditionFollowsTheHeader)
{
  Naturezas(false);
  TTMV* t = Tipo({{QStringLiteral("EDITANATIT"), 2}, {QStringLiteral("EDICAONATUREZA"), QStringLiteral("E")}});
  const QString ano = QStringLiteral("CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND ");
  Cabecalho(QStringLiteral("C_ES"), 10);
  TSelecFiltroNat s = Seletor();
  s.Inicializa(1, true, t, QStringLiteral("ES"));
  EXPECT_EQ(s.SelecionaNatureza(1, QString()), ano + QStringLiteral("(IDNAT=10)"));
  EXPECT_EQ(s.IdNatSelecionada, 10);
  Cabecalho(QStringLiteral("C_ES"), 13);
  EXPECT_EQ(s.SelecionaNatureza(1, QString()), ano + QStringLiteral("(IDNAT=10 OR IDNAT=14)"));
  EXPECT_EQ(s.IdNatSelecionada, 0);

  t = Tipo({{QStringLiteral("EDITANATIT"), 2}, {QStringLiteral("EMITECUPOMFISCAL"), 1}});
  s.Inicializa(1, true, t, QStringLiteral("ES"));
  Item->Edit();
  Item->FieldByName(QStringLiteral("TRIBUTACAOECF"))->SetAsString(QStringLiteral("T18"));
  Item->Post();
  EXPECT_EQ(s.SelecionaNatureza(1, QString()), ano + QStringLiteral("IDNAT = 0"));
  Exec(QStringLiteral("INSERT INTO TTRIBUTACAOECFNAT (CODCOLIGADA, TRIBUTACAOECF, IDNAT) VALUES (1, 'T18', 14)"));
  Exec(QStringLiteral("INSERT INTO TTRIBUTACAOECFNAT (CODCOLIGADA, TRIBUTACAOECF, IDNAT) VALUES (1, 'T18', 10)"));
  Exec(QStringLiteral("INSERT INTO TTRIBUTACAOECFNAT (CODCOLIGADA, TRIBUTACAOECF, IDNAT) VALUES (1, 'T7', 11)"));
  EXPECT_EQ(s.SelecionaNatureza(1, QString()), ano + QStringLiteral("((IDNAT=10) OR (IDNAT=14))"));
}

// A header nature that no longer fits: the siblings of the current nature are searched
// first; finding none, the nature is cleared and every nature that fits is offered.
TEST_P(SelFiltroNatDb, HeaderSearchThatFindsNothingFirst)
{
  Naturezas(false);
  TTMV* t = Tipo({{QStringLiteral("EDITANATIT"), 1}, {QStringLiteral("EDICAONATUREZA"), QStringLiteral("E")}});
  Cabecalho(QStringLiteral("C_ES"), 10);
  TSelecFiltroNat s = Seletor();
  s.Inicializa(1, true, t, QStringLiteral("ES"));
  const QString ano = QStringLiteral("CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND ");
  // siblings of 5.102.01
  EXPECT_EQ(s.SelecionaNatureza(2, QString()), ano + QStringLiteral("(IDNAT=10 OR IDNAT=14)"));
  Movimento->Edit();
  Movimento->FieldByName(QStringLiteral("IDNAT"))->SetAsInteger(11);
  EXPECT_EQ(s.SelecionaNatureza(2, QString()), ano + QStringLiteral("(IDNAT=10 OR IDNAT=14)"));
  EXPECT_TRUE(Movimento->FieldByName(QStringLiteral("IDNAT"))->IsNull());
  Movimento->Cancel();
  // nothing fits at all
  Exec(QStringLiteral("UPDATE DNATUREZA SET TIPOMOVIMENTO = 'E'"));
  EXPECT_EQ(s.SelecionaNatureza(2, QString()), ano + QStringLiteral("IDNAT = 0"));
}

// At save: an inactive nature is refused even on an old movement, a second nature that
// does not fit is refused, an item without nature is refused where the type asks one.
TEST_P(SelFiltroNatDb, SaveValidation)
{
  Naturezas(false);
  TTMV* t = Tipo({{QStringLiteral("EDITANATIT"), 2},
                  {QStringLiteral("EDICAONATUREZA"), QStringLiteral("E")},
                  {QStringLiteral("EDICAONATUREZA2"), QStringLiteral("M")}});
  Cabecalho(QStringLiteral("C_ES"), 10);
  TSelecFiltroNat s = Seletor();
  s.Inicializa(1, true, t, QStringLiteral("ES"));
  EXPECT_EQ(Erro([&] { s.ValidaNaturezasMovimento(); }), QString());
  Exec(QStringLiteral("UPDATE DNATUREZA SET ATIVO = 0 WHERE IDNAT = 10"));
  EXPECT_EQ(Erro([&] { s.ValidaNaturezasMovimento(); }), QStringLiteral("Natureza do movimento inválida!"));
  Exec(QStringLiteral("UPDATE DNATUREZA SET ATIVO = 1 WHERE IDNAT = 10"));
  Cabecalho(QStringLiteral("C_ES"), 10, 12);
  EXPECT_EQ(Erro([&] { s.ValidaNaturezasMovimento(); }), QStringLiteral("Segunda natureza do movimento inválida!"));
  Cabecalho(QStringLiteral("C_ES"), 10, 14);
  EXPECT_EQ(Erro([&] { s.ValidaNaturezasMovimento(); }), QString());

  // the item
  Cabecalho(QStringLiteral("C_ES"), 10);
  EXPECT_FALSE(s.NaturezaItemValida());
  EXPECT_EQ(Erro([&] { s.ValidaNaturezaItem(); }), QStringLiteral("Natureza do item de movimento 1 inválida!"));
  Item->Edit();
  Item->FieldByName(QStringLiteral("IDNAT"))->SetAsInteger(14);
  Item->Post();
  EXPECT_FALSE(s.NaturezaItemValida());  // the header's nature is 10
  Item->Edit();
  Item->FieldByName(QStringLiteral("IDNAT"))->SetAsInteger(10);
  Item->Post();
  EXPECT_TRUE(s.NaturezaItemValida());
  Item->Edit();
  Item->FieldByName(QStringLiteral("IDNAT"))->Clear();
  Item->Post();
  s.Inicializa(1, true,
               Tipo({{QStringLiteral("EDITANATIT"), 1}, {QStringLiteral("EDICAONATUREZA"), QStringLiteral("E")}}),
               QStringLiteral("ES"));
  EXPECT_TRUE(s.NaturezaItemValida());
}

// The counterpart: a transfer's destination branch (or the delivery branch of a "3" type
// that edits it), the nature's own customer, and the transport addressee with delivery
// rules; a party that is not found leaves nothing of the previous one.
TEST_P(SelFiltroNatDb, CounterpartAndTransport)
{
  TTMV* t = Tipo({{QStringLiteral("EDITANATIT"), 1}, {QStringLiteral("EDITACFOORIGEMDESTINO"), 1}});
  Cabecalho(QStringLiteral("C_ES"));
  TSelecFiltroNat s = Seletor();
  s.Inicializa(1, false, t, QStringLiteral("ES"));
  Movimento->Edit();
  Movimento->FieldByName(QStringLiteral("CODFILIALDESTINO"))->SetAsInteger(2);
  Movimento->FieldByName(QStringLiteral("CODFILIALENTREGA"))->SetAsInteger(1);
  Movimento->Post();
  s.CarregaDadosCliente();
  TDadosCliente* c = s.DadosCliente();
  EXPECT_FALSE(c->ModoCliente);
  EXPECT_EQ(c->Codigo, QStringLiteral("2"));
  EXPECT_EQ(c->Estado, QStringLiteral("SP"));
  EXPECT_EQ(c->OrigemDestino, QStringLiteral("F"));
  EXPECT_EQ(c->GetDado(5), QStringLiteral("0"));
  // a "3" type that edits the exit place: the delivery branch
  TTMV* t3 = Tipo({{QStringLiteral("EDITANATIT"), 1}, {QStringLiteral("EDICAOLOCALSAIDA"), QStringLiteral("E")}},
                  QStringLiteral("3.1.01"));
  s.Inicializa(1, false, t3, QStringLiteral("ES"));
  Movimento->Edit();
  Movimento->FieldByName(QStringLiteral("CODTMV"))->SetAsString(QStringLiteral("3.1.01"));
  Movimento->Post();
  s.CarregaDadosCliente();
  EXPECT_EQ(c->Codigo, QStringLiteral("1"));
  EXPECT_EQ(c->OrigemDestino, QStringLiteral("D"));
  EXPECT_EQ(c->CodMunicipio, QStringLiteral("03200"));
  // the nature's own customer replaces the movement's
  t = CacheTMV()->GetTMV(QStringLiteral("2.2.01"));
  s.Inicializa(1, true, t, QStringLiteral("ES"));
  Movimento->Edit();
  Movimento->FieldByName(QStringLiteral("CODCFONATUREZA"))->SetAsString(QStringLiteral("C_EX"));
  Movimento->FieldByName(QStringLiteral("CODCOLCFONATUREZA"))->SetAsInteger(1);
  Movimento->Post();
  s.CarregaDadosCliente();
  EXPECT_EQ(c->Codigo, QStringLiteral("C_EX"));
  EXPECT_EQ(c->OrigemDestino, QStringLiteral("E"));
  EXPECT_EQ(c->TipoCliente, QStringLiteral("T1"));
  // a customer that is not found counts as abroad
  c->Carrega(true, 1, QStringLiteral("C_SP' OR '1'='1"));
  EXPECT_EQ(c->Estado, QString());
  EXPECT_EQ(c->TipoCliente, QString());
  EXPECT_EQ(c->OrigemDestino, QStringLiteral("E"));

  // delivery rules: the delivery state decides even though the customer is in ES
  Naturezas(false);
  t = Tipo({{QStringLiteral("EDITANATIT"), 2}, {QStringLiteral("USARCTRC"), 1}});
  Cabecalho(QStringLiteral("C_ES"));
  Transporte->Edit();
  Transporte->FieldByName(QStringLiteral("CODETDENTREGA"))->SetAsString(QStringLiteral("SP"));
  Transporte->Post();
  s.Inicializa(1, true, t, QStringLiteral("ES"));
  EXPECT_EQ(s.SelecionaNatureza(2, QString()),
            QStringLiteral("CODFILIAL = 1 AND (CODCOLIGADA = 1) AND ID_EXERCICIO = 7 AND (IDNAT=11)"));
  TDadosTransporte* d = s.DadosTransporte();
  EXPECT_EQ(d->Estado, QStringLiteral("ES"));
  EXPECT_EQ(d->TipoCliente, QStringLiteral("T1"));
  EXPECT_EQ(d->OrigemDestino, QStringLiteral("F"));
  // collection and delivery states both given: compared with each other
  d->Carrega(true, 1, QStringLiteral("C_ES"), QStringLiteral("SP"), QStringLiteral("SP"), QString(),
             QStringLiteral("ES"), false);
  EXPECT_EQ(d->OrigemDestino, QStringLiteral("D"));
  // an addressee that is not found keeps nothing of the previous one
  d->Carrega(true, 1, QStringLiteral("NAO"), QStringLiteral("SP"), QStringLiteral("SP"), QString(),
             QStringLiteral("ES"), false);
  EXPECT_EQ(d->Estado, QString());
  EXPECT_EQ(d->TipoCliente, QString());
  EXPECT_EQ(d->Contribuinte, 0);
  EXPECT_EQ(d->OrigemDestino, QStringLiteral("E"));
}

QX_INSTANTIATE_DB_TEST(SelFiltroNatDb);

}  // namespace
