/*
 * Drives the financial entries list and the entry window with clicks, typed text and a named
 * action, over three open rows inserted into FLAN. The list is filtered and its document numbers
 * read back from the grid; an entry is then reached by a double click on a cell or by running
 * FinLanAction with company and entry number. Due dates are set relative to today, so the filters
 * do not depend on a fixed calendar date. Opened windows are looked up in the main frame's MDI
 * area after pending events have run.
 */
#include "CadastrosMenuFixture.h"
#include "PEvLanFin.h"
#include "UiScript.h"
#include "QXSInterop.h"
#include "interop/HostedObjects.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>

namespace {

// Two receivables of Mármores Tijuca and a payable of Granitos Serra, all open.
class LanFinMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    // Inserted only when absent, since the rows in FLAN below refer to the currency by this
    // symbol.
    if (!Valor(QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'")).toInt())
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO) VALUES "
                       "(1, 'C0001', 'Mármores Tijuca', 1, 1), (1, 'F0002', 'Granitos Serra', 2, 1)"));
    const QDate hoje = QDate::currentDate();
    const struct {
      int Id;
      const char* Cfo;
      int PagRec;
      const char* Numero;
      int Dias;
      double Valor;
    } linhas[] = {{501, "C0001", 1, "NF-501", 10, 1500},
                  {502, "C0001", 1, "NF-502", 40, 800},
                  {503, "F0002", 2, "NF-503", 10, 300}};
    for (const auto& l : linhas)
      ExecSQLCommandDB(
          Db,
          QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODCOLCFO, CODCFO, PAGREC, STATUSLAN, "
                         "NUMERODOCUMENTO, DATAVENCIMENTO, DATAEMISSAO, VALORORIGINAL, CODFILIAL, CODMOEVALORORIGINAL) "
                         "VALUES (1, :1, 1, :2, :3, 0, :4, :5, :6, :7, 1, 'R$')"),
          {l.Id, l.Cfo, l.PagRec, l.Numero, QDateTime(hoje.addDays(l.Dias), QTime(0, 0)), QDateTime(hoje, QTime(0, 0)),
           l.Valor});
  }
  // Reads column 2 from top to bottom, so a comparison with the result checks the order of the
  // rows as well as which ones are listed.
  static QStringList Numeros(TfvLanFin* L)
  {
    QStringList out;
    for (int i = 0; i < L->Grid->rowCount(); ++i)
      out << L->Grid->item(i, 2)->text();
    return out;
  }
  // Null both when no subwindow is active and when the active one holds another kind of widget, so
  // callers assert on the result before using it.
  TfdLanFin* Ativo() const
  {
    QMdiSubWindow* s = Frame->MdiClient->activeSubWindow();
    return s ? qobject_cast<TfdLanFin*>(s->widget()) : nullptr;
  }
};

// Financeiro > Lançamentos Financeiros: a customer typed narrows the list, a double click
// opens the entry, a typed date gives its net value.
TEST_P(LanFinMenu, FindsAndOpensACustomersEntry)
{
  QAction* menu = Frame->Item(QStringLiteral("mnuFinanceiro"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  auto* lista = Abre<TfvLanFin>("mnuFinLan");
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(lista->windowTitle(), QStringLiteral("Lançamentos Financeiros"));
  QTest::mouseClick(lista->btnFiltrar, Qt::LeftButton);
  EXPECT_EQ(Numeros(lista), (QStringList{"NF-501", "NF-503", "NF-502"}));

  Digita(lista->cCODCFO, QStringLiteral("tijuca"));
  QTest::mouseClick(lista->btnFiltrar, Qt::LeftButton);
  EXPECT_EQ(Numeros(lista), (QStringList{"NF-501", "NF-502"}));
  // The customer filter stays filled in while the final due date is added: today plus 20 keeps
  // NF-501, due in 10 days, and drops NF-502, due in 40.
  Digita(lista->cVENCFINAL, QDate::currentDate().addDays(20).toString(QStringLiteral("dd/MM/yyyy")));
  QTest::mouseClick(lista->btnFiltrar, Qt::LeftButton);
  EXPECT_EQ(Numeros(lista), QStringList{"NF-501"});
  EXPECT_EQ(lista->lblTotal->text(), QStringLiteral("1 lançamento(s)"));

  // visualItemRect gives viewport coordinates, so the mouse events go to the grid's viewport and
  // not to the grid itself.
  const QRect celula = lista->Grid->visualItemRect(lista->Grid->item(0, 2));
  QTest::mouseClick(lista->Grid->viewport(), Qt::LeftButton, {}, celula.center());
  QTest::mouseDClick(lista->Grid->viewport(), Qt::LeftButton, {}, celula.center());
  QCoreApplication::processEvents();
  TfdLanFin* f = Ativo();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->IdLan, 501);
  QStringList valores;
  for (int i = 0; i < f->Campos->rowCount(); ++i)
    valores << f->Campos->item(i, 1)->text();
  EXPECT_TRUE(valores.contains(QStringLiteral("NF-501")));
  EXPECT_TRUE(valores.contains(QStringLiteral("Em Aberto")));
  // Five days from now is still before the due date, and the net value expected is the original
  // 1500 unchanged.
  Digita(f->cDATABASE, QDate::currentDate().addDays(5).toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_EQ(f->lblValorLiquido->text(), QStringLiteral("1.500,00"));
}

// An entry's window lists the entries related to it from either side of the relation (a
// remainder, a tax entry), and says whether it is payable or receivable in words.
TEST_P(LanFinMenu, TheEntryShowsItsRelatedEntriesBothWays)
{
  // Both relations are stored with 501 in IDLAN, so 501 finds the others through IDLANREL, while
  // 502 and 503 must find it from the opposite column.
  Exec(
      QStringLiteral("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, 501, 502, 9), "
                     "(1, 501, 503, 25)"));
  // Finds the window by IdLan among all subwindows, because those of earlier calls may still be
  // open. The result has one "id number value" text for each related row, then the field values
  // starting with "A ", which picks out "A Receber" or "A Pagar". A window that did not open gives
  // a text that matches none of the expected lists.
  const auto relacionados = [this](int Id) {
    TQXSInterop framework;
    framework.MigratedExecute(QStringLiteral("FinLanAction"), QStringLiteral("1;%1").arg(Id), true, false);
    QCoreApplication::processEvents();
    QStringList out;
    TfdLanFin* f = nullptr;
    for (QMdiSubWindow* w : Frame->MdiClient->subWindowList())
      if (auto* d = qobject_cast<TfdLanFin*>(w->widget()); d && d->IdLan == Id)
        f = d;
    if (!f)
      return QStringList{QStringLiteral("janela não aberta")};
    for (int r = 0; r < f->Detalhes->rowCount(); ++r)
      if (f->Detalhes->item(r, 0)->text() == u"Lançamento Relacionado")
        out << QStringLiteral("%1 %2 %3")
                   .arg(f->Detalhes->item(r, 1)->text(), f->Detalhes->item(r, 2)->text(),
                        f->Detalhes->item(r, 3)->text());
    for (int r = 0; r < f->Campos->rowCount(); ++r)
      if (f->Campos->item(r, 1)->text().startsWith(u"A "))
        out << f->Campos->item(r, 1)->text();
    return out;
  };
  EXPECT_EQ(relacionados(501), (QStringList{"502 NF-502 800,00", "503 NF-503 300,00", "A Receber"}));
  EXPECT_EQ(relacionados(503), (QStringList{"501 NF-501 1.500,00", "A Pagar"}));
  EXPECT_EQ(relacionados(502), (QStringList{"501 NF-501 1.500,00", "A Receber"}));
}

// The named action with "coligada;IDLAN" shows that entry; an unknown one is said so.
TEST_P(LanFinMenu, TheActionOpensOneEntry)
{
  ASSERT_TRUE(IsHostedHandlerRegistered(QStringLiteral("QX.Lib.Interop"), QStringLiteral("FinLanAction")));
  TQXSInterop framework;
  framework.MigratedExecute(QStringLiteral("FinLanAction"), QStringLiteral("1;503"), false, false);
  QCoreApplication::processEvents();
  TfdLanFin* f = Ativo();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->IdLan, 503);

  qxui::Script s;
  // The answer is prepared before the action runs, because the message is expected during that
  // call.
  s.Answer(mrOk, QStringLiteral("Lançamento ref. \"999\" não encontrado."));
  framework.MigratedExecute(QStringLiteral("FinLanAction"), QStringLiteral("1;999"), true, false);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(LanFinMenu);
