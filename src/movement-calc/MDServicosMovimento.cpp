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

int ServicosDecimaisValores()
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par ? par->NumDecValores() : 2;
}

int ServicosInteiro(TTMV* Tipo, const char* Coluna)
{
  TTMVItem* i = Tipo->ProcuraCampo(QString::fromLatin1(Coluna));
  return i ? i->GetAsInteger() : 0;
}

// Writes a value only when it differs.
void ServicosGrava(TField* Campo, Currency Valor)
{
  if (Campo->IsNull() || Campo->AsCurrency() != Valor)
    Campo->SetAsCurrency(Valor);
}

// Value and percentage of a discount or an expense, each from the other on Base.
struct TValorPercentual {
  Currency Valor, Percentual;
};

TValorPercentual ServicosCalcula(const QString& Tipo, TField* Valor, TField* Percentual, Currency Base)
{
  const int decimais = ServicosDecimaisValores();
  const QString t = Tipo.trimmed().toUpper();
  TValorPercentual r{Valor->AsCurrency(), Percentual->AsCurrency()};
  if (t == QLatin1String("V") || (t == QLatin1String("A") && r.Valor > Currency())) {
    r.Valor = ArredondaValorParametro(decimais, r.Valor.ToDouble());
    // percentages derived from values keep four decimals
    r.Percentual = Base > Currency() ? Currency(r.Valor.ToDouble() * 100.0 / Base.ToDouble()) : Currency();
  } else if (t == QLatin1String("P") || t == QLatin1String("A")) {
    r.Valor = ArredondaValorParametro(decimais, (Base * r.Percentual / Currency::FromInt(100)).ToDouble());
  }
  return r;
}

}  // namespace

QDate DataConversaoMoeda(const QString& DataBaseMov, TDataSet* Movimento, bool Le)
{
  static const char* const colunas[] = {"DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"};
  const QChar c = DataBaseMov.isEmpty() ? QChar() : DataBaseMov.at(0);
  if (Le && Movimento && c >= u'0' && c <= u'3') {
    TField* f = Movimento->FieldByName(QString::fromLatin1(colunas[c.unicode() - u'0']));
    if (!f->IsNull())
      return f->AsDateTime().date();
  }
  return QDate::currentDate();
}

void CalculaDescontoItem(TTMV* TipoMov, TDataSet* Itens, Currency TotalItem)
{
  Currency base = TotalItem;
  if (ServicosInteiro(TipoMov, "PRECOCOMDESCPED") == 1 && ServicosInteiro(TipoMov, "EDITAPRECOTOTIT") == 1)
    base = Itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->AsCurrency();
  TField* valor = Itens->FieldByName(QStringLiteral("VALORDESC"));
  TField* percentual = Itens->FieldByName(QStringLiteral("PERCENTUALDESC"));
  const TValorPercentual r =
      ServicosCalcula(TipoMov->Campo(QStringLiteral("TIPODESCIT"))->GetAsString(), valor, percentual, base);
  TCacheProdutoItem* prd = nullptr;
  if (TField* id = Itens->FindField(QStringLiteral("IDPRD")); id && !id->IsNull())
    prd = GetProdutoCache(id->AsInteger());
  const bool servico = prd && prd->Tipo.trimmed().toUpper() == QLatin1String("S");
  TTMVItem* maximo =
      TipoMov->ProcuraCampo(servico ? QStringLiteral("DESCMAXIMOITSERVICO") : QStringLiteral("DESCMAXIMOIT"));
  const Currency limite = maximo ? maximo->GetAsCurrency() : Currency();
  // a type without a maximum takes any discount
  if (limite > Currency() && r.Percentual > limite)
    throw MdException(QStringLiteral("Este tipo de movimento pode conter no máximo ") +
                      DbConvert::FloatToStr(limite.ToDouble()) + QStringLiteral("% de desconto por item"));
  ServicosGrava(valor, r.Valor);
  ServicosGrava(percentual, r.Percentual);
}

void CalculaDespesaItem(TTMV* TipoMov, TDataSet* Itens, Currency TotalItem)
{
  Currency base = TotalItem;
  if (ServicosInteiro(TipoMov, "USADESCONTOPARADESPESA") == 1)
    base = base - Itens->FieldByName(QStringLiteral("VALORDESC"))->AsCurrency();
  TField* valor = Itens->FieldByName(QStringLiteral("VALORDESP"));
  TField* percentual = Itens->FieldByName(QStringLiteral("PERCENTUALDESP"));
  const TValorPercentual r =
      ServicosCalcula(TipoMov->Campo(QStringLiteral("TIPODESPIT"))->GetAsString(), valor, percentual, base);
  ServicosGrava(valor, r.Valor);
  ServicosGrava(percentual, r.Percentual);
}

void PreparaQueryItensContrato(TQXSQuery* Query)
{
  Query->Close();
  if (Query->DatabaseName.isEmpty()) {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    Query->DatabaseName = db->DatabaseName;
  }
  QString sql;
  SQLItensContrato(sql);
  sql.replace(QStringLiteral("B.CODFILIAL,B.CODLOC"),
              QStringLiteral("B.CODFILIAL,B.CODLOC,A.IMPRIMEMOV,A.DATAINIFAT,A.DATAFIMFAT"));
  // items never billed last on every database
  sql += QStringLiteral("order by case when A.DATAFIMFAT is null then 1 else 0 end, A.DATAFIMFAT desc");
  Query->SetSQLText(sql);
  Query->ParamByName(QStringLiteral("iCodColigada"))->SetValue(MdDadosApp()->GetCodColigada());
  Query->PrepareQuery();
}
