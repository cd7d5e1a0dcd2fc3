#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDefaultsMov.h"
#include "MDFinanceiro.h"
#include "MDLookup.h"
#include "MDMovNatureza.h"
#include "MDParametros.h"
#include "MDPrecosItem.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "TBSelFiltroNat.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"

using namespace regmov;

namespace {

// The cost of the product at a branch (TPRDCUSTOFILIAL), else the product's own.
double CustoFilial(int IdPrd, int CodFilial, const char* Coluna, Currency Proprio)
{
  const QVariant v = BuscaCampoCustoFilial(IdPrd, CodFilial, L(Coluna));
  return v.isNull() ? Proprio.ToDouble() : v.toDouble();
}

}  // namespace

void PreencheDefaultsItem(TTMV* Tipo, TParams* Cab, int IdPrd, TParams* Item)
{
  Atribui(Item, L("CODCOLIGADA"), CurrentCodColigada());
  Atribui(Item, L("FLAGREFATURAMENTO"), 0);
  TCacheProdutoItem* prd = GetProdutoCache(IdPrd);
  if (!prd)
    return;
  const QChar codigo = CodigoSaldoPorMascara(InteiroTipo(Tipo, L("BUSCARPRECOEM")));
  const int filial = Valor(Cab, L("CODFILIAL")).toInt();
  QVariant preco = Valor(Item, L("PRECOUNITARIO"));
  bool temPreco = true;
  switch (codigo.unicode()) {
  case u'0': preco = QVariant(); break;
  case u'1':
  case u'2':
  case u'3':
  case u'4':
  case u'5': preco = prd->GetPreco(codigo.digitValue()).ToDouble(); break;
  case u'6': preco = CustoFilial(IdPrd, filial, "CUSTOMEDIO", prd->CustoMedio); break;
  // the branch keeps no replacement costs: the product's stand
  case u'7': preco = prd->CustoReposicao.ToDouble(); break;
  case u'8': preco = prd->CustoReposicaoB.ToDouble(); break;
  case u'9': preco = CustoFilial(IdPrd, filial, "CUSTOUNITARIO", Currency()); break;
  case u'A': preco = prd->CustoReposicao.ToDouble(); break;
  case u'B': preco = prd->CustoReposicaoB.ToDouble(); break;
  case u'F':
    preco =
        ValorVendedor(filial, Valor(Cab, L("CODVEN1")).toString(), Valor(Cab, L("CODCCUSTO")).toString()).ToDouble();
    break;
  case u'I': {
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
        QStringLiteral("SELECT VALOR, DESCONTO FROM TPRDCFO WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODCFO = :3 AND "
                       "CODCOLCFO = :4"),
        {CurrentCodColigada(), IdPrd, Valor(Cab, L("CODCFO")), Valor(Cab, L("CODCOLCFO"))});
    preco = q->IsEmpty() ? 0.0 : q->FieldByName(L("VALOR"))->AsFloat();
    // the customer's discount goes to the item's discount of the type's kind
    const QString tipoDesc = TextoTipo(Tipo, L("TIPODESCIT"));
    if (!q->IsEmpty() && LigadoTipo(Tipo, L("USADESCIT")) && !q->FieldByName(L("DESCONTO"))->IsNull()) {
      const double desconto = q->FieldByName(L("DESCONTO"))->AsFloat();
      if (tipoDesc.startsWith(u'P'))
        Atribui(Item, L("PERCENTUALDESC"), desconto);
      else if (tipoDesc.startsWith(u'A') || tipoDesc.startsWith(u'V'))
        Atribui(Item, L("VALORDESC"), desconto);
    }
    break;
  }
  case u'J':
    preco = ExecSQLValor(QStringLiteral("SELECT PRECOUNITARIO FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND "
                                        "IDPRD = :3 ORDER BY NSEQITMMOV"),
                         {CurrentCodColigada(), Valor(Cab, L("IDMOVRELAC")), IdPrd}, 0.0)
                .toDouble();
    break;
  case u'O': preco = prd->CustoMedio.ToDouble(); break;
  case u'P': preco = BuscaCustoMedio(IdPrd, filial); break;
  default: temPreco = false;
  }
  if (temPreco)
    Atribui(Item, L("PRECOUNITARIO"), preco);
  try {
    const TCacheParItemGerais* par = ParametrosGeraisAtuais();
    if (par->UsaNumDecProd() && prd->UsaNumDecPreco) {
      if (!Nulo(Item, L("PRECOUNITARIO")))
        Atribui(Item, L("PRECOUNITARIO"),
                QVariant::fromValue(
                    ArredondaValorParametro(prd->NumDecPreco, Valor(Item, L("PRECOUNITARIO")).toDouble())));
    } else if (!Nulo(Item, L("PRECOUNITARIO"))) {
      const bool custo = QStringLiteral("6789AB").contains(codigo);
      Atribui(Item, L("PRECOUNITARIO"),
              QVariant::fromValue(ArredondaValorParametro(custo ? par->NumDecCusto() : par->NumDecValores(),
                                                          Valor(Item, L("PRECOUNITARIO")).toDouble())));
    }
  } catch (const Exception&) {
    // the price stays as it was
  }
  Atribui(Item, L("PRECOTABELA"), QVariant::fromValue(prd->GetPreco(1)));
  const QString qual = TextoTipo(Tipo, L("QUALTIPOUNID"));
  auto unidade = [&](const QString& U) { Atribui(Item, L("CODUND"), U.isEmpty() ? QVariant() : QVariant(U)); };
  if (qual == QLatin1String("C"))
    unidade(prd->CodUndCompra);
  else if (qual == QLatin1String("E"))
    unidade(prd->CodUndControle);
  else if (qual == QLatin1String("V"))
    unidade(prd->CodUndVenda);
  else if (qual == QLatin1String("F"))
    CopiaDoTipo(Item, L("CODUND"), Tipo, L("CODUNDPADRAOIT"));
  for (int n = 1; n <= 5; ++n) {
    const QString col = QStringLiteral("CODTB%1FAT").arg(n);
    const QString doTipo = TextoTipo(Tipo, QStringLiteral("CODTB%1FATIT").arg(n));
    if (LigadoTipo(Tipo, QStringLiteral("EDICAOTB%1FATIT").arg(n)) && !doTipo.isEmpty())
      Atribui(Item, col, doTipo);
    if (Nulo(Item, col) && !prd->GetCodTbFat(n).isEmpty())
      Atribui(Item, col, prd->GetCodTbFat(n));
  }
  if (!TextoTipo(Tipo, L("EDICAOTBORCAMENTOIT")).isEmpty() && Nulo(Item, L("CODTBORCAMENTO")) &&
      !prd->CodTbOrcamento.isEmpty())
    Atribui(Item, L("CODTBORCAMENTO"), prd->CodTbOrcamento);
  for (int n = 1; n <= 5; ++n) {
    if (!ParametrosFinanceiros().UsaTabelaOpcional(n) || !LigadoTipo(Tipo, QStringLiteral("EDICAOTB%1PCNIT").arg(n)))
      continue;
    const QString col = QStringLiteral("CODTB%1PCN").arg(n);
    if (!Vazio(Item, col))
      continue;
    const QString doTipo = TextoTipo(Tipo, QStringLiteral("CODTB%1PCNIT").arg(n));
    Atribui(Item, col, doTipo.isEmpty() ? Valor(Cab, col) : QVariant(doTipo));
  }
  if (LigadoTipo(Tipo, L("USAMENSAGEMIT")))
    CopiaDoTipo(Item, L("CODMEN"), Tipo, L("CODMENIT"));
  if (LigadoTipo(Tipo, L("EditaCCustoIt"))) {
    if (InteiroTipo(Tipo, L("COPIARCCUSTOMOVPARAITEM")) == 1)
      Atribui(Item, L("CODCCUSTO"), Valor(Cab, L("CODCCUSTO")));
    else
      CopiaDoTipo(Item, L("CODCCUSTO"), Tipo, L("CodCCustoIt"));
  }
  if (LigadoTipo(Tipo, L("EDICAODEPARTAMENTOIT"))) {
    if (InteiroTipo(Tipo, L("COPIARDEPTOMOVPARITEM")) == 1)
      Atribui(Item, L("CODDEPARTAMENTO"), Valor(Cab, L("CODDEPARTAMENTO")));
    else if (TextoTipo(Tipo, L("EDICAOFILIAL")) == QLatin1String("M"))
      CopiaDoTipo(Item, L("CODDEPARTAMENTO"), Tipo, L("CODDEPTODEFAULTITEM"));
  }
  if (EditavelTipo(Tipo, L("EDICAOREPRIT"))) {
    if (!Tipo->Campo(L("CODRPRIT"))->Nulo())
      CopiaDoTipo(Item, L("CODRPR"), Tipo, L("CODRPRIT"));
    if (EditavelTipo(Tipo, L("EDICAOCOMISREPRIT")) && !Tipo->Campo(L("PERCCOMISREPRIT"))->Nulo())
      CopiaDoTipo(Item, L("COMISSAOREPRES"), Tipo, L("PERCCOMISREPRIT"));
  }
}

void PreencheQuantidadesItem(TTMV*, TParams*, TParams* Item)
{
  Atribui(Item, L("QUANTIDADEARECEBER"), Valor(Item, L("QUANTIDADE")));
  Atribui(Item, L("QUANTIDADEORIGINAL"), Valor(Item, L("QUANTIDADE")));
}

void SelecionaNaturezaDefault(const QString& Campo, TDataSet* Cab, TDataSet* Transporte, bool Valida, int IdNatAtual,
                              TTMV* Tipo)
{
  const bool primeira = Campo.compare(QLatin1String("IDNAT"), Qt::CaseInsensitive) == 0;
  if (!EditavelTipo(Tipo, primeira ? L("EDICAONATUREZA") : L("EDICAONATUREZA2")))
    return;
  const int filial = Cab->FieldByName(L("CODFILIAL"))->AsInteger();
  TSelecFiltroNat sel(Cab, nullptr, Transporte);
  sel.Inicializa(filial, Tipo->ExigeCfo(), Tipo, BuscaCampoFilial(filial, L("ESTADO")).toString());
  const QString filtro = sel.SelecionaNatureza(primeira ? 2 : 3, QString());
  TField* f = Cab->FieldByName(Campo);
  if (IdNatAtual > 0 && NaturezaAtendeFiltro(IdNatAtual, filtro)) {
    if (Cab->State() != dsEdit && Cab->State() != dsInsert)
      Cab->Edit();
    f->SetAsInteger(IdNatAtual);
    Cab->Post();
  } else {
    DefineNaturezaPadrao(Campo, filtro, Tipo, Transporte, Cab, [Cab](TField* F, int IdNat) {
      if (Cab->State() != dsEdit && Cab->State() != dsInsert)
        Cab->Edit();
      F->SetAsInteger(IdNat);
      Cab->Post();
    });
  }
  if (Valida)
    sel.ValidaNaturezasMovimento();
}

void SelecionaNaturezaItem(TTMV* Tipo, TDataSet* Cab, TDataSet* Item, TDataSet* Transporte)
{
  if (!EditavelTipo(Tipo, L("EDICAONATUREZA")))
    return;
  const int filial = Cab->FieldByName(L("CODFILIAL"))->AsInteger();
  TSelecFiltroNat sel(Cab, Item, Transporte);
  sel.Inicializa(filial, Tipo->ExigeCfo(), Tipo, BuscaCampoFilial(filial, L("ESTADO")).toString());
  auto atribui = [Item](const QVariant& V) {
    if (Item->State() != dsEdit && Item->State() != dsInsert)
      Item->Edit();
    Item->FieldByName(L("IDNAT"))->SetValue(V);
    Item->Post();
  };
  const int lembrada = Item->FieldByName(L("IDNAT"))->AsInteger();
  atribui(QVariant());
  const int natCab = Cab->FieldByName(L("IDNAT"))->AsInteger();
  if (natCab != 0 && sel.CodigoNoUltimoNivel(CodigoNatureza(natCab))) {
    atribui(natCab);
    if (!sel.NaturezaItemValida())
      atribui(QVariant());
  }
  if (InteiroTipo(Tipo, L("EDITANATIT")) == 2) {
    const QString filtro = sel.SelecionaNatureza(1, QString());
    if (sel.EncontrouNaturezas())
      atribui(sel.IdNatSelecionada);
    else if (lembrada > 0 && NaturezaAtendeFiltro(lembrada, filtro))
      atribui(lembrada);
  }
}
