// The complementary fields of a saved movement edited from the movement list: the marked
// row, the command, typing into the field the type shows, the confirmation answered.
#include "../products-parties/NovoCampoCompl.h"
#include "MovimentoMenuFixture.h"
#include "PLRecordView.h"
#include "UiScript.h"
#include "mddCampoComplMov.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

class CamposComplMov : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    // two complementary fields of the movements, as the field editor defines them; the
    // type shows only COR
    for (const auto& [coluna, descricao] : {std::pair{"COR", "Cor"}, std::pair{"LOTE", "Lote"}})
      NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TMOVCOMPL"),
                     {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}, QString::fromLatin1(coluna),
                     QString::fromLatin1(descricao), tcAlfanumerico);
    for (const char* sql : {"UPDATE TITMTMV SET CAMPOSCOMPLEMENTARES = 1 WHERE CODTMV = '1.2.01'",
                            "UPDATE TTMVEXT SET CAMPOSCOMPLMOVVISIVEIS = 'COR;' WHERE CODTMV = '1.2.01'"})
      Exec(QString::fromLatin1(sql));
    LimpaCachesDoModulo();
    Movimento(1, "1.2.01", 1, "000001", 100);
    Movimento(2, "1.2.01", 1, "000002", 50);
  }

  QStringList Linhas()
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT IDMOV, COR, LOTE FROM TMOVCOMPL ORDER BY IDMOV")))
      r << QStringLiteral("%1 %2 %3").arg(l.value(0).toInt()).arg(l.value(1).toString(), l.value(2).toString());
    return r;
  }

  // The list of type 1.2.01 with the rows marked by Ctrl and a click.
  TfvMovimento* ListaMarcada(const QList<int>& Linhas)
  {
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    if (!v)
      return nullptr;
    TQXSDBGrid* g = v->Grid;
    g->resize(900, 400);
    for (int l : Linhas) {
      const QModelIndex i = g->model()->index(l, 3);
      g->scrollTo(i);
      QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
    }
    return v;
  }
};

// A movement without a row gets one, keyed by the company and the movement, when the user
// first types and confirms with Salvar; typing again and answering No writes nothing and the
// dialog stays; OK then writes the confirmed change. Only the field the type shows is offered.
TEST_P(CamposComplMov, RowCreatedOnConfirmedChangeAndNoPostsNothing)
{
  TfvMovimento* v = ListaMarcada({1});
  ASSERT_TRUE(v);
  QAction* comando = v->Comando(QStringLiteral("mnuCamposCompl"));
  ASSERT_TRUE(comando->isVisible() && comando->isEnabled());
  const QString pergunta = QStringLiteral("Confirma as modificações nos Campos Complementares do Movimento 000002 ?");
  bool visto = false;
  When<TfdCampoComplMov>([&](TfdCampoComplMov* D) {
    visto = true;
    EXPECT_EQ(D->lblTipoMov->text(), QStringLiteral("1.2.01"));
    EXPECT_TRUE(D->width() <= 1366 && D->height() <= 768 && D->width() >= D->minimumSizeHint().width() &&
                D->height() >= D->minimumSizeHint().height());
    EXPECT_EQ(D->lblNumeroMov->text(), QStringLiteral("000002"));
    EXPECT_FALSE(D->btnNovo->isVisible() || D->btnExcluir->isVisible());
    EXPECT_FALSE(D->CampoComplView->Editor(QStringLiteral("LOTE")));
    QWidget* cor = D->CampoComplView->Editor(QStringLiteral("COR"));
    ASSERT_TRUE(cor);
    Digita(cor, QStringLiteral("Verde"));
    Base->Answer(mrYes, pergunta);
    D->btnSalvar->click();
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("2 Verde ")});
    EXPECT_TRUE(D->isVisible());

    Digita(cor, QStringLiteral("Azul"));
    Base->Answer(mrNo, pergunta);
    D->btnSalvar->click();
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("2 Verde ")});
    Base->Answer(mrNo, pergunta);
    D->btnOK->click();
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("2 Verde ")});
    EXPECT_TRUE(D->isVisible());

    Base->Answer(mrYes, pergunta);
    D->btnOK->click();
  });
  comando->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(visto);
  EXPECT_EQ(Linhas(), QStringList{QStringLiteral("2 Azul ")});
}

// The command wants exactly one marked movement.
TEST_P(CamposComplMov, OneMarkedMovementOnly)
{
  const struct {
    QList<int> Marcadas;
    const char* Mensagem;
  } casos[] = {{{}, "Nenhum movimento está selecionado!"},
               {{0, 1}, "Operação inválida para vários movimentos.\rSelecione apenas o movimento desejado."}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    TfvMovimento* v = ListaMarcada(c.Marcadas);
    ASSERT_TRUE(v);
    if (c.Marcadas.isEmpty())
      v->DesmarcaTodos();
    Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    v->Comando(QStringLiteral("mnuCamposCompl"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Linhas().isEmpty());
  }
}

QX_INSTANTIATE_DB_TEST(CamposComplMov);

}  // namespace
