#include "TabelasAusentes.h"
#include "../products-parties/NovoCampoCompl.h"
#include "FinanceiroMovFixture.h"
#include "FiltroUsuario.h"
#include "MDArmazenaMovimento.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDFORMUL.h"
#include "MDGeraFinanceiro.h"
#include "PEmLan.h"
#include "PEuInsLan.h"
#include "PEuLancamento.h"
#include "PEmActions.h"
#include "UiScript.h"
#include "QXSApplication.h"
#include "QXSData.h"
#include "QXSLeituras.h"
#include "RastroSqlite.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>

namespace {

// A sale type generating ordinary entries of document type "DUP" from a condition of
// three monthly instalments over a total formula of 1 000.
class GeradorFinanceiro : public FinanceiroMovDb {
protected:
  void SetUp() override
  {
    FinanceiroMovDb::SetUp();
    for (const char* tdo : {"DUP", "NF", "ADI"})
      Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, TIPOSEQ, SEPARADORSEQ) VALUES (1, :1, 'L', '/')",
           {QString::fromLatin1(tdo)});
    Formula(QStringLiteral("TOT"), QStringLiteral("1000"));
    Condicao(QStringLiteral("01"), QStringLiteral("U"), QStringLiteral("N"), {{100, 3, 30, 30}});
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
  }
  void TearDown() override
  {
    Motor.reset();
    FinanceiroMovDb::TearDown();
  }
  void Formula(const QString& Codigo, const QString& Texto)
  {
    Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, :2, :3)",
         {Codigo, Codigo, Texto});
  }
  // Type CodTmv with the generator's defaults and the values given.
  void TipoFinanceiro(const QString& CodTmv, const QMap<QString, QVariant>& Valores = {})
  {
    QMap<QString, QVariant> v{{"EDITARFORMAPAGAMENTO", 0}, {"TIPODOCGERADO", "O"},       {"CODTDOLANNF", "NF"},
                              {"CODTDOLANDUP", "DUP"},     {"BUSCARTIPODOCDUPEM", "T"},  {"NUMERACAOLAN", "F"},
                              {"PAGOURECLAN", 1},          {"DATABASEVENCLAN", "E"},     {"DATAEMISSAOLAN", "E"},
                              {"CODFRMRATEIOLAN", "TOT"},  {"CODTDOADIANTAMENTO", "ADI"}};
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
      v.insert(it.key(), it.value());
    TipoComDireitos(CodTmv, v);
  }
  // Movement IdMov of the type on condition "01" for customer C01, issued 03/06/2024, with one item.
  void Movimento(int IdMov, const QString& CodTmv, const QMap<QString, QVariant>& Valores = {})
  {
    QMap<QString, QVariant> v{{"CODFILIAL", 1},
                              {"CODCPG", "01"},
                              {"CODCOLCFO", 1},
                              {"CODCFO", "C01"},
                              {"DATAEMISSAO", QDateTime(QDate(2024, 6, 3), QTime(0, 0))}};
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
      v.insert(it.key(), it.value());
    InsereMovimento(IdMov, CodTmv, v);
    InsereItem(IdMov, 1, 7, 1, 1000);
  }
  std::unique_ptr<TQXSQuery> Cabecalho(int IdMov)
  {
    return OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {IdMov}, true);
  }
  // Due date, value and document type of each instalment.
  static QStringList Parcelas(const financeiromov::TFinanceiro& F)
  {
    QStringList r;
    for (int i = 1; i <= F.Parcelas.Count(); ++i) {
      const TParcelaFinanceiro* p = F.Parcelas.Parcela(i);
      r << p->Vencimento.toString(QStringLiteral("dd/MM/yyyy")) + u'=' + Currency(p->Valor).ToString() + u' ' +
               p->CodTdo;
    }
    return r;
  }
  static double SerialData(const QDate& D) { return double(QDate(1899, 12, 30).daysTo(D)); }

  std::unique_ptr<tTFormula> Motor;
};

TEST_P(GeradorFinanceiro, EveryCheckStopsWithItsMessageAndLeavesTheMovementAlone)
{
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO) VALUES (1, 1, 'C01')");
  const QString tdoInvalido = QStringLiteral("Tipo de Documento inválido para geração de lançamentos no Financeiro");
  const QString periodo =
      QStringLiteral("Data de emissão do lançamento está fora do período determinado pelo Financeiro.");
  const QDate emissao(2024, 6, 3);
  const struct {
    QMap<QString, QVariant> Tipo;
    QMap<QString, QVariant> Mov;
    bool ComPagamentos;
    int Param;  // FPARAM ID whose date is set
    QDate Data;
    QString Mensagem;
  } casos[] = {
      {{}, {{"CODTMV", "9.9.99"}}, false, 0, {}, "Tipo de movimento inválido para geração de lançamentos do Financeiro"},
      {{{"EDITARFORMAPAGAMENTO", 1}}, {}, true, 0, {}, "Preencha os meios de pagamento para este movimento!"},
      {{}, {{"CODCPG", "XX"}}, false, 0, {}, "Condição de pagamento inválida para geração de lançamentos no Financeiro"},
      {{},
       {{"NUMEROMOV", QVariant()}},
       false,
       0,
       {},
       "Número do movimento deve estar preenchido para geração de lançamentos no Financeiro"},
      {{{"NUMERACAOLAN", "S"}}, {{"NUMEROMOV", QVariant()}}, false, 0, {}, ""},
      {{{"TIPODOCGERADO", "F"}, {"CODTDOLANNF", "NADA"}}, {}, false, 0, {}, tdoInvalido},
      {{{"TIPODOCGERADO", "X"}},
       {},
       false,
       0,
       {},
       "Tipo de Documento gerado inválido para geração de lançamentos no Financeiro"},
      {{{"CODTDOLANDUP", "NADA"}}, {}, false, 0, {}, tdoInvalido},
      {{{"BUSCARTIPODOCDUPEM", "C"}}, {}, false, 0, {}, tdoInvalido},
      {{{"BUSCARTIPODOCDUPEM", "N"}}, {}, false, 0, {}, tdoInvalido},
      {{},
       {{"CODTMV", "3.2.01"}},
       false,
       0,
       {},
       "Dados de Transferência incompletos para geração de lançamentos no Financeiro"},
      {{}, {}, false, 187, emissao.addDays(1), periodo},
      {{}, {}, false, 188, emissao.addDays(-1), periodo},
      {{}, {}, false, 187, emissao, ""},
      {{}, {}, false, 443, emissao.addDays(1), ""},
      {{{"PAGOURECLAN", 2}}, {}, false, 443, emissao.addDays(1), periodo},
      {{{"PAGOURECLAN", 2}}, {}, false, 444, emissao.addDays(-1), periodo},
      {{{"PAGOURECLAN", 2}}, {}, false, 188, emissao.addDays(-1), ""},
  };
  TipoFinanceiro(QStringLiteral("3.2.01"));
  int id = 10;
  for (const auto& c : casos) {
    ++id;
    SCOPED_TRACE(id);
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoFinanceiro(tmv, c.Tipo);
    QMap<QString, QVariant> mov = c.Mov;
    if (!mov.contains(QStringLiteral("CODTMV")))
      mov.insert(QStringLiteral("CODTMV"), tmv);
    Movimento(id, mov.value(QStringLiteral("CODTMV")).toString(), mov);
    TPECXParametros* p = ParametrosPecuno();
    p->DataInicialEmissao = p->DataFinalEmissao = p->DataInicialEmissaoPagar = p->DataFinalEmissaoPagar = 0;
    double* datas[] = {&p->DataInicialEmissao, &p->DataFinalEmissao, &p->DataInicialEmissaoPagar,
                       &p->DataFinalEmissaoPagar};
    const int ids[] = {187, 188, 443, 444};
    for (int k = 0; k < 4; ++k)
      if (ids[k] == c.Param)
        *datas[k] = SerialData(c.Data);
    const QList<QVariantList> antes = Linhas(QStringLiteral("SELECT * FROM TMOV WHERE IDMOV = %1").arg(id));
    auto cab = Cabecalho(id);
    auto pagamentos = OpenSQLQuery(QStringLiteral("SELECT * FROM TPAGTO WHERE 1 = 0"), {});
    financeiromov::TFinanceiro f;
    EXPECT_EQ(Erro([&] { f.ValidaMovimento(cab.get(), nullptr, c.ComPagamentos ? pagamentos.get() : nullptr, {}); }),
              c.Mensagem);
    EXPECT_EQ(cab->State(), dsBrowse);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT * FROM TMOV WHERE IDMOV = %1").arg(id)), antes);
    if (c.Mensagem.isEmpty()) {
      EXPECT_EQ(f.PagRec, c.Tipo.value(QStringLiteral("PAGOURECLAN"), 1).toInt());
      EXPECT_EQ(f.DataBaseVencimento, emissao);
      EXPECT_EQ(f.TipoSeq, QChar(u'L'));
      EXPECT_EQ(f.Separador, QStringLiteral("/"));
    }
  }
}

TEST_P(GeradorFinanceiro, DatesByCodeAndTheFixedBase)
{
  TipoFinanceiro(QStringLiteral("2.1.01"));
  Movimento(10, QStringLiteral("2.1.01"),
            {{"DATASAIDA", QDateTime(QDate(2024, 6, 4), QTime(0, 0))},
             {"DATAEXTRA1", QDateTime(QDate(2024, 6, 5), QTime(0, 0))},
             {"DATAEXTRA2", QDateTime(QDate(2024, 6, 6), QTime(0, 0))},
             {"DATAENTREGA", QDateTime(QDate(2024, 6, 7), QTime(0, 0))}});
  QXSApplication()->SetDataBase(QDate(2024, 6, 11));
  auto cab = Cabecalho(10);
  financeiromov::TFinanceiro f;
  const QDate venc(2024, 7, 1);
  const struct {
    char Codigo;
    QDate Esperada;
  } casos[] = {{'E', {2024, 6, 3}},  {'S', {2024, 6, 4}}, {'D', {2024, 6, 5}},
               {'X', {2024, 6, 6}},  {'P', {2024, 6, 6}}, {'G', {2024, 6, 7}},
               {'I', {2024, 6, 11}}, {'V', venc},         {'Q', {}}};
  for (const auto& c : casos)
    EXPECT_EQ(f.DataPorCodigo(cab.get(), QChar(c.Codigo), venc, true), c.Esperada) << c.Codigo;
  f.DataBaseFixa = QDate(2024, 8, 1);
  EXPECT_EQ(f.DataPorCodigo(cab.get(), u'E', venc, true), QDate(2024, 8, 1));
  EXPECT_EQ(f.DataPorCodigo(cab.get(), u'E', venc, false), QDate(2024, 6, 3));
  EXPECT_EQ(f.DataPorCodigoPadrao(cab.get(), u'Q', venc, false, venc), venc);
}

// The base of the due dates and the entries' issue date by the type's two codes: a fixed
// base replaces the first only.
TEST_P(GeradorFinanceiro, BaseAndIssueDatesByTheTypesCodes)
{
  const QDate emissao(2024, 6, 3), saida(2024, 6, 4), fixa(2024, 8, 1);
  const struct {
    const char* Base;
    const char* Emissao;
    QDate DataFixa;
    QDate Vencimento;
    QDate Lancamento;
  } casos[] = {{"E", "E", {}, emissao, emissao}, {"E", "E", fixa, fixa, emissao},  {"S", "E", {}, saida, emissao},
               {"E", "S", {}, emissao, saida},   {"e", "E", {}, emissao, emissao}, {"S", "s", fixa, fixa, saida},
               {"S", "V", {}, saida, saida},     {"S", "V", fixa, fixa, fixa},     {"V", "V", {}, {}, {}},
               {"Q", "E", {}, {}, emissao},      {"E", "Q", {}, emissao, {}}};
  int id = 300;
  for (const auto& c : casos) {
    ++id;
    SCOPED_TRACE(id);
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoFinanceiro(tmv, {{"DATABASEVENCLAN", c.Base}, {"DATAEMISSAOLAN", c.Emissao}});
    Movimento(id, tmv, {{"DATASAIDA", QDateTime(saida, QTime(0, 0))}});
    auto cab = Cabecalho(id);
    financeiromov::TFinanceiro f;
    f.ValidaMovimento(cab.get(), nullptr, nullptr, c.DataFixa);
    EXPECT_EQ(f.DataBaseVencimento, c.Vencimento);
    EXPECT_EQ(f.DataEmissaoLancamento, c.Lancamento);
  }
}

// The tribute taken off or put onto the split is summed from the movement's own tax rows:
// item rows for an item tribute of the type, header rows for a movement tribute, nothing
// for a tribute the type does not carry.
TEST_P(GeradorFinanceiro, SplitTributeSummedFromTheTaxRows)
{
  for (const char* trb : {"IPI", "IR", "ICMS"})
    Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC) VALUES (1, :1, '1')", {QString::fromLatin1(trb)});
  const struct {
    const char* Campo;
    const char* Tributo;
    double Total;
  } casos[] = {{"CODTRBRATEIOLAN", "IPI", 970},
               {"CODTRBRATEIOLAN", "IR", 985},
               {"CODTRB1RATEIOLAN", "IPI", 1030},
               {"CODTRB1RATEIOLAN", "IR", 1015},
               {"CODTRBRATEIOLAN", "ICMS", 1000}};
  int id = 60;
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    ++id;
    SCOPED_TRACE(std::string(c.Campo) + " " + c.Tributo);
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoFinanceiro(tmv, {{QString::fromLatin1(c.Campo), QString::fromLatin1(c.Tributo)}});
    Exec(
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, :1, 'I', 1, "
        "'IPI')",
        {tmv});
    Exec(
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, :1, 'M', 2, "
        "'IR')",
        {tmv});
    Movimento(id, tmv);
    InsereItem(id, 2, 7, 1, 500);
    const struct {
      int Item;
      const char* Trb;
      double Valor;
    } linhas[] = {{1, "IPI", 12}, {2, "IPI", 18}, {1, "ICMS", 50}, {0, "IR", 15}, {0, "ICMS", 7}};
    for (const auto& l : linhas)
      Exec("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, VALOR) VALUES (1, :1, :2, :3, :4)",
           {id, l.Item, QString::fromLatin1(l.Trb), l.Valor});
    auto cab = Cabecalho(id);
    auto itens = OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE IDMOV = :1"), {id});
    auto trbItem = OpenSQLQuery(QStringLiteral("SELECT * FROM TTRBMOV WHERE IDMOV = :1 AND NSEQITMMOV > 0"), {id});
    auto trbMov = OpenSQLQuery(QStringLiteral("SELECT * FROM TTRBMOV WHERE IDMOV = :1 AND NSEQITMMOV = 0"), {id});
    f.Limpa();
    f.ValidaMovimento(cab.get(), nullptr, nullptr, {});
    f.GeraParcelas(cab.get(), itens.get(), nullptr, trbMov.get(), trbItem.get(), false, false, false, Currency(),
                   Currency(), Currency());
    EXPECT_EQ(f.TotalFinanceiro, Currency(c.Total));
    Currency soma;
    for (int i = 1; i <= f.Parcelas.Count(); ++i)
      soma += Currency(f.Parcelas.Parcela(i)->Valor);
    EXPECT_EQ(soma, Currency(1000));
  }
}

// Generated by the movement's identifier, the split tribute is summed from the item tax rows
// when the type lists it per item and from the movement's when it lists it per movement;
// a type without taxes per item leaves the item rows out.
TEST_P(GeradorFinanceiro, SplitTributeOfAStoredMovementByWhereTheTypeListsIt)
{
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC) VALUES (1, 'IPI', '1')");
  const struct {
    const char* ItemOuMovimento;  // where the type lists IPI, empty for nowhere
    double Total;
  } casos[] = {{"I", 970}, {"M", 993}, {"", 1000}};
  int id = 70;
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    ++id;
    SCOPED_TRACE(c.ItemOuMovimento);
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoFinanceiro(tmv, {{"CODTRBRATEIOLAN", "IPI"}});
    if (*c.ItemOuMovimento)
      Exec(
          "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, :1, :2, "
          "1, 'IPI')",
          {tmv, QString::fromLatin1(c.ItemOuMovimento)});
    Movimento(id, tmv);
    InsereItem(id, 2, 7, 1, 500);
    for (const auto& [item, valor] : {std::pair{1, 12.0}, std::pair{2, 18.0}, std::pair{0, 7.0}})
      Exec("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, VALOR) VALUES (1, :1, :2, 'IPI', :3)",
           {id, item, valor});
    EXPECT_EQ(f.GeraFinanceiroMovimento(id), 3);
    EXPECT_EQ(f.TotalFinanceiro, Currency(c.Total));
  }
}

TEST_P(GeradorFinanceiro, InstalmentsFromPaymentRowsEachByItsOwnMeans)
{
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, CFOIMOB) VALUES (1, 'ADM', 'Adm', 3, 1, 1)");
  const char* formas[] = {
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, TIPOFORMAPAGTO, CODTB1PCN) VALUES (1, 1, 0, 'T1')",
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 2, 1)",
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, TIPOFORMAPAGTO, CODCOLCFO, CODCFO) VALUES (1, 4, 2, 1, "
      "'ADM')",
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 5, 2)",
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 6, 6)",
  };
  for (const char* f : formas)
    Exec(QString::fromLatin1(f));
  TipoFinanceiro(QStringLiteral("2.1.01"), {{"EDITARFORMAPAGAMENTO", 1}, {"GERARLCTCARTAO", 1}});
  Movimento(10, QStringLiteral("2.1.01"), {{"CODCPG", QVariant()}});
  const struct {
    int Forma;
    const char* DC;
    int TipoPagamento;
    double Valor;
    QDate Vencimento;
  } pagamentos[] = {
      {2, "C", 0, 100, {2024, 7, 10}},  // a cheque first: the cash rows still give change
      {1, "C", 0, 30, {2024, 6, 3}},   {1, "C", 0, 30, {2024, 6, 3}},  {1, "D", 2, 50, {2024, 6, 3}},
      {4, "C", 0, 200, {2024, 7, 10}}, {5, "C", 0, 150, {2024, 7, 5}}, {6, "C", 0, 40, {2024, 6, 3}},
      {2, "D", 0, 70, {2024, 6, 3}},
  };
  int seq = 0;
  for (const auto& p : pagamentos) {
    ++seq;
    Exec(
        "INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, DEBITOCREDITO, TIPOPAGAMENTO, VALOR, "
        "DATAVENCIMENTO) VALUES (1, :1, :2, :3, :4, :5, :6)",
        {seq, p.Forma, QString::fromLatin1(p.DC), p.TipoPagamento, p.Valor, QDateTime(p.Vencimento, QTime(0, 0))});
    Exec("INSERT INTO TMOVPAGTO (CODCOLIGADA, IDMOV, IDSEQPAGTO) VALUES (1, 10, :1)", {seq});
  }
  financeiromov::TFinanceiro f;
  EXPECT_EQ(f.GeraFinanceiroMovimento(10), 4);
  // in due order, equal dates in the order of their rows
  EXPECT_EQ(Parcelas(f),
            (QStringList{"03/06/2024=10 DUP", "05/07/2024=150 DUP", "10/07/2024=100 DUP", "10/07/2024=200 DUP"}));
  const TPagamento& dinheiro = f.Parcelas.Parcela(1)->Pagamento;
  EXPECT_TRUE(dinheiro.Carregado);
  EXPECT_EQ(dinheiro.IdSeqPagto, 3);
  EXPECT_EQ(f.Parcelas.Parcela(1)->CodTbPcn[0], QStringLiteral("T1"));
  const TPagamento& semAdm = f.Parcelas.Parcela(2)->Pagamento;
  EXPECT_FALSE(semAdm.Carregado);
  const TPagamento& cheque = f.Parcelas.Parcela(3)->Pagamento;
  EXPECT_TRUE(cheque.Carregado);
  EXPECT_EQ(cheque.TipoFormaPagto, 1);
  EXPECT_EQ(cheque.CodCfo, QStringLiteral("C01"));
  const TPagamento& cartao = f.Parcelas.Parcela(4)->Pagamento;
  EXPECT_TRUE(cartao.Carregado);
  EXPECT_EQ(cartao.CodCfo, QStringLiteral("ADM"));
  // a movement without payment rows
  Movimento(11, QStringLiteral("2.1.01"));
  EXPECT_EQ(Erro([&] { f.GeraFinanceiroMovimento(11); }),
            QStringLiteral("Preencha os meios de pagamento para este movimento!"));
}

TEST_P(GeradorFinanceiro, InstalmentsFromContractsConditionsAndAdvances)
{
  if (!ExisteTabela(Db, QStringLiteral("TCPGCNT")))
    Exec(
        "CREATE TABLE TCPGCNT (CODCOLIGADA SMALLINT NOT NULL, IDCNT INTEGER NOT NULL, NSEQITMCNT INTEGER NOT NULL, "
        "DATAVENCIMENTO TIMESTAMP NOT NULL, VALORVENCIMENTO NUMERIC(15,4), CODTB1PCN VARCHAR(25), CODTB2PCN "
        "VARCHAR(25), CODTB3PCN VARCHAR(25), CODTB4PCN VARCHAR(25), CODTB5PCN VARCHAR(25))");
  TipoFinanceiro(QStringLiteral("2.1.01"));
  Movimento(10, QStringLiteral("2.1.01"));
  Exec("UPDATE TITMMOV SET IDCNT = 5, NSEQITMCNT = 1 WHERE IDMOV = 10");
  InsereItem(10, 2, 7, 1, 1, {{"IDCNT", 5}, {"NSEQITMCNT", 2}});
  const struct {
    int Item;
    QDate Data;
    double Valor;
    const char* Tb1;
  } contrato[] = {{1, {2024, 7, 10}, 300, "A"},
                  {1, {2024, 7, 20}, 200, "B"},
                  {2, {2024, 7, 20}, 399.99, "C"},
                  {2, {2024, 7, 5}, 100, "D"}};
  for (const auto& c : contrato)
    Exec(
        "INSERT INTO TCPGCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, DATAVENCIMENTO, VALORVENCIMENTO, CODTB1PCN) VALUES "
        "(1, 5, :1, :2, :3, :4)",
        {c.Item, QDateTime(c.Data, QTime(0, 0)), c.Valor, QString::fromLatin1(c.Tb1)});
  financeiromov::TFinanceiro f;
  // 999.99 rescaled to the total, the last taking the cents
  EXPECT_EQ(f.GeraFinanceiroMovimento(10, false, true), 3);
  EXPECT_EQ(Parcelas(f), (QStringList{"05/07/2024=100 DUP", "10/07/2024=300 DUP", "20/07/2024=600 DUP"}));
  EXPECT_EQ(f.Parcelas.Parcela(1)->CodTbPcn[0], QStringLiteral("D"));
  EXPECT_EQ(f.Parcelas.Parcela(2)->CodTbPcn[0], QStringLiteral("A"));
  // without the contract flag, the condition
  EXPECT_EQ(f.GeraFinanceiroMovimento(10), 3);
  EXPECT_EQ(Parcelas(f), (QStringList{"03/07/2024=333.33 DUP", "02/08/2024=333.33 DUP", "01/09/2024=333.34 DUP"}));

  // advances: "A" only the advance, "C" the advance and the rest by the condition
  const struct {
    const char* Usa;
    bool Flag;
    QStringList Esperado;
  } adiantamentos[] = {
      {"A", true, {"03/06/2024=100 ADI"}},
      {"A", false, {}},
      {"C", true, {"03/06/2024=100 ADI", "03/07/2024=300 DUP", "02/08/2024=300 DUP", "01/09/2024=300 DUP"}},
      {"C", false, {"03/07/2024=300 DUP", "02/08/2024=300 DUP", "01/09/2024=300 DUP"}},
  };
  int id = 20;
  for (const auto& a : adiantamentos) {
    ++id;
    SCOPED_TRACE(id);
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoFinanceiro(tmv, {{"USARADIANTAMENTO", a.Usa}});
    Movimento(id, tmv, {{"VALORADIANTAMENTO", 100}});
    f.GeraFinanceiroMovimento(id, a.Flag);
    EXPECT_EQ(Parcelas(f), a.Esperado);
  }

  // a 0 % group leaves no instalment of 0; the count and the minimum of the type
  Condicao(QStringLiteral("Z"), QStringLiteral("P"), QStringLiteral("N"),
           {{50, 1, 0, 0}, {0, 1, 10, 0}, {50, 1, 20, 0}});
  Movimento(30, QStringLiteral("2.1.01"), {{"CODCPG", "Z"}});
  EXPECT_EQ(f.GeraFinanceiroMovimento(30), 1);
  EXPECT_EQ(Parcelas(f), QStringList{"03/06/2024=1000 DUP"});
  TipoFinanceiro(QStringLiteral("2.1.31"), {{"NUMEROMAXPARCELAS", 2}});
  Movimento(31, QStringLiteral("2.1.31"));
  EXPECT_EQ(Erro([&] { f.GeraFinanceiroMovimento(31); }),
            QStringLiteral("Condição de pagamento gerou número de parcelas (3) superior ao número máximo de parcelas "
                           "(2)  definido na parametrização de tipo de movimento!"));
  TipoFinanceiro(QStringLiteral("2.1.32"), {{"NUMEROMAXPARCELAS", 3}, {"VALORMINPARCELA", 400}});
  Movimento(32, QStringLiteral("2.1.32"));
  EXPECT_EQ(Erro([&] { f.GeraFinanceiroMovimento(32); }),
            QStringLiteral("Condição de pagamento gerou parcela de valor (333.33) inferior ao valor mínimo (400) para "
                           "cada parcela  definido na parametrização de tipo de movimento!"));
}

TEST_P(GeradorFinanceiro, FirstInstalmentChargesTributeOptionalValuesAndIrrf)
{
  const QMap<QString, QVariant> encargos{{"VALORDESC", 10}, {"VALORDESP", 20}, {"VALORFRETE", 40}, {"VALORSEGURO", 80}};
  const struct {
    int Bits;
    const char* Operacao;
    double Total;
    double Primeira;
  } casos[] = {
      {5, "A", 950, 366.67},  // desconto + frete out of the split, onto the first
      {2, "S", 1020, 320},  // despesa added to the split, off the first
      {8, "A", 920, 386.67}, {15, "N", 1000, 333.33}, {0, "A", 1000, 333.33},
  };
  int id = 10;
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    ++id;
    SCOPED_TRACE(id);
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoFinanceiro(tmv, {{"VALORPRIMPARCELA", c.Bits}, {"OPERACAOPRIMPARCELA", c.Operacao}});
    Movimento(id, tmv, encargos);
    f.GeraFinanceiroMovimento(id);
    EXPECT_EQ(f.TotalFinanceiro, Currency(c.Total));
    EXPECT_EQ(Currency(f.Parcelas.Primeira()->Valor), Currency(c.Primeira));
    Currency soma;
    for (int i = 1; i <= f.Parcelas.Count(); ++i)
      soma += Currency(f.Parcelas.Parcela(i)->Valor);
    EXPECT_EQ(soma, Currency(1000));
  }

  // the given tribute out of the split and onto the first, or into the split and off it
  for (const char* campo : {"CODTRBRATEIOLAN", "CODTRB1RATEIOLAN"}) {
    ++id;
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoFinanceiro(tmv, {{QString::fromLatin1(campo), "IPI"}});
    Movimento(id, tmv);
    auto cab = Cabecalho(id);
    auto itens = OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE IDMOV = :1"), {id});
    f.Limpa();
    f.ValidaMovimento(cab.get(), nullptr, nullptr, {});
    f.GeraParcelas(cab.get(), itens.get(), nullptr, nullptr, nullptr, false, false, false, Currency(), Currency(30),
                   Currency());
    const bool soma = QByteArray(campo) == "CODTRBRATEIOLAN";
    EXPECT_EQ(f.TotalFinanceiro, Currency(soma ? 970 : 1030)) << campo;
    EXPECT_EQ(Currency(f.Parcelas.Primeira()->Valor), Currency(soma ? 353.33 : 313.33)) << campo;
  }

  // optional values by the distribution switch
  Formula(QStringLiteral("OP"), QStringLiteral("10"));
  const struct {
    int Modo;
    std::vector<double> Partes;
  } distribuicoes[] = {{1, {10, 0, 0}}, {2, {0, 0, 10}}, {0, {3.33, 3.33, 3.34}}};
  for (const auto& d : distribuicoes) {
    ++id;
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoFinanceiro(tmv, {{"USAFRMVALOROP2LAN", 1}, {"CODFRMVALOROP2LAN", "OP"}, {"DISTVALORESOPCIONAIS", d.Modo}});
    Movimento(id, tmv);
    f.GeraFinanceiroMovimento(id);
    ASSERT_EQ(f.Parcelas.Count(), 3);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(f.Parcelas.Parcela(i)->ValorOp[1], Currency(d.Partes[size_t(i - 1)])) << d.Modo << " " << i;
      EXPECT_EQ(f.Parcelas.Parcela(i)->ValorOp[0], Currency());
    }
  }

  // the IRRF percentage with the decimals of percentages
  Formula(QStringLiteral("IR"), QStringLiteral("15.555"));
  const struct {
    int Casas;
    double Percentual;
  } irrf[] = {{2, 1.56}, {4, 1.5555}};
  for (const auto& i : irrf) {
    ++id;
    ParametrosPecuno()->NumCasasDecimaisPerc = i.Casas;
    const QString tmv = QStringLiteral("2.1.%1").arg(id);
    TipoFinanceiro(tmv, {{"CODFRMVALORIRLAN", "IR"}});
    Movimento(id, tmv);
    f.GeraFinanceiroMovimento(id);
    EXPECT_EQ(f.PercentualIRRF, Currency(i.Percentual)) << i.Casas;
  }
}

// The instalments go in due order, those of one date in the order they were made, one without a
// due date first.
TEST_P(GeradorFinanceiro, InstalmentsOrderedByDueDateTiesKeptInOrder)
{
  const struct {
    const char* Nome;
    QDate Vencimento;
  } parcelas[] = {{"A", QDate(2024, 8, 1)}, {"B", QDate(2024, 7, 1)},   {"C", QDate()},
                  {"D", QDate(2024, 7, 1)}, {"E", QDate(2023, 12, 31)}, {"F", QDate(2024, 8, 1)},
                  {"G", QDate(2024, 7, 2)}};
  financeiromov::TFinanceiro f;
  for (const auto& p : parcelas) {
    TParcelaFinanceiro* n = f.Parcelas.Parcela(f.Parcelas.Adiciona());
    n->CodTdo = QString::fromLatin1(p.Nome);
    n->Vencimento = p.Vencimento;
  }
  f.OrdenaParcelas();
  QString ordem;
  for (int i = 1; i <= f.Parcelas.Count(); ++i)
    ordem += f.Parcelas.Parcela(i)->CodTdo;
  EXPECT_EQ(ordem, QStringLiteral("CEBDGAF"));
}

// The standard calendar's holidays kept from one generation to the next follow the holidays
// saved and deleted in the calendar registry.
TEST_P(GeradorFinanceiro, HolidaysKeptAcrossGenerationsFollowTheCalendar)
{
  Parametros(QStringLiteral("CODCALENDARIO = 'PADRAO'"));
  ParametrosPecuno()->AceitaVencFimSemReceber = 1;
  Exec("INSERT INTO GCALEND (CODIGO, NOME) VALUES ('PADRAO', 'Padrão')");
  TipoFinanceiro(QStringLiteral("2.1.01"));
  Movimento(10, QStringLiteral("2.1.01"));
  financeiromov::TFinanceiro f;
  const auto primeira = [&f] {
    f.GeraFinanceiroMovimento(10);
    return Parcelas(f).value(0);
  };
  EXPECT_EQ(primeira(), QStringLiteral("03/07/2024=333.33 DUP"));
  auto dados = std::make_unique<TdmQXSData>();
  dados->Calendario->Open();
  ASSERT_TRUE(dados->Calendario->Locate(QStringLiteral("CODIGO"), QStringLiteral("PADRAO")));
  dados->Feriados->Open();
  const auto feriado = [&](const QDate& Dia) {
    dados->Feriados->Insert();
    dados->Feriados->FieldByName(QStringLiteral("DIAFERIADO"))->SetAsDateTime(QDateTime(Dia, QTime(0, 0)));
    dados->Feriados->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Feriado"));
    dados->Feriados->FieldByName(QStringLiteral("HORAINICIO"))->SetAsInteger(0);
    dados->Feriados->FieldByName(QStringLiteral("HORAFINAL"))->SetAsInteger(1439);
    dados->Feriados->Post();
  };
  feriado(QDate(2024, 7, 3));
  EXPECT_EQ(primeira(), QStringLiteral("04/07/2024=333.33 DUP"));
  feriado(QDate(2024, 7, 4));
  EXPECT_EQ(primeira(), QStringLiteral("05/07/2024=333.33 DUP"));
  ASSERT_TRUE(dados->Feriados->Locate(QStringLiteral("DIAFERIADO"), QDateTime(QDate(2024, 7, 3), QTime(0, 0))));
  dados->Feriados->Delete();
  EXPECT_EQ(primeira(), QStringLiteral("03/07/2024=333.33 DUP"));
}

// The total formula's text and the customer's due days are read at each generation: changes
// made between two generations of one generator are seen by the second.
TEST_P(GeradorFinanceiro, FormulaTextAndDueDaysReadAgainAtEachGeneration)
{
  TipoFinanceiro(QStringLiteral("2.1.01"));
  Movimento(10, QStringLiteral("2.1.01"));
  financeiromov::TFinanceiro f;
  f.GeraFinanceiroMovimento(10);
  EXPECT_EQ(Parcelas(f), QStringList({QStringLiteral("03/07/2024=333.33 DUP"), QStringLiteral("02/08/2024=333.33 DUP"),
                                      QStringLiteral("01/09/2024=333.34 DUP")}));
  Exec("UPDATE GFORMULA SET TEXTO = '1200' WHERE CODCOLIGADA = 1 AND CODIGO = 'TOT'");
  f.GeraFinanceiroMovimento(10);
  EXPECT_EQ(Parcelas(f), QStringList({QStringLiteral("03/07/2024=400 DUP"), QStringLiteral("02/08/2024=400 DUP"),
                                      QStringLiteral("01/09/2024=400 DUP")}));
  // Wednesdays for the customer, each due date counted from the one before
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, DIASVENCSEMANA) VALUES (1, 1, 'C01', 4)");
  f.GeraFinanceiroMovimento(10);
  EXPECT_EQ(Parcelas(f), QStringList({QStringLiteral("03/07/2024=400 DUP"), QStringLiteral("07/08/2024=400 DUP"),
                                      QStringLiteral("11/09/2024=400 DUP")}));
  Exec("UPDATE FCFODEF SET DIASVENCSEMANA = NULL WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
  Exec("UPDATE GFORMULA SET TEXTO = '1000' WHERE CODCOLIGADA = 1 AND CODIGO = 'TOT'");
  f.GeraFinanceiroMovimento(10);
  EXPECT_EQ(Parcelas(f).value(1), QStringLiteral("02/08/2024=333.33 DUP"));
}

// The total formula's text comes with the customer's read of the generation, as it stands at each
// generation of one generator; a formula stored with its code in other case is still found.
TEST_P(GeradorFinanceiro, FormulaTextReadWithTheCustomerByGeneration)
{
  TipoFinanceiro(QStringLiteral("2.1.01"));
  Movimento(10, QStringLiteral("2.1.01"));
  static const QRegularExpression formula(QStringLiteral("^select [^;]* from gformula\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const struct {
    const char* Codigo;  // the stored formula's code
    const char* Texto;
    QStringList Esperado;
    bool SemLeitura;  // no statement of its own over the formulas on SQLite
  } casos[] = {
      {"TOT", "1200", {"03/07/2024=400 DUP", "02/08/2024=400 DUP", "01/09/2024=400 DUP"}, true},
      {"TOT", "1000", {"03/07/2024=333.33 DUP", "02/08/2024=333.33 DUP", "01/09/2024=333.34 DUP"}, true},
      {"tot", "900", {"03/07/2024=300 DUP", "02/08/2024=300 DUP", "01/09/2024=300 DUP"}, false},
  };
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Codigo) + " " + c.Texto);
    Exec(
        "UPDATE GFORMULA SET CODIGO = :1, TEXTO = :2 WHERE CODCOLIGADA = 1 AND APLICACAO = 'T' AND UPPER(CODIGO) = "
        "'TOT'",
        {QString::fromLatin1(c.Codigo), QString::fromLatin1(c.Texto)});
    rastro.Zera();
    f.GeraFinanceiroMovimento(10);
    EXPECT_EQ(Parcelas(f), c.Esperado);
    if (rastro.Ativo() && c.SemLeitura) {
      EXPECT_EQ(rastro.Conta(formula), 0);
    }
  }
}

// The customer's weekday comes with the customer's read of the generation: its defaults row is
// not read again for the due days while the customer has no fixed days, and the fixed days
// are read as they stand at each generation of one generator.
TEST_P(GeradorFinanceiro, DueDaysReadWithTheCustomerByGeneration)
{
  TipoFinanceiro(QStringLiteral("2.1.01"));
  Movimento(10, QStringLiteral("2.1.01"));
  static const QRegularExpression defaults(QStringLiteral("^select [^;]* from fcfodef\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const struct {
    const char* Antes;  // run before the generation
    QStringList Esperado;
    int LeiturasDefaults;  // statements over the defaults row on SQLite
  } casos[] = {
      {"SELECT 1", {"03/07/2024=333.33 DUP", "02/08/2024=333.33 DUP", "01/09/2024=333.34 DUP"}, 0},
      {"INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, DIASVENCSEMANA) VALUES (1, 1, 'C01', 4)",
       {"03/07/2024=333.33 DUP", "07/08/2024=333.33 DUP", "11/09/2024=333.34 DUP"},
       0},
      // the weekday goes before the fixed days
      {"INSERT INTO TDIASFIXOSVENCFO (CODCOLIGADA, CODCOLCFO, CODCFO, DIA) VALUES (1, 1, 'C01', 15)",
       {"03/07/2024=333.33 DUP", "07/08/2024=333.33 DUP", "11/09/2024=333.34 DUP"},
       1},
      {"UPDATE FCFODEF SET DIASVENCSEMANA = NULL WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'",
       {"15/07/2024=333.33 DUP", "15/08/2024=333.33 DUP", "15/09/2024=333.34 DUP"},
       1},
      {"DELETE FROM TDIASFIXOSVENCFO WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'",
       {"03/07/2024=333.33 DUP", "02/08/2024=333.33 DUP", "01/09/2024=333.34 DUP"},
       0},
      {"UPDATE FCFODEF SET DIASVENCSEMANA = 4 WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'",
       {"03/07/2024=333.33 DUP", "07/08/2024=333.33 DUP", "11/09/2024=333.34 DUP"},
       0},
      {"DELETE FROM FCFODEF WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'",
       {"03/07/2024=333.33 DUP", "02/08/2024=333.33 DUP", "01/09/2024=333.34 DUP"},
       0},
  };
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Antes);
    Exec(c.Antes);
    rastro.Zera();
    f.GeraFinanceiroMovimento(10);
    EXPECT_EQ(Parcelas(f), c.Esperado);
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(defaults), c.LeiturasDefaults);
    }
  }
}

// What the entry module needs to save an entry: a cash account, the national currency,
// numbers of up to twelve characters and the tables of subsystems not built yet.
class GravacaoFinanceiro : public GeradorFinanceiro {
protected:
  // the save's refusal, empty when it saves
  static QString MensagemDaGravacao(financeiromov::TFinanceiro& F)
  {
    try {
      F.GravaLancamentos(true);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  void SetUp() override
  {
    GeradorFinanceiro::SetUp();
    if (!ExistsSQL(QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)");
    Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)");
    Exec("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 72");
    Exec("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 72, 12)");
    ParametrosPecuno()->TamNumeroDoc = 12;
    Exec("UPDATE FCFO SET CFOIMOB = 0 WHERE CODCFO = 'C01'");
    // a user who may cancel and delete entries
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    qxui::App();
    FAcoes = std::make_unique<TdmPeActions>();
    // the movements are of 2024
    ParametrosPecuno()->PermiteVencMenorDtSis = true;
    ParametrosPecuno()->UsarHistorico = ParametrosPecuno()->UsarSerieDocumento = true;
    GaranteTabelasAusentesLancamento(Db);
  }
  void TearDown() override
  {
    FAcoes.reset();
    UserRightProc = FDireitos;
    GeradorFinanceiro::TearDown();
  }
  TUserRightProc FDireitos;
  std::unique_ptr<TdmPeActions> FAcoes;

  QStringList Linhas(const QString& Sql)
  {
    QStringList r;
    auto q = OpenSQLQuery(Sql, {});
    for (q->First(); !q->Eof(); q->Next()) {
      QStringList l;
      for (int i = 0; i < q->FieldCount(); ++i)
        l << q->Fields(i)->AsString();
      r << l.join(u' ');
    }
    return r;
  }
  // An invoicing type withholding income tax, with cost centres 01 and 02.
  void TipoComRateioETributo(const QString& CodTmv)
  {
    TipoFinanceiro(CodTmv, {{"TIPODOCGERADO", "F"},
                            {"FATURA", 1},
                            {"CODCOLCXA", 1},
                            {"CODCXALAN", "CX1"},
                            {"HISTORICOLAN", "[NUM] - [NOM]"}});
    Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC, CODRECEITA) VALUES (1, 'IR', '18', '1708')");
    Exec(
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, :1, 'M', 1, "
        "'IR')",
        {CodTmv});
    for (const char* cc : {"01", "02"})
      Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :1, :2, :3)",
           {QString::fromLatin1(cc), QString::fromLatin1(cc), QString::fromLatin1(cc)});
  }
  // A sale of that type, number 000130, shared 60/40 by the two cost centres, its income tax
  // withheld.
  void VendaComRateioETributo(int IdMov, const QString& CodTmv)
  {
    Movimento(IdMov, CodTmv, {{"NUMEROMOV", "000130"}, {"SERIE", "A"}, {"VALORLIQUIDO", 1000}});
    Exec("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, :1, :2, '01', 60)",
         {IdMov, IdMov * 2});
    Exec("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, :1, :2, '02', 40)",
         {IdMov, IdMov * 2 + 1});
    Exec(
        "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR) VALUES (1, :1, "
        "0, 'IR', 1000, 1.5, 15)",
        {IdMov});
  }
};

// An invoicing sale: the invoice row, its entry and three instalments with their cost-centre
// shares summing to each value, the movement's marks; then everything removed, once.
TEST_P(GravacaoFinanceiro, InvoiceEntriesAndSharesSavedThenRemoved)
{
  TipoFinanceiro(
      QStringLiteral("2.2.02"),
      {{"TIPODOCGERADO", "F"}, {"FATURA", 1}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}, {"HISTORICOLAN", "Venda [NUM]"}});
  Movimento(40, QStringLiteral("2.2.02"), {{"NUMEROMOV", "000123"}, {"SERIE", "A"}, {"VALORLIQUIDO", 1000}});
  int n = 0;
  for (const char* cc : {"01", "02", "03"}) {
    Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :1, :2, :3)",
         {QString::fromLatin1(cc), QString::fromLatin1(cc), QString::fromLatin1(cc)});
    Exec(
        "INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, 40, :1, :2, "
        "33.3333)",
        {++n, QString::fromLatin1(cc)});
  }
  financeiromov::TFinanceiro f;
  EXPECT_EQ(f.GeraFinanceiroMovimento(40), 3);
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN"), {}, 0).toInt(), 0);
  f.GravaLancamentos(true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMERODOCUMENTO, NFOUDUP, VALORORIGINAL, PAGREC, HISTORICO FROM FLAN WHERE "
                                  "IDMOV = 40 ORDER BY NUMERODOCUMENTO")),
            (QStringList{"000123 1 1000 1 Venda 000123", "000123/A 2 333,33 1 Venda 000123",
                         "000123/B 2 333,33 1 Venda 000123", "000123/C 2 333,34 1 Venda 000123"}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT F.NUMERODOCUMENTO, F.VALORORIGINAL, F.STATUSLAN, COUNT(L.IDLAN) FROM FFAT F, "
                                  "FLAN L WHERE F.IDMOV = 40 AND L.IDFAT = F.IDFAT GROUP BY F.NUMERODOCUMENTO, "
                                  "F.VALORORIGINAL, F.STATUSLAN")),
            QStringList{"000123FA 1000 0 4"});
  EXPECT_EQ(Linhas(QStringLiteral("SELECT GEROUFATURA, NUMEROLCTGERADO, NUMEROLCTABERTO, IDMOVLCTPECUNO, STATUS FROM "
                                  "TMOV WHERE IDMOV = 40")),
            QStringList{"1 5 3 40 F"});
  // each entry's shares add up to its value
  EXPECT_EQ(Linhas(QStringLiteral("SELECT L.NUMERODOCUMENTO FROM FLAN L WHERE L.IDMOV = 40 AND ABS(L.VALORORIGINAL - "
                                  "(SELECT SUM(R.VALOR) FROM FLANRATCCU R WHERE R.CODCOLIGADA = L.CODCOLIGADA AND "
                                  "R.IDLAN = L.IDLAN)) > 0.00001")),
            QStringList());
  EXPECT_EQ(Linhas(QStringLiteral("SELECT R.VALOR FROM FLANRATCCU R, FLAN L WHERE R.IDLAN = L.IDLAN AND "
                                  "L.NUMERODOCUMENTO = '000123/C' ORDER BY R.CODCCUSTO")),
            (QStringList{"111,11", "111,11", "111,12"}));

  // removed: the invoice and every entry
  EXPECT_TRUE(f.VerificaGerouFatura(40, nullptr, false));
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = 40"), {}, 0).toInt(), 0);
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FFAT WHERE IDMOV = 40"), {}, 0).toInt(), 0);
  EXPECT_TRUE(f.VerificaGerouFatura(40, nullptr, false));
}

// Invoicing sales saved one after the other, one of them with a column the others leave out:
// each invoice row holds its own columns and values.
TEST_P(GravacaoFinanceiro, InvoicesSavedInARowEachWithItsColumns)
{
  const QMap<QString, QVariant> fatura{
      {"TIPODOCGERADO", "F"}, {"FATURA", 1}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}, {"HISTORICOLAN", "Venda [NUM]"}};
  TipoFinanceiro(QStringLiteral("2.2.02"), fatura);
  QMap<QString, QVariant> segundo = fatura;
  segundo.insert(QStringLiteral("ASSOCIASEGNUMLAN"), QStringLiteral("M"));
  TipoFinanceiro(QStringLiteral("2.2.03"), segundo);
  Movimento(41, QStringLiteral("2.2.02"), {{"NUMEROMOV", "000141"}, {"VALORLIQUIDO", 1000}});
  Movimento(42, QStringLiteral("2.2.03"), {{"NUMEROMOV", "000142"}, {"VALORLIQUIDO", 1000}, {"SEGUNDONUMERO", "S42"}});
  Movimento(43, QStringLiteral("2.2.02"), {{"NUMEROMOV", "000143"}, {"VALORLIQUIDO", 1000}});
  financeiromov::TFinanceiro f;
  for (int id : {41, 42, 43}) {
    EXPECT_EQ(f.GeraFinanceiroMovimento(id), 3) << id;
    f.GravaLancamentos(true);
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, NUMERODOCUMENTO, COALESCE(SEGUNDONUMERO, '-'), HISTORICO, "
                                  "VALORORIGINAL FROM FFAT ORDER BY IDMOV")),
            (QStringList{"41 000141FA - Venda 000141 1000", "42 000142FA S42 Venda 000142 1000",
                         "43 000143FA - Venda 000143 1000"}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT F.IDMOV, COUNT(L.IDLAN) FROM FFAT F, FLAN L WHERE L.IDFAT = F.IDFAT GROUP "
                                  "BY F.IDMOV ORDER BY F.IDMOV")),
            (QStringList{"41 4", "42 4", "43 4"}));
}

// A settled entry: removal and cancellation refuse with the entry module's message and
// leave every entry as it was; cancelling twice leaves the cancelled ones alone.
TEST_P(GravacaoFinanceiro, RemovalAndCancellationAreAllOrNothing)
{
  TipoFinanceiro(QStringLiteral("2.2.03"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Movimento(41, QStringLiteral("2.2.03"), {{"NUMEROMOV", "000124"}, {"SERIE", "A"}});
  financeiromov::TFinanceiro f;
  f.GeraFinanceiroMovimento(41);
  f.GravaLancamentos(true);
  const QString sql = QStringLiteral(
      "SELECT NUMERODOCUMENTO, STATUSLAN FROM FLAN WHERE IDMOV = 41 ORDER BY "
      "NUMERODOCUMENTO");
  ASSERT_EQ(Linhas(sql), (QStringList{"000124/A 0", "000124/B 0", "000124/C 0"}));
  // the oldest settled: the newest two come first and must be left as they were
  Exec("UPDATE FLAN SET STATUSLAN = 1, VALORBAIXADO = VALORORIGINAL WHERE NUMERODOCUMENTO = '000124/A'");
  EXPECT_TRUE(Erro([&] { f.VerificaGerouFatura(41, nullptr, false); }).contains(QStringLiteral("baixado")));
  EXPECT_EQ(Linhas(sql), (QStringList{"000124/A 1", "000124/B 0", "000124/C 0"}));
  EXPECT_TRUE(
      Erro([&] { f.CancelaFinanceiroMovimento(41, false, QDate(2024, 7, 1)); }).contains(QStringLiteral("baixado")));
  EXPECT_EQ(Linhas(sql), (QStringList{"000124/A 1", "000124/B 0", "000124/C 0"}));
  Exec("UPDATE FLAN SET STATUSLAN = 0, VALORBAIXADO = 0 WHERE NUMERODOCUMENTO = '000124/A'");
  EXPECT_TRUE(f.CancelaFinanceiroMovimento(41, false, QDate(2024, 7, 1)));
  EXPECT_TRUE(f.CancelaFinanceiroMovimento(41, false, QDate(2024, 8, 1)));
  EXPECT_EQ(Linhas(
                QStringLiteral("SELECT NUMERODOCUMENTO, STATUSLAN, DATACANCELAMENTO FROM FLAN WHERE IDMOV = 41 ORDER "
                               "BY NUMERODOCUMENTO"))
                .join(u'|')
                .count(QStringLiteral(" 2 ")),
            3);
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = 41 AND DATACANCELAMENTO >= :1"),
                         {QDateTime(QDate(2024, 8, 1), QTime(0, 0))}, 0)
                .toInt(),
            0);
}

// The movement's entries cancelled in one call, each with its cost-centre shares; the
// oldest settled refuses with its message and leaves every entry with its shares.
TEST_P(GravacaoFinanceiro, CancellationTakesEveryEntryWithItsSharesOrNone)
{
  TipoFinanceiro(QStringLiteral("2.2.03"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Movimento(42, QStringLiteral("2.2.03"), {{"NUMEROMOV", "000125"}, {"SERIE", "A"}});
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', '01', '01')");
  Exec("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, 42, 1, '01', 100)");
  financeiromov::TFinanceiro f;
  f.GeraFinanceiroMovimento(42);
  f.GravaLancamentos(true);
  const QString sql = QStringLiteral(
      "SELECT L.NUMERODOCUMENTO, L.STATUSLAN, COUNT(R.IDLAN) FROM FLAN L LEFT JOIN FLANRATCCU R ON R.CODCOLIGADA = "
      "L.CODCOLIGADA AND R.IDLAN = L.IDLAN WHERE L.IDMOV = 42 GROUP BY L.NUMERODOCUMENTO, L.STATUSLAN ORDER BY "
      "L.NUMERODOCUMENTO");
  const QStringList abertos{"000125/A 0 1", "000125/B 0 1", "000125/C 0 1"};
  ASSERT_EQ(Linhas(sql), abertos);
  Exec("UPDATE FLAN SET STATUSLAN = 1, VALORBAIXADO = VALORORIGINAL WHERE NUMERODOCUMENTO = '000125/A'");
  EXPECT_EQ(Erro([&] { f.CancelaFinanceiroMovimento(42, false, QDate(2024, 7, 1)); }),
            QStringLiteral("Lançamento ref. \"%1\": impossível cancelar lançamento baixado.")
                .arg(ExecSQLValor(QStringLiteral("SELECT IDLAN FROM FLAN WHERE NUMERODOCUMENTO = '000125/A'"), {}, 0)
                         .toInt()));
  EXPECT_EQ(Linhas(sql), (QStringList{"000125/A 1 1", "000125/B 0 1", "000125/C 0 1"}));
  Exec("UPDATE FLAN SET STATUSLAN = 0, VALORBAIXADO = 0 WHERE NUMERODOCUMENTO = '000125/A'");
  EXPECT_TRUE(f.CancelaFinanceiroMovimento(42, false, QDate(2024, 7, 1)));
  EXPECT_EQ(Linhas(sql), (QStringList{"000125/A 2 0", "000125/B 2 0", "000125/C 2 0"}));
}

// Every entry cancelled either way; a generator kept holds its entries read again on the last
// one, one its caller drops leaves them closed, read again by nothing.
TEST_P(GravacaoFinanceiro, CancelledEntriesReadAgainOnlyForAGeneratorKept)
{
  TipoFinanceiro(QStringLiteral("2.2.03"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  for (const bool descartado : {false, true}) {
    SCOPED_TRACE(descartado);
    const int id = descartado ? 44 : 43;
    Movimento(id, QStringLiteral("2.2.03"), {{"NUMEROMOV", QStringLiteral("0001%1").arg(id)}, {"SERIE", "A"}});
    financeiromov::TFinanceiro f;
    f.GeraFinanceiroMovimento(id);
    f.GravaLancamentos(true);
    f.SetDescartadoAposCancelar(descartado);
    EXPECT_TRUE(f.CancelaFinanceiroMovimento(id, false, QDate(2024, 7, 1)));
    EXPECT_EQ(Linhas(
                  QStringLiteral("SELECT STATUSLAN, COUNT(*) FROM FLAN WHERE IDMOV = %1 GROUP BY STATUSLAN").arg(id)),
              QStringList{"2 3"});
    TDataSet* lan = f.InsLan()->Modulo()->qLan;
    EXPECT_EQ(lan->Active(), !descartado);
    if (!descartado) {
      EXPECT_EQ(lan->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger(), 2);
    }
  }
}

// Numbers by numbering, sequence kind, separator and padding.
TEST_P(GravacaoFinanceiro, DocumentNumbersByNumberingSequenceAndPadding)
{
  financeiromov::TFinanceiro f;
  const struct {
    bool Completa;
    int Classe;
    const char* Gerado;
    const char* Seq;
    const char* Mov;
    QStringList Esperados;
  } casos[] = {
      {false, 0, "O", "D", "000123", {"000123-AA", "000123-AB", "000123-AC"}},
      {false, 0, "O", "L", "000123", {"000123-A", "000123-B", "000123-C"}},
      {false, 2, "F", "N", "000123", {"000123-01", "000123-02", "000123-03"}},
      {false, 1, "F", "N", "000123", {"000123"}},
      {true, 0, "O", "N", "12", {"000000012-01"}},
      // a longer number keeps its suffix
      {true, 0, "O", "N", "1234567890", {"1234567890-01"}},
      // a placeholder is padded even without the switch
      {false, 0, "O", "N", "?3?!", {"00000?3?!-01"}},
  };
  for (const auto& c : casos) {
    ParametrosPecuno()->PreencheZerosEsq = c.Completa;
    for (int i = 0; i < c.Esperados.size(); ++i)
      EXPECT_EQ(f.NumeroPorMovimento(c.Classe, i + 1, QString::fromLatin1(c.Mov), QStringLiteral("-"),
                                     QChar::fromLatin1(*c.Gerado), QChar::fromLatin1(*c.Seq)),
                c.Esperados.at(i))
          << c.Mov << ' ' << c.Seq;
  }
  ParametrosPecuno()->PreencheZerosEsq = false;
  // sequential per document type; the invoice entry takes the customer's next invoice in this company
  const int a = f.NumeroPorTipoDocumento(0, QStringLiteral("C01"), 1, QStringLiteral("DUP"), u'O').toInt();
  EXPECT_EQ(f.NumeroPorTipoDocumento(0, QStringLiteral("C01"), 1, QStringLiteral("DUP"), u'O').toInt(), a + 1);
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT ULTIMONUMERO FROM FTDO WHERE CODTDO = 'DUP'"), {}, QString()).toString(),
            QString::number(a + 1));
  Exec("INSERT INTO FFAT (CODCOLIGADA, IDFAT, CODCOLCFO, CODCFO, NUMERODOCUMENTO) VALUES (1, 900, 0, 'C01', '41')");
  EXPECT_EQ(f.NumeroPorTipoDocumento(1, QStringLiteral("C01"), 0, QStringLiteral("DUP"), u'F'), QStringLiteral("42"));
  // sequential per invoice
  const QString base = f.NumeroPorFatura(1, 0, QStringLiteral("NF"), QStringLiteral("-"), u'F', u'N');
  EXPECT_EQ(f.NumeroPorFatura(2, 1, QStringLiteral("NF"), QStringLiteral("-"), u'F', u'N'),
            base + QStringLiteral("-01"));
  EXPECT_EQ(f.NumeroPorFatura(2, 2, QStringLiteral("NF"), QStringLiteral("-"), u'F', u'N'),
            base + QStringLiteral("-02"));
  EXPECT_EQ(Erro([&] { f.NumeroPorFatura(2, 1, QStringLiteral("NF"), QStringLiteral("-"), u'O', u'N'); }),
            QStringLiteral("Numeração sequencial por fatura exige a geração de fatura!"));
  // the instalment's suffix by the document type's sequence kind
  const struct {
    char16_t Seq;
    int Sequencia;
    const char* Sufixo;
  } sufixos[] = {{u'D', 27, "BA"}, {u'D', 1, "AA"},  {u'L', 3, "C"},     {u'N', 1, "01"}, {u'n', 9, "09"},
                 {u'N', 10, "10"}, {u'N', 12, "12"}, {u'N', 100, "100"}, {u'N', 0, ""},   {u'X', 4, ""}};
  for (const auto& c : sufixos)
    EXPECT_EQ(financeiromov::TFinanceiro::SufixoParcela(QChar(c.Seq), c.Sequencia), QString::fromLatin1(c.Sufixo))
        << c.Sequencia;
  // the movement's placeholder in a history takes its number; a history without it stays as it is
  const struct {
    const char* Historico;
    int IdMov;
    const char* Esperado;
  } historicos[] = {{"Venda ?5?! de junho", 1005, "Venda 000123 de junho"},
                    {"Venda ?5?! de junho", 1006, "Venda ?5?! de junho"},
                    {"Venda 000123 ? de junho", 1005, "Venda 000123 ? de junho"},
                    {"Venda de junho", 1005, "Venda de junho"},
                    {"   ", 1005, ""}};
  for (const auto& c : historicos)
    EXPECT_EQ(financeiromov::TFinanceiro::SubstituiMarcadorHistorico(QString::fromLatin1(c.Historico),
                                                                     QStringLiteral("000123"), c.IdMov),
              QString::fromLatin1(c.Esperado))
        << c.Historico;
}

// Withheld taxes over three entries: bases to the cent, values rounded from each base, no
// row under 0.01 nor before the cut-over, equal taxes merged.
TEST_P(GravacaoFinanceiro, WithheldTaxesSpreadOverTheEntries)
{
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, OPTANTEPELOSIMPLES) VALUES (1, 'S01', "
      "'Simples', 1, 1, 1)");
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR) VALUES (1, 'F01', "
      "'Pessoa', 1, 1, 'F')");
  EXPECT_TRUE(TRateioTrbRetido::ClienteRetem(1, QStringLiteral("C01")));
  EXPECT_FALSE(TRateioTrbRetido::ClienteRetem(1, QStringLiteral("S01")));
  EXPECT_FALSE(TRateioTrbRetido::ClienteRetem(1, QStringLiteral("F01")));

  TRateioTrbRetido r;
  QStringList linhas;
  r.OnTributo = [&](const QString& Trb, const QString& Ret, Currency Valor, Currency Aliq, Currency Base) {
    linhas << QStringLiteral("%1 %2 %3 %4 %5").arg(Trb, Ret, Valor.ToString(), Aliq.ToString(), Base.ToString());
  };
  r.Acumula(QStringLiteral("IR"), QStringLiteral("1708"), Currency(600), Currency(1.5));
  r.Acumula(QStringLiteral("IR"), QStringLiteral("1708"), Currency(400), Currency(1.5));
  r.Acumula(QStringLiteral("IR"), QStringLiteral("1708"), Currency(0.4), Currency(1));
  EXPECT_EQ(r.Quantidade(), 2);
  const Currency terco(333.33);
  r.RateiaTributos(false, QDate(2024, 7, 3), Currency(1000), terco);
  r.RateiaTributos(false, QDate(2004, 1, 31), Currency(1000), terco);
  r.RateiaTributos(true, QDate(2024, 9, 1), Currency(1000), Currency(333.34));
  EXPECT_EQ(linhas, (QStringList{"IR 1708 5 1.5 333.33", "IR 1708 5 1.5 333.34"}));
  EXPECT_EQ(r.Tributo(0)->BaseRestante, Currency());
  EXPECT_EQ(r.Tributo(1)->BaseRestante, Currency());
}

// A withheld income tax of a movement: one tax row per entry, bases summing to the tax's
// base; spread again, a settled entry keeps its row and the open ones are rewritten.
TEST_P(GravacaoFinanceiro, WithheldTaxRowsSavedAndRespreadOverOpenEntries)
{
  TipoFinanceiro(QStringLiteral("2.2.04"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC, CODRECEITA) VALUES (1, 'IR', '18', '1708')");
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '2.2.04', "
      "'M', 1, 'IR')");
  Movimento(42, QStringLiteral("2.2.04"), {{"NUMEROMOV", "000125"}, {"SERIE", "A"}});
  Exec(
      "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR) VALUES (1, 42, "
      "0, 'IR', 1000, 1.5, 15)");
  financeiromov::TFinanceiro f;
  f.GeraFinanceiroMovimento(42);
  f.GravaLancamentos(true);
  const QString sql = QStringLiteral(
      "SELECT L.NUMERODOCUMENTO, T.CODTRB, T.CODRETENCAO, T.BASEDECALCULO, T.VALOR FROM FTRBLAN T, FLAN L WHERE "
      "T.CODCOLIGADA = L.CODCOLIGADA AND T.IDLAN = L.IDLAN AND L.IDMOV = 42 ORDER BY L.NUMERODOCUMENTO");
  const QStringList gerados{"000125/A IR 1708 333,33 5", "000125/B IR 1708 333,33 5", "000125/C IR 1708 333,34 5"};
  EXPECT_EQ(Linhas(sql), gerados);
  Exec("UPDATE FLAN SET STATUSLAN = 1 WHERE NUMERODOCUMENTO = '000125/A'");
  Exec("UPDATE FTRBLAN SET VALOR = 4.99 WHERE IDLAN = (SELECT IDLAN FROM FLAN WHERE NUMERODOCUMENTO = '000125/A')");
  Exec("UPDATE FTRBLAN SET VALOR = 0 WHERE IDLAN <> (SELECT IDLAN FROM FLAN WHERE NUMERODOCUMENTO = '000125/A')");
  Exec("UPDATE TMOV SET IDMOVLCTPECUNO = 42 WHERE IDMOV = 42");
  TCorrigeTrbRateio corrige(42);
  corrige.Executa(CacheTMV()->GetTMV(QStringLiteral("2.2.04")));
  EXPECT_EQ(Linhas(sql),
            (QStringList{"000125/A IR 1708 333,33 4,99", "000125/B IR 1708 333,33 5", "000125/C IR 1708 333,34 5"}));
}

// Columns of the first entry by the type's switches and the header's values, each case on a
// type and a movement of its own.
TEST_P(GravacaoFinanceiro, EntryColumnsFollowTheTypeSwitches)
{
  Exec("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX2', 'Banco', 1)");
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'US$'"), {}))
    Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', 'Dólar', 2)");
  Condicao(QStringLiteral("02"), QStringLiteral("U"), QStringLiteral("N"), {{100, 3, 30, 30}});
  Condicao(QStringLiteral("03"), QStringLiteral("U"), QStringLiteral("N"), {{100, 3, 30, 30}});
  Exec("UPDATE TCPG SET TAXAJUROS = 3, JUROSCOMPOSTO = 1 WHERE CODCPG = '02'");
  Exec("UPDATE TCPG SET TAXAJUROS = 6, JUROSCOMPOSTO = 0 WHERE CODCPG = '03'");
  Exec("UPDATE FCFO SET NOME = 'Um Ltda' WHERE CODCFO = 'C01'");
  ParametrosPecuno()->UsarMoeda = ParametrosPecuno()->UsarSegundoNum = true;
  ParametrosPecuno()->NumCasasDecimaisPerc = 4;
  // bank billing of the customer; the banks' table is not built yet
  if (!ExisteTabela(Db, QStringLiteral("FBAN")))
    Exec(
        "CREATE TABLE FBAN (CODCOLIGADA SMALLINT NOT NULL, CODBANCO VARCHAR(3) NOT NULL, CNABCOMANDOINCLUSAO "
        "VARCHAR(2), PRIMARY KEY (CODCOLIGADA, CODBANCO))");
  Exec("INSERT INTO FBAN (CODCOLIGADA, CODBANCO, CNABCOMANDOINCLUSAO) VALUES (1, '001', '01')");
  const struct {
    const char* Caso;
    QMap<QString, QVariant> Tipo;
    QMap<QString, QVariant> Movimento;
    const char* Colunas;
    const char* Esperado;
  } casos[] = {
      {"caixa do tipo", {}, {}, "CODCOLCXA, CODCXA", "1 CX1"},
      {"caixa do movimento", {}, {{"CODCOLCXA", 1}, {"CODCXA", "CX2"}}, "CODCOLCXA, CODCXA", "1 CX2"},
      {"moeda do movimento",
       {{"USARMOEDAMOV", 1}, {"CODMOEDALAN", "R$"}},
       {{"CODMOEVALORLIQUIDO", "US$"}},
       "CODMOEVALORORIGINAL",
       "US$"},
      {"moeda do tipo", {{"CODMOEDALAN", "US$"}}, {}, "CODMOEVALORORIGINAL", "US$"},
      {"moeda padrão", {}, {}, "CODMOEVALORORIGINAL", "R$"},
      {"juros do tipo", {{"PERCENTJUROSLAN", 2}}, {{"CODCPG", "02"}}, "JUROSDIA", "2"},
      {"juros compostos", {{"PERCENTJUROSLAN", QVariant()}}, {{"CODCPG", "02"}}, "JUROSDIA", "0,03"},
      {"juros simples", {{"PERCENTJUROSLAN", QVariant()}}, {{"CODCPG", "03"}}, "JUROSDIA", "0,06"},
      {"desconto", {{"PERCENTDESCLAN", 10}}, {}, "VALORDESCONTO", "33,33"},
      {"segundo número do vendedor", {{"ASSOCIASEGNUMLAN", "F"}}, {{"CODVEN1", "V01"}}, "SEGUNDONUMERO", "V01"},
      {"segundo número do movimento", {{"ASSOCIASEGNUMLAN", "M"}}, {{"SEGUNDONUMERO", "S9"}}, "SEGUNDONUMERO", "S9"},
      {"vendedor",
       {{"COPIAVENDEDORFAT", 2}, {"EDICAOVEN2", "E"}},
       {{"CODVEN1", "V01"}, {"CODVEN2", "V02"}},
       "CODVEN",
       "V02"},
      {"vendedor não editado", {{"COPIAVENDEDORFAT", 2}, {"EDICAOVEN2", "N"}}, {{"CODVEN2", "V02"}}, "CODVEN", ""},
      {"histórico", {{"HISTORICOLAN", "[num]/[Ser] - [NOM] ([raz])"}}, {}, "HISTORICO", "%1/A - Um (Um Ltda)"},
      {"cobrança", {}, {}, "CNABACEITE, CNABBANCO, CNABCARTEIRA, CNABCOMANDO", "1 001 17 01"},
      // the customer's defaults, filled in as the entries are made, are saved with them
      {"padrões do cliente", {}, {}, "CODRPR", "R01"},
  };
  int id = 60;
  for (const auto& c : casos) {
    ++id;
    const QString tmv = QStringLiteral("2.2.%1").arg(id);
    QMap<QString, QVariant> tipo{{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}};
    for (auto it = c.Tipo.cbegin(); it != c.Tipo.cend(); ++it)
      tipo.insert(it.key(), it.value());
    TipoFinanceiro(tmv, tipo);
    const bool cobranca = QString::fromLatin1(c.Colunas).startsWith(QLatin1String("CNAB"));
    Exec("DELETE FROM FCFODEF WHERE CODCOLIGADA = 1");
    if (cobranca)
      Exec(
          "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODBANCOCOBRANCA, CNABCARTEIRA) VALUES (1, 1, "
          "'C01', '001', '17')");
    if (QString::fromLatin1(c.Colunas).startsWith(QLatin1String("CODRPR")))
      Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODRPR) VALUES (1, 1, 'C01', 'R01')");
    Movimento(id, tmv, c.Movimento);
    financeiromov::TFinanceiro f;
    ASSERT_EQ(f.GeraFinanceiroMovimento(id), 3) << c.Caso;
    f.GravaLancamentos(true);
    const QStringList l = Linhas(QStringLiteral("SELECT %1 FROM FLAN WHERE IDMOV = %2 ORDER BY NUMERODOCUMENTO")
                                     .arg(QString::fromLatin1(c.Colunas))
                                     .arg(id));
    ASSERT_EQ(l.size(), 3) << c.Caso;
    QString esperado = QString::fromUtf8(c.Esperado);
    if (esperado.contains(QLatin1String("%1")))
      esperado = esperado.arg(id, 6, 10, QChar(u'0'));
    EXPECT_EQ(l.first().trimmed(), esperado) << c.Caso;
  }
  // one generator kept across two sales: every entry of each takes its own sale's history
  {
    TipoFinanceiro(QStringLiteral("2.2.98"),
                   {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}, {"HISTORICOLAN", "Venda [NUM] [EMI]"}});
    financeiromov::TFinanceiro f;
    for (int venda : {98, 99}) {
      Movimento(venda, QStringLiteral("2.2.98"));
      ASSERT_EQ(f.GeraFinanceiroMovimento(venda), 3);
      f.GravaLancamentos(true);
      QStringList historicos;
      for (const QString& h : Linhas(QStringLiteral("SELECT HISTORICO FROM FLAN WHERE IDMOV = %1").arg(venda)))
        historicos << h.trimmed();
      const QString esperado = QStringLiteral("Venda %1 03/06/2024").arg(venda, 6, 10, QChar(u'0'));
      EXPECT_EQ(historicos, (QStringList{esperado, esperado, esperado}));
    }
  }
  // other terms than the condition's month
  EXPECT_EQ(financeiromov::TFinanceiro::JurosCondicao(60, true, 3), Currency(0.0609));
  EXPECT_EQ(financeiromov::TFinanceiro::JurosCondicao(60, false, 3), Currency(0.06));
}

// A transfer between branches: per instalment a payable for the origin party in the origin
// branch and a receivable for the movement's party at the destination.
TEST_P(GravacaoFinanceiro, TransferGivesAPayableAtTheOriginAndAReceivableAtTheDestination)
{
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'O01', 'Origem', 3, 1)");
  Exec("UPDATE FCFO SET PAGREC = 3 WHERE CODCFO = 'C01'");
  ParametrosPecuno()->UsarCCusto = true;
  for (const char* cc : {"01", "02"})
    Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :1, :2, :3)",
         {QString::fromLatin1(cc), QString::fromLatin1(cc), QString::fromLatin1(cc)});
  TipoFinanceiro(QStringLiteral("3.2.01"), {{"PAGOURECLAN", 3}, {"FATURA", 1}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Movimento(70, QStringLiteral("3.2.01"),
            {{"CODFILIALDESTINO", 2},
             {"CODCCUSTO", "01"},
             {"CODCCUSTODESTINO", "02"},
             {"CODCOLCFOORIGEM", 1},
             {"CODCFOORIGEM", "O01"}});
  auto cab = Cabecalho(70);
  financeiromov::TFinanceiro f;
  financeiromov::TFinanceiro::TDados d;
  d.Cabecalho = cab.get();
  d.TransfFat = cab.get();
  // without the transfer data the generation is refused
  EXPECT_EQ(Erro([&] {
              financeiromov::TFinanceiro::TDados sem = d;
              sem.TransfFat = nullptr;
              f.GeraLancamentosParcelas(sem);
            }),
            QStringLiteral("Dados de Transferência incompletos para geração de lançamentos no Financeiro"));
  auto itens = OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE IDMOV = 70"), {});
  d.Itens = itens.get();
  f.GeraLancamentosParcelas(d);
  if (cab->State() == dsEdit)
    cab->Post();
  f.GravaLancamentos(true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT PAGREC, CODCFO, CODFILIAL, CODCCUSTO, COUNT(*), SUM(VALORORIGINAL) FROM FLAN "
                                  "WHERE IDMOV = 70 GROUP BY PAGREC, CODCFO, CODFILIAL, CODCCUSTO ORDER BY PAGREC")),
            (QStringList{"1 C01 2 02 3 1000", "2 O01 1 01 3 1000"}));
}

// The movement's status after generation by the family of its type; with an invoice, the
// invoice entry's shares add up to the invoice.
TEST_P(GravacaoFinanceiro, MovementStatusByTypeFamily)
{
  const struct {
    const char* Tmv;
    const char* Status;
  } casos[] = {{"1.1.01", "A"}, {"2.1.01", "A"}, {"1.2.01", "F"}, {"2.2.05", "F"}};
  int id = 80;
  for (const auto& c : casos) {
    TipoFinanceiro(QString::fromLatin1(c.Tmv), {{"TIPODOCGERADO", "F"}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
    Movimento(++id, QString::fromLatin1(c.Tmv));
    financeiromov::TFinanceiro f;
    f.GeraFinanceiroMovimento(id);
    f.GravaLancamentos(true);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT STATUS, GEROUFATURA, NUMEROLCTGERADO FROM TMOV WHERE IDMOV = %1").arg(id)),
              QStringList{QStringLiteral("%1 1 5").arg(QString::fromLatin1(c.Status))})
        << c.Tmv;
  }
}

// A header without service value gives every entry of the movement a zero service value,
// whether the generator reads the header or the caller holds it; one with a service value
// that the type does not spread leaves the entries without one.
TEST_P(GravacaoFinanceiro, EntriesServiceValueFollowsTheHeader)
{
  TipoFinanceiro(QStringLiteral("2.2.06"), {{"TIPODOCGERADO", "F"}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  const struct {
    int IdMov;
    QVariant Servico;
    bool Lido;
    const char* Esperado;  // entries with a zero service value, entries with none
  } casos[] = {{91, QVariant(), false, "4 0"},
               {92, 0, false, "4 0"},
               {93, 0, true, "4 0"},
               {94, 50, false, "0 4"},
               {95, 50, true, "0 4"}};
  for (const auto& c : casos) {
    Movimento(c.IdMov, QStringLiteral("2.2.06"));
    Exec("UPDATE TMOV SET VALORSERVICO = :1 WHERE IDMOV = :2", {c.Servico, c.IdMov});
    financeiromov::TFinanceiro f;
    if (c.Lido) {
      auto cab = Cabecalho(c.IdMov);
      auto itens =
          OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {c.IdMov});
      financeiromov::TFinanceiro::TDados d;
      d.Cabecalho = cab.get();
      d.Itens = itens.get();
      EXPECT_EQ(f.GeraFinanceiroMovimentoLido(d), 3);
    } else
      EXPECT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    f.GravaLancamentos(true);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT SUM(CASE WHEN VALORSERVICO = 0 THEN 1 ELSE 0 END) AS ZERO, SUM(CASE "
                                    "WHEN VALORSERVICO IS NULL THEN 1 ELSE 0 END) AS NULO FROM FLAN WHERE IDMOV = %1")
                         .arg(c.IdMov)),
              QStringList{QString::fromLatin1(c.Esperado)})
        << c.IdMov;
  }
}

// A type that spreads the header's service value over the entries saves each entry's share of
// it, the shares adding up to the header's; a header without one saves every entry at zero.
TEST_P(GravacaoFinanceiro, SpreadServiceValueSavedOnTheEntries)
{
  TipoFinanceiro(QStringLiteral("2.2.07"), {{"CODFRMVALSERVICO", "TOT"}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  const struct {
    int IdMov;
    QVariant Servico;
    QStringList Esperado;
  } casos[] = {{96, 300, {"100", "100", "100"}}, {97, 0, {"0", "0", "0"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Movimento(c.IdMov, QStringLiteral("2.2.07"));
    Exec("UPDATE TMOV SET VALORSERVICO = :1 WHERE IDMOV = :2", {c.Servico, c.IdMov});
    financeiromov::TFinanceiro f;
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    f.GravaLancamentos(true);
    EXPECT_EQ(
        Linhas(QStringLiteral("SELECT VALORSERVICO FROM FLAN WHERE IDMOV = %1 ORDER BY DATAVENCIMENTO").arg(c.IdMov)),
        c.Esperado);
  }
}

// A save for a header without service value clears the service value stored entries of the
// movement kept from an earlier save (a share of it, or none), as it saves its own entries at
// zero; when every stored entry is at zero already, the entries are not written again.
TEST_P(GravacaoFinanceiro, StoredEntriesServiceValueClearedByASaveWithoutOne)
{
  TipoFinanceiro(QStringLiteral("2.2.08"), {{"CODFRMVALSERVICO", "TOT"}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  static const QRegularExpression zera(QStringLiteral("^update flan set valorservico\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
  const struct {
    int IdMov;
    int ServicoAntes;  // the header's service value at the earlier save
    const char* Ajuste;  // what another save left on the stored entries
    int Zeramentos;  // the entries' zeroing written by the later save (counted on SQLite)
  } casos[] = {{101, 300, nullptr, 1},
               {102, 300, "UPDATE FLAN SET VALORSERVICO = NULL WHERE IDMOV = 102", 1},
               {103, 0,
                "UPDATE FLAN SET VALORSERVICO = NULL WHERE IDMOV = 103 AND DATAVENCIMENTO = (SELECT "
                "MAX(DATAVENCIMENTO) FROM FLAN WHERE IDMOV = 103)",
                1},
               {104, 0, nullptr, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Movimento(c.IdMov, QStringLiteral("2.2.08"));
    Exec("UPDATE TMOV SET VALORSERVICO = :1 WHERE IDMOV = :2", {c.ServicoAntes, c.IdMov});
    {
      financeiromov::TFinanceiro f;
      ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
      f.GravaLancamentos(true);
    }
    if (c.Ajuste)
      Exec(c.Ajuste);
    Exec("UPDATE TMOV SET VALORSERVICO = 0 WHERE IDMOV = :1", {c.IdMov});
    qxtest::TRastroSqlite rastro(DefaultConnection());
    financeiromov::TFinanceiro f;
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    f.GravaLancamentos(true);
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(zera), c.Zeramentos);
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN VALORSERVICO = 0 THEN 1 ELSE 0 END) FROM FLAN "
                                    "WHERE IDMOV = %1")
                         .arg(c.IdMov)),
              QStringList{QStringLiteral("6 6")});
  }
}

// One generator saving sale after sale: each sale's entries name its own customer as the
// customer reads at that generation, and each header gets its own marks.
TEST_P(GravacaoFinanceiro, OneGeneratorKeepsEachSaleToItsOwnCustomer)
{
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C02', 'Dois', 1, 1)");
  TipoFinanceiro(QStringLiteral("2.2.90"), {{"HISTORICOLAN", "[NUM] - [NOM]"}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  const struct {
    int IdMov;
    const char* Cfo;
    const char* NovoNome;  // the customer renamed before the sale's generation
    const char* Historico;
  } casos[] = {{91, "C01", nullptr, "000091 - Um"},
               {92, "C02", nullptr, "000092 - Dois"},
               {93, "C01", "Um e Meio", "000093 - Um e Meio"}};
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    if (c.NovoNome)
      Exec("UPDATE FCFO SET NOMEFANTASIA = :1 WHERE CODCOLIGADA = 1 AND CODCFO = :2",
           {QString::fromUtf8(c.NovoNome), QString::fromLatin1(c.Cfo)});
    Movimento(c.IdMov, QStringLiteral("2.2.90"), {{"CODCFO", QString::fromLatin1(c.Cfo)}});
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3) << c.IdMov;
    f.GravaLancamentos(true);
    const QString h = QString::fromUtf8(c.Historico);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCFO, HISTORICO FROM FLAN WHERE IDMOV = %1").arg(c.IdMov)),
              QStringList(3, QString::fromLatin1(c.Cfo) + u' ' + h))
        << c.IdMov;
    EXPECT_EQ(Linhas(QStringLiteral("SELECT GEROUFATURA, NUMEROLCTGERADO, NUMEROLCTABERTO, IDMOVLCTPECUNO, STATUS FROM "
                                    "TMOV WHERE IDMOV = %1")
                         .arg(c.IdMov)),
              QStringList{QStringLiteral("0 3 3 %1 F").arg(c.IdMov)})
        << c.IdMov;
  }
}

// A generator kept across sales records an entry column only while the entry module keeps it
// writable and the company's switch for it is on, as each generation finds them: a column made
// read-only or switched off before a generation is left out of that sale's entries, and a
// column writable again is taken again by the next.
TEST_P(GravacaoFinanceiro, EachGenerationFindsTheEntryColumnsAsTheModuleAndSwitchesHaveThem)
{
  TipoFinanceiro(QStringLiteral("2.2.89"),
                 {{"HISTORICOLAN", "[NUM] - [NOM]"}, {"DATA1LAN", "E"}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  const struct {
    int IdMov;
    bool SoLeitura;
    bool DataOp1;
    const char* Esperado;  // history and whether the first optional date was taken
  } casos[] = {{86, false, true, "000086 - Um 1"}, {87, true, false, " 0"}, {88, false, false, "000088 - Um 0"}};
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    // the entry module made with the switch on, as the first sale has it
    ParametrosPecuno()->UsarDataOp1 = c.DataOp1;
    f.InsLan()->Modulo()->qLan->FieldByName(QStringLiteral("HISTORICO"))->ReadOnly = c.SoLeitura;
    Movimento(c.IdMov, QStringLiteral("2.2.89"));
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    f.GravaLancamentos(true);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COALESCE(HISTORICO, ''), CASE WHEN DATAOP1 IS NULL THEN 0 ELSE 1 END FROM "
                                    "FLAN WHERE IDMOV = %1")
                         .arg(c.IdMov)),
              QStringList(3, QString::fromUtf8(c.Esperado)));
  }
  ParametrosPecuno()->UsarDataOp1 = false;
}

// A value an entry's buffered row refuses fails the generation with the column's message and
// leaves nothing buffered; the same generator's next sale is generated and saved whole.
TEST_P(GravacaoFinanceiro, ARefusedEntryValueFailsTheGenerationAndTheNextSaleIsWhole)
{
  TipoFinanceiro(QStringLiteral("2.2.88"), {{"HISTORICOLAN", "[NUM] - [NOM]"}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  financeiromov::TFinanceiro f;
  TField* historico = f.InsLan()->ColunaLancamento(QStringLiteral("HISTORICO"));
  ASSERT_NE(historico, nullptr);
  Movimento(84, QStringLiteral("2.2.88"));
  historico->ReadOnly = true;
  QString erro;
  try {
    f.GeraFinanceiroMovimento(84);
  } catch (const Exception& e) {
    erro = e.Message();
  }
  historico->ReadOnly = false;
  EXPECT_TRUE(erro.contains(QStringLiteral("não pode ser alterado"))) << qPrintable(erro);
  EXPECT_FALSE(f.TemLancamentosGerados());
  Movimento(85, QStringLiteral("2.2.88"));
  ASSERT_EQ(f.GeraFinanceiroMovimento(85), 3);
  ASSERT_EQ(f.LancamentosGerados()->RecordCount(), 3);
  f.GravaLancamentos(true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, HISTORICO FROM FLAN WHERE IDMOV IN (84, 85)")),
            QStringList(3, QStringLiteral("85 000085 - Um")));
}

// The movement an entry is generated for is buffered in the entry table's own column, the one
// column of the name.
TEST_P(GravacaoFinanceiro, TheGeneratedEntriesBufferTheirMovementInOneColumn)
{
  TipoFinanceiro(QStringLiteral("2.2.89"), {{"HISTORICOLAN", "[NUM] - [NOM]"}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  financeiromov::TFinanceiro f;
  Movimento(86, QStringLiteral("2.2.89"));
  ASSERT_EQ(f.GeraFinanceiroMovimento(86), 3);
  TDataSet* b = f.LancamentosGerados();
  int colunas = 0;
  for (int i = 0; i < b->FieldDefs()->Count(); ++i)
    colunas += b->FieldDefs()->Items(i).Name.compare(QStringLiteral("IDMOVALTERADO"), Qt::CaseInsensitive) == 0;
  EXPECT_EQ(colunas, 1);
  for (const TPacketRow& r : static_cast<TClientDataSet*>(b)->Data().Rows)
    EXPECT_EQ(r.Values.value(b->FieldDefs()->IndexOf(QStringLiteral("IDMOVALTERADO"))).toInt(), 86);
  f.GravaLancamentos(true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV FROM FLAN WHERE IDMOV = 86")), QStringList(3, QStringLiteral("86")));
}

// A sale with its invoice, two cost-centre shares per entry and a withheld tax writes the same
// rows, in every column but the identifiers, from a generator that has generated and saved sales
// before as from a new one.
TEST_P(GravacaoFinanceiro, ASaleIsWrittenAlikeByAGeneratorKeptAndByANewOne)
{
  TipoComRateioETributo(QStringLiteral("2.2.87"));
  const auto venda = [this](int IdMov) { VendaComRateioETributo(IdMov, QStringLiteral("2.2.87")); };
  // the rows of a sale by table, each column but the identifiers as text
  const auto linhas = [this](int IdMov) {
    const QString lan =
        QStringLiteral("FROM FLAN L WHERE L.CODCOLIGADA = X.CODCOLIGADA AND L.IDLAN = X.IDLAN AND L.IDMOV = %1")
            .arg(IdMov);
    const QString sqls[] = {
        QStringLiteral("SELECT * FROM FFAT X WHERE IDMOV = %1").arg(IdMov),
        QStringLiteral("SELECT * FROM FLAN X WHERE IDMOV = %1 ORDER BY NUMERODOCUMENTO").arg(IdMov),
        QStringLiteral("SELECT X.*, (SELECT L.NUMERODOCUMENTO %1) AS DOC FROM FLANRATCCU X WHERE EXISTS (SELECT 1 %1) "
                       "ORDER BY DOC, CODCCUSTO")
            .arg(lan),
        QStringLiteral("SELECT X.*, (SELECT L.NUMERODOCUMENTO %1) AS DOC FROM FTRBLAN X WHERE EXISTS (SELECT 1 %1) "
                       "ORDER BY DOC, CODTRB")
            .arg(lan)};
    QList<QStringList> r;
    for (const QString& sql : sqls) {
      QStringList t;
      ForEachSQLRecordDB(Db, sql, {}, [&t](TDataSet* D) {
        QStringList c;
        for (int i = 0; i < D->FieldCount(); ++i) {
          const TField* f = D->Fields(i);
          if (!f->FieldName.startsWith(QLatin1String("ID"), Qt::CaseInsensitive))
            c << f->FieldName + u'=' + (f->IsNull() ? QStringLiteral("null") : f->AsString());
        }
        t << c.join(u',');
      });
      r << t;
    }
    return r;
  };
  financeiromov::TFinanceiro mantido;
  QList<QStringList> primeira;
  for (int id = 61; id <= 64; ++id) {
    SCOPED_TRACE(id);
    venda(id);
    financeiromov::TFinanceiro novo;
    financeiromov::TFinanceiro& f = id < 64 ? mantido : novo;
    ASSERT_EQ(f.GeraFinanceiroMovimento(id), 3);
    f.GravaLancamentos(true);
    const QList<QStringList> l = linhas(id);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l.at(0).size(), 1);
    EXPECT_EQ(l.at(1).size(), 4);
    EXPECT_EQ(l.at(2).size(), 8);
    EXPECT_EQ(l.at(3).size(), 3);
    if (id == 61) {
      primeira = l;
      continue;
    }
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(l.at(t), primeira.at(t)) << t;
  }
}

// A value a share's or a tax's buffered row refuses fails the generation with the column's
// message and leaves nothing buffered; the same generator's next sale is generated and saved
// whole, with its shares and tax rows.
TEST_P(GravacaoFinanceiro, ARefusedDetailValueFailsTheGenerationAndTheNextSaleIsWhole)
{
  TipoComRateioETributo(QStringLiteral("2.2.86"));
  using D = TInsLan::TDetalheLan;
  const struct {
    D Detalhe;
    const char* Coluna;
  } casos[] = {{D::RateioCCusto, "VALOR"}, {D::RateioCCusto, "CODCCUSTO"}, {D::Tributo, "VALOR"}};
  financeiromov::TFinanceiro f;
  int id = 70;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Coluna);
    TField* coluna = f.InsLan()->ColunaDetalhe(c.Detalhe, QString::fromLatin1(c.Coluna));
    ASSERT_NE(coluna, nullptr);
    VendaComRateioETributo(++id, QStringLiteral("2.2.86"));
    coluna->ReadOnly = true;
    QString erro;
    try {
      f.GeraFinanceiroMovimento(id);
    } catch (const Exception& e) {
      erro = e.Message();
    }
    coluna->ReadOnly = false;
    EXPECT_TRUE(erro.contains(QStringLiteral("não pode ser alterado"))) << qPrintable(erro);
    EXPECT_FALSE(f.TemLancamentosGerados());
    EXPECT_EQ(f.InsLan()->BufferDetalhe(c.Detalhe)->RecordCount(), 0);
    VendaComRateioETributo(++id, QStringLiteral("2.2.86"));
    ASSERT_EQ(f.GeraFinanceiroMovimento(id), 3);
    f.GravaLancamentos(true);
    const QString deVenda = QStringLiteral("(SELECT IDLAN FROM FLAN WHERE IDMOV = %1)").arg(id);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV IN (%1, %2)").arg(id - 1).arg(id)),
              QStringList{"4"});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*), SUM(VALOR) FROM FLANRATCCU WHERE IDLAN IN %1").arg(deVenda)),
              QStringList{"8 2000"});
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*), SUM(VALOR) FROM FTRBLAN WHERE IDLAN IN %1").arg(deVenda)),
              QStringList{"3 15"});
  }
}

// The customer's row is read once by the generation and once more by the save, each time as it
// stands then: the entries take the names and autonomous category read by the generation, and
// the save's checks see a customer made inactive after it.
TEST_P(GravacaoFinanceiro, CustomerReadOnceByTheGenerationAndOnceByTheSave)
{
  TipoFinanceiro(QStringLiteral("2.2.91"),
                 {{"HISTORICOLAN", "[NUM] - [NOM] / [RAZ]"}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Exec("UPDATE FCFO SET NOME = 'Um Ltda', CATEGORIAAUTONOMO = 3 WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
  static const QRegularExpression cfo(QStringLiteral("^select [^;]* from fcfo\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  Movimento(96, QStringLiteral("2.2.91"));
  financeiromov::TFinanceiro f;
  rastro.Zera();
  ASSERT_EQ(f.GeraFinanceiroMovimento(96), 3);
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.Conta(cfo), 1);
  }
  rastro.Zera();
  f.GravaLancamentos(true);
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.Conta(cfo), 1);
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT HISTORICO, CATEGORIAAUTONOMO FROM FLAN WHERE IDMOV = 96")),
            QStringList(3, QStringLiteral("000096 - Um / Um Ltda 3")));

  // made inactive between the generation and the save: the save refuses it as before
  Movimento(97, QStringLiteral("2.2.91"));
  ASSERT_EQ(f.GeraFinanceiroMovimento(97), 3);
  Exec("UPDATE FCFO SET ATIVO = 0 WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
  EXPECT_THROW(f.GravaLancamentos(true), Exception);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = 97")), QStringList{QStringLiteral("0")});
}

// The generation reads the customer's defaults row with the customer, in that one statement:
// each entry takes the row's defaults as they stand at its generation (a row changed or made
// between two sales of one generator included), none without a row.
TEST_P(GravacaoFinanceiro, CustomerDefaultsReadWithTheCustomerByGeneration)
{
  TipoFinanceiro(QStringLiteral("2.2.93"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  static const QRegularExpression defaults(QStringLiteral("^select \\* from fcfodef\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const struct {
    int IdMov;
    const char* Representante;  // the defaults row's agent before the sale (nullptr: no row)
    const char* Esperado;
  } casos[] = {{130, "R01", "R01"}, {131, "R02", "R02"}, {132, nullptr, ""}, {133, "R01", "R01"}};
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Exec("DELETE FROM FCFODEF WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
    if (c.Representante)
      Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODRPR) VALUES (1, 1, 'C01', :1)",
           {QString::fromLatin1(c.Representante)});
    Movimento(c.IdMov, QStringLiteral("2.2.93"));
    rastro.Zera();
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(defaults), 0);
    }
    f.GravaLancamentos(true);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODRPR FROM FLAN WHERE IDMOV = %1").arg(c.IdMov)),
              QStringList(3, QString::fromLatin1(c.Esperado)));
  }
}

// The save reads the customer's payment default with its row, in that one statement: an
// entry without a payment default of its own takes the default as it stands at the save (a
// default made after the generation included), and none without one.
TEST_P(GravacaoFinanceiro, PaymentDefaultReadWithTheCustomerBySave)
{
  TipoFinanceiro(QStringLiteral("2.2.94"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  static const QRegularExpression cfo(QStringLiteral("^select [^;]* from fcfo\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression defaults(QStringLiteral("^select [^;]* from fcfodef\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const struct {
    int IdMov;
    QVariant Antes;  // the default row's payment at the generation (invalid: no row)
    QVariant Depois;  // its payment set between the generation and the save (invalid: left)
    const char* Esperado;
  } casos[] = {{110, QVariant(), QVariant(), ""},
               {111, QVariant(), 7, "7"},
               {112, 5, QVariant(), "5"},
               {113, QVariant(QMetaType(QMetaType::Int)), 9, "9"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Exec("DELETE FROM FCFODEF WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
    if (c.Antes.isValid())
      Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, IDPGTO) VALUES (1, 1, 'C01', :1)", {c.Antes});
    Movimento(c.IdMov, QStringLiteral("2.2.94"));
    financeiromov::TFinanceiro f;
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    if (c.Depois.isValid()) {
      if (c.Antes.isValid())
        Exec("UPDATE FCFODEF SET IDPGTO = :1 WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'", {c.Depois});
      else
        Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, IDPGTO) VALUES (1, 1, 'C01', :1)", {c.Depois});
    }
    rastro.Zera();
    f.GravaLancamentos(true);
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(cfo), 1);
      EXPECT_EQ(rastro.Conta(defaults), 0);
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPGTO FROM FLAN WHERE IDMOV = %1").arg(c.IdMov)),
              QStringList(3, QString::fromLatin1(c.Esperado)));
  }
}

// The save reads the cost centres of the entries' shares once, all in one statement with the
// customer, as they stand at the save: a cost centre made inactive or closed to entries after
// the generation refuses the save with its message and leaves no entry.
TEST_P(GravacaoFinanceiro, CostCentresOfTheSharesReadOnceTogetherBySave)
{
  TipoFinanceiro(QStringLiteral("2.2.95"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  for (const char* cc : {"01", "02"})
    Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :1, :2, :3)",
         {QString::fromLatin1(cc), QString::fromLatin1(cc), QString::fromLatin1(cc)});
  static const QRegularExpression centros(QStringLiteral("^select [^;]*\\bgccusto\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression cfo(QStringLiteral("^select [^;]* from fcfo\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const struct {
    int IdMov;
    const char* Coluna;  // the column of cost centre 02 set to 'F' after the generation
    const char* Erro;
  } casos[] = {{120, nullptr, nullptr},
               {121, "ATIVO", "Centro de Custo \"02\" não está ativo(a)."},
               {122, "PERMITELANC", "Centro de Custo \"02\" não permite lançamentos."}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Exec("UPDATE GCCUSTO SET ATIVO = 'T', PERMITELANC = 'T' WHERE CODCOLIGADA = 1");
    Movimento(c.IdMov, QStringLiteral("2.2.95"), {{"VALORLIQUIDO", 1000}});
    int n = c.IdMov * 10;
    for (const char* cc : {"01", "02"})
      Exec("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, :1, :2, :3, 50)",
           {c.IdMov, ++n, QString::fromLatin1(cc)});
    financeiromov::TFinanceiro f;
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    if (c.Coluna)
      Exec(QStringLiteral("UPDATE GCCUSTO SET %1 = 'F' WHERE CODCOLIGADA = 1 AND CODCCUSTO = '02'")
               .arg(QLatin1String(c.Coluna)));
    rastro.Zera();
    const QString erro = MensagemDaGravacao(f);
    EXPECT_EQ(erro, c.Erro ? QString::fromUtf8(c.Erro) : QString());
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(centros), 1);
      EXPECT_EQ(rastro.Conta(cfo), 1);
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FLANRATCCU R, FLAN L WHERE R.CODCOLIGADA = L.CODCOLIGADA AND "
                                    "R.IDLAN = L.IDLAN AND L.IDMOV = %1")
                         .arg(c.IdMov)),
              QStringList{c.Erro ? QStringLiteral("0") : QStringLiteral("6")});
  }
}

// A save asks once whether the user's filter restricts the shares, and checks each cost centre
// of the shares once: a filter of the shares goes over every share, and one falling outside it
// refuses the save with its message; a centre's row read again in the same operation, by the
// next save, is checked again.
TEST_P(GravacaoFinanceiro, SharesFilterAskedOnceAndEachCostCentreCheckedOncePerSave)
{
  TipoFinanceiro(QStringLiteral("2.2.94"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  for (const char* cc : {"01", "02"})
    Exec(
        "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO, PERMITELANC) VALUES (1, :1, :2, :3, "
        "'T', 'T')",
        {QString::fromLatin1(cc), QString::fromLatin1(cc), QString::fromLatin1(cc)});
  Exec(
      "INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
      "(1, 71, 'T', 'FLANRATCCU', 'Centros', '<restricao>', 'W32')");
  const QString rateioRecusado = QStringLiteral(
      "Rateio por Centro de Custo não pode ser salvo, pois as suas permissões (filtro por usuário) restringem o "
      "acesso a esses dados.");
  const struct {
    int IdMov;
    const char* Operador;  // the shares' filter: CODCCUSTO compared with Valor (none: no filter)
    const char* Valor;
    bool MesmaOperacao;  // saved by the last case's generator in its operation, centre 02 made inactive first
    int Checagens;  // share rows gone over by the filter or the centre check one by one
    QString Erro;
  } casos[] = {
      {170, nullptr, nullptr, false, 2, QString()},
      {171, "<>", "09", false, 3 * 2 + 2, QString()},
      {172, "=", "01", false, -1, rateioRecusado},
      {173, nullptr, nullptr, false, 2, QString()},
      {174, nullptr, nullptr, true, -1, QStringLiteral("Centro de Custo \"02\" não está ativo(a).")},
  };
  std::unique_ptr<TLeiturasOperacao> operacao;
  std::unique_ptr<financeiromov::TFinanceiro> f;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Exec("DELETE FROM GFILTROUSUARIO");
    Exec("DELETE FROM GCONDICAO");
    if (c.Operador) {
      Exec(
          "INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADORLOGICO) VALUES "
          "(1, 71, 1, 1, 'CODCCUSTO', :1, :2, 'E')",
          {QString::fromLatin1(c.Operador), QString::fromLatin1(c.Valor)});
      Exec("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, :1, 'FLANRATCCU', 71)",
           {RestrictionOwner().value(0)});
    }
    if (c.MesmaOperacao)
      Exec("UPDATE GCCUSTO SET ATIVO = 'F' WHERE CODCOLIGADA = 1 AND CODCCUSTO = '02'");
    else {
      f.reset();
      operacao.reset();
      operacao = std::make_unique<TLeiturasOperacao>();
      f = std::make_unique<financeiromov::TFinanceiro>();
    }
    Movimento(c.IdMov, QStringLiteral("2.2.94"), {{"VALORLIQUIDO", 1000}});
    int n = c.IdMov * 10;
    for (const char* cc : {"01", "02"})
      Exec("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, PERCENTUAL) VALUES (1, :1, :2, :3, 50)",
           {c.IdMov, ++n, QString::fromLatin1(cc)});
    ASSERT_EQ(f->GeraFinanceiroMovimento(c.IdMov), 3);
    const int antes = TLancamento::ChecagensDeRateio();
    EXPECT_EQ(MensagemDaGravacao(*f), c.Erro);
    if (c.Checagens >= 0) {
      EXPECT_EQ(TLancamento::ChecagensDeRateio() - antes, c.Checagens);
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FLANRATCCU R, FLAN L WHERE R.CODCOLIGADA = L.CODCOLIGADA AND "
                                    "R.IDLAN = L.IDLAN AND L.IDMOV = %1")
                         .arg(c.IdMov)),
              QStringList{c.Erro.isEmpty() ? QStringLiteral("6") : QStringLiteral("0")});
  }
}

// A save asks each reference row of its entries (document type, customer, cash account, the
// customer's payment default) once for its key. The next save of the same generator in the same
// operation reads the rows again with the customer and keeps them anew: a type changed in between
// refuses it with its message and leaves no entry, and the type changed back lets the next one
// save.
TEST_P(GravacaoFinanceiro, ReferenceRowsOfTheEntriesAskedOncePerKeyBySave)
{
  TipoFinanceiro(QStringLiteral("2.2.93"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  const struct {
    int IdMov;
    int PagRec;  // FTDO.PAGREC of DUP, set between the generation and the save
    const char* Erro;  // a part of the refusal's message
  } casos[] = {
      {190, 3, nullptr},
      {191, 2, "incompatível com o tipo de documento"},
      {192, 3, nullptr},
  };
  // one generator in one operation, as a run of sales saves them
  TLeiturasOperacao operacao;
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Movimento(c.IdMov, QStringLiteral("2.2.93"));
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    Exec("UPDATE FTDO SET PAGREC = :1 WHERE CODCOLIGADA = 1 AND CODTDO = 'DUP'", {c.PagRec});
    const int antes = TLancamento::LeiturasDeReferencia();
    const QString erro = MensagemDaGravacao(f);
    if (c.Erro)
      EXPECT_TRUE(erro.contains(QString::fromUtf8(c.Erro))) << erro.toStdString();
    else {
      EXPECT_EQ(erro, QString());
      EXPECT_EQ(TLancamento::LeiturasDeReferencia() - antes, 4);
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = %1").arg(c.IdMov)),
              QStringList{c.Erro ? QStringLiteral("0") : QStringLiteral("3")});
  }
}

// The save reads the entries' document types and cash account with the customer, in that one
// statement, as they stand at the save: a type or an account changed after the generation
// refuses the save with its message and leaves no entry.
TEST_P(GravacaoFinanceiro, DocumentTypesAndCashAccountReadWithTheCustomerBySave)
{
  TipoFinanceiro(QStringLiteral("2.2.96"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  static const QRegularExpression cfo(QStringLiteral("^select [^;]* from fcfo\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression referencias(QStringLiteral("^select [^;]* from (ftdo|fcxa)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const struct {
    int IdMov;
    const char* Depois;  // run between the generation and the save
    const char* Erro;  // a part of the refusal's message
  } casos[] = {
      {140, "SELECT 1", nullptr},
      {141, "UPDATE FCXA SET ATIVA = 0 WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'",
       "Conta Caixa selecionada está inativa"},
      {142, "UPDATE FTDO SET PAGREC = 2 WHERE CODCOLIGADA = 1 AND CODTDO = 'DUP'",
       "incompatível com o tipo de documento"},
      {143, "SELECT 1", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Exec("UPDATE FCXA SET ATIVA = 1 WHERE CODCOLIGADA = 1");
    Exec("UPDATE FTDO SET PAGREC = 3 WHERE CODCOLIGADA = 1");
    Movimento(c.IdMov, QStringLiteral("2.2.96"));
    financeiromov::TFinanceiro f;
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    Exec(c.Depois);
    rastro.Zera();
    const QString erro = MensagemDaGravacao(f);
    if (c.Erro)
      EXPECT_TRUE(erro.contains(QString::fromUtf8(c.Erro))) << erro.toStdString();
    else
      EXPECT_EQ(erro, QString());
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(cfo), 1);
      EXPECT_EQ(rastro.Conta(referencias), 0);
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = %1").arg(c.IdMov)),
              QStringList{c.Erro ? QStringLiteral("0") : QStringLiteral("3")});
  }
}

// The save asks whether the user has restrictions and the company defaults for the entries'
// complements with the customer, in that one statement, as they stand at the save: without
// either no read of them alone is made; a restriction made after the generation refuses the
// save and leaves no entry, and a complement default reaches every entry.
TEST_P(GravacaoFinanceiro, RestrictionsAndComplementDefaultsAskedWithTheCustomerBySave)
{
  TipoFinanceiro(QStringLiteral("2.2.98"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  static const QRegularExpression restricoes(QStringLiteral("^select (tabela, )?idfiltro from gfiltrousuario\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression defaults(QStringLiteral("^select nomecoluna, valordefault from gdefcompl\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
  Exec(
      "INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
      "(1, 70, 'T', 'FLAN', 'Filial 2', '<restricao>', 'W32')");
  Exec(
      "INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADORLOGICO) VALUES "
      "(1, 70, 1, 1, 'CODFILIAL', '=', '2', 'E')");
  qxtest::TRastroSqlite rastro(DefaultConnection());
  const struct {
    int IdMov;
    bool Complemento;  // a complement column with a default made before the generation
    bool Restricao;  // the user restricted to branch 2 between the generation and the save
    int Lidas;  // reads of the restrictions and of the defaults alone
    const char* Erro;  // a part of the refusal's message
  } casos[] = {
      {160, false, false, 0, nullptr},
      {161, false, true, 1, "Suas permissões (filtro por usuário)"},
      {162, true, false, 1, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Exec("DELETE FROM GFILTROUSUARIO");
    if (c.Complemento)
      NovoCampoCompl(QStringLiteral("F"), QStringLiteral("FLANCOMPL"),
                     {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLAN")}, QStringLiteral("OBSVENDA"),
                     QStringLiteral("OBSVENDA"), int(tcAlfanumerico), 20, QStringLiteral("padrão"));
    Movimento(c.IdMov, QStringLiteral("2.2.98"));
    financeiromov::TFinanceiro f;
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    if (c.Restricao)
      Exec("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, :1, 'FLAN', 70)",
           {RestrictionOwner().value(0)});
    rastro.Zera();
    const QString erro = MensagemDaGravacao(f);
    if (c.Erro)
      EXPECT_TRUE(erro.contains(QString::fromUtf8(c.Erro))) << erro.toStdString();
    else
      EXPECT_EQ(erro, QString());
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(restricoes) + rastro.Conta(defaults), c.Lidas);
    }
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = %1").arg(c.IdMov)),
              QStringList{c.Erro ? QStringLiteral("0") : QStringLiteral("3")});
    if (c.Complemento) {
      EXPECT_EQ(Linhas(QStringLiteral("SELECT C.OBSVENDA FROM FLANCOMPL C, FLAN L WHERE C.CODCOLIGADA = "
                                      "L.CODCOLIGADA AND C.IDLAN = L.IDLAN AND L.IDMOV = %1")
                           .arg(c.IdMov)),
                QStringList(3, QStringLiteral("padrão")));
    }
  }
}

// The withheld tax's revenue code comes with the movement's taxes, read with them at each
// generation of one generator as it stands then.
TEST_P(GravacaoFinanceiro, WithheldTaxRevenueCodeReadWithTheMovementTaxes)
{
  TipoFinanceiro(QStringLiteral("2.2.97"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC, CODRECEITA) VALUES (1, 'IR', '18', '1708')");
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '2.2.97', "
      "'M', 1, 'IR')");
  static const QRegularExpression tributo(QStringLiteral("^select codreceita from dtributo\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  // the tax's revenue code set before each generation
  const struct {
    int IdMov;
    const char* Receita;
  } casos[] = {{150, "1708"}, {151, "1709"}, {152, "5952"}};
  financeiromov::TFinanceiro f;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Exec("UPDATE DTRIBUTO SET CODRECEITA = :1 WHERE CODCOLIGADA = 1 AND CODTRB = 'IR'",
         {QString::fromLatin1(c.Receita)});
    Movimento(c.IdMov, QStringLiteral("2.2.97"));
    Exec(
        "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR) VALUES (1, :1, "
        "0, 'IR', 1000, 1.5, 15)",
        {c.IdMov});
    rastro.Zera();
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(tributo), 0);
    }
    f.GravaLancamentos(true);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT T.CODRETENCAO FROM FTRBLAN T, FLAN L WHERE T.CODCOLIGADA = L.CODCOLIGADA "
                                    "AND T.IDLAN = L.IDLAN AND L.IDMOV = %1")
                         .arg(c.IdMov)),
              QStringList(3, QString::fromLatin1(c.Receita)));
  }
}

// A save refused after its invoice was written (a customer made inactive after the generation)
// leaves neither the invoice nor any entry: in a transaction of its own, and in the caller's,
// where what the caller wrote before stays; the save takes one savepoint in the caller's
// transaction and none in its own.
TEST_P(GravacaoFinanceiro, ARefusedSaveLeavesNoInvoiceNorEntries)
{
  TipoFinanceiro(QStringLiteral("2.2.92"),
                 {{"TIPODOCGERADO", "F"}, {"FATURA", 1}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  // the marks of the save and of its entries (a counter's draw takes one of its own)
  static const QRegularExpression marca(QStringLiteral("^savepoint (qxfinanceiro|qxcache)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  TDatabase* db = DefaultConnection();
  const struct {
    int IdMov;
    bool DoChamador;
    bool Recusa;
    int Savepoints;
  } casos[] = {{80, false, false, 0}, {81, true, false, 1}, {82, false, true, 0}, {83, true, true, 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    Exec("UPDATE FCFO SET ATIVO = 1 WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
    Movimento(c.IdMov, QStringLiteral("2.2.92"));
    financeiromov::TFinanceiro f;
    ASSERT_EQ(f.GeraFinanceiroMovimento(c.IdMov), 3);
    if (c.Recusa)
      Exec("UPDATE FCFO SET ATIVO = 0 WHERE CODCOLIGADA = 1 AND CODCFO = 'C01'");
    if (c.DoChamador) {
      db->StartTransaction();
      ExecSQLCommand(QStringLiteral("UPDATE TMOV SET OBSERVACAO = 'chamador' WHERE CODCOLIGADA = 1 AND IDMOV = :1"),
                     {c.IdMov});
    }
    rastro.Zera();
    bool recusada = false;
    try {
      f.GravaLancamentos(true);
    } catch (const Exception&) {
      recusada = true;
    }
    if (c.DoChamador) {
      ASSERT_TRUE(db->InTransaction());
      db->Commit();
      EXPECT_EQ(Linhas(QStringLiteral("SELECT OBSERVACAO FROM TMOV WHERE IDMOV = %1").arg(c.IdMov)),
                QStringList{QStringLiteral("chamador")});
    }
    EXPECT_EQ(recusada, c.Recusa);
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(marca), c.Savepoints);
    }
    const QString gravados = c.Recusa ? QStringLiteral("0 0") : QStringLiteral("1 4");
    EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM FFAT WHERE IDMOV = %1) AS FATURAS, (SELECT COUNT(*) "
                                    "FROM FLAN WHERE IDMOV = %1) AS LANCAMENTOS")
                         .arg(c.IdMov)),
              QStringList{gravados});
  }
}

// A sale stored by request generates and saves its entries within the store; a refused save
// (the header's cost centre inactive) leaves neither the movement nor its invoice or entries, in
// the store's transaction and in a caller's, where the caller's earlier write stays; the
// store's own mark undoes it, the entries' save takes none of its own.
TEST_P(GravacaoFinanceiro, AStoredSaleRefusedAtItsEntriesLeavesNothing)
{
  TipoFinanceiro(
      QStringLiteral("2.2.96"),
      {{"TIPODOCGERADO", "F"}, {"FATURA", 1}, {"FATURAMANUTENCAO", 1}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  ParametrosPecuno()->UsarCCusto = true;
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, 7)");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO) VALUES (1, '01', 'Um', '01', 'T')");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, ATIVO) VALUES (1, '02', 'Dois', '02', 'F')");
  static const QRegularExpression marca(QStringLiteral("^savepoint (qxfinanceiro|qxarmazenamov)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression marcaLancamentos(QStringLiteral("^savepoint qxfinanceiro\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
  qxtest::TRastroSqlite rastro(DefaultConnection());
  TDatabase* db = DefaultConnection();
  const struct {
    const char* CCusto;
    bool DoChamador;
    bool Recusa;
  } casos[] = {{"01", false, false}, {"01", true, false}, {"02", false, true}, {"02", true, true}};
  int chamador = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.CCusto)).arg(c.DoChamador).toStdString());
    const int antes = ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TMOV"), {}, 0).toInt();
    const QString requisicao =
        QStringLiteral(
            "<MovMovimento><Context><CodColigada>1</CodColigada><CodUsuario>ANA</CodUsuario><CodSistema>T"
            "</CodSistema></Context><TMOV><IDMOV>-1</IDMOV><CODCOLIGADA>1</CODCOLIGADA><CODTMV>2.2.96"
            "</CODTMV><CODFILIAL>1</CODFILIAL><STATUS>A</STATUS><NUMEROMOV>%2</NUMEROMOV><CODCPG>01</"
            "CODCPG><CODCOLCFO>1"
            "</CODCOLCFO><CODCFO>C01</CODCFO><CODCCUSTO>%1</CODCCUSTO><VALORLIQUIDO>1000</VALORLIQUIDO>"
            "<DATAEMISSAO>2024-06-03</DATAEMISSAO></TMOV><TITMMOV><NSEQITMMOV>1</NSEQITMMOV>"
            "<NUMEROSEQUENCIAL>1</NUMEROSEQUENCIAL><IDPRD>7</IDPRD><QUANTIDADE>1</QUANTIDADE>"
            "<PRECOUNITARIO>1000</PRECOUNITARIO></TITMMOV></MovMovimento>")
            .arg(QLatin1String(c.CCusto))
            .arg(antes + 900);
    if (c.DoChamador) {
      db->StartTransaction();
      ++chamador;
      ExecSQLCommand(
          QStringLiteral(
              "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :1, 'Chamador', :2)"),
          {QStringLiteral("C%1").arg(chamador), QStringLiteral("C%1").arg(chamador)});
    }
    rastro.Zera();
    const QString r = ArmazenaMovimento(requisicao, QStringLiteral("ANA"));
    if (c.DoChamador) {
      ASSERT_TRUE(db->InTransaction());
      db->Commit();
      EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM GCCUSTO WHERE CODCCUSTO = :1"),
                             {QStringLiteral("C%1").arg(chamador)}, 0)
                    .toInt(),
                1);
    }
    if (c.Recusa) {
      EXPECT_EQ(r, QStringLiteral("Movimento não gravado: Centro de Custo \"02\" não está ativo(a)."));
      EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TMOV"), {}, 0).toInt(), antes);
      EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM FFAT F WHERE NOT EXISTS (SELECT 1 FROM TMOV M "
                                      "WHERE M.IDMOV = F.IDMOV)) AS FATURAS, (SELECT COUNT(*) FROM FLAN L WHERE NOT "
                                      "EXISTS (SELECT 1 FROM TMOV M WHERE M.IDMOV = L.IDMOV)) AS LANCAMENTOS")),
                QStringList{QStringLiteral("0 0")});
    } else {
      const int id = r.toInt();
      ASSERT_GT(id, 0) << qPrintable(r);
      EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM FFAT WHERE IDMOV = %1) AS FATURAS, (SELECT "
                                      "COUNT(*) FROM FLAN WHERE IDMOV = %1) AS LANCAMENTOS")
                           .arg(id)),
                QStringList{QStringLiteral("1 4")});
    }
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(marca), c.DoChamador ? 1 : 0);
      EXPECT_EQ(rastro.Conta(marcaLancamentos), 0);
    }
  }
}

// A payment by cheque of a type that registers cheques: the cheque is written on the cash
// statement for the entry; without the switch, none.
TEST_P(GravacaoFinanceiro, ChequePaymentsRegisterTheirChequesOnTheEntries)
{
  Exec("INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 5, 1)");
  int seq = 0;
  for (int id : {90, 91}) {
    const QString tmv = QStringLiteral("2.2.%1").arg(id);
    TipoFinanceiro(tmv, {{"EDITARFORMAPAGAMENTO", 1},
                         {"CODCOLCXA", 1},
                         {"CODCXALAN", "CX1"},
                         {"CADASTRACHEQLAN", id == 90 ? 1 : 0}});
    Movimento(id, tmv, {{"CODCPG", QVariant()}});
    for (int i = 1; i <= 2; ++i) {
      ++seq;
      Exec(
          "INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, DEBITOCREDITO, TIPOPAGAMENTO, VALOR, "
          "DATAVENCIMENTO, CODCOLCXA, CODCXA, CHEQUE, BANCO, AGENCIA, CC, NOMEEMITENTE) VALUES (1, :1, 5, 'C', 0, 500, "
          ":2, 1, 'CX1', :3, '341', '0001', '123', 'Emitente')",
          {seq, QDateTime(QDate(2024, 6 + i, 3), QTime(0, 0)), QStringLiteral("%1").arg(seq, 6, 10, QChar(u'0'))});
      Exec("INSERT INTO TMOVPAGTO (CODCOLIGADA, IDMOV, IDSEQPAGTO) VALUES (1, :1, :2)", {id, seq});
    }
    financeiromov::TFinanceiro f;
    ASSERT_EQ(f.GeraFinanceiroMovimento(id), 2);
    f.GravaLancamentos(true);
    EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TPAGTO P, FLAN L WHERE P.IDLAN = L.IDLAN AND "
                                          "L.IDMOV = :1"),
                           {id}, 0)
                  .toInt(),
              2);
  }
  EXPECT_EQ(Linhas(
                QStringLiteral("SELECT X.NUMERODOCUMENTO, X.CODCXA, X.CODIGOBANCO, X.NOMEEMITENTE, X.VALOR FROM FXCX "
                               "X, FLAN L WHERE L.CODCOLXCX = X.CODCOLIGADA AND L.IDXCX = X.IDXCX AND L.IDMOV = 90 "
                               "ORDER BY X.NUMERODOCUMENTO")),
            (QStringList{"000001 CX1 341 Emitente 500", "000002 CX1 341 Emitente 500"}));
  EXPECT_EQ(
      ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = 91 AND IDXCX IS NOT NULL"), {}, 0).toInt(),
      0);
}

// Entries numbered by the movement keep their numbers where the document types number new
// entries themselves, and the type's counter stays where it was.
TEST_P(GravacaoFinanceiro, MovementNumbersKeptWhereDocumentTypesNumberTheirEntries)
{
  ParametrosPecuno()->UsarNumDocSequencial = true;
  Exec("UPDATE FTDO SET ULTIMONUMERO = '500' WHERE CODTDO = 'DUP'");
  TipoFinanceiro(QStringLiteral("2.2.06"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Movimento(95, QStringLiteral("2.2.06"), {{"NUMEROMOV", "000321"}});
  financeiromov::TFinanceiro f;
  f.GeraFinanceiroMovimento(95);
  f.GravaLancamentos(true);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMERODOCUMENTO FROM FLAN WHERE IDMOV = 95 ORDER BY NUMERODOCUMENTO")),
            (QStringList{"000321/A", "000321/B", "000321/C"}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT ULTIMONUMERO FROM FTDO WHERE CODTDO = 'DUP'")), QStringList{"500"});
}

// A movement saved under its placeholder and numbered later: entries, their cash-statement
// line and their related income-tax entry take the number and lose the placeholder; a
// receivable of table 2 "0005" due too soon is moved, and the withheld taxes spread again.
TEST_P(GravacaoFinanceiro, PlaceholderRenumberedWithHistoriesAndAMovedDueDate)
{
  TipoFinanceiro(QStringLiteral("2.2.07"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}, {"HISTORICOLAN", "Venda [NUM]"}});
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC, CODRECEITA) VALUES (1, 'IR', '18', '1708')");
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, '2.2.07', "
      "'M', 1, 'IR')");
  Movimento(96, QStringLiteral("2.2.07"), {{"NUMEROMOV", "?96?!"}});
  Exec(
      "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR) VALUES (1, 96, "
      "0, 'IR', 1000, 1.5, 15)");
  financeiromov::TFinanceiro f;
  f.GeraFinanceiroMovimento(96);
  f.GravaLancamentos(true);
  const QString lancamentos =
      QStringLiteral("SELECT NUMERODOCUMENTO, HISTORICO, DATAVENCIMENTO FROM FLAN WHERE IDMOV = 96 ORDER BY IDLAN");
  ASSERT_EQ(Linhas(lancamentos).size(), 3);
  EXPECT_TRUE(Linhas(lancamentos).first().startsWith(QStringLiteral("00000?96?!/A Venda ?96?! ")))
      << Linhas(lancamentos).first().toStdString();
  const int primeiro = ExecSQLValor(QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE IDMOV = 96"), {}, 0).toInt();
  Exec("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, DESCRICAO) VALUES (1, '0005', 'Dez dias')");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'RF', 'Receita', 2, 1)");
  Exec(
      "INSERT INTO FXCX (CODCOLIGADA, IDXCX, TIPO, CODCOLCXA, CODCXA, VALOR, HISTORICO, NUMERODOCUMENTO) VALUES (1, "
      "1, 1, 1, 'CX1', 333.33, 'Recebido ?96?!', '00000?96?!/A')");
  Exec("UPDATE FLAN SET CODTB2PCN = '0005', DATAVENCIMENTO = :1, IDXCX = 1, CODCOLXCX = 1 WHERE IDLAN = :2",
       {QDateTime(QDate(2024, 6, 6), QTime(0, 0)), primeiro});
  Exec(
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, NUMERODOCUMENTO, HISTORICO, VALORORIGINAL, "
      "CODCOLCFO, CODCFO, CODFILIAL, CODMOEVALORORIGINAL, DATAEMISSAO, DATAVENCIMENTO) VALUES (1, 9000, 2, 0, "
      "'00000?96?!/A', 'IRRF ?96?!', 5, 1, 'RF', 1, 'R$', :1, :2)",
      {QDateTime(QDate(2024, 6, 3), QTime(0, 0)), QDateTime(QDate(2024, 6, 3), QTime(0, 0))});
  Exec("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, :1, 9000, 1)", {primeiro});
  Exec("UPDATE FTRBLAN SET VALOR = 0");
  Exec("UPDATE TMOV SET NUMEROMOV = '000450', IDMOVLCTPECUNO = 96 WHERE IDMOV = 96");

  f.AtualizaDocumentoLancamentos(96);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMERODOCUMENTO, HISTORICO FROM FLAN WHERE IDMOV = 96 ORDER BY IDLAN")),
            (QStringList{"000450/A Venda 000450", "000450/B Venda 000450", "000450/C Venda 000450"}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMERODOCUMENTO, HISTORICO FROM FXCX WHERE IDXCX = 1")),
            QStringList{"000450/A Recebido 000450"});
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMERODOCUMENTO, HISTORICO FROM FLAN WHERE IDLAN = 9000")),
            QStringList{"000450/A IRRF 000450"});
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT DATAVENCIMENTO FROM FLAN WHERE IDLAN = :1"), {primeiro}, QVariant())
                .toDateTime()
                .date(),
            QDate(2024, 6, 13));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT T.BASEDECALCULO, T.VALOR FROM FTRBLAN T, FLAN L WHERE T.CODCOLIGADA = "
                                  "L.CODCOLIGADA AND T.IDLAN = L.IDLAN AND L.IDMOV = 96 ORDER BY L.IDLAN")),
            (QStringList{"333,33 5", "333,33 5", "333,34 5"}));
}

// An invoicing sale renumbered: the invoice takes the new number, its entry the number and
// the instalments the number with their suffixes; another movement's invoice stays.
TEST_P(GravacaoFinanceiro, RenumberingAnInvoiceAndItsInstalments)
{
  TipoFinanceiro(QStringLiteral("2.2.02"),
                 {{"TIPODOCGERADO", "F"}, {"FATURA", 1}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Movimento(40, QStringLiteral("2.2.02"), {{"NUMEROMOV", "?40?!"}, {"SERIE", "A"}, {"VALORLIQUIDO", 900}});
  financeiromov::TFinanceiro f;
  EXPECT_EQ(f.GeraFinanceiroMovimento(40), 3);
  f.GravaLancamentos(true);
  Exec(
      "INSERT INTO FFAT (CODCOLIGADA, IDFAT, CODCOLCFO, CODCFO, NUMERODOCUMENTO, IDMOV) VALUES (1, 900, 1, 'C01', "
      "'41FA', 41)");
  Exec("UPDATE TMOV SET NUMEROMOV = '000777' WHERE IDMOV = 40");
  f.AtualizaDocumentoLancamentos(40);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NUMERODOCUMENTO, NFOUDUP FROM FLAN WHERE IDMOV = 40 ORDER BY NFOUDUP, "
                                  "NUMERODOCUMENTO")),
            (QStringList{"000777 1", "000777/A 2", "000777/B 2", "000777/C 2"}));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDMOV, NUMERODOCUMENTO FROM FFAT ORDER BY IDMOV")),
            (QStringList{"40 000777FA", "41 41FA"}));
}

// The checks before a renumbering, each with its message; types that pass say nothing.
TEST_P(GravacaoFinanceiro, RenumberingChecks)
{
  const QString semNumero =
      QStringLiteral("Numero do Movimento deve ser preenchido para renumeração de lançamentos no Financeiro");
  const QString gerado =
      QStringLiteral("Tipo de documento gerado inválido\n\r para renumeração de lançamentos no Financeiro");
  const QString tipoDoc = QStringLiteral("Tipo de Documento Inválido para renumeração\n\rde lançamentos no QXPECUNO");
  const struct {
    QMap<QString, QVariant> Tipo;
    const char* Numero;
    QString Mensagem;
  } casos[] = {
      {{}, "", semNumero},
      {{{"NUMERACAOLAN", "S"}}, "", QString()},
      {{{"FATURA", 1}, {"TIPODOCGERADO", "X"}}, "000001", gerado},
      {{{"FATURA", 0}, {"TIPODOCGERADO", "X"}}, "000001", QString()},
      {{{"FATURA", 1}, {"TIPODOCGERADO", "F"}, {"CODTDOLANNF", "ZZ"}}, "000001", tipoDoc},
      {{{"FATURA", 1}, {"CODTDOLANDUP", "ZZ"}}, "000001", tipoDoc},
      {{{"FATURA", 1}, {"TIPODOCGERADO", "F"}}, "000001", QString()},
  };
  int id = 100;
  for (const auto& c : casos) {
    ++id;
    const QString tmv = QStringLiteral("2.2.%1").arg(id);
    TipoFinanceiro(tmv, c.Tipo);
    Movimento(id, tmv, {{"NUMEROMOV", QString::fromLatin1(c.Numero)}});
    auto cab = Cabecalho(id);
    financeiromov::TFinanceiro f;
    EXPECT_EQ(Erro([&] { f.ValidaRenumeracao(cab.get()); }), c.Mensagem) << id;
  }
}

// A tribute of fiscal kind 5 is withheld only on receivables of public bodies.
TEST_P(GravacaoFinanceiro, PublicBodyTributeWithheldOnReceivablesOnly)
{
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, ORGAOPUBLICO) VALUES (1, 'P01', "
      "'Prefeitura', 3, 1, 1)");
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC, CODRECEITA) VALUES (1, 'CSLL', '5', '5952')");
  const struct {
    const char* Cfo;
    int PagRec;
    int Linhas;
  } casos[] = {{"P01", 1, 3}, {"C01", 1, 0}, {"P01", 2, 0}};
  int id = 110;
  for (const auto& c : casos) {
    ++id;
    const QString tmv = QStringLiteral("2.2.%1").arg(id);
    TipoFinanceiro(tmv, {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}, {"PAGOURECLAN", c.PagRec}});
    Exec(
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, :1, 'M', 1, "
        "'CSLL')",
        {tmv});
    Movimento(id, tmv, {{"CODCFO", QString::fromLatin1(c.Cfo)}});
    Exec(
        "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR) VALUES (1, :1, "
        "0, 'CSLL', 1000, 1, 10)",
        {id});
    financeiromov::TFinanceiro f;
    f.GeraFinanceiroMovimento(id);
    f.GravaLancamentos(true);
    EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FTRBLAN T, FLAN L WHERE T.CODCOLIGADA = L.CODCOLIGADA "
                                          "AND T.IDLAN = L.IDLAN AND L.IDMOV = :1 AND T.CODTRB = 'CSLL'"),
                           {id}, 0)
                  .toInt(),
              c.Linhas)
        << c.Cfo << ' ' << c.PagRec;
  }
}

// Removal keeps an advance unless advances are included, and takes an entry's income-tax
// entry along with it.
TEST_P(GravacaoFinanceiro, RemovalKeepsAdvancesAndTakesTheIncomeTaxEntry)
{
  Exec("UPDATE FTDO SET EDEVOLUCAO = 2 WHERE CODTDO = 'ADI'");
  TipoFinanceiro(QStringLiteral("2.2.08"), {{"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Movimento(97, QStringLiteral("2.2.08"));
  financeiromov::TFinanceiro f;
  f.GeraFinanceiroMovimento(97);
  f.GravaLancamentos(true);
  const QList<int> ids = [] {
    QList<int> r;
    auto q = OpenSQLQuery(QStringLiteral("SELECT IDLAN FROM FLAN WHERE IDMOV = 97 ORDER BY IDLAN"), {});
    for (; !q->Eof(); q->Next())
      r << q->Fields(0)->AsInteger();
    return r;
  }();
  ASSERT_EQ(ids.size(), 3);
  Exec("UPDATE FLAN SET CODTDO = 'ADI' WHERE IDLAN = :1", {ids.at(0)});
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'RF', 'Receita', 2, 1)");
  Exec("UPDATE FLAN SET VALORIRRF = 5 WHERE IDLAN = :1", {ids.at(1)});
  Exec(
      "INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, STATUSLAN, NUMERODOCUMENTO, HISTORICO, VALORORIGINAL, "
      "CODCOLCFO, CODCFO, CODTDO, CODFILIAL, CODMOEVALORORIGINAL, DATAEMISSAO, DATAVENCIMENTO) VALUES (1, 9001, 2, 0, "
      "'IR1', 'IRRF', 5, 1, 'RF', 'DUP', 1, 'R$', :1, :2)",
      {QDateTime(QDate(2024, 6, 3), QTime(0, 0)), QDateTime(QDate(2024, 6, 3), QTime(0, 0))});
  Exec("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, :1, 9001, 1)", {ids.at(1)});
  const QString restantes = QStringLiteral("SELECT IDLAN FROM FLAN WHERE IDLAN IN (%1, %2, %3, 9001) ORDER BY IDLAN")
                                .arg(ids.at(0))
                                .arg(ids.at(1))
                                .arg(ids.at(2));
  EXPECT_TRUE(f.VerificaGerouFatura(97, nullptr, false));
  EXPECT_EQ(Linhas(restantes), QStringList{QString::number(ids.at(0))});
  EXPECT_TRUE(f.VerificaGerouFatura(97, nullptr, true));
  EXPECT_EQ(Linhas(restantes), QStringList());
}

// A purchase's payables booked on a cost-centre budget of 500: the generator hands the budget
// answers of whoever saves the movement to the entries' budget. Asked when the limit is passed
// (with the question), a yes saves everything, a no or no answer saves nothing; the release by
// password lets them through only when granted.
TEST_P(GravacaoFinanceiro, BudgetAnswersHandedToTheEntriesBudget)
{
  TipoFinanceiro(QStringLiteral("1.2.05"), {{"PAGOURECLAN", 2}, {"CODCOLCXA", 1}, {"CODCXALAN", "CX1"}});
  Exec("UPDATE FCFO SET PAGREC = 3 WHERE CODCFO = 'C01'");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Serraria', '01')");
  Exec(
      "INSERT INTO FORCAMENTO (CODCOLIGADA, IDORCAMENTO, DESCRICAO, VALORPREVISTO, VALORREALIZADO, DATAINICIAL, "
      "DATAFINAL) VALUES (1, 1, 'Compras', -100000, 0, :1, :2)",
      {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 12, 31), QTime(0, 0))});
  Exec(
      "INSERT INTO FORCAMENTOCCUSTO (CODCOLIGADA, IDORCAMENTO, CODCCUSTO, VALORPREVISTO, VALORREALIZADO) VALUES (1, "
      "1, '01', -500, 0)");
  TPECXParametros* p = ParametrosPecuno();
  p->AtualizarValorOrcAutomatico = p->UsarCCusto = true;
  p->ControlarOrcBxInc = 1;
  p->TabNivel1Orcamento = 107;
  const QString limite = QStringLiteral(
      "O valor do lançamento ultrapassa o Valor Previsto definido para o Centro de Custo '01' no orçamento "
      "'Compras'. \rO Valor Previsto é de '500,00' e o Valor já Realizado é de '666,66'.");
  enum TResposta { Nenhuma, Sim, Nao };
  const struct {
    int Controle;  // ControlarLanPorOrc: 1 asks, 3 releases by password
    TResposta Resposta;
    int Lancamentos;
    double Realizado;
    int Perguntas;
  } casos[] = {{1, Sim, 3, -1000, 2}, {1, Nao, 0, 0, 1}, {1, Nenhuma, 0, 0, 0},
               {3, Sim, 3, -1000, 2}, {3, Nao, 0, 0, 1}, {0, Nenhuma, 3, -1000, 0}};
  int id = 60;
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Controle << " " << int(c.Resposta));
    p->ControlarLanPorOrc = c.Controle;
    Exec("UPDATE FORCAMENTOCCUSTO SET VALORREALIZADO = 0");
    Movimento(++id, QStringLiteral("1.2.05"),
              {{"NUMEROMOV", QString::number(id)}, {"VALORLIQUIDO", 1000}, {"CODCCUSTO", "01"}});
    QStringList perguntas;
    financeiromov::TFinanceiro f;
    const auto responde = [&](QVariant& Resposta) {
      perguntas << Resposta.toString();
      // 6 goes on when asked, 7 when releasing
      Resposta = (c.Resposta == Sim) == (c.Controle == 1) ? 6 : 7;
    };
    if (c.Resposta != Nenhuma) {
      f.OnAvisaOrcamentoAtingido = responde;
      f.OnLiberaOrcamentoPorSenha = responde;
    }
    ASSERT_EQ(f.GeraFinanceiroMovimento(id), 3);
    QString erro;
    try {
      f.GravaLancamentos(true);
    } catch (const Exception& E) {
      erro = E.Message();
    }
    EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1 AND PAGREC = 2 AND CODCCUSTO "
                                          "= '01'"),
                           {id}, 0)
                  .toInt(),
              c.Lancamentos);
    EXPECT_DOUBLE_EQ(ExecSQLValor(QStringLiteral("SELECT VALORREALIZADO FROM FORCAMENTOCCUSTO"), {}, 0).toDouble(),
                     c.Realizado);
    EXPECT_EQ(perguntas.size(), c.Perguntas);
    if (!perguntas.isEmpty()) {
      EXPECT_EQ(perguntas.first(), limite + (c.Controle == 1 ? QStringLiteral("Deseja Incluir/Alterar o lançamento?")
                                                             : QStringLiteral("\r")));
    }
    EXPECT_EQ(erro, c.Lancamentos ? QString() : limite);
  }
}

QX_INSTANTIATE_DB_TEST(GeradorFinanceiro);
QX_INSTANTIATE_DB_TEST(GravacaoFinanceiro);

}  // namespace
