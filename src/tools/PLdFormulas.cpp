/*
 * Edits one formula record on two pages that share the same text field, checks its syntax before
 * each post and can run it against a chosen context. FormCreate hooks the dataset's BeforePost and
 * AfterPost, keeping the former handlers so they still run and can be put back in FormDestroy. A
 * save goes through compilation, then a question if an existing record changed, then the former
 * handler; afterwards a test run may be queued. Test runs share the current engine, its flags and
 * the global trace hook, so these are restored after each run. The function and command lists
 * insert text at the caret of the visible memo.
 */
#include "PLdFormulas.h"
#include "PLvFormulas.h"
#include "DFormulFind.h"
#include "PLdExecSQL.h"
#include "dtqxformula.h"
#include "PLdFindReferences.h"
#include "PLdParamFuncFormula.h"
#include "PLdTesteFormula.h"
#include "PLvConsSQL.h"
#include "QXFormula.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSFormatSettings.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "QXSViewServices.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QFontDatabase>
#include <QtGui/QTextBlock>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <cmath>

namespace {

// Fixed number of decimals. QString::number writes a point whatever the locale, so the point is
// swapped for the configured separator.
QString FormulaNumero(double Valor, int Casas)
{
  return QString::number(Valor, 'f', Casas).replace(u'.', FormatSettings().DecimalSeparator);
}

// Up to 15 significant digits without trailing zeros, which hides binary noise: 0.1 + 0.2 gives
// 0.3. Very large or very small values come out in exponent form.
QString FormulaNumeroLivre(double Valor)
{
  return QString::number(Valor, 'g', 15).replace(u'.', FormatSettings().DecimalSeparator);
}

QString FormulaData(TDataPacked D) { return DataPackedToDate(D).toString(QStringLiteral("dd/MM/yyyy")); }

// The caret after an insertion: call mode, before an empty last argument; name mode,
// after the first blank or line break. -1: the end of the text.
int FormulaPosicaoCursor(const QString& Texto, bool ModoChamada)
{
  // "ABS( )" gives 5 and "F(1, )" also gives 5: the offset of the closing parenthesis, so typing
  // fills the empty argument. With "F(1)" no separator is followed by blanks and a parenthesis,
  // and the result is -1.
  if (ModoChamada) {
    for (int i = 0; i < Texto.size(); ++i) {
      if (Texto[i] != u'(' && Texto[i] != u',')
        continue;
      // Blanks after the separator still count as an empty argument.
      int k = i + 1;
      while (k < Texto.size() && Texto[k] == u' ')
        ++k;
      if (k < Texto.size() && Texto[k] == u')')
        return k;
    }
    return -1;
  }
  // "SE X" gives 3, just behind the blank. Whichever comes first, blank or line break, decides.
  for (int i = 0; i < Texto.size(); ++i) {
    if (Texto[i] == u' ')
      return i + 1;
    // Steps over a break of two characters; qMin keeps the offset within the text when the break
    // ends it.
    if (Texto[i] == u'\r' || Texto[i] == u'\n')
      return qMin<int>(Texto.size(), i + 2);
  }
  return -1;
}

// Items of the function and command lists sort by their texts without regard to case.
class TItemListaFormula : public QTreeWidgetItem {
public:
  // Passing the list to the base constructor also adds the item to it, so callers need no separate
  // insertion.
  TItemListaFormula(QTreeWidget* Lista, const QStringList& Textos) : QTreeWidgetItem(Lista, Textos) {}
  bool operator<(const QTreeWidgetItem& Outro) const override
  {
    // Compares by the column the user sorted on; an item outside a tree falls back to the first
    // column.
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return text(c).compare(Outro.text(c), Qt::CaseInsensitive) < 0;
  }
};
}  // namespace

// Never fewer than four decimals: with rounding on, Decimals = 2 still gives "0.0000", while 6
// gives "0.000000". Without an engine or without rounding the result is the four-place format too.
QString FormatoResultadoFormula(const TQXFormula* Engine)
{
  if (!Engine || Engine->RoundingMode == 0 || Engine->Decimals < 4)
    return QStringLiteral("0.0000");
  return QStringLiteral("0.") + QString(Engine->Decimals, u'0');
}

// Text of a result for the label and for the trace lines. Without an engine, numbers get four
// decimals; an engine with RoundingMode 0 gets the free format instead. Types outside the three
// cases give an empty string.
QString TextoResultadoFormula(const TValorFormula& Valor, const TQXFormula* Engine)
{
  switch (Valor.Tipo) {
  case tvfNumero:
    if (Engine && Engine->RoundingMode == 0)
      return FormulaNumeroLivre(Valor.Numero);
    // The format's length less the two characters of "0." is the number of decimals: "0.000000"
    // has 8, so 6 places.
    return FormulaNumero(Valor.Numero, FormatoResultadoFormula(Engine).size() - 2);
  case tvfData: return FormulaData(Valor.Data);
  case tvfTexto: return TextoDoValor(Valor);
  default: return QString();
  }
}

// ---------------------------------------------------------------------------
// TfdFormulas

std::function<void(const QString&)> TfdFormulas::AbreArquivo = [](const QString& FileName) {
  // fromLocalFile builds a proper file URL, so a drive letter is not taken for a URL scheme. Held
  // in a replaceable function, used by both the test run and the open button.
  QDesktopServices::openUrl(QUrl::fromLocalFile(FileName));
};

// Builds both pages in code and connects their controls to dsChild, which gets its dataset only
// later in FormCreate. Nothing here may therefore read the record.
TfdFormulas::TfdFormulas(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdFormulas"));
  SetCaption(QStringLiteral("Fórmula"));
  SetFormID(QStringLiteral("101061"));
  Tag = 100012;
  HelpContext = 30052;
  Position = poMainFormCenter;
  resize(760, 600);

  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* lay = new QVBoxLayout(tsIdentificacao);
  auto* form = new QFormLayout;
  lay->addLayout(form);
  // Takes the member pointer by reference, so one call both creates the edit and stores it in its
  // field. Labels are decoded as UTF-8 because they carry accents; object and field names are
  // plain ASCII.
  auto edit = [&](TQXSDBEdit*& E, const char* Nome, const char* Campo, const char* Rotulo) {
    E = new TQXSDBEdit(tsIdentificacao);
    E->setObjectName(QString::fromLatin1(Nome));
    E->SetDataSource(dsChild);
    E->SetDataField(QString::fromLatin1(Campo));
    form->addRow(QString::fromUtf8(Rotulo), E);
  };
  edit(eTITULO, "eTITULO", "TITULO", "Título:");
  edit(eCODIGO, "eCODIGO", "CODIGO", "Código:");
  mTEXTO = new TQXSDBMemo(tsIdentificacao);
  mTEXTO->setObjectName(QStringLiteral("mTEXTO"));
  mTEXTO->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  mTEXTO->SetDataSource(dsChild);
  mTEXTO->SetDataField(QStringLiteral("TEXTO"));
  lay->addWidget(new QLabel(QStringLiteral("Texto:"), tsIdentificacao));
  lay->addWidget(mTEXTO, 1);
  auto* marcas = new QHBoxLayout;
  lay->addLayout(marcas);
  auto caixa = [&](TQXSDBCheckBox*& C, const char* Nome, const char* Campo, const char* Rotulo) {
    C = new TQXSDBCheckBox(tsIdentificacao);
    C->setObjectName(QString::fromLatin1(Nome));
    C->SetCaption(QString::fromUtf8(Rotulo));
    // The field holds "1" or "0", so the box needs both values to translate its state in each
    // direction.
    C->ValueChecked = QStringLiteral("1");
    C->ValueUnchecked = QStringLiteral("0");
    C->SetDataSource(dsChild);
    C->SetDataField(QString::fromLatin1(Campo));
    marcas->addWidget(C);
  };
  caixa(cCRITICAGLOBAL, "cCRITICAGLOBAL", "CRITICAGLOBAL", "Crítica global");
  caixa(cINDSELECAO, "cINDSELECAO", "INDSELECAO", "Fórmula de seleção");
  marcas->addStretch();
  auto* alteracao = new QFormLayout;
  lay->addLayout(alteracao);
  tULTALTUSUARIO = new TQXSDBText(tsIdentificacao);
  tULTALTUSUARIO->SetDataSource(dsChild);
  tULTALTUSUARIO->SetDataField(QStringLiteral("ULTALTUSUARIO"));
  alteracao->addRow(QStringLiteral("Usuário da última alteração:"), tULTALTUSUARIO);
  tULTALTDATA = new TQXSDBText(tsIdentificacao);
  tULTALTDATA->SetDataSource(dsChild);
  tULTALTDATA->SetDataField(QStringLiteral("ULTALTDATA"));
  alteracao->addRow(QStringLiteral("Data da última alteração:"), tULTALTDATA);

  auto* teste = new QGroupBox(QStringLiteral("Teste de Fórmulas"), tsIdentificacao);
  teste->setObjectName(QStringLiteral("gbTeste"));
  lay->addWidget(teste);
  auto* tl = new QGridLayout(teste);
  cTestarAoSalvar = new QCheckBox(QStringLiteral("Testar fórmula automaticamente ao salvar"), teste);
  cTestarAoSalvar->setObjectName(QStringLiteral("cTestarAoSalvar"));
  // Testing after a save is on at the start; AfterPost reads this box at each post.
  cTestarAoSalvar->setChecked(true);
  cAcompanhar = new QCheckBox(QStringLiteral("Acompanhar execução e salvar no arquivo:"), teste);
  cAcompanhar->setObjectName(QStringLiteral("cAcompanhar"));
  eArquivoLog = new QLineEdit(teste);
  eArquivoLog->setObjectName(QStringLiteral("eArquivoLog"));
  btnAbrirArquivo = new QPushButton(QStringLiteral("Abrir Arquivo"), teste);
  btnAbrirArquivo->setObjectName(QStringLiteral("btnAbrirArquivo"));
  btnContexto = new QPushButton(QStringLiteral("Alterar contexto da execução"), teste);
  btnContexto->setObjectName(QStringLiteral("btnContexto"));
  btnTestar = new QPushButton(QStringLiteral("Testar Fórmula"), teste);
  btnTestar->setObjectName(QStringLiteral("btnTestar"));
  lContexto = new QLabel(teste);
  lContexto->setObjectName(QStringLiteral("lContexto"));
  lResultado = new QLabel(QStringLiteral("< Resultado da execução >"), teste);
  lResultado->setObjectName(QStringLiteral("lResultado"));
  // Lets the user select the result with the mouse and copy it.
  lResultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
  tl->addWidget(cTestarAoSalvar, 0, 0, 1, 3);
  tl->addWidget(cAcompanhar, 1, 0);
  tl->addWidget(eArquivoLog, 1, 1);
  tl->addWidget(btnAbrirArquivo, 1, 2);
  tl->addWidget(new QLabel(QStringLiteral("Contexto:"), teste), 2, 0);
  tl->addWidget(lContexto, 2, 1);
  tl->addWidget(btnContexto, 2, 2);
  tl->addWidget(new QLabel(QStringLiteral("Resultado:"), teste), 3, 0);
  tl->addWidget(lResultado, 3, 1);
  tl->addWidget(btnTestar, 3, 2);

  tsEditor = new QWidget;
  tsEditor->setObjectName(QStringLiteral("tsEditor"));
  PageCtrl->addTab(tsEditor, QStringLiteral("Editor de fórmulas"));
  auto* el = new QVBoxLayout(tsEditor);
  mEditor = new TQXSDBMemo(tsEditor);
  mEditor->setObjectName(QStringLiteral("mEditor"));
  mEditor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Same source and field as mTEXTO: both pages edit one text, and MemoAtivo tells which of the
  // two the user is working in.
  mEditor->SetDataSource(dsChild);
  mEditor->SetDataField(QStringLiteral("TEXTO"));
  el->addWidget(mEditor, 2);
  lPosicao = new QLabel(tsEditor);
  lPosicao->setObjectName(QStringLiteral("lPosicao"));
  el->addWidget(lPosicao);
  auto* listas = pcListas = new QTabWidget(tsEditor);
  listas->setObjectName(QStringLiteral("pcListas"));
  el->addWidget(listas, 2);
  lvFuncoes = new QTreeWidget(listas);
  lvFuncoes->setObjectName(QStringLiteral("lvFuncoes"));
  lvFuncoes->setHeaderLabels(
      {QStringLiteral("Nome"), QStringLiteral("Descrição"), QStringLiteral("Sintaxe"), QStringLiteral("Tipo Retorno")});
  lvComandos = new QTreeWidget(listas);
  lvComandos->setObjectName(QStringLiteral("lvComandos"));
  lvComandos->setHeaderLabels({QStringLiteral("Comando"), QStringLiteral("Descrição"), QStringLiteral("Tipo")});
  for (QTreeWidget* l : {lvFuncoes, lvComandos}) {
    l->setRootIsDecorated(false);
    l->setSortingEnabled(true);
    // Column -1 means no sort column: the rows keep the order in which PreencheListas adds them
    // until the user clicks a header.
    l->sortByColumn(-1, Qt::AscendingOrder);
    for (int c = 0; c < l->columnCount(); ++c)
      l->setColumnWidth(c, l == lvFuncoes ? 160 : 180);
    // The list pointer is captured by value, since the loop variable refers to the other list on
    // the next pass.
    connect(l, &QTreeWidget::itemDoubleClicked, this, Guarded([this, l] { InsereItem(l); }));
    l->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* procurar =
        new QAction(l == lvFuncoes ? QStringLiteral("Procurar Função...") : QStringLiteral("Procurar Comando..."), l);
    connect(procurar, &QAction::triggered, this, Guarded([this] { btnProcurarClick(); }));
    auto* inserir = new QAction(QStringLiteral("Inserir na Fórmula"), l);
    connect(inserir, &QAction::triggered, this, Guarded([this, l] { InsereItem(l); }));
    // "Visualizar": the names alone, or every column (the start)
    auto* lista = new QAction(QStringLiteral("Visualizar: Lista"), l);
    auto* detalhes = new QAction(QStringLiteral("Visualizar: Detalhes"), l);
    lista->setCheckable(true);
    detalhes->setCheckable(true);
    detalhes->setChecked(true);
    // An action group is exclusive by default, so checking one view unchecks the other.
    auto* grupo = new QActionGroup(l);
    grupo->addAction(lista);
    grupo->addAction(detalhes);
    // Column 0 stays visible in both views, as it holds the name; the header is hidden together
    // with the other columns.
    connect(grupo, &QActionGroup::triggered, this, [l, lista](QAction* A) {
      for (int c = 1; c < l->columnCount(); ++c)
        l->setColumnHidden(c, A == lista);
      l->setHeaderHidden(A == lista);
    });
    l->addActions({procurar, inserir, lista, detalhes});
  }
  listas->addTab(lvFuncoes, QStringLiteral("Funções"));
  listas->addTab(lvComandos, QStringLiteral("Comandos"));
  btnInserir = new QPushButton(QStringLiteral("Inserir na Fórmula"), tsEditor);
  btnInserir->setObjectName(QStringLiteral("btnInserir"));
  btnProcurar = new QPushButton(QStringLiteral("&Procurar..."), tsEditor);
  btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
  auto* bl = new QHBoxLayout;
  bl->addStretch();
  bl->addWidget(btnProcurar);
  bl->addWidget(btnInserir);
  el->addLayout(bl);
  connect(btnProcurar, &QPushButton::clicked, this, Guarded([this] { btnProcurarClick(); }));
  // Owned by this form and reused for each search; the tool flag makes it a small window that
  // belongs to the form.
  FormulaFind = new TFormulaFind(this);
  FormulaFind->setWindowFlag(Qt::Tool);
  connect(btnInserir, &QPushButton::clicked, this,
          Guarded([this, listas] { InsereItem(listas->currentWidget() == lvFuncoes ? lvFuncoes : lvComandos); }));

  // One query shared by the context dialog, which receives it in btnContextoClick, and the test
  // run, which reads its keys.
  qContexto = new TQXSQuery(this);
  qContexto->SetName(QStringLiteral("qContexto"));

  connect(btnTestar, &QPushButton::clicked, this, Guarded([this] { btnTestarClick(); }));
  connect(btnContexto, &QPushButton::clicked, this, Guarded([this] { btnContextoClick(); }));
  connect(btnAbrirArquivo, &QPushButton::clicked, this, Guarded([this] { btnAbrirArquivoClick(); }));
  connect(mEditor, &QPlainTextEdit::cursorPositionChanged, this, [this] { AtualizaPosicao(); });
  // Checks the disk on each edit of the name, so the open button is enabled only for a file that
  // exists at that moment.
  connect(eArquivoLog, &QLineEdit::textChanged, this,
          [this](const QString& F) { btnAbrirArquivo->setEnabled(QFile::exists(F)); });
  eArquivoLog->setText(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("LogTestFrm.txt")));
  btnAbrirArquivo->setEnabled(QFile::exists(eArquivoLog->text()));
  // Comes after both lists exist, because it adds items straight to them.
  PreencheListas();
}

TfdFormulas::~TfdFormulas() = default;

// Fills both lists from the function and command tables. Each list has its own handler, so a
// failure in one is reported and the other is still filled.
void TfdFormulas::PreencheListas()
{
  try {
    const TFuncoesFormula& f = FuncoesFormula();
    for (int i = 0; i < f.Count(); ++i) {
      auto* it = new TItemListaFormula(lvFuncoes, {f.Nome(i), f.Descricao(i), f.Sintaxe(i), f.TipoResultado(i)});
      // Keeps the table index with the item, since sorting changes the row numbers. InsereItem
      // reads it back.
      it->setData(0, Qt::UserRole, i);
    }
  } catch (const Exception& e) {
    ShowMessage(QStringLiteral("Erro ao preencher Lista de Funções!\r%1").arg(e.Message()));
  }
  try {
    const TComandosFormula& c = ComandosFormula();
    for (int i = 0; i < c.Count(); ++i) {
      QString modelo = c.Modelo(i);
      // Line breaks would spoil a one-line column. InsereItem fetches the template again from the
      // table, so the inserted text keeps them.
      modelo.remove(u'\r').remove(u'\n');
      auto* it = new TItemListaFormula(lvComandos, {c.Nome(i), modelo, c.Categoria(i)});
      // Commands are stored from 1, functions from 0: the first command holds 1, and InsereItem
      // subtracts 1 before looking it up.
      it->setData(0, Qt::UserRole, i + 1);
    }
  } catch (const Exception& e) {
    ShowMessage(QStringLiteral("Erro ao Adicionar Comando\r%1").arg(e.Message()));
  }
}

void TfdFormulas::FormCreate()
{
  TfQXSEdit::FormCreate();
  FDataSet = FormulaDataSet();
  dsChild->SetDataSet(FDataSet);
  SetMainDataSource(dsChild);
  // Saved before being replaced; the new handlers call these former ones, and FormDestroy puts
  // them back.
  FBeforePost = FDataSet->BeforePost;
  FAfterPost = FDataSet->AfterPost;
  FDataSet->BeforePost = [this](TDataSet* D) { BeforePost(D); };
  FDataSet->AfterPost = [this](TDataSet* D) { AfterPost(D); };
  // The copy handler is set only if a copy procedure is registered when the form is created. It is
  // looked up again at each call, so a procedure removed later simply means nothing is copied.
  if (CopiaFormulasProc())
    ChildCtrl->OnCopyRecords = [](QObject*, int De, int Para, bool Todos, bool Sobrescreve) {
      if (const TCopiaFormulasProc& copia = CopiaFormulasProc())
        copia(De, Para, Todos, Sobrescreve);
    };
  // OK on a changed formula asks only the formula's own question
  SetControlOnClick(btnOK, [this] {
    // The state is read before btnOKClick, which may post and so leave dsEdit. An inserted record
    // keeps the general confirmation, because BeforePost asks its question only for edits.
    const bool alterando = FDataSet && FDataSet->State() == dsEdit;
    const bool confirma = UsuarioAtual.ConfirmaBtnOk;
    if (alterando)
      UsuarioAtual.ConfirmaBtnOk = false;
    try {
      // The switch belongs to the current user, not to this form, so it is restored both on
      // success and when the post is aborted or fails; otherwise later confirmations would stay
      // off.
      btnOKClick();
    } catch (...) {
      UsuarioAtual.ConfirmaBtnOk = confirma;
      throw;
    }
    UsuarioAtual.ConfirmaBtnOk = confirma;
  });
}

void TfdFormulas::FormShow()
{
  TfQXSEdit::FormShow();
  const QString app = QXSApplication()->GetCodSistema();
  // Which marks are shown depends on the running system: the global check for P, the selection
  // mark for A, P and V.
  cCRITICAGLOBAL->setVisible(app == QStringLiteral("P"));
  cINDSELECAO->setVisible(app == QStringLiteral("A") || app == QStringLiteral("P") || app == QStringLiteral("V"));
  if (FDataSet && FDataSet->Active())
    SetCaption(FDataSet->FieldByName(QStringLiteral("TITULO"))->AsString());
  DoStateChange();
  AtualizaPosicao();
}

// The installed handlers capture this form, so the dataset must get its former ones back before
// the form goes away, or its next post would call into a destroyed object.
void TfdFormulas::FormDestroy()
{
  if (FDataSet) {
    FDataSet->BeforePost = FBeforePost;
    FDataSet->AfterPost = FAfterPost;
  }
  TfQXSEdit::FormDestroy();
}

// The code can be typed only while inserting; for an existing record it stays fixed. The null
// checks cover state changes before the edit or the dataset is there.
void TfdFormulas::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (eCODIGO && FDataSet)
    eCODIGO->setEnabled(FDataSet->State() == dsInsert);
}

void TfdFormulas::PageCtrlChange()
{
  TfQXSEdit::PageCtrlChange();
  HelpContext = PageCtrl->currentWidget() == tsEditor ? 30055 : 30053;
}

// The memo of the visible page. On any page other than the editor this is mTEXTO.
TQXSDBMemo* TfdFormulas::MemoAtivo() const { return PageCtrl->currentWidget() == tsEditor ? mEditor : mTEXTO; }

// Runs on each caret move in mEditor and carries its position over to mTEXTO, so changing pages
// keeps the place. Moves in mTEXTO are not carried back.
void TfdFormulas::AtualizaPosicao()
{
  const QTextCursor c = mEditor->textCursor();
  // Qt counts columns and blocks from 0, the label from 1.
  lPosicao->setText(QStringLiteral("Col: %1  Lin: %2").arg(c.positionInBlock() + 1).arg(c.blockNumber() + 1));
  QTextCursor outro = mTEXTO->textCursor();
  // characterCount includes the closing paragraph mark, so the last valid position is one less:
  // "AB" counts 3 and allows 0 to 2. The limit also covers a moment when the two memos differ in
  // length.
  outro.setPosition(qMin(c.position(), mTEXTO->document()->characterCount() - 1));
  mTEXTO->setTextCursor(outro);
}

// Selects the stretch reported by the engine in the visible memo, cut to the text. With 10
// characters, position 8 and length 5, it selects 8 to 10. A length of 0 only places the caret.
void TfdFormulas::MarcaErro(const TQXFormula* Motor) const
{
  TQXSDBMemo* memo = MemoAtivo();
  QTextCursor c = memo->textCursor();
  const int fim = memo->document()->characterCount() - 1;
  const int inicio = qBound(0, Motor->ErrorPosition, fim);
  c.setPosition(inicio);
  c.setPosition(qBound(inicio, inicio + Motor->ErrorLength, fim), QTextCursor::KeepAnchor);
  memo->setTextCursor(c);
}

// Compiles the text held by the field, not the memo, and discards the generated code: only the
// error number matters. Without a current engine there is no check and the post goes on.
void TfdFormulas::VerificaTexto()
{
  TQXFormula* motor = FormulaCorrente;
  if (!motor || !FDataSet)
    return;
  TCodigoFormula codigo;
  const int erro = motor->Compile(FDataSet->FieldByName(QStringLiteral("TEXTO"))->AsString(), codigo);
  if (erro == 0)
    return;
  MarcaErro(motor);
  MemoAtivo()->setFocus();
  // Thrown after the error is selected and the memo has focus. As BeforePost calls this first,
  // neither the question nor the former handler is reached.
  throw Exception(QStringLiteral("Erro de sintaxe na fórmula: %1").arg(MensagemErroSintaxe(erro)));
}

// The order matters: syntax first, so the user is not asked to confirm a formula that does not
// compile, then the question, and the former handler last, once both have let the post through.
void TfdFormulas::BeforePost(TDataSet* DataSet)
{
  VerificaTexto();
  if (DataSet->State() == dsEdit) {
    const int r = MessageDlgWithDetails(
        QStringLiteral("A responsabilidade pela alteração de Fórmulas é do usuário.\rAntes de confirmar, verifique se "
                       "esta Fórmula não é utilizada em Relatórios,\rConsultas SQL ou em outras Fórmulas através do "
                       "botão \"Procurar Referências\".\r\rConfirma alteração?"),
        mtConfirmation, mbYes | mbNo, QStringLiteral("&Procurar Referências"),
        [DataSet] {
          // Looks the formula up by its code as kind 0 in the current company and system; the code
          // cannot have been changed in this form while editing.
          ShowReferences(0, ColigadaAtual.CodColigada, PlenorbQX()->CodSistema,
                         DataSet->FieldByName(QStringLiteral("CODIGO"))->AsString());
        },
        0);
    // Any answer other than Yes, including closing the dialog, gives up the post.
    if (r != mrYes)
      Abort();
  }
  if (FBeforePost)
    FBeforePost(DataSet);
}

void TfdFormulas::AfterPost(TDataSet* DataSet)
{
  if (FAfterPost)
    FAfterPost(DataSet);
  // Queued, so the test starts from the event loop after the post has finished. An error in the
  // formula then cannot reach the code that posted, and the call is dropped if the form is
  // destroyed first.
  if (cTestarAoSalvar->isChecked())
    QMetaObject::invokeMethod(this, Guarded([this] { btnTestarClick(); }), Qt::QueuedConnection);
}

// Chooses the records the formula runs against. The dialog is created on first use and kept; it
// fills the shared qContexto.
void TfdFormulas::btnContextoClick()
{
  TQXFormula* motor = FormulaCorrente;
  if (!motor)
    return;
  if (!fdTFormul) {
    fdTFormul = CreateForm<TfdTFormul>(this);
    fdTFormul->SetContexto(qContexto);
  }
  fdTFormul->ShowModal();
  lContexto->setText(motor->ContextText(qContexto));
  // The earlier result belonged to the former context, so it is cleared.
  lResultado->setText(QStringLiteral("< Resultado da execução >"));
}

// Runs the text of the visible memo, saved or not, and shows its result. The trace hook and the
// engine flags are changed for the run and put back before leaving.
void TfdFormulas::btnTestarClick()
{
  TQXFormula* motor = FormulaCorrente;
  if (!motor || !FDataSet)
    return;
  const bool registra = cAcompanhar->isChecked();
  QStringList log;
  const TFormulaTrace ganchoAnterior = FormulaTraceHook;
  const QString formato = FormatoResultadoFormula(motor);
  // The hook refers to the local log, so it must not outlive this call. Each step becomes one
  // line: its name cut or padded to 35 characters, then one tab and text per value.
  if (registra)
    FormulaTraceHook = [&log, motor](const QString& Passo, int Quantos, const TValorFormula* Valores) {
      QString linha = Passo.left(35).leftJustified(35);
      for (int i = 0; i < Quantos; ++i)
        linha += u'\t' + TextoResultadoFormula(Valores[i], motor);
      log << linha;
    };
  else
    FormulaTraceHook = nullptr;
  // an engine without a context query runs its formulas without context
  const bool semContexto = motor->BuildContextSQL().trimmed().isEmpty();
  // Asks for a context only if the engine needs one and no row is loaded; a context chosen earlier
  // is used again.
  if (!semContexto && (!qContexto->Active() || qContexto->IsEmpty()))
    btnContextoClick();
  // Checked again because the dialog may be closed without loading a row. Nothing is run then, and
  // the former hook returns.
  if (!semContexto && (!qContexto->Active() || qContexto->IsEmpty())) {
    FormulaTraceHook = ganchoAnterior;
    return;
  }
  // The engine is shared, so its settings are kept to be put back. During the test a text result
  // must come back as a value for the label instead of raising.
  const bool levanta = motor->RaiseOnTextResult, negativos = motor->AllowNegative;
  motor->RaiseOnTextResult = false;
  motor->AllowNegative = true;
  auto restaura = [&] {
    motor->RaiseOnTextResult = levanta;
    motor->AllowNegative = negativos;
    FormulaTraceHook = ganchoAnterior;
  };
  // Does nothing unless tracing was asked for. Each run replaces the previous log, then opens it.
  auto gravaLog = [&] {
    if (!registra)
      return;
    QFile f(eArquivoLog->text());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
      f.write(log.join(u'\n').toUtf8() + '\n');
    f.close();
    btnAbrirArquivo->setEnabled(QFile::exists(eArquivoLog->text()));
    AbreArquivo(eArquivoLog->text());
  };
  TValorFormula v;
  try {
    TContextoFormula contexto;
    // For an engine that needs no context the query may be closed, and the context stays as
    // constructed.
    if (qContexto->Active())
      motor->GetContextKeys(0, qContexto, contexto);
    motor->FormulaCode = FDataSet->FieldByName(QStringLiteral("CODIGO"))->AsString();
    motor->ExecuteText(MemoAtivo()->toPlainText(), contexto, v);
  } catch (...) {
    restaura();
    // A position and length both at 0 are taken as no known place, and the selection is left
    // alone.
    if (motor->ErrorLength > 0 || motor->ErrorPosition > 0)
      MarcaErro(motor);
    // Written on failure too, so the steps up to the error can be read.
    gravaLog();
    throw;
  }
  const QString texto = TextoResultadoFormula(v, motor);
  restaura();
  gravaLog();
  lResultado->setText(texto);
}

void TfdFormulas::btnAbrirArquivoClick()
{
  if (QFile::exists(eArquivoLog->text()))
    AbreArquivo(eArquivoLog->text());
}

// Searches the list of the visible tab, starting from the selection or the word at the caret in
// mEditor. The window is not modal and is prepared again at each call.
void TfdFormulas::btnProcurarClick()
{
  const bool funcoes = pcListas->currentWidget() == lvFuncoes;
  const QTextCursor c = mEditor->textCursor();
  FormulaFind->Prepara(funcoes ? lvFuncoes : lvComandos, funcoes ? QStringLiteral("Função") : QStringLiteral("Comando"),
                       PalavraNoCursor(mEditor->toPlainText(), c.position(), c.selectedText()));
  FormulaFind->show();
  FormulaFind->raise();
}

void TfdFormulas::InsereItem(QTreeWidget* Lista)
{
  QTreeWidgetItem* it = Lista->currentItem();
  if (!it) {
    ShowMessage(QStringLiteral("Selecione uma Função clicando na primeira coluna e então pressione ENTER."));
    return;
  }
  // For a function this is the table index itself; for a command it is the index plus 1.
  const int i = it->data(0, Qt::UserRole).toInt();
  if (Lista == lvFuncoes) {
    const TDadosFuncao* f = FuncoesFormula().Item(i);
    if (f->NumParametros() > 0) {
      const QString chamada =
          ExecutaParamFuncFormula(i, FDataSet ? FDataSet->FieldByName(QStringLiteral("TITULO"))->AsString() : QString(),
                                  this);
      // An empty answer from the parameter dialog inserts nothing.
      if (!chamada.isEmpty())
        InsereTexto(chamada, true);
    } else {
      // The added blank separates the name from what follows and is where name mode puts the
      // caret.
      InsereTexto(f->Nome() + u' ', false);
    }
  } else {
    InsereTexto(ComandosFormula().Modelo(i - 1), false);
  }
}

// Inserts at the caret, replacing a selection, and places the caret according to the mode. Errors,
// such as a failed change to edit state, are shown here and do not reach the caller.
void TfdFormulas::InsereTexto(const QString& Texto, bool ModoChamada)
{
  try {
    TQXSDBMemo* memo = MemoAtivo();
    // A record only being browsed must enter edit state first; one already in edit or insert is
    // left as it is.
    if (FDataSet && FDataSet->State() == dsBrowse)
      FDataSet->Edit();
    QTextCursor c = memo->textCursor();
    // Read before insertText, which moves the cursor behind the new text.
    const int inicio = c.selectionStart();
    c.insertText(Texto);
    const int pos = FormulaPosicaoCursor(Texto, ModoChamada);
    // Offsets are relative to the insertion: "ABS( )" inserted at 10 with offset 5 puts the caret
    // at 15; -1 puts it at 16, the end.
    c.setPosition(pos < 0 ? inicio + int(Texto.size()) : inicio + pos);
    // textCursor returns a copy, so the new position takes effect only when set back.
    memo->setTextCursor(c);
    memo->document()->setModified(true);
    memo->setFocus();
  } catch (const Exception& e) {
    ShowMessage(QStringLiteral("Erro ao inserir texto na Fórmula.\r%1").arg(e.Message()));
  }
}
