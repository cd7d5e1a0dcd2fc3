// "Desconto em todos os items" from the item grid's menu of the header form: the discount
// goes to the products, the services or both, as a value or a percentage.
#include "MovimentoMenuFixture.h"
#include "MDdDescontoItem.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

// Holds purchase 96 with one product line and one service line of different totals, so the pair of
// discounts shows which lines were reached and how each amount was worked out.
class DescontoItens : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    // The texts are read as UTF-8 because of the accent in 'Pátio', which would become two wrong
    // characters if read as Latin-1.
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "UPDATE TITMTMV SET USADESCIT = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Pedreira Norte', 'Pedreira Norte', 2, 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', "
             "'M2', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE) "
             "VALUES (1, 10, '01.001', 'Chapa Preta', 'P', 1, 'M2')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE) "
             "VALUES (1, 11, '02.001', 'Polimento', 'S', 1, 'M2')",
         })
      Exec(QString::fromUtf8(sql));
    // a product item of 2 x 10 and a service item of 1 x 50
    Movimento(96, "1.2.01", 1, "000096", 0);
    Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001' WHERE IDMOV = 96"));
    // The first element spells out std::tuple so that the plain braces of the second can convert
    // to it. The line totals are 2 x 10 = 20 and 1 x 50 = 50.
    for (const auto& [seq, prd, qtd, preco] : {std::tuple{1, 10, 2, 10}, {2, 11, 1, 50}})
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                           "PRECOUNITARIO, CODUND, CODLOC) VALUES (1, 96, :1, :2, :3, :4, :5, 'M2', '01.001')"),
            {seq, seq, prd, qtd, preco});
    LimpaCachesDoModulo();
  }

  // The discounts of the cached items, "product|service".
  static QString Descontos()
  {
    QStringList r;
    // Reads the data module's items, not the table, because the discounts are not saved yet. The
    // loop leaves the dataset at its end.
    TDataSet* d = dmMovimentoI->TItmMov();
    for (d->First(); !d->Eof(); d->Next())
      r << DbConvert::FloatToStr(d->FieldByName(QStringLiteral("VALORDESC"))->AsFloat());
    return r.join(u'|');
  }
};

TEST_P(DescontoItens, ToProductsServicesOrBoth)
{
  // item kind, discount kind, the value typed, the discounts of the two items
  const struct {
    // Object names of radio buttons, passed to findChild, so they must match the names in the
    // dialog.
    const char* Itens;
    const char* Tipo;
    const char* Valor;
    // Also labels the case in failure messages. Ten percent of 20 is 2 and of 50 is 5, hence
    // "2|5", while a value of 5 is taken once for the line, not per unit.
    const char* Esperado;
  } casos[] = {{"rbProdutos", "rbValor", "5", "5|0"},
               {"rbServicos", "rbPercentual", "10", "0|5"},
               {"rbAmbos", "rbPercentual", "10", "2|5"}};
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  // The refused inputs are tried in the first dialog only, and the handler clears this flag
  // afterwards.
  bool primeiro = true;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Esperado);
    ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 96, {}));
    auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
    ASSERT_TRUE(f);
    // Registered before the action is triggered, since the dialog has to be answered while it is
    // open. The captured references stay valid because that happens within the same pass of the
    // loop.
    When<TfdDescontoItem>([&c, &primeiro, this](TfdDescontoItem* D) {
      if (primeiro) {
        // nothing typed, then a percentage above 100: the dialog stays
        Base->Answer(mrOk, QStringLiteral("Digite o valor do desconto."));
        QTest::mouseClick(D->btnOK, Qt::LeftButton);
        QTest::mouseClick(D->rbPercentual, Qt::LeftButton);
        QTest::keyClicks(D->EdtDesconto, QStringLiteral("150"));
        Base->Answer(mrOk, QStringLiteral("Valor do desconto em % não pode ser superior a 100%."));
        QTest::mouseClick(D->btnOK, Qt::LeftButton);
        EXPECT_EQ(D->ModalResult(), mrNone);
        // Typed keys are added to the text already there, so without this the 5 of the first case
        // would join the 150.
        D->EdtDesconto->clear();
        primeiro = false;
      }
      QTest::mouseClick(D->findChild<QRadioButton*>(QLatin1String(c.Itens)), Qt::LeftButton);
      QTest::mouseClick(D->findChild<QRadioButton*>(QLatin1String(c.Tipo)), Qt::LeftButton);
      D->EdtDesconto->setFocus();
      QTest::keyClicks(D->EdtDesconto, QString::fromLatin1(c.Valor));
      QTest::mouseClick(D->btnOK, Qt::LeftButton);
    });
    auto* a = f->findChild<QAction*>(QStringLiteral("mnuDescontoItens"));
    ASSERT_TRUE(a);
    // The lookup by name searches the whole form, so this checks that the grid itself offers the
    // action.
    ASSERT_TRUE(f->grdItens->actions().contains(a));
    a->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);
    // Has to be read before the form is closed, as closing abandons these changes.
    EXPECT_EQ(Descontos(), QString::fromLatin1(c.Esperado));
    // the changes are dropped: the next case starts from the stored items
    Base->Answer(mrYes, QStringLiteral("Abandona as alterações ?"));
    f->Close();
    QCoreApplication::processEvents();
    // Delivers pending deletions, so the closed form is gone before the next case opens another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace

// TEST_P only defines the test, and this line supplies the parameters it runs with.
QX_INSTANTIATE_DB_TEST(DescontoItens);
