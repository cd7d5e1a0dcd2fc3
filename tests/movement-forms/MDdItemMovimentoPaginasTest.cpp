// The item form's apportionment, tax and fiscal pages, opened from the header form's item
// grid as a user does: selectors typed and "Incluir" clicked, pages shown, origins chosen.
#include "MovimentoMenuFixture.h"
#include "EDTVALUE.h"
#include "LookupTyping.h"
#include "MDdItemMovimento.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

namespace {

class PaginasItem : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "UPDATE TITMTMV SET USARRATCCUIT = 1, USATRBIT = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "UPDATE TTMVEXT SET TIPORATEIO = 'V' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Pedreira Norte', 'Pedreira Norte', 2, 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', "
             "'M2', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, ULTIMONIVEL, CODUNDCONTROLE) VALUES (1, "
             "10, '01.001', 'Chapa Preta', 1, 'M2')",
             "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Serraria', '01')",
             "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '02', 'Polimento', '02')",
             // item taxes of the type: no base tax, no collection kind
             "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, "
             "'1.2.01', 'I', 1, 'ICMS')",
         })
      Exec(QString::fromUtf8(sql));
    Movimento(96, "1.2.01", 1, "000096", 0);
    Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001' WHERE IDMOV = 96"));
    Exec(
        QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                       "PRECOUNITARIO, VALORBRUTOITEM, CODUND, CODLOC, CST) VALUES (1, 96, 1, 1, 10, 2, 40, 80, 'M2', "
                       "'01.001', '100')"));
    LimpaCachesDoModulo();
  }

  // The item form over the movement's first item, opened by a double click on its row.
  TfdItemMovimento* AbreItem(TfdMDMovimento** Cabecalho = nullptr)
  {
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    if (!v || !v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 96, {}))
      return nullptr;
    auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
    if (!f)
      return nullptr;
    if (Cabecalho)
      *Cabecalho = f;
    const QRect linha = f->grdItens->visualRect(f->grdItens->model()->index(0, 0));
    QTest::mouseDClick(f->grdItens->viewport(), Qt::LeftButton, {}, linha.center());
    QCoreApplication::processEvents();
    return fdItemMovimento;
  }

  static void Pagina(TfdItemMovimento* F, QWidget* P)
  {
    F->PageCtrl->setCurrentWidget(P);
    QCoreApplication::processEvents();
  }

  static QString Rateios()
  {
    QStringList r;
    TDataSet* d = dmMovimentoI->DataSet(mcTItmMovRatCCu);
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QStringLiteral("CODCCUSTO"))->AsString() + u'=' +
               DbConvert::FloatToStr(d->FieldByName(QStringLiteral("VALOR"))->AsFloat());
    return r.join(u'|');
  }
};

// A percentage left fills the value from the item's gross value; with value and percentage
// typed the value is taken; a cost centre again is refused; zero adds nothing; "Excluir".
TEST_P(PaginasItem, CostCentreApportionmentTakesTheValueFirst)
{
  TfdItemMovimento* item = AbreItem();
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->PageCtrl->isTabVisible(item->PageCtrl->indexOf(item->tsRateios)));
  Pagina(item, item->tsRateios);
  TypeIntoSearch(item->cCODCCUSTORat, QStringLiteral("01"));
  Digita(item->edPercentualCCu, QStringLiteral("25"));
  EXPECT_DOUBLE_EQ(item->edValorCCu->Value(), 20);
  Digita(item->edValorCCu, QStringLiteral("100"));
  Digita(item->edPercentualCCu, QStringLiteral("10"));
  Digita(item->edValorCCu, QStringLiteral("100"));
  QTest::mouseClick(item->btnIncluirRatCCu, Qt::LeftButton);
  EXPECT_EQ(Rateios(), QStringLiteral("01=100"));
  EXPECT_EQ(item->edValorCCu->Value(), 0);
  // the same centre again
  TypeIntoSearch(item->cCODCCUSTORat, QStringLiteral("01"));
  Digita(item->edValorCCu, QStringLiteral("5"));
  Base->Answer(mrOk, QStringLiteral("Centro de custo já existe no rateio!"));
  QTest::mouseClick(item->btnIncluirRatCCu, Qt::LeftButton);
  EXPECT_EQ(Base->Pending(), 0);
  // nothing typed: nothing added, nothing said
  TypeIntoSearch(item->cCODCCUSTORat, QStringLiteral("02"));
  item->edValorCCu->clear();
  item->edPercentualCCu->clear();
  QTest::mouseClick(item->btnIncluirRatCCu, Qt::LeftButton);
  EXPECT_EQ(Rateios(), QStringLiteral("01=100"));
  Digita(item->edPercentualCCu, QStringLiteral("30"));
  QTest::mouseClick(item->btnIncluirRatCCu, Qt::LeftButton);
  EXPECT_EQ(Rateios(), QStringLiteral("01=100|02=24"));
  QTest::mouseClick(item->btnExcluirRatCCu, Qt::LeftButton);
  EXPECT_EQ(Rateios().count(u'='), 1);
}

// The tax grid hides the base-tax column until one of the type's item taxes has a base;
// "Fiscal" selects the origin of CST "100", leaves it for "500", and a click sets the CST.
TEST_P(PaginasItem, TaxColumnsAndOriginFollowTheTypeAndCst)
{
  TfdMDMovimento* cab = nullptr;
  TfdItemMovimento* item = AbreItem(&cab);
  ASSERT_TRUE(item);
  Pagina(item, item->tsTributos);
  TColumn* base = GetColumnByFieldName(item->grdTributos, QStringLiteral("CODTRBBASE"));
  ASSERT_TRUE(base);
  EXPECT_FALSE(base->Visible());
  Exec(QStringLiteral("UPDATE TTRBTMV SET CODTRBBASE = 'IPI' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
  Pagina(item, item->tsIdentificacao);
  Pagina(item, item->tsTributos);
  EXPECT_TRUE(base->Visible());

  Pagina(item, item->tsIntegracoes);
  item->pcIntegracoes->setCurrentWidget(item->tsFiscal);
  QCoreApplication::processEvents();
  ASSERT_TRUE(item->rgProcedencia->isEnabled());
  auto* importacao = item->rgProcedencia->findChild<QRadioButton*>(QStringLiteral("rbProcedencia1"));
  ASSERT_TRUE(importacao);
  EXPECT_TRUE(importacao->isChecked());
  TDataSet* itens = dmMovimentoI->TItmMov();
  itens->Edit();
  itens->FieldByName(QStringLiteral("CST"))->SetAsString(QStringLiteral("500"));
  Pagina(item, item->tsIdentificacao);
  Pagina(item, item->tsIntegracoes);
  EXPECT_TRUE(importacao->isChecked());
  auto* nacional = item->rgProcedencia->findChild<QRadioButton*>(QStringLiteral("rbProcedencia0"));
  nacional->click();
  EXPECT_TRUE(nacional->isChecked());
  itens->FieldByName(QStringLiteral("CST"))->Clear();
  Pagina(item, item->tsIdentificacao);
  Pagina(item, item->tsIntegracoes);
  EXPECT_FALSE(item->rgProcedencia->isEnabled());
}

}  // namespace

QX_INSTANTIATE_DB_TEST(PaginasItem);
