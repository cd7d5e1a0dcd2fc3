// "Resumo dos Tributos dos Itens" of the header form's "Tributos" page: the items' taxes
// totalled per tax in an information box.
#include "MovimentoMenuFixture.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

// Stores one movement with two items and their tax rows, opens it for editing from the sales list
// and clicks the tax summary button. The rows go in by plain SQL, so all of them must be there
// before the list and form are opened. The check is the exact text of the information box,
// scripted before the click that raises it.
class ResumoTributos : public MovimentoMenu {};

TEST_P(ResumoTributos, ItemTaxesTotalledPerTax)
{
  for (const char* sql : {
           "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
           "INSERT INTO ZPAR (CODCOLIGADA) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1)",
           "UPDATE ZPAR SET NUMDECVALORES = 2 WHERE CODCOLIGADA = 1",
           "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
           "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)",
           "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', 'M2', 1)",
           "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE) VALUES "
           "(1, 10, '01.001', 'Chapa Preta', 'P', 1, 'M2')",
           "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC) VALUES (1, 'ICMS', '1'), (1, 'IPI', '2')",
       })
    Exec(QString::fromUtf8(sql));
  Movimento(10, "2.2.01", 1, "000010", 100);
  NoPatio(10);
  for (int seq : {1, 2})
    ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                         "PRECOUNITARIO, CODUND, CODLOC) VALUES (1, 10, :1, :2, 10, 1, 100, 'M2', '01.001')"),
          {seq, seq});
  // item, tax, base, value
  const struct {
    int Item;
    const char* Tributo;
    int Base, Valor;
  } tributos[] = {{1, "ICMS", 100, 18}, {2, "ICMS", 100, 12}, {2, "IPI", 100, 5}};
  // ICMS is on both items and IPI only on the second, so a total per tax differs from a total per
  // item.
  for (const auto& t : tributos)
    ExecV(QStringLiteral("INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, BASEDECALCULO, VALOR, EDITADO) "
                         "VALUES (1, 10, :1, :2, :3, :4, 0)"),
          {t.Item, QString::fromLatin1(t.Tributo), t.Base, t.Valor});
  // The setup wrote straight to the tables, so values cached earlier are dropped before the list
  // opens.
  LimpaCachesDoModulo();
  LimpaParametrosGerais();
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  // setCurrentWidget takes a direct page of PageCtrl, which here is two parents above tsTributos.
  f->PageCtrl->setCurrentWidget(f->tsTributos->parentWidget()->parentWidget());
  // ICMS adds up to base 100 + 100 = 200 and value 18 + 12 = 30; IPI keeps its single row, 100 and
  // 5.
  Base->Answer(mrOk, QStringLiteral("Tributo\tTotal da Base\tTotal do Valor\n\r") + QString(65, u'-') +
                         QStringLiteral("\n\rICMS\t200,00\t\t30,00\t\rIPI\t100,00\t\t5,00\t\r"));
  QTest::mouseClick(f->btnResumoTributos, Qt::LeftButton);
  QCoreApplication::processEvents();
  // An answer still pending would mean the box never appeared.
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(ResumoTributos);
