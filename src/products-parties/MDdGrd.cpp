/*
 * Edits an item grid: a header record on dsChild and its items in gridItens, both held by the data
 * module in Modulo. Typing in the items goes through TGrdEditorItens, which writes each cell into
 * the dataset; Commit and Rollback then hand all pending changes to the module in one call.
 * FormCreate acquires the module and opens the header, FormShow reopens the items and attaches
 * them, and FormDestroy detaches them before the module is released. The caption and two column
 * titles follow the name set in the parameters.
 */
#include "MDdGrd.h"
#include "MDParametros.h"
#include "MDdmGrd.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSEditorGrade.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdGrd* fdGrd = nullptr;

namespace {

// Falls back to "Grade Numerada" when there are no parameters or the name is blank, so a name of
// two spaces gives the fallback too.
QString NomeGradeGrdd()
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString n = p ? p->NomeGradeNumerada().trimmed() : QString();
  return n.isEmpty() ? QStringLiteral("Grade Numerada") : n;
}

// Typing in the item grid: Insert (or Down on the last row) adds an item; F2, Enter or a
// typed key opens the cell's editor, which Enter or Tab writes (Tab going to the next
// cell) and Esc drops. "Ativo/Inativo" is chosen from its two values.
class TGrdEditorItens : public TEditorCelulasGrade {
public:
  using TEditorCelulasGrade::TEditorCelulasGrade;

protected:
  TDataSet* Dados() const override { return FGrade->DataSet(); }
  bool TeclaEditor(int Tecla) override
  {
    switch (Tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: RunGuarded([this] { Grava(0); }); return true;
    case Qt::Key_Tab: RunGuarded([this] { Grava(1); }); return true;
    case Qt::Key_Escape: Fecha(); return true;
    default: return false;
    }
  }

private:
  // With no current cell the column is -1 and becomes 0. std::clamp needs at least one column, so
  // the grid gets its columns before this editor is created.
  int Coluna() const { return std::clamp(FGrade->currentIndex().column(), 0, FGrade->ColumnCount() - 1); }
  // The stored column of a grid column: the lookup shows INATIVO.
  QString Campo(int Coluna) const
  {
    const QString nome = FGrade->Columns(Coluna)->FieldName;
    return nome == QLatin1String("ATIVOINATIVO") ? QStringLiteral("INATIVO") : nome;
  }
  // Inicio is the text that opened the editor, or empty to start from the stored value. A closed
  // or read-only dataset opens no editor.
  void Edita(const QString& Inicio) override
  {
    TDataSet* d = Dados();
    if (!d->Active() || !d->CanModify())
      return;
    // An empty dataset has no row to type into, so an item is inserted first; a row already being
    // inserted is kept.
    if (d->IsEmpty() && d->State() != dsInsert)
      Insere();
    const int coluna = Coluna();
    Vai(d->CurrentRecordIndex(), coluna);
    // Kept for Grava, which writes to the field the editor was opened on without working it out
    // again from the current cell.
    FCampo = Campo(coluna);
    TField* f = d->FieldByName(FCampo);
    QWidget* editor;
    if (FCampo == QLatin1String("INATIVO")) {
      auto* lista = new QComboBox(FGrade->viewport());
      lista->addItem(QStringLiteral("Ativo"), 0);
      lista->addItem(QStringLiteral("Inativo"), 1);
      lista->setCurrentIndex(f->AsInteger() == 1 ? 1 : 0);
      // Typing "i" selects "Inativo" and "a" selects "Ativo"; a text that starts neither leaves
      // the stored value selected.
      if (!Inicio.isEmpty())
        for (int i = 0; i < lista->count(); ++i)
          if (lista->itemText(i).startsWith(Inicio, Qt::CaseInsensitive))
            lista->setCurrentIndex(i);
      editor = lista;
    } else {
      auto* texto = new QLineEdit(FGrade->viewport());
      // A field without a size gets 32767, the line edit's own default limit. In the next step
      // typed text replaces the old value instead of being added to it.
      texto->setMaxLength(f->Size > 0 ? f->Size : 32767);
      texto->setText(Inicio.isEmpty() ? f->AsString() : Inicio);
      editor = texto;
    }
    editor->setObjectName(QStringLiteral("EditorItem"));
    MostraEditor(editor);
  }
  // Writes the editor's value into the item, then moves Passo cells to the right.
  void Grava(int Passo)
  {
    if (!FEditor)
      return;
    QVariant valor;
    if (auto* lista = qobject_cast<QComboBox*>(FEditor.data()))
      valor = lista->currentData();
    else if (auto* texto = qobject_cast<QLineEdit*>(FEditor.data()))
      valor = texto->text();
    // The value and the field name are both taken before Fecha, so nothing below depends on the
    // closed editor.
    const QString campo = FCampo;
    Fecha();
    TDataSet* d = Dados();

    TField* f = d->FieldByName(campo);
    // A value that compares equal is skipped while the dataset is in browse, so passing over a
    // cell with Enter or Tab does not put the item into edit.
    if (f->AsVariant() != valor || d->State() != dsBrowse) {
      if (d->State() != dsInsert && d->State() != dsEdit)
        d->Edit();
      // Emptied text clears the field instead of storing an empty string.
      if (valor.toString().isEmpty())
        f->Clear();
      else
        f->SetAsString(valor.toString());
    }
    // Stops at the last column: with five columns, Tab on column 4 asks for 5 and stays on 4.
    if (Passo)
      Vai(d->CurrentRecordIndex(), std::min(Coluna() + Passo, FGrade->ColumnCount() - 1));
  }
  QString FCampo;
};

}  // namespace

TfdGrd::TfdGrd(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdGrd"));
  SetCaption(QStringLiteral("Grade Numerada"));
  HelpContext = 5252;
  ChildCtrl->FormID = QStringLiteral("310142");
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* v = new QVBoxLayout(tsIdentificacao);
  auto* f = new QFormLayout;
  cCODGRD = AdicionaEditDB(tsIdentificacao, f, "cCODGRD", QStringLiteral("Código:"), dsChild, "CODGRD");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  v->addLayout(f);
  dsItmGrd = new TQXSDataSource(this);
  dsItmGrd->setObjectName(QStringLiteral("dsItmGrd"));
  gridItens = new TQXSDBGrid(tsIdentificacao);
  gridItens->setObjectName(QStringLiteral("gridItens"));
  gridItens->SetDataSource(dsItmGrd);
  gridItens->AddColumn(QStringLiteral("CODITMGRD"), QStringLiteral("Código"));
  gridItens->AddColumn(QStringLiteral("CODITMGRD1"), QStringLiteral("1ª Grade"));
  gridItens->AddColumn(QStringLiteral("CODITMGRD2"), QStringLiteral("2ª Grade"));
  gridItens->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição  do Item"))->SetWidth(220);
  gridItens->AddColumn(QStringLiteral("ATIVOINATIVO"), QStringLiteral("Ativo/Inativo"));
  v->addWidget(gridItens, 1);
  new TGrdEditorItens(gridItens);
  // Modulo is read when the copy runs, not here, as it is still null until FormCreate.
  ChildCtrl->OnCopyRecords = [this](QObject*, int, int Para, bool Todos, bool Sobrepoe) {
    Modulo->CopiaParaColigada(Para, Todos, Sobrepoe);
  };
  resize(620, 440);
}

TfdGrd::~TfdGrd()
{
  // Destroying a second instance must not clear the pointer to the one still registered.
  if (fdGrd == this)
    fdGrd = nullptr;
}

void TfdGrd::FormCreate()
{
  Modulo = AcquireDataModule(fdmGrd);
  Modulo->AbreGrades();
  dsChild->SetDataSet(Modulo->qGrd);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  // the data module writes the grid with its items
  ControlUpdates = false;
}

void TfdGrd::FormShow()
{
  // The items are read again on each show before the grid is attached. The titles come last
  // because they read the current CODGRD.
  Modulo->ReabreItens();
  dsItmGrd->SetDataSet(Modulo->qItmGrd);
  TfQXSEdit::FormShow();
  AtualizaTitulos();
}

void TfdGrd::FormDestroy()
{
  // The grid lets go of the items before their query is closed and the module released. Clearing
  // Modulo afterwards keeps IsModified valid and prevents a second release.
  dsItmGrd->SetDataSet(nullptr);
  TfQXSEdit::FormDestroy();
  if (Modulo) {
    Modulo->qItmGrd->Close();
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

// Pending items count as a change even when the header itself is untouched.
bool TfdGrd::IsModified() { return TfQXSEdit::IsModified() || (Modulo && Modulo->TemAlteracoes()); }

void TfdGrd::Commit()
{
  // The header row under edit is posted first so that the module's write includes it. A false
  // result raises EAbort, so the caller does not carry on as if the grid were saved.
  if (IsEditing())
    GetDataSet()->Post();
  if (!Modulo->GravaAlteracoes())
    throw EAbort();
}

void TfdGrd::Rollback()
{
  Modulo->DesfazAlteracoes();
  TfQXSEdit::Rollback();
}

void TfdGrd::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* ds = GetDataSet();
  // The code of an existing grid is locked during an edit; on an insert it can be typed.
  cCODGRD->SetReadOnly(ds && ds->State() == dsEdit);
}

void TfdGrd::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // A null Field means the change is not tied to one field, as when the current record moves; the
  // titles need refreshing then.
  if (!Field)
    AtualizaTitulos();
}

void TfdGrd::AtualizaTitulos()
{
  const QString nome = NomeGradeGrdd();
  TDataSet* ds = GetDataSet();
  // A closed dataset counts as no code. With the name "Grade Numerada", code 12 gives "Grade
  // Numerada: Cod. 12", and an empty code gives the name alone.
  const QString codigo = ds && ds->Active() ? ds->FieldByName(QStringLiteral("CODGRD"))->AsString() : QString();
  SetCaption(codigo.isEmpty() ? nome : nome + QStringLiteral(": Cod. ") + codigo);
  // Indexes 1 and 2 are the two coordinate columns, in the order the constructor adds them;
  // reordering the AddColumn calls would put these titles on the wrong columns.
  if (gridItens->ColumnCount() > 2) {
    gridItens->Columns(1)->Title.Caption = QStringLiteral("1ª ") + nome;
    gridItens->Columns(2)->Title.Caption = QStringLiteral("2ª ") + nome;
    gridItens->viewport()->update();
  }
}
