// A sale typed in "Vendas e Outras Saídas" whose type generates its receivables when it is
// stored: saved, changed and deleted from its form as a user does, the entries read back.
#include "MovimentoMenuFixture.h"
#include "LookupTyping.h"
#include "MDDFatPed.h"
#include "MDdMovimento.h"
#include "MDvLanctosAbertos.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "db/TField.h"
#include <QtWidgets/QRadioButton>

namespace {

class VendaFinanceiro : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    const QList<QPair<const char*, QVariant>> tipo{{"TIPODESTIN", "C"},
                                                   {"EDICAOCONDPGTO", "E"},
                                                   {"EDICAOSERIE", "E"},
                                                   {"EDICAONUMEROMOV", "E"},
                                                   {"EDICAOLOCALESTOQUE", "E"},
                                                   {"FATURA", 1},
                                                   {"FATURAMANUTENCAO", 1},
                                                   {"TIPODOCGERADO", "O"},
                                                   {"CODTDOLANDUP", "DUP"},
                                                   {"CODTDOLANNF", "NF"},
                                                   {"BUSCARTIPODOCDUPEM", "T"},
                                                   {"NUMERACAOLAN", "F"},
                                                   {"PAGOURECLAN", 1},
                                                   {"DATABASEVENCLAN", "E"},
                                                   {"DATAEMISSAOLAN", "E"},
                                                   {"CODFRMRATEIOLAN", "TOT"},
                                                   {"HISTORICOLAN", "[NUM] - [NOM]"},
                                                   {"EDITARFORMAPAGAMENTO", 0},
                                                   {"CODCOLCXA", 1},
                                                   {"CODCXALAN", "CX1"}};
    for (const auto& c : tipo)
      Tipo(QString::fromLatin1(c.first), c.second);
    Exec(QStringLiteral("UPDATE TITMTMV SET EDICAODATAEMISSAO = 'E' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR) "
                       "VALUES (1, 'C001', 'Marmoraria Sul Ltda', 'Marmoraria Sul', 1, 1, 'J')"));
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
    Exec(QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)"));
    for (const char* tdo : {"DUP", "NF"})
      ExecV(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, :1, 3, "
                           "'N', '-')"),
            {QString::fromLatin1(tdo)});
    Exec(QStringLiteral(
        "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'TOT', 'Total', '900')"));
    // three instalments 30, 60 and 90 days after the issue
    Exec(QStringLiteral(
        "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
        "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '003', '30/60/90', "
        "'0', '1', 'U', 'N', 100, 3, 30, 30, 'C', '0')"));
    Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')"));
    // tables of the loan and pass-on subsystems, not built yet, that the entry checks read
    const char* ausentes[][2] = {
        {"FREPASSE",
         "CREATE TABLE FREPASSE (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, IDLANREPASSE "
         "INTEGER, PRIMARY KEY (CODCOLIGADA, IDLAN))"},
        {"FEMPRESTIMOREL",
         "CREATE TABLE FEMPRESTIMOREL (CODCOLIGADA SMALLINT NOT NULL, IDEMPRESTIMO INTEGER NOT "
         "NULL, IDLAN INTEGER NOT NULL, PRIMARY KEY (CODCOLIGADA, IDEMPRESTIMO, IDLAN))"},
        {"FIRRF",
         "CREATE TABLE FIRRF (CODRECEITA VARCHAR(10) NOT NULL, CODRECEITAOFICIAL VARCHAR(10), ALIQUOTA "
         "NUMERIC(15,4), PRIMARY KEY (CODRECEITA))"}};
    for (const auto& t : ausentes)
      if (!ExisteTabela(Db, QString::fromLatin1(t[0])))
        Db->Execute(QString::fromLatin1(t[1]), {});
    LimpaCachesDoModulo();
    // document numbers of up to twelve characters
    Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 72"));
    Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 72, 12)"));
    FParametros = *ParametrosPecuno();
    ParametrosPecuno()->TamNumeroDoc = 12;
  }
  void TearDown() override
  {
    *ParametrosPecuno() = FParametros;
    MovimentoMenu::TearDown();
  }
  TPECXParametros FParametros;

  // The sale type's column, in whichever of its three tables holds it.
  void Tipo(const QString& Coluna, const QVariant& Valor)
  {
    for (const char* tabela : {"TTMV", "TTMVEXT", "TITMTMV"}) {
      const QString t = QString::fromLatin1(tabela);
      if (!ExisteCampoDB(t, Coluna))
        continue;
      ExecV(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'").arg(t, Coluna),
            {Valor});
      return;
    }
    ADD_FAILURE() << "coluna " << Coluna.toStdString();
  }
  bool ExisteCampoDB(const QString& Tabela, const QString& Coluna)
  {
    return ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"), {Tabela, Coluna});
  }

  TfdMDMovimento* Form() const
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TfdMDMovimento*>(s->widget()))
        return f;
    return nullptr;
  }
  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  int Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, 0).toInt();
  }
  // "number due-date value status history" of the movement's entries, by number.
  QStringList Lancamentos(int IdMov)
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db,
                           QStringLiteral("SELECT NUMERODOCUMENTO, DATAVENCIMENTO, VALORORIGINAL, STATUSLAN, PAGREC, "
                                          "NFOUDUP, HISTORICO FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV = %1 ORDER BY "
                                          "NUMERODOCUMENTO")
                               .arg(IdMov)))
      r << QStringLiteral("%1 %2 %3 %4/%5/%6 %7")
               .arg(l.value(0).toString(), l.value(1).toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")))
               .arg(l.value(2).toDouble())
               .arg(l.value(3).toInt())
               .arg(l.value(4).toInt())
               .arg(l.value(5).toInt())
               .arg(l.value(6).toString());
    return r;
  }
  QString Marcas(int IdMov)
  {
    const QVariantList l =
        qxtest::SelectAll(*Db, QStringLiteral("SELECT GEROUFATURA, NUMEROLCTGERADO, NUMEROLCTABERTO, "
                                              "IDMOVLCTPECUNO, FLAGAGRUPADOPECUNO, STATUS FROM TMOV WHERE "
                                              "CODCOLIGADA = 1 AND IDMOV = %1")
                                   .arg(IdMov))
            .value(0);
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(l.value(0).toInt())
        .arg(l.value(1).toInt())
        .arg(l.value(2).toInt())
        .arg(l.value(3).toInt() == IdMov ? QStringLiteral("proprio") : l.value(3).toString())
        .arg(l.value(4).toInt())
        .arg(l.value(5).toString());
  }
};

// Typed, saved: three receivables; changed and saved again: the three regenerated; a
// settled one refuses the deletion with nothing changed; deleted: none left.
TEST_P(VendaFinanceiro, SaleSavedChangedAndDeletedCarriesItsReceivables)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  Digita(f->cNUMEROMOV, QStringLiteral("000777"));
  TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
  Digita(f->cDATAEMISSAO, QStringLiteral("10/06/2024"));
  TypeIntoSearch(f->cCODCFO, QStringLiteral("C001"));
  TypeIntoSearch(f->cCODCPG, QStringLiteral("003"));
  TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  const int id = Valor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = '000777'"));
  ASSERT_GT(id, 0);
  const QStringList esperados{QStringLiteral("000777-01 10/07/2024 300 0/1/0 000777 - Marmoraria Sul"),
                              QStringLiteral("000777-02 09/08/2024 300 0/1/0 000777 - Marmoraria Sul"),
                              QStringLiteral("000777-03 08/09/2024 300 0/1/0 000777 - Marmoraria Sul")};
  EXPECT_EQ(Lancamentos(id), esperados);
  EXPECT_EQ(Marcas(id), QStringLiteral("0 3 3 proprio 0 F"));
  const int primeiro = Valor(QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE IDMOV = :1"), {id});
  Fecha(f);

  // changed and confirmed: the entries are made again, once
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  Digita(f->cDATAEMISSAO, QStringLiteral("12/06/2024"));
  Base->Answer(mrYes, SConfirmEdit);
  QTest::mouseClick(f->btnOK, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QStringList novos = Lancamentos(id);
  ASSERT_EQ(novos.size(), 3) << novos.join(u'|').toStdString();
  EXPECT_TRUE(novos.at(0).startsWith(QStringLiteral("000777-01 12/07/2024 300 "))) << novos.at(0).toStdString();
  EXPECT_GT(Valor(QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE IDMOV = :1"), {id}), primeiro);

  // a settled entry refuses the deletion; nothing is deleted
  ExecV(QStringLiteral("UPDATE FLAN SET STATUSLAN = 1, VALORBAIXADO = VALORORIGINAL WHERE IDMOV = :1 AND "
                       "NUMERODOCUMENTO = '000777-02'"),
        {id});
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  Base->Answer(mrOk, QStringLiteral("impossível cancelar lançamento baixado"));
  QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1 AND STATUSLAN = 0"), {id}), 2);
  EXPECT_EQ(Lancamentos(id).size(), 3);
  if (Form())
    Fecha(Form());

  // open again: the deletion takes the entries along
  ExecV(QStringLiteral("UPDATE FLAN SET STATUSLAN = 0, VALORBAIXADO = 0 WHERE IDMOV = :1"), {id});
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE IDMOV = :1"), {id}), 0);
  EXPECT_EQ(Base->Pending(), 0);
}

// Saved, the sale's receivables are the customer's open entries that Ctrl+Shift+L shows
// from the header form.
TEST_P(VendaFinanceiro, OpenEntriesWindowShowsTheSalesReceivables)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  Digita(f->cNUMEROMOV, QStringLiteral("000778"));
  TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
  Digita(f->cDATAEMISSAO, QStringLiteral("10/06/2024"));
  TypeIntoSearch(f->cCODCFO, QStringLiteral("C001"));
  TypeIntoSearch(f->cCODCPG, QStringLiteral("003"));
  TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_GT(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE NUMERODOCUMENTO LIKE '000778-%'")), 0);
  QStringList documentos;
  bool aberta = false;
  When<TfvLanctosAbertos>([&](TfvLanctosAbertos* V) {
    aberta = true;
    QTest::mouseClick(V->rbAbertos, Qt::LeftButton);
    QCoreApplication::processEvents();
    TDataSet* d = V->qLancamentos;
    for (d->First(); !d->Eof(); d->Next())
      documentos << d->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString();
    documentos.sort();
    V->btnOK->click();
  });
  QApplication::setActiveWindow(f->window());
  f->cNUMEROMOV->setFocus();
  QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : f->cNUMEROMOV;
  QTest::keyClick(alvo, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  QCoreApplication::processEvents();
  EXPECT_TRUE(aberta);
  EXPECT_EQ(documentos, (QStringList{"000778-01", "000778-02", "000778-03"}));
  Fecha(f);
}

}  // namespace

// A type that generates its entries later: saved sales have none; "Gerar Financeiro" in the
// list generates them, asking yes or no for one marked sale and offering the options for two.
TEST_P(VendaFinanceiro, ListGeneratesTheEntriesOfMarkedSales)
{
  Tipo(QStringLiteral("FATURAMANUTENCAO"), 0);
  Exec(QStringLiteral("UPDATE TUSRTMV SET LANCAR = 1 WHERE CODCOLIGADA = 1"));
  LimpaCachesDoModulo();
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->btnGerarFin->isVisibleTo(v) && v->btnGerarFin->isEnabled());
  QList<int> ids;
  for (const char* numero : {"000801", "000802", "000803"}) {
    auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
    ASSERT_TRUE(f);
    Digita(f->cNUMEROMOV, QString::fromLatin1(numero));
    TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
    Digita(f->cDATAEMISSAO, QStringLiteral("10/06/2024"));
    TypeIntoSearch(f->cCODCFO, QStringLiteral("C001"));
    TypeIntoSearch(f->cCODCPG, QStringLiteral("003"));
    TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    Fecha(f);
    ids << Valor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = :1"),
                 {QString::fromLatin1(numero)});
    ASSERT_GT(ids.last(), 0);
    EXPECT_TRUE(Lancamentos(ids.last()).isEmpty());
  }
  TQXSDBGrid* g = v->Grid;
  g->resize(900, 400);
  // the rows found first, then clicked with Ctrl as a user marks them
  auto marca = [g, v](const QList<int>& Ids) {
    TDataSet* d = v->GetDataSet();
    QList<int> linhas;
    for (int id : Ids) {
      ASSERT_TRUE(d->Locate(QStringLiteral("IDMOV"), id, {}));
      linhas << d->RecNo() - 1;
    }
    for (int l : linhas) {
      const QModelIndex i = g->model()->index(l, 3);
      g->scrollTo(i);
      QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
    }
  };

  // one marked sale: yes or no, no options
  marca({ids.at(0)});
  Base->Answer(mrYes, QStringLiteral("Confirma a geração dos lançamentos financeiros?"));
  QTest::mouseClick(v->btnGerarFin, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Lancamentos(ids.at(0)).size(), 3);
  EXPECT_TRUE(Lancamentos(ids.at(1)).isEmpty());

  // two marked: the options, "Gerar" chosen; each sale gets its own three
  g->setFocus();
  QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier);
  marca({ids.at(1), ids.at(2)});
  ASSERT_EQ(g->SelectedRows().size(), 2) << g->SelectedRows().size();
  QStringList opcoes;
  When<TfDFatPed>([&](TfDFatPed* D) {
    opcoes = D->Itens();
    D->SetItemIndex(1);
    D->btnOk->click();
  });
  QTest::mouseClick(v->btnGerarFin, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(opcoes, QStringList({QStringLiteral("Gerar Todos"), QStringLiteral("Gerar"), QStringLiteral("Agrupar")}));
  EXPECT_EQ(Lancamentos(ids.at(0)).size(), 3);
  for (int id : {ids.at(1), ids.at(2)})
    EXPECT_EQ(Marcas(id), QStringLiteral("0 3 3 proprio 0 F"));
  EXPECT_EQ(Base->Pending(), 0);
}

QX_INSTANTIATE_DB_TEST(VendaFinanceiro);
