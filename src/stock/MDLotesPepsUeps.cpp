/*
 * Assigns the quantities of a movement's items to cost lots and keeps the lots' balances in step.
 * ProcessaLotesPepsUeps builds a TContexto per item row and picks a path from the movement type:
 * an exit consumes open lots, an entry makes or refreshes a lot, a transfer does the exit and then
 * copies its lots to the other branch, and a return goes back to the lots of related items. Links
 * in TITMLOTEPEPSUEPS hold quantities in the item's unit while SALDO in TLOTEPEPSUEPS is in the
 * control unit, so balance changes pass through ParaControle. ApagaMovimentacoesLotesPepsUeps
 * undoes the links made after a date.
 */
#include "MDLotesPepsUeps.h"
#include "MDCacheAPI.h"
#include "MDMovRotinas.h"
#include "MDPrecosItem.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <memory>
#include <vector>

namespace {

struct TCabLote {
  QString CodTmv;
  int IdMov = 0;
  int CodFilial = 0;
  int CodFilialDestino = 0;
  QDateTime Data;
};

struct TItemLote {
  int CodColigada = 0;
  int IdMov = 0;
  int NSeq = 0;
  int IdPrd = 0;
  double Quantidade = 0;
  QString CodUnd;
  double ValorUnitario = 0;
};

struct TContexto {
  TCabLote Cab;
  TItemLote Item;
  bool AtualizaSaldo = false;
  bool Transferencia = false;
};

// The lot tables are keyed by the application's current company, not by the row's;
// Item.CodColigada serves just for the origin side of the relation in RetornaLotesPepsUepsRelac.
int ColigadaLote() { return QXSApplication()->GetCodColigada(); }

// Keeps binary residue out of the remainders. In doubles 0.8 - 0.7 gives 0.10000000000000009,
// which a lot of 0.1 would not cover; rounded to 4 places it is 0.1 and the loop ends there
// instead of drawing a crumb from another lot.
double ArredLote(double V) { return ArredondaDouble(V, 4); }

TField* CampoLote(TDataSet* D, const char* Nome) { return D->FindField(QLatin1String(Nome)); }
// A field that is absent from the dataset counts the same as a null one: 0 here and in DblLote, an
// empty string in TxtLote. Callers can therefore pass datasets that lack a column without an
// exception.
int IntLote(TDataSet* D, const char* Nome)
{
  TField* f = CampoLote(D, Nome);
  return f && !f->IsNull() ? f->AsInteger() : 0;
}
double DblLote(TDataSet* D, const char* Nome)
{
  TField* f = CampoLote(D, Nome);
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}
QString TxtLote(TDataSet* D, const char* Nome)
{
  TField* f = CampoLote(D, Nome);
  return f && !f->IsNull() ? f->AsString() : QString();
}

// Just the first three characters count, so "3.1.05" is a transfer and "3.2.01" is not.
bool TmvTransferencia31(const QString& CodTmv) { return CodTmv.left(3) == QLatin1String("3.1"); }

bool TmvCopiaRelacaoV(const QString& CodTmv)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TTMVEXT (NOLOCK) WHERE CODCOLIGADA=:1 AND CODTMV=:2 AND USARCOPIA=1 "
                                  "AND (IDMOTIVOREF=:3 OR IDMOTIVOREF=:4)"),
                   {ColigadaLote(), CodTmv, 4, 5});
}

// Item unit to control unit.
double ParaControle(int IdPrd, const QString& CodUnd) { return FatorConversaoUndPrd(IdPrd, CodUnd, false); }
// Control unit to item unit.
double ParaItem(int IdPrd, const QString& CodUnd) { return FatorConversaoUndPrd(IdPrd, CodUnd, true); }

const QString kInsereLink = QStringLiteral(
    "INSERT INTO TITMLOTEPEPSUEPS(CODCOLIGADA,IDMOV,NSEQITMMOV,IDLOTE,QUANTIDADE) "
    "VALUES(:CODCOLIGADA,:IDMOV,:NSEQITMMOV,:IDLOTE,:QUANTIDADE)");

// Quantidade is in the item's unit, as everywhere in this table. A caller that also moves the
// lot's balance has to convert the same quantity to the control unit itself.
void InsereLink(const TContexto& C, int IdLote, double Quantidade)
{
  ExecSQLCommand(kInsereLink, {ColigadaLote(), C.Cab.IdMov, C.Item.NSeq, IdLote, Quantidade});
}

void ApagaLotesPepsUepsItem(const TContexto& C)
{
  ExecSQLCommand(QStringLiteral("DELETE FROM TITMLOTEPEPSUEPS WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND NSEQITMMOV=:3"),
                 {ColigadaLote(), C.Item.IdMov, C.Item.NSeq});
}

// Gives the lot of the first link found, so it suits an entry item, which has one lot of its own.
// IdLote is left untouched when the result is false.
bool LotePepsUepsDoItem(const TContexto& C, int& IdLote)
{
  const QVariant v = ExecSQLValor(QStringLiteral("select IDLOTE from TITMLOTEPEPSUEPS (NOLOCK) where CODCOLIGADA = :1 "
                                                 "and IDMOV = :2 and NSEQITMMOV = :3"),
                                  {ColigadaLote(), C.Item.IdMov, C.Item.NSeq}, QVariant());
  if (v.isNull())
    return false;
  IdLote = v.toInt();
  return true;
}

// Takes a quantity off the lot, and is the one place where an exit lowers a balance. It does
// nothing when balances are not being moved, for a financial adjustment, or for a transfer within
// one branch, where the goods stay in the same lots.
void BaixaSaldoLotePepsUeps(const TContexto& C, bool AjusteFinanceiro, int IdLote, double Quantidade)
{
  if (!C.AtualizaSaldo || AjusteFinanceiro)
    return;
  if (C.Transferencia && C.Cab.CodFilial == C.Cab.CodFilialDestino)
    return;
  // If ParaControle gives 12 for the item's unit, a link of 2 takes 24 off SALDO. The change is
  // relative, so several links to one lot add up.
  ExecSQLCommand(QStringLiteral("UPDATE TLOTEPEPSUEPS SET SALDO = SALDO - :1 WHERE CODCOLIGADA=:2 AND IDLOTE=:3"),
                 {ArredLote(Quantidade * ParaControle(C.Item.IdPrd, C.Item.CodUnd)), ColigadaLote(), IdLote});
}

// Walks the branch's open lots in cost order and links the item to each until its quantity is used
// up. An item of 10 against lots of 4 and 8 gets links of 4 and 6, and the second lot keeps 2.
// Items of zero or negative quantity get no link.
void SaidaLotePepsUeps(const TContexto& C, bool AjusteFinanceiro)
{
  if (!TmvMovimentaPepsUeps(C.Item.IdPrd, C.Cab.CodTmv) || C.Item.Quantidade <= 0)
    return;
  double resto = C.Item.Quantidade;
  const bool ueps = TipoCalculoCustoPrd(C.Item.IdPrd) == 2;
  // Kind 2 reverses both sort keys. IDLOTE breaks ties between lots of the same entry date, so the
  // same lots are taken in the same order each time.
  const QString sql =
      QStringLiteral(
          "SELECT IDLOTE, SALDO, VALORUNITARIO FROM TLOTEPEPSUEPS WHERE CODCOLIGADA=:1 AND IDPRD=:2 AND "
          "CODFILIAL=:3 AND SALDO > 0 ORDER BY DATAENTRADA") +
      (ueps ? QStringLiteral(" DESC , IDLOTE DESC ") : QStringLiteral(", IDLOTE"));
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(sql, {ColigadaLote(), C.Item.IdPrd, C.Cab.CodFilial});
  // SALDO comes in the control unit and is turned into the item's unit before it is compared with
  // resto; with a factor of 12 to the control unit, a balance of 24 offers 2.
  const double paraItem = ParaItem(C.Item.IdPrd, C.Item.CodUnd);
  int ultimo = 0;
  bool algum = false;
  for (; !q->Eof() && resto > 0; q->Next()) {
    const int idLote = q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
    const double disponivel = ArredLote(q->FieldByName(QStringLiteral("SALDO"))->AsFloat() * paraItem);
    double toma;
    if (disponivel >= resto) {
      toma = resto;
      resto = 0;
    } else {
      toma = disponivel;
      resto = ArredLote(resto - disponivel);
    }
    InsereLink(C, idLote, toma);
    BaixaSaldoLotePepsUeps(C, AjusteFinanceiro, idLote, toma);
    ultimo = idLote;
    algum = true;
  }
  q.reset();
  // A financial adjustment may end with part of its quantity unassigned: it raises no error and
  // overdraws no lot.
  if (resto <= 0 || AjusteFinanceiro)
    return;
  if (!algum)
    throw Exception(QStringLiteral("Não existe lote para saída! O cálculo de custo do produto por PEPS/UEPS não "
                                   "permite saldo negativo! \r\n Id. Produto = %1")
                        .arg(C.Item.IdPrd));
  // The open lots fell short, so the last one used carries the rest. An item of 10 against lots of
  // 4 and 3 ends with links of 4 and 6, and the last lot's balance goes to -3 (at a factor of 1).
  // The exit query asks for SALDO > 0, so that lot is passed over until it is positive again.
  ExecSQLCommand(QStringLiteral("UPDATE TITMLOTEPEPSUEPS SET QUANTIDADE = QUANTIDADE + :1 WHERE CODCOLIGADA=:2 AND "
                                "IDMOV=:3 AND NSEQITMMOV=:4 AND IDLOTE = :5 "),
                 {resto, ColigadaLote(), C.Cab.IdMov, C.Item.NSeq, ultimo});
  BaixaSaldoLotePepsUeps(C, AjusteFinanceiro, ultimo, resto);
}

// Makes one lot in three steps: the lot with a balance of 0, the link to the item, then the
// branch, balance and unit cost. The lot goes in first so that the link has a lot to refer to.
void CriaLotePepsUeps(const TContexto& C, double ValorUnitario, double Quantidade)
{
  TQXSAutoInc autoInc;
  autoInc.SetDatabase(DefaultConnection(), true);
  const int id = autoInc.NextValue(QStringLiteral("IDLOTEPEPSUEPS"));
  ExecSQLCommand(QStringLiteral("INSERT INTO TLOTEPEPSUEPS(CODCOLIGADA,IDLOTE,IDPRD,SALDO,DATAENTRADA) "
                                "VALUES(:CODCOLIGADA,:IDLOTE,:IDPRD,:SALDO,:DATAENTRADA)"),
                 {ColigadaLote(), id, C.Item.IdPrd, 0, C.Cab.Data});
  ExecSQLCommand(kInsereLink, {ColigadaLote(), C.Item.IdMov, C.Item.NSeq, id, Quantidade});
  const bool entreFiliais = C.Transferencia && C.Cab.CodFilial != C.Cab.CodFilialDestino;
  // When this update is skipped, the lot stays at balance 0 without a branch, and the exit query,
  // which filters on both, does not pick it. A transfer puts the lot in the destination branch,
  // other entries in the movement's own.
  if ((!C.Transferencia && C.AtualizaSaldo) || entreFiliais)
    ExecSQLCommand(QStringLiteral("UPDATE TLOTEPEPSUEPS SET CODFILIAL = :CODFILIAL, SALDO = SALDO + :SALDO, "
                                  "VALORUNITARIO = :VALORUNITARIO WHERE CODCOLIGADA = :CODCOLIGADA AND IDLOTE = "
                                  ":IDLOTE"),
                   {C.Transferencia ? C.Cab.CodFilialDestino : C.Cab.CodFilial,
                    ArredLote(Quantidade * ParaControle(C.Item.IdPrd, C.Item.CodUnd)), ValorUnitario, ColigadaLote(),
                    id});
}

// Follows the relations of kind V from this item to the items it refers to, and spreads its
// quantity over the lots those items were linked to. A return of 5 against links of 3 and 4 takes
// 3 from the first and 2 from the second. A quantity beyond what the links hold is left
// unassigned.
void RetornaLotesPepsUepsRelac(const TContexto& C)
{
  // Without balance changes this is a rerun over an item that may already have links, so they go
  // first; otherwise the inserts below would double them.
  if (!C.AtualizaSaldo)
    ApagaLotesPepsUepsItem(C);
  // FIFO gives back the newest lots first, LIFO the oldest.
  const QString ordem = TipoCalculoCustoPrd(C.Item.IdPrd) == 1 ? QStringLiteral("ORDER BY L.IDLOTE DESC")
                                                               : QStringLiteral("ORDER BY L.IDLOTE");
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
      QStringLiteral("SELECT L.IDLOTE, L.QUANTIDADE, I.CODUND FROM TITMLOTEPEPSUEPS L(NOLOCK), TITMMOV I(NOLOCK),      "
                     "TITMMOVRELAC IM(NOLOCK), TMOVRELAC M(NOLOCK) WHERE L.CODCOLIGADA=I.CODCOLIGADA AND "
                     "L.IDMOV=I.IDMOV AND   L.NSEQITMMOV=I.NSEQITMMOV AND   I.CODCOLIGADA=IM.CODCOLDESTINO AND "
                     "I.IDMOV=IM.IDMOVDESTINO AND   I.NSEQITMMOV=IM.NSEQITMMOVDESTINO AND   "
                     "IM.CODCOLDESTINO=M.CODCOLDESTINO AND   IM.IDMOVDESTINO=M.IDMOVDESTINO AND   M.TIPORELAC='V' AND "
                     "  IM.CODCOLORIGEM=:1 AND IM.IDMOVORIGEM=:2 AND   IM.NSEQITMMOVORIGEM=:3 ") +
          ordem,
      {C.Item.CodColigada, C.Item.IdMov, C.Item.NSeq});
  double resto = C.Item.Quantidade;
  const bool saida = EfeitoSaldoA2Tmv(C.Cab.CodTmv) == u'D';
  for (; !q->Eof() && resto > 0; q->Next()) {
    const int idLote = q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
    // The link's quantity is in the unit of the related item, which may differ from this one's, so
    // it is converted before the two are compared.
    const double disponivel =
        ArredLote(q->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat() *
                  ConverteUnidade(q->FieldByName(QStringLiteral("CODUND"))->AsString(), C.Item.CodUnd));
    const double toma = disponivel < resto ? disponivel : resto;
    resto = ArredLote(resto - toma);
    InsereLink(C, idLote, toma);
    if (C.AtualizaSaldo) {
      // toma is in this item's unit and SALDO in the control unit. The sign follows the movement
      // type: a type whose effect is D lowers the lot, another raises it.
      const double delta = ArredLote(toma * ParaControle(C.Item.IdPrd, C.Item.CodUnd));
      ExecSQLCommand(QStringLiteral("UPDATE TLOTEPEPSUEPS SET SALDO = SALDO+:1 WHERE CODCOLIGADA=:2 AND IDLOTE=:3"),
                     {saida ? -delta : delta, ColigadaLote(), idLote});
    }
  }
}

// What undoing a link gives back to its lot, in control units: an exit took it, an entry
// or the destination of a transfer put it there.
double DesfazLink(double Quantidade, int IdPrd, const QString& CodUnd, const QString& CodTmv, int FilialLote,
                  int FilialMov, int FilialDestino)
{
  const double q = ArredLote(Quantidade * ParaControle(IdPrd, CodUnd));
  const QChar efeito = EfeitoSaldoA2Tmv(CodTmv);
  if (efeito == u'D') {
    // A transfer has links on both sides. Those to lots of the destination branch added to them
    // and are undone with a minus, those to origin lots with a plus. Moving 5 from branch 1 to
    // branch 2 gives +5 for the branch 1 lot and -5 for the branch 2 lot; within one branch
    // nothing had moved, so the result is 0.
    if (TmvTransferencia31(CodTmv)) {
      if (FilialMov == FilialDestino)
        return 0;
      if (FilialLote == FilialDestino)
        return -q;
    }
    return q;
  }
  if (efeito == u'A')
    return -q;
  return 0;
}

// The balance of an entry's lot when the entry is processed again: its quantity less what
// the lot's other links took (or plus what they gave back).
double SaldoLoteReprocessado(const TContexto& C, int IdLote)
{
  // Starts from the item's present quantity, not from the stored balance, so an edited entry is
  // corrected as well. With an entry now at 10, an exit link of 4 (DesfazLink gives 4) and an
  // entry-type link of 1 (gives -1), the result is 10 - 4 + 1 = 7. The item's own link is left out
  // of the query, since its quantity is the starting value.
  double saldo = ArredLote(C.Item.Quantidade * ParaControle(C.Item.IdPrd, C.Item.CodUnd));
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT IL.QUANTIDADE, IM.CODUND, M.CODTMV, LC.CODFILIAL, M.CODFILIAL AS CODFILIALMOV, "
                       "M.CODFILIALDESTINO FROM TITMLOTEPEPSUEPS IL, TITMMOV IM, TMOV M, TLOTEPEPSUEPS LC "
                       "WHERE M.CODCOLIGADA = IM.CODCOLIGADA AND M.IDMOV = IM.IDMOV AND IL.CODCOLIGADA = "
                       "IM.CODCOLIGADA AND IL.IDMOV = IM.IDMOV AND IL.NSEQITMMOV = IM.NSEQITMMOV AND "
                       "IL.CODCOLIGADA = LC.CODCOLIGADA AND IL.IDLOTE = LC.IDLOTE AND IL.CODCOLIGADA = :1 AND "
                       "IL.IDLOTE = :2 AND NOT (IL.IDMOV = :3 AND IL.NSEQITMMOV = :4)"),
                   {ColigadaLote(), IdLote, C.Item.IdMov, C.Item.NSeq});
  for (; !q->Eof(); q->Next())
    saldo -= DesfazLink(q->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat(), C.Item.IdPrd,
                        q->FieldByName(QStringLiteral("CODUND"))->AsString(),
                        q->FieldByName(QStringLiteral("CODTMV"))->AsString(),
                        q->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                        q->FieldByName(QStringLiteral("CODFILIALMOV"))->AsInteger(),
                        q->FieldByName(QStringLiteral("CODFILIALDESTINO"))->AsInteger());
  return ArredLote(saldo);
}

// Three ways in: a transfer mirrors the lots its exit used, an item that already has a lot keeps
// it, and otherwise a lot is found through the relation or created.
void EntradaLotePepsUeps(const TContexto& C)
{
  if (!TmvMovimentaPepsUeps(C.Item.IdPrd, C.Cab.CodTmv))
    return;
  if (C.Transferencia) {
    const QString dir = TipoCalculoCustoPrd(C.Item.IdPrd) == 2 ? QStringLiteral(" DESC ") : QString();
    // Reads the links that SaidaLotePepsUeps has just written for this item, so the exit must run
    // first. The filter on the origin branch keeps lots of other branches out of the list.
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral(
                         "SELECT QUANTIDADE, VALORUNITARIO FROM TITMLOTEPEPSUEPS, TLOTEPEPSUEPS WHERE "
                         "TITMLOTEPEPSUEPS.CODCOLIGADA=TLOTEPEPSUEPS.CODCOLIGADA AND "
                         "TITMLOTEPEPSUEPS.IDLOTE=TLOTEPEPSUEPS.IDLOTE AND TITMLOTEPEPSUEPS.CODCOLIGADA=:1 AND "
                         "TITMLOTEPEPSUEPS.IDMOV=:2 AND TITMLOTEPEPSUEPS.NSEQITMMOV=:3 AND TLOTEPEPSUEPS.IDPRD=:4 AND "
                         "TLOTEPEPSUEPS.CODFILIAL=:5 ORDER BY TLOTEPEPSUEPS.DATAENTRADA ") +
                         dir + QStringLiteral(",         TLOTEPEPSUEPS.IDLOTE ") + dir,
                     {ColigadaLote(), C.Cab.IdMov, C.Item.NSeq, C.Item.IdPrd, C.Cab.CodFilial});
    struct TOrigem {
      double Quantidade, Valor;
    };
    // The list is read in full and the query closed before the inserts, because CriaLotePepsUeps
    // adds links for this same item. Each source lot gets its own destination lot at the same unit
    // cost: links of 4 at 10.00 and 6 at 12.00 become two lots, not one at an average.
    std::vector<TOrigem> origens;
    for (; !q->Eof(); q->Next())
      origens.push_back({q->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat(),
                         q->FieldByName(QStringLiteral("VALORUNITARIO"))->AsFloat()});
    q.reset();
    for (const TOrigem& o : origens)
      CriaLotePepsUeps(C, o.Valor, o.Quantidade);
    return;
  }
  int idLote = 0;
  if (LotePepsUepsDoItem(C, idLote)) {
    // The lot's id is kept because links of later exits point to it; only the item's own link is
    // replaced. The balance is then set as an absolute value, so running the same entry twice does
    // not add its quantity twice.
    ApagaLotesPepsUepsItem(C);
    InsereLink(C, idLote, C.Item.Quantidade);
    if (C.AtualizaSaldo)
      ExecSQLCommand(QStringLiteral("UPDATE TLOTEPEPSUEPS SET SALDO=:1, VALORUNITARIO=:2 WHERE CODCOLIGADA=:3 AND "
                                    "IDLOTE=:4"),
                     {SaldoLoteReprocessado(C, idLote), C.Item.ValorUnitario, ColigadaLote(), idLote});
    return;
  }
  if (TmvCopiaRelacaoV(C.Cab.CodTmv)) {
    TContexto semSaldo = C;
    semSaldo.AtualizaSaldo = false;
    RetornaLotesPepsUepsRelac(semSaldo);
    return;
  }
  CriaLotePepsUeps(C, C.Item.ValorUnitario, C.Item.Quantidade);
}

}  // namespace

bool ProdutoUsaPepsUeps(int IdPrd) { return PrdCustoCalculado(IdPrd); }

bool TmvMovimentaPepsUeps(int IdPrd, const QString& CodTmv) { return AjustaSaldoFinanceiroItem(IdPrd, CodTmv); }

void ProcessaLotesPepsUeps(TDataSet* Cabecalho, TDataSet* Itens, bool AtualizaSaldo)
{
  TItensDataSetProps estado;
  // The loop moves Itens from the first row to the last, so its state is saved here and restored
  // on both ways out, before an exception goes on to the caller.
  SaveDataSetState(estado, Itens, true, true, false);
  try {
    QString efeito;
    bool ajusteFinanceiro = false, porReferencia = false;
    for (Itens->First(); !Itens->Eof(); Itens->Next()) {
      TContexto c;
      c.AtualizaSaldo = AtualizaSaldo;
      // Read again on each turn, since Cabecalho may be the same dataset as Itens and then moves
      // on with it to another movement.
      c.Cab.CodTmv = TxtLote(Cabecalho, "CODTMV");
      c.Cab.IdMov = IntLote(Cabecalho, "IDMOV");
      c.Cab.CodFilial = IntLote(Cabecalho, "CODFILIAL");
      c.Cab.CodFilialDestino = IntLote(Cabecalho, "CODFILIALDESTINO");
      if (TField* f = CampoLote(Cabecalho, "DATAMOVIMENTO"); f && !f->IsNull())
        c.Cab.Data = f->AsDateTime();
      c.Item = {IntLote(Itens, "CODCOLIGADA"),  IntLote(Itens, "IDMOV"),      IntLote(Itens, "NSEQITMMOV"),
                IntLote(Itens, "IDPRD"),        DblLote(Itens, "QUANTIDADE"), TxtLote(Itens, "CODUND"),
                DblLote(Itens, "VALORUNITARIO")};
      c.Transferencia = TmvTransferencia31(c.Cab.CodTmv);
      {
        std::unique_ptr<TQXSQuery> t =
            OpenSQLQuery(QStringLiteral(
                             "SELECT AJUSTESALDOFINANCEIRO,IDMOTIVOREF,USARCOPIA,EFEITOSALDOA2 FROM TTMVEXT E(NOLOCK), "
                             "TITMTMV I(NOLOCK) WHERE E.CODCOLIGADA=I.CODCOLIGADA AND E.CODTMV=I.CODTMV AND   "
                             "E.CODCOLIGADA=:1 AND E.CODTMV=:2"),
                         {ColigadaLote(), c.Cab.CodTmv});
        if (!t->IsEmpty()) {
          efeito = TxtLote(t.get(), "EFEITOSALDOA2");
          ajusteFinanceiro = IntLote(t.get(), "AJUSTESALDOFINANCEIRO") == 1;
          const int motivo = IntLote(t.get(), "IDMOTIVOREF");
          // A type counts as a return by reference just when USARCOPIA is 1 and the reason is 4 or
          // 5: reason 4 with USARCOPIA 0 takes the ordinary entry or exit path.
          porReferencia = IntLote(t.get(), "USARCOPIA") == 1 && (motivo == 4 || motivo == 5);
        }
      }
      if (!ProdutoUsaPepsUeps(c.Item.IdPrd))
        continue;
      // The transfer test comes first and so overrides the type's effect and reference flags.
      // Within one branch just the exit side runs, which links the item to lots without changing a
      // balance.
      if (c.Transferencia) {
        if (!AtualizaSaldo)
          ApagaLotesPepsUepsItem(c);
        SaidaLotePepsUeps(c, ajusteFinanceiro);
        if (c.Cab.CodFilial != c.Cab.CodFilialDestino)
          EntradaLotePepsUeps(c);
      } else if (porReferencia) {
        RetornaLotesPepsUepsRelac(c);
      } else if (efeito.startsWith(u'A')) {
        EntradaLotePepsUeps(c);
      } else if (efeito.startsWith(u'D') || ajusteFinanceiro) {
        // A run without balance changes rebuilds the links, so the old ones go first. With balance
        // changes nothing is deleted, as dropping links here would not give their quantities back
        // to the lots.
        if (!AtualizaSaldo)
          ApagaLotesPepsUepsItem(c);
        SaidaLotePepsUeps(c, ajusteFinanceiro);
      }
    }
  } catch (...) {
    RestoreDataSetState(estado, Itens, true, false);
    throw;
  }
  RestoreDataSetState(estado, Itens, true, false);
}

void ApagaMovimentacoesLotesPepsUeps(int IdPrd, const QDateTime& Data)
{
  TDatabase* db = DefaultConnection();
  const int col = ColigadaLote();
  // Takes part in the caller's transaction when one is open, and then leaves commit and rollback
  // to the caller.
  const bool propria = !db->InTransaction();
  try {
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
        QStringLiteral("SELECT IL.IDLOTE, IL.QUANTIDADE, M.CODTMV, M.STATUS, IM.CODUND,        LC.CODFILIAL, "
                       "M.CODFILIAL AS CODFILIALMOV, M.CODFILIALDESTINO FROM TITMLOTEPEPSUEPS IL (NOLOCK), TITMMOV IM "
                       "(NOLOCK),      TMOV M (NOLOCK), TLOTEPEPSUEPS LC (NOLOCK) WHERE M.CODCOLIGADA = "
                       "IM.CODCOLIGADA AND M.IDMOV = IM.IDMOV AND   IL.CODCOLIGADA = IM.CODCOLIGADA AND IL.IDMOV = "
                       "IM.IDMOV AND   IL.NSEQITMMOV = IM.NSEQITMMOV AND   IL.CODCOLIGADA = LC.CODCOLIGADA AND "
                       "IL.IDLOTE = LC.IDLOTE AND   IL.CODCOLIGADA = :1 AND LC.IDPRD = :2 AND M.DATAMOVIMENTO > :3"),
        {col, IdPrd, Data});
    struct TDelta {
      int IdLote;
      double Valor;
    };
    // The amounts to give back are worked out before any write, because they depend on links that
    // the delete below removes. A lot with several links has several entries, which the relative
    // update adds up: +4 and -1 raise it by 3.
    std::vector<TDelta> deltas;
    for (; !q->Eof(); q->Next())
      deltas.push_back({q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(),
                        DesfazLink(q->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat(), IdPrd,
                                   q->FieldByName(QStringLiteral("CODUND"))->AsString(),
                                   q->FieldByName(QStringLiteral("CODTMV"))->AsString(),
                                   q->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                                   q->FieldByName(QStringLiteral("CODFILIALMOV"))->AsInteger(),
                                   q->FieldByName(QStringLiteral("CODFILIALDESTINO"))->AsInteger())});
    q.reset();
    if (propria)
      db->StartTransaction();
    for (const TDelta& d : deltas)
      ExecSQLCommand(QStringLiteral("UPDATE TLOTEPEPSUEPS SET SALDO = SALDO + :1 WHERE CODCOLIGADA=:2 AND IDLOTE=:3"),
                     {d.Valor, col, d.IdLote});
    // The values go in one per marker in order of appearance, so the company, marked :1 three
    // times, is listed three times.
    ExecSQLCommand(QStringLiteral(
                       "DELETE FROM TITMLOTEPEPSUEPS WHERE CODCOLIGADA = :1 AND IDLOTE IN (SELECT IDLOTE FROM "
                       "TLOTEPEPSUEPS (NOLOCK) WHERE CODCOLIGADA = :1 AND IDPRD = :2) AND IDMOV IN (SELECT "
                       "IDMOV FROM TMOV (NOLOCK) WHERE CODCOLIGADA = :1 AND DATAMOVIMENTO > :3)"),
                   {col, col, IdPrd, col, Data});
    // Runs last, as the updates above are what bring a lot to zero: an entry of 10 undone with -10
    // leaves 0, and its lot can go. A lot with a balance other than zero stays, even when it was
    // entered after Data.
    ExecSQLCommand(QStringLiteral(
                       "DELETE FROM TLOTEPEPSUEPS WHERE CODCOLIGADA=:1 AND IDPRD=:2 AND DATAENTRADA>:3 AND SALDO=0"),
                   {col, IdPrd, Data});
    if (propria)
      db->Commit();
  } catch (const Exception& e) {
    if (propria && db->InTransaction())
      db->Rollback();
    throw Exception(QStringLiteral("Erro ao apagar movimentações dos lotes do produto %1!\r\n Mensagem original: %2")
                        .arg(IdPrd)
                        .arg(e.Message()));
  }
}
