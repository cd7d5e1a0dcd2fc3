/*
 * Checks how the accounting rows of a financial entry are generated, totalled, validated and saved
 * through the module M. A test opens an entry with Novo, sets fields on qLan, calls Lancamento(),
 * then reads debits from qLanContDeb, credits from qLanContCred and the managerial split from
 * qLanRat. The rows come from the party's defaults or from the document type's event, depending on
 * Param(), so options are set before generation runs. Where one module serves several entries,
 * CancelaAtualizacoes drops the pending rows in between. The last test runs the whole save in a
 * transaction, failing first and then succeeding.
 */
#include "ModuloLancamentoFixture.h"
#include "QXSMidas.h"

namespace {

// Supplier F1's accounting defaults: payables debit 2.1 and credit 1.1 (split 60/40 over
// G1 and G2); receivables debit 1.1 (split by cost centre when asked) and credit 2.1.
class ContabilLan : public ModuloLancamentoDb {
protected:
  void SetUp() override
  {
    ModuloLancamentoDb::SetUp();
    Param()->IntegracaoQXRatium = true;
    const QStringList cols{"CODCOLIGADA", "IDCFOCONT",   "CODCOLCFO", "CODCFO",    "TIPO",      "PAGREC",
                           "PERCENTUAL",  "CODCOLCONTA", "CODCONTA",  "CODFILIAL", "CODCCUSTO", "COMPLHISTORICO"};
    // TIPO 1 is the debit side and 2 the credit side; PAGREC 2 is a payable and 1 a receivable.
    // The last column differs between pagar and receber so that a test can tell which pair of
    // defaults a row came from.
    Insere(QStringLiteral("FCFOCONT"), cols, {1, 1, 1, "F1", 1, 2, 100, 1, "2.1", 1, "01", "pagar"});
    Insere(QStringLiteral("FCFOCONT"), cols, {1, 2, 1, "F1", 2, 2, 100, 1, "1.1", 1, "02", "pagar"});
    Insere(QStringLiteral("FCFOCONT"), cols, {1, 3, 1, "F1", 1, 1, 100, 1, "1.1", 1, "01", "receber"});
    Insere(QStringLiteral("FCFOCONT"), cols, {1, 4, 1, "F1", 2, 1, 100, 1, "2.1", 1, "02", "receber"});
    const QStringList rat{"CODCOLIGADA", "IDCFOCONT", "CODCOLCONTAGER", "CODCONTAGER", "PERCENTUAL"};
    // Split rows hang on a default by IDCFOCONT: 2 is the payable credit and 3 the receivable
    // debit, both on account 1.1. The 2.1 defaults have no split, so no managerial row is expected
    // for 2.1.
    Insere(QStringLiteral("FCFORAT"), rat, {1, 2, 1, "G1", 60});
    Insere(QStringLiteral("FCFORAT"), rat, {1, 2, 1, "G2", 40});
    Insere(QStringLiteral("FCFORAT"), rat, {1, 3, 1, "G2", 100});
  }

public:
  // Account, VALOR and COMPLHISTORICO of each row of the dataset.
  static QStringList Linhas(TDataSet* D)
  {
    // The result follows dataset order, and the cursor is left at the end, so callers go back with
    // First before reading a field.
    QStringList out;
    for (D->First(); !D->Eof(); D->Next())
      out << QStringLiteral("%1 %2 %3")
                 .arg(Get(D, "CODCONTA").toString(), QString::number(Get(D, "VALOR").toDouble()),
                      Get(D, "COMPLHISTORICO").toString());
    return out;
  }
  static QStringList Rateio(TDataSet* D)
  {
    QStringList out;
    // With the filter off, rows it would hide are listed too. The helper does not switch it on
    // again.
    D->SetFiltered(false);
    for (D->First(); !D->Eof(); D->Next())
      out << QStringLiteral("%1>%2 %3")
                 .arg(Get(D, "CODCONTA").toString(), Get(D, "CODCONTAGER").toString(),
                      QString::number(Get(D, "VALOR").toDouble()));
    return out;
  }
  double Total(TDataSet* T, const char* Campo) { return Get(T, Campo).toDouble(); }
};

}  // namespace

TEST_P(ContabilLan, InclusionAccountingFromThePartysDefaults)
{
  // The expected lists use the text layout of Linhas and Rateio, so one string compares account,
  // value and history together.
  struct Caso {
    const char* nome;
    const char* tdo;
    int pagRec;
    double valor;
    QStringList debito, credito, rateio;
  };
  // In the first case 100 is split 60% and 40%, giving G1 60 and G2 40. In the DEV case PAGREC
  // stays 2 but the receivable defaults are used with their sides swapped: the credit default on
  // 2.1 becomes the debit row, and the debit default on 1.1 becomes the credit row with its 100%
  // on G2.
  const Caso casos[] = {
      {"payable", "NF", 2, 100, {"2.1 100 pagar"}, {"1.1 100 pagar"}, {"1.1>G1 60", "1.1>G2 40"}},
      {"return payable takes the receivable credit side as debit",
       "DEV",
       2,
       100,
       {"2.1 100 receber"},
       {"1.1 100 receber"},
       {"1.1>G2 100"}},
      {"value 0", "NF", 2, 0, {}, {}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Novo(c.valor);
    Set(M->qLan, "CODTDO", c.tdo);
    Set(M->qLan, "PAGREC", c.pagRec);
    Set(M->qLan, "TIPOCONTABILLAN", 1);
    M->Lancamento()->GeraContabilizacaoInclusao();
    EXPECT_EQ(Linhas(M->qLanContDeb), c.debito);
    EXPECT_EQ(Linhas(M->qLanContCred), c.credito);
    EXPECT_EQ(Rateio(M->qLanRat), c.rateio);
    // A value of 0 generates no rows, so there is no debit record to look at in that case.
    if (!c.debito.isEmpty()) {
      M->qLanContDeb->First();
      // INCOUBX 4 marks a row of the entry's inclusion; settlement rows carry 3.
      EXPECT_EQ(Get(M->qLanContDeb, "INCOUBX").toInt(), 4);
      EXPECT_EQ(Get(M->qLanContDeb, "ATIVO").toInt(), 1);
      EXPECT_EQ(Get(M->qLanContDeb, "IDLAN"), Get(M->qLan, "IDLAN"));
      EXPECT_EQ(Get(M->qLanContDeb, "DESCRICAO").toString(),
                c.debito[0].startsWith(u'2') ? "Despesas" : "Fornecedores");
      // rows already there: nothing more
      M->Lancamento()->GeraContabilizacaoInclusao();
      EXPECT_EQ(Linhas(M->qLanContDeb), c.debito);
    }
    M->CancelaAtualizacoes();
  }

  // the entry's own branch and cost centre when the parameter asks for them
  Param()->UsarDadosLanCont = true;
  Novo(100);
  Set(M->qLan, "TIPOCONTABILLAN", 1);
  // The payable debit default carries cost centre 01, so finding 02 on the generated row shows
  // that it came from the entry.
  Set(M->qLan, "CODCCUSTO", "02");
  M->Lancamento()->GeraContabilizacaoInclusao();
  M->qLanContDeb->First();
  EXPECT_EQ(Get(M->qLanContDeb, "CODCCUSTO").toString(), "02");
  M->CancelaAtualizacoes();

  // the split of an account that asks for one follows the entry's cost centres
  Param()->CCuDefaultRat = true;
  Novo(100);
  Set(M->qLan, "TIPOCONTABILLAN", 1);
  // The shares 30 and 70 differ from the 60/40 of the defaults, so the expected G1 30 and G2 70
  // can come only from these cost-centre rows.
  Linha(M->qLanRatCCu, {"CODCCUSTO", "VALOR"}, {"01", 30});
  Linha(M->qLanRatCCu, {"CODCCUSTO", "VALOR"}, {"02", 70});
  M->Lancamento()->GeraContabilizacaoInclusao();
  EXPECT_EQ(Rateio(M->qLanRat), (QStringList{"1.1>G1 30", "1.1>G2 70"}));
}

TEST_P(ContabilLan, InclusionAccountingThroughTheDocumentTypesEvents)
{
  Param()->UsarEventoContab = true;
  Param()->TblOpDefaultEvc = 6;
  Param()->CCuDefaultRat = false;
  ExecSQLCommandDB(Db,
                   QStringLiteral(
                       "INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, USAPERCENTUAL, "
                       "PERMITEVALORZERO, INATIVO) VALUES (1, 7, 'Compra', 1, 0, 0), (1, 8, 'Baixa', 1, 0, 1)"),
                   {});
  // n numbers the event's items from 1. The pairs give a debit item on 2.1 and a credit item on
  // 1.1, and tipo fills both TIPOLANCAMENTO and ORIGEMDEFAULT.
  int n = 0;
  for (const auto& [tipo, conta] : {std::pair{1, "2.1"}, std::pair{2, "1.1"}})
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, TIPOLANCAMENTO, "
                                    "ORIGEMCONTA, CODCOLCONTA, CODCONTA, DEFAULTCONTA, ORIGEMDEFAULT, INCIDENCIA, "
                                    "PERCENTUAL, VALORINCIDENCIA) VALUES (1, 7, :1, :2, 2, 1, :3, 0, :4, 'M', 100, 0)"),
                     {++n, tipo, QString::fromLatin1(conta), tipo});
  // the settlement event of the document type is inactive
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FTDO SET CODEVENTO = 7, CODEVENTOBX = 8 WHERE CODTDO = 'NF'"), {});
  // The entry is opened after the document type has received its events, because it has to pick up
  // event 7 from there.
  Novo(100);
  Set(M->qLan, "TIPOCONTABILLAN", 1);
  M->qLan->Post();
  EXPECT_EQ(Get(M->qLan, "CODEVENTO").toInt(), 7);
  M->Lancamento()->GeraContabilizacaoInclusao();
  // The text ends in a blank because these rows have no history. The party's defaults would have
  // given "2.1 100 pagar", so this also shows that the event was used instead.
  EXPECT_EQ(Linhas(M->qLanContDeb), QStringList{QStringLiteral("2.1 100 ")});
  EXPECT_EQ(Linhas(M->qLanContCred), QStringList{QStringLiteral("1.1 100 ")});
  // 1.1 asks for a managerial split the event did not give
  EXPECT_EQ(Erro([&] { M->Lancamento()->ConsisteContabilizacao(4); }),
            QStringLiteral("A soma dos rateios da conta \"1.1\" não está fechando."));
  // The credit dataset must stand on its row first, since the managerial row added next takes its
  // account from the accounting line; the check after it expects 1.1.
  M->qLanContCred->First();
  Linha(M->qLanRat, {"CODCOLCONTAGER", "CODCONTAGER", "VALOR"}, {1, "G1", 100});
  EXPECT_EQ(Get(M->qLanRat, "CODCONTA").toString(), "1.1");
  EXPECT_EQ(Erro([&] { M->Lancamento()->ConsisteContabilizacao(4); }), QString());
  // The entry was posted above, and the event search writes to its fields, so it goes back to edit
  // state.
  M->qLan->Edit();
  // The argument 3 asks for the settlement event. Event 8 is still inactive here, so
  // CODEVENTOBAIXA stays null although the document type names it.
  M->Lancamento()->BuscaEventoContabil(3);
  EXPECT_TRUE(Get(M->qLan, "CODEVENTOBAIXA").isNull());
  // an active settlement event, for an entry of a movement with the option on: CODEVENTOBX
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE TEVENTOSCONT SET INATIVO = 0 WHERE CODEVENTO = 8"), {});
  Param()->EventoBxContSoPecuno = true;
  Set(M->qLan, "TIPOCONTABILLAN", 2);
  Set(M->qLan, "IDMOV", 5);
  M->Lancamento()->BuscaEventoContabil(3);
  EXPECT_EQ(Get(M->qLan, "CODEVENTOBAIXA").toInt(), 8);
  M->qLan->Cancel();
}

TEST_P(ContabilLan, AccountingNumberAndDateOfANewEntry)
{
  Param()->DefNumContabInclusao = 0;
  Param()->CopiarNumContSemAlfa = true;
  Novo(100);
  Set(M->qLan, "TIPOCONTABILLAN", 1);
  Set(M->qLan, "NUMERODOCUMENTO", "NF-0012/A");
  M->Lancamento()->PreencheDadosContabeis(M->qLan);
  // From NF-0012/A the letters, dash and slash are dropped, and the remaining 0012 is filled with
  // zeros on the left to nine digits.
  EXPECT_EQ(Get(M->qLan, "NUMEROCONTABIL").toString(), "000000012");
  EXPECT_FALSE(Get(M->qLan, "DATACONTABILIZ").isNull());
  // not an accounted entry: nothing
  Novo(100);
  Set(M->qLan, "TIPOCONTABILLAN", 0);
  M->Lancamento()->PreencheDadosContabeis(M->qLan);
  EXPECT_TRUE(Get(M->qLan, "NUMEROCONTABIL").isNull());
}

// An accounting line shows its account's short code and description, read again when its
// account changes; an account without a row leaves both blank.
TEST_P(ContabilLan, ALineTakesItsAccountTextsAndFollowsAChange)
{
  Novo(100);
  M->qLan->Post();
  // The same pointer is used for the second entry further down, which holds as long as M is not
  // rebuilt in between.
  TDataSet* deb = M->qLanContDeb;
  struct Caso {
    const char* conta;
    const char* reduzido;
    const char* descricao;
  };
  // The third case returns to 1.1, so an account whose texts were read before is covered as well
  // as a first reading.
  const Caso casos[] = {{"1.1", "11", "Fornecedores"}, {"2.1", "21", "Despesas"}, {"1.1", "11", "Fornecedores"}};
  deb->Append();
  Set(deb, "CODCOLCONTA", 1);
  for (const Caso& c : casos) {
    // The first round is still inserting the appended row. Later rounds find it posted and must
    // reopen it, so one single line goes through the whole list of accounts.
    if (deb->State() == dsBrowse)
      deb->Edit();
    Set(deb, "CODCONTA", c.conta);
    Set(deb, "VALOR", 100);
    deb->Post();
    EXPECT_EQ(Get(deb, "REDUZIDO").toString(), QString::fromLatin1(c.reduzido)) << c.conta;
    EXPECT_EQ(Get(deb, "DESCRICAO").toString(), QString::fromUtf8(c.descricao)) << c.conta;
  }
  deb->Edit();
  // No CCONTA row has this account. The post still goes through, and the texts of the former
  // account must not remain on the line.
  Set(deb, "CODCONTA", "9.9");
  deb->Post();
  EXPECT_TRUE(Get(deb, "REDUZIDO").toString().isEmpty());
  EXPECT_TRUE(Get(deb, "DESCRICAO").toString().isEmpty());

  // the next entry reads its accounts' texts again
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE CCONTA SET DESCRICAO = 'Fornecedores nacionais' WHERE CODCOLIGADA = 1 AND "
                                  "CODCONTA = '1.1'"),
                   {});
  M->CancelaAtualizacoes();
  Novo(100);
  M->qLan->Post();
  Linha(deb, {"CODCOLCONTA", "CODCONTA", "VALOR"}, {1, "1.1", 100});
  EXPECT_EQ(Get(deb, "DESCRICAO").toString(), "Fornecedores nacionais");
}

TEST_P(ContabilLan, LinesProposeTheBalancingValueAndKeepRunningTotals)
{
  Novo(100);
  M->qLan->Post();
  TDataSet* deb = M->qLanContDeb;
  TDataSet* cred = M->qLanContCred;
  deb->Append();
  // With no rows yet, the proposal is the full value of the entry.
  EXPECT_DOUBLE_EQ(Get(deb, "VALOR").toDouble(), 100);
  EXPECT_EQ(Get(deb, "TIPO").toInt(), 1);
  EXPECT_EQ(Get(deb, "INCOUBX").toInt(), 4);
  Set(deb, "CODCOLCONTA", 1);
  Set(deb, "CODCONTA", "1.1");
  deb->Post();
  EXPECT_EQ(Get(deb, "REDUZIDO").toString(), "11");
  EXPECT_DOUBLE_EQ(Total(M->TTotaisInclusao, "TotalDeb"), 100);
  // The difference is debits less credits: 100 - 0 here, 100 - 70 = 30 after the first credit, and
  // 100 - 100 = 0 after the second.
  EXPECT_DOUBLE_EQ(Total(M->TTotaisInclusao, "Diferenca"), 100);
  cred->Append();
  EXPECT_DOUBLE_EQ(Get(cred, "VALOR").toDouble(), 100);
  Set(cred, "CODCOLCONTA", 1);
  Set(cred, "CODCONTA", "2.1");
  Set(cred, "VALOR", 70);
  cred->Post();
  EXPECT_DOUBLE_EQ(Total(M->TTotaisInclusao, "Diferenca"), 30);
  cred->Append();
  // The second credit is offered exactly what is missing, 30, and is posted without typing a
  // value.
  EXPECT_DOUBLE_EQ(Get(cred, "VALOR").toDouble(), 30);
  Set(cred, "CODCOLCONTA", 1);
  Set(cred, "CODCONTA", "2.1");
  cred->Post();
  EXPECT_DOUBLE_EQ(Total(M->TTotaisInclusao, "TotalCred"), 100);
  EXPECT_DOUBLE_EQ(Total(M->TTotaisInclusao, "Diferenca"), 0);
  deb->Append();
  EXPECT_DOUBLE_EQ(Get(deb, "VALOR").toDouble(), 0);
  deb->Cancel();

  // managerial rows of the debit line: keys from the line, required fields named together
  deb->First();
  M->qLanRat->Append();
  EXPECT_EQ(Get(M->qLanRat, "IDLANCONT"), Get(deb, "IDLANCONT"));
  EXPECT_EQ(Get(M->qLanRat, "CODCONTA").toString(), "1.1");
  const QString erro = Erro([&] { M->qLanRat->Post(); });
  EXPECT_TRUE(erro.startsWith(QStringLiteral("O(s) campo(s) obrigatório(s) \""))) << erro.toStdString();
  // Two commas separate three names, matching the three fields filled in below. The refused row
  // stays in insert state, so those values go into the same record.
  EXPECT_EQ(erro.count(u','), 2) << erro.toStdString();
  Set(M->qLanRat, "CODCOLCONTAGER", 1);
  Set(M->qLanRat, "CODCONTAGER", "G1");
  Set(M->qLanRat, "VALOR", 100);
  M->qLanRat->Post();
  EXPECT_EQ(Get(M->qLanRat, "REDUZIDO").toString(), "RG1");

  // settlement lines count apart
  M->IncOuBxNovaLinha = 3;
  deb->Append();
  // nothing to balance yet and the side has rows: no proposal
  EXPECT_DOUBLE_EQ(Get(deb, "VALOR").toDouble(), 0);
  EXPECT_EQ(Get(deb, "INCOUBX").toInt(), 3);
  Set(deb, "CODCOLCONTA", 1);
  Set(deb, "CODCONTA", "2.1");
  Set(deb, "VALOR", 40);
  deb->Post();
  EXPECT_DOUBLE_EQ(Total(M->TTotaisInclusao, "Diferenca"), 0);
  // The settlement total holds 100 from the inclusion debit plus the new 40, while the inclusion
  // totals above leave the 40 out.
  EXPECT_DOUBLE_EQ(Total(M->TTotaisBaixa, "TotalDeb"), 140);

  // deleting the first debit line takes only its own managerial rows
  deb->First();
  M->qLanRat->SetFiltered(false);
  // Asserted because finding no rows after the delete would prove nothing if there had been none
  // before it.
  ASSERT_EQ(M->qLanRat->RecordCount(), 1);
  deb->Delete();
  // The filter is lifted once more after the delete, so that a managerial row left behind could
  // not be hidden from the count.
  M->qLanRat->SetFiltered(false);
  EXPECT_EQ(M->qLanRat->RecordCount(), 0);
  EXPECT_EQ(deb->RecordCount(), 1);
  // A side is 1 for debit or 2 for credit, and neither argument is one of these, so the call is
  // refused.
  EXPECT_EQ(Erro([&] { M->Lancamento()->NovoLancamentoContabil(3, 4); }),
            QStringLiteral("Lançamento contábil deve ser a débito ou a crédito"));
}

TEST_P(ContabilLan, SaveFailingItsApportionmentCheckWritesNothing)
{
  Param()->ObrigUsarRatDep = 1;
  Param()->CCuDefaultRat = false;
  const int id = Novo(100);
  Set(M->qLan, "TIPOCONTABILLAN", 1);
  M->qLan->Post();
  Linha(M->qLanRatCCu, {"CODCCUSTO", "VALOR"}, {"01", 100});
  Linha(M->qLanRatDep, {"CODFILIAL", "CODDEPARTAMENTO", "VALOR"}, {1, "D1", 90});
  Linha(M->qTrbLan, {"CODTRB", "VALOR", "CODRETENCAO"}, {"ISS", 5, "1708"});
  // the save of a new entry in the order of its checks, in one transaction
  const auto grava = [&] {
    TDatabase* db = DefaultConnection();
    db->StartTransaction();
    try {
      M->Lancamento()->ConsisteRateios();
      M->Lancamento()->GeraContabilizacaoInclusao();
      M->Lancamento()->ConsisteContabilizacao(4);
      M->AplicaAtualizacoes();
    } catch (...) {
      db->Rollback();
      throw;
    }
    db->Commit();
  };
  // The departments add up to 90 against an entry of 100, which stops the save at its first step.
  EXPECT_EQ(Erro(grava), QStringLiteral("O total do rateio por departamento deve ser igual ao valor do lançamento."));
  const QString onde = QStringLiteral("CODCOLIGADA = 1 AND IDLAN = %1").arg(id);
  EXPECT_TRUE(M->qLanContDeb->IsEmpty());
  for (const char* t : {"FLAN", "ZLANCONT", "FLANRAT", "FLANRATCCU", "FLANRATDEP", "FTRBLAN"})
    EXPECT_EQ(Conta(QString::fromLatin1(t), onde), 0) << t;

  // mended, the same save writes everything once
  M->qLanRatDep->Edit();
  Set(M->qLanRatDep, "VALOR", 100);
  M->qLanRatDep->Post();
  EXPECT_EQ(Erro(grava), QString());
  // ZLANCONT gets one debit and one credit; FLANRAT gets the G1 and G2 shares of account 1.1.
  for (const auto& [t, n] : {std::pair{"FLAN", 1}, std::pair{"ZLANCONT", 2}, std::pair{"FLANRAT", 2},
                             std::pair{"FLANRATCCU", 1}, std::pair{"FLANRATDEP", 1}, std::pair{"FTRBLAN", 1}})
    EXPECT_EQ(Conta(QString::fromLatin1(t), onde), n) << t;
}

// The TEST_P bodies above need this instantiation to receive a parameter to run with.
QX_INSTANTIATE_DB_TEST(ContabilLan);
