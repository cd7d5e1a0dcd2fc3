/*
 * Runs a SELECT whose parameters the user fills in, or only puts the typed values into its text.
 * SetSQL loads the statement, and FormShow has PreencheParametros build one grid row per
 * parameter, taking values from a source data set where it can. Running then goes in a fixed
 * order: keep the cell being typed, close the old result, calculate the formula rows into the
 * grid, copy the grid to the query and open it. The grid is the meeting point of these steps. With
 * ResolveOnly the query is not run, and SubstituiParametrosSQL writes the values into the
 * statement as literals.
 */
#include "PLdExecSQL.h"
#include "PLPluginMan.h"
#include "PLmConsSQL.h"
#include "QXFormula.h"
#include "db/TDatabase.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDataMerge.h"
#include "QXSFormatSettings.h"
#include "QXSQuickList.h"
#include "QXSSQLInspector.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "QXSView.h"
#include "trexcel.h"
#include "ui/Dialogs.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

constexpr int kColNome = 0;
// The cell's text is only for display; the kind that the code works with is the number kept under
// Qt::UserRole.
constexpr int kColTipo = 1;
constexpr int kColValor = 2;

// Parameters with this prefix, in any case, are calculated by the formula engine instead of being
// filled from the source data set.
bool ExecSQLEhFormula(const QString& Nome) { return Nome.startsWith(QStringLiteral("FRM_"), Qt::CaseInsensitive); }

// Dates are typed through the mask "99/99/9999". A value is checked against the row's
// kind as the cell is left: a bad one is refused with the conversion error and the
// cell opens again with what was typed.
class TExecSQLValorDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QWidget* w = QStyledItemDelegate::createEditor(Parent, Option, Index);
    auto* e = qobject_cast<QLineEdit*>(w);
    // The kind is read from the type cell of the same row, so a choice made in its combo applies
    // the next time the value is edited.
    const int tipo = Index.sibling(Index.row(), kColTipo).data(Qt::UserRole).toInt();
    if (e && tipo == tkData)
      e->setInputMask(QStringLiteral("99/99/9999;_"));
    return w;
  }
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::setEditorData(Editor, Index);
    auto* e = qobject_cast<QLineEdit*>(Editor);
    // A null text means that nothing was refused. Blank values pass the check, so a refused text
    // has characters in it and cannot be mistaken for null.
    if (e && !FRecusado.isNull()) {
      e->setText(FRecusado);
      // Clearing makes the text null again, so the refused value is offered once and Recusado
      // turns false as soon as the cell has reopened.
      FRecusado.clear();
    }
  }
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
  {
    auto* e = qobject_cast<QLineEdit*>(Editor);
    if (!e) {
      QStyledItemDelegate::setModelData(Editor, Model, Index);
      return;
    }
    const int tipo = Index.sibling(Index.row(), kColTipo).data(Qt::UserRole).toInt();
    QString texto = e->text();
    // a date mask left blank is no value
    if (tipo == tkData && QString(texto).remove(u'/').trimmed().isEmpty())
      texto.clear();
    try {
      // Throws EConvertError for a text that does not fit the kind; the model then keeps its
      // former value.
      ValidaValorParametro(texto, tipo);
    } catch (const Exception& E) {
      FRecusado = texto;
      auto* view = qobject_cast<QAbstractItemView*>(parent());
      // The row may be gone by the time the timer fires. A persistent index turns invalid in that
      // case, where a plain one would point at the wrong place.
      const QPersistentModelIndex onde(Index);
      // The message and the reopening wait for the event loop, because the view is still in the
      // middle of closing this editor. With the view as context, the call is dropped if the view
      // is destroyed first.
      QTimer::singleShot(0, view, [view, onde, E] {
        Application->ShowException(E);
        if (onde.isValid()) {
          view->setCurrentIndex(onde);
          view->edit(onde);
        }
      });
      return;
    }
    Model->setData(Index, texto, Qt::EditRole);
  }

  // A value was refused and waits to be typed again.
  bool Recusado() const { return !FRecusado.isNull(); }

private:
  // Mutable because the delegate functions that set and clear it are const in Qt's interface.
  mutable QString FRecusado;
};

// The value of a grid row converted for the kind; raises the run window's message.
QVariant ExecSQLConverte(const QString& Valor, int Tipo, const QString& Nome)
{
  const QString erro = QStringLiteral("\"%1\" não é um valor válido para o parâmetro %2!").arg(Valor, Nome);
  const QString v = Valor.trimmed();
  switch (Tipo) {
  case tkAlfanumerico: return Valor;
  case tkData: {
    QDateTime d;
    if (!DbConvert::TryStrToDateTime(v, d))
      throw Exception(erro);
    return d;
  }
  case tkInteiro: {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // An empty text is refused here too, although ValidaValorParametro lets it pass while typing:
    // an integer must be present when the query runs.
    if (!ok)
      throw Exception(erro);
    return n;
  }
  case tkReal: {
    double d = 0;
    if (!DbConvert::TryStrToFloat(v, d))
      throw Exception(erro);
    return d;
  }
  default: return QVariant();
  }
}

// A number as the user types it (decimal comma).
QString ExecSQLNumero(double Valor)
{
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3, not as
  // 0.30000000000000004.
  QString s = QString::number(Valor, 'g', 15);
  // Uses the program's separator, so that the text can be read back like one typed by the user:
  // 12.5 becomes "12,5" when it is a comma.
  s.replace(u'.', FormatSettings().DecimalSeparator);
  return s;
}

}  // namespace

int TipoParametroDoCampo(int DataType)
{
  // Several field types share one kind, and a pure time counts as a date. A type that is not
  // listed has no kind, which makes PreencheParametros offer a combo to choose one.
  switch (DataType) {
  case ftString:
  case ftMemo:
  case ftFixedChar:
  case ftWideString: return tkAlfanumerico;
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftLargeint: return tkInteiro;
  case ftFloat:
  case ftCurrency:
  case ftBCD: return tkReal;
  case ftDate:
  case ftTime:
  case ftDateTime: return tkData;
  default: return tkNaoEspecificado;
  }
}

void ValidaValorParametro(const QString& Valor, int Tipo)
{
  const QString v = Valor.trimmed();
  // An empty value is no error at this point, so the user may leave a cell and fill it in later.
  if (v.isEmpty())
    return;
  switch (Tipo) {
  case tkData: {
    QDateTime d;
    if (!DbConvert::TryStrToDateTime(v, d))
      throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(Valor));
    break;
  }
  case tkInteiro: {
    bool ok = false;
    v.toLongLong(&ok);
    if (!ok)
      throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Valor));
    break;
  }
  case tkReal: {
    double d = 0;
    if (!DbConvert::TryStrToFloat(v, d))
      throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(Valor));
    break;
  }
  default: break;
  }
}

QString DescricaoTipoParametro(int Tipo)
{
  // The names stand at the index of their kind, and the type combo uses the same numbers. A new
  // kind needs its name at the matching position.
  static const QStringList nomes = {QStringLiteral("Não especificado"), QStringLiteral("Alfanumérico"),
                                    QStringLiteral("Data"), QStringLiteral("Inteiro"), QStringLiteral("Real")};
  // A number outside the list gives an empty name instead of reading past its end.
  return Tipo >= 0 && Tipo < nomes.size() ? nomes[Tipo] : QString();
}

QString SubstituiParametrosSQL(const QString& SQL, const QStringList& Ordem, const QList<TParametroSQL>& Linhas)
{
  // An empty text is a legal value and becomes ''. A blank date or number has no literal form, so
  // it stops the whole substitution before anything is built.
  for (const TParametroSQL& l : Linhas)
    if (l.Valor.trimmed().isEmpty() && l.Tipo != tkAlfanumerico)
      throw Exception(QStringLiteral("Todos os parâmetros devem ser preenchidos!"));
  QHash<QString, QString> literais;  // by upper-case name
  for (const QString& nome : Ordem) {
    const TParametroSQL* linha = nullptr;
    // Names match in any case. The loop does not stop at a match, so of several rows with the same
    // name the last one counts.
    for (const TParametroSQL& l : Linhas)
      if (l.Nome.compare(nome, Qt::CaseInsensitive) == 0)
        linha = &l;
    if (!linha)
      continue;
    const QString invalido =
        QStringLiteral("\"%1\" não é um valor válido para o parâmetro %2!").arg(linha->Valor, nome);
    QString literal;
    if (linha->Tipo == tkAlfanumerico) {
      // Apostrophes are doubled so that the value cannot end its own literal: D'Oeste becomes
      // 'D''Oeste'.
      literal = u'\'' + QString(linha->Valor).replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
    } else if (linha->Tipo == tkData) {
      QDateTime d;
      if (!DbConvert::TryStrToDateTime(linha->Valor.trimmed(), d))
        throw Exception(invalido);
      // The literal is written month first, whatever order the user typed, and a time of day is
      // dropped.
      literal = u'\'' + d.date().toString(QStringLiteral("MM/dd/yyyy")) + u'\'';
    } else {
      // anything else goes in as a number: the typed text must be one
      literal = linha->Valor.trimmed();
      // Only the first comma becomes a decimal point: "12,5" gives 12.5, while "1.234,5" gives
      // 1.234.5, which the pattern below refuses.
      const qsizetype virgula = literal.indexOf(u',');
      if (virgula >= 0)
        literal[virgula] = u'.';
      static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]+$"));
      // Accepts "12", "12.", ".5" and "-3.25" but no exponent, so "1e5" is refused. A parameter
      // without a kind is checked against this pattern too.
      static const QRegularExpression real(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
      if (!(linha->Tipo == tkInteiro ? inteiro : real).match(literal).hasMatch())
        throw Exception(invalido);
    }
    // Keyed in upper case, as the lookup below does, so :Codigo and :CODIGO receive the same
    // literal. A name that comes twice just stores its literal again.
    literais.insert(nome.toUpper(), literal);
  }
  // one pass over the statement's own markers: a value is never read again for markers
  return TParams::ReplaceMarkers(SQL, [&](const QString& Nome) { return literais.value(Nome.toUpper()); });
}

// ---------------------------------------------------------------------------

std::function<QString(QWidget*)> TfdExecSQL::MergeDocumentDialog = [](QWidget* Parent) {
  // Held in a replaceable function, so the file choice can be answered without this dialog. A
  // cancelled dialog returns an empty name, which ends the mail merge.
  return QFileDialog::getOpenFileName(Parent, QStringLiteral("Escolha o documento da Mala Direta"), QString(),
                                      QStringLiteral("Documentos do Word (*.docx)"));
};

TfdExecSQL::TfdExecSQL(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdExecSQL"));
  SetCaption(QStringLiteral("Filtro"));
  resize(640, 520);
  auto* lay = new QVBoxLayout(this);
  lNomeSentenca = new QLabel(this);
  lNomeSentenca->setObjectName(QStringLiteral("lNomeSentenca"));
  QFont f = lNomeSentenca->font();
  f.setBold(true);
  lNomeSentenca->setFont(f);
  lay->addWidget(lNomeSentenca);
  mSentenca = new QPlainTextEdit(this);
  mSentenca->setObjectName(QStringLiteral("mSentenca"));
  mSentenca->setReadOnly(true);
  // Hidden, yet still in use: SQLText returns the statement from this control.
  mSentenca->setVisible(false);
  lay->addWidget(mSentenca);
  cVisualizar = new QCheckBox(QStringLiteral("Visualizar sentença"), this);
  cVisualizar->setObjectName(QStringLiteral("cVisualizar"));
  cVisualizar->setVisible(false);
  lay->addWidget(cVisualizar);

  pnlParams = new QWidget(this);
  pnlParams->setObjectName(QStringLiteral("pnlParams"));
  auto* pl = new QVBoxLayout(pnlParams);
  pl->setContentsMargins(0, 0, 0, 0);
  Splitter = new QSplitter(Qt::Vertical, pnlParams);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  pl->addWidget(Splitter);
  pnlUserParams = new QWidget(Splitter);
  pnlUserParams->setObjectName(QStringLiteral("pnlUserParams"));
  auto* ul = new QVBoxLayout(pnlUserParams);
  ul->setContentsMargins(0, 0, 0, 0);
  ul->addWidget(new QLabel(QStringLiteral("Parâmetros:"), pnlUserParams));
  gParams = new QTableWidget(0, 3, pnlUserParams);
  gParams->setObjectName(QStringLiteral("gParams"));
  gParams->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Tipo"), QStringLiteral("Valor")});
  gParams->horizontalHeader()->setStretchLastSection(true);
  gParams->verticalHeader()->setVisible(false);
  gParams->setSelectionBehavior(QAbstractItemView::SelectRows);
  gParams->setSelectionMode(QAbstractItemView::SingleSelection);
  // The grid must be the parent: the delegate finds the view through parent() when it reopens a
  // refused cell.
  gParams->setItemDelegateForColumn(kColValor, new TExecSQLValorDelegate(gParams));
  gParams->installEventFilter(this);
  ul->addWidget(gParams);
  pnlFormula = new QWidget(Splitter);
  pnlFormula->setObjectName(QStringLiteral("pnlFormula"));
  auto* fl = new QVBoxLayout(pnlFormula);
  fl->setContentsMargins(0, 0, 0, 0);
  fl->addWidget(new QLabel(QStringLiteral("Contexto das fórmulas:"), pnlFormula));
  gFrm = new TQXSDBGrid(pnlFormula);
  gFrm->setObjectName(QStringLiteral("gFrm"));
  fl->addWidget(gFrm);
  lay->addWidget(pnlParams, 1);

  pnlResult = new QWidget(this);
  pnlResult->setObjectName(QStringLiteral("pnlResult"));
  auto* rl = new QVBoxLayout(pnlResult);
  rl->setContentsMargins(0, 0, 0, 0);
  rl->addWidget(new QLabel(QStringLiteral("Resultado:"), pnlResult));
  gResult = new TQXSDBGrid(pnlResult);
  gResult->setObjectName(QStringLiteral("gResult"));
  rl->addWidget(gResult);
  lay->addWidget(pnlResult, 2);

  auto* bl = new QHBoxLayout;
  // Creates a button, stores it in the member passed by reference and appends it to the row, so
  // the order of the calls is the order on screen.
  auto botao = [&](QPushButton*& B, const char* Nome, const char* Texto) {
    B = new QPushButton(QString::fromUtf8(Texto), this);
    B->setObjectName(QString::fromLatin1(Nome));
    bl->addWidget(B);
  };
  botao(btnExecutar, "btnExecutar", "&Executar");
  botao(btnMalaDireta, "btnMalaDireta", "&Mala Direta");
  botao(btnImprimir, "btnImprimir", "&Imprimir");
  botao(btnExportar, "btnExportar", "Exportar &Planilha");
  bl->addStretch();
  botao(btnOK, "btnOK", "&Fechar");
  lay->addLayout(bl);

  Query = new TQXSQuery(this);
  Query->SetName(QStringLiteral("Query"));
  qFrm = new TQXSQuery(this);
  qFrm->SetName(QStringLiteral("qFrm"));
  dsQuery = new TQXSDataSource(this);
  dsQuery->SetDataSet(Query);
  dsFrm = new TQXSDataSource(this);
  dsFrm->SetDataSet(qFrm);
  gResult->SetDataSource(dsQuery);
  gFrm->SetDataSource(dsFrm);
  Report = new QXSQuickList(this);
  // Printing reads the same query as the result grid, so it covers the rows of the last run.
  Report->DataSet = Query;

  connect(btnExecutar, &QPushButton::clicked, this, Guarded([this] { btnExecutarClick(); }));
  connect(btnMalaDireta, &QPushButton::clicked, this, Guarded([this] { btnMalaDiretaClick(); }));
  connect(btnImprimir, &QPushButton::clicked, this, Guarded([this] { btnImprimirClick(); }));
  connect(btnExportar, &QPushButton::clicked, this, Guarded([this] { btnExportarClick(); }));
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (IsModal())
      SetModalResult(mrOk);
    else
      Close();
  });
  // The query is still closed, so the buttons that need a result start disabled.
  AtualizaBotoes();
}

TfdExecSQL::~TfdExecSQL() = default;

void TfdExecSQL::SetSQL(const QString& Text)
{
  mSentenca->setPlainText(Text);
  Query->Close();
  // the program's database
  if (Query->DatabaseName.isEmpty()) {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    // Both queries use the same database, so the formula context is read from where the sentence
    // runs. A name that is already set is kept.
    Query->DatabaseName = qFrm->DatabaseName = db->DatabaseName;
  }
  Query->SetSQLText(Text);
}

QString TfdExecSQL::SQLText() const { return mSentenca->toPlainText(); }

void TfdExecSQL::SetTitle(const QString& Title) { lNomeSentenca->setText(Title); }

QStringList TfdExecSQL::NomesParametros() const
{
  QStringList nomes;
  for (int i = 0; i < Query->Params()->Count(); ++i)
    nomes << Query->Params()->Items(i)->Name;
  return nomes;
}

int TfdExecSQL::LinhaDoParametro(const QString& Nome) const
{
  // Names are compared in any case. Since PreencheParametros skips a name that already has a row,
  // there is at most one match.
  for (int r = 0; r < gParams->rowCount(); ++r)
    if (gParams->item(r, kColNome)->text().compare(Nome, Qt::CaseInsensitive) == 0)
      return r;
  return -1;
}

QList<TParametroSQL> TfdExecSQL::Parametros() const
{
  QList<TParametroSQL> linhas;
  // The kind comes from the stored number, which includes a choice the user made in the combo.
  for (int r = 0; r < gParams->rowCount(); ++r)
    linhas << TParametroSQL{gParams->item(r, kColNome)->text(), gParams->item(r, kColValor)->text(),
                            gParams->item(r, kColTipo)->data(Qt::UserRole).toInt()};
  return linhas;
}

bool TfdExecSQL::SetValorParametro(const QString& Nome, const QString& Valor)
{
  const int r = LinhaDoParametro(Nome);
  // Rows exist only once PreencheParametros has run, so a call before the window is shown finds
  // none and returns false.
  if (r < 0)
    return false;
  gParams->item(r, kColValor)->setText(Valor);
  return true;
}

bool TfdExecSQL::PreencheParametros()
{
  TParams* ps = Query->Params();
  FTemFormulas = false;
  bool temComuns = false;
  // The conditional picks which of the two flags is set to true: one for formula parameters, the
  // other for ordinary ones.
  for (int i = 0; i < ps->Count(); ++i)
    (ExecSQLEhFormula(ps->Items(i)->Name) ? FTemFormulas : temComuns) = true;
  // Formula parameters have rows in this grid as well, so it is shown for either sort.
  pnlUserParams->setVisible(temComuns || FTemFormulas);
  pnlFormula->setVisible(FTemFormulas);
  if (FTemFormulas) {
    try {
      qFrm->Close();
      // The context query supplies the keys that the formulas are calculated with. Without an
      // engine the text is empty and the context grid is hidden.
      const QString contexto = FormulaCorrente ? FormulaCorrente->BuildContextSQL() : QString();
      // an engine without a context query runs its formulas without context
      if (!contexto.trimmed().isEmpty()) {
        qFrm->SetSQLText(contexto);
        qFrm->Open();
      } else {
        pnlFormula->setVisible(false);
      }
    } catch (const Exception&) {
      throw Exception(QStringLiteral("Não foi possível criar a Query de teste para execução de fórmulas!"));
    }
  }
  // Must come before the rows are built, because they take their kind from the DataType of each
  // parameter.
  SetQueryParamTypes(Query);
  gParams->setRowCount(0);
  bool completo = true;
  for (int i = 0; i < ps->Count(); ++i) {
    TParam* p = ps->Items(i);
    // A name used several times in the statement gets a single row; AtribuiParametros later gives
    // its value to each occurrence.
    if (LinhaDoParametro(p->Name) >= 0)
      continue;
    int tipo = TipoParametroDoCampo(p->DataType);
    QString valor;
    const bool formula = ExecSQLEhFormula(p->Name);
    if (!formula && SourceDataSet && SourceDataSet->Active()) {
      // The last two characters are cut only when the name carries a type suffix, so that the rest
      // can match a field name of the source data set.
      const QString nome = HasParamTypeSuffix(p->Name) ? p->Name.left(p->Name.size() - 2) : p->Name;
      if (TField* f = SourceDataSet->FindField(nome)) {
        // The parameter's own type goes first; the field's type only fills a gap.
        if (tipo == tkNaoEspecificado)
          tipo = TipoParametroDoCampo(f->DataType);
        // a null field leaves the value to the user
        if (!f->IsNull())
          valor = f->AsString();
      }
    }
    const int r = gParams->rowCount();
    gParams->insertRow(r);
    auto* nome = new QTableWidgetItem(p->Name);
    nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
    auto* tipoItem = new QTableWidgetItem(DescricaoTipoParametro(tipo));
    tipoItem->setData(Qt::UserRole, tipo);
    tipoItem->setFlags(tipoItem->flags() & ~Qt::ItemIsEditable);
    auto* valorItem = new QTableWidgetItem(valor);
    if (formula) {
      for (QTableWidgetItem* it : {nome, tipoItem, valorItem})
        it->setForeground(Qt::gray);
      // The value of a typed formula parameter is locked, since AvaliaFormulas overwrites it at
      // each run.
      if (tipo != tkNaoEspecificado)
        valorItem->setFlags(valorItem->flags() & ~Qt::ItemIsEditable);
    }
    gParams->setItem(r, kColNome, nome);
    gParams->setItem(r, kColTipo, tipoItem);
    gParams->setItem(r, kColValor, valorItem);
    if (tipo == tkNaoEspecificado) {
      // the user chooses a type only for parameters that have none
      auto* combo = new QComboBox(gParams);
      for (int k = tkNaoEspecificado; k <= tkReal; ++k)
        combo->addItem(DescricaoTipoParametro(k));
      // Connected after the items are added, so filling the combo does not fire it. The index is
      // the kind itself, as the items were added in kind order, starting from the kind the row
      // already has.
      connect(combo, &QComboBox::currentIndexChanged, this, [tipoItem](int Index) {
        tipoItem->setData(Qt::UserRole, Index);
        tipoItem->setText(DescricaoTipoParametro(Index));
      });
      gParams->setCellWidget(r, kColTipo, combo);
    }
    // Decides whether the window may run by itself. An untyped parameter or an ordinary one
    // without a value needs the user, whereas a formula's value is calculated later.
    if (p->DataType == ftUnknown || (valor.isEmpty() && !formula))
      completo = false;
  }
  if (gParams->rowCount() > 0)
    gParams->setCurrentCell(0, kColValor);
  return completo;
}

void TfdExecSQL::FormShow()
{
  TfQXSChild::FormShow();
  if (ResolveOnly) {
    btnExecutar->setVisible(false);
    const int h = pnlResult->height();
    pnlResult->setVisible(false);
    // The window shrinks by the height of the hidden result, but not below 200: a height of 520
    // less 300 leaves 220, while 520 less 400 would leave 120 and is raised to 200.
    resize(width(), qMax(200, height() - h));
    // In this mode the button confirms the values: its mrOk is what makes ResolveConsSQLParams go
    // on.
    btnOK->setText(QStringLiteral("Executar"));
  }
  // With nothing to ask, the query runs as soon as the window appears.
  if (Query->Params()->Count() == 0) {
    pnlParams->setVisible(false);
    if (!ResolveOnly)
      btnExecutar->click();
    return;
  }
  // PreencheParametros stands first in the condition because it has to build the grid in
  // ResolveOnly mode too; the other way round it would be skipped there.
  if (PreencheParametros() && !ResolveOnly)
    btnExecutar->click();
}

void TfdExecSQL::FormClose(TCloseAction& Action)
{
  qFrm->Close();
  Query->Close();
  TfQXSChild::FormClose(Action);
}

bool TfdExecSQL::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == gParams && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      // Enter on the grid acts as the last button: it confirms the values in ResolveOnly mode and
      // closes the window otherwise.
      btnOK->click();
      return true;
    }
    // The rows mirror the parameters of the statement, so the keys for inserting or deleting a row
    // are answered with a message.
    if (k->key() == Qt::Key_Insert || (k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier)) {
      ShowMessage(QStringLiteral("Operação inválida!"));
      return true;
    }
  }
  return TfQXSChild::eventFilter(Watched, Event);
}

void TfdExecSQL::AvaliaFormulas()
{
  for (int r = 0; r < gParams->rowCount(); ++r) {
    const QString nome = gParams->item(r, kColNome)->text();
    if (!ExecSQLEhFormula(nome))
      continue;
    if (!FormulaCorrente)
      throw Exception(QStringLiteral("Não foi possível criar a Query de teste para execução de fórmulas!"));
    TQXFormula* motor = FormulaCorrente;
    motor->ClearCaches();
    TContextoFormula contexto;
    // Without an open context query the formula runs with an empty context.
    if (qFrm->Active())
      motor->GetContextKeys(0, qFrm, contexto);
    // The engine is shared with code outside this window, so its setting is remembered and put
    // back both after success and after an exception.
    const bool levanta = motor->RaiseOnTextResult;
    motor->RaiseOnTextResult = false;
    TValorFormula v;
    try {
      // Cuts off the four characters of the prefix: FRM_SALDO runs the formula SALDO.
      motor->FormulaCode = nome.mid(4);
      motor->ExecuteFormula(v, contexto);
    } catch (...) {
      motor->RaiseOnTextResult = levanta;
      throw;
    }
    motor->RaiseOnTextResult = levanta;
    QString texto;
    // A whole number is written without decimals, 12 rather than "12,0", so it also passes as an
    // integer. A result of none of these three kinds leaves the cell empty.
    if (v.Tipo == tvfNumero)
      texto = std::trunc(v.Numero) != v.Numero ? ExecSQLNumero(v.Numero) : QString::number(qlonglong(v.Numero));
    else if (v.Tipo == tvfData)
      texto = DataPackedToDate(v.Data).toString(QStringLiteral("dd/MM/yyyy"));
    else if (v.Tipo == tvfTexto)
      texto = TextoDoValor(v);
    // The result goes through the grid, where AtribuiParametros picks it up; this is why the
    // formulas are calculated first.
    gParams->item(r, kColValor)->setText(texto);
  }
}

void TfdExecSQL::AtribuiParametros()
{
  TParams* ps = Query->Params();
  // Walks the parameters, not the rows, so each occurrence of a repeated name receives the value
  // of its single row.
  for (int i = 0; i < ps->Count(); ++i) {
    TParam* p = ps->Items(i);
    const int r = LinhaDoParametro(p->Name);
    if (r < 0)
      continue;
    const QVariant v = ExecSQLConverte(gParams->item(r, kColValor)->text(), TipoParametroDoCampo(p->DataType), p->Name);
    // The setters below may change the type along with the value, so the known type is kept here
    // and restored at the end.
    const TFieldType tipo = p->DataType;
    if (v.isNull())
      p->Clear();
    else if (v.typeId() == QMetaType::QDateTime)
      p->SetAsDateTime(v.toDateTime());
    else if (v.typeId() == QMetaType::LongLong)
      p->SetAsLargeInt(v.toLongLong());
    else if (v.typeId() == QMetaType::Double)
      p->SetAsFloat(v.toDouble());
    else
      p->SetAsString(v.toString());
    p->DataType = tipo == ftUnknown ? p->DataType : tipo;
  }
}

void TfdExecSQL::btnExecutarClick()
{
  // the value being typed is checked and kept first
  for (QLineEdit* editor : gParams->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (editor->isVisible()) {
      // commitData and closeEditor are protected slots of the view, so they are called by name.
      // The commit goes through the delegate's setModelData and thus through its check.
      QMetaObject::invokeMethod(gParams, "commitData", Q_ARG(QWidget*, editor));
      QMetaObject::invokeMethod(gParams, "closeEditor", Q_ARG(QWidget*, editor),
                                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
  if (auto* d = dynamic_cast<TExecSQLValorDelegate*>(gParams->itemDelegateForColumn(kColValor)); d && d->Recusado())
    Abort();
  // The old result goes before anything can fail, so after an error the buttons do not offer rows
  // that belong to earlier values.
  Query->Close();
  AtualizaBotoes();
  // only one query is run from here
  if (!IsSelectOnly(Query->SQLText()))
    throw Exception(QStringLiteral("A sentença SQL deve ser um SELECT!"));
  // Must come before AtribuiParametros, which reads the calculated texts from the grid.
  AvaliaFormulas();
  AtribuiParametros();
  try {
    Query->Open();
  } catch (const EAbort&) {
    // An abort is passed on as it is, so a deliberate cancel does not turn into the error message
    // below.
    throw;
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("A consulta não pôde ser executada!\r\r%1\r\rVerifique os tipos dos parâmetros "
                                   "especificados e o conteúdo da consulta!")
                        .arg(e.Message()));
  }
  AtualizaBotoes();
  // The command is run only after the query has opened, and only when a caller gave an object and
  // the plugin has registered it.
  if (PluginObject && QXSPlugin() && QXSPlugin()->Commands() &&
      QXSPlugin()->Commands()->IsRegistered(QStringLiteral("ccOnExecSQL")))
    QXSPlugin()->Commands()->Execute(QStringLiteral("ccOnExecSQL"), false, PluginObject);
}

void TfdExecSQL::AtualizaBotoes()
{
  // An open query without rows counts as no data, so there is nothing to merge, print or export.
  const bool dados = Query->Active() && !Query->IsEmpty();
  btnMalaDireta->setEnabled(dados);
  btnImprimir->setEnabled(dados);
  btnExportar->setEnabled(dados);
}

void TfdExecSQL::btnMalaDiretaClick()
{
  const QString arquivo = MergeDocumentDialog(this);
  if (arquivo.isEmpty())
    return;
  TDialogRequest pedido;
  pedido.Kind = TDialogKind::MessageDlg;
  pedido.Caption = QStringLiteral("Mala Direta");
  pedido.Text = QStringLiteral("Escolha o destino da Mala Direta");
  pedido.Type = mtConfirmation;
  pedido.Buttons = mbCancel;
  // The two extra buttons borrow standard results: mrYes stands for printing and mrNo for viewing.
  // Any other result, such as Cancel, ends the merge below.
  pedido.ExtraButtons = {TDialogButton{QStringLiteral("Imprimir"), mrYes, {}},
                         TDialogButton{QStringLiteral("Visualizar"), mrNo, {}}};
  const int r = DialogService()->Execute(pedido).ModalResult;
  if (r != mrYes && r != mrNo)
    return;
  QStatusBar* status = QXSApplication()->StatusBar;
  if (status)
    status->showMessage(QStringLiteral("Enviando dados para o Microsoft Word ..."));
  try {
    TQXSWordMerge merge;
    merge.Execute(Query, arquivo, r == mrNo);
  } catch (...) {
    // The status bar must not keep the progress text after a failure, so it is cleared here as
    // well as after success.
    if (status)
      status->clearMessage();
    throw;
  }
  if (status)
    status->clearMessage();
  MessageDlg(QStringLiteral("Envio de dados ao Microsoft Word concluído com sucesso."), mtInformation, mbOK);
}

void TfdExecSQL::btnImprimirClick()
{
  QStringList campos;
  const QFontMetrics fm(gResult->font());
  // At least 1, because the value divides the column width below.
  const int media = qMax(1, fm.averageCharWidth());
  for (int i = 0; i < gResult->ColumnCount(); ++i) {
    TColumn* c = gResult->Columns(i);
    TField* f = c->Field();
    if (!c->Visible() || !f || !IsReportableField(f))
      continue;
    // A column without a width of its own is taken as wide as the grid shows it.
    const int largura = c->Width > 0 ? c->Width : gResult->columnWidth(i);
    // Takes 3 pixels off and rounds to whole average characters: 97 pixels at 7 per character give
    // (97 + 3 - 3) / 7 = 13, and 100 pixels give 14. The entry then reads "FIELD;14".
    campos << QStringLiteral("%1;%2").arg(f->FieldName).arg((largura + media / 2 - 3) / media);
  }
  Report->FieldsToPrint = campos;
  Report->NumberFormat = QStringLiteral("#,##0.00");
  Report->Imprime();
}

void TfdExecSQL::btnExportarClick() { ExportaGridExcel(gResult, lNomeSentenca->text(), windowTitle()); }

// ---------------------------------------------------------------------------

TfdExecSQL* ExecuteConsSQL(const QString& SQL, TDataSet* Source, QObject* PluginObject, bool Modal,
                           const QString& Title)
{
  if (SQL.trimmed().isEmpty())
    throw Exception(QStringLiteral("Nenhum SQL foi especificado!"));
  auto* form = CreateForm<TfdExecSQL>(Application->MainForm());
  // These properties and the statement are set before the window is shown, because FormShow reads
  // them to fill the grid and may run the query at once.
  form->SourceDataSet = Source;
  form->PluginObject = PluginObject;
  form->SetTitle(Title);
  form->SetSQL(SQL);
  if (Modal) {
    form->ShowModal();
    // The window is deleted when control is back in the event loop. A modal call therefore returns
    // null, and only a non-modal one gives the caller a window to work with.
    form->deleteLater();
    return nullptr;
  }
  form->ShowChild();
  return form;
}

QString ResolveConsSQLParams(const QString& SQL, const QString& Title, QObject* PluginObject)
{
  if (SQL.trimmed().isEmpty())
    throw Exception(QStringLiteral("Nenhum SQL foi especificado!"));
  std::unique_ptr<TfdExecSQL> form(CreateForm<TfdExecSQL>(Application->MainForm()));
  // Has to be set before ShowModal, as FormShow decides by it whether to run the query.
  form->ResolveOnly = true;
  form->PluginObject = PluginObject;
  form->SetTitle(Title);
  form->SetSQL(SQL);
  // closed without "Executar": nothing is resolved
  if (form->ShowModal() != mrOk)
    return SQL;
  // The window is still alive here, so the names and the typed rows can be read from it after it
  // has closed.
  return SubstituiParametrosSQL(SQL, form->NomesParametros(), form->Parametros());
}
