// The movement list as a user drives it from Movimentos: the filter dialog first, the rows
// of the chosen type and branch, the caption and labels, the marks and the recent filters.
#include "MovimentoMenuFixture.h"
#include "MDmMovimento.h"
#include "FiltroUsuario.h"
#include "PLmSecurity.h"
#include "MDuListaFiltros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSUserSetup.h"
#include "QXSViewTools.h"
#include "UiScript.h"
#include "../movement-core/LinhasConsulta.h"
#include "ui/Actions.h"
#include "ui/Forms.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

namespace {

using MovimentoLista = MovimentoMenu;

// Each class from its menu command or toolbar button: the types the user may consult
// (none without CONSULTAR, none of the integration), the rows of the chosen type and
// branch, the caption with count and filter, the type and branch labels.
TEST_P(MovimentoLista, EachClassFromItsCommand)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 50);
  Movimento(3, "1.2.01", 2, "000003", 70);
  Movimento(4, "2.2.01", 1, "000004", 80);
  Movimento(5, "3.1.01", 2, "000005", 90);
  Movimento(6, "4.1.01", 2, "000006", 95);
  const struct {
    const char* Comando;
    const char* Tipo;
    const char* Filial;
    QStringList Oferecidos;
    QStringList Numeros;
    int Tag;
    const char* Rotulo;
  } casos[] = {
      {"mnuCompras", "1.2.01", "1", {"1.1.01", "1.2.01"}, {"000001", "000002"}, 802, "1.2.01 - Compra de Blocos"},
      {"mnuVendas", "2.2.01", "1", {"2.2.01"}, {"000004"}, 803, "2.2.01 - Venda de Chapas"},
      {"mnuTransf", "4.1.01", "2", {"3.1.01", "4.1.01"}, {"000006"}, 804, "4.1.01 - Ajuste de Estoque"},
      {"btnMovTransf", "3.1.01", "2", {"3.1.01", "4.1.01"}, {"000005"}, 804, "3.1.01 - Transferência"},
  };
  TfvMovimento* primeira = nullptr;
  for (const auto& c : casos) {
    TfvMovimento* v = AbreVisao(c.Comando, QString::fromLatin1(c.Tipo), QString::fromLatin1(c.Filial));
    ASSERT_TRUE(v) << c.Comando;
    if (!primeira)
      primeira = v;
    // one view, re-targeted
    EXPECT_EQ(v, primeira) << c.Comando;
    EXPECT_EQ(Oferecidos, c.Oferecidos) << c.Comando;
    EXPECT_EQ(Numeros(v), c.Numeros) << c.Comando;
    EXPECT_EQ(v->Tag, c.Tag) << c.Comando;
    EXPECT_EQ(v->lblTipoMov->text(), QString::fromUtf8(c.Rotulo)) << c.Comando;
    EXPECT_EQ(v->lblFilialMov->text(),
              QString::fromLatin1(c.Filial) +
                  (c.Filial[0] == '1' ? QStringLiteral(" - Matriz Pedras") : QStringLiteral(" - Sul Pedras")))
        << c.Comando;
    EXPECT_EQ(v->Caption(), QStringLiteral("Movimentos:  (%1) - Filtro: ").arg(c.Numeros.size())) << c.Comando;
  }
  EXPECT_EQ(Frame->MdiClient->subWindowList().size(), 1);
}

// The caption counts the movements without reading them all: rows beyond the first block stay
// unread until asked for; marking them all reads them and marks every one.
TEST_P(MovimentoLista, CaptionCountsWithoutReadingEveryRow)
{
  Db->StartTransaction();
  for (int i = 1; i <= 300; ++i)
    Movimento(i, "1.2.01", 1, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')).toLatin1().constData(), 10);
  Db->Commit();
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  QCoreApplication::processEvents();
  EXPECT_EQ(v->Caption(), QStringLiteral("Movimentos:  (300) - Filtro: "));
  TDataSet* d = v->GetDataSet();
  EXPECT_FALSE(d->AllRecordsLoaded());
  EXPECT_LT(d->LoadedRecordCount(), 300);
  v->Grid->setFocus();
  QTest::keyClick(v->Grid, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(v->Grid->SelectedRows().size(), 300);
  EXPECT_EQ(v->Caption(), QStringLiteral("Movimentos:  (300) - Filtro: "));
}

// The first screen comes before the caption's count: until the grid has painted the caption
// names the filter alone and nothing is counted; then the exact count arrives, counted once
// and kept while the user moves; the next filter is counted again once its rows are shown.
TEST_P(MovimentoLista, CaptionCountArrivesAfterTheFirstScreen)
{
  const auto grava = [this](int De, int Ate) {
    Db->StartTransaction();
    for (int i = De; i <= Ate; ++i)
      Movimento(i, "1.2.01", 1, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')).toLatin1().constData(), 10);
    Db->Commit();
  };
  grava(1, 300);
  const int antes = TfQXSView::TitleCountsRun();
  When<TfdFiltroMovimento>([](TfdFiltroMovimento* D) { Escolhe(D, QStringLiteral("1.2.01"), QStringLiteral("1")); });
  Frame->Item(QStringLiteral("mnuCompras"))->trigger();
  TfvMovimento* v = Visao();
  ASSERT_TRUE(v);
  TDataSet* d = v->GetDataSet();
  EXPECT_EQ(v->Caption(), QStringLiteral("Movimentos: Filtro: "));
  EXPECT_EQ(TfQXSView::TitleCountsRun() - antes, 0);
  v->Grid->viewport()->repaint();
  EXPECT_EQ(TfQXSView::TitleCountsRun() - antes, 0);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(v->Caption(), QStringLiteral("Movimentos:  (300) - Filtro: "));
  EXPECT_EQ(TfQXSView::TitleCountsRun() - antes, 1);
  EXPECT_LT(d->LoadedRecordCount(), 300);

  v->Grid->setFocus();
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(v->Grid, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(d->RecNo(), 4);
  EXPECT_EQ(v->Caption(), QStringLiteral("Movimentos:  (300) - Filtro: "));
  EXPECT_EQ(TfQXSView::TitleCountsRun() - antes, 1);

  grava(301, 320);
  When<TfdFiltroMovimento>([](TfdFiltroMovimento* D) { Escolhe(D, QStringLiteral("1.2.01"), QStringLiteral("1")); });
  v->btnFiltrar->click();
  EXPECT_EQ(v->Caption(), QStringLiteral("Movimentos: Filtro: "));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(v->Caption(), QStringLiteral("Movimentos:  (320) - Filtro: "));
  EXPECT_EQ(TfQXSView::TitleCountsRun() - antes, 2);
  EXPECT_LT(d->LoadedRecordCount(), 320);
}

// Cancelling the first filter leaves no window; a type or branch left out is refused with
// its message and leaves none either. On an open view Cancel keeps the rows and stops the
// status pictures; the next confirmed filter brings them back.
TEST_P(MovimentoLista, CancelAndRefusedChoices)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 2, "000002", 50);
  When<TfdFiltroMovimento>([](TfdFiltroMovimento* D) { D->btnFechar->click(); });
  Frame->Item(QStringLiteral("mnuCompras"))->trigger();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Visao(), nullptr);
  EXPECT_TRUE(Frame->MdiClient->subWindowList().isEmpty());

  Base->Answer(mrOk, QStringLiteral("Selecione a Filial !"));
  EXPECT_EQ(AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QString()), nullptr);
  EXPECT_EQ(Base->Pending(), 0);

  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("2"));
  ASSERT_TRUE(v);
  EXPECT_EQ(Numeros(v), QStringList({"000002"}));
  EXPECT_EQ(v->StatusLinha(0), siNormal);

  When<TfdFiltroMovimento>([](TfdFiltroMovimento* D) { D->btnFechar->click(); });
  v->btnFiltrar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Visao(), v);
  EXPECT_EQ(Numeros(v), QStringList({"000002"}));
  EXPECT_EQ(v->StatusLinha(0), siNenhum);

  When<TfdFiltroMovimento>([](TfdFiltroMovimento* D) { Escolhe(D, QStringLiteral("1.2.01"), QStringLiteral("1")); });
  v->btnFiltrar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Numeros(v), QStringList({"000001"}));
  EXPECT_EQ(v->StatusLinha(0), siNormal);
}

// Every column of the list, shown or kept for the user to show, has a title in words; the
// branch and the type labels read apart.
TEST_P(MovimentoLista, ColumnTitlesAndLabelsApart)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const QHash<QString, QString> esperados{{QStringLiteral("CALCSTATUS"), QStringLiteral("Status")},
                                          {QStringLiteral("CALCTIPO"), QStringLiteral("Tipo dos itens")},
                                          {QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Fantasia")},
                                          {QStringLiteral("CGCCFO"), QStringLiteral("CNPJ")},
                                          {QStringLiteral("NOME"), QStringLiteral("Nome")},
                                          {QStringLiteral("NOMECCUSTO"), QStringLiteral("Nome do Centro de Custo")}};
  int vistos = 0;
  for (int i = 0; i < v->Grid->ColumnCount(); ++i) {
    const QString campo = v->Grid->Columns(i)->FieldName;
    const QString titulo = v->Grid->model()->headerData(i, Qt::Horizontal).toString();
    if (campo == u"ICONE")
      continue;
    EXPECT_FALSE(titulo.trimmed().isEmpty()) << campo.toStdString();
    EXPECT_NE(titulo, campo);
    if (esperados.contains(campo)) {
      EXPECT_EQ(titulo, esperados.value(campo)) << campo.toStdString();
      ++vistos;
    }
  }
  EXPECT_EQ(vistos, esperados.size());

  v->parentWidget()->resize(1900, 600);
  QCoreApplication::processEvents();
  ASSERT_EQ(v->lblFilialMov->y(), v->lblTipoMov->y());
  // from the end of one label's text to the start of the next one's
  const auto vao = [](QLabel* A, QLabel* B) {
    const int fimA = A->geometry().left() + A->contentsMargins().left() + A->fontMetrics().horizontalAdvance(A->text());
    return B->geometry().left() + B->contentsMargins().left() - fimA;
  };
  EXPECT_GE(vao(v->lblFilial, v->lblFilialMov), 3) << v->lblFilialMov->text().toStdString();
  EXPECT_GE(vao(v->lblFilialMov, v->lblTipoMov), 12) << v->lblTipoMov->text().toStdString();
}

// The list names what each movement refers to (party, representative, cost centre) from
// their registries; a movement without a party is listed with those columns empty; a filter
// over names the joined tables also have and a title sort on a joined name work over the
// joined rows (saving listed movements: MultiUpdateFieldsOfTheType).
TEST_P(MovimentoLista, NamesOfWhatTheMovementRefersTo)
{
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, CGCCFO, CODETD, PAGREC, ATIVO) VALUES (1, 'C001', "
      "'Marmoraria Central Ltda', 'Central Pedras', '12.345.678/0001-90', 'ES', 1, 1)");
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C002', "
      "'Alfa Granitos SA', 'Alfa Granitos', 1, 1)");
  Exec("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME) VALUES (1, 'R01', 'Representante Sul')");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Serraria', '9')");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '02', 'Tear', '8')");
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 50);
  Movimento(3, "1.2.01", 1, "000003", 70);
  Exec("UPDATE TMOV SET CODRPR = 'R01', CODCCUSTO = '01' WHERE CODCOLIGADA = 1 AND IDMOV = 1");
  Exec("UPDATE TMOV SET CODCFO = 'C002', CODCCUSTO = '02' WHERE CODCOLIGADA = 1 AND IDMOV = 2");
  Exec("UPDATE TMOV SET CODCFO = NULL, CODCOLCFO = NULL WHERE CODCOLIGADA = 1 AND IDMOV = 3");
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_EQ(Numeros(v), QStringList({"000001", "000002", "000003"}));
  const auto celula = [v](int Linha, const char* Campo) {
    for (int i = 0; i < v->Grid->ColumnCount(); ++i)
      if (v->Grid->Columns(i)->FieldName == QLatin1String(Campo))
        return v->Grid->model()->data(v->Grid->model()->index(Linha, i)).toString();
    return QStringLiteral("<sem coluna>");
  };
  const struct {
    const char* Campo;
    const char* Linha1;
    const char* Linha2;
  } colunas[] = {{"NOMEFANTASIA", "Central Pedras", "Alfa Granitos"},
                 {"NOME", "Marmoraria Central Ltda", "Alfa Granitos SA"},
                 {"CGCCFO", "12.345.678/0001-90", ""},
                 {"NOMECCUSTO", "Serraria", "Tear"},
                 {"CODREDCCUSTO", "9", "8"}};
  for (const auto& c : colunas) {
    EXPECT_EQ(celula(0, c.Campo), QString::fromUtf8(c.Linha1)) << c.Campo;
    EXPECT_EQ(celula(1, c.Campo), QString::fromUtf8(c.Linha2)) << c.Campo;
    EXPECT_EQ(celula(2, c.Campo), QString()) << c.Campo;
  }
  TDataSet* d = v->GetDataSet();
  d->First();
  EXPECT_EQ(d->FieldByName(QStringLiteral("NOMERPR"))->AsString(), QStringLiteral("Representante Sul"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("ETDCFO"))->AsString(), QStringLiteral("ES"));

  // sorted by a name read from a registry (where the movement without one goes is the
  // database's own rule)
  for (const char* campo : {"NOMEFANTASIA", "NOMECCUSTO"}) {
    for (int i = 0; i < v->Grid->ColumnCount(); ++i)
      if (v->Grid->Columns(i)->FieldName == QLatin1String(campo))
        v->Grid->TitleClick(i, false);
    QCoreApplication::processEvents();
    QStringList ordem = Numeros(v);
    ordem.removeAll(QStringLiteral("000003"));
    EXPECT_EQ(ordem, campo[4] == 'F' ? QStringList({"000002", "000001"}) : QStringList({"000001", "000002"})) << campo;
  }

  // names every joined table has, in a condition
  v->Modulo()->AbreMovimentos(QStringLiteral("1.2.01"), 1, true,
                              QStringLiteral(
                                  "CODCFO = 'C001' AND CODFILIAL = 1 AND codccusto = '01' AND CODRPR = 'R01'"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Numeros(v), QStringList({"000001"}));
}

// The pictures of the states, from the type's initial status, the row's status, the
// maintenance object, the accounting export and the fiscal-book links.
TEST(StatusIconeMovimento, PicturesOfTheStates)
{
  const struct {
    const char* Inicial;
    const char* Status;
    bool Objeto;
    int Processado;
    int Exportado;
    bool Escriturado;
    TStatusIconeMov Esperado;
  } casos[] = {
      {"R", "A", true, 0, 0, false, siNaoProcessado},  {"R", "A", true, 1, 0, false, siNormal},
      {"R", "R", false, 1, 0, false, siNaoProcessado}, {"R", "C", false, 0, 0, false, siCancelado},
      {"N", "R", false, 0, 0, false, siNormal},        {"N", "C", false, 0, 1, true, siCancelado},
      {"N", "A", false, 0, 0, true, siEscriturado},    {"N", "A", false, 0, 1, false, siContabilizado},
      {"N", "A", false, 0, 2, true, siContEscrit},     {"N", "F", false, 0, -1, false, siNormal},
  };
  for (const auto& c : casos)
    EXPECT_EQ(StatusIconeMovimento(QLatin1String(c.Inicial), QLatin1String(c.Status), c.Objeto, c.Processado,
                                   c.Exportado, c.Escriturado),
              c.Esperado)
        << c.Inicial << c.Status << c.Objeto << c.Processado << c.Exportado << c.Escriturado;
}

// The grid draws each row's picture from its columns.
TEST_P(MovimentoLista, StatusPicturesOfTheRows)
{
  Movimento(1, "1.2.01", 1, "000001", 100, QStringLiteral("C"));
  Movimento(2, "1.2.01", 1, "000002", 100);
  Movimento(3, "1.2.01", 1, "000003", 100);
  Movimento(4, "1.2.01", 1, "000004", 100);
  Exec(QStringLiteral("UPDATE TMOV SET STATUSEXPORTCONT = 1 WHERE IDMOV = 3"));
  Exec(QStringLiteral("UPDATE TMOV SET STATUSEXPORTCONT = 1, CODLAF = 7 WHERE IDMOV = 4"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_EQ(Numeros(v), QStringList({"000001", "000002", "000003", "000004"}));
  EXPECT_EQ(v->StatusLinha(0), siCancelado);
  EXPECT_EQ(v->StatusLinha(1), siNormal);
  EXPECT_EQ(v->StatusLinha(2), siContabilizado);
  EXPECT_EQ(v->StatusLinha(3), siContEscrit);
}

// Rows marked with the mouse and Ctrl+M, Ctrl+I, Ctrl+E; the selection of the marked rows
// and its data; no marked row is refused.
TEST_P(MovimentoLista, MarkingAndSelectionData)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 1234.5);
  Movimento(3, "1.2.01", 1, "000003", 20);
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  TQXSDBGrid* g = v->Grid;
  g->resize(900, 400);
  EXPECT_THROW(v->MontaSelecao(false), Exception);
  auto clica = [g](int Linha) {
    const QModelIndex i = g->model()->index(Linha, 3);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
  };
  clica(0);
  clica(2);
  EXPECT_EQ(g->SelectedRows(), QList<int>({0, 2}));
  v->MontaSelecao(false);
  EXPECT_EQ(v->Selecao->Count(), 2);
  EXPECT_TRUE(v->Selecao->Existe(QStringLiteral("1")));
  EXPECT_TRUE(v->Selecao->Existe(QStringLiteral("3")));

  Base->Answer(mrOk);
  v->Comando(QStringLiteral("mnuDadosSelecao"))->trigger();
  ASSERT_FALSE(Base->Shown().isEmpty());
  EXPECT_EQ(Base->Shown().last().Text, QStringLiteral("Selecionados :2\n\rTotal Líquido:120,00"));

  g->setFocus();
  QTest::keyClick(g, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(g->SelectedRows(), QList<int>({1}));
  Base->Answer(mrOk);
  v->Comando(QStringLiteral("mnuValorBrutoSelecao"))->trigger();
  EXPECT_EQ(Base->Shown().last().Text, QStringLiteral("Selecionados :1\n\rTotal Bruto:1.244,50"));
  QTest::keyClick(g, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(g->SelectedRows(), QList<int>({0, 1, 2}));
  QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(g->SelectedRows().isEmpty());
}

// The header columns offered for several movements at once follow the type; a value chosen
// for two marked movements is saved with the movement's own checks: the first is written, the
// second, refused for its empty location, is named and left as it was, and so is the row not
// marked; the service leaves its processing mode afterwards.
TEST_P(MovimentoLista, MultiUpdateFieldsOfTheType)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 50);
  Movimento(3, "1.2.01", 1, "000003", 20);
  ExecV(QStringLiteral("UPDATE TTMV SET USACAMPOLIVMOV1 = 1, EDICAOTRANSP2 = 1, EDICAODATA = 'O' "
                       "WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"),
        {});
  ExecV(QStringLiteral("UPDATE TUSRTMV SET ALTERAR = 1 WHERE CODCOLIGADA = 1"), {});
  ExecV(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')"), {});
  ExecV(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001' WHERE NUMEROMOV <> '000003'"), {});
  LimpaCachesDoModulo();
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->MultiUpdateFields, (QStringList{"CODTRA2", "DATAEXTRA2", "CAMPOLIVRE1", "CODVEN1", "CODRPR",
                                               "COMISSAOREPRES", "PERCCOMISSAO"}));
  EXPECT_TRUE(v->acnMultiUpdate->isVisible());
  TQXSDBGrid* g = v->Grid;
  g->resize(900, 400);
  for (int linha : {0, 2}) {
    const QModelIndex i = g->model()->index(linha, 3);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
  }
  ASSERT_EQ(g->SelectedRows(), QList<int>({0, 2}));
  v->acnMultiUpdate->Update();
  ASSERT_TRUE(v->acnMultiUpdate->Enabled());
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma atualização do campo \"Campo Livre 1\" nos 2 registros selecionados?"));
    s.Answer(mrNo, QStringLiteral("Ocorreu um erro quando da atualização de um dos registros:\r\rO campo 'Local de "
                                  "Estoque' deve ter um valor\r\rIgnora o erro e continua a atualização dos outros "
                                  "registros?"));
    TModalFormHook antigo = SetModalFormHook([](TForm* F) {
      auto* D = qobject_cast<TfQXSMultiUpdate*>(F);
      if (!D)
        return;
      for (int i = 0; i < D->eCampo->count() && D->ChosenFieldName() != u"CAMPOLIVRE1"; ++i)
        D->eCampo->setCurrentIndex(i);
      QTest::keyClicks(D->eValor, QStringLiteral("Lote 7"));
      D->btnOK->click();
      if (D->ModalResult() == mrNone) {
        ADD_FAILURE() << "a caixa ficou aberta";
        D->btnCancelar->click();
      }
    });
    const auto volta = qScopeGuard([&] { SetModalFormHook(std::move(antigo)); });
    v->acnMultiUpdate->Execute();
  }
  EXPECT_EQ(LinhasConsulta(Db, QStringLiteral("SELECT NUMEROMOV, CAMPOLIVRE1 FROM TMOV ORDER BY NUMEROMOV")),
            (QStringList{"000001 | Lote 7", "000002 | <nulo>", "000003 | <nulo>"}));
  EXPECT_FALSE(dmMovimentoI->GetModoProcessamento());
  EXPECT_EQ(Numeros(v), QStringList({"000001", "000002", "000003"}));

  // a type without the optional columns offers the four always there
  AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  EXPECT_EQ(v->MultiUpdateFields, (QStringList{"CODVEN1", "CODRPR", "COMISSAOREPRES", "PERCCOMISSAO"}));
}

// Printing skips, when the user says so, the movements with an item of zero quantity or
// price; No keeps them all; nothing left is refused.
TEST_P(MovimentoLista, SelectionWithZeroedItems)
{
  for (int id : {1, 2, 3})
    Movimento(id, "1.2.01", 1, QByteArray("00000").append(char('0' + id)).constData(), 10);
  // movement 1 has an item without quantity, movement 3 one without price
  for (const char* linha : {"(1, 1, 1, 0, 5)", "(1, 1, 2, 2, 5)", "(1, 2, 1, 1, 5)", "(1, 3, 1, 4, 0)"})
    Exec(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, QUANTIDADE, PRECOUNITARIO) VALUES %1")
             .arg(QLatin1String(linha)));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  v->Grid->setFocus();
  QTest::keyClick(v->Grid, Qt::Key_M, Qt::ControlModifier);
  ASSERT_EQ(v->Grid->SelectedRows(), QList<int>({0, 1, 2}));
  const QString pergunta = QStringLiteral("Ignorar a impressão desses movimentos?");
  const struct {
    int Resposta;
    QStringList Selecao;
  } casos[] = {{mrYes, {"2"}}, {mrNo, {"1", "2", "3"}}};
  for (const auto& c : casos) {
    Base->Answer(c.Resposta, pergunta);
    v->MontaSelecao(true);
    QStringList ids;
    for (int i = 0; i < v->Selecao->Count(); ++i)
      ids << v->Selecao->Strings(i);
    EXPECT_EQ(ids, c.Selecao) << c.Resposta;
    EXPECT_EQ(Base->Pending(), 0);
  }
  // the question is asked once however many are zeroed
  v->Grid->selectionModel()->clearSelection();
  v->Grid->selectionModel()->select(v->Grid->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  v->Grid->selectionModel()->select(v->Grid->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Base->Answer(mrYes, pergunta);
  try {
    v->MontaSelecao(true);
    ADD_FAILURE() << "sem erro";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), QStringLiteral("Todos os movimentos selecionados possuem pelo menos um item com quantidade "
                                          "ou preço zerado."));
  }
  EXPECT_EQ(Base->Pending(), 0);
}

// Commands whose work is not built stay disabled with the reason; New and Edit open the
// movement form registered as the list's edit form.
TEST_P(MovimentoLista, CommandsWithoutTheirWorkSayWhy)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  for (QToolButton* b : {v->btnNovo, v->btnEditar}) {
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(b->toolTip().contains(QStringLiteral("formulário do movimento"))) << b->objectName().toStdString();
  }
  QAction* copia = v->Comando(QStringLiteral("mnuCopiaMovimento"));
  EXPECT_FALSE(copia->isEnabled());
  EXPECT_TRUE(copia->toolTip().startsWith(QStringLiteral("Ainda não disponível")));
  EXPECT_TRUE(v->Comando(QStringLiteral("mnuMarcarTodos"))->isEnabled());
  // the supervisor sees the selection data
  EXPECT_TRUE(v->Comando(QStringLiteral("mnuDadosSelecao"))->isEnabled());
}

// The commands the type's parameters show and caption: billing of orders, financial
// entries and their reopening, returns, approval, copies and complementary fields.
TEST_P(MovimentoLista, CommandsFollowTheType)
{
  Exec(QStringLiteral("UPDATE TTMV SET GERAMOVPED = 1 WHERE CODTMV = '1.1.01'"));
  Exec(QStringLiteral("UPDATE TTMV SET FATURA = 1, FATURAMANUTENCAO = 0 WHERE CODTMV IN ('1.2.01', '2.2.01')"));
  Exec(QStringLiteral("UPDATE TITMTMV SET USARAPROVACAO = 1, CAMPOSCOMPLEMENTARES = 3 WHERE CODTMV = '2.2.01'"));
  Exec(QStringLiteral("UPDATE TTMVEXT SET USARCOPIA = 1 WHERE CODTMV = '2.2.01'"));
  const struct {
    const char* Comando;
    const char* Tipo;
    QStringList Visiveis;
    QStringList Ocultos;
    const char* Faturar;  // caption of the billing entry
    const char* Financeiro;  // caption of the financial entry
  } casos[] = {
      {"mnuCompras",
       "1.1.01",
       {"mnuFaturarPedido", "mnuLinhaPedido"},
       {"mnuGerarFin", "mnuReabrirFin", "mnuVincularDevolucao", "mnuAprovacao", "mnuCopiaReferencia"},
       "Receber Pedido",
       nullptr},
      {"mnuCompras",
       "1.2.01",
       {"mnuGerarFin", "mnuReabrirFin", "mnuVincularDevolucao"},
       {"mnuFaturarPedido", "mnuAprovacao", "mnuCamposCompl"},
       nullptr,
       "Gerar Contas a Pagar"},
      {"mnuVendas",
       "2.2.01",
       {"mnuGerarFin", "mnuReabrirFin", "mnuVincularDevolucao", "mnuAprovacao", "mnuCopiaReferencia", "mnuCamposCompl"},
       {"mnuFaturarPedido", "mnuAprovacaoWF"},
       nullptr,
       "Gerar Contas a Receber"},
      {"mnuTransf",
       "3.1.01",
       {"mnuCopiaMovimento", "mnuNFComplementar"},
       {"mnuGerarFin", "mnuReabrirFin", "mnuFaturarPedido"},
       nullptr,
       nullptr},
  };
  for (const auto& c : casos) {
    TfvMovimento* v = AbreVisao(c.Comando, QString::fromLatin1(c.Tipo), QStringLiteral("1"));
    ASSERT_TRUE(v) << c.Tipo;
    for (const QString& n : c.Visiveis)
      EXPECT_TRUE(v->Comando(n) && v->Comando(n)->isVisible()) << c.Tipo << ' ' << n.toStdString();
    for (const QString& n : c.Ocultos)
      EXPECT_TRUE(v->Comando(n) && !v->Comando(n)->isVisible()) << c.Tipo << ' ' << n.toStdString();
    EXPECT_EQ(v->btnFaturarPedido->isVisibleTo(v), c.Faturar != nullptr) << c.Tipo;
    if (c.Faturar) {
      EXPECT_EQ(v->Comando(QStringLiteral("mnuFaturarPedido"))->text(), QString::fromUtf8(c.Faturar));
    }
    EXPECT_EQ(v->btnGerarFin->isVisibleTo(v), c.Financeiro != nullptr) << c.Tipo;
    if (c.Financeiro) {
      EXPECT_EQ(v->Comando(QStringLiteral("mnuGerarFin"))->text(), QString::fromUtf8(c.Financeiro)) << c.Tipo;
    }
  }
}

// "Desaprovação.." asks the profiles for right 11 and lets no supervisor through, while
// the report button does.
TEST_P(MovimentoLista, DisapprovalWantsTheRightItself)
{
  Exec(QStringLiteral("UPDATE TITMTMV SET USARAPROVACAO = 1 WHERE CODTMV = '2.2.01'"));
  Exec(QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'APROV', 'Aprova', 1)"));
  Exec(
      QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) VALUES (1, "
                     "'mestre', 'T', 'APROV', 1)"));
  ASSERT_TRUE(QXSApplication()->IsSupervisor());
  const struct {
    const char* Permissoes;  // of the sales view's right code
    bool Desaprova;
  } casos[] = {{nullptr, false}, {"***********-***", false}, {"-----------*", true}};
  for (const auto& c : casos) {
    Exec(QStringLiteral("DELETE FROM GAUTZMENU WHERE TAGMENU = 803"));
    if (c.Permissoes)
      ExecV(QStringLiteral("INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES, CONTROLE) VALUES "
                           "('T', 'APROV', 803, :1, 0)"),
            {QString::fromLatin1(c.Permissoes)});
    TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v) << c.Permissoes;
    EXPECT_TRUE(v->Comando(QStringLiteral("mnuAprovacao"))->isVisible());
    EXPECT_EQ(v->Comando(QStringLiteral("mnuDesaprovacao"))->isVisible(), c.Desaprova) << c.Permissoes;
    EXPECT_TRUE(v->btnReport->isEnabled());
  }
}

// A type's grid layout is kept under the key with CODTMV; its first use starts from the
// layout kept under the key without the type, which a type's own layout overrides.
TEST_P(MovimentoLista, GridLayoutPerTypeFromTheOlderKey)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.1.01", 1, "000002", 50);
  TQXSUserSetup* setup = QXSUserSetup();
  const QString grids = QStringLiteral("Grids");
  setup->WriteValue(grids, QStringLiteral("fvMovimento.Grid"), QStringLiteral("NUMEROMOV,80;DATAEMISSAO,90"));
  setup->WriteValue(grids, QStringLiteral("fvMovimento.Grid-1.1.01"), QStringLiteral("VALORLIQUIDO,70"));
  const struct {
    const char* Tipo;
    QStringList Colunas;
  } casos[] = {{"1.2.01", {"NUMEROMOV", "DATAEMISSAO"}}, {"1.1.01", {"VALORLIQUIDO"}}};
  for (const auto& c : casos) {
    TfvMovimento* v = AbreVisao("mnuCompras", QString::fromLatin1(c.Tipo), QStringLiteral("1"));
    ASSERT_TRUE(v) << c.Tipo;
    QStringList visiveis;
    for (int i = 0; i < v->Grid->ColumnCount(); ++i)
      if (v->Grid->Columns(i)->Visible())
        visiveis << v->Grid->Columns(i)->FieldName;
    EXPECT_EQ(visiveis, c.Colunas) << c.Tipo;
  }
  // the copy is stored for the user, the type's own layout is left as it was
  EXPECT_EQ(setup->ReadValue(grids, QStringLiteral("fvMovimento.Grid-1.2.01"), QString()).toString(),
            QStringLiteral("NUMEROMOV,80;DATAEMISSAO,90"));
  EXPECT_EQ(setup->ReadValue(grids, QStringLiteral("fvMovimento.Grid-1.1.01"), QString()).toString(),
            QStringLiteral("VALORLIQUIDO,70"));
  EXPECT_TRUE(
      ExecSQLValor(QStringLiteral("SELECT PREFERENCIAS FROM GUSRPAR WHERE CODUSUARIO = 'mestre'"), {}, QString())
          .toString()
          .contains(QStringLiteral("fvMovimento.Grid-1.2.01=NUMEROMOV,80;DATAEMISSAO,90")));
}

// The user's restriction filter on TMOV keeps the other movements out of the list opened
// from the menu; the restriction joins a typed condition once.
TEST_P(MovimentoLista, UserRestrictionLimitsTheRows)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 50);
  Movimento(3, "1.2.01", 1, "000003", 1234.5, QStringLiteral("A"), QStringLiteral("B"));
  Exec(
      QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, "
                     "CONVERTIDO) VALUES (1, 70, 'T', 'TMOV', 'Acima de 60', '<restricao>', 'W32')"));
  Exec(
      QStringLiteral("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
                     "OPERADORLOGICO) VALUES (1, 70, 1, 1, 'VALORLIQUIDO', '>', '60', 'E')"));
  EXPECT_EQ(Numeros(AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"))),
            QStringList({"000001", "000002", "000003"}));
  Exec(
      QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, 'mestre', "
                     "'TMOV', 70)"));
  EXPECT_EQ(Numeros(AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"))),
            QStringList({"000001", "000003"}));
  // the restriction alone, added to a clause, or already held by it
  QString r;
  GetFiltroRestricaoUsuario(QStringLiteral("TMOV"), true, QStringLiteral("mm/dd/yyyy"), r);
  ASSERT_FALSE(r.isEmpty());
  EXPECT_EQ(FiltroMov::MontaRestricaoUsuario(QString()), r);
  EXPECT_EQ(FiltroMov::MontaRestricaoUsuario(QStringLiteral("(SERIE = 'A')")),
            QStringLiteral(" AND ( ") + r + QStringLiteral(" ) "));
  EXPECT_TRUE(FiltroMov::MontaRestricaoUsuario(QStringLiteral("(SERIE = 'A') AND ") + r).isEmpty());
}

// The view and its dialog fit the user's screen at their least size.
TEST_P(MovimentoLista, FitsTheScreen)
{
  bool dialogo = false;
  When<TfdFiltroMovimento>([&dialogo](TfdFiltroMovimento* D) {
    const QSize m = D->minimumSizeHint();
    dialogo = m.width() <= 1366 && m.height() <= 768;
    Escolhe(D, QStringLiteral("1.2.01"), QStringLiteral("1"));
  });
  Frame->Item(QStringLiteral("mnuCompras"))->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialogo);
  TfvMovimento* v = Visao();
  ASSERT_TRUE(v);
  const QSize m = v->minimumSizeHint();
  EXPECT_LE(m.width(), 1366);
  EXPECT_LE(m.height(), 768);
}

// Confirmed filters fill the recent list, newest first; an entry reopens its type, branch
// and filter; an empty entry does nothing.
TEST_P(MovimentoLista, RecentFiltersReopenTheirChoice)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.1.01", 2, "000002", 50);
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  When<TfdFiltroMovimento>([](TfdFiltroMovimento* D) { Escolhe(D, QStringLiteral("1.1.01"), QStringLiteral("2")); });
  v->btnFiltrar->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(Numeros(v), QStringList({"000002"}));
  QMenu* menu = v->tbtnFiltros->menu();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->actions().size(), 10);
  EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("1 - Fil: 2 Tipo Mov: 1.1.01 Filtro: "));
  EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("2 - Fil: 1 Tipo Mov: 1.2.01 Filtro: "));
  EXPECT_EQ(menu->actions().at(2)->text(), QStringLiteral("3 - "));
  menu->actions().at(2)->trigger();
  EXPECT_EQ(Numeros(v), QStringList({"000002"}));
  menu->actions().at(1)->trigger();
  EXPECT_EQ(Numeros(v), QStringList({"000001"}));
  EXPECT_EQ(v->lblTipoMov->text(), QStringLiteral("1.2.01 - Compra de Blocos"));
  EXPECT_EQ(v->lblFilialMov->text(), QStringLiteral("1 - Matriz Pedras"));
}

QX_INSTANTIATE_DB_TEST(MovimentoLista);

// Eleven additions keep the ten newest; equal choices are not merged; legends are cut at
// fifty characters and empty without a type or a branch.
TEST(ListaFiltros, TenNewestFirst)
{
  qxui::App();
  TListaFiltros l;
  int escolhido = 0;
  l.OnClick = [&](int N) { escolhido = N; };
  for (int i = 1; i <= 11; ++i)
    l.Adiciona(1, i == 5 ? 0 : 1, QStringLiteral("F%1").arg(i), QStringLiteral("Filtro %1").arg(i),
               QStringLiteral("1.2.%1").arg(i, 2, 10, QLatin1Char('0')));
  EXPECT_EQ(l.Obtem(1).Filtro, QStringLiteral("F11"));
  EXPECT_EQ(l.Obtem(10).Filtro, QStringLiteral("F2"));
  EXPECT_EQ(l.Obtem(11).Filtro, QString());
  EXPECT_EQ(l.Menu()->actions().size(), 10);
  EXPECT_EQ(l.Menu()->actions().at(0)->text(), QStringLiteral("1 - Fil: 1 Tipo Mov: 1.2.11 Filtro: Filtro 11"));
  // the entry of branch 0
  EXPECT_EQ(l.Menu()->actions().at(6)->text(), QStringLiteral("7 - "));
  l.Adiciona(1, 1, QStringLiteral("F11"), QStringLiteral("Filtro 11"), QStringLiteral("1.2.11"));
  EXPECT_EQ(l.Obtem(2).Filtro, QStringLiteral("F11"));
  l.Adiciona(1, 1, QString(), QStringLiteral("Um filtro de descrição muito longa para o menu"),
             QStringLiteral("1.2.01"));
  EXPECT_EQ(l.Obtem(1).Legenda().size(), 50);
  l.Menu()->actions().at(3)->trigger();
  EXPECT_EQ(escolhido, 4);
}

}  // namespace
