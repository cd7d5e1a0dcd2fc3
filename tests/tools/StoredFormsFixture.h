/*
 * Feeds the forms from a query that the fixture owns, through a procedure that can be exchanged.
 * The previous procedure and system code are saved in SetUp and restored in TearDown.
 */
#pragma once
// The stored-SQL and formula forms over a session on company 1, application "T", with
// the formulas the forms list read from the test's own query.
#include "FormulaSession.h"
#include "PLvFormulas.h"
#include "UiScript.h"
#include <QtWidgets/QTreeWidget>
#include <memory>

class StoredForms : public FormulaSession {
protected:
  void SetUp() override
  {
    FormulaSession::SetUp();
    qxui::App();
    FSistema = PlenorbQX()->CodSistema;
    PlenorbQX()->CodSistema = QString::fromUtf8("T");
    Formulas = std::make_unique<TQXSQuery>();
    Formulas->DatabaseName = Main->DatabaseName;
    Formulas->RequestLive = true;
    Formulas->UpdateMode = upWhereKeyOnly;
    Formulas->SetSQLText(
        QString::fromUtf8("SELECT * FROM GFORMULA WHERE CODCOLIGADA = 1 AND APLICACAO = 'T' ORDER BY CODIGO"));
    FAnterior = SetFormulaDataSetProc([this] { return Formulas.get(); });
  }
  void TearDown() override
  {
    // Restored before the query is destroyed, since the fixture's procedure hands out a bare
    // pointer to it.
    SetFormulaDataSetProc(FAnterior);
    Formulas.reset();
    PlenorbQX()->CodSistema = FSistema;
    FormulaSession::TearDown();
  }

  // Renders the tree as one line per item, parents before children, with two blanks for each
  // ancestor: a grandchild starts with four.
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
