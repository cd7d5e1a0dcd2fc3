// The list editors of the movement-type edit form, driven as a user does: the
// complementary fields shown, the lot statuses moved and the specific billing selection,
// each written by the save.
#include "MDdTipoMov.h"
#include "MDdtmvcopy.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "TipoMovFormFixture.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The tests share one pattern: rows are prepared by SQL first, then Abre creates the form on
// 1.2.01, so the form loads what the test stored. User actions are checked twice, on the widgets
// or datasets right away and in the tables after btnSalvar, because only the save writes. SetUp
// therefore leaves Form empty, and a test that reads Form must call Abre before.
class TipoMovListas : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    TiposBasicos();
    // The save checks these columns on a purchase type, so the tests that press btnSalvar need
    // them filled. The six-digit mask also matters to the parameter test, which lengthens it to
    // raise a message.
    AtualizaTipo(QStringLiteral("QUALTIPOUNID = 'E', CODFRMBRUTO = 'F0', CODFRMSUBTOTAL = 'F0', CODFRMLIQUIDO = 'F0', "
                                "MASCARANUMEROMOV = '######'"),
                 QStringLiteral("1.2.01"));
    // UserRightProc is global, so the procedure found here is kept and put back in TearDown;
    // otherwise the tests that run later in the same process would also have every right granted.
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
  }
  void TearDown() override
  {
    // A test that stops at a failed assertion can leave a row in edit or insert. The pending
    // change is dropped while the form still exists. The casts give the three datasets the single
    // pointer type that the braced list needs.
    for (TDataSet* d :
         {static_cast<TDataSet*>(Dm->TTMV), static_cast<TDataSet*>(Dm->TitmTMV), static_cast<TDataSet*>(Dm->TTMVEXT)})
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Cancel();
    // The form works on the datasets of Dm, so it goes before the base class tears down.
    Form.reset();
    UserRightProc = FDireitos;
    TipoMovForm::TearDown();
  }
  // The form opened on 1.2.01, the page of a list shown.
  void Abre(const QString& Pagina)
  {
    // The row is located before the form is created, so that the form opens already standing on
    // 1.2.01.
    Dm->TTMV->Open();
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
    Form.reset(CreateForm<TfdTipoMov>(nullptr));
    Form->Show();
    // A widget reports hasFocus() only in the active window, so the tests that set or check the
    // focus depend on this activation.
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
    Form->MostraPagina(Pagina);
  }
  QString Coluna(const char* Tabela, const char* Campo)
  {
    // Reads the table itself and not the dataset, so a value still being edited does not show
    // here. A null column and an empty text both compare equal to QString().
    return Valor(QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'")
                     .arg(QLatin1String(Campo), QLatin1String(Tabela)))
        .toString();
  }
  QStringList Linhas(const QString& Sql)
  {
    // Only the first column of each row is kept, in the order of the query, so a caller that
    // compares lists needs an ORDER BY. No rows give an empty list.
    QStringList out;
    for (auto q = OpenSQLQueryDB(Db, Sql, {}); !q->Eof(); q->Next())
      out << q->Fields(0)->AsString();
    return out;
  }
  static QStringList Textos(const QListWidget* L)
  {
    QStringList out;
    for (int i = 0; i < L->count(); ++i)
      out << L->item(i)->text();
    return out;
  }
  static QStringList Filhos(const QTreeWidget* T)
  {
    QStringList out;
    // Only the direct children of the first root are read. An empty tree has no root, and the loop
    // condition then ends at once with an empty list.
    const QTreeWidgetItem* raiz = T->topLevelItem(0);
    for (int i = 0; raiz && i < raiz->childCount(); ++i)
      out << raiz->child(i)->text(0);
    return out;
  }
  static QStringList Disponiveis(const QTableWidget* G)
  {
    QStringList out;
    for (int i = 0; i < G->rowCount(); ++i)
      out << G->item(i, 0)->text();
    return out;
  }
  // Clicks an entry of a list (Ctrl adds it to the selection).
  static void Clica(QListWidget* L, const QString& Texto, Qt::KeyboardModifiers Teclas = Qt::NoModifier)
  {
    // The text must match one entry exactly, so a missing or repeated caption fails here and not
    // at some later check. The entry is scrolled into view first, because visualItemRect is in
    // viewport coordinates and a click outside the visible area would miss it.
    const QList<QListWidgetItem*> achados = L->findItems(Texto, Qt::MatchExactly);
    ASSERT_EQ(achados.size(), 1) << Texto.toStdString();
    L->scrollToItem(achados.first());
    QTest::mouseClick(L->viewport(), Qt::LeftButton, Teclas, L->visualItemRect(achados.first()).center());
  }
  QToolButton* Botao(const char* Nome) { return Form->findChild<QToolButton*>(QLatin1String(Nome)); }
  void Desfaz()
  {
    // The answer is queued before the click because click() runs the handler at once and the
    // question is raised inside it. The same order holds wherever Answer is used, and a Pending()
    // of 0 afterwards shows that the expected dialog did appear.
    Dialogos->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
    Form->btnDesfazer->click();
  }
  std::unique_ptr<TfdTipoMov> Form;
  decltype(UserRightProc) FDireitos;
};

TEST_P(TipoMovListas, ComplementaryFieldsAreChosenOrderedAndWrittenByTheSave)
{
  // Table, column and description of each definition. The lists show the description while the
  // type stores the column name, so CAMPOA is seen as Alfa.
  const char* const definicoes[][3] = {{"TMOVCOMPL", "CAMPOA", "Alfa"},
                                       {"TMOVCOMPL", "CAMPOB", "Beta"},
                                       {"TMOVCOMPL", "CAMPOC", "Gama"},
                                       {"TITMMOVCOMPL", "CAMPOX", "Xis"},
                                       {"TITMMOVCOMPL", "CAMPOY", "Ypsilon"}};
  for (const auto& d : definicoes)
    Exec(QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) VALUES "
                        "(1, 'T', :1, :2, :3)"),
         {QLatin1String(d[0]), QLatin1String(d[1]), QString::fromUtf8(d[2])});
  // a field of another application is no complementary field of the movement
  Exec(
      QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) VALUES "
                     "(1, 'F', 'TMOVCOMPL', 'CAMPOF', 'Financeiro')"));
  // The stored order is deliberately not alphabetical and includes APAGADO, which has no
  // definition. The list must keep the order and skip the unknown name: CAMPOC;APAGADO;CAMPOA;
  // shows Gama, Alfa, and Beta, not stored, is left among the available ones.
  Exec(
      QStringLiteral("UPDATE TTMVEXT SET CAMPOSCOMPLMOVVISIVEIS = 'CAMPOC;APAGADO;CAMPOA;', "
                     "CAMPOSCOMPLITMMOVVISIVEIS = 'CAMPOY;CAMPOX;' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
  AtualizaTipo(QStringLiteral("CAMPOSCOMPLEMENTARES = 3"), QStringLiteral("1.2.01"));
  Abre(QStringLiteral("Campos Livres/Campos Complementares"));

  EXPECT_EQ(Textos(Form->lbComplMovVis), (QStringList{QStringLiteral("Gama"), QStringLiteral("Alfa")}));
  EXPECT_EQ(Textos(Form->lbComplMovDisp), QStringList{QStringLiteral("Beta")});
  EXPECT_EQ(Textos(Form->lbComplItmVis), (QStringList{QStringLiteral("Ypsilon"), QStringLiteral("Xis")}));
  // isHidden() tells whether the label itself was hidden, whatever the state of its parents, so
  // the answer does not depend on the page being on screen.
  EXPECT_TRUE(Form->lblSemComplMov->isHidden());
  EXPECT_TRUE(Form->findChild<QGroupBox*>(QStringLiteral("gbComplMovimento"))->isEnabled());

  // a definition deleted leaves the column at the next save
  Digita(Form->cNOME, QStringLiteral("Compra alterada"));
  // Only the name was typed and no list was touched, yet the column is written again from the list
  // shown. That is how APAGADO disappears and CAMPOC;CAMPOA; remains.
  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Coluna("TTMVEXT", "CAMPOSCOMPLMOVVISIVEIS"), QStringLiteral("CAMPOC;CAMPOA;"));
  EXPECT_EQ(Coluna("TTMVEXT", "CAMPOSCOMPLITMMOVVISIVEIS"), QStringLiteral("CAMPOY;CAMPOX;"));

  // moved up, added, and on the items every field moved back
  Clica(Form->lbComplMovVis, QStringLiteral("Alfa"));
  Botao("sbSobeMov")->click();
  EXPECT_EQ(Dm->TTMV->State(), dsEdit);  // a move is a change of the type
  Botao("sbSobeMov")->click();  // the first stays first
  EXPECT_EQ(Textos(Form->lbComplMovVis), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Gama")}));
  // The moved entry stays current, which is why the second click above acted on Alfa again and not
  // on the entry that took its old place.
  EXPECT_EQ(Form->lbComplMovVis->currentItem()->text(), QStringLiteral("Alfa"));
  Clica(Form->lbComplMovDisp, QStringLiteral("Beta"));
  // An added field goes to the end of the visible list, so Alfa, Gama becomes Alfa, Gama, Beta and
  // is saved as CAMPOA;CAMPOC;CAMPOB;.
  Botao("sbAdicionaMov")->click();
  Botao("sbRemoveTodosItm")->click();
  // The fields moved back do not keep the Ypsilon, Xis order they had while visible.
  EXPECT_EQ(Textos(Form->lbComplItmDisp), (QStringList{QStringLiteral("Xis"), QStringLiteral("Ypsilon")}));
  EXPECT_TRUE(Form->lbComplItmVis->count() == 0);
  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Coluna("TTMVEXT", "CAMPOSCOMPLMOVVISIVEIS"), QStringLiteral("CAMPOA;CAMPOC;CAMPOB;"));
  EXPECT_EQ(Coluna("TTMVEXT", "CAMPOSCOMPLITMMOVVISIVEIS"), QString());

  // down on the last does nothing; undo gives the stored lists back
  Clica(Form->lbComplMovVis, QStringLiteral("Beta"));
  Botao("sbDesceMov")->click();
  Botao("sbAdicionaTodosItm")->click();
  Botao("sbRemoveTodosMov")->click();
  EXPECT_TRUE(Form->lbComplMovVis->count() == 0);
  Desfaz();
  EXPECT_EQ(Textos(Form->lbComplMovVis),
            (QStringList{QStringLiteral("Alfa"), QStringLiteral("Gama"), QStringLiteral("Beta")}));
  EXPECT_TRUE(Form->lbComplItmVis->count() == 0);
}

TEST_P(TipoMovListas, WithoutDefinitionsTheListsSayThereAreNoneAndFollowTheirUse)
{
  // Uso behaves as two bits: 1 enables the movement's group, 2 the items' group and 3 both, while
  // 0 disables them.
  struct Caso {
    int Uso;
    bool Movimento, Itens;
  } casos[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  Abre(QStringLiteral("Campos Livres/Campos Complementares"));
  EXPECT_FALSE(Form->lblSemComplMov->isHidden());
  EXPECT_FALSE(Form->lblSemComplItm->isHidden());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Uso);
    Dm->TitmTMV->Edit();
    // The value is set on the dataset and nothing is saved: the groups must follow the field as it
    // changes. The box for separate editing goes with the movement's group and ignores the items'.
    Dm->TitmTMV->FieldByName(QStringLiteral("CAMPOSCOMPLEMENTARES"))->SetAsInteger(c.Uso);
    EXPECT_EQ(Form->findChild<QGroupBox*>(QStringLiteral("gbComplMovimento"))->isEnabled(), c.Movimento);
    EXPECT_EQ(Form->findChild<QGroupBox*>(QStringLiteral("gbComplItens"))->isEnabled(), c.Itens);
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMVEXT.EDITARCCOMPLMOVSEPARADO"))->isEnabled(), c.Movimento);
  }
  Desfaz();
}

TEST_P(TipoMovListas, LotStatusesTickedOnTheListAreWrittenOnlyWhileLotsAreChecked)
{
  Exec(
      QStringLiteral("INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (4, 'Liberado', 0), "
                     "(5, 'Quarentena', 1), (6, 'Reservado', 0)"));
  AtualizaTipo(QStringLiteral("CONSISTELOTE = 1"), QStringLiteral("1.2.01"));
  Abre(QStringLiteral("Itens/Estoque"));
  QListWidget* lista = Form->clbStatusLote;
  ASSERT_EQ(lista->count(), 3);
  const auto marcados = [lista] {
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
      if (lista->item(i)->checkState() == Qt::Checked)
        out << lista->item(i)->text();
    return out;
  };
  EXPECT_EQ(marcados(), QStringList{QStringLiteral("Liberado")});
  // Space toggles the check box of the current row, so the row has to be made current first. This
  // goes through the list's own key handling, as a user's tick does, and not through
  // setCheckState.
  const auto alterna = [lista](int Linha) {
    lista->setFocus();
    lista->setCurrentRow(Linha);
    QTest::keyClick(lista, Qt::Key_Space);
  };
  // Row 0 is Liberado, which loses its tick, and row 2 is Reservado, which gains one. The save
  // must then leave status 6 alone in the table, with no row for 4.
  alterna(0);
  alterna(2);
  EXPECT_EQ(marcados(), QStringList{QStringLiteral("Reservado")});
  EXPECT_EQ(Dm->TTMV->State(), dsEdit);  // a tick is a change of the type
  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDSTATUS FROM TSTATUSLOTEPRDTMV WHERE CODCOLIGADA = 1 AND CODTMV = "
                                  "'1.2.01' ORDER BY IDSTATUS")),
            QStringList{QStringLiteral("6")});

  // lots no longer checked: the list is cleared and disabled; checked again, the type's
  // statuses are ticked again
  QGroupBox* grupo = Form->findChild<QGroupBox*>(QStringLiteral("gbStatusLote"));
  EXPECT_TRUE(grupo->isEnabled());
  auto* consiste = qobject_cast<QCheckBox*>(Form->Controle(QStringLiteral("TITMTMV.CONSISTELOTE")));
  const auto clica = [consiste] {
    // A check box reacts only to clicks on its indicator or text, and the widget may be much wider
    // than both, so the click lands near the left edge and not at the centre.
    QTest::mouseClick(consiste, Qt::LeftButton, Qt::NoModifier, QPoint(8, consiste->height() / 2));
  };
  clica();
  EXPECT_FALSE(grupo->isEnabled());
  EXPECT_TRUE(marcados().isEmpty());
  // The ticks come back as last saved: Reservado, status 6, and not Liberado, which was ticked
  // when the form opened.
  clica();
  EXPECT_TRUE(grupo->isEnabled());
  EXPECT_EQ(marcados(), QStringList{QStringLiteral("Reservado")});
  // saved without lots, the type keeps no status
  clica();
  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Conta("TSTATUSLOTEPRDTMV", QStringLiteral("1.2.01")), 0);
}

TEST_P(TipoMovListas, TheSpecificBillingSelectionIsEditedOnTheFormAndWrittenByTheSave)
{
  // Each of these tests one rule of the available grid. 1.1.01, 1.2.02 and 3.1.01 are offered; 3.1
  // is left out as it is not a last level, and 3.2.01 because of the transfers only those under
  // 3.1 count. The type being edited, 1.2.01, and the already chosen 2.2.01 do not appear either.
  InsereTipo(1, QStringLiteral("1.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Pedido de compra")}});
  InsereTipo(1, QStringLiteral("1.2.02"), {{QStringLiteral("NOME"), QStringLiteral("Compra de chapas")}});
  InsereTipo(1, QStringLiteral("3.1"), {{QStringLiteral("NOME"), QStringLiteral("Transferências")}});
  InsereTipo(1, QStringLiteral("3.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Transferência")}});
  InsereTipo(1, QStringLiteral("3.2.01"), {{QStringLiteral("NOME"), QStringLiteral("Transf. filial")}});
  // Option 3 is the one that enables the specific selection; changing it to 1 further down
  // disables the group. 2.2.01 is made the default generated type so that its removal can be
  // refused later.
  AtualizaTipo(QStringLiteral("GERAMOVAUTOPED = 3, CODTMVPED = '2.2.01'"), QStringLiteral("1.2.01"));
  Abre(QStringLiteral("Faturamento/Características"));
  QTreeWidget* arvore = Form->ArvoreMovSelec;
  QTableWidget* grade = Form->gdMovDisponiveis;
  EXPECT_TRUE(Form->findChild<QGroupBox*>(QStringLiteral("pnlSelecaoEspecifica"))->isEnabled());
  ASSERT_EQ(arvore->topLevelItemCount(), 1);
  EXPECT_EQ(arvore->topLevelItem(0)->text(0), QStringLiteral("Movimentos específicos para Receber / Faturar"));
  EXPECT_EQ(Filhos(arvore), QStringList{QStringLiteral("2.2.01 - Venda de chapas")});
  // the purchase family: orders and purchases, and the transfers between locations
  EXPECT_EQ(Disponiveis(grade),
            (QStringList{QStringLiteral("1.1.01"), QStringLiteral("1.2.02"), QStringLiteral("3.1.01")}));

  // nothing marked
  Dialogos->Answer(mrOk, QStringLiteral("Nenhum movimento está selecionado!"));
  Form->sbAddMov->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  // two marked and confirmed
  const auto marca = [grade](int Linha) {
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grade->visualItemRect(grade->item(Linha, 0)).center());
  };
  // Rows 0 and 2 are 1.1.01 and 3.1.01. Both clicks are plain, without Ctrl, and the second must
  // add to the first mark; if it replaced it, only 3.1.01 would reach the tree.
  marca(0);
  marca(2);
  Dialogos->Answer(mrYes, QStringLiteral("Os movimentos marcados poderão futuramente serem selecionados"));
  Form->sbAddMov->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  // The new types are placed by code around the existing one and not appended after it.
  EXPECT_EQ(Filhos(arvore),
            (QStringList{QStringLiteral("1.1.01 - Pedido de compra"), QStringLiteral("2.2.01 - Venda de chapas"),
                         QStringLiteral("3.1.01 - Transferência")}));
  EXPECT_EQ(Disponiveis(grade), QStringList{QStringLiteral("1.2.02")});
  const QString guardados = QStringLiteral(
      "SELECT CODTMVFAT FROM TTMVFATURAMENTO WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01' ORDER BY CODTMVFAT");
  EXPECT_EQ(Linhas(guardados), QStringList{QStringLiteral("2.2.01")});  // only the save writes
  // the default generated type is looked up among the chosen types
  auto* padrao = qobject_cast<TQXSLookupSearchKey*>(Form->Controle(QStringLiteral("TTMV.CODTMVPED")));
  ASSERT_NE(padrao, nullptr);
  // Runs the lookup's filter as the WHERE clause of a query. The filter is read again at each
  // call, so the same lambda sees it change when the option does. Here it already includes 1.1.01
  // and 3.1.01, which are not saved yet, so it follows the tree and not TTMVFATURAMENTO.
  const auto oferecidos = [&] {
    return Linhas(QStringLiteral("SELECT CODTMV FROM TTMV WHERE %1 ORDER BY CODTMV").arg(padrao->Filter()));
  };
  EXPECT_EQ(oferecidos(), (QStringList{QStringLiteral("1.1.01"), QStringLiteral("2.2.01"), QStringLiteral("3.1.01")}));

  // the default cannot leave the selection until another is chosen by a double click
  const auto no = [arvore](const char* Cod) {
    // The nodes are found by the code that begins their text, as in "2.2.01 - Venda de chapas".
    QTreeWidgetItem* raiz = arvore->topLevelItem(0);
    for (int i = 0; i < raiz->childCount(); ++i)
      if (raiz->child(i)->text(0).startsWith(QLatin1String(Cod)))
        return raiz->child(i);
    // Null when no child has the code. The cast gives this return the same type as the one in the
    // loop, which a lambda with a deduced return type requires.
    return static_cast<QTreeWidgetItem*>(nullptr);
  };
  // CODTMVPED still holds 2.2.01 here, so the removal is refused with a message and the node
  // stays.
  arvore->setCurrentItem(no("2.2.01"));
  Dialogos->Answer(mrOk, QStringLiteral("Movimento default não pode ser eliminado da seleção."));
  Form->sbRemMov->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  const QRect r = arvore->visualItemRect(no("3.1.01"));
  // A single click comes before the double click, as with a real mouse, and processEvents delivers
  // what the clicks may have queued before the field is read.
  QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  QCoreApplication::processEvents();
  EXPECT_EQ(Dm->TTMV->FieldByName(QStringLiteral("CODTMVPED"))->AsString(), QStringLiteral("3.1.01"));
  // With 3.1.01 as the default, the same removal that was refused above now goes through.
  arvore->setCurrentItem(no("2.2.01"));
  Form->sbRemMov->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Filhos(arvore),
            (QStringList{QStringLiteral("1.1.01 - Pedido de compra"), QStringLiteral("3.1.01 - Transferência")}));
  // the root is no chosen type
  arvore->setCurrentItem(arvore->topLevelItem(0));
  Dialogos->Answer(mrOk, QStringLiteral("Nenhum movimento está selecionado!"));
  Form->sbRemMov->click();
  EXPECT_EQ(Dialogos->Pending(), 0);

  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  // The save brings the table in line with the tree both ways: 2.2.01 is deleted while 1.1.01 and
  // 3.1.01 are inserted.
  EXPECT_EQ(Linhas(guardados), (QStringList{QStringLiteral("1.1.01"), QStringLiteral("3.1.01")}));
  EXPECT_EQ(Coluna("TTMV", "CODTMVPED"), QStringLiteral("3.1.01"));

  // another option switches the selection off without deleting it, and clears the default;
  // the lookup offers the purchase family's last-level types
  Dm->TTMV->Edit();
  Dm->TTMV->FieldByName(QStringLiteral("GERAMOVAUTOPED"))->SetAsInteger(1);
  EXPECT_FALSE(Form->findChild<QGroupBox*>(QStringLiteral("pnlSelecaoEspecifica"))->isEnabled());
  // 1.2.02 is offered although it was never selected, since the filter no longer looks at the
  // tree. The type being edited, 1.2.01, stays out.
  EXPECT_EQ(oferecidos(), (QStringList{QStringLiteral("1.1.01"), QStringLiteral("1.2.02"), QStringLiteral("3.1.01")}));
  EXPECT_TRUE(Dm->TTMV->FieldByName(QStringLiteral("CODTMVPED"))->IsNull());
  EXPECT_EQ(Linhas(guardados), (QStringList{QStringLiteral("1.1.01"), QStringLiteral("3.1.01")}));
  Desfaz();
  EXPECT_TRUE(Form->findChild<QGroupBox*>(QStringLiteral("pnlSelecaoEspecifica"))->isEnabled());
}

TEST_P(TipoMovListas, TheSeriesOfANewTypeWaitForItsCode)
{
  Abre(QStringLiteral("Identificação/Características"));
  Form->btnNovo->click();
  ASSERT_EQ(Dm->TTMV->State(), dsInsert);
  auto* series = Form->findChild<TQXSDBGrid*>(QStringLiteral("gdSerieTmv"));
  ASSERT_NE(series, nullptr);
  Dialogos->Answer(mrOk,
                   QStringLiteral("Não é permitido selecionar série do movimento antes de especificado o código"));
  // Entering the grid without a code raises the message, and the form then sends the focus to the
  // code edit instead of leaving it on the grid.
  series->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_TRUE(Form->cCODTMV->hasFocus());
  // with its code typed the grid is entered without a word
  DigitaCodigo(Form->cCODTMV, QStringLiteral("1.2.05"));
  // 1.2.05 is accepted because its upper level, 1.2, exists, so the grid now keeps the focus. No
  // answer is queued, as no dialog is expected.
  series->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(series->hasFocus());
  Desfaz();
}

// A changed parameter switches the controls and groups that depend on it, with its word.
TEST_P(TipoMovListas, AChangedParameterSwitchesTheGroupsAndControlsTiedToIt)
{
  // The switches start on, so groups 700 and 1200 begin enabled and the first change to each is a
  // real one. EFEITOSALDOA1 starts as 'A' so that the last case has a stock effect to reset to
  // 'N'.
  AtualizaTipo(QStringLiteral("EFEITOSALDOA1 = 'A', FATURA = 1, USATRBIT = 1"), QStringLiteral("1.2.01"));
  Abre(QStringLiteral("Identificação/Características"));
  const auto grupo = [this](int Tag) -> QWidget* {
    // Only group boxes are searched, because the check box that switches a group carries the same
    // tag. A widget without the property reads as 0, which is why 0 can stand for "no group" in
    // the cases.
    for (QGroupBox* g : Form->findChildren<QGroupBox*>())
      if (g->property("Tag").toInt() == Tag)
        return g;
    return nullptr;
  };
  // a box of the form is clicked; any other value is given to its column
  const auto poe = [this](const QString& Coluna, const QString& Texto) {
    QWidget* w = Form->Controle(Coluna);
    ASSERT_NE(w, nullptr) << Coluna.toStdString();
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
      // Climbs from the box to the nearest parent that carries a page path and shows that page,
      // since the box has to be on screen to be clicked.
      for (QWidget* p = w; p; p = p->parentWidget())
        if (p->property("Caminho").isValid()) {
          Form->MostraPagina(p->property("Caminho").toString());
          break;
        }
      // A click toggles, so it is made only when the box differs from the wanted state; asking "1"
      // of a ticked box does nothing.
      if (c->isChecked() != (Texto == u"1"))
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(8, c->height() / 2));
      return;
    }
    TDataSet* d = Coluna.startsWith(u"TITMTMV.")   ? static_cast<TDataSet*>(Dm->TitmTMV)
                  : Coluna.startsWith(u"TTMVEXT.") ? static_cast<TDataSet*>(Dm->TTMVEXT)
                                                   : static_cast<TDataSet*>(Dm->TTMV);
    // The cases share one edit, so it is started only if none is open.
    if (d->State() != dsEdit && d->State() != dsInsert)
      d->Edit();
    // Everything after the first dot is the field: TITMTMV.TIPOMOVCOMPRAS gives TIPOMOVCOMPRAS,
    // and the part before it has chosen the dataset.
    d->FieldByName(Coluna.section(u'.', 1))->SetAsString(Texto);
  };
  // stored: the switches of the tags show their groups
  EXPECT_TRUE(grupo(700)->isEnabled());
  EXPECT_TRUE(grupo(1200)->isEnabled());
  // The cases run in order on the same edit, with nothing reset between them. Each switch is
  // turned off and then on, so the second row proves a change and not the starting state. Ligado
  // is read only where a group or control is named; the two rows with a message leave it unused.
  struct Caso {
    const char* Coluna;
    const char* Valor;
    int Grupo;  // the tagged group switched (0: none)
    const char* Controle;  // or the control switched
    bool Ligado;
    const char* Mensagem;
  } casos[] = {
      {"TITMTMV.USATRBIT", "0", 700, nullptr, false, nullptr},
      {"TITMTMV.USATRBIT", "1", 700, nullptr, true, nullptr},
      {"TTMV.USAMENSAGEMMOV1", "0", 1103, nullptr, false, nullptr},
      {"TTMV.USAMENSAGEMMOV1", "2", 1103, nullptr, true, nullptr},
      {"TTMV.FATURA", "0", 1200, "TITMTMV.IMPRIMEBOLETO", false, nullptr},
      {"TTMV.FATURA", "1", 1200, "TITMTMV.IMPRIMEBOLETO", true, nullptr},
      {"TTMV.TIPODOCGERADO", "O", 0, "TTMV.CODTDOLANNF", false, nullptr},
      {"TTMV.TIPODOCGERADO", "F", 0, "TTMV.CODTDOLANNF", true, nullptr},
      {"TITMTMV.USARADIANTAMENTO", "N", 0, "TITMTMV.CODTDOADIANTAMENTO", false, nullptr},
      {"TITMTMV.USARADIANTAMENTO", "C", 0, "TITMTMV.CODTDOADIANTAMENTO", true, nullptr},
      {"TTMV.MASCARANUMEROMOV", "#########", 0, nullptr, true,
       "Atenção: O tamanho do campo número do documento é superior a 6 dígitos."},
      {"TITMTMV.TIPOMOVCOMPRAS", "1", 0, nullptr, true,
       "Movimentos do tipo Solicitação de Compra não podem afetar estoque e \rcustos."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Coluna) + "=" + c.Valor);
    // The message comes up while the value is being set, so its answer must be queued before poe.
    // The mask of nine # goes over the six digits that the one stored by SetUp does not exceed.
    if (c.Mensagem)
      Dialogos->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    poe(QLatin1String(c.Coluna), QString::fromUtf8(c.Valor));
    EXPECT_EQ(Dialogos->Pending(), 0);
    if (c.Grupo) {
      EXPECT_EQ(grupo(c.Grupo)->isEnabled(), c.Ligado);
    }
    if (c.Controle) {
      EXPECT_EQ(Form->Controle(QLatin1String(c.Controle))->isEnabled(), c.Ligado);
    }
  }
  // the requisition took the stock effects away
  EXPECT_EQ(Dm->TitmTMV->FieldByName(QStringLiteral("EFEITOSALDOA1"))->AsString(), QStringLiteral("N"));
  Desfaz();
  // undone: the stored switches again
  EXPECT_TRUE(grupo(1200)->isEnabled());
  EXPECT_TRUE(grupo(700)->isEnabled());
}

// Browsing types of each family sets the billing page's captions and switches.
TEST_P(TipoMovListas, EachFamilySetsTheBillingCaptionsAndSwitches)
{
  // The transfer type is inserted together with its upper levels, 3 and 3.1.
  for (const char* c : {"3", "3.1", "3.1.01"})
    InsereTipo(1, QString::fromLatin1(c), {{QStringLiteral("NOME"), QStringLiteral("Transf ") + c}});
  // Option 3 is what offers the specific selection, and both 1.2.01 and 2.2.01 are expected to
  // show it enabled.
  AtualizaTipo(QStringLiteral("GERAMOVPED = 1, GERAMOVAUTOPED = 3"));
  Abre(QStringLiteral("Faturamento/Características"));
  struct Caso {
    const char* Tipo;
    const char* Baixa;
    const char* Confirmacao;
    bool Opcoes;  // "Opção de Faturamento:" and the lowering choice can be changed
    bool Documentos;  // the other fiscal document codes are offered
    bool Selecao;  // the specific billing selection is offered
    bool LoteAntigo;  // "Carrega Lotes mais antigos" shown
    bool FornecedorLote;  // "Consiste Fornecedor do Lote" shown
  } casos[] = {
      {"1.2.01", "Baixar Pedido de Compra após geração do Movimento", "Pedir confirmação da baixa do pedido de compra",
       true, true, true, false, true},
      {"2.2.01", "Baixar Pedido de venda após geração do Movimento", "Pedir confirmação da baixa do pedido de venda",
       true, false, true, true, false},
      {"3.1.01", "Baixar transferência após geração do Movimento", "Pedir confirmação da baixa de transferência", false,
       false, false, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Tipo);
    // Moving the dataset is enough: the form stays open and must adapt to the family of the row it
    // now stands on.
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QLatin1String(c.Tipo)));
    QWidget* baixa = Form->Controle(QStringLiteral("TTMV.BAIXAGERACAOPED"));
    QLabel* rotulo = nullptr;
    // The label is found by its buddy, the control it describes, because its text is the very
    // thing that changes with the family.
    for (QLabel* l : baixa->parentWidget()->findChildren<QLabel*>())
      if (l->buddy() == baixa)
        rotulo = l;
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), QString::fromUtf8(c.Baixa));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(Form->Controle(QStringLiteral("TTMV.CONFIRMABAIXAPED")))->text(),
              QString::fromUtf8(c.Confirmacao));
    EXPECT_EQ(baixa->isEnabled(), c.Opcoes);
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMV.GERAMOVAUTOPED"))->isEnabled(), c.Opcoes);
    EXPECT_EQ(!Form->findChild<QWidget*>(QStringLiteral("gdTtmvTipodoc"))->isHidden(), c.Documentos);
    EXPECT_EQ(Form->findChild<QGroupBox*>(QStringLiteral("pnlSelecaoEspecifica"))->isEnabled(), c.Selecao);
    EXPECT_EQ(!Form->Controle(QStringLiteral("TTMVEXT.CARREGALOTEMAISANTIGO"))->isHidden(), c.LoteAntigo);
    EXPECT_EQ(!Form->Controle(QStringLiteral("TTMVEXT.CONSISTECFOLOTEMOV"))->isHidden(), c.FornecedorLote);
    EXPECT_EQ(Dm->TTMV->State(), dsBrowse);  // browsing changes nothing
  }
}

}  // namespace

// TEST_P only defines the bodies; they run for the parameters that an instantiation supplies.
QX_INSTANTIATE_DB_TEST(TipoMovListas);
