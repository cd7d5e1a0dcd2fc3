// Settling entries through the facade: the entry, its cash-statement line and the account
// balance written together, the request's defaults, refusals that leave the database as it
// was, and two stations settling one entry.
#include "BaixaModuloFixture.h"
#include "MDPlugins.h"
#include "PEmBaixa.h"
#include "PEuBaixa.h"
#include "PEuBxLan.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "TabelasFinanceirasFixture.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

Currency C(double V) { return Currency(V); }

const QDate kVencimento(2025, 3, 10);
const QDate kEmissao(2025, 2, 10);

// The message the settlement of IdLan stops with (empty when it settles).
QString ErroAoBaixar(TBxLan& Bx, int IdLan)
{
  try {
    Bx.Baixar(IdLan);
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

}  // namespace

// The shared settlement fixture with two more cash accounts: CX2 (active, balance zero) and
// CX3 (inactive).
class BaixaLan : public BaixaModulo {
protected:
  void SetUp() override
  {
    BaixaModulo::SetUp();
    for (const char* c : {"CX2", "CX3"})
      Insere(QStringLiteral("FCXA"),
             {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA", "SALDOINSTANTANEO", "SALDONAOCOMPENSADO"},
             {1, QString::fromLatin1(c), QString::fromLatin1(c), QString::fromLatin1(c) == u"CX3" ? 0 : 1, 0, 0});
  }
  // An open entry of Valor due on kVencimento on account CX1 (receivable of C1 with PagRec 1,
  // payable of F1 otherwise); the columns given override.
  void Entrada(int IdLan, double Valor, int PagRec, QStringList Colunas = {}, QVariantList Dados = {})
  {
    const QStringList base{
        "PAGREC",    "CODCOLCFO", "CODCFO", "CODTDO",      "NUMERODOCUMENTO", "VALORORIGINAL",      "STATUSLAN",
        "CODFILIAL", "CODCOLCXA", "CODCXA", "DATAEMISSAO", "DATAVENCIMENTO",  "CODMOEVALORORIGINAL"};
    const QVariantList valores{PagRec,
                               1,
                               PagRec == 1 ? QStringLiteral("C1") : QStringLiteral("F1"),
                               QStringLiteral("NF"),
                               QStringLiteral("DOC-%1").arg(IdLan),
                               Valor,
                               0,
                               1,
                               1,
                               QStringLiteral("CX1"),
                               kEmissao.startOfDay(),
                               kVencimento.startOfDay(),
                               QStringLiteral("R$")};
    for (int i = 0; i < base.size(); ++i)
      if (!Colunas.contains(base[i])) {
        Colunas << base[i];
        Dados << valores[i];
      }
    Lancamento(IdLan, Colunas, Dados);
  }
  // Both balances of an account added up.
  Currency Saldo(const QString& Conta)
  {
    return Currency(Valor(QStringLiteral("SELECT SALDOINSTANTANEO + SALDONAOCOMPENSADO FROM FCXA WHERE CODCOLIGADA "
                                         "= 1 AND CODCXA = :1"),
                          {Conta})
                        .toDouble());
  }
  int Conta(const QString& Tabela) { return Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Tabela)).toInt(); }
  // What a failed settlement must leave unchanged: entries, lines, balances and relations.
  QString Foto()
  {
    return BaixaModulo::Foto(
        {"SELECT IDLAN, STATUSLAN, VALORORIGINAL, VALORBAIXADO, CODCXA, DATABAIXA, IDXCX FROM FLAN ORDER BY IDLAN",
         "SELECT IDXCX, CODCXA, VALOR, COMPENSADO FROM FXCX ORDER BY IDXCX",
         "SELECT CODCXA, SALDOINSTANTANEO, SALDONAOCOMPENSADO FROM FCXA ORDER BY CODCXA",
         "SELECT IDLAN, IDLANREL, TIPOREL FROM FRELLAN ORDER BY IDLAN, IDLANREL"});
  }
  // Settles through a new facade; the message of the failure, "" when settled.
  QString Baixa(int IdLan, const std::function<void(TBxLan&)>& Pedido = nullptr)
  {
    try {
      TBxLan bx;
      if (Pedido)
        Pedido(bx);
      bx.Baixar(IdLan);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
};

// The amount settled, the line's signed value and the change of the account balance are one
// amount; a partial settlement's remainder holds the rest to the cent.
TEST_P(BaixaLan, ValoresBaixadoLinhaESaldo)
{
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM) VALUES "
                                  "('US$', 'Dólar', 4, 0)"),
                   {});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, "
                                  "51234)"),
                   {kVencimento.startOfDay()});
  struct TCaso {
    const char* Nome;
    int PagRec;
    double Valor;
    QStringList Colunas;
    QVariantList Dados;
    QDate Dia;
    double Pago;  // 0: the whole net value
    double Baixado;
  };
  const QDate atrasado(2025, 3, 25);
  const TCaso casos[] = {
      {"a receber integral", 1, 1250, {}, {}, kVencimento, 0, 1250},
      {"a pagar integral", 2, 1250, {}, {}, kVencimento, 0, 1250},
      {"a receber atrasado com juros e multa", 1, 1250, {"JUROSDIA", "VALORMULTA"}, {0.1, 25}, atrasado, 0, 1293.75},
      {"a pagar em moeda estrangeira",
       2,
       100,
       {"MOEDAVINCULO", "CODMOEVALORORIGINAL"},
       {QStringLiteral("US$"), QStringLiteral("US$")},
       kVencimento,
       0,
       512.34},
      {"a receber parcial", 1, 2000, {}, {}, kVencimento, 1800, 1800},
      {"a pagar parcial atrasado", 2, 1250, {"JUROSDIA"}, {0.1}, atrasado, 1000, 1000},
  };
  int id = 1000;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const bool moeda = c.Colunas.contains(QStringLiteral("MOEDAVINCULO"));
    Param()->UsarMoedaVinculoAdiantamento = moeda;
    Param()->UsarMultiplasMoedas = moeda;
    Entrada(++id, c.Valor, c.PagRec, c.Colunas, c.Dados);
    const Currency antes = Saldo(QStringLiteral("CX1"));
    const int lancamentos = Conta(QStringLiteral("FLAN"));
    const QString erro = Baixa(id, [&](TBxLan& bx) {
      bx.SetDataBaixa(c.Dia);
      if (c.Pago > 0) {
        bx.SetValorBaixa(C(c.Pago));
        bx.SetVencimentoParcela(QDate(2025, 4, 10));
        bx.SetNumeroDocParcela(QStringLiteral("P-%1").arg(id));
      }
    });
    ASSERT_EQ(erro, QString());
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
    EXPECT_EQ(LanC(id, "VALORBAIXADO"), C(c.Baixado));
    EXPECT_EQ(Lan(id, "DATABAIXA").toDateTime().date(), c.Dia);
    const QVariant linha = Lan(id, "IDXCX");
    ASSERT_FALSE(linha.isNull());
    const Currency valorLinha = Currency(
        Valor(QStringLiteral("SELECT VALOR FROM FXCX WHERE CODCOLIGADA = 1 AND IDXCX = :1"), {linha}).toDouble());
    EXPECT_EQ(valorLinha, c.PagRec == 1 ? C(c.Baixado) : -C(c.Baixado));
    EXPECT_EQ(Saldo(QStringLiteral("CX1")) - antes, valorLinha);
    if (c.Pago > 0) {
      ASSERT_EQ(Conta(QStringLiteral("FLAN")), lancamentos + 1);
      const int resto =
          Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = :1 AND TIPOREL = 11"), {id}).toInt();
      ASSERT_GT(resto, 0);
      EXPECT_EQ(Lan(resto, "STATUSLAN").toInt(), 0);
      // the part settled plus the remainder is the net value at the settlement date
      const Currency liquido =
          LanC(id, "VALORORIGINAL") + LanC(id, "VALORJUROS") + LanC(id, "VALORMULTA") - LanC(id, "VALORDESCONTO");
      EXPECT_EQ(LanC(id, "VALORBAIXADO") + LanC(resto, "VALORORIGINAL"), liquido);
    } else
      EXPECT_EQ(Conta(QStringLiteral("FLAN")), lancamentos);
  }
}

// With nothing set the entry is settled in full on its own account with code 2; each entry
// takes its own defaults, not those of the entry settled before it through the same facade.
TEST_P(BaixaLan, PadroesDeCadaLancamento)
{
  Param()->DataDefaultBaixaReceber = 3;
  Entrada(1001, 500, 1, {"CODCXA"}, {QStringLiteral("CX2")});
  Entrada(1002, 700, 1, {"DATAVENCIMENTO"}, {QDate(2025, 4, 15).startOfDay()});
  {
    TBxLan bx;
    bx.Baixar(1001);
    bx.Baixar(1002);
    EXPECT_FALSE(bx.Dados()->GetDataBaixa().isValid());
    EXPECT_TRUE(bx.Dados()->CodCxa.isEmpty());
  }
  struct TEsperado {
    int IdLan;
    const char* Conta;
    QDate Dia;
    double Baixado;
  };
  const TEsperado esperados[] = {{1001, "CX2", kVencimento, 500}, {1002, "CX1", QDate(2025, 4, 15), 700}};
  for (const TEsperado& e : esperados) {
    SCOPED_TRACE(e.IdLan);
    EXPECT_EQ(Lan(e.IdLan, "STATUSLAN").toInt(), 1);
    EXPECT_EQ(Lan(e.IdLan, "CODBAIXA").toInt(), 2);
    EXPECT_EQ(Lan(e.IdLan, "CODCXA").toString(), QString::fromLatin1(e.Conta));
    EXPECT_EQ(Lan(e.IdLan, "DATABAIXA").toDateTime().date(), e.Dia);
    EXPECT_EQ(LanC(e.IdLan, "VALORBAIXADO"), C(e.Baixado));
    EXPECT_EQ(Valor(QStringLiteral("SELECT CODCXA FROM FXCX WHERE IDXCX = :1"), {Lan(e.IdLan, "IDXCX")}).toString(),
              QString::fromLatin1(e.Conta));
  }
  EXPECT_EQ(Saldo(QStringLiteral("CX2")), C(500));
  EXPECT_EQ(Saldo(QStringLiteral("CX1")), C(700));
  // what the caller sets stays for every entry
  Entrada(1003, 100, 2);
  Entrada(1004, 200, 2);
  {
    TBxLan bx;
    bx.SetCodCxa(QStringLiteral("CX2"));
    bx.SetCodColCxa(1);
    bx.SetDataBaixa(QDate(2025, 3, 20));
    bx.Baixar(1003);
    bx.Baixar(1004);
  }
  for (int id : {1003, 1004}) {
    EXPECT_EQ(Lan(id, "CODCXA").toString(), QStringLiteral("CX2"));
    EXPECT_EQ(Lan(id, "DATABAIXA").toDateTime().date(), QDate(2025, 3, 20));
  }
  EXPECT_EQ(Saldo(QStringLiteral("CX2")), C(200));
}

// A settlement by agreement writes the entry with status 3 and no statement line of its own.
TEST_P(BaixaLan, AcordoSemLinha)
{
  Param()->ValorDifAcordoDesc = 0;
  Entrada(1001, 900, 1);
  const QString erro = Baixa(1001, [](TBxLan& bx) {
    bx.SetDataBaixa(kVencimento);
    bx.Dados()->Acordo = true;
    bx.Dados()->DiferencaAcordo = C(-40);
  });
  ASSERT_EQ(erro, QString());
  EXPECT_EQ(Lan(1001, "STATUSLAN").toInt(), 3);
  EXPECT_EQ(LanC(1001, "VALORDESCONTO"), C(40));
  EXPECT_TRUE(Lan(1001, "IDXCX").isNull());
  EXPECT_EQ(Conta(QStringLiteral("FXCX")), 0);
  EXPECT_EQ(Saldo(QStringLiteral("CX1")), C(0));
}

// A refused or failed settlement leaves entries, lines, balances and relations as they were.
TEST_P(BaixaLan, RecusaNaoGravaNada)
{
  Entrada(1001, 300, 2, {"STATUSLAN"}, {1});
  Entrada(1002, 300, 2);
  Entrada(1003, 300, 1);
  Entrada(1004, 2000, 1);
  Insere(QStringLiteral("FTRBLAN"), {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR"},
         {1, 1, 1002, QStringLiteral("ISS"), 12.34});
  Entrada(1005, 300, 2);
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE FCXA SET USARLIMITEINFERIOR = 1, LIMITEINFERIOR = 0 WHERE CODCXA = 'CX2'"),
                   {});
  Param()->GerarBxCompExt = true;
  ComandoTeste falha(QStringLiteral("ccOnGeraBaixaParcial"),
                     [](QObject*) { throw Exception(QStringLiteral("Parcela recusada.")); });
  struct TCaso {
    const char* Nome;
    int IdLan;
    std::function<void(TBxLan&)> Pedido;
    QString Mensagem;  // empty: any failure
  };
  const TCaso casos[] = {
      {"já baixado", 1001, nullptr, QStringLiteral("Lançamentos devem estar em aberto para poderem ser baixados.")},
      // no tax document type nor collector: the tax payment entry cannot be made
      {"tributos retidos na baixa sem recolhedor", 1002, nullptr, QString()},
      {"conta inativa", 1003, [](TBxLan& bx) { bx.SetCodCxa(QStringLiteral("CX3")); },
       QStringLiteral("Lançamento não pode ser incluído/alterado.\rA Conta Caixa selecionada está inativa.")},
      {"parcela que falha", 1004,
       [](TBxLan& bx) {
         bx.SetValorBaixa(C(1800));
         bx.SetVencimentoParcela(QDate(2025, 4, 10));
       },
       QString()},
      {"linha abaixo do limite inferior", 1005,
       [](TBxLan& bx) {
         bx.SetCodCxa(QStringLiteral("CX2"));
         bx.SetCodColCxa(1);
       },
       QString()},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString antes = Foto();
    const QString erro = Baixa(c.IdLan, [&](TBxLan& bx) {
      bx.SetDataBaixa(kVencimento);
      if (c.Pedido)
        c.Pedido(bx);
    });
    if (c.Mensagem.isEmpty())
      EXPECT_FALSE(erro.isEmpty());
    else
      EXPECT_EQ(erro, c.Mensagem);
    EXPECT_EQ(Foto(), antes);
  }
  // the limit names its cause; the same entry settles on an account without it
  EXPECT_TRUE(Baixa(1005, [](TBxLan& bx) {
                bx.SetDataBaixa(kVencimento);
                bx.SetCodCxa(QStringLiteral("CX2"));
                bx.SetCodColCxa(1);
              }).contains(QStringLiteral("Limite Inferior")));
  EXPECT_EQ(Baixa(1005, [](TBxLan& bx) { bx.SetDataBaixa(kVencimento); }), QString());
  EXPECT_EQ(Saldo(QStringLiteral("CX1")), C(-300));
  // the difference of a failed remainder does not stay for the next settlement
  TBxLan bx;
  bx.SetDataBaixa(kVencimento);
  bx.SetValorBaixa(C(1800));
  bx.SetVencimentoParcela(QDate(2025, 4, 10));
  EXPECT_THROW(bx.Baixar(1004), Exception);
  TfPEmBaixa* modulo = nullptr;
  GetDataModuleRef(modulo);
  EXPECT_EQ(modulo->wtValores->FieldByName(QStringLiteral("DifBxParcial"))->AsCurrency(), Currency());
  ReleaseDataModuleRef(modulo);
}

// One received cheque pays several entries: settling one settles them all by the cheque's
// amounts and compensates its line, no new line; a failure after the rows were written leaves
// entries, line and balances as they were.
TEST_P(BaixaLan, ChequePagaVariosLancamentos)
{
  Cheque(900, {{2001, 1000}, {2002, 500}});
  Entrada(2003, 700, 1);
  const int linhas = Conta(QStringLiteral("FXCX"));
  const QString antes = Foto();
  {
    ComandoTeste falha(QStringLiteral("TBaixaLancamento"), [](QObject*) {
      if (DefaultConnection()->InTransaction())
        throw Exception(QStringLiteral("Aviso recusado."));
    });
    EXPECT_EQ(Baixa(2001, [](TBxLan& bx) { bx.SetDataBaixa(kVencimento); }), QStringLiteral("Aviso recusado."));
  }
  EXPECT_EQ(Foto(), antes);

  ASSERT_EQ(Baixa(2001, [](TBxLan& bx) { bx.SetDataBaixa(kVencimento); }), QString());
  for (const auto& [id, valor] : {std::pair{2001, 1000.0}, std::pair{2002, 500.0}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
    EXPECT_EQ(LanC(id, "VALORBAIXADO"), C(valor));
    EXPECT_EQ(Lan(id, "IDXCX").toInt(), 900);
  }
  EXPECT_EQ(Lan(2003, "STATUSLAN").toInt(), 0);
  EXPECT_EQ(Conta(QStringLiteral("FXCX")), linhas);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COMPENSADO FROM FXCX WHERE IDXCX = 900")).toInt(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT SALDOINSTANTANEO FROM FCXA WHERE CODCXA = 'CX1'")).toDouble(), 1500.0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT SALDONAOCOMPENSADO FROM FCXA WHERE CODCXA = 'CX1'")).toDouble(), 0.0);
}

// Another station settles the entry between the check and the write: this one stops with the
// message and writes nothing.
TEST_P(BaixaLan, OutraEstacaoBaixouAntes)
{
  Entrada(1001, 400, 1);
  auto outra = NewConnection(QStringLiteral("OUTRA"));
  TBxLan bx;
  BaixaAtual()->Eventos()->OnConfirmaBaixa = [&](void*, QVariant&) {
    ExecSQLCommandDB(outra.get(),
                     QStringLiteral("UPDATE FLAN SET STATUSLAN = 1, CODCXA = 'CX2' WHERE CODCOLIGADA = 1 AND IDLAN = "
                                    "1001 AND STATUSLAN = 0"),
                     {});
  };
  const QString antes = Foto();
  bx.SetDataBaixa(kVencimento);
  QString erro = ErroAoBaixar(bx, 1001);
  BaixaAtual()->Eventos()->OnConfirmaBaixa = nullptr;
  EXPECT_EQ(erro, QStringLiteral("A baixa não foi efetuada. O lançamento foi alterado por outro usuário."));
  EXPECT_EQ(Lan(1001, "CODCXA").toString(), QStringLiteral("CX2"));
  EXPECT_TRUE(Lan(1001, "IDXCX").isNull());
  EXPECT_EQ(Conta(QStringLiteral("FXCX")), 0);
  EXPECT_EQ(Saldo(QStringLiteral("CX1")), C(0));
  EXPECT_NE(Foto(), antes);
  // the module reads the entry again: settling it once more is refused, not skipped
  erro = ErroAoBaixar(bx, 1001);
  EXPECT_EQ(erro, QStringLiteral("Lançamentos devem estar em aberto para poderem ser baixados."));
}

// Another station changes the open entry after this one read it, leaving it open: the
// settlement stops with the message and writes nothing; the next one reads the entry again
// and settles it as the other left it.
TEST_P(BaixaLan, OutraEstacaoAlterouAntes)
{
  struct TCaso {
    const char* Nome;
    const char* Alteracao;
    double Valor;  // the value settled afterwards
  };
  const TCaso casos[] = {
      {"histórico", "HISTORICO = 'Alterado na outra'", 400},
      {"valor", "VALORORIGINAL = 450", 450},
      {"vencimento", "DATAVENCIMENTO = DATAEMISSAO", 400},
  };
  int id = 1000;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Entrada(++id, 400, 1);
    const Currency saldo = Saldo(QStringLiteral("CX1"));
    const int linhas = Conta(QStringLiteral("FXCX"));
    auto outra = NewConnection(QStringLiteral("OUTRA"));
    TBxLan bx;
    bool alterou = false;
    BaixaAtual()->Eventos()->OnConfirmaBaixa = [&](void*, QVariant&) {
      if (std::exchange(alterou, true))
        return;
      ASSERT_EQ(ExecSQLCommandDB(outra.get(),
                                 QStringLiteral("UPDATE FLAN SET %1 WHERE CODCOLIGADA = 1 AND IDLAN = :1")
                                     .arg(QString::fromLatin1(c.Alteracao)),
                                 {id}),
                1);
    };
    bx.SetDataBaixa(kVencimento);
    QString erro = ErroAoBaixar(bx, id);
    EXPECT_TRUE(alterou);
    EXPECT_EQ(erro, QStringLiteral("A baixa não foi efetuada. O lançamento foi alterado por outro usuário."));
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 0);
    EXPECT_TRUE(Lan(id, "IDXCX").isNull());
    EXPECT_TRUE(Lan(id, "VALORBAIXADO").isNull());
    EXPECT_EQ(Conta(QStringLiteral("FXCX")), linhas);
    EXPECT_EQ(Saldo(QStringLiteral("CX1")), saldo);
    // read again, the entry settles
    erro = ErroAoBaixar(bx, id);
    BaixaAtual()->Eventos()->OnConfirmaBaixa = nullptr;
    EXPECT_EQ(erro, QString());
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
    EXPECT_FALSE(Lan(id, "IDXCX").isNull());
    EXPECT_EQ(Conta(QStringLiteral("FXCX")), linhas + 1);
    EXPECT_EQ(Saldo(QStringLiteral("CX1")) - saldo, C(c.Valor));
  }
}

// Settled inside the caller's transaction, an entry another user settled after it was read
// is refused before the settlement writes anything: the caller that goes on and commits
// commits no line and no balance of it.
TEST_P(BaixaLan, RecusadaNaTransacaoDoChamadorNaoDeixaLinha)
{
  Entrada(1001, 400, 1);
  TDatabase* db = DefaultConnection();
  TBxLan bx;
  BaixaAtual()->Eventos()->OnConfirmaBaixa = [&](void*, QVariant&) {
    ExecSQLCommandDB(db, QStringLiteral("UPDATE FLAN SET STATUSLAN = 1 WHERE CODCOLIGADA = 1 AND IDLAN = 1001"), {});
  };
  db->StartTransaction();
  bx.SetDataBaixa(kVencimento);
  QString erro = ErroAoBaixar(bx, 1001);
  BaixaAtual()->Eventos()->OnConfirmaBaixa = nullptr;
  ASSERT_TRUE(db->InTransaction());
  db->Commit();
  EXPECT_EQ(erro, QStringLiteral("A baixa não foi efetuada. O lançamento foi alterado por outro usuário."));
  EXPECT_EQ(Lan(1001, "STATUSLAN").toInt(), 1);
  EXPECT_TRUE(Lan(1001, "IDXCX").isNull());
  EXPECT_EQ(Conta(QStringLiteral("FXCX")), 0);
  EXPECT_EQ(Saldo(QStringLiteral("CX1")), C(0));
}

// Two stations at once: the one that claimed the row first decides; the other waits for it
// and then either stops (the first committed) or settles (the first gave up).
TEST_P(BaixaLan, DuasEstacoesAoMesmoTempo)
{
  if (!IsPostgreSQL())
    GTEST_SKIP() << "concorrência entre conexões: PostgreSQL";
  struct TCaso {
    const char* Nome;
    bool OutraConfirma;
  };
  const TCaso casos[] = {{"a outra confirma", true}, {"a outra desiste", false}};
  int id = 1000;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Entrada(++id, 400, 1);
    const Currency antes = Saldo(QStringLiteral("CX1"));
    auto outra = NewConnection(QStringLiteral("OUTRA"));
    outra->StartTransaction();
    ASSERT_EQ(ExecSQLCommandDB(outra.get(),
                               QStringLiteral("UPDATE FLAN SET STATUSLAN = 1 WHERE CODCOLIGADA = 1 AND IDLAN = :1 AND "
                                              "STATUSLAN = 0"),
                               {id}),
              1);
    std::atomic<bool> terminou{false};
    std::thread fim([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      terminou = true;
      if (c.OutraConfirma)
        outra->Commit();
      else
        outra->Rollback();
    });
    const QString erro = Baixa(id, [](TBxLan& bx) { bx.SetDataBaixa(kVencimento); });
    fim.join();
    EXPECT_TRUE(terminou.load());
    if (c.OutraConfirma) {
      EXPECT_EQ(erro, QStringLiteral("A baixa não foi efetuada. O lançamento foi alterado por outro usuário."));
      EXPECT_TRUE(Lan(id, "IDXCX").isNull());
      EXPECT_EQ(Saldo(QStringLiteral("CX1")), antes);
    } else {
      EXPECT_EQ(erro, QString());
      EXPECT_FALSE(Lan(id, "IDXCX").isNull());
      EXPECT_EQ(Saldo(QStringLiteral("CX1")) - antes, C(400));
    }
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
  }
}

// The remainder's document number: the one asked for, else the numbering command's.
TEST_P(BaixaLan, NumeroDaParcela)
{
  Entrada(1001, 2000, 1);
  Entrada(1002, 2000, 1);
  const auto parcial = [](const QString& Numero) {
    return [Numero](TBxLan& bx) {
      bx.SetDataBaixa(kVencimento);
      bx.SetValorBaixa(C(1500));
      bx.SetVencimentoParcela(QDate(2025, 4, 10));
      bx.SetNumeroDocParcela(Numero);
    };
  };
  const QString erro = Baixa(1001, parcial(QStringLiteral("PARC-1")));
  ASSERT_EQ(erro, QString());
  const auto resto = [this](int IdLan) {
    return Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = :1 AND TIPOREL = 11"), {IdLan}).toInt();
  };
  EXPECT_EQ(Lan(resto(1001), "NUMERODOCUMENTO").toString(), QStringLiteral("PARC-1"));
  EXPECT_EQ(LanC(resto(1001), "VALORORIGINAL"), C(500));
  QString recebido;
  ComandoTeste numera(QStringLiteral("TccGeraNumeroLancBaixaParcial"), [&recebido](QObject* P) {
    auto* g = static_cast<TPlgGenerico*>(P);
    recebido = g->Valor.toString();
    g->Resultado = QStringLiteral("NUM-9");
  });
  ASSERT_EQ(Baixa(1002, parcial(QStringLiteral("PARC-2"))), QString());
  EXPECT_EQ(Lan(resto(1002), "NUMERODOCUMENTO").toString(), QStringLiteral("NUM-9"));
  EXPECT_TRUE(recebido.startsWith(QStringLiteral("1002;PARC-2;")));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FRELLAN WHERE TIPOREL = 11")).toInt(), 2);
}

// The database refuses the remainder's row after the entry and its line were written: entries,
// lines, balances and relations stay as they were, and the same facade settles the entry next.
TEST_P(BaixaLan, ParcelaRecusadaPeloBancoNaoGravaNada)
{
  Entrada(1001, 2000, 1);
  Entrada(1002, 2000, 1);
  const auto parcial = [](TBxLan& bx) {
    bx.SetDataBaixa(kVencimento);
    bx.SetValorBaixa(C(1500));
    bx.SetVencimentoParcela(QDate(2025, 4, 10));
  };
  ASSERT_EQ(Baixa(1001, parcial), QString());
  const int resto = Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = 1001 AND TIPOREL = 11")).toInt();
  ASSERT_GT(resto, 0);
  // the number the next remainder draws is taken already
  Entrada(resto + 1, 10, 1);
  const QString antes = Foto();
  TBxLan bx;
  parcial(bx);
  QString erro = ErroAoBaixar(bx, 1002);
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Já existe um lançamento com o número"))) << qPrintable(erro);
  EXPECT_EQ(Foto(), antes);
  bx.SetValorBaixa(Currency());
  bx.Baixar(1002);
  EXPECT_EQ(Lan(1002, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(LanC(1002, "VALORBAIXADO"), C(2000));
  EXPECT_EQ(Saldo(QStringLiteral("CX1")), C(3500));
}

// A request that names neither the remainder's number nor its type: the remainder keeps the
// entry's document type and gets a number of its own.
TEST_P(BaixaLan, ParcelaSemNumeroNemTipo)
{
  Entrada(1001, 2000, 1);
  const QString erro = Baixa(1001, [](TBxLan& bx) {
    bx.SetDataBaixa(kVencimento);
    bx.SetValorBaixa(C(1200));
    bx.SetVencimentoParcela(QDate(2025, 5, 2));
  });
  ASSERT_EQ(erro, QString());
  const int resto = Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = 1001 AND TIPOREL = 11")).toInt();
  EXPECT_EQ(Lan(resto, "CODTDO").toString(), QStringLiteral("NF"));
  EXPECT_FALSE(Lan(resto, "NUMERODOCUMENTO").toString().trimmed().isEmpty());
  EXPECT_EQ(Lan(resto, "DATAVENCIMENTO").toDateTime().date(), QDate(2025, 5, 2));
  EXPECT_EQ(LanC(resto, "VALORORIGINAL"), C(800));
  EXPECT_EQ(Lan(resto, "IDBAIXAPARCIAL").toInt(), 1001);
}

QX_INSTANTIATE_DB_TEST(BaixaLan);
