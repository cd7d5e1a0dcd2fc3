// The tax dialog of a movement type: the collection type and the base tribute follow the
// fiscal kind of the tribute chosen.
#include "MDdTrbTMv.h"
#include "QXSLookup.h"
#include "TipoMovFormFixture.h"
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

// Each run stands on type 1.2.01 of company 1, with the dialog shown over the tax query of the
// data module. The five tributes inserted differ in fiscal kind, so a filter by kind finds exactly
// one of them.
class TrbTMv : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    TiposBasicos();
    // The inserts below name DESCRICAO, so the column is added where the table lacks it.
    if (!ColunaDoTributo(QStringLiteral("DESCRICAO")))
      Exec(QStringLiteral("ALTER TABLE DTRIBUTO ADD DESCRICAO VARCHAR(60)"));
    const char* const tributos[][2] = {{"ICMS", "1"}, {"IPI", "2"}, {"ISS", "3"}, {"INSS", "4"}, {"TAXA", ""}};
    for (const auto& t : tributos)
      Exec(QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, TIPOTRIBFISC) VALUES (1, :1, :2, :3)"),
           {QString::fromLatin1(t[0]), QString::fromLatin1(t[0]), QString::fromLatin1(t[1])});
    Dm->TTMV->Open();
    // The test starts from the ICMS row of this type, so the cursor has to stand here before the
    // dialog is bound to the tax query.
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
    Dlg.reset(CreateForm<TfdTrbTMv>(nullptr));
    Dlg->SetDataSet(Dm->qTrbTmv);
    Dlg->Show();
    Dlg->activateWindow();
    QApplication::setActiveWindow(Dlg.get());
  }
  void TearDown() override
  {
    // Selecting a tribute leaves the row in edit; the edit is dropped while the dialog still
    // exists, and the dialog goes before the base closes the session.
    if (Dm->qTrbTmv->State() == dsEdit)
      Dm->qTrbTmv->Cancel();
    Dlg.reset();
    TipoMovForm::TearDown();
  }
  bool ColunaDoTributo(const QString& Coluna)
  {
    // The false condition returns no rows but still yields the list of fields.
    return OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM DTRIBUTO WHERE 1 = 0"), {})->FindField(Coluna) != nullptr;
  }
  std::unique_ptr<TfdTrbTMv> Dlg;
};

TEST_P(TrbTMv, TheCollectionTypeAndBaseTributeFollowTheTributeKind)
{
  // shown over the movement's ICMS, of kind 1: neither
  EXPECT_FALSE(Dlg->cTIPORECOLHIMENTO->isEnabled());
  EXPECT_FALSE(Dlg->cCODTRBBASE->isEnabled());
  struct Caso {
    const char* Tributo;
    bool Recolhimento;
    bool Base;
    int TributosBase;  // the base-tribute list holds those of the same kind
  } casos[] = {
      {"ISS", true, true, 1},   {"ICMS", false, false, 1}, {"IPI", false, false, 1},
      {"INSS", false, true, 1}, {"TAXA", false, true, 1},
  };
  // The order matters: ISS enables both controls and ICMS must disable them again, so a state left
  // over from the case before is caught.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Tributo);
    Dlg->cCODTRB->setFocus(Qt::MouseFocusReason);
    Dlg->cCODTRB->SelectKeyValue(QString::fromLatin1(c.Tributo));
    Dlg->cALIQUOTATRIBUTO->setFocus(Qt::TabFocusReason);  // the tribute is left
    QCoreApplication::processEvents();
    EXPECT_EQ(Dm->qTrbTmv->FieldByName(QStringLiteral("CODTRB"))->AsString(), QString::fromLatin1(c.Tributo));
    EXPECT_EQ(Dlg->cTIPORECOLHIMENTO->isEnabled(), c.Recolhimento);
    EXPECT_EQ(Dlg->lTIPORECOLHIMENTO->isEnabled(), c.Recolhimento);
    EXPECT_EQ(Dlg->cCODTRBBASE->isEnabled(), c.Base);
    EXPECT_EQ(Dlg->lCODTRBBASE->isEnabled(), c.Base);
    EXPECT_EQ(Dm->qTributoBase->RecordCount(), c.TributosBase);
  }
}

QX_INSTANTIATE_DB_TEST(TrbTMv);

}  // namespace
