/*
 * Drives the parameters dialog as a user would and checks what its controls show, what its record
 * holds and what reaches the database. A test stores rows, opens the dialog with Abre and works on
 * it by field name through Digita, Escolhe and Clica. Edits land in the dialog's TblParam; OK
 * carries them to FPARAM and to the record of ParametrosPecuno, and Cancel drops them. Rows must
 * be stored before Abre, and the answer to an expected message must be scripted before the action
 * that raises it.
 */
#include "PEdParam.h"
#include "PlenorbQX.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "TabelasFinanceirasFixture.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

// Sets the country for one scope. The destructor puts back the empty string and not the value
// found before, so an inner object would end the setting of an outer one.
class ParamPcnPais {
public:
  explicit ParamPcnPais(const char* Pais) { PlenorbQX()->SetPais(QString::fromLatin1(Pais)); }
  ~ParamPcnPais() { PlenorbQX()->SetPais(QString()); }
};

class ParamPcnDb : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    qxui::App();
    // The default database name is shared by the whole program, so the old one is kept and put
    // back in TearDown; otherwise later tests would go on with this test's database.
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    GravaParametrosPecuno();
    // a dialog the test does not answer fails it
    FSemDialogos = std::make_unique<qxui::Script>();
  }
  // Takes things down in reverse: the dialogs go while the script and the session still exist, and
  // the base fixture comes last.
  void TearDown() override
  {
    // A QPointer turns null once its form is destroyed, and deleting null does nothing, so a
    // dialog that is already gone is not freed twice.
    for (QPointer<TfdParamPcn>& f : FForms)
      delete f.data();
    FSemDialogos.reset();
    UnregisterMenuTarget(QStringLiteral("TfdParamPcn"));
    DefaultDatabaseName = FNomeBanco;
    TabelasFinanceiras::TearDown();
  }
  void Exec(const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(Db, Sql, Valores); }
  // One stored parameter of company 1 as its row holds it (TEXTO, else INTEIRO).
  QString Fparam(int Id)
  {
    const QVariant t = ExecSQLValorDB(Db, QStringLiteral("SELECT TEXTO FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = :1"),
                                      {Id}, QVariant());
    // An empty text counts as absent and sends the reading on to INTEIRO. A parameter with neither
    // value gives an empty string, while a stored 0 gives "0", so the two stay apart.
    if (!t.isNull() && !t.toString().isEmpty())
      return t.toString();
    return ExecSQLValorDB(Db, QStringLiteral("SELECT INTEIRO FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = :1"), {Id},
                          QVariant())
        .toString();
  }
  // Stores the value and reloads the record, so that ParametrosPecuno agrees with the table. A
  // plain Exec on FPARAM leaves the record as it was.
  void GravaFparam(int Id, const QVariant& Valor)
  {
    GravaParametro(Id, Valor);
    PEuParam::CarregaParametrosPecuno();
  }
  // Every stored parameter of company 1, in one text.
  QString TodosFparam()
  {
    QStringList l;
    // The order by ID makes two readings of the same rows give the same text, so one comparison
    // shows whether anything was written. A row 51 without text and with integer 2 gives "51=/2".
    ForEachSQLRecordDB(Db, QStringLiteral("SELECT ID, TEXTO, INTEIRO FROM FPARAM WHERE CODCOLIGADA = 1 ORDER BY ID"),
                       {}, [&](TDataSet* D) {
                         l << D->Fields(0)->AsString() + u'=' + D->Fields(1)->AsString() + u'/' +
                                  D->Fields(2)->AsString();
                       });
    return l.join(u';');
  }
  // Shows the dialog without blocking, so the test can go on working with it. It enters FForms at
  // once, so TearDown frees it even if an assertion ends the test early. The window is activated
  // and the events processed because the input helpers depend on keyboard focus.
  TfdParamPcn* Abre()
  {
    auto* f = CreateForm<TfdParamPcn>(nullptr);
    FForms << f;
    f->show();
    QApplication::setActiveWindow(f);
    QCoreApplication::processEvents();
    return f;
  }
  // Finds a control by its field name. A missing one is reported with that name and returned as
  // null, because ASSERT cannot be used in a function that returns a value; the typing, choosing
  // and clicking helpers test the pointer again.
  static QWidget* Ctl(TfdParamPcn* F, const char* Campo)
  {
    QWidget* c = F->Controle(QString::fromLatin1(Campo));
    EXPECT_NE(c, nullptr) << Campo;
    return c;
  }
  // Types into the edit and leaves it, as the user does.
  static void Digita(TfdParamPcn* F, const char* Campo, const QString& Texto)
  {
    auto* e = qobject_cast<QLineEdit*>(Ctl(F, Campo));
    ASSERT_NE(e, nullptr);
    QXSSetFocus(e);
    QCoreApplication::processEvents();
    e->selectAll();
    // The old text is removed and the new one sent key by key, so the edit filters each character
    // as it does for a user; setText would skip key handling.
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, Texto);
    Sai(F);
  }
  // Moves the focus to the help button. The edit's value is checked and posted when it loses the
  // focus, so a message about it appears during this call.
  static void Sai(TfdParamPcn* F)
  {
    F->btnAjuda->setFocus();
    QCoreApplication::processEvents();
  }
  static void Escolhe(TfdParamPcn* F, const char* Campo, const QString& Texto)
  {
    auto* c = qobject_cast<QComboBox*>(Ctl(F, Campo));
    ASSERT_NE(c, nullptr);
    // findText matches the whole entry by default, case included; a text that is not in the list
    // ends the helper before the popup opens.
    const int i = c->findText(Texto);
    ASSERT_GE(i, 0) << Texto.toStdString();
    QXSSetFocus(c);
    // The entry is taken from the open list with Return, as a user does. Setting the combo's index
    // in code would not emit Qt's activated signal.
    c->showPopup();
    c->view()->setCurrentIndex(c->model()->index(i, 0));
    QTest::keyClick(c->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  // Toggles a check box, so the result depends on its state before. A disabled button ignores
  // click(), which then shows up as a change that did not happen.
  static void Clica(TfdParamPcn* F, const char* Campo)
  {
    auto* b = qobject_cast<QAbstractButton*>(Ctl(F, Campo));
    ASSERT_NE(b, nullptr);
    QXSSetFocus(b);
    b->click();
    QCoreApplication::processEvents();
  }
  static bool Marcada(TfdParamPcn* F, const char* Campo)
  {
    return qobject_cast<QAbstractButton*>(Ctl(F, Campo))->isChecked();
  }
  // Reads the dialog's record, neither the control nor the database, and so shows what an edit has
  // posted before any OK. A boolean reads as "True" or "False", and a cleared value as empty text.
  static QString Linha(TfdParamPcn* F, const char* Campo)
  {
    return F->TblParam->FieldByName(QString::fromLatin1(Campo))->AsString();
  }
  QList<QPointer<TfdParamPcn>> FForms;
  QString FNomeBanco;
  std::unique_ptr<qxui::Script> FSemDialogos;
};

TEST_P(ParamPcnDb, MenuOpensTheStoredValuesAndOkWithoutAnEditWritesNothing)
{
  RegistraParamPcn();
  ASSERT_TRUE(IsMenuTargetRegistered(QStringLiteral("TfdParamPcn")));
  // another session stored 3 decimal places: the dialog reloads the record
  Exec(QStringLiteral("UPDATE FPARAM SET INTEIRO = 3 WHERE CODCOLIGADA = 1 AND ID = 51"));
  // The shared record says 2 while the table says 3, so the 3 expected in the edit proves a new
  // reading of FPARAM.
  ParametrosPecuno()->NumCasasDecimais = 2;
  bool visto = false;
  // The dialog runs modally inside RunTarget, so the checks and the click on OK have to happen in
  // this hook. The flag visto proves that it ran, and the former hook is put back afterwards.
  const TModalFormHook antes = SetModalFormHook([&](TForm* Form) {
    auto* f = qobject_cast<TfdParamPcn*>(Form);
    ASSERT_NE(f, nullptr);
    visto = true;
    EXPECT_EQ(qobject_cast<QLineEdit*>(Ctl(f, "NumCasasDecimais"))->text(), QStringLiteral("3"));
    // it fits the screen at no less than its layout's minimum
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 768);
    EXPECT_GE(f->width(), f->minimumSizeHint().width());
    EXPECT_GE(f->height(), f->minimumSizeHint().height());
    // a value stored meanwhile by someone else is not overwritten by an OK without edits
    Exec(QStringLiteral("UPDATE FPARAM SET INTEIRO = 1 WHERE CODCOLIGADA = 1 AND ID = 51"));
    f->btnOK->click();
  });
  TfQXSMDI::RunTarget(QStringLiteral("TfdParamPcn"));
  SetModalFormHook(antes);
  EXPECT_TRUE(visto);
  // The 1 stored while the dialog was open must survive; an OK that wrote the 3 on display would
  // show here.
  EXPECT_EQ(Fparam(51), QStringLiteral("1"));
}

TEST_P(ParamPcnDb, DecimalPlacesOutsideZeroToFourAreRefused)
{
  struct Caso {
    const char* Texto;
    bool Aceito;
  };
  // Both limits, 0 and 4, are accepted and 5 lies just outside. The refused 5 must come first,
  // because it expects the initial 2 to remain, which the accepted values replace.
  for (const Caso& c : {Caso{"5", false}, Caso{"0", true}, Caso{"4", true}}) {
    SCOPED_TRACE(c.Texto);
    TfdParamPcn* f = Abre();
    {
      qxui::Script s;
      if (!c.Aceito)
        s.Answer(mrOk, "O número de casas decimais deve ser um valor entre 0 e 4");
      Digita(f, "NumCasasDecimais", QString::fromLatin1(c.Texto));
    }
    {
      // the refused text is still in the edit: OK posts it and is refused again
      qxui::Script s;
      if (!c.Aceito)
        s.Answer(mrOk, "O número de casas decimais deve ser um valor entre 0 e 4");
      f->btnOK->click();
    }
    // A refused OK leaves the dialog open, so Cancel has to close it and drop the 5.
    if (!c.Aceito)
      f->btnCancelar->click();
    EXPECT_EQ(Fparam(51), c.Aceito ? QString::fromLatin1(c.Texto) : QStringLiteral("2"));
    EXPECT_EQ(ParametrosPecuno()->NumCasasDecimais, c.Aceito ? QString::fromLatin1(c.Texto).toInt() : 2);
  }
}

TEST_P(ParamPcnDb, ExpectedSettlementNotSetShowsTheDueDateRule)
{
  // Here -1 under 376 means not set, and the group then falls back on the rule in 61, whose value
  // 2 reads "Primeiro Dia Útil Anterior".
  GravaFparam(376, -1);
  GravaFparam(61, 2);
  TfdParamPcn* f = Abre();
  auto* r = qobject_cast<TQXSDBRadioGroup*>(Ctl(f, "AceitaPrevFimSemPagar"));
  // ItemIndex is negative when no button is chosen, so this stops the test before Button is called
  // with such an index.
  ASSERT_GE(r->ItemIndex(), 0);
  EXPECT_EQ(r->Button(r->ItemIndex())->text(), QStringLiteral("Primeiro Dia Útil Anterior"));
}

TEST_P(ParamPcnDb, SequentialCustomerCodesFollowTheMaskAndStartTheCounter)
{
  // The counter must be absent at the start. The final query has -1 as its default, which tells a
  // missing counter from one that was created with 0.
  Exec(QStringLiteral("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'CODCFO'"));
  GravaFparam(1001, QStringLiteral("####"));
  TfdParamPcn* f = Abre();
  // letters other than the mask's are not typed
  Digita(f, "MascaraCliFor", QStringLiteral("XqL#.#"));
  // X and q are dropped on typing, so the six characters typed leave four.
  EXPECT_EQ(qobject_cast<QLineEdit*>(Ctl(f, "MascaraCliFor"))->text(), QStringLiteral("L#.#"));
  EXPECT_FALSE(Ctl(f, "UsarCodCFOSequencial")->isEnabled());
  Digita(f, "MascaraCliFor", QStringLiteral("####"));
  // The option opens for "####", where "L#.#" kept it closed. The ASSERT matters because the click
  // that follows would do nothing on a disabled box.
  ASSERT_TRUE(Ctl(f, "UsarCodCFOSequencial")->isEnabled());
  Clica(f, "UsarCodCFOSequencial");
  Clica(f, "BloquearCodCfo");
  // a mask with a separator disables and unchecks both
  Digita(f, "MascaraCliFor", QStringLiteral("##.##"));
  EXPECT_FALSE(Ctl(f, "UsarCodCFOSequencial")->isEnabled());
  EXPECT_FALSE(Marcada(f, "UsarCodCFOSequencial"));
  EXPECT_FALSE(Marcada(f, "BloquearCodCfo"));
  Digita(f, "MascaraCliFor", QStringLiteral("####"));
  // Going back to "####" enables the option again but does not tick it, so this click turns it on.
  Clica(f, "UsarCodCFOSequencial");
  f->btnOK->click();
  // the next code given is 1
  EXPECT_EQ(
      ExecSQLValorDB(Db, QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODAUTOINC = 'CODCFO'"), {}, -1).toInt(),
      0);
  EXPECT_TRUE(ParametrosPecuno()->UsarCodCFOSequencial);
}

TEST_P(ParamPcnDb, PortugalHidesTheTaxPageAndKeepsItsValues)
{
  // Income tax is switched on and one of its codes stored, which gives the hidden page values that
  // could be lost.
  GravaFparam(180, true);
  GravaFparam(161, QStringLiteral("DARF"));
  for (const char* pais : {"", "PTG"}) {
    SCOPED_TRACE(pais);
    // The country is set before the dialog is built, because the pages on view depend on it; it
    // lasts until the end of the pass.
    ParamPcnPais p(pais);
    TfdParamPcn* f = Abre();
    const bool portugal = QLatin1String(pais) == QLatin1String("PTG");
    EXPECT_EQ(f->PaginaVisivel(QStringLiteral("Impostos/Tributos")), !portugal);
    EXPECT_EQ(Ctl(f, "UsarIRRF")->isHidden(), portugal);
    // An OK without any change writes nothing, so a field on another page is edited to give OK
    // some work.
    Digita(f, "NumCasasDecimais", QStringLiteral("3"));
    qxui::Script s;
    // The refusal for incomplete income-tax settings would otherwise count as an unanswered
    // dialog. Cancel follows because a refused OK leaves the dialog open.
    s.Answer(mrOk, "Os seguintes parâmetros da pasta Imposto de Renda não foram definidos:");
    f->btnOK->click();
    f->btnCancelar->click();
    EXPECT_EQ(Fparam(180), QStringLiteral("1"));
    EXPECT_EQ(Fparam(161), QStringLiteral("DARF"));
  }
}

TEST_P(ParamPcnDb, EntryPageRules)
{
  // Number 4 switches optional table 2 on and 5 names it "Obra", the entry picked in both lists
  // below.
  GravaFparam(4, true);
  GravaFparam(5, QStringLiteral("Obra"));
  TfdParamPcn* f = Abre();
  // optional table 2 as vendor table cannot be switched off
  Escolhe(f, "TabOpcVendor", QStringLiteral("Obra"));
  EXPECT_FALSE(Ctl(f, "UsarTabOp2")->isEnabled());
  EXPECT_TRUE(Ctl(f, "UsarTabOp1")->isEnabled());
  // two budget levels without a second-level table are refused on OK
  f->MostraPagina(QStringLiteral("Lançamentos/Orçamento"));
  auto* niveis = qobject_cast<TQXSDBRadioGroup*>(Ctl(f, "NumeroDeNiveisOrcamento"));
  // Buttons count from 0, so Button(1) is the choice of two levels, which also brings the list for
  // the second level into view.
  niveis->Button(1)->click();
  EXPECT_FALSE(Ctl(f, "TabNivel2Orcamento")->isHidden());
  {
    qxui::Script s;
    s.Answer(mrOk, "Deve ser selecionada uma tabela para o segundo Nível do Orcamento.");
    f->btnOK->click();
  }
  // The refusal comes before any writing: the table and the shared record both stay at one level.
  EXPECT_EQ(Fparam(383), QStringLiteral("1"));
  EXPECT_EQ(ParametrosPecuno()->NumeroDeNiveisOrcamento, 1);
  Escolhe(f, "TabNivel2Orcamento", QStringLiteral("Obra"));
  f->btnOK->click();
  EXPECT_EQ(Fparam(383), QStringLiteral("2"));
  EXPECT_EQ(Fparam(385), QStringLiteral("201"));
  // The vendor table chosen at the start was held back by the refused OK and is stored with the
  // accepted one, as table number 2.
  EXPECT_EQ(Fparam(179), QStringLiteral("2"));
}

TEST_P(ParamPcnDb, FineDefaultAndFormulasExcludeEachOther)
{
  Exec(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO) VALUES (1, 'F', 'J1', 'Juros')"));
  // Formulas start switched on, so the later click on UsarFormulasParaValores turns them off.
  GravaFparam(323, true);
  TfdParamPcn* f = Abre();
  f->MostraPagina(QStringLiteral("Valores/Gerais"));
  for (const char* c : {"DfFormulaJuros", "DfFormulaMulta", "DfFormulaDesconto", "DfFormulaCapitalizacao"})
    EXPECT_TRUE(Ctl(f, c)->isEnabled()) << c;
  // A default fine closes the fine formula and its label alone; the other three formulas stay
  // open.
  Digita(f, "ValorDefaultMulta", QStringLiteral("2,5"));
  EXPECT_FALSE(Ctl(f, "DfFormulaMulta")->isEnabled());
  EXPECT_FALSE(f->Rotulo(QStringLiteral("DfFormulaMulta"))->isEnabled());
  for (const char* c : {"DfFormulaJuros", "DfFormulaDesconto", "DfFormulaCapitalizacao"})
    EXPECT_TRUE(Ctl(f, c)->isEnabled()) << c;
  // Switching formulas off closes all four lists, while the default fine stays open for typing.
  Clica(f, "UsarFormulasParaValores");
  for (const char* c : {"DfFormulaJuros", "DfFormulaMulta", "DfFormulaDesconto", "DfFormulaCapitalizacao"})
    EXPECT_FALSE(Ctl(f, c)->isEnabled()) << c;
  EXPECT_TRUE(Ctl(f, "ValorDefaultMulta")->isEnabled());
}

TEST_P(ParamPcnDb, UniqueCnpjWithRepeatedNumbersAsksAndStaysOff)
{
  // Two customers with different codes share one CNPJ, which is the repetition that raises the
  // question.
  Exec(QStringLiteral(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, CGCCFO, PESSOAFISOUJUR) VALUES "
      "(1, 'C1', 'Um', 'Um', 1, '11.111.111/0001-11', 'J'), "
      "(1, 'C2', 'Dois', 'Dois', 1, '11.111.111/0001-11', 'J')"));
  TfdParamPcn* f = Abre();
  f->MostraPagina(QStringLiteral("Cli/For/Gerais"));
  {
    qxui::Script s;
    s.Answer(mrNo, "Atenção! Já existem clientes/fornecedores cadastrados com o mesmo CNPJ.");
    Clica(f, "CNPJUnico");
  }
  // Answering no takes the tick back in the control as well as in the record, and the eight-digit
  // option is not closed.
  EXPECT_FALSE(Marcada(f, "CNPJUnico"));
  EXPECT_EQ(Linha(f, "CNPJUnico"), QStringLiteral("False"));
  EXPECT_TRUE(Ctl(f, "CNPJOitoDigitosUnicos")->isEnabled());
  // without repetitions the option excludes the other two
  Exec(QStringLiteral("DELETE FROM FCFO WHERE CODCFO = 'C2'"));
  // With C2 deleted no number is repeated, so no answer is prepared: a question at this point
  // would fail the test.
  Clica(f, "CNPJUnico");
  EXPECT_TRUE(Marcada(f, "CNPJUnico"));
  EXPECT_FALSE(Ctl(f, "CNPJOitoDigitosUnicos")->isEnabled());
  EXPECT_FALSE(Ctl(f, "CNPJIgualSeCEIDiferente")->isEnabled());
}

TEST_P(ParamPcnDb, InssMinimumGoesToZeroOnlyWithoutPendingValues)
{
  GravaFparam(310, true);
  GravaFparam(413, 50.0);
  // A NULL in IDLANINSS marks the value as pending. The update further down fills it with 9, after
  // which the same typing is accepted.
  Exec(QStringLiteral("INSERT INTO FVALORINSS (CODCOLIGADA, IDLAN, IDLANINSS) VALUES (1, 7, NULL)"));
  TfdParamPcn* f = Abre();
  f->MostraPagina(QStringLiteral("Impostos/Tributos/INSS"));
  {
    qxui::Script s;
    s.Answer(mrOk, "O valor mínimo do INSS só poderá ser alterado para \"zero\", se não existiremvalores pendentes");
    Digita(f, "ValorMinimoINSS", QStringLiteral("0"));
  }
  // The refused 0 does not stay in the record, which keeps the 50 loaded at opening.
  EXPECT_EQ(f->TblParam->FieldByName(QStringLiteral("ValorMinimoINSS"))->AsCurrency(), Currency::FromInt(50));
  Exec(QStringLiteral("UPDATE FVALORINSS SET IDLANINSS = 9"));
  Digita(f, "ValorMinimoINSS", QStringLiteral("0"));
  EXPECT_EQ(f->TblParam->FieldByName(QStringLiteral("ValorMinimoINSS"))->AsCurrency(), Currency());
}

TEST_P(ParamPcnDb, DefaultTributesAreStoredByOkAndDroppedByCancel)
{
  Exec(QStringLiteral("CREATE TABLE TTRB (CODTRB VARCHAR(10) NOT NULL, DESCRICAO VARCHAR(60), PRIMARY KEY (CODTRB))"));
  Exec(QStringLiteral("INSERT INTO TTRB (CODTRB, DESCRICAO) VALUES ('ISS', 'Serviços'), ('PIS', 'PIS')"));
  // Cancel is tried first, since a row stored by an earlier OK would spoil its expected count of
  // 0.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    TfdParamPcn* f = Abre();
    f->MostraPagina(QStringLiteral("Impostos/Tributos/Tributos"));
    {
      qxui::Script s;
      // Nothing is selected yet in the list, so the first click must add no row.
      s.Answer(mrOk, "É necessário selecionar um tributo.");
      f->btnIncluiTributo->click();
    }
    f->cTributo->setFocus();
    // The Down key selects a tribute from the keyboard, and the next click adds it.
    QTest::keyClick(f->cTributo, Qt::Key_Down);
    f->btnIncluiTributo->click();
    {
      qxui::Script s;
      s.Answer(mrOk, "Tributo já incluído.");
      f->btnIncluiTributo->click();
    }
    // The repeated tribute was refused, so one row is left; it exists in the dialog alone until OK
    // writes it to FTRBPARAM.
    EXPECT_EQ(f->qTrbParam->RecordCount(), 1);
    (ok ? f->btnOK : f->btnCancelar)->click();
    EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM FTRBPARAM WHERE CODCOLIGADA = 1"), {}, 0).toInt(),
              ok ? 1 : 0);
  }
}

TEST_P(ParamPcnDb, AFailureAfterTheChecksLeavesTheStoredValuesAndTheRecord)
{
  // Position 1 is taken in the database. The line appended below with the same position is posted
  // in the dialog without complaint and clashes only when OK writes it, after the checks have
  // passed.
  Exec(QStringLiteral("INSERT INTO ECFGAUTEN (POSICAO, DESCRICAO) VALUES (1, 'Data')"));
  const QString antes = TodosFparam();
  TfdParamPcn* f = Abre();
  Digita(f, "NumCasasDecimais", QStringLiteral("3"));
  // a new layout line with the position of a stored one cannot be written
  f->TabAutent->Append();
  f->TabAutent->FieldByName(QStringLiteral("POSICAO"))->SetAsInteger(1);
  f->TabAutent->Post();
  {
    qxui::Script s;
    s.Answer(mrOk, "Violação de chave");
    f->btnOK->click();
  }
  EXPECT_TRUE(f->isVisible());
  // The valid 3 for the decimal places must not be stored on its own: the rows and the shared
  // record both read as before the failed OK.
  EXPECT_EQ(TodosFparam(), antes);
  EXPECT_EQ(ParametrosPecuno()->NumCasasDecimais, 2);
  // a refused check stores nothing either: income tax without its documents
  f->TabAutent->Last();
  // Last followed by Delete removes the line appended above, so the next OK no longer meets the
  // key clash.
  f->TabAutent->Delete();
  Clica(f, "UsarIRRF");
  {
    qxui::Script s;
    s.Answer(mrOk, "Os seguintes parâmetros da pasta Imposto de Renda não foram definidos:");
    f->btnOK->click();
  }
  EXPECT_EQ(TodosFparam(), antes);
  EXPECT_FALSE(ParametrosPecuno()->UsarIRRF);
  // The second click unticks income tax, the cause of the refusal. The 3 typed at the beginning is
  // still in the dialog and is stored at last.
  Clica(f, "UsarIRRF");
  f->btnOK->click();
  EXPECT_EQ(Fparam(51), QStringLiteral("3"));
}

TEST_P(ParamPcnDb, ReversalLotIsCreatedOrRefused)
{
  // Lot 8 exists and belongs to another application, so it is refused; lot 9 does not exist, so it
  // can be created.
  Exec(QStringLiteral("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, DESCRICAO, INTEGRAAPLICACAO) VALUES (1, 8, 'C', 'C')"));
  TfdParamPcn* f = Abre();
  f->MostraPagina(QStringLiteral("Contabilidade/Exportação"));
  {
    qxui::Script s;
    s.Answer(mrOk, "Este lote não foi gerado pelo QX Pecuno.");
    Digita(f, "NumLoteEstorno", QStringLiteral("8"));
  }
  {
    // The refused 8 is still in the edit, so OK meets the same refusal and leaves parameter 391 at
    // 0.
    qxui::Script s;
    s.Answer(mrOk, "Este lote não foi gerado pelo QX Pecuno.");
    f->btnOK->click();
  }
  EXPECT_EQ(Fparam(391), QStringLiteral("0"));
  Digita(f, "NumLoteEstorno", QStringLiteral("9"));
  f->btnOK->click();
  EXPECT_EQ(Fparam(391), QStringLiteral("9"));
  // OK has created the missing lot as well as storing its number, and the description shows who
  // made it.
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT DESCRICAO FROM CLOTE WHERE CODCOLIGADA = 1 AND CODLOTE = 9"), {},
                           QString())
                .toString(),
            QStringLiteral("Lote de Estorno do QX Pecuno"));
}

TEST_P(ParamPcnDb, DependentControlsFollowTheirMasters)
{
  GravaFparam(26, true);  // optional value 3 in use, adding, 10 days
  GravaFparam(28, 1);
  GravaFparam(29, 10);
  GravaFparam(128, 1);  // simple blocking with a minimum
  GravaFparam(254, 30.0);
  GravaFparam(145, true);  // accounting events with the income-tax events
  GravaFparam(250, 4);
  GravaFparam(251, 5);
  GravaFparam(313, 6);
  GravaFparam(182, true);  // counterpart
  TfdParamPcn* f = Abre();
  EXPECT_FALSE(Ctl(f, "ComplAcaoValOp3")->isHidden());
  EXPECT_TRUE(f->findChild<QWidget*>(QStringLiteral("cAteVencimento3"))->isHidden());
  // a subtracting action keeps only "up to the due date"
  f->MostraPagina(QStringLiteral("Valores/Opcionais"));
  Escolhe(f, "AcaoValorOp3", QStringLiteral("Descontar"));
  // The ten days loaded from 29 do not suit a subtraction, so the change of action sets them to 0.
  EXPECT_EQ(Linha(f, "ComplAcaoValOp3"), QStringLiteral("0"));
  EXPECT_TRUE(Ctl(f, "ComplAcaoValOp3")->isHidden());
  auto* ate = qobject_cast<QCheckBox*>(f->findChild<QWidget*>(QStringLiteral("cAteVencimento3")));
  EXPECT_FALSE(ate->isHidden());
  EXPECT_FALSE(ate->isChecked());
  Escolhe(f, "AcaoValorOp3", QStringLiteral("Nada"));
  // With no action chosen there is nothing left to limit, so the check box goes away too.
  EXPECT_TRUE(ate->isHidden());
  // double blocking resets the minimum and shows the supervisors option
  EXPECT_TRUE(Ctl(f, "DesbloqueioSupervisorDif")->isHidden());
  // Button(2) is double blocking. The minimum of 30 loaded from 254 must fall to zero with it.
  qobject_cast<TQXSDBRadioGroup*>(Ctl(f, "UsarBloqueio"))->Button(2)->click();
  EXPECT_EQ(f->TblParam->FieldByName(QStringLiteral("ValMinimoBloqueio"))->AsCurrency(), Currency());
  EXPECT_FALSE(Ctl(f, "DesbloqueioSupervisorDif")->isHidden());
  // grouped debits exclude the counterpart and the single entry
  EXPECT_FALSE(Ctl(f, "ExportarAgrupado")->isEnabled());
  // The counterpart starts switched on and keeps grouping closed. Unticking it opens grouping, and
  // ticking grouping then closes the counterpart: the exclusion works both ways.
  Clica(f, "UsarContrapartida");
  EXPECT_TRUE(Ctl(f, "ExportarAgrupado")->isEnabled());
  Clica(f, "ExportarAgrupado");
  EXPECT_FALSE(Ctl(f, "UsarContrapartida")->isEnabled());
  EXPECT_FALSE(Ctl(f, "ContabilUmParaUm")->isEnabled());
  EXPECT_TRUE(Ctl(f, "AgrupaSeComplDif")->isEnabled());
  // without accounting events the tax events are cleared
  Clica(f, "UsarEventoContab");
  EXPECT_FALSE(Ctl(f, "EventoIRPessoaJurid")->isEnabled());
  // Cleared means NULL and not 0: the events 4, 5 and 6 loaded at opening must leave no value
  // behind.
  for (const char* c : {"EventoIRPessoaJurid", "EventoIRPessoaFisica", "EventoINSS"})
    EXPECT_TRUE(f->TblParam->FieldByName(QString::fromLatin1(c))->IsNull()) << c;
  f->btnOK->click();
  // OK stores what the dependencies changed along with what was clicked: the days went from 10 to
  // 0, grouping is on and the counterpart is off.
  EXPECT_EQ(Fparam(29), QStringLiteral("0"));
  EXPECT_EQ(Fparam(140), QStringLiteral("1"));
  EXPECT_EQ(Fparam(182), QStringLiteral("0"));
}

TEST_P(ParamPcnDb, ExpectedSettlementDatesAndTheExportOnOpening)
{
  GravaFparam(62, true);  // expected settlement dates in use
  GravaFparam(44, true);  // optional date 2 in use
  GravaFparam(45, QStringLiteral("Entrega"));
  GravaFparam(142, true);  // one entry per accounting with grouped debits stored beside it
  GravaFparam(140, true);
  TfdParamPcn* f = Abre();
  // the stored export is made consistent on opening, and stays stored until an OK with a change
  EXPECT_EQ(Linha(f, "ExportarAgrupado"), QStringLiteral("0"));
  EXPECT_EQ(Linha(f, "UsarContrapartida"), QStringLiteral("False"));
  EXPECT_EQ(Fparam(140), QStringLiteral("1"));
  // Code 5 is the expected settlement date; it is offered here while that option is on and must
  // leave these lists once it is off.
  EXPECT_TRUE(f->CodigosLista(QStringLiteral("tblDataContabBx")).contains(QVariant(5)));
  EXPECT_TRUE(f->CodigosLista(QStringLiteral("tblDataContabBx")).contains(QVariant(9)));
  EXPECT_FALSE(Ctl(f, "AceitaPrevFimSemPagar")->isHidden());
  // a default of "Previsão de Baixa" keeps the option on
  f->MostraPagina(QStringLiteral("Datas/Opcionais"));
  Escolhe(f, "DefaultDataOp2", QStringLiteral("Previsão de Baixa"));
  EXPECT_FALSE(Ctl(f, "UsarDataPrevBx")->isEnabled());
  // The default has to move to another date first, since it keeps the option disabled and a click
  // on a disabled box does nothing.
  Escolhe(f, "DefaultDataOp2", QStringLiteral("Vencimento"));
  ASSERT_TRUE(Ctl(f, "UsarDataPrevBx")->isEnabled());
  f->MostraPagina(QStringLiteral("Datas/Gerais"));
  // The option was on, so this click turns it off. The control that depends on it is hidden and
  // code 5 leaves five lists at once.
  Clica(f, "UsarDataPrevBx");
  EXPECT_TRUE(Ctl(f, "AceitaPrevFimSemPagar")->isHidden());
  for (const char* l :
       {"tblDatasDefault", "tblDataConversaoBaixa", "tblDataDefaultBaixa", "tblDataContabInc", "tblDataContabBx"})
    EXPECT_FALSE(f->CodigosLista(QString::fromLatin1(l)).contains(QVariant(5))) << l;
  // the lists built only at opening keep it
  EXPECT_TRUE(f->CodigosLista(QStringLiteral("tblDatasCustCh")).contains(QVariant(5)));
}

TEST_P(ParamPcnDb, DefaultAccountsShowTheNamesOfTheirValues)
{
  GravaFparam(22, QStringLiteral("Frete"));
  // TIPO 1 goes to the debit list and 2 to the credit list. The third row belongs to company 2 and
  // must not appear, so each list holds one record.
  Exec(
      QStringLiteral("INSERT INTO FPARCONT (CODCOLIGADA, VALOR, TIPO, CODCONTA) VALUES (1, 4, 1, '1.1'), "
                     "(1, 20, 2, '2.1'), (2, 0, 1, '9')"));
  TfdParamPcn* f = Abre();
  ASSERT_EQ(f->qParContDeb->RecordCount(), 1);
  // VALOR holds a number and the grid shows a name for it: 4 takes the name stored in parameter
  // 22.
  EXPECT_EQ(f->qParContDeb->FieldByName(QStringLiteral("VALOR"))->DisplayText(), QStringLiteral("Frete"));
  ASSERT_EQ(f->qParContCred->RecordCount(), 1);
  // The two spaces after IRRF are part of the expected name.
  EXPECT_EQ(f->qParContCred->FieldByName(QStringLiteral("VALOR"))->DisplayText(), QStringLiteral("IRRF  Apl. Fin."));
}

TEST_P(ParamPcnDb, TaxSuppliersAreSuppliersOfTheCompany)
{
  // C1 is a customer and G1 belongs to company 0, so both are refused; F1 is a supplier of company
  // 1 and is accepted.
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES "
                     "(1, 'C1', 'Cliente', 'Cliente', 1), (1, 'F1', 'Receita', 'Receita', 2), "
                     "(0, 'G1', 'Global', 'Global', 3)"));
  GravaFparam(180, true);
  TfdParamPcn* f = Abre();
  f->MostraPagina(QStringLiteral("Impostos/Tributos/Imposto de Renda"));
  struct Caso {
    const char* Codigo;
    const char* Recusa;
  };
  for (const Caso& c : {Caso{"C1", "Fornecedor não existe"}, Caso{"G1", "Fornecedor não existe"}, Caso{"F1", ""}}) {
    SCOPED_TRACE(c.Codigo);
    qxui::Script s;
    // An empty refusal text means that the code is accepted; no answer is then prepared, and a
    // message would fail the test.
    if (*c.Recusa)
      s.Answer(mrOk, c.Recusa);
    Digita(f, "CodCfoIRPJ", QString::fromLatin1(c.Codigo));
    // A refused code leaves the field empty instead of holding the text typed.
    EXPECT_EQ(Linha(f, "CodCfoIRPJ"), *c.Recusa ? QString() : QString::fromLatin1(c.Codigo));
  }
  // The supplier's company is filled in along with the accepted code, though only the code was
  // typed.
  EXPECT_EQ(Linha(f, "CodColCfoIRPJ"), QStringLiteral("1"));
}

QX_INSTANTIATE_DB_TEST(ParamPcnDb);

}  // namespace
