/*
 * Provides two edit forms for cost centres on one common page, built by MontaPaginaCCusto.
 * TfRAdCCusto works on a data module it acquires and adds the classification combos, while
 * TfdCCusto works on the global dmQXSData. Both bind the dataset before the inherited FormCreate,
 * activate it afterwards and note that in a flag, so that it is deactivated once whether the form
 * is closed or just destroyed. Both take the code mask from ColigadaAtual and close again when it
 * is blank.
 */
#include "RAdCCusto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "RAmCCusto.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QTimer>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

TfRAdCCusto* fRAdCCusto = nullptr;
TfdCCusto* fdCCusto = nullptr;

namespace {

const QString kRAdCCustoSemMascara = QStringLiteral(
    "A máscara de Centros de Custo ainda não foi cadastrada.\rPor favor cadastre-a no menu Opções / Parâmetros / "
    "Globais.");

// T can be any control class that takes a parent widget and has SetDataSource and SetDataField.
// The parent owns the control returned.
template <class T> T* RAdCCustoControle(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo)
{
  auto* c = new T(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

TQXSDBCheckBox* RAdCCustoCheck(QWidget* Pai, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                               const char* Campo)
{
  auto* c = RAdCCustoControle<TQXSDBCheckBox>(Pai, Nome, Fonte, Campo);
  c->SetCaption(Rotulo);
  // The flag columns hold the letters T and F, so both values are given to the box.
  c->ValueChecked = QStringLiteral("T");
  c->ValueUnchecked = QStringLiteral("F");
  return c;
}

// Whether the table has the short-code column (older databases lack it).
bool RAdCCustoTemReduzido()
{
  // The condition 0=1 matches no row, so the query only tests whether the statement is accepted.
  // An Exception is taken to mean that the column is missing.
  try {
    OpenSQLQuery(QStringLiteral("select codreduzido from gccusto where 0=1"), {});
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

// Builds the fields common to both forms and hands the controls back through the reference
// parameters. Pagina must not have a layout yet, because this one is installed on it; TfRAdCCusto
// later fetches it to append a row.
void MontaPaginaCCusto(TfQXSEdit* Form, QWidget* Pagina, TQXSDBEditMask*& Codigo, TQXSDBCheckBox*& Ativo,
                       TQXSDBEdit*& Nome, QLabel*& RotuloReduzido, TQXSDBEdit*& Reduzido, TQXSDBCheckBox*& Permite,
                       TQXSDBEdit*& CampoLivre)
{
  auto* f = new QFormLayout(Pagina);
  TDataSource* ds = Form->dsChild;
  auto* linha = new QHBoxLayout;
  Codigo = RAdCCustoControle<TQXSDBEditMask>(Pagina, "cCODCCUSTO", ds, "CODCCUSTO");
  Codigo->PermiteIncompleto = false;
  Codigo->VerificaExistencia = false;
  Codigo->setMinimumWidth(180);
  linha->addWidget(Codigo);
  Ativo = RAdCCustoCheck(Pagina, "cATIVO", QStringLiteral("Ativo"), ds, "ATIVO");
  linha->addWidget(Ativo);
  linha->addStretch();
  f->addRow(QStringLiteral("Código:"), linha);
  Nome = RAdCCustoControle<TQXSDBEdit>(Pagina, "cNOME", ds, "NOME");
  f->addRow(QStringLiteral("Nome:"), Nome);
  Reduzido = RAdCCustoControle<TQXSDBEdit>(Pagina, "cCODREDUZIDO", ds, "CODREDUZIDO");
  RotuloReduzido = new QLabel(QStringLiteral("Código Reduzido:"), Pagina);
  RotuloReduzido->setObjectName(QStringLiteral("lCODREDUZIDO"));
  f->addRow(RotuloReduzido, Reduzido);
  Permite = RAdCCustoCheck(Pagina, "cPERMITELANC", QStringLiteral("Permite lançamentos"), ds, "PERMITELANC");
  f->addRow(QString(), Permite);
  CampoLivre = RAdCCustoControle<TQXSDBEdit>(Pagina, "cCAMPOLIVRE", ds, "CAMPOLIVRE");
  f->addRow(QStringLiteral("Campo Livre:"), CampoLivre);
  if (!RAdCCustoTemReduzido()) {
    RotuloReduzido->hide();
    Reduzido->hide();
    // Hiding alone would leave the control tied to CODREDUZIDO, which this database lacks, so the
    // field name is taken away too.
    Reduzido->SetDataField(QString());
  }
}

// Lets the code be typed only while a record is being inserted. In any other state, or without a
// dataset, the field is read-only and takes the button colour as its background, so that it looks
// locked.
void AtualizaEdicaoCodigo(TQXSDBEditMask* Codigo, TDataSet* DataSet)
{
  if (!Codigo)
    return;
  const bool inserindo = DataSet && DataSet->State() == dsInsert;
  Codigo->SetReadOnly(!inserindo);
  QPalette p = Codigo->palette();
  p.setColor(QPalette::Base, inserindo ? QColor(Qt::white) : Codigo->palette().color(QPalette::Button));
  Codigo->setPalette(p);
}

// ---------------------------------------------------------------------------

TfRAdCCusto::TfRAdCCusto(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fRAdCCusto"));
  SetCaption(QStringLiteral("Centro de Custo"));
  Tag = 100010;
  HelpContext = 30044;
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  MontaPaginaCCusto(this, tsIdentificacao, cCODCCUSTO, cATIVO, cNOME, lCODREDUZIDO, cCODREDUZIDO, cPERMITELANC,
                    cCAMPOLIVRE);
  // The cast relies on MontaPaginaCCusto having just put a QFormLayout on this page.
  auto* f = static_cast<QFormLayout*>(tsIdentificacao->layout());
  auto* linha = new QHBoxLayout;
  cCODCLASSIFICA = RAdCCustoControle<TQXSDBLookupComboBox>(tsIdentificacao, "cCODCLASSIFICA", dsChild, "CODCLASSIFICA");
  cCODCLASSIFICA->SetKeyField(QStringLiteral("CODCLASSIFICA"));
  cCODCLASSIFICA->SetListField(QStringLiteral("CODCLASSIFICA;DESCRICAO"));
  // Both combos are bound to CODCLASSIFICA, so choosing by code or by description stores the same
  // value.
  cDESCCLASSIFICA =
      RAdCCustoControle<TQXSDBLookupComboBox>(tsIdentificacao, "cDESCCLASSIFICA", dsChild, "CODCLASSIFICA");
  cDESCCLASSIFICA->SetKeyField(QStringLiteral("CODCLASSIFICA"));
  cDESCCLASSIFICA->SetListField(QStringLiteral("DESCRICAO"));
  linha->addWidget(cCODCLASSIFICA, 1);
  linha->addWidget(cDESCCLASSIFICA, 2);
  f->addRow(QStringLiteral("Classificação:"), linha);
  resize(560, 300);
}

// The cleanup starts here because virtual calls made once the base destructor is running no longer
// reach the overrides of this class.
TfRAdCCusto::~TfRAdCCusto()
{
  // freed without Close: the module and datasets are given back all the same
  BeforeDestruction();
  if (fRAdCCusto == this)
    fRAdCCusto = nullptr;
}

void TfRAdCCusto::FormCreate()
{
  // Acquired first, as the binding, the activation and the copy handler all go through Modulo.
  Modulo = AcquireDataModule(Modulo);
  dsChild->SetDataSet(Modulo->CCusto);
  SetMainDataSource(dsChild);
  SetFormID(QStringLiteral("101041"));
  ChildCtrl->OnCopyRecords = [this](QObject*, int De, int Para, bool Todos, bool Sobrepoe) {
    Modulo->CopiaParaColigada(De, Para, Todos, Sobrepoe);
  };
  TfQXSEdit::FormCreate();
  ActivateDataSets({Modulo->CCusto, Modulo->LookClassificaCC});
  // Set only after the activation has returned, so FormClose and FormDestroy never undo one that
  // failed.
  FAbertos = true;
  cCODCLASSIFICA->SetListDataSet(Modulo->LookClassificaCC);
  cDESCCLASSIFICA->SetListDataSet(Modulo->LookClassificaCC);
}

void TfRAdCCusto::FormShow()
{
  TfQXSEdit::FormShow();
  // A mask made only of spaces counts as missing too.
  if (ColigadaAtual.MascaraCC.trimmed().isEmpty()) {
    WarningDlg(kRAdCCustoSemMascara);
    // The form is still being shown, so closing waits until control is back in the event loop.
    // With this as the context object, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { Close(); });
    return;
  }
  // Taken at each show, so the field follows the mask of the company then selected.
  cCODCCUSTO->SetMascara(ColigadaAtual.MascaraCC);
  DoStateChange();
  // A null field stands for the whole record and sets the caption for the one already current.
  DoDataChange(nullptr);
}

void TfRAdCCusto::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  if (FAbertos && Modulo) {
    // The datasets are given up at close, but the module stays until FormDestroy. Clearing the
    // flag keeps FormDestroy from deactivating them again.
    FAbertos = false;
    DeactivateDataSets({Modulo->CCusto, Modulo->LookClassificaCC});
  }
}

void TfRAdCCusto::FormDestroy()
{
  // Does its work only for a form destroyed without being closed. The datasets belong to the
  // module, so this comes before its release.
  if (FAbertos && Modulo) {
    FAbertos = false;
    DeactivateDataSets({Modulo->CCusto, Modulo->LookClassificaCC});
  }
  TfQXSEdit::FormDestroy();
  if (Modulo)
    ReleaseDataModule(Modulo);
  // DoStateChange and DoDataChange test for this null, so a late call finds no released module.
  Modulo = nullptr;
}

void TfRAdCCusto::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  AtualizaEdicaoCodigo(cCODCCUSTO, Modulo ? Modulo->CCusto : nullptr);
}

void TfRAdCCusto::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (!Field && Modulo) {
    const QString titulo = Modulo->DescricaoCCusto();
    // Without a description the caption goes back to the form's own title.
    SetCaption(titulo.isEmpty() ? BaseCaption : titulo);
  }
}

// ---------------------------------------------------------------------------

TfdCCusto::TfdCCusto(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCCusto"));
  SetCaption(QStringLiteral("Centro de Custo"));
  Tag = 100010;
  HelpContext = 30044;
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("Identificação"));
  // This form does not keep the short-code label, so a local takes the pointer; the label itself
  // belongs to the page.
  QLabel* rotulo = nullptr;
  MontaPaginaCCusto(this, id, cCODCCUSTO, cATIVO, cNOME, rotulo, cCODREDUZIDO, cPERMITELANC, cCAMPOLIVRE);
  resize(560, 280);
}

TfdCCusto::~TfdCCusto()
{
  BeforeDestruction();
  // Does nothing after a normal close, because FormClose has already cleared the flag.
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->CCusto});
  }
  if (fdCCusto == this)
    fdCCusto = nullptr;
}

void TfdCCusto::FormCreate()
{
  // This form acquires no module of its own, so the global one has to exist before the first
  // binding.
  if (!dmQXSData)
    throw Exception(QStringLiteral("Módulo global de dados não criado."));
  dsChild->SetDataSet(dmQXSData->CCusto);
  SetMainDataSource(dsChild);
  SetFormID(QStringLiteral("101041"));
  // the copy of this form writes nothing: it says so instead of seeming to succeed
  ChildCtrl->OnCopyRecords = [](QObject*, int, int, bool, bool) {
    WarningDlg(QStringLiteral("Nenhum registro foi copiado."));
  };
  TfQXSEdit::FormCreate();
  ActivateDataSets({dmQXSData->CCusto});
  FAberto = true;
}

void TfdCCusto::FormShow()
{
  TfQXSEdit::FormShow();
  if (ColigadaAtual.MascaraCC.trimmed().isEmpty()) {
    WarningDlg(kRAdCCustoSemMascara);
    QTimer::singleShot(0, this, [this] { Close(); });
    // Leaves before the mask is applied, since the form is about to close.
    return;
  }
  cCODCCUSTO->SetMascara(ColigadaAtual.MascaraCC);
  DoStateChange();
}

void TfdCCusto::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->CCusto});
  }
}

void TfdCCusto::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // Without the global module a null dataset is passed, which leaves the code read-only.
  AtualizaEdicaoCodigo(cCODCCUSTO, dmQXSData ? dmQXSData->CCusto : nullptr);
}
