/*
 * Drives the municipality registry through its forms, over a database seeded with one state and
 * one municipality, with the country set to "BRA" in one test and "PTG" in the other. Each test
 * sets the country before it opens a form, and the guard object clears it on the way out, even
 * when an ASSERT ends the test early. Results come from the form's data set and, for stored rows,
 * from direct SQL.
 */
#include "GlobaisFixture.h"
#include "PLdMunicipio.h"
#include "PLvMunicipio.h"
#include "PlenorbQX.h"
#include "QXSControls.h"
#include "TBmMunicipio.h"
#include "db/TField.h"
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// The installation's country for the life of the object.
class MunicipioPais {
public:
  explicit MunicipioPais(const char* Pais) { PlenorbQX()->SetPais(QString::fromLatin1(Pais)); }
  // Clears the country instead of putting back the one before, so two of these objects must not be
  // nested.
  ~MunicipioPais() { PlenorbQX()->SetPais(QString()); }
};

class MunicipioForm : public GlobaisSession {
protected:
  void SetUp() override
  {
    GlobaisSession::SetUp();
    Exec(QStringLiteral("INSERT INTO GETD (CODETD, NOME) VALUES ('LX', 'Lisboa')"));
    Exec(QStringLiteral(
        "INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ('1106', 'LX', 'Lisboa')"));
  }
};

// A new database holds no municipality: outside Portugal too, the registry takes new ones
// and changes.
TEST_P(MunicipioForm, OutsidePortugalMunicipalitiesAreRegisteredToo)
{
  MunicipioPais brasil("BRA");
  TfQXSMDI::RunTarget(QStringLiteral("TfvMunicipioGlobal"));
  ASSERT_NE(fvMunicipioGlobal, nullptr);
  TDataSet* q = fvMunicipioGlobal->GetDataSet();
  ASSERT_TRUE(q->Active());
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_TRUE(q->CanModify());
  EXPECT_TRUE(fvMunicipioGlobal->btnNovo->isEnabled());
}

// In Portugal a code or state of blanks is refused with its label; an existing
// municipality keeps its code and state while its name changes.
TEST_P(MunicipioForm, InPortugalBlankKeysAreRefusedAndKeysStay)
{
  // Declared before the form, so it is destroyed after it and the form lives its whole life under
  // this country.
  MunicipioPais portugal("PTG");
  std::unique_ptr<TfdMunicipioGlobal> f(CreateForm<TfdMunicipioGlobal>(nullptr));
  f->show();
  TDataSet* q = f->GetDataSet();
  ASSERT_TRUE(q->CanModify());
  f->btnNovo->click();
  Digita(f->cNOMEMUNICIPIO, QStringLiteral("Cascais"));
  f->cCODMUNICIPIO->setFocus();
  QTest::keyClicks(f->cCODMUNICIPIO, QStringLiteral("   "));
  {
    // The script lives only in this block, so its answer covers the one refusal that btnSalvar
    // raises.
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Código nulo Inválido"));
    f->btnSalvar->click();
  }
  EXPECT_EQ(QApplication::focusWidget(), f->cCODMUNICIPIO);
  EXPECT_EQ(q->State(), dsInsert);
  EXPECT_EQ(Erro([q] { q->FieldByName(QStringLiteral("CODETDMUNICIPIO"))->SetAsString(QStringLiteral("  ")); }),
            "Estado nulo Inválido");
  // Drops the refused insert, which leaves the seeded row as the only one counted.
  q->Cancel();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GMUNICIPIO")).toInt(), 1);

  // Moves to the seeded row first, so that typing the name edits 1106.
  ASSERT_TRUE(q->Locate(QStringLiteral("CODMUNICIPIO"), QStringLiteral("1106")));
  Digita(f->cNOMEMUNICIPIO, QStringLiteral("Lisboa Capital"));
  ASSERT_EQ(q->State(), dsEdit);
  EXPECT_TRUE(q->FieldByName(QStringLiteral("CODMUNICIPIO"))->ReadOnly);
  EXPECT_TRUE(q->FieldByName(QStringLiteral("CODETDMUNICIPIO"))->ReadOnly);
  f->btnSalvar->click();
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOMEMUNICIPIO FROM GMUNICIPIO WHERE CODMUNICIPIO = '1106'")).toString(),
            "Lisboa Capital");
}

QX_INSTANTIATE_DB_TEST(MunicipioForm);

}  // namespace
