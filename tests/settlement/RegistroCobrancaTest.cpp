// What start-up installs for bank slips: movement formulas answer a slip's bar code and
// typeable line, and an entry builds its our-number and bar code through the bank objects.
#include "CobrancaFixture.h"
#include "MDFORMUL.h"
#include "MDServicosCobranca.h"
#include "PEuBoleto.h"
#include "PEuLancamento.h"
#include "QXFormula.h"
#include "RegistroCobranca.h"
#include "uformula.h"
#include <gtest/gtest.h>

namespace {

// The services installed (or none) for a part of a test; those found before are put back.
struct Instalados {
  explicit Instalados(bool Instala = true) : Cobranca(ServicosCobranca()), Boleto(ServicosBoleto())
  {
    if (Instala)
      RegistraCobranca();
    else {
      SetServicosCobranca(nullptr);
      SetServicosBoleto(nullptr);
    }
  }
  ~Instalados()
  {
    SetServicosCobranca(Cobranca);
    SetServicosBoleto(Boleto);
  }
  TServicosCobranca* Cobranca;
  TServicosBoleto* Boleto;
};

}  // namespace

class RegistroCobranca : public Cobranca {
protected:
  QString Formula(const char* Texto, int IdLan)
  {
    static bool registrado = false;
    if (!registrado) {
      RegistraCatalogoMovimento(FuncoesFormula());
      registrado = true;
    }
    tTFormula motor(DefaultDatabaseName, QStringLiteral("T"), 1);
    motor.RaiseOnTextResult = false;
    FormulaCorrente = &motor;
    SetColigadaContexto(1);
    TValorFormula v;
    motor.ExecuteText(QString::fromLatin1(Texto),
                      {kIdMov, 1, 101, 0, 0, IdLan, 1, QStringLiteral("01"), QVariant(), QVariant()}, v);
    FormulaCorrente = nullptr;
    EXPECT_EQ(v.Tipo, tvfTexto) << Texto;
    return TextoDoValor(v);
  }
  // The free field of bank 001 with the agreement of 7 and wallet 18.
  static QString CampoLivre(const QString& NossoNumero) { return QStringLiteral("000000") + NossoNumero + "18"; }
};

// An entry with its our-number and no stored bar code: LINHACODBARRACOB builds the code and
// IPTE its line in printed groups; once numbered, the stored code is what they answer.
TEST_P(RegistroCobranca, FormulasDoBoleto)
{
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET CNABNOSSONUMERO = :1 WHERE IDLAN = 2001"), {Numero(42)});
  {
    Instalados nenhum(false);
    EXPECT_EQ(Formula("LINHACODBARRACOB", 2001), QString());
  }
  Instalados instalados;
  const QString codigo = Formula("LINHACODBARRACOB", 2001);
  ASSERT_EQ(codigo.size(), 44);
  EXPECT_EQ(codigo.left(4), QStringLiteral("0019"));
  EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("0000015000"));
  EXPECT_EQ(codigo.mid(19), CampoLivre(Numero(42)));
  const QString linha = Formula("IPTE", 2001);
  EXPECT_EQ(linha, FormataLinhaDigitavel(LinhaDigitavelDeCodBarras(codigo, true)));
  EXPECT_EQ(linha.left(10), codigo.left(4) + codigo.mid(19, 1) + u'.' + codigo.mid(20, 4));

  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET CNABNOSSONUMERO = NULL WHERE IDLAN = 2001"), {});
  ASSERT_EQ(Numera([](TParRemCob& p) {
              p.IdRemCob = 1;
              p.NaoExibir = true;
            }),
            QString());
  EXPECT_EQ(Formula("LINHACODBARRACOB", 2002), Lan(2002, "CODIGOBARRA").toString());
  EXPECT_EQ(Lan(2002, "CODIGOBARRA").toString().mid(19), CampoLivre(Numero(101)));
}

// The entry object asks the bank objects for its our-number (from the document number) and
// its bar code with the line; without them both are refused.
TEST_P(RegistroCobranca, LancamentoGeraNossoNumeroECodigoDeBarras)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = 2001"), {}, true);
  TLancamento lan(q.get());
  const auto erro = [](const std::function<void()>& F) {
    try {
      F();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  {
    Instalados nenhum(false);
    EXPECT_EQ(erro([&] { lan.GeraNossoNumero(nullptr); }),
              QStringLiteral("A geração do nosso número não está disponível nesta instalação."));
  }
  Instalados instalados;
  ASSERT_EQ(erro([&] { lan.GeraNossoNumero(nullptr); }), QString());
  // "DOC-2001": the digits of the document number are the base
  EXPECT_EQ(q->FieldByName(QStringLiteral("CNABNOSSONUMERO"))->AsString(), Numero(2001));
  ASSERT_EQ(erro([&] { lan.GeraCodigoBarras(nullptr, nullptr); }), QString());
  const QString codigo = q->FieldByName(QStringLiteral("CODIGOBARRA"))->AsString();
  EXPECT_EQ(codigo.mid(19), CampoLivre(Numero(2001)));
  EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("0000015000"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("IPTE"))->AsString(), LinhaDigitavelDeCodBarras(codigo, true));
  q->Post();
  EXPECT_EQ(Lan(2001, "CODIGOBARRA").toString(), codigo);

  // a cash account whose bank account is missing is refused, the entry left as it was
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET NROCONTA = '99999'"), {});
  q->Close();
  q->Open();
  EXPECT_EQ(erro([&] { lan.GeraCodigoBarras(nullptr, nullptr); }),
            QStringLiteral("A Conta Caixa escolhida não está preparada para Integração Bancária.\r\nAlgum dado "
                           "relativo à Conta Corrente associada pode estar faltando.\r"));
  EXPECT_EQ(q->State(), dsBrowse);
}

QX_INSTANTIATE_DB_TEST(RegistroCobranca);
