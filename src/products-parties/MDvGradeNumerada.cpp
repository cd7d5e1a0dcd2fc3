/*
 * Lists the numbered grids by product and offers a wizard for them from the toolbar. FormCreate
 * acquires the data module and opens its details, which FormDestroy closes again when no other
 * user seems to remain. After the wizard closes, the list is read again. RegistraGradeNumerada
 * pairs the list with its edit form and adds the menu target.
 */
#include "MDvGradeNumerada.h"
#include "MDdGradeNumerada.h"
#include "MDdGradeNumeradaAssistente.h"
#include "MDmGradeNumerada.h"
#include "Main.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

TfvGradeNumerada* fvGradeNumerada = nullptr;

TfvGradeNumerada::TfvGradeNumerada(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvGradeNumerada"));
  SetCaption(QStringLiteral("Grades Numeradas por Produto"));
  HelpContext = 5253;
  ChildCtrl->FormID = QStringLiteral("312261");
  Grid->AddColumn(QStringLiteral("IDGRD"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("CODIGOPRD"), QStringLiteral("Código do Produto"));
  Grid->AddColumn(QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Fantasia"))->SetWidth(240);
  Grid->AddColumn(QStringLiteral("NOMELINHA"), QStringLiteral("Nome da Linha"));
  Grid->AddColumn(QStringLiteral("NOMECOLUNA"), QStringLiteral("Nome da Coluna"));
  // Takes the member pointer by reference, so the new button is stored in the field. Both buttons
  // get their text as tooltip too.
  const auto botao = [this](QToolButton*& B, const char* Nome, const QString& Texto) {
    B = new QToolButton(ToolbarAction);
    B->setObjectName(QString::fromLatin1(Nome));
    B->setText(Texto);
    B->setToolTip(Texto);
    B->setAutoRaise(true);
    ToolbarAction->layout()->addWidget(B);
  };
  botao(btnProdutoBase, "btnProdutoBase", QStringLiteral("Produto Base"));
  btnProdutoBase->setVisible(false);
  botao(btnAssistente, "btnAssistente", QStringLiteral("Assistente de Grade Numerada"));
  // Guarded wraps the click, as an exception must not travel out through Qt's signal delivery.
  connect(btnAssistente, &QToolButton::clicked, this, Guarded([this] { btnAssistenteClick(); }));
  resize(680, 400);
}

TfvGradeNumerada::~TfvGradeNumerada()
{
  if (fvGradeNumerada == this)
    fvGradeNumerada = nullptr;
}

void TfvGradeNumerada::FormCreate()
{
  Modulo = AcquireDataModule(dmGradeNumerada);
  Modulo->AbreDetalhes();
  dsChild->SetDataSet(Modulo->qGRADE);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvGradeNumerada::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (Modulo) {
    // Tag is read as the number of users, and before the release. At 1 this form is the last one
    // and closes the details; at 2 another user still needs them open.
    if (Modulo->Tag <= 1)
      Modulo->FechaDetalhes();
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfvGradeNumerada::btnAssistenteClick()
{
  {
    // The inner block destroys the wizard before the refresh below starts.
    TfdGradeNumeradaAssistente assistente(this);
    assistente.ShowModal();
  }
  // The answer of ShowModal is not looked at, so the list is read again even after a cancelled
  // wizard.
  btnRefreshClick();
}

void RegistraGradeNumerada()
{
  // not among the pairs the main window registers at its start: the list finds its form here
  FormRegistry->RegisterPair(fvGradeNumerada, fdGradeNumerada);
  RegisterMenuTarget(QStringLiteral("TfvGradeNumerada"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvGradeNumerada), FormClassOf<TfvGradeNumerada>(), false);
  });
}
