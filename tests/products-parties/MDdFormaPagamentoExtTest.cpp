// "Meios de Pagamento" as a user drives it from Cadastros > Tabelas Auxiliares: a card
// payment means with its data and default accounting lines, the code checks, the fixed
// type and the deletion of the means and of its lines.
#include "RegistryWindowsFixture.h"
#include "RowsText.h"
#include "LookupTyping.h"
#include "MDdContab.h"
#include "MDdFormaPagamentoExt.h"
#include "MDmFormaPagamento.h"
#include "MDvFormaPagamento.h"
#include "QXSApplication.h"
#include "QXSCodeEdit.h"
#include "QXSLookup.h"
#include "QXSViewTools.h"
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QTabWidget>

namespace {

class FormaPagamentoJanela : public RegistryWindows {
protected:
  void SetUp() override
  {
    RegistraFormaPagamento();
    RegistryWindows::SetUp();
    Exec(QStringLiteral("INSERT INTO TREDECARTAO (CODIGO, NOMEREDE) VALUES (1, 'Cielo'), (2, 'Rede')"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'ADM1', "
                       "'Administradora Um Ltda', 'Administradora Um', 1)"));
    Exec(
        QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, RATEIO, ANALITICA) VALUES (1, "
                       "'1.1.01', 'Caixa', '1', 1), (1, '2.1.01', 'Tarifas', '1', 1)"));
    Exec(
        QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (1, "
                       "'G1', 'Vendas', 'R1', 1), (1, 'G2', 'Cartões', 'R2', 1)"));
  }
  void TearDown() override
  {
    RegistryWindows::TearDown();
    UnregisterMenuTarget(QStringLiteral("TfvFormaPagamento"));
    UnregisterFormPair(QStringLiteral("TfvFormaPagamento"));
  }
  void Exec(const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(Db, Sql, Valores); }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  TfvFormaPagamento* AbreLista()
  {
    QAction* a = Frame->Item(QStringLiteral("mnuFormaPagamento"));
    if (!a || !a->isEnabled())
      return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    return fvFormaPagamento;
  }
  static bool Visivel(TfdFormaPagamentoExt* F, QWidget* Pagina)
  {
    return F->PageCtrl->isTabVisible(F->PageCtrl->indexOf(Pagina));
  }
  // A line typed in the links dialog with one management account taking all of it.
  void Linha(TQXSViewButton* Novo, const QString& Conta, const QString& Gerencial)
  {
    When<TfdContDlg>([Conta, Gerencial](TfdContDlg* d) {
      qxui::Script s;
      TypeIntoSearch(d->cCODCONTA, Conta);
      d->btnSalvar->click();
      d->PageCtrl->setCurrentWidget(d->tsRateio);
      TypeIntoSearch(d->cCODCONTAGER, Gerencial);
      d->eValorRateio->clear();
      QTest::keyClicks(d->eValorRateio, QStringLiteral("100"));
      d->btnIncluirRateio->click();
      d->btnOK->click();
    });
    Novo->Button()->click();
    Fecha();
  }
  // A trigger that refuses every deletion from Tabela.
  void RecusaExclusao(const char* Tabela)
  {
    const QString t = QString::fromLatin1(Tabela);
    if (IsPostgreSQL()) {
      Exec(
          QStringLiteral("CREATE FUNCTION QX_RECUSA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'recusado'; END; "
                         "$$ LANGUAGE plpgsql"));
      Exec(QStringLiteral("CREATE TRIGGER QX_RECUSA BEFORE DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION QX_RECUSA()")
               .arg(t));
    } else {
      Exec(QStringLiteral("CREATE TRIGGER QX_RECUSA BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'recusado'); END")
               .arg(t));
    }
  }
  // The payment means with their lines and apportionment, as a count per table.
  QString Contagem()
  {
    return Linhas(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM TFORMAPAGTO) A, (SELECT COUNT(*) FROM "
                       "TFORMAPAGTOCONT) B, (SELECT COUNT(*) FROM TFORMAPAGTORAT) C"));
  }
};

// The command stands in the hidden submenu, which shows once it has its window; a card
// payment means is typed with its data, the card page following the type; once saved it
// takes a debit and a credit line, each with its apportionment; its type cannot change;
// deleting it from the list takes its lines and apportionment with it.
TEST_P(FormaPagamentoJanela, ACardMeansWithItsLinesFromNewToDeleted)
{
  QAction* aux = Frame->Item(QStringLiteral("mnuTabAux"));
  ASSERT_TRUE(aux);
  EXPECT_TRUE(aux->isVisible());
  QPointer<TfvFormaPagamento> lista = AbreLista();
  ASSERT_TRUE(lista);
  EXPECT_TRUE(lista->Caption().startsWith(QStringLiteral("Meios de Pagamento")));
  Clica(lista->btnNovo);
  QPointer<TfdFormaPagamentoExt> f = fdFormaPagamentoExt;
  ASSERT_TRUE(f);
  EXPECT_FALSE(Visivel(f, f->tsCartao));
  EXPECT_FALSE(Visivel(f, f->tsContabilidade));
  // "Troco" is not offered
  QStringList tipos;
  for (int i = 0; f->rgTIPOFORMAPAGTO->Button(i); ++i)
    tipos << f->rgTIPOFORMAPAGTO->Button(i)->text();
  EXPECT_EQ(tipos.join(u','), QStringLiteral("Dinheiro,Cheque,Cartão,Parcelado,Vale,Outros Pagamentos"));

  // no code: nothing is written and the row stays typed
  Digita(f->cDESCFORMAPAGTO, QStringLiteral("Cartao Rede"));
  Base->Answer(mrOk, QStringLiteral("Código do meio de pagamento é obrigatório"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(f->GetDataSet()->State(), dsInsert);
  EXPECT_EQ(Contagem(), QStringLiteral("0,0,0"));

  Digita(f->cCODFORMAPAGTO, QStringLiteral("CART"));
  f->rgTIPOFORMAPAGTO->Button(2)->click();
  EXPECT_TRUE(Visivel(f, f->tsCartao));
  f->rgTIPOFORMAPAGTO->Button(1)->click();
  EXPECT_FALSE(Visivel(f, f->tsCartao));
  f->rgTIPOFORMAPAGTO->Button(2)->click();
  ASSERT_TRUE(Visivel(f, f->tsCartao));
  f->PageCtrl->setCurrentWidget(f->tsCartao);
  Digita(f->cTAXAADMIN, QStringLiteral("3"));
  Digita(f->cNUMDIASVENC, QStringLiteral("30"));
  Digita(f->cCODCFO, QStringLiteral("Administradora Um"));
  Digita(f->cREDECARTAO, QStringLiteral("Rede"));
  f->rgTIPOTRANSACAO->Button(1)->click();
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODFORMAPAGTO, DESCFORMAPAGTO, TIPOFORMAPAGTO, INATIVO, "
                                  "CAST(TAXAADMIN AS INTEGER), NUMDIASVENC, CODCOLCFO, CODCFO, REDECARTAO, "
                                  "TIPOTRANSACAO FROM TFORMAPAGTO")),
            QStringLiteral("1,CART,Cartao Rede,2,0,3,30,1,ADM1,2,2"));
  const QString id = Linhas(QStringLiteral("SELECT IDFORMAPAGTO FROM TFORMAPAGTO"));
  EXPECT_EQ(id, Linhas(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' "
                                      "AND CODAUTOINC = 'IDFORMAPAGAMENTO'")));

  // stored: the accounting page shows and takes a debit and a credit line
  ASSERT_TRUE(Visivel(f, f->tsContabilidade));
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  Linha(f->pnlDebito->ButtonNew, QStringLiteral("1.1.01"), QStringLiteral("G1"));
  Linha(f->pnlCredito->ButtonNew, QStringLiteral("2.1.01"), QStringLiteral("G2"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDFORMAPAGTO, TIPO, CODCOLCONTA, CODCONTA FROM TFORMAPAGTOCONT ORDER BY "
                                  "TIPO")),
            QStringLiteral("%1,1,1,1.1.01;%1,2,1,2.1.01").arg(id));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT R.IDFORMAPAGTO, R.CODCONTAGER FROM TFORMAPAGTORAT R, TFORMAPAGTOCONT C "
                                  "WHERE C.CODCOLIGADA = R.CODCOLIGADA AND C.IDFORMAPAGTOCONT = R.IDFORMAPAGTOCONT "
                                  "ORDER BY C.TIPO")),
            QStringLiteral("%1,G1;%1,G2").arg(id));

  // the type stays as chosen
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  Base->Answer(mrOk, QStringLiteral("Uma vez escolhido o Tipo de Pagamento, não pode ser alterado."));
  f->rgTIPOFORMAPAGTO->Button(1)->click();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("TIPOFORMAPAGTO"))->AsInteger(), 2);
  if (f->GetDataSet()->State() != dsBrowse)
    f->GetDataSet()->Cancel();
  f->close();
  Fecha();

  ASSERT_TRUE(lista);
  lista->Grid->setFocus();
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Contagem(), QStringLiteral("0,0,0"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
}

// A code repeated in the company is refused, the same code of another company is not; a
// means saved without choosing a type is "Dinheiro".
TEST_P(FormaPagamentoJanela, CodesAreUniqueInTheCompanyAndTheTypeDefaultsToCash)
{
  Exec(
      QStringLiteral("INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, CODFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, "
                     "100, 'DIN', 0), (2, 100, 'CHQ', 1)"));
  QPointer<TfvFormaPagamento> lista = AbreLista();
  ASSERT_TRUE(lista);
  const struct {
    const char* Codigo;
    const char* Aviso;
    const char* Gravado;
  } casos[] = {{"DIN", "Não é permitido duplicidade de códigos de meios de pagamento", "1,DIN,0;2,CHQ,1"},
               {"CHQ", nullptr, "1,CHQ,0;1,DIN,0;2,CHQ,1"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    Clica(lista->btnNovo);
    QPointer<TfdFormaPagamentoExt> f = fdFormaPagamentoExt;
    ASSERT_TRUE(f);
    Digita(f->cCODFORMAPAGTO, QString::fromLatin1(c.Codigo));
    if (c.Aviso)
      Base->Answer(mrOk, QString::fromUtf8(c.Aviso));
    Clica(f->btnSalvar);
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODFORMAPAGTO, TIPOFORMAPAGTO FROM TFORMAPAGTO ORDER BY "
                                    "CODCOLIGADA, CODFORMAPAGTO")),
              QString::fromLatin1(c.Gravado));
    if (f->GetDataSet()->State() != dsBrowse)
      f->GetDataSet()->Cancel();
    f->close();
    Fecha();
  }
}

// Deleting one of two debit lines takes that line's apportionment and keeps the other's; a
// payment means whose deletion the database refuses keeps its lines and apportionment.
TEST_P(FormaPagamentoJanela, LinesGoWithTheirApportionmentOnly)
{
  Exec(
      QStringLiteral("INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, CODFORMAPAGTO, TIPOFORMAPAGTO, INATIVO) "
                     "VALUES (1, 5, 'CHQ', 1, 0)"));
  Exec(
      QStringLiteral("INSERT INTO TFORMAPAGTOCONT (CODCOLIGADA, IDFORMAPAGTOCONT, IDFORMAPAGTO, TIPO, CODCOLCONTA, "
                     "CODCONTA, PERCENTUAL) VALUES (1, 10, 5, 1, 1, '1.1.01', 50), (1, 11, 5, 1, 1, '2.1.01', 50)"));
  Exec(
      QStringLiteral("INSERT INTO TFORMAPAGTORAT (CODCOLIGADA, IDFORMAPAGTO, IDFORMAPAGTOCONT, TIPO, CODCOLCONTA, "
                     "CODCONTA, CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, 5, 10, 1, 1, '1.1.01', 1, 'G1', "
                     "100), (1, 5, 11, 1, 1, '2.1.01', 1, 'G2', 100)"));
  QPointer<TfvFormaPagamento> lista = AbreLista();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdFormaPagamentoExt> f = fdFormaPagamentoExt;
  ASSERT_TRUE(f);
  EXPECT_FALSE(Visivel(f, f->tsCartao));
  ASSERT_TRUE(Visivel(f, f->tsContabilidade));
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  ASSERT_EQ(f->gridDebito->model()->rowCount(), 2);
  ASSERT_TRUE(f->dsDebitos->GetDataSet()->Locate(QStringLiteral("IDFORMAPAGTOCONT"), 10));
  f->gridDebito->setFocus();
  Base->Answer(mrYes);
  f->pnlDebito->ButtonDelete->Button()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDFORMAPAGTOCONT FROM TFORMAPAGTOCONT")), QStringLiteral("11"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDFORMAPAGTOCONT, CODCONTAGER FROM TFORMAPAGTORAT")),
            QStringLiteral("11,G2"));
  f->close();
  Fecha();

  RecusaExclusao("TFORMAPAGTO");
  ASSERT_TRUE(lista);
  lista->Grid->setFocus();
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Base->Answer(mrOk);
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Contagem(), QStringLiteral("1,1,1"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
}

QX_INSTANTIATE_DB_TEST(FormaPagamentoJanela);

}  // namespace
