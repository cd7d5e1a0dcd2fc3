// The list and edit-form bases shared by the security registries.
#include "SegCadastro.h"
#include "PLmSecurity.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "DlgFiltro.h"
#include "core/Exception.h"
#include "ui/Actions.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

// ---------------------------------------------------------------------------------------
// List

TfvSegCadastro::TfvSegCadastro(QWidget* Owner, const QString& Titulo, const QString& Tabela)
    : TfQXSView(Owner), FTitulo(Titulo)
{
  btnFiltro = NovoBotao("btnFiltro", QStringLiteral("Filtro"), QStringLiteral("Filtro"));
  connect(btnFiltro, &QToolButton::clicked, this, Guarded([this] { btnFiltroClick(); }));
  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->TableInSelect = Tabela;
  DlgFiltro->UserMode = umGlobal;
  // The delete button goes through the wrapper below, which also refreshes the list.
  SetControlOnClick(btnExcluir, [this] { btnExcluirCadastroClick(); });
}

TfvSegCadastro::~TfvSegCadastro() = default;

QToolButton* TfvSegCadastro::NovoBotao(const char* Nome, const QString& Texto, const QString& Dica)
{
  auto* b = new QToolButton(ToolbarAction);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setText(Texto);
  b->setToolTip(Dica);
  b->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(b);
  return b;
}

void TfvSegCadastro::btnFiltroClick()
{
  // The user is set on each click, so the dialog works for whoever is logged in at that moment.
  DlgFiltro->User = QXSApplication()->GetCodUsuario();
  // the filter service works with the list's own dialog
  QString clausula, nome;
  // A cancelled dialog leaves both the list and the caption as they were.
  if (!ExecuteFilter(DlgFiltro->TableInSelect, clausula, nome))
    return;
  Filtra(clausula);
  // An empty clause brings back the plain title; otherwise it reads like "Perfis [Filtrado por:
  // Ativos]".
  SetCaption(clausula.trimmed().isEmpty() ? FTitulo : QStringLiteral("%1 [Filtrado por: %2]").arg(FTitulo, nome));
}

QString TfvSegCadastro::Condicao() const { return DlgFiltro ? DlgFiltro->Clausula : QString(); }

// Reopening loads the copied rows but loses the position, so the first new code is located
// afterwards. Codigos is separated by carriage returns: "12\r15" goes to 12, and an empty text
// leaves the position as Open set it.
void TfvSegCadastro::ReabreNaCopia(TDataSet* D, const QString& Chave, const QString& Codigos)
{
  D->Close();
  D->Open();
  const QString primeiro = Codigos.split(u'\r').value(0).trimmed();
  if (!primeiro.isEmpty())
    D->Locate(Chave, primeiro);
}

void TfvSegCadastro::btnExcluirCadastroClick()
{
  try {
    btnExcluirClick();
  } catch (const EAbort&) {
    // An abort can follow a deletion already made, so the list is refreshed before it is passed
    // on. Other errors go through without a refresh.
    btnRefreshClick();
    throw;
  }
}

// ---------------------------------------------------------------------------------------
// Edit form

TfdSegCadastro::TfdSegCadastro(QWidget* Owner) : TfQXSEdit(Owner)
{
  // the data module deletes the row itself and ends with a silent abort
  SetControlOnClick(btnExcluir, [this] {
    try {
      btnExcluirClick();
    } catch (const EAbort&) {
      // Reopening drops the deleted row from the form; the abort then continues to the caller.
      Principal()->Close();
      Principal()->Open();
      throw;
    }
  });
}

TfdSegCadastro::~TfdSegCadastro() = default;

QWidget* TfdSegCadastro::NovaPagina(const char* Nome, const QString& Titulo)
{
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  // The page is made without a parent; addTab gives it to the tab widget, which then owns it.
  PageCtrl->addTab(p, Titulo);
  return p;
}

void TfdSegCadastro::FormCreate()
{
  if (QXSApplication()->IsSupervisor())
    ApplyFieldRights = false;
  else
    CanInsert = CanDelete = false;
  TfQXSEdit::FormCreate();
  // The security data module has to exist before Principal is asked for its dataset.
  CriaDmSecurity();
  TDataSet* p = Principal();
  dsChild->SetDataSet(p);
  SetMainDataSource(dsChild);
  // The previous handler is saved so that the new one can call it first and FormDestroy can put it
  // back.
  FAfterScroll = p->AfterScroll;
  p->AfterScroll = [this](TDataSet* D) {
    if (FAfterScroll)
      FAfterScroll(D);
    RunGuarded([this] { AposMover(); });
  };
}

void TfdSegCadastro::FormDestroy()
{
  // The handler captures this form, so it is removed before FechaCadastro and the base clean-up.
  // Without the data module, Principal is not asked.
  if (dmSecurity)
    Principal()->AfterScroll = FAfterScroll;
  FechaCadastro();
  TfQXSEdit::FormDestroy();
}
