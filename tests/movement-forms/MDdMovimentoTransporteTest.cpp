// The transport, transport document and import/export pages of the header form, driven as
// a user does from the sales list: the pages shown by the type and the nature, cargo
// components typed and associated from the vehicle registry, covered invoices typed and
// picked, export relations and the export registration; the tables read after Salvar.
#include "MovimentoMenuFixture.h"
#include "LookupTyping.h"
#include "MDdAssociaVeiculos.h"
#include "MDdCTRC.h"
#include "MDdMovimento.h"
#include "MDdMovimentoCarga.h"
#include "MDdMovimentoTransporte.h"
#include "MDdRegistroExportacao.h"
#include "MDdRelacionaMovExportacao.h"
#include "MDdSelCTRC.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSViewTools.h"
#include "RowsText.h"
#include "db/TClientDataSet.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QTabWidget>

namespace {

class Transporte : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)",
         })
      Exec(QString::fromUtf8(sql));
    // natures of import, export and a domestic sale
    for (const auto& [id, codigo] : {std::pair{1, "3.101"}, std::pair{2, "7.101"}, std::pair{3, "5.101"}})
      ExecV(QStringLiteral("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, NOME, ID_EXERCICIO, TIPOMOVIMENTO, "
                           "ORIGEMDESTINO) VALUES (1, :1, :2, 'Natureza', 1, 'S', 'S')"),
            {id, QString::fromLatin1(codigo)});
    Movimento(10, "2.2.01", 1, "000010", 100);
    NoPatio(10);
  }

  void Tipo(const QString& Sql)
  {
    Exec(Sql);
    LimpaCachesDoModulo();
  }

  TfdMDMovimento* Edita()
  {
    LimpaCachesDoModulo();
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    TfvMovimento* v = FVisao;
    if (!v || !v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(v, "btnEditar");
  }

  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    if (FVisao)
      FVisao->Close();
    FVisao = nullptr;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static bool Aba(TfdMDMovimento* F, QWidget* Pagina) { return F->PageCtrl->isTabVisible(F->PageCtrl->indexOf(Pagina)); }

  static void Pagina(TfdMDMovimento* F, QWidget* P)
  {
    F->PageCtrl->setCurrentWidget(P);
    QCoreApplication::processEvents();
  }

  static void Salva(TfdMDMovimento* F)
  {
    QTest::mouseClick(F->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // The rows of a grid whose first column shows the texts clicked, the later ones with
  // Ctrl, as a user picks several.
  static void Marca(TQXSDBGrid* G, const QStringList& Textos)
  {
    QApplication::setActiveWindow(G->window());
    bool primeira = true;
    for (const QString& t : Textos) {
      int r = 0;
      while (r < G->model()->rowCount() && G->model()->index(r, 0).data().toString() != t)
        ++r;
      ASSERT_LT(r, G->model()->rowCount()) << t.toStdString();
      const QModelIndex i = G->model()->index(r, 0);
      G->scrollTo(i);
      QTest::mouseClick(G->viewport(), Qt::LeftButton, primeira ? Qt::NoModifier : Qt::ControlModifier,
                        G->visualRect(i).center());
      primeira = false;
    }
    QCoreApplication::processEvents();
  }

  QString Linhas(const char* Sql) { return qxtest::RowsText(Db, QString::fromLatin1(Sql)); }

  TfvMovimento* FVisao = nullptr;
};

TEST_P(Transporte, PagesFollowTheTypeAndTheNature)
{
  const struct {
    int Placa;
    int Ctrc;
    int IdNat;  // 0: none
    bool Transporte;
    bool CTRC;
    const char* ImpExp;  // caption, or nullptr when hidden
  } casos[] = {
      {0, 0, 0, false, false, nullptr},        {1, 0, 3, true, false, nullptr},
      {0, 1, 1, false, true, "Importação"},    {1, 1, 2, true, true, "Exportação"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Placa << "/" << c.Ctrc << "/" << c.IdNat);
    Tipo(QStringLiteral("UPDATE TTMV SET EDITADADOSPLACA = %1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'")
             .arg(c.Placa));
    Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = %1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'").arg(c.Ctrc));
    Exec(QStringLiteral("UPDATE TMOV SET IDNAT = %1 WHERE IDMOV = 10")
             .arg(c.IdNat ? QString::number(c.IdNat) : QStringLiteral("NULL")));
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    TMovTransporte* t = f->Transporte;
    EXPECT_EQ(Aba(f, t->tsTransporte), c.Transporte);
    EXPECT_EQ(Aba(f, t->tsCTRC), c.CTRC);
    EXPECT_EQ(Aba(f, t->tsImpExp), c.ImpExp != nullptr);
    if (c.ImpExp) {
      const bool exporta = qstrcmp(c.ImpExp, "Exportação") == 0;
      EXPECT_EQ(f->PageCtrl->tabText(f->PageCtrl->indexOf(t->tsImpExp)), QString::fromUtf8(c.ImpExp));
      Pagina(f, t->tsImpExp);
      EXPECT_EQ(t->gbExportacao->isVisible(), exporta);
      EXPECT_EQ(t->gbImportacao->isVisible(), !exporta);
      EXPECT_EQ(t->btnRelacionaMovExportacao->isVisible(), exporta);
      EXPECT_EQ(t->btnRegistroExportacao->isVisible(), exporta);
    }
    Fecha(f);
  }
}

TEST_P(Transporte, CargoComponentsTypedAndAssociatedAreStored)
{
  Tipo(QStringLiteral("UPDATE TTMV SET EDITADADOSPLACA = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  Exec(QStringLiteral("INSERT INTO TVEICULOS (CODCOLIGADA, IDVEICULO, UF, PLACA, MARCA, MODELO, ANOFAB, ANOMOD) "
                      "VALUES (1, 1, 'ES', 'MRM1A23', 'Volvo', 'FH', 2020, 2021), (1, 2, 'MG', 'PDR4B56', 'Scania', "
                      "'R450', 2019, 2019), (1, 3, 'ES', 'BLC7C89', 'Iveco', 'Hi-Way', 2018, 2018)"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovTransporte* t = f->Transporte;
  Pagina(f, t->tsTransporte);
  ASSERT_TRUE(t->gbComponenteCarga->isVisible());
  // one typed in "Componentes de Carga"
  When<TfdMovimentoCarga>([&](TfdMovimentoCarga* D) {
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Componentes de Carga"));
    Digita(D->cPLACA, QStringLiteral("MRM1A23"));
    TypeIntoSearch(D->cCODETDPLACA, QStringLiteral("ES"));
    Digita(D->cPESOLIQUIDO, QStringLiteral("27500,5"));
    Digita(D->cPESOBRUTO, QStringLiteral("41000"));
    Digita(D->cNUMEROCARGA, QStringLiteral("3"));
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    D->btnOK->click();
  });
  t->fComponenteCarga->ButtonNew->Button()->click();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // vehicles picked: none is refused, the one already a component is not added twice
  When<TfdAssociaVeiculos>([&](TfdAssociaVeiculos* D) {
    EXPECT_EQ(D->grdVeiculos->model()->rowCount(), 3);
    Base->Answer(mrOk, QStringLiteral("Nenhum veículo foi selecionado!"));
    QTest::mouseClick(D->btnOk, Qt::LeftButton);
    ASSERT_TRUE(D->isVisible());
    Marca(D->grdVeiculos, {QStringLiteral("MRM1A23"), QStringLiteral("PDR4B56")});
    QTest::mouseClick(D->btnOk, Qt::LeftButton);
  });
  QTest::mouseClick(t->btnAssociaComponentes, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(t->grdComponenteCarga->model()->rowCount(), 2);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TCOMPONENTECARGA"), QStringLiteral("0"));
  Salva(f);
  EXPECT_EQ(Linhas("SELECT IDMOV, CODETDPLACA, PLACA, PESOLIQUIDO, PESOBRUTO, NUMEROCARGA FROM TCOMPONENTECARGA "
                   "ORDER BY PLACA"),
            QStringLiteral("10,ES,MRM1A23,27500,5,41000,3;10,MG,PDR4B56,,,"));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(Transporte);
