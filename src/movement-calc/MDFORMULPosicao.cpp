/*
 * Moves the context's datasets to the wanted keys while doing as little database work as possible.
 * A request first reads where the requested datasets stand now, then refilters or seeks only where
 * that differs from the wanted company, movement, item, product, contract or entry. A change of
 * company discards the remembered positions, so the next comparisons fail and the data is read
 * again. Most steps act only on tables and leave other datasets bound by a caller as they are.
 */
#include "MDFORMUL.h"
#include "MDFORMULTabela.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "db/TTable.h"
#include <QtCore/QPointer>
#include <iterator>

namespace {

// The fields the positions were read from last, by dataset and column: positioning reads
// the same few columns of the same datasets for every item.
struct TPosicaoCampo {
  // The guarded pointers become null when the dataset or field is destroyed, so a new object at an
  // old address cannot match a stale entry.
  QPointer<TDataSet> DataSet;
  const QString* Campo = nullptr;
  QPointer<TField> Field;
};

// Finds a column through a small memo before searching by name. The column is compared by the
// address of its QString, not by its text, so callers must pass strings that live as long as the
// program, such as the constants below; a temporary could share an address with another column.
TField* PosicaoCampo(TDataSet* D, const QString& Campo)
{
  static TPosicaoCampo memo[8];
  static unsigned proximo = 0;
  for (TPosicaoCampo& m : memo)
    if (m.Campo == &Campo && m.DataSet == D && m.Field && m.Field->DataSet() == D)
      return m.Field;
  TField* f = D->FieldByName(Campo);
  // Entries are replaced in turn: after eight misses the ninth writes to slot 0 again (8 % 8). A
  // lost entry costs only another search by name.
  TPosicaoCampo& m = memo[proximo++ % std::size(memo)];
  m.DataSet = D;
  m.Campo = &Campo;
  m.Field = f;
  return f;
}

// The integer of a column of an open dataset's current record; 0 when closed or absent.
int PosicaoInteiro(TDataSet* D, const QString& Campo)
{
  // Zero also means "no key", so a closed dataset never matches a wanted key that is in use.
  if (!D || !D->Active())
    return 0;
  TField* f = PosicaoCampo(D, Campo);
  if (int valor = 0; InteiroGuardadoFormula(f, valor))
    return valor;
  if (f->DataType == ftInteger || f->DataType == ftSmallint || f->DataType == ftAutoInc)
    return f->IsNull() ? 0 : f->AsInteger();
  const QVariant v = f->Value();
  if (v.isNull())
    return 0;
  return v.typeId() == QMetaType::Int ? v.toInt() : f->AsInteger();
}

QString PosicaoTexto(TDataSet* D, const QString& Campo, int Tamanho)
{
  // An empty text matches no wanted location, since the TPRDLOC request runs only with a non-empty
  // one.
  if (!D || !D->Active())
    return QString();
  return D->FieldByName(Campo)->AsString().left(Tamanho);
}

TTable* ComoTabela(TDataSet* D) { return qobject_cast<TTable*>(D); }

// D must not be null; the callers test it first.
bool Editando(TDataSet* D) { return D->Active() && (D->State() == dsEdit || D->State() == dsInsert); }

// A branch read as text from the header: its number when it is one.
QVariant ValorFilial(const QString& Texto)
{
  // " 12 " gives the number 12, an empty text gives 0 because the failed conversion leaves 0 in n,
  // and "A1" stays text.
  bool ok = false;
  const int n = Texto.trimmed().toInt(&ok);
  // a header without a branch stands on no branch
  return ok || Texto.trimmed().isEmpty() ? QVariant(n) : QVariant(Texto);
}

using F = TFiltroFormula;
using C = QPair<QString, QVariant>;

const QString kColigada = QStringLiteral("CODCOLIGADA");
const QString kIdMov = QStringLiteral("IDMOV");
const QString kNSeq = QStringLiteral("NSEQITMMOV");
const QString kIdPrd = QStringLiteral("IDPRD");
const QString kFilial = QStringLiteral("CODFILIAL");
const QString kLoc = QStringLiteral("CODLOC");
const QString kIdCnt = QStringLiteral("IDCNT");
const QString kNSeqCnt = QStringLiteral("NSEQITMCNT");
const QString kIdLan = QStringLiteral("IDLAN");

}  // namespace

void tTFormula::LimpaPosicoes()
{
  // The partial flags describe filters that are still set on the apportionment tables, so they
  // must outlive the forgotten positions. The remembered company is cleared as well, and the
  // caller has to set it again.
  const bool ccu = FContexto.RatCCuParcial, dep = FContexto.RatDepParcial;
  FContexto.Lembrados = {};
  FContexto.RatCCuParcial = ccu;
  FContexto.RatDepParcial = dep;
}

void tTFormula::LePosicoes(quint32 Pedidos)
{
  // Positions are taken from the current records, not from what the last request left, so a
  // dataset that was moved or closed in between is noticed. Roles outside the request keep their
  // old values, which must not be compared.
  auto& l = FContexto.Lembrados;
  TDataSet** d = FContexto.DataSets;
  auto pede = [Pedidos](quint32 Bit) { return (Pedidos & Bit) != 0; };
  // the header's movement decides on the per-movement list whatever the request
  l.MovTMOV = PosicaoInteiro(d[pfTMOV], kIdMov);
  // the other positions only where a request compares them
  if (pede(ppTMOV))
    l.MovTMOVFISCAL = PosicaoInteiro(d[pfTMOVFISCAL], kIdMov);
  if (pede(ppTMOVCOMPL))
    l.MovTMOVCOMPL = PosicaoInteiro(d[pfTMOVCOMPL], kIdMov);
  // A mask of two bits holds when either of them is requested.
  if (pede(ppTITMMOV | ppTITMMOVItem)) {
    l.MovTITMMOV = PosicaoInteiro(d[pfTITMMOV], kIdMov);
    l.ItmTITMMOV = PosicaoInteiro(d[pfTITMMOV], kNSeq);
  }
  if (pede(ppTTRBMOV))
    l.MovTrbMov = PosicaoInteiro(d[pfTTRBMOV], kIdMov);
  if (pede(ppTTRBITMMOV)) {
    l.MovTrbItm = PosicaoInteiro(d[pfTTRBITMMOV], kIdMov);
    l.ItmTrbItm = PosicaoInteiro(d[pfTTRBITMMOV], kNSeq);
  }
  if (pede(ppTITMMOVCOMPL)) {
    l.MovTITMMOVCOMPL = PosicaoInteiro(d[pfTITMMOVCOMPL], kIdMov);
    l.ItmTITMMOVCOMPL = PosicaoInteiro(d[pfTITMMOVCOMPL], kNSeq);
  }
  if (pede(ppTITMMOVFISCAL)) {
    l.MovTITMMOVFISCAL = PosicaoInteiro(d[pfTITMMOVFISCAL], kIdMov);
    l.ItmTITMMOVFISCAL = PosicaoInteiro(d[pfTITMMOVFISCAL], kNSeq);
  }
  if (pede(ppTPRD))
    l.Produto = PosicaoInteiro(d[pfTPRD], kIdPrd);
  if (pede(ppTPRDLOC)) {
    l.ProdutoSaldo = PosicaoInteiro(d[pfTPRDLOC], kIdPrd);
    l.FilialSaldo = PosicaoInteiro(d[pfTPRDLOC], kFilial);
    l.LocalSaldo = PosicaoTexto(d[pfTPRDLOC], kLoc, 15);
  }
  if (pede(ppTPRDCUSTOFILIAL)) {
    l.ProdutoCusto = PosicaoInteiro(d[pfTPRDCUSTOFILIAL], kIdPrd);
    l.FilialCusto = PosicaoInteiro(d[pfTPRDCUSTOFILIAL], kFilial);
  }
  if (pede(ppTCNT))
    l.Contrato = PosicaoInteiro(d[pfTCNT], kIdCnt);
  if (pede(ppTITMCNT)) {
    l.CntTITMCNT = PosicaoInteiro(d[pfTITMCNT], kIdCnt);
    l.ItmTITMCNT = PosicaoInteiro(d[pfTITMCNT], kNSeqCnt);
  }
  // Both keys are needed: the movement decides on the filter, the entry on the search inside it.
  if (pede(ppFLAN)) {
    l.LanFLAN = PosicaoInteiro(d[pfFLAN], kIdLan);
    l.MovFLAN = PosicaoInteiro(d[pfFLAN], kIdMov);
  }
  if (pede(ppPAGAMENTOS))
    l.MovPagamentos = PosicaoInteiro(d[pfPAGAMENTOS], kIdMov);
  if (pede(ppZMOVRESUMOTRBIT))
    l.MovResumo = PosicaoInteiro(d[pfZMOVRESUMOTRBIT], kIdMov);
  if (pede(ppTMOVRATCCU))
    l.MovRatCCu = PosicaoInteiro(d[pfTMOVRATCCU], kIdMov);
  if (pede(ppTMOVRATDEP))
    l.MovRatDep = PosicaoInteiro(d[pfTMOVRATDEP], kIdMov);
  if (pede(ppTITMMOVRATCCU)) {
    l.MovItmRatCCu = PosicaoInteiro(d[pfTITMMOVRATCCU], kIdMov);
    l.ItmItmRatCCu = PosicaoInteiro(d[pfTITMMOVRATCCU], kNSeq);
  }
  if (pede(ppTITMMOVRATDEP)) {
    l.MovItmRatDep = PosicaoInteiro(d[pfTITMMOVRATDEP], kIdMov);
    l.ItmItmRatDep = PosicaoInteiro(d[pfTITMMOVRATDEP], kNSeq);
  }
}

// A wanted key of 0 means none, and the steps that need it are skipped, leaving their datasets
// where they were. The order matters: the header is positioned before the steps that read its
// branch and location.
void tTFormula::PosicionaDataSets(quint32 Pedidos)
{
  // Captured by reference, so that the bit added just below is seen by the later tests.
  auto pede = [&](quint32 Bit) { return (Pedidos & Bit) != 0; };
  // These two requests take the branch from the header, so the header must stand on the movement
  // first. The bit is added before the positions are read, so the header's fiscal row is compared
  // too.
  if (pede(ppTPRDLOCMovimento) || pede(ppTPRDCUSTOFILIALMovimento))
    Pedidos |= ppTMOV;

  TDataSet** d = FContexto.DataSets;
  auto& l = FContexto.Lembrados;
  const int c = ColigadaContexto();
  const int m = FContexto.IDMOV, n = FContexto.NSEQITMMOV, p = FContexto.IDPRD, b = FContexto.CODFILIAL;
  const int k = FContexto.IDCNT, i = FContexto.NSEQITMCNT, f = FContexto.IDLAN;
  const QString& loc = FContexto.CODLOC;

  // positions remembered for another company are not positions of this one
  if (c != Company || c != l.Coligada) {
    // The tables are left closed with only the company in their filter. The steps below then find
    // them inactive and open them on the wanted key, if one was requested.
    for (TPapelFormula r : {pfTMOV, pfTCNT, pfTPRD}) {
      TDataSet* ds = d[r];
      if (!ds || (r != pfTPRD && !ComoTabela(ds)))
        continue;
      if (ds->Active())
        ds->Close();
      ds->SetFiltered(false);
      if (auto* t = qobject_cast<TTabelaFormula*>(ds))
        t->Condicoes = {C(kColigada, c)};
      ds->SetFilter(TextoFiltroFormula({C(kColigada, c)}));
      ds->SetFiltered(true);
    }
    // With all positions at 0, datasets that stayed open for the old company differ from any
    // non-zero key and are filtered again. While the context's company differs from the engine's
    // own, this happens on every call and no position is reused.
    LimpaPosicoes();
    l.Coligada = c;
  } else {
    LePosicoes(Pedidos);
  }

  // each step compares the positions of its own roles
  {
    auto mov = [&] { return F{C(kColigada, c), C(kIdMov, m)}; };
    if (pede(ppTMOV) && m != 0) {
      if (TDataSet* t = d[pfTMOV]; t && ComoTabela(t) && (!t->Active() || l.MovTMOV != m))
        RefiltraFormula(t, mov());
      if (TDataSet* t = d[pfTMOVFISCAL]; t && ComoTabela(t) && (!t->Active() || l.MovTMOVFISCAL != m))
        RefiltraFormula(t, mov());
    }
    if (pede(ppTMOVCOMPL) && m != 0)
      if (TDataSet* t = d[pfTMOVCOMPL]; t && ComoTabela(t) && (!t->Active() || l.MovTMOVCOMPL != m))
        RefiltraFormula(t, mov());
    // This compares the position read before the header was refiltered above, so moving to another
    // movement drops the list kept for the previous one.
    if (l.MovTMOV != m)
      LimpaListaMovimento();

    // an item table is filtered by movement and reaches its items by key
    auto item = [&](TDataSet* ds, int MovLembrado, int ItmLembrado) {
      TTable* t = ComoTabela(ds);
      if (!t || m == 0 || (t->Active() && MovLembrado == m && ItmLembrado == n))
        return;
      // A new movement needs a new filter, another item of the same one only a search. Standing on
      // movement 7 item 1 and wanting item 3, filtrou is false and just the key (c, 7, 3) is
      // looked up.
      const bool filtrou = !t->Active() || MovLembrado != m;
      if (filtrou)
        RefiltraFormula(t, mov());
      if (n != 0)
        LocalizaChaveFormula(t, {c, m, n}, filtrou);
    };
    if (pede(ppTITMMOV | ppTITMMOVItem)) {
      // the own table holds one item read ahead, or the movement's items
      auto* propria = qobject_cast<TTabelaFormula*>(d[pfTITMMOV]);
      // Three conditions are company, movement and item, the filter set below for a single item;
      // the movement's filter has two.
      const bool umItem = propria && propria->Active() && propria->Condicoes.size() == 3;
      // The single row is enough only if nobody asked for the movement's other items in the same
      // request.
      if (!pede(ppTITMMOV) && propria && m != 0 && n != 0 && propria->Antecipada({c, m, n})) {
        if (!(umItem && l.MovTITMMOV == m && l.ItmTITMMOV == n))
          RefiltraFormula(propria, {C(kColigada, c), C(kIdMov, m), C(kNSeq, n)});
      } else {
        // A table holding one item passes 0 as its movement, which forces the filter by movement.
        // Otherwise a request for another item of the same movement would search a table that
        // holds only one row.
        item(d[pfTITMMOV], umItem ? 0 : l.MovTITMMOV, l.ItmTITMMOV);
      }
    }
    if (pede(ppTITMMOVCOMPL))
      item(d[pfTITMMOVCOMPL], l.MovTITMMOVCOMPL, l.ItmTITMMOVCOMPL);
    if (pede(ppTITMMOVFISCAL))
      item(d[pfTITMMOVFISCAL], l.MovTITMMOVFISCAL, l.ItmTITMMOVFISCAL);

    // Taxes of the movement are the rows with item 0, so comparing the movement alone is enough
    // here.
    if (pede(ppTTRBMOV) && m != 0)
      if (TDataSet* t = d[pfTTRBMOV]; t && ComoTabela(t) && (!t->Active() || l.MovTrbMov != m))
        RefiltraFormula(t, {C(kColigada, c), C(kIdMov, m), C(kNSeq, 0)});
    if (pede(ppTTRBITMMOV) && m != 0 && n != 0)
      if (TDataSet* t = d[pfTTRBITMMOV]; t && ComoTabela(t) && (!t->Active() || l.MovTrbItm != m || l.ItmTrbItm != n))
        RefiltraFormula(t, {C(kColigada, c), C(kIdMov, m), C(kNSeq, n)});

    // Unlike most roles, the product is refiltered whatever kind of dataset is bound.
    if (pede(ppTPRD) && p != 0)
      if (TDataSet* t = d[pfTPRD]; t && (!t->Active() || l.Produto != p))
        RefiltraFormula(t, {C(kColigada, c), C(kIdPrd, p)});

    // the movement's branch and location, or its destination's
    auto filialMovimento = [&]() -> QPair<QString, QString> {
      // Without a header both texts are empty; the branch then becomes 0 and the location stays
      // empty in the filter.
      TDataSet* h = d[pfTMOV];
      if (!h)
        return {};
      return FOrigem ? qMakePair(h->FieldByName(kFilial)->AsString(), h->FieldByName(kLoc)->AsString())
                     : qMakePair(h->FieldByName(QStringLiteral("CODFILIALDESTINO"))->AsString(),
                                 h->FieldByName(QStringLiteral("CODLOCDESTINO"))->AsString());
    };
    // No position is compared here: the branch and location come from the header, so the filter is
    // set on every request.
    if (pede(ppTPRDLOCMovimento) && p != 0 && m != 0)
      if (TDataSet* t = d[pfTPRDLOC]) {
        const auto fl = filialMovimento();
        const F filtro = {C(kColigada, c), C(kFilial, ValorFilial(fl.first)), C(kLoc, fl.second), C(kIdPrd, p)};
        // A dataset that is not a table is filtered while open, but not during an edit or insert,
        // so that the pending row is not disturbed.
        if (ComoTabela(t))
          RefiltraFormula(t, filtro);
        else if (!Editando(t))
          FiltraAbertoFormula(t, filtro);
      }
    // Product, branch and location must all match for the current row to be kept; a change in one
    // of them sets the filter again.
    if (pede(ppTPRDLOC) && p != 0 && b != 0 && !loc.isEmpty())
      if (TDataSet* t = d[pfTPRDLOC];
          t && ComoTabela(t) && !(t->Active() && l.ProdutoSaldo == p && l.FilialSaldo == b && l.LocalSaldo == loc))
        RefiltraFormula(t, {C(kColigada, c), C(kFilial, b), C(kLoc, loc), C(kIdPrd, p)});
    // As with the stock, the filter is set on each request, and a dataset being edited is left
    // alone.
    if (pede(ppTPRDCUSTOFILIALMovimento) && p != 0 && m != 0)
      if (TDataSet* t = d[pfTPRDCUSTOFILIAL]) {
        const QVariant filial = ValorFilial(filialMovimento().first);
        if (ComoTabela(t))
          RefiltraFormula(t, {C(kColigada, c), C(kFilial, filial), C(kIdPrd, p)});
        else if (!Editando(t))
          FiltraAbertoFormula(t, {C(kColigada, c), C(kIdPrd, p), C(kFilial, filial)});
      }
    if (pede(ppTPRDCUSTOFILIAL) && p != 0 && b != 0)
      if (TDataSet* t = d[pfTPRDCUSTOFILIAL];
          t && ComoTabela(t) && (!t->Active() || l.ProdutoCusto != p || l.FilialCusto != b))
        RefiltraFormula(t, {C(kColigada, c), C(kIdPrd, p), C(kFilial, b)});

    if (pede(ppTCNT) && k != 0)
      if (TDataSet* t = d[pfTCNT]; t && ComoTabela(t) && (!t->Active() || l.Contrato != k))
        RefiltraFormula(t, {C(kColigada, c), C(kIdCnt, k)});
    // The filter holds all items of the contract, so a change of item within it costs only a key
    // search. With item 0 the table is just filtered by contract.
    if (pede(ppTITMCNT) && k != 0)
      if (TTable* t = ComoTabela(d[pfTITMCNT]); t && (!t->Active() || l.CntTITMCNT != k || l.ItmTITMCNT != i)) {
        if (!t->Active() || l.CntTITMCNT != k)
          RefiltraFormula(t, {C(kColigada, c), C(kIdCnt, k)});
        if (i != 0)
          t->FindKey({c, k, i});
      }

    // With a movement, the table holds the movement's entries and the wanted one is searched among
    // them. Without one, the entry alone is the filter and is set again on each request. With
    // neither key nothing happens.
    if (pede(ppFLAN))
      if (TTable* t = ComoTabela(d[pfFLAN])) {
        const bool filtrou = m != 0 && (!t->Active() || l.MovFLAN != m);
        if (filtrou)
          RefiltraFormula(t, mov());
        if (f != 0) {
          if (m != 0)
            LocalizaChaveFormula(t, {c, m, f}, filtrou || l.LanFLAN == f);
          else
            RefiltraFormula(t, {C(kColigada, c), C(kIdLan, f)});
        }
      }
    // This role is a query, so it moves by its parameters: it is closed, given the new keys and
    // opened again.
    if (pede(ppPAGAMENTOS) && m != 0)
      if (auto* q = qobject_cast<TQuery*>(d[pfPAGAMENTOS]); q && (!q->Active() || l.MovPagamentos != m)) {
        q->Close();
        q->ParamByName(kColigada)->SetAsInteger(c);
        q->ParamByName(kIdMov)->SetAsInteger(m);
        q->Open();
      }
    if (pede(ppZMOVRESUMOTRBIT) && m != 0)
      if (TDataSet* t = d[pfZMOVRESUMOTRBIT]; t && ComoTabela(t) && (!t->Active() || l.MovResumo != m))
        RefiltraFormula(t, mov());
  }

  // the apportionments
  auto movCompacto = [&] { return F{C(kColigada, c), C(kIdMov, m)}; };
  auto itemCompacto = [&] { return F{C(kColigada, c), C(kIdMov, m), C(kNSeq, n)}; };
  // The remembered movement alone is not enough: after a cost centre request the table stands on
  // the right movement but holds only part of its rows, which the flag reveals.
  if (pede(ppTMOVRATCCU) && m != 0)
    if (TDataSet* t = d[pfTMOVRATCCU];
        t && ComoTabela(t) && (!t->Active() || l.MovRatCCu != m || FContexto.RatCCuParcial)) {
      // an all-rows request does not keep a cost centre's filter
      RefiltraFormula(t, movCompacto(), true);
      FContexto.RatCCuParcial = false;
    }
  // This runs after the all-rows step, so when both are requested the cost centre's rows are what
  // remains.
  if (pede(ppTMOVRATCCUCentroCusto) && m != 0 && !FContexto.CODCCUSTO.isEmpty())
    if (TDataSet* t = d[pfTMOVRATCCU]; t && ComoTabela(t)) {
      RefiltraFormula(t, {C(kColigada, c), C(kIdMov, m), C(QStringLiteral("CODCCUSTO"), FContexto.CODCCUSTO)}, true);
      FContexto.RatCCuParcial = true;
    }
  // A query is accepted here besides a table, unlike in the other apportionment steps.
  if (pede(ppTITMMOVRATCCU) && m != 0 && n != 0)
    if (TDataSet* t = d[pfTITMMOVRATCCU]; t && (ComoTabela(t) || qobject_cast<TQuery*>(t)) &&
                                          (!t->Active() || l.MovItmRatCCu != m || l.ItmItmRatCCu != n))
      RefiltraFormula(t, itemCompacto(), true);
  if (pede(ppTMOVRATDEP) && m != 0)
    if (TDataSet* t = d[pfTMOVRATDEP];
        t && ComoTabela(t) && (!t->Active() || l.MovRatDep != m || FContexto.RatDepParcial)) {
      RefiltraFormula(t, movCompacto(), true);
      FContexto.RatDepParcial = false;
    }
  // The department is filtered together with its branch, so a branch of 0 skips the step. The flag
  // makes the next all-rows request filter again, even for the same movement.
  if (pede(ppTMOVRATDEPDepartamento) && m != 0 && b != 0 && !FContexto.CODDEPARTAMENTO.isEmpty())
    if (TDataSet* t = d[pfTMOVRATDEP]; t && ComoTabela(t)) {
      RefiltraFormula(t,
                      {C(kColigada, c), C(kIdMov, m), C(kFilial, b),
                       C(QStringLiteral("CODDEPARTAMENTO"), FContexto.CODDEPARTAMENTO)},
                      true);
      FContexto.RatDepParcial = true;
    }
  // Both movement and item must be given, and a difference in either one sets the filter again.
  if (pede(ppTITMMOVRATDEP) && m != 0 && n != 0)
    if (TDataSet* t = d[pfTITMMOVRATDEP];
        t && ComoTabela(t) && (!t->Active() || l.MovItmRatDep != m || l.ItmItmRatDep != n))
      RefiltraFormula(t, itemCompacto(), true);
}
