#include "MDmCFO.h"
#include "ModuleSession.h"
#include "PEuParam.h"
#include "QXSDataLkp.h"
#include "QXSMDI.h"
#include "UiScript.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// The sales module of customers/suppliers on company 1, with the company's lookups and
// the financial parameters put back after each test; no editing right granted.
class MDCFO : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    Main->DatabaseName = QStringLiteral("ZOVIZER");
    FParametros = *ParametrosPecuno();
    ParametrosPecuno()->MascaraCliFor = QStringLiteral("QQQQQ");
    TdmMDCFO::RetiraAlteracaoCliFor();
    const char* linhas[] = {
        "INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME) VALUES (1, 'V01', 'Rita Vendas')",
        "INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME) VALUES (2, 'V02', 'Outro Vendedor')",
        "INSERT INTO TTRA (CODCOLIGADA, CODTRA, NOME) VALUES (1, 'T01', 'Transrocha')",
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, PESSOAFISOUJUR) "
        "VALUES (1, 'C0001', 'Granitos', 'Granitos Ltda', 1, 'J')",
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, PESSOAFISOUJUR) "
        "VALUES (1, 'C''002', 'Mármores', 'Mármores SA', 1, 'J')",
        "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODVEN, CODTRA) VALUES (1, 1, 'C0001', 'V01', 'T01')",
        // defaults of another company only: shown empty in company 1
        "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODVEN) VALUES (2, 1, 'C''002', 'V02')",
    };
    for (const char* l : linhas)
      Exec(S(l));
    Lookups = std::make_unique<TdmQXSDataLkp>();
    Dm = std::make_unique<TdmMDCFO>();
    Dm->Prepara();
  }
  void TearDown() override
  {
    Dm.reset();
    Lookups.reset();
    TdmMDCFO::RetiraAlteracaoCliFor();
    *ParametrosPecuno() = FParametros;
    ModuleSession::TearDown();
  }
  TField* Campo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }
  void Abre(const char* Codigo)
  {
    if (!Dm->CliFor->Active())
      Dm->CliFor->Open();
    ASSERT_TRUE(Dm->CliFor->Locate(QStringLiteral("CODCFO"), S(Codigo)));
  }
  int Conta(const QString& SQL, const QVariantList& Valores = {}) { return Valor(SQL, Valores).toInt(); }
  QList<int> Dias(const char* Codigo)
  {
    QList<int> r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db,
                           QStringLiteral("SELECT DIA FROM TDIASFIXOSVENCFO WHERE CODCOLIGADA = 1 AND CODCOLCFO = 1 "
                                          "AND CODCFO = ? ORDER BY DIA"),
                           {{S(Codigo), ftString}}))
      r << l.value(0).toInt();
    return r;
  }
  void NovoDia(int Dia)
  {
    Dm->qCarencia->Append();
    Campo(Dm->qCarencia, "DIA")->SetAsInteger(Dia);
    Dm->qCarencia->Post();
  }
  std::unique_ptr<TdmQXSDataLkp> Lookups;
  std::unique_ptr<TdmMDCFO> Dm;

private:
  TPECXParametros FParametros;
};

// The row shows the seller and carrier of its defaults in the current company; they are
// read only, and the party's own columns are still written.
TEST_P(MDCFO, SellerAndCarrierNamesOnTheRow)
{
  Abre("C0001");
  EXPECT_EQ(Campo(Dm->CliFor, "CODVEN")->AsString(), S("V01"));
  EXPECT_EQ(Campo(Dm->CliFor, "LOOKVEN")->AsString(), S("Rita Vendas"));
  EXPECT_EQ(Campo(Dm->CliFor, "CODTRADEF")->AsString(), S("T01"));
  EXPECT_EQ(Campo(Dm->CliFor, "LOOKCODTRADEF")->AsString(), S("Transrocha"));
  EXPECT_TRUE(Campo(Dm->CliFor, "CODVEN")->ReadOnly);
  EXPECT_TRUE(Campo(Dm->CliFor, "CODTRADEF")->ReadOnly);
  Abre("C'002");
  EXPECT_TRUE(Campo(Dm->CliFor, "CODVEN")->IsNull());
  EXPECT_EQ(Campo(Dm->CliFor, "LOOKVEN")->AsString(), QString());
  EXPECT_EQ(Campo(Dm->CliFor, "LOOKCODTRADEF")->AsString(), QString());
  EXPECT_EQ(Dm->CliFor->RecordCount(), 2);

  TdmMDCFO::ConcedeAlteracaoCliFor();
  Abre("C0001");
  Dm->CliFor->Edit();
  Campo(Dm->CliFor, "NOME")->SetAsString(S("Granitos do Norte Ltda"));
  Dm->GravaCliFor();
  EXPECT_EQ(Valor(S("SELECT NOME FROM FCFO WHERE CODCFO = 'C0001'")).toString(), S("Granitos do Norte Ltda"));
  EXPECT_EQ(Valor(S("SELECT CODVEN FROM FCFODEF WHERE CODCOLIGADA = 1 AND CODCFO = 'C0001'")).toString(), S("V01"));
}

// An edit of an existing party without the editing rights is refused and stays in edit
// with what was typed; a new party is not affected; once granted, the edit is saved.
TEST_P(MDCFO, EditWithoutRightsKeepsItsValues)
{
  Abre("C0001");
  Dm->CliFor->Edit();
  Campo(Dm->CliFor, "NOME")->SetAsString(S("Granitos Novos"));
  EXPECT_EQ(Erro([&] { Dm->GravaCliFor(); }), S("Usuário não possui permissão para alterar Cliente/Fornecedor."));
  EXPECT_EQ(Dm->CliFor->State(), dsEdit);
  EXPECT_EQ(Campo(Dm->CliFor, "NOME")->AsString(), S("Granitos Novos"));
  EXPECT_EQ(Valor(S("SELECT NOME FROM FCFO WHERE CODCFO = 'C0001'")).toString(), S("Granitos Ltda"));
  Dm->CliFor->Cancel();

  Dm->CliFor->Append();
  Campo(Dm->CliFor, "CODCFO")->SetAsString(S("C0003"));
  Campo(Dm->CliFor, "NOMEFANTASIA")->SetAsString(S("Quartzitos"));
  Campo(Dm->CliFor, "PAGREC")->SetAsInteger(1);
  Dm->GravaCliFor();
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM FCFO WHERE CODCOLIGADA = 1 AND CODCFO = 'C0003'")), 1);

  TdmMDCFO::ConcedeAlteracaoCliFor();
  Abre("C0001");
  Dm->CliFor->Edit();
  Campo(Dm->CliFor, "NOME")->SetAsString(S("Granitos Novos"));
  Dm->GravaCliFor();
  EXPECT_EQ(Valor(S("SELECT NOME FROM FCFO WHERE CODCFO = 'C0001'")).toString(), S("Granitos Novos"));
}

// A new contact of this module is not the default for e-mail; its application,
// municipality and locality are left as stored, for a new contact and a changed one.
TEST_P(MDCFO, ContactsAreWrittenWithoutApplicationMunicipalityAndLocality)
{
  Exec(
      S("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, CODMUNICIPIO, LOCALIDADE) VALUES (1, "
        "'C0001', 1, 'Ana Souza', '05309', 'Centro')"));
  TdmMDCFO::ConcedeAlteracaoCliFor();
  Abre("C0001");
  Dm->Contato->Open();
  Dm->Contato->Append();
  EXPECT_FALSE(Campo(Dm->Contato, "DEFAUTPARAEMAIL")->IsNull());
  EXPECT_EQ(Campo(Dm->Contato, "DEFAUTPARAEMAIL")->AsInteger(), 0);
  Campo(Dm->Contato, "NOME")->SetAsString(S("Beto Lima"));
  Campo(Dm->Contato, "EMAIL")->SetAsString(S("beto@pedreira.com.br"));
  Campo(Dm->Contato, "CODMUNICIPIO")->SetAsString(S("00100"));
  Campo(Dm->Contato, "LOCALIDADE")->SetAsString(S("Norte"));
  Dm->Contato->Post();
  ASSERT_TRUE(Dm->Contato->Locate(QStringLiteral("IDCONTATO"), 1));
  Dm->Contato->Edit();
  Campo(Dm->Contato, "TELEFONE")->SetAsString(S("2733334444"));
  Campo(Dm->Contato, "CODMUNICIPIO")->SetAsString(S("99999"));
  Campo(Dm->Contato, "LOCALIDADE")->SetAsString(S("Sul"));
  Dm->Contato->Post();
  Dm->GravaCliFor();
  const auto linha = [this](int Id) {
    return Valor(S("SELECT COALESCE(CODAPLIC, '-') || '|' || COALESCE(CODMUNICIPIO, '-') || '|' || "
                   "COALESCE(LOCALIDADE, '-') || '|' || COALESCE(EMAIL, TELEFONE, '-') || '|' || "
                   "COALESCE(CAST(DEFAUTPARAEMAIL AS VARCHAR(5)), '-') FROM FCFOCONTATO WHERE CODCOLIGADA = 1 AND "
                   "CODCFO = 'C0001' AND IDCONTATO = :1"),
                 {Id})
        .toString();
  };
  EXPECT_EQ(linha(2), S("-|-|-|beto@pedreira.com.br|0"));
  EXPECT_EQ(linha(1), S("-|05309|Centro|2733334444|-"));
}

// Weekday due days and fixed days of the month exclude each other; a day lies in 1..31
// and needs the party's code.
TEST_P(MDCFO, DueDaysRules)
{
  TdmMDCFO::ConcedeAlteracaoCliFor();
  const struct {
    int Semana;
    int Dia;
    const char* Erro;
  } casos[] = {
      {3, 10, "Somente um dos tipos de carência pode ser usado."},
      {0, 10, ""},
      {0, 0, "Dia inválido"},
      {0, 32, "Dia inválido"},
      {0, 1, ""},
      {0, 31, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Semana << '/' << c.Dia);
    Exec(S("DELETE FROM TDIASFIXOSVENCFO"));
    Dm->CliFor->Close();
    Abre("C0001");
    Dm->qCarencia->Open();
    TDataSet* def = Dm->CfoDef;
    def->Edit();
    Campo(def, "DIASVENCSEMANA")->SetAsInteger(c.Semana);
    def->Post();
    const QString erro = Erro([&] {
      NovoDia(c.Dia);
      Dm->GravaCliFor();
    });
    EXPECT_EQ(erro, S(c.Erro));
    EXPECT_EQ(Dias("C0001"), erro.isEmpty() ? QList<int>{c.Dia} : QList<int>{});
    if (!erro.isEmpty()) {
      if (Dm->qCarencia->State() == dsInsert)
        Dm->qCarencia->Cancel();
      Dm->CliFor->Cancel();
      EXPECT_FALSE(Dm->CarenciaPendente);
    }
  }
  EXPECT_EQ(Valor(S("SELECT DIASVENCSEMANA FROM FCFODEF WHERE CODCOLIGADA = 1 AND CODCFO = 'C0001'")).toInt(), 0);

  // a new party without its code yet
  Dm->CliFor->Append();
  EXPECT_EQ(Erro([&] { Dm->qCarencia->Append(); }),
            S("Informe o código do Cliente/Fornecedor antes de incluir suas carências."));
  Dm->CliFor->Cancel();
}

// The fixed due days are written with the party in its one transaction: a failure writes
// neither, and the save after the correction writes each row once.
TEST_P(MDCFO, FixedDueDaysSavedWithThePartyInOneTransaction)
{
  Dm->CliFor->Open();
  Dm->qCarencia->Open();
  Dm->CliFor->Append();
  Campo(Dm->CliFor, "CODCFO")->SetAsString(S("C0004"));
  Campo(Dm->CliFor, "NOMEFANTASIA")->SetAsString(S("Ardósias"));
  Campo(Dm->CliFor, "PAGREC")->SetAsInteger(2);
  NovoDia(5);
  NovoDia(20);
  NovoDia(20);  // the same day twice: the last insert fails
  EXPECT_FALSE(Erro([&] { Dm->GravaCliFor(); }).isEmpty());
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM FCFO WHERE CODCFO = 'C0004'")), 0);
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM TDIASFIXOSVENCFO")), 0);
  EXPECT_TRUE(Dm->CarenciaPendente);

  Dm->qCarencia->Last();
  Dm->qCarencia->Delete();
  Dm->GravaCliFor();
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM FCFO WHERE CODCFO = 'C0004'")), 1);
  EXPECT_EQ(Dias("C0004"), (QList<int>{5, 20}));
  EXPECT_FALSE(Dm->CarenciaPendente);

  // an edit of the days alone puts the party into edit and saves them
  TdmMDCFO::ConcedeAlteracaoCliFor();
  ASSERT_TRUE(Dm->qCarencia->Locate(QStringLiteral("DIA"), 5));
  Dm->qCarencia->Delete();
  EXPECT_EQ(Dm->CliFor->State(), dsEdit);
  NovoDia(12);
  Dm->GravaCliFor();
  EXPECT_EQ(Dias("C0004"), (QList<int>{12, 20}));
}

// LocalizaCodigo restricts the list to one code, bound as a value; an empty code shows
// no row; RestauraSQL brings the list back.
TEST_P(MDCFO, LocalizaCodigoAndRestauraSQL)
{
  const struct {
    const char* Codigo;
    int Linhas;
  } casos[] = {{"C'002", 1}, {"C0001", 1}, {"", 0}, {"C' OR '1'='1", 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    Dm->LocalizaCodigo(S(c.Codigo));
    Dm->CliFor->Open();
    EXPECT_EQ(Dm->CliFor->RecordCount(), c.Linhas);
    if (c.Linhas) {
      EXPECT_EQ(Campo(Dm->CliFor, "CODCFO")->AsString(), S(c.Codigo));
    }
  }
  Dm->RestauraSQL();
  Dm->CliFor->Open();
  EXPECT_EQ(Dm->CliFor->RecordCount(), 2);
}

// The module the main window makes at a company selection lists that company's parties
// at its first opening.
TEST_P(MDCFO, MadeByItsRegisteredCreator)
{
  Dm.reset();
  RegistraMDCFO();
  TObjectCreator criador;
  for (const auto& [nome, c] : ModuleCreators())
    if (nome == QLatin1String("TdmMDCFO"))
      criador = c;
  UnregisterModuleCreator(QStringLiteral("TdmMDCFO"));
  ASSERT_TRUE(criador);
  QObject dono;
  auto* dm = qobject_cast<TdmMDCFO*>(criador(&dono));
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dmMDCFO(), dm);
  dm->CliFor->Open();
  EXPECT_EQ(dm->CliFor->RecordCount(), 2);
}

QX_INSTANTIATE_DB_TEST(MDCFO);

}  // namespace
