// The open, overdue and settled entries of a movement's party, opened from the movement
// header form by Ctrl+Shift+L as a user does, with its lists, totals and movement search.
#include "MovimentoMenuFixture.h"
#include "../financial-base/ParametrosFinanceirosGuard.h"
#include "MDdMovimento.h"
#include "MDvLanctosAbertos.h"
#include "PEDadosApp.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

namespace {

class LanctosAbertos : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TTMV SET TIPODESTIN = 'F' WHERE CODCOLIGADA = 1 AND CODTMV LIKE '1.%'"));
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    const struct {
      const char* Codigo;
      const char* Nome;
      double Limite;
    } cfos[] = {{"F001", "Pedreira Norte", 5000}, {"F'02", "Granitos D'Oeste", 0}};
    for (const auto& c : cfos)
      ExecV(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, CGCCFO, "
                           "LIMITECREDITO) VALUES (1, :1, :2, :3, 3, 1, '12.345.678/0001-90', :4)"),
            {QString::fromUtf8(c.Codigo), QString::fromUtf8(c.Nome), QString::fromUtf8(c.Nome), c.Limite});
    Exec(
        QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, EMAIL) VALUES (1, 'F001', 1, "
                       "'Ana Souza', 'ana@pedreira.com.br')"));
    // a plain document type (no kind set) and a type of the excluded kind
    Exec(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC) VALUES (1, 'DUP', 'Duplicata', 3)"));
    Exec(
        QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC, EDEVOLUCAO) VALUES (1, 'DEV', "
                       "'Devolução', 3, 4)"));
    if (ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}, 0).toInt() == 0)
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
    Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', 'Dólar', 2)"));
    Hoje = PEDadosApp()->GetDataBase();
    // 5 reais to the dollar, stored with the currency's two decimal places
    ExecV(QStringLiteral("INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', :1, 500)"),
          {QDateTime(Hoje, QTime(0, 0))});
    // number, party, receivable (1) or payable (2), status, value, settled value, currency,
    // due in days from today, NFOUDUP, document type
    const struct {
      const char* Numero;
      const char* Cfo;
      int PagRec, Status;
      double Valor, Baixado;
      const char* Moeda;
      int Vence;
      QVariant NfOuDup;
      const char* Tdo;
    } lans[] = {
        {"R-USD", "F001", 1, 0, 100, 0, "US$", -3, 0, "DUP"},
        {"P-BRL", "F001", 2, 0, 200, 0, "R$", 10, QVariant(), "DUP"},
        {"BAIXADO", "F001", 1, 1, 50, 55, "R$", -20, 0, "DUP"},
        {"DEVOL", "F001", 1, 0, 70, 0, "R$", -3, 0, "DEV"},
        {"NOTA", "F001", 1, 0, 80, 0, "R$", -3, 1, "DUP"},
        {"Q-1", "F'02", 1, 0, 10, 0, "R$", 5, 0, "DUP"},
    };
    int id = 1;
    for (const auto& l : lans) {
      const QDateTime vence(Hoje.addDays(l.Vence), QTime(0, 0));
      ExecV(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, NUMERODOCUMENTO, CODCOLCFO, CODCFO, PAGREC, "
                           "STATUSLAN, VALORORIGINAL, VALORBAIXADO, CODMOEVALORORIGINAL, DATAEMISSAO, DATAVENCIMENTO, "
                           "DATABAIXA, NFOUDUP, CODTDO, CODFILIAL) VALUES (1, :1, :2, 1, :3, :4, :5, :6, :7, :8, :9, "
                           ":10, :11, :12, :13, 1)"),
            {id++, QString::fromLatin1(l.Numero), QString::fromUtf8(l.Cfo), l.PagRec, l.Status, l.Valor, l.Baixado,
             QString::fromLatin1(l.Moeda), QDateTime(Hoje.addDays(-30), QTime(0, 0)), vence,
             l.Status == 1 ? QVariant(vence.addDays(4)) : QVariant(QMetaType(QMetaType::QDateTime)),
             l.NfOuDup.isNull() ? QVariant(QMetaType(QMetaType::Int)) : l.NfOuDup, QString::fromLatin1(l.Tdo)});
    }
    LimpaCachesDoModulo();
  }

  // A purchase of the party on the day and hour given.
  void Compra(int IdMov, const QString& Cfo, const char* Numero, const QString& Status, const QDateTime& Quando)
  {
    ExecV(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, SERIE, STATUS, "
                         "VALORLIQUIDO, VALORBRUTO, DATAEMISSAO, DATAMOVIMENTO, CODCOLCFO, CODCFO) VALUES (1, :1, "
                         "'1.2.01', 1, :2, 'A', :3, 100, 100, :4, :5, 1, :6)"),
          {IdMov, QString::fromLatin1(Numero), Status, QDateTime(Quando.date(), QTime(0, 0)), Quando, Cfo});
  }

  // The header form of the purchase, opened from the purchases list with Editar.
  TfdMDMovimento* EditaCompra(int IdMov)
  {
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    if (!v)
      return nullptr;
    EXPECT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}));
    return Clica<TfdMDMovimento>(v, "btnEditar");
  }

  // Ctrl+Shift+L in the header form, the view handled by Passo.
  void LancamentosDoCliFor(TfdMDMovimento* F, std::function<void(TfvLanctosAbertos*)> Passo)
  {
    bool aberta = false;
    When<TfvLanctosAbertos>([&aberta, Passo](TfvLanctosAbertos* V) {
      aberta = true;
      Passo(V);
      V->btnOK->click();
    });
    QApplication::setActiveWindow(F->window());
    F->cNUMEROMOV->setFocus();
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : F->cNUMEROMOV;
    QTest::keyClick(alvo, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(aberta);
  }

  // The document numbers the entry list shows, sorted.
  static QStringList Documentos(TfvLanctosAbertos* V)
  {
    QStringList r;
    TDataSet* d = V->qLancamentos;
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString();
    d->First();
    r.sort();
    return r;
  }

  // A click on the grid row that shows the document, Ctrl held to add it to the selection.
  static void ClicaLinha(TfvLanctosAbertos* V, const QString& Documento, bool Ctrl)
  {
    TQXSDBGrid* g = V->grdLancamentos;
    const int coluna = 2;  // "No. Documento"
    for (int linha = 0; linha < g->model()->rowCount(); ++linha) {
      const QModelIndex i = g->model()->index(linha, coluna);
      if (i.data().toString() == Documento) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Ctrl ? Qt::ControlModifier : Qt::NoModifier,
                          g->visualRect(i).center());
        return;
      }
    }
    ADD_FAILURE() << "sem a linha " << Documento.toStdString();
  }

  QDate Hoje;
};

// Ctrl+Shift+L from a purchase of F001: the party's data and contacts; its open entries,
// a foreign-currency one converted at the working date and a payable subtracted, the kinds
// excluded from the lists left out; the selected rows' total; the overdue and settled lists.
TEST_P(LanctosAbertos, PartyEntriesListsAndTotals)
{
  Exec(
      QStringLiteral("UPDATE FCFO SET RUA = 'Rua do Mármore', RUAPGTO = 'Rua das Pedras', RUAENTREGA = 'Rua do "
                     "Porto' WHERE CODCOLIGADA = 1 AND CODCFO = 'F001'"));
  Compra(501, QStringLiteral("F001"), "000501", QStringLiteral("A"), QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
  TfdMDMovimento* f = EditaCompra(501);
  ASSERT_TRUE(f);
  LancamentosDoCliFor(f, [this](TfvLanctosAbertos* V) {
    EXPECT_EQ(V->windowTitle(), QStringLiteral("Lançamentos em Aberto e Vencidos e Baixados"));
    EXPECT_EQ(V->PageControl->currentWidget(), V->tsIdentificacao);
    const auto abas = [](QTabWidget* T) {
      QStringList r;
      for (int i = 0; i < T->count(); ++i)
        r << T->tabText(i);
      return r;
    };
    EXPECT_EQ(abas(V->PageControl), (QStringList{"Identificação", "Movimentações", "Lançamentos"}));
    EXPECT_EQ(abas(V->pcEnderecos), (QStringList{"Endereço", "Pagamento", "Entrega", "Contatos"}));
    EXPECT_EQ(V->pcEnderecos->currentIndex(), 0);
    // each address page shows its own street when chosen, the contacts theirs
    const struct {
      const char* Campo;
      const char* Rua;
    } ruas[] = {{"cRUA", "Rua do Mármore"}, {"cRUAPGTO", "Rua das Pedras"}, {"cRUAENTREGA", "Rua do Porto"}};
    for (int i = 0; i < 3; ++i) {
      V->pcEnderecos->setCurrentIndex(i);
      auto* rua = V->pcEnderecos->currentWidget()->findChild<QLineEdit*>(QString::fromLatin1(ruas[i].Campo));
      ASSERT_TRUE(rua) << ruas[i].Campo;
      EXPECT_TRUE(rua->isVisible()) << ruas[i].Campo;
      EXPECT_EQ(rua->text(), QString::fromUtf8(ruas[i].Rua));
    }
    V->pcEnderecos->setCurrentIndex(3);
    ASSERT_TRUE(V->grdContatos);
    EXPECT_TRUE(V->grdContatos->isVisible());
    EXPECT_EQ(V->grdContatos->model()->rowCount(), 1);
    EXPECT_EQ(V->grdContatos->model()->index(0, 1).data().toString(), QStringLiteral("Ana Souza"));
    V->pcEnderecos->setCurrentIndex(0);
    EXPECT_LE(V->width(), 1366);
    EXPECT_LE(V->height(), 768);
    EXPECT_LE(V->minimumSizeHint().width(), 1366);
    EXPECT_LE(V->minimumSizeHint().height(), 768);
    auto* nome = V->findChild<QLineEdit*>(QStringLiteral("cNOME"));
    ASSERT_TRUE(nome);
    EXPECT_EQ(nome->text(), QStringLiteral("Pedreira Norte"));
    EXPECT_EQ(V->qContatos->RecordCount(), 1);
    EXPECT_EQ(V->qContatos->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Ana Souza"));
    EXPECT_EQ(V->lLimite->text(), QStringLiteral("5.000,00"));

    EXPECT_TRUE(V->rbAbertos->isChecked());
    EXPECT_EQ(Documentos(V), (QStringList{"P-BRL", "R-USD"}));
    V->qLancamentos->Locate(QStringLiteral("NUMERODOCUMENTO"), QStringLiteral("R-USD"), {});
    EXPECT_EQ(V->qLancamentos->FieldByName(QStringLiteral("DIASATRASO"))->AsInteger(),
              int(Hoje.addDays(-3).daysTo(QDate::currentDate())));
    QTest::mouseClick(V->btnTotalColigada, Qt::LeftButton);
    EXPECT_EQ(V->lTotalColigada->text(), QStringLiteral("Total na coligada 1: 300,00"));
    ClicaLinha(V, QStringLiteral("R-USD"), false);
    QTest::mouseClick(V->btnTotalSelecionados, Qt::LeftButton);
    EXPECT_EQ(V->lTotalSelecionados->text(), QStringLiteral("Total selecionados (1): 500,00"));
    ClicaLinha(V, QStringLiteral("R-USD"), false);
    ClicaLinha(V, QStringLiteral("P-BRL"), true);
    QTest::mouseClick(V->btnTotalSelecionados, Qt::LeftButton);
    EXPECT_EQ(V->lTotalSelecionados->text(), QStringLiteral("Total selecionados (2): 300,00"));

    QTest::mouseClick(V->rbVencidos, Qt::LeftButton);
    EXPECT_TRUE(V->lTotalColigada->text().isEmpty());
    EXPECT_EQ(Documentos(V), QStringList{"R-USD"});
    QTest::mouseClick(V->rbBaixados, Qt::LeftButton);
    EXPECT_EQ(Documentos(V), QStringList{"BAIXADO"});
    V->qLancamentos->First();
    EXPECT_EQ(V->qLancamentos->FieldByName(QStringLiteral("DIASATRASO"))->AsInteger(), 4);
    QTest::mouseClick(V->btnTotalColigada, Qt::LeftButton);
    EXPECT_EQ(V->lTotalColigada->text(), QStringLiteral("Total na coligada 1: 55,00"));
  });
  EXPECT_EQ(Base->Pending(), 0);
}

// With payables left out of the credit balance, the open and settled lists leave them out
// and the overdue list keeps them; Localizar goes to the row whose document starts with the
// typed text, whatever its case.
TEST_P(LanctosAbertos, PayablesLeftOutAndLocate)
{
  ExecV(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, NUMERODOCUMENTO, CODCOLCFO, CODCFO, PAGREC, STATUSLAN, "
                       "VALORORIGINAL, CODMOEVALORORIGINAL, DATAVENCIMENTO, NFOUDUP, CODTDO, CODFILIAL) VALUES (1, 50, "
                       "'P-VENC', 1, 'F001', 2, 0, 30, 'R$', :1, 0, 'DUP', 1)"),
        {QDateTime(Hoje.addDays(-2), QTime(0, 0))});
  ParametrosFinanceirosGuard guarda;
  Compra(503, QStringLiteral("F001"), "000503", QStringLiteral("A"), QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
  TfdMDMovimento* f = EditaCompra(503);
  ASSERT_TRUE(f);
  LancamentosDoCliFor(f, [](TfvLanctosAbertos* V) {
    // the parameter as the company's parameters give it, each list read again
    ParametrosPecuno()->DesconsideraLanPagLimCred = true;
    QTest::mouseClick(V->rbBaixados, Qt::LeftButton);
    EXPECT_EQ(Documentos(V), QStringList{"BAIXADO"});
    QTest::mouseClick(V->rbAbertos, Qt::LeftButton);
    EXPECT_EQ(Documentos(V), QStringList{"R-USD"});
    QTest::mouseClick(V->rbVencidos, Qt::LeftButton);
    EXPECT_EQ(Documentos(V), (QStringList{"P-VENC", "R-USD"}));

    V->PageControl->setCurrentWidget(V->tsLancamentos);
    // the search starts on the second searchable field, its caption shown
    const QString inicial = V->cbCampoBusca->currentData().toString();
    ASSERT_FALSE(inicial.isEmpty());
    EXPECT_EQ(V->cbCampoBusca->currentText(), V->qLancamentos->FieldByName(inicial)->DisplayName());
    V->cbCampoBusca->setFocus();
    // typed as one text: the combo's keyboard search takes it whole
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("Número do Documento"));
    QApplication::sendEvent(V->cbCampoBusca, &tecla);
    ASSERT_EQ(V->cbCampoBusca->currentData().toString(), QStringLiteral("NUMERODOCUMENTO"));
    // every searchable field is listed, in the list's order
    EXPECT_EQ(V->cbCampoBusca->itemData(0).toString(), QStringLiteral("CODTDO"));
    EXPECT_EQ(V->cbCampoBusca->findData(inicial), 1);
    EXPECT_EQ(V->cbCampoBusca->findData(QStringLiteral("VALORORIGINAL")), -1);
    EXPECT_GE(V->cbCampoBusca->findData(QStringLiteral("DATAVENCIMENTO")), 0);
    EXPECT_FALSE(V->btnLocalizar->isEnabled());
    V->edtBusca->setFocus();
    QTest::keyClicks(V->edtBusca, QStringLiteral("p-v"));
    ASSERT_TRUE(V->btnLocalizar->isEnabled());
    QTest::mouseClick(V->btnLocalizar, Qt::LeftButton);
    EXPECT_EQ(V->qLancamentos->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString(), QStringLiteral("P-VENC"));
    EXPECT_EQ(V->edtBusca->selectedText(), QStringLiteral("p-v"));
  });
}

// A party whose code holds a quote is found as it stands (the code is bound).
TEST_P(LanctosAbertos, PartyCodeWithQuote)
{
  Compra(502, QStringLiteral("F'02"), "000502", QStringLiteral("A"), QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
  TfdMDMovimento* f = EditaCompra(502);
  ASSERT_TRUE(f);
  LancamentosDoCliFor(f, [](TfvLanctosAbertos* V) {
    EXPECT_EQ(V->CodCfo, QStringLiteral("F'02"));
    EXPECT_EQ(Documentos(V), QStringList{"Q-1"});
  });
}

// The button over the items: without a party it says so and opens nothing; with one it opens
// the party's entries.
TEST_P(LanctosAbertos, ButtonAsksForTheParty)
{
  Compra(503, QStringLiteral("F'02"), "000503", QStringLiteral("A"), QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* novo = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(novo);
  ASSERT_TRUE(novo->btnLanctosAbertos);
  EXPECT_EQ(novo->btnLanctosAbertos->toolTip(), QStringLiteral("Lançamentos em aberto do cliente."));
  // only the message: no window is expected
  Base->Answer(mrOk, QStringLiteral("Escolha o cliente/fornecedor!"));
  QTest::mouseClick(novo->btnLanctosAbertos, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  Base->Answer(mrYes, SConfirmRollback);
  novo->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 503, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  bool aberta = false;
  When<TfvLanctosAbertos>([&aberta](TfvLanctosAbertos* V) {
    aberta = true;
    EXPECT_EQ(V->CodCfo, QStringLiteral("F'02"));
    V->btnOK->click();
  });
  QTest::mouseClick(f->btnLanctosAbertos, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(aberta);
}

// The movements page: Pesquisar names what is missing; the final types follow the initial
// one's code up to its last point; the period's end day counts whole.
TEST_P(LanctosAbertos, MovementSearch)
{
  const QDate fim(2024, 6, 10);
  Compra(601, QStringLiteral("F001"), "000601", QStringLiteral("A"), QDateTime(fim, QTime(23, 30)));
  Compra(602, QStringLiteral("F001"), "000602", QStringLiteral("A"), QDateTime(fim.addDays(1), QTime(0, 0)));
  Compra(603, QStringLiteral("F001"), "000603", QStringLiteral("Q"), QDateTime(fim, QTime(8, 0)));
  Compra(604, QStringLiteral("F001"), "000604", QStringLiteral("A"), QDateTime(fim.addDays(-5), QTime(8, 0)));
  TfdMDMovimento* f = EditaCompra(601);
  ASSERT_TRUE(f);
  LancamentosDoCliFor(f, [this, fim](TfvLanctosAbertos* V) {
    V->PageControl->setCurrentWidget(V->tsMovimentacoes);
    ASSERT_TRUE(V->btnPesquisar);
    EXPECT_TRUE(V->btnPesquisar->isVisible());
    EXPECT_TRUE(V->grdMovimentos->isVisible());
    Base->Answer(mrOk, QStringLiteral("Informe o Tipo de Movimento inicial!"));
    QTest::mouseClick(V->btnPesquisar, Qt::LeftButton);
    V->cbTipoMovIni->setFocus();
    QTest::keyClicks(V->cbTipoMovIni, QStringLiteral("1.2.01"));
    ASSERT_EQ(V->cbTipoMovIni->currentData().toString(), QStringLiteral("1.2.01"));
    QStringList finais;
    for (int i = 0; i < V->cbTipoMovFim->count(); ++i)
      finais << V->cbTipoMovFim->itemData(i).toString();
    EXPECT_EQ(finais, (QStringList{"1.2.01", "1.2.02", "1.2.03"}));
    EXPECT_EQ(V->cbTipoMovFim->itemText(0), QStringLiteral("1.2.01 - Compra de Blocos"));
    EXPECT_EQ(V->cbTipoMovFim->currentIndex(), -1);
    Base->Answer(mrOk, QStringLiteral("Informe o Tipo de Movimento final!"));
    QTest::mouseClick(V->btnPesquisar, Qt::LeftButton);
    V->cbTipoMovFim->setFocus();
    QTest::keyClicks(V->cbTipoMovFim, QStringLiteral("1.2.01"));
    Base->Answer(mrOk, QStringLiteral("Selecione Status!"));
    QTest::mouseClick(V->btnPesquisar, Qt::LeftButton);
    V->cbStatus->setFocus();
    QTest::keyClicks(V->cbStatus, QStringLiteral("Pendente"));
    ASSERT_EQ(V->cbStatus->currentData().toString(), QStringLiteral("A"));
    Digita(V->edtDataIni, fim.toString(QStringLiteral("ddMMyyyy")));
    Digita(V->edtDataFim, fim.toString(QStringLiteral("ddMMyyyy")));
    QTest::mouseClick(V->btnPesquisar, Qt::LeftButton);
    QStringList numeros;
    TDataSet* m = V->qMovimentos;
    for (m->First(); !m->Eof(); m->Next())
      numeros << m->FieldByName(QStringLiteral("NUMEROMOV"))->AsString();
    EXPECT_EQ(numeros, QStringList{"000601"});
    m->First();
    EXPECT_EQ(m->FieldByName(QStringLiteral("CALCSTATUS"))->AsString(), QStringLiteral("Pendente"));
  });
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(LanctosAbertos);
