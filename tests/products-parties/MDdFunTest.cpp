// "Vendedores" as a user drives it from the menu: a staff member with roles, maximum
// discount, password and values per branch and cost centre that the seller price reads;
// deletion with the values; the copy to another company.
#include "CommercialRegistryFixture.h"
#include "LookupTyping.h"
#include "MDParametros.h"
#include "MDPrecosItem.h"
#include "MDdFun.h"
#include "MDdmFun.h"
#include "MDvFun.h"
#include "QXSCodeEdit.h"
#include "QXSEdit.h"
#include "QXSParam.h"
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

namespace {

class FunJanela : public CadastroComercial {
protected:
  FunJanela() : CadastroComercial(&RegistraFun, "TfvFunc") {}
  void SetUp() override
  {
    CadastroComercial::SetUp();
    Exec(QStringLiteral(
        "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, 'CC1', 'Vendas', 'CC1')"));
    if (Linhas(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1")) ==
        QLatin1String("0"))
      Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')"));
  }
};

// New, save, edit, delete: defaults, a discount above 100 refused, the password kept
// scrambled and shown in the clear to the form, the roles, a value per branch and cost
// centre saved with the staff member and read by the seller price, and a deletion that
// takes the values. Roles not clicked stay without a value.
TEST_P(FunJanela, AStaffMemberFromNewToDeleted)
{
  Menu("mnuFun");
  QPointer<TfvFunc> lista = fvFunc;
  ASSERT_TRUE(lista);
  Clica(lista->btnNovo);
  QPointer<TfdFunc> f = fdFunc;
  ASSERT_TRUE(f);
  TDataSet* d = f->GetDataSet();
  EXPECT_EQ(d->FieldByName(QStringLiteral("VENDECOMPRA"))->AsInteger(), 0);
  EXPECT_EQ(d->FieldByName(QStringLiteral("IDFUNCIONARIO"))->AsInteger(), 0);
  Digita(f->cCODVEN, QStringLiteral("01"));
  Digita(f->cNOME, QStringLiteral("Ana Souza"));
  Base->Answer(mrOk, QStringLiteral("Percentual Inválido"));
  Digita(f->cDESCMAXIMO, QStringLiteral("101"));
  EXPECT_EQ(Base->Pending(), 0);
  Digita(f->cDESCMAXIMO, QStringLiteral("10"));
  f->PageCtrl->setCurrentWidget(f->tsFrenteLoja);
  Digita(f->cSENHA, QStringLiteral("abc123"));
  Clica(f->cPF[1]);
  Clica(f->cPF[3]);
  f->PageCtrl->setCurrentWidget(f->tsValores);
  Clica(f->btnIncluirValor);
  TypeIntoSearch(f->cValCODFILIAL, QStringLiteral("1"));
  TypeIntoSearch(f->cValCODCCUSTO, QStringLiteral("CC1"));
  Digita(f->cValVALOR, QStringLiteral("12,5"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODVEN, NOME, CAST(DESCMAXIMO AS INTEGER), PFVENDEDOR, PFCAIXA, "
                                  "PFGERENTE FROM TVEN")),
            QStringLiteral("01,Ana Souza,10,,1,1"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("PERFILFRENTELOJA"))->AsString(), QStringLiteral("Caixa, Gerente"));
  EXPECT_GT(Linhas(QStringLiteral("SELECT IDFUNCIONARIO FROM TVEN")).toInt(), 0);
  const QString senha = Linhas(QStringLiteral("SELECT SENHA FROM TVEN"));
  EXPECT_NE(senha, QStringLiteral("abc123"));
  EXPECT_EQ(f->Modulo->Password.Desembaralha(senha), QStringLiteral("abc123"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("SENHA"))->Text(), QStringLiteral("abc123"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODFILIAL, CODCCUSTO, CAST(VALOR * 10 AS INTEGER) FROM TVENVAL")),
            QStringLiteral("1,CC1,125"));
  EXPECT_EQ(ValorVendedor(1, QStringLiteral("01"), QStringLiteral("CC1")), Currency(12.5));
  // the list never shows the password
  for (int i = 0; i < lista->Grid->ColumnCount(); ++i)
    EXPECT_NE(lista->Grid->Columns(i)->FieldName, QStringLiteral("SENHA"));

  // an edit keeps the identifier
  const QString id = Linhas(QStringLiteral("SELECT IDFUNCIONARIO FROM TVEN"));
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  Digita(f->cNOME, QStringLiteral("Ana"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NOME, IDFUNCIONARIO FROM TVEN")), QStringLiteral("Ana,") + id);
  f->close();
  Fecha();

  Exec(QStringLiteral("INSERT INTO TVENCOMPL (CODCOLIGADA, CODVEN) VALUES (1, '01')"));
  lista->Grid->setFocus();
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM TVEN) + (SELECT COUNT(*) FROM TVENVAL) + (SELECT "
                                  "COUNT(*) FROM TVENCOMPL)")),
            QStringLiteral("0"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
}

// The person list offers the suite's persons that are not dismissed employees, by name;
// choosing one asks whether the name follows it: No keeps the typed name with the person
// chosen, Yes takes the person's name.
TEST_P(FunJanela, ThePersonChosenGivesItsNameOnlyWhenAsked)
{
  Exec(
      QStringLiteral("INSERT INTO PPESSOA (CODIGO, NOME) VALUES (1, 'Carla Mendes'), (2, 'Bruno Dias'), (3, "
                     "'Bruna Lima'), (4, 'Dario Costa')"));
  Exec(
      QStringLiteral("INSERT INTO PFUNC (CODCOLIGADA, CHAPA, NOME, CODPESSOA, CODSITUACAO) VALUES (1, '001', "
                     "'Bruno Dias', 2, 'A'), (1, '002', 'Bruna Lima', 3, 'D'), (1, '003', 'Dario Costa', 4, 'D')"));
  Menu("mnuFun");
  QPointer<TfvFunc> lista = fvFunc;
  ASSERT_TRUE(lista);
  Clica(lista->btnNovo);
  QPointer<TfdFunc> f = fdFunc;
  ASSERT_TRUE(f);
  QStringList pessoas;
  TDataSet* p = f->Modulo->LookPessoa;
  for (p->First(); !p->Eof(); p->Next())
    pessoas << p->FieldByName(QStringLiteral("NOME"))->AsString();
  EXPECT_EQ(pessoas, (QStringList{QStringLiteral("Bruno Dias"), QStringLiteral("Carla Mendes")}));
  Digita(f->cCODVEN, QStringLiteral("07"));
  Digita(f->cNOME, QStringLiteral("Carlinha"));
  // the arrow key moves to the next person of the list
  const auto proxima = [&](int Resposta) {
    Base->Answer(Resposta, QStringLiteral("Alterar nome de acordo com o selecionado ?"));
    f->cCODPESSOA->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(f->cCODPESSOA, Qt::Key_Down);
    EXPECT_EQ(Base->Pending(), 0);
  };
  proxima(mrNo);
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Carlinha"));
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CODPESSOA"))->AsInteger(), 2);
  proxima(mrYes);
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODVEN, NOME, CODPESSOA FROM TVEN")), QStringLiteral("07,Carla Mendes,1"));
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("NOMEPESSOA"))->AsString(), QStringLiteral("Carla Mendes"));
  EXPECT_EQ(Dialogos(0).count(QStringLiteral("Alterar nome de acordo com o selecionado ?")), 2);
}

// The copy: refused with the registry's name when the staff mask differs; a row whose
// branch the target lacks fails on its foreign key, is reported with its code and leaves
// nothing there; without overwrite a row the target has stays, with it it is rewritten.
TEST_P(FunJanela, CopiesToAnotherCompany)
{
  ColigadaDestino();
  Exec(QStringLiteral("UPDATE zPAR SET MASCVENDEDOR = '##', NOMEVENDEDOR = 'Vendedores' WHERE CODCOLIGADA = 1"));
  Exec(QStringLiteral("UPDATE zPAR SET MASCVENDEDOR = '###' WHERE CODCOLIGADA = 2"));
  Exec(QStringLiteral(
      "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOMEFANTASIA, NOME) VALUES (1, 7, 'Filial 7', 'Filial 7')"));
  Exec(
      QStringLiteral("INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME, CODFILIAL) VALUES (1, '01', 'Ana', NULL), (1, "
                     "'02', 'Bia', 7), (1, '03', 'Caio', NULL), (2, '01', 'Antiga', NULL)"));
  LimpaParametrosGerais();
  Menu("mnuFun");
  QPointer<TfvFunc> lista = fvFunc;
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdFunc> f = fdFunc;
  ASSERT_TRUE(f);
  const QString destino = QStringLiteral("SELECT CODVEN, NOME FROM TVEN WHERE CODCOLIGADA = 2 ORDER BY CODVEN");
  QStringList m = Copia(f, true, true, 1);
  ASSERT_EQ(m.size(), 1);
  EXPECT_EQ(m.at(0), QStringLiteral("Impossível copiar Vendedores entre as coligadas 1 e 2.\r\nParâmetros de "
                                    "Vendedores deve ser igual nas coligadas."));
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Antiga"));

  Exec(QStringLiteral("UPDATE zPAR SET MASCVENDEDOR = '##' WHERE CODCOLIGADA = 2"));
  m = Copia(f, true, false, 1);
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Antiga;03,Caio"));
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m.at(0).contains(QStringLiteral("02"))) << qPrintable(m.at(0));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
  EXPECT_EQ(Copia(f, false, true, 0), QStringList());
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Ana;03,Caio"));
}

QX_INSTANTIATE_DB_TEST(FunJanela);

}  // namespace
