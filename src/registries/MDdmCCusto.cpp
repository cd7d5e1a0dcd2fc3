#include "MDdmCCusto.h"
#include "QXSCampoCalculado.h"
#include "MDContabParam.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "RAmCCusto.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

TQXSQuery* DmCCustoConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  return q;
}

void DmCCustoCalculado(TDataSet* D, const char* Nome, int Tamanho)
{
  CriaCampoCalculado(D, QString::fromLatin1(Nome), Tamanho);
}

int DmCCustoColigada(TDataSet* D, const char* Campo)
{
  TField* f = D->FieldByName(QString::fromLatin1(Campo));
  return f->IsNull() ? CurrentCodColigada() : f->AsInteger();
}

QString DmCCustoCodigo(TRAdmCCusto* M)
{
  TDataSet* t = static_cast<TDataSet*>(M->CCusto);
  return t->Active() && !t->IsEmpty() ? t->FieldByName(QStringLiteral("CODCCUSTO"))->AsString() : QString();
}

}  // namespace

TdmCCusto::TdmCCusto(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmCCusto"));
  Modulo = GetDataModuleRef(Modulo);
  qCCustoDeb =
      DmCCustoConsulta(this, "qCCustoDeb",
                       QStringLiteral("SELECT * FROM TCCUSTOCONT WHERE CODCOLIGADA = :CodColigada AND CODCCUSTO "
                                      "= :CodCCusto AND TIPO =  1 ORDER BY IDCCUSTOCONT"));
  qCCustoDeb->Tag = 1;
  qCCustoCred = DmCCustoConsulta(this, "qCCustoCred",
                                 QStringLiteral("SELECT * FROM TCCUSTOCONT WHERE CODCOLIGADA = :CodColigada AND "
                                                "CODCCUSTO = :CodCCusto AND TIPO =  2 ORDER BY IDCCUSTOCONT"));
  qCCustoCred->Tag = 2;
  qCCustoRat =
      DmCCustoConsulta(this, "qCCustoRat",
                       QStringLiteral("SELECT * FROM TCCUSTORAT WHERE CODCOLIGADA = :CodColigada AND CODCCUSTO "
                                      "= :CodCCusto ORDER BY IDCCUSTOCONT, CODCONTAGER"));
  for (TQXSQuery* q : {qCCustoDeb, qCCustoCred}) {
    q->OnNewRecord = [this](TDataSet* D) { NovaConta(D); };
    // a link goes with its apportionment, in one transaction
    q->BeforeDelete = [](TDataSet* D) {
      TDatabase* db = static_cast<TQXSQuery*>(D)->Database();
      Screen->SetCursor(crHourGlass);
      if (!db->InTransaction())
        db->StartTransaction();
      try {
        ExecSQLCommandDB(db,
                         QStringLiteral("delete from TCCUSTORAT where CODCOLIGADA= :CODCOLIGADA and IDCCUSTOCONT= "
                                        ":IDCCUSTOCONT "),
                         {CurrentCodColigada(), D->FieldByName(QStringLiteral("IDCCUSTOCONT"))->Value()});
      } catch (...) {
        db->Rollback();
        Screen->SetCursor(crDefault);
        throw;
      }
      Screen->SetCursor(crDefault);
    };
    q->AfterDelete = [this](TDataSet* D) {
      TDatabase* db = static_cast<TQXSQuery*>(D)->Database();
      if (db->InTransaction())
        db->Commit();
      if (qCCustoRat->Active())
        ReopenSQLQuery(qCCustoRat, {});
    };
    q->OnDeleteError = [](TDataSet* D, EDatabaseError&, TDataAction&) {
      TDatabase* db = static_cast<TQXSQuery*>(D)->Database();
      if (db->InTransaction())
        db->Rollback();
    };
  }
  // the account's and the cost centre's names, the management account's short code
  for (TQXSQuery* q : {qCCustoDeb, qCCustoCred}) {
    DmCCustoCalculado(q, "DESCRICAO", 60);
    DmCCustoCalculado(q, "LOOKCODCCUSTO", 60);
    q->OnCalcFields = [this](TDataSet* D) {
      D->FieldByName(QStringLiteral("DESCRICAO"))
          ->SetAsString(GetCampoContaContabil(DmCCustoColigada(D, "CODCOLCONTA"),
                                              D->FieldByName(QStringLiteral("CODCONTA"))->AsString(),
                                              QStringLiteral("DESCRICAO")));
      TDataSet* cc = static_cast<TDataSet*>(Modulo->CCusto);
      D->FieldByName(QStringLiteral("LOOKCODCCUSTO"))
          ->SetAsString(cc->Active() && !cc->IsEmpty() ? cc->FieldByName(QStringLiteral("NOME"))->AsString()
                                                       : QString());
    };
  }
  DmCCustoCalculado(qCCustoRat, "REDUZIDO", 40);
  qCCustoRat->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("REDUZIDO"))
        ->SetAsString(GetCampoContaGerencial(DmCCustoColigada(D, "CODCOLCONTAGER"),
                                             D->FieldByName(QStringLiteral("CODCONTAGER"))->AsString(),
                                             QStringLiteral("REDUZIDO")));
  };
  qCCustoRat->BeforePost = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(DmCCustoCodigo(Modulo));
  };
  TDataSet* cc = static_cast<TDataSet*>(Modulo->CCusto);
  FAfterScroll = cc->AfterScroll;
  cc->AfterScroll = [this](TDataSet* D) {
    if (FAfterScroll)
      FAfterScroll(D);
    CarregaContabilidade(D);
  };
  // the cost centre's own delete rules stay: these rows go in its transaction
  FAntesExcluir = Modulo->AntesExcluir();
  Modulo->SetAntesExcluir([this](TDataSet* D) {
    if (FAntesExcluir)
      FAntesExcluir(D);
    ExcluiContabilidade(D);
  });
}

TdmCCusto::~TdmCCusto()
{
  if (Modulo) {
    static_cast<TDataSet*>(Modulo->CCusto)->AfterScroll = FAfterScroll;
    Modulo->SetAntesExcluir(FAntesExcluir);
    ReleaseDataModuleRef(Modulo);
  }
}

void TdmCCusto::CarregaContabilidade(TDataSet* CCusto)
{
  const QString codigo =
      CCusto->Active() && !CCusto->IsEmpty() ? CCusto->FieldByName(QStringLiteral("CODCCUSTO"))->AsString() : QString();
  for (TQXSQuery* q : {qCCustoDeb, qCCustoCred, qCCustoRat}) {
    const bool aberta = q->Active() || SharedDataSetCount(q) > 0;
    q->Close();
    q->ParamByName(QStringLiteral("CodColigada"))->SetAsInteger(CurrentCodColigada());
    q->ParamByName(QStringLiteral("CodCCusto"))->SetAsString(codigo);
    if (aberta)
      q->Open();
  }
}

void TdmCCusto::ExcluiContabilidade(TDataSet* CCusto)
{
  Screen->SetCursor(crHourGlass);
  try {
    TDatabase* db = Modulo->CCusto->Database();
    const QVariantList chave{CurrentCodColigada(), CCusto->FieldByName(QStringLiteral("CODCCUSTO"))->Value()};
    ExecSQLCommandDB(
        db, QStringLiteral("delete from TCCUSTORAT where CODCOLIGADA= :CODCOLIGADA and CODCCUSTO= :CODCCUSTO "), chave);
    ExecSQLCommandDB(db,
                     QStringLiteral(
                         "delete from TCCUSTOCONT where CODCOLIGADA= :CODCOLIGADA and CODCCUSTO= :CODCCUSTO "),
                     chave);
  } catch (...) {
    Screen->SetCursor(crDefault);
    throw;
  }
  Screen->SetCursor(crDefault);
}

void TdmCCusto::NovaConta(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(DmCCustoCodigo(Modulo));
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(D->Tag);
  D->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
  D->FieldByName(QStringLiteral("IDCCUSTOCONT"))
      ->SetAsInteger(
          QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("T"), QStringLiteral("IDCCUSTOCONT")));
}
