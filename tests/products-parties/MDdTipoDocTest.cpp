/*
 * Drives the document type lists and forms as a user would and checks with direct SQL what they
 * leave in FTDO and its link tables. The fixture keeps a copy of the shared financial parameters,
 * because the tests overwrite them in place, and writes it back after each test. The integration
 * flag lives in zPAR instead, so changing it takes an update and a fresh read of the general
 * parameters. Dialogs are answered by a qxui::Script whose answers are queued before the click
 * that raises them.
 */
#include "CadastrosMenuFixture.h"
#include "MDParametros.h"
#include "MDdTipoDoc.h"
#include "MDvTipoDoc.h"
#include "PEdTipoDoc.h"
#include "PEuParam.h"
#include "PEvTipoDoc.h"
#include "PlenorbQX.h"
#include "QXSCodeEdit.h"
#include "QXSMDI.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

// The financial parameters and the company's integrations are put back when the test ends.
class TiposDocMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    // The copy has to be taken before a test changes a parameter, since TearDown writes back
    // exactly what is held here.
    FParametros = *ParametrosPecuno();
    // Integra does not check how many rows it updates. Without a parameter row for company 1 it
    // would change nothing and the tests would go on with the wrong setting.
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 1").toInt(), 1);
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    *ParametrosPecuno() = FParametros;
    // The country is held by PlenorbQX and not in FParametros, so the copy above does not cover
    // it; the classification test changes it.
    PlenorbQX()->SetPais(QString());
    LimpaParametrosGerais();
  }
  using CadastrosMenu::Exec;
  // Takes bound values. The using-declaration above keeps the inherited Exec reachable, which this
  // overload would otherwise hide.
  void Exec(const QString& Sql, const QVariantList& Valores) { ExecSQLCommandDB(Db, Sql, Valores); }
  // Sets the flag in the table, then drops the general parameters held in memory so that the next
  // reader sees the new value. Call it before opening the form whose tabs depend on it.
  void Integra(bool Financeiro)
  {
    Exec("UPDATE zPAR SET INTEGRADOQXPECUNO = :1 WHERE CODCOLIGADA = 1", {Financeiro ? 1 : 0});
    LimpaParametrosGerais();
  }
  // Presses OK, answering the confirmation only when the user's option asks for one. The form may
  // be destroyed in here, so callers must not use F afterwards.
  void Salva(TfdTipoDoc* F)
  {
    qxui::Script s;
    if (UsuarioAtual.ConfirmaBtnOk)
      s.Answer(mrYes);
    F->btnOK->click();
    // processEvents alone may leave objects released with deleteLater alive, so their deletion is
    // delivered explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // Returns the first row as its fields joined by commas, or an empty string when the query finds
  // nothing. Further rows are ignored and a comma inside a value is not escaped.
  QString Linha(const QString& SQL)
  {
    auto q = OpenSQLQueryDB(Db, SQL, {});
    QStringList c;
    for (int i = 0; !q->IsEmpty() && i < q->FieldCount(); ++i)
      c << q->Fields(i)->AsString();
    return c.join(u',');
  }
  // A hidden tab keeps its index and its widgets, so its fields can still be read. A page that is
  // not in the control has index -1 and counts as not visible.
  static bool Visivel(TfdTipoDoc* F, QWidget* Pagina)
  {
    return F->PageCtrl->isTabVisible(F->PageCtrl->indexOf(Pagina));
  }
  TPECXParametros FParametros;
};

// Cadastros > "Tipo de Documento" opens the inventory module's list: a type typed there,
// with the tab "Opções " of the financial integration, is the same row the financial
// module's pair edits; that pair has no "Opções ", and the module's hides it without the
// integration. The last number is padded as the parameters ask; the code is typed only
// while the type is new.
TEST_P(TiposDocMenu, BothPairsEditTheSameRow)
{
  Integra(true);
  auto* lista = Abre<TfvMdTipoDoc>("mnuTipodeDocumento");
  ASSERT_NE(lista, nullptr);
  EXPECT_TRUE(lista->windowTitle().startsWith("Tipos de Documento")) << lista->windowTitle().toStdString();
  TfdMdTipoDoc* f = Clica<TfdMdTipoDoc>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(Visivel(f, f->tsOpcoes));
  EXPECT_TRUE(f->cCODTDO->isEnabled());
  // Set after the form is already open: the padding must follow the parameters in force when the
  // number is typed. With six places, 12 becomes 000012.
  ParametrosPecuno()->PreencheZerosEsq = true;
  ParametrosPecuno()->TamNumeroDoc = 6;
  Digita(f->cCODTDO, QStringLiteral("DUP"));
  Digita(f->cDESCRICAO, QStringLiteral("Duplicata"));
  Digita(f->cULTIMONUMERO, QStringLiteral("12"));
  EXPECT_EQ(f->cULTIMONUMERO->text(), "000012");
  // Widgets on a page that is not current are not shown and cannot take the focus, so the page is
  // brought forward before typing.
  f->PageCtrl->setCurrentWidget(f->tsOpcoes);
  Digita(f->cULTIMONUMEROFAT, QStringLiteral("7"));
  Digita(f->cSEPARADORSEQ, QStringLiteral("/"));
  Salva(f);
  // The last three values were never typed; 3, 0 and 0 are what a new type is saved with.
  // ULTIMONUMEROFAT stays 7, as the padding does not reach it.
  EXPECT_EQ(Linha("SELECT DESCRICAO, ULTIMONUMERO, ULTIMONUMEROFAT, SEPARADORSEQ, PAGREC, EDEVOLUCAO, VENDEDOROBRIG "
                  "FROM FTDO WHERE CODCOLIGADA = 1 AND CODTDO = 'DUP'"),
            "Duplicata,000012,7,/,3,0,0");

  TfQXSMDI::RunTarget(QStringLiteral("TfvTipoDoc"));
  QCoreApplication::processEvents();
  ASSERT_NE(fvTipoDoc, nullptr);
  ASSERT_TRUE(fvTipoDoc->GetDataSet()->Locate(QStringLiteral("CODTDO"), QStringLiteral("DUP")));
  TfdTipoDoc* e = Clica<TfdTipoDoc>(fvTipoDoc, "btnEditar");
  ASSERT_NE(e, nullptr);
  // TfdMdTipoDoc derives from TfdTipoDoc, so the pointer's type alone does not tell which form
  // opened; the failed cast does.
  EXPECT_EQ(qobject_cast<TfdMdTipoDoc*>(e), nullptr);
  EXPECT_EQ(e->findChild<QWidget*>(QStringLiteral("tsOpcoes")), nullptr);
  EXPECT_EQ(e->windowTitle(), "Tipo de Documento : DUP - Duplicata");
  EXPECT_FALSE(e->cCODTDO->isEnabled());
  EXPECT_FALSE(e->lCODTDO->isEnabled());
  Digita(e->cDESCRICAO, QStringLiteral("Duplicata mercantil"));
  Salva(e);
  EXPECT_EQ(Valor("SELECT DESCRICAO FROM FTDO WHERE CODTDO = 'DUP'").toString(), "Duplicata mercantil");

  Integra(false);
  ASSERT_TRUE(lista->GetDataSet()->Locate(QStringLiteral("CODTDO"), QStringLiteral("DUP")));
  TfdMdTipoDoc* m = Clica<TfdMdTipoDoc>(lista, "btnEditar");
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(Visivel(m, m->tsOpcoes));
  // This list has been open since before the other pair changed the description, yet its form must
  // show the new text.
  EXPECT_EQ(m->windowTitle(), "DUP - Duplicata mercantil");
  // Hiding the tab must not drop its data: the 7 saved earlier is still loaded into the field.
  EXPECT_EQ(m->cULTIMONUMEROFAT->text(), "7");
}

// The classifications follow the installation and the financial parameters, each with its
// value; the edit form offers them.
TEST_P(TiposDocMenu, ClassificationsFollowTheParameters)
{
  // Nome only labels a failure. Esperado is compared as a sequence, so the order counts too, and
  // it does not follow the values: "Letra=7" comes before "Adiantamento=2".
  const struct {
    const char* Nome;
    bool Portugal, Devolucao, IRRF, INSS;
    int Vendor;
    QStringList Esperado;
  } casos[] = {
      {"nenhum",
       false,
       false,
       false,
       false,
       0,
       {"Sem classificação=0", "Nota de crédito=3", "Previsão=4", "Adiantamento=2"}},
      {"retencoes",
       false,
       false,
       true,
       true,
       0,
       {"Sem classificação=0", "Nota de crédito=3", "Previsão=4", "Adiantamento=2", "Gera IRRF=5", "Gera INSS=9",
        "Gera IRRF e INSS=10"}},
      {"devolucao e vendor",
       false,
       true,
       false,
       false,
       2,
       {"Sem classificação=0", "Nota de crédito=3", "Previsão=4", "Devolução=1", "Adiantamento=2", "Vendor=6"}},
      {"portugal",
       true,
       false,
       false,
       false,
       0,
       {"Sem classificação=0", "Nota de crédito=3", "Previsão=4", "Letra=7", "Adiantamento=2"}},
  };
  // Each case sets the country and all four parameters, so nothing carries over from the case
  // before it.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    PlenorbQX()->SetPais(c.Portugal ? QStringLiteral("PTG") : QStringLiteral("BRA"));
    ParametrosPecuno()->UsarDevolucao = c.Devolucao;
    ParametrosPecuno()->UsarIRRF = c.IRRF;
    ParametrosPecuno()->GerarINSSAutomatico = c.INSS;
    ParametrosPecuno()->TabOpcVendor = qint16(c.Vendor);
    QStringList lista;
    for (const auto& [texto, valor] : TfdTipoDoc::Classificacoes())
      lista << QStringLiteral("%1=%2").arg(texto).arg(valor);
    EXPECT_EQ(lista, c.Esperado);
  }
  // The settings of the last case, "portugal", are still in force, so the form must offer "Letra".
  // Reordering the cases changes the list expected below.
  auto* v = Abre<TfvMdTipoDoc>("mnuTipodeDocumento");
  ASSERT_NE(v, nullptr);
  TfdMdTipoDoc* f = Clica<TfdMdTipoDoc>(v, "btnNovo");
  ASSERT_NE(f, nullptr);
  QStringList textos;
  for (f->wtTipoDoc->First(); !f->wtTipoDoc->Eof(); f->wtTipoDoc->Next())
    textos << f->wtTipoDoc->FieldByName(QStringLiteral("TEXTO"))->AsString();
  EXPECT_EQ(textos, (QStringList{"Sem classificação", "Nota de crédito", "Previsão", "Letra", "Adiantamento"}));
}

// Deleting a type asks first and takes its accounting links and their apportionment with
// it; a type a movement names is refused with the database's reason and keeps its links.
TEST_P(TiposDocMenu, DeletionTakesTheLinksOrIsRefusedWhole)
{
  // DUP and NF get the same set of rows, one link and one apportionment each. Only the movement
  // inserted last, which names NF, makes their deletions end differently.
  Exec(
      "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC) VALUES (1, 'DUP', 'Duplicata', 3), "
      "(1, 'NF', 'Nota fiscal', 3)");
  Exec(
      "INSERT INTO FTDOCONT (CODCOLIGADA, IDTDOCONT, CODTDO, TIPO, CODCOLCONTA, CODCONTA, PERCENTUAL) VALUES "
      "(1, 1, 'DUP', 1, 1, '1.1.01', 100), (1, 2, 'NF', 1, 1, '1.1.01', 100)");
  Exec(
      "INSERT INTO FTDORAT (CODCOLIGADA, IDTDOCONT, CODTDO, TIPO, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
      "CODCONTAGER, PERCENTUAL) VALUES (1, 1, 'DUP', 1, 1, '1.1.01', 1, 'G1', 100), "
      "(1, 2, 'NF', 1, 1, '1.1.01', 1, 'G1', 100)");
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODTDO) VALUES (1, 1, '2.2.01', 'NF')");
  // Gives the rows left for a type in FTDO, FTDOCONT and FTDORAT, in that order: "1,1,1" means
  // untouched and "0,0,0" means wholly deleted.
  const auto contagem = [this](const char* Codigo) {
    return Linha(QStringLiteral("SELECT (SELECT COUNT(*) FROM FTDO WHERE CODTDO = '%1') A, (SELECT COUNT(*) FROM "
                                "FTDOCONT WHERE CODTDO = '%1') B, (SELECT COUNT(*) FROM FTDORAT WHERE CODTDO = '%1') C")
                     .arg(QLatin1String(Codigo)));
  };
  auto* lista = Abre<TfvMdTipoDoc>("mnuTipodeDocumento");
  ASSERT_NE(lista, nullptr);
  TDataSet* d = lista->GetDataSet();
  {
    qxui::Script s;
    s.Answer(mrNo, QStringLiteral("Confirma a exclusão ?"));
    ASSERT_TRUE(d->Locate(QStringLiteral("CODTDO"), QStringLiteral("DUP")));
    lista->btnExcluir->click();
  }
  EXPECT_EQ(contagem("DUP"), "1,1,1");
  {
    // No new Locate is needed: answering No left DUP as the current row.
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    lista->btnExcluir->click();
  }
  EXPECT_EQ(contagem("DUP"), "0,0,0");
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    s.Answer(mrOk,
             QStringLiteral("Registro não pode ser excluído, porque está sendo referenciado por outra tabela.\n"));
    ASSERT_TRUE(d->Locate(QStringLiteral("CODTDO"), QStringLiteral("NF")));
    lista->btnExcluir->click();
    // Asserted before at(1) is read, which would be out of range if the refusal had not been
    // shown.
    ASSERT_EQ(s.Shown().size(), 2);
    // The constraint's name shows that the refusal comes from the foreign key of TMOV and not from
    // some other failure.
    EXPECT_TRUE(s.Shown().at(1).Text.contains(QStringLiteral("FKTMOV_FTDO"))) << s.Shown().at(1).Text.toStdString();
  }
  // Had the links been removed without being restored when the type was refused, this would read
  // "1,0,0".
  EXPECT_EQ(contagem("NF"), "1,1,1");
  EXPECT_TRUE(d->Locate(QStringLiteral("CODTDO"), QStringLiteral("NF")));
}

// A TEST_P runs only once its fixture is instantiated; this line covers every test on
// TiposDocMenu.
QX_INSTANTIATE_DB_TEST(TiposDocMenu);

}  // namespace
