// The movement service: product batches and serial numbers of the items.
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MDuMovUtil.h"
#include "PEuMoeda.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QSet>
#include <cmath>

namespace {

bool LoteEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// A missing field and a null one both read as zero, so callers cannot tell them apart from a
// stored zero.
Currency LoteValor(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

Currency LoteAbs(Currency V) { return V < Currency() ? -V : V; }

int LoteInteiro(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString LoteTexto(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsString() : QString();
}

// The product of the current item, nullptr when there is none or it is not in the cache.
const TCacheProdutoItem* LoteProduto(TDataSet* Itens)
{
  if (!Itens || !Itens->Active() || Itens->IsEmpty())
    return nullptr;
  const TField* f = Itens->FindField(QStringLiteral("IDPRD"));
  return f && !f->IsNull() ? GetProdutoCache(f->AsInteger()) : nullptr;
}

// A new satellite row of the current item gets the item's keys when nothing gave them.
void LoteChavesItem(TDataSet* D, TDataSet* Itens, int CodColigada)
{
  // Only null keys are filled, so values already set on the new row are kept.
  if (TField* f = D->FindField(QStringLiteral("CODCOLIGADA")); f && f->IsNull())
    f->SetAsInteger(CodColigada);
  for (const char* c : {"IDMOV", "NSEQITMMOV"})
    if (TField* f = D->FindField(QLatin1String(c)); f && f->IsNull())
      f->SetValue(Itens->FieldByName(QLatin1String(c))->AsVariant());
}

// The keys of a serial-number row of the current item: company, item and its product.
void LoteChavesNumSerie(TDataSet* D, TDataSet* Itens, int CodColigada)
{
  LoteChavesItem(D, Itens, CodColigada);
  if (TField* f = D->FindField(QStringLiteral("IDPRD")); f && f->IsNull())
    f->SetValue(Itens->FieldByName(QStringLiteral("IDPRD"))->AsVariant());
  if (TField* f = D->FindField(QStringLiteral("PENDENTE")); f && f->IsNull())
    f->SetAsInteger(0);
}

// True when the row belongs to the current item (the satellites are filtered to it, but a
// dataset whose filter is off shows every item).
bool LoteDoItem(const TDataSet* D, const TDataSet* Itens)
{
  return LoteInteiro(D, "NSEQITMMOV") == LoteInteiro(Itens, "NSEQITMMOV");
}

// Position, filter and handlers of a dataset, back when the object goes.
class LoteEstado {
public:
  // The same filter flag goes to the save and to the restore. The dataset is borrowed and must
  // outlive this object.
  LoteEstado(TDataSet* D, bool Filtro) : FDataSet(D), FFiltro(Filtro)
  {
    SaveDataSetState(FEstado, FDataSet, FFiltro, true, false);
  }
  ~LoteEstado()
  {
    try {
      // The exception stops here because a destructor that throws while another error is unwinding
      // ends the program.
      RestoreDataSetState(FEstado, FDataSet, FFiltro, false);
    } catch (...) {
    }
  }
  LoteEstado(const LoteEstado&) = delete;
  LoteEstado& operator=(const LoteEstado&) = delete;

private:
  TDataSet* FDataSet;
  bool FFiltro;
  TItensDataSetProps FEstado;
};

const QString& LoteMensagemFaixa()
{
  static const QString m =
      QStringLiteral("Faixa de números de série inválida, o valor inicial deve ser menor ou igual ao final.");
  return m;
}

}  // namespace

// False also when there is no current item or its product is not in the cache.
bool TMovimentoServ::ProdutoControlaLote() const
{
  const TCacheProdutoItem* p = LoteProduto(DataSet(mcTItmMov));
  return p && p->ControladoPorLote;
}

bool TMovimentoServ::ProdutoUsaNumSerie() const
{
  const TCacheProdutoItem* p = LoteProduto(DataSet(mcTItmMov));
  return p && p->UsaNumSerie;
}

bool TMovimentoServ::TmvAumentaSaldo() const { return FTmv && AumentaSaldoA(FTmv); }

// Replaces the current item's quantity with the sum of the grid rows, putting the grid's cursor
// and controls back on success and on failure. The item is left in edit, so posting it is up to
// the caller.
void TMovimentoServ::SomaQuantidadeGrade()
{
  TDataSet* grade = DataSet(mcTItmMovGrd);
  TDataSet* itens = DataSet(mcTItmMov);
  double soma = 0;
  {
    const TBookmark marca = grade->GetBookmark();
    grade->DisableControls();
    try {
      for (grade->First(); !grade->Eof(); grade->Next())
        soma += grade->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat();
    } catch (...) {
      if (grade->BookmarkValid(marca))
        grade->GotoBookmark(marca);
      grade->EnableControls();
      throw;
    }
    // The position is checked first because the bookmark may no longer point to a row, for
    // instance in an empty grid.
    if (grade->BookmarkValid(marca))
      grade->GotoBookmark(marca);
    grade->EnableControls();
  }
  if (!LoteEditando(itens))
    itens->Edit();
  itens->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(soma);
}

// Includes a batch in the current item, or adds to it when the item already has it: 2 more of a
// batch holding 3 makes 5. The sign of Quantidade is dropped, so -2 adds 2 as well; zero and ids
// below 1 are refused.
void TMovimentoServ::AdicionaLote(int IdLote, Currency Quantidade)
{
  if (Quantidade == Currency())
    throw Exception(QStringLiteral("Impossível incluir item de lote com quantidade zero!"));
  if (IdLote < 1)
    throw Exception(QStringLiteral("Identificador de lote inválido: %1").arg(IdLote));
  TDataSet* lotes = DataSet(mcTItmLotePrd);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!lotes->Active())
    lotes->Open();
  // The supplier comes from the current row of the available batches, not from a search by IdLote,
  // so that row must be the batch being included. The check passes when either side has no
  // supplier.
  if (TmvAumentaSaldo() && InteiroTmv("CONSISTECFOLOTEMOV") == 1) {
    TDataSet* disponiveis = DataSet(mcTLotePrd);
    const QString cfoLote = disponiveis && disponiveis->Active() ? LoteTexto(disponiveis, "CODCFO") : QString();
    const QString cfoMov = LoteTexto(DataSet(mcTMov), "CODCFO");
    if (!cfoLote.isEmpty() && !cfoMov.isEmpty() && cfoLote != cfoMov)
      throw Exception(
          QStringLiteral("Lote %1 é específico para o fornecedor %2.").arg(LoteTexto(disponiveis, "NUMLOTE"), cfoLote));
  }
  bool existe = false;
  // The item is compared as well as the batch, since another item may carry the same batch when
  // the filter is off.
  for (lotes->First(); !lotes->Eof(); lotes->Next())
    if (LoteDoItem(lotes, itens) && LoteInteiro(lotes, "IDLOTE") == IdLote) {
      existe = true;
      break;
    }
  try {
    if (existe) {
      lotes->Edit();
      // the quantity is stored positive on every type: including again adds to it
      lotes->FieldByName(QStringLiteral("QUANTIDADE2"))
          ->SetAsCurrency(LoteAbs(LoteValor(lotes, "QUANTIDADE2")) + LoteAbs(Quantidade));
    } else {
      lotes->Append();
      lotes->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(IdLote);
      lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsCurrency(LoteAbs(Quantidade));
      LoteChavesItem(lotes, itens, GetCodColigada());
    }
    lotes->Post();
  } catch (...) {
    // Without the cancel, a refused post would leave the batch row open and the next operation
    // would run into it.
    if (LoteEditando(lotes))
      lotes->Cancel();
    throw;
  }
}

// Removes the first matching batch of the current item and stops; a batch the item does not have
// is ignored.
void TMovimentoServ::ExcluiLote(int IdLote)
{
  TDataSet* lotes = DataSet(mcTItmLotePrd);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!lotes || !lotes->Active())
    return;
  for (lotes->First(); !lotes->Eof(); lotes->Next())
    if (LoteDoItem(lotes, itens) && LoteInteiro(lotes, "IDLOTE") == IdLote) {
      lotes->Delete();
      return;
    }
}

// Turns a negative quantity positive, and for zero drops the pending row before raising the
// message, so that the invalid row does not stay in edit.
void TMovimentoServ::ValidaQuantidadeLote()
{
  TDataSet* lotes = DataSet(mcTItmLotePrd);
  const Currency q = LoteAbs(LoteValor(lotes, "QUANTIDADE2"));
  if (q == Currency()) {
    lotes->Cancel();
    throw Exception(QStringLiteral("Quantidade deve ser maior que zero."));
  }
  // Fields can be written only during an edit, hence the test.
  if (LoteEditando(lotes))
    lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsCurrency(q);
}

// Reads magnitudes, so the stored sign does not matter, and returns zero when the batches are
// closed. It walks the dataset although it is const, so the cursor is put back at the end.
Currency TMovimentoServ::SomaQuantidadeLotes() const
{
  TDataSet* lotes = DataSet(mcTItmLotePrd);
  TDataSet* itens = DataSet(mcTItmMov);
  Currency soma;
  if (!lotes || !lotes->Active())
    return soma;
  const TBookmark marca = lotes->GetBookmark();
  for (lotes->First(); !lotes->Eof(); lotes->Next())
    if (LoteDoItem(lotes, itens))
      soma += LoteAbs(LoteValor(lotes, "QUANTIDADE2"));
  if (lotes->BookmarkValid(marca))
    lotes->GotoBookmark(marca);
  return soma;
}

// Fits the batches of each item to the item's quantity, using them up by expiry date and then by
// number. On a type that raises the balance, an item of 10 with batches of 6, 6 and 3 keeps the
// first, cuts the second to 4 and deletes the third. When the batches add up to less than the
// item, they stay as they are.
void TMovimentoServ::AjustaLotesQuantidadeItens()
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* lotes = DataSet(mcTItmLotePrd);
  if (!itens || !itens->Active() || !lotes || !lotes->Active())
    return;
  const Currency sinal = TmvAumentaSaldo() ? Currency(1) : Currency(-1);
  {
    const LoteEstado estado(itens, false);
    for (itens->First(); !itens->Eof(); itens->Next()) {
      // The filter must follow the item cursor, because the sum, the Locate and the delete below
      // work on whatever rows it lets through.
      FiltraDetalhe(mcTItmLotePrd, QStringLiteral("NSEQITMMOV = %1").arg(LoteInteiro(itens, "NSEQITMMOV")));
      Currency soma;
      QStringList ids;
      for (lotes->First(); !lotes->Eof(); lotes->Next()) {
        soma += LoteAbs(LoteValor(lotes, "QUANTIDADE2"));
        ids << QString::number(LoteInteiro(lotes, "IDLOTE"));
      }
      const Currency quantidade = LoteValor(itens, "QUANTIDADE");
      // an item without batches has nothing to fit
      if (ids.isEmpty() || soma == quantidade)
        continue;
      // The ids are joined as text because they come from integers. The test above guarantees at
      // least one, as an empty IN list is invalid SQL.
      const auto ordem = OpenSQLQuery(QStringLiteral("SELECT IDLOTE FROM TLOTEPRD(nolock) WHERE CODCOLIGADA=:1 AND "
                                                     "IDPRD=:2 AND IDLOTE IN(") +
                                          ids.join(u',') + QStringLiteral(") ORDER BY DATAVALIDADE, NUMLOTE"),
                                      {GetCodColigada(), LoteInteiro(itens, "IDPRD")});
      Currency resta = quantidade;
      Currency alocado;
      for (; !ordem->Eof(); ordem->Next()) {
        if (!lotes->Locate(QStringLiteral("IDLOTE"), ordem->FieldByName(QStringLiteral("IDLOTE"))->AsInteger()))
          continue;
        // Once the whole quantity is allocated, the remaining batches fall to the delete branch.
        // The equality test is reliable because Currency is fixed-point.
        if (quantidade != alocado) {
          const Currency q = LoteAbs(LoteValor(lotes, "QUANTIDADE2"));
          resta -= q;
          if (resta >= Currency())
            alocado += q;
          else {
            lotes->Edit();
            lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsCurrency((quantidade - alocado) * sinal);
            lotes->Post();
            // The row is read again after the post, so the allocation counts what was really
            // stored.
            alocado += LoteAbs(LoteValor(lotes, "QUANTIDADE2"));
          }
        } else
          lotes->Delete();
      }
    }
  }
  // The loop left the batches filtered to the last item visited. This runs after the block closes,
  // when the item cursor is back in place.
  FiltraDetalhesItem();
}

// Closing and opening runs the query again, so the list reflects the current item. It also opens
// the list if it was closed.
void TMovimentoServ::ReabreLotesDisponiveis()
{
  TDataSet* d = DataSet(mcTLotePrd);
  if (FTmv && FTmv->ControlaLote() && d) {
    d->Close();
    d->Open();
  }
}

void TMovimentoServ::AtualizaLotesItem()
{
  TDataSet* lotes = DataSet(mcTItmLotePrd);
  if (lotes && lotes->Active() && ProdutoControlaLote())
    ReabreLotesDisponiveis();
}

// The filter is set before the available batches are read again; both steps are skipped for a
// product without batch control.
void TMovimentoServ::FiltraLotesItem()
{
  TDataSet* lotes = DataSet(mcTItmLotePrd);
  if (!lotes || !lotes->Active() || !ProdutoControlaLote())
    return;
  FiltraDetalhe(mcTItmLotePrd, QStringLiteral("NSEQITMMOV = %1").arg(LoteInteiro(DataSet(mcTItmMov), "NSEQITMMOV")));
  AtualizaLotesItem();
}

// Gives the balance columns, SALDOFISICO1 to SALDOFISICO10, the decimals and captions of the
// general parameters. Columns the query does not bring are skipped.
void TMovimentoServ::FormataSaldosLote()
{
  TDataSet* d = DataSet(mcTLotePrd);
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!d || !p)
    return;
  const QString formato = FormatoCasasDecimais(p->NumDecSaldo());
  for (int n = 1; n <= 10; ++n)
    if (TField* f = d->FindField(QStringLiteral("SALDOFISICO%1").arg(n))) {
      f->DisplayFormat = formato;
      f->DisplayLabel = p->GetNomeSaldo(n);
    }
}

namespace {

// The serial numbers the current item has, lower-cased.
QSet<QString> LoteSeriesDoItem(TDataSet* Series, TDataSet* Itens)
{
  QSet<QString> r;
  // A closed dataset gives an empty set. Otherwise the walk moves the cursor and does not bring it
  // back.
  if (!Series->Active())
    return r;
  for (Series->First(); !Series->Eof(); Series->Next())
    if (LoteDoItem(Series, Itens))
      r.insert(LoteTexto(Series, "NUMSERIE").toLower());
  return r;
}

}  // namespace

// A blank end means a single number. The limits are compared as text, not as numbers: "9" to "10"
// is refused because "9" sorts after "1", while "009" to "010" is accepted.
void TMovimentoServ::IncluiFaixaNumSerie(const QString& Inicio, const QString& Fim)
{
  const QString fim = Fim.trimmed().isEmpty() ? Inicio : Fim;
  TDataSet* series = DataSet(mcTItmNumSerie);
  if (!series->Active())
    series->Open();
  if (Inicio.compare(fim) > 0)
    throw Exception(LoteMensagemFaixa());
  AdicionaFaixaNumSerie(Inicio, fim);
}

// Copies to the current item the available numbers that lie within the range. The list is
// collected in full before the first append, so the available dataset has its own filter back by
// then. The order is that of text: "A10" lies between "A1" and "A3".
void TMovimentoServ::AdicionaFaixaNumSerie(const QString& Inicio, const QString& Fim)
{
  TDataSet* disp = DataSet(mcTNumSerieDisp);
  TDataSet* series = DataSet(mcTItmNumSerie);
  TDataSet* itens = DataSet(mcTItmMov);
  // the range is compared as values, never written into the filter text
  QStringList faixa;
  {
    const TFilterRecordEvent antes = disp->OnFilterRecord;
    const bool filtrado = disp->Filtered();
    const QString filtro = disp->Filter();
    const TBookmark marca = disp->GetBookmark();
    disp->DisableControls();
    // The text filter is cleared so that the handler alone decides which rows pass.
    disp->SetFilter(QString());
    // The handler refers to this method's parameters, so it must be removed before returning, on
    // the error path too.
    disp->OnFilterRecord = [&Inicio, &Fim](TDataSet* D, bool& Aceita) {
      const QString n = LoteTexto(D, "NUMSERIE");
      Aceita = n.compare(Inicio) >= 0 && n.compare(Fim) <= 0;
    };
    try {
      disp->SetFiltered(true);
      for (disp->First(); !disp->Eof(); disp->Next())
        faixa << LoteTexto(disp, "NUMSERIE");
    } catch (...) {
      disp->SetFiltered(false);
      disp->OnFilterRecord = antes;
      disp->SetFilter(filtro);
      disp->SetFiltered(filtrado);
      disp->EnableControls();
      throw;
    }
    // Filtering is switched off before the old handler and text go back, so the rows are not
    // filtered by a mix of both. The bookmark comes last, once its row can be visible again.
    disp->SetFiltered(false);
    disp->OnFilterRecord = antes;
    disp->SetFilter(filtro);
    disp->SetFiltered(filtrado);
    if (disp->BookmarkValid(marca))
      disp->GotoBookmark(marca);
    disp->EnableControls();
  }
  QSet<QString> tem = LoteSeriesDoItem(series, itens);
  for (const QString& n : faixa) {
    // Numbers the item already has are skipped, whatever their case. The set grows with each
    // append, so a number listed twice enters once.
    if (tem.contains(n.toLower()))
      continue;
    series->Append();
    try {
      series->FieldByName(QStringLiteral("NUMSERIE"))->SetAsString(n);
      LoteChavesNumSerie(series, itens, GetCodColigada());
      series->Post();
    } catch (...) {
      series->Cancel();
      throw;
    }
    tem.insert(n.toLower());
  }
}

// Adds the number on the current row of the available list. Nothing happens, and no message is
// given, when the list is empty or the item already has the number.
void TMovimentoServ::AdicionaNumSerieDisponivel()
{
  TDataSet* disp = DataSet(mcTNumSerieDisp);
  TDataSet* series = DataSet(mcTItmNumSerie);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!disp || !disp->Active() || disp->IsEmpty())
    return;
  const QString n = LoteTexto(disp, "NUMSERIE");
  if (!series->Active())
    series->Open();
  if (LoteSeriesDoItem(series, itens).contains(n.toLower()))
    return;
  series->Append();
  try {
    series->FieldByName(QStringLiteral("NUMSERIE"))->SetAsString(n);
    LoteChavesNumSerie(series, itens, GetCodColigada());
    series->Post();
  } catch (...) {
    series->Cancel();
    throw;
  }
}

// Ignores case, as the duplicate check on inclusion does, and removes one row at most.
void TMovimentoServ::ExcluiNumSerie(const QString& NumSerie)
{
  TDataSet* series = DataSet(mcTItmNumSerie);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!series || !series->Active())
    return;
  for (series->First(); !series->Eof(); series->Next())
    if (LoteDoItem(series, itens) && LoteTexto(series, "NUMSERIE").compare(NumSerie, Qt::CaseInsensitive) == 0) {
      series->Delete();
      return;
    }
}

// Creates one number, or a range when Fim is given and differs from Inicio, and can then add it to
// the current item. An empty start or a start that sorts after the end is refused before anything
// is created.
void TMovimentoServ::CriaNumSerie(const QString& Inicio, const QString& Fim, bool AdicionaAoItem)
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active())
    return;
  const std::unique_ptr<TNumSeriePrd> numeros = CriaNumSeriePrd(GetCodColigada(), LoteInteiro(itens, "IDPRD"));
  if (Inicio.isEmpty())
    throw Exception(QStringLiteral("Informe o número de série inicial."));
  if (!Fim.isEmpty() && Fim != Inicio) {
    if (Inicio.compare(Fim) >= 0)
      throw Exception(LoteMensagemFaixa());
    numeros->CriaFaixaNumSerie(Inicio, Fim);
  } else
    numeros->CriaNumSerie(Inicio);
  // The list has to be read again before the next step, since AdicionaFaixaNumSerie takes its
  // numbers from there and would not find the new ones.
  ReabreNumSerieDisponiveis();
  if (AdicionaAoItem)
    AdicionaFaixaNumSerie(Inicio, Fim.isEmpty() ? Inicio : Fim);
}

void TMovimentoServ::ProximoNumSerie(QString& Texto)
{
  Texto = CriaNumSeriePrd(GetCodColigada(), LoteInteiro(DataSet(mcTItmMov), "IDPRD"))->ProximoNumSerie();
}

// The mask is empty when there is no current item or its product is not in the cache.
void TMovimentoServ::MascaraNumSerieProduto(QString& Texto) const
{
  const TCacheProdutoItem* p = LoteProduto(DataSet(mcTItmMov));
  Texto = p ? p->MascaraNumSerie : QString();
}

void TMovimentoServ::FiltroNumSerieLocal(QString& Texto)
{
  TDataSet* itens = DataSet(mcTItmMov);
  Texto = CriaNumSeriePrd(GetCodColigada(), LoteInteiro(itens, "IDPRD"))
              ->FiltroNumSerieLocal(LoteInteiro(DataSet(mcTMov), "CODFILIAL"), LoteTexto(itens, "CODLOC"), FCodTmv);
}

// The available numbers are read again after the item's own rows are filtered, so both lists
// follow the same item.
void TMovimentoServ::FiltraNumSerieItem()
{
  TDataSet* series = DataSet(mcTItmNumSerie);
  if (!series || !series->Active())
    return;
  FiltraDetalhe(mcTItmNumSerie, QStringLiteral("NSEQITMMOV = %1").arg(LoteInteiro(DataSet(mcTItmMov), "NSEQITMMOV")));
  ReabreNumSerieDisponiveis();
}

// Applies only to movement types with ACEITANUMSERIE at 1; for the others the list stays as it is.
void TMovimentoServ::ReabreNumSerieDisponiveis()
{
  TDataSet* d = DataSet(mcTNumSerieDisp);
  if (InteiroTmv("ACEITANUMSERIE") == 1 && d) {
    d->Close();
    d->Open();
  }
}

// Counts only rows of the current item, even with the filter off, and returns the cursor to where
// it was.
int TMovimentoServ::ContaNumSerieItem() const
{
  TDataSet* series = DataSet(mcTItmNumSerie);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!series || !series->Active())
    return 0;
  const TBookmark marca = series->GetBookmark();
  int n = 0;
  for (series->First(); !series->Eof(); series->Next())
    if (LoteDoItem(series, itens))
      ++n;
  if (series->BookmarkValid(marca))
    series->GotoBookmark(marca);
  return n;
}

// Gives the item's quantity as a whole number of the base unit of the product's control unit. Two
// boxes with a factor of 12 give 24, and 30.75 gives 30, because the fraction is dropped. Without
// a product in the cache the result is zero.
Currency TMovimentoServ::QuantidadeUnidadeControle() const
{
  TDataSet* itens = DataSet(mcTItmMov);
  const TCacheProdutoItem* p = LoteProduto(itens);
  if (!itens || !itens->Active() || !p)
    return Currency();
  QString base = p->CodUndControle;
  // A control unit that is unknown or has no base unit of its own serves as the base itself.
  if (const TCacheUnidadeItem* u = BuscaUnidade(base); u && !u->CodUndBase.isEmpty())
    base = u->CodUndBase;
  const double fator = ConverteUnidade(LoteTexto(itens, "CODUND"), base);
  // rounded to four places first, so that 2.9999999 counts as 3
  const Currency q(fator * itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat());
  // Raw counts ten-thousandths, so 24 is 240000 and the integer division both scales it back and
  // cuts the decimals.
  return Currency::FromInt(q.Raw() / 10000);
}
