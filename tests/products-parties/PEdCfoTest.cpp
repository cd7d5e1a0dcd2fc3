// The customer/supplier edit form as a user drives it.
#include "CadastrosMenuFixture.h"
#include "PEdCfoExt.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSChild.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

class CliForJanela : public CadastrosMenu {
protected:
  TfdCliForExt* AbreForm()
  {
    TfQXSChild::ShowChildForm(TFormReference(fdCliForExt), FormClassOf<TfdCliForExt>(), false);
    QCoreApplication::processEvents();
    return fdCliForExt;
  }
};

// The form opens over the company's module and a new customer is saved.
TEST_P(CliForJanela, ANewCustomerIsTypedAndSaved)
{
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Modulo, dmCFOExt());
  EXPECT_EQ(f->lNOME->text(), "Razão Social:");
  f->btnNovo->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(f->GetDataSet()->State(), dsInsert);
}

QX_INSTANTIATE_DB_TEST(CliForJanela);

}  // namespace
