// "Gerar Nota Fiscal Complementar (Exportação)" from the sales list: marked export invoices
// compared at the rates of their departure and of their shipping, through the program's
// own entry, settlement and movement store forms; the log read afterwards.
#include "../products-parties/NovoCampoCompl.h"
#include "MovimentoMenuFixture.h"
#include "MDuNFComplementar.h"
#include "MDArmazenaMovimento.h"
#include "PEuBaixaWs.h"
#include "PEuInclusaoLanWs.h"
#include "QXSControls.h"
#include "QXSTextEditor.h"
#include "QXSTreeTimer.h"
#include "UiScript.h"
#include "interop/HostedObjects.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

namespace {

// Runs the complementary invoice command over export invoices in a seeded database and checks the
// log, the stored rows and the requests sent between forms. Nota stores an invoice; Executa marks
// rows, answers the question, triggers the command and returns the log text; Conta and Valor then
// query the result. The amount is the invoice's value in foreign currency times the change of
// rate: a rise makes a movement of type 2.2.02, a fall makes a payable that is settled at once.
// The hosted handlers and OpenTextFileProc outlive a single test, so whatever replaces them must
// put them back.
const char* const kConfirma = "Confirma Gerar NF Complementar para o(s) Movimento(s) Selecionado(s) ?";

// Each test works in a temporary current folder of its own, with one ZTIPOCNTCAMBIO row that names
// the movement type, product, document type and cash account used for the difference. A test that
// needs another setup changes the rows before it opens the list, as the refused settlement does
// with the cash account.
class NFComplementar : public MovimentoMenu {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Pasta.isValid());
    Antes = QDir::currentPath();
    // the hosted forms leave their results in the current folder
    QDir::setCurrent(Pasta.path());
    MovimentoMenu::SetUp();
    for (const auto& [coluna, tipo] :
         {std::pair{"ZSDATAEMBARQUE", tcData}, std::pair{"NFCOMPL", tcAlfanumerico}, std::pair{"DATACOMPL", tcData}})
      if (ComCamposDeEmbarque)
        NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TMOVCOMPL"),
                       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}, QString::fromLatin1(coluna),
                       QString::fromLatin1(coluna), int(tipo));
    // The invoice currency US$ and the index currency USD are quoted separately: the departure
    // rate comes from US$, the shipping rate from USD. No quotation falls on a shipping date used
    // below: 21/06 has to take the 5.50 of 20/06, 26/06 the 4.80 of 25/06 and 16/06 the 5.00 of
    // 15/06.
    for (const char* sql : {
             "INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)",
             "INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', 'Dólar', 2)",
             "INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('USD', 'Dólar Embarque', 2)",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', 'Stone Import "
             "Co', 3, 1)",
             "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, SALDONAOCOMPENSADO) VALUES "
             "(1, 'CX1', 'Caixa', 1, 0, 0)",
             "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC) VALUES (1, 'VC', 'Variação Cambial', 3)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', 'UN', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE) "
             "VALUES (1, 50, '09.001', 'Variação Cambial', 'S', 1, 'UN')",
             "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '2.2.02', 'NF Complementar')",
             "INSERT INTO TITMTMV (CODCOLIGADA, CODTMV) VALUES (1, '2.2.02')",
             "INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '2.2.02')",
             "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR, INCLUIR) VALUES (1, '2.2.02', "
             "'mestre', 1, 1)",
             // the export type's index currency is not the invoice's
             "UPDATE TTMV SET CODINDEXADORLAN = 'USD' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
             // the company takes entries without a cash account ("Obrigatório Informar Caixa na Inclusão" off)
             "UPDATE FPARAM SET INTEIRO = 0 WHERE CODCOLIGADA = 1 AND ID = 67",
             "INSERT INTO ZTIPOCNTCAMBIO (CODCOLIGADA, CODTMVNFCOMPL, IDPRDNFCOPMPL, CODTDOVARNEG, CODCXAVARCAMBIAL) "
             "VALUES (1, '2.2.02', 50, 'VC', 'CX1')",
         })
      Exec(QString::fromUtf8(sql));
    // rate times 10000: US$ 5.00 from 01/06; USD 5.00 on 15/06, 5.50 on 20/06, 4.80 on 25/06
    for (const auto& [moeda, dia, fator] : {std::tuple{"US$", 1, 50000}, std::tuple{"USD", 15, 50000},
                                            std::tuple{"USD", 20, 55000}, std::tuple{"USD", 25, 48000}})
      ExecV(QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES (:1, 'R$', :2, :3)"),
            {QString::fromLatin1(moeda), QDateTime(QDate(2024, 6, dia), QTime(0, 0)), fator});
    LimpaCachesDoModulo();
    Abertos = OpenTextFileProc;
    // The replacement only notes the file name, so no text window opens during a run. It holds
    // this, so it must be gone before the fixture is destroyed.
    OpenTextFileProc = [this](const QString& Arquivo) {
      Mostrados << Arquivo;
      return true;
    };
  }
  // The current folder is left last, but before the fixture's members are destroyed: Pasta deletes
  // its folder in its destructor, and Windows does not remove a folder that is still current.
  // gtest runs TearDown also when an assertion ended the test early, so the hook and the folder
  // come back then too.
  void TearDown() override
  {
    OpenTextFileProc = Abertos;
    QFile::remove(ArquivoLogNFComplementar(QStringLiteral("mestre")));
    MovimentoMenu::TearDown();
    QDir::setCurrent(Antes);
  }

  // An export invoice of 2.2.01 leaving on Saida, shipped on Embarque (none: null).
  void Nota(int IdMov, const char* Numero, double Liquido, const QDate& Saida, const QDate& Embarque,
            const QString& Status = QStringLiteral("A"))
  {
    // the movement counter past the movements made, as the program keeps it
    ExecV(QStringLiteral("DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = 'IDMOV'"),
          {});
    // Sets the counter to the id just used, so the next movement the program creates comes after
    // it: with invoices 1 to 6 the complementary one must get an id above 6. Calls have to go in
    // rising order of IdMov, or the counter would fall back behind a stored movement.
    ExecV(QStringLiteral(
              "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'IDMOV', :1)"),
          {IdMov});
    Movimento(IdMov, "2.2.01", 1, Numero, Liquido, Status, QStringLiteral("A"), Saida);
    ExecV(QStringLiteral("UPDATE TMOV SET DATASAIDA = :1, CODLOC = '01.001' WHERE CODCOLIGADA = 1 AND IDMOV = :2"),
          {QDateTime(Saida, QTime(0, 0)), IdMov});
    // An absent shipping date is bound as a null of type QDateTime, so that the parameter keeps
    // its type; the row in TMOVCOMPL is written either way.
    ExecV(QStringLiteral("INSERT INTO TMOVCOMPL (CODCOLIGADA, IDMOV, ZSDATAEMBARQUE) VALUES (1, :1, :2)"),
          {IdMov, Embarque.isValid() ? QVariant(QDateTime(Embarque, QTime(0, 0)))
                                     : QVariant(QMetaType(QMetaType::QDateTime))});
  }

  // The rows clicked, the command from the list's "Movimentos" menu, confirmed; the log read.
  QString Executa(TfvMovimento* V, const QList<int>& Linhas)
  {
    // An earlier run's log is removed first, so the text returned can only come from this run. An
    // empty string means that no log was written or that it could not be opened.
    QFile::remove(ArquivoLogNFComplementar(QStringLiteral("mestre")));
    Marca(V, Linhas);
    // The answer is queued before the trigger, with the text of the question it belongs to,
    // because the question can come up while trigger is still running.
    Base->Answer(mrOk, QString::fromUtf8(kConfirma));
    QAction* a = V->Comando(QStringLiteral("mnuNFComplementar"));
    EXPECT_TRUE(a && a->isVisible() && a->isEnabled());
    if (a)
      a->trigger();
    QCoreApplication::processEvents();
    QFile f(ArquivoLogNFComplementar(QStringLiteral("mestre")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  int Conta(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, 0).toInt();
  }
  // MIN over no rows gives NULL, which toInt turns into 0; the tests rely on this when they assert
  // that an id is greater than zero.
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }

  bool ComCamposDeEmbarque = true;
  QTemporaryDir Pasta;
  QString Antes;
  std::function<bool(const QString&)> Abertos;
  QStringList Mostrados;
};

// Each kind of invoice leads to its own line and its own effect; a second run on the same
// invoices creates nothing more and says what was done before.
TEST_P(NFComplementar, VariationOfEachMarkedInvoice)
{
  // 1000 at 5.00 shipped at 5.50: 200 US$, a complementary invoice of 100
  Nota(1, "000001", 1000, QDate(2024, 6, 10), QDate(2024, 6, 21));
  // 500 at 5.00 shipped at 4.80: 100 US$, a payable of 20 settled at once
  Nota(2, "000002", 500, QDate(2024, 6, 10), QDate(2024, 6, 26));
  Nota(3, "000003", 300, QDate(2024, 6, 10), QDate());
  // Has the same dates as 000001, so a variation would be found if the status did not stop it
  // first.
  Nota(4, "000004", 300, QDate(2024, 6, 10), QDate(2024, 6, 21), QStringLiteral("C"));
  // shipped at the rate of 15/06, the invoice's own
  Nota(5, "000005", 300, QDate(2024, 6, 10), QDate(2024, 6, 16));
  // no quotation of US$ before June
  Nota(6, "000006", 300, QDate(2024, 5, 20), QDate(2024, 6, 21));

  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_EQ(Numeros(v).size(), 6);
  const QStringList numeros = Numeros(v);
  QList<int> linhas;
  for (int i = 0; i < numeros.size(); ++i)
    linhas << i;

  const QString log1 = Executa(v, linhas);
  ASSERT_FALSE(log1.isEmpty());
  EXPECT_TRUE(log1.startsWith(QStringLiteral("Iniciando Rotina de NF Complementar/ Exportação ")))
      << log1.toStdString();
  EXPECT_TRUE(log1.contains(QStringLiteral("**** ROTINA FINALIZADA "))) << log1.toStdString();
  EXPECT_EQ(Mostrados, QStringList{ArquivoLogNFComplementar(QStringLiteral("mestre"))});

  // Both ids are read before the expected lines are built, as the line for 000002 quotes the
  // entry's number. A missing row gives 0 here and fails the assertions further down.
  const int compl1 =
      Valor(QStringLiteral("SELECT MIN(IDMOV) FROM TMOV WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.02'")).toInt();
  const int lan1 = Valor(QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE CODCOLIGADA = 1 AND PAGREC = 2")).toInt();
  // 000001: 1000 / 5 = US$ 200, times 5.5 - 5 gives R$ 100. 000002: 500 / 5 = US$ 100, times 4.8 -
  // 5 gives -20, which the log writes as R$ 20 without the sign. The other four must log why
  // nothing was done.
  const struct {
    const char* Numero;
    QStringList Linhas;  // in the log after the invoice's heading
  } casos[] = {
      {"000001",
       {"NF Complementar gerada para a NF Exportação 000001",
        "Moeda: US$ |Data NF: 10/06/2024 Cotação NF: R$ 5 Valor NF: R$ 200|Data Embarque: 21/06/2024 Cotação "
        "Embarque: R$ 5,5|",
        "Valor NF Compl((cotação embarque - cotação nf)* Valor NF): R$ 100"}},
      {"000002",
       {QStringLiteral("Variação Cambial Negativa Gerada com Sucesso. Ref. Lcto.: %1").arg(lan1),
        "Moeda NF: US$ |Data NF: 10/06/2024 Cotação NF: R$ 5 Valor NF: R$ 100|Moeda Embarque: USD Data Embarque: "
        "26/06/2024 Cotação Embarque: R$ 4,8|",
        "Valor Variação Negativa((cotação embarque - cotação nf)* Valor NF): R$ 20"}},
      {"000003", {"Data do Embarque não informada para a NF 000003"}},
      {"000004", {"NF Cancelada."}},
      {"000005",
       {"A cotação da emissão da Nota Fiscal de Exportação é a mesma da Data de  Embarque. Nenhuma operação será "
        "realizada"}},
      {"000006", {"Cotação de US$ em 20/05/2024 não encontrada para a NF 000006. Nenhuma operação será realizada"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Numero);
    const QString cabeca = QStringLiteral("****  Verificando NF Exportação %1 ****").arg(QLatin1String(c.Numero));
    const qsizetype i = log1.indexOf(cabeca);
    ASSERT_GE(i, 0) << log1.toStdString();
    // The excerpt ends at the next invoice's heading, so a line logged for another invoice cannot
    // satisfy this one. The last invoice has no following heading: indexOf gives -1 and mid then
    // takes the rest of the log.
    const qsizetype fim = log1.indexOf(QStringLiteral("****  Verificando"), i + cabeca.size());
    const QString trecho = log1.mid(i, fim < 0 ? -1 : fim - i);
    // The line end is part of the match, so R$ 100 is not found in a longer amount such as R$
    // 1000.
    for (const QString& l : c.Linhas)
      EXPECT_TRUE(trecho.contains(l + QStringLiteral("\r\n"))) << l.toStdString() << "\n" << trecho.toStdString();
  }

  // the complementary invoice of 000001: one item of product 50 for the difference
  ASSERT_GT(compl1, 6);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.02'")), 1);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT VALORLIQUIDO FROM TMOV WHERE IDMOV = :1"), {compl1}).toDouble(), 100);
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODCFO FROM TMOV WHERE IDMOV = :1"), {compl1}).toString(), "C001");
  EXPECT_EQ(Valor(QStringLiteral("SELECT NFCOMPL FROM TMOVCOMPL WHERE IDMOV = :1"), {compl1}).toString(), "000001");
  EXPECT_EQ(Valor(QStringLiteral("SELECT IDPRD FROM TITMMOV WHERE IDMOV = :1"), {compl1}).toInt(), 50);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT PRECOUNITARIO FROM TITMMOV WHERE IDMOV = :1"), {compl1}).toDouble(),
                   100);
  // the payable of 000002: settled on the shipping date from CX1
  ASSERT_GT(lan1, 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE CODCOLIGADA = 1 AND PAGREC = 2")), 1);
  const QString onde = QStringLiteral(" FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1");
  EXPECT_EQ(Valor("SELECT NUMERODOCUMENTO" + onde, {lan1}).toString(), "000002");
  EXPECT_EQ(Valor("SELECT HISTORICO" + onde, {lan1}).toString(),
            QStringLiteral("Variação Cambial Negativa em Embarque - NF 000002"));
  EXPECT_EQ(Valor("SELECT CODTDO" + onde, {lan1}).toString(), "VC");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALORORIGINAL" + onde, {lan1}).toDouble(), 20);
  // Status 1, with the shipping date as settlement date, shows that the payable was settled and
  // not just entered.
  EXPECT_EQ(Valor("SELECT STATUSLAN" + onde, {lan1}).toInt(), 1);
  EXPECT_EQ(Valor("SELECT DATABAIXA" + onde, {lan1}).toDateTime().date(), QDate(2024, 6, 26));
  EXPECT_EQ(Valor("SELECT CODCXA" + onde, {lan1}).toString(), "CX1");

  // again: each done once
  const QString log2 = Executa(v, linhas);
  EXPECT_TRUE(log2.contains(
      QStringLiteral("NF Complementar já gerada para esta NF Exportação - Identificador:%1\r\n").arg(compl1)))
      << log2.toStdString();
  EXPECT_TRUE(log2.contains(
      QStringLiteral("Variação Cambial Negativa já gerada para esta NF Exportação - Ref. Lcto.: %1\r\n").arg(lan1)))
      << log2.toStdString();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.02'")), 1);
  // Counts entries of either kind, unlike the check after the first run, so the complementary
  // invoice must not have produced an entry either.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE CODCOLIGADA = 1")), 1);
}

// Without the settlement form a fallen rate starts nothing: no entry is left unsettled.
// Cancelling the question or marking nothing leaves no log.
TEST_P(NFComplementar, NothingStartedWithoutTheSettlementOrTheConfirmation)
{
  Nota(2, "000002", 500, QDate(2024, 6, 10), QDate(2024, 6, 26));
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);

  Marca(v, {0});
  Base->Answer(mrCancel, QString::fromUtf8(kConfirma));
  v->Comando(QStringLiteral("mnuNFComplementar"))->trigger();
  EXPECT_FALSE(QFile::exists(ArquivoLogNFComplementar(QStringLiteral("mestre"))));
  // The cancelled question leaves the row marked, and a click on a marked row takes the mark off.
  // Without this step Executa's own click would unmark the row and run with nothing selected.
  Marca(v, {0});  // unmarked again

  UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmFin"));
  // Registers the settlement handler again on every way out of the test, a failed ASSERT included,
  // so that later tests in the same process find it.
  const auto volta = qScopeGuard([] { RegistraBaixaWs(); });
  const QString log = Executa(v, {0});
  EXPECT_TRUE(
      log.contains(QStringLiteral("A variação cambial negativa não está disponível nesta instalação "
                                  "(\"Trivax.Ws.frmFin\"). Nenhuma operação será realizada\r\n")))
      << log.toStdString();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN")), 0);
}

// The three requests carry escaped texts, amounts with a point and ISO dates, whatever the
// session's regional form; the stored rows keep the amounts with their decimals.
TEST_P(NFComplementar, RequestsCarryEscapedTextsPointAmountsAndIsoDates)
{
  // 1025 at 5.00 shipped at 5.50: 102.5 more; 512.5 at 5.00 shipped at 4.80: 20.5 less
  Nota(1, "7&<1", 1025, QDate(2024, 6, 10), QDate(2024, 6, 21));
  // 512.5 / 5 = US$ 102.50, times 0.2 gives 20.5; 1025 / 5 = US$ 205, times 0.5 gives 102.5. The
  // fractions make a decimal comma visible in the requests, and the & and < in the numbers would
  // break the XML if they were not escaped.
  Nota(2, "7&<2", 512.5, QDate(2024, 6, 10), QDate(2024, 6, 26));
  // Must be declared before the guard below: locals are destroyed in reverse order, so the guard
  // replaces the handlers, which hold a reference to this map, while the map still exists. A
  // second call of the same form would overwrite its request.
  QHash<QString, QString> pedidos;
  // Puts a recorder in front of a form: it keeps the request text under the form's name, then lets
  // Real do the work, so the rows are stored as in a normal run. The returned QVariant is empty;
  // the outcome travels through the result file that Real writes.
  const auto grava = [&pedidos](const char* Forma, std::function<void(const THostedCall&)> Real) {
    RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QString::fromLatin1(Forma),
                          [&pedidos, Forma, Real](const THostedCall& C) {
                            pedidos[QString::fromLatin1(Forma)] = C.Params;
                            Real(C);
                            return QVariant();
                          });
  };
  grava("Trivax.Ws.frmFinInclusao", [](const THostedCall& C) {
    WriteHostedResult(QStringLiteral("retfinlaninc.xml"), IncluiLancamentoWs(C.Params));
  });
  grava("Trivax.Ws.frmFin", [](const THostedCall& C) {
    WriteHostedResult(QStringLiteral("retfinlanbaixa.xml"), BaixaLancamentosWs(C.Params));
  });
  grava("Trivax.Ws.frmMovEC", [](const THostedCall& C) {
    WriteHostedResult(ArquivoRetornoMovimento(C.CodUsuario), ArmazenaMovimento(C.Params, C.CodUsuario));
  });
  const auto volta = qScopeGuard([] {
    RegistraInclusaoLanWs();
    RegistraBaixaWs();
    RegistraArmazenamentoMovimento();
  });
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const QString log = Executa(v, {0, 1});

  const QString lan = pedidos.value(QStringLiteral("Trivax.Ws.frmFinInclusao"));
  for (const char* parte : {"<Dataemissao>2024-06-26</Dataemissao>", "<Datavencimento>2024-06-26</Datavencimento>",
                            "<Historico>Variação Cambial Negativa em Embarque - NF 7&amp;&lt;2</Historico>",
                            "<NUMERODOCUMENTO>7&amp;&lt;2</NUMERODOCUMENTO>", "<VALORORIGINAL>20.5</VALORORIGINAL>",
                            "<pagrec>2</pagrec>", "<CODTDO>VC</CODTDO>", "<CODCFO>C001</CODCFO>"})
    EXPECT_TRUE(lan.contains(QString::fromUtf8(parte))) << parte << "\n" << lan.toStdString();
  const int idLan = Valor(QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE CODCOLIGADA = 1")).toInt();
  ASSERT_GT(idLan, 0) << log.toStdString();
  const QString baixa = pedidos.value(QStringLiteral("Trivax.Ws.frmFin"));
  // The settlement names the entry by the id it has in the database, so the entry must have been
  // stored before this request was built.
  for (const QString& parte :
       {QStringLiteral("<DataBaixa>2024-06-26</DataBaixa>"), QStringLiteral("<Valor>20.5</Valor>"),
        QStringLiteral("<ListIdLan><int>%1</int></ListIdLan>").arg(idLan), QStringLiteral("<CodCxa>CX1</CodCxa>"),
        QStringLiteral("<HistoricoBaixa>Variação Cambial Negativa em Embarque - NF 7&amp;&lt;2</HistoricoBaixa>")})
    EXPECT_TRUE(baixa.contains(parte)) << parte.toStdString() << "\n" << baixa.toStdString();
  const QString mov = pedidos.value(QStringLiteral("Trivax.Ws.frmMovEC"));
  // DATACOMPL carries the export invoice's own date, 10/06, not the shipping date. Net value and
  // unit price are equal because the single item holds the whole difference.
  for (const char* parte : {"<VALORLIQUIDO>102.5</VALORLIQUIDO>", "<PRECOUNITARIO>102.5</PRECOUNITARIO>",
                            "<DATACOMPL>2024-06-10</DATACOMPL>", "<NFCOMPL>7&amp;&lt;1</NFCOMPL>",
                            "<CODTMV>2.2.02</CODTMV>", "<IDPRD>50</IDPRD>"})
    EXPECT_TRUE(mov.contains(QString::fromUtf8(parte))) << parte << "\n" << mov.toStdString();
  // The new invoice is issued on the day of the run, while the payable above is dated by the
  // shipping. The closing tag is left out of the match, so text after the date does not matter.
  EXPECT_TRUE(mov.contains(QStringLiteral("<DATAEMISSAO>") + QDate::currentDate().toString(Qt::ISODate)));

  const QString onde = QStringLiteral(" FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALORORIGINAL" + onde, {idLan}).toDouble(), 20.5);
  EXPECT_EQ(Valor("SELECT NUMERODOCUMENTO" + onde, {idLan}).toString(), QStringLiteral("7&<2"));
  EXPECT_EQ(Valor("SELECT STATUSLAN" + onde, {idLan}).toInt(), 1);
  EXPECT_DOUBLE_EQ(
      Valor(QStringLiteral("SELECT VALORLIQUIDO FROM TMOV WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.02'")).toDouble(),
      102.5);
  // the log writes numbers with the system's separator
  EXPECT_TRUE(log.contains(QStringLiteral("Valor NF Compl((cotação embarque - cotação nf)* Valor NF): R$ 102,5\r\n")))
      << log.toStdString();
  EXPECT_TRUE(
      log.contains(QStringLiteral("Valor Variação Negativa((cotação embarque - cotação nf)* Valor NF): R$ 20,5\r\n")))
      << log.toStdString();
}

// A refused settlement undoes the entry it was to settle; its reason is logged and the run
// goes on with the next invoice. The log is shown in the program's text window.
TEST_P(NFComplementar, ARefusedSettlementLeavesNoEntry)
{
  // SetUp creates only the account CX1, so a settlement from CX9 has to be refused, and the
  // payable entered for it must be taken back.
  Exec(QStringLiteral("UPDATE ZTIPOCNTCAMBIO SET CODCXAVARCAMBIAL = 'CX9' WHERE CODCOLIGADA = 1"));
  Nota(2, "000002", 500, QDate(2024, 6, 10), QDate(2024, 6, 26));
  Nota(3, "000003", 300, QDate(2024, 6, 10), QDate());
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  OpenTextFileProc = Abertos;
  const QString log = Executa(v, {0, 1});
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FXCX")), 0);
  EXPECT_FALSE(log.contains(QStringLiteral("Gerada com Sucesso"))) << log.toStdString();
  const qsizetype i = log.indexOf(QStringLiteral("****  Verificando NF Exportação 000002 ****\r\n\r\n"));
  ASSERT_GE(i, 0) << log.toStdString();
  // Split at the line ends from the heading on, part 0 is the heading, part 1 the blank line and
  // part 2 the reason. Only its presence is checked, not its wording.
  const QString razao = log.mid(i).section(QStringLiteral("\r\n"), 2, 2);
  EXPECT_FALSE(razao.isEmpty()) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Data do Embarque não informada para a NF 000003\r\n"))) << log.toStdString();
  // shown as the run ends
  TfQXSTextEditor* janela = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* e = qobject_cast<TfQXSTextEditor*>(w))
      janela = e;
  ASSERT_TRUE(janela);
  const QStringList linhas = janela->Lines();
  EXPECT_TRUE(linhas.contains(QStringLiteral("****  Verificando NF Exportação 000002 ****")));
  EXPECT_TRUE(linhas.contains(QStringLiteral("Data do Embarque não informada para a NF 000003")));
  EXPECT_EQ(janela->Caption(), QStringLiteral("SLogNFCompl_mestre.TXT"));
  janela->Close();
}

// A company that has not created the movement's shipping fields is told which are missing
// before any invoice is looked at; no log, nothing written.
class NFComplementarSemCampos : public NFComplementar {
protected:
  // gtest builds the fixture before it calls SetUp, so the flag is already off when the columns
  // would be created; setting it in a test body would come too late.
  NFComplementarSemCampos() { ComCamposDeEmbarque = false; }
};

TEST_P(NFComplementarSemCampos, TheMissingShippingFieldsAreNamed)
{
  // Movimento is called directly because Nota writes ZSDATAEMBARQUE, a column that does not exist
  // here.
  Movimento(2, "2.2.01", 1, "000002", 500);
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  QFile::remove(ArquivoLogNFComplementar(QStringLiteral("mestre")));
  Marca(v, {0});
  Base->Answer(mrOk, QString::fromUtf8(kConfirma));
  // The answers are queued in the order of the questions: first the confirmation, then this
  // message, whose list must name all three fields because none was created.
  Base->Answer(mrOk, QStringLiteral("A variação cambial de exportação precisa dos campos complementares de movimento "
                                    "ZSDATAEMBARQUE (data do embarque), NFCOMPL e DATACOMPL; não existe(m): "
                                    "ZSDATAEMBARQUE, NFCOMPL, DATACOMPL."));
  v->Comando(QStringLiteral("mnuNFComplementar"))->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(QFile::exists(ArquivoLogNFComplementar(QStringLiteral("mestre"))));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM FLAN")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV")), 1);
}

QX_INSTANTIATE_DB_TEST(NFComplementar);
// gtest does not run the base fixture's tests for a derived one, so this line brings in only the
// test of the missing fields.
QX_INSTANTIATE_DB_TEST(NFComplementarSemCampos);

}  // namespace
