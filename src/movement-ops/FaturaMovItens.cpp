// The items of the new invoice: the order's items merged by product or added, with their
// lots, boxes, history, complements, taxes and apportionments; the steps that follow the
// confirmation.
#include "FaturaMov.h"
#include "FaturaMovRegras.h"
#include "InsMov.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDFinanceiro.h"
#include "MDMovServicosDataSet.h"
#include "MDParametros.h"
#include "MDmMovimento.h"
#include "MDuMovContexto.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <cmath>
#include <utility>

using namespace faturamov;

namespace {

// The last day of the current month of the server's date.
QDate FimDoMes()
{
  // Only the server's date decides the month, and daysInMonth covers short months and leap years:
  // 10 February 2024 gives 29 February 2024.
  const QDate hoje = GetServerDate();
  return QDate(hoje.year(), hoje.month(), hoje.daysInMonth());
}

// A null date is never late, and only the day is compared, so any hour of the limit day itself
// still counts as within the limit.
bool DepoisDe(const QVariant& Data, const QDate& Limite) { return !Data.isNull() && Data.toDateTime().date() > Limite; }

// Narrows a query of the order's item rows to one item.
void FiltraItem(TDataSet* Q, int NSeqItmMov)
{
  // The filter stays on the query after the call. The caller must replace it for the next item or
  // turn it off before it reads the rows of other items.
  Q->SetFilter(QStringLiteral("NSEQITMMOV = %1").arg(NSeqItmMov));
  Q->SetFiltered(true);
}

// The item's history text as the order item holds it, cut to the short column when the
// destination keeps no long history.
QString HistoricoItem(TDataSet* Q, const TTMV* Origem, const TTMV* Destino)
{
  // An order item without a history row gives an empty text. The origin type chooses the column to
  // read and the destination type decides the cut, so a long history of 300 characters going to a
  // short destination is left with its first 255.
  QString h;
  if (!Q->IsEmpty())
    h = Texto(Q, LigadoTipo(Origem, "TIPOHISTORICO") ? QStringLiteral("HISTORICOLONGO")
                                                     : QStringLiteral("HISTORICOCURTO"));
  if (!LigadoTipo(Destino, "TIPOHISTORICO") && h.size() > 255)
    h = h.left(255);
  return h;
}

}  // namespace

// Caps a quantity by the physical balance of the product in the given location and branch, but
// only when the origin type has CONSIDERARSALDOAOFATURARPED on; otherwise the quantity comes back
// untouched. With the cap on, the result is never negative.
double TFaturaMov::LimitaSaldo(double Quantidade, const QString& CodUnd, const QString& CodLoc, int IdPrd,
                               int CodFilial)
{
  if (!LigadoTipo(FTmvOrigem, "CONSIDERARSALDOAOFATURARPED"))
    return Quantidade;
  // The balance is kept in the product's control unit while the quantity is in CodUnd. The factor
  // stays 1 when the product is not in the cache or either unit is empty.
  double fator = 1;
  if (const TCacheProdutoItem* prd = GetProdutoCache(IdPrd); prd && !prd->CodUndControle.isEmpty() && !CodUnd.isEmpty())
    fator = ConverteUnidade(prd->CodUndControle, CodUnd);
  const double saldo =
      ExecSQLValor(QStringLiteral("SELECT SALDOFISICO2 FROM TPRDLOC WHERE  CODCOLIGADA=:CODCOLIGADA AND CODLOC=:CODLOC "
                                  "AND CODFILIAL=:CODFILIAL AND IDPRD=:IDPRD"),
                   {FCodColigada, CodLoc, CodFilial, IdPrd}, 0)
          .toDouble();
  // With a balance of 10 and a factor of 12 the limit is 120: a request for 150 returns 120 and
  // one for 90 returns 90. A zero or negative balance returns 0.
  const double limite = saldo * fator;
  if (Quantidade > limite)
    return limite > 0 ? limite : 0;
  return Quantidade > 0 ? Quantidade : 0;
}

// Puts the cursor of the new invoice's items on an item of this product and tells whether there is
// one. FItemLocalizado holds the NSEQITMMOV of the last item found, with 0 for none, so that a run
// of order items of the same product needs no new search.
bool TFaturaMov::LocalizaItemProduto(int IdMov, int IdPrd)
{
  TDataSet* itens = FInsMov->GetContexto()->TItmMov();
  // The remembered item counts only while the cursor still stands on it in browse state and in the
  // same movement. A row being edited or a moved cursor falls through to the full search.
  if (FItemLocalizado != 0 && itens && itens->Active() && itens->State() == dsBrowse && !itens->IsEmpty() &&
      Inteiro(itens, "NSEQITMMOV") == FItemLocalizado && Inteiro(itens, "IDMOV") == IdMov) {
    if (const QVariant produto = Valor(itens, "IDPRD"); !produto.isNull() && produto.toInt() == IdPrd)
      return true;
  }
  // Cleared before the search so that a failed search does not leave an old item remembered.
  FItemLocalizado = 0;
  if (!FInsMov->LocalizaItemProduto(IdMov, IdPrd))
    return false;
  // Read from the row under the cursor, so it relies on the search having left the dataset on the
  // item it found.
  FItemLocalizado = Inteiro(itens, "NSEQITMMOV");
  return true;
}

// Takes the items of the current order one by one and either merges each into an invoice item of
// the same product or inserts a new one. Merged values are first noted in FMesclas by AnotaMescla
// and reach the item later through GravaMesclas, so a product repeated in many order items costs
// few writes. Until then the current value of an item must be read with ValorMesclado, not from
// the dataset.
void TFaturaMov::CopiaItens()
{
  TInsMov& I = *FInsMov;
  TMovimentoContexto* ctx = I.GetContexto();
  TDataSet* itensNovos = ctx->TItmMov();
  TDataSet* P = FQPedidos.get();
  TDataSet* Q = FQItens.get();
  const TTMV* D = FTmvDestino;
  const TTMV* O = FTmvOrigem;
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString nl = SemBloqueio();
  const int pedido = Inteiro(P, "IDMOV");
  const int novo = ctx->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  const QString codLoc = Texto(P, "CODLOC");
  const int codFilial = Inteiro(P, "CODFILIAL");
  const bool separacao = LigadoTipo(O, "SEPARACAO");
  const QString identific = TextoTipo(D, "TIPOIDENTIFIC");
  // Worked out once and kept in the member, so later orders of the same run compare their delivery
  // dates with the same limit.
  if (!FFimDoMes.isValid())
    FFimDoMes = FimDoMes();
  const QDate fimDoMes = FFimDoMes;
  // Multiplies the money values of the order to bring them to the invoice's currency; quantities
  // and percentages are not multiplied by it.
  const long double taxa = FFatorConversao;
  // lots and shares of the items, and a header share, write rows of the items: each merge
  // locates its item again
  const bool controlaLote = D && D->ControlaLote();
  const bool linhasDoItem = controlaLote || LigadoTipo(D, "USARRATCCUIT") || LigadoTipo(D, "USARRATDEPIT");
  // The remembered item survives from one order to the next only for grouped orders after the
  // first, and only when no apportionment or lot rows are written in between.
  if (linhasDoItem || LigadoTipo(D, "USARRATCCU") || LigadoTipo(D, "USARRATDEP") || !FAgrupado || FIndicePedido == 0)
    FItemLocalizado = 0;

  // The advance is in the loop header, so each continue below still moves to the next order item.
  for (PrimeiroItem(pedido); ItemDoPedido(pedido); Q->Next()) {
    if (TQXSApplication* app = QXSApplication())
      app->StepProgress();
    const int idPrd = Inteiro(Q, "IDPRD");
    const int seqPedido = Inteiro(Q, "NSEQITMMOV");
    // With P or S the destination type takes only products whose TIPO is that same letter; other
    // values of TIPOIDENTIFIC let products of either kind through.
    if (identific == QLatin1String("P") || identific == QLatin1String("S"))
      if (!ExistsSQL(QStringLiteral("SELECT TIPO FROM TPRD") + nl +
                         QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD=:IDPRD AND TIPO=:TIPO"),
                     {FCodColigada, idPrd, identific}))
        continue;
    // An empty group means no restriction. Otherwise a product without a group, or with another
    // one, is left out of the invoice.
    if (!FGrupoFaturamento.isEmpty()) {
      const QString grupo = ExecSQLValor(QStringLiteral("SELECT GRPFATURAMENTO FROM TPRD") + nl +
                                             QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD=:IDPRD"),
                                         {FCodColigada, idPrd}, QString())
                                .toString();
      if (grupo != FGrupoFaturamento)
        continue;
    }
    // CopiaLotes reads these rows without filtering them itself, so the filter must be in place
    // before either branch below calls it.
    if (FQLotes->Active())
      FiltraItem(FQLotes.get(), seqPedido);

    // Two quantities travel side by side: the open quantity of the order, and the quantity to
    // invoice, which is the separated one when the origin type works with SEPARACAO. With 10 open
    // and 6 separated, 10 goes to QUANTIDADEARECEBER and 6 to QUANTIDADE.
    const double aReceber = Numero(Q, "QUANTIDADEARECEBER");
    const double aFaturar = separacao ? Numero(Q, "QUANTIDADESEPARADA") : aReceber;
    const QVariant entrega = Valor(Q, "DATAENTREGA");
    // 0 leaves the delivery date out of the invoice item, and 2 also makes the date take part in
    // the decision to merge.
    const int editaEntrega = InteiroTipo(D, "EDITADTENTREGAIT");

    bool mescla = false;
    // The search does more than test: it leaves itensNovos on the candidate item, and the merge
    // code below reads its NSEQITMMOV and CODUND from that row.
    if (InteiroTipo(O, "NAOAGRUPARITENSPED") != 1 && LocalizaItemProduto(novo, idPrd)) {
      if (editaEntrega != 2)
        mescla = true;
      else {
        // An earlier merge may have changed the date without writing it yet, so the noted value is
        // preferred to the one in the row.
        const QVariant outra = ValorMesclado(Inteiro(itensNovos, "NSEQITMMOV"), "DATAENTREGA");
        // With different dates the items are merged only if the type does not accept repeated
        // items and the order's date falls by the end of the month. In March, a delivery on 20
        // March is merged, while one on 5 April becomes an item of its own.
        if (outra.toDateTime() == entrega.toDateTime())
          mescla = true;
        else
          mescla = !LigadoTipo(D, "ITEMREPETIDO") && !DepoisDe(entrega, fimDoMes);
      }
    }

    if (mescla) {
      const int seq = Inteiro(itensNovos, "NSEQITMMOV");
      // These readers see the values noted by earlier merges of this item, so successive sums
      // build on each other instead of starting again from the stored row.
      const auto atual = [&](const char* C) { return ValorMesclado(seq, C); };
      const auto numero = [&](const char* C) { return atual(C).toDouble(); };
      const QString und = Texto(itensNovos, "CODUND");
      const QVariant entregaNovo = atual("DATAENTREGA");
      // The values are read before the first note below, because from then on the same readers
      // would return the changed numbers: QUANTIDADE is noted first and its old value is still
      // needed for the next sums.
      const double quantidade = numero("QUANTIDADE");
      const double aReceberNovo = numero("QUANTIDADEARECEBER");
      const double financeiro = numero("VALORFINANCEIRO");
      const double despesa = numero("VALORDESP");
      const double desconto = numero("VALORDESC");
      const double total = numero("VALORTOTALITEM");
      const QString undPedido = Texto(Q, "CODUND");
      // Converts the order's unit to that of the invoice item, which keeps its own unit. With a
      // factor of 12, an item of 10 that receives 2 from the order goes to 34.
      const double fator = (undPedido.isEmpty() || und.isEmpty()) ? 1.0 : ConverteUnidade(undPedido, und);
      const auto anota = [&](const char* C, const QVariant& V) { AnotaMescla(seq, C, V); };

      // The later of the two dates wins, and a date fills an empty one. An order item without a
      // date does not erase the date already there.
      if (editaEntrega != 0 && !entrega.isNull() &&
          (entregaNovo.isNull() || entrega.toDateTime() > entregaNovo.toDateTime()))
        anota("DATAENTREGA", entrega);
      // The cap applies to the whole sum, not to the part being added: 80 in the item plus 50 from
      // the order, with a balance of 100, leaves 100.
      anota("QUANTIDADE", LimitaSaldo(quantidade + fator * aFaturar, und, codLoc, idPrd, codFilial));
      anota("QUANTIDADEARECEBER", aReceberNovo + fator * aReceber);
      anota("QUANTIDADEORIGINAL", quantidade + fator * aReceber);
      if (LigadoTipo(D, "RELACITENSFATURAMENTO")) {
        const double fin = Numero(Q, "VALORFINPEDIDO");
        anota("VALORFINANCEIRO", financeiro + (fin > 0 ? fin : Numero(Q, "VALORFINANCEIRO")));
      }
      // the invoice's value is already in its currency: only the order's is converted
      const int soma = InteiroTipo(O, "SOMARVALFINFAT");
      const struct {
        int Bit;
        const char *Usa, *Tipo, *Coluna;
        double Atual;
      } valores[] = {{128, "USADESPIT", "TIPODESPIT", "VALORDESP", despesa},
                     {64, "USADESCIT", "TIPODESCIT", "VALORDESC", desconto}};
      // With a rate of 5, a present value of 100 and 20 in the order item, the new value is 100 +
      // 20 * 5 = 200, rounded to the decimals of values.
      for (const auto& v : valores)
        if ((soma & v.Bit) != 0 && LigadoTipo(O, v.Usa) && LigadoTipo(D, v.Usa) &&
            TextoTipo(D, v.Tipo) == QLatin1String("V"))
          anota(v.Coluna,
                ArredondaValorParametro(DecValores(), double(v.Atual + Numero(Q, v.Coluna) * taxa)).ToDouble());
      // An item whose total is still zero is left at zero; the order's total is added only to a
      // total that already exists.
      if (InteiroTipo(D, "EDITAPRECOTOTIT") == 1 && !Zero(total))
        anota("VALORTOTALITEM",
              ArredondaValorParametro(DecValores(), double(total + Numero(Q, "VALORTOTALITEM") * taxa)).ToDouble());
      // lots and item shares are written against the item as changed
      if (linhasDoItem) {
        FItemLocalizado = 0;
        GravaMesclas();
      }
      if (controlaLote)
        CopiaLotes(novo, seq, fator, true);
      CopiaRateiosItem(novo, seq, true);
      continue;
    }

    // the merges so far reach their items before another item goes in
    FItemLocalizado = 0;
    // AlteraItem and InsereItem work on the same dataset, so the notes are emptied first and the
    // remembered item is forgotten, as the insertion changes the current row.
    GravaMesclas();
    // a new item
    const int dec = CasasDecimaisValor(idPrd, InteiroTipo(D, "BUSCARPRECOEM"));
    const auto converte = [&](double V) { return ArredondaValorParametro(dec, double(V * taxa)).ToDouble(); };
    // Columns that the item dataset does not have are skipped silently, which lets the same list
    // serve datasets with different columns.
    const auto adiciona = [&](const QString& C, const QVariant& V) {
      if (itensNovos->FindField(C))
        I.AdicionaCampo(C, V);
    };
    // A null in the order is not sent at all, so the field is left to whatever the insertion gives
    // it. The texto helper below differs: it sends an empty text too.
    const auto copia = [&](const char* C) {
      const QVariant v = Valor(Q, C);
      if (!v.isNull())
        adiciona(QLatin1String(C), v);
    };
    const auto texto = [&](const char* C) { adiciona(QLatin1String(C), Texto(Q, C)); };

    // From here to InsereItem the fields are only gathered. Clearing first keeps values of the
    // previous item out of this one, which matters because null columns are not sent.
    I.LimpaCampos();
    copia("IDPRD");
    copia("VALORCODIGOPRD");
    adiciona(QStringLiteral("DATAEMISSAO"), Valor(ctx->TMov(), "DATAEMISSAO"));
    if (!ValorTipo(D, "DATAORCAMENTO").isNull())
      copia("DATAORCAMENTO");
    texto("CODTBORCAMENTO");
    if (editaEntrega != 0)
      copia("DATAENTREGA");
    adiciona(QStringLiteral("QUANTIDADEARECEBER"), aReceber);
    // A new item starts with the full open quantity as its original, while QUANTIDADE may be lower
    // because of the separation or the balance.
    adiciona(QStringLiteral("QUANTIDADEORIGINAL"), aReceber);
    adiciona(QStringLiteral("QUANTIDADE"), LimitaSaldo(aFaturar, Texto(Q, "CODUND"), codLoc, idPrd, codFilial));
    if (LigadoTipo(D, "RELACITENSFATURAMENTO")) {
      // The value already worked out for the order is preferred; when it is zero or negative the
      // item's own VALORFINANCEIRO is used.
      const double fin = Numero(Q, "VALORFINPEDIDO");
      adiciona(QStringLiteral("VALORFINANCEIRO"), fin > 0 ? fin : Numero(Q, "VALORFINANCEIRO"));
    }
    if (InteiroTipo(D, "EDITAPRECOTOTIT") == 1)
      adiciona(QStringLiteral("VALORTOTALITEM"), converte(Numero(Q, "VALORTOTALITEM")));
    const QVariant preco = Valor(Q, "PRECOUNITARIO");
    if (EditavelTipo(D, "EDICAOPRECO") && !LigadoTipo(D, "PRECOMOVGERPED") && !preco.isNull())
      adiciona(QStringLiteral("PRECOUNITARIO"), converte(preco.toDouble()));
    // When the origin type has PRECOCOMDESCPED on, the discount is not copied here because the
    // unit price further down already takes it in.
    if (LigadoTipo(D, "USADESCIT") && !LigadoTipo(O, "PRECOCOMDESCPED")) {
      if (TextoTipo(D, "TIPODESCIT") == QLatin1String("V"))
        adiciona(QStringLiteral("VALORDESC"), converte(Numero(Q, "VALORDESC")));
      else
        copia("PERCENTUALDESC");
    }
    if (LigadoTipo(D, "USADESPIT")) {
      if (TextoTipo(D, "TIPODESPIT") == QLatin1String("V"))
        adiciona(QStringLiteral("VALORDESP"), converte(Numero(Q, "VALORDESP")));
      else
        copia("PERCENTUALDESP");
    }
    if (InteiroTipo(D, "USAMENSAGEMIT") != 0)
      copia("CODMEN");
    if (InteiroTipo(D, "USACAMPOLIVREIT") != 0)
      copia("CAMPOLIVRE");
    copia("CODUND");
    if (EditavelTipo(D, "EDICAONATUREZA") && InteiroTipo(D, "EDITANATIT") == 2)
      copia("IDNAT");
    if (InteiroTipo(D, "EDITACONDPGTOIT") != 0)
      copia("CODCPG");
    if (InteiroTipo(D, "USAPRATELEIRAIT") != 0)
      copia("PRATELEIRA");
    // The price goes in net of the discount. For a price of 100, a rate of 2 and a discount of 10
    // percent, the result is 200 - 20 = 180; with a discount of 15 held as an amount, it is (100 -
    // 15) * 2 = 170.
    if (InteiroTipo(O, "PRECOCOMDESCPED") == 1 && EditavelTipo(D, "EDICAOPRECO")) {
      const double p = preco.toDouble();
      const double liquido = TextoTipo(O, "TIPODESCIT") != QLatin1String("V")
                                 ? double(p * taxa - Numero(Q, "PERCENTUALDESC") / 100 * p * taxa)
                                 : double((p - Numero(Q, "VALORDESC")) * taxa);
      adiciona(QStringLiteral("PRECOUNITARIO"), ArredondaValorParametro(dec, liquido).ToDouble());
      // Set to zero so that the discount already taken off the price is not taken off again.
      if (InteiroTipo(D, "USADESCIT") != 0)
        adiciona(QStringLiteral("PERCENTUALDESC"), 0);
    }
    // The cost centre of the order item comes first, then the default of the destination type;
    // with neither, none is sent.
    if (LigadoTipo(D, "EDITACCUSTOIT")) {
      if (!Valor(Q, "CODCCUSTO").isNull())
        copia("CODCCUSTO");
      else if (!ValorTipo(D, "CODCCUSTOIT").isNull())
        adiciona(QStringLiteral("CODCCUSTO"), ValorTipo(D, "CODCCUSTOIT"));
    }
    if (EditavelTipo(D, "EDICAOREPRIT")) {
      texto("CODRPR");
      if (EditavelTipo(D, "EDICAOCOMISREPRIT"))
        copia("COMISSAOREPRES");
    }
    if (InteiroTipo(O, "USACOMISSAOPRD") == 1)
      copia("PERCENTCOMISSAO");
    // The array starts at 0 and the tables at 1, hence the n - 1 below. Without the general
    // parameters all five are 0 and no CODTB1FAT to CODTB5FAT column is copied.
    const int usaTab[] = {par ? par->UsaTabEstoque1() : 0, par ? par->UsaTabEstoque2() : 0,
                          par ? par->UsaTabEstoque3() : 0, par ? par->UsaTabEstoque4() : 0,
                          par ? par->UsaTabEstoque5() : 0};
    for (int n = 1; n <= 5; ++n) {
      const QByteArray fat = QStringLiteral("EDICAOTB%1FATIT").arg(n).toLatin1();
      const QByteArray pcn = QStringLiteral("EDICAOTB%1PCNIT").arg(n).toLatin1();
      // The table must be enabled in the destination type and have bit 2 set in the parameter. A
      // parameter of 3 passes, as 3 & 2 is not zero, and a parameter of 1 does not.
      if (LigadoTipo(D, fat.constData()) && (usaTab[n - 1] & 2) != 0)
        copia(QStringLiteral("CODTB%1FAT").arg(n).toLatin1().constData());
      if (LigadoTipo(D, pcn.constData()) && ParametrosFinanceiros().UsaTabelaOpcional(n))
        copia(QStringLiteral("CODTB%1PCN").arg(n).toLatin1().constData());
    }
    if (par && par->ContratosAtivo()) {
      copia("IDCNT");
      copia("NSEQITMCNT");
      copia("NSEQITMCNTMEDICAO");
    }
    if (par && par->IntegradoQxTerro() && InteiroTipo(D, "VERPRJTRF") != 0) {
      copia("IDPRJ");
      copia("IDTRF");
    }
    if (LigadoTipo(D, "QTDRECEBIDAUNDPEDIDO"))
      copia("QTDUNDPEDIDO");
    if (LigadoTipo(D, "EDICAODEPARTAMENTOIT"))
      texto("CODDEPARTAMENTO");
    texto("CODLOCALBN");
    if (LigadoTipo(D, "ASSOCIAOBJREPARANAIT"))
      texto("IDOBJREPARANA");
    copia("IDPRDCOMPOSTO");
    // These two columns link the invoice item back to the order item and the order. The merge
    // branch does not touch them, so an item fed by several orders keeps the link to the one that
    // created it.
    adiciona(QStringLiteral("NSEQORIGEM"), seqPedido);
    adiciona(QStringLiteral("IDINTEGRACAO"), pedido);

    CopiaCaixas(pedido, seqPedido);
    // The number returned is the key for the taxes, lots and apportionments below. The history and
    // the complements are changed without passing any key, so they depend on following the
    // insertion, while the new item is the current one.
    const int seq = I.InsereItem();
    if (InteiroTipo(D, "EDITAHISTORIT") != 0)
      CopiaHistoricoItem(pedido, seqPedido);
    // Complements are copied only when both types have them at item level, which the values 2 and
    // 3 stand for here.
    const auto complementos = [](const TTMV* T) {
      const int c = InteiroTipo(T, "CAMPOSCOMPLEMENTARES");
      return c == 2 || c == 3;
    };
    if (complementos(D) && complementos(O))
      CopiaComplementoItem(pedido, seqPedido);
    CopiaTributosItem(novo, seq);
    if (controlaLote)
      CopiaLotes(novo, seq, 1, false);
    CopiaRateiosItem(novo, seq, false);
  }
  // Removes the filter left by the last item, so that the lots of the next order are not hidden.
  if (FQLotes->Active())
    FQLotes->SetFiltered(false);
  // grouped orders keep merging into the same items until the last one
  if (!FAgrupado || UltimoPedido()) {
    FItemLocalizado = 0;
    GravaMesclas();
  }

  // Counts the rows of the whole new invoice, grid rows included, not just those of this order. An
  // order whose items were all skipped passes if an earlier grouped order already brought some.
  int itens = itensNovos->Active() ? itensNovos->RecordCount() : 0;
  if (TDataSet* grade = ctx->DataSet(mcTItmMovGrd); D && D->EditaItemGrade() && grade && grade->Active())
    itens += grade->RecordCount();
  if (itens == 0)
    throw Exception(QStringLiteral(
        "Não existem itens a serem faturados! \r\n Possivelmente o tipo dos produtos dos itens não pode ser faturado "
        "para o tipo de movimento destino."));
}

namespace {

// Gives the position of a column in the noted list, or -1 when it has no note. The comparison is
// case sensitive, so the names must be spelled the same when noting and when reading.
qsizetype PosicaoCampo(const QStringList& Campos, const char* Campo)
{
  const QLatin1StringView nome(Campo);
  for (qsizetype i = 0; i < Campos.size(); ++i)
    if (Campos.at(i) == nome)
      return i;
  return -1;
}

}  // namespace

// Returns the noted value when there is one, even if that value is null, and otherwise the value
// in the dataset. That second path reads the current row and does not look for NSeqItmMov, so the
// caller must already be on that item.
QVariant TFaturaMov::ValorMesclado(int NSeqItmMov, const char* Campo) const
{
  if (const auto m = FMesclas.constFind(NSeqItmMov); m != FMesclas.cend())
    if (const qsizetype i = PosicaoCampo(m->Campos, Campo); i >= 0)
      return m->Valores.at(i);
  return Valor(FInsMov->GetContexto()->TItmMov(), Campo);
}

void TFaturaMov::AnotaMescla(int NSeqItmMov, const char* Campo, const QVariant& Valor)
{
  // the value as the item's column would hold it, so that the next merge reads the same
  QVariant v;
  if (!Valor.isNull()) {
    const TField* f = FInsMov->GetContexto()->TItmMov()->FindFieldLatin1(Campo);
    v = f ? f->ConvertValue(Valor) : Valor;
  }
  // Creates the entry on the first note of an item. Campos and Valores run in parallel, with the
  // same index for a column and its value, so both must grow together; a repeated column replaces
  // its value instead of being added twice.
  TMescla& m = FMesclas[NSeqItmMov];
  if (const qsizetype i = PosicaoCampo(m.Campos, Campo); i >= 0)
    m.Valores[i] = v;
  else {
    m.Campos << QString::fromLatin1(Campo);
    m.Valores << v;
  }
}

void TFaturaMov::GravaMesclas()
{
  if (FMesclas.isEmpty())
    return;
  // The notes are taken out of the member before any write, so the loop runs over its own copy and
  // the member is already empty while AlteraItem executes.
  const QMap<int, TMescla> mesclas = std::exchange(FMesclas, {});
  const int novo = FInsMov->GetContexto()->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  // Items go in ascending order of NSEQITMMOV, one call for each with all its changed columns.
  // Three merges into one item that changed QUANTIDADE three times end in a single write with the
  // last sum.
  for (auto m = mesclas.cbegin(); m != mesclas.cend(); ++m)
    FInsMov->AlteraItem(novo, m.key(), m->Campos.join(u';'), m->Valores);
}

// Copies the boxes of an order item to the module's box dataset. It takes the order's keys, not
// the invoice's, and does nothing when the module has no such dataset or the item has no boxes.
void TFaturaMov::CopiaCaixas(int IdMov, int NSeqItmMov)
{
  TDataSet* caixas = FInsMov->Modulo()->qCaixaLote();
  if (!caixas)
    return;
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
      QStringLiteral(
          "SELECT A.*,ROUND(A.TOTAL,3) TOTAL2,(SELECT NUMLOTE FROM TLOTEPRD(NOLOCK) WHERE IDLOTE=A.IDLOTE AND "
          "CODCOLIGADA=A.CODCOLIGADA) NUMLOTE FROM ZITMCAIXAMOV A(NOLOCK) WHERE IDMOV=:ID AND "
          "CODCOLIGADA=:COL AND A.NSEQITMMOV=:ITEM"),
      {IdMov, FCodColigada, NSeqItmMov});
  if (q->IsEmpty())
    return;
  // Opened only after at least one box is known to exist, so items without boxes do not open it.
  if (!caixas->Active())
    caixas->Open();
  // The box rows identify the item by its NUMEROSEQUENCIAL, which is stored in their NSEQITMMOV
  // column, together with the IDMOV of the order.
  const QVariant sequencial = Valor(FQItens.get(), "NUMEROSEQUENCIAL");
  for (; !q->Eof(); q->Next()) {
    caixas->Append();
    // Columns missing from the box dataset are ignored.
    const auto atribui = [caixas](const char* C, const QVariant& V) {
      if (TField* f = caixas->FindField(QLatin1String(C)))
        f->SetValue(V);
    };
    atribui("CODCOLIGADA", FCodColigada);
    atribui("IDMOV", IdMov);
    atribui("NSEQITMMOV", sequencial);
    atribui("IDLOTE", Valor(q.get(), "IDLOTE"));
    atribui("IDPRD", Valor(q.get(), "IDPRD"));
    atribui("TOTAL", Valor(q.get(), "TOTAL2"));
    atribui("NUMBOX", Valor(q.get(), "CAIXA"));
    atribui("QUANTIDADE", Valor(q.get(), "QUANTIDADE"));
    atribui("NUMLOTE", Valor(q.get(), "NUMLOTE"));
    caixas->Post();
  }
}

void TFaturaMov::CopiaHistoricoItem(int IdMov, int NSeqItmMov)
{
  // The same query object serves each item, so it must be closed before its SQL and parameters are
  // set again.
  TDataSet* q = FQHistoricoItem.get();
  q->Close();
  PrepareSQLDataSet(q,
                    QStringLiteral("SELECT * FROM TITMMOVHISTORICO") + SemBloqueio() +
                        QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV = "
                                       ":NSEQITMMOV"),
                    {FCodColigada, IdMov, NSeqItmMov});
  q->Open();
  // The text is written even when the order item has no history row; it is then empty.
  FInsMov->AlteraHistoricoItem(QStringLiteral("HISTORICO"), {HistoricoItem(q, FTmvOrigem, FTmvDestino)});
}

void TFaturaMov::CopiaComplementoItem(int IdMov, int NSeqItmMov)
{
  const QString visiveis =
      ExecSQLValor(QStringLiteral("SELECT CAST(CAMPOSCOMPLITMMOVVISIVEIS AS TEXT) FROM TTMVEXT(NOLOCK) WHERE CODTMV=:A "
                                  "AND CODCOLIGADA=:B "),
                   {FCodTmvDestino, FCodColigada}, QString())
          .toString();
  QString sql;
  // The list of visible fields of the destination type limits what is selected. The extra
  // condition is appended with "and", so the SQL built here must already end inside a WHERE
  // clause, and the parameters must follow its order: company, movement, item.
  SQLCamposComplemento(QStringLiteral("TITMMOVCOMPL"), visiveis, sql);
  sql += QStringLiteral(" and NSEQITMMOV = :NSEQITMMOV");
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(sql, {FCodColigada, IdMov, NSeqItmMov});
  if (q->IsEmpty())
    return;
  QStringList campos;
  QVariantList valores;
  for (int i = 0; i < q->FieldCount(); ++i) {
    const QString nome = q->Fields(i)->FieldName.toUpper();
    // The keys belong to the order item. Sending them would point the complement of the new item
    // at the old one.
    if (nome == QLatin1String("CODCOLIGADA") || nome == QLatin1String("IDMOV") || nome == QLatin1String("NSEQITMMOV"))
      continue;
    campos << nome;
    valores << q->Fields(i)->Value();
  }
  if (!campos.isEmpty())
    FInsMov->AlteraComplementoItem(campos.join(u';'), valores);
}

// Brings the taxes of the order item in two passes: first bases, rates and values where both types
// allow editing the base, then the rates of the taxes that TributoCopiado accepts. IdMov and
// NSeqItmMov are those of the invoice; the order's keys come from the current rows of FQPedidos
// and FQItens.
void TFaturaMov::CopiaTributosItem(int IdMov, int NSeqItmMov)
{
  if (!FTmvDestino)
    return;
  const int seqPedido = Inteiro(FQItens.get(), "NSEQITMMOV");
  const int pedido = Inteiro(FQPedidos.get(), "IDMOV");
  // bases of the order item's tax rows
  if (LigadoTipo(FTmvOrigem, "EDITABCTRBIT") && LigadoTipo(FTmvDestino, "EDITABCTRBIT") && FQTributos->Active()) {
    const auto bases = BasesTributos(FQTributos.get(), seqPedido,
                                     [this](const QString& Cod) { return FTmvDestino->FindTributoItem(Cod); });
    for (const TBaseTributo& b : bases)
      FInsMov->AlteraTributoItem(IdMov, NSeqItmMov, b.CodTrb, QStringLiteral("BASEDECALCULO;ALIQUOTA;VALOR"),
                                 b.Valores);
  }
  // rates
  for (int n = 0; n < FTmvDestino->NumTributosItem(); ++n) {
    const TTributoTMV* t = FTmvDestino->GetTributoItem(n);
    if (!TributoCopiado(t))
      continue;
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral("SELECT ALIQUOTA, EDITADO FROM TTRBMOV") + SemBloqueio() +
                         QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV  AND NSEQITMMOV=:NSEQITMMOV "
                                        " AND CODTRB=:CODTRB"),
                     {FCodColigada, pedido, seqPedido, t->CodTrb});
    // A tax without a row in the order, or with nulls, is written as rate 0 and not edited,
    // instead of being skipped.
    const QVariant aliquota = q->IsEmpty() ? QVariant() : Valor(q.get(), "ALIQUOTA");
    const QVariant editado = q->IsEmpty() ? QVariant() : Valor(q.get(), "EDITADO");
    FInsMov->AlteraTributoItem(IdMov, NSeqItmMov, t->CodTrb, QStringLiteral("ALIQUOTA;EDITADO"),
                               {aliquota.isNull() ? QVariant(0) : aliquota, editado.isNull() ? QVariant(0) : editado});
  }
}

// Passes the lots of the current order item to the invoice item, with quantities multiplied by
// Fator into the invoice item's unit. It expects FQLotes to be filtered to that order item
// already.
void TFaturaMov::CopiaLotes(int IdMov, int NSeqItmMov, double Fator, bool Mescla)
{
  TDataSet* lotes = FQLotes.get();
  if (!lotes->Active())
    return;
  const bool separacao = LigadoTipo(FTmvOrigem, "SEPARACAO");
  TDataSet* novos = FInsMov->GetContexto()->DataSet(mcTItmLotePrd);
  struct TLote {
    int IdLote;
    double Quantidade, AReceber;
  };
  QList<TLote> lista;
  for (lotes->First(); !lotes->Eof(); lotes->Next())
    lista << TLote{Inteiro(lotes, "IDLOTE"),
                   Numero(lotes, separacao ? QStringLiteral("QUANTIDADESEPARADA") : QStringLiteral("QUANTIDADE2")),
                   Numero(lotes, "QUANTIDADEARECEBER")};
  for (const TLote& l : std::as_const(lista)) {
    // Finding the lot also places the cursor of novos on it, and the sums below read the present
    // quantities from that row. A lot with 5 that receives 2 with a factor of 12 goes to 29.
    if (Mescla && FInsMov->LocalizaLoteItem(IdMov, NSeqItmMov, l.IdLote)) {
      FInsMov->AlteraLoteItem(IdMov, NSeqItmMov, l.IdLote, QStringLiteral("QUANTIDADE2;QUANTIDADEARECEBER"),
                              {Numero(novos, "QUANTIDADE2") + Fator * l.Quantidade,
                               Numero(novos, "QUANTIDADEARECEBER") + Fator * l.AReceber});
      continue;
    }
    // A lot with nothing left to receive does not create a row, though the branch above still adds
    // its quantity to a lot already there.
    if (Zero(l.AReceber))
      continue;
    // A new lot row starts with the same number in both quantity columns.
    const double q = Fator * (separacao ? l.Quantidade : l.AReceber);
    FInsMov->InsereLoteItem(QStringLiteral("CODCOLIGADA;IDMOV;NSEQITMMOV;IDLOTE;QUANTIDADE2;QUANTIDADEARECEBER"),
                            {FCodColigada, IdMov, NSeqItmMov, l.IdLote, q, q});
  }
}

// Copies the cost centre and department shares of the current order item, adding to equal shares
// when merging. If the destination type works in percentages, the amounts are also collected in
// FRatCCuItens and FRatDepItens, from which AplicaRateiosItens later works out the percentages.
void TFaturaMov::CopiaRateiosItem(int IdMov, int NSeqItmMov, bool Mescla)
{
  const bool percentual = TextoTipo(FTmvDestino, "TIPORATEIO") == QLatin1String("P");
  QString coluna;
  TipoRateioTexto(FTmvDestino, coluna);
  if (!LigadoTipo(FTmvDestino, "USARRATCCUIT") && !LigadoTipo(FTmvDestino, "USARRATDEPIT"))
    return;
  const int seqPedido = Inteiro(FQItens.get(), "NSEQITMMOV");
  const bool porPreco = EditavelTipo(FTmvOrigem, "EDICAOPRECO") && InteiroTipo(FTmvOrigem, "ACEITAPRECOZERO") != 1;
  // The percentages of the order are turned into amounts over this base: the item's price, or its
  // quantity when the origin type has no editable price or accepts a zero price.
  const double base =
      porPreco ? CalculaPrecoItem(FQItens.get(), FTmvDestino).ToDouble() : Numero(FQItens.get(), "QUANTIDADE");
  for (const bool departamento : {false, true}) {
    if (!LigadoTipo(FTmvDestino, departamento ? "USARRATDEPIT" : "USARRATCCUIT"))
      continue;
    TDataSet* origem = departamento ? FQRatDepItens.get() : FQRatCCuItens.get();
    if (!origem->Active())
      continue;
    TDataSet* destino = FInsMov->GetContexto()->DataSet(departamento ? mcTItmMovRatDep : mcTItmMovRatCCu);
    TQXSClientDataSet* tabela = departamento ? FRatDepItens.get() : FRatCCuItens.get();
    const QStringList chave = departamento ? QStringList{QStringLiteral("CODFILIAL"), QStringLiteral("CODDEPARTAMENTO")}
                                           : QStringList{QStringLiteral("CODCCUSTO")};
    struct TLinha {
      QVariantList Chave;
      double Montante;
      QVariant Historico;
    };
    QList<TLinha> linhas;
    // The rows are read into a list under the filter, which is removed before anything is written.
    FiltraItem(origem, seqPedido);
    for (origem->First(); !origem->Eof(); origem->Next()) {
      TLinha l;
      for (const QString& c : chave)
        l.Chave << Valor(origem, c);
      const QVariant p = Valor(origem, "PERCENTUAL");
      // A share of 25 percent over a base of 200 becomes 50. Without a percentage the VALOR column
      // is used, and if the amount is still zero, the column of the destination's apportionment
      // type is tried.
      l.Montante = p.isNull() ? Numero(origem, "VALOR") : p.toDouble() / 100 * base;
      if (Zero(l.Montante))
        l.Montante = Numero(origem, coluna);
      l.Historico = Valor(origem, "HISTORICO");
      linhas << l;
    }
    origem->SetFiltered(false);

    const QString chaveItem = QStringLiteral("IDMOV;NSEQITMMOV;") + chave.join(u';');
    bool limpo = false;
    for (const TLinha& l : std::as_const(linhas)) {
      // The values must follow the order of the names in chaveItem: movement, item, then the cost
      // centre or the branch and department.
      const QVariantList k = QVariantList{IdMov, NSeqItmMov} + l.Chave;
      if (Mescla && destino && destino->Active() && destino->Locate(chaveItem, QVariant(k))) {
        const double soma = Numero(destino, coluna) + l.Montante;
        if (departamento)
          FInsMov->AlteraRateioDepItem(IdMov, NSeqItmMov, l.Chave.value(0).toInt(), l.Chave.value(1).toString(), coluna,
                                       {soma});
        else
          FInsMov->AlteraRateioCCustoItem(IdMov, NSeqItmMov, l.Chave.value(0).toString(), coluna, {soma});
        // Keeps the collected amount in step with the sum just written; otherwise the final
        // percentages would miss this order's part.
        if (percentual && tabela) {
          if (tabela->Locate(chaveItem, QVariant(k))) {
            tabela->Edit();
            tabela->FieldByName(QStringLiteral("VALOR"))
                ->SetAsFloat(tabela->FieldByName(QStringLiteral("VALOR"))->AsFloat() + l.Montante);
            tabela->Post();
          }
        }
        continue;
      }
      // A new item may already have shares from its insertion. They are deleted once, just before
      // the first share of the order goes in, so an order item without shares leaves them as they
      // are. A merge never deletes.
      if (!Mescla && !limpo) {
        if (departamento)
          FInsMov->ExcluiRateiosDepItem(IdMov, NSeqItmMov);
        else
          FInsMov->ExcluiRateiosCCustoItem(IdMov, NSeqItmMov);
        limpo = true;
      }
      QStringList campos = chave;
      QVariantList valores = l.Chave;
      campos << coluna << QStringLiteral("HISTORICO");
      valores << l.Montante << l.Historico;
      if (departamento)
        FInsMov->InsereRateioDepNoItem(IdMov, NSeqItmMov, campos.join(u';'), valores);
      else
        FInsMov->InsereRateioCCustoNoItem(IdMov, NSeqItmMov, campos.join(u';'), valores);
      if (percentual && tabela) {
        tabela->Append();
        tabela->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(IdMov);
        tabela->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(NSeqItmMov);
        for (int i = 0; i < chave.size(); ++i)
          tabela->FieldByName(chave[i])->SetValue(l.Chave.value(i));
        tabela->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(l.Montante);
        tabela->Post();
      }
    }
  }
}

// Turns the amounts collected by CopiaRateiosItem into percentages of each finished item. It has
// to run after the items are all copied and merged, because the divisor is the item's final price
// or quantity. Types that do not work in percentages leave at once.
void TFaturaMov::AplicaRateiosItens()
{
  if (TextoTipo(FTmvDestino, "TIPORATEIO") != QLatin1String("P"))
    return;
  TMovimentoContexto* ctx = FInsMov->GetContexto();
  TDataSet* itens = ctx->TItmMov();
  if (!itens || !itens->Active())
    return;
  const int dec = DecValores();
  const bool porPreco = EditavelTipo(FTmvOrigem, "EDICAOPRECO") && InteiroTipo(FTmvOrigem, "ACEITAPRECOZERO") == 0;
  // The same test chooses the base in CopiaRateiosItem, so amounts and divisor are in the same
  // measure: price with price, quantity with quantity.
  const bool divisaoPreco = EditavelTipo(FTmvOrigem, "EDICAOPRECO") && InteiroTipo(FTmvOrigem, "ACEITAPRECOZERO") != 1;
  struct TItem {
    int IdMov, Seq;
    double Valor, Quantidade;
  };
  // The items are listed first because the changes below may move the cursor of the dataset being
  // walked.
  QList<TItem> lista;
  for (itens->First(); !itens->Eof(); itens->Next())
    lista << TItem{Inteiro(itens, "IDMOV"), Inteiro(itens, "NSEQITMMOV"),
                   CalculaPrecoItem(itens, FTmvDestino).ToDouble(), Numero(itens, "QUANTIDADE")};
  for (const bool departamento : {false, true}) {
    if (!LigadoTipo(FTmvDestino, departamento ? "USARRATDEPIT" : "USARRATCCUIT"))
      continue;
    TQXSClientDataSet* tabela = departamento ? FRatDepItens.get() : FRatCCuItens.get();
    if (!tabela || !tabela->Active())
      continue;
    for (const TItem& it : std::as_const(lista)) {
      tabela->SetFilter(QStringLiteral("IDMOV = %1 AND NSEQITMMOV = %2").arg(it.IdMov).arg(it.Seq));
      tabela->SetFiltered(true);
      if (porPreco)
        AjustaTotalCampo(tabela, QStringLiteral("VALOR"), true, Currency(it.Valor));
      // The adjustment above and this reading both need the filter on the item, so it is turned
      // off only after the list is taken.
      const QList<TLinhaRateio> linhas = LinhasRateio(tabela, departamento, QStringLiteral("VALOR"));
      tabela->SetFiltered(false);
      // The percentages come in the same order as the lines, which is what lets index i join the
      // two. Amounts of 50 and 150 over an item of 200 stand for 25 and 75 percent.
      const QList<Currency> percentuais = PercentuaisRateio(linhas, divisaoPreco ? it.Valor : it.Quantidade, dec);
      for (int i = 0; i < linhas.size(); ++i) {
        const Currency p = percentuais[i];
        if (departamento)
          FInsMov->AlteraRateioDepItem(it.IdMov, it.Seq, linhas[i].Filial.toInt(), linhas[i].Codigo,
                                       QStringLiteral("PERCENTUAL"), {p.ToDouble()});
        else
          FInsMov->AlteraRateioCCustoItem(it.IdMov, it.Seq, linhas[i].Codigo, QStringLiteral("PERCENTUAL"),
                                          {p.ToDouble()});
      }
    }
  }
}

// Deletes the items that will not be invoiced: those not marked, when marking is in use, and those
// with zero quantity, when the destination type refuses them. An invoice left without items raises
// an exception.
void TFaturaMov::RemoveItensNaoFaturados()
{
  TDataSet* itens = FInsMov->GetContexto()->TItmMov();
  const bool semZero = InteiroTipo(FTmvDestino, "ACEITAITMQTDEZERO") == 0;
  const QString mensagem = QStringLiteral("Todos os itens têm quantidade zero ou não foram marcados para faturamento!");
  // Only the keys are collected during the walk; deleting here would move the cursor and could
  // skip rows.
  QList<QPair<int, int>> remover;
  int total = 0;
  for (itens->First(); !itens->Eof(); itens->Next()) {
    ++total;
    if ((FMarcaItens && Inteiro(itens, "FLAG") != 1) || (Zero(Numero(itens, "QUANTIDADE")) && semZero))
      remover << qMakePair(Inteiro(itens, "IDMOV"), Inteiro(itens, "NSEQITMMOV"));
  }
  // Checked before the first deletion, so in this case the exception leaves the items untouched.
  if (total == 0 || remover.size() == total)
    throw Exception(mensagem);
  if (remover.isEmpty())
    return;
  // The required flag of each field is saved and turned off while items are deleted, so that an
  // incomplete row does not stop the deletion. The flags and the permission to change items must
  // come back on both the normal and the failing path.
  QList<QPair<TField*, bool>> obrigatorios;
  for (int i = 0; i < itens->FieldCount(); ++i) {
    obrigatorios << qMakePair(itens->Fields(i), itens->Fields(i)->Required);
    itens->Fields(i)->Required = false;
  }
  const bool permitia = FInsMov->GetPermiteAlterarItens();
  const auto restaura = [&] {
    FInsMov->SetPermiteAlterarItens(permitia);
    for (const auto& [f, r] : std::as_const(obrigatorios))
      f->Required = r;
  };
  FInsMov->SetPermiteAlterarItens(true);
  try {
    for (const auto& [id, seq] : std::as_const(remover))
      FInsMov->ExcluiItem(id, seq);
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
  // Looks at what is really left after the deletions, in addition to the count made before them.
  if (itens->IsEmpty())
    throw Exception(mensagem);
}

// Scales the financial value of each item by the part of the order being invoiced: 4 of 10
// ordered, with a financial value of 100, gives 4 * (100 / 10) = 40. Without general parameters it
// rounds to 2 decimals.
void TFaturaMov::RecalculaValorFinPedido()
{
  TDataSet* itens = FInsMov->GetContexto()->TItmMov();
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int dec = par ? par->NumDecCusto() : 2;
  struct TItem {
    int IdMov, Seq;
    double Valor;
  };
  QList<TItem> lista;
  for (itens->First(); !itens->Eof(); itens->Next()) {
    const double pedida = Numero(itens, "QUANTIDADEORIGINAL");
    // an item whose ordered quantity is 0 keeps its value
    if (Zero(pedida))
      continue;
    lista << TItem{Inteiro(itens, "IDMOV"), Inteiro(itens, "NSEQITMMOV"),
                   ArredondaDecimal(dec, Numero(itens, "QUANTIDADE") * (Numero(itens, "VALORFINANCEIRO") / pedida))};
  }
  // Written after the walk is over, as AlteraItem works on the same dataset.
  for (const TItem& it : std::as_const(lista))
    FInsMov->AlteraItem(it.IdMov, it.Seq, QStringLiteral("VALORFINPEDIDO"), {it.Valor});
}

// Returns the NUMEROSEQUENCIAL of the items to be delivered after the end of the current month; an
// empty list means none. It changes nothing and leaves the decision to the caller.
QStringList TFaturaMov::ValidaDataEntrega()
{
  TDataSet* itens = FInsMov->GetContexto()->TItmMov();
  const QDate limite = FimDoMes();
  QStringList r;
  for (itens->First(); !itens->Eof(); itens->Next())
    if (DepoisDe(Valor(itens, "DATAENTREGA"), limite))
      r << Texto(itens, "NUMEROSEQUENCIAL");
  return r;
}
