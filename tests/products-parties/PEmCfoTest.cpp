#include "PEmCfo.h"
#include "CfoFixture.h"
#include "QXSBDE.h"
#include "QXSDataLkp.h"
#include <functional>

namespace {

using CfoDb = CfoFixture<TdmCFO>;

// Codes: the counter proposes them zero-padded under a mask of "#" only, past a code
// already taken; other masks get none; the mask and the company's codes are checked.
TEST_P(CfoDb, CodesAreProposedUnderTheMaskAndChecked)
{
  Par()->UsarCodCFOSequencial = true;
  Par()->MascaraCliFor = QStringLiteral("#####");
  Dm->Prepara();
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, '00002', 'Granitos Sul', 1)");
  TDataSet* c = Dm->CliFor;
  c->Open();
  c->Append();
  EXPECT_EQ(Texto("CODCFO"), "00001");
  EXPECT_TRUE(c->FieldByName("IDCFO")->ReadOnly);
  c->Cancel();
  // the counter gives 2, which is taken: it is set past the highest code
  c->Append();
  EXPECT_EQ(Texto("CODCFO"), "00003");
  c->Cancel();

  Par()->MascaraCliFor = QStringLiteral("##.##");
  Dm->Prepara();
  c->Open();
  c->Append();
  EXPECT_EQ(Texto("CODCFO"), "");
  EXPECT_EQ(Erro([&] { c->FieldByName("CODCFO")->SetAsString("1A.00"); }),
            "Código do cliente/fornecedor inválido. Verifique a máscara definida nos parâmetros.");
  c->Cancel();
}

// A code of the same company is refused even when a shared row with the same code comes
// first; one of another company is accepted after the warning; the typed code is bound.
TEST_P(CfoDb, ACodeOfTheSameCompanyIsRefusedWhateverRowsMatch)
{
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (0, 'C0010', 'Global', 1)");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C0010', 'Local', 1)");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (2, 'C0020', 'Outra', 1)");
  Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (0, 'C0030', 'Global', 1)");
  TDataSet* c = Dm->CliFor;
  c->Open();
  c->Append();
  EXPECT_EQ(Erro([&] { c->FieldByName("CODCFO")->SetAsString("C0010"); }),
            "O código do cliente/fornecedor já está cadastrado.");
  {
    qxui::Script s;
    s.Answer(mrOk, "Código do cliente/fornecedor já cadastrado na coligada 0.");
    c->FieldByName("CODCFO")->SetAsString("C0030");
    // a change of company checks the code again; a shared row against every company
    EXPECT_EQ(Erro([&] { c->FieldByName("CODCOLIGADA")->SetAsInteger(0); }),
              "O código do cliente/fornecedor já está cadastrado.");
    c->FieldByName("CODCFO")->SetAsString("C0020");
    s.Answer(mrOk, "Código do cliente/fornecedor já cadastrado na coligada 2.");
    c->FieldByName("CODCOLIGADA")->SetAsInteger(0);
  }
  EXPECT_EQ(Texto("CODCFO"), "C0020");
  c->FieldByName("CODCOLIGADA")->SetAsInteger(1);
  c->FieldByName("CODCFO")->SetAsString("D'AVI");
  c->FieldByName("NOMEFANTASIA")->SetAsString("D'Avila Pedras");
  c->FieldByName("PAGREC")->SetAsInteger(1);
  c->Post();
  EXPECT_EQ(Valor("SELECT NOME FROM FCFO WHERE CODCOLIGADA = 1 AND CODCFO = :1", {"D'AVI"}).toString(),
            "D'Avila Pedras");
}

// Taxpayer numbers with the country of the address, the installation's country and the
// CEI parameter: each refused one with its message, the CEI accepted after its warning.
TEST_P(CfoDb, TaxpayerNumbersAreCheckedByCountry)
{
  const QString invalido = QStringLiteral("Valor inválido de CNPJ / CPF / CEI.");
  const QString nif = QStringLiteral("Número do contribuinte inválido.");
  const QString semCei = QStringLiteral("Não é permitida a inclusão de CEI para Cliente/Fornecedor");
  struct Caso {
    const char* Pais;
    bool Portugal;  // installation
    bool PermiteCei;
    const char* Numero;
    QString Erro;
    const char* Aviso = nullptr;
  } casos[] = {
      {"", false, false, "11.222.333/0001-81", {}}, {"BRASIL", false, false, "11.222.333/0001-82", invalido},
      {"", false, false, "529.982.247-25", {}},     {"brasil ", false, false, "529.982.247-26", invalido},
      {"", false, false, "123456789010", semCei},   {"", false, true, "123456789010", {}, "Em versões futuras"},
      {"", false, true, "123456789011", invalido},  {"ARGENTINA", false, false, "30-12345678-9", {}},
      {"PORTUGAL", false, false, "123", {}},        {"PORTUGAL", true, false, "501964844", nif},
      {"PORTUGAL", true, false, "501964843", {}},   {"", true, false, "501964843", {}},
      {"", true, false, "501964844", nif},
  };
  TDataSet* c = Dm->CliFor;
  c->Open();
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.Pais) + " " + k.Numero);
    Pais(k.Portugal ? "PTG" : "BRA");
    Par()->PermiteCEIParaCLiFor = k.PermiteCei;
    c->Append();
    c->FieldByName("PAIS")->SetAsString(QString::fromUtf8(k.Pais));
    qxui::Script s;
    if (k.Aviso)
      s.Answer(mrOk, QString::fromUtf8(k.Aviso));
    EXPECT_EQ(Erro([&] { c->FieldByName("CGCCFO")->SetAsString(QString::fromUtf8(k.Numero)); }), k.Erro);
    EXPECT_EQ(Texto("CGCCFO"), k.Erro.isEmpty() ? QString::fromUtf8(k.Numero) : QString());
    c->Cancel();
  }
  Pais("BRA");
  // the CEI of its own field
  c->Append();
  EXPECT_EQ(Erro([&] { c->FieldByName("CEI")->SetAsString("123456789010"); }), semCei);
  Par()->PermiteCEIParaCLiFor = true;
  EXPECT_EQ(Erro([&] { c->FieldByName("CEI")->SetAsString("123456789011"); }), "Valor inválido de CEI");
  c->FieldByName("CEI")->SetAsString("123456789010");
  c->FieldByName("PAIS")->SetAsString("CHILE");
  c->FieldByName("CEI")->SetAsString("77");
  EXPECT_EQ(Texto("CEI"), "77");
  c->Cancel();
}

// Repeated taxpayer numbers at the post, as the parameters say: a company's under
// CNPJUnico, a person's under CPFUnico, the eight-digit root, a shared row counted with the
// company's, a forbidden repetition found after an allowed one, and a shared row whose
// number another company holds.
TEST_P(CfoDb, RepeatedTaxpayerNumbersFollowTheParameters)
{
  const char* linhas[] = {
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, PESSOAFISOUJUR, CGCCFO) VALUES (1, 'D0001', "
      "'Granitos', 1, 'J', '11.222.333/0001-81')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, PESSOAFISOUJUR, CGCCFO) VALUES (1, 'D0002', "
      "'Ana Souza', 1, 'F', '529.982.247-25')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, PESSOAFISOUJUR, CGCCFO) VALUES (0, 'G0001', "
      "'Compartilhado', 1, 'J', '11.444.777/0001-61')",
      // the same number as a person first, then as a company
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, PESSOAFISOUJUR, CGCCFO) VALUES (1, 'D0003', "
      "'Pessoa', 1, 'F', '33.444.555/0001-81')",
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, PESSOAFISOUJUR, CGCCFO) VALUES (1, 'D0004', "
      "'Empresa', 1, 'J', '33.444.555/0001-81')",
  };
  for (const char* l : linhas)
    Exec(l);
  const QString cnpj = QStringLiteral(" já está cadastrado com este CNPJ.");
  struct TCaso {
    int Coligada;
    const char* Pessoa;
    const char* Numero;
    bool CnpjUnico, CpfUnico, Raiz, GlobalRepetido;
    QString Erro;
  } casos[] = {
      {1, "J", "11.222.333/0001-81", true, false, false, true, "O cliente/fornecedor D0001 " + cnpj},
      {1, "J", "11.222.333/0001-81", false, true, false, true, {}},
      {1, "F", "529.982.247-25", false, true, false, true, "O cliente/fornecedor D0002 " + cnpj},
      {1, "F", "529.982.247-25", true, false, false, true, {}},
      {1, "J", "33.444.555/0001-81", true, false, false, true, "O cliente/fornecedor D0004 " + cnpj},
      {1, "J", "11.444.777/0001-61", true, false, false, true, "O cliente/fornecedor G0001 " + cnpj},
      {1, "J", "11.222.333/0002-62", false, false, true, true,
       "O cliente/fornecedor D0001  já está cadastrado com um CNPJ contendo estes oito primeiros dígitos. "},
      {1, "J", "11.222.333/0002-62", true, true, false, true, {}},
      {0, "J", "11.222.333/0001-81", false, false, false, false,
       "Este Cliente/Fornecedor já está incluído em outra coligada. \\rDevido a parametrização do sistema o mesmo "
       "não poderá ser cadastrado."},
      {0, "J", "11.222.333/0001-81", false, false, false, true, {}},
  };
  TDataSet* c = Dm->CliFor;
  c->Open();
  int n = 0;
  for (const TCaso& k : casos) {
    SCOPED_TRACE(std::to_string(k.Coligada) + " " + k.Numero);
    Par()->CNPJUnico = k.CnpjUnico;
    Par()->CPFUnico = k.CpfUnico;
    Par()->CNPJOitoDigitosUnicos = k.Raiz;
    Par()->PermiteCNPJCliForGlobRepColDist = k.GlobalRepetido;
    const QString codigo = QStringLiteral("N%1").arg(++n, 4, 10, QLatin1Char('0'));
    Novo(codigo.toLatin1().constData());
    c->FieldByName("CODCOLIGADA")->SetAsInteger(k.Coligada);
    c->FieldByName("PESSOAFISOUJUR")->SetAsString(k.Pessoa);
    c->FieldByName("CGCCFO")->SetAsString(k.Numero);
    EXPECT_EQ(Erro([&] { c->Post(); }), k.Erro);
    if (k.Erro.isEmpty())
      Exec("DELETE FROM FCFO WHERE CODCFO = :1", {codigo});
    else
      c->Cancel();
  }
}

// A CPF on a company ("J") or a CNPJ on a person ("F") is refused at the post only while
// the category is checked.
TEST_P(CfoDb, TheCategoryMustAgreeWithTheNumberWhenChecked)
{
  const QString mensagem =
      QStringLiteral("A categoria de Cliente/Fornecedor selecionada não esta coerente com o CNPJ/CPF informado.");
  struct Caso {
    const char* Codigo;
    const char* Pessoa;
    const char* Numero;
    bool Consiste;
    bool Grava;
  } casos[] = {
      {"CAT01", "J", "529.982.247-25", true, false}, {"CAT02", "F", "11.222.333/0001-81", true, false},
      {"CAT03", "J", "529.982.247-25", false, true}, {"CAT04", "J", "11.222.333/0001-81", true, true},
      {"CAT05", "F", "529.982.247-25", true, true},
  };
  TDataSet* c = Dm->CliFor;
  c->Open();
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.Codigo);
    Par()->ConsisteCategoriaCliFor = k.Consiste;
    Novo(k.Codigo);
    c->FieldByName("PESSOAFISOUJUR")->SetAsString(k.Pessoa);
    c->FieldByName("CGCCFO")->SetAsString(k.Numero);
    EXPECT_EQ(Erro([&] { c->Post(); }), k.Grava ? QString() : mensagem);
    if (!k.Grava)
      c->Cancel();
    EXPECT_EQ(Contagem("FCFO", k.Codigo), k.Grava ? 1 : 0);
  }
}

// Postal codes take the dash of a Brazilian code; other texts and foreign codes are
// stored as typed. A municipality fills the city of its state and is refused at the post
// under another state.
TEST_P(CfoDb, PostalCodesAndMunicipalitiesFollowTheAddress)
{
  struct Caso {
    const char* Campo;
    const char* PaisCampo;
    const char* Pais;
    const char* Digitado;
    const char* Gravado;
  } casos[] = {
      {"CEP", "PAIS", "", "29100000", "29100-000"},
      {"CEPPGTO", "PAISPAGTO", "Brasil", "29100000", "29100-000"},
      {"CEPENTREGA", "PAISENTREGA", "", "29100-000", "29100-000"},
      {"CEP", "PAIS", "", "AB123456", "AB123456"},
      {"CEP", "PAIS", "ARGENTINA", "12345678", "12345678"},
      {"CEP", "PAIS", "", "", ""},
  };
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("MUN01");
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.Campo) + " " + k.Digitado);
    c->FieldByName(k.PaisCampo)->SetAsString(k.Pais);
    c->FieldByName(k.Campo)->SetText(k.Digitado);
    EXPECT_EQ(Texto(k.Campo), k.Gravado);
  }
  Exec("INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ('05309', 'ES', 'Vitória')");
  c->FieldByName("CODETD")->SetAsString("ES");
  c->FieldByName("CODMUNICIPIO")->SetAsString("05309");
  EXPECT_EQ(Texto("CIDADE"), "Vitória");
  c->FieldByName("CIDADE")->SetAsString("Cachoeiro");
  c->FieldByName("CODETD")->SetAsString("RJ");
  c->FieldByName("CODMUNICIPIO")->SetAsString("");
  c->FieldByName("CODMUNICIPIO")->SetAsString("05309");
  EXPECT_EQ(Texto("CIDADE"), "Cachoeiro");
  EXPECT_EQ(Erro([&] { c->Post(); }), "Estado do Cliente/Fornecedor incompatível com o Município informado.");
  EXPECT_EQ(c->State(), dsInsert);
  c->FieldByName("CODETD")->SetAsString("ES");
  c->Post();
  EXPECT_EQ(Valor("SELECT CIDADE FROM FCFO WHERE CODCOLIGADA = 1 AND CODCFO = 'MUN01'").toString(), "Cachoeiro");
}

// A post stamps the audit columns and refuses a shared row with a staff registration and a
// row without its kind; No to the missing state registration keeps the row unsaved.
TEST_P(CfoDb, APostStampsTheAuditColumnsAndRefusesIncompleteRows)
{
  TDataSet* c = Dm->CliFor;
  c->Open();
  Novo("PST01");
  c->FieldByName("PAGREC")->Clear();
  EXPECT_EQ(Erro([&] { c->Post(); }), "O campo Cliente/Fornecedor é obrigatório.");
  c->FieldByName("PAGREC")->SetAsInteger(3);
  c->FieldByName("CONTRIBUINTE")->SetAsInteger(1);
  {
    qxui::Script s;
    s.Answer(mrNo, "A Inscrição Estadual não foi preenchida.");
    EXPECT_THROW(c->Post(), EAbort);
  }
  EXPECT_EQ(Contagem("FCFO", "PST01"), 0);
  c->FieldByName("INSCRESTADUAL")->SetAsString("081234567");
  c->Post();
  EXPECT_EQ(Valor("SELECT USUARIOCRIACAO || '/' || USUARIOALTERACAO FROM FCFO WHERE CODCFO = 'PST01'").toString(),
            "ANA/ANA");
  EXPECT_EQ(Valor("SELECT DATAULTALTERACAO FROM FCFO WHERE CODCFO = 'PST01'").toDate(),
            QXSApplication()->GetDataBase());
  EXPECT_EQ(Valor("SELECT IDCFO FROM FCFO WHERE CODCFO = 'PST01'").toInt(), 1);

  c->Append();
  c->FieldByName("CODCOLIGADA")->SetAsInteger(0);
  c->FieldByName("CODCFO")->SetAsString("PST02");
  c->FieldByName("NOMEFANTASIA")->SetAsString("Global");
  c->FieldByName("PAGREC")->SetAsInteger(1);
  c->FieldByName("CHAPA")->SetAsString("0001");
  EXPECT_EQ(Erro([&] { c->Post(); }), "Cliente/Fornecedor global não pode aceitar Funcionário");
  c->Cancel();
}

// Deleting a customer/supplier takes its contacts, allocations, defaults, complementary
// row and attachments with it; one that a movement names stays with all of them.
TEST_P(CfoDb, DeletionTakesTheDependentRowsUnlessMovementsNameTheParty)
{
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '1.001.01', 'Serraria', '1')");
  for (const char* codigo : {"EXC01", "EXC02"}) {
    Exec("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, :1, 'Pedreira', 3)", {codigo});
    Exec("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, :1, 1, 'Ana')", {codigo});
    Exec("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, :1, 2, 'Rui')", {codigo});
    Exec(
        "INSERT INTO FCFORATCCU (CODCOLIGADA, IDCFORATCCU, CODCFO, CODCOLCFO, CODCCUSTO, PERCENTUAL) "
        "VALUES (1, :1, :2, 1, '1.001.01', 100)",
        {codigo[4] == '1' ? 1 : 2, codigo});
    Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO) VALUES (1, 1, :1)", {codigo});
    Exec("INSERT INTO FCFOCOMPL (CODCOLIGADA, CODCFO) VALUES (1, :1)", {codigo});
    Exec(
        "INSERT INTO ZCFOANEXOS (CODCOLIGADA, CODCFO, CODCOLCFO, NOMEARQUIVO, TAMANHO) VALUES (1, :1, 1, "
        "'contrato.pdf', 0)",
        {codigo});
  }
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODCOLCFO, CODCFO) VALUES (1, 1, 1, 'EXC02')");
  const auto linhas = [this](const char* Codigo) {
    QStringList r;
    for (const char* t : {"FCFO", "FCFOCONTATO", "FCFOCOMPL"})
      r << QString::number(Contagem(t, Codigo));
    for (const char* t : {"FCFORATCCU", "FCFODEF", "ZCFOANEXOS"})
      r << QString::number(
          Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLCFO = 1 AND CODCFO = :1").arg(QLatin1String(t)),
                {Codigo})
              .toInt());
    return r.join(u',');
  };
  TDataSet* c = Dm->CliFor;
  c->Open();
  ASSERT_TRUE(c->Locate("CODCOLIGADA;CODCFO", QVariantList{1, "EXC01"}));
  EXPECT_THROW(c->Delete(), EAbort);
  EXPECT_EQ(linhas("EXC01"), "0,0,0,0,0,0");
  EXPECT_FALSE(c->Locate("CODCOLIGADA;CODCFO", QVariantList{1, "EXC01"}));
  ASSERT_TRUE(c->Locate("CODCOLIGADA;CODCFO", QVariantList{1, "EXC02"}));
  EXPECT_THROW(c->Delete(), EDatabaseError);
  EXPECT_EQ(linhas("EXC02"), "1,2,1,1,1,1");
}

// The employment link shows its description from the session's list of links.
TEST_P(CfoDb, TheEmploymentLinkShowsItsDescription)
{
  Exec("CREATE TABLE PCODVINCULO (CODCLIENTE VARCHAR(10) NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(40))");
  Exec("INSERT INTO PCODVINCULO (CODCLIENTE, DESCRICAO) VALUES ('1', 'Empregado'), ('2', 'Autônomo')");
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CODVINCULO) VALUES (1, 'VIN01', 'Pedreira', 2, "
      "'2')");
  Dm.reset();
  auto lookups = std::make_unique<TdmQXSDataLkp>();
  struct TFim {
    std::function<void()> F;
    ~TFim() { F(); }
  } fim{[this] { Dm.reset(); }};
  Dm = std::make_unique<TdmCFO>();
  Dm->Prepara();
  lookups->LookPCodVinculo->DatabaseName = DefaultDatabaseName;
  lookups->LookPCodVinculo->Open();
  Dm->CliFor->Open();
  ASSERT_TRUE(Dm->CliFor->Locate("CODCFO", "VIN01"));
  EXPECT_EQ(Texto("LOOKCODVINCULO"), "Autônomo");
}

QX_INSTANTIATE_DB_TEST(CfoDb);

}  // namespace
