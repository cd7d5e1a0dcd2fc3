/*
 * Builds the list window of the formulas, with a syntax check, a reference search and a confirmed
 * deletion, and registers the menu targets that open it and the stored-SQL list. The rows come
 * from a dataset that a replaceable procedure supplies: it is bound when the form is created and
 * opened when the form is shown. The syntax check walks that same dataset, so it has to put the
 * current row back afterwards. The copy procedure is only held here for other code to install and
 * fetch.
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
#include "QXSProgress.h"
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

// Window variables, handed over by reference to the form registry and to ShowChildForm. They stay
// at file scope because those references must outlive the calls.
TfvFormulas* fvFormulas = nullptr;
TfdFormulas* fdFormulas = nullptr;
TfvConsSQL* fvConsSQL = nullptr;

// The global data module's formula dataset, found by its names.
TDataSet* FormulasDoModulo()
{
  // The module is searched under the Qt application object first and under Application only when
  // that gives nothing. The result is null when the module or its direct child is not found, and
  // FormulaDataSet turns that into an exception.
  QObject* raiz = QCoreApplication::instance();
  QObject* dm = raiz ? raiz->findChild<QObject*>(QStringLiteral("dmQXSData")) : nullptr;
  if (!dm && Application)
    dm = Application->findChild<QObject*>(QStringLiteral("dmQXSData"));
  return dm ? dm->findChild<TDataSet*>(QStringLiteral("Formula"), Qt::FindDirectChildrenOnly) : nullptr;
}

// A static inside the function is built at the first call, so the setter works even when it is
// called during the start-up of another file.
TFormulaDataSetProc& FormulaDataSetHolder()
{
  static TFormulaDataSetProc proc = &FormulasDoModulo;
  return proc;
}

// Starts empty, and calling an empty std::function throws, so callers must test it first.
TCopiaFormulasProc& CopiaFormulasHolder()
{
  static TCopiaFormulasProc proc;
  return proc;
}

}  // namespace

// Returns the procedure that was in place, so that a caller can put it back later.
TCopiaFormulasProc SetCopiaFormulasProc(TCopiaFormulasProc Proc)
{
  TCopiaFormulasProc old = CopiaFormulasHolder();
  CopiaFormulasHolder() = std::move(Proc);
  return old;
}

const TCopiaFormulasProc& CopiaFormulasProc() { return CopiaFormulasHolder(); }

TFormulaDataSetProc SetFormulaDataSetProc(TFormulaDataSetProc Proc)
{
  TFormulaDataSetProc old = FormulaDataSetHolder();
  // An empty Proc brings back the default lookup. The holder therefore always has something to
  // call, and FormulaDataSet needs no test before calling it.
  FormulaDataSetHolder() = Proc ? std::move(Proc) : TFormulaDataSetProc(&FormulasDoModulo);
  return old;
}

TDataSet* FormulaDataSet()
{
  // The procedure is asked at each call and nothing is cached, so a replaced procedure takes
  // effect at once.
  TDataSet* d = FormulaDataSetHolder()();
  if (!d)
    throw Exception(QStringLiteral("Data-module não criado!!!"));
  return d;
}

// ---------------------------------------------------------------------------
// TfvFormulas

TfvFormulas::TfvFormulas(QWidget* Owner) : TfQXSView(Owner)
{
  // The initialiser of a static runs once, so a second window does not register the pair again.
  // The comma expression only gives the variable a value.
  static const bool registrado = (FormRegistry->RegisterPair(fvFormulas, fdFormulas), true);
  Q_UNUSED(registrado);
  SetName(QStringLiteral("fvFormulas"));
  SetCaption(QStringLiteral("Fórmulas"));
  SetFormID(QStringLiteral("101060"));
  Tag = 100012;
  HelpContext = 30051;
  ChildCtrl->ModalLinkForm = true;
  Grid->AddColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("TITULO"), QStringLiteral("Título"));
  Grid->AddColumn(QStringLiteral("CRITICAGLOBAL"), QStringLiteral("Crítica global"));
  Grid->AddColumn(QStringLiteral("INDSELECAO"), QStringLiteral("Fórmula de seleção"));
  auto* bar = static_cast<QBoxLayout*>(ToolbarAction->layout());
  // Each button goes directly to the right of btnExcluir and pushes the earlier ones along.
  // Created as Referências, Verificar, Teste, they therefore read Teste, Verificar, Referências
  // from left to right.
  auto botao = [&](QToolButton*& B, const char* Nome, const char* Dica) {
    B = new QToolButton(ToolbarAction);
    B->setObjectName(QString::fromLatin1(Nome));
    B->setText(QString::fromUtf8(Dica));
    B->setToolTip(B->text());
    B->setAutoRaise(true);
    bar->insertWidget(bar->indexOf(btnExcluir) + 1, B);
  };
  botao(btnReferencias, "btnReferencias", "Procurar Referências");
  botao(btnVerificar, "btnVerificar", "Verificar a sintaxe das fórmulas");
  botao(btnTeste, "btnTeste", "Teste de Fórmulas");
  btnTeste->setVisible(QXSApplication()->PrivateBuild);
  connect(btnTeste, &QToolButton::clicked, this, Guarded([this] {
            // The dialog has this window as owner, but the unique_ptr destroys it as soon as
            // ShowModal returns or throws.
            std::unique_ptr<TfdTesteFormulas> teste(new TfdTesteFormulas(this));
            teste->ShowModal();
          }));
  connect(btnVerificar, &QToolButton::clicked, this, Guarded([this] { btnVerificarClick(); }));
  connect(btnReferencias, &QToolButton::clicked, this, Guarded([this] { btnReferenciasClick(); }));
  SetControlOnClick(btnExcluir, [this] { btnExcluirFormulaClick(); });
}

TfvFormulas::~TfvFormulas() = default;

void TfvFormulas::FormCreate()
{
  TfQXSView::FormCreate();
  // FormulaDataSet throws when there is no dataset, so the form is not created without one.
  dsChild->SetDataSet(FormulaDataSet());
  SetMainDataSource(dsChild);
}

void TfvFormulas::FormShow()
{
  TfQXSView::FormShow();
  TDataSet* d = GetDataSet();
  if (d && !d->Active())
    d->Open();
  // Set only when the form is shown; btnReferenciasClick tests again for an empty list.
  btnReferencias->setEnabled(d && !d->IsEmpty());
}

QStringList TfvFormulas::VerificaSintaxe(TQXSProgress* Progresso)
{
  QStringList erros;
  TDataSet* d = GetDataSet();
  if (!d || !FormulaCorrente)
    return erros;
  // The walk moves the cursor that the grid shares. The bookmark keeps the user's row, and the
  // disabled controls keep the grid from following each step.
  const TBookmark marca = d->GetBookmark();
  d->DisableControls();
  try {
    if (Progresso)
      Progresso->SetMax(d->RecordCount());
    for (d->First(); !d->Eof(); d->Next()) {
      if (Progresso)
        Progresso->SetPosition(1);
      TCodigoFormula codigo;
      const int erro = FormulaCorrente->Compile(d->FieldByName(QStringLiteral("TEXTO"))->AsString(), codigo);
      // A negative width pads on the right: code "F1" fills 8 characters and a longer title is cut
      // at 30. The columns line up because MostraErros uses a fixed-pitch font.
      if (erro != 0)
        erros << QStringLiteral("%1 - %2 : %3")
                     .arg(d->FieldByName(QStringLiteral("CODIGO"))->AsString().left(8), -8)
                     .arg(d->FieldByName(QStringLiteral("TITULO"))->AsString().left(30), -30)
                     .arg(MensagemErroSintaxe(erro));
    }
  } catch (...) {
    // The same restoration as on the normal way out. The row is put back before the controls are
    // enabled, so they redraw on the right record.
    d->GotoBookmark(marca);
    d->EnableControls();
    throw;
  }
  d->GotoBookmark(marca);
  d->EnableControls();
  return erros;
}

std::function<void(QWidget*, const QStringList&)> TfvFormulas::MostraErros = [](QWidget* Parent,
                                                                                const QStringList& Erros) {
  QDialog janela(Parent);
  janela.setWindowTitle(QStringLiteral("Fórmulas com erros"));
  janela.resize(600, 350);
  auto* lay = new QVBoxLayout(&janela);
  auto* lista = new QListWidget(&janela);
  lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  lista->addItems(Erros);
  lay->addWidget(lista);
  janela.exec();
};

void TfvFormulas::btnVerificarClick()
{
  QStringList erros;
  // An exception is held here while the progress window runs and rethrown only after the inner
  // block has destroyed that window.
  std::exception_ptr falha;
  {
    TQXSProgress progresso;
    progresso.SetCaption(QStringLiteral("Verificação de Sintaxe"));
    progresso.SetMessage(QStringLiteral("Aguarde..."));
    // VerificaSintaxe has no test for a cancel request, so none is offered.
    progresso.CanCancel = false;
    progresso.OnExecute = [&](QObject*) {
      try {
        erros = VerificaSintaxe(&progresso);
      } catch (...) {
        falha = std::current_exception();
      }
    };
    progresso.Execute();
  }
  if (falha)
    std::rethrow_exception(falha);
  if (!erros.isEmpty())
    MostraErros(this, erros);
  ShowMessage(QStringLiteral("Operação finalizada!"));
}

void TfvFormulas::btnReferenciasClick()
{
  TDataSet* d = GetDataSet();
  if (!d || d->IsEmpty())
    return;
  ShowReferences(0, ColigadaAtual.CodColigada, PlenorbQX()->CodSistema,
                 d->FieldByName(QStringLiteral("CODIGO"))->AsString());
}

void TfvFormulas::btnExcluirFormulaClick()
{
  TDataSet* d = GetDataSet();
  if (!d || d->IsEmpty())
    return;
  // The extra button runs the reference search from within the question. An answer other than
  // mrYes leaves the formula untouched.
  const int r = MessageDlgWithDetails(
      QStringLiteral("A responsabilidade pela exclusão de Fórmulas é do usuário.\rAntes de confirmar, verifique se "
                     "esta Fórmula não é utilizada em Relatórios,\rConsultas SQL ou em outras Fórmulas através do "
                     "botão \"Procurar Referências\".\r\rConfirma exclusão?"),
      mtConfirmation, mbYes | mbNo, QStringLiteral("&Procurar Referências"), [this] { btnReferenciasClick(); }, 0);
  if (r != mrYes)
    return;
  try {
    d->Delete();
    if (CommitOnPost)
      Commit();
  } catch (const EAbort&) {
    // EAbort is caught first and passed on unchanged, so a silent cancel does not turn into the
    // error text below. Both handlers roll back before they throw.
    Rollback();
    throw;
  } catch (const Exception& e) {
    Rollback();
    throw Exception(QStringLiteral("Não foi possível excluir a fórmula.\rÉ possível que esta fórmula esteja sendo "
                                   "referenciada em módulos dentro do sistema.\r\r%1")
                        .arg(e.Message()));
  }
}

// ---------------------------------------------------------------------------

void RegistraConsultasFormulas()
{
  // Only the names and the functions are stored here; a form is opened when its function is
  // called.
  RegisterMenuTarget(QStringLiteral("TfvConsSQL"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvConsSQL), FormClassOf<TfvConsSQL>(), false); });
  RegisterMenuTarget(QStringLiteral("TfvFormulas"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvFormulas), FormClassOf<TfvFormulas>(), false); });
}
