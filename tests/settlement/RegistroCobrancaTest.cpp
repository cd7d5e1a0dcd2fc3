// What start-up installs for bank slips: movement formulas answer a slip's bar code and
// typeable line, and an entry builds its our-number and bar code through the bank objects.
#include "CobrancaFixture.h"
#include "MDFORMUL.h"
#include "MDServicosCobranca.h"
#include "PEuBoleto.h"
#include "PEuLancamento.h"
#include "PEuPlugin.h"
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

// A receivable of each bank gets its our-number from its document number, its bar code and its
// line, with the value its bank's layout names: the original value, none, or (a bank without a
// layout row) the net value, 150.00 less 10.00 of discount; due 10/03/2025, count 1016.
TEST_P(RegistroCobranca, LancamentoDeCadaBanco)
{
  Insere(QStringLiteral("GBANCO"), {"NUMBANCO", "NOME", "NUMEROOFICIAL"},
         {QStringLiteral("237"), QStringLiteral("Bradesco"), QStringLiteral("237")});
  Insere(QStringLiteral("GBANCO"), {"NUMBANCO", "NOME", "NUMEROOFICIAL"},
         {QStringLiteral("341"), QStringLiteral("Itaú"), QStringLiteral("341")});
  Insere(QStringLiteral("GAGENCIA"), {"NUMBANCO", "NUMAGENCIA", "NOME", "DIGAG"},
         {QStringLiteral("237"), QStringLiteral("4321"), QStringLiteral("Sul"), QStringLiteral("0")});
  Insere(QStringLiteral("GAGENCIA"), {"NUMBANCO", "NUMAGENCIA", "NOME", "DIGAG"},
         {QStringLiteral("341"), QStringLiteral("0057"), QStringLiteral("Norte"), QStringLiteral("1")});
  const QStringList conta{"CODCOLIGADA", "NUMBANCO", "NUMAGENCIA", "NROCONTA",  "DIGCONTA",
                          "CARTEIRA",    "TIPOCOB",  "CODCEDENTE", "DIGCEDENTE"};
  Insere(QStringLiteral("FCONTA"), conta,
         {1, QStringLiteral("237"), QStringLiteral("4321"), QStringLiteral("7654321"), QStringLiteral("8"),
          QStringLiteral("09"), 1, QStringLiteral("98765"), QStringLiteral("1")});
  Insere(QStringLiteral("FCONTA"), conta,
         {1, QStringLiteral("341"), QStringLiteral("0057"), QStringLiteral("12345"), QStringLiteral("7"),
          QStringLiteral("109"), 1, QStringLiteral("12345"), QStringLiteral("")});
  // Bradesco's slips carry no value; Itaú has no layout row
  Insere(QStringLiteral("FBANCOLAYOUTS"), {"NUMBANCO", "VALORCODBARRAS", "CODBARRATAMNOSSONUMERO"},
         {QStringLiteral("237"), 3, 11});

  struct Caso {
    const char* banco;
    const char* agencia;
    const char* conta;
    const char* carteira;
    int idLan;
    const char* nossoNumero;
    const char* codigo;
    const char* linha;
  };
  const Caso casos[] = {
      {"001", "1234", "56789", "18", 2001, "12345670000002001", "00198101600000150000000001234567000000200118",
       "00190000090123456700400002001188810160000015000"},
      {"237", "4321", "7654321", "09", 3001, "000000030018", "23791101600000000004321090000000300176543210",
       "23794321039000000030801765432107110160000000000"},
      {"341", "0057", "12345", "109", 3002, "000030021", "34197101600000140001090000300210057123457000",
       "34191090080030021005171234570001710160000014000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.banco);
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE FCXA SET NUMBANCO = :1, NUMAGENCIA = :2, NROCONTA = :3 WHERE "
                                    "CODCOLIGADA = 1 AND CODCXA = 'CX1'"),
                     {QString::fromLatin1(c.banco), QString::fromLatin1(c.agencia), QString::fromLatin1(c.conta)});
    if (c.idLan != 2001)
      Entrada(c.idLan, 1, 150, {"CNABBANCO", "CNABCARTEIRA", "VALORDESCONTO"},
              {QString::fromLatin1(c.banco), QString::fromLatin1(c.carteira), 10});
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1"), {c.idLan}, true);
    TLancamento lan(q.get());
    Instalados instalados;
    lan.GeraNossoNumero(nullptr);
    lan.GeraCodigoBarras(nullptr, nullptr);
    q->Post();
    EXPECT_EQ(Lan(c.idLan, "CNABNOSSONUMERO").toString(), QString::fromLatin1(c.nossoNumero));
    EXPECT_EQ(Lan(c.idLan, "CODIGOBARRA").toString(), QString::fromLatin1(c.codigo));
    EXPECT_EQ(Lan(c.idLan, "IPTE").toString(), QString::fromLatin1(c.linha));
  }
}

// A command registered under "ccOnGerarNossoNumero" sees the layout's length and the entry, and
// the length it leaves is the one the our-number is built with.
TEST_P(RegistroCobranca, ComandoDoNossoNumero)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = 2001"), {}, true);
  TLancamento lan(q.get());
  int visto = 0;
  QString documento;
  {
    ComandoTeste comando(QStringLiteral("ccOnGerarNossoNumero"), [&](QObject* Dados) {
      auto* p = static_cast<TPlgParamNossoNumero*>(Dados);
      visto = p->Tamanho;
      documento = p->Lancamento->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString();
      p->Tamanho = 11;
    });
    Instalados instalados;
    lan.GeraNossoNumero(nullptr);
  }
  EXPECT_EQ(visto, 17);
  EXPECT_EQ(documento, QStringLiteral("DOC-2001"));
  // with 11 digits: the agreement's first six, the base's last five and their digit
  EXPECT_EQ(q->FieldByName(QStringLiteral("CNABNOSSONUMERO"))->AsString(), QStringLiteral("123456020018"));
  q->Cancel();

  // without the bank objects the command's our-number stands and nothing is refused
  Instalados nenhum(false);
  ComandoTeste proprio(QStringLiteral("ccOnGerarNossoNumero"), [](QObject* Dados) {
    TDataSet* d = static_cast<TPlgParamNossoNumero*>(Dados)->Lancamento;
    d->Edit();
    d->FieldByName(QStringLiteral("CNABNOSSONUMERO"))->SetAsString(QStringLiteral("777"));
  });
  lan.GeraNossoNumero(nullptr);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CNABNOSSONUMERO"))->AsString(), QStringLiteral("777"));
}

QX_INSTANTIATE_DB_TEST(RegistroCobranca);
