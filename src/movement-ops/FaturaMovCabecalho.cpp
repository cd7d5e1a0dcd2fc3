// The header of the new invoice: the order's header copied under the two types' rules,
// amounts converted into the destination currency, grouped values and weights summed.
#include "FaturaMov.h"
#include "FaturaMovRegras.h"
#include "InsMov.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDFinanceiro.h"
#include "MDMovServicosDataSet.h"
#include "MDParametros.h"
#include "MDmMovimento.h"
#include "MDuMovContexto.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSData.h"
#include "QXSFormatSettings.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <cmath>

using namespace faturamov;

namespace {

// Any filter left on the dataset is dropped before reopening, because one set while handling an
// earlier order would hide rows of the next. Valores fills the SQL parameters by position, so its
// order must follow the order of the parameters in the text.
void Reabre(TDataSet* Q, const QString& SQL, const QVariantList& Valores)
{
  Q->Close();
  Q->SetFilter(QString());
  Q->SetFiltered(false);
  PrepareSQLDataSet(Q, SQL, Valores);
  Q->Open();
}

// The header value pairs summed for grouped orders: mask bit, edit column, kind column,
// value column.
struct TValorSomado {
  // Tested against SOMARVALFINFAT of the origin type; a pair is summed only when its bit is set
  // there.
  int Bit;
  const char* Edicao;
  const char* Tipo;
  const char* Coluna;
};
// The row order is fixed: AcumulaValores and GravaValoresSomados pair row i with entry i of their
// own arrays of sums, which run expense, discount, freight, insurance, extra 1, extra 2. Moving a
// row here without moving both arrays would add one amount into another's total.
const TValorSomado kSomados[] = {
    {2, "EDICAODESPMOV", "TIPODESPMOV", "VALORDESP"},  {1, "EDICAODESCMOV", "TIPODESCMOV", "VALORDESC"},
    {4, "EDICAOFRETE", "TIPOFRETE", "VALORFRETE"},     {8, "EDICAOSEGURO", "TIPOSEGURO", "VALORSEGURO"},
    {16, "EDICAOEXTRA1", "TIPOEXTRA1", "VALOREXTRA1"}, {32, "EDICAOEXTRA2", "TIPOEXTRA2", "VALOREXTRA2"},
};

// Whether the origin's prices are editable and a zero price is not accepted.
bool PrecoEditavel(const TTMV* Origem)
{
  return EditavelTipo(Origem, "EDICAOPRECO") && InteiroTipo(Origem, "ACEITAPRECOZERO") != 1;
}

}  // namespace

// Changes the new invoice's header with the pending values; nothing when none is pending.
static void AlteraCabecalhoPendente(TInsMov* I, TDataSet* Cab)
{
  // Leaving early keeps the header row out of edit state when there is nothing to assign.
  if (I->Campos().isEmpty())
    return;
  // A row already being edited or inserted is used as it is, so values assigned to it earlier are
  // kept.
  if (Cab->State() != dsEdit && Cab->State() != dsInsert)
    Cab->Edit();
  TInsMov::AtribuiCampos(Cab, I->Campos(), I->Valores());
}

// Runs once for the order FQPedidos stands on. When orders are grouped, only the first creates the
// header; the later ones add their sums, apportionments and items to that same invoice. With three
// grouped orders, index 0 inserts the header, indexes 0 to 2 accumulate, and index 2 writes the
// totals.
void TFaturaMov::MontaFatura()
{
  FInsMov->SetModoOperacao(3);
  const QString nl = SemBloqueio();
  const int pedido = Inteiro(FQPedidos.get(), "IDMOV");
  // Opened before the header is copied because CopiaBasesTributosMov, called from CopiaCabecalho,
  // reads this dataset and does nothing while it is closed.
  if (LigadoTipo(FTmvDestino, "EDITABCTRBIT") || LigadoTipo(FTmvDestino, "EDITABCTRBMOV"))
    Reabre(FQTributos.get(),
           QStringLiteral("SELECT * FROM TTRBMOV") + nl +
               QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV "),
           {FCodColigada, pedido});
  // Opened under the same flag that later calls CopiaRateioCCustoMov, which walks these rows
  // without opening them itself. The department rows below follow the same pattern.
  if (LigadoTipo(FTmvDestino, "USARRATCCU"))
    Reabre(FQRatCCuMov.get(),
           QStringLiteral("SELECT * FROM TMOVRATCCU") + nl +
               QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV "),
           {FCodColigada, pedido});
  if (LigadoTipo(FTmvDestino, "USARRATDEP"))
    Reabre(FQRatDepMov.get(),
           QStringLiteral("SELECT * FROM TMOVRATDEP") + nl +
               QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV "),
           {FCodColigada, pedido});

  // Date and factor must be set before CopiaCabecalho, which multiplies amounts by
  // FFatorConversao. DataConversao may stop to ask the user, and it is called again for each order
  // of a group.
  FDataConversao = DataConversao();
  FFatorConversao = FatorConversao(FDataConversao);

  // CopiaTributosMov must follow CopiaCabecalho: it reads the new IDMOV from the header row
  // inserted there. Payments are also copied only in this block, so for a group CopiaPagamentos
  // fetches those of all selected orders in one go.
  if (!FAgrupado || FIndicePedido == 0) {
    CopiaCabecalho();
    CopiaTributosMov();
    FInsMov->PreparaFiltrosNatureza();
    if (InteiroTipo(FTmvDestino, "EDITARFORMAPAGAMENTO") == 1 && InteiroTipo(FTmvOrigem, "EDITARFORMAPAGAMENTO") == 1)
      CopiaPagamentos();
  }
  // The first order of the group goes through here too, so its amounts are part of the totals.
  if (FAgrupado)
    AcumulaValores();
  // Apportionments are copied for each order, after the header exists, since their rows are
  // altered by the new IDMOV.
  if (LigadoTipo(FTmvDestino, "USARRATCCU"))
    CopiaRateioCCustoMov();
  if (LigadoTipo(FTmvDestino, "USARRATDEP"))
    CopiaRateioDepMov();

  // the order's lots and item shares, read only when the destination takes them
  const struct {
    TDataSet* Consulta;
    const char* Tabela;
    bool Usa;
  } linhasItens[] = {
      {FQLotes.get(), "TITMLOTEPRD", FTmvDestino && FTmvDestino->ControlaLote()},
      {FQRatCCuItens.get(), "TITMMOVRATCCU", LigadoTipo(FTmvDestino, "USARRATCCUIT")},
      {FQRatDepItens.get(), "TITMMOVRATDEP", LigadoTipo(FTmvDestino, "USARRATDEPIT")},
  };
  // A dataset the destination does not use is closed rather than skipped, so it cannot still hold
  // rows of an order handled before. The others are reread for the current order, sorted by item
  // sequence.
  for (const auto& l : linhasItens)
    if (l.Usa)
      Reabre(l.Consulta,
             QStringLiteral("SELECT * FROM ") + QLatin1String(l.Tabela) + nl +
                 QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV ORDER BY NSEQITMMOV"),
             {FCodColigada, pedido});
    else
      l.Consulta->Close();
  CopiaItens();

  // The totals are complete only after the last order, so the earlier ones stop here. An ungrouped
  // order passes this test, and GravaValoresSomados then returns by itself.
  if (FAgrupado && FIndicePedido < FQtdPedidos - 1)
    return;
  GravaValoresSomados();
}

// No conversion is needed in three cases: currencies are not in use, the order is already in the
// destination type's currency, or the origin keeps the order's currency and the destination lets
// it be edited. In the last case CopiaCabecalho carries CODMOEVALORLIQUIDO over, and the amounts
// stay as they were.
bool TFaturaMov::SemConversaoMoeda() const
{
  const QString moeda = Texto(FQPedidos.get(), "CODMOEVALORLIQUIDO");
  return !UsaMoeda() || moeda == TextoTipo(FTmvDestino, "CODMOEDA") ||
         (InteiroTipo(FTmvOrigem, "MANTERMOEDAPED") != 0 && InteiroTipo(FTmvDestino, "EDITAMOEDAMOV") == 1);
}

QDate TFaturaMov::DataConversao()
{
  // The context date stands in for today's date whenever the application object exists. It is
  // returned unasked when there is nothing to convert, and is the suggested answer otherwise.
  const QDate contexto = PlenorbQX() ? PlenorbQX()->GetContextDate() : QDate::currentDate();
  if (SemConversaoMoeda())
    return contexto;
  // a cancelled question answers the default, which is a date
  const QString padrao = DbConvert::FormatDateTime(FormatSettings().ShortDateFormat, QDateTime(contexto, QTime()));
  // Repeats until the answer parses as a valid date. The default is written in ShortDateFormat so
  // that it parses; a default the parser refused would keep a cancelled dialog coming back without
  // end.
  for (;;) {
    const QString resposta = InputBox(QStringLiteral("Conversão da Moeda"),
                                      QStringLiteral("Informe data base para conversão da moeda:"), padrao);
    QDateTime data;
    if (DbConvert::TryStrToDateTime(resposta.trimmed(), data) && data.date().isValid())
      return data.date();
  }
}

// Gives the multiplier that turns an amount in the order's currency into the destination type's
// currency. It is 1 when no conversion applies or when either currency code is blank.
long double TFaturaMov::FatorConversao(const QDate& Data)
{
  const QString de = Texto(FQPedidos.get(), "CODMOEVALORLIQUIDO");
  const QString para = TextoTipo(FTmvDestino, "CODMOEDA");
  if (SemConversaoMoeda() || de.trimmed().isEmpty() || para.trimmed().isEmpty())
    return 1;
  if (dmQXSData)
    return dmQXSData->GetFatorConversao(de, para, Data, 0);
  // Without the data module the factor is the ratio of two quotes on the same date, with the base
  // currency counting as 1. An order currency quoted at 5 and a destination currency at 2 give 5 /
  // 2 = 2.5, so 100 becomes 250.
  const auto cotacao = [&](const QString& Simbolo) -> long double {
    return Simbolo == TdmQXSData::MoedaBase ? 1.0L : CotacaoMoeda(Simbolo, QString(), 0, false, Data);
  };
  const long double destino = cotacao(para);
  // A zero quote for the destination gives the factor 1 instead of a division by zero.
  return destino == 0 ? 1.0L : cotacao(de) / destino;
}

// False when the general parameters are missing, when stock is switched off, or when the
// destination code starts with 3.2. A type whose TIPOIDENTIFIC is S counts only if the parameters
// also check service balances. CopiaCabecalho uses the result to decide whether a stock location
// is copied.
bool TFaturaMov::MantemEstoque() const
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par && par->EstoqueAtivo() && !FCodTmvDestino.startsWith(QLatin1String("3.2")) &&
         (par->ConsisteSaldoServicos() || TextoTipo(FTmvDestino, "TIPOIDENTIFIC") != QLatin1String("S"));
}

// Works in two phases. First every header value is queued in FInsMov's pending fields; then the
// destination type is opened and the row inserted. History, complementary fields and tax bases
// come last, because they belong to a movement that must already exist. Returns the id given by
// InsereMovimento.
int TFaturaMov::CopiaCabecalho()
{
  TDataSet* P = FQPedidos.get();
  TDataSet* cab = FInsMov->GetContexto()->TMov();
  TInsMov& I = *FInsMov;
  const TTMV* D = FTmvDestino;
  const TTMV* O = FTmvOrigem;
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const bool localUnico = par && par->UsaLocalUnico();
  const bool estoqueAtivo = par && par->EstoqueAtivo();
  const bool origem31 = FCodTmvOrigem.startsWith(QLatin1String("3.1"));

  // Columns the header dataset does not have are dropped quietly, so the copies below can name a
  // column without checking for it first.
  const auto tem = [cab](const QString& C) { return cab->FindField(C) != nullptr; };
  const auto adiciona = [&](const QString& C, const QVariant& V) {
    if (tem(C))
      I.AdicionaCampo(C, V);
  };
  // C <- X when X is not null
  const auto copia = [&](const char* C, const char* X = nullptr) {
    const QVariant v = Valor(P, X ? X : C);
    if (!v.isNull())
      adiciona(QLatin1String(C), v);
  };
  // For amounts only: multiplies by FFatorConversao, then rounds to the configured number of
  // decimals. A null stays out of the pending fields, as with copia.
  const auto converte = [&](const char* C) {
    const QVariant v = Valor(P, C);
    if (!v.isNull())
      adiciona(QLatin1String(C),
               ArredondaValorParametro(DecValores(), double(v.toDouble() * FFatorConversao)).ToDouble());
  };

  // Values still pending from an earlier step would otherwise be queued along with this header.
  I.LimpaCampos();
  I.AdicionaCampo(QStringLiteral("CODTMV"), FCodTmvDestino);
  copia("IDENDERECO");
  // CODCOLCXA qualifies CODCXA, so the two go together or not at all.
  if (!Valor(P, "CODCXA").isNull()) {
    copia("CODCOLCXA");
    copia("CODCXA");
  }
  // With B in EDICAOLOCALESTOQUE neither branch nor location is queued here, and the branch then
  // comes from FCodFilial further down.
  if (TextoTipo(D, "EDICAOLOCALESTOQUE") != QLatin1String("B")) {
    const bool local = MantemEstoque() && !localUnico;
    if (!origem31) {
      if (local)
        copia("CODLOC");
      copia("CODFILIAL");
    } else {
      // For an origin code starting with 3.1 the places move up one step: what was the order's
      // destination becomes the invoice's own branch and location, and below, the order's delivery
      // place becomes the invoice's destination.
      if (local)
        copia("CODLOC", "CODLOCDESTINO");
      copia("CODFILIAL", "CODFILIALDESTINO");
    }
  }
  copia("CODCOLCFO");
  if (D && D->ExigeCfo())
    copia("CODCFO");
  copia("CODCFOAUX");
  copia("CODCOLCFONATUREZA");
  copia("CODCFONATUREZA");
  if (TextoTipo(D, "EDICAOLOCALESTOQUEDESTINO") != QLatin1String("B")) {
    // The destination location is left out when a single location is in use, when the destination
    // type requires a CODCFO, or when its code starts with 3.2. The destination branch is copied
    // regardless of these three.
    const bool local = !localUnico && !(D && D->ExigeCfo()) && !FCodTmvDestino.startsWith(QLatin1String("3.2"));
    if (!origem31) {
      copia("CODFILIALDESTINO");
      if (local)
        copia("CODLOCDESTINO");
    } else {
      copia("CODFILIALDESTINO", "CODFILIALENTREGA");
      if (local)
        copia("CODLOCDESTINO", "CODLOCENTREGA");
    }
  }
  // Skipped for 3.1 origins, whose delivery branch and location were offered above as the
  // invoice's destination.
  if (!origem31) {
    copia("CODFILIALENTREGA");
    if (!localUnico && EditavelTipo(D, "EDICAOLOCALSAIDA") && estoqueAtivo)
      copia("CODLOCENTREGA");
  }
  // The series comes from the destination type, not from the order; it is an empty text when there
  // is no type.
  adiciona(QStringLiteral("SERIE"), D ? D->SeriePrincipal() : QString());
  if (EditavelTipo(D, "EDICAOREPR")) {
    copia("CODRPR");
    if (EditavelTipo(D, "EDICAOCOMISREPR"))
      copia("COMISSAOREPRES");
  }
  // The payment condition is copied only when the destination does not edit payment forms; when it
  // does, CODCPG is left out.
  if (!(D && D->EditaFormaPagamento()) && EditavelTipo(D, "EDICAOCONDPGTO"))
    copia("CODCPG");
  if (LigadoTipo(D, "EDICAONUMPEDCF"))
    copia("NORDEM");
  copia("VALORBRUTO");
  copia("VALORLIQUIDO");
  copia("VALOROUTROS");
  {
    // An advance is copied when the destination type's setting begins with A or C, or whenever the
    // order holds a positive one, whatever the type says.
    const QString adiant = TextoTipo(D, "USARADIANTAMENTO");
    if (adiant.startsWith(u'A') || adiant.startsWith(u'C') || Numero(P, "VALORADIANTAMENTO") > 0)
      copia("VALORADIANTAMENTO");
  }
  if (LigadoTipo(D, "EDICAOOBSERVACAO"))
    copia("OBSERVACAO");
  const struct {
    const char *Edicao, *Tipo, *Valor, *Percentual;
  } pares[] = {{"EDICAOFRETE", "TIPOFRETE", "VALORFRETE", "PERCENTUALFRETE"},
               {"EDICAOSEGURO", "TIPOSEGURO", "VALORSEGURO", "PERCENTUALSEGURO"},
               {"EDICAODESCMOV", "TIPODESCMOV", "VALORDESC", "PERCENTUALDESC"},
               {"EDICAODESPMOV", "TIPODESPMOV", "VALORDESP", "PERCENTUALDESP"},
               {"EDICAOEXTRA1", "TIPOEXTRA1", "VALOREXTRA1", "PERCENTUALEXTRA1"},
               {"EDICAOEXTRA2", "TIPOEXTRA2", "VALOREXTRA2", "PERCENTUALEXTRA2"}};
  // Each pair travels either as an amount or as a percentage, never both. With type V and a factor
  // of 2.5, a freight of 40 is queued as 100; with another type, a percentage of 5 stays 5, since
  // a percentage does not depend on the currency.
  for (const auto& p : pares)
    if (InteiroTipo(D, p.Edicao) == 1) {
      if (TextoTipo(D, p.Tipo) == QLatin1String("V"))
        converte(p.Valor);
      else
        copia(p.Percentual);
    }
  if (LigadoTipo(D, "USAMENSAGEMMOV1"))
    copia("CODMEN");
  if (LigadoTipo(D, "USAMENSAGEMMOV2"))
    copia("CODMEN2");
  if (InteiroTipo(D, "EDICAOMARCAVOL") != 0)
    copia("MARCA");
  copia("NUMERO");
  if (InteiroTipo(D, "EDICAOESPECIEVOL") != 0)
    copia("ESPECIE");
  if (InteiroTipo(D, "EDICAOVIATRANSP") != 0) {
    copia("CODVIATRANSPORTE");
    copia("VIADETRANSPORTE");
  }
  // Missing parameters count as 0, which turns off all five tables in the loop below.
  const int usaTab[] = {par ? par->UsaTabEstoque1() : 0, par ? par->UsaTabEstoque2() : 0,
                        par ? par->UsaTabEstoque3() : 0, par ? par->UsaTabEstoque4() : 0,
                        par ? par->UsaTabEstoque5() : 0};
  for (int n = 1; n <= 5; ++n) {
    const QByteArray edicao = QStringLiteral("EDICAOTB%1FATMOV").arg(n).toLatin1();
    const QByteArray coluna = QStringLiteral("CODTB%1FAT").arg(n).toLatin1();
    // Only bit 4 of the setting matters here: 6 has it (6 & 4 = 4) and 3 does not. For n = 2 the
    // names built are EDICAOTB2FATMOV and CODTB2FAT. The byte arrays are named variables so that
    // the pointers taken from them stay valid during the calls.
    if ((usaTab[n - 1] & 4) != 0 && InteiroTipo(D, edicao.constData()) != 0)
      copia(coluna.constData());
  }
  for (int n = 1; n <= 5; ++n) {
    const QByteArray edicao = QStringLiteral("EDICAOTB%1PCNMOV").arg(n).toLatin1();
    const QByteArray coluna = QStringLiteral("CODTB%1PCN").arg(n).toLatin1();
    if (ParametrosFinanceiros().UsaTabelaOpcional(n) && InteiroTipo(D, edicao.constData()) != 0)
      copia(coluna.constData());
  }
  for (int n = 1; n <= 3; ++n) {
    const QByteArray usa = QStringLiteral("USACAMPOLIVMOV%1").arg(n).toLatin1();
    const QByteArray coluna = QStringLiteral("CAMPOLIVRE%1").arg(n).toLatin1();
    if (LigadoTipo(D, usa.constData()))
      copia(coluna.constData());
  }
  if (InteiroTipo(D, "EDICAODESCMOV") == 1)
    copia("CODMENDESCONTO");
  if (InteiroTipo(D, "EDICAODESPMOV") == 1)
    copia("CODMENDESPESA");
  if (InteiroTipo(D, "EDICAOFRETE") == 1)
    copia("CODMENFRETE");
  if (const int cif = InteiroTipo(D, "INFORMACIFFOB"); cif >= 1 && cif <= 5)
    copia("FRETECIFOUFOB");
  copia("USADESPFINANC");
  if (EditavelTipo(D, "EDICAONATUREZA"))
    copia("IDNAT");
  if (EditavelTipo(D, "EDICAONATUREZA2"))
    copia("IDNAT2");
  if (InteiroTipo(D, "EDICAOTRANSP") != 0)
    copia("CODTRA");
  if (InteiroTipo(D, "EDICAOTRANSP2") != 0)
    copia("CODTRA2");
  if (LigadoTipo(D, "EDICAODEPARTAMENTO"))
    copia("CODDEPARTAMENTO");
  // The order's cost centre wins; the default of the destination type is used only when the order
  // has none.
  if (LigadoTipo(D, "EDITACCUSTO")) {
    if (!Valor(P, "CODCCUSTO").isNull())
      copia("CODCCUSTO");
    else if (!ValorTipo(D, "CODCCUSTO").isNull())
      adiciona(QStringLiteral("CODCCUSTO"), ValorTipo(D, "CODCCUSTO"));
  }
  if (EditavelTipo(D, "EDICAOVEN1")) {
    copia("CODVEN1");
    copia("PERCCOMISSAO");
  }
  if (EditavelTipo(D, "EDICAOVEN2")) {
    copia("CODVEN2");
    copia("PERCCOMISSAOVEN2");
  }
  if (EditavelTipo(D, "EDICAOVEN3"))
    copia("CODVEN3");
  if (EditavelTipo(D, "EDICAOVEN4"))
    copia("CODVEN4");
  const struct {
    const char *Coluna, *Edicao, *Padrao;
  } datas[] = {{"DATASAIDA", "EDICAOSAIDA", "DATASAIDA"},
               {"DATAEXTRA1", "EDICAODIGIT", "DATADIGIT"},
               {"DATAEXTRA2", "EDICAODATA", "DATADATA"},
               {"DATAENTREGA", "EDICAOENTREGA", "DATAENTREGA"}};
  // A date is taken from the order only if it can be edited and its default setting is N. The
  // delivery date is also left out when the type works with a delivery term, which is copied just
  // below instead, so the invoice does not get both from here.
  for (const auto& d : datas) {
    bool copiar = EditavelTipo(D, d.Edicao) && TextoTipo(D, d.Padrao) == QLatin1String("N");
    if (qstrcmp(d.Coluna, "DATAENTREGA") == 0)
      copiar = copiar && InteiroTipo(D, "EDICAOPRAZOENTREGA") != 1;
    if (copiar)
      copia(d.Coluna);
  }
  if (InteiroTipo(D, "EDICAOPRAZOENTREGA") == 1 && TextoTipo(D, "EDICAOENTREGA").startsWith(u'E'))
    copia("PRAZOENTREGA");
  if (InteiroTipo(D, "EDITADADOSPLACA") == 1) {
    copia("PLACA");
    copia("CODETDPLACA");
  }
  // NAONUMERADO is queued as null on purpose, next to the number kept from the order. This goes
  // through adiciona because copia would skip a null.
  if (LigadoTipo(O, "COPIANUMEROMOVFAT")) {
    copia("NUMEROMOV");
    adiciona(QStringLiteral("NAONUMERADO"), QVariant());
  }
  if (par && par->IntegradoQxTerro() && InteiroTipo(D, "VERPRJTRF") != 0) {
    copia("IDPRJ");
    copia("DATAPROGRAMACAO");
    copia("APROPRIADO");
  }
  // 1 copies the delivery contact, 2 the billing contact and 3 both.
  const int contato = InteiroTipo(D, "USACONTATO");
  if (contato == 1 || contato == 3)
    copia("IDCONTATOENTREGA");
  if (contato == 2 || contato == 3)
    copia("IDCONTATOCOBRANCA");
  if (TextoTipo(D, "SEGNUMSEQUENCIAL") == QLatin1String("E"))
    copia("SEGUNDONUMERO");
  if (InteiroTipo(D, "EDICAOCLASSMOV") != 0)
    copia("IDCLASSMOV");
  if (LigadoTipo(D, "EDITATIPOENTREGA") && LigadoTipo(O, "EDITATIPOENTREGA")) {
    copia("CODENTREGA");
    copia("DTHENTREGA");
  }
  if (TextoTipo(D, "COPIALANCTOSPFAT") == QLatin1String("D")) {
    copia("NUMEROLCTGERADO");
    copia("NUMEROLCTABERTO");
  }
  // Goes with the third case of SemConversaoMoeda: the factor is then 1, so the amounts and the
  // currency code both stay the order's.
  if (LigadoTipo(D, "EDITAMOEDAMOV") && LigadoTipo(O, "MANTERMOEDAPED"))
    copia("CODMOEVALORLIQUIDO");
  if (!Valor(P, "CODMUNSERVICO").isNull()) {
    copia("CODETDMUNSERV");
    copia("CODMUNSERVICO");
  }

  // a branch taken from the products' base location still needs one to open the type on
  QVariant filial = I.ValorCampo(QStringLiteral("CODFILIAL"));
  // AbreMovimentos needs a branch number, and a null would turn into 0. The fallback is also
  // queued, so that the inserted row carries the same branch the type was opened on.
  if (filial.isNull()) {
    filial = FCodFilial;
    I.AdicionaCampo(QStringLiteral("CODFILIAL"), filial);
  }
  // The condition asks only for rows whose CODCOLIGADA is null, so the company's existing
  // movements are not loaded just to insert one. All pending fields must be queued before
  // InsereMovimento.
  I.AbreMovimentos(FCodTmvDestino, filial.toInt(), false, QStringLiteral("(CODCOLIGADA IS NULL)"));
  const int id = I.InsereMovimento();

  if (InteiroTipo(D, "EDICAOHISTORMOV") != 0)
    CopiaHistoricoMov();
  // Complementary fields apply to a movement header when the setting is 1 or 3, and both types
  // must have them for the copy to run.
  const auto complementos = [](const TTMV* T) {
    const int c = InteiroTipo(T, "CAMPOSCOMPLEMENTARES");
    return c == 1 || c == 3;
  };
  if (complementos(D) && complementos(O))
    CopiaComplementoMov();
  if (LigadoTipo(D, "EDITABCTRBMOV") && LigadoTipo(O, "EDITABCTRBMOV"))
    CopiaBasesTributosMov();
  return id;
}

// The origin's TIPOHISTORICO picks the long or the short text column. If the destination does not
// use the long form, the text is cut to 255 characters, so one of 300 loses its last 45. An order
// without a history row still writes an empty text.
void TFaturaMov::CopiaHistoricoMov()
{
  Reabre(FQHistoricoMov.get(),
         QStringLiteral("SELECT * FROM TMOVHISTORICO") + SemBloqueio() +
             QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV "),
         {FCodColigada, Inteiro(FQPedidos.get(), "IDMOV")});
  QString historico;
  if (!FQHistoricoMov->IsEmpty())
    historico = Texto(FQHistoricoMov.get(), LigadoTipo(FTmvOrigem, "TIPOHISTORICO") ? QStringLiteral("HISTORICOLONGO")
                                                                                    : QStringLiteral("HISTORICOCURTO"));
  if (!LigadoTipo(FTmvDestino, "TIPOHISTORICO") && historico.size() > 255)
    historico = historico.left(255);
  FInsMov->AlteraHistoricoMov(QStringLiteral("HISTORICO"), {historico});
}

// Builds the query from the list of visible columns of the destination type and reads the order's
// row with it. Without such a row, the new movement's complement is left untouched.
void TFaturaMov::CopiaComplementoMov()
{
  const QString visiveis =
      ExecSQLValor(QStringLiteral(
                       "SELECT CAST(CAMPOSCOMPLMOVVISIVEIS AS TEXT) FROM TTMVEXT(NOLOCK) WHERE CODTMV=:A AND "
                       "CODCOLIGADA=:B "),
                   {FCodTmvDestino, FCodColigada}, QString())
          .toString();
  QString sql;
  SQLCamposComplemento(QStringLiteral("TMOVCOMPL"), visiveis, sql);
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(sql, {FCodColigada, Inteiro(FQPedidos.get(), "IDMOV")});
  if (q->IsEmpty())
    return;
  QStringList campos;
  QVariantList valores;
  for (int i = 0; i < q->FieldCount(); ++i) {
    const TField* f = q->Fields(i);
    const QString nome = f->FieldName.toUpper();
    // The key columns are left out: copying them would put the order's own IDMOV into the new
    // movement's row.
    if (nome == QLatin1String("CODCOLIGADA") || nome == QLatin1String("IDMOV"))
      continue;
    campos << nome;
    valores << f->Value();
  }
  if (!campos.isEmpty())
    FInsMov->AlteraComplementoMov(campos.join(u';'), valores);
}

// Copies the rate and the edited mark of each tax of the destination type that TributoCopiado
// accepts. It runs after CopiaBasesTributosMov, so where both handle a tax, the rate from here is
// written last.
void TFaturaMov::CopiaTributosMov()
{
  if (!FTmvDestino)
    return;
  const int novo = FInsMov->GetContexto()->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  const int pedido = Inteiro(FQPedidos.get(), "IDMOV");
  for (int n = 0; n < FTmvDestino->NumTributosMov(); ++n) {
    const TTributoTMV* t = FTmvDestino->GetTributoMov(n);
    if (!TributoCopiado(t))
      continue;
    // Item sequence 0 selects the tax row of the movement as a whole, not one of an item.
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral("SELECT ALIQUOTA, EDITADO FROM TTRBMOV") + SemBloqueio() +
                         QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV  AND NSEQITMMOV=:NSEQITMMOV "
                                        " AND CODTRB=:CODTRB"),
                     {FCodColigada, pedido, 0, t->CodTrb});
    // A missing row and a null column both end as 0, so the tax is still written on the new
    // movement.
    const QVariant aliquota = q->IsEmpty() ? QVariant(0) : Valor(q.get(), "ALIQUOTA");
    const QVariant editado = q->IsEmpty() ? QVariant(0) : Valor(q.get(), "EDITADO");
    FInsMov->AlteraTributoMov(novo, t->CodTrb, QStringLiteral("ALIQUOTA;EDITADO"),
                              {aliquota.isNull() ? QVariant(0) : aliquota, editado.isNull() ? QVariant(0) : editado});
  }
}

// Relies on FQTributos having been opened by MontaFatura for the current order. The null test on
// the destination type must come first, because the lookup passed to BasesTributos uses it without
// checking.
void TFaturaMov::CopiaBasesTributosMov()
{
  if (!FTmvDestino || !FQTributos->Active())
    return;
  const int novo = FInsMov->GetContexto()->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  const auto bases =
      BasesTributos(FQTributos.get(), 0, [this](const QString& Cod) { return FTmvDestino->FindTributoMov(Cod); });
  for (const TBaseTributo& b : bases)
    FInsMov->AlteraTributoMov(novo, b.CodTrb, QStringLiteral("BASEDECALCULO;ALIQUOTA;VALOR"), b.Valores);
}

void TFaturaMov::CopiaPagamentos()
{
  QStringList ids;
  // For a group the ids come from the whole selection, as this runs only while the first order is
  // handled.
  if (FAgrupado && FSelecao)
    for (int i = 0; i < FSelecao->Count(); ++i)
      ids << FSelecao->Strings(i).trimmed();
  else
    ids << QString::number(Inteiro(FQPedidos.get(), "IDMOV"));
  QVariantList valores{FCodColigada};
  QStringList marcas;
  // Builds one parameter per order. Orders 7 and 9 give the marks :ID0,:ID1, and the values become
  // company, 7, 9; the company stays first because its parameter comes first in the SQL.
  for (const QString& id : std::as_const(ids)) {
    marcas << QStringLiteral(":ID%1").arg(marcas.size());
    valores << id.toInt();
  }
  std::unique_ptr<TQXSQuery> pagamentos =
      OpenSQLQuery(QStringLiteral("SELECT IDSEQPAGTO FROM TMOVPAGTO") + SemBloqueio() +
                       QStringLiteral(" WHERE CODCOLIGADA=:1 AND IDMOV in ( ") + marcas.join(u',') +
                       QStringLiteral(" )"),
                   valores);
  TDataSet* destino = FInsMov->GetContexto()->DataSet(mcTPagamento);
  for (; !pagamentos->Eof(); pagamentos->Next()) {
    std::unique_ptr<TQXSQuery> p =
        OpenSQLQuery(QStringLiteral("SELECT * FROM TPAGTO") + SemBloqueio() +
                         QStringLiteral(" WHERE CODCOLIGADA=:1 AND IDSEQPAGTO=:2"),
                     {FCodColigada, pagamentos->FieldByName(QStringLiteral("IDSEQPAGTO"))->Value()});
    // A link whose payment row no longer turns up is passed over.
    if (p->IsEmpty())
      continue;
    // The payment form is put at the head of both lists, so the loop skips it to avoid naming it
    // twice. IDSEQPAGTO, which identifies the order's own payment, and IDLAN are not carried over.
    QStringList campos{QStringLiteral("IDFORMAPAGTO")};
    QVariantList vals{Valor(p.get(), "IDFORMAPAGTO")};
    for (int i = 0; i < p->FieldCount(); ++i) {
      const QString nome = p->Fields(i)->FieldName.toUpper();
      if (nome == QLatin1String("IDSEQPAGTO") || nome == QLatin1String("IDLAN") ||
          nome == QLatin1String("IDFORMAPAGTO"))
        continue;
      // a column the payment rows of the module do not hold stays behind
      if (destino && !destino->FindField(nome))
        continue;
      campos << nome;
      vals << p->Fields(i)->Value();
    }
    FInsMov->InserePagamento(campos.join(u';'), vals);
  }
  // Called once, after the last payment is inserted, so that it covers all of them.
  FInsMov->AtualizaValorRecebido();
}

namespace {

// One apportionment row of the order as copied: its key, its amount, its text.
struct TRateioCopiado {
  // One value for a cost centre; branch and then department for a department. The writing loop
  // reads them by these positions.
  QVariantList Chave;
  double Valor = 0;
  QString Historico;
};

}  // namespace

// The order's header apportionment rows (cost centre or department) into the new invoice.
static void CopiaRateioMov(TFaturaMov* Fat, TInsMov* I, TDataSet* Pedido, TDataSet* Linhas, const TTMV* Origem,
                           const TTMV* Destino, bool Agrupado, int CodColigada, bool Departamento)
{
  Q_UNUSED(Fat);
  QString coluna;
  // Fills coluna with the name of the column the destination type apportions by. Amounts are
  // written to that column even when it is PERCENTUAL, and PercentuaisRateioMov turns them into
  // percentages later.
  TipoRateioTexto(const_cast<TTMV*>(Destino), coluna);
  const QStringList chave = Departamento ? QStringList{QStringLiteral("CODFILIAL"), QStringLiteral("CODDEPARTAMENTO")}
                                         : QStringList{QStringLiteral("CODCCUSTO")};
  const int idPedido = Inteiro(Pedido, "IDMOV");
  double quantidade = 0;
  bool somouQuantidade = false;
  QList<TRateioCopiado> linhas;
  // Percentages of different orders cannot be added, so each is first turned into an amount. Take
  // an order of 800 with 25% and one of 200 with 50%: the amounts are 200 and 100, which add to
  // 300, or 30% of the joint 1000.
  for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
    TRateioCopiado r;
    for (const QString& c : chave)
      r.Chave << Valor(Linhas, c);
    const QVariant percentual = Valor(Linhas, "PERCENTUAL");
    double montante;
    // The basis depends on the row and the origin type: no percentage takes VALOR as it stands;
    // editable prices take a share of the order's gross value; otherwise it is a share of the
    // order's total quantity, so 25% of 40 units gives 10.
    if (percentual.isNull())
      montante = Numero(Linhas, "VALOR");
    else if (PrecoEditavel(Origem))
      montante = percentual.toDouble() / 100 * Numero(Pedido, "VALORBRUTOINTERNO");
    else {
      // The quantity is queried on first need and then kept for the remaining rows. A separate
      // flag records this, because the sum itself may be 0.
      if (!somouQuantidade) {
        quantidade = ExecSQLValor(QStringLiteral("SELECT SUM(QUANTIDADE) FROM TITMMOV WHERE CODCOLIGADA = :1 AND "
                                                 "IDMOV = :2"),
                                  {CodColigada, idPedido}, 0)
                         .toDouble();
        somouQuantidade = true;
      }
      montante = percentual.toDouble() / 100 * quantidade;
    }
    montante = ArredondaValorParametro(DecValores(), montante).ToDouble();
    // When the computed amount rounds to zero, the value the order's row holds in the
    // destination's column is used instead.
    if (std::abs(montante) < 1e-9)
      montante = Numero(Linhas, coluna);
    r.Valor = montante;
    r.Historico = Texto(Linhas, "HISTORICO");
    linhas << r;
  }
  TDataSet* destino = I->GetContexto()->DataSet(Departamento ? mcTMovRatDep : mcTMovRatCCu);
  const int novo = I->GetContexto()->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  for (const TRateioCopiado& r : std::as_const(linhas)) {
    bool existe = false;
    // Only grouped orders look for a row with the same key. A single-column key is passed to
    // Locate as a plain value, a two-column key as a list.
    if (Agrupado && destino && destino->Active())
      existe = destino->Locate(chave.join(u';'), chave.size() == 1 ? r.Chave.value(0) : QVariant(r.Chave));
    if (existe) {
      // Locate has left the dataset on the matching row, so its current amount is read from there.
      // A row already at 200 that receives 100 becomes 300, and it keeps the history text it was
      // first inserted with.
      const double soma = Numero(destino, coluna) + r.Valor;
      if (Departamento)
        I->AlteraRateioDepMov(novo, r.Chave.value(0).toInt(), r.Chave.value(1).toString(), coluna, {soma});
      else
        I->AlteraRateioCCustoMov(novo, r.Chave.value(0).toString(), coluna, {soma});
      continue;
    }
    QStringList campos = chave;
    QVariantList valores = r.Chave;
    campos << coluna;
    valores << r.Valor;
    if (!r.Historico.trimmed().isEmpty()) {
      campos << QStringLiteral("HISTORICO");
      valores << r.Historico;
    }
    if (Departamento)
      I->InsereRateioDepMov(campos.join(u';'), valores);
    else
      I->InsereRateioCCustoMov(campos.join(u';'), valores);
  }
}

void TFaturaMov::CopiaRateioCCustoMov()
{
  CopiaRateioMov(this, FInsMov.get(), FQPedidos.get(), FQRatCCuMov.get(), FTmvOrigem, FTmvDestino, FAgrupado,
                 FCodColigada, false);
}

void TFaturaMov::CopiaRateioDepMov()
{
  CopiaRateioMov(this, FInsMov.get(), FQPedidos.get(), FQRatDepMov.get(), FTmvOrigem, FTmvDestino, FAgrupado,
                 FCodColigada, true);
}

// The amounts in PERCENTUAL of the header apportionment rows turned into percentages of
// the whole invoice; the last row takes what the others leave of 100.
static void PercentuaisRateioMov(TInsMov* I, const TTMV* Origem, bool Departamento)
{
  // Needs the invoice's items to be in place already, since the totals the percentages are
  // measured against are summed from them.
  TMovimentoContexto* ctx = I->GetContexto();
  TDataSet* linhas = ctx->DataSet(Departamento ? mcTMovRatDep : mcTMovRatCCu);
  TDataSet* itens = ctx->TItmMov();
  if (!linhas || !linhas->Active() || linhas->IsEmpty())
    return;
  const int dec = DecValores();
  Currency v;
  double q = 0;
  if (itens && itens->Active()) {
    // The bookmark puts the item dataset back on its row after the walk, so callers do not find it
    // at the end.
    const TBookmark marca = itens->GetBookmark();
    for (itens->First(); !itens->Eof(); itens->Next()) {
      const double qtd = Numero(itens, "QUANTIDADE");
      // Each item's product is rounded before it is added, so the total is a sum of rounded lines.
      v += ArredondaValorParametro(dec, qtd * Numero(itens, "PRECOUNITARIO"));
      q += qtd;
    }
    if (itens->BookmarkValid(marca))
      itens->GotoBookmark(marca);
  }
  // Must come before LinhasRateio reads the rows, so that the percentages are worked out from the
  // adjusted amounts.
  if (EditavelTipo(Origem, "EDICAOPRECO") && InteiroTipo(Origem, "ACEITAPRECOZERO") == 0)
    AjustaTotalCampo(linhas, QStringLiteral("PERCENTUAL"), true, v);
  // The exact opposite of PrecoEditavel, which chose the basis in CopiaRateioMov. The two must
  // stay in step: amounts derived from quantities have to be divided by quantity, and the others
  // by value.
  const bool porQuantidade = !EditavelTipo(Origem, "EDICAOPRECO") || InteiroTipo(Origem, "ACEITAPRECOZERO") == 1;
  // The rows are read into a list before any is changed, so writing percentages does not disturb
  // the reading. Entry i of percentuais belongs to row i; amounts of 300 and 700 on a total of
  // 1000 become 30 and 70.
  const QList<TLinhaRateio> rows = LinhasRateio(linhas, Departamento, QStringLiteral("PERCENTUAL"));
  const QList<Currency> percentuais = PercentuaisRateio(rows, porQuantidade ? q : v.ToDouble(), dec);
  const int novo = ctx->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  for (int i = 0; i < rows.size(); ++i) {
    const Currency p = percentuais[i];
    if (Departamento)
      I->AlteraRateioDepMov(novo, rows[i].Filial.toInt(), rows[i].Codigo, QStringLiteral("PERCENTUAL"), {p.ToDouble()});
    else
      I->AlteraRateioCCustoMov(novo, rows[i].Codigo, QStringLiteral("PERCENTUAL"), {p.ToDouble()});
  }
}

// Only a destination with TIPORATEIO P is converted; for others the copied amounts stay. It should
// run once per invoice, after the last order, because a second run would take the finished
// percentages for amounts.
void TFaturaMov::AplicaRateiosMovimento()
{
  const bool percentual = TextoTipo(FTmvDestino, "TIPORATEIO") == QLatin1String("P");
  if (LigadoTipo(FTmvDestino, "USARRATCCU") && percentual)
    PercentuaisRateioMov(FInsMov.get(), FTmvOrigem, false);
  if (LigadoTipo(FTmvDestino, "USARRATDEP") && percentual)
    PercentuaisRateioMov(FInsMov.get(), FTmvOrigem, true);
}

// Adds the current order's amounts to the running sums. Only the origin type is consulted here;
// whether the destination accepts a sum is checked when it is written. A mask of 5 (1 + 4) sums
// discount and freight, provided each is switched on in the origin.
void TFaturaMov::AcumulaValores()
{
  const int mascara = InteiroTipo(FTmvOrigem, "SOMARVALFINFAT");
  Currency* somas[] = {&FSomaDespesa, &FSomaDesconto, &FSomaFrete, &FSomaSeguro, &FSomaExtra1, &FSomaExtra2};
  for (int i = 0; i < 6; ++i) {
    const TValorSomado& s = kSomados[i];
    if ((mascara & s.Bit) != 0 && LigadoTipo(FTmvOrigem, s.Edicao))
      *somas[i] += Currency(Numero(FQPedidos.get(), s.Coluna));
  }
}

void TFaturaMov::GravaValoresSomados()
{
  if (!FAgrupado)
    return;
  const int mascara = InteiroTipo(FTmvOrigem, "SOMARVALFINFAT");
  const Currency* somas[] = {&FSomaDespesa, &FSomaDesconto, &FSomaFrete, &FSomaSeguro, &FSomaExtra1, &FSomaExtra2};
  // Cleared first so that the header fields queued by CopiaCabecalho are not assigned a second
  // time, and cleared again at the end so that the sums do not leak into a later step.
  FInsMov->LimpaCampos();
  for (int i = 0; i < 6; ++i) {
    const TValorSomado& s = kSomados[i];
    // A sum is written only where the destination takes that pair as an amount; a pair held as a
    // percentage is not given a value. A selected sum of zero is written too.
    if ((mascara & s.Bit) != 0 && LigadoTipo(FTmvDestino, s.Edicao) &&
        TextoTipo(FTmvDestino, s.Tipo) == QLatin1String("V"))
      FInsMov->AdicionaCampo(QLatin1String(s.Coluna), somas[i]->ToDouble());
  }
  AlteraCabecalhoPendente(FInsMov.get(), FInsMov->GetContexto()->TMov());
  FInsMov->LimpaCampos();
}

namespace {

// The weight must be in use, and the second setting must not be 1, for the orders' header weights
// to be summed.
bool SomaPeso(const TTMV* Tipo, const char* Edicao, const char* Soma)
{
  return InteiroTipo(Tipo, Edicao) != 0 && InteiroTipo(Tipo, Soma) != 1;
}

}  // namespace

// Adds the current order's weights and volumes. Both types must agree for a figure to be summed,
// and GravaPesosVolumes repeats the same tests: a change in one must be made in the other, or a
// total would be written that was never gathered.
void TFaturaMov::AcumulaPesosVolumes()
{
  TDataSet* P = FQPedidos.get();
  if (SomaPeso(FTmvDestino, "EDICAOPESOLIQ", "PESOLIQMOVEASOMA") &&
      SomaPeso(FTmvOrigem, "EDICAOPESOLIQ", "PESOLIQMOVEASOMA"))
    FPesoLiquido += Currency(Numero(P, "PESOLIQUIDO"));
  if (SomaPeso(FTmvDestino, "EDICAOPESOBRU", "PESOBRUMOVEASOMA") &&
      SomaPeso(FTmvOrigem, "EDICAOPESOBRU", "PESOBRUMOVEASOMA"))
    FPesoBruto += Currency(Numero(P, "PESOBRUTO"));
  if (InteiroTipo(FTmvDestino, "EDICAOQTDEVOL") != 0 && InteiroTipo(FTmvOrigem, "EDICAOQTDEVOL") != 0)
    FQtdVolumes += Currency(Numero(P, "QUANTIDADE"));
}

void TFaturaMov::GravaPesosVolumes()
{
  // Starts from an empty pending list, so only the weights and volumes selected below reach the
  // header.
  FInsMov->LimpaCampos();
  if (SomaPeso(FTmvDestino, "EDICAOPESOLIQ", "PESOLIQMOVEASOMA") &&
      SomaPeso(FTmvOrigem, "EDICAOPESOLIQ", "PESOLIQMOVEASOMA"))
    FInsMov->AdicionaCampo(QStringLiteral("PESOLIQUIDO"), FPesoLiquido.ToDouble());
  if (SomaPeso(FTmvDestino, "EDICAOPESOBRU", "PESOBRUMOVEASOMA") &&
      SomaPeso(FTmvOrigem, "EDICAOPESOBRU", "PESOBRUMOVEASOMA"))
    FInsMov->AdicionaCampo(QStringLiteral("PESOBRUTO"), FPesoBruto.ToDouble());
  if (InteiroTipo(FTmvDestino, "EDICAOQTDEVOL") != 0 && InteiroTipo(FTmvOrigem, "EDICAOQTDEVOL") != 0)
    FInsMov->AdicionaCampo(QStringLiteral("QUANTIDADE"), FQtdVolumes.ToDouble());
  // If no figure was selected, the pending list is empty and the header is not put into edit
  // state.
  AlteraCabecalhoPendente(FInsMov.get(), FInsMov->GetContexto()->TMov());
  FInsMov->LimpaCampos();
}
