#include "MDdmContrato.h"
#include "MDdmMedulonLk.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "core/Exception.h"

TdmContrato* dmContrato = nullptr;

namespace {

// A registry table of the current company, read in the order of its key.
TQXSQuery* ContratoTabela(QObject* Owner, const char* Nome, const QString& Tabela, const QString& Ordem,
                          const QStringList& Obrigatorios)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(QStringLiteral("SELECT * FROM ") + Tabela +
                QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY ") + Ordem);
  q->RequestLive = true;
  q->BeforeOpen = [q](TDataSet*) { q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada()); };
  q->AfterOpen = [Obrigatorios](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->Required = true;
    for (const QString& c : Obrigatorios)
      D->FieldByName(c)->Required = true;
  };
  q->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  return q;
}

void ContratoLookup(TDataSet* D, const char* Nome, const QString& Rotulo, TDataSet* Origem, const char* Chave,
                    const char* Resultado)
{
  auto* f = new TStringField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->setObjectName(f->FieldName);
  f->FieldKind = fkLookup;
  f->Size = 60;
  f->DisplayLabel = Rotulo;
  f->LookupDataSet = Origem;
  f->KeyFields = QString::fromLatin1(Chave);
  f->LookupKeyFields = QString::fromLatin1(Chave);
  f->LookupResultField = QString::fromLatin1(Resultado);
  f->SetDataSet(D);
}

}  // namespace

TdmContrato::TdmContrato(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmContrato"));
  TTip = ContratoTabela(this, "TTip", QStringLiteral("TTIP"), QStringLiteral("CODCOLIGADA, CODTIP"),
                        {QStringLiteral("CODTIP"), QStringLiteral("DESCRICAO")});
  const TDataSetNotifyEvent novoTipo = TTip->OnNewRecord;
  TTip->OnNewRecord = [novoTipo](TDataSet* D) {
    novoTipo(D);
    D->FieldByName(QStringLiteral("INCNUMEROSERIE"))->SetAsInteger(0);
  };
  TTipfil = ContratoTabela(this, "TTipfil", QStringLiteral("TTIPFIL"),
                           QStringLiteral("CODCOLIGADA, CODTIP, CODFILIAL, CODTRB"),
                           {QStringLiteral("CODTIP"), QStringLiteral("CODFILIAL"), QStringLiteral("CODTRB")});
  if (TdmMedulonLk* lk = dmMedulonLk()) {
    ContratoLookup(TTipfil, "NOMEFILIAL", QStringLiteral("Filial"), lk->Tabela(QStringLiteral("tFil")), "CODFILIAL",
                   "NOME");
    ContratoLookup(TTipfil, "NOMETRB", QStringLiteral("Tributo"), lk->Query(QStringLiteral("LookTrb")), "CODTRB",
                   "DESCRICAO");
    ContratoLookup(TTipfil, "NOMETIP", QStringLiteral("Tipo"), lk->Query(QStringLiteral("LookTip")), "CODTIP",
                   "DESCRICAO");
  }

  TStaCnt = ContratoTabela(this, "TStaCnt", QStringLiteral("TSTACNT"), QStringLiteral("CODCOLIGADA, CODSTACNT"),
                           {QStringLiteral("CODSTACNT"), QStringLiteral("DESCRICAO"), QStringLiteral("FATURAROUNAO")});
  const TDataSetNotifyEvent novoStatus = TStaCnt->OnNewRecord;
  TStaCnt->OnNewRecord = [novoStatus](TDataSet* D) {
    novoStatus(D);
    D->FieldByName(QStringLiteral("FATURAROUNAO"))->SetAsInteger(1);
    D->FieldByName(QStringLiteral("ECANCELAMENTO"))->SetAsInteger(0);
  };
  // the billing descriptions are read again from a fixed list each time they open
  FFatCnt = new TClientDataSet(this);
  FFatCnt->setObjectName(QStringLiteral("FatCnt"));
  FFatCnt->FieldDefs()->Add(QStringLiteral("CODIGO"), ftSmallint);
  FFatCnt->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 60);
  FFatCnt->CreateDataSet();
  for (const auto& [codigo, descricao] : {std::pair{1, "Faturar"}, std::pair{0, "Não-Faturar"}}) {
    FFatCnt->Append();
    FFatCnt->Fields(0)->SetAsInteger(codigo);
    FFatCnt->Fields(1)->SetAsString(QString::fromUtf8(descricao));
    FFatCnt->Post();
  }
  FFatCntProvider = new TDataSetProvider(this);
  FFatCntProvider->SetName(QStringLiteral("prvFatCnt"));
  FFatCntProvider->SetDataSet(FFatCnt);
  LookFatCnt = new TClientDataSet(this);
  LookFatCnt->setObjectName(QStringLiteral("LookFatCnt"));
  LookFatCnt->SetProvider(FFatCntProvider);
  ContratoLookup(TStaCnt, "LOOKFATURAR", QStringLiteral("Faturamento"), LookFatCnt, "FATURAROUNAO", "DESCRICAO");
  TStaCnt->FieldByName(QStringLiteral("LOOKFATURAR"))->LookupKeyFields = QStringLiteral("CODIGO");

  TTCn = ContratoTabela(this, "TTCn", QStringLiteral("TTCN"), QStringLiteral("CODCOLIGADA, CODTCN"),
                        {QStringLiteral("CODTCN"), QStringLiteral("DESCRICAO")});
  const TDataSetNotifyEvent abreTipo = TTCn->AfterOpen;
  TTCn->AfterOpen = [abreTipo](TDataSet* D) {
    abreTipo(D);
    D->FieldByName(QStringLiteral("DATAVALIDADE"))->EditMask = QStringLiteral("!99/99/0099;1;_");
  };
  if (TdmMedulonLk* lk = dmMedulonLk())
    ContratoLookup(TTCn, "NOMECPG", QStringLiteral("Cond. de Pagtº"), lk->Query(QStringLiteral("LookCpg")), "CODCPG",
                   "NOME");

  TMCanCnt = ContratoTabela(this, "TMCanCnt", QStringLiteral("TMCACNT"), QStringLiteral("CODCOLIGADA, CODMCACNT"),
                            {QStringLiteral("CODMCACNT"), QStringLiteral("DESCRICAO")});
  dmContrato = this;
}

TdmContrato::~TdmContrato()
{
  for (TDataSet* d : std::initializer_list<TDataSet*>{TTip, TTipfil, TStaCnt, TTCn, TMCanCnt, LookFatCnt})
    d->Close();
  if (dmContrato == this)
    dmContrato = nullptr;
}

TQXSQuery* AbreTabelaContrato(TQXSQuery* TdmContrato::*Tabela)
{
  if (!dmContrato)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  TQXSQuery* t = dmContrato->*Tabela;
  if (!t->Active())
    t->Open();
  return t;
}

QString LegendaContrato(TDataSet* D, const QString& Codigo, const QString& Descricao)
{
  if (!D || !D->Active() || D->IsEmpty() || D->State() == dsInsert)
    return QString();
  return D->FieldByName(Codigo)->AsString() + QStringLiteral(" - ") + D->FieldByName(Descricao)->AsString();
}

namespace {

QList<TDataSet*> LookupsTipoFil()
{
  TdmMedulonLk* lk = dmMedulonLk();
  if (!lk)
    return {};
  return {lk->Tabela(QStringLiteral("tFil")), lk->Query(QStringLiteral("LookTrb")),
          lk->Query(QStringLiteral("LookTip"))};
}

}  // namespace

void AtivaLookupsTipoFil() { ActivateDataSets(LookupsTipoFil()); }

void LiberaLookupsTipoFil() { DeactivateDataSets(LookupsTipoFil()); }
