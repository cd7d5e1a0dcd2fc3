/*
 * Exercises the rules an entry's party imposes on its tax lines, and the withholding
 * classification that the module derives from document type, party and parameters. The first test
 * works on one entry, whose party is accepted at first and then changed, so its steps depend on
 * each other. The second stores a fresh entry for each case, opens it, runs the calculation and
 * compares both the returned values and the entry's fields.
 */
#include "ModuloLancamentoFixture.h"
#include "QXSAutoInc.h"

namespace {

using DetalhesLan = ModuloLancamentoDb;

}  // namespace

TEST_P(DetalhesLan, TaxLinesOfAnEntry)
{
  // S1 is a company, so it gets past the natural person check and is refused for the Simples
  // option alone.
  CliFor(1, QStringLiteral("S1"), {"PAGREC", "PESSOAFISOUJUR", "OPTANTEPELOSIMPLES"}, {2, QStringLiteral("J"), 1});
  // parties that may not have taxes: the insert itself is refused
  for (const auto& [cfo, erro] :
       {std::pair{"C1", "Não é possível cadastrar tributos para pessoa física"},
        std::pair{"S1", "Não é possível cadastrar tributos para cliente/fornecedor optante pelo \"Simples\""}}) {
    SCOPED_TRACE(cfo);
    Novo();
    Set(M->qLan, "CODCFO", cfo);
    EXPECT_EQ(Erro([&] { M->qTrbLan->Append(); }), QString::fromUtf8(erro));
    EXPECT_EQ(M->qTrbLan->State(), dsBrowse);
    // Drops the unposted entry, so that the next one starts without it.
    M->CancelaAtualizacoes();
  }

  const int id = Novo();
  M->qLan->Post();
  M->qTrbLan->Append();
  EXPECT_EQ(Get(M->qTrbLan, "CODCOLIGADA").toInt(), 1);
  EXPECT_EQ(Get(M->qTrbLan, "IDLAN").toInt(), id);
  const int idTrb = Get(M->qTrbLan, "IDTRBLAN").toInt();
  // Holds only if the line took its key from this counter and nothing has drawn a number since.
  EXPECT_EQ(QXSAutoInc()->NextValueColigada(0, QStringLiteral("IDTRBLAN"), QStringLiteral("F")), idTrb + 1);
  struct Caso {
    double valor;
    const char* retencao;
    const char* erro;
  };
  // 0.004 is less than a cent and is refused as zero, as is a negative value, while the 0.01
  // posted after the loop is accepted. A code made of one space counts as not filled.
  for (const Caso& c : {Caso{0.004, "1708", "Não é permitido registrar valor para tributo igual a zero."},
                        Caso{-5, "1708", "Não é permitido registrar valor para tributo igual a zero."},
                        Caso{5, " ", "Não é permitido incluir tributo sem Código de Receita preenchido."}}) {
    SCOPED_TRACE(c.valor);
    // The first case uses the line appended above; a refused post leaves the dataset browsing, so
    // the later cases need a line of their own.
    if (M->qTrbLan->State() != dsInsert)
      M->qTrbLan->Append();
    Set(M->qTrbLan, "CODTRB", "ISS");
    Set(M->qTrbLan, "VALOR", c.valor);
    Set(M->qTrbLan, "CODRETENCAO", c.retencao);
    EXPECT_EQ(Erro([&] { M->qTrbLan->Post(); }), QString::fromUtf8(c.erro));
    // the user's input for the line is thrown away
    EXPECT_EQ(M->qTrbLan->State(), dsBrowse);
    EXPECT_EQ(M->qTrbLan->RecordCount(), 0);
  }
  Linha(M->qTrbLan, {"CODTRB", "VALOR", "CODRETENCAO"}, {"ISS", 0.01, "1708"});
  EXPECT_EQ(M->qTrbLan->RecordCount(), 1);
  // the entry taking another party checks the new one before its next tax line
  M->qLan->Edit();
  Set(M->qLan, "CODCFO", "C1");
  EXPECT_EQ(Erro([&] { M->qTrbLan->Append(); }),
            QStringLiteral("Não é possível cadastrar tributos para pessoa física"));
  // The line posted under the former party stays; only the new one is refused.
  EXPECT_EQ(M->qTrbLan->RecordCount(), 1);
}

TEST_P(DetalhesLan, WithholdingClassification)
{
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("SRV"), 3, 5});
  CliFor(1, QStringLiteral("S1"), {"PAGREC", "PESSOAFISOUJUR", "OPTANTEPELOSIMPLES"}, {2, QStringLiteral("J"), 1});
  struct Caso {
    const char* nome;
    const char* tdo;
    const char* cfo;
    bool apenasPessoaFisica;
    int classificacao;
    // Classification and revenue code expected after the call; an empty code means that the stored
    // 0561 was cleared.
    int esperada;
    const char* receita;
    bool parametros = true;
    // Only the start of the message is compared; empty means that the call must not raise.
    const char* erro = "";
    char16_t pessoa = 0;  // of the income-tax calculation that follows a withholding classification
  };
  // The starting classification differs from the expected one where a change is to be seen: a
  // company starting at 5 under "natural persons only" drops to 0 and loses its code, whereas 13
  // keeps both.
  const Caso casos[] = {
      {"service of a company", "SRV", "F1", false, 0, 5, "0561", true, "", u'J'},
      {"service, natural persons only", "SRV", "F1", true, 5, 0, ""},
      {"service of a natural person, natural persons only", "SRV", "C1", true, 0, 5, "0561", true,
       "Verificar existência/vigência de valor fixo para dedução de IRRF por dependente.", u'F'},
      {"service of a company on the Simples regime", "SRV", "S1", false, 5, 0, ""},
      {"plain document", "NF", "F1", false, 5, 0, ""},
      {"plain document, classified 10", "NF", "F1", false, 10, 9, ""},
      {"plain document, classified 13", "NF", "F1", false, 13, 13, "0561"},
      {"service without income-tax parameters", "SRV", "F1", false, 0, 5, "0561", false,
       "Os seguintes parâmetros da pasta Imposto de Renda não foram definidos:"},
  };
  int id = 900;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Undoes what the previous case set; the last case relies on finding the income-tax parameters
    // undefined.
    AplicaDefaultsParametros();
    Param()->UsarIRRF = true;
    if (c.parametros) {
      Param()->CodTdoDarf = QStringLiteral("NF");
      Param()->CodTdoRPA = QStringLiteral("NF");
      Param()->CodCfoIRPF = QStringLiteral("F1");
      Param()->CodCfoIRPJ = QStringLiteral("F1");
    }
    Lancamento(++id,
               {"PAGREC", "CODCOLCFO", "CODCFO", "CODMOEVALORORIGINAL", "CODTDO", "CODFILIAL", "VALORORIGINAL",
                "STATUSLAN", "NFOUDUP", "CLASSIFICACAO", "CODRECEITA"},
               {2, 1, c.cfo, "R$", c.tdo, 1, 100, 0, 0, c.classificacao, "0561"});
    Abre(id);
    // Starting values that no case expects, so the checks below show that the call itself reset
    // them, even when it raises.
    Currency ir(7), deducao(7);
    QChar pessoa(u'X');
    const QString erro = Erro([&] { M->CalculaCodReceita(ir, deducao, c.apenasPessoaFisica, pessoa); });
    if (*c.erro)
      EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.erro))) << erro.toStdString();
    else
      EXPECT_EQ(erro, QString());
    EXPECT_EQ(ir, Currency());
    EXPECT_EQ(deducao, Currency());
    EXPECT_EQ(pessoa, QChar(c.pessoa));
    // Checked after an error too: in the cases that raise, the entry has already been given
    // classification 5.
    EXPECT_EQ(Get(M->qLan, "CLASSIFICACAO").toInt(), c.esperada);
    EXPECT_EQ(Get(M->qLan, "CODRECEITA").toString(), QString::fromLatin1(c.receita));
    // the entry's own checks are back
    EXPECT_TRUE(bool(M->qLan->BeforePost));
    M->CancelaAtualizacoes();
  }
}

QX_INSTANTIATE_DB_TEST(DetalhesLan);
