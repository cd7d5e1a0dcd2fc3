// The accounting lines of a settlement built from the account defaults (cash account,
// customer/supplier, the entry's own lines and the parameters), and its accounting number
// and date; written in the settlement's one transaction.
#include "BaixaModuloFixture.h"
#include "PEmBaixa.h"
#include "PEuBaixa.h"
#include "PEuBxLan.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include <gtest/gtest.h>

namespace {

Currency Cr(double V) { return Currency(V); }

}  // namespace

class BaixaContabil : public BaixaModulo {
protected:
  void SetUp() override
  {
    BaixaModulo::SetUp();
    Param()->IntegracaoQXRatium = true;
    for (const char* conta : {"1.1", "1.2", "2.1", "3.1", "3.2", "3.3", "4.1"})
      Insere(QStringLiteral("CCONTA"), {"CODCOLIGADA", "CODCONTA", "DESCRICAO", "REDUZIDO"},
             {1, QString::fromLatin1(conta), QString::fromLatin1(conta), QString::fromLatin1(conta)});
  }

public:
  // The defaults a case sets up (public: the cases' setup functions call them).
  void PadraoCaixa(int Id, const QString& CodCxa, int Tipo, const char* Conta, double Percentual)
  {
    Insere(QStringLiteral("FCXACONT"),
           {"CODCOLIGADA", "IDCXACONT", "CODCOLCXA", "CODCXA", "TIPO", "MUTUO", "PERCENTUAL", "CODCOLCONTA",
            "CODCONTA"},
           {1, Id, 1, CodCxa, Tipo, 0, Percentual, 1, QString::fromLatin1(Conta)});
  }
  void PadraoCliFor(int Id, const char* CodCfo, int Tipo, int PagRec, const char* Conta, double Percentual)
  {
    Insere(QStringLiteral("FCFOCONT"),
           {"CODCOLIGADA", "IDCFOCONT", "CODCOLCFO", "CODCFO", "TIPO", "PAGREC", "PERCENTUAL", "CODCOLCONTA",
            "CODCONTA"},
           {1, Id, 1, QString::fromLatin1(CodCfo), Tipo, PagRec, Percentual, 1, QString::fromLatin1(Conta)});
  }
  void PadraoParametro(int Codigo, int Tipo, const char* Conta)
  {
    Insere(QStringLiteral("FPARCONT"), {"CODCOLIGADA", "VALOR", "TIPO", "CODCOLCONTA", "CODCONTA"},
           {1, Codigo, Tipo, 1, QString::fromLatin1(Conta)});
  }

protected:
  // An entry that is accounted at its settlement.
  void Contabilizado(int IdLan, int PagRec, double Valor, QStringList Colunas = {}, QVariantList Dados = {})
  {
    Colunas << "TIPOCONTABILLAN"
            << "NUMEROCONTABIL"
            << "DATACONTABILIZ";
    Dados << 1 << QStringLiteral("C-%1").arg(IdLan) << QDate(2025, 2, 10).startOfDay();
    Entrada(IdLan, PagRec, Valor, Colunas, Dados);
  }
  // The settlement lines of the entry: "tipo conta valor", debits first.
  QStringList Linhas(int IdLan)
  {
    QStringList out;
    for (const QVariantList& r :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT TIPO, CODCONTA, VALOR FROM ZLANCONT WHERE CODCOLIGADA = 1 AND "
                                               "IDLAN = %1 AND INCOUBX = 3 ORDER BY TIPO, CODCONTA")
                                    .arg(IdLan)))
      out << QStringLiteral("%1 %2 %3").arg(r[0].toString(), r[1].toString(), Currency(r[2].toDouble()).ToString());
    return out;
  }
  QString Liquida(int IdLan, const std::function<void(TBxLan&)>& Pedido)
  {
    try {
      TBxLan bx;
      bx.SetDataBaixa(Vencimento());
      if (Pedido)
        Pedido(bx);
      bx.Baixar(IdLan);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
};

// Each case settles one entry against a set of defaults and reads the settlement lines.
TEST_P(BaixaContabil, PartidasPelosPadroes)
{
  struct TCaso {
    const char* Nome;
    int PagRec;
    std::function<void(BaixaContabil*)> Padroes;
    std::function<void(TBxLan&)> Pedido;
    QStringList Esperado;
  };
  const auto dinheiro = [](double V) { return Currency(V).ToString(); };
  const TCaso casos[] = {
      {"recebimento com desconto",
       1,
       [](BaixaContabil* T) {
         T->PadraoCaixa(1, QStringLiteral("CX1"), 1, "1.1", 100);
         T->PadraoParametro(1, 1, "3.2");
         T->PadraoCliFor(1, "C1", 1, 1, "1.2", 100);
       },
       [](TBxLan& bx) { bx.SetDesconto(Cr(50)); },
       {QStringLiteral("1 1.1 ") + dinheiro(950), QStringLiteral("1 3.2 ") + dinheiro(50),
        QStringLiteral("2 1.2 ") + dinheiro(1000)}},
      {"pagamento com juros",
       2,
       [](BaixaContabil* T) {
         T->PadraoCaixa(1, QStringLiteral("CX1"), 2, "1.1", 100);
         T->PadraoParametro(0, 1, "4.1");
         T->PadraoCliFor(1, "F1", 2, 2, "2.1", 100);
       },
       [](TBxLan& bx) {
         bx.SetDataBaixa(Vencimento().addDays(1));
         bx.SetJuros(Cr(20));
       },
       {QStringLiteral("1 2.1 ") + dinheiro(1000), QStringLiteral("1 4.1 ") + dinheiro(20),
        QStringLiteral("2 1.1 ") + dinheiro(1020)}},
      // a cash account split in two; tax codes with no tax withheld and a parameter row
      // with no value give no line
      {"caixa dividido e códigos sem valor",
       1,
       [](BaixaContabil* T) {
         T->PadraoCaixa(1, QStringLiteral("CX1"), 1, "1.1", 60);
         T->PadraoCaixa(2, QStringLiteral("CX1"), 1, "3.3", 40);
         for (int codigo : {1, 12, 23, 24, 25, 26})
           T->PadraoParametro(codigo, 1, "3.2");
         T->PadraoCliFor(1, "C1", 1, 1, "1.2", 100);
       },
       nullptr,
       {QStringLiteral("1 1.1 ") + dinheiro(600), QStringLiteral("1 3.3 ") + dinheiro(400),
        QStringLiteral("2 1.2 ") + dinheiro(1000)}},
      // a parameter row of the other side is not taken on this one
      {"juros no lado do cliente",
       1,
       [](BaixaContabil* T) {
         T->PadraoCaixa(1, QStringLiteral("CX1"), 1, "1.1", 100);
         T->PadraoParametro(0, 2, "4.1");
         T->PadraoParametro(0, 1, "3.2");
         T->PadraoCliFor(1, "C1", 1, 1, "1.2", 100);
       },
       [](TBxLan& bx) {
         bx.SetDataBaixa(Vencimento().addDays(1));
         bx.SetJuros(Cr(30));
       },
       {QStringLiteral("1 1.1 ") + dinheiro(1030), QStringLiteral("2 1.2 ") + dinheiro(1000),
        QStringLiteral("2 4.1 ") + dinheiro(30)}},
  };
  int id = 500;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    for (const char* t : {"FCXACONT", "FCFOCONT", "FPARCONT"})
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), {});
    c.Padroes(this);
    ++id;
    Contabilizado(id, c.PagRec, 1000);
    ASSERT_EQ(Liquida(id, c.Pedido), QString());
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
    EXPECT_EQ(Linhas(id), c.Esperado);
    // the lines were written for the entry's settlement only
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZLANCONT WHERE IDLAN = :1 AND INCOUBX <> 3"), {id}).toInt(),
              0);
  }
}

// The entry's own lines for the settlement (INCOUBX 4 of the customer's type) take the place
// of the customer defaults; codes with an apostrophe find their defaults.
TEST_P(BaixaContabil, LinhasDoProprioLancamentoECodigosComApostrofo)
{
  Insere(QStringLiteral("FCXA"),
         {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA", "SALDOINSTANTANEO", "SALDONAOCOMPENSADO"},
         {1, QStringLiteral("CX'2"), QStringLiteral("Caixa 2"), 1, 0, 0});
  CliFor(1, QStringLiteral("C'2"), {"PAGREC", "ATIVO"}, {1, 1});
  PadraoCaixa(1, QStringLiteral("CX'2"), 1, "1.1", 100);
  PadraoCliFor(1, "C'2", 1, 1, "1.2", 100);
  Contabilizado(601, 1, 400, {"CODCFO", "CODCXA"}, {QStringLiteral("C'2"), QStringLiteral("CX'2")});
  ASSERT_EQ(Liquida(601, nullptr), QString());
  EXPECT_EQ(Linhas(601), (QStringList{QStringLiteral("1 1.1 ") + Cr(400).ToString(),
                                      QStringLiteral("2 1.2 ") + Cr(400).ToString()}));

  // the entry's own customer line wins over the defaults
  Contabilizado(602, 1, 300, {"CODCFO", "CODCXA"}, {QStringLiteral("C'2"), QStringLiteral("CX'2")});
  Insere(QStringLiteral("ZLANCONT"),
         {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
         {1, 9001, 602, 1, 4, 300, 1, QStringLiteral("3.1")});
  ASSERT_EQ(Liquida(602, nullptr), QString());
  EXPECT_EQ(Linhas(602), (QStringList{QStringLiteral("1 1.1 ") + Cr(300).ToString(),
                                      QStringLiteral("2 3.1 ") + Cr(300).ToString()}));
}

// The accounting number follows the option of the parameters, the date the settlement's.
TEST_P(BaixaContabil, NumeroEDataContabil)
{
  PadraoCaixa(1, QStringLiteral("CX1"), 1, "1.1", 100);
  PadraoCliFor(1, "C1", 1, 1, "1.2", 100);
  Param()->DataContabBxRec = 2;
  struct TCaso {
    int Opcao;
    bool Zeros;
    QStringList Colunas;
    QVariantList Dados;
    QString Numero;
  };
  const TCaso casos[] = {
      {2, false, {}, {}, QStringLiteral("DOC-701")},
      {0, false, {"NUMEROCHEQUE"}, {QStringLiteral("CH9")}, QStringLiteral("CH9")},
      {0, false, {}, {}, QStringLiteral("DOC-703")},
      {3, false, {}, {}, QStringLiteral("DOC-704")},  // no movement: the document number
      {4, false, {"SEGUNDONUMERO"}, {QStringLiteral("S-5")}, QStringLiteral("S-5")},
      {5, true, {}, {}, QStringLiteral("00000706")},
  };
  int id = 700;
  for (const TCaso& c : casos) {
    ++id;
    SCOPED_TRACE(id);
    Param()->DefNumContCheque = c.Opcao;
    Param()->PreencheZerosEsq = c.Zeros;
    Contabilizado(id, 1, 100, c.Colunas, c.Dados);
    ASSERT_EQ(Liquida(id, nullptr), QString());
    EXPECT_EQ(Lan(id, "NUMCONTABILBX").toString(), c.Numero);
    EXPECT_EQ(Lan(id, "DATACONTABILIZBX").toDateTime().date(), Vencimento());
  }
  // an entry that is not accounted gets neither lines nor number
  Entrada(720, 1, 100, {"TIPOCONTABILLAN"}, {0});
  ASSERT_EQ(Liquida(720, nullptr), QString());
  EXPECT_TRUE(Linhas(720).isEmpty());
  EXPECT_TRUE(Lan(720, "NUMCONTABILBX").toString().isEmpty());
}

// A failure after the lines were made leaves no line, the entry open and the balance as it was.
TEST_P(BaixaContabil, FalhaNoFimNaoGravaLinhas)
{
  PadraoCaixa(1, QStringLiteral("CX1"), 1, "1.1", 100);
  PadraoCliFor(1, "C1", 1, 1, "1.2", 100);
  Contabilizado(801, 1, 250);
  {
    ComandoTeste falha(QStringLiteral("TBaixaLancamento"),
                       [](QObject*) { throw Exception(QStringLiteral("Falha depois da baixa.")); });
    EXPECT_EQ(Liquida(801, nullptr), QStringLiteral("Falha depois da baixa."));
  }
  EXPECT_EQ(Lan(801, "STATUSLAN").toInt(), 0);
  EXPECT_TRUE(Linhas(801).isEmpty());
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")).toInt(), 0);
  EXPECT_EQ(Saldo(), Currency());
  ASSERT_EQ(Liquida(801, nullptr), QString());
  EXPECT_EQ(Linhas(801).size(), 2);
  EXPECT_EQ(Saldo(), Cr(250));
}

// A settlement to be accounted that ends with no line is refused with the consistency
// message and nothing is written. Shown the error, the user may give up (refused) or type
// the lines in and go on.
TEST_P(BaixaContabil, BaixaSemPartidas)
{
  Contabilizado(901, 1, 100);
  const auto estado = [this] {
    return Foto({"SELECT IDLAN, STATUSLAN, VALORBAIXADO FROM FLAN ORDER BY IDLAN", "SELECT COUNT(*) FROM ZLANCONT",
                 "SELECT COUNT(*) FROM FXCX", "SELECT SALDOINSTANTANEO FROM FCXA"});
  };
  const QString antes = estado();
  EXPECT_EQ(Liquida(901, nullptr), QStringLiteral("A contabilidade do lançamento ref. \"901\" deve ser preenchida."));
  EXPECT_EQ(estado(), antes);
  struct TCaso {
    const char* Nome;
    int Resposta;
    QString Erro;
  };
  const TCaso casos[] = {{"desiste", 2, QStringLiteral("Contabilização de baixa não foi efetuada.")},
                         {"preenche as partidas", 1, QString()}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    QStringList mostrados;
    const QString erro = Liquida(901, [&](TBxLan&) {
      TfPEmBaixa* modulo = nullptr;
      GetDataModuleRef(modulo);
      ReleaseDataModuleRef(modulo);
      BaixaAtual()->OnExibeContabilizacao = [&c, &mostrados, modulo](void*, QVariant& Valor) {
        mostrados << Valor.toString();
        if (c.Resposta != 1) {
          Valor = c.Resposta;
          return;
        }
        for (const auto& [linhas, conta] :
             {std::pair{modulo->qLanContDeb, "1.1"}, std::pair{modulo->qLanContCred, "1.2"}}) {
          linhas->Append();
          linhas->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(linhas == modulo->qLanContDeb ? 1 : 2);
          linhas->FieldByName(QStringLiteral("INCOUBX"))->SetAsInteger(3);
          linhas->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
          linhas->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QString::fromLatin1(conta));
          linhas->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Cr(100));
          linhas->Post();
        }
        Valor = c.Resposta;
      };
    });
    EXPECT_EQ(erro, c.Erro);
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_EQ(mostrados[0],
              QStringLiteral(
                  "Erro na contabilização. (A contabilidade do lançamento ref. \"901\" deve ser preenchida.)"));
    if (c.Resposta == 2) {
      EXPECT_EQ(estado(), antes);
    }
  }
  EXPECT_EQ(Lan(901, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(Linhas(901), (QStringList{QStringLiteral("1 1.1 ") + Cr(100).ToString(),
                                      QStringLiteral("2 1.2 ") + Cr(100).ToString()}));
}

// The settlement's line takes its accounting status and company from the entry's accounting
// type. With inter-company loans in use, an accounted entry settled on a shared account that
// company 2 owns gives its line to that company, which has no branch for it: refused, nothing
// written. Otherwise the line stays in the session's company, not accounted, and moves its
// account's balance by its own value.
TEST_P(BaixaContabil, LinhaPeloTipoContabilDoLancamento)
{
  Param()->UsarMutuo = true;
  Insere(QStringLiteral("FCXA"),
         {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA", "SALDOINSTANTANEO", "SALDONAOCOMPENSADO", "CODCOLPROP"},
         {0, QStringLiteral("CXM"), QStringLiteral("Mútuo"), 1, 0, 0, 2});
  PadraoCaixa(1, QStringLiteral("CX1"), 1, "1.1", 100);
  Insere(QStringLiteral("FCXACONT"),
         {"CODCOLIGADA", "IDCXACONT", "CODCOLCXA", "CODCXA", "TIPO", "MUTUO", "PERCENTUAL", "CODCOLCONTA", "CODCONTA"},
         {1, 2, 0, QStringLiteral("CXM"), 1, 0, 100, 1, QStringLiteral("1.1")});
  PadraoCliFor(1, "C1", 2, 1, "1.2", 100);
  struct TCaso {
    const char* Nome;
    bool Contabil;
    int ColCxa;
    const char* Conta;
    bool Gravada;
  };
  const TCaso casos[] = {
      {"contábil em conta própria", true, 1, "CX1", true},
      {"não contábil em conta de outra coligada", false, 0, "CXM", true},
      {"contábil em conta de outra coligada", true, 0, "CXM", false},
  };
  const auto saldo = [&](const TCaso& c) {
    return Currency(Valor(QStringLiteral("SELECT SALDOINSTANTANEO + SALDONAOCOMPENSADO FROM FCXA WHERE "
                                         "CODCOLIGADA = :1 AND CODCXA = :2"),
                          {c.ColCxa, QString::fromLatin1(c.Conta)})
                        .toDouble());
  };
  int id = 700;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QStringList colunas{"CODCOLCXA", "CODCXA"};
    const QVariantList dados{c.ColCxa, QString::fromLatin1(c.Conta)};
    if (c.Contabil)
      Contabilizado(++id, 1, 400, colunas, dados);
    else
      Entrada(++id, 1, 400, colunas + QStringList{QStringLiteral("TIPOCONTABILLAN")}, dados + QVariantList{0});
    const QString antes =
        Foto({"SELECT IDLAN, STATUSLAN, VALORBAIXADO, IDXCX FROM FLAN ORDER BY IDLAN",
              "SELECT CODCOLIGADA, IDXCX, CODCXA, VALOR FROM FXCX ORDER BY CODCOLIGADA, IDXCX",
              "SELECT CODCOLIGADA, CODCXA, SALDOINSTANTANEO, SALDONAOCOMPENSADO FROM FCXA ORDER BY CODCXA",
              "SELECT COUNT(*) FROM ZLANCONT", "SELECT COUNT(*) FROM FXCXCONT"});
    const Currency saldoAntes = saldo(c);
    const QString erro = Liquida(id, nullptr);
    if (!c.Gravada) {
      EXPECT_TRUE(erro.contains(QStringLiteral("O campo Filial não pode ficar vazio."))) << erro.toStdString();
      EXPECT_EQ(Foto({"SELECT IDLAN, STATUSLAN, VALORBAIXADO, IDXCX FROM FLAN ORDER BY IDLAN",
                      "SELECT CODCOLIGADA, IDXCX, CODCXA, VALOR FROM FXCX ORDER BY CODCOLIGADA, IDXCX",
                      "SELECT CODCOLIGADA, CODCXA, SALDOINSTANTANEO, SALDONAOCOMPENSADO FROM FCXA ORDER BY CODCXA",
                      "SELECT COUNT(*) FROM ZLANCONT", "SELECT COUNT(*) FROM FXCXCONT"}),
                antes);
      continue;
    }
    ASSERT_EQ(erro, QString());
    EXPECT_EQ(Lan(id, "CODCOLXCX").toInt(), 1);
    const QVariantList linha =
        qxtest::SelectAll(*Db, QStringLiteral("SELECT CODCOLIGADA, CONTABIL, VALOR FROM FXCX WHERE IDXCX = %1")
                                   .arg(Lan(id, "IDXCX").toInt()))
            .value(0);
    ASSERT_EQ(linha.size(), 3);
    EXPECT_EQ(linha[0].toInt(), 1);
    EXPECT_EQ(linha[1].toInt(), 0);
    EXPECT_EQ(Currency(linha[2].toDouble()), Cr(400));
    EXPECT_EQ(saldo(c) - saldoAntes, Cr(400));
  }
}

// Lines of a settlement in a foreign currency, of an entry paid by partial cheques and of a
// settlement event: the exchange variation goes to the customer's side when it is a gain and
// to the cash side when a loss; each partial cheque's line takes its own account's
// defaults; an event's lines stand instead of every default.
TEST_P(BaixaContabil, PartidasDeVariacaoChequesEEvento)
{
  Insere(QStringLiteral("GMOEDA"), {"SIMBOLO", "DESCRICAO", "NUMCASASDECIMAIS", "DEFASAGEM"},
         {QStringLiteral("US$"), QStringLiteral("Dólar"), 4, 0});
  for (const auto& [dia, fator] : {std::pair{QDate(2025, 2, 10), 50000}, std::pair{QDate(2025, 3, 10), 52000},
                                   std::pair{QDate(2025, 3, 11), 48500}})
    Insere(QStringLiteral("GCOTACAO"), {"SIMBOLO", "SIMBOLOREF", "DATA", "FATOR"},
           {QStringLiteral("US$"), QStringLiteral("R$"), dia.startOfDay(), fator});
  Insere(QStringLiteral("FCXA"),
         {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA", "SALDOINSTANTANEO", "SALDONAOCOMPENSADO"},
         {1, QStringLiteral("CX2"), QStringLiteral("CX2"), 1, 0, 0});
  Insere(QStringLiteral("TEVENTOSCONT"),
         {"CODCOLIGADA", "CODEVENTO", "NOME", "USAPERCENTUAL", "PERMITEVALORZERO", "INATIVO"},
         {1, 3, QStringLiteral("Baixa"), 1, 0, 0});
  for (const auto& [tipo, conta] : {std::pair{1, "3.1"}, std::pair{2, "3.2"}})
    Insere(QStringLiteral("TITMEVC"),
           {"CODCOLIGADA", "CODEVENTO", "NUMEROINTERNO", "TIPOLANCAMENTO", "ORIGEMCONTA", "CODCOLCONTA", "CODCONTA",
            "DEFAULTCONTA", "ORIGEMDEFAULT", "INCIDENCIA", "PERCENTUAL", "VALORINCIDENCIA"},
           {1, 3, tipo, tipo, 2, 1, QString::fromLatin1(conta), 0, tipo, QStringLiteral("M"), 100, 9});
  PadraoCaixa(1, QStringLiteral("CX1"), 1, "1.1", 100);
  PadraoCaixa(2, QStringLiteral("CX2"), 1, "3.3", 100);
  PadraoCliFor(1, "C1", 1, 1, "1.2", 100);
  PadraoParametro(14, 1, "2.1");
  PadraoParametro(14, 2, "4.1");
  struct TCaso {
    const char* Nome;
    QStringList Colunas;
    QVariantList Dados;
    std::function<void(int)> Prepara;
    std::function<void(TBxLan&)> Pedido;
    QStringList Esperado;
  };
  const auto l = [](int Tipo, const char* Conta, double V) {
    return QStringLiteral("%1 %2 %3").arg(Tipo).arg(QString::fromLatin1(Conta), Cr(V).ToString());
  };
  const TCaso casos[] = {
      {"variação positiva",
       {"CODMOEVALORORIGINAL"},
       {QStringLiteral("US$")},
       nullptr,
       nullptr,
       {l(1, "1.1", 520), l(2, "1.2", 500), l(2, "4.1", 20)}},
      {"variação negativa",
       {"CODMOEVALORORIGINAL"},
       {QStringLiteral("US$")},
       nullptr,
       [](TBxLan& bx) { bx.SetDataBaixa(QDate(2025, 3, 11)); },
       {l(1, "1.1", 485), l(1, "2.1", 15), l(2, "1.2", 500)}},
      {"cheques parciais",
       {"TEMCHEQUEPARCIAL"},
       {1},
       [this](int IdLan) {
         int n = 0;
         for (const auto& [cxa, valor] : {std::pair{"CX1", 60}, std::pair{"CX2", 40}})
           Insere(QStringLiteral("FXCX"),
                  {"CODCOLIGADA", "IDXCX", "CODCOLCXA", "CODCXA", "DATA", "VALOR", "TIPO", "COMPENSADO", "IDLAN",
                   "CODFILIAL"},
                  {1, IdLan * 10 + ++n, 1, QString::fromLatin1(cxa), Vencimento().startOfDay(), valor, 7, 1, IdLan, 1});
       },
       nullptr,
       {l(1, "1.1", 60), l(1, "3.3", 40), l(2, "1.2", 100)}},
      {"evento da baixa",
       {},
       {},
       nullptr,
       [](TBxLan& bx) {
         bx.SetEventoBaixa(3);
         bx.SetDesconto(Cr(5));
       },
       {l(1, "3.1", 95), l(2, "3.2", 95)}},
  };
  int id = 950;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Contabilizado(++id, 1, 100, c.Colunas, c.Dados);
    if (c.Prepara)
      c.Prepara(id);
    ASSERT_EQ(Liquida(id, c.Pedido), QString());
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
    EXPECT_EQ(Linhas(id), c.Esperado);
    // and no line of another kind
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZLANCONT WHERE IDLAN = :1 AND INCOUBX <> 3"), {id}).toInt(),
              0);
  }
}

// With the accounting always shown, the settlement asks before it is accounted (not when the
// cash statement shows it for an entry not paid by cheque); a refusal writes nothing.
TEST_P(BaixaContabil, ConfirmacaoDaContabilizacao)
{
  Param()->SempreExibeContCh = true;
  PadraoCaixa(1, QStringLiteral("CX1"), 1, "1.1", 100);
  PadraoCliFor(1, "C1", 1, 1, "1.2", 100);
  struct TCaso {
    const char* Nome;
    int Resposta;
    bool PeloExtrato;
    int Perguntas;
    QString Erro;
  };
  const TCaso casos[] = {
      {"recusa", 2, false, 1, QStringLiteral("Contabilização de baixa não foi efetuada.")},
      {"mostrada pelo extrato", 2, true, 0, QString()},
      {"confirma", 1, false, 1, QString()},
  };
  int id = 980;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Contabilizado(++id, 1, 100);
    QVariantList mostrados;
    const QString erro = Liquida(id, [&](TBxLan&) {
      TBaixa* motor = BaixaAtual();
      motor->OnExibeContabilizacao = [&](void*, QVariant& Valor) {
        mostrados << Valor;
        Valor = c.Resposta;
      };
      if (c.PeloExtrato)
        motor->OnContabilizacaoExtrato = [](void*, QVariant&) {};
    });
    EXPECT_EQ(erro, c.Erro);
    ASSERT_EQ(mostrados.size(), c.Perguntas);
    if (c.Perguntas) {
      EXPECT_EQ(mostrados[0].toInt(), 0);  // the entry's statement status
    }
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), c.Erro.isEmpty() ? 1 : 0);
    EXPECT_EQ(Linhas(id).size(), c.Erro.isEmpty() ? 2 : 0);
  }
}

QX_INSTANTIATE_DB_TEST(BaixaContabil);
