/*
 * Edits the tax regions of a company and the states in each one, as a master and a detail query
 * over DREGIAO and DETDREGIAO. Both queries cache their changes: posting or deleting a region
 * triggers the write of both caches in one transaction, and a failure rolls it back. Moving to
 * another region closes the states and reopens them for the new row. FaseExclusao tells the state
 * query which kind of change to write, FReabrindo silences the scroll and cancel handlers during a
 * reopen, and UltimoErro carries the database error from the update handlers to the message shown
 * after the rollback.
 */
#include "TBmRegiao.h"
#include "QXSApplication.h"
#include "QXSAtualizacaoEmFases.h"
#include "QXSAutoInc.h"
#include "QXSCampoCalculado.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "TBUtil.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <QtCore/QStringList>
#include <algorithm>

// Set by the constructor to the latest instance; null when that instance is gone.
TdmRegiao* dmRegiao = nullptr;

namespace {

// Cached updates keep edits in memory until ApplyUpdates, which is what lets region and states be
// stored together. The query belongs to Owner.
TQXSQuery* RegiaoConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  return q;
}

int RegiaoErroBanco(const std::exception& E)
{
  QString msg;
  return BDEErrorCode(E, msg);
}

const QString kRegiaoReferenciada =
    QStringLiteral("Este registro é referenciado em outras tabelas e não poderá ser excluído!");

}  // namespace

// At most 100 is accepted, and null passes. 100.0001 becomes 1000001 and is refused, while
// 100.00004 rounds to 1000000 and passes, so noise beyond the fourth decimal does no harm.
void ValidaAliquotaRegiao(TField* Aliquota)
{
  // compared in ten-thousandths, as the rate is stored
  if (!Aliquota->IsNull() && qRound64(Aliquota->AsFloat() * 10000.0) > 1000000)
    throw Exception(Aliquota->DisplayName() + QStringLiteral(" não pode ser superior a 100.00 ."));
}

TdmRegiao::TdmRegiao(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmRegiao"));
  DataModuleCreate();
  dmRegiao = this;
}

TdmRegiao::~TdmRegiao()
{
  // A newer module may have taken over the global pointer, which must then be left alone.
  if (dmRegiao == this)
    dmRegiao = nullptr;
}

void TdmRegiao::DataModuleCreate()
{
  QRegiao = RegiaoConsulta(this, "QRegiao",
                           QStringLiteral("SELECT CODCOLIGADA, IDREGIAO, CODREGIAO, DESCRICAO, ALIQUOTAE, ALIQUOTAS "
                                          "FROM DREGIAO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODREGIAO"));
  UQRegiao = new TUpdateSQL(this);
  UQRegiao->setObjectName(QStringLiteral("UQRegiao"));
  UQRegiao->InsertSQL = {
      QStringLiteral("INSERT INTO DREGIAO (CODCOLIGADA, IDREGIAO, CODREGIAO, DESCRICAO, ALIQUOTAE, ALIQUOTAS) "
                     "VALUES (:CODCOLIGADA, :IDREGIAO, :CODREGIAO, :DESCRICAO, :ALIQUOTAE, :ALIQUOTAS)")};
  UQRegiao->ModifySQL = {
      QStringLiteral("UPDATE DREGIAO SET CODREGIAO = :CODREGIAO, DESCRICAO = :DESCRICAO, ALIQUOTAE = :ALIQUOTAE, "
                     "ALIQUOTAS = :ALIQUOTAS WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDREGIAO = :OLD_IDREGIAO")};
  UQRegiao->DeleteSQL = {
      QStringLiteral("DELETE FROM DREGIAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDREGIAO = :OLD_IDREGIAO")};
  QRegiao->SetUpdateObject(UQRegiao);
  QRegiao->BeforeOpen = [this](TDataSet* D) { QRegiaoBeforeOpen(D); };
  // The settings are applied to the fields after each open, so they hold again whenever
  // Reposiciona reopens the query.
  QRegiao->AfterOpen = [](TDataSet* D) {
    const char* rotulos[][2] = {{"CODCOLIGADA", "Coligada"},
                                {"IDREGIAO", "Região"},
                                {"CODREGIAO", "Sigla"},
                                {"DESCRICAO", "Descrição"},
                                {"ALIQUOTAE", "Alíquota Entrada"},
                                {"ALIQUOTAS", "Alíquota Saída"}};
    for (const auto& r : rotulos)
      D->FieldByName(QString::fromLatin1(r[0]))->DisplayLabel = QString::fromUtf8(r[1]);
    TField* codigo = D->FieldByName(QStringLiteral("CODREGIAO"));
    codigo->EditMask = QStringLiteral(">cc<;0; ");
    for (const char* c : {"ALIQUOTAE", "ALIQUOTAS"}) {
      TField* f = D->FieldByName(QString::fromLatin1(c));
      f->DisplayFormat = QStringLiteral("0.0000");
      f->OnValidate = [](TField* F) { ValidaAliquotaRegiao(F); };
    }
  };
  QRegiao->OnNewRecord = [this](TDataSet* D) { QRegiaoNewRecord(D); };
  QRegiao->BeforePost = [this](TDataSet* D) { QRegiaoBeforePost(D); };
  QRegiao->AfterPost = [this](TDataSet*) { QRegiaoAfterPost(); };
  QRegiao->AfterCancel = [this](TDataSet*) { QRegiaoAfterCancel(); };
  QRegiao->BeforeDelete = [this](TDataSet*) { QRegiaoBeforeDelete(); };
  QRegiao->AfterDelete = [this](TDataSet*) { QRegiaoAfterDelete(); };
  QRegiao->AfterScroll = [this](TDataSet*) { QRegiaoAfterScroll(); };
  QRegiao->OnDeleteError = [this](TDataSet*, EDatabaseError& E, TDataAction& Action) { QRegiaoDeleteError(E, Action); };
  QRegiao->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind Kind, TUpdateAction& Action) {
    QRegiaoUpdateError(D, E, Kind, Action);
  };

  QEtdReg = RegiaoConsulta(this, "QEtdReg",
                           QStringLiteral("SELECT CODCOLIGADA, IDREGIAO, CODETD FROM DETDREGIAO WHERE CODCOLIGADA = "
                                          ":CODCOLIGADA AND IDREGIAO = :IDREGIAO ORDER BY CODETD"));
  UQEtdReg = new TUpdateSQL(this);
  UQEtdReg->setObjectName(QStringLiteral("UQEtdReg"));
  UQEtdReg->InsertSQL = {QStringLiteral(
      "INSERT INTO DETDREGIAO (CODCOLIGADA, IDREGIAO, CODETD) VALUES (:CODCOLIGADA, :IDREGIAO, :CODETD)")};
  // The state code is part of the key and can itself be edited, so the row is found by its old
  // value.
  UQEtdReg->ModifySQL = {
      QStringLiteral("UPDATE DETDREGIAO SET CODETD = :CODETD WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDREGIAO = "
                     ":OLD_IDREGIAO AND CODETD = :OLD_CODETD")};
  UQEtdReg->DeleteSQL = {
      QStringLiteral("DELETE FROM DETDREGIAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDREGIAO = :OLD_IDREGIAO AND "
                     "CODETD = :OLD_CODETD")};
  QEtdReg->SetUpdateObject(UQEtdReg);
  CriaCampoCalculado(QEtdReg, QStringLiteral("NOME"), 40)->DisplayLabel = QStringLiteral("Descrição");
  QEtdReg->BeforeOpen = [this](TDataSet*) {
    // The state names are loaded once per opening, so the calculated column below needs no query
    // per row.
    FNomesEstado.clear();
    auto q = OpenSQLQuery(QStringLiteral("SELECT CODETD, NOME FROM GETD"), {});
    for (; !q->Eof(); q->Next())
      FNomesEstado.insert(q->Fields(0)->AsString().trimmed().toUpper(), q->Fields(1)->AsString());
  };
  QEtdReg->OnCalcFields = [this](TDataSet* D) {
    // The key is trimmed and put in upper case exactly as when the map was filled. An unknown code
    // gives an empty name.
    D->FieldByName(QStringLiteral("NOME"))
        ->SetAsString(FNomesEstado.value(D->FieldByName(QStringLiteral("CODETD"))->AsString().trimmed().toUpper()));
  };
  QEtdReg->AfterOpen = [](TDataSet* D) {
    TField* etd = D->FieldByName(QStringLiteral("CODETD"));
    etd->DisplayLabel = QStringLiteral("Sigla ");
    etd->EditMask = QStringLiteral(">cc<;0; ");
  };
  QEtdReg->OnNewRecord = [this](TDataSet* D) { QEtdRegNewRecord(D); };
  QEtdReg->BeforePost = [this](TDataSet* D) { QEtdRegBeforePost(D); };
  QEtdReg->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { QEtdRegUpdateRecord(D, K, A); };
  QEtdReg->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& Action) {
    QEtdRegUpdateError(E, Action);
  };
}

void TdmRegiao::QRegiaoBeforeOpen(TDataSet*)
{
  QRegiao->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
}

// Sets the parameters but does not open the query: callers close it before and open it after.
// Without a current region it uses the current company and region 0.
void TdmRegiao::AbreEstadosRegiao()
{
  const bool tem = QRegiao->Active() && !QRegiao->IsEmpty();
  QEtdReg->ParamByName(QStringLiteral("CODCOLIGADA"))
      ->SetAsInteger(tem ? QRegiao->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() : CurrentCodColigada());
  QEtdReg->ParamByName(QStringLiteral("IDREGIAO"))
      ->SetAsInteger(tem ? QRegiao->FieldByName(QStringLiteral("IDREGIAO"))->AsInteger() : 0);
}

void TdmRegiao::QRegiaoNewRecord(TDataSet* D)
{
  const int coligada = CurrentCodColigada();
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
  D->FieldByName(QStringLiteral("ALIQUOTAE"))->SetAsFloat(0);
  D->FieldByName(QStringLiteral("ALIQUOTAS"))->SetAsFloat(0);
  // The number is drawn when the record starts and not at the post, so that states entered
  // meanwhile can already refer to it.
  D->FieldByName(QStringLiteral("IDREGIAO"))
      ->SetAsInteger(QXSAutoInc()->NextValueFor(coligada, QStringLiteral("D"), QStringLiteral("IDREGIAO")));
  // a new region starts with no states
  if (QEtdReg->Active()) {
    QEtdReg->Close();
    AbreEstadosRegiao();
    QEtdReg->Open();
  }
}

// The states are checked along with the region, because the post that follows writes both.
void TdmRegiao::QRegiaoBeforePost(TDataSet* D)
{
  ValidaCampoObrigatorio(D->FieldByName(QStringLiteral("CODREGIAO")));
  ValidaAliquotaRegiao(D->FieldByName(QStringLiteral("ALIQUOTAE")));
  ValidaAliquotaRegiao(D->FieldByName(QStringLiteral("ALIQUOTAS")));
  EstadosSemDuplicidade();
}

void TdmRegiao::EstadosSemDuplicidade()
{
  if (!QEtdReg->Active())
    return;
  // A state still being typed is posted to the cache first, otherwise the loop below would not see
  // it.
  if (QEtdReg->State() == dsEdit || QEtdReg->State() == dsInsert)
    QEtdReg->Post();
  QStringList estados;
  QEtdReg->DisableControls();
  const TBookmark marca = QEtdReg->GetBookmark();
  try {
    for (QEtdReg->First(); !QEtdReg->Eof(); QEtdReg->Next())
      estados << QEtdReg->FieldByName(QStringLiteral("CODETD"))->AsString().trimmed().toUpper();
    if (QEtdReg->BookmarkValid(marca))
      QEtdReg->GotoBookmark(marca);
  } catch (...) {
    QEtdReg->EnableControls();
    throw;
  }
  QEtdReg->EnableControls();
  // After sorting, equal codes are neighbours: SP, RJ, SP becomes RJ, SP, SP, and comparing each
  // with the one before finds the pair.
  std::sort(estados.begin(), estados.end());
  for (int i = 1; i < estados.size(); ++i)
    if (estados.at(i) == estados.at(i - 1)) {
      MessageDlg(QStringLiteral("Existe Estado duplicado para a Região!"), mtError, mbOK);
      // The message has been shown already, so a silent abort stops the post without a second one.
      Abort();
    }
}

// Calls to DisableControls are counted, so every true needs exactly one matching false, on error
// paths as well.
void TdmRegiao::ControlesDesligados(bool Desliga)
{
  for (TQXSQuery* q : {QRegiao, QEtdReg}) {
    if (Desliga)
      q->DisableControls();
    else
      q->EnableControls();
  }
}

// Writes region and states in a single transaction, called from the region's AfterPost. The caches
// are emptied only after the commit, so after a failure the user's changes are still there to be
// applied again.
void TdmRegiao::SalvaRegiao()
{
  UltimoErro.clear();
  // The key is kept now, because the reopen at the end loses the current row.
  const int coligada = QRegiao->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const int regiao = QRegiao->FieldByName(QStringLiteral("IDREGIAO"))->AsInteger();
  ControlesDesligados(true);
  TDatabase* db = QRegiao->Database();
  try {
    db->StartTransaction();
    // The region goes first, so that its row exists when the states that refer to it are inserted.
    QRegiao->ApplyUpdates();
    if (QEtdReg->Active()) {
      // deletions first, so that a state removed and added again is deleted before it is inserted
      FaseExclusao = true;
      QEtdReg->ApplyUpdates();
      FaseExclusao = false;
      // The second pass runs with the phase off and takes the inserts and changes that the first
      // one held back.
      QEtdReg->ApplyUpdates();
    }
    db->Commit();
  } catch (const Exception& e) {
    // The error may have come in the deletion pass; left on, the flag would affect the next save.
    FaseExclusao = false;
    // If starting the transaction was what failed, there is nothing to roll back.
    if (db->InTransaction())
      db->Rollback();
    ControlesDesligados(false);
    const bool silencioso = dynamic_cast<const EAbort*>(&e) != nullptr;
    // The text left by an update handler is the most precise, so it comes first. An EAbort has no
    // useful text of its own and gets the general message.
    const QString texto = !UltimoErro.isEmpty() ? UltimoErro
                          : silencioso          ? QStringLiteral("Erro ao salvar região!")
                                                : QStringLiteral("Erro ao salvar região!\r") + e.Message();
    ShowMessage(texto);
    // the changes stay pending and the region in edit, for the user to mend or undo
    MarcaRegiaoAlterada();
    Abort();
  }
  QRegiao->CommitUpdates();
  if (QEtdReg->Active())
    QEtdReg->CommitUpdates();
  ControlesDesligados(false);
  Reposiciona(coligada, regiao);
}

// Reopens the regions and returns to the given one. The scroll events of the reopen are muted, and
// the states are then loaded once by the explicit call at the end.
void TdmRegiao::Reposiciona(int CodColigada, int IdRegiao)
{
  FReabrindo = true;
  try {
    QRegiao->Close();
    QRegiao->Open();
    QRegiao->Locate(QStringLiteral("CODCOLIGADA;IDREGIAO"), QVariantList{CodColigada, IdRegiao});
  } catch (...) {
    FReabrindo = false;
    throw;
  }
  FReabrindo = false;
  QRegiaoAfterScroll();
}

// Runs a deletion and refreshes the list whether it succeeds or throws; the exception still
// reaches the caller. The key is read beforehand, as the row may be gone afterwards.
void TdmRegiao::ExcluiDaJanela(const std::function<void()>& Excluir)
{
  const bool tem = QRegiao->Active() && !QRegiao->IsEmpty();
  const int coligada = tem ? QRegiao->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() : 0;
  const int regiao = tem ? QRegiao->FieldByName(QStringLiteral("IDREGIAO"))->AsInteger() : 0;
  const auto reabre = [this, coligada, regiao] {
    // Reopening would throw away unsaved work, so it is done only in browse state with nothing
    // pending in either query.
    if (QRegiao->Active() && QRegiao->State() == dsBrowse && !QRegiao->UpdatesPending() && !EstadosPendentes())
      Reposiciona(coligada, regiao);
  };
  try {
    if (Excluir)
      Excluir();
  } catch (...) {
    reabre();
    throw;
  }
  reabre();
}

void TdmRegiao::QRegiaoAfterPost() { SalvaRegiao(); }

void TdmRegiao::QRegiaoAfterCancel()
{
  if (FReabrindo)
    return;
  ControlesDesligados(true);
  try {
    // Cancelling a region also drops the pending changes of its states, detail first.
    for (TQXSQuery* q : {QEtdReg, QRegiao})
      if (q->Active() && q->UpdatesPending())
        q->CancelUpdates();
  } catch (...) {
    ControlesDesligados(false);
    throw;
  }
  ControlesDesligados(false);
  QRegiaoAfterScroll();
}

void TdmRegiao::ExcluiEstadosRegiao()
{
  if (!QEtdReg->Active()) {
    // deleted from the list: the states are read for the delete
    AbreEstadosRegiao();
    QEtdReg->Open();
    // Remembers that the query was opened just for this deletion, so QRegiaoAfterDelete closes it
    // again.
    FEstadosAbertosExclusao = true;
  }
  QEtdReg->First();
  // Each Delete moves on to the next row, so the loop ends when none is left. The rows go from the
  // cache only; the database follows in QRegiaoAfterDelete.
  while (!QEtdReg->IsEmpty())
    QEtdReg->Delete();
}

void TdmRegiao::QRegiaoBeforeDelete()
{
  try {
    ExcluiEstadosRegiao();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro durante exclusão dos Estados da Região !"));
  }
}

// Writes a deletion already made in the cache. The states are applied before the region, the
// reverse of SalvaRegiao, so that no state row refers to a deleted region.
void TdmRegiao::QRegiaoAfterDelete()
{
  ControlesDesligados(true);
  FaseExclusao = true;
  UltimoErro.clear();
  TDatabase* db = QRegiao->Database();
  // Shared by success and failure, so the phase, the temporary opening and the controls are
  // restored on both paths.
  const auto libera = [this] {
    FaseExclusao = false;
    if (FEstadosAbertosExclusao) {
      FEstadosAbertosExclusao = false;
      QEtdReg->Close();
    }
    ControlesDesligados(false);
  };
  try {
    db->StartTransaction();
    if (QEtdReg->Active())
      QEtdReg->ApplyUpdates();
    QRegiao->ApplyUpdates();
    db->Commit();
    if (QEtdReg->Active())
      QEtdReg->CommitUpdates();
    QRegiao->CommitUpdates();
  } catch (const Exception& e) {
    if (db->InTransaction())
      db->Rollback();
    // the region and its states come back as they are stored
    for (TQXSQuery* q : {QEtdReg, QRegiao})
      if (q->Active() && q->UpdatesPending())
        q->CancelUpdates();
    libera();
    const bool silencioso = dynamic_cast<const EAbort*>(&e) != nullptr;
    ShowMessage(!UltimoErro.isEmpty() ? UltimoErro
                : silencioso          ? QStringLiteral("Erro excluindo Região !")
                                      : QStringLiteral("Erro excluindo Região !\r") + e.Message());
    Abort();
  }
  libera();
}

void TdmRegiao::QRegiaoAfterScroll()
{
  // During an insert QRegiaoNewRecord looks after the states, and a closed detail is left closed.
  if (FReabrindo || QRegiao->State() == dsInsert || !QEtdReg->Active())
    return;
  QEtdReg->Close();
  AbreEstadosRegiao();
  QEtdReg->Open();
}

void TdmRegiao::QRegiaoDeleteError(EDatabaseError& E, TDataAction& Action)
{
  if (RegiaoErroBanco(E) != 9733)
    return;
  QRegiao->FieldByName(QStringLiteral("CODREGIAO"))->FocusControl();
  ShowMessage(kRegiaoReferenciada);
  Action = daAbort;
}

// Known errors are turned into a text in UltimoErro and not shown here, since the transaction is
// still open; the caller shows it after the rollback. Other codes leave UltimoErro and Action
// alone, and the exception's own message is used.
void TdmRegiao::QRegiaoUpdateError(TDataSet* D, EDatabaseError& E, TUpdateKind, TUpdateAction& Action)
{
  TField* codigo = D->FieldByName(QStringLiteral("CODREGIAO"));
  switch (RegiaoErroBanco(E)) {
  case 9729:
    codigo->FocusControl();
    UltimoErro = QStringLiteral("%1  %2  já existente !").arg(codigo->DisplayName(), codigo->AsString());
    break;
  case 9733: UltimoErro = kRegiaoReferenciada; break;
  case 9734: UltimoErro = QStringLiteral("Este registro está sendo utilizado e não poderá ser alterado."); break;
  default: return;
  }
  Action = uaAbort;
}

void TdmRegiao::QEtdRegNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))
      ->SetAsInteger(QRegiao->Active() && !QRegiao->IsEmpty()
                         ? QRegiao->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger()
                         : CurrentCodColigada());
  D->FieldByName(QStringLiteral("IDREGIAO"))->SetValue(QRegiao->FieldByName(QStringLiteral("IDREGIAO"))->Value());
}

void TdmRegiao::QEtdRegBeforePost(TDataSet* D)
{
  TField* etd = D->FieldByName(QStringLiteral("CODETD"));
  if (etd->AsString().trimmed().isEmpty()) {
    etd->FocusControl();
    throw Exception(QStringLiteral("UF do Estado nulo Inválido!"));
  }
  // a region just started may have taken its number after the row
  D->FieldByName(QStringLiteral("IDREGIAO"))->SetValue(QRegiao->FieldByName(QStringLiteral("IDREGIAO"))->Value());
}

void TdmRegiao::QEtdRegUpdateRecord(TDataSet* D, TUpdateKind Kind, TUpdateAction& Action)
{
  // FaseExclusao decides which kinds of change are written in this pass, which is how SalvaRegiao
  // gets its deletions done first.
  AplicaAtualizacaoNaFase(D, Kind, FaseExclusao, Action);
}

void TdmRegiao::QEtdRegUpdateError(EDatabaseError& E, TUpdateAction& Action)
{
  if (RegiaoErroBanco(E) == 9729)
    UltimoErro = QStringLiteral("Estado já existente !");
  else
    UltimoErro = QStringLiteral("Erro ao salvar região!\r") + E.Message();
  Action = uaAbort;
}

QString TdmRegiao::TituloRegiao() const
{
  if (!QRegiao->Active() || QRegiao->IsEmpty())
    return QStringLiteral("Região");
  return QRegiao->FieldByName(QStringLiteral("CODREGIAO"))->AsString() + QStringLiteral(" - ") +
         QRegiao->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
}

bool TdmRegiao::EstadosPendentes() const { return QEtdReg->Active() && QEtdReg->UpdatesPending(); }

// After a failed save, puts the region back in edit. Assigning the code its own value marks the
// record as modified, so that it can be posted again without another change by the user.
void TdmRegiao::MarcaRegiaoAlterada()
{
  if (!QRegiao->Active() || QRegiao->IsEmpty())
    return;
  if (QRegiao->State() != dsEdit && QRegiao->State() != dsInsert)
    QRegiao->Edit();
  TField* codigo = QRegiao->FieldByName(QStringLiteral("CODREGIAO"));
  codigo->SetValue(codigo->Value());
}
