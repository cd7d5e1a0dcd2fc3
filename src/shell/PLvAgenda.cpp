/*
 * Shows a calendar beside a tree with the selected day's appointments grouped by hour, and
 * creates, edits and deletes them. The data lives in datasets of dmPlenorb: AgendaData holds one
 * row per occurrence, CompData gives the details shown, and Compromisso is the record edited.
 * FormShow activates them, Atualiza marks the days in use and MontaArvore rebuilds the tree, which
 * also happens on each change of day. Each appointment in the tree carries the bookmark of its
 * AgendaData row, and editing or deleting first moves the dataset back to it. FormDestroy releases
 * the datasets.
 */
#include "PLvAgenda.h"
#include "PLdAgenda.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Dialogs.h"
#include <QtGui/QTextCharFormat>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

TfvAgenda* fvAgenda = nullptr;

namespace {

// Fills the rows of hours without appointments; MontaArvore replaces it with a count once an hour
// has some.
const QString kPontos(52, u'.');
constexpr int kMarca = Qt::UserRole;  // bookmark of the AgendaData row
constexpr int kSituacao = Qt::UserRole + 1;  // "EXECUTADO;GLOBAL"
// Results of the two extra buttons in the delete dialog: this occurrence, or the whole
// appointment.
constexpr int mrAtual = 100;
constexpr int mrTodos = 101;

QPushButton* AgendaBotao(QWidget* Pai, QBoxLayout* Layout, const char* Nome, const char* Texto, int Tag)
{
  QPushButton* b = AddButton(Pai, Layout, Nome, QString::fromUtf8(Texto));
  SetComponentTag(b, Tag);
  return b;
}

// Reads the current row of AgendaData, so the caller must have positioned the dataset first.
TField* CampoAgendaData(const char* Nome) { return dmPlenorb->AgendaData->FieldByName(QString::fromLatin1(Nome)); }

// The occurrence day of the current AgendaData row (its first column).
QDate DiaAgendaData() { return dmPlenorb->AgendaData->Fields(0)->AsDateTime().date(); }

}  // namespace

TfvAgenda::TfvAgenda(QWidget* Owner) : TfQXSDBChild(Owner)
{
  SetName(QStringLiteral("fvAgenda"));
  SetCaption(QStringLiteral("Agenda"));
  Tag = 100043;
  HelpContext = 30149;
  resize(640, 480);
  ToolbarLocate->setVisible(false);
  auto* raiz = qobject_cast<QVBoxLayout*>(ClientArea->layout());
  // Reuses the layout the client area already has, as a widget can hold only one.
  if (!raiz)
    raiz = new QVBoxLayout(ClientArea);
  auto* botoes = new QHBoxLayout;
  btnNovo = AgendaBotao(ClientArea, botoes, "btnNovo", "Novo", 1);
  btnExcluir = AgendaBotao(ClientArea, botoes, "btnExcluir", "Excluir", 2);
  btnEditar = AgendaBotao(ClientArea, botoes, "btnEditar", "Editar", 3);
  botoes->addStretch(1);
  raiz->addLayout(botoes);
  auto* corpo = new QHBoxLayout;
  Calendario = new QCalendarWidget(ClientArea);
  Calendario->setObjectName(QStringLiteral("Calendario"));
  Calendario->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  Calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
  Calendario->setContextMenuPolicy(Qt::ActionsContextMenu);
  mnuAvancarAno = new QAction(QStringLiteral("Avançar um ano"), Calendario);
  mnuRetrocederAno = new QAction(QStringLiteral("Retroceder um ano"), Calendario);
  mnuHoje = new QAction(QStringLiteral("Ir para o dia de hoje"), Calendario);
  Calendario->addActions({mnuAvancarAno, mnuRetrocederAno, mnuHoje});
  corpo->addWidget(Calendario, 0, Qt::AlignTop);
  trvCompromisso = new QTreeWidget(ClientArea);
  trvCompromisso->setObjectName(QStringLiteral("trvCompromisso"));
  trvCompromisso->setHeaderHidden(true);
  trvCompromisso->setEditTriggers(QAbstractItemView::NoEditTriggers);
  trvCompromisso->setSelectionBehavior(QAbstractItemView::SelectRows);
  trvCompromisso->setAllColumnsShowFocus(true);
  trvCompromisso->setFont(QFont(QStringLiteral("Monospace")));
  corpo->addWidget(trvCompromisso, 1);
  raiz->addLayout(corpo, 1);

  SetControlOnClick(btnNovo, [this] { btnNovoClick(); });
  SetControlOnClick(btnEditar, [this] { btnEditarClick(); });
  SetControlOnClick(btnExcluir, [this] { btnExcluirClick(); });
  // A click on the day already selected raises only this signal, while the keyboard raises only
  // the next one; both are needed to keep the tree up to date.
  connect(Calendario, &QCalendarWidget::clicked, this, Guarded([this] { CalendarioClick(); }));
  connect(Calendario, &QCalendarWidget::selectionChanged, this, Guarded([this] { CalendarioClick(); }));
  connect(mnuAvancarAno, &QAction::triggered, this, Guarded([this] { MoveCalendario(365); }));
  connect(mnuRetrocederAno, &QAction::triggered, this, Guarded([this] { MoveCalendario(-365); }));
  connect(mnuHoje, &QAction::triggered, this, Guarded([this] { IrParaHoje(); }));
  // Double-clicking an hour row also lands in btnEditarClick, which then starts a new appointment.
  connect(trvCompromisso, &QTreeWidget::itemDoubleClicked, this, Guarded([this] { btnEditarClick(); }));
}

TfvAgenda::~TfvAgenda()
{
  // Clears the global pointer only if it still refers to this window.
  if (fvAgenda == this)
    fvAgenda = nullptr;
}

void TfvAgenda::FormCreate()
{
  TfQXSDBChild::FormCreate();
  // The other methods use dmPlenorb without checking it, so the window must not open when it is
  // missing.
  if (!dmPlenorb)
    throw Exception(QStringLiteral("O módulo de serviços não está disponível"));
  RegisterSecurityControls({btnNovo, btnExcluir, btnEditar});
}

void TfvAgenda::FormShow()
{
  TfQXSDBChild::FormShow();
  // The flag keeps activation to one call however often the window is shown, and tells FormDestroy
  // whether there is something to undo.
  if (!FAtivou) {
    dmPlenorb->AtivaAgenda();
    FAtivou = true;
  }
  // Without the blocker, choosing today would already rebuild the tree through selectionChanged,
  // before Atualiza does it again.
  const QSignalBlocker bloqueio(Calendario);
  Calendario->setSelectedDate(QDate::currentDate());
  Atualiza();
}

void TfvAgenda::FormDestroy()
{
  trvCompromisso->clear();
  // The data module may already be gone when the window closes, hence the second test.
  if (FAtivou && dmPlenorb)
    dmPlenorb->DesativaAgenda();
  FAtivou = false;
  TfQXSDBChild::FormDestroy();
}

// Reads all of AgendaData to collect the days with appointments, a set so that each day counts
// once, and then rebuilds the tree. To be called after every change to the data.
void TfvAgenda::Atualiza()
{
  TDataSet* a = dmPlenorb->AgendaData;
  FDatas.clear();
  const TBookmark marca = a->GetBookmark();
  for (a->First(); !a->Eof(); a->Next())
    FDatas.insert(DiaAgendaData());
  if (a->BookmarkValid(marca))
    a->GotoBookmark(marca);
  // A null date clears the format of every day, so a day that lost its last appointment does not
  // stay bold.
  Calendario->setDateTextFormat(QDate(), QTextCharFormat());
  QTextCharFormat negrito;
  negrito.setFontWeight(QFont::Bold);
  for (const QDate& d : std::as_const(FDatas))
    Calendario->setDateTextFormat(d, negrito);
  MontaArvore();
}

// Builds the day's tree from nothing, which destroys all earlier items; pointers to them must not
// be kept across a call. It also moves AgendaData and CompData without restoring them, which is
// why the buttons reposition through the stored bookmark.
void TfvAgenda::MontaArvore()
{
  trvCompromisso->clear();
  auto novoTopo = [this](const QString& Hora) { return new QTreeWidgetItem(trvCompromisso, {Hora + kPontos}); };
  // Collects appointments without a start time, whose labels begin with the same asterisks.
  novoTopo(QStringLiteral("*****"));
  for (int h = 6; h <= 20; ++h)
    novoTopo(QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0')));

  const QDate dia = Calendario->selectedDate();
  TDataSet* a = dmPlenorb->AgendaData;
  TDataSet* c = dmPlenorb->CompData;
  for (a->First(); !a->Eof(); a->Next()) {
    if (DiaAgendaData() != dia)
      continue;
    const TBookmark marca = a->GetBookmark();
    if (!c->Active())
      c->Open();
    for (c->First(); !c->Eof(); c->Next()) {
      TField* hora = c->FieldByName(QStringLiteral("HORAINICIAL"));
      const QString rotulo =
          (hora->IsNull() ? QStringLiteral("*****") : hora->AsDateTime().time().toString(QStringLiteral("HH:mm"))) +
          QStringLiteral(" - ") + c->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
      QTreeWidgetItem* pai = nullptr;
      // The first two characters decide the hour: "08:30 - ..." goes under "08:00", and an
      // appointment without a time goes under the asterisks.
      for (int i = 0; i < trvCompromisso->topLevelItemCount() && !pai; ++i)
        if (trvCompromisso->topLevelItem(i)->text(0).left(2) == rotulo.left(2))
          pai = trvCompromisso->topLevelItem(i);
      // Only 06:00 to 20:00 exist beforehand; an appointment at 22:15 adds a row "22:00", which
      // the sort below puts in its place.
      if (!pai)
        pai = novoTopo(QStringLiteral("%1:00").arg(rotulo.left(2)));
      auto* no = new QTreeWidgetItem(pai, {rotulo});
      no->setData(0, kMarca, marca);
      const QVariant global = ExecSQLValor(
          QStringLiteral("SELECT GLOBAL FROM GCOMPROMISSO WHERE CODCOLIGADA = :1 AND\rID = :2 AND CODSISTEMA = :3 AND "
                         "CODUSUARIO = :4"),
          {CampoAgendaData("CODCOLIGADA")->AsInteger(), CampoAgendaData("COMPROMISSOID")->AsInteger(),
           CampoAgendaData("CODSISTEMA")->AsString(), CampoAgendaData("CODUSUARIO")->AsString()},
          QVariant());
      no->setData(0, kSituacao,
                  QString::number(c->FieldByName(QStringLiteral("EXECUTADO"))->AsInteger()) + u';' + global.toString());
      const QStringList situacao = no->data(0, kSituacao).toString().split(u';');
      // Executed comes first, so an appointment that is both executed and global is red. If the
      // query finds no GLOBAL value, the second part is not T and the colour stays as it is.
      if (situacao.value(0) == QStringLiteral("1"))
        no->setForeground(0, QColor(Qt::red));
      else if (situacao.value(1) == QStringLiteral("T"))
        no->setForeground(0, QColor(Qt::blue));
    }
  }
  for (int i = 0; i < trvCompromisso->topLevelItemCount(); ++i) {
    QTreeWidgetItem* topo = trvCompromisso->topLevelItem(i);
    if (topo->childCount() == 0)
      continue;
    // Done only once all appointments are placed, when the counts are final. The first five
    // characters stay, giving "08:00 Compromissos (2)", because btnNovoClick reads the hour from
    // them.
    topo->setText(0, topo->text(0).left(5) + u' ' + QStringLiteral("Compromissos (%1)").arg(topo->childCount()));
    topo->setForeground(0, QColor(0, 0, 128));
  }
  // Orders the appointments within each hour as well, by their leading time. The asterisks sort
  // before digits, so that row stays on top.
  trvCompromisso->sortItems(0, Qt::AscendingOrder);
  trvCompromisso->expandAll();
}

void TfvAgenda::CalendarioClick() { MontaArvore(); }

void TfvAgenda::MoveCalendario(int Dias)
{
  Calendario->setSelectedDate(Calendario->selectedDate().addDays(Dias));
  CalendarioClick();
}

void TfvAgenda::IrParaHoje()
{
  Calendario->setSelectedDate(QDate::currentDate());
  // If today is already selected, setSelectedDate raises no signal, so the tree is rebuilt
  // explicitly.
  CalendarioClick();
}

// Hour rows are at the top level and have no parent; appointments do. Accepts null, which counts
// as no appointment.
bool TfvAgenda::NoCompromisso(QTreeWidgetItem* Item) const { return Item && Item->parent(); }

// Moves AgendaData to the row of an appointment. Item must not be null; false means that the
// stored bookmark no longer leads to a row.
bool TfvAgenda::PosicionaAgenda(QTreeWidgetItem* Item)
{
  const TBookmark marca = Item->data(0, kMarca).toByteArray();
  TDataSet* a = dmPlenorb->AgendaData;
  if (!a->BookmarkValid(marca))
    return false;
  a->GotoBookmark(marca);
  return true;
}

void TfvAgenda::MostraEdicao()
{
  TfdAgenda* f = CreateForm<TfdAgenda>(this);
  try {
    f->ShowModal();
  } catch (...) {
    // The form is released on failure too, before the exception goes on to the caller.
    f->Release();
    throw;
  }
  f->Release();
}

void TfvAgenda::btnNovoClick()
{
  TDataSet* c = dmPlenorb->Compromisso;
  // Starts the new record before the form opens, so that the day and hour chosen here are already
  // filled in.
  c->Append();
  const QDateTime dia(Calendario->selectedDate(), QTime(0, 0));
  c->FieldByName(QStringLiteral("DATAINICIAL"))->SetAsDateTime(dia);
  c->FieldByName(QStringLiteral("DATAFINAL"))->SetAsDateTime(dia);
  if (QTreeWidgetItem* no = trvCompromisso->currentItem()) {
    // Works for both kinds of row: "09:00" from an hour row, "08:30" from an appointment. The
    // asterisks do not parse as a time, and the start time is then left alone.
    const QTime hora = QTime::fromString(no->text(0).left(5), QStringLiteral("HH:mm"));
    if (hora.isValid())
      c->FieldByName(QStringLiteral("HORAINICIAL"))->SetAsDateTime(QDateTime(QDate(1899, 12, 30), hora));
  }
  MostraEdicao();
  Atualiza();
}

void TfvAgenda::btnEditarClick()
{
  QTreeWidgetItem* no = trvCompromisso->currentItem();
  if (!no)
    return;
  // On an hour row editing means creating, provided the button for new appointments is enabled.
  if (!NoCompromisso(no)) {
    if (btnNovo->isEnabled())
      btnNovoClick();
    return;
  }
  // A double-click does not pass through the button, so its enabled state has to be checked here.
  if (!btnEditar->isEnabled() || !PosicionaAgenda(no))
    return;
  const QVariantList chave = {CampoAgendaData("CODCOLIGADA")->Value(), CampoAgendaData("COMPROMISSOID")->Value(),
                              CampoAgendaData("CODSISTEMA")->Value(), CampoAgendaData("CODUSUARIO")->Value()};
  if (!dmPlenorb->Compromisso->Locate(QStringLiteral("CODCOLIGADA;ID;CODSISTEMA;CODUSUARIO"), chave))
    return;
  // Atualiza destroys the item, so its position is remembered instead of the pointer. If the
  // appointment was moved or removed and the index is past the end, the hour row is selected.
  const int topo = trvCompromisso->indexOfTopLevelItem(no->parent());
  const int filho = no->parent()->indexOfChild(no);
  MostraEdicao();
  Atualiza();
  if (QTreeWidgetItem* t = trvCompromisso->topLevelItem(topo))
    trvCompromisso->setCurrentItem(filho < t->childCount() ? t->child(filho) : t);
}

void TfvAgenda::btnExcluirClick()
{
  QTreeWidgetItem* no = trvCompromisso->currentItem();
  // NoCompromisso comes first because PosicionaAgenda cannot take a null item.
  if (!NoCompromisso(no) || !PosicionaAgenda(no)) {
    ShowMessage(QStringLiteral("É necessário selecionar um compromisso!"));
    return;
  }
  // Copied into variables, since the steps below close or move the dataset they come from.
  const int coligada = CampoAgendaData("CODCOLIGADA")->AsInteger();
  const int id = CampoAgendaData("COMPROMISSOID")->AsInteger();
  const QString sistema = CampoAgendaData("CODSISTEMA")->AsString();
  const QString usuario = CampoAgendaData("CODUSUARIO")->AsString();
  // Only the user to whom the appointment belongs may delete it, even if others see it.
  if (usuario != UsuarioAtual.CodUsuario) {
    ShowMessage(QStringLiteral("Impossivel excluir!\rCompromisso não pertence a este usuário!"));
    return;
  }
  TDialogRequest pedido;
  pedido.Text = QStringLiteral("Deseja excluir apenas compromisso atual ou também todas as suas ocorrências?");
  pedido.Type = mtConfirmation;
  pedido.Buttons = mbCancel;
  pedido.ExtraButtons = {{QStringLiteral("Atual"), mrAtual, {}}, {QStringLiteral("Todos"), mrTodos, {}}};
  const int resposta = DialogService()->Execute(pedido).ModalResult;
  // Cancelling, or any result other than the two extra buttons, deletes nothing.
  if (resposta != mrAtual && resposta != mrTodos)
    return;
  auto excluiCompromisso = [&] {
    TDataSet* c = dmPlenorb->Compromisso;
    if (c->Locate(QStringLiteral("CODCOLIGADA;ID;CODSISTEMA;CODUSUARIO"), QVariantList{coligada, id, sistema, usuario}))
      c->Delete();
  };
  if (resposta == mrTodos) {
    excluiCompromisso();
  } else if (ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM GAGENDA WHERE CODCOLIGADA = :1 AND\rCODSISTEMA = :2 "
                                         "AND CODUSUARIO = :3 AND COMPROMISSOID = :4"),
                          {coligada, sistema, usuario, id}, 0)
                 .toInt() == 1) {
    // This was the only occurrence left, so the appointment itself goes, rather than staying
    // behind without a day.
    excluiCompromisso();
  } else {
    // the day goes in as a date value, whatever the backend's date text
    ExecSQLCommand(QStringLiteral("DELETE FROM GAGENDA WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND\rCODUSUARIO = "
                                  ":3 AND COMPROMISSOID = :4 AND DATA = :5"),
                   {coligada, sistema, usuario, id, QDateTime(Calendario->selectedDate(), QTime(0, 0))});
    // The row was deleted by a direct statement that the open dataset does not know about, so it
    // is reopened before the tree is rebuilt from it.
    TDataSet* a = dmPlenorb->AgendaData;
    a->Close();
    a->Open();
    a->Locate(QStringLiteral("COMPROMISSOID"), id);
    // Reopened only if it was open; MontaArvore opens it itself when needed.
    if (dmPlenorb->CompData->Active()) {
      dmPlenorb->CompData->Close();
      dmPlenorb->CompData->Open();
    }
  }
  Atualiza();
}

// Only records how to open the window under this name; no window is created until the function
// runs.
void RegistraAgenda()
{
  RegisterMenuTarget(QStringLiteral("TfvAgenda"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvAgenda), FormClassOf<TfvAgenda>(), false); });
}
