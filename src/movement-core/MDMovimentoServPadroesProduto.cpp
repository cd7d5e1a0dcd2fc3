// The movement service: what a product brings to its item (price, table price, unit,
// billing tables, tax rows), the product by manufacturer or supplier code, and the
// contract item of the customer.
#include "MDAliquotaTributo.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDFORMUL.h"
#include "MDMovHistorico.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDNaturezaTributo.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "PEuMoeda.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"

namespace {

// A missing dataset, a missing field and a null value all give an empty text, so the caller can't
// tell them apart.
QString PdpTexto(const TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsString() : QString();
}

// Without the dataset or the field the result is an invalid QVariant, for which isNull is true.
QVariant PdpValor(const TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f ? f->AsVariant() : QVariant();
}

// Writes a field of the dataset when it has it, also one that is read-only to the user;
// an empty text is written as null.
void PdpGrava(TDataSet* D, const QString& Campo, const QVariant& Valor)
{
  // A missing field is skipped silently, which lets callers write optional columns without testing
  // for them. The dataset is not put in edit here; that is the caller's part.
  TField* f = D->FindField(Campo);
  if (!f)
    return;
  const bool leitura = f->ReadOnly;
  f->ReadOnly = false;
  try {
    // Only null and empty text clear the field; a number 0 is written as 0.
    if (Valor.isNull() || (Valor.typeId() == QMetaType::QString && Valor.toString().isEmpty()))
      f->Clear();
    else
      f->SetValue(Valor);
  } catch (...) {
    // The flag is given back on the error path too, or the field would stay open to the user after
    // a failed write.
    f->ReadOnly = leitura;
    throw;
  }
  f->ReadOnly = leitura;
}

// The filter and position of a dataset, given back when it goes.
class PdpEstado {
public:
  // What is kept is the Filtered flag. The filter is lifted at once, and only a dataset that was
  // filtered gets it back.
  explicit PdpEstado(TDataSet* D) : FDataSet(D), FFiltrado(D->Filtered())
  {
    if (FFiltrado)
      FDataSet->SetFiltered(false);
  }
  ~PdpEstado()
  {
    // Destructors are noexcept by default, so an exception leaving this one would end the program;
    // a failure to filter again is dropped instead.
    try {
      if (FFiltrado)
        FDataSet->SetFiltered(true);
    } catch (...) {
    }
  }
  // A copy would switch the filter back on when it went, while the first object still counts on
  // seeing all rows.
  PdpEstado(const PdpEstado&) = delete;
  PdpEstado& operator=(const PdpEstado&) = delete;

private:
  TDataSet* FDataSet;
  bool FFiltrado;
};

}  // namespace

bool TMovimentoServ::PermiteCadastrarUnidade() const
{
  const int cadastra = InteiroTmv("CADASTRAUNID");
  return cadastra == 1 || cadastra == 2;
}

// Brings the current item in line with its product: first what belonged to the former product is
// cleared, then the defaults are applied, then the display masks, nature and tax situation that
// build on them. It reads IDPRD from the item, so the product must be written before the call.
void TMovimentoServ::AplicaPadroesProduto()
{
  TDataSet* itens = DataSet(mcTItmMov);
  TField* produto = itens->FieldByName(QStringLiteral("IDPRD"));
  // An item without product returns before any clearing, so whoever empties the product has to
  // clear the rest.
  if (produto->IsNull())
    return;
  TCacheProdutoItem* prd = GetProdutoCache(produto->AsInteger());
  // The grid is cleared only when its code differs from the product's, so applying the same
  // product again keeps what was entered.
  if (FTmv && FTmv->EditaItemGrade())
    if (TDataSet* grd = DataSet(mcTItmMovGrd); grd && PdpTexto(grd, "CODGRD") != prd->CodGrd)
      LimpaGradeItem();
  // Lots are cleared for any product when the type controls them, but loaded again only if the new
  // product is controlled by lot. Serial numbers below follow the same pattern.
  if (FTmv && FTmv->ControlaLote()) {
    LimpaLotesItem();
    if (prd->ControladoPorLote)
      AtualizaLotesItem();
  }
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (par && par->UsarCalculoCustoProduto())
    LimpaLotesCustoItem();
  if (InteiroTmv("ACEITANUMSERIE") == 1) {
    LimpaNumSerieItem();
    if (prd->UsaNumSerie)
      ReabreNumSerieDisponiveis();
  }
  AplicaDescontoProduto();
  // When both the item and the product have no kind, the write is skipped, as it would only
  // replace empty with empty.
  if (TField* tipo = itens->FindField(QStringLiteral("CODTIP"));
      tipo && !(PdpTexto(itens, "CODTIP").isEmpty() && prd->CodTip.isEmpty()))
    PdpGrava(itens, QStringLiteral("CODTIP"), prd->CodTip);
  if (InteiroTmv("EMITECUPOMFISCAL") == 1)
    PdpGrava(itens, QStringLiteral("TRIBUTACAOECF"), prd->TributacaoECF);

  // The former value is kept rather than assuming false, so a call made while the flag is already
  // on does not switch it off for the outer one.
  const bool padroes = FPadroesProduto;
  FPadroesProduto = true;
  tTFormula* motor = FormulaMovimento();
  // The formula engine gets this movement's datasets for the time the defaults run. Each push
  // needs exactly one pop, which is why the error path pops as well before passing the exception
  // on. The order of the arguments is fixed by position, nullptr filling the unused places.
  if (motor)
    motor->EmpilhaDataSets(DataSet(mcTMov), itens, DataSet(mcTTrbMov), DataSet(mcTTrbItmMov), nullptr, nullptr,
                           DataSet(mcTMovCompl), DataSet(mcTItmMovCompl), DataSet(mcTPagamento),
                           DataSet(mcTResumoTrbIt), DataSet(mcTMovRatCCu), DataSet(mcTItmMovRatCCu),
                           DataSet(mcTMovRatDep), DataSet(mcTItmMovRatDep), DataSet(mcTMovFiscal), nullptr);
  try {
    AplicaDefaultsProduto();
  } catch (...) {
    if (motor)
      motor->DesempilhaDataSets();
    FPadroesProduto = padroes;
    throw;
  }
  if (motor)
    motor->DesempilhaDataSets();
  QString mascara;
  FormatoPrecoItem(mascara);
  itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->DisplayFormat = mascara;
  // Without loaded parameters the total is shown with 2 decimals.
  if (TField* total = itens->FindField(QStringLiteral("VALORTOTALITEM")))
    total->DisplayFormat = FormatoCasasDecimais(par ? par->NumDecValores() : 2);
  // The flag goes back before the nature and the tax situation are set, so those steps no longer
  // run as part of the product defaults.
  FPadroesProduto = padroes;
  NaturezaItemPadrao();
  if (itens->FindField(QStringLiteral("CST")))
    DefineSituacaoTributariaItem(DataSet(mcTMov), itens, -1);
}

// Called by AplicaPadroesProduto with the flag on and the formula datasets stacked. Price comes
// first, then unit and billing tables, and the tax rows last. The refund flag is initialised even
// for an item without product.
void TMovimentoServ::AplicaDefaultsProduto()
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  InicializaFlagRefaturamento(itens);
  TField* produto = itens->FieldByName(QStringLiteral("IDPRD"));
  if (produto->IsNull())
    return;
  TCacheProdutoItem* prd = GetProdutoCache(produto->AsInteger());
  // billing of orders keeps the order's price unless the type asks for the product's
  if (GetModoOperacao() != moFaturamento || RegraTmv("PRECOMOVGERPED"))
    BuscaPrecoItem(u'#');
  // Only 1 to 5 name a price of the product: 3 writes GetPreco(3), while 0 or 6 leave the table
  // price as it was.
  const int tabela = InteiroTmv("PRECOTABELA");
  if (tabela >= 1 && tabela <= 5)
    PdpGrava(itens, QStringLiteral("PRECOTABELA"), prd->GetPreco(tabela).ToDouble());
  PdpGrava(itens, QStringLiteral("QTDEVOLUMEUNITARIO"), prd->QtdeVolume);
  PdpGrava(itens, QStringLiteral("CODTBORCAMENTO"), prd->CodTbOrcamento);

  // The letter chooses the source of the unit: B the code typed in the item, C, E and V the
  // product's purchase, control and sale units, F the type's default. Any other value leaves the
  // item's unit alone. With B, a code that is not found clears the unit, since PdpGrava writes
  // empty text as null.
  const QString unidade = TextoTmv("QUALTIPOUNID").trimmed().toUpper();
  if (unidade == u"B")
    PdpGrava(itens, QStringLiteral("CODUND"),
             ExecSQLValor(QStringLiteral("SELECT CODUND FROM TPRDCODIGO (NOLOCK) WHERE CODCOLIGADA=:1 AND CODIGO=:2"),
                          {GetCodColigada(), PdpTexto(itens, "VALORCODIGOPRD")}, QString())
                 .toString());
  else if (unidade == u"C")
    PdpGrava(itens, QStringLiteral("CODUND"), prd->CodUndCompra);
  else if (unidade == u"E")
    PdpGrava(itens, QStringLiteral("CODUND"), prd->CodUndControle);
  else if (unidade == u"V")
    PdpGrava(itens, QStringLiteral("CODUND"), prd->CodUndVenda);
  else if (unidade == u"F")
    PdpGrava(itens, QStringLiteral("CODUND"), TextoTmv("CODUNDPADRAOIT"));

  const bool copiaTabela = RegraTmv("COPIARTABOPPARAITEM");
  // Each of the five tables is looked for in up to three places. For n = 2, if EDICAOTB2FATIT is
  // on, the type's CODTB2FATIT goes in first; if that is empty the product's code follows; if
  // still empty, the header's CODTB2FAT is used when the type copies tables to the item.
  for (int n = 1; n <= 5; ++n) {
    const QByteArray edicao = QStringLiteral("EDICAOTB%1FATIT").arg(n).toLatin1();
    const QByteArray padrao = QStringLiteral("CODTB%1FATIT").arg(n).toLatin1();
    const QString campo = QStringLiteral("CODTB%1FAT").arg(n);
    const bool editavel = RegraTmv(edicao.constData());
    if (editavel)
      PdpGrava(itens, campo, TextoTmv(padrao.constData()));
    // When the type does not let the table be edited, the product's code is written always, even
    // if empty, and the header is not consulted.
    if (!(editavel && !PdpTexto(itens, campo.toLatin1().constData()).isEmpty()))
      PdpGrava(itens, campo, prd->GetCodTbFat(n));
    if (copiaTabela && editavel && PdpTexto(itens, campo.toLatin1().constData()).isEmpty())
      PdpGrava(itens, campo, PdpTexto(cab, campo.toLatin1().constData()));
  }

  TDataSet* trb = DataSet(mcTTrbItmMov);
  if (RegraTmv("USATRBIT") && trb && trb->Active())
    AplicaTributosProduto(prd);
}

// Rebuilds the tax rows of the current item: the old rows go, one row per tax of the type is
// added, and a second pass replaces the rates that come from the product or its kind. Rates
// changed by hand in the old rows are lost.
void TMovimentoServ::AplicaTributosProduto(TCacheProdutoItem* Produto)
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* trb = DataSet(mcTTrbItmMov);
  const QVariant nseq = PdpValor(itens, "NSEQITMMOV");
  const bool ordena = RegraTmv("USAORDENARALIQ");
  const QString trbOrdem = TextoTmv("TRBORDENACAO");
  const int idPrd = itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
  // Copies the rate to the item only for the tax the type names for ordering. It runs in both
  // passes, so a rate from the product overrides the type's.
  const auto ordenacao = [&](const QString& CodTrb, const Currency& Aliquota) {
    if (ordena && trbOrdem == CodTrb)
      PdpGrava(itens, QStringLiteral("ALIQORDENACAO"), Aliquota.ToDouble());
  };
  // every row of the item, whatever filter the item rows have now
  const PdpEstado estado(trb);
  // The flag marks that rows are being deleted by this rebuild. The former value returns on
  // success and on error, so it can't stay on after a failed delete.
  const bool excluindo = FExcluindoTributosItem;
  FExcluindoTributosItem = true;
  try {
    ExcluiLinhasDoItem(mcTTrbItmMov, nseq);
  } catch (...) {
    FExcluindoTributosItem = excluindo;
    throw;
  }
  FExcluindoTributosItem = excluindo;

  // Without a type no row is added, though the old ones are already gone.
  for (int i = 0; FTmv && i < FTmv->NumTributosItem(); ++i) {
    TTributoTMV* t = FTmv->GetTributoItem(i);
    trb->Append();
    // The keys are filled before the rate is worked out, and the deferral after it, so each step
    // finds in the row what was written earlier.
    PdpGrava(trb, QStringLiteral("CODCOLIGADA"), GetCodColigada());
    PdpGrava(trb, QStringLiteral("IDMOV"), PdpValor(cab, "IDMOV"));
    PdpGrava(trb, QStringLiteral("NSEQITMMOV"), nseq);
    PdpGrava(trb, QStringLiteral("EDITADO"), 0);
    DefineAliquotaTributo(cab, trb, t, idPrd, InteiroTmv("IDMOTIVOREF"));
    ordenacao(t->CodTrb, t->Aliquota);
    DefinePercDiferimentoItem(cab, itens, trb, DataSet(mcTMovFiscal), FTmv);
    trb->Post();
  }

  // rates of the product or of the product kind at the branch
  for (trb->First(); !trb->Eof(); trb->Next()) {
    // With the filter lifted the rows of other items are visible too, and must be passed over or
    // their rates would be changed.
    if (PdpValor(trb, "NSEQITMMOV") != nseq)
      continue;
    const QString codTrb = PdpTexto(trb, "CODTRB");
    TCacheTributoItem* def = codTrb.isEmpty() ? nullptr : GetTributoCache(codTrb);
    if (!def)
      continue;
    // Only the first letter counts, without regard to case: P takes the product's own rate, F the
    // rate of the product's kind at the header's branch. Any other origin keeps the rate of the
    // first pass.
    const QString origem = def->AcharAliquota.trimmed().left(1).toUpper();
    QVariant aliquota;
    if (origem == u"P") {
      if (TCacheTributoItem* propria = Produto->CarregaTributos(codTrb))
        aliquota = propria->Aliquota.ToDouble();
    } else if (origem == u"F") {
      const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM TTIPFIL  (NOLOCK)  WHERE CODCOLIGADA = :1 AND CODTIP "
                                                 "= :CODTIP AND CODFILIAL = :CODFILIAL AND  CODTRB = :CODTRB "),
                                  {GetCodColigada(), Produto->CodTip, PdpValor(cab, "CODFILIAL"), codTrb});
      if (!q->IsEmpty())
        aliquota = q->FieldByName(QStringLiteral("ALIQUOTA"))->AsFloat();
    }
    // Null means that no special rate was found. A rate of 0 is not null and does replace the
    // type's, so a product can bring a tax down to 0.
    if (aliquota.isNull())
      continue;
    trb->Edit();
    trb->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(aliquota.toDouble());
    trb->Post();
    ordenacao(codTrb, Currency(aliquota.toDouble()));
  }
}

// Turns a product code typed in the item into the product and applies what comes with it. The
// write of IDPRD must come before the defaults and the contract search, as both are concerned with
// the product now in the item.
void TMovimentoServ::AlteraProdutoPorFabricante(const QString& CampoCodigo, const QString& CampoComplemento)
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (ProdutoTravadoPorCopia()) {
    // Both former values are read before either is written back, so the two fields return to the
    // same earlier state before the exception tells that a return can't change its products.
    const QVariant codigo = ValorAnteriorItem(CampoCodigo);
    const QVariant complemento = ValorAnteriorItem(CampoComplemento);
    AtribuiItemQuieto(CampoCodigo, codigo);
    AtribuiItemQuieto(CampoComplemento, complemento);
    throw Exception(QStringLiteral("Movimento de devolução não pode ter produto alterado em seus itens!"));
  }
  QVariant novo;
  const TField* codigo = itens->FindField(CampoCodigo);
  if (!codigo || codigo->IsNull())
    LimpaProdutoItem();
  else
    try {
      novo = IdPrdPorCodigo(codigo->AsString(), PdpTexto(itens, CampoComplemento.toLatin1().constData()));
    } catch (...) {
      // A code that is not found must not leave the former product beside it, so the product is
      // cleared before the error goes on.
      LimpaProdutoItem();
      throw;
    }
  TField* produto = itens->FieldByName(QStringLiteral("IDPRD"));
  // Nothing to do when both are null or the number is the same: with product 15 in the item,
  // finding 15 returns here and keeps its lots, price and taxes, while 20 goes on.
  if (novo.isNull() ? produto->IsNull() : !produto->IsNull() && produto->AsInteger() == novo.toInt())
    return;
  QString descricao;
  DescricaoProdutoItem(novo.toInt(), descricao);
  if (TField* d = itens->FindField(QStringLiteral("DESCPRD")))
    d->SetAsString(descricao);
  produto->SetValue(novo);
  AplicaPadroesProduto();
  AssociaItemContrato();
}

// Returns the product number or throws; there is no "not found" result to test. A service without
// a product query gives the same message as a code without a row.
int TMovimentoServ::IdPrdPorCodigo(const QString& Codigo, const QString& Complemento) const
{
  const QString falta =
      QStringLiteral("Produto / Serviço não foi cadastrado,está inativo ou não está disponível para movimentações.");
  if (FConsultaProduto.isEmpty())
    throw EExceptionMov(falta);
  const auto q = CreateSQLQuery(FConsultaProduto, {});
  const QVariant valores[] = {GetCodColigada(), Codigo, Complemento};
  // The values go in by position, whatever the parameters are called: company, code, complement. A
  // query with two parameters gets the first two, and a fourth would stay unset.
  for (int i = 0; i < q->Params()->Count() && i < 3; ++i)
    q->Params()->Items(i)->SetValue(valores[i]);
  q->Open();
  if (q->IsEmpty())
    throw EExceptionMov(falta);
  return q->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
}

// Looks the code up under the header's CODCOLCFO and CODCFO, so these must be filled first. On
// failure it throws and the item's product stays as it was.
void TMovimentoServ::ProdutoPorCodigoFornecedor(const QString& CodNoForn)
{
  TDataSet* cab = DataSet(mcTMov);
  const int id = ExecSQLValor(QStringLiteral("SELECT IDPRD FROM TPRDCFO  (NOLOCK)  WHERE (CODCOLIGADA = :CODCOLIGADA) "
                                             "AND (CODCOLCFO = :CODCOLCFO) AND (CODCFO = :CODCFO) AND (CODNOFORN = "
                                             ":CODNOFORN)"),
                              {GetCodColigada(), PdpValor(cab, "CODCOLCFO"), PdpValor(cab, "CODCFO"), CodNoForn}, 0)
                     .toInt();
  // Product numbers start at 1 here; the 0 passed as default is taken as not found.
  if (id < 1)
    throw EExceptionMov(QStringLiteral("Produto não cadastrado."));
  DataSet(mcTItmMov)->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(id);
}

void TMovimentoServ::PreparaQueryItemContrato()
{
  TQXSQuery* q = FConsultaContratoItem.get();
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  const auto poe = [&](const char* Nome, const QVariant& Valor) {
    // Parameters the current SQL does not have are skipped, so a different query text needs no
    // change here.
    if (TParam* p = q->Params()->FindParam(QLatin1String(Nome)))
      p->SetValue(Valor);
  };
  poe("CODCOLIGADA", GetCodColigada());
  // Both company parameters get the same company, so the OR between them in the standard SQL
  // matches just that one.
  poe("CODCOLIGADA2", GetCodColigada());
  poe("CODFILIALFAT", PdpValor(cab, "CODFILIAL"));
  poe("CODCOLCFODEST", PdpValor(cab, "CODCOLCFO"));
  poe("CODCFODEST", PdpValor(cab, "CODCFO"));
  poe("IDPRD", PdpValor(itens, "IDPRD"));
}

void TMovimentoServ::ConfiguraColunasItemContrato()
{
  TQXSQuery* q = FConsultaContratoItem.get();
  // All columns are hidden first, so new ones in the query stay out of sight until listed below.
  for (int i = 0; i < q->FieldCount(); ++i)
    q->Fields(i)->Visible = false;
  static const struct {
    const char* Campo;
    const char* Rotulo;
  } colunas[] = {{"CODTIP", "Tipo para Fat."},
                 {"NUMEROSERIE", "Número de Série"},
                 {"CODSTACNT", "Status"},
                 {"ECANCELAMENTO", "Cancelamento"},
                 {"CODIGOCONTRATO", "Contrato"},
                 {"NOME", "Nome"},
                 {"NSEQITMCNT", "No. Seq. Item Contrato"}};
  int ordem = 0;
  for (const auto& c : colunas)
    if (TField* f = q->FindField(QLatin1String(c.Campo))) {
      f->Visible = true;
      f->DisplayLabel = QString::fromUtf8(c.Rotulo);
      // The position advances only for columns that exist, which leaves no gaps: without
      // NUMEROSERIE, CODSTACNT takes position 1.
      f->SetIndex(ordem++);
    }
}

// Links the current item to a contract item of the customer for the same product. A single row
// that is not cancelled is taken without a question; several rows, or a cancelled one, need an
// answer through the event.
void TMovimentoServ::AssociaItemContrato()
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QVariant lote = PdpValor(cab, "GERADOPORLOTE");
  // A header generated by lot is left out unless the item is being inserted: with GERADOPORLOTE 1,
  // an item in edit returns here and a new one goes on.
  if (!par || !par->ContratosAtivo() || !((lote.isNull() || lote.toInt() == 0) || itens->State() == dsInsert) ||
      InteiroTmv("EDITACNT") != 2)
    return;
  if (PdpTexto(cab, "CODCFO").isEmpty())
    throw Exception(QStringLiteral("O cliente deve ser preenchido."));
  TQXSQuery* q = FConsultaContratoItem.get();
  // Closed first so that opening it again searches anew. The standard SQL is set only if there is
  // none, so a text already in the query is kept.
  q->Close();
  if (q->SQL.isEmpty())
    q->SetSQLText(QStringLiteral(
        "SELECT T.CODIGOCONTRATO, T.NOME, T.CODVEN AS VEN1, T.CODVEN2 AS VEN2,        I.*, S.ECANCELAMENTO   FROM "
        "TITMCNT I, TSTACNT S, TCNT T  WHERE (I.CODCOLIGADA = :CODCOLIGADA OR I.CODCOLIGADA = :CODCOLIGADA2) AND    "
        "     I.CODCOLIGADA = S.CODCOLIGADA AND I.CODSTACNT = S.CODSTACNT AND         I.CODFILIALFAT = :CODFILIALFAT "
        "AND         I.CODCOLCFODEST = :CODCOLCFODEST AND         I.CODCFODEST = :CODCFODEST AND         I.IDPRD = "
        ":IDPRD AND         I.CODCOLIGADA = T.CODCOLIGADA AND         I.IDCNT = T.IDCNT AND         "
        "S.ECANCELAMENTO = 0 "));
  q->Open();
  if (q->IsEmpty())
    return;
  q->First();
  const int linhas = q->RecordCount();
  if (linhas > 1 || q->FieldByName(QStringLiteral("ECANCELAMENTO"))->AsInteger() == 1) {
    TContratoContexto contexto(q);
    contexto.Titulo = QStringLiteral("Associação ao item de contrato");
    contexto.Pergunta = linhas > 1 ? QStringLiteral("Escolha o item de contrato desejado:")
                                   : QStringLiteral("Item de contrato CANCELADO. Confirma associação?");
    contexto.Confirmado = false;
    QVariant resposta;
    // Without a handler the answer stays empty and converts to 0, so an ambiguous or cancelled
    // contract item is never linked silently; only the answer 1 goes on.
    if (OnEscolheItemContrato)
      OnEscolheItemContrato(&contexto, resposta);
    if (resposta.toInt() != 1)
      return;
  }
  // Copies a seller of the contract to the header, read from the row the query stands on, which
  // after a choice must be the chosen one. With "N" in the type's setting, or no seller in the
  // contract, the header's seller stays.
  const auto vendedor = [&](const char* Edicao, const char* Coluna, const char* Campo) {
    const TField* v = q->FindField(QLatin1String(Coluna));
    if (TextoTmv(Edicao) == u"N" || !v || v->IsNull())
      return;
    if (cab->State() != dsEdit && cab->State() != dsInsert)
      cab->Edit();
    cab->FieldByName(QLatin1String(Campo))->SetValue(v->AsVariant());
  };
  vendedor("EDICAOVEN1", "VEN1", "CODVEN1");
  vendedor("EDICAOVEN2", "VEN2", "CODVEN2");
  // Unlike the sellers, a value that is null in the contract row clears the item's field.
  for (const char* c : {"IDCNT", "NSEQITMCNT", "IMPRIMEMOV"})
    PdpGrava(itens, QLatin1String(c), PdpValor(q, c));
  // Raised last, when the sellers and the item's contract fields are already written; the result
  // it gives back is not used.
  if (OnItemContratoAssociado) {
    QVariant resultado;
    OnItemContratoAssociado(0, resultado);
  }
}
