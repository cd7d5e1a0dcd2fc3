// Order picking opened from the sales list's "Iniciar Separação" on the movement under the
// cursor: codes typed into the code box as a reader sends them, the buttons clicked, then
// the database read.
#include "MovimentoMenuFixture.h"
#include "MDdMovSeparacao.h"
#include "MDPlugins.h"
#include "MddmMovSeparacao.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFormatSettings.h"
#include "TempRoot.h"
#include "db/TClientDataSet.h"
#include "os/Registry.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

class Separacao : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TITMTMV SET SEPARACAO = 1, QUALCODIGOSEP = '0' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, ULTIMONIVEL, CODIGOAUXILIAR) VALUES "
             "(1, 10, '01.001', 'Ladrilho Preto', 1, 'AUX10')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, ULTIMONIVEL) VALUES (1, 11, '01.002', "
             "'Granito Branco', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, ULTIMONIVEL, INATIVO) VALUES (1, 12, "
             "'01.003', 'Mármore Antigo', 1, 1)",
         })
      Exec(QString::fromUtf8(sql));
    Movimento(95, "2.2.01", 1, "000095", 0);
    Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', STATUSSEPARACAO = 'N' WHERE IDMOV = 95"));
    Item(1, 10, 3);
    Item(2, 11, 1);
    LimpaCachesDoModulo();
  }

  void Item(int NSeq, int IdPrd, double Quantidade)
  {
    ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE, "
                         "QUANTIDADEARECEBER, CODUND) VALUES (1, 95, :1, :2, :3, :4, 'UN')"),
          {NSeq, IdPrd, Quantidade, Quantidade});
  }

  // The sales list on movement 95.
  TfvMovimento* Lista()
  {
    TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    if (v) {
      EXPECT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 95, {}));
    }
    return v;
  }

  static QAction* Comando(TfvMovimento* V) { return V->Comando(QStringLiteral("mnuIniciarSeparacao")); }

  // Runs the command; the form, when it opens, is driven by Passos.
  bool Separa(TfvMovimento* V, const std::function<void(TfdMovSeparacao*)>& Passos)
  {
    bool aberto = false;
    When<TfdMovSeparacao>([&](TfdMovSeparacao* F) {
      aberto = true;
      Passos(F);
      F->Close();
    });
    Comando(V)->trigger();
    QCoreApplication::processEvents();
    return aberto;
  }

  // A code typed as a reader sends it, ended by Enter; the quantity typed first when given.
  static void Le(TfdMovSeparacao* F, const QString& Codigo, const QString& Quantidade = QString())
  {
    if (!Quantidade.isEmpty()) {
      F->edtQuantidade->selectAll();
      QTest::keyClicks(F->edtQuantidade, Quantidade);
    }
    QTest::keyClicks(F->edtCodigoPrd, Codigo);
    QTest::keyClick(F->edtCodigoPrd, Qt::Key_Return);
  }

  // The picking rows: "code:picked/to pick" in the grid's order.
  static QString Linhas(TfdMovSeparacao* F)
  {
    QStringList r;
    TDataSet* d = F->gridItens->DataSet();
    for (d->First(); !d->Eof(); d->Next())
      r << QStringLiteral("%1:%2/%3")
               .arg(d->FieldByName(QStringLiteral("CodigoPrd"))->AsString())
               .arg(d->FieldByName(QStringLiteral("QtdSeparada"))->AsFloat())
               .arg(d->FieldByName(QStringLiteral("QtdReceber"))->AsFloat());
    return r.join(u' ');
  }

  // The stored picking: "item quantities | status | end recorded".
  QString Gravado()
  {
    QStringList q;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral(
                                    "SELECT QUANTIDADESEPARADA FROM TITMMOV WHERE IDMOV = 95 ORDER BY NSEQITMMOV")))
      q << QString::number(l.value(0).toDouble());
    const QString status =
        ExecSQLValorDB(Db, QStringLiteral("SELECT STATUSSEPARACAO FROM TMOV WHERE IDMOV = 95"), {}, QString())
            .toString();
    const int fim =
        ExecSQLValorDB(Db,
                       QStringLiteral("SELECT COUNT(*) FROM TMOVSEPARACAO WHERE IDMOV = 95 AND DATAFIMSEP IS NOT NULL"),
                       {}, 0)
            .toInt();
    return q.join(u',') + u'|' + status + u'|' + QString::number(fim);
  }
};

// The command shows for a type that picks; a movement that cannot be picked is refused with
// the reason and no form opens.
TEST_P(Separacao, MovementsThatCannotBePickedAreRefused)
{
  const struct {
    const char* Sql;
    const char* Mensagem;
  } casos[] = {
      {"UPDATE TMOV SET STATUS = 'F' WHERE IDMOV = 95",
       "Movimento deve estar em status \"A Faturar\" para para ser posto \"Em Separação\"!"},
      {"UPDATE TMOV SET STATUSSEPARACAO = 'S' WHERE IDMOV = 95",
       "Movimento deve estar em status de separação \"Não Separado\" ou \"Em Separação\" para ser separado!"},
      {"UPDATE TITMTMV SET QUALCODIGOSEP = NULL WHERE CODTMV = '2.2.01'",
       "Tipo de código não está parametrizado no tipo de movimento de separação!"},
      {"UPDATE TITMTMV SET SEPARACAO = 0 WHERE CODTMV = '2.2.01'", "Tipo de movimento não permite separação!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    Exec(QStringLiteral("UPDATE TMOV SET STATUS = 'A', STATUSSEPARACAO = 'N' WHERE IDMOV = 95"));
    Exec(QString::fromUtf8(c.Sql));
    LimpaCachesDoModulo();
    TfvMovimento* v = Lista();
    ASSERT_TRUE(v);
    qxui::Script s;
    s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
    if (QString::fromUtf8(c.Sql).contains(QLatin1String("SEPARACAO = 0"))) {
      // a type without picking does not offer the command; the form refuses it all the same
      EXPECT_FALSE(Comando(v)->isVisible());
      RunGuarded([v] { TfdMovSeparacao::Executa(v->GetDataSet(), nullptr); });
    } else {
      ASSERT_TRUE(Comando(v)->isVisible());
      ASSERT_TRUE(Comando(v)->isEnabled());
      // no form opens: a form would fail the test, no step awaits it
      Comando(v)->trigger();
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(s.Pending(), 0);
    Frame->MdiClient->closeAllSubWindows();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Reads add to the item's row up to its quantity; unknown and inactive codes are refused;
// "F&inalizar" refuses while an item is short, then stores the quantities, "Separado" and
// the end of picking.
TEST_P(Separacao, ReadsUpToTheItemsQuantityThenFinish)
{
  TfvMovimento* v = Lista();
  ASSERT_TRUE(v);
  qxui::Script s;
  s.Answer(mrOk, QStringLiteral("Quantidade separada maior que a quantidade do item"));
  s.Answer(mrOk, QStringLiteral("Produto 99.999 não existente!"));
  s.Answer(mrOk, QStringLiteral("Produto 01.003 não existente!"));
  s.Answer(mrOk, QStringLiteral("Erro ao Finalizar! \rExiste divergência no item 01.002! Separação não poderá ser "
                                "finalizada."));
  const bool aberto = Separa(v, [&](TfdMovSeparacao* F) {
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Separação de Pedidos"));
    EXPECT_EQ(F->edtNumeroMov->text(), QStringLiteral("000095"));
    EXPECT_EQ(F->edtCliFor->text(), QStringLiteral("C001 - Marmoraria Sul"));
    EXPECT_EQ(F->edtLocal->text(), QStringLiteral("01.001"));
    EXPECT_EQ(Linhas(F), QStringLiteral("01.001:0/3 01.002:0/1"));
    EXPECT_TRUE(F->btnFinalizarDivergencia->isEnabled());
    for (int i = 0; i < 3; ++i)
      Le(F, QStringLiteral("01.001"));
    EXPECT_EQ(F->edtDescricao->text(), QStringLiteral("Ladrilho Preto"));
    Le(F, QStringLiteral("01.001"));
    EXPECT_EQ(Linhas(F), QStringLiteral("01.001:3/3 01.002:0/1"));
    Le(F, QStringLiteral("99.999"), QStringLiteral("2"));
    // the refused read leaves the quantity as typed
    EXPECT_EQ(F->edtQuantidade->text(), QStringLiteral("2"));
    F->edtQuantidade->selectAll();
    QTest::keyClicks(F->edtQuantidade, QStringLiteral("1"));
    Le(F, QStringLiteral("01.003"));
    EXPECT_FALSE(F->lblLote->isVisible());
    EXPECT_FALSE(F->gridItens->DataSet()->FieldByName(QStringLiteral("NumLote"))->Visible);
    QTest::mouseClick(F->btnFinalizar, Qt::LeftButton);
    EXPECT_EQ(F->ModalResult(), mrNone);
    EXPECT_EQ(Gravado(), QStringLiteral("3,0|N|0"));
    Le(F, QStringLiteral("01.002"));
    QTest::mouseClick(F->btnFinalizar, Qt::LeftButton);
    EXPECT_EQ(F->ModalResult(), mrCancel);
  });
  EXPECT_TRUE(aberto);
  EXPECT_EQ(s.Pending(), 0);
  EXPECT_EQ(Gravado(), QStringLiteral("3,1|S|1"));
  // the list shows the movement's new state on it
  EXPECT_EQ(v->GetDataSet()->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 95);
  EXPECT_EQ(v->GetDataSet()->FieldByName(QStringLiteral("STATUSSEPARACAO"))->AsString(), QStringLiteral("S"));
}

// "&Ok" stores without changing the status; "Desfa&zer Separação" zeroes the quantities
// while "Em Separação" and runs its plug-in hook, refused once finished elsewhere; "Finalizar
// C/ &Divergência" sets "Separado" with an item short. The read hook sees every code.
TEST_P(Separacao, SaveUndoAndFinishWithDivergence)
{
  QStringList chamadas;
  struct Comandos {
    explicit Comandos(QStringList& Chamadas)
    {
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(QStringLiteral("Separacao"), QStringLiteral("ccOnBeforeAumentaQtdSeparada"), 0, 0,
                                   [&Chamadas](QObject* P) {
                                     auto* c = qobject_cast<TPlgCodigoBarra*>(P);
                                     Chamadas
                                         << QStringLiteral("leitura ") + (c ? c->Codigo + u' ' + c->CodTmv : QString());
                                   });
      QXSPlugin()->Commands()->Add(QStringLiteral("Separacao"), QStringLiteral("ccOnAfterCancelaSeparacao"), 0, 0,
                                   [&Chamadas](QObject* P) {
                                     auto* m = qobject_cast<TPlgMovimento*>(P);
                                     Chamadas << QStringLiteral("desfaz %1").arg(m ? m->IdMov.toInt() : 0);
                                   });
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~Comandos() { QXSPlugin()->Commands()->RemoveOwner(this); }
  } comandos(chamadas);

  Exec(QStringLiteral("UPDATE TMOV SET STATUSSEPARACAO = 'E' WHERE IDMOV = 95"));
  TfvMovimento* v = Lista();
  ASSERT_TRUE(v);
  EXPECT_TRUE(Separa(v, [&](TfdMovSeparacao* F) {
    Le(F, QStringLiteral("01.001"), QStringLiteral("2"));
    QTest::mouseClick(F->btnOk, Qt::LeftButton);
  }));
  EXPECT_EQ(Gravado(), QStringLiteral("2,0|E|0"));
  EXPECT_EQ(chamadas, QStringList{QStringLiteral("leitura 01.001 2.2.01")});

  // the rows start from what was stored; "F&echar" drops the reads
  EXPECT_TRUE(Separa(v, [&](TfdMovSeparacao* F) {
    EXPECT_EQ(Linhas(F), QStringLiteral("01.001:2/3 01.002:0/1"));
    Le(F, QStringLiteral("01.002"));
    QTest::mouseClick(F->btnFechar, Qt::LeftButton);
  }));
  EXPECT_EQ(Gravado(), QStringLiteral("2,0|E|0"));

  EXPECT_TRUE(Separa(v, [&](TfdMovSeparacao* F) { QTest::mouseClick(F->btnDesfazer, Qt::LeftButton); }));
  EXPECT_EQ(Gravado(), QStringLiteral("0,0|E|0"));
  EXPECT_EQ(chamadas.value(2), QStringLiteral("desfaz 95"));

  // finished by someone else while the form was open
  qxui::Script s;
  s.Answer(mrOk, QStringLiteral("Não é possível desfazer separação.\rSeparação do movimenot já foi finalizada.!"));
  EXPECT_TRUE(Separa(v, [&](TfdMovSeparacao* F) {
    Le(F, QStringLiteral("01.001"));
    Exec(QStringLiteral("UPDATE TMOV SET STATUSSEPARACAO = 'S' WHERE IDMOV = 95"));
    QTest::mouseClick(F->btnDesfazer, Qt::LeftButton);
    EXPECT_EQ(F->ModalResult(), mrNone);
    Exec(QStringLiteral("UPDATE TMOV SET STATUSSEPARACAO = 'E' WHERE IDMOV = 95"));
    QTest::mouseClick(F->btnFinalizarDivergencia, Qt::LeftButton);
    EXPECT_EQ(F->ModalResult(), mrCancel);
  }));
  EXPECT_EQ(s.Pending(), 0);
  EXPECT_EQ(Gravado(), QStringLiteral("1,0|S|1"));
}

// A type that reads the lot inside the code (position 7, four characters): a lot row of
// the item takes the read, with its balance at the movement's place; lots unknown or not in
// the movement are refused. A sales multiple of 12 takes 24 and refuses 20.
TEST_P(Separacao, LotCodesAndSalesMultiples)
{
  for (const char* sql : {
           "UPDATE TTMVEXT SET POSINICIALCODLOTE = 7, TAMCODLOTE = 4 WHERE CODTMV = '2.2.01'",
           "UPDATE TITMTMV SET CONSISTELOTE = 1, USAMULTIPLOPRD = 1 WHERE CODTMV = '2.2.01'",
           "UPDATE TPRD SET CONTROLADOPORLOTE = 1 WHERE IDPRD = 10",
           "UPDATE TPRD SET MULTIPLOPRDVENDA = 12 WHERE IDPRD = 11",
           "UPDATE TITMMOV SET QUANTIDADE = 24, QUANTIDADEARECEBER = 24 WHERE IDMOV = 95 AND NSEQITMMOV = 2",
           "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, CAMPOLIVRE1) VALUES (1, 40, 10, 'L001', "
           "'Bloco A')",
           "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, 41, 10, 'L002')",
           "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, 42, 10, 'L003')",
           "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 95, 1, 40, 2)",
           "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 95, 1, 41, 1)",
           "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES (1, 10, 1, "
           "'01.001', 40, 5)",
       })
    Exec(QString::fromUtf8(sql));
  LimpaCachesDoModulo();
  TfvMovimento* v = Lista();
  ASSERT_TRUE(v);
  qxui::Script s;
  s.Answer(mrOk, QStringLiteral("Lote número L009 não existe!!"));
  s.Answer(mrOk, QStringLiteral("Produto 01.001 no lote L003 não encontrado no movimento!"));
  s.Answer(mrOk, QStringLiteral("A quantidade digitada não é compatível com o múltiplo de vendas (12") +
                     FormatSettings().DecimalSeparator + QStringLiteral("00)."));
  EXPECT_TRUE(Separa(v, [&](TfdMovSeparacao* F) {
    EXPECT_EQ(Linhas(F), QStringLiteral("01.001:0/2 01.001:0/1 01.002:0/24"));
    Le(F, QStringLiteral("01.001L001"));
    EXPECT_EQ(F->lblLote->text(), QStringLiteral("Lote:"));
    EXPECT_EQ(F->edtLote->text(), QStringLiteral("L001"));
    TDataSet* d = F->gridItens->DataSet();
    EXPECT_TRUE(d->FieldByName(QStringLiteral("NumLote"))->Visible);
    ASSERT_TRUE(d->Locate(QStringLiteral("NumLote"), QStringLiteral("L001"), {}));
    EXPECT_EQ(d->FieldByName(QStringLiteral("QtdLote"))->AsFloat(), 5);
    EXPECT_EQ(d->FieldByName(QStringLiteral("CampoLivre1"))->AsString(), QStringLiteral("Bloco A"));
    Le(F, QStringLiteral("01.001L009"));
    Le(F, QStringLiteral("01.001L003"));
    Le(F, QStringLiteral("01.002"), QStringLiteral("20"));
    F->edtQuantidade->selectAll();
    QTest::keyClicks(F->edtQuantidade, QStringLiteral("24"));
    Le(F, QStringLiteral("01.002"));
    EXPECT_EQ(Linhas(F), QStringLiteral("01.001:1/2 01.001:0/1 01.002:24/24"));
    QTest::mouseClick(F->btnOk, Qt::LeftButton);
  }));
  EXPECT_EQ(s.Pending(), 0);
  EXPECT_EQ(Gravado(), QStringLiteral("1,24|N|0"));
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT QUANTIDADESEPARADA FROM TITMLOTEPRD WHERE IDLOTE = 40"), {}, 0)
                .toDouble(),
            1);
}

// Rows follow the product code; an installation marked in its registry to pick by the
// lot's free field has them follow that field (rows without one first).
TEST_P(Separacao, RowsFollowTheLotsFreeFieldWhereTheInstallationAsks)
{
  for (const char* sql : {
           "UPDATE TITMTMV SET CONSISTELOTE = 1 WHERE CODTMV = '2.2.01'",
           "UPDATE TPRD SET CONTROLADOPORLOTE = 1 WHERE IDPRD = 10",
           "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, CAMPOLIVRE1) VALUES (1, 40, 10, 'L001', "
           "'Rua 9')",
           "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE, CAMPOLIVRE1) VALUES (1, 41, 10, 'L002', "
           "'Rua 2')",
           "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 95, 1, 40, 2)",
           "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 95, 1, 41, 1)",
           "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES (1, 10, 1, "
           "'01.001', 40, 5)",
           "INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES (1, 10, 1, "
           "'01.001', 41, 5)",
       })
    Exec(QString::fromUtf8(sql));
  // a product of a lower code after the lot's product
  Exec(QStringLiteral("UPDATE TPRD SET CODIGOPRD = '00.900' WHERE IDPRD = 11"));
  LimpaCachesDoModulo();
  TfvMovimento* v = Lista();
  ASSERT_TRUE(v);
  const struct {
    const char* Valor;  // the registry value; null: none
    const char* Linhas;
  } casos[] = {
      {nullptr, "00.900: 01.001:L001 01.001:L002"},
      {"0", "00.900: 01.001:L001 01.001:L002"},
      {"1", "00.900: 01.001:L002 01.001:L001"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Valor ? c.Valor : "none");
    qxtest::TempRootScope raiz;
    if (c.Valor)
      RegistryWriteString(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("\\Software\\TRIVAX\\Separacao"),
                          QStringLiteral("OrdenaPorCampoLivre"), QLatin1String(c.Valor));
    EXPECT_TRUE(Separa(v, [&](TfdMovSeparacao* F) {
      QStringList r;
      TDataSet* d = F->gridItens->DataSet();
      for (d->First(); !d->Eof(); d->Next())
        r << d->FieldByName(QStringLiteral("CodigoPrd"))->AsString() + u':' +
                 d->FieldByName(QStringLiteral("NumLote"))->AsString();
      EXPECT_EQ(r.join(u' '), QLatin1String(c.Linhas));
    }));
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(Separacao);
