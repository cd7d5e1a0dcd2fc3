/*
 * Keeps the accounting links of an optional-table row, and the apportionment below them, as cached
 * changes until they are written in one transaction or cancelled. Configura has to run first: it
 * builds the statements from table and column names and hooks the master dataset's scroll, so that
 * the links follow its current row. The debit and credit queries share their handlers and differ
 * by Tag, while ValorChave carries the master's key from the link queries to the apportionment
 * query. Filling new rows, calculated fields and record updates are delegated to fdmContBx, and
 * the running totals live in fdmPcn.
 */
#include "PEmTabOp.h"
#include "PEmContBx.h"
#include "PEmPcn.h"
#include "PEuUtil.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "QXSError.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include "core/Currency.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"

namespace {

TQXSQuery* TabOpConsulta(QObject* Owner, const char* Nome)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetCachedUpdates(true);
  return q;
}

}  // namespace

TfdmTabOp::TfdmTabOp(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fdmTabOp"));
  qTabOpContDeb = TabOpConsulta(this, "qTabOpContDeb");
  qTabOpContCred = TabOpConsulta(this, "qTabOpContCred");
  qTabOpRat = TabOpConsulta(this, "qTabOpRat");
  // Tag is also data: it is bound as the debit/credit parameter, stored in new rows and passed to
  // AtualizaTotais, so changing it here changes which links are read.
  qTabOpContDeb->Tag = 1;
  qTabOpContCred->Tag = 2;
  usqlTabOpContDeb = new TUpdateSQL(this);
  usqlTabOpContCred = new TUpdateSQL(this);
  usqlTabOpRat = new TUpdateSQL(this);
  qTabOpContDeb->SetUpdateObject(usqlTabOpContDeb);
  qTabOpContCred->SetUpdateObject(usqlTabOpContCred);
  // The two update handlers below keep this pointer, so it must stay valid for as long as
  // qTabOpRat can apply updates.
  TfdmContBx* contBx = fdmContBx();
  qTabOpRat->OnUpdateRecord = [contBx](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
    contBx->qContRatUpdateRecord(D, K, A);
  };
  qTabOpRat->OnUpdateError = [contBx](TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A) {
    contBx->qContRatUpdateError(D, E, K, A);
  };
  // FindParam is used because a statement without a parameter of that name may be opened too; the
  // open then goes on without the key.
  qTabOpRat->BeforeOpen = [this](TDataSet*) {
    if (TParam* p = qTabOpRat->Params()->FindParam(CampoChave))
      p->SetAsString(ValorChave);
  };
  qTabOpRat->OnNewRecord = [this](TDataSet* D) { D->FieldByName(CampoChave)->SetAsString(ValorChave); };
  for (TQXSQuery* q : {qTabOpContDeb, qTabOpContCred}) {
    // The key is read again at each open, which is why closing and reopening is enough to follow
    // the master. With no open master an empty key is bound.
    q->BeforeOpen = [this, q](TDataSet*) {
      ValorChave =
          DataSetMestre && DataSetMestre->Active() ? DataSetMestre->FieldByName(CampoChave)->AsString() : QString();
      q->ParamByName(CampoColigada)->SetAsInteger(CurrentCodColigada());
      q->ParamByName(CampoChave)->SetAsString(ValorChave);
      q->ParamByName(CampoDebCred)->SetAsInteger(q->Tag);
    };
    auto totais = [this](TDataSet* D) {
      if (fdmPcn)
        fdmPcn->AtualizaTotais(D, D->Tag, TipoContabil);
    };
    q->AfterOpen = totais;
    q->AfterPost = totais;
    q->AfterDelete = totais;
    // IniciaContabil comes first, so that the debit/credit mark and the proposed percentage set
    // afterwards have the last word.
    q->OnNewRecord = [this](TDataSet* D) {
      ValorChave = DataSetMestre->FieldByName(CampoChave)->AsString();
      fdmContBx()->IniciaContabil(D, ValorChave, TipoContabil, QString());
      D->FieldByName(CampoDebCred)->SetAsInteger(D->Tag);
      // the proposal completes the kind's total to 100 %, from the value itself
      Currency total;
      if (fdmPcn && !fdmPcn->wTblTotais->IsEmpty() && (D->Tag == 1 || D->Tag == 2))
        total = fdmPcn->wTblTotais
                    ->FieldByName(D->Tag == 1 ? QStringLiteral("TotalDebito") : QStringLiteral("TotalCredito"))
                    ->AsCurrency();
      // With 60 % already on the debit links, a new debit link is proposed with 100 - 60 = 40;
      // with no totals row it gets 100.
      D->FieldByName(QStringLiteral("PERCENTUAL"))
          ->SetAsCurrency(D->Tag == 1 || D->Tag == 2 ? Currency::FromInt(100) - total : Currency());
    };
    // An open apportionment is left as it is; a closed one, as after the master has moved, is
    // loaded here.
    q->AfterScroll = [this](TDataSet* D) {
      if (!qTabOpRat->Active())
        FiltraRateio(D);
    };
    q->BeforeDelete = [this](TDataSet* D) {
      // the link's apportionment goes first, in the cache
      if (!qTabOpRat->Active())
        FiltraRateio(D);
      // The loop below deletes whatever rows are in view, so the filter for this link must be set
      // before it starts.
      fdmContBx()->FiltraRateioContabil(D, qTabOpRat);
      qTabOpRat->First();
      while (!qTabOpRat->IsEmpty())
        qTabOpRat->Delete();
    };
    q->OnCalcFields = [](TDataSet* D) { fdmContBx()->qLanContDebCalcFields(D); };
    q->OnUpdateRecord = [](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
      fdmContBx()->qLanContDebUpdateRecord(D, K, A);
    };
    q->OnUpdateError = [](TDataSet* D, EDatabaseError& E, TUpdateKind, TUpdateAction& A) {
      QString mensagem;
      const QString texto = MensagemErroContabil(BDEErrorCode(E, mensagem), D->Tag,
                                                 D->FieldByName(QStringLiteral("CODCONTA"))->AsString(), E.Message());
      MessageDlg(texto, mtWarning, {mbOK});
      A = uaAbort;
    };
  }
}

// The handler installed by Configura captures this object, so the master gets its former handler
// back before the object goes. The master must still exist at this point.
TfdmTabOp::~TfdmTabOp()
{
  DeactivateDataSets({qTabOpContDeb, qTabOpContCred});
  qTabOpRat->Close();
  if (FConfigurado && DataSetMestre)
    DataSetMestre->AfterScroll = FMestreAfterScroll;
}

void TfdmTabOp::Configura(const QString& Contab, const QString& Rateio, const QString& Coligada, const QString& Chave,
                          const QString& Id, const QString& DebCred, int Tipo, TDataSet* Mestre)
{
  TabelaContab = Contab;
  TabelaRateio = Rateio;
  CampoColigada = Coligada;
  CampoChave = Chave;
  CampoId = Id;
  CampoDebCred = DebCred;
  TipoContabil = Tipo;
  DataSetMestre = Mestre;
  if (qTabOpContDeb->Active())
    return;
  // Parameters with this prefix carry the value from before the edit; an Id of IDX is located
  // through :OLD_IDX.
  const QString antigo = QStringLiteral("OLD_") + Id;
  for (TQXSQuery* q : {qTabOpContDeb, qTabOpContCred}) {
    // Each column name also names its parameter (%2=:%2), which lets BeforeOpen bind by
    // CampoColigada, CampoChave and CampoDebCred. Names enter the text, values go as parameters.
    q->SetSQLText(
        QStringLiteral("SELECT * FROM %1 WHERE %2=:%2 AND %3=:%3 AND %4=:%4").arg(Contab, Coligada, Chave, DebCred));
    // This first open makes the fields available to PreparaContabil and to the two Visible
    // settings; the query is then closed and activated for use.
    q->Open();
    fdmContBx()->PreparaContabil(q, Tipo);
    q->FieldByName(Chave)->Visible = false;
    q->FieldByName(DebCred)->Visible = false;
    q->Close();
    ActivateDataSets({q});
  }
  for (TUpdateSQL* u : {usqlTabOpContDeb, usqlTabOpContCred}) {
    u->DeleteSQL = QStringList{
        QStringLiteral("DELETE FROM %1 WHERE  CODCOLIGADA = :OLD_CODCOLIGADA AND %2 = :%3 ").arg(Contab, Id, antigo)};
    u->InsertSQL = QStringList{
        QStringLiteral("INSERT INTO %1 (CODCOLIGADA, %2, %3, PERCENTUAL, CODFILIAL, CODDEPARTAMENTO, CODCCUSTO, "
                       "CODHISTP, COMPLHISTORICO, %4, CODCOLCONTA, CODCONTA, CLASSCONTA) VALUES (:CODCOLIGADA, :%2, "
                       ":%3, :PERCENTUAL, :CODFILIAL, :CODDEPARTAMENTO, :CODCCUSTO, :CODHISTP, :COMPLHISTORICO, :%4, "
                       ":CODCOLCONTA, :CODCONTA, :CLASSCONTA)")
            .arg(Contab, Id, DebCred, Chave)};
    u->ModifySQL = QStringList{
        QStringLiteral("UPDATE %1 SET  %2 = :%2,  PERCENTUAL = :PERCENTUAL,  CODFILIAL = :CODFILIAL,  "
                       "CODDEPARTAMENTO = :CODDEPARTAMENTO,  CODCCUSTO = :CODCCUSTO,  CODHISTP = :CODHISTP,  "
                       "COMPLHISTORICO = :COMPLHISTORICO,  %3 = :%3,  CODCOLCONTA = :CODCOLCONTA,  CODCONTA = "
                       ":CODCONTA,  CLASSCONTA = :CLASSCONTA WHERE  CODCOLIGADA = :OLD_CODCOLIGADA AND  %4 = :%5")
            .arg(Contab, DebCred, Chave, Id, antigo)};
  }
  usqlTabOpRat->DeleteSQL = QStringList{
      QStringLiteral("DELETE FROM %1 WHERE  CODCOLIGADA = :OLD_CODCOLIGADA AND %2 = :%3 AND CODCOLCONTAGER = "
                     ":OLD_CODCOLCONTAGER AND CODCONTAGER = :OLD_CODCONTAGER")
          .arg(Rateio, Id, antigo)};
  usqlTabOpRat->InsertSQL = QStringList{
      QStringLiteral("INSERT INTO %1 (CODCOLIGADA, %2, %3, %4, CODCOLCONTA, CODCONTA, CODCOLCONTAGER,  CODCONTAGER, "
                     "PERCENTUAL) VALUES (:CODCOLIGADA, :%2, :%3, :%4, :CODCOLCONTA, :CODCONTA, :CODCOLCONTAGER, "
                     ":CODCONTAGER, :PERCENTUAL)")
          .arg(Rateio, Id, Chave, DebCred)};
  usqlTabOpRat->ModifySQL = QStringList{
      QStringLiteral("UPDATE %1  SET   %2 = :%2,   %3 = :%3,   CODCOLCONTA = :CODCOLCONTA,   CODCONTA = :CODCONTA,   "
                     "PERCENTUAL = :PERCENTUAL  WHERE   CODCOLIGADA = :OLD_CODCOLIGADA AND   %4 = :%5 AND   "
                     "CODCOLCONTAGER = :OLD_CODCOLCONTAGER AND   CODCONTAGER = :OLD_CODCONTAGER ")
          .arg(Rateio, Chave, DebCred, Id, antigo)};
  FiltraRateio(qTabOpContDeb);
  FMestreAfterScroll = Mestre->AfterScroll;
  FConfigurado = true;
  Mestre->AfterScroll = [this](TDataSet*) {
    for (TQXSQuery* q : {qTabOpContDeb, qTabOpContCred})
      if (q->Active()) {
        q->Close();
        q->Open();
      }
    qTabOpRat->Close();
  };
}

void TfdmTabOp::FiltraRateio(TDataSet* DataSet)
{
  fdmContBx()->AbreRateio(TipoContabil, CurrentCodColigada(), DataSet, qTabOpRat);
  qTabOpRat->SetUpdateObject(usqlTabOpRat);
  qTabOpRat->SetFiltered(false);
  // Without a current link the id is 0, and the filter becomes, for example, IDX=0.
  const int id = DataSet->Active() && !DataSet->IsEmpty() ? DataSet->FieldByName(CampoId)->AsInteger() : 0;
  qTabOpRat->SetFilter(QStringLiteral("%1=%2").arg(CampoId).arg(id));
  qTabOpRat->SetFiltered(true);
}

void TfdmTabOp::SalvaContabilizacao()
{
  const QList<TDataSet*> todos{qTabOpRat, qTabOpContDeb, qTabOpContCred};
  bool pendente = false;
  for (TDataSet* d : todos)
    pendente = pendente || (d->Active() && d->UpdatesPending());
  if (!pendente)
    return;
  TfdmContBx* contBx = fdmContBx();
  // With the filter on, the apportionment of a single link would be in view; the save concerns the
  // rows of all links.
  qTabOpRat->SetFiltered(false);
  // deletions first, apportionment before its links; then the rest, links before their
  // apportionment; all in one transaction, the caches confirmed only after the commit
  TDatabase* db = qTabOpContDeb->Database();
  db->StartTransaction();
  try {
    // The flag belongs to fdmContBx, whose handlers run inside ApplyUpdates. It must be false
    // again on both ways out, hence the reset in the catch block too.
    contBx->SomenteExclusoes = true;
    for (TDataSet* d : todos)
      if (d->Active())
        d->ApplyUpdates();
    contBx->SomenteExclusoes = false;
    for (TDataSet* d : {qTabOpContDeb, qTabOpContCred, qTabOpRat})
      if (d->Active())
        d->ApplyUpdates();
    db->Commit();
  } catch (...) {
    contBx->SomenteExclusoes = false;
    // CommitUpdates is not reached on this path, so the changes stay pending and the save can be
    // repeated.
    db->Rollback();
    throw;
  }
  for (TDataSet* d : todos)
    if (d->Active())
      d->CommitUpdates();
}

// The totals are computed again after the cancellation, since they may still count links that are
// no longer there.
void TfdmTabOp::CancelaContabilizacao()
{
  PEuUtil::AplicaCancelamentos({qTabOpRat, qTabOpContDeb, qTabOpContCred});
  if (fdmPcn)
    for (TQXSQuery* q : {qTabOpContDeb, qTabOpContCred})
      if (q->Active())
        fdmPcn->AtualizaTotais(q, q->Tag, TipoContabil);
}
