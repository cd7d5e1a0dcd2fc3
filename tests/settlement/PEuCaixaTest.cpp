// The cash utilities of cheques: the checks of an entry, cheque values, history macros,
// classification and numbers.
#include "ExtratoFixture.h"
#include "PEDadosApp.h"
#include "PEuCaixa.h"
#include "PEuCalc.h"
#include "PEuNumDoc.h"
#include <gtest/gtest.h>

namespace {

// Runs F and turns an Exception into its message, so one EXPECT_EQ covers both outcomes: an empty
// string means F went through, any other text is the refusal. Exceptions of other types are not
// caught here and fail the test.
QString Falha(const std::function<void()>& F)
{
  try {
    F();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

// Only digits at the end of the number advance, and their width is kept while it suffices.
TEST(NumeroDocumento, Incrementa)
{
  // CH0999 gives CH1000 and 0099 gives 0100, because the leading zeros absorb the carry, while 999
  // has no room and grows to 1000. 12A and ABC do not end in a digit and come back unchanged, as
  // do a step of 0 and an empty text.
  const struct {
    const char* Texto;
    int Passo;
    const char* Esperado;
  } casos[] = {{"CH000123", 1, "CH000124"}, {"12A", 1, "12A"},   {"ABC", 1, "ABC"}, {"999", 1, "1000"},
               {"CH0999", 1, "CH1000"},     {"0099", 1, "0100"}, {"7", 0, "7"},     {"", 1, ""}};
  for (const auto& c : casos)
    EXPECT_EQ(IncrementaNumeroDocumento(QString::fromLatin1(c.Texto), c.Passo), QString::fromLatin1(c.Esperado))
        << c.Texto;
}

// Adds two suppliers to the statement fixture, plus helpers that insert entries, open them as a
// dataset and start a cheque in the module's own buffer. Tests change entries through SQL and then
// open a new dataset to see the change.
class Caixa : public Extrato {
protected:
  void SetUp() override
  {
    // Has to come first: the inserts below go through the Db inherited from the base fixture.
    Extrato::SetUp();
    // NOME becomes "Fornecedor F1" and "Fornecedor F2", the texts expected when the history macros
    // are expanded.
    for (const char* f : {"F1", "F2"})
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, "
                                      ":1, :2, :3, 3)"),
                       {QString::fromLatin1(f), QStringLiteral("Fornecedor %1").arg(QString::fromLatin1(f)),
                        QString::fromLatin1(f)});
  }
  // An open entry of 100 due today, of supplier F1 unless the columns say otherwise.
  void Entrada(int Id, QStringList Colunas = {}, QVariantList Valores = {})
  {
    const QDate hoje = PEDadosApp()->GetDataBase();
    // Names and values are paired by position, so both lists must keep the same order and length.
    const QStringList padrao{"PAGREC",        "STATUSLAN",       "CODCOLCFO",      "CODCFO",
                             "VALORORIGINAL", "DATAEMISSAO",     "DATAVENCIMENTO", "CODFILIAL",
                             "NFOUDUP",       "TIPOCONTABILLAN", "HISTORICO",      "CODMOEVALORORIGINAL"};
    // The spaces around "Compra" are deliberate: the history test expects the macro to give the
    // text trimmed.
    const QVariantList valores{2,
                               0,
                               1,
                               QStringLiteral("F1"),
                               100.0,
                               hoje.startOfDay(),
                               hoje.startOfDay(),
                               1,
                               0,
                               0,
                               QStringLiteral("  Compra  "),
                               QStringLiteral("R$")};
    // A default is added only when the caller did not name that column, and name and value are
    // appended together to keep the two lists parallel. With {"STATUSLAN"} and {1}, the entry gets
    // status 1 and the other eleven defaults. The comparison is by exact name.
    for (int i = 0; i < padrao.size(); ++i)
      if (!Colunas.contains(padrao[i])) {
        Colunas << padrao[i];
        Valores << valores[i];
      }
    Lancamento(Id, Colunas, Valores);
  }
  // The statement module's buffer as a cheque of CX1 for today.
  TDataSet* Cheque(int Tipo, const QString& Valor)
  {
    // M keeps this dataset and every call returns the same one, so two cheques from this helper
    // are never independent buffers. The row is left appended but not posted; the caller ends it
    // with Post or Cancel.
    TDataSet* c = M->qExtrato;
    c->Append();
    c->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(Tipo);
    c->FieldByName(QStringLiteral("CODCXA"))->SetAsString(QStringLiteral("CX1"));
    c->FieldByName(QStringLiteral("VALOR"))->SetAsString(Valor);
    return c;
  }
  // Rows come ordered by IDLAN, so a freshly opened dataset stands on the lowest entry, which the
  // history test relies on. Condicao is pasted into the SQL text, not bound as a parameter. The
  // caller owns the query.
  std::unique_ptr<TQXSQuery> Entradas(const QString& Condicao = QStringLiteral("1 = 1"))
  {
    return OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE %1 ORDER BY IDLAN").arg(Condicao), {}, true);
  }
};

// Each case puts a single entry in the table and asks whether a cheque of the given kind may be
// issued for it. An empty Mensagem means the entry is accepted.
TEST_P(Caixa, EmissaoConsistida)
{
  struct TCaso {
    const char* Nome;
    QStringList Colunas;
    QVariantList Valores;
    std::function<void()> Prepara;
    // Tipo is the kind of cheque, 2 to pay and 1 to receive. TipoContabil is held against the
    // entry's TIPOCONTABILLAN, and the match is not plain equality: an entry of 2 passes with 1,
    // an entry of 0 does not.
    int Tipo, TipoContabil;
    QString Mensagem;
  };
  // The placeholder takes "A Pagar" or "A Receber", following the entry's PAGREC.
  const QString baixados = QStringLiteral("Não é possível emitir cheques para lançamentos %1 baixados.");
  const std::vector<TCaso> casos = {
      {"a pagar em aberto", {}, {}, nullptr, 2, 0, {}},
      {"a pagar baixado", {"STATUSLAN"}, {1}, nullptr, 2, 0, baixados.arg(QStringLiteral("A Pagar"))},
      {"a receber baixado", {"STATUSLAN", "PAGREC"}, {1, 1}, nullptr, 1, 0, baixados.arg(QStringLiteral("A Receber"))},
      {"baixado com cheque de lançamento baixado",
       {"STATUSLAN"},
       {1},
       [] { ParametrosPecuno()->UsarChqLanBaixado = true; },
       2,
       0,
       {}},
      {"a receber com cheque a pagar",
       {"PAGREC"},
       {1},
       nullptr,
       2,
       0,
       QStringLiteral("Não é possível emitir cheques a pagar para lançamentos a receber.")},
      {"faturado",
       {"NFOUDUP"},
       {1},
       nullptr,
       2,
       0,
       QStringLiteral("Não é possível emitir cheques para lançamentos não baixáveis.")},
      {"tipo contábil 2 com 1", {"TIPOCONTABILLAN"}, {2}, nullptr, 2, 1, {}},
      {"tipo contábil 0 com 1",
       {"TIPOCONTABILLAN"},
       {0},
       nullptr,
       2,
       1,
       QStringLiteral("Todos os lançamentos devem ser do mesmo tipo contábil.")},
      {"descontado",
       {"DESCONTADO"},
       {1},
       nullptr,
       2,
       0,
       QStringLiteral("Não é possível emitir cheque para lançamento descontado.")},
      {"bloqueado",
       {"NUMBLOQUEIOS"},
       {1},
       nullptr,
       2,
       0,
       QStringLiteral("Não é possível emitir cheque para lançamentos bloqueados para baixa.")},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Declared inside the loop so that its lifetime is one case, covering the parameter that
    // Prepara may switch on.
    ParametrosFinanceirosGuard guarda;
    // Every case inserts its entry as number 1 and Entradas reads the whole table, so a row left
    // by the previous case would be judged too.
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    if (c.Prepara)
      c.Prepara();
    Entrada(1, c.Colunas, c.Valores);
    auto l = Entradas();
    EXPECT_EQ(Falha([&] { ConsisteEmissaoCheque(l.get(), c.Tipo, c.TipoContabil, false, QDate()); }), c.Mensagem);
  }
}

// Entry 1 is worth 100 and entry 2 is worth 250 with 30 already paid by partial cheques. The full
// sum ignores those 30 (100 + 250 = 350), while the remainder takes them off (250 - 30 = 220).
TEST_P(Caixa, ValoresDoCheque)
{
  Entrada(1);
  Entrada(2, {"VALORORIGINAL", "TEMCHEQUEPARCIAL", "VALORCHEQUE"}, {250.0, 1, 30.0});
  auto l = Entradas();
  TDataSet* c = Cheque(7, QStringLiteral("0"));
  EXPECT_EQ(SomaValorLancamentosCheque(l.get(), c, false), Currency(350));
  EXPECT_EQ(ValorChequeLancamentos({"1", "2"}, l.get(), c, 10, false), Currency(350));
  // The remainder is worked out for the current row of the dataset, so the position has to be set
  // to entry 2 first.
  l->Locate(QStringLiteral("IDLAN"), 2, {});
  EXPECT_EQ(ValorRestanteChequeParcial(c, l.get(), false, false), Currency(220));
  AtribuiValorCheque({"2"}, c, l.get(), false, false, 10);
  EXPECT_EQ(c->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency(220));
  // a partial cheque above what remains takes the remainder and is refused
  c->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Currency(230));
  // The third argument marks the cheque as partial, which brings in the check against the
  // remainder: 230 is above 220.
  EXPECT_EQ(Falha([&] { ConsisteValorCheque(c, l.get(), true, 2, false); }),
            QStringLiteral("O valor do cheque não poderá ser superior ao valor líquido do lançamento subtraído do "
                           "somatório dos cheques já emitidos."));
  // The refusal also changes the buffer: after the exception VALOR holds 220, not the 230 that was
  // set.
  EXPECT_EQ(c->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency(220));

  // minimum and maximum apply to cheques to pay only
  l->Locate(QStringLiteral("IDLAN"), 1, {});
  // A cheque of 100 is under the minimum of 150. It is refused as kind 2 and accepted as kind 1
  // with the same value.
  ParametrosPecuno()->ValorMinCheque = 150;
  c->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Currency(100));
  EXPECT_EQ(Falha([&] { ConsisteValorCheque(c, l.get(), false, 2, false); }),
            QStringLiteral("O valor do cheque (100,00) é menor que o mínimo permitido (150,00)"));
  EXPECT_EQ(Falha([&] { ConsisteValorCheque(c, l.get(), false, 1, false); }), QString());
  // Zero switches the minimum off, leaving the maximum as the only limit for the next check.
  ParametrosPecuno()->ValorMinCheque = 0;
  ParametrosPecuno()->ValorMaxCheque = 1000;
  c->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Currency(1500));
  EXPECT_EQ(Falha([&] { ConsisteValorCheque(c, l.get(), false, 2, false); }),
            QStringLiteral("O valor do cheque (1.500,00) é maior que o máximo permitido (1.000,00)"));
  // With the maximum at zero, the 1500 just refused is accepted. It is also far above entry 1's
  // value of 100, which shows that the remainder check is not applied when the cheque is not
  // partial.
  ParametrosPecuno()->ValorMaxCheque = 0;
  EXPECT_EQ(Falha([&] { ConsisteValorCheque(c, l.get(), false, 2, false); }), QString());
  // Drops the unposted row so that the module's shared buffer is not left in the middle of an
  // insert.
  c->Cancel();
}

// Covers what a cheque takes from its entries: the history text, the classification columns, and
// the payee and bank data.
TEST_P(Caixa, HistoricoEClassificacao)
{
  Entrada(1, {"CODDEPARTAMENTO"}, {QStringLiteral("01")});
  Entrada(2, {"CODDEPARTAMENTO", "CODCFO"}, {QStringLiteral("02"), QStringLiteral("F2")});
  auto l = Entradas();
  // The macros differ in case handling: [FIL] is replaced only in capitals and [fil] stays as
  // typed, while [his] and [nom] work in small letters too. The values come from the current row,
  // entry 1.
  EXPECT_EQ(MontaHistoricoCheque(QStringLiteral("[FIL] e [fil] a [NOM]: [his] ([LCT])"), l.get()),
            QStringLiteral("Matriz e [fil] a Fornecedor F1: Compra (1)"));
  EXPECT_EQ(MontaHistoricoCheque(QStringLiteral("a [nom]"), l.get()), QStringLiteral("a Fornecedor F1"));

  // mode 10: only the columns the entries share
  ParametrosPecuno()->UsarDepartamento = true;
  TDataSet* c = Cheque(7, QStringLiteral("1"));
  // Both entries have branch 1, so it is copied. Their departments are 01 and 02, so that column
  // stays null.
  CopiaClassificacaoCheque(c, l.get(), 10, {"1", "2"});
  EXPECT_EQ(c->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 1);
  EXPECT_TRUE(c->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->IsNull());
  CopiaClassificacaoCheque(c, l.get(), 20, {"1"});
  EXPECT_EQ(c->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString(), QStringLiteral("01"));
  // defaults from a list: another supplier clears the payee; one supplier and payment data fill the bank
  c->FieldByName(QStringLiteral("CODFILIAL"))->Clear();
  // The branch was cleared just above, so the 1 found afterwards can only have been filled in by
  // this call.
  InicializaChequeLista({"1", "2"}, c, l.get(), 10, 2);
  EXPECT_TRUE(c->FieldByName(QStringLiteral("NOMINAL"))->IsNull());
  EXPECT_EQ(c->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 7);
  EXPECT_EQ(c->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 1);
  // Agency and account are joined with their digits in the cheque: 1234 and 5 become 12345, 98765
  // and 0 become 987650.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FDADOSPGTO (CODCOLIGADA, CODCFO, IDPGTO, NUMEROBANCO, CODIGOAGENCIA, "
                                  "DIGITOAGENCIA, CONTACORRENTE, DIGITOCONTA) VALUES (1, 'F1', 3, 341, 1234, '5', "
                                  "'98765', '0')"),
                   {});
  // Gives both entries the same supplier and payment data. A new dataset is opened afterwards
  // because l was opened before this change.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET IDPGTO = 3, CODCFO = 'F1'"), {});
  auto mesmo = Entradas();
  InicializaChequeLista({"1", "2"}, c, mesmo.get(), 10, 2);
  // The payee is stored as the macro itself, not as the supplier's name.
  EXPECT_EQ(c->FieldByName(QStringLiteral("NOMINAL"))->AsString(), QStringLiteral("[NOM]"));
  EXPECT_EQ(c->FieldByName(QStringLiteral("CODIGOBANCO"))->AsString(), QStringLiteral("341"));
  EXPECT_EQ(c->FieldByName(QStringLiteral("CODIGOAGENCIA"))->AsString(), QStringLiteral("12345"));
  EXPECT_EQ(c->FieldByName(QStringLiteral("CONTACORRENTE"))->AsString(), QStringLiteral("987650"));
  // Gives the two entries different suppliers in the table again before the check by supplier.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET CODCFO = 'F2' WHERE IDLAN = 2"), {});

  // mode 30 sums only the first listed entry's supplier
  EXPECT_EQ(ValorChequeLancamentos({"2", "1"}, l.get(), c, 30, false), Currency(100));
  c->Cancel();
}

// Follows a number from the account's next one, through the buffer, to a saved row that later
// cheques are checked against.
TEST_P(Caixa, NumerosDeCheque)
{
  EXPECT_EQ(ProximoNumeroCheque(1, QStringLiteral("CX1")), QStringLiteral("1"));
  // The account's next number is its last one advanced by the same rule as in the increment test,
  // prefix and width included.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET ULTIMOCHEQUE = 'CH0999' WHERE CODCXA = 'CX2'"), {});
  EXPECT_EQ(ProximoNumeroCheque(1, QStringLiteral("CX2")), QStringLiteral("CH1000"));
  // Together the two parameters pad the number with zeros to six digits, so 1 is written as
  // 000001.
  ParametrosPecuno()->TamNumeroCheque = 6;
  ParametrosPecuno()->PreencheNumCheqZerosEsq = true;
  TDataSet* c = Cheque(7, QStringLiteral("-5"));
  NumeraCheque(c, -1);
  EXPECT_EQ(c->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString(), QStringLiteral("000001"));
  // The second call advances the same buffer to 000002, and this is the number that gets saved and
  // searched for below.
  NumeraCheque(c, 1);
  EXPECT_EQ(c->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString(), QStringLiteral("000002"));
  c->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
  c->Post();
  M->Salva();
  // The query needs no condition because this cheque is the only row of FXCX.
  const int id = ExecSQLValorDB(Db, QStringLiteral("SELECT IDXCX FROM FXCX"), {}, 0).toInt();

  // the saved cheque is no repetition of itself; another row with its number is
  TFiltroExtrato anterior;
  // Loads the saved row into the buffer, so the number check meets a cheque that already has its
  // own IDXCX.
  M->AbreExtrato(1, id, anterior);
  EXPECT_EQ(Falha([&] { ConsisteNumeroCheque(M->qExtrato); }), QString());
  EXPECT_TRUE(ExisteNumeroCheque(QStringLiteral("000002"), QStringLiteral("CX1"), 1, 2));
  // Passing the cheque's own id leaves that row out of the search; without it the cheque would
  // count as a repetition of itself.
  EXPECT_FALSE(ExisteNumeroCheque(QStringLiteral("000002"), QStringLiteral("CX1"), 1, 2, id));
  EXPECT_FALSE(ExisteNumeroCheque(QStringLiteral("000002"), QStringLiteral("CX1"), 1, 1));
  // a manual withdrawal paid by cheque counts for cheques to pay
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FXCX SET TIPO = 1, ECHEQUE = 1"), {});
  EXPECT_TRUE(ExisteNumeroCheque(QStringLiteral("000002"), QStringLiteral("CX1"), 1, 2));
  ParametrosPecuno()->PermitirChNumJaUtilizado = false;
  // A new row in the same dataset, with no saved identity to be left out, so the stored 000002
  // counts against it.
  TDataSet* outro = Cheque(7, QStringLiteral("-5"));
  outro->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->SetAsString(QStringLiteral("000002"));
  EXPECT_EQ(Falha([&] { ConsisteNumeroCheque(outro); }),
            QStringLiteral("Já existe o cheque de número \"000002\" para a conta caixa \"CX1\"."));
  outro->Cancel();
}

// When the value of a cheque is computed, the tax withheld from the entry may be recalculated
// first and then deducted.
TEST_P(Caixa, ImpostoRetidoNaDataDoCheque)
{
  // The suppliers and the tax code below are both given 'J', so the tax code applies to them.
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCFO SET PESSOAFISOUJUR = 'J'"), {});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FIRRF (CODRECEITA, DESCRICAO, ALIQUOTA, PESSOAFISOUJUR) VALUES ('R1', "
                                  "'Serviços', 1.5, 'J')"),
                   {});
  // the tax is worked out again only when it is due at payment and was not typed
  const struct {
    // With DataGeracao 4 the tax is recalculated for Editado 0 and 2, while 1 and 3 keep the typed
    // value of 0. With DataGeracao 1 nothing is recalculated. The 15 is 1.5% of the original 1000,
    // not of the 100 in VALORBASEIRRF.
    int DataGeracao, Editado;
    double Irrf;
  } casos[] = {{4, 0, 15}, {4, 2, 15}, {4, 1, 0}, {4, 3, 0}, {1, 0, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.DataGeracao).arg(c.Editado).toStdString());
    ParametrosPecuno()->DataGeracaoIRRFPJ = c.DataGeracao;
    ParametrosPecuno()->ValMinimo = 0;
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    // VALORIRRF starts at 0, so a 15 found later must come from the recalculation.
    Entrada(1, {"VALORORIGINAL", "VALORBASEIRRF", "CODRECEITA", "IMPOSTOEDITADO", "VALORIRRF"},
            {1000.0, 100.0, QStringLiteral("R1"), c.Editado, 0.0});
    auto l = Entradas();
    TDataSet* cheque = Cheque(7, QStringLiteral("0"));
    // Besides returning the net value (1000 - 15 = 985), the call writes the tax into the current
    // row of l, so the dataset passed in is changed.
    const Currency valor = ValorChequeLancamentos({"1"}, l.get(), cheque, 10, false);
    EXPECT_EQ(l->FieldByName(QStringLiteral("VALORIRRF"))->AsCurrency(), Currency(c.Irrf));
    EXPECT_EQ(valor, Currency(1000 - c.Irrf));
    // Ends the pending row in each round, since the next one appends to the same buffer.
    M->qExtrato->Cancel();
  }
}

// Exercises the module's own cheque services, which work on an auxiliary buffer held by M instead
// of the statement dataset.
TEST_P(Caixa, ServicosDoFormularioDeCheque)
{
  // The value services called below take no target dataset: they write to this buffer, and that is
  // why the results are read from aux.
  TDataSet* aux = M->ChequeAux();
  aux->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(7);
  aux->FieldByName(QStringLiteral("CODCOLCXA"))->SetAsInteger(1);
  aux->FieldByName(QStringLiteral("CODCXA"))->SetAsString(QStringLiteral("CX2"));
  aux->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
  aux->FieldByName(QStringLiteral("DATA"))->SetAsDateTime(PEDadosApp()->GetDataBase().startOfDay());

  // numbers: the account's next one, and a number in use refused
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET ULTIMOCHEQUE = 'CH0999' WHERE CODCXA = 'CX2'"), {});
  M->AtribuiNumeroCheque(aux);
  EXPECT_EQ(aux->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString(), QStringLiteral("CH1000"));
  // CH1000 was only placed in the buffer, not saved, so the number still counts as free.
  EXPECT_EQ(Falha([&] { M->VerificaChequeExistente(QStringLiteral("CH1000"), QStringLiteral("CX2"), 1, 2); }),
            QString());
  TDataSet* usado = Cheque(7, QStringLiteral("-5"));
  usado->FieldByName(QStringLiteral("CODCXA"))->SetAsString(QStringLiteral("CX2"));
  usado->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
  usado->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->SetAsString(QStringLiteral("CH1000"));
  // Once posted and saved, this row makes the same check refuse the number. It is also the one row
  // of FXCX counted at the end.
  usado->Post();
  M->Salva();
  EXPECT_EQ(Falha([&] { M->VerificaChequeExistente(QStringLiteral("CH1000"), QStringLiteral("CX2"), 1, 2); }),
            QStringLiteral("Já existe o cheque de número \"CH1000\" para a conta caixa \"CX2\"."));

  // values: mode 30 counts only the current entry's supplier
  Entrada(1);
  Entrada(2, {"CODCFO"}, {QStringLiteral("F2")});
  Entrada(3, {"VALORORIGINAL"}, {50.0});
  auto l = Entradas();
  // Mode 10 adds up every listed entry whatever its supplier: 100 + 100 + 50.
  EXPECT_EQ(M->ValorChequeLancamentos({"1", "2", "3"}, l.get(), 10, false), Currency(250));
  // Entry 3 belongs to F1, so mode 30 adds entries 1 and 3 (100 + 50 = 150) although the list
  // begins with entry 2 of F2. The position of the dataset decides here, not the order of the
  // list.
  l->Locate(QStringLiteral("IDLAN"), 3, {});
  M->AtribuiValorCheque({"2", "1", "3"}, l.get(), 30, false, false);
  EXPECT_EQ(aux->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency(150));
  M->AtribuiValorCheque({"2", "1", "3"}, l.get(), 10, false, false);
  EXPECT_EQ(aux->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency(250));

  // the working day of the cheque's branch
  // a weekend moves forward to the next working day
  ParametrosPecuno()->AceitaChequeFimSem = 1;
  ParametrosPecuno()->ConsiderarSabadoDiaUtil = false;
  QString motivo;
  const QDate sabado(2025, 3, 15), quarta(2025, 3, 12);
  // A Wednesday comes back unchanged. Saturday the 15th moves to Monday the 17th, and motivo,
  // passed by reference, then holds a text.
  EXPECT_EQ(M->DiaUtilCheque(motivo, quarta), quarta);
  EXPECT_EQ(M->DiaUtilCheque(motivo, sabado), QDate(2025, 3, 17));
  EXPECT_FALSE(motivo.isEmpty());
  // the buffers are never written
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(), 1);
}

QX_INSTANTIATE_DB_TEST(Caixa);

}  // namespace
