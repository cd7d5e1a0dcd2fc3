// The bit check list: item i is bit i of an integer field, only the check column or the
// space bar toggles, the field is written when the list is left, and a record that cannot
// be edited changes nothing.
#include "QXDBBinCheckLst.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class BinCheckList : public ::testing::Test {
protected:
  void SetUp() override
  {
    qxui::App();
    Ds.FieldDefs()->Add("ID", ftInteger);
    Ds.FieldDefs()->Add("BITS", ftInteger);
    Ds.CreateDataSet();
    Ds.AppendRecord({1, QVariant()});
    Ds.First();
    Src.SetDataSet(&Ds);
    auto* lay = new QVBoxLayout(&Form);
    Lista = new TQXSDBBinCheckListBox(&Form);
    Lista->SetItems(
        {"Geração de Movimento", "Contrato de Fornecimento", "Cálculo de Consumo", "Saldos", "Devolução de Consumo"});
    Lista->SetDataSource(&Src);
    Lista->SetDataField("BITS");
    lay->addWidget(Lista);
    Outro = new QLineEdit(&Form);
    lay->addWidget(Outro);
    Form.resize(320, 240);
    Form.show();
    Form.activateWindow();
    QApplication::setActiveWindow(&Form);
  }
  void Poe(const QVariant& Valor)
  {
    Ds.Edit();
    Ds.FieldByName("BITS")->SetValue(Valor);
    Ds.Post();
  }
  QString Marcas() const
  {
    QString s;
    for (int i = 0; i < Lista->count(); ++i)
      s += Lista->Checked(i) ? u'1' : u'0';
    return s;
  }
  // A left click on the item's check box (Texto: on its text instead).
  void Clica(int Item, bool Texto = false)
  {
    const QRect r = Lista->visualItemRect(Lista->item(Item));
    const QPoint p(Texto ? r.left() + Lista->CheckWidth() + 30 : r.left() + Lista->CheckWidth() / 2, r.center().y());
    QTest::mouseClick(Lista->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  }
  void Sai()
  {
    Outro->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  }

  bool FApp = qxui::App() != nullptr;
  TQXSClientDataSet Ds;
  TDataSource Src;
  QWidget Form;
  TQXSDBBinCheckListBox* Lista = nullptr;
  QLineEdit* Outro = nullptr;
};

TEST_F(BinCheckList, TheFieldValueShowsItsBits)
{
  struct Caso {
    QVariant Valor;
    const char* Marcas;
  } casos[] = {
      {QVariant(), "00000"}, {0, "00000"}, {1, "10000"}, {5, "10100"}, {18, "01001"}, {31, "11111"}, {-1, "11111"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Valor.toString().toStdString());
    Poe(c.Valor);
    EXPECT_EQ(Marcas(), QLatin1String(c.Marcas));
  }
}

TEST_F(BinCheckList, ClicksOnTheCheckColumnAndSpaceWriteTheSumWhenLeft)
{
  Poe(5);
  Lista->setFocus(Qt::MouseFocusReason);
  Clica(1);
  EXPECT_EQ(Marcas(), QStringLiteral("11100"));
  EXPECT_EQ(Ds.State(), dsEdit);
  // a click on the text neither toggles nor selects
  Clica(3, true);
  EXPECT_EQ(Marcas(), QStringLiteral("11100"));
  EXPECT_TRUE(Lista->selectedItems().isEmpty());
  // the last item's box counts as well as the first's
  Clica(4);
  EXPECT_EQ(Marcas(), QStringLiteral("11101"));
  Lista->setCurrentRow(3);
  QTest::keyClick(Lista, Qt::Key_Space);
  EXPECT_EQ(Marcas(), QStringLiteral("11111"));
  EXPECT_EQ(Ds.FieldByName("BITS")->AsInteger(), 5);  // written only when the list is left
  Sai();
  EXPECT_EQ(Ds.FieldByName("BITS")->AsInteger(), 31);
  Ds.Post();

  // with nothing ticked the field becomes 0
  Poe(QVariant());
  Lista->setFocus(Qt::MouseFocusReason);
  Clica(0);
  Clica(0);
  Sai();
  EXPECT_FALSE(Ds.FieldByName("BITS")->IsNull());
  EXPECT_EQ(Ds.FieldByName("BITS")->AsInteger(), 0);
  Ds.Cancel();
}

TEST_F(BinCheckList, AReadOnlyRecordChangesNothing)
{
  Poe(2);
  for (bool somenteLeitura : {true, false}) {
    SCOPED_TRACE(somenteLeitura ? "lista somente leitura" : "fonte sem edição");
    Lista->SetReadOnly(somenteLeitura);
    Src.AutoEdit = somenteLeitura;
    Lista->setFocus(Qt::MouseFocusReason);
    Clica(0);
    Lista->setCurrentRow(2);
    QTest::keyClick(Lista, Qt::Key_Space);
    Sai();
    EXPECT_EQ(Marcas(), QStringLiteral("01000"));
    EXPECT_EQ(Ds.State(), dsBrowse);
    EXPECT_EQ(Ds.FieldByName("BITS")->AsInteger(), 2);
  }
}

}  // namespace
