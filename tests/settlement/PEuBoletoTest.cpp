// The slip services over the database: the bar code from the bank's registered official
// number, the our-number, the due-date count with the plug-in days, the printed line.
#include "MDPlugins.h"
#include "PEuBoleto.h"
#include "PEuPlugin.h"
#include "PLPluginMan.h"
#include "SessionFixture.h"
#include "core/Exception.h"
#include <gtest/gtest.h>

namespace {

// Removes the plug-in command it registered.
struct ComandoBoleto {
  ComandoBoleto(const QString& Evento, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~ComandoBoleto() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

const QString kEvento = QStringLiteral("ccDataVenctoCodigoBarrasBoleto");

class Boleto : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    // the system's own code differs from the official number the code starts with
    Exec(QStringLiteral("INSERT INTO GBANCO (NUMBANCO, NOME, NUMEROOFICIAL) VALUES ('BB', 'Banco do Brasil', '001')"));
  }

  QString CodigoBarras(const QString& CodBanco, bool Valida, Currency Valor)
  {
    return MontaCodBarrasBoleto(QStringLiteral("12345678901"), CodBanco, QStringLiteral("1234"), QStringLiteral("3"),
                                QStringLiteral("4321"), Valida, 11, QStringLiteral("7654321"), 1, QDate(2027, 1, 1),
                                QString(), QStringLiteral("18"), QStringLiteral("7"), QStringLiteral("123456"),
                                QStringLiteral("8"), QStringLiteral("1234567"), QStringLiteral("5"), Valor);
  }
};

}  // namespace

TEST_P(Boleto, CodigoBarrasPeloNumeroOficial)
{
  const QString codigo = CodigoBarras(QStringLiteral("BB"), true, Currency(1234.56));
  EXPECT_EQ(codigo, QStringLiteral("00197167800001234561234567890112340123456718"));
  const QString linha = LinhaDigitavelDeCodBarras(codigo, true);
  EXPECT_EQ(linha, QStringLiteral("00191234546789011234401234567186716780000123456"));
  EXPECT_EQ(CodBarrasDeLinhaDigitavel(linha), codigo);
  EXPECT_EQ(FormataLinhaDigitavel(linha), QStringLiteral("00191.23454 67890.112344 01234.567186 7 16780000123456"));

  // a bank the registry does not know is refused by its code
  try {
    CodigoBarras(QStringLiteral("ZZ"), true, Currency(1234.56));
    FAIL() << "banco desconhecido aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("O Banco ZZ não está cadastrado: não é possível gerar o Código de Barras."));
  }
  // an unset value is a missing input, with or without validation
  for (bool valida : {true, false}) {
    try {
      CodigoBarras(QStringLiteral("BB"), valida, Currency(-1));
      FAIL() << "valor ausente aceito";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(),
                QStringLiteral("Para geração do banco número 001, o(s) campo(s) deve(m) ser preenchido(s):\r - Valor\n"));
    }
  }
}

TEST_P(Boleto, LinhaFormatadaSemVencimento)
{
  // before 03/07/2000 the last group is the value alone
  const QString linha = LinhaDigitavelDeCodBarras(
      MontaCodBarrasBoleto(QStringLiteral("12345678901"), QStringLiteral("BB"), QStringLiteral("1234"), QString(),
                           QString(), false, 11, QString(), 1, QDate(), QString(), QStringLiteral("18"), QString(),
                           QStringLiteral("123456"), QString(), QStringLiteral("1234567"), QString(), Currency(1234.56)),
      true);
  EXPECT_TRUE(linha.endsWith(QStringLiteral("00000000123456")));
  EXPECT_TRUE(FormataLinhaDigitavel(linha).endsWith(QStringLiteral(" 123456")));
}

TEST_P(Boleto, FatorComDiasDoPlugin)
{
  struct Caso {
    QDate vencimento;
    qint64 semPlugin;
    qint64 comCincoDias;
  };
  const Caso casos[] = {
      {QDate(2000, 7, 3), 1000, 1005},
      {QDate(2025, 2, 21), 9999, 1004},
      {QDate(2027, 1, 1), 1678, 1683},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FatorVencimentoBoleto(c.vencimento), c.semPlugin);

  int dia = 0;
  {
    ComandoBoleto mais5(kEvento, [&](QObject* Dados) {
      auto* d = static_cast<TPlgDiasCBarra*>(Dados);
      dia = d->Dia;
      d->Dias = 5;
    });
    for (const Caso& c : casos)
      EXPECT_EQ(FatorVencimentoBoleto(c.vencimento), c.comCincoDias);
    EXPECT_EQ(dia, 1);
    EXPECT_EQ(DiasAdicionaisVencimento(QDate(2027, 1, 13)), 5);
    EXPECT_EQ(dia, 13);
  }
  {
    // a command that stops itself did not run: no days added
    ComandoBoleto parado(kEvento, [](QObject* Dados) {
      static_cast<TPlgDiasCBarra*>(Dados)->Dias = 5;
      throw EExecutePluginAborted(QString());
    });
    EXPECT_EQ(FatorVencimentoBoleto(QDate(2027, 1, 1)), 1678);
  }
}

TEST_P(Boleto, NossoNumero)
{
  // the bank's own example: agency 0057, account 12345, wallet 110, number 12345678, digit 8
  EXPECT_EQ(CalculaNossoNumeroBoleto(341, 1, 110, QString(), QString(), QStringLiteral("12345"), true, 8,
                                     QDate(2026, 12, 1), 1, true, QDate(2027, 1, 1), QString(),
                                     QStringLiteral("12345"), QStringLiteral("0057"), QStringLiteral("12345678"),
                                     QString()),
            QStringLiteral("123456788"));
  // wallet 19, number 2: digit 8
  EXPECT_EQ(CalculaNossoNumeroBoleto(237, 1, 19, QString(), QString(), QString(), false, 11, QDate(), 1, true,
                                     QDate(), QString(), QString(), QString(), QStringLiteral("2"), QString()),
            QStringLiteral("000000000028"));
  EXPECT_EQ(CalculaDigitoModulo(QStringLiteral("123456789"), 11, QStringLiteral("23456789"), false), 7);
}

QX_INSTANTIATE_DB_TEST(Boleto);
