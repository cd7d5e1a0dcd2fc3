/*
 * Lists the lots that no movement item refers to and deletes the ones the user marks, leaving a
 * log row for each deletion. The menu targets at the end set a shared flag and show the form, and
 * the form's query reads that flag each time it opens to decide whether to list everyone's lots or
 * just the current user's. Deleting goes from the marked grid rows to a list of lot ids, then to a
 * function that handles each lot in its own transaction and returns those it could not delete with
 * the reason. The query is then reopened, so the grid shows what is left.
 */
#include "LotesDesvinculados.h"
#include "QXSApplication.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include <QtCore/QDateTime>
#include <QtCore/QVariant>

// The inner join leaves out a lot that has no ZLOTEPRDCOMPL row. The :USERNAME parameter exists in
// the text only with PorUsuario, so a caller may bind it only in that case.
QString SqlLotesDesvinculados(bool PorUsuario)
{
  return QStringLiteral(
             "SELECT ZLOTEPRDCOMPL.IDLOTE, ZLOTEPRDCOMPL.RGLOTE, ZLOTEPRDCOMPL.DESCRICAOLOTE, "
             "ZLOTEPRDCOMPL.COMPRIMENTOLIQUIDO, ZLOTEPRDCOMPL.ALTURALIQUIDA, ZLOTEPRDCOMPL.ESPESSURALIQUIDA, "
             "ZLOTEPRDCOMPL.QUANTIDADELIQUIDA, ZLOTEPRDCOMPL.CODFRENTE, ZLOTEPRDCOMPL.CODCLASSIFICACAO, "
             "ZLOTEPRDCOMPL.CODCAVALETE, ZLOTEPRDCOMPL.PARECERTEC, ZLOTEPRDCOMPL.USERNAME, TLOTEPRD.NUMLOTE, "
             "TLOTEPRD.DATAFABRICACAO, TLOTEPRD.DATAENTRADA "
             "FROM TLOTEPRD JOIN ZLOTEPRDCOMPL ON ZLOTEPRDCOMPL.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND "
             "ZLOTEPRDCOMPL.IDLOTE = TLOTEPRD.IDLOTE "
             "WHERE TLOTEPRD.CODCOLIGADA = :CODCOLIGADA AND NOT EXISTS (SELECT 1 FROM TITMLOTEPRD I WHERE "
             "I.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND I.IDLOTE = TLOTEPRD.IDLOTE)") +
         (PorUsuario ? QStringLiteral(" AND ZLOTEPRDCOMPL.USERNAME = :USERNAME") : QString()) +
         QStringLiteral(" ORDER BY ZLOTEPRDCOMPL.IDLOTE");
}

// Deletes lot by lot: a failure rolls back that lot alone, and those committed before it stay
// deleted. An empty list touches nothing and returns an empty result.
QList<TLoteNaoExcluido> ExcluiLotesDesvinculados(int CodColigada, const QList<int>& Lotes)
{
  QList<TLoteNaoExcluido> restantes;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const QString usuario = QXSApplication()->GetCodUsuario();
  for (int id : Lotes) {
    // The order matters: the id goes to :A and the company to :B in each statement that takes this
    // key.
    const QVariantList chave{id, CodColigada};
    db->StartTransaction();
    try {
      // Checked again here because a lot may have been tied to an item after the list was read.
      if (ExistsSQL(QStringLiteral("SELECT 1 FROM TITMLOTEPRD WHERE IDLOTE=:A AND CODCOLIGADA=:B"), chave)) {
        db->Rollback();
        restantes.append({id, QStringLiteral("O lote está vinculado a um item de movimento.")});
        continue;
      }
      // RGLOTE and the description are read before the deletes, since the log text needs them and
      // their row is about to go. With "15" and "Granito" the log gets "15 - Granito"; null values
      // leave just " - ".
      const QVariant rg =
          ExecSQLValor(QStringLiteral("SELECT RGLOTE FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B"), chave,
                       QVariant());
      const QVariant descricao =
          ExecSQLValor(QStringLiteral("SELECT DESCRICAOLOTE FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B"),
                       chave, QVariant());
      // TLOTEPRD, which holds the lot itself, goes last, after the rows in the other tables that
      // carry its id.
      for (const char* t : {"ZLOTEPRDCOMPL", "TLOTEPRDCOMPL", "ZTEMPLOTE", "TLOTEPRDLOC", "TLOTEPRD"})
        ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE IDLOTE=:A AND CODCOLIGADA=:B").arg(QLatin1String(t)),
                       chave);
      const int idLog = QXSAutoInc()->NextValueFor(CodColigada, QStringLiteral("Z"), QStringLiteral("IDLOG"));
      // The insert names no columns, so the ten values must keep the column order of ZLOGLOTEPRD.
      // It shares the transaction with the deletes: if logging fails, the lot stays.
      ExecSQLCommand(QStringLiteral("INSERT INTO ZLOGLOTEPRD VALUES(:a,:b,:c,:d,:e,:f,:g,:h,:j,:l)"),
                     {CodColigada, idLog, id, usuario, QDateTime::currentDateTime(), QVariant(),
                      QStringLiteral("DELETE"), QStringLiteral("DELETE"),
                      rg.toString() + QStringLiteral(" - ") + descricao.toString(),
                      QStringLiteral("Lote apagado utilizando Desvinculo de Lotes")});
      db->Commit();
    } catch (const Exception& E) {
      // The exception may come when no transaction is open any more, hence the test before rolling
      // back.
      if (db->InTransaction())
        db->Rollback();
      restantes.append({id, E.Message()});
    }
  }
  return restantes;
}

TfvLotesDes* fvLotesDes = nullptr;
// Shared by the whole class and read at each open of the query, not stored per form.
bool TfvLotesDes::PorUsuario = false;

TfvLotesDes::TfvLotesDes(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvLotesDes"));
  ViewCaption = QStringLiteral("Lotes Desvinculados");
  SetCaption(ViewCaption);
  const char* colunas[][2] = {{"IDLOTE", "ID Lote"},
                              {"RGLOTE", "RG Lote"},
                              {"DESCRICAOLOTE", "Produto"},
                              {"COMPRIMENTOLIQUIDO", "Comprimento Liq"},
                              {"ALTURALIQUIDA", "Altura Liq"},
                              {"ESPESSURALIQUIDA", "Espessura/Larg Liq"},
                              {"QUANTIDADELIQUIDA", "M2 Liq"},
                              {"CODFRENTE", "Cód Frente"},
                              {"CODCLASSIFICACAO", "Cod Classificação"},
                              {"CODCAVALETE", "Cavalete"},
                              {"PARECERTEC", "Parecer"},
                              {"USERNAME", "Usuário Criação"},
                              {"NUMLOTE", "Num Lote"},
                              {"DATAFABRICACAO", "Data do Movimento"},
                              {"DATAENTRADA", "Data de Digitação"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  Grid->MultiSelect = true;
  Grid->NewMultiSelect = true;
  // The stock insert, edit and delete paths are turned off; lots leave this list through
  // btnApagar.
  HasEditForm = false;
  CanInsert = false;
  CanDelete = false;
  btnApagar = new QToolButton(ToolbarAction);
  btnApagar->setObjectName(QStringLiteral("btnApagar"));
  btnApagar->setText(QStringLiteral("Apagar"));
  btnApagar->setToolTip(QStringLiteral("Apagar os lotes selecionados"));
  btnApagar->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(btnApagar);
  connect(btnApagar, &QToolButton::clicked, this, Guarded([this] { btnApagarClick(); }));
  qLotes = new TQXSQuery(this);
  qLotes->setObjectName(QStringLiteral("qLotes"));
  qLotes->DatabaseName = DefaultDatabaseName;
  // Runs on every open, including the reopening after a deletion. The text is set first because
  // the parameters looked up next come from it.
  qLotes->BeforeOpen = [this](TDataSet*) {
    qLotes->SetSQLText(SqlLotesDesvinculados(PorUsuario));
    qLotes->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    if (PorUsuario)
      qLotes->ParamByName(QStringLiteral("USERNAME"))->SetAsString(QXSApplication()->GetCodUsuario());
  };
  resize(900, 420);
}

TfvLotesDes::~TfvLotesDes()
{
  // Cleared only when it points to this instance, so destroying another one leaves the global
  // pointer intact.
  if (fvLotesDes == this)
    fvLotesDes = nullptr;
}

// The query is opened and attached as the main source before the inherited FormCreate runs.
void TfvLotesDes::FormCreate()
{
  qLotes->Open();
  dsChild->SetDataSet(qLotes);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  // The null test allows for a button the base form did not create.
  for (QToolButton* b : {btnNovo, btnEditar, btnExcluir, btnMultiUpdate, btnExecSQL})
    if (b)
      b->setVisible(false);
}

void TfvLotesDes::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

void TfvLotesDes::btnApagarClick()
{
  if (qLotes->IsEmpty())
    return;
  if (Application->MessageBox(QStringLiteral("Confirma apagar os lotes selecionados ?") + u'\n' +
                                  QStringLiteral("Por segurança, verifique se algum usuário não está lançando agora "
                                                 "estes lotes. "),
                              QStringLiteral("Aviso"), MB_OKCANCEL) != IDOK)
    return;
  // Marks are row positions, so the query is walked from its first record with a counter from 0.
  // With rows 0 and 2 marked over lots 10, 11 and 12, the list becomes 10 and 12. This holds only
  // while grid rows follow the query's order.
  const QList<int> marcadas = Grid->SelectedRows();
  QList<int> lotes;
  int i = 0;
  for (qLotes->First(); !qLotes->Eof(); qLotes->Next(), ++i)
    if (marcadas.contains(i))
      lotes << qLotes->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
  const QList<TLoteNaoExcluido> restantes = ExcluiLotesDesvinculados(CurrentCodColigada(), lotes);
  // Reopened even when some lots failed, because others may already be gone; the reasons are shown
  // afterwards over the refreshed list.
  qLotes->Close();
  qLotes->Open();
  if (restantes.isEmpty())
    return;
  QStringList linhas;
  for (const TLoteNaoExcluido& r : restantes)
    linhas << QStringLiteral("%1: %2").arg(r.IdLote).arg(r.Motivo);
  Application->MessageBox(QStringLiteral("Lotes não apagados:") + u'\n' + linhas.join(u'\n'), QStringLiteral("Aviso"),
                          MB_OK | MB_ICONWARNING);
}

// Both targets open the same form class. The flag must be set before ShowChildForm, since creating
// the form opens the query.
void RegistraLotesDesvinculados()
{
  const auto abre = [](bool PorUsuario) {
    TfvLotesDes::PorUsuario = PorUsuario;
    TfQXSChild::ShowChildForm(TFormReference(fvLotesDes), FormClassOf<TfvLotesDes>(), false);
  };
  RegisterMenuTarget(QStringLiteral("TfvLotesDes"), [abre] { abre(false); });
  RegisterMenuTarget(QStringLiteral("TfvLotesDes.PorUsuario"), [abre] { abre(true); });
}
