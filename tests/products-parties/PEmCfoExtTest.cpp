#include "PEmCfoExt.h"
#include "CfoFixture.h"
#include "Main.h"
#include "QXSMDI.h"
#include "db/TDatabase.h"

namespace {

using CfoExtDb = CfoFixture<TdmCFOExt>;

// A new customer with its defaults reaches the database only at the save, in one
// transaction: a failing default leaves no row and every cached change, and the save after
// the correction writes each row once.
TEST_P(CfoExtDb, TheSaveWritesTheRowAndItsDefaultsOnceOrNothing)
{
  // a stale defaults row that the new customer's defaults run into
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO) VALUES (1, 1, 'NOV01')");
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("NOV01");
  c->FieldByName("CGCCFO")->SetAsString("11.222.333/0001-81");
  TDataSet* d = Dm->CfoDef;
  d->Append();
  d->FieldByName("PERCENTUALDESC")->SetAsFloat(5);
  d->Post();
  c->Post();
  EXPECT_EQ(Contagem("FCFO", "NOV01"), 0);
  {
    qxui::Script s;
    EXPECT_FALSE(Erro([&] { Dm->GravaCliFor(); }).isEmpty());
  }
  EXPECT_EQ(Contagem("FCFO", "NOV01"), 0);
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(c->State(), dsEdit);
  EXPECT_TRUE(d->UpdatesPending());
  EXPECT_EQ(Par()->UltimoCli, "");

  Exec("DELETE FROM FCFODEF WHERE CODCFO = 'NOV01'");
  Dm->GravaCliFor();
  EXPECT_EQ(Contagem("FCFO", "NOV01"), 1);
  EXPECT_EQ(Valor("SELECT PERCENTUALDESC FROM FCFODEF WHERE CODCOLIGADA = 1 AND CODCOLCFO = 1 AND CODCFO = 'NOV01'")
                .toDouble(),
            5.0);
  EXPECT_FALSE(c->UpdatesPending());
  EXPECT_FALSE(d->UpdatesPending());
  EXPECT_EQ(Par()->UltimoCli, "NOV01");

  // a change of the defaults alone is saved with the row
  d->Edit();
  EXPECT_EQ(c->State(), dsEdit);
  d->FieldByName("PERCENTUALDESC")->SetAsFloat(7);
  d->Post();
  EXPECT_EQ(Valor("SELECT PERCENTUALDESC FROM FCFODEF WHERE CODCFO = 'NOV01'").toDouble(), 5.0);
  Dm->GravaCliFor();
  EXPECT_EQ(Valor("SELECT PERCENTUALDESC FROM FCFODEF WHERE CODCFO = 'NOV01'").toDouble(), 7.0);
}

// A code changed after the details were entered: they are stored with the new code.
TEST_P(CfoExtDb, DetailsTakeTheCodeChangedBeforeTheSave)
{
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("COD01");
  Dm->CfoDef->Append();
  Dm->CfoDef->FieldByName("PERCENTUALDESC")->SetAsFloat(2);
  Dm->CfoDef->Post();
  Dm->CliForPT->Open();
  Dm->CliForPT->Append();
  Dm->CliForPT->FieldByName("CODPOSTAL")->SetAsString("1000-001");
  Dm->CliForPT->Post();
  c->FieldByName("CODCFO")->SetAsString("COD02");
  c->Post();
  Dm->GravaCliFor();
  EXPECT_EQ(Contagem("FCFO", "COD02"), 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FCFODEF WHERE CODCOLCFO = 1 AND CODCFO = 'COD02'").toInt(), 1);
  EXPECT_EQ(Valor("SELECT CODPOSTAL FROM FCFOPT WHERE CODCOLIGADA = 1 AND CODCFO = 'COD02'").toString(), "1000-001");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FCFODEF WHERE CODCFO = 'COD01'").toInt() +
                Valor("SELECT COUNT(*) FROM FCFOPT WHERE CODCFO = 'COD01'").toInt(),
            0);
}

// The taxpayer number a parameter requires, for a company and for a person, blank or
// posted without one; a foreign row and a company with its CEI pass; the INSS number of
// a self-employed person is checked.
TEST_P(CfoExtDb, RequiredTaxpayerNumbersAndTheInssNumber)
{
  const QString cnpj = QStringLiteral("O CNPJ deve ser preenchido (Parâmetro \"CNPJ Obrigatório\" selecionado).");
  const QString cpf = QStringLiteral("O CPF deve ser preenchido. O parâmetro \"CPF Obrigatório\" está habilitado.");
  struct Caso {
    const char* Codigo;
    const char* Pessoa;
    int CgcObrigatorio;
    bool CpfObrigatorio;
    const char* Pais;
    const char* Cei;
    const char* Nit;
    QString Erro;
  } casos[] = {
      {"OBR01", "J", 1, false, "", "", "", cnpj},
      {"OBR02", "J", 2, false, "", "", "", cnpj},
      {"OBR03", "J", 2, false, "", "123456789010", "", {}},
      {"OBR04", "J", 0, true, "", "", "", {}},
      {"OBR05", "F", 0, true, "", "", "", cpf},
      {"OBR06", "F", 1, false, "", "", "", {}},
      {"OBR07", "J", 1, true, "URUGUAI", "", "", {}},
      {"OBR08", "F", 0, false, "", "", "12345678901", QStringLiteral("Número do contribuinte inválido.")},
      {"OBR09", "F", 0, false, "", "", "12345678919", {}},
  };
  Par()->PermiteCEIParaCLiFor = true;
  TDataSet* c = Dm->CliFor;
  c->Open();
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.Codigo);
    Par()->CGCObrigatorio = k.CgcObrigatorio;
    Par()->CPFObrigatorio = k.CpfObrigatorio;
    Novo(k.Codigo);
    c->FieldByName("PESSOAFISOUJUR")->SetAsString(k.Pessoa);
    c->FieldByName("PAIS")->SetAsString(k.Pais);
    c->FieldByName("CEI")->SetAsString(k.Cei);
    c->FieldByName("CIAUTONOMO")->SetAsString(k.Nit);
    EXPECT_EQ(Erro([&] { c->Post(); }), k.Erro);
    if (k.Erro.isEmpty()) {
      Dm->GravaCliFor();
      continue;
    }
    // a number typed and erased meets the same rule (the CEI alone does not count there)
    const bool exigeEmBranco = k.Erro == cnpj ? k.CgcObrigatorio == 1 : k.Erro == cpf;
    c->FieldByName("CGCCFO")->SetAsString("529.982.247-25");
    EXPECT_EQ(Erro([&] { c->FieldByName("CGCCFO")->SetAsString(""); }), exigeEmBranco ? k.Erro : QString());
    c->Cancel();
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FCFO WHERE CODCFO LIKE 'OBR%'").toInt(), 5);
}

// A customer of the defaults needs the collection bank and portfolio when the
// parameters ask for them, a supplier does not; a discount above 100 is refused.
TEST_P(CfoExtDb, TheDefaultsAreChecked)
{
  Par()->UsarCNAB = true;
  Par()->BancoCarteiraObrig = true;
  struct Caso {
    int PagRec;
    const char* Banco;
    const char* Carteira;
    double Desconto;
    QString Erro;
  } casos[] = {
      {1, "", "", 0, QStringLiteral("O campo Banco Cobrança é obrigatório.")},
      {3, "001", "", 0, QStringLiteral("O campo Carteira é obrigatório.")},
      {2, "", "", 0, {}},
      {1, "001", "17", 100, {}},
      {2, "", "", 100.5, QStringLiteral("Valor inválido.")},
  };
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("DEF01");
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.PagRec);
    c->FieldByName("PAGREC")->SetAsInteger(k.PagRec);
    Dm->CfoDef->Append();
    Dm->CfoDef->FieldByName("CODBANCOCOBRANCA")->SetAsString(k.Banco);
    Dm->CfoDef->FieldByName("CNABCARTEIRA")->SetAsString(k.Carteira);
    Dm->CfoDef->FieldByName("PERCENTUALDESC")->SetAsFloat(k.Desconto);
    EXPECT_EQ(Erro([&] { Dm->CfoDef->Post(); }), k.Erro);
    Dm->CfoDef->Cancel();
    Dm->CfoDef->CancelUpdates();
  }
  c->Cancel();
}

// From customer and supplier to customer: refused while payable entries exist (PAGREC
// shows 3 again); otherwise the question decides.
TEST_P(CfoExtDb, AChangeOfKindIsRefusedByEntriesOrByTheAnswer)
{
  if (!ExisteTabela(Db, QStringLiteral("FLAN")))
    Exec(
        "CREATE TABLE FLAN (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, PAGREC SMALLINT, CODCOLCFO "
        "SMALLINT, CODCFO VARCHAR(25), PRIMARY KEY (CODCOLIGADA, IDLAN))");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'PGR01', 'Com lançamento', 3)");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'PGR02', 'Sem lançamento', 3)");
  Exec("INSERT INTO FLAN (CODCOLIGADA, IDLAN, PAGREC, CODCOLCFO, CODCFO) VALUES (1, 1, 2, 1, 'PGR01')");
  QStringList perguntas;
  int resposta = mrNo;
  Dm->OnPergunta = [&](QObject*, QVariant& R) {
    perguntas << R.toString();
    R = resposta;
  };
  TDataSet* c = Dm->CliFor;
  c->Open();
  ASSERT_TRUE(c->Locate("CODCFO", "PGR01"));
  c->Edit();
  c->FieldByName("PAGREC")->SetAsInteger(1);
  EXPECT_EQ(Erro([&] { Dm->AlteraPagRec(); }),
            "A definição do Cliente/Fornecedor não pode ser alterada, pois já existem lançamentos A Pagar cadastrados "
            "para esse Cliente/Fornecedor.");
  EXPECT_EQ(c->FieldByName("PAGREC")->AsInteger(), 3);
  c->Cancel();

  ASSERT_TRUE(c->Locate("CODCFO", "PGR02"));
  c->Edit();
  c->FieldByName("PAGREC")->SetAsInteger(1);
  Dm->AlteraPagRec();
  EXPECT_EQ(c->FieldByName("PAGREC")->AsInteger(), 3);
  resposta = mrYes;
  c->FieldByName("PAGREC")->SetAsInteger(1);
  Dm->AlteraPagRec();
  EXPECT_EQ(c->FieldByName("PAGREC")->AsInteger(), 1);
  ASSERT_EQ(perguntas.size(), 2);
  EXPECT_TRUE(perguntas[0].contains("alterado para CLIENTE. Os dados da  \\rcontabilidade de Fornecedor"));
  Dm->GravaCliFor();
  EXPECT_EQ(Valor("SELECT PAGREC FROM FCFO WHERE CODCFO = 'PGR02'").toInt(), 1);
}

// The main address copied into the payment and the delivery address, a street with its
// kind cut to leave room for the kind's text.
TEST_P(CfoExtDb, TheMainAddressIsCopied)
{
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("END01");
  const QString rua = QString(100, u'R');
  c->FieldByName("RUA")->SetAsString(rua);
  c->FieldByName("TIPORUA")->SetAsInteger(1);
  c->FieldByName("BAIRRO")->SetAsString("Centro");
  c->FieldByName("COMPLEMENTO")->SetAsString("Galpão 2");
  c->FieldByName("CODETD")->SetAsString("ES");
  c->FieldByName("CIDADE")->SetAsString("Cachoeiro");
  c->FieldByName("CAIXAPOSTAL")->SetAsString("123");
  Dm->CopiaEndereco("Rua", "");
  for (const char* s : {"PGTO", "ENTREGA"}) {
    SCOPED_TRACE(s);
    const QString x = QString::fromLatin1(s);
    EXPECT_EQ(c->FieldByName("RUA" + x)->AsString(), rua.left(96));
    EXPECT_EQ(c->FieldByName("TIPORUA" + x)->AsInteger(), 1);
    EXPECT_EQ(c->FieldByName("BAIRRO" + x)->AsString(), "Centro");
    EXPECT_EQ(c->FieldByName("CODETD" + x)->AsString(), "ES");
    EXPECT_EQ(c->FieldByName("CIDADE" + x)->AsString(), "Cachoeiro");
  }
  EXPECT_EQ(Texto("COMPLEMENTOPGTO"), "Galpão 2");
  EXPECT_EQ(Texto("COMPLEMENTREGA"), "Galpão 2");
  EXPECT_EQ(Texto("CAIXAPOSTALPAGAMENTO"), "123");
  EXPECT_EQ(Texto("CAIXAPOSTALENTREGA"), "123");
  c->Cancel();
}

// A deletion is saved at once with the dependent rows; one that a movement names fails,
// and the customer/supplier stays, in the database and in the list, with its details.
TEST_P(CfoExtDb, ADeletionIsSavedWithTheDependentRowsOrNotAtAll)
{
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '1.001.01', 'Serraria', '1')");
  int id = 0;
  for (const char* codigo : {"EXC01", "EXC02"}) {
    Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, :1, 'Pedreira', 3)", {codigo});
    Exec("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, :1, 1, 'Ana')", {codigo});
    Exec(
        "INSERT INTO FCFORATCCU (CODCOLIGADA, IDCFORATCCU, CODCFO, CODCOLCFO, CODCCUSTO, PERCENTUAL) "
        "VALUES (1, :1, :2, 1, '1.001.01', 100)",
        {++id, codigo});
    Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO) VALUES (1, 1, :1)", {codigo});
    Exec(
        "INSERT INTO ZCFOANEXOS (CODCOLIGADA, CODCFO, CODCOLCFO, NOMEARQUIVO, TAMANHO) VALUES (1, :1, 1, "
        "'contrato.pdf', 0)",
        {codigo});
  }
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODCOLCFO, CODCFO) VALUES (1, 1, 1, 'EXC02')");
  const auto linhas = [this](const char* Codigo) {
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(Contagem("FCFO", Codigo))
        .arg(Contagem("FCFOCONTATO", Codigo))
        .arg(Valor("SELECT COUNT(*) FROM FCFORATCCU WHERE CODCFO = :1", {Codigo}).toInt())
        .arg(Valor("SELECT COUNT(*) FROM FCFODEF WHERE CODCFO = :1", {Codigo}).toInt())
        .arg(Valor("SELECT COUNT(*) FROM ZCFOANEXOS WHERE CODCFO = :1", {Codigo}).toInt());
  };
  TDataSet* c = Dm->CliFor;
  c->Open();
  ASSERT_TRUE(c->Locate("CODCFO", "EXC01"));
  c->Delete();
  EXPECT_EQ(linhas("EXC01"), "0,0,0,0,0");
  ASSERT_TRUE(c->Locate("CODCFO", "EXC02"));
  {
    // no message waits while the transaction is open: the error reaches the caller
    qxui::Script s;
    EXPECT_TRUE(Erro([&] { c->Delete(); }).contains("FKTMOV_FCFO"));
  }
  EXPECT_EQ(linhas("EXC02"), "1,1,1,1,1");
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_TRUE(c->Locate("CODCFO", "EXC02"));
  EXPECT_FALSE(c->UpdatesPending());
}

// The main window's service after a company selection prepares the module for the
// company: shared rows are listed only when the parameters accept them.
TEST_P(CfoExtDb, TheCompanySelectionPreparesTheModule)
{
  struct TRegistro {
    TRegistro() { RegistraCliFor(); }
    ~TRegistro()
    {
      UnregisterModuleService(ServicoModulo::AtualizaConsultaCFOExt);
      UnregisterModuleCreator(QStringLiteral("TdmCFOExt"));
    }
  } registro;
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (0, 'GLB01', 'Global', 1)");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'LOC01', 'Local', 1)");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (2, 'OUT01', 'Outra', 1)");
  for (bool global : {false, true}) {
    SCOPED_TRACE(global);
    Par()->AceitaCfoGlobal = global;
    CallModuleService(ServicoModulo::AtualizaConsultaCFOExt, {1});
    TDataSet* c = Dm->CliFor;
    c->Open();
    QStringList codigos;
    for (c->First(); !c->Eof(); c->Next())
      codigos << c->FieldByName("CODCFO")->AsString();
    codigos.sort();
    EXPECT_EQ(codigos, global ? QStringList({"GLB01", "LOC01"}) : QStringList({"LOC01"}));
  }
}

// The optional fields follow the financial parameters; the state and the person kind of
// a withholding-tax revenue code are checked on request.
TEST_P(CfoExtDb, OptionalFieldsStateAndRevenueCode)
{
  Par()->UsarAlfaCliFor2 = true;
  Par()->NomeAlfaCliFor2 = QStringLiteral("Pedreira de origem");
  Par()->UsarTabOp1 = true;
  Par()->NomeTabOp1 = QStringLiteral("Região");
  TDataSet* c = Dm->CliFor;
  c->Open();
  Dm->ConfiguraCampos();
  // kept when the query opens again
  c->Close();
  c->Open();
  EXPECT_FALSE(c->FieldByName("CAMPOALFAOP1")->Visible);
  EXPECT_TRUE(c->FieldByName("CAMPOALFAOP2")->Visible);
  EXPECT_EQ(c->FieldByName("CAMPOALFAOP2")->DisplayName(), "Pedreira de origem");
  EXPECT_TRUE(Dm->CfoDef->FieldByName("CODTB1PCN")->Visible);
  EXPECT_EQ(Dm->CfoDef->FieldByName("CODTB1PCN")->DisplayName(), "Região");
  EXPECT_FALSE(Dm->CfoDef->FieldByName("CODTB2PCN")->Visible);

  Novo("EST01");
  Par()->EstadoObrig = true;
  EXPECT_EQ(Erro([&] { Dm->ConsisteEstado(); }), "O campo Estado é obrigatório.");
  c->FieldByName("CODETD")->SetAsString("ES");
  Dm->ConsisteEstado();

  Exec("INSERT INTO FIRRF (CODRECEITA, DESCRICAO, PESSOAFISOUJUR) VALUES ('1708', 'Serviços PJ', 'J')");
  Exec("INSERT INTO FIRRF (CODRECEITA, DESCRICAO, PESSOAFISOUJUR) VALUES ('0588', 'Trabalho', 'A')");
  const QString mensagem = QStringLiteral(
      "A categoria de Cliente/Fornecedor selecionada não esta coerente com o Código da Receita (IRRF) informado.");
  struct Caso {
    const char* Pessoa;
    const char* Receita;
    bool Aceita;
  } casos[] = {{"J", "1708", true}, {"F", "1708", false}, {"F", "0588", true}, {"J", "9999", false}, {"F", "", true}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.Pessoa) + k.Receita);
    c->FieldByName("PESSOAFISOUJUR")->SetAsString(k.Pessoa);
    EXPECT_EQ(Erro([&] { Dm->ConsisteCodReceita(c, k.Receita); }), k.Aceita ? QString() : mensagem);
  }
  c->Cancel();
}

QX_INSTANTIATE_DB_TEST(CfoExtDb);

}  // namespace
