/*
 * Wires up three client datasets with different sources: Vinculados reads FLAN through a provider,
 * NaoVinculados lives in memory with the columns declared here, and Relacionamento reads and
 * writes FRELLAN through a provider of its own. The constructor does all the wiring but leaves the
 * two provider-fed datasets closed. AbreLancamentos then sets the query parameters and opens
 * Vinculados for one customer or supplier. Vinculados and NaoVinculados share one calculation
 * handler, so both need the same three amount columns that it adds up.
 */
#include "PEmVinculo.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Currency.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

TField* CampoVinculo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// Attaches a field made by the caller and hands it back, so that Size or FieldKind can be set in
// the same statement. The object name joins the dataset's name and the column's, as in
// NaoVinculadosCODCFO, so the dataset must be named first. An empty label or format leaves the
// field's own setting.
TField* NovoCampoVinculo(TDataSet* D, TField* F, const char* Nome, const QString& Rotulo = QString(),
                         const QString& Formato = QString())
{
  F->FieldName = QString::fromLatin1(Nome);
  F->setObjectName(D->objectName() + F->FieldName);
  if (!Rotulo.isEmpty())
    F->DisplayLabel = Rotulo;
  if (!Formato.isEmpty())
    F->DisplayFormat = Formato;
  F->SetDataSet(D);
  return F;
}

}  // namespace

TdmVinculo::TdmVinculo(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmVinculo"));
  Lancamentos = new TQXSQuery(this);
  Lancamentos->SetName(QStringLiteral("Lancamentos"));
  Lancamentos->DatabaseName = DefaultDatabaseName;
  // entries with no value in the flag columns count as not billed and not blocked
  Lancamentos->SetSQLText(
      QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :CodColigada AND CODCOLCFO = :CodColCfo AND CODCFO = "
                     ":CodCfo AND STATUSLAN = 0 AND (NFOUDUP IS NULL OR NFOUDUP <> 1) AND (NUMBLOQUEIOS IS NULL OR "
                     "NUMBLOQUEIOS = 0) AND (BAIXAAUTORIZADA IS NULL OR BAIXAAUTORIZADA = 1) AND IDDEVOLUCAO IS NULL "
                     "AND IDADIANTAMENTO IS NULL"));
  ProvLan = new TDataSetProvider(this);
  ProvLan->SetName(QStringLiteral("ProvLan"));
  ProvLan->SetDataSet(Lancamentos);
  Vinculados = new TClientDataSet(this);
  Vinculados->setObjectName(QStringLiteral("Vinculados"));
  Vinculados->SetProvider(ProvLan);
  // Being calculated, this value does not come through the provider; OnCalcFields below fills it
  // for each record.
  NovoCampoVinculo(Vinculados, new TCurrencyField(Vinculados), "ValorVinculado", QStringLiteral("Valor Vinculado"))
      ->FieldKind = fkCalculated;
  Vinculados->OnCalcFields = [this](TDataSet* D) { VinculadosCalcFields(D); };
  // The index keeps the entries in rising order of amount; NaoVinculados is given the same order.
  Vinculados->SetIndexFieldNames(QStringLiteral("VALORORIGINAL"));

  NaoVinculados = new TClientDataSet(this);
  NaoVinculados->setObjectName(QStringLiteral("NaoVinculados"));
  TDataSet* n = NaoVinculados;
  for (const char* c : {"CODCOLCFO", "IDNOTACREDITO", "IDLAN", "CODCOLIGADA"})
    NovoCampoVinculo(n, new TIntegerField(n), c);
  NovoCampoVinculo(n, new TStringField(n), "CODCFO")->Size = 25;
  NovoCampoVinculo(n, new TStringField(n), "CODTDO")->Size = 10;
  NovoCampoVinculo(n, new TStringField(n), "NUMERODOCUMENTO")->Size = 40;
  NovoCampoVinculo(n, new TCurrencyField(n), "VALORORIGINAL", QString(), QStringLiteral("0.00"));
  for (const char* c :
       {"NFOUDUP", "TEMCHEQUEPARCIAL", "LIBAUTORIZADA", "STATUSEXTRATO", "PAGREC", "STATUSEXPORTACAO", "STATUSLAN"})
    NovoCampoVinculo(n, new TSmallintField(n), c);
  NovoCampoVinculo(n, new TCurrencyField(n), "VALORBAIXADO", QString(), QStringLiteral("0.00"));
  NovoCampoVinculo(n, new TDateTimeField(n), "DATAVENCIMENTO");
  NovoCampoVinculo(n, new TIntegerField(n), "IDDEVOLUCAO");
  NovoCampoVinculo(n, new TStringField(n), "HISTORICO")->Size = 100;
  NovoCampoVinculo(n, new TSmallintField(n), "TIPOCONTABILLAN");
  NovoCampoVinculo(n, new TSmallintField(n), "CODFILIAL", QStringLiteral("Filial"));
  NovoCampoVinculo(n, new TStringField(n), "CODCCUSTO", QStringLiteral("C. Custo"))->Size = 25;
  NovoCampoVinculo(n, new TCurrencyField(n), "ValorVinculado", QStringLiteral("Valor Vinculado"))->FieldKind =
      fkCalculated;
  // VinculadosCalcFields looks up these three amounts by name, so renaming or dropping one here
  // breaks the calculation for this dataset.
  NovoCampoVinculo(n, new TCurrencyField(n), "VALORADIANTAMENTO", QStringLiteral("Adiantamento"));
  NovoCampoVinculo(n, new TCurrencyField(n), "VALORDEVOLUCAO", QStringLiteral("Devolução"));
  NovoCampoVinculo(n, new TCurrencyField(n), "VALORNOTACREDITO", QStringLiteral("Nota de Crédito"));
  NovoCampoVinculo(n, new TSmallintField(n), "CODCOLCXA");
  NovoCampoVinculo(n, new TStringField(n), "CODCXA")->Size = 10;
  NovoCampoVinculo(n, new TDateTimeField(n), "DATABAIXA");
  NovoCampoVinculo(n, new TStringField(n), "CODMOEVALORORIGINAL")->Size = 10;
  NovoCampoVinculo(n, new TFloatField(n), "COTACAOBAIXA");
  NaoVinculados->OnCalcFields = [this](TDataSet* D) { VinculadosCalcFields(D); };
  NaoVinculados->SetIndexFieldNames(QStringLiteral("VALORORIGINAL"));
  // This has to follow the last field declaration: without a provider the structure is built from
  // the declared fields, and the dataset is then open and empty.
  NaoVinculados->CreateDataSet();

  RelLancamentos = new TQXSQuery(this);
  RelLancamentos->SetName(QStringLiteral("RelLancamentos"));
  RelLancamentos->DatabaseName = DefaultDatabaseName;
  RelLancamentos->SetSQLText(QStringLiteral("SELECT * FROM FRELLAN"));
  ProvRelLan = new TDataSetProvider(this);
  ProvRelLan->SetName(QStringLiteral("ProvRelLan"));
  ProvRelLan->SetDataSet(RelLancamentos);
  // a relation that cannot be written stops the whole apply
  ProvRelLan->OnUpdateError = [](QObject*, TDataSet*, EUpdateError& E, TUpdateKind, TResolverResponse&) { throw E; };
  // Only connected here; opening it and applying its changes are left to the user of the module.
  Relacionamento = new TClientDataSet(this);
  Relacionamento->setObjectName(QStringLiteral("Relacionamento"));
  Relacionamento->SetProvider(ProvRelLan);
}

TdmVinculo::~TdmVinculo() = default;

void TdmVinculo::AbreLancamentos(int CodColCfo, const QString& CodCfo)
{
  // The client dataset is closed before the query beneath it, and the parameters change while both
  // are closed. Opening Vinculados alone is enough, since it draws its rows through ProvLan.
  Vinculados->Close();
  Lancamentos->Close();
  Lancamentos->SetParamValue(Lancamentos->ParamByName(QStringLiteral("CodColigada")), CodColigadaAtual());
  Lancamentos->SetParamValue(Lancamentos->ParamByName(QStringLiteral("CodColCfo")), CodColCfo);
  Lancamentos->SetParamValue(Lancamentos->ParamByName(QStringLiteral("CodCfo")), CodCfo);
  Vinculados->Open();
}

// Works on whichever dataset raised the event, as both are wired to it. An entry with 100.00 of
// advance, 50.00 of return and 0.00 of credit note shows 150.00 as linked.
void TdmVinculo::VinculadosCalcFields(TDataSet* DataSet)
{
  const Currency valor = CampoVinculo(DataSet, "VALORADIANTAMENTO")->AsCurrency() +
                         CampoVinculo(DataSet, "VALORDEVOLUCAO")->AsCurrency() +
                         CampoVinculo(DataSet, "VALORNOTACREDITO")->AsCurrency();
  CampoVinculo(DataSet, "ValorVinculado")->SetAsCurrency(valor);
}
