// The movement service: the unit price of an item from its price and cost sources, in the
// movement's currency and rounded.
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDFORMUL.h"
#include "MDLookup.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDPrecosItem.h"
#include "MDServicosMovimento.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSData.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <cmath>

namespace {

// A missing dataset or field gives an invalid QVariant, which also tests as null. BuscaPrecoItem
// needs this to tell a NULL currency on the header from an empty text, two cases PrcTexto returns
// alike.
QVariant PrcValor(const TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f ? f->AsVariant() : QVariant();
}

QString PrcTexto(const TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsString() : QString();
}

// Missing and NULL both become 0, which callers read as "none": an item with IDPRD 0 gets no
// product from the cache.
int PrcInteiro(const TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The cost sources round to the decimals of costs.
bool PrcFonteCusto(QChar Fonte) { return QStringLiteral("6789ABOP").contains(Fonte); }

// The rate that turns an amount of De into one of Para at the date; 1 when either is empty.
double PrcFatorConversaoMoeda(const QString& De, const QString& Para, const QDate& Data)
{
  // An empty code means the currency is unknown or irrelevant, so the amount is left as it stands.
  if (De.trimmed().isEmpty() || Para.trimmed().isEmpty() || De == Para)
    return 1.0;
  if (dmQXSData)
    return dmQXSData->GetFatorConversao(De, Para, Data, 0);
  // Both currencies are quoted against the base currency, whose own quotation is fixed at 1 and
  // not looked up.
  const auto cotacao = [&](const QString& Simbolo) -> long double {
    return Simbolo == TdmQXSData::MoedaBase ? 1.0L : CotacaoMoeda(Simbolo, QString(), 0, false, Data);
  };
  const long double para = cotacao(Para);
  if (para == 0)
    CotacaoNaoLocalizada(Para, Data);
  // With De quoted at 5 and Para at 2 the factor is 2.5, so 10 in De becomes 25 in Para.
  return double(cotacao(De) / para);
}

// Restores the read-only flag of a field on the way out.
class PrcSomenteLeitura {
public:
  // Campo must not be null. FAntes takes the flag in the initialiser list, before the body clears
  // it.
  explicit PrcSomenteLeitura(TField* Campo) : FCampo(Campo), FAntes(Campo->ReadOnly) { FCampo->ReadOnly = false; }
  ~PrcSomenteLeitura() { FCampo->ReadOnly = FAntes; }
  // Not copyable, since a second destructor would write the flag again at a different moment.
  PrcSomenteLeitura(const PrcSomenteLeitura&) = delete;
  PrcSomenteLeitura& operator=(const PrcSomenteLeitura&) = delete;

private:
  TField* FCampo;
  bool FAntes;
};

// The movement's datasets bound to the formula engine while it lives.
class PrcContextoFormula {
public:
  // The engine may be absent. FMotor is then null and both the binding and the release are
  // skipped.
  explicit PrcContextoFormula(TMovimentoServ* S) : FMotor(FormulaMovimento())
  {
    if (!FMotor)
      return;
    // The arguments are positional: a nullptr marks a slot this service has no dataset for, so
    // keep the order when adding one.
    FMotor->EmpilhaDataSets(S->DataSet(mcTMov), S->DataSet(mcTItmMov), S->DataSet(mcTTrbMov), S->DataSet(mcTTrbItmMov),
                            nullptr, nullptr, S->DataSet(mcTMovCompl), S->DataSet(mcTItmMovCompl),
                            S->DataSet(mcTPagamento), S->DataSet(mcTResumoTrbIt), S->DataSet(mcTMovRatCCu),
                            S->DataSet(mcTItmMovRatCCu), S->DataSet(mcTMovRatDep), S->DataSet(mcTItmMovRatDep),
                            S->DataSet(mcTMovFiscal), nullptr);
  }
  ~PrcContextoFormula()
  {
    // A destructor that lets an exception out ends the program, and this one may run while a
    // formula error is already unwinding; hence the empty catch.
    if (FMotor)
      try {
        FMotor->DesempilhaDataSets();
      } catch (...) {
      }
  }
  PrcContextoFormula(const PrcContextoFormula&) = delete;
  PrcContextoFormula& operator=(const PrcContextoFormula&) = delete;

private:
  tTFormula* FMotor;
};

// Items that a return relation starts from are returns, not purchases.
const char* const kPrcNaoDevolvido =
    " AND NOT EXISTS (SELECT 1 FROM TITMMOVRELAC R, TMOVRELAC MR WHERE R.CODCOLORIGEM = %1.CODCOLIGADA AND "
    "R.IDMOVORIGEM = %1.IDMOV AND R.NSEQITMMOVORIGEM = %1.NSEQITMMOV AND MR.CODCOLORIGEM = R.CODCOLORIGEM AND "
    "MR.IDMOVORIGEM = R.IDMOVORIGEM AND MR.CODCOLDESTINO = R.CODCOLDESTINO AND MR.IDMOVDESTINO = R.IDMOVDESTINO "
    "AND MR.TIPORELAC = 'V')";

}  // namespace

// The pair is read by source "J" in BuscaPrecoItem, and only when the movement type uses copies
// and the return relation has no row for the item.
void TMovimentoServ::SetItemCopiado(int IdMov, int NSeqItmMov)
{
  FIdMovCopia = IdMov;
  FNSeqItmMovCopia = NSeqItmMov;
}

// Returns false with the three outputs untouched when there is no row, so the caller's initial
// values survive. Moeda tells BuscaPrecoItem which currency to convert from.
bool TMovimentoServ::PrecoClienteFornecedor(Currency& Preco, Currency& Desconto, const QString& CodCfo, int CodColCfo,
                                            int IdPrd, QString& Moeda) const
{
  const auto q = OpenSQLQuery(QStringLiteral("SELECT VALOR, DESCONTO, CODMOEDAPRECO FROM TPRDCFO WHERE CODCOLIGADA = "
                                             ":CODCOLIGADA AND IDPRD = :IDPRD AND CODCFO = :CODCFO AND CODCOLCFO = "
                                             ":CODCOLCFO"),
                              {GetCodColigada(), IdPrd, CodCfo, CodColCfo});
  if (q->IsEmpty())
    return false;
  Preco = VariantParaCurrency(q->FieldByName(QStringLiteral("VALOR"))->AsVariant());
  Desconto = VariantParaCurrency(q->FieldByName(QStringLiteral("DESCONTO"))->AsVariant());
  Moeda = q->FieldByName(QStringLiteral("CODMOEDAPRECO"))->AsString();
  return true;
}

// The outer query picks the purchase items and the inner one finds the latest issue date. Both
// must carry the same filters: if only the outer one skipped returned items, the latest date could
// belong to a returned purchase and no row would match.
Currency TMovimentoServ::UltimaCompra(int IdPrd, int CodFilial, bool PorFilial) const
{
  // the latest purchase date is the branch's own when the branch is asked
  const auto filial = [PorFilial](const char* Tabela, const char* Parametro) {
    // For "M2" and "FILIAL2" this gives " AND M2.CODFILIAL = :FILIAL2"; without the branch option
    // it adds nothing.
    return PorFilial ? QStringLiteral(" AND %1.CODFILIAL = :%2").arg(QLatin1String(Tabela), QLatin1String(Parametro))
                     : QString();
  };
  QString sql = QStringLiteral(
      "SELECT I.PRECOUNITARIO FROM TITMMOV I, TMOV M WHERE M.CODCOLIGADA = I.CODCOLIGADA AND M.IDMOV = I.IDMOV AND "
      "I.CODCOLIGADA = :COLIGADA AND I.IDPRD = :IDPRD AND M.CODTMV LIKE '1.2%'");
  sql += filial("M", "FILIAL");
  sql += QString::fromLatin1(kPrcNaoDevolvido).arg(QStringLiteral("I"));
  sql += QStringLiteral(
      " AND M.DATAEMISSAO = (SELECT MAX(M2.DATAEMISSAO) FROM TITMMOV I2, TMOV M2 WHERE M2.CODCOLIGADA = "
      "I2.CODCOLIGADA AND M2.IDMOV = I2.IDMOV AND I2.CODCOLIGADA = :COLIGADA2 AND I2.IDPRD = :IDPRD2 AND M2.CODTMV "
      "LIKE '1.2%'");
  sql += filial("M2", "FILIAL2");
  sql += QString::fromLatin1(kPrcNaoDevolvido).arg(QStringLiteral("I2"));
  // Several items can share the latest date. This order makes the last row the one with the
  // highest movement id and, within it, the highest item sequence.
  sql += QStringLiteral(") ORDER BY I.IDMOV, I.NSEQITMMOV");
  // Values go in the order of the placeholders: company and product, then the branch if asked, and
  // the same again for the inner query. That makes four values, or six with the branch; a filter
  // added to the SQL needs its value at the same place here.
  QVariantList valores{GetCodColigada(), IdPrd};
  if (PorFilial)
    valores << CodFilial;
  valores << GetCodColigada() << IdPrd;
  if (PorFilial)
    valores << CodFilial;
  const auto q = OpenSQLQuery(sql, valores);
  if (q->IsEmpty())
    return Currency();
  q->Last();
  return VariantParaCurrency(q->Fields(0)->AsVariant());
}

// Works in stages: settle the source letter, write the raw price, let an alternative code replace
// it, then convert and round what is in the field. It does not put the items in edit state itself;
// BuscaPrecoPorNome does that before calling.
void TMovimentoServ::BuscaPrecoItem(QChar Fonte)
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  const int idPrd = PrcInteiro(itens, "IDPRD");
  TCacheProdutoItem* prd = idPrd > 0 ? GetProdutoCache(idPrd) : nullptr;
  // Filled only by the product's own prices and by source "I". For the other sources it stays
  // empty, which makes the conversion factor 1.
  QString moeda;
  const int filial = PrcInteiro(cab, "CODFILIAL");
  const QString local = PrcTexto(itens, "CODLOC");
  // "#" stands for the source configured in the movement type, so it has to be resolved before the
  // switch.
  if (Fonte == u'#')
    Fonte = CodigoSaldoPorMascara(InteiroTmv("BUSCARPRECOEM"));
  // The switch and PrcFonteCusto compare capitals only.
  Fonte = Fonte.toUpper();
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  TField* preco = itens->FieldByName(QStringLiteral("PRECOUNITARIO"));
  // Held until the method ends, because the conversion and the rounding write the price again; it
  // also covers the early return and exceptions.
  const PrcSomenteLeitura leitura(preco);

  const auto custoLocal = [&](const char* Coluna) {
    return ValorLocalProduto(filial, local, idPrd, QLatin1String(Coluna));
  };
  // Price and currency are set together so that the conversion below never pairs a price with
  // another one's currency.
  const auto precoProduto = [&](int N) {
    preco->SetAsCurrency(prd ? prd->GetPreco(N) : Currency());
    moeda = prd ? prd->GetMoedaPreco(N) : QString();
  };

  switch (Fonte.unicode()) {
  // A cleared price ends the method at the null test below, unless an alternative code supplies
  // one first.
  case u'0': preco->Clear(); break;
  case u'1':
  case u'2':
  case u'3':
  case u'4':
  case u'5': precoProduto(Fonte.digitValue()); break;
  case u'6': preco->SetAsCurrency(custoLocal("CUSTOMEDIO")); break;
  case u'7': preco->SetAsCurrency(custoLocal("CUSTOREPOSICAO")); break;
  case u'8': preco->SetAsCurrency(custoLocal("CUSTOREPOSICAOB")); break;
  case u'9': preco->SetAsCurrency(custoLocal("CUSTOUNITARIO")); break;
  case u'A': preco->SetAsCurrency(prd ? prd->CustoReposicao : Currency()); break;
  case u'B': preco->SetAsCurrency(prd ? prd->CustoReposicaoB : Currency()); break;
  case u'F':
    // Without active contracts the price keeps its value but still goes through the rounding.
    if (par && par->ContratosAtivo())
      preco->SetAsCurrency(ValorVendedor(filial, PrcTexto(cab, "CODVEN1"), PrcTexto(cab, "CODCCUSTO")));
    break;
  case u'G':
  case u'H': {
    // The braces end the binding right after the formula has run, before the rest of the method
    // goes on.
    const PrcContextoFormula contexto(this);
    AtribuiPrecoFormula(itens, FTmv, PrcTexto(cab, "CODCPG"), Fonte == u'G' ? 1 : 2);
    break;
  }
  case u'I': {
    Currency valor, desconto;
    const bool achou =
        PrecoClienteFornecedor(valor, desconto, PrcTexto(cab, "CODCFO"), PrcInteiro(cab, "CODCOLCFO"), idPrd, moeda);
    preco->SetAsCurrency(valor);
    // a customer without a price of his own keeps the item's discount
    const QString tipoDesc = TextoTmv("TIPODESCIT").trimmed().toUpper();
    // The discount is taken over only if a row was found, the type uses item discounts and its
    // discount kind begins with A or P.
    if (achou && InteiroTmv("USADESCIT") != 0 && (tipoDesc.startsWith(u'A') || tipoDesc.startsWith(u'P')))
      itens->FieldByName(QStringLiteral("PERCENTUALDESC"))->SetAsCurrency(desconto);
    break;
  }
  case u'J':
    if (InteiroTmv("USARCOPIA") == 1) {
      // the item being copied: the one the item's relation points at, else the one set
      int idMov = FIdMovCopia, nseq = FNSeqItmMovCopia;
      // The current item is looked up as the origin of a relation row, and the destination of that
      // row gives the price. Locate moves the cursor of the relation dataset.
      if (TDataSet* rel = DataSet(mcqRelItmMovDevolucao);
          rel && rel->Active() &&
          rel->Locate(QStringLiteral("IDMOVORIGEM;NSEQITMMOVORIGEM"),
                      QVariantList{PrcValor(itens, "IDMOV"), PrcValor(itens, "NSEQITMMOV")})) {
        idMov = PrcInteiro(rel, "IDMOVDESTINO");
        nseq = PrcInteiro(rel, "NSEQITMMOVDESTINO");
      }
      preco->SetAsCurrency(PrecoItemOutroMov(idMov, nseq, true));
    } else
      preco->SetAsCurrency(PrecoProdutoOutroMov(PrcInteiro(cab, "IDMOVRELAC"), idPrd));
    break;
  case u'L': preco->SetAsCurrency(UltimaCompra(idPrd, filial, false)); break;
  case u'M': preco->SetAsCurrency(PrecoGrupoCfo(PrcInteiro(cab, "CODCOLCFO"), PrcTexto(cab, "CODCFO"), idPrd)); break;
  case u'N': preco->SetAsCurrency(UltimaCompra(idPrd, filial, true)); break;
  case u'O': preco->SetAsCurrency(prd ? prd->CustoMedio : Currency()); break;
  case u'P': preco->SetAsCurrency(Currency(BuscaCustoMedio(idPrd, filial))); break;
  default: break;  // "C", "D", "E": the price stays
  }

  // an alternative code of a sale may name which of the product's prices it sells at
  const QString codigoAlternativo = PrcTexto(itens, "VALORCODIGOPRD");
  // Applies to movement types whose code starts with 2 and runs after the switch, so it overrides
  // whatever the source gave, even a cleared price.
  if (FCodTmv.startsWith(u'2') && TextoTmv("QUALCODIGOIT") == QLatin1String("4") &&
      TextoTmv("QUALTIPOUNID") == QLatin1String("B") && !codigoAlternativo.isEmpty()) {
    const int n = ExecSQLValor(QStringLiteral("SELECT PRECOVENDA FROM TPRDCODIGO (NOLOCK) WHERE CODCOLIGADA=:1 AND "
                                              "IDPRD=:2 AND CODIGO=:3 AND INATIVO = 0 AND CODUND IS NOT NULL"),
                               {GetCodColigada(), idPrd, codigoAlternativo}, 0)
                      .toInt();
    // The query yields 0 when no active code matches, which falls outside 1 to 5 and leaves the
    // price alone.
    if (n >= 1 && n <= 5)
      precoProduto(n);
  }

  if (preco->IsNull())
    return;
  const QDate data = DataConversaoMoeda(TextoTmv("DATABASEMOV"), cab, true);
  QString destino = PrcTexto(cab, "CODMOEVALORLIQUIDO");
  // Only a NULL header currency falls back to that of the movement type. An empty text that is not
  // NULL stays empty and means no conversion.
  if (PrcValor(cab, "CODMOEVALORLIQUIDO").isNull())
    destino = TextoTmv("CODMOEDA");
  const double fator = PrcFatorConversaoMoeda(moeda, destino, data);
  // With a factor of 1 the price skips the trip through double.
  if (std::abs(fator - 1.0) > 1e-12)
    preco->SetAsCurrency(Currency(preco->AsCurrency().ToDouble() * fator));
  // The product's own decimals win over those of costs, and those over the general ones. With 2 in
  // general and 4 for costs, source "6" rounds to 4, but to 3 if the product sets 3.
  int decimais = par ? par->NumDecValores() : 2;
  if (par && par->UsaNumDecProd() && prd && prd->UsaNumDecPreco)
    decimais = prd->NumDecPreco;
  else if (par && PrcFonteCusto(Fonte))
    decimais = par->NumDecCusto();
  // Rounding comes last so that it acts on the converted amount.
  preco->SetAsCurrency(ArredondaValorParametro(decimais, preco->AsCurrency().ToDouble()));
}

// Turns a price name into its source letter and hands it to BuscaPrecoItem. An item without a
// product is left alone, and an unknown name fetches nothing.
void TMovimentoServ::BuscaPrecoPorNome(const QString& Nome)
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (itens->FieldByName(QStringLiteral("IDPRD"))->IsNull())
    return;
  // BuscaPrecoItem writes to fields, so the row has to be in edit or insert state first.
  if (itens->State() != dsEdit && itens->State() != dsInsert)
    itens->Edit();
  QChar fonte;
  if (const TCacheParItemGerais* p = ParametrosGeraisAtuais()) {
    const QString nomes[] = {p->NomeDoPrecoProd1(), p->NomeDoPrecoProd2(), p->NomeDoPrecoProd3(), p->NomeDoPrecoProd4(),
                             p->NomeDoPrecoProd5()};
    // The first matching name wins; a match at index 2 gives the source "3".
    for (int i = 0; i < 5 && fonte.isNull(); ++i)
      if (nomes[i] == Nome)
        fonte = QChar(u'1' + i);
  }
  static const struct {
    char Letra;
    const char* Nome;
  } fixos[] = {{'0', "Nenhum"},
               {'6', "Custo Médio Local"},
               {'7', "Custo Repos. A"},
               {'8', "Custo Repos. B"},
               {'9', "Custo Unitário"},
               {'A', "Custo Rep.A Geral"},
               {'B', "Custo Rep.B Geral"},
               {'F', "Funcionário/Filial/CCusto"},
               {'G', "Fórmula de Preço 01"},
               {'H', "Fórmula de Preço 02"},
               {'I', "Preço por cliente/fornecedor"},
               {'J', "Custo do Mov. Relacionado"},
               {'L', "Preço da última compra"},
               {'M', "Grupo Cliente/Forn"},
               {'N', "Preço da última compra filial"},
               {'O', "Custo Médio Geral"},
               {'P', "Custo Médio Filial"}};
  // Fixed names are tried only while no letter is found, so a configured product price with the
  // same name takes precedence. The accented names need fromUtf8 to compare equal.
  for (const auto& f : fixos)
    if (fonte.isNull() && QString::fromUtf8(f.Nome) == Nome)
      fonte = QLatin1Char(f.Letra);
  if (!fonte.isNull())
    BuscaPrecoItem(fonte);
}
