// The product edit form as a user drives it from the list: a new product typed and saved
// or undone, the save checks, and the code's exit check with the next free code.
#include "ProdutoJanelasFixture.h"
#include "QXSAutoInc.h"
#include "QXSViewTools.h"
#include "db/TClientDataSet.h"
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

namespace {

class FormProduto : public ProdutoJanelas {
protected:
  // New in the list, with every product of the company listed.
  TfdProduto* Novo()
  {
    QPointer<TfvProduto> lista = AbreLista();
    if (!lista)
      return nullptr;
    Clica(lista->btnNovo);
    return fdProduto;
  }
  int Conta(const QString& Sql) { return Valor(Sql).toInt(); }
  // Rows of the product's tables.
  int LinhasDoProduto()
  {
    return Conta(QStringLiteral("SELECT COUNT(*) FROM TPRD")) +
           Conta(QStringLiteral("SELECT COUNT(*) FROM TPRDHISTORICO")) +
           Conta(QStringLiteral("SELECT COUNT(*) FROM TPRDCOMPL"));
  }
};

// A new product typed under the product mask and saved: its row with a fresh identifier,
// the kind chosen, the manufacturer's number taken from the code, its history and
// complementary rows; Desfazer on a new product leaves no row in any table.
TEST_P(FormProduto, ANewProductIsTypedAndSavedOrUndone)
{
  Parametro("MASCCODPROD", QStringLiteral("##.###"));
  Parametro("MASCHIERARQPROD", 1);
  Parametro("USAPRECOPROD1", 1);
  Parametro("NOMEDOPRECOPROD1", QStringLiteral("Preço de Tabela"));
  QPointer<TfdProduto> f = Novo();
  ASSERT_TRUE(f);
  // a new product has neither code nor name: the window keeps the registry's name
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Produtos/Serviços"));
  EXPECT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsPrecos)));
  EXPECT_EQ(f->lPreco[0]->text(), QStringLiteral("Preço de Tabela:"));
  EXPECT_FALSE(f->lPreco[1]->isVisibleTo(f->tsPrecos));
  const int id = f->GetDataSet()->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
  f->cCODIGOPRD->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(f->cCODIGOPRD, QStringLiteral("0x1a001"));
  EXPECT_EQ(f->cCODIGOPRD->text(), QStringLiteral("01.001"));
  Digita(f->cNOMEFANTASIA, QStringLiteral("Chapa Branco Siena"));
  f->cTIPO->Button(1)->click();
  f->PageCtrl->setCurrentWidget(f->tsPrecos);
  Digita(f->cPRECO[0], QStringLiteral("125,5"));
  Base->Answer(mrOk, QStringLiteral("Confirma salvar o registro ?"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, NUMNOFABRIC FROM TPRD")),
            QStringLiteral("1,%1,01.001,Chapa Branco Siena,S,01.001").arg(id));
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT PRECO1 FROM TPRD")).toDouble(), 125.5);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD FROM TPRDHISTORICO")), QString::number(id));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD FROM TPRDCOMPL")), QString::number(id));
  EXPECT_EQ(f->GetDataSet()->State(), dsBrowse);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("01.001 - Chapa Branco Siena"));

  // another one typed and undone
  Clica(f->btnNovo);
  const int outro = f->GetDataSet()->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
  EXPECT_GT(outro, id);
  Digita(f->cCODIGOPRD, QStringLiteral("01002"));
  Digita(f->cNOMEFANTASIA, QStringLiteral("Desistido"));
  Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
  Clica(f->btnDesfazer);
  EXPECT_EQ(LinhasDoProduto(), 3);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TPRD WHERE IDPRD = %1").arg(outro)), 0);
}

// The save checks, each with its message and nothing written.
TEST_P(FormProduto, TheSaveChecksStopWithTheirMessage)
{
  Parametro("MASCCODPROD", QStringLiteral("##.###"));
  Parametro("CADCODAUXPROD", 1);
  Parametro("CODIGOAUXUNICOPRD", 1);
  Produto(101, "01.001", "Existente");
  Exec(QStringLiteral("UPDATE TPRD SET CODIGOAUXILIAR = 'AUX-1'"));
  const struct {
    const char* Codigo;
    const char* Nome;
    const char* Auxiliar;
    const char* Mensagem;
  } casos[] = {
      {"", "Sem codigo", "", "O código do produto deve ser preenchido."},
      {"01002", "", "", "O nome fantasia deve ser preenchido."},
      {"01002", "Repetido", "AUX-1", "Código auxiliar preenchido na pasta Identificação já cadastrado"},
  };
  QPointer<TfdProduto> f = Novo();
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->cCODIGOAUXILIAR->isVisibleTo(f));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    Digita(f->cCODIGOPRD, QString::fromUtf8(c.Codigo));
    Digita(f->cNOMEFANTASIA, QString::fromUtf8(c.Nome));
    Digita(f->cCODIGOAUXILIAR, QString::fromUtf8(c.Auxiliar));
    Base->Answer(mrOk, QStringLiteral("Confirma salvar o registro ?"));
    Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    Clica(f->btnSalvar);
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(f->GetDataSet()->State(), dsInsert);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TPRD")), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TPRDHISTORICO")), 0);
  }
}

// Leaving the code: an existing group code typed becomes the next free code below it (empty
// when its level is full), other codes stay as typed; a new product takes its parent
// group's numbered grid.
TEST_P(FormProduto, TheCodeExitProposesTheNextFreeCode)
{
  Parametro("MASCCODPROD", QStringLiteral("##.###.####"));
  Parametro("MASCHIERARQPROD", 1);
  Parametro("COMPLULTNIVCODPRD", 1);
  Produto(101, "01", "Grupo");
  Produto(102, "01.001", "Subgrupo A");
  Produto(103, "01.002", "Subgrupo B");
  Produto(104, "01.002.0007", "Item");
  Produto(105, "02", "Cheio");
  Produto(106, "02.999", "Último");
  Exec(QStringLiteral("UPDATE TPRD SET CODGRD = '5' WHERE IDPRD = 103"));
  const struct {
    const char* Digitado;
    const char* Codigo;
    const char* Grade;
  } casos[] = {
      {"01", "01.003", ""}, {"01002", "01.002.0008", "5"},     {"01003", "01.003", ""},
      {"02", "", ""},       {"010020009", "01.002.0009", "5"},
  };
  QPointer<TfdProduto> f = Novo();
  ASSERT_TRUE(f);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Digitado);
    f->GetDataSet()->FieldByName(QStringLiteral("CODGRD"))->Clear();
    f->GetDataSet()->FieldByName(QStringLiteral("NUMNOFABRIC"))->Clear();
    Digita(f->cCODIGOPRD, QString::fromUtf8(c.Digitado));
    EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CODIGOPRD"))->AsString(), QString::fromUtf8(c.Codigo));
    EXPECT_EQ(f->cCODIGOPRD->text(), QString::fromUtf8(c.Codigo));
    EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CODGRD"))->AsString(), QString::fromUtf8(c.Grade));
    EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("NUMNOFABRIC"))->AsString(), QString::fromUtf8(c.Codigo));
  }
}

// An existing product edited keeps its code and its numbered grid when the code is left.
TEST_P(FormProduto, AnEditedGroupKeepsItsCode)
{
  Parametro("MASCCODPROD", QStringLiteral("##.###"));
  Parametro("MASCHIERARQPROD", 1);
  Parametro("COMPLULTNIVCODPRD", 1);
  Produto(101, "01", "Grupo");
  Produto(102, "01.001", "Item");
  Exec(QStringLiteral("UPDATE TPRD SET NUMNOFABRIC = 'F-9'"));
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdProduto> f = fdProduto;
  ASSERT_TRUE(f);
  ASSERT_EQ(f->cCODIGOPRD->text(), QStringLiteral("01"));
  Digita(f->cNOMEFANTASIA, QStringLiteral("Grupo Marmores"));
  Digita(f->cCODIGOPRD, QStringLiteral("01"));
  Base->Answer(mrOk, QStringLiteral("Confirma salvar o registro ?"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODIGOPRD, NOMEFANTASIA, NUMNOFABRIC FROM TPRD ORDER BY IDPRD")),
            QStringLiteral("01,Grupo Marmores,F-9;01.001,Item,F-9"));
}

// Numbers show the company's decimals in the list and in the form; a product with decimals
// of its own shows its prices with them.
TEST_P(FormProduto, NumbersShowTheCompanysDecimals)
{
  Parametro("NUMDECVALORES", 3);
  Parametro("NUMDECSALDO", 1);
  Parametro("NUMDECPESO", 4);
  Parametro("NUMDECCUSTO", 0);
  Parametro("USAPRECOPROD1", 1);
  Produto(1, "01", "Chapa");
  Produto(2, "02", "Ladrilho");
  Exec(
      QStringLiteral("UPDATE TPRD SET PRECO1 = 1234.5, PESOLIQUIDO = 2.5, CUSTOMEDIO = 10.6, ESTOQUEMINIMO1 = 7, "
                     "MARGEMLUCROFISC = 1.5, DESCONTOVENDA = 3"));
  Exec(QStringLiteral("UPDATE TPRD SET USANUMDECPRECO = 1, NUMDECPRECO = 1 WHERE IDPRD = 2"));
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  int preco = -1;
  for (int i = 0; i < lista->Grid->ColumnCount(); ++i)
    if (lista->Grid->Columns(i)->FieldName == QLatin1String("PRECO1"))
      preco = i;
  ASSERT_GE(preco, 0);
  EXPECT_EQ(lista->Grid->model()->index(0, preco).data().toString(), QStringLiteral("1.234,500"));

  Clica(lista->btnEditar);
  QPointer<TfdProduto> f = fdProduto;
  ASSERT_TRUE(f);
  const auto texto = [&f](const char* Nome) {
    auto* e = f->findChild<TQXSDBEdit*>(QString::fromLatin1(Nome));
    return e ? e->text() : QStringLiteral("(sem %1)").arg(QString::fromLatin1(Nome));
  };
  const struct {
    const char* Controle;
    const char* Texto;
  } casos[] = {
      {"cPRECO1", "1.234,500"},   {"cPESOLIQUIDO", "2,5000"},     {"cCUSTOMEDIO", "11"},
      {"cESTOQUEMINIMO1", "7,0"}, {"cMARGEMLUCROFISC", "1,5000"}, {"cDESCONTOVENDA", "3,00"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(texto(c.Controle), QString::fromUtf8(c.Texto)) << c.Controle;

  // the next product has decimals of its own for its prices
  Clica(f->btnNext);
  ASSERT_EQ(f->cCODIGOPRD->text(), QStringLiteral("02"));
  EXPECT_EQ(texto("cPRECO1"), QStringLiteral("1.234,5"));
  EXPECT_EQ(texto("cPESOLIQUIDO"), QStringLiteral("2,5000"));
}

// The stock module's serial numbers as the product form sees them: the numbers of the product
// last prepared, and what it was prepared with.
class TNumSeriesDeTeste : public TServicoNumSerie {
public:
  TNumSeriesDeTeste()
  {
    Numeros.FieldDefs()->Add(QStringLiteral("NUMSERIE"), ftString, 20);
    Numeros.CreateDataSet();
    Numeros.Close();
  }
  TDataSet* NumSeries() override { return &Numeros; }
  void Prepara(int IdPrd, bool ControladoPorLote, const QString& Mascara) override
  {
    Preparado = QStringLiteral("%1,%2,%3").arg(IdPrd).arg(ControladoPorLote).arg(Mascara);
    Numeros.Close();
    Numeros.CreateDataSet();
    for (const char* n : {"SN-001", "SN-002"})
      Numeros.AppendRecord({QString::fromLatin1(n)});
  }
  void LigaFormNumSerie(QWidget*, TFormReference&, TFormClass&) override { ++Ligacoes; }
  TClientDataSet Numeros;
  QString Preparado;
  int Ligacoes = 0;
};

struct TInstalaNumSeries {
  explicit TInstalaNumSeries(TServicoNumSerie* S) { SetServicoNumSerie(S); }
  ~TInstalaNumSeries() { SetServicoNumSerie(nullptr); }
};

// The serial-number page shows for a product that uses serial numbers; until the stock module serves the
// numbers its commands stay disabled with the reason, and once served "Carregar Números de
// Série" hands it the product, its lot control and its mask and lists the numbers.
TEST_P(FormProduto, TheSerialNumberPageAsksTheStockModule)
{
  // as a program without the stock module
  SetServicoNumSerie(nullptr);
  Produto(1, "01", "Sem série");
  Produto(2, "02", "Com série");
  Exec(
      QStringLiteral("UPDATE TPRD SET USANUMSERIE = 1, CONTROLADOPORLOTE = 1, MASCARANUMSERIE = '###-##' WHERE "
                     "IDPRD = 2"));
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdProduto> f = fdProduto;
  ASSERT_TRUE(f);
  const int pagina = f->PageCtrl->indexOf(f->tsNumSerie);
  EXPECT_FALSE(f->PageCtrl->isTabVisible(pagina));
  Clica(f->btnNext);
  ASSERT_EQ(f->cCODIGOPRD->text(), QStringLiteral("02"));
  EXPECT_TRUE(f->PageCtrl->isTabVisible(pagina));
  EXPECT_FALSE(f->btnVisualizarNumSerie->isEnabled());
  EXPECT_TRUE(f->btnVisualizarNumSerie->toolTip().contains(QStringLiteral("módulo de estoque")));
  for (TQXSViewButton* b : {f->NumSeries.Painel->ButtonNew, f->NumSeries.Painel->ButtonEdit})
    EXPECT_FALSE(b->Button()->isEnabled());
  f->close();
  QCoreApplication::processEvents();
  ASSERT_FALSE(f);

  // the form opened once the stock module serves the numbers
  TNumSeriesDeTeste servico;
  TInstalaNumSeries instalado(&servico);
  Clica(lista->btnEditar);
  f = fdProduto;
  ASSERT_TRUE(f);
  ASSERT_EQ(f->cCODIGOPRD->text(), QStringLiteral("02"));
  ASSERT_TRUE(f->btnVisualizarNumSerie->isEnabled());
  EXPECT_TRUE(f->NumSeries.Painel->ButtonNew->Enabled());
  f->PageCtrl->setCurrentWidget(f->tsNumSerie);
  Clica(f->btnVisualizarNumSerie);
  EXPECT_EQ(servico.Preparado, QStringLiteral("2,1,###-##"));
  ASSERT_TRUE(servico.Numeros.Active());
  QAbstractItemModel* m = f->NumSeries.Grade->model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("SN-002"));
  // moving to another product closes the numbers until they are asked for again
  Clica(f->btnPrior);
  EXPECT_FALSE(servico.Numeros.Active());
  f->close();
  QCoreApplication::processEvents();
}

QX_INSTANTIATE_DB_TEST(FormProduto);

}  // namespace
