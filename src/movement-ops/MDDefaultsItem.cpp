/*
 * Gives a new movement item its starting values and settles the fiscal nature of headers and
 * items. PreencheDefaultsItem draws on the cached product, the parameters of the movement type and
 * a header that must already be filled, and it writes through Atribui, which ignores columns the
 * row lacks. PreencheQuantidadesItem copies a quantity that has to be set before it runs. The two
 * SelecionaNatureza functions work on open datasets instead: they build a TSelecFiltroNat over the
 * rows and post whatever they write.
 */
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
#include <array>

using namespace regmov;

namespace {

// The cost of the product at a branch (TPRDCUSTOFILIAL), else the product's own.
double CustoFilial(int IdPrd, int CodFilial, const char* Coluna, Currency Proprio)
{
  // Only a null falls back to Proprio. A branch cost stored as 0 is a real answer and is returned
  // as 0, even if the product's own cost is 12.50.
  const QVariant v = BuscaCampoCustoFilial(IdPrd, CodFilial, L(Coluna));
  return v.isNull() ? Proprio.ToDouble() : v.toDouble();
}

// The names of the five tables' columns or parameters, by number from 1.
std::array<QString, 5> NomesTb(const char* Modelo)
{
  // Each arg call starts again from the untouched model, so "CODTB%1FAT" gives CODTB1FAT at index
  // 0 and CODTB5FAT at index 4.
  const QString m = QString::fromLatin1(Modelo);
  return {m.arg(1), m.arg(2), m.arg(3), m.arg(4), m.arg(5)};
}

// The type's parameters each item asks for, by slot.
TNomeCampoTMV Nome(const char* Texto) { return TNomeCampoTMV(QString::fromLatin1(Texto)); }
std::array<TNomeCampoTMV, 5> NomesTipoTb(const char* Modelo)
{
  const std::array<QString, 5> n = NomesTb(Modelo);
  return {TNomeCampoTMV(n[0]), TNomeCampoTMV(n[1]), TNomeCampoTMV(n[2]), TNomeCampoTMV(n[3]), TNomeCampoTMV(n[4])};
}

// The arrays are indexed from 0 while the tables count from 1, so table n is read at n - 1.
struct TNomesDefaultsItem {
  TNomeCampoTMV BuscarPrecoEm = Nome("BUSCARPRECOEM");
  TNomeCampoTMV TipoDescIt = Nome("TIPODESCIT");
  TNomeCampoTMV UsaDescIt = Nome("USADESCIT");
  TNomeCampoTMV QualTipoUnid = Nome("QUALTIPOUNID");
  TNomeCampoTMV CodUndPadraoIt = Nome("CODUNDPADRAOIT");
  std::array<TNomeCampoTMV, 5> CodTbFatIt = NomesTipoTb("CODTB%1FATIT");
  std::array<TNomeCampoTMV, 5> EdicaoTbFatIt = NomesTipoTb("EDICAOTB%1FATIT");
  TNomeCampoTMV EdicaoTbOrcamentoIt = Nome("EDICAOTBORCAMENTOIT");
  std::array<TNomeCampoTMV, 5> EdicaoTbPcnIt = NomesTipoTb("EDICAOTB%1PCNIT");
  std::array<TNomeCampoTMV, 5> CodTbPcnIt = NomesTipoTb("CODTB%1PCNIT");
  TNomeCampoTMV UsaMensagemIt = Nome("USAMENSAGEMIT");
  TNomeCampoTMV CodMenIt = Nome("CODMENIT");
  TNomeCampoTMV EditaCCustoIt = Nome("EditaCCustoIt");
  TNomeCampoTMV CopiarCCustoMovParaItem = Nome("COPIARCCUSTOMOVPARAITEM");
  TNomeCampoTMV CodCCustoIt = Nome("CodCCustoIt");
  TNomeCampoTMV EdicaoDepartamentoIt = Nome("EDICAODEPARTAMENTOIT");
  TNomeCampoTMV CopiarDeptoMovParItem = Nome("COPIARDEPTOMOVPARITEM");
  TNomeCampoTMV EdicaoFilial = Nome("EDICAOFILIAL");
  TNomeCampoTMV CodDeptoDefaultItem = Nome("CODDEPTODEFAULTITEM");
  TNomeCampoTMV EdicaoReprIt = Nome("EDICAOREPRIT");
  TNomeCampoTMV CodRprIt = Nome("CODRPRIT");
  TNomeCampoTMV EdicaoComisReprIt = Nome("EDICAOCOMISREPRIT");
  TNomeCampoTMV PercComisReprIt = Nome("PERCCOMISREPRIT");
};

const TNomesDefaultsItem& NomesItem()
{
  // Built at the first call and shared by the later ones, so the names are not made again for each
  // item.
  static const TNomesDefaultsItem n;
  return n;
}

}  // namespace

// Cab must already hold the branch, the customer, the salesperson and the cost centre, since
// several price codes read them. Item may arrive with a price, which some codes keep. For an
// unknown product only CODCOLIGADA and FLAGREFATURAMENTO are written.
void PreencheDefaultsItem(TTMV* Tipo, TParams* Cab, int IdPrd, TParams* Item)
{
  Atribui(Item, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
  Atribui(Item, QStringLiteral("FLAGREFATURAMENTO"), 0);
  TCacheProdutoItem* prd = GetProdutoCache(IdPrd);
  if (!prd)
    return;
  const TNomesDefaultsItem& nomes = NomesItem();
  // One character chooses where the price comes from. The price already in the item is the
  // starting value, and it survives only when the code matches no case below.
  const QChar codigo = CodigoSaldoPorMascara(InteiroTipo(Tipo, nomes.BuscarPrecoEm));
  const int filial = Valor(Cab, QStringLiteral("CODFILIAL")).toInt();
  QVariant preco = Valor(Item, QStringLiteral("PRECOUNITARIO"));
  bool temPreco = true;
  switch (codigo.unicode()) {
  // A null price makes Atribui clear the column, and the rounding further down then skips it.
  case u'0': preco = QVariant(); break;
  case u'1':
  case u'2':
  case u'3':
  case u'4':
  // The digit is itself the number of the product's price: code 3 reads GetPreco(3).
  case u'5': preco = prd->GetPreco(codigo.digitValue()).ToDouble(); break;
  case u'6': preco = CustoFilial(IdPrd, filial, "CUSTOMEDIO", prd->CustoMedio); break;
  // the branch keeps no replacement costs: the product's stand
  case u'7': preco = prd->CustoReposicao.ToDouble(); break;
  case u'8': preco = prd->CustoReposicaoB.ToDouble(); break;
  // Unlike code 6, which falls back to the product's average cost, a branch without a unit cost
  // gives 0 here.
  case u'9': preco = CustoFilial(IdPrd, filial, "CUSTOUNITARIO", Currency()); break;
  case u'A': preco = prd->CustoReposicao.ToDouble(); break;
  case u'B': preco = prd->CustoReposicaoB.ToDouble(); break;
  case u'F':
    preco = ValorVendedor(filial, Valor(Cab, QStringLiteral("CODVEN1")).toString(),
                          Valor(Cab, QStringLiteral("CODCCUSTO")).toString())
                .ToDouble();
    break;
  case u'I': {
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
        QStringLiteral("SELECT VALOR, DESCONTO FROM TPRDCFO WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODCFO = :3 AND "
                       "CODCOLCFO = :4"),
        {CurrentCodColigada(), IdPrd, Valor(Cab, QStringLiteral("CODCFO")), Valor(Cab, QStringLiteral("CODCOLCFO"))});
    // A customer without a row for this product gets the price 0, not the price the item came
    // with.
    preco = q->IsEmpty() ? 0.0 : q->FieldByName(QStringLiteral("VALOR"))->AsFloat();
    // the customer's discount goes to the item's discount of the type's kind
    const QString tipoDesc = TextoTipo(Tipo, nomes.TipoDescIt);
    // A discount is written only when the row has one and the type uses item discounts. With a
    // value of 5, a kind starting with P sets PERCENTUALDESC to 5, one starting with A or V sets
    // VALORDESC to 5, and other kinds write nothing.
    if (!q->IsEmpty() && LigadoTipo(Tipo, nomes.UsaDescIt) && !q->FieldByName(QStringLiteral("DESCONTO"))->IsNull()) {
      const double desconto = q->FieldByName(QStringLiteral("DESCONTO"))->AsFloat();
      if (tipoDesc.startsWith(u'P'))
        Atribui(Item, QStringLiteral("PERCENTUALDESC"), desconto);
      else if (tipoDesc.startsWith(u'A') || tipoDesc.startsWith(u'V'))
        Atribui(Item, QStringLiteral("VALORDESC"), desconto);
    }
    break;
  }
  case u'J':
    // The related movement may hold the product more than once; the order by NSEQITMMOV puts the
    // lowest sequence first.
    preco = ExecSQLValor(QStringLiteral("SELECT PRECOUNITARIO FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND "
                                        "IDPRD = :3 ORDER BY NSEQITMMOV"),
                         {CurrentCodColigada(), Valor(Cab, QStringLiteral("IDMOVRELAC")), IdPrd}, 0.0)
                .toDouble();
    break;
  case u'O': preco = prd->CustoMedio.ToDouble(); break;
  case u'P': preco = BuscaCustoMedio(IdPrd, filial); break;
  // The incoming price is not written again, but the rounding below still applies to it.
  default: temPreco = false;
  }
  if (temPreco)
    Atribui(Item, QStringLiteral("PRECOUNITARIO"), preco);
  // Rounding is optional: if reading the parameters or rounding raises an Exception, the item
  // keeps its price and the remaining defaults are still filled in.
  try {
    const TCacheParItemGerais* par = ParametrosGeraisAtuais();
    // The product's own number of decimals wins only when the general parameter and the product
    // both ask for it; otherwise the general decimals apply.
    if (par->UsaNumDecProd() && prd->UsaNumDecPreco) {
      if (!Nulo(Item, QStringLiteral("PRECOUNITARIO")))
        Atribui(Item, QStringLiteral("PRECOUNITARIO"),
                QVariant::fromValue(ArredondaValorParametro(prd->NumDecPreco,
                                                            Valor(Item, QStringLiteral("PRECOUNITARIO")).toDouble())));
    } else if (!Nulo(Item, QStringLiteral("PRECOUNITARIO"))) {
      // Codes 6 to 9, A and B round with the decimals for costs. The others, O and P among them,
      // round with the decimals for values.
      const bool custo = QStringLiteral("6789AB").contains(codigo);
      Atribui(Item, QStringLiteral("PRECOUNITARIO"),
              QVariant::fromValue(ArredondaValorParametro(custo ? par->NumDecCusto() : par->NumDecValores(),
                                                          Valor(Item, QStringLiteral("PRECOUNITARIO")).toDouble())));
    }
  } catch (const Exception&) {
    // the price stays as it was
  }
  // The table price is the product's price 1 whatever code chose the unit price, and it is not
  // rounded here.
  Atribui(Item, QStringLiteral("PRECOTABELA"), QVariant::fromValue(prd->GetPreco(1)));
  // A kind other than C, E, V or F leaves CODUND as it came. With one of the four, an empty unit
  // clears the column.
  const QString qual = TextoTipo(Tipo, nomes.QualTipoUnid);
  auto unidade = [&](const QString& U) {
    Atribui(Item, QStringLiteral("CODUND"), U.isEmpty() ? QVariant() : QVariant(U));
  };
  if (qual == QLatin1String("C"))
    unidade(prd->CodUndCompra);
  else if (qual == QLatin1String("E"))
    unidade(prd->CodUndControle);
  else if (qual == QLatin1String("V"))
    unidade(prd->CodUndVenda);
  else if (qual == QLatin1String("F"))
    CopiaDoTipo(Item, QStringLiteral("CODUND"), Tipo, nomes.CodUndPadraoIt);
  static const std::array<QString, 5> colunasFat = NomesTb("CODTB%1FAT"), colunasPcn = NomesTb("CODTB%1PCN");
  for (int n = 1; n <= 5; ++n) {
    const QString& col = colunasFat[size_t(n - 1)];
    const QString doTipo = TextoTipo(Tipo, nomes.CodTbFatIt[size_t(n - 1)]);
    // The type's code overwrites the item's, while the product's code only fills a null column.
    // With X in the type and Y in the product the item gets X; with the type's edition off and the
    // column null it gets Y.
    if (LigadoTipo(Tipo, nomes.EdicaoTbFatIt[size_t(n - 1)]) && !doTipo.isEmpty())
      Atribui(Item, col, doTipo);
    if (Nulo(Item, col) && !prd->GetCodTbFat(n).isEmpty())
      Atribui(Item, col, prd->GetCodTbFat(n));
  }
  if (!TextoTipo(Tipo, nomes.EdicaoTbOrcamentoIt).isEmpty() && Nulo(Item, QStringLiteral("CODTBORCAMENTO")) &&
      !prd->CodTbOrcamento.isEmpty())
    Atribui(Item, QStringLiteral("CODTBORCAMENTO"), prd->CodTbOrcamento);
  for (int n = 1; n <= 5; ++n) {
    // Both the financial parameters and the type must enable the table. A filled column is kept;
    // an empty one takes the type's code, or the header's code for the same table when the type
    // names none.
    if (!ParametrosFinanceiros().UsaTabelaOpcional(n) || !LigadoTipo(Tipo, nomes.EdicaoTbPcnIt[size_t(n - 1)]))
      continue;
    const QString& col = colunasPcn[size_t(n - 1)];
    if (!Vazio(Item, col))
      continue;
    const QString doTipo = TextoTipo(Tipo, nomes.CodTbPcnIt[size_t(n - 1)]);
    Atribui(Item, col, doTipo.isEmpty() ? Valor(Cab, col) : QVariant(doTipo));
  }
  // CopiaDoTipo clears the column when the parameter is null, so with the switch on, a message
  // already in the item can be erased.
  if (LigadoTipo(Tipo, nomes.UsaMensagemIt))
    CopiaDoTipo(Item, QStringLiteral("CODMEN"), Tipo, nomes.CodMenIt);
  if (LigadoTipo(Tipo, nomes.EditaCCustoIt)) {
    if (InteiroTipo(Tipo, nomes.CopiarCCustoMovParaItem) == 1)
      Atribui(Item, QStringLiteral("CODCCUSTO"), Valor(Cab, QStringLiteral("CODCCUSTO")));
    else
      CopiaDoTipo(Item, QStringLiteral("CODCCUSTO"), Tipo, nomes.CodCCustoIt);
  }
  if (LigadoTipo(Tipo, nomes.EdicaoDepartamentoIt)) {
    // The type's default department is used only when its branch edition is M. Otherwise, without
    // the copy from the header, the department stays as it was.
    if (InteiroTipo(Tipo, nomes.CopiarDeptoMovParItem) == 1)
      Atribui(Item, QStringLiteral("CODDEPARTAMENTO"), Valor(Cab, QStringLiteral("CODDEPARTAMENTO")));
    else if (TextoTipo(Tipo, nomes.EdicaoFilial) == QLatin1String("M"))
      CopiaDoTipo(Item, QStringLiteral("CODDEPARTAMENTO"), Tipo, nomes.CodDeptoDefaultItem);
  }
  // Null parameters are tested first here, so that they do not clear what the item holds. The
  // commission is considered only when the representative itself can be edited.
  if (EditavelTipo(Tipo, nomes.EdicaoReprIt)) {
    if (!Tipo->Campo(nomes.CodRprIt)->Nulo())
      CopiaDoTipo(Item, QStringLiteral("CODRPR"), Tipo, nomes.CodRprIt);
    if (EditavelTipo(Tipo, nomes.EdicaoComisReprIt) && !Tipo->Campo(nomes.PercComisReprIt)->Nulo())
      CopiaDoTipo(Item, QStringLiteral("COMISSAOREPRES"), Tipo, nomes.PercComisReprIt);
  }
}

// Must run once QUANTIDADE is final, because later changes to it do not reach the two copies. A
// null quantity clears both.
void PreencheQuantidadesItem(TTMV*, TParams*, TParams* Item)
{
  Atribui(Item, QStringLiteral("QUANTIDADEARECEBER"), Valor(Item, QStringLiteral("QUANTIDADE")));
  Atribui(Item, QStringLiteral("QUANTIDADEORIGINAL"), Valor(Item, QStringLiteral("QUANTIDADE")));
}

// Keeps IdNatAtual when it is positive and passes the filter, and otherwise lets
// DefineNaturezaPadrao choose through the callback. Any Campo other than IDNAT, compared without
// regard to case, is handled as the second nature.
void SelecionaNaturezaDefault(const QString& Campo, TDataSet* Cab, TDataSet* Transporte, bool Valida, int IdNatAtual,
                              TTMV* Tipo)
{
  const bool primeira = Campo.compare(QLatin1String("IDNAT"), Qt::CaseInsensitive) == 0;
  if (!EditavelTipo(Tipo, primeira ? QStringLiteral("EDICAONATUREZA") : QStringLiteral("EDICAONATUREZA2")))
    return;
  const int filial = Cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  TSelecFiltroNat sel(Cab, nullptr, Transporte);
  sel.Inicializa(filial, Tipo->ExigeCfo(), Tipo, BuscaCampoFilial(filial, QStringLiteral("ESTADO")).toString());
  const QString filtro = sel.SelecionaNatureza(primeira ? 2 : 3, QString());
  TField* f = Cab->FieldByName(Campo);
  if (IdNatAtual > 0 && NaturezaAtendeFiltro(IdNatAtual, filtro)) {
    // A field is written only while the dataset is editing or inserting, so edit mode is entered
    // when needed. The callback below repeats the test because it does its own write and post.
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
  // Validation comes last so that it runs after the chosen nature has been posted to the header.
  if (Valida)
    sel.ValidaNaturezasMovimento();
}

// Tries the header's nature first and then, when EDITANATIT is 2, the type's own selection. The
// item ends with a null nature when neither yields one.
void SelecionaNaturezaItem(TTMV* Tipo, TDataSet* Cab, TDataSet* Item, TDataSet* Transporte)
{
  if (!EditavelTipo(Tipo, QStringLiteral("EDICAONATUREZA")))
    return;
  const int filial = Cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  TSelecFiltroNat sel(Cab, Item, Transporte);
  sel.Inicializa(filial, Tipo->ExigeCfo(), Tipo, BuscaCampoFilial(filial, QStringLiteral("ESTADO")).toString());
  auto atribui = [Item](const QVariant& V) {
    if (Item->State() != dsEdit && Item->State() != dsInsert)
      Item->Edit();
    Item->FieldByName(QStringLiteral("IDNAT"))->SetValue(V);
    Item->Post();
  };
  // Has to be read before the next line clears the column; it is the last resort at the end of the
  // function.
  const int lembrada = Item->FieldByName(QStringLiteral("IDNAT"))->AsInteger();
  atribui(QVariant());
  const int natCab = Cab->FieldByName(QStringLiteral("IDNAT"))->AsInteger();
  // NaturezaItemValida takes no argument, so the header's nature is first written to the item,
  // then checked there and removed again if it does not fit.
  if (natCab != 0 && sel.CodigoNoUltimoNivel(CodigoNatureza(natCab))) {
    atribui(natCab);
    if (!sel.NaturezaItemValida())
      atribui(QVariant());
  }
  if (InteiroTipo(Tipo, QStringLiteral("EDITANATIT")) == 2) {
    // The selection must run before EncontrouNaturezas and IdNatSelecionada are read. When it
    // finds nothing, the remembered nature returns only if it passes the same filter; failing
    // that, the result of the header step stands.
    const QString filtro = sel.SelecionaNatureza(1, QString());
    if (sel.EncontrouNaturezas())
      atribui(sel.IdNatSelecionada);
    else if (lembrada > 0 && NaturezaAtendeFiltro(lembrada, filtro))
      atribui(lembrada);
  }
}
