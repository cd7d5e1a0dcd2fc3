// Reopening of the orders billed into a movement taken out of the books, and the native
// cancellation and deletion forms of the movement list.
#include "InvalidaMov.h"
#include "InvalidaMovRotinas.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDEstoqueInterface.h"
#include "MDParametros.h"
#include "MDPermissao.h"
#include "MDRequisicoesMovimento.h"
#include "MDServicosOutrosModulos.h"
#include "MDuMovUtil.h"
#include "MovRelacoes.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include <QtCore/QXmlStreamReader>
#include <cmath>

// The item deleter lives as long as the object and serves the zero-quantity items that
// ReabrePedido removes.
TReabrePedido::TReabrePedido() : Exclusao(std::make_unique<TExclusaoMov>()) {}

TReabrePedido::~TReabrePedido() = default;

// Adapter with the signature of the callback that ExecutaOperacaoMovimento takes; the operation
// object is ignored, as the reopening needs the origin's id alone.
void TReabrePedido::ReabreOrigem(TInvalidaMov*, const QVariant& IdMov) { ReabrePedido(IdMov.toInt()); }

// Reopens one order in one of three ways, chosen by its item sums and its split link. Without a
// link, an order wholly billed or wholly unbilled returns entire; with a link and nothing billed
// it is deleted; otherwise it is cut down to the billed part. An unlinked order of 10 with 0 to
// receive returns to 10, while one with 4 to receive is cut to 6. No transaction is started here,
// so a failure midway is undone only by a transaction of the caller.
void TReabrePedido::ReabrePedido(int IdMov)
{
  const int col = CurrentCodColigada();
  // the order's row with the sums of its items (one row of them, read in one pass), which its
  // reopening's first write leaves as they are; read by a query kept with its fields, as every
  // order reopened reads it
  const TConsultaGuardada pedido(
      QStringLiteral(
          "SELECT M.CODCOLIGADA, M.CODTMV, M.NUMEROMOV, M.IDMOV, M.GERADOPORLOTE, M.DATAEMISSAO, M.DATAMOVIMENTO, "
          "M.CODFILIAL, M.CODLOC, M.STATUS, M.SERIE, M.STSCOMPRAS, M.CODLOTE, M.STATUSEXPORTCONT, M.STATUSCHEQUE, "
          "M.CONTABILIZADOPORTOTAL, M.IDMOVPEDDESDOBRADO, S.ARECEBER, S.FATURADO FROM TMOV M, (SELECT "
          "SUM(QUANTIDADEARECEBER) AS ARECEBER, SUM(QUANTIDADE - QUANTIDADEARECEBER) AS FATURADO FROM TITMMOV WHERE "
          "CODCOLIGADA = :1 AND IDMOV = :2) S WHERE M.CODCOLIGADA = :3 AND M.IDMOV = :4"),
      {col, IdMov, col, IdMov});
  // A sum without GROUP BY gives one row even for an order with no items, so an empty result means
  // that the order itself does not exist.
  if (pedido->Eof())
    return;
  const QString codTmv = InvTexto(pedido.get(), "CODTMV");
  // RestauraEstoque and RestauraFinanceiro read this member, so it must be set before either runs.
  // It is null without a cache.
  Tmv = CacheTMV() ? CacheTMV()->GetTMV(codTmv) : nullptr;
  InvGravaStatus(col, IdMov, QStringLiteral("A"));

  const QVariantList chave{col, IdMov};
  // A null sum, as an order without items gives, counts as 0. Rounding to whole units keeps the
  // residue of adding fractions, such as 0.0000001, from deciding the branch.
  const auto soma = [&pedido](const char* Nome) {
    const TField* f = pedido->FieldByNameLatin1(Nome);
    return std::round(f->IsNull() ? 0.0 : f->AsFloat());
  };
  const double aReceber = soma("ARECEBER"), faturado = soma("FATURADO");
  const QVariant desdobrado = pedido->FieldByName(QStringLiteral("IDMOVPEDDESDOBRADO"))->Value();
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const bool grade = par && par->UsaGradeNumerada() && InvInteiroTipo(Tmv, "EDICAOITMMOVGRD") != 0;
  const bool lotes = Tmv && Tmv->ControlaLote();

  // Both ends of the billing meet here: 10 billed of 10 and 0 billed of 10 each end with 10 to
  // receive. An order without items also enters, both sums being 0.
  if (desdobrado.isNull() && (aReceber == 0 || faturado == 0)) {
    // the whole order back to receive
    ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET QUANTIDADEARECEBER = QUANTIDADE, VALORFINPEDIDO = 0 WHERE "
                                  "CODCOLIGADA = :1 AND IDMOV = :2"),
                   chave);
    // Grid and lot rows carry their own quantity to receive and must follow the items, or the
    // order would show different balances by item and by grid or lot.
    if (grade)
      ExecSQLCommand(QStringLiteral("UPDATE TITMMOVGRD SET QUANTIDADEARECEBER = QUANTIDADE WHERE CODCOLIGADA = :1 AND "
                                    "IDMOV = :2"),
                     chave);
    if (lotes)
      ExecSQLCommand(QStringLiteral("UPDATE TITMLOTEPRD SET QUANTIDADEARECEBER = QUANTIDADE2 WHERE CODCOLIGADA = :1 "
                                    "AND IDMOV = :2"),
                     chave);
    // The quantities are already updated when this throws, so the caller has to roll them back.
    if (Tmv && Tmv->AfetaSaldo() &&
        PeriodoEstoqueFechado(Tmv, pedido->FieldByName(QStringLiteral("DATAMOVIMENTO"))->AsDateTime()))
      throw Exception(QStringLiteral("Pedido Nº: %1 Série: %2 Tipo: %3 \r\ncom data de movimento anterior ao "
                                     "fechamento do estoque!")
                          .arg(InvTexto(pedido.get(), "NUMEROMOV"), InvTexto(pedido.get(), "SERIE"), codTmv));
    RestauraEstoque(pedido.get());
    OrcamentoMovimento(codTmv, IdMov, true);
    RestauraFinanceiro(IdMov);
    return;
  }

  // An unlinked order with nothing billed has already returned above, so only an order with a
  // split link gets here.
  if (faturado == 0) {
    // nothing of it was billed: it goes, and its own origins are reopened in turn
    ExecSQLCommand(QStringLiteral("DELETE FROM TMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2 AND TIPORELAC IN "
                                  "('P', 'Q')"),
                   chave);
    // The callback comes back into ReabrePedido on this same object for the origins, which
    // replaces Tmv. Nothing after this call may rely on Tmv, hence the immediate return.
    ExecutaOperacaoMovimento(
        codTmv, IdMov, QString(), [this](TInvalidaMov* S, const QVariant& Id) { ReabreOrigem(S, Id); },
        GetServerDateTime(), OpExcluir);
    return;
  }

  // part of it was billed: cut down to what was billed
  TPermissao::VerificaPermissaoMovimentos(QStringLiteral("alterar"), QString::number(IdMov), true, 0);
  // This has to come before the updates below. It picks the items whose quantity to receive equals
  // their quantity, which the updates make true of all items, and it reads the item relations of
  // the split, which are deleted further down.
  if (InvTexto(pedido.get(), "STSCOMPRAS") == QLatin1String("G"))
    TransfereCotacao(IdMov, desdobrado);
  // The billed part is what was ordered less what is still to receive: 10 with 4 to receive
  // becomes 6. The order's financial value becomes the item's value less the one recorded, so 100
  // and 30 give 70, with nulls taken as 0.
  ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET QUANTIDADE = QUANTIDADE - QUANTIDADEARECEBER, VALORFINPEDIDO = "
                                "COALESCE(VALORFINANCEIRO, 0) - COALESCE(VALORFINPEDIDO, 0) WHERE CODCOLIGADA = :1 AND "
                                "IDMOV = :2"),
                 chave);
  // A statement of its own, after the cut, because the right side of a SET reads the row as it was
  // before the statement. Run first, it would make 10 to receive of 10 and the cut would then
  // leave 0.
  ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET QUANTIDADEARECEBER = QUANTIDADE WHERE CODCOLIGADA = :1 AND IDMOV = "
                                ":2"),
                 chave);
  if (grade) {
    // The same two steps as for the items, in the same order and for the same reason.
    ExecSQLCommand(QStringLiteral("UPDATE TITMMOVGRD SET QUANTIDADE = QUANTIDADE - QUANTIDADEARECEBER WHERE "
                                  "CODCOLIGADA = :1 AND IDMOV = :2"),
                   chave);
    ExecSQLCommand(QStringLiteral("UPDATE TITMMOVGRD SET QUANTIDADEARECEBER = QUANTIDADE WHERE CODCOLIGADA = :1 AND "
                                  "IDMOV = :2"),
                   chave);
  }
  if (lotes) {
    // Lots keep their quantity in QUANTIDADE2, so the cut and the copy work on that column.
    ExecSQLCommand(QStringLiteral("UPDATE TITMLOTEPRD SET QUANTIDADE2 = QUANTIDADE2 - QUANTIDADEARECEBER WHERE "
                                  "CODCOLIGADA = :1 AND IDMOV = :2"),
                   chave);
    ExecSQLCommand(QStringLiteral("UPDATE TITMLOTEPRD SET QUANTIDADEARECEBER = QUANTIDADE2 WHERE CODCOLIGADA = :1 AND "
                                  "IDMOV = :2"),
                   chave);
  }
  // Only serial number rows still pending go; the others stay with the billed part. The table is
  // checked first because a database may not have it.
  if (InvInteiroTipo(Tmv, "ACEITANUMSERIE") != 0 && InvTemTabela(QStringLiteral("TITMNUMSERIEPRD")))
    ExecSQLCommand(QStringLiteral("DELETE FROM TITMNUMSERIEPRD WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND PENDENTE = 1"),
                   chave);
  // the split billing goes
  ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVRELAC WHERE EXISTS (SELECT 1 FROM TMOVRELAC R WHERE "
                                "R.CODCOLORIGEM = :1 AND R.IDMOVORIGEM = :2 AND R.TIPORELAC = 'Q' AND R.CODCOLORIGEM "
                                "= TITMMOVRELAC.CODCOLORIGEM AND R.IDMOVORIGEM = TITMMOVRELAC.IDMOVORIGEM AND "
                                "R.CODCOLDESTINO = TITMMOVRELAC.CODCOLDESTINO AND R.IDMOVDESTINO = "
                                "TITMMOVRELAC.IDMOVDESTINO)"),
                 chave);
  // The movement relation goes after its item rows, since the deletion above finds those rows
  // through the 'Q' relation. In the reverse order it would match nothing and leave them behind.
  ExecSQLCommand(QStringLiteral(
                     "DELETE FROM TMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2 AND TIPORELAC = 'Q'"),
                 chave);
  // An item with nothing billed, such as 5 to receive of 5, was cut to 0 above. It stays only
  // where the type accepts items of zero quantity.
  if (InvInteiroTipo(Tmv, "ACEITAITMQTDEZERO") == 0) {
    QList<QPair<int, double>> vazios;
    // The items are listed first and removed afterwards, so that no row is deleted while the query
    // that finds it is being read.
    ForEachSQLRecord(QStringLiteral("SELECT NSEQITMMOV, QUANTIDADE FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 "
                                    "AND QUANTIDADE = 0 ORDER BY NSEQITMMOV"),
                     chave, [&vazios](TDataSet* D) {
                       vazios << qMakePair(D->Fields(0)->AsInteger(), D->Fields(1)->AsFloat());
                     });
    for (const auto& [seq, quantidade] : vazios) {
      // The quotation link is reversed while the item still exists, then its billing relations go,
      // and the item itself goes last.
      EstornaVinculoCotacaoMov(InvTexto(pedido.get(), "STSCOMPRAS"), IdMov, seq, quantidade);
      // Only item rows whose pair of movements has a 'P' or 'Q' relation are removed; those of
      // other kinds are left alone.
      ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2 AND "
                                    "NSEQITMMOVORIGEM = :3 AND EXISTS (SELECT 1 FROM TMOVRELAC R WHERE "
                                    "R.CODCOLORIGEM = TITMMOVRELAC.CODCOLORIGEM AND R.IDMOVORIGEM = "
                                    "TITMMOVRELAC.IDMOVORIGEM AND R.CODCOLDESTINO = TITMMOVRELAC.CODCOLDESTINO AND "
                                    "R.IDMOVDESTINO = TITMMOVRELAC.IDMOVDESTINO AND R.TIPORELAC IN ('P', 'Q'))"),
                     {col, IdMov, seq});
      Exclusao->ExcluiItens(Tmv, IdMov, seq);
    }
  }
  RestauraEstoque(pedido.get());
  OrcamentoMovimento(codTmv, IdMov, true);
  // the changed header
  const QString codLote = InvTextoTipo(Tmv, "CODLOTERATIUM");
  const QVariant lote = codLote.isEmpty() ? QVariant() : QVariant(codLote);
  // Clearing the split link matters to a later reopening. The order now has everything to receive,
  // say 6 of 6, so its billed sum is 0, and with the link still set it would be deleted instead of
  // kept. The lot is written as null when the type names none.
  ExecSQLCommand(QStringLiteral(
                     "UPDATE TMOV SET IDMOVPEDDESDOBRADO = NULL, STATUSCHEQUE = NULL, CODLOTE = :1, "
                     "CONTABILIZADOPORTOTAL = :2, STATUSEXPORTCONT = 0 WHERE CODCOLIGADA = :3 AND IDMOV = :4"),
                 {lote, InvInteiroTipo(Tmv, "CONTABILIZAPORTOTAL"), col, IdMov});
}

void TReabrePedido::RestauraEstoque(TDataSet* Pedido)
{
  // Stock is left alone when the type is unknown or has this option on.
  if (InvInteiroTipo(Tmv, "AFETAESTOQUEAPOSFAT") != 0 || !Tmv)
    return;
  AtualizaEstoqueMov(Pedido, Tmv, false, nullptr, false);
}

// Makes the order's financial entries again, for types that bill and whose CANCELALCTPED is 1 or
// 2. Mode 1 first runs the check on the generated invoice, which can stop the reopening only by
// throwing, as its result is not used.
void TReabrePedido::RestauraFinanceiro(int IdMov)
{
  if (InvInteiroTipo(Tmv, "FATURA") == 0)
    return;
  const int modo = InvInteiroTipo(Tmv, "CANCELALCTPED");
  if (modo != 1 && modo != 2)
    return;
  // the deletion's entry module is not reused: the entries are made by one of their own
  if (modo == 1)
    CriaFinanceiro()->VerificaGerouFatura(IdMov, nullptr, false);
  std::unique_ptr<TFinanceiro> financeiro = CriaFinanceiro();
  // The entries are generated first and written by the next call.
  financeiro->GeraFinanceiroMovimento(IdMov);
  financeiro->GravaLancamentos(false);
}

// Hands the quotation links of the wholly unbilled items over to the split-off order, then brings
// the relations with the order's own origin into line. It must see the quantities and the split's
// item rows before ReabrePedido changes them.
void TReabrePedido::TransfereCotacao(int IdMov, const QVariant& IdMovDesdobrado)
{
  // quotation links exist only where this database has quotations
  if (IdMovDesdobrado.isNull() || !InvTemTabela(QStringLiteral("TCCOTACAOITMMOV")))
    return;
  const int col = CurrentCodColigada();
  // The link may name a movement that no longer exists; then there is nothing to receive the
  // quotations.
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {col, IdMovDesdobrado}))
    return;
  // the order items kept whole, each with the split-off order's item it went to
  QList<QPair<QVariant, QVariant>> pares;
  // An item with 5 to receive of 5 qualifies, one with 2 of 5 does not. The pairs are collected
  // before any write because the loop below changes the table read here.
  ForEachSQLRecord(QStringLiteral("SELECT R.NSEQITMMOVORIGEM, R.NSEQITMMOVDESTINO FROM TITMMOVRELAC R, TITMMOV I WHERE "
                                  "I.CODCOLIGADA = R.CODCOLORIGEM AND I.IDMOV = R.IDMOVORIGEM AND I.NSEQITMMOV = "
                                  "R.NSEQITMMOVORIGEM AND I.QUANTIDADEARECEBER = I.QUANTIDADE AND R.CODCOLORIGEM = :1 "
                                  "AND R.IDMOVORIGEM = :2 AND R.CODCOLDESTINO = :3 AND R.IDMOVDESTINO = :4"),
                   {col, IdMov, col, IdMovDesdobrado},
                   [&pares](TDataSet* D) { pares << qMakePair(D->Fields(0)->Value(), D->Fields(1)->Value()); });
  int alterados = 0;
  for (const auto& [origem, destino] : std::as_const(pares)) {
    ExecSQLCommand(QStringLiteral("UPDATE TCCOTACAOITMMOV SET IDMOV = :1, NSEQITMMOV = :2 WHERE CODCOLIGADA = :3 AND "
                                  "IDMOV = :4 AND NSEQITMMOV = :5"),
                   {IdMovDesdobrado, destino, col, IdMov, origem});
    // This redirects the rows in which the order is the destination, those coming from its own
    // origin. The count tells whether the order had such an origin at all; with 0, the relation
    // between movements needs no change.
    alterados += ExecSQLCommand(QStringLiteral("UPDATE TITMMOVRELAC SET IDMOVDESTINO = :1, NSEQITMMOVDESTINO = :2 "
                                               "WHERE CODCOLDESTINO = :3 AND IDMOVDESTINO = :4 AND NSEQITMMOVDESTINO = "
                                               ":5"),
                                {IdMovDesdobrado, destino, col, IdMov, origem});
  }
  if (alterados == 0)
    return;
  // The rows include those from the order itself, written by the split. Only the first is used,
  // the one with the lowest origin id.
  const auto origem = OpenSQLQuery(QStringLiteral("SELECT CODCOLORIGEM, IDMOVORIGEM FROM TITMMOVRELAC WHERE "
                                                  "CODCOLDESTINO = :1 AND IDMOVDESTINO = :2 ORDER BY IDMOVORIGEM"),
                                   {col, IdMovDesdobrado});
  if (origem->Eof())
    return;
  const QVariant colOrigem = origem->Fields(0)->Value();
  const QVariant idOrigem = origem->Fields(1)->Value();
  const int processo = NovoProcessoRelacao();
  // If the origin still has items going to the order, both relations must exist and a new row is
  // added for the split-off order. If all of them moved, the existing row is redirected instead.
  // With items 1 and 2 from the origin, moving only 2 inserts and moving both updates.
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TITMMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2 AND "
                               "CODCOLDESTINO = :3 AND IDMOVDESTINO = :4"),
                {colOrigem, idOrigem, col, IdMov}))
    ExecSQLCommand(QStringLiteral("INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
                                  "TIPORELAC, IDPROCESSO) VALUES (:1, :2, :3, :4, 'P', :5)"),
                   {colOrigem, idOrigem, col, IdMovDesdobrado, processo});
  else
    ExecSQLCommand(QStringLiteral("UPDATE TMOVRELAC SET IDMOVDESTINO = :1 WHERE CODCOLORIGEM = :2 AND IDMOVORIGEM = :3 "
                                  "AND CODCOLDESTINO = :4 AND IDMOVDESTINO = :5"),
                   {IdMovDesdobrado, colOrigem, idOrigem, col, IdMov});
}

// ---------------------------------------------------------------------------------------

namespace {

// The fields of the first movement entry of a request, by element name.
QMap<QString, QString> InvCamposRequisicao(const QString& Requisicao, const QString& Entrada)
{
  QXmlStreamReader r(Requisicao);
  QMap<QString, QString> campos;
  bool dentro = false;
  while (!r.atEnd()) {
    r.readNext();
    // Stopping at the first closing tag keeps the fields of a second entry from overwriting those
    // of the first.
    if (r.isEndElement() && r.name() == Entrada)
      break;
    if (!r.isStartElement())
      continue;
    // Elements before the entry are skipped. Inside it each one must hold plain text, since
    // readElementText reports a nested element as an error.
    if (r.name() == Entrada)
      dentro = true;
    else if (dentro)
      campos.insert(r.name().toString(), r.readElementText());
  }
  // A malformed request gives no fields rather than some of them, so the callers find no company
  // or id and refuse it. What follows the first entry is not read and cannot cause this.
  if (r.hasError())
    campos.clear();
  return campos;
}

// The movement of a request: its id, when it is one of the session's company.
int InvMovimentoRequisicao(const QMap<QString, QString>& Campos, QString& Recusa)
{
  // The refusal is told by Recusa and not by the returned 0, which an id of "0" would also give.
  // Absent or non-numeric text such as "12a" fails the conversion.
  bool okCol = false, okId = false;
  const int col = Campos.value(QStringLiteral("CodColigada")).trimmed().toInt(&okCol);
  const int id = Campos.value(QStringLiteral("IdMov")).trimmed().toInt(&okId);
  if (!okCol || !okId) {
    Recusa = QStringLiteral("Requisição inválida.");
    return 0;
  }
  if (col != CurrentCodColigada()) {
    Recusa = QStringLiteral("A requisição é da coligada %1, mas a sessão está na coligada %2.")
                 .arg(col)
                 .arg(CurrentCodColigada());
    return 0;
  }
  return id;
}

// Empty when the movement does not exist in the session's company, which both callers take as
// nothing to do.
QString InvTipoMovimento(int IdMov)
{
  return ExecSQLValor(QStringLiteral("SELECT CODTMV FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                      {CurrentCodColigada(), IdMov}, QString())
      .toString();
}

}  // namespace

// Returns the reason of a refusal, or empty text when the movement was deleted or was already
// gone.
QString ExcluiMovimento(const QString& Requisicao)
{
  const auto campos = InvCamposRequisicao(Requisicao, QStringLiteral("MovimentosExcluir"));
  bool okCol = false, okId = false;
  const int col = campos.value(QStringLiteral("CodColigada")).trimmed().toInt(&okCol);
  const int id = campos.value(QStringLiteral("IdMov")).trimmed().toInt(&okId);
  if (!okCol || !okId)
    return QStringLiteral("Requisição de exclusão inválida.");
  if (col != CurrentCodColigada())
    return QStringLiteral("A requisição é da coligada %1, mas a sessão está na coligada %2.")
        .arg(col)
        .arg(CurrentCodColigada());
  const QString codTmv = InvTipoMovimento(id);
  if (codTmv.isEmpty())
    return QString();
  // Database errors go on to the caller as exceptions, while the other exceptions of the
  // application become the returned text.
  try {
    CancelaMovimento(codTmv, id, QString(), GetServerDateTime(), OpExcluir);
  } catch (const EDatabaseError&) {
    throw;
  } catch (const Exception& e) {
    return e.Message();
  }
  return QString();
}

void RegistraExclusaoMovimento()
{
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovExclui"),
                        [](const THostedCall& C) {
                          const QString recusa = ExcluiMovimento(C.Params);
                          // A result is written only for a refusal; a deletion that succeeds
                          // writes nothing.
                          if (!recusa.isEmpty())
                            WriteHostedResult(ArquivoRetornoExclusao(C.CodUsuario), recusa);
                          return QVariant();
                        });
}

// Registers the cancellation form and, at its end, the deletion form too, so one call covers both.
// Unlike the deletion, a refused cancellation is thrown and not written as a result.
void RegistraCancelamentoMovimento()
{
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovCancel"), [](const THostedCall& C) {
    const auto campos = InvCamposRequisicao(C.Params, QStringLiteral("MovimentosCancelar"));
    QString recusa;
    const int id = InvMovimentoRequisicao(campos, recusa);
    if (!recusa.isEmpty())
      throw Exception(recusa);
    // Only the day is used: "2024-05-10T13:00:00" becomes midnight of 10 May. An absent or
    // unreadable date gives way to the server's current time below.
    QDateTime data(QDate::fromString(campos.value(QStringLiteral("DataCancelamento")).left(10),
                                     QStringLiteral("yyyy-MM-dd")),
                   QTime(0, 0));
    if (!data.isValid())
      data = GetServerDateTime();
    const QString codTmv = InvTipoMovimento(id);
    if (!codTmv.isEmpty())
      CancelaMovimento(codTmv, id, campos.value(QStringLiteral("MotivoCancelamento")), data, OpCancelar);
    return QVariant();
  });
  RegistraExclusaoMovimento();
}
