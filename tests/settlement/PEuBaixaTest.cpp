// The settlement engine on entries opened through the entry data module: whether an entry
// may be settled, its default date and account, its values at the settlement date and the
// cash-statement line it prepares.
#include "MDPlugins.h"
#include "PEmLan.h"
#include "PEmXCx.h"
#include "PEuBaixa.h"
#include "PEuDatas.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "TabelasFinanceirasFixture.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Removes the plug-in command it registered.
struct Comando {
  // The command is filed under this object because LoadingOwner points to it while Add runs. The
  // destructor passes the same address to RemoveOwner, so the callback, which may capture locals
  // of a test, is gone before those locals are. LoadingOwner goes back to null so that later
  // registrations are not filed here.
  Comando(const QString& Evento, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

Currency C(double V) { return Currency(V); }

// The expected amounts lean on these two dates. 25 March is 15 days late, 5 March is before the
// due date, and 11 March is one month and one day after issue. Moving either date changes the
// interest and capitalisation figures in the tables below.
const QDate kVencimento(2025, 3, 10);
const QDate kEmissao(2025, 2, 10);

}  // namespace

// Company 1 with supplier F1, customer C1, document types NF (ordinary), PRV (forecast) and
// NC (credit note), the active cash accounts CX1 and CX2 and the inactive CX3.
class Baixa : public TabelasFinanceiras {
protected:
  // DefaultDatabaseName and CodSistema are globals, so their values are kept in FBanco and
  // FSistema before being replaced, and TearDown puts them back. The base fixture is set up first,
  // because the inserts and the query below need its connection.
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    FBanco = DefaultDatabaseName;
    FSistema = CodSistema;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    CodSistema = QStringLiteral("F");
    CliFor(1, QStringLiteral("F1"), {"PAGREC", "ATIVO"}, {2, 1});
    CliFor(1, QStringLiteral("C1"), {"PAGREC", "ATIVO"}, {1, 1});
    // EDEVOLUCAO is what tells the three document types apart: 0 for the ordinary one, 4 for the
    // forecast and 3 for the credit note. PAGREC is 3 on all of them, and the entries of both
    // directions use NF.
    const QStringList tdo{"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"};
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("NF"), 3, 0});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("PRV"), 3, 4});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("NC"), 3, 3});
    for (const char* c : {"CX1", "CX2", "CX3"})
      Insere(QStringLiteral("FCXA"), {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA"},
             {1, QString::fromLatin1(c), QString::fromLatin1(c), QString::fromLatin1(c) == u"CX3" ? 0 : 1});
    // The branch is added only when it is not there yet, so a row already present does not lead to
    // a duplicate. Entrada puts branch 1 on its entries by default.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1"), {}))
      Insere(QStringLiteral("GFILIAL"), {"CODCOLIGADA", "CODFILIAL", "NOME"}, {1, 1, QStringLiteral("Matriz")});
    Modulo = std::make_unique<TfPEmLan>();
    Extratos = std::make_unique<TfPEmXCx>();
    // The condition is false for any row, so the statement data set opens empty whatever the table
    // holds. The lines the tests count in it are therefore ones prepared in memory.
    Extratos->SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
    Valores.reset(CriaWtValores(nullptr));
    // The engine receives the statement data set through DataSetsLan. X() and LinhasExtrato() read
    // this same data set, which is how a test sees the line a settlement has prepared.
    Modulo->DataSetsLan()->XCx = Extratos->qExtrato;
    Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
  }
  // The engine goes first because it was given raw pointers to the work table and to the data sets
  // of the module. Freeing either of those before it would leave the engine with dangling
  // pointers.
  void TearDown() override
  {
    Motor.reset();
    Valores.reset();
    Extratos.reset();
    Modulo.reset();
    DefaultDatabaseName = FBanco;
    CodSistema = FSistema;
    TabelasFinanceiras::TearDown();
  }
  // An open payable of F1 (receivable of C1 with PagRec 1) for Valor, due on kVencimento,
  // issued on kEmissao, cash account CX1; the columns given override.
  void Entrada(int IdLan, double Valor, QStringList Colunas = {}, QVariantList Dados = {}, int PagRec = 2)
  {
    const QStringList base{
        "PAGREC",    "CODCOLCFO", "CODCFO", "CODTDO",      "NUMERODOCUMENTO", "VALORORIGINAL",      "STATUSLAN",
        "CODFILIAL", "CODCOLCXA", "CODCXA", "DATAEMISSAO", "DATAVENCIMENTO",  "CODMOEVALORORIGINAL"};
    // The default CODCFO follows the PagRec argument and not a PAGREC passed in Colunas. A case
    // that overrides PAGREC by column must bring its own CODCFO too, otherwise a receivable would
    // point to supplier F1.
    const QVariantList valores{PagRec,
                               1,
                               PagRec == 1 ? QStringLiteral("C1") : QStringLiteral("F1"),
                               QStringLiteral("NF"),
                               QStringLiteral("DOC-123"),
                               Valor,
                               0,
                               1,
                               1,
                               QStringLiteral("CX1"),
                               kEmissao.startOfDay(),
                               kVencimento.startOfDay(),
                               QStringLiteral("R$")};
    // Names and values are paired by position, in Colunas with Dados and in base with valores, so
    // an entry added to one list needs its partner at the same index. A column the caller gave is
    // skipped here and keeps the caller's value: {"CODTDO"} with PRV ends up with 13 columns, 12
    // of them defaults.
    for (int i = 0; i < base.size(); ++i)
      if (!Colunas.contains(base[i])) {
        Colunas << base[i];
        Dados << valores[i];
      }
    Lancamento(IdLan, Colunas, Dados);
  }
  // Opens the entry of company 1 and then lifts the field locks through the current engine, so
  // Motor must exist by now. The result is the module's own qLan, not a copy: L() and LV() read
  // whatever entry was opened last, and the caller must not free it.
  TDataSet* Abre(int IdLan)
  {
    Modulo->MontaSQLLancamento(true);
    Modulo->AbreLancamento(1, IdLan);
    Modulo->AtivaDataSets();
    Motor->DesbloqueiaCamposLancamento();
    return Modulo->qLan;
  }
  // Settles the open entry on Dia; the message of the refusal, "" when settled.
  QString Baixa_(const QDate& Dia, bool Acordo = false)
  {
    Motor->FDataBaixa = Dia;
    try {
      Motor->BaixaLancamentoSemCheque(!Acordo, Acordo);
    } catch (const Exception& e) {
      // A refusal can leave the entry in edit state, so it is cancelled here to let the next case
      // open its own. The work table is cancelled only when it is not browsing, because the
      // failure may come before the engine has touched it.
      Modulo->qLan->Cancel();
      if (Valores->State() != dsBrowse)
        Valores->Cancel();
      return e.Message();
    }
    return QString();
  }
  Currency L(const char* Campo) { return Modulo->qLan->FieldByName(QString::fromLatin1(Campo))->AsCurrency(); }
  QVariant LV(const char* Campo) { return Modulo->qLan->FieldByName(QString::fromLatin1(Campo))->Value(); }
  Currency W(const char* Campo) { return Valores->FieldByName(QString::fromLatin1(Campo))->AsCurrency(); }
  // Reads the current row of the statement data set. After a settlement that is the line just
  // prepared, so callers do not have to search for it.
  QVariant X(const char* Campo) { return Extratos->qExtrato->FieldByName(QString::fromLatin1(Campo))->Value(); }
  int LinhasExtrato() { return Extratos->qExtrato->RecordCount(); }
  // The entry's own values add up to the value settled.
  void ConfereSoma()
  {
    // Optional values, credit notes, returns and advances are not in this sum, so it suits only
    // entries without them. For example 1250 + 18.75 interest + 25 fine gives the 1293.75 settled.
    Currency soma = L("VALORORIGINAL") + L("VALORJUROS") + L("VALORMULTA") + L("VALORCAP") - L("VALORDESCONTO");
    EXPECT_EQ(soma, L("VALORBAIXADO"));
  }

  // Members are destroyed in reverse order of declaration, so the engine also goes before the
  // objects it points to when the fixture is destroyed without an explicit reset.
  std::unique_ptr<TfPEmLan> Modulo;
  std::unique_ptr<TfPEmXCx> Extratos;
  std::unique_ptr<TClientDataSet> Valores;
  std::unique_ptr<TBaixa> Motor;
  QString FBanco, FSistema;
};

// Each case in the table starts from a valid entry and changes just the columns that matter to one
// rule, so the message shows which rule answered. Cases with an empty message mark the limits of a
// rule, such as a credit note when links are not tested.
TEST_P(Baixa, RegrasDaBaixaEmOrdem)
{
  Entrada(90, 10);  // the advance of the relation below
  // Status B blocks a payable and status A lets it through. Movement 79 is deliberately not
  // inserted: for a payable an absent movement counts as blocked, while a receivable with the same
  // reference passes.
  Insere(QStringLiteral("TMOV"), {"CODCOLIGADA", "IDMOV", "STATUS"}, {1, 70, QStringLiteral("B")});
  Insere(QStringLiteral("TMOV"), {"CODCOLIGADA", "IDMOV", "STATUS"}, {1, 71, QStringLiteral("A")});
  // The cases "a contabilizar", "no banco" and "DARF" expect their refusals under these three
  // settings, so changing one here changes what its case should expect.
  Param()->BxarLctosAContab = false;
  Param()->BxarLctosEnviadoBanco = false;
  Param()->DarfPeloModuloFiscal = true;
  struct TCaso {
    const char* Nome;
    QStringList Colunas;
    QVariantList Dados;
    // Passed as the second argument of the check. With true, an entry tied to a credit note or a
    // return is refused; with false, the same credit note entry passes.
    bool TestaVinculos;
    const char* Mensagem;  // "" passes
  };
  const TCaso casos[] = {
      {"previsão", {"CODTDO"}, {QStringLiteral("PRV")}, false, "Lançamentos de previsão não podem ser baixados."},
      {"baixado", {"STATUSLAN"}, {1}, false, "Lançamentos devem estar em aberto para poderem ser baixados."},
      {"faturado", {"NFOUDUP"}, {1}, false, "Lançamentos faturados não podem ser baixados."},
      {"bloqueado", {"NUMBLOQUEIOS"}, {2}, false, "Lançamentos bloqueados não podem ser baixados."},
      {"não autorizado",
       {"BAIXAAUTORIZADA"},
       {0},
       false,
       "Lançamentos com a baixa não autorizada não podem ser baixados."},
      {"nota de crédito",
       {"IDNOTACREDITO"},
       {90},
       true,
       "Lançamentos vinculados a nota de crédito não podem ser baixados."},
      {"nota de crédito sem vínculos testados", {"IDNOTACREDITO"}, {90}, false, ""},
      {"devolução", {"IDDEVOLUCAO"}, {90}, true, "Lançamentos de devolução já vinculados não podem ser baixados."},
      {"descontado",
       {"DESCONTADO"},
       {1},
       false,
       "Este lançamento foi descontado, e o desconto deve ser efetivado antes de baixá-lo."},
      {"a contabilizar",
       {"TIPOCONTABILLAN"},
       {3},
       false,
       "Não é possível baixar lançamentos com tipo contábil \"A Contabilizar\"."},
      {"no banco", {"CNABSTATUS"}, {2}, false, "Lançamentos enviados ao Banco não podem ser baixados."},
      {"DARF",
       {"CLASSIFICACAO"},
       {6},
       false,
       "Não se pode emitir cheque ou baixar o lançamento ref. \"%1\". Deve ser feita a geração automática da DARF "
       "através do QX Tabro."},
      {"aplicação externa",
       {"CODAPLICACAO"},
       {QStringLiteral("X")},
       false,
       "O lançamento ref. \"%1\" foi gerado por uma aplicação externa e não pode ser baixado sem o arquivo "
       "\"PlgAplicacaoExterna.so\" na pasta do executável."},
      {"movimento bloqueado",
       {"IDMOV"},
       {70},
       false,
       "Não é possível emitir cheque para o lançamento ref. \"%1\" porque o movimento ref. \"70\" (QX Medulon) está "
       "bloqueado."},
      {"movimento ausente",
       {"IDMOV"},
       {79},
       false,
       "Não é possível emitir cheque para o lançamento ref. \"%1\" porque o movimento ref. \"79\" (QX Medulon) está "
       "bloqueado."},
      {"movimento liberado", {"IDMOV"}, {71}, false, ""},
      {"recebimento de movimento ausente", {"IDMOV", "PAGREC", "CODCFO"}, {79, 1, QStringLiteral("C1")}, false, ""},
      {"em ordem", {}, {}, true, ""},
  };
  int id = 100;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Entrada(++id, 100, c.Colunas, c.Dados);
    TDataSet* l = Abre(id);
    // The number is filled in only where the text has a marker, because QString::arg warns when
    // there is none to replace. Entries are numbered from 101 in table order, so the DARF case,
    // the twelfth, expects ref. "112".
    const QString esperado = QString::fromUtf8(c.Mensagem).contains(u"%1") ? QString::fromUtf8(c.Mensagem).arg(id)
                                                                           : QString::fromUtf8(c.Mensagem);
    EXPECT_EQ(Erro([&] { Motor->TestaSeLanPodeSerBaixado(l, c.TestaVinculos, false); }), esperado);
  }
  // the advance side of a relation, a discounted title taken as such, a plug-in refusal
  Entrada(++id, 100);
  // The entry under test stands in IDLANREL with TIPOREL 2. It is refused although links are not
  // tested, so this rule does not depend on that flag, unlike the ones for credit notes and
  // returns.
  Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 90, id, 2});
  EXPECT_EQ(Erro([&] { Motor->TestaSeLanPodeSerBaixado(Abre(id), false, false); }),
            QStringLiteral("Lançamentos de adiantamento já vinculados não podem ser baixados."));
  Entrada(++id, 100, {"DESCONTADO"}, {1});
  // The third argument says the title is taken as discounted. The same DESCONTADO value is refused
  // in the table above, where that argument is false.
  EXPECT_EQ(Erro([&] { Motor->TestaSeLanPodeSerBaixado(Abre(id), false, true); }), QString());
  Entrada(++id, 100);
  int vistos = 0;
  // The command gets the entry's data set through TPlgGenerico, and an exception thrown inside it
  // must reach the caller with its text unchanged. It is registered only now so that the earlier
  // checks run without it, and the count shows that one check calls it exactly once.
  Comando recusa(QStringLiteral("ccOnTestaSeLanPodeSerBaixado"), [&](QObject* P) {
    ++vistos;
    if (static_cast<TPlgGenerico*>(P)->DataSet->FieldByName(QStringLiteral("IDLAN"))->AsInteger() == id)
      throw Exception(QStringLiteral("Recusado pelo plug-in."));
  });
  EXPECT_EQ(Erro([&] { Motor->TestaSeLanPodeSerBaixado(Abre(id), true, false); }),
            QStringLiteral("Recusado pelo plug-in."));
  EXPECT_EQ(vistos, 1);
}

TEST_P(Baixa, DataEContaPadrao)
{
  const QDate emissao = kEmissao, vencimento = kVencimento, previsao(2025, 3, 20), cheque(2025, 3, 15);
  const QDate base = PEDadosApp()->GetDataBase();
  Entrada(1, 100, {"DATAPREVBAIXA", "DATACHEQUE"}, {previsao.startOfDay(), cheque.startOfDay()});
  Entrada(2, 100, {"DATAPREVBAIXA", "DATACHEQUE"}, {previsao.startOfDay(), cheque.startOfDay()}, 1);
  struct TCaso {
    int Pagar, Receber;
    bool ChequeDoExtrato;
    QDate EsperadoPagar, EsperadoReceber;
  };
  // The codes choose the date: 1 the application's base date, 3 the due date, 4 the issue date, 5
  // the forecast date and 6 the cheque date. Adding 0x80 to a code does not change the choice, as
  // 4 | 0x80 still gives the issue date. In the last row DataChequeDoExtrato overrides both codes,
  // 1 and 3, and the cheque date wins.
  const TCaso casos[] = {
      {3, 4, false, vencimento, emissao},
      {4 | 0x80, 5, false, emissao, previsao},
      {6, 1, false, cheque, base},
      {1, 3, true, cheque, cheque},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Pagar);
    Param()->DataDefaultBaixaPagar = c.Pagar;
    Param()->DataDefaultBaixaReceber = c.Receber;
    Param()->DataChequeDoExtrato = c.ChequeDoExtrato;
    EXPECT_EQ(Motor->DataBaixaPadrao(Abre(1), false), c.EsperadoPagar);
    EXPECT_EQ(Motor->DataBaixaPadrao(Abre(2), false), c.EsperadoReceber);
  }

  // a due date on a holiday moves forward for payables, back for receivables
  const QDate feriado(2025, 5, 1);  // a Thursday
  Param()->CodCalendOficial = QStringLiteral("OFICIAL");
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME) VALUES (:1, :2, :3)"),
                   {QStringLiteral("OFICIAL"), feriado.startOfDay(), QStringLiteral("Dia do Trabalho")});
  // Holidays are cached, so the cache is emptied after the insert. Without this a calendar loaded
  // earlier could hide the new row and the date would not move.
  LimpaCacheFeriados();
  Param()->DataDefaultBaixaPagar = 3;
  Param()->DataDefaultBaixaReceber = 3;
  Param()->DataChequeDoExtrato = false;
  // With 1 for payables and 2 for receivables, the holiday on Thursday 1 May becomes Friday 2 May
  // for entry 3 and Wednesday 30 April for entry 4. The second argument of DataBaixaPadrao turns
  // this shift on; with false the holiday itself comes back.
  Param()->AceitaBxFimSemPagar = 1;
  Param()->AceitaBxFimSemReceber = 2;
  Entrada(3, 100, {"DATAVENCIMENTO"}, {feriado.startOfDay()});
  Entrada(4, 100, {"DATAVENCIMENTO"}, {feriado.startOfDay()}, 1);
  EXPECT_EQ(Motor->DataBaixaPadrao(Abre(3), false), feriado);
  EXPECT_EQ(Motor->DataBaixaPadrao(Abre(3), true), QDate(2025, 5, 2));
  EXPECT_EQ(Motor->DataBaixaPadrao(Abre(4), true), QDate(2025, 4, 30));

  // the account of the request, except for an entry paid by cheque
  Motor->FCodColCxa = 1;
  Motor->FCodCxa = QStringLiteral("CX2");
  Entrada(5, 100);
  // STATUSEXTRATO 7 marks the entry as paid by cheque. The request still names CX2 when it is
  // settled, yet the entry keeps its own CX1, because the money leaves the account of the cheque.
  Entrada(6, 100, {"STATUSEXTRATO"}, {7});
  Abre(5);
  EXPECT_EQ(Baixa_(kVencimento), QString());
  EXPECT_EQ(LV("CODCXA").toString(), QStringLiteral("CX2"));
  Abre(6);
  EXPECT_EQ(Baixa_(kVencimento), QString());
  EXPECT_EQ(LV("CODCXA").toString(), QStringLiteral("CX1"));

  // an account without its row counts as active; an inactive one is refused
  TDataSet* l = Abre(5);
  l->Edit();
  // The consistency check also refuses an entry without a settlement date, so the date is filled
  // in to make the account the only thing being judged.
  l->FieldByName(QStringLiteral("DATABAIXA"))->SetAsDateTime(kVencimento.startOfDay());
  l->FieldByName(QStringLiteral("CODCXA"))->SetAsString(QStringLiteral("ZZ"));
  EXPECT_EQ(Erro([&] { Motor->ConsisteCamposBaixa(); }), QString());
  l->FieldByName(QStringLiteral("CODCXA"))->SetAsString(QStringLiteral("CX3"));
  EXPECT_EQ(Erro([&] { Motor->ConsisteCamposBaixa(); }),
            QStringLiteral("Lançamento não pode ser incluído/alterado.\rA Conta Caixa selecionada está inativa."));
  l->Cancel();
}

TEST_P(Baixa, ValoresNaData)
{
  struct TCaso {
    const char* Nome;
    QStringList Colunas;
    QVariantList Dados;
    QDate Dia;
    // Runs on the new engine after the entry is opened and before it is settled, to set the values
    // a request would bring. Null means the request brings none and the engine works from the
    // entry alone.
    std::function<void(TBaixa*)> Pedido;
    double Desconto, Juros, Multa, Cap, Baixado;
  };
  const QDate pontual(2025, 3, 5), atrasado(2025, 3, 25);
  // Late interest is simple and by the day: 1250 at 0.1% for 15 days is 18.75, and with the fine
  // of 25 the total is 1293.75. Interest given in the request replaces that figure, so 1250 + 10 +
  // 25 is 1285. A discount comes off the total: 1250 - 50 is 1200.
  const TCaso casos[] = {
      {"pontual com desconto", {"VALORDESCONTO"}, {50}, pontual, nullptr, 50, 0, 0, 0, 1200},
      {"atrasado com juros e multa", {"JUROSDIA", "VALORMULTA"}, {0.1, 25}, atrasado, nullptr, 0, 18.75, 25, 0, 1293.75},
      {"capitalização de um mês e um dia", {"CAPMENSAL"}, {2}, QDate(2025, 3, 11), nullptr, 0, 0, 0, 25.89, 1275.89},
      {"juros informados no lugar dos calculados",
       {"JUROSDIA", "VALORMULTA"},
       {0.1, 25},
       atrasado,
       [](TBaixa* B) { B->FJurosInformado = C(10); },
       0,
       10,
       25,
       0,
       1285},
      {"desconto zero informado não apaga o guardado",
       {"VALORDESCONTO"},
       {50},
       pontual,
       [](TBaixa* B) { B->FDescontoInformado = C(0); },
       50,
       0,
       0,
       0,
       1200},
      {"baixa do banco grava o zero informado",
       {"VALORDESCONTO"},
       {50},
       pontual,
       [](TBaixa* B) {
         // Here the stored discount of 50 is overwritten with zero, the opposite of the case
         // before, because the settlement is marked as coming from the bank and the bank's values
         // are to be honoured. The setting is not put back, so this case stands last in the table
         // and the setting stays on for the work table part below.
         B->FCodBaixa = 1;
         ParametrosPecuno()->ConsiderarVlrArqBanc = true;
       },
       0,
       0,
       0,
       0,
       1250},
  };
  int id = 10;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // A fresh engine per case keeps values given in one request, such as the interest of 10, from
    // reaching the next case.
    Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
    Entrada(++id, 1250, c.Colunas, c.Dados);
    Abre(id);
    if (c.Pedido)
      c.Pedido(Motor.get());
    ASSERT_EQ(Baixa_(c.Dia), QString());
    EXPECT_EQ(L("VALORDESCONTO"), C(c.Desconto));
    EXPECT_EQ(L("VALORJUROS"), C(c.Juros));
    EXPECT_EQ(L("VALORMULTA"), C(c.Multa));
    EXPECT_EQ(L("VALORCAP"), C(c.Cap));
    EXPECT_EQ(L("VALORBAIXADO"), C(c.Baixado));
    EXPECT_EQ(LV("STATUSLAN").toInt(), 1);
    EXPECT_EQ(LV("DATABAIXA").toDateTime().date(), c.Dia);
    // The gross value in the work table stays at the original 1250 whatever discount, interest or
    // fine is applied.
    EXPECT_EQ(W("ValorBruto"), C(1250));
    ConfereSoma();
  }

  // the work table of a bank settlement goes into the entry as it stands
  Entrada(30, 1250, {"VALORDESCONTO"}, {50});
  Abre(30);
  Modulo->qLan->Edit();
  Modulo->qLan->FieldByName(QStringLiteral("DATABAIXA"))->SetAsDateTime(pontual.startOfDay());
  // The work table may still hold the row of the last settlement, so that row is edited when there
  // is one and a new one is added when there is none.
  if (Valores->IsEmpty())
    Valores->Append();
  else
    Valores->Edit();
  // Clearing every currency field removes amounts left by the previous settlement, which would
  // otherwise enter the total. With the three values set below, the result is 1250 - 5 + 7 + 3 =
  // 1255, and the stored discount of 50 gives way to the 5.
  for (int i = 0; i < Valores->FieldCount(); ++i)
    if (Valores->Fields(i)->DataType == ftCurrency)
      Valores->Fields(i)->SetAsCurrency(Currency());
  Valores->FieldByName(QStringLiteral("Desconto"))->SetAsCurrency(C(5));
  Valores->FieldByName(QStringLiteral("Juros"))->SetAsCurrency(C(7));
  Valores->FieldByName(QStringLiteral("ValorMulta"))->SetAsCurrency(C(3));
  Motor->ReinicializaValores(false);
  EXPECT_EQ(L("VALORDESCONTO"), C(5));
  EXPECT_EQ(L("VALORJUROS"), C(7));
  EXPECT_EQ(L("VALORMULTA"), C(3));
  EXPECT_EQ(L("VALORBAIXADO"), C(1255));
  Modulo->qLan->Cancel();
  Valores->Cancel();
}

TEST_P(Baixa, DiferencaEntreValorDaBaixaEValorLiquido)
{
  struct TCaso {
    const char* Nome;
    int Decimais;
    double ValorBaixa;
    int Excesso, Falta;
    const char* Campo;  // the column that takes the difference
    double Esperado;
    const char* Mensagem;
  };
  // FDestinoExcesso places a surplus: 0 in interest, 3 in VALOROP3, 10 in the fine, while 9
  // refuses it. FDestinoFalta places a shortfall: 0 in discount, 2 in VALOROP2, and 9 refuses it
  // too. Code 10 differs between the two: for a shortfall it accepts 1240 and records the
  // difference nowhere in the discount. With -1 on both sides the engine still reaches 1240 by
  // making the 10 a discount.
  const TCaso casos[] = {
      {"um centavo acima vira juros", 2, 1250.01, 0, -1, "VALORJUROS", 0.01, ""},
      {"acima em valor opcional", 2, 1260, 3, -1, "VALOROP3", 10, ""},
      {"acima em multa", 2, 1260, 10, -1, "VALORMULTA", 10, ""},
      {"acima recusado", 2, 1260, 9, -1, "VALORJUROS", 0,
       "Valor da baixa(1.260,00) maior que o valor líquido do lançamento (1.250,00)."},
      {"abaixo vira desconto", 2, 1240, -1, 0, "VALORDESCONTO", 10, ""},
      {"abaixo em valor opcional", 2, 1240, -1, 2, "VALOROP2", 10, ""},
      {"abaixo recusado", 2, 1240, -1, 9, "VALORDESCONTO", 0,
       "Valor da baixa(1.240,00) menor que o valor líquido do lançamento (1.250,00)."},
      {"abaixo sem destino", 2, 1240, -1, 10, "VALORDESCONTO", 0, ""},
      {"sem destinos: juros e desconto recalculados", 2, 1240, -1, -1, "VALORDESCONTO", 10, ""},
      {"quatro casas: um décimo de milésimo acima", 4, 1250.0001, 0, -1, "VALORJUROS", 0.0001, ""},
      {"quatro casas: recusa com quatro casas", 4, 1250.0001, 9, -1, "VALORJUROS", 0,
       "Valor da baixa(1.250,0001) maior que o valor líquido do lançamento (1.250,0000)."},
  };
  int id = 10;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The number of decimals sets the smallest difference that counts and also how amounts are
    // written in the refusal: 1.250,00 with two and 1.250,0000 with four.
    Param()->NumCasasDecimais = c.Decimais;
    Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
    Entrada(++id, 1250);
    Abre(id);
    Motor->FValorBaixa = C(c.ValorBaixa);
    Motor->FDestinoExcesso = c.Excesso;
    Motor->FDestinoFalta = c.Falta;
    const int linhas = LinhasExtrato();
    const QString erro = Baixa_(kVencimento);
    EXPECT_EQ(erro, QString::fromUtf8(c.Mensagem));
    // After a refusal Baixa_ has cancelled the entry, so Campo and Esperado of those cases are not
    // looked at.
    if (!erro.isEmpty())
      continue;
    EXPECT_EQ(L(c.Campo), C(c.Esperado));
    EXPECT_EQ(L("VALORBAIXADO"), C(c.ValorBaixa));
    EXPECT_EQ(LinhasExtrato(), linhas + 1);
  }
}

TEST_P(Baixa, BaixaParcialEAcordo)
{
  // a partial settlement leaves its difference open
  Entrada(1, 1250);
  Abre(1);
  // With FGeraParcela on, the missing 250 is not sent to a discount but kept in DifBxParcial as
  // the part still owed. TemBaixaParcial then answers true and CODBAIXA becomes 5; a settlement
  // without remainder gets 2.
  Motor->FGeraParcela = true;
  Motor->FValorBaixa = C(1000);
  ASSERT_EQ(Baixa_(kVencimento), QString());
  EXPECT_EQ(L("VALORBAIXADO"), C(1000));
  EXPECT_EQ(W("DifBxParcial"), C(250));
  EXPECT_TRUE(Motor->TemBaixaParcial());
  EXPECT_EQ(LV("CODBAIXA").toInt(), 5);
  // the whole net value makes no remainder; a cent above it is refused
  Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
  Motor->FGeraParcela = true;
  Entrada(2, 1250);
  Abre(2);
  Motor->FValorBaixa = C(1250);
  ASSERT_EQ(Baixa_(kVencimento), QString());
  EXPECT_FALSE(Motor->TemBaixaParcial());
  EXPECT_EQ(LV("CODBAIXA").toInt(), 2);
  // The engine of the full settlement is reused with FGeraParcela still on. That is why 1250.01 is
  // refused here, while without it a cent too much can become interest.
  Entrada(3, 1250);
  Abre(3);
  Motor->FValorBaixa = C(1250.01);
  EXPECT_EQ(Baixa_(kVencimento),
            QStringLiteral("O lançamento não gerou uma parcela, porque o valor da baixa é maior ou igual ao valor "
                           "líquido."));

  // an agreement puts its difference where the parameters say, with no statement line
  Param()->ValorDifAcordoDesc = 3;
  Param()->ValorDifAcordoAcres = 0;
  struct TCaso {
    double Diferenca;
    const char* Campo;
  };
  const TCaso casos[] = {{-10, "VALOROP3"}, {10, "VALORJUROS"}};
  int id = 10;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Campo);
    Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
    Entrada(++id, 1250);
    Abre(id);
    const int linhas = LinhasExtrato();
    Motor->FDiferencaAcordo = C(c.Diferenca);
    ASSERT_EQ(Baixa_(kVencimento, true), QString());
    EXPECT_EQ(L(c.Campo), C(10));
    EXPECT_EQ(LV("STATUSLAN").toInt(), 3);
    EXPECT_EQ(LinhasExtrato(), linhas);
  }
}

TEST_P(Baixa, MoedaEstrangeiraNaCotacaoDaBaixa)
{
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM) VALUES "
                                  "('US$', 'Dólar', 4, 0)"),
                   {});
  // The factor is stored without a decimal point, and with the currency's four decimals 51234
  // stands for 5.1234. An entry of US$ 100 is therefore settled at 512.34, and its statement line
  // is negative because the entry is a payable.
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, "
                                  "51234)"),
                   {kVencimento.startOfDay()});
  Param()->UsarMoedaVinculoAdiantamento = true;
  Param()->UsarMultiplasMoedas = true;
  Entrada(1, 100, {"MOEDAVINCULO", "CODMOEVALORORIGINAL"}, {QStringLiteral("US$"), QStringLiteral("US$")});
  Abre(1);
  ASSERT_EQ(Baixa_(kVencimento), QString());
  EXPECT_EQ(L("VALORBAIXADO"), C(512.34));
  EXPECT_EQ(X("VALOR").toDouble(), -512.34);
}

TEST_P(Baixa, CasasDecimaisDoParametro)
{
  // 1.250,00 due on the 10th, paid on the 25th at 0.0334% a day
  struct TCaso {
    int Decimais;
    double Juros, Baixado;
  };
  // 1250 at 0.0334% is 0.4175 a day, which makes 6.2625 in 15 days. Rounding applies to the total
  // and not to the day, giving 6.26 with two decimals; rounding each day to 0.42 would give 6.30.
  const TCaso casos[] = {{2, 6.26, 1256.26}, {4, 6.2625, 1256.2625}};
  int id = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Decimais);
    Param()->NumCasasDecimais = c.Decimais;
    Entrada(++id, 1250, {"JUROSDIA"}, {0.0334});
    Abre(id);
    ASSERT_EQ(Baixa_(QDate(2025, 3, 25)), QString());
    EXPECT_EQ(L("VALORJUROS"), C(c.Juros));
    EXPECT_EQ(L("VALORBAIXADO"), C(c.Baixado));
    EXPECT_EQ(X("VALOR").toDouble(), -c.Baixado);
    ConfereSoma();
  }
}

TEST_P(Baixa, LinhaDoExtrato)
{
  Param()->DefaultHistBxLanPag = QStringLiteral("Baixa do documento [NUM] de [CCF]");
  Param()->DefaultHistBxLanRec = QStringLiteral("Recebimento de [CCF]");
  struct TCaso {
    const char* Nome;
    int PagRec;
    QStringList Colunas;
    QVariantList Dados;
    int Tipo;  // 0: no line
    double Valor;
    const char* Documento;
  };
  Entrada(90, 10, {"CODTDO"}, {QStringLiteral("NC")});
  // Receipts make a line of type 5 with a positive value, payments one of type 6 with a negative
  // value. The line takes the cheque number as its document when there is one, but a number made
  // of zeros counts as none and the entry's own number is used. A discounted title makes no line.
  const TCaso casos[] = {
      {"receber", 1, {}, {}, 5, 100, "DOC-123"},
      {"pagar", 2, {}, {}, 6, -100, "DOC-123"},
      {"cheque de zeros", 2, {"NUMEROCHEQUE"}, {QStringLiteral("000000")}, 6, -100, "DOC-123"},
      {"cheque", 2, {"NUMEROCHEQUE"}, {QStringLiteral("004512")}, 6, -100, "004512"},
      {"descontado", 1, {"DESCONTADO"}, {1}, 0, 0, ""},
  };
  int id = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
    Entrada(++id, 100, c.Colunas, c.Dados, c.PagRec);
    Abre(id);
    const int antes = LinhasExtrato();
    ASSERT_EQ(Baixa_(kVencimento), QString());
    if (c.Tipo == 0) {
      EXPECT_EQ(LinhasExtrato(), antes);
      continue;
    }
    ASSERT_EQ(LinhasExtrato(), antes + 1);
    EXPECT_EQ(X("TIPO").toInt(), c.Tipo);
    EXPECT_EQ(X("VALOR").toDouble(), c.Valor);
    EXPECT_EQ(X("NUMERODOCUMENTO").toString(), QString::fromUtf8(c.Documento));
    EXPECT_EQ(X("CODCXA").toString(), QStringLiteral("CX1"));
    EXPECT_EQ(X("DATA").toDateTime().date(), kVencimento);
    // The line is prepared before it is tied to the entry, so IDLAN must still be null at this
    // point.
    EXPECT_TRUE(X("IDLAN").isNull());
    // [NUM] gives the entry's document number even when the line itself carries the cheque number,
    // so the case with cheque 004512 still reads DOC-123. [CCF] gives the code of the customer or
    // supplier.
    EXPECT_EQ(X("HISTORICO").toString(),
              c.PagRec == 2 ? QStringLiteral("Baixa do documento DOC-123 de F1") : QStringLiteral("Recebimento de C1"));
  }

  // a value that rounds to 0.00 and an entry paid by a credit note make no line
  Entrada(20, 100, {"IDNOTACREDITO"}, {90});
  Abre(20);
  const int antes = LinhasExtrato();
  // The settled value and date are filled in by hand so that the credit note is the one reason
  // left for GeraExtratoBaixa to make no line.
  Modulo->qLan->Edit();
  Modulo->qLan->FieldByName(QStringLiteral("VALORBAIXADO"))->SetAsCurrency(C(100));
  Modulo->qLan->FieldByName(QStringLiteral("DATABAIXA"))->SetAsDateTime(kVencimento.startOfDay());
  Motor->GeraExtratoBaixa();
  // The credit note is removed so that the next two calls are judged by amount alone. 0.004 rounds
  // to 0.00 and makes no line, while 0.005 rounds up to 0.01 and does.
  Modulo->qLan->FieldByName(QStringLiteral("IDNOTACREDITO"))->Clear();
  Motor->InsereExtratoBaixa({1, QStringLiteral("CX1"), kVencimento, QDate(), C(0.004)});
  EXPECT_EQ(LinhasExtrato(), antes);
  Motor->InsereExtratoBaixa({1, QStringLiteral("CX1"), kVencimento, QDate(), C(0.005)});
  EXPECT_EQ(LinhasExtrato(), antes + 1);
  Modulo->qLan->Cancel();

  // an entry paid by a credit note: what it settles is the credit note's, not cash
  Entrada(21, 100, {"IDNOTACREDITO"}, {90});
  Abre(21);
  const int linhas = LinhasExtrato();
  ASSERT_EQ(Baixa_(kVencimento), QString());
  EXPECT_EQ(LV("STATUSLAN").toInt(), 1);
  EXPECT_EQ(L("VALORNOTACREDITO"), C(100));
  EXPECT_EQ(L("VALORBAIXADO"), Currency());
  EXPECT_EQ(LinhasExtrato(), linhas);
}

TEST_P(Baixa, DuasBaixasSeguidasNaoSeMisturam)
{
  Entrada(1, 1250);
  Entrada(2, 1250, {"JUROSDIA"}, {0.1});
  // a partial difference left for the first settlement, which fails
  Motor->FDifBxParcial = C(200);
  Abre(1);
  Motor->FValorBaixa = C(2000);
  Motor->FDestinoExcesso = 9;
  EXPECT_FALSE(Baixa_(kVencimento).isEmpty());
  EXPECT_EQ(Motor->FDifBxParcial, Currency());
  // the second: its own date and values only
  Motor->FValorBaixa = Currency();
  Motor->FDestinoExcesso = -1;
  Abre(2);
  ASSERT_EQ(Baixa_(QDate(2025, 3, 25)), QString());
  EXPECT_EQ(L("VALORJUROS"), C(18.75));
  EXPECT_EQ(L("VALORBAIXADO"), C(1268.75));
  EXPECT_EQ(W("DifBxParcial"), Currency());
  EXPECT_FALSE(Motor->TemBaixaParcial());
  EXPECT_EQ(LV("CODBAIXA").toInt(), 2);
  EXPECT_EQ(LV("DATABAIXA").toDateTime().date(), QDate(2025, 3, 25));

  // a difference left after a settled entry does not reach the next one either
  Entrada(3, 1250);
  Motor->FDifBxParcial = C(200);
  Abre(3);
  ASSERT_EQ(Baixa_(kVencimento), QString());
  Entrada(4, 1250);
  Abre(4);
  ASSERT_EQ(Baixa_(kVencimento), QString());
  EXPECT_EQ(L("VALORBAIXADO"), C(1250));
  EXPECT_EQ(W("DifBxParcial"), Currency());
}

TEST_P(Baixa, ChequeDoExtrato)
{
  auto linha = [this](int IdXCx, double Valor, int Compensado) {
    Insere(QStringLiteral("FXCX"),
           {"CODCOLIGADA", "IDXCX", "CODCOLCXA", "CODCXA", "DATA", "VALOR", "TIPO", "COMPENSADO"},
           {1, IdXCx, 1, QStringLiteral("CX1"), kVencimento.startOfDay(), Valor, 7, Compensado});
  };
  linha(1, -1000, 0);
  linha(2, -1000, 1);
  Entrada(1, 1250);
  Abre(1);
  struct TCaso {
    int IdXCx;
    int Resposta;  // 0: no question
    bool Desvincula;
    const char* Mensagem;
    bool Compensa;
  };
  // Without a handler the line is cleared with no question asked. Answer 6 clears it as well.
  // Answer 7 refuses the settlement, unless DesvinculaBxComp is on: then the settlement goes on
  // and FCompensaExtrato turns false, so the line stays uncleared.
  const TCaso casos[] = {
      {0, 0, false, "Extrato não encontrado para baixa de lançamento.", true},
      {2, 0, false, "Extrato já compensado.", true},
      {1, 0, false, "", true},
      {1, 6, false, "", true},
      {1, 7, false, "Compensação não foi efetuada.", true},
      {1, 7, true, "", false},
  };
  QVariantList perguntas;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Resposta);
    Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
    Param()->DesvinculaBxComp = c.Desvincula;
    Motor->FIdXCx = c.IdXCx;
    Motor->FCodColXCx = 1;
    if (c.Resposta)
      Motor->Eventos()->OnPerguntaCompensacao = [&, c](void*, QVariant& V) {
        perguntas << V;
        V = QVariantList{c.Resposta, QDate(2025, 3, 12).startOfDay()};
      };
    EXPECT_EQ(Erro([&] { Motor->ConsisteExtrato(); }), QString::fromUtf8(c.Mensagem));
    EXPECT_EQ(Motor->FCompensaExtrato, c.Compensa);
  }
  // the first question starts from yes; the answer and date of one call open the next
  Motor->FRespostaCompensacao = 6;
  Motor->Eventos()->OnPerguntaCompensacao = [&](void*, QVariant& V) {
    perguntas << V;
    V = QVariantList{10, QDate(2025, 3, 12).startOfDay()};
  };
  perguntas.clear();
  Motor->ConsisteExtrato();
  Motor->ConsisteExtrato();
  ASSERT_EQ(perguntas.size(), 2);
  EXPECT_EQ(perguntas[0].toList().value(0).toInt(), 6);
  EXPECT_EQ(perguntas[1].toList().value(0).toInt(), 10);
  EXPECT_EQ(perguntas[1].toList().value(1).toDateTime().date(), QDate(2025, 3, 12));
  EXPECT_EQ(perguntas[1].toList().value(2).toInt(), 1);

  // a cheque for the whole entry; a partial cheque's shortfall becomes discount unless a
  // remainder is asked for
  Param()->DesvinculaBxComp = false;
  const QStringList cheque{"STATUSEXTRATO", "VALORCHEQUE", "TEMCHEQUEPARCIAL", "CODCOLXCX", "IDXCX"};
  Entrada(2, 1000, cheque, {7, 1000, 0, 1, 1});
  Entrada(3, 1250, cheque, {7, 1000, 1, 1, 1});
  Entrada(4, 1250, cheque, {7, 1000, 1, 1, 1});
  struct TCheque {
    int IdLan;
    bool Parcial, GeraParcela;
    double Desconto, DifBxParcial;
    int CodBaixa;
  };
  // A cheque of 1000 against 1250 leaves 250. Entry 3 takes it as discount, and entry 4 keeps it
  // in DifBxParcial because a remainder is asked for. Both get CODBAIXA 5, so the code follows the
  // partial cheque and not the remainder. The request names CX2, yet all three stay on CX1.
  const TCheque cheques[] = {{2, false, false, 0, 0, 2}, {3, true, false, 250, 0, 5}, {4, true, true, 0, 250, 5}};
  for (const TCheque& c : cheques) {
    SCOPED_TRACE(c.IdLan);
    Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
    Motor->FCodColCxa = 1;
    Motor->FCodCxa = QStringLiteral("CX2");
    Motor->FDataBaixa = kVencimento;
    Motor->FIdXCx = 1;
    Motor->FCodColXCx = 1;
    Motor->FGeraParcela = c.GeraParcela;
    Abre(c.IdLan);
    if (c.Parcial)
      Motor->CompensaChequeParcial();
    else
      Motor->BaixaLancamentosCheque(true);
    EXPECT_EQ(Modulo->qLan->State(), dsBrowse);
    EXPECT_EQ(LV("STATUSLAN").toInt(), 1);
    EXPECT_EQ(L("VALORBAIXADO"), C(1000));
    EXPECT_EQ(L("VALORDESCONTO"), C(c.Desconto));
    EXPECT_EQ(W("DifBxParcial"), C(c.DifBxParcial));
    EXPECT_EQ(LV("CODBAIXA").toInt(), c.CodBaixa);
    EXPECT_EQ(LV("CODCXA").toString(), QStringLiteral("CX1"));
  }
}

TEST_P(Baixa, ConsistenciaAntesDeGravar)
{
  struct TCaso {
    const char* Nome;
    const char* Campo;
    QVariant Valor;
    std::function<void()> Prepara;
    QString Mensagem;
  };
  const QDate dia = kVencimento;
  const TCaso casos[] = {
      {"em ordem", nullptr, {}, nullptr, QString()},
      {"sem conta", "CODCXA", QVariant(), nullptr, QStringLiteral("Uma conta/caixa deve ser selecionada.")},
      {"sem data", "DATABAIXA", QVariant(), nullptr, QStringLiteral("A data da baixa deve ser preenchida.")},
      {"antes do período",
       nullptr,
       {},
       [this] { Param()->DataInicialBaixa = double(QDate(1899, 12, 30).daysTo(QDate(2025, 3, 11))); },
       QStringLiteral("Data da baixa (10/03/2025) fora do período inicial permitido (11/03/2025).")},
      {"depois do período",
       nullptr,
       {},
       [this] { Param()->DataFinalBaixa = double(QDate(1899, 12, 30).daysTo(QDate(2025, 3, 9))); },
       QStringLiteral("Data da baixa (10/03/2025) fora do período final permitido (09/03/2025).")},
      {"antes da emissão", "DATAEMISSAO", QDate(2025, 3, 11).startOfDay(),
       [this] { Param()->PermiteBxMenorEmis = false; },
       QStringLiteral("A data da baixa (10/03/2025) não pode ser menor que a data de emissão (11/03/2025).")},
      {"antes da emissão permitido", "DATAEMISSAO", QDate(2025, 3, 11).startOfDay(), nullptr, QString()},
      {"valor negativo", "VALORJUROS", -1, nullptr, QStringLiteral("Nenhum valor pode ser negativo.")},
      {"opcional negativo", "VALOROP2", -1, nullptr, QStringLiteral("Nenhum valor pode ser negativo.")},
  };
  Entrada(1, 100);
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The period limits are day counts from 30 December 1899, and 0 means no limit; 11 March 2025
    // is 45727. They are reset for each case because Prepara changes them, and a limit left behind
    // would make the following cases fail for the wrong reason.
    Param()->DataInicialBaixa = 0;
    Param()->DataFinalBaixa = 0;
    Param()->PermiteBxMenorEmis = true;
    if (c.Prepara)
      c.Prepara();
    TDataSet* l = Abre(1);
    l->Edit();
    l->FieldByName(QStringLiteral("DATABAIXA"))->SetAsDateTime(dia.startOfDay());
    // The case's own column is set after the settlement date, so that the case without a date can
    // empty it again. The edit is cancelled at the end, which lets one stored entry serve the
    // whole table.
    if (c.Campo)
      l->FieldByName(QString::fromLatin1(c.Campo))->SetValue(c.Valor);
    EXPECT_EQ(Erro([&] { Motor->ConsisteCamposBaixa(); }), c.Mensagem);
    l->Cancel();
  }
}

TEST_P(Baixa, ConfirmacaoEGravacao)
{
  // the confirmation refuses with 2, aborts with 3 and goes on with anything else
  Entrada(1, 1250);
  struct TCaso {
    int Resposta;
    bool Aborta;
    const char* Mensagem;
  };
  const TCaso casos[] = {{2, false, "Baixa não foi efetuada."}, {3, true, "Baixa não foi efetuada."}, {6, false, ""}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Resposta);
    Motor->Eventos()->OnConfirmaBaixa = [&c](void* Sender, QVariant& V) {
      EXPECT_EQ(Sender, nullptr);
      V = c.Resposta;
    };
    Abre(1);
    // Answers 2 and 3 give the same text, so the type of the exception is what separates a refusal
    // of one entry from an abort. The EAbortBaixa clause stands first so that the general one
    // cannot catch it.
    bool abortou = false;
    try {
      Motor->FDataBaixa = kVencimento;
      Motor->BaixaLancamentoSemCheque(true, false);
      // Reached only when nothing was thrown, so it fails for a case that expects a refusal.
      EXPECT_EQ(QString(), QString::fromUtf8(c.Mensagem));
    } catch (const EAbortBaixa& e) {
      abortou = true;
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Mensagem));
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Mensagem));
    }
    EXPECT_EQ(abortou, c.Aborta);
    // The engine does not undo its edits when the confirmation is refused. The entry is left in
    // edit state, and whoever called must cancel both the entry and the work table, as is done
    // here.
    EXPECT_EQ(Modulo->qLan->State() == dsBrowse, QString::fromUtf8(c.Mensagem).isEmpty());
    if (Modulo->qLan->State() != dsBrowse) {
      Modulo->qLan->Cancel();
      Valores->Cancel();
    }
  }

  // before the settled row is posted: locked for changes, quotation of the settlement
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, DEFASAGEM) VALUES "
                                  "('US$', 'Dólar', 4, 0)"),
                   {});
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, "
                                  "51234)"),
                   {kVencimento.startOfDay()});
  Param()->BloquearAlterNaBaixa = true;
  Param()->UsarMoedaVinculoAdiantamento = true;
  Param()->UsarMultiplasMoedas = true;
  Entrada(2, 100, {"CODMOEVALORORIGINAL"}, {QStringLiteral("US$")});
  TDataSet* l = Abre(2);
  l->Edit();
  l->FieldByName(QStringLiteral("DATABAIXA"))->SetAsDateTime(kVencimento.startOfDay());
  // The row is brought to the settled state by hand so that AntesGravarBaixa is seen on its own.
  // It sets the lock because BloquearAlterNaBaixa is on, and takes the quotation of the settlement
  // date, 51234 read as 5.1234.
  l->FieldByName(QStringLiteral("STATUSLAN"))->SetAsInteger(1);
  Motor->AntesGravarBaixa();
  EXPECT_EQ(LV("ALTERACAOBLOQUEADA").toInt(), 1);
  EXPECT_DOUBLE_EQ(LV("COTACAOBAIXA").toDouble(), 5.1234);
  l->Cancel();
}

TEST_P(Baixa, FaturaEMovimentosAposGravar)
{
  // two movements billed into invoice 7 (one own entry and the two instalments each), and
  // a movement whose entry is outside any invoice
  auto movimento = [this](int IdMov, int GerouFatura, int Gerados) {
    Insere(QStringLiteral("TMOV"),
           {"CODCOLIGADA", "IDMOV", "CODTMV", "STATUS", "IDMOVLCTPECUNO", "NUMEROLCTGERADO", "NUMEROLCTABERTO",
            "GEROUFATURA"},
           {1, IdMov, QStringLiteral("2.2.01"), QStringLiteral("F"), IdMov, Gerados, Gerados, GerouFatura});
  };
  movimento(50, 2, 3);
  movimento(51, 2, 3);
  movimento(52, 0, 1);
  Insere(QStringLiteral("FFAT"), {"CODCOLIGADA", "IDFAT", "STATUSLAN", "VALORORIGINAL", "VALORBAIXADO"},
         {1, 7, 0, 200, 0});
  // NFOUDUP 1 marks the entries that were billed and 2 the instalments that replace them. Both
  // sides add up to the invoice's 200: 120 + 80 billed and 100 + 100 in instalments.
  Entrada(1, 120, {"IDMOV", "IDFAT", "NFOUDUP"}, {50, 7, 1});
  Entrada(2, 80, {"IDMOV", "IDFAT", "NFOUDUP"}, {51, 7, 1});
  Entrada(3, 100, {"IDFAT", "NFOUDUP"}, {7, 2});
  Entrada(4, 100, {"IDFAT", "NFOUDUP"}, {7, 2});
  Entrada(5, 100, {"IDMOV"}, {52});
  auto abertos = [this](int IdMov) {
    return Valor("SELECT NUMEROLCTABERTO FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1", {IdMov}).toInt();
  };
  auto status = [this](int IdMov) {
    return Valor("SELECT STATUS FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1", {IdMov}).toString();
  };
  struct TCaso {
    int IdLan;
    int Abertos;  // of movements 50 and 51
    const char* Status;
    int StatusFatura, StatusFaturados;
  };
  // the last instalment settles the invoice, whose billed entries close their movements
  const TCaso casos[] = {{3, 2, "P", 3, 0}, {4, 0, "Q", 1, 1}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.IdLan);
    Abre(c.IdLan);
    ASSERT_EQ(Baixa_(kVencimento), QString());
    // The settled entry is written first, then the invoice is updated, and the movements come
    // last, since their counts depend on whether the invoice has closed its billed entries. The
    // checks below read the tables, not the open data sets.
    Modulo->GravaLancamentos();
    Motor->AtualizaFatura();
    Motor->AtualizaMovimentosFatura();
    for (int idMov : {50, 51}) {
      EXPECT_EQ(abertos(idMov), c.Abertos) << idMov;
      EXPECT_EQ(status(idMov), QString::fromLatin1(c.Status)) << idMov;
    }
    EXPECT_EQ(Valor("SELECT STATUSLAN FROM FFAT WHERE CODCOLIGADA = 1 AND IDFAT = 7").toInt(), c.StatusFatura);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM FLAN WHERE CODCOLIGADA = 1 AND IDFAT = 7 AND NFOUDUP = 1 AND "
                    "STATUSLAN = :1",
                    {c.StatusFaturados})
                  .toInt(),
              2);
    EXPECT_EQ(abertos(52), 1);
  }
  // an entry outside any invoice: its movement is left to the entry's own update
  Abre(5);
  ASSERT_EQ(Baixa_(kVencimento), QString());
  Modulo->GravaLancamentos();
  Motor->AtualizaFatura();
  Motor->AtualizaMovimentosFatura();
  EXPECT_EQ(abertos(52), 1);
  EXPECT_EQ(status(52), QStringLiteral("F"));
  // The earlier movements stay at zero: settling an entry outside the invoice must not lower their
  // count again.
  EXPECT_EQ(abertos(50), 0);
}

// A return or advance asked for on an entry of 100.00 is cut to what the entry is worth
// before it, unless the other one stands on the entry too or the link currency is in use;
// the advance's cut part is kept as its excess.
TEST_P(Baixa, VinculosCortadosAoValorDoLancamento)
{
  struct TCaso {
    const char* Nome;
    double Devolucao, Adiantamento;  // on the entry before
    bool PedeAdiantamento, MoedaVinculo;
    double Pedido;
    double Fica, Excesso;
    const char* Moeda;
  };
  // What the entry is worth leaves out the link being replaced, so with a return of 30 already
  // there the limit is still 100 and not 70. With a return of 20 the advance of 150 is not cut,
  // but its excess is measured against the 80 left: 150 - 80 = 70. With the link currency in use
  // there is neither cut nor excess.
  const TCaso casos[] = {
      {"devolução abaixo do valor", 0, 0, false, false, 80, 80, 0, ""},
      {"devolução acima do valor", 0, 0, false, false, 150, 100, 0, ""},
      {"devolução já vinculada conta no valor", 30, 0, false, false, 150, 100, 0, ""},
      {"devolução com adiantamento", 0, 10, false, false, 150, 150, 0, ""},
      {"adiantamento abaixo do valor", 0, 0, true, false, 60, 60, 0, ""},
      {"adiantamento acima do valor", 0, 0, true, false, 150, 100, 50, ""},
      {"adiantamento com devolução", 20, 0, true, false, 150, 150, 70, ""},
      {"adiantamento na moeda do vínculo", 0, 0, true, true, 150, 150, 0, "US$"},
  };
  int id = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Param()->UsarMoedaVinculoAdiantamento = c.MoedaVinculo;
    Param()->UsarMultiplasMoedas = c.MoedaVinculo;
    Entrada(++id, 100, {"VALORDEVOLUCAO", "VALORADIANTAMENTO"}, {c.Devolucao, c.Adiantamento});
    Motor = std::make_unique<TBaixa>(Modulo->DataSetsLan(), nullptr, Valores.get());
    Motor->FDataBaixa = kVencimento;
    Abre(id)->Edit();
    if (c.PedeAdiantamento)
      Motor->AjustaValorAdiantamento(QStringLiteral("US$"), C(c.Pedido));
    else
      Motor->AjustaValorDevolucao(false, C(c.Pedido));
    EXPECT_EQ(L(c.PedeAdiantamento ? "VALORADIANTAMENTO" : "VALORDEVOLUCAO"), C(c.Fica));
    EXPECT_EQ(Motor->FVinculos.ExcessoAdiantamento, C(c.Excesso));
    // The same currency is passed for every advance, but it is stored on the entry only when the
    // link currency is in use; otherwise MOEDAVINCULO stays empty.
    if (c.PedeAdiantamento) {
      EXPECT_EQ(LV("MOEDAVINCULO").toString(), QString::fromLatin1(c.Moeda));
    }
    Modulo->qLan->Cancel();
  }
}

// Outside the Portuguese edition a settlement gets no journal, not even the one given.
TEST_P(Baixa, DiarioSoNaEdicaoPortuguesa)
{
  Entrada(1, 100);
  Abre(1);
  // A journal and a sequence are given on purpose, so that the null columns below show them being
  // ignored and not merely absent.
  QString diario = QStringLiteral("D1"), sequencia = QStringLiteral("7");
  Motor->GeraDiarioBaixa(diario, sequencia);
  Motor->CompartilhaDiarioBaixa(Modulo->qLan, {QStringLiteral("1"), QStringLiteral("1")});
  // The entry is still browsing after both calls, so neither has left an edit open that a later
  // post would write.
  EXPECT_EQ(Modulo->qLan->State(), dsBrowse);
  EXPECT_TRUE(LV("CODDIARIOBAIXA").isNull());
  EXPECT_TRUE(LV("SEQDIARIOBAIXA").isNull());
}

// TEST_P only describes the tests; they run once the suite is instantiated with its parameters, so
// this line must stay for any of them to execute.
QX_INSTANTIATE_DB_TEST(Baixa);
