/*
 * Answers questions about a movement and its type, mostly whether it may be changed, billed,
 * cancelled or posted, by combining the type's settings, the general parameters and short database
 * queries. The helpers at the top give the neutral answers the rest relies on: a null type reads
 * as 0 or empty text, an absent field as an invalid value, absent parameters as a switch that is
 * off. Queries on tables of optional modules are mostly preceded by MovRotinasTabelas, since they
 * would fail where the table does not exist. Functions without a company parameter work on the
 * application's current company, read at each call.
 */
#include "MDMovRotinas.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDFinanceiro.h"
#include "MDParametros.h"
#include "MDPermissao.h"
#include "MDProducao.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"

namespace {

int MovRotinasColigada() { return MdDadosApp()->GetCodColigada(); }

// Tables of modules that may not be installed: without them there is no row to find.
bool MovRotinasTabelas(std::initializer_list<const char*> Tabelas)
{
  // The pointer starts null and ResolveDatabase fills it in; the search stops at the first table
  // that is absent.
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  for (const char* t : Tabelas)
    if (!ExisteTabela(db, QLatin1String(t)))
      return false;
  return true;
}

TTMVItem* MovRotinasCampoTmv(TTMV* Tmv, const char* Campo) { return Tmv ? Tmv->Campo(QLatin1String(Campo)) : nullptr; }

int MovRotinasInteiroTmv(TTMV* Tmv, const char* Campo)
{
  const TTMVItem* i = MovRotinasCampoTmv(Tmv, Campo);
  return i ? i->GetAsInteger() : 0;
}

QString MovRotinasTextoTmv(TTMV* Tmv, const char* Campo)
{
  const TTMVItem* i = MovRotinasCampoTmv(Tmv, Campo);
  return i ? i->GetAsString().trimmed() : QString();
}

// A null dataset, an absent field and a NULL all give an invalid value, which callers then read as
// 0 or as empty text. They cannot tell the three cases apart.
QVariant MovRotinasValor(TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsVariant() : QVariant();
}

// Takes the parameter's getter as a member pointer, so that each caller names its switch and the
// test for absent parameters stands in one place.
bool MovRotinasIntegrado(bool (TCacheParItemGerais::*Flag)() const)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par && (par->*Flag)();
}

// The status flag of the movement's production orders; -1 when it has none.
int MovRotinasFlagProducao(int IdMov)
{
  // Absent production tables give the same -1 as a movement without orders, so callers treat both
  // as "production has no say".
  if (!MovRotinasTabelas({"KITMMOVITEMORDEM", "KORDEM", "KSTATUS"}))
    return -1;
  return ExecSQLValor(QStringLiteral("SELECT FLAG FROM KITMMOVITEMORDEM E (NOLOCK), KORDEM O (NOLOCK), KSTATUS S "
                                     "(NOLOCK) WHERE  E.CODCOLIGADA = :1 AND E.IDMOV = :2 AND  E.CODCOLIGADA = "
                                     "S.CODCOLIGADA AND S.CODSTATUS = O.STATUS AND  O.CODCOLIGADA = E.CODCOLIGADA "
                                     "AND O.CODFILIAL = E.CODFILIAL AND O.CODORDEM = E.CODORDEM"),
                      {MovRotinasColigada(), IdMov}, -1)
      .toInt();
}

}  // namespace

std::function<bool(int Flag, int IdMov)> ProducaoStatusPermiteFaturar;

bool MovContabilidadeExportada(int IdMov)
{
  if (!MovRotinasIntegrado(&TCacheParItemGerais::IntegradoQXRatium))
    return false;
  if (!MovRotinasTabelas({"ZMOVCONT"}))
    return false;
  // -1 is the default that MovLancamentoContabilExportado uses when no active row exists, so a
  // different value means that a row was found.
  return MovLancamentoContabilExportado(MovRotinasColigada(), IdMov).toInt() != -1;
}

QVariant MovLancamentoContabilExportado(int CodColigada, const QVariant& IdMov)
{
  // the checks of one opening read it once
  return TPermissao::TLeituraUnica::Lida(QStringLiteral("ZMOVCONT;%1;%2").arg(CodColigada).arg(IdMov.toString()), [&] {
    return ExecSQLValor(QStringLiteral("SELECT LCTREFINT FROM ZMOVCONT (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                       "IDMOV=:2 AND ATIVO = 1"),
                        {CodColigada, IdMov}, -1);
  });
}

bool MovEscrituracaoCancelada(int IdMov)
{
  if (!MovRotinasTabelas({"DLAF"}))
    return false;
  // The default of 0 stands for no cancelled entry; ids are expected to be above it.
  return ExecSQLValor(QStringLiteral(" SELECT IDLAF FROM DLAF (NOLOCK) WHERE  CODCOLIGADA = :CODCOLIGADA AND    IDMOV "
                                     "      = :IDMOV  AND    PARCELA     <= 1      AND    STATUSLF    = :STATUS"),
                      {MovRotinasColigada(), IdMov, QStringLiteral("C")}, 0)
             .toInt() > 0;
}

bool MovGeradoPelaProducao(int IdMov)
{
  // The table test must stand first: && then skips the query where the table does not exist.
  return MovRotinasTabelas({"KMOVESTOQUE"}) &&
         ExistsSQL(QStringLiteral("SELECT 0 FROM KMOVESTOQUE WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                   {MovRotinasColigada(), IdMov});
}

bool MovimentoLancamentosAgrupados(int IdMov, int IdMovLctPecuno, int FlagAgrupadoPecuno)
{
  // An IdMovLctPecuno equal to IdMov means that the movement carries its own entries. For movement
  // 10, a value of 10 or 0 gives false and 7 gives true; a flag of 1 gives true in either case.
  return FlagAgrupadoPecuno == 1 || (IdMovLctPecuno > 0 && IdMovLctPecuno != IdMov);
}

bool MovItensCotados(int IdMov)
{
  if (!MovRotinasTabelas({"TCCOTACAOITMMOV"}))
    return false;
  return ExistsSQL(QStringLiteral("SELECT * FROM TCCOTACAOITMMOV  (NOLOCK)  WHERE CODCOLIGADA = :CODCOLIGADA AND  "
                                  "IDMOV = :IDMOV"),
                   {MovRotinasColigada(), IdMov});
}

bool MovPedidoDesdobrado(int IdMov)
{
  // Asks from the side of the original order: is there a movement whose IDMOVPEDDESDOBRADO points
  // to this one?
  return ExistsSQL(QStringLiteral("SELECT IDMOV FROM TMOV  (NOLOCK)  WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                  "IDMOVPEDDESDOBRADO=:IDMOV"),
                   {MovRotinasColigada(), IdMov});
}

bool MovProducaoPermiteFaturar(int IdMov)
{
  const int flag = MovRotinasFlagProducao(IdMov);
  if (flag == -1)
    return true;
  // The production module judges its own status; without it, orders hold the billing.
  return ProducaoStatusPermiteFaturar && ProducaoStatusPermiteFaturar(flag, IdMov);
}

bool MovProducaoPermiteExcluir(int IdMov)
{
  // Deletion is allowed without orders or with flag 0 or 6. MovProducaoPermiteCancelar uses the
  // same answer, so a change here also changes cancelling.
  const int flag = MovRotinasFlagProducao(IdMov);
  return flag == -1 || flag == 0 || flag == 6;
}

bool MovProducaoPermiteCancelar(int IdMov) { return MovProducaoPermiteExcluir(IdMov); }

// The movements made from IdMov come first, by their index: the items are looked at only for one
// with a re-invoicing lot. Neither the lot nor the order picks another index (on SQLite, which
// knows nothing of how many movements a company holds, either would walk them all).
int MovRefaturamento(int IdMov)
{
  // Returns the lowest id among the movements found, or 0 when there is none.
  return ExecSQLValor(QStringLiteral("SELECT M.IDMOV FROM TMOV M WHERE M.CODCOLIGADA = :1 AND M.IDMOVRELAC = :2 AND "
                                     "+M.IDLOTEPROCESSOREFAT IS NOT NULL AND EXISTS (SELECT 1 FROM TITMMOV I WHERE "
                                     "I.CODCOLIGADA = M.CODCOLIGADA AND I.IDMOV = M.IDMOVRELAC AND "
                                     "I.FLAGREFATURAMENTO = 1) ORDER BY +M.IDMOV"),
                      {MovRotinasColigada(), IdMov}, 0)
      .toInt();
}

// IdMovRefat is written only when the answer is true; otherwise the caller's value stays as it
// was.
bool MovRefaturado(int IdMov, int& IdMovRefat)
{
  const int id = MovRefaturamento(IdMov);
  if (id == 0)
    return false;
  IdMovRefat = id;
  return true;
}

bool MovRefaturado(int IdMov)
{
  int id = 0;
  return MovRefaturado(IdMov, id);
}

QString MovStatusProducao(int IdMov) { return StatusProducaoMovimento(MovRotinasColigada(), IdMov); }

bool MovTemBoletoEmitido(int IdMov)
{
  if (!MovRotinasTabelas({"FLAN"}))
    return false;
  // Either sign is enough: a filled bank number, or a CNABSTATUS other than 0. A row with neither
  // does not count.
  return ExistsSQL(QStringLiteral("SELECT CNABNOSSONUMERO FROM FLAN WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND "
                                  "(NOT(CNABNOSSONUMERO IS NULL) OR (CNABSTATUS <> :3))"),
                   {MovRotinasColigada(), IdMov, 0});
}

bool MovTemCopiaPorReferencia(int CodColigada, int IdMov)
{
  // the checks of one opening read it once
  return TPermissao::TLeituraUnica::Lida(
             QStringLiteral("TMOVRELAC;V;%1;%2").arg(CodColigada).arg(IdMov),
             [&] {
               // Looks from the copy towards its source: the movement is the destination of a
               // relation of type "V" whose source has a status other than "C". The four values
               // are bound in the order of the markers.
               return ExistsSQL(QStringLiteral(
                                    "SELECT 1 FROM TMOVRELAC R, TMOV M  WHERE R.CODCOLDESTINO = :CodColigada "
                                    "AND R.IDMOVDESTINO = :IdMov    AND R.TIPORELAC = :TipoRelac AND "
                                    "R.CODCOLORIGEM = M.CODCOLIGADA    AND R.IDMOVORIGEM = M.IDMOV AND "
                                    "M.STATUS <> :Status"),
                                {CodColigada, IdMov, QStringLiteral("V"), QStringLiteral("C")});
             })
      .toBool();
}

// Compares the invoice made directly from the movement with the invoices its financial entries
// belong to. With own invoice 5, entries on invoice 5 alone give false, and entries on 5 and 8
// give true. Without an own invoice, entries on invoice 8 give true, because 0 differs from 8.
bool MovTemFaturaOutraOrigem(int IdMov)
{
  const int coligada = MovRotinasColigada();
  const bool faturas = MovRotinasTabelas({"FFAT"});
  const bool lancamentos = MovRotinasTabelas({"FLAN"});
  if (!faturas && !lancamentos)
    return false;
  // 0 stands for no own invoice, the same value primeira keeps when no entry is read, so a
  // movement with neither compares equal and gives false.
  const int propria =
      !faturas ? 0
               : ExecSQLValor(QStringLiteral("SELECT IDFAT FROM FFAT  (NOLOCK)  WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                              {coligada, IdMov}, 0)
                     .toInt();
  int linhas = 0;
  int primeira = 0;
  if (!lancamentos)
    return primeira != propria;
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT DISTINCT IDFAT FROM FLAN  (NOLOCK)  WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                   {coligada, IdMov});
  for (q->First(); !q->Eof(); q->Next()) {
    // The query has no order, which does no harm: the first id matters only when it is the single
    // one, as more than one row already decides the answer.
    if (linhas == 0)
      primeira = q->Fields(0)->AsInteger();
    ++linhas;
  }
  return linhas > 1 || primeira != propria;
}

bool MovTemLanExtrato(int IdMov)
{
  if (!MovRotinasTabelas({"FLAN"}))
    return false;
  const int coligada = MovRotinasColigada();
  // The company is bound twice, for the entry and for its cash account, so entries on an account
  // of another company are not counted.
  return ExistsSQL(QStringLiteral(
                       "SELECT 1 FROM FLAN WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV =:IDMOV AND CODCOLXCX = "
                       ":CODCOLXCX AND STATUSEXTRATO IN (:SAQUE,:DEP)"),
                   {coligada, IdMov, coligada, 7, 12});
}

bool MovTemNotasRateadasCTRC(int IdMov)
{
  if (!MovRotinasTabelas({"TCTRCMOV"}))
    return false;
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TCTRCMOV (NOLOCK) WHERE CODCOLIGADA = :CodColigada AND IDMOV = :IdMov "
                                  "AND QUANTIDADERATEADAS >= 1 "),
                   {MovRotinasColigada(), IdMov});
}

bool UsaObjetoManutencao(const QString& IdObjRN)
{
  return MovRotinasIntegrado(&TCacheParItemGerais::IntegradoQxReparana) && !IdObjRN.isEmpty();
}

// Returns true when the movement may go on. The type's letter chooses which column of TCTT must
// not point to the movement; on refusal Mensagem holds the reason, otherwise it comes back empty,
// even if the caller passed a text in.
bool VerificaBaixaContaTrabalho(const QString& CodTmv, int IdMov, QString& Mensagem)
{
  const int coligada = MovRotinasColigada();
  const QChar letra = UsaContaTrabalhoTmv(CodTmv);
  // Condicao has to use :2 exactly once, since the values bound are always the company and the
  // movement.
  auto existe = [&](const QString& Condicao) {
    return MovRotinasTabelas({"TCTT"}) &&
           ExistsSQL(QStringLiteral("SELECT 1 FROM TCTT WHERE CODCOLIGADA = :1 AND ") + Condicao, {coligada, IdMov});
  };
  bool recusa = false;
  switch (letra.unicode()) {
  case u'A':
    // For this letter the mere existence of a row is no obstacle; it must be an original one that
    // already has an IDMOVFAT.
    recusa = existe(QStringLiteral("IDMOVORI = :2 AND FLAGORIGINAL = 1 AND IDMOVFAT IS NOT NULL"));
    Mensagem = QStringLiteral("Este movimento já foi baixado ( total ou parcialmente ) na ficha de Conta Trabalho");
    break;
  case u'B':
    recusa = existe(QStringLiteral("IDMOVORI = :2"));
    Mensagem = QStringLiteral(
        "Movimentos gerados para entrada de conta trabalho por devolução de produto acabado "
        "não podem ser alterados");
    break;
  case u'D':
  case u'E':
  case u'M':
  case u'R':
  case u'S':
    recusa = existe(QStringLiteral("IDMOVFAT = :2"));
    Mensagem = QStringLiteral("Este movimento já foi lançado na ficha de Conta Trabalho");
    break;
  case u'F':
  case u'G':
  case u'P':
  case u'V':
    recusa = existe(QStringLiteral("IDMOVSR = :2"));
    Mensagem = QStringLiteral("Movimentos gerados para devolução de conta trabalho não podem ser alterados");
    break;
  // Other letters, among them the blank of a type without the setting, run no query and let the
  // movement through.
  default: break;
  }
  // Each case sets its message before the outcome is known, so it is cleared here when nothing was
  // refused.
  if (!recusa)
    Mensagem.clear();
  return !recusa;
}

QChar UsaContaTrabalhoTmv(const QString& CodTmv)
{
  try {
    const QString v = ExecSQLValor(QStringLiteral("SELECT USACONTATRABALHO FROM TITMTMV WHERE CODCOLIGADA = :1 AND "
                                                  "CODTMV = :2"),
                                   {MovRotinasColigada(), CodTmv}, QString())
                          .toString();
    if (!v.isEmpty())
      return v.at(0);
  } catch (const Exception&) {
  }
  // The blank covers an absent type, a NULL, an empty text and a read that raised an Exception;
  // VerificaBaixaContaTrabalho then checks nothing.
  return QChar(u' ');
}

// ---- Financial entries, invoices and the type's financial settings ----

bool MovPossuiFinanceiro(TDataSet* Movimento, TTMV* Tmv)
{
  // A null Tmv also ends here, as its settings read as 0; that is why Tmv can be used below
  // without a test of its own.
  if (MovRotinasInteiroTmv(Tmv, "FATURA") == 0)
    return false;
  // For these types the answer comes from the type alone: the financial integration is on, or the
  // code begins with 2. The movement's own IDMOVLCTPECUNO is consulted only for the others.
  if (MovRotinasInteiroTmv(Tmv, "FATURAMANUTENCAO") != 0)
    return MovRotinasIntegrado(&TCacheParItemGerais::IntegradoQxPecuno) || Tmv->Chave().startsWith(u'2');
  return MovRotinasValor(Movimento, "IDMOVLCTPECUNO").toInt() != 0;
}

bool MovTemLancamentos(int IdMov)
{
  if (!MovRotinasTabelas({"FLAN"}))
    return false;
  return ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN  (NOLOCK)  WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                      {MovRotinasColigada(), IdMov}, 0)
             .toInt() > 0;
}

bool CopiaLanctosPedido(int ModoOperacao, TTMV* Tmv)
{
  // The setting counts in one operation mode alone. CopiaLanctosPedFat is its counterpart with
  // mode 4 and a column of its own, so a "D" in one column has no effect in the other mode.
  return ModoOperacao == 6 && MovRotinasTextoTmv(Tmv, "COPIALANCTOSPED") == QLatin1String("D");
}

bool CopiaLanctosPedFat(int ModoOperacao, TTMV* Tmv)
{
  return ModoOperacao == 4 && MovRotinasTextoTmv(Tmv, "COPIALANCTOSPFAT") == QLatin1String("D");
}

bool FinanceiroIntegraContabil()
{
  // The financial parameters are asked for only after the integration switch proves to be on.
  return MovRotinasIntegrado(&TCacheParItemGerais::IntegradoQxPecuno) && ParametrosFinanceiros().IntegracaoQXRatium();
}

bool TmvTemTipoDocumento(const QString& CodTmv)
{
  // Without the cache the type stays null, its text reads as empty and the answer is false.
  TTMV* tmv = CacheTMV() ? CacheTMV()->GetTMV(CodTmv) : nullptr;
  return !MovRotinasTextoTmv(tmv, "CODTDO").isEmpty();
}

// Returns a kind of document, not a yes or no, in spite of the name. 0 covers a type without
// document, a cache not available and a code not found, so the comparisons with 5, 9 and 10 in the
// callers fail for all three.
int EDevolucaoDocTmv(TTMV* Tmv)
{
  const QString codigo = MovRotinasTextoTmv(Tmv, "CODTDOLANDUP");
  if (codigo.isEmpty() || !CacheTipoDoc())
    return 0;
  const TCacheTipoDocItem* doc = CacheTipoDoc()->GetTipoDoc(codigo);
  return doc ? doc->EDevolucao : 0;
}

bool TmvDocTipo9ou10(TTMV* Tmv)
{
  const int tipo = EDevolucaoDocTmv(Tmv);
  return tipo == 9 || tipo == 10;
}

bool TmvSemFormulaIRDocTipo5ou10(TTMV* Tmv)
{
  // A formula settles the matter before the document is looked up; one made of blanks counts as
  // none, since the text is trimmed.
  if (!MovRotinasTextoTmv(Tmv, "CODFRMVALORIRLAN").isEmpty())
    return false;
  const int tipo = EDevolucaoDocTmv(Tmv);
  return tipo == 5 || tipo == 10;
}

// ---- Accounting ----

bool TmvUsaEventoContabil(TTMV* Tmv)
{
  return MovRotinasIntegrado(&TCacheParItemGerais::IntegradoQXRatium) && MovRotinasInteiroTmv(Tmv, "USAREVC") > 0;
}

bool DeveContabilizarMov(TTMV* Tmv, int IdMov, bool VerificaDesdobrado)
{
  // With off-line accounting the answer is no, even if the type uses accounting events.
  if (!TmvUsaEventoContabil(Tmv) || MovRotinasIntegrado(&TCacheParItemGerais::ContabilizarOffLine))
    return false;
  // Three things must hold before the split is looked at: the type's setting, the caller's request
  // and an IdMov above 0. Otherwise the movement is posted like the rest.
  if (MovRotinasInteiroTmv(Tmv, "NAOCONTABILIZARDESDOBRADO") != 0 && VerificaDesdobrado && IdMov > 0)
    return !MovDesdobradoExiste(IdMov);
  return true;
}

bool MovContabilizado(int IdMov)
{
  // MovimentoContabilizado looks at the rows alone; here the integration must also be switched on,
  // so rows left from an earlier use do not count while it is off.
  return MovRotinasIntegrado(&TCacheParItemGerais::IntegradoQXRatium) && MovimentoContabilizado(IdMov);
}

bool MovContabilizacaoIntegrada(int IdMov)
{
  if (!MovRotinasTabelas({"ZMOVCONT"}))
    return false;
  // Stricter than MovimentoContabilizado, for which an active row is enough: here one must have a
  // LCTREFINT above 0. If the only active row holds -1, that function says true and this one
  // false.
  return ExecSQLValor(QStringLiteral("SELECT MAX(LCTREFINT) FROM ZMOVCONT (NOLOCK) WHERE CODCOLIGADA=:1 AND IDMOV = :2 "
                                     "AND ATIVO = 1"),
                      {MovRotinasColigada(), IdMov}, 0)
             .toInt() > 0;
}

// ---- Status, stock and relations ----

bool MovInvalidavelEstoque(TDataSet* Movimento)
{
  // All five conditions must hold. Since an absent field reads as empty or 0, a dataset without
  // STATUS, for example, does not fail that test; callers should pass one that has these columns.
  return MovRotinasIntegrado(&TCacheParItemGerais::EstoqueAtivo) &&
         !MovRotinasValor(Movimento, "CODTMV").toString().startsWith(QLatin1String("3.2")) &&
         MovRotinasValor(Movimento, "STATUS").toString() != QLatin1String("C") &&
         MovRotinasValor(Movimento, "IDLOTEPROCESSOREFAT").isNull() &&
         MovRotinasValor(Movimento, "GERADOPORCONTATRABALHO").toInt() == 0;
}

bool StatusPermiteCancelar(TTMV* Tmv, const QString& Status, const QString& IdObjOf, int Modo)
{
  // The restrictions below apply only to types whose movements start as "R"; all other types may
  // cancel at once.
  if (MovRotinasTextoTmv(Tmv, "STATUSINICIAL") != QLatin1String("R"))
    return true;
  // A movement still at "R" is refused. One that has moved on, say to "A", passes when no
  // maintenance object is in use; with one, only Modo 1 passes.
  return Status != QLatin1String("R") && (!UsaObjetoManutencao(IdObjOf) || Modo == 1);
}

bool TmvInsereItensOutroMov(TTMV* Tmv) { return MovRotinasInteiroTmv(Tmv, "TIPOMOVCOMPRAS") == 2; }

// ---- Stock cost ----

QChar EfeitoSaldoA2Tmv(const QString& CodTmv)
{
  const QString v = ExecSQLValor(QStringLiteral("select EFEITOSALDOA2 from TITMTMV  (NOLOCK)  where CODCOLIGADA = :1 "
                                                " and CODTMV = :2"),
                                 {MovRotinasColigada(), CodTmv}, QString())
                        .toString();
  // The blank for an unset effect differs from 'N', so the functions below treat it as having an
  // effect.
  return v.isEmpty() ? QChar(u' ') : v.at(0);
}

int TipoCalculoCustoPrd(int IdPrd)
{
  if (!MovRotinasTabelas({"TPRD"}))
    return 0;
  return ExecSQLValor(QStringLiteral(
                          "select TIPOCALCULOCUSTO from TPRD (NOLOCK) where CODCOLIGADA = :1 and IDPRD = :2"),
                      {MovRotinasColigada(), IdPrd}, 0)
      .toInt();
}

bool PrdCustoCalculado(int IdPrd)
{
  // Reads the product from the cache, unlike TipoCalculoCustoPrd, which asks the database; no
  // cache or an unknown product gives false.
  const auto* p = CacheProduto() ? static_cast<TCacheProdutoItem*>(GetCacheItemPorId(CacheProduto(), IdPrd)) : nullptr;
  return p && (p->TipoCalculoCusto == 1 || p->TipoCalculoCusto == 2);
}

namespace {

bool MovRotinasAjusteTmv(const QString& CodTmv)
{
  return ExistsSQL(QStringLiteral("Select 1 from ttmvext nolock where codcoligada =:1 and codtmv =:2  and "
                                  "ajustesaldofinanceiro=1"),
                   {MovRotinasColigada(), CodTmv});
}

}  // namespace

// The type's own setting is always enough. For a product with calculated cost, an effect other
// than 'N' is enough too: 'S' without the setting gives true, 'N' without it gives false.
bool AjustaSaldoFinanceiroItem(int IdPrd, const QString& CodTmv)
{
  const bool ajuste = MovRotinasAjusteTmv(CodTmv);
  if (MovRotinasIntegrado(&TCacheParItemGerais::UsarCalculoCustoProduto) && PrdCustoCalculado(IdPrd))
    return EfeitoSaldoA2Tmv(CodTmv) != u'N' || ajuste;
  return ajuste;
}

bool AjustaSaldoFinanceiroMov(int IdMov, const QString& CodTmv)
{
  if (!MovRotinasIntegrado(&TCacheParItemGerais::UsarCalculoCustoProduto) || !MovRotinasTabelas({"TPRD"}))
    return false;
  // At least one item with a calculated cost is required. Without one the answer is false even if
  // the type has the setting, which differs from the item form above.
  if (!ExistsSQL(QStringLiteral("select 1 from TPRD P (NOLOCK), TITMMOV I (NOLOCK) where P.CODCOLIGADA = I.CODCOLIGADA "
                                "and P.IDPRD = I.IDPRD and (P.TIPOCALCULOCUSTO = :1 or P.TIPOCALCULOCUSTO = :2) and "
                                "I.CODCOLIGADA = :3 and I.IDMOV = :4"),
                 {1, 2, MovRotinasColigada(), IdMov}))
    return false;
  // The second query runs only when the effect is 'N'.
  return EfeitoSaldoA2Tmv(CodTmv) != u'N' || MovRotinasAjusteTmv(CodTmv);
}

// ---- Lists and dates ----

QString ListaStatusMov(const QString& CodTmv)
{
  // The two lists run in parallel, the description at a position belonging to the code at that
  // position, so both must be filled through the helper below. A code or text must not contain the
  // ";" or "," that separate them.
  QStringList codigos, descricoes;
  const auto status = [&](const char* Codigo, const char* Descricao) {
    codigos << QLatin1String(Codigo);
    // The descriptions have accents, as in "Não Processado", and are read as UTF-8; the codes are
    // plain letters.
    descricoes << QString::fromUtf8(Descricao);
  };
  // at(0) must not be called on an empty text, so the blank stands in and leads to the last
  // branch.
  const QChar classe = CodTmv.isEmpty() ? QChar(u' ') : CodTmv.at(0);
  if (classe == u'1') {
    status("A", "Pendente");
    // Types 1.1 and 2.1 list "P" twice, with a text for partly served and another for partly paid.
    if (CodTmv.startsWith(QLatin1String("1.1"))) {
      status("F", "Recebido");
      status("P", "Parc.Atendido");
    } else
      status("F", "A Pagar");
    status("P", "Parc.Quitado");
    status("Q", "Quitado");
  } else if (classe == u'2') {
    status("A", "A Faturar");
    status("F", "Faturado");
    status("G", "Parc.Faturado");
    status("P", "Fat.Parc.Quitado");
    status("Q", "Fat.Quitado");
    if (CodTmv.startsWith(QLatin1String("2.1")))
      status("P", "Parc.Atendido");
  } else {
    status("F", CodTmv.startsWith(QLatin1String("3.3")) ? "Faturado" : "Em Aberto");
    status("A", "Pendente");
    status("P", "Parc.Quitado");
    status("Q", "Quitado");
  }
  status("C", "Cancelado");
  status("D", "Perda");
  status("I", "Inativo");
  status("N", "Normal");
  status("R", "Não Processado");
  status("B", "Bloqueado");
  // A type 3.1 gives "STATUS:F;A;P;Q;C;D;I;N;R;B,Em Aberto;Pendente;Parc.Quitado;" and so on:
  // field name, codes, then texts in the same order.
  return QStringLiteral("STATUS:") + codigos.join(u';') + u',' + descricoes.join(u';');
}

// Day 31 gives false in April and day 29 gives false in February of 2023. Only the upper end is
// tested, and an invalid date gives false.
bool DiaDentroDoMes(int Dia, const QDate& Hoje) { return Hoje.isValid() && Dia <= Hoje.daysInMonth(); }

// Uses the date of the server, so the answer does not depend on the clock of the workstation.
bool DiaDentroDoMes(int Dia) { return DiaDentroDoMes(Dia, GetServerDate()); }

bool MovimentoContabilizado(int IdMov)
{
  if (!MovRotinasTabelas({"ZMOVCONT"}))
    return false;
  return ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM ZMOVCONT (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV=:2 AND "
                                     "ATIVO=1"),
                      {MovRotinasColigada(), IdMov}, 0)
             .toInt() > 0;
}

QDateTime DataFechamentoContabil(int CodColigada)
{
  const QString texto = ExecSQLValor(QStringLiteral("SELECT TEXTO FROM CPARAM WHERE CODCOLIGADA=:1 AND ID=:ID"),
                                     {CodColigada, IdParamFechamentoContabil}, QString())
                            .toString()
                            .trimmed();
  if (texto.isEmpty())
    return QDateTime();
  // Only the first ten characters are read, so "31/12/2023 00:00:00" gives 31/12/2023 at midnight.
  // An empty text or one in another format gives a null date, which callers must test before
  // comparing.
  const QDate d = QDate::fromString(texto.left(10), QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

bool UsarMultiplasMoedas(int CodColigada)
{
  const QVariant v = ExecSQLValor(QStringLiteral("SELECT INTEIRO FROM CPARAM WHERE CODCOLIGADA=:1 AND ID=:ID"),
                                  {CodColigada, IdParamMultiplasMoedas}, QVariant());
  // A company without this parameter, or with a NULL in it, counts as not using several
  // currencies.
  return !v.isNull() && v.toInt() != 0;
}
