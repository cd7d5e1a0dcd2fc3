#include "MDmDepto.h"
#include "MDContabParam.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

TQXSQuery* MDmDeptoConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  return q;
}

QVariantList MDmDeptoChave()
{
  TDataSet* d = dmQXSData ? static_cast<TDataSet*>(dmQXSData->Depto) : nullptr;
  if (!d || !d->Active() || d->IsEmpty())
    return {CurrentCodColigada(), -1, QString()};
  return {CurrentCodColigada(), d->FieldByName(QStringLiteral("CODFILIAL"))->Value(),
          d->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->Value()};
}

}  // namespace

TfMDmDepto::TfMDmDepto(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fMDmDepto"));
  qDepDeb = MDmDeptoConsulta(this, "qDepDeb",
                             QStringLiteral("SELECT * FROM TDEPCONT WHERE CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = "
                                            ":CODFILIAL AND CODDEPARTAMENTO = :CODDEPARTAMENTO AND TIPO=1 ORDER BY "
                                            "IDDEPCONT"));
  qDepDeb->Tag = 1;
  qDepCred = MDmDeptoConsulta(this, "qDepCred",
                              QStringLiteral("SELECT * FROM TDEPCONT WHERE CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = "
                                             ":CODFILIAL AND CODDEPARTAMENTO = :CODDEPARTAMENTO AND TIPO=2 ORDER BY "
                                             "IDDEPCONT"));
  qDepCred->Tag = 2;
  qDepRat = MDmDeptoConsulta(this, "qDepRat",
                             QStringLiteral("SELECT * FROM TDEPRAT WHERE CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = "
                                            ":CODFILIAL AND CODDEPARTAMENTO = :CODDEPARTAMENTO ORDER BY IDDEPCONT, "
                                            "CODCONTAGER"));
  for (TQXSQuery* q : {qDepDeb, qDepCred}) {
    q->OnNewRecord = [this](TDataSet* D) { NovaConta(D); };
    q->BeforeInsert = [this](TDataSet* D) { CamposDepartamentoSomenteLeitura(D, false); };
    q->BeforeEdit = [this](TDataSet* D) { CamposDepartamentoSomenteLeitura(D, true); };
    q->BeforeDelete = [this](TDataSet* D) {
      FiltraRateioDepto(D);
      ExcluiRateio();
    };
  }
  // the management account's short code, read through the account cache
  auto* reduzido = new TStringField(qDepRat);
  reduzido->FieldName = QStringLiteral("REDUZIDO");
  reduzido->setObjectName(reduzido->FieldName);
  reduzido->FieldKind = fkCalculated;
  reduzido->Size = 40;
  reduzido->SetDataSet(qDepRat);
  qDepRat->OnCalcFields = [](TDataSet* D) {
    TField* col = D->FieldByName(QStringLiteral("CODCOLCONTAGER"));
    D->FieldByName(QStringLiteral("REDUZIDO"))
        ->SetAsString(GetCampoContaGerencial(col->IsNull() ? CurrentCodColigada() : col->AsInteger(),
                                             D->FieldByName(QStringLiteral("CODCONTAGER"))->AsString(),
                                             QStringLiteral("REDUZIDO")));
  };
  qDepRat->OnNewRecord = [](TDataSet* D) {
    const QVariantList chave = MDmDeptoChave();
    D->FieldByName(QStringLiteral("CODFILIAL"))->SetValue(chave.at(1));
    D->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->SetValue(chave.at(2));
  };
  CarregaDepartamento();
  ActivateDataSets({qDepDeb, qDepCred, qDepRat});
}

TfMDmDepto::~TfMDmDepto() { DeactivateDataSets({qDepDeb, qDepCred, qDepRat}); }

void TfMDmDepto::CamposDepartamentoSomenteLeitura(TDataSet* D, bool Valor)
{
  for (const char* n : {"CODFILIAL", "CODDEPARTAMENTO"})
    D->FieldByName(QString::fromLatin1(n))->ReadOnly = Valor;
}

void TfMDmDepto::NovaConta(TDataSet* D)
{
  const QVariantList chave = MDmDeptoChave();
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("IDDEPCONT"))
      ->SetAsInteger(
          QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("T"), QStringLiteral("IDDEPCONT")));
  D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(D->Tag);
  D->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
  D->FieldByName(QStringLiteral("CODFILIAL"))->SetValue(chave.at(1));
  D->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->SetValue(chave.at(2));
  CamposDepartamentoSomenteLeitura(D, true);
}

void TfMDmDepto::FiltraRateioDepto(TDataSet* Conta)
{
  if (!qDepRat->Active())
    return;
  qDepRat->SetFilter(QStringLiteral("IDDEPCONT=") + Conta->FieldByName(QStringLiteral("IDDEPCONT"))->AsString());
  qDepRat->SetFiltered(true);
}

void TfMDmDepto::ExcluiRateio()
{
  if (!qDepRat->Active())
    return;
  qDepRat->First();
  while (!qDepRat->IsEmpty())
    qDepRat->Delete();
}

void TfMDmDepto::CarregaDepartamento()
{
  const QVariantList chave = MDmDeptoChave();
  for (TQXSQuery* q : {qDepDeb, qDepCred, qDepRat}) {
    q->Close();
    q->SetFiltered(false);
    q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(chave.at(0).toInt());
    q->ParamByName(QStringLiteral("CODFILIAL"))->SetAsInteger(chave.at(1).toInt());
    q->ParamByName(QStringLiteral("CODDEPARTAMENTO"))->SetAsString(chave.at(2).toString());
    q->Open();
  }
}

bool TfMDmDepto::AlteracoesPendentes() const
{
  for (TQXSQuery* q : {qDepDeb, qDepCred, qDepRat})
    if (q->Active() && q->UpdatesPending())
      return true;
  return false;
}

void TfMDmDepto::GravaAlteracoes()
{
  qDepRat->SetFiltered(false);
  QList<TDataSet*> abertas;
  for (TQXSQuery* q : {qDepDeb, qDepCred, qDepRat})
    if (q->Active())
      abertas << q;
  if (abertas.isEmpty())
    return;
  qDepDeb->Database()->ApplyUpdates(abertas);
}
