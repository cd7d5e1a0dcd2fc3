/*
 * Runs the selected formulas of the current company over the selected rows of a query typed by the
 * user, one result line per formula and row. The constructor fills the formula list and tries to
 * open the query once; after that the two buttons drive everything. The engine is the shared
 * FormulaCorrente, so two of its settings are borrowed for each formula and given back on success,
 * error and abort alike. The current row of qContexto links grid and engine: it must be moved
 * before the context keys are read.
 */
#include "PLdTesteFormula.h"
#include "PLdFormulas.h"
#include "PlenorbQX.h"
#include "QXFormula.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

TfdTesteFormulas::TfdTesteFormulas(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdTesteFormulas"));
  SetCaption(QStringLiteral("Teste de Fórmulas"));
  resize(700, 520);
  auto* lay = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  lay->addWidget(PageControl, 1);
  auto* p1 = new QWidget;
  PageControl->addTab(p1, QStringLiteral("Fórmulas"));
  auto* l1 = new QVBoxLayout(p1);
  gFormulas = new QTreeWidget(p1);
  gFormulas->setObjectName(QStringLiteral("gFormulas"));
  gFormulas->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Título")});
  gFormulas->setRootIsDecorated(false);
  gFormulas->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l1->addWidget(gFormulas);
  auto* p2 = new QWidget;
  PageControl->addTab(p2, QStringLiteral("Contexto"));
  auto* l2 = new QVBoxLayout(p2);
  mSQL = new QPlainTextEdit(QStringLiteral("SELECT * FROM PFUNC\nWHERE CODCOLIGADA = 1"), p2);
  mSQL->setObjectName(QStringLiteral("mSQL"));
  mSQL->setMaximumHeight(90);
  l2->addWidget(mSQL);
  auto* linha = new QHBoxLayout;
  l2->addLayout(linha);
  linha->addWidget(new QLabel(QStringLiteral("Chave:"), p2));
  eChave = new QLineEdit(QStringLiteral("CHAPA"), p2);
  eChave->setObjectName(QStringLiteral("eChave"));
  linha->addWidget(eChave);
  linha->addStretch();
  btnAbrir = new QPushButton(QStringLiteral("Abrir"), p2);
  btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
  linha->addWidget(btnAbrir);
  gContexto = new TQXSDBGrid(p2);
  gContexto->setObjectName(QStringLiteral("gContexto"));
  gContexto->MultiSelect = true;
  gContexto->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l2->addWidget(gContexto, 1);
  auto* p3 = new QWidget;
  PageControl->addTab(p3, QStringLiteral("Resultado"));
  auto* l3 = new QVBoxLayout(p3);
  mResultado = new QPlainTextEdit(p3);
  mResultado->setObjectName(QStringLiteral("mResultado"));
  mResultado->setReadOnly(true);
  l3->addWidget(mResultado);
  btnExecutar = new QPushButton(QStringLiteral("Executar"), this);
  btnExecutar->setObjectName(QStringLiteral("btnExecutar"));
  lay->addWidget(btnExecutar, 0, Qt::AlignRight);

  qContexto = new TQXSQuery(this);
  dsContexto = new TQXSDataSource(this);
  dsContexto->SetDataSet(qContexto);
  gContexto->SetDataSource(dsContexto);
  connect(btnAbrir, &QPushButton::clicked, this, Guarded([this] { btnAbrirClick(); }));
  connect(btnExecutar, &QPushButton::clicked, this, Guarded([this] { btnExecutarClick(); }));
  CarregaFormulas();
  try {
    btnAbrirClick();
  } catch (const Exception& e) {
    // the context query of the memo may not fit this database: the user changes it
    mResultado->appendPlainText(e.Message());
  }
}

TfdTesteFormulas::~TfdTesteFormulas() = default;

void TfdTesteFormulas::CarregaFormulas()
{
  gFormulas->clear();
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM GFORMULA\nWHERE CODCOLIGADA = :1 AND APLICACAO = :2"),
                   {ColigadaAtual.CodColigada, PlenorbQX()->CodSistema});
  for (q->First(); !q->Eof(); q->Next()) {
    auto* it = new QTreeWidgetItem(gFormulas, {q->FieldByName(QStringLiteral("CODIGO"))->AsString(),
                                               q->FieldByName(QStringLiteral("TITULO"))->AsString()});
    // The run takes the text from here, so a formula changed after this load is tested in its old
    // form until CarregaFormulas runs again.
    it->setData(0, Qt::UserRole, q->FieldByName(QStringLiteral("TEXTO"))->AsString());
  }
}

void TfdTesteFormulas::btnAbrirClick()
{
  // Resolved at the first opening and kept for later ones.
  if (qContexto->DatabaseName.isEmpty()) {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    qContexto->DatabaseName = db->DatabaseName;
  }
  qContexto->Close();
  qContexto->SetSQLText(mSQL->toPlainText());
  qContexto->Open();
}

void TfdTesteFormulas::btnExecutarClick()
{
  // Without an engine or an open query nothing happens, not even the change of page.
  TQXFormula* motor = FormulaCorrente;
  if (!motor || !qContexto->Active())
    return;
  // Grid rows count from 0 and RecNo from 1. With nothing selected the current record stands in:
  // RecNo 3 becomes row 2 and goes back to 3 in SetRecNo. An empty query leaves no rows.
  QList<int> linhas = gContexto->SelectedRows();
  if (linhas.isEmpty() && !qContexto->IsEmpty())
    linhas << qContexto->RecNo() - 1;
  for (int linha : linhas) {
    qContexto->SetRecNo(linha + 1);
    // An unknown key column only leaves the heading without a value; the key has no part in the
    // calculation.
    TField* chave = qContexto->FindField(eChave->text());
    mResultado->appendPlainText(
        QStringLiteral("Processando %1=%2").arg(eChave->text(), chave ? chave->AsString() : QString()));
    for (QTreeWidgetItem* it : gFormulas->selectedItems()) {
      const QString codigo = it->text(0);
      QString resultado;
      // Saved anew for each formula, as the values are restored before the next one starts.
      const bool levanta = motor->RaiseOnTextResult, negativos = motor->AllowNegative;
      try {
        motor->RaiseOnTextResult = false;
        motor->AllowNegative = true;
        TContextoFormula contexto;
        motor->GetContextKeys(0, qContexto, contexto);
        motor->FormulaCode = codigo;
        TValorFormula v;
        motor->ExecuteText(it->data(0, Qt::UserRole).toString(), contexto, v);
        // With rounding on, a number is shown with two decimals and a comma, 1234.5 as "1234,50";
        // everything else is formatted by TextoResultadoFormula.
        if (v.Tipo == tvfNumero && motor->RoundingMode != 0)
          resultado = QString::number(v.Numero, 'f', 2).replace(u'.', u',');
        else
          resultado = TextoResultadoFormula(v, motor);
      } catch (const EAbort&) {
        // An abort ends the whole run, so the engine is restored before it leaves. Other errors
        // become the text of the line and the loop goes on.
        motor->RaiseOnTextResult = levanta;
        motor->AllowNegative = negativos;
        throw;
      } catch (const Exception& e) {
        resultado = QStringLiteral("Erro = ") + e.Message();
      }
      motor->RaiseOnTextResult = levanta;
      motor->AllowNegative = negativos;
      mResultado->appendPlainText(QStringLiteral("Fórmula %1 = %2").arg(codigo, resultado));
    }
  }
  PageControl->setCurrentIndex(2);
}
