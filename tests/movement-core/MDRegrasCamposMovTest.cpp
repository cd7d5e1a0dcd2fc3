// Field rules of a movement under edit in the movement data module: value and percentage
// pairs, unit price and total, the marks for recalculation, re-accounting and financial
// regeneration, party and branch rules, dates, validators and the tax summary.
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "MovimentoServFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <cmath>

namespace {

class RegrasCamposMov : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD) VALUES (1, 10, '01.001')");
  }
  void TearDown() override
  {
    Modulo.reset();
    MovimentoServSession::TearDown();
  }

  // A module on a new type of these options.
  void Abre(const QMap<QString, QVariant>& Opcoes)
  {
    Modulo.reset();
    CodTmv = QStringLiteral("2.2.%1").arg(++FTipos, 2, 10, QChar(u'0'));
    Tipo(CodTmv, Opcoes);
    TodosDireitos(CodTmv);
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(CodTmv, 1);
    Modulo->AbreMovimentos(CodTmv, 1);
    // the service's own type, as the module's operations set it
    Serv()->SetCodTmv(CodTmv);
  }
  // A new header of the type, with one item when asked.
  void NovoCabecalho()
  {
    Modulo->TMov()->Insert();
    Cab("CODCOLCFO")->SetAsInteger(1);
  }
  void NovoItem(double Quantidade, double Preco)
  {
    Modulo->TItmMov()->Append();
    Item("IDPRD")->SetAsInteger(10);
    Item("QUANTIDADE")->SetAsFloat(Quantidade);
    Item("PRECOUNITARIO")->SetAsFloat(Preco);
  }
  TMovimentoServ* Serv() const { return static_cast<TMovimentoServ*>(Modulo->Servico()); }
  TField* Cab(const char* Nome) const { return Modulo->TMov()->FieldByName(QLatin1String(Nome)); }
  TField* Item(const char* Nome) const { return Modulo->TItmMov()->FieldByName(QLatin1String(Nome)); }
  static double Num(const TField* F) { return F->IsNull() ? -1.0 : F->AsFloat(); }

  std::unique_ptr<TdmMovimento> Modulo;
  QString CodTmv;

private:
  int FTipos = 0;
};

// Each header pair by its kind: typing one field clears the other only for kind "A"; the
// value field and the percentage field both mark the recalculation.
TEST_P(RegrasCamposMov, HeaderValueAndPercentagePairsFollowTheirKind)
{
  const char* const pares[][4] = {
      {"VALORFRETE", "PERCENTUALFRETE", "EDICAOFRETE", "TIPOFRETE"},
      {"VALORDESC", "PERCENTUALDESC", "EDICAODESCMOV", "TIPODESCMOV"},
      {"VALORDESP", "PERCENTUALDESP", "EDICAODESPMOV", "TIPODESPMOV"},
      {"VALORSEGURO", "PERCENTUALSEGURO", "EDICAOSEGURO", "TIPOSEGURO"},
      {"VALOREXTRA1", "PERCENTUALEXTRA1", "EDICAOEXTRA1", "TIPOEXTRA1"},
      {"VALOREXTRA2", "PERCENTUALEXTRA2", "EDICAOEXTRA2", "TIPOEXTRA2"},
  };
  for (const char* tipo : {"V", "P", "A"}) {
    QMap<QString, QVariant> opcoes;
    for (const auto& p : pares) {
      opcoes.insert(QLatin1String(p[2]), 1);
      opcoes.insert(QLatin1String(p[3]), QLatin1String(tipo));
    }
    Abre(opcoes);
    NovoCabecalho();
    const QString k = QLatin1String(tipo);
    for (const auto& p : pares) {
      SCOPED_TRACE(std::string(tipo) + " " + p[0]);
      TField* valor = Cab(p[0]);
      TField* perc = Cab(p[1]);
      // the field the kind leaves read-only holds a value set by the rules
      if (k == u"V")
        TMovimentoServ::AtribuiDependente(perc, 5);
      if (k == u"P")
        TMovimentoServ::AtribuiDependente(valor, 30);
      if (k != u"P") {
        if (k == u"A")
          perc->SetAsFloat(5);
        Serv()->DesmarcaRecalculo();
        valor->SetAsFloat(30);
        EXPECT_TRUE(Serv()->RecalculoPendente());
        EXPECT_DOUBLE_EQ(Num(perc), k == u"A" ? 0.0 : 5.0);
        EXPECT_DOUBLE_EQ(Num(valor), 30.0);
      }
      if (k != u"V") {
        Serv()->DesmarcaRecalculo();
        perc->SetAsFloat(7);
        EXPECT_TRUE(Serv()->RecalculoPendente());
        EXPECT_DOUBLE_EQ(Num(valor), k == u"A" ? 0.0 : 30.0);
        EXPECT_DOUBLE_EQ(Num(perc), 7.0);
      }
    }
  }
  // kind "A" without the editing option keeps both
  Abre({{"EDICAOFRETE", 0}, {"TIPOFRETE", "A"}});
  NovoCabecalho();
  Cab("PERCENTUALFRETE")->SetAsFloat(5);
  Cab("VALORFRETE")->SetAsFloat(30);
  EXPECT_DOUBLE_EQ(Num(Cab("PERCENTUALFRETE")), 5.0);
}

// Item expense and discount: the kind picks which of value and percentage is kept, the base
// is quantity x price (less the discount for the expense when the type says so).
TEST_P(RegrasCamposMov, ItemDiscountAndExpenseByTheirKinds)
{
  struct Caso {
    const char* Nome;
    const char* TipoDesp;
    const char* TipoDesc;
    int UsaDesp;
    int UsaDesc;
    int DescontoParaDespesa;
    const char* Campo;
    double Digitado;
    double ValorDesp, PercDesp, ValorDesc, PercDesc;
  };
  // item of 2 x 50 with discount 20 (20%) and expense percentage 5 before the typing
  const Caso casos[] = {
      {"expense value, kind V", "V", "V", 1, 1, 0, "VALORDESP", 10, 10, 10, 20, 20},
      {"expense value, kind A", "A", "V", 1, 1, 0, "VALORDESP", 10, 10, 10, 20, 20},
      {"expense value over the discounted base", "V", "V", 1, 1, 1, "VALORDESP", 10, 10, 12.5, 20, 20},
      {"expense value without item expenses", "V", "V", 0, 1, 0, "VALORDESP", 10, 10, 10, 20, 20},
      {"expense percentage, kind A clears the value", "A", "V", 1, 1, 0, "PERCENTUALDESP", 8, 0, 8, 20, 20},
      {"expense percentage, kind P keeps the value", "P", "V", 1, 1, 0, "PERCENTUALDESP", 8, 4, 8, 20, 20},
      {"discount value, kind V", "V", "V", 1, 1, 0, "VALORDESC", 25, 4, 5, 25, 25},
      {"discount value, kind A", "V", "A", 1, 1, 0, "VALORDESC", 25, 4, 5, 25, 25},
      {"discount percentage, kind A clears the value", "V", "A", 1, 1, 0, "PERCENTUALDESC", 30, 4, 5, 0, 30},
      {"discount without item discounts", "V", "A", 1, 0, 0, "VALORDESC", 25, 4, 5, 25, 20},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Abre({{"USADESPIT", c.UsaDesp},
          {"USADESCIT", c.UsaDesc},
          {"TIPODESPIT", c.TipoDesp},
          {"TIPODESCIT", c.TipoDesc},
          {"USADESCONTOPARADESPESA", c.DescontoParaDespesa}});
    NovoCabecalho();
    NovoItem(2, 50);
    // the starting values, without the rules
    for (const auto& v : {std::pair{"VALORDESC", 20.0}, std::pair{"PERCENTUALDESC", 20.0}, std::pair{"VALORDESP", 4.0},
                          std::pair{"PERCENTUALDESP", 5.0}}) {
      TDataSource* ds = Modulo->Contexto()->DataSource(mcdsItem);
      auto evento = std::exchange(ds->OnDataChange, nullptr);
      TMovimentoServ::AtribuiDependente(Item(v.first), v.second);
      ds->OnDataChange = evento;
    }
    Item(c.Campo)->SetAsFloat(c.Digitado);
    EXPECT_NEAR(Num(Item("VALORDESP")), c.ValorDesp, 1e-4);
    EXPECT_NEAR(Num(Item("PERCENTUALDESP")), c.PercDesp, 1e-4);
    EXPECT_NEAR(Num(Item("VALORDESC")), c.ValorDesc, 1e-4);
    EXPECT_NEAR(Num(Item("PERCENTUALDESC")), c.PercDesc, 1e-4);
  }
}

// With the item total editable, a typed total clears the unit price (also a null one) and a
// typed price clears the total when the type lets the total follow the price.
TEST_P(RegrasCamposMov, UnitPriceAndTypedTotalAreExclusive)
{
  Abre({{"EDITAPRECOTOTIT", 1}, {"ALTERAPRECOUNIT", 1}});
  NovoCabecalho();
  NovoItem(2, 50);
  Item("VALORTOTALITEM")->SetText(QStringLiteral("120,5"));
  EXPECT_DOUBLE_EQ(Num(Item("PRECOUNITARIO")), 0.0);
  EXPECT_DOUBLE_EQ(Num(Item("VALORTOTALITEM")), 120.5);
  EXPECT_EQ(Item("PRECOTOTALEDITADO")->AsInteger(), 1);
  Item("PRECOUNITARIO")->SetText(QStringLiteral("60"));
  EXPECT_DOUBLE_EQ(Num(Item("VALORTOTALITEM")), 0.0);
  EXPECT_DOUBLE_EQ(Num(Item("PRECOUNITARIO")), 60.0);
  EXPECT_EQ(Item("PRECOEDITADO")->AsInteger(), 1);
  Item("PRECOUNITARIO")->Clear();
  Item("VALORTOTALITEM")->SetAsFloat(99);
  EXPECT_DOUBLE_EQ(Num(Item("PRECOUNITARIO")), 0.0);

  // the total follows nothing when the unit price is kept
  Abre({{"EDITAPRECOTOTIT", 1}, {"ALTERAPRECOUNIT", 0}});
  NovoCabecalho();
  NovoItem(2, 50);
  Item("VALORTOTALITEM")->SetAsFloat(80);
  Item("PRECOUNITARIO")->SetAsFloat(45);
  EXPECT_DOUBLE_EQ(Num(Item("VALORTOTALITEM")), 80.0);

  // without a typed total, both stay
  Abre({{"EDITAPRECOTOTIT", 0}});
  NovoCabecalho();
  NovoItem(2, 50);
  Item("VALORTOTALITEM")->SetAsFloat(80);
  EXPECT_DOUBLE_EQ(Num(Item("PRECOUNITARIO")), 50.0);
}

// The module's field lists mark what a change makes stale; entries are whole names, letter
// case ignored; item fields are listed with the "TITMMOV." prefix; re-accounting needs the
// right to change the movement's accounting.
TEST_P(RegrasCamposMov, FieldListsMarkRecalculationAccountingAndFinancial)
{
  Parametros(
      QStringLiteral("CAMPOSAFETAMCALCULOMOV = 'NORDEM;campolivre1', CAMPOSAFETAMCONTAB = "
                     "'OBSERVACAO;TITMMOV.CODCCUSTO;RATCCU', CAMPOSAFETAMLANCAMENTO = 'CAMPOLIVRE2;HISTORICO'"));
  Abre({{"FATURA", 1}});
  InsereMovimento(5, CodTmv, {{"CODFILIAL", 1}});
  InsereMovimento(6, CodTmv, {{"CODFILIAL", 1}, {"STATUS", "C"}});
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO) "
      "VALUES (1, 5, 1, 1, 10, 1, 10), (1, 6, 1, 1, 10, 1, 10)");
  struct Caso {
    int IdMov;
    bool ItemCampo;
    const char* Campo;
    QVariant Valor;
    bool Recalculo, Contabil, Financeiro;
  };
  const Caso casos[] = {
      {5, false, "NORDEM", "01", true, false, false},
      {5, false, "CAMPOLIVRE1", "x", true, false, false},
      {5, false, "CAMPOLIVRE3", "x", false, false, false},
      {5, false, "OBSERVACAO", "x", false, true, false},
      {6, false, "OBSERVACAO", "x", false, false, false},  // no right on a cancelled movement
      {5, false, "CAMPOLIVRE2", "x", false, false, true},
      {5, false, "CODCPG", "01", false, false, true},
      {5, false, "DATAEXTRA1", QDateTime(QDate(2024, 7, 1), QTime(0, 0)), false, true, false},
      {5, true, "CODCCUSTO", "01.1", false, true, false},
      {6, true, "CODCCUSTO", "01.1", false, false, false},
      {5, true, "CODDEPARTAMENTO", "01", false, false, false},
      {5, true, "QUANTIDADE", 3, true, false, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Campo) + " of movement " + std::to_string(c.IdMov));
    ASSERT_TRUE(Modulo->AbreMovimento(c.IdMov));
    Serv()->DesmarcaRecalculo();
    Serv()->SetRecontabilizar(false);
    Serv()->SetRegeraFinanceiro(false);
    TDataSet* d = c.ItemCampo ? Modulo->TItmMov() : Modulo->TMov();
    d->Edit();
    d->FieldByName(QLatin1String(c.Campo))->SetValue(c.Valor);
    EXPECT_EQ(Serv()->RecalculoPendente(), c.Recalculo);
    EXPECT_EQ(Serv()->Recontabilizar(), c.Contabil);
    EXPECT_EQ(Serv()->RegeraFinanceiro(), c.Financeiro);
    d->Cancel();
    Modulo->TMov()->Cancel();
  }
  // a group name counts only as a list entry
  ASSERT_TRUE(Modulo->AbreMovimento(5));
  Serv()->SetRecontabilizar(false);
  Serv()->CampoMovAlterado(QStringLiteral("RATCCU"));
  Serv()->CampoMovAlterado(QStringLiteral("RATDEP"));
  EXPECT_TRUE(Serv()->Recontabilizar());
  EXPECT_FALSE(Serv()->RegeraFinanceiro());
  Serv()->CampoMovAlterado(QStringLiteral("HISTORICO"));
  EXPECT_TRUE(Serv()->RegeraFinanceiro());
}

// A payment term of a type priced by the term marks recalculation, and asks to reload the
// item prices only when there are items.
TEST_P(RegrasCamposMov, PaymentTermOfATermPricedType)
{
  Abre({{"BUSCARPRECOEM", 1 << 14}});
  NovoCabecalho();
  Cab("CODCPG")->SetAsString(QStringLiteral("01"));
  EXPECT_TRUE(Serv()->RecalculoPendente());
  EXPECT_FALSE(Serv()->RecarregaPrecos());
  NovoItem(1, 10);
  Modulo->TItmMov()->Post();
  Cab("CODCPG")->SetAsString(QStringLiteral("02"));
  EXPECT_TRUE(Serv()->RecarregaPrecos());
}

// Party rules: the representative's commission (kept when filled, with its decimals), the
// salesman's commission outside the split modes, the customer's defaults, and a related
// movement of another party dropped when the customer changes.
TEST_P(RegrasCamposMov, PartyRulesLoadDefaultsAndDropAForeignRelatedMovement)
{
  Exec("INSERT INTO TRPR (CODCOLIGADA, CODRPR, PERCENTCOMISSAO) VALUES (1, 'R1', 3.75)");
  Exec("INSERT INTO TVEN (CODCOLIGADA, CODVEN, COMISSAO1) VALUES (1, 'V1', 2.5), (1, 'V0', 0)");
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCFO, CODCOLCFO, CODCPGVENDA) VALUES (1, 'C002', 1, '07')");
  Abre({{"EDICAONUMPEDIDO", 1}, {"EDICAOCONDPGTO", "E"}});
  InsereMovimento(7, CodTmv, {{"CODFILIAL", 1}, {"CODCFO", "C001"}, {"CODCOLCFO", 1}});
  NovoCabecalho();
  Cab("CODRPR")->SetAsString(QStringLiteral("R1"));
  EXPECT_DOUBLE_EQ(Num(Cab("COMISSAOREPRES")), 3.75);
  Cab("COMISSAOREPRES")->SetAsFloat(2.5);
  Cab("CODRPR")->SetAsString(QStringLiteral("R1 "));
  EXPECT_DOUBLE_EQ(Num(Cab("COMISSAOREPRES")), 2.5);
  Cab("CODRPR")->Clear();
  EXPECT_DOUBLE_EQ(Num(Cab("COMISSAOREPRES")), 2.5);

  Cab("PERCCOMISSAO")->SetAsFloat(1);
  Cab("CODVEN1")->SetAsString(QStringLiteral("V0"));
  EXPECT_DOUBLE_EQ(Num(Cab("PERCCOMISSAO")), 1.0);
  Cab("CODVEN1")->SetAsString(QStringLiteral("V1"));
  EXPECT_DOUBLE_EQ(Num(Cab("PERCCOMISSAO")), 2.5);
  Modulo->SetModoOperacao(TMovimentoServico::moDesdobramento);
  Cab("PERCCOMISSAO")->SetAsFloat(1);
  Cab("CODVEN1")->SetAsString(QStringLiteral("V0"));
  Cab("CODVEN1")->SetAsString(QStringLiteral("V1"));
  EXPECT_DOUBLE_EQ(Num(Cab("PERCCOMISSAO")), 1.0);
  Modulo->SetModoOperacao(TMovimentoServico::moNormal);

  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  ASSERT_TRUE(Modulo->LookTMovRelac()->Active());
  EXPECT_TRUE(Modulo->LookTMovRelac()->Locate(QStringLiteral("IDMOV"), 7));
  Cab("IDMOVRELAC")->SetAsInteger(7);
  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  EXPECT_EQ(Cab("IDMOVRELAC")->AsInteger(), 7);
  Cab("CODCFO")->SetAsString(QStringLiteral("C002"));
  EXPECT_TRUE(Cab("IDMOVRELAC")->IsNull());
  EXPECT_EQ(Cab("CODCPG")->AsString(), QStringLiteral("07"));
  EXPECT_TRUE(Modulo->LookTMovRelac()->Active());
  EXPECT_FALSE(Modulo->LookTMovRelac()->Locate(QStringLiteral("IDMOV"), 7));
}

// Branches with one location each: a destination (and delivery) branch without a location is
// refused and left empty; one with a location brings it; a header branch without a location
// is refused; a type that does not edit the destination follows the header.
TEST_P(RegrasCamposMov, BranchesWithoutLocationsAreRefused)
{
  Parametros(QStringLiteral("USALOCALUNICO = 1"));
  Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC) VALUES (1, 1, '01'), (1, 2, '02.1'), (1, 2, '02.2')");
  Abre({{"EDICAOLOCALESTOQUEDESTINO", "E"}, {"EDICAOLOCALSAIDA", "E"}});
  NovoCabecalho();
  Cab("CODFILIALDESTINO")->SetAsInteger(2);
  EXPECT_EQ(Cab("CODLOCDESTINO")->AsString(), QStringLiteral("02.1"));
  const struct {
    const char* Filial;
    QString Mensagem;
  } casos[] = {
      {"CODFILIALDESTINO", QStringLiteral("Filial de Destino Inválida ( nenhum local de estoque cadastrado ).")},
      {"CODFILIALENTREGA", QStringLiteral("Filial de Entrega Inválida ( nenhum local de estoque cadastrado ).")},
      {"CODFILIAL", QStringLiteral("Filial Inválida ( nenhum local de estoque cadastrado ).")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Filial);
    try {
      Cab(c.Filial)->SetAsInteger(9);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Mensagem);
    }
    EXPECT_TRUE(Cab(c.Filial)->IsNull());
  }
  Modulo->TMov()->Cancel();

  Abre({{"EDICAOLOCALESTOQUEDESTINO", "N"}});
  NovoCabecalho();
  Cab("CODFILIAL")->SetAsInteger(2);
  EXPECT_EQ(Cab("CODFILIALDESTINO")->AsInteger(), 2);
  Cab("CODLOC")->SetAsString(QStringLiteral("02.2"));
  EXPECT_EQ(Cab("CODLOCDESTINO")->AsString(), QStringLiteral("02.2"));
}

// The issue date carries into the dates whose editing rule is valid and whose default is
// the issue date; the delivery term follows the delivery date and back.
TEST_P(RegrasCamposMov, IssueDateCarriesIntoTheDatesThatFollowIt)
{
  Abre({{"EDICAOSAIDA", "E"},
        {"DATASAIDA", "E"},
        {"EDICAODIGIT", "N"},
        {"DATADIGIT", "E"},
        {"EDICAODATA", "M"},
        {"DATADATA", "E"}});
  NovoCabecalho();
  const QVariant extra1 = Cab("DATAEXTRA1")->Value();
  const QDateTime dia(QDate(2024, 8, 5), QTime(0, 0));
  Cab("DATAEMISSAO")->SetAsDateTime(dia);
  EXPECT_EQ(Cab("DATASAIDA")->AsDateTime().date(), dia.date());
  EXPECT_EQ(Cab("DATAEXTRA1")->Value(), extra1);
  // a date the type shows read-only still follows
  EXPECT_TRUE(Cab("DATAEXTRA2")->ReadOnly);
  EXPECT_EQ(Cab("DATAEXTRA2")->AsDateTime().date(), dia.date());

  Abre({{"EDICAOPRAZOENTREGA", 1}, {"EDICAOENTREGA", "E"}});
  NovoCabecalho();
  Cab("DATAEMISSAO")->SetAsDateTime(dia);
  Cab("PRAZOENTREGA")->SetAsInteger(10);
  Modulo->CalculaDataEntrega();
  EXPECT_EQ(Cab("DATAENTREGA")->AsDateTime().date(), QDate(2024, 8, 15));
  Cab("DATAENTREGA")->SetAsDateTime(QDateTime(QDate(2024, 8, 12), QTime(0, 0)));
  Modulo->CalculaPrazoEntrega();
  EXPECT_EQ(Cab("PRAZOENTREGA")->AsInteger(), 7);
}

// Percentages above 100 are refused and keep the old value unless the type allows them.
TEST_P(RegrasCamposMov, PercentagesAbove100AreRefusedUnlessTheTypeAllows)
{
  for (int permite : {0, 1}) {
    SCOPED_TRACE(permite);
    Abre({{"PERMITEVALORFINMAIORTOTAL", permite}});
    NovoCabecalho();
    NovoItem(1, 10);
    for (TField* f : {Cab("PERCENTUALDESC"), Cab("PERCENTUALFRETE"), Cab("PERCCOMISSAO"), Item("PERCENTUALDESC"),
                      Item("PERCENTCOMISSAO")}) {
      SCOPED_TRACE(f->FieldName.toStdString());
      f->SetAsFloat(100);
      EXPECT_DOUBLE_EQ(f->AsFloat(), 100.0);
      if (permite) {
        f->SetAsFloat(100.01);
        EXPECT_DOUBLE_EQ(f->AsFloat(), 100.01);
        continue;
      }
      try {
        f->SetAsFloat(100.01);
        ADD_FAILURE() << "accepted";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Percentual de valor financeiro não poderá ser superior a 100%"));
      }
      EXPECT_DOUBLE_EQ(f->AsFloat(), 100.0);
    }
  }
}

// Typed quantities are rounded to the balance decimals, or to the unit's when the module
// takes decimals from the unit.
TEST_P(RegrasCamposMov, TypedQuantitiesAreRoundedToTheirDecimals)
{
  Exec("INSERT INTO TUND (CODUND, NCASASDECIMAIS) VALUES ('UN', 0), ('M2', 3)");
  const struct {
    int PorUnidade;
    const char* Unidade;
    const char* Texto;
    double Esperado;
  } casos[] = {
      {0, "UN", "2,123456", 2.1235}, {1, "UN", "2,6", 3}, {1, "M2", "2,12345", 2.123},
      {1, "XX", "1,4", 1},           {0, "UN", "", 0},
  };
  Parametros(QStringLiteral("NUMDECSALDO = 4"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Texto);
    Parametros(QStringLiteral("DEFAULTCASASDECUND = %1").arg(c.PorUnidade));
    Abre({{"CADASTRAUNID", 1}});
    NovoCabecalho();
    Modulo->TItmMov()->Append();
    Item("CODUND")->SetAsString(QLatin1String(c.Unidade));
    Item("QUANTIDADE")->SetText(QLatin1String(c.Texto));
    EXPECT_NEAR(Item("QUANTIDADE")->AsFloat(), c.Esperado, 1e-9);
  }
  EXPECT_THROW(Item("QUANTIDADE")->SetText(QStringLiteral("abc")), Exception);
}

// The transport mode code names its mode; other codes leave the name alone. The receipt
// status shows its text and refuses values outside 0 to 3 without a message.
TEST_P(RegrasCamposMov, TransportModeAndReceiptStatus)
{
  Abre({});
  NovoCabecalho();
  const std::pair<const char*, const char*> vias[] = {
      {"1", "Rodoviário"}, {"2", "Ferroviário"}, {"3", "Rodo - Ferroviário"}, {"4", "Aquaviário"}, {"5", "Dutoviário"},
      {"6", "Aéreo"},      {"7", "Outro"}};
  for (const auto& v : vias) {
    Cab("CODVIATRANSPORTE")->SetAsString(QLatin1String(v.first));
    // the name as the column holds it
    EXPECT_EQ(Cab("VIADETRANSPORTE")->AsString(), QString::fromUtf8(v.second).left(Cab("VIADETRANSPORTE")->Size));
  }
  Cab("CODVIATRANSPORTE")->SetAsString(QStringLiteral("8"));
  EXPECT_EQ(Cab("VIADETRANSPORTE")->AsString(), QStringLiteral("Outro"));

  const std::pair<int, const char*> status[] = {{0, "Pendente"}, {1, "Exportado"}, {2, "Integrado"}, {3, ""}};
  for (const auto& s : status) {
    Cab("RECIBONFESTATUS")->SetAsInteger(s.first);
    EXPECT_EQ(Cab("RECIBONFESTATUS")->DisplayText(), QString::fromUtf8(s.second));
  }
  EXPECT_THROW(Cab("RECIBONFESTATUS")->SetAsInteger(4), EAbort);
  EXPECT_EQ(Cab("RECIBONFESTATUS")->AsInteger(), 3);
}

// Late posting: an entry type compares the posting date with the exit date, other types with
// the date the type chooses; a movement that is not late has EXTENPORANEO 0.
TEST_P(RegrasCamposMov, LatePostingFollowsTheTypeDate)
{
  const QDateTime d1(QDate(2024, 5, 2), QTime(0, 0)), d2(QDate(2024, 5, 3), QTime(0, 0));
  Abre({});
  Modulo.reset();
  Tipo(QStringLiteral("1.2.01"));
  TodosDireitos(QStringLiteral("1.2.01"));
  Modulo = std::make_unique<TdmMovimento>();
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("1.2.01"), 1);
  Modulo->AbreMovimentos(QStringLiteral("1.2.01"), 1);
  NovoCabecalho();
  Cab("DATASAIDA")->SetAsDateTime(d1);
  Cab("EXTENPORANEO")->SetAsInteger(1);
  Cab("DATALANCAMENTO")->SetAsDateTime(d2);
  EXPECT_TRUE(Modulo->DataDifereLancamento());
  EXPECT_EQ(Cab("EXTENPORANEO")->AsInteger(), 1);
  Cab("DATALANCAMENTO")->SetAsDateTime(d1);
  EXPECT_FALSE(Modulo->DataDifereLancamento());
  EXPECT_EQ(Cab("EXTENPORANEO")->AsInteger(), 0);
  Modulo->TMov()->Cancel();

  Abre({{"FLAGDATAMOV", "2"}});
  NovoCabecalho();
  Cab("DATAEXTRA1")->SetAsDateTime(d1);
  Cab("DATASAIDA")->SetAsDateTime(d2);
  Cab("DATALANCAMENTO")->SetAsDateTime(d1);
  EXPECT_FALSE(Modulo->DataDifereLancamento());
  Cab("DATALANCAMENTO")->SetAsDateTime(d2);
  EXPECT_TRUE(Modulo->DataDifereLancamento());
}

// Tax rows: a typed base or value marks the row edited, a rate only recalculation; the
// summary totals per tax, nets the substitution tax per item and says when there is none.
TEST_P(RegrasCamposMov, TaxRowsTypedByHandAndTheTaxSummary)
{
  Parametros(QStringLiteral("NUMDECVALORES = 2"));
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC) VALUES (1, 'ICMS', '1'), (1, 'ICMSST', '4'), "
      "(1, 'IPI', '2')");
  Abre({{"USATRBIT", 1}});
  NovoCabecalho();
  QString texto;
  Serv()->ResumoTributosItens(texto);
  const QString cabecalho =
      QStringLiteral("Tributo\tTotal da Base\tTotal do Valor\n\r") + QString(65, u'-') + QStringLiteral("\n\r");
  EXPECT_EQ(texto, cabecalho);

  TDataSet* trb = Modulo->DataSetPorNome(QStringLiteral("TTrbItmMov"));
  const auto tributo = [&](int Item, const char* Cod, double Base, double Valor) {
    Modulo->TItmMov()->Locate(QStringLiteral("NSEQITMMOV"), Item);
    trb->Append();
    trb->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QLatin1String(Cod));
    trb->FieldByName(QStringLiteral("EDITADO"))->SetAsInteger(0);
    trb->FieldByName(QStringLiteral("BASEDECALCULO"))->SetAsFloat(Base);
    trb->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(Valor);
    trb->Post();
  };
  NovoItem(1, 1000);
  Modulo->TItmMov()->Post();
  NovoItem(1, 1000);
  Modulo->TItmMov()->Post();
  // item 1: substitution 100 below own 120, adds nothing; item 2: 120 over 100, adds 20
  tributo(1, "ICMS", 1000, 120);
  tributo(1, "ICMSST", 1000, 100);
  tributo(2, "ICMS", 1000, 100);
  tributo(2, "ICMSST", 1000, 120);
  tributo(2, "IPI", 1000, 50);
  Serv()->ResumoTributosItens(texto);
  EXPECT_EQ(texto,
            cabecalho + QStringLiteral("ICMS\t2.000,00\t\t220,00\t\rICMSST\t2.000,00\t\t220,00\t\rIPI\t1.000,00\t\t50,"
                                       "00\t\r\rValor ICMSST = 20,00"));
  // typing a rate marks recalculation only, a base or value marks the row edited
  Modulo->TItmMov()->Locate(QStringLiteral("NSEQITMMOV"), 2);
  trb->Locate(QStringLiteral("CODTRB"), QStringLiteral("IPI"));
  trb->Edit();
  trb->FieldByName(QStringLiteral("EDITADO"))->SetAsInteger(0);
  Serv()->DesmarcaRecalculo();
  trb->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(5);
  EXPECT_TRUE(Serv()->RecalculoPendente());
  EXPECT_EQ(trb->FieldByName(QStringLiteral("EDITADO"))->AsInteger(), 0);
  trb->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(55);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("EDITADO"))->AsInteger(), 1);
  // moving to another item posts the tax row being typed
  Modulo->TItmMov()->First();
  EXPECT_EQ(trb->State(), dsBrowse);
  trb->SetFiltered(false);
  ASSERT_TRUE(trb->Locate(QStringLiteral("NSEQITMMOV;CODTRB"), QVariantList{2, QStringLiteral("IPI")}));
  EXPECT_DOUBLE_EQ(trb->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 55.0);

  // the collection kind's name
  trb->Edit();
  trb->FieldByName(QStringLiteral("TIPORECOLHIMENTO"))->SetAsString(QStringLiteral("2"));
  trb->Post();
  EXPECT_EQ(trb->FieldByName(QStringLiteral("NOMERECOLHIMENTO"))->AsString(), QStringLiteral("Retido na Fonte"));

  trb->Close();
  Serv()->ResumoTributosItens(texto);
  EXPECT_EQ(texto, QStringLiteral("Não há tributos nos itens!"));
}

// The list's filter takes the type's branch when the type edits the branch, and locks it
// when the type only shows it.
TEST_P(RegrasCamposMov, ListFilterTakesTheBranchOfTheType)
{
  Abre({});
  const struct {
    const char* Edicao;
    int Filial;
    bool Leitura;
  } casos[] = {{"E", 3, false}, {"M", 3, true}, {"N", 7, false}};
  TDataSet* filtro = Modulo->DataSetPorNome(QStringLiteral("cdsFiltroMovimento"));
  ASSERT_TRUE(filtro);
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Edicao);
    const QString tipo = QStringLiteral("2.9.%1").arg(++n, 2, 10, QChar(u'0'));
    Tipo(tipo, {{"EDICAOFILIAL", QLatin1String(c.Edicao)}, {"CODFILIAL", 3}});
    filtro->Append();
    filtro->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(7);
    filtro->FieldByName(QStringLiteral("CODTMV"))->SetAsString(tipo);
    EXPECT_EQ(filtro->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), c.Filial);
    EXPECT_EQ(filtro->FieldByName(QStringLiteral("CODFILIAL"))->ReadOnly, c.Leitura);
    filtro->Cancel();
    filtro->FieldByName(QStringLiteral("CODFILIAL"))->ReadOnly = false;
  }
}

// The header's display texts: kind of product, status (partly billed), work account,
// printing and purchasing status.
TEST_P(RegrasCamposMov, HeaderDisplayTexts)
{
  Abre({});
  InsereMovimento(8, CodTmv,
                  {{"CODFILIAL", 1},
                   {"TIPO", "P"},
                   {"STATUS", "G"},
                   {"GEROUCONTATRABALHO", 1},
                   {"MOVIMPRESSO", 0},
                   {"STSCOMPRAS", "C"}});
  InsereMovimento(9, CodTmv, {{"CODFILIAL", 1}, {"TIPO", "S"}, {"GEROUCONTATRABALHO", 0}, {"MOVIMPRESSO", 1}});
  ASSERT_TRUE(Modulo->AbreMovimento(8));
  EXPECT_EQ(Cab("CALCTIPO")->AsString(), QStringLiteral("Produto"));
  EXPECT_EQ(Cab("CALCSTATUS")->AsString(), QStringLiteral("Parc. Faturado"));
  EXPECT_EQ(Cab("CALCCT")->AsString(), QStringLiteral("Sim"));
  EXPECT_EQ(Cab("CALCMOVIMPRESSO")->AsString(), QStringLiteral("Não Impresso"));
  EXPECT_EQ(Cab("CALCSTSCOMPRAS")->AsString(), QStringLiteral("Em Cotação"));
  ASSERT_TRUE(Modulo->AbreMovimento(9));
  EXPECT_EQ(Cab("CALCTIPO")->AsString(), QStringLiteral("Serviço"));
  EXPECT_FALSE(Cab("CALCSTATUS")->AsString().isEmpty());
  EXPECT_EQ(Cab("CALCCT")->AsString(), QStringLiteral("Não"));
  EXPECT_EQ(Cab("CALCMOVIMPRESSO")->AsString(), QStringLiteral("Impresso"));
}

// A grid line shows its grid item code and takes one typed: an inactive or unknown code is
// reported and leaves the line without a grid item.
TEST_P(RegrasCamposMov, GridLineByItsCode)
{
  GaranteTabelaMovimento(Db, QStringLiteral("TITMGRD"),
                         {"CODCOLIGADA SMALLINT NOT NULL", "CODGRD VARCHAR(10) NOT NULL", "NSEQITMGRD INTEGER NOT NULL",
                          "CODITMGRD VARCHAR(20)", "INATIVO SMALLINT"},
                         QStringLiteral("CODCOLIGADA, CODGRD, NSEQITMGRD"));
  // the grids the items belong to
  Exec("INSERT INTO TGRD (CODCOLIGADA, CODGRD) VALUES (1, 'G1'), (1, 'G2')");
  Exec(
      "INSERT INTO TITMGRD (CODCOLIGADA, CODGRD, NSEQITMGRD, CODITMGRD, INATIVO) VALUES (1, 'G1', 1, 'AZ', 0), "
      "(1, 'G1', 2, 'VM', 1), (1, 'G2', 3, 'PT', 0)");
  Exec("UPDATE TPRD SET CODGRD = 'G1' WHERE IDPRD = 10");
  Abre({});
  NovoCabecalho();
  NovoItem(1, 10);
  TDataSet* grade = Modulo->DataSetPorNome(QStringLiteral("TItmMovGrd"));
  grade->Append();
  TField* codigo = grade->FieldByName(QStringLiteral("NSEQITMGRD2"));
  TField* seq = grade->FieldByName(QStringLiteral("NSEQITMGRD"));
  codigo->SetText(QStringLiteral("AZ"));
  EXPECT_EQ(seq->AsInteger(), 1);
  EXPECT_EQ(codigo->DisplayText(), QStringLiteral("AZ"));
  for (const char* texto : {"VM", "PT"}) {
    SCOPED_TRACE(texto);
    qxui::Script script;
    script.Answer(mrOk, QStringLiteral("Item de grade não cadastrado ou Inativo."));
    codigo->SetText(QLatin1String(texto));
    EXPECT_TRUE(seq->IsNull());
    EXPECT_EQ(codigo->DisplayText(), QString());
  }
  codigo->SetText(QStringLiteral("AZ"));
  codigo->SetText(QString());
  EXPECT_TRUE(seq->IsNull());
}

}  // namespace

QX_INSTANTIATE_DB_TEST(RegrasCamposMov);
