// "Representantes" as a user drives it from the menu: defaults, percentages, taxpayer
// number, the pages that wait for a code or a save, deletion with the links, the copy to
// another company and the list of the company's own.
#include "CommercialRegistryFixture.h"
#include "MDParametros.h"
#include "MDdRpr.h"
#include "MDdmRpr.h"
#include "MDvRpr.h"
#include "QXSCodeEdit.h"
#include "QXSEdit.h"
#include "QXSParam.h"
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

namespace {

class RprJanela : public CadastroComercial {
protected:
  RprJanela() : CadastroComercial(&RegistraRpr, "TfvRepres") {}
  TfvRepres* AbreLista()
  {
    Menu("mnuRpr");
    return fvRepres;
  }
};

// New, save, edit and delete: the defaults of a new representative; a commission above 100
// refused; the accounting page before a code and the complementary page before the save
// refused; an invalid CPF refused with nothing stored and a valid one stored formatted; a
// deleted representative takes its links, their apportionment and its complementary row.
TEST_P(RprJanela, ARepresentativeFromNewToDeleted)
{
  QPointer<TfvRepres> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnNovo);
  QPointer<TfdRepres> f = fdRepres;
  ASSERT_TRUE(f);
  TDataSet* d = f->GetDataSet();
  EXPECT_EQ(d->FieldByName(QStringLiteral("PERCENTCOMISSAO"))->AsFloat(), 0.0);
  EXPECT_EQ(d->FieldByName(QStringLiteral("PERCENTREPASSE"))->AsFloat(), 0.0);
  EXPECT_EQ(d->FieldByName(QStringLiteral("FATCLIENTEDIRETO"))->AsInteger(), 1);
  EXPECT_EQ(d->FieldByName(QStringLiteral("INATIVO"))->AsInteger(), 0);

  Base->Answer(mrOk, QStringLiteral("Informe primeiro o código do representante!"));
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(f->PageCtrl->currentWidget(), f->tsIdentificacao);

  Digita(f->cCODRPR, QStringLiteral("0001"));
  Digita(f->cNOME, QStringLiteral("Carlos Representantes"));
  Base->Answer(mrOk, QStringLiteral("Percentual da comissão não poderá ser superior a 100%. "));
  Digita(f->cPERCENTCOMISSAO, QStringLiteral("100,01"));
  EXPECT_EQ(Base->Pending(), 0);
  Digita(f->cPERCENTCOMISSAO, QStringLiteral("100"));
  Base->Answer(mrOk, QStringLiteral("É necessário salvar o representante antes de cadastrar informações "
                                    "complementares."));
  f->PageCtrl->setCurrentWidget(f->tsCompl);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(f->PageCtrl->currentWidget(), f->tsIdentificacao);

  Digita(f->cCGC, QStringLiteral("11111111111"));
  Base->Answer(mrOk, QStringLiteral("Valor inválido de CNPJ/CPF"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODRPR FROM TRPR")), QString());
  Digita(f->cCGC, QStringLiteral("52998224725"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODRPR, NOME, CGC, CAST(PERCENTCOMISSAO AS INTEGER), "
                                  "FATCLIENTEDIRETO FROM TRPR")),
            QStringLiteral("1,0001,Carlos Representantes,529.982.247-25,100,1"));

  // the complementary page opens once saved; an edit is saved
  f->PageCtrl->setCurrentWidget(f->tsCompl);
  QCoreApplication::processEvents();
  EXPECT_EQ(f->PageCtrl->currentWidget(), f->tsCompl);
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  Digita(f->cNOME, QStringLiteral("Carlos"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NOME FROM TRPR")), QStringLiteral("Carlos"));

  // a debit link with its apportionment; the link removed takes its apportionment
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO) VALUES (1, '3.1', 'Comissões')"));
  Exec(QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO) VALUES (1, 'G1', 'Vendas')"));
  const auto vinculo = [&](int Id) {
    Exec(QStringLiteral("INSERT INTO TRPRCONT (CODCOLIGADA, IDRPRCONT, CODRPR, TIPO, CODCOLCONTA, CODCONTA, "
                        "PERCENTUAL) VALUES (1, :1, '0001', 1, 1, '3.1', 100)"),
         {Id});
    Exec(QStringLiteral("INSERT INTO TRPRRAT (CODCOLIGADA, IDRPRCONT, CODRPR, TIPO, CODCOLCONTA, CODCONTA, "
                        "CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, :1, '0001', 1, 1, '3.1', 1, 'G1', 100)"),
         {Id});
  };
  vinculo(5);
  vinculo(6);
  TQXSQuery* debitos = f->Modulo->qRprContDeb;
  debitos->Close();
  debitos->Open();
  ASSERT_EQ(debitos->RecordCount(), 2);
  EXPECT_EQ(debitos->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Comissões"));
  debitos->Delete();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDRPRCONT FROM TRPRRAT")), QStringLiteral("6"));
  Exec(QStringLiteral("INSERT INTO TRPRCOMPL (CODCOLIGADA, CODRPR) VALUES (1, '0001')"));
  f->close();
  Fecha();

  lista->Grid->setFocus();
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT (SELECT COUNT(*) FROM TRPR) + (SELECT COUNT(*) FROM TRPRCONT) + (SELECT "
                                  "COUNT(*) FROM TRPRRAT) + (SELECT COUNT(*) FROM TRPRCOMPL)")),
            QStringLiteral("0"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
}

// The list shows the company's own representatives only.
TEST_P(RprJanela, TheListShowsTheCompanysOwn)
{
  Exec(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Sul', '2', 'Sul')"));
  Exec(
      QStringLiteral("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME) VALUES (1, 'B', 'Beta'), (1, 'A', 'Alfa'), (2, "
                     "'C', 'Outra'), (0, 'D', 'Zero')"));
  QPointer<TfvRepres> lista = AbreLista();
  ASSERT_TRUE(lista);
  QStringList codigos;
  for (int i = 0; i < lista->Grid->model()->rowCount(); ++i)
    codigos << lista->Grid->model()->data(lista->Grid->model()->index(i, 0)).toString();
  EXPECT_EQ(codigos.join(u','), QStringLiteral("A,B"));
}

// The copy to another company: refused before anything is written when the masks differ;
// without overwrite a representative the target has stays, with it it is rewritten; the
// optional table it names goes with it; a representative the target refuses is reported
// with its code and leaves nothing there, not even its optional table.
TEST_P(RprJanela, CopiesToAnotherCompany)
{
  ColigadaDestino();
  Exec(QStringLiteral("UPDATE zPAR SET MASCTABREPRES = '##' WHERE CODCOLIGADA = 1"));
  Exec(QStringLiteral("UPDATE zPAR SET MASCTABREPRES = '###' WHERE CODCOLIGADA = 2"));
  Exec(
      QStringLiteral("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, DESCRICAO) VALUES (1, 'P1', 'Portador Um'), (1, "
                     "'P2', 'Portador Dois')"));
  Exec(
      QStringLiteral("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME, CODTB1PCN) VALUES (1, '01', 'Norte', 'P1'), (1, "
                     "'02', 'Centro', 'P2'), (1, '03', 'Leste', NULL), (2, '01', 'Antigo', NULL)"));
  QPointer<TfvRepres> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdRepres> f = fdRepres;
  ASSERT_TRUE(f);
  const QString destino = QStringLiteral("SELECT CODRPR, NOME FROM TRPR WHERE CODCOLIGADA = 2 ORDER BY CODRPR");
  const QString tabelas = QStringLiteral("SELECT CODTB1PCN FROM FTB1 WHERE CODCOLIGADA = 2 ORDER BY CODTB1PCN");
  QStringList m = Copia(f, true, true, 1);
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m.at(0).startsWith(QStringLiteral("Impossível copiar representante entre as coligadas 1 e 2.")))
      << qPrintable(m.at(0));
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Antigo"));

  Exec(QStringLiteral("UPDATE zPAR SET MASCTABREPRES = '##' WHERE CODCOLIGADA = 2"));
  RecusaInclusao("TRPR", "CODRPR", "02");
  EXPECT_EQ(Copia(f, false, false, 0), QStringList());
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Antigo"));
  EXPECT_EQ(Linhas(tabelas), QStringLiteral("P1"));
  m = Copia(f, true, false, 1);
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Antigo;03,Leste"));
  EXPECT_EQ(Linhas(tabelas), QStringLiteral("P1"));
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m.at(0).contains(QStringLiteral("02"))) << qPrintable(m.at(0));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
  Copia(f, false, true, 0);
  EXPECT_EQ(Linhas(destino), QStringLiteral("01,Norte;03,Leste"));
}

QX_INSTANTIATE_DB_TEST(RprJanela);

}  // namespace
