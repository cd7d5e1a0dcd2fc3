// The registry windows of the shell as a user drives them: opened from the main
// window's menu, typed into with keys, buttons clicked, the database read.
#include "RegistryWindowsFixture.h"

namespace {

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
  TQXSADOConnection ado;
  ado.ConnectionString = BuildADOConnectionString(Db);
  SetDefaultADOConnection(&ado);
  ado.Open();
  struct TSemAdo {
    ~TSemAdo() { SetDefaultADOConnection(nullptr); }
  } semAdo;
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
  TQXSADOConnection ado;
  ado.ConnectionString = BuildADOConnectionString(Db);
  SetDefaultADOConnection(&ado);
  ado.Open();
  struct TSemAdo {
    ~TSemAdo() { SetDefaultADOConnection(nullptr); }
  } semAdo;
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

}  // namespace

QX_INSTANTIATE_DB_TEST(RegistryWindows);
