// "Pesquisa Item" opened with Ctrl+F3 from the item grid of a stored purchase: each key moves
// the item list to the item of the product found; a value with a quote is searched as typed.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MddPesqItem.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Opens purchase 90, which has three items, from the movement list with its Editar button, then
// drives the item search dialog with key and mouse events. SetUp stores one product per item, plus
// a fourth that has an EAN code but no item. For each case the test puts the cursor on the first
// item, Pesquisa registers what to do in the dialog and presses Ctrl+F3, and Sequencia reads where
// the cursor of the data module's item dataset ended. ChaveInicial carries the key the dialog
// opened with back to the test.
class PesquisaItem : public MovimentoMenu {
protected:
  void SetUp() override
  {
    // Has to come first: it creates the TITMTMV and TUSRTMV rows of 1.2.01 that the UPDATE
    // statements below change. Run before it, they would match no row of that type.
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "UPDATE TITMTMV SET QUALCODIGOIT = '4' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Pedreira Norte', 'Pedreira Norte', 2, 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', "
             "'M2', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, NUMNOFABRIC, "
             "CODIGOREDUZIDO, CODIGOAUXILIAR, ULTIMONIVEL, CODUNDCONTROLE) VALUES (1, 10, '01.001', 'Granito Preto', "
             "'Granito preto absoluto', 'NF10', 'R10', 'AX10', 1, 'M2')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, NUMNOFABRIC, "
             "CODIGOREDUZIDO, CODIGOAUXILIAR, ULTIMONIVEL, CODUNDCONTROLE) VALUES (1, 11, '01.002', 'Marmore "
             "D''Ouro', 'Mármore dourado', 'NF11', 'R11', 'AX11', 1, 'M2')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, NUMNOFABRIC, "
             "CODIGOREDUZIDO, CODIGOAUXILIAR, ULTIMONIVEL, CODUNDCONTROLE) VALUES (1, 12, '01.003', 'Quartzito', "
             "'Quartzito branco', 'NF12', 'R12', 'AX12', 1, 'M2')",
             // a product that is not on the movement
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, ULTIMONIVEL, "
             "CODUNDCONTROLE) VALUES (1, 13, '01.004', 'Ardósia', 'Ardósia cinza', 1, 'M2')",
             "INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD) VALUES (1, 1, '7890000000120', 12)",
             "INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD) VALUES (1, 1, '7890000000137', 13)",
             "INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, CODNOFORN) VALUES (1, 11, 1, 'C001', "
             "'FX11')",
         })
      Exec(QString::fromUtf8(sql));
    // Movimento writes no CODLOC, so the statement after it sets the yard.
    Movimento(90, "1.2.01", 1, "000090", 0);
    Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001' WHERE IDMOV = 90"));
    // sequence, product
    for (const auto& [seq, prd] : {std::pair{1, 10}, {2, 11}, {3, 12}})
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                           "PRECOUNITARIO, CODUND) VALUES (1, 90, :1, :2, :3, 1, 10, 'M2')"),
            {seq, seq, prd});
    // The base SetUp cleared the caches before QUALCODIGOIT was changed, so they are cleared again
    // before a form reads the type.
    LimpaCachesDoModulo();
  }

  // Ctrl+F3 on the item grid, the key chosen and the value typed, "Pesquisa" pressed; the
  // key the dialog opened with is kept.
  void Pesquisa(TfdMDMovimento* F, int Chave, const QString& Valor)
  {
    // Registered before the key press, because the dialog appears as a result of it.
    When<TfdPesqItem>([this, Chave, Valor](TfdPesqItem* D) {
      // Read before the next line replaces the selection.
      ChaveInicial = D->cbPesquisa->currentText();
      D->cbPesquisa->setCurrentIndex(Chave);
      D->edValor->setFocus();
      QTest::keyClicks(D->edValor, Valor);
      QTest::mouseClick(D->btnPesquisa, Qt::LeftButton);
    });
    QApplication::setActiveWindow(Frame);
    F->grdItens->setFocus();
    QTest::keyClick(F->grdItens, Qt::Key_F3, Qt::ControlModifier);
    QCoreApplication::processEvents();
  }

  static int Sequencia() { return dmMovimentoI->TItmMov()->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(); }

  QString ChaveInicial;
};

TEST_P(PesquisaItem, EachKeyFindsItsItem)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 90, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  // key index, value, the item found (0: the cursor stays), the message
  const struct {
    // A position in cbPesquisa, so the table depends on the order of the combo's entries.
    int Chave;
    const char* Valor;
    // Sequences 1 to 3 hold products 10 to 12, so "01.003" under key 1 means product 12 and gives
    // 3. Sequence 9 matches no item and leaves the cursor without a message, while the EAN code of
    // product 13, which has no item here, brings one.
    int Esperado;
    const char* Mensagem;
  } casos[] = {
      {0, "2", 2, nullptr},
      {0, "9", 0, nullptr},
      {0, "x", 0, "'x' não é um valor inteiro válido"},
      {1, "01.003", 3, nullptr},
      {2, "Marmore D'", 2, nullptr},
      {2, "granito", 1, nullptr},
      {2, "Marmore D' OR 1=1", 0, "Item não encontrado!"},
      {3, "Quartzito b", 3, nullptr},
      {4, "NF11", 2, nullptr},
      {5, "7890000000120", 3, nullptr},
      {5, "7890000000137", 0, "Item não encontrado!"},
      {6, "R10", 1, nullptr},
      {7, "FX11", 2, nullptr},
      {8, "AX12", 3, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Valor);
    // from the first item, so that a cursor left alone shows
    dmMovimentoI->TItmMov()->First();
    // The answer has to be waiting before the search shows its message; Pending() at 0 afterwards
    // shows that it was used up.
    if (c.Mensagem)
      Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    Pesquisa(f, c.Chave, QString::fromUtf8(c.Valor));
    EXPECT_EQ(Base->Pending(), 0);
    // An expected 0 becomes 1 here, the sequence of the item First() went to.
    EXPECT_EQ(Sequencia(), c.Esperado ? c.Esperado : 1);
    // the type's EAN code preselects its key
    EXPECT_EQ(ChaveInicial, QStringLiteral("Código EAN"));
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(PesquisaItem);
