// The item form's apportionment, tax and fiscal pages, opened from the header form's item
// grid as a user does: selectors typed and "Incluir" clicked, pages shown, origins chosen.
#include "MovimentoMenuFixture.h"
#include "EDTVALUE.h"
#include "LookupTyping.h"
#include "MDdItemMovimento.h"
#include "MDdMovimento.h"
#include "MDuDragDropList.h"
#include "MDmMovimento.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "PLRecordView.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtGui/QAction>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDropEvent>
#include <optional>

namespace {

// Drives the item form the way a user reaches it: purchase view, header form, then a double click
// on the first item. SetUp seeds movement 96 with one item worth 80, and each test adds the type
// settings it needs before it opens the form. Tests then move between pages, type or click, and
// check either the form and the shared dmMovimentoI datasets or, after SalvaTudo, the stored rows.
// Messages are scripted on Base before the action that raises them. Settings written by SQL must
// be in place, and the module caches cleared where needed, before AbreItem.
class PaginasItem : public MovimentoMenu {
protected:
  void SetUp() override
  {
    // The base fixture must run first: the UPDATE statements below change only rows that already
    // exist, so without its type and user rows they would do nothing and raise no error.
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
    // Runs after Movimento has created the row, since an UPDATE on a missing movement would
    // silently match nothing.
    Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001' WHERE IDMOV = 96"));
    // The amounts agree, 2 x 40 = 80, and 80 is the base for the percentages and differences the
    // apportionment test expects. The first digit of CST '100' is the origin that the fiscal page
    // test looks for.
    Exec(
        QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                       "PRECOUNITARIO, VALORBRUTOITEM, CODUND, CODLOC, CST) VALUES (1, 96, 1, 1, 10, 2, 40, 80, 'M2', "
                       "'01.001', '100')"));
    // The rows above were written straight to the database, so the module must drop what it may
    // have read earlier for this type.
    LimpaCachesDoModulo();
  }

  // The item form over the movement's first item, opened by a double click on its row.
  TfdItemMovimento* AbreItem(TfdMDMovimento** Cabecalho = nullptr, TfvMovimento** Visao = nullptr)
  {
    // The out parameters are filled as each form opens, so Visao can be set even when the method
    // returns null at a later step. Callers assert the result before they use any of them.
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    if (Visao)
      *Visao = v;
    // The null test comes first because Locate is called through the view. Locate also leaves the
    // view on movement 96, the row that btnEditar then opens.
    if (!v || !v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 96, {}))
      return nullptr;
    auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
    if (!f)
      return nullptr;
    if (Cabecalho)
      *Cabecalho = f;
    // visualRect gives viewport coordinates, and item views receive their mouse events through the
    // viewport, so the double click has to go there and not to the grid itself.
    const QRect linha = f->grdItens->visualRect(f->grdItens->model()->index(0, 0));
    QTest::mouseDClick(f->grdItens->viewport(), Qt::LeftButton, {}, linha.center());
    QCoreApplication::processEvents();
    // The double click returns nothing, so the form is taken from the global that holds the open
    // item form.
    return fdItemMovimento;
  }

  // Switches the page from code, without a mouse event. Showing the page that is already current
  // changes nothing, so tests that need a page entered again go to another page in between.
  static void Pagina(TfdItemMovimento* F, QWidget* P)
  {
    F->PageCtrl->setCurrentWidget(P);
    QCoreApplication::processEvents();
  }

  void TearDown() override
  {
    // Puts the global function back before the base teardown, so that the replacement does not
    // reach later tests. The optional is empty when ComLivrosFiscais was not called, and then
    // nothing is touched.
    if (FIntegracoes)
      IntegracoesColigada = *FIntegracoes;
    MovimentoMenu::TearDown();
  }

  // The company keeps the fiscal books.
  void ComLivrosFiscais()
  {
    // Call this once per test: a second call would save the replacement as if it were the
    // original, and TearDown would then restore the wrong function.
    FIntegracoes = IntegracoesColigada;
    // Answers the same for any company number; fields other than IntegradoQxTabro keep their
    // defaults.
    IntegracoesColigada = [](int) {
      TIntegracoesColigada i;
      i.IntegradoQxTabro = true;
      return i;
    };
  }
  std::optional<decltype(IntegracoesColigada)> FIntegracoes;

  // A click on a page's tab, as a user reaches it.
  static void Aba(QTabWidget* Abas, QWidget* P)
  {
    // The tab has to be visible, because a hidden tab has no rectangle to click. A caller that
    // depends on a setting to show the page checks AbaVisivel first.
    QTabBar* barra = Abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(Abas->indexOf(P)).center());
    QCoreApplication::processEvents();
  }

  // A widget that is not a page of Abas gives index -1, which isTabVisible reports as false, so a
  // missing page reads as a hidden one.
  static bool AbaVisivel(QTabWidget* Abas, QWidget* P) { return Abas->isTabVisible(Abas->indexOf(P)); }

  QVariant Valor(const QString& Sql) { return ExecSQLValorDB(Db, Sql, {}, QVariant()); }

  // The item confirmed with OK and the movement saved from the header form.
  void SalvaTudo(TfdItemMovimento* Item, TfdMDMovimento* Cabecalho, bool Pergunta = true)
  {
    // The answer is queued before the click because the question comes up while the click is being
    // handled. Pass false where no question is expected; callers then check that Base->Pending()
    // is 0.
    if (Pergunta)
      Base->Answer(mrYes, QStringLiteral("Confirma a alteração ?"));
    QTest::mouseClick(Item->btnOK, Qt::LeftButton);
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions waiting, so the closed item form is destroyed here
    // explicitly, before the header saves. Item must not be used after this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(Cabecalho->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // Lists the apportionment as centre=value pairs in dataset order, joined with a bar, for example
  // "01=100|02=24". The walk moves the shared cursor and leaves it on the last row, which matters
  // to a later "Excluir".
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
  // the selector shows whatever the item's own cost-centre field rule says
  EXPECT_TRUE(item->cCODCCUSTORat->isVisible());
  TypeIntoSearch(item->cCODCCUSTORat, QStringLiteral("01"));
  // Leaving the percentage works out the value from the gross 80: 25 per cent gives 20.
  Digita(item->edPercentualCCu, QStringLiteral("25"));
  EXPECT_DOUBLE_EQ(item->edValorCCu->Value(), 20);
  // The percentage typed next refills the value (10 per cent of 80 is 8), so 100 is typed a second
  // time. Both boxes then hold figures that disagree, and the row must take 100 and not 8.
  Digita(item->edValorCCu, QStringLiteral("100"));
  Digita(item->edPercentualCCu, QStringLiteral("10"));
  Digita(item->edValorCCu, QStringLiteral("100"));
  QTest::mouseClick(item->btnIncluirRatCCu, Qt::LeftButton);
  EXPECT_EQ(Rateios(), QStringLiteral("01=100"));
  // Including a row resets the value box, ready for the next centre.
  EXPECT_EQ(item->edValorCCu->Value(), 0);
  // the totals against the item's value of 80
  EXPECT_EQ(item->lblTotalRateado->text(), QStringLiteral("100,00"));
  // The difference is item value less apportioned total, 80 - 100 = -20, so apportioning more than
  // the item is worth is shown as a negative figure and not refused at this point.
  EXPECT_EQ(item->lblDiferencaRateio->text(), QStringLiteral("-20,00"));
  // the same centre again
  TypeIntoSearch(item->cCODCCUSTORat, QStringLiteral("01"));
  Digita(item->edValorCCu, QStringLiteral("5"));
  Base->Answer(mrOk, QStringLiteral("Centro de custo já existe no rateio!"));
  QTest::mouseClick(item->btnIncluirRatCCu, Qt::LeftButton);
  // Zero pending answers proves that the refusal really appeared; without this check a silent
  // duplicate check would pass unnoticed here.
  EXPECT_EQ(Base->Pending(), 0);
  // nothing typed: nothing added, nothing said
  TypeIntoSearch(item->cCODCCUSTORat, QStringLiteral("02"));
  // Both boxes are emptied, since a figure left in either one could produce a row and hide the
  // case being tested.
  item->edValorCCu->clear();
  item->edPercentualCCu->clear();
  QTest::mouseClick(item->btnIncluirRatCCu, Qt::LeftButton);
  EXPECT_EQ(Rateios(), QStringLiteral("01=100"));
  // With only a percentage typed, the row takes the computed value: 30 per cent of 80 is 24, which
  // brings the total to 124.
  Digita(item->edPercentualCCu, QStringLiteral("30"));
  QTest::mouseClick(item->btnIncluirRatCCu, Qt::LeftButton);
  EXPECT_EQ(Rateios(), QStringLiteral("01=100|02=24"));
  EXPECT_EQ(item->lblTotalRateado->text(), QStringLiteral("124,00"));
  // Deletes the current row, which is 02 because the last Rateios() call walked to the end. That
  // leaves 01 with 100, hence the total and difference below.
  QTest::mouseClick(item->btnExcluirRatCCu, Qt::LeftButton);
  EXPECT_EQ(Rateios().count(u'='), 1);
  EXPECT_EQ(item->lblTotalRateado->text(), QStringLiteral("100,00"));
  EXPECT_EQ(item->lblDiferencaRateio->text(), QStringLiteral("-20,00"));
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
  // Changes the type while the form is open. The column is worked out again when the page is
  // entered, so the test leaves "Tributos" and comes back before looking at it.
  Exec(QStringLiteral("UPDATE TTRBTMV SET CODTRBBASE = 'IPI' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
  Pagina(item, item->tsIdentificacao);
  Pagina(item, item->tsTributos);
  EXPECT_TRUE(base->Visible());

  Pagina(item, item->tsIntegracoes);
  // "Fiscal" is a page of the inner tab control, so it needs its own switch after the outer
  // "Integrações" page is shown.
  item->pcIntegracoes->setCurrentWidget(item->tsFiscal);
  QCoreApplication::processEvents();
  ASSERT_TRUE(item->rgProcedencia->isEnabled());
  // The radio buttons are found by object name, whose last digit matches the origin: "100" starts
  // with 1, so rbProcedencia1 is the one expected to be checked.
  auto* importacao = item->rgProcedencia->findChild<QRadioButton*>(QStringLiteral("rbProcedencia1"));
  ASSERT_TRUE(importacao);
  EXPECT_TRUE(importacao->isChecked());
  TDataSet* itens = dmMovimentoI->TItmMov();
  // The dataset has to be in edit before a field can be set. It stays in edit for the later
  // changes to CST in this test.
  itens->Edit();
  itens->FieldByName(QStringLiteral("CST"))->SetAsString(QStringLiteral("500"));
  Pagina(item, item->tsIdentificacao);
  Pagina(item, item->tsIntegracoes);
  EXPECT_TRUE(importacao->isChecked());
  auto* nacional = item->rgProcedencia->findChild<QRadioButton*>(QStringLiteral("rbProcedencia0"));
  nacional->click();
  EXPECT_TRUE(nacional->isChecked());
  // With no CST at all there is no code to carry an origin, so on the next entry the whole group
  // is disabled.
  itens->FieldByName(QStringLiteral("CST"))->Clear();
  Pagina(item, item->tsIdentificacao);
  Pagina(item, item->tsIntegracoes);
  EXPECT_FALSE(item->rgProcedencia->isEnabled());
}

// "Histórico": message and payment condition typed into their lookups and stored with the
// save; "Mensagens" follows the type; the caret panel appears from the memo's popup command
// and follows the caret after key and mouse releases.
TEST_P(PaginasItem, HistoryPageStoresMessageAndConditionAndShowsTheCaret)
{
  for (const char* sql : {"UPDATE TITMTMV SET EDITAHISTORIT = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
                          "INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAO) VALUES (1, 'M01', 'Entrega agendada')",
                          "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME) VALUES (1, '030', '30 dias')",
                          "INSERT INTO TITMMOVHISTORICO (CODCOLIGADA, IDMOV, NSEQITMMOV, HISTORICOCURTO, "
                          "HISTORICOLONGO) VALUES (1, 96, 1, "
                          "'abc\nde', 'abc\nde')"})
    Exec(QString::fromUtf8(sql));
  TfdMDMovimento* cab = nullptr;
  TfdItemMovimento* item = AbreItem(&cab);
  ASSERT_TRUE(item);
  ASSERT_TRUE(AbaVisivel(item->PageCtrl, item->tsHistorico));
  Aba(item->PageCtrl, item->tsHistorico);
  EXPECT_TRUE(item->btnMensagens->isVisible());
  TypeIntoSearch(item->cCODMEN, QStringLiteral("M01"));
  TypeIntoSearch(item->cCODCPG, QStringLiteral("030"));

  TQXSDBMemo* memo = item->cHISTORICOItem;
  EXPECT_FALSE(item->pnlPosicaoCursor->isVisible());
  // The caret positions checked below depend on this exact text of two lines, so the test stops
  // here if it differs.
  ASSERT_EQ(memo->toPlainText(), QStringLiteral("abc\nde"));
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
  item->actPosicaoCursor->trigger();
  EXPECT_TRUE(item->pnlPosicaoCursor->isVisible());
  EXPECT_EQ(memo->font().family(), QStringLiteral("Courier New"));
  // Line and column count from 1. After Ctrl+End the caret stands behind "de" on the second line,
  // with two characters before it, which gives 2,3.
  EXPECT_EQ(item->lblLinhaCursor->text() + u',' + item->lblColunaCursor->text(), QStringLiteral("2,3"));
  // Up keeps the column, so the caret lands behind "ab" on the first line: 1,3. Home then brings
  // the column back to 1.
  QTest::keyClick(memo, Qt::Key_Up);
  EXPECT_EQ(item->lblLinhaCursor->text() + u',' + item->lblColunaCursor->text(), QStringLiteral("1,3"));
  QTest::keyClick(memo, Qt::Key_Home);
  EXPECT_EQ(item->lblColunaCursor->text(), QStringLiteral("1"));

  SalvaTudo(item, cab);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODMEN FROM TITMMOV WHERE IDMOV = 96")).toString(), QStringLiteral("M01"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODCPG FROM TITMMOV WHERE IDMOV = 96")).toString(), QStringLiteral("030"));
}

// "Outros Valores": each apportioned header value shows by its TIPORATEIO column and shows the
// item's value, the optional values take the type's captions and stay read-only, and a group
// whose fields the type hides is hidden.
TEST_P(PaginasItem, OtherValuesPageFollowsTheType)
{
  for (const char* sql : {
           "UPDATE TTMVEXT SET TIPORATEIOFRETE = 1, TIPORATEIOSEGURO = 2, TIPORATEIODESC = 0, NOMEVALOROPFRM1 = "
           "'Frete Pedra' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
           "UPDATE TITMMOV SET RATEIOFRETE = 12.5, VALOROPFRM1 = 7 WHERE IDMOV = 96",
       })
    Exec(QString::fromUtf8(sql));
  // SetUp has already cleared the caches once, but the type's row has changed since then, so they
  // are cleared again before the form reads it.
  LimpaCachesDoModulo();
  TfdItemMovimento* item = AbreItem();
  ASSERT_TRUE(item);
  ASSERT_TRUE(AbaVisivel(item->PageCtrl, item->tsOutrosValores));
  Aba(item->PageCtrl, item->tsOutrosValores);
  // Visibility follows the values set above: freight 1 and insurance 2 show, while discount 0 does
  // not. The last control, cRATEIODEDOUT, is expected hidden though the test sets nothing for it.
  const struct {
    const char* Controle;
    bool Visivel;
  } casos[] = {{"cRATEIOFRETE", true}, {"cRATEIOSEGURO", true}, {"cRATEIODESC", false}, {"cRATEIODEDOUT", false}};
  for (const auto& c : casos) {
    auto* e = item->findChild<TQXSDBEdit*>(QString::fromLatin1(c.Controle));
    ASSERT_TRUE(e) << c.Controle;
    EXPECT_EQ(e->isVisible(), c.Visivel) << c.Controle;
  }
  // The group stays visible as long as some of its fields show, here freight and insurance.
  EXPECT_TRUE(item->gbRateioValores->isVisible());
  auto* frete = item->findChild<TQXSDBEdit*>(QStringLiteral("cRATEIOFRETE"));
  EXPECT_EQ(frete->text(), QStringLiteral("12,5"));
  auto* opcional = item->findChild<TQXSDBEdit*>(QStringLiteral("cVALOROPFRM1"));
  EXPECT_TRUE(opcional->ReadOnly());
  // The caption is read from the form layout's label for this field, so the check follows the
  // label beside the control. The cast gives null if that label is not a QLabel, hence the
  // assertion.
  auto* rotulo =
      qobject_cast<QLabel*>(static_cast<QFormLayout*>(item->gbOutrosValoresItem->layout())->labelForField(opcional));
  ASSERT_TRUE(rotulo);
  EXPECT_EQ(rotulo->text(), QStringLiteral("Frete Pedra:"));

  // the type's field rules hide the commission fields: their group goes with them
  EXPECT_FALSE(dmMovimentoI->TItmMov()->FieldByName(QStringLiteral("CODVEN1"))->Visible);
  EXPECT_FALSE(item->gbComissao->isVisible());
}

// Page visibility by the type: "Fiscal" (and so "Integrações") by GERAESCRITURACAO with the
// fiscal books, the NF-e service value by its formula, "Anexos" by the attachment switch,
// "Campos Complementares" always; the classification label by the document model.
TEST_P(PaginasItem, PagesShowAsTheTypeAndDocumentSay)
{
  // One step of a sequence: the SQL is applied on top of what earlier cases left in the database,
  // so the order of the cases matters. Servico, Classificacao and Rotulo are checked only when
  // Fiscal is true.
  struct Caso {
    const char* Nome;
    const char* Sql;
    bool Fiscal, Servico, Anexos, Classificacao;
    const char* Rotulo;
  };
  // The third case changes nothing but the document model, from '06' to '21', and relies on the
  // document type and switches stored by the second. Only the label's text should differ between
  // the two.
  const Caso casos[] = {
      {"nothing", "UPDATE TITMTMV SET GERAESCRITURACAO = 0, ZPERMITEANEXO = 0 WHERE CODCOLIGADA = 1", false, false,
       false, false, ""},
      {"fiscal and attachments",
       "UPDATE TITMTMV SET GERAESCRITURACAO = 1, ZPERMITEANEXO = 1 WHERE CODCOLIGADA = 1; UPDATE TTMVEXT SET "
       "CODFRMVALSERVICONFE = 'F01' WHERE CODCOLIGADA = 1; INSERT INTO FTDO (CODCOLIGADA, CODTDO, CODMODDOC) VALUES "
       "(1, 'NFE', '06'); UPDATE TMOV SET CODTDO = 'NFE' WHERE IDMOV = 96",
       true, true, true, true, "Classificação Item de Energia:"},
      {"communication", "UPDATE FTDO SET CODMODDOC = '21' WHERE CODTDO = 'NFE'", true, true, true, true,
       "Classificação Item de Comunicação:"},
  };
  // Called once, outside the loop, so that the saved original is not overwritten on the second
  // case.
  ComLivrosFiscais();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Each case holds its statements in one string, cut at a semicolon followed by a space; no
    // statement may contain that pair inside a literal.
    for (const QString& sql : QString::fromUtf8(c.Sql).split(QStringLiteral("; ")))
      Exec(sql);
    LimpaCachesDoModulo();
    TfdMDMovimento* cab = nullptr;
    TfvMovimento* visao = nullptr;
    TfdItemMovimento* item = AbreItem(&cab, &visao);
    ASSERT_TRUE(item);
    EXPECT_EQ(AbaVisivel(item->pcIntegracoes, item->tsFiscal), c.Fiscal);
    EXPECT_EQ(AbaVisivel(item->PageCtrl, item->tsIntegracoes), c.Fiscal);
    EXPECT_EQ(AbaVisivel(item->PageCtrl, item->tsAnexos), c.Anexos);
    EXPECT_TRUE(AbaVisivel(item->PageCtrl, item->tsCamposCompl));
    if (c.Fiscal) {
      Aba(item->PageCtrl, item->tsIntegracoes);
      EXPECT_EQ(item->findChild<QWidget*>(QStringLiteral("cVALSERVICONFE"))->isVisible(), c.Servico);
      EXPECT_EQ(item->cIDCLASSIFENERGIACOMUNIC->isVisible(), c.Classificacao);
      EXPECT_EQ(item->lblClassifEnergia->text(), QString::fromUtf8(c.Rotulo));
    }
    // Closed from the inside out: the item form goes first and its deletion is carried out before
    // the header and the view close. The next case then opens all three afresh and reads the
    // changed type.
    item->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    cab->close();
    visao->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// "Fiscal": the fields typed on the page are stored in TITMMOV with the movement's save.
TEST_P(PaginasItem, FiscalPageStoresItsItemFields)
{
  ComLivrosFiscais();
  Exec(QStringLiteral("UPDATE TITMTMV SET GERAESCRITURACAO = 1 WHERE CODCOLIGADA = 1"));
  Exec(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, CODMODDOC) VALUES (1, 'NFE', '55')"));
  Exec(QStringLiteral("UPDATE TMOV SET CODTDO = 'NFE' WHERE IDMOV = 96"));
  LimpaCachesDoModulo();
  TfdMDMovimento* cab = nullptr;
  TfdItemMovimento* item = AbreItem(&cab);
  ASSERT_TRUE(item);
  Aba(item->PageCtrl, item->tsIntegracoes);
  ASSERT_TRUE(item->tsFiscal->isVisible());
  Digita(item->findChild<TQXSDBEdit*>(QStringLiteral("cTRIBUTACAOECF")), QStringLiteral("T18"));
  // Typed with a decimal comma as the form expects; the stored number is compared as 4.25.
  Digita(item->findChild<TQXSDBEdit*>(QStringLiteral("cVALORESCRITURACAO")), QStringLiteral("4,25"));
  SalvaTudo(item, cab, false);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT TRIBUTACAOECF FROM TITMMOV WHERE IDMOV = 96")).toString(),
            QStringLiteral("T18"));
  EXPECT_NEAR(Valor(QStringLiteral("SELECT VALORESCRITURACAO FROM TITMMOV WHERE IDMOV = 96")).toDouble(), 4.25, 1e-9);
}

// "Anexos" reads the item's attachments again each time it is entered.
TEST_P(PaginasItem, AttachmentsPageReopensItsQuery)
{
  Exec(QStringLiteral("UPDATE TITMTMV SET ZPERMITEANEXO = 1 WHERE CODCOLIGADA = 1"));
  LimpaCachesDoModulo();
  TfdItemMovimento* item = AbreItem();
  ASSERT_TRUE(item);
  Aba(item->PageCtrl, item->tsAnexos);
  // The same dataset pointer is kept through the page changes, so the later count shows that this
  // dataset was read again.
  TDataSet* anexos = item->dsItmAnexo->DataSet();
  ASSERT_TRUE(anexos && anexos->Active());
  EXPECT_EQ(anexos->RecordCount(), 0);
  // The row is added behind the form's back. It reaches the grid only if entering the page runs
  // the query again, which is why the test goes to another page and returns.
  Exec(
      QStringLiteral("INSERT INTO ZANEXOS (CODCOLIGADA, IDMOV, ID, USUARIO, DESCRICAO, NSEQITMMOV) VALUES (1, 96, 5, "
                     "'mestre', 'Foto da chapa', 1)"));
  Aba(item->PageCtrl, item->tsIdentificacao);
  Aba(item->PageCtrl, item->tsAnexos);
  ASSERT_EQ(anexos->RecordCount(), 1);
  EXPECT_EQ(anexos->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Foto da chapa"));
  QStringList titulos;
  for (int i = 0; i < item->grdAnexos->ColumnCount(); ++i)
    titulos << item->grdAnexos->Columns(i)->Title.Caption;
  EXPECT_EQ(titulos.join(u'|'), QStringLiteral("Identificador do Anexo|Data/Hora|Usuário|Descrição"));
}

// "Mensagens" lists the company's messages; one dropped on the item's history and a word
// typed after it are stored with the movement's save.
TEST_P(PaginasItem, MessageDroppedAndTextTypedIntoTheItemHistoryAreStored)
{
  for (const char* sql : {"UPDATE TITMTMV SET EDITAHISTORIT = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
                          "INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAO, DESCRICAOMEMO) VALUES (1, '01', "
                          "'Frete', 'Frete por conta do destinatário.'), (1, '02', 'Garantia', 'Garantia.')"})
    Exec(QString::fromUtf8(sql));
  TfdMDMovimento* cab = nullptr;
  TfdItemMovimento* item = AbreItem(&cab);
  ASSERT_TRUE(item);
  Aba(item->PageCtrl, item->tsHistorico);
  QTest::mouseClick(item->btnMensagens, Qt::LeftButton);
  // A guarded pointer, because the list is closed and its deletion carried out further down; it
  // turns null by itself when the window is destroyed.
  QPointer<TfuDragDropList> lista = item->findChild<TfuDragDropList*>();
  ASSERT_TRUE(lista);
  EXPECT_EQ(lista->windowTitle(), QStringLiteral("Mensagens"));
  ASSERT_EQ(lista->lbLista->RecordCount(), 2);
  // Half a row's height down falls in the first row, message 01, whose text is the one expected
  // after the drop.
  QTest::mouseClick(lista->lbLista, Qt::LeftButton, {}, QPoint(10, lista->lbLista->RowHeight() / 2));
  // The test owns the drag data. Both events below hold a plain pointer to it, so it has to
  // outlive them.
  std::unique_ptr<QMimeData> dados(lista->DadosArrasto());
  QPlainTextEdit* memo = item->cHISTORICOItem;
  const QPointF ponto = memo->viewport()->rect().center();
  // The drag is played by sending the events directly to the memo's viewport. The enter event goes
  // before the drop, in the order Qt delivers them in a real drag.
  QDragEnterEvent entra(ponto.toPoint(), Qt::CopyAction, dados.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(memo->viewport(), &entra);
  QDropEvent solta(ponto, Qt::CopyAction, dados.get(), Qt::LeftButton, {});
  QCoreApplication::sendEvent(memo->viewport(), &solta);
  // The drop inserts the long text from DESCRICAOMEMO, not the short DESCRICAO, which is just
  // "Frete".
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("Frete por conta do destinatário."));
  lista->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // the user clicks back into the item's window and types at the end of the text
  item->activateWindow();
  // Keyboard focus takes effect only in the active window, and the list had been in front, so the
  // test waits for activation before it sets the focus and types.
  ASSERT_TRUE(QTest::qWaitForWindowActive(item));
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(memo, QStringLiteral(" Ok"));
  SalvaTudo(item, cab);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT HISTORICOCURTO FROM TITMMOVHISTORICO WHERE IDMOV = 96 AND NSEQITMMOV = 1"))
                .toString(),
            QStringLiteral("Frete por conta do destinatário. Ok"));
}

// The fiscal record follows the item shown: the fields typed on "Fiscal" and "Importação"
// for two items each go into that item's row of TITMMOVFISCAL with the movement's save.
TEST_P(PaginasItem, FiscalRecordOfEachItemIsStored)
{
  ComLivrosFiscais();
  // Nature 3.101 goes with the "Importação" page asserted below, and the second item gives the
  // form another record to move to. Both need to be stored before the form opens.
  for (const char* sql : {
           "UPDATE TITMTMV SET GERAESCRITURACAO = 1 WHERE CODCOLIGADA = 1",
           "INSERT INTO FTDO (CODCOLIGADA, CODTDO, CODMODDOC) VALUES (1, 'NFE', '55')",
           "UPDATE TMOV SET CODTDO = 'NFE' WHERE IDMOV = 96",
           "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, ORIGEMDESTINO) VALUES "
           "(1, 31, '3.101', 1, 'E', 'E')",
           "UPDATE TMOV SET IDNAT = 31 WHERE IDMOV = 96",
           "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
           "VALORBRUTOITEM, CODUND, CODLOC) VALUES (1, 96, 2, 2, 10, 1, 40, 40, 'M2', '01.001')",
       })
    Exec(QString::fromUtf8(sql));
  LimpaCachesDoModulo();
  TfdMDMovimento* cab = nullptr;
  TfdItemMovimento* item = AbreItem(&cab);
  ASSERT_TRUE(item);
  ASSERT_TRUE(AbaVisivel(item->PageCtrl, item->tsImportacao));
  const auto campo = [item](const char* Nome) { return item->findChild<TQXSDBEdit*>(QLatin1String(Nome)); };
  const struct {
    const char* Natureza;
    const char* Adicao;
  } itens[] = {{"101", "3"}, {"202", "7"}};
  for (const auto& i : itens) {
    SCOPED_TRACE(i.Natureza);
    Aba(item->PageCtrl, item->tsIntegracoes);
    // For the second item this shows that the first one's 101 is no longer displayed, so the page
    // has moved to the new item's own fiscal record. The import field is checked the same way.
    EXPECT_TRUE(campo("cFiscalNATREC")->text().isEmpty());
    Digita(campo("cFiscalNATREC"), QString::fromLatin1(i.Natureza));
    Aba(item->PageCtrl, item->tsImportacao);
    EXPECT_TRUE(campo("cFiscalNROADICAO")->text().isEmpty());
    Digita(campo("cFiscalNROADICAO"), QString::fromLatin1(i.Adicao));
    // Posts the current item before moving on. Both items are thus already posted when the form is
    // confirmed, and SalvaTudo is told to expect no question.
    QTest::mouseClick(item->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Compares addresses, not text: i refers to an array element, so this holds for the first
    // element and moves to the next item just once.
    if (i.Natureza == itens[0].Natureza) {
      QTest::mouseClick(item->btnNext, Qt::LeftButton);
      QCoreApplication::processEvents();
      ASSERT_EQ(dmMovimentoI->TItmMov()->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(), 2);
    }
  }
  SalvaTudo(item, cab, false);
  EXPECT_EQ(Base->Pending(), 0);
  QStringList linhas;
  // Reads both rows in item order, so values swapped between the items, or written twice to one of
  // them, would change the joined text.
  for (const QVariantList& l :
       qxtest::SelectAll(*Db, QStringLiteral("SELECT NSEQITMMOV, NATREC, NROADICAO FROM TITMMOVFISCAL WHERE IDMOV = 96 "
                                             "ORDER BY NSEQITMMOV")))
    linhas << QStringLiteral("%1:%2:%3").arg(l.value(0).toInt()).arg(l.value(1).toString()).arg(l.value(2).toInt());
  EXPECT_EQ(linhas.join(u'|'), QStringLiteral("1:101:3|2:202:7"));
}

// The pages stand in their tab order and each sets the help context of its topic.
TEST_P(PaginasItem, PagesInTheirOrderWithTheirHelp)
{
  ComLivrosFiscais();
  for (const char* sql : {
           "UPDATE TITMTMV SET GERAESCRITURACAO = 1, ZPERMITEANEXO = 1, EDICAOTB1FATIT = 1 WHERE CODCOLIGADA = 1",
           "UPDATE TTMVEXT SET TIPORATEIOFRETE = 1 WHERE CODCOLIGADA = 1",
           "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, ORIGEMDESTINO) VALUES "
           "(1, 71, '7.101', 1, 'S', 'E')",
           "UPDATE TMOV SET IDNAT = 71 WHERE IDMOV = 96",
       })
    Exec(QString::fromUtf8(sql));
  LimpaCachesDoModulo();
  TfdItemMovimento* item = AbreItem();
  ASSERT_TRUE(item);
  // Lists the pages expected to be visible, in tab order, with their help contexts. With nature
  // 7.101 "Exportação" is among them and "Importação" is not. Several pages share context 5044.
  const std::pair<const char*, int> paginas[] = {{"Identificação", 5044}, {"Campos Complementares", 5228},
                                                 {"Histórico", 5044},     {"Tabelas", 5046},
                                                 {"Tributos", 5047},      {"Rateios", 5049},
                                                 {"Integrações", 5058},   {"Outros Valores", 5050},
                                                 {"Exportação", 5088},    {"Anexos", 5044}};
  QStringList esperadas, vistas;
  for (const auto& p : paginas)
    esperadas << QString::fromUtf8(p.first);
  // Hidden pages still occupy an index in the tab control, so they are skipped before the titles
  // are compared.
  for (int i = 0; i < item->PageCtrl->count(); ++i)
    if (item->PageCtrl->isTabVisible(i))
      vistas << item->PageCtrl->tabText(i);
  EXPECT_EQ(vistas, esperadas);
  for (const auto& [titulo, contexto] : paginas) {
    for (int i = 0; i < item->PageCtrl->count(); ++i)
      if (item->PageCtrl->tabText(i) == QString::fromUtf8(titulo))
        Aba(item->PageCtrl, item->PageCtrl->widget(i));
    EXPECT_EQ(item->HelpContext, contexto) << titulo;
  }
}

// "Tabelas": the classification table's name from the parameters, its code typed into the
// lookup (its description shown beside it) and stored; a code of no row is refused.
TEST_P(PaginasItem, TablesPageTakesItsNamesAndStoresTheCodes)
{
  // The second statement adds a parameter row for company 1 only if there is none, so the UPDATE
  // after it has a row to change and an existing row keeps its other settings.
  for (const char* sql : {
           "UPDATE TITMTMV SET EDICAOTB1FATIT = 1 WHERE CODCOLIGADA = 1",
           "INSERT INTO ZPAR (CODCOLIGADA) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1)",
           "UPDATE ZPAR SET NOMETABESTOQUE1 = 'Acabamento', USATABESTOQUE1 = 2, CAMPODESCPRD = 'N' WHERE CODCOLIGADA = "
           "1",
           "INSERT INTO TTB1 (CODCOLIGADA, CODTB1FAT, DESCRICAO) VALUES (1, 'POL', 'Polido')",
       })
    Exec(QString::fromUtf8(sql));
  // The table names come from the general parameters, which are cleared separately from the
  // module's caches; both changed here.
  LimpaParametrosGerais();
  LimpaCachesDoModulo();
  TfdMDMovimento* cab = nullptr;
  TfdItemMovimento* item = AbreItem(&cab);
  ASSERT_TRUE(item);
  ASSERT_TRUE(AbaVisivel(item->PageCtrl, item->tsTabelas));
  Aba(item->PageCtrl, item->tsTabelas);
  auto* codigo = item->findChild<TQXSLookupSearchKey*>(QStringLiteral("cCODTB1FAT"));
  auto* descricao = item->findChild<TQXSLookupSearchKey*>(QStringLiteral("cDESCCODTB1FAT"));
  ASSERT_TRUE(codigo && descricao);
  EXPECT_TRUE(codigo->isVisible());
  EXPECT_EQ(item->findChild<QLabel*>(QStringLiteral("lblCODTB1FAT"))->text(), QStringLiteral("Acabamento:"));
  // the tables the type does not edit stay hidden
  EXPECT_FALSE(item->findChild<QWidget*>(QStringLiteral("cCODTB2FAT"))->isVisible());
  Base->Answer(mrOk, QStringLiteral("Registro nao existente"));
  TypeIntoSearch(codigo, QStringLiteral("XYZ"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  // The refused code must not reach the item: the field is still null although XYZ was typed in
  // the lookup.
  EXPECT_TRUE(dmMovimentoI->TItmMov()->FieldByName(QStringLiteral("CODTB1FAT"))->IsNull());
  TypeIntoSearch(codigo, QStringLiteral("POL"));
  QCoreApplication::processEvents();
  // The description lookup follows the code, so a valid code typed in one fills the text of the
  // other.
  EXPECT_EQ(descricao->Edit()->text(), QStringLiteral("Polido"));
  SalvaTudo(item, cab);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODTB1FAT FROM TITMMOV WHERE IDMOV = 96")).toString(), QStringLiteral("POL"));
}

}  // namespace

// Supplies the database parameter for the TEST_P cases above; without an instantiation GoogleTest
// has no parameter to run them with.
QX_INSTANTIATE_DB_TEST(PaginasItem);
