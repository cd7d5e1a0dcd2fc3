/*
 * Applies one change to all items of the open movement, and merges items that repeat a product.
 * The Aplica methods hand a lambda to PercorreItensLote, which runs it on each row inside a
 * TEdLotePercurso; that guard posts pending input first and puts the filter and cursor back
 * afterwards. Most changes to values then mark the recalculation as pending instead of computing
 * totals here. Merging rewrites the dataset at once but only queues the origin links in
 * FRelacoesAgrupadas, and GravaRelacoesAgrupadas writes them when it is called with the movement's
 * id.
 */
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDMovHistorico.h"
#include "MDMovRegras.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <memory>
#include <utility>

namespace {

bool EdLoteEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// The walk of a bulk edit: the current item posted, the filter off and the controls
// disabled while it runs; the filter and controls come back, and the cursor goes to the
// first item, also when the edit fails.
class TEdLotePercurso {
public:
  TEdLotePercurso(TDataSet* Itens, TDataSet* Cabecalho) : FItens(Itens)
  {
    // Posting comes before anything is changed, so a refused post leaves the filter and the
    // controls as they were.
    if (EdLoteEditando(Itens))
      Itens->Post();
    FFiltrado = Itens->Filtered();
    Itens->DisableControls();
    try {
      // With the filter off, items the user does not see at the moment are changed too.
      Itens->SetFiltered(false);
      // The header goes into edit unless it is closed, empty or already being edited. The walk
      // neither posts nor cancels it, so it is still in edit when the walk ends.
      if (Cabecalho && Cabecalho->Active() && !Cabecalho->IsEmpty() && !EdLoteEditando(Cabecalho))
        Cabecalho->Edit();
    } catch (...) {
      // The destructor does not run for an object whose constructor threw, so the restore has to
      // be called by hand here.
      Restaura();
      throw;
    }
  }
  ~TEdLotePercurso() { Restaura(); }
  TEdLotePercurso(const TEdLotePercurso&) = delete;
  TEdLotePercurso& operator=(const TEdLotePercurso&) = delete;

private:
  void Restaura()
  {
    try {
      // A row still in edit at this point means the action threw halfway through it. Only that row
      // is undone; the items posted before it keep their new values.
      if (EdLoteEditando(FItens))
        FItens->Cancel();
      FItens->SetFiltered(FFiltrado);
      FItens->First();
    } catch (...) {
    }
    // This stays outside the try so that it pairs with DisableControls even when the restore
    // fails. The exception is swallowed above because this also runs from the destructor.
    FItens->EnableControls();
  }
  TDataSet* FItens;
  bool FFiltrado = false;
};

double EdLoteValor(const TDataSet* D, const char* Nome)
{
  const TField* f = D->FieldByName(QLatin1String(Nome));
  return f->IsNull() ? 0.0 : f->AsFloat();
}

// Falls back to two decimal places when no general parameters are loaded.
int EdLoteNumDecValores()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p ? p->NumDecValores() : 2;
}

}  // namespace

// Does nothing when the items are closed. The action must leave the row posted or cancelled,
// because the loop moves on straight after it.
template <typename F> void TMovimentoServ::PercorreItensLote(F&& Acao)
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active())
    return;
  const TEdLotePercurso percurso(itens, DataSet(mcTMov));
  for (itens->First(); !itens->Eof(); itens->Next())
    Acao(itens);
}

// Multiplies each unit price and rounds it to the places that apply to the product and the type's
// price source: with two places, 10.05 by a factor of 1.1 is 11.055 before rounding.
void TMovimentoServ::AplicaFatorPreco(Currency Fator)
{
  const QString origem = TextoTmv("BUSCARPRECOEM");
  PercorreItensLote([&](TDataSet* Itens) {
    const int idPrd = Itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
    const double preco = EdLoteValor(Itens, "PRECOUNITARIO") * Fator.ToDouble();
    Itens->Edit();
    Itens->FieldByName(QStringLiteral("PRECOUNITARIO"))
        ->SetAsCurrency(ArredondaValorParametro(CasasDecimaisPreco(idPrd, origem), preco));
    // the total is worked out again by the next calculation
    Itens->FieldByName(QStringLiteral("VALORTOTALITEM"))->SetAsFloat(0);
    Itens->Post();
  });
  SetRecalculoPendente(true);
}

void TMovimentoServ::AplicaFatorQuantidade(Currency Fator)
{
  PercorreItensLote([&](TDataSet* Itens) {
    // The decimals of the item's own unit win; the general setting serves items with no unit or
    // with one the cache does not know.
    int casas = EdLoteNumDecValores();
    const QString und = Itens->FieldByName(QStringLiteral("CODUND"))->AsString();
    if (!und.isEmpty())
      if (const TCacheUnidadeItem* u = BuscaUnidade(und))
        casas = u->NCasasDecimais;
    const double quantidade = EdLoteValor(Itens, "QUANTIDADE") * Fator.ToDouble();
    Itens->Edit();
    Itens->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsCurrency(ArredondaValorParametro(casas, quantidade));
    Itens->Post();
  });
  SetRecalculoPendente(true);
}

void TMovimentoServ::AplicaDataEntrega(const QDate& Data)
{
  PercorreItensLote([&](TDataSet* Itens) {
    Itens->Edit();
    Itens->FieldByName(QStringLiteral("DATAENTREGA"))->SetAsDateTime(QDateTime(Data, QTime(0, 0)));
    Itens->Post();
  });
}

void TMovimentoServ::AplicaRegistroExportacao(const QString& Registro, const QDate& Data)
{
  PercorreItensLote([&](TDataSet* Itens) {
    Itens->Edit();
    Itens->FieldByName(QStringLiteral("DATARE"))->SetAsDateTime(QDateTime(Data, QTime(0, 0)));
    Itens->FieldByName(QStringLiteral("REGISTROEXPORTACAO"))->SetAsString(Registro);
    Itens->Post();
  });
}

// Gives a discount to the items of one product type, or of all types when TipoProduto is "A". Modo
// "V" takes Valor as an amount and derives the percentage; any other mode takes it as a percentage
// and derives the amount. For a price of 10 and a quantity of 3, "V" with 6 gives 20 percent, and
// a percentage of 5 gives 1.50.
void TMovimentoServ::AplicaDescontoItens(const QString& TipoProduto, const QString& Modo, Currency Valor)
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active())
    return;
  const TSemSomenteLeitura semLeitura(itens);
  const bool totalEditavel = TipoEdicaoValido(TextoTmv("EDICAOPRECO")) && InteiroTmv("EDITAPRECOTOTIT") == 1;
  const double valor = Valor.ToDouble();
  PercorreItensLote([&](TDataSet* Itens) {
    const QString tipo =
        ExecSQLValor(QStringLiteral("SELECT TIPO FROM TPRD(nolock) WHERE CODCOLIGADA =:CODCOLIGADA "
                                    "AND IDPRD =:IDPRD"),
                     {GetCodColigada(), Itens->FieldByName(QStringLiteral("IDPRD"))->Value()}, QString())
            .toString();
    if (tipo != TipoProduto && TipoProduto != QLatin1String("A"))
      return;
    // An item that already has a discount keeps it, so running this twice does not add a second
    // one.
    if (!qFuzzyIsNull(EdLoteValor(Itens, "VALORDESC")))
      return;
    Itens->Edit();
    const double preco = EdLoteValor(Itens, "PRECOUNITARIO");
    // When the type lets the total be typed and the item has no unit price, price times quantity
    // would be zero, so the typed total becomes the base.
    const bool total = totalEditavel && qFuzzyIsNull(preco);
    const double base = total ? EdLoteValor(Itens, "VALORTOTALITEM") : preco * EdLoteValor(Itens, "QUANTIDADE");
    if (Modo != QLatin1String("V")) {
      const Currency desconto =
          total ? Currency(valor * base / 100.0) : ArredondaValorParametro(EdLoteNumDecValores(), valor * base / 100.0);
      Itens->FieldByName(QStringLiteral("VALORDESC"))->SetAsCurrency(desconto);
      Itens->FieldByName(QStringLiteral("PERCENTUALDESC"))->SetAsCurrency(Valor);
    } else {
      // an item without a base takes no discount
      if (qFuzzyIsNull(base)) {
        Itens->Cancel();
        return;
      }
      Itens->FieldByName(QStringLiteral("PERCENTUALDESC"))->SetAsCurrency(Currency(valor * 100.0 / base));
      Itens->FieldByName(QStringLiteral("VALORDESC"))->SetAsCurrency(Valor);
    }
    Itens->Post();
  });
  SetRecalculoPendente(true);
}

// Works in two passes: the first adds up the quantities per key, the second writes each sum to the
// first item of its key and deletes the others. Items 1 and 2 of the same product with quantities
// 2 and 3 end as item 1 with 5. When ITEMREPETIDO is 1 the unit price, to four places, is part of
// the key, so different prices stay apart.
void TMovimentoServ::AgrupaItensRepetidos()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active())
    return;
  const bool porPreco = InteiroTmv("ITEMREPETIDO") == 1;
  const auto chave = [&] {
    QString c = itens->FieldByName(QStringLiteral("IDPRD"))->AsString();
    if (porPreco)
      c += u'|' + QString::number(EdLoteValor(itens, "PRECOUNITARIO"), 'f', 4);
    return c;
  };
  const TEdLotePercurso percurso(itens, DataSet(mcTMov));
  QHash<QString, std::shared_ptr<TItemRepetido>> grupos;
  for (itens->First(); !itens->Eof(); itens->Next()) {
    const Currency quantidade(EdLoteValor(itens, "QUANTIDADE"));
    const QString c = chave();
    if (auto it = grupos.find(c); it != grupos.end())
      (*it)->Soma(quantidade);
    else
      grupos.insert(c, std::make_shared<TItemRepetido>(itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(),
                                                       quantidade));
  }
  const QVariant coligada = GetCodColigada();
  itens->First();
  while (!itens->Eof()) {
    // The first pass saw these same rows, so the key is found. The raw pointer remains valid
    // because the hash keeps its own shared reference.
    const TItemRepetido* grupo = grupos.value(chave()).get();
    const int seq = itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
    if (grupo->Chave() == seq) {
      TField* q = itens->FieldByName(QStringLiteral("QUANTIDADE"));
      // An item that had nothing merged into it already holds its total and is not edited.
      if (Currency(q->AsFloat()) != Currency(grupo->Total())) {
        itens->Edit();
        q->SetAsFloat(grupo->Total());
        itens->Post();
      }
      itens->Next();
      continue;
    }
    // the kept item takes over the merged item's origin; the row is written with the
    // movement's save, so that a cancelled edit leaves none
    const QVariant idMov = itens->FieldByName(QStringLiteral("IDMOV"))->Value();
    const auto origem = OpenSQLQuery(QStringLiteral(" SELECT * FROM TITMMOVRELAC (nolock)  WHERE CODCOLDESTINO  = :1  "
                                                    "AND   IDMOVDESTINO   = :2  AND   NSEQITMMOVDESTINO = :3 "),
                                     {coligada, idMov, seq});
    if (!origem->IsEmpty())
      FRelacoesAgrupadas.append({origem->FieldByName(QStringLiteral("IDMOVORIGEM"))->Value(),
                                 origem->FieldByName(QStringLiteral("NSEQITMMOVORIGEM"))->Value(),
                                 origem->FieldByName(QStringLiteral("CODCOLORIGEM"))->Value(), grupo->Chave()});
    // Deleting brings the following row under the cursor, so there is no Next here; calling it
    // would skip an item.
    itens->Delete();
  }
}

// Clears one side of the pair of unit price and total: the total when ALTERAPRECOUNIT is not 0,
// the unit price otherwise. It acts only while an item is being edited and its type has
// EDITAPRECOTOTIT at 1.
void TMovimentoServ::AjustaPrecoTotalEditavel()
{
  if (InteiroTmv("EDITAPRECOTOTIT") != 1)
    return;
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !EdLoteEditando(itens))
    return;
  if (InteiroTmv("ALTERAPRECOUNIT") != 0)
    ZeraTotalItem();
  else
    ZeraPrecoUnitarioItem();
}

void TMovimentoServ::QuantidadeItemAlterada() { AjustaPrecoTotalEditavel(); }

// Brings the current item's quantity into the destination unit before comparing. An item of 2 with
// a factor of 12 counts as 24, so 20 is smaller and 24 is not. The Currency comparison keeps
// floating-point noise out of the result.
bool TMovimentoServ::QuantidadeMenorQueItem(const QString& UnidadeOrigem, const QString& UnidadeDestino,
                                            Currency Quantidade) const
{
  const double fator = UnidadeOrigem == UnidadeDestino ? 1.0 : ConverteUnidade(UnidadeOrigem, UnidadeDestino);
  const double item = EdLoteValor(DataSet(mcTItmMov), "QUANTIDADE") * fator;
  return Quantidade < Currency(item);
}

void TMovimentoServ::GravaRelacoesAgrupadas(int IdMov)
{
  // The list is emptied before the inserts, so a second save does not write the same links again.
  // Each entry holds origin movement, origin item, origin company and the sequence of the kept
  // item, in that order.
  const QList<QVariantList> relacoes = std::exchange(FRelacoesAgrupadas, {});
  for (const QVariantList& r : relacoes)
    InsereRelacItmMov(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), IdMov, r.value(3).toInt(),
                      GetCodColigada());
}
