/*
 * Holds a live query over TUND and a second one listing its base units, both opened by the
 * constructor. The query's events steer the rest: CODUND is unlocked before an insert and locked
 * again after a post, a cancel or an open. A post is checked first and, once stored, has the base
 * list read again; a base unit cannot be deleted through TUnd, so a deletion leaves that list as
 * it is.
 */
#include "MDdmUnidade.h"
#include "MDuMensagens.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"

TdmUnidade* dmUnidade = nullptr;

TdmUnidade::TdmUnidade(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmUnidade"));
  TUnd = new TQXSQuery(this);
  TUnd->setObjectName(QStringLiteral("TUnd"));
  TUnd->DatabaseName = DefaultDatabaseName;
  TUnd->SetSQLText(QStringLiteral("SELECT * FROM TUND ORDER BY CODUND"));
  TUnd->RequestLive = true;
  TUnd->OnNewRecord = [this](TDataSet* D) { TUndNewRecord(D); };
  TUnd->BeforeInsert = [this](TDataSet*) { ProtegeCodigo(false); };
  TUnd->BeforePost = [this](TDataSet* D) { TUndBeforePost(D); };
  TUnd->AfterPost = [this](TDataSet* D) { TUndAfterPost(D); };
  TUnd->AfterCancel = [this](TDataSet*) { ProtegeCodigo(true); };
  TUnd->BeforeDelete = [this](TDataSet* D) { TUndBeforeDelete(D); };
  TUnd->AfterOpen = [this](TDataSet*) { ProtegeCodigo(true); };
  TUndBase = new TQXSQuery(this);
  TUndBase->setObjectName(QStringLiteral("TUndBase"));
  TUndBase->DatabaseName = DefaultDatabaseName;
  TUndBase->SetSQLText(QStringLiteral("SELECT CODUND, DESCRICAO FROM TUND WHERE EBASE = 1 ORDER BY CODUND"));
  TUnd->Open();
  TUndBase->Open();
}

TdmUnidade::~TdmUnidade()
{
  TUnd->Close();
  TUndBase->Close();
  // Cleared only when it names this instance, so that destroying one module leaves a pointer to
  // another alone.
  if (dmUnidade == this)
    dmUnidade = nullptr;
}

void TdmUnidade::ProtegeCodigo(bool Protege)
{
  if (TField* f = TUnd->FindField(QStringLiteral("CODUND")))
    f->ReadOnly = Protege;
}

void TdmUnidade::TUndNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("EBASE"))->SetAsInteger(0);
  D->FieldByName(QStringLiteral("NCASASDECIMAIS"))->SetAsInteger(0);
  // A factor of 1 against UN lets a new row left at its defaults pass the factor and base unit
  // checks before posting.
  D->FieldByName(QStringLiteral("FATORCONVERSAO"))->SetAsFloat(1);
  D->FieldByName(QStringLiteral("CODUNDBASE"))->SetAsString(QStringLiteral("UN"));
}

void TdmUnidade::TUndBeforePost(TDataSet* D)
{
  const double fator = D->FieldByName(QStringLiteral("FATORCONVERSAO"))->AsFloat();
  // a factor below zero would turn quantities negative: refused as zero is
  if (fator == 0 || fator < 0) {
    // With 0 the first text is shown, with -2 the second; Abort then stops the post.
    MensagemErro(fator == 0 ? QStringLiteral("O Fator de Conversão tem que ser diferente de zero")
                            : QStringLiteral("O Fator de Conversão tem que ser maior que zero"));
    Abort();
  }
  // Trimmed on insertion only: in an edit the code is locked by ProtegeCodigo.
  if (D->State() == dsInsert) {
    TField* codigo = D->FieldByName(QStringLiteral("CODUND"));
    codigo->SetAsString(codigo->AsString().trimmed());
  }
  if (D->FieldByName(QStringLiteral("CODUNDBASE"))->AsString().trimmed().isEmpty()) {
    MensagemErro(QStringLiteral("O código da unidade base precisa ser preenchido."));
    Abort();
  }
}

void TdmUnidade::TUndAfterPost(TDataSet*)
{
  ProtegeCodigo(true);
  // a unit that became a base is offered at once
  TUndBase->Close();
  TUndBase->Open();
}

void TdmUnidade::TUndBeforeDelete(TDataSet* D)
{
  if (D->FieldByName(QStringLiteral("EBASE"))->AsInteger() != 0) {
    MensagemAviso(QStringLiteral("Unidade base não pode ser excluída !"));
    Abort();
  }
}
