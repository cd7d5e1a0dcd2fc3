// The movement data module: the display fields of the header and the items, the item
// approval listing, the grid items lookup and the plug-in's say on the related-movement
// lookup.
#include "MDCacheAPI.h"
#include "MDDadosApp.h"
#include "MDMovLookupCalcServices.h"
#include "MDMovimentoServ.h"
#include "MDPlugins.h"
#include "MDmMovimento.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

// The kind is set before SetDataSet so the dataset receives the field already marked as
// calculated. A Tamanho of 0 leaves the field's own size alone, as the currency fields here need.
TField* ExibNovoCampo(TDataSet* D, TField* F, const char* Nome, int Tamanho = 0)
{
  F->FieldName = QLatin1String(Nome);
  F->setObjectName(F->FieldName);
  if (Tamanho > 0)
    F->Size = Tamanho;
  F->FieldKind = fkCalculated;
  F->SetDataSet(D);
  return F;
}

// A missing field and a null one both read as an empty text, so callers need no test of their own.
QString ExibTexto(const TDataSet* D, const char* Nome)
{
  const TField* f = D->FindFieldLatin1(Nome);
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// A missing field and a null one both read as 0; LookTItmGrdBeforeOpen counts on this when it
// tests for a product above 0.
int ExibInteiro(const TDataSet* D, const char* Nome)
{
  const TField* f = D->FindFieldLatin1(Nome);
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

void ExibPoe(TDataSet* D, const char* Nome, const QVariant& Valor)
{
  // A real column of the same name is left alone, so a calculation cannot overwrite a stored
  // value, and a missing field is passed over.
  if (TField* f = D->FindFieldLatin1(Nome); f && f->FieldKind == fkCalculated)
    f->SetValue(Valor);
}

// Chains a calculation after the dataset's own.
void ExibCalculo(TDataSet* D, std::function<void()> Calculo)
{
  // The handler in place is copied before the assignment replaces it, and it runs first. Each call
  // adds one more layer, so the caller must not chain the same calculation twice.
  auto anterior = D->OnCalcFields;
  D->OnCalcFields = [anterior, Calculo = std::move(Calculo)](TDataSet* Dados) {
    if (anterior)
      anterior(Dados);
    Calculo();
  };
}

}  // namespace

void TdmMovimento::CarregaLotes(const QString& Condicao, const QVariantList& Valores)
{
  LookupCalc()->CacheLote()->Carrega(Condicao, Valores);
}

TMovLookupCalcServices* TdmMovimento::LookupCalc()
{
  // The context text and the database are read once, on the first call, and serve as long as
  // FLookupCalc stays set. Without a context the text is empty.
  if (!FLookupCalc) {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    FLookupCalc = std::make_shared<TMovLookupCalcServices>(PlenorbContext ? PlenorbContext->GetText() : QString(), db);
  }
  return FLookupCalc.get();
}

void TdmMovimento::CriaExibicao()
{
  TDataSet* cab = TMov();
  // This one field stands for the whole group: the three fields and their calculation are added
  // together, so a second call adds neither duplicates nor another layer of the handler.
  if (!cab->FindField(QStringLiteral("CALCSTATUSPROGRAMACAO"))) {
    ExibNovoCampo(cab, new TStringField(cab), "CALCSTATUSPROGRAMACAO", 50);
    ExibNovoCampo(cab, new TStringField(cab), "CALCSTATUSSEPARACAO", 30);
    ExibNovoCampo(cab, new TCurrencyField(cab), "CALCTROCO");
    ExibCalculo(cab, [this] { TMovCalcFieldsExibicao(); });
  }
  TDataSet* itens = TItmMov();
  if (!itens->FindField(QStringLiteral("DESCPRDCOMPOSTO"))) {
    // the gross value is a column of the items (kept by the item's post); a dataset
    // without it shows it calculated
    if (!itens->FindField(QStringLiteral("VALORBRUTOITEM")))
      ExibNovoCampo(itens, new TCurrencyField(itens), "VALORBRUTOITEM");
    ExibNovoCampo(itens, new TStringField(itens), "DESCPRDCOMPOSTO", 140);
    ExibNovoCampo(itens, new TStringField(itens), "CALCSTATUSPROGRAMACAO", 50);
    // Chained after the fields exist, because TItmMovCalcFields writes through ExibPoe, which
    // passes over a field it cannot find.
    ExibCalculo(itens, [this] { TItmMovCalcFields(); });
  }

  // items for approval: STATUSAPROVACAO is written by the approval screens
  TQXSQuery* aprova =
      Consulta(QStringLiteral("qAprovaItem"),
               QStringLiteral(
                   "SELECT I.CODCOLIGADA, I.IDMOV, I.NSEQITMMOV, I.IDPRD, P.CODIGOPRD, P.NOMEFANTASIA, I.QUANTIDADE, "
                   "I.PRECOUNITARIO, CAST(NULL AS VARCHAR(15)) AS STATUSAPROVACAO FROM TITMMOV I LEFT JOIN TPRD P ON "
                   "P.CODCOLIGADA = I.CODCOLIGADA AND P.IDPRD = I.IDPRD WHERE I.CODCOLIGADA = :CODCOLIGADA AND "
                   "I.IDMOV = :IDMOV ORDER BY I.NSEQITMMOV"),
               true);
  // The query returns STATUSAPROVACAO as a null on each row, so a row shows "Não Aprovado" until a
  // status is written. Only the displayed text changes; the field's value stays null.
  aprova->AfterOpen = [](TDataSet* D) {
    if (TField* status = D->FindField(QStringLiteral("STATUSAPROVACAO")))
      status->OnGetText = [](TField* F, QString& Texto, bool) {
        Texto = F->IsNull() || F->AsString().trimmed().isEmpty() ? QStringLiteral("Não Aprovado") : F->AsString();
      };
  };

  // A grid item with a null INATIVO counts as active. The company and grid parameters are filled
  // just before each open, so the list follows the current item only when it is reopened.
  TQXSQuery* grade = Consulta(QStringLiteral("LookTItmGrd"),
                              QStringLiteral("SELECT CODGRD, NSEQITMGRD, CODITMGRD FROM TITMGRD WHERE CODCOLIGADA = "
                                             ":CODCOLIGADA AND CODGRD = :CODGRD AND (INATIVO IS NULL OR INATIVO <> 1) "
                                             "ORDER BY CODITMGRD"),
                              false);
  grade->BeforeOpen = [this](TDataSet*) { LookTItmGrdBeforeOpen(); };
}

// Runs inside the header's calculation event, after any handler that was there before, and reads
// the header record being calculated.
void TdmMovimento::TMovCalcFieldsExibicao()
{
  TDataSet* cab = TMov();
  const QString codTmv = ExibTexto(cab, "CODTMV");
  TMovLookupCalcServices* calc = LookupCalc();
  ExibPoe(cab, "CALCSTATUSPROGRAMACAO", calc->StatusProducaoTexto(ExibInteiro(cab, "IDMOV"), codTmv));
  ExibPoe(cab, "CALCSTATUSSEPARACAO", calc->StatusSeparacaoTexto(ExibTexto(cab, "STATUSSEPARACAO"), codTmv));
  // the change handed back: what was received beyond the net value
  const TField* recebido = cab->FindField(QStringLiteral("VALORRECEBIDO"));
  const TField* liquido = cab->FindField(QStringLiteral("VALORLIQUIDO"));
  // Received 100.00 against a net value of 87.50 gives 12.50. A null net value counts as zero, and
  // a received value that is null or not above zero leaves CALCTROCO unwritten.
  if (recebido && !recebido->IsNull() && recebido->AsCurrency() > Currency())
    ExibPoe(cab, "CALCTROCO",
            (recebido->AsCurrency() - (liquido && !liquido->IsNull() ? liquido->AsCurrency() : Currency())).ToDouble());
}

void TdmMovimento::TItmMovCalcFields()
{
  TDataSet* itens = TItmMov();
  // The movement type is not read from the item but from the header's current record.
  const QString codTmv = ExibTexto(TMov(), "CODTMV");
  TMovLookupCalcServices* calc = LookupCalc();
  // True only where the field is the one CriaExibicao added; with a stored column the total is not
  // even computed.
  if (const TField* bruto = itens->FindField(QStringLiteral("VALORBRUTOITEM")); bruto && bruto->Calculated())
    ExibPoe(itens, "VALORBRUTOITEM", calc->ValorTotalItem(itens, codTmv));
  ExibPoe(itens, "DESCPRDCOMPOSTO", calc->ProdutoCompostoTexto(ExibInteiro(itens, "IDPRDCOMPOSTO")));
  ExibPoe(itens, "CALCSTATUSPROGRAMACAO",
          calc->StatusProducaoItemTexto(ExibInteiro(itens, "IDMOV"), ExibInteiro(itens, "NSEQITMMOV"), codTmv,
                                        ExibInteiro(itens, "IDPRD")));
}

void TdmMovimento::LookTItmGrdBeforeOpen()
{
  // the grid of the current item's product
  auto* grade = static_cast<TQXSQuery*>(DataSetPorNome(QStringLiteral("LookTItmGrd")));
  const int idPrd = ExibInteiro(TItmMov(), "IDPRD");
  // An item without a product, or a product the cache does not return, sends an empty grid code
  // instead of stopping the open.
  const TCacheProdutoItem* produto = idPrd > 0 ? GetProdutoCache(idPrd) : nullptr;
  grade->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(MdDadosApp()->GetCodColigada());
  grade->Params()->ParamByName(QStringLiteral("CODGRD"))->SetValue(produto ? produto->CodGrd : QString());
}

// Lets a registered plug-in handler work on the related-movement lookup. With no plug-in manager
// or no handler for the event, FLookTMovRelac stays as it is.
void TdmMovimento::MontaQueryLookTMovRelac()
{
  const QString evento = QStringLiteral("ccOnMontaQueryLookTMovRelac");
  TQXSPlugin* plugins = QXSPlugin();
  if (!plugins || !plugins->Commands()->IsRegistered(evento))
    return;
  TDataSet* cab = TMov();
  TPlgParamsLookTMovRelac plg;
  // The handler gets the lookup query itself, not a copy, so what it changes there stays after the
  // call.
  plg.Query = FLookTMovRelac;
  plg.IdMov = ExibInteiro(cab, "IDMOV");
  plg.CodFilial = ExibInteiro(cab, "CODFILIAL");
  plg.CodTmv = ExibTexto(cab, "CODTMV");
  // The parameters live on this stack frame, so a handler must not keep the pointer after Execute
  // returns.
  plugins->Commands()->Execute(evento, false, &plg);
}
