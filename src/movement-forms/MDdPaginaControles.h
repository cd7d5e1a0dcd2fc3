#pragma once
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSEdit.h"
#include "QXSViewTools.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QHeaderView>

// Data controls of the movement form's pages made in code, each named and bound to its field.
namespace pagina {

// The label of a control, named after it: it follows the control's visible and enabled state.
inline TQXSLabel* Rotulo(QWidget* Pai, const QString& Texto, QWidget* Controle)
{
  auto* r = new TQXSLabel(Pai);
  r->setObjectName(QStringLiteral("l") + Controle->objectName().mid(1));
  r->setText(Texto);
  r->SetFocusControl(Controle);
  return r;
}

// A row of L whose label follows its control.
template <class W> W* Linha(QFormLayout* L, const QString& Rotulo, W* Controle)
{
  auto* r = new TQXSLabel(Controle->parentWidget());
  r->setText(Rotulo);
  r->SetFocusControl(Controle);
  L->addRow(r, Controle);
  return Controle;
}

inline TQXSDBEdit* Edit(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, int Largura = 160)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  e->setMaximumWidth(Largura);
  return e;
}

// A list of CODIGO/DESCRICAO rows of Lista.
inline TQXSDBLookupComboBox* Lista(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                   TDataSource* Lista, int Largura = 260)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  c->SetListSource(Lista);
  c->SetKeyField(QStringLiteral("CODIGO"));
  c->SetListField(QStringLiteral("DESCRICAO"));
  c->setMinimumWidth(Largura);
  return c;
}

// A lookup of Tabela whose typed code follows a hierarchical code mask.
inline TQXSLookupMaskSearchKey* BuscaMascara(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                             const char* Tabela, const char* Chave, const char* Lista)
{
  auto* k = new TQXSLookupMaskSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->NotFoundMessage = QStringLiteral("Registro nao existente");
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  return k;
}

// Controls made on a page of Form after the form was created take what the form gives its
// own at creation: grid titles in the colour of active window titles, and button panels the
// form's grid configuration and layout load.
inline void AjustaFeitos(TfQXSEdit* Form, QWidget* Pagina)
{
  const QColor titulos = Form->palette().color(QPalette::Active, QPalette::Highlight);
  for (TQXSDBGrid* g : Pagina->findChildren<TQXSDBGrid*>()) {
    QPalette p = g->horizontalHeader()->palette();
    p.setColor(QPalette::ButtonText, titulos);
    p.setColor(QPalette::WindowText, titulos);
    g->horizontalHeader()->setPalette(p);
  }
  for (TQXSViewPanel* painel : Pagina->findChildren<TQXSViewPanel*>()) {
    if (!painel->DBGridConfig() || painel->OnDBGridConfig)
      continue;
    painel->OnDBGridConfig = [Form](QObject* Sender) { Form->DBGridConfig(Sender); };
    painel->OnDBGridLoad = [Form](QObject* Sender) { Form->DBGridLoad(Sender); };
  }
}

// Shown or hidden when it is not so already (showing a shown control lays its parents out again).
inline void Visivel(QWidget* W, bool Mostra)
{
  if (W->isHidden() == Mostra)
    W->setVisible(Mostra);
}

// Controls made on a page already shown appear with it at once.
inline void MostraFilhos(QWidget* Pagina)
{
  if (!Pagina->isVisible())
    return;
  for (QWidget* w : Pagina->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
      w->setVisible(true);
}

// The hidden "Linha:"/"Coluna:" panel of a memo's caret; Linha and Coluna get its value labels.
inline QWidget* PosicaoCursor(QWidget* Pai, QLabel*& Linha, QLabel*& Coluna, int Espaco = 0)
{
  auto* p = new QWidget(Pai);
  p->setObjectName(QStringLiteral("pnlPosicaoCursor"));
  auto* hc = new QHBoxLayout(p);
  hc->setContentsMargins(0, 0, 0, 0);
  hc->addWidget(new QLabel(QStringLiteral("Linha:"), p));
  Linha = new QLabel(p);
  Linha->setObjectName(QStringLiteral("lblLinhaCursor"));
  hc->addWidget(Linha);
  if (Espaco > 0)
    hc->addSpacing(Espaco);
  hc->addWidget(new QLabel(QStringLiteral("Coluna:"), p));
  Coluna = new QLabel(p);
  Coluna->setObjectName(QStringLiteral("lblColunaCursor"));
  hc->addWidget(Coluna);
  hc->addStretch(1);
  p->hide();
  return p;
}

}  // namespace pagina
