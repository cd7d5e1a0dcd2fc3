/*
 * Opens the edit form of a stored sentence over the shared data module and checks its help number
 * and its caption, also after a cancelled change of title.
 */
#include "StoredFormsFixture.h"
#include "PLdConsSQL.h"
#include "PLvConsSQL.h"
#include "QXSGeneralForms.h"
#include "PLmConsSQL.h"
#include "QXSControls.h"
#include "UiScript.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class StoredSqlEdit : public StoredForms {};

// The edit form's caption and help come through the framework's events.
TEST_P(StoredSqlEdit, SentenceFormCaptionAndHelp)
{
  Sentenca(S("A.1"), S("SELECT 1 FROM GFORMULA"));
  TdmConsSQL* dm = nullptr;
  GetDataModuleRef(dm);
  ConsSQLBanco(dm);
  // The query is opened before the form is created, and the inner block destroys the form before
  // the reference to the data module is given back.
  dm->qConsSQL->Open();
  {
    std::unique_ptr<TfdConsSQL> f(CreateForm<TfdConsSQL>());
    EXPECT_TRUE(f->ChildCtrl->OnChangeCaption);
    EXPECT_EQ(f->HelpContext, 30136);
    f->show();
    EXPECT_EQ(f->Caption(), S("Consulta SQL: A.1 - A.1"));
    dm->qConsSQL->Edit();
    dm->qConsSQL->FieldByName(S("TITULO"))->SetAsString(S("Vendas"));
    dm->qConsSQL->Cancel();
    EXPECT_EQ(f->Caption(), S("Consulta SQL: A.1 - A.1"));
    f->close();
  }
  ReleaseDataModuleRef(dm);
}

QX_INSTANTIATE_DB_TEST(StoredSqlEdit);

}  // namespace
