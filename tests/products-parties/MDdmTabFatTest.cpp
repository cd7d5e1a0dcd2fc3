// The billing classification tables: values under the table's mask and levels, their
// default accounts and apportionment, table 4's branch and the copy to another company,
// driven from the main window's menu as a user does.
#include "ShellFixture.h"
#include "LookupTyping.h"
#include "MDContabParam.h"
#include "MDdContab.h"
#include "MDdTabFat.h"
#include "MDdmTabFat.h"
#include "MDvTabFat.h"
#include "PEuParam.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSParam.h"
#include "QXSViewTools.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include "ui/Actions.h"
#include "ui/Forms.h"
#include <QtCore/QScopeGuard>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

class TabFat : public Shell {
protected:
  void SetUp() override
  {
    Shell::SetUp();
    SemTroca();
    SegundaColigada(true);
    Exec(QStringLiteral("DELETE FROM zPAR"));
    for (int c : {1, 2})
      Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, USATABESTOQUE1, USATABESTOQUE2, USATABESTOQUE3, "
                          "USATABESTOQUE4, USATABESTOQUE5, NOMETABESTOQUE2, MASCTABESTOQUE2, NOMETABESTOQUE4, "
                          "USARMASCARATABOPCIONAL) VALUES (%1, 1, 1, 1, 1, 1, 'Classes', '#.##', 'Materiais', 1)")
               .arg(c));
    for (int c : {1, 2})
      Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, RATEIO, ANALITICA) VALUES (%1, "
                          "'1.1.01', 'Despesas rateadas', '1', 1), (%1, '1.1.02', 'Despesas', '1', 1)")
               .arg(c));
    Exec(
        QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '9.9', 'Só "
                       "da primeira', 1)"));
    for (int c : {1, 2})
      Exec(QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (%1, "
                          "'G1', 'Vendas', 'R1', 1), (%1, 'G2', 'Compras', 'R2', 1)")
               .arg(c));
    PreparaPrograma();
    // no profile yet, as in a database never entered: the program's start grants it, with
    // the rights of the company's modules
    for (const char* t : {"GUSRPERFIL", "GAUTZMENU", "GPERFIL"})
      Exec(QStringLiteral("DELETE FROM %1 WHERE CODPERFIL = 'Geral'").arg(QLatin1String(t)));
    ConcedePerfilGeralNoInicio(Frame->MDICtrl);
    When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    When<TfdSelColigada>([](TfdSelColigada* D) { D->btnOK->click(); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
    Frame->Show();
    QApplication::setActiveWindow(Frame);
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
  }
  void TearDown() override
  {
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* e = qobject_cast<TfQXSEdit*>(w))
        if (TDataSet* ds = e->GetDataSet(); ds && (ds->State() == dsInsert || ds->State() == dsEdit))
          ds->Cancel();
    if (auto* area = Frame->findChild<QMdiArea*>())
      area->closeAllSubWindows();
    Fecha();
    Shell::TearDown();
  }
  static void Fecha()
  {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  void Menu(const char* Item)
  {
    QAction* a = Frame->Item(QString::fromLatin1(Item));
    ASSERT_NE(a, nullptr) << Item;
    ASSERT_TRUE(a->isEnabled()) << Item;
    a->trigger();
    QCoreApplication::processEvents();
  }
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    Controle->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Controle, Qt::Key_Home);
    QTest::keyClick(Controle, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(Controle, Qt::Key_Delete);
    if (!Texto.isEmpty())
      QTest::keyClicks(Controle, Texto);
    QTest::keyClick(Controle, Qt::Key_Tab);
  }
  QString Texto(const QString& Sql) { return Valor(Sql).toString(); }
  // The rows of a query, one text per row with its columns joined by "/".
  QStringList Linhas(const QString& Sql)
  {
    QStringList out;
    ForEachSQLRecordDB(Db, Sql, {}, [&](TDataSet* D) {
      QStringList c;
      for (int i = 0; i < D->FieldCount(); ++i)
        c << D->Fields(i)->AsString();
      out << c.join(u'/');
    });
    return out;
  }
  // A new value typed in the edit form the list's New opens, then saved.
  TfdTabFat* NovoValor(TfvTabFat* Lista, const QString& Codigo, const QString& Descricao)
  {
    Lista->btnNovo->click();
    QCoreApplication::processEvents();
    TfdTabFat* f = nullptr;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* e = qobject_cast<TfdTabFat*>(w); e && e->Numero() == Lista->Numero())
        f = e;
    if (!f)
      return nullptr;
    Digita(f->cCODTBFAT, Codigo);
    Digita(f->cDESCRICAO, Descricao);
    return f;
  }
  bool FConfirma = false;
};

// Table 2 from its menu command, under its own name and mask: a code whose level above
// is missing is refused and nothing is stored; a value with values below it stays.
TEST_P(TabFat, ACodeNeedsItsLevelAboveAndAValueWithLowerLevelsStays)
{
  Menu("mnuTb2Fat");
  ASSERT_NE(fvTabFat2, nullptr);
  EXPECT_TRUE(fvTabFat2->Caption().startsWith(QStringLiteral("Classes"))) << qPrintable(fvTabFat2->Caption());
  TfdTabFat* f = NovoValor(fvTabFat2, QStringLiteral("101"), QStringLiteral("Granito Cinza"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Caption(), QStringLiteral("Classes"));
  EXPECT_EQ(f->cCODTBFAT->text(), QStringLiteral("1.01"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Nível anterior não cadastrado."));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TTB2")), "0");
  Digita(f->cCODTBFAT, QStringLiteral("1"));
  Digita(f->cDESCRICAO, QStringLiteral("Granitos"));
  f->btnSalvar->click();
  f->btnNovo->click();
  Digita(f->cCODTBFAT, QStringLiteral("101"));
  Digita(f->cDESCRICAO, QStringLiteral("Granito Cinza"));
  f->btnSalvar->click();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODTB2FAT, DESCRICAO, INATIVO, RECCREATEDBY FROM TTB2 ORDER "
                                  "BY CODTB2FAT")),
            QStringList({"1/1/Granitos/0/mestre", "1/1.01/Granito Cinza/0/mestre"}));
  f->close();
  Fecha();

  // the list on value 1: its lower level keeps it
  TDataSet* lista = fvTabFat2->GetDataSet();
  ASSERT_TRUE(lista->Locate(QStringLiteral("CODTB2FAT"), QStringLiteral("1")));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    s.Answer(mrOk, QStringLiteral("Existem registros cujo código é de nível inferior !"));
    fvTabFat2->btnExcluir->click();
  }
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TTB2")), "2");
}

// Every table, 1 and 4 too, checks the level above and the levels below; lower levels
// are judged byte by byte ("1a" lies beyond "1Z", so it is no level of "1"); a deleted
// value takes its links and their apportionment.
TEST_P(TabFat, EveryTableChecksLevelsAndADeletedValueTakesItsLinks)
{
  TdmTabFat* dm = GetDataModuleRef(dmTabFat);
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const QString tabela = QStringLiteral("TTB%1").arg(n), codigo = QStringLiteral("CODTB%1FAT").arg(n);
    dm->AbreTabela(n);
    TDataSet* t = dm->Tabelas[n - 1];
    auto novo = [&](const char* Codigo) {
      t->Append();
      t->FieldByName(codigo)->SetAsString(QString::fromLatin1(Codigo));
      t->Post();
    };
    try {
      novo("1.01");
      ADD_FAILURE() << "aceito sem o nível anterior";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Nível anterior não cadastrado."));
      t->Cancel();
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)), "0");
    novo("1");
    novo("1.01");
    Exec(QStringLiteral("INSERT INTO %1CONT (CODCOLIGADA, IDTB%2CONT, %3, TIPO, CODCOLCONTA, CODCONTA) VALUES (1, 70, "
                        "'1.01', 1, 1, '1.1.01')")
             .arg(tabela)
             .arg(n)
             .arg(codigo));
    Exec(QStringLiteral("INSERT INTO %1RAT (CODCOLIGADA, IDTB%2CONT, %3, TIPO, CODCOLCONTAGER, CODCONTAGER, "
                        "PERCENTUAL) VALUES (1, 70, '1.01', 1, 1, 'G1', 100)")
             .arg(tabela)
             .arg(n)
             .arg(codigo));
    ASSERT_TRUE(t->Locate(codigo, QStringLiteral("1")));
    try {
      t->Delete();
      ADD_FAILURE() << "excluído com nível inferior";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Existem registros cujo código é de nível inferior !"));
    }
    ASSERT_TRUE(t->Locate(codigo, QStringLiteral("1.01")));
    t->Delete();
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM %1RAT").arg(tabela)), "0");
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM %1CONT").arg(tabela)), "0");
    Exec(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, %2) VALUES (1, '1a')").arg(tabela, codigo));
    t->Close();
    dm->AbreTabela(n);
    ASSERT_TRUE(t->Locate(codigo, QStringLiteral("1")));
    t->Delete();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT %1 FROM %2").arg(codigo, tabela)), QStringList{"1a"});
  }
  ReleaseDataModuleRef(dm);
}

// A debit link typed in the links dialog with its apportionment is saved with the value,
// and so is the default management account; deleting the value from the list takes the
// link and its apportionment.
TEST_P(TabFat, LinksAndApportionmentAreSavedAndDeletedWithTheValue)
{
  Exec(QStringLiteral("INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, '1', 'Granitos')"));
  Menu("mnuTb2Fat");
  ASSERT_NE(fvTabFat2, nullptr);
  fvTabFat2->btnEditar->click();
  QCoreApplication::processEvents();
  ASSERT_NE(fdTabFat2, nullptr);
  TfdTabFat* f = fdTabFat2;
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  ASSERT_TRUE(f->tsContabilidade->isEnabled());
  When<TfdContDlg>([](TfdContDlg* d) {
    qxui::Script s;
    TypeIntoSearch(d->cCODCONTA, QStringLiteral("1.1.01"));
    d->btnSalvar->click();
    d->PageCtrl->setCurrentWidget(d->tsRateio);
    TypeIntoSearch(d->cCODCONTAGER, QStringLiteral("G1"));
    d->eValorRateio->clear();
    QTest::keyClicks(d->eValorRateio, QStringLiteral("100"));
    d->btnIncluirRateio->click();
    d->btnOK->click();
  });
  f->pnlDebito->ButtonNew->Button()->click();
  // nothing is written before Save
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TTB2CONT")), "0");
  f->btnSalvar->click();
  const QStringList links =
      Linhas(QStringLiteral("SELECT IDTB2CONT, CODTB2FAT, TIPO, CODCOLCONTA, CODCONTA FROM TTB2CONT"));
  ASSERT_EQ(links.size(), 1);
  const QString id = links.at(0).section(u'/', 0, 0);
  EXPECT_EQ(links.at(0).section(u'/', 1), QStringLiteral("1/1/1/1.1.01"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDTB2CONT, CODTB2FAT, CODCOLCONTAGER, CODCONTAGER, CAST(PERCENTUAL AS "
                                  "INTEGER) FROM TTB2RAT")),
            QStringList{id + QStringLiteral("/1/1/G1/100")});
  // the default management account is one of the company's
  TypeIntoSearch(f->cGerCODCONTA, QStringLiteral("G2"));
  f->btnSalvar->click();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLCONTAGER, CODCONTAGER FROM TTB2")), QStringList{"1/G2"});
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TTB2RAT")), "1");
  f->close();
  Fecha();

  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    fvTabFat2->btnExcluir->click();
  }
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TTB2RAT")), "0");
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TTB2CONT")), "0");
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TTB2")), "0");
}

// The whole table copied to company 2: each apportionment goes with the copy of its own
// link; a value whose account company 2 lacks is left out whole, counted and logged, and
// the copy goes on; the warning comes at the end.
TEST_P(TabFat, TheCopyTakesEachApportionmentWithItsLinkAndGoesOnPastAFailure)
{
  Exec(
      QStringLiteral("INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, '1', 'Granitos'), (1, '2', "
                     "'Mármores'), (2, '1', 'Antigo')"));
  Exec(
      QStringLiteral("INSERT INTO TTB2CONT (CODCOLIGADA, IDTB2CONT, CODTB2FAT, TIPO, CODCOLCONTA, CODCONTA) VALUES "
                     "(1, 11, '1', 1, 1, '1.1.01'), (1, 12, '1', 2, 1, '1.1.02'), (1, 13, '2', 1, 1, '9.9')"));
  Exec(
      QStringLiteral("INSERT INTO TTB2RAT (CODCOLIGADA, IDTB2CONT, CODTB2FAT, TIPO, CODCOLCONTA, CODCONTA, "
                     "CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, 11, '1', 1, 1, '1.1.01', 1, 'G1', 100), "
                     "(1, 12, '1', 2, 1, '1.1.02', 1, 'G2', 100), (1, 13, '2', 1, 1, '9.9', 1, 'G1', 100)"));
  Menu("mnuTb2Fat");
  ASSERT_NE(fvTabFat2, nullptr);
  fvTabFat2->btnEditar->click();
  QCoreApplication::processEvents();
  ASSERT_NE(fdTabFat2, nullptr);
  TfdTabFat* f = fdTabFat2;
  QFile::remove(TdmTabFat::ArquivoLogCopia());
  When<TfQXSCopy>([](TfQXSCopy* D) {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a cópia do(s) registro(s)?"));
    s.Answer(mrNo, QStringLiteral("Ocorreram erros ao copiar a Tabela de Classificação 2.\nDeseja verificar o arquivo "
                                  "CopiaTTB.LOG agora?"));
    D->btnMarcarTodas->click();
    D->eCopiar->findChildren<QRadioButton*>().at(1)->click();
    D->eSeExistir->findChildren<QRadioButton*>().at(1)->click();
    D->btnOK->click();
  });
  f->btnCopiarRegistros->click();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTB2FAT, DESCRICAO FROM TTB2 WHERE CODCOLIGADA = 2")),
            QStringList{"1/Granitos"});
  const QStringList links = Linhas(QStringLiteral(
      "SELECT IDTB2CONT, TIPO, CODCOLCONTA, CODCONTA FROM TTB2CONT WHERE CODCOLIGADA = 2 ORDER BY TIPO"));
  ASSERT_EQ(links.size(), 2);
  QStringList esperado;
  for (const QString& l : links) {
    EXPECT_NE(l.section(u'/', 0, 0), QStringLiteral("11"));
    esperado << l.section(u'/', 0, 0) +
                    (l.section(u'/', 1, 1) == QLatin1String("1") ? "/1/2/1.1.01/G1" : "/2/2/1.1.02/G2");
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDTB2CONT, TIPO, CODCOLCONTAGER, CODCONTA, CODCONTAGER FROM TTB2RAT WHERE "
                                  "CODCOLIGADA = 2 ORDER BY TIPO")),
            esperado);
  // the source stays as it was
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TTB2RAT WHERE CODCOLIGADA = 1")), "3");
  QFile log(TdmTabFat::ArquivoLogCopia());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(texto.contains(QStringLiteral("Cópia entre coligadas da tabela de classificação 2")))
      << qPrintable(texto);
  EXPECT_TRUE(texto.contains(QStringLiteral("Tabela 2 cujo Código = [2] para a coligada 2."))) << qPrintable(texto);
  EXPECT_FALSE(texto.contains(QStringLiteral("[1]"))) << qPrintable(texto);
  EXPECT_TRUE(texto.contains(QStringLiteral("Hora de finalização do processo: "))) << qPrintable(texto);
}

// Table 4 ("Materiais" under Rochas Ornamentais) keeps a branch of the company in place
// of the commission, chosen among the company's branches only.
TEST_P(TabFat, TableFourKeepsABranchOfTheCompany)
{
  Exec(
      QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 7, 'Serraria "
                     "Norte', 'Norte'), (2, 8, 'Outra', 'Outra')"));
  Menu("mnuTb4Fat");
  ASSERT_NE(fvTabFat4, nullptr);
  EXPECT_TRUE(fvTabFat4->Caption().startsWith(QStringLiteral("Materiais"))) << qPrintable(fvTabFat4->Caption());
  TfdTabFat* f = NovoValor(fvTabFat4, QStringLiteral("3"), QStringLiteral("Quartzito"));
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->cCOMISSAO->isVisible());
  ASSERT_NE(f->cCODFILIAL, nullptr);
  EXPECT_TRUE(f->cCODFILIAL->isVisible());
  EXPECT_EQ(f->lblCOMISSAO->text(), QStringLiteral("Filial"));
  // only the company's branches are offered
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODFILIAL, NOMEFANTASIA FROM GFILIAL WHERE CODFILIAL IN (7, 8)")).size(), 2);
  QStringList filiais;
  TDataSet* lista = f->Modulo->LookFilial;
  for (lista->First(); !lista->Eof(); lista->Next())
    filiais << lista->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString();
  EXPECT_TRUE(filiais.contains(QStringLiteral("Norte"))) << qPrintable(filiais.join(u','));
  EXPECT_FALSE(filiais.contains(QStringLiteral("Outra"))) << qPrintable(filiais.join(u','));
  f->cCODFILIAL->setFocus();
  QTest::keyClicks(f->cCODFILIAL, QStringLiteral("Norte"));
  QTest::keyClick(f->cCODFILIAL, Qt::Key_Tab);
  EXPECT_EQ(f->cCODFILIAL->Text(), QStringLiteral("Norte"));
  f->btnSalvar->click();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTB4FAT, DESCRICAO, CAST(COMISSAO AS INTEGER) FROM TTB4")),
            QStringList{"3/Quartzito/7"});
}

// The default management account is found by its code or its description among the analytic
// accounts of the company, and of company 0 only when those serve every company; an
// account shown takes the management accounts' mask.
TEST_P(TabFat, TheDefaultManagementAccountIsOneOfTheAnalyticAccountsItMaySee)
{
  struct Volta {
    TRegParams Contab = ParametrosContabeis();
    bool Global = ParametrosPecuno()->AceitaCfoGlobal;
    ~Volta()
    {
      ParametrosContabeis() = Contab;
      ParametrosPecuno()->AceitaCfoGlobal = Global;
    }
  } volta;
  ParametrosContabeis().MascaraGerencial[3] = QStringLiteral("#.##");
  Exec(
      QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA) VALUES (1, '3.01', "
                     "'Serragem', 1), (0, '3.02', 'Comum', 1), (1, '3', 'Custos', 0)"));
  Exec(QStringLiteral("INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, '1', 'Granitos')"));
  const struct {
    bool Global;
    const char* Gravada;
  } casos[] = {{false, "1/3.01"}, {true, "0/3.02"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Global);
    ParametrosPecuno()->AceitaCfoGlobal = c.Global;
    Menu("mnuTb2Fat");
    ASSERT_NE(fvTabFat2, nullptr);
    fvTabFat2->btnEditar->click();
    QCoreApplication::processEvents();
    ASSERT_NE(fdTabFat2, nullptr);
    TfdTabFat* f = fdTabFat2;
    f->PageCtrl->setCurrentWidget(f->tsContabilidade);
    {
      // a synthetic account is never offered; a shared one only when shared accounts serve
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Registro não existe."));
      if (!c.Global)
        s.Answer(mrOk, QStringLiteral("Registro não existe."));
      TypeIntoSearch(f->cGerDESCRICAO, QStringLiteral("Custos"));
      TypeIntoSearch(f->cGerDESCRICAO, QStringLiteral("Comum"));
      EXPECT_EQ(s.Pending(), 0);
    }
    if (!c.Global)
      TypeIntoSearch(f->cGerDESCRICAO, QStringLiteral("Serragem"));
    EXPECT_EQ(f->cGerCODCONTA->Text(), QString::fromLatin1(c.Gravada).section(u'/', 1));
    EXPECT_EQ(f->cGerCODCONTA->EditMask(), QStringLiteral("#.##"));
    f->btnSalvar->click();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLCONTAGER, CODCONTAGER FROM TTB2")),
              QStringList{QString::fromLatin1(c.Gravada)});
    f->close();
    fvTabFat2->close();
    Fecha();
  }
}

// Resting the mouse on a cell of the debit links shows the code with the name of what it
// names (the department of the row's branch); free texts show themselves, other columns nothing.
TEST_P(TabFat, TheDebitLinksHintTheNamesOfTheirCodes)
{
  Exec(
      QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 7, 'Serraria "
                     "Norte', 'Norte'), (1, 8, 'Serraria Sul', 'Sul')"));
  Exec(
      QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 7, 'D1', "
                     "'Corte'), (1, 8, 'D1', 'Polimento')"));
  Exec(QStringLiteral(
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME) VALUES (1, '01', '1', 'Produção')"));
  Exec(QStringLiteral("INSERT INTO CHISTP (CODCOLIGADA, CODHISTP, DESCRICAO) VALUES (1, 'H1', 'Venda de chapas')"));
  Exec(QStringLiteral("INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, '1', 'Granitos')"));
  Exec(
      QStringLiteral("INSERT INTO TTB2CONT (CODCOLIGADA, IDTB2CONT, CODTB2FAT, TIPO, CODCOLCONTA, CODCONTA, "
                     "CODFILIAL, CODDEPARTAMENTO, PERCENTUAL, CODCCUSTO, CODHISTP, COMPLHISTORICO) VALUES (1, 11, "
                     "'1', 1, 1, '1.1.01', 8, 'D1', 100, '01', 'H1', 'Lote de maio')"));
  Menu("mnuTb2Fat");
  ASSERT_NE(fvTabFat2, nullptr);
  fvTabFat2->btnEditar->click();
  QCoreApplication::processEvents();
  ASSERT_NE(fdTabFat2, nullptr);
  TfdTabFat* f = fdTabFat2;
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  QCoreApplication::processEvents();
  TQXSDBGrid* g = f->gridDebito;
  ASSERT_EQ(g->model()->rowCount(), 1);
  const auto dica = [&](const char* Coluna) {
    int i = 0;
    while (i < g->ColumnCount() && g->Columns(i)->FieldName != QLatin1String(Coluna))
      ++i;
    EXPECT_LT(i, g->ColumnCount()) << Coluna;
    const QPoint p = g->visualRect(g->model()->index(0, i)).center();
    QMouseEvent mover(QEvent::MouseMove, p, g->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g->viewport(), &mover);
    return g->toolTip();
  };
  const struct {
    const char* Coluna;
    const char* Dica;
  } casos[] = {{"CODHISTP", "H1 - Venda de chapas"},  {"CODFILIAL", "8 - Sul"},
               {"CODDEPARTAMENTO", "D1 - Polimento"}, {"CODCCUSTO", "01 - Produção"},
               {"COMPLHISTORICO", "Lote de maio"},    {"PERCENTUAL", ""}};
  for (const auto& c : casos)
    EXPECT_EQ(dica(c.Coluna), QString::fromUtf8(c.Dica)) << c.Coluna;
}

// The links page of a value opened from the menu shows every column of its link grids,
// and the form stays inside the workspace that holds it.
TEST_P(TabFat, TheLinkGridsShowEveryColumnInsideTheWorkspace)
{
  Exec(QStringLiteral("INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, '1', 'Granitos')"));
  // the main window as wide as a 1366x768 screen
  Frame->resize(1366, 740);
  QCoreApplication::processEvents();
  Menu("mnuTb2Fat");
  ASSERT_NE(fvTabFat2, nullptr);
  fvTabFat2->btnEditar->click();
  QCoreApplication::processEvents();
  ASSERT_NE(fdTabFat2, nullptr);
  TfdTabFat* f = fdTabFat2;
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  QCoreApplication::processEvents();
  for (TQXSDBGrid* g : {f->gridDebito, f->gridCredito}) {
    ASSERT_EQ(g->ColumnCount(), 9);
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0) << g->objectName().toStdString();
    EXPECT_LE(g->horizontalHeader()->sectionViewportPosition(8) + g->columnWidth(8), g->viewport()->width());
  }
  // inside the workspace that holds it
  QWidget* moldura = f->parentWidget();
  ASSERT_NE(moldura, nullptr);
  ASSERT_NE(moldura->parentWidget(), nullptr);
  EXPECT_TRUE(moldura->parentWidget()->rect().contains(moldura->geometry()))
      << moldura->geometry().width() << " de " << moldura->parentWidget()->width();
}

// "Materiais" lets the branch and the free field be changed on several values at once;
// each of the five tables opens its list and edit form under its own rights code.
TEST_P(TabFat, MaterialsChangeSeveralValuesAtOnceAndEachTableHasItsRightsCode)
{
  Exec(
      QStringLiteral("INSERT INTO TTB4 (CODCOLIGADA, CODTB4FAT, DESCRICAO, CAMPOLIVRE) VALUES (1, '1', 'Granito', "
                     "'a'), (1, '2', 'Mármore', 'b'), (1, '3', 'Quartzito', 'c')"));
  Menu("mnuTb4Fat");
  ASSERT_NE(fvTabFat4, nullptr);
  TfvTabFat* lista = fvTabFat4;
  EXPECT_EQ(lista->MultiUpdateFields, (QStringList{"COMISSAO", "CAMPOLIVRE"}));
  lista->Grid->NewMultiSelect = true;
  lista->Grid->setSelectionMode(QAbstractItemView::MultiSelection);
  for (int r : {0, 2})
    lista->Grid->selectionModel()->select(lista->Grid->model()->index(r, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  lista->acnMultiUpdate->Update();
  ASSERT_TRUE(lista->acnMultiUpdate->Enabled());
  {
    qxui::Script s;
    s.Answer(mrYes);
    // the dialog answered as a user does; the progress window runs the update in its own loop
    TModalFormHook antigo = SetModalFormHook([](TForm* F) {
      auto* D = qobject_cast<TfQXSMultiUpdate*>(F);
      if (!D)
        return;
      for (int i = 0; i < D->eCampo->count() && D->ChosenFieldName() != u"CAMPOLIVRE"; ++i)
        D->eCampo->setCurrentIndex(i);
      D->eValor->setText(QStringLiteral("Exportação"));
      D->btnOK->click();
    });
    const auto volta = qScopeGuard([&] { SetModalFormHook(std::move(antigo)); });
    lista->acnMultiUpdate->Execute();
    Fecha();
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTB4FAT, CAMPOLIVRE FROM TTB4 ORDER BY CODTB4FAT")),
            (QStringList{"1/Exportação", "2/b", "3/Exportação"}));
  // the list read again after each value written still shows its own columns
  QStringList colunas;
  for (int i = 0; i < lista->Grid->ColumnCount(); ++i)
    if (lista->Grid->Columns(i)->Visible())
      colunas << lista->Grid->Columns(i)->FieldName;
  EXPECT_EQ(colunas, (QStringList{"CODTB4FAT", "DESCRICAO", "COMISSAO", "CAMPOLIVRE"}));
  EXPECT_EQ(lista->GetDataSet()->FieldByName(QStringLiteral("COMISSAO"))->DisplayLabel, "Filial");
  lista->close();
  Fecha();

  const char* comandos[] = {"mnuTb1Fat", "mnuTb2Fat", "mnuTb3Fat", "mnuTb4Fat", "mnuTb5Fat"};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    Menu(comandos[n - 1]);
    TfvTabFat* v = nullptr;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* e = qobject_cast<TfvTabFat*>(w); e && e->Numero() == n)
        v = e;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Tag, 833 + n);
    TfdTabFat* f = NovoValor(v, QStringLiteral("9"), QStringLiteral("Novo"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Tag, 833 + n);
    f->GetDataSet()->Cancel();
    f->close();
    v->close();
    Fecha();
  }
}

QX_INSTANTIATE_DB_TEST(TabFat);

}  // namespace
