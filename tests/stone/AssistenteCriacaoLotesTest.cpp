// The multiple-change wizard opened from the lot insertion view's "Alteração de Multiplos
// Registros" over the lots marked in its grid: every lot changed with bound values and the
// quantity of its kind, or none when the database fails.
#include "AssistenteCriacaoLotes.h"
#include "CriaCavalete.h"
#include "InsercaoLotesFixture.h"
#include "PLRecordView.h"
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

namespace {

class Assistente : public qxstone::InsercaoLotesBase {
protected:
  void SetUp() override
  {
    InsercaoLotesBase::SetUp();
    for (const char* sql : {
             "INSERT INTO ZLOCALIZACAO (CODCOLIGADA, CODLOCALIZACAO, DESCRICAO, ATIVO) VALUES (1, 'P1', 'Pátio 1', 1)",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO) VALUES (1, 'Livre')",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO) VALUES (2, 'Bloqueado')",
             // one complementary field of the lots, defined as the field editor defines it
             "ALTER TABLE TLOTEPRDCOMPL ADD COLUMN COR VARCHAR(20)",
             "INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) VALUES (1, 'T', "
             "'TLOTEPRDCOMPL', 'COR', 'Cor')",
         })
      Exec(QString::fromUtf8(sql));
  }

  // Lots of the current item created by the creation routine: Und pieces of C x A x E.
  QList<int> Lotes(int IdPrd, int Tipo, const char* Numero, int Und, double C, double A, double E)
  {
    TItemLoteCustom item{
        1, Cab("IDMOV")->AsInteger(), Item("NSEQITMMOV")->AsInteger(), IdPrd, QString(), QStringLiteral("C001"),
        1, QDate(2026, 3, 2)};
    TEntradaLoteCustom e;
    e.Numero = QString::fromLatin1(Numero);
    e.QtdUnd = Und;
    e.Copia = true;
    e.ComprimentoLiquido = C;
    e.AlturaLiquida = A;
    e.EspessuraLiquida = E;
    return CriaLotesCustom(item, Tipo, e);
  }

  // The view opened on the item; every listed lot marked and the wizard driven by Passo.
  void Altera(std::function<void(TfwMultiplos2*)> Passo)
  {
    Quando<TfvInsercaoLotes>([this, Passo](TfvInsercaoLotes* V) {
      // nothing marked: refused
      V->DesmarcarTodos->trigger();
      {
        qxui::Script s;
        s.Answer(mrOk, QStringLiteral("Selecione ao menos um lote para prosseguir !"));
        QTest::mouseClick(V->btnMulti, Qt::LeftButton);
      }
      V->SelecionarTodos->trigger();
      Quando<TfwMultiplos2>(Passo);
      QTest::mouseClick(V->btnMulti, Qt::LeftButton);
      FTotal = V->lbTotalMetragem->text();
      Confirma(V);
    });
    RotinaCustomizadaItem(Modulo.get(), nullptr);
  }
  static void Avanca(TfwMultiplos2* W) { QTest::mouseClick(W->btnNext, Qt::LeftButton); }
  // Next on the last page, the question answered.
  static void Termina(TfwMultiplos2* W, int Resposta, const QString& Erro = QString())
  {
    qxui::Script s;
    s.Answer(Resposta, QStringLiteral("Confirma aplicar as alterações ?"));
    if (!Erro.isEmpty())
      s.Answer(mrOk, Erro);
    Avanca(W);
  }
  // The complementary value typed into its editor, which is then left.
  static void Digita(TfwMultiplos2* W, const QString& Texto)
  {
    auto* cor = qobject_cast<QLineEdit*>(W->Compl->Editor(QStringLiteral("COR")));
    ASSERT_TRUE(cor);
    QApplication::setActiveWindow(W);
    cor->setFocus();
    QTest::keyClicks(cor, Texto);
    // left for the Next button, as the mouse leaves it
    W->btnNext->setFocus(Qt::MouseFocusReason);
    ASSERT_FALSE(cor->hasFocus());
  }
  static void Sai(TfwMultiplos2* W)
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Tem certeza que deseja sair do Assistente?"));
    QTest::mouseClick(W->btnCancel, Qt::LeftButton);
  }
  double Z(const char* Coluna, int IdLote)
  {
    return Valor(QStringLiteral("SELECT %1 FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1").arg(QLatin1String(Coluna)), {IdLote})
        .toDouble();
  }
  QString FTotal;
};

// Three slabs: measures copied to the gross ones, weights, location, status, a new rack made
// from the wizard with its totals, and a complementary value holding a quote, all bound.
TEST_P(Assistente, ChangesEveryMarkedLot)
{
  Exec("INSERT INTO ZUSERSTATUSLOTE (CODCOLIGADA, CODUSUARIO) VALUES (1, :1)", {QXSApplication()->GetCodUsuario()});
  NovaCompra(11);
  const QList<int> lotes = Lotes(11, tpChapaBruta, "C12", 3, 2.9, 1.8, 0.02);
  ASSERT_EQ(lotes.size(), 3);
  Altera([this](TfwMultiplos2* W) {
    EXPECT_FALSE(W->edNumero->isEnabled());
    EXPECT_EQ(W->edNumero->toolTip(), QStringLiteral("Só é possivel alterar o número de cada lote por vez. "));
    Avanca(W);
    QTest::keyClicks(W->edComprimento, QStringLiteral("3,1"));
    QTest::keyClicks(W->edAltura, QStringLiteral("2"));
    EXPECT_EQ(W->edTotal->text(), QStringLiteral("6,200"));
    QTest::keyClicks(W->edPesoBruto, QStringLiteral("900"));
    QTest::keyClicks(W->edPesoLiquido, QStringLiteral("850,5"));
    QTest::keyClicks(W->dbCodLocalizacao, QStringLiteral("P1"));
    EXPECT_EQ(W->dbLocalizacao->currentText(), QStringLiteral("Pátio 1"));
    ASSERT_TRUE(W->dbStatus->isEnabled());
    QTest::keyClicks(W->dbStatus, QStringLiteral("Bloq"));
    Quando<TfdlgCavalete>([](TfdlgCavalete* D) {
      QTest::keyClicks(D->edCavalete, QStringLiteral("K1"));
      QTest::keyClicks(D->edPesoBruto, QStringLiteral("1"));
      QTest::keyClicks(D->edPesoLiquido, QStringLiteral("1"));
      QTest::mouseClick(D->Button1, Qt::LeftButton);
    });
    QTest::mouseClick(W->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(W->dbCavalete->currentData().toString(), QStringLiteral("K1"));
    QTest::keyClick(W->cbCopia, Qt::Key_Space);
    ASSERT_TRUE(W->cbCopia->isChecked());
    Avanca(W);
    Digita(W, QStringLiteral("Preto d'Água"));
    Avanca(W);
    Termina(W, mrOk);
  });
  EXPECT_EQ(FTotal, QStringLiteral("18,600"));
  for (int l : lotes) {
    const struct {
      const char* Coluna;
      double Valor;
    } medidas[] = {{"COMPRIMENTOLIQUIDO", 3.1}, {"COMPRIMENTOBRUTO", 3.1},  {"ALTURALIQUIDA", 2},
                   {"ALTURABRUTA", 2},          {"QUANTIDADELIQUIDA", 6.2}, {"QUANTIDADEBRUTA", 6.2},
                   {"PESOBRUTO", 900},          {"PESOLIQUIDO", 850.5}};
    for (const auto& m : medidas)
      EXPECT_NEAR(Z(m.Coluna, l), m.Valor, 1e-9) << m.Coluna;
    EXPECT_EQ(Valor(QStringLiteral("SELECT CODCAVALETE || '/' || CODLOCALIZACAO FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1"),
                    {l})
                  .toString(),
              QStringLiteral("K1/P1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT IDSTATUS FROM TLOTEPRD WHERE IDLOTE = :1"), {l}).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COR FROM TLOTEPRDCOMPL WHERE IDLOTE = :1"), {l}).toString(),
              QStringLiteral("Preto d'Água"));
  }
  // the rack's totals over its lots
  const struct {
    const char* Coluna;
    double Valor;
  } rack[] = {{"TOTALM2", 18.6}, {"QTDEMAXLOTES", 3}, {"PESOBRUTO", 2700}, {"PESOLIQUIDO", 2551.5}};
  for (const auto& r : rack)
    EXPECT_NEAR(Valor(QStringLiteral("SELECT %1 FROM ZCAVALETE WHERE CODCAVALETE = 'K1'").arg(QLatin1String(r.Coluna)))
                    .toDouble(),
                r.Valor, 1e-9)
        << r.Coluna;
  EXPECT_EQ(LotesDoItem().size(), 3);
}

// One block: answering Cancel changes nothing; a net weight over the gross one is refused on
// the last page; a new number rewrites both numbers; the new quantity is the block's volume.
// A user without the status right cannot change the status.
TEST_P(Assistente, OneBlockNumberAndVolume)
{
  NovaCompra(10);
  const QList<int> lotes = Lotes(10, tpBloco, "B7", 1, 2.8, 1.9, 1.7);
  ASSERT_EQ(lotes.size(), 1);
  const int l = lotes.at(0);
  const double liquido = Z("PESOLIQUIDO", l);
  Altera([](TfwMultiplos2* W) {
    Avanca(W);
    QTest::keyClicks(W->edComprimento, QStringLiteral("3"));
    Avanca(W);
    Avanca(W);
    Termina(W, mrCancel);
  });
  EXPECT_NEAR(Z("COMPRIMENTOLIQUIDO", l), 2.8, 1e-9);
  Altera([](TfwMultiplos2* W) {
    EXPECT_TRUE(W->edNumero->isEnabled());
    EXPECT_TRUE(W->edNumero->toolTip().isEmpty());
    Avanca(W);
    EXPECT_FALSE(W->dbStatus->isEnabled());
    QTest::keyClicks(W->edNumero, QStringLiteral("B7A"));
    QTest::keyClicks(W->edComprimento, QStringLiteral("3"));
    QTest::keyClicks(W->edPesoBruto, QStringLiteral("100"));
    QTest::keyClicks(W->edPesoLiquido, QStringLiteral("200"));
    Avanca(W);
    Avanca(W);
    Termina(W, mrOk, QStringLiteral("O peso líquido não pode ser superior ao peso bruto !"));
    EXPECT_EQ(W->ModalResult(), mrNone);
    EXPECT_TRUE(W->btnBack->isEnabled());
    QTest::mouseClick(W->btnBack, Qt::LeftButton);
    QTest::mouseClick(W->btnBack, Qt::LeftButton);
    W->edPesoLiquido->clear();
    Avanca(W);
    Avanca(W);
    Termina(W, mrOk);
  });
  // length x height x third dimension, not length x height
  EXPECT_NEAR(Z("QUANTIDADELIQUIDA", l), 9.69, 1e-9);
  EXPECT_NEAR(Z("COMPRIMENTOBRUTO", l), 2.8, 1e-9);
  EXPECT_NEAR(Z("PESOBRUTO", l), 100, 1e-9);
  EXPECT_NEAR(Z("PESOLIQUIDO", l), liquido, 1e-9);
  for (const char* sql :
       {"SELECT NUMLOTE FROM TLOTEPRD WHERE IDLOTE = :1", "SELECT RGLOTE FROM ZLOTEPRDCOMPL WHERE IDLOTE = :1"})
    EXPECT_EQ(Valor(QString::fromLatin1(sql), {l}).toString(), QStringLiteral("B7A")) << sql;
  EXPECT_EQ(LotesDoItem().size(), 1);
  EXPECT_DOUBLE_EQ(Item("QUANTIDADE")->AsFloat(), 9.69);
}

// A database failure while applying changes no lot, is shown, and keeps the wizard open.
TEST_P(Assistente, FailureChangesNoLot)
{
  NovaCompra(11);
  const QList<int> lotes = Lotes(11, tpChapaBruta, "S9", 3, 2.9, 1.8, 0.02);
  ASSERT_EQ(lotes.size(), 3);
  Altera([this](TfwMultiplos2* W) {
    Avanca(W);
    QTest::keyClicks(W->edComprimento, QStringLiteral("3,1"));
    Avanca(W);
    Digita(W, QStringLiteral("Azul"));
    Avanca(W);
    // the complementary column is gone by the time the lots are written
    Exec("ALTER TABLE TLOTEPRDCOMPL DROP COLUMN COR");
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma aplicar as alterações ?"));
      s.Answer(mrOk);
      Avanca(W);
      ASSERT_EQ(s.Shown().size(), 2);
      EXPECT_TRUE(s.Shown().at(1).Text.startsWith(QStringLiteral("Não foi possível aplicar as alterações !")));
    }
    EXPECT_EQ(W->ModalResult(), mrNone);
    Sai(W);
  });
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZLOTEPRDCOMPL WHERE NUMBLORIGEM = 'S9' AND COMPRIMENTOLIQUIDO = "
                                 "2.9 AND QUANTIDADELIQUIDA = 5.22")),
            3);
}

QX_INSTANTIATE_DB_TEST(Assistente);

}  // namespace
