// The settlement engine's transfer entries: what a settled receivable adds to them, their
// due dates by the policies, and a new transfer entry made from a copy.
#include "PEDadosApp.h"
#include "PEmLan.h"
#include "PEmXCx.h"
#include "PEuBaixa.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "TabelasFinanceirasFixture.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

Currency C(double V) { return Currency(V); }

// Monday.
const QDate kVencimentoRep(2025, 3, 10);

}  // namespace

// Company 1 with customer C1, supplier F1, document type NF and cash account CX1; the
// receivable 1 of C1 (2,000.00 due on kVencimentoRep) and the transfer entry 50 to F1.
class BaixaRepasse : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    FBanco = DefaultDatabaseName;
    FSistema = CodSistema;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    CodSistema = QStringLiteral("F");
    CliFor(1, QStringLiteral("F1"), {"PAGREC", "ATIVO"}, {2, 1});
    CliFor(1, QStringLiteral("C1"), {"PAGREC", "ATIVO"}, {1, 1});
    // PAGREC 3 lets one document type serve both sides: Entrada uses NF for receivables and
    // payables alike.
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NF"), 3, 0});
    Insere(QStringLiteral("FCXA"), {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA"},
           {1, QStringLiteral("CX1"), QStringLiteral("CX1"), 1});
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1"), {}))
      Insere(QStringLiteral("GFILIAL"), {"CODCOLIGADA", "CODFILIAL", "NOME"}, {1, 1, QStringLiteral("Matriz")});
    Modulo = std::make_unique<TfPEmLan>();
    Extratos = std::make_unique<TfPEmXCx>();
    // A condition that is never true, so the statement data set starts without rows from the
    // table.
    Extratos->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
    Valores.reset(CriaWtValores(nullptr));
    // The statement data set is attached before the engine is built from the same group of data
    // sets.
    Modulo->DataSetsLan()->XCx = Extratos->qExtrato;
    NovoMotor();
  }
  void TearDown() override
  {
    // The engine is released before the data sets it was given, and the saved globals are restored
    // before the base class finishes.
    Motor.reset();
    Valores.reset();
    Extratos.reset();
    Modulo.reset();
    DefaultDatabaseName = FBanco;
    CodSistema = FSistema;
    TabelasFinanceiras::TearDown();
  }
  // Replaces the engine, so that a date, amount or instalment flag set for one settlement does not
  // carry over to the next. The module and Valores are kept.
  void NovoMotor() { Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get()); }
  // An open entry: receivable of C1 (PagRec 1) or payable of F1, document Doc.
  void Entrada(int IdLan, int PagRec, double Valor, const QDate& Vencimento, const QString& Doc,
               QStringList Colunas = {}, QVariantList Dados = {})
  {
    // The common columns are appended after the caller's own, and the values below in the same
    // order. Colunas and Dados must therefore be of equal length, or every later value lands under
    // the wrong column.
    Colunas << QStringList{"PAGREC",         "CODCOLCFO",    "CODCFO",        "CODTDO",         "NUMERODOCUMENTO",
                           "SERIEDOCUMENTO", "REUTILIZACAO", "VALORORIGINAL", "STATUSLAN",      "CODFILIAL",
                           "CODCOLCXA",      "CODCXA",       "DATAEMISSAO",   "DATAVENCIMENTO", "CODMOEVALORORIGINAL"};
    Dados << QVariantList{PagRec,
                          1,
                          PagRec == 1 ? QStringLiteral("C1") : QStringLiteral("F1"),
                          QStringLiteral("NF"),
                          Doc,
                          QStringLiteral("@@@"),
                          0,
                          Valor,
                          0,
                          1,
                          1,
                          QStringLiteral("CX1"),
                          QDate(2025, 2, 10).startOfDay(),
                          Vencimento.startOfDay(),
                          QStringLiteral("R$")};
    Lancamento(IdLan, Colunas, Dados);
  }
  // Transfer entry IdLan owing Devido, nothing transferred yet, settlement not authorised.
  void Repasse(int IdLan, double Devido, const QDate& Vencimento, const QString& Doc = QStringLiteral("REP-1"))
  {
    Entrada(IdLan, 2, Devido, Vencimento, Doc, {"VALORREPASSE", "BAIXAAUTORIZADA"}, {0, 0});
  }
  // Links receivable IdLan to transfer entry IdRepasse, which collects Percentual of it. EmDia is
  // the due date policy for a receivable settled by its due date, Atraso the one for a late
  // settlement. One receivable may feed several transfers and one transfer may have several
  // sources.
  void Fonte(int IdLan, int IdRepasse, double Percentual, int EmDia = 0, int Atraso = 0)
  {
    Insere(QStringLiteral("FREPASSE"),
           {"CODCOLIGADA", "IDLAN", "IDLANREPASSE", "PERCENTUAL", "POLITICAREPEMDIA", "POLITICAREPATRASO"},
           {1, IdLan, IdRepasse, Percentual, EmDia, Atraso});
  }
  TDataSet* Abre(int IdLan)
  {
    // The entry is opened after its SQL is built, and the fields are unlocked on the engine
    // current at that moment. The data set returned still belongs to Modulo.
    Modulo->MontaSQLLancamento(true);
    Modulo->AbreLancamento(1, IdLan);
    Modulo->AtivaDataSets();
    Motor->DesbloqueiaCamposLancamento();
    return Modulo->qLan;
  }
  // Settles the open entry on Dia for Valor (0: the whole net value); the remainder is left
  // to the settlement module.
  void Baixa(int IdLan, const QDate& Dia, double Valor = 0)
  {
    // The new engine must come before Abre, which unlocks the fields through Motor; made
    // afterwards, it would not have had that call.
    NovoMotor();
    Abre(IdLan);
    Motor->FDataBaixa = Dia;
    // For a full settlement neither field is touched, so the fresh engine keeps its initial
    // values.
    if (Valor != 0) {
      Motor->FGeraParcela = true;
      Motor->FValorBaixa = C(Valor);
    }
    Motor->BaixaLancamentoSemCheque(true, false);
  }
  QVariant Campo(int IdLan, const char* Coluna)
  {
    // The column name is pasted into the text by arg, while :1 stays a bound parameter. The value
    // comes from the table and not from Modulo's data set, so the checks see what was really
    // written.
    return ExecSQLValorDB(
        Db, QStringLiteral("SELECT %1 FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1").arg(QString::fromLatin1(Coluna)),
        {IdLan}, QVariant());
  }
  Currency Moeda(int IdLan, const char* Coluna) { return C(Campo(IdLan, Coluna).toDouble()); }
  QDate Dia(int IdLan, const char* Coluna) { return Campo(IdLan, Coluna).toDateTime().date(); }

  std::unique_ptr<TfPEmLan> Modulo;
  std::unique_ptr<TfPEmXCx> Extratos;
  std::unique_ptr<TClientDataSet> Valores;
  std::unique_ptr<TBaixa> Motor;
  QString FBanco, FSistema;
};

TEST_P(BaixaRepasse, ValoresEVencimentoDoRepasse)
{
  struct TCaso {
    const char* Nome;
    double ValorBaixa;  // 0: in full
    QDate DataBaixa;
    int EmDia, Atraso;
    QDate VencimentoRepasse;  // of the transfer entry before
    double Repassado, Devido;
    int Autorizada;
    QDate Vencimento;  // of the transfer entry after
  };
  const QDate cedo(2025, 3, 1);
  // A policy of zero or more counts days from the settlement: 12/03 plus 5 is 17/03, where
  // counting from the due date would give 15/03. From -1 to -7 it names a weekday starting at
  // Sunday, so -2 is Monday, -6 Friday and -7 Saturday, and the next such day after the settlement
  // is taken: Monday 10/03 with -2 gives 17/03. Below -7 the settlement date itself is used. The
  // due date only moves forward, so 30/04 is not brought back to 20/03.
  const TCaso casos[] = {
      {"integral em dia, dez dias", 0, kVencimentoRep, 10, 0, cedo, 500, 500, 2, QDate(2025, 3, 20)},
      {"parcial 1.800,00", 1800, kVencimentoRep, 0, 0, cedo, 450, 450, 2, kVencimentoRep},
      {"em dia: a próxima sexta", 0, QDate(2025, 3, 7), -6, 3, cedo, 500, 500, 2, QDate(2025, 3, 14)},
      {"em dia: a próxima segunda, nunca o próprio dia", 0, kVencimentoRep, -2, 0, cedo, 500, 500, 2,
       QDate(2025, 3, 17)},
      {"atrasado dois dias, cinco dias", 0, QDate(2025, 3, 12), -6, 5, cedo, 500, 500, 2, QDate(2025, 3, 17)},
      {"atrasado: o próximo sábado", 0, QDate(2025, 3, 12), 0, -7, cedo, 500, 500, 2, QDate(2025, 3, 15)},
      {"política abaixo de -7: a própria data da baixa", 0, QDate(2025, 3, 12), 0, -9, cedo, 500, 500, 2,
       QDate(2025, 3, 12)},
      {"vencimento do repasse já posterior fica", 0, kVencimentoRep, 10, 0, QDate(2025, 4, 30), 500, 500, 2,
       QDate(2025, 4, 30)},
  };
  int id = 100;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each case takes a new pair of ids, 101 and 102, then 103 and 104, and document numbers made
    // from them, so the rows of earlier cases can stay in the table.
    const int fonte = ++id, repasse = ++id;
    Entrada(fonte, 1, 2000, kVencimentoRep, QStringLiteral("R-%1").arg(fonte));
    Repasse(repasse, 500, c.VencimentoRepasse, QStringLiteral("P-%1").arg(repasse));
    // 25 % of 2,000.00 is the 500.00 owed. When 1,800.00 is received, 25 % gives 450.00, and the
    // amount owed falls to 450.00 too.
    Fonte(fonte, repasse, 25, c.EmDia, c.Atraso);
    Baixa(fonte, c.DataBaixa, c.ValorBaixa);
    // AjustaVlrRepasse works on the entry open in the module and passes over one that is not
    // settled, so the rest would mean nothing if the settlement had failed.
    ASSERT_EQ(Modulo->qLan->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger(), 1);
    QStringList ids;
    Motor->AjustaVlrRepasse(ids);
    EXPECT_EQ(ids, QStringList{QString::number(repasse)});
    EXPECT_EQ(Moeda(repasse, "VALORREPASSE"), C(c.Repassado));
    EXPECT_EQ(Moeda(repasse, "VALORORIGINAL"), C(c.Devido));
    // Authorisation becomes 2 once the amount transferred equals the amount owed, which holds in
    // all these cases, the partial one included.
    EXPECT_EQ(Campo(repasse, "BAIXAAUTORIZADA").toInt(), c.Autorizada);
    EXPECT_EQ(Dia(repasse, "DATAVENCIMENTO"), c.Vencimento);
    EXPECT_EQ(Dia(repasse, "DATACRIACAO"), PEDadosApp()->GetDataBase());
  }
}

TEST_P(BaixaRepasse, RepassesDeVariasFontesEListaSemRepetidos)
{
  // the transfer 50 collects 30 % of receivables 1 and 2; 51 collects 10 % of receivable 1
  Entrada(1, 1, 1000, kVencimentoRep, QStringLiteral("R-1"));
  Entrada(2, 1, 1000, kVencimentoRep, QStringLiteral("R-2"));
  // 600.00 is 30 % of each of the two receivables of 1,000.00, so settling one of them cannot
  // complete transfer 50.
  Repasse(50, 600, kVencimentoRep, QStringLiteral("P-50"));
  Repasse(51, 100, kVencimentoRep, QStringLiteral("P-51"));
  Fonte(1, 50, 30);
  Fonte(1, 51, 10);
  Fonte(2, 50, 30);
  // The list already holds 51, which the call must not add a second time.
  QStringList ids{QStringLiteral("51")};
  Baixa(1, kVencimentoRep, 900);
  Motor->AjustaVlrRepasse(ids);
  // Sorted first, so the check does not depend on the order in which the transfers are visited.
  ids.sort();
  EXPECT_EQ(ids, (QStringList{QStringLiteral("50"), QStringLiteral("51")}));
  // 900.00 of 1,000.00: 270.00 transferred, 30.00 less owed; not yet all transferred
  EXPECT_EQ(Moeda(50, "VALORREPASSE"), C(270));
  EXPECT_EQ(Moeda(50, "VALORORIGINAL"), C(570));
  EXPECT_EQ(Campo(50, "BAIXAAUTORIZADA").toInt(), 0);
  // 10 % of 900.00 is 90.00, and the 100.00 owed drops by the 10.00 not received. With its one
  // source settled, 51 is authorised at once while 50 still waits for receivable 2.
  EXPECT_EQ(Moeda(51, "VALORREPASSE"), C(90));
  EXPECT_EQ(Moeda(51, "VALORORIGINAL"), C(90));
  EXPECT_EQ(Campo(51, "BAIXAAUTORIZADA").toInt(), 2);
  Baixa(2, kVencimentoRep);
  // The same list is passed again and must stay at two entries. Receivable 2, settled in full,
  // adds 300.00 to the 270.00 of transfer 50, which reaches the 570.00 owed and is authorised.
  Motor->AjustaVlrRepasse(ids);
  EXPECT_EQ(ids.size(), 2);
  EXPECT_EQ(Moeda(50, "VALORREPASSE"), C(570));
  EXPECT_EQ(Moeda(50, "VALORORIGINAL"), C(570));
  EXPECT_EQ(Campo(50, "BAIXAAUTORIZADA").toInt(), 2);
}

TEST_P(BaixaRepasse, SemEfeitoOuFalhaDoRepasse)
{
  // a payable, and a receivable not settled, leave their transfers alone
  Entrada(1, 2, 1000, kVencimentoRep, QStringLiteral("R-1"));
  Entrada(2, 1, 1000, kVencimentoRep, QStringLiteral("R-2"));
  Repasse(50, 300, kVencimentoRep, QStringLiteral("P-50"));
  Fonte(1, 50, 30);
  Fonte(2, 50, 30);
  QStringList ids;
  Baixa(1, kVencimentoRep);
  Motor->AjustaVlrRepasse(ids);
  // Makes receivable 2 the current entry without settling it, so the next call meets status 0.
  Abre(2);
  Motor->AjustaVlrRepasse(ids);
  EXPECT_TRUE(ids.isEmpty());
  EXPECT_EQ(Moeda(50, "VALORREPASSE"), C(0));
  EXPECT_EQ(Moeda(50, "VALORORIGINAL"), C(300));
  // a transfer entry that does not exist
  Entrada(3, 1, 1000, kVencimentoRep, QStringLiteral("R-3"));
  // The link names transfer 77, for which no entry was inserted, so the update has no row to work
  // on.
  Fonte(3, 77, 30);
  Baixa(3, kVencimentoRep);
  // Caught by hand so that the message can be checked. ADD_FAILURE reports the case where nothing
  // is thrown, and only the start of the text is compared because the part in brackets gives the
  // detail.
  try {
    Motor->AjustaVlrRepasse(ids);
    ADD_FAILURE() << "sem erro";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro na atualização do repasse. (")))
        << e.Message().toStdString();
  }
}

TEST_P(BaixaRepasse, NovoLancamentoDeRepasse)
{
  struct TCaso {
    const char* Nome;
    QStringList Existentes;  // document numbers of other transfer entries of F1
    const char* Numero;  // of the transfer copied
    const char* Esperado;
  };
  // The number loses its first character and gains an R: "12345" gives "2345R", and if that is
  // taken, "345RR". "RRR" turns into itself, so the search must stop there even though the number
  // is in use; otherwise it would never end.
  const TCaso casos[] = {
      {"número livre", {}, "12345", "2345R"},
      {"um R a mais a cada repetido", {QStringLiteral("2345R")}, "12345", "345RR"},
      {"só R: fica e termina", {QStringLiteral("RRR")}, "RRR", "RRR"},
  };
  int id = 200;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Numbers used by an earlier case would count as taken, so the entries are cleared before each
    // one.
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    for (const QString& n : c.Existentes)
      Repasse(++id, 100, kVencimentoRep, n);
    const int origem = ++id;
    // The source is fully transferred, authorised and of accounting type 1, so the zeros expected
    // below show that these fields are reset and not inherited.
    Entrada(origem, 2, 450, QDate(2025, 3, 20), QString::fromLatin1(c.Numero),
            {"VALORREPASSE", "BAIXAAUTORIZADA", "TIPOCONTABILLAN"}, {450, 2, 1});
    Abre(origem);
    Modulo->PreparaReproducao(false, false, false);
    // The copy is taken while the source is still the current record; after the Append the data
    // set stands on the new one. The engine then adjusts what ReproduzLancamentos has filled in.
    Modulo->CopiaLancamentoAtual();
    Modulo->qLan->Append();
    Modulo->ReproduzLancamentos(false, false);
    Motor->PreparaLancamentoRepasse();
    TDataSet* l = Modulo->qLan;
    const auto v = [l](const char* Nome) { return l->FieldByName(QString::fromLatin1(Nome))->Value(); };
    EXPECT_EQ(v("NUMERODOCUMENTO").toString(), QString::fromLatin1(c.Esperado));
    EXPECT_EQ(v("PAGREC").toInt(), 2);
    EXPECT_EQ(v("BAIXAAUTORIZADA").toInt(), 0);
    EXPECT_EQ(v("TIPOCONTABILLAN").toInt(), 0);
    EXPECT_EQ(v("VALORORIGINAL").toDouble(), 0.0);
    EXPECT_EQ(v("VALORREPASSE").toDouble(), 0.0);
    EXPECT_EQ(v("DATAPREVBAIXA").toDateTime().date(), v("DATAVENCIMENTO").toDateTime().date());
    // The new record must carry an id of its own, not the one of the entry it was copied from.
    EXPECT_NE(v("IDLAN").toInt(), origem);
    Modulo->qLan->Cancel();
  }
}

QX_INSTANTIATE_DB_TEST(BaixaRepasse);
