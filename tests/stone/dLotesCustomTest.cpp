// "Detalhamento de Informações" opened from the stone stock view by a double click on a lot:
// typed corrections saved and seen in the list and the change log, the status kept to the
// users allowed, the reason asked where the installation wants it, and photos linked,
// viewed and unlinked.
#include "EstoqueLotesFixture.h"
#include "../products-parties/NovoCampoCompl.h"
#include "PLRecordView.h"
#include "ImagemLote.h"
#include "QXSFrameView.h"
#include "VincMov.h"
#include "mLotesCustom.h"
#include "QXSLookup.h"
#include "dLotesCustom.h"
#include "os/Paths.h"
#include "os/Registry.h"
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

class LotesDetalhe : public EstoqueLotes {
protected:
  void SetUp() override
  {
    EstoqueLotes::SetUp();
    FDialogo = TfdLotesCustom::DialogoFoto;
    FAbre = TfdLotesCustom::AbreComPrograma;
  }
  void TearDown() override
  {
    TfdLotesCustom::DialogoFoto = FDialogo;
    TfdLotesCustom::AbreComPrograma = FAbre;
    EstoqueLotes::TearDown();
  }
  // The detail of the lot, opened by a double click on its row of the stock view.
  TfdLotesCustom* Detalhe(int Lote)
  {
    if (!FView)
      FView = AbreEstoque();
    if (!FView)
      return nullptr;
    FView->q->First();
    int linha = 0;
    for (; !FView->q->Eof() && FView->q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger() != Lote; FView->q->Next())
      ++linha;
    QApplication::setActiveWindow(FView->window());
    const QRect r = FView->Grid->visualRect(FView->Grid->model()->index(linha, 1));
    QTest::mouseDClick(FView->Grid->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    QMdiSubWindow* s = Frame->MdiClient->activeSubWindow();
    auto* d = s ? qobject_cast<TfdLotesCustom*>(s->widget()) : nullptr;
    EXPECT_NE(d, nullptr);
    if (d) {
      EXPECT_EQ(d->cIDLOTE->text().toInt(), Lote);
    }
    return d;
  }
  static void Salva(TfdLotesCustom* D)
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma salvar  ?"));
    QTest::mouseClick(D->btnSalvar, Qt::LeftButton);
  }
  QStringList Logs(int Lote)
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT TABELA, CAMPO, VALORANTERIOR, VALORATUAL FROM ZLOGLOTEPRD WHERE "
                                      "CODCOLIGADA = 1 AND IDLOTE = :1 ORDER BY IDLOG"),
                       {Lote}, [&](TDataSet* D) {
                         QStringList c;
                         for (int i = 0; i < D->FieldCount(); ++i) {
                           // numbers compared as numbers, whatever their decimals
                           bool numero = false;
                           const double v = D->Fields(i)->AsString().toDouble(&numero);
                           c << (i >= 2 && numero ? QString::number(v) : D->Fields(i)->AsString());
                         }
                         r << c.join(u'|');
                       });
    return r;
  }
  QString Foto(const char* Nome, const QByteArray& Formato)
  {
    const QString arquivo = QDir(QxInstallRoot()).filePath(QString::fromLatin1(Nome));
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    if (Formato.isEmpty()) {
      f.write("isto não é uma foto");
    } else {
      QImage i(40, 30, QImage::Format_RGB32);
      i.fill(Qt::darkGreen);
      i.save(&f, Formato.constData());
    }
    return arquivo;
  }

  TfvEstoqueCustom* FView = nullptr;

private:
  decltype(TfdLotesCustom::DialogoFoto) FDialogo;
  decltype(TfdLotesCustom::AbreComPrograma) FAbre;
};

// A slab's net length typed and saved: the stored measures and quantity, one log row per
// tracked column that changed, and the list on the saved lot showing the new quantity.
TEST_P(LotesDetalhe, CorrectedMeasureReachesListAndLog)
{
  TfdLotesCustom* d = Detalhe(102);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Caption().left(27), QStringLiteral("Detalhamento de Informações"));
  EXPECT_FALSE(d->btnNovo->isEnabled());
  EXPECT_FALSE(d->btnExcluir->isEnabled());
  Digita(d->cCOMPRIMENTOLIQUIDO, QStringLiteral("1,8"));
  // the computed total follows the typed measures; the stored one waits for the save
  EXPECT_EQ(d->cCALCLIQ->text(), QStringLiteral("2,7"));
  EXPECT_EQ(d->cQUANTIDADELIQUIDA->text(), QStringLiteral("3"));
  Salva(d);
  EXPECT_EQ(d->cQUANTIDADELIQUIDA->text(), QStringLiteral("2,7"));
  EXPECT_DOUBLE_EQ(Z("COMPRIMENTOLIQUIDO", 102), 1.8);
  EXPECT_DOUBLE_EQ(Z("QUANTIDADELIQUIDA", 102), 2.7);
  EXPECT_EQ(Logs(102), (QStringList{QStringLiteral("ZLOTEPRDCOMPL|COMPRIMENTOLIQUIDO|2|1.8"),
                                    QStringLiteral("ZLOTEPRDCOMPL|QUANTIDADELIQUIDA|3|2.7")}));
  EXPECT_EQ(FView->q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), 102);
  EXPECT_DOUBLE_EQ(FView->q->FieldByName(QStringLiteral("QUANTIDADELIQUIDA"))->AsFloat(), 2.7);
  // the log page shows the rows
  d->PageCtrl->setCurrentWidget(d->tsLog);
  EXPECT_EQ(d->gridLog->model()->rowCount(), 2);

  // a net weight above the gross weight is refused and nothing is written
  Digita(d->cPESOBRUTO, QStringLiteral("999"));
  Digita(d->cPESOLIQUIDO, QStringLiteral("1000"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("O peso bruto não pode ser inferior ao peso líquido !"));
    QTest::mouseClick(d->btnSalvar, Qt::LeftButton);
  }
  EXPECT_DOUBLE_EQ(Z("PESOLIQUIDO", 102), 0);
}

// The form follows the piece kind of each lot as the paging buttons move through the list:
// a block shows "Largura", an editable third dimension and its technical opinion, without
// rack, resin, origin block or defect map; a slab the reverse; boxes only for a cut piece.
TEST_P(LotesDetalhe, PagesThroughTheListAdaptingToThePieceKind)
{
  Exec(
      QStringLiteral("INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 4, '04', "
                     "'Recortados')"));
  Exec(
      QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODTB1FAT) VALUES (1, 12, "
                     "'01.003', 'RECORTE AZUL', '04')"));
  Exec(
      QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, 104, 'R-104', "
                     "1, 12)"));
  Exec(
      QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, IDPRD, COMPRIMENTOLIQUIDO, "
                     "ALTURALIQUIDA, QUANTIDADELIQUIDA) VALUES (1, 104, 'R-104', 12, 0.6, 0.4, 0.24)"));
  Exec(
      QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) VALUES "
                     "(1, 12, 1, '01', 104, 1)"));
  Exec(QStringLiteral("UPDATE ZPARAMETROS SET NOMEMEDIDABRUTA = 'Medida da Pedreira' WHERE CODCOLIGADA = 1"));
  TfdLotesCustom* d = Detalhe(101);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->gbBruta->title(), QStringLiteral("Medida da Pedreira"));
  EXPECT_EQ(d->gbLiquida->title(), QStringLiteral("Medida Líquida"));
  const struct {
    int Lote;
    const char* Terceira;
    bool Bloco, Caixas;
  } casos[] = {{101, "Largura", true, false},
               {102, "Espessura", false, false},
               {103, "Espessura", false, false},
               {104, "Espessura", false, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Lote);
    if (c.Lote != 101)
      QTest::mouseClick(d->btnNext, Qt::LeftButton);
    EXPECT_EQ(d->cIDLOTE->text().toInt(), c.Lote);
    EXPECT_EQ(d->lblEspessuraLiquida->text(), QString::fromLatin1(c.Terceira));
    EXPECT_EQ(d->cESPESSURALIQUIDA->ReadOnly(), !c.Bloco);
    EXPECT_EQ(d->cESPESSURABRUTA->ReadOnly(), !c.Bloco);
    EXPECT_EQ(d->cPARECERTEC->isVisibleTo(d), c.Bloco);
    EXPECT_EQ(d->cCODCAVALETE->isVisibleTo(d), !c.Bloco);
    EXPECT_EQ(d->btnCaracteristicas->isVisibleTo(d), !c.Bloco);
    EXPECT_EQ(d->cRESINADO->isVisibleTo(d), !c.Bloco);
    EXPECT_EQ(d->PageCtrl->isTabVisible(d->PageCtrl->indexOf(d->tsCaixas)), c.Caixas);
  }
  // back to the first lot; unsaved input is saved before the move
  Digita(d->cPESOBRUTO, QStringLiteral("50"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma salvar  ?"));
    QTest::mouseClick(d->btnFirst, Qt::LeftButton);
  }
  EXPECT_DOUBLE_EQ(Z("PESOBRUTO", 104), 50);
  EXPECT_EQ(d->cIDLOTE->text().toInt(), 101);
}

// A complementary field typed on its page puts the lot in edit; one save writes the
// complementary row, its log row and the measure together.
TEST_P(LotesDetalhe, ComplementaryFieldSavedWithTheLot)
{
  NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TLOTEPRDCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE")}, QStringLiteral("LETRA"),
                 QStringLiteral("Letra"), tcAlfanumerico, 2);
  TfdLotesCustom* d = Detalhe(103);
  ASSERT_NE(d, nullptr);
  Digita(d->cALTURALIQUIDA, QStringLiteral("1,5"));
  d->PageCtrl->setCurrentWidget(d->tsCompl);
  QWidget* letra = d->CampoComplView->Editor(QStringLiteral("LETRA"));
  ASSERT_NE(letra, nullptr);
  Digita(letra, QStringLiteral("Z"));
  Salva(d);
  EXPECT_EQ(Valor(QStringLiteral("SELECT LETRA FROM TLOTEPRDCOMPL WHERE CODCOLIGADA = 1 AND IDLOTE = 103")).toString(),
            QStringLiteral("Z"));
  EXPECT_DOUBLE_EQ(Z("QUANTIDADELIQUIDA", 103), 3);
  EXPECT_TRUE(Logs(103).contains(QStringLiteral("TLOTEPRDCOMPL|LETRA||Z"))) << Logs(103).join(u' ').toStdString();
  EXPECT_TRUE(Logs(103).contains(QStringLiteral("ZLOTEPRDCOMPL|ALTURALIQUIDA|2|1.5")));
}

// The status field is open only to a user the company allows; a status picked there is saved
// with the lot and logged.
TEST_P(LotesDetalhe, StatusChangedOnlyByAllowedUsers)
{
  TfdLotesCustom* d = Detalhe(103);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->cIDSTATUS->isEnabled());
  d->Close();
  QCoreApplication::processEvents();

  Exec(QStringLiteral("INSERT INTO ZUSERSTATUSLOTE (CODCOLIGADA, CODUSUARIO) VALUES (1, 'mestre')"));
  d = Detalhe(103);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->cIDSTATUS->isEnabled());
  Digita(d->cIDSTATUS, QStringLiteral("Res"));
  EXPECT_EQ(d->cIDSTATUS->Text(), QStringLiteral("Reservado"));
  Salva(d);
  EXPECT_EQ(Valor(QStringLiteral("SELECT IDSTATUS FROM TLOTEPRD WHERE IDLOTE = 103")).toInt(), 2);
  EXPECT_EQ(Logs(103), QStringList{QStringLiteral("TLOTEPRD|IDSTATUS|1|2")});
}

// Where the installation names the company's registration number, leaving the classification
// or the location changed asks the reason: a reason is logged, an empty one puts the old
// value back. Elsewhere nothing is asked.
TEST_P(LotesDetalhe, ReasonOfAChangeAskedWhereTheInstallationWantsIt)
{
  Exec(
      QStringLiteral("INSERT INTO ZCLASSIFICACAO (CODCLASSIFICACAO, DESCRICAO) VALUES ('A', 'Extra'), ('B', "
                     "'Comercial')"));
  Exec(QStringLiteral("UPDATE ZLOTEPRDCOMPL SET CODCLASSIFICACAO = 'A', CODLOCALIZACAO = 'P1'"));
  Exec(QStringLiteral("UPDATE GCOLIGADA SET CGC = '11.222.333/0001-44' WHERE CODCOLIGADA = 1"));

  // no installation setting: nothing asked
  TfdLotesCustom* d = Detalhe(103);
  ASSERT_NE(d, nullptr);
  Digita(d->cCODCLASSIFICACAO, QStringLiteral("B"));
  EXPECT_EQ(d->cCODCLASSIFICACAO->Text(), QStringLiteral("B"));
  Salva(d);
  EXPECT_EQ(Logs(103), QStringList{QStringLiteral("ZLOTEPRDCOMPL|CODCLASSIFICACAO|A|B")});

  RegistryWriteString(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("\\Software\\TRIVAX\\Lotes"),
                      QStringLiteral("CnpjMotivo"), QStringLiteral("99.999.999/0001-99;11.222.333/0001-44"));
  d = Detalhe(102);
  ASSERT_NE(d, nullptr);
  When<TfrmMotivo>([](TfrmMotivo* M) {
    EXPECT_EQ(M->Caption(), QStringLiteral("Alteração de Classificação"));
    EXPECT_EQ(M->focusWidget(), M->Memo1);
    QTest::keyClicks(M->Memo1, QStringLiteral("Reclassificada na revisao"));
    QTest::mouseClick(M->btnOk, Qt::LeftButton);
  });
  Digita(d->cDESCLASSIFICACAO, QStringLiteral("Com"));
  EXPECT_TRUE(Steps.empty());
  When<TfrmMotivo>([](TfrmMotivo* M) {
    EXPECT_EQ(M->Caption(), QStringLiteral("Alteração de Localização"));
    QTest::mouseClick(M->btnFechar, Qt::LeftButton);
  });
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Motivo não informado. A modificação será cancelada. "));
    Digita(d->cCODLOCALIZACAO, QStringLiteral("P2"));
  }
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(d->cCODLOCALIZACAO->Text(), QStringLiteral("P1"));
  Salva(d);
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODCLASSIFICACAO FROM ZLOTEPRDCOMPL WHERE IDLOTE = 102")).toString(),
            QStringLiteral("B"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODLOCALIZACAO FROM ZLOTEPRDCOMPL WHERE IDLOTE = 102")).toString(),
            QStringLiteral("P1"));
  EXPECT_EQ(Logs(102), (QStringList{QStringLiteral("Motivo|Classificacao||Reclassificada na revisao"),
                                    QStringLiteral("ZLOTEPRDCOMPL|CODCLASSIFICACAO|A|B")}));
}

// A picture file is linked (name, path, user, day), viewed with the program the system
// associates with it, a stored picture shown full size and saved to the lot's photo folder,
// and a photo unlinked without touching its file; a file that is no picture is refused.
TEST_P(LotesDetalhe, PhotoLinkedViewedAndUnlinked)
{
  TfdLotesCustom* d = Detalhe(102);
  ASSERT_NE(d, nullptr);
  d->PageCtrl->setCurrentWidget(d->tsFotos);
  const QString jpg = Foto("chapa102.jpg", "JPG"), falsa = Foto("falsa.jpg", QByteArray());
  QString escolhido;
  QStringList titulos;
  TfdLotesCustom::DialogoFoto = [&](QWidget*, const QString& Titulo) {
    titulos << Titulo;
    return escolhido;
  };
  escolhido = falsa;
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("não é uma imagem válida"));
    QTest::mouseClick(d->btnVincular, Qt::LeftButton);
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZFOTOLOTEPRD")).toInt(), 0);
  escolhido = jpg;
  QTest::mouseClick(d->btnVincular, Qt::LeftButton);
  EXPECT_EQ(titulos, QStringList(2, QStringLiteral("QUARRODEX - Seleção de Foto")));
  ASSERT_EQ(d->gridFotos->model()->rowCount(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT ARQUIVO || '|' || DESCRICAO || '|' || USUARIO FROM ZFOTOLOTEPRD WHERE "
                                 "CODCOLIGADA = 1 AND IDLOTE = 102"))
                .toString(),
            QStringLiteral("chapa102.jpg|") + QDir::toNativeSeparators(jpg) + QStringLiteral("|mestre"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATAINCLUSAO FROM ZFOTOLOTEPRD")).toString().left(10),
            QDate::currentDate().toString(Qt::ISODate));

  // no stored picture: the file opens in its program
  QStringList abertos;
  TfdLotesCustom::AbreComPrograma = [&](const QString& A) {
    abertos << A;
    return true;
  };
  QTest::mouseClick(d->btnVisualizar, Qt::LeftButton);
  EXPECT_EQ(abertos, QStringList{QDir::toNativeSeparators(jpg)});

  // a stored picture shows in the viewer even when its file is gone, and is saved to the
  // lot's photo folder under its file name
  QByteArray bytes;
  {
    QFile f(jpg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    bytes = f.readAll();
  }
  QFile::remove(jpg);
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE ZFOTOLOTEPRD SET IMAGEM = :1"), {bytes});
  d->PageCtrl->setCurrentWidget(d->tsIdentificacao);
  d->PageCtrl->setCurrentWidget(d->tsFotos);
  QString gravado;
  When<TfImagemLote>([&](TfImagemLote* V) {
    EXPECT_EQ(V->Caption(), QStringLiteral("TRIVAX - Imagens"));
    EXPECT_EQ(V->Imagem().size(), QSize(40, 30));
    EXPECT_FALSE(V->Ajustada());
    V->AjustarImagem->trigger();
    EXPECT_TRUE(V->Ajustada());
    gravado = V->GravarFotoClick();
    V->SetModalResult(mrCancel);
  });
  const QRect r = d->gridFotos->visualRect(d->gridFotos->model()->index(0, 0));
  QTest::mouseDClick(d->gridFotos->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(abertos.size(), 1);
  EXPECT_EQ(QDir::fromNativeSeparators(gravado),
            QDir::fromNativeSeparators(RetPathFoto5(102)) + QStringLiteral("chapa102.jpg"));
  QFile salvo(QDir::fromNativeSeparators(gravado));
  ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
  EXPECT_EQ(salvo.readAll(), bytes);

  // unlinked after the question; the saved file stays
  {
    qxui::Script s;
    s.Answer(mrCancel, QStringLiteral("Confirma Desvincular a Foto ?"));
    s.Answer(mrOk, QStringLiteral("Confirma Desvincular a Foto ?"));
    QTest::mouseClick(d->btnDesvincular, Qt::LeftButton);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZFOTOLOTEPRD")).toInt(), 1);
    QTest::mouseClick(d->btnDesvincular, Qt::LeftButton);
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZFOTOLOTEPRD")).toInt(), 0);
  EXPECT_EQ(d->gridFotos->model()->rowCount(), 0);
  EXPECT_TRUE(QFile::exists(QDir::fromNativeSeparators(gravado)));
}

// "Custos/Composição" lists the lot's cost links in its list frame, refresh and delete only.
// A link found by the frame's search and deleted with Ctrl+Delete leaves the database once,
// without a message; the movement's value is shared again among the lots still linked and
// the lot's cost loses its share. No to the question keeps the link; the refresh reads links
// written meanwhile.
TEST_P(LotesDetalhe, CostLinkDeletedThroughThePageFrame)
{
  for (const char* s : {
           "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'F1', 'Pedreira Sul', 2)",
           "INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, NUMEROMOV, CODCFO, CODCOLCFO, VALORLIQUIDO) VALUES (1, "
           "501, '1.2.01', '000501', 'F1', 1, 1200), (1, 502, '1.2.05', '000502', 'F1', 1, 300)",
           "INSERT INTO ZCOMPOSICAOCUSTO (CODCOLIGADA, IDMOV, IDLOTE, VALORMOV, CODTMV, USUARIOVINCULO) VALUES (1, "
           "501, 101, 1200, '1.2.01', 'mestre'), (1, 501, 103, 1200, '1.2.01', 'mestre'), (1, 502, 101, 300, "
           "'1.2.05', 'mestre')",
       })
    Exec(QString::fromUtf8(s));
  CompoeCusto(1, 501);
  CompoeCusto(1, 502);
  ASSERT_NEAR(Z("CUSTOPRODUCAO", 101), 1020, 1e-9);
  ASSERT_NEAR(Z("CUSTOPRODUCAO", 103), 480, 1e-9);
  const auto vinculos = [this] {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT IDMOV, IDLOTE FROM ZCOMPOSICAOCUSTO WHERE CODCOLIGADA = 1 ORDER BY "
                                      "IDMOV, IDLOTE"),
                       {}, [&](TDataSet* D) { r << D->Fields(0)->AsString() + u'/' + D->Fields(1)->AsString(); });
    return r.join(u',');
  };

  TfdLotesCustom* d = Detalhe(101);
  ASSERT_NE(d, nullptr);
  d->PageCtrl->setCurrentWidget(d->tsCustos);
  TQXSFrameView* f = d->frCustos;
  ASSERT_EQ(f->Grid->model()->rowCount(), 2);
  for (QToolButton* b : {f->btnNovo, f->btnEditar, f->btnConfigurar})
    EXPECT_TRUE(b->isHidden()) << qPrintable(b->objectName());
  EXPECT_TRUE(f->btnExcluir->isVisible() && f->btnExcluir->isEnabled());
  EXPECT_TRUE(f->btnRefresh->isVisible());

  // each link found by its movement's number, as typed with Enter
  f->eProcurarPor->setCurrentIndex(f->eProcurarPor->findText(QStringLiteral("Número")));
  ASSERT_GE(f->eProcurarPor->currentIndex(), 0);
  for (int mov : {502, 501}) {
    f->eProcurar->setFocus();
    QTest::keyClick(f->eProcurar, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->eProcurar, QStringLiteral("000%1").arg(mov));
    QTest::keyClick(f->eProcurar, Qt::Key_Return);
    ASSERT_EQ(dmLotesCustom->qCusto->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), mov);
  }

  f->Grid->setFocus();
  {
    qxui::Script s;
    s.Answer(mrNo, QStringLiteral("Confirma a exclusão ?"));
    QTest::keyClick(f->Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(s.Pending(), 0);
  }
  EXPECT_EQ(vinculos(), QStringLiteral("501/101,501/103,502/101"));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    QTest::keyClick(f->Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(s.Pending(), 0);
  }
  EXPECT_EQ(vinculos(), QStringLiteral("501/103,502/101"));
  EXPECT_NEAR(Z("CUSTOPRODUCAO", 101), 300, 1e-9);
  EXPECT_NEAR(Z("CUSTOPRODUCAO", 103), 1200, 1e-9);
  EXPECT_FALSE(dmLotesCustom->qCusto->UpdatesPending());
  ASSERT_EQ(f->Grid->model()->rowCount(), 1);
  EXPECT_EQ(dmLotesCustom->qCusto->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 502);

  // a link written meanwhile appears on refresh
  Exec(
      QStringLiteral("INSERT INTO ZCOMPOSICAOCUSTO (CODCOLIGADA, IDMOV, IDLOTE, VALORMOV, CODTMV) VALUES (1, 501, "
                     "101, 1200, '1.2.01')"));
  QTest::mouseClick(d->btnAtualizaCusto, Qt::LeftButton);
  EXPECT_EQ(f->Grid->model()->rowCount(), 2);
  EXPECT_EQ(dmLotesCustom->qCusto->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 502);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(LotesDetalhe);
