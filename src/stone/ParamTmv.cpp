/*
 * Edits the options of a movement type, one ZPARAMTMV row, together with the lot statuses kept for
 * it in TSTATUSDISPTMV. A shared data module owns the query and its write statements, and the
 * dialog binds its fields to that query through dsChild. The status checklist is not data bound:
 * it is filled from the table when the type shown changes, held on screen while editing and
 * written back by Commit in one transaction with the row. FMarcando tells changes made by code
 * from the user's clicks, and FTipoMarcado remembers which type the checks belong to.
 */
#include "ParamTmv.h"
#include "MDCamposAux.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCampoCalculado.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSMDI.h"
#include "RochaConsulta.h"
#include "core/Exception.h"
#include "db/TDBDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TUpdateSQL.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QAction>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>

TdmParamTmv* dmParamTmv = nullptr;
TfdParamTmv* fdParamTmv = nullptr;

namespace {

// Only the value 1 gives "Sim"; any other number, such as 0 or 2, gives "Não".
QString SimNaoParamTmv(TDataSet* D, const char* Campo)
{
  return D->FieldByName(QString::fromLatin1(Campo))->AsInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

}  // namespace

// The constructor publishes the object in dmParamTmv, so creating one is enough for ModuloParamTmv
// to find it.
TdmParamTmv::TdmParamTmv(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmParamTmv"));
  qParamTmv =
      RochaConsulta(this, "qParamTmv",
                    QStringLiteral("SELECT * FROM ZPARAMTMV WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODTMV"), true);
  // Posted rows wait in the query's cache and reach the table through the statements of
  // updParamTmv, which is why FormDestroy asks for pending updates before reopening.
  qParamTmv->SetCachedUpdates(true);
  // The two calculated columns exist only in memory. They are left out of the INSERT and UPDATE
  // column lists below, which must name real columns of ZPARAMTMV.
  CriaCampoCalculado(qParamTmv, QStringLiteral("NOVOSLOTES"), 3);
  CriaCampoCalculado(qParamTmv, QStringLiteral("EDITALOTECALC"), 3);
  qParamTmv->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("NOVOSLOTES"))->SetAsString(SimNaoParamTmv(D, "INCLUIRNOVOSLOTES"));
    D->FieldByName(QStringLiteral("EDITALOTECALC"))->SetAsString(SimNaoParamTmv(D, "EDITALOTE"));
  };
  // The company comes from the session and not from the user, since no control of the dialog edits
  // it. The flags listed here start at 0, so a new row shows "Não" in both calculated columns.
  qParamTmv->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    for (const char* c : {"INCLUIRNOVOSLOTES", "EDITALOTE", "APLICASTATUSANTERIOR"})
      D->FieldByName(QString::fromLatin1(c))->SetAsInteger(0);
  };
  // CODTMV is absent from this SET list, so an UPDATE cannot rename a type; the code is written
  // only by the INSERT.
  const QString colunas = QStringLiteral(
      "INCLUIRNOVOSLOTES = :INCLUIRNOVOSLOTES, EDITALOTE = :EDITALOTE, MEDIDABRUTA = :MEDIDABRUTA, "
      "IDSTATUS = :IDSTATUS, CONTROLASTATUS = :CONTROLASTATUS, APLICASTATUSANTERIOR = :APLICASTATUSANTERIOR");
  updParamTmv = new TUpdateSQL(this);
  updParamTmv->setObjectName(QStringLiteral("updParamTmv"));
  // The OLD_ parameters carry the key as it was read, so the statement finds the stored row
  // whatever the current values are.
  updParamTmv->ModifySQL =
      QStringList{QStringLiteral("UPDATE ZPARAMTMV SET ") + colunas +
                  QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODTMV = :OLD_CODTMV")};
  updParamTmv->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES, EDITALOTE, MEDIDABRUTA, IDSTATUS, "
      "CONTROLASTATUS, APLICASTATUSANTERIOR) VALUES (:CODCOLIGADA, :CODTMV, :INCLUIRNOVOSLOTES, :EDITALOTE, "
      ":MEDIDABRUTA, :IDSTATUS, :CONTROLASTATUS, :APLICASTATUSANTERIOR)")};
  // the type's selectable statuses go with it
  updParamTmv->DeleteSQL = QStringList{
      QStringLiteral("DELETE FROM TSTATUSDISPTMV WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODTMV = :OLD_CODTMV"),
      QStringLiteral("DELETE FROM ZPARAMTMV WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODTMV = :OLD_CODTMV")};
  qParamTmv->SetUpdateObject(updParamTmv);
  dmParamTmv = this;
}

TdmParamTmv::~TdmParamTmv()
{
  // A module that is not the published one must leave the global pointer alone when it goes.
  if (dmParamTmv == this)
    dmParamTmv = nullptr;
}

// Closing first makes the query run again, so rows written meanwhile appear; on a closed query
// this simply opens it.
void TdmParamTmv::Reabre()
{
  qParamTmv->Close();
  qParamTmv->Open();
}

TdmParamTmv* ModuloParamTmv()
{
  // The module is created on first use and owned by the application object, so it outlives the
  // dialogs that share it. The second test creates it directly when the first step left the
  // pointer null; the result of new is not kept because the constructor sets dmParamTmv.
  if (!dmParamTmv)
    EnsureGlobalObject(QStringLiteral("TdmParamTmv"), QCoreApplication::instance());
  if (!dmParamTmv)
    new TdmParamTmv(QCoreApplication::instance());
  return dmParamTmv;
}

// ---------------------------------------------------------------------------

TfdParamTmv::TfdParamTmv(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdParamTmv"));
  SetCaption(QStringLiteral("Parâmetros para Tipo de Movimento "));
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsPrincipal", QStringLiteral("Principal"), &tsPrincipal);
  cCODTMV = AdicionaEditDB(tsPrincipal, f, "cCODTMV", QStringLiteral("Cód. Tipo Mov."), dsChild, "CODTMV");
  cNOMETMV = new QLineEdit(tsPrincipal);
  cNOMETMV->setObjectName(QStringLiteral("cNOMETMV"));
  cNOMETMV->setReadOnly(true);
  f->addRow(QStringLiteral("Desc. Tipo Mov."), cNOMETMV);
  cINCLUIRNOVOSLOTES = AdicionaCheckDB(tsPrincipal, f, "cINCLUIRNOVOSLOTES",
                                       QStringLiteral("Permitir Inserir Novos Lotes"), dsChild, "INCLUIRNOVOSLOTES");
  cEDITALOTE =
      AdicionaCheckDB(tsPrincipal, f, "cEDITALOTE", QStringLiteral("Permitir Editar Lote"), dsChild, "EDITALOTE");
  // Shown for information: the box displays the stored value but the user cannot change it in this
  // dialog. The same holds for cMEDIDABRUTA below.
  cEDITALOTE->setEnabled(false);
  cMEDIDABRUTA = AdicionaCheckDB(tsPrincipal, f, "cMEDIDABRUTA",
                                 QStringLiteral("Atualiza Quantidade do Item de Movimento com Medida Bruta do Lote"),
                                 dsChild, "MEDIDABRUTA");
  cMEDIDABRUTA->setEnabled(false);
  cIDSTATUS = new TRochaComboLista(tsPrincipal);
  cIDSTATUS->setObjectName(QStringLiteral("cIDSTATUS"));
  f->addRow(QStringLiteral("Aplicar o seguinte Status aos lotes:"), cIDSTATUS);
  cCONTROLASTATUS =
      AdicionaCheckDB(tsPrincipal, f, "cCONTROLASTATUS",
                      QStringLiteral("Controla Disponibilidade de Lotes Apenas via Status"), dsChild, "CONTROLASTATUS");
  cAPLICASTATUSANTERIOR = AdicionaCheckDB(
      tsPrincipal, f, "cAPLICASTATUSANTERIOR",
      QStringLiteral("Aplicar Status do Movimento Anterior  em Caso de Retirada do Lote de Movimentos deste Tipo."),
      dsChild, "APLICASTATUSANTERIOR");
  lstStatus = new QListWidget(tsPrincipal);
  lstStatus->setObjectName(QStringLiteral("lstStatus"));
  // With this policy Qt builds the right-click menu from the actions added to the widget, so the
  // two actions need no menu object.
  lstStatus->setContextMenuPolicy(Qt::ActionsContextMenu);
  mnuMarcarTodos = new QAction(QStringLiteral("Marcar Todos"), lstStatus);
  mnuMarcarTodos->setObjectName(QStringLiteral("mnuMarcarTodos"));
  mnuDesmarcarTodos = new QAction(QStringLiteral("Desmarcar Todos"), lstStatus);
  mnuDesmarcarTodos->setObjectName(QStringLiteral("mnuDesmarcarTodos"));
  lstStatus->addAction(mnuMarcarTodos);
  lstStatus->addAction(mnuDesmarcarTodos);
  connect(mnuMarcarTodos, &QAction::triggered, this, Guarded([this] { MarcaTodos(true); }));
  connect(mnuDesmarcarTodos, &QAction::triggered, this, Guarded([this] { MarcaTodos(false); }));
  // Qt emits itemChanged for changes made by code as well, so without the FMarcando test merely
  // showing a type would put it in edit. The dsBrowse test skips rows already being edited or
  // inserted.
  connect(lstStatus, &QListWidget::itemChanged, this, Guarded([this](QListWidgetItem*) {
            // a line checked or unchecked puts the type in edit
            if (!FMarcando && GetDataSet() && GetDataSet()->State() == dsBrowse)
              GetDataSet()->Edit();
          }));
  f->addRow(new QLabel(QStringLiteral("Status  Permitidos na Seleção de Lotes:"), tsPrincipal));
  f->addRow(lstStatus);
  resize(620, 520);
}

TfdParamTmv::~TfdParamTmv()
{
  // also shown modally and deleted by its caller
  BeforeDestruction();
  if (fdParamTmv == this)
    fdParamTmv = nullptr;
}

// The order matters: the query is opened and bound first, then the status list is built, and the
// checks are set last because they need both the current type and the finished lines.
void TfdParamTmv::FormCreate()
{
  TdmParamTmv* m = ModuloParamTmv();
  if (!m->qParamTmv->Active())
    m->qParamTmv->Open();
  dsChild->SetDataSet(m->qParamTmv);
  SetMainDataSource(dsChild);
  QList<QPair<QVariant, QString>> status;
  {
    // Each line enters the list in the QListWidgetItem constructor, so the setData and
    // setCheckState calls after it already fire itemChanged; the flag keeps them from starting an
    // edit.
    const QScopedValueRollback marcando(FMarcando, true);
    lstStatus->clear();
    ForEachSQLRecord(QStringLiteral("SELECT IDSTATUS, DESCRICAO FROM TSTATUSLOTEPRD ORDER BY DESCRICAO"), {},
                     [&](TDataSet* D) {
                       const int id = D->Fields(0)->AsInteger();
                       const QString descricao = D->Fields(1)->AsString();
                       status << qMakePair(QVariant(id), descricao);
                       auto* i = new QListWidgetItem(descricao, lstStatus);
                       // The status id travels in Qt::UserRole; MarcaStatus and Commit read it
                       // back from there, so two statuses with the same description stay distinct.
                       i->setData(Qt::UserRole, id);
                       i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
                       i->setCheckState(Qt::Unchecked);
                     });
  }
  cIDSTATUS->Carrega(status);
  cIDSTATUS->SetDataSource(dsChild, QStringLiteral("IDSTATUS"));
  TfQXSEdit::FormCreate();
  // Called outright because DoDataChange reloads the checks only when the type differs from
  // FTipoMarcado, which would not cover a type noted while the list was still empty.
  MarcaStatus();
}

void TfdParamTmv::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // The dialog lets go of the query before it is reopened, so its controls do not follow the
  // reload. With updates still pending the reload is skipped, as closing the query would drop
  // them.
  dsChild->SetDataSet(nullptr);
  // the list of types is read again
  if (dmParamTmv && !(dmParamTmv->qParamTmv->Active() && dmParamTmv->qParamTmv->UpdatesPending()))
    dmParamTmv->Reabre();
}

void TfdParamTmv::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // the type is chosen only for a new row
  TDataSet* d = GetDataSet();
  cCODTMV->setReadOnly(!d || d->State() != dsInsert);
}

void TfdParamTmv::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  TDataSet* d = GetDataSet();
  const QString tipo = d && d->Active() ? d->FieldByName(QStringLiteral("CODTMV"))->AsString() : QString();
  // Checks are reloaded only in browse and for another type. During an edit or insert they hold
  // the user's unsaved choices, which a reload would overwrite.
  if (tipo != FTipoMarcado && d && d->State() == dsBrowse)
    MarcaStatus();
  // The name is looked up for whatever code the row holds now, so it follows the code typed into a
  // new row; an empty code clears it without a query.
  cNOMETMV->setText(tipo.isEmpty() ? QString()
                                   : ExecSQLValor(QStringLiteral("SELECT NOME FROM TTMV WHERE CODCOLIGADA = :1 AND "
                                                                 "CODTMV = :2"),
                                                  {CurrentCodColigada(), tipo}, QVariant())
                                         .toString());
}

// Runs one lookup per status line and unchecks every line when there is no type. FTipoMarcado is
// set first, so a later DoDataChange for the same type leaves the checks as they are.
void TfdParamTmv::MarcaStatus()
{
  TDataSet* d = GetDataSet();
  FTipoMarcado = d && d->Active() ? d->FieldByName(QStringLiteral("CODTMV"))->AsString() : QString();
  const QScopedValueRollback marcando(FMarcando, true);
  for (int i = 0; i < lstStatus->count(); ++i) {
    QListWidgetItem* item = lstStatus->item(i);
    const bool tem =
        !FTipoMarcado.isEmpty() &&
        ExistsSQL(QStringLiteral("SELECT 1 FROM TSTATUSDISPTMV WHERE CODCOLIGADA=:COL AND IDSTATUS=:ST AND "
                                 "CODTMV=:TIO"),
                  {CurrentCodColigada(), item->data(Qt::UserRole), FTipoMarcado});
    item->setCheckState(tem ? Qt::Checked : Qt::Unchecked);
  }
}

// The flag covers the whole loop, so the lines change without each one asking for an edit; a
// single Edit follows when the row was in browse.
void TfdParamTmv::MarcaTodos(bool Marca)
{
  {
    const QScopedValueRollback marcando(FMarcando, true);
    for (int i = 0; i < lstStatus->count(); ++i)
      lstStatus->item(i)->setCheckState(Marca ? Qt::Checked : Qt::Unchecked);
  }
  if (GetDataSet() && GetDataSet()->State() == dsBrowse)
    GetDataSet()->Edit();
}

void TfdParamTmv::Commit()
{
  TDataSet* d = GetDataSet();
  auto* q = qobject_cast<TDBDataSet*>(d);
  // Without a database query behind the dialog there is no transaction to open, so the base save
  // runs alone and the statuses are not written.
  if (!q) {
    TfQXSEdit::Commit();
    return;
  }
  // the lines checked now: the save reads the type's rows again when it moves to browse
  QVariantList marcados;
  for (int i = 0; i < lstStatus->count(); ++i)
    if (lstStatus->item(i)->checkState() == Qt::Checked)
      marcados << lstStatus->item(i)->data(Qt::UserRole);
  const QString tipo = d->FieldByName(QStringLiteral("CODTMV"))->AsString();
  // Noting the type before the save matters for a new row: FTipoMarcado still holds the previous
  // type, so the move to browse would otherwise reload the checks before GravaStatus has written
  // them.
  FTipoMarcado = tipo;
  // the row and its statuses are written together
  TDatabase* db = q->Database();
  // Inside a caller's transaction this method neither commits nor rolls back; the exception passes
  // on and the caller decides.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    TfQXSEdit::Commit();
    GravaStatus(tipo, marcados);
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
  // The checks are read again from the table, so the screen shows what was really stored.
  MarcaStatus();
}

// Replaces the whole set: the type's rows are deleted and one is inserted per checked status. An
// empty list therefore leaves the type with no statuses, and an empty code does nothing.
void TfdParamTmv::GravaStatus(const QString& CodTmv, const QVariantList& Status)
{
  if (CodTmv.isEmpty())
    return;
  const int coligada = CurrentCodColigada();
  ExecSQLCommand(QStringLiteral("DELETE FROM TSTATUSDISPTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                 {coligada, CodTmv});
  // User and time are taken once, so the rows of one save share the same stamp. As rows are
  // recreated, the creation columns also hold the latest save.
  const QString usuario = QXSApplication()->GetCodUsuario();
  const QDateTime agora = GetServerNow();
  for (const QVariant& status : Status)
    ExecSQLCommand(QStringLiteral(
                       "INSERT INTO TSTATUSDISPTMV (CODCOLIGADA, IDSTATUS, CODTMV, RECCREATEDBY, RECCREATEDON, "
                       "RECMODIFIEDBY, RECMODIFIEDON) VALUES (:1, :2, :3, :4, :5, :6, :7)"),
                   {coligada, status, CodTmv, usuario, agora, usuario, agora});
}
