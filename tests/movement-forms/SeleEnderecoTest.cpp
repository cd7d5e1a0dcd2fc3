// "Seleção de Endereços" of a sale's header form: the party's addresses of company 0 and of
// the current company offered, the chosen one shown as selected, its withdrawal storing 0.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "SeleEndereco.h"
#include "db/TField.h"

namespace {

// Edits a saved sale, opens the address dialog from its form and drives the dialog with real
// clicks, recording the two lists after each step. The fixture's handler does the work inside the
// dialog, and the test body compares the recorded steps and the stored row afterwards. The ids are
// read by walking the dialog's own datasets, so each selection has to position the cursor again
// first.
class EnderecoEntrega : public MovimentoMenu {
protected:
  static QList<int> Ids(TDataSet* D)
  {
    // The walk leaves the cursor at the end of D, not on the row it had before.
    QList<int> r;
    for (D->First(); !D->Eof(); D->Next())
      r << D->FieldByName(QStringLiteral("IDENDERECO"))->AsInteger();
    return r;
  }
};

TEST_P(EnderecoEntrega, CompanyZeroAddressIsOfferedAndShownAsSelected)
{
  Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
  // company, id, party
  const struct {
    int Coligada;
    int Id;
    const char* Cfo;
  } enderecos[] = {{0, 5, "C001"}, {1, 6, "C001"}, {2, 7, "C001"}, {1, 8, "C002"}};
  // One row for each condition: 5 is of company 0, 6 of the current company, 7 of another company
  // and 8 of another party. Only 5 and 6 may be offered.
  for (const auto& e : enderecos)
    ExecV(QStringLiteral("INSERT INTO ZENDERECO (CODCOLIGADA, IDENDERECO, CODCFO, RUA) VALUES (:1, :2, :3, :4)"),
          {e.Coligada, e.Id, QString::fromLatin1(e.Cfo), QStringLiteral("Rua %1").arg(e.Id)});
  Movimento(10, "2.2.01", 1, "000010", 100);
  NoPatio(10);
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->btnSeleEndereco->isVisible());
  QList<QList<int>> passos;
  When<TfSeleEndereco>([&](TfSeleEndereco* D) {
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Seleção de Endereço de Entrega"));
    passos << Ids(D->qSelecionado) << Ids(D->qDisponiveis);
    ASSERT_TRUE(D->qDisponiveis->Locate(QStringLiteral("IDENDERECO"), 5, {}));
    QTest::mouseClick(D->btnSelecionar, Qt::LeftButton);
    passos << Ids(D->qSelecionado) << Ids(D->qDisponiveis);
    QTest::mouseClick(D->btnCancelarSelecao, Qt::LeftButton);
    // Not null after the withdrawal: the field holds a value even though the selected list is
    // empty again.
    EXPECT_FALSE(dmMovimentoI->TMov()->FieldByName(QStringLiteral("IDENDERECO"))->IsNull());
    passos << Ids(D->qSelecionado);
    ASSERT_TRUE(D->qDisponiveis->Locate(QStringLiteral("IDENDERECO"), 5, {}));
    QTest::mouseClick(D->btnSelecionar, Qt::LeftButton);
    QTest::mouseClick(D->btnFechar, Qt::LeftButton);
  });
  QTest::mouseClick(f->btnSeleEndereco, Qt::LeftButton);
  QCoreApplication::processEvents();
  // Compared outside the handler, so a dialog that never opened, or an ASSERT that left the
  // handler early, fails here through missing steps. Selecting 5 moves it from {5, 6} to the
  // selected list and leaves {6}.
  EXPECT_EQ(passos, (QList<QList<int>>{{}, {5, 6}, {5}, {6}, {}}));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT IDENDERECO FROM TMOV WHERE IDMOV = 10"), {}, 0).toInt(), 5);
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(EnderecoEntrega);
