// The movement service: changed item fields and the product of an item (typed codes,
// commission, locks, code and description).
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <iterator>
#include <utility>

namespace {

const QString kPrdMsgCopiaReferencia = QStringLiteral(
    "Movimento gerado por Cópia de Referencia sendo os motivos 2,3,4 ou 5 não pode ter produto alterado em seus "
    "itens!");

// A code made only of blanks counts as empty, so typing spaces removes the product just as
// clearing the field does.
bool PrdVazio(const TField* F) { return !F || F->IsNull() || F->AsString().trimmed().isEmpty(); }

int PrdInteiro(const TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Whole entries of a ";"-separated list, letter case ignored.
bool PrdCampoNaLista(const QString& Campo, const QString& Lista)
{
  for (const QString& e : Lista.split(u';'))
    if (e.trimmed().compare(Campo, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

}  // namespace

// Writes one item field with the item data source's OnDataChange detached and the read-only flag
// lifted. Handlers use it to correct related fields without that event firing for their own
// writes. A field the dataset lacks is skipped.
void TMovimentoServ::AtribuiItemQuieto(const QString& Campo, const QVariant& Valor)
{
  TDataSet* itens = DataSet(mcTItmMov);
  TField* f = itens ? itens->FindField(Campo) : nullptr;
  if (!f)
    return;
  TDataSource* ds = FContexto ? FContexto->DataSource(mcdsItem) : nullptr;
  auto evento = ds ? std::exchange(ds->OnDataChange, nullptr) : decltype(TDataSource::OnDataChange)();
  const bool leitura = f->ReadOnly;
  f->ReadOnly = false;
  // Has to run on success and on failure alike: otherwise the item would stay without its change
  // event, or the field writable.
  auto restaura = [&] {
    f->ReadOnly = leitura;
    if (ds)
      ds->OnDataChange = std::move(evento);
  };
  try {
    if (Valor.isNull())
      f->Clear();
    else
      f->SetValue(Valor);
  } catch (...) {
    restaura();
    // The caller still has to learn that the value was not accepted.
    throw;
  }
  restaura();
}

// Keeps the item's values as of the latest change, so that the next handler can ask
// ValorAnteriorItem what a field held just before. The dataset's own OldValue is only the
// fallback.
void TMovimentoServ::GuardaValoresItem()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active())
    return;
  // runs after every change of a field: the names are made once, the fields found by their
  // literals and the entries kept
  static const QString nomes[] = {QStringLiteral("IDPRD"),           QStringLiteral("CODIGOPRD"),
                                  QStringLiteral("CODIGOREDUZIDO"),  QStringLiteral("CODIGOAUXILIAR"),
                                  QStringLiteral("NUMNOFABRIC"),     QStringLiteral("CODFAB"),
                                  QStringLiteral("VALORCODIGOPRD"),  QStringLiteral("DESCPRD"),
                                  QStringLiteral("PERCENTCOMISSAO"), QStringLiteral("VALORDESC")};
  static const char* const literais[] = {"IDPRD",  "CODIGOPRD",      "CODIGOREDUZIDO", "CODIGOAUXILIAR",  "NUMNOFABRIC",
                                         "CODFAB", "VALORCODIGOPRD", "DESCPRD",        "PERCENTCOMISSAO", "VALORDESC"};
  // The two lists are read with the same index, so a field must be added to both at the same
  // position.
  static_assert(std::size(literais) == std::size(nomes));
  // Ties the kept values to one row; ValorAnteriorItem ignores them once the current item has
  // another sequence number.
  FItemAnterior.NSeqItmMov = itens->FieldByNameLatin1("NSEQITMMOV")->AsVariant();
  for (std::size_t i = 0; i < std::size(nomes); ++i)
    if (const TField* f = itens->FindFieldLatin1(literais[i]))
      FItemAnterior.Valores[nomes[i]] = f->AsVariant();
    else
      FItemAnterior.Valores.remove(nomes[i]);
}

// Uses the kept value only if it belongs to the current row and the field is among those kept.
// Values kept for item 3 are not used on item 4, which gets the field's OldValue instead.
QVariant TMovimentoServ::ValorAnteriorItem(const QString& Campo) const
{
  TDataSet* itens = DataSet(mcTItmMov);
  const TField* seq = itens->FindField(QStringLiteral("NSEQITMMOV"));
  if (seq && !FItemAnterior.NSeqItmMov.isNull() && seq->AsVariant() == FItemAnterior.NSeqItmMov &&
      FItemAnterior.Valores.contains(Campo.toUpper()))
    return FItemAnterior.Valores.value(Campo.toUpper());
  const TField* f = itens->FindField(Campo);
  return f ? f->OldValue() : QVariant();
}

// An item is locked when a row of the return relation names it as origin, provided the movement
// type returns with consistency and the operation is not itself a copy by reference.
bool TMovimentoServ::ProdutoTravadoPorCopia() const
{
  if (!TipoDevolveComConsistencia() || GetModoOperacao() == moCopiaReferencia)
    return false;
  TDataSet* rel = DataSet(mcqRelItmMovDevolucao);
  TDataSet* itens = DataSet(mcTItmMov);
  // The tests run from left to right, so Locate is reached only on an open relation with rows. It
  // leaves the cursor on the row found.
  return rel && rel->Active() && !rel->IsEmpty() &&
         rel->Locate(QStringLiteral("IDMOVORIGEM;NSEQITMMOVORIGEM"),
                     QVariantList{itens->FieldByName(QStringLiteral("IDMOV"))->AsVariant(),
                                  itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsVariant()});
}

// Never returns normally: it puts the previous value back quietly, then throws. Callers rely on
// this to stop and have no return after the call.
void TMovimentoServ::DesfazAlteracaoItem(const QString& Campo, const QString& Mensagem)
{
  AtribuiItemQuieto(Campo, ValorAnteriorItem(Campo));
  throw Exception(Mensagem);
}

// Runs the handler of the changed field, renews the kept values and then marks what has to be
// redone. The values are renewed after the handler because it may still need the old ones.
void TMovimentoServ::ItemCampoAlterado(const QString& FieldName)
{
  const QString nome = FieldName.toUpper();
  try {
    if (nome == u"CODIGOPRD" || nome == u"CODIGOREDUZIDO" || nome == u"CODIGOAUXILIAR")
      CodigoProdutoAlterado(nome);
    else if (nome == u"NUMNOFABRIC")
      AlteraProdutoPorFabricante(QStringLiteral("CODFAB"), QStringLiteral("NUMNOFABRIC"));
    else if (nome == u"VALORCODIGOPRD")
      ValorCodigoPrdAlterado();
    else if (nome == u"IDPRD")
      ProdutoAlterado();
    else if (nome == u"CODDEPARTAMENTO")
      DepartamentoItemAlterado();
    else if (nome == u"VALORDESP")
      DespesaItemAlterada();
    else if (nome == u"VALORDESC")
      DescontoItemAlterado();
    else if (nome == u"PERCENTUALDESP")
      PercDespesaItemAlterada();
    else if (nome == u"PERCENTUALDESC")
      PercDescontoItemAlterado();
    else if (nome == u"VALORTOTALITEM")
      TotalItemAlterado();
    else if (nome == u"PRECOUNITARIO")
      PrecoUnitarioAlterado();
  } catch (...) {
    // A failed handler may have put fields back, so the kept values must follow the row here too.
    // The marks below are not reached in that case.
    GuardaValoresItem();
    throw;
  }
  GuardaValoresItem();
  static const QStringList recalculo{"IDPRD",     "PRECOUNITARIO",  "QUANTIDADE", "VALORTOTALITEM", "PERCENTUALDESC",
                                     "VALORDESC", "PERCENTUALDESP", "VALORDESP",  "CODUND",         "PRECOEDITADO"};
  // Independent of the handlers above: QUANTIDADE and CODUND have none there, yet they change the
  // totals.
  if (recalculo.contains(nome))
    MarcaRecalculo();
  // The configured list holds table-qualified names, so VALORDESC is looked for as
  // "TITMMOV.VALORDESC".
  if (const TCacheParItemGerais* p = ParametrosGeraisAtuais();
      p && PrdCampoNaLista(QStringLiteral("TITMMOV.") + nome, p->CamposAfetamContab()))
    MarcaRecontabilizacao();
}

// Source "0" takes the commission of the product for the header's seller; "1" to "3" take one of
// the product's own columns. With other values the item keeps its commission.
void TMovimentoServ::AplicaComissaoProduto()
{
  if (InteiroTmv("USACOMISSAOPRD") != 1)
    return;
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  const QString qual = TextoTmv("CARREGACOMISSAOPRD").trimmed();
  const QVariant coligada = itens->FieldByName(QStringLiteral("CODCOLIGADA"))->AsVariant();
  const QVariant idPrd = itens->FieldByName(QStringLiteral("IDPRD"))->AsVariant();
  TField* comissao = itens->FieldByName(QStringLiteral("PERCENTCOMISSAO"));
  if (qual == u"0") {
    const QVariant v = ExecSQLValor(QStringLiteral("SELECT COMISSAO FROM TPRDVEN WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                                   "IDPRD = :IDPRD AND CODVEN=:CODVEN"),
                                    {coligada, idPrd, cab->FieldByName(QStringLiteral("CODVEN1"))->AsVariant()}, -1);
    // The default of -1 marks a missing row, so the item keeps its commission, while a registered
    // 0 is still written.
    if (!v.isNull() && v.toDouble() > -1)
      comissao->SetAsFloat(v.toDouble());
  } else if (qual == u"1" || qual == u"2" || qual == u"3") {
    // "1" reads PERCENTCOMISSAO, "2" reads PERCENTCOMISSAO2 and "3" reads PERCENTCOMISSAO3. The
    // column goes into the SQL as text, so qual must stay limited to these values.
    const QString coluna = qual == u"1" ? QStringLiteral("PERCENTCOMISSAO") : QStringLiteral("PERCENTCOMISSAO") + qual;
    const QVariant v = ExecSQLValor(QStringLiteral("SELECT %1  FROM TPRD(nolock) WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                                   "IDPRD = :IDPRD")
                                        .arg(coluna),
                                    {coligada, idPrd}, 0);
    comissao->SetAsFloat(v.isNull() ? 0 : v.toDouble());
  }
}

// Both refusals come first and throw, so nothing else on the item has changed by then. After them
// come the commission, the equipment control, the code and description, and the product defaults.
void TMovimentoServ::ProdutoAlterado()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (ProdutoTravadoPorCopia())
    DesfazAlteracaoItem(QStringLiteral("IDPRD"), kPrdMsgCopiaReferencia);
  // a refused change leaves the commission as it was
  if (!FPermiteAlterarItens)
    DesfazAlteracaoItem(QStringLiteral("IDPRD"), QStringLiteral("Este Produto não pode ser alterado."));
  AplicaComissaoProduto();
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (!FIncluindo && par && par->IntegradoQXSanio() && itens->State() != dsInsert) {
    // The control is called for the product being replaced. Its id is still available because the
    // kept values are renewed only after this handler.
    const int antigo = ValorAnteriorItem(QStringLiteral("IDPRD")).toInt();
    const int epi = InteiroTmv("MOVGERACONTROLEEPI");
    const double quantidade = itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat();
    // Mode 1 passes whole units, so 2.7 becomes 2; mode 4 passes the quantity as it is.
    if (epi == 1)
      ControleEPIItem(QStringLiteral("E"), antigo, GetCodColigada(), 1, DataSet(mcVHistEPI), DataSet(mcVEPI),
                      double(int(quantidade)), PrdInteiro(itens, "NSEQITMMOV"), PrdInteiro(itens, "IDMOV"));
    else if (epi == 4)
      ControleEPIProduto(antigo, GetCodColigada(), quantidade, 1);
  }
  const int idPrd = PrdInteiro(itens, "IDPRD");
  QString codigo, descricao, campo = QStringLiteral("CODIGOPRD");
  CodigoProdutoItem(idPrd, codigo);
  DescricaoProdutoItem(idPrd, descricao);
  // The movement type may name another field as the one that shows the product code; CODIGOPRD is
  // the default.
  if (FTmv)
    CodigoProdutoPorTipo(FTmv, campo);
  TField* descPrd = itens->FindField(QStringLiteral("DESCPRD"));
  // Here the typed alternative code must stay as it is, so the product's code goes to CODIGOPRD
  // instead.
  if (campo == u"VALORCODIGOPRD") {
    AtribuiItemQuieto(QStringLiteral("CODIGOPRD"), codigo);
    if (descPrd)
      descPrd->SetAsString(descricao);
    AplicaPadroesProduto();
    return;
  }
  const TField* atual = itens->FindField(campo);
  // The code is already right, as when it was typed and CodigoProdutoAlterado resolved it. That
  // method sets the description and the defaults itself.
  if (atual && !atual->IsNull() && atual->AsString() == codigo)
    return;
  // Written quietly so that filling in the code does not set off another product lookup.
  AtribuiItemQuieto(campo, codigo);
  if (idPrd > 0) {
    const TCacheProdutoItem* prd = GetProdutoCache(idPrd);
    // These codes have a companion field: the auxiliary code goes with CODIGOPRD, and the maker's
    // number with CODFAB. It is updated too, so that the pair does not describe two products.
    if (campo == u"CODIGOAUXILIAR")
      AtribuiItemQuieto(QStringLiteral("CODIGOPRD"), prd->CodigoPrd);
    else if (campo == u"NUMNOFABRIC")
      AtribuiItemQuieto(QStringLiteral("CODFAB"), prd->CodFab);
  }
  if (descPrd)
    descPrd->SetAsString(descricao);
  AplicaPadroesProduto();
}

// Resolves a typed code to a product and writes the description and IDPRD. A blank code removes
// the product.
void TMovimentoServ::CodigoProdutoAlterado(const QString& FieldName)
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (ProdutoTravadoPorCopia())
    DesfazAlteracaoItem(FieldName, kPrdMsgCopiaReferencia);
  const TField* campo = itens->FieldByName(FieldName);
  if (PrdVazio(campo)) {
    LimpaProdutoItem();
    return;
  }
  int idPrd = 0;
  try {
    idPrd = IdPrdPorCodigoItem(campo->AsString());
  } catch (...) {
    // A code that cannot be resolved must not leave the former product under it, so the item is
    // emptied before the error goes on.
    LimpaProdutoItem();
    throw;
  }
  TField* produto = itens->FieldByName(QStringLiteral("IDPRD"));
  // Another spelling or kind of code for the same product changes nothing, so the description and
  // defaults are not loaded again.
  if (!produto->IsNull() && produto->AsInteger() == idPrd)
    return;
  QString descricao;
  DescricaoProdutoItem(idPrd, descricao);
  // a refused product gives the item its old code and description back
  const QVariant codigoAntes = ValorAnteriorItem(FieldName);
  const QVariant descricaoAntes = ValorAnteriorItem(QStringLiteral("DESCPRD"));
  try {
    if (TField* d = itens->FindField(QStringLiteral("DESCPRD")))
      d->SetAsString(descricao);
    produto->SetAsInteger(idPrd);
  } catch (...) {
    // IDPRD without the new id means the product was refused, so code and description go back with
    // it. If IDPRD did keep the new id, the error came from a later step and the new code still
    // matches.
    if (produto->IsNull() || produto->AsInteger() != idPrd) {
      AtribuiItemQuieto(FieldName, codigoAntes);
      AtribuiItemQuieto(QStringLiteral("DESCPRD"), descricaoAntes);
    }
    throw;
  }
  AplicaPadroesProduto();
  AssociaItemContrato();
}

// The quiet writes keep the clearing of CODIGOPRD from coming back as a new code change. The null
// value makes AtribuiItemQuieto clear each field.
void TMovimentoServ::LimpaProdutoItem()
{
  for (const char* c : {"CODIGOPRD", "DESCPRD", "IDPRD"})
    AtribuiItemQuieto(QLatin1String(c), QVariant());
}

void TMovimentoServ::ValorCodigoPrdAlterado()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (itens->State() == dsEdit || itens->State() == dsInsert) {
    const TField* codigo = itens->FindField(QStringLiteral("VALORCODIGOPRD"));
    const int id = IdPrdPorCodigoAlternativo(codigo ? codigo->AsString() : QString());
    // An unknown alternative code leaves the item's product as it was, with no error.
    if (id != -1)
      itens->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(id);
  } else if (itens->State() == dsBrowse && PrdInteiro(itens, "IDPRD") == 0)
    itens->Edit();
}

// Returns -1 when no code of type "1" matches, a value its caller tests for.
int TMovimentoServ::IdPrdPorCodigoAlternativo(const QString& Codigo) const
{
  return ExecSQLValor(QStringLiteral("select IDPRD from TPRDCODIGO  (NOLOCK)  where CODCOLIGADA = :CODCOLIGADA AND  "
                                     "TIPO = :TIPO AND CODIGO = :CODIGO "),
                      {GetCodColigada(), QStringLiteral("1"), Codigo}, -1)
      .toInt();
}

void TMovimentoServ::LimpaGradeItem()
{
  TDataSet* grd = DataSet(mcTItmMovGrd);
  if (!grd)
    return;
  if (!grd->Active())
    grd->Open();
  grd->First();
  // Delete moves on to a neighbouring row, so the loop needs no Next and ends when the dataset is
  // empty.
  while (!grd->IsEmpty())
    grd->Delete();
}

void TMovimentoServ::LimpaLotesItem() { ExcluiLinhas(mcTItmLotePrd); }
void TMovimentoServ::LimpaLotesCustoItem() { ExcluiLinhas(mcTItmLotePepsUeps); }
void TMovimentoServ::LimpaNumSerieItem() { ExcluiLinhas(mcTItmNumSerie); }

// A quantity of zero or less is ignored before the duplicate test, so it raises no error even for
// a grid entry that already exists.
void TMovimentoServ::AdicionaGradeItem(int NSeqItmGrd, const QString& CodUnd, Currency Quantidade)
{
  if (Quantidade <= Currency())
    return;
  const QString unidade = DataSet(mcTItmMov)->FieldByName(QStringLiteral("CODUND"))->AsString();
  // Rows are stored in the item's own unit. If one CodUnd is worth 12 of that unit, a quantity of
  // 2 is stored as 24.
  const double conversao = CodUnd == unidade ? 1.0 : ConverteUnidade(CodUnd, unidade);
  TDataSet* grd = DataSet(mcTItmMovGrd);
  // Each grid sequence may appear once per item, so a second one is refused, not added up.
  if (grd->Locate(QStringLiteral("NSEQITMGRD"), NSeqItmGrd))
    throw Exception(QStringLiteral("Grade já existente!"));
  grd->Insert();
  grd->FieldByName(QStringLiteral("NSEQITMGRD"))->SetAsInteger(NSeqItmGrd);
  grd->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(Quantidade.ToDouble() * conversao);
  grd->Post();
}

// The item's branch is reset to that of the header, and a NULL there is copied as well.
void TMovimentoServ::DepartamentoItemAlterado()
{
  DataSet(mcTItmMov)
      ->FieldByName(QStringLiteral("CODFILIAL"))
      ->SetValue(DataSet(mcTMov)->FieldByName(QStringLiteral("CODFILIAL"))->AsVariant());
}

// Starts from the product's control unit and gives an empty text for an item without a product.
// UnidadeBaseItem starts from the unit chosen on the item, so the two can differ.
void TMovimentoServ::UnidadeBaseProdutoItem(QString& Unidade) const
{
  const int idPrd = PrdInteiro(DataSet(mcTItmMov), "IDPRD");
  Unidade = idPrd > 0 ? UnidadeBase(GetProdutoCache(idPrd)->CodUndControle) : QString();
}

void TMovimentoServ::UnidadeBaseItem(QString& Unidade) const
{
  Unidade = UnidadeBase(DataSet(mcTItmMov)->FieldByName(QStringLiteral("CODUND"))->AsString());
}
