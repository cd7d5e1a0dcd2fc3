/*
 * Drives the cube list, its edit forms and the cube window through their own buttons, then checks
 * the rows left in the database. A typical test inserts cubes, creates the main window, opens the
 * list and moves to a row before it clicks. Modal forms are worked by a hook that runs inside the
 * click, and messages are met by a script that lives for one block. The current user, the denied
 * rights and the files to import are fixture state that changes midway through some tests, so the
 * order of steps matters.
 */
#include "CubeViewFixture.h"
#include "DCubeGrid.h"
#include "PVdCube.h"
#include "PVdCubeData.h"
#include "PVdmCube.h"
#include "PVvCube.h"
#include "QXSApplication.h"
#include "QXSContext.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "QXSBDE.h"
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include "ui/Actions.h"
#include <gtest/gtest.h>

namespace {

// Gives these tests a suite name of their own, which the instantiation at the end refers to.
class CubeListView : public qxtest::CubeViewTest {};
using qxtest::JanelaPrincipal;
using qxtest::S;

TEST_P(CubeListView, OneListShowsTheCubesAndFollowsTheCurrentRow)
{
  Cubo(1, S("Vendas"));
  Cubo(2, S("Estoque"));
  Exec(S("INSERT INTO QCUBO (IDCUBO, IDTIPOCUBO, NOME, CODCOLIGADA, CODSISTEMA) VALUES (3, 6, 'Outra', 2, 'T')"));
  JanelaPrincipal j;
  TfvCube* v = Lista();
  ASSERT_NE(v, nullptr);
  // The list for -1 is already open, so this second request has to reuse its window.
  ShowCubeList(-1, 100068, S("*"), S("Cubos"));
  // Counting over all widgets, hidden ones included, also finds a second list that never came to
  // the front.
  int listas = 0;
  for (QWidget* w : QApplication::allWidgets())
    listas += qobject_cast<TfvCube*>(w) ? 1 : 0;
  EXPECT_EQ(listas, 1);
  EXPECT_EQ(v->Caption().contains(S("Cubos")), true);
  TDataSet* d = v->GetDataSet();
  ASSERT_TRUE(d->Active());
  EXPECT_EQ(d->RecordCount(), 2);  // the other company's cube is not listed
  EXPECT_TRUE(v->btnNovo->isVisible());
  EXPECT_TRUE(v->btnNovo->isEnabled());
  // A result of -1 means that the search box does not offer this column.
  EXPECT_EQ(v->eProcurarPor->findText(S("Atualizado em")), -1);
  ASSERT_TRUE(Vai(d, S("Vendas")));
  v->DoDataChange(nullptr);
  EXPECT_EQ(v->CurrentCubeId(), 1);
  for (QToolButton* b : {v->btnCopyCube, v->btnAssocVar, v->btnEditCube, v->btnImport})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  // The list is looked up again only after the flush, when the release has taken effect.
  v->Release();
  JanelaPrincipal::Flush();
  EXPECT_EQ(TfvCube::FindList(-1), nullptr);
}

// Novo starts the creation wizard; "Abrir Cubo" opens the selected cube, and starts the
// wizard only when there is none.
TEST_P(CubeListView, NovoStartsTheWizardAndOpenCubeOpensTheSelectedCube)
{
  Cubo(1, S("Vendas"));
  Cubo(2, S("Estoque"));
  JanelaPrincipal j;
  TfvCube* v = Lista();
  ASSERT_NE(v, nullptr);
  int assistentes = 0;
  // The replacement captures a local counter by reference, so it must not outlive this test. The
  // guard below puts the former function back even when an ASSERT returns early.
  const auto anterior = std::exchange(TfvCube::RunCreationWizard, [&](QWidget*) { ++assistentes; });
  const auto volta = qScopeGuard([&] { TfvCube::RunCreationWizard = anterior; });
  ASSERT_TRUE(Vai(v->GetDataSet(), S("Estoque")));
  v->btnOpenCube->click();
  // With a row selected the wizard must stay out of it. Cube 2 is opened and cube 1 is not, so the
  // current row decides, not the first one.
  EXPECT_EQ(assistentes, 0);
  TfdCube* aberto = TfvCube::FindOpenCube(2);
  ASSERT_NE(aberto, nullptr);
  EXPECT_EQ(TfvCube::FindOpenCube(1), nullptr);
  aberto->Close();
  JanelaPrincipal::Flush();
  v->btnNovo->click();
  EXPECT_EQ(assistentes, 1);
  // The rows are deleted behind the list's back, so it has to be refreshed before it knows that no
  // cube is left to open.
  Exec(S("DELETE FROM QCUBO"));
  v->btnRefreshClick();
  v->btnOpenCube->click();
  EXPECT_EQ(assistentes, 2);
  v->Release();
  JanelaPrincipal::Flush();
}

// Keys typed into a data control, then the focus leaves it.
void Digita(QWidget* W, const QString& Text)
{
  // Selecting everything first makes the typed text replace the old value in a line edit. Other
  // controls simply receive the keys.
  if (auto* e = qobject_cast<QLineEdit*>(W))
    e->selectAll();
  for (QChar c : Text) {
    // The key code is 0 because the character travels in the event's text.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(W, &press);
  }
  // Leaving the control is part of the input: a data control may pass its value to the record only
  // when it loses the focus.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(W, &out);
}

TEST_P(CubeListView, EditsTheCubesRecordAndClearsItsPassword)
{
  Cubo(1, S("Vendas"));
  // A stored password is needed for the clear button to be enabled.
  Exec(S("UPDATE QCUBO SET SENHA = 'x', STOREDPROC = NULL WHERE IDCUBO = 1"));
  JanelaPrincipal j;
  TfvCube* v = Lista();
  ASSERT_TRUE(Vai(v->GetDataSet(), S("Vendas")));
  // The former hook is kept and put back after the click. An ASSERT inside the lambda leaves only
  // the lambda, not the test.
  auto gancho = SetModalFormHook([](TForm* F) {
    auto* d = qobject_cast<TfdCubeData*>(F);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ChildCtrl->FormID, S("450008"));
    EXPECT_EQ(d->HelpContext, 120006);
    EXPECT_FALSE(d->btnNovo->isVisible());
    EXPECT_FALSE(d->btnExcluir->isVisible());
    EXPECT_TRUE(d->btnOK->isVisible());
    EXPECT_EQ(d->cNOME->text(), S("Vendas"));
    EXPECT_TRUE(d->cCODCOLIGADA->isChecked());
    // The password cannot be typed here directly; it changes through the two buttons beside it.
    EXPECT_FALSE(d->cSENHA->isEnabled());
    EXPECT_EQ(d->cSENHA->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(d->btnLimpaSenha->isEnabled());
    EXPECT_FALSE(d->cDIASATUALIZACAOCUBO->isEnabled());  // follows the storing of data
    Digita(d->cNOME, S("Vendas mensais"));
    // The box starts checked, so this click unchecks it, and the record then holds company 1.
    d->cCODCOLIGADA->click();  // this company only
    // Storing data has to be switched on before the number of days can be typed, since that
    // control is disabled until then.
    d->cOPCAOSALVAR->click();
    EXPECT_TRUE(d->cDIASATUALIZACAOCUBO->isEnabled());
    Digita(d->cDIASATUALIZACAOCUBO, S("7"));
    d->btnLimpaSenha->click();
    d->btnOK->click();
  });
  // The whole hook runs within this click. When it returns the form has closed, and the database
  // can be checked.
  v->btnEditar->click();
  SetModalFormHook(gancho);
  EXPECT_EQ(Valor(S("SELECT NOME FROM QCUBO WHERE IDCUBO = 1")).toString(), S("Vendas mensais"));
  EXPECT_EQ(Conta(S("SELECT CODCOLIGADA FROM QCUBO WHERE IDCUBO = 1")), 1);
  EXPECT_EQ(Valor(S("SELECT OPCAOSALVAR FROM QCUBO WHERE IDCUBO = 1")).toString(), S("D"));
  EXPECT_EQ(Conta(S("SELECT DIASATUALIZACAO FROM QCUBO WHERE IDCUBO = 1")), 7);
  EXPECT_TRUE(Valor(S("SELECT SENHA FROM QCUBO WHERE IDCUBO = 1")).isNull());
  v->Release();
}

TEST_P(CubeListView, SetsAPasswordOnlyWithItsRightAndDropsCancelledEdits)
{
  Cubo(1, S("Vendas"));
  JanelaPrincipal j;
  TfvCube* v = Lista();
  ASSERT_TRUE(Vai(v->GetDataSet(), S("Vendas")));
  const auto dialogo = TfdCubeData::NewPasswordDialog;
  // Read by the replaced dialog through a reference, so the hook can change the answer between two
  // clicks. An empty text plays the cancelled dialog, which returns false.
  QString digitada = S("pedra");
  TfdCubeData::NewPasswordDialog = [&](QString& Nova) {
    Nova = digitada;
    return !digitada.isEmpty();
  };
  // The password is set through the new-password dialog; a cancelled dialog changes nothing.
  auto gancho = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdCubeData*>(F);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->btnTrocaSenha->isEnabled());
    digitada.clear();
    d->btnTrocaSenha->click();
    // The dataset must still be browsing: a cancelled dialog may not even put the record into edit
    // mode.
    EXPECT_EQ(d->GetDataSet()->State(), dsBrowse);
    digitada = S("pedra");
    d->btnTrocaSenha->click();
    EXPECT_EQ(d->cSENHA->text(), S("pedra"));
    d->btnOK->click();
  });
  v->btnEditar->click();
  EXPECT_EQ(Valor(S("SELECT SENHA FROM QCUBO WHERE IDCUBO = 1")).toString(), S("pedra"));

  // Cancelled: the name typed is not stored, nor left in the list.
  SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdCubeData*>(F);
    ASSERT_NE(d, nullptr);
    Digita(d->cNOME, S("Outro"));
    d->btnCancelar->click();
  });
  {
    qxui::Script s;  // the form asks when it closes
    s.Answer(mrYes, S("Abandona as alterações ?"));
    v->btnEditar->click();
  }
  EXPECT_EQ(Valor(S("SELECT NOME FROM QCUBO WHERE IDCUBO = 1")).toString(), S("Vendas"));
  EXPECT_EQ(v->GetDataSet()->FieldByName(S("NOME"))->AsString(), S("Vendas"));

  // Without right 10 neither password button works; an empty name is refused.
  Negados << 10;
  SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdCubeData*>(F);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->btnTrocaSenha->isEnabled());
    EXPECT_FALSE(d->btnLimpaSenha->isEnabled());
    // A single space counts as an empty name.
    Digita(d->cNOME, S(" "));
    d->btnOK->click();
    // No modal result means that the refused form stays open, so it has to be cancelled
    // afterwards.
    EXPECT_EQ(d->ModalResult(), mrNone);
    d->btnCancelar->click();
  });
  {
    qxui::Script s;
    s.Answer(mrOk, S("É necessário informar um nome para o cubo!"));
    // The refused name is still a pending edit, so cancelling asks about it after the first
    // message.
    s.Answer(mrYes, S("Abandona as alterações ?"));
    v->btnEditar->click();
  }
  SetModalFormHook(gancho);
  TfdCubeData::NewPasswordDialog = dialogo;
  EXPECT_EQ(Valor(S("SELECT NOME FROM QCUBO WHERE IDCUBO = 1")).toString(), S("Vendas"));
  v->Release();
}

TEST(CubeListDates, OverdueByDaysAllowed)
{
  // The present moment is passed in as a fixed value, so the outcome does not depend on the clock.
  const QDateTime agora(QDate(2026, 5, 10), QTime(12, 0));
  // With 7 days allowed, data 8 days old is overdue and data 6 days old is not. A null date is
  // overdue whatever the limit, and with 0 days allowed one minute is enough.
  struct Caso {
    QDateTime Data;
    int Dias;
    bool Atrasado;
  } casos[] = {
      {agora.addDays(-8), 7, true},
      {agora.addDays(-6), 7, false},
      {QDateTime(), 30, true},
      {agora.addSecs(-60), 0, true},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TfvCube::IsOverdue(c.Data, c.Dias, agora), c.Atrasado) << c.Data.toString().toStdString() << c.Dias;
}

TEST_P(CubeListView, ImportsFilesByPrefixAndStopsAtABadOne)
{
  Exec(S("INSERT INTO QTIPOCUBO (IDTIPOCUBO, PREFIXO, DESCRICAO) VALUES (7, 'VND', 'Vendas')"));
  QTemporaryDir dir;
  TDCube c;
  c.AddField("VALOR", "Valor", DCData);
  c.AddField("REGIAO", S("Região"), DCRow);
  // The names cover a known prefix, no prefix, a separator with nothing around it, and a prefix
  // that no type has.
  for (const char* n : {"VND_Vendas mensais.cub", "Vendas.cub", "_.cub", "XYZ_Outro.cub"})
    c.SaveToFile(dir.filePath(S(n)), false);
  QFile ruim(dir.filePath(S("ruim.cub")));
  ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
  ruim.write("lixo");
  ruim.close();

  JanelaPrincipal j;
  TfvCube* v = Lista();
  // Supplies the files that the import button will work on.
  Arquivos = QStringList{dir.filePath(S("VND_Vendas mensais.cub")), dir.filePath(S("Vendas.cub")),
                         dir.filePath(S("_.cub")), dir.filePath(S("XYZ_Outro.cub"))};
  v->btnImport->click();
  auto q = Valor(S("SELECT COUNT(*) FROM QCUBO"));
  EXPECT_EQ(q.toInt(), 4);
  // VND_ is taken off and selects type 7. XYZ_ is taken off as well, but matches no type and falls
  // back to 6, as does a name without a prefix. The file named by a lone underscore gets a dash
  // for its name.
  struct Esperado {
    const char* Nome;
    int Tipo;
  } esperados[] = {{"Vendas mensais", 7}, {"Vendas", 6}, {"-", 6}, {"Outro", 6}};
  for (const Esperado& e : esperados)
    EXPECT_EQ(Conta(S("SELECT IDTIPOCUBO FROM QCUBO WHERE NOME = :1"), {S(e.Nome)}), e.Tipo) << e.Nome;
  const QByteArray b = Valor(S("SELECT CUBO FROM QCUBO WHERE NOME = 'Vendas'")).toByteArray();
  // The recorded size has to equal the length of the stored bytes.
  EXPECT_EQ(Conta(S("SELECT TAMANHO FROM QCUBO WHERE NOME = 'Vendas'")), b.size());
  EXPECT_EQ(v->GetDataSet()->RecordCount(), 4);  // the list shows what was imported

  // A file that cannot be read stops the import; the files after it are skipped.
  Arquivos = QStringList{ruim.fileName(), dir.filePath(S("Vendas.cub"))};
  {
    qxui::Script s;
    s.Answer(mrOk, S("Erro na importação do arquivo \"%1\"!").arg(ruim.fileName()));
    v->btnImport->click();
  }
  // Still 4: had the import gone on, the second Vendas.cub would have made it 5.
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBO")), 4);
  v->Release();
}

TEST_P(CubeListView, CopiesAndDeletesACubeWithItsRows)
{
  Cubo(1, S("Vendas"));
  Exec(S("INSERT INTO QCUBOPARAMS (IDCUBO, PARAMS) VALUES (1, 'ANO_N=2004')"));
  Exec(S("INSERT INTO QCUBOUSRVIEW (CODUSUARIO, IDCUBO, LAYOUT) VALUES ('ANA', 1, 'x')"));
  JanelaPrincipal j;
  TfvCube* v = Lista();
  ASSERT_TRUE(Vai(v->GetDataSet(), S("Vendas")));
  {
    qxui::Script s;
    // The empty name is refused and the question comes again, which makes three prompts: input,
    // message, input.
    s.AnswerInput(QString());
    s.Answer(mrOk, S("É necessário informar um nome para o cubo!"));
    s.AnswerInput(S("Vendas 2"));
    v->btnCopyCube->click();
    ASSERT_EQ(s.Shown().size(), 3);
    EXPECT_EQ(s.Shown()[0].Value, S("Cópia de Vendas"));
    EXPECT_EQ(s.Shown()[0].Caption, S("Criar cópia do cubo Vendas"));
  }
  // The list moves to the new copy by itself, without a search for its row.
  EXPECT_EQ(v->CurrentCubeName(), S("Vendas 2"));
  const int copia = v->CurrentCubeId();
  EXPECT_EQ(copia, 2);
  EXPECT_EQ(Valor(S("SELECT PARAMS FROM QCUBOPARAMS WHERE IDCUBO = 2")).toString(), S("ANO_N=2004"));

  // Cancelling the name copies nothing.
  {
    qxui::Script s;
    s.Answer(mrCancel);
    v->btnCopyCube->click();
  }
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBO")), 2);

  // Deleting takes the cube's parameters and views along.
  ASSERT_TRUE(Vai(v->GetDataSet(), S("Vendas")));
  {
    qxui::Script s;
    s.Answer(mrYes, S("Confirma a exclusão ?"));
    v->btnExcluir->click();
  }
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBO WHERE IDCUBO = 1")), 0);
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOPARAMS WHERE IDCUBO = 1")), 0);
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOUSRVIEW WHERE IDCUBO = 1")), 0);
  // The copy's parameters are rows of its own and survive the deletion of the original.
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOPARAMS WHERE IDCUBO = 2")), 1);
  v->Release();
}

TEST_P(CubeListView, UserVariablesAreKeptPerUser)
{
  // Its only variable is $CODCOLIGADA_N, which does not count as one to associate, so the form is
  // refused with a message.
  Cubo(1, S("Simples"), S("SELECT REGIAO, ANO, VALOR FROM FATO WHERE ANO > :$CODCOLIGADA_N"));
  Cubo(2, S("Regional"), S("SELECT REGIAO, ANO, VALOR FROM FATO WHERE REGIAO = :$REG_S AND PRODUTO = :$PROD_S"));
  {
    qxui::Script s;
    s.Answer(mrOk, S("O cubo Simples não possui variáveis em sua sentença SQL."));
    ExecuteAssocVariavel(1, S("Simples"));
  }
  // Counts the showings of the association form only, not those of the user selection.
  int vistos = 0;
  QStringList oferecidos;
  // Serves two forms and is entered again while it runs: the include button clicked for the
  // association form opens the user selection, which comes back here.
  auto gancho = SetModalFormHook([&](TForm* F) {
    if (auto* sel = qobject_cast<TfdSelecaoUsuario*>(F)) {
      oferecidos.clear();
      for (int i = 0; i < sel->cLkpUsuario->count(); ++i)
        oferecidos << sel->cLkpUsuario->item(i)->text();
      EXPECT_FALSE(sel->btnOK->isEnabled());
      const int bia = int(oferecidos.indexOf(S("Bia")));
      // Bia is chosen while she is offered, otherwise the first user. That makes the second visit
      // add somebody else.
      sel->cLkpUsuario->setCurrentRow(bia < 0 ? 0 : bia);
      EXPECT_TRUE(sel->btnOK->isEnabled());
      sel->btnOK->click();
      return;
    }
    auto* d = qobject_cast<TfdAssocVariavel*>(F);
    ASSERT_NE(d, nullptr);
    ++vistos;
    EXPECT_EQ(d->Caption(), S("Associação de Variáveis - Regional"));
    if (vistos == 1) {
      EXPECT_EQ(d->GridUsuarios->rowCount(), 0);
      d->btnIncluir->click();
      EXPECT_EQ(oferecidos, QStringList({S("Ana"), S("Bia"), S("Caio")}));
      ASSERT_EQ(d->GridVariaveis->rowCount(), 2);
      EXPECT_EQ(d->lVariaveis->text(), S("Valores para Bia:"));
      // The values are matched by variable name, so the order of the two rows does not matter.
      for (int r = 0; r < 2; ++r)
        d->GridVariaveis->item(r, 1)->setText(d->GridVariaveis->item(r, 0)->text() == S("REG_S") ? S("SUL")
                                                                                                 : S("GRANITO"));
    } else {
      ASSERT_EQ(d->GridUsuarios->rowCount(), 1);
      EXPECT_EQ(d->GridUsuarios->item(0, 0)->text(), S("Bia"));
      d->btnIncluir->click();
      EXPECT_FALSE(oferecidos.contains(S("Bia")));  // a user with values is not offered again
      // Deleting Bia's association leaves the new user's rows.
      d->GridUsuarios->setCurrentCell(0, 0);
      // The question names the user by code, BIA, while the grid shows the name Bia.
      qxui::Script s;
      s.Answer(mrYes, S("Confirma exclusão da associação de variáveis para o usuário \rBIA?"));
      d->btnExcluir->click();
      EXPECT_EQ(d->GridUsuarios->rowCount(), 1);
    }
    d->btnFechar->click();
  });
  ExecuteAssocVariavel(2, S("Regional"));
  EXPECT_EQ(Valor(S("SELECT VALOR FROM QCUBOUSRVAR WHERE IDCUBO = 2 AND CODUSUARIO = 'BIA' AND VARIAVEL = 'REG_S'"))
                .toString(),
            S("SUL"));
  {
    TSrvCubeDB srv(PlenorbContext->GetText());
    // The user is switched before the context text is taken for the next object, so that the
    // variables are read as Bia's.
    Usuario(S("BIA"));
    TSrvCubeDB bia(PlenorbContext->GetText());
    EXPECT_EQ(bia.GetVariables(2, QString(), true, true), S("REG_S=SUL\r\nPROD_S=GRANITO\r\n"));
    // The second visit to the form has to run as Ana again.
    Usuario(S("ANA"));
  }
  ExecuteAssocVariavel(2, S("Regional"));
  SetModalFormHook(gancho);
  EXPECT_EQ(vistos, 2);
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOUSRVAR WHERE IDCUBO = 2 AND CODUSUARIO = 'BIA'")), 0);
  // Two rows remain, one for each variable of the user added on the second visit.
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOUSRVAR WHERE IDCUBO = 2")), 2);

  // Inserting through the grid is refused.
  TdmData dm;
  // The parameter must be set before the dataset is opened, since it selects the cube.
  dm.VariaveisCubo->ParamByName(S("IDCUBO"))->SetValue(2);
  dm.VariaveisCubo->Open();
  EXPECT_THROW(dm.VariaveisCubo->Append(), EAbort);
}

TEST_P(CubeListView, CubeOpensFromTheListAndKeepsEachUsersLayout)
{
  Cubo(1, S("Vendas"));
  JanelaPrincipal j;
  TfvCube* v = Lista();
  ASSERT_TRUE(Vai(v->GetDataSet(), S("Vendas")));
  v->GridDblClickCube();  // stored without data: loaded on opening
  // A QPointer turns null when the window is destroyed, which the later isNull checks rely on.
  QPointer<TfdCube> w = TfdCube::FindWindow(1);
  ASSERT_FALSE(w.isNull());
  EXPECT_EQ(w->Caption(), S("[450001]  Cubo - Vendas"));
  EXPECT_EQ(w->dlgSaveFileName, S("Vendas"));  // the name the cube-file export proposes
  EXPECT_EQ(ComponentHelpContext(w->PageChart), 120012);
  // The dash for LESTE marks a cell with no value in 2004. The totals add up both ways: NORTE has
  // 400 - 10 = 390, and 2005 has 7 - 10 + 30 = 27.
  EXPECT_EQ(qxtest::Grade(*w->CubeData()),
            QStringList({S("2004 2005 Total"), S("LESTE: - 7 7"), S("NORTE: 400 -10 390"), S("SUL: 150 30 180"),
                         S("Total: 550 27 577")}));
  EXPECT_TRUE(w->btnExportToCSV->isEnabled());
  EXPECT_FALSE(w->Modified);

  // Editing or deleting an open cube is refused.
  {
    qxui::Script s;
    // The answers are queued in the order of the clicks below: first editing, then deleting.
    s.Answer(mrOk, S("Este cubo está aberto e sendo visualizado!\rFeche a visualização do cubo antes de editar."));
    s.Answer(mrOk, S("Este cubo está aberto e sendo visualizado!\rFeche a visualização do cubo antes de excluir."));
    v->btnEditCube->click();
    v->btnExcluir->click();
  }

  // Pivoted through the grid's field buttons: regions in the columns, years in the rows;
  // stored on closing.
  ASSERT_NE(w->Cube->findChild<QToolButton*>(S("fldREGIAO")), nullptr);
  w->Cube->MoveField(w->CubeData()->FindField(S("REGIAO")), DCColumn);
  w->Cube->MoveField(w->CubeData()->FindField(S("ANO")), DCRow);
  // Moving fields alone marks the cube as modified, and this makes closing ask.
  EXPECT_TRUE(w->Modified);
  {
    qxui::Script s;
    s.Answer(mrYes, S("Este cubo foi modificado ou atualizado desde que foi aberto."));
    w->Close();
  }
  JanelaPrincipal::Flush();
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOUSRVIEW WHERE IDCUBO = 1 AND CODUSUARIO = 'ANA'")), 1);
  // Stored without data: its items go, the data date stays empty.
  EXPECT_TRUE(Valor(S("SELECT DATAATUALIZACAO FROM QCUBO WHERE IDCUBO = 1")).isNull());

  ShowCube(1);
  w = TfdCube::FindWindow(1);
  ASSERT_FALSE(w.isNull());
  // The layout comes back from what was stored on closing, with the years still in the rows.
  EXPECT_EQ(w->CubeData()->FindField(S("ANO"))->Orientation(), DCRow);
  EXPECT_EQ(qxtest::Grade(*w->CubeData()).first(), S("LESTE NORTE SUL Total"));
  // Applying a stored layout must not count as a change, or each opening would lead to a question
  // on closing.
  EXPECT_FALSE(w->Modified);
  w->Close();  // only opened: nothing asked
  JanelaPrincipal::Flush();

  // Another user opens the cube as stored, pivots it back and stores it: each user then
  // finds the layout of her own view.
  Usuario(S("BIA"));
  ShowCube(1);
  w = TfdCube::FindWindow(1);
  ASSERT_FALSE(w.isNull());
  // Bia has no view of her own yet, and still finds the regions in the columns where Ana's closing
  // left them.
  EXPECT_EQ(w->CubeData()->FindField(S("REGIAO"))->Orientation(), DCColumn);
  w->CubeData()->FindField(S("REGIAO"))->SetOrientation(DCRow);
  w->CubeData()->FindField(S("ANO"))->SetOrientation(DCColumn);
  {
    qxui::Script s;
    s.Answer(mrYes, S("Deseja salvar as últimas alterações?"));
    w->Close();
  }
  JanelaPrincipal::Flush();
  // One view for each of the two users; Bia's did not replace Ana's.
  EXPECT_EQ(Conta(S("SELECT COUNT(*) FROM QCUBOUSRVIEW WHERE IDCUBO = 1")), 2);
  Usuario(S("ANA"));
  ShowCube(1);
  w = TfdCube::FindWindow(1);
  ASSERT_FALSE(w.isNull());
  // Bia stored the opposite layout in between, so this proves that Ana's own view takes precedence
  // for her.
  EXPECT_EQ(w->CubeData()->FindField(S("REGIAO"))->Orientation(), DCColumn);
  EXPECT_EQ(w->CubeData()->FindField(S("ANO"))->Orientation(), DCRow);
  // Without right 6 nothing is asked on closing.
  Negados << 6;
  // A real change is made first, since closing an unchanged cube would ask nothing anyway.
  w->CubeData()->FindField(S("REGIAO"))->SetOrientation(DCRow);
  w->Close();
  JanelaPrincipal::Flush();
  EXPECT_TRUE(w.isNull());
  v->Release();
}

TEST_P(CubeListView, OpeningAsksForOldDataAndStopsAtAMissingVariable)
{
  // The age of the data is set relative to the database server's time, so a different local clock
  // does not disturb it.
  const QDateTime agora = ServerDateTimeADO(Ado.get());
  // Stored with its data, 200 seconds old. With 0 days allowed that is already too old, and 200
  // seconds come to 3 minutes and 20 seconds, hence a question in minutes.
  Cubo(1, S("Recente"), S("SELECT REGIAO, PRODUTO, ANO, VALOR FROM FATO"), true, agora.addSecs(-200), 0);
  JanelaPrincipal j;
  {
    // Data of a few minutes and a cube allowing 0 days: the question names minutes.
    qxui::Script s;
    s.Answer(mrNo, S("minuto(s) e"));
    ShowCube(1);
  }
  QPointer<TfdCube> w = TfdCube::FindWindow(1);
  ASSERT_FALSE(w.isNull());
  // Answering no still opens the cube, with the four rows it was stored with.
  EXPECT_EQ(w->CubeData()->DataRows(), 4);
  w->Close();
  JanelaPrincipal::Flush();

  Cubo(2, S("Regional"), S("SELECT REGIAO, PRODUTO, ANO, VALOR FROM FATO WHERE REGIAO = :$REG_S"));
  {
    qxui::Script s;
    s.Answer(mrOk, S("A variável REG_S não possui valor definido para o usuário ANA."));
    // The opening breaks off after its message, and the guarded call lets the test go on to check
    // that no window remains.
    RunGuarded([] { ShowCube(2); });
  }
  EXPECT_EQ(TfdCube::FindWindow(2), nullptr);

  Exec(S("INSERT INTO QCUBOUSRVAR (IDCUBO, CODUSUARIO, VARIAVEL, VALOR) VALUES (2, 'ANA', 'REG_S', 'SUL')"));
  ShowCube(2);
  w = TfdCube::FindWindow(2);
  ASSERT_FALSE(w.isNull());
  // With the variable set to SUL the other regions are gone, so the total row equals the single
  // region's row.
  EXPECT_EQ(qxtest::Grade(*w->CubeData()),
            QStringList({S("2004 2005 Total"), S("SUL: 150 30 180"), S("Total: 150 30 180")}));
  w->Close();
  JanelaPrincipal::Flush();
}

TEST(CubeWindow, ColoursByTypeAndRefreshQuestions)
{
  QColor c, t;
  CubeTypeColors(9, c, t);
  QColor c7, t7;
  CubeTypeColors(7, c7, t7);
  // Types 7 and 9 share one colour.
  EXPECT_EQ(c, c7);
  EXPECT_EQ(t, QColor(255, 225, 196));
  CubeTypeColors(1, c, t);
  EXPECT_EQ(c, QColor(0, 128, 0));
  // The elapsed time is given in days. 3.5 is cut to 3 days, and 307 seconds become 5 minutes and
  // 7 seconds. The 0.001 added to two hours is about 86 seconds, which keeps rounding from
  // dropping the result below 2.
  struct Caso {
    double Decorrido;
    const char* Texto;
  } casos[] = {{3.5, "Faz mais de 3 dia(s)"},
               {2.0 / 24 + 0.001, "Faz 2 hora(s)"},
               {(5 * 60 + 7) / 86400.0, "Faz 5 minuto(s) e 7 segundo(s)"}};
  for (const Caso& k : casos) {
    qxui::Script s;
    s.Answer(mrYes, S(k.Texto));
    EXPECT_TRUE(ConfirmRefreshByAge(k.Decorrido));
  }
  // A name that starts with $ is not an ordinary parameter; in the first sentence :A_N is the one
  // that counts.
  EXPECT_TRUE(HasOrdinaryParams(S("SELECT * FROM T WHERE A = :A_N AND B = :$REG_S")));
  EXPECT_FALSE(HasOrdinaryParams(S("SELECT * FROM T WHERE B = :$REG_S")));
}

QX_INSTANTIATE_DB_TEST(CubeListView);

}  // namespace
