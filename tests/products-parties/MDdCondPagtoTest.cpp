// "Condições de Pagamento" as a user drives it from the menu.
#include "CondLocaisFixture.h"
#include "MDdCarenciaCPG.h"
#include "MDdCondPagto.h"
#include "MDdmCondPagto.h"
#include "MDvCondPagto.h"
#include <QtWidgets/QListWidget>

namespace {

class CondPagtoJanela : public CondLocais {};

// Cadastros > Condições de Pagamento: a new condition of two groups typed in, a grace day
// typed in "Dias de Carência" is saved with it; weekdays ticked with a grace day are refused
// and nothing is written, untied they are saved.
TEST_P(CondPagtoJanela, AConditionWithGraceDaysAndWeekdaysTypedFromTheMenu)
{
  Parametro("NUMMAXCONDPGTO", 3);
  Menu("mnuCPg");
  QPointer<TfvCondPagto> lista = Janela<TfvCondPagto>();
  ASSERT_TRUE(lista);
  EXPECT_EQ(lista->Caption().left(22), QStringLiteral("Condições de Pagamento"));
  EXPECT_FALSE(lista->btnExcluir->isVisible());
  Clica(lista->btnNovo);
  QPointer<TfdCondPagto> f = fdCondPagto;
  ASSERT_TRUE(f);
  ASSERT_EQ(f->GetDataSet()->State(), dsInsert);
  EXPECT_LE(f->width(), 1366);
  EXPECT_LE(f->height(), 768);
  Digita(f->cCODCPG, QStringLiteral("30X60"));
  Digita(f->cNOME, QStringLiteral("Entrada e 30/60"));
  f->PageCtrl->setCurrentWidget(f->tsParcelas);
  // groups beyond the parameter's three are not offered
  EXPECT_TRUE(f->Grupos[2].Valor->isVisible());
  EXPECT_FALSE(f->Grupos[3].Valor->isVisible());
  Digita(f->Grupos[0].Valor, QStringLiteral("40"));
  Digita(f->Grupos[1].Valor, QStringLiteral("60"));
  Digita(f->Grupos[1].Vezes, QStringLiteral("2"));
  Digita(f->Grupos[1].Prazo, QStringLiteral("30"));
  Digita(f->Grupos[1].Intervalo, QStringLiteral("30"));
  // the second group's grace day, typed in its dialog
  QString titulo;
  Steps.push_back([&titulo](TForm* F) {
    auto* d = qobject_cast<TfdCarenciaCPG*>(F);
    ASSERT_NE(d, nullptr);
    titulo = d->gbCarencias->title();
    d->btnInserir->click();
    Digita(d->cDIA, QStringLiteral("10"));
    d->btnFechar->click();
  });
  Clica(f->Grupos[1].btnCarencia);
  EXPECT_EQ(titulo, QStringLiteral("Carências da 2a. Parcela"));
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TCPGDIASFIXOS")), QStringLiteral("0"));

  // Monday and Friday with a grace day: refused, nothing written
  f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  for (int dia : {0, 4})
    f->clbDiasSemana->item(dia)->setCheckState(Qt::Checked);
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("DIASVENCSEMANA"))->AsInteger(), 17);
  Base->Answer(mrOk, QStringLiteral(
                         "Impossível informar carência por dias da semana, carência para a parcela 2 já definida."));
  Clica(f->btnSalvar);
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TCPG")), QStringLiteral("0"));
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TCPGDIASFIXOS")), QStringLiteral("0"));
  EXPECT_EQ(f->GetDataSet()->State(), dsInsert);

  for (int dia : {0, 4})
    f->clbDiasSemana->item(dia)->setCheckState(Qt::Unchecked);
  const qsizetype marca = Base->Shown().size();
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(marca), QStringList());
  EXPECT_EQ(
      Linhas(QStringLiteral(
          "SELECT CODCPG, NOME, CAST(VALORPAGAMENTO1 AS INTEGER) AS V1, QUANTASVEZES1, CAST(VALORPAGAMENTO2 AS "
          "INTEGER) AS V2, QUANTASVEZES2, PRAZO2, PERIODOEMDIAS2, DIASVENCSEMANA FROM TCPG WHERE CODCOLIGADA = 1")),
      QStringLiteral("30X60,Entrada e 30/60,40,1,60,2,30,30,0"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCPG, NUMPARCELA, DIA FROM TCPGDIASFIXOS")), QStringLiteral("30X60,2,10"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
}

QX_INSTANTIATE_DB_TEST(CondPagtoJanela);

}  // namespace
