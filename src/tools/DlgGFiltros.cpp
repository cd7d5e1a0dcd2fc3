/*
 * Lists the stored filters of one company, application and table, and lets the user create, edit,
 * rename, copy, delete and apply them. LoadList fills the tree from GFILTROS and keeps each row's
 * id and global marker in the item; the commands work on the focused row and expect that another
 * user may have changed the table meanwhile. A filter is a GFILTROS row plus its GCONDICAO rows,
 * so deleting and copying treat both in one transaction. Apply turns the focused filter into a
 * clause, passes it to the component's callback and leaves the result in Outcome, Clausula,
 * Descricao and IdEscolhido. Commands give up by throwing, and the connected handlers start them
 * through RunGuarded.
 */
#include "DlgGFiltros.h"
#include "DlgTextClausula.h"
#include "FiltroIP.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSParam.h"
#include "QXSUserSetup.h"
#include "core/Exception.h"
#include "db/TDBDataSet.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <functional>

namespace {

const QString kNenhum = QString::fromUtf8("Nenhum filtro foi selecionado. ");

QString Quoted(const QString& V)
{
  QString r = V;
  // A quote inside an SQL literal is written twice: D'Or becomes 'D''Or'.
  r.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString Txt(TDataSet* D, const char* Name) { return D->FieldByName(QLatin1String(Name))->AsString(); }

// Busy cursor for the life of the object.
struct GfHourglass {
  // Qt keeps override cursors on a stack, so each set needs its restore; the destructor gives it
  // even when an exception leaves the scope.
  GfHourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~GfHourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// Runs Body in a transaction of Db: committed when it ends, rolled back when it raises.
void GfEmTransacao(TDatabase* Db, const std::function<void()>& Body)
{
  Db->StartTransaction();
  // Commit stands inside the try, so a failing commit is rolled back as well. The exception goes
  // on to the caller, which decides what the user is told.
  try {
    Body();
    Db->Commit();
  } catch (...) {
    Db->Rollback();
    throw;
  }
}

// The session's database, else Padrao.
TDatabase* GfBancoDaSessao(TDatabase* Padrao)
{
  return QXSApplication()->Database() ? static_cast<TDatabase*>(QXSApplication()->Database()) : Padrao;
}

// New ids in Destino for the condition rows of filter Filtro of Coligada. The numbering
// counters run their own transactions: the ids are drawn before a copy's transaction.
QList<int> GfIdsCondicoes(TDatabase* Db, int Coligada, int Filtro, int Destino)
{
  // One id is drawn per row counted now. A row added before the copy reads the conditions finds no
  // id left, and the copy then raises.
  const int linhas = ExecSQLValorDB(Db,
                                    QStringLiteral("SELECT COUNT(*) FROM GCONDICAO WHERE CODCOLIGADA = :1 AND "
                                                   "IDFILTRO = :2"),
                                    {Coligada, Filtro}, 0)
                         .toInt();
  QList<int> ids;
  for (int i = 0; i < linhas; ++i)
    ids << NextCondicaoId(Db, Destino);
  return ids;
}

}  // namespace

int NextFiltroId(const QString& DatabaseName, const QString& CodColigada)
{
  TDatabase* db = DatabaseName.isEmpty() ? nullptr : TSession::Default()->FindDatabase(DatabaseName);
  ResolveDatabase(db);
  const int coligada = CodColigada.toInt();
  const QString code = QStringLiteral("GFILTROS");
  TQXSAutoInc* counter = QXSAutoInc();
  int id = counter->NextValueFor(coligada, QStringLiteral("G"), code);
  // The counter can lag behind the rows already stored. If it gives 12 while the highest stored id
  // is 15, NextValueEx is called with 16. For a company without filters MAX is null, which reads
  // as 0, and the counter's value stands.
  const int stored =
      ExecSQLValorDB(db, QStringLiteral("SELECT MAX( ID) FROM GFILTROS WHERE (CODCOLIGADA = :1 ) "), {coligada}, 0)
          .toInt();
  if (id <= stored)
    id = counter->NextValueEx(coligada, QStringLiteral("G"), code, stored + 1);
  return id;
}

void SplitText(const QString& Text, QChar Separator, QStringList& List)
{
  List.clear();
  // Blank pieces in the middle are kept because position can matter; only a blank last piece is
  // dropped, so "a;;b;" gives "a", "" and "b". QString::split returns at least one piece, even for
  // empty text, so last() is valid.
  const QStringList pieces = Text.split(Separator);
  for (int i = 0; i < pieces.size() - 1; ++i)
    List << pieces.at(i);
  if (!pieces.last().trimmed().isEmpty())
    List << pieces.last();
}

void ReplaceChar(QString& Text, QChar OldChar, QChar NewChar) { Text.replace(OldChar, NewChar); }

int NextCondicaoId(TDatabase* Database, int CodColigada)
{
  const QString code = QStringLiteral("GCONDICAO");
  TQXSAutoInc* counter = QXSAutoInc();
  int id = counter->NextValueFor(CodColigada, QStringLiteral("G"), code);
  // MAX covers the whole company rather than one filter, so condition ids do not repeat between
  // filters. The counter is corrected in the same way as in NextFiltroId.
  const int stored = ExecSQLValorDB(Database, QStringLiteral("SELECT MAX(ID) FROM GCONDICAO WHERE CODCOLIGADA = :1 "),
                                    {CodColigada}, 0)
                         .toInt();
  if (id <= stored)
    id = counter->NextValueEx(CodColigada, QStringLiteral("G"), code, stored + 1);
  return id;
}

// ---------------------------------------------------------------------------

TDlgGFiltros::TDlgGFiltros(TDlgFiltro* Filtro, QWidget* Parent) : TForm(Parent), FFiltro(Filtro)
{
  SetName(QStringLiteral("DlgGFiltros"));
  SetCaption(Filtro->Caption.isEmpty() ? QStringLiteral("Filtros") : Filtro->Caption);
  HelpContext = 30163;
  Tag = Filtro->Tag;
  TDataSet* data = Filtro->DataSet();
  // A data set of another kind, or none at all, leaves FDatabase to ResolveDatabase.
  if (auto* dbData = dynamic_cast<TDBDataSet*>(data))
    FDatabase = dbData->Database();
  ResolveDatabase(FDatabase);
  // These are the data set's own fields, so the trimmed labels remain after the dialog is closed.
  if (data)
    for (TField* f : *data->Fields())
      f->DisplayLabel = f->DisplayLabel.trimmed();

  auto* layout = new QHBoxLayout(this);
  lvFiltros = new QTreeWidget(this);
  lvFiltros->setObjectName(QStringLiteral("lvFiltros"));
  lvFiltros->setColumnCount(1);
  lvFiltros->setHeaderLabels({QString::fromUtf8("Descrição do Filtro")});
  lvFiltros->setColumnWidth(0, 268);
  lvFiltros->setRootIsDecorated(false);
  lvFiltros->setSelectionMode(QAbstractItemView::SingleSelection);
  lvFiltros->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter see Enter, Insert, Delete and Ctrl+G before the tree handles them.
  lvFiltros->installEventFilter(this);
  layout->addWidget(lvFiltros, 1);
  auto* panel = new QVBoxLayout;
  layout->addLayout(panel);
  btnOk = AddButton(this, panel, "btnOk", QStringLiteral("OK"));
  btnAplicar = AddButton(this, panel, "btnAplicar", QStringLiteral("Aplicar"));
  btnTodos = AddButton(this, panel, "btnTodos", QStringLiteral("Todos"));
  btnNovo = AddButton(this, panel, "btnNovo", QStringLiteral("Novo"));
  btnEditar = AddButton(this, panel, "btnEditar", QStringLiteral("Editar"));
  btnRenomear = AddButton(this, panel, "btnRenomear", QStringLiteral("Renomear"));
  btnExcluir = AddButton(this, panel, "btnExcluir", QStringLiteral("Excluir"));
  btnCopiar = AddButton(this, panel, "btnCopiar", QStringLiteral("Copiar Filtro"));
  btnVerFiltro =
      AddButton(this, panel, "btnVerFiltro",
                Filtro->TipoRelatorio.isEmpty() ? QStringLiteral("&Ver Filtro") : QStringLiteral("&Ver Select"));
  btnReferencias = AddButton(this, panel, "btnReferencias", QString::fromUtf8("Referências"));
  btnRelatorio = AddButton(this, panel, "btnRelatorio", QString::fromUtf8("Relatório"));
  btnConfig = AddButton(this, panel, "btnConfig", Filtro->CaptionBotaoConfig);
  panel->addStretch();
  btnFechar = AddButton(this, panel, "btnFechar", QStringLiteral("Fechar"));
  // DoShow reads these properties back and links the buttons with a nonzero tag to the form
  // security.
  btnNovo->setProperty("Tag", Filtro->TagIncluir);
  btnEditar->setProperty("Tag", Filtro->TagEditar);
  btnExcluir->setProperty("Tag", Filtro->TagExcluir);
  // A button whose callback is not set would do nothing, so it is hidden.
  btnRelatorio->setVisible(bool(Filtro->OnclickRelatorio));
  btnConfig->setVisible(bool(Filtro->OnClickConfig));
  btnTodos->setVisible(Filtro->ShowBtnTodos);

  PopupMenu = new QMenu(this);
  mnGlobal = PopupMenu->addAction(QStringLiteral("Global"));
  mnGlobal->setObjectName(QStringLiteral("mnGlobal"));
  mnGlobal->setCheckable(true);
  mnGlobal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));

  const std::pair<QPushButton*, void (TDlgGFiltros::*)()> handlers[] = {
      {btnOk, &TDlgGFiltros::OkClick},
      {btnAplicar, &TDlgGFiltros::AplicarClick},
      {btnTodos, &TDlgGFiltros::TodosClick},
      {btnNovo, &TDlgGFiltros::NovoClick},
      {btnEditar, &TDlgGFiltros::EditarClick},
      {btnRenomear, &TDlgGFiltros::RenomearClick},
      {btnExcluir, &TDlgGFiltros::ExcluirClick},
      {btnCopiar, &TDlgGFiltros::CopiarClick},
      {btnVerFiltro, &TDlgGFiltros::VerFiltroClick},
      {btnReferencias, &TDlgGFiltros::ReferenciasClick},
      {btnRelatorio, &TDlgGFiltros::RelatorioClick},
      {btnFechar, &TDlgGFiltros::FecharClick},
      {btnConfig, &TDlgGFiltros::ConfigClick},
  };
  // The handler is copied into the connection because the table is gone once the constructor
  // returns. All the buttons pass through RunGuarded here, so a new command needs only a row in
  // the table.
  for (const auto& [button, handler] : handlers)
    connect(button, &QPushButton::clicked, this, [this, h = handler] { RunGuarded([&] { (this->*h)(); }); });
  connect(mnGlobal, &QAction::triggered, this, [this] { RunGuarded([&] { GlobalClick(); }); });
  connect(lvFiltros, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
    // The check mark and visibility depend on the focused row, so they are refreshed before the
    // menu opens.
    PopupOpening();
    PopupMenu->popup(lvFiltros->viewport()->mapToGlobal(P));
  });
  connect(lvFiltros, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (FFiltro->OkNoDuploClique)
      RunGuarded([&] { OkClick(); });
  });
  connect(lvFiltros->header(), &QHeaderView::sectionClicked, this, [this] { RunGuarded([&] { LoadList(); }); });
  resize(460, 380);
}

TDlgGFiltros::~TDlgGFiltros() = default;

QString TDlgGFiltros::RowCondition() const
{
  // The values are written into the text, so a caller's own parameters keep their numbering.
  // Columns carry the table name because the fragment is also used in joins with GCONDICAO, which
  // has a CODCOLIGADA too. The two strings go into one arg call, so a "%" in the first is not
  // taken as the place for the second.
  return QStringLiteral(
             "GFILTROS.CONVERTIDO = 'W32' AND GFILTROS.CODCOLIGADA = %1 AND GFILTROS.CODAPLICACAO = %2 AND "
             "GFILTROS.TABELA = %3")
      .arg(FFiltro->CodColigada.toInt())
      .arg(Quoted(FFiltro->CodAplicacao), Quoted(FFiltro->TableInSelect));
}

void TDlgGFiltros::DoShow()
{
  TForm::DoShow();
  // Applying without closing needs a callback to receive the clause and a dialog that stays open.
  btnAplicar->setEnabled(FFiltro->OnApplyfilter && FFiltro->DialogStyle == dsStayOnTop);
  // Must precede LoadList, which selects rows by User.
  if (User.trimmed().isEmpty())
    User = PlenorbQX()->CodUsuario;
  LoadList();
  lvFiltros->setFocus();
  if (lvFiltros->topLevelItemCount() > 0) {
    bool chosen = false;
    // Apply stores the id of the last filter used under the component's id. It is turned into a
    // name here because the list is searched by name. If the filter is gone, not listed, or the
    // lookup fails, the first row is focused instead.
    try {
      const int id = QXSUserSetup()->ReadValue(QStringLiteral("FILTRO"), FFiltro->ComponentId(), 0).toInt();
      if (id > 0) {
        const QString d = ExecSQLValorDB(FDatabase,
                                         QStringLiteral("SELECT DESCRICAO FROM GFILTROS(NOLOCK) WHERE CODCOLIGADA = "
                                                        ":1 AND ID = :2"),
                                         {FFiltro->CodColigada.toInt(), id}, QString())
                              .toString();
        chosen = !d.isEmpty() && SelectFilter(d);
      }
    } catch (const Exception&) {
    }
    if (!chosen)
      Refocus(0);
  }
  // Linking comes before the lines below, which copy the enabled state of Novo and Editar to the
  // commands that depend on them.
  if (TQXSFormSecurity* sec = QXSFormSecurity())
    for (QPushButton* b : {btnNovo, btnEditar, btnExcluir})
      if (b->property("Tag").toInt() != 0)
        sec->LinkControl(this, b);
  btnCopiar->setEnabled(btnNovo->isEnabled());
  btnRenomear->setEnabled(btnEditar->isEnabled());
  mnGlobal->setEnabled(btnEditar->isEnabled());
  // Runs last so that it overrides the states set above. Copiar and the Global entry keep the
  // state they have already taken over.
  if (FFiltro->Tag == 8038500 && !QXSApplication()->IsSupervisor())
    for (QPushButton* b : {btnEditar, btnNovo, btnExcluir, btnRenomear})
      b->setEnabled(false);
}

void TDlgGFiltros::LoadList()
{
  // Kept as a name, since clear() deletes the items and with them any pointer to the focused one.
  const QString focused = Focused();
  QString sql = QStringLiteral(
      "SELECT GFILTROS.CODCOLIGADA, GFILTROS.ID, GFILTROS.CODAPLICACAO, GFILTROS.TABELA, "
      "GFILTROS.DESCRICAO, GFILTROS.CODUSUARIO, GFILTROS.CONVERTIDO FROM GFILTROS WHERE "
      "GFILTROS.CODCOLIGADA = :1 AND GFILTROS.CODAPLICACAO = :2 AND GFILTROS.TABELA = :3");
  QVariantList values{FFiltro->CodColigada.toInt(), FFiltro->CodAplicacao, FFiltro->TableInSelect};
  // In umUser mode only the user's own filters are listed; otherwise the global ones, which have
  // no CODUSUARIO, are added.
  if (UserMode == umUser) {
    sql += QStringLiteral(" AND GFILTROS.CODUSUARIO = :4");
    values << User;
  } else {
    sql += QStringLiteral(" AND (GFILTROS.CODUSUARIO is null OR GFILTROS.CODUSUARIO = :4)");
    values << User;
  }
  sql += QStringLiteral(" ORDER BY GFILTROS.DESCRICAO");
  // Opened before the tree is cleared, so a failing query leaves the old list on screen.
  auto q = OpenSQLQueryDB(FDatabase, sql, values);
  lvFiltros->clear();
  for (; !q->Eof(); q->Next()) {
    if (Txt(q.get(), "CONVERTIDO") != QLatin1String("W32"))
      continue;
    auto* item = new QTreeWidgetItem(lvFiltros, {Txt(q.get(), "DESCRICAO")});
    // UserRole holds the id and UserRole + 1 the marker, 2 for global and 0 for the user's own.
    // FindItem, IsGlobal, FocusedId and GlobalClick depend on these values, and NovoClick must set
    // them alike.
    item->setData(0, Qt::UserRole, q->FieldByName(QStringLiteral("ID"))->AsInteger());
    const bool global = q->FieldByName(QStringLiteral("CODUSUARIO"))->IsNull();
    item->setData(0, Qt::UserRole + 1, global ? 2 : 0);
    item->setIcon(0, style()->standardIcon(global ? QStyle::SP_DirLinkIcon : QStyle::SP_FileIcon));
  }
  lvFiltros->sortItems(0, Qt::AscendingOrder);
  if (!focused.isEmpty())
    SelectFilter(focused);
  btnOk->setEnabled(lvFiltros->topLevelItemCount() > 0);
}

QStringList TDlgGFiltros::Descricoes() const
{
  QStringList r;
  for (int i = 0; i < lvFiltros->topLevelItemCount(); ++i)
    r << lvFiltros->topLevelItem(i)->text(0);
  return r;
}

QTreeWidgetItem* TDlgGFiltros::FindItem(const QString& Descricao) const
{
  QTreeWidgetItem* found = nullptr;
  for (int i = 0; i < lvFiltros->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = lvFiltros->topLevelItem(i);
    // Names are compared without regard to case, so "Vendas" is found as "VENDAS". The result is
    // null when nothing matches.
    if (it->text(0).compare(Descricao, Qt::CaseInsensitive) != 0)
      continue;
    // the user's own filter before a global one of the same name
    if (!found || it->data(0, Qt::UserRole + 1).toInt() == 0)
      found = it;
  }
  return found;
}

QString TDlgGFiltros::Focused() const
{
  QTreeWidgetItem* it = lvFiltros->currentItem();
  // Qt can keep a current item that is no longer selected; that counts as no focus. The empty
  // string is the signal callers test for.
  return it && it->isSelected() ? it->text(0) : QString();
}

int TDlgGFiltros::FocusedId() const
{
  QTreeWidgetItem* it = lvFiltros->currentItem();
  // 0 stands for no focused row.
  return it && it->isSelected() ? it->data(0, Qt::UserRole).toInt() : 0;
}

bool TDlgGFiltros::SelectFilter(const QString& Descricao)
{
  QTreeWidgetItem* it = FindItem(Descricao);
  // An unknown name leaves the current selection alone.
  if (!it)
    return false;
  lvFiltros->setCurrentItem(it);
  it->setSelected(true);
  return true;
}

bool TDlgGFiltros::IsGlobal(const QString& Descricao) const
{
  QTreeWidgetItem* it = FindItem(Descricao);
  // FindItem prefers the user's own filter, so this is true only when no own filter in the list
  // has the same name.
  return it && it->data(0, Qt::UserRole + 1).toInt() == 2;
}

void TDlgGFiltros::Refocus(int Row)
{
  const int n = lvFiltros->topLevelItemCount();
  // The guard is needed because std::clamp requires a lower bound no greater than the upper one.
  // With four rows left, row 4 becomes row 3.
  if (n == 0)
    return;
  QTreeWidgetItem* it = lvFiltros->topLevelItem(std::clamp(Row, 0, n - 1));
  lvFiltros->setCurrentItem(it);
  it->setSelected(true);
}

QString TDlgGFiltros::GetIdFiltro(const QString& Descricao)
{
  const QString base = QStringLiteral("SELECT ID FROM GFILTROS(nolock) WHERE ") + RowCondition() +
                       QStringLiteral(" AND ( DESCRICAO  = :Descricaodofiltro  ) AND ");
  // The user's own filter wins over a global one of the same name, the same preference FindItem
  // applies to the list. The empty string means that neither exists any more.
  QVariant v = ExecSQLValorDB(FDatabase, base + QStringLiteral("CODUSUARIO = :Usuario"), {Descricao, User}, QVariant());
  if (v.isNull())
    v = ExecSQLValorDB(FDatabase, base + QStringLiteral("CODUSUARIO IS Null"), {Descricao}, QVariant());
  return v.isNull() ? QString() : v.toString();
}

bool TDlgGFiltros::IsReferenced(const QString& Descricao)
{
  // One filter refers to another through a condition with CAMPO '[FILTRO]' whose VALOR is the
  // other's name, not its id. That is why renaming is refused as well as deleting. GFILTROS in
  // this join is the referring filter, and RowCondition keeps the search to this list's company,
  // application and table.
  return ExecSQLValorDB(FDatabase,
                        QStringLiteral("SELECT COUNT(*) FROM GCONDICAO, GFILTROS WHERE \rGCONDICAO.CAMPO = '[FILTRO]' "
                                       "AND \rGFILTROS.ID = GCONDICAO.IDFILTRO AND \rGFILTROS.CODCOLIGADA = "
                                       "GCONDICAO.CODCOLIGADA AND \rGCONDICAO.VALOR = :1 AND GFILTROS.CONVERTIDO = "
                                       "'W32' AND ") +
                            RowCondition(),
                        {Descricao}, 0)
             .toInt() > 0;
}

bool TDlgGFiltros::DeleteFiltro(int Id)
{
  try {
    // Conditions go before their filter, and both deletes stand or fall together. The exception
    // raised for a restricted user also leaves through the rollback and ends in the message below,
    // with false as the result.
    GfEmTransacao(FDatabase, [&] {
      // a filter that restricts a user's access stays while it does
      if (ExistsSQLDB(FDatabase,
                      QStringLiteral("SELECT IDFILTRO FROM GFILTROUSUARIO WHERE CODCOLIGADA = :1 AND IDFILTRO = :2"),
                      {FFiltro->CodColigada.toInt(), Id}))
        throw Exception(QString::fromUtf8("O filtro é usado na restrição de acesso de um usuário."));
      ExecSQLCommandDB(FDatabase, QStringLiteral("DELETE FROM GCONDICAO WHERE (CODCOLIGADA = :1) AND (IDFILTRO = :2)"),
                       {FFiltro->CodColigada.toInt(), Id});
      ExecSQLCommandDB(FDatabase, QStringLiteral("DELETE FROM GFILTROS WHERE %1 AND (ID = :1)").arg(RowCondition()),
                       {Id});
    });
  } catch (const Exception& E) {
    MessageDlg(QString::fromUtf8("Não foi possível excluir o Filtro.\r") + E.Message(), mtError, mbOK);
    return false;
  }
  return true;
}

void TDlgGFiltros::GetComplementList(const QString& Field, QStringList& List) const
{
  // The first entry for the field wins; without one, List keeps what the caller put in it.
  for (const TComplemento& c : FFiltro->Complementos())
    if (c.Campo == Field) {
      List = c.Nomes;
      return;
    }
}

QString TDlgGFiltros::GetComplementMaster(const QString& Field) const
{
  for (const TComplemento& c : FFiltro->Complementos())
    if (c.Campo == Field)
      return c.MasterTable;
  return QString();
}

// ---------------------------------------------------------------------------
// Commands

void TDlgGFiltros::NovoClick()
{
  // Tells EditarClick that the row was just inserted, so a cancelled edit deletes it again. The
  // guard object resets the flag on the paths that leave by exception too.
  FNovo = true;
  struct Clear {
    bool& F;
    ~Clear() { F = false; }
  } clear{FNovo};
  const int id = NextFiltroId(FDatabase->DatabaseName, FFiltro->CodColigada);
  const QString descricao = QStringLiteral("Novo Filtro (%1)").arg(id);
  try {
    // The row must exist before the editor opens, because EditarClick looks it up in the database.
    // For id 12 in company 1 the IDINTERNO is "12-1" and the name "Novo Filtro (12)".
    ExecSQLCommandDB(FDatabase,
                     QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, CODAPLICACAO, TABELA, ID, "
                                    "DESCRICAO,CODUSUARIO,CONVERTIDO,IDINTERNO)\r VALUES (:1,:2,:3,:4,:5,:6,:7,:8)"),
                     {FFiltro->CodColigada.toInt(), FFiltro->CodAplicacao, FFiltro->TableInSelect, id, descricao, User,
                      QStringLiteral("W32"), QStringLiteral("%1-%2").arg(id).arg(FFiltro->CodColigada)});
  } catch (const Exception&) {
    LoadList();
    throw Exception(
        QString::fromUtf8("Já existe um filtro com este nome.\rA lista de filtros será atualizada.\rTente "
                          "inserir um filtro novamente."));
  }
  // Added by hand rather than by a reload; EditarClick takes its filter from the focused row.
  auto* item = new QTreeWidgetItem(lvFiltros, {descricao});
  item->setData(0, Qt::UserRole, id);
  item->setData(0, Qt::UserRole + 1, 0);
  SelectFilter(descricao);
  EditarClick();
  // EditarClick has rebuilt the tree, so item is no longer valid and the row is found by name
  // again. A filter that was kept is then offered for renaming, as it still has its generated
  // name.
  if (!Cancelado && SelectFilter(descricao))
    RenomearClick();
}

void TDlgGFiltros::EditarClick()
{
  if (FFiltro->BeforeEditClausula)
    FFiltro->BeforeEditClausula();
  const QString descricao = Focused();
  if (descricao.isEmpty())
    throw Exception(kNenhum);
  QString sql = QStringLiteral(
      "SELECT ID FROM GFILTROS(NOLOCK) WHERE \rCODCOLIGADA = :1 AND CODAPLICACAO = :2 AND "
      "\rTABELA = :3 AND DESCRICAO = :4\r");
  QVariantList values{FFiltro->CodColigada.toInt(), FFiltro->CodAplicacao, FFiltro->TableInSelect, descricao};
  // In umUser mode the filter must belong to the user; in the other mode the owner is not checked.
  if (UserMode == umUser) {
    sql += QStringLiteral("AND (CODUSUARIO = :5)");
    values << User;
  }
  // The list may be older than the table, so the row is checked before the editor opens on it.
  if (!ExistsSQLDB(FDatabase, sql, values)) {
    LoadList();
    throw Exception(
        QString::fromUtf8("Este filtro não se encontra mais no banco de dados.\rA lista de filtro será atualizada."));
  }
  const QString id = GetIdFiltro(descricao);
  try {
    TDlgMontaSql builder(this, FFiltro, FFiltro->DataSet(), FDatabase, FFiltro->TableInSelect,
                         [this] { return Descricoes(); });
    // Declared after builder and so destroyed before it, which keeps B.Cancelado readable. It runs
    // when the edit ends by exception as well. Deleting a cancelled new filter relies on the
    // focused row still being that filter, so the list must not be reloaded before this point.
    struct After {
      TDlgGFiltros* D;
      TDlgMontaSql& B;
      ~After()
      {
        D->Cancelado = B.Cancelado;
        if (B.Cancelado && D->FNovo) {
          const int id = D->FocusedId();
          if (id)
            D->DeleteFiltro(id);
          D->FNovo = false;
        }
      }
    } after{this, builder};
    FFiltro->DoLoad(id.toInt());
    // RunBuilder, when set, takes the place of the editor's own Execute.
    if (RunBuilder)
      RunBuilder(&builder, id);
    else
      builder.Execute(FFiltro->CodColigada, FFiltro->CodAplicacao, descricao, Caption(), FFiltro->TableInSelect,
                      FDatabase->DatabaseName, id);
  } catch (const EAbort&) {
  } catch (const Exception& E) {
    MessageDlg(QStringLiteral("ERROR: %1").arg(E.Message()), mtError, mbOK);
  }
  LoadList();
  lvFiltros->setFocus();
  if (FFiltro->AfterEditClausula)
    FFiltro->AfterEditClausula();
}

void TDlgGFiltros::RenomearClick()
{
  const QString atual = Focused();
  if (atual.isEmpty())
    throw Exception(kNenhum);
  // Other filters refer to this one by name, so a new name would break those references.
  if (IsReferenced(atual))
    throw Exception(
        QString::fromUtf8("Não é possível renomear este filtro.\r Existe uma ou mais referências deste "
                          "filtro em outro filtro."));
  QString nome = atual;
  for (;;) {
    if (!InputQuery(QStringLiteral("Renomear Filtro"), QStringLiteral("Filtro %1").arg(atual), nome))
      return;
    // A blank or unchanged name ends the command without a message, like a cancelled prompt.
    if (nome.trimmed().isEmpty() || nome == atual)
      return;
    nome = nome.trimmed();
    // Changing only the case, as from "vendas" to "Vendas", is allowed: FindItem would find the
    // filter itself and report a clash. On a real clash the prompt returns with the text just
    // typed.
    if (nome.compare(atual, Qt::CaseInsensitive) != 0 && FindItem(nome)) {
      ShowMessage(QStringLiteral("O filtro %1 ja existe na lista.").arg(nome));
      continue;
    }
    break;
  }
  nome = nome.left(40);
  const QString id = GetIdFiltro(atual);
  const bool alterou = AlteraOuRecarrega(
      [&] {
        // A name that no longer resolves to an id counts as no row changed, so it gets the same
        // message and reload as a failed update.
        return id.isEmpty()
                   ? 0
                   : ExecSQLCommandDB(FDatabase,
                                      QStringLiteral("UPDATE GFILTROS SET DESCRICAO = :1 WHERE (ID = :2) AND ") +
                                          RowCondition(),
                                      {nome, id.toInt()});
      },
      QString::fromUtf8("Não foi possível renomear este filtro.\rÉ possível que ele tenha sido "
                        "excluido\rou renomeado por outro usuário.\rA lista de filtros será atualizada."));
  if (!alterou)
    return;
  // Only the text changes, so the row keeps its place and focus until the next reload.
  if (QTreeWidgetItem* it = lvFiltros->currentItem())
    it->setText(0, nome);
}

void TDlgGFiltros::ExcluirClick()
{
  if (Focused().isEmpty())
    throw Exception(kNenhum);
  if (MessageDlg(QString::fromUtf8("Confirma a exclusão do filtro?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  QTreeWidgetItem* it = lvFiltros->currentItem();
  if (!it)
    throw Exception(QString::fromUtf8("Não existe nenhum filtro para ser excluido"));
  const int row = lvFiltros->indexOfTopLevelItem(it);
  const int id = it->data(0, Qt::UserRole).toInt();
  // Shared ending for a filter that is no longer in the table. The selection is cleared first,
  // because LoadList would otherwise look for the old name again.
  auto sumiu = [&] {
    MessageDlg(QString::fromUtf8("Este filtro não se encontra mais presente no banco.\rA lista de filtro será "
                                 "atualizada"),
               mtError, mbOK);
    lvFiltros->clearSelection();
    lvFiltros->setCurrentItem(nullptr);
    LoadList();
    Refocus(0);
  };
  bool referenciado = false;
  try {
    referenciado = IsReferenced(it->text(0));
  } catch (const Exception&) {
    sumiu();
    return;
  }
  // Thrown outside the try above, whose handler would take it for a filter that has vanished.
  if (referenciado)
    throw Exception(
        QString::fromUtf8("Não foi possível excluir este filtro.\rExiste uma ou mais referências deste "
                          "filtro em outro filtro."));
  // removed by another user meanwhile
  bool presente = false;
  // A failing check leaves presente false and is treated like a missing row, so nothing is deleted
  // on an uncertain answer.
  try {
    presente = ExistsSQLDB(FDatabase,
                           QStringLiteral("SELECT ID FROM GFILTROS WHERE %1 AND (ID = :1)").arg(RowCondition()), {id});
  } catch (const Exception&) {
  }
  if (!presente) {
    sumiu();
    return;
  }
  const bool ok = DeleteFiltro(id);
  if (!ok)
    MessageDlg(QString::fromUtf8("Não foi possível excluir este filtro!\rÉ possível que ele tenha sido "
                                 "excluido,\rrenomeado por outro usuário, ou esteja sendo\rutilizado para restrição de "
                                 "acesso ao sistema.\rA lista de filtros será atualizada."),
               mtError, mbOK);
  // Without this, LoadList could focus another filter with the deleted one's name, such as a
  // global one.
  lvFiltros->clearSelection();
  lvFiltros->setCurrentItem(nullptr);
  LoadList();
  // The old row number now holds the filter that followed: after row 2 is deleted, the former row
  // 3 is focused. If the last row was deleted, Refocus falls back to the new last one.
  Refocus(ok ? row : 0);
}

void TDlgGFiltros::CopiarClick()
{
  const QString origem = Focused();
  if (origem.isEmpty())
    throw Exception(QString::fromUtf8("Selecione um filtro para a cópia!"));
  // Only a supervisor is asked about the target company; others copy within the current one.
  if (QXSApplication()->IsSupervisor()) {
    const int r =
        MessageDlg(QString::fromUtf8("A cópia de filtros será para a coligada atual?"), mtConfirmation, mbYes | mbNo);
    if (r == mrNo) {
      std::unique_ptr<TfQXSCopy> copy(new TfQXSCopy(this));
      copy->Database = FDatabase;
      // The event passes All before Overwrite, while CopyToCompany takes Overwrite first. Both are
      // bool, so the compiler would not notice a mix-up.
      copy->CopyEvent = [this](QObject*, int From, int To, bool All, bool Overwrite) {
        CopyToCompany(From, To, Overwrite, All);
      };
      copy->CarregaColigadasPermitidas();
      LoadList();
      return;
    }
    if (r != mrYes)
      return;
  }
  QString nome;
  if (!InputQuery(QString::fromUtf8("Cópia do filtro: %1").arg(origem), QStringLiteral("Nome do novo filtro:"), nome) ||
      nome.trimmed().isEmpty())
    return;
  // Compared without case against the listed names, own and global.
  if (FindItem(nome))
    throw Exception(QStringLiteral("O filtro %1 ja existe na lista.").arg(nome));
  const QString idFonte = GetIdFiltro(origem);
  if (idFonte.isEmpty()) {
    // removed or renamed by another user meanwhile
    MessageDlg(QStringLiteral("Erro ao copiar filtro!"), mtError, mbOK);
    LoadList();
    return;
  }
  const int fonte = idFonte.toInt();
  const int novo = NextFiltroId(FDatabase->DatabaseName, FFiltro->CodColigada);
  const int coligada = FFiltro->CodColigada.toInt();
  TDatabase* db = GfBancoDaSessao(FDatabase);
  try {
    const QList<int> ids = GfIdsCondicoes(db, coligada, fonte, coligada);
    // The filter row and its conditions are written together, so an error halfway leaves no filter
    // with only part of its conditions.
    GfEmTransacao(db, [&] {
      auto f = OpenSQLQueryDB(db, QStringLiteral("SELECT * FROM GFILTROS WHERE CODCOLIGADA = :1 AND ID = :2 "),
                              {coligada, fonte});
      TQXSCopyRecord copiaF(f.get(), QStringLiteral("CODCOLIGADA;ID"), QStringLiteral("GFILTROS"), db);
      copiaF.Insert(QStringLiteral("ID;IDINTERNO;DESCRICAO"), {novo, QString::number(novo), nome});
      auto c = OpenSQLQueryDB(db,
                              QStringLiteral("SELECT * FROM GCONDICAO WHERE CODCOLIGADA = :1 AND IDFILTRO = :2 ORDER "
                                             "BY ID"),
                              {coligada, fonte});
      TQXSCopyRecord copiaC(c.get(), QStringLiteral("CODCOLIGADA;IDFILTRO;ID"), QStringLiteral("GCONDICAO"), db);
      // Conditions are read in ID order and take the new ids in the order in which these were
      // drawn. Running out of ids raises, which rolls back the filter row too.
      for (int i = 0; !c->Eof(); c->Next(), ++i) {
        if (i >= ids.size())
          throw Exception(QStringLiteral("Erro ao copiar filtro!"));  // rows came meanwhile
        copiaC.Insert(QStringLiteral("IDFILTRO;ID"), {novo, ids.at(i)});
      }
    });
  } catch (const Exception&) {
    MessageDlg(QStringLiteral("Erro ao copiar filtro!"), mtError, mbOK);
    LoadList();
    return;
  }
  ShowMessage(QStringLiteral("Filtro copiado com sucesso!"));
  LoadList();
}

void TDlgGFiltros::CopyToCompany(int Source, int Dest, bool Overwrite, bool All)
{
  QList<QTreeWidgetItem*> entries;
  // With All the list as shown is copied, so filters that are not listed are left out. Otherwise
  // the focused row is the only entry, and there may be none.
  if (All)
    for (int i = 0; i < lvFiltros->topLevelItemCount(); ++i)
      entries << lvFiltros->topLevelItem(i);
  else if (QTreeWidgetItem* it = lvFiltros->currentItem(); it && it->isSelected())
    entries << it;
  TDatabase* db = GfBancoDaSessao(FDatabase);
  const QString logged = QXSApplication()->GetCodUsuario().isEmpty() ? User : QXSApplication()->GetCodUsuario();
  // Each filter has its own transaction. When one fails, those copied before it stay in the target
  // company and the rest are not tried.
  for (QTreeWidgetItem* entry : entries) {
    lvFiltros->setCurrentItem(entry);
    entry->setSelected(true);
    const QString descricao = entry->text(0);
    // Both sides are put in upper case, so a target filter whose name differs only in case counts
    // as the same one.
    auto there = OpenSQLQueryDB(db,
                                QStringLiteral("SELECT Id,UPPER(CodUsuario) FROM GFILTROS\rWHERE CodColigada = :1 AND "
                                               "CodAplicacao = :2\rAND Tabela = :3 AND UPPER(Descricao) = :4"),
                                {Dest, FFiltro->CodAplicacao, FFiltro->TableInSelect, descricao.toUpper()});
    int destino = 0;
    if (there->Eof()) {
      // No filter of that name in the target company, so an id is drawn from that company's
      // numbering.
      destino = NextFiltroId(db->DatabaseName, QString::number(Dest));
    } else {
      TField* usuario = there->Fields()->Fields(1);
      // An existing target is replaced only if Overwrite is set and it has no owner or belongs to
      // the logged user. With Overwrite set and user "u1" logged in, a filter of "U1" is replaced
      // and one of "U2" is skipped without a message.
      if (!Overwrite || (!usuario->IsNull() && !usuario->AsString().isEmpty() &&
                         usuario->AsString().compare(logged, Qt::CaseInsensitive) != 0))
        continue;
      // The existing id is reused, so rows that point to the target filter by id still find it.
      destino = there->Fields()->Fields(0)->AsInteger();
    }
    const int fonte = entry->data(0, Qt::UserRole).toInt();
    try {
      const QList<int> ids = GfIdsCondicoes(db, Source, fonte, Dest);
      GfEmTransacao(db, [&] {
        auto f = OpenSQLQueryDB(db, QStringLiteral("SELECT * FROM GFILTROS WHERE CODCOLIGADA = :1 AND ID = :2"),
                                {Source, fonte});
        TQXSCopyRecord copiaF(f.get(), QStringLiteral("CODCOLIGADA;ID"), QStringLiteral("GFILTROS"), db);
        copiaF.CopyInto(QStringLiteral("CODCOLIGADA;ID"), {Dest, destino}, true);
        // Removes the conditions of a filter being replaced; otherwise it would end up with the
        // old and the new ones together. For a newly drawn id there is nothing to delete.
        ExecSQLCommandDB(db, QStringLiteral("DELETE FROM GCONDICAO WHERE CODCOLIGADA =:1 AND IDFILTRO =:2"),
                         {Dest, destino});
        auto c = OpenSQLQueryDB(db,
                                QStringLiteral("SELECT * FROM GCONDICAO WHERE CODCOLIGADA = :1\rAND IDFILTRO = :2 "
                                               "ORDER BY ID"),
                                {Source, fonte});
        TQXSCopyRecord copiaC(c.get(), QStringLiteral("CODCOLIGADA;IDFILTRO;ID"), QStringLiteral("GCONDICAO"), db);
        for (int i = 0; !c->Eof(); c->Next(), ++i) {
          if (i >= ids.size())
            throw Exception(QStringLiteral("Erro ao copiar filtro!"));
          // The company is replaced along with the ids, unlike the copy within one company, where
          // it stays the same.
          copiaC.Insert(QStringLiteral("CODCOLIGADA;IDFILTRO;ID"), {Dest, destino, ids.at(i)});
        }
      });
    } catch (const Exception&) {
      throw Exception(QStringLiteral("Erro ao copiar filtros para a coligada %1!").arg(Dest));
    }
    if (!All)
      break;
  }
  ShowMessage(QString::fromUtf8("Cópia para a coligada %1 finalizada!").arg(Dest));
}

bool TDlgGFiltros::AlteraOuRecarrega(const std::function<int()>& Update, const QString& Message)
{
  // Update returns the number of rows it changed. Zero rows and an exception are treated alike, as
  // a filter that is no longer there. On false the list has been reloaded, so tree items fetched
  // before the call are invalid and the caller must not touch them.
  int n = 0;
  try {
    n = Update();
  } catch (const Exception&) {
    n = 0;
  }
  if (n != 0)
    return true;
  MessageDlg(Message, mtError, mbOK);
  LoadList();
  return false;
}

void TDlgGFiltros::PopupOpening()
{
  const QString d = Focused();
  mnGlobal->setChecked(!d.isEmpty() && IsGlobal(d));
  // For these two users the entry is hidden. eventFilter tests that visibility before it acts on
  // Ctrl+G, so the shortcut follows the same rule.
  const QString u = User.toUpper();
  mnGlobal->setVisible(u != QLatin1String("PFUNCPERFIL") && u != QLatin1String("<RESTRICAO>"));
}

void TDlgGFiltros::GlobalClick()
{
  QTreeWidgetItem* it = lvFiltros->currentItem();
  if (!it || !it->isSelected())
    return;
  // The marker in the row decides the direction, not the check mark of the menu. A global filter
  // becomes the current user's; a user's own filter loses its owner and so becomes global.
  const bool global = it->data(0, Qt::UserRole + 1).toInt() == 2;
  const int id = it->data(0, Qt::UserRole).toInt();
  const bool alterou = AlteraOuRecarrega(
      [&] {
        return global ? ExecSQLCommandDB(FDatabase,
                                         QStringLiteral("UPDATE GFILTROS SET CODUSUARIO = :1 WHERE  ") +
                                             RowCondition() + QStringLiteral(" AND ( ID = :2 )"),
                                         {User, id})
                      : ExecSQLCommandDB(FDatabase,
                                         QStringLiteral("UPDATE GFILTROS SET CODUSUARIO = null  WHERE  ") +
                                             RowCondition() + QStringLiteral(" AND ( ID = :1 )"),
                                         {id});
      },
      QString::fromUtf8("Não foi possível tornar este filtro Global.\rÉ possível que ele tenha sido excluido "
                        "ou renomeado por outro usuário.\rA lista de filtros será atualizada."));
  if (!alterou)
    return;
  // The item is still valid, because the list is reloaded only on failure. Marker and icon are
  // changed together, just as LoadList sets them.
  it->setData(0, Qt::UserRole + 1, global ? 0 : 2);
  it->setIcon(0, style()->standardIcon(global ? QStyle::SP_FileIcon : QStyle::SP_DirLinkIcon));
}

void TDlgGFiltros::VerFiltroClick()
{
  const QString d = Focused();
  if (d.isEmpty())
    throw Exception(kNenhum);
  const QString c = BuildClausulaByName(d, FFiltro->OriginBased);
  QString texto = c;
  if (!FFiltro->TipoRelatorio.isEmpty()) {
    // BuildReportSQL receives only the id, so the clause is placed on the component beforehand.
    // Viewing a report filter therefore replaces the clause kept from the last application.
    Clausula = c;
    FFiltro->Clausula = c;
    FFiltro->BuildReportSQL(GetIdFiltro(d).toInt());
    texto = FFiltro->ReportSQL;
  }
  TDlgTextClausula viewer(this);
  viewer.ShowText(d, texto);
}

void TDlgGFiltros::ReferenciasClick()
{
  const QString d = Focused();
  if (d.isEmpty()) {
    MessageDlg(kNenhum, mtError, mbOK);
    return;
  }
  QStringList nomes;
  // The same kind of join as in IsReferenced, this time collecting the names of the referring
  // filters.
  ForEachSQLRecordDB(FDatabase,
                     QStringLiteral("SELECT DESCRICAO FROM GFILTROS, GCONDICAO WHERE GFILTROS.CODCOLIGADA = "
                                    "GCONDICAO.CODCOLIGADA AND GFILTROS.ID = GCONDICAO.IDFILTRO AND CAMPO = '[FILTRO]' "
                                    "AND VALOR = :DESCFILTRO AND GFILTROS.CONVERTIDO = 'W32' AND ") +
                         RowCondition(),
                     {d}, [&](TDataSet* q) { nomes << Txt(q, "DESCRICAO"); });
  if (nomes.isEmpty())
    MessageDlg(QString::fromUtf8("O filtro \"%1\" não é referenciado por nenhum outro filtro!").arg(d), mtInformation,
               mbOK);
  else
    MessageDlg(QString::fromUtf8("O filtro \"%1\" é referenciado pelo(s) filtro(s) a seguir:\r\r%2")
                   .arg(d, nomes.join(QLatin1Char('\r'))),
               mtInformation, mbOK);
}

void TDlgGFiltros::RelatorioClick()
{
  TDataSet* data = FFiltro->DataSet();
  // A record being edited or inserted blocks the report until the change is posted or cancelled.
  if (data && (data->State() == dsEdit || data->State() == dsInsert)) {
    ShowMessage(
        QString::fromUtf8("Neste momento não será possível executar o relatório,\rem função de inclusões ou "
                          "alterações que estão sendo processadas."));
    return;
  }
  const QString d = Focused();
  if (d.isEmpty()) {
    ShowMessage(kNenhum);
    return;
  }
  // The report callback receives the data set and may change labels and visibility of its fields.
  // The destructor puts them back, after an exception as well. The field pointers must stay valid
  // throughout, so the callback must not recreate the fields.
  struct Kept {
    TField* F;
    QString Label;
    bool Visible;
  };
  QList<Kept> kept;
  if (data)
    for (TField* f : *data->Fields())
      kept << Kept{f, f->DisplayLabel, f->Visible};
  struct Restore {
    QList<Kept>& K;
    ~Restore()
    {
      for (const Kept& k : K) {
        k.F->DisplayLabel = k.Label;
        k.F->Visible = k.Visible;
      }
    }
  } restore{kept};
  Clausula = BuildClausulaByName(d, FFiltro->OriginBased);
  Descricao = d;
  if (FFiltro->OnclickRelatorio)
    FFiltro->OnclickRelatorio(data, Clausula, d);
}

void TDlgGFiltros::Apply(int Kind)
{
  const int outcomeAntes = Outcome;
  const QString descricaoAntes = Descricao;
  const int idAntes = IdEscolhido;
  Outcome = Kind;
  TDataSet* data = FFiltro->DataSet();
  if (data && (data->State() == dsEdit || data->State() == dsInsert)) {
    ShowMessage(
        QString::fromUtf8("Neste momento não será possível aplicar o filtro, em função\rde inclusões ou "
                          "alterações que estão sendo processadas."));
    return;
  }
  Descricao.clear();
  GfHourglass busy;
  const QString focused = Focused();
  // a filter that cannot be built leaves the last application as it was
  auto restaura = [&] {
    Outcome = outcomeAntes;
    Descricao = descricaoAntes;
    IdEscolhido = idAntes;
  };
  if (Kind != foTodos && focused.isEmpty()) {
    restaura();
    throw Exception(kNenhum);
  }
  QString clausula;
  if (Kind == foTodos) {
    Descricao = QStringLiteral("Todos");
    Clausula.clear();
  } else {
    try {
      // Set before the clause is built, so a failing build must put the earlier id back along with
      // the rest.
      IdEscolhido = GetIdFiltro(focused).toInt();
      clausula = BuildClausulaByName(focused, FFiltro->OriginBased);
    } catch (...) {
      restaura();
      throw;
    }
    Descricao = focused;
    Clausula = clausula;
    // Set before BuildReportSQL, which is given only the id, and before the callback runs.
    FFiltro->Clausula = clausula;
    if (!FFiltro->TipoRelatorio.isEmpty())
      FFiltro->BuildReportSQL(IdEscolhido);
    // DoShow uses this id to focus the same filter next time. Failing to store it must not stop
    // the filter from being applied.
    try {
      QXSUserSetup()->WriteValue(QStringLiteral("FILTRO"), FFiltro->ComponentId(), IdEscolhido);
    } catch (const Exception&) {
    }
  }
  if (FFiltro->OnApplyfilter) {
    try {
      // Name and clause are read back after the call, so changes the callback makes to them reach
      // the component too.
      QString nome = Descricao;
      FFiltro->OnApplyfilter(Clausula, nome, true);
      Descricao = nome;
      FFiltro->Clausula = Clausula;
      FFiltro->FilterName = nome;
    } catch (...) {
      // The callback did not finish, so the filter must not count as applied. This differs from a
      // clause that could not be built, where the earlier outcome is restored.
      Outcome = foClosed;
      throw;
    }
  }
  // Todos is kept apart so that the component can tell it from an applied filter
  Outcome = Kind == foTodos ? foTodos : foApplied;
}

void TDlgGFiltros::OkClick()
{
  Apply(foOk);
  // Apply turns foOk into foApplied only when it completes. If it stopped because the data set is
  // being edited, Outcome is still foOk and the dialog stays open.
  if (Outcome == foApplied)
    SetModalResult(mrOk), Close();
}

void TDlgGFiltros::AplicarClick() { Apply(foApplied); }

void TDlgGFiltros::TodosClick()
{
  Apply(foTodos);
  if (FFiltro->DialogStyle != dsStayOnTop)
    SetModalResult(mrOk), Close();
}

void TDlgGFiltros::FecharClick()
{
  // The two outcomes let the component tell a closed modal dialog from one that stayed on top.
  Outcome = FFiltro->DialogStyle == dsStayOnTop ? foClosedOnTop : foClosed;
  SetModalResult(mrCancel);
  Close();
}

void TDlgGFiltros::ConfigClick()
{
  if (FFiltro->OnClickConfig)
    FFiltro->OnClickConfig();
  // The modal result is mrOk just as for an applied filter, so Outcome is what tells the two
  // apart.
  Outcome = foConfig;
  SetModalResult(mrOk);
  Close();
}

bool TDlgGFiltros::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == lvFiltros && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      RunGuarded([&] { OkClick(); });
      return true;
    }
    // The keys reach the commands without going through the buttons, so the enabled state, which
    // carries the user's rights, is tested here.
    if (key->key() == Qt::Key_Insert && btnNovo->isEnabled()) {
      RunGuarded([&] { NovoClick(); });
      return true;
    }
    if (key->key() == Qt::Key_Delete && btnExcluir->isEnabled()) {
      RunGuarded([&] { ExcluirClick(); });
      return true;
    }
    if (key->key() == Qt::Key_G && (key->modifiers() & Qt::ControlModifier) && mnGlobal->isEnabled()) {
      // PopupOpening sets the visibility tested next. QAction::isVisible tells whether the entry
      // may be shown, not whether the menu is open. The key is consumed even when the entry is
      // hidden.
      PopupOpening();
      if (mnGlobal->isVisible())
        RunGuarded([&] { GlobalClick(); });
      return true;
    }
  }
  return TForm::eventFilter(Watched, Event);
}
