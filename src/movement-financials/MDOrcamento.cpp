/*
 * Books a movement's item values on budget lines and, for a booking, checks that each line's use
 * stays within its budget. An entry function tests whether the control is enabled and hands the
 * movement to a control object, which reads the movement and runs two steps in a fixed order. The
 * first step reads and validates the items, spreads them over cost centres where asked, and merges
 * them into lines by cost centre or group, table and period. The second updates the line balances
 * inside a transaction, queues history and excess rows in memory, and writes them in batches. Both
 * steps share lookup maps that are filled once, so the reads must come before the code that
 * consults them.
 */
#include "MDOrcamento.h"
#include "MDCacheTMV.h"
#include "MDControleOrcamentario.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QSet>
#include <array>

namespace orcamento {

namespace {

int Coligada() { return MdDadosApp()->GetCodColigada(); }

// The budget date at midnight, the form in which it is compared with the start and end of periods.
// An invalid date gives an invalid date-time.
QVariant DataParametro(const QDate& Data) { return QDateTime(Data, QTime(0, 0)); }

// A null type, an absent field and a blank text all give Padrao. A value such as " limite " gives
// "L".
QString PrimeiraLetra(const TTMV* Tmv, const char* Campo, const QString& Padrao)
{
  const TTMVItem* i = Tmv ? Tmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  const QString t = i ? i->GetAsString().trimmed() : QString();
  return t.isEmpty() ? Padrao : t.left(1).toUpper();
}

// Zero stands for a null type, an absent field and a stored zero alike, so callers cannot tell
// them apart.
int Inteiro(const TTMV* Tmv, const char* Campo)
{
  const TTMVItem* i = Tmv ? Tmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i ? i->GetAsInteger() : 0;
}

// One item row of the movement as the control reads it.
struct TItemOrcamento {
  int NSeqItmMov = 0;
  double Quantidade = 0;
  Currency ValorUnt;
  QVariant CodCCusto;
  // only messages show it
  QVariant NumeroSequencial;
  // May be invalid when the item has no date; the constructor of TOrcamento is what refuses it.
  QDate DataOrcamento;
  QVariant CodTbOrcamento;
};

// An item's cost centre, table and budget date, as the items give them.
struct TChaveItem {
  // The texts are kept exactly as the item gives them, so two spellings that the database treats
  // as equal are two keys here and meet later through the line's signature.
  QString CCusto, Tabela;
  // Julian day of the budget date.
  qint64 Dia = 0;
  bool operator==(const TChaveItem&) const = default;
};

// Hashes the same three members that the equality compares, which QHash needs to find equal keys.
size_t qHash(const TChaveItem& K, size_t Semente = 0) { return qHashMulti(Semente, K.CCusto, K.Tabela, K.Dia); }

bool Vazio(const QVariant& V) { return V.isNull() || V.toString().trimmed().isEmpty(); }

// Multiplies in double and converts once to Currency: 3 units at 10.50 give 31.50.
Currency Produto(double Quantidade, Currency Valor) { return Currency(Quantidade * Valor.ToDouble()); }

}  // namespace

// Builds one budget line and finds its period, throwing when the date is invalid or has none. The
// columns are added in a fixed order, and other code reads the cost centre at position 1 and the
// table at position 2, so a new column must not go before them. The unnamed quantity is not used:
// Valor already holds the total.
TOrcamento::TOrcamento(TControleOrcamento* Controle, const QDate& DataOrcamento, Currency Valor, double,
                       const QString& CodTbOrcamento, const QString& CodCCusto)
    : Controle(Controle), Valor(Valor)
{
  AdicionaCampo(QStringLiteral("CODCOLIGADA"), TCampoOrcamento::ftInteger, Coligada());
  AdicionaCampo(QStringLiteral("CODCCUSTO"), TCampoOrcamento::ftString, CodCCusto);
  AdicionaCampo(QStringLiteral("CODTBORCAMENTO"), TCampoOrcamento::ftString, CodTbOrcamento);
  if (!DataOrcamento.isValid())
    throw Exception(QStringLiteral("A data que afeta o Orçamento não pode ser nula!"));
  // Periods are remembered by date in the control, so many items of one date cost one query.
  const auto lido = Controle->Periodos.constFind(DataOrcamento);
  if (lido != Controle->Periodos.constEnd()) {
    IDPERIODO = lido->first;
    IDITMPERIODO = lido->second;
  } else {
    const QVariant d = DataParametro(DataOrcamento);
    // Takes the period with STATUS 0 and its sub-period that both contain the date. With several
    // matches the lowest ids win through the ORDER BY. The date is passed four times because each
    // marker takes its own value.
    auto q = OpenSQLQuery(QStringLiteral("SELECT T.IDPERIODO, I.IDITMPERIODO FROM TPERIODOORCAMENTO T (NOLOCK), "
                                         "TITMPERIODOORCAMENTO I (NOLOCK) WHERE T.CODCOLIGADA = I.CODCOLIGADA AND "
                                         "T.IDPERIODO = I.IDPERIODO AND T.CODCOLIGADA = :1 AND T.STATUS = 0 AND "
                                         "T.DATAINICIO <= :2 AND T.DATAFIM >= :3 AND I.DATAINICIO <= :4 AND "
                                         "I.DATAFIM >= :5 ORDER BY T.IDPERIODO, I.IDITMPERIODO"),
                          {Coligada(), d, d, d, d});
    if (!q->IsEmpty()) {
      IDPERIODO = q->Fields(0)->AsInteger();
      IDITMPERIODO = q->Fields(1)->AsInteger();
    }
    // The result is stored even when the query gave no row, so the same date is not searched
    // again.
    Controle->Periodos.insert(DataOrcamento, {IDPERIODO, IDITMPERIODO});
  }
  if (IDPERIODO == 0 && IDITMPERIODO == 0)
    throw Exception(QStringLiteral("Período inválido para a data do Orçamento!"));
  // The sub-period is not added as a column: the columns also make up the header insert into
  // TORCAMENTO, which is kept per period. Assinatura adds the sub-period on its own.
  AdicionaCampo(QStringLiteral("IDPERIODO"), TCampoOrcamento::ftInteger, IDPERIODO);
}

TOrcamento::~TOrcamento() = default;

// Text that is equal for two lines exactly when they share columns and sub-period. With sub-period
// 3 and the values 1, "10", "T1" and 7 it is "4/3:1:1:2:10:2:T1:1:7".
QString TOrcamento::Assinatura() const
{
  QString s = QString::number(NumCampos()) + u'/' + QString::number(IDITMPERIODO);
  // the length first, so no value can run into the next; a null column reads as an empty one
  for (const auto& c : Campos) {
    const QString v = c->Valor.toString();
    s += u':' + QString::number(v.size()) + u':' + v;
  }
  return s;
}

void TOrcamento::AdicionaCampo(const QString& Nome, TCampoOrcamento::TTipo Tipo, const QVariant& Valor)
{
  Campos.push_back(std::make_unique<TCampoOrcamento>(Nome, Tipo, Valor));
}

TControleOrcamento::TControleOrcamento() = default;
TControleOrcamento::~TControleOrcamento() = default;

// Two switches must both be on: the general parameter for the new budget control and the movement
// type's HABILITAORCAMENTO equal to "1". An unknown type counts as disabled.
bool TControleOrcamento::OrcamentoHabilitado(const QString& CODTMV) const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p || !p->ControlarOrcamentoNovo())
    return false;
  const TTMV* t = CacheTMV()->GetTMV(CODTMV);
  const TTMVItem* i = t ? t->ProcuraCampo(QStringLiteral("HABILITAORCAMENTO")) : nullptr;
  return i && i->GetAsString().trimmed() == QLatin1String("1");
}

namespace {

// The control's work on one movement: items, lines, booking and checks.
class TExecucao {
public:
  // Indexes the lines the control already holds, so that new items join them. The map keeps plain
  // pointers; the objects belong to C.Orcamentos, and C must outlive this object.
  explicit TExecucao(TControleOrcamento& C) : C(C)
  {
    for (auto& [chave, o] : C.Orcamentos)
      FLinhas.insert(o->Assinatura(), o.get());
  }

  // Loads the settings of the movement type into the control and turns the items into budget
  // lines. It only reads from the database; the writes happen in Atualiza.
  void Prepara(const QString& CodTmv, const QString& Status, bool Compra)
  {
    C.CODTMV = CodTmv;
    FCompra = Compra;
    const TTMV* tmv = CacheTMV()->GetTMV(C.CODTMV);
    // Without a setting the effect is "N", which moves no amount, and the action on excess is "B",
    // which stops the movement.
    C.Efeito = PrimeiraLetra(tmv, "EFEITOSALDOORCA", QStringLiteral("N"));
    C.Acao = PrimeiraLetra(tmv, "LIMESTOUROORCAMENTO", QStringLiteral("B"));
    C.Rateio = Inteiro(tmv, "USARATEIOORCAMENTO");
    // Chooses the status that VerificaExcedente gives a movement without excess. With FATURA set,
    // type "1.1.05" gives "A" and "2.2.01" gives "F"; with both fields at zero it is "N".
    if (Inteiro(tmv, "GERAMOVPED") != 0 || Inteiro(tmv, "FATURA") != 0) {
      const QString p = C.CODTMV.left(3);
      C.StatusRetorno =
          p == QLatin1String("1.1") || p == QLatin1String("2.1") ? QStringLiteral("A") : QStringLiteral("F");
    } else
      C.StatusRetorno = QStringLiteral("N");
    C.Status = Status;
    QList<TItemOrcamento> itens = Itens();
    if (C.Rateio == 1 || C.Rateio == 2)
      itens = Rateia(itens);
    // Must run after the apportionment, which changes the cost centres, and before AdicionaItem,
    // which looks only at the sets filled here.
    LeVinculos(itens);
    for (const TItemOrcamento& i : itens)
      AdicionaItem(i);
  }

  // Writes the prepared lines. It opens a transaction when none is active and then commits or
  // rolls back itself; inside a caller's transaction it leaves both to the caller.
  void Atualiza()
  {
    TDatabase* db = DefaultConnection();
    const bool propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    try {
      bool atualizou = false;
      LeCabecalhos();
      // every line writes one history row: their numbers are drawn together
      if (!C.Orcamentos.empty()) {
        FIdsReservados = int(C.Orcamentos.size());
        // The returned number is the first of a block that InsereHistorico hands out one by one.
        // Three lines with a first number of 101 use 101, 102 and 103; later history rows draw
        // their own numbers.
        FProximoId = MdAutoInc()->NextValuesFor(Coligada(), QStringLiteral("T"), QStringLiteral("IDMOVORCAMENTO"),
                                                FIdsReservados);
      }
      for (auto& [chave, o] : C.Orcamentos) {
        // The call stands on the left of the || on purpose: the other way round, the first true
        // result would stop the remaining lines from being updated.
        atualizou = AtualizaSaldo(*o) || atualizou;
        // Runs right after the update because it works on the totals that the update read back
        // into the line. A reversal is not checked.
        if (C.Inclusao)
          VerificaExcedente(*o);
      }
      // the movement's reallocations are treated once per call
      if (atualizou && C.TipoOperacao == QLatin1String("7"))
        TrataRealocacao(true);
      else if (atualizou && (C.TipoOperacao == QLatin1String("0") || C.TipoOperacao == QLatin1String("1")))
        TrataRealocacao(false);
      // Comes after the reallocations, which may queue history rows too, and before the commit, so
      // everything queued belongs to the same transaction.
      GravaPendentes();
      if (propria)
        db->Commit();
    } catch (...) {
      // inside the caller's transaction what was booked before the failure keeps its rows
      if (!propria && db->InTransaction())
        try {
          // A second failure here is dropped so that the caller receives the first one.
          GravaPendentes();
        } catch (...) {
        }
      if (propria && db->InTransaction())
        db->Rollback();
      throw;
    }
  }

private:
  // Reads the movement's items in item order. The loop below takes the values by position, so the
  // column list and the indexes must change together.
  QList<TItemOrcamento> Itens()
  {
    const QString colunas = QStringLiteral(
        "I.NSEQITMMOV, I.QUANTIDADE, I.VALORUNTORCAMENTO, I.CODCCUSTO, I.NUMEROSEQUENCIAL, "
        "I.DATAORCAMENTO, I.CODTBORCAMENTO");
    QString sql;
    if (FCompra) {
      // items bought: those that no later movement took on, and not quotation rows of other kinds
      const bool cotacao = ExisteTabela(DefaultConnection(), QStringLiteral("TCCOTACAOITMMOV"));
      // DISTINCT is needed because an item with several quotation rows would come back once for
      // each of them and be booked more than once.
      sql = QStringLiteral("SELECT DISTINCT ") + colunas + QStringLiteral(" FROM TITMMOV I");
      if (cotacao)
        sql += QStringLiteral(
            " LEFT JOIN TCCOTACAOITMMOV Q ON (Q.CODCOLIGADA = I.CODCOLIGADA AND Q.IDMOV = "
            "I.IDMOV AND Q.NSEQITMMOV = I.NSEQITMMOV)");
      // The outer join with the test for null keeps the items that have no row in TITMMOVRELAC as
      // origin.
      sql += QStringLiteral(
          " LEFT JOIN TITMMOVRELAC R ON (R.CODCOLORIGEM = I.CODCOLIGADA AND R.IDMOVORIGEM = "
          "I.IDMOV AND R.NSEQITMMOVORIGEM = I.NSEQITMMOV) WHERE I.CODCOLIGADA = ? AND "
          "I.IDMOV = ? AND R.IDMOVORIGEM IS NULL");
      // Items without a quotation row have null in Q, and the test for null keeps them; the type
      // test alone would drop them.
      if (cotacao)
        sql += QStringLiteral(" AND (Q.IDMOV IS NULL OR Q.TIPOMOVCOMPRAS IN (1, -1))");
    } else
      sql = QStringLiteral("SELECT ") + colunas +
            QStringLiteral(" FROM TITMMOV I WHERE I.CODCOLIGADA = ? AND I.IDMOV = ?");
    sql += QStringLiteral(" ORDER BY I.NSEQITMMOV");
    // the rows as the connection's cursor gives them, the columns in the order of the list above
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    QList<QVariantList> linhas;
    {
      // The inner block closes the cursor as soon as the rows are in. The loop body is empty
      // because Fetch itself fills linhas.
      auto c = db->OpenCursor(sql, {TSqlValue{Coligada(), ftInteger}, TSqlValue{C.IDMOV, ftInteger}});
      while (c->Fetch(256, linhas)) {
      }
    }
    QList<TItemOrcamento> itens;
    itens.reserve(linhas.size());
    for (const QVariantList& l : linhas) {
      TItemOrcamento i;
      i.NSeqItmMov = l.value(0).toInt();
      i.Quantidade = l.value(1).toDouble();
      // A value that arrives as Currency is taken unchanged, without a detour through double. A
      // null counts as zero, and any other type is converted.
      const QVariant& v = l.value(2);
      i.ValorUnt = v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>()
                   : v.isNull()                                    ? Currency()
                                                                   : Currency(v.toDouble());
      i.CodCCusto = l.value(3);
      i.NumeroSequencial = l.value(4);
      i.DataOrcamento = l.value(5).toDate();
      i.CodTbOrcamento = l.value(6);
      itens << i;
    }
    return itens;
  }

  // Every item becomes one row per cost centre of its apportionment, the last row taking
  // what the rounding left.
  QList<TItemOrcamento> Rateia(const QList<TItemOrcamento>& Itens)
  {
    // An item without apportionment rows adds nothing here, so it reaches no budget line.
    QList<TItemOrcamento> r;
    try {
      // Decimals for rounding the shares, two when no general parameters are loaded.
      const int decimais = ParametrosGeraisAtuais() ? ParametrosGeraisAtuais()->NumDecValores() : 2;
      struct TLinha {
        int NSeq;
        QVariant CodCCusto;
        Currency Valor, Percentual;
      };
      QList<TLinha> linhas;
      // Mode 1 reads one apportionment for the whole movement, with 0 in place of the item number.
      // Mode 2 reads the rows of each item.
      const QString sql = C.Rateio == 1 ? QStringLiteral(
                                              "SELECT 0 NSEQITMMOV, CODCCUSTO, VALOR, PERCENTUAL FROM TMOVRATCCU "
                                              "WHERE CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY IDMOVRATCCU")
                                        : QStringLiteral(
                                              "SELECT NSEQITMMOV, CODCCUSTO, VALOR, PERCENTUAL FROM TITMMOVRATCCU "
                                              "WHERE CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY NSEQITMMOV, "
                                              "IDMOVRATCCU");
      ForEachSQLRecord(sql, {Coligada(), C.IDMOV}, [&](TDataSet* D) {
        linhas << TLinha{D->Fields(0)->AsInteger(), D->Fields(1)->AsVariant(), D->Fields(2)->AsCurrency(),
                         D->Fields(3)->AsCurrency()};
      });
      for (const TItemOrcamento& item : Itens) {
        QList<TLinha> minhas;
        // In mode 1 each row applies to every item; in mode 2 only the rows with the item's number
        // do.
        for (const TLinha& l : linhas)
          if (C.Rateio == 1 || l.NSeq == item.NSeqItmMov)
            minhas << l;
        // Sum of the row values, the base for the shares of rows that carry a value and no
        // percentage.
        Currency s;
        for (const TLinha& l : minhas)
          s += l.Valor;
        // The item's rounded total, which its shares must add up to.
        const Currency t = ArredondaValorParametro(decimais, item.Quantidade * item.ValorUnt.ToDouble());
        Currency a;
        for (const TLinha& l : minhas) {
          // The copy keeps the item's date, table and number. Its quantity becomes 1 so that
          // quantity times unit value later gives the share itself.
          TItemOrcamento c = item;
          c.Quantidade = 1;
          c.CodCCusto = l.CodCCusto;
          // A percentage takes precedence over a value. A total of 100.00 with three rows of 33.33
          // percent gives 33.33 each.
          if (l.Percentual > Currency()) {
            c.ValorUnt = ArredondaValorParametro(decimais, l.Percentual.ToDouble() * t.ToDouble() / 100.0);
            a += c.ValorUnt;
          } else if (l.Valor > Currency() && s != Currency()) {
            // Shares in proportion to the row values: a total of 200.00 with rows of 30 and 10
            // gives 150.00 and 50.00.
            c.ValorUnt = ArredondaValorParametro(decimais, t.ToDouble() * l.Valor.ToDouble() / s.ToDouble());
            a += c.ValorUnt;
          }
          r << c;
        }
        // Must stay inside the item loop, where the last row of r still belongs to this item. With
        // three shares of 33.33 out of 100.00 the last becomes 33.34.
        if (!minhas.isEmpty() && t - a != Currency())
          r.last().ValorUnt += t - a;
      }
    } catch (const Exception&) {
      // Callers get this one message whatever step of the apportionment failed with an Exception.
      throw Exception(QStringLiteral("Erro ao aplicar o Rateio no Orçamento!"));
    }
    return r;
  }

  // Validates one item and adds its value to a budget line. It looks first by the item's own cost
  // centre, table and date, then by the full signature, and creates a line only when both fail.
  void AdicionaItem(const TItemOrcamento& I)
  {
    // The item number as text, worked out only where a message or a new line needs it.
    const auto n = [&] { return I.NumeroSequencial.toString(); };
    if (Vazio(I.CodCCusto))
      throw EControleOrcamento(
          QStringLiteral("Controle Orçamentário : Centro de custo do item %1 não foi preenchido!").arg(n()));
    if (Vazio(I.CodTbOrcamento))
      throw EControleOrcamento(QStringLiteral("Controle Orçamentário : %1 não informado no item %2 !")
                                   .arg(QStringLiteral("O Código da Tabela do Orçamento "), n()));
    const QString ccusto = I.CodCCusto.toString();
    const QString tabela = I.CodTbOrcamento.toString();
    // the link and user checks of a cost centre and table, once per pair as the items give it
    const std::pair<QString, QString> par{ccusto, tabela};
    // A pair that passed once is not checked again. A failed check throws, so refused pairs never
    // enter the set.
    if (!FAceitos.contains(par)) {
      // The lookup uses the form in which the database compares the codes, so an item may spell
      // its cost centre differently from the link table.
      if (!FVinculos.contains(Par(ccusto, tabela)))
        throw EControleOrcamento(
            QStringLiteral("O Código %1 da tabela do orçamento do item %2 não esta vinculada ao centro de custo %3 !")
                .arg(tabela, n(), ccusto));
      if (!FUsuarios.contains(CentroComparado(ccusto)))
        throw EControleOrcamento(
            QStringLiteral("O Centro de Custo %1 do item %2 não esta associado ao usuário!").arg(ccusto, n()));
      FAceitos.insert(par);
    }
    // With effect "N" no amount moves, so zero and negative unit values are allowed there.
    if (!(I.ValorUnt > Currency()) && C.Efeito != QLatin1String("N"))
      throw EControleOrcamento(
          QStringLiteral("O valor unitário do orçamento para o item %1 deve ser maior que zero!").arg(n()));
    const Currency valor = Produto(I.Quantidade, I.ValorUnt);
    // an item of the cost centre, table and date of an earlier one goes to its line
    const TChaveItem mesmo{ccusto, tabela, I.DataOrcamento.toJulianDay()};
    // Equal keys lead to the same group and period, so the group search and the building of a line
    // can be skipped.
    if (TOrcamento* igual = FPorItem.value(mesmo, nullptr)) {
      igual->Valor += valor;
      return;
    }
    // the cost centre's group in the period of the budget date stands for it
    QString base = ccusto;
    // An invalid date skips the search and is refused when the line is built below.
    if (I.DataOrcamento.isValid()) {
      const QDateTime d = DataParametro(I.DataOrcamento).toDateTime();
      // The first group whose period contains the date ends the search, even when its code is
      // blank; the item's own cost centre then stays.
      for (const TGrupo& g : FGrupos.value(CentroComparado(ccusto)))
        if (g.Inicio.isValid() && g.Fim.isValid() && g.Inicio <= d && g.Fim >= d) {
          if (!g.Grupo.isEmpty())
            base = g.Grupo;
          break;
        }
    }
    // Built first because the signature needs the period that the constructor finds. When an equal
    // line exists, this object is dropped and only its value is added there.
    auto sonda = std::make_unique<TOrcamento>(&C, I.DataOrcamento, valor, I.Quantidade, tabela, base);
    const QString assinatura = sonda->Assinatura();
    if (TOrcamento* igual = FLinhas.value(assinatura, nullptr)) {
      igual->Valor += valor;
      FPorItem.insert(mesmo, igual);
    } else {
      // The pointers are taken before the move below. Moving the unique_ptr changes the owner, not
      // the address, so both maps stay valid as the list grows.
      FLinhas.insert(assinatura, sonda.get());
      FPorItem.insert(mesmo, sonda.get());
      // The key is the number of the item that created the line; items merged later do not change
      // it.
      C.Orcamentos.emplace_back(n(), std::move(sonda));
    }
  }

  // Cost centres and tables as the database compares them.
  static QString CentroComparado(const QString& CCusto)
  {
    return controleorcamentario::TextoComparado(QStringLiteral("CODCCUSTO"), CCusto);
  }
  static QString Par(const QString& CCusto, const QString& Tabela)
  {
    // The length in front keeps pairs apart: "1" with "23" gives "1:123", while "12" with "3"
    // gives "2:123".
    const QString c = CentroComparado(CCusto);
    return QString::number(c.size()) + u':' + c +
           controleorcamentario::TextoComparado(QStringLiteral("CODTBORCAMENTO"), Tabela);
  }

  // The rows of a statement whose last marker list takes the given texts, read in parts.
  static void PorPartes(const QString& Sql, const QVariantList& Antes, const QStringList& Textos,
                        const TDataSetMethod& Metodo)
  {
    // Limits the texts of one statement: 450 texts run as three statements of 200, 200 and 50. An
    // empty list runs none.
    constexpr int kParte = 200;
    for (int i = 0; i < Textos.size(); i += kParte) {
      const QStringList parte = Textos.mid(i, kParte);
      QVariantList valores = Antes;
      QStringList marcas;
      for (const QString& t : parte) {
        valores << t;
        // The marker number is the size of the list just after the value went in, so with one
        // value in Antes the texts start at :2.
        marcas << QStringLiteral(":%1").arg(valores.size());
      }
      ForEachSQLRecord(Sql.arg(marcas.join(QStringLiteral(", "))), valores, Metodo);
    }
  }

  // The table links, the user's cost centres and the groups of the items' cost centres, each
  // read once.
  void LeVinculos(const QList<TItemOrcamento>& Itens)
  {
    // Distinct cost centres of the items. Blank ones are left out here because AdicionaItem
    // reports them with a message of its own.
    QStringList centros;
    QSet<QString> vistos;
    for (const TItemOrcamento& i : Itens) {
      if (Vazio(i.CodCCusto))
        continue;
      const QString c = i.CodCCusto.toString();
      if (!vistos.contains(c)) {
        vistos.insert(c);
        centros << c;
      }
    }
    if (centros.isEmpty())
      return;
    PorPartes(QStringLiteral("SELECT CODCCUSTO, CODTBORCAMENTO FROM TTBORCAMENTOCCUSTO (NOLOCK) WHERE CODCOLIGADA = "
                             ":1 AND CODCCUSTO IN (%1)"),
              {Coligada()}, centros,
              [&](TDataSet* D) { FVinculos.insert(Par(D->Fields(0)->AsString(), D->Fields(1)->AsString())); });
    // Two values come before the texts here, so the cost centres start at :3.
    PorPartes(QStringLiteral("SELECT CODCCUSTO FROM TUSUARIOCCUSTO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODUSUARIO = "
                             ":2 AND CODCCUSTO IN (%1)"),
              {Coligada(), MdDadosApp()->GetCodUsuario()}, centros,
              [&](TDataSet* D) { FUsuarios.insert(CentroComparado(D->Fields(0)->AsString())); });
    PorPartes(QStringLiteral("SELECT A.CODCCUSTO, A.CODAGPCCUSTO, P.DATAINICIO, P.DATAFIM FROM TAGRUPACCUSTO A "
                             "(NOLOCK), TPERIODOORCAMENTO P (NOLOCK) WHERE A.CODCOLIGADA = P.CODCOLIGADA AND "
                             "A.IDPERIODO = P.IDPERIODO AND A.CODCOLIGADA = :1 AND A.CODCCUSTO IN (%1)"),
              {Coligada()}, centros, [&](TDataSet* D) {
                // A null start or end becomes an invalid date-time, and AdicionaItem passes over
                // groups with an invalid bound.
                FGrupos[CentroComparado(D->Fields(0)->AsString())]
                    << TGrupo{D->Fields(1)->AsString().trimmed(),
                              D->Fields(2)->IsNull() ? QDateTime() : D->Fields(2)->AsDateTime(),
                              D->Fields(3)->IsNull() ? QDateTime() : D->Fields(3)->AsDateTime()};
              });
  }

  // The headers of the lines' keys and the movement's excess by line, read once.
  void LeCabecalhos()
  {
    // Needs the lines to be complete, since it reads the cost centre or group from their columns.
    QStringList centros;
    QSet<QString> vistos;
    for (auto& [chave, o] : C.Orcamentos) {
      const QString c = o->Campos.at(1)->Valor.toString();
      if (!vistos.contains(c)) {
        vistos.insert(c);
        centros << c;
      }
    }
    if (!centros.isEmpty())
      PorPartes(QStringLiteral("SELECT CODCCUSTO, CODTBORCAMENTO, IDPERIODO, IDORCAMENTO FROM TORCAMENTO (NOLOCK) "
                               "WHERE CODCOLIGADA = :1 AND CODCCUSTO IN (%1) ORDER BY IDORCAMENTO"),
                {Coligada()}, centros, [&](TDataSet* D) {
                  // A header without a period gets -1, which keeps it apart from one with period
                  // 0.
                  const QString k = ChaveCabecalho(D->Fields(0)->AsString(), D->Fields(1)->AsString(),
                                                   D->Fields(2)->IsNull() ? -1 : D->Fields(2)->AsInteger());
                  // The rows come in order of IDORCAMENTO and the first one stays, so among
                  // headers with equal keys the lowest id is used.
                  if (!FCabecalhos.contains(k))
                    FCabecalhos.insert(k, D->Fields(3)->AsInteger());
                });
    // Several excess rows of one line are summed, because AtualizaSaldo gives the whole amount
    // back in one update.
    ForEachSQLRecord(QStringLiteral("SELECT IDORCAMENTO, IDPERIODO, IDITMPERIODO, SUM(VALOR) FROM TEXCEDEORCAMENTO "
                                    "WHERE CODCOLIGADA = :1 AND IDMOV = :2 GROUP BY IDORCAMENTO, IDPERIODO, "
                                    "IDITMPERIODO"),
                     {Coligada(), C.IDMOV}, [&](TDataSet* D) {
                       FExcessos.insert(ChaveLinha(D->Fields(0)->AsInteger(), D->Fields(1)->AsInteger(),
                                                   D->Fields(2)->AsInteger()),
                                        D->Fields(3)->AsCurrency());
                     });
  }

  static QString ChaveCabecalho(const QString& CCusto, const QString& Tabela, int Periodo)
  {
    return Par(CCusto, Tabela) + u'|' + QString::number(Periodo);
  }
  static QString ChaveLinha(int Orcamento, int Periodo, int ItmPeriodo)
  {
    return QStringLiteral("%1|%2|%3").arg(Orcamento).arg(Periodo).arg(ItmPeriodo);
  }
  QString ChaveCabecalho(const TOrcamento& O) const
  {
    return ChaveCabecalho(O.Campos.at(1)->Valor.toString(), O.Campos.at(2)->Valor.toString(), O.IDPERIODO);
  }

  // The columns come back in the order in which LeValores lists its targets. Changing one list
  // without the other would put amounts into the wrong fields.
  static QString Retorno()
  {
    return QStringLiteral(
        " RETURNING VALORORCADO, VALORREAL, VALOROPCIONAL1, VALOROPCIONAL2, VALORCEDIDO, VALORRECEBIDO, "
        "VALOREXCEDENTE");
  }

  // The four key values in the order of the UPDATE's WHERE clause and of the first columns of the
  // line insert.
  QList<TSqlValue> ChaveSql(const TOrcamento& O) const
  {
    return {TSqlValue{Coligada(), ftInteger}, TSqlValue{O.IDORCAMENTO, ftInteger}, TSqlValue{O.IDPERIODO, ftInteger},
            TSqlValue{O.IDITMPERIODO, ftInteger}};
  }
  // Passes each amount as a Currency value typed ftBCD, so it does not go through double.
  static QList<TSqlValue> Quantias(std::initializer_list<Currency> Valores)
  {
    QList<TSqlValue> r;
    for (const Currency& v : Valores)
      r << TSqlValue{QVariant::fromValue(v), ftBCD};
    return r;
  }

  // Runs the write and keeps what the line holds afterwards; false when it returned none.
  static bool LeValores(TOrcamento& O, const QString& Sql, const QList<TSqlValue>& Valores)
  {
    // A false result tells AtualizaSaldo that the line does not exist yet.
    return controleorcamentario::LeQuantiasRetornadas(Sql, Valores,
                                                      {&O.VALORORCADO, &O.VALORREAL, &O.VALOROPCIONAL1,
                                                       &O.VALOROPCIONAL2, &O.VALORCEDIDO, &O.VALORRECEBIDO,
                                                       &O.VALOREXCEDENTE});
  }

  // The server time is read at first use and kept, so the history and excess rows of one run carry
  // the same time.
  QDateTime Agora()
  {
    if (!FAgora.isValid())
      FAgora = GetServerDateTime();
    return FAgora;
  }

  // The four amounts of the effect letter; true when an existing line was updated.
  bool AtualizaSaldo(TOrcamento& O)
  {
    // Values in the order of the columns, ready for the header insert further down.
    QVariantList valores;
    for (const auto& c : O.Campos)
      valores << (c->Tipo == TCampoOrcamento::ftInteger ? QVariant(c->Valor.toInt()) : QVariant(c->Valor.toString()));
    const QString cabecalho = ChaveCabecalho(O);
    // Zero means that no header exists for this cost centre, table and period.
    O.IDORCAMENTO = FCabecalhos.value(cabecalho, 0);
    // All four are cleared because the effect letter sets at most one of them.
    O.AtuOrcado = O.AtuReal = O.AtuOpcional1 = O.AtuOpcional2 = Currency();
    const QChar e = C.Efeito.isEmpty() ? QChar(u'N') : C.Efeito.at(0);
    // A booking adds and a reversal subtracts; the letters I, D, P and C turn the sign once more.
    // Reversing 50.00 with effect "D" makes mais -50.00 and AtuReal +50.00.
    const Currency mais = C.Inclusao ? O.Valor : -O.Valor;
    switch (e.unicode()) {
    case u'U': O.AtuOrcado = mais; break;
    case u'I': O.AtuOrcado = -mais; break;
    case u'A': O.AtuReal = mais; break;
    case u'D': O.AtuReal = -mais; break;
    case u'M': O.AtuOpcional1 = mais; break;
    case u'P': O.AtuOpcional1 = -mais; break;
    case u'T': O.AtuOpcional2 = mais; break;
    case u'C': O.AtuOpcional2 = -mais; break;
    // No amount moves, but the line is still read back and gets its history row.
    default: break;
    }
    if (O.IDORCAMENTO == 0) {
      // a header that cannot be written stops the booking
      O.IDORCAMENTO = MdAutoInc()->NextValueColigada(Coligada(), QStringLiteral("IDORCAMENTO"), QStringLiteral("T"));
      QStringList nomes, marcas;
      for (const auto& c : O.Campos) {
        nomes << c->Nome;
        marcas << QStringLiteral(":") + c->Nome;
      }
      ExecSQLCommand(QStringLiteral("INSERT INTO TORCAMENTO (") + nomes.join(QStringLiteral(", ")) +
                         QStringLiteral(", IDORCAMENTO) VALUES (") + marcas.join(QStringLiteral(", ")) +
                         QStringLiteral(", :IDORCAMENTO)"),
                     valores + QVariantList{O.IDORCAMENTO});
      // Lets a later line of the same header, for instance one in another sub-period, find it
      // instead of inserting a second header.
      FCabecalhos.insert(cabecalho, O.IDORCAMENTO);
      InsereLinha(O);
      // A line just created reports false, so on its own it does not make Atualiza treat the
      // reallocations.
      return false;
    }
    // the movement's excess on the line is given back to it
    const QString linha = ChaveLinha(O.IDORCAMENTO, O.IDPERIODO, O.IDITMPERIODO);
    // a line met again sees what was written on it before
    if (FPendentes.contains(linha))
      GravaPendentes();
    // The amount may include excess recorded earlier in this same run. That was flushed to the
    // line just above, so the subtraction below removes something the row really holds.
    const auto excesso = FExcessos.constFind(linha);
    const Currency ex = excesso == FExcessos.constEnd() ? Currency() : *excesso;
    // The amounts are added inside the statement, so no balance read earlier is written back, and
    // RETURNING delivers the totals after the change.
    static const QString atualiza =
        QStringLiteral(
            "UPDATE TITMORCAMENTO SET VALORORCADO = VALORORCADO + ?, VALORREAL = VALORREAL + ?, "
            "VALOROPCIONAL1 = VALOROPCIONAL1 + ?, VALOROPCIONAL2 = VALOROPCIONAL2 + ?, VALOREXCEDENTE = "
            "VALOREXCEDENTE - ? WHERE CODCOLIGADA = ? AND IDORCAMENTO = ? AND IDPERIODO = ? AND "
            "IDITMPERIODO = ?") +
        Retorno();
    // The order follows the question marks: four increments, the excess to take off, then the key.
    // When no row matched, the line is created instead.
    if (!LeValores(O, atualiza, Quantias({O.AtuOrcado, O.AtuReal, O.AtuOpcional1, O.AtuOpcional2, ex}) + ChaveSql(O))) {
      InsereLinha(O);
      return false;
    }
    // InsereLinha writes its own history row, so each path through this method leaves exactly one.
    GravaHistorico(O);
    if (excesso != FExcessos.constEnd()) {
      // a reversal records no excess: its removals wait for the end
      if (C.Inclusao)
        ExecSQLCommand(QStringLiteral("DELETE FROM TEXCEDEORCAMENTO WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND "
                                      "IDORCAMENTO = :3 AND IDPERIODO = :4 AND IDITMPERIODO = :5"),
                       {Coligada(), C.IDMOV, O.IDORCAMENTO, O.IDPERIODO, O.IDITMPERIODO});
      else
        FApagar << QVariantList{O.IDORCAMENTO, O.IDPERIODO, O.IDITMPERIODO};
      // Forgotten once given back, otherwise another line with the same key would subtract it a
      // second time.
      FExcessos.remove(linha);
    }
    return true;
  }

  void InsereLinha(TOrcamento& O)
  {
    static const QString insere =
        QStringLiteral(
            "INSERT INTO TITMORCAMENTO (CODCOLIGADA, IDORCAMENTO, IDPERIODO, IDITMPERIODO, VALORORCADO, "
            "VALORREAL, VALOROPCIONAL1, VALOROPCIONAL2, VALORRECEBIDO, VALORCEDIDO, VALOREXCEDENTE) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)") +
        Retorno();
    // The key comes before the amounts here, the reverse of the update. The totals are read back
    // so that the excess check works for a new line too.
    LeValores(O, insere, ChaveSql(O) + Quantias({O.AtuOrcado, O.AtuReal, O.AtuOpcional1, O.AtuOpcional2}));
    GravaHistorico(O);
  }

  void GravaHistorico(const TOrcamento& O)
  {
    // Type "I" marks a booking and "A" a reversal. Received and ceded amounts are zero because
    // only reallocations move them.
    InsereHistorico(O.IDORCAMENTO, O.IDPERIODO, O.IDITMPERIODO, C.Inclusao ? QStringLiteral("I") : QStringLiteral("A"),
                    C.TipoOperacao, {O.AtuOrcado, O.AtuReal, O.AtuOpcional1, O.AtuOpcional2, Currency(), Currency()});
  }

  // Amounts: budgeted, real, optional 1 and 2, received, ceded.
  void InsereHistorico(int IdOrcamento, int IdPeriodo, int IdItmPeriodo, const QString& Tipo, const QString& Operacao,
                       const std::array<Currency, 6>& V)
  {
    // Queues a history row without writing it; GravaPendentes does that later.
    int id = 0;
    // Uses up the block drawn in Atualiza first, then asks for single numbers, as for the
    // counter-entries of reallocations.
    if (FIdsReservados > 0) {
      id = FProximoId++;
      --FIdsReservados;
    } else
      id = MdAutoInc()->NextValueColigada(Coligada(), QStringLiteral("IDMOVORCAMENTO"), QStringLiteral("T"));
    // Sixteen values in all once the amounts, time and user follow. GravaPendentes relies on this
    // order and count.
    QVariantList valores{Coligada(), id, C.IDMOV, IdOrcamento, IdPeriodo, IdItmPeriodo, Tipo, Operacao};
    for (const Currency& c : V)
      valores << QVariant::fromValue(c);
    valores << Agora() << MdDadosApp()->GetCodUsuario();
    FHistoricos << valores;
  }

  // A marker of the n-th value.
  static void Marca(QString& Sql, qsizetype N)
  {
    Sql += u':';
    Sql += QString::number(N);
  }
  // A budget line's key whose three values end at parameter N.
  static void MarcaLinha(QString& Sql, qsizetype N)
  {
    // With N = 5 this gives "IDORCAMENTO = :3 AND IDPERIODO = :4 AND IDITMPERIODO = :5".
    Sql += QLatin1String("IDORCAMENTO = ");
    Marca(Sql, N - 2);
    Sql += QLatin1String(" AND IDPERIODO = ");
    Marca(Sql, N - 1);
    Sql += QLatin1String(" AND IDITMPERIODO = ");
    Marca(Sql, N);
  }

  // The history rows, the excess rows with their lines' excess, and the excess rows to remove,
  // each kind in few statements; the values follow the order of their markers.
  void GravaPendentes()
  {
    // Rows per statement: 120 history rows go out as 50, 50 and 20.
    constexpr int kParte = 50;
    while (!FHistoricos.isEmpty()) {
      const QList<QVariantList> parte = FHistoricos.mid(0, kParte);
      QString sql = QStringLiteral(
          "INSERT INTO TMOVORCAMENTO (CODCOLIGADA, IDMOVORCAMENTO, IDMOV, IDORCAMENTO, IDPERIODO, IDITMPERIODO, TIPO, "
          "TIPOOPERACAO, VALORORCADO, VALORREAL, VALOROPCIONAL1, VALOROPCIONAL2, VALORRECEBIDO, VALORCEDIDO, "
          "VALOREXCEDENTE, DATACRIACAO, USUARIOCRIACAO) VALUES ");
      QVariantList valores;
      for (const QVariantList& h : parte) {
        sql += valores.isEmpty() ? QLatin1String("(") : QLatin1String(", (");
        for (int i = 0; i < h.size(); ++i) {
          valores << h.at(i);
          if (i > 0)
            sql += QLatin1String(", ");
          Marca(sql, valores.size());
          // Index 13 is the ceded amount. The next column, VALOREXCEDENTE, has no value in the
          // queued row, so a literal 0 fills it.
          if (i == 13)
            sql += QLatin1String(", 0");
        }
        sql += u')';
      }
      ExecSQLCommand(sql, valores);
      // Rows leave the queue only after their statement ran, so a later call starts with the first
      // part not yet written.
      FHistoricos.remove(0, parte.size());
    }
    while (!FExcedentes.isEmpty()) {
      const QList<QVariantList> parte = FExcedentes.mid(0, kParte);
      QString insercao = QStringLiteral(
          "INSERT INTO TEXCEDEORCAMENTO (CODCOLIGADA, IDMOV, IDORCAMENTO, IDPERIODO, IDITMPERIODO, DATA, VALOR, TIPO) "
          "VALUES ");
      // One update raises the excess of many lines through a CASE. A CASE takes the first branch
      // that matches, so a line may appear only once per part; AtualizaSaldo keeps to this by
      // flushing before it touches a line with pending excess.
      QString linhas = QStringLiteral("UPDATE TITMORCAMENTO SET VALOREXCEDENTE = CASE");
      QVariantList valores, incrementos;
      for (const QVariantList& e : parte) {
        insercao += valores.isEmpty() ? QLatin1String("(") : QLatin1String(", (");
        for (const QVariant& v : e) {
          // An opening bracket at the end means the row's first value, which takes no comma.
          if (!insercao.endsWith(u'('))
            insercao += QLatin1String(", ");
          valores << v;
          Marca(insercao, valores.size());
        }
        insercao += u')';
        // the line's key, then its amount
        incrementos << e.at(2) << e.at(3) << e.at(4) << e.at(6);
        // Four values per row: the first uses :1 to :3 for the key and :4 for the amount, the
        // second :5 to :8. With two rows the company code is then :9 and the keys of the WHERE
        // start at :10.
        const qsizetype n = incrementos.size();
        linhas += QLatin1String(" WHEN ");
        MarcaLinha(linhas, n - 1);
        linhas += QLatin1String(" THEN VALOREXCEDENTE + ");
        Marca(linhas, n);
      }
      incrementos << Coligada();
      linhas += QLatin1String(" ELSE VALOREXCEDENTE END WHERE CODCOLIGADA = ");
      Marca(linhas, incrementos.size());
      linhas += QLatin1String(" AND (");
      // The keys are repeated in the WHERE so that the update touches the listed lines and no
      // others.
      for (const QVariantList& e : parte) {
        incrementos << e.at(2) << e.at(3) << e.at(4);
        const qsizetype n = incrementos.size();
        linhas += linhas.endsWith(u'(') ? QLatin1String("(") : QLatin1String(" OR (");
        MarcaLinha(linhas, n);
        linhas += u')';
      }
      linhas += u')';
      ExecSQLCommand(insercao, valores);
      ExecSQLCommand(linhas, incrementos);
      FExcedentes.remove(0, parte.size());
    }
    // Their excess is now in the tables, so these lines may be updated again without another
    // flush.
    FPendentes.clear();
    // Removals run after the inserts. This works because only a reversal queues them; a booking
    // deletes at once, before its new excess rows for the line are written.
    while (!FApagar.isEmpty()) {
      const QList<QVariantList> parte = FApagar.mid(0, kParte);
      QString sql = QStringLiteral("DELETE FROM TEXCEDEORCAMENTO WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND (");
      QVariantList valores{Coligada(), C.IDMOV};
      for (const QVariantList& k : parte) {
        // Appending a list to a QVariantList adds its three ids one by one, so the size is 5 after
        // the first key, which the test below uses to leave out the OR.
        valores << k;
        const qsizetype n = valores.size();
        sql += n == 5 ? QLatin1String("(") : QLatin1String(" OR (");
        MarcaLinha(sql, n);
        sql += u')';
      }
      ExecSQLCommand(sql + u')', valores);
      FApagar.remove(0, parte.size());
    }
  }

  void VerificaExcedente(TOrcamento& O)
  {
    // What was used, less what is available, less the excess already recorded. With 900 real, 150
    // and 0 optional, 1000 budgeted, 100 ceded, 50 received and 20 recorded: 1050 - 950 - 20 = 80.
    const Currency x = (O.VALORREAL + O.VALOROPCIONAL1 + O.VALOROPCIONAL2) -
                       (O.VALORORCADO - O.VALORCEDIDO + O.VALORRECEBIDO) - O.VALOREXCEDENTE;
    // A difference of up to 100 raw Currency units is not treated as excess.
    if (x > Currency::FromRaw(100)) {
      // "A" and "L" record the excess and let the movement through, while "B" throws. Any other
      // letter does neither.
      if (C.Acao == QLatin1String("A") || C.Acao == QLatin1String("L")) {
        // the excess row and the line's excess are written with the other pending rows
        FExcedentes << QVariantList{Coligada(),     C.IDMOV, O.IDORCAMENTO,          O.IDPERIODO,
                                    O.IDITMPERIODO, Agora(), QVariant::fromValue(x), C.Acao};
        // Keeps the line in memory equal to what its row will hold once the pending rows are
        // written.
        O.VALOREXCEDENTE += x;
        const QString linha = ChaveLinha(O.IDORCAMENTO, O.IDPERIODO, O.IDITMPERIODO);
        // Lets a later line with the same key give this excess back before the total is checked
        // again.
        FExcessos[linha] += x;
        FPendentes.insert(linha);
      } else if (C.Acao == QLatin1String("B"))
        throw EControleOrcamento(QStringLiteral("O Movimento excede o valor disponível para o Orçamento\r\rValor "
                                                "Excedente: %1 \r\rO Movimento não poderá ser incluído!")
                                     .arg(DbConvert::FormatFloat(QStringLiteral("0.00"), x.ToDouble())));
      return;
    }
    // The queue is tested as well as the table because queued excess rows are not in the table
    // yet; testing it first also saves the query.
    if (C.Status == QLatin1String("B") && FExcedentes.isEmpty() &&
        !ExistsSQL(QStringLiteral("SELECT 1 FROM TEXCEDEORCAMENTO (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                   {Coligada(), C.IDMOV}))
      ExecSQLCommand(QStringLiteral("UPDATE TMOV SET STATUS = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3"),
                     {C.StatusRetorno, Coligada(), C.IDMOV});
  }

  // Undoing: the lines give back what the movement's reallocations moved and the rows go.
  // Otherwise each reallocation gets its counter-entry.
  void TrataRealocacao(bool Desfaz)
  {
    struct TRealocacao {
      int IdOrcamento, IdPeriodo, IdItmPeriodo;
      QString Operacao;
      Currency Cedido, Recebido;
    };
    // The rows are collected before the loop, which itself writes to the history table in one
    // case.
    QList<TRealocacao> linhas;
    ForEachSQLRecord(QStringLiteral("SELECT IDORCAMENTO, IDPERIODO, IDITMPERIODO, TIPOOPERACAO, VALORCEDIDO, "
                                    "VALORRECEBIDO FROM TMOVORCAMENTO WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND "
                                    "TIPO = 'R' ORDER BY IDMOVORCAMENTO"),
                     {Coligada(), C.IDMOV}, [&](TDataSet* D) {
                       linhas << TRealocacao{D->Fields(0)->AsInteger(),  D->Fields(1)->AsInteger(),
                                             D->Fields(2)->AsInteger(),  D->Fields(3)->AsString().trimmed(),
                                             D->Fields(4)->AsCurrency(), D->Fields(5)->AsCurrency()};
                     });
    for (const TRealocacao& r : linhas) {
      QString oposto;
      Currency valor;
      // Operation "5" carries a ceded amount and "6" a received one, each the opposite of the
      // other. Other operations and amounts not above zero are skipped.
      if (r.Operacao == QLatin1String("5")) {
        oposto = QStringLiteral("6");
        valor = r.Cedido;
      } else if (r.Operacao == QLatin1String("6")) {
        oposto = QStringLiteral("5");
        valor = r.Recebido;
      }
      if (oposto.isEmpty() || !(valor > Currency()))
        continue;
      // The column that the reallocation itself changed: ceded for an operation "5", received for
      // a "6".
      const QString coluna =
          oposto == QLatin1String("6") ? QStringLiteral("VALORCEDIDO") : QStringLiteral("VALORRECEBIDO");
      // Follows the amount in both updates, so its values take :2 to :5.
      const QVariantList chave{Coligada(), r.IdOrcamento, r.IdPeriodo, r.IdItmPeriodo};
      if (Desfaz) {
        // The text argument replaces both places of the column name. Undoing an operation "5" of
        // 30.00 takes 30.00 off VALORCEDIDO.
        ExecSQLCommand(QStringLiteral("UPDATE TITMORCAMENTO SET %1 = %1 - :1 WHERE CODCOLIGADA = :2 AND IDORCAMENTO = "
                                      ":3 AND IDPERIODO = :4 AND IDITMPERIODO = :5")
                           .arg(coluna),
                       QVariantList{QVariant::fromValue(valor)} + chave);
      } else {
        // The counter-entry of an operation "5" of 30.00 is a history row of type "E" with
        // operation "6", and 30.00 is added to VALORRECEBIDO. VALORCEDIDO stays as it was.
        const bool recebe = oposto == QLatin1String("6");
        InsereHistorico(r.IdOrcamento, r.IdPeriodo, r.IdItmPeriodo, QStringLiteral("E"), oposto,
                        {Currency(), Currency(), Currency(), Currency(), recebe ? valor : Currency(),
                         recebe ? Currency() : valor});
        ExecSQLCommand(QStringLiteral("UPDATE TITMORCAMENTO SET %1 = %1 + :1 WHERE CODCOLIGADA = :2 AND IDORCAMENTO = "
                                      ":3 AND IDPERIODO = :4 AND IDITMPERIODO = :5")
                           .arg(recebe ? QStringLiteral("VALORRECEBIDO") : QStringLiteral("VALORCEDIDO")),
                       QVariantList{QVariant::fromValue(valor)} + chave);
      }
    }
    // Removes only the rows of type "R", after their amounts were taken off the lines; the booking
    // and reversal history remains.
    if (Desfaz)
      ExecSQLCommand(QStringLiteral("DELETE FROM TMOVORCAMENTO WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND TIPO = 'R'"),
                     {Coligada(), C.IDMOV});
  }

  TControleOrcamento& C;
  bool FCompra = false;
  struct TGrupo {
    QString Grupo;
    QDateTime Inicio, Fim;
  };
  // read once per call: table links, user cost centres, groups by cost centre, headers by
  // key, the movement's excess by line
  QSet<QString> FVinculos, FUsuarios;
  // Keyed by the cost centre as the database compares it; a cost centre may have one group per
  // period.
  QHash<QString, QList<TGrupo>> FGrupos;
  QHash<QString, int> FCabecalhos;
  // Keyed by header, period and sub-period. It holds what the table gave plus what this run
  // recorded, less what was given back.
  QHash<QString, Currency> FExcessos;
  // The next reserved history number and how many of the block are left.
  int FProximoId = 0, FIdsReservados = 0;
  // rows written at the end, and the lines they change
  QList<QVariantList> FHistoricos, FApagar, FExcedentes;
  // Keys of lines whose excess is queued but not yet in their row.
  QSet<QString> FPendentes;
  QDateTime FAgora;
  // the lines by their key columns, the last of equal ones; and by an item's cost centre,
  // table and date
  QHash<QString, TOrcamento*> FLinhas;
  // Points to objects owned by C.Orcamentos, as FLinhas does.
  QHash<TChaveItem, TOrcamento*> FPorItem;
  // cost centre and table pairs whose link and user were checked
  QSet<std::pair<QString, QString>> FAceitos;
};

}  // namespace

// Reads the movement, decides whether there is anything to do, and runs the two steps. Atualiza
// also reads TipoOperacao, so the caller sets it beforehand.
void TControleOrcamento::ControlaMovimento(int IDMOV, bool Inclusao)
{
  this->IDMOV = IDMOV;
  this->Inclusao = Inclusao;
  // the movement with what the control asks of it: whether it is cancelled, whether it is a
  // purchase of a purchase type, whether it has a history
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  QList<QVariantList> linhas;
  {
    // The pair is passed twice, first for the history test in the select list and then for the
    // movement itself, following the order of the question marks.
    const TSqlValue coligada{Coligada(), ftInteger}, id{IDMOV, ftInteger};
    auto c = db->OpenCursor(
        QStringLiteral("SELECT M.CODTMV, M.STATUS, CASE WHEN M.STATUS <> 'C' OR M.STATUS IS NULL THEN 1 ELSE 0 END, "
                       "CASE WHEN M.STSCOMPRAS IS NOT NULL AND EXISTS (SELECT 1 FROM TITMTMV TM WHERE "
                       "TM.CODCOLIGADA = M.CODCOLIGADA AND TM.CODTMV = M.CODTMV AND TM.TIPOMOVCOMPRAS = 1) THEN 1 "
                       "ELSE 0 END, CASE WHEN EXISTS (SELECT 1 FROM TMOVORCAMENTO H WHERE H.CODCOLIGADA = ? AND "
                       "H.IDMOV = ?) THEN 1 ELSE 0 END FROM TMOV M WHERE M.CODCOLIGADA = ? AND M.IDMOV = ?"),
        {coligada, id, coligada, id});
    while (c->Fetch(2, linhas)) {
    }
  }
  // With no row this is an empty list, whose value() calls return null variants instead of
  // failing.
  const QVariantList linha = linhas.value(0);
  // Without a movement row the query could not answer the history question, so a reversal asks it
  // separately; a booking does not need it.
  const bool historico = linhas.isEmpty()
                             ? !Inclusao && ExistsSQL(QStringLiteral("SELECT 1 FROM TMOVORCAMENTO (NOLOCK) WHERE "
                                                                     "CODCOLIGADA = :1 AND IDMOV = :2"),
                                                      {Coligada(), IDMOV})
                             : linha.value(4).toInt() != 0;
  // A reversal needs an earlier history. This is tested before the status, so a cancelled movement
  // without history is refused as well.
  if (!Inclusao && !historico)
    throw EControleOrcamento(
        QStringLiteral("O Orçamento não pode ser alterado, pois o movimento foi criado "
                       "anteriormente a parametrização do orçamento"));
  // A movement that does not exist or has status "C" ends here without an error and without
  // booking.
  if (linhas.isEmpty() || linha.value(2).toInt() == 0)
    return;
  TExecucao e(*this);
  e.Prepara(linha.value(0).toString(), linha.value(1).toString(), linha.value(3).toInt() != 0);
  e.Atualiza();
}

}  // namespace orcamento

// Uses a fresh control for each call, so no lines or periods carry over between movements. It does
// nothing when the control is not enabled for the type.
void ControleOrcamentoMovimento(const QString& CODTMV, int IDMOV, bool Inclusao, const QString& TipoOperacao)
{
  orcamento::TControleOrcamento controle;
  controle.TipoOperacao = TipoOperacao;
  controle.Inclusao = Inclusao;
  if (controle.OrcamentoHabilitado(CODTMV))
    controle.ControlaMovimento(IDMOV, Inclusao);
}

void ControleOrcamentoSelecionado(const QString& CODTMV, int IDMOV, bool Inclusao, const QString& TipoOperacao,
                                  bool Avisa)
{
  // The general parameter selects between the two budget controls. TipoOperacao reaches only the
  // new one and Avisa only the other.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (p && p->ControlarOrcamentoNovo())
    ControleOrcamentoMovimento(CODTMV, IDMOV, Inclusao, TipoOperacao);
  else
    ControleOrcamentarioMovimento(CODTMV, IDMOV, Inclusao, Avisa);
}
