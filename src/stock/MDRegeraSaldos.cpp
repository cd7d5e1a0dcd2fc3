/*
 * Rebuilds the stock card, balances and costs of selected products by replaying their movements
 * after a start date. RegeraSaldosECustos reads the parameters and runs TRegeracao once per
 * balance slot; TRegeracao picks the products, orders their items and values each side of an item,
 * while TSaldosProdutos holds the running balances in memory and writes the results. The order
 * within a product is fixed: old card rows are deleted, opening balances loaded, items replayed,
 * card rows flushed, then balances saved. Products run in savepoints of a shared transaction, so
 * that a failure can undo one product alone.
 */
#include "MDRegeraSaldos.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDEstoque.h"
#include "MDFORMUL.h"
#include "MDFORMULTabela.h"
#include "MDLotesPepsUeps.h"
#include "MDParametros.h"
#include "MDuMensagens.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSProgress.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include "os/Paths.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTextStream>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const QString kMsgSemFechamento = QStringLiteral(
    "Antes de prosseguir informe a Data de Fechamento de Estoque em Opções / Parâmetros / Gerais/Tabelas. "
    "\r\n\r\nATENÇÃO : Os saldos e custos / ficha física-financeira dos produtos só serão recalculados após a Data "
    "de Fechamento,sendo que as movimentações com data anterior a esta serão mantidas e consideradas como "
    "saldo-base.");
const QString kMsgComExclusividade = QStringLiteral(
    "Com a opção de exclusividade, nenhum outro usuário conseguirá fazer movimentações que afetem estoque/custos "
    "durante a execução deste processo.\r\nPara que nenhum usuário consiga fazer alterações nos movimentos "
    "anteriormente detalhados, a data de fechamento do estoque será TEMPORARIAMENTE alterada pelo QUARRODEX para a "
    "data do sistema, apenas durante a execução do processo. \r\n\r\nConfirma regerar saldos e custos COM "
    "exclusividade?");
const QString kMsgSemExclusividade = QStringLiteral(
    "Caso não seja escolhida a opção de exclusividade, outros usuários poderão estar modificando a posição de saldo "
    "dos produtos que estão sendo regerados. \r\nCom a opção de exclusividade, nenhum outro usuário conseguirá fazer "
    "movimentações que afetem estoque/custos durante a execução deste processo.\r\n\r\nConfirma regerar saldos e "
    "custos SEM exclusividade?");
const QString kMsgFichaPeps = QStringLiteral(
    "Para produtos controlados por PEPS/UEPS é necessário regerar saldos e custos antes de visualizar a ficha "
    "física-financeira. A visualização sem antes regerar saldos e custos torna os dados do relatório "
    "inconsistentes.\r\nConfirma a regeração apenas da ficha física-financeira ?");

// Paths of the log and summary files of the latest run. RegeraSaldosECustos empties the list when
// it starts, so a caller has to read it before the next run.
QStringList GArquivos;
bool GComErros = false;

QString Hint()
{
  QString h;
  GetNoLockHint(h);
  return h;
}

// A null column counts as 0, which lets the sums below take card and balance columns without
// testing each one.
double NumRg(const QVariant& V) { return V.isNull() ? 0.0 : V.toDouble(); }
// Tolerance for balances kept to four decimals: 0.00004 counts as zero and 0.0001 does not.
// Comparing with exact 0 would let binary residue pass for stock.
bool ZeroRg(double V) { return std::fabs(V) < 0.00005; }
// Running balances go through this after each addition, so that residue of binary fractions does
// not build up over thousands of movements.
double R4(double V) { return Currency(V).ToDouble(); }
double Arred(int Dec, double V) { return ArredondaValorParametro(Dec, V).ToDouble(); }
// Only these two letters move a balance. Another letter, such as the 'N' tested further down,
// leaves the quantity or the value alone.
bool AtivoRg(QChar L) { return L == u'A' || L == u'D'; }

// The rows of a statement, read whole before the next statement runs.
std::vector<QVariantMap> LinhasRg(const QString& SQL, const QVariantList& Valores)
{
  std::vector<QVariantMap> r;
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(SQL, Valores);
  for (; !q->Eof(); q->Next()) {
    QVariantMap m;
    for (int i = 0; i < q->FieldCount(); ++i) {
      TField* f = q->Fields()->Fields(i);
      // Keys are put in upper case because the readers look columns up that way. A null is stored
      // as an invalid QVariant, so a null column and an absent one read alike: 0 through NumRg,
      // empty through toString.
      m.insert(f->FieldName.toUpper(), f->IsNull() ? QVariant() : f->Value());
    }
    r.push_back(std::move(m));
  }
  return r;
}

// Without a row the result is an empty map, so each later lookup gives a null value; callers that
// must tell the two cases apart test a column for null.
QVariantMap Linha1(const QString& SQL, const QVariantList& Valores)
{
  std::vector<QVariantMap> r = LinhasRg(SQL, Valores);
  return r.empty() ? QVariantMap() : r.front();
}

// The units of measure and their conversion to a product's control unit.
class TListUnidades {
public:
  // Reads the units once, so that converting each item costs no query. Codes are stored
  // normalised, and when two rows normalise to the same code the last one read stays.
  TListUnidades()
  {
    for (const QVariantMap& l :
         LinhasRg(QStringLiteral("SELECT CODUND,CODUNDBASE,FATORCONVERSAO FROM TUND ") + Hint(), {}))
      FFator.insert(Normaliza(l.value(QStringLiteral("CODUND")).toString()),
                    NumRg(l.value(QStringLiteral("FATORCONVERSAO"))));
  }
  // Makes codes comparable whatever their case: "kg " and "KG" give the same key. Accented
  // lower-case letters are replaced by position in two parallel strings, so a letter added to one
  // needs its partner at the same position in the other.
  static QString Normaliza(const QString& C)
  {
    static const QString de = QStringLiteral("àèìòùâêîôûáéíóúýäëïöüÿãõñç");
    static const QString para = QStringLiteral("ÀÈÌÒÙÂÊÎÔÛÁÉÍÓÚÝÄËÏÖÜYÃÕÑÇ");
    QString r = C.trimmed();
    for (qsizetype i = 0; i < r.size(); ++i) {
      const qsizetype k = de.indexOf(r[i]);
      if (k >= 0)
        r[i] = para[k];
    }
    return r.toUpper();
  }
  // Gives the factor that turns a quantity in De into one in Para, the quotient of their stored
  // factors. With De at 12 and Para at 1 the result is 12, so 3 of De make 36 of Para. Equal codes
  // return 1 before the lookup, so they need no registration; otherwise an unknown code raises and
  // the product being replayed fails.
  double Conversao(const QString& De, const QString& Para) const
  {
    const QString a = Normaliza(De), b = Normaliza(Para);
    if (a == b)
      return 1;
    auto fa = FFator.constFind(a), fb = FFator.constFind(b);
    if (fa == FFator.constEnd())
      throw Exception(QStringLiteral("Unidade de medida não cadastrada: %1").arg(De));
    if (fb == FFator.constEnd())
      throw Exception(QStringLiteral("Unidade de medida não cadastrada: %1").arg(Para));
    // A zero or null factor is taken as 1, which also keeps the division below from dividing by
    // zero.
    const double x = ZeroRg(*fa) ? 1.0 : *fa, y = ZeroRg(*fb) ? 1.0 : *fb;
    return x / y;
  }

private:
  QHash<QString, double> FFator;
};

// Rows of one table written in statements of a block of rows each: a row waits until its
// block is full or Grava is called.
class TLinhasEmBloco {
public:
  TLinhasEmBloco(const QString& Tabela, const QStringList& Colunas)
      : FInicio(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(Tabela, Colunas.join(u','))),
        FColunas(int(Colunas.size()))
  {}
  // The values of successive rows are laid end to end in one list, in the order of the column list
  // given to the constructor; a row with another number of values would shift all the rows after
  // it in the block.
  void Adiciona(const QVariantList& Linha)
  {
    FValores << Linha;
    if (++FPendentes == kBloco)
      Grava();
  }
  void Grava()
  {
    if (FPendentes == 0)
      return;
    // The text of a full block is built once and reused. A shorter, final block gets a text of its
    // own size.
    if (FPendentes == kBloco && FCheio.isEmpty())
      FCheio = Comando(kBloco);
    // The buffer is emptied before the statement runs, so an insert that raises leaves no rows
    // behind to be sent a second time.
    const QVariantList valores = std::exchange(FValores, {});
    const int n = std::exchange(FPendentes, 0);
    ExecSQLCommand(n == kBloco ? FCheio : Comando(n), valores);
  }
  void Descarta()
  {
    FValores.clear();
    FPendentes = 0;
  }

private:
  // Each row binds one parameter per column, and databases limit the parameters of a statement.
  // The widest table written here has 33 columns, so a full block binds 825 values; check that
  // product before raising the number.
  static constexpr int kBloco = 25;
  // Numbers the markers straight through the block rather than per row: two rows of three columns
  // give (:1,:2,:3),(:4,:5,:6), which is the order in which Adiciona laid the values.
  QString Comando(int N) const
  {
    QString sql = FInicio;
    int marca = 0;
    for (int i = 0; i < N; ++i) {
      sql += i ? QStringLiteral(",(") : QStringLiteral("(");
      for (int c = 0; c < FColunas; ++c) {
        if (c)
          sql += u',';
        sql += u':' + QString::number(++marca);
      }
      sql += u')';
    }
    return sql;
  }
  QString FInicio, FCheio;
  int FColunas = 0, FPendentes = 0;
  QVariantList FValores;
};

// Balances of one grid item or one lot at a location. The arrays have 11 places so that a slot
// number indexes them directly; place 0 stays unused. Seq holds the last card sequence of each
// slot, and UltQtd the unsigned quantity of the last move, for the card row.
struct TQtdSlots {
  std::array<double, 11> Fis{};
  std::array<int, 11> Seq{};
  double UltQtd = 0;
};

// Running state of one branch and location. Quantities exist for the ten slots, but value exists
// for slot 2 alone (Fin2). CustoUnitario follows each valued entry, while CustoUnitAfeta follows
// just those whose type affects the unit cost, and it is the latter that is saved. BaseFicha marks
// the slots opened from the card, so that the closing snapshot does not add them again.
struct TLocalRegerar {
  int CodFilial = 0;
  QString CodLoc;
  std::array<double, 11> Fis{};
  double Fin2 = 0;
  double CustoMedio = 0, CustoUnitario = 0, CustoUnitAfeta = 0, CustoRep = 0, CustoRepB = 0;
  QVariant DataCM, DataCU, DataCUAfeta, DataRep, DataRepB;
  QString Prateleira;
  std::array<int, 11> Seq{};
  std::array<bool, 11> BaseFicha{};
  double UltQtd = 0, UltValor = 0, UltCustoSaida = 0, CustoItemFicha = 0;
  std::map<std::pair<QString, int>, TQtdSlots> Grades;
  std::map<int, TQtdSlots> Lotes;
};

// Running state of one branch, filled with balances when the product is costed by branch. Seq is
// the last branch sequence on the card, which runs across the locations of the branch.
struct TFilialRegerar {
  int CodFilial = 0;
  int Seq = 0;
  double Fis = 0, Fin = 0, CustoMedio = 0, UltCustoSaida = 0, CustoUnitario = 0;
  QVariant DataCM, DataCU;
};

// One movement item as ItensRegerar reads it. CodLoc is already resolved to the item's own
// location or, when that is empty, to the header's. The destination fields matter to transfers.
struct TItemRegerar {
  int IdMov = 0, NSeq = 0, CodFilial = 0, CodFilialDest = 0;
  double Qtd = 0, ValorUnit = 0, ValorFin = 0;
  QString CodUnd, Prateleira, Status, CodTmv, CodLoc, CodLocDest;
  QVariant Data, IdMovRelac;
};

// The settings of one slot run.
struct TConfigRegerar {
  int Coligada = 1, Slot = 2, DecCusto = 2, DecSaldo = 4;
  QDateTime Fechamento;
  // PorSaldo means that each slot has a closing date of its own, and a run then touches one slot.
  // SoFicha rewrites card rows without saving balances; RegeraSaldosECustos turns RecalcRep off
  // with it.
  bool PorSaldo = false, CalculoCustoPrd = false, Forcar = false, FinancRecalc = false, CuOnLine = false,
       CmOnLine = false, CrOnLine = false, CrBOnLine = false, ManterCM = false, ZerarFin = false, RecalcRep = false,
       SoFicha = false, MensalCM = false, Servicos = false;
  int OrdemFicha = 0;
};

// The balances and costs of one product in memory while its movements are replayed.
class TSaldosProdutos {
public:
  // The configuration is held by reference, so it must outlive this object and must not change
  // while a product is being replayed.
  explicit TSaldosProdutos(const TConfigRegerar& C) : Cfg(C) {}

  const TConfigRegerar& Cfg;
  int IdPrd = 0, Metodo = 0;
  bool Lote = false, Grade = false, CustoFilial = false;
  QDateTime Inicio;
  double FisTotal = 0, FinTotal = 0, CustoUnit = 0, CustoMedio = 0, CustoRep = 0, CustoRepB = 0;
  QVariant DataCU, DataCM, DataRep, DataRepB;
  std::vector<TLocalRegerar> Locais;
  std::vector<TFilialRegerar> Filiais;
  int LinhasFicha = 0;
  QStringList LocaisSemCadastro;

  // --- identity
  int IndiceLocal(int CodFilial, const QString& CodLoc)
  {
    for (size_t i = 0; i < Locais.size(); ++i)
      if (Locais[i].CodFilial == CodFilial && Locais[i].CodLoc == CodLoc)
        return int(i);
    // An unknown pair is added with zero balances. Adding may move the vector, so callers keep the
    // index and must not hold a reference to a location across this call.
    TLocalRegerar l;
    l.CodFilial = CodFilial;
    l.CodLoc = CodLoc;
    Locais.push_back(l);
    return int(Locais.size()) - 1;
  }
  int IndiceFilial(int CodFilial)
  {
    for (size_t i = 0; i < Filiais.size(); ++i)
      if (Filiais[i].CodFilial == CodFilial)
        return int(i);
    TFilialRegerar f;
    f.CodFilial = CodFilial;
    Filiais.push_back(f);
    return int(Filiais.size()) - 1;
  }
  // The branch is created if the location's branch has no entry yet. The reference is good until
  // another branch is added.
  TFilialRegerar& FilialDe(int Loc) { return Filiais[size_t(IndiceFilial(Locais[size_t(Loc)].CodFilial))]; }

  // --- start
  QDateTime DataInicial()
  {
    // Chooses the date after which movements are replayed. The closing date is the floor, and a
    // forced run or a closing per slot starts there, as does a product without a first-change
    // date.
    const QVariant d = ExecSQLValor(QStringLiteral("SELECT DATAPRIMEIRAALT FROM TPRD ") + Hint() +
                                        QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"),
                                    {Cfg.Coligada, IdPrd}, QVariant());
    const QDateTime f = Cfg.Fechamento;
    if (Cfg.Forcar || Cfg.PorSaldo || d.isNull() || !d.toDateTime().isValid())
      return f;
    const QDateTime p = d.toDateTime();
    // A first change on the day after the closing, or before that, leaves nothing to skip, so the
    // replay starts at the closing itself.
    if (p.addDays(-1) < f)
      return f;
    if (Cfg.MensalCM) {
      // With a monthly mean a month is replayed whole, so the start goes back to the end of the
      // month before. A first change on 15/03 starts at 28/02 23:59:59.100 in a common year, but
      // not before the closing.
      const QDateTime fim(QDate(p.date().year(), p.date().month(), 1).addDays(-1), QTime(23, 59, 59, 100));
      return fim > f ? fim : f;
    }
    // Movements are selected strictly after the start date, so one day is taken off to include the
    // day of the change: a first change at 15/03 00:00 starts at 14/03.
    return p.addDays(-1);
  }

  // Resets the state, then clears the old card rows and loads the opening balances. Grade, Lote
  // and the start date must be set before those two calls, which read them. CustoFilial is not
  // reset here: the caller sets it beforehand, because it decides where the product's totals come
  // from.
  void IniciaProduto(int Id, int Met, bool ComLote, bool ComGrade)
  {
    IdPrd = Id;
    FisTotal = FinTotal = CustoUnit = CustoMedio = CustoRep = CustoRepB = 0;
    DataCU = DataCM = DataRep = DataRepB = QVariant();
    Lote = ComLote;
    Grade = ComGrade;
    Metodo = Met;
    Filiais.clear();
    Locais.clear();
    LinhasFicha = 0;
    LocaisSemCadastro.clear();
    Inicio = DataInicial();
    ApagaFicha();
    CarregaSaldoBase();
  }

  // --- signs and moves
  static int Sinal(QChar Efeito, bool Origem) { return SinalEfeitoSaldo(Efeito, Origem); }
  // Quantity in the control unit with its sign, rounded to the decimals of balances. Three units
  // of factor 12 moving with sign -1 give -36.
  double Assinada(QChar Efeito, bool Origem, double M, double Q) const
  {
    return Arred(Cfg.DecSaldo, M * Q * Sinal(Efeito, Origem));
  }

  // Moves one slot of a location. With branch costing the product's total is left alone here,
  // since MovimentaSaldoFisicoFilial adds the same quantity to it; adding in both places would
  // count it twice.
  void MovimentaSaldoFisico(int Loc, int I, bool Origem, double M, double Q, QChar Efeito)
  {
    TLocalRegerar& l = Locais[size_t(Loc)];
    // A movement that affects value alone must show no quantity on its card row, so the last
    // quantity is cleared instead of keeping that of an earlier item.
    if (!AtivoRg(Efeito)) {
      l.UltQtd = 0;
      return;
    }
    const double q = Assinada(Efeito, Origem, M, Q);
    if (I == 2 && !CustoFilial)
      FisTotal = R4(FisTotal + q);
    l.Fis[size_t(I)] = R4(l.Fis[size_t(I)] + q);
    l.UltQtd = std::fabs(q);
  }
  // The same move for a grid item or a lot. The product's totals are not touched, because the
  // location's own move has already counted the quantity.
  void MovimentaQtd(TQtdSlots& S, int I, bool Origem, double M, double Q, QChar Efeito)
  {
    if (!AtivoRg(Efeito)) {
      S.UltQtd = 0;
      return;
    }
    const double q = Assinada(Efeito, Origem, M, Q);
    S.Fis[size_t(I)] = R4(S.Fis[size_t(I)] + q);
    S.UltQtd = std::fabs(q);
  }
  // Decides whether the value left on an empty balance is dropped. Rounding may leave 0.004 after
  // the last exit, and that goes in either case; a remainder of 0.35 goes only when the parameter
  // clears value together with quantity.
  bool DeveZerarFinanceiro(bool FisicoZero, double Financeiro) const
  {
    if (!FisicoZero)
      return false;
    if (Cfg.ZerarFin)
      return true;
    return std::fabs(Financeiro) < 0.01;
  }
  // Adds the signed value of a movement to the location and, without branch costing, to the
  // product. It looks at quantities after the move, so MovimentaSaldoFisico must already have run
  // for the same item.
  void MovimentaSaldoFinanceiro(int Loc, int I, bool Origem, double V, QChar Efeito)
  {
    TLocalRegerar& l = Locais[size_t(Loc)];
    const int s = Sinal(Efeito, Origem);
    if (!CustoFilial) {
      if (Cfg.ZerarFin && ZeroRg(FisTotal) && I == 2)
        FinTotal = 0;
      else
        FinTotal = R4(FinTotal + s * V);
    }
    // The value is kept without its sign. GravaLinhaFicha applies the sign again, and the
    // receiving side of a transfer takes this amount from the origin location.
    l.UltValor = V;
    if (I != 2)
      return;
    l.Fin2 = R4(l.Fin2 + s * V);
    if (DeveZerarFinanceiro(ZeroRg(l.Fis[2]), l.Fin2)) {
      if (!CustoFilial)
        FinTotal = R4(FinTotal - l.Fin2);
      l.Fin2 = 0;
    }
  }
  // With branch costing, the product's total quantity is accumulated here, from the branches, and
  // not from the locations.
  void MovimentaSaldoFisicoFilial(int Fil, QChar Efeito, bool Origem, double M, double Q)
  {
    if (!AtivoRg(Efeito))
      return;
    const double q = Assinada(Efeito, Origem, M, Q);
    Filiais[size_t(Fil)].Fis = R4(Filiais[size_t(Fil)].Fis + q);
    FisTotal = R4(FisTotal + q);
  }
  // Value counterpart of the move above, which must come first: the test for an empty branch reads
  // the new quantity.
  void MovimentaSaldoFinanceiroFilial(int Fil, QChar Efeito, bool Origem, double V)
  {
    TFilialRegerar& f = Filiais[size_t(Fil)];
    const int s = Sinal(Efeito, Origem);
    if (Cfg.ZerarFin && ZeroRg(FisTotal))
      FinTotal = 0;
    else
      FinTotal = R4(FinTotal + s * V);
    f.Fin = R4(f.Fin + s * V);
    if (DeveZerarFinanceiro(ZeroRg(f.Fis), f.Fin)) {
      FinTotal = R4(FinTotal - f.Fin);
      f.Fin = 0;
    }
  }

  // --- costs
  double Media(double Fin, double Fis, double Anterior) const
  {
    // No quantity means no quotient. The previous mean survives an empty balance when the
    // parameter says so; otherwise it falls to 0.
    if (ZeroRg(Fis))
      return Cfg.ManterCM ? Anterior : 0.0;
    // A value of 100 over 8 units gives 12.5. A negative quotient, such as -20 over 5, is stored
    // as 0, so that later exits are not valued below zero.
    const double m = Arred(Cfg.DecCusto, Fin / Fis);
    return m < 0 ? 0.0 : m;
  }
  // Records the unit cost of an entry at the location and, with branch costing, at the branch.
  // NaoAfeta stops it there: the cost that is saved and the product's own cost stay as they were.
  void AtribuiUltimoCustoUnitario(int Loc, bool NaoAfeta, const QVariant& Data, double Custo)
  {
    TLocalRegerar& l = Locais[size_t(Loc)];
    l.CustoUnitario = Custo;
    l.DataCU = Data;
    if (CustoFilial) {
      TFilialRegerar& f = FilialDe(Loc);
      f.CustoUnitario = Custo;
      f.DataCU = Data;
    }
    if (NaoAfeta)
      return;
    l.CustoUnitAfeta = Custo;
    l.DataCUAfeta = Data;
    // The product follows its most recent entry. When locations bring costs of 10/03 and then
    // 05/03, that of 10/03 stays; on equal dates the later call wins.
    if (Cfg.CuOnLine && (DataCU.isNull() || Data.toDateTime() >= DataCU.toDateTime())) {
      CustoUnit = Custo;
      DataCU = Data;
    }
  }
  // Tipo 1 sets the first replacement cost and another value the second one. The location takes
  // the cost as given, while the product keeps that of the latest date, and only when the cost is
  // kept on line.
  void AtribuiCustoReposicao(int Loc, int Tipo, const QVariant& Data, double Custo)
  {
    TLocalRegerar& l = Locais[size_t(Loc)];
    if (Tipo == 1) {
      l.CustoRep = Custo;
      l.DataRep = Data;
      if (Cfg.CrOnLine && (DataRep.isNull() || Data.toDateTime() >= DataRep.toDateTime())) {
        CustoRep = Custo;
        DataRep = Data;
      }
    } else {
      l.CustoRepB = Custo;
      l.DataRepB = Data;
      if (Cfg.CrBOnLine && (DataRepB.isNull() || Data.toDateTime() >= DataRepB.toDateTime())) {
        CustoRepB = Custo;
        DataRepB = Data;
      }
    }
  }
  // Does nothing unless the product's mean is kept on line; GravaProduto leaves the columns out
  // under the same setting, so the stored mean is not overwritten with 0.
  void RecalculaCustoMedioProduto(const QVariant& Data)
  {
    if (!Cfg.CmOnLine)
      return;
    CustoMedio = Media(FinTotal, FisTotal, CustoMedio);
    DataCM = Data;
  }
  // Mean of a product costed by location, taken from slot 2 after both its quantity and its value
  // have moved.
  void RecalculaCustoMedioLocal(int Loc, const QVariant& Data)
  {
    RecalculaCustoMedioProduto(Data);
    TLocalRegerar& l = Locais[size_t(Loc)];
    l.CustoMedio = Media(l.Fin2, l.Fis[2], l.CustoMedio);
    l.DataCM = Data;
  }
  // The mean belongs to the branch, and it is copied to the location that moved. The branch's
  // other locations keep an older figure in memory until GravaCustosFiliais rewrites their rows.
  void RecalculaCustoMedioFilial(int Loc, const QVariant& Data)
  {
    RecalculaCustoMedioProduto(Data);
    TFilialRegerar& f = FilialDe(Loc);
    f.CustoMedio = Media(f.Fin, f.Fis, f.CustoMedio);
    f.DataCM = Data;
    Locais[size_t(Loc)].CustoMedio = f.CustoMedio;
    Locais[size_t(Loc)].DataCM = Data;
  }
  // Under branch costing a location has no value of its own: it is restated as its quantity at the
  // branch's mean.
  void AjustaFinanceiroLocalPelaFilial(int Loc)
  {
    TLocalRegerar& l = Locais[size_t(Loc)];
    l.Fin2 = R4(l.Fis[2] * FilialDe(Loc).CustoMedio);
  }
  double CustoMedioDoSaldo(int Loc, int I) const
  {
    const TLocalRegerar& l = Locais[size_t(Loc)];
    if (I == 2)
      return l.CustoMedio;
    // Slots other than 2 hold no value, so this comes to 0 whether the quantity is zero or not.
    return Media(0, l.Fis[size_t(I)], 0);
  }
  double CustoAtual(int Loc) { return CustoFilial ? FilialDe(Loc).CustoMedio : CustoMedioDoSaldo(Loc, 2); }
  // Values an exit from the balance before it moves. With the recalculating parameter the exit
  // takes its share of the value: 3 units out of 3 worth 100 take 100, where a mean of 33.33 would
  // take 99.99 and leave 0.01 behind. An empty balance cannot be shared, so the mean is used then.
  double ValorDaSaida(int Loc, double M, double Q)
  {
    const double x = M * Q;
    const TLocalRegerar& l = Locais[size_t(Loc)];
    double v;
    if (CustoFilial) {
      const TFilialRegerar& f = FilialDe(Loc);
      v = Cfg.FinancRecalc && !ZeroRg(f.Fis) ? x * f.Fin / f.Fis : x * f.CustoMedio;
    } else {
      v = Cfg.FinancRecalc && !ZeroRg(l.Fis[2]) ? x * l.Fin2 / l.Fis[2] : x * CustoMedioDoSaldo(Loc, 2);
    }
    return Arred(Cfg.DecCusto, v);
  }
  // Remembered for two readers: the receiving side of a transfer, which enters at this cost, and
  // SaidaForaDoCustoMedio.
  void AtribuiUltimoCustoSaida(int Loc, double Custo)
  {
    Locais[size_t(Loc)].UltCustoSaida = Custo;
    if (CustoFilial)
      FilialDe(Loc).UltCustoSaida = Custo;
  }
  double UltimoCustoSaida(int Loc)
  {
    return CustoFilial ? FilialDe(Loc).UltCustoSaida : Locais[size_t(Loc)].UltCustoSaida;
  }
  // An exit at the mean leaves the mean unchanged. One valued otherwise, from a related movement
  // for example, shifts it, and the caller then recalculates.
  bool SaidaForaDoCustoMedio(int Loc)
  {
    const double m = CustoFilial ? FilialDe(Loc).CustoMedio : Locais[size_t(Loc)].CustoMedio;
    return !ZeroRg(UltimoCustoSaida(Loc) - m);
  }
  // The card-only form compares the unit cost read from the item, since that run does not value
  // exits itself.
  bool SaidaFichaForaDoCustoMedio(int Loc)
  {
    const double m = CustoFilial ? FilialDe(Loc).CustoMedio : Locais[size_t(Loc)].CustoMedio;
    return !ZeroRg(Locais[size_t(Loc)].CustoItemFicha - m);
  }

  // --- stock card
  QString FiltroSlot() const
  {
    // A full run replays all ten slots and so deletes the rows of all of them. A card-only or
    // per-slot run must leave the rows of the other slots standing, because it will not write them
    // again.
    return Cfg.SoFicha || Cfg.PorSaldo ? QStringLiteral(" AND SALDO = %1").arg(Cfg.Slot) : QString();
  }
  // Deletes rows strictly after the start date, the same limit that selects the items, so that
  // replaying an item does not duplicate its rows. The rows up to that date remain and give the
  // opening balances.
  void ApagaFicha()
  {
    const QString f = FiltroSlot();
    ExecSQLCommand(QStringLiteral("DELETE FROM TRELSLD WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND DATAMOVIMENTO > :3") +
                       f,
                   {Cfg.Coligada, IdPrd, Inicio});
    if (Grade)
      ExecSQLCommand(
          QStringLiteral("DELETE FROM TRELSLDGRD WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND DATAMOVIMENTO > :3") + f,
          {Cfg.Coligada, IdPrd, Inicio});
    // The lot card has no product column, so its rows are found through the product's lots.
    if (Lote)
      ExecSQLCommand(QStringLiteral("DELETE FROM TRELSLDLOTE WHERE CODCOLIGADA = :1 AND DATAMOVIMENTO > :3 AND IDLOTE "
                                    "IN(SELECT IDLOTE FROM TLOTEPRD") +
                         Hint() + QStringLiteral(" WHERE CODCOLIGADA=:4 AND IDPRD=:5) ") + f,
                     {Cfg.Coligada, Inicio, Cfg.Coligada, IdPrd});
  }

  // Narrower use than FiltroSlot: a card-only run under a single closing rewrites one slot, yet
  // still loads the opening of the others.
  QString FiltroSlotBase() const { return Cfg.PorSaldo ? QStringLiteral("SALDO = %1 AND ").arg(Cfg.Slot) : QString(); }

  // The opening balance of each location and slot is the last card row up to the start date. The
  // first query finds its sequence and a second one reads the row.
  void CarregaBaseFicha()
  {
    const std::vector<QVariantMap> grupos =
        LinhasRg(QStringLiteral("SELECT CODFILIAL,CODLOC,SALDO,MAX(SEQUENCIAL) SEQFECHAMENTO FROM TRELSLD ") + Hint() +
                     QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND ") + FiltroSlotBase() +
                     QStringLiteral("DATAMOVIMENTO <= :DATAMOVIMENTO GROUP BY CODFILIAL,CODLOC,SALDO ORDER BY "
                                    "CODFILIAL,CODLOC,SALDO "),
                 {Cfg.Coligada, IdPrd, Inicio});
    for (const QVariantMap& g : grupos) {
      const int filial = g.value(QStringLiteral("CODFILIAL")).toInt();
      const QString codLoc = g.value(QStringLiteral("CODLOC")).toString();
      const int slot = g.value(QStringLiteral("SALDO")).toInt();
      const int seq = g.value(QStringLiteral("SEQFECHAMENTO")).toInt();
      // The balance arrays have room for slots 1 to 10, so a row with another number is passed
      // over.
      if (slot < 1 || slot > 10)
        continue;
      const QVariantMap r = Linha1(
          QStringLiteral("SELECT DATAMOVIMENTO,ULTIMOCUSTOUNITARIO,CUSTOUNITARIO,SALDOMOV,CUSTOMEDMOV,TOTALMOV FROM "
                         "TRELSLD ") +
              Hint() +
              QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODFILIAL = :CODFILIAL AND CODLOC = :CODLOC "
                             "AND SALDO = :SALDO AND SEQUENCIAL = :SEQUENCIAL "),
          {Cfg.Coligada, IdPrd, filial, codLoc, slot, seq});
      const int loc = IndiceLocal(filial, codLoc);
      // The opening is entered as a movement of effect 'A' and factor 1, so it goes through the
      // same rounding and totals as the replayed ones.
      MovimentaSaldoFisico(loc, slot, true, 1, NumRg(r.value(QStringLiteral("SALDOMOV"))), u'A');
      // Marked even when the balance is zero: the card is the source for this slot, and
      // CarregaSaldoBase must not add the snapshot to it.
      Locais[size_t(loc)].BaseFicha[size_t(slot)] = true;
      if (slot == 2) {
        MovimentaSaldoFinanceiro(loc, 2, true, NumRg(r.value(QStringLiteral("TOTALMOV"))), u'A');
        QVariant data = r.value(QStringLiteral("DATAMOVIMENTO"));
        // The unit cost column is filled on entry rows alone. When the last row was an exit, the
        // date of its cost is sought in the latest earlier row with that same cost whose movement
        // type affects the unit cost.
        if (r.value(QStringLiteral("CUSTOUNITARIO")).isNull())
          data = ExecSQLValor(
              QStringLiteral("SELECT MAX(TRELSLD.DATAMOVIMENTO) AS DATAULTIMOCUSTOUNITARIO FROM TRELSLD") + Hint() +
                  QStringLiteral(", TMOV") + Hint() + QStringLiteral(", TITMTMV") + Hint() +
                  QStringLiteral(" WHERE TRELSLD.CODCOLIGADA = TMOV.CODCOLIGADA AND TRELSLD.IDMOV = TMOV.IDMOV AND "
                                 "TMOV.CODCOLIGADA = TITMTMV.CODCOLIGADA AND TMOV.CODTMV = TITMTMV.CODTMV AND "
                                 "(TITMTMV.NAOAFETARCUSTOUNIT IS NULL OR TITMTMV.NAOAFETARCUSTOUNIT <> 1) AND "
                                 "TRELSLD.CODCOLIGADA = :1 AND TRELSLD.IDPRD = :2 AND TRELSLD.CODFILIAL = :3 AND "
                                 "TRELSLD.CODLOC = :4 AND TRELSLD.SALDO = 2 AND TRELSLD.SEQUENCIAL    < :SEQUENCIAL "
                                 "AND TRELSLD.CUSTOUNITARIO = :ULTIMOCUSTO"),
              {Cfg.Coligada, IdPrd, filial, codLoc, seq, NumRg(r.value(QStringLiteral("ULTIMOCUSTOUNITARIO")))},
              QVariant());
        AtribuiUltimoCustoUnitario(loc, false, data, NumRg(r.value(QStringLiteral("ULTIMOCUSTOUNITARIO"))));
        RecalculaCustoMedioProduto(r.value(QStringLiteral("DATAMOVIMENTO")));
        // The mean is taken as the card recorded it, not divided again, so the replay goes on from
        // the figure that earlier exits were valued with.
        Locais[size_t(loc)].CustoMedio = NumRg(r.value(QStringLiteral("CUSTOMEDMOV")));
        Locais[size_t(loc)].DataCM = r.value(QStringLiteral("DATAMOVIMENTO"));
      }
      // Numbering continues from the card: with 41 as the last sequence, the first replayed row of
      // this location and slot gets 42.
      Locais[size_t(loc)].Seq[size_t(slot)] = seq;
    }
  }

  // The same opening for grid items or for lots, depending on DeGrade. These cards carry
  // quantities without value, so only the balance and the sequence are read.
  void CarregaBaseFichaQtd(bool DeGrade)
  {
    const QString sql =
        DeGrade
            ? QStringLiteral(
                  "SELECT CODFILIAL,CODLOC,CODGRD,NSEQITMGRD,SALDO,MAX(SEQUENCIAL) SEQFECHAMENTO FROM "
                  "TRELSLDGRD ") +
                  Hint() + QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND ") + FiltroSlotBase() +
                  QStringLiteral("DATAMOVIMENTO  <= :DATAMOVIMENTO GROUP BY CODFILIAL,CODLOC,CODGRD,NSEQITMGRD,SALDO")
            : QStringLiteral("SELECT CODFILIAL,CODLOC,IDLOTE,SALDO,MAX(SEQUENCIAL) SEQFECHAMENTO FROM TRELSLDLOTE ") +
                  Hint() + QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDLOTE IN (SELECT IDLOTE FROM TLOTEPRD") +
                  Hint() + QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDPRD = :2) AND ") + FiltroSlotBase() +
                  QStringLiteral("DATAMOVIMENTO  <= :DATAMOVIMENTO GROUP BY CODFILIAL,CODLOC,IDLOTE,SALDO");
    // Values are passed in the order in which their markers occur. The lot statement uses the
    // company twice, the second time in its subquery, and so receives it twice.
    const std::vector<QVariantMap> grupos =
        LinhasRg(sql, DeGrade ? QVariantList{Cfg.Coligada, IdPrd, Inicio}
                              : QVariantList{Cfg.Coligada, Cfg.Coligada, IdPrd, Inicio});
    for (const QVariantMap& g : grupos) {
      const int filial = g.value(QStringLiteral("CODFILIAL")).toInt();
      const QString codLoc = g.value(QStringLiteral("CODLOC")).toString();
      const int slot = g.value(QStringLiteral("SALDO")).toInt();
      const int seq = g.value(QStringLiteral("SEQFECHAMENTO")).toInt();
      if (slot < 1 || slot > 10)
        continue;
      const int loc = IndiceLocal(filial, codLoc);
      TQtdSlots* s;
      QVariant saldo;
      if (DeGrade) {
        const QString codGrd = g.value(QStringLiteral("CODGRD")).toString();
        const int nseq = g.value(QStringLiteral("NSEQITMGRD")).toInt();
        // The map creates the entry with zeros on first use, so an item that has no card yet needs
        // no preparation.
        s = &Locais[size_t(loc)].Grades[{codGrd, nseq}];
        saldo = ExecSQLValor(QStringLiteral("SELECT SALDOMOV FROM TRELSLDGRD WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND "
                                            "CODFILIAL = :3 AND CODLOC = :4 AND CODGRD = :5 AND NSEQITMGRD = :6 AND "
                                            "SALDO = :7 AND SEQUENCIAL = :8"),
                             {Cfg.Coligada, IdPrd, filial, codLoc, codGrd, nseq, slot, seq}, QVariant());
      } else {
        const int idLote = g.value(QStringLiteral("IDLOTE")).toInt();
        s = &Locais[size_t(loc)].Lotes[idLote];
        saldo = ExecSQLValor(QStringLiteral("SELECT SALDOMOV FROM TRELSLDLOTE WHERE CODCOLIGADA = :1 AND IDLOTE = :2 "
                                            "AND CODFILIAL = :3 AND CODLOC = :4 AND SALDO = :5 AND SEQUENCIAL = :6"),
                             {Cfg.Coligada, idLote, filial, codLoc, slot, seq}, QVariant());
      }
      MovimentaQtd(*s, slot, true, 1, NumRg(saldo), u'A');
      s->Seq[size_t(slot)] = seq;
    }
  }

  // Opens the branches from the card through the branch sequence, which is numbered apart from
  // that of the locations. The product's totals grow here too, since branch costing takes them
  // from the branches.
  void CarregaBaseFilialFicha()
  {
    const std::vector<QVariantMap> grupos =
        LinhasRg(QStringLiteral("SELECT CODFILIAL,MAX(SEQUENCIALFILIAL) SEQFECHAMENTO FROM TRELSLD ") + Hint() +
                     QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND SALDO = 2 AND DATAMOVIMENTO <= "
                                    ":DATAMOVIMENTO GROUP BY CODFILIAL ORDER BY CODFILIAL "),
                 {Cfg.Coligada, IdPrd, Inicio});
    for (const QVariantMap& g : grupos) {
      const int codFilial = g.value(QStringLiteral("CODFILIAL")).toInt();
      const int fil = IndiceFilial(codFilial);
      const QVariant seq = g.value(QStringLiteral("SEQFECHAMENTO"));
      if (!seq.isNull()) {
        const QVariantMap r =
            Linha1(QStringLiteral("SELECT CUSTOMEDFILIAL, SALDOFILIAL, TOTALFILIAL, DATAMOVIMENTO FROM TRELSLD ") +
                       Hint() +
                       QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND SALDO = 2 AND CODFILIAL   = "
                                      ":CODFILIAL AND SEQUENCIALFILIAL = :SEQUENCIALFILIAL "),
                   {Cfg.Coligada, IdPrd, codFilial, seq});
        // A row without a branch mean opens nothing, and the branch stays with zero balances and
        // sequence 0.
        if (!r.value(QStringLiteral("CUSTOMEDFILIAL")).isNull()) {
          Filiais[size_t(fil)].Seq = seq.toInt();
          Filiais[size_t(fil)].CustoMedio = NumRg(r.value(QStringLiteral("CUSTOMEDFILIAL")));
          Filiais[size_t(fil)].DataCM = r.value(QStringLiteral("DATAMOVIMENTO"));
          MovimentaSaldoFisicoFilial(fil, u'A', true, 1, NumRg(r.value(QStringLiteral("SALDOFILIAL"))));
          MovimentaSaldoFinanceiroFilial(fil, u'A', true, NumRg(r.value(QStringLiteral("TOTALFILIAL"))));
        }
        continue;
      }
      // no branch history yet: the last rows of its locations
      const std::vector<QVariantMap> rs = LinhasRg(
          QStringLiteral("SELECT TOTALMOV, SALDOMOV, DATAMOVIMENTO, CUSTOMEDMOV FROM TRELSLD R1") + Hint() +
              QStringLiteral("  WHERE CODCOLIGADA=:1 AND IDPRD=:2 AND SALDO=:3 AND CODFILIAL=:4 AND SEQUENCIAL =  "
                             "(SELECT MAX(SEQUENCIAL) FROM TRELSLD R2") +
              Hint() +
              QStringLiteral(" WHERE R2.CODCOLIGADA=R1.CODCOLIGADA   AND R2.IDPRD=R1.IDPRD AND R2.SALDO=R1.SALDO AND "
                             "R2.CODFILIAL=R1.CODFILIAL   AND R2.CODLOC=R1.CODLOC AND R2.DATAMOVIMENTO<=:5) "
                             "ORDER BY DATAMOVIMENTO"),
          {Cfg.Coligada, IdPrd, 2, codFilial, Inicio});
      // The branch is put together from the last rows of its locations; contados counts those with
      // stock, because the mean is computed differently for one and for several.
      double qtd = 0, val = 0, media = 0;
      int contados = 0;
      QVariant data;
      for (const QVariantMap& r : rs) {
        const double s = NumRg(r.value(QStringLiteral("SALDOMOV")));
        if (s > 0) {
          ++contados;
          qtd += s;
          val += NumRg(r.value(QStringLiteral("TOTALMOV")));
          media = NumRg(r.value(QStringLiteral("CUSTOMEDMOV")));
          // Locations without stock are looked at only while none with stock has been met. If
          // means are kept on empty balances, the highest of theirs becomes the branch's mean.
          data = r.value(QStringLiteral("DATAMOVIMENTO"));
        } else if (contados == 0 && ZeroRg(s) && Cfg.ManterCM &&
                   NumRg(r.value(QStringLiteral("CUSTOMEDMOV"))) > media) {
          media = NumRg(r.value(QStringLiteral("CUSTOMEDMOV")));
          data = r.value(QStringLiteral("DATAMOVIMENTO"));
        }
      }
      // With several locations the mean is weighted: 10 units worth 100 and 30 worth 360 give 460
      // / 40 = 11.5. With a single one its recorded mean is kept, which avoids rounding it anew.
      if (qtd > 0 && contados > 1)
        media = Arred(Cfg.DecCusto, val / qtd);
      else if (!(qtd > 0) && !Cfg.ManterCM)
        media = 0;
      if (ZeroRg(qtd) && Cfg.ZerarFin)
        val = 0;
      Filiais[size_t(fil)].CustoMedio = media;
      Filiais[size_t(fil)].DataCM = data;
      MovimentaSaldoFisicoFilial(fil, u'A', true, 1, qtd);
      MovimentaSaldoFinanceiroFilial(fil, u'A', true, val);
    }
  }

  // Loads the state as of the start date, from the more recent source to the older. Branches come
  // first when costing is by branch, then the card of the locations, then the closing snapshot for
  // what the card did not give, and last the replacement costs. Without movements to replay, this
  // state is what gets saved.
  void CarregaSaldoBase()
  {
    if (CustoFilial && (!Cfg.PorSaldo || Cfg.Slot == 2)) {
      CarregaBaseFilialFicha();
      for (const QVariantMap& r : LinhasRg(QStringLiteral("SELECT * FROM TPRDCUSTOFILIALANT ") + Hint() +
                                               QStringLiteral("WHERE CODCOLIGADA=:1 AND IDPRD=:2 ORDER BY CODFILIAL"),
                                           {Cfg.Coligada, IdPrd})) {
        const int codFilial = r.value(QStringLiteral("CODFILIAL")).toInt();
        // The test has to precede IndiceFilial, which would create the branch and make it look
        // already loaded. Branches opened from the card are skipped, or their balance would count
        // twice.
        bool existe = false;
        for (const TFilialRegerar& f : Filiais)
          existe = existe || f.CodFilial == codFilial;
        if (existe)
          continue;
        const int fil = IndiceFilial(codFilial);
        MovimentaSaldoFisicoFilial(fil, u'A', true, 1, NumRg(r.value(QStringLiteral("SALDOFISICO"))));
        MovimentaSaldoFinanceiroFilial(fil, u'A', true, NumRg(r.value(QStringLiteral("SALDOFINANCEIRO"))));
        Filiais[size_t(fil)].CustoMedio = NumRg(r.value(QStringLiteral("CUSTOMEDIO")));
        Filiais[size_t(fil)].DataCM = r.value(QStringLiteral("DATACUSTOMEDIO"));
      }
    }
    // Locations are opened before grids and lots so that the snapshot below can tell which slots
    // already have a base.
    CarregaBaseFicha();
    if (Grade)
      CarregaBaseFichaQtd(true);
    if (Lote)
      CarregaBaseFichaQtd(false);
    // the snapshot of the closing
    for (const QVariantMap& r :
         LinhasRg(QStringLiteral("SELECT * FROM TPRDLOCANT ") + Hint() +
                      QStringLiteral(" WHERE CODCOLIGADA= :1 AND IDPRD      = :2 ORDER BY CODFILIAL, CODLOC"),
                  {Cfg.Coligada, IdPrd})) {
      const int filial = r.value(QStringLiteral("CODFILIAL")).toInt();
      const QString codLoc = r.value(QStringLiteral("CODLOC")).toString();
      // Asked before IndiceLocal, because that call adds the location when it is not there.
      bool existia = false;
      for (const TLocalRegerar& l : Locais)
        existia = existia || (l.CodFilial == filial && l.CodLoc == codLoc);
      const int loc = IndiceLocal(filial, codLoc);
      TLocalRegerar& l = Locais[size_t(loc)];
      // Marks the slots to take from the snapshot: all of them for a location unknown to the card,
      // otherwise those the card did not open and whose snapshot balance is not zero. If the card
      // opened slot 2 alone, slot 3 with 5 units is taken from here and slot 2 is not.
      std::array<bool, 11> toma{};
      for (int i = 1; i <= 10; ++i) {
        const double s = NumRg(r.value(QStringLiteral("SALDOFISICO%1").arg(i)));
        toma[size_t(i)] = !existia || (!l.BaseFicha[size_t(i)] && !ZeroRg(s));
        if (toma[size_t(i)])
          MovimentaSaldoFisico(loc, i, true, 1, s, u'A');
      }
      // Costs, value and shelf go with slot 2, so they come from the snapshot only if its quantity
      // did.
      if (toma[2]) {
        MovimentaSaldoFinanceiro(loc, 2, true, NumRg(r.value(QStringLiteral("SALDOFINANCEIRO2"))), u'A');
        AtribuiUltimoCustoUnitario(loc, false, r.value(QStringLiteral("DATACUSTOUNITARIO")),
                                   NumRg(r.value(QStringLiteral("CUSTOUNITARIO"))));
        l.CustoMedio = NumRg(r.value(QStringLiteral("CUSTOMEDIO")));
        l.DataCM = r.value(QStringLiteral("DATACUSTOMEDIO"));
        AtribuiCustoReposicao(loc, 1, r.value(QStringLiteral("DATACUSTOREPOSICAO")),
                              NumRg(r.value(QStringLiteral("CUSTOREPOSICAO"))));
        AtribuiCustoReposicao(loc, 2, r.value(QStringLiteral("DATACUSTOREPOSICAOB")),
                              NumRg(r.value(QStringLiteral("CUSTOREPOSICAOB"))));
        l.Prateleira = r.value(QStringLiteral("PRATELEIRA")).toString();
      }
      // Grid and lot quantities follow the same marks as their location, so that the parts and the
      // whole of a slot come from one source.
      auto quantidades = [&](bool DeGrade) {
        const QString sql = DeGrade ? QStringLiteral("SELECT * FROM TITMGRDPRDLOCANT ") + Hint() +
                                          QStringLiteral(
                                              " WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODFILIAL   = "
                                              ":CODFILIAL AND CODLOC = :CODLOC")
                                    : QStringLiteral("SELECT * FROM TLOTEPRDLOCANT ") + Hint() +
                                          QStringLiteral(
                                              " WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODFILIAL   = "
                                              ":CODFILIAL AND CODLOC = :CODLOC");
        for (const QVariantMap& g : LinhasRg(sql, {Cfg.Coligada, IdPrd, filial, codLoc})) {
          TQtdSlots& s = DeGrade ? Locais[size_t(loc)].Grades[{g.value(QStringLiteral("CODGRD")).toString(),
                                                               g.value(QStringLiteral("NSEQITMGRD")).toInt()}]
                                 : Locais[size_t(loc)].Lotes[g.value(QStringLiteral("IDLOTE")).toInt()];
          for (int i = 1; i <= 10; ++i)
            if (toma[size_t(i)])
              MovimentaQtd(s, i, true, 1, NumRg(g.value(QStringLiteral("SALDOFISICO%1").arg(i))), u'A');
        }
      };
      if (Grade)
        quantidades(true);
      if (Lote)
        quantidades(false);
    }
    // replacement costs kept on the locations
    for (const QVariantMap& r :
         LinhasRg(QStringLiteral("SELECT CODFILIAL,CODLOC,CUSTOREPOSICAO,CUSTOREPOSICAOB,DATACUSTOREPOSICAO,"
                                 "DATACUSTOREPOSICAOB FROM TPRDLOC ") +
                      Hint() +
                      QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND (CUSTOREPOSICAO IS NOT NULL OR "
                                     "CUSTOREPOSICAOB IS NOT NULL) "),
                  {Cfg.Coligada, IdPrd})) {
      const int loc =
          IndiceLocal(r.value(QStringLiteral("CODFILIAL")).toInt(), r.value(QStringLiteral("CODLOC")).toString());
      for (int tipo = 1; tipo <= 2; ++tipo) {
        const QVariant c = r.value(tipo == 1 ? QStringLiteral("CUSTOREPOSICAO") : QStringLiteral("CUSTOREPOSICAOB"));
        const QVariant d =
            r.value(tipo == 1 ? QStringLiteral("DATACUSTOREPOSICAO") : QStringLiteral("DATACUSTOREPOSICAOB"));
        // A run that recalculates replacement costs accepts just those dated up to the start;
        // later ones come out of the replay. A run that does not recalculate them keeps what is
        // stored, since saving rewrites the whole row.
        if (!Cfg.RecalcRep || (!c.isNull() && !d.isNull() && d.toDateTime() <= Inicio))
          AtribuiCustoReposicao(loc, tipo, d, NumRg(c));
      }
    }
  }

  // --- card rows
  // The card's columns after the company and the product, in the order they are written.
  enum TColunaFicha {
    // This order is the order of the names in GravaLinhaFicha. A column added or moved here has to
    // be added or moved there at the same position.
    fcIDMOV,
    fcNSEQITMMOV,
    fcDATAMOVIMENTO,
    fcCODFILIAL,
    fcCODLOC,
    fcSEQUENCIAL,
    fcSALDO,
    fcSALDOANTERIOR,
    fcCUSTOMEDANTERIOR,
    fcTOTALANTERIOR,
    fcQTDECOMSINAL,
    fcVALORFINCOMSINAL,
    fcQTDEENTRADA,
    fcCUSTOUNITARIO,
    fcTOTALENTRADA,
    fcQTDESAIDA,
    fcCUSTOMEDITEM,
    fcTOTALSAIDA,
    fcSALDOMOV,
    fcCUSTOMEDMOV,
    fcTOTALMOV,
    fcULTIMOCUSTOUNITARIO,
    fcCUSTOREPOSICAOA,
    fcCUSTOREPOSICAOB,
    fcSEQUENCIALFILIAL,
    fcSALDOFILIAL,
    fcCUSTOMEDFILIAL,
    fcTOTALFILIAL,
    fcSALDOFILIALANT,
    fcCUSTOMEDFILIALANT,
    fcTOTALFILIALANT,
    fcQuantidade
  };
  // The row under construction. IniciaLinhaFicha fills the figures from before the movement and
  // GravaLinhaFicha those from after it, so the two calls must enclose the balance moves of a
  // single item and slot.
  struct TLinhaFicha {
    std::array<QVariant, fcQuantidade> P;
  } Ficha;

  // Must run before the balances move, since it copies them as the previous ones. It also takes
  // the next sequence number, so each call has to end in a written row or the card would show a
  // gap.
  void IniciaLinhaFicha(const TItemRegerar& It, bool AjustaFilial, int I, int Loc)
  {
    TLocalRegerar& l = Locais[size_t(Loc)];
    auto& p = Ficha.P;
    // The row is shared between items. Columns not set for this one must be null and not keep the
    // figures of the last.
    p.fill(QVariant());
    p[fcIDMOV] = It.IdMov;
    p[fcNSEQITMMOV] = It.NSeq;
    p[fcDATAMOVIMENTO] = It.Data;
    p[fcCODFILIAL] = l.CodFilial;
    p[fcCODLOC] = l.CodLoc;
    p[fcSALDO] = I;
    p[fcSEQUENCIAL] = ++l.Seq[size_t(I)];
    p[fcSALDOANTERIOR] = l.Fis[size_t(I)];
    // The other slots have neither value nor branch figures, so those columns stay null.
    if (I != 2)
      return;
    if (CustoFilial) {
      TFilialRegerar& f = FilialDe(Loc);
      p[fcSEQUENCIALFILIAL] = ++f.Seq;
      p[fcSALDOFILIALANT] = f.Fis;
      p[fcTOTALFILIALANT] = f.Fin;
      p[fcCUSTOMEDFILIALANT] = f.CustoMedio;
      // When the type adjusts the branch's mean, the location's previous mean and total are left
      // null and the previous figures appear in the branch columns alone.
      if (!AjustaFilial) {
        p[fcCUSTOMEDANTERIOR] = f.CustoMedio;
        p[fcTOTALANTERIOR] = R4(l.Fis[2] * f.CustoMedio);
      }
    } else {
      p[fcTOTALANTERIOR] = l.Fin2;
      p[fcCUSTOMEDANTERIOR] = l.CustoMedio;
    }
  }

  // Completes the row after the balances have moved. Quantity and value come from the last move at
  // the location, unsigned, and the signs of the effects decide the signed columns and the side on
  // which the movement appears. Ai is the slot's quantity effect and B2 the value effect.
  void GravaLinhaFicha(int Loc, int I, bool SoFicha, bool Devolucao, bool Origem, QChar B2, QChar Ai)
  {
    TLocalRegerar& l = Locais[size_t(Loc)];
    auto& p = Ficha.P;
    const double Q = l.UltQtd, V = l.UltValor;
    const int s = Sinal(Ai, Origem), t = Sinal(B2, Origem);
    const double r = Devolucao ? -1 : 1;
    const bool naoFis = !AtivoRg(Ai);
    p[fcQTDECOMSINAL] = Q * s;
    if (I == 2) {
      p[fcULTIMOCUSTOUNITARIO] = l.CustoUnitAfeta;
      p[fcVALORFINCOMSINAL] = V * t;
    }
    bool entrada;
    // Normally the sign of the quantity decides. A movement without a quantity effect is an entry
    // when its value is positive: quantity 0 with a value of +15 goes to the entry side.
    if (!Devolucao)
      entrada = Q * s > 0 || (naoFis && V * t > 0);
    else
      entrada = !(Q * s >= 0 && (!naoFis || V * t >= 0));
    if (entrada) {
      p[fcQTDEENTRADA] = r * Q;
      if (I == 2) {
        p[fcCUSTOUNITARIO] = l.CustoUnitario;
        p[fcTOTALENTRADA] = r * V;
      }
    } else {
      p[fcQTDESAIDA] = r * Q;
      if (I == 2) {
        // The card-only run shows the cost read from the item; the full run shows the cost it has
        // just given the exit, held by the branch or by the location.
        p[fcCUSTOMEDITEM] = SoFicha       ? l.CustoItemFicha
                            : CustoFilial ? r * FilialDe(Loc).UltCustoSaida
                                          : r * l.UltCustoSaida;
        p[fcTOTALSAIDA] = r * V;
      }
    }
    p[fcSALDOMOV] = l.Fis[size_t(I)];
    p[fcCUSTOREPOSICAOA] = l.CustoRep;
    p[fcCUSTOREPOSICAOB] = l.CustoRepB;
    if (I == 2) {
      p[fcCUSTOMEDMOV] = l.CustoMedio;
      p[fcTOTALMOV] = l.Fin2;
      // With branch costing the mean shown for the location is the branch's, replacing the one set
      // just above.
      if (CustoFilial) {
        const TFilialRegerar& f = FilialDe(Loc);
        p[fcCUSTOMEDMOV] = f.CustoMedio;
        p[fcSALDOFILIAL] = f.Fis;
        p[fcTOTALFILIAL] = f.Fin;
        p[fcCUSTOMEDFILIAL] = f.CustoMedio;
      }
    }
    static const char* const colunas[] = {"IDMOV",
                                          "NSEQITMMOV",
                                          "DATAMOVIMENTO",
                                          "CODFILIAL",
                                          "CODLOC",
                                          "SEQUENCIAL",
                                          "SALDO",
                                          "SALDOANTERIOR",
                                          "CUSTOMEDANTERIOR",
                                          "TOTALANTERIOR",
                                          "QTDECOMSINAL",
                                          "VALORFINCOMSINAL",
                                          "QTDEENTRADA",
                                          "CUSTOUNITARIO",
                                          "TOTALENTRADA",
                                          "QTDESAIDA",
                                          "CUSTOMEDITEM",
                                          "TOTALSAIDA",
                                          "SALDOMOV",
                                          "CUSTOMEDMOV",
                                          "TOTALMOV",
                                          "ULTIMOCUSTOUNITARIO",
                                          "CUSTOREPOSICAOA",
                                          "CUSTOREPOSICAOB",
                                          "SEQUENCIALFILIAL",
                                          "SALDOFILIAL",
                                          "CUSTOMEDFILIAL",
                                          "TOTALFILIAL",
                                          "SALDOFILIALANT",
                                          "CUSTOMEDFILIALANT",
                                          "TOTALFILIALANT"};
    // Catches a column missing from one of the lists, but not two columns exchanged, which would
    // store figures under the wrong name.
    static_assert(std::size(colunas) == fcQuantidade);
    QVariantList v;
    v.reserve(fcQuantidade + 2);
    v << Cfg.Coligada << IdPrd;
    for (const QVariant& x : p)
      v << x;
    // Created at the first row, so a product without replayed movements issues no insert, and the
    // column names are joined once per product.
    if (!FichaBloco) {
      QStringList cols{QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD")};
      for (const char* c : colunas)
        cols << QLatin1String(c);
      FichaBloco = std::make_unique<TLinhasEmBloco>(QStringLiteral("TRELSLD"), cols);
    }
    FichaBloco->Adiciona(v);
    ++LinhasFicha;
  }

  // Moves a grid item or a lot and writes its card row in a single call. IdLote 0 selects the grid
  // item given by CodGrd and NSeqGrd; another value selects the lot, and the grid arguments are
  // ignored.
  void LinhaFichaQtd(const TItemRegerar& It, int Loc, int I, bool Origem, QChar Ai, double M, double Q,
                     const QString& CodGrd, int NSeqGrd, int IdLote)
  {
    TLocalRegerar& l = Locais[size_t(Loc)];
    const bool deGrade = IdLote == 0;
    TQtdSlots& s = deGrade ? l.Grades[{CodGrd, NSeqGrd}] : l.Lotes[IdLote];
    const int seq = ++s.Seq[size_t(I)];
    // Read before the move, because the row shows the balance on both sides of it.
    const double antes = s.Fis[size_t(I)];
    MovimentaQtd(s, I, Origem, M, Q, Ai);
    // An origin side whose effect is not 'A' fills the exit column. The receiving side of a
    // transfer fills the entry column, whatever the letter of its effect.
    const bool saida = Origem && Ai != u'A';
    const QVariant qtd = s.UltQtd;
    // These values pair by position with the names in comunsCols; the key columns of each table
    // are put in front of both lists.
    const QVariantList comuns{It.Data,
                              It.IdMov,
                              It.NSeq,
                              l.CodFilial,
                              l.CodLoc,
                              seq,
                              I,
                              antes,
                              s.UltQtd * Sinal(Ai, Origem),
                              saida ? QVariant() : qtd,
                              saida ? qtd : QVariant(),
                              s.Fis[size_t(I)]};
    const QStringList comunsCols{QStringLiteral("DATAMOVIMENTO"), QStringLiteral("IDMOV"),
                                 QStringLiteral("NSEQITMMOV"),    QStringLiteral("CODFILIAL"),
                                 QStringLiteral("CODLOC"),        QStringLiteral("SEQUENCIAL"),
                                 QStringLiteral("SALDO"),         QStringLiteral("SALDOANTERIOR"),
                                 QStringLiteral("QTDECOMSINAL"),  QStringLiteral("QTDEENTRADA"),
                                 QStringLiteral("QTDESAIDA"),     QStringLiteral("SALDOMOV")};
    if (deGrade) {
      if (!GradeBloco)
        GradeBloco =
            std::make_unique<TLinhasEmBloco>(QStringLiteral("TRELSLDGRD"),
                                             QStringList{QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD"),
                                                         QStringLiteral("CODGRD"), QStringLiteral("NSEQITMGRD")} +
                                                 comunsCols);
      GradeBloco->Adiciona(QVariantList{Cfg.Coligada, IdPrd, CodGrd, NSeqGrd} + comuns);
    } else {
      if (!LoteBloco)
        LoteBloco =
            std::make_unique<TLinhasEmBloco>(QStringLiteral("TRELSLDLOTE"),
                                             QStringList{QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE")} +
                                                 comunsCols);
      LoteBloco->Adiciona(QVariantList{Cfg.Coligada, IdLote} + comuns);
    }
  }

  // The card rows still waiting for their block are written.
  void GravaFicha()
  {
    for (TLinhasEmBloco* b : {FichaBloco.get(), GradeBloco.get(), LoteBloco.get()})
      if (b)
        b->Grava();
  }
  // The blocks live and end with the product. If its replay fails, the rows still waiting vanish
  // with the object and cannot reach the next product's transaction.
  std::unique_ptr<TLinhasEmBloco> FichaBloco, GradeBloco, LoteBloco;

  // --- writing
  bool LocalCadastrado(int CodFilial, const QString& CodLoc)
  {
    return !ExecSQLValor(QStringLiteral("SELECT CODCOLIGADA FROM TLOC") + Hint() +
                             QStringLiteral(" WHERE CODCOLIGADA = :1 AND CODFILIAL = :2 AND CODLOC = :3"),
                         {Cfg.Coligada, CodFilial, CodLoc}, QVariant())
                .isNull();
  }

  // Replaces the stored balances of the product with those in memory. A full run deletes the rows
  // and inserts them again; a per-slot run zeroes its own column and updates it, leaving the other
  // nine slots as they are. Locations absent from the registry are not written but are listed for
  // the summary.
  void GravaSaldos(QStringList& Log)
  {
    // A shelf that the replay did not set is read now, because the rows that hold it are about to
    // be deleted.
    for (TLocalRegerar& l : Locais)
      if (l.Prateleira.isEmpty())
        l.Prateleira = ExecSQLValor(QStringLiteral("select prateleira from tprdloc ") + Hint() +
                                        QStringLiteral(" where codcoligada=:1 and idprd=:2 and codfilial=:3 and "
                                                       "codloc=:4"),
                                    {Cfg.Coligada, IdPrd, l.CodFilial, l.CodLoc}, QVariant())
                           .toString();
    // rows of locations missing from the location registry are kept as they are
    const QString cadastrado = QStringLiteral(
        " AND EXISTS (SELECT 1 FROM TLOC L WHERE L.CODCOLIGADA = %1.CODCOLIGADA AND L.CODFILIAL = "
        "%1.CODFILIAL AND L.CODLOC = %1.CODLOC)");
    const bool porSaldo = Cfg.PorSaldo;
    const int n = Cfg.Slot;
    const QStringList tabelas =
        Lote ? QStringList{QStringLiteral("TITMGRDPRDLOC"), QStringLiteral("TLOTEPRDLOC"), QStringLiteral("TPRDLOC")}
             : QStringList{QStringLiteral("TITMGRDPRDLOC"), QStringLiteral("TPRDLOC")};
    for (const QString& t : tabelas) {
      // Zeroing first matters for rows that the replay no longer reaches: they would otherwise
      // keep their former balance.
      if (porSaldo)
        ExecSQLCommand(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET SALDOFISICO%1 = 0 ").arg(n) +
                           (t == QLatin1String("TPRDLOC") && n == 2 ? QStringLiteral(", SALDOFINANCEIRO2 = 0 ")
                                                                    : QString()) +
                           QStringLiteral(" WHERE CODCOLIGADA=:1 AND IDPRD=:2"),
                       {Cfg.Coligada, IdPrd});
      else
        ExecSQLCommand(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDPRD = :2") +
                           cadastrado.arg(t),
                       {Cfg.Coligada, IdPrd});
    }
    for (const QVariantMap& r :
         LinhasRg(QStringLiteral(
                      "SELECT CODFILIAL, CODLOC FROM TPRDLOC P WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND NOT "
                      "EXISTS (SELECT 1 FROM TLOC L WHERE L.CODCOLIGADA = P.CODCOLIGADA AND L.CODFILIAL = "
                      "P.CODFILIAL AND L.CODLOC = P.CODLOC) ORDER BY CODFILIAL, CODLOC"),
                  {Cfg.Coligada, IdPrd}))
      LocaisSemCadastro << QStringLiteral("%1 - %2")
                               .arg(r.value(QStringLiteral("CODFILIAL")).toInt())
                               .arg(r.value(QStringLiteral("CODLOC")).toString());
    for (TLocalRegerar& l : Locais) {
      // The location may have been listed already from its stored row, so the name is added only
      // once.
      if (!LocalCadastrado(l.CodFilial, l.CodLoc)) {
        const QString nome = QStringLiteral("%1 - %2").arg(l.CodFilial).arg(l.CodLoc);
        if (!LocaisSemCadastro.contains(nome))
          LocaisSemCadastro << nome;
        continue;
      }
      // With branch costing the saved value is restated from the branch's final mean, as later
      // movements elsewhere in the branch may have changed it. Seven units at 3.33 are saved as
      // 23.31.
      double fin2 = l.Fin2;
      if (CustoFilial)
        fin2 = Arred(Cfg.DecCusto, l.Fis[2] * FilialDe(int(&l - Locais.data())).CustoMedio);
      // In a full run a location with no balance, cost or shelf gets no row at all.
      bool algo = !ZeroRg(l.CustoUnitAfeta) || !ZeroRg(fin2) || !ZeroRg(l.CustoMedio) || !ZeroRg(l.CustoRep) ||
                  !ZeroRg(l.CustoRepB) || !l.Prateleira.isEmpty();
      for (int i = 1; i <= 10; ++i)
        algo = algo || !ZeroRg(l.Fis[size_t(i)]);
      const QVariant prat = l.Prateleira.isEmpty() ? QVariant() : QVariant(l.Prateleira);
      if (!porSaldo) {
        if (!algo)
          continue;
        QVariantList v{Cfg.Coligada, l.CodFilial, l.CodLoc, IdPrd};
        QString cols;
        for (int i = 1; i <= 10; ++i) {
          cols += QStringLiteral(" SALDOFISICO%1,").arg(i);
          v << l.Fis[size_t(i)];
        }
        v << fin2 << l.CustoUnitAfeta << l.CustoMedio << l.CustoRep << l.CustoRepB << l.DataCUAfeta << l.DataCM
          << l.DataRep << l.DataRepB << prat;
        QString pars;
        // The markers are counted from the list itself, so they stay in step with the ten slots
        // and the costs appended above.
        for (int i = 0; i < v.size(); ++i)
          pars += (i ? QStringLiteral(",:") : QStringLiteral(":")) + QString::number(i + 1);
        ExecSQLCommand(QStringLiteral("INSERT INTO TPRDLOC (CODCOLIGADA,CODFILIAL,CODLOC,IDPRD,") + cols +
                           QStringLiteral("SALDOFINANCEIRO2,CUSTOUNITARIO,CUSTOMEDIO,CUSTOREPOSICAO,CUSTOREPOSICAOB,"
                                          "DATACUSTOUNITARIO,DATACUSTOMEDIO,DATACUSTOREPOSICAO,DATACUSTOREPOSICAOB,"
                                          "PRATELEIRA) VALUES (") +
                           pars + u')',
                       v);
      } else {
        // The update further down needs a row to act on, so one with zero balances is inserted
        // when the location has none.
        const bool existe =
            !ExecSQLValor(QStringLiteral("SELECT 1 FROM TPRDLOC WHERE CODCOLIGADA=:1 AND IDPRD=:2 AND CODFILIAL=:3 AND "
                                         "CODLOC=:4"),
                          {Cfg.Coligada, IdPrd, l.CodFilial, l.CodLoc}, QVariant())
                 .isNull();
        if (!existe)
          ExecSQLCommand(QStringLiteral("INSERT INTO TPRDLOC (CODCOLIGADA,IDPRD,CODFILIAL,CODLOC,SALDOFISICO1,"
                                        "SALDOFISICO2,SALDOFISICO3,SALDOFISICO4,SALDOFISICO5,SALDOFISICO6,SALDOFISICO7,"
                                        "SALDOFISICO8,SALDOFISICO9,SALDOFISICO10,SALDOFINANCEIRO2) VALUES "
                                        "(:1,:2,:3,:4,0,0,0,0,0,0,0,0,0,0,0)"),
                         {Cfg.Coligada, IdPrd, l.CodFilial, l.CodLoc});
        QString sql = QStringLiteral("UPDATE TPRDLOC SET SALDOFISICO%1=:1 ").arg(n);
        QVariantList v{l.Fis[size_t(n)]};
        // Costs, value and shelf belong to slot 2. A run of another slot must not write them, as
        // it did not calculate them.
        if (n == 2) {
          sql += QStringLiteral(
              ",SALDOFINANCEIRO2=:2,CUSTOUNITARIO=:3,CUSTOMEDIO=:4,CUSTOREPOSICAO=:5,"
              "CUSTOREPOSICAOB=:6,DATACUSTOUNITARIO=:7,DATACUSTOMEDIO=:8,DATACUSTOREPOSICAO=:9,"
              "DATACUSTOREPOSICAOB=:10,PRATELEIRA=:11");
          v << fin2 << l.CustoUnitAfeta << l.CustoMedio << l.CustoRep << l.CustoRepB << l.DataCUAfeta << l.DataCM
            << l.DataRep << l.DataRepB << prat;
        }
        sql += QStringLiteral(
            " WHERE CODCOLIGADA=:CODCOLIGADA AND CODFILIAL=:CODFILIAL AND CODLOC=:CODLOC AND "
            "IDPRD=:IDPRD ");
        v << Cfg.Coligada << l.CodFilial << l.CodLoc << IdPrd;
        ExecSQLCommand(sql, v);
      }
      Log << QStringLiteral("Atualizou o local: %1 - %2 do produto id. %3").arg(l.CodFilial).arg(l.CodLoc).arg(IdPrd);
      GravaQtds(l, true);
      if (Lote)
        GravaQtds(l, false);
    }
  }

  // Writes the grid items or the lots of one location, following its own rules for the two modes:
  // a full run inserts into emptied tables, a per-slot run updates a row that exists and inserts
  // one that does not.
  void GravaQtds(const TLocalRegerar& L, bool DeGrade)
  {
    const int n = Cfg.Slot;
    auto grava = [&](const QVariantList& Chave, const TQtdSlots& S) {
      const QString tabela = DeGrade ? QStringLiteral("TITMGRDPRDLOC") : QStringLiteral("TLOTEPRDLOC");
      const QString chaveCols = DeGrade ? QStringLiteral("CODCOLIGADA,CODFILIAL,CODLOC,IDPRD,CODGRD,NSEQITMGRD")
                                        : QStringLiteral("CODCOLIGADA,CODFILIAL,CODLOC,IDPRD,IDLOTE");
      const QString onde = DeGrade ? QStringLiteral(
                                         " WHERE CODCOLIGADA=:1 AND CODFILIAL=:2 AND CODLOC=:3 AND "
                                         "IDPRD=:4 AND CODGRD=:5 AND NSEQITMGRD=:6")
                                   : QStringLiteral(
                                         " WHERE CODCOLIGADA=:1 AND CODFILIAL=:2 AND CODLOC=:3 AND "
                                         "IDPRD=:4 AND IDLOTE=:5");
      if (Cfg.PorSaldo && !ExecSQLValor(QStringLiteral("SELECT 1 FROM ") + tabela + onde, Chave, QVariant()).isNull()) {
        // The quantity comes before the key because its marker stands first in the statement.
        ExecSQLCommand(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET SALDOFISICO%1=:0 ").arg(n) + onde,
                       QVariantList{S.Fis[size_t(n)]} + Chave);
        return;
      }
      bool algum = false;
      for (int i = 1; i <= 10; ++i)
        algum = algum || !ZeroRg(S.Fis[size_t(i)]);
      // In a full run an item with ten zero balances leaves no row. In a per-slot run it is still
      // inserted.
      if (!Cfg.PorSaldo && !algum)
        return;
      QString cols = chaveCols, pars;
      QVariantList v = Chave;
      for (int i = 1; i <= 10; ++i) {
        cols += QStringLiteral(",SALDOFISICO%1").arg(i);
        // A per-slot insert fills only its own column, since the other balances in memory were not
        // brought up to date by this run.
        v << (Cfg.PorSaldo && i != n ? 0.0 : S.Fis[size_t(i)]);
      }
      for (int i = 0; i < v.size(); ++i)
        pars += (i ? QStringLiteral(",:") : QStringLiteral(":")) + QString::number(i + 1);
      ExecSQLCommand(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + cols +
                         QStringLiteral(") VALUES (") + pars + u')',
                     v);
    };
    if (DeGrade)
      for (const auto& [k, s] : L.Grades)
        grava({Cfg.Coligada, L.CodFilial, L.CodLoc, IdPrd, k.first, k.second}, s);
    else
      for (const auto& [k, s] : L.Lotes)
        grava({Cfg.Coligada, L.CodFilial, L.CodLoc, IdPrd, k}, s);
  }

  // Saves the final state of each branch. It must follow GravaSaldos, because the update of the
  // locations reads the quantities that GravaSaldos has just stored.
  void GravaCustosFiliais()
  {
    for (const TFilialRegerar& f : Filiais) {
      // The same two lists serve both statements: the update takes the values before the key and
      // the insert takes the key first, following their markers.
      const QVariantList valores{f.CustoMedio, f.DataCM, f.Fis, f.Fin, f.CustoUnitario, f.DataCU};
      const QVariantList chave{Cfg.Coligada, IdPrd, f.CodFilial};
      if (!ExecSQLValor(QStringLiteral("SELECT 1 FROM TPRDCUSTOFILIAL") + Hint() +
                            QStringLiteral(" WHERE CODCOLIGADA=:1 AND IDPRD=:2 AND CODFILIAL=:3"),
                        chave, QVariant())
               .isNull()) {
        ExecSQLCommand(QStringLiteral(
                           "UPDATE TPRDCUSTOFILIAL SET CUSTOMEDIO=:CUSTOMEDIO,DATACUSTOMEDIO=:DATACUSTOMEDIO, "
                           "SALDOFISICO=:SALDOFISICO, SALDOFINANCEIRO=:SALDOFINANCEIRO,CUSTOUNITARIO="
                           ":CUSTOUNITARIO, DATACUSTOUNITARIO=:DATACUSTOUNITARIO WHERE CODCOLIGADA="
                           ":CODCOLIGADA AND IDPRD=:IDPRD AND CODFILIAL=:CODFILIAL"),
                       valores + chave);
        // For Metodo 0, the branch's locations all get its final mean. During the replay each one
        // received the mean in force at its own last movement, so a location that stood still
        // would show an older figure.
        if (Metodo == 0) {
          const std::vector<QVariantMap> locais =
              LinhasRg(QStringLiteral("SELECT CODLOC, SALDOFISICO2 FROM TPRDLOC") + Hint() +
                           QStringLiteral(" WHERE CODCOLIGADA=:1 AND IDPRD=:2 AND CODFILIAL=:3"),
                       chave);
          for (const QVariantMap& l : locais)
            ExecSQLCommand(QStringLiteral("UPDATE TPRDLOC SET CUSTOMEDIO=:CUSTOMEDIO, DATACUSTOMEDIO=:DATACUSTOMEDIO, "
                                          "SALDOFINANCEIRO2=:SALDOFINANCEIRO2 WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                          "IDPRD=:IDPRD AND CODFILIAL=:CODFILIAL AND CODLOC=:CODLOC"),
                           {f.CustoMedio, f.DataCM,
                            Arred(Cfg.DecCusto, NumRg(l.value(QStringLiteral("SALDOFISICO2"))) * f.CustoMedio),
                            Cfg.Coligada, IdPrd, f.CodFilial, l.value(QStringLiteral("CODLOC"))});
        }
      } else {
        ExecSQLCommand(QStringLiteral("INSERT INTO TPRDCUSTOFILIAL(CODCOLIGADA,IDPRD,CODFILIAL,CUSTOMEDIO, "
                                      "DATACUSTOMEDIO,SALDOFISICO,SALDOFINANCEIRO,CUSTOUNITARIO,DATACUSTOUNITARIO) "
                                      "VALUES (:1,:2,:3,:4,:5,:6,:7,:8,:9)"),
                       chave + valores);
      }
    }
  }

  // Saves the product's totals and lowers the flags that ask for a new run. Each group of cost
  // columns is included only when that cost is kept on line, so the others remain untouched.
  void GravaProduto(QStringList& Log)
  {
    QString sql = QStringLiteral(
        "UPDATE TPRD SET SALDOGERALFISICO = :SALDOGERALFISICO, SALDOGERALFINANC = "
        ":SALDOGERALFINANC,RECALCCUSTOMEDIO = 0");
    QVariantList v{FisTotal, DeveZerarFinanceiro(ZeroRg(FisTotal), FinTotal) ? 0.0 : FinTotal};
    // Under a closing per slot this method is reached by slot 2 alone, hence the single flag. A
    // full run has replayed the ten slots and lowers them all.
    if (Cfg.PorSaldo)
      sql += QStringLiteral(",RECALCSALDO2 = 0");
    else
      for (int i = 1; i <= 10; ++i)
        sql += QStringLiteral(",RECALCSALDO%1 = 0").arg(i);
    if (Cfg.CuOnLine) {
      sql += QStringLiteral(",CUSTOUNITARIO = :CUSTOUNITARIO ");
      v << CustoUnit;
      // Without a date the stored one is kept, rather than being replaced by null.
      if (!DataCU.isNull()) {
        sql += QStringLiteral(", DTCUSTOUNITARIO = :DTCUSTOUNITARIO ");
        v << DataCU;
      }
    }
    if (Cfg.CmOnLine) {
      sql += QStringLiteral(",CUSTOMEDIO = :CUSTOMEDIO  , DATACUSTOMEDIO = :DATACUSTOMEDIO ");
      v << CustoMedio << DataCM;
    }
    if (Cfg.CrOnLine) {
      sql += QStringLiteral(",CUSTOREPOSICAO = :CUSTOREPOSICAO  , DTULTIMACOMPRA = :DTULTIMACOMPRA ");
      v << CustoRep << DataRep;
    }
    if (Cfg.CrBOnLine) {
      sql += QStringLiteral(",CUSTOREPOSICAOB = :CUSTOREPOSICAOB , DTULTIMACOMPRAB = :DTULTIMACOMPRAB ");
      v << CustoRepB << DataRepB;
    }
    sql += QStringLiteral(", DATAPRIMEIRAALT = :DATAPRIMEIRAALT  WHERE CODCOLIGADA = :C AND IDPRD = :P");
    // The first-change date moves to today. If nothing changes it, a run without force after one
    // on 20/05 starts at 19/05 instead of at the closing.
    v << QDateTime(GetServerDate(), QTime(0, 0)) << Cfg.Coligada << IdPrd;
    ExecSQLCommand(sql, v);
    Log << QStringLiteral("Atualizou o produto id. : %1").arg(IdPrd);
  }
};

// ---------------------------------------------------------------------------
// One run

struct TProdutoRegerar {
  // A selected product. Metodo picks the cost of exits in ValorizaSaida when costing per product
  // is in use: 1 and 2 read the lot, 3 the serial number, 4 a price of the product, 5 the unit
  // cost of the location; 0 stands for the mean.
  int IdPrd = 0, Metodo = 0;
  QString Codigo, Inativo, CodUndControle, CodGrd;
  bool Lote = false, Servico = false;
};

// Carries one run from the selection of products to the summary file. The object survives from
// slot to slot, so what belongs to a product or to a slot has to be reset explicitly:
// ProdutoDaFormula and LimpaAntecipadas do it for the product, RegeraDoSaldo for the slot.
class TRegeracao {
public:
  TConfigRegerar Cfg;
  // Propria is true when the run found no open transaction and therefore opens, commits and rolls
  // back its own. Otherwise the transaction belongs to the caller, and the run works through
  // savepoints inside it.
  bool Propria = true, Interrompido = false, ComErros = false;
  QString Timestamp, Cabecalho, TextoErros;
  std::unique_ptr<QFile> ArqLog;
  TQXSProgress* Progresso = nullptr;
  IJobRegeraSaldos* Job = nullptr;
  bool Interativo = false;
  QString Quais, Ini, Fim, QualCodPrd;
  // The key columns of the product's items that the formulas read, one query per product,
  // and each item's record in it.
  std::unique_ptr<TQXSQuery> FItemDs;
  // Record numbers start at 1, so the 0 returned for an absent key means that the item is not in
  // the dataset.
  QHash<QPair<int, int>, int> FItemRec;
  int FItemDsPrd = 0;
  // The formula context may hold rows that the run has written since: reset it before the
  // next evaluation.
  bool FFormulaDesatualizada = true;
  // The items of the product being replayed; the formula context's movement and item rows
  // of them are read ahead at the product's first evaluation.
  const std::vector<TItemRegerar>* FItensProduto = nullptr;
  // Set at the first attempt even if nothing could be read ahead, so the attempt is not repeated
  // for each item.
  bool FAntecipou = false;

  void RegistraLog(const QString& L)
  {
    // Logging is optional, and callers need not ask whether a file is open.
    if (!ArqLog)
      return;
    QTextStream s(ArqLog.get());
    s << L << "\r\n";
    // Flushed line by line, so that the file already names the current product and movement if the
    // run stops abruptly.
    s.flush();
    ArqLog->flush();
  }

  std::vector<TProdutoRegerar> SelecionaProdutos(int Slot)
  {
    TCacheParItemGerais* par = ParametrosGeraisAtuais();
    // The same code column filters the range, orders the products and is the name shown in
    // messages.
    const QString cod =
        QualCodPrd == QLatin1String("1") ? QStringLiteral("CODIGOREDUZIDO") : QStringLiteral("CODIGOPRD");
    QString sql = QStringLiteral(" SELECT IDPRD, ") + cod +
                  QStringLiteral(
                      " AS CODIGO, NOMEFANTASIA, CODUNDCONTROLE,  CODGRD, CONTROLADOPORLOTE, INATIVO, "
                      "TIPOCALCULOCUSTO, TIPO  FROM TPRD (NOLOCK) WHERE CODCOLIGADA = :1 ");
    QVariantList v{Cfg.Coligada};
    if (par && par->OpcaoMascProd() == 1)
      sql += QStringLiteral(" AND ULTIMONIVEL = 1 ");
    // D takes the products flagged for cost recalculation, F a range of codes with both ends
    // included, and M those flagged in the run's slot or, under a single closing, in one of the
    // ten. Another value adds no filter and takes the whole company.
    if (Quais == QLatin1String("D")) {
      sql += QStringLiteral(" AND RECALCCUSTOMEDIO = 1 ");
    } else if (Quais == QLatin1String("F")) {
      sql += QStringLiteral(" AND ") + cod + QStringLiteral(" >= :2 AND ") + cod + QStringLiteral(" <= :3 ");
      v << Ini << Fim;
    } else if (Quais == QLatin1String("M")) {
      if (Cfg.PorSaldo) {
        sql += QStringLiteral(" AND RECALCSALDO%1 = 1 ").arg(Slot);
      } else {
        sql += QStringLiteral(" AND (");
        for (int i = 1; i <= 10; ++i)
          sql += QStringLiteral(" RECALCSALDO%1 = 1 OR ").arg(i);
        // Each term of the loop ends in OR; a condition that is never true closes the list without
        // altering its result.
        sql += QStringLiteral(" 0=1)");
      }
    }
    sql += QStringLiteral(" ORDER BY ") + cod;
    std::vector<TProdutoRegerar> r;
    for (const QVariantMap& l : LinhasRg(sql, v)) {
      TProdutoRegerar p;
      p.IdPrd = l.value(QStringLiteral("IDPRD")).toInt();
      p.Codigo = l.value(QStringLiteral("CODIGO")).toString();
      p.Inativo = l.value(QStringLiteral("INATIVO")).toString();
      p.CodUndControle = l.value(QStringLiteral("CODUNDCONTROLE")).toString();
      p.CodGrd = l.value(QStringLiteral("CODGRD")).toString();
      p.Lote = l.value(QStringLiteral("CONTROLADOPORLOTE")).toInt() == 1;
      p.Metodo = l.value(QStringLiteral("TIPOCALCULOCUSTO")).toInt();
      p.Servico = l.value(QStringLiteral("TIPO")).toString() == QLatin1String("S");
      r.push_back(p);
    }
    return r;
  }

  // The stock-effect condition of the types, on the aliases given.
  QString CondicaoEfeito(const QString& Itm, const QString& Tmv) const
  {
    QString c;
    auto letra = [&](const QString& Col) {
      return Itm + u'.' + Col + QStringLiteral(" ='A' OR ") + Itm + u'.' + Col + QStringLiteral(" ='D'");
    };
    if (Cfg.PorSaldo) {
      c = letra(QStringLiteral("EFEITOSALDOA%1").arg(Cfg.Slot));
      // Slot 2 carries value, shelf and replacement costs, so a type that changes one of these
      // takes part even if it moves no quantity there.
      if (Cfg.Slot == 2)
        c += QStringLiteral(" OR ") + letra(QStringLiteral("EFEITOSALDOB2")) + QStringLiteral(" OR ") + Itm +
             QStringLiteral(".USAPRATELEIRAIT = 1 OR ") + Tmv + QStringLiteral(".AFETACUSTOREP=1 OR ") + Tmv +
             QStringLiteral(".AFETACUSTOREPB=1");
    } else {
      c = Itm + QStringLiteral(".USAPRATELEIRAIT = 1 OR ") + Tmv + QStringLiteral(".AFETACUSTOREP=1 OR ") + Tmv +
          QStringLiteral(".AFETACUSTOREPB=1");
      for (int i = 1; i <= 10; ++i)
        c += QStringLiteral(" OR ") + letra(QStringLiteral("EFEITOSALDOA%1").arg(i));
      c += QStringLiteral(" OR ") + letra(QStringLiteral("EFEITOSALDOB2"));
    }
    // The callers join this text with AND, so the ORs inside need the parentheses.
    return QStringLiteral("(") + c + QStringLiteral(")");
  }

  // Movement dates and effect kinds of the product's movements after the start date; false
  // when the product has none.
  bool CorrigeMovimentosProduto(TSaldosProdutos& M)
  {
    // Starts from the movement types that occur, which allows one pair of updates per type instead
    // of one per movement.
    const std::vector<QVariantMap> tipos = LinhasRg(
        QStringLiteral("SELECT DISTINCT TMOV.CODTMV FROM TMOV") + Hint() + QStringLiteral(", TITMMOV") + Hint() +
            QStringLiteral(", TTMV") + Hint() + QStringLiteral(", TITMTMV") + Hint() +
            QStringLiteral(" WHERE TMOV.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TMOV.IDMOV = TITMMOV.IDMOV AND "
                           "TTMV.CODCOLIGADA = TMOV.CODCOLIGADA AND TTMV.CODTMV = TMOV.CODTMV AND TITMTMV.CODCOLIGADA "
                           "= TMOV.CODCOLIGADA AND TITMTMV.CODTMV = TMOV.CODTMV AND ") +
            CondicaoEfeito(QStringLiteral("TITMTMV"), QStringLiteral("TTMV")) +
            QStringLiteral(" AND TMOV.CODCOLIGADA = :1 AND TITMMOV.IDPRD = :2 AND TMOV.STATUS <> 'C' AND TMOV.STATUS "
                           "<> 'O' AND TMOV.DATAMOVIMENTO > :DATAMOVIMENTO"),
        {Cfg.Coligada, M.IdPrd, M.Inicio});
    // With nothing to replay the caller skips the items but still saves the opening balances.
    if (tipos.empty())
      return false;
    for (const QVariantMap& t : tipos) {
      const QString codTmv = t.value(QStringLiteral("CODTMV")).toString();
      TTMV* tmv = CacheTMV()->GetTMV(codTmv);
      if (!tmv)
        continue;
      TEfeitosSaldo e;
      CarregaEfeitosSaldo(e, tmv);
      // Under a closing per slot the kind of effect is judged by that slot's own letter; otherwise
      // by the principal one among the slots.
      const QChar letra = Cfg.PorSaldo ? e[size_t(Cfg.Slot)] : EfeitoPrincipal(e);
      const int flag = TipoEfeitoSaldo(tmv, letra, true);
      TTMVItem* fd = tmv->ProcuraCampo(QStringLiteral("FLAGDATAMOV"));
      const QString f = fd && !fd->Nulo() ? fd->GetAsString() : QString();
      // The type chooses which date of the header counts as the movement's date; without a choice,
      // or with an unknown one, it is the issue date.
      const QString col = f == QLatin1String("1")   ? QStringLiteral("DATASAIDA")
                          : f == QLatin1String("2") ? QStringLiteral("DATAEXTRA1")
                          : f == QLatin1String("3") ? QStringLiteral("DATAEXTRA2")
                                                    : QStringLiteral("DATAEMISSAO");
      const QString movs = QStringLiteral("SELECT B.IDMOV FROM TITMMOV B WHERE B.CODCOLIGADA = :C2 AND B.IDPRD = :P");
      // Brings the movement's date into line with the chosen one. This must come before
      // ItensRegerar, which filters and orders by it. Rows that already agree are left out, so an
      // unchanged product causes no writes.
      ExecSQLCommand(QStringLiteral("UPDATE TMOV SET DATAMOVIMENTO = ") + col +
                         QStringLiteral(" WHERE CODCOLIGADA = :C AND CODTMV = :T AND ") + col +
                         QStringLiteral(" IS NOT NULL AND (DATAMOVIMENTO IS NULL OR DATAMOVIMENTO <> ") + col +
                         QStringLiteral(") AND STATUS <> 'C' AND STATUS <> 'O' AND DATAMOVIMENTO > :D AND IDMOV IN (") +
                         movs + u')',
                     {Cfg.Coligada, codTmv, M.Inicio, Cfg.Coligada, M.IdPrd});
      // The value -1 leaves the stored kind as it is. Otherwise it is corrected now, because the
      // kind takes part in the order of the replay.
      if (flag != -1)
        ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET FLAGEFEITOSALDO = :F WHERE CODCOLIGADA = :C AND IDPRD = :P "
                                      "AND (FLAGEFEITOSALDO IS NULL OR FLAGEFEITOSALDO <> :F2) AND IDMOV IN (SELECT "
                                      "IDMOV FROM TMOV WHERE CODCOLIGADA = :C2 AND CODTMV = :T AND STATUS <> 'C' AND "
                                      "STATUS <> 'O' AND DATAMOVIMENTO > :D)"),
                       {flag, Cfg.Coligada, M.IdPrd, flag, Cfg.Coligada, codTmv, M.Inicio});
    }
    return true;
  }

  // Selects and orders the items to replay. The order decides the costs: each exit is valued with
  // the balance left by the items before it, so changing the ORDER BY changes the means and the
  // values stored.
  std::vector<TItemRegerar> ItensRegerar(TSaldosProdutos& M, const TProdutoRegerar& P)
  {
    const bool pepsUeps = Cfg.CalculoCustoPrd && (P.Metodo == 1 || P.Metodo == 2) && !Cfg.SoFicha;
    const bool filial = M.CustoFilial;
    QString sql = QStringLiteral(
        "SELECT TITMMOV.CODCOLIGADA,TITMMOV.IDPRD,TITMMOV.IDMOV,TITMMOV.NSEQITMMOV, "
        "TITMMOV.QUANTIDADE,TITMMOV.CODUND,TITMMOV.PRECOUNITARIO,TITMMOV.VALORUNITARIO, "
        "TITMMOV.VALORFINANCEIRO,TITMMOV.PRATELEIRA,TITMMOV.CODLOC AS CODLOCITEM,TMOV.DATAMOVIMENTO,TMOV.DATAEMISSAO, "
        "TMOV.IDMOVRELAC,TMOV.STATUS,TMOV.CODTMV,TMOV.CODFILIAL,TMOV.CODLOC, "
        "TMOV.CODFILIALDESTINO,TMOV.CODLOCDESTINO,TMOV.SEQUENCIALESTOQUE ");
    // services take no part unless the parameter says so: the product's kind is in its row
    if (!Cfg.Servicos && P.Servico)
      return {};
    sql += QStringLiteral(" FROM TITMMOV (NOLOCK), TMOV (NOLOCK), TITMTMV (NOLOCK), TTMV (NOLOCK), TTMVEXT (NOLOCK) ");
    sql += QStringLiteral(" WHERE TITMMOV.CODCOLIGADA = :CODCOLIGADA AND TITMMOV.IDPRD = :IDPRD  AND ");
    sql += QStringLiteral(
        " TMOV.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TMOV.IDMOV = TITMMOV.IDMOV AND TTMV.CODCOLIGADA = "
        "TMOV.CODCOLIGADA AND TTMV.CODTMV = TMOV.CODTMV AND TITMTMV.CODCOLIGADA = TMOV.CODCOLIGADA AND "
        "TITMTMV.CODTMV = TMOV.CODTMV AND TTMVEXT.CODCOLIGADA = TMOV.CODCOLIGADA AND TTMVEXT.CODTMV = TMOV.CODTMV AND "
        "TMOV.STATUS <> 'C' AND TMOV.STATUS <> 'O' AND TMOV.STATUS <> 'R' AND "
        "((TMOV.IDOBJOF IS NULL) OR (TITMTMV.STATUSINICIAL = 'R'  AND TMOV.FLAGPROCESSADO IS NOT NULL AND "
        "TMOV.FLAGPROCESSADO=1)) AND TMOV.DATAMOVIMENTO > :DATAFECHAMENTO AND "
        " ( NOT ( (  TMOV.CODTMV LIKE '1.1%' OR  TMOV.CODTMV LIKE '2.1%' )  AND TMOV.STATUS = 'F'  AND "
        "TITMTMV.AFETAESTOQUEAPOSFAT = 0 ) ) AND ");
    sql += CondicaoEfeito(QStringLiteral("TITMTMV"), QStringLiteral("TTMV"));
    const QString anoMes = ExpressaoAnoMes(QStringLiteral("TMOV.DATAMOVIMENTO"));
    // Products costed by lots follow the stock sequence, within the day or, with a monthly mean,
    // within the month.
    if (pepsUeps)
      sql += Cfg.MensalCM ? QStringLiteral(" ORDER BY ") + anoMes + QStringLiteral(", TMOV.SEQUENCIALESTOQUE ")
                          : QStringLiteral(" ORDER BY TMOV.DATAMOVIMENTO , TMOV.SEQUENCIALESTOQUE ");
    else if (Cfg.MensalCM)
      sql += QStringLiteral(" ORDER BY ") + anoMes +
             (filial ? QStringLiteral(", TTMVEXT.AJUSTARCUSTOMEDIOFILIAL DESC ") : QString()) +
             QStringLiteral(", TITMMOV.FLAGEFEITOSALDO, TMOV.DATAMOVIMENTO , TMOV.IDMOV, TITMMOV.NSEQITMMOV");
    else
      sql += QStringLiteral(" ORDER BY TMOV.DATAMOVIMENTO ") +
             (filial ? QStringLiteral(", TTMVEXT.AJUSTARCUSTOMEDIOFILIAL DESC ") : QString()) +
             (Cfg.OrdemFicha == 1   ? QStringLiteral(", TMOV.HORULTIMAALTERACAO, TMOV.IDMOV")
              : Cfg.OrdemFicha == 2 ? QStringLiteral(", TMOV.SEQUENCIALESTOQUE ")
                                    : QStringLiteral(", TITMMOV.FLAGEFEITOSALDO, TMOV.IDMOV ")) +
             QStringLiteral(", TITMMOV.NSEQITMMOV");
    std::vector<TItemRegerar> r;
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(sql, {Cfg.Coligada, P.IdPrd, M.Inicio});
    // The fields are looked up by name once, before the loop, because this is the run's longest
    // read and a search per row would be repeated for each item.
    auto campo = [&](const char* Nome) { return q->FieldByName(QLatin1String(Nome)); };
    TField *idMov = campo("IDMOV"), *nSeq = campo("NSEQITMMOV"), *qtd = campo("QUANTIDADE"), *codUnd = campo("CODUND"),
           *valorUnit = campo("VALORUNITARIO"), *valorFin = campo("VALORFINANCEIRO"), *prateleira = campo("PRATELEIRA"),
           *data = campo("DATAMOVIMENTO"), *relac = campo("IDMOVRELAC"), *status = campo("STATUS"),
           *codTmv = campo("CODTMV"), *codFilial = campo("CODFILIAL"), *filialDest = campo("CODFILIALDESTINO"),
           *locItem = campo("CODLOCITEM"), *loc = campo("CODLOC"), *locDest = campo("CODLOCDESTINO");
    auto valor = [](TField* F) { return F->IsNull() ? QVariant() : F->Value(); };
    auto numero = [](TField* F) { return F->IsNull() ? 0.0 : F->AsFloat(); };
    for (; !q->Eof(); q->Next()) {
      TItemRegerar it;
      it.IdMov = idMov->AsInteger();
      it.NSeq = nSeq->AsInteger();
      it.Qtd = numero(qtd);
      it.CodUnd = codUnd->AsString();
      it.ValorUnit = numero(valorUnit);
      it.ValorFin = numero(valorFin);
      it.Prateleira = prateleira->AsString();
      it.Data = valor(data);
      it.IdMovRelac = valor(relac);
      it.Status = status->AsString();
      it.CodTmv = codTmv->AsString();
      it.CodFilial = codFilial->AsInteger();
      it.CodFilialDest = filialDest->AsInteger();
      // The item's own location has precedence over that of the header.
      const QString doItem = locItem->AsString();
      it.CodLoc = doItem.isEmpty() ? loc->AsString() : doItem;
      it.CodLocDest = locDest->AsString();
      r.push_back(it);
    }
    return r;
  }

  // The FIFO/LIFO lot links of the item at the side's branch: (lot, quantity).
  std::vector<std::pair<int, double>> LotesPepsUepsItem(const TItemRegerar& It, int Metodo, int CodFilial)
  {
    // In a transfer within one branch the lots stay in that branch, so both sides use the same
    // links. Between branches each side keeps to the lots of its own branch.
    const bool mesmaFilial = It.CodTmv.startsWith(QLatin1String("3.1")) && It.CodFilial == It.CodFilialDest;
    QString sql = QStringLiteral(
        "SELECT TITMLOTEPEPSUEPS.QUANTIDADE, TLOTEPEPSUEPS.SALDO,  TLOTEPEPSUEPS.DATAENTRADA, TLOTEPEPSUEPS.IDLOTE, "
        "TLOTEPEPSUEPS.VALORUNITARIO  FROM TITMLOTEPEPSUEPS (NOLOCK), TLOTEPEPSUEPS (NOLOCK), TITMMOV (NOLOCK) WHERE "
        "TITMLOTEPEPSUEPS.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TITMLOTEPEPSUEPS.IDMOV = TITMMOV.IDMOV AND "
        "TITMLOTEPEPSUEPS.NSEQITMMOV = TITMMOV.NSEQITMMOV AND TITMLOTEPEPSUEPS.CODCOLIGADA = "
        "TLOTEPEPSUEPS.CODCOLIGADA AND TITMLOTEPEPSUEPS.IDLOTE = TLOTEPEPSUEPS.IDLOTE AND "
        "TLOTEPEPSUEPS.CODCOLIGADA=:CODCOL AND TITMMOV.IDMOV=:MOV AND TITMMOV.NSEQITMMOV=:NSEQ ");
    QVariantList v{Cfg.Coligada, It.IdMov, It.NSeq};
    if (!mesmaFilial) {
      sql += QStringLiteral(" AND TLOTEPEPSUEPS.CODFILIAL=:FILIAL ");
      v << CodFilial;
    }
    // Metodo 1 lists the oldest lots first and the other the newest first, so the sides of one
    // item are replayed in the order in which its lots are used.
    sql += Metodo == 1 ? QStringLiteral(" ORDER BY TLOTEPEPSUEPS.DATAENTRADA, TLOTEPEPSUEPS.IDLOTE ")
                       : QStringLiteral(" ORDER BY TLOTEPEPSUEPS.DATAENTRADA DESC, TLOTEPEPSUEPS.IDLOTE DESC ");
    std::vector<std::pair<int, double>> r;
    for (const QVariantMap& l : LinhasRg(sql, v))
      r.emplace_back(l.value(QStringLiteral("IDLOTE")).toInt(), NumRg(l.value(QStringLiteral("QUANTIDADE"))));
    return r;
  }

  // What the replay reads of a movement type, read once per run by its code: its balance
  // effects and its integer columns.
  struct TFatosTipo {
    TEfeitosSaldo E{};
    // The key is the address of the name's literal, not its text. Equal names at different
    // addresses would just be read twice, but the pointer must remain valid, so pass literals and
    // no temporary strings.
    QHash<const char*, int> Inteiros;
  };
  // A std::map does not move its entries when it grows, which keeps the pointer held in
  // TLado::Fatos valid as further types are added.
  std::map<QString, TFatosTipo> FTipos;

  // --- one side of one item
  struct TLado {
    // One side of an item on its way through valuation and balances. A transfer has two: the
    // origin, then the destination. Loc is the side's own location and LocOrigem the issuing one.
    // Q is the quantity in the item's unit, F its factor to the control unit, and DestEntrada
    // marks a destination that must enter with value although the type's value effect is an exit.
    TTMV* Tmv = nullptr;
    TFatosTipo* Fatos = nullptr;
    TEfeitosSaldo E{};
    bool Origem = true, Devolucao = false, DestEntrada = false;
    int Loc = 0, LocOrigem = 0, Fil = 0;
    double F = 1, Q = 0, Unit = 0, Valor = 0;
    int IdLotePeps = 0;
  };

  // The type's integer column, read once per run.
  int TipoInt(const TLado& L, const char* Campo)
  {
    auto it = L.Fatos->Inteiros.constFind(Campo);
    if (it != L.Fatos->Inteiros.constEnd())
      return *it;
    const int v = TipoInt(L.Tmv, Campo);
    L.Fatos->Inteiros.insert(Campo, v);
    return v;
  }
  int TipoInt(TTMV* Tmv, const char* Campo) const
  {
    // An absent, null or non-numeric column counts as 0, which the callers treat as a setting
    // turned off.
    TTMVItem* c = Tmv->ProcuraCampo(QLatin1String(Campo));
    if (!c || c->Nulo())
      return 0;
    bool ok = false;
    const int v = c->GetAsString().trimmed().toInt(&ok);
    return ok ? v : 0;
  }
  QString TipoTexto(TTMV* Tmv, const char* Campo) const
  {
    TTMVItem* c = Tmv->ProcuraCampo(QLatin1String(Campo));
    return c && !c->Nulo() ? c->GetAsString() : QString();
  }

  // The lot rows of the product's items after its start date, read at the first item that
  // asks for them: (lot, quantity) by item.
  QHash<QPair<int, int>, std::vector<std::pair<int, double>>> FLotesItens;
  int FLotesPrd = 0;
  std::vector<std::pair<int, double>> LotesDoItem(const TSaldosProdutos& M, const TItemRegerar& It)
  {
    // The lots of all the product's items are read in one query and kept by movement and item. The
    // quantity is taken without its sign, because the effect of the slot supplies it later.
    if (FLotesPrd != M.IdPrd) {
      FLotesItens.clear();
      FLotesPrd = M.IdPrd;
      std::unique_ptr<TQXSQuery> q =
          OpenSQLQuery(QStringLiteral(
                           "SELECT TITMLOTEPRD.IDMOV, TITMLOTEPRD.NSEQITMMOV, TITMLOTEPRD.IDLOTE, "
                           "ABS(TITMLOTEPRD.QUANTIDADE2) QUANTIDADE2 FROM TITMLOTEPRD INNER JOIN TITMMOV ON "
                           "TITMMOV.CODCOLIGADA = TITMLOTEPRD.CODCOLIGADA AND TITMMOV.IDMOV = TITMLOTEPRD.IDMOV AND "
                           "TITMMOV.NSEQITMMOV = TITMLOTEPRD.NSEQITMMOV INNER JOIN TMOV ON TMOV.CODCOLIGADA = "
                           "TITMMOV.CODCOLIGADA AND TMOV.IDMOV = TITMMOV.IDMOV WHERE "
                           "TITMMOV.CODCOLIGADA = :1 AND TITMMOV.IDPRD = :2 AND TMOV.DATAMOVIMENTO > :3 ORDER BY "
                           "TITMLOTEPRD.IDMOV, TITMLOTEPRD.NSEQITMMOV, TITMLOTEPRD.IDLOTE"),
                       {Cfg.Coligada, M.IdPrd, M.Inicio});
      TField* mov = q->Fields()->Fields(0);
      TField* seq = q->Fields()->Fields(1);
      TField* lote = q->Fields()->Fields(2);
      TField* qtd = q->Fields()->Fields(3);
      for (; !q->Eof(); q->Next())
        FLotesItens[{mov->AsInteger(), seq->AsInteger()}].emplace_back(lote->AsInteger(),
                                                                       qtd->IsNull() ? 0.0 : qtd->AsFloat());
    }
    // An item without lots gives an empty list.
    return FLotesItens.value({It.IdMov, It.NSeq});
  }

  // The own movement tables of the formula context.
  static std::array<TTabelaFormula*, 3> TabelasAntecipadas()
  {
    // Without a formula engine the array holds null pointers, so those who use it test each table.
    tTFormula* motor = FormulaMovimento();
    if (!motor)
      return {};
    return {motor->TabelaPropria(pfTMOV), motor->TabelaPropria(pfTMOVFISCAL), motor->TabelaPropria(pfTITMMOV)};
  }
  // The headers, fiscal headers and items of the product's items, each read in one
  // statement, for the formulas to stand on without reading them one by one.
  void AntecipaLinhas(const TSaldosProdutos& M)
  {
    FAntecipou = true;
    tTFormula* motor = FormulaMovimento();
    if (!motor || !motor->SemEmpilhamento() || !FItensProduto || FItensProduto->empty())
      return;
    const int c = Cfg.Coligada;
    QList<QVariantList> movimentos, itens;
    // Several items may share a movement. Its header is asked for once, while each item has a key
    // of its own.
    QSet<int> vistos;
    for (const TItemRegerar& it : *FItensProduto) {
      itens << QVariantList{c, it.IdMov, it.NSeq};
      if (!vistos.contains(it.IdMov)) {
        vistos.insert(it.IdMov);
        movimentos << QVariantList{c, it.IdMov};
      }
    }
    const auto [tmov, fiscal, titmmov] = TabelasAntecipadas();
    // Selects the same product and start date as the replay, so the rows read ahead cover the
    // items that the formulas will visit.
    const QString dosItens = QStringLiteral(
        "CODCOLIGADA = ? AND IDMOV IN (SELECT TITMMOV.IDMOV FROM TITMMOV INNER JOIN TMOV T ON T.CODCOLIGADA = "
        "TITMMOV.CODCOLIGADA AND T.IDMOV = TITMMOV.IDMOV WHERE TITMMOV.CODCOLIGADA = ? AND TITMMOV.IDPRD = ? AND "
        "T.DATAMOVIMENTO > ?)");
    for (TTabelaFormula* t : {tmov, fiscal})
      if (t)
        t->Antecipa(dosItens, {c, c, M.IdPrd, M.Inicio}, movimentos);
    if (titmmov)
      titmmov->Antecipa(QStringLiteral("CODCOLIGADA = ? AND IDPRD = ? AND IDMOV IN (SELECT IDMOV FROM TMOV WHERE "
                                       "CODCOLIGADA = ? AND DATAMOVIMENTO > ?)"),
                        {c, M.IdPrd, c, M.Inicio}, itens);
  }
  // The rows read ahead go with the product: they serve no one after it.
  void LimpaAntecipadas()
  {
    // The pointer refers to a vector local to RegeraProduto, so it has to be dropped before that
    // vector goes away, on success and on failure alike.
    FItensProduto = nullptr;
    FAntecipou = false;
    for (TTabelaFormula* t : TabelasAntecipadas())
      if (t)
        t->LimpaAntecipadas();
  }

  // A product starts: the formulas' item keys are read again at its first evaluation.
  void ProdutoDaFormula()
  {
    // Also needed when the same product comes round again for another slot, or after its group was
    // undone: comparing product numbers alone would keep the rows read before.
    FLotesItens.clear();
    FLotesPrd = 0;
    FItemDs.reset();
    FItemRec.clear();
    FItemDsPrd = 0;
    FFormulaDesatualizada = true;
  }

  // The item's record among the product's items after its start date, as the formulas read
  // its keys.
  TDataSet* ItemDataSet(const TSaldosProdutos& M, const TItemRegerar& It)
  {
    // One query serves all the items of a product. The first pass notes the record number of each
    // item, and later calls only reposition the dataset.
    if (!FItemDs || FItemDsPrd != M.IdPrd) {
      FItemRec.clear();
      FItemDsPrd = M.IdPrd;
      // the TITMMOV columns among the formula keys
      FItemDs =
          OpenSQLQuery(QStringLiteral(
                           "SELECT TITMMOV.IDMOV AS IDMOV, TITMMOV.NSEQITMMOV AS NSEQITMMOV, TITMMOV.IDPRD AS IDPRD, "
                           "TITMMOV.IDCNT AS IDCNT, TITMMOV.NSEQITMCNT AS NSEQITMCNT, TITMMOV.CODFILIAL AS "
                           "CODFILIAL, TITMMOV.CODLOC AS CODLOC, TITMMOV.CODCCUSTO AS CODCCUSTO, "
                           "TITMMOV.CODDEPARTAMENTO AS CODDEPARTAMENTO FROM TITMMOV INNER JOIN TMOV ON "
                           "TMOV.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TMOV.IDMOV = TITMMOV.IDMOV WHERE "
                           "TITMMOV.CODCOLIGADA = :1 AND TITMMOV.IDPRD = :2 AND TMOV.DATAMOVIMENTO > :3"),
                       {Cfg.Coligada, M.IdPrd, M.Inicio});
      TField* mov = FItemDs->FieldByName(QStringLiteral("IDMOV"));
      TField* seq = FItemDs->FieldByName(QStringLiteral("NSEQITMMOV"));
      int rec = 0;
      for (; !FItemDs->Eof(); FItemDs->Next())
        FItemRec.insert({mov->AsInteger(), seq->AsInteger()}, ++rec);
    }
    const int rec = FItemRec.value({It.IdMov, It.NSeq});
    // An item outside the set is read by itself. Clearing the product number makes the next call
    // rebuild the shared dataset that this one replaces.
    if (rec == 0) {
      FItemDsPrd = 0;
      FItemDs = OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND "
                                            "NSEQITMMOV = :3"),
                             {Cfg.Coligada, It.IdMov, It.NSeq});
      return FItemDs.get();
    }
    // The dataset stays owned by this object, and the next call may move or replace it, so the
    // result must be used at once.
    FItemDs->SetRecNo(rec);
    return FItemDs.get();
  }
  double Formula(const TSaldosProdutos& M, TTMV* Tmv, const char* Campo, const TItemRegerar& It)
  {
    const QString codigo = TipoTexto(Tmv, Campo);
    if (codigo.isEmpty())
      return 0;
    try {
      // Resetting is expensive, so it is put off until a formula is evaluated after item values
      // were written. Several writes in a row cost a single reset.
      if (FFormulaDesatualizada) {
        ReiniciaFormulaMovimento();
        FFormulaDesatualizada = false;
      }
      if (!FAntecipou)
        AntecipaLinhas(M);
      return R4(CalculaFormula(codigo, ItemDataSet(M, It), Cfg.DecCusto));
    } catch (const Exception&) {
      ReiniciaFormulaMovimento();
      return 0;
    }
  }
  double CustoMovimentoRelacionado(TTMV* Tmv, const TItemRegerar& It, int IdPrd)
  {
    // For a copying type this item is the origin of a link, and the cost comes from the item at
    // its destination. Otherwise it comes from the same product in the related movement. Without a
    // match the cost is 0.
    if (TipoInt(Tmv, "USARCOPIA") == 1)
      return NumRg(ExecSQLValor(QStringLiteral("SELECT VALORUNITARIO FROM TITMMOV") + Hint() +
                                    QStringLiteral(", TITMMOVRELAC") + Hint() +
                                    QStringLiteral(" WHERE TITMMOV.CODCOLIGADA = :1 AND TITMMOV.IDMOV = "
                                                   "TITMMOVRELAC.IDMOVDESTINO AND TITMMOV.NSEQITMMOV = "
                                                   "TITMMOVRELAC.NSEQITMMOVDESTINO AND TITMMOVRELAC.CODCOLORIGEM = :2 "
                                                   " AND TITMMOVRELAC.IDMOVORIGEM = :IDMOVORIGEM  AND "
                                                   "TITMMOVRELAC.NSEQITMMOVORIGEM = :NSEQITMMOVORIGEM"),
                                {Cfg.Coligada, Cfg.Coligada, It.IdMov, It.NSeq}, QVariant()));
    return NumRg(ExecSQLValor(QStringLiteral("SELECT VALORUNITARIO FROM TITMMOV") + Hint() +
                                  QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDMOV = :IDMOV AND IDPRD = :IDPRD"),
                              {Cfg.Coligada, It.IdMovRelac, IdPrd}, QVariant()));
  }

  // Finds unit cost and value of an entry. A type set to use the related movement comes first,
  // then transfers, which take over what the origin side has just issued, and finally the type's
  // value formula. The cost of a FIFO/LIFO lot, when it applies, replaces the result.
  void ValorizaEntrada(TSaldosProdutos& M, const TProdutoRegerar& P, const TItemRegerar& It, TLado& L)
  {
    const double qf = L.Q * L.F;
    if (TipoInt(L, "USARCUSTOMOVRELAC") != 0) {
      L.Unit = CustoMovimentoRelacionado(L.Tmv, It, P.IdPrd);
      L.Valor = Arred(Cfg.DecCusto, qf * L.Unit);
    } else if (It.CodTmv.startsWith(u'3') &&
               (TipoInt(L, "USAFRMVALFINTRANSF") == 0 || (M.CustoFilial && It.CodFilial == It.CodFilialDest))) {
      // The origin side was replayed immediately before, so its location still holds the cost and
      // value of this very item. That is why the two sides cannot be exchanged.
      L.Unit = M.CustoFilial ? M.FilialDe(L.LocOrigem).UltCustoSaida : M.Locais[size_t(L.LocOrigem)].UltCustoSaida;
      L.Valor = M.Locais[size_t(L.LocOrigem)].UltValor;
    } else {
      L.Valor = Formula(M, L.Tmv, "CODFRMVALORFINANC", It);
      // The formula gives the value of the whole item. A value of 120 for 2 units of factor 12 is
      // 120 / 24 = 5 per control unit.
      L.Unit = ZeroRg(qf) ? 0.0 : Arred(Cfg.DecCusto, L.Valor / qf);
    }
    // A side tied to a lot takes the lot's cost when it is a destination, or when it is a copying
    // type with motive 5. A lot without a positive cost gives 0.
    if (L.IdLotePeps && Cfg.CalculoCustoPrd &&
        (!L.Origem || (TipoInt(L, "USARCOPIA") == 1 && TipoTexto(L.Tmv, "IDMOTIVOREF") == QLatin1String("5")))) {
      L.Unit = NumRg(ExecSQLValor(QStringLiteral("SELECT VALORUNITARIO FROM TLOTEPEPSUEPS (NOLOCK) WHERE "
                                                 "CODCOLIGADA=:1 AND IDLOTE=:2 AND VALORUNITARIO > 0"),
                                  {Cfg.Coligada, L.IdLotePeps}, QVariant()));
      L.Valor = Arred(Cfg.DecCusto, qf * L.Unit);
    }
  }

  // Finds unit cost and value of an exit, before the balance moves. The type's own settings are
  // tried first: related movement, branch adjustment, value adjustment by formula. Then comes the
  // product's cost method, if costing per product is in use, and otherwise the current mean.
  void ValorizaSaida(TSaldosProdutos& M, const TProdutoRegerar& P, const TItemRegerar& It, TLado& L)
  {
    const double qf = L.Q * L.F;
    if (TipoInt(L, "USARCUSTOMOVRELAC") != 0) {
      L.Unit = CustoMovimentoRelacionado(L.Tmv, It, P.IdPrd);
      L.Valor = Arred(Cfg.DecCusto, qf * L.Unit);
    } else if (TipoInt(L, "AJUSTARCUSTOMEDIOFILIAL") == 2) {
      // This adjustment takes out the whole value held by the location, whatever its quantity.
      L.Valor = M.Locais[size_t(L.Loc)].Fin2;
      L.Unit = ZeroRg(L.Q) ? 0.0 : Arred(Cfg.DecCusto, L.Valor / L.Q * L.F);
    } else if (TipoInt(L, "AJUSTESALDOFINANCEIRO") != 0) {
      L.Valor = Formula(M, L.Tmv, "CODFRMVALORFINANC", It);
      L.Unit = ZeroRg(qf) ? 0.0 : Arred(Cfg.DecCusto, L.Valor / qf);
    } else if (Cfg.CalculoCustoPrd && P.Metodo >= 1 && P.Metodo <= 5) {
      switch (P.Metodo) {
      case 1:
      case 2:
        // Each lot is a side of its own, so an item that draws on two lots is valued at two costs.
        L.Unit = NumRg(ExecSQLValor(QStringLiteral("SELECT VALORUNITARIO FROM TLOTEPEPSUEPS (NOLOCK) WHERE "
                                                   "CODCOLIGADA=:1 AND IDLOTE=:2 AND CODFILIAL=:3"),
                                    {Cfg.Coligada, L.IdLotePeps, It.CodFilial}, QVariant()));
        break;
      case 3:
        L.Unit =
            NumRg(ExecSQLValor(QStringLiteral("SELECT VALORESPECIFICO FROM TNUMSERIE A (NOLOCK), TITMNUMSERIEPRD B "
                                              "(NOLOCK) WHERE A.CODCOLIGADA = B.CODCOLIGADA AND A.NUMSERIE = "
                                              "B.NUMSERIE AND B.CODCOLIGADA = :1 AND B.IDMOV = :2 AND "
                                              "B.NSEQITMMOV = :3"),
                               {Cfg.Coligada, It.IdMov, It.NSeq}, QVariant()));
        break;
      case 4: {
        TCacheProdutoItem* prd = GetProdutoCache(P.IdPrd);
        // The product names which of its five prices is the standard cost; a number outside 1 to 5
        // gives 0.
        L.Unit =
            prd && prd->CustoPadrao >= 1 && prd->CustoPadrao <= 5 ? prd->GetPreco(prd->CustoPadrao).ToDouble() : 0.0;
        break;
      }
      default:
        // Reads the stored row, which GravaSaldos replaces only after the last item. The cost is
        // therefore the one from before this replay and stays the same for all the exits.
        L.Unit =
            NumRg(ExecSQLValor(QStringLiteral("SELECT CUSTOUNITARIO FROM TPRDLOC (NOLOCK) WHERE CODCOLIGADA=:1 AND "
                                              "IDPRD=:2 AND CODFILIAL=:3 AND CODLOC=:4"),
                               {Cfg.Coligada, P.IdPrd, It.CodFilial, It.CodLoc}, QVariant()));
      }
      L.Valor = R4(qf * L.Unit);
    } else {
      L.Unit = M.CustoAtual(L.Loc);
      L.Valor = M.ValorDaSaida(L.Loc, L.F, L.Q);
    }
  }

  // Stores the calculated cost in the movement item, where later formulas and the card-only run
  // read it.
  void GravaValoresItem(const TProdutoRegerar& P, const TItemRegerar& It, const TLado& L, bool Entrada)
  {
    // Both sides of a transfer share one item row, and it belongs to the exit; the entry must not
    // overwrite it.
    if (Entrada && It.CodTmv.startsWith(u'3'))
      return;
    // Under a cost method other than the mean, exits leave the item's stored figures untouched.
    if (!Entrada && Cfg.CalculoCustoPrd && P.Metodo != 0)
      return;
    // Most of the benefit is in what is avoided: an unchanged item needs no update and does not
    // make the formula context stale.
    if (ZeroRg(It.ValorUnit - L.Unit) && ZeroRg(It.ValorFin - L.Valor))
      return;
    ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET VALORUNITARIO = :VALORUNITARIO, VALORFINANCEIRO = "
                                  ":VALORFINANCEIRO WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND "
                                  "NSEQITMMOV = :NSEQITMMOV"),
                   {L.Unit, L.Valor, Cfg.Coligada, It.IdMov, It.NSeq});
    FFormulaDesatualizada = true;
    // Position 2 is the item table. The row read ahead still has the former figures, so it is
    // dropped and will be read anew.
    if (TTabelaFormula* t = TabelasAntecipadas()[2])
      t->Esquece({Cfg.Coligada, It.IdMov, It.NSeq});
    // The entry passes its cost on to the lot it created. Later exits from that lot read it in
    // ValorizaSaida, so it must be stored before they are replayed.
    if (Entrada && Cfg.CalculoCustoPrd && (P.Metodo == 1 || P.Metodo == 2) && L.IdLotePeps &&
        TipoInt(L, "USARCOPIA") == 0)
      ExecSQLCommand(QStringLiteral("UPDATE TLOTEPEPSUEPS SET VALORUNITARIO = :VALORUNITARIO WHERE CODCOLIGADA = "
                                    ":CODCOLIGADA AND IDLOTE=:IDLOTE"),
                     {L.Unit, Cfg.Coligada, L.IdLotePeps});
  }

  // In a transfer only the receiving side renews replacement costs. The formulas run after
  // GravaValoresItem, so they see the item with its new values.
  void AtualizaCustosReposicao(TSaldosProdutos& M, const TItemRegerar& It, TLado& L)
  {
    if (!Cfg.RecalcRep || (It.CodTmv.startsWith(u'3') && L.Origem))
      return;
    if (TipoInt(L, "AFETACUSTOREP") != 0)
      M.AtribuiCustoReposicao(L.Loc, 1, It.Data, Formula(M, L.Tmv, "CODFRMCUSTOREP", It));
    if (TipoInt(L, "AFETACUSTOREPB") != 0)
      M.AtribuiCustoReposicao(L.Loc, 2, It.Data, Formula(M, L.Tmv, "CODFRMCUSTOREPB", It));
  }

  // Gathers what the replay needs to know about one side. Both locations and the branch are
  // created in memory if this item is the first to mention them. An unknown type raises, which
  // fails the product rather than skipping the item.
  TLado PreparaLado(TSaldosProdutos& M, const TProdutoRegerar& P, const TItemRegerar& It, bool Origem, double Q,
                    int IdLote, const TListUnidades& Unidades)
  {
    TLado L;
    L.Tmv = CacheTMV()->GetTMV(It.CodTmv);
    if (!L.Tmv)
      throw Exception(QStringLiteral("Tipo de movimento não encontrado: %1").arg(It.CodTmv));
    auto fatos = FTipos.find(It.CodTmv);
    if (fatos == FTipos.end()) {
      fatos = FTipos.emplace(It.CodTmv, TFatosTipo()).first;
      CarregaEfeitosSaldo(fatos->second.E, L.Tmv);
    }
    L.Fatos = &fatos->second;
    // Places 1 to 10 hold the quantity effects of the slots and place 11 the value effect of slot
    // 2, read below as b2.
    L.E = fatos->second.E;
    L.Devolucao = TipoInt(L, "DEVOLUCAO") == 1;
    L.Origem = Origem;
    L.LocOrigem = M.IndiceLocal(It.CodFilial, It.CodLoc);
    L.Loc = Origem ? L.LocOrigem : M.IndiceLocal(It.CodFilialDest, It.CodLocDest);
    L.Fil = M.IndiceFilial(M.Locais[size_t(L.Loc)].CodFilial);
    // If the item or the product has no unit, the quantity is taken as already being in the
    // control unit.
    L.F = It.CodUnd.isEmpty() || P.CodUndControle.isEmpty() ? 1.0 : Unidades.Conversao(It.CodUnd, P.CodUndControle);
    L.Q = Q;
    L.IdLotePeps = IdLote;
    L.DestEntrada = L.E[11] == u'D' && It.CodTmv.startsWith(u'3') && !Origem;
    return L;
  }

  // Replays one side with valuation. The cost is found and stored first and the balances move
  // afterwards, because an exit has to be valued with the mean that stood before it.
  void ProcessaItemRegerar(TSaldosProdutos& M, const TProdutoRegerar& P, const TItemRegerar& It, bool Origem, double Q,
                           int IdLote, const TListUnidades& Unidades)
  {
    TLado L = PreparaLado(M, P, It, Origem, Q, IdLote, Unidades);
    const QChar b2 = L.E[11], a2 = L.E[2];
    const bool naoAfeta = TipoInt(L, "NAOAFETARCUSTOUNIT") != 0;
    // A run of another slot moves quantities alone: costs belong to slot 2, and that slot's own
    // run deals with them.
    if (!(Cfg.PorSaldo && Cfg.Slot != 2)) {
      if (b2 == u'A' || L.DestEntrada) {
        ValorizaEntrada(M, P, It, L);
        M.AtribuiUltimoCustoUnitario(L.Loc, naoAfeta, It.Data, L.Unit);
        GravaValoresItem(P, It, L, true);
        AtualizaCustosReposicao(M, It, L);
      } else if (b2 == u'D') {
        ValorizaSaida(M, P, It, L);
        GravaValoresItem(P, It, L, false);
        // Kept after valuation and before the balances move, since the decision to recalculate the
        // mean compares it.
        M.AtribuiUltimoCustoSaida(L.Loc, L.Unit);
        AtualizaCustosReposicao(M, It, L);
      } else {
        AtualizaCustosReposicao(M, It, L);
      }
      // Goods that enter without value set the last unit cost to 0.
      if (a2 == u'A' && b2 == u'N')
        M.AtribuiUltimoCustoUnitario(L.Loc, naoAfeta, It.Data, 0);
    }
    AtualizaSaldosDoItem(M, P, It, L, false);
    if (TipoInt(L, "USAPRATELEIRAIT") != 0 && !It.Prateleira.isEmpty())
      M.Locais[size_t(L.Loc)].Prateleira = It.Prateleira;
  }

  // The stock-card-only side: values read from the item.
  void ProcessaItemFicha(TSaldosProdutos& M, const TProdutoRegerar& P, const TItemRegerar& It, bool Origem, double Q,
                         int IdLote, const TListUnidades& Unidades)
  {
    TLado L = PreparaLado(M, P, It, Origem, Q, IdLote, Unidades);
    const QChar b2 = L.E[11], a2 = L.E[2];
    // The values stored in the item are trusted as they are, and no item is written. Slots other
    // than 2 have no value to show.
    if (Cfg.Slot == 2) {
      L.Valor = It.ValorFin;
      if (b2 == u'A' || L.DestEntrada || (a2 == u'A' && b2 == u'N')) {
        L.Unit = It.ValorUnit;
        // The item row holds the value of the exit. When the type gives the destination a value
        // formula of its own, the entry has to be evaluated here.
        if (L.DestEntrada && TipoInt(L, "USAFRMVALFINTRANSF") != 0) {
          L.Valor = Formula(M, L.Tmv, "CODFRMVALORFINANC", It);
          L.Unit = ZeroRg(L.Q * L.F) ? 0.0 : Arred(Cfg.DecCusto, L.Valor / (L.Q * L.F));
        }
        M.AtribuiUltimoCustoUnitario(L.Loc, TipoInt(L, "NAOAFETARCUSTOUNIT") != 0, It.Data, L.Unit);
      } else {
        M.Locais[size_t(L.Loc)].CustoItemFicha = It.ValorUnit;
      }
    }
    AtualizaSaldosDoItem(M, P, It, L, true);
  }

  // Moves the balances of one side and writes its card rows, slot by slot. Within a slot the order
  // is binding: the row is opened with the previous figures, quantity moves, then value, then the
  // mean is recalculated, and only then is the row closed. SoFicha limits the work to one slot and
  // uses the card's rule for the mean.
  void AtualizaSaldosDoItem(TSaldosProdutos& M, const TProdutoRegerar& P, const TItemRegerar& It, TLado& L,
                            bool SoFicha)
  {
    const QChar b2 = L.E[11];
    const bool ajustaFilial = TipoInt(L, "AJUSTARCUSTOMEDIOFILIAL") != 0;
    const bool mesmaFilial = It.CodFilial == It.CodFilialDest;
    // grid and lot rows of the item
    std::vector<std::tuple<QString, int, double>> grades;
    // Grid rows are read only if the product has a grid and the type lets items be entered by it.
    if (!P.CodGrd.isEmpty() && L.Tmv->EditaItemGrade())
      for (const QVariantMap& g :
           LinhasRg(QStringLiteral("SELECT CODGRD,NSEQITMGRD,QUANTIDADE FROM TITMMOVGRD") + Hint() +
                        QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDMOV = :IDMOV AND NSEQITMMOV "
                                       "= :NSEQITMMOV"),
                    {Cfg.Coligada, It.IdMov, It.NSeq}))
        grades.emplace_back(g.value(QStringLiteral("CODGRD")).toString(), g.value(QStringLiteral("NSEQITMGRD")).toInt(),
                            NumRg(g.value(QStringLiteral("QUANTIDADE"))));
    std::vector<std::pair<int, double>> lotes;
    // lot rows as the stock engine moves them: for every lot-controlled product
    if (P.Lote)
      lotes = LotesDoItem(M, It);

    for (int i = 1; i <= 10; ++i) {
      if (Cfg.PorSaldo && i != Cfg.Slot)
        continue;
      if (SoFicha && i != Cfg.Slot)
        continue;
      const QChar ai = L.E[size_t(i)];
      // Slot 2 also takes part with a value effect alone, as in an adjustment of value without
      // quantity.
      if (!(AtivoRg(ai) || (i == 2 && AtivoRg(b2))))
        continue;
      M.IniciaLinhaFicha(It, ajustaFilial, i, L.Loc);
      M.MovimentaSaldoFisico(L.Loc, i, L.Origem, L.F, L.Q, ai);
      // The branch moves together with the location and before any value, because both value moves
      // test for an empty balance.
      if (i == 2 && M.CustoFilial)
        M.MovimentaSaldoFisicoFilial(L.Fil, ai, L.Origem, L.F, L.Q);
      if (i == 2 && !(Cfg.PorSaldo && Cfg.Slot != 2)) {
        const bool financeiro = !SoFicha || AtivoRg(b2) || (b2 == u'N' && ai == u'A');
        if (financeiro) {
          M.MovimentaSaldoFinanceiro(L.Loc, 2, L.Origem, L.Valor, b2);
          if (M.CustoFilial)
            M.MovimentaSaldoFinanceiroFilial(L.Fil, b2, L.Origem, L.Valor);
        }
        // The mean is maintained for products costed by it, and on a card-only run for the others
        // as well, as the card shows it.
        if (P.Metodo == 0 || SoFicha) {
          bool recalcula;
          // Entries change the mean, and so do adjustments and exits at another cost. From 10
          // units worth 50, an exit of 4 at 5 leaves 30 / 6 = 5, the same mean; at 7 it leaves 22
          // / 6 = 3.67.
          if (!SoFicha)
            recalcula = ai == u'A' || b2 == u'A' || L.DestEntrada ||
                        (TipoInt(L, "AJUSTESALDOFINANCEIRO") != 0 && b2 != u'N') ||
                        (b2 == u'D' && M.SaidaForaDoCustoMedio(L.Loc));
          else
            recalcula = ai == u'A' || b2 == u'A' || L.DestEntrada ||
                        (b2 == u'D' && (M.SaidaFichaForaDoCustoMedio(L.Loc) || ZeroRg(M.Locais[size_t(L.Loc)].Fis[2])));
          if (recalcula) {
            if (M.CustoFilial) {
              // A transfer between locations of one branch does not alter what the branch owns, so
              // its receiving side leaves the branch's mean alone.
              if (!(L.DestEntrada && mesmaFilial))
                M.RecalculaCustoMedioFilial(L.Loc, It.Data);
              if (!SoFicha)
                M.AjustaFinanceiroLocalPelaFilial(L.Loc);
            } else {
              M.RecalculaCustoMedioLocal(L.Loc, It.Data);
            }
          } else if (b2 == u'D' && !SoFicha) {
            if (M.CustoFilial) {
              if (ZeroRg(M.Filiais[size_t(L.Fil)].Fis))
                M.RecalculaCustoMedioFilial(L.Loc, It.Data);
              else
                M.RecalculaCustoMedioProduto(It.Data);
              M.AjustaFinanceiroLocalPelaFilial(L.Loc);
            } else if (ZeroRg(M.Locais[size_t(L.Loc)].Fis[size_t(i)])) {
              M.RecalculaCustoMedioLocal(L.Loc, It.Data);
            } else {
              M.RecalculaCustoMedioProduto(It.Data);
            }
          }
        }
      }
      M.GravaLinhaFicha(L.Loc, i, SoFicha, L.Devolucao, L.Origem, b2, ai);
      RegistraLog(
          QStringLiteral("Saldo: %1 . Inseriu na Ficha o Movimento: %2 - %3").arg(i).arg(It.IdMov).arg(It.NSeq));
      // Grid and lot rows follow the item's row and use the same effect and factor, so their
      // balances move in step with the location's.
      for (const auto& [codGrd, nseq, q] : grades)
        M.LinhaFichaQtd(It, L.Loc, i, L.Origem, ai, L.F, q, codGrd, nseq, 0);
      for (const auto& [idLote, q] : lotes)
        M.LinhaFichaQtd(It, L.Loc, i, L.Origem, ai, L.F, q, QString(), 0, idLote);
    }
  }

  // --- the run of one slot
  void GravaInfo(int Slot, const QString& Titulo)
  {
    // The name carries the slot under a closing per slot, and the timestamp when unattended, as in
    // REGERAR_INFO_SALDO3_ followed by date and time. Interactive runs use a fixed name and
    // overwrite the previous summary.
    QString nome = QStringLiteral("REGERAR_INFO");
    if (Cfg.PorSaldo)
      nome += QStringLiteral("_SALDO%1").arg(Slot);
    if (!Interativo)
      nome += u'_' + Timestamp;
    nome += QStringLiteral(".TXT");
    QFile f(QDir(PastaLogRegerar()).filePath(nome));
    // A summary that cannot be opened does not fail the run; it is then left out of the list of
    // files.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return;
    QString t = Titulo + QStringLiteral("\r\n") + QStringLiteral("Hora de finalização do processo: ") +
                GetServerDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (Interrompido)
      t += QStringLiteral("\r\n") + QStringLiteral("Processo de regerar saldos interrompido pelo usuário.");
    if (ComErros)
      t += QStringLiteral("\r\n\r\n") + TextoErros;
    f.write(t.toUtf8());
    GArquivos << f.fileName();
  }

  // A run without a job is not cancelled this way; the progress window has its own path, through
  // Interrompido.
  bool Cancelado() { return Job && Job->JobCancelado(); }

  // Before a run over many products, once: the planner's statistics of the movement tables
  // that each product's queries join, so that rows loaded in bulk are not planned as a few.
  bool FEstatisticas = false;
  void AtualizaEstatisticas(size_t Produtos)
  {
    // Below this number of products, gathering the statistics is not attempted. The flag makes it
    // happen once even if the run goes through ten slots.
    constexpr size_t kMuitosProdutos = 50;
    if (FEstatisticas || Produtos < kMuitosProdutos)
      return;
    FEstatisticas = true;
    TDatabase* db = DefaultConnection();
    // SQLite too: without statistics it walks these joins from the movements
    const bool sqlite = GetDatabaseKind(db) == dkSQLite;
    for (const char* t : {"TMOV", "TITMMOV", "TITMLOTEPRD", "TITMMOVGRD"}) {
      // SQLite takes a plain ANALYZE. Elsewhere the backend supplies the statement, and an empty
      // text means there is nothing to run.
      const QString sql = sqlite          ? QStringLiteral("ANALYZE ") + QLatin1String(t)
                          : db->Backend() ? db->Backend()->AnalyzeStatement(QLatin1String(t))
                                          : QString();
      if (!sql.isEmpty())
        db->Execute(sql, {});
    }
  }

  // Products replayed one after another share the run's transaction for a short while, each
  // in a savepoint of its own, so that the run does not wait on a commit per product.
  static constexpr qint64 kGrupoMs = 250;
  // Products waiting for a common commit. The error text and flag are saved as they stood when the
  // group opened, since undoing the group must also undo what its products added to the summary.
  // The pointers refer to the selection in RegeraDoSaldo, which does not change during the loop.
  struct TGrupoProdutos {
    bool Aberto = false;
    QElapsedTimer Desde;
    std::vector<const TProdutoRegerar*> Produtos;
    QString TextoErros;
    bool ComErros = false;
    void Abre(const QString& Erros, bool ComErro)
    {
      Aberto = true;
      Desde.start();
      Produtos.clear();
      TextoErros = Erros;
      ComErros = ComErro;
    }
  };
  // The date from which costs are kept by branch, as text. Empty means costing by location.
  QString FDataConv;

  // The group is committed; when the commit is refused (a deferred key of one of its
  // products) the group is undone and its products replayed again one transaction each.
  void FechaGrupo(TGrupoProdutos& G, int Slot, const TListUnidades& Unidades)
  {
    // Marked closed before anything can raise; otherwise the handler in RegeraDoSaldo would try to
    // close the same group again.
    G.Aberto = false;
    TDatabase* db = DefaultConnection();
    try {
      db->Commit();
      return;
    } catch (const std::exception&) {
      if (db->InTransaction())
        try {
          db->Rollback();
        } catch (...) {
        }
    }
    // The formula context may hold rows of work that no longer exists, so it is emptied before the
    // products are replayed.
    ReiniciaFormulaMovimento();
    // Without this return to the saved text, a product that fails again would be named twice.
    TextoErros = G.TextoErros;
    ComErros = G.ComErros;
    for (const TProdutoRegerar* p : G.Produtos)
      RegeraProduto(*p, Slot, Unidades, true);
  }

  // A failed product's savepoint (or its own transaction) is undone; a transaction the
  // savepoint did not survive is rolled back whole.
  void DesfazProduto(bool Sozinho)
  {
    TDatabase* db = DefaultConnection();
    if (!Sozinho)
      try {
        db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXREGERA"), {});
        // ROLLBACK TO undoes the work but leaves the savepoint in place, so it is released as well
        // and the next product can set it under the same name.
        db->Execute(QStringLiteral("RELEASE SAVEPOINT QXREGERA"), {});
        return;
      } catch (...) {
        // The transaction belongs to the caller here, so it is not rolled back whole; the error
        // goes up instead.
        if (!Propria)
          throw;
      }
    if (db->InTransaction())
      try {
        db->Rollback();
      } catch (...) {
      }
  }

  // One product replayed: in a savepoint of the open transaction, or (Sozinho) in a
  // transaction of its own. A failure undoes the product alone and is named in the summary.
  void RegeraProduto(const TProdutoRegerar& p, int Slot, const TListUnidades& Unidades, bool Sozinho)
  {
    TDatabase* db = DefaultConnection();
    const QString& dataConv = FDataConv;
    // Created anew for each product, so no balance or waiting card row passes from one to the
    // next.
    TSaldosProdutos M(Cfg);
    QStringList log;
    // Tells the handler whether there is work to undo: true from the moment the transaction or
    // savepoint is open until it is committed or released.
    bool propriaAberta = false;
    int itemAtual = 0;
    std::vector<TItemRegerar> itens;
    try {
      RegistraLog(QString());
      RegistraLog(QStringLiteral("Produto: %1  Id: %2  Inativo: %3").arg(p.Codigo).arg(p.IdPrd).arg(p.Inativo));
      // Set before IniciaProduto, which loads the opening balances accordingly. A card-only run
      // uses branch costing just for products costed by the mean.
      M.CustoFilial = !dataConv.isEmpty() && (!Cfg.SoFicha || p.Metodo == 0);
      if (Sozinho)
        db->StartTransaction();
      else
        db->Execute(QStringLiteral("SAVEPOINT QXREGERA"), {});
      propriaAberta = true;
      M.IniciaProduto(p.IdPrd, p.Metodo, p.Lote, !p.CodGrd.isEmpty());
      // Comes after IniciaProduto and before the first item, so that nothing read for another
      // replay serves this one.
      ProdutoDaFormula();
      const bool pepsUeps = Cfg.CalculoCustoPrd && (p.Metodo == 1 || p.Metodo == 2);
      bool temItens = true;
      if (!Cfg.SoFicha)
        temItens = CorrigeMovimentosProduto(M);
      if (temItens) {
        // The lot movements after the start date are deleted and built again in stock order. This
        // has to happen before the items are replayed, because LotesPepsUepsItem reads the links
        // made here to split each item.
        if (!Cfg.SoFicha && pepsUeps && (!Cfg.PorSaldo || Slot == 2)) {
          ApagaMovimentacoesLotesPepsUeps(p.IdPrd, M.Inicio);
          std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
              QStringLiteral("SELECT TITMMOV.CODCOLIGADA, TITMMOV.IDMOV, TITMMOV.NSEQITMMOV, TITMMOV.IDPRD, "
                             "TITMMOV.QUANTIDADE, TITMMOV.CODUND, TITMMOV.VALORUNITARIO, TMOV.CODTMV, TMOV.CODFILIAL, "
                             "TMOV.CODFILIALDESTINO, TMOV.DATAMOVIMENTO FROM TITMMOV, TMOV WHERE TITMMOV.CODCOLIGADA "
                             "= TMOV.CODCOLIGADA AND TITMMOV.IDMOV = TMOV.IDMOV AND TITMMOV.CODCOLIGADA = :1 AND "
                             "TITMMOV.IDPRD = :2 AND TMOV.DATAMOVIMENTO > :3 AND TMOV.STATUS NOT IN ('C','O','R') "
                             "ORDER BY TMOV.DATAMOVIMENTO, TMOV.SEQUENCIALESTOQUE"),
              {Cfg.Coligada, p.IdPrd, M.Inicio});
          ProcessaLotesPepsUeps(q.get(), q.get(), true);
        }
        itens = ItensRegerar(M, p);
        // The list is complete at this point and does not grow, so AntecipaLinhas can work from
        // its address.
        FItensProduto = &itens;
        RegistraLog(QStringLiteral("Número de Movimentações Selecionadas: %1").arg(itens.size()));
        for (const TItemRegerar& it : itens) {
          ++itemAtual;
          RegistraLog(
              QStringLiteral("Processado Movimento: %1").arg(QStringLiteral("%1 - %2").arg(it.IdMov).arg(it.NSeq)));
          // Types under 3.1 are transfers and have two sides, the origin first: the destination
          // takes over its cost.
          const bool transf = it.CodTmv.startsWith(QLatin1String("3.1"));
          for (int lado = 0; lado < (transf ? 2 : 1); ++lado) {
            const bool origem = lado == 0;
            if (pepsUeps && Cfg.CalculoCustoPrd) {
              // One pass per lot, each with the lot's own quantity. An item of 10 drawn from lots
              // of 6 and 4 gives two card rows; a side without links gives none.
              for (const auto& [idLote, q] :
                   LotesPepsUepsItem(it, p.Metodo, origem ? it.CodFilial : it.CodFilialDest)) {
                if (Cfg.SoFicha)
                  ProcessaItemFicha(M, p, it, origem, q, idLote, Unidades);
                else
                  ProcessaItemRegerar(M, p, it, origem, q, idLote, Unidades);
              }
            } else if (Cfg.SoFicha) {
              ProcessaItemFicha(M, p, it, origem, it.Qtd, 0, Unidades);
            } else {
              ProcessaItemRegerar(M, p, it, origem, it.Qtd, 0, Unidades);
            }
          }
          QCoreApplication::processEvents();
        }
      }
      // The last block is seldom full, so the rows left in it must be written before the savepoint
      // is released or the transaction committed.
      M.GravaFicha();
      RegistraLog(QStringLiteral("Número de Movimentações inseridas na ficha: %1").arg(M.LinhasFicha));
      if (!Cfg.SoFicha) {
        M.GravaSaldos(log);
        // The run of another slot has no totals or costs to save for the product, so it just
        // lowers that slot's flag.
        if (Cfg.PorSaldo && Slot != 2) {
          ExecSQLCommand(
              QStringLiteral("UPDATE TPRD SET RECALCSALDO%1 = 0 WHERE CODCOLIGADA = :1 AND IDPRD = :2").arg(Slot),
              {Cfg.Coligada, p.IdPrd});
          log << QStringLiteral("Atualizou o produto id. : %1").arg(p.IdPrd);
        } else {
          if (M.CustoFilial)
            M.GravaCustosFiliais();
          M.GravaProduto(log);
        }
      }
      LimpaAntecipadas();
      // Alone, the product is final here. In a group it becomes final when FechaGrupo commits.
      if (Sozinho)
        db->Commit();
      else
        db->Execute(QStringLiteral("RELEASE SAVEPOINT QXREGERA"), {});
      propriaAberta = false;
      // The lines about saved rows are held back until the release or commit has gone through, so
      // a product undone before that leaves none of them in the log.
      for (const QString& l : log)
        RegistraLog(l);
      // Not a failure: the product is saved, but the summary names the locations left as they were
      // and the run is reported as having errors.
      if (!M.LocaisSemCadastro.isEmpty())
        TextoErros += QStringLiteral("\r\n\r\n") +
                      QStringLiteral("Produto %1 - locais não cadastrados mantidos sem alteração: %2")
                          .arg(p.Codigo, M.LocaisSemCadastro.join(QStringLiteral(", ")));
      if (!M.LocaisSemCadastro.isEmpty())
        ComErros = true;
    } catch (const std::exception& e) {
      LimpaAntecipadas();
      ComErros = true;
      // The text is taken before anything is undone, while the error still describes the statement
      // that failed.
      const QString texto = TextoErroBanco(e);
      TextoErros +=
          QStringLiteral("\r\n\r\n") +
          QStringLiteral("Não foram regerados os dados do produto %1 - \r\nMensagem original: %2").arg(p.Codigo, texto);
      // itemAtual counts from 1, so its entry is one place lower. A failure before the first item
      // names no movement; one while the balances are being saved names the last item replayed.
      if (itemAtual > 0 && size_t(itemAtual) <= itens.size())
        RegistraLog(QStringLiteral("Exceção! Id. Produto: %1  Movimento: %2 - %3. Mensagem original: %4")
                        .arg(p.IdPrd)
                        .arg(itens[size_t(itemAtual - 1)].IdMov)
                        .arg(itens[size_t(itemAtual - 1)].NSeq)
                        .arg(texto));
      if (propriaAberta)
        DesfazProduto(Sozinho);
      ReiniciaFormulaMovimento();
    }
  }

  // Runs one slot over the selected products. Header and error text start afresh, the products are
  // selected once, and each is replayed in the current group, which is committed when 250 ms have
  // passed. Products that fail do not stop the loop.
  void RegeraDoSaldo(int Slot, const TListUnidades& Unidades)
  {
    Cfg.Slot = Slot;
    const QString fech = Cfg.Fechamento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    Cabecalho = QStringLiteral(
                    "Hora de início do processo: %1\r\nProdutos: %2 \r\nFaixa: %3 a %4 \r\nSaldo: %5 "
                    "\r\nData de Fechamento: %6")
                    .arg(GetServerDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), Quais, Ini, Fim,
                         QStringLiteral("2"), fech);
    if (Cfg.SoFicha) {
      Cabecalho += QStringLiteral(" ( regerou apenas a ficha física-financeira )\r\n\r\n");
      TextoErros = QStringLiteral("Erros ocorridos durante a regeração da ficha física-financeira\r\nProdutos : ");
    } else {
      Cabecalho += Cfg.RecalcRep ? QStringLiteral(" ( recalculou custos de reposição )\r\n\r\n")
                                 : QStringLiteral(" ( não recalculou custos de reposição )\r\n");
      TextoErros = QStringLiteral("Erros ocorridos durante a regeração de saldos e custos\r\nProdutos : ");
    }
    ComErros = false;
    const std::vector<TProdutoRegerar> produtos = SelecionaProdutos(Slot);
    // Done before the first group opens, so the statistics do not share a transaction with the
    // products.
    AtualizaEstatisticas(produtos.size());
    ReiniciaFormulaMovimento();
    RegistraLog(Cabecalho);
    RegistraLog(QStringLiteral("%1 produtos selecionados.").arg(produtos.size()));
    if (Progresso) {
      if (Progresso->Caption().isEmpty())
        Progresso->SetCaption(QStringLiteral("Regerando Saldos e Custos..."));
      Progresso->SetMax(int(produtos.size()));
    }
    TDatabase* db = DefaultConnection();
    const QString dataConv = ExecSQLValor(QStringLiteral("SELECT DATACONVCUSTOFILIAL FROM zPAR") + Hint() +
                                              QStringLiteral(" WHERE CODCOLIGADA=:1"),
                                          {Cfg.Coligada}, QVariant())
                                 .toString();
    FDataConv = dataConv;
    int numero = 0;
    TGrupoProdutos grupo;
    try {
      for (const TProdutoRegerar& p : produtos) {
        // Checked between products, so a cancelled run does not leave one half replayed; those
        // already done are kept.
        if (Interrompido || Cancelado())
          break;
        ++numero;
        // Inside the caller's transaction no group is opened. Each product still has its
        // savepoint, and the commit is left to the caller.
        if (Propria && !grupo.Aberto) {
          db->StartTransaction();
          grupo.Abre(TextoErros, ComErros);
        }
        // Listed before it is replayed, so that a group undone at commit includes it again.
        grupo.Produtos.push_back(&p);
        RegeraProduto(p, Slot, Unidades, false);
        // a failure the savepoint did not survive ended the transaction: the group too
        if (grupo.Aberto && (grupo.Desde.elapsed() >= kGrupoMs || !db->InTransaction()))
          FechaGrupo(grupo, Slot, Unidades);
        if (Progresso) {
          Progresso->SetMessage(p.Codigo + QStringLiteral("  (%1/%2)").arg(numero).arg(produtos.size()));
          try {
            Progresso->SetPosition(1);
          } catch (const EAbortProgress&) {
            // The window reports the user's request by raising. The product just finished stands,
            // and the loop ends at its next check.
            Interrompido = true;
          }
        }
        QCoreApplication::processEvents();
      }
    } catch (...) {
      // An error that leaves the loop still closes the open group, so the products replayed before
      // it are not lost.
      if (grupo.Aberto)
        FechaGrupo(grupo, Slot, Unidades);
      throw;
    }
    // The last group has usually not reached its time limit and is committed here.
    if (grupo.Aberto)
      FechaGrupo(grupo, Slot, Unidades);
  }
};

// A closing that was never entered gives an invalid date, which the caller must test. With a
// closing per slot each slot has its own column, such as DATAFECHAMENTOESTOQUE3.
QDateTime LeFechamento(int Coligada, bool PorSaldo, int Slot)
{
  const QString col =
      PorSaldo ? QStringLiteral("DATAFECHAMENTOESTOQUE%1").arg(Slot) : QStringLiteral("DATAFECHAMENTOESTOQUE");
  return ExecSQLValor(QStringLiteral("SELECT ") + col + QStringLiteral(" FROM zPAR WHERE CODCOLIGADA = :1"), {Coligada},
                      QVariant())
      .toDateTime();
}

// Writes the same column that LeFechamento reads. An exclusive run uses it twice per slot, to move
// the date forward and to put it back.
void GravaFechamento(int Coligada, bool PorSaldo, int Slot, const QVariant& Data)
{
  const QString col =
      PorSaldo ? QStringLiteral("DATAFECHAMENTOESTOQUE%1").arg(Slot) : QStringLiteral("DATAFECHAMENTOESTOQUE");
  ExecSQLCommand(QStringLiteral("UPDATE zPAR SET ") + col +
                     QStringLiteral(" = :DATAFECHAMENTOREAL WHERE CODCOLIGADA = :COLIGADA"),
                 {Data, Coligada});
}

}  // namespace

// Creates the folder when it does not exist, so callers can open files in it directly.
QString PastaLogRegerar()
{
  const QString p = QDir(QxInstallRoot()).filePath(QStringLiteral("log"));
  QDir().mkpath(p);
  return p;
}

QStringList ArquivosUltimaRegeracao() { return GArquivos; }

bool UltimaRegeracaoComErros() { return GComErros; }

// Entry point for screens and for the job. It reads the parameters, requires a closing date, asks
// for confirmation when interactive, and then runs each slot in turn. Errors of single products do
// not raise here unless a job is given; other callers learn of them through
// UltimaRegeracaoComErros and the summary files.
void RegeraSaldosECustos(const QString& QuaisProdutos, const QString& ProdutoIni, const QString& ProdutoFim,
                         int QualSaldo, bool RecalcularReposicao, bool RegerarSoFicha, bool Exclusivo,
                         bool ForcarRegeracaoTotal, bool GravarLog, bool RegerarTodosSaldos, TQXSProgress* Progresso,
                         bool Interativo, const QString& QualCodPrd, IJobRegeraSaldos* Job)
{
  GArquivos.clear();
  GComErros = false;
  TRegeracao r;
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  TDatabase* db = DefaultConnection();
  // Decided once, before the run opens a transaction of its own.
  r.Propria = !db->InTransaction();
  r.Progresso = Progresso;
  r.Job = Job;
  r.Interativo = Interativo;
  r.Quais = QuaisProdutos;
  r.Ini = ProdutoIni;
  r.Fim = ProdutoFim;
  r.QualCodPrd = QualCodPrd;
  TConfigRegerar& c = r.Cfg;
  c.Coligada = CurrentCodColigada();
  // Slots go from 1 to 10, and another number falls back to slot 2, the one that carries value.
  if (QualSaldo < 1 || QualSaldo > 10)
    QualSaldo = 2;
  // Without parameters the defaults of TConfigRegerar stand: a single closing, 2 decimals for
  // costs and 4 for balances.
  if (par) {
    c.PorSaldo = par->FechamentoEstoquePorSaldo();
    c.CalculoCustoPrd = par->UsarCalculoCustoProduto();
    c.DecCusto = par->NumDecCusto();
    c.DecSaldo = par->NumDecSaldo();
    c.OrdemFicha = par->OrdemFichaEstoque();
    c.FinancRecalc = par->ValorFinancRecalcNaSaida();
    c.ManterCM = par->ManterCustoMedioAoZerarSaldo();
    c.ZerarFin = par->ZerarFinancSeFisicoZerar();
    c.Servicos = par->ConsisteSaldoServicos();
    // A card-only run does not save the product, so its on-line costs are not tracked.
    if (!RegerarSoFicha) {
      c.CuOnLine = par->CustoUnitarioOnLine();
      c.CmOnLine = par->CustoMedioOnLine();
      c.CrOnLine = par->CustoReposicaoOnLine();
      c.CrBOnLine = par->CustoReposicaoBOnLine();
    }
  }
  // a run of a single closing date values on slot 2
  if (!c.PorSaldo)
    QualSaldo = 2;
  c.Forcar = ForcarRegeracaoTotal;
  c.RecalcRep = RecalcularReposicao && !RegerarSoFicha;
  c.SoFicha = RegerarSoFicha;
  c.MensalCM = CalculaCustoMedioMensal();
  // Tested before files are created or questions asked. The date is read again for each slot in
  // the loop below.
  const QDateTime primeira = LeFechamento(c.Coligada, c.PorSaldo, QualSaldo);
  if (!primeira.isValid())
    throw Exception(kMsgSemFechamento);
  if (GravarLog) {
    const QDateTime agora = GetServerDateTime();
    r.Timestamp = agora.toString(QStringLiteral("ddMMyyyy_HHmmss"));
    auto f = std::make_unique<QFile>(
        QDir(PastaLogRegerar())
            .filePath(Interativo ? QStringLiteral("REGERAR_LOG.TXT")
                                 : QStringLiteral("REGERAR_LOG_") + r.Timestamp + QStringLiteral(".TXT")));
    // If the file cannot be opened the run goes on without a log.
    if (f->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      GArquivos << f->fileName();
      r.ArqLog = std::move(f);
      r.RegistraLog(Exclusivo ? QStringLiteral(" (exclusivo) ") : QStringLiteral(" (não exclusivo) "));
    }
  } else {
    r.Timestamp = GetServerDateTime().toString(QStringLiteral("ddMMyyyy_HHmmss"));
  }
  // Closes the log on whatever path the function ends, including the exceptions raised below.
  struct TFechaLog {
    TRegeracao& R;
    ~TFechaLog()
    {
      if (R.ArqLog)
        R.ArqLog->close();
    }
  } fechaLog{r};

  // Declining a card-only run simply returns, while declining a full one raises, so its caller can
  // tell that nothing was regenerated.
  if (RegerarSoFicha) {
    if (Interativo && MessageDlg(kMsgFichaPeps, mtConfirmation, mbYes | mbNo) != mrYes)
      return;
  } else if (Interativo) {
    if (MessageDlg(Exclusivo ? kMsgComExclusividade : kMsgSemExclusividade, mtConfirmation, mbYes | mbNo) != mrYes)
      throw Exception(QStringLiteral("Não conseguiu garantir a exclusividade do banco de dados."));
  }
  std::vector<int> saldosRun;
  if (c.PorSaldo && RegerarTodosSaldos)
    for (int i = 1; i <= 10; ++i)
      saldosRun.push_back(i);
  else
    saldosRun.push_back(QualSaldo);
  // Read once for the whole run and shared by the slots.
  const TListUnidades unidades;
  bool algumErro = false;
  for (int slot : saldosRun) {
    const QDateTime fech = LeFechamento(c.Coligada, c.PorSaldo, slot);
    if (!fech.isValid()) {
      // When all slots were asked for, those without a closing date are passed over; a slot asked
      // for by itself must have one.
      if (c.PorSaldo && RegerarTodosSaldos)
        continue;
      throw Exception(kMsgSemFechamento);
    }
    // The replay keeps working from the real closing date, even while the stored one is moved
    // below.
    c.Fechamento = fech;
    const bool move = Exclusivo && !RegerarSoFicha;
    // Puts the closing date back when the slot ends, by whatever path. It is declared before the
    // date is changed, so there is no moment at which an exception would leave the change without
    // its restorer.
    struct TRestaura {
      int Coligada;
      bool PorSaldo, Ativo;
      int Slot;
      QDateTime Data;
      ~TRestaura()
      {
        // A destructor that raises while another exception is on its way would end the program, so
        // an error here is not passed on.
        if (Ativo)
          try {
            GravaFechamento(Coligada, PorSaldo, Slot, Data);
          } catch (...) {
          }
      }
    } restaura{c.Coligada, c.PorSaldo, move, slot, fech};
    // With the closing at today's date, other users cannot change earlier movements while the slot
    // is being replayed.
    if (move)
      GravaFechamento(c.Coligada, c.PorSaldo, slot, QDateTime(GetServerDate(), QTime(0, 0)));
    try {
      r.RegeraDoSaldo(slot, unidades);
    } catch (...) {
      // On an error as well, the formula context is emptied and the summary written, so the file
      // shows how far the run got.
      ReiniciaFormulaMovimento();
      r.GravaInfo(slot, r.Cabecalho);
      throw;
    }
    ReiniciaFormulaMovimento();
    r.GravaInfo(slot, r.Cabecalho);
    algumErro = algumErro || r.ComErros;
    // Updated after each slot, so the answer is right even if a later slot raises.
    GComErros = algumErro;
    // An interruption ends the remaining slots too. A full run reports it by raising; a card-only
    // run does so just when interactive.
    if (r.Interrompido) {
      if (RegerarSoFicha) {
        if (Interativo)
          throw Exception(QStringLiteral("Processo de regerar ficha física-financeira interrompido pelo usuário."));
        return;
      }
      throw Exception(QStringLiteral("Processo de regerar saldos interrompido pelo usuário."));
    }
    if (Interativo) {
      QString m;
      if (RegerarSoFicha)
        m = r.ComErros ? QStringLiteral(
                             "O Processo de regerar ficha física-financeira foi cancelado pelo usuário ou "
                             "apresentou erros.")
                       : QStringLiteral("Processo de regerar ficha física-financeira concluído com sucesso.");
      else if (c.PorSaldo)
        m = r.ComErros
                ? QStringLiteral(
                      "O Processo de regerar saldos e custos do saldo %1 foi cancelado pelo usuário "
                      "ou apresentou erros.")
                      .arg(slot)
                : QStringLiteral("Processo de regerar saldos e custos do saldo %1 concluído com sucesso.").arg(slot);
      else
        m = r.ComErros ? QStringLiteral(
                             "O Processo de regerar saldos e custos foi cancelado pelo usuário ou "
                             "apresentou erros.")
                       : QStringLiteral("Processo de regerar saldos e custos concluído com sucesso.");
      MessageDlg(m, RegerarSoFicha ? mtWarning : mtInformation, mbOK);
    }
  }
  if (algumErro && !Interativo && !Job)
    return;
  // A job learns of failed products through this exception, which Executa turns into its return
  // code 1. The products that succeeded are already saved.
  if (algumErro && Job)
    throw Exception(r.TextoErros);
}

// ---------------------------------------------------------------------------
// The job

TJobRegeraSaldosECustos::TJobRegeraSaldosECustos(int Id, const QString& Parametros) : IdQueue(Id)
{
  // The queue gives the parameters as one text of NAME=value entries, separated by semicolons or
  // line breaks; empty entries are dropped.
  for (const QString& p : Parametros.split(QRegularExpression(QStringLiteral("[;\\r\\n]+")), Qt::SkipEmptyParts))
    FParametros << p.trimmed();
}

// Returns the first entry with the name, without regard to case or surrounding blanks: "QualSaldo
// = 3" gives "3" for QUALSALDO. The value runs from the first equals sign to the end, so it may
// contain others. An absent name gives an empty string, which the callers read as not set.
QString TJobRegeraSaldosECustos::Parametro(const QString& Nome) const
{
  for (const QString& p : FParametros) {
    const qsizetype i = p.indexOf(u'=');
    if (i > 0 && p.left(i).trimmed().compare(Nome, Qt::CaseInsensitive) == 0)
      return p.mid(i + 1).trimmed();
  }
  return QString();
}

bool TJobRegeraSaldosECustos::JobCancelado()
{
  // Asked of the database before each product, so that a cancellation written by another process
  // is noticed while the run is going on.
  return ExecSQLValor(QStringLiteral("SELECT STATUS FROM GJOBQUEUE WHERE IDQUEUE = :ID "), {IdQueue}, 0).toInt() == -1;
}

int TJobRegeraSaldosECustos::Executa()
{
  Log << QStringLiteral("Regerando Saldos e Custos: ");
  try {
    bool ok = false;
    // An absent or non-numeric slot becomes 2; a number out of range is dealt with by
    // RegeraSaldosECustos.
    int slot = Parametro(QStringLiteral("QUALSALDO")).toInt(&ok);
    if (!ok)
      slot = 2;
    const QString soFicha = Parametro(QStringLiteral("REGERARSOFICHA"));
    // A queued run is always exclusive and logged, and has neither progress window nor questions.
    // Passing the job itself enables cancellation and makes failed products raise.
    RegeraSaldosECustos(Parametro(QStringLiteral("QUAISPRODUTOS")), Parametro(QStringLiteral("PRODUTOINI")),
                        Parametro(QStringLiteral("PRODUTOFIM")), slot,
                        Parametro(QStringLiteral("RECALCULARREPOSICAO")) == QLatin1String("1"),
                        !soFicha.isEmpty() && soFicha != QLatin1String("0"), true,
                        Parametro(QStringLiteral("FORCARREGERACAOTOTAL")) == QLatin1String("1"), true,
                        Parametro(QStringLiteral("REGERARTODOSSALDOS")) == QLatin1String("1"), nullptr, false,
                        Parametro(QStringLiteral("QUALCODPRD")), this);
  } catch (const std::exception& e) {
    // Exceptions of the program's own class give their text through Message; for others, what() is
    // read as UTF-8. The handler keeps the error from leaving the job, and the return code reports
    // it.
    const auto* x = dynamic_cast<const Exception*>(&e);
    Erros << (x ? x->Message() : QString::fromUtf8(e.what()));
    return 1;
  }
  Log << QStringLiteral("Saldos e Custos Regerados.");
  return 0;
}
