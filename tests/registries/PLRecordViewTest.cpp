#include "ModuleSession.h"
#include "PLRecordView.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "QXSPermission.h"
#include "UiScript.h"
#include "UserAutz.h"
#include "db/TField.h"
#include "db/TUpdateSQL.h"
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

// A complement table of its own, one row of company 1, and the definitions of four of its
// columns (C before A, then the two long texts) and of a field validated by a table.
class RecordViewTest : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    Exec(
        QStringLiteral("CREATE TABLE ZRVCOMPL (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, A VARCHAR(10), "
                       "B VARCHAR(10), C VARCHAR(10), T80 VARCHAR(80), T60 VARCHAR(60), V VARCHAR(10), "
                       "PRIMARY KEY (CODCOLIGADA, IDMOV))"));
    Exec(QStringLiteral("INSERT INTO ZRVCOMPL (CODCOLIGADA, IDMOV, A, B, C, V) VALUES (1, 7, 'a1', 'b1', 'c1', 'VM')"));
    const struct {
      const char *Coluna, *Descricao;
      int Ordem;
    } defs[] = {{"A", "Campo A", 2}, {"C", "Campo C", 1}, {"T80", "Observação longa", 3}, {"T60", "Observação", 4}};
    for (const auto& d : defs)
      Exec(QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, ORDEM) "
                          "VALUES (1, 'T', 'ZRVCOMPL', :1, :2, :3)"),
           {QString::fromLatin1(d.Coluna), QString::fromUtf8(d.Descricao), d.Ordem});
    // another company's and another system's definitions of B are not this view's
    Exec(
        QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, ORDEM) "
                       "VALUES (2, 'T', 'ZRVCOMPL', 'B', 'Campo B', 1)"));
    Exec(
        QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, ORDEM) "
                       "VALUES (1, 'F', 'ZRVCOMPL', 'B', 'Campo B', 1)"));
    Exec(
        QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO, ORDEM, "
                       "CODTABDINAM, CODCOLTABDINAM, APLICTABDINAM, PESQTABDINAMPORCOD) "
                       "VALUES (1, 'T', 'ZRVCOMPL', 'V', 'Cor', 5, 'CORES', 1, 'T', 'T')"));
    for (const char* item : {"AZ=Azul", "VM=Vermelho", "BR=Branco"})
      Exec(QStringLiteral("INSERT INTO GCONSIST (CODCOLIGADA, APLICACAO, CODTABELA, CODCLIENTE, DESCRICAO) "
                          "VALUES (1, 'T', 'CORES', :1, :2)"),
           {QString::fromLatin1(item).section('=', 0, 0), QString::fromLatin1(item).section('=', 1)});
    Host = OpenSQLQuery(QStringLiteral("SELECT * FROM ZRVCOMPL WHERE CODCOLIGADA = 1 AND IDMOV = 7"), {}, true);
    Fonte.SetDataSet(Host.get());
    View = std::make_unique<TPLCampoComplView>();
    View->resize(600, 400);
    View->TableName = QStringLiteral("ZRVCOMPL");
    View->SetDataSource(&Fonte);
  }
  void TearDown() override
  {
    View.reset();
    Host.reset();
    ModuleSession::TearDown();
  }
  QStringList Ordem() const
  {
    QStringList l;
    for (QWidget* w : View->Editores())
      l << w->objectName();
    return l;
  }

  std::unique_ptr<TQXSQuery> Host;
  TDataSource Fonte;
  std::unique_ptr<TPLCampoComplView> View;
};

TEST_P(RecordViewTest, ShowsTheDefinedFieldsInTheirOrderWithTheirLabels)
{
  View->CarregaCampos(QStringLiteral("T"), 1, QString());
  EXPECT_EQ(Ordem(), (QStringList{"cC", "cA", "cT80", "cT60", "cV"}));
  EXPECT_EQ(View->Editor("B"), nullptr) << "undefined in this company and system";
  EXPECT_EQ(View->Rotulo("C")->text(), "Campo C");
  EXPECT_EQ(View->Rotulo("T80")->text(), QString::fromUtf8("Observação longa"));
  // the first editor at 8, 21 with its label 2 pixels above; the next one 21 pixels on
  QWidget* c = View->Editor("C");
  EXPECT_EQ(c->pos(), QPoint(8, 21));
  EXPECT_EQ(View->Rotulo("C")->geometry().bottom() + 1, 21 - 2);
  QWidget* a = View->Editor("A");
  EXPECT_EQ(a->y(), 21);
  EXPECT_EQ(a->x(), 8 + std::max(c->width(), View->Rotulo("C")->sizeHint().width()) + 21);
  EXPECT_EQ(qobject_cast<TQXSDBEdit*>(c)->text(), "c1");
}

TEST_P(RecordViewTest, ALongTextIsAMemoOnARowOfItsOwn)
{
  View->CarregaCampos(QStringLiteral("T"), 1, QString());
  auto* memo = qobject_cast<TQXSDBMemo*>(View->Editor("T80"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->MaxLength, 80);
  EXPECT_EQ(memo->x(), 8);
  EXPECT_GT(memo->y(), View->Editor("A")->geometry().bottom());
  EXPECT_EQ(memo->width(), View->width() - 36);
  EXPECT_NE(qobject_cast<TQXSDBEdit*>(View->Editor("T60")), nullptr) << "60 stays a one-line edit";
  EXPECT_GT(View->Editor("T60")->y(), memo->geometry().bottom()) << "the row after the memo";

  // typed beyond 80 characters: the column receives 80
  memo->setFocus();
  QTest::keyClicks(memo, QString(85, QLatin1Char('x')));
  EXPECT_EQ(memo->toPlainText().size(), 80);
  Host->Post();
  EXPECT_EQ(Valor(QStringLiteral("SELECT T80 FROM ZRVCOMPL WHERE IDMOV = 7")).toString(),
            QString(80, QLatin1Char('x')));
}

TEST_P(RecordViewTest, AValidationTableGivesADropDownThatStoresTheCode)
{
  View->CarregaCampos(QStringLiteral("T"), 1, QString());
  auto* lookup = qobject_cast<TQXSDBLookupComboBox*>(View->Editor("V"));
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(lookup->Text(), "VM - Vermelho") << "searched by code: code, dash and description";
  EXPECT_EQ(lookup->width(),
            std::min(QFontMetrics(View->font()).horizontalAdvance("WW") * 45 / 2 + 4, View->width() - 36));
  QStringList lista;
  TDataSet* ds = lookup->ListDataSet();
  for (ds->First(); !ds->Eof(); ds->Next())
    lista << ds->FieldByName("COMPLETO")->AsString();
  EXPECT_EQ(lista, (QStringList{"AZ - Azul", "BR - Branco", "VM - Vermelho"})) << "ordered by description";

  // the user picks another colour with the keyboard: the code is stored
  lookup->setFocus();
  QTest::keyClick(lookup, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(lookup->ListVisible());
  QTest::keyClick(lookup, Qt::Key_Home);
  QTest::keyClick(lookup, Qt::Key_Return);
  Host->Post();
  EXPECT_EQ(Valor(QStringLiteral("SELECT V FROM ZRVCOMPL WHERE IDMOV = 7")).toString(), "AZ");

  // searched by description, the list shows the description only
  Exec(QStringLiteral("UPDATE GDEFCOMPL SET PESQTABDINAMPORCOD = 'F' WHERE NOMECOLUNA = 'V'"));
  View->CarregaCampos(QStringLiteral("T"), 1, QString());
  EXPECT_EQ(qobject_cast<TQXSDBLookupComboBox*>(View->Editor("V"))->Text(), "Azul");
}

TEST_P(RecordViewTest, RebuildingDropsThePreviousEditorsAndLists)
{
  View->CarregaCampos(QStringLiteral("T"), 1, QString());
  QPointer<QWidget> antigo = View->Editor("C");
  QPointer<QLabel> rotulo = View->Rotulo("C");
  View->CarregaCampos(QStringLiteral("T"), 1, QString());
  EXPECT_TRUE(antigo.isNull());
  EXPECT_TRUE(rotulo.isNull());
  EXPECT_EQ(View->Editores().size(), 5);
  EXPECT_EQ(View->findChildren<QLabel*>().size(), 5);
  EXPECT_EQ(View->LookupDataSetCount(), 1);
  // the other company sees its own definition of B only
  View->CarregaCampos(QStringLiteral("T"), 2, QString());
  EXPECT_EQ(Ordem(), QStringList{"cB"});
}

TEST_P(RecordViewTest, TheHostsUpdateStatementsCoverEveryColumn)
{
  auto host = CreateSQLQuery(QStringLiteral("SELECT * FROM ZRVCOMPL WHERE CODCOLIGADA = 1 AND IDMOV = 7"), {}, true);
  TUpdateSQL update;
  host->SetUpdateObject(&update);
  host->UpdateMode = upWhereKeyOnly;
  host->Open();
  TDataSource fonte;
  fonte.SetDataSet(host.get());
  TPLCampoComplView view;
  view.TableName = QStringLiteral("ZRVCOMPL");
  view.SetDataSource(&fonte);
  view.CarregaCampos(QStringLiteral("T"), 1, QStringLiteral("CODCOLIGADA;IDMOV"));
  EXPECT_EQ(update.InsertSQL.join(QString()),
            "INSERT INTO ZRVCOMPL (CODCOLIGADA,IDMOV,A,B,C,T80,T60,V) \rVALUES "
            "(:CODCOLIGADA,:IDMOV,:A,:B,:C,:T80,:T60,:V)");
  EXPECT_EQ(
      update.ModifySQL.join(QString()),
      "UPDATE ZRVCOMPL SET \r  CODCOLIGADA = :CODCOLIGADA,\r  IDMOV = :IDMOV,\r  A = :A,\r  B = :B,\r  C = :C,\r"
      "  T80 = :T80,\r  T60 = :T60,\r  V = :V \rWHERE   CODCOLIGADA = :OLD_CODCOLIGADA AND \r  IDMOV = :OLD_IDMOV");
  // typed into the view, written through the rewritten statement
  auto* c = qobject_cast<TQXSDBEdit*>(view.Editor("C"));
  view.show();
  c->setFocus();
  c->selectAll();
  QTest::keyClicks(c, "novo");
  host->Post();
  EXPECT_EQ(Valor(QStringLiteral("SELECT C FROM ZRVCOMPL WHERE IDMOV = 7")).toString(), "novo");
}

TEST_P(RecordViewTest, DestroyingTheViewLetsANonCachedHostGoButKeepsACachedOne)
{
  for (const bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "cached" : "not cached");
    auto host = CreateSQLQuery(QStringLiteral("SELECT * FROM ZRVCOMPL"), {}, true);
    host->SetCachedUpdates(cached);
    host->Open();
    TDataSource fonte;
    fonte.SetDataSet(host.get());
    {
      TPLCampoComplView view;
      view.TableName = QStringLiteral("ZRVCOMPL");
      view.SetDataSource(&fonte);
      view.CarregaCampos(QStringLiteral("T"), 1, QString());
    }
    EXPECT_EQ(host->Active(), cached);
    EXPECT_EQ(host->FieldCount() > 0, cached);
  }
}

QX_INSTANTIATE_DB_TEST(RecordViewTest);

// A user of profile VEND: column A may be seen but not changed, C neither.
class RecordViewRightsTest : public RecordViewTest {
protected:
  void SetUp() override
  {
    RecordViewTest::SetUp();
    Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) "
                        "VALUES ('CAIO', 'Caio', 1, :1, 0)"),
         {QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
    for (const char* s : {
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES ('T', 'VEND', 'Vendas', 1)",
             "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR) "
             "VALUES ('T', 'VEND', 'ZRVCOMPL', 'A', 'T', 'F')",
             "INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, INDPODEALTERAR) "
             "VALUES ('T', 'VEND', 'ZRVCOMPL', 'C', 'F', 'F')",
             "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'CAIO', 0)",
             "INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) "
             "VALUES (1, 'CAIO', 'T', 'VEND', 1)",
         })
      Exec(QString::fromUtf8(s));
    FSalva = QXSApplication()->Permission;
    FPermissao = CreatePermissionService();
    App.Permission = FPermissao;
    QXSApplication()->Permission = FPermissao;
    InstalaLeitoresDireitos(FPermissao);
    InstalaUserAutz(&FAutz);
    LoginAs(QStringLiteral("CAIO"), 1);
  }
  void TearDown() override
  {
    InstalaUserAutz(nullptr);
    App.Permission.reset();
    QXSApplication()->Permission = FSalva;
    FPermissao.reset();
    RecordViewTest::TearDown();
  }

private:
  TUserAutz FAutz;
  std::shared_ptr<IPermission> FPermissao, FSalva;
};

TEST_P(RecordViewRightsTest, TheUsersFieldRightsHideOrLockTheEditors)
{
  View->CarregaCampos(QStringLiteral("T"), 1, QString());
  View->show();
  auto* a = qobject_cast<TQXSDBEdit*>(View->Editor("A"));
  auto* c = qobject_cast<TQXSDBEdit*>(View->Editor("C"));
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(a->ReadOnly());
  EXPECT_FALSE(c->isVisible());
  EXPECT_TRUE(View->Rotulo("C")->isVisible()) << "its label stays";
  EXPECT_FALSE(qobject_cast<TQXSDBMemo*>(View->Editor("T80"))->isReadOnly()) << "no row: granted";
  a->setFocus();
  QTest::keyClicks(a, "zz");
  EXPECT_EQ(Host->State(), dsBrowse);
  EXPECT_EQ(a->text(), "a1");
}

QX_INSTANTIATE_DB_TEST(RecordViewRightsTest);

}  // namespace
