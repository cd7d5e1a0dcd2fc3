/*
 * Exercises the detail datasets that hang off the customer/supplier row of TdmCFOExt against a
 * database. The usual path is to open CliFor, place it on a row or start one with Novo, and enter
 * details that Post only caches, until GravaCliFor writes the customer and its details together.
 * Results are read back with plain SQL through Exec's counterparts Valor and Contagem, so a value
 * that is merely cached cannot pass for a stored one. State and UpdatesPending show what the
 * module still holds. Parameters in Par() and rows inserted by Exec have to be in place before the
 * dataset step that depends on them.
 */
#include "NovoCampoCompl.h"
#include "PEmCfoExt.h"
#include "CfoFixture.h"
#include "PLuCampoComplCalc.h"
#include "QXSApplication.h"
#include "QXSMidas.h"
#include "QXSPermission.h"
#include "db/TDatabase.h"

namespace {

using CfoDetalhesDb = CfoFixture<TdmCFOExt>;

// The contacts, payment data, tributes and state registrations of a new customer reach the
// database with it at the save: a failing registration leaves no row and every cached
// change, and the save after the correction writes each row once.
TEST_P(CfoDetalhesDb, DetailsAreSavedWithTheRowOnceOrNothing)
{
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, ALIQUOTA) VALUES (1, 'IRRF', 'Imposto de renda', 1.5)");
  // another customer to scroll to
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'ANT01', 'Anterior', 1)");
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("DET01");
  c->FieldByName("NOME")->SetAsString("Mármores Detalhe Ltda");
  c->FieldByName("CGCCFO")->SetAsString("11.222.333/0001-81");
  for (TQXSQuery* q : {Dm->Contato, Dm->DadosPgto, Dm->qTrbCfo, Dm->qInscST})
    q->Open();
  Dm->CfoDef->Append();
  Dm->CfoDef->FieldByName("PERCENTUALDESC")->SetAsFloat(3);
  Dm->CfoDef->Post();
  for (const char* nome : {"Ana Souza", "Beto Lima"}) {
    Dm->Contato->Append();
    Dm->Contato->FieldByName("NOME")->SetAsString(nome);
    Dm->Contato->Post();
  }
  Dm->DadosPgto->Append();
  // The payee defaults come from the customer row, which is itself still unsaved, so NOME and
  // CGCCFO have to be filled before this Append.
  EXPECT_EQ(Dm->DadosPgto->FieldByName("FAVORECIDO")->AsString(), "Mármores Detalhe Ltda");
  EXPECT_EQ(Dm->DadosPgto->FieldByName("CGCFAVORECIDO")->AsString(), "11.222.333/0001-81");
  // TIPODOC follows the payment form as soon as the field changes, before any Post: "T" locks it
  // and "D" opens it again. The row is then posted with "D".
  Dm->DadosPgto->FieldByName("FORMAPAGAMENTO")->SetAsString("T");
  EXPECT_TRUE(Dm->DadosPgto->FieldByName("TIPODOC")->ReadOnly);
  Dm->DadosPgto->FieldByName("FORMAPAGAMENTO")->SetAsString("D");
  EXPECT_FALSE(Dm->DadosPgto->FieldByName("TIPODOC")->ReadOnly);
  Dm->DadosPgto->Post();
  Dm->qTrbCfo->Append();
  Dm->qTrbCfo->FieldByName("CODTRB")->SetAsString("IRRF");
  Dm->qTrbCfo->Post();
  Dm->qInscST->Append();
  // No state has the code XX. The cached Post accepts it, and only the insert at the save breaks
  // the foreign key to GETD, which gives a failure in the middle of writing several tables.
  Dm->qInscST->FieldByName("CODETD")->SetAsString("XX");
  Dm->qInscST->FieldByName("INSCRESTADUALST")->SetAsString("123");
  Dm->qInscST->Post();
  c->Post();

  {
    qxui::Script s;
    EXPECT_TRUE(Erro([&] { Dm->GravaCliFor(); }).contains("FKFCFOINSCST_GETD"));
  }
  // The failed save has to close its own transaction. Rows written before the registration failed
  // must be rolled back with it, hence the zero counts below.
  EXPECT_FALSE(Db->InTransaction());
  for (const char* t : {"FCFO", "FCFOCONTATO", "FDADOSPGTO", "FCFOINSCST"})
    EXPECT_EQ(Contagem(t, "DET01"), 0) << t;
  // Both tables are counted whole, as nothing else in this test adds rows to them. Counts cannot
  // be negative, so a sum of 0 means that both are empty.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTRBCFO").toInt() + Valor("SELECT COUNT(*) FROM FCFODEF").toInt(), 0);
  for (TQXSQuery* q : {Dm->Contato, Dm->DadosPgto, Dm->qTrbCfo, Dm->qInscST, Dm->CfoDef})
    EXPECT_TRUE(q->UpdatesPending()) << q->objectName().toStdString();

  // Only the wrong state is corrected. The contacts, payment data, tribute and defaults are not
  // entered again, so the second save has to take them from the caches kept after the failure.
  Dm->qInscST->Edit();
  Dm->qInscST->FieldByName("CODETD")->SetAsString("SP");
  Dm->qInscST->Post();
  Dm->GravaCliFor();
  // The text is count, lowest and highest number: "2:1:2" means two contacts numbered 1 and 2,
  // with no numbers used up by the failed save.
  EXPECT_EQ(Valor("SELECT COUNT(*) || ':' || MIN(IDCONTATO) || ':' || MAX(IDCONTATO) FROM FCFOCONTATO WHERE "
                  "CODCOLIGADA = 1 AND CODCFO = 'DET01'")
                .toString(),
            "2:1:2");
  EXPECT_EQ(Valor("SELECT IDPGTO FROM FDADOSPGTO WHERE CODCOLIGADA = 1 AND CODCFO = 'DET01'").toInt(), 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM FTRBCFO WHERE CODCOLIGADA = 1 AND CODCOLCFO = 1 AND CODCFO = 'DET01'").toInt(),
            1);
  EXPECT_EQ(Valor("SELECT INSCRESTADUALST FROM FCFOINSCST WHERE CODCFO = 'DET01' AND CODETD = 'SP'").toString(), "123");
  EXPECT_EQ(Contagem("FCFO", "DET01"), 1);
  for (TQXSQuery* q : {Dm->Contato, Dm->DadosPgto, Dm->qTrbCfo, Dm->qInscST, Dm->CfoDef})
    EXPECT_FALSE(q->UpdatesPending()) << q->objectName().toStdString();

  // a contact added later takes the number above the highest stored one; a detail change
  // alone is saved with the row
  Exec("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'DET01', 7, 'Caio Reis')");
  ASSERT_TRUE(c->Locate("CODCFO", "ANT01"));
  ASSERT_TRUE(c->Locate("CODCFO", "DET01"));
  Dm->Contato->Append();
  // A contact that is only begun leaves the customer in browse; posting it is what puts the
  // customer into edit.
  EXPECT_EQ(c->State(), dsBrowse);
  Dm->Contato->FieldByName("NOME")->SetAsString("Davi Melo");
  Dm->Contato->Post();
  EXPECT_EQ(c->State(), dsEdit);
  // Contacts 1, 2 and 7 are stored, so the next number is 7 + 1 = 8. Counting the rows would give
  // 4, and continuing from the module's own last number would give 3.
  EXPECT_EQ(Dm->Contato->FieldByName("IDCONTATO")->AsInteger(), 8);
  Dm->GravaCliFor();
  EXPECT_EQ(Valor("SELECT NOME FROM FCFOCONTATO WHERE CODCFO = 'DET01' AND IDCONTATO = 8").toString(), "Davi Melo");
}

// Contacts refused: one word, a repeated name (unless the parameter allows it), one made by
// another application; payment data with an invalid payee number.
TEST_P(CfoDetalhesDb, ContactsAndPaymentDataAreChecked)
{
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'CHK01', 'Pedreira', 1)");
  // This one row serves two checks: its name is the duplicate in the loop, and its CODAPLIC makes
  // it a contact that may be neither changed nor deleted here.
  Exec(
      "INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, CODAPLIC) VALUES (1, 'CHK01', 1, 'Ana Souza', "
      "'Z')");
  TDataSet* c = Dm->CliFor;
  c->Open();
  ASSERT_TRUE(c->Locate("CODCFO", "CHK01"));
  Dm->Contato->Open();
  Dm->DadosPgto->Open();
  struct TCaso {
    const char* Nome;
    bool Permite;
    const char* Erro;
  };
  // The same repeated name appears twice, so only the parameter separates refusal from acceptance.
  // An empty message means that Post goes through.
  const TCaso casos[] = {
      {"Ana", false, "É necessário se cadastrar um sobrenome para o contato."},
      {"Ana Souza", false, "O contato \"Ana Souza\" já está cadastrado."},
      {"Ana Souza", true, ""},
  };
  for (const TCaso& k : casos) {
    Par()->PermitirNomeContatoIgual = k.Permite;
    Dm->Contato->Append();
    Dm->Contato->FieldByName("NOME")->SetAsString(k.Nome);
    EXPECT_EQ(Erro([&] { Dm->Contato->Post(); }), k.Erro) << k.Nome;
    // A refused Post leaves the contact in insert, and it must be cancelled before the next
    // Append. The accepted third case is no longer in insert and stays cached.
    if (Dm->Contato->State() == dsInsert)
      Dm->Contato->Cancel();
  }
  // Two contacts are now called Ana Souza, so the stored one is found by its number.
  ASSERT_TRUE(Dm->Contato->Locate("IDCONTATO", 1));
  const QString outro = "Contatos incluídos por outros aplicativos não podem ser alterados.";
  Dm->Contato->Edit();
  Dm->Contato->FieldByName("FUNCAO")->SetAsString("Compras");
  EXPECT_EQ(Erro([&] { Dm->Contato->Post(); }), outro);
  Dm->Contato->Cancel();
  EXPECT_EQ(Erro([&] { Dm->Contato->Delete(); }), outro);

  Dm->DadosPgto->Append();
  Dm->DadosPgto->FieldByName("CGCFAVORECIDO")->SetAsString("123");
  // Assigning the short number raises nothing; the check belongs to Post.
  EXPECT_EQ(Erro([&] { Dm->DadosPgto->Post(); }), "Valor inválido de CNPJ");
  Dm->DadosPgto->Cancel();
  // Cancelling the customer also drops the duplicate contact accepted in the loop, which is why
  // only the original one is counted below.
  c->Cancel();
  EXPECT_EQ(Contagem("FCFOCONTATO", "CHK01"), 1);
  EXPECT_EQ(Contagem("FDADOSPGTO", "CHK01"), 0);
}

// A code changed after the details were entered: every detail is stored with the new code.
// A contact deleted and then the customer's edit cancelled: the contact stays.
TEST_P(CfoDetalhesDb, DetailsTakeTheNewCodeAndACancelKeepsThem)
{
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, ALIQUOTA) VALUES (1, 'INSS', 'Previdência', 11)");
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("NCD01");
  for (TQXSQuery* q : {Dm->Contato, Dm->DadosPgto, Dm->qTrbCfo, Dm->qInscST})
    q->Open();
  Dm->Contato->Append();
  Dm->Contato->FieldByName("NOME")->SetAsString("Ana Souza");
  Dm->Contato->Post();
  Dm->DadosPgto->Append();
  // Posted without any field typed: the defaults of a new payment row are enough.
  Dm->DadosPgto->Post();
  Dm->qTrbCfo->Append();
  Dm->qTrbCfo->FieldByName("CODTRB")->SetAsString("INSS");
  Dm->qTrbCfo->Post();
  Dm->qInscST->Append();
  Dm->qInscST->FieldByName("CODETD")->SetAsString("SP");
  Dm->qInscST->Post();
  // The details are already posted under NCD01 at this point, so the cached rows have to follow
  // the key before they are written.
  c->FieldByName("CODCFO")->SetAsString("NCD02");
  c->Post();
  Dm->GravaCliFor();
  // Gives the stored rows of a code in the order contacts, payment data, tributes, registrations;
  // "0,0,0,0" for the old code shows that nothing was left behind.
  const auto linhas = [this](const char* Codigo) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(Contagem("FCFOCONTATO", Codigo))
        .arg(Contagem("FDADOSPGTO", Codigo))
        .arg(Valor("SELECT COUNT(*) FROM FTRBCFO WHERE CODCOLCFO = 1 AND CODCFO = :1", {Codigo}).toInt())
        .arg(Contagem("FCFOINSCST", Codigo));
  };
  EXPECT_EQ(linhas("NCD02"), "1,1,1,1");
  EXPECT_EQ(linhas("NCD01"), "0,0,0,0");

  ASSERT_TRUE(c->Locate("CODCFO", "NCD02"));
  ASSERT_FALSE(Dm->Contato->IsEmpty());
  Dm->Contato->Delete();
  EXPECT_EQ(c->State(), dsEdit);
  c->Cancel();
  EXPECT_FALSE(Dm->Contato->UpdatesPending());
  EXPECT_EQ(Dm->Contato->RecordCount(), 1);
  // Saving after the cancel shows that the dropped deletion does not reach the database later.
  Dm->GravaCliFor();
  EXPECT_EQ(linhas("NCD02"), "1,1,1,1");
}

// The Portuguese data of a contact are saved with it, each contact sees its own, and they
// are deleted with the contact.
TEST_P(CfoDetalhesDb, PortugueseDataOfContacts)
{
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("PTC01");
  Dm->Contato->Open();
  Dm->ContatoPT->Open();
  for (const char* nome : {"Ana Souza", "Beto Lima"}) {
    Dm->Contato->Append();
    Dm->Contato->FieldByName("NOME")->SetAsString(nome);
    // The Portuguese row is begun while its contact is still in insert and is never posted here;
    // posting the contact has to take it along.
    Dm->ContatoPT->Append();
    // Ana gets 1000-001 and Beto 2000-002, so data attached to the wrong contact would show.
    Dm->ContatoPT->FieldByName("CODPOSTAL")->SetAsString(nome[0] == 'A' ? "1000-001" : "2000-002");
    Dm->Contato->Post();
  }
  c->Post();
  Dm->GravaCliFor();
  EXPECT_EQ(Valor("SELECT CODPOSTAL FROM FCFOCONTATOPT WHERE CODCOLIGADA = 1 AND CODCFO = 'PTC01' AND IDCONTATO = 1")
                .toString(),
            "1000-001");
  ASSERT_TRUE(Dm->Contato->Locate("IDCONTATO", 2));
  EXPECT_EQ(Dm->ContatoPT->RecordCount(), 1);
  EXPECT_EQ(Dm->ContatoPT->FieldByName("CODPOSTAL")->AsString(), "2000-002");
  Dm->Contato->Delete();
  Dm->GravaCliFor();
  EXPECT_EQ(Contagem("FCFOCONTATO", "PTC01"), 1);
  EXPECT_EQ(Valor("SELECT IDCONTATO FROM FCFOCONTATOPT WHERE CODCFO = 'PTC01'").toInt(), 1);
}

// The payment forms and account kinds offered for payment data; a state registration shows
// the state's name; a contact's postal code is formatted for Brazil only; tribute rates
// show the money decimals of the parameters.
TEST_P(CfoDetalhesDb, ListsNamesPostalCodesAndDecimalsOfTheDetails)
{
  // Joins the codes in dataset order, so the comparisons fix the order of the lists as well as
  // their content.
  const auto codigos = [](TDataSet* T) {
    QStringList r;
    T->Open();
    for (T->First(); !T->Eof(); T->Next())
      r << T->FieldByName("Codigo")->AsString();
    return r.join(u',');
  };
  EXPECT_EQ(codigos(Dm->wtFormaPag), "D,T,C,I,N,P,R,X,Y,Z,A,G,E");
  EXPECT_EQ(codigos(Dm->wtTipoConta), "1,2,3,11,12,13");
  ASSERT_TRUE(Dm->wtFormaPag->Locate("Codigo", "I"));
  EXPECT_EQ(Dm->wtFormaPag->FieldByName("Descricao")->AsString(), "Título de Cobrança (Boleto)");
  ASSERT_TRUE(Dm->wtTipoConta->Locate("Codigo", "13"));
  EXPECT_EQ(Dm->wtTipoConta->FieldByName("Descricao")->AsString(), "Conta Depósito Judicial/Em Consignação Conjunta");

  Par()->NumCasasDecimais = 3;
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, ALIQUOTA) VALUES (1, 'IRRF', 'Imposto de renda', 1.5)");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'LST01', 'Pedreira', 1)");
  Exec("INSERT INTO FTRBCFO (CODCOLIGADA, CODCFO, CODTRB, CODCOLCFO) VALUES (1, 'LST01', 'IRRF', 1)");
  Exec("INSERT INTO FCFOINSCST (CODCOLIGADA, CODCFO, CODETD, INSCRESTADUALST) VALUES (1, 'LST01', 'SP', '123')");
  TDataSet* c = Dm->CliFor;
  c->Open();
  ASSERT_TRUE(c->Locate("CODCFO", "LST01"));
  Dm->qTrbCfo->Open();
  // The FTRBCFO row was inserted without a rate, so the 1.5 comes from DTRIBUTO; three decimals
  // and a decimal comma make it "1,500".
  EXPECT_EQ(Dm->qTrbCfo->FieldByName("ALIQUOTA")->DisplayText(), "1,500");
  Dm->qInscST->Open();
  const QString estado = Valor("SELECT NOME FROM GETD WHERE CODETD = 'SP'").toString();
  // Without this check, a missing state name would let two empty texts compare as equal.
  ASSERT_FALSE(estado.isEmpty());
  EXPECT_EQ(Dm->qInscST->FieldByName("ESTADO")->AsString(), estado);

  struct TCaso {
    const char* Pais;
    const char* Digitado;
    const char* Gravado;
  } casos[] = {
      {"", "29300100", "29300-100"},
      {"Brasil", "29300100", "29300-100"},
      {"", "AB123456", "AB123456"},
      {"PORTUGAL", "1000001", "1000001"},
      {"", "", ""},
  };
  Dm->Contato->Open();
  Dm->Contato->Append();
  for (const TCaso& k : casos) {
    SCOPED_TRACE(std::string(k.Pais) + " " + k.Digitado);
    // The country goes in first, because the postal code is formatted by it at the moment the text
    // is entered.
    Dm->Contato->FieldByName("PAIS")->SetAsString(k.Pais);
    Dm->Contato->FieldByName("CEP")->SetText(k.Digitado);
    EXPECT_EQ(Dm->Contato->FieldByName("CEP")->AsString(), k.Gravado);
  }
  Dm->Contato->Cancel();
}

// An installed calculator fills the contacts' calculated complementary fields from
// their stored rows; without one they stay empty.
TEST_P(CfoDetalhesDb, ComputedComplementaryFieldsOfContacts)
{
  NovoCampoCompl(QStringLiteral("F"), QStringLiteral("FCFOCONTATOCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO"), QStringLiteral("IDCONTATO")},
                 QStringLiteral("COR"), QStringLiteral("Cor preferida"), tcAlfanumerico, 10);
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'CPL01', 'Pedreira', 1)");
  Exec("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'CPL01', 1, 'Ana Souza')");
  Exec("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'CPL01', 2, 'Beto Lima')");
  // Only contact 2 gets a complementary row, which leaves contact 1 as the empty case.
  Exec("INSERT INTO FCFOCONTATOCOMPL (CODCOLIGADA, CODCFO, IDCONTATO, COR) VALUES (1, 'CPL01', 2, 'VERDE')");
  // The application's permission object is shared state. It is replaced by one that grants every
  // field only while the calculator is constructed, then put back.
  const std::shared_ptr<IPermission> permissao = QXSApplication()->Permission;
  auto local = std::make_shared<TLocalPermission>();
  local->NotifySession(QStringLiteral("ANA"), QStringLiteral("F"), 1);
  local->SetFieldReader([](const QString&, const QString&, int, const QString&, const QString&, bool& Consultar,
                           bool& Alterar) { Consultar = Alterar = true; });
  QXSApplication()->Permission = local;
  Dm->CalculoCompl = std::make_unique<TCampoComplementarCalc>(1, QStringLiteral("FCFOCONTATOCOMPL"), u'F',
                                                              QStringList{"CODCOLIGADA", "CODCFO", "IDCONTATO"});
  QXSApplication()->Permission = permissao;
  // Adds the COR_cpl field read below, before Contato is opened.
  Dm->CalculoCompl->CriaCamposCalc(Dm->Contato);
  TDataSet* c = Dm->CliFor;
  c->Open();
  ASSERT_TRUE(c->Locate("CODCFO", "CPL01"));
  Dm->Contato->Open();
  QStringList cores;
  for (Dm->Contato->First(); !Dm->Contato->Eof(); Dm->Contato->Next())
    cores << Dm->Contato->FieldByName("IDCONTATO")->AsString() + u'=' + Dm->Contato->FieldByName("COR_cpl")->AsString();
  EXPECT_EQ(cores.join(u','), "1=,2=VERDE");
  Dm->Contato->Close();
  // The field outlives the calculator, so FieldByName still finds it. Contact 2 showed VERDE
  // before, so a null now proves that the value came from the calculator.
  Dm->CalculoCompl.reset();
  Dm->Contato->Open();
  ASSERT_TRUE(Dm->Contato->Locate("IDCONTATO", 2));
  EXPECT_TRUE(Dm->Contato->FieldByName("COR_cpl")->IsNull());
}

QX_INSTANTIATE_DB_TEST(CfoDetalhesDb);

}  // namespace
