// The regions as a user drives them: the list from Tabelas de Tributação > Região, a region
// typed with its rates and states, and the saves that write the region and its states
// together or not at all.
#include "../shell/CadastrosMenuFixture.h"
#include "QXSControls.h"
#include "QXSDBChild.h"
#include "TBdReg.h"
#include "TBmRegiao.h"
#include "TBvReg.h"
#include "db/TField.h"
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

class RegiaoMenu : public CadastrosMenu {
protected:
  // The list from its menu command, in the submenu shown once the command can run.
  TfvReg* AbreLista()
  {
    QAction* a = Frame->Item(QStringLiteral("mnuRegiao"));
    EXPECT_TRUE(a && a->isVisible());
    return Abre<TfvReg>("mnuRegiao");
  }
  TfdReg* Clica(TfvReg* Lista, const char* Botao) { return CadastrosMenu::Clica<TfdReg>(Lista, Botao); }
  static void IncluiEstados(TfdReg* F, const QStringList& Estados)
  {
    for (const QString& e : Estados) {
      F->btnIncluirEstados->click();
      Digita(F->cCODETD, e);
    }
  }
  // Undo after a failed save drops the pending changes of the region and its states.
  static void Desfaz(TfdReg* F)
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
    F->btnDesfazer->click();
    EXPECT_EQ(dmRegiao->QRegiao->State(), dsBrowse);
    EXPECT_FALSE(dmRegiao->EstadosPendentes());
  }
  static void ExcluiEstado(TfdReg* F, const QString& Estado)
  {
    ASSERT_TRUE(dmRegiao->QEtdReg->Locate(QStringLiteral("CODETD"), Estado));
    F->btnExcluirEstados->click();
  }
  // "code/description/entry/exit" of the company's regions, by code.
  QString Regioes()
  {
    QStringList r;
    auto q = OpenSQLQueryDB(Db,
                            QStringLiteral("SELECT CODREGIAO, DESCRICAO, ALIQUOTAE, ALIQUOTAS FROM DREGIAO "
                                           "WHERE CODCOLIGADA = 1 ORDER BY CODREGIAO"),
                            {});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1/%2/%3/%4")
               .arg(q->Fields(0)->AsString(), q->Fields(1)->AsString())
               .arg(q->Fields(2)->AsFloat())
               .arg(q->Fields(3)->AsFloat());
    return r.join(u' ');
  }
  // The states of the region with the code, by state.
  QString Estados(const QString& Codigo)
  {
    QStringList r;
    auto q = OpenSQLQueryDB(Db,
                            QStringLiteral("SELECT E.CODETD FROM DETDREGIAO E JOIN DREGIAO R ON R.CODCOLIGADA = "
                                           "E.CODCOLIGADA AND R.IDREGIAO = E.IDREGIAO WHERE R.CODCOLIGADA = 1 AND "
                                           "R.CODREGIAO = :1 ORDER BY E.CODETD"),
                            {Codigo});
    for (; !q->Eof(); q->Next())
      r << q->Fields(0)->AsString();
    return r.join(u',');
  }
  int LinhasEstados() { return Valor(QStringLiteral("SELECT COUNT(*) FROM DETDREGIAO")).toInt(); }
  // A stored region of company 1 with its states.
  void Regiao(int Id, const QString& Codigo, const QString& Descricao, const QStringList& Estados)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO DREGIAO (CODCOLIGADA, IDREGIAO, CODREGIAO, DESCRICAO, ALIQUOTAE, "
                                    "ALIQUOTAS) VALUES (1, :1, :2, :3, 0, 0)"),
                     {Id, Codigo, Descricao});
    for (const QString& e : Estados)
      ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO DETDREGIAO (CODCOLIGADA, IDREGIAO, CODETD) VALUES (1, :1, :2)"),
                       {Id, e});
  }
};

// A region typed from the menu is saved with its rates and three states; removing one and
// adding another, and removing a state and adding it again, are each one save.
TEST_P(RegiaoMenu, ARegionIsSavedWithItsStatesAndItsStateChangesInOneSave)
{
  TfvReg* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  EXPECT_TRUE(lista->Caption().startsWith(QStringLiteral("Região"))) << lista->Caption().toStdString();
  TfdReg* f = Clica(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(dmRegiao->QRegiao->State(), dsInsert);
  EXPECT_EQ(dmRegiao->QRegiao->FieldByName(QStringLiteral("ALIQUOTAE"))->AsFloat(), 0.0);
  EXPECT_GT(dmRegiao->QRegiao->FieldByName(QStringLiteral("IDREGIAO"))->AsInteger(), 0);
  {
    qxui::Script semDialogos;
    Digita(f->cCODREGIAO, QStringLiteral("se"));
    Digita(f->cDESCRICAO, QStringLiteral("Sudeste"));
    Digita(f->cALIQUOTAE, QStringLiteral("12,5"));
    Digita(f->cALIQUOTAS, QStringLiteral("7"));
    IncluiEstados(f, {QStringLiteral("es"), QStringLiteral("MG"), QStringLiteral("SP")});
    EXPECT_EQ(dmRegiao->QEtdReg->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("São Paulo"));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Regioes(), QStringLiteral("SE/Sudeste/12.5/7"));
  EXPECT_EQ(Estados(QStringLiteral("SE")), QStringLiteral("ES,MG,SP"));
  EXPECT_EQ(f->Caption(), QStringLiteral("SE - Sudeste"));
  EXPECT_EQ(dmRegiao->QEtdReg->RecordCount(), 3);

  const struct {
    const char* Caso;
    QStringList Remove, Inclui;
    bool IncluiAntes;
    const char* Esperado;
  } casos[] = {
      {"one removed, another added", {QStringLiteral("MG")}, {QStringLiteral("RJ")}, false, "ES,RJ,SP"},
      {"removed and added again", {QStringLiteral("SP")}, {QStringLiteral("SP")}, false, "ES,RJ,SP"},
      // the stored row is deleted after the new one is typed: still deleted first
      {"added again, then the stored one removed", {QStringLiteral("ES")}, {QStringLiteral("ES")}, true, "ES,RJ,SP"},
  };
  for (const auto& c : casos) {
    qxui::Script semDialogos;
    if (c.IncluiAntes)
      IncluiEstados(f, c.Inclui);
    for (const QString& e : c.Remove) {
      // the stored row, not the one typed
      TDataSet* etd = dmRegiao->QEtdReg;
      etd->First();
      while (!etd->Eof() &&
             !(etd->FieldByName(QStringLiteral("CODETD"))->AsString() == e && etd->UpdateStatus() == usUnmodified))
        etd->Next();
      ASSERT_FALSE(etd->Eof()) << c.Caso;
      f->btnExcluirEstados->click();
    }
    EXPECT_EQ(dmRegiao->QRegiao->State(), dsEdit) << c.Caso;
    if (!c.IncluiAntes)
      IncluiEstados(f, c.Inclui);
    f->btnSalvar->click();
    EXPECT_EQ(Estados(QStringLiteral("SE")), QString::fromLatin1(c.Esperado)) << c.Caso;
    EXPECT_EQ(dmRegiao->QRegiao->State(), dsBrowse) << c.Caso;
    EXPECT_FALSE(dmRegiao->EstadosPendentes()) << c.Caso;
  }
  EXPECT_EQ(Regioes(), QStringLiteral("SE/Sudeste/12.5/7"));
}

// A rate of 100.00 is accepted and 100.01 refused with its label; a state twice in the
// list is refused on save, and nothing is written.
TEST_P(RegiaoMenu, RatesAboveAHundredAndRepeatedStatesAreRefused)
{
  TfvReg* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  TfdReg* f = Clica(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  Digita(f->cCODREGIAO, QStringLiteral("SL"));
  Digita(f->cDESCRICAO, QStringLiteral("Sul"));
  const struct {
    QLineEdit* Controle;
    const char* Campo;
    const char* Rotulo;
  } aliquotas[] = {{f->cALIQUOTAE, "ALIQUOTAE", "Alíquota Entrada"}, {f->cALIQUOTAS, "ALIQUOTAS", "Alíquota Saída"}};
  for (const auto& a : aliquotas) {
    TField* campo = dmRegiao->QRegiao->FieldByName(QString::fromLatin1(a.Campo));
    {
      qxui::Script s;
      s.Answer(mrOk, QString::fromUtf8(a.Rotulo) + QStringLiteral(" não pode ser superior a 100.00 ."));
      Digita(a.Controle, QStringLiteral("100,01"));
    }
    EXPECT_EQ(campo->AsFloat(), 0.0) << a.Campo;
    qxui::Script semDialogos;
    Digita(a.Controle, QStringLiteral("100,00"));
    EXPECT_EQ(campo->AsFloat(), 100.0) << a.Campo;
  }

  IncluiEstados(f, {QStringLiteral("SP"), QStringLiteral("RJ"), QStringLiteral("SP")});
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Existe Estado duplicado para a Região!"));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Regioes(), QString());
  EXPECT_EQ(LinhasEstados(), 0);
  // without the second SP the region saves
  {
    qxui::Script semDialogos;
    ExcluiEstado(f, QStringLiteral("SP"));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Regioes(), QStringLiteral("SL/Sul/100/100"));
  EXPECT_EQ(Estados(QStringLiteral("SL")), QStringLiteral("RJ,SP"));
}

// A new region whose code the company has fails with its message and writes neither the
// region nor its states.
TEST_P(RegiaoMenu, ARepeatedCodeWritesNothing)
{
  Regiao(50, QStringLiteral("NE"), QStringLiteral("Nordeste"), {QStringLiteral("BA")});
  TfvReg* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  TfdReg* f = Clica(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  Digita(f->cCODREGIAO, QStringLiteral("NE"));
  Digita(f->cDESCRICAO, QStringLiteral("Outro Nordeste"));
  IncluiEstados(f, {QStringLiteral("PE")});
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Sigla  NE  já existente !"));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Regioes(), QStringLiteral("NE/Nordeste/0/0"));
  EXPECT_EQ(LinhasEstados(), 1);
  Desfaz(f);
  EXPECT_EQ(dmRegiao->QRegiao->RecordCount(), 1);
}

// A state that another user stored meanwhile fails the save, and the region keeps its
// description and states.
TEST_P(RegiaoMenu, AFailureOnTheStatesLeavesTheRegionAsItWas)
{
  Regiao(50, QStringLiteral("NE"), QStringLiteral("Nordeste"), {QStringLiteral("BA")});
  TfvReg* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  ASSERT_TRUE(dmRegiao->QRegiao->Locate(QStringLiteral("CODREGIAO"), QStringLiteral("NE")));
  TfdReg* e = Clica(lista, "btnEditar");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Caption(), QStringLiteral("NE - Nordeste"));
  EXPECT_EQ(dmRegiao->QEtdReg->RecordCount(), 1);
  Digita(e->cDESCRICAO, QStringLiteral("Nordeste e Norte"));
  IncluiEstados(e, {QStringLiteral("PE")});
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO DETDREGIAO (CODCOLIGADA, IDREGIAO, CODETD) VALUES (1, 50, 'PE')"),
                   {});
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Estado já existente !"));
    e->btnSalvar->click();
  }
  EXPECT_EQ(Regioes(), QStringLiteral("NE/Nordeste/0/0"));
  EXPECT_EQ(Estados(QStringLiteral("NE")), QStringLiteral("BA,PE"));
  // undone, the form shows the region as it is stored
  Desfaz(e);
  EXPECT_EQ(e->cDESCRICAO->text(), QStringLiteral("Nordeste"));
  EXPECT_EQ(dmRegiao->QEtdReg->RecordCount(), 2);
}

// A region deleted from the list takes its states along in one transaction; a delete not
// confirmed leaves the region current and stored.
TEST_P(RegiaoMenu, ADeletedRegionTakesItsStatesAlong)
{
  Regiao(50, QStringLiteral("NE"), QStringLiteral("Nordeste"), {QStringLiteral("BA"), QStringLiteral("PE")});
  Regiao(51, QStringLiteral("SL"), QStringLiteral("Sul"), {QStringLiteral("RS")});
  TfvReg* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  TDataSet* regioes = dmRegiao->QRegiao;
  ASSERT_TRUE(regioes->Locate(QStringLiteral("CODREGIAO"), QStringLiteral("SL")));
  {
    qxui::Script s;
    s.Answer(mrNo, QStringLiteral("Confirma a exclusão ?"));
    lista->btnExcluir->click();
  }
  EXPECT_EQ(regioes->FieldByName(QStringLiteral("CODREGIAO"))->AsString(), QStringLiteral("SL"));
  EXPECT_EQ(LinhasEstados(), 3);
  ASSERT_TRUE(regioes->Locate(QStringLiteral("CODREGIAO"), QStringLiteral("NE")));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    lista->btnExcluir->click();
  }
  EXPECT_EQ(Regioes(), QStringLiteral("SL/Sul/0/0"));
  EXPECT_EQ(Estados(QStringLiteral("SL")), QStringLiteral("RS"));
  EXPECT_EQ(LinhasEstados(), 1);
  EXPECT_EQ(regioes->RecordCount(), 1);
  EXPECT_FALSE(dmRegiao->EstadosPendentes());
}

QX_INSTANTIATE_DB_TEST(RegiaoMenu);

}  // namespace
