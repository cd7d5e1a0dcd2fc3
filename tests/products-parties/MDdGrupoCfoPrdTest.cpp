// "Inserir Grupos de Cliente/Fornecedor" typed as a user: the active members of the chosen
// group added to the product once, a group without active members refused.
#include "MDdGrupoCfoPrd.h"
#include "PrdDialogosFixture.h"
#include "QXSLookup.h"
#include <QtWidgets/QPushButton>

namespace {

using GrupoCfoPrd = PrdDialogos;

// Group G1 has two active members and an inactive one; the product has one of them
// already. "Inserir grupo" adds the other active member only, and again nothing; G2, whose
// only member is inactive, is refused with its message and the button stays off. The
// product's save writes the rows.
TEST_P(GrupoCfoPrd, InsertsOnlyTheActiveMembersOnce)
{
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'A1', 'Alfa', 2, "
                     "1), (1, 'B2', 'Beta', 2, 1), (1, 'C3', 'Gama', 2, 0)"));
  Exec(
      QStringLiteral("INSERT INTO TGRUPOCF (CODCOLIGADA, GRUPOCF, DESCRICAO) VALUES (1, 'G1', 'Pedreiras'), (1, "
                     "'G2', 'Inativos')"));
  Exec(
      QStringLiteral("INSERT INTO TCFOGRUPOCF (CODCOLIGADA, GRUPOCF, CODCOLCFO, CODCFO) VALUES (1, 'G1', 1, 'A1'), "
                     "(1, 'G1', 1, 'B2'), (1, 'G1', 1, 'C3'), (1, 'G2', 1, 'C3')"));
  QPointer<TfdProduto> f = EditaProduto();
  ASSERT_TRUE(f);
  TdmProduto* m = f->Modulo;
  Exec(
      QStringLiteral("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, VALOR) VALUES (1, 101, 1, 'B2', 9)"));
  m->qPrdCfo->Close();
  m->qPrdCfo->Open();
  bool inicio = true, comMembros = false, semMembros = true;
  int membros = 0;
  When<TfdGrupoCfoPrd>([&](TfdGrupoCfoPrd* d) {
    Ativa(d);
    inicio = d->btnInserirGrupo->isEnabled();
    Digita(d->cGRUPOCF, QStringLiteral("G1"));
    comMembros = d->btnInserirGrupo->isEnabled();
    membros = d->qMembros->Active() ? d->qMembros->RecordCount() : -1;
    Base->Answer(mrOk, QStringLiteral("Clientes/Fornecedores incluídos"));
    Clica(d->btnInserirGrupo);
    Base->Answer(mrOk, QStringLiteral("Clientes/Fornecedores incluídos"));
    Clica(d->btnInserirGrupo);
    Base->Answer(mrOk, QStringLiteral("Este grupo não possui cliente/fornecedor cadastrado ou ativo"));
    Digita(d->cDESCRICAO, QStringLiteral("Inativos"));
    semMembros = d->btnInserirGrupo->isEnabled();
    Clica(d->btnFechar);
  });
  AbreGrupoCfoPrd(m);
  EXPECT_FALSE(inicio);
  EXPECT_TRUE(comMembros);
  EXPECT_EQ(membros, 2);
  EXPECT_FALSE(semMembros);
  EXPECT_EQ(Base->Pending(), 0);
  SalvaProduto(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPRD, CODCOLCFO, CODCFO, ATIVO FROM TPRDCFO ORDER BY CODCFO")),
            QStringLiteral("101,1,A1,1;101,1,B2,1"));
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT VALOR FROM TPRDCFO WHERE CODCFO = 'B2'")).toDouble(), 9);
}

QX_INSTANTIATE_DB_TEST(GrupoCfoPrd);

}  // namespace
