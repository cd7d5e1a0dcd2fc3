// The detail pages of the product form as a user drives them from the list: taxes,
// accounting defaults with their apportionment, suppliers and bar codes typed in their
// dialogs and written with the product in one save; the searches of the form; the pages
// the parameters show and the Portugal layout.
#include "LookupTyping.h"
#include "MDdCodigoEAN.h"
#include "MDdContab.h"
#include "MDdFornProduto.h"
#include "MDdProdutoPaginas.h"
#include "NovoCampoCompl.h"
#include "QXSSmartDataSet.h"
#include "PlenorbQX.h"
#include "ProdutoJanelasFixture.h"
#include "QXSLookupSearch.h"
#include "QXSViewTools.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

// Seeds the parameters and lookup rows the detail pages depend on, opens the product form from the
// list and fills its dialogs through their own controls. A dialog helper shows the page, arms a
// When handler for the dialog type and then clicks the button that opens it, so the order inside
// the helpers matters. The tests compare three places: the form's data sets, which hold typed rows
// before the save, the scripted message answers, and the tables read back by SQL. Parameters are
// set before the form opens; a test that needs other values sets them again and opens a new form.
class PaginasProduto : public ProdutoJanelas {
protected:
  void SetUp() override
  {
    ProdutoJanelas::SetUp();
    // Under this mask a code is typed without its separator: 01001 becomes 01.001.
    Parametro("MASCCODPROD", QStringLiteral("##.###"));
    // With this value and the next one the fiscal and accounting pages are shown; the page test
    // sets both to 0 to see them hidden.
    Parametro("NUMMAXTRIBPROD", 3);
    Parametro("INTEGRADOQXRATIUM", 1);
    Exec(
        QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, INCIDENCIA) VALUES (1, 'ICMS', "
                       "'ICMS', 'P'), (1, 'IPI', 'IPI', 'T'), (1, 'ISS', 'ISS', 'M')"));
    Exec(
        QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, ANALITICA, RATEIO) VALUES (1, "
                       "'3.1.01', 'Receita de Chapas', 1, '1')"));
    // The debit default is split over these two management accounts, so both must exist before the
    // dialog looks them up.
    Exec(
        QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, "
                       "'G1', 'Serraria', 'S1', 1), (1, 'G2', 'Polimento', 'P1', 1)"));
  }
  // The country is kept outside the fixture and one test switches it to Portugal. Resetting it
  // here, and not at the end of that test, also covers a test that leaves early on a failed
  // ASSERT; otherwise the next test would open the form in the wrong layout.
  void TearDown() override
  {
    PlenorbQX()->SetPais(QStringLiteral("BRA"));
    ProdutoJanelas::TearDown();
  }
  // Returns null when the list does not open, so callers assert the result. The form comes from
  // the global that the click fills, and callers keep it in a QPointer, which turns null once the
  // form is destroyed.
  TfdProduto* Novo()
  {
    QPointer<TfvProduto> lista = AbreLista();
    if (!lista)
      return nullptr;
    Clica(lista->btnNovo);
    return fdProduto;
  }
  static QToolButton* Botao(TQXSViewButton* B) { return B->Button(); }
  int Conta(const char* Sql) { return Valor(QString::fromLatin1(Sql)).toInt(); }
  // A tax row typed in its dialog from the fiscal page.
  void Tributo(TfdProduto* F, const QString& Codigo, const QString& Aliquota)
  {
    F->PageCtrl->setCurrentWidget(F->tsFiscal);
    // Armed before the click, because the dialog is filled and closed while that click is being
    // handled; callers count the new row right after it. The strings are captured by value so the
    // handler does not depend on the caller's references.
    When<TfdTrbPrd>([Codigo, Aliquota](TfdTrbPrd* D) {
      TypeIntoSearch(D->cCODTRB, Codigo);
      Digita(D->cALIQUOTA, Aliquota);
      D->btnOk->click();
    });
    Clica(Botao(F->Tributos.Painel->ButtonNew));
  }
  // A debit default typed in the accounting dialog, apportioned over two management
  // accounts.
  void Debito(TfdProduto* F)
  {
    F->PageCtrl->setCurrentWidget(F->tsContabilidade);
    When<TfdContDlg>([](TfdContDlg* D) {
      TypeIntoSearch(D->cCODCONTA, QStringLiteral("3.1.01"));
      Digita(D->cValor, QStringLiteral("100"));
      // the link is kept before it is apportioned
      D->btnSalvar->click();
      D->PageCtrl->setCurrentWidget(D->tsRateio);
      // The two shares, 60 and 40, add up to the 100 typed above. Each pass includes one
      // apportionment row.
      for (const auto& [conta, valor] : {std::pair{"G1", "60"}, std::pair{"G2", "40"}}) {
        TypeIntoSearch(D->cCODCONTAGER, QString::fromLatin1(conta));
        D->eValorRateio->setFocus();
        // Without the clear, the keys would be added to whatever the field still holds, for
        // instance 40 typed after a remaining 60.
        D->eValorRateio->clear();
        QTest::keyClicks(D->eValorRateio, QString::fromLatin1(valor));
        D->btnIncluirRateio->click();
      }
      D->btnOK->click();
      D->SetModalResult(mrOk);
    });
    Clica(Botao(F->Debitos.Painel->ButtonNew));
  }
};

// An existing product given a tax row, a debit default apportioned over two management
// accounts, a supplier and a bar code, each typed in its dialog from its page: nothing is
// written before the save, and one save writes every row.
TEST_P(PaginasProduto, DetailRowsAreWrittenWithTheProductInOneSave)
{
  Parametro("USARELACPRODFORN", 1);
  Parametro("USACODIGOEAN", 1);
  Exec(QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE) VALUES ('M2', 'Metro quadrado', 'M2')"));
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO) VALUES (1, 'F001', "
                     "'Pedreira Norte', 'Pedreira Norte Ltda', 2, 1)"));
  Produto(101, "01.001", "Chapa Verde Ubatuba");
  // No WHERE is needed, as 101 is the only product at this point.
  Exec(QStringLiteral("UPDATE TPRD SET CODUNDCONTROLE = 'M2'"));
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdProduto> f = fdProduto;
  ASSERT_TRUE(f);
  // Checked first so that a page hidden by a parameter fails here by name, and not later as a
  // dialog that never opened.
  for (QWidget* p : {f->tsFiscal, f->tsContabilidade, f->tsCliFor, f->tsCodigoBarras})
    ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(p))) << p->objectName().toStdString();
  Tributo(f, QStringLiteral("ICMS"), QStringLiteral("18"));
  Tributo(f, QStringLiteral("IPI"), QStringLiteral("5"));
  EXPECT_EQ(Base->Pending(), 0);
  ASSERT_EQ(f->Modulo->TTrbPrd->RecordCount(), 2);
  Debito(f);
  ASSERT_EQ(f->Modulo->TPrdDeb->RecordCount(), 1);

  f->PageCtrl->setCurrentWidget(f->tsCliFor);
  When<TfdFornProduto>([](TfdFornProduto* D) {
    // The code is typed key by key and left with Tab, so the field's own exit handling runs before
    // the next field is filled.
    D->cCODCFO->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(D->cCODCFO, QStringLiteral("F001"));
    QTest::keyClick(D->cCODCFO, Qt::Key_Tab);
    Digita(D->cCODNOFORN, QStringLiteral("UB-77"));
    D->btnOk->click();
  });
  Clica(Botao(f->Fornecedores.Painel->ButtonNew));
  ASSERT_EQ(f->Modulo->qPrdCfo->RecordCount(), 1);

  f->PageCtrl->setCurrentWidget(f->tsCodigoBarras);
  When<TfdCodigoEAN>([](TfdCodigoEAN* D) {
    Digita(D->cCODIGO, QStringLiteral("7891000315507"));
    Digita(D->cOBSERVACAO, QStringLiteral("Caixa"));
    D->btnOk->click();
  });
  // Refreshes the button states by hand, since the test clicks without waiting for the idle update
  // that normally does it.
  f->CodigosEAN.Painel->UpdateButtons();
  Clica(Botao(f->CodigosEAN.Painel->ButtonNew));
  ASSERT_EQ(f->Modulo->qCodigoEAN->RecordCount(), 1);
  EXPECT_EQ(Base->Pending(), 0);
  // Counts cannot be negative, so a sum of zero proves all five tables empty: the OK of each
  // dialog reached only the form's data sets.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TTRBPRD") + Conta("SELECT COUNT(*) FROM TPRDCONT") +
                Conta("SELECT COUNT(*) FROM TPRDRAT") + Conta("SELECT COUNT(*) FROM TPRDCFO") +
                Conta("SELECT COUNT(*) FROM TPRDCODIGO"),
            0);

  // The answer has to be queued before the click, because the question is asked while the save is
  // running. Zero pending afterwards shows it was really asked.
  Base->Answer(mrOk, QStringLiteral("Confirma salvar o registro ?"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  // Linhas joins fields with commas and rows with semicolons. The cast drops the decimals, so the
  // rate reads 18 however the database formats it, and ORDER BY fixes the row order.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, CODTRB, CAST(ALIQUOTA AS INTEGER) FROM TTRBPRD ORDER BY CODTRB")),
            QStringLiteral("101,ICMS,18;101,IPI,5"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, TIPO, CODCONTA, CAST(PERCENTUAL AS INTEGER) FROM TPRDCONT")),
            QStringLiteral("101,1,3.1.01,100"));
  // The join also checks the link: an apportionment whose IDPRDCONT matched no written debit row
  // would drop out of the result.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT R.IDPRD, R.TIPO, R.CODCONTA, R.CODCONTAGER, CAST(R.PERCENTUAL AS INTEGER) "
                                  "FROM TPRDRAT R JOIN TPRDCONT C ON C.CODCOLIGADA = R.CODCOLIGADA AND C.IDPRDCONT = "
                                  "R.IDPRDCONT ORDER BY R.CODCONTAGER")),
            QStringLiteral("101,1,3.1.01,G1,60;101,1,3.1.01,G2,40"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, CODCOLCFO, CODCFO, CODNOFORN FROM TPRDCFO")),
            QStringLiteral("101,1,F001,UB-77"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, TIPO, CODIGO, OBSERVACAO FROM TPRDCODIGO")),
            QStringLiteral("101,1,7891000315507,Caixa"));
  EXPECT_EQ(f->GetDataSet()->State(), dsBrowse);
}

// A detail row the database refuses (the same tax twice) stops the whole save: the
// product, its other details and its history stay unwritten and the form keeps them; once
// the repeated row is removed, the next save writes them all.
TEST_P(PaginasProduto, ARefusedDetailRowLeavesNothingWritten)
{
  QPointer<TfdProduto> f = Novo();
  ASSERT_TRUE(f);
  // A new product has its identifier before it is saved, so it can be read here and used later to
  // find the rows.
  const int id = f->GetDataSet()->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
  Digita(f->cCODIGOPRD, QStringLiteral("01001"));
  Digita(f->cNOMEFANTASIA, QStringLiteral("Chapa Verde Ubatuba"));
  Debito(f);
  Tributo(f, QStringLiteral("ICMS"), QStringLiteral("18"));
  // The form accepts the second ICMS row; the repetition is only refused when the rows are
  // written.
  Tributo(f, QStringLiteral("ICMS"), QStringLiteral("12"));
  // Adds up the rows of the product and its detail tables, so zero means that not even the rows
  // sent before the refused one remained.
  const auto linhas = [this] {
    int n = 0;
    for (const char* tabela : {"TPRD", "TTRBPRD", "TPRDCONT", "TPRDRAT", "TPRDHISTORICO", "TPRDCOMPL"})
      n += Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt();
    return n;
  };
  // Remembers how many messages were already shown, so that Dialogos returns only those of this
  // save: the confirmation at 0 and the refusal at 1.
  const qsizetype marca = Base->Shown().size();
  Base->Answer(mrOk, QStringLiteral("Confirma salvar o registro ?"));
  // Accepts the refusal whatever its text; the wording is checked below.
  Base->Answer(mrOk);
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  const QStringList vistos = Dialogos(marca);
  ASSERT_EQ(vistos.size(), 2);
  EXPECT_TRUE(vistos.at(1).contains(QStringLiteral("Código já existente !"))) << vistos.at(1).toStdString();
  EXPECT_EQ(linhas(), 0);
  EXPECT_EQ(f->Modulo->TTrbPrd->RecordCount(), 2);
  EXPECT_EQ(f->Modulo->TPrdDeb->RecordCount(), 1);

  // the repeated tax removed from its page, the product is saved with the rest
  f->PageCtrl->setCurrentWidget(f->tsFiscal);
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão ?"));
  f->Tributos.Painel->UpdateButtons();  // as the idle update does
  // Deletes the current row, which is the one typed last, at 12. That is why the row expected
  // after the save is ICMS with 18.
  Clica(Botao(f->Tributos.Painel->ButtonDelete));
  Base->Answer(mrOk, QStringLiteral("Confirma salvar o registro ?"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, CODTRB, CAST(ALIQUOTA AS INTEGER) FROM TTRBPRD")),
            QStringLiteral("%1,ICMS,18").arg(id));
  // The debit was typed once, before the refused save; its two apportionments reach the table now
  // without being typed again.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRDRAT WHERE IDPRD = %1").arg(id)).toInt(), 2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRD WHERE IDPRD = %1").arg(id)).toInt(), 1);
}

// A complementary field typed on its page is written with the product's save.
TEST_P(PaginasProduto, AComplementaryValueTypedOnItsPageIsSavedWithTheProduct)
{
  // Must come before the INSERT below, which already names the ACABAMENTO column, and before the
  // form opens and lists the complementary fields.
  NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TPRDCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD")}, QStringLiteral("ACABAMENTO"),
                 QStringLiteral("Acabamento"), tcAlfanumerico);
  Produto(101, "01.001", "Chapa");
  Exec(QStringLiteral("INSERT INTO TPRDCOMPL (CODCOLIGADA, IDPRD, ACABAMENTO) VALUES (1, 101, 'Bruto')"));
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdProduto> f = fdProduto;
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->tsCompl);
  TDataSet* c = f->Complementos.Fonte->DataSet();
  // The page's data set has one record per complementary field, so the value edit shows ACABAMENTO
  // only once that record is current.
  ASSERT_TRUE(c && c->Locate(QStringLiteral("FIELDNAME"), QStringLiteral("ACABAMENTO")));
  EXPECT_EQ(f->cValorCompl->text(), QStringLiteral("Bruto"));
  Digita(f->cValorCompl, QStringLiteral("Polido"));
  // Nothing in the product's own fields was touched; the complementary value alone has to make the
  // form savable.
  EXPECT_TRUE(f->btnSalvar->isEnabled());
  Base->Answer(mrOk, QStringLiteral("Confirma salvar o registro ?"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Texto(QStringLiteral("SELECT ACABAMENTO FROM TPRDCOMPL WHERE IDPRD = 101")), QStringLiteral("Polido"));
}

// The form's searches fill the product's codes from their tables (manufacturer, units,
// classification, currency, payment condition); searches over tables this database does
// not hold stay closed.
TEST_P(PaginasProduto, SearchesFillTheCodesAndMissingTablesStayClosed)
{
  Parametro("USATABESTOQUE2", 1);
  Parametro("USAPRECOPROD1", 1);
  Parametro("CADCONDPGTOPROD", 1);
  // F02 belongs to company 2 and serves the check below that the search does not cross companies.
  Exec(
      QStringLiteral("INSERT INTO TFAB (CODCOLIGADA, CODFAB, NOME) VALUES (1, 'F01', 'Pedreira Norte'), (2, "
                     "'F02', 'Outra Empresa')"));
  Exec(QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO) VALUES ('M2', 'Metro quadrado')"));
  Exec(QStringLiteral("INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, 'GR', 'Granitos')"));
  Exec(QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME) VALUES (1, '030', 'Trinta dias')"));
  Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('XR$', 'Real antigo')"));
  QPointer<TfdProduto> f = Novo();
  ASSERT_TRUE(f);
  Digita(f->cCODIGOPRD, QStringLiteral("01001"));
  Digita(f->cNOMEFANTASIA, QStringLiteral("Chapa"));
  // Each case gives the page, the search, the text typed, and the product field with the code it
  // must receive. Typing Pedreira in the name search, for example, leaves F01 in CODFAB. Control
  // arrays count from 0 and columns from 1, so cDESCTBFAT[1] goes with CODTB2FAT and
  // cCODMOEPRECO[0] with CODMOEPRECO1.
  const struct {
    QWidget* Pagina;
    TQXSLookupSearchKey* Busca;
    const char* Digitado;
    const char* Campo;
    const char* Valor;
  } casos[] = {
      {f->tsFabricantes, f->cNOMEFAB, "Pedreira", "CODFAB", "F01"},
      {f->tsFabricantes, f->cCODUNDCONTROLE, "M2", "CODUNDCONTROLE", "M2"},
      {f->tsClassificacao, f->cDESCTBFAT[1], "Gran", "CODTB2FAT", "GR"},
      {f->tsPrecos, f->cCODMOEPRECO[0], "XR$", "CODMOEPRECO1", "XR$"},
      {f->tsOutros, f->cCODCPG, "030", "CODCPG", "030"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Campo);
    f->PageCtrl->setCurrentWidget(c.Pagina);
    ASSERT_TRUE(c.Busca->isVisibleTo(f));
    TypeIntoSearch(c.Busca, QString::fromUtf8(c.Digitado));
    EXPECT_EQ(f->GetDataSet()->FieldByName(QString::fromLatin1(c.Campo))->AsString(), QString::fromUtf8(c.Valor));
  }
  // another company's manufacturer is not offered
  const qsizetype marca = Base->Shown().size();
  Base->Answer(mrOk, QStringLiteral("Registro não existente"));
  f->PageCtrl->setCurrentWidget(f->tsFabricantes);
  TypeIntoSearch(f->cCODFAB, QStringLiteral("F02"));
  EXPECT_EQ(Dialogos(marca), QStringList{QStringLiteral("Registro não existente")});
  // The failed search leaves the F01 set by the first case in place.
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CODFAB"))->AsString(), QStringLiteral("F01"));
  // Typing the valid code again replaces the refused F02 in the control before the save.
  TypeIntoSearch(f->cCODFAB, QStringLiteral("F01"));
  for (TQXSLookupSearchKey* k : {f->cCODTIPOAPL, f->cTRIBUTACAOECF})
    EXPECT_FALSE(k->isEnabled()) << k->objectName().toStdString();
  // The cast gives the list a single element type, as cGERCODCONTA is declared with a different
  // one.
  for (TQXSLookupSearchKey* k : {f->cCODFAB, f->cCODCPG, f->cCODUNDVENDA, f->cCODIGOIRRF, f->cCODGRD,
                                 f->cGRPFATURAMENTO, f->cCODTIP, static_cast<TQXSLookupSearchKey*>(f->cGERCODCONTA)})
    EXPECT_TRUE(k->isEnabled()) << k->objectName().toStdString();
  Base->Answer(mrOk, QStringLiteral("Confirma salvar o registro ?"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODFAB, CODUNDCONTROLE, CODTB2FAT, CODMOEPRECO1, CODCPG FROM TPRD")),
            QStringLiteral("F01,M2,GR,XR$,030"));
}

// The pages the parameters show, and what the Portugal installation hides or shows.
TEST_P(PaginasProduto, PagesFollowTheParametersAndThePortugalLayout)
{
  // Asks for the tab and not the page widget, since a page that is not current is hidden even when
  // its tab is shown.
  const auto visivel = [](TfdProduto* F, QWidget* Pagina) {
    return F->PageCtrl->isTabVisible(F->PageCtrl->indexOf(Pagina));
  };
  // Overrides the values from SetUp before the form opens.
  Parametro("NUMMAXTRIBPROD", 0);
  Parametro("INTEGRADOQXRATIUM", 0);
  Parametro("USADADOSFISCPROD", 1);
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnNovo);
  QPointer<TfdProduto> f = fdProduto;
  ASSERT_TRUE(f);
  for (QWidget* p : {f->tsFiscal, f->tsContabilidade, f->tsCliFor, f->tsSimilares, f->tsFuncionarios, f->tsCodigoBarras,
                     f->tsGradeNumerada})
    EXPECT_FALSE(visivel(f, p)) << p->objectName().toStdString();
  EXPECT_TRUE(visivel(f, f->tsCompl));
  EXPECT_TRUE(f->gbMercosul->isVisibleTo(f->tsOutros));
  EXPECT_TRUE(f->cTRIBUTACAOECF->isVisibleTo(f->tsOutros));
  // Destroys the form without saving, so that the next New builds another one under the parameters
  // and country set below. The QPointer is null until it is assigned again.
  delete f;

  Parametro("NUMMAXTRIBPROD", 2);
  Parametro("INTEGRADOQXRATIUM", 1);
  Parametro("USARELACPRODFORN", 1);
  Parametro("USAPRDSIMILAR", 1);
  Parametro("TIPORESPPRD", 1);
  Parametro("USACODIGOEAN", 1);
  PlenorbQX()->SetPais(QStringLiteral("PTG"));
  Clica(lista->btnNovo);
  f = fdProduto;
  ASSERT_TRUE(f);
  for (QWidget* p :
       {f->tsFiscal, f->tsContabilidade, f->tsCliFor, f->tsSimilares, f->tsFuncionarios, f->tsCodigoBarras})
    EXPECT_TRUE(visivel(f, p)) << p->objectName().toStdString();
  // The fiscal page has tabs of its own: under Portugal the product's taxes stay while the
  // municipal and state tabs go.
  EXPECT_TRUE(f->pcFiscal->isTabVisible(f->pcFiscal->indexOf(f->tsTrbProduto)));
  EXPECT_FALSE(f->pcFiscal->isTabVisible(f->pcFiscal->indexOf(f->tsTrbMunicipio)));
  EXPECT_FALSE(f->pcFiscal->isTabVisible(f->pcFiscal->indexOf(f->tsDadosEstaduais)));
  // The Mercosul group and the ECF search were visible in the first form, so this half shows a
  // real change. isVisibleTo tests them against their page, which need not be the current one.
  for (QWidget* w : {static_cast<QWidget*>(f->gbProcedencia), static_cast<QWidget*>(f->gbMercosul),
                     static_cast<QWidget*>(f->gbDadosFiscais), static_cast<QWidget*>(f->cTRIBUTACAOECF)})
    EXPECT_FALSE(w->isVisibleTo(f->tsOutros)) << w->objectName().toStdString();
  for (QWidget* w : {static_cast<QWidget*>(f->cCODCPG), static_cast<QWidget*>(f->cMARGEMBRUTALUCRO),
                     static_cast<QWidget*>(f->cCODTIPOAPL), static_cast<QWidget*>(f->gbNumSerie)})
    EXPECT_TRUE(w->isVisibleTo(f->tsOutros)) << w->objectName().toStdString();
}

// The tests are parameterized by database and run only through this instantiation.
QX_INSTANTIATE_DB_TEST(PaginasProduto);

}  // namespace
