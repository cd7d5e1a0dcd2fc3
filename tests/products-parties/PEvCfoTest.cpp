// The customer/supplier list of sales and purchases as a user drives it from Cadastros >
// "Clientes / Fornecedores": the filter first, the kinds, the selection, deletion, sorting
// and the rows of the shared company.
#include "CadastrosMenuFixture.h"
#include "DlgGFiltros.h"
#include "MDdCFO.h"
#include "MDmCFO.h"
#include "MDvCFO.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSUserSetup.h"
#include "db/TField.h"
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class CfoLista : public CadastrosMenu {
protected:
  void SetUp() override
  {
    FParametros = *ParametrosPecuno();
    CadastrosMenu::SetUp();
    for (const char* linha : {"(1, 'C0001', 'Mármores Tijuca', 1, 1)", "(1, 'F0002', 'Granitos Serra', 2, 1)",
                              "(1, 'A0003', 'Pedras Ambas', 3, 1)", "(1, 'I0004', 'Inativo Ltda', 1, 0)",
                              "(0, 'G0005', 'Global Rochas', 2, 1)"})
      Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES %1")
               .arg(QString::fromUtf8(linha)));
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    *ParametrosPecuno() = FParametros;
  }
  // The list the menu command opens, the filter answered with "Todos".
  TfvMDCFO* AbreLista(const char* Comando = "mnuCfo")
  {
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
    return Abre<TfvMDCFO>(Comando);
  }
  static QStringList Codigos(TfvMDCFO* L)
  {
    QStringList r;
    TDataSet* d = L->GetDataSet();
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QStringLiteral("CODCFO"))->AsString();
    return r;
  }
  static int Coluna(TfvMDCFO* L, const char* Campo)
  {
    TColumn* c = GetColumnByFieldName(L->Grid, QString::fromLatin1(Campo));
    return c ? c->Index() : -1;
  }

private:
  TPECXParametros FParametros;
};

// Closing the filter opens nothing; answering it lists the company's rows by code, the
// shared rows of company 0 only while the parameter accepts them. The toolbar button opens
// the same list.
TEST_P(CfoLista, FilterFirstAndSharedRowsByParameter)
{
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnFechar->click(); });
  QAction* a = Frame->Item(QStringLiteral("mnuCfo"));
  ASSERT_TRUE(a && a->isVisible() && a->isEnabled());
  a->trigger();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
    EXPECT_FALSE(qobject_cast<TfvMDCFO*>(s->widget()) && s->isVisible());

  const struct {
    bool Aceita;
    QStringList Esperados;
  } casos[] = {{false, {"A0003", "C0001", "F0002", "I0004"}}, {true, {"A0003", "C0001", "F0002", "G0005", "I0004"}}};
  for (const auto& c : casos) {
    GravaParametro(78, c.Aceita);
    TfvMDCFO* l = AbreLista(c.Aceita ? "btnClifor" : "mnuCfo");
    ASSERT_TRUE(l) << c.Aceita;
    EXPECT_EQ(Codigos(l), c.Esperados) << c.Aceita;
    l->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Each row's icon names its kind in the hint; the icon's title sorts the list by kind.
TEST_P(CfoLista, KindIconsHintsAndSortByKind)
{
  GravaParametro(78, true);
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  const int icone = Coluna(l, "ICONE_TIPO");
  ASSERT_GE(icone, 0);
  EXPECT_FALSE(l->Grid->isColumnHidden(icone));
  const QMap<QString, QString> dicas = {{"A0003", "Cliente e Fornecedor"},
                                        {"C0001", "Cliente"},
                                        {"F0002", "Fornecedor"},
                                        {"G0005", "Fornecedor Global"},
                                        {"I0004", "Inativo"}};
  l->Grid->resize(900, 400);
  TDataSet* d = l->GetDataSet();
  for (int linha = 0; linha < d->RecordCount(); ++linha) {
    const QModelIndex i = l->Grid->model()->index(linha, icone);
    l->Grid->scrollTo(i);
    QTest::mouseMove(l->Grid->viewport(), l->Grid->visualRect(i).center());
    d->SetRecNo(linha + 1);
    const QString codigo = d->FieldByName(QStringLiteral("CODCFO"))->AsString();
    EXPECT_EQ(l->Grid->toolTip(), dicas.value(codigo)) << codigo.toStdString();
  }
  // an empty cell has no hint
  l->Grid->OnMouseOverCell(l->Grid, d->FieldByName(QStringLiteral("NOME")));
  EXPECT_EQ(l->Grid->toolTip(), QString());

  emit l->Grid->horizontalHeader()->sectionClicked(icone);
  QStringList porTipo;
  for (d->First(); !d->Eof(); d->Next())
    porTipo << d->FieldByName(QStringLiteral("PAGREC"))->AsString();
  EXPECT_EQ(porTipo, QStringList({"1", "1", "2", "2", "3"}));
}

// Ctrl+M marks every row, Ctrl+I inverts, Ctrl+E clears; a party deleted from the list
// goes with its contacts.
TEST_P(CfoLista, SelectionKeysAndDeleteWithDetails)
{
  Exec(QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'F0002', 1, 'Ana')"));
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  l->Grid->setFocus();
  QTest::keyClick(l->Grid, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(l->Grid->SelectedRows(), QList<int>({0, 1, 2, 3}));
  l->Grid->selectionModel()->clearSelection();
  l->Grid->selectionModel()->select(l->Grid->model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(l->Grid, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(l->Grid->SelectedRows(), QList<int>({0, 2, 3}));
  QTest::keyClick(l->Grid, Qt::Key_E, Qt::ControlModifier);
  EXPECT_TRUE(l->Grid->SelectedRows().isEmpty());

  TDataSet* d = l->GetDataSet();
  ASSERT_TRUE(d->Locate(QStringLiteral("CODCFO"), QStringLiteral("F0002")));
  Base->Answer(mrYes);
  l->btnExcluir->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FCFO WHERE CODCFO = 'F0002'")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FCFOCONTATO WHERE CODCFO = 'F0002'")).toInt(), 0);
  EXPECT_EQ(Codigos(l), QStringList({"A0003", "C0001", "I0004"}));
}

// The rows picked are read again by their keys, bound: a code with a quote is one value.
TEST_P(CfoLista, SelectedRowsAreReadByBoundKeys)
{
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'O''B', "
                     "'Aspas', 1, 1)"));
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  TDataSet* d = l->GetDataSet();
  ASSERT_TRUE(d->Locate(QStringLiteral("CODCFO"), QStringLiteral("O'B")));
  // none selected: the current row
  auto q = l->ConsultaSelecionados();
  q->Open();
  ASSERT_EQ(q->RecordCount(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("O'B"));
  EXPECT_FALSE(q->SQLText().contains(QLatin1String("O'B")));
  for (int linha : {0, 4})
    l->Grid->selectionModel()->select(l->Grid->model()->index(linha, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  q = l->ConsultaSelecionados();
  q->Open();
  QStringList lidos;
  for (q->First(); !q->Eof(); q->Next())
    lidos << q->FieldByName(QStringLiteral("CODCFO"))->AsString();
  lidos.sort();
  EXPECT_EQ(lidos, QStringList({"A0003", "O'B"}));
  EXPECT_EQ(d->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("O'B"));
}

// Above the parameter's maximum the list stays closed with the message; the window fits
// the screen and its titles are words, never column names.
TEST_P(CfoLista, RowLimitFitAndTitles)
{
  GravaParametro(1036, 3);
  Base->Answer(mrOk, QStringLiteral("O Limite máximo de linhas a serem mostradas excedeu\ro valor informado no "
                                    "parâmetro <Nº Máximo de Linhas na Visão>."));
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  EXPECT_FALSE(l->GetDataSet()->Active());
  l->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  GravaParametro(1036, 0);
  l = AbreLista();
  ASSERT_TRUE(l);
  ASSERT_TRUE(l->GetDataSet()->Active());
  const QSize minimo = l->minimumSizeHint().expandedTo(l->minimumSize());
  EXPECT_LE(minimo.width(), 1366);
  EXPECT_LE(minimo.height(), 768);
  int visiveis = 0;
  for (int i = 0; i < l->Grid->ColumnCount(); ++i) {
    if (l->Grid->isColumnHidden(i))
      continue;
    ++visiveis;
    const QString titulo = l->Grid->model()->headerData(i, Qt::Horizontal).toString();
    const QString campo = l->Grid->Columns(i)->FieldName;
    // the postal code and the CEI are known by their letters
    if (campo != QLatin1String("CEP") && campo != QLatin1String("CEI")) {
      EXPECT_NE(titulo, campo);
    }
    EXPECT_FALSE(titulo.trimmed().isEmpty()) << campo.toStdString();
  }
  EXPECT_GT(visiveis, 20);
}

// A saved order of the icon column is the kind's: the first show keeps it; filtering again
// with F4 sorts by code.
TEST_P(CfoLista, SavedKindOrderThenF4SortsByCode)
{
  QXSUserSetup()->WriteValue(QStringLiteral("OrdenacaoVisao"), QStringLiteral("SalvaOrdenacao"), true);
  QXSUserSetup()->WriteValue(QStringLiteral("OrdenacaoVisao"), QStringLiteral("fvMDCFO"), QStringLiteral("ICONE_TIPO"));
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  EXPECT_EQ(QXSUserSetup()->ReadValue(QStringLiteral("OrdenacaoVisao"), QStringLiteral("fvMDCFO"), QString()),
            QStringLiteral("PAGREC"));
  QStringList tipos;
  TDataSet* d = l->GetDataSet();
  for (d->First(); !d->Eof(); d->Next())
    tipos << d->FieldByName(QStringLiteral("PAGREC"))->AsString();
  EXPECT_EQ(tipos, QStringList({"1", "1", "2", "3"}));
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  l->Grid->setFocus();
  QTest::keyClick(l->Grid, Qt::Key_F4);
  EXPECT_EQ(Codigos(l), QStringList({"A0003", "C0001", "F0002", "I0004"}));
  QXSUserSetup()->WriteValue(QStringLiteral("OrdenacaoVisao"), QStringLiteral("SalvaOrdenacao"), false);
}

// Passing rows in the list reads no defaults: the seller comes with the row; the form opened from the list reads them for its row and
// follows the rows it scrolls to.
TEST_P(CfoLista, TheListReadsTheDefaultsOnlyForTheEditForm)
{
  Exec(QStringLiteral("INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME) VALUES (1, 'V1', 'Vera Vendas')"));
  Exec(
      QStringLiteral("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODVEN, PERCENTUALDESC) VALUES "
                     "(1, 1, 'C0001', 'V1', 4), (1, 1, 'F0002', NULL, 6)"));
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  TdmMDCFO* dm = dmMDCFO();
  TDataSet* d = l->GetDataSet();
  for (const char* codigo : {"A0003", "C0001"}) {
    ASSERT_TRUE(d->Locate(QStringLiteral("CODCFO"), QString::fromLatin1(codigo)));
    EXPECT_FALSE(dm->CfoDef->Active()) << codigo;
  }
  // the rows bring their sellers: no query follows the current row
  EXPECT_FALSE(dm->LookVendas->Active());
  EXPECT_EQ(d->FieldByName(QStringLiteral("VENDEDOR"))->AsString(), QStringLiteral("Vera Vendas"));
  TfdMDCFO* f = Clica<TfdMDCFO>(l, "btnEditar");
  ASSERT_TRUE(f);
  ASSERT_TRUE(dm->CfoDef->Active());
  EXPECT_DOUBLE_EQ(dm->CfoDef->FieldByName(QStringLiteral("PERCENTUALDESC"))->AsFloat(), 4.0);
  ASSERT_TRUE(d->Locate(QStringLiteral("CODCFO"), QStringLiteral("F0002")));
  EXPECT_DOUBLE_EQ(dm->CfoDef->FieldByName(QStringLiteral("PERCENTUALDESC"))->AsFloat(), 6.0);
  f->Close();
  QCoreApplication::processEvents();
  ASSERT_TRUE(d->Locate(QStringLiteral("CODCFO"), QStringLiteral("C0001")));
  EXPECT_FALSE(dm->CfoDef->Active());
  EXPECT_EQ(d->FieldByName(QStringLiteral("VENDEDOR"))->AsString(), QStringLiteral("Vera Vendas"));
}

// Every row shows its own seller and representative, a shared row those of the company's
// defaults; a row without defaults shows none.
TEST_P(CfoLista, EachRowShowsItsOwnSellerAndRepresentative)
{
  GravaParametro(78, true);
  Exec(
      QStringLiteral("INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME) VALUES (1, 'V1', 'Vera Vendas'), "
                     "(1, 'V2', 'Vitor Vendas')"));
  Exec(
      QStringLiteral("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME) VALUES (1, 'R1', 'Rui Representa'), "
                     "(1, 'R2', 'Rita Representa')"));
  Exec(
      QStringLiteral("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODVEN, CODRPR) VALUES "
                     "(1, 1, 'C0001', 'V1', 'R2'), (1, 1, 'F0002', 'V2', NULL), (1, 1, 'A0003', NULL, 'R1'), "
                     "(1, 0, 'G0005', 'V2', 'R1')"));
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  const int vendedor = Coluna(l, "VENDEDOR");
  const int representante = Coluna(l, "REPRESENTANTE");
  ASSERT_GE(vendedor, 0);
  ASSERT_GE(representante, 0);
  EXPECT_FALSE(l->Grid->isColumnHidden(vendedor));
  EXPECT_FALSE(l->Grid->isColumnHidden(representante));
  const QMap<QString, QStringList> esperados = {{"A0003", {"", "Rui Representa"}},
                                                {"C0001", {"Vera Vendas", "Rita Representa"}},
                                                {"F0002", {"Vitor Vendas", ""}},
                                                {"G0005", {"Vitor Vendas", "Rui Representa"}},
                                                {"I0004", {"", ""}}};
  QAbstractItemModel* m = l->Grid->model();
  ASSERT_EQ(m->rowCount(), esperados.size());
  for (int linha = 0; linha < m->rowCount(); ++linha) {
    const QString codigo = m->data(m->index(linha, Coluna(l, "CODCFO"))).toString();
    const QStringList lidos = {m->data(m->index(linha, vendedor)).toString(),
                               m->data(m->index(linha, representante)).toString()};
    EXPECT_EQ(lidos, esperados.value(codigo)) << codigo.toStdString();
  }
}

QX_INSTANTIATE_DB_TEST(CfoLista);

}  // namespace
