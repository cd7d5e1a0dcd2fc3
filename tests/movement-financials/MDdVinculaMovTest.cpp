// The return-link dialog of the movement list's "Vincular Devolução...": the customer's
// return movements ticked and unticked by clicks, written in one confirmation.
#include "FinanceiroMovFixture.h"
#include "MovimentoMenuFixture.h"
#include "PEmBmp.h"
#include "PEvVincLan.h"
#include "MDdVinculaMov.h"
#include "Main.h"
#include "QXSControls.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "ui/Forms.h"
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

class VinculaMov : public FinanceiroMovDb {
protected:
  void SetUp() override
  {
    qxui::App();
    FinanceiroMovDb::SetUp();
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'DUP', 3, 0)");
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'DEV', 3, 1)");
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO) VALUES (1, 'C02', 'Dois', "
        "'Dois', 1, 1)");
    TipoComDireitos(QStringLiteral("2.2.01"), {{"CODTDOLANDUP", "DUP"}});
    TipoComDireitos(QStringLiteral("1.2.01"), {{"CODTDOLANDUP", "DEV"}});
    const auto mov = [this](int Id, const char* Tmv, const char* Cfo, const char* Status, const QVariant& Relac) {
      InsereMovimento(Id, QString::fromLatin1(Tmv),
                      {{"CODCOLCFO", 1},
                       {"CODCFO", QString::fromLatin1(Cfo)},
                       {"STATUS", QString::fromLatin1(Status)},
                       {"VALORLIQUIDO", 100 * Id},
                       {"IDMOVRELAC", Relac},
                       {"CODFILIAL", 1}});
    };
    const QVariant nulo(QMetaType(QMetaType::Int));
    mov(10, "2.2.01", "C01", "F", nulo);  // the sale
    mov(11, "1.2.01", "C01", "F", nulo);  // a free return
    mov(12, "1.2.01", "C01", "F", 10);  // a return tied to the sale
    mov(13, "1.2.01", "C01", "F", 99);  // tied to another movement: not offered
    mov(14, "1.2.01", "C02", "F", nulo);  // another customer's: not offered
    mov(15, "1.2.01", "C01", "C", nulo);  // cancelled: not offered
    mov(20, "2.2.01", "C01", "A", nulo);  // a sale still open
    for (int lan : {501, 502})
      Exec(
          "INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, PAGREC, CODTDO, VALORORIGINAL, STATUSLAN) VALUES (1, :1, "
          "10, 1, 'DUP', 500, 0)",
          {lan});
    FHook = SetModalFormHook(nullptr);
  }
  void TearDown() override
  {
    SetModalFormHook(FHook);
    TfdVinculaMov::InstalaFormularioVinculo(nullptr);
    FinanceiroMovDb::TearDown();
  }
  QString Relacoes()
  {
    QStringList out;
    for (int id : {11, 12, 13, 14, 15})
      out << ExecSQLValor(QStringLiteral("SELECT IDMOVRELAC FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id},
                          QVariant())
                 .toString();
    return out.join(u',');
  }
  // Opens the dialog through the list's service; Acao drives it.
  QString Abre(int IdMov, const std::function<void(TfdVinculaMov*)>& Acao)
  {
    bool aberto = false;
    SetModalFormHook([&](TForm* F) {
      auto* d = qobject_cast<TfdVinculaMov*>(F);
      ASSERT_NE(d, nullptr);
      aberto = true;
      Acao(d);
      if (d->ModalResult() == mrNone)
        d->SetModalResult(mrCancel);
    });
    QString erro;
    try {
      CallModuleService(QStringLiteral("VinculaDevolucao"), {1, IdMov});
    } catch (const Exception& e) {
      erro = e.Message();
    }
    EXPECT_TRUE(aberto);
    return erro;
  }
  static void Clica(TfdVinculaMov* D, int Linha)
  {
    TQXSDBGrid* g = D->grdMovDevolucao;
    const QRect r = g->visualRect(g->model()->index(Linha, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
  }
  static QStringList Linhas(TfdVinculaMov* D)
  {
    QStringList out;
    TDataSet* c = D->cdsMovDevolucao;
    for (c->First(); !c->Eof(); c->Next())
      out << c->FieldByName(QStringLiteral("IDMOV"))->AsString() +
                 (c->FieldByName(QStringLiteral("VINCULADO"))->AsBoolean() ? u'*' : u' ');
    return out;
  }
  TModalFormHook FHook;
};

TEST_P(VinculaMov, DevolucoesMarcadasEDesmarcadas)
{
  QList<QPair<int, QString>> formularios;
  TfdVinculaMov::InstalaFormularioVinculo([&formularios](int Tipo, int IdLan, const QString& Condicao) {
    EXPECT_EQ(Tipo, 1);
    formularios << qMakePair(IdLan, Condicao);
  });
  // the free and the tied returns of the customer are offered; nothing changed writes nothing
  EXPECT_EQ(Abre(10,
                 [](TfdVinculaMov* D) {
                   EXPECT_EQ(D->lblNumeroMov->text(), QStringLiteral("000010"));
                   EXPECT_EQ(Linhas(D), (QStringList{QStringLiteral("11 "), QStringLiteral("12*")}));
                   // the net value as the column shows it
                   TQXSDBGrid* g = D->grdMovDevolucao;
                   EXPECT_EQ(g->model()->index(0, 5).data().toString(), QStringLiteral("1100,00"));
                   EXPECT_TRUE(D->ckVincLan->isVisible());
                   D->ckVincLan->click();
                   D->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral(",10,99,,"));
  EXPECT_TRUE(formularios.isEmpty());

  // a click ties the free one, another unties the tied one; the entries of the sale then
  // have the link form, restricted to the movements changed
  EXPECT_EQ(Abre(10,
                 [](TfdVinculaMov* D) {
                   Clica(D, 0);
                   Clica(D, 1);
                   EXPECT_EQ(Linhas(D), (QStringList{QStringLiteral("11*"), QStringLiteral("12 ")}));
                   D->ckVincLan->click();
                   D->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral("10,,99,,"));
  const QString condicao = QStringLiteral(" AND IDMOV IN (11,12)");
  EXPECT_EQ(formularios, (QList<QPair<int, QString>>{{501, condicao}, {502, condicao}}));

  // without the financial step no link form opens
  formularios.clear();
  EXPECT_EQ(Abre(10,
                 [](TfdVinculaMov* D) {
                   Clica(D, 1);
                   D->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral("10,10,99,,"));
  EXPECT_TRUE(formularios.isEmpty());
}

// A movement still open offers no financial step; without the link form the box is disabled.
TEST_P(VinculaMov, PassoFinanceiro)
{
  TfdVinculaMov::InstalaFormularioVinculo(nullptr);
  EXPECT_EQ(Abre(20, [](TfdVinculaMov* D) { EXPECT_FALSE(D->ckVincLan->isVisible()); }), QString());
  EXPECT_EQ(Abre(10,
                 [](TfdVinculaMov* D) {
                   EXPECT_TRUE(D->ckVincLan->isVisible());
                   EXPECT_FALSE(D->ckVincLan->isEnabled());
                 }),
            QString());
}

// A tie the database refuses undoes every tie of the confirmation; the dialog stays open and
// a second OK, the refusal gone, writes them all.
TEST_P(VinculaMov, FalhaNaoVinculaNada)
{
  if (IsPostgreSQL()) {
    Exec(
        "CREATE FUNCTION QX_RECUSA_VINCULO() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'vínculo recusado'; END; "
        "$$ LANGUAGE plpgsql");
    Exec(
        "CREATE TRIGGER QX_RECUSA_VINCULO BEFORE UPDATE ON TMOV FOR EACH ROW WHEN (NEW.IDMOV = 12) EXECUTE "
        "FUNCTION QX_RECUSA_VINCULO()");
  } else
    Exec(
        "CREATE TRIGGER QX_RECUSA_VINCULO BEFORE UPDATE ON TMOV WHEN NEW.IDMOV = 12 BEGIN SELECT RAISE(ABORT, "
        "'vínculo recusado'); END");
  const QString antes = Relacoes();
  EXPECT_EQ(Abre(10,
                 [&](TfdVinculaMov* D) {
                   Clica(D, 0);
                   Clica(D, 1);
                   {
                     qxui::Script s;
                     s.Answer(mrOk, QStringLiteral("Erro durante vínculo de movimentos.\r\n"));
                     D->btnOK->click();
                   }
                   EXPECT_EQ(D->ModalResult(), mrNone);
                   EXPECT_EQ(Relacoes(), antes);
                   Exec("DROP TRIGGER QX_RECUSA_VINCULO" + QString(IsPostgreSQL() ? " ON TMOV" : ""));
                   D->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral("10,,99,,"));
}

// The tie column draws picture 0 for a tied return movement and picture 1 for a free one,
// and a click changes the picture with the tie.
TEST_P(VinculaMov, FigurasDoVinculo)
{
  // the points where the two pictures differ, as drawn in row Linha of the column
  const auto figura = [](TfdVinculaMov* D, int Linha) {
    TQXSDBGrid* g = D->grdMovDevolucao;
    const QImage tela = g->viewport()->grab().toImage();
    const QRect celula = g->visualRect(g->model()->index(Linha, 0));
    const QImage visto = tela.copy(celula.x() + 2, celula.y() + 2, 16, 16).convertToFormat(QImage::Format_ARGB32);
    int achada = -1;
    for (int f : {0, 1}) {
      const QImage p = D->ilSelected.at(f).toImage().convertToFormat(QImage::Format_ARGB32);
      bool igual = true;
      for (int y = 0; y < p.height() && igual; ++y)
        for (int x = 0; x < p.width() && igual; ++x)
          if (qAlpha(p.pixel(x, y)) == 255)
            igual = (p.pixel(x, y) & 0xFFFFFF) == (visto.pixel(x, y) & 0xFFFFFF);
      if (igual)
        achada = f;
    }
    return achada;
  };
  EXPECT_EQ(Abre(10,
                 [&](TfdVinculaMov* D) {
                   ASSERT_EQ(D->ilSelected.size(), 2);
                   EXPECT_NE(D->ilSelected.at(0).toImage(), D->ilSelected.at(1).toImage());
                   EXPECT_EQ(Linhas(D), (QStringList{QStringLiteral("11 "), QStringLiteral("12*")}));
                   EXPECT_EQ(figura(D, 0), 1);
                   EXPECT_EQ(figura(D, 1), 0);
                   Clica(D, 0);
                   EXPECT_EQ(figura(D, 0), 0);
                 }),
            QString());
}

QX_INSTANTIATE_DB_TEST(VinculaMov);

// The return path from the sales list: a sale marked, "Vincular Devolução..." from the
// list's menu, return movements ticked, the financial step, and the link form of each of
// the sale's entries driven by its buttons.
class VinculaMovLista : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    ExecV(QStringLiteral("UPDATE TTMV SET FATURA = 1, CODTDOLANDUP = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2"),
          {QStringLiteral("DUP"), QStringLiteral("2.2.01")});
    ExecV(QStringLiteral("UPDATE TTMV SET CODTDOLANDUP = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2"),
          {QStringLiteral("DEV"), QStringLiteral("1.2.01")});
    for (const auto& [tdo, especie] : {std::pair{"DUP", 0}, std::pair{"DEV", 1}})
      ExecV(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, :1, 3, :2)"),
            {QString::fromLatin1(tdo), especie});
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, "
                       "'C001', 'Marmoraria Sul', 'Marmoraria Sul', 1, 1)"));
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('R$', 'Real')"));
    LimpaCachesDoModulo();
    Movimento(10, "2.2.01", 1, "000010", 500, QStringLiteral("F"));  // the sale
    Movimento(20, "2.2.01", 1, "000020", 300, QStringLiteral("A"));  // a sale still open
    Movimento(11, "1.2.01", 1, "000011", 300, QStringLiteral("F"));
    Movimento(12, "1.2.01", 1, "000012", 200, QStringLiteral("F"));
    Movimento(13, "1.2.01", 1, "000013", 50, QStringLiteral("F"));
    // the sales' receivables and the returns' payables
    for (const auto& [lan, mov, tdo, pagRec, valor] :
         {std::tuple{501, 10, "DUP", 1, 400}, std::tuple{502, 10, "DUP", 1, 100}, std::tuple{520, 20, "DUP", 1, 300},
          std::tuple{601, 11, "DEV", 2, 300}, std::tuple{602, 12, "DEV", 2, 200}, std::tuple{603, 13, "DEV", 2, 50}})
      ExecV(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, CODTDO, PAGREC, VALORORIGINAL, VALORBAIXADO, "
                           "STATUSLAN, NFOUDUP, CODCOLCFO, CODCFO, CODFILIAL, CODMOEVALORORIGINAL, DATAVENCIMENTO) "
                           "VALUES (1, :1, :2, :3, :4, :5, 0, 0, 0, 1, 'C001', 1, 'R$', :6)"),
            {lan, mov, QString::fromLatin1(tdo), pagRec, valor, QDateTime(QDate(2024, 7, 10), QTime(0, 0))});
  }
  // The sales marked alone, as a user Ctrl-clicks their rows, and the list's menu command run.
  void VinculaDevolucao(TfvMovimento* V, int IdMov) { VinculaDevolucao(V, QList<int>{IdMov}); }
  void VinculaDevolucao(TfvMovimento* V, const QList<int>& IdMovs)
  {
    TQXSDBGrid* g = V->Grid;
    g->resize(900, 400);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_E, Qt::ControlModifier);
    TDataSet* d = V->GetDataSet();
    // the rows found first: moving the list between clicks would not be a user's doing
    QList<int> linhas;
    for (int id : IdMovs) {
      ASSERT_TRUE(d->Locate(QStringLiteral("IDMOV"), id, {}));
      linhas << d->RecNo() - 1;
    }
    for (int linha : linhas) {
      const QModelIndex i = g->model()->index(linha, 3);
      g->scrollTo(i);
      QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
    }
    ASSERT_EQ(g->SelectedRows().size(), IdMovs.size());
    QAction* a = V->Comando(QStringLiteral("mnuVincularDevolucao"));
    ASSERT_TRUE(a && a->isVisible() && a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();
  }
  // Clicks the tie column of the return movement's row.
  static void Marca(TfdVinculaMov* D, int IdMov)
  {
    TDataSet* c = D->cdsMovDevolucao;
    ASSERT_TRUE(c->Locate(QStringLiteral("IDMOV"), IdMov, {}));
    TQXSDBGrid* g = D->grdMovDevolucao;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(c->RecNo() - 1, 0)).center());
  }
  // Clicks the rows of the entries in a grid of the link form.
  static void Seleciona(TQXSDBGrid* G, const QList<int>& IdLans)
  {
    TDataSet* d = G->DataSource()->DataSet();
    bool primeiro = true;
    for (int id : IdLans) {
      int linha = 0;
      for (d->First(); !d->Eof() && d->FieldByName(QStringLiteral("IDLAN"))->AsInteger() != id; d->Next())
        ++linha;
      ASSERT_FALSE(d->Eof()) << id;
      const QRect r = G->visualRect(G->model()->index(linha, 3));

      QTest::mouseClick(G->viewport(), Qt::LeftButton, primeiro ? Qt::KeyboardModifiers() : Qt::ControlModifier,
                        r.center());
      primeiro = false;
    }
  }
  static QStringList Ids(TDataSet* D)
  {
    QStringList r;
    for (D->First(); !D->Eof(); D->Next())
      r << D->FieldByName(QStringLiteral("IDLAN"))->AsString();
    r.sort();
    return r;
  }
  QString Relacoes()
  {
    QStringList r;
    for (int id : {11, 12, 13})
      r << ExecSQLValorDB(Db, QStringLiteral("SELECT IDMOVRELAC FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id},
                          QVariant())
               .toString();
    return r.join(u',');
  }
  QString Lan(int Id, const char* Coluna)
  {
    return ExecSQLValorDB(Db,
                          QStringLiteral("SELECT %1 FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1")
                              .arg(QString::fromLatin1(Coluna)),
                          {Id}, QVariant())
        .toString();
  }
};

// The sale's first entry takes two returns (the second cut to the remainder); the link form
// of the second entry is cancelled, which keeps the movements tied. Unticking a movement
// later unties it; confirming without changes opens no link form.
TEST_P(VinculaMovLista, ReturnsTiedAndLinkedFromTheSalesList)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  QStringList formularios;
  When<TfdVinculaMov>([&](TfdVinculaMov* D) {
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Vinculação de Movimento de Devolução"));
    EXPECT_EQ(D->lblNumeroMov->text(), QStringLiteral("000010"));
    EXPECT_EQ(D->lblValorLiquido->text(), QStringLiteral("500,00"));
    EXPECT_EQ(D->cdsMovDevolucao->RecordCount(), 3);
    Marca(D, 11);
    Marca(D, 12);
    ASSERT_TRUE(D->ckVincLan->isVisible());
    D->ckVincLan->click();
    D->btnOK->click();
  });
  When<TfvMDVincLan>([&](TfvMDVincLan* F) {
    formularios << F->panValLan->text();
    // only returns of the movements just tied are in reach
    EXPECT_EQ(Ids(F->dbgNaoVinc->DataSource()->DataSet()), (QStringList{"601", "602", "603"}));
    {
      Base->Answer(mrOk, QStringLiteral("Registro não encontrado."));
      Seleciona(F->dbgNaoVinc, {603});
      F->sbtnVinc->click();
    }
    for (int id : {601, 602}) {
      Seleciona(F->dbgNaoVinc, {id});
      F->sbtnVinc->click();
    }
    EXPECT_EQ(Ids(F->Vinculados), (QStringList{"601", "602"}));
    EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (500,00)"));
    // more than the entry's value: one returns to the candidates
    Base->Answer(mrOk, QStringLiteral("O total das devoluções vinculadas (500,00) é maior que o valor do lançamento "
                                      "(400,00)."));
    F->btnOK->click();
    EXPECT_EQ(F->ModalResult(), mrNone);
    Seleciona(F->dbgVinc, {602});
    F->sbtnDesvinc->click();
    Base->Answer(mrYes, QStringLiteral("Confirma a alteração?"));
    F->btnOK->click();
  });
  When<TfvMDVincLan>([&](TfvMDVincLan* F) {
    formularios << F->panValLan->text();
    Seleciona(F->dbgNaoVinc, {602});
    F->sbtnVinc->click();
    Base->Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
    F->btnCancelar->click();
  });
  VinculaDevolucao(v, 10);
  EXPECT_EQ(formularios, (QStringList{QStringLiteral("Valor do lançamento: 400,00"),
                                      QStringLiteral("Valor do lançamento: 100,00")}));
  EXPECT_EQ(Relacoes(), QStringLiteral("10,10,"));
  EXPECT_EQ(Lan(601, "IDDEVOLUCAO"), QStringLiteral("501"));
  EXPECT_EQ(Lan(602, "IDDEVOLUCAO"), QString());
  EXPECT_DOUBLE_EQ(Lan(501, "VALORDEVOLUCAO").toDouble(), 300);
  EXPECT_EQ(Lan(502, "VALORDEVOLUCAO"), QString());

  // nothing changed: nothing written, no link form even with the financial step ticked
  When<TfdVinculaMov>([&](TfdVinculaMov* D) {
    D->ckVincLan->click();
    D->btnOK->click();
  });
  VinculaDevolucao(v, 10);
  EXPECT_EQ(Relacoes(), QStringLiteral("10,10,"));

  // unticked: the movement is free again
  When<TfdVinculaMov>([&](TfdVinculaMov* D) {
    Marca(D, 12);
    D->btnOK->click();
  });
  VinculaDevolucao(v, 10);
  EXPECT_EQ(Relacoes(), QStringLiteral("10,,"));
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(Base->Pending(), 0);
}

// Several sales marked: one dialog shows them one after the other, so the financial step
// ticked for the first holds for the next; each sale's entries get their link form.
TEST_P(VinculaMovLista, OneDialogForEveryMarkedSale)
{
  Movimento(30, "2.2.01", 1, "000030", 50, QStringLiteral("F"));
  ExecV(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, CODTDO, PAGREC, VALORORIGINAL, VALORBAIXADO, "
                       "STATUSLAN, NFOUDUP, CODCOLCFO, CODCFO, CODFILIAL, CODMOEVALORORIGINAL, DATAVENCIMENTO) VALUES "
                       "(1, 530, 30, 'DUP', 1, 50, 0, 0, 0, 1, 'C001', 1, 'R$', :1)"),
        {QDateTime(QDate(2024, 7, 10), QTime(0, 0))});
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  QList<TfdVinculaMov*> dialogos;
  QStringList movimentos, formularios;
  When<TfdVinculaMov>([&](TfdVinculaMov* D) {
    dialogos << D;
    movimentos << D->lblNumeroMov->text();
    EXPECT_FALSE(D->ckVincLan->isChecked());
    Marca(D, 11);
    D->ckVincLan->click();
    D->btnOK->click();
  });
  for (int lan : {501, 502})
    When<TfvMDVincLan>([&, lan](TfvMDVincLan* F) {
      formularios << QStringLiteral("%1:%2").arg(lan).arg(F->panValLan->text());
      F->btnCancelar->click();
    });
  When<TfdVinculaMov>([&](TfdVinculaMov* D) {
    dialogos << D;
    movimentos << D->lblNumeroMov->text();
    // the sale's own returns, the step still ticked
    EXPECT_EQ(D->cdsMovDevolucao->RecordCount(), 2);
    EXPECT_TRUE(D->ckVincLan->isChecked());
    Marca(D, 13);
    D->btnOK->click();
  });
  When<TfvMDVincLan>([&](TfvMDVincLan* F) {
    formularios << QStringLiteral("530:%1").arg(F->panValLan->text());
    Seleciona(F->dbgNaoVinc, {603});
    F->sbtnVinc->click();
    EXPECT_EQ(Ids(F->Vinculados), (QStringList{"603"}));
    Base->Answer(mrYes, QStringLiteral("Confirma a alteração?"));
    F->btnOK->click();
  });
  VinculaDevolucao(v, {10, 30});
  EXPECT_EQ(movimentos, (QStringList{"000010", "000030"}));
  ASSERT_EQ(dialogos.size(), 2);
  EXPECT_EQ(dialogos[0], dialogos[1]);
  EXPECT_EQ(formularios, (QStringList{"501:Valor do lançamento: 400,00", "502:Valor do lançamento: 100,00",
                                      "530:Valor do lançamento: 50,00"}));
  EXPECT_EQ(Relacoes(), QStringLiteral("10,,30"));
  EXPECT_EQ(Lan(603, "IDDEVOLUCAO"), QStringLiteral("530"));
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(Base->Pending(), 0);
}

// A sale still open ("A") offers no financial step: its ties are written and no link form
// opens.
TEST_P(VinculaMovLista, OpenSaleOffersNoFinancialStep)
{
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  When<TfdVinculaMov>([&](TfdVinculaMov* D) {
    EXPECT_EQ(D->lblNumeroMov->text(), QStringLiteral("000020"));
    EXPECT_FALSE(D->ckVincLan->isVisible());
    Marca(D, 13);
    D->btnOK->click();
  });
  VinculaDevolucao(v, 20);
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT IDMOVRELAC FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 13"), {},
                           QVariant())
                .toInt(),
            20);
  EXPECT_EQ(Lan(603, "IDDEVOLUCAO"), QString());
}

// Both lists of the link form draw each entry's pictures in their first two columns: the
// payable's side and the overdue state of the returns.
TEST_P(VinculaMovLista, EntryPicturesInBothLists)
{
  ExecV(QStringLiteral("UPDATE FLAN SET STATUSLAN = 1, VALORBAIXADO = VALORORIGINAL WHERE CODCOLIGADA = 1 AND IDLAN = "
                       ":1"),
        {602});
  // a settled return of the same movement, already linked to the entry
  ExecV(QStringLiteral("UPDATE FLAN SET IDDEVOLUCAO = 501, IDMOV = 11 WHERE CODCOLIGADA = 1 AND IDLAN = :1"), {602});
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_NE(PecunoBitmaps(), nullptr);
  QStringList vistos;
  When<TfdVinculaMov>([&](TfdVinculaMov* D) {
    Marca(D, 11);
    D->ckVincLan->click();
    D->btnOK->click();
  });
  When<TfvMDVincLan>([&](TfvMDVincLan* F) {
    for (TQXSDBGrid* g : {F->dbgVinc, F->dbgNaoVinc}) {
      SCOPED_TRACE(g->objectName().toStdString());
      ASSERT_GE(g->DataSource()->DataSet()->RecordCount(), 1);
      EXPECT_EQ(g->Columns(0)->FieldName, QStringLiteral("Icone"));
      EXPECT_EQ(g->Columns(1)->FieldName, QStringLiteral("Status"));
      const QImage tela = g->viewport()->grab().toImage();
      QStringList nomes;
      for (int c : {0, 1}) {
        TDataSet* d = g->DataSource()->DataSet();
        d->First();
        const QString nome = NomeBitmapLancamento(g->Columns(c)->FieldName, d, QDate::currentDate());
        nomes << nome;
        const QPixmap* figura = PecunoBitmaps()->Imagem(nome);
        ASSERT_NE(figura, nullptr) << nome.toStdString();
        const QRect celula = g->visualRect(g->model()->index(0, c));
        // every opaque point of the picture, 2 pixels right of and below the cell's corner
        const QImage desenho = figura->toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage visto = tela.copy(celula.x() + 2, celula.y() + 2, desenho.width(), desenho.height())
                                 .convertToFormat(QImage::Format_ARGB32);
        int opacos = 0, diferentes = 0;
        for (int y = 0; y < desenho.height(); ++y)
          for (int x = 0; x < desenho.width(); ++x)
            if (qAlpha(desenho.pixel(x, y)) == 255) {
              ++opacos;
              diferentes += (desenho.pixel(x, y) & 0xFFFFFF) != (visto.pixel(x, y) & 0xFFFFFF);
            }
        EXPECT_GT(opacos, 10) << nome.toStdString();
        EXPECT_EQ(diferentes, 0) << nome.toStdString();
      }
      vistos << nomes.join(u'/');
    }
    F->btnCancelar->click();
  });
  When<TfvMDVincLan>([&](TfvMDVincLan* F) { F->btnCancelar->click(); });
  VinculaDevolucao(v, 10);
  EXPECT_EQ(vistos, (QStringList{QStringLiteral("bmpPag/bmpBaixado"), QStringLiteral("bmpPag/bmpVencido")}));
  EXPECT_TRUE(Steps.empty());
}

QX_INSTANTIATE_DB_TEST(VinculaMovLista);
