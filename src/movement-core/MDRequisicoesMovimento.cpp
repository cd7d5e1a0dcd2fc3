/*
 * Bills and deletes movements through forms run by an interop host. An XML request is built from
 * the open movement or the selection, given to a new host, and judged by a result file in the work
 * folder and by what the database then holds. Stale result files are removed before a request,
 * because the same name serves each request of one user and process. Box rows in ZITMCAIXAMOV are
 * brought into line afterwards, within EmTransacaoMov. Two globals link billing with its callers:
 * the source type goes in and the new movement's id comes out.
 */
#include "MDRequisicoesMovimento.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDDadosApp.h"
#include "MDEstoqueInterface.h"
#include "MDMovimentoServico.h"
#include "MDPermissao.h"
#include "MDServicosOutrosModulos.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "QXSInterop.h"
#include "TBExercicioNatureza.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/StoredProcRegistry.h"
#include "interop/HostedObjects.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <cmath>
#include <memory>

// Read while the billing request is built, for the MARCARITENSFATPED lookup and as the request's
// CodTmvOrigem. It must hold the type of the billed orders before FaturaMovimentosWS is called.
QString CodTmvOrigemFat;
// Set as soon as billing has found the movement it made. A billing that fails before that leaves
// the earlier value, so it proves nothing after an exception.
int IdMovFaturado = 0;

namespace {

const QString kReqAssembly = QStringLiteral("Trivax.Ws");
const QString kReqFormaFatura = QStringLiteral("Trivax.Ws.frmMovFatura");
const QString kReqFormaExclui = QStringLiteral("Trivax.Ws.frmMovExclui");

QString ReqEl(const QString& Nome, const QString& Valor)
{
  // The value is escaped and the name is not. Ready-made XML must be joined outside this function,
  // or its tags would turn into text.
  return u'<' + Nome + u'>' + Valor.toHtmlEscaped() + QStringLiteral("</") + Nome + u'>';
}

QString ReqDecimal(const TField* F)
{
  if (!F || F->IsNull())
    return QString();
  // Rounds to four places and trims: 12.50004 becomes "12.5000" and then "12.5"; 3 becomes
  // "3.0000", "3." and then "3". The decimal point stops the loop, so 100 keeps its own zeros.
  QString s = QString::number(std::round(F->AsFloat() * 10000.0) / 10000.0, 'f', 4);
  while (s.endsWith(u'0'))
    s.chop(1);
  if (s.endsWith(u'.'))
    s.chop(1);
  // A tiny negative such as -0.00001 rounds to minus zero; it is sent as plain "0".
  return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString ReqData(const TField* F)
{
  // A null date is sent as day zero of the Delphi date type and not as an empty element.
  return !F || F->IsNull() ? QStringLiteral("1899-12-30")
                           : F->AsDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString ReqTexto(const TField* F) { return !F || F->IsNull() ? QString() : F->AsString(); }
QString ReqInteiro(const TField* F) { return !F || F->IsNull() ? QString() : QString::number(F->AsLargeInt()); }

QString ReqContexto(const QString& Coligada, const QString& Usuario)
{
  return QStringLiteral("<Context>") + ReqEl(QStringLiteral("CodColigada"), Coligada) +
         ReqEl(QStringLiteral("CodUsuario"), Usuario) + ReqEl(QStringLiteral("CodSistema"), QStringLiteral("T")) +
         QStringLiteral("</Context>");
}

// The interop host of the last request, made the session's host.
TQXSInteropX* ReqNovoHost()
{
  static std::unique_ptr<TQXSInteropX> host;
  auto novo = std::make_unique<TQXSInteropX>();
  // The global is pointed at the new host before the move below destroys the old one, so it is not
  // left on a deleted object. A host lives until the next request; a pointer to it must not be
  // kept longer.
  QXSInteropX = novo.get();
  host = std::move(novo);
  return host.get();
}

void ReqRemoveArquivo(const QString& Arquivo) { QFile::remove(QDir(HostedWorkFolder()).filePath(Arquivo)); }
bool ReqExisteArquivo(const QString& Arquivo) { return QFile::exists(QDir(HostedWorkFolder()).filePath(Arquivo)); }

bool ReqTabela(const QString& Tabela)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return ExisteTabela(db, Tabela);
}

}  // namespace

// Runs the work in the transaction already open on the resolved database, or in one of its own. In
// a joined transaction it neither commits nor rolls back: the error goes on and the outer holder
// decides. Calls can therefore be nested.
void EmTransacaoMov(const std::function<void()>& Fazer)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    Fazer();
    if (propria)
      db->Commit();
  } catch (...) {
    // A failed Commit may already have ended the transaction, so its state is asked again before
    // the rollback.
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
}

TSelectionList& SelecaoMovimentos()
{
  // One list serves the whole process. ExcluiMovimentosWS works on it directly, so a change made
  // through the reference decides what is deleted next.
  static TSelectionList lista;
  return lista;
}

QString ArquivoRetornoFaturamento(const QString& CodUsuario)
{
  // the process's id keeps two sessions of one user in one folder apart
  return QStringLiteral("RetornoWsFaturaMov_%1_%2.xml").arg(CodUsuario).arg(QCoreApplication::applicationPid());
}

QString ArquivoRetornoExclusao(const QString& CodUsuario)
{
  return QStringLiteral("RetornoWsExcluiMov_%1_%2.xml").arg(CodUsuario).arg(QCoreApplication::applicationPid());
}

QString RequisicaoExclusaoMovimento(int CodColigada, const QString& CodUsuario, const QString& IdMov)
{
  const QString col = QString::number(CodColigada);
  return QStringLiteral("<MovExcluirMovProcParams>") + ReqContexto(col, CodUsuario) +
         QStringLiteral("<MovimentosAExcluir><MovimentosExcluir>") + ReqEl(QStringLiteral("CodColigada"), col) +
         ReqEl(QStringLiteral("IdMov"), IdMov) + ReqEl(QStringLiteral("CodUsuarioLogado"), CodUsuario) +
         ReqEl(QStringLiteral("CodSistemaLogado"), QStringLiteral("T")) +
         QStringLiteral("</MovimentosExcluir></MovimentosAExcluir></MovExcluirMovProcParams>");
}

void LiberaCaixasMovimento(int CodColigada, int IdMov)
{
  // The update must run before the delete below, since it finds the boxes through the movement's
  // ZITMCAIXAMOV rows. The IN part narrows by lot and the EXISTS part also matches the box: if a
  // lot has boxes 1 and 2 and the movement took only box 1, box 2 keeps its data.
  if (ReqTabela(QStringLiteral("ZLOTEPRDAUX")))
    // the boxes found through the movement's lots, not among every box of the company
    ExecSQLCommand(QStringLiteral(
                       "UPDATE ZLOTEPRDAUX SET IDMOV = NULL, CODCFO = NULL, NUMEROMOV = NULL WHERE "
                       "CODCOLIGADA = :1 AND IDLOTE IN (SELECT Z.IDLOTE FROM ZITMCAIXAMOV Z WHERE Z.CODCOLIGADA = :2 "
                       "AND Z.IDMOV = :3) AND EXISTS (SELECT 1 FROM ZITMCAIXAMOV Z WHERE Z.CODCOLIGADA = :4 "
                       "AND Z.IDMOV = :5 AND Z.IDLOTE = ZLOTEPRDAUX.IDLOTE AND Z.CAIXA = ZLOTEPRDAUX.NUMBOX)"),
                   {CodColigada, CodColigada, IdMov, CodColigada, IdMov});
  ExecSQLCommand(QStringLiteral("DELETE FROM ZITMCAIXAMOV WHERE IDMOV = :1 AND CODCOLIGADA = :2"),
                 {IdMov, CodColigada});
}

// Sends one request for each selected movement and goes on after a refusal, so one movement that
// cannot be deleted does not hold up the rest. The refusals are raised together at the end, when
// the other movements are already gone.
void TdmMovimento::ExcluiMovimentosWS()
{
  const int col = MdDadosApp()->GetCodColigada();
  const QString usuario = MdDadosApp()->GetCodUsuario();
  const QString arquivo = ArquivoRetornoExclusao(usuario);
  const TSelectionList& selecao = SelecaoMovimentos();
  QStringList recusados;
  for (int i = 0; i < selecao.Count(); ++i) {
    const QString entrada = selecao.Strings(i);
    const QString requisicao = RequisicaoExclusaoMovimento(col, usuario, entrada);
    // Without this, the reason left for an earlier movement could be reported for this one.
    ReqRemoveArquivo(arquivo);
    ReqNovoHost()->ExecuteZ(kReqFormaExclui, requisicao, kReqAssembly, false);
    const int id = entrada.trimmed().toInt();
    // a movement still there was not deleted: its boxes stay and it is reported
    if (ExistsSQL(QStringLiteral("SELECT 1 FROM TMOV WHERE IDMOV = :1 AND CODCOLIGADA = :2"), {id, col})) {
      QString motivo;
      // The file only supplies the reason. Whether the row is still in TMOV has already decided
      // the outcome, so a missing file just leaves the message shorter.
      if (ReqExisteArquivo(arquivo)) {
        motivo = ReadHostedResult(arquivo);
        ReqRemoveArquivo(arquivo);
      }
      recusados << QStringLiteral("Movimento com ID %1 não foi excluído.").arg(entrada) +
                       (motivo.isEmpty() ? QString() : u'\n' + motivo);
      continue;
    }
    // The boxes are released only once the movement is gone, in one transaction for both
    // statements of LiberaCaixasMovimento.
    EmTransacaoMov([&] { LiberaCaixasMovimento(col, id); });
  }
  if (!recusados.isEmpty())
    throw Exception(recusados.join(QStringLiteral("\n\n")));
}

// Builds the billing request from the open movement and from Selecao, which holds the ids of the
// orders to bill. Filters of items and batches are changed on the way and restored on both ways
// out. The current rows are not restored, so a caller cannot count on the item or batch it stood
// on.
QString TdmMovimento::MontaRequisicaoFaturamento(const TSelectionList& Selecao)
{
  TDataSet* cab = TMov();
  TDataSet* itens = TItmMov();
  const auto c = [cab](const char* N) { return cab->FindField(QLatin1String(N)); };
  const QString col = QString::number(MdDadosApp()->GetCodColigada());
  const QString usuario = MdDadosApp()->GetCodUsuario();

  // the fiscal year of the invoice's date and branch
  TExercicioNatureza exercicios;
  exercicios.SetDataReferencia(c("DATAEMISSAO")->AsDateTime());
  const TItemExercicioNatureza* exercicio = exercicios.GetExercicio(c("CODFILIAL")->AsInteger(), false);

  QString ids;
  // The prefix "a" is declared on the IdMov element that is put around these ids in the final
  // text; they have to stay inside it.
  for (int i = 0; i < Selecao.Count(); ++i)
    ids += ReqEl(QStringLiteral("a:int"), Selecao.Strings(i));
  const QString codTmv = ReqTexto(c("CODTMV"));
  const QString edicao = ExecSQLValor(QStringLiteral("SELECT EDICAONUMEROMOV FROM TTMV WHERE CODTMV = :1 AND "
                                                     "CODCOLIGADA = :2"),
                                      {codTmv, col.toInt()}, QStringLiteral("M"))
                             .toString();
  // The number on the header is sent only when the type's EDICAONUMEROMOV is "E". Other values,
  // and the default "M" for a type without a row, send an empty numeroMov.
  const QString numeroMov = edicao == QLatin1String("E") ? ReqTexto(c("NUMEROMOV")) : QString();
  // Asked of the source type and not of the header's type, which was used for the number just
  // above.
  const bool marcados = ExecSQLValor(QStringLiteral("SELECT MARCARITENSFATPED FROM TTMV WHERE CODTMV = :1 AND "
                                                    "CODCOLIGADA = :2"),
                                     {CodTmvOrigemFat, col.toInt()}, 0)
                            .toInt() == 1;

  // the items, each with the batches it takes
  TDataSet* lotes = DataSetPorNome(QStringLiteral("TItmLotePrd"));
  const QString filtroLotes = lotes->Filter();
  const bool lotesFiltrados = lotes->Filtered();
  const bool itensFiltrados = itens->Filtered();
  // Items hidden by a filter would be missing from the request.
  itens->SetFiltered(false);
  QString listaItens;
  try {
    for (itens->First(); !itens->Eof(); itens->Next()) {
      const auto it = [itens](const char* N) { return itens->FindField(QLatin1String(N)); };
      // The request names the order's item, not the open movement's: IDINTEGRACAO goes as IdMov
      // and NSEQORIGEM as NSeqItmMov. The item's own NSEQITMMOV serves only to find its batches.
      const QString pedido = ReqInteiro(it("IDINTEGRACAO"));
      const QString seqOrigem = ReqInteiro(it("NSEQORIGEM"));
      QString item;
      if (marcados) {
        // A missing or null FLAG is sent as "0", so the element is present for each item once the
        // type asks for marking.
        const TField* flag = it("FLAG");
        item += ReqEl(QStringLiteral("Checked"),
                      flag && !flag->IsNull() ? QString::number(flag->AsInteger()) : QStringLiteral("0"));
      }
      item += ReqEl(QStringLiteral("CodColigada"), col) + ReqEl(QStringLiteral("IdMov"), pedido) +
              ReqEl(QStringLiteral("NSeqItmMov"), seqOrigem) +
              ReqEl(QStringLiteral("Quantidade"), ReqDecimal(it("QUANTIDADE")));
      QString listaLotes;
      if (lotes->Active()) {
        // The filter is replaced while it is off and then switched on, so that the loop sees only
        // this item's batches: for item 3 the text is "NSEQITMMOV=3".
        lotes->SetFiltered(false);
        lotes->SetFilter(QStringLiteral("NSEQITMMOV=") + ReqInteiro(it("NSEQITMMOV")));
        lotes->SetFiltered(true);
        for (lotes->First(); !lotes->Eof(); lotes->Next()) {
          const QVariant idLote = lotes->FieldByName(QStringLiteral("IDLOTE"))->Value();
          // Tells whether the order already holds this batch. If order 120 has lot 7 but not lot
          // 9, lot 7 is sent with IdMov 120 and lot 9 with -1; both keep the sequence of the
          // order's item.
          const bool doPedido =
              ExistsSQL(QStringLiteral(
                            "SELECT 1 FROM TITMLOTEPRD WHERE IDMOV = :1 AND IDLOTE = :2 AND CODCOLIGADA = :3"),
                        {pedido.toInt(), idLote, col.toInt()});
          listaLotes +=
              QStringLiteral("<MovItemLoteFatAutomatico>") + ReqEl(QStringLiteral("CodColigada"), col) +
              ReqEl(QStringLiteral("IdLote"), ReqInteiro(lotes->FieldByName(QStringLiteral("IDLOTE")))) +
              ReqEl(QStringLiteral("IdMov"), doPedido ? pedido : QStringLiteral("-1")) +
              ReqEl(QStringLiteral("NSeqItmMov"), seqOrigem) +
              ReqEl(QStringLiteral("Quantidade"), ReqDecimal(lotes->FieldByName(QStringLiteral("QUANTIDADE2")))) +
              QStringLiteral("</MovItemLoteFatAutomatico>");
        }
      }
      // An item without batches gets no listaItemLote element at all, instead of an empty one.
      if (!listaLotes.isEmpty())
        item += QStringLiteral("<listaItemLote>") + listaLotes + QStringLiteral("</listaItemLote>");
      listaItens += QStringLiteral("<MovItemFatAutomatico>") + item + QStringLiteral("</MovItemFatAutomatico>");
    }
  } catch (...) {
    // The same four steps follow the try block for the normal way out. A setting changed in the
    // loop must be put back in both places.
    lotes->SetFiltered(false);
    lotes->SetFilter(filtroLotes);
    lotes->SetFiltered(lotesFiltrados);
    itens->SetFiltered(itensFiltrados);
    throw;
  }
  lotes->SetFiltered(false);
  lotes->SetFilter(filtroLotes);
  lotes->SetFiltered(lotesFiltrados);
  itens->SetFiltered(itensFiltrados);

  QString historico;
  // A closed history dataset leaves the Historico element out; an open one without rows sends it
  // with empty text.
  if (FHstMov->Active()) {
    const TTMV* tmv = GetTmv();
    const TTMVItem* tipoHist = tmv ? tmv->ProcuraCampo(QStringLiteral("TIPOHISTORICO")) : nullptr;
    if (!FHstMov->IsEmpty())
      FHstMov->First();
    QString texto = FHstMov->IsEmpty() ? QString() : ReqTexto(FHstMov->FieldByName(QStringLiteral("HISTORICO")));
    // The text is cut to 255 characters unless the type's TIPOHISTORICO is 1. A missing type or
    // field counts as not 1, so the cut applies.
    if (!tipoHist || tipoHist->GetAsInteger() != 1)
      texto = texto.left(255);
    historico = ReqEl(QStringLiteral("Historico"), texto);
  }

  // The parts historico, ids and listaItens are finished XML and are joined as they are; plain
  // values go through ReqEl to be escaped.
  return QStringLiteral("<MovFaturamentoProcParams>") + ReqContexto(col, usuario) +
         ReqEl(QStringLiteral("AutorizaGeracaoFinanceiro"), QStringLiteral("true")) +
         ReqEl(QStringLiteral("AutorizaGeracaoFinanceiroBloqueado"), QStringLiteral("true")) +
         QStringLiteral("<movCopiaFatPar>") + ReqEl(QStringLiteral("CodColigada"), col) +
         ReqEl(QStringLiteral("CodSistema"), QStringLiteral("T")) + ReqEl(QStringLiteral("CodTmvDestino"), codTmv) +
         ReqEl(QStringLiteral("CodTmvOrigem"), CodTmvOrigemFat) + ReqEl(QStringLiteral("CodUsuario"), usuario) +
         QStringLiteral("<GrupoFaturamento />") +
         ReqEl(QStringLiteral("IdExercicioFiscal"), QString::number(exercicio->ID_EXERCICIO)) +
         QStringLiteral("<IdMov xmlns:a=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">") + ids +
         QStringLiteral("</IdMov>") + ReqEl(QStringLiteral("Serie"), ReqTexto(c("SERIE"))) +
         ReqEl(QStringLiteral("DataExtra1"), ReqData(c("DATAEXTRA1"))) +
         ReqEl(QStringLiteral("DataExtra2"), ReqData(c("DATAEXTRA2"))) +
         ReqEl(QStringLiteral("CodTipoDocumento"), ReqTexto(c("CODTDO"))) +
         ReqEl(QStringLiteral("ChaveAcessoNFe"), ReqTexto(c("CHAVEACESSONFE"))) +
         ReqEl(QStringLiteral("CodCondicaoPagamento"), ReqTexto(c("CODCPG"))) + historico +
         ReqEl(QStringLiteral("TipoFaturamento"), QStringLiteral("1")) +
         ReqEl(QStringLiteral("dataBase"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))) +
         ReqEl(QStringLiteral("efeitoPedidoFatAutomatico"), QStringLiteral("2")) +
         QStringLiteral("<listaMovItemFatAutomatico>") + listaItens + QStringLiteral("</listaMovItemFatAutomatico>") +
         ReqEl(QStringLiteral("numeroMov"), numeroMov) +
         ReqEl(QStringLiteral("realizaBaixaPedido"), QStringLiteral("true")) +
         QStringLiteral("</movCopiaFatPar></MovFaturamentoProcParams>");
}

// Sends the request for the orders in Selecao, judges the result file, finds the movement that was
// made and gives it the boxes of the open one. The request is built before the old result file is
// removed, so an error while building leaves the work folder untouched.
void TdmMovimento::FaturaMovimentosWS(const TSelectionList& Selecao)
{
  const QString requisicao = MontaRequisicaoFaturamento(Selecao);
  const int col = MdDadosApp()->GetCodColigada();
  const QString arquivo = ArquivoRetornoFaturamento(MdDadosApp()->GetCodUsuario());
  // a result left by an earlier call never reads as this one's
  ReqRemoveArquivo(arquivo);
  ReqNovoHost()->ExecuteZ(kReqFormaFatura, requisicao, kReqAssembly, false);
  // Unlike in a deletion, the file is required here: its absence counts as a failure.
  if (!ReqExisteArquivo(arquivo))
    throw Exception(QStringLiteral("Erro Webservice: o resultado do faturamento não foi encontrado."));
  const QString resultado = ReadHostedResult(arquivo);
  ReqRemoveArquivo(arquivo);
  // Only the length is judged: up to 11 characters pass, and 12 or more are raised as an error
  // text. The content is not used to find the new movement; the relation table below is.
  if (resultado.size() > 11)
    throw Exception(QStringLiteral("Erro Webservice: ") + resultado);

  // the invoice made from the first order
  const QVariant primeiro = Selecao.Count() > 0 ? QVariant(Selecao.Strings(0).trimmed().toInt()) : QVariant(0);
  // An order may have been billed before, so the highest destination is taken: with destinations
  // 60 and 75 the result is 75. Without a relation MAX gives NULL, which reads as 0 and raises
  // below.
  const int fatura = ExecSQLValor(QStringLiteral("SELECT MAX(IDMOVDESTINO) FROM TMOVRELAC WHERE IDMOVORIGEM = :1 AND "
                                                 "CODCOLORIGEM = :2 AND TIPORELAC = 'P'"),
                                  {primeiro, col}, 0)
                         .toInt();
  if (fatura == 0)
    throw Exception(
        QStringLiteral("Faturamento: o movimento gerado a partir do movimento com ID %1 não foi encontrado.")
            .arg(primeiro.toInt()));
  IdMovFaturado = fatura;

  // the invoice's boxes: those of the billed items, in place of any it had
  if (FCaixaLote->Active() && !FCaixaLote->IsEmpty()) {
    TDataSet* itens = TItmMov();
    // The delete and the inserts share one transaction, so a failed insert does not leave the
    // invoice with part of its boxes.
    EmTransacaoMov([&] {
      ExecSQLCommand(QStringLiteral("DELETE FROM ZITMCAIXAMOV WHERE IDMOV = :1 AND CODCOLIGADA = :2"), {fatura, col});
      const bool filtrado = FCaixaLote->Filtered();
      // A filter would limit the copy to the boxes it shows, so it is lifted for the loop.
      FCaixaLote->SetFiltered(false);
      for (FCaixaLote->First(); !FCaixaLote->Eof(); FCaixaLote->Next()) {
        const QVariant seq = FCaixaLote->FieldByName(QStringLiteral("NSEQITMMOV"))->Value();
        QVariant produto = FCaixaLote->FieldByName(QStringLiteral("IDPRD"))->Value();
        // The product of the item with the same sequence wins over the one on the box row. The box
        // row's own is kept when the items are closed or none matches.
        if (itens->Active()) {
          const QVariant doItem = itens->Lookup(QStringLiteral("NSEQITMMOV"), seq, QStringLiteral("IDPRD"));
          if (!doItem.isNull())
            produto = doItem;
        }
        // The dataset's NUMBOX is stored in the column CAIXA, the one LiberaCaixasMovimento later
        // compares with ZLOTEPRDAUX.NUMBOX to free the box.
        ExecSQLCommand(QStringLiteral("INSERT INTO ZITMCAIXAMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, IDLOTE, TOTAL, "
                                      "CAIXA, QUANTIDADE) VALUES (:1, :2, :3, :4, :5, :6, :7, :8)"),
                       {col, fatura, seq, produto, FCaixaLote->FieldByName(QStringLiteral("IDLOTE"))->Value(),
                        FCaixaLote->FieldByName(QStringLiteral("TOTAL"))->Value(),
                        FCaixaLote->FieldByName(QStringLiteral("NUMBOX"))->AsString(),
                        FCaixaLote->FieldByName(QStringLiteral("QUANTIDADE"))->Value()});
      }
      FCaixaLote->SetFiltered(filtrado);
    });
  }
  // This runs after the box transaction, so its failure does not cost the boxes. Only errors of
  // type Exception are passed over; others still reach the caller.
  try {
    AcertaLotesRecorte(fatura);
  } catch (const Exception&) {
    // the batch quantities are put right by the next save
  }
  ShowMessage(QStringLiteral("Movimento(s) Faturado(s) com Sucesso !"));
}
