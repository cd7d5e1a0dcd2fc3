#include "MDdmLoc.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"

TdmLoc* dmLoc = nullptr;

namespace {

// The right of the locations; its index 4, when held, keeps them read-only.
constexpr int kLocDireito = 809001040;

TQXSQuery* LocConsulta(QObject* Owner, const QString& Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

}  // namespace

QString TituloLocais(const QString& Titulo)
{
  return dmLoc && dmLoc->SomenteLeitura ? Titulo + QStringLiteral(" [Somente Leitura]") : Titulo;
}

TdmLoc::TdmLoc(QObject* Owner) : TDataModule(Owner)
{
  setObjectName(QStringLiteral("dmLoc"));
  dmLoc = this;
  LookFilial = LocConsulta(this, QStringLiteral("LookFilial"),
                           QStringLiteral("SELECT CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA FROM GFILIAL (NOLOCK) "
                                          "WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODFILIAL"));
  LookFilial->BeforeOpen = [this](TDataSet* D) { LookFilialBeforeOpen(D); };
  LookFaixa = new TClientDataSet(this);
  LookFaixa->setObjectName(QStringLiteral("LookFaixa"));
  LookFaixa->FieldDefs()->Add(QStringLiteral("NIVEL"), ftInteger);
  LookFaixa->FieldDefs()->Add(QStringLiteral("NOME"), ftString, 20);
  LookFaixa->CreateDataSet();
  for (int n = 1; n <= 3; ++n) {
    LookFaixa->Append();
    LookFaixa->FieldByName(QStringLiteral("NIVEL"))->SetAsInteger(n);
    LookFaixa->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Faixa %1").arg(n));
    LookFaixa->Post();
  }

  TLoc = LocConsulta(this, QStringLiteral("TLoc"),
                     QStringLiteral("SELECT * FROM TLOC WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODFILIAL, CODLOC"));
  TLoc->RequestLive = true;
  TLoc->BeforeOpen = [this](TDataSet* D) { TLocBeforeOpen(D); };
  TLoc->OnNewRecord = [this](TDataSet* D) { TLocNewRecord(D); };
  auto lookup = [this](const char* Nome, const QString& Legenda, TDataSet* Origem, const char* Chave,
                       const char* ChaveOrigem, const char* Resultado) {
    auto* f = new TStringField(TLoc);
    f->FieldName = QString::fromLatin1(Nome);
    f->FieldKind = fkLookup;
    f->Size = 60;
    f->DisplayLabel = Legenda;
    f->LookupDataSet = Origem;
    f->KeyFields = QString::fromLatin1(Chave);
    f->LookupKeyFields = QString::fromLatin1(ChaveOrigem);
    f->LookupResultField = QString::fromLatin1(Resultado);
    f->SetDataSet(TLoc);
    return f;
  };
  lookup("NOMEFILIAL", QStringLiteral("Filial"), LookFilial, "CODFILIAL", "CODFILIAL", "NOME");
  lookup("NOMEFAIXA", QStringLiteral("Nome da faixa"), LookFaixa, "NIVELESTOQUE", "NIVEL", "NOME");
}

TdmLoc::~TdmLoc()
{
  if (dmLoc == this)
    dmLoc = nullptr;
}

void TdmLoc::Abre()
{
  if (TLoc->Active())
    return;
  TLoc->Close();
  // a failure to read the rights keeps the locations read-only
  bool restrito = true;
  try {
    TUserAutz autz;
    restrito = autz.TemPermissao(kLocDireito, 4);
  } catch (const Exception&) {
    restrito = true;
  }
  SomenteLeitura = restrito;
  TLoc->RequestLive = !restrito;
  if (!LookFilial->Active())
    LookFilial->Open();
  TLoc->Open();
}

void TdmLoc::TLocBeforeOpen(TDataSet*)
{
  TLoc->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  TField* filial = TLoc->FieldByName(QStringLiteral("NOMEFILIAL"));
  filial->LookupResultField =
      p && p->CampoDescreveFilial() == QLatin1String("N") ? QStringLiteral("NOME") : QStringLiteral("NOMEFANTASIA");
  const bool faixas = p && p->CadastraNiveisEstoque();
  TLoc->AfterOpen = [faixas](TDataSet* D) {
    D->FieldByName(QStringLiteral("NIVELESTOQUE"))->Required = faixas;
    D->FieldByName(QStringLiteral("NOMEFAIXA"))->ReadOnly = !faixas;
    D->FieldByName(QStringLiteral("CODFILIAL"))->Required = true;
    D->FieldByName(QStringLiteral("CODLOC"))->Required = true;
    // the band is shown and chosen by its name
    TField* nivel = D->FieldByName(QStringLiteral("NIVELESTOQUE"));
    nivel->OnGetText = [](TField* Sender, QString& Text, bool) {
      Text = Sender->IsNull() ? QString() : QStringLiteral("Faixa %1").arg(Sender->AsInteger());
    };
    nivel->OnSetText = [](TField* Sender, const QString& Text) {
      const QString n = Text.section(u' ', -1);
      if (n.isEmpty())
        Sender->Clear();
      else
        Sender->SetAsInteger(n.toInt());
    };
  };
}

void TdmLoc::LookFilialBeforeOpen(TDataSet*)
{
  LookFilial->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
}

void TdmLoc::TLocNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
}
