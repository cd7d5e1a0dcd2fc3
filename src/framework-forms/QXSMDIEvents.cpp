// The frame's help hook-up and its handlers of application-wide events.
#include "QXSMDI.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDBControlHint.h"
#include "QXSFormatSettings.h"
#include "QXSGeneral.h"
#include "QXSHelp.h"
#include "QXSMDIManager.h"
#include "QXSUtilClasses.h"
#include "db/TDataSet.h"
#include "os/OsInfo.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabWidget>

namespace {

// Name is the component name under which TfQXSMDI::Item finds the menu item, and Context is the
// help number given to that item.
struct THelpItem {
  const char* Name;
  int Context;
};

// MDICtrlHelpContext looks up the entries by name, so their order has no effect and a name the
// menu tree lacks is skipped.
const THelpItem kHelpContexts[] = {{"mnuSistema", 30228},
                                   {"mnuSelecionarColigada", 30229},
                                   {"mnuLogoutLogin", 30230},
                                   {"mnuServer", 30231},
                                   {"mnuSair", 30232},
                                   {"mnuCadastros", 30233},
                                   {"mnuColigadas", 30234},
                                   {"mnuFiliais", 30235},
                                   {"mnuDepartamentos", 30236},
                                   {"mnuCentrosdeCustos", 30237},
                                   {"mnuMoedas", 30238},
                                   {"mnuFormulas", 30239},
                                   {"mnuEstado", 30240},
                                   {"mnuBancos", 30241},
                                   {"mnuCalendario", 30242},
                                   {"mnuTabelasDinam", 30243},
                                   {"mnuSegurancao", 30244},
                                   {"mnuPerfil", 30245},
                                   {"mnuUsuarios", 30246},
                                   {"mnuPermisseoesAcesso", 30247},
                                   {"Cdigosdeacesso1", 30248},
                                   {"mnuRelatorios", 30249},
                                   {"mnuGeradorRelatorios", 30250},
                                   {"mnuOpcoes", 30253},
                                   {"mnuParametros", 30258},
                                   {"mnuParametrosGlobais", 30259},
                                   {"mnuUtilitarios", 30260},
                                   {"mnuImpColigadas", 30261},
                                   {"mnuTransferenciaDados", 30262},
                                   {"mnuConsultasSQL", 30263},
                                   {"mnuCalculadora", 30264},
                                   {"mnuLiberacoes", 30265},
                                   {"mnuConversoes", 30266},
                                   {"mnuVersaoExigida", 30268},
                                   {"mnuAgenda", 30269},
                                   {"mnuEnviodeMensagens", 30270},
                                   {"mnuLeiturademensagensrecebidas", 30271},
                                   {"mnuEmailEnviado", 30272},
                                   {"mnuMsgAutomatica", 30273},
                                   {"mnuCustomizacao", 30274},
                                   {"mnuJanela", 30275},
                                   {"mnuEmCascata", 30276},
                                   {"mnuLadoALadoHorizontal", 30277},
                                   {"mnuLadoALadoVertical", 30278},
                                   {"mnuFecharTodas", 30279},
                                   {"mnuOrganizarIcones", 30280},
                                   {"mnuAjuda", 30281},
                                   {"mnuSobre", 30286},
                                   {"mnuImpCEP", 30443}};

// The page control that holds the widget: the nearest among its parents, else the first
// one the form owns.
QTabWidget* PageControlOf(QWidget* Focused, QWidget* Form)
{
  // The walk starts at the focused widget itself, so with nested page controls the innermost one
  // wins.
  for (QWidget* w = Focused; w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
      return tabs;
  return Form ? Form->findChild<QTabWidget*>() : nullptr;
}

// Next (or previous) visible page, round the end.
void SelectNextPage(QTabWidget* Tabs, bool Forward)
{
  const int n = Tabs->count();
  for (int step = 1; step < n; ++step) {
    // The added n keeps the index from going negative: with 4 pages, page 0 current and a step
    // back, (0 - 1) % 4 is -1, and (-1 + 4) % 4 gives page 3.
    const int i = ((Tabs->currentIndex() + (Forward ? step : -step)) % n + n) % n;
    // Hidden and disabled pages are passed over; when no other page qualifies, the current one
    // stays.
    if (Tabs->isTabVisible(i) && Tabs->isTabEnabled(i)) {
      Tabs->setCurrentIndex(i);
      return;
    }
  }
}

bool IsKeypadDecimal(const QKeyEvent* Key)
{
  // The keypad flag tells this key from the period and comma of the main block, and both codes are
  // tested because the keyboard layout decides which one arrives.
  return (Key->modifiers() & Qt::KeypadModifier) && (Key->key() == Qt::Key_Period || Key->key() == Qt::Key_Comma);
}

// The one shown button or label of the MDI child holding the focus whose mnemonic is the
// key (Alt and a letter); none when the focus is elsewhere or the form has no such control
// or more than one.
QWidget* FormMnemonicTarget(const QMdiArea* Area, const QKeyEvent* Key)
{
  // Alt must be the sole modifier apart from the keypad flag, so Ctrl+Alt and Shift+Alt
  // combinations go on to their usual handling.
  if ((Key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || Key->key() < Qt::Key_0 || Key->key() > Qt::Key_Z)
    return nullptr;
  QWidget* form = nullptr;
  // The walk ends at a top-level window, so focus in a separate dialog gives no form and the key
  // is left alone.
  for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea() == Area) {
      form = sub->widget();
      break;
    }
  if (!form)
    return nullptr;
  // Built in the shape QKeySequence::mnemonic returns, so the two compare directly: a caption
  // "&Salvar" gives Alt+S. A caption without a mnemonic gives an empty sequence, which matches no
  // key.
  const QKeySequence key(QKeyCombination(Qt::AltModifier, Qt::Key(Key->key())));
  QWidget* found = nullptr;
  // Returns false on the second match, which makes the search give up: an ambiguous key runs
  // neither control.
  const auto take = [&found](QWidget* W) {
    if (found)
      return false;
    found = W;
    return true;
  };
  for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
    if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == key && !take(b))
      return nullptr;
  // A label counts only when it has a buddy, because the buddy receives the focus; that is why the
  // enabled state is read from the buddy.
  for (QLabel* l : form->findChildren<QLabel*>())
    if (l->buddy() && l->isVisible() && l->buddy()->isEnabled() && QKeySequence::mnemonic(l->text()) == key && !take(l))
      return nullptr;
  return found;
}

}  // namespace

// Seen before any window gets them.
class TMDIApplicationEvents : public QObject {
public:
  // The frame is the parent, so the filter is destroyed with it and FFrame does not outlive its
  // target.
  explicit TMDIApplicationEvents(TfQXSMDI* Frame) : QObject(Frame), FFrame(Frame) {}

  bool eventFilter(QObject* Receiver, QEvent* Event) override
  {
    // Qt sends ShortcutOverride ahead of the shortcut handling and KeyPress after it. Both go
    // through KeyDown, so that a key can first be claimed from the shortcuts and then acted on.
    if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride)
      return KeyDown(Receiver, static_cast<QKeyEvent*>(Event));
    if (Event->type() == QEvent::Wheel)
      return Wheel(static_cast<QWheelEvent*>(Event));
    return false;
  }

private:
  bool KeyDown(QObject* Receiver, QKeyEvent* Key)
  {
    // Actions run on the press alone; without this test one keystroke could act twice, once for
    // each event type.
    const bool press = Key->type() == QEvent::KeyPress;
    // a form's own Alt key wins over the main menu's: the key is taken from the shortcut
    // map and acted on as it arrives
    if (QWidget* target = FormMnemonicTarget(FFrame->MdiClient, Key)) {
      // Accepting the ShortcutOverride tells Qt to deliver the key as a normal press and not to
      // run a matching menu shortcut.
      Key->accept();
      if (press) {
        // FormMnemonicTarget returns either a button or a label with a buddy, so the other branch
        // can cast and use the buddy without a test.
        if (auto* b = qobject_cast<QAbstractButton*>(target))
          b->animateClick();
        else
          static_cast<QLabel*>(target)->buddy()->setFocus(Qt::ShortcutFocusReason);
      }
      return true;
    }
    if (IsKeypadDecimal(Key) && FormatSettings().DecimalSeparator == u',') {
      // A keypad key that already types a comma passes unchanged. One that types "." is replaced
      // by a comma press sent to the same receiver.
      if (press && Key->text() != QStringLiteral(",")) {
        // The new event passes through this filter too. Dropping the keypad flag makes
        // IsKeypadDecimal false for it, so it is not replaced again.
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(","),
                        Key->isAutoRepeat(), ushort(Key->count()));
        QCoreApplication::sendEvent(Receiver, &comma);
        return true;
      }
      return false;
    }
    if (Key->key() == Qt::Key_F1) {
      Key->accept();
      if (press)
        ShowMessage(QStringLiteral("Ajuda OnLine !"));
      return true;
    }
    const bool tab = Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab;
    // Ctrl+Tab is consumed even when no page control is found, so no other handler sees it.
    if (tab && (Key->modifiers() & Qt::ControlModifier)) {
      Key->accept();
      if (press) {
        // the key goes to the focused control, which is its receiver
        QWidget* focused = QApplication::focusWidget();
        // The receiver may be no widget at all; the cast then gives null and PageControlOf falls
        // back to the active form.
        if (!focused)
          focused = qobject_cast<QWidget*>(Receiver);
        // Shift+Tab may arrive as Backtab or as Tab with Shift; both go back, and plain Ctrl+Tab
        // goes forward.
        if (QTabWidget* pages = PageControlOf(focused, Screen->ActiveForm()))
          SelectNextPage(pages, !(Key->modifiers() & Qt::ShiftModifier) && Key->key() == Qt::Key_Tab);
      }
      return true;
    }
    return false;
  }

  bool Wheel(QWheelEvent* Event)
  {
    QWidget* focused = QApplication::focusWidget();
    // The class must be exactly TQXSDBGrid: a descendant with its own meta-object keeps its normal
    // wheel behaviour.
    if (!focused || focused->metaObject() != &TQXSDBGrid::staticMetaObject)
      return false;
    try {
      auto* grid = static_cast<TQXSDBGrid*>(focused);
      // The wheel moves the current record of the focused grid, one record per event whatever the
      // size of the turn and wherever the mouse pointer is.
      if (TDataSet* ds = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr) {
        if (Event->angleDelta().y() > 0)
          ds->Prior();
        else
          ds->Next();
      }
    } catch (...) {
      // the wheel never raises
    }
    // The event is consumed even when the grid has no data set or the move failed, so the grid
    // does not scroll as well.
    return true;
  }

  TfQXSMDI* FFrame;
};

void TfQXSMDI::MDICtrlHelpContext()
{
  for (const THelpItem& i : kHelpContexts)
    if (QAction* a = Item(QString::fromLatin1(i.Name)))
      SetComponentHelpContext(a, i.Context);
}

QString TfQXSMDI::GetHelpFile() const
{
  QString base = ApplicationHelpFile();
  if (base.isEmpty())
    base = QCoreApplication::applicationFilePath();
  // completeBaseName drops only the last suffix: "App.12.exe" gives "App.12.CHM".
  const QFileInfo info(base);
  const QString name = info.completeBaseName() + QStringLiteral(".CHM");
  const QString up = QxProgramDir() + QStringLiteral("../Help/") + name;
  if (QFileInfo::exists(up))
    return up;
  // This path is returned without a check that the file exists.
  return QxProgramDir() + QStringLiteral("Help/") + name;
}

bool TfQXSMDI::ApplicationEventsHelp(int Command, int Data)
{
  // No message box may open while the application is shutting down, so the request just counts as
  // handled.
  if (QCoreApplication::closingDown())
    return true;
  const int context = FindHelpContext(Command, Data);
  const QString file = ApplicationHelpFile();
  if (context == 0 || file.isEmpty() || !HelpService())
    ShowMessage(QStringLiteral("Não há ajuda disponível"));
  else
    HelpService()->ShowContext(file, context);
  return true;
}

void TfQXSMDI::MDICtrlAfterLoadPlugins()
{
  // Without a version to read there is nothing to compare, and the method ends before it queries
  // the database.
  const TVersionInfo plugin(QxProgramDir() + QStringLiteral("QXSPlgLog.PQX"));
  if (plugin.ProductVersion.isEmpty())
    return;
  const QString ativo =
      ExecSQLValor(QStringLiteral("SELECT LOGATIVO FROM ZLOGPARAMS"), {}, QStringLiteral("N")).toString();
  // The message needs both an active log, with the flag accepted in either case, and a plug-in
  // older than 5.03.00.
  if (ativo.toUpper() == QStringLiteral("S") &&
      CompareVersions(QStringLiteral("5.03.00"), plugin.ProductVersion, 0) > 0)
    MessageDlg(QStringLiteral("O Log de Auditoria sofreu algumas evoluções.\rPara seu correto funcionamento, é "
                              "necessário a atualização do mesmo.\r\rPara isto, entre em contato com o Suporte "
                              "Técnico da TRIVAX."),
               mtInformation, mbOK);
}

void TfQXSMDI::InstalaEventosAplicacao()
{
  // A handler already assigned is kept, so a main window that wants its own must set it before
  // this runs.
  if (!MDICtrl->OnHelpContext)
    MDICtrl->OnHelpContext = [this](QObject*) { MDICtrlHelpContext(); };
  if (!MDICtrl->AfterLoadPlugins)
    MDICtrl->AfterLoadPlugins = [this](QObject*) { MDICtrlAfterLoadPlugins(); };
  FApplicationEvents = new TMDIApplicationEvents(this);
  // Installed on the application object, the filter sees events ahead of the widgets they are
  // meant for.
  qApp->installEventFilter(FApplicationEvents);
  // the column hint follows the mouse while the program is idle
  FControlHint = std::make_unique<TDBControlHint>();
  // The timer starts after FControlHint exists, since its slot uses it unchecked. The guard is
  // there because Qt does not support exceptions that leave a slot.
  auto* idle = new QTimer(this);
  idle->setInterval(250);
  connect(idle, &QTimer::timeout, this, [this] { RunGuarded([this] { FControlHint->Check(); }); });
  idle->start();
}
