// "Aplicar Cliente/Fornecedor" of the product list as a user drives it: the customer/
// supplier and the classification value chosen, applied to and removed from the products of
// the value; the warning when no table groups products.
#include "MDdAplicaFornec.h"
#include "ProdutoJanelasFixture.h"
#include "QXSLookup.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

class AplicaFornec : public ProdutoJanelas {
protected:
  void Dados()
  {
    Parametro("TABCLASSIFGRPPRD", 2);
    Parametro("NOMETABESTOQUE2", QStringLiteral("Material"));
    Exec(
        QStringLiteral("INSERT INTO TTB2 (CODCOLIGADA, CODTB2FAT, DESCRICAO) VALUES (1, 'GRA', 'Granito'), (1, 'MAR', "
                       "'Mármore')"));
    Exec(QStringLiteral(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'F01', 'Pedreira Alfa', "
        "'Alfa', 2)"));
    Produto(101, "01.001", "Chapa Siena");
    Produto(102, "01.002", "Chapa Ocre");
    Produto(103, "02.001", "Marmore Branco");
    Exec(QStringLiteral("UPDATE TPRD SET CODTB2FAT = 'GRA' WHERE IDPRD IN (101, 102)"));
    Exec(QStringLiteral("UPDATE TPRD SET CODTB2FAT = 'MAR' WHERE IDPRD = 103"));
  }
  QString Fornecedores() { return Linhas(QStringLiteral("SELECT IDPRD, CODCFO FROM TPRDCFO ORDER BY IDPRD")); }
};

// With table 2 grouping products: the dialog names it, a missing customer/supplier is
// asked for, "Aplicar" gives the supplier to both products of "GRA" and "Excluir" takes it
// off them again.
TEST_P(AplicaFornec, AppliesAndRemovesASupplierFromTheList)
{
  Dados();
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  ASSERT_TRUE(lista->spbAplicaCFOaPRD);
  QString rotulo;
  QString depoisDeAplicar;
  When<TfdAplicaCFO>([&](TfdAplicaCFO* d) {
    QApplication::setActiveWindow(d);
    QCoreApplication::processEvents();
    rotulo = d->lValorTabClassif->text();
    Digita(d->cValorTabClassif, QStringLiteral("GRA"));
    Base->Answer(mrOk, QStringLiteral("Informe o código do Cliente/Fornecedor!"));
    Clica(d->btnAplicar);
    Digita(d->cCODCFO, QStringLiteral("F01"));
    Base->Answer(mrOk, QStringLiteral("Processo realizado com sucesso."));
    Clica(d->btnAplicar);
    depoisDeAplicar = Fornecedores();
    Base->Answer(mrOk, QStringLiteral("Fornecedor excluído."));
    Clica(d->btnExcluir);
    Clica(d->btnFechar);
  });
  Clica(lista->spbAplicaCFOaPRD);
  EXPECT_EQ(rotulo, QStringLiteral("Valor da tabela de classificação Material"));
  EXPECT_EQ(depoisDeAplicar, QStringLiteral("101,F01;102,F01"));
  EXPECT_EQ(Fornecedores(), QString());
}

// Without a table that groups products the command only warns.
TEST_P(AplicaFornec, WithoutAGroupingTableTheCommandWarns)
{
  QPointer<TfvProduto> lista = AbreLista();
  ASSERT_TRUE(lista);
  Base->Answer(mrOk, QStringLiteral("Para utilizar esse recurso, é necessário parametrizar a \r\ntabela de "
                                    "classificação que será utilizada para aplicar \r\nFornecedores a um grupo de "
                                    "produtos."));
  Clica(lista->spbAplicaCFOaPRD);
  EXPECT_EQ(Base->Pending(), 0);
}

QX_INSTANTIATE_DB_TEST(AplicaFornec);

}  // namespace
