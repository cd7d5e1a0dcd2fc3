/*
 * Turns an exception into a modal error window and answers engine codes with fixed texts.
 * ShowErrorForm builds one window per error and hands the exception to ShowError, which tells the
 * kinds apart by dynamic type and fills message, details and reasons accordingly. SetReasons has
 * to run before Execute, because it decides which of the two tab pages is in front when the window
 * opens. Exceptions that ShowError does not recognise go to Application->ShowException instead.
 * BDEErrorCode does not use the window; it only extracts a code and a shortened message.
 */
#include "QXSError.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <memory>

// The reason texts break their lines with "\r". SetReasons converts them on the way to the memo,
// so they can be passed to it as they are.
const QString SDuplicateKeyReason = QStringLiteral(
    "O registro que você está tentando incluir ou atualizar contém uma chave primária duplicada.\r"
    "Isto é, o código de identificação exclusivo deste registro, já existe em outro registro do Quarrodex.");
const QString SDeleteReason = QStringLiteral(
    "Não é possível excluir este registro, porque existem outros\rregistros relacionados a este no Quarrodex.\r\r"
    "Verifique em detalhes, a constraint que esta impedindo sua exclusão.");
const QString SInsertUpdateReason = QStringLiteral(
    "Não é possível incluir/alterar este registro, por um ou mais dos\rseguintes motivos: \r"
    "1 - O registro referencia a registros inexistentes no Quarrodex.\r"
    "2 - Existem outros registros no Quarrodex, que fazem\r     referencia a este registro.\r"
    "Verifique em detalhes, a constraint que esta impedindo sua inclusão/alteração.");

namespace {

const QString SOracleConnectionLost = QStringLiteral(
    "Aconteceu um erro ao tentar acessar o banco de dados.\rTente executar a operação novamente.\r\r"
    "Caso o erro persista, favor reiniciar o sistema.");

// Drops line feeds, so that a server message does not spread over several lines when ShowError
// joins the messages with "\n".
QString OneLine(const QString& Text)
{
  QString s = Text;
  s.remove(u'\n');
  return s;
}

// Memos show the system's "\r" line breaks as lines.
QString MemoText(const QString& Text) { return QString(Text).replace(u'\r', u'\n'); }

// With Qt::CaseSensitive the caller has to bring the text to the case of the parts first, as the
// OLE branch of ShowError does with toUpper.
bool ContainsAny(const QString& Text, std::initializer_list<const char*> Parts, Qt::CaseSensitivity Cs)
{
  for (const char* p : Parts)
    if (Text.contains(QLatin1String(p), Cs))
      return true;
  return false;
}

}  // namespace

// The parameters carry the names of the members: in Details(Details) the outer name is the member
// and the inner one the parameter.
EQXSError::EQXSError(const QString& Message, const QString& Details, const QString& Reasons)
    : Exception(Message), Details(Details), Reasons(Reasons)
{}

QString DBErrorMessageText(int ErrorCode)
{
  // A code without a text of its own takes the default, so an unknown engine error still gives the
  // window a message.
  switch (ErrorCode) {
  case 8708: return QStringLiteral("Este registro foi excluído ou alterado por outro usuário.");
  case 9729: return QStringLiteral("Chave duplicada.");
  case 9733: return QStringLiteral("Tentativa de violação de chave estrangeira.");
  case 9734: return QStringLiteral("Exclusão inválida, código já em uso.");
  case 10241: return QStringLiteral("Este registro está sendo alterado por outro usuário.");
  case 10247: return QStringLiteral("Este registro já está sendo alterado pelo usuário corrente.");
  case 10255:
  case 10259: return QStringLiteral("Este registro foi alterado por outro usuário.");
  case 11265: return QStringLiteral("Falha na inicialização de rede.");
  case 11270:
  case 11272: return QStringLiteral("Não foi possível inicializar o funcionamento em rede.");
  default: return QStringLiteral("Erro de banco de dados.");
  }
}

TfQXSError::TfQXSError(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fQXSError"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  SetClientSize(472, 273);
  SetCaption(QStringLiteral("-"));

  Panel1 = new QLabel(QStringLiteral("MENSAGEM"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(41);
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(16);
  f.setBold(true);
  Panel1->setFont(f);
  Panel1->setStyleSheet(QStringLiteral("color: navy"));

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(32, 32);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));

  vMessage = new QLabel(this);
  vMessage->setObjectName(QStringLiteral("vMessage"));
  vMessage->setWordWrap(true);
  vMessage->setTextFormat(Qt::PlainText);

  pgDetalhes = new QTabWidget(this);
  pgDetalhes->setObjectName(QStringLiteral("pgDetalhes"));

  // Created without a parent; addTab below gives the page to the tab widget, which then frees it
  // along with the window.
  tbsMotivos = new QWidget;
  tbsMotivos->setObjectName(QStringLiteral("tbsMotivos"));
  vMotivos = new QPlainTextEdit(tbsMotivos);
  vMotivos->setObjectName(QStringLiteral("vMotivos"));
  vMotivos->setReadOnly(true);
  vMotivos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  vMotivos->setBackgroundRole(QPalette::Button);
  vMotivos->setStyleSheet(QStringLiteral("QPlainTextEdit { background: palette(button); }"));
  (new QVBoxLayout(tbsMotivos))->addWidget(vMotivos);
  // This page has to be added before the details page: the constructor and SetReasons address the
  // pages by position, 0 for the reasons and 1 for the details.
  pgDetalhes->addTab(tbsMotivos, QStringLiteral("Motivos"));

  tbsDetalhes = new QWidget;
  tbsDetalhes->setObjectName(QStringLiteral("tbsDetalhes"));
  vDetails = new QPlainTextEdit(tbsDetalhes);
  vDetails->setObjectName(QStringLiteral("vDetails"));
  vDetails->setReadOnly(true);
  vDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  vDetails->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
  QFont v(QStringLiteral("Verdana"));
  v.setPixelSize(12);
  vDetails->setFont(v);
  (new QVBoxLayout(tbsDetalhes))->addWidget(vDetails);
  pgDetalhes->addTab(tbsDetalhes, QStringLiteral("Detalhes"));
  // The window starts without reasons, showing the details alone, until SetReasons receives a text
  // that is not blank.
  pgDetalhes->setTabVisible(0, false);
  pgDetalhes->setCurrentIndex(1);

  btnDetails = new QPushButton(QStringLiteral("&Detalhes >>"), this);
  btnDetails->setObjectName(QStringLiteral("btnDetails"));
  btnDetails->setVisible(false);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  BindModalResult(btnOK, mrOk);

  auto* msg = new QHBoxLayout;
  msg->addWidget(Image1, 0, Qt::AlignTop);
  msg->addWidget(vMessage, 1);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(Panel1);
  lay->addLayout(msg);
  lay->addWidget(pgDetalhes, 1);
  // the window is left with OK (or Esc)
  auto* botoes = new QHBoxLayout;
  botoes->setContentsMargins(8, 0, 8, 8);
  botoes->addStretch(1);
  botoes->addWidget(btnDetails);
  botoes->addWidget(btnOK);
  lay->addLayout(botoes);

  // Without an application title the "-" set above stays as the caption.
  if (!Application->Title().isEmpty())
    SetCaption(Application->Title());
}

// The reasons are shown on their own page, in front, whenever there are any.
void TfQXSError::SetReasons(const QString& Text)
{
  vMotivos->setPlainText(MemoText(Text));
  // A text of nothing but spaces and line breaks counts as no reasons: page 0 is hidden and the
  // details come to the front.
  const bool any = !Text.trimmed().isEmpty();
  pgDetalhes->setTabVisible(0, any);
  pgDetalhes->setCurrentIndex(any ? 0 : 1);
}

void TfQXSError::Execute() { ShowModal(); }

void TfQXSError::ShowError(const Exception& E)
{
  // The choice of branch rests on the dynamic type, so E must reach this point by reference. A
  // copy made as a plain Exception would match none of the casts and end at the last line.
  if (auto* db = dynamic_cast<const EDBEngineError*>(&E)) {
    // The server codes are looked for in the exception's own message, not in the entries of
    // Errors().
    if (ContainsAny(E.Message(), {"ORA-01089", "ORA-01722", "ORA-24338", "ORA-25408", "ORA-03113"}, Qt::CaseSensitive))
      ErrorDlg(SOracleConnectionLost, 0);
    const int code = db->ErrorCode();
    vMessage->setText(DBErrorMessageText(code));
    QStringList lines;
    for (const TDBError& e : db->Errors())
      lines << OneLine(e.Message);
    vDetails->setPlainText(lines.join(u'\n'));
    // Read back from the memo, the text holds the messages of all entries, so a statement named in
    // a later entry still decides the reasons. DELETE is tested first and wins when INSERT or
    // UPDATE occurs too.
    const QString details = vDetails->toPlainText();
    QString reasons;
    if (code == DbiErr::KeyViol) {
      reasons = SDuplicateKeyReason;
    } else if (code == DbiErr::ForeignKey) {
      // our servers write the statement in their own letter case
      if (details.contains(QLatin1String("DELETE"), Qt::CaseInsensitive))
        reasons = SDeleteReason;
      else if (ContainsAny(details, {"INSERT", "UPDATE"}, Qt::CaseInsensitive))
        reasons = SInsertUpdateReason;
    }
    // Also called with an empty text, for codes other than the two above or when no statement is
    // found; that hides the page an earlier error may have left visible.
    SetReasons(reasons);
    Execute();
    return;
  }
  if (dynamic_cast<const EOleException*>(&E)) {
    // The parts compared below are written in capitals, so the message is raised to capitals once
    // and matched case-sensitively. A new part must be in capitals too, or it would not match.
    const QString text = E.Message().toUpper();
    QString reasons;
    // An example: "ORA-00001: unique constraint (A.B) violated" contains "UNIQUE CONSTRAINT" and
    // gets the duplicate key text, while "ORA-02292: integrity constraint (A.B) violated - child
    // record found" passes this test and gets the delete reasons.
    if (ContainsAny(text, {"VIOLATION OF PRIMARY KEY", "CANNOT INSERT DUPLICATE KEY", "UNIQUE CONSTRAINT"},
                    Qt::CaseSensitive)) {
      vMessage->setText(DBErrorMessageText(DbiErr::KeyViol));
      reasons = SDuplicateKeyReason;
    } else if (ContainsAny(text, {"DELETE STATEMENT CONFLICTED", "VIOLATED - CHILD RECORD FOUND"}, Qt::CaseSensitive)) {
      vMessage->setText(DBErrorMessageText(DbiErr::ForeignKey));
      reasons = SDeleteReason;
    } else if (ContainsAny(text, {"INSERT STATEMENT CONFLICTED", "VIOLATED - PARENT KEY NOT FOUND"},
                           Qt::CaseSensitive)) {
      vMessage->setText(DBErrorMessageText(DbiErr::ForeignKey));
      reasons = SInsertUpdateReason;
    } else {
      // No known constraint text: the window is not opened and the standard display takes the
      // exception.
      Application->ShowException(E);
      return;
    }
    vDetails->setPlainText(OneLine(E.Message()));
    SetReasons(reasons);
    Execute();
    return;
  }
  // This kind brings its three texts along, so nothing is looked up; they only have their line
  // breaks converted for display.
  if (auto* q = dynamic_cast<const EQXSError*>(&E)) {
    vMessage->setText(MemoText(E.Message()));
    SetReasons(q->Reasons);
    vDetails->setPlainText(MemoText(q->Details));
    Execute();
    return;
  }
  Application->ShowException(E);
}

void ShowErrorForm(const Exception& E)
{
  // The form is held by unique_ptr although it has the main form as owner: it is freed when the
  // modal run ends or an exception leaves ShowError, not only when the main form goes.
  RunGuarded([&] {
    std::unique_ptr<TfQXSError> form(new TfQXSError(Application->MainForm()));
    form->ShowError(E);
  });
}

int BDEErrorCode(const std::exception& E, QString& Msg, int MsgSize)
{
  // Limits the length to 0..255: a MsgSize of 300 gives 255, and a negative one gives 0 and so an
  // empty Msg.
  const int size = qMax(0, qMin(255, MsgSize));
  if (auto* db = dynamic_cast<const EDBEngineError*>(&E)) {
    // An engine error without entries is treated as if its own code and message were the first
    // entry, so first() is not called on an empty list.
    const TDBError first =
        db->Errors().isEmpty() ? TDBError{db->ErrorCode(), 0, {}, db->Message()} : db->Errors().first();
    Msg = first.Message.left(size);
    // Keeps the low 16 bits: 75265 (0x12601) becomes 9729 (0x2601). The result is therefore
    // between 0 and 65535 and cannot be confused with the -1 below.
    return first.ErrorCode & 0xFFFF;
  }
  if (auto* x = dynamic_cast<const Exception*>(&E))
    Msg = x->Message().left(size);
  else
    Msg = QString::fromLocal8Bit(E.what()).left(size);
  return -1;
}
