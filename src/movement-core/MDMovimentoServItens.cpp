// The movement service: items of the movement (numbering, new item, checks, deletion,
// item filters, taken items, CTRC rows and price masks).
#include "FiltroUsuario.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDItmMovService.h"
#include "MDEstoqueInterface.h"
#include "MDLookup.h"
#include "MDMovRegras.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "PEuMoeda.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <algorithm>

namespace {

bool MovItmEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// A missing column gives an invalid QVariant, which reads as null, so callers can test optional
// columns without checking for the field first.
QVariant MovItmValor(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f ? f->AsVariant() : QVariant();
}

// A missing column and a null value both give 0, so callers cannot tell them from a stored 0.
int MovItmInteiro(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Position and filter of a dataset saved while it lives.
class MovItmEstado {
public:
  // The bookmark is taken in the initializer list, while the filter is still on; only then does
  // the body switch the filter off to expose every row.
  explicit MovItmEstado(TDataSet* D) : FDataSet(D), FMarca(D->GetBookmark()), FFiltrado(D->Filtered())
  {
    if (FFiltrado)
      FDataSet->SetFiltered(false);
  }
  ~MovItmEstado()
  {
    // A destructor must not throw, least of all during unwinding, so a failed restore is
    // swallowed. The filter returns before the bookmark, so the cursor ends on a row of the
    // filtered view.
    try {
      if (FFiltrado)
        FDataSet->SetFiltered(true);
      if (FDataSet->BookmarkValid(FMarca))
        FDataSet->GotoBookmark(FMarca);
    } catch (...) {
    }
  }
  MovItmEstado(const MovItmEstado&) = delete;
  MovItmEstado& operator=(const MovItmEstado&) = delete;

private:
  TDataSet* FDataSet;
  TBookmark FMarca;
  bool FFiltrado;
};

// The highest value of an integer field over every row of the dataset.
int MovItmMaior(TDataSet* D, const char* Campo)
{
  // The filter is off during the scan, so hidden rows count too. Numbers 2, 7 and 5 give 7; an
  // empty dataset gives 0, which makes the caller's next number 1.
  const MovItmEstado estado(D);
  int maior = 0;
  for (D->First(); !D->Eof(); D->Next())
    maior = std::max(maior, MovItmInteiro(D, Campo));
  return maior;
}

}  // namespace

// Writes the current counters without advancing them; InicializaNovoItem does that later. Outside
// edit or insert state it does nothing.
void TMovimentoServ::NumeraNovoItem(TDataSet* Itens)
{
  if (!MovItmEditando(Itens))
    return;
  Itens->FieldByName(QStringLiteral("NUMEROSEQUENCIAL"))->SetAsInteger(FProximoNumeroSequencial);
  Itens->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(FProximoNSeqItmMov);
  if (TField* f = Itens->FindField(QStringLiteral("NSEQORIGEM")))
    f->SetAsInteger(FProximoNSeqOrigem);
}

// Runs as the items' OnNewRecord handler. It creates the matching history and complement rows
// right away, so both carry the item's key before the user types anything.
void TMovimentoServ::InicializaNovoItem()
{
  if (!FPermiteAlterarItens)
    throw EExceptionMov(QStringLiteral("Não é permitido inserir ou excluir item de movimento!"));
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  NovoItem();
  // The number is read after NovoItem(), and this one value links both satellite rows to the item.
  const QVariant nseq = itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsVariant();
  if (TDataSet* hist = DataSet(mccdsHSTITEM); hist && hist->Active()) {
    hist->Append();
    hist->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(QString());
    hist->FieldByName(QStringLiteral("IDMOV"))->SetValue(MovItmValor(cab, "IDMOV"));
    hist->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(false);
    hist->FieldByName(QStringLiteral("SEQUENCIAL"))->SetValue(nseq);
    hist->Post();
    // The history row is posted so that it exists, then reopened so that text can be entered
    // straight away.
    hist->Edit();
  }
  if (TDataSet* complemento = DataSet(mcTItmMovCompl); complemento && complemento->Active()) {
    complemento->Append();
    complemento->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(MovItmValor(cab, "CODCOLIGADA"));
    complemento->FieldByName(QStringLiteral("IDMOV"))->SetValue(MovItmValor(cab, "IDMOV"));
    complemento->FieldByName(QStringLiteral("NSEQITMMOV"))->SetValue(nseq);
    complemento->Post();
    FiltraDetalhe(mcTItmMovCompl, QStringLiteral("NSEQITMMOV = %1").arg(nseq.toInt()));
  }
  // The counters advance only while the item is still being inserted. If the next NSEQITMMOV was
  // 4, it becomes 5 for the following item.
  if (itens->State() == dsInsert) {
    ++FProximoNSeqItmMov;
    ++FProximoNumeroSequencial;
    ++FProximoNSeqOrigem;
  }
  MarcaMovAlterado();
}

// Recomputes the three counters when the items are opened. The key counters come from the highest
// value of all rows, while the sequential number comes from the last row.
void TMovimentoServ::InicializaContadoresItens()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active())
    return;
  // The scans move the cursor through every row, and AfterScroll would refilter all the detail
  // datasets at each step, so it is detached until the counting ends.
  auto depoisRolar = std::move(itens->AfterScroll);
  itens->AfterScroll = nullptr;
  itens->DisableControls();
  try {
    FProximoNSeqItmMov = MovItmMaior(itens, "NSEQITMMOV") + 1;
    FProximoNSeqOrigem = MovItmMaior(itens, "NSEQORIGEM") + 1;
    itens->Last();
    FProximoNumeroSequencial = itens->IsEmpty() ? 1 : MovItmInteiro(itens, "NUMEROSEQUENCIAL") + 1;
    itens->First();
  } catch (...) {
    itens->AfterScroll = std::move(depoisRolar);
    itens->EnableControls();
    throw;
  }
  itens->AfterScroll = std::move(depoisRolar);
  itens->EnableControls();
}

// Runs after an item is deleted. Only the sequential counter is set again here; FProximoNSeqItmMov
// is left alone, so the key of a deleted item is not handed out again by this step.
void TMovimentoServ::RenumerarItens()
{
  FRecalculoPendente = true;
  MarcaMovAlterado();
  TDataSet* itens = DataSet(mcTItmMov);
  // With BeforePost attached, any post made while renumbering would run ConsisteItem, with its
  // checks and default apportionment. Both handlers are moved out and must go back on every path.
  auto antesEditar = std::move(itens->BeforeEdit);
  auto antesGravar = std::move(itens->BeforePost);
  itens->BeforeEdit = nullptr;
  itens->BeforePost = nullptr;
  auto restaura = [&] {
    itens->BeforeEdit = std::move(antesEditar);
    itens->BeforePost = std::move(antesGravar);
  };
  try {
    try {
      MovService()->ItmMovService()->RenumeraItens(itens);
      FProximoNumeroSequencial = MovService()->ItmMovService()->ProximoItem();
    } catch (...) {
      // The mandatory fields are applied again even when renumbering fails, and the exception then
      // continues to the outer handler, which puts the events back.
      AtualizaObrigatoriedadesItem();
      throw;
    }
    AtualizaObrigatoriedadesItem();
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
}

void TMovimentoServ::AtualizaObrigatoriedadesItem()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (itens && itens->Active() && FTmv)
    MovService()->ItmMovService()->DefineObrigatorios(DataSet(mcTMov), itens);
}

// A missing field, a null or an empty code passes; only a filled cost centre that does not accept
// entries is refused.
void TMovimentoServ::ConsisteCentroCusto(const TField* Campo) const
{
  if (Campo && !Campo->IsNull() && !Campo->AsString().isEmpty() && !CentroCustoPermiteLancamento(Campo->AsString()))
    throw EExceptionMov(QStringLiteral("Centro de Custo selecionado não permite lançamentos!"));
}

// Runs before an item is posted, and an exception from any check stops the post. The order
// matters: user filter and cost centres come first, so a refused code does not reach the rows that
// RateioPadraoItem creates.
void TMovimentoServ::ConsisteItem()
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  ValidaFiltroUsuario(QStringLiteral("TITMMOV"), itens);
  if (MovItmInteiro(itens, "FLAG") == 1)
    FRecalculoPendente = true;
  ConsisteCentroCusto(itens->FindField(QStringLiteral("CODCCUSTO")));
  for (TMovContextoDataSet i : {mcTItmMovRatCCu, mcTMovRatCCu})
    if (TDataSet* rat = DataSet(i); rat && rat->Active() && !rat->IsEmpty())
      ConsisteCentroCusto(rat->FindField(QStringLiteral("CODCCUSTO")));
  ConsisteCentroCusto(cab->FindField(QStringLiteral("CODCCUSTO")));
  ConsisteCentroCusto(cab->FindField(QStringLiteral("CODCCUSTODESTINO")));
  AntesGravarItem();
  RateioPadraoItem();
  if (TipoDevolveComConsistencia())
    ConsisteDevolucao();
}

// Gives an item its default apportionment: one row for its cost centre and one for its department,
// each taking the whole item. Rows already present are left as they are.
void TMovimentoServ::RateioPadraoItem()
{
  TDataSet* itens = DataSet(mcTItmMov);
  const bool porValor = TextoTmv("TIPORATEIO") == QLatin1String("V");
  auto adiciona = [&](TMovContextoDataSet Indice, const char* Switch, const char* Campo) {
    TDataSet* rat = DataSet(Indice);
    const TField* codigo = itens->FindField(QLatin1String(Campo));
    if (!RegraTmv(Switch) || !rat || !rat->Active() || !rat->IsEmpty() || !codigo || codigo->IsNull() ||
        codigo->AsString().isEmpty())
      return;
    rat->Append();
    rat->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(MovItmValor(itens, "CODCOLIGADA"));
    rat->FieldByName(QStringLiteral("IDMOV"))->SetValue(MovItmValor(itens, "IDMOV"));
    rat->FieldByName(QStringLiteral("NSEQITMMOV"))->SetValue(MovItmValor(itens, "NSEQITMMOV"));
    rat->FieldByName(QLatin1String(Campo))->SetValue(codigo->AsVariant());
    // With TIPORATEIO "V" the row holds the item's full price, for example 250.00; with any other
    // type it holds 100 percent.
    if (porValor)
      rat->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(CalculaPrecoItem(itens, FTmv).ToDouble());
    else
      rat->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsFloat(100);
    rat->Post();
  };
  adiciona(mcTItmMovRatCCu, "USARRATCCUIT", "CODCCUSTO");
  adiciona(mcTItmMovRatDep, "USARRATDEPIT", "CODDEPARTAMENTO");
}

// Checks a return item against the item it gives back: the product must match and the quantity
// must not be larger. An item with no row in the relation dataset is not checked.
void TMovimentoServ::ConsisteDevolucao()
{
  TDataSet* rel = DataSet(mcqRelItmMovDevolucao);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!rel || !rel->Active())
    return;
  if (!rel->Locate(QStringLiteral("IDMOVORIGEM;NSEQITMMOVORIGEM"),
                   QVariantList{MovItmValor(itens, "IDMOV"), MovItmValor(itens, "NSEQITMMOV")}))
    return;
  const QVariant coligada = MovItmValor(rel, "CODCOLDESTINO");
  const QVariant idmov = MovItmValor(rel, "IDMOVDESTINO");
  const QVariant nseq = MovItmValor(rel, "NSEQITMMOVDESTINO");
  if (!ExistsSQL(QStringLiteral("select 1 from TITMMOV (NOLOCK)  where  CODCOLIGADA = :1 and IDMOV = :2 and "
                                "NSEQITMMOV = :3 and IDPRD = :4"),
                 {GetCodColigada(), idmov, nseq, MovItmValor(itens, "IDPRD")}))
    throw EExceptionMov(QStringLiteral("Item deve possuir produto que exista nos movimentos devolvidos!"));
  // A null destination company falls back to the current one.
  const auto q = OpenSQLQuery(QStringLiteral("SELECT CODUND, QUANTIDADE FROM TITMMOV (NOLOCK) WHERE CODCOLIGADA = "
                                             ":1 AND TITMMOV.IDMOV = :2 AND TITMMOV.NSEQITMMOV = :3"),
                              {coligada.isNull() ? QVariant(GetCodColigada()) : coligada, idmov, nseq});
  // Copying by reference skips the quantity limit, but the product check above has already been
  // applied.
  if (q->IsEmpty() || GetModoOperacao() == moCopiaReferencia)
    return;
  const TField* und = q->FieldByName(QStringLiteral("CODUND"));
  const TField* qtd = q->FieldByName(QStringLiteral("QUANTIDADE"));
  if (und->IsNull() || qtd->IsNull())
    return;
  const QString undItem = itens->FieldByName(QStringLiteral("CODUND"))->AsString();
  double quantidade = itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat();
  // Quantities are compared in the returned item's unit. If 2 boxes convert with a factor of 12,
  // the value becomes 24, and a returned item of 20 units makes the check fail.
  if (undItem != und->AsString())
    quantidade *= ConverteUnidade(undItem, und->AsString());
  // Both sides are rounded with the same setting of 6, so tiny floating-point leftovers from the
  // conversion do not reject an equal quantity.
  if (ArredondaValorParametro(6, quantidade) > ArredondaValorParametro(6, qtd->AsFloat()))
    throw EExceptionMov(
        QStringLiteral("Quantidade do item do movimento de devolução não pode ser maior que a "
                       "quantidade do item  do movimento devolvido!"));
}

// Deletes the rows visible under the dataset's current filter; rows hidden by the filter stay.
void TMovimentoServ::ExcluiLinhas(TMovContextoDataSet Indice)
{
  TDataSet* d = DataSet(Indice);
  if (!d || !d->Active())
    return;
  d->First();
  while (!d->IsEmpty() && !d->Eof())
    d->Delete();
}

void TMovimentoServ::ExcluiLinhasDoItem(TMovContextoDataSet Indice, const QVariant& NSeqItmMov)
{
  TDataSet* d = DataSet(Indice);
  if (!d || !d->Active() || d->IsEmpty())
    return;
  d->First();
  while (!d->Eof()) {
    // Delete already brings the following row under the cursor, so Next is called only for rows
    // that are kept; calling it after a delete would skip one.
    if (MovItmValor(d, "NSEQITMMOV") == NSeqItmMov)
      d->Delete();
    else
      d->Next();
  }
}

// Runs before the item itself is deleted, while its key and product can still be read, and removes
// its rows from the satellites that the movement type and the product use. An exception here stops
// the deletion.
void TMovimentoServ::ExcluiItem()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!FPermiteAlterarItens)
    throw EExceptionMov(QStringLiteral("Impossível apagar item neste momento!"));
  const QVariant nseq = MovItmValor(itens, "NSEQITMMOV");
  // the item's fiscal row leaves with the save (ItemExcluidoAplicado): a cancelled delete keeps it;
  // the satellites are filtered to the item, but each delete is also checked against it
  if (DataSet(mcTTrbItmMov)) {
    // The flag signals that tax rows are leaving with their item. Its former value is put back,
    // also on failure, so nested use does not switch it off too early.
    const bool antes = FExcluindoTributosItem;
    FExcluindoTributosItem = true;
    try {
      ExcluiLinhasDoItem(mcTTrbItmMov, nseq);
    } catch (...) {
      FExcluindoTributosItem = antes;
      throw;
    }
    FExcluindoTributosItem = antes;
  }
  if (FTmv && FTmv->EditaItemGrade())
    ExcluiLinhasDoItem(mcTItmMovGrd, nseq);
  if (RegraTmv("USARRATCCUIT"))
    ExcluiLinhasDoItem(mcTItmMovRatCCu, nseq);
  if (RegraTmv("USARRATDEPIT"))
    ExcluiLinhasDoItem(mcTItmMovRatDep, nseq);
  // This test also positions the list on the matching row, and that is the row Delete removes.
  // Nothing may move the list between the two calls.
  if (ItemOutroMovInserido(nseq.toInt()))
    FListaItensOutrosMov->Delete();
  ExcluiLinhasDoItem(mcTItmMovCompl, nseq);
  // An item without a product has no cache entry; the null pointer then skips the lot, costing and
  // serial number steps below.
  const TCacheProdutoItem* prd = itens->FieldByName(QStringLiteral("IDPRD"))->IsNull()
                                     ? nullptr
                                     : GetProdutoCache(itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger());
  if (prd && prd->ControladoPorLote)
    ExcluiLinhasDoItem(mcTItmLotePrd, nseq);
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (prd && p && p->UsarCalculoCustoProduto() && (prd->TipoCalculoCusto == 1 || prd->TipoCalculoCusto == 2))
    ExcluiLinhasDoItem(mcTItmLotePepsUeps, nseq);
  if (prd && prd->UsaNumSerie)
    ExcluiLinhasDoItem(mcTItmNumSerie, nseq);
}

// The keys are read from Itens, so the dataset passed in must still expose the deleted item's
// values.
void TMovimentoServ::ItemExcluidoAplicado(TDataSet* Itens)
{
  ExecSQLCommand(QStringLiteral(
                     " DELETE FROM TITMMOVFISCAL WHERE IDMOV=:IDMOV AND NSEQITMMOV=:ID AND CODCOLIGADA=:COL"),
                 {MovItmValor(Itens, "IDMOV"), MovItmValor(Itens, "NSEQITMMOV"), GetCodColigada()});
}

// The filter text is set before filtering is switched on, so the dataset does not first apply an
// older filter. Closed or absent datasets are skipped.
void TMovimentoServ::FiltraDetalhe(TMovContextoDataSet Indice, const QString& Filtro)
{
  TDataSet* d = DataSet(Indice);
  if (!d || !d->Active())
    return;
  d->SetFilter(Filtro);
  d->SetFiltered(true);
}

// Keeps the history buffer on the row of the given item and leaves it in edit. If no row has that
// number, the buffer is not put into edit.
void TMovimentoServ::PosicionaHistoricoItem(int NSeqItmMov)
{
  TDataSet* hist = DataSet(mccdsHSTITEM);
  if (!hist || !hist->Active())
    return;
  TDataSet* cab = DataSet(mcTMov);
  // Already on the right row: returning here keeps text being typed in edit rather than posting
  // it.
  if (!hist->IsEmpty() && MovItmValor(hist, "IDMOV") == MovItmValor(cab, "IDMOV") &&
      MovItmInteiro(hist, "SEQUENCIAL") == NSeqItmMov)
    return;
  // The pending text of the previous item is posted before the cursor leaves its row.
  if (MovItmEditando(hist))
    hist->Post();
  if (hist->Locate(QStringLiteral("SEQUENCIAL"), NSeqItmMov))
    hist->Edit();
}

// Follows each scroll of the items, so the detail datasets show only the current item's rows. With
// item 3 current the filter is "NSEQITMMOV = 3"; with no item the number is 0, below the first
// number the counters give.
void TMovimentoServ::FiltraDetalhesItem()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active())
    return;
  const int n = MovItmInteiro(itens, "NSEQITMMOV");
  const QString filtro = QStringLiteral("NSEQITMMOV = %1").arg(n);
  for (TMovContextoDataSet i : {mcTPlugin, mcTTrbItmMov, mcTItmMovGrd, mcTItmMovRatCCu, mcTItmMovRatDep, mcTItemMovBEM,
                                mcTItmLotePrd, mcTItmLotePepsUeps})
    FiltraDetalhe(i, filtro);
  PosicionaHistoricoItem(n);
  FiltraDetalhe(mcTItmMovCompl, filtro);
}

// Switching on replaces the filter text of four details and repositions the history, without
// touching their Filtered state. Switching off only stores the flag.
void TMovimentoServ::SetFiltraDetalhesItem(bool Ligado)
{
  FFiltraDetalhesItem = Ligado;
  TDataSet* itens = DataSet(mcTItmMov);
  if (!Ligado || !itens || !itens->Active() || itens->FieldByName(QStringLiteral("NSEQITMMOV"))->IsNull())
    return;
  const int n = MovItmInteiro(itens, "NSEQITMMOV");
  for (TMovContextoDataSet i : {mcTItmMovGrd, mcTItmMovRatCCu, mcTItmMovRatDep, mcTItemMovBEM})
    if (TDataSet* d = DataSet(i))
      d->SetFilter(QStringLiteral("NSEQITMMOV = %1").arg(n));
  PosicionaHistoricoItem(n);
}

// Opens the header for edit and assigns CODCOLIGADA to itself, so the movement counts as modified
// with no change of data.
void TMovimentoServ::MarcaMovAlterado()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || !cab->Active() || !FPermiteMarcarAlterado)
    return;
  const TDataSetState s = cab->State();
  // A header already in edit, insert or key search is left alone; calling Edit again could disturb
  // the operation under way.
  if (s == dsEdit || s == dsInsert || s == dsSetKey)
    return;
  cab->Edit();
  TField* col = cab->FieldByName(QStringLiteral("CODCOLIGADA"));
  // The company field may be protected, and the assignment below needs it to be writable.
  col->ReadOnly = false;
  col->SetValue(col->AsVariant());
}

// Same technique as MarcaMovAlterado, applied to the current item. An empty dataset is skipped,
// because Edit on one would start an insert.
void TMovimentoServ::MarcaItemAlterado()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active() || itens->IsEmpty() || MovItmEditando(itens))
    return;
  itens->Edit();
  TField* col = itens->FieldByName(QStringLiteral("CODCOLIGADA"));
  col->SetValue(col->AsVariant());
}

// Adds the grid rows to the items when the type uses a grid: 3 items and 5 grid rows give 8.
// Closed datasets count as 0.
int TMovimentoServ::QuantidadeItens() const
{
  TDataSet* itens = DataSet(mcTItmMov);
  int n = itens && itens->Active() ? itens->RecordCount() : 0;
  if (UsaGradeItem())
    if (TDataSet* grd = DataSet(mcTItmMovGrd); grd && grd->Active())
      n += grd->RecordCount();
  return n;
}

// A type that edits grids must come with a grid dataset; its absence raises an exception instead
// of answering false, so callers may see this query throw.
bool TMovimentoServ::UsaGradeItem() const
{
  if (!FTmv || !FTmv->EditaItemGrade())
    return false;
  if (!DataSet(mcTItmMovGrd))
    throw EExceptionMov(QStringLiteral("Dataset de Grade inválido!"));
  return true;
}

// Fills a new grid row from the current item, so the item must be positioned before the row is
// added. Columns that the grid lacks are skipped.
void TMovimentoServ::InicializaGradeItem()
{
  TDataSet* grd = DataSet(mcTItmMovGrd);
  TDataSet* itens = DataSet(mcTItmMov);
  grd->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(GetCodColigada());
  // the grid table of the schema keeps no product column
  for (const char* c : {"IDMOV", "NSEQITMMOV", "IDPRD"})
    if (TField* f = grd->FindField(QLatin1String(c)))
      f->SetValue(MovItmValor(itens, c));
  const TField* prd = itens->FieldByName(QStringLiteral("IDPRD"));
  if (!prd->IsNull())
    grd->FieldByName(QStringLiteral("CODGRD"))->SetAsString(GetProdutoCache(prd->AsInteger())->CodGrd);
}

// A CTRC row must identify the invoice it covers, either by a linked movement or by a typed
// document number; one of the two is enough.
void TMovimentoServ::ConsisteCTRC()
{
  TDataSet* ctrc = DataSet(mcTCTRC);
  if (MovItmValor(ctrc, "IDMOVCOBERTO").isNull() && MovItmValor(ctrc, "NUMERODOC").isNull())
    throw EExceptionMov(QStringLiteral("A Nota Fiscal coberta pelo Conhecimento de Transporte deve ser informada !"));
  // Only new rows use up a number. Editing an existing row leaves the counter as it is.
  if (ctrc->State() == dsInsert)
    ++FProximoSeqCTRC;
  AjustaCamposCTRC();
}

// Takes the highest note number plus one, so rows 1, 2 and 6 give 7. A closed or absent dataset
// starts at 1.
int TMovimentoServ::ProximoSeqCTRC()
{
  TDataSet* ctrc = DataSet(mcTCTRC);
  FProximoSeqCTRC = ctrc && ctrc->Active() ? MovItmMaior(ctrc, "NUMEROSEQNOTA") + 1 : 1;
  return FProximoSeqCTRC;
}

// Shows one of two field groups: the looked-up columns when the row is linked to a movement,
// otherwise the columns for a document typed by hand.
void TMovimentoServ::AjustaCamposCTRC()
{
  TDataSet* ctrc = DataSet(mcTCTRC);
  if (!ctrc || !ctrc->Active() || ctrc->IsEmpty())
    return;
  const bool coberto = !MovItmValor(ctrc, "IDMOVCOBERTO").isNull();
  for (const char* c : {"LookNUMEROMOV", "LookVALORLIQUIDO", "LookDATAEMISSAO", "LookDATASAIDA", "LookCODTMV"})
    if (TField* f = ctrc->FindField(QLatin1String(c)))
      f->Visible = coberto;
  for (const char* c : {"NUMERODOC", "SERIEDOC", "SUBSERIEDOC", "DATAEMISSAO", "CODTDO", "VALORTOTAL"})
    if (TField* f = ctrc->FindField(QLatin1String(c)))
      f->Visible = !coberto;
}

// Prepares the in-memory list that links items taken from other movements to their new numbers
// here. An active list already has its structure and is only emptied; otherwise fields, data and
// index are created in that order, as the index needs existing fields.
void TMovimentoServ::CriaListaItensOutrosMov()
{
  TClientDataSet* lista = FListaItensOutrosMov.get();
  if (lista->Active()) {
    lista->EmptyDataSet();
    return;
  }
  lista->FieldDefs()->Clear();
  for (const char* c : {"IDMOV", "NSEQITMMOV", "NSEQITMMOVATUAL"})
    lista->FieldDefs()->Add(QLatin1String(c), ftInteger);
  lista->CreateDataSet();
  lista->AddIndex(QStringLiteral("Idx"), QStringLiteral("IDMOV;NSEQITMMOV"));
  lista->SetIndexName(QStringLiteral("Idx"));
}

// Copies product, quantity, price and unit from a stored item into a new one, then records the
// link. With the events attached, Append runs InicializaNovoItem and Post runs ConsisteItem, so
// this can throw before the link is written.
void TMovimentoServ::InsereItemOutroMov(int IdMov, int NSeqItmMov, double Preco)
{
  const auto q = OpenSQLQuery(QStringLiteral("select IDPRD, QUANTIDADE, PRECOUNITARIO, CODUND FROM TITMMOV(nolock) "
                                             "WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV = "
                                             ":NSEQITMMOV"),
                              {GetCodColigada(), IdMov, NSeqItmMov});
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const int decimais = p ? p->NumDecValores() : 2;
  TDataSet* itens = DataSet(mcTItmMov);
  itens->Append();
  itens->FieldByName(QStringLiteral("IDPRD"))->SetValue(q->FieldByName(QStringLiteral("IDPRD"))->AsVariant());
  itens->FieldByName(QStringLiteral("QUANTIDADE"))->SetValue(q->FieldByName(QStringLiteral("QUANTIDADE"))->AsVariant());
  // A Preco of -1 means "use the source price"; any other value, 0 included, replaces it. With 2
  // decimals, a price of 10.126 is stored as 10.13 under ordinary rounding.
  const double preco = Preco != -1 ? Preco : q->FieldByName(QStringLiteral("PRECOUNITARIO"))->AsFloat();
  itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->SetAsFloat(ArredondaValorParametro(decimais, preco).ToDouble());
  // the source item's unit, also where the user may not choose one
  TField* unidade = itens->FieldByName(QStringLiteral("CODUND"));
  // The field's protection is lifted for this one assignment and then returned to what it was.
  const bool leitura = unidade->ReadOnly;
  unidade->ReadOnly = false;
  unidade->SetValue(q->FieldByName(QStringLiteral("CODUND"))->AsVariant());
  unidade->ReadOnly = leitura;
  itens->Post();
  // The link is added only after the item has been posted, so a refused item leaves no entry.
  // ExcluiItem removes the entry when the item is deleted.
  TClientDataSet* lista = FListaItensOutrosMov.get();
  lista->Append();
  lista->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(IdMov);
  lista->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(NSeqItmMov);
  lista->FieldByName(QStringLiteral("NSEQITMMOVATUAL"))->SetValue(MovItmValor(itens, "NSEQITMMOV"));
  lista->Post();
}

bool TMovimentoServ::MovimentoOutroInserido(int IdMov) const
{
  TClientDataSet* lista = FListaItensOutrosMov.get();
  if (!lista->Active() || lista->IsEmpty())
    return false;
  // Locate moves the cursor; this object puts the list back afterwards, so asking the question has
  // no side effect on its position.
  const MovItmEstado estado(lista);
  return lista->Locate(QStringLiteral("IDMOV"), IdMov);
}

// Unlike MovimentoOutroInserido, this leaves the cursor on the row it found, and ExcluiItem
// depends on that to delete the right entry.
bool TMovimentoServ::ItemOutroMovInserido(int NSeqItmMovAtual) const
{
  TClientDataSet* lista = FListaItensOutrosMov.get();
  return lista->Active() && !lista->IsEmpty() && lista->Locate(QStringLiteral("NSEQITMMOVATUAL"), NSeqItmMovAtual);
}

void TMovimentoServ::FormatoPrecoItem(QString& Mascara)
{
  TDataSet* itens = DataSet(mcTItmMov);
  const TField* prd = itens->FieldByName(QStringLiteral("IDPRD"));
  if (prd->IsNull())
    return;
  const QString mascara = FormatoCasasDecimais(CasasDecimaisPreco(prd->AsInteger(), TextoTmv("BUSCARPRECOEM")));
  // The longer mask wins, so calling this for several items ends with the one that has room for
  // the most decimals: a mask of 4 characters gives way to one of 6, but not the reverse.
  if (Mascara.size() < mascara.size())
    Mascara = mascara;
}

// Outside editing, one price mask wide enough for all items is built and shared with the item
// total. While a row is edited the price mask is cleared, and during an insert nothing changes.
void TMovimentoServ::AjustaFormatoPreco()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active())
    return;
  TField* preco = itens->FieldByName(QStringLiteral("PRECOUNITARIO"));
  if (!MovItmEditando(itens)) {
    // The scan moves through all items, and the saved state returns the user to the same row and
    // filter.
    const MovItmEstado estado(itens);
    for (itens->First(); !itens->Eof(); itens->Next())
      FormatoPrecoItem(preco->DisplayFormat);
    if (TField* total = itens->FindField(QStringLiteral("VALORTOTALITEM")))
      total->DisplayFormat = preco->DisplayFormat;
  } else if (itens->State() == dsEdit)
    preco->DisplayFormat.clear();
}

// Connects the item rules above to the dataset events, so they run on any insert, post, delete or
// scroll. The lambdas capture this, so the service must outlive the handlers. The items dataset
// must exist, while grid and CTRC are optional.
void TMovimentoServ::LigaEventosItens()
{
  TDataSet* itens = DataSet(mcTItmMov);
  itens->OnNewRecord = [this](TDataSet*) { InicializaNovoItem(); };
  itens->BeforePost = [this](TDataSet*) { ConsisteItem(); };
  // the stock warnings of the items once one is posted
  itens->AfterPost = [this](TDataSet* D) {
    TDataSet* cab = DataSet(mcTMov);
    if (IMDEstoqueMov* estoque = EstoqueMov(); estoque && FTmv && cab)
      estoque->ConfereSaldoItens(D, DataSet(mcTItmMovGrd), FTmv, cab->FieldByName(QStringLiteral("CODLOC"))->AsString(),
                                 cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger());
  };
  // Satellite rows go before the delete, while the item's key can still be read; renumbering comes
  // after it, when the deleted row is no longer among the items.
  itens->BeforeDelete = [this](TDataSet*) { ExcluiItem(); };
  itens->AfterDelete = [this](TDataSet*) { RenumerarItens(); };
  itens->AfterOpen = [this](TDataSet*) { InicializaContadoresItens(); };
  itens->AfterScroll = [this](TDataSet*) { FiltraDetalhesItem(); };
  itens->BeforeInsert = [this](TDataSet*) { AntesIncluirItem(); };
  if (TDataSet* grd = DataSet(mcTItmMovGrd))
    grd->OnNewRecord = [this](TDataSet*) { InicializaGradeItem(); };
  if (TDataSet* ctrc = DataSet(mcTCTRC)) {
    ctrc->BeforePost = [this](TDataSet*) { ConsisteCTRC(); };
    // The next number is computed each time the rows are opened, before the visible columns are
    // chosen for the current row.
    ctrc->AfterOpen = [this](TDataSet*) {
      ProximoSeqCTRC();
      AjustaCamposCTRC();
    };
  }
  LigaEventosSatelites();
}
