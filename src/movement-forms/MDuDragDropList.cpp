/*
 * Shows a dataset's rows in a floating list and writes the dragged row's text into a memo's field
 * or a string list. Configura opens the dataset and one of the LigaMemo calls sets the target;
 * both must come before the first drag. eventFilter watches the list to start a drag and the
 * memo's viewport to receive it, then passes the text to Solta. Closing the window, which also
 * happens when it loses the activation, goes through Desliga, which removes the memo's filter and
 * closes the dataset.
 */
#include "MDuDragDropList.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// The format only this list's drags carry.
const QString kFormato = QStringLiteral("application/x-quarrodex-mensagem");

}  // namespace

TfuDragDropList::TfuDragDropList(QWidget* Owner) : TForm(Owner)
{
  setObjectName(QStringLiteral("fuDragDropList"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  auto* v = new QVBoxLayout(this);
  lblInstrucao = new QLabel(QStringLiteral("Clique em uma mensagem e a arraste até o campo histórico"), this);
  lblInstrucao->setObjectName(QStringLiteral("lblInstrucao"));
  lblInstrucao->setWordWrap(true);
  v->addWidget(lblInstrucao);
  dsLista = new TQXSDataSource(this);
  lbLista = new TQXSDBLookupListBox(this);
  lbLista->setObjectName(QStringLiteral("lbLista"));
  lbLista->SetListSource(dsLista);
  lbLista->installEventFilter(this);
  v->addWidget(lbLista, 1);
  resize(300, 360);
  if (Owner) {
    // Places the list at the top right inside the owner's window: with a frame starting at 100 and
    // 1000 wide, a list 300 wide goes to x = 800.
    QWidget* dono = Owner->window();
    const QRect r = dono->frameGeometry();
    move(r.left() + r.width() - width(), r.top() + 10);
  }
}

// DoClose has normally called Desliga already; the second call finds its pointers cleared and does
// nothing. It matters when the window is destroyed without being closed.
TfuDragDropList::~TfuDragDropList() { Desliga(); }

void TfuDragDropList::Configura(const QString& Caption, TDataSet* Lista, const QString& CamposLista,
                                const QString& CampoChave)
{
  SetCaption(Caption);
  FLista = Lista;
  FCampoChave = CampoChave;
  ActivateDataSets({Lista});
  dsLista->SetDataSet(Lista);
  // The key field is the one whose text gets dropped, so it need not identify the row.
  lbLista->SetKeyField(CampoChave);
  lbLista->SetListField(CamposLista);
}

void TfuDragDropList::LigaMemo(QPlainTextEdit* Memo)
{
  // The first memo stays bound until Desliga; later calls do not move the filter.
  if (FMemo)
    return;
  FMemo = Memo;
  Memo->setAcceptDrops(true);
  // A QPlainTextEdit receives its drag and mouse events on the viewport, so a filter on the memo
  // itself would miss the drops.
  Memo->viewport()->installEventFilter(this);
}

void TfuDragDropList::LigaMemoCampo(QPlainTextEdit* Memo, TField* Campo)
{
  LigaMemo(Memo);
  if (!FCampo)
    FCampo = Campo;
  // Field and list exclude each other: Solta looks at FCampo first, so binding one kind of target
  // clears the other.
  FStrings = nullptr;
}

void TfuDragDropList::LigaMemoLista(QPlainTextEdit* Memo, QStringList* Lista)
{
  LigaMemo(Memo);
  if (!FStrings)
    FStrings = Lista;
  FCampo = nullptr;
}

QString TfuDragDropList::TextoAtual() const
{
  if (!FLista || !FLista->Active() || FLista->IsEmpty())
    return QString();
  // The list's selected key comes first; with none selected, the dataset's current row supplies
  // the text.
  const QVariant chave = lbLista->KeyValue();
  if (chave.isValid() && !chave.isNull())
    return chave.toString();
  TField* f = FLista->FindField(FCampoChave);
  return f ? f->AsString() : QString();
}

QMimeData* TfuDragDropList::DadosArrasto() const
{
  // The caller takes ownership; in a drag it passes to the QDrag through setMimeData.
  auto* dados = new QMimeData;
  dados->setData(kFormato, TextoAtual().toUtf8());
  return dados;
}

void TfuDragDropList::Solta(const QString& Texto)
{
  if (FCampo) {
    TDataSet* d = FCampo->DataSet();
    // The field takes a value only while its dataset is being edited, so browsing is turned into
    // editing first.
    if (d->State() != dsEdit && d->State() != dsInsert)
      d->Edit();
    const bool texto = FCampo->DataType == ftString || FCampo->DataType == ftMemo || FCampo->DataType == ftWideString;
    // Blank and non-text fields are replaced. Other text fields get the message after an empty
    // line: "A" in the memo and a dropped "B" give "A", an empty line and "B".
    if (!texto || FCampo->AsString().trimmed().isEmpty())
      FCampo->SetAsString(Texto);
    else
      FCampo->SetAsString(FMemo->toPlainText() + QStringLiteral("\n\n") + Texto);
  } else if (FStrings) {
    FStrings->append(Texto);
  }
  if (AposSoltar)
    AposSoltar();
}

bool TfuDragDropList::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == lbLista) {
    if (Event->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(Event);
      FPressionado = m->button() == Qt::LeftButton;
      FInicio = m->position().toPoint();
    } else if (Event->type() == QEvent::MouseMove && FPressionado) {
      auto* m = static_cast<QMouseEvent*>(Event);
      // A press alone is a click. The drag starts once the horizontal and vertical moves together
      // reach the platform's distance: with 10, a move of 6 and 4 is enough.
      if ((m->position().toPoint() - FInicio).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before exec, which blocks until the drop and takes over the mouse, so the list
        // may never see the release.
        FPressionado = false;
        auto* arrasto = new QDrag(lbLista);
        arrasto->setMimeData(DadosArrasto());
        arrasto->exec(Qt::CopyAction);
        return true;
      }
    } else if (Event->type() == QEvent::MouseButtonRelease) {
      FPressionado = false;
      lbLista->setToolTip(TextoAtual());
    }
    return TForm::eventFilter(Watched, Event);
  }
  if (FMemo && Watched == FMemo->viewport()) {
    switch (Event->type()) {
    case QEvent::DragEnter:
    // Both events must be accepted, or Qt never delivers the drop.
    case QEvent::DragMove: {
      auto* e = static_cast<QDropEvent*>(Event);
      // other sources are left to the memo's own handling
      if (!e->mimeData()->hasFormat(kFormato))
        return false;
      e->setDropAction(Qt::CopyAction);
      e->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(Event);
      if (!e->mimeData()->hasFormat(kFormato))
        return false;
      const QString texto = QString::fromUtf8(e->mimeData()->data(kFormato));
      e->setDropAction(Qt::CopyAction);
      e->accept();
      // Qt does not carry exceptions through its event delivery, so the write runs inside
      // RunGuarded.
      RunGuarded([this, texto] { Solta(texto); });
      return true;
    }
    default: break;
    }
  }
  return TForm::eventFilter(Watched, Event);
}

bool TfuDragDropList::event(QEvent* Event)
{
  // losing the activation closes the window
  if (Event->type() == QEvent::WindowDeactivate && isVisible())
    Close();
  return TForm::event(Event);
}

void TfuDragDropList::DoClose(TCloseAction& Action)
{
  TForm::DoClose(Action);
  Desliga();
  // Set after the base call so that caFree prevails: the window frees itself, and nobody has to
  // keep a pointer to it.
  Action = caFree;
}

void TfuDragDropList::Desliga()
{
  if (FMemo)
    FMemo->viewport()->removeEventFilter(this);
  FMemo = nullptr;
  if (FLista)
    DeactivateDataSets({FLista});
  FLista = nullptr;
}

void TfuDragDropList::MostraMensagens(QWidget* Owner, TQXSQuery*& Consulta, QPlainTextEdit* Memo, TField* Campo,
                                      std::function<void()> AposSoltar)
{
  if (!Consulta) {
    Consulta = new TQXSQuery(Owner);
    Consulta->setObjectName(QStringLiteral("TMen"));
    Consulta->DatabaseName = DefaultDatabaseName;
    Consulta->SetSQLText(QStringLiteral("select * from TMEN where CODCOLIGADA = :CODCOLIGADA order by CODMEN"));
  }
  // Closed first so that Configura opens it again with the current company's parameter.
  Consulta->Close();
  Consulta->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(QXSApplication()->GetCodColigada());
  auto* lista = new TfuDragDropList(Owner);
  // DESCRICAOMEMO as key makes the drag carry the message's text while the list shows code and
  // description.
  lista->Configura(QStringLiteral("Mensagens"), Consulta, QStringLiteral("CODMEN;DESCRICAO"),
                   QStringLiteral("DESCRICAOMEMO"));
  lista->LigaMemoCampo(Memo, Campo);
  lista->AposSoltar = std::move(AposSoltar);
  lista->Show();
}
