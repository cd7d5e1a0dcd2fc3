#include "PLdPerfil.h"
#include "GRdPermissRel.h"
#include "QXSApplication.h"
#include "QXSCrypto.h"
#include "QXSControls.h"
#include "QXSPermission.h"
#include "SegIcones.h"
#include "SegurancaFixture.h"
#include "UserAutz.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The profile edit form in a main window whose menu holds "Cadastros" (500) with
// "Itens" (800000001) and the action "Incluir" registered under 500 with index 1; the
// data dictionary knows GCOLIGADA with CGC and NOME.
class PerfilForm : public qxtest::SegurancaTest {
protected:
  void SetUp() override
  {
    SegurancaTest::SetUp();
    // the dictionary holds only these rows
    for (const char* s : {"DELETE FROM GCAMPOS",
                          "INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO, APLICACOES) VALUES ('GCOLIGADA', '#', "
                          "'Coligadas', 'T')",
                          "INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO, APLICACOES) VALUES ('GCOLIGADA', 'CGC', "
                          "'CNPJ', 'T')",
                          "INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO, APLICACOES) VALUES ('GCOLIGADA', 'NOME', "
                          "'Nome', 'F;T;')",
                          "INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO, APLICACOES) VALUES ('GCOLIGADA', 'OUTRA', "
                          "'De outro sistema', 'F;XT')"})
      Exec(QString::fromLatin1(s));
    Janela = new TForm;
    Janela->SetName(QStringLiteral("fMain"));
    auto* area = new QMdiArea(Janela);
    (new QVBoxLayout(Janela))->addWidget(area);
    Janela->SetMdiArea(area);
    auto* barra = new QMenuBar(Janela);
    QMenu* cad = barra->addMenu(QStringLiteral("&Cadastros"));
    SetComponentTag(cad->menuAction(), 500);
    SetComponentTag(cad->addAction(QStringLiteral("&Itens")), 800000001);
    Incluir = new TAction(Janela);
    Incluir->setText(QStringLiteral("Incluir"));
    Incluir->Category = QStringLiteral("500");
    Incluir->Tag = 1;
    Incluir->SetActionList(QXSFormSecurity()->ActionList());
    Janela->resize(900, 700);
    Janela->Show();
    Application->SetMainForm(Janela);
  }
  void TearDown() override
  {
    if (fdPerfil)
      fdPerfil->Release();
    // the released form goes now; the global reference to it goes too
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fdPerfil = nullptr;
    QCoreApplication::processEvents();
    Application->SetMainForm(nullptr);
    delete Janela;
    QCoreApplication::processEvents();
    SegurancaTest::TearDown();
  }
  TfdPerfil* AbrePerfil(const char* Codigo)
  {
    Dm->Perfil->Open();
    EXPECT_TRUE(Dm->Perfil->Locate(QStringLiteral("CODPERFIL"), QString::fromLatin1(Codigo)));
    TfQXSChild::ShowChildForm(TFormReference(fdPerfil), FormClassOf<TfdPerfil>(), false);
    return fdPerfil;
  }
  QStringList Direitos()
  {
    return Linhas(
               QStringLiteral("SELECT TAGMENU, PERMISSOES FROM GAUTZMENU WHERE CODPERFIL = 'VEND' ORDER BY TAGMENU")) +
           Linhas(QStringLiteral("SELECT COLUNA, INDPODECONSULTAR, INDPODEALTERAR FROM GAUTZTAB "
                                 "WHERE CODPERFIL = 'VEND' ORDER BY COLUNA"));
  }

  TForm* Janela = nullptr;
  TAction* Incluir = nullptr;
};

// Menu and field rights changed in the trees are written with the profile; logged in,
// a holder of the profile gets exactly them.
TEST_P(PerfilForm, DireitosDosMenusECamposAplicados)
{
  TfdPerfil* f = AbrePerfil("VEND");
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->PageMenus);
  QTreeWidgetItem* itens = f->NoMenu(800000001);
  QTreeWidgetItem* cadastro = f->NoMenu(500);
  QTreeWidgetItem* incluir = f->NoMenu(500, 1);
  ASSERT_TRUE(itens && cadastro && incluir);
  EXPECT_EQ(cadastro->text(0), QStringLiteral("[01] Cadastros"));
  EXPECT_EQ(itens->text(0), QStringLiteral("[01.01] Itens"));
  EXPECT_EQ(incluir->text(0), QStringLiteral("[01.02] Incluir"));
  EXPECT_TRUE(itens->data(0, Qt::UserRole + 10).toBool());

  // refusing the item keeps its menu, whose action is still granted
  f->TreeMenus->setCurrentItem(itens);
  f->btnEnableClick(false);
  EXPECT_TRUE(cadastro->data(0, Qt::UserRole + 10).toBool());
  EXPECT_TRUE(f->IsModified());

  f->PageCtrl->setCurrentWidget(f->PageCampos);
  ASSERT_TRUE(f->SelecionaCampo(QStringLiteral("GCOLIGADA"), QStringLiteral("CGC")));
  EXPECT_EQ(f->cPodeConsultar->checkState(), Qt::Checked);
  EXPECT_EQ(f->cPodeAlterar->checkState(), Qt::Unchecked);
  f->cPodeAlterar->click();  // CGC: back to see and change
  ASSERT_TRUE(f->SelecionaCampo(QStringLiteral("GCOLIGADA"), QStringLiteral("NOME")));
  f->cPodeConsultar->click();  // NOME: neither
  ASSERT_TRUE(f->SelecionaCampo(QStringLiteral("GCOLIGADA"), QStringLiteral("NOME")));
  f->mnuAcCamposClick(2);  // NOME: both again through the popup ...
  EXPECT_EQ(f->cPodeAlterar->checkState(), Qt::Checked);
  f->mnuAcCamposClick(0);  // ... and neither
  EXPECT_EQ(f->cPodeAlterar->checkState(), Qt::Unchecked);
  ASSERT_TRUE(f->SelecionaCampo(QStringLiteral("GCOLIGADA")));
  EXPECT_EQ(f->cPodeConsultar->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(f->TreeCampos->topLevelItem(0)->childCount(), 2);  // OUTRA is of no system of ours
  f->Commit();
  EXPECT_FALSE(f->IsModified());
  EXPECT_EQ(Direitos(), QStringList({QStringLiteral("500|**"), QStringLiteral("NOME|F|F")}));

  // granting the item again writes its row, and the root's, with the check value and
  // the author
  f->PageCtrl->setCurrentWidget(f->PageMenus);
  f->TreeMenus->setCurrentItem(f->NoMenu(800000001));
  f->btnEnableClick(true);
  f->TreeMenus->setCurrentItem(f->NoMenu(500, 1));
  f->btnEnableClick(false);
  f->Commit();
  EXPECT_EQ(Direitos(), QStringList({QStringLiteral("0|*"), QStringLiteral("500|*"), QStringLiteral("800000001|*"),
                                     QStringLiteral("NOME|F|F")}));
  {
    auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GAUTZMENU WHERE TAGMENU = 800000001"), {});
    EXPECT_EQ(q->FieldByName(QStringLiteral("CONTROLE"))->AsInteger(), ControleAutzMenu(q.get()));
    EXPECT_EQ(q->FieldByName(QStringLiteral("USUARIOINCLUSAO"))->AsString(), QStringLiteral("ANA"));
  }

  // CAIO holds VEND in company 2
  TUserAutz autz;
  InstalaDireitos(autz);
  LoginAs(QStringLiteral("CAIO"), 2);
  EXPECT_TRUE(autz.TemPermissao(500, 0));
  EXPECT_FALSE(autz.TemPermissao(500, 1));
  EXPECT_TRUE(autz.TemPermissao(800000001, 0));
  EXPECT_FALSE(autz.PodeConsultar(QStringLiteral("GCOLIGADA"), QStringLiteral("NOME")));
  EXPECT_TRUE(autz.PodeAlterar(QStringLiteral("GCOLIGADA"), QStringLiteral("CGC")));
  DesinstalaDireitos();
}

// The trees picture each node's rights: a table, its columns by what they allow, and a
// menu item or action granted or refused.
TEST_P(PerfilForm, FigurasDosDireitos)
{
  TfdPerfil* f = AbrePerfil("VEND");
  ASSERT_TRUE(f);
  auto figura = [](QTreeWidgetItem* N) { return N->icon(0).cacheKey(); };
  f->PageCtrl->setCurrentWidget(f->PageCampos);
  QTreeWidgetItem* cgc = f->SelecionaCampo(QStringLiteral("GCOLIGADA"), QStringLiteral("CGC"));
  QTreeWidgetItem* nome = f->SelecionaCampo(QStringLiteral("GCOLIGADA"), QStringLiteral("NOME"));
  ASSERT_TRUE(cgc && nome);
  EXPECT_EQ(figura(cgc->parent()), SegIcone(siTabela).cacheKey());
  EXPECT_EQ(figura(cgc), SegIcone(siCampoConsulta).cacheKey());
  EXPECT_EQ(figura(nome), SegIcone(siCampoTudo).cacheKey());
  f->TreeCampos->setCurrentItem(nome);
  f->cPodeConsultar->click();
  EXPECT_EQ(figura(nome), SegIcone(siCampoNada).cacheKey());

  f->PageCtrl->setCurrentWidget(f->PageMenus);
  EXPECT_EQ(figura(f->NoMenu(800000001)), SegIcone(siMenuPermitido).cacheKey());
  f->TreeMenus->setCurrentItem(f->NoMenu(800000001));
  f->btnEnableClick(false);
  EXPECT_EQ(figura(f->NoMenu(800000001)), SegIcone(siAcaoRecusada).cacheKey());
  f->TreeMenus->setCurrentItem(f->NoMenu(500, 1));
  f->btnEnableClick(false);
  EXPECT_EQ(figura(f->NoMenu(500, 1)), SegIcone(siMenuRecusado).cacheKey());
  EXPECT_NE(SegIcone(siMenuRecusado).cacheKey(), SegIcone(siAcaoRecusada).cacheKey());
  Dialogs->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
  f->btnDesfazerClick();
}

// When the rights cannot be written, the profile's own change is not written either,
// and the form keeps its changes to try again.
TEST_P(PerfilForm, FalhaNosDireitosDesfazOPerfil)
{
  Prende(QStringLiteral("(CODSISTEMA, CODPERFIL, ID) REFERENCES GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU)"));
  Exec(QStringLiteral("INSERT INTO QXPRENDE (CODSISTEMA, CODPERFIL, ID) VALUES ('T', 'VEND', 800000001)"));
  TfdPerfil* f = AbrePerfil("VEND");
  ASSERT_TRUE(f);
  Dm->Perfil->Edit();
  F(Dm->Perfil, "NOME")->SetAsString(QStringLiteral("Vendas novas"));
  f->PageCtrl->setCurrentWidget(f->PageMenus);
  f->TreeMenus->setCurrentItem(f->NoMenu(800000001));
  f->btnEnableClick(false);
  const QStringList antes = Direitos();
  EXPECT_THROW(f->Commit(), Exception);
  EXPECT_EQ(Direitos(), antes);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GPERFIL WHERE CODPERFIL = 'VEND'")).toString(),
            QStringLiteral("Vendas"));
  EXPECT_TRUE(f->IsModified());

  Exec(QStringLiteral("DELETE FROM QXPRENDE"));
  f->Commit();
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GPERFIL WHERE CODPERFIL = 'VEND'")).toString(),
            QStringLiteral("Vendas novas"));
  EXPECT_EQ(Conta(QStringLiteral("GAUTZMENU"), QStringLiteral("TAGMENU = 800000001")), 0);
}

// The levels of a report group are entered in their dialog: refused levels keep the
// dialog open with the message; accepted ones are written at once.
TEST_P(PerfilForm, NiveisDeGrupoDeRelatorios)
{
  Exec(QStringLiteral("INSERT INTO RGRUPO (GRUPORELAT, DESCRICAO) VALUES (2, 'Compras')"));
  TfdPerfil* f = AbrePerfil("ADM");
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->PageRelatorios);
  int vezes = 0;
  auto antigo = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdPermissRel*>(F);
    ASSERT_TRUE(d);
    ++vezes;
    d->cGRUPORELAT->setCurrentIndex(d->cGRUPORELAT->findData(2));
    d->cNIVELEMISSAO->setValue(3);
    d->cNIVELALTERACAO->setValue(5);
    d->btnOK->click();  // refused: the dialog stays
    EXPECT_EQ(d->ModalResult(), mrNone);
    d->cNIVELEMISSAO->setValue(5);
    d->btnOK->click();
  });
  Dialogs->Answer(mrOk, QStringLiteral("O Nível de Emissão deve ser maior ou igual ao Nível de Alteração!"));
  f->btnInserirRel->click();
  SetModalFormHook(antigo);
  EXPECT_EQ(vezes, 1);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODPERFIL, GRUPORELAT, NIVELEMISSAO, NIVELALTERACAO FROM RPERMIS "
                                  "ORDER BY CODPERFIL")),
            QStringList({QStringLiteral("ADM|2|5|5"), QStringLiteral("VEND|1|3|2")}));
}

// The profile copy dialog: blank fields and a code of the current system are refused and
// the dialog stays; the same code in another system is accepted.
TEST_P(PerfilForm, DialogoDeCopia)
{
  bool novo = false;
  QString codigo, descricao;
  auto antigo = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TPerfilCopy*>(F);
    ASSERT_TRUE(d);
    d->eCodigo->setText(QStringLiteral(" "));
    d->eDescricao->setText(QStringLiteral("Nova"));
    Dialogs->Answer(mrOk, QStringLiteral("Preencha os campos código e descrição!"));
    d->btnOk->click();
    EXPECT_EQ(d->ModalResult(), mrNone);
    d->eCodigo->setText(QStringLiteral("ADM"));
    Dialogs->Answer(mrOk, QStringLiteral("Perfil \"ADM\" já existe!"));
    d->btnOk->click();
    EXPECT_EQ(d->ModalResult(), mrNone);
    d->eCodigo->setText(QStringLiteral("FIN"));  // a profile of system F only
    d->btnOk->click();
  });
  EXPECT_TRUE(TPerfilCopy::Executa(QStringLiteral("VEND"), QStringLiteral("Vendas"), novo, codigo, descricao));
  SetModalFormHook(antigo);
  EXPECT_TRUE(novo);
  EXPECT_EQ(codigo, QStringLiteral("FIN"));
  EXPECT_EQ(descricao, QStringLiteral("Nova"));
}

// Deleting a profile from its list removes it with its rights, and the list shows it gone.
TEST_P(PerfilForm, ExclusaoPelaLista)
{
  Exec(QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'LIVRE', 'Livre', 1)"));
  Exec(QStringLiteral(
      "INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES) VALUES ('T', 'LIVRE', 5, '*')"));
  TfQXSChild::ShowChildForm(TFormReference(fvPerfil), FormClassOf<TfvPerfil>(), false);
  ASSERT_TRUE(fvPerfil);
  TDataSet* p = fvPerfil->GetDataSet();
  EXPECT_EQ(p->RecordCount(), 3);
  ASSERT_TRUE(p->Locate(QStringLiteral("CODPERFIL"), QStringLiteral("LIVRE")));
  Dialogs->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  fvPerfil->btnExcluir->click();
  EXPECT_EQ(p->RecordCount(), 2);
  EXPECT_FALSE(p->Locate(QStringLiteral("CODPERFIL"), QStringLiteral("LIVRE")));
  EXPECT_EQ(Conta(QStringLiteral("GPERFIL"), QStringLiteral("CODPERFIL = 'LIVRE'")), 0);
  EXPECT_EQ(Conta(QStringLiteral("GAUTZMENU"), QStringLiteral("CODPERFIL = 'LIVRE'")), 0);
  fvPerfil->Release();
}

// Outside supervision a profile is only shown: no name, rights or report levels can be
// changed, whatever the user's name.
TEST_P(PerfilForm, SomenteLeituraForaDaSupervisao)
{
  struct Caso {
    bool Supervisor;
    const char* Usuario;
    bool Altera;
  } casos[] = {{true, "ANA", true}, {false, "ANA", false}, {false, "VoRiRo", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Usuario);
    UsuarioAtual.Supervisor = c.Supervisor;
    UsuarioAtual.CodUsuario = QString::fromLatin1(c.Usuario);
    TfdPerfil* f = AbrePerfil("VEND");
    ASSERT_TRUE(f);
    for (const char* nome : {"gbPermissoes", "btnPermitir", "btnProibir", "btnExpandir", "btnEncolher", "btnInserirRel",
                             "btnAlterarRel", "btnExcluirRel", "bRefresh"})
      EXPECT_EQ(f->findChild<QWidget*>(QString::fromLatin1(nome))->isEnabled(), c.Altera) << nome;
    EXPECT_EQ(f->PageIdentificacao->isEnabled(), c.Altera);
    EXPECT_EQ(f->TreeCampos->contextMenuPolicy() == Qt::CustomContextMenu, c.Altera);
    EXPECT_EQ(f->GridPermisRel->DataSource() != nullptr, c.Altera);
    f->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fdPerfil = nullptr;
  }
}

QX_INSTANTIATE_DB_TEST(PerfilForm);

}  // namespace
