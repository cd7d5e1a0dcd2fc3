// "Faturamento ( Integração Financeira )" as a user meets it: a sale's receivables generated
// from the sales list, the view shown with them, values typed into the entries' cells and
// the view closed with "Fechar"; the database read afterwards.
#include "VendaFinanceiroFixture.h"
#include "MDDMDIF.h"
#include "PEdCheque.h"
#include "PEmBmp.h"
#include "ui/Actions.h"
#include "MDMovimentoFat.h"
#include "MDmFat.h"
#include "MDmLan.h"
#include "QXSControls.h"
#include <QtWidgets/QCheckBox>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

namespace {

class MovimentoFat : public VendaFinanceiro {
protected:
  void SetUp() override
  {
    VendaFinanceiro::SetUp();
    Tipo(QStringLiteral("FATURAMANUTENCAO"), 0);
    Exec(QStringLiteral("UPDATE TUSRTMV SET LANCAR = 1 WHERE CODCOLIGADA = 1"));
    LimpaCachesDoModulo();
  }
  // A sale typed and saved in the list's form, without entries yet; its IDMOV.
  int Venda(TfvMovimento* V, const char* Numero)
  {
    auto* f = Clica<TfdMDMovimento>(V, "btnNovo");
    if (!f)
      return 0;
    Digita(f->cNUMEROMOV, QString::fromLatin1(Numero));
    TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
    Digita(f->cDATAEMISSAO, QStringLiteral("10/06/2024"));
    TypeIntoSearch(f->cCODCFO, QStringLiteral("C001"));
    TypeIntoSearch(f->cCODCPG, QStringLiteral("003"));
    TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    Fecha(f);
    return Valor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = :1"),
                 {QString::fromLatin1(Numero)});
  }
  // The sale marked with a Ctrl click and "Gerar Financeiro" confirmed; the view's steps run
  // while it is shown.
  void GeraFinanceiro(TfvMovimento* V, int IdMov)
  {
    TQXSDBGrid* g = V->Grid;
    g->resize(900, 400);
    ASSERT_TRUE(V->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}));
    const QModelIndex i = g->model()->index(V->GetDataSet()->RecNo() - 1, 3);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
    Base->Answer(mrYes, QStringLiteral("Confirma a geração dos lançamentos financeiros?"));
    QTest::mouseClick(V->btnGerarFin, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Keys as a user presses them in the grid: into the cell editor once one is open.
  static QWidget* Alvo(TQXSDBGrid* G) { return G->CellEditor() ? G->CellEditor() : static_cast<QWidget*>(G); }
  static void DigitaCelula(TQXSDBGrid* G, const QString& Texto)
  {
    for (QChar c : Texto)
      QTest::keyClicks(Alvo(G), QString(c));
  }
  static void TeclaCelula(TQXSDBGrid* G, Qt::Key K) { QTest::keyClick(Alvo(G), K); }
  static int ColunaValor(TQXSDBGrid* G) { return GetColumnByFieldName(G, QStringLiteral("VALORORIGINAL"))->Index(); }
  QStringList Valores(int IdMov)
  {
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(
             *Db, QStringLiteral("SELECT VALORORIGINAL FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV = %1 ORDER BY IDLAN")
                      .arg(IdMov)))
      r << QString::number(l.value(0).toDouble(), 'f', 2);
    return r;
  }
};

// The view lists the three receivables just generated; the buttons the type does not ask
// for stay hidden, Ctrl+Del deletes nothing, and "Fechar" closes the agreeing entries.
TEST_P(MovimentoFat, GeneratedEntriesShownAndClosedWhenTheyAgree)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000901");
  ASSERT_GT(id, 0);
  bool visto = false;
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    visto = true;
    EXPECT_TRUE(F->Caption().startsWith(QStringLiteral("Faturamento ( Integração Financeira )")));
    TDataSet* lan = F->Lan()->qLan;
    EXPECT_EQ(lan->RecordCount(), 3);
    EXPECT_FALSE(F->btnFaturas->isVisibleTo(F));
    EXPECT_FALSE(F->btnRefazTrb->isVisibleTo(F));
    for (QWidget* w :
         std::initializer_list<QWidget*>{F->btnECheque, F->btnRCheque, F->chkUmCheque, F->btnNovo, F->btnExcluir})
      EXPECT_FALSE(w->isVisibleTo(F)) << w->objectName().toStdString();
    EXPECT_TRUE(F->CalcLiquido->isEnabled());
    F->Grid->setFocus();
    QTest::keyClick(F->Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(lan->RecordCount(), 3);
    F->btnOk->click();
  });
  GeraFinanceiro(v, id);
  EXPECT_TRUE(visto);
  EXPECT_EQ(Valores(id), (QStringList{"300.00", "300.00", "300.00"}));
  EXPECT_EQ(Base->Pending(), 0);
  // the closed view gave its data modules back
  for (TDataModule* m : Screen->DataModules())
    EXPECT_FALSE(qobject_cast<TdmLan*>(m) || qobject_cast<TdmFat*>(m)) << m->metaObject()->className();
}

// Values typed into the entries' cells are written when the row is left, and the entries
// after the changed one share what remains of the sale's value. A value they cannot absorb
// is refused with the row kept in edit; Esc takes it back and nothing is written.
TEST_P(MovimentoFat, TypedValueSpreadsOverTheFollowingEntries)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000902");
  ASSERT_GT(id, 0);
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    TQXSDBGrid* g = F->Grid;
    TDataSet* lan = F->Lan()->qLan;
    g->setFocus();
    g->SetSelectedIndex(ColunaValor(g));
    const struct {
      const char* Texto;
      const char* Mensagem;
    } recusas[] = {{"900", "Lançamentos não podem ter valor zero."},
                   {"1000", "Valor informado é maior que o restante a distribuir"},
                   {"899,99", "Lançamentos não podem ter valor zero."}};
    for (const auto& r : recusas) {
      SCOPED_TRACE(r.Texto);
      DigitaCelula(g, QString::fromLatin1(r.Texto));
      Base->Answer(mrOk, QString::fromUtf8(r.Mensagem));
      TeclaCelula(g, Qt::Key_Down);
      EXPECT_EQ(lan->State(), dsEdit);
      EXPECT_EQ(lan->RecNo(), 1);
      TeclaCelula(g, Qt::Key_Escape);
      EXPECT_EQ(lan->State(), dsBrowse);
      EXPECT_EQ(Valores(id), (QStringList{"300.00", "300.00", "300.00"}));
    }
    EXPECT_EQ(Base->Pending(), 0);

    DigitaCelula(g, QStringLiteral("200"));
    EXPECT_EQ(lan->State(), dsEdit);
    TeclaCelula(g, Qt::Key_Down);
    EXPECT_EQ(lan->State(), dsBrowse);
    EXPECT_EQ(lan->RecNo(), 2);
    EXPECT_EQ(Valores(id), (QStringList{"200.00", "350.00", "350.00"}));
    // the second entry leaves the rest to the last one
    DigitaCelula(g, QStringLiteral("400"));
    TeclaCelula(g, Qt::Key_Up);
    EXPECT_EQ(Valores(id), (QStringList{"200.00", "400.00", "300.00"}));
    EXPECT_EQ(g->model()->index(2, ColunaValor(g)).data().toString(), QStringLiteral("300,00"));
    F->btnOk->click();
  });
  GeraFinanceiro(v, id);
  EXPECT_EQ(Valores(id), (QStringList{"200.00", "400.00", "300.00"}));
  EXPECT_EQ(Base->Pending(), 0);
}

// Which entries a value may be typed into, as a table: the type's entry edition option, an
// invoice entry (refused when the key is typed), an invoice's instalment (its value is
// read-only) and a free one.
TEST_P(MovimentoFat, EditRulesOfTheMovementsEntries)
{
  const struct {
    const char* Nome;
    const char* Edicao;  // the type's EDICAOLAN
    const char* Alteracao;  // what the first entry is changed to before the view reads it
    const char* Mensagem;  // the refusal shown, when there is one
    QStringList Valores;  // the entries afterwards
  } casos[] = {
      {"livre", "E", "", nullptr, {"2.00", "449.00", "449.00"}},
      {"tipo só mostra", "M", "", "Lançamento não pode ser alterado!", {"300.00", "300.00", "300.00"}},
      {"fatura", "E", "CODTDO = 'FATURA'", "Lançamento não pode ser alterado!", {"300.00", "300.00", "300.00"}},
      {"parcela de fatura: só leitura", "E", "NFOUDUP = 1", nullptr, {"300.00", "300.00", "300.00"}},
      {"baixado: só leitura", "E", "STATUSLAN = 1", nullptr, {"300.00", "300.00", "300.00"}},
      {"remetido ao banco: só leitura", "E", "CNABSTATUS = 1", nullptr, {"300.00", "300.00", "300.00"}},
  };
  int numero = 910;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    // the list holds the type read from the caches: it is opened again after the change
    Tipo(QStringLiteral("EDICAOLAN"), QString::fromLatin1(c.Edicao));
    LimpaCachesDoModulo();
    TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    const int id = Venda(v, QStringLiteral("000%1").arg(numero++).toLatin1().constData());
    ASSERT_GT(id, 0);
    When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
      if (*c.Alteracao) {
        Exec(QStringLiteral("UPDATE FLAN SET %1 WHERE CODCOLIGADA = 1 AND IDLAN = (SELECT MIN(IDLAN) FROM FLAN "
                            "WHERE CODCOLIGADA = 1 AND IDMOV = %2)")
                 .arg(QLatin1String(c.Alteracao))
                 .arg(id));
        F->Lan()->Reabre();
      }
      TQXSDBGrid* g = F->Grid;
      g->setFocus();
      g->SetSelectedIndex(ColunaValor(g));
      if (c.Mensagem)
        Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
      DigitaCelula(g, QStringLiteral("2"));
      TeclaCelula(g, Qt::Key_Down);
      EXPECT_EQ(Base->Pending(), 0);
      EXPECT_EQ(F->Lan()->qLan->State(), dsBrowse);
      F->btnOk->click();
    });
    GeraFinanceiro(v, id);
    EXPECT_EQ(Valores(id), c.Valores);
    v->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A type with a withheld income tax shows "Refaz tributação dos lançamentos": declined, the
// entries' tax rows stay as they are; confirmed, the movement's tax is spread over them again.
TEST_P(MovimentoFat, WithheldTaxSpreadAgainWhenConfirmed)
{
  Exec(
      QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC, CODRECEITA) VALUES (1, 'IR', '18', "
                     "'1708')"));
  Exec(
      QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES (1, "
                     "'2.2.01', 'M', 1, 'IR')"));
  LimpaCachesDoModulo();
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000920");
  ASSERT_GT(id, 0);
  ExecV(QStringLiteral("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR) "
                       "VALUES (1, :1, 0, 'IR', 900, 1.5, 13.5)"),
        {id});
  const auto tributos = [&] {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT T.CODTRB, T.VALOR FROM FTRBLAN T JOIN FLAN L ON L.CODCOLIGADA = "
                                               "T.CODCOLIGADA AND L.IDLAN = T.IDLAN WHERE L.CODCOLIGADA = 1 AND "
                                               "L.IDMOV = %1 ORDER BY L.IDLAN")
                                    .arg(id)))
      r << QStringLiteral("%1 %2").arg(l.value(0).toString(), QString::number(l.value(1).toDouble(), 'f', 2));
    return r;
  };
  const QStringList espalhados{"IR 4.50", "IR 4.50", "IR 4.50"};
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    ASSERT_TRUE(F->btnRefazTrb->isVisibleTo(F));
    EXPECT_EQ(tributos(), espalhados);
    Exec(QStringLiteral("UPDATE FTRBLAN SET VALOR = 1"));
    Base->Answer(mrNo, QStringLiteral("Confirma a regeração dos tributos dos lançamentos?"));
    QTest::mouseClick(F->btnRefazTrb, Qt::LeftButton);
    EXPECT_EQ(tributos(), (QStringList{"IR 1.00", "IR 1.00", "IR 1.00"}));
    Base->Answer(mrYes, QStringLiteral("Confirma a regeração dos tributos dos lançamentos?"));
    QTest::mouseClick(F->btnRefazTrb, Qt::LeftButton);
    EXPECT_EQ(tributos(), espalhados);
    EXPECT_EQ(Base->Pending(), 0);
    F->btnOk->click();
  });
  GeraFinanceiro(v, id);
  EXPECT_EQ(Base->Pending(), 0);
}

// With the accounting integration and a type whose entries are accounted at inclusion, a
// typed value spreads over the following entries and each of them gets its accounting
// rows again, from the customer's debit and credit accounts, at its new value.
TEST_P(MovimentoFat, SpreadRebuildsTheFollowingEntriesAccounting)
{
  // the accounting integration, and the entries' "Contábil" column in use
  Tipo(QStringLiteral("CONTABILLAN"), QStringLiteral("C"));
  Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID IN (64, 77)"));
  Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 64, 1), (1, 77, 1)"));
  LimpaCachesDoModulo();
  ParametrosPecuno()->IntegracaoQXRatium = true;
  ParametrosPecuno()->UsarContabilOuNao = true;
  for (const auto& [conta, nome] : {std::pair{"1.1", "Clientes"}, std::pair{"3.1", "Receitas"}})
    ExecV(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, RATEIO) VALUES (1, :1, :2, "
                         ":3, '0')"),
          {QString::fromLatin1(conta), QString::fromLatin1(nome), QString::fromLatin1(conta)});
  Exec(
      QStringLiteral("INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, TIPO, PAGREC, PERCENTUAL, "
                     "CODCOLCONTA, CODCONTA, CODFILIAL) VALUES (1, 1, 1, 'C001', 1, 1, 100, 1, '1.1', 1), "
                     "(1, 2, 1, 'C001', 2, 1, 100, 1, '3.1', 1)"));
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000904");
  ASSERT_GT(id, 0);
  // "entry value: debit account value, credit account value" by entry
  const auto contabil = [&] {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral(
                                    "SELECT L.IDLAN, L.VALORORIGINAL, C.TIPO, C.CODCONTA, C.VALOR FROM FLAN L JOIN "
                                    "ZLANCONT C ON C.CODCOLIGADA = L.CODCOLIGADA AND C.IDLAN = L.IDLAN WHERE "
                                    "L.CODCOLIGADA = 1 AND L.IDMOV = %1 AND C.ATIVO = 1 ORDER BY L.IDLAN, C.TIPO")
                                    .arg(id)))
      r << QStringLiteral("%1 %2 %3 %4")
               .arg(QString::number(l.value(1).toDouble(), 'f', 2), l.value(2).toString(), l.value(3).toString(),
                    QString::number(l.value(4).toDouble(), 'f', 2));
    return r;
  };
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(TIPOCONTABILLAN) FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id}),
              1);
    TQXSDBGrid* g = F->Grid;
    g->setFocus();
    g->SetSelectedIndex(ColunaValor(g));
    DigitaCelula(g, QStringLiteral("200"));
    TeclaCelula(g, Qt::Key_Down);
    EXPECT_EQ(Base->Pending(), 0);
    F->btnOk->click();
  });
  GeraFinanceiro(v, id);
  EXPECT_EQ(Valores(id), (QStringList{"200.00", "350.00", "350.00"}));
  // every entry has its inclusion accounting: the changed one's follows its new value too
  EXPECT_EQ(contabil(), (QStringList{"200.00 1 1.1 200.00", "200.00 2 3.1 200.00", "350.00 1 1.1 350.00",
                                     "350.00 2 3.1 350.00", "350.00 1 1.1 350.00", "350.00 2 3.1 350.00"}));
  EXPECT_EQ(Base->Pending(), 0);
}

// The changed entry and the ones after it are written in one transaction: when one of
// them cannot be written (another user removed it), none is, and the view shows the
// stored values again.
TEST_P(MovimentoFat, SpreadWritesAllEntriesOrNone)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000903");
  ASSERT_GT(id, 0);
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    TQXSDBGrid* g = F->Grid;
    TDataSet* lan = F->Lan()->qLan;
    const int ultimo = Valor(QStringLiteral("SELECT MAX(IDLAN) FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id});
    Exec(QStringLiteral("DELETE FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = %1").arg(ultimo));
    g->setFocus();
    g->SetSelectedIndex(ColunaValor(g));
    DigitaCelula(g, QStringLiteral("200"));
    Base->Answer(mrOk, QStringLiteral("Erro ao atualizar lançamento."));
    TeclaCelula(g, Qt::Key_Down);
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(Valores(id), (QStringList{"300.00", "300.00"}));
    EXPECT_FALSE(lan->UpdatesPending());
    EXPECT_EQ(g->model()->index(0, ColunaValor(g)).data().toString(), QStringLiteral("300,00"));
    EXPECT_EQ(g->model()->index(1, ColunaValor(g)).data().toString(), QStringLiteral("300,00"));
    F->btnOk->click();
  });
  GeraFinanceiro(v, id);
  EXPECT_EQ(Valores(id), (QStringList{"300.00", "300.00"}));
  EXPECT_EQ(Base->Pending(), 0);
}

// The last entry typed to a value the sale does not have: "Fechar" opens the difference
// dialog with the three values; its buttons put the difference on the first or the last
// entry, or leave it to be corrected by hand, when closing is refused until the entries
// agree again. A difference the entry cannot take is refused and the view stays open.
TEST_P(MovimentoFat, DifferenceDialogSettlesTheTotalOnClosing)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const struct {
    const char* Numero;
    const char* Digitado;
    const char* Botao;
    const char* Encontrado;
    const char* Diferenca;
    const char* Recusa;  // the message of a refused adjustment or a refused close
    QStringList Final;
  } casos[] = {
      {"000911", "310", "btnPrimeiro", "910.00", "-10.00", nullptr, {"290.00", "300.00", "310.00"}},
      {"000912", "299,99", "btnUltimo", "899.99", "0.01", nullptr, {"300.00", "300.00", "300.00"}},
      {"000913", "300,01", "btnUltimo", "900.01", "-0.01", nullptr, {"300.00", "300.00", "300.00"}},
      {"000914",
       "305",
       "btnManual",
       "905.00",
       "-5.00",
       "Valores dos lançamentos não estão batendo!",
       {"300.00", "300.00", "300.00"}},
      {"000915",
       "1300",
       "btnPrimeiro",
       "1900.00",
       "-1000.00",
       "Acerto automático impossível.",
       {"300.00", "300.00", "300.00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Numero);
    const int id = Venda(v, c.Numero);
    ASSERT_GT(id, 0);
    QStringList rotulos;
    // the user corrects the last entry back to 300 and closes again
    const auto corrige = [this, id](TfdMDMovimentoFat* F) {
      TQXSDBGrid* g = F->Grid;
      F->Lan()->qLan->Last();
      g->setFocus();
      g->SetSelectedIndex(ColunaValor(g));
      DigitaCelula(g, QStringLiteral("300"));
      TeclaCelula(g, Qt::Key_Up);
      EXPECT_EQ(Valores(id), (QStringList{"300.00", "300.00", "300.00"}));
      F->btnOk->click();
    };
    When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
      TQXSDBGrid* g = F->Grid;
      F->Lan()->qLan->Last();
      g->setFocus();
      g->SetSelectedIndex(ColunaValor(g));
      DigitaCelula(g, QString::fromLatin1(c.Digitado));
      TeclaCelula(g, Qt::Key_Up);
      // the last entry spreads over nothing: written as typed
      EXPECT_EQ(Valores(id).value(2),
                QString::number(QString::fromLatin1(c.Digitado).replace(u',', u'.').toDouble(), 'f', 2));
      When<TfdmDiferenca>([&](TfdmDiferenca* D) {
        rotulos << D->lblValorTotal->text() << D->lblValorEncontrado->text() << D->lblvalorDiferenca->text();
        auto* b = D->findChild<QPushButton*>(QString::fromLatin1(c.Botao));
        ASSERT_NE(b, nullptr);
        if (QString::fromLatin1(c.Botao) == QLatin1String("btnManual"))
          // closing is refused once this dialog is gone; then the user corrects the entry
          QTimer::singleShot(0, F, [&, F] { corrige(F); });
        QTest::mouseClick(b, Qt::LeftButton);
      });
      if (c.Recusa)
        Base->Answer(mrOk, QString::fromUtf8(c.Recusa));
      QTest::mouseClick(F->btnOk, Qt::LeftButton);
      if (c.Recusa && QString::fromLatin1(c.Botao) != QLatin1String("btnManual")) {
        EXPECT_EQ(F->ModalResult(), mrNone);
        corrige(F);
      }
    });
    GeraFinanceiro(v, id);
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Valor Esperado: 900.00"),
                                    QStringLiteral("Valor Encontrado: ") + QString::fromLatin1(c.Encontrado),
                                    QStringLiteral("Diferenca : ") + QString::fromLatin1(c.Diferenca)}));
    EXPECT_EQ(Valores(id), c.Final);
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// The sale's header form, opened with "Editar" on its row once its entries exist, shows
// "Faturamento", which opens the view on them; while the header is being changed the
// button asks to save first and opens nothing.
TEST_P(MovimentoFat, HeaderFormButtonOpensTheEntries)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000921");
  ASSERT_GT(id, 0);
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  // no entries yet, and the type keeps none itself
  EXPECT_FALSE(f->btnFinanceiro->isVisibleTo(f));
  Fecha(f);
  When<TfdMDMovimentoFat>([](TfdMDMovimentoFat* F) { F->btnOk->click(); });
  GeraFinanceiro(v, id);

  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->btnFinanceiro->isVisibleTo(f));
  EXPECT_EQ(f->btnFinanceiro->text(), QStringLiteral("Faturamento"));
  EXPECT_TRUE(f->btnFinanceiro->isEnabled());
  QStringList vistos;
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    TDataSet* lan = F->Lan()->qLan;
    for (lan->First(); !lan->Eof(); lan->Next())
      vistos << lan->FieldByName(QStringLiteral("IDMOV"))->AsString() + u' ' +
                    lan->FieldByName(QStringLiteral("VALORORIGINAL"))->AsString();
    // the sale's value is known here too: a typed value spreads over the others
    lan->First();
    F->Grid->setFocus();
    F->Grid->SetSelectedIndex(ColunaValor(F->Grid));
    DigitaCelula(F->Grid, QStringLiteral("100"));
    TeclaCelula(F->Grid, Qt::Key_Down);
    F->btnOk->click();
  });
  QTest::mouseClick(f->btnFinanceiro, Qt::LeftButton);
  const QString linha = QString::number(id) + QStringLiteral(" 300");
  EXPECT_EQ(vistos, (QStringList{linha, linha, linha}));
  EXPECT_EQ(Valores(id), (QStringList{"100.00", "400.00", "400.00"}));

  ClicaAba(f, f->tsObservacoes);
  Digita(f->cCAMPOLIVRE1, QStringLiteral("Chapas"));
  ClicaAba(f, f->tsIdentificacao);
  Base->Answer(mrOk, QStringLiteral("Salve o Movimento Antes !"));
  QTest::mouseClick(f->btnFinanceiro, Qt::LeftButton);
  Base->Answer(mrYes, QStringLiteral("Abandona as alterações ?"));
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Valores(id), (QStringList{"100.00", "400.00", "400.00"}));
}

// The status pictures of the entries are drawn in their own columns, beside the value
// column that is still typed into.
TEST_P(MovimentoFat, EntryPicturesBesideTheTypedColumns)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000931");
  ASSERT_GT(id, 0);
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    TQXSDBGrid* g = F->Grid;
    ASSERT_NE(PecunoBitmaps(), nullptr);
    EXPECT_EQ(g->Columns(0)->FieldName, QStringLiteral("Icone"));
    EXPECT_EQ(g->Columns(1)->FieldName, QStringLiteral("Status"));
    g->resize(700, 200);
    const QImage tela = g->viewport()->grab().toImage();
    TDataSet* lan = F->Lan()->qLan;
    for (int c : {0, 1}) {
      SCOPED_TRACE(c);
      lan->First();
      const QString nome = FiguraLancamentoMov(g->Columns(c)->FieldName, lan);
      const QPixmap* figura = PecunoBitmaps()->Imagem(nome);
      ASSERT_NE(figura, nullptr) << nome.toStdString();
      const QRect celula = g->visualRect(g->model()->index(0, c));
      const QImage desenho = figura->toImage().convertToFormat(QImage::Format_RGB32);
      const QImage visto = tela.copy(celula.x() + 2, celula.y() + 2, desenho.width(), desenho.height())
                               .convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(visto.pixel(desenho.width() / 2, desenho.height() / 2),
                desenho.pixel(desenho.width() / 2, desenho.height() / 2));
    }
    EXPECT_EQ(FiguraLancamentoMov(QStringLiteral("Icone"), lan), QStringLiteral("bmpRec"));
    // a picture column takes no typing; the value column does
    g->setFocus();
    g->SetSelectedIndex(0);
    DigitaCelula(g, QStringLiteral("5"));
    EXPECT_EQ(g->CellEditor(), nullptr);
    EXPECT_EQ(lan->State(), dsBrowse);
    g->SetSelectedIndex(ColunaValor(g));
    DigitaCelula(g, QStringLiteral("5"));
    EXPECT_NE(qobject_cast<QLineEdit*>(g->CellEditor()), nullptr);
    TeclaCelula(g, Qt::Key_Escape);
    TeclaCelula(g, Qt::Key_Escape);
    EXPECT_EQ(lan->State(), dsBrowse);
    F->btnOk->click();
  });
  GeraFinanceiro(v, id);
  EXPECT_EQ(Valores(id), (QStringList{"300.00", "300.00", "300.00"}));
  EXPECT_EQ(Base->Pending(), 0);
}

// An invoice type's sale reopened through its header form's "Faturamento": without invoices
// "Faturas" springs back up and the entries stay; with them, the invoices grid shows each with
// its side and status pictures and the entries are those of the current invoice; up again,
// every entry comes back.
TEST_P(MovimentoFat, InvoicesShownWithTheirPictures)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000941");
  ASSERT_GT(id, 0);
  When<TfdMDMovimentoFat>([](TfdMDMovimentoFat* F) { F->btnOk->click(); });
  GeraFinanceiro(v, id);
  // the type changed with no view of it open: the caches it reads are dropped
  v->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Tipo(QStringLiteral("TIPODOCGERADO"), QStringLiteral("F"));
  LimpaCachesDoModulo();
  v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->btnFinanceiro->isVisibleTo(f));
  bool visto = false;
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    visto = true;
    ASSERT_TRUE(F->btnFaturas->isVisibleTo(F));
    QTest::mouseClick(F->btnFaturas, Qt::LeftButton);
    EXPECT_FALSE(F->btnFaturas->isChecked());
    EXPECT_FALSE(F->grdFat->isVisibleTo(F));
    EXPECT_EQ(F->Lan()->qLan->RecordCount(), 3);
    F->btnOk->click();
  });
  QTest::mouseClick(f->btnFinanceiro, Qt::LeftButton);
  EXPECT_TRUE(visto);

  // one invoice of each status; the first groups the sale's second entry
  const struct {
    int IdFat, PagRec, Status;
    const char *Icone, *Situacao;
  } faturas[] = {{71, 1, 0, "bmpRec", "bmpFatura"},
                 {72, 2, 1, "bmpPag", "bmpFaturaQuitada"},
                 {73, 1, 2, "bmpRec", "bmpCancelado"},
                 {74, 1, 3, "bmpRec", "bmpFaturaParcial"},
                 {75, 3, 5, "", ""}};
  for (const auto& x : faturas)
    ExecV(QStringLiteral("INSERT INTO FFAT (CODCOLIGADA, IDFAT, CODCOLCFO, CODCFO, NUMERODOCUMENTO, IDMOV, PAGREC, "
                         "STATUSLAN) VALUES (1, :1, 1, 'C001', :2, :3, :4, :5)"),
          {x.IdFat, QStringLiteral("F-%1").arg(x.IdFat), id, x.PagRec, x.Status});
  const int segundo =
      qxtest::SelectAll(
          *Db, QStringLiteral("SELECT IDLAN FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV = %1 ORDER BY IDLAN").arg(id))
          .value(1)
          .value(0)
          .toInt();
  ExecV(QStringLiteral("UPDATE FLAN SET IDFAT = 71 WHERE CODCOLIGADA = 1 AND IDLAN = :1"), {segundo});
  visto = false;
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    visto = true;
    QTest::mouseClick(F->btnFaturas, Qt::LeftButton);
    EXPECT_TRUE(F->btnFaturas->isChecked());
    ASSERT_TRUE(F->grdFat->isVisibleTo(F));
    TDataSet* fat = F->grdFat->DataSet();
    ASSERT_NE(fat, nullptr);
    EXPECT_EQ(fat->RecordCount(), 5);
    TDataSet* lan = F->Lan()->qLan;
    ASSERT_EQ(lan->RecordCount(), 1);
    EXPECT_EQ(lan->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), segundo);
    ASSERT_NE(PecunoBitmaps(), nullptr);
    F->resize(900, 400);
    F->Splitter->setSizes({500, 400});
    const QImage tela = F->grdFat->viewport()->grab().toImage();
    for (int linha = 0; linha < 5; ++linha) {
      ASSERT_TRUE(fat->Locate(QStringLiteral("IDFAT"), faturas[linha].IdFat, {}));
      SCOPED_TRACE(faturas[linha].IdFat);
      const int r = fat->RecNo() - 1;
      for (int c : {0, 1}) {
        const QString nome = FiguraFaturaMov(F->grdFat->Columns(c)->FieldName, fat);
        EXPECT_EQ(nome, QString::fromLatin1(c == 0 ? faturas[linha].Icone : faturas[linha].Situacao));
        if (nome.isEmpty())
          continue;
        // side pictures at the top of the cell, status pictures two pixels below it
        const QPixmap* figura = PecunoBitmaps()->Imagem(nome);
        ASSERT_NE(figura, nullptr) << nome.toStdString();
        const QRect celula = F->grdFat->visualRect(F->grdFat->model()->index(r, c));
        const QImage desenho = figura->toImage().convertToFormat(QImage::Format_RGB32);
        const QImage visto2 =
            tela.copy(celula.x() + 2, celula.y() + (c == 0 ? 0 : 2), desenho.width(), desenho.height())
                .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(visto2.pixel(desenho.width() / 2, desenho.height() / 2),
                  desenho.pixel(desenho.width() / 2, desenho.height() / 2))
            << nome.toStdString();
      }
    }
    // the entries follow the current invoice
    ASSERT_TRUE(fat->Locate(QStringLiteral("IDFAT"), 72, {}));
    EXPECT_EQ(lan->RecordCount(), 0);
    QTest::mouseClick(F->btnFaturas, Qt::LeftButton);
    EXPECT_FALSE(F->grdFat->isVisibleTo(F));
    EXPECT_EQ(lan->RecordCount(), 3);
    F->btnOk->click();
  });
  QTest::mouseClick(f->btnFinanceiro, Qt::LeftButton);
  EXPECT_TRUE(visto);
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

// A type that registers cheques: a receivable's view offers "Cadastrar Cheques", which opens
// the cheque form for the selected entry; cancelled there, nothing is registered.
TEST_P(MovimentoFat, ChequeFormReachedFromTheView)
{
  Tipo(QStringLiteral("CADASTRACHEQLAN"), 1);
  LimpaCachesDoModulo();
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000904");
  ASSERT_GT(id, 0);
  QStringList lista;
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    EXPECT_TRUE(F->btnRCheque->isVisibleTo(F));
    EXPECT_TRUE(F->btnCancelaRCheque->isVisibleTo(F));
    EXPECT_FALSE(F->btnECheque->isVisibleTo(F));
    ASSERT_TRUE(F->chkUmCheque->isVisibleTo(F));
    QTest::mouseClick(F->chkUmCheque, Qt::LeftButton, {}, QPoint(4, F->chkUmCheque->height() / 2));
    EXPECT_TRUE(F->chkUmCheque->isChecked());
    When<TfPEdCheque>([&](TfPEdCheque* C) {
      lista << C->Caption();
      Base->Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
      C->btnCancelar->click();
    });
    QTest::mouseClick(F->btnRCheque, Qt::LeftButton);
    F->btnOk->click();
  });
  GeraFinanceiro(v, id);
  EXPECT_EQ(lista.size(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX")), 0);
  EXPECT_EQ(Base->Pending(), 0);
}

// The selected receivable's cheque registered from the view: account and number typed in the
// cheque form, OK; the view shows the entry with its cheque, and "Cancelar Cheques" reverses it
// through the statement; the other entries keep none.
TEST_P(MovimentoFat, ChequeRegisteredFromTheViewAndReversed)
{
  Tipo(QStringLiteral("CADASTRACHEQLAN"), 1);
  LimpaCachesDoModulo();
  Exec(QStringLiteral("UPDATE GUSUARIO SET CONFIRMABTNOK = 0"));
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const int id = Venda(v, "000905");
  ASSERT_GT(id, 0);
  const auto estados = [this, id] {
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(
             *Db, QStringLiteral("SELECT STATUSEXTRATO FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV = %1 ORDER BY IDLAN")
                      .arg(id)))
      r << QString::number(l.value(0).toInt());
    return r;
  };
  QStringList registrado, estornado;
  int linhas = -1;
  When<TfdMDMovimentoFat>([&](TfdMDMovimentoFat* F) {
    QTest::mouseClick(F->chkUmCheque, Qt::LeftButton, {}, QPoint(4, F->chkUmCheque->height() / 2));
    When<TfPEdCheque>([&](TfPEdCheque* C) {
      QTest::keyClicks(C->cCodCxa, QStringLiteral("CX1"));
      QTest::keyClick(C->cCodCxa, Qt::Key_Tab);
      QCoreApplication::processEvents();
      C->cNUMERODOCUMENTO->setFocus();
      QTest::keyClicks(C->cNUMERODOCUMENTO, QStringLiteral("555"));
      QTest::mouseClick(C->btnOk, Qt::LeftButton);
      QCoreApplication::processEvents();
    });
    QTest::mouseClick(F->btnRCheque, Qt::LeftButton);
    registrado = estados();
    linhas =
        Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE CODCOLIGADA = 1 AND TIPO = 12 AND "
                             "NUMERODOCUMENTO = '555'"));
    F->Lan()->qLan->First();
    QTest::mouseClick(F->btnCancelaRCheque, Qt::LeftButton);
    estornado = estados();
    F->btnOk->click();
  });
  GeraFinanceiro(v, id);
  EXPECT_EQ(linhas, 1);
  EXPECT_EQ(registrado, (QStringList{"12", "0", "0"}));
  EXPECT_EQ(estornado, (QStringList{"0", "0", "0"}));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(MovimentoFat);
