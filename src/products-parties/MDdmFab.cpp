#include "MDdmFab.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include "db/TParams.h"

TdmFab* dmFab = nullptr;

TdmFab::TdmFab(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmFab"));
  dmFab = this;
  TFab = new TQXSQuery(this);
  TFab->SetName(QStringLiteral("TFab"));
  TFab->DatabaseName = DefaultDatabaseName;
  TFab->SetSQLText(QStringLiteral("SELECT * FROM TFAB WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODFAB"));
  TFab->RequestLive = true;
  TFab->BeforeOpen = [this](TDataSet*) {
    TFab->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  TFab->AfterOpen = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->Visible = false;
    for (const char* c : {"CODFAB", "NOME"})
      D->FieldByName(QString::fromLatin1(c))->Required = true;
  };
  TFab->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("COMISSAOPERCENT"))->SetAsFloat(0);
  };
  TFab->BeforePost = [](TDataSet* D) {
    TField* codigo = D->FieldByName(QStringLiteral("CODFAB"));
    if (codigo->AsString() != codigo->AsString().trimmed())
      codigo->SetAsString(codigo->AsString().trimmed());
  };
  qPar = new TQXSQuery(this);
  qPar->SetName(QStringLiteral("qPar"));
  qPar->DatabaseName = DefaultDatabaseName;
  qPar->SetSQLText(QStringLiteral("SELECT MASCFABRIC FROM zPAR WHERE CODCOLIGADA = :CODCOLIGADA"));
  qPar->BeforeOpen = [this](TDataSet*) {
    qPar->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
}

TdmFab::~TdmFab()
{
  if (dmFab == this)
    dmFab = nullptr;
}

void TdmFab::Abre()
{
  if (!TFab->Active())
    TFab->Open();
}

QString TdmFab::MascaraFabricante()
{
  qPar->Open();
  const QString m = qPar->Eof() ? QString() : qPar->Fields(0)->AsString();
  qPar->Close();
  return m;
}
