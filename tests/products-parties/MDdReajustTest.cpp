// Readjusting a product's prices: from the product list as a user does, by formula and by
// percentage with each rounding rule, the history written with the price or nothing, and the index values
// an IUR formula shows before it is confirmed.
#include "ProdutoJanelasFixture.h"
#include "MDdReajust.h"
#include "MDFORMUL.h"
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

namespace {

class Reajuste : public ProdutoJanelas {
protected:
  void SetUp() override
  {
    ProdutoJanelas::SetUp();
    Exec(
        QStringLiteral("UPDATE zPAR SET USAPRECOPROD1 = 1, NOMEDOPRECOPROD1 = 'Preço à Vista', USAPRECOPROD2 = 1, "
                       "NOMEDOPRECOPROD2 = 'Preço a Prazo', USAPRECOPROD3 = 0, NOMEDOPRECOPROD3 = 'Preço a Prazo', "
                       "NUMDECVALORES = 2 WHERE CODCOLIGADA = 1"));
    LimpaParametrosGerais();
    Produto(7, "01.001", "Granito Preto");
    Exec(QStringLiteral("UPDATE TPRD SET PRECO1 = 100, PRECO2 = 123.45 WHERE IDPRD = 7"));
  }
  // A trigger that refuses every history row.
  void RecusaHistorico()
  {
    if (IsPostgreSQL()) {
      Exec(
          QStringLiteral("CREATE FUNCTION QX_RECUSA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'recusado'; END; "
                         "$$ LANGUAGE plpgsql"));
      Exec(QStringLiteral(
          "CREATE TRIGGER QX_RECUSA BEFORE INSERT ON TPRDHST FOR EACH ROW EXECUTE FUNCTION QX_RECUSA()"));
    } else {
      Exec(
          QStringLiteral("CREATE TRIGGER QX_RECUSA BEFORE INSERT ON TPRDHST BEGIN SELECT RAISE(ABORT, 'recusado'); "
                         "END"));
    }
  }
  // The index IGPM with a quotation of Valor on day 1 of each month from March 2023 to
  // February 2024.
  void IndiceMensal(double Valor)
  {
    Exec(
        QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS, TIPO) VALUES ('IGPM', 'IGP-M', 2, "
                       "'I')"));
    for (int i = 0; i < 12; ++i)
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('IGPM', 'IGPM', "
                                      ":1, :2)"),
                       {QDate(2023, 3, 1).addMonths(i), qRound(Valor * 100)});
  }
  void Formula(const char* Codigo, const char* Texto)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, "
                                    "'T', :1, :2, :3)"),
                     {QString::fromLatin1(Codigo), QStringLiteral("Reajuste ") + QString::fromLatin1(Codigo),
                      QString::fromLatin1(Texto)});
  }
  static QAction* Acao(TfvProduto* L)
  {
    for (QAction* a : L->Grid->actions())
      if (a->objectName() == QLatin1String("mnuReajuste"))
        return a;
    return nullptr;
  }
  static const QString& Pergunta()
  {
    static const QString p = QStringLiteral(
        "Esta opção reajusta o preço somente deste produto. Para reajustar os preços de todos os produtos "
        "selecionados pelo filtro atual clique no botão na barra de ferramentas.\rConfirma o reajuste de preços?");
    return p;
  }
  QString Historico()
  {
    QStringList l;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT IDREAJUSTEPRECO, PRECOREAJUSTE, VALORANTERIOR, NOVOVALOR, CODUSUARIO, "
                                      "MOTIVOREAJUSTE FROM TPRDHST WHERE IDPRD = 7 ORDER BY IDREAJUSTEPRECO"),
                       {}, [&](TDataSet* D) {
                         l << QStringLiteral("%1,%2,%3,%4,%5,%6")
                                  .arg(D->Fields(0)->AsInteger())
                                  .arg(D->Fields(1)->AsString())
                                  .arg(D->Fields(2)->AsFloat())
                                  .arg(D->Fields(3)->AsFloat())
                                  .arg(D->Fields(4)->AsString(), D->Fields(5)->AsString());
                       });
    return l.join(u';');
  }
  double Preco(int N) { return Valor(QStringLiteral("SELECT PRECO%1 FROM TPRD WHERE IDPRD = 7").arg(N)).toDouble(); }
};

// Cadastros > Produtos/Serviços, grid menu "Reajustar preços do produto selecionado": the
// price "a prazo" less 10 % rounded to the ten below the limit, its history row; then with
// the history refused the price stays as it was and the user is told.
TEST_P(Reajuste, APercentageTypedInTheDialogReadjustsTheChosenPriceWithItsHistory)
{
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  QAction* acao = Acao(lista);
  ASSERT_NE(acao, nullptr);
  EXPECT_EQ(acao->text(), QStringLiteral("&Reajustar preços do produto selecionado"));
  QStringList precos;
  int limiteMaximo = -1;
  const auto preenche = [&](TForm* F) {
    auto* d = qobject_cast<TfdReajust*>(F);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), QStringLiteral("Reajuste de Preços de Produtos:"));
    precos.clear();
    for (int i = 0; i < d->cPreco->count(); ++i)
      precos << d->cPreco->itemText(i);
    // "Fórmula" first: direction and percentage wait for "Percentual"
    EXPECT_TRUE(d->rbFormula->isChecked());
    EXPECT_FALSE(d->edtPercentual->isEnabled());
    EXPECT_EQ(d->edtPercentual->text(), QStringLiteral("0,00"));
    d->rbPercentual->click();
    EXPECT_TRUE(d->edtPercentual->isEnabled());
    Digita(d->edtPercentual, QStringLiteral("10"));
    d->CBAcreDecr->setFocus();
    QTest::keyClick(d->CBAcreDecr, Qt::Key_Down);
    d->cPreco->setFocus();
    QTest::keyClick(d->cPreco, Qt::Key_Down);
    Digita(d->edtMotivo, QStringLiteral("Tabela nova"));
    d->dbcmbArredondamento->setFocus();
    QTest::keyClick(d->dbcmbArredondamento, Qt::Key_Down);
    QTest::keyClick(d->dbcmbArredondamento, Qt::Key_Down);
    EXPECT_EQ(d->dbcmbArredondamento->currentText(), QStringLiteral("Dezena"));
    limiteMaximo = d->edtLimite->maximum();
    EXPECT_EQ(d->edtLimite->value(), 0);
    Digita(d->edtLimite, QStringLiteral("5"));
    d->btnOk->click();
  };
  Base->Answer(mrYes, Pergunta());
  Steps.push_back(preenche);
  acao->trigger();
  QCoreApplication::processEvents();
  // two prices in use; the third has the second's name but is not in use
  EXPECT_EQ(precos, (QStringList{QStringLiteral("Preço à Vista"), QStringLiteral("Preço a Prazo")}));
  EXPECT_EQ(limiteMaximo, 9);
  // 123,45 - 10 % = 111,105: the units digit 1 is below 5
  EXPECT_DOUBLE_EQ(Preco(2), 110);
  EXPECT_DOUBLE_EQ(Preco(1), 100);
  EXPECT_EQ(Historico(), QStringLiteral("1,PRECO2,123.45,110,mestre,Tabela nova"));
  EXPECT_FALSE(Valor(QStringLiteral("SELECT DATABASEPRECO2 FROM TPRD WHERE IDPRD = 7")).isNull());
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODUSUARIO FROM TPRD WHERE IDPRD = 7")).toString(), QStringLiteral("mestre"));

  RecusaHistorico();
  Base->Answer(mrYes, Pergunta());
  Base->Answer(mrOk, QStringLiteral("Não foi possível reajustar o preço do produto \"Granito Preto\"."));
  Steps.push_back(preenche);
  acao->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_DOUBLE_EQ(Preco(2), 110);
  EXPECT_EQ(Historico(), QStringLiteral("1,PRECO2,123.45,110,mestre,Tabela nova"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
}

// Percentages up and down with each rounding rule: the new price and one history row each.
TEST_P(Reajuste, PercentagesWithEachRoundingRule)
{
  const struct {
    double Antes;
    int Direcao;
    const char* Regra;
    int Limite;
    double Depois;
  } casos[] = {
      {100, 0, "N", 0, 110},    {100, 1, "N", 0, 90},       {12.34, 0, "N", 0, 13.574},
      {12.34, 0, "C", 50, 14},  {12.34, 0, "C", 60, 13},    {123.45, 0, "D", 5, 140},
      {123.45, 1, "D", 5, 110}, {1234.5, 0, "E", 50, 1400}, {1234.5, 1, "E", 50, 1100},
  };
  int id = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.Antes).arg(c.Direcao).arg(QLatin1String(c.Regra)).toStdString());
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE TPRD SET PRECO1 = :1 WHERE IDPRD = 7"), {c.Antes});
    std::unique_ptr<TQXSQuery> produto =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM TPRD WHERE CODCOLIGADA = 1 AND IDPRD = 7"), {});
    TParametrosReajuste p;
    p.Coluna = QStringLiteral("PRECO1");
    p.Tipo = 1;
    p.Direcao = c.Direcao;
    p.Taxa = 10;
    p.Regra = QString::fromLatin1(c.Regra);
    p.Limite = c.Limite;
    p.Motivo = QStringLiteral("Caso %1").arg(++id);
    ReajustaPrecoProduto(produto.get(), p);
    EXPECT_NEAR(Preco(1), c.Depois, 1e-9);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRDHST WHERE IDPRD = 7")).toInt(), id);
    std::unique_ptr<TQXSQuery> h =
        OpenSQLQueryDB(Db,
                       QStringLiteral("SELECT VALORANTERIOR, NOVOVALOR, MOTIVOREAJUSTE FROM TPRDHST WHERE IDPRD = 7 "
                                      "AND IDREAJUSTEPRECO = :1"),
                       {id});
    EXPECT_NEAR(h->Fields(0)->AsFloat(), c.Antes, 1e-9);
    EXPECT_NEAR(h->Fields(1)->AsFloat(), c.Depois, 1e-9);
    EXPECT_EQ(h->Fields(2)->AsString(), p.Motivo);
  }
  // a column that is not a price is refused before anything is written
  std::unique_ptr<TQXSQuery> produto = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM TPRD WHERE IDPRD = 7"), {});
  TParametrosReajuste p;
  p.Coluna = QStringLiteral("PRECO1 = 0, NOMEFANTASIA");
  p.Tipo = 1;
  p.Regra = QStringLiteral("N");
  EXPECT_THROW(ReajustaPrecoProduto(produto.get(), p), Exception);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TPRDHST WHERE IDPRD = 7")).toInt(), id);
}

// A formula that cannot be evaluated raises with the product's code and name; the price and
// the history stay as they were.
TEST_P(Reajuste, AFailingFormulaChangesNothing)
{
  std::unique_ptr<TQXSQuery> produto = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM TPRD WHERE IDPRD = 7"), {});
  TParametrosReajuste p;
  p.Coluna = QStringLiteral("PRECO1");
  p.Tipo = 0;
  p.Formula = QStringLiteral("NAOHA");
  p.Regra = QStringLiteral("N");
  QString mensagem;
  try {
    ReajustaPrecoProduto(produto.get(), p);
  } catch (const EReajusteErro& e) {
    mensagem = e.Message();
  }
  EXPECT_EQ(mensagem, QStringLiteral("Houve erro de execução na fórmula no reajuste do produto 01.001  Granito Preto"));
  EXPECT_DOUBLE_EQ(Preco(1), 100);
  EXPECT_EQ(Historico(), QString());
}

// IUR('15/03/2024','IGPM',12,1,1): twelve monthly values from March 2023 to February 2024;
// at 1 % each the accumulated rate is 12,68 %. Other texts show nothing; a text that cannot
// be read raises.
TEST_P(Reajuste, TheIndexValuesOfAnIURFormulaAndTheirAccumulatedRate)
{
  IndiceMensal(1);
  const TPreviaIUR p = PreviaIUR(QStringLiteral("iur( '15/03/2024' , 'IGPM', 12, 1, 1)"));
  ASSERT_TRUE(p.Mostra);
  ASSERT_EQ(p.Linhas.size(), 12);
  EXPECT_EQ(p.Linhas.first(), QStringLiteral("01/03/2023: 1"));
  EXPECT_EQ(p.Linhas.last(), QStringLiteral("01/02/2024: 1"));
  EXPECT_EQ(TextoPreviaIUR(p, 2), QStringLiteral("Data de Reajuste: 15/03/2024\rÍndices a serem utilizados: \r") +
                                      p.Linhas.join(u'\r') + QStringLiteral("\rÍndice acumulado: 12,68"));
  // three months ending in January 2024
  const TPreviaIUR curta = PreviaIUR(QStringLiteral("IUR('15/03/2024','IGPM',3,2,1)"));
  EXPECT_EQ(curta.Datas, (QList<QDate>{QDate(2023, 11, 1), QDate(2023, 12, 1), QDate(2024, 1, 1)}));
  for (const char* t : {"IUR('15/03/2024','IGPM',12,1,0)", "IUR('15/03/2024','',12,1,1)", "PRECO1*1,1", ""})
    EXPECT_FALSE(PreviaIUR(QString::fromLatin1(t)).Mostra) << t;
  for (const char* t :
       {"IUR('15/03/2024','IGPM',X,1,1)", "IUR('15/03/2024','IGPM',12)", "IUR('31/02/2024','IGPM',2,1,1)",
        "IUR('15/03/2024','IGPM',12,1,31)", "IUR('15/03/2024','IPCA',2,1,1)"})
    EXPECT_THROW(PreviaIUR(QString::fromLatin1(t)), Exception) << t;
}

// In the dialog, "OK" on an IUR formula asks with the index values; "Cancel" closes it
// without a readjustment. A text that cannot be read is told and the dialog stays open.
TEST_P(Reajuste, TheDialogAsksWithTheIndexValuesAndStaysOnAMalformedFormula)
{
  IndiceMensal(1);
  Formula("IUR1", "IUR('15/03/2024','IGPM',12,1,1)");
  Formula("IUR2", "IUR('15/03/2024','IGPM',doze,1,1)");
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  QAction* acao = Acao(lista);
  ASSERT_NE(acao, nullptr);
  const QString confirma = TextoPreviaIUR(PreviaIUR(QStringLiteral("IUR('15/03/2024','IGPM',12,1,1)")), 2);
  bool ficou = false;
  Base->Answer(mrYes, Pergunta());
  Steps.push_back([&](TForm* F) {
    auto* d = qobject_cast<TfdReajust*>(F);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->cFormula->count(), 2);
    // the malformed one: told, and the dialog stays
    d->cFormula->setCurrentIndex(1);
    Base->Answer(mrOk);
    d->btnOk->click();
    ficou = d->ModalResult() == mrNone;
    // the index formula: its values asked, and refused
    d->cFormula->setCurrentIndex(0);
    Base->Answer(mrCancel, confirma);
    d->btnOk->click();
  });
  acao->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ficou);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Historico(), QString());
  EXPECT_DOUBLE_EQ(Preco(1), 100);
}

// A formula chosen in the dialog gives the new price, evaluated on the product under the
// cursor and rounded to the values' decimals; a rounding rule applies to its result. Each
// readjustment keeps its history row.
TEST_P(Reajuste, AFormulaChosenInTheDialogGivesTheNewPrice)
{
  const std::unique_ptr<tTFormula> motor(RegistraFuncoesMovimento());
  Formula("MAIS", "TABPRD('PRECO1','V') * 1.125");
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  QAction* acao = Acao(lista);
  ASSERT_NE(acao, nullptr);
  for (const bool dezena : {false, true}) {
    SCOPED_TRACE(dezena);
    Base->Answer(mrYes, Pergunta());
    Steps.push_back([&](TForm* F) {
      auto* d = qobject_cast<TfdReajust*>(F);
      ASSERT_NE(d, nullptr);
      EXPECT_TRUE(d->rbFormula->isChecked());
      ASSERT_EQ(d->cFormula->count(), 1);
      d->cFormula->setCurrentIndex(0);
      Digita(d->edtMotivo, dezena ? QStringLiteral("Segunda") : QStringLiteral("Primeira"));
      if (dezena) {
        d->dbcmbArredondamento->setFocus();
        QTest::keyClick(d->dbcmbArredondamento, Qt::Key_Down);
        QTest::keyClick(d->dbcmbArredondamento, Qt::Key_Down);
        Digita(d->edtLimite, QStringLiteral("5"));
      }
      d->btnOk->click();
    });
    acao->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);
  }
  // 100 x 1,125 = 112,5; then 126,5625 rounded to 126,56, and to the ten above (6 >= 5)
  EXPECT_DOUBLE_EQ(Preco(1), 130);
  EXPECT_DOUBLE_EQ(Preco(2), 123.45);
  EXPECT_EQ(Historico(), QStringLiteral("1,PRECO1,100,112.5,mestre,Primeira;2,PRECO1,112.5,130,mestre,Segunda"));
}

QX_INSTANTIATE_DB_TEST(Reajuste);

}  // namespace
