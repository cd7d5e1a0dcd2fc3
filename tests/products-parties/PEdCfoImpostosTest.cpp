// The taxes page of the customer/supplier form opened from Cadastros > Clientes / Fornecedores:
// INSS, IRRF and ISS data, tributes and state registrations, typed as a user types them.
#include "CadastrosMenuFixture.h"
#include "RowsText.h"
#include "DlgGFiltros.h"
#include "LookupTyping.h"
#include "MDParametros.h"
#include "MDdCFO.h"
#include "MDmCFO.h"
#include "MDvCFO.h"
#include "PEdCfoImpostos.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSBusiness.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include <functional>
#include "db/TField.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

class CfoImpostos : public CadastrosMenu {
protected:
  void SetUp() override
  {
    FParametros = *ParametrosPecuno();
    FRelogioAntes = LookupSearchClock;
    LookupSearchClock = [this] { return FRelogio; };
    CadastrosMenu::SetUp();
    ParametrosPecuno()->UsarIRRF = true;
    ParametrosPecuno()->GerarINSSAutomatico = true;
    GravaParametrosPecuno();
    Exec(
        QStringLiteral("INSERT INTO FIRRF (CODRECEITA, DESCRICAO, ALIQUOTA, PESSOAFISOUJUR) VALUES ('0588', "
                       "'Trabalho sem vínculo', 15, 'F'), ('1708', 'Serviços profissionais', 1.5, 'J'), ('3208', "
                       "'Aluguéis', 15, 'A')"));
    Exec(
        QStringLiteral("INSERT INTO TINSS (CODCOLIGADA, CODIGOINSS, DESCRICAO, ALIQUOTA, REDUCAOINSS) VALUES (1, "
                       "'11', 'Cessão de mão de obra', 11, 0), (2, '99', 'De outra coligada', 20, 0)"));
    Exec(
        QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, ALIQUOTA, TIPOTRIBFISC) VALUES (1, "
                       "'IRRF', 'Imposto de Renda', 1.5, '18'), (1, 'PIS', 'PIS retido', 0.65, '19'), (1, 'ICMS', "
                       "'ICMS', 18, '1')"));
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    TdmMDCFO::RetiraAlteracaoCliFor();
    *ParametrosPecuno() = FParametros;
    LimpaParametrosGerais();
    LookupSearchClock = FRelogioAntes;
  }
  void Parte(const char* Codigo, const char* Categoria)
  {
    Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, PESSOAFISOUJUR, ATIVO) "
                        "VALUES (1, '%1', 'Pedreira %1', 'Pedreira %1', 1, '%2', 1)")
             .arg(QLatin1String(Codigo), QLatin1String(Categoria)));
  }
  // The edit form of a party, from the list that Cadastros > Clientes / Fornecedores opens,
  // on its taxes page.
  TfdMDCFO* Edita(const char* Codigo)
  {
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
    TfvMDCFO* l = Abre<TfvMDCFO>("mnuCfo");
    if (!l)
      return nullptr;
    EXPECT_TRUE(l->GetDataSet()->Locate(QStringLiteral("CODCFO"), QString::fromLatin1(Codigo)));
    TfdMDCFO* f = Clica<TfdMDCFO>(l, "btnEditar");
    if (!f)
      return nullptr;
    EXPECT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->Impostos->tsImpostos)));
    f->PageCtrl->setCurrentWidget(f->Impostos->tsImpostos);
    Processa();
    return f;
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  // The codes a list offers as it is filtered now.
  static QString Oferecidos(TDataSet* Lista, const char* Campo)
  {
    QStringList l;
    for (Lista->First(); !Lista->Eof(); Lista->Next())
      l << Lista->FieldByName(QString::fromLatin1(Campo))->AsString();
    return l.join(u',');
  }
  // Keys typed into a lookup combo, as a user chooses from its list, a while after the last.
  void Escolhe(QWidget* Combo, const QString& Texto)
  {
    FRelogio += 5000;
    QApplication::setActiveWindow(Combo->window());
    Combo->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(Combo, Texto);
  }
  static void Processa()
  {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  int Mensagens(qsizetype Marca, const QString& Texto) const
  {
    int n = 0;
    for (qsizetype i = Marca; i < Base->Shown().size(); ++i)
      n += Base->Shown().at(i).Text == Texto;
    return n;
  }

private:
  TPECXParametros FParametros;
  std::function<qint64()> FRelogioAntes;
  qint64 FRelogio = 1000000;
};

// A legal person is offered the receipt codes of legal persons and of both, and its INSS
// kind among the company's; what it chooses is saved with the record. Switching to a
// natural person offers that category's codes and swaps which INSS data can be typed.
TEST_P(CfoImpostos, TheReceiptCodesAndTheInssGroupsFollowTheCategory)
{
  Parte("C0001", "J");
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  TCfoImpostos* p = f->Impostos;
  EXPECT_EQ(Oferecidos(p->qLookIRRF, "CODRECEITA"), QStringLiteral("1708,3208"));
  EXPECT_EQ(Oferecidos(p->qLookInssPJ, "CODIGOINSS"), QStringLiteral("11"));
  EXPECT_FALSE(p->grpPessoaFisica->isEnabled());
  EXPECT_TRUE(p->grpPessoaJuridica->isEnabled());
  EXPECT_FALSE(p->cVROUTRASDEDUCOESIRRF->isEnabled());
  Escolhe(p->cCODRECEITA, QStringLiteral("1708"));
  p->cCODIGOINSS->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(p->cCODIGOINSS, Qt::Key_Down);
  Escolhe(p->cREGIMEISS, QStringLiteral("Estimativa"));
  p->cRETENCAOISS->click();
  f->btnSalvar->click();
  Processa();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODRECEITA, REGIMEISS, RETENCAOISS FROM FCFO WHERE CODCFO = 'C0001'")),
            QStringLiteral("1708,H,1"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODIGOINSS FROM FCFODEF WHERE CODCFO = 'C0001'")), QStringLiteral("11"));

  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  Processa();
  QApplication::setActiveWindow(f->window());
  QTest::mouseClick(f->cPESSOAFISOUJUR->Button(0), Qt::LeftButton, {}, QPoint(4, 4));
  Processa();
  f->PageCtrl->setCurrentWidget(p->tsImpostos);
  Processa();
  EXPECT_EQ(Oferecidos(p->qLookIRRF, "CODRECEITA"), QStringLiteral("0588,3208"));
  EXPECT_TRUE(p->grpPessoaFisica->isEnabled());
  EXPECT_FALSE(p->grpPessoaJuridica->isEnabled());
  EXPECT_TRUE(p->cVROUTRASDEDUCOESIRRF->isEnabled());

  // without the parameters neither the self-employed data nor the IRRF group are shown
  ParametrosPecuno()->UsarIRRF = false;
  ParametrosPecuno()->GerarINSSAutomatico = false;
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  f->PageCtrl->setCurrentWidget(p->tsImpostos);
  Processa();
  EXPECT_FALSE(p->grpPessoaFisica->isVisible());
  EXPECT_FALSE(p->grpIRRF->isVisible());
  EXPECT_TRUE(p->grpPessoaJuridica->isVisible());
}

// The receipt codes follow a category typed with the keys only when the category is
// left, not while the user moves through its choices.
TEST_P(CfoImpostos, TheReceiptCodesAreFilteredWhenTheCategoryIsLeft)
{
  Parte("C0001", "J");
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  TCfoImpostos* p = f->Impostos;
  EXPECT_EQ(Oferecidos(p->qLookIRRF, "CODRECEITA"), QStringLiteral("1708,3208"));
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  Processa();
  QApplication::setActiveWindow(f->window());
  QAbstractButton* juridica = f->cPESSOAFISOUJUR->Button(1);
  juridica->setFocus(Qt::TabFocusReason);
  QTest::keyClick(juridica, Qt::Key_Up);
  Processa();
  ASSERT_TRUE(f->cPESSOAFISOUJUR->Button(0)->isChecked());
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->AsString(), QStringLiteral("F"));
  EXPECT_EQ(Oferecidos(p->qLookIRRF, "CODRECEITA"), QStringLiteral("1708,3208"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  Processa();
  EXPECT_FALSE(f->cPESSOAFISOUJUR->isAncestorOf(QApplication::focusWidget()));
  EXPECT_EQ(Oferecidos(p->qLookIRRF, "CODRECEITA"), QStringLiteral("0588,3208"));
}

// An invalid contributor number warns when the field is left and stays as typed; the save
// refuses it and writes nothing, a valid one is saved. State registrations and tributes
// added and removed reach the database with the record's save only.
TEST_P(CfoImpostos, ContributorNumberRegistrationsAndTributesAreSavedWithTheRecord)
{
  Parte("C0002", "F");
  TfdMDCFO* f = Edita("C0002");
  ASSERT_TRUE(f);
  TCfoImpostos* p = f->Impostos;
  ASSERT_TRUE(p->grpPessoaFisica->isEnabled());
  const QString invalido = QStringLiteral("Número do contribuinte inválido.");
  qsizetype marca = Base->Shown().size();
  Base->Answer(mrOk, invalido);
  Digita(p->cCIAUTONOMO, QStringLiteral("12012345679"));
  EXPECT_EQ(Mensagens(marca, invalido), 1);
  EXPECT_EQ(p->cCIAUTONOMO->text(), QStringLiteral("12012345679"));
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CIAUTONOMO"))->AsString(), QStringLiteral("12012345679"));
  Base->Answer(mrOk, invalido);
  f->btnSalvar->click();
  Processa();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COALESCE(CIAUTONOMO, '-') FROM FCFO WHERE CODCFO = 'C0002'")),
            QStringLiteral("-"));
  ASSERT_TRUE(ValidaPIS(QStringLiteral("12012345672")));
  marca = Base->Shown().size();
  Digita(p->cCIAUTONOMO, QStringLiteral("12012345672"));
  Digita(p->cCATEGORIAAUTONOMO, QStringLiteral("2"));
  Digita(p->cCBOAUTONOMO, QStringLiteral("7122"));
  EXPECT_EQ(Mensagens(marca, invalido), 0);

  for (const auto& [estado, inscricao] : {std::pair{"ES", "082123456"}, std::pair{"MG", "0012345"}}) {
    p->btnIncluirInsc->click();
    TypeIntoSearch(p->cCODETDST, QString::fromLatin1(estado));
    Digita(p->cINSCRESTADUALST, QString::fromLatin1(inscricao));
  }
  p->btnExcluirInsc->click();
  ASSERT_EQ(p->dsInscST->GetDataSet()->RecordCount(), 1);

  const QString semTributo = QStringLiteral("É necessário selecionar um tributo.");
  const QString repetido = QStringLiteral("Tributo já cadastrado.");
  marca = Base->Shown().size();
  Base->Answer(mrOk, semTributo);
  p->spInsereTrb->click();
  Escolhe(p->cTributo, QStringLiteral("IRRF"));
  p->spInsereTrb->click();
  Base->Answer(mrOk, repetido);
  p->spInsereTrb->click();
  Escolhe(p->cTributo, QStringLiteral("PIS"));
  p->spInsereTrb->click();
  EXPECT_EQ(Mensagens(marca, semTributo), 1);
  EXPECT_EQ(Mensagens(marca, repetido), 1);
  EXPECT_EQ(Oferecidos(p->qLookTributo, "CODTRB"), QStringLiteral("IRRF,PIS"));
  EXPECT_EQ(p->dsTrbCfo->GetDataSet()->FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
            QStringLiteral("PIS retido"));
  p->spExcluiTrb->click();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FTRBCFO")) + Linhas(QStringLiteral("SELECT COUNT(*) FROM "
                                                                                           "FCFOINSCST")),
            QStringLiteral("00"));

  f->btnSalvar->click();
  Processa();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CIAUTONOMO, CATEGORIAAUTONOMO, CBOAUTONOMO FROM FCFO WHERE CODCFO = "
                                  "'C0002'")),
            QStringLiteral("12012345672,2,7122"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCFO, CODETD, INSCRESTADUALST FROM FCFOINSCST")),
            QStringLiteral("1,C0002,ES,082123456"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCOLCFO, CODCFO, CODTRB FROM FTRBCFO")),
            QStringLiteral("1,1,C0002,IRRF"));
}

QX_INSTANTIATE_DB_TEST(CfoImpostos);

}  // namespace
