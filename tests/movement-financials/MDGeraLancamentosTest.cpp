// A sale typed in "Vendas e Outras Saídas" whose type generates its receivables when it is
// stored: saved, changed and deleted from its form as a user does, the entries read back.
#include "VendaFinanceiroFixture.h"
#include "MDRegistroFinanceiroMov.h"
#include "MDmMovimento.h"
#include "Main.h"
#include <QtCore/QScopeGuard>

namespace {

// Typed, saved: three receivables; changed and saved again: the three regenerated; a
// settled one refuses the deletion with nothing changed; deleted: none left.
TEST_P(VendaFinanceiro, SaleSavedChangedAndDeletedCarriesItsReceivables)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  Digita(f->cNUMEROMOV, QStringLiteral("000777"));
  TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
  Digita(f->cDATAEMISSAO, QStringLiteral("10/06/2024"));
  TypeIntoSearch(f->cCODCFO, QStringLiteral("C001"));
  TypeIntoSearch(f->cCODCPG, QStringLiteral("003"));
  TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  const int id = Valor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = '000777'"));
  ASSERT_GT(id, 0);
  const QStringList esperados{QStringLiteral("000777-01 10/07/2024 300 0/1/0 000777 - Marmoraria Sul"),
                              QStringLiteral("000777-02 09/08/2024 300 0/1/0 000777 - Marmoraria Sul"),
                              QStringLiteral("000777-03 08/09/2024 300 0/1/0 000777 - Marmoraria Sul")};
  EXPECT_EQ(Lancamentos(id), esperados);
  EXPECT_EQ(Marcas(id), QStringLiteral("0 3 3 proprio 0 F"));
  const int primeiro = Valor(QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE IDMOV = :1"), {id});
  Fecha(f);

  // changed and confirmed: the entries are made again, once
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  Digita(f->cDATAEMISSAO, QStringLiteral("12/06/2024"));
  Base->Answer(mrYes, SConfirmEdit);
  QTest::mouseClick(f->btnOK, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QStringList novos = Lancamentos(id);
  ASSERT_EQ(novos.size(), 3) << novos.join(u'|').toStdString();
  EXPECT_TRUE(novos.at(0).startsWith(QStringLiteral("000777-01 12/07/2024 300 "))) << novos.at(0).toStdString();
  EXPECT_GT(Valor(QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE IDMOV = :1"), {id}), primeiro);

  // a settled entry refuses the deletion; nothing is deleted
  ExecV(QStringLiteral("UPDATE FLAN SET STATUSLAN = 1, VALORBAIXADO = VALORORIGINAL WHERE IDMOV = :1 AND "
                       "NUMERODOCUMENTO = '000777-02'"),
        {id});
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  Base->Answer(mrOk, QStringLiteral("impossível cancelar lançamento baixado"));
  QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1 AND STATUSLAN = 0"), {id}), 2);
  EXPECT_EQ(Lancamentos(id).size(), 3);
  if (Form())
    Fecha(Form());

  // open again: the deletion takes the entries along
  ExecV(QStringLiteral("UPDATE FLAN SET STATUSLAN = 0, VALORBAIXADO = 0 WHERE IDMOV = :1"), {id});
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}), 0);
  EXPECT_EQ(Base->Pending(), 0);
}

// Saved, the sale's receivables are the customer's open entries that Ctrl+Shift+L shows
// from the header form.
TEST_P(VendaFinanceiro, OpenEntriesWindowShowsTheSalesReceivables)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  Digita(f->cNUMEROMOV, QStringLiteral("000778"));
  TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
  Digita(f->cDATAEMISSAO, QStringLiteral("10/06/2024"));
  TypeIntoSearch(f->cCODCFO, QStringLiteral("C001"));
  TypeIntoSearch(f->cCODCPG, QStringLiteral("003"));
  TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_GT(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE NUMERODOCUMENTO LIKE '000778-%'")), 0);
  QStringList documentos;
  bool aberta = false;
  When<TfvLanctosAbertos>([&](TfvLanctosAbertos* V) {
    aberta = true;
    QTest::mouseClick(V->rbAbertos, Qt::LeftButton);
    QCoreApplication::processEvents();
    TDataSet* d = V->qLancamentos;
    for (d->First(); !d->Eof(); d->Next())
      documentos << d->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString();
    documentos.sort();
    V->btnOK->click();
  });
  QApplication::setActiveWindow(f->window());
  f->cNUMEROMOV->setFocus();
  QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : f->cNUMEROMOV;
  QTest::keyClick(alvo, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  QCoreApplication::processEvents();
  EXPECT_TRUE(aberta);
  EXPECT_EQ(documentos, (QStringList{"000778-01", "000778-02", "000778-03"}));
  Fecha(f);
}

}  // namespace

// A type that generates its entries later: saved sales have none; "Gerar Financeiro" in the
// list generates them, asking yes or no for one marked sale and offering the options for two;
// its button runs in the movement service's processing mode.
TEST_P(VendaFinanceiro, ListGeneratesTheEntriesOfMarkedSales)
{
  Tipo(QStringLiteral("FATURAMANUTENCAO"), 0);
  Exec(QStringLiteral("UPDATE TUSRTMV SET LANCAR = 1 WHERE CODCOLIGADA = 1"));
  LimpaCachesDoModulo();
  // the generation alone: the view of the generated entries is tested on its own
  UnregisterModuleService(QStringLiteral("MostraFinanceiroMovimento"));
  const auto volta = qScopeGuard([] { RegistraFinanceiroMovimento(); });
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->btnGerarFin->isVisibleTo(v) && v->btnGerarFin->isEnabled());
  QList<int> ids;
  for (const char* numero : {"000801", "000802", "000803"}) {
    auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
    ASSERT_TRUE(f);
    Digita(f->cNUMEROMOV, QString::fromLatin1(numero));
    TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
    Digita(f->cDATAEMISSAO, QStringLiteral("10/06/2024"));
    TypeIntoSearch(f->cCODCFO, QStringLiteral("C001"));
    TypeIntoSearch(f->cCODCPG, QStringLiteral("003"));
    TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    Fecha(f);
    ids << Valor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = :1"),
                 {QString::fromLatin1(numero)});
    ASSERT_GT(ids.last(), 0);
    EXPECT_TRUE(Lancamentos(ids.last()).isEmpty());
  }
  TQXSDBGrid* g = v->Grid;
  g->resize(900, 400);
  // the rows found first, then clicked with Ctrl as a user marks them
  auto marca = [g, v](const QList<int>& Ids) {
    TDataSet* d = v->GetDataSet();
    QList<int> linhas;
    for (int id : Ids) {
      ASSERT_TRUE(d->Locate(QStringLiteral("IDMOV"), id, {}));
      linhas << d->RecNo() - 1;
    }
    for (int l : linhas) {
      const QModelIndex i = g->model()->index(l, 3);
      g->scrollTo(i);
      QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
    }
  };

  // one marked sale: yes or no, no options
  marca({ids.at(0)});
  Base->Answer(mrYes, QStringLiteral("Confirma a geração dos lançamentos financeiros?"));
  QTest::mouseClick(v->btnGerarFin, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Lancamentos(ids.at(0)).size(), 3);
  EXPECT_TRUE(Lancamentos(ids.at(1)).isEmpty());

  // two marked: the options, "Gerar" chosen; each sale gets its own three
  g->setFocus();
  QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier);
  marca({ids.at(1), ids.at(2)});
  ASSERT_EQ(g->SelectedRows().size(), 2) << g->SelectedRows().size();
  QStringList opcoes;
  bool processando = false;
  When<TfDFatPed>([&](TfDFatPed* D) {
    processando = v->Modulo()->GetModoProcessamento();
    opcoes = D->Itens();
    D->SetItemIndex(1);
    D->btnOk->click();
  });
  QTest::mouseClick(v->btnGerarFin, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(opcoes, QStringList({QStringLiteral("Gerar Todos"), QStringLiteral("Gerar"), QStringLiteral("Agrupar")}));
  // the button generates in processing mode, switched off afterwards
  EXPECT_TRUE(processando);
  EXPECT_FALSE(v->Modulo()->GetModoProcessamento());
  EXPECT_EQ(Lancamentos(ids.at(0)).size(), 3);
  for (int id : {ids.at(1), ids.at(2)})
    EXPECT_EQ(Marcas(id), QStringLiteral("0 3 3 proprio 0 F"));
  EXPECT_EQ(Base->Pending(), 0);
}

QX_INSTANTIATE_DB_TEST(VendaFinanceiro);
