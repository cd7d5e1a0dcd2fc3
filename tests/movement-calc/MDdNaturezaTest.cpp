// The nature forms as a user drives them: the list opened from its menu command with its
// branch selector, the edit form saving a nature with a changed default account, the
// rule-selection frame following the rule flags, and a new nature typed in.
#include "MDRegistroCalculo.h"
#include "MDdNatureza.h"
#include "MDvNatureza.h"
#include "NaturezaModuloFixture.h"
#include "PlenorbQX.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "PEuParam.h"
#include "QXSFormRegistry.h"
#include "QXSHelp.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSMDI.h"
#include "TBExercicioNatureza.h"
#include "TBdNatRegraSel.h"
#include "UiScript.h"
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <memory>

namespace {

class NaturezaForm : public NaturezaModuloDb {
protected:
  void SetUp() override
  {
    NaturezaModuloDb::SetUp();
    qxui::App();
    ExercicioNatureza()->GetExercicio(1, false);
    RegistraCalculoMovimento();
    FormRegistry->RegisterPair(fvMDNatureza, fdMDNatureza);
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
    // the searches of the rule frame list these columns
    GaranteTabela(QStringLiteral("FCFO"), {QStringLiteral("NOMEFANTASIA VARCHAR(60)")}, QString());
    GaranteTabela(QStringLiteral("TPRD"),
                  {QStringLiteral("CODIGOPRD VARCHAR(30)"), QStringLiteral("NOMEFANTASIA VARCHAR(60)")}, QString());
  }
  void TearDown() override
  {
    Edicao.reset();
    delete fvMDNatureza;
    UserRightProc = FDireitos;
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    UnregisterMenuTarget(QStringLiteral("TfvMDNatureza"));
    PlenorbQX()->SetPais(QString());
    NaturezaModuloDb::TearDown();
  }
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    Controle->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Controle, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Controle, Texto);
    QTest::keyClick(Controle, Qt::Key_Tab);
  }
  // The edit form on the nature, shown.
  TfdMDNatureza* Abre(int IdNat)
  {
    // a closed edit form leaves the list closed
    if (!Modulo->QNatureza->Active())
      Modulo->RecarregaNaturezas(1, IdNat);
    EXPECT_TRUE(Modulo->QNatureza->Locate(QStringLiteral("IDNAT"), IdNat));
    Edicao.reset(CreateForm<TfdMDNatureza>(nullptr));
    Edicao->show();
    return Edicao.get();
  }
  static void Escolhe(TQXSDBRadioGroup* Grupo, const QString& Valor)
  {
    Grupo->Button(int(Grupo->Values.indexOf(Valor)))->click();
  }
  std::unique_ptr<TfdMDNatureza> Edicao;
  decltype(UserRightProc) FDireitos;
  bool FConfirma = false;
};

TEST_P(NaturezaForm, ListOpensFromItsMenuAndFollowsTheBranch)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvMDNatureza"));
  ASSERT_NE(fvMDNatureza, nullptr);
  EXPECT_TRUE(fvMDNatureza->isVisible());
  EXPECT_TRUE(fvMDNatureza->Caption().startsWith(QStringLiteral("Natureza de Operação")));
  EXPECT_EQ(Modulo->FilialCorrente(), 1);
  EXPECT_EQ(Modulo->ExercicioCorrente(), 1);
  EXPECT_EQ(Modulo->QNatureza->RecordCount(), 2);
  EXPECT_FALSE(Modulo->QNatureza->FieldByName(QStringLiteral("IDNAT"))->Visible);
  EXPECT_TRUE(Modulo->QNatureza->FieldByName(QStringLiteral("CODNAT"))->Visible);
  QStringList colunas;
  for (int i = 0; i < fvMDNatureza->Grid->ColumnCount(); ++i)
    if (fvMDNatureza->Grid->Columns(i)->Visible())
      colunas << fvMDNatureza->Grid->Columns(i)->FieldName;
  colunas.sort();
  EXPECT_EQ(colunas.join(u' '),
            QStringLiteral("ALFAOPCNAT1 ALFAOPCNAT2 ALFAOPCNAT3 CAMPOOPNAT1 CAMPOOPNAT2 CAMPOOPNAT3 CODETD CODNAT "
                           "FLAGCF NOME TIPOIPI TIPONATICMS VALOROPCNAT1 VALOROPCNAT2 VALOROPCNAT3 VALOROPNAT1 "
                           "VALOROPNAT2 VALOROPNAT3"));
  ASSERT_EQ(fvMDNatureza->cbFilial->count(), 2);
  // the other branch has no fiscal year of natures: nothing listed
  fvMDNatureza->cbFilial->setCurrentIndex(1);
  EXPECT_EQ(Modulo->FilialCorrente(), 2);
  EXPECT_EQ(Modulo->QNatureza->RecordCount(), 0);
  fvMDNatureza->cbFilial->setCurrentIndex(0);
  EXPECT_EQ(Modulo->QNatureza->RecordCount(), 2);
  if (qEnvironmentVariableIsSet("QX_NATUREZA_OLHAR"))
    QTest::qWait(qEnvironmentVariableIntValue("QX_NATUREZA_OLHAR") * 1000);

  EXPECT_TRUE(fvMDNatureza->btnNovo->isEnabled());
  // deleting from the list takes the nature's lists with it, after the question
  ASSERT_TRUE(Modulo->QNatureza->Locate(QStringLiteral("IDNAT"), 10));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    fvMDNatureza->btnExcluir->click();
  }
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATCONT")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA")), 1);
  EXPECT_EQ(Modulo->QNatureza->RecordCount(), 1);

  // a company that names the registry titles the list with it
  Exec(QStringLiteral("UPDATE DPARAMETROS SET NOMETABELANAT = 'CFOP'"));
  delete fvMDNatureza;
  TfQXSMDI::RunTarget(QStringLiteral("TfvMDNatureza"));
  ASSERT_NE(fvMDNatureza, nullptr);
  EXPECT_TRUE(fvMDNatureza->Caption().startsWith(QStringLiteral("CFOP")));
}

// Changing only a default debit account and pressing Save stores it with the nature.
TEST_P(NaturezaForm, SaveStoresTheNatureWithItsChangedAccount)
{
  TfdMDNatureza* f = Abre(10);
  EXPECT_TRUE(f->Caption().contains(QStringLiteral("5.101 - Natureza 5.101")));
  EXPECT_GE(f->width(), f->minimumSizeHint().width());
  EXPECT_LE(f->height(), 768);
  ASSERT_TRUE(Modulo->QNatContDeb->Locate(QStringLiteral("IDNATCONT"), 101));
  Modulo->QNatContDeb->Edit();
  Poe(Modulo->QNatContDeb, "CODCONTA", QStringLiteral("1.9"));
  Modulo->QNatContDeb->Post();
  EXPECT_EQ(Modulo->QNatureza->State(), dsEdit);
  Digita(f->cNOME, QStringLiteral("Venda de chapas"));
  f->btnSalvar->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATCONT WHERE IDNATCONT = 101 AND CODCONTA = '1.9'")), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM DNATUREZA WHERE IDNAT = 10")).toString(),
            QStringLiteral("Venda de chapas"));
  EXPECT_EQ(Modulo->QNatureza->State(), dsBrowse);

  // only the account changed: Save still writes it
  Modulo->QNatContDeb->Edit();
  Poe(Modulo->QNatContDeb, "CODCONTA", QStringLiteral("1.8"));
  Modulo->QNatContDeb->Post();
  f->btnSalvar->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATCONT WHERE CODCONTA = '1.8'")), 1);
}

// In Portugal the rule group follows the code's level and the flags switch its controls;
// elsewhere it is shown but not usable.
TEST_P(NaturezaForm, FrameFollowsTheRuleFlags)
{
  PlenorbQX()->SetPais(QStringLiteral("PTG"));
  TfdMDNatureza* f = Abre(10);
  TfdNatRegraSel* r = f->fdNatRegraSel;
  EXPECT_TRUE(r->isEnabled());
  EXPECT_TRUE(f->rgTIPOMOVIMENTO->isVisible());
  EXPECT_FALSE(f->rgNIVELFISCALCFOP->isVisible());
  Modulo->QNatureza->Edit();
  Escolhe(r->rgFLAGCF, QStringLiteral("C"));
  EXPECT_TRUE(r->cCODCFO->isVisible());
  EXPECT_TRUE(r->cCODCFO->isEnabled());
  Poe(Modulo->QNatureza, "CODCFO", QStringLiteral("C1"));
  Escolhe(r->rgFLAGCF, QStringLiteral("M"));
  EXPECT_TRUE(r->cCODFILIALCFO->isVisible());
  EXPECT_FALSE(r->cCODCFO->isVisible());
  EXPECT_TRUE(Modulo->QNatureza->FieldByName(QStringLiteral("CODCFO"))->IsNull());
  EXPECT_EQ(Modulo->QNatureza->FieldByName(QStringLiteral("CONTRIBUINTE"))->AsString(), QStringLiteral("2"));
  EXPECT_FALSE(r->rgCONTRIBUINTE->isEnabled());
  Escolhe(r->rgFLAGCF, QStringLiteral("N"));
  Escolhe(r->rgFLAGEST, QStringLiteral("R"));
  EXPECT_TRUE(r->cIDREGIAO->isVisible());
  EXPECT_TRUE(r->cIDREGIAO->isEnabled());
  EXPECT_FALSE(r->cCODETD->isVisible());
  Escolhe(r->rgFLAGEST, QStringLiteral("N"));
  EXPECT_EQ(Modulo->QNatureza->FieldByName(QStringLiteral("IDREGIAO"))->AsInteger(), 0);
  Escolhe(r->rgFLAGPRD, QStringLiteral("T"));
  EXPECT_TRUE(r->cTIPOPRD->isVisible());
  Escolhe(r->rgFLAGPRD, QStringLiteral("N"));
  f->btnSalvar->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE IDNAT = 10 AND IDREGIAO IS NULL AND FLAGCF = "
                                 "'N' AND CONTRIBUINTE = '2'")),
            1);

  // a group of the hierarchy: the rules are not its own
  ASSERT_TRUE(Modulo->QNatureza->Locate(QStringLiteral("IDNAT"), 1));
  EXPECT_FALSE(r->isEnabled());
  PlenorbQX()->SetPais(QStringLiteral("BRA"));
  Edicao.reset();
  f = Abre(10);
  EXPECT_TRUE(f->fdNatRegraSel->isVisible());
  EXPECT_FALSE(f->fdNatRegraSel->isEnabled());
}

// A new user types a nature from scratch; the page of optional fields shows only when the
// company uses them, and then only the captioned ones.
TEST_P(NaturezaForm, NewNatureTypedAndOptionalFields)
{
  TfdMDNatureza* f = Abre(10);
  EXPECT_EQ(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsCamposOpcionais)), false);
  f->btnNovo->click();
  ASSERT_EQ(Modulo->QNatureza->State(), dsInsert);
  Digita(f->cCODNAT, QStringLiteral("6.101"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Nível Anterior não cadastrado."));
    f->btnSalvar->click();
  }
  Digita(f->cCODNAT, QStringLiteral("5.102"));
  Digita(f->cNOME, QStringLiteral("Venda de blocos"));
  f->btnSalvar->click();
  const auto r = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM DNATUREZA WHERE CODNAT = '5.102'"), {});
  ASSERT_FALSE(r->IsEmpty());
  EXPECT_EQ(r->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Venda de blocos"));
  EXPECT_EQ(r->FieldByName(QStringLiteral("TIPOMOVIMENTO"))->AsString(), QStringLiteral("S"));
  EXPECT_EQ(r->FieldByName(QStringLiteral("ORIGEMDESTINO"))->AsString(), QStringLiteral("D"));
  EXPECT_EQ(r->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 1);

  Exec(QStringLiteral("UPDATE DPARAMETROS SET USACAMPOOPNAT = 1, CAMPOOPNAT1 = 'Lote', CAMPOOPNAT2 = ' '"));
  Edicao.reset();
  Modulo->RecarregaNaturezas(1, 10);
  f = Abre(10);
  EXPECT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsCamposOpcionais)));
  f->PageCtrl->setCurrentWidget(f->tsCamposOpcionais);
  EXPECT_TRUE(f->cALFAOPCNAT[0]->isVisible());
  EXPECT_EQ(f->lblALFAOPCNAT[0]->text(), QStringLiteral("Lote"));
  EXPECT_FALSE(f->cALFAOPCNAT[1]->isVisible());
  if (qEnvironmentVariableIsSet("QX_NATUREZA_OLHAR")) {
    f->PageCtrl->setCurrentIndex(0);
    QTest::qWait(qEnvironmentVariableIntValue("QX_NATUREZA_OLHAR") * 1000);
  }
}

// The code comes first: entering the name or the return terms without it asks for it; each
// page answers help with its own context.
TEST_P(NaturezaForm, CodeFirstReturnTermsAndPageHelp)
{
  TfdMDNatureza* f = Abre(10);
  QApplication::setActiveWindow(f->window());
  const std::pair<QWidget*, int> ajudas[] = {{f->tsIdentificacao, 5219},
                                             {f->tsContabilidade, 5220},
                                             {f->tsRemessa, 5223}};
  for (const auto& [pagina, contexto] : ajudas) {
    f->PageCtrl->setCurrentWidget(pagina);
    EXPECT_EQ(FindHelpContext(HELP_CONTEXT, f->HelpContext), contexto) << pagina->objectName().toStdString();
  }
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  f->btnNovo->click();
  ASSERT_EQ(Modulo->QNatureza->State(), dsInsert);
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("CFOP nulo(a) Inválido !"));
    f->cNOME->setFocus(Qt::MouseFocusReason);
  }
  EXPECT_TRUE(f->cCODNAT->hasFocus());
  Digita(f->cCODNAT, QStringLiteral("5.103"));
  Digita(f->cNOME, QStringLiteral("Remessa para polimento"));
  // outside Portugal the return terms are on their own page
  f->PageCtrl->setCurrentWidget(f->tsRemessa);
  Digita(f->cPRAZORETORNO, QStringLiteral("180"));
  Digita(f->cNUMPRORROGACAO, QStringLiteral("2"));
  f->btnSalvar->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE CODNAT = '5.103' AND PRAZORETORNO = 180 AND "
                                 "NUMPRORROGACAO = 2 AND NOME = 'Remessa para polimento'")),
            1);
  // a new nature again: the return term is not entered before its code either
  f->btnNovo->click();
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("CFOP nulo(a) Inválido !"));
    f->cPRAZORETORNO->setFocus(Qt::MouseFocusReason);
  }
  EXPECT_TRUE(f->cCODNAT->hasFocus());
  qxui::Script s;
  s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
  f->btnDesfazer->click();
}

// The rule frame's customer and customer-type controls search their tables by typed code,
// within the company and the shared rows; the default event searches the company's events.
TEST_P(NaturezaForm, FrameSearchesTypedText)
{
  PlenorbQX()->SetPais(QStringLiteral("PTG"));
  struct MascaraDeVolta {
    QString Antiga = ParametrosPecuno()->MascaraCliFor;
    ~MascaraDeVolta() { ParametrosPecuno()->MascaraCliFor = Antiga; }
  } volta;
  ParametrosPecuno()->MascaraCliFor.clear();
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CODETD) VALUES (1, 'C1', "
                     "'Granitos Serra', 1, 'ES'), (2, 'C2', 'Granitos Bahia', 1, 'BA')"));
  Exec(
      QStringLiteral("INSERT INTO FTCF (CODCOLIGADA, CODTCF, DESCRICAO) VALUES (0, 'REV', 'Revenda'), (2, 'REV2', "
                     "'Revenda Sul')"));
  Exec(
      QStringLiteral("INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, CODAPLIC) VALUES (1, 4, 'Venda de "
                     "chapas', 'T'), (1, 5, 'Venda de blocos', 'F')"));
  TfdMDNatureza* f = Abre(10);
  TfdNatRegraSel* r = f->fdNatRegraSel;
  ASSERT_NE(r->pqCODCFO, nullptr);
  ASSERT_NE(r->pqCODTCFO, nullptr);
  // typed text, then the search leaves (the focus itself stays)
  auto digita = [](TQXSLookupSearchKey* k, const QString& Texto) {
    k->Edit()->selectAll();
    QTest::keyClicks(k->Edit(), Texto);
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(k->Edit(), &saida);
  };
  Modulo->QNatureza->Edit();
  Escolhe(r->rgFLAGCF, QStringLiteral("C"));
  // the code typed in part: only the company's customer matches and fills both key fields
  digita(r->pqCODCFO, QStringLiteral("c"));
  EXPECT_EQ(Modulo->QNatureza->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("C1"));
  EXPECT_EQ(Modulo->QNatureza->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), 1);
  Escolhe(r->rgFLAGCF, QStringLiteral("T"));
  EXPECT_TRUE(r->cCODTCFO->isVisible());
  // the shared type is found; the other company's is not
  digita(r->pqCODTCFO, QStringLiteral("rev"));
  EXPECT_EQ(Modulo->QNatureza->FieldByName(QStringLiteral("CODTCFO"))->AsString(), QStringLiteral("REV"));
  EXPECT_EQ(Modulo->QNatureza->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), 0);
  // the default event: only the company's events of this application
  digita(f->cCODEVENTO, QStringLiteral("venda"));
  EXPECT_EQ(Modulo->QNatureza->FieldByName(QStringLiteral("CODEVENTO"))->AsInteger(), 4);
  EXPECT_EQ(f->cCODEVENTO->Text(), QStringLiteral("Venda de chapas"));
  f->btnSalvar->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA WHERE IDNAT = 10 AND FLAGCF = 'T' AND CODTCFO = 'REV' "
                                 "AND CODEVENTO = 4 AND CODCFO IS NULL")),
            1);
}

QX_INSTANTIATE_DB_TEST(NaturezaForm);

}  // namespace
