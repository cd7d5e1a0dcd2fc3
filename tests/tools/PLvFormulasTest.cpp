#include "DFormulFind.h"
#include "FormulaSession.h"
#include "PLmConsSQL.h"
#include "PLdConsSQLEditor.h"
#include "PLdFormulas.h"
#include "PLdParamFuncFormula.h"
#include "PLdTesteFormula.h"
#include "PLdExecSQL.h"
#include "PLvConsSQL.h"
#include "PLvFormulas.h"
#include "dtqxformula.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSViewServices.h"
#include "FiltroServices.h"
#include "DlgFiltro.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class StoredForms : public FormulaSession {
protected:
  void SetUp() override
  {
    FormulaSession::SetUp();
    qxui::App();
    FSistema = PlenorbQX()->CodSistema;
    PlenorbQX()->CodSistema = S("T");
    Formulas = std::make_unique<TQXSQuery>();
    Formulas->DatabaseName = Main->DatabaseName;
    Formulas->RequestLive = true;
    Formulas->UpdateMode = upWhereKeyOnly;
    Formulas->SetSQLText(S("SELECT * FROM GFORMULA WHERE CODCOLIGADA = 1 AND APLICACAO = 'T' ORDER BY CODIGO"));
    FAnterior = SetFormulaDataSetProc([this] { return Formulas.get(); });
  }
  void TearDown() override
  {
    SetFormulaDataSetProc(FAnterior);
    Formulas.reset();
    PlenorbQX()->CodSistema = FSistema;
    FormulaSession::TearDown();
  }

  QStringList Arvore(QTreeWidget* T)
  {
    QStringList r;
    for (QTreeWidgetItemIterator it(T); *it; ++it) {
      int nivel = 0;
      for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
        ++nivel;
      r << QString(nivel * 2, u' ') + (*it)->text(0);
    }
    return r;
  }

  std::unique_ptr<TQXSQuery> Formulas;

private:
  QString FSistema;
  TFormulaDataSetProc FAnterior;
};

TEST_P(StoredForms, SentenceTreeFollowsCompaniesAndCodes)
{
  for (const char* c : {"A", "A.1", "A.1.1", "B", "A.2X"})
    Sentenca(S(c), S("SELECT 1 FROM GFORMULA"));
  Sentenca(S("G"), S("SELECT 2 FROM GFORMULA"), 0);
  std::unique_ptr<TfvConsSQL> f(CreateForm<TfvConsSQL>());
  f->show();
  const QStringList arvore = Arvore(f->TreeView);
  ASSERT_EQ(arvore.size(), 8) << arvore.join(u'|').toStdString();
  EXPECT_EQ(arvore[0], S("0 - Visível a todas Coligadas"));
  EXPECT_EQ(arvore[1], S("  G - G"));
  EXPECT_TRUE(arvore[2].startsWith(S("1 - ")));
  EXPECT_EQ(arvore.mid(3), (QStringList{S("  A - A"), S("    A.1 - A.1"), S("      A.1.1 - A.1.1"),
                                        S("    A.2X - A.2X"), S("  B - B")}));
  // a node selects its row; a row selects its node
  f->TreeView->setCurrentItem(f->FindNode(1, S("a.1")));
  EXPECT_EQ(f->Dm->qConsSQL->FieldByName(S("CODSENTENCA"))->AsString(), S("A.1"));
  EXPECT_TRUE(f->btnEditar->isEnabled());
  f->TreeView->setCurrentItem(f->TreeView->topLevelItem(1));
  EXPECT_FALSE(f->btnEditar->isEnabled());
  f->Dm->qConsSQL->Locate(S("CODSENTENCA"), S("B"));
  EXPECT_EQ(f->TreeView->currentItem()->text(0), S("B - B"));
  f->close();
}

TEST_P(StoredForms, CopyStructureProposesTheNextFreeCode)
{
  for (const char* c : {"A", "A.1", "A.2", "ABCDEFGHIJKLMNO"})
    Sentenca(S(c), S("SELECT 1 FROM GFORMULA"));
  std::unique_ptr<TfvConsSQL> f(CreateForm<TfvConsSQL>());
  f->show();
  f->TreeView->setCurrentItem(f->FindNode(1, S("A")));
  // without the insert right there is no copy
  EXPECT_FALSE(f->btnCopiarEstrutura->isEnabled());
  struct TDireitos {
    TUserRightProc Anterior = UserRightProc;
    ~TDireitos() { UserRightProc = Anterior; }
  } direitos;
  UserRightProc = [](int Codigo, int Indice) { return Codigo == 100038 && Indice == 1; };
  f->UpdateButtons();
  EXPECT_TRUE(f->btnCopiarEstrutura->isEnabled());
  EXPECT_FALSE(f->btnExcluir->isEnabled());
  {
    qxui::Script script;
    script.AnswerInput(S("A.3"), S("Informe o Código da nova consulta SQL"));
    f->btnCopiarEstrutura->click();
    ASSERT_EQ(script.Shown().size(), 1);
    EXPECT_EQ(script.Shown().at(0).Value, S("A.3"));
  }
  EXPECT_EQ(Valor(S("SELECT TITULO FROM GCONSSQL WHERE CODSENTENCA = 'A.3'"), {}).toString(), S("Cópia de A"));
  EXPECT_EQ(Valor(S("SELECT SENTENCA FROM GCONSSQL WHERE CODSENTENCA = 'A.3'"), {}).toString(),
            S("SELECT 1 FROM GFORMULA"));
  ASSERT_NE(f->FindNode(1, S("A.3")), nullptr) << Arvore(f->TreeView).join(u'|').toStdString();
  ASSERT_NE(f->TreeView->currentItem(), nullptr);
  EXPECT_EQ(f->TreeView->currentItem()->text(0), S("A.3 - Cópia de A"));

  // a code over 16 characters is refused after the input; nothing is written
  f->TreeView->setCurrentItem(f->FindNode(1, S("ABCDEFGHIJKLMNO")));
  {
    qxui::Script script;
    script.AnswerInput(S("ABCDEFGHIJKLMNO.1"));
    script.Answer(mrOk, S("excederia o máximo de caracteres permitido (16)!"));
    f->btnCopiarEstrutura->click();
  }
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM GCONSSQL"), {}).toInt(), 5);
  f->close();
}

TEST_P(StoredForms, FormulaEditedCheckedAndTested)
{
  Formula(S("DOBRO"), S("2 * 3"));
  Formula(S("TXT"), S("'pronto'"));
  Formulas->Open();
  ASSERT_TRUE(Formulas->Locate(S("CODIGO"), S("DOBRO")));
  std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
  f->show();
  // the functions and commands of the catalogue are listed
  EXPECT_GT(f->lvFuncoes->topLevelItemCount(), 10);
  EXPECT_GT(f->lvComandos->topLevelItemCount(), 3);

  f->cTestarAoSalvar->setChecked(false);
  Formulas->Edit();
  Formulas->FieldByName(S("TEXTO"))->SetAsString(S("1 + { sem fim"));
  {
    qxui::Script script;
    script.Answer(mrOk, S("Erro de sintaxe na fórmula: "));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Formulas->State(), dsEdit);
  const QTextCursor c = f->mTEXTO->textCursor();
  EXPECT_TRUE(c.hasSelection());
  EXPECT_GE(c.selectionStart(), 4);

  // a sound text asks the change question; No leaves the row in edit without a message
  Formulas->FieldByName(S("TEXTO"))->SetAsString(S("4 * 5"));
  {
    qxui::Script script;
    script.Answer(mrNo, S("Confirma alteração?"));
    f->btnSalvar->click();
  }
  EXPECT_EQ(Formulas->State(), dsEdit);
  f->cTestarAoSalvar->setChecked(true);
  {
    qxui::Script script;
    script.Answer(mrYes, S("Confirma alteração?"));
    f->btnSalvar->click();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Formulas->State(), dsBrowse);
  EXPECT_EQ(Valor(S("SELECT TEXTO FROM GFORMULA WHERE CODIGO = 'DOBRO'"), {}).toString(), S("4 * 5"));
  // tested after the save
  EXPECT_EQ(f->lResultado->text(), S("20,0000"));

  // a text result is shown as it is
  ASSERT_TRUE(Formulas->Locate(S("CODIGO"), S("TXT")));
  f->btnTestar->click();
  EXPECT_EQ(f->lResultado->text(), S("pronto"));
  f->close();
}

// The copy between companies goes to the installed copier; without one the form offers none.
TEST_P(StoredForms, CopyingGoesToTheInstalledCopier)
{
  Formula(S("DOBRO"), S("2 * 3"));
  Formulas->Open();
  {
    std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
    f->show();
    EXPECT_FALSE(f->ChildCtrl->OnCopyRecords);
    EXPECT_FALSE(f->btnCopiarRegistros->isVisible());
    f->close();
  }
  QList<QVariantList> copias;
  const TCopiaFormulasProc anterior = SetCopiaFormulasProc([&](int De, int Para, bool Todos, bool Sobrescreve) {
    copias << QVariantList{De, Para, Todos, Sobrescreve};
  });
  std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
  f->show();
  EXPECT_TRUE(f->btnCopiarRegistros->isVisible());
  ASSERT_TRUE(f->ChildCtrl->OnCopyRecords);
  f->ChildCtrl->OnCopyRecords(f.get(), 1, 2, true, false);
  f->ChildCtrl->OnCopyRecords(f.get(), 1, 3, false, true);
  SetCopiaFormulasProc(anterior);
  EXPECT_EQ(copias, (QList<QVariantList>{{1, 2, true, false}, {1, 3, false, true}}));
  f->close();
}

TEST_P(StoredForms, EditorInsertsAtTheCaret)
{
  Formula(S("DOBRO"), S(""));
  Formulas->Open();
  std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
  f->show();
  f->PageCtrl->setCurrentWidget(f->tsEditor);
  struct Caso {
    const char* Texto;
    bool Chamada;
    const char* Resultado;
    int Cursor;
  } casos[] = {
      {" MAX ( , )", true, " MAX ( , )", 9},
      {" MAX (1 , 2)", true, " MAX (1 , 2)", 12},
      {" MAX ( , 2)", true, " MAX ( , 2)", 11},
      {"Se  Entao\r\nFimSe", false, "Se  Entao\nFimSe", 3},
      {"HOJE ", false, "HOJE ", 5},
      {"( )", true, "( )", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Texto);
    f->mEditor->setPlainText(QString());
    f->InsereTexto(S(c.Texto), c.Chamada);
    EXPECT_EQ(f->mEditor->toPlainText(), S(c.Resultado));
    EXPECT_EQ(f->mEditor->textCursor().position(), c.Cursor);
  }
  EXPECT_TRUE(f->lPosicao->text().startsWith(S("Col: ")));
  // a column title sorts its list without regard to case
  f->lvFuncoes->sortByColumn(1, Qt::AscendingOrder);
  for (int i = 1; i < f->lvFuncoes->topLevelItemCount(); ++i)
    EXPECT_LE(f->lvFuncoes->topLevelItem(i - 1)->text(1).compare(f->lvFuncoes->topLevelItem(i)->text(1),
                                                                 Qt::CaseInsensitive),
              0);
  {
    qxui::Script script;
    script.Answer(mrOk, S("Selecione uma Função"));
    f->lvFuncoes->setCurrentItem(nullptr);
    f->InsereItem(f->lvFuncoes);
  }
  Formulas->Cancel();
  f->close();
}

TEST_P(StoredForms, SyntaxCheckOfAllFormulas)
{
  Formula(S("BOA"), S("1"));
  Formula(S("RUIM"), S("1 + "));
  Formulas->Open();
  std::unique_ptr<TfvFormulas> f(CreateForm<TfvFormulas>());
  f->show();
  QStringList mostradas;
  const auto anterior = TfvFormulas::MostraErros;
  TfvFormulas::MostraErros = [&](QWidget*, const QStringList& L) { mostradas = L; };
  {
    qxui::Script script;
    script.Answer(mrOk, S("Operação finalizada!"));
    f->btnVerificar->click();
  }
  TfvFormulas::MostraErros = anterior;
  ASSERT_EQ(mostradas.size(), 1);
  EXPECT_TRUE(mostradas[0].startsWith(S("RUIM     - RUIM ")));

  // deleting asks the formula's own question
  ASSERT_TRUE(Formulas->Locate(S("CODIGO"), S("RUIM")));
  {
    qxui::Script script;
    script.Answer(mrNo, S("A responsabilidade pela exclusão de Fórmulas é do usuário."));
    f->btnExcluirFormulaClick();
  }
  EXPECT_TRUE(Valor(S("SELECT 1 FROM GFORMULA WHERE CODIGO = 'RUIM'"), {}).isValid());
  {
    qxui::Script script;
    script.Answer(mrYes, S("Confirma exclusão?"));
    f->btnExcluirFormulaClick();
  }
  EXPECT_FALSE(Valor(S("SELECT 1 FROM GFORMULA WHERE CODIGO = 'RUIM'"), {}).isValid());
  EXPECT_TRUE(Valor(S("SELECT 1 FROM GFORMULA WHERE CODIGO = 'BOA'"), {}).isValid());
  f->close();
}

int PosicaoCatalogo(const char* Nome)
{
  for (int i = 0; i < FuncoesFormula().Count(); ++i)
    if (FuncoesFormula().Nome(i) == QLatin1String(Nome))
      return i;
  return -1;
}

TEST_P(StoredForms, ParameterFormBuildsTheCall)
{
  const int max = PosicaoCatalogo("MAX");
  ASSERT_GE(max, 0);
  std::unique_ptr<TfdParamFuncFormula> f(CreateForm<TfdParamFuncFormula>());
  f->Prepara(max, S("Preço"));
  EXPECT_EQ(f->windowTitle(), S("Parâmetros da função MAX (fórmula Preço)"));
  QTreeWidgetItem* raiz = f->TreeView->topLevelItem(0);
  ASSERT_EQ(raiz->childCount(), 2);
  EXPECT_EQ(raiz->child(0)->text(0), S("Parâmetro 1: <VALOR>"));
  EXPECT_EQ(f->MontaChamada(), S(" MAX ( , )"));
  EXPECT_FALSE(f->btnLimpar->isEnabled());
  auto aplica = [&](QTreeWidgetItem* No, const QString& Valor) {
    f->TreeView->setCurrentItem(No);
    const int k = f->cbValor->findText(Valor);
    if (k >= 0)
      f->cbValor->setCurrentIndex(k);
    else
      f->cbValor->setEditText(Valor);
    f->btnAplicar->click();
  };
  aplica(raiz->child(1), S("2"));
  EXPECT_EQ(f->MontaChamada(), S(" MAX ( , 2)"));
  aplica(raiz->child(0), S("1"));
  EXPECT_EQ(f->MontaChamada(), S(" MAX (1 , 2)"));
  EXPECT_TRUE(f->btnLimpar->isEnabled());
  // a nested function, filled in turn
  aplica(raiz->child(0), S("ABS"));
  QTreeWidgetItem* abs = raiz->child(0)->child(0);
  ASSERT_EQ(abs->childCount(), 1);
  aplica(abs->child(0), S("3"));
  EXPECT_EQ(f->MontaChamada(), S(" MAX ( ABS (3) , 2)"));
  f->TreeView->setCurrentItem(raiz->child(1));
  f->btnLimpar->click();
  EXPECT_EQ(f->MontaChamada(), S(" MAX ( ABS (3) , )"));
  f->btnCancelar->click();
  EXPECT_TRUE(f->CallText.isEmpty());

  // a text parameter is quoted
  const int execsql = PosicaoCatalogo("EXECSQL");
  ASSERT_GE(execsql, 0);
  f->Prepara(execsql, S("X"));
  aplica(f->TreeView->topLevelItem(0)->child(0), S("ABC"));
  f->btnOK->click();
  EXPECT_EQ(f->CallText, S(" EXECSQL ('ABC')"));
}

TEST_P(StoredForms, FindDialogSearchesTheLists)
{
  Formula(S("F"), S(""));
  Formulas->Open();
  std::unique_ptr<TfdFormulas> f(CreateForm<TfdFormulas>());
  f->show();
  f->PageCtrl->setCurrentWidget(f->tsEditor);
  f->mEditor->setPlainText(S("1 + raiz"));
  QTextCursor c = f->mEditor->textCursor();
  c.setPosition(6);
  f->mEditor->setTextCursor(c);
  qxui::Script geral;
  f->btnProcurarClick();
  TFormulaFind* d = f->FormulaFind;
  EXPECT_EQ(d->windowTitle(), S("Procurar Função"));
  EXPECT_EQ(d->cbTexto->currentText(), S("raiz"));
  ASSERT_TRUE(d->btnProximoClick());
  EXPECT_EQ(f->lvFuncoes->currentItem()->text(0), S("RAIZ"));
  EXPECT_TRUE(f->lvFuncoes->currentItem()->font(0).bold());
  {
    qxui::Script script;
    script.Answer(mrOk, S("Texto não encontrado."));
    EXPECT_FALSE(d->btnProximoClick());
  }
  // from the first item again
  EXPECT_TRUE(d->btnProximoClick());
  EXPECT_EQ(d->cbTexto->count(), 1);
  // one scope always stays on
  d->cNome->setChecked(false);
  EXPECT_FALSE(d->cDescricao->isEnabled());
  // onwards from the last match, by description only
  d->cbTexto->setEditText(S("tangente"));
  EXPECT_TRUE(d->btnProximoClick());
  EXPECT_EQ(f->lvFuncoes->currentItem()->text(0), S("TAN"));
  Formulas->Cancel();
  f->close();
}

TEST(FormulaFindWord, WordAtTheCaret)
{
  struct Caso {
    const char* Texto;
    int Cursor;
    const char* Selecao;
    const char* Esperado;
  } casos[] = {
      {"1 + raiz", 6, "", "raiz"}, {"1 + raiz", 8, "", "raiz"},   {"raiz(2)", 2, "", "raiz"}, {"(raiz", 3, "", ""},
      {"abc", 0, "", ""},          {"1 + raiz", 6, "+ r", "+ r"}, {"1 + 22", 5, "", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(PalavraNoCursor(S(c.Texto), c.Cursor, S(c.Selecao)), S(c.Esperado)) << c.Texto << " " << c.Cursor;
}

TEST_P(StoredForms, SqlEditorAssemblesOverTheDictionary)
{
  const QList<QVariantList> dicionario = {{S("TPRD"), S("#"), S("Produtos")},     {S("TPRD"), S("NOME"), S("Nome")},
                                          {S("TPRD"), S("PRECO"), S("Preço")},    {S("TPRDLOC"), S("#"), S("Locais")},
                                          {S("TPRDLOC"), S("LOCAL"), S("Local")}, {S("TLOC"), S("#"), S("Lugares")}};
  for (const QVariantList& d : dicionario)
    Exec(S("INSERT INTO GCAMPOS (TABELA, COLUNA, DESCRICAO) VALUES (:1, :2, :3)"), d);
  std::unique_ptr<TfdConsSQLEditor> f(CreateForm<TfdConsSQLEditor>());
  EXPECT_EQ(f->TabsDisp->topLevelItemCount(), 3);
  f->SetText(S("SELECT TPRD.NOME FROM TPRD, TPRDLOC WHERE TPRD.PRECO > 1 ORDER BY TPRD.NOME"));
  EXPECT_EQ(f->TabsSel->count(), 2);
  EXPECT_EQ(f->vFilter->toPlainText(), S("TPRD.PRECO > 1"));
  // the fields of the selected tables, "*" included
  int visiveis = 0;
  for (int i = 0; i < f->FieldsDisp->topLevelItemCount(); ++i)
    visiveis += f->FieldsDisp->topLevelItem(i)->isHidden() ? 0 : 1;
  EXPECT_EQ(visiveis, 5);
  // adding a field already listed asks first
  for (int i = 0; i < f->FieldsDisp->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = f->FieldsDisp->topLevelItem(i);
    it->setSelected(it->text(1) == S("NOME") || it->text(1) == S("LOCAL"));
  }
  {
    qxui::Script script;
    script.Answer(mrNo, S("O campo \"NOME\" da tabela \"TPRD\" já se encontra na lista"));
    f->btnAddFieldClick();
  }
  EXPECT_EQ(f->vFields->toPlainText(), S("TPRD.NOME, TPRDLOC.LOCAL"));
  EXPECT_EQ(f->Text(), S("SELECT TPRD.NOME, TPRDLOC.LOCAL\r\nFROM TPRD, TPRDLOC\r\nWHERE TPRD.PRECO > 1\r\n"
                         "ORDER BY TPRD.NOME\r\n"));
  // removing TPRD drops every entry that holds its name, TPRDLOC's too
  f->TabsSel->setCurrentItem(f->TabsSel->findItems(S("TPRD"), Qt::MatchExactly).at(0));
  f->btnRemoveTableClick();
  EXPECT_EQ(f->vFields->toPlainText(), S(""));
  EXPECT_EQ(f->vFilter->toPlainText(), S("TPRD.PRECO > 1"));
  f->btnRemoveTableClick();
  EXPECT_EQ(f->TabsSel->count(), 0);
  EXPECT_TRUE(f->vFilter->toPlainText().isEmpty());
  EXPECT_FALSE(f->btnRemoveTable->isEnabled());
}

TEST_P(StoredForms, DeletingALeafRemovesItsNodeOnly)
{
  for (const char* c : {"A", "A.1", "B"})
    Sentenca(S(c), S("SELECT 1 FROM GFORMULA"));
  struct TDireitos {
    TUserRightProc Anterior = UserRightProc;
    ~TDireitos() { UserRightProc = Anterior; }
  } direitos;
  UserRightProc = [](int, int) { return true; };
  std::unique_ptr<TfvConsSQL> f(CreateForm<TfvConsSQL>());
  f->show();
  f->TreeView->setCurrentItem(f->FindNode(1, S("A.1")));
  ASSERT_TRUE(f->btnExcluir->isEnabled());
  {
    qxui::Script script;
    script.Answer(mrNo, S("Confirma exclusão?"));
    f->btnExcluir->click();
  }
  EXPECT_NE(f->FindNode(1, S("A.1")), nullptr);
  {
    qxui::Script script;
    script.Answer(mrYes, S("Confirma exclusão?"));
    f->btnExcluir->click();
  }
  EXPECT_EQ(f->FindNode(1, S("A.1")), nullptr);
  EXPECT_NE(f->FindNode(1, S("A")), nullptr);
  EXPECT_FALSE(Valor(S("SELECT 1 FROM GCONSSQL WHERE CODSENTENCA = 'A.1'"), {}).isValid());
  f->close();
}

TEST_P(StoredForms, PickerRunsTheSentenceForTheViewRecord)
{
  Formula(S("ALFA"), S("1"));
  Formula(S("BETA"), S("2"));
  Sentenca(S("POR"), S("SELECT TITULO FROM GFORMULA WHERE CODIGO = :CODIGO_S"));
  auto fonte = OpenSQLQuery(S("SELECT CODIGO FROM GFORMULA WHERE CODIGO = 'BETA'"), {});
  QString resultado;
  bool lista = false;
  QTimer relogio;
  relogio.setInterval(10);
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible())
        continue;
      if (auto* e = qobject_cast<TfdExecSQL*>(w)) {
        // filled from the view's record and run at once
        if (e->Query->Active())
          resultado = e->Query->FieldByName(S("TITULO"))->AsString();
        e->btnOK->click();
        return;
      }
      if (auto* v = qobject_cast<TfvConsSQL*>(w); v && !lista) {
        lista = true;
        EXPECT_FALSE(v->ToolbarAction->isVisible());
        v->TreeView->setCurrentItem(v->FindNode(1, S("POR")));
        // out of this timer's slot, so that the timer goes on inside the next modal window
        QTimer::singleShot(0, v, [v] { v->TreeViewDblClick(); });
        return;
      }
    }
  });
  relogio.start();
  qxui::Script script;
  // the list views' stored-SQL button, through the installed query service
  TQueryServices* anterior = QueryServices();
  TFilterDialogHost* host = FilterDialogHost();
  RegistraConsultasFormulas();
  RegistraFiltros();
  QueryServices()->ShowStoredSQL(nullptr, fonte.get());
  SetQueryServices(anterior);
  SetFilterDialogHost(host);
  UnregisterMenuTarget(S("TfvConsSQL"));
  UnregisterMenuTarget(S("TfvFormulas"));
  relogio.stop();
  EXPECT_TRUE(lista);
  EXPECT_EQ(resultado, S("BETA"));
}

TEST(ConsultasRegistration, MenuTargets)
{
  qxui::App();
  RegistraConsultasFormulas();
  EXPECT_TRUE(IsMenuTargetRegistered(S("TfvConsSQL")));
  EXPECT_TRUE(IsMenuTargetRegistered(S("TfvFormulas")));
  UnregisterMenuTarget(S("TfvConsSQL"));
  UnregisterMenuTarget(S("TfvFormulas"));
}

TEST_P(StoredForms, BatchTestNeverStopsOnAFormula)
{
  Formula(S("BOA"), S("1 + 1"));
  Formula(S("RUIM"), S("1 / 0"));
  Formula(S("TXT"), S("'ok'"));
  std::unique_ptr<TfdTesteFormulas> f(new TfdTesteFormulas());
  // the initial context query names a table of another module
  EXPECT_FALSE(f->qContexto->Active());
  f->mSQL->setPlainText(S("SELECT CODIGO FROM GFORMULA WHERE CODIGO = 'BOA'"));
  f->btnAbrirClick();
  ASSERT_TRUE(f->qContexto->Active());
  f->eChave->setText(S("CODIGO"));
  ASSERT_EQ(f->gFormulas->topLevelItemCount(), 3);
  for (int i = 0; i < 3; ++i)
    f->gFormulas->topLevelItem(i)->setSelected(true);
  f->mResultado->clear();
  f->btnExecutarClick();
  const QStringList linhas = f->mResultado->toPlainText().split(u'\n');
  ASSERT_EQ(linhas.size(), 4) << f->mResultado->toPlainText().toStdString();
  EXPECT_EQ(linhas[0], S("Processando CODIGO=BOA"));
  EXPECT_TRUE(linhas.contains(S("Fórmula BOA = 2,00")));
  EXPECT_TRUE(linhas.contains(S("Fórmula TXT = ok")));
  EXPECT_EQ(linhas.filter(S("Fórmula RUIM = Erro = ")).size(), 1);
}

class TMotorComContexto : public TQXFormula {
public:
  using TQXFormula::TQXFormula;
  QString BuildContextSQL() override { return QStringLiteral("SELECT CODIGO, TITULO FROM GFORMULA ORDER BY CODIGO"); }
};

TEST_P(StoredForms, ContextPickerOpensSentencesAndLocates)
{
  Formula(S("ALFA"), S("1"));
  Formula(S("BETA"), S("2"));
  Sentenca(S("CTX"), S("SELECT CODIGO AS CHAVE FROM GFORMULA ORDER BY CODIGO DESC"));
  Sentenca(S("RUIM"), S("SELECT NADA FROM GFORMULA"));
  TMotorComContexto motor(nullptr, 2, 16, 16, QStringLiteral("QXSMAIN"), QStringLiteral("T"), 1);
  motor.ContextSearchField = S("TITULO");
  TQXFormula* anterior = FormulaCorrente;
  FormulaCorrente = &motor;
  struct TVolta {
    TQXFormula* M;
    ~TVolta() { FormulaCorrente = M; }
  } volta{anterior};
  TQXSQuery contexto;
  std::unique_ptr<TfdTFormul> f(CreateForm<TfdTFormul>());
  f->SetContexto(&contexto);
  f->Prepara();
  EXPECT_EQ(f->lvSentencas->topLevelItemCount(), 2);
  ASSERT_TRUE(contexto.Active());
  EXPECT_EQ(f->cbProcurarPor->currentText(), S("TITULO"));
  f->eProcurar->setText(S("be"));
  EXPECT_TRUE(f->btnLocalizarClick());
  EXPECT_EQ(contexto.FieldByName(S("CODIGO"))->AsString(), S("BETA"));

  f->ExecutaSentenca(S("CTX"));
  EXPECT_EQ(contexto.FieldByName(S("CHAVE"))->AsString(), S("BETA"));
  EXPECT_EQ(f->cbProcurarPor->currentText(), S("CHAVE"));
  {
    qxui::Script script;
    script.Answer(mrOk, S("Não foi possível abrir esta Consulta SQL!"));
    f->ExecutaSentenca(S("RUIM"));
  }
  // the previous query again
  ASSERT_TRUE(contexto.Active());
  EXPECT_NE(contexto.FindField(S("CHAVE")), nullptr);
}

QX_INSTANTIATE_DB_TEST(StoredForms);

}  // namespace
