#pragma once
// The program logged in on company 1 by mestre, with branches, movement types of the three
// classes, mestre's rights on them and movements to list.
#include "CadastrosMenuFixture.h"
#include "MDClasses.h"
#include "MDdFiltroMovimento.h"
#include "MDdMovimento.h"
#include "QXSLookup.h"
#include "db/TDataSource.h"
#include "MDvMovimento.h"
#include "QXSControls.h"
#include "db/TDataSet.h"
#include "QXSDBChild.h"
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>

namespace {

class MovimentoMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    Exec(
        QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz', "
                       "'Matriz Pedras')"));
    Exec(
        QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 2, 'Filial "
                       "Sul', 'Sul Pedras')"));
    // the fiscal year the movements of today fall in
    ExecV(QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, "
                         "DATAFINAL, DESCRICAO, MASCARATABELANAT) VALUES (1, 1, :1, :2, :3, 'Exercício', '#.###.##')"),
          {QVariant(QMetaType(QMetaType::Int)), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
           QDateTime(QDate(2099, 12, 31), QTime(0, 0))});
    // code, name, CONSULTAR, ZMOVINTEGRA
    const struct {
      const char* Codigo;
      const char* Nome;
      int Consultar;
      int Integra;
    } tipos[] = {{"1.1.01", "Pedido de Compra", 1, 0}, {"1.2.01", "Compra de Blocos", 1, 0},
                 {"1.2.02", "Compra Restrita", 0, 0},  {"1.2.03", "Compra Integrada", 1, 1},
                 {"2.2.01", "Venda de Chapas", 1, 0},  {"3.1.01", "Transferência", 1, 0},
                 {"4.1.01", "Ajuste de Estoque", 1, 0}};
    for (const auto& t : tipos) {
      const QString codigo = QString::fromLatin1(t.Codigo);
      for (const char* tabela : {"TTMV", "TITMTMV", "TTMVEXT"})
        ExecV(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, :1)").arg(QLatin1String(tabela)),
              {codigo});
      ExecV(QStringLiteral("UPDATE TTMV SET NOME = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2"),
            {QString::fromUtf8(t.Nome), codigo});
      ExecV(QStringLiteral("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR, ZMOVINTEGRA) VALUES "
                           "(1, :1, 'mestre', :2, :3)"),
            {codigo, t.Consultar, t.Integra ? QVariant(1) : QVariant()});
    }
    // the types are read as stored now
    LimpaCachesDoModulo();
  }

  void ExecV(const QString& Sql, const QVariantList& Valores) { ExecSQLCommandDB(Db, Sql, Valores); }

  // A click on the tab of a page of the header form (the page or the widget it scrolls), as a
  // person reaches the page.
  static void ClicaAba(TfdMDMovimento* F, QWidget* Pagina)
  {
    int aba = F->PageCtrl->indexOf(Pagina);
    if (aba < 0)
      aba = F->PageCtrl->indexOf(Pagina->parentWidget()->parentWidget());
    QTabBar* barra = F->PageCtrl->tabBar();
    ASSERT_TRUE(aba >= 0 && barra->isTabVisible(aba));
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(aba).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(F->PageCtrl->currentIndex(), aba);
  }

  // A movement of the type and branch.
  void Movimento(int IdMov, const char* CodTmv, int Filial, const char* Numero, double Liquido,
                 const QString& Status = QStringLiteral("A"), const QString& Serie = QStringLiteral("A"),
                 const QDate& Emissao = QDate(2024, 6, 10))
  {
    ExecV(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, NUMEROMOV, SERIE, STATUS, "
                         "VALORLIQUIDO, VALORBRUTO, DATAEMISSAO, CODCOLCFO, CODCFO) VALUES (1, :1, :2, :3, :4, :5, "
                         ":6, :7, :8, :9, 1, 'C001')"),
          {IdMov, QString::fromLatin1(CodTmv), Filial, QString::fromLatin1(Numero), Serie, Status, Liquido,
           Liquido + 10, QDateTime(Emissao, QTime(0, 0))});
  }

  // The movement stored in the branch's yard, as a movement of a stock type saved by the
  // program always is.
  void NoPatio(int IdMov)
  {
    if (ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM TLOC WHERE CODCOLIGADA = 1 AND CODLOC = '01.001'"), {},
                       0)
            .toInt() == 0)
      Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')"));
    ExecV(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001' WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {IdMov});
  }

  // Types into the filter dialog as a user does and presses OK (an empty branch is left
  // as it is).
  static void Escolhe(TfdFiltroMovimento* D, const QString& Tipo, const QString& Filial)
  {
    if (!Tipo.isEmpty())
      CadastrosMenu::Digita(D->cbTipoMov, Tipo);
    if (!Filial.isEmpty())
      CadastrosMenu::Digita(D->cbCodFilial, Filial);
    D->btnOk->click();
  }

  // Movement IdMov of the sales of type 2.2.01 shown read-only from its list; Verifica runs on
  // the form, which is then cancelled.
  void NaExibicao(int IdMov, const std::function<void(TfdMDMovimento*)>& Verifica)
  {
    TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v && v->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}));
    bool visto = false;
    When<TfdMDMovimento>([&](TfdMDMovimento* F) {
      visto = true;
      Verifica(F);
      F->btnCancelar->click();
    });
    EXPECT_EQ(ExibeMovimento(true), mrCancel);
    EXPECT_TRUE(visto);
    v->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The view the command opens, the filter answered with the type and branch; the types
  // the dialog offered are kept in Oferecidos.
  TfvMovimento* AbreVisao(const char* Comando, const QString& Tipo, const QString& Filial)
  {
    Oferecidos.clear();
    When<TfdFiltroMovimento>([this, Tipo, Filial](TfdFiltroMovimento* D) {
      TDataSet* tipos = D->cbTipoMov->ListSource()->DataSet();
      for (tipos->First(); !tipos->Eof(); tipos->Next())
        Oferecidos << tipos->FieldByName(QStringLiteral("CODTMV"))->AsString();
      Escolhe(D, Tipo, Filial);
    });
    QAction* a = Frame->Item(QString::fromLatin1(Comando));
    if (!a)
      a = Frame->findChild<QAction*>(QString::fromLatin1(Comando));
    EXPECT_TRUE(a && a->isEnabled()) << Comando;
    if (!a)
      return nullptr;
    a->trigger();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Visao();
  }

  // Marks the rows with Ctrl and a click, as a user does; the last click is the current row.
  static void Marca(TfvMovimento* V, const QList<int>& Linhas)
  {
    TQXSDBGrid* g = V->Grid;
    g->resize(900, 400);
    for (int l : Linhas) {
      const QModelIndex i = g->model()->index(l, 3);
      g->scrollTo(i);
      QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
    }
  }

  // The movement view of the main window, or none.
  TfvMovimento* Visao() const
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* v = qobject_cast<TfvMovimento*>(s->widget()))
        return v;
    return nullptr;
  }

  static QStringList Numeros(TfvMovimento* V)
  {
    QStringList r;
    TDataSet* d = V->GetDataSet();
    if (!d->Active())
      return r;
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QStringLiteral("NUMEROMOV"))->AsString();
    return r;
  }

  QStringList Oferecidos;
};

// The "Cabeçalho" page of a header form opened by its tab, as a person opens it to type there;
// false when the type hides the tab.
inline bool AbreCabecalho(TfdMDMovimento* F)
{
  QWidget* aba = F->tsCabecalho->parentWidget()->parentWidget();
  if (!F->PageCtrl->isTabVisible(F->PageCtrl->indexOf(aba)))
    return false;
  F->PageCtrl->setCurrentWidget(aba);
  QCoreApplication::processEvents();
  return F->CabecalhoCriado();
}

// The search bar's entries of a form, each as "caption=field number".
inline QStringList ItensDaBusca(const TfQXSDBChild* F)
{
  QStringList itens;
  for (int i = 0; i < F->eProcurarPor->count(); ++i)
    itens << F->eProcurarPor->itemText(i) + u'=' + F->eProcurarPor->itemData(i).toString();
  return itens;
}

}  // namespace
