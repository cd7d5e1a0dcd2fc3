#include "CampoComplFixture.h"
#include "PLFrameCEP.h"
#include "PLdPesquisaCEP.h"
#include "QXSControls.h"
#include "QXSApplication.h"
#include "QXSDBClasses.h"
#include "QXSUserSetup.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// An address record in a window with the postal-code frame and one more edit; the
// postal base of one street, one large user and a locality without streets.
class PesquisaCEPTest : public RegistrosSession {
protected:
  void SetUp() override
  {
    RegistrosSession::SetUp();
    FPesquisa = TFrmCEP::PesquisaCEP;
    FBase = TFrmCEP::BaseCarregada;
    FEscolhe = TFrmCEP::EscolheEndereco;
    RegistraPesquisaCEP();
    const char* linhas[] = {
        "INSERT INTO GLOCALIDADE (CODLOCALIDADE, UF, NOME, CEP, TIPOLOCALIDADE) VALUES (1, 'ES', 'Vitória', "
        "'29000000', 'M')",
        "INSERT INTO GBAIRRO (CODBAIRRO, UF, CODLOCALIDADE, NOME) VALUES (10, 'ES', 1, 'Centro')",
        "INSERT INTO GLOGRADOURO (CODLOGRADOURO, UF, CODLOCALIDADE, CODBAIRROINI, NOME, COMPLEMENTO, CEP, TIPO) "
        "VALUES (100, 'ES', 1, 10, 'das Pedras', 'lado par', '29010001', 'Rua')",
    };
    for (const char* l : linhas)
      Exec(QString::fromUtf8(l));
  }
  void TearDown() override
  {
    SetModalFormHook(FHook);
    Janela.reset();
    Dados.reset();
    TFrmCEP::PesquisaCEP = FPesquisa;
    TFrmCEP::BaseCarregada = FBase;
    TFrmCEP::EscolheEndereco = FEscolhe;
    RegistrosSession::TearDown();
  }
  // The record (CEP of the size given) in edit, and the window with the frame.
  void Abre(int TamanhoCEP = 9)
  {
    Janela.reset();
    Dados = std::make_unique<TClientDataSet>();
    Dados->FieldDefs()->Add("CEP", ftString, TamanhoCEP);
    for (const char* c : {"TIPORUA", "RUA", "COMPLEMENTO", "BAIRRO", "CIDADE", "TIPOLOC"})
      Dados->FieldDefs()->Add(QString::fromLatin1(c), ftString, 100);
    Dados->FieldDefs()->Add("ESTADO", ftString, 2);
    Dados->CreateDataSet();
    Dados->Append();
    Dados->FieldByName("RUA")->SetAsString("antiga");
    Janela = std::make_unique<QWidget>();
    auto* l = new QVBoxLayout(Janela.get());
    Fonte = new TDataSource(Janela.get());
    Fonte->SetDataSet(Dados.get());
    Frame = new TFrmCEP(Janela.get());
    Frame->SetDataSource(Fonte);
    Frame->SetDataField("CEP");
    Outro = new QLineEdit(Janela.get());
    l->addWidget(Frame);
    l->addWidget(Outro);
    Janela->show();
    Janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Janela.get()));
  }
  // Types the code into the edit and leaves it with Tab.
  void Digita(const QString& Texto)
  {
    Frame->edtCEP->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(Frame->edtCEP, Texto);
    QTest::keyClick(Frame->edtCEP, Qt::Key_Tab);
  }
  QString Campo(const char* Nome) const { return Dados->FieldByName(QString::fromLatin1(Nome))->AsString(); }

  std::unique_ptr<TClientDataSet> Dados;
  std::unique_ptr<QWidget> Janela;
  TDataSource* Fonte = nullptr;
  TFrmCEP* Frame = nullptr;
  QLineEdit* Outro = nullptr;
  TModalFormHook FHook;
  decltype(TFrmCEP::PesquisaCEP) FPesquisa;
  decltype(TFrmCEP::BaseCarregada) FBase;
  decltype(TFrmCEP::EscolheEndereco) FEscolhe;
};

// Leaving the edit after typing a code with its hyphen fills the fields of the settings;
// the street joins its type unless the type has a field of its own.
TEST_P(PesquisaCEPTest, TypedCodeFillsTheAddress)
{
  struct TCaso {
    const char* TipoRua;
    const char* Rua;
    const char* Tipo;
  };
  for (const TCaso& c : {TCaso{"", "Rua das Pedras", ""}, TCaso{"TIPORUA", "das Pedras", "Rua"}}) {
    Abre();
    Frame->SetCampos(QString::fromLatin1(c.TipoRua), "RUA", "COMPLEMENTO", "BAIRRO", "TIPOLOC", "CIDADE", "ESTADO");
    Digita("29010-001");
    EXPECT_EQ(QStringList({Campo("ESTADO"), Campo("CIDADE"), Campo("TIPOLOC"), Campo("BAIRRO"), Campo("TIPORUA"),
                           Campo("RUA"), Campo("COMPLEMENTO"), Campo("CEP")}),
              QStringList({"ES", "Vitória", "Municipio", "Centro", QString::fromLatin1(c.Tipo),
                           QString::fromLatin1(c.Rua), "lado par", "29010-001"}))
        << c.TipoRua;
  }
  // a code not in the base: the message, and the record keeps its values
  Abre();
  Frame->SetCampos("", "RUA", "", "", "", "", "");
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("CEP não cadastrado na base de dados!"));
    Digita("99999-999");
  }
  EXPECT_EQ(Campo("RUA"), "antiga");
}

// An empty postal base: the button is disabled and leaving the edit looks nothing up.
TEST_P(PesquisaCEPTest, EmptyBaseLeavesAPlainEdit)
{
  Exec("DELETE FROM GLOCALIDADE");
  Abre();
  Frame->SetCampos("", "RUA", "", "", "", "", "");
  EXPECT_FALSE(Frame->BtnPesquisarCEP->isEnabled());
  Digita("99999-999");
  EXPECT_EQ(Campo("RUA"), "antiga");
  EXPECT_EQ(Campo("CEP"), "99999-999");
}

// The search window: an empty filter is refused, a search fills the grid and the count,
// and OK writes the row chosen; the code gets its hyphen only in a field of size 9.
TEST_P(PesquisaCEPTest, SearchWindowFillsTheRecordWithTheChosenRow)
{
  for (const auto& [tamanho, cep] : {std::pair{9, "29010-001"}, std::pair{8, "29010001"}}) {
    Abre(tamanho);
    Frame->SetCampos("", "RUA", "COMPLEMENTO", "BAIRRO", "TIPOLOC", "CIDADE", "ESTADO");
    Dados->Post();
    QString total;
    FHook = SetModalFormHook([&total](TForm* F) {
      auto* w = qobject_cast<TfvPesquisaCEP*>(F);
      ASSERT_NE(w, nullptr);
      EXPECT_FALSE(w->btnOK->isEnabled());
      EXPECT_TRUE(w->Grid->isHidden());
      {
        qxui::Script s;
        s.Answer(mrOk, QStringLiteral("O filtro não pode estar vazio!"));
        QTest::mouseClick(w->btnPesquisar, Qt::LeftButton);
      }
      w->edtUF->setFocus();
      QTest::keyClicks(w->edtUF, "ES");
      w->edtLogradouro->setFocus();
      QTest::keyClicks(w->edtLogradouro, "Pedras");
      QTest::mouseClick(w->btnPesquisar, Qt::LeftButton);
      EXPECT_FALSE(w->Grid->isHidden());
      total = w->pnlTotal->text();
      ASSERT_TRUE(w->btnOK->isEnabled());
      QTest::mouseClick(w->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(Frame->BtnPesquisarCEP, Qt::LeftButton);
    EXPECT_EQ(total, "Total de Registros Encontrados: 1");
    EXPECT_EQ(Dados->State(), dsEdit);
    EXPECT_EQ(QStringList({Campo("CEP"), Campo("ESTADO"), Campo("RUA"), Campo("COMPLEMENTO"), Campo("CIDADE"),
                           Campo("BAIRRO"), Campo("TIPOLOC")}),
              QStringList({QString::fromLatin1(cep), "ES", "Rua das Pedras", "lado par", "Vitória", "Centro", ""}))
        << tamanho;
  }
}

// A double click on an empty result leaves the window open; Cancelar writes nothing.
TEST_P(PesquisaCEPTest, EmptyResultKeepsTheWindowOpen)
{
  Abre();
  Frame->SetCampos("", "RUA", "", "", "", "", "");
  bool aberta = false;
  FHook = SetModalFormHook([&aberta](TForm* F) {
    auto* w = qobject_cast<TfvPesquisaCEP*>(F);
    ASSERT_NE(w, nullptr);
    w->edtLocalidade->setFocus();
    QTest::keyClicks(w->edtLocalidade, "Nenhuma'");
    QTest::mouseClick(w->btnPesquisar, Qt::LeftButton);
    EXPECT_EQ(w->pnlTotal->text(), "Total de Registros Encontrados: 0");
    QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton);
    aberta = w->isVisible() && w->ModalResult() == mrNone;
    QTest::mouseClick(w->btnCancelar, Qt::LeftButton);
  });
  QTest::mouseClick(Frame->BtnPesquisarCEP, Qt::LeftButton);
  EXPECT_TRUE(aberta);
  EXPECT_EQ(Campo("RUA"), "antiga");
}

// With the user's preference on, Enter in a filter edit moves on as Tab does.
TEST_P(PesquisaCEPTest, EnterMovesLikeTabWhenTheUserPrefersIt)
{
  Abre();
  TQXSUserSetup* setup = QXSUserSetup();
  struct TRestaura {
    TQXSUserSetup* Setup;
    int Antes;
    ~TRestaura() { Setup->SetUsarEnterComoTab(Antes); }
  } restaura{setup, setup->GetUsarEnterComoTab()};
  for (const auto& [preferencia, move] : {std::pair{1, true}, std::pair{0, false}}) {
    setup->SetUsarEnterComoTab(preferencia);
    bool moveu = false;
    FHook = SetModalFormHook([&moveu](TForm* F) {
      auto* w = qobject_cast<TfvPesquisaCEP*>(F);
      ASSERT_NE(w, nullptr);
      w->edtUF->setFocus();
      QTest::keyClick(w->edtUF, Qt::Key_Return);
      moveu = w->focusWidget() == w->edtLocalidade;
      w->SetModalResult(mrCancel);
    });
    QTest::mouseClick(Frame->BtnPesquisarCEP, Qt::LeftButton);
    EXPECT_EQ(moveu, move) << preferencia;
  }
}

QX_INSTANTIATE_DB_TEST(PesquisaCEPTest);

}  // namespace
