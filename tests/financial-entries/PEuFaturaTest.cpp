/*
 * Runs the invoice rules of the financial module against database tables: the check before an
 * entry is billed, cancellation, deletion, and the invoice status that follows settlements. The
 * fixture inserts companion rows with helpers, then a test calls one routine and compares rows
 * read back or the exact exception text. Entries in FLAN point to their invoice in FFAT through
 * IDFAT, with NFOUDUP 2 for instalments and 1 for billed entries, and billed entries point to TMOV
 * through IDMOV. STATUSLAN reads 0 open, 1 settled, 2 cancelled, and 3 for a partly settled
 * invoice. Session globals are changed, so they have to be put back.
 */
#include "MDClasses.h"
#include "MDPlugins.h"
#include "PLPluginMan.h"
#include "PEmActions.h"
#include "QXSApplication.h"
#include "PEuFatura.h"
#include "PlenorbQX.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QMap>

namespace {

// Company 1 with supplier F1, document types NF and PV (forecast) and cash account CX1. The
// session runs the financial system ("F").
class FaturaDb : public TabelasFinanceiras {
protected:
  // The base SetUp runs first, so FBanco holds the database name as the base left it, and TearDown
  // hands the same name back to the base.
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    FSistema = PlenorbQX()->CodSistema;
    PlenorbQX()->CodSistema = QStringLiteral("F");
    PlenorbQX()->SetContextDate(QDate(2026, 4, 1));
    CliFor(1, QStringLiteral("F1"), {"PAGREC"}, {3});
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NF"), 3, 0});
    // The row differs from NF's only in the code and in EDEVOLUCAO, 4 against 0. Entries with this
    // type are the ones the tests expect to be refused as forecasts.
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("PV"), 3, 4});
    Insere(QStringLiteral("FCXA"), {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA"},
           {1, QStringLiteral("CX1"), QStringLiteral("Caixa"), 1});
  }
  // Undoes SetUp in reverse: the globals get their saved values before the base class cleans up,
  // so neither its TearDown nor a later test sees this fixture's settings.
  void TearDown() override
  {
    PlenorbQX()->CodSistema = FSistema;
    DefaultDatabaseName = FBanco;
    TabelasFinanceiras::TearDown();
  }
  // Inserts an open entry of 100 for supplier F1. Values given by the caller win over the defaults
  // in base, and columns outside base, such as IDFAT or IDMOV, are written only if the caller
  // names them.
  void Lan(int Id, QMap<QString, QVariant> Valores = {})
  {
    // With 30 days added below, the default due date is 2026-04-09, after the context date of
    // 2026-04-01.
    const QDateTime dia(QDate(2026, 3, 10), QTime(0, 0));
    const QMap<QString, QVariant> base{{"PAGREC", 2},
                                       {"STATUSLAN", 0},
                                       {"NFOUDUP", 0},
                                       {"CODCOLCFO", 1},
                                       {"CODCFO", QStringLiteral("F1")},
                                       {"CODMOEVALORORIGINAL", QStringLiteral("R$")},
                                       {"TIPOCONTABILLAN", 0},
                                       {"NUMERODOCUMENTO", QStringLiteral("D%1").arg(Id)},
                                       {"CODTDO", QStringLiteral("NF")},
                                       {"CODFILIAL", 1},
                                       {"CODCXA", QStringLiteral("CX1")},
                                       {"VALORORIGINAL", 100},
                                       {"VALORBAIXADO", 0},
                                       {"HISTORICO", QStringLiteral("Compra")},
                                       {"DATAEMISSAO", dia},
                                       {"DATAVENCIMENTO", dia.addDays(30)}};
    for (auto it = base.begin(); it != base.end(); ++it)
      if (!Valores.contains(it.key()))
        Valores.insert(it.key(), it.value());
    // QMap returns keys() and values() in the same key order, so each column stays paired with its
    // value.
    Lancamento(Id, Valores.keys(), Valores.values());
  }
  // IdMov 0 stands for an invoice that comes from no movement: CancellationCheck has invoice 10
  // refused with movement 35, while invoice 20, left at 0, gets past that rule.
  void Fatura(int IdFat, double Valor, int IdMov = 0, int Status = 0)
  {
    Insere(QStringLiteral("FFAT"),
           {"CODCOLIGADA", "IDFAT", "CODCOLCFO", "CODCFO", "STATUSLAN", "VALORORIGINAL", "VALORBAIXADO", "IDMOV"},
           {1, IdFat, 1, QStringLiteral("F1"), Status, Valor, 0, IdMov});
  }
  // Gerados and Abertos are the counters that cancellation lowers; settlement touches the open one
  // only. GerouFatura 2 marks a movement billed into an invoice, and with 1 the cancellation
  // leaves the movement alone.
  void Movimento(int IdMov, int Gerados, int Abertos, int GerouFatura)
  {
    Insere(QStringLiteral("TMOV"),
           {"CODCOLIGADA", "IDMOV", "CODTMV", "STATUS", "IDMOVLCTPECUNO", "NUMEROLCTGERADO", "NUMEROLCTABERTO",
            "GEROUFATURA"},
           {1, IdMov, QStringLiteral("2.2.01"), QStringLiteral("F"), IdMov, Gerados, Abertos, GerouFatura});
  }
  // Invoice IdFat of 300 per instalment: instalments IdFat+1.. (NFOUDUP 2), billed entries
  // IdFat+11.. (NFOUDUP 1) of the movements given, one per movement listed.
  void FaturaCompleta(int IdFat, int Parcelas, const QList<int>& MovimentosFaturados)
  {
    Fatura(IdFat, 300.0 * Parcelas);
    for (int i = 1; i <= Parcelas; ++i)
      Lan(IdFat + i, {{"NFOUDUP", 2}, {"IDFAT", IdFat}, {"VALORORIGINAL", 300}});
    for (int i = 0; i < MovimentosFaturados.size(); ++i)
      Lan(IdFat + 11 + i,
          {{"NFOUDUP", 1}, {"IDFAT", IdFat}, {"IDMOV", MovimentosFaturados[i]}, {"VALORORIGINAL", 200}});
  }
  QVariant V(const QString& Sql) { return ExecSQLValor(Sql, {}, QVariant()); }
  // Returns the fields of the query's current row as strings, with an invalid QVariant for NULL.
  // Expected lists therefore hold "2" rather than 2, and QVariant() for an empty column.
  QVariantList Linha(const QString& Sql)
  {
    auto q = OpenSQLQuery(Sql, {});
    QVariantList r;
    for (int i = 0; i < q->FieldCount(); ++i)
      r << (q->Fields(i)->IsNull() ? QVariant() : QVariant(q->Fields(i)->AsString()));
    return r;
  }
  // IDFAT, NFOUDUP and STATUSLAN of an entry
  QVariantList LanFat(int Id)
  {
    return Linha(QStringLiteral("SELECT IDFAT, NFOUDUP, STATUSLAN FROM FLAN WHERE IDLAN = %1").arg(Id));
  }
  QVariantList Mov(int IdMov)
  {
    return Linha(
        QStringLiteral("SELECT GEROUFATURA, NUMEROLCTGERADO, NUMEROLCTABERTO FROM TMOV WHERE IDMOV = %1").arg(IdMov));
  }
  // Unlike Linha, this keeps the field types, so expected lists hold an int, a double and a QDate.
  // An invoice with no row gives an empty list, which is how the deletion test recognises a
  // deleted one.
  QVariantList Fat(int IdFat)
  {
    auto q =
        OpenSQLQuery(QStringLiteral("SELECT STATUSLAN, VALORBAIXADO, DATABAIXA FROM FFAT WHERE IDFAT = %1").arg(IdFat),
                     {});
    if (q->IsEmpty())
      return {};
    return {q->Fields(0)->AsInteger(), q->Fields(1)->AsFloat(),
            q->Fields(2)->IsNull() ? QVariant() : QVariant(q->Fields(2)->AsDate())};
  }
  // Turns the outcome into a comparable string: the message of an Exception, or a null string when
  // Fazer returns normally. Exceptions of other types pass through and fail the test.
  QString Tenta(const std::function<void()>& Fazer)
  {
    try {
      Fazer();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  // Values of the globals between SetUp and TearDown.
  QString FBanco, FSistema;
};

// Messages are compared whole, so the space and the carriage return at the end belong to the
// expected text.
const QString kPrefixo = QStringLiteral("Erro no faturamento do lançamento ref.\"%1\". \r");

}  // namespace

// Each rule refuses its entry with its message, in the order of the rules; a forecast
// document type is refused without the prefix.
TEST_P(FaturaDb, BillingCheckRules)
{
  struct Caso {
    QMap<QString, QVariant> Valores;
    int Relacao;  // 0 none, 1 as origin of a type-2 relation, -1 as related entry of a type-22 one
    const char* Mensagem;
    bool Prefixo;
  };
  // Rows that break two rules pin the order. A partial cheque wins over NFOUDUP 2, a returned
  // value wins over ALTERACAOBLOQUEADA, and ALTERACAOBLOQUEADA wins over CNABSTATUS 1. The rows
  // with an empty message are entries that must pass, among them CNABSTATUS 3 beside the refused 1
  // and 4.
  const Caso casos[] = {
      {{}, 0, "", false},
      {{{"STATUSLAN", 1}}, 0, "Apenas lançamentos em aberto podem ser faturados.", true},
      {{{"STATUSEXTRATO", 7}}, 0, "Lançamentos com cheque não podem ser faturados.", true},
      {{{"STATUSEXTRATO", 12}}, 0, "Lançamentos com cheque não podem ser faturados.", true},
      {{{"TEMCHEQUEPARCIAL", 1}, {"NFOUDUP", 2}}, 0, "Lançamentos com cheque não podem ser faturados.", true},
      {{{"NFOUDUP", 2}}, 0, "Vencimentos de Fatura não podem ser faturados.", true},
      {{}, 1, "Lançamentos vinculados não podem ser faturados.", true},
      {{}, -1, "Lançamentos vinculados não podem ser faturados.", true},
      {{{"VALORDEVOLUCAO", 5}, {"ALTERACAOBLOQUEADA", 1}}, 0, "Lançamentos vinculados não podem ser faturados.", true},
      {{{"VALORNOTACREDITO", 5}}, 0, "Lançamentos vinculados não podem ser faturados.", true},
      {{{"ALTERACAOBLOQUEADA", 1}, {"CNABSTATUS", 1}},
       0,
       "Lançamentos bloqueados para alteração não podem ser faturados.",
       true},
      {{{"CNABSTATUS", 4}}, 0, "Lançamentos remetidos para o banco não podem ser faturados.", true},
      {{{"CNABSTATUS", 3}}, 0, "", false},
      {{{"CODTDO", QStringLiteral("PV")}}, 0, "Lançamentos de previsão não podem ser faturados.", false},
  };
  int id = 100;
  for (const Caso& c : casos) {
    ++id;
    Lan(id, c.Valores);
    if (c.Relacao != 0) {
      // The other end of the relation must be an entry of its own; the offset of 500 keeps its ID
      // clear of the tested ones, which run from 101 to 114.
      Lan(id + 500);
      // The column order is origin, then related entry. Entry 107 gives (1, 107, 607, 2) and entry
      // 108 gives (1, 608, 108, 22), which puts the tested entry on opposite sides.
      const QVariantList rel = c.Relacao > 0 ? QVariantList{1, id, id + 500, 2} : QVariantList{1, id + 500, id, 22};
      Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, rel);
    }
    auto q = AbreLancamento(id);
    const QString esperado = (c.Prefixo ? kPrefixo.arg(id) : QString()) + QString::fromUtf8(c.Mensagem);
    EXPECT_EQ(Tenta([&] { ValidaFaturamentoLancamento(q.get()); }), esperado) << id;
  }
}

// A relation of type 2 or 22 refuses the billing whichever side the entry stands on; other
// relation types do not.
TEST_P(FaturaDb, ARelationOfEitherSideOfTypes2And22RefusesTheBilling)
{
  struct Caso {
    bool Origem;
    int Tipo;
    bool Recusa;
  };
  // Types 2 and 22 are tried from both sides. Types 1 and 11 are the counterparts that must pass,
  // so a check that refused on any relation would fail here.
  const Caso casos[] = {{true, 2, true},   {true, 22, true}, {false, 2, true},
                        {false, 22, true}, {true, 1, false}, {false, 11, false}};
  int id = 700;
  for (const Caso& c : casos) {
    ++id;
    Lan(id);
    Lan(id + 500);
    const QVariantList rel = c.Origem ? QVariantList{1, id, id + 500, c.Tipo} : QVariantList{1, id + 500, id, c.Tipo};
    Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, rel);
    auto q = AbreLancamento(id);
    const QString esperado =
        c.Recusa ? kPrefixo.arg(id) + QStringLiteral("Lançamentos vinculados não podem ser faturados.") : QString();
    EXPECT_EQ(Tenta([&] { ValidaFaturamentoLancamento(q.get()); }), esperado) << c.Origem << " " << c.Tipo;
  }
}

// Personal income tax entries are billed only through tax guides, unless the parameter is
// off or the fiscal-books application bills them.
TEST_P(FaturaDb, PersonalIncomeTaxBilledThroughTaxGuides)
{
  struct Caso {
    int Classificacao;
    bool Parametro;
    const char* Sistema;
    bool Recusa;
  };
  // Classifications 7 and 13 fall under the rule and 6 does not. With the parameter on, systems F
  // and P are refused and D is let through. The last row leaves the parameter at true, the default
  // asserted below.
  const Caso casos[] = {
      {7, true, "F", true},   {13, true, "P", true}, {7, false, "F", false},
      {13, true, "D", false}, {6, true, "F", false},
  };
  EXPECT_TRUE(Param()->DarfPeloModuloFiscal);  // on by default
  const QString sistema = ::CodSistema;
  // TearDown restores the CodSistema of PlenorbQX() and does not assign this global, so the guard
  // puts it back when the test body ends, also when an exception leaves it.
  const struct Volta {
    QString S;
    ~Volta() { ::CodSistema = S; }
  } volta{sistema};
  int id = 300;
  for (const Caso& c : casos) {
    // Document type PV makes every row end in a refusal. Where the tax rule does not apply, the
    // forecast message appears instead, which also shows that the tax rule is checked before the
    // forecast rule.
    Lan(++id, {{"CLASSIFICACAO", c.Classificacao}, {"CODTDO", QStringLiteral("PV")}});
    Param()->DarfPeloModuloFiscal = c.Parametro;
    ::CodSistema = QString::fromLatin1(c.Sistema);
    auto q = AbreLancamento(id);
    const QString esperado =
        c.Recusa ? kPrefixo.arg(id) + QStringLiteral(
                                          "Lançamentos de IR Pessoa Física devem ser faturados através da "
                                          "geração de guias DARF pelo QX Tabro.\rEsse procedimento se faz "
                                          "necessário para a correta geração da DCTF e DIRF")
                 : QStringLiteral("Lançamentos de previsão não podem ser faturados.");
    EXPECT_EQ(Tenta([&] { ValidaFaturamentoLancamento(q.get()); }), esperado) << id;
  }
}

// From the financial system an invoice of a movement is refused; from the movements' it
// passes. A settled instalment blocks the cancellation with the entry's refusal and nothing
// changes.
TEST_P(FaturaDb, CancellationCheck)
{
  Fatura(10, 600, 35);
  Lan(11, {{"NFOUDUP", 2}, {"IDFAT", 10}});
  EXPECT_EQ(Tenta([] { ValidaCancelamentoFatura(10); }),
            QStringLiteral("O QX Pecuno não pode cancelar faturas geradas por outro aplicativo. \rAs alterações "
                           "necessárias devem ser realizadas no QX Medulon."));
  PlenorbQX()->CodSistema = QStringLiteral("T");
  EXPECT_EQ(Tenta([] { ValidaCancelamentoFatura(10); }), QString());

  PlenorbQX()->CodSistema = QStringLiteral("F");
  FaturaCompleta(20, 3, {7});
  Movimento(7, 3, 3, 2);
  // Entry 22 is the second of three instalments. The cancellation below therefore fails after the
  // first one, and the unchanged entry 21 shows that a partial cancellation is rolled back.
  Exec(QStringLiteral("UPDATE FLAN SET STATUSLAN = 1, VALORBAIXADO = 300 WHERE IDLAN = 22"));
  EXPECT_EQ(Tenta([] { ValidaCancelamentoFatura(20); }),
            QStringLiteral("Lançamento ref. \"22\": impossível cancelar lançamento baixado."));
  // cancelled without the check: the first instalment's cancellation is undone too
  EXPECT_EQ(Tenta([] { CancelaFatura(20, true); }),
            QStringLiteral("Erro no cancelamento do vencimento de fatura. - Apenas lançamentos em aberto podem ser "
                           "cancelados"));
  EXPECT_EQ(Fat(20), (QVariantList{0, 0.0, QVariant()}));
  EXPECT_EQ(LanFat(21), (QVariantList{"20", "2", "0"}));
  EXPECT_EQ(LanFat(31), (QVariantList{"20", "1", "0"}));
  EXPECT_EQ(Mov(7), (QVariantList{"2", "3", "3"}));
  // The failed call must also close the transaction it opened, or later statements would run
  // inside it.
  EXPECT_FALSE(DefaultConnection()->InTransaction());
}

// Instalments cancelled, billed entries of two movements released, each movement once with
// n entries fewer and never below zero; inside a caller's transaction it stays open.
TEST_P(FaturaDb, CancellationReleasesBilledEntriesAndMovements)
{
  FaturaCompleta(10, 3, {7, 7, 8});
  Movimento(7, 5, 4, 2);
  Movimento(8, 2, 1, 2);
  Movimento(9, 5, 5, 1);  // not billed into an invoice: left as it is
  // A fourth billed entry, whose movement 9 has GEROUFATURA 1. The entry is released like the
  // others although its movement keeps 1, 5 and 5.
  Lan(40, {{"NFOUDUP", 1}, {"IDFAT", 10}, {"IDMOV", 9}});
  ASSERT_EQ(Tenta([] { CancelaFatura(10, true); }), QString());
  EXPECT_EQ(Fat(10).value(0), 2);
  for (int id : {11, 12, 13})
    EXPECT_EQ(LanFat(id), (QVariantList{QVariant(), "2", "2"})) << id;
  for (int id : {21, 22, 23, 40})
    EXPECT_EQ(LanFat(id), (QVariantList{QVariant(), "0", "0"})) << id;
  // Both movements drop by 3, as many as the invoice has instalments, not by their own 2 and 1
  // billed entries. Movement 7 goes from 5 and 4 to 2 and 1; listed twice, it is still lowered
  // once. Movement 8 would go from 2 and 1 to -1 and -2 and stops at 0.
  EXPECT_EQ(Mov(7), (QVariantList{"0", "2", "1"}));
  EXPECT_EQ(Mov(8), (QVariantList{"0", "0", "0"}));
  EXPECT_EQ(Mov(9), (QVariantList{"1", "5", "5"}));

  // the caller's transaction is used even with the own-transaction flag
  FaturaCompleta(50, 2, {});
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  EXPECT_EQ(Tenta([] { CancelaFatura(50, true); }), QString());
  // A transaction that is still open, and a rollback that brings status 0 back, together show that
  // CancelaFatura did not commit the caller's work.
  EXPECT_TRUE(db->InTransaction());
  EXPECT_EQ(Fat(50).value(0), 2);
  db->Rollback();
  EXPECT_EQ(Fat(50).value(0), 0);
  EXPECT_EQ(LanFat(51), (QVariantList{"50", "2", "0"}));

  // an empty dataset cancels nothing; a row's invoice is cancelled
  auto vazio = OpenSQLQuery(QStringLiteral("SELECT IDFAT FROM FFAT WHERE IDFAT = 0"), {});
  CancelaFaturaDataSet(vazio.get(), false);
  auto linha = OpenSQLQuery(QStringLiteral("SELECT IDFAT FROM FFAT WHERE IDFAT = 50"), {});
  CancelaFaturaDataSet(linha.get(), false);
  EXPECT_EQ(Fat(50).value(0), 2);
  EXPECT_FALSE(db->InTransaction());
}

// Only cancelled invoices are deleted; a refusal stops the list, the invoices before it stay
// deleted.
TEST_P(FaturaDb, DeletionOfCancelledInvoices)
{
  // the user may delete entries
  qxui::App();
  const TUserRightProc direitos = UserRightProc;
  UserRightProc = [](int, int) { return true; };
  // UserRightProc is a global, so the permissive version must not outlive this test.
  struct Volta {
    TUserRightProc D;
    ~Volta() { UserRightProc = D; }
  } volta{direitos};
  TdmPeActions acoes;
  Fatura(15, 300);
  TSelectionList um;
  um.Add(QStringLiteral("15"));
  EXPECT_EQ(Tenta([&] { ExcluiFaturas(&um, true); }),
            QStringLiteral("Fatura ref \"15\" não foi excluída. Apenas Faturas canceladas podem ser excluídas."));
  EXPECT_EQ(Fat(15).value(0), 0);

  FaturaCompleta(20, 2, {});
  ASSERT_EQ(Tenta([] { CancelaFatura(20, true); }), QString());
  Fatura(30, 300, 0, 2);
  // Entry 31 is inserted as cancelled but still carries IDFAT 30. Instalments 21 and 22, cancelled
  // through CancelaFatura, have already lost their IDFAT, and this decides below which of them go
  // with the invoice.
  Lan(31, {{"NFOUDUP", 2}, {"IDFAT", 30}, {"STATUSLAN", 2}});
  Lan(32, {{"NFOUDUP", 1}, {"IDFAT", 30}});
  TSelectionList lista;
  // Invoices 20 and 30 are cancelled and go first; 15 is open and stops the run. The error names
  // 15, so the repeated 30 after it causes no refusal of its own.
  for (const char* t : {"20", "30", "15", "30"})
    lista.Add(QString::fromLatin1(t));
  EXPECT_EQ(Tenta([&] { ExcluiFaturas(&lista, true); }),
            QStringLiteral("Fatura ref \"15\" não foi excluída. Apenas Faturas canceladas podem ser excluídas."));
  EXPECT_EQ(Fat(20), QVariantList());
  EXPECT_EQ(Fat(30), QVariantList());
  // Deleting an invoice removes the instalments still linked to it, here 31. Entries 21 and 22 no
  // longer point to invoice 20 and survive, and billed entry 32 is released rather than deleted.
  EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDLAN IN (21, 22)")).toInt(), 2);
  EXPECT_EQ(V(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDLAN = 31")).toInt(), 0);
  EXPECT_EQ(LanFat(32), (QVariantList{QVariant(), "0", "0"}));
  EXPECT_EQ(Fat(15).value(0), 0);
}

// The invoice's settled value and status follow the settlements and reversals of its
// instalments; a settled invoice settles its billed entries and their movements.
TEST_P(FaturaDb, StatusFollowsSettlementsOfInstalments)
{
  Param()->UsarDataOp2 = true;
  Param()->DefaultDataOp2 = 2;
  FaturaCompleta(10, 3, {7, 7});
  Movimento(7, 2, 2, 2);
  const QDate dia(2026, 5, 4);
  // One call of AtualizaFaturaPelaBaixa and the state expected after it. Modo 1 settles and 0
  // reverses; Valor 0 counts as the entry's own 300.
  struct Passo {
    int IdLan, Modo;
    double Valor;
    QVariantList Fatura;
    const char* Faturados;  // STATUSLAN of the billed entries
    const char* Abertos;  // NUMEROLCTABERTO of movement 7
  };
  // The steps build on each other, so their order matters. The settled value runs 300, 600, 900,
  // 600, 300, 0. Only at the full 900 does the invoice get status 1 and a date, and only then are
  // the billed entries settled and the movement's open count brought to 0. The first reversal
  // already undoes all of that.
  const Passo passos[] = {
      {11, 1, 0, {3, 300.0, QVariant()}, "0", "2"},   {12, 1, 300, {3, 600.0, QVariant()}, "0", "2"},
      {13, 1, 0, {1, 900.0, dia}, "1", "0"},          {12, 0, 0, {3, 600.0, QVariant()}, "0", "2"},
      {11, 0, 300, {3, 300.0, QVariant()}, "0", "2"}, {13, 0, 0, {0, 0.0, QVariant()}, "0", "2"},
  };
  for (const Passo& p : passos) {
    auto q = AbreLancamento(p.IdLan);
    AtualizaFaturaPelaBaixa(q.get(), p.Modo, dia, Currency(p.Valor));
    EXPECT_EQ(Fat(10), p.Fatura) << p.IdLan << p.Modo;
    EXPECT_EQ(LanFat(21).value(2), QString::fromLatin1(p.Faturados)) << p.IdLan << p.Modo;
    EXPECT_EQ(Mov(7).value(2), QString::fromLatin1(p.Abertos)) << p.IdLan << p.Modo;
    if (QLatin1String(p.Faturados) == u"1") {
      // Entry 22 is the second billed entry, so this shows that settlement reaches more than the
      // first. Each is settled at its own 200, not at a share of the invoice's 900.
      auto f = AbreLancamento(22);
      EXPECT_EQ(f->FieldByName(QStringLiteral("VALORBAIXADO"))->AsFloat(), 200);
      EXPECT_EQ(f->FieldByName(QStringLiteral("DATABAIXA"))->AsDate(), dia);
      EXPECT_EQ(f->FieldByName(QStringLiteral("DATAOP2"))->AsDate(), dia);
    }
  }
  // reopening leaves the optional date
  EXPECT_EQ(AbreLancamento(22)->FieldByName(QStringLiteral("DATAOP2"))->AsDate(), dia);
  EXPECT_TRUE(AbreLancamento(22)->FieldByName(QStringLiteral("DATABAIXA"))->IsNull());

  // a settled value above the invoice's value settles it
  auto q = AbreLancamento(11);
  // The loop left the invoice at 0, so 1000 is compared with 900. The settled value is stored as
  // given and not cut down to the invoice's value.
  AtualizaFaturaPelaBaixa(q.get(), 1, dia, Currency(1000));
  EXPECT_EQ(Fat(10), (QVariantList{1, 1000.0, dia}));

  // an entry without invoice changes nothing; a missing invoice fails
  Lan(60);
  // The object AbreLancamento returns lives until the end of the full expression, so the pointer
  // from get() stays valid during the call.
  AtualizaFaturaPelaBaixa(AbreLancamento(60).get(), 1, dia, Currency(0));
  Lan(61, {{"IDFAT", 99}, {"NFOUDUP", 2}});
  EXPECT_EQ(Tenta([&] { AtualizaFaturaPelaBaixa(AbreLancamento(61).get(), 1, dia, Currency(0)); }),
            QStringLiteral("Fatura ref. \"99\" não encontrada."));
}

// With an instalment of a movement the billed entries' movements are left as they are.
TEST_P(FaturaDb, MovementsFollowOnlyInvoicesWithoutInstalmentMovements)
{
  FaturaCompleta(10, 1, {7});
  Movimento(7, 1, 1, 2);
  // FaturaCompleta gives instalments no movement, so it is set here. This one column makes the
  // difference: the invoice and billed entry 21 are still settled, but movement 7 keeps its open
  // count of 1.
  Exec(QStringLiteral("UPDATE FLAN SET IDMOV = 7 WHERE IDLAN = 11"));
  AtualizaFaturaPelaBaixa(AbreLancamento(11).get(), 1, QDate(2026, 5, 4), Currency(0));
  EXPECT_EQ(Fat(10).value(0), 1);
  EXPECT_EQ(LanFat(21).value(2), "1");
  EXPECT_EQ(Mov(7), (QVariantList{"2", "1", "1"}));
}

// The plug-in events of cancellation and deletion get the invoice; a failing event undoes
// the cancellation and is raised with the deletion's message.
TEST_P(FaturaDb, PlugInEventsOfCancellationAndDeletion)
{
  qxui::App();
  const TUserRightProc direitos = UserRightProc;
  UserRightProc = [](int, int) { return true; };
  struct Volta {
    TUserRightProc D;
    ~Volta() { UserRightProc = D; }
  } volta{direitos};
  TdmPeActions acoes;
  // Registers a plug-in command for as long as the object lives. The address of the object is the
  // owner key, so it must not be copied or moved, or RemoveOwner would look for another key.
  struct Comando {
    Comando(const char* Evento, const TNotifyEvent& Acao)
    {
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(QStringLiteral("Fat"), QString::fromLatin1(Evento), 0, 0, Acao);
      // Cleared at once so that commands added later are not booked to this owner.
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
  };
  // The handlers capture vistos and recusa by reference. Both are declared before the Comando
  // objects, so they are destroyed after the handlers have been removed.
  QVariantList vistos;
  bool recusa = true;
  Comando cancela("ccOnCommitCancelaFatura", [&](QObject* P) {
    vistos << qobject_cast<TPlgGenerico*>(P)->Valor;
    if (recusa)
      throw Exception(QStringLiteral("Recusado."));
  });
  FaturaCompleta(10, 2, {7});
  Movimento(7, 2, 2, 2);
  // Only the end is compared, because the handler's message arrives with other text in front of
  // it.
  EXPECT_TRUE(Tenta([] { CancelaFatura(10, true); }).endsWith(QStringLiteral("Recusado.")));
  EXPECT_EQ(Fat(10).value(0), 0);
  EXPECT_EQ(LanFat(11), (QVariantList{"10", "2", "0"}));
  EXPECT_EQ(LanFat(21), (QVariantList{"10", "1", "0"}));
  EXPECT_EQ(Mov(7), (QVariantList{"2", "2", "2"}));
  recusa = false;
  ASSERT_EQ(Tenta([] { CancelaFatura(10, true); }), QString());
  // The invoice ID is recorded before the handler throws, so the refused attempt and the
  // successful one leave one 10 each.
  EXPECT_EQ(vistos, (QVariantList{10, 10}));

  Comando exclui("ccOnCommitExcluiFatura", [&](QObject* P) {
    vistos << qobject_cast<TPlgGenerico*>(P)->Valor;
    throw Exception(QStringLiteral("Recusado."));
  });
  TSelectionList lista;
  lista.Add(QStringLiteral("10"));
  EXPECT_EQ(Tenta([&] { ExcluiFaturas(&lista, true); }),
            QStringLiteral("Erro na exclusão da fatura ref \"10\". - Recusado."));
  EXPECT_EQ(Fat(10).value(0), 2);
  // The third 10 comes from the deletion handler. The cancellation handler is still registered and
  // would have added another, so the count also shows that deletion does not raise the
  // cancellation event.
  EXPECT_EQ(vistos, (QVariantList{10, 10, 10}));
}

// Googletest runs TEST_P bodies only for instantiated parameters, so the tests above depend on
// this line.
QX_INSTANTIATE_DB_TEST(FaturaDb);
