/*
 * Opens the profile form, adds approval rules to a profile through simulated clicks and key
 * presses, and checks which rules end up in TTMVPERFILPROCESSO. The fixture seeds one profile with
 * a single stored rule; its helpers open the form on that profile, click a row of the process list
 * and read the table back in a fixed order. The tests hold the form's rule dataset next to the
 * table, because a new rule lives only in the dataset until the profile is saved. One test ends
 * with a save, the other with a cancel.
 */
#include "MDdPerfil.h"
#include "MDdmPermis.h"
#include "SegurancaModuloFixture.h"
#include "QXSControls.h"
#include "db/TDataSource.h"
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

class PerfilMDForm : public SegurancaModuloSession {
protected:
  void SetUp() override
  {
    SegurancaModuloSession::SetUp();
    Exec(QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'VEND', 'Vendas', 1)"));
    // The form lists only two of these three processes: 9, with TIPOVALIDACAO 3, is the one left
    // out. Row 0 is therefore process 6 and row 1 is process 7.
    Exec(
        QStringLiteral("INSERT INTO TPROCESSO (IDPROCESSO, NOMEPROCESSO, TIPOVALIDACAO) VALUES (6, 'Compras', 0), "
                       "(7, 'Vendas', 1), (9, 'Sem tipo', 3)"));
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO) VALUES (1, 'T', 'APV1', "
                       "'Aprova até mil')"));
    // This rule belongs to process 7, so process 6 starts without rules and a click from one to
    // the other shows whether the list is filtered.
    Exec(
        QStringLiteral("INSERT INTO TTMVPERFILPROCESSO (CODCOLIGADA, CODTMV, CODSISTEMA, CODPERFIL, CODFRMAPROVACAO, "
                       "IDPROCESSO) VALUES (1, '2.1.01', 'T', 'VEND', 'APV1', 7)"));
  }
  // The profile list opened from its menu command, VEND edited on "Aprovações".
  TfdPerfilMD* Edita()
  {
    TfQXSMDI::RunTarget(QStringLiteral("TfvPerfilMD"));
    EXPECT_NE(fvPerfilMD, nullptr);
    // ASSERT_ macros work only in functions returning void, so this helper reports with EXPECT_
    // and returns null; the caller's ASSERT_TRUE then stops the test.
    if (!fvPerfilMD)
      return nullptr;
    EXPECT_TRUE(dmSecurity->Perfil->Locate(QStringLiteral("CODPERFIL"), QStringLiteral("VEND")));
    QTest::mouseClick(fvPerfilMD->btnEditar, Qt::LeftButton);
    EXPECT_NE(fdPerfilMD, nullptr);
    if (fdPerfilMD)
      fdPerfilMD->PageCtrl->setCurrentWidget(fdPerfilMD->tshAprovacao);
    return fdPerfilMD;
  }
  void Processo(TfdPerfilMD* F, int Linha)
  {
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget itself.
    const QRect r = F->lbProcesso->visualItemRect(F->lbProcesso->item(Linha));
    QTest::mouseClick(F->lbProcesso->viewport(), Qt::LeftButton, {}, r.center());
  }
  QStringList Regras()
  {
    return Linhas(
        QStringLiteral("SELECT CODCOLIGADA, CODTMV, CODSISTEMA, CODPERFIL, CODFRMAPROVACAO, IDPROCESSO FROM "
                       "TTMVPERFILPROCESSO ORDER BY IDPROCESSO, CODTMV"));
  }
};

// Rules show under their process only; a new rule takes the process, the profile, the
// company and the system, and is refused while its type and formula are empty; the
// profile's save writes it.
TEST_P(PerfilMDForm, RulesPerProcessAndType)
{
  TfdPerfilMD* f = Edita();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->lbProcesso->count(), 2);
  EXPECT_EQ(f->lbProcesso->item(0)->text(), QStringLiteral("Compras"));
  EXPECT_EQ(f->PickListTipos, QStringList({"1.1.01", "1.1.02", "2.1.01"}));
  EXPECT_EQ(f->PickListFormulas, QStringList{"APV1"});
  TDataSet* regras = f->dsTmvPerfilProc->DataSet();
  EXPECT_TRUE(regras->IsEmpty());
  Processo(f, 1);
  ASSERT_EQ(regras->RecordCount(), 1);
  EXPECT_EQ(regras->FieldByName(QStringLiteral("NOMETMV"))->AsString(), QStringLiteral("Venda de chapas"));
  EXPECT_EQ(regras->FieldByName(QStringLiteral("TITULOFORMULA"))->AsString(), QStringLiteral("Aprova até mil"));

  Processo(f, 0);
  EXPECT_TRUE(regras->IsEmpty());
  QTest::mouseClick(f->btnIncluiAprov, Qt::LeftButton);
  // The new row is begun but not posted, so the values filled in for the user can be read from its
  // fields.
  ASSERT_EQ(regras->State(), dsInsert);
  for (const auto& [campo, valor] :
       {std::pair{"IDPROCESSO", "6"}, {"CODPERFIL", "VEND"}, {"CODCOLIGADA", "1"}, {"CODSISTEMA", "T"}})
    EXPECT_EQ(regras->FieldByName(QString::fromLatin1(campo))->AsString(), QString::fromLatin1(valor)) << campo;
  // Adding a rule puts the profile in edit too, although none of its own fields was touched.
  EXPECT_EQ(dmSecurity->Perfil->State(), dsEdit);
  // neither type nor formula: the two labels, leading blanks kept, no final comma
  Dialogs->Answer(mrOk, QStringLiteral(" os campos da tabela Perfil/Tipo Mov/Processo:  Tipo do Movimento, Form. de "
                                       "Aprovação devem possuir valor!"));
  // A second click with the first row still incomplete is refused, and that same row stays in
  // insert to be filled in below.
  QTest::mouseClick(f->btnIncluiAprov, Qt::LeftButton);
  EXPECT_EQ(regras->State(), dsInsert);
  f->cbCODTMV->setFocus();
  QTest::keyClicks(f->cbCODTMV, QStringLiteral("1.1.01"));
  f->cbCODFRMAPROVACAO->setFocus();
  QTest::keyClicks(f->cbCODFRMAPROVACAO, QStringLiteral("APV1"));
  // Focus leaves the formula box before the save, whatever focus policy the button has for clicks.
  f->btnSalvar->setFocus();
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  // The test never posts the new rule itself; the save click alone takes it from insert to the
  // table. Process 6 sorts before 7.
  EXPECT_EQ(Regras(), QStringList({"1|1.1.01|T|VEND|APV1|6", "1|2.1.01|T|VEND|APV1|7"}));
  EXPECT_FALSE(f->IsModified());
}

// Cancelling the profile discards the rules added.
TEST_P(PerfilMDForm, CancellingTheProfileDiscardsTheRules)
{
  TfdPerfilMD* f = Edita();
  ASSERT_TRUE(f);
  Processo(f, 0);
  QTest::mouseClick(f->btnIncluiAprov, Qt::LeftButton);
  TDataSet* regras = f->dsTmvPerfilProc->DataSet();
  regras->FieldByName(QStringLiteral("CODTMV"))->SetAsString(QStringLiteral("1.1.02"));
  regras->FieldByName(QStringLiteral("CODFRMAPROVACAO"))->SetAsString(QStringLiteral("APV1"));
  // The rule is now complete and posted in the dataset, yet still pending: the cancel has to drop
  // a posted row, not just an open insert.
  regras->Post();
  EXPECT_TRUE(f->IsModified());
  Dialogs->Answer(mrYes);
  QTest::mouseClick(f->btnDesfazer, Qt::LeftButton);
  EXPECT_TRUE(regras->IsEmpty());
  EXPECT_FALSE(f->IsModified());
  // The table is read as well, since an empty dataset only shows that process 6 has no rule on
  // screen.
  EXPECT_EQ(Regras(), QStringList{"1|2.1.01|T|VEND|APV1|7"});
}

QX_INSTANTIATE_DB_TEST(PerfilMDForm);

}  // namespace
