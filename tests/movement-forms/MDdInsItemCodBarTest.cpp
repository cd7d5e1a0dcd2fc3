// "Novo Item" opened from the header form's bar-code button over a stored purchase: codes
// scanned one after the other raise the matching item or add one; Salvar stores the items.
#include "MovimentoMenuFixture.h"
#include "EDTVALUE.h"
#include "MDdInsItemCodBar.h"
#include "MDdMovimento.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Drives the bar-code dialog through real key and mouse events and checks the result in the
// database. SetUp builds one product with three codes that differ in unit, price choice and active
// state, plus purchase 95 to receive the items. Escaneia feeds a list of codes through the dialog,
// and Itens reads back what was saved as one string for a single comparison. Items reach that
// string only after btnSalvar is clicked, so the test counts grid rows first and stored rows
// afterwards.
class CodigoBarras : public MovimentoMenu {
protected:
  void SetUp() override
  {
    // Must come first: the UPDATE statements below change rows this method never inserts, and an
    // UPDATE that matches no row passes silently.
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "UPDATE TTMV SET CODLOC = '01.001', CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = "
             "'ZERO' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "UPDATE TITMTMV SET EDICAOPRECO = 'E', QUALTIPOUNID = 'B', QUALCODIGOIT = '4', BUSCARPRECOEM = 1 WHERE "
             "CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', "
             "'0')",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Pedreira Norte', 'Pedreira Norte', 2, 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', "
             "'M2', 1)",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'Caixa', 'M2', 2)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, PRECO3, ULTIMONIVEL, "
             "CODUNDCONTROLE) VALUES (1, 10, '01.001', 'Ladrilho Preto', 10, 33, 1, 'M2')",
             // the square-metre code takes the third price, the box code keeps the item's
             "INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD, CODUND, PRECOVENDA) VALUES (1, 1, "
             "'7891', 10, 'M2', 3)",
             "INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD, CODUND, PRECOVENDA) VALUES (1, 1, "
             "'7892', 10, 'CX', 0)",
             "INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD, CODUND, PRECOVENDA, INATIVO) VALUES (1, 1, "
             "'7893', 10, 'M2', 0, 1)",
         })
      Exec(QString::fromUtf8(sql));
    Movimento(95, "1.2.01", 1, "000095", 0);
    Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001' WHERE IDMOV = 95"));
    // Comes after the last write, so nothing kept from before these rows changed is used by the
    // test.
    LimpaCachesDoModulo();
  }

  // The codes typed one by one with their quantities, each applied with Enter in the
  // quantity; the dialog closed with "Fechar".
  void Escaneia(TfdMDMovimento* F, const QList<std::pair<QString, QString>>& Codigos)
  {
    // Registered before the click that opens the dialog. The list is captured by copy, so the
    // handler does not depend on the caller's temporary.
    When<TfdInsItemCodBar>([Codigos](TfdInsItemCodBar* D) {
      EXPECT_EQ(D->eQtde->Value(), 1.0);
      for (const auto& [codigo, quantidade] : Codigos) {
        // The code is typed without selecting the old text, so each round relies on the field
        // having been emptied: a leftover 0000 would turn the next scan into 00007892.
        D->eCodigo->setFocus();
        QTest::keyClicks(D->eCodigo, codigo);
        D->eQtde->setFocus();
        // Typing replaces the selected quantity; otherwise the new digits would join the ones
        // already there.
        D->eQtde->selectAll();
        QTest::keyClicks(D->eQtde, quantidade);
        QTest::keyClick(D->eQtde, Qt::Key_Return);
        QCoreApplication::processEvents();
      }
      QTest::mouseClick(D->btnFechar, Qt::LeftButton);
    });
    auto* b = F->findChild<QPushButton*>(QStringLiteral("btnInsItemCodBar"));
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // The stored items: "CODUND QUANTIDADE/QUANTIDADEARECEBER/QUANTIDADEORIGINAL PRECOUNITARIO".
  QString Itens()
  {
    // The sixth value is VALORCODIGOPRD, the code stored with the item. Quantities and prices pass
    // through double, so 3.500 and 3.5 read the same, always with a decimal point. No rows give an
    // empty string.
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT CODUND, QUANTIDADE, QUANTIDADEARECEBER, QUANTIDADEORIGINAL, "
                                               "PRECOUNITARIO, VALORCODIGOPRD FROM TITMMOV WHERE IDMOV = 95 ORDER BY "
                                               "NSEQITMMOV")))
      r << QStringLiteral("%1 %2/%3/%4 %5 %6")
               .arg(l.value(0).toString())
               .arg(l.value(1).toDouble())
               .arg(l.value(2).toDouble())
               .arg(l.value(3).toDouble())
               .arg(l.value(4).toDouble())
               .arg(l.value(5).toString());
    return r.join(u'|');
  }
};

// The square-metre code three times raises one item; the box code makes a second item of the
// product; an unknown or inactive code is reported and cleared.
TEST_P(CodigoBarras, RepeatedCodesRaiseOneItemAndAnotherUnitMakesASecond)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 95, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  // One answer for 0000 and one for 7893, queued before scanning; Pending at 0 later shows both
  // were used.
  Base->Answer(mrOk, QStringLiteral("Produto não cadastrado."));
  Base->Answer(mrOk, QStringLiteral("Produto não cadastrado."));
  Escaneia(f, {{QStringLiteral("7891"), QStringLiteral("1")},
               {QStringLiteral("7891"), QStringLiteral("1")},
               {QStringLiteral("0000"), QStringLiteral("5")},
               {QStringLiteral("7892"), QStringLiteral("2")},
               {QStringLiteral("7893"), QStringLiteral("4")},
               {QStringLiteral("7891"), QStringLiteral("1,5")}});
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(f->grdItens->model()->rowCount(), 2);
  Clica<TfdMDMovimento>(f, "btnSalvar");
  EXPECT_EQ(Base->Pending(), 0);
  // 7891 adds up to 1 + 1 + 1.5 = 3.5 at PRECO3, 33. 7892 keeps PRECO1, 10, and its factor of 2
  // scales neither quantity nor price. The refused 5 and 4 appear nowhere.
  EXPECT_EQ(Itens(), QStringLiteral("M2 3.5/3.5/3.5 33 7891|CX 2/2/2 10 7892"));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(CodigoBarras);
