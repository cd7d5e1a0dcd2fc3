/*
 * Edits a branch's debit and credit account rows and their apportionment through three live
 * queries. Each open binds the current company and branch, so after a branch change Reabre is
 * enough to show the new rows. The caller points ContaAtual at the account dataset in use before
 * adding an apportionment row, which copies its type and identifier from there.
 */
#include "MDmFilial.h"
#include "MDdmTabFat.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCampoCalculado.h"
#include "QXSData.h"
#include "db/TField.h"
#include "db/TParams.h"

TdmFilial* dmFilial = nullptr;

namespace {

TQXSQuery* FilialConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  return q;
}

// Answers 0 when the branch dataset is missing, closed or empty; the queries then look for branch
// 0 instead of failing.
int FilialAtual()
{
  TDataSet* f = dmQXSData ? dmQXSData->Filial : nullptr;
  return f && f->Active() && !f->IsEmpty() ? f->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger() : 0;
}

// Locks or frees CODFILIAL; a dataset without that field is left as it is.
void SoLeitura(TDataSet* D, bool Valor)
{
  if (TField* f = D->FindField(QStringLiteral("CODFILIAL")))
    f->ReadOnly = Valor;
}

}  // namespace

TdmFilial::TdmFilial(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmFilial"));
  dmFilial = this;
  // The same number fills the WHERE clause and the new rows' TIPO, so a row added to the debit
  // dataset (1) is found there again after a reopen.
  for (int tipo : {1, 2}) {
    TQXSQuery* q = FilialConsulta(this, tipo == 1 ? "qFilContDeb" : "qFilContCred",
                                  QStringLiteral("SELECT * FROM TFILCONT WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                                 "CODFILIAL = :CODFILIAL AND TIPO = %1 ORDER BY IDFILCONT")
                                      .arg(tipo));
    (tipo == 1 ? qFilContDeb : qFilContCred) = q;
    CriaCampoCalculado(q, QStringLiteral("DESCRICAO"), 40);
    q->BeforeOpen = [this, q](TDataSet*) { Parametros(q); };
    q->OnNewRecord = [this, tipo](TDataSet* D) { ContNewRecord(D, tipo); };
    // The field must be free while ContNewRecord writes the branch, since an earlier edit or
    // insertion may have left it locked. That method locks it again as its last step.
    q->BeforeInsert = [](TDataSet* D) { SoLeitura(D, false); };
    q->BeforeEdit = [](TDataSet* D) { SoLeitura(D, true); };
    q->BeforeDelete = [this](TDataSet* D) { ContBeforeDelete(D); };
    q->OnCalcFields = CalculaDescricaoConta;
  }
  qFilRat = FilialConsulta(this, "qFilRat",
                           QStringLiteral("SELECT * FROM TFILRAT WHERE CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = "
                                          ":CODFILIAL"));
  CriaCampoCalculado(qFilRat, QStringLiteral("REDUZIDO"), 10);
  qFilRat->BeforeOpen = [this](TDataSet*) { Parametros(qFilRat); };
  qFilRat->OnNewRecord = [this](TDataSet* D) { RatNewRecord(D); };
  // The branch is written again at every post, so the row gets the one current at saving, not at
  // insertion.
  qFilRat->BeforePost = [](TDataSet* D) { D->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(FilialAtual()); };
  qFilRat->OnCalcFields = CalculaReduzidoGerencial;
}

TdmFilial::~TdmFilial()
{
  if (dmFilial == this)
    dmFilial = nullptr;
}

void TdmFilial::Parametros(TQXSQuery* Q)
{
  Q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  Q->ParamByName(QStringLiteral("CODFILIAL"))->SetAsInteger(FilialAtual());
}

void TdmFilial::Reabre()
{
  for (TQXSQuery* q : {qFilContDeb, qFilContCred, qFilRat})
    if (q->Active()) {
      q->Close();
      q->Open();
    }
}

void TdmFilial::ContNewRecord(TDataSet* D, int Tipo)
{
  D->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(FilialAtual());
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(Tipo);
  D->FieldByName(QStringLiteral("IDFILCONT"))
      ->SetAsInteger(
          QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("T"), QStringLiteral("IDFILCONT")));
  SoLeitura(D, true);
}

void TdmFilial::ContBeforeDelete(TDataSet* D)
{
  if (!qFilRat->Active() || qFilRat->IsEmpty())
    return;
  // The destructor puts the earlier cursor back even when the delete raises.
  struct Ampulheta {
    TCursor Anterior = Screen->Cursor();
    Ampulheta() { Screen->SetCursor(crHourGlass); }
    ~Ampulheta() { Screen->SetCursor(Anterior); }
  } ampulheta;
  // Runs before the account row goes, while its identifier can still be read from it.
  ExecSQLCommandDB(qFilRat->Database(),
                   QStringLiteral("delete from TFILRAT where CODCOLIGADA = :CODCOLIGADA and IDFILCONT = :IDFILCONT "),
                   {CurrentCodColigada(), D->FieldByName(QStringLiteral("IDFILCONT"))->AsInteger()});
  // The rows went by direct SQL, so the dataset must be read again to drop them.
  qFilRat->Close();
  qFilRat->Open();
}

void TdmFilial::RatNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(FilialAtual());
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  // tied to its own account row: its type and identifier, never a new one
  if (ContaAtual && ContaAtual->Active() && !ContaAtual->IsEmpty()) {
    D->FieldByName(QStringLiteral("TIPO"))->SetValue(ContaAtual->FieldByName(QStringLiteral("TIPO"))->Value());
    D->FieldByName(QStringLiteral("IDFILCONT"))->SetValue(ContaAtual->FieldByName(QStringLiteral("IDFILCONT"))->Value());
  }
}
