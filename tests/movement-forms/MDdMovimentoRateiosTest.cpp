// The header form's "Rateios" page, the withholding fields of "Tributos" and the typed net
// value: apportionments typed and taken from the party's defaults, stored by Salvar; the INSS
// field by the autonomous-worker occurrence; a net value typed as text is 0.
#include "MovimentoMenuFixture.h"
#include "EDTVALUE.h"
#include "LookupTyping.h"
#include "MDMovimentoServ.h"
#include "MDdMovimento.h"
#include "MDdMovimentoRateios.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include "RowsText.h"
#include "db/TField.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

// The code and percentage of each apportionment line, in order.
QString Linhas(TDataSet* D)
{
  QStringList r;
  for (D->First(); !D->Eof(); D->Next())
    r << D->FieldByName(QStringLiteral("CODCCUSTO"))->AsString() + u',' +
             QString::number(D->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat());
  return r.join(u';');
}

class RateiosMovimento : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(
        QStringLiteral("UPDATE TITMTMV SET USARRATCCU = 1, USARRATDEP = 1 WHERE CODCOLIGADA = 1 AND CODTMV = "
                       "'2.2.01'"));
    Exec(QStringLiteral("UPDATE TTMVEXT SET TIPORATEIO = 'P' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
                       "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)"));
    for (const auto& [codigo, nome] : {std::pair{"01.01", "Extração"}, std::pair{"01.02", "Serraria"}})
      ExecV(QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, :1, :2, :3)"),
            {QString::fromLatin1(codigo), QString::fromUtf8(nome), QString::fromLatin1(codigo)});
    Exec(
        QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 1, 'D1', "
                       "'Vendas')"));
    Exec(
        QStringLiteral("INSERT INTO FCFORATCCU (CODCOLIGADA, IDCFORATCCU, CODCFO, CODCOLCFO, CODCCUSTO, PERCENTUAL) "
                       "VALUES (1, 1, 'C001', 1, '01.01', 60), (1, 2, 'C001', 1, '01.02', 40)"));
    Exec(
        QStringLiteral("INSERT INTO FCFORATDEP (CODCOLIGADA, IDCFORATDEP, CODCFO, CODCOLCFO, CODFILIAL, "
                       "CODDEPARTAMENTO, PERCENTUAL) VALUES (1, 1, 'C001', 1, 1, 'D1', 100)"));
    for (int id : {10, 11}) {
      Movimento(id, "2.2.01", 1, id == 10 ? "000010" : "000011", 100);
      NoPatio(id);
    }
    Exec(QStringLiteral("UPDATE TMOV SET CODCFO = NULL, CODCOLCFO = NULL WHERE IDMOV = 11"));
    LimpaCachesDoModulo();
  }

  TfdMDMovimento* Edita(int IdMov)
  {
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    if (!FVisao || !FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(FVisao, "btnEditar");
  }

  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    if (FVisao)
      FVisao->Close();
    FVisao = nullptr;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static void Pagina(TfdMDMovimento* F, QWidget* P)
  {
    F->PageCtrl->setCurrentWidget(P->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
  }

  TfvMovimento* FVisao = nullptr;
};

TEST_P(RateiosMovimento, TypedAndDefaultApportionmentsAreStoredBySave)
{
  // a type that does not apportion shows no page, and its sub-pages are not made
  Exec(QStringLiteral("UPDATE TITMTMV SET USARRATCCU = 0, USARRATDEP = 0 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  TfdMDMovimento* f = Edita(11);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->Rateios->tsRateios->parentWidget()->parentWidget())));
  EXPECT_FALSE(f->Rateios->grdRatCCu);
  Fecha(f);
  Exec(QStringLiteral("UPDATE TITMTMV SET USARRATCCU = 1, USARRATDEP = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();

  // without a party the default is refused
  f = Edita(11);
  ASSERT_TRUE(f);
  TMovRateios* r = f->Rateios;
  Pagina(f, r->tsRateios);
  Base->Answer(mrOk, QStringLiteral("Antes de aplicar o rateio, preencha o Cliente/Fornecedor do movimento"));
  r->btnDefaultRatCCu->click();
  EXPECT_EQ(Base->Pending(), 0);
  Fecha(f);

  f = Edita(10);
  ASSERT_TRUE(f);
  r = f->Rateios;
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(r->tsRateios->parentWidget()->parentWidget())));
  Pagina(f, r->tsRateios);
  // made with the type's first adjustment, shown with the page
  EXPECT_TRUE(r->pcRateios->isVisible() && r->grdRatCCu->isVisible());
  TDataSet* ccu = f->Rateios->grdRatCCu->DataSource()->DataSet();
  // nothing typed adds nothing
  r->btnIncluirRatCCu->click();
  EXPECT_EQ(ccu->RecordCount(), 0);

  // the party's default, then refused a second time
  r->btnDefaultRatCCu->click();
  EXPECT_EQ(Linhas(ccu), QStringLiteral("01.01,60;01.02,40"));
  EXPECT_EQ(r->lblDiferencaRatCCu->text(), QStringLiteral("Diferença: 0,00 %"));
  Base->Answer(mrOk, QStringLiteral("Já existe rateio informado para este movimento"));
  r->btnDefaultRatCCu->click();
  EXPECT_EQ(Base->Pending(), 0);

  // both lines deleted, one typed with its percentage
  while (!ccu->IsEmpty())
    r->btnExcluirRatCCu->click();
  TypeIntoSearch(r->cCODCCUSTORat, QStringLiteral("01.02"));
  Digita(r->edPercentualCCu, QStringLiteral("25"));
  r->btnIncluirRatCCu->click();
  EXPECT_EQ(Linhas(ccu), QStringLiteral("01.02,25"));
  EXPECT_EQ(r->lblTotalRatCCu->text(), QStringLiteral("Total Rateado: 25,00 %"));
  EXPECT_EQ(r->lblDiferencaRatCCu->text(), QStringLiteral("Diferença: 75,00 %"));
  EXPECT_EQ(r->edPercentualCCu->Value(), 0);

  // departments from the party's default
  r->pcRateios->setCurrentWidget(r->tsRatDepto);
  EXPECT_TRUE(r->edHistoricoDep->isHidden());
  r->btnDefaultRatDep->click();

  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(qxtest::RowsText(Db, QStringLiteral("SELECT CODCCUSTO, PERCENTUAL FROM TMOVRATCCU WHERE IDMOV = 10")),
            QStringLiteral("01.02,25"));
  EXPECT_EQ(qxtest::RowsText(Db, QStringLiteral("SELECT CODFILIAL, CODDEPARTAMENTO, PERCENTUAL FROM TMOVRATDEP WHERE "
                                                "IDMOV = 10")),
            QStringLiteral("1,D1,100"));
  EXPECT_EQ(Base->Pending(), 0);
}

// Under the type's reduced-code mask the apportionment's cost centre is searched by its
// reduced code and taken at the last level only.
TEST_P(RateiosMovimento, CostCentreByTheTypesReducedCodeAtTheLastLevel)
{
  Exec(QStringLiteral(
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Geral', '01')"));
  Exec(QStringLiteral("UPDATE GCCUSTO SET CODREDUZIDO = '77.02' WHERE CODCCUSTO = '01.02'"));
  Exec(QStringLiteral("UPDATE TITMTMV SET USAMASCCCUSTOREDUZIDO = '##.##' WHERE CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  TfdMDMovimento* f = Edita(10);
  ASSERT_TRUE(f);
  TMovRateios* r = f->Rateios;
  Pagina(f, r->tsRateios);
  TDataSet* ccu = r->grdRatCCu->DataSource()->DataSet();
  // the reduced code of the last level takes its cost centre
  TypeIntoSearch(r->cCODCCUSTORat, QStringLiteral("7702"));
  Digita(r->edPercentualCCu, QStringLiteral("25"));
  r->btnIncluirRatCCu->click();
  EXPECT_EQ(Linhas(ccu), QStringLiteral("01.02,25"));
  // a first level is refused and not kept: nothing more is included
  TypeIntoSearch(r->cCODCCUSTORat, QStringLiteral("01"));
  EXPECT_TRUE(r->cCODCCUSTORat->DataSource()->DataSet()->FieldByName(QStringLiteral("CODCCUSTO"))->IsNull());
  Digita(r->edPercentualCCu, QStringLiteral("30"));
  r->btnIncluirRatCCu->click();
  EXPECT_EQ(Linhas(ccu), QStringLiteral("01.02,25"));
  Base->Answer(mrYes, SConfirmRollback);
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

TEST_P(RateiosMovimento, WithholdingOccurrenceAndTypedNetValue)
{
  Exec(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, EDEVOLUCAO) VALUES (1, 'RPA', 'Recibo', 9)"));
  Exec(QStringLiteral("UPDATE TTMV SET CODTDOLANDUP = 'RPA' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  Exec(
      QStringLiteral("UPDATE TITMTMV SET CONSISTEVALORLIQUIDO = 1, USATRBIT = 1 WHERE CODCOLIGADA = 1 AND CODTMV = "
                     "'2.2.01'"));
  // an item tax, and a movement tax on another's base
  Exec(
      QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, "
                     "'2.2.01', 'I', 1, 'ICMS')"));
  Exec(
      QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, "
                     "CODTRBBASE) VALUES (1, '2.2.01', 'M', 1, 'INSS', 'IRRF')"));
  LimpaCachesDoModulo();
  TfdMDMovimento* f = Edita(10);
  ASSERT_TRUE(f);
  TMovRetencoes* t = f->Retencoes;
  ASSERT_FALSE(t->pnlRetencoes->isHidden());
  EXPECT_TRUE(t->gbINSS->isEnabled());
  EXPECT_FALSE(t->gbIRRF->isEnabled());
  f->PageCtrl->setCurrentWidget(f->tsTributos->parentWidget()->parentWidget());
  QCoreApplication::processEvents();
  QStringList colunas;
  for (int i = 0; i < f->grdTributos->ColumnCount(); ++i)
    if (f->grdTributos->Columns(i)->Visible())
      colunas << f->grdTributos->Columns(i)->FieldName;
  EXPECT_TRUE(colunas.contains(QStringLiteral("CODTRBBASE")));
  EXPECT_FALSE(colunas.contains(QStringLiteral("NOMERECOLHIMENTO")));
  EXPECT_FALSE(t->btnResumoTributosItens->isHidden());
  Base->Answer(mrOk);
  t->btnResumoTributosItens->click();
  // occurrence: whether the INSS paid elsewhere may be typed
  const struct {
    const char* Ocorrencia;
    bool Habilitado;
  } casos[] = {{"5", true}, {"8", true}, {"4", false}, {"9", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Ocorrencia);
    Digita(t->cOCAUTONOMO, QString::fromLatin1(c.Ocorrencia));
    EXPECT_EQ(t->cINSSEMOUTRAEMPRESA->isEnabled(), c.Habilitado);
    if (c.Habilitado)
      Digita(t->cINSSEMOUTRAEMPRESA, QStringLiteral("12"));
    else
      EXPECT_TRUE(dmMovimentoI->TMov()->FieldByName(QStringLiteral("INSSEMOUTRAEMPRESA"))->IsNull());
  }

  // the net value shown, then typed as a number and as text
  f->PageCtrl->setCurrentIndex(0);
  QCoreApplication::processEvents();
  ASSERT_FALSE(t->edValorLiquidoInformado->isHidden());
  EXPECT_EQ(t->edValorLiquidoInformado->text(), QStringLiteral("100,00"));
  const struct {
    const char* Texto;
    double Valor;
  } valores[] = {{"150,50", 150.5}, {"abc", 0}};
  for (const auto& v : valores) {
    SCOPED_TRACE(v.Texto);
    Digita(t->edValorLiquidoInformado, QString::fromLatin1(v.Texto));
    EXPECT_DOUBLE_EQ(dmMovimentoI->Serv()->ValorLiquidoInformado().ToDouble(), v.Valor);
  }
  EXPECT_EQ(Base->Pending(), 0);
}

// The withholding fields are made when "Tributos" is first shown: until then the groups are
// enabled by the document type's class and the search bar offers their header fields; once
// made, each field is enabled by its group and the INSS paid elsewhere by the occurrence
// stored, the search bar the same. In the read-only display they are read-only.
TEST_P(RateiosMovimento, WithholdingFieldsMadeWhenTributesFirstShown)
{
  Exec(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, EDEVOLUCAO) VALUES (1, 'RPA', 'Recibo', 9)"));
  Exec(QStringLiteral("UPDATE TTMV SET CODTDOLANDUP = 'RPA' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  const struct {
    int Classe;
    const char* Ocorrencia;
    bool Irrf, Inss, OutraEmpresa;
  } casos[] = {{9, "6", false, true, true}, {10, "4", true, true, false}, {5, "6", true, false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Classe);
    ExecV(QStringLiteral("UPDATE FTDO SET EDEVOLUCAO = :1 WHERE CODCOLIGADA = 1 AND CODTDO = 'RPA'"), {c.Classe});
    ExecV(QStringLiteral("UPDATE TMOV SET OCAUTONOMO = :1 WHERE CODCOLIGADA = 1 AND IDMOV = 10"),
          {QString::fromLatin1(c.Ocorrencia)});
    TfdMDMovimento* f = Edita(10);
    ASSERT_TRUE(f);
    QCoreApplication::processEvents();
    TMovRetencoes* t = f->Retencoes;
    ASSERT_FALSE(t->Criada());
    EXPECT_EQ(t->gbIRRF->isEnabled(), c.Irrf);
    EXPECT_EQ(t->gbINSS->isEnabled(), c.Inss);
    const QStringList antes = ItensDaBusca(f);
    for (const char* campo : {"OCAUTONOMO", "CODIGOIRRF"}) {
      TField* fd = dmMovimentoI->TMov()->FieldByName(QString::fromLatin1(campo));
      EXPECT_GE(f->eProcurarPor->findData(fd->FieldNo() > 0 ? fd->FieldNo() : fd->Index() + 1), 0) << campo;
    }
    f->PageCtrl->setCurrentWidget(f->tsTributos->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
    ASSERT_TRUE(t->Criada());
    EXPECT_EQ(ItensDaBusca(f), antes);
    EXPECT_TRUE(t->cOCAUTONOMO->isVisible());
    EXPECT_EQ(t->cCODIGOIRRF->isEnabled(), c.Irrf);
    EXPECT_EQ(t->cDEDUCAOIRRF->isEnabled(), c.Irrf);
    EXPECT_EQ(t->cOCAUTONOMO->isEnabled(), c.Inss);
    EXPECT_EQ(t->cPERCENTBASEINSS->isEnabled(), c.Inss);
    EXPECT_EQ(t->cINSSEMOUTRAEMPRESA->isEnabled(), c.OutraEmpresa);
    EXPECT_EQ(t->cOCAUTONOMO->text(), QString::fromLatin1(c.Ocorrencia));
    if (c.Inss) {
      // the occurrence typed decides again
      Digita(t->cOCAUTONOMO, c.OutraEmpresa ? QStringLiteral("4") : QStringLiteral("7"));
      EXPECT_EQ(t->cINSSEMOUTRAEMPRESA->isEnabled(), !c.OutraEmpresa);
      Base->Answer(mrYes, SConfirmRollback);
    }
    Fecha(f);
  }
  EXPECT_EQ(Base->Pending(), 0);

  // read-only: made at the show, disabled with the rest of the form
  NaExibicao(10, [](TfdMDMovimento* F) {
    TMovRetencoes* t = F->Retencoes;
    EXPECT_FALSE(t->Criada());
    F->PageCtrl->setCurrentWidget(F->tsTributos->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
    ASSERT_TRUE(t->Criada());
    EXPECT_TRUE(t->cCODIGOIRRF->isVisible());
    for (QWidget* w : {static_cast<QWidget*>(t->cCODIGOIRRF), static_cast<QWidget*>(t->cDEDUCAOIRRF)})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  });
}

}  // namespace

QX_INSTANTIATE_DB_TEST(RateiosMovimento);
