/*
 * Builds a decision cube from an SQL sentence in wizard steps and saves it to a file or to the
 * database. Fields is the shared state: ValidateSQL fills it from the columns of the query, the
 * Step2 lists hold the names placed in each area, and Step3 edits captions, totals, ranking and
 * masks in it. ValidatePage checks the page being left, and on Step4 GenerateCube turns lists and
 * Fields into a TDCube. SaveToDatabase is virtual, so a derived wizard can store the result
 * differently.
 */
#include "PVwGeradorCubos.h"
#include "QXSHelp.h"
#include "DCube.h"
#include "PVdCubeData.h"
#include "PVdmCube.h"
#include "PVuCubeUtils.h"
#include "QXSADO.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSMidas.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "os/OsInfo.h"
#include "ui/Dialogs.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Used by CleanFileName and by the key filter of the name editor. The message in eventFilter
// spells out the same characters, so both must change together.
const char* const SCaracteresArquivo = "/\\:*?\"><|";

// The page layout must stay a QVBoxLayout with the title at index 0, since callers cast it and
// insert by position. A null SubTitulo leaves the label out.
QWidget* PaginaGerador(QWidget* Parent, const char* Nome, const char* Titulo, const char* SubTitulo)
{
  auto* p = new QWidget(Parent);
  p->setObjectName(QLatin1String(Nome));
  auto* l = new QVBoxLayout(p);
  auto* t = new QLabel(QString::fromUtf8(Titulo), p);
  QFont f = t->font();
  f.setBold(true);
  t->setFont(f);
  l->addWidget(t);
  if (SubTitulo) {
    auto* s = new QLabel(QString::fromUtf8(SubTitulo), p);
    s->setWordWrap(true);
    l->addWidget(s);
  }
  return p;
}

// Takes two grid rows, the label in Linha and the list in Linha + 1, so callers stack lists two
// rows apart. Tag 0 is the source list, and 1 to 4 are the area numbers used by FieldArea and
// MoveSelected.
QListWidget* ListaArea(QWidget* Parent, QGridLayout* G, const char* Nome, const char* Rotulo, int Tag, int Linha,
                       int Coluna)
{
  auto* l = new QListWidget(Parent);
  l->setObjectName(QLatin1String(Nome));
  l->setProperty("Tag", Tag);
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l->setDragEnabled(true);
  l->setAcceptDrops(true);
  l->setDragDropMode(QAbstractItemView::DragDrop);
  l->setDefaultDropAction(Qt::MoveAction);
  G->addWidget(new QLabel(QString::fromUtf8(Rotulo), Parent), Linha, Coluna);
  G->addWidget(l, Linha + 1, Coluna);
  return l;
}

// Copies the texts in display order, which becomes the order of the fields in the cube.
QStringList Itens(QListWidget* L)
{
  QStringList r;
  for (int i = 0; i < L->count(); ++i)
    r << L->item(i)->text();
  return r;
}

// Drops the characters instead of replacing them, so "a:b.cub" becomes "ab.cub". It is meant for a
// bare name: on a full path it would also remove the separators.
QString CleanFileName(const QString& Name)
{
  QString r;
  for (QChar c : Name)
    if (!QString::fromLatin1(SCaracteresArquivo).contains(c))
      r += c;
  return r;
}

}  // namespace

// Turns pairs such as "Textos|*.txt" into Qt's "Textos (*.txt)" and joins them with ";;". A name
// that already has a parenthesis is used as it is, and an unpaired last part is ignored. A
// cancelled dialog returns an empty string, which both callers test.
std::function<QString(QWidget*, const QString&, bool)> TfwGeradorCubos::FileDialog =
    [](QWidget* Parent, const QString& Filter, bool Save) {
      const QStringList p = Filter.split(u'|');
      QStringList f;
      for (int i = 0; i + 1 < p.size(); i += 2)
        f << (p[i].contains(u'(') ? p[i] : QStringLiteral("%1 (%2)").arg(p[i], p[i + 1]));
      const QString filtro = f.join(QLatin1String(";;"));
      return Save ? QFileDialog::getSaveFileName(Parent, QString(), QString(), filtro)
                  : QFileDialog::getOpenFileName(Parent, QStringLiteral("Abrir"), QString(), filtro);
    };

TfwGeradorCubos::TfwGeradorCubos(QWidget* Owner) : TfQXSWizard(Owner)
{
  SetName(QStringLiteral("fwGeradorCubos"));
  SetCaption(QStringLiteral("Assistente de Criação de Cubos de Decisão"));
  lblStep0Title->setText(QStringLiteral("Bem vindo ao Assistente de Criação de Cubos de Decisão"));
  reStep0->setPlainText(
      QStringLiteral("Este assistente o ajudará na criação de um cubo a partir de \numa sentença SQL."));
  lblStep1Title->setText(QStringLiteral("Sentença SQL"));
  lblStep1SubTitle->setText(
      QStringLiteral("Todo cubo se baseia no resultado da execução de uma sentença SQL. Por favor escreva a sentença "
                     "SQL que será utilizada para geração do cubo."));
  lblStep1SubTitle->setWordWrap(true);
  lblStepNTitle->setText(QStringLiteral("Finalizando o Assistente de Criação de Cubos de Decisão"));
  reStepN->setPlainText(
      QStringLiteral("Seu cubo foi salvo com sucesso!\n\nVocê pode visualizá-lo em Relatórios | Cubos "
                     "(EIS)."));

  // SQL: the four buttons in two rows, so their texts fit a small screen
  auto* barra = new QGridLayout;
  int posicao = 0;
  auto botao = [&](const char* Nome, const char* Texto) {
    auto* b = new QToolButton(Step1);
    b->setObjectName(QLatin1String(Nome));
    b->setText(QString::fromUtf8(Texto));
    b->setToolTip(b->text());
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Positions 0 to 3 land on (0,0), (0,1), (1,0) and (1,1).
    barra->addWidget(b, posicao / 2, posicao % 2);
    ++posicao;
    return b;
  };
  btnLoadSQL = botao("btnLoadSQL", "Carregar sentença SQL a partir de um arquivo");
  btnMaximized = botao("btnMaximized", "Aumentar o tamanho da janela");
  btnMaximized->setCheckable(true);
  btnVarColigada = botao("btnVarColigada", "Inserir variável Código da Coligada corrente");
  btnVarUsuario = botao("btnVarUsuario", "Inserir variável Código do Usuário corrente");
  static_cast<QVBoxLayout*>(Step1->layout())->addLayout(barra);
  mSQL = new QPlainTextEdit(Step1);
  mSQL->setObjectName(QStringLiteral("mSQL"));
  mSQL->setFont(QFont(QStringLiteral("Courier New")));
  Step1->layout()->addWidget(mSQL);
  connect(btnLoadSQL, &QToolButton::clicked, this, Guarded([this] { btnLoadSQLClick(); }));
  connect(btnVarColigada, &QToolButton::clicked, this,
          Guarded([this] { btnVarClick(QStringLiteral(":$CODCOLIGADA_N")); }));
  connect(btnVarUsuario, &QToolButton::clicked, this,
          Guarded([this] { btnVarClick(QStringLiteral(":$CODUSUARIO_S")); }));
  // The window is maximized only while Step1 is active. PageEntered restores the normal size on
  // the other pages.
  connect(btnMaximized, &QToolButton::clicked, this, Guarded([this] {
            Enlarged = btnMaximized->isChecked();
            setWindowState(Enlarged && GetActivePage() == Step1 ? Qt::WindowMaximized : Qt::WindowNoState);
          }));

  // Dimensions
  Step2 = PaginaGerador(PageControl, "Step2", "Organização das dimensões", nullptr);
  auto* g = new QGridLayout;
  ListFields = ListaArea(Step2, g, "ListFields", "Campos:", 0, 0, 0);
  ListPageFields = ListaArea(Step2, g, "ListPageFields", "Área de Consulta:", 1, 0, 1);
  ListRowFields = ListaArea(Step2, g, "ListRowFields", "Linhas de Consulta:", 2, 2, 0);
  ListColFields = ListaArea(Step2, g, "ListColFields", "Colunas de Consulta:", 3, 2, 1);
  ListDataFields = ListaArea(Step2, g, "ListDataFields", "Campos de Dados:", 4, 4, 1);
  static_cast<QVBoxLayout*>(Step2->layout())->addLayout(g);
  auto* setas = new QHBoxLayout;
  const char* nomes[4][2] = {{"btnUpPF", "btnDownPF"},
                             {"btnUpRF", "btnDownRF"},
                             {"btnUpCF", "btnDownCF"},
                             {"btnUpDF", "btnDownDF"}};
  for (int a = 0; a < 4; ++a)
    for (int d = 0; d < 2; ++d) {
      auto* b = new QToolButton(Step2);
      b->setObjectName(QLatin1String(nomes[a][d]));
      b->setText(d == 0 ? QStringLiteral("▲") : QStringLiteral("▼"));
      b->setProperty("Tag", a + 1);
      setas->addWidget(b);
      // The captured indexes give the area and the direction: btnDownRF has a = 1 and d = 1, so it
      // calls MoveSelected(2, false).
      connect(b, &QToolButton::clicked, this, Guarded([this, a, d] { MoveSelected(a + 1, d == 0); }));
    }
  setas->addStretch();
  static_cast<QVBoxLayout*>(Step2->layout())->addLayout(setas);
  // Drag events of an item view reach its viewport, not the list itself. eventFilter gets back to
  // the list through the viewport's parent.
  for (QListWidget* l : {ListFields, ListPageFields, ListRowFields, ListColFields, ListDataFields})
    l->viewport()->installEventFilter(this);

  // Formatting
  Step3 = PaginaGerador(PageControl, "Step3", "Formatação dos campos", nullptr);
  auto* h = new QHBoxLayout;
  dbgFields2 = new QListWidget(Step3);
  dbgFields2->setObjectName(QStringLiteral("dbgFields2"));
  h->addWidget(dbgFields2);
  auto* f = new QFormLayout;
  cFIELDNAME = new QLineEdit(Step3);
  cFIELDNAME->setReadOnly(true);
  f->addRow(QStringLiteral("Campo:"), cFIELDNAME);
  cCAPTION = new QLineEdit(Step3);
  cCAPTION->setMaxLength(40);
  f->addRow(QStringLiteral("Texto:"), cCAPTION);
  cLocation = new QComboBox(Step3);
  // The entries follow the area numbers 1 to 4 of FieldArea, shifted by one, so SelectField can
  // use area - 1 as the index.
  cLocation->addItems({QStringLiteral("Área de Consulta"), QStringLiteral("Linhas de Consulta"),
                       QStringLiteral("Colunas de Consulta"), QStringLiteral("Campos de Dados")});
  cLocation->setEnabled(false);
  f->addRow(QStringLiteral("Localização:"), cLocation);
  cTOTALIZE = new QComboBox(Step3);
  // The index is stored directly as Totalize, and AddCubeFields picks the total caption by the
  // same numbers 0 to 3. Reordering the entries would change the meaning of the stored values.
  cTOTALIZE->addItems(
      {QStringLiteral("Nenhum"), QStringLiteral("Total"), QStringLiteral("Média"), QStringLiteral("Quantidade")});
  f->addRow(QStringLiteral("Sumarizar valores por:"), cTOTALIZE);
  cAGGREGATE = new QComboBox(Step3);
  // The aggregate code is kept as item data because it differs from the index: the second entry
  // stands for code 2.
  cAGGREGATE->addItem(QStringLiteral("Total"), 0);
  cAGGREGATE->addItem(QStringLiteral("Média"), 2);
  f->addRow(QStringLiteral("Agregar valores por:"), cAGGREGATE);
  cRANKBYLOOKUP = new QComboBox(Step3);
  f->addRow(QStringLiteral("Ordenar de acordo com o campo:"), cRANKBYLOOKUP);
  cRANKASC = new QCheckBox(QStringLiteral("Ascendente"), Step3);
  f->addRow(cRANKASC);
  cPERCENT = new QCheckBox(QStringLiteral("Calcular campo como valor relativo (percentual)"), Step3);
  f->addRow(cPERCENT);
  cbMASK = new QComboBox(Step3);
  // The index is the Mask value: 0 for integers, 1 for percentages and 2 for decimals.
  // AddCubeFields chooses the number format by it.
  cbMASK->addItems(
      {QStringLiteral("Inteiros (#.##0)"), QStringLiteral("Percentual (0.00%)"), QStringLiteral("Reais (#.##0,00)")});
  f->addRow(QStringLiteral("Máscara:"), cbMASK);
  edtCasasDec = new QSpinBox(Step3);
  edtCasasDec->setRange(2, 4);
  lCasasDec = new QLabel(QStringLiteral("Nº casas decimais:"), Step3);
  f->addRow(lCasasDec, edtCasasDec);
  h->addLayout(f);
  static_cast<QVBoxLayout*>(Step3->layout())->addLayout(h);
  connect(dbgFields2, &QListWidget::currentRowChanged, this, [this](int R) { RunGuarded([&] { SelectField(R); }); });
  // textEdited fires only for typing, while the signals connected below also fire when code sets a
  // value. FLoadingField keeps those from writing half-loaded controls back to the field.
  connect(cCAPTION, &QLineEdit::textEdited, this, [this] { FieldChanged(); });
  for (QComboBox* c : {cTOTALIZE, cAGGREGATE, cRANKBYLOOKUP, cbMASK})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { FieldChanged(); });
  for (QCheckBox* c : {cRANKASC, cPERCENT})
    connect(c, &QCheckBox::toggled, this, [this] { FieldChanged(); });
  connect(edtCasasDec, &QSpinBox::valueChanged, this, [this] { FieldChanged(); });

  // Name, type and destination
  Step4 = PaginaGerador(PageControl, "Step4", "Finalizando os dados do cubo", "Informe o nome do cubo e o seu tipo");
  auto* v4 = static_cast<QVBoxLayout*>(Step4->layout());
  rgSave = new QButtonGroup(Step4);
  auto* gs = new QGroupBox(Step4);
  auto* ls = new QHBoxLayout(gs);
  int i = 0;
  for (const char* t : {"Salvar no Banco de Dados", "Salvar em Arquivo"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), gs);
    // The ids are 0 for the database and 1 for a file, and SaveToFile tests for 1.
    rgSave->addButton(r, i++);
    ls->addWidget(r);
  }
  rgSave->button(0)->setChecked(true);
  v4->addWidget(gs);
  auto* ln = new QHBoxLayout;
  lCubeName = new QLabel(QStringLiteral("Nome do Cubo:"), Step4);
  edCubeName = new QLineEdit(Step4);
  edCubeName->setObjectName(QStringLiteral("edCubeName"));
  edCubeName->setMaxLength(60);
  edCubeName->installEventFilter(this);
  btnFileName = new QPushButton(QStringLiteral("Procurar"), Step4);
  btnFileName->hide();
  ln->addWidget(lCubeName);
  ln->addWidget(edCubeName, 1);
  ln->addWidget(btnFileName);
  v4->addLayout(ln);
  auto* gt = new QGroupBox(QStringLiteral("Tipo do Cubo"), Step4);
  gt->setObjectName(QStringLiteral("gbCubeType"));
  auto* lt = new QGridLayout(gt);
  rgCubeType = new QButtonGroup(Step4);
  i = 0;
  for (const char* t :
       {"Financeiro", "Comercial", "Recursos Humanos", "Contábil", "Vertical", "Customizado", "Personalizado"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), gt);
    // Ids 0 to 5 stand for the types 1 to 6, and id 6 takes its type from the combo. The button
    // with id 6 falls on row 3, column 0, and the combo sits next to it in column 1.
    rgCubeType->addButton(r, i);
    lt->addWidget(r, i / 2, i % 2);
    ++i;
  }
  cbCubeType = new QComboBox(gt);
  cbCubeType->hide();
  lt->addWidget(cbCubeType, 3, 1);
  v4->addWidget(gt);
  v4->addStretch();
  connect(rgSave, &QButtonGroup::idClicked, this, Guarded([this] { rgSaveClick(); }));
  connect(rgCubeType, &QButtonGroup::idClicked, this, [this] { cbCubeType->setVisible(rgCubeType->checkedId() == 6); });
  connect(btnFileName, &QPushButton::clicked, this, Guarded([this] { btnFileNameClick(); }));

  AddPage(Step2, QString());
  AddPage(Step3, QString());
  AddPage(Step4, QString());
  resize(620, 460);
  SetFormID(QStringLiteral("450002"));
  SetComponentHelpContext(Step1, 120018);
  SetComponentHelpContext(Step2, 120019);
  SetComponentHelpContext(Step3, 120020);
  SetComponentHelpContext(Step4, 120021);
}

TfwGeradorCubos::~TfwGeradorCubos() = default;

// Runs the wizard to its end on the stack. The types must be loaded before it is shown, or the
// combo for the other types would be empty.
void ExecuteGeradorCubos(QWidget* Owner)
{
  TfwGeradorCubos w(Owner);
  w.AfterConstruction();
  w.LoadCubeTypes();
  w.ShowModal();
}

void TfwGeradorCubos::LoadCubeTypes()
{
  cbCubeType->clear();
  // Types 1 to 6 have fixed buttons, so only higher ones are read. The identifier goes in as item
  // data, from which CubeTypeId and the editor's findData read it.
  ForEachSQLRecord(QStringLiteral("SELECT * FROM QTIPOCUBO WHERE IDTIPOCUBO > 6"), {}, [this](TDataSet* D) {
    cbCubeType->addItem(D->FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
                        D->FieldByName(QStringLiteral("IDTIPOCUBO"))->AsVariant().toInt());
  });
}

// Inserts at the cursor, replacing a selection if there is one, and leaves the cursor after the
// inserted text. The _N and _S endings of the two variables give the type that ValidateSQL
// requires.
void TfwGeradorCubos::btnVarClick(const QString& Text)
{
  QTextCursor c = mSQL->textCursor();
  c.insertText(Text);
  c.clearSelection();
  mSQL->setTextCursor(c);
}

void TfwGeradorCubos::btnLoadSQLClick()
{
  const QString f =
      FileDialog(this,
                 QStringLiteral("Sentenças SQL (*.sql)|*.sql|Arquivos Texto (*.txt)|*.txt|Todos os Arquivos (*.*)|*.*"),
                 false);
  // A cancelled dialog keeps the current sentence, while a chosen file replaces all of it.
  if (f.isEmpty())
    return;
  QFile in(f);
  if (!in.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(f, in.errorString()));
  mSQL->setPlainText(QString::fromUtf8(in.readAll()));
}

void TfwGeradorCubos::PageEntered()
{
  // The cube was already saved when Step4 was validated. Going back from here and forward again
  // would save it a second time.
  if (GetActivePage() == StepN)
    btnBack->setEnabled(false);
  if (GetActivePage() != Step1 && isMaximized())
    setWindowState(Qt::WindowNoState);
}

// Each check reports a problem by throwing. Step3 has none, because FieldChanged writes every edit
// straight into Fields.
void TfwGeradorCubos::ValidatePage()
{
  QWidget* p = GetActivePage();
  if (p == Step1)
    ValidateSQL();
  else if (p == Step2)
    ValidateDimensions();
  else if (p == Step4)
    GenerateCube();
}

void TfwGeradorCubos::ValidateSQL()
{
  const QString texto = mSQL->toPlainText();
  // The limit is 13 * 1024 = 13312 and counts characters of the text as typed, before
  // NormalizeSQL.
  if (texto.size() > 13312)
    throw Exception(
        QStringLiteral("A consulta SQL não pode ser maior que 13KB!\rFavor reduzir o tamanho da consulta."));
  QString sql = NormalizeSQL(texto);
  QStringList nomes;
  TSrvCubeDB::GetParamNames(sql, nomes, cpTodos);
  for (const QString& n : nomes)
    if (ParamKindBySuffix(n) == 4)
      throw Exception(
          QStringLiteral(
              "Tipo do parâmetro \"%1\" não especificado!!!\rVocê deve colocar como sufixo de cada parâmetro "
              "uma das seguintes opções:\r    _D => Se o parâmetro for uma Data\r    _V => Se o parâmetro "
              "for um número Real\r    _N => Se o parâmetro for um número Inteiro\r    _S => Se o parâmetro "
              "for Alfanumérico\rExemplo do tipo Data: MEUPARAMETRO_D")
              .arg(n));
  // " WHERE A = 1" becomes " WHERE (0=1) AND  A = 1". The query is opened for its column names and
  // types, not for its data.
  sql.replace(QLatin1String(" WHERE"), QLatin1String(" WHERE (0=1) AND "));
  std::unique_ptr<TQXSADOQuery> q;
  try {
    // the parameters go in empty, as literals of their types: the sentence returns no rows
    TSrvCubeDB srv(PlenorbContext ? PlenorbContext->GetText() : QString());
    q = OpenSQLQueryADO(srv.ReplaceParams(sql, QString()), {});
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    throw Exception(
        QStringLiteral(
            "A sentença SQL não pôde ser executada com sucesso!\r\r%1\r\rCorrija a sentença antes de continuar!")
            .arg(E.Message()));
  }
  // Reached only once the sentence has run, so a rejected one leaves the earlier fields and areas
  // as they were. A sentence that runs discards them all, even if it hasn't changed.
  for (QListWidget* l : {ListFields, ListPageFields, ListRowFields, ListColFields, ListDataFields})
    l->clear();
  Fields.clear();
  for (int i = 0; i < q->FieldCount(); ++i) {
    TField* c = q->Fields(i);
    TCubeWizardField w;
    // Names are kept in upper case because FindWizardField compares them exactly. The editor
    // wizard also converts the names of the stored cube before searching.
    w.FieldName = c->FieldName.toUpper();
    w.Caption = w.FieldName;
    w.DataType = int(c->DataType);
    Fields << w;
    ListFields->addItem(w.FieldName);
  }
}

void TfwGeradorCubos::ValidateDimensions()
{
  if (ListDataFields->count() == 0 || ListRowFields->count() == 0)
    throw Exception(
        QStringLiteral("Deve existir pelo menos uma dimensão nos \"Campos de Dados\" e nas \"Linhas de Consulta\"!"));
  DataFields = Itens(ListDataFields);
  // Filling the rank combo emits change signals, and without the flag FieldChanged would write
  // unfinished values to the current field.
  FLoadingField = true;
  dbgFields2->clear();
  // Row i of the list must stay Fields[i], since SelectField and FieldChanged use the row as an
  // index. That is why fields not placed in any area are listed too.
  for (const TCubeWizardField& f : Fields)
    dbgFields2->addItem(f.Caption);
  cRANKBYLOOKUP->clear();
  // The blank first entry means no ranking, and SelectField falls back to it.
  cRANKBYLOOKUP->addItem(QString());
  cRANKBYLOOKUP->addItems(DataFields);
  FLoadingField = false;
  // Step3 opens on the first data field, which ListDataFields is sure to have after the check
  // above. Row 0 is only the fallback.
  int primeiro = 0;
  for (int i = 0; i < Fields.size(); ++i)
    if (Fields[i].FieldName == DataFields.first()) {
      primeiro = i;
      break;
    }
  dbgFields2->setCurrentRow(primeiro);
  SelectField(primeiro);
}

// Returns 2 for rows, 3 for columns, 4 for data and 1 otherwise. So 1 covers the page area and
// also a field that is still only in ListFields.
int TfwGeradorCubos::FieldArea(const QString& Name) const
{
  if (!ListRowFields->findItems(Name, Qt::MatchExactly).isEmpty())
    return 2;
  if (!ListColFields->findItems(Name, Qt::MatchExactly).isEmpty())
    return 3;
  if (!ListDataFields->findItems(Name, Qt::MatchExactly).isEmpty())
    return 4;
  return 1;
}

// Points into Fields, so the result must not be kept after the list is cleared or extended.
TCubeWizardField* TfwGeradorCubos::FindWizardField(const QString& Name)
{
  for (TCubeWizardField& f : Fields)
    if (f.FieldName == Name)
      return &f;
  return nullptr;
}

void TfwGeradorCubos::SelectField(int Row)
{
  // Stored before the range check, so that with row -1 FieldChanged and ShowDecimals find no
  // current field and don't touch the previous one.
  CurrentField = Row;
  if (Row < 0 || Row >= Fields.size())
    return;
  // From here until the flag is cleared the controls are only being filled, and their signals must
  // not reach Fields.
  FLoadingField = true;
  TCubeWizardField& f = Fields[Row];
  const int area = FieldArea(f.FieldName);
  const bool dado = area == 4;
  cFIELDNAME->setText(f.FieldName);
  cCAPTION->setText(f.Caption);
  // Percentage, mask and aggregation apply to data fields, while totals and ranking apply to the
  // other areas. A relative value locks the mask.
  cPERCENT->setEnabled(dado);
  cbMASK->setEnabled(dado && !f.Percent);
  for (QWidget* w : QList<QWidget*>{cTOTALIZE, cRANKBYLOOKUP, cRANKASC})
    w->setEnabled(!dado);
  cAGGREGATE->setEnabled(dado);
  cLocation->setCurrentIndex(area - 1);
  cTOTALIZE->setCurrentIndex(std::clamp(f.Totalize, 0, 3));
  cAGGREGATE->setCurrentIndex(f.Aggregate == 2 ? 1 : 0);
  // findText returns -1 for a rank field that is no longer a data field, and max turns that into
  // the blank entry.
  cRANKBYLOOKUP->setCurrentIndex(std::max(0, cRANKBYLOOKUP->findText(f.RankOn)));
  cRANKASC->setChecked(f.RankAsc);
  cPERCENT->setChecked(f.Percent);
  cbMASK->setCurrentIndex(dado ? std::clamp(f.Mask, 0, 2) : -1);
  // The spin box accepts 2 to 4, so a decimal mask without a count starts at 2.
  if (f.Mask == 2 && f.NumCasasDec == 0)
    f.NumCasasDec = 2;
  edtCasasDec->setValue(std::max(2, f.NumCasasDec));
  FLoadingField = false;
  ShowDecimals();
}

// The decimals are shown only for a data field with mask 2 that is not a relative value.
// SelectField and FieldChanged call this last, once Mask and Percent are up to date.
void TfwGeradorCubos::ShowDecimals()
{
  const bool v = CurrentField >= 0 && CurrentField < Fields.size() && Fields[CurrentField].Mask == 2 &&
                 FieldArea(Fields[CurrentField].FieldName) == 4 && !Fields[CurrentField].Percent;
  edtCasasDec->setVisible(v);
  lCasasDec->setVisible(v);
}

// Any control's signal copies the whole form into the current field, so all the controls must
// already show that field. The flag and the range check make sure of it.
void TfwGeradorCubos::FieldChanged()
{
  if (FLoadingField || CurrentField < 0 || CurrentField >= Fields.size())
    return;
  TCubeWizardField& f = Fields[CurrentField];
  f.Caption = cCAPTION->text();
  dbgFields2->item(CurrentField)->setText(f.Caption);
  f.Totalize = cTOTALIZE->currentIndex();
  f.Aggregate = cAGGREGATE->currentData().toInt();
  f.RankOn = cRANKBYLOOKUP->currentText();
  f.RankAsc = cRANKASC->isChecked();
  f.Percent = cPERCENT->isChecked();
  if (FieldArea(f.FieldName) == 4) {
    // a relative value is always shown as a percentage
    if (f.Percent) {
      // Setting the mask would call this method again through the combo's signal, so the flag is
      // raised around it. Ticking the percentage on a field with mask 2 leaves it with mask 1.
      FLoadingField = true;
      cbMASK->setCurrentIndex(1);
      FLoadingField = false;
    }
    // The mask is stored only for data fields, because SelectField sets the combo to -1 for the
    // others. max covers the same -1 here.
    f.Mask = std::max(0, cbMASK->currentIndex());
    cbMASK->setEnabled(!f.Percent);
  }
  if (f.Mask == 2 && f.NumCasasDec == 0)
    f.NumCasasDec = 2;
  if (edtCasasDec->isVisible() || f.Mask == 2)
    f.NumCasasDec = edtCasasDec->value();
  ShowDecimals();
}

// Moves the selected fields so that each is in one area at most. ListFields is never changed:
// dragging from it copies a name, and dropping on it only takes the field out of its area.
void TfwGeradorCubos::DropFields(QListWidget* Source, QListWidget* Target)
{
  if (!Source || Source == Target)
    return;
  const QList<QListWidget*> areas{ListPageFields, ListRowFields, ListColFields, ListDataFields};
  QList<QListWidgetItem*> selecionados = Source->selectedItems();
  std::sort(selecionados.begin(), selecionados.end(),
            [Source](QListWidgetItem* A, QListWidgetItem* B) { return Source->row(A) < Source->row(B); });
  // The texts are copied first, because the items are deleted further down and the selected
  // pointers would then be invalid.
  QStringList nomes;
  for (QListWidgetItem* i : selecionados)
    nomes << i->text();
  for (qsizetype k = nomes.size() - 1; k >= 0; --k) {
    const QString nome = nomes[k];
    if (Target != ListFields) {
      // This happens when a field is dragged from ListFields to the area that already has it. It
      // is skipped with a message, and the rest of the selection still moves.
      if (!Target->findItems(nome, Qt::MatchExactly).isEmpty()) {
        MessageDlg(
            QStringLiteral("Não é possível adicionar o mesmo campo duas vezes na mesma dimensão!\rCampo: %1").arg(nome),
            mtError, mbOK);
        continue;
      }
      Target->addItem(nome);
    }
    // Clears the field from every other area, not just the source, since a drag from ListFields
    // may concern a field placed elsewhere. takeItem hands over the item, so it must be deleted
    // here.
    for (QListWidget* a : areas)
      if (a != Target)
        for (QListWidgetItem* i : a->findItems(nome, Qt::MatchExactly))
          delete a->takeItem(a->row(i));
  }
}

void TfwGeradorCubos::MoveSelected(int Area, bool Up)
{
  QListWidget* l = Area == 1 ? ListPageFields : Area == 2 ? ListRowFields : Area == 3 ? ListColFields : ListDataFields;
  const int r = l->currentRow();
  const int destino = Up ? r - 1 : r + 1;
  // Nothing moves without a current row or beyond either end: in a list of 3, moving row 2 down
  // gives 3, which is not below the count.
  if (r < 0 || destino < 0 || destino >= l->count())
    return;
  QListWidgetItem* i = l->takeItem(r);
  l->insertItem(destino, i);
  l->clearSelection();
  // The moved item becomes current again, so repeated clicks keep moving the same field.
  l->setCurrentRow(destino);
}

bool TfwGeradorCubos::eventFilter(QObject* Watched, QEvent* Event)
{
  // Applies only when a file is the destination, as a cube name in the database may contain these
  // characters. Returning true keeps the key from the editor.
  if (Watched == edCubeName && Event->type() == QEvent::KeyPress && SaveToFile()) {
    const QString t = static_cast<QKeyEvent*>(Event)->text();
    if (t.size() == 1 && QString::fromLatin1(SCaracteresArquivo).contains(t[0])) {
      MessageDlg(QStringLiteral(
                     "Um nome de arquivo não pode conter nenhum dos seguintes caracteres: \r    /   \\   :   "
                     "*   ?   \"   >   <   |"),
                 mtError, mbOK);
      return true;
    }
  }
  const QEvent::Type t = Event->type();
  if (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) {
    auto* alvo = qobject_cast<QListWidget*>(Watched->parent());
    // The cast holds for all three events, because the enter and move events derive from
    // QDropEvent. The source is null for a drag from another application, which is refused below.
    auto* e = static_cast<QDropEvent*>(Event);
    auto* origem = qobject_cast<QListWidget*>(e->source());
    if (!alvo || !origem || origem == alvo) {
      e->ignore();
      return true;
    }
    // After a move action the source view would delete the dragged rows itself. With a copy action
    // only DropFields changes the lists.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    if (t == QEvent::Drop)
      RunGuarded([&] { DropFields(origem, alvo); });
    // Returning true also stops the target list from inserting the dropped items a second time.
    return true;
  }
  return TfQXSWizard::eventFilter(Watched, Event);
}

bool TfwGeradorCubos::SaveToFile() const { return rgSave->checkedId() == 1; }

// Button 2 gives type 3, and button 6 gives the identifier of the combo's current entry. The
// result 0 means that no type is chosen, which UpdateState uses to block the Next button.
int TfwGeradorCubos::CubeTypeId() const
{
  const int i = rgCubeType->checkedId();
  if (i >= 0 && i < 6)
    return i + 1;
  if (i == 6 && cbCubeType->currentIndex() >= 0)
    return cbCubeType->currentData().toInt();
  return 0;
}

void TfwGeradorCubos::rgSaveClick()
{
  const bool arquivo = SaveToFile();
  // The group box is found by its object name and used without a null test, so the name must match
  // the one set in the constructor.
  findChild<QGroupBox*>(QStringLiteral("gbCubeType"))->setVisible(!arquivo);
  btnFileName->setVisible(arquivo);
  if (!arquivo) {
    lCubeName->setText(QStringLiteral("Nome do Cubo:"));
    edCubeName->clear();
    edCubeName->setMaxLength(60);
    return;
  }
  lCubeName->setText(QStringLiteral("Nome do Arquivo:"));
  // Must come before setText, because the limit of 60 for database names would cut off a longer
  // path.
  edCubeName->setMaxLength(32767);
  const QDir programa(QxProgramDir());
  QString pasta = programa.filePath(QStringLiteral("Cubos"));
  // Prefers the "Cubos" folder inside the program folder and otherwise names the one beside it,
  // without testing that it exists.
  if (!QFileInfo(pasta).isDir()) {
    QDir acima = programa;
    acima.cdUp();
    pasta = acima.filePath(QStringLiteral("Cubos"));
  }
  // The path ends in a separator, so the user only has to add the name. Until then the base name
  // is empty and UpdateState keeps the Next button disabled.
  edCubeName->setText(QDir::toNativeSeparators(pasta) + QDir::separator());
}

void TfwGeradorCubos::btnFileNameClick()
{
  const QString f = FileDialog(this, QStringLiteral("Cubos do QX Pivora (*.cub)|*.cub"), true);
  if (f.isEmpty())
    return;
  const QFileInfo fi(f);
  // Only the last part is cleaned, because the folder needs its separators.
  edCubeName->setText(QDir::toNativeSeparators(fi.absolutePath()) + QDir::separator() + CleanFileName(fi.fileName()));
}

void TfwGeradorCubos::UpdateState()
{
  if (GetActivePage() != Step4)
    return;
  // A file needs a name after the folder, so "C:\Cubos\" alone is not enough. No type is required
  // there, since its group is hidden. The database needs both a name and a type.
  if (SaveToFile())
    btnNext->setEnabled(!QFileInfo(edCubeName->text()).completeBaseName().trimmed().isEmpty());
  else
    btnNext->setEnabled(!edCubeName->text().isEmpty() && CubeTypeId() > 0);
}

void TfwGeradorCubos::AddCubeFields(TDCube* Cube, QListWidget* List, int Orientation)
{
  for (const QString& nome : Itens(List)) {
    const TCubeWizardField* w = FindWizardField(nome);
    if (!w)
      continue;
    TDCubeField* f = Cube->AddField(w->FieldName, w->Caption, Orientation);
    if (Orientation == DCData) {
      if (w->Percent)
        f->SetRelativeValue(DCRelGrand);
      QString mascara;
      if (w->Mask == 0)
        mascara = QStringLiteral("#,##0");
      else if (w->Mask == 1)
        mascara = QStringLiteral("#,##0.00%");
      else
        mascara = QStringLiteral("#,##0.00") + QString(std::max(0, w->NumCasasDec - 2), u'0');
      // The part after the semicolon puts negative numbers in parentheses. The editor wizard reads
      // only the first part and trims its spaces.
      f->SetNumberFormat(QStringLiteral("      %1;      (%1)").arg(mascara));
    }
    f->SetRankOrder(DCRankNone);
    // The ranking is set only if its field is in the cube as a data field. If the user has moved
    // that field away since, the order stays DCRankNone.
    if (TDCubeField* r = w->RankOn.isEmpty() ? nullptr : Cube->FindField(w->RankOn); r && r->Orientation() == DCData) {
      f->SetRankField(Cube->IndexOfField(r));
      f->SetRankOrder(w->RankAsc ? DCRankAscending : DCRankDescending);
    }
    const int t = w->DataType;
    // DataType is the query field's type cast to int, so this depends on the numbering of that
    // enum. For example, 23 gives 1, 3 gives 2 and 5 gives 0.
    f->SetDataKind(t == 1 || t == 23 || t == 24 ? 1 : (t >= 2 && t <= 4) || (t >= 6 && t <= 11) || t == 25 ? 2 : 0);
    f->SetSubTotalFunction(w->Totalize);
    f->SetAggregateFunction(w->Aggregate);
    f->SetTotalCaption(w->Totalize == 1   ? QStringLiteral("Total")
                       : w->Totalize == 2 ? QStringLiteral("Média")
                       : w->Totalize == 3 ? QStringLiteral("Quantidade")
                                          : QString());
  }
}

void TfwGeradorCubos::GenerateCube()
{
  TDCube cubo;
  cubo.AutoDataRefresh = false;
  cubo.DCRecordSource = UpperOutsideQuotes(mSQL->toPlainText());
  // Data fields go first, because the ranking of the other areas looks up its data field in the
  // cube and would not find it if it were added later.
  AddCubeFields(&cubo, ListDataFields, DCData);
  AddCubeFields(&cubo, ListPageFields, DCPage);
  AddCubeFields(&cubo, ListRowFields, DCRow);
  AddCubeFields(&cubo, ListColFields, DCColumn);
  SetCubeFonts(&cubo, true);
  cubo.HeaderCaption = edCubeName->text();
  // Declared outside the try block, because the error message below names the file.
  QString arquivo;
  try {
    if (SaveToFile()) {
      const QFileInfo fi(edCubeName->text());
      // The extension is always ".cub": "vendas" and "vendas.txt" both give "vendas.cub".
      arquivo = fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".cub");
      SaveCubeFile(&cubo, arquivo, false);
    } else {
      // The database also goes through a file: SaveCubeFile writes it and SaveToDatabase reads its
      // bytes back. It is removed after success and before an error is passed on.
      arquivo =
          CubeTempFileName(QStringLiteral("Wiz"), PlenorbContext ? PlenorbContext->GetCodUsuario() : QString(), 0);
      SaveCubeFile(&cubo, arquivo, false);
      try {
        SaveToDatabase(arquivo);
      } catch (...) {
        QFile::remove(arquivo);
        throw;
      }
      QFile::remove(arquivo);
    }
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    throw Exception(QStringLiteral("Não foi possível salvar o cubo no arquivo \"%1\"!\rVerifique se existe permissão "
                                   "para gravar no arquivo ou se ele está protegido contra gravação.\r\r%2")
                        .arg(arquivo, E.Message()));
  }
}

// Stores the cube as a new QCUBO row holding the bytes of the file. The editor wizard overrides
// this to update the existing row instead.
void TfwGeradorCubos::SaveToDatabase(const QString& FileName)
{
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(f.errorString());
  const QByteArray conteudo = f.readAll();
  TdmCube dm;
  TQXSClientDataSet* c = dm.CuboPorId;
  // The data set is opened to append a row to it, and nothing it returns is read.
  c->Params()->ParamByName(QStringLiteral("IDCUBO"))->SetValue(-1);
  c->Open();
  c->Append();
  c->FieldByName(QStringLiteral("IDCUBO"))->SetAsVariant(0);
  c->FieldByName(QStringLiteral("IDTIPOCUBO"))->SetAsVariant(CubeTypeId());
  c->FieldByName(QStringLiteral("NOME"))->SetAsString(edCubeName->text());
  c->FieldByName(QStringLiteral("TAMANHO"))->SetAsVariant(int(conteudo.size()));
  c->FieldByName(QStringLiteral("CUBO"))->SetAsVariant(conteudo);
  c->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsVariant(0);
  // listed by the session's system outside system "G"
  c->FieldByName(QStringLiteral("CODSISTEMA"))->SetAsString(QXSApplication()->GetCodSistema());
  c->Post();
  // ApplyUpdates returns the number of rows that failed, and 0 tolerates none. Without this test a
  // rejected row would look like a successful save.
  if (c->ApplyUpdates(0) > 0)
    throw Exception(QStringLiteral("Erro ao gravar o cubo."));
}
