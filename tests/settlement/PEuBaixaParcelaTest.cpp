// The remainder of a partial settlement as the engine fills it: the copy of the settled
// entry inserted in the entry module becomes an open entry with the difference left.
#include "BaixaMenuFixture.h"
#include "MDPlugins.h"
#include "PEmLan.h"
#include "PEuBxLan.h"
#include "PEuBaixa.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "TabelasFinanceirasFixture.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Removes the plug-in command it registered.
struct ComandoParcela {
  ComandoParcela(const QString& Evento, const TNotifyEvent& Acao)
  {
    // LoadingOwner is set just around the Add, so that the command is filed under this object, the
    // key the destructor hands to RemoveOwner. Putting it back to null keeps later registrations
    // from being filed under it as well.
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~ComandoParcela() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

const QDate kBaixa(2025, 3, 20);
// Later than both the due date of entry 100 (10/03/2025) and the settlement date, so a due date
// merely left over from the copy fails the checks.
const QDate kVencimentoParcela(2025, 4, 30);

}  // namespace

// Entry 100, a payable of F1 for 1,000.00 settled on 20/03/2025 in part, with interest 7.50,
// discount 2.00 and fine 3.00; the remainder is inserted as entry 101.
class ParcelaBaixa : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    // Both globals are saved before they are overwritten, because TearDown has to put them back
    // for the tests that run afterwards.
    FBanco = DefaultDatabaseName;
    FSistema = CodSistema;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    CodSistema = QStringLiteral("F");
    CliFor(1, QStringLiteral("F1"), {"PAGREC", "ATIVO"}, {2, 1});
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NF"), 3, 0});
    Insere(QStringLiteral("FCXA"), {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA"},
           {1, QStringLiteral("CX1"), QStringLiteral("CX1"), 1});
    // The currencies here and the branch below are looked up first and inserted when absent, so
    // the set-up works whether or not the tables already hold them.
    for (const char* m : {"R$", "USD"})
      if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = :1"), {QString::fromLatin1(m)}))
        Insere(QStringLiteral("GMOEDA"), {"SIMBOLO", "DESCRICAO", "NUMCASASDECIMAIS"},
               {QString::fromLatin1(m), QString::fromLatin1(m), 2});
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1"), {}))
      Insere(QStringLiteral("GFILIAL"), {"CODCOLIGADA", "CODFILIAL", "NOME"}, {1, 1, QStringLiteral("Matriz")});
    // The engine comes last: it is given the module's data sets and a plain pointer to Valores,
    // which this class goes on owning.
    Modulo = std::make_unique<TfPEmLan>();
    Valores.reset(CriaWtValores(nullptr));
    Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
  }
  void TearDown() override
  {
    // Reverse order of SetUp: the engine goes before the value set and the module it was built on,
    // and all three go before the base class takes its tables down.
    Motor.reset();
    Valores.reset();
    Modulo.reset();
    DefaultDatabaseName = FBanco;
    CodSistema = FSistema;
    TabelasFinanceiras::TearDown();
  }
  void Origem(const QString& Moeda, double Cotacao)
  {
    // Columns and values pair up by position, so both lists must change together. The 876.55
    // settled leaves 123.45 of the 1,000.00, the difference most cases hand to the engine. The
    // settlement fields, CLASSIFICACAO 5 and TIPOCONTABILLAN 1 hold values that differ from those
    // expected later, which tells a field the engine reset from one it left as copied. IDMOV is
    // null, so a 77 in the remainder can come from Valores alone.
    Lancamento(100, {"PAGREC",        "CODCOLCFO",       "CODCFO",         "CODTDO",        "NUMERODOCUMENTO",
                     "VALORORIGINAL", "VALORBAIXADO",    "STATUSLAN",      "CODFILIAL",     "CODCOLCXA",
                     "CODCXA",        "DATAEMISSAO",     "DATAVENCIMENTO", "DATABAIXA",     "CODMOEVALORORIGINAL",
                     "COTACAOBAIXA",  "HISTORICO",       "VALORJUROS",     "VALORDESCONTO", "VALORMULTA",
                     "CLASSIFICACAO", "TIPOCONTABILLAN", "CODBAIXA",       "IDMOV"},
               {2,
                1,
                QStringLiteral("F1"),
                QStringLiteral("NF"),
                QStringLiteral("NF10"),
                1000.0,
                876.55,
                1,
                1,
                1,
                QStringLiteral("CX1"),
                QDate(2025, 2, 10).startOfDay(),
                QDate(2025, 3, 10).startOfDay(),
                kBaixa.startOfDay(),
                Moeda,
                Cotacao,
                QStringLiteral("Compra de chapas"),
                7.5,
                2.0,
                3.0,
                5,
                1,
                5,
                QVariant()});
  }
  // The copy of entry 100 inserted as 101 and filled as its remainder; PagRec null keeps
  // the side.
  bool Prepara(const QVariant& PagRec, int Tipo, double Diferenca)
  {
    // A separate query, kept in a member, so that the values of entry 100 stay readable once the
    // module's own data set has moved on to the new record.
    FOrigem = AbreLancamento(100);
    Modulo->MontaSQLLancamento(true);
    Modulo->AbreLancamento(1, 100);
    Motor->DesbloqueiaCamposLancamento();
    TDataSet* l = Modulo->qLan;
    l->Append();
    // Called again after the Append, before the loop below starts writing to the new record.
    Motor->DesbloqueiaCamposLancamento();
    // Fields are matched by name and those the module's data set lacks are skipped. The copy takes
    // everything else as it stands, settled status and amounts included; turning that into an open
    // entry is the engine's work.
    for (int i = 0; i < FOrigem->FieldCount(); ++i)
      if (TField* f = l->FindField(FOrigem->Fields(i)->FieldName))
        f->SetValue(FOrigem->Fields(i)->Value());
    // Must follow the loop, which has just copied IDLAN 100 into the new record.
    l->FieldByName(QStringLiteral("IDLAN"))->SetAsInteger(101);
    Valores->Append();
    Valores->FieldByName(QStringLiteral("DataVencimento"))->SetAsDateTime(kVencimentoParcela.startOfDay());
    Valores->FieldByName(QStringLiteral("NumeroDocumento"))->SetAsString(QStringLiteral("NF10-P"));
    Valores->FieldByName(QStringLiteral("TipoDoc"))->SetAsString(QStringLiteral("NF"));
    // The amount still owed is passed in ready-made; the test does not ask the engine to derive it
    // from entry 100.
    Valores->FieldByName(QStringLiteral("DifBxParcial"))->SetAsCurrency(Currency(Diferenca));
    Valores->FieldByName(QStringLiteral("IdMov"))->SetAsInteger(77);
    if (!PagRec.isNull())
      Valores->FieldByName(QStringLiteral("PagRec"))->SetAsInteger(PagRec.toInt());
    // The values are posted and the engine's fields set before the call below, which takes just
    // the source query and the id of the settled entry as arguments.
    Valores->Post();
    Motor->FMoedaBaixa = QStringLiteral("R$");
    Motor->FDataBaixa = kBaixa;
    Motor->FTipoBaixaParcialVinculo = Tipo;
    return Motor->PreparaParcelaBaixaParcial(FOrigem.get(), 100);
  }
  // P and PC read the record still being inserted, so they are of use between Prepara and the
  // Cancel at the end of a case.
  QVariant P(const char* Campo) { return Modulo->qLan->FieldByName(QString::fromLatin1(Campo))->Value(); }
  Currency PC(const char* Campo) { return Modulo->qLan->FieldByName(QString::fromLatin1(Campo))->AsCurrency(); }

  std::unique_ptr<TfPEmLan> Modulo;
  std::unique_ptr<TClientDataSet> Valores;
  std::unique_ptr<TBaixa> Motor;
  std::unique_ptr<TQXSQuery> FOrigem;
  QString FBanco, FSistema;
};

TEST_P(ParcelaBaixa, ParcelaComoResto)
{
  struct TCaso {
    const char* Nome;
    std::function<void(TPECXParametros*)> Parametros;
    const char* Moeda;
    double Cotacao;
    QVariant PagRec;
    int Tipo;
    const char* NumeroComando;  // nullptr: no numbering command
    double Diferenca;
    // expected
    const char* Numero;
    double Original, Juros, Desconto, Multa;
    int PagRecEsperado;
    bool Mudou;
    int Classificacao, TipoContabil;
  };
  // In the USD case a difference of 100 at COTACAOBAIXA 200, the rate 2 of the case name, gives
  // 100 / 2 = 50. In the last case PagRec 1 turns the payable into a receivable, so the call
  // returns true and the classification becomes 8; in the others the side stays 2, the result is
  // false and the classification 0.
  const TCaso casos[] = {
      {"documento digitado, juros zerados",
       [](TPECXParametros* p) {
         // With LevarJurosDescMultaBxParc off, the 7.50, 2.00 and 3.00 of entry 100 must not reach
         // the remainder, which is expected to hold three zeros.
         p->ValoresOpBxParcial = false;
         p->LevarJurosDescMultaBxParc = false;
       },
       "R$", 0, QVariant(), 0, nullptr, 123.45, "NF10-P", 123.45, 0, 0, 0, 2, false, 0, 2},
      {"juros, desconto e multa do lançamento baixado",
       [](TPECXParametros* p) {
         p->ValoresOpBxParcial = false;
         p->LevarJurosDescMultaBxParc = true;
         // With this off the remainder keeps TIPOCONTABILLAN 1 from entry 100; the cases that
         // leave it alone expect 2.
         p->UsarContabilOuNao = false;
       },
       "R$", 0, QVariant(), 0, nullptr, 123.45, "NF10-P", 123.45, 7.5, 2, 3, 2, false, 0, 1},
      {"número do comando de numeração", [](TPECXParametros* p) { p->TamNumeroDoc = 3; }, "R$", 0, QVariant(), 0,
       "NF10/2", 123.45, "NF10/2", 123.45, 7.5, 2, 3, 2, false, 0, 2},
      {"moeda estrangeira à cotação 2", [](TPECXParametros* p) { p->UsarMoedaVinculoAdiantamento = true; }, "USD", 200,
       QVariant(), 0, nullptr, 100, "NF10-P", 50, 7.5, 2, 3, 2, false, 0, 2},
      {"adiantamento do outro lado fica em aberto", [](TPECXParametros*) {}, "R$", 0, 1, 2, nullptr, 123.45, "NF10-P",
       123.45, 7.5, 2, 3, 1, true, 8, 2},
  };
  // A copy by value of the shared parameters. It is written back at the end of each pass, so a
  // case starts from the original settings and not from those of the case before.
  const TPECXParametros salvos = *Param();
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Entry 100 is inserted anew in each pass, so the previous one has to go first.
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    Origem(QString::fromLatin1(c.Moeda), c.Cotacao);
    c.Parametros(Param());
    // Declared before the command because the handler writes to it by reference. The command
    // itself dies at the end of the pass, which keeps it from numbering the next case.
    QString recebido;
    std::unique_ptr<ComandoParcela> comando;
    if (c.NumeroComando)
      comando = std::make_unique<ComandoParcela>(QStringLiteral("TccGeraNumeroLancBaixaParcial"), [&](QObject* O) {
        auto* g = qobject_cast<TPlgGenerico*>(O);
        recebido = g->Valor.toString();
        g->Resultado = QString::fromLatin1(c.NumeroComando);
      });
    const bool mudou = Prepara(c.PagRec, c.Tipo, c.Diferenca);
    EXPECT_EQ(mudou, c.Mudou);
    if (c.NumeroComando) {
      // The handler is sent the settled entry's id, the number typed for the remainder and
      // TamNumeroDoc, joined by semicolons; its Resultado then replaces the typed number.
      EXPECT_EQ(recebido, QStringLiteral("100;NF10-P;3"));
    }
    EXPECT_EQ(P("NUMERODOCUMENTO").toString(), QString::fromLatin1(c.Numero));
    EXPECT_EQ(P("IDBAIXAPARCIAL").toInt(), 100);
    // Entry 100 was copied with status 1, 876.55 settled, a settlement date and CODBAIXA 5; the
    // remainder must have lost all four.
    EXPECT_EQ(P("STATUSLAN").toInt(), 0);
    EXPECT_EQ(PC("VALORBAIXADO"), Currency());
    EXPECT_TRUE(P("DATABAIXA").isNull());
    EXPECT_TRUE(P("CODBAIXA").isNull());
    EXPECT_EQ(P("DATAVENCIMENTO").toDateTime().date(), kVencimentoParcela);
    EXPECT_EQ(P("DATAPREVBAIXA").toDateTime().date(), kVencimentoParcela);
    // The remainder is issued on the settlement day, not on the 10/02/2025 of entry 100.
    EXPECT_EQ(P("DATAEMISSAO").toDateTime().date(), kBaixa);
    EXPECT_EQ(P("CODTDO").toString(), QStringLiteral("NF"));
    EXPECT_EQ(P("HISTORICO").toString(), QStringLiteral("Parte de Compra de chapas"));
    EXPECT_EQ(PC("VALORORIGINAL"), Currency(c.Original));
    EXPECT_EQ(PC("VALORJUROS"), Currency(c.Juros));
    EXPECT_EQ(PC("VALORDESCONTO"), Currency(c.Desconto));
    EXPECT_EQ(PC("VALORMULTA"), Currency(c.Multa));
    EXPECT_EQ(P("PAGREC").toInt(), c.PagRecEsperado);
    EXPECT_EQ(P("CLASSIFICACAO").toInt(), c.Classificacao);
    EXPECT_EQ(P("TIPOCONTABILLAN").toInt(), c.TipoContabil);
    // The movement id 77 offered in Valores is taken up for type 2 alone; elsewhere the field must
    // read as 0.
    EXPECT_EQ(P("IDMOV").toInt(), c.Tipo == 2 ? 77 : 0);
    EXPECT_FALSE(Motor->GeraExtratoParcela());
    // Entry 101 is dropped without being saved, and Valores is emptied so that the next Append
    // makes its sole record.
    Modulo->qLan->Cancel();
    Modulo->qLan->Close();
    Valores->EmptyDataSet();
    *Param() = salvos;
  }
}

QX_INSTANTIATE_DB_TEST(ParcelaBaixa);

namespace {

// Receivables of C0001 settled in part through the facade: their remainders in the database.
class ParcelaFacade : public BaixaMenu {};

TEST_P(ParcelaFacade, RestoGravadoERelacionado)
{
  struct TCaso {
    const char* Nome;
    int IdLan;
    const char* NumeroPedido;  // the remainder's number asked for
    const char* NumeroComando;  // nullptr: no numbering command
    const char* Numero;
  };
  const TCaso casos[] = {
      {"número pedido", 611, "NF-611/2", nullptr, "NF-611/2"},
      {"número do comando", 612, "NF-612/2", "612-B", "612-B"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Both cases settle into the same cash account, so the later check compares the change in
    // balance and not the balance itself.
    const Currency saldo = SaldoCX1();
    Receber(c.IdLan, QStringLiteral("NF-%1").arg(c.IdLan), 1000);
    QString recebido;
    std::unique_ptr<ComandoParcela> comando;
    if (c.NumeroComando)
      comando = std::make_unique<ComandoParcela>(QStringLiteral("TccGeraNumeroLancBaixaParcial"), [&](QObject* O) {
        auto* g = qobject_cast<TPlgGenerico*>(O);
        recebido = g->Valor.toString();
        g->Resultado = QString::fromLatin1(c.NumeroComando);
      });
    {
      TBxLan bx;
      bx.SetDataBaixa(QDate(2025, 3, 10));
      bx.SetValorBaixa(Currency(333.33));
      bx.SetVencimentoParcela(QDate(2025, 4, 10));
      bx.SetTipoDocParcela(QStringLiteral("NF"));
      bx.SetNumeroDocParcela(QString::fromLatin1(c.NumeroPedido));
      bx.Baixar(c.IdLan);
    }
    if (c.NumeroComando) {
      // The first arg fills both %1 places, so entry 612 gives "612;NF-612/2;" followed by
      // TamNumeroDoc.
      EXPECT_EQ(recebido, QStringLiteral("%1;NF-%1/2;%2").arg(c.IdLan).arg(ParametrosPecuno()->TamNumeroDoc));
    }
    const int parcela = Parcela(c.IdLan);
    // Stops the test when no remainder was created, since the checks below read its row.
    ASSERT_GT(parcela, 0);
    const auto p = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE IDLAN = :1"), {parcela});
    const auto f = [&p](const char* Nome) { return p->FieldByName(QString::fromLatin1(Nome)); };
    EXPECT_EQ(f("NUMERODOCUMENTO")->AsString(), QString::fromLatin1(c.Numero));
    EXPECT_EQ(f("STATUSLAN")->AsInteger(), 0);
    // 1,000.00 less the 333.33 settled; the sum checked further down shows that no cent is lost in
    // the split.
    EXPECT_EQ(f("VALORORIGINAL")->AsCurrency(), Currency(666.67));
    EXPECT_EQ(f("DATAVENCIMENTO")->AsDateTime().date(), QDate(2025, 4, 10));
    EXPECT_EQ(f("CODTDO")->AsString(), QStringLiteral("NF"));
    EXPECT_EQ(f("CODCFO")->AsString(), QStringLiteral("C0001"));
    const Currency baixado = Moeda(QStringLiteral("SELECT VALORBAIXADO FROM FLAN WHERE IDLAN = :1"), {c.IdLan});
    EXPECT_EQ(baixado, Currency(333.33));
    EXPECT_EQ(baixado + f("VALORORIGINAL")->AsCurrency(), Currency(1000));
    // Only the settled part moves cash; the open remainder must leave the balance alone.
    EXPECT_EQ(SaldoCX1() - saldo, Currency(333.33));
    // Exactly one relation of type 11, with the settled entry as IDLAN and the remainder as
    // IDLANREL. A reversed or doubled row fails here.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FRELLAN WHERE IDLAN = :1 AND IDLANREL = :2 AND TIPOREL = 11"),
                    {c.IdLan, parcela})
                  .toInt(),
              1);
  }
}

QX_INSTANTIATE_DB_TEST(ParcelaFacade);

}  // namespace
