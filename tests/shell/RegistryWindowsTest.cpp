// The registry windows of the shell as a user drives them: opened from the main
// window's menu, typed into with keys, buttons clicked, the database read.
#include "RegistryWindowsFixture.h"
#include "AdoPadrao.h"
#include "LookupTyping.h"
#include "PLRegistroGlobais.h"
#include "PLdMunicipio.h"
#include "PLvMunicipio.h"
#include "QXSCrypto.h"
#include "QXSViewTools.h"
#include "ui/Actions.h"
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTableWidget>

namespace {

// The open window of the class in the main window, whichever module's subclass it is.
template <class T> T* Janela(QMdiArea* Area)
{
  for (QMdiSubWindow* w : Area->subWindowList())
    if (auto* f = qobject_cast<T*>(w->widget()))
      return f;
  return nullptr;
}

// A new company: a failed save keeps it editable and its code; the supervisor who made
// it may then select it; no company is deleted, and the list says why.
TEST_P(RegistryWindows, CompaniesAreCreatedFoundAndEdited)
{
  Menu("mnuColigadas");
  QPointer<TfvColig> lista = fvColig;
  ASSERT_TRUE(lista);
  Clica(lista->btnNovo);
  QPointer<TfdColig> f = fdColig;
  ASSERT_TRUE(f);
  TDataSet* ds = f->GetDataSet();
  ASSERT_EQ(ds->State(), dsInsert);
  EXPECT_EQ(f->cCODCOLIGADA->text(), QStringLiteral("2"));
  Digita(f->cNOMEFANTASIA, QStringLiteral("Pedreira Norte"));
  Digita(f->cCGC, QStringLiteral("11222333000181"));
  // the legal name is missing: one message, the row stays as typed
  qsizetype mark = Base->Shown().size();
  Base->Answer(mrOk, QStringLiteral("deve ter um valor"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark).size(), 1) << Dialogos(mark).join(u'|').toStdString();
  EXPECT_EQ(ds->State(), dsInsert);
  EXPECT_EQ(f->cNOMEFANTASIA->text(), QStringLiteral("Pedreira Norte"));
  Digita(f->cNOME, QStringLiteral("Pedreira Norte Ltda"));
  mark = Base->Shown().size();
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList()) << Dialogos(mark).join(u'|').toStdString();
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toString(),
            QStringLiteral("Pedreira Norte Ltda"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT CGC FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toString(),
            QStringLiteral("11.222.333/0001-81"));
  // edited: a postal code takes digits only, in its mask; a bad e-mail is refused once
  TQXSDBEdit* cep = f->findChild<TQXSDBEdit*>(QStringLiteral("cCEP"));
  TQXSDBEdit* email = f->findChild<TQXSDBEdit*>(QStringLiteral("cEMAIL"));
  ASSERT_TRUE(cep && email);
  f->PageCtrl->setCurrentWidget(f->tsEndereco);
  Digita(cep, QStringLiteral("abcde"));
  EXPECT_EQ(cep->displayText(), QStringLiteral("_____-___"));
  Digita(cep, QStringLiteral("29100000"));
  mark = Base->Shown().size();
  Base->Answer(mrOk, QStringLiteral("E-mail inválido"));
  Digita(email, QStringLiteral("naoemail"));
  EXPECT_EQ(Dialogos(mark).size(), 1);
  Digita(email, QStringLiteral("vendas@pedreira.com.br"));
  mark = Base->Shown().size();
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList());
  EXPECT_EQ(Valor(QStringLiteral("SELECT CEP FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toString(),
            QStringLiteral("29100-000"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT EMAIL FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toString(),
            QStringLiteral("vendas@pedreira.com.br"));
  // the next new company takes the next code, none is skipped
  Clica(f->btnNovo);
  EXPECT_EQ(f->cCODCOLIGADA->text(), QStringLiteral("3"));
  // a half-typed number is not judged when the form is closed
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  f->cCGC->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(f->cCGC, QStringLiteral("1122"));
  mark = Base->Shown().size();
  Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
  Clica(f->btnDesfazer);
  EXPECT_EQ(Dialogos(mark).filter(QStringLiteral("Valor de entrada inválido")), QStringList());
  // the company undone took no code: the next is offered the same; one another user
  // saved with it meanwhile makes this one take the next
  Clica(f->btnNovo);
  EXPECT_EQ(f->cCODCOLIGADA->text(), QStringLiteral("3"));
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (3, 'Outra', '1', 'Outra')"));
  Digita(f->cNOMEFANTASIA, QStringLiteral("Marmoraria Leste"));
  Digita(f->cCGC, QStringLiteral("11444777000161"));
  Digita(f->cNOME, QStringLiteral("Marmoraria Leste Ltda"));
  mark = Base->Shown().size();
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList()) << Dialogos(mark).join(u'|').toStdString();
  EXPECT_EQ(f->cCODCOLIGADA->text(), QStringLiteral("4"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = 4")).toString(),
            QStringLiteral("Marmoraria Leste Ltda"));
  // the creator, supervisor, may work in it
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT SUPERVISOR FROM GPERMIS WHERE CODCOLIGADA = 2 AND CODUSUARIO = 'mestre'")).toInt(),
      1);
  // no company is deleted, in the list nor in the form
  for (QAbstractButton* excluir :
       {static_cast<QAbstractButton*>(lista->btnExcluir), static_cast<QAbstractButton*>(f->btnExcluir)}) {
    EXPECT_FALSE(excluir->isEnabled());
    EXPECT_TRUE(excluir->toolTip().startsWith(QStringLiteral("Coligadas não são excluídas")));
  }
}

// A new company whose first save was refused is saved by the next one with what was typed,
// whichever rule refused it and whichever button saved it.
TEST_P(RegistryWindows, ANewCompanyRefusedAtItsFirstSaveIsSavedByTheNext)
{
  struct TCaso {
    const char* Regra;
    const char* Inscricao;  // typed before the first save
    const char* Estado;  // typed before the first save
    const char* Recusa;
    bool Ok;  // saved with OK instead of Salvar
  } casos[] = {
      {"sem razão social", "", "", "deve ter um valor", false},
      {"sem razão social, com OK", "", "", "deve ter um valor", true},
      {"inscrição sem estado", "081234562", "", "Ao preencher a inscrição estadual", false},
      {"inscrição inválida", "1", "ES", "Inscrição Estadual inválida", false},
  };
  Menu("mnuColigadas");
  QPointer<TfvColig> lista = fvColig;
  ASSERT_TRUE(lista);
  int codigo = 2;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Regra);
    Clica(lista->btnNovo);
    QPointer<TfdColig> f = fdColig;
    ASSERT_TRUE(f);
    TDataSet* ds = f->GetDataSet();
    ASSERT_EQ(ds->State(), dsInsert);
    EXPECT_EQ(f->cCODCOLIGADA->text(), QString::number(codigo));
    f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
    Digita(f->cNOMEFANTASIA, QStringLiteral("Pedreira %1").arg(codigo));
    Digita(f->cCGC, QStringLiteral("11222333000181"));
    if (*c.Inscricao)
      Digita(f->cINSCRICAOESTADUAL, QString::fromLatin1(c.Inscricao));
    else
      Digita(f->cNOME, QString());
    TQXSDBEdit* estado = f->findChild<TQXSDBEdit*>(QStringLiteral("cESTADO"));
    ASSERT_TRUE(estado);
    if (*c.Estado) {
      f->PageCtrl->setCurrentWidget(f->tsEndereco);
      Digita(estado, QString::fromLatin1(c.Estado));
      f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
    }
    qsizetype mark = Base->Shown().size();
    if (c.Ok)
      Base->Answer(mrYes, QStringLiteral("Confirma a inclusão"));
    Base->Answer(mrOk, QString::fromUtf8(c.Recusa));
    Clica(c.Ok ? static_cast<QAbstractButton*>(f->btnOK) : static_cast<QAbstractButton*>(f->btnSalvar));
    EXPECT_EQ(Dialogos(mark).size(), c.Ok ? 2 : 1) << Dialogos(mark).join(u'|').toStdString();
    ASSERT_TRUE(f);
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_EQ(f->cNOMEFANTASIA->text(), QStringLiteral("Pedreira %1").arg(codigo));
    EXPECT_EQ(f->cCODCOLIGADA->text(), QString::number(codigo));
    // mended and saved again
    if (*c.Inscricao) {
      f->PageCtrl->setCurrentWidget(f->tsEndereco);
      Digita(estado, QStringLiteral("ES"));
      f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
      Digita(f->cINSCRICAOESTADUAL, QStringLiteral("081234562"));
    }
    Digita(f->cNOME, QStringLiteral("Pedreira %1 Ltda").arg(codigo));
    mark = Base->Shown().size();
    if (c.Ok)
      Base->Answer(mrYes, QStringLiteral("Confirma a inclusão"));
    Clica(c.Ok ? static_cast<QAbstractButton*>(f->btnOK) : static_cast<QAbstractButton*>(f->btnSalvar));
    EXPECT_EQ(Dialogos(mark).size(), c.Ok ? 1 : 0) << Dialogos(mark).join(u'|').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOMEFANTASIA FROM GCOLIGADA WHERE CODCOLIGADA = %1").arg(codigo)).toString(),
              QStringLiteral("Pedreira %1").arg(codigo));
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = %1").arg(codigo)).toString(),
              QStringLiteral("Pedreira %1 Ltda").arg(codigo));
    ++codigo;
    if (f)
      f->Close();
    Fecha();
  }
}

// The code of a new company is drawn by the system: keys typed into it change nothing and
// no message stops the user from going on, and the company is saved with what was typed.
TEST_P(RegistryWindows, ANewCompanysCodeTakesNoKeys)
{
  Menu("mnuColigadas");
  QPointer<TfvColig> lista = fvColig;
  ASSERT_TRUE(lista);
  Clica(lista->btnNovo);
  QPointer<TfdColig> f = fdColig;
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  const qsizetype mark = Base->Shown().size();
  QTest::mouseClick(f->cCODCOLIGADA, Qt::LeftButton);
  QTest::keyClicks(f->cCODCOLIGADA, QStringLiteral("5"));
  EXPECT_EQ(f->cCODCOLIGADA->text(), QStringLiteral("2"));
  Digita(f->cNOMEFANTASIA, QStringLiteral("Pedreira Dois"));
  Digita(f->cNOME, QStringLiteral("Pedreira Dois Ltda"));
  Digita(f->cCGC, QStringLiteral("11222333000181"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList()) << Dialogos(mark).join(u'|').toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toString(),
            QStringLiteral("Pedreira Dois Ltda"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCOLIGADA")).toInt(), 2);
  if (f)
    f->Close();
  Fecha();
}

// A branch of the first company is saved on a new database: its state comes from the
// list of the 27 states, its CNPJ is typed in its mask.
TEST_P(RegistryWindows, FirstBranchIsSavedWithItsStateAndCNPJ)
{
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GETD WHERE NACIONAL = 'S' AND IDPAIS = "
                                 "(SELECT IDPAIS FROM GPAIS WHERE CODPAIS = '1058')"))
                .toInt(),
            27);
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODIGOSINIEF FROM GETD WHERE CODETD = 'ES'")).toString(),
            QStringLiteral("32"));
  Menu("mnuFiliais");
  ASSERT_TRUE(fvFilial);
  Clica(fvFilial->btnNovo);
  QPointer<TfdFilial> f = fdFilial;
  ASSERT_TRUE(f);
  Digita(f->cCODFILIAL, QStringLiteral("1"));
  Digita(f->findChild<TQXSDBEdit*>(QStringLiteral("cNOME")), QStringLiteral("Serraria Matriz"));
  EXPECT_EQ(f->cCGC->displayText(), QStringLiteral("__.___.___/____-__"));
  // a wrong check digit: one message
  qsizetype mark = Base->Shown().size();
  Base->Answer(mrOk, QStringLiteral("CNPJ, CPF ou CEI válido"));
  Digita(f->cCGC, QStringLiteral("11222333000182"));
  EXPECT_EQ(Dialogos(mark).size(), 1);
  Digita(f->cCGC, QStringLiteral("11222333000181"));
  f->PageCtrl->setCurrentWidget(f->tsEndereco);
  // the list when the lookup module is there, else the code typed; what is typed is
  // what is shown and stored
  ASSERT_TRUE(f->cLookupEstado->isVisibleTo(f));
  Digita(f->cLookupEstado, QStringLiteral("MG"));
  EXPECT_EQ(f->cLookupEstado->Text(), QStringLiteral("MG"));
  // clicked, the list drops down; the typed text picks its row, Tab leaves with it
  QTest::mouseClick(f->cLookupEstado, Qt::LeftButton);
  EXPECT_TRUE(f->cLookupEstado->ListVisible());
  QTest::keyClicks(f->cLookupEstado, QStringLiteral("ES"));
  QTest::keyClick(f->cLookupEstado, Qt::Key_Tab);
  EXPECT_FALSE(f->cLookupEstado->ListVisible());
  EXPECT_EQ(f->cLookupEstado->Text(), QStringLiteral("ES"));
  mark = Base->Shown().size();
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList()) << Dialogos(mark).join(u'|').toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT CGC FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")).toString(),
            QStringLiteral("11.222.333/0001-81"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GFILIAL F, GETD E WHERE F.ESTADO = E.CODETD")).toInt(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT ESTADO FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")).toString(),
            QStringLiteral("ES"));
  // the list shows the whole CNPJ
  QAbstractItemModel* m = fvFilial->Grid->model();
  for (int c = 0; c < m->columnCount(); ++c) {
    const QString texto = m->index(0, c).data().toString();
    if (texto != QLatin1String("11.222.333/0001-81"))
      continue;
    EXPECT_GE(fvFilial->Grid->columnWidth(c), fvFilial->Grid->fontMetrics().horizontalAdvance(texto) + 8);
    return;
  }
  ADD_FAILURE() << "the CNPJ is not listed";
}

// An appointment without a description is refused with one message and saved once
// described.
TEST_P(RegistryWindows, AppointmentNeedsItsDescription)
{
  Menu("mnuAgenda");
  ASSERT_TRUE(fvAgenda);
  When<TfdAgenda>([this](TfdAgenda* f) {
    const qsizetype mark = Base->Shown().size();
    Base->Answer(mrOk, QStringLiteral("O campo 'Descrição' deve ter um valor"));
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(Dialogos(mark).size(), 1) << Dialogos(mark).join(u'|').toStdString();
    Digita(f->eDescricao, QStringLiteral("Visita a pedreira"));
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão"));
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
  });
  Clica(fvAgenda->btnNovo);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO WHERE DESCRICAO = 'Visita a pedreira'")).toInt(),
            1);
}

// An appointment made at an hour of the day is found again by its day in the calendar,
// edited from its line of the tree and deleted with all its occurrences.
TEST_P(RegistryWindows, AppointmentIsFoundEditedAndDeleted)
{
  Menu("mnuAgenda");
  QPointer<TfvAgenda> v = fvAgenda;
  ASSERT_TRUE(v);
  QTreeWidget* arvore = v->trvCompromisso;
  auto* dias = v->Calendario->findChild<QAbstractItemView*>();
  ASSERT_TRUE(dias);
  const auto linha = [arvore](const QString& Inicio) -> QTreeWidgetItem* {
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
      if ((*it)->text(0).startsWith(Inicio))
        return *it;
    return nullptr;
  };
  const auto clicaLinha = [arvore](QTreeWidgetItem* Item, bool Duplo = false) {
    arvore->scrollToItem(Item);
    const QPoint ponto = arvore->visualItemRect(Item).center();
    if (Duplo)
      QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
    else
      QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, ponto);
    QCoreApplication::processEvents();
  };
  const QString hoje = QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO WHERE DESCRICAO = '%1'");

  // made at 09:00 of today
  ASSERT_TRUE(linha(QStringLiteral("09:00")));
  clicaLinha(linha(QStringLiteral("09:00")));
  When<TfdAgenda>([this](TfdAgenda* f) {
    Digita(f->eDescricao, QStringLiteral("Visita a pedreira"));
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão"));
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
  });
  Clica(v->btnNovo);
  EXPECT_EQ(Valor(hoje.arg(QStringLiteral("Visita a pedreira"))).toInt(), 1);

  // found: another day shows none, its own day shows it under its hour
  dias->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(dias, Qt::Key_Right);
  EXPECT_EQ(v->Calendario->selectedDate(), QDate::currentDate().addDays(1));
  EXPECT_EQ(linha(QStringLiteral("09:00 - ")), nullptr);
  QTest::keyClick(dias, Qt::Key_Left);
  QTreeWidgetItem* achado = linha(QStringLiteral("09:00 - Visita a pedreira"));
  ASSERT_TRUE(achado);
  EXPECT_EQ(achado->parent()->text(0), QStringLiteral("09:00 Compromissos (1)"));

  // edited from its line
  When<TfdAgenda>([this](TfdAgenda* f) {
    EXPECT_EQ(f->eDescricao->text(), QStringLiteral("Visita a pedreira"));
    Digita(f->eDescricao, QStringLiteral("Visita a serraria"));
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
  });
  clicaLinha(achado);
  clicaLinha(achado, true);
  EXPECT_EQ(Valor(hoje.arg(QStringLiteral("Visita a pedreira"))).toInt(), 0);
  EXPECT_EQ(Valor(hoje.arg(QStringLiteral("Visita a serraria"))).toInt(), 1);
  achado = linha(QStringLiteral("09:00 - Visita a serraria"));
  ASSERT_TRUE(achado);

  // deleted with all its occurrences
  clicaLinha(achado);
  Base->Click(1, QStringLiteral("Deseja excluir apenas compromisso atual"));
  Clica(v->btnExcluir);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GAGENDA")).toInt(), 0);
  EXPECT_EQ(linha(QStringLiteral("09:00 - ")), nullptr);
}

// Clearing the number of login tries is refused: the lockout stays on.
TEST_P(RegistryWindows, GlobalParametersKeepTheLoginLockout)
{
  // the mail parameters are read through the session's ADO connection
  TAdoPadrao ado(Db);
  When<TfdParGlob>([this](TfdParGlob* f) {
    // the dialog on the screen, taking the keys
    f->show();
    QApplication::setActiveWindow(f);
    QCoreApplication::processEvents();
    auto* tentativas = f->findChild<TQXSDBEdit*>(QStringLiteral("cNUMTENTLOGIN"));
    ASSERT_TRUE(tentativas);
    Digita(tentativas, QString());
    const qsizetype mark = Base->Shown().size();
    Base->Answer(mrOk, QStringLiteral("Número de tentativas de login"));
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    EXPECT_EQ(Dialogos(mark).size(), 1) << Dialogos(mark).join(u'|').toStdString();
    EXPECT_EQ(f->ModalResult(), mrNone);
    Digita(tentativas, QStringLiteral("3"));
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
  });
  Menu("mnuParametrosGlobais");
  EXPECT_EQ(Valor(QStringLiteral("SELECT NUMTENTLOGIN FROM GPARAMS")).toInt(), 3);
}

// A click in the empty CNPJ types from its first free position; a half-typed number does
// not keep Cancelar from closing the form.
TEST_P(RegistryWindows, MaskedFieldTypesFromItsFirstFreePositionAndCancelLeaves)
{
  Menu("mnuFiliais");
  ASSERT_TRUE(fvFilial);
  Clica(fvFilial->btnNovo);
  QPointer<TfdFilial> f = fdFilial;
  ASSERT_TRUE(f);
  QApplication::setActiveWindow(f->window());
  QTest::mouseClick(f->cCGC, Qt::LeftButton, {}, QPoint(f->cCGC->width() - 12, f->cCGC->height() / 2));
  EXPECT_TRUE(f->cCGC->hasFocus());
  QTest::keyClicks(f->cCGC, QStringLiteral("1122"));
  EXPECT_EQ(f->cCGC->displayText(), QStringLiteral("11.22_.___/____-__"));
  // a click past the typed digits goes on after them
  QTest::mouseClick(f->cCGC, Qt::LeftButton, {}, QPoint(f->cCGC->width() - 12, f->cCGC->height() / 2));
  QTest::keyClicks(f->cCGC, QStringLiteral("2"));
  EXPECT_EQ(f->cCGC->displayText(), QStringLiteral("11.222.___/____-__"));
  // Esc takes the half-typed number back and the field is left without a word
  qsizetype mark = Base->Shown().size();
  QTest::keyClick(f->cCGC, Qt::Key_Escape);
  EXPECT_EQ(f->cCGC->displayText(), QStringLiteral("__.___.___/____-__"));
  QTest::keyClick(f->cCGC, Qt::Key_Tab);
  EXPECT_FALSE(f->cCGC->hasFocus());
  EXPECT_EQ(Dialogos(mark), QStringList());
  // typed again in part, Cancelar closes the form
  f->cCGC->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(f->cCGC, QStringLiteral("112"));
  mark = Base->Shown().size();
  Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
  Clica(f->btnCancelar);
  Fecha();
  EXPECT_EQ(Dialogos(mark).filter(QStringLiteral("válido")), QStringList()) << Dialogos(mark).join(u'|').toStdString();
  EXPECT_TRUE(!f || !f->isVisible());
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GFILIAL")).toInt(), 0);
}

// A cost-centre mask is judged as it is typed: digits do not go in, a mask without a
// position is refused with its syntax, which the hint shows line by line; a sound one is saved.
TEST_P(RegistryWindows, CostCentreMaskIsJudgedWhenTyped)
{
  TAdoPadrao ado(Db);
  When<TfdParGlob>([this](TfdParGlob* f) {
    f->show();
    QApplication::setActiveWindow(f);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->dbedtMascaraCC->toolTip().contains(QStringLiteral("\n#  Somente números")))
        << f->dbedtMascaraCC->toolTip().toStdString();
    qsizetype mark = Base->Shown().size();
    Base->Answer(mrOk, QStringLiteral("Máscara inválida"));
    Digita(f->dbedtMascaraCC, QStringLiteral("99.999"));
    EXPECT_EQ(Dialogos(mark).size(), 1) << Dialogos(mark).join(u'|').toStdString();
    EXPECT_EQ(f->dbedtMascaraCC->text(), QStringLiteral("."));
    EXPECT_TRUE(f->dbedtMascaraCC->hasFocus());
    Digita(f->dbedtMascaraCC, QStringLiteral("##.###"));
    mark = Base->Shown().size();
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    EXPECT_EQ(Dialogos(mark), QStringList());
  });
  Menu("mnuParametrosGlobais");
  EXPECT_EQ(Valor(QStringLiteral("SELECT MASCARACC FROM GCCUPAR WHERE CODCOLIGADA = 1")).toString(),
            QStringLiteral("##.###"));
}

// The lists of users and of profiles show their columns.
TEST_P(RegistryWindows, UserAndProfileListsShowTheirColumns)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvUser"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(fvUser);
  EXPECT_GE(fvUser->Grid->model()->columnCount(), 4);
  EXPECT_EQ(fvUser->Grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Usuário"));
  EXPECT_EQ(fvUser->Grid->model()->rowCount(), 1);
  // the flag of an active user reads as a word
  EXPECT_EQ(fvUser->Grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Ativo"));
  EXPECT_EQ(fvUser->Grid->model()->index(0, 3).data().toString(), QStringLiteral("Sim"));
  // the search starts on the first column shown
  EXPECT_EQ(fvUser->eProcurarPor->currentText(), QStringLiteral("Usuário"));
  fvUser->close();
  Fecha();
  TfQXSMDI::RunTarget(QStringLiteral("TfvPerfil"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(fvPerfil);
  EXPECT_GE(fvPerfil->Grid->model()->columnCount(), 2);
  EXPECT_EQ(fvPerfil->Grid->model()->rowCount(), 1);  // Geral
  EXPECT_EQ(fvPerfil->Grid->model()->index(0, 2).data().toString(), QStringLiteral("Sim"));
  EXPECT_EQ(fvPerfil->eProcurarPor->currentText(), QStringLiteral("Código"));
}

// A new database holds no municipality: one registered in Municípios is offered to the
// branches of its state, and a branch is saved with it.
TEST_P(RegistryWindows, AMunicipalityRegisteredIsOfferedToTheBranchesOfItsState)
{
  // the shared registries' windows, as the program registers them at start
  RegistraCadastrosGlobais();
  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
  Menu("mnuLogoutLogin");
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GMUNICIPIO")).toInt(), 0);
  Menu("mnuMunicipios");
  ASSERT_TRUE(fvMunicipioGlobal);
  Clica(fvMunicipioGlobal->btnNovo);
  QPointer<TfdMunicipioGlobal> m = fdMunicipioGlobal;
  ASSERT_TRUE(m);
  Digita(m->cCODMUNICIPIO, QStringLiteral("3205200"));
  Digita(m->cNOMEMUNICIPIO, QStringLiteral("Vila Velha"));
  Digita(m->cCODETDMUNICIPIO, QStringLiteral("ES"));
  qsizetype mark = Base->Shown().size();
  Clica(m->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList()) << Dialogos(mark).join(u'|').toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOMEMUNICIPIO FROM GMUNICIPIO WHERE CODMUNICIPIO = '3205200' AND "
                                 "CODETDMUNICIPIO = 'ES'"))
                .toString(),
            QStringLiteral("Vila Velha"));

  Menu("mnuFiliais");
  ASSERT_TRUE(fvFilial);
  Clica(fvFilial->btnNovo);
  QPointer<TfdFilial> f = fdFilial;
  ASSERT_TRUE(f);
  Digita(f->cCODFILIAL, QStringLiteral("1"));
  Digita(f->findChild<TQXSDBEdit*>(QStringLiteral("cNOME")), QStringLiteral("Serraria Vila Velha"));
  Digita(f->cCGC, QStringLiteral("11222333000181"));
  f->PageCtrl->setCurrentWidget(f->tsEndereco);
  Digita(f->cLookupEstado, QStringLiteral("ES"));
  TypeIntoSearch(f->cNOMEMUNICIPIO, QStringLiteral("Vila"));
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CODMUNICIPIO"))->AsString(), QStringLiteral("3205200"));
  mark = Base->Shown().size();
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList()) << Dialogos(mark).join(u'|').toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODMUNICIPIO FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")).toString(),
            QStringLiteral("3205200"));
}

// A new user whose save stops at the password keeps what was typed; with its password
// it is saved.
TEST_P(RegistryWindows, NewUserKeepsWhatWasTypedWhenThePasswordIsMissing)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvUser"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(fvUser);
  Clica(fvUser->btnNovo);
  QPointer<TfdUser> f = fdUser;
  ASSERT_TRUE(f);
  Digita(f->eCODUSUARIO, QStringLiteral("joana"));
  Digita(f->eNOME, QStringLiteral("Joana Lima"));
  const qsizetype mark = Base->Shown().size();
  Base->Answer(mrYes, QStringLiteral("Confirma a inclusão"));
  Base->Answer(mrOk, QStringLiteral("Deve-se informar o campo Senha"));
  Clica(f->btnOK);
  EXPECT_EQ(Dialogos(mark).size(), 2) << Dialogos(mark).join(u'|').toStdString();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->eCODUSUARIO->text(), QStringLiteral("joana"));
  EXPECT_EQ(f->eNOME->text(), QStringLiteral("Joana Lima"));
  When<TfdSenha>([](TfdSenha* D) {
    D->cNovaSenha->setText(QStringLiteral("granito9"));
    D->cConfirmacao->setText(QStringLiteral("granito9"));
    D->bOk->click();
  });
  Clica(f->btnTrocaSenha);
  Clica(f->btnSalvar);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GUSUARIO WHERE CODUSUARIO = 'joana'")).toString(),
            QStringLiteral("Joana Lima"));
}

// A supervisor creates a user with a password in Usuários: it is stored as its Argon2id hash
// only. The user's first login is told that he may enter no company; given company 1 and a
// profile on the security page, he logs in with the password typed in the form. As no
// supervisor, his list's multiple update offers him only his password settings, and his row
// refuses a change of its validity or state.
TEST_P(RegistryWindows, ANewUserLogsInWithThePasswordTypedInTheForm)
{
  Menu("mnuUsuarios");
  QPointer<TfvUser> lista = Janela<TfvUser>(Frame->MdiClient);
  ASSERT_TRUE(lista);
  Clica(lista->btnNovo);
  QPointer<TfdUser> f = Janela<TfdUser>(Frame->MdiClient);
  ASSERT_TRUE(f);
  Digita(f->eCODUSUARIO, QStringLiteral("joao"));
  Digita(f->eNOME, QStringLiteral("Joao Silva"));
  When<TfdSenha>([](TfdSenha* D) {
    Digita(D->cNovaSenha, QStringLiteral("granito9"));
    Digita(D->cConfirmacao, QStringLiteral("granito9"));
    D->bOk->click();
  });
  Clica(f->btnTrocaSenha);
  qsizetype mark = Base->Shown().size();
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList()) << Dialogos(mark).join(u'|').toStdString();
  {
    auto linha =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT SENHA, SENHAHASH FROM GUSUARIO WHERE CODUSUARIO = 'joao'"), {});
    ASSERT_FALSE(linha->IsEmpty());
    EXPECT_TRUE(linha->FieldByName(QStringLiteral("SENHA"))->IsNull());
    EXPECT_TRUE(
        ConfereHashSenha(linha->FieldByName(QStringLiteral("SENHAHASH"))->AsString(), QStringLiteral("granito9")));
  }
  f->Close();
  lista->Close();
  Fecha();

  // no company permission: said so, and another user may still log in
  Base->Answer(mrOk, QStringLiteral("O usuário não tem permissão de acesso a nenhuma coligada neste sistema."));
  When<TfQXSLogin>([](TfQXSLogin* D) {
    Entra(D, QStringLiteral("joao"), QStringLiteral("granito9"));
    EXPECT_EQ(D->ModalResult(), mrNone);
    Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre"));
  });
  Menu("mnuLogoutLogin");
  ASSERT_EQ(QXSApplication()->GetCodUsuario(), QStringLiteral("mestre"));

  // company 1 and the profile "Geral" given on the security page
  Menu("mnuUsuarios");
  lista = Janela<TfvUser>(Frame->MdiClient);
  ASSERT_TRUE(lista);
  ASSERT_TRUE(lista->GetDataSet()->Locate(QStringLiteral("CODUSUARIO"), QStringLiteral("joao")));
  Clica(lista->btnEditar);
  f = Janela<TfdUser>(Frame->MdiClient);
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->PageSeguranca);
  Fecha();
  ASSERT_GE(f->GridPermis->rowCount(), 1);
  QTableWidgetItem* acesso = f->GridPermis->item(0, TfdUser::colDescricao);
  QTest::mouseClick(f->GridPermis->viewport(), Qt::LeftButton, {}, f->GridPermis->visualItemRect(acesso).center());
  const auto geral = f->ListPerfis->findItems(QStringLiteral("Geral"), Qt::MatchExactly);
  ASSERT_EQ(geral.size(), 1);
  geral.first()->setCheckState(Qt::Checked);
  mark = Base->Shown().size();
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList()) << Dialogos(mark).join(u'|').toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GPERMIS WHERE CODUSUARIO = 'joao' AND CODCOLIGADA = 1")).toInt(),
            1);
  f->Close();
  lista->Close();
  Fecha();

  When<TfQXSLogin>([](TfQXSLogin* D) { Entra(D, QStringLiteral("joao"), QStringLiteral("granito9")); });
  Menu("mnuLogoutLogin");
  ASSERT_EQ(QXSApplication()->GetCodUsuario(), QStringLiteral("joao"));
  EXPECT_EQ(QXSApplication()->GetCodColigada(), 1);
  EXPECT_FALSE(QXSApplication()->IsSupervisor());

  // his own row: the multiple update offers his password settings and writes them
  Menu("mnuUsuarios");
  lista = Janela<TfvUser>(Frame->MdiClient);
  ASSERT_TRUE(lista);
  TDataSet* u = lista->GetDataSet();
  ASSERT_EQ(u->RecordCount(), 1);
  lista->Grid->selectionModel()->select(lista->Grid->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  lista->acnMultiUpdate->Update();
  QStringList oferecidos;
  const QString dias = u->FieldByName(QStringLiteral("DIASEXPSENHA"))->DisplayName();
  auto antigo = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfQXSMultiUpdate*>(F);
    if (!d)
      return;  // the update's progress
    for (int i = 0; i < d->eCampo->count(); ++i)
      oferecidos << d->eCampo->itemText(i);
    d->eCampo->setCurrentIndex(d->eCampo->findText(dias));
    QTest::keyClicks(d->eValor, QStringLiteral("45"));
    d->btnOK->click();
  });
  Base->Answer(mrYes, QStringLiteral("Confirma atualização do campo \"%1\" nos 1 registros selecionados?").arg(dias));
  Clica(lista->btnMultiUpdate);
  SetModalFormHook(antigo);
  EXPECT_EQ(oferecidos, QStringList({u->FieldByName(QStringLiteral("OBRIGAALTERARSENHA"))->DisplayName(), dias}));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DIASEXPSENHA FROM GUSUARIO WHERE CODUSUARIO = 'joao'")).toInt(), 45);
  // no write of his row changes its validity or state
  const auto seguranca = [this] {
    auto q = OpenSQLQueryDB(
        Db, QStringLiteral("SELECT STATUS, DATAINICIO, DATAEXPIRACAO FROM GUSUARIO WHERE CODUSUARIO = 'joao'"), {});
    return q->Fields(0)->AsString() + u'|' + q->Fields(1)->AsString() + u'|' + q->Fields(2)->AsString();
  };
  const QString antes = seguranca();
  const struct {
    const char* Campo;
    const char* Valor;
  } recusados[] = {{"DATAEXPIRACAO", "31/12/2099 00:00"}, {"DATAINICIO", "01/01/2000 00:00"}, {"STATUS", "0"}};
  for (const auto& r : recusados) {
    SCOPED_TRACE(r.Campo);
    u->Edit();
    u->FieldByName(QString::fromLatin1(r.Campo))->SetText(QString::fromLatin1(r.Valor));
    EXPECT_THROW(u->Post(), Exception);
    u->Cancel();
  }
  EXPECT_EQ(seguranca(), antes);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(RegistryWindows);
