// The movement service: rules of the item values (expense, discount, unit price, total), of
// the item complement and of the tax rows, and the tax summary of the items.
#include "MDAliquotaTributo.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDServicosMovimento.h"
#include "MDuUtil.h"
#include "QXSFormatSettings.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Writing to a field needs one of these two states; callers use this to decide between Edit, Post
// and nothing.
bool RegItmEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// Null is treated as zero, so a partner field that holds nothing is not written to. The field
// itself must exist.
bool RegItmZero(const TField* F) { return F->IsNull() || F->AsCurrency() == Currency(); }

// An amount of the tax summary: currency format with the given decimals.
QString RegItmTextoValor(Currency Valor, int Decimais)
{
  // Two decimals give "#,##0.00" and none gives "#,##0", without a stray decimal point.
  QString mascara = QStringLiteral("#,##0");
  if (Decimais > 0)
    mascara += u'.' + QString(Decimais, u'0');
  QString texto = DbConvert::FormatFloat(mascara, Valor.ToDouble());
  const QString simbolo = FormatSettings().CurrencyString;
  if (simbolo.isEmpty())
    return texto;
  // The sign goes before the symbol: with "$" as symbol, "-12.50" becomes "-$ 12.50" and not "$
  // -12.50".
  if (texto.startsWith(u'-'))
    return u'-' + simbolo + u' ' + texto.mid(1);
  return simbolo + u' ' + texto;
}

}  // namespace

// Gives the amount on which the item's discount and expense are worked out. With the total edited
// to 100 and the unit price at 0 the base is 100; with quantity 3 and price 20 it is 60.
Currency TMovimentoServ::BaseValoresItem() const
{
  TDataSet* itens = DataSet(mcTItmMov);
  const TField* preco = itens->FieldByName(QStringLiteral("PRECOUNITARIO"));
  // A type that lacks the option counts as not editable, so the base then comes from quantity and
  // price even if the price is zero.
  const bool precoEditavel = TipoRegras() && TipoRegras()->ProcuraCampo(QStringLiteral("EDICAOPRECO")) &&
                             TipoEdicaoValido(TextoTmv("EDICAOPRECO"));
  if (precoEditavel && InteiroTmv("EDITAPRECOTOTIT") == 1 && preco->AsCurrency() == Currency())
    return itens->FieldByName(QStringLiteral("VALORTOTALITEM"))->AsCurrency();
  // The quantity is converted to Currency before the product, so decimals beyond that type's
  // precision do not reach the base.
  return Currency(itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat()) * preco->AsCurrency();
}

namespace {

// Runs an adjustment of the current item's value fields without their change event.
template <typename F> void RegItmSemEvento(TMovimentoContexto* Contexto, F Ajuste)
{
  // Covers adjustments that write several fields inside one call, where AtribuiSemEvento covers a
  // single write. The handler is put back on both paths.
  TDataSource* ds = Contexto ? Contexto->DataSource(mcdsItem) : nullptr;
  auto evento = ds ? std::exchange(ds->OnDataChange, nullptr) : nullptr;
  try {
    Ajuste();
  } catch (...) {
    if (ds)
      ds->OnDataChange = std::move(evento);
    throw;
  }
  if (ds)
    ds->OnDataChange = std::move(evento);
}

}  // namespace

void TMovimentoServ::DespesaItemAlterada()
{
  TDataSet* itens = DataSet(mcTItmMov);
  const QList<bool> leitura = LiberaCampos(itens);
  try {
    // Only the clearing of the percentage and the price and total adjustment depend on this
    // option; AjustaDespesaItem below runs in either case.
    if (InteiroTmv("USADESPIT") == 1) {
      TField* perc = itens->FieldByName(QStringLiteral("PERCENTUALDESP"));
      // With kind "A" the expense is either an amount or a percentage, so an edited amount clears
      // the percentage, silently so that the amount is not cleared in return.
      if (TextoTmv("TIPODESPIT") == QLatin1String("A") && !RegItmZero(perc))
        AtribuiSemEvento(mcdsItem, perc, 0);
      // This comes before BaseValoresItem, so the base reflects any price or total changed here.
      // DescontoItemAlterado works in the opposite order.
      AjustaPrecoTotalEditavel();
    }
    const Currency base = BaseValoresItem();
    RegItmSemEvento(FContexto, [&] { AjustaDespesaItem(TipoRegras(), itens, base); });
  } catch (...) {
    RestauraCampos(itens, leitura);
    throw;
  }
  RestauraCampos(itens, leitura);
}

void TMovimentoServ::DescontoItemAlterado()
{
  if (InteiroTmv("USADESCIT") != 1)
    return;
  TDataSet* itens = DataSet(mcTItmMov);
  const QList<bool> leitura = LiberaCampos(itens);
  TField* perc = itens->FieldByName(QStringLiteral("PERCENTUALDESC"));
  // Kept before anything is cleared, because the failure path has to give the percentage back.
  const QVariant percAntes = perc->Value();
  try {
    if (TextoTmv("TIPODESCIT") == QLatin1String("A") && !RegItmZero(perc))
      AtribuiSemEvento(mcdsItem, perc, 0);
    const Currency base = BaseValoresItem();
    // The base is taken before AjustaPrecoTotalEditavel, so the discount is measured against the
    // price and total as they stood at the edit.
    RegItmSemEvento(FContexto, [&] { AjustaDescontoItem(TipoRegras(), itens, base); });
    AjustaPrecoTotalEditavel();
  } catch (...) {
    // a refused discount leaves the item's discount as it was
    AtribuiSemEvento(mcdsItem, perc, percAntes);
    // By the time this method runs VALORDESC already holds the new amount, so the former one has
    // to come from ValorAnteriorItem rather than from a local copy.
    AtribuiSemEvento(mcdsItem, itens->FieldByName(QStringLiteral("VALORDESC")),
                     ValorAnteriorItem(QStringLiteral("VALORDESC")));
    RestauraCampos(itens, leitura);
    throw;
  }
  RestauraCampos(itens, leitura);
}

// Mirror of DespesaItemAlterada for an edited percentage: the amount is the side cleared. Only one
// field is written and AtribuiSemEvento lifts its read-only flag, so the dataset is not unlocked
// as a whole.
void TMovimentoServ::PercDespesaItemAlterada()
{
  if (InteiroTmv("USADESPIT") != 1)
    return;
  TField* valor = DataSet(mcTItmMov)->FieldByName(QStringLiteral("VALORDESP"));
  if (TextoTmv("TIPODESPIT") == QLatin1String("A") && !RegItmZero(valor))
    AtribuiSemEvento(mcdsItem, valor, 0);
  AjustaPrecoTotalEditavel();
}

// The same exclusion for the discount: with kind "A", an edited percentage of 5 turns a VALORDESC
// of 30 into 0.
void TMovimentoServ::PercDescontoItemAlterado()
{
  if (InteiroTmv("USADESCIT") != 1)
    return;
  TField* valor = DataSet(mcTItmMov)->FieldByName(QStringLiteral("VALORDESC"));
  if (TextoTmv("TIPODESCIT") == QLatin1String("A") && !RegItmZero(valor))
    AtribuiSemEvento(mcdsItem, valor, 0);
  AjustaPrecoTotalEditavel();
}

// Total and unit price exclude each other when both may be edited. A zeroed price is also what
// makes BaseValoresItem take the total as its base.
void TMovimentoServ::TotalItemAlterado() { ZeraPrecoUnitarioItem(); }

void TMovimentoServ::PrecoUnitarioAlterado() { ZeraTotalItem(); }

void TMovimentoServ::ZeraTotalItem()
{
  // Besides the option for editing both, the type must allow the unit price to change; otherwise
  // the total stays.
  if (InteiroTmv("EDITAPRECOTOTIT") != 1 || InteiroTmv("ALTERAPRECOUNIT") == 0)
    return;
  AtribuiSemEvento(mcdsItem, DataSet(mcTItmMov)->FieldByName(QStringLiteral("VALORTOTALITEM")), 0);
}

void TMovimentoServ::ZeraPrecoUnitarioItem()
{
  if (InteiroTmv("EDITAPRECOTOTIT") != 1)
    return;
  TField* preco = DataSet(mcTItmMov)->FieldByName(QStringLiteral("PRECOUNITARIO"));
  // A price already at zero is not written again, but a null one is, so that it ends as an
  // explicit zero.
  if (!preco->IsNull() && preco->AsCurrency() == Currency())
    return;
  AtribuiSemEvento(mcdsItem, preco, 0);
}

// Whichever complement field changed, the movement has to be recalculated, so the name is not
// looked at.
void TMovimentoServ::ComplementoItemAlterado(const QString& /*FieldName*/) { MarcaRecalculo(); }

void TMovimentoServ::TributoMovAlterado(const QString& FieldName)
{
  MarcaRecalculo();
  const QString nome = FieldName.toUpper();
  TDataSet* trb = DataSet(mcTTrbMov);
  // A typed base or value is flagged as edited by hand. A new retention code instead brings the
  // rate tied to that code, and the row is not flagged.
  if (nome == u"BASEDECALCULO" || nome == u"VALOR")
    MarcaTributoEditado(trb, true);
  else if (nome == u"CODRETENCAO")
    AtualizaAliquotaCodigoReceita(TipoRegras(), trb, QStringLiteral("M"));
}

// Same rules as TributoMovAlterado, on the tax rows of the items and with "I" as the kind.
void TMovimentoServ::TributoItemAlterado(const QString& FieldName)
{
  MarcaRecalculo();
  const QString nome = FieldName.toUpper();
  TDataSet* trb = DataSet(mcTTrbItmMov);
  if (nome == u"BASEDECALCULO" || nome == u"VALOR")
    MarcaTributoEditado(trb, true);
  else if (nome == u"CODRETENCAO")
    AtualizaAliquotaCodigoReceita(TipoRegras(), trb, QStringLiteral("I"));
}

void TMovimentoServ::MarcaTributoEditado(TDataSet* Tributos, bool Editado)
{
  if (!Tributos || !Tributos->Active() || Tributos->IsEmpty())
    return;
  // The row is put in edit mode and left there. GravaTributoItem is the method that posts a
  // pending item row.
  if (!RegItmEditando(Tributos))
    Tributos->Edit();
  TField* editado = Tributos->FieldByName(QStringLiteral("EDITADO"));
  const int valor = Editado ? 1 : 0;
  // The flag is written only when it differs, which spares a needless change of the field. Null
  // counts as different from both 0 and 1.
  if (editado->IsNull() || editado->AsInteger() != valor)
    editado->SetAsInteger(valor);
}

void TMovimentoServ::GravaTributoItem()
{
  TDataSet* trb = DataSet(mcTTrbItmMov);
  // Posting is valid only with an edit or insert under way, so a row that is merely being browsed
  // is left alone.
  if (trb && trb->Active() && RegItmEditando(trb))
    trb->Post();
}

// Builds the text by reading the tax rows once, adding them up by tax code and, separately, by
// item for the substitution amount. Filters, cursor of the items and controls are returned to
// their former state at the end.
void TMovimentoServ::ResumoTributosItens(QString& Texto)
{
  // This is the answer when the tax dataset is not open; once the rows have been read it is
  // replaced by the table.
  Texto = QStringLiteral("Não há tributos nos itens!");
  TDataSet* trb = DataSet(mcTTrbItmMov);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!trb || !trb->Active())
    return;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int decimais = par ? par->NumDecValores() : 2;
  trb->DisableControls();
  const bool trbFiltrado = trb->Filtered();
  const bool itensAtivos = itens && itens->Active();
  const TBookmark posicao = itensAtivos ? itens->GetBookmark() : TBookmark();
  bool marcados = false;
  // Used by both exits. The item filter goes first because the bookmarked item may be hidden by
  // it, and the controls are enabled last so that the screen shows only the final state.
  auto restaura = [&] {
    if (marcados)
      RemoveFiltroItens();
    if (itensAtivos && itens->BookmarkValid(posicao))
      itens->GotoBookmark(posicao);
    trb->SetFiltered(trbFiltrado);
    trb->EnableControls();
  };
  try {
    // The flag is set after the filter is in place, so the clean-up removes only a filter this
    // method applied.
    if (GetFiltroItensMarcados()) {
      FiltraItensMarcados();
      marcados = true;
    }
    // the items the rows may belong to, read without moving the item's satellites
    const bool soItens = RegraTmv("USATRBIT") && GetModoOperacao() == moFaturamentoPedidos;
    // The key needs both parts, since an item sequence is counted within its movement and several
    // orders can be billed together.
    QSet<QPair<int, int>> chaves;
    if (soItens && itensAtivos) {
      // The scroll handler is detached during the walk and returns only after the cursor is back
      // on its row, so reading the keys triggers no work for each item.
      auto rolagem = std::exchange(itens->AfterScroll, nullptr);
      for (itens->First(); !itens->Eof(); itens->Next())
        chaves.insert({itens->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                       itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger()});
      if (itens->BookmarkValid(posicao))
        itens->GotoBookmark(posicao);
      itens->AfterScroll = std::move(rolagem);
    }
    // Rows hidden by the current filter belong in the summary too. In the billing mode the key
    // test in the loop does the selecting instead.
    trb->SetFiltered(false);
    // A vector keeps the taxes in the order in which they first appear, which is the order of the
    // lines in the text.
    std::vector<std::pair<QString, TValoresTrb>> totais;
    QHash<int, Currency> saldos;
    QList<int> ordemItens;
    for (trb->First(); !trb->Eof(); trb->Next()) {
      const int idMov = trb->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
      const int seq = trb->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
      if (soItens && !chaves.contains({idMov, seq}))
        continue;
      const QString codigo = trb->FieldByName(QStringLiteral("CODTRB"))->AsString();
      const Currency valor = trb->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
      auto it = std::find_if(totais.begin(), totais.end(), [&](const auto& t) { return t.first == codigo; });
      if (it == totais.end()) {
        totais.emplace_back(codigo, TValoresTrb());
        it = std::prev(totais.end());
      }
      it->second.Soma(trb->FieldByName(QStringLiteral("BASEDECALCULO"))->AsCurrency(), valor);
      // A code unknown to the cache still enters the totals by tax, but has no type and so does
      // not affect the item balances.
      const TCacheTributoItem* t = GetTributoCache(codigo);
      const QString tipo = t ? t->TipoTribFisc.trimmed() : QString();
      // Type 4 adds to the item's balance and type 1 subtracts from it: values of 30 and 12 on one
      // item leave 18.
      if (tipo == u"4")
        saldos[seq] += valor;
      else if (tipo == u"1")
        saldos[seq] -= valor;
    }
    Texto = QStringLiteral("Tributo\tTotal da Base\tTotal do Valor\n\r") + QString(65, u'-') + QStringLiteral("\n\r");
    for (const auto& t : totais)
      Texto += t.first + u'\t' + RegItmTextoValor(t.second.Total1, decimais) + QStringLiteral("\t\t") +
               RegItmTextoValor(t.second.Total2, decimais) + QStringLiteral("\t\r");
    // Only positive balances are summed, so one item cannot reduce another: balances of 18 and -5
    // give 18, not 13. The line is left out when the sum is zero.
    Currency substituicao;
    for (const Currency& s : std::as_const(saldos))
      if (s > Currency())
        substituicao += s;
    if (substituicao > Currency())
      Texto += QStringLiteral("\rValor ICMSST = ") + RegItmTextoValor(substituicao, decimais);
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
}
