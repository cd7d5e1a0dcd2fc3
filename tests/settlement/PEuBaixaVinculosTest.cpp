// Returns and advances linked to an entry settled through the facade: the returns are
// settled with it in ascending order up to its value, refused links are removed, an unused
// advance excess goes back to the advance, all in the settlement's one transaction.
#include "BaixaModuloFixture.h"
#include "PEmBaixa.h"
#include "PEmVinculo.h"
#include "PEuBaixa.h"
#include "PEuBxLan.h"
#include "PEuPlugin.h"
#include "PlenorbQX.h"
#include "core/Exception.h"
#include "QXSGeneralForms.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

Currency Cv(double V) { return Currency(V); }

}  // namespace

// The shared settlement fixture with the return document type DEV and the advance type ADI.
class BaixaVinculos : public BaixaModulo {
protected:
  void SetUp() override
  {
    BaixaModulo::SetUp();
    const QStringList tdo{"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"};
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("DEV"), 3, 1});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("ADI"), 3, 2});
  }
  // An open return of customer C1 for Valor that reduces the entry IdEntrada.
  void Devolucao(int IdLan, double Valor, int IdEntrada)
  {
    Entrada(IdLan, 2, Valor, {"CODCFO", "CODTDO", "IDDEVOLUCAO"},
            {QStringLiteral("C1"), QStringLiteral("DEV"), IdEntrada});
  }
  // An advance received from C1, already settled, with Saldo still to be used.
  void Adiantamento(int IdLan, double Valor, double Saldo)
  {
    Entrada(IdLan, 1, Valor, {"CODTDO", "STATUSLAN", "VALORBAIXADO", "DATABAIXA", "VALORADIANTAMENTO"},
            {QStringLiteral("ADI"), 1, Valor, QDate(2025, 2, 1).startOfDay(), Saldo});
  }
  void Relacao(int IdLan, int IdLanRel, int Tipo)
  {
    Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, IdLan, IdLanRel, Tipo});
  }
  int Relacoes(int IdLan, int Tipo)
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM FRELLAN WHERE IDLAN = :1 AND TIPOREL = :2"), {IdLan, Tipo})
        .toInt();
  }
  QString Estado()
  {
    return Foto(
        {"SELECT IDLAN, STATUSLAN, VALORBAIXADO, VALORDEVOLUCAO, IDDEVOLUCAO, VALORADIANTAMENTO FROM FLAN "
         "ORDER BY IDLAN",
         "SELECT IDLAN, IDLANREL, TIPOREL FROM FRELLAN ORDER BY IDLAN, IDLANREL", "SELECT COUNT(*) FROM FXCX",
         "SELECT SALDOINSTANTANEO, SALDONAOCOMPENSADO FROM FCXA"});
  }
};

// Returns of 30 and 50 on an entry of 60: the 30 is settled whole, the 50 only by 30, and
// the 20 left of it stays open as its remainder; the returns make no cash line.
TEST_P(BaixaVinculos, DevolucoesBaixadasAteOValorDoLancamento)
{
  Param()->UsarDevolucao = true;
  Entrada(101, 1, 60, {"VALORDEVOLUCAO"}, {60});
  Devolucao(103, 50, 101);
  Devolucao(102, 30, 101);
  {
    // the remainder of the return takes the number and due date of the request
    TBxLan bx;
    bx.SetDataBaixa(Vencimento());
    bx.SetNumeroDocParcela(QStringLiteral("DEV-3R"));
    bx.SetVencimentoParcela(QDate(2025, 4, 10));
    bx.Baixar(101);
  }
  EXPECT_EQ(Lan(101, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(LanC(101, "VALORBAIXADO"), Currency());
  EXPECT_EQ(Lan(102, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(LanC(102, "VALORBAIXADO"), Cv(30));
  EXPECT_EQ(Lan(103, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(LanC(103, "VALORBAIXADO"), Cv(30));
  for (int id : {102, 103})
    EXPECT_TRUE(Lan(id, "IDXCX").isNull()) << id;
  const int resto = Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = 103 AND TIPOREL = 11")).toInt();
  ASSERT_GT(resto, 0);
  EXPECT_EQ(Lan(resto, "STATUSLAN").toInt(), 0);
  EXPECT_EQ(LanC(resto, "VALORORIGINAL"), Cv(20));
  EXPECT_EQ(Lan(resto, "NUMERODOCUMENTO").toString(), QStringLiteral("DEV-3R"));
  EXPECT_EQ(Lan(resto, "CODTDO").toString(), QStringLiteral("DEV"));
  EXPECT_EQ(Lan(resto, "PAGREC").toInt(), 2);
  EXPECT_TRUE(Lan(resto, "IDDEVOLUCAO").isNull());
  EXPECT_EQ(Saldo(), Currency());
}

// The partial-settlement question names the return settled in part and offers its data;
// a cancel leaves everything as it was, otherwise the remainder takes the number typed.
TEST_P(BaixaVinculos, DadosDaBaixaParcialDaDevolucao)
{
  Param()->UsarDevolucao = true;
  Entrada(101, 1, 60, {"VALORDEVOLUCAO"}, {60});
  Devolucao(102, 30, 101);
  Devolucao(103, 50, 101);
  const QString antes = Estado();
  for (const int resposta : {2, 1}) {
    SCOPED_TRACE(resposta);
    QStringList textos;
    QString erro;
    try {
      TBxLan bx;
      bx.SetDataBaixa(Vencimento());
      TBaixa* motor = BaixaAtual();
      ASSERT_NE(motor, nullptr);
      TfPEmBaixa* modulo = nullptr;
      GetDataModuleRef(modulo);
      ReleaseDataModuleRef(modulo);
      QString oferecido;
      int vinculado = 0;
      motor->Eventos()->OnDadosBaixaParcial = [&](void*, QVariant& Valor) {
        textos << Valor.toString();
        TDataSet* w = modulo->wtValores;
        oferecido = w->FieldByName(QStringLiteral("NumeroDocumento"))->AsString() + u'/' +
                    w->FieldByName(QStringLiteral("TipoDoc"))->AsString();
        vinculado = w->FieldByName(QStringLiteral("IdLanVinc"))->AsInteger();
        w->FieldByName(QStringLiteral("NumeroDocumento"))->SetAsString(QStringLiteral("DEV-R"));
        Valor = resposta;
      };
      bx.Baixar(101);
      motor->Eventos()->OnDadosBaixaParcial = nullptr;
      EXPECT_EQ(oferecido, QStringLiteral("DOC-103/DEV"));
      EXPECT_EQ(vinculado, 103);
    } catch (const Exception& e) {
      erro = e.Message();
    }
    ASSERT_EQ(textos, QStringList{QStringLiteral(" da devolução")});
    if (resposta == 2) {
      EXPECT_EQ(erro, QStringLiteral("Baixa parcial da devolução não foi efetuada."));
      EXPECT_EQ(Estado(), antes);
      continue;
    }
    ASSERT_EQ(erro, QString());
    const int resto = Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = 103 AND TIPOREL = 11")).toInt();
    ASSERT_GT(resto, 0);
    EXPECT_EQ(LanC(resto, "VALORORIGINAL"), Cv(20));
    EXPECT_EQ(Lan(resto, "NUMERODOCUMENTO").toString(), QStringLiteral("DEV-R"));
    EXPECT_EQ(Lan(resto, "CODTDO").toString(), QStringLiteral("DEV"));
  }
}

// A return that fails to settle leaves the entry and every return as they were.
TEST_P(BaixaVinculos, FalhaNaDevolucaoNaoGravaNada)
{
  Param()->UsarDevolucao = true;
  Entrada(1, 1, 100, {"VALORDEVOLUCAO"}, {70});
  Devolucao(2, 30, 1);
  Devolucao(3, 40, 1);
  const QString antes = Estado();
  {
    ComandoTeste falha(QStringLiteral("TOnBeforePostLancamento"), [](QObject* P) {
      auto* d = static_cast<TDataSet*>(P);
      if (d->FieldByName(QStringLiteral("IDLAN"))->AsInteger() == 3 && d->State() == dsEdit)
        throw Exception(QStringLiteral("Devolução recusada."));
    });
    const QString erro = Baixa(1, Vencimento());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao baixar lançamento(s) de devolução vinculado(s).\r (")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("Devolução recusada."))) << erro.toStdString();
  }
  EXPECT_EQ(Estado(), antes);
  // and then it goes through: 30 in cash and both returns settled
  ASSERT_EQ(Baixa(1, Vencimento()), QString());
  EXPECT_EQ(LanC(1, "VALORBAIXADO"), Cv(30));
  EXPECT_EQ(Saldo(), Cv(30));
  for (int id : {2, 3})
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1) << id;
}

// With returns or advances off, the settled entry loses those links and nothing linked is
// settled.
TEST_P(BaixaVinculos, VinculosRecusadosSaoDesfeitos)
{
  Entrada(1, 1, 100);
  Devolucao(2, 30, 1);
  Adiantamento(9, 40, 0);
  Relacao(1, 9, 2);
  ASSERT_EQ(Baixa(1, Vencimento()), QString());
  EXPECT_EQ(LanC(1, "VALORBAIXADO"), Cv(100));
  EXPECT_TRUE(Lan(2, "IDDEVOLUCAO").isNull());
  EXPECT_EQ(Lan(2, "STATUSLAN").toInt(), 0);
  EXPECT_EQ(Relacoes(1, 2), 0);
}

// A return linked to an entry after an earlier settlement of it (reversed since) is still
// unlinked when the entry is settled again; a return of another entry keeps its link.
TEST_P(BaixaVinculos, DevolucaoVinculadaDepoisDeOutraBaixa)
{
  qxui::App();
  const TodosOsDireitos direitos;
  Entrada(1, 1, 100);
  Entrada(3, 1, 100);
  Devolucao(4, 20, 3);
  ASSERT_EQ(Baixa(1, Vencimento()), QString());
  ASSERT_EQ(CancelaBaixa(1), QString());
  Devolucao(2, 30, 1);
  ASSERT_EQ(Baixa(1, Vencimento()), QString());
  EXPECT_EQ(Lan(1, "STATUSLAN").toInt(), 1);
  EXPECT_TRUE(Lan(2, "IDDEVOLUCAO").isNull());
  EXPECT_EQ(Lan(4, "IDDEVOLUCAO").toInt(), 3);
}

// An advance above the entry's value is cut to it; with a type-22 relation the excess is
// taken off the advance entry's own balance. Below the value it stands as given.
TEST_P(BaixaVinculos, ExcessoDoAdiantamentoVoltaAoAdiantamento)
{
  Param()->UsarAdiantamento = true;
  struct TCaso {
    double Valor, Adiantamento;
    double Usado, Baixado, SaldoDepois;
  };
  const TCaso casos[] = {
      {60, 100, 60, 0, 60},
      {150, 100, 100, 50, 100},
  };
  int id = 10;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Valor);
    const int lan = ++id, adi = ++id;
    Adiantamento(adi, c.Adiantamento, c.Adiantamento);
    Entrada(lan, 1, c.Valor, {"VALORADIANTAMENTO"}, {c.Adiantamento});
    Relacao(lan, adi, 22);
    ASSERT_EQ(Baixa(lan, Vencimento()), QString());
    EXPECT_EQ(Lan(lan, "STATUSLAN").toInt(), 1);
    EXPECT_EQ(LanC(lan, "VALORADIANTAMENTO"), Cv(c.Usado));
    EXPECT_EQ(LanC(lan, "VALORBAIXADO"), Cv(c.Baixado));
    EXPECT_EQ(LanC(adi, "VALORADIANTAMENTO"), Cv(c.SaldoDepois));
    EXPECT_EQ(Relacoes(lan, 22), 1);
  }
}

// The return value chosen in the linking question is cut to the entry's value unless the
// entry also holds an advance; answering "keep" leaves the link as it was.
TEST_P(BaixaVinculos, ValorDaDevolucaoEscolhido)
{
  Param()->UsarDevolucao = true;
  Param()->UsarDevAdiMesmoLan = true;
  struct TCaso {
    const char* Nome;
    int Resposta;
    double Vinculo, AdiantamentoLan, Devolucao;
  };
  const TCaso casos[] = {
      {"acima do valor", 1, 80, 0, 60},
      {"abaixo do valor", 1, 20, 0, 20},
      {"com adiantamento", 1, 80, 5, 80},
      {"mantido", 6, 80, 0, 10},
  };
  int id = 20;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const int lan = ++id;
    Entrada(lan, 1, 60, {"VALORDEVOLUCAO", "VALORADIANTAMENTO"}, {10, c.AdiantamentoLan});
    Devolucao(++id, 5, lan);
    QStringList perguntas;
    QString erro;
    try {
      TBxLan bx;
      bx.SetDataBaixa(Vencimento());
      TBaixa* motor = BaixaAtual();
      ASSERT_NE(motor, nullptr);
      motor->FValorVinculo = Cv(c.Vinculo);
      motor->Eventos()->OnPergunta = [&](void*, QVariant& Resposta) {
        perguntas << Resposta.toString();
        Resposta = c.Resposta;
      };
      bx.Baixar(lan);
      motor->Eventos()->OnPergunta = nullptr;
    } catch (const Exception& e) {
      erro = e.Message();
    }
    // a value chosen above what the entry and its advance cover is refused
    if (c.AdiantamentoLan > 0) {
      EXPECT_TRUE(erro.contains(QStringLiteral("valor total maior que seu valor líquido"))) << erro.toStdString();
      EXPECT_EQ(Lan(lan, "STATUSLAN").toInt(), 0);
      continue;
    }
    ASSERT_EQ(erro, QString());
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].startsWith(QStringLiteral("Deseja Alterar a vinculação atual de Devolução")));
    EXPECT_EQ(LanC(lan, "VALORDEVOLUCAO"), Cv(c.Devolucao));
    EXPECT_EQ(LanC(lan, "VALORBAIXADO"), Cv(60 - c.Devolucao));
  }
}

// The linking list holds the open entries of the customer that may still be linked,
// smallest first, each with the total already linked to it.
TEST_P(BaixaVinculos, ListaDeLancamentosVinculaveis)
{
  Entrada(1, 1, 300, {"VALORADIANTAMENTO", "VALORDEVOLUCAO", "VALORNOTACREDITO"}, {10, 20, 5});
  Entrada(2, 1, 100, {"NFOUDUP", "NUMBLOQUEIOS"}, {0, 0});
  Entrada(3, 1, 50, {"STATUSLAN"}, {1});
  Entrada(4, 1, 60, {"NFOUDUP"}, {1});
  Entrada(5, 1, 70, {"NUMBLOQUEIOS"}, {1});
  Entrada(6, 1, 80, {"BAIXAAUTORIZADA"}, {0});
  Devolucao(7, 90, 1);
  Entrada(8, 2, 110);  // supplier F1
  Entrada(9, 1, 120, {"IDADIANTAMENTO"}, {2});
  TdmVinculo* modulo = nullptr;
  GetDataModuleRef(modulo);
  struct TLibera {
    TdmVinculo* M;
    ~TLibera() { ReleaseDataModuleRef(M); }
  } libera{modulo};
  TdmVinculo* outro = nullptr;
  GetDataModuleRef(outro);
  EXPECT_EQ(outro, modulo);
  ReleaseDataModuleRef(outro);
  modulo->AbreLancamentos(1, QStringLiteral("C1"));
  TClientDataSet* v = modulo->Vinculados;
  QStringList lista;
  for (v->First(); !v->Eof(); v->Next())
    lista << QStringLiteral("%1:%2")
                 .arg(v->FieldByName(QStringLiteral("IDLAN"))->AsInteger())
                 .arg(v->FieldByName(QStringLiteral("ValorVinculado"))->AsCurrency().ToDouble());
  EXPECT_EQ(lista.join(u' '), QStringLiteral("2:0 1:35"));
}

// A credit note pays its linked entries smallest first while it covers them; those it does
// not reach lose the link and are listed; no cash line is made. Reversed, the credit note
// takes every entry it paid back.
TEST_P(BaixaVinculos, NotaDeCreditoPagaSeusLancamentos)
{
  Param()->UsarNotaCredito = true;
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NC"), 3, 3});
  Entrada(1, 2, 100, {"CODCFO", "CODTDO"}, {QStringLiteral("C1"), QStringLiteral("NC")});
  Entrada(5, 1, 80, {"IDNOTACREDITO"}, {1});
  Entrada(3, 1, 70, {"IDNOTACREDITO"}, {1});
  Entrada(2, 1, 30, {"IDNOTACREDITO"}, {1});
  QStringList mensagens;
  QString erro;
  try {
    TBxLan bx;
    bx.SetDataBaixa(Vencimento());
    TfPEmBaixa* modulo = nullptr;
    GetDataModuleRef(modulo);
    ReleaseDataModuleRef(modulo);
    bx.Baixar(1);
    mensagens = modulo->MensagensNotaCredito;
  } catch (const Exception& e) {
    erro = e.Message();
  }
  ASSERT_EQ(erro, QString());
  EXPECT_EQ(Lan(1, "STATUSLAN").toInt(), 1);
  for (const auto& [id, credito] : {std::pair{2, 30.0}, std::pair{3, 70.0}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
    EXPECT_EQ(LanC(id, "VALORNOTACREDITO"), Cv(credito));
    EXPECT_EQ(LanC(id, "VALORBAIXADO"), Currency());
  }
  EXPECT_EQ(Lan(5, "STATUSLAN").toInt(), 0);
  EXPECT_TRUE(Lan(5, "IDNOTACREDITO").isNull());
  ASSERT_EQ(mensagens.size(), 2);
  EXPECT_EQ(mensagens[1], QStringLiteral("Ref: 5  Número documento: DOC-5"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(), 0);
  EXPECT_EQ(Saldo(), Currency());

  qxui::App();
  TodosOsDireitos direitos;
  ASSERT_EQ(CancelaBaixa(1), QString());
  for (int id : {1, 2, 3})
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 0) << id;
}

// A failure while a credit note's entries are settled leaves the credit note and every
// entry as they were.
TEST_P(BaixaVinculos, FalhaNumLancamentoDaNotaDeCreditoNaoGravaNada)
{
  Param()->UsarNotaCredito = true;
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NC"), 3, 3});
  Entrada(81, 2, 100, {"CODCFO", "CODTDO"}, {QStringLiteral("C1"), QStringLiteral("NC")});
  Entrada(82, 1, 30, {"IDNOTACREDITO"}, {81});
  Entrada(83, 1, 70, {"IDNOTACREDITO"}, {81});
  const QString antes = Estado();
  {
    ComandoTeste falha(QStringLiteral("TOnBeforePostLancamento"), [](QObject* P) {
      auto* d = static_cast<TDataSet*>(P);
      if (d->FieldByName(QStringLiteral("IDLAN"))->AsInteger() == 83 &&
          d->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger() == 1)
        throw Exception(QStringLiteral("Lançamento recusado."));
    });
    const QString erro = Baixa(81, Vencimento());
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao baixar o lançamento ref. \"83\" vinculado à Nota de Crédito.")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("Lançamento recusado."))) << erro.toStdString();
  }
  EXPECT_EQ(Estado(), antes);
  ASSERT_EQ(Baixa(81, Vencimento()), QString());
  for (int id : {81, 82, 83})
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1) << id;
}

// A credit note worth more than its entries, or with a linked entry that cannot be settled,
// is refused with its message and nothing is written.
TEST_P(BaixaVinculos, NotaDeCreditoRecusada)
{
  Param()->UsarNotaCredito = true;
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NC"), 3, 3});
  struct TCaso {
    const char* Nome;
    int Bloqueios;
    QString Inicio;
  };
  const TCaso casos[] = {
      {"valor maior que os lançamentos", 0, QStringLiteral("O valor total líquido do(s) lançamento(s) vinculado(s) (")},
      {"lançamento bloqueado", 1,
       QStringLiteral("O(s) seguinte(s) lançamento(s) não pode(m) ser baixado(s):\rRef.: \"%1\"\rNúmero documento: "
                      "\"DOC-%1\"\r")},
  };
  int id = 40;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const int nota = ++id, vinculado = ++id;
    Entrada(nota, 2, 200, {"CODCFO", "CODTDO"}, {QStringLiteral("C1"), QStringLiteral("NC")});
    Entrada(vinculado, 1, 30, {"IDNOTACREDITO", "NUMBLOQUEIOS"}, {nota, c.Bloqueios});
    const QString antes = Estado();
    const QString erro = Baixa(nota, Vencimento());
    EXPECT_TRUE(erro.startsWith(c.Inicio.contains(u'%') ? c.Inicio.arg(vinculado) : c.Inicio)) << erro.toStdString();
    if (c.Bloqueios == 0) {
      EXPECT_TRUE(erro.endsWith(QStringLiteral("Baixa Cancelada."))) << erro.toStdString();
    }
    EXPECT_EQ(Estado(), antes);
  }
}

// Entries paid by one cheque line take their linked returns along, keeping their values
// without questions, in the one transaction of the line.
TEST_P(BaixaVinculos, ChequeComDevolucaoVinculada)
{
  Param()->UsarDevolucao = true;
  Cheque(50, {{61, 70}, {62, 40}});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET VALORORIGINAL = 100, VALORDEVOLUCAO = 30 WHERE IDLAN = 61"), {});
  Devolucao(63, 30, 61);
  const QString antes = Estado();
  {
    ComandoTeste falha(QStringLiteral("TBaixaLancamento"),
                       [](QObject*) { throw Exception(QStringLiteral("Falha depois da baixa.")); });
    EXPECT_EQ(Baixa(61, Vencimento()), QStringLiteral("Falha depois da baixa."));
  }
  EXPECT_EQ(Estado(), antes);
  ASSERT_EQ(Baixa(61, Vencimento()), QString());
  EXPECT_EQ(Lan(61, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(LanC(61, "VALORBAIXADO"), Cv(70));
  EXPECT_EQ(LanC(61, "VALORDEVOLUCAO"), Cv(30));
  EXPECT_EQ(Lan(62, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(Lan(63, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(LanC(63, "VALORBAIXADO"), Cv(30));
}

// The linking questions come only when the customer has an open return, or a settled advance
// not yet used, of a document type of that kind (codes with an apostrophe found by bound
// values); the plug-in's answer stands for the advance's.
TEST_P(BaixaVinculos, PerguntaSoComVinculoPossivel)
{
  Param()->UsarDevolucao = true;
  Param()->UsarAdiantamento = true;
  const QStringList tdo{"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"};
  Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("DE'V"), 3, 1});
  Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("AD'I"), 3, 2});
  const QString devolucao = QStringLiteral("Deseja Alterar a vinculação atual de Devolução deste lançamento");
  const QString adiantamento = QStringLiteral("Deseja Alterar a vinculação atual de Adiantamento deste lançamento");
  struct TCaso {
    const char* Nome;
    const char* Tdo;  // the candidate's document type; null: none
    int Status;
    int Plugin;  // -1 none, else its answer
    QStringList Perguntas;
  };
  const TCaso casos[] = {
      {"nada a vincular", nullptr, 0, -1, {}},
      {"devolução em aberto", "DE'V", 0, -1, {devolucao}},
      {"devolução já baixada", "DE'V", 1, -1, {}},
      {"adiantamento disponível", "AD'I", 1, -1, {adiantamento}},
      {"adiantamento negado pelo plug-in", "AD'I", 1, 0, {}},
      {"adiantamento dado pelo plug-in", nullptr, 0, 1, {adiantamento}},
  };
  int id = 60;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString cfo = QStringLiteral("K%1").arg(++id);
    CliFor(1, cfo, {"PAGREC", "ATIVO"}, {3, 1});
    const int lan = ++id;
    Entrada(lan, 1, 100, {"CODCFO"}, {cfo});
    if (c.Tdo) {
      const bool ehDevolucao = QString::fromLatin1(c.Tdo) == u"DE'V";
      Entrada(++id, ehDevolucao ? 2 : 1, 40, {"CODCFO", "CODTDO", "STATUSLAN", "VALORBAIXADO"},
              {cfo, QString::fromLatin1(c.Tdo), c.Status, c.Status == 1 ? 40 : 0});
    }
    QStringList condicoes;
    std::unique_ptr<ComandoTeste> plugin;
    if (c.Plugin >= 0)
      plugin = std::make_unique<ComandoTeste>(QStringLiteral("ccOnTemAdiantamento"), [&](QObject* P) {
        auto* tem = static_cast<TPlgTemAdiantamento*>(P);
        condicoes << tem->Condicao;
        tem->Resposta = c.Plugin == 1;
      });
    QStringList perguntas;
    QString erro;
    try {
      TBxLan bx;
      bx.SetDataBaixa(Vencimento());
      TBaixa* motor = BaixaAtual();
      ASSERT_NE(motor, nullptr);
      motor->Eventos()->OnPergunta = [&](void*, QVariant& Resposta) {
        perguntas << Resposta.toString().section(u'?', 0, 0);
        Resposta = 6;
      };
      bx.Baixar(lan);
      motor->Eventos()->OnPergunta = nullptr;
    } catch (const Exception& e) {
      erro = e.Message();
    }
    ASSERT_EQ(erro, QString());
    EXPECT_EQ(perguntas, c.Perguntas);
    if (c.Plugin >= 0) {
      ASSERT_EQ(condicoes.size(), 1);
      EXPECT_TRUE(condicoes[0].startsWith(QStringLiteral("AND ("))) << condicoes[0].toStdString();
      EXPECT_TRUE(condicoes[0].contains(QStringLiteral("CODTDO='AD''I'"))) << condicoes[0].toStdString();
    }
    EXPECT_EQ(LanC(lan, "VALORBAIXADO"), Cv(100));
  }
}

// Entries paid by a cheque keep the return value they carry: no question is asked, and the
// return is settled with them.
TEST_P(BaixaVinculos, ChequeSemPerguntas)
{
  Param()->UsarDevolucao = true;
  Param()->UsarAdiantamento = true;
  Cheque(51, {{71, 70}});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET VALORORIGINAL = 100, VALORDEVOLUCAO = 30 WHERE IDLAN = 71"), {});
  Devolucao(72, 30, 71);
  Entrada(73, 2, 25, {"CODCFO", "CODTDO"}, {QStringLiteral("C1"), QStringLiteral("DEV")});
  QStringList perguntas;
  QString erro;
  try {
    TBxLan bx;
    bx.SetDataBaixa(Vencimento());
    TBaixa* motor = BaixaAtual();
    ASSERT_NE(motor, nullptr);
    motor->FValorVinculo = Cv(55);
    motor->Eventos()->OnPergunta = [&](void*, QVariant& Resposta) {
      perguntas << Resposta.toString();
      Resposta = 1;
    };
    bx.Baixar(71);
    motor->Eventos()->OnPergunta = nullptr;
  } catch (const Exception& e) {
    erro = e.Message();
  }
  ASSERT_EQ(erro, QString());
  EXPECT_EQ(perguntas, QStringList());
  EXPECT_EQ(LanC(71, "VALORDEVOLUCAO"), Cv(30));
  EXPECT_EQ(LanC(71, "VALORBAIXADO"), Cv(70));
  EXPECT_EQ(Lan(72, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(Lan(73, "STATUSLAN").toInt(), 0);
}

// In the Portuguese edition a return settled with its entry is a settlement of its own and
// takes its own journal sequence after the entry's.
TEST_P(BaixaVinculos, DevolucaoComDiarioProprio)
{
  QTemporaryDir raiz;
  struct TPais {
    QByteArray Raiz;
    ~TPais()
    {
      PlenorbQX()->SetPais(QString());
      if (Raiz.isEmpty())
        qunsetenv("QX_ROOT");
      else
        qputenv("QX_ROOT", Raiz);
    }
  } pais{qgetenv("QX_ROOT")};
  qputenv("QX_ROOT", raiz.path().toLocal8Bit());
  if (Valor(QStringLiteral("SELECT COUNT(*) FROM GPARAMS")).toInt() == 0)
    ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GPARAMS (PAIS) VALUES ('PTG')"), {});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GPARAMS SET PAIS = 'PTG'"), {});
  PlenorbQX()->SetPais(QStringLiteral("PTG"));
  Insere(QStringLiteral("CPDIARIOPTG"), {"CODCOLIGADA", "CODDIARIO", "ATIVO"}, {1, QStringLiteral("D1"), 1});
  Insere(QStringLiteral("CPNUMERACAODIARIOPTG"),
         {"CODCOLIGADA", "CODDIARIO", "IDNUMERACAO", "CODFILIAL", "DATAINICIAL", "DATAFINAL", "RADICAL"},
         {1, QStringLiteral("D1"), 1, 1, QDate(2025, 1, 1).startOfDay(), QDate(2025, 12, 31).startOfDay(),
          QStringLiteral("X")});
  Insere(QStringLiteral("CPARAM"), {"CODCOLIGADA", "ID", "INTEIRO"}, {1, 108, 6});
  for (const char* conta : {"1.1", "3.1"})
    Insere(QStringLiteral("CCONTA"), {"CODCOLIGADA", "CODCONTA", "DESCRICAO", "REDUZIDO"},
           {1, QString::fromLatin1(conta), QString::fromLatin1(conta), QString::fromLatin1(conta)});
  Insere(QStringLiteral("TEVENTOSCONT"),
         {"CODCOLIGADA", "CODEVENTO", "NOME", "USAPERCENTUAL", "PERMITEVALORZERO", "INATIVO"},
         {1, 5, QStringLiteral("Baixa"), 1, 0, 0});
  for (const auto& [tipo, conta] : {std::pair{1, "3.1"}, std::pair{2, "1.1"}})
    Insere(QStringLiteral("TITMEVC"),
           {"CODCOLIGADA", "CODEVENTO", "NUMEROINTERNO", "TIPOLANCAMENTO", "ORIGEMCONTA", "CODCOLCONTA", "CODCONTA",
            "DEFAULTCONTA", "ORIGEMDEFAULT", "INCIDENCIA", "PERCENTUAL", "VALORINCIDENCIA"},
           {1, 5, tipo, tipo, 2, 1, QString::fromLatin1(conta), 0, tipo, QStringLiteral("M"), 100, 9});
  Insere(QStringLiteral("TPEVENTCONTDIARIODEFAULT"), {"CODCOLIGADA", "CODEVENTO", "ORIGDEFDIARIO", "CODDIARIO"},
         {1, 5, 1, QStringLiteral("D1")});
  Param()->UsarDevolucao = true;
  Param()->IntegracaoQXRatium = true;
  // accounted on the settlement date, inside the numbering's period
  Param()->DataContabBx = 2;
  Param()->DataContabBxRec = 2;
  const QStringList contabil{"TIPOCONTABILLAN", "CODEVENTOBAIXA", "NUMEROCONTABIL", "DATACONTABILIZ"};
  const QVariantList dados{1, 5, QStringLiteral("C"), QDate(2025, 2, 10).startOfDay()};
  Entrada(91, 1, 100, contabil + QStringList{"VALORDEVOLUCAO"}, dados + QVariantList{30});
  Entrada(92, 2, 30, contabil + QStringList{"CODCFO", "CODTDO", "IDDEVOLUCAO"},
          dados + QVariantList{QStringLiteral("C1"), QStringLiteral("DEV"), 91});
  ASSERT_EQ(Baixa(91, Vencimento()), QString());
  EXPECT_EQ(Lan(92, "STATUSLAN").toInt(), 1);
  for (const auto& [id, sequencia] : {std::pair{91, "X000001"}, std::pair{92, "X000002"}}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Lan(id, "CODDIARIOBAIXA").toString(), QStringLiteral("D1"));
    EXPECT_EQ(Lan(id, "SEQDIARIOBAIXA").toString(), QString::fromLatin1(sequencia));
  }
}

// Advances used by an entry of 100 are consumed smallest first up to its value: 40 whole,
// 70 in part with its unused 10 left as a settled advance that may still be used, 90 not
// reached and unlinked; nothing moves cash. No dialog is needed for the part left.
TEST_P(BaixaVinculos, AdiantamentosConsumidosAteOValor)
{
  Param()->UsarAdiantamento = true;
  Entrada(111, 1, 100, {"VALORADIANTAMENTO"}, {100});
  Adiantamento(112, 40, 0);
  Adiantamento(113, 70, 0);
  Adiantamento(114, 90, 0);
  for (int id : {112, 113, 114})
    Relacao(111, id, 2);
  ASSERT_EQ(Baixa(111, Vencimento()), QString());
  EXPECT_EQ(Lan(111, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(LanC(111, "VALORBAIXADO"), Currency());
  EXPECT_EQ(Foto({"SELECT IDLANREL FROM FRELLAN WHERE IDLAN = 111 AND TIPOREL = 2 ORDER BY IDLANREL"}),
            QStringLiteral("112\n113"));
  const int resto = Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = 113 AND TIPOREL = 11")).toInt();
  ASSERT_GT(resto, 0);
  EXPECT_EQ(Lan(resto, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(LanC(resto, "VALORBAIXADO"), Cv(10));
  EXPECT_EQ(Lan(resto, "CODTDO").toString(), QStringLiteral("ADI"));
  EXPECT_EQ(Lan(resto, "PAGREC").toInt(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(), 0);
  EXPECT_EQ(Saldo(), Currency());
}

// With returns linked by their net value the entry's return value is the returns' net value
// at the settlement date; otherwise their original value. The return itself is settled at
// its own net value.
TEST_P(BaixaVinculos, DevolucaoPeloValorLiquido)
{
  Param()->UsarDevolucao = true;
  struct TCaso {
    bool Liquido;
    double Devolucao, Baixado;
  };
  const TCaso casos[] = {{false, 50, 50}, {true, 40, 60}};
  int id = 120;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Liquido);
    Param()->VincDevolucaoVrLiquido = c.Liquido;
    const int lan = ++id, devolucao = ++id;
    Entrada(lan, 1, 100, {"VALORDEVOLUCAO"}, {50});
    Entrada(devolucao, 2, 50, {"CODCFO", "CODTDO", "IDDEVOLUCAO", "VALORDESCONTO"},
            {QStringLiteral("C1"), QStringLiteral("DEV"), lan, 10});
    ASSERT_EQ(Baixa(lan, Vencimento()), QString());
    EXPECT_EQ(LanC(lan, "VALORDEVOLUCAO"), Cv(c.Devolucao));
    EXPECT_EQ(LanC(lan, "VALORBAIXADO"), Cv(c.Baixado));
    EXPECT_EQ(Lan(devolucao, "STATUSLAN").toInt(), 1);
    EXPECT_EQ(LanC(devolucao, "VALORBAIXADO"), Cv(40));
  }
}

// The advance used in part is named to the partial-settlement question (with its movement)
// and the plug-in sees the values afterwards; a cancel leaves everything as it was,
// otherwise the advance's rest takes the number typed.
TEST_P(BaixaVinculos, DadosDaBaixaParcialDoAdiantamento)
{
  Param()->UsarAdiantamento = true;
  Entrada(131, 1, 100, {"VALORADIANTAMENTO"}, {100});
  Adiantamento(132, 40, 0);
  Adiantamento(133, 70, 0);
  for (int id : {132, 133})
    Relacao(131, id, 2);
  const QString antes = Estado();
  for (const int resposta : {2, 1}) {
    SCOPED_TRACE(resposta);
    QStringList textos;
    int plugin = 0;
    QString erro;
    try {
      ComandoTeste evento(QStringLiteral("ccOnPreencheDadosBxParcialAdiant"), [&](QObject* P) {
        auto* dados = static_cast<TPlgDadosBxParcialAdiant*>(P);
        if (dados->Valores && dados->Lancamento)
          ++plugin;
      });
      TBxLan bx;
      bx.SetDataBaixa(Vencimento());
      TBaixa* motor = BaixaAtual();
      ASSERT_NE(motor, nullptr);
      TfPEmBaixa* modulo = nullptr;
      GetDataModuleRef(modulo);
      ReleaseDataModuleRef(modulo);
      int vinculado = 0;
      motor->Eventos()->OnDadosBaixaParcial = [&](void*, QVariant& Valor) {
        textos << Valor.toString();
        TDataSet* w = modulo->wtValores;
        vinculado = w->FieldByName(QStringLiteral("IdLanVinc"))->AsInteger();
        w->FieldByName(QStringLiteral("NumeroDocumento"))->SetAsString(QStringLiteral("ADI-R"));
        Valor = resposta;
      };
      bx.Baixar(131);
      motor->Eventos()->OnDadosBaixaParcial = nullptr;
      EXPECT_EQ(vinculado, 133);
    } catch (const Exception& e) {
      erro = e.Message();
    }
    ASSERT_EQ(textos, QStringList{QStringLiteral(" do adiantamento")});
    if (resposta == 2) {
      EXPECT_EQ(erro, QStringLiteral("Baixa parcial do adiantamento não foi efetuada."));
      EXPECT_EQ(plugin, 0);
      EXPECT_EQ(Estado(), antes);
      continue;
    }
    ASSERT_EQ(erro, QString());
    EXPECT_EQ(plugin, 1);
    const int resto = Valor(QStringLiteral("SELECT IDLANREL FROM FRELLAN WHERE IDLAN = 133 AND TIPOREL = 11")).toInt();
    ASSERT_GT(resto, 0);
    EXPECT_EQ(LanC(resto, "VALORBAIXADO"), Cv(10));
    EXPECT_EQ(Lan(resto, "NUMERODOCUMENTO").toString(), QStringLiteral("ADI-R"));
  }
}

// A credit note's question answered with a cancel refuses the settlement; nothing is written.
TEST_P(BaixaVinculos, NotaDeCreditoCanceladaNaPergunta)
{
  Param()->UsarNotaCredito = true;
  Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NC"), 3, 3});
  Entrada(141, 2, 100, {"CODCFO", "CODTDO"}, {QStringLiteral("C1"), QStringLiteral("NC")});
  Entrada(142, 1, 100, {"IDNOTACREDITO"}, {141});
  const QString antes = Estado();
  QStringList tipos;
  QString erro;
  try {
    TBxLan bx;
    bx.SetDataBaixa(Vencimento());
    TBaixa* motor = BaixaAtual();
    ASSERT_NE(motor, nullptr);
    motor->Eventos()->OnPergunta = [&](void*, QVariant& Resposta) {
      tipos << QString::number(motor->FTipoPergunta);
      Resposta = 2;
    };
    bx.Baixar(141);
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_EQ(tipos, QStringList{QStringLiteral("3")});
  EXPECT_EQ(erro, QStringLiteral("Processo cancelado pelo usuário - Baixa não será efetuada."));
  EXPECT_EQ(Estado(), antes);
}

QX_INSTANTIATE_DB_TEST(BaixaVinculos);
