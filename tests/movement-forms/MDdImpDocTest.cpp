// Printing the documents of movements as a user does: rows marked in the list, "Imprimir
// Documentos" pressed, kind and report chosen in "Imprimir Documento", then the generator's
// requests and the database read. The generator is a recorder standing for the library.
#include "MovimentoMenuFixture.h"
#include "MDCacheTMV.h"
#include "MDPlugins.h"
#include "PLPluginMan.h"
#include "MDRegistroFinanceiroMov.h"
#include "MDServicosOutrosModulos.h"
#include "MDuUtil.h"
#include "MDDMOVDOC.h"
#include "MDdImpDoc.h"
#include "PEdInformaRemCob.h"
#include "PEuBoleto.h"
#include "RegistroCobranca.h"
#include "MDvMovimentoComandos.h"
#include "Main.h"
#include "QXSControls.h"
#include "QXSGerador.h"
#include "QXSGeradorNativo.h"
#include "QXSMidas.h"
#include "QXReportSystem.h"
#include "Senha.h"
#include "UiScript.h"
#include "ui/Dialogs.h"
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

namespace {

// One request the generator received.
struct TPedidoGerador {
  bool Imprimir = false;  // true: print (Processar), false: preview
  QString Coligada;
  // The report's id as text, the value of RRELAT.ID: "10" is the note NF01 and "20" the invoice
  // FAT01 inserted by the fixture.
  QString Id;
  // One text per row, ten fields each closed by a semicolon: group, opening brackets, an empty
  // field, column, operator, value, two empty fields, closing brackets, connector. The group is
  // the IDGRP stored for the field in RCAMREL, so report 10 gives rows starting with 3 and report
  // 30 rows starting with 5.
  QStringList Filtros;
  int Flag = 0;
};

// Writes every request down; a print (or a preview, when asked) confirms the document
// through the printed callback.
class GeradorImpDoc : public IGerador {
public:
  // The reference counting is a stub that releases nothing: the recorder is a plain member of the
  // fixture and lives exactly as long as the test.
  long QueryInterface(const void*, void**) override { return -1; }
  unsigned long AddRef() override { return 1; }
  unsigned long Release() override { return 1; }
  void Reservado3() override {}
  void RegistraFiltroRestricao(TGeradorFiltroRestricao) override {}
  void DefineContexto(TPlenorbEXE*) override {}
  void Finaliza() override {}
  void Reservado7() override {}
  void AbreDesigner(const QString&, const QString&) override {}
  void Inicializa(QString&) override {}
  void Imprimir(const QString& Coligada, const QString& Id, const QStringList& Filtros, QString&, int, quint8 Flag,
                const TGeradorCallback& Callback, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                const QVariant&, const QVariant&, const QVariant&, const QVariant&) override
  {
    // Despite the method's name this is the preview, so the request is written down with Imprimir
    // false; the tests tell previews from prints by this flag and not by the method called.
    Pedidos.push_back({false, Coligada, Id, Filtros, Flag});
    if (ImprimeNaVisualizacao && Callback)
      Callback(nullptr);
  }
  // The print path. The callback runs before this returns, so the printed flags can be read from
  // the database as soon as the dialog's step has ended. The many variants are ignored; a test
  // that needs one of them must first add it to the recorded request.
  void Processar(const QString& Coligada, const QString& Id, const QStringList& Filtros, QString&, int, quint8 Flag,
                 const TGeradorCallback& Callback, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                 const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                 int) override
  {
    Pedidos.push_back({true, Coligada, Id, Filtros, Flag});
    if (Callback)
      Callback(nullptr);
  }
  void Gravar(const QString&, const QString&, const QStringList&, QString&, int, QStringList&, quint8) override {}
  void Executar(const QString&, const QString&, const QStringList&, QString&, int, QString&, quint8, quint8) override {}
  void Reservado14() override {}
  void Reservado15() override {}
  void Reservado16() override {}
  void RegistraTipoRelatorio(TGeradorTipoRelatorio) override {}

  // Requests in the order received. A refusal in the dialog stops before the generator is called,
  // so an empty list is the tests' proof that nothing was printed or previewed. Tests with several
  // prints clear it between them.
  std::vector<TPedidoGerador> Pedidos;
  bool ImprimeNaVisualizacao = false;
};

// Fixture for the dialog tests: it swaps the program's generator for the recorder, adds reports of
// each kind, and sets up sale type 2.2.01 to print them. Tests reach the dialog either from the
// list's button or through Imprime, which calls the module service; afterwards they compare the
// recorder's requests with the flags read by Flag and Status.
class ImpDoc : public MovimentoMenu {
protected:
  void SetUp() override
  {
    // The base goes first because it provides the database that the inserts below write to.
    MovimentoMenu::SetUp();
    // Gerador is global to the program, so the earlier pointer is kept and put back in TearDown.
    FGeradorAntes = Gerador;
    Gerador = &FGerador;
    // the password report type and more reports of each kind with their fields, beside
    // those of a new database (types 101 note, 102 invoice, 103 duplicate)
    for (const char* s : {
             "INSERT INTO RRELTIP (ID, CODAPLIC, CODTIPO) VALUES (4, 'T', 'SENHA')",
             "INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO, TIPOSAIDA) "
             "VALUES (0, 10, 'T', 'NF01', 'Nota fiscal', 101, 0)",
             "INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO, TIPOSAIDA) "
             "VALUES (1, 11, 'T', 'NF02', 'Nota sem filtro', 101, 2)",
             "INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO, TIPOSAIDA) "
             "VALUES (2, 12, 'T', 'NF03', 'Nota de outra coligada', 101, 0)",
             "INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO, TIPOSAIDA) "
             "VALUES (0, 20, 'T', 'FAT01', 'Fatura', 102, 0)",
             "INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO, TIPOSAIDA) "
             "VALUES (0, 30, 'T', 'DUP01', 'Duplicata', 103, 0)",
             "INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO, TIPOSAIDA) "
             "VALUES (0, 40, 'T', 'SEN01', 'Senha', 4, 0)",
             "INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (0, 10, 1, 3, "
             "'TMOV.IDMOV')",
             "INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (0, 10, 2, 4, "
             "'TMOV.NUMEROMOV')",
             "INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (1, 11, 1, 1, "
             "'TITMMOV.IDMOV')",
             "INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (0, 20, 1, 2, "
             "'TMOV.IDMOV')",
             "INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (0, 30, 1, 5, "
             "'TMOV.IDMOV')",
             "INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (0, 40, 1, 1, "
             "'TMOV.IDMOV')",
             // the sale prints its note, invoice and duplicate; mestre may print it
             "UPDATE TTMV SET IMPINSTDOC = '1', IMPINSTFAT = '2', FATURA = 1, TIPODOCGERADO = 'F', IDRELATMOV = 10, "
             "CODCOLRELMOV = 0, IDRELATFAT = 20, CODCOLRELFAT = 0, CODTDOLANDUP = 'DUP' WHERE CODCOLIGADA = 1 AND "
             "CODTMV = '2.2.01'",
             "UPDATE TUSRTMV SET IMPRIMIR = 1 WHERE CODCOLIGADA = 1",
         })
      Exec(QString::fromUtf8(s));
    // The type and the user's rights were changed by SQL behind the module's back; without this
    // the dialogs could still work from settings read earlier.
    LimpaCachesDoModulo();
  }
  void TearDown() override
  {
    // FGerador is destroyed with the fixture, so the global pointer must be turned away from it
    // here. This also undoes the change of tests that set Gerador to the native generator
    // themselves.
    Gerador = FGeradorAntes;
    MovimentoMenu::TearDown();
  }

  // The row of the list that shows the movement.
  static int Linha(TfvMovimento* V, const char* Numero) { return int(Numeros(V).indexOf(QString::fromLatin1(Numero))); }
  // Picks a kind in the dialog's list with the keyboard, as a user does.
  static void EscolheTipo(TfdImprimeDoc* D, const QString& Tipo)
  {
    D->cmbTiposRel->setFocus();
    // Moves one entry per key, up or down according to where the kind lies: from "Movimento" at
    // index 3 to "Duplicata" at 0 takes three Up keys. For a kind that is not offered findText
    // gives -1, so Up is sent until the guard of ten ends the loop; callers that depend on the
    // kind must check the current text.
    for (int guarda = 0; D->cmbTiposRel->currentText() != Tipo && guarda < 10; ++guarda)
      QTest::keyClick(D->cmbTiposRel,
                      D->cmbTiposRel->currentIndex() < D->cmbTiposRel->findText(Tipo) ? Qt::Key_Down : Qt::Key_Up);
  }
  // Picks a report in the dialog's list with the keyboard.
  static void EscolheRelatorio(TfdImprimeDoc* D, const QString& Texto)
  {
    D->lRelatorio->setFocus();
    const int alvo = D->lRelatorio->findText(Texto);
    // A failed ASSERT returns from this helper alone and the calling step goes on, so the failure
    // is recorded but the dialog is still driven to its end by the caller.
    ASSERT_GE(alvo, 0) << Texto.toStdString();
    // With no report chosen the index is -1, below every target, so the first Down key lands on
    // the first entry. The guard of twenty keeps a list that does not react from looping forever.
    for (int guarda = 0; D->lRelatorio->currentIndex() != alvo && guarda < 20; ++guarda)
      QTest::keyClick(D->lRelatorio, D->lRelatorio->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(D->lRelatorio->currentText(), Texto);
  }
  int Flag(int IdMov, const char* Campo)
  {
    // The column name cannot be a bound parameter, so it is put into the text; the movement's id
    // is bound. COALESCE makes a flag that was never written read as 0, the same as not printed.
    return ExecSQLValorDB(Db,
                          QStringLiteral("SELECT COALESCE(%1, 0) FROM TMOV WHERE IDMOV = :1").arg(QLatin1String(Campo)),
                          {IdMov}, -1)
        .toInt();
  }
  QString Status(int IdMov)
  {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = :1"), {IdMov}, QString()).toString();
  }
  // Prints the movements through the service billing calls for the movements it made, the
  // dialog driven by the step.
  void Imprime(const QList<int>& Ids, std::function<void(TfdImprimeDoc*)> Passo)
  {
    // The step has to be registered before the service is called, since the dialog opens and is
    // answered inside that call.
    When<TfdImprimeDoc>(std::move(Passo));
    // The service takes variants, so the ids go as a QVariantList. Their order is the selection
    // order, which the renumbering tests rely on when numbers are handed out.
    QVariantList ids;
    for (int id : Ids)
      ids << id;
    RunGuarded([&] { CallModuleService(QStringLiteral("ImprimeMovimentos"), {QStringLiteral("2.2.01"), ids}); });
    QCoreApplication::processEvents();
  }

  // A member, so each test begins with no recorded requests.
  GeradorImpDoc FGerador;
  IGerador* FGeradorAntes = nullptr;
};

// Three marked sales: the kinds of the type, sorted, with the note's default report; a
// preview and then a print hand the generator the same rows, each time built afresh, and
// only the print marks the movements printed and takes status "Y" to "E".
TEST_P(ImpDoc, MarkedSalesPreviewedThenPrintedAndMarked)
{
  Movimento(101, "2.2.01", 1, "000101", 100);
  // This sale alone starts with status "Y"; the other two keep "A", so the checks at the end tell
  // a change made for "Y" from one made for every printed sale.
  Movimento(102, "2.2.01", 1, "000102", 100, QStringLiteral("Y"));
  Movimento(205, "2.2.01", 1, "000205", 100);
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->btnImprimirDocs->isVisibleTo(v));
  ASSERT_TRUE(v->btnImprimirDocs->isEnabled());
  // The rows are looked up by movement number, so the test does not depend on how the list is
  // sorted.
  Marca(v, {Linha(v, "000101"), Linha(v, "000102"), Linha(v, "000205")});
  QStringList tipos, relatorios;
  bool arquivoLigado = false;
  When<TfdImprimeDoc>([&](TfdImprimeDoc* D) {
    for (int i = 0; i < D->cmbTiposRel->count(); ++i)
      tipos << D->cmbTiposRel->itemText(i);
    // The current entry is appended after the full list, which is why "Movimento" appears twice in
    // the expected texts: once as an entry and once, last, as the kind selected on opening. The
    // report list below is read in the same way.
    tipos << D->cmbTiposRel->currentText();
    for (int i = 0; i < D->lRelatorio->count(); ++i)
      relatorios << D->lRelatorio->itemText(i);
    relatorios << D->lRelatorio->currentText();
    // The print-to-file box follows the report's TIPOSAIDA: it is enabled for NF01, stored with 0,
    // and another test finds it disabled for NF02, stored with 2.
    arquivoLigado = D->chkImprimePArq->isEnabled();
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    // A preview must leave the dialog open, or the print pressed next would have no dialog to act
    // on.
    EXPECT_EQ(D->ModalResult(), mrNone);
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
  });
  QTest::mouseClick(v->btnImprimirDocs, Qt::LeftButton);
  QCoreApplication::processEvents();

  EXPECT_EQ(tipos, (QStringList{QStringLiteral("Duplicata"), QStringLiteral("Fatura"), QStringLiteral("Genérico"),
                                QStringLiteral("Movimento"), QStringLiteral("Senha"), QStringLiteral("Movimento")}));
  // the other company's report is not offered
  EXPECT_EQ(relatorios,
            (QStringList{QStringLiteral("NF01 - Nota fiscal"), QStringLiteral("NF02 - Nota sem filtro"),
                         QStringLiteral("QXNOTA - Nota do movimento"), QStringLiteral("NF01 - Nota fiscal")}));
  EXPECT_TRUE(arquivoLigado);
  // The movements form one bracketed OR group: the first row opens two brackets, the last closes
  // two, and the rows between open and close their own. For 101, 102 and 205 that reads ((101) OU
  // (102) OU (205)). A row's connector joins it to what stands before it, so the first has "E" and
  // the others "OU".
  const QStringList linhas{QStringLiteral("3;((;;TMOV.IDMOV;=;101;;;);E;"),
                           QStringLiteral("3;(;;TMOV.IDMOV;=;102;;;);OU;"),
                           QStringLiteral("3;(;;TMOV.IDMOV;=;205;;;));OU;")};
  // One preview and one print. Had the rows been kept from the preview, the second request would
  // carry six rows and not three.
  ASSERT_EQ(FGerador.Pedidos.size(), 2u);
  EXPECT_FALSE(FGerador.Pedidos[0].Imprimir);
  EXPECT_TRUE(FGerador.Pedidos[1].Imprimir);
  for (const TPedidoGerador& p : FGerador.Pedidos) {
    // This is the company of the report, taken from CODCOLRELMOV = 0, and not company 1 to which
    // the movements belong.
    EXPECT_EQ(p.Coligada, QStringLiteral("0"));
    EXPECT_EQ(p.Id, QStringLiteral("10"));
    EXPECT_EQ(p.Filtros, linhas);
    EXPECT_EQ(p.Flag, 0);
  }
  for (int id : {101, 102, 205}) {
    // The note sets its own column and leaves the invoice's alone. The preview came first, so this
    // result by itself does not tell which request marked the rows; tests that only preview show
    // that it marks nothing.
    EXPECT_EQ(Flag(id, "MOVIMPRESSO"), 1) << id;
    EXPECT_EQ(Flag(id, "FATIMPRESSA"), 0) << id;
  }
  EXPECT_EQ(Status(101), QStringLiteral("A"));
  EXPECT_EQ(Status(102), QStringLiteral("E"));
}

// Kinds by FATURA and TIPODOCGERADO, and the default report of each kind.
TEST_P(ImpDoc, KindsAndDefaultReportsOfTheType)
{
  // FATURA decides first: at 0 neither invoice nor duplicate is offered, even with "F". At 1, "F"
  // offers both and "D" the duplicate alone. The job keeps its own order, "Senha" first; the
  // alphabetical order is that of the dialog's list.
  const struct {
    int Fatura;
    const char* TipoDoc;
    QStringList Tipos;
  } casos[] = {
      {1, "F", {"Senha", "Movimento", "Genérico", "Fatura", "Duplicata"}},
      {1, "D", {"Senha", "Movimento", "Genérico", "Duplicata"}},
      {0, "F", {"Senha", "Movimento", "Genérico"}},
  };
  for (const auto& c : casos) {
    ExecV(QStringLiteral("UPDATE TTMV SET FATURA = :1, TIPODOCGERADO = :2, IDRELATDUP = 30, CODCOLRELDUP = 0 WHERE "
                         "CODCOLIGADA = 1 AND CODTMV = '2.2.01'"),
          {c.Fatura, QString::fromLatin1(c.TipoDoc)});
    // Cleared in each round before GetTMV, or the job could be built from the type as the round
    // before left it.
    LimpaCachesDoModulo();
    // Listing the kinds needs the type alone, so the other two arguments can be null as long as
    // the job is not executed.
    TImpMov job(CacheTMV()->GetTMV(QStringLiteral("2.2.01")), nullptr, nullptr);
    job.Prepara();
    EXPECT_EQ(job.TiposDocumento, c.Tipos) << c.Fatura << c.TipoDoc;
  }
  // The type still has FATURA = 0 from the last case, and this job is not prepared: the default
  // report and the offered reports of a kind are found from the kind asked for, whether or not the
  // dialog would list it.
  TImpMov job(CacheTMV()->GetTMV(QStringLiteral("2.2.01")), nullptr, nullptr);
  // kind, default report id (null: none), reports offered (with those of a new database)
  const struct {
    const char* Tipo;
    QVariant Id;
    // The counts take in the fixture's reports and those of a new database: the note's 3 are NF01,
    // NF02 and QXNOTA. "Genérico" takes reports of all kinds, 3 + 2 + 3 + 1 = 9. NF03 belongs to
    // company 2 and is counted nowhere.
    int Oferecidos;
  } padroes[] = {{"Movimento", 10, 3},
                 {"Fatura", 20, 2},
                 {"Duplicata", 30, 3},
                 {"Senha", QVariant(), 1},
                 {"Genérico", QVariant(), 9}};
  for (const auto& p : padroes) {
    job.SelecionaTipoDocumento(QString::fromUtf8(p.Tipo));
    EXPECT_EQ(job.Escolha.Id, p.Id) << p.Tipo;
    EXPECT_EQ(int(job.Relatorios().size()), p.Oferecidos) << p.Tipo;
  }
}

// A report of a group kept in RGRUPO is offered only to a user whose level in the group
// reaches the report's, or to a supervisor; a report of a group not kept there is free.
TEST_P(ImpDoc, ReportsOfAGroupFollowTheUsersLevel)
{
  // Two groups are set against each other: group 5 has a row in RGRUPO, so NF02 demands level 3;
  // group 6 has none, so NF01 stays free although its own level is 9. The profile FISCAL ties the
  // user to the levels that each case writes.
  for (const char* s : {
           "INSERT INTO RGRUPO (GRUPORELAT, DESCRICAO) VALUES (5, 'Fiscais')",
           "UPDATE RRELAT SET GRUPORELAT = 5, NIVEL = 3 WHERE CODCOLIGADA = 1 AND ID = 11",
           "UPDATE RRELAT SET GRUPORELAT = 6, NIVEL = 9 WHERE CODCOLIGADA = 0 AND ID = 10",
           "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'FISCAL', 'Fiscal', 1)",
           "INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) VALUES (1, 'mestre', "
           "'T', 'FISCAL', 1)",
       })
    Exec(QString::fromUtf8(s));
  const bool supervisor = UsuarioAtual.Supervisor;
  // The supervisor mark is global to the program. The guard puts it back however the test is left,
  // also when an ASSERT returns early.
  const auto volta = qScopeGuard([supervisor] { UsuarioAtual.Supervisor = supervisor; });
  const struct {
    bool Supervisor;
    int Nivel;  // the profile's emission level in group 5; 0: no row
    // Around the report's level 3: no row and level 2 refuse, level 3 is enough since the
    // comparison includes equality, and a supervisor needs no row at all.
    bool Oferecido;
  } casos[] = {{false, 0, false}, {false, 2, false}, {false, 3, true}, {true, 0, true}};
  for (const auto& c : casos) {
    // Movements stay from case to case but permissions must not, or the level of an earlier case
    // would still count in this one.
    Exec(QStringLiteral("DELETE FROM RPERMIS"));
    if (c.Nivel > 0)
      ExecV(QStringLiteral("INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, NIVELEMISSAO, NIVELALTERACAO) "
                           "VALUES ('T', 'FISCAL', 5, :1, 0)"),
            {c.Nivel});
    UsuarioAtual.Supervisor = c.Supervisor;
    QStringList oferecidos;
    // Gives 900, 902, 903 and 950 for the four cases. The movements are not deleted between cases,
    // so every case needs an id of its own.
    const int id = 900 + c.Nivel + (c.Supervisor ? 50 : 0);
    Movimento(id, "2.2.01", 1, QString::number(id).toLatin1().constData(), 100);
    Imprime({id}, [&](TfdImprimeDoc* D) {
      for (int i = 0; i < D->lRelatorio->count(); ++i)
        oferecidos << D->lRelatorio->itemText(i);
      QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
    });
    // the free group's report is always there
    EXPECT_TRUE(oferecidos.contains(QStringLiteral("NF01 - Nota fiscal"))) << c.Nivel;
    EXPECT_EQ(oferecidos.contains(QStringLiteral("NF02 - Nota sem filtro")), c.Oferecido)
        << c.Supervisor << " " << c.Nivel;
  }
}

// The order rules, reprint questions and the kinds' printed flags, each case printed
// through the dialog: what the generator printed and the flags afterwards.
TEST_P(ImpDoc, ReprintAndOrderRules)
{
  // The order rules apply while this parameter is on, and the second refusal text quotes it by
  // name. It stands in TTMVEXT, not in TTMV with the other print settings.
  ExecV(QStringLiteral("UPDATE TTMVEXT SET BLOQUEARIMPDOCFORAORDEM = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"),
        {});
  ExecV(QStringLiteral("UPDATE TTMV SET IDRELATDUP = 30, CODCOLRELDUP = 0 WHERE CODCOLIGADA = 1 AND CODTMV = "
                       "'2.2.01'"),
        {});
  LimpaCachesDoModulo();
  const QString foraOrdem = QStringLiteral("Os movimentos selecionados para impressão estão fora de ordem.");
  const QString predecessor = QStringLiteral(
      "O documento está fora da ordem de impressão.\rPara ser impresso fora da ordem, deve ser desabilitado o "
      "parâmetro de impressão:\r\"Bloquear impressão de documentos fora da ordem\" para o tipo de movimento "
      "parametrizado.");
  const QString faturaImpressa =
      QStringLiteral("O relatório de fatura já foi impresso para este movimento.\rDeseja imprimir novamente?");
  // One printing attempt: the movements to create, those selected, and what is expected. An empty
  // Mensagem means no question may come up, and a null Campo means that no flag may change, either
  // because the print was refused or because the kind has no flag.
  struct TCaso {
    const char* Nome;
    // movements: id, number, series, printed flags "MOVIMPRESSO,FATIMPRESSA"
    QList<std::tuple<int, const char*, const char*, int, int>> Movs;
    QList<int> Selecao;
    const char* Tipo;
    QString Mensagem;  // the refusal or question shown, empty when none
    int Resposta;  // the answer to it
    bool Imprime;
    const char* Campo;  // the flag expected set on every selected movement after the print
  };
  // Numbers 120, 121, 123 leave a gap in the selection itself, which is refused; 124 alone is
  // refused while 123 of its series is unprinted. With 123 in series B the sale 124 of series A is
  // free, so the rule works within one series. The series with an apostrophe checks that the
  // search for the predecessor copes with a quote in its value. A note already printed goes again
  // without asking, while an invoice asks first.
  const TCaso casos[] = {
      {"fora de ordem",
       {{1, "000120", "A", 0, 0}, {2, "000121", "A", 0, 0}, {3, "000123", "A", 0, 0}},
       {1, 2, 3},
       "Movimento",
       foraOrdem,
       mrOk,
       false,
       nullptr},
      {"predecessor não impresso",
       {{1, "000123", "A", 0, 0}, {2, "000124", "A", 0, 0}},
       {2},
       "Movimento",
       predecessor,
       mrOk,
       false,
       nullptr},
      {"predecessor de outra série",
       {{1, "000123", "B", 0, 0}, {2, "000124", "A", 0, 0}},
       {2},
       "Movimento",
       {},
       0,
       true,
       "MOVIMPRESSO"},
      {"série com apóstrofo",
       {{1, "000123", "A'", 1, 0}, {2, "000124", "A'", 0, 0}},
       {2},
       "Movimento",
       {},
       0,
       true,
       "MOVIMPRESSO"},
      {"já impresso, sem pergunta", {{2, "000124", "A", 1, 0}}, {2}, "Movimento", {}, 0, true, "MOVIMPRESSO"},
      {"fatura impressa, não reimprime", {{2, "000124", "A", 0, 1}}, {2}, "Fatura", faturaImpressa, mrNo, false, nullptr},
      {"fatura impressa, reimprime",
       {{2, "000124", "A", 0, 1}},
       {2},
       "Fatura",
       faturaImpressa,
       mrYes,
       true,
       "FATIMPRESSA"},
      {"duplicata", {{2, "000124", "A", 0, 0}}, {2}, "Duplicata", {}, 0, true, "DOCIMPRESSO"},
      {"genérico marca nada", {{2, "000124", "A", 0, 0}}, {2}, "Genérico", {}, 0, true, nullptr},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The cases reuse ids 1 to 3 and the same numbers; a movement left over would also count as a
    // predecessor for the order rule.
    Exec(QStringLiteral("DELETE FROM TMOV"));
    for (const auto& [id, numero, serie, mov, fat] : c.Movs) {
      Movimento(id, "2.2.01", 1, numero, 100, QStringLiteral("A"), QString::fromLatin1(serie));
      // The helper that creates movements takes no printed flags, so they are set afterwards.
      // DOCIMPRESSO always starts at 0, the value the comparison below assumes for it.
      ExecV(QStringLiteral("UPDATE TMOV SET MOVIMPRESSO = :1, FATIMPRESSA = :2, DOCIMPRESSO = 0 WHERE IDMOV = :3"),
            {mov, fat, id});
    }
    FGerador.Pedidos.clear();
    const QString tipo = QString::fromUtf8(c.Tipo);
    if (!c.Mensagem.isEmpty())
      Base->Answer(c.Resposta, c.Mensagem);
    Imprime(c.Selecao, [&](TfdImprimeDoc* D) {
      EscolheTipo(D, tipo);
      ASSERT_EQ(D->cmbTiposRel->currentText(), tipo);
      // "Genérico" has no default report, so one must be picked before there is anything to print.
      if (tipo == QStringLiteral("Genérico"))
        EscolheRelatorio(D, QStringLiteral("NF01 - Nota fiscal"));
      QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
      // A print that goes through closes the dialog with a result. After a refusal the dialog
      // stays open with mrNone and the step has to close it, or the call that opened it would not
      // return.
      if (D->ModalResult() == mrNone)
        QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(FGerador.Pedidos.size(), c.Imprime ? 1u : 0u);
    for (const auto& [id, numero, serie, mov, fat] : c.Movs) {
      const bool selecionado = c.Selecao.contains(id);
      for (const char* campo : {"MOVIMPRESSO", "FATIMPRESSA", "DOCIMPRESSO"}) {
        // The value the case gave the flag before the print. Together with marca below it yields
        // the expected value: 1 for the kind's column on a selected movement, otherwise the old
        // value. In "predecessor de outra série" movement 2 goes from 0 to 1 and movement 1, not
        // selected, must still be 0.
        const int antes = QLatin1String(campo) == QLatin1String("MOVIMPRESSO")   ? mov
                          : QLatin1String(campo) == QLatin1String("FATIMPRESSA") ? fat
                                                                                 : 0;
        const bool marca = selecionado && c.Campo && QLatin1String(campo) == QLatin1String(c.Campo);
        EXPECT_EQ(Flag(id, campo), marca ? 1 : antes) << id << campo;
      }
    }
  }
}

// The duplicate's rows carry the type's document type; a report without fields of TMOV is
// refused before anything is printed; a permanent filter asks, and Cancel prints nothing.
TEST_P(ImpDoc, FilterRowsRefusalsAndPermanentFilterQuestion)
{
  ExecV(QStringLiteral("UPDATE TTMV SET IDRELATDUP = 30, CODCOLRELDUP = 0 WHERE CODCOLIGADA = 1 AND CODTMV = "
                       "'2.2.01'"),
        {});
  LimpaCachesDoModulo();
  Movimento(7, "2.2.01", 1, "000007", 100);
  Imprime({7}, [](TfdImprimeDoc* D) {
    EscolheTipo(D, QStringLiteral("Duplicata"));
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
  });
  ASSERT_EQ(FGerador.Pedidos.size(), 1u);
  // The movement row carries the double brackets even when it is alone, so the document type
  // joined by "E" applies to the whole group of movements and not just to its last one. "DUP"
  // comes from the type's CODTDOLANDUP, and group 5 is that of the duplicate report's TMOV field.
  EXPECT_EQ(FGerador.Pedidos[0].Filtros, (QStringList{QStringLiteral("5;((;;TMOV.IDMOV;=;7;;;));E;"),
                                                      QStringLiteral("5;(;;FLAN.CODTDO;=;DUP;;;);E;")}));
  EXPECT_EQ(Flag(7, "DOCIMPRESSO"), 1);

  FGerador.Pedidos.clear();
  // NF02 has a single field, TITMMOV.IDMOV. A field of the item table does not count as one of
  // TMOV, even though it holds the movement's id.
  Base->Answer(mrOk, QStringLiteral("O relatório escolhido não possui campos da tabela de Movimentos, não podendo ser "
                                    "filtrado !"));
  bool arquivoLigado = true;
  Imprime({7}, [&](TfdImprimeDoc* D) {
    D->lRelatorio->setFocus();
    // One key moves from the default NF01 to NF02, the next entry in the list.
    QTest::keyClick(D->lRelatorio, Qt::Key_Down);
    EXPECT_EQ(D->lRelatorio->currentText(), QStringLiteral("NF02 - Nota sem filtro"));
    arquivoLigado = D->chkImprimePArq->isEnabled();
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
    EXPECT_EQ(D->ModalResult(), mrNone);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_FALSE(arquivoLigado);
  EXPECT_TRUE(FGerador.Pedidos.empty());
  EXPECT_EQ(Flag(7, "MOVIMPRESSO"), 0);

  // TEMPORARIO = 0 is what makes this stored filter permanent; it is the one filter that the
  // question counts. It is set after the earlier prints, as from here on every print of report 10
  // would ask.
  Exec(QStringLiteral("INSERT INTO RSELREL (CODCOLIGADA, IDRELATORIO, IDSEL, TEMPORARIO) VALUES (1, 10, 1, 0)"));
  Base->Answer(mrCancel, QStringLiteral("ATENÇÃO !!\rExiste(m) 1 filtro(s) permanente(s) no relatório "
                                        "selecionado.\rConfirma emissão do relatório ?"));
  Imprime({7}, [](TfdImprimeDoc* D) { QTest::mouseClick(D->btnImprimir, Qt::LeftButton); });
  EXPECT_TRUE(FGerador.Pedidos.empty());
  EXPECT_EQ(Flag(7, "MOVIMPRESSO"), 0);
}

// "Senha": a wrong password prints nothing, after the prompt's message; the right one
// prints and marks DOCIMPRESSO.
TEST_P(ImpDoc, PasswordKindAsksThePassword)
{
  Movimento(7, "2.2.01", 1, "000007", 100);
  // The wrong password goes first, while DOCIMPRESSO is still 0. In the other order the flag set
  // by the good print would hide whether the refused one had marked the movement.
  for (const char* senha : {"errada", "mestre"}) {
    FGerador.Pedidos.clear();
    const bool certa = QLatin1String(senha) == QLatin1String("mestre");
    if (!certa)
      Base->Answer(mrOk, QStringLiteral("Senha incorreta !"));
    When<TfdImprimeDoc>([](TfdImprimeDoc* D) {
      EscolheTipo(D, QStringLiteral("Senha"));
      // the kind has no default report: the only one is chosen
      D->lRelatorio->setFocus();
      // Nothing is chosen when the kind is picked, so one Down key selects the first entry.
      QTest::keyClick(D->lRelatorio, Qt::Key_Down);
      EXPECT_EQ(D->lRelatorio->currentText(), QStringLiteral("SEN01 - Senha"));
      QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
      if (D->ModalResult() == mrNone)
        QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
    });
    // The prompt opens inside the click on Imprimir of the step above, so both steps are
    // registered before the printing starts.
    When<TfDlgSenha>([senha](TfDlgSenha* S) {
      QTest::keyClicks(S->Edit1, QString::fromLatin1(senha));
      QTest::mouseClick(S->Button1, Qt::LeftButton);
    });
    // Here the printing function is called directly, with the selection it expects: movement ids
    // kept as text. The module service used by Imprime takes variants instead.
    TSelectionList s;
    s.AddSelecao(QStringLiteral("7"));
    RunGuarded([&] { ImprimeMovimentos(QStringLiteral("2.2.01"), nullptr, &s); });
    EXPECT_EQ(FGerador.Pedidos.size(), certa ? 1u : 0u) << senha;
    EXPECT_EQ(Flag(7, "DOCIMPRESSO"), certa ? 1 : 0) << senha;
  }
}

// A movement changed by another connection after the list read it: print refused with its
// message, nothing marked; the preview still runs.
TEST_P(ImpDoc, ChangedMovementRefusedToPrintButPreviewed)
{
  Movimento(101, "2.2.01", 1, "000101", 100);
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  // Written after the list has opened, so the list still holds 100 while the database holds 999.
  // Reading the list again at this point would remove the difference that the test needs.
  Exec(QStringLiteral("UPDATE TMOV SET VALORLIQUIDO = 999 WHERE IDMOV = 101"));
  Marca(v, {0});
  Base->Answer(mrOk, QStringLiteral("Não é permitido imprimir este movimento, pois seus dados não estão atualizados. "
                                    "\r\nAtualize os movimentos na visão!"));
  When<TfdImprimeDoc>([](TfdImprimeDoc* D) {
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
    EXPECT_EQ(D->ModalResult(), mrNone);
    // The refused print leaves the dialog open, so the preview can be tried in the same one.
    // Neither button closes it, hence the Cancel at the end.
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  QTest::mouseClick(v->btnImprimirDocs, Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(FGerador.Pedidos.size(), 1u);
  // The one request that got through is the preview; the refused print never reached the
  // generator.
  EXPECT_FALSE(FGerador.Pedidos[0].Imprimir);
  EXPECT_EQ(Flag(101, "MOVIMPRESSO"), 0);
}

// A type that prints its bank slip with the document: without the collection calculator
// the print is refused and nothing is marked.
TEST_P(ImpDoc, BankSlipTypeRefusedWithoutTheCollectionCalculator)
{
  // the program installs the calculator at start: taken away for this case
  UnregisterModuleService(ServicoCalculoCobrancaMovimento);
  // Services are registered for the whole program, so the calculator is put back on leaving the
  // test, or the later slip tests would be refused as well.
  const auto reinstala = qScopeGuard([] { RegistraCalculoCobrancaMovimento(); });
  // The slip setting is in TITMTMV, the item settings of the type, and not in TTMV where the kinds
  // and default reports are.
  Exec(QStringLiteral("UPDATE TITMTMV SET IMPRIMEBOLETO = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  Movimento(7, "2.2.01", 1, "000007", 100);
  Base->Answer(mrOk, QStringLiteral(
                         "O cálculo da cobrança bancária não está disponível nesta instalação. Impossível imprimir."));
  Imprime({7}, [](TfdImprimeDoc* D) {
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_TRUE(FGerador.Pedidos.empty());
  EXPECT_EQ(Flag(7, "MOVIMPRESSO"), 0);
}

// "Imprimir Documentos:" after a save: the note printed and marked; the invoice previewed
// marks nothing and, its report without fields of FLAN, goes with the TMOV row alone; a
// duplicate report without fields of FLAN is refused.
TEST_P(ImpDoc, DocumentDialogAfterSave)
{
  // Adds the duplicate as the dialog's third group; the fixture has set the note and the invoice
  // already. Its report 30 has a field of TMOV but none of FLAN, which leads to the refusal
  // expected below.
  ExecV(QStringLiteral("UPDATE TTMV SET IMPINSTDUP = '1', IDRELATDUP = 30, CODCOLRELDUP = 0 WHERE CODCOLIGADA = 1 AND "
                       "CODTMV = '2.2.01'"),
        {});
  LimpaCachesDoModulo();
  Movimento(7, "2.2.01", 1, "000007", 100);
  auto mov = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 7"), {});
  // Queued for the third group's print, the one step of this dialog that is expected to bring up a
  // message.
  Base->Answer(mrOk, QStringLiteral("O relatório escolhido não possui campos da tabela de Lançamento não podendo ser "
                                    "filtrado pelos mesmos."));
  QString titulo;
  QList<bool> escolha;
  When<TfdMovDoc>([&](TfdMovDoc* D) {
    titulo = D->windowTitle();
    for (const TfdMovDoc::TGrupoDoc& g : D->Grupos)
      escolha << g.Relatorio->isEnabled();
    // The groups stand in the order note, invoice, duplicate. All three are tried in one dialog,
    // so a refusal in the last must also leave what the first two did as it was.
    QTest::mouseClick(D->Grupos[0].Imprimir, Qt::LeftButton);
    QTest::mouseClick(D->Grupos[1].Visualizar, Qt::LeftButton);
    QTest::mouseClick(D->Grupos[2].Imprimir, Qt::LeftButton);
    QTest::mouseClick(D->btnFechar, Qt::LeftButton);
  });
  ImprimeDocumentosInstantaneos(mov.get(), CacheTMV()->GetTMV(QStringLiteral("2.2.01")));
  EXPECT_EQ(titulo, QStringLiteral("Imprimir Documentos: Mov. 000007 - Venda de Chapas"));
  // The report list is open for choice where the type's IMPINST setting is '1' and locked where it
  // is '2': note and duplicate have '1', the invoice '2'.
  EXPECT_EQ(escolha, (QList<bool>{true, false, true}));
  // Three buttons but two requests: the refused duplicate did not get as far as the generator.
  ASSERT_EQ(FGerador.Pedidos.size(), 2u);
  EXPECT_TRUE(FGerador.Pedidos[0].Imprimir);
  EXPECT_EQ(FGerador.Pedidos[0].Id, QStringLiteral("10"));
  // A single movement goes with simple brackets here; the list dialog would wrap it in a second
  // pair, as in the duplicate row for movement 7 of the filter test.
  EXPECT_EQ(FGerador.Pedidos[0].Filtros, QStringList{QStringLiteral("3;(;;TMOV.IDMOV;=;7;;;);E;")});
  EXPECT_FALSE(FGerador.Pedidos[1].Imprimir);
  EXPECT_EQ(FGerador.Pedidos[1].Id, QStringLiteral("20"));
  // The lack of FLAN fields costs the invoice its document-type row but does not stop it, unlike
  // the duplicate.
  EXPECT_EQ(FGerador.Pedidos[1].Filtros, QStringList{QStringLiteral("2;(;;TMOV.IDMOV;=;7;;;);E;")});
  EXPECT_EQ(Flag(7, "MOVIMPRESSO"), 1);
  EXPECT_EQ(Flag(7, "FATIMPRESSA"), 0);
  EXPECT_EQ(Flag(7, "DOCIMPRESSO"), 0);
}

// The program's own generator: two sales printed to a PDF hold both numbers and their
// items, and only then are they marked; a report it has no layout for is refused, nothing
// marked.
TEST_P(ImpDoc, NativeGeneratorWritesThePdfOfTheNotes)
{
  // Replaces the recorder for this test. TearDown restores the pointer saved before SetUp, so
  // nothing has to be put back here.
  Gerador = GeradorNativo();
  Exec(
      QStringLiteral("INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO, "
                     "TIPOSAIDA) VALUES (0, 50, 'T', 'QXNOTA', 'Nota do programa', 101, 0)"));
  Exec(
      QStringLiteral("INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (0, 50, 1, "
                     "1, 'TMOV.IDMOV')"));
  // Makes report 50 the note's default, so the dialog opens with it already chosen.
  Exec(QStringLiteral("UPDATE TTMV SET IDRELATMOV = 50 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  Exec(
      QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA) VALUES (1, 1, '01.001', 'Chapa "
                     "Branco Siena'), (1, 2, '01.002', 'Bloco Verde Ubatuba')"));
  Movimento(31, "2.2.01", 1, "004711", 100);
  Movimento(32, "2.2.01", 1, "004712", 100);
  Movimento(33, "2.2.01", 1, "004713", 100);
  // Movement 33 has the same product as 31 but is not printed in the first run. Its number, not
  // its item's name, is therefore what can show that a movement not selected slipped in.
  for (const auto& [id, prd] : {std::pair{31, 1}, std::pair{32, 2}, std::pair{33, 1}})
    ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE, PRECOUNITARIO, "
                         "VALORTOTALITEM) VALUES (1, :1, 1, :2, 3, 10, 30)"),
          {id, prd});
  QTemporaryDir dir;
  const QString nome = dir.filePath(QStringLiteral("notas.pdf"));
  // The generator writes the extension in capitals even when the name typed ends in ".pdf". On a
  // file system that tells case apart these are two names, so the test looks for this one.
  const QString pdf = dir.filePath(QStringLiteral("notas.PDF"));
  When<TfdImprimeDoc>([](TfdImprimeDoc* D) {
    EXPECT_TRUE(D->chkImprimePArq->isEnabled()) << D->lRelatorio->currentText().toStdString();
    D->chkImprimePArq->setFocus();
    QTest::keyClick(D->chkImprimePArq, Qt::Key_Space);
    EXPECT_TRUE(D->chkImprimePArq->isChecked());
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
  });
  // The printer setup opens during the click on Imprimir. Its file option is expected to be on
  // already, because the print-to-file box was ticked in the dialog; index 1 of the file types is
  // the one that yields the PDF.
  When<TQXSRPSetup>([nome](TQXSRPSetup* S) {
    EXPECT_TRUE(S->rbArquivo->isChecked());
    S->rbArquivo->setChecked(true);
    S->edtArquivo->setText(nome);
    S->cbTipoArquivo->setCurrentIndex(1);
    QTest::mouseClick(S->btnOK, Qt::LeftButton);
  });
  RunGuarded([] {
    CallModuleService(QStringLiteral("ImprimeMovimentos"), {QStringLiteral("2.2.01"), QVariantList{31, 32}});
  });
  ASSERT_TRUE(QFileInfo::exists(pdf));
  QProcess texto;
  // The external program pdftotext must be installed; "-" sends the text to standard output. If it
  // cannot be started waitForFinished returns false and the test fails, it is not skipped.
  texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString conteudo = QString::fromUtf8(texto.readAllStandardOutput());
  for (const char* t : {"004711", "004712", "Chapa Branco Siena", "Bloco Verde Ubatuba"})
    EXPECT_TRUE(conteudo.contains(QString::fromUtf8(t))) << t << conteudo.toStdString();
  EXPECT_FALSE(conteudo.contains(QStringLiteral("004713")));
  EXPECT_EQ(Flag(31, "MOVIMPRESSO"), 1);
  EXPECT_EQ(Flag(32, "MOVIMPRESSO"), 1);
  // Also the starting point for the refusal below, which uses this still unprinted movement.
  EXPECT_EQ(Flag(33, "MOVIMPRESSO"), 0);

  // a report without a layout of the generator
  Base->Answer(mrOk, QStringLiteral("O relatório 10 não está disponível no gerador de relatórios."));
  // NF01 passes the dialog's own checks, having a field of TMOV, so it is the generator that
  // refuses it. The step cancels the dialog afterwards, as it is still open.
  Imprime({33}, [](TfdImprimeDoc* D) {
    EscolheRelatorio(D, QStringLiteral("NF01 - Nota fiscal"));
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(Flag(33, "MOVIMPRESSO"), 0);
}

// Filter rows the generator refuses: each names the row; a sound list becomes its bound
// condition.
TEST_P(ImpDoc, NativeGeneratorFilterRows)
{
  // The filter's columns are checked against the report's fields, so report 50 must have
  // TMOV.IDMOV registered for the sound rows to pass.
  Exec(
      QStringLiteral("INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (0, 50, 1, "
                     "1, 'TMOV.IDMOV')"));
  // The first row's "E" has nothing before it and drops out, and the second row's "OU" becomes OR.
  // The values do not appear in the condition but as :F1 and :F2, so the quote and the OR inside
  // the second value are compared as text and do not become SQL.
  const TFiltroGerador f = MontaFiltroGerador(0, 50,
                                              {QStringLiteral("1;((;;TMOV.IDMOV;=;7;;;);E;"),
                                               QStringLiteral("1;(;;TMOV.IDMOV;=;8' OR 1=1;;;));OU;")});
  EXPECT_EQ(f.Condicao, QStringLiteral("((TMOV.IDMOV = :F1) OR (TMOV.IDMOV = :F2))"));
  EXPECT_EQ(f.Valores, (QVariantList{QStringLiteral("7"), QStringLiteral("8' OR 1=1")}));
  // Each row differs in one point from the sound "1;(;;TMOV.IDMOV;=;7;;;);E;", so a row that is
  // accepted points straight to the check that is missing.
  const char* ruins[] = {
      "1;(;;TMOV.NUMEROMOV;=;7;;;);E;",  // not a field of the report
      "1;(;;TMOV.IDMOV OR 1=1;=;7;;;);E;",  // not a column
      "1;(;;TMOV.IDMOV;<>;7;;;);E;",  // another operator
      "1;(;;TMOV.IDMOV;=;7;;;;E;",  // bracket left open
      "1;(;;TMOV.IDMOV;=;7;;;);ENTAO;",  // another connector
      "1;(;;TMOV.IDMOV;=;7;;;);E",  // nine fields
      "x;(;;TMOV.IDMOV;=;7;;;);E;",  // no group
      "1;(a;;TMOV.IDMOV;=;7;;;);E;",  // no bracket
  };
  for (const char* r : ruins) {
    const QString linha = QString::fromLatin1(r);
    try {
      MontaFiltroGerador(0, 50, {linha});
      ADD_FAILURE() << r;
    } catch (const Exception& e) {
      // Just the fixed beginning is compared, since the rest of the message depends on the row.
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Filtro inválido para o relatório: "))) << r;
    }
  }
}

// Renumbering at print, a type renumbering to a chosen series: the group offered, the
// series picked by keyboard suggesting the counter's next number; printed as suggested,
// the marked movements take numbers from the counter in selection order, with the date
// typed, and the entry of the first follows; a number typed instead gives running numbers
// and leaves the counter alone.
class ImpDocRenumera : public ImpDoc {
protected:
  void SetUp() override
  {
    // The base prepares type 2.2.01 for invoicing; the updates below then set FATURA to 0, so
    // renumbering involves no financial entries unless a test turns them on.
    ImpDoc::SetUp();
    for (const char* s : {
             "UPDATE TTMV SET RENUMERARIMPRESSAO = 1, MASCARANUMEROMOV = '000000', FATURA = 0 WHERE CODCOLIGADA = 1 "
             "AND CODTMV = '2.2.01'",
             "INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)",
             "INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'B', 0)",
             // renumbering changes the movement: the user needs that right too
             "UPDATE TUSRTMV SET ALTERAR = 1 WHERE CODCOLIGADA = 1",
         })
      Exec(QString::fromUtf8(s));
    // The counters hold the last number given, not the next: series B at 41 offers 42. Their key
    // must be built with ChaveContador and put in capitals, the same form in which Contador looks
    // it up.
    for (const auto& [serie, valor] : {std::pair{"A", 200}, {"B", 41}})
      ExecV(QStringLiteral(
                "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', :1, :2)"),
            {ChaveContador(QString::fromLatin1(serie), 0).toUpper(), valor});
    LimpaCachesDoModulo();
    Movimento(101, "2.2.01", 1, "000101", 100);
    Movimento(102, "2.2.01", 1, "000102", 100);
  }
  // A snapshot of all movements in id order, for example "101:B/000042@20/06" for id, series,
  // number and issue date. Comparing one text before and after shows at once whether anything in
  // these columns changed on any movement.
  QString Numeros()
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT IDMOV, SERIE, NUMEROMOV, DATAEMISSAO FROM TMOV ORDER BY IDMOV")))
      r << QStringLiteral("%1:%2/%3@%4")
               .arg(l[0].toInt())
               .arg(l[1].toString(), l[2].toString(), l[3].toDateTime().date().toString(QStringLiteral("dd/MM")));
    return r.join(u' ');
  }
  // Reads the counter of series B alone, the series that takes its numbers from the counter in
  // these tests.
  qlonglong Contador()
  {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODAUTOINC = :1"),
                          {ChaveContador(QStringLiteral("B"), 0).toUpper()}, -1)
        .toLongLong();
  }
  // The series typed into its list, which jumps to it.
  static void EscolheSerie(TfdImprimeDoc* D, const QString& Serie)
  {
    D->dblkCmbSerie->setFocus();
    QTest::keyClicks(D->dblkCmbSerie, Serie);
    EXPECT_EQ(D->dblkCmbSerie->currentText(), Serie);
  }
  static void Data(TfdImprimeDoc* D, const char* Texto)
  {
    D->dbedtdtDataEmissao->setFocus();
    // The day must be the active section before typing. The edit moves on when a section is full,
    // so "20062024" fills day 20, month 06 and year 2024 in turn.
    D->dbedtdtDataEmissao->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(D->dbedtdtDataEmissao, QString::fromLatin1(Texto));
  }
};

TEST_P(ImpDocRenumera, MarkedSalesTakeTheChosenSeriesNumbers)
{
  // The financial part is installed globally and is what lets the entry follow its movement. The
  // guard takes it out again, as the other tests run without it.
  RegistraFinanceiroMovimento();
  const auto restaura = qScopeGuard([] { InstalaFinanceiro(nullptr); });
  // Entry 900 belongs to movement 101, the first of the selection, and starts with that sale's old
  // number and series, so both must change along with it.
  ExecV(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, PAGREC, STATUSLAN, NFOUDUP, NUMERODOCUMENTO, "
                       "SERIEDOCUMENTO, VALORORIGINAL, CODFILIAL, DATAEMISSAO, DATAVENCIMENTO) VALUES (1, 900, 101, "
                       "1, 0, 1, '000101', 'A', 100, 1, :1, :2)"),
        {QDateTime(QDate(2024, 6, 10), QTime(0, 0)), QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
  bool grupoVisivel = false, serieVisivel = false, habilitadoAntes = true;
  QString sugerido;
  Imprime({101, 102}, [&](TfdImprimeDoc* D) {
    grupoVisivel = D->grpbxRenumerar->isVisible();
    serieVisivel = D->dblkCmbSerie->isVisible();
    habilitadoAntes = D->edtNumero->isEnabled();
    // The number can be edited once this box is ticked; habilitadoAntes is read before the click
    // to show that it starts disabled.
    QTest::mouseClick(D->chkbxRenumerar, Qt::LeftButton);
    EscolheSerie(D, QStringLiteral("B"));
    // Read as soon as the series is picked and before anything is typed, so it is the dialog's own
    // suggestion: counter 41 plus one, padded by the mask to 000042.
    sugerido = D->edtNumero->text();
    Data(D, "20062024");
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
  });
  EXPECT_TRUE(grupoVisivel);
  EXPECT_TRUE(serieVisivel);
  EXPECT_FALSE(habilitadoAntes);
  // suggested without taking: the counter moves only with the print
  EXPECT_EQ(sugerido, QStringLiteral("000042"));
  EXPECT_EQ(Numeros(), QStringLiteral("101:B/000042@20/06 102:B/000043@20/06"));
  // Two numbers were taken, 42 for movement 101 and 43 for 102, and the counter rests on the last
  // one given.
  EXPECT_EQ(Contador(), 43);
  EXPECT_EQ(Flag(101, "MOVIMPRESSO"), 1);
  // Both movements go out in one request, not one per movement.
  ASSERT_EQ(FGerador.Pedidos.size(), 1u);
  const QVariantList lan =
      qxtest::SelectAll(*Db, QStringLiteral("SELECT NUMERODOCUMENTO, SERIEDOCUMENTO FROM FLAN WHERE IDLAN = 900"))
          .value(0);
  ASSERT_EQ(lan.size(), 2);
  // Only the beginning is compared, so the number may be followed by a suffix of the entry.
  EXPECT_TRUE(lan[0].toString().startsWith(QStringLiteral("000042"))) << lan[0].toString().toStdString();
  EXPECT_EQ(lan[1].toString(), QStringLiteral("B"));

  // "Renumerar" with a number typed: running numbers, the counter untouched, nothing printed
  // (the movements were printed: changing them needs that right too)
  Exec("UPDATE TUSRTMV SET ALTERARDEPOISIMP = 1 WHERE CODCOLIGADA = 1");
  LimpaCachesDoModulo();
  FGerador.Pedidos.clear();
  Imprime({101, 102}, [&](TfdImprimeDoc* D) {
    QTest::mouseClick(D->chkbxRenumerar, Qt::LeftButton);
    EscolheSerie(D, QStringLiteral("A"));
    D->edtNumero->setFocus();
    D->edtNumero->selectAll();
    QTest::keyClicks(D->edtNumero, QStringLiteral("300"));
    // Renumbers without printing. The Cancel that follows just closes the dialog: the new numbers
    // 300 and 301 are expected to stay.
    QTest::mouseClick(D->btnRenumerar, Qt::LeftButton);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_TRUE(FGerador.Pedidos.empty());
  // a new dialog offers today's date
  EXPECT_EQ(Numeros(), QStringLiteral("101:A/000300@%1 102:A/000301@%1")
                           .arg(QDate::currentDate().toString(QStringLiteral("dd/MM"))));
  EXPECT_EQ(Contador(), 43);
}

// What renumbering refuses, each with its message and every movement as it was: no
// series chosen; within the current series with two marked movements; a number another
// movement of the series holds; entries the financial check refuses (rolled back whole).
TEST_P(ImpDocRenumera, RefusalsLeaveTheMovementsAsTheyWere)
{
  // Holds number 500 in series B, so that typing "500" for movement 101 in that series runs into
  // it.
  Movimento(103, "2.2.01", 1, "000500", 100, QStringLiteral("A"), QStringLiteral("B"));
  const QString antes = Numeros();
  const struct {
    const char* Caso;
    int Modo;
    QList<int> Ids;
    const char* Serie;
    const char* Numero;
    bool Financeiro;
    QString Mensagem;
    // Defaults to 1 so that the cases may leave it out; the last one alone gives 0 and takes away
    // the right to alter.
    int Alterar = 1;
  } casos[] = {
      {"sem série",
       1,
       {101},
       "",
       "7",
       false,
       QStringLiteral("Para renumerar os movimentos é necessário fornecer a série, o número inicial e a data de "
                      "emissão desejados.")},
      {"série atual de dois",
       2,
       {101, 102},
       "",
       "7",
       false,
       QStringLiteral("Série atual inválida. Impossível renumerar os movimentos.")},
      {"número usado",
       1,
       {101},
       "B",
       "500",
       false,
       QStringLiteral("O número do movimento fornecido já foi utilizado. Impossível renumerar.")},
      {"financeiro recusa",
       1,
       {101},
       "B",
       "7",
       true,
       QStringLiteral("Tipo de documento gerado inválido\n\r para renumeração de lançamentos no Financeiro")},
      {"sem direito de alterar",
       1,
       {101},
       "B",
       "7",
       false,
       QStringLiteral("Usuário não possui permissão para alterar movimentos do tipo 2.2.01."),
       0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    // RENUMERARIMPRESSAO is 1 for a series chosen in the dialog and 2 for keeping the current one.
    // With FATURA = 1 the document type 'X' is what the financial check rejects; with 0 it has no
    // effect.
    ExecV(QStringLiteral("UPDATE TTMV SET RENUMERARIMPRESSAO = :1, FATURA = :2, TIPODOCGERADO = 'X' WHERE "
                         "CODCOLIGADA = 1 AND CODTMV = '2.2.01'"),
          {c.Modo, c.Financeiro ? 1 : 0});
    ExecV(QStringLiteral("UPDATE TUSRTMV SET ALTERAR = :1 WHERE CODCOLIGADA = 1"), {c.Alterar});
    LimpaCachesDoModulo();
    // Installed for the one case that needs its refusal and removed after every round, so no other
    // case meets the financial check.
    if (c.Financeiro)
      RegistraFinanceiroMovimento();
    FGerador.Pedidos.clear();
    Base->Answer(mrOk, c.Mensagem);
    bool serieVisivel = true;
    Imprime(c.Ids, [&](TfdImprimeDoc* D) {
      // isVisibleTo asks whether the control would show inside the dialog, so the answer does not
      // depend on the dialog's own state. The series list belongs to mode 1; in mode 2 there is no
      // series to choose.
      serieVisivel = D->dblkCmbSerie->isVisibleTo(D);
      QTest::mouseClick(D->chkbxRenumerar, Qt::LeftButton);
      if (*c.Serie)
        EscolheSerie(D, QString::fromLatin1(c.Serie));
      D->edtNumero->setFocus();
      D->edtNumero->selectAll();
      // The number is typed in every case, even where another input is missing, so the refusal
      // comes from the point under test and not from an empty number.
      QTest::keyClicks(D->edtNumero, QString::fromLatin1(c.Numero));
      QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
      EXPECT_EQ(D->ModalResult(), mrNone);
      QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
    });
    InstalaFinanceiro(nullptr);
    EXPECT_EQ(serieVisivel, c.Modo == 1);
    EXPECT_TRUE(FGerador.Pedidos.empty());
    // The snapshot covers series, number and date of all three movements. In the financial case
    // the refusal comes from the entries, so equality here shows that the movement's new number
    // was undone as well.
    EXPECT_EQ(Numeros(), antes);
    // A refused renumbering must not use up numbers: the counter of B stays at its starting value.
    EXPECT_EQ(Contador(), 41);
    EXPECT_EQ(Flag(101, "MOVIMPRESSO"), 0);
    EXPECT_EQ(Flag(102, "MOVIMPRESSO"), 0);
  }
}

// A type that does not renumber shows no renumbering group.
TEST_P(ImpDocRenumera, TypeWithoutRenumberingHidesTheGroup)
{
  Exec("UPDATE TTMV SET RENUMERARIMPRESSAO = 0 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  LimpaCachesDoModulo();
  bool visivel = true;
  Imprime({101}, [&](TfdImprimeDoc* D) {
    visivel = D->grpbxRenumerar->isVisibleTo(D);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_FALSE(visivel);
}

// The print plug-in events: "ccOnBeforePrintMovimento" told of each preview and print of
// the dialog (type, selection, print or preview, report) and of the document dialog's
// buttons (its one movement); a command that raises refuses the print, nothing marked;
// "ccOnPrintMovimento" handled by a plug-in prints nothing here.
QString Ids(const TSelectionList* S)
{
  // Keeps the selection's order, so the texts compared below check the order of the movements as
  // well as which ones they are.
  QStringList r;
  for (int i = 0; i < S->Count(); ++i)
    r << S->Strings(i);
  return r.join(u',');
}

TEST_P(ImpDoc, PrintPluginEvents)
{
  Movimento(101, "2.2.01", 1, "000101", 100);
  Movimento(102, "2.2.01", 1, "000102", 100);
  QStringList antes;
  // The command reads this by reference, so setting it later turns the same registered command
  // from a listener into one that refuses.
  bool recusa = false;
  // Commands added while LoadingOwner is set belong to that owner, which lets RemoveOwner(this)
  // take them all out at the end. It is cleared right after adding so that commands of others are
  // not counted as this test's.
  QXSPlugin()->Commands()->LoadingOwner = this;
  QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), QStringLiteral("ccOnBeforePrintMovimento"), 0, 0,
                               [&](QObject* P) {
                                 auto* plg = qobject_cast<TPlgListaMovimento*>(P);
                                 ASSERT_TRUE(plg && plg->Selecao);
                                 QString texto = plg->CodTmv + u':' + Ids(plg->Selecao);
                                 // The two callers pass different objects. The print dialog's also
                                 // tells print or preview and the report, giving "2.2.01:101,102
                                 // imprime 10"; the document dialog's is just a list of movements,
                                 // so this cast yields null and the text stops at "2.2.01:102".
                                 if (auto* b = qobject_cast<TPlgBeforePrintMovimento*>(P))
                                   texto += (b->Imprime ? QStringLiteral(" imprime ") : QStringLiteral(" visualiza ")) +
                                            b->IdRelatorio.toString();
                                 // Noted before the refusal is raised, so a refused attempt is
                                 // recorded too.
                                 antes << texto;
                                 if (recusa)
                                   throw Exception(QStringLiteral("Impressão recusada pelo processo."));
                               });
  QXSPlugin()->Commands()->LoadingOwner = nullptr;
  // The command refers to local variables of this test, so it must be gone before the program's
  // shared command list is used by another one.
  const auto remove = qScopeGuard([this] { QXSPlugin()->Commands()->RemoveOwner(this); });
  Imprime({101, 102}, [](TfdImprimeDoc* D) {
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
  });
  EXPECT_EQ(antes,
            (QStringList{QStringLiteral("2.2.01:101,102 visualiza 10"), QStringLiteral("2.2.01:101,102 imprime 10")}));
  EXPECT_EQ(FGerador.Pedidos.size(), 2u);
  EXPECT_EQ(Flag(101, "MOVIMPRESSO"), 1);

  // the document dialog after a save tells its one movement
  antes.clear();
  auto mov = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 102"), {});
  When<TfdMovDoc>([](TfdMovDoc* D) {
    QTest::mouseClick(D->Grupos[0].Visualizar, Qt::LeftButton);
    QTest::mouseClick(D->btnFechar, Qt::LeftButton);
  });
  ImprimeDocumentosInstantaneos(mov.get(), CacheTMV()->GetTMV(QStringLiteral("2.2.01")));
  EXPECT_EQ(antes, QStringList{QStringLiteral("2.2.01:102")});

  // a refusal of the command: the dialog stays, nothing printed or marked
  recusa = true;
  FGerador.Pedidos.clear();
  Movimento(103, "2.2.01", 1, "000103", 100);
  Base->Answer(mrOk, QStringLiteral("Impressão recusada pelo processo."));
  Imprime({103}, [](TfdImprimeDoc* D) {
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
    // The exception raised in the command turns into a message, and the dialog stays open as for
    // its other refusals.
    EXPECT_EQ(D->ModalResult(), mrNone);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_TRUE(FGerador.Pedidos.empty());
  EXPECT_EQ(Flag(103, "MOVIMPRESSO"), 0);

  // a plug-in printing the movements itself: no dialog here
  QStringList proprios;
  QXSPlugin()->Commands()->LoadingOwner = this;
  QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), QStringLiteral("ccOnPrintMovimento"), 0, 0, [&](QObject* P) {
    auto* plg = qobject_cast<TPlgListaMovimento*>(P);
    proprios << plg->CodTmv + u':' + Ids(plg->Selecao);
  });
  QXSPlugin()->Commands()->LoadingOwner = nullptr;
  // No step for the dialog is registered this time: with a command on "ccOnPrintMovimento" the
  // service hands over the selection and opens nothing.
  RunGuarded([&] {
    CallModuleService(QStringLiteral("ImprimeMovimentos"), {QStringLiteral("2.2.01"), QVariantList{103}});
  });
  EXPECT_EQ(proprios, QStringList{QStringLiteral("2.2.01:103")});
  EXPECT_TRUE(FGerador.Pedidos.empty());
}

// Bank slips printed from the sales list: a type that bills and prints its slip, two sales
// with three receivables on the cash account of bank 001 (agreement 1234567, wallet 18,
// 17-digit our-numbers), two remittances of the bank; the slip report is the duplicate
// kind's, drawn by the program's own generator.
class ImpDocBoleto : public ImpDoc {
protected:
  void SetUp() override
  {
    // Builds on the reports and rights of the base; the inserts then add the slip report, and the
    // update makes it the duplicate's default in place of the fixture's.
    ImpDoc::SetUp();
    for (const char* s : {
             "UPDATE TITMTMV SET IMPRIMEBOLETO = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Marmoraria Central', 'Central', 1, 1)",
             "INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO, TIPOSAIDA) "
             "VALUES (0, 60, 'T', 'QXBOLETO', 'Boleto bancário', 103, 0)",
             "INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (0, 60, 1, 1, "
             "'TMOV.IDMOV')",
             "INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO) VALUES (0, 60, 2, 1, "
             "'FLAN.CODTDO')",
             "UPDATE TTMV SET IMPINSTDUP = '1', IDRELATDUP = 60, CODCOLRELDUP = 0 WHERE CODCOLIGADA = 1 AND CODTMV "
             "= '2.2.01'",
             "INSERT INTO GBANCO (NUMBANCO, NOME, NUMEROOFICIAL) VALUES ('001', 'Banco do Brasil', '001')",
             "INSERT INTO GAGENCIA (NUMBANCO, NUMAGENCIA, NOME, DIGAG) VALUES ('001', '1234', 'Centro', '5')",
             "INSERT INTO FCONTA (CODCOLIGADA, NUMBANCO, NUMAGENCIA, NROCONTA, DIGCONTA, CONVENIO, CARTEIRA, TIPOCOB, "
             "TIPOCARTEIRA, CODCEDENTE) VALUES (1, '001', '1234', '56789', '0', '1234567', '18', 1, 1, '7654321')",
             "INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA, SALDOINSTANTANEO, SALDONAOCOMPENSADO, "
             "NUMBANCO, NUMAGENCIA, NROCONTA, CODCOLCONTA) VALUES (1, 'CX1', 'Banco do Brasil', 1, 0, 0, '001', "
             "'1234', '56789', 1)",
             "INSERT INTO FBANCOLAYOUTS (NUMBANCO, VALORCODBARRAS, CODBARRATAMNOSSONUMERO) VALUES ('001', 1, 17)",
             "INSERT INTO FREMCOB (CODCOLIGADA, IDREMCOB, CODBANCO, AGENCIA, CEDENTE, CONVENIO, SEQNOSSONUMERO) "
             "VALUES (1, 1, '001', '1234', '7654321', '1234567', 100)",
             "INSERT INTO FREMCOB (CODCOLIGADA, IDREMCOB, CODBANCO, AGENCIA, CEDENTE, CONVENIO, SEQNOSSONUMERO) "
             "VALUES (1, 2, '001', '4321', '7654321', '1234567', 300)",
         })
      Exec(QString::fromUtf8(s));
    LimpaCachesDoModulo();
    // The sales' values match their receivables: 300 is 150 + 150 for sale 41, and 200 is the
    // single one of sale 42.
    Movimento(41, "2.2.01", 1, "000041", 300);
    Movimento(42, "2.2.01", 1, "000042", 200);
    // IDLAN, IDMOV, value, due date
    const struct {
      int IdLan, IdMov;
      double Valor;
      QDate Vencimento;
    } lans[] = {{4101, 41, 150, QDate(2027, 1, 1)},
                {4102, 41, 150, QDate(2027, 2, 1)},
                {4201, 42, 200, QDate(2027, 1, 1)}};
    // The entries are inserted without CNABNOSSONUMERO, CODIGOBARRA or IPTE, so whatever these
    // hold later was written by the slip printing. The id of the entry also makes its document
    // number, such as DUP-4101.
    for (const auto& l : lans)
      ExecV(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, PAGREC, STATUSLAN, NFOUDUP, CODTDO, "
                           "NUMERODOCUMENTO, VALORORIGINAL, CODFILIAL, CODCOLCFO, CODCFO, DATAEMISSAO, DATAVENCIMENTO, "
                           "CNABBANCO, CNABCARTEIRA, CONVENIO, CODCOLCXA, CODCXA) VALUES (1, :1, :2, 1, 0, 0, 'DUP', "
                           ":3, :4, 1, 1, 'C001', :5, :6, '001', 18, '1234567', 1, 'CX1')"),
            {l.IdLan, l.IdMov, QStringLiteral("DUP-%1").arg(l.IdLan), l.Valor,
             QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(l.Vencimento, QTime(0, 0))});
  }
  QString Lan(int IdLan, const char* Campo)
  {
    return ExecSQLValorDB(
               Db, QStringLiteral("SELECT %1 FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1").arg(QLatin1String(Campo)),
               {IdLan}, QString())
        .toString();
  }
  qlonglong Sequencia(int IdRemCob)
  {
    return ExecSQLValorDB(Db,
                          QStringLiteral("SELECT SEQNOSSONUMERO FROM FREMCOB WHERE CODCOLIGADA = 1 AND IDREMCOB = :1"),
                          {IdRemCob}, -1)
        .toLongLong();
  }
  // The list of sales opened from its menu, both sales marked, "Imprimir Documentos" pressed
  // and the duplicate kind with the slip report printed; the remittance dialog is answered
  // by Remessa, the printer setup (a PDF written to Pdf) by its own step.
  void ImprimeBoletos(std::function<void(TfdInformaRemCob*)> Remessa, const QString& Pdf)
  {
    TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    Marca(v, {Linha(v, "000041"), Linha(v, "000042")});
    // An empty path means that the caller cancels the remittance dialog. The print then ends in a
    // refusal, so the step must close the dialog itself, and no step is registered for a printer
    // setup that would not open.
    const bool cancela = Pdf.isEmpty();
    When<TfdImprimeDoc>([cancela](TfdImprimeDoc* D) {
      EscolheTipo(D, QStringLiteral("Duplicata"));
      EscolheRelatorio(D, QStringLiteral("QXBOLETO - Boleto bancário"));
      D->chkImprimePArq->setFocus();
      QTest::keyClick(D->chkImprimePArq, Qt::Key_Space);
      QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
      if (cancela) {
        EXPECT_EQ(D->ModalResult(), mrNone);
        QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
      }
    });
    // The three dialogs open one inside the other during a single press of the button, so all
    // their steps are registered before it.
    When<TfdInformaRemCob>(std::move(Remessa));
    if (!cancela)
      When<TQXSRPSetup>([Pdf](TQXSRPSetup* S) {
        S->rbArquivo->setChecked(true);
        S->edtArquivo->setText(Pdf);
        S->cbTipoArquivo->setCurrentIndex(1);
        QTest::mouseClick(S->btnOK, Qt::LeftButton);
      });
    QTest::mouseClick(v->btnImprimirDocs, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
};

// Cancel in "Remessa de Cobrança e Nosso Número" prints and numbers nothing; then the second
// remittance chosen, 500 typed and "Não exibir esta janela novamente" ticked: one dialog for
// both sales, the three receivables numbered 500 to 502 from it, their bar codes and lines
// stored, the slips written to the PDF with them, and the sales marked printed.
TEST_P(ImpDocBoleto, SalesSlipsNumberedFromTheChosenRemittanceAndPrinted)
{
  Gerador = GeradorNativo();
  // Everything the numbering can write: number, bar code and line of each entry, and the sequence
  // of both remittances. One text compared before and after shows that Cancel wrote nothing.
  const auto foto = [this] {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db,
                           QStringLiteral("SELECT IDLAN, CNABNOSSONUMERO, CODIGOBARRA, IPTE FROM FLAN ORDER BY IDLAN")))
      r << QStringLiteral("%1:%2:%3:%4").arg(l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString());
    return r.join(u' ') + QStringLiteral(" seq %1/%2").arg(Sequencia(1)).arg(Sequencia(2));
  };
  const QString antes = foto();
  Base->Answer(mrOk, QStringLiteral("Remessa de cobrança não informado."));
  ImprimeBoletos(
      [](TfdInformaRemCob* R) {
        R->lkpRemessa->setFocus();
        // A remittance is selected before cancelling, so the refusal comes from the Cancel and not
        // from an empty choice.
        QTest::keyClick(R->lkpRemessa, Qt::Key_Down);
        QTest::mouseClick(R->btnCancelar, Qt::LeftButton);
      },
      QString());
  EXPECT_EQ(foto(), antes);
  EXPECT_EQ(Flag(41, "DOCIMPRESSO"), 0);

  QTemporaryDir dir;
  const QString nome = dir.filePath(QStringLiteral("boletos.pdf"));
  QStringList remessas;
  ImprimeBoletos(
      [&remessas](TfdInformaRemCob* R) {
        for (int i = 0; i < R->lkpRemessa->count(); ++i)
          remessas << R->lkpRemessa->itemText(i);
        R->lkpRemessa->setFocus();
        QTest::keyClick(R->lkpRemessa, Qt::Key_Down);
        // From no selection, the first key reaches remittance 1 and the second key remittance 2,
        // the one the numbers must come from.
        QTest::keyClick(R->lkpRemessa, Qt::Key_Down);
        R->chkInformarNossoNumero->setFocus();
        QTest::keyClick(R->chkInformarNossoNumero, Qt::Key_Space);
        R->edtNossoNumero->setFocus();
        // Well above the stored sequence of 300, so the results show that the number typed was
        // used and not the remittance's own.
        QTest::keyClicks(R->edtNossoNumero, QStringLiteral("500"));
        R->chkNaoExibir->setFocus();
        // With this ticked the second sale must not ask again. One step is registered for this
        // dialog, which fits one dialog for both sales.
        QTest::keyClick(R->chkNaoExibir, Qt::Key_Space);
        QTest::mouseClick(R->btnOK, Qt::LeftButton);
      },
      nome);
  EXPECT_EQ(remessas, (QStringList{QStringLiteral("1234-7654321"), QStringLiteral("4321-7654321")}));
  // the second remittance numbered all three; the first kept its sequence
  EXPECT_EQ(Sequencia(1), 100);
  // Three slips took 500, 501 and 502. Unlike the movement counters, which hold the last number
  // given, this sequence ends on the next one to give.
  EXPECT_EQ(Sequencia(2), 503);
  // The 17 digits are the agreement 1234567 and the sequence in ten digits. The due-date factor
  // counts days and restarted at 1000 on 22 February 2025: 1 January 2027 is 678 days later, hence
  // 1678, and 1 February 31 more, 1709. The value follows in ten digits, 150.00 as 0000015000.
  const struct {
    int IdLan;
    const char* NossoNumero;
    const char* FatorValor;  // due-date factor and value in cents
  } casos[] = {{4101, "12345670000000500", "16780000015000"},
               {4102, "12345670000000501", "17090000015000"},
               {4201, "12345670000000502", "16780000020000"}};
  QStringList esperados;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdLan);
    const QString codigo = Lan(c.IdLan, "CODIGOBARRA");
    const QString linha = Lan(c.IdLan, "IPTE");
    EXPECT_EQ(Lan(c.IdLan, "CNABNOSSONUMERO"), QString::fromLatin1(c.NossoNumero));
    ASSERT_EQ(codigo.size(), 44);
    // Bank 001 and currency 9. The digit after them is the check digit, skipped by the comparisons
    // here, which go on at position 5.
    EXPECT_EQ(codigo.left(4), QStringLiteral("0019"));
    EXPECT_EQ(codigo.mid(5, 14), QString::fromLatin1(c.FatorValor));
    // The last 25 digits: six zeros, the 17-digit number and wallet 18. With 4 + 1 + 14 before
    // them they make up the 44 of the bar code.
    EXPECT_EQ(codigo.mid(19), QStringLiteral("000000") + QString::fromLatin1(c.NossoNumero) + QStringLiteral("18"));
    // The stored line must be the one derived from the stored bar code, so the two cannot describe
    // different slips.
    EXPECT_EQ(linha, LinhaDigitavelDeCodBarras(codigo, true));
    esperados << QStringLiteral("Nosso número: ") + QString::fromLatin1(c.NossoNumero)
              << QStringLiteral("Linha digitável: ") + FormataLinhaDigitavel(linha)
              << QStringLiteral("Código de barras: ") + codigo;
  }
  const QString pdf = dir.filePath(QStringLiteral("boletos.PDF"));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  QProcess texto;
  texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString conteudo = QString::fromUtf8(texto.readAllStandardOutput());
  for (const QString& e : esperados)
    EXPECT_TRUE(conteudo.contains(e)) << e.toStdString() << "\n" << conteudo.toStdString();
  // One title per slip, so three receivables give three slips, not one per sale.
  EXPECT_EQ(conteudo.count(QStringLiteral("BOLETO BANCÁRIO")), 3);
  EXPECT_EQ(Flag(41, "DOCIMPRESSO"), 1);
  EXPECT_EQ(Flag(42, "DOCIMPRESSO"), 1);
}

}  // namespace

// The documents of a billing lot, the whole lot or its current movement alone: each case
// previews through the dialog with the lot's flags and the questions answered by script;
// the generator gets the lot's rows (or the movement's) or nothing when a question cancels.
TEST_P(ImpDoc, LotJobQuestionsAndFilterRows)
{
  Movimento(7, "2.2.01", 1, "000007", 100);
  Exec(QStringLiteral("UPDATE TTMV SET IDRELATDUP = 30, CODCOLRELDUP = 0 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  // Stands for the lot's current movement. The job gets it and the lot as pointers, so both are
  // declared outside the guarded call and outlive the job.
  auto documentos = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 7"), {});
  const QString separado = QStringLiteral(
      "Este relatório ainda não foi impresso para o lote correspondente.\rCancela a impressão deste Movimento "
      "separadamente?");
  // The questions are worded in two ways: to "Cancela ...?" the answer No goes on, while to
  // "Deseja imprimir novamente?" it is Yes. In the "Fatura" case No passes the first question and
  // stops at the second. For a whole lot IMPRIMEMOV = 0 adds the rows for status Q and MOVIMPRESSO
  // = 0, and 1 filters by IDLOT alone; for a single movement the row is IDMOV = 7.
  const struct {
    const char* Tipo;
    bool Avulso;
    const char* Flags;  // IMPRIMEMOV;MOVIMPRESSO;FATIMPRESSA;DOCIMPRESSO of the lot
    std::vector<std::pair<QString, int>> Perguntas;
    QStringList Filtros;  // empty: cancelled, nothing asked of the generator
  } casos[] = {
      {"Movimento",
       false,
       "0;0;0;0",
       {{QStringLiteral("Duplicata não foi impressa para o lote.\rCancela a impressão do relatório de Movimento?"),
         mrNo}},
       {QStringLiteral("3;(;;TMOV.IDLOT;=;12;;;);E;"), QStringLiteral("3;(;;TMOV.STATUS;=;Q;;;);E;"),
        QStringLiteral("3;(;;TMOV.MOVIMPRESSO;=;0;;;);E;")}},
      {"Movimento",
       false,
       "0;0;0;0",
       {{QStringLiteral("Duplicata não foi impressa para o lote.\rCancela a impressão do relatório de Movimento?"),
         mrYes}},
       {}},
      {"Movimento",
       false,
       "1;1;0;0",
       {{QStringLiteral("O relatório de movimento já foi impresso para este lote.\rDeseja imprimir novamente?"), mrYes}},
       {QStringLiteral("3;(;;TMOV.IDLOT;=;12;;;);E;")}},
      {"Movimento", true, "1;0;0;0", {{separado, mrNo}}, {QStringLiteral("3;(;;TMOV.IDMOV;=;7;;;);E;")}},
      {"Movimento",
       true,
       "0;0;0;0",
       {{QStringLiteral("Duplicata não foi impressa para o lote. O movimento ainda não foi quitado.\rCancela a "
                        "impressão do Movimento?"),
         mrYes}},
       {}},
      {"Fatura",
       false,
       "1;0;1;0",
       {{QStringLiteral("O relatório de movimento deste lote ainda não foi impresso\rCancela a impressão deste "
                        "relatório de fatura?"),
         mrNo},
        {QStringLiteral("O relatório de fatura já foi impresso para este lote.\rDeseja imprimir novamente?"), mrNo}},
       {}},
      {"Duplicata",
       true,
       "1;1;0;0",
       {{separado, mrNo}},
       {QStringLiteral("5;(;;TMOV.IDMOV;=;7;;;);E;"), QStringLiteral("5;(;;FLAN.CODTDO;=;DUP;;;);E;")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Tipo) + (c.Avulso ? " avulso " : " lote ") + c.Flags);
    TQXSWorkTable lote;
    for (const char* campo : {"IDLOT", "CODFILIALFAT", "IMPRIMEMOV", "MOVIMPRESSO", "FATIMPRESSA", "DOCIMPRESSO"})
      lote.FieldDefs()->Add(QLatin1String(campo), ftInteger);
    lote.FieldDefs()->Add(QStringLiteral("SERIEFAT"), ftString, 5);
    // The values follow the order in which the fields were added: with flags "1;0;1;0" the record
    // is 12;1;1;0;1;0;B, so lot 12, branch 1, the four flags and series B. A field added above
    // must get its value at the same place here.
    lote.SetRecords({QStringLiteral("12;1;") + QLatin1String(c.Flags) + QStringLiteral(";B")});
    lote.Open();
    FGerador.Pedidos.clear();
    for (const auto& [pergunta, resposta] : c.Perguntas)
      Base->Answer(resposta, pergunta);
    When<TfdImprimeDoc>([&](TfdImprimeDoc* D) {
      // Documents of a lot are not renumbered from this dialog.
      EXPECT_TRUE(D->grpbxRenumerar->isHidden());
      EscolheTipo(D, QString::fromLatin1(c.Tipo));
      QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
      QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
    });
    RunGuarded([&] {
      TImpLote job(CacheTMV()->GetTMV(QStringLiteral("2.2.01")), c.Avulso, &lote, documentos.get());
      job.Prepara();
      // A single movement brings its own series, "A", while the whole lot uses its SERIEFAT, "B".
      EXPECT_EQ(job.SerieAtual, c.Avulso ? QStringLiteral("A") : QStringLiteral("B"));
      EXPECT_EQ(job.GetCodFilial(), 1);
      job.Executa();
    });
    // A question that was queued but not asked would still be pending here, so the check covers
    // the number of questions as well as their texts.
    EXPECT_EQ(Base->Pending(), 0);
    if (c.Filtros.isEmpty()) {
      EXPECT_TRUE(FGerador.Pedidos.empty());
    } else {
      ASSERT_EQ(FGerador.Pedidos.size(), 1u);
      EXPECT_EQ(FGerador.Pedidos[0].Filtros, c.Filtros);
    }
  }
}

// A database as the program makes it, the supervisor of "Empresa Modelo" at the sales list
// with the program's own generator: the type names no report, so the note made for a new
// database is picked from the list; the preview shows both marked sales and marks nothing,
// the print written to a PDF holds their numbers and items and marks them printed.
class ImpDocBancoNovo : public MovimentoMenu {
protected:
  // Based on MovimentoMenu and not on ImpDoc, so none of the added reports or defaults are there:
  // the test sees just the reports of a new database.
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    FGeradorAntes = Gerador;
    Gerador = GeradorNativo();
    for (const char* s : {
             // the sale's note chosen at each print; mestre may print the sale
             "UPDATE TTMV SET IMPINSTDOC = '1' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
             "UPDATE TUSRTMV SET IMPRIMIR = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA) VALUES (1, 1, '01.001', 'Chapa Branco "
             "Siena'), (1, 2, '01.002', 'Bloco Verde Ubatuba')",
         })
      Exec(QString::fromUtf8(s));
    LimpaCachesDoModulo();
  }
  void TearDown() override
  {
    Gerador = FGeradorAntes;
    MovimentoMenu::TearDown();
  }
  IGerador* FGeradorAntes = nullptr;
};

TEST_P(ImpDocBancoNovo, SalesPrintedWithTheNoteOfANewDatabase)
{
  // Confirms that the database is the one the program creates, on which the expected report list
  // depends.
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOMEFANTASIA FROM GCOLIGADA WHERE CODCOLIGADA = 1")).toString(),
            QStringLiteral("Empresa Modelo"));
  for (const auto& [id, numero, prd] : {std::tuple{41, "007001", 1}, {42, "007002", 2}, {43, "007003", 1}}) {
    Movimento(id, "2.2.01", 1, numero, 100);
    ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE, PRECOUNITARIO, "
                         "VALORTOTALITEM) VALUES (1, :1, 1, :2, 3, 10, 30)"),
          {id, prd});
  }
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  TQXSDBGrid* g = v->Grid;
  // A fixed size gives the rows and the column clicked below a place in the viewport.
  g->resize(900, 400);
  const QStringList numeros = Numeros(v);
  for (const char* numero : {"007001", "007002"}) {
    const QModelIndex i = g->model()->index(int(numeros.indexOf(QString::fromLatin1(numero))), 3);
    // Scrolled into view first, because visualRect of a cell outside the viewport gives a point
    // that a click cannot reach. The Ctrl key adds the second row to the selection without
    // dropping the first.
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
  }
  QTemporaryDir dir;
  const QString nome = dir.filePath(QStringLiteral("vendas.pdf"));
  QStringList relatorios;
  QString previa;
  When<TfdImprimeDoc>([&](TfdImprimeDoc* D) {
    EXPECT_EQ(D->cmbTiposRel->currentText(), QStringLiteral("Movimento"));
    for (int i = 0; i < D->lRelatorio->count(); ++i)
      relatorios << D->lRelatorio->itemText(i);
    // The type has no default report for the note, so the dialog opens with none chosen, even
    // though the list has a single entry.
    EXPECT_EQ(D->lRelatorio->currentIndex(), -1);
    D->lRelatorio->setFocus();
    QTest::keyClick(D->lRelatorio, Qt::Key_Down);
    // Registered inside the outer step, just before the press that opens the preview. It gathers
    // the text of the items on all pages and then closes the preview, so that the click on
    // Visualizar can return.
    When<TQXSRPPreview>([&](TQXSRPPreview* P) {
      for (const TReportPage& p : P->ReportSystem->Pages())
        for (const TReportItem& i : p.Items)
          previa += i.Text + u'\n';
      P->SetModalResult(mrOk);
    });
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    EXPECT_EQ(D->ModalResult(), mrNone);
    D->chkImprimePArq->setFocus();
    QTest::keyClick(D->chkImprimePArq, Qt::Key_Space);
    When<TQXSRPSetup>([nome](TQXSRPSetup* S) {
      EXPECT_TRUE(S->rbArquivo->isChecked());
      S->edtArquivo->setText(nome);
      S->cbTipoArquivo->setCurrentIndex(1);
      QTest::mouseClick(S->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
  });
  QTest::mouseClick(v->btnImprimirDocs, Qt::LeftButton);
  QCoreApplication::processEvents();
  // One report of the movement kind exists in a new database; the NF reports of the other fixture
  // must not appear.
  EXPECT_EQ(relatorios, QStringList{QStringLiteral("QXNOTA - Nota do movimento")});
  for (const char* t : {"007001", "007002", "Chapa Branco Siena", "Bloco Verde Ubatuba"})
    EXPECT_TRUE(previa.contains(QString::fromUtf8(t))) << t << previa.toStdString();
  const QString pdf = dir.filePath(QStringLiteral("vendas.PDF"));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  QProcess texto;
  texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString conteudo = QString::fromUtf8(texto.readAllStandardOutput());
  for (const char* t : {"007001", "007002", "Chapa Branco Siena", "Bloco Verde Ubatuba"})
    EXPECT_TRUE(conteudo.contains(QString::fromUtf8(t))) << t << conteudo.toStdString();
  EXPECT_FALSE(conteudo.contains(QStringLiteral("007003")));
  // Sale 43 was neither marked in the list nor printed; it has the same product as 41, so its
  // number and its flag are what set it apart.
  for (const auto& [id, impresso] : {std::pair{41, 1}, {42, 1}, {43, 0}})
    EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(MOVIMPRESSO, 0) FROM TMOV WHERE IDMOV = %1").arg(id)).toInt(),
              impresso)
        << id;
}

// Each suite needs an instantiation of its own: a class derived from ImpDoc takes over its SetUp
// and helpers but not its tests, so the cases of ImpDoc do not run again under the derived names.
QX_INSTANTIATE_DB_TEST(ImpDoc);
QX_INSTANTIATE_DB_TEST(ImpDocBancoNovo);
QX_INSTANTIATE_DB_TEST(ImpDocRenumera);
QX_INSTANTIATE_DB_TEST(ImpDocBoleto);
