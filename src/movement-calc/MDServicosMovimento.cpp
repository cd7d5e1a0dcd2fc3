/*
 * Derives discount and expense figures for the current item, picks the currency conversion date
 * and sets up the contract item query. The two Ajusta functions share one pattern: read an amount
 * and a percentage, let a setting of the movement type decide which is derived from the other,
 * then write both through ServicosGrava. The discount path also checks a maximum before it writes.
 * The expense path can read the VALORDESC that the discount path stores, so the discount has to be
 * settled first.
 */
#include "MDServicosMovimento.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "db/TDatabase.h"
#include "db/TParams.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// Falls back to two decimals when there are no current general parameters.
int ServicosDecimaisValores()
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par ? par->NumDecValores() : 2;
}

// A column the type does not have reads as 0, so a missing flag behaves as switched off.
int ServicosInteiro(TTMV* Tipo, const char* Coluna)
{
  TTMVItem* i = Tipo->ProcuraCampo(QString::fromLatin1(Coluna));
  return i ? i->GetAsInteger() : 0;
}

// Trimmed and upper-cased because callers compare with capital letters; a missing column gives an
// empty text that matches none of them.
QString ServicosTexto(TTMV* Tipo, const char* Coluna)
{
  TTMVItem* i = Tipo->ProcuraCampo(QString::fromLatin1(Coluna));
  return i ? i->GetAsString().trimmed().toUpper() : QString();
}

Currency ServicosValor(TDataSet* Itens, const char* Campo)
{
  return Itens->FieldByName(QString::fromLatin1(Campo))->AsCurrency();
}

Currency ServicosArredonda(double Valor) { return ArredondaValorParametro(ServicosDecimaisValores(), Valor); }

// Writes a value only when it differs.
void ServicosGrava(TField* Campo, Currency Valor)
{
  // The null test lets a computed zero still be stored in an empty field.
  if (Campo->IsNull() || Campo->AsCurrency() != Valor)
    Campo->SetAsCurrency(Valor);
}

// Raises when the discount passes the type's maximum for the item's kind of product.
void ServicosVerificaMaximo(TTMV* TipoMov, TDataSet* Itens, Currency Percentual)
{
  TField* id = Itens->FindField(QStringLiteral("IDPRD"));
  // Without a product there is no kind, and so no maximum to apply.
  if (!id || id->IsNull())
    return;
  TCacheProdutoItem* prd = GetProdutoCache(id->AsInteger());
  // Only the first letter counts. A product not found leaves it empty, the limit stays zero and
  // nothing is refused.
  const QString tipo = prd ? prd->Tipo.trimmed().toUpper().left(1) : QString();
  Currency limite;
  QString especie;
  if (tipo == QLatin1String("P")) {
    if (TTMVItem* m = TipoMov->ProcuraCampo(QStringLiteral("DESCMAXIMOIT")))
      limite = m->GetAsCurrency();
    especie = QStringLiteral(" de produto");
  } else if (tipo == QLatin1String("S")) {
    if (TTMVItem* m = TipoMov->ProcuraCampo(QStringLiteral("DESCMAXIMOITSERVICO")))
      limite = m->GetAsCurrency();
    especie = QStringLiteral(" de serviço");
  }
  // A zero limit means no limit, and reaching it is allowed: with 10 as maximum, 10 passes and
  // 10.01 raises.
  if (limite == Currency() || limite >= Percentual)
    return;
  // This setting only decides whether the message names the kind; the limit applies either way.
  if (!ServicosTexto(TipoMov, "TIPOIDENTIFIC").startsWith(u'A'))
    especie.clear();
  throw MdException(QStringLiteral("Este tipo de movimento pode conter no máximo ") +
                    DbConvert::FloatToStr(limite.ToDouble()) + QStringLiteral("% de desconto por item") + especie +
                    u'.');
}

}  // namespace

QDate DataConversaoMoeda(const QString& DataBaseMov, TDataSet* Movimento, bool Le)
{
  static const char* const colunas[] = {"DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"};
  const QChar c = DataBaseMov.isEmpty() ? QChar() : DataBaseMov.at(0);
  // The range test protects the index into colunas; an empty setting gives a null character, which
  // falls outside it.
  if (Le && Movimento && c >= u'0' && c <= u'3') {
    TField* f = Movimento->FieldByName(QString::fromLatin1(colunas[c.unicode() - u'0']));
    if (!f->IsNull())
      return f->AsDateTime().date();
  }
  return QDate::currentDate();
}

// An amount rule wins over PRECOCOMDESCPED, which wins over the plain percentage rule. The maximum
// is checked on the final percentage, whichever side was derived.
void AjustaDescontoItem(TTMV* TipoMov, TDataSet* Itens, Currency Base)
{
  const QString tipo = ServicosTexto(TipoMov, "TIPODESCIT");
  TField* campoValor = Itens->FieldByName(QStringLiteral("VALORDESC"));
  TField* campoPercentual = Itens->FieldByName(QStringLiteral("PERCENTUALDESC"));
  Currency valor = campoValor->AsCurrency(), percentual = campoPercentual->AsCurrency();
  const Currency cem = Currency::FromInt(100);
  if (tipo == QLatin1String("V") || (tipo == QLatin1String("A") && valor > Currency())) {
    // An amount of 30 on a base of 200 gives 15 percent; a base of zero or less gives 0 instead of
    // a division.
    percentual = Base > Currency() ? ServicosArredonda(valor.ToDouble() * 100.0 / Base.ToDouble()) : Currency();
  } else if (ServicosInteiro(TipoMov, "PRECOCOMDESCPED") != 0) {
    const Currency preco = ServicosValor(Itens, "PRECOUNITARIO");
    // With an editable total and no unit price, a discount per unit would come out as zero, so the
    // item total is used.
    if (ServicosInteiro(TipoMov, "EDITAPRECOTOTIT") == 1 && preco == Currency()) {
      valor = ServicosArredonda((ServicosValor(Itens, "VALORTOTALITEM") * percentual / cem).ToDouble());
    } else {
      // a discount per unit, times the quantity
      const Currency unitario = ServicosArredonda((preco * percentual / cem).ToDouble());
      // The unit discount is already rounded, and the quantity multiplies that rounding: at two
      // decimals, 5 percent of 1.25 is 0.06, so 100 units give 6.00 and not 6.25.
      valor = ServicosArredonda(Itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat() * unitario.ToDouble());
    }
  } else if (tipo == QLatin1String("P") || valor == Currency()) {
    // A zero amount also lands here under types other than V, so 15 percent of 200 fills in 30.
    valor = ServicosArredonda((percentual * Base / cem).ToDouble());
  } else {
    percentual = Base > Currency() ? ServicosArredonda(valor.ToDouble() / Base.ToDouble() * 100.0) : Currency();
  }
  // refused: the item keeps what was typed
  ServicosVerificaMaximo(TipoMov, Itens, percentual);
  ServicosGrava(campoValor, valor);
  ServicosGrava(campoPercentual, percentual);
}

void AjustaDespesaItem(TTMV* TipoMov, TDataSet* Itens, Currency Base)
{
  const QString tipo = ServicosTexto(TipoMov, "TIPODESPIT");
  // With a base of 200 and a discount of 30, the expense is worked out on 170, so 10 percent gives
  // 17.
  const Currency base =
      ServicosInteiro(TipoMov, "USADESCONTOPARADESPESA") == 1 ? Base - ServicosValor(Itens, "VALORDESC") : Base;
  TField* campoValor = Itens->FieldByName(QStringLiteral("VALORDESP"));
  TField* campoPercentual = Itens->FieldByName(QStringLiteral("PERCENTUALDESP"));
  Currency valor = campoValor->AsCurrency(), percentual = campoPercentual->AsCurrency();
  if (tipo == QLatin1String("V") || (tipo == QLatin1String("A") && valor > Currency())) {
    // four decimals, not the value decimals
    percentual = base > Currency() ? Currency(valor.ToDouble() * 100.0 / base.ToDouble()) : Currency();
  } else if (tipo == QLatin1String("P") || (tipo == QLatin1String("A") && valor == Currency())) {
    valor = ServicosArredonda((base * percentual / Currency::FromInt(100)).ToDouble());
  } else {
    // Types other than V, P and A come here, where a zero amount sets the percentage to 0; the
    // discount function would derive the amount instead.
    percentual = base > Currency() ? ServicosArredonda(valor.ToDouble() / base.ToDouble() * 100.0) : Currency();
  }
  ServicosGrava(campoValor, valor);
  ServicosGrava(campoPercentual, percentual);
}

// Leaves the query prepared but not opened, since the caller still has parameters to bind.
void PreparaQueryItensContrato(TQXSQuery* Query)
{
  Query->Close();
  // A database name already set by the caller is kept.
  if (Query->DatabaseName.isEmpty()) {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    Query->DatabaseName = db->DatabaseName;
  }
  QString sql;
  SQLItensContrato(sql);
  // Relies on this exact column text in SQLItensContrato; if it changes there, the replacement
  // does nothing and the three extra columns go missing.
  sql.replace(QStringLiteral("B.CODFILIAL,B.CODLOC"),
              QStringLiteral("B.CODFILIAL,B.CODLOC,A.IMPRIMEMOV,A.DATAINIFAT,A.DATAFIMFAT"));
  // items never billed last on every database
  sql += QStringLiteral("order by case when A.DATAFIMFAT is null then 1 else 0 end, A.DATAFIMFAT desc");
  Query->SetSQLText(sql);
  // Bound after SetSQLText, because the parameters come from the SQL text.
  Query->ParamByName(QStringLiteral("iCodColigada"))->SetValue(MdDadosApp()->GetCodColigada());
  Query->PrepareQuery();
}
