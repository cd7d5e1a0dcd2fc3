// The item form as the header's item list opens it over a new purchase: products typed by
// code and by description, a quantity with a decimal comma, the price from the type's
// source, Salvar and Novo from the keyboard, then the stored movement read.
#include "LookupTyping.h"
#include "MDdItemMovimento.h"
#include "MDdSaldoPrd.h"
#include "Main.h"
#include <QtCore/QScopeGuard>
#include "MDEstoqueInterface.h"
#include "MDFORMUL.h"
#include "MDRegistroEstoque.h"
#include "ModuloMovimentoFixture.h"
#include "QXSControls.h"
#include "ui/Actions.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

class ItemMovimentoForm : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    qxui::App();
    ModuloMovimentoSession::SetUp();
    FMotor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    GaranteTabelaMovimento(Db, QStringLiteral("TPRD"), {"INATIVO SMALLINT"});
    const struct {
      int IdPrd;
      const char* Codigo;
      const char* Nome;
      double Preco;
    } produtos[] = {{10, "01.001", "Chapa Branco Siena", 12.5},
                    {11, "01.002", "Bloco Preto", 40},
                    {12, "01.003", "Ladrilho Rústico", 2.75}};
    for (const auto& p : produtos)
      Exec(
          "UPDATE TPRD SET CODIGOPRD = :1, NOMEFANTASIA = :2, PRECO1 = :3, ULTIMONIVEL = 1, INATIVO = 0 WHERE "
          "CODCOLIGADA = 1 AND IDPRD = :4",
          {QString::fromLatin1(p.Codigo), QString::fromUtf8(p.Nome), p.Preco, p.IdPrd});
    Exec("UPDATE TPRD SET CODUNDCONTROLE = 'KG' WHERE CODCOLIGADA = 1 AND IDPRD IN (10, 11)");
    Exec("UPDATE TPRD SET CODUNDCONTROLE = 'M2' WHERE CODCOLIGADA = 1 AND IDPRD = 12");
    // code, description, base, factor
    const struct {
      const char* Codigo;
      const char* Nome;
      const char* Base;
      double Fator;
    } unidades[] = {{"KG", "Quilo", "KG", 1}, {"G", "Grama", "KG", 0.001}, {"M2", "Metro Quadrado", "M2", 1}};
    for (const auto& u : unidades)
      Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES (:1, :2, :3, :4)",
           {QString::fromLatin1(u.Codigo), QString::fromUtf8(u.Nome), QString::fromLatin1(u.Base), u.Fator});
    Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', '0')");
    Tipo(QStringLiteral("1.2.01"), {{"CODLOC", "01"}});
    TodosDireitos(QStringLiteral("1.2.01"));
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.2.01', 'A', 1)");
    AjustaTipo({{"QUALCODIGOIT", QStringLiteral("0")},
                {"BUSCARPRECOEM", 1},
                {"QUALTIPOUNID", QStringLiteral("E")},
                {"CADASTRAUNID", 1},
                {"EDICAOPRECO", QStringLiteral("E")},
                {"FLAGDATAMOV", QStringLiteral("0")},
                {"CODFRMBRUTO", QStringLiteral("ZERO")},
                {"CODFRMSUBTOTAL", QStringLiteral("ZERO")},
                {"CODFRMLIQUIDO", QStringLiteral("ZERO")}});
  }
  void TearDown() override
  {
    if (fdItemMovimento) {
      fdItemMovimento->SetModalResult(mrCancel);
      fdItemMovimento->Close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete fdItemMovimento;
    Modulo.reset();
    FMotor.reset();
    ModuloMovimentoSession::TearDown();
  }

  void AjustaTipo(std::initializer_list<std::pair<const char*, QVariant>> Colunas,
                  const QString& CodTmv = QStringLiteral("1.2.01"))
  {
    for (const auto& [coluna, valor] : Colunas)
      Exec(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2")
               .arg(TabelaDoTipo(QLatin1String(coluna)), QLatin1String(coluna)),
           {valor, CodTmv});
    LimpaCachesModulo();
  }

  // A new movement of the type from supplier C001, as the header's New leaves it.
  void NovoMovimento(const QString& CodTmv = QStringLiteral("1.2.01"))
  {
    RecriaModulo(CodTmv);
    Modulo->AbreMovimentosTipoFilial(CodTmv, 1);
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("000900"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
  }

  // The item list's Edit: the form on the current item, active.
  TfdItemMovimento* Edita()
  {
    TfdItemMovimento* f = AbreItemMovimento(false);
    QApplication::setActiveWindow(f);
    QCoreApplication::processEvents();
    return f;
  }

  // The item list's New: the form on a new item, active.
  TfdItemMovimento* Novo()
  {
    TfdItemMovimento* f = AbreItemMovimento(true);
    QApplication::setActiveWindow(f);
    QCoreApplication::processEvents();
    return f;
  }

  static void Digita(QLineEdit* E, const QString& Texto)
  {
    TypeIntoEdit(E, Texto);
    QCoreApplication::processEvents();
  }
  static void Tecla(QWidget* W, int Tecla, Qt::KeyboardModifiers Mod = Qt::NoModifier)
  {
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : W;
    QTest::keyClick(alvo, Qt::Key(Tecla), Mod);
    // a button's mnemonic clicks it as a pressed button comes up
    if (Mod & Qt::AltModifier)
      QTest::qWait(150);
    QCoreApplication::processEvents();
  }

  QString Linhas(int IdMov)
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT NSEQITMMOV, IDPRD, QUANTIDADE, PRECOUNITARIO, CODUND FROM "
                                               "TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = %1 ORDER BY NSEQITMMOV")
                                    .arg(IdMov)))
      r << QStringLiteral("%1:%2 %3x%4 %5")
               .arg(l.value(0).toInt())
               .arg(l.value(1).toInt())
               .arg(l.value(2).toDouble())
               .arg(l.value(3).toDouble())
               .arg(l.value(4).toString().trimmed());
    return r.join(u'|');
  }

  std::unique_ptr<tTFormula> FMotor;
};

// The main road: a product by code, another by description, a quantity typed with a
// decimal comma, the type's price; Alt+S posts, Alt+N starts the next item; F5 totals;
// the header's save stores the items.
TEST_P(ItemMovimentoForm, PurchaseTypedWholeFromTheKeyboard)
{
  qxui::Script script;
  NovoMovimento();
  TfdItemMovimento* f = Novo();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  TDataSet* itens = Modulo->TItmMov();
  ASSERT_EQ(itens->State(), dsInsert);
  EXPECT_EQ(f->PageCtrl->currentWidget(), f->tsIdentificacao);
  EXPECT_FALSE(f->pnlEAN->isVisibleTo(f));

  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("01.001"));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_DOUBLE_EQ(Item("PRECOUNITARIO")->AsFloat(), 12.5);
  EXPECT_EQ(Item("CODUND")->AsString(), QStringLiteral("KG"));
  // Tab goes on to the unit: one of the product's group
  TypeIntoSearch(f->cCODUND, QStringLiteral("G"));
  EXPECT_EQ(Item("CODUND")->AsString(), QStringLiteral("G"));
  Digita(f->cQUANTIDADE, QStringLiteral("1,5"));
  EXPECT_DOUBLE_EQ(Item("QUANTIDADE")->AsFloat(), 1.5);
  Tecla(f, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(itens->State(), dsBrowse);
  EXPECT_EQ(itens->RecordCount(), 1);
  EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("// Produto: 01.001"))) << qPrintable(f->windowTitle());

  Tecla(f, Qt::Key_N, Qt::AltModifier);
  ASSERT_EQ(itens->State(), dsInsert);
  TypeIntoSearch(f->cIDPRD, QStringLiteral("Ladrilho"));
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 12);
  EXPECT_DOUBLE_EQ(Item("PRECOUNITARIO")->AsFloat(), 2.75);
  Digita(f->cQUANTIDADE, QStringLiteral("4"));
  Tecla(f, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(itens->RecordCount(), 2);

  Tecla(f, Qt::Key_F5);
  EXPECT_DOUBLE_EQ(Item("VALORLIQUIDO")->AsFloat(), 11);
  itens->First();
  EXPECT_DOUBLE_EQ(Item("VALORLIQUIDO")->AsFloat(), 18.75);
  EXPECT_EQ(script.Shown().size(), 0);

  f->SetModalResult(mrOk);
  f->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Linhas(id), QStringLiteral("1:10 1.5x12.5 G|2:12 4x2.75 M2"));
}

// A stored purchase reopened: Editar on the first item changes its quantity, the next
// item is deleted; the representative of the party and product table comes from ZREPPRD
// and stays when no row fits; the balances of a product wait for their dialog.
TEST_P(ItemMovimentoForm, ReopenedItemChangedAnotherDeletedAndRepresentative)
{
  qxui::Script script;
  Exec("UPDATE TPRD SET CODTB3FAT = 'T3' WHERE CODCOLIGADA = 1 AND IDPRD = 10");
  Exec("INSERT INTO ZREPPRD (CODCOLIGADA, CODCFO, CODRPR, CODTBFAT) VALUES (1, 'C001', 'R01', 'T3')");
  Exec("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME) VALUES (1, 'R01', 'Representante')");
  AjustaTipo({{"EDICAOTB3FATIT", 1}});
  NovoMovimento();
  TfdItemMovimento* f = Novo();
  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("01.003"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Cab("CODRPR")->IsNull());
  Digita(f->cQUANTIDADE, QStringLiteral("2"));
  // Novo over a pending item asks to include it first
  script.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
  Tecla(f, Qt::Key_N, Qt::AltModifier);
  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("01.001"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Item("CODTB3FAT")->AsString(), QStringLiteral("T3"));
  EXPECT_EQ(Cab("CODRPR")->AsString(), QStringLiteral("R01"));
  Digita(f->cQUANTIDADE, QStringLiteral("5"));
  // Ctrl+Shift+T shows the balances of the item's product
  RegistraSaldoPrd();
  const auto semSaldos = qScopeGuard([] { UnregisterModuleService(QStringLiteral("TfdSaldoPrd.MostraSaldoPrd")); });
  QString saldos;
  const TModalFormHook anterior = SetModalFormHook([&](TForm* D) {
    if (qobject_cast<TfdSaldoPrd*>(D))
      saldos = D->windowTitle();
    D->Close();
  });
  Tecla(f, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  SetModalFormHook(anterior);
  QCoreApplication::processEvents();
  EXPECT_TRUE(saldos.startsWith(QStringLiteral("01.001"))) << saldos.toStdString();
  EXPECT_EQ(script.Pending(), 0);
  // OK confirms as the user's settings ask, posts and closes
  script.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
  f->btnOK->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fdItemMovimento, nullptr);
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Linhas(id), QStringLiteral("1:12 2x2.75 M2|2:10 5x12.5 KG"));
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT CODRPR FROM TMOV WHERE IDMOV = :1"), {id}, QString()).toString(),
            QStringLiteral("R01"));

  RecriaModulo();
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  Modulo->TItmMov()->First();
  f = Edita();
  QApplication::setActiveWindow(f);
  EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("// Produto: 01.003 - Ladrilho")))
      << qPrintable(f->windowTitle());
  Digita(f->cQUANTIDADE, QStringLiteral("3,5"));
  Tecla(f, Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(Modulo->TItmMov()->State(), dsBrowse);
  f->btnNext->click();
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  script.Answer(mrYes, QStringLiteral("Confirma a exclusão"));
  f->btnExcluir->click();
  EXPECT_EQ(Modulo->TItmMov()->RecordCount(), 1);
  f->btnOK->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Modulo->Salvar();
  EXPECT_EQ(Linhas(id), QStringLiteral("1:12 3.5x2.75 M2"));
}

// The export page by the first digit of the header's nature: shown for "7"; for "5" hidden
// and, with the item in edit, its export registration cleared. Without the right to change
// the movement the item is only shown.
TEST_P(ItemMovimentoForm, ExportPageByTheNatureAndItemShownWithoutRights)
{
  qxui::Script script;
  Exec(
      "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL, DESCRICAO, "
      "MASCARATABELANAT) VALUES (1, 1, :1, :2, 'Exercício', '#.###')",
      {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
  for (const auto& [id, codigo] : {std::pair<int, const char*>{71, "7.101"}, {51, "5.101"}})
    Exec(
        "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, ORIGEMDESTINO) VALUES (1, "
        ":1, :2, 1, 'E', 'E')",
        {id, QString::fromLatin1(codigo)});
  NovoMovimento();
  TfdItemMovimento* f = Novo();
  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("01.001"));
  Digita(f->cQUANTIDADE, QStringLiteral("2"));
  Tecla(f, Qt::Key_S, Qt::AltModifier);
  f->btnCancelar->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  Exec("UPDATE TMOV SET IDNAT = 71 WHERE IDMOV = :1", {id});
  Exec("UPDATE TITMMOV SET REGISTROEXPORTACAO = 'RE-1', DATARE = :1 WHERE IDMOV = :2",
       {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), id});
  const auto abre = [&] {
    RecriaModulo();
    EXPECT_TRUE(Modulo->AbreMovimento(id));
  };
  const auto fecha = [&] {
    f->SetModalResult(mrCancel);
    f->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  abre();
  f = Edita();
  EXPECT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsExportacao)));
  EXPECT_EQ(f->cREGISTROEXPORTACAO->text(), QStringLiteral("RE-1"));
  fecha();

  Exec("UPDATE TMOV SET IDNAT = 51 WHERE IDMOV = :1", {id});
  abre();
  Modulo->TItmMov()->Edit();
  f = Edita();
  EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsExportacao)));
  EXPECT_TRUE(Item("REGISTROEXPORTACAO")->IsNull());
  EXPECT_TRUE(Item("DATARE")->IsNull());
  Tecla(f, Qt::Key_S, Qt::AltModifier);
  fecha();
  Modulo->Salvar();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1 AND REGISTROEXPORTACAO IS NULL AND DATARE IS NULL",
                  {id}),
            1);

  // a user who may only consult the type sees the item with every editing command off
  Exec("UPDATE TUSRTMV SET ALTERAR = 0, INCLUIR = 0, EXCLUIR = 0 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'");
  LimpaCachesModulo();
  abre();
  f = Edita();
  EXPECT_FALSE(f->PodeEditar());
  for (QWidget* w : std::initializer_list<QWidget*>{f->btnNovo, f->btnSalvar, f->btnExcluir, f->btnOK})
    EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
  EXPECT_FALSE(f->actRecalcular->isEnabled());
  EXPECT_EQ(f->grdTributos->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(f->btnCancelar->isEnabled());
  fecha();
}

// EAN typing: the product of an EAN code row is found; an EAN code without its row is
// refused; the description lookup stays off.
TEST_P(ItemMovimentoForm, EanCodeFindsTheProductOfItsRow)
{
  qxui::Script script;
  Exec("INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD, INATIVO) VALUES (1, 1, '7891234567895', 11, 0)");
  AjustaTipo({{"QUALCODIGOIT", QStringLiteral("4")}, {"QUALTIPOUNID", QStringLiteral("B")}});
  NovoMovimento();
  TfdItemMovimento* f = Novo();
  EXPECT_FALSE(f->cIDPRD->isEnabled());
  script.Answer(mrOk, QStringLiteral("Registro nao existente"));
  TypeIntoSearch(f->cVALORCODIGOPRD, QStringLiteral("7890000000000"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Item("IDPRD")->IsNull());
  TypeIntoSearch(f->cVALORCODIGOPRD, QStringLiteral("7891234567895"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 11);
  EXPECT_DOUBLE_EQ(Item("PRECOUNITARIO")->AsFloat(), 40);
}

// A sale to a customer entered the same way and stored takes its quantity out of stock.
TEST_P(ItemMovimentoForm, SaleTypedInTheFormTakesItsQuantityOutOfStock)
{
  qxui::Script script;
  struct TRestauraEstoque {
    IMDEstoqueMov* Anterior = EstoqueMov();
    ~TRestauraEstoque() { SetEstoqueMov(Anterior); }
  } restaura;
  Exec(
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz SA', 'Matriz', "
      "'ES')");
  Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')");
  AjustaTipo({{"EFEITOSALDOA2", QStringLiteral("D")},
              {"QUALCODIGOIT", QStringLiteral("0")},
              {"BUSCARPRECOEM", 1},
              {"QUALTIPOUNID", QStringLiteral("E")},
              {"EDICAOPRECO", QStringLiteral("E")},
              {"CODFRMBRUTO", QStringLiteral("ZERO")},
              {"CODFRMSUBTOTAL", QStringLiteral("ZERO")},
              {"CODFRMLIQUIDO", QStringLiteral("ZERO")}},
             QStringLiteral("2.2.01"));
  RegistraEstoque();
  NovoMovimento(QStringLiteral("2.2.01"));
  Cab("CODFILIAL")->SetAsInteger(1);
  Cab("CODLOC")->SetAsString(QStringLiteral("01"));
  TfdItemMovimento* f = Novo();
  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("01.001"));
  Digita(f->cQUANTIDADE, QStringLiteral("2,5"));
  Tecla(f, Qt::Key_S, Qt::AltModifier);
  f->btnCancelar->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(Linhas(id), QStringLiteral("1:10 2.5x12.5 KG"));
  EXPECT_DOUBLE_EQ(
      ExecSQLValorDB(
          Db, QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE IDPRD = 10 AND CODFILIAL = 1 AND CODLOC = '01'"),
          {}, QVariant())
          .toDouble(),
      -2.5);
}

// Refusals: an unknown code (message, code cleared), a unit of another group (message,
// the item stays in edit), a price the type keeps; Escape with changes asks, and No keeps
// the item.
TEST_P(ItemMovimentoForm, RefusalsKeepTheItemInEdit)
{
  qxui::Script script;
  NovoMovimento();
  TfdItemMovimento* f = Novo();
  TDataSet* itens = Modulo->TItmMov();

  script.Answer(mrOk,
                QStringLiteral("Produto / Serviço 99.999 não foi cadastrado,está inativo ou não está disponível para "
                               "movimentações."));
  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("99.999"));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Item("IDPRD")->IsNull());
  EXPECT_TRUE(Item("CODIGOPRD")->IsNull());

  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("01.001"));
  ASSERT_EQ(Item("IDPRD")->AsInteger(), 10);
  script.Answer(mrOk, QStringLiteral("Registro nao existente"));
  TypeIntoSearch(f->cCODUND, QStringLiteral("M2"));
  QCoreApplication::processEvents();
  EXPECT_EQ(itens->State(), dsInsert);
  EXPECT_EQ(f->cCODUND->Edit()->text(), QStringLiteral("M2"));
  EXPECT_NE(Item("CODUND")->AsString(), QStringLiteral("M2"));
  EXPECT_EQ(script.Pending(), 0);

  // Escape: No keeps the form and the item; Yes drops the item
  script.Answer(mrNo, QStringLiteral("Abandona as alterações ?"));
  Tecla(f, Qt::Key_Escape);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(itens->State(), dsInsert);
  script.Answer(mrYes, QStringLiteral("Abandona as alterações ?"));
  Tecla(f, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fdItemMovimento, nullptr);
  EXPECT_EQ(itens->State(), dsBrowse);
  EXPECT_EQ(itens->RecordCount(), 0);

  // a type that keeps the price: the price is shown, not typed
  AjustaTipo({{"EDICAOPRECO", QStringLiteral("M")}});
  NovoMovimento();
  f = Novo();
  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("01.002"));
  EXPECT_TRUE(f->cPRECOUNITARIO->isVisibleTo(f));
  EXPECT_FALSE(f->cPRECOUNITARIO->isEnabled());
  QTest::keyClicks(f->cPRECOUNITARIO, QStringLiteral("99"));
  EXPECT_DOUBLE_EQ(Item("PRECOUNITARIO")->AsFloat(), 40);
}

// A stored item's unit typed over: the warning to check the quantity comes once as the
// typed unit leaves the one read, and the unit is taken.
TEST_P(ItemMovimentoForm, UnitTypedOverAStoredItemWarnsOnce)
{
  qxui::Script script;
  Exec("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('MG', 'Miligrama', 'KG', 0.000001)");
  NovoMovimento();
  TfdItemMovimento* f = Novo();
  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("01.001"));
  Digita(f->cQUANTIDADE, QStringLiteral("2"));
  Tecla(f, Qt::Key_S, Qt::AltModifier);
  f->btnCancelar->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  EXPECT_EQ(script.Shown().size(), 0);

  RecriaModulo(QStringLiteral("1.2.01"));
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  f = Edita();
  script.Answer(mrOk, QStringLiteral("Ao alterar a unidade do item de movimento, verifique a quantidade."));
  TypeIntoSearch(f->cCODUND, QStringLiteral("MG"));
  QCoreApplication::processEvents();
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_EQ(script.Shown().size(), 1);
  EXPECT_EQ(Item("CODUND")->AsString(), QStringLiteral("MG"));
  Tecla(f, Qt::Key_S, Qt::AltModifier);
  f->btnCancelar->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Modulo->Salvar();
  EXPECT_EQ(Linhas(id), QStringLiteral("1:10 2x12.5 MG"));
}

// The form by the type's columns and the module's parameters: groups, captions, the code
// panels of the product-code modes and the price sources offered.
TEST_P(ItemMovimentoForm, ControlsFollowTheTypeAndParameters)
{
  Exec(
      QStringLiteral("UPDATE ZPAR SET USAPRECOPROD1 = 1, NOMEDOPRECOPROD1 = 'Tabela A', USAPRECOPROD2 = 0, "
                     "NOMEDOPRECOPROD2 = 'Tabela B' WHERE CODCOLIGADA = 1"));
  LimpaParametrosGerais();
  const struct {
    const char* Caso;
    std::initializer_list<std::pair<const char*, QVariant>> Colunas;
    bool Valores;
    const char* Desconto;
    bool Ean;
    bool Seletor;
    bool Manter;
    QStringList Fontes;
  } casos[] = {
      {"sem desconto nem despesa", {{"USADESCIT", 0}, {"USADESPIT", 0}}, false, "Desconto", false, false, false, {}},
      {"desconto nomeado",
       {{"USADESCIT", 1}, {"NOMEDESCIT", QStringLiteral("Abatimento")}},
       true,
       "Abatimento",
       false,
       false,
       false,
       {}},
      {"código EAN", {{"QUALCODIGOIT", QStringLiteral("4")}}, false, "Desconto", true, false, false, {}},
      {"preço 1 e fórmula 01",
       {{"BUSCARPRECOEM", 1 + 16384}},
       false,
       "Desconto",
       false,
       true,
       false,
       {"Nenhum", "Tabela A", "Fórmula de Preço 01"}},
      {"preço 2 fora de uso",
       {{"BUSCARPRECOEM", 2 + 16384}},
       false,
       "Desconto",
       false,
       true,
       false,
       {"Nenhum", "Fórmula de Preço 01"}},
      {"só a fórmula 02", {{"BUSCARPRECOEM", 32768}}, false, "Desconto", false, false, true, {}},
      {"fórmula 02 e cliente",
       {{"BUSCARPRECOEM", 32768 + 65536}},
       false,
       "Desconto",
       false,
       true,
       false,
       {"Nenhum", "Fórmula de Preço 02", "Preço por cliente/fornecedor"}},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    const QString tipo = QStringLiteral("1.2.%1").arg(50 + n++);
    Tipo(tipo, {{"CODLOC", "01"}});
    TodosDireitos(tipo);
    AjustaTipo({{"QUALCODIGOIT", QStringLiteral("0")},
                {"BUSCARPRECOEM", 1},
                {"QUALTIPOUNID", QStringLiteral("E")},
                {"EDICAOPRECO", QStringLiteral("E")}},
               tipo);
    AjustaTipo(c.Colunas, tipo);
    NovoMovimento(tipo);
    TfdItemMovimento* f = Novo();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->gbValores->isVisibleTo(f), c.Valores);
    EXPECT_EQ(f->lblDesconto->text(), QString::fromUtf8(c.Desconto));
    EXPECT_EQ(f->pnlEAN->isVisibleTo(f), c.Ean);
    EXPECT_EQ(f->pnlCodigoPrd->isVisibleTo(f), !c.Ean);
    EXPECT_EQ(f->cIDPRD->isEnabled(), !c.Ean);
    EXPECT_EQ(f->cmbPrecoUnitario->isVisibleTo(f), c.Seletor);
    EXPECT_EQ(f->chkPRECOEDITADO->isVisibleTo(f), c.Manter);
    QStringList fontes;
    for (int i = 0; i < f->cmbPrecoUnitario->count(); ++i)
      fontes << f->cmbPrecoUnitario->itemText(i);
    EXPECT_EQ(fontes, c.Fontes);
    // it fits the smallest screen at its minimum size, and no caption is a column name
    EXPECT_LE(f->minimumSize().width(), 1366);
    EXPECT_LE(f->minimumSize().height(), 768);
    EXPECT_LE(f->minimumSizeHint().height(), 768);
    for (QLabel* l : f->findChildren<QLabel*>()) {
      const QString t = l->text().remove(u':').trimmed();
      EXPECT_FALSE(t == t.toUpper() && Modulo->TItmMov()->FindField(t)) << qPrintable(l->text());
    }
    f->SetModalResult(mrCancel);
    f->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

QX_INSTANTIATE_DB_TEST(ItemMovimentoForm);

}  // namespace
