// The rack creation dialog opened from the lot insertion view's "Novo Cavalete": its
// refusals, the rack written, and "PB" from the settings file under the installation root.
#include "CriaCavalete.h"
#include "InsercaoLotesFixture.h"
#include "QXSApplication.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include "TempRoot.h"
#include <QtGui/QAction>

namespace {

class Cavaletes : public qxstone::InsercaoLotesBase {
protected:
  // The rack dialog opened from the view of a new purchase, driven by Passo.
  void PelaVista(std::function<void(TfdlgCavalete*)> Passo)
  {
    NovaCompra(11);
    Quando<TfvInsercaoLotes>([this, Passo](TfvInsercaoLotes* V) {
      Quando<TfdlgCavalete>(Passo);
      V->NovoCavalete->trigger();
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Confirma cancelar as alterações ?"));
      QTest::mouseClick(V->SpeedButton4, Qt::LeftButton);
    });
    RotinaCustomizadaItem(Modulo.get(), nullptr);
  }
  static void Digita(TfdlgCavalete* D, const char* Codigo, const char* Bruto, const char* Liquido)
  {
    for (auto [e, t] : {std::pair{D->edCavalete, Codigo}, {D->edPesoBruto, Bruto}, {D->edPesoLiquido, Liquido}}) {
      e->clear();
      QTest::keyClicks(e, QString::fromUtf8(t));
    }
  }
  int Racks() { return Conta(QStringLiteral("SELECT COUNT(*) FROM ZCAVALETE")); }
};

// The installation root moved to a temporary folder, put back afterwards.
struct RaizTemporaria : qxtest::TempRootScope {
  void Parametros(const QString& Nos)
  {
    QDir().mkpath(QDir(Root()).filePath(QStringLiteral("trivax/trivax.net")));
    QFile f(ArquivoParamsCavalete());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<?xml version=\"1.0\"?><Config><Params>%1</Params></Config>").arg(Nos).toUtf8());
  }
};

// Each refusal shows its message, keeps the dialog open with what was typed and writes
// nothing; a code of another company and equal weights are accepted; "Fechar" leaves the
// shared code as it was.
TEST_P(Cavaletes, RefusesThenWritesTheRack)
{
  RaizTemporaria raiz;
  Exec("INSERT INTO ZCAVALETE (CODCOLIGADA, CODCAVALETE, DESCRICAO) VALUES (1, 'EX1', 'EX1')");
  Exec("INSERT INTO ZCAVALETE (CODCOLIGADA, CODCAVALETE, DESCRICAO) VALUES (2, 'EX2', 'EX2')");
  CodigoNovoCavalete = QStringLiteral("ANTES");
  PelaVista([this](TfdlgCavalete* D) {
    EXPECT_TRUE(D->btnPeso->isHidden());
    const struct {
      const char *Codigo, *Bruto, *Liquido, *Mensagem;
    } recusas[] = {
        {"", "1000", "900", "Informe o Número do novo Cavalete !"},
        {"K1", "999", "1000", "O peso líquido não pode ser superior ao peso bruto !"},
        {"EX1", "1000", "900", "Este cavalete já existe !"},
    };
    for (const auto& r : recusas) {
      Digita(D, r.Codigo, r.Bruto, r.Liquido);
      qxui::Script s;
      s.Answer(mrOk, QString::fromUtf8(r.Mensagem));
      QTest::mouseClick(D->Button1, Qt::LeftButton);
      EXPECT_EQ(D->ModalResult(), mrNone) << r.Mensagem;
      EXPECT_EQ(D->edPesoBruto->text(), QString::fromLatin1(r.Bruto)) << r.Mensagem;
      EXPECT_EQ(CodigoNovoCavalete, QString::fromLatin1(r.Codigo)) << r.Mensagem;
      EXPECT_EQ(Racks(), 2) << r.Mensagem;
    }
    Digita(D, "EX2", "1000", "1000");
    QTest::mouseClick(D->Button1, Qt::LeftButton);
    EXPECT_EQ(D->ModalResult(), mrOk);
  });
  EXPECT_EQ(CodigoNovoCavalete, QStringLiteral("EX2"));
  const QString linha = QStringLiteral(" FROM ZCAVALETE WHERE CODCOLIGADA = 1 AND CODCAVALETE = 'EX2'");
  EXPECT_EQ(Valor(QStringLiteral("SELECT DESCRICAO") + linha).toString(), QStringLiteral("EX2"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT USUARIOCRIACAO") + linha).toString(), QXSApplication()->GetCodUsuario());
  const struct {
    const char* Coluna;
    double Valor;
  } numeros[] = {{"QTDEMAXLOTES", 0}, {"ATIVO", 1}, {"PESOBRUTO", 1000}, {"PESOLIQUIDO", 1000}};
  for (const auto& n : numeros)
    EXPECT_EQ(Valor(QStringLiteral("SELECT %1").arg(QLatin1String(n.Coluna)) + linha).toDouble(), n.Valor) << n.Coluna;
  EXPECT_FALSE(Valor(QStringLiteral("SELECT DATACRIACAO") + linha).isNull());

  // closed without confirming: the shared code stays
  PelaVista([](TfdlgCavalete* D) {
    QTest::keyClicks(D->edCavalete, QStringLiteral("ZZ"));
    QTest::mouseClick(D->Button2, Qt::LeftButton);
  });
  EXPECT_EQ(CodigoNovoCavalete, QStringLiteral("EX2"));
  EXPECT_EQ(Racks(), 3);
}

// "PB": the net weight plus the rack's own weight of the settings file; a node that is not
// a number is passed over, the last valid one wins, an empty net weight changes nothing.
TEST_P(Cavaletes, GrossWeightFromTheSettingsFile)
{
  RaizTemporaria raiz;
  const struct {
    const char *Nos, *Liquido, *Bruto;
  } casos[] = {
      {"<PesoCavalete>85</PesoCavalete>", "1200", "1285"},
      {"<PesoCavalete>85</PesoCavalete><PesoCavalete>x</PesoCavalete>", "1200,5", "1285,5"},
      {"<PesoCavalete>40</PesoCavalete><PesoCavalete>85</PesoCavalete>", "1200", "1285"},
      {"<PesoCavalete>85</PesoCavalete>", "", "7"},
  };
  for (const auto& c : casos) {
    raiz.Parametros(QString::fromLatin1(c.Nos));
    PelaVista([&c](TfdlgCavalete* D) {
      ASSERT_FALSE(D->btnPeso->isHidden());
      QTest::keyClicks(D->edPesoBruto, QStringLiteral("7"));
      QTest::keyClicks(D->edPesoLiquido, QString::fromLatin1(c.Liquido));
      QTest::mouseClick(D->btnPeso, Qt::LeftButton);
      EXPECT_EQ(D->edPesoBruto->text(), QString::fromLatin1(c.Bruto)) << c.Nos;
      QTest::mouseClick(D->Button2, Qt::LeftButton);
    });
  }
  EXPECT_EQ(Racks(), 0);
}

QX_INSTANTIATE_DB_TEST(Cavaletes);

}  // namespace
