/*
 * Edits the logged-in user's preferences through the settings object QXSUserSetup returns. The
 * constructor builds the controls, FormCreate fills the check boxes from that object, and
 * btnOKCancelClick writes them back on OK before closing the form. Nothing is stored while the
 * user clicks, so Cancel has nothing to undo.
 */
#include "UserPref.h"
#include "QXSApplication.h"
#include "QXSUserSetup.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfdUserPref::TfdUserPref(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdUserPref"));
  SetCaption(QStringLiteral("Configurações de Usuário"));
  HelpContext = 30127;
  auto* v = new QVBoxLayout(this);
  const auto check = [this](QWidget* Pai, QLayout* L, const char* Nome, const QString& Texto) {
    auto* c = new QCheckBox(Texto, Pai);
    c->setObjectName(QString::fromLatin1(Nome));
    L->addWidget(c);
    return c;
  };
  gbVisualizar = new QGroupBox(QStringLiteral("Visualizar"), this);
  gbVisualizar->setObjectName(QStringLiteral("gbVisualizar"));
  auto* g = new QVBoxLayout(gbVisualizar);
  chkDialogoAntesDaVisao = check(gbVisualizar, g, "chkDialogoAntesDaVisao", QStringLiteral("Diálogo antes da Visão"));
  chkBarra = check(gbVisualizar, g, "chkBarra", QStringLiteral("Barra Global"));
  // The group is hidden, but its two boxes are still loaded in FormCreate and stored on OK, so the
  // values the user already has pass through unchanged.
  gbVisualizar->setVisible(false);
  v->addWidget(gbVisualizar);
  chkUsarEnterComoTab = check(this, v, "chkUsarEnterComoTab", QStringLiteral("Utilizar Enter como Tab"));
  chkSalvaOrdenacao = check(this, v, "chkSalvaOrdenacao", QStringLiteral("Salvar última ordenação da Visão"));
  chkMostrarQtdeRegistros =
      check(this, v, "chkMostrarQtdeRegistros", QStringLiteral("Mostrar quantidade de registros na Visão"));
  v->addStretch();
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOK = AddButton(this, b, "btnOK", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, b, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, b, "btnAjuda", QStringLiteral("&Ajuda"));
  btnAjuda->setVisible(false);
  v->addLayout(b);
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKCancelClick(mrOk); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { btnOKCancelClick(mrCancel); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { btnAjudaClick(); }));
}

void TfdUserPref::FormCreate()
{
  TfQXSForm::FormCreate();
  TQXSUserSetup* s = QXSUserSetup();
  chkDialogoAntesDaVisao->setChecked(s->GetDialogoAntesDaVisao());
  chkBarra->setChecked(s->GetBarra());
  // This setting is a number, not a flag: 1 shows as checked and any other value as unchecked. A
  // stored 2 therefore opens unchecked and becomes 0 when OK is pressed.
  chkUsarEnterComoTab->setChecked(s->GetUsarEnterComoTab() == 1);
  chkSalvaOrdenacao->setChecked(s->GetSalvaOrdenacao());
  chkMostrarQtdeRegistros->setChecked(s->GetMostrarQtdeRegistros());
}

// Serves both buttons. The modal result is set last, so the form is closed only after the five
// setters have returned; with mrCancel the setters are skipped altogether.
void TfdUserPref::btnOKCancelClick(int Resultado)
{
  if (Resultado == mrOk) {
    TQXSUserSetup* s = QXSUserSetup();
    s->SetDialogoAntesDaVisao(chkDialogoAntesDaVisao->isChecked());
    s->SetBarra(chkBarra->isChecked());
    s->SetUsarEnterComoTab(chkUsarEnterComoTab->isChecked() ? 1 : 0);
    s->SetSalvaOrdenacao(chkSalvaOrdenacao->isChecked());
    s->SetMostrarQtdeRegistros(chkMostrarQtdeRegistros->isChecked());
  }
  SetModalResult(Resultado);
}

void TfdUserPref::btnAjudaClick() { FormHelp(1, -1); }
