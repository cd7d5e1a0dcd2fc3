/*
 * Builds the form for one fiscal year: a single tab whose four editors are bound through dsChild
 * to the current record. The constructor makes the controls, FormShow adds the help text for the
 * mask, and eventFilter watches the mask editor while the user types in it and leaves it. Commit
 * then posts an open edit before handing over to the base form.
 */
#include "TBdExercicio.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSEditLinha.h"
#include "TBUtil.h"
#include "ui/Dialogs.h"
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdExercicio* fdExercicio = nullptr;

TfdExercicio::TfdExercicio(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdExercicio"));
  SetCaption(QStringLiteral("Exercício"));
  ChildCtrl->FormID = QStringLiteral("3214502");
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  // Making, binding and adding to the layout happen together, so the rows appear in the order of
  // the calls below.
  const auto data = [&](const char* Nome, const QString& Rotulo, const char* Campo) {
    auto* e = new TQXSDBEditDate(tsIdentificacao);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    f->addRow(Rotulo, e);
    return e;
  };
  cDATAINICIAL = data("cDATAINICIAL", QStringLiteral("Data Inicial:"), "DATAINICIAL");
  cDATAFINAL = data("cDATAFINAL", QStringLiteral("Data Final:"), "DATAFINAL");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  cMASCARATABELANAT = AdicionaEditDB(tsIdentificacao, f, "cMASCARATABELANAT",
                                     QStringLiteral("Máscara Natureza de Operação:"), dsChild, "MASCARATABELANAT");
  // Without this registration eventFilter would get no events from the mask editor.
  cMASCARATABELANAT->installEventFilter(this);
  resize(480, 260);
}

TfdExercicio::~TfdExercicio()
{
  BeforeDestruction();
  // The global may already point to another instance, so it is reset just when it names this one.
  if (fdExercicio == this)
    fdExercicio = nullptr;
}

void TfdExercicio::FormShow()
{
  TfQXSEdit::FormShow();
  cMASCARATABELANAT->setToolTip(QStringLiteral(
      "Caracteres válidos : \r#   Somente números  \rl   Somente letras   \rL   Somente letras   \ra   Letras e "
      "números \rA   Letras e números, converte pra maiúscula quando letra \rQ   Qualquer caracter, exceto os "
      "separadores abaixo       \rSeparadores : . , - : /"));
}

bool TfdExercicio::eventFilter(QObject* Watched, QEvent* Event)
{
  // A rejected key is swallowed by returning true; everything else goes on to the base filter.
  if (Watched == cMASCARATABELANAT) {
    if (Event->type() == QEvent::KeyPress) {
      const QString t = static_cast<QKeyEvent*>(Event)->text();
      // only the mask's own characters (navigation keys carry no text)
      if (!t.isEmpty() && t.at(0).isPrint() && !EhCaractereMascara(t.at(0)))
        return true;
    } else if (Event->type() == QEvent::FocusOut && cMASCARATABELANAT->text().trimmed().isEmpty()) {
      MessageDlg(QStringLiteral("Máscara nula inválida !"), mtWarning, mbOK);
      // The focus change is still in progress here, so the return to the editor waits for the
      // event loop. Passing the editor as context cancels the call if it is destroyed first.
      QTimer::singleShot(0, cMASCARATABELANAT, [e = cMASCARATABELANAT] { e->setFocus(); });
    }
  }
  return TfQXSEdit::eventFilter(Watched, Event);
}

void TfdExercicio::Commit()
{
  TDataSet* d = GetDataSet();
  // A record in browse state has nothing to post.
  if (d && (d->State() == dsEdit || d->State() == dsInsert))
    d->Post();
  TfQXSEdit::Commit();
}
