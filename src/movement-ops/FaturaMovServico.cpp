/*
 * Bills a selection of orders into one invoice and answers with the invoice's identifier, or with
 * the reason for a refusal. FaturaPedidos parses the XML request, opens a transaction or a
 * savepoint, and hands both to TFsFaturamento, which loads the orders' balances, stores the
 * movement being edited as the invoice, spreads the billed quantities over the order items and
 * then writes relations, balances and order status. The steps share the in-memory lists of that
 * object, so their order is fixed: the distribution needs the stored invoice's items, and the
 * writing needs the distribution. A refusal at any step is thrown as an exception, and
 * FaturaPedidos undoes what was written and returns the message.
 */
#include "FaturaMovServico.h"
#include "MDArmazenaMovimento.h"
#include "MDCacheAPI.h"
#include "MDDadosApp.h"
#include "MDRequisicoesMovimento.h"
#include "MDmMovimento.h"
#include "MovRelacoes.h"
#include "QXSBDE.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace {

// A refusal of the billing; its message is the outcome.
class EFsRecusa : public Exception {
public:
  using Exception::Exception;
};

// An order item with its balance. AReceber stays as it was read, and Faturado grows with each
// invoice item that takes from it, so what is still free is AReceber - Faturado. Both are in
// CodUnd, the order item's own unit.
struct TFsItemPedido {
  int IdMov = 0;
  int NSeqItmMov = 0;
  int IdPrd = 0;
  QString CodUnd;
  double AReceber = 0;
  double Faturado = 0;
};

// One item to bill, named by its order and its number in that order. Quantidade is in the unit of
// the invoice item, not of the order item. An item without a Checked element counts as ticked.
struct TFsItemRequisicao {
  int IdMov = 0;
  int NSeqItmMov = 0;
  double Quantidade = 0;
  bool Marcado = true;
};

// The order of Pedidos matters: it decides which order gives up its balance first when an item has
// to draw on others of the same product.
struct TFsRequisicao {
  QString CodColigada;
  QString CodTmvDestino;
  QList<int> Pedidos;
  QList<TFsItemRequisicao> Itens;
};

double FsArredonda(double Valor) { return std::round(Valor * 10000.0) / 10000.0; }

// Reads a whole number or refuses the request, naming the element at fault. An empty text is
// refused too, as it converts to no number.
int FsInteiro(const QString& Texto, const char* Nome)
{
  bool ok = false;
  const int v = Texto.trimmed().toInt(&ok);
  if (!ok)
    throw EFsRecusa(QStringLiteral("Requisição de faturamento inválida: %1 \"%2\".").arg(QLatin1String(Nome), Texto));
  return v;
}

// Walks the XML once, keeping the open elements in caminho, and recognises a value by its name
// together with its direct parent. That is how the IdMov list of orders is told from the IdMov
// inside an item. Unknown elements are passed over, but their children are still visited.
TFsRequisicao FsLeRequisicao(const QString& Texto)
{
  TFsRequisicao r;
  QXmlStreamReader x(Texto);
  QStringList caminho;
  TFsItemRequisicao item;
  while (!x.atEnd()) {
    // On malformed or truncated text the reader records an error and atEnd turns true, so the loop
    // ends and the check after it refuses the request.
    x.readNext();
    if (x.isEndElement()) {
      if (x.name() == QLatin1String("MovItemFatAutomatico"))
        r.Itens << item;
      // Each start element pushes one name and each end element pops one; a branch that reads the
      // element's text pops it by itself.
      caminho.removeLast();
      continue;
    }
    if (!x.isStartElement())
      continue;
    const QString nome = x.name().toString();
    // The parent has to be taken before the element's own name is pushed.
    const QString pai = caminho.isEmpty() ? QString() : caminho.last();
    caminho << nome;
    if (nome == QLatin1String("MovItemFatAutomatico")) {
      // Starts from the defaults, so that a value missing in this item is not inherited from the
      // one before.
      item = TFsItemRequisicao();
      continue;
    }
    // the lots of an item are not read here
    if (caminho.contains(QStringLiteral("listaItemLote")))
      continue;
    if (pai == QLatin1String("movCopiaFatPar") && nome == QLatin1String("CodColigada"))
      r.CodColigada = x.readElementText().trimmed();
    else if (pai == QLatin1String("movCopiaFatPar") && nome == QLatin1String("CodTmvDestino"))
      r.CodTmvDestino = x.readElementText().trimmed();
    else if (pai == QLatin1String("IdMov") && nome == QLatin1String("int"))
      r.Pedidos << FsInteiro(x.readElementText(), "IdMov");
    else if (pai == QLatin1String("MovItemFatAutomatico")) {
      // Each direct child of an item is read as text, known or not. Qt raises an error when such
      // an element holds another element, so listaItemLote has to be passed over before this
      // point.
      const QString valor = x.readElementText();
      if (nome == QLatin1String("IdMov"))
        item.IdMov = FsInteiro(valor, "IdMov");
      else if (nome == QLatin1String("NSeqItmMov"))
        item.NSeqItmMov = FsInteiro(valor, "NSeqItmMov");
      else if (nome == QLatin1String("Checked"))
        item.Marcado = valor.trimmed() == QLatin1String("1");
      else if (nome == QLatin1String("Quantidade")) {
        bool ok = false;
        // An empty quantity is 0, which DistribuiItens later skips; a text that is no number
        // refuses the whole request.
        item.Quantidade = valor.trimmed().isEmpty() ? 0 : valor.trimmed().toDouble(&ok);
        if (!valor.trimmed().isEmpty() && !ok)
          throw EFsRecusa(QStringLiteral("Requisição de faturamento inválida: Quantidade \"%1\".").arg(valor));
      }
    } else
      continue;
    // readElementText consumed the end of the element
    caminho.removeLast();
  }
  if (x.hasError())
    throw EFsRecusa(QStringLiteral("Requisição de faturamento inválida: ") + x.errorString());
  return r;
}

// Runs a statement and returns the rows it changed. Values are matched to the placeholders by
// position, whatever the placeholders are called, so the list must follow their order in the text,
// with a repeated value given again.
int FsExecuta(TDatabase* Db, const QString& SQL, const QVariantList& Valores)
{
  auto q = CreateSQLQueryDB(Db, SQL, {}, false);
  const TDatabaseKind tipo = q->DatabaseKind();
  BindValuesByPosition(q.get(), Valores, [tipo](TParam* P, const QVariant& V) { BindParamValue(P, V, tipo); });
  q->ExecSQL();
  return q->RowsAffected();
}

// The rows of an insert, a block of them per statement, each value bound by position; the
// text of a full block is built once.
void FsInsereLinhas(TDatabase* Db, const QString& Insert, const QList<QList<TSqlValue>>& Linhas)
{
  // 250 rows go out as blocks of 100, 100 and 50, and the text is built twice: for the first block
  // and for the last. All rows must have as many values as the insert has columns, since the
  // placeholders are counted on one row of the block. An empty list executes nothing.
  constexpr qsizetype bloco = 100;
  QString sql;
  qsizetype linhasDoTexto = 0;
  QList<TSqlValue> valores;
  for (qsizetype i = 0; i < Linhas.size(); i += bloco) {
    const qsizetype n = std::min<qsizetype>(bloco, Linhas.size() - i);
    if (n != linhasDoTexto) {
      QString linha = QStringLiteral("(");
      for (qsizetype k = 0; k < Linhas[i].size(); ++k)
        linha += k ? QStringLiteral(", ?") : QStringLiteral("?");
      linha += u')';
      sql = Insert;
      sql.reserve(Insert.size() + n * (linha.size() + 2));
      for (qsizetype j = 0; j < n; ++j) {
        if (j > 0)
          sql += QStringLiteral(", ");
        sql += linha;
      }
      linhasDoTexto = n;
    }
    // The values of the block's rows are laid end to end, in the same order as the placeholders.
    valores.clear();
    for (qsizetype j = i; j < i + n; ++j)
      valores << Linhas[j];
    Db->Execute(sql, valores);
  }
}

// Carries out one billing. An object serves a single call of Fatura, since its lists are filled as
// it goes and are not emptied. It neither opens nor ends a transaction; that is left to
// FaturaPedidos.
class TFsFaturamento {
public:
  TFsFaturamento(TDatabase* Db, const TFsRequisicao& R) : FDb(Db), FR(R) {}

  // Returns the invoice's identifier or throws. The request, the module and the orders are checked
  // before the invoice is stored, so those refusals come before anything is written.
  int Fatura(TdmMovimento* Modulo, const QString& CodUsuario)
  {
    FColigada = MdDadosApp()->GetCodColigada();
    // The codes are compared as text, so "01" does not match coligada 1.
    if (FR.CodColigada.isEmpty() || FR.CodColigada != QString::number(FColigada))
      throw EFsRecusa(QStringLiteral("A requisição é da coligada %1, mas a sessão está na coligada %2.")
                          .arg(FR.CodColigada)
                          .arg(FColigada));
    if (FR.Pedidos.isEmpty())
      throw EFsRecusa(QStringLiteral("Nenhum pedido foi informado para o faturamento."));
    if (!Modulo)
      throw EFsRecusa(QStringLiteral("Não há movimento em edição para o faturamento."));
    CarregaPedidos();

    // the invoice, stored as the store stores a movement
    const QString gravado = ArmazenaMovimento(Modulo->MontaRequisicao(), CodUsuario);
    // The store answers with a text: 1 to 11 digits are taken as the identifier of the stored
    // movement, anything else as its reason for refusing, which is passed on unchanged.
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,11}$"));
    if (!numero.match(gravado).hasMatch())
      throw EFsRecusa(gravado);
    FFatura = gravado.toInt();

    DistribuiItens();
    Grava();
    return FFatura;
  }

private:
  void CarregaPedidos()
  {
    // The orders the query returned, with or without items. It tells an order that has no items,
    // which is accepted, from one that does not exist, which is refused.
    QSet<int> achados;
    // the orders and their items in one read, as plain values; an order without items comes
    // with none
    QString sql = QStringLiteral(
        "SELECT M.IDMOV, I.NSEQITMMOV, I.IDPRD, I.CODUND, I.QUANTIDADEARECEBER FROM TMOV M LEFT JOIN TITMMOV I ON "
        "I.CODCOLIGADA = M.CODCOLIGADA AND I.IDMOV = M.IDMOV WHERE M.CODCOLIGADA = ? AND M.IDMOV IN (");
    QList<TSqlValue> valores{TSqlValue{FColigada, ftInteger}};
    valores.reserve(FR.Pedidos.size() + 1);
    for (int i = 0; i < FR.Pedidos.size(); ++i) {
      sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
      valores << TSqlValue{FR.Pedidos.at(i), ftInteger};
    }
    sql += QStringLiteral(") ORDER BY M.IDMOV, I.NSEQITMMOV");
    const std::unique_ptr<TSqlCursor> cursor = FDb->OpenCursor(sql, valores);
    QList<QVariantList> linhas;
    for (bool mais = true; mais;) {
      linhas.clear();
      // Fetch tells whether more rows may follow, so the rows of the last batch are still handled
      // before the loop ends.
      mais = cursor->Fetch(512, linhas);
      for (const QVariantList& l : std::as_const(linhas)) {
        achados.insert(l.at(0).toInt());
        // A NULL item number is the left join's row for an order without items.
        if (l.at(1).isNull())
          continue;
        TFsItemPedido i;
        i.IdMov = l.at(0).toInt();
        i.NSeqItmMov = l.at(1).toInt();
        i.IdPrd = l.at(2).toInt();
        i.CodUnd = l.at(3).toString().trimmed();
        i.AReceber = FsArredonda(l.at(4).toDouble());
        FItensPedido << i;
      }
    }
    // The place of each order in the selection. With orders 30 and 10 selected the query returns
    // 10 first, and the sort below puts the items of 30 ahead. The sort is stable, so items of one
    // order keep the query's order by number.
    QHash<int, int> posicao;
    for (int id : FR.Pedidos) {
      if (!achados.contains(id))
        throw EFsRecusa(QStringLiteral("Pedido %1 não encontrado na coligada %2.").arg(id).arg(FColigada));
      posicao.insert(id, posicao.size());
    }
    // the selection's order, then the items' own
    std::stable_sort(FItensPedido.begin(), FItensPedido.end(),
                     [&posicao](const TFsItemPedido& A, const TFsItemPedido& B) {
                       return posicao.value(A.IdMov) < posicao.value(B.IdMov);
                     });
    // The index stores positions in the list, so it can be built only after the sort.
    for (int i = 0; i < FItensPedido.size(); ++i)
      FIndiceItem.insert(qMakePair(FItensPedido[i].IdMov, FItensPedido[i].NSeqItmMov), i);
  }

  // Finds an order item by order and number, or null when the loaded orders have no such item. The
  // pointer leads into FItensPedido and holds only while that list is neither resized nor
  // reordered.
  TFsItemPedido* ItemPedido(int IdMov, int NSeqItmMov)
  {
    const int i = FIndiceItem.value(qMakePair(IdMov, NSeqItmMov), -1);
    return i < 0 ? nullptr : &FItensPedido[i];
  }

  // Each billed invoice item takes its quantity from its own order item and then from the
  // other order items of its product; what no order has to receive refuses the billing.
  void DistribuiItens()
  {
    // An item of the stored invoice. IdIntegracao and NSeqOrigem are matched against the order and
    // the order item of a request item. Usado keeps two request items from claiming the same
    // invoice item.
    struct TFatItem {
      int NSeq;
      int IdPrd;
      QString CodUnd;
      int IdIntegracao;
      int NSeqOrigem;
      bool Usado = false;
    };
    QList<TFatItem> fatura;
    // The items are read back from the stored invoice, because relations need the item numbers it
    // was stored with.
    ForEachSQLRecordDB(FDb,
                       QStringLiteral("SELECT NSEQITMMOV, IDPRD, CODUND, IDINTEGRACAO, NSEQORIGEM FROM TITMMOV WHERE "
                                      "CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY NSEQITMMOV"),
                       {FColigada, FFatura}, [&](TDataSet* D) {
                         fatura << TFatItem{D->Fields(0)->AsInteger(), D->Fields(1)->AsInteger(),
                                            D->Fields(2)->AsString().trimmed(), D->Fields(3)->AsInteger(),
                                            D->Fields(4)->AsInteger()};
                         // Kept for BaixaLotes, which converts lot quantities by the same units.
                         FUnidadesFatura.insert(fatura.last().NSeq, fatura.last().CodUnd);
                       });
    for (const TFsItemRequisicao& r : FR.Itens) {
      // The rounding comes first, so a quantity such as 0.00004 counts as zero and is skipped.
      if (!r.Marcado || FsArredonda(r.Quantidade) <= 0)
        continue;
      TFsItemPedido* proprio = ItemPedido(r.IdMov, r.NSeqItmMov);
      if (!proprio)
        throw EFsRecusa(QStringLiteral("O item %1 do pedido %2 não foi encontrado.").arg(r.NSeqItmMov).arg(r.IdMov));
      auto destino = std::find_if(fatura.begin(), fatura.end(), [&](const TFatItem& F) {
        return !F.Usado && F.IdIntegracao == r.IdMov && F.NSeqOrigem == r.NSeqItmMov;
      });
      if (destino == fatura.end())
        throw EFsRecusa(QStringLiteral("O item do faturamento do item %1 do pedido %2 não foi encontrado na fatura.")
                            .arg(r.NSeqItmMov)
                            .arg(r.IdMov));
      destino->Usado = true;
      // What is still to be found, in the invoice item's unit, while livre and Faturado below are
      // in the order item's unit.
      double resta = FsArredonda(r.Quantidade);
      // its own order item first, then the others of the product
      for (qsizetype k = -1; k < FItensPedido.size() && resta > 0; ++k) {
        TFsItemPedido* f = k < 0 ? proprio : &FItensPedido[k];
        // The own item already had its turn at k = -1, and the others must be of the same product.
        if (k >= 0 && (f == proprio || f->IdPrd != destino->IdPrd))
          continue;
        // Takes off what earlier request items took from this order item, so one balance is not
        // billed twice.
        const double livre = FsArredonda(f->AReceber - f->Faturado);
        if (livre <= 0)
          continue;
        // Invoice units per order unit: 12 for an order in boxes of 12 billed in pieces. It stays
        // 1 when the units are equal apart from case or when either is empty. An order item whose
        // factor is not positive is passed over.
        double fator = 1;
        if (!f->CodUnd.isEmpty() && !destino->CodUnd.isEmpty() &&
            f->CodUnd.compare(destino->CodUnd, Qt::CaseInsensitive) != 0) {
          try {
            fator = ConverteUnidade(f->CodUnd, destino->CodUnd);
          } catch (const Exception& e) {
            throw EFsRecusa(e.Message());
          }
          if (fator <= 0)
            continue;
        }
        // With 30 pieces wanted and 2 boxes of 12 free, 24 pieces are taken and 6 remain; an order
        // item with 5 free boxes then gives 6 pieces, or 0.5 box.
        const double tomado = std::min(resta, FsArredonda(livre * fator));
        // When the whole balance is taken, livre itself is used instead of dividing back, so
        // rounding cannot leave a crumb that keeps the order item open.
        const double tomadoPedido = tomado >= FsArredonda(livre * fator) ? livre : FsArredonda(tomado / fator);
        f->Faturado = FsArredonda(f->Faturado + tomadoPedido);
        FRelacoes[qMakePair(qMakePair(f->IdMov, f->NSeqItmMov), destino->NSeq)] += tomadoPedido;
        FUnidades[qMakePair(f->IdMov, f->NSeqItmMov)] = f->CodUnd;
        resta = FsArredonda(resta - tomado);
      }
      // Asking for 10 with 7 free in all the product's order items refuses the billing with 3.0000
      // missing. The invoice is already stored by then, and it is the rollback in FaturaPedidos
      // that removes it.
      if (resta > 0)
        throw EFsRecusa(QStringLiteral("O item %1 do pedido %2 não tem quantidade a receber suficiente para o "
                                       "faturamento: faltam %3.")
                            .arg(r.NSeqItmMov)
                            .arg(r.IdMov)
                            .arg(QString::number(resta, 'f', 4)));
    }
  }

  // Writes what DistribuiItens worked out. The status update comes last because it reads both the
  // order relations and the lowered balances written before it.
  void Grava()
  {
    // One process number marks all order relations of this billing, and the status update finds
    // its orders by it.
    const int processo = NovoProcessoRelacao();
    const TSqlValue coligada{FColigada, ftInteger}, fatura{FFatura, ftInteger};
    QList<QList<TSqlValue>> relacoes;
    relacoes.reserve(FR.Pedidos.size());
    // Each selected order is related to the invoice, even one from which nothing was taken, so its
    // status is worked out again as well.
    for (int pedido : FR.Pedidos)
      relacoes << QList<TSqlValue>{
          TSqlValue{pedido, ftInteger},  coligada, fatura, coligada, TSqlValue{RelacFaturamentoPedido, ftString},
          TSqlValue{processo, ftInteger}};
    FsInsereLinhas(FDb,
                   QStringLiteral("INSERT INTO TMOVRELAC (IDMOVORIGEM, CODCOLORIGEM, IDMOVDESTINO, CODCOLDESTINO, "
                                  "TIPORELAC, IDPROCESSO) VALUES "),
                   relacoes);
    relacoes.clear();
    // One row per pair of order item and invoice item, with the quantity in the order item's unit.
    for (auto it = FRelacoes.cbegin(); it != FRelacoes.cend(); ++it) {
      const auto origem = it.key().first;
      relacoes << QList<TSqlValue>{coligada,
                                   TSqlValue{origem.first, ftInteger},
                                   TSqlValue{origem.second, ftInteger},
                                   coligada,
                                   fatura,
                                   TSqlValue{it.key().second, ftInteger},
                                   TSqlValue{QVariant::fromValue(Currency(FsArredonda(it.value()))), ftBCD},
                                   TSqlValue{FUnidades.value(origem), ftString}};
    }
    FsInsereLinhas(FDb,
                   QStringLiteral(
                       "INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, "
                       "IDMOVDESTINO, NSEQITMMOVDESTINO, QUANTIDADE, CODUND) VALUES "),
                   relacoes);
    // one statement text for every item, so the database keeps it prepared
    const QString baixa = QStringLiteral(
        "UPDATE TITMMOV SET QUANTIDADEARECEBER = QUANTIDADEARECEBER - ? WHERE CODCOLIGADA = ? AND IDMOV = ? AND "
        "NSEQITMMOV = ? AND QUANTIDADEARECEBER >= ?");
    for (const TFsItemPedido& i : FItensPedido) {
      // Faturado already sums what all invoice items took, so an order item needs a single update,
      // and an untouched one needs none.
      if (i.Faturado <= 0)
        continue;
      // the balance is lowered only when it still holds what was billed
      const int mudou = FDb->Execute(baixa, {TSqlValue{i.Faturado, ftFloat}, TSqlValue{FColigada, ftInteger},
                                             TSqlValue{i.IdMov, ftInteger}, TSqlValue{i.NSeqItmMov, ftInteger},
                                             TSqlValue{FsArredonda(i.Faturado - 0.00005), ftFloat}});
      // The balance was read at the start and may have been lowered since. If 10 was read, 8
      // billed and only 5 is left now, the condition matches no row and the billing is refused
      // instead of driving the balance below zero.
      if (mudou != 1)
        throw EFsRecusa(QStringLiteral("O item %1 do pedido %2 foi alterado por outro usuário durante o faturamento.")
                            .arg(i.NSeqItmMov)
                            .arg(i.IdMov));
    }
    BaixaLotes();
    // every order "A" while some item has something to receive, else "F", in one statement
    // over the orders this process related to the invoice
    FsExecuta(FDb,
              QStringLiteral("UPDATE TMOV SET STATUS = CASE WHEN EXISTS (SELECT 1 FROM TITMMOV I WHERE I.CODCOLIGADA "
                             "= TMOV.CODCOLIGADA AND I.IDMOV = TMOV.IDMOV AND I.QUANTIDADEARECEBER > 0.00005) THEN 'A' "
                             "ELSE 'F' END WHERE CODCOLIGADA = :C AND IDMOV IN (SELECT R.IDMOVORIGEM FROM TMOVRELAC R "
                             "WHERE R.CODCOLDESTINO = :D AND R.IDMOVDESTINO = :F AND R.IDPROCESSO = :P AND "
                             "R.TIPORELAC = :T AND R.CODCOLORIGEM = :O)"),
              {FColigada, FColigada, FFatura, processo, RelacFaturamentoPedido, FColigada});
  }

  // Each lot of a billed invoice item lowers the same lot of the order items the item was
  // billed from, as far as they still hold it, with one lot relation per order lot taken;
  // a lot no order item holds lowers nothing.
  void BaixaLotes()
  {
    // A lot of an invoice item, its quantity in that item's unit.
    struct TLoteFatura {
      int NSeq;
      int IdLote;
      double Quantidade;
    };
    QList<TLoteFatura> lotes;
    ForEachSQLRecordDB(FDb,
                       QStringLiteral("SELECT NSEQITMMOV, IDLOTE, QUANTIDADE2 FROM TITMLOTEPRD WHERE CODCOLIGADA = :1 "
                                      "AND IDMOV = :2 ORDER BY NSEQITMMOV, IDLOTE"),
                       {FColigada, FFatura}, [&](TDataSet* D) {
                         // The sign of the stored quantity is dropped, so the amounts below are
                         // compared as positive numbers.
                         lotes << TLoteFatura{D->Fields(0)->AsInteger(), D->Fields(1)->AsInteger(),
                                              FsArredonda(std::abs(D->Fields(2)->AsFloat()))};
                       });
    for (const TLoteFatura& l : std::as_const(lotes)) {
      double resta = l.Quantidade;
      // Only the order items that DistribuiItens related to this invoice item are candidates,
      // visited in key order: by order, then by order item. Whatever is left of the lot after the
      // last one is not refused.
      for (auto it = FRelacoes.cbegin(); it != FRelacoes.cend() && resta > 0; ++it) {
        if (it.key().second != l.NSeq)
          continue;
        const auto origem = it.key().first;
        const QVariantList chave{FColigada, origem.first, origem.second, l.IdLote};
        // The lot's balance is read again each time, so it already reflects what a lot of another
        // invoice item took from it earlier in this loop.
        const double livre = FsArredonda(
            ExecSQLValorDB(FDb,
                           QStringLiteral("SELECT QUANTIDADEARECEBER FROM TITMLOTEPRD WHERE CODCOLIGADA = :1 AND IDMOV "
                                          "= :2 AND NSEQITMMOV = :3 AND IDLOTE = :4"),
                           chave, 0)
                .toDouble());
        if (livre <= 0)
          continue;
        // The same conversion as for the items: a lot of 18 pieces against an order lot of 1 box
        // of 12 takes 12 pieces, lowers the order lot by 1 and carries 6 on to the next order
        // item.
        const double fator = FatorUnidade(FUnidades.value(origem), FUnidadesFatura.value(l.NSeq));
        const double tomado = std::min(resta, FsArredonda(livre * fator));
        const double tomadoPedido = tomado >= FsArredonda(livre * fator) ? livre : FsArredonda(tomado / fator);
        const int mudou = ExecSQLCommandDB(
            FDb,
            QStringLiteral("UPDATE TITMLOTEPRD SET QUANTIDADEARECEBER = QUANTIDADEARECEBER - :1 WHERE CODCOLIGADA = "
                           ":2 AND IDMOV = :3 AND NSEQITMMOV = :4 AND IDLOTE = :5 AND QUANTIDADEARECEBER >= :6"),
            {tomadoPedido, FColigada, origem.first, origem.second, l.IdLote, FsArredonda(tomadoPedido - 0.00005)});
        // As with the items, an update that finds the balance no longer sufficient refuses the
        // whole billing.
        if (mudou != 1)
          throw EFsRecusa(
              QStringLiteral("O lote %1 do item %2 do pedido %3 foi alterado por outro usuário durante o faturamento.")
                  .arg(l.IdLote)
                  .arg(origem.second)
                  .arg(origem.first));
        ExecSQLCommandDB(FDb,
                         QStringLiteral("INSERT INTO TITMLOTEPRDRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, "
                                        "CODCOLDESTINO, IDMOVDESTINO, NSEQITMMOVDESTINO, IDLOTEORIGEM, IDLOTEDESTINO, "
                                        "QUANTIDADE) VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9)"),
                         {FColigada, origem.first, origem.second, FColigada, FFatura, l.NSeq, l.IdLote, l.IdLote,
                          tomadoPedido});
        resta = FsArredonda(resta - tomado);
      }
    }
  }

  // The ratio from an order item's unit to an invoice item's; 1 when either is unknown.
  static double FatorUnidade(const QString& De, const QString& Para)
  {
    if (De.isEmpty() || Para.isEmpty() || De.compare(Para, Qt::CaseInsensitive) == 0)
      return 1;
    try {
      const double f = ConverteUnidade(De, Para);
      // DistribuiItens passes over units whose factor is not positive, so the pairs in FRelacoes
      // were converted with a positive one; the 1 is only a fallback that keeps the later division
      // from meeting zero.
      return f > 0 ? f : 1;
    } catch (const Exception& e) {
      throw EFsRecusa(e.Message());
    }
  }

  // Used but not owned; the transaction on it belongs to FaturaPedidos.
  TDatabase* FDb;
  // A reference, so the request must outlive this object.
  const TFsRequisicao& FR;
  // Set first in Fatura, from the session; the statements filter by it.
  int FColigada = 0;
  // Stays 0 until the invoice is stored.
  int FFatura = 0;
  // Filled and sorted by CarregaPedidos and then fixed in length and order, as FIndiceItem holds
  // positions in it and DistribuiItens pointers.
  QList<TFsItemPedido> FItensPedido;
  QHash<QPair<int, int>, int> FIndiceItem;
  // (order, order item) and invoice item: the quantity taken, in the order item's unit
  QMap<QPair<QPair<int, int>, int>, double> FRelacoes;
  // The unit of each order item something was taken from, for the relation rows and the lot
  // conversion.
  QHash<QPair<int, int>, QString> FUnidades;
  // invoice item: its unit
  QHash<int, QString> FUnidadesFatura;
};

}  // namespace

// Returns the invoice's identifier as text, or the reason why there is none. Derived exceptions of
// Exception do not leave the main block: they end here as a message, after the work is undone.
QString FaturaPedidos(const QString& Requisicao, TdmMovimento* Modulo, const QString& CodUsuario)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // With no transaction open, this call starts and ends its own. Inside a caller's transaction it
  // uses a savepoint, so a refusal undoes the billing alone and leaves the caller's earlier work,
  // and the final commit, to the caller.
  const bool propria = !db->InTransaction();
  bool marca = false;
  try {
    // Parsed before anything is opened, so a malformed request leaves nothing to undo.
    const TFsRequisicao r = FsLeRequisicao(Requisicao);
    if (propria)
      db->StartTransaction();
    else {
      db->Execute(QStringLiteral("SAVEPOINT QXFATURAPEDIDOS"), {});
      // Set only once the savepoint exists, so a failure to create it does not lead to a rollback
      // to a missing one.
      marca = true;
    }
    TFsFaturamento faturamento(db, r);
    const int fatura = faturamento.Fatura(Modulo, CodUsuario);
    if (propria)
      db->Commit();
    else
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXFATURAPEDIDOS"), {});
    return QString::number(fatura);
  } catch (const Exception& e) {
    // The transaction may already have ended with the failure, so its state is asked again before
    // undoing.
    if (propria && db->InTransaction())
      db->Rollback();
    else if (marca && db->InTransaction()) {
      db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXFATURAPEDIDOS"), {});
      // Rolling back to a savepoint leaves it defined, so it is released as well.
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXFATURAPEDIDOS"), {});
    }
    // Identifiers have at most 11 digits, so a longer text cannot be mistaken for one. A reason of
    // "12345" is returned as "Faturamento não realizado: 12345".
    const QString motivo = e.Message();
    // a short reason would read as the identifier of an invoice
    return motivo.size() > 11 ? motivo : QStringLiteral("Faturamento não realizado: ") + motivo;
  }
}

// Makes the billing callable by its hosted name. The answer, identifier or reason, goes to the
// return file of the calling user, and the call itself returns an empty value. dmMovimentoI is
// looked up at each call, not at registration; when it is null, Fatura refuses.
void RegistraFaturamentoPedidos()
{
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovFatura"), [](const THostedCall& C) {
    WriteHostedResult(ArquivoRetornoFaturamento(C.CodUsuario), FaturaPedidos(C.Params, dmMovimentoI, C.CodUsuario));
    return QVariant();
  });
}
