/*
 * Drives a wizard in which one radio choice decides which of the middle pages are enabled and
 * which operation the last page runs. Choices made in the lookup combos go into a single appended
 * row of Modulo->qWizard, while the new code and the two names stay in plain line edits.
 * Validating the base product page loads its grid into FGrade and fills the check list from it.
 * Reaching the last page writes a summary of the choice, and its button reads the inputs again,
 * opens a transaction and hands the work to TCopiaProduto. FormCreate must have appended the row
 * before Campo or the bound combos can be used.
 */
#include "MDdGradeNumeradaAssistente.h"
#include "MDParametros.h"
#include "MDmGradeNumerada.h"
#include "MDuGradeNumerada.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

// Points to the instance constructed last; the destructor resets it.
TfdGradeNumeradaAssistente* fdGradeNumeradaAssistente = nullptr;

namespace {

// The page comes back with a QVBoxLayout already holding the title and the wrapped text. Callers
// cast p->layout() to QVBoxLayout to add forms and stretches below them, so another layout type
// here would break those casts.
QWidget* PaginaTituloGna(QWidget* Pai, const char* Nome, const QString& Titulo, const QString& Texto)
{
  auto* p = new QWidget(Pai);
  p->setObjectName(QString::fromLatin1(Nome));
  auto* v = new QVBoxLayout(p);
  auto* t = new QLabel(Titulo, p);
  QFont f = t->font();
  f.setBold(true);
  t->setFont(f);
  v->addWidget(t);
  auto* s = new QLabel(Texto, p);
  s->setWordWrap(true);
  v->addWidget(s);
  return p;
}

// Links two datasets: the user picks a row of Origem, and its Chave value is stored in Campo of
// the row behind Fonte. Two combos given the same Fonte and Campo therefore edit one value, which
// is how the code and name combos of a page stay on the same product.
TQXSDBLookupComboBox* ListaGna(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                               TDataSource* Origem, const char* Chave, const char* Campos)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetKeyField(QString::fromLatin1(Chave));
  c->SetListField(QString::fromLatin1(Campos));
  c->SetListSource(Origem);
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  c->setMinimumWidth(260);
  return c;
}

// Condicao becomes part of the SQL text after an AND, so a condition with OR at its top level
// needs its own parentheses. The query is returned closed; FormCreate opens it.
TQXSQuery* ListaProdutosGna(QObject* Dono, const char* Nome, const QString& Condicao)
{
  auto* q = new TQXSQuery(Dono);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(QStringLiteral("SELECT IDPRD, CODIGOPRD, NOMEFANTASIA FROM TPRD WHERE CODCOLIGADA=:CODCOLIGADA AND ") +
                Condicao + QStringLiteral(" ORDER BY CODIGOPRD"));
  // The parameter is set at each opening and not once here, so closing and opening the query again
  // picks up the current value.
  q->BeforeOpen = [q](TDataSet*) { q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada()); };
  return q;
}

// The cast is unchecked: column 0 of the row must hold a TItemGradeNumerada pointer stored as
// void* under Qt::UserRole. A row without that data gives null.
TItemGradeNumerada* ItemDeGna(QTreeWidgetItem* I)
{
  return static_cast<TItemGradeNumerada*>(I->data(0, Qt::UserRole).value<void*>());
}

}  // namespace

TfdGradeNumeradaAssistente::TfdGradeNumeradaAssistente(QWidget* Owner)
    : TfQXSWizard(Owner), FGrade(std::make_unique<TGradeNumerada>())
{
  SetName(QStringLiteral("fdGradeNumeradaAssistente"));
  SetCaption(QStringLiteral("Assistente de Grade Numerada por Produto"));
  fdGradeNumeradaAssistente = this;
  FGrade->Clear();

  lblStep0Title->setText(QStringLiteral("Bem-vindo ao assistente de Grade Numerada por Produto"));
  reStep0->setPlainText(QStringLiteral(
      "Este assistente irá conduzi-lo na criação de novos produtos base, na criação de novos produtos de grade "
      "numerada e na atualização dos produtos de grade, copiando para eles as alterações feitas no produto base.\n\n"
      "Para continuar, clique em Avançar"));
  lblStep1Title->setText(QStringLiteral("Informe a operação desejada nas grades numeradas"));
  lblStep1SubTitle->setText(QStringLiteral(
      "Conforme a opção escolhida serão solicitados outros dados nos próximos passos deste assistente."));
  lblStep1SubTitle->setWordWrap(true);
  // B is a reference to the member pointer, so the call itself fills rbCriaBase and the others.
  // The buttons share Step1 as parent, which makes Qt treat them as exclusive. The clicked signal
  // comes from the user's action, so a setChecked call in code would not run OpcaoClick.
  const auto opcao = [this](QRadioButton*& B, const char* Nome, const QString& Texto) {
    B = new QRadioButton(Texto, Step1);
    B->setObjectName(QString::fromLatin1(Nome));
    Step1->layout()->addWidget(B);
    connect(B, &QRadioButton::clicked, this, Guarded([this] { OpcaoClick(); }));
  };
  opcao(rbCriaBase, "rbCriaBase", QStringLiteral("Criar novo produto base para grade numerada"));
  opcao(rbCopiaGrade, "rbCopiaGrade", QStringLiteral("Criar nova grade numerada com base em outra existente"));
  opcao(rbCriaProdutos, "rbCriaProdutos", QStringLiteral("Criar novos produtos de grade numerada"));
  opcao(rbAtualizaProdutos, "rbAtualizaProdutos",
        QStringLiteral("Copiar dados do produto base para os produtos de grade numerada"));
  static_cast<QVBoxLayout*>(Step1->layout())->addStretch();

  // The reference taken here is given back in the destructor. It must come before the data sources
  // below, which point at datasets owned by the module.
  Modulo = GetDataModuleRef(dmGradeNumerada);
  dsWizard = new TDataSource(this);
  dsWizard->SetDataSet(Modulo->qWizard);
  // COALESCE keeps products whose PRODUTOBASE is null: null becomes 0, and 0<>1 is true, whereas
  // null<>1 would be unknown and drop the row. Products already tied to a grid are left out by the
  // IDGRD test.
  LookOrigem = ListaProdutosGna(this, "LookOrigem", QStringLiteral("COALESCE(PRODUTOBASE, 0)<>1 AND IDGRD IS NULL"));
  LookBase = ListaProdutosGna(this, "LookBase", QStringLiteral("PRODUTOBASE=1"));
  dsOrigem = new TDataSource(this);
  dsOrigem->SetDataSet(LookOrigem);
  dsBase = new TDataSource(this);
  dsBase->SetDataSet(LookBase);
  dsLookGrade = new TDataSource(this);
  dsLookGrade->SetDataSet(Modulo->LookGrade);
  dsLookPrdBase = new TDataSource(this);
  dsLookPrdBase->SetDataSet(Modulo->LookPrdBase);

  Step2 =
      PaginaTituloGna(PageControl, "Step2", QStringLiteral("Criação de novo produto base"),
                      QStringLiteral("É possível criar um novo produto base à partir de um produto pré-existente."));
  auto* f2 = new QFormLayout;
  cCODIGOPRDORIGEM =
      ListaGna(Step2, "cCODIGOPRDORIGEM", dsWizard, "IDPRD", dsOrigem, "IDPRD", "CODIGOPRD;NOMEFANTASIA");
  f2->addRow(QStringLiteral("Código do Produto"), cCODIGOPRDORIGEM);
  cNOMEFANTASIAORIGEM =
      ListaGna(Step2, "cNOMEFANTASIAORIGEM", dsWizard, "IDPRD", dsOrigem, "IDPRD", "NOMEFANTASIA;CODIGOPRD");
  f2->addRow(QStringLiteral("Nome Fantasia"), cNOMEFANTASIAORIGEM);
  // Step2 is a member, so it needs the init capture to be copied into the lambda. These edits are
  // not bound to qWizard; their text is read straight from the widgets.
  const auto edit = [Step2 = Step2, f2](QLineEdit*& E, const char* Nome, const QString& Rotulo) {
    E = new QLineEdit(Step2);
    E->setObjectName(QString::fromLatin1(Nome));
    f2->addRow(Rotulo, E);
  };
  edit(eNovoProdutoBase, "eNovoProdutoBase", QStringLiteral("Novo Produto Base"));
  edit(eNomeLinha, "eNomeLinha", QStringLiteral("Nome da Linha"));
  edit(eNomeColuna, "eNomeColuna", QStringLiteral("Nome da Coluna"));
  static_cast<QVBoxLayout*>(Step2->layout())->addLayout(f2);
  static_cast<QVBoxLayout*>(Step2->layout())->addStretch();
  AddPage(Step2, QString());

  Step3 = PaginaTituloGna(PageControl, "Step3", QStringLiteral("Informe o produto base"),
                          QStringLiteral("Deve ser informado o código do produto base"));
  auto* f3 = new QFormLayout;
  cCODIGOPRDBASE = ListaGna(Step3, "cCODIGOPRDBASE", dsWizard, "IDPRDBASE", dsBase, "IDPRD", "CODIGOPRD;NOMEFANTASIA");
  f3->addRow(QStringLiteral("Código do Produto"), cCODIGOPRDBASE);
  cNOMEFANTASIABASE =
      ListaGna(Step3, "cNOMEFANTASIABASE", dsWizard, "IDPRDBASE", dsBase, "IDPRD", "NOMEFANTASIA;CODIGOPRD");
  f3->addRow(QStringLiteral("Nome Fantasia"), cNOMEFANTASIABASE);
  static_cast<QVBoxLayout*>(Step3->layout())->addLayout(f3);
  static_cast<QVBoxLayout*>(Step3->layout())->addStretch();
  AddPage(Step3, QString());

  Step4 =
      PaginaTituloGna(PageControl, "Step4", QStringLiteral("Indique quais produtos devem ser criados / atualizados"),
                      QStringLiteral("Para cada combinação de linhas x colunas da grade numerada corresponde a um "
                                     "produto de grade associado."));
  // Column 0 has an empty heading because it carries the check box, and the item pointer read by
  // ItemDeGna as well.
  lvProdutos = new QTreeWidget(Step4);
  lvProdutos->setObjectName(QStringLiteral("lvProdutos"));
  lvProdutos->setRootIsDecorated(false);
  lvProdutos->setHeaderLabels(
      {QString(), QStringLiteral("Linha"), QStringLiteral("Coluna"), QStringLiteral("Código do Produto")});
  Step4->layout()->addWidget(lvProdutos);
  auto* botoes = new QHBoxLayout;
  btnMarcaTodos = new QPushButton(QStringLiteral("Marca todos os produtos"), Step4);
  btnMarcaTodos->setObjectName(QStringLiteral("btnMarcaTodos"));
  btnDesmarcaTodos = new QPushButton(QStringLiteral("Desmarca todos os produtos"), Step4);
  btnDesmarcaTodos->setObjectName(QStringLiteral("btnDesmarcaTodos"));
  botoes->addWidget(btnMarcaTodos);
  botoes->addWidget(btnDesmarcaTodos);
  botoes->addStretch();
  static_cast<QVBoxLayout*>(Step4->layout())->addLayout(botoes);
  connect(btnMarcaTodos, &QPushButton::clicked, this, Guarded([this] { MarcaTodos(true); }));
  connect(btnDesmarcaTodos, &QPushButton::clicked, this, Guarded([this] { MarcaTodos(false); }));
  AddPage(Step4, QString());

  Step5 =
      PaginaTituloGna(PageControl, "Step5", QStringLiteral("Criação da nova grade numerada"),
                      QStringLiteral("Devem ser informados o produto base e a grade numerada modelo para criação da "
                                     "nova grade."));
  auto* f5 = new QFormLayout;
  cIDGRD = ListaGna(Step5, "cIDGRD", dsWizard, "IDGRD", dsLookGrade, "IDGRD", "IDGRD;CODIGOPRD;NOMELINHA;NOMECOLUNA");
  f5->addRow(QStringLiteral("Grade Numerada:"), cIDGRD);
  // Writes the same IDPRDBASE field as the combos of Step3, but chooses from LookPrdBase instead
  // of LookBase.
  cCODIGOPRDGRADE =
      ListaGna(Step5, "cCODIGOPRDGRADE", dsWizard, "IDPRDBASE", dsLookPrdBase, "IDPRD", "CODIGOPRD;NOMEFANTASIA");
  f5->addRow(QStringLiteral("Código do Produto Base"), cCODIGOPRDGRADE);
  cNOMEFANTASIAGRADE =
      ListaGna(Step5, "cNOMEFANTASIAGRADE", dsWizard, "IDPRDBASE", dsLookPrdBase, "IDPRD", "NOMEFANTASIA;CODIGOPRD");
  f5->addRow(QStringLiteral("Nome Fantasia"), cNOMEFANTASIAGRADE);
  static_cast<QVBoxLayout*>(Step5->layout())->addLayout(f5);
  static_cast<QVBoxLayout*>(Step5->layout())->addStretch();
  AddPage(Step5, QString());

  lblStepNTitle->setText(QStringLiteral("Finalizando o assistente de Grade Numerada por Produto"));
  btnExecutar = new QPushButton(QStringLiteral("Executar"), StepN);
  btnExecutar->setObjectName(QStringLiteral("btnExecutar"));
  StepN->layout()->addWidget(btnExecutar);
  connect(btnExecutar, &QPushButton::clicked, this, Guarded([this] { btnExecutarClick(); }));

  // No option is checked yet, so the pages that depend on one start disabled until OpcaoClick
  // enables those of the chosen operation.
  for (QWidget* p : {Step2, Step3, Step4, Step5})
    SetPageEnabled(PageControl->indexOf(p), false);
  resize(560, 420);
}

// Defined here because the header merely forward-declares TGradeNumerada, and unique_ptr needs the
// complete type to delete it.
TfdGradeNumeradaAssistente::~TfdGradeNumeradaAssistente()
{
  if (Modulo) {
    // The lookup belongs to the module, so it has to be closed while the reference is still held.
    Modulo->LookGrade->Close();
    ReleaseDataModuleRef(Modulo);
    Modulo = nullptr;
  }
  // A newer instance may have taken over the global pointer, and destroying this one must not
  // clear it.
  if (fdGradeNumeradaAssistente == this)
    fdGradeNumeradaAssistente = nullptr;
}

// Prepares the data behind the pages: qWizard is reopened first, then receives the row that the
// combos write and Campo reads.
void TfdGradeNumeradaAssistente::FormCreate()
{
  TfQXSWizard::FormCreate();
  Modulo->ReabreWizard();
  Modulo->qWizard->Append();
  Modulo->qWizard->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  // Closing before opening makes a list that was already open read its rows again.
  for (TDataSet* d : {static_cast<TDataSet*>(Modulo->LookGrade), static_cast<TDataSet*>(Modulo->LookPrdBase),
                      static_cast<TDataSet*>(LookOrigem), static_cast<TDataSet*>(LookBase)}) {
    d->Close();
    d->Open();
  }
}

// Gives opNenhuma until the user picks an option, and UpdateState relies on that to hold the user
// on Step1.
TfdGradeNumeradaAssistente::TOperacao TfdGradeNumeradaAssistente::Operacao() const
{
  if (rbCriaBase->isChecked())
    return opCriaBase;
  if (rbCopiaGrade->isChecked())
    return opCopiaGrade;
  if (rbCriaProdutos->isChecked())
    return opCriaProdutos;
  if (rbAtualizaProdutos->isChecked())
    return opAtualizaProdutos;
  return opNenhuma;
}

// Reads the wizard row as an integer. Callers take 0 to mean that nothing was chosen.
int TfdGradeNumeradaAssistente::Campo(const char* Nome) const
{
  return Modulo->qWizard->FieldByName(QString::fromLatin1(Nome))->AsInteger();
}

// Recomputes all four middle pages on each click, so changing the option also disables the pages
// of the previous one. With opCopiaGrade, for example, Step5 is enabled and Step2, Step3 and Step4
// are not; both product operations share Step3 and Step4.
void TfdGradeNumeradaAssistente::OpcaoClick()
{
  const TOperacao op = Operacao();
  SetPageEnabled(PageControl->indexOf(Step2), op == opCriaBase);
  SetPageEnabled(PageControl->indexOf(Step5), op == opCopiaGrade);
  for (QWidget* p : {Step3, Step4})
    SetPageEnabled(PageControl->indexOf(p), op == opCriaProdutos || op == opAtualizaProdutos);
}

int TfdGradeNumeradaAssistente::Marcados() const
{
  int n = 0;
  for (int i = 0; i < lvProdutos->topLevelItemCount(); ++i)
    if (lvProdutos->topLevelItem(i)->checkState(0) == Qt::Checked)
      ++n;
  return n;
}

void TfdGradeNumeradaAssistente::MarcaTodos(bool Marca)
{
  for (int i = 0; i < lvProdutos->topLevelItemCount(); ++i)
    lvProdutos->topLevelItem(i)->setCheckState(0, Marca ? Qt::Checked : Qt::Unchecked);
}

// Acts on the page at CurrentPage. Besides checking input, the Step3 branch prepares the list that
// Step4 shows, so Step4 depends on it having run for the current base and operation.
void TfdGradeNumeradaAssistente::ValidatePage()
{
  QWidget* pagina = PageControl->widget(CurrentPage);
  if (pagina == Step0) {
    ValidaMascaraProduto();
  } else if (pagina == Step2) {
    ValidaCodigoProdutoBase(eNovoProdutoBase->text());
  } else if (pagina == Step3) {
    const TOperacao op = Operacao();
    if (op != opCriaProdutos && op != opAtualizaProdutos)
      return;
    const int base = Campo("IDPRDBASE");
    // Keeps the loaded grid when the user returns with the same base. If FGrade holds base 10 with
    // a nonzero IdGrd, choosing 10 again skips the load and choosing 12 triggers it; an IdGrd of 0
    // always loads.
    if (FGrade->IdPrdBase != base || FGrade->IdGrd == 0)
      FGrade->CarregaGradeProduto(base);
    // Refilled even when the grid was kept, since the second argument depends on the operation and
    // the user may have gone back to change it.
    FGrade->PreencheLista(lvProdutos, op == opCriaProdutos ? 0 : 1);
    // Setting a state is also what makes Qt draw a check box on the row. Starting unchecked means
    // Step4 waits for an explicit choice.
    for (int i = 0; i < lvProdutos->topLevelItemCount(); ++i)
      lvProdutos->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  }
}

// Builds the summary on arrival at the last page, so it reflects the selections as they stand
// then. Other pages are left alone.
void TfdGradeNumeradaAssistente::PageEntered()
{
  if (PageControl->currentWidget() != StepN)
    return;
  QString titulo, texto;
  switch (Operacao()) {
  case opCriaBase:
    titulo = QStringLiteral("Criação de novo produto base.");
    texto = QStringLiteral(
                "Será criado um novo produto base que poderá ser utilizado na definição de uma nova grade "
                "de produtos. O produto %1 será copiado com o código %2.")
                .arg(cCODIGOPRDORIGEM->Text(), eNovoProdutoBase->text());
    break;
  case opCriaProdutos:
    titulo = QStringLiteral("Criação de novos produtos de grade.");
    texto = QStringLiteral(
                "Serão criados %1 novos produtos de grade associados ao produto base %2. Este processo "
                "pode ser demorado.")
                .arg(Marcados())
                .arg(cCODIGOPRDBASE->Text());
    break;
  case opAtualizaProdutos:
    titulo = QStringLiteral("Copiar dados do produto base para produtos de grade.");
    texto = QStringLiteral(
                "O produto base %1 será copiado para o(s) %2 produto(s) de grade selecionado(s). Este "
                "processo pode ser demorado.")
                .arg(cCODIGOPRDBASE->Text())
                .arg(Marcados());
    break;
  case opCopiaGrade:
    titulo = QStringLiteral("Criação de nova grade numerada.");
    texto = QStringLiteral(
                "Será criada um nova grade numerada para o produto base %1 com a mesma estrutura da grade "
                "%2.")
                .arg(cCODIGOPRDGRADE->Text(), cIDGRD->Text());
    break;
  case opNenhuma: break;
  }
  lblStepNTitle->setText(titulo);
  reStepN->setPlainText(texto);
  btnNext->setEnabled(false);
}

// Derives the buttons from the visible page and its inputs. Pages without a test of their own,
// such as Step0, keep proximo true.
void TfdGradeNumeradaAssistente::UpdateState()
{
  QWidget* pagina = PageControl->currentWidget();
  btnBack->setEnabled(pagina != Step0);
  bool proximo = true;
  if (pagina == Step1)
    proximo = Operacao() != opNenhuma;
  else if (pagina == Step2)
    proximo = Campo("IDPRD") != 0 && !eNovoProdutoBase->text().isEmpty();
  else if (pagina == Step3)
    proximo = Campo("IDPRDBASE") != 0;
  else if (pagina == Step4)
    proximo = Marcados() > 0;
  else if (pagina == Step5)
    proximo = Campo("IDPRDBASE") != 0 && Campo("IDGRD") != 0;
  else if (pagina == StepN) {
    proximo = false;
    // btnExecutarClick disables btnExecutar, so a state refresh during or after the run keeps
    // Cancel disabled too.
    btnCancel->setEnabled(btnExecutar->isEnabled());
  }
  btnNext->setEnabled(proximo);
  if (pagina == Step2 || pagina == Step3 || pagina == Step5)
    btnBack->setEnabled(proximo);
}

// Follows one of two paths. Copying a grid closes the form first, can join a transaction already
// open and reports failure by throwing; the other operations open their own transaction, close the
// form afterwards and report through a message box.
void TfdGradeNumeradaAssistente::btnExecutarClick()
{
  // Both buttons go off before any work, so a second click cannot start the operation again.
  btnExecutar->setEnabled(false);
  btnCancel->setEnabled(false);
  TDatabase* db = QXSApplication()->Database();
  ResolveDatabase(db);
  const TOperacao op = Operacao();
  // Borrowed pointers, in list order; nothing here deletes them. Operations that don't work on
  // cells ignore the list.
  QList<TItemGradeNumerada*> marcados;
  for (int i = 0; i < lvProdutos->topLevelItemCount(); ++i)
    if (lvProdutos->topLevelItem(i)->checkState(0) == Qt::Checked)
      marcados << ItemDeGna(lvProdutos->topLevelItem(i));
  // Also called after a failure and before the grid copy, so mrOk tells a modal caller that the
  // wizard ended, not that the operation succeeded.
  const auto fecha = [this] {
    if (Modal())
      SetModalResult(mrOk);
    else
      Close();
  };
  TCopiaProduto copia(db);
  if (op == opCopiaGrade) {
    // Both keys are read before fecha(), so the rest of this path needs nothing from the closed
    // form.
    const int base = Campo("IDPRDBASE"), grade = Campo("IDGRD");
    fecha();
    if (!base || !grade)
      return;
    // When a transaction is already active, the copy runs inside it, and commit or rollback is
    // left to the code that started it.
    const bool propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    try {
      copia.CopiaGrade(base, grade);
      if (propria)
        db->Commit();
    } catch (const Exception& e) {
      if (propria)
        db->Rollback();
      throw Exception(QStringLiteral("Ocorreu um erro ao criar a grade numerada: \r\n%1").arg(e.Message()));
    }
    return;
  }
  QString sucesso, falha;
  // Stays outside the try: if starting fails, there is no transaction for the handler to roll
  // back.
  db->StartTransaction();
  try {
    switch (op) {
    case opCriaBase: {
      // Set before the work because the handler needs it; its %1 remains open for the exception's
      // message. sucesso is filled after the work, once there is something to announce.
      falha = QStringLiteral("Falha na criação do produto base:\r\n%1");
      copia.CriaProdutoBase(Campo("IDPRD"), eNovoProdutoBase->text(), eNomeLinha->text(), eNomeColuna->text());
      sucesso = QStringLiteral("Produto Base %1 criado com sucesso.").arg(eNovoProdutoBase->text());
      break;
    }
    case opCriaProdutos:
      falha = QStringLiteral("Falha na criação dos produtos de grade:\r\n%1");
      // All marked cells share the transaction: with five marked and an exception on the third,
      // the first two are undone as well.
      for (TItemGradeNumerada* it : marcados)
        copia.CriaProdutoGrade(FGrade->IdGrd, it->CodigoLinha, it->CodigoColuna, it->CodigoProduto);
      sucesso = QStringLiteral("Produtos de grade criados com sucesso.");
      break;
    case opAtualizaProdutos:
      falha = QStringLiteral("Falha na atualização dos produtos de grade:\r\n%1");
      // Works from the IdPrd of each cell, unlike creation, which passes the row, column and
      // product codes.
      for (TItemGradeNumerada* it : marcados)
        copia.AtualizaProdutoGrade(Campo("IDPRDBASE"), it->IdPrd);
      sucesso = QStringLiteral("Produtos de grade atualizados com sucesso.");
      break;
    default: break;
    }
    db->Commit();
  } catch (const Exception& e) {
    // Rolling back before the dialog avoids holding the transaction open while the message waits
    // for the user.
    db->Rollback();
    fecha();
    MessageDlg(falha.arg(e.Message()), mtError, mbOK);
    return;
  }
  fecha();
  // Empty when no operation matched in the switch, in which case the form closes without a
  // message.
  if (!sucesso.isEmpty())
    MessageDlg(sucesso, mtInformation, mbOK);
}
