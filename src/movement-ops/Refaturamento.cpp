/*
 * Issues complementary invoices for items whose base price is now above the price invoiced, and
 * deletes such a run as a whole. Refatura walks the source items in order, opens a new invoice for
 * each source invoice accepted, and has FinalizaMovimento calculate, post and number it. Inicia,
 * Confirma and Desfaz give each invoice a transaction of its own unless the caller already has one
 * open. Source items are flagged once re-invoiced, which keeps them out of later runs until
 * ExcluiRefaturamento clears the flag. A lot row ties the invoices of a run together and keeps the
 * text of its result.
 */
#include "Refaturamento.h"
#include "InvalidaMov.h"
#include "MDCacheTMV.h"
#include "MDGeraFinanceiro.h"
#include "MDPrepare.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MDuUtil.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <exception>
#include <memory>
#include <optional>

namespace {

// the items to re-invoice, each with whether an earlier complementary invoice of its invoice
// exists; %1 is the base price column, %2 the products' parameters
const char* const kRefatItens =
    "SELECT TITMMOV.IDMOV, TITMMOV.NSEQITMMOV, TITMMOV.IDPRD, TITMMOV.QUANTIDADE, TITMMOV.PRECOUNITARIO, %1 AS "
    "PRECOBASE, TPRD.CODIGOPRD, TMOV.NUMEROMOV, TMOV.CODFILIAL, TMOV.CODLOC, TMOV.IDNAT, TMOV.DATAEMISSAO, "
    "TMOV.SERIE, TMOV.CODCPG, TMOV.CODCCUSTO, CASE WHEN EXISTS (SELECT 1 FROM TMOV R WHERE R.CODCOLIGADA = "
    "TMOV.CODCOLIGADA AND R.IDMOVRELAC = TMOV.IDMOV) THEN 1 ELSE 0 END AS TEMRELACIONADO FROM TMOV INNER JOIN TITMMOV "
    "ON TITMMOV.CODCOLIGADA = "
    "TMOV.CODCOLIGADA AND TITMMOV.IDMOV = TMOV.IDMOV INNER JOIN TPRD ON TPRD.CODCOLIGADA = TITMMOV.CODCOLIGADA "
    "AND TPRD.IDPRD = TITMMOV.IDPRD INNER JOIN TPRDCFO ON TPRDCFO.CODCOLIGADA = TITMMOV.CODCOLIGADA AND "
    "TPRDCFO.IDPRD = TITMMOV.IDPRD AND TPRDCFO.CODCOLCFO = TMOV.CODCOLCFO AND TPRDCFO.CODCFO = TMOV.CODCFO "
    "WHERE TMOV.CODCOLIGADA = :1 AND TMOV.STATUS <> 'C' AND TMOV.CODCOLCFO = :2 AND TMOV.CODCFO = :3 AND "
    "TMOV.CODTMV = :4 AND TMOV.DATAEMISSAO >= :5 AND TMOV.DATAEMISSAO < :6 AND COALESCE(TITMMOV.FLAGREFATURAMENTO, "
    "0) = 0 AND TMOV.IDLOTEPROCESSOREFAT IS NULL AND TITMMOV.IDPRD IN (%2) ORDER BY TMOV.NUMEROMOV, TITMMOV.IDMOV, "
    "TITMMOV.NSEQITMMOV";

// The observation starts empty; the run's result is written into it at the end by kRefatUpdLote.
const char* const kRefatInsereLote =
    "INSERT INTO TLOTEPROCESSO (CODCOLIGADA, IDLOTEPROCESSO, TIPOPROCESSO, HORARIOEXECUCAO, DATAFILTRO, "
    "DATAFILTROFIM, CODCOLCFO, CODCFO, CODTMV, OBSERVACAO, CODUSUARIOEXECUCAO) VALUES (:1, :2, 'Refaturamento', "
    ":3, :4, :5, :6, :7, :8, '', :9)";
const char* const kRefatNumMov = "SELECT NUMEROMOV FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2";
const char* const kRefatItmMovRelac =
    "SELECT TITMMOV.QUANTIDADE FROM TMOV INNER JOIN TITMMOV ON TITMMOV.CODCOLIGADA = TMOV.CODCOLIGADA AND "
    "TITMMOV.IDMOV = TMOV.IDMOV WHERE TMOV.CODCOLIGADA = :1 AND TMOV.IDMOVRELAC = :2 AND TITMMOV.IDPRD = :3 AND "
    "TITMMOV.PRECOUNITARIO = :4";
// %1: the items' parameters, after the two fixed ones
const char* const kRefatUpdItmMovOrigem =
    "UPDATE TITMMOV SET FLAGREFATURAMENTO = 1 WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV IN (%1)";
const char* const kRefatUpdLote =
    "UPDATE TLOTEPROCESSO SET OBSERVACAO = :1 WHERE CODCOLIGADA = :2 AND IDLOTEPROCESSO = :3";
const char* const kRefatMovsDoLote =
    "SELECT IDMOV, CODTMV, CODFILIAL, CODLOC, FLAGAGRUPADOPECUNO, NUMEROMOV, SERIE, STATUS, IDMOVRELAC, "
    "STATUSEXPORTCONT FROM TMOV WHERE CODCOLIGADA = :1 AND IDLOTEPROCESSOREFAT = :2 ORDER BY IDMOV";
// The products of a complementary invoice are all that leads back to the source items, as the new
// items do not record the source sequence. Hence the flag is cleared by product in the statement
// after this one.
const char* const kRefatItmMovAExcluir =
    "SELECT DISTINCT IDPRD FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY IDPRD";
const char* const kRefatItmMovAReabrir =
    "UPDATE TITMMOV SET FLAGREFATURAMENTO = 0 WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND IDPRD = :3";

QString RefatSql(const char* Sql) { return QString::fromLatin1(Sql); }

// Turns a date into the start of its day. The item query compares with "less than" the start of
// the day after the final date, so a final date of 31 January still takes an invoice issued that
// day at 18:00.
QDateTime RefatInicioDia(const QDate& D) { return QDateTime(D, QTime(0, 0)); }

// An absent type, an absent field and any value other than 1 all count as off.
bool RefatLigado(TTMV* Tipo, const char* Campo)
{
  const TTMVItem* i = Tipo ? Tipo->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && i->GetAsInteger() == 1;
}

void RefatAcrescenta(QString& Texto, const QString& Codigo)
{
  if (!Texto.contains(Codigo))
    Texto += u' ' + Codigo;
}

}  // namespace

// Maps the user's choice to a price column: "F" gives VALOR, "3" gives PRECO3, and anything else
// gives empty text, which Refatura refuses. The result is placed in the SQL text itself, so it
// must stay within these fixed names.
QString ColunaPrecoBase(const QString& PrecoBase)
{
  if (PrecoBase == QLatin1String("F"))
    return QStringLiteral("VALOR");
  // The size test is needed because text is compared by characters, and "12" would also fall
  // between "1" and "5".
  if (PrecoBase.size() == 1 && PrecoBase >= QLatin1String("1") && PrecoBase <= QLatin1String("5"))
    return QStringLiteral("PRECO") + PrecoBase;
  return QString();
}

QString NomePrecoBase(const QString& PrecoBase)
{
  if (PrecoBase == QLatin1String("F"))
    return QStringLiteral("Preço do Cliente/Fornecedor");
  return QStringLiteral("Preço %1 do produto").arg(PrecoBase);
}

TdmRefaturamento::TdmRefaturamento(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmRefaturamento"));
  // Inicia, Confirma and Desfaz use the database without testing it, so it is resolved before
  // anything else can run.
  ResolveDatabase(FBanco);
}

TdmRefaturamento::~TdmRefaturamento()
{
  // Confirma and Desfaz clear the mark when they finish, so this acts only on a transaction of the
  // module that neither has ended. A commit that throws is turned into a rollback, to keep the
  // exception inside the destructor.
  if (FPropria && FBanco && FBanco->InTransaction()) {
    try {
      FBanco->Commit();
    } catch (...) {
      FBanco->Rollback();
    }
  }
}

void TdmRefaturamento::Inicia()
{
  // Inside a caller's transaction the mark stays false, and Confirma and Desfaz then leave both
  // the commit and the rollback to the caller.
  FPropria = !FBanco->InTransaction();
  if (FPropria)
    FBanco->StartTransaction();
}

void TdmRefaturamento::Confirma()
{
  if (FPropria && FBanco->InTransaction())
    FBanco->Commit();
  // With the mark cleared, a further Confirma or Desfaz, or the destructor, has no effect until
  // the next Inicia.
  FPropria = false;
}

void TdmRefaturamento::Desfaz()
{
  if (FPropria && FBanco->InTransaction())
    FBanco->Rollback();
  FPropria = false;
}

// Completes an invoice whose header and items are already written: opens it with its calculation,
// generates the entries and numbers it. An exception goes back to Refatura, which undoes the
// invoice.
void TdmRefaturamento::FinalizaMovimento(int IdMov, const QString& CodTmvNovo)
{
  TfdmPrepare* m = dmPrepareExigido();
  m->SetTipoMovimento(CodTmvNovo);
  TTMV* tipo = m->TipoMovimento();
  // Financial entries need both options of the new type on; the numbering below is told the same
  // result.
  const bool financeiro = RefatLigado(tipo, "FATURA") && RefatLigado(tipo, "FATURAMANUTENCAO");
  // One generator serves all the invoices of the run; Refatura releases it at the end.
  if (financeiro && !FGerador)
    FGerador = CriaFinanceiro();
  // a failure undoes the whole transaction this module started: the entries need no mark of their own in it
  if (auto* f = dynamic_cast<financeiromov::TFinanceiro*>(FGerador.get()))
    f->SetDesfeitaPeloChamador(FPropria);
  // the invoice's rows were written in this transaction, so no one else can have changed
  // them: a write finds its row by the key and the columns it changes
  const QList<TQXSQuery*> dados = m->DataSetsMovimento();
  QList<TUpdateMode> modos;
  for (TQXSQuery* q : dados) {
    // The datasets belong to a module that outlives this call, so their modes are saved by
    // position and put back by fecha on success and on failure.
    modos << q->UpdateMode;
    q->UpdateMode = upWhereChanged;
  }
  const auto fecha = [&] {
    m->FechaMovimento();
    for (qsizetype i = 0; i < dados.size(); ++i)
      dados.at(i)->UpdateMode = modos.at(i);
  };
  m->AbreMovimentoCalculoSoComLinhas(IdMov);
  try {
    {
      // the entries' formulas read the invoice from the rows the module holds, as the processing's do
      const TFormulaNoModulo formula(m);
      // nothing here reads the header dataset after the entries
      GeraFinanceiroContabil(IdMov, financeiro, true, true, FGerador.get(), false);
    }
    // The inner block has ended the formula object by now, so it covers only the generation of the
    // entries.
    m->NumeraMovimentoAberto(IdMov, financeiro, false);
  } catch (...) {
    fecha();
    throw;
  }
  fecha();
}

// Returns the number of the lot, or 0 when no product is given. On an error it still records and
// shows the result, then throws the same error again; invoices already confirmed in their own
// transactions remain.
int TdmRefaturamento::Refatura(int CodColCfo, const QString& CodTmvOrigem, const QString& CodTmvNovo,
                               const QString& CodCfo, const QString& PrecoBase, const QDate& DataInicial,
                               const QDate& DataFinal, const QStringList& Produtos)
{
  const QString coluna = ColunaPrecoBase(PrecoBase);
  if (coluna.isEmpty())
    throw Exception(QStringLiteral("O campo Preço-Base para Refaturamento deve ser preenchido."));
  // Leaving here avoids an empty IN list, which is not valid SQL, and takes no lot number.
  if (Produtos.isEmpty())
    return 0;
  const int col = CurrentCodColigada();
  // reference rows (document types, products, parties, cash accounts, user filters) are read
  // once for the invoices of the run, until its result is shown
  std::optional<TLeiturasOperacao> leituras;
  leituras.emplace();
  // the products go in as parameters, after the five fixed ones
  QVariantList valores{
      col, CodColCfo, CodCfo, CodTmvOrigem, RefatInicioDia(DataInicial), RefatInicioDia(DataFinal.addDays(1))};
  QStringList marcas;
  // The marker is the size of the list after each addition, so with five fixed values the products
  // become :6, :7, :8 and so on.
  for (const QString& p : Produtos) {
    valores << p.toInt();
    marcas << u':' + QString::number(valores.size());
  }
  // VALOR is the price agreed with the client and is read from TPRDCFO; PRECO1 to PRECO5 belong to
  // the product itself.
  const QString tabela = coluna == QLatin1String("VALOR") ? QStringLiteral("TPRDCFO.") : QStringLiteral("TPRD.");
  std::unique_ptr<TQXSQuery> qItmMov =
      OpenSQLQuery(RefatSql(kRefatItens).arg(tabela + coluna, marcas.join(QStringLiteral(", "))), valores);

  TfdmPrepare* prepara = dmPrepareExigido();
  prepara->SetTipoMovimento(CodTmvNovo);
  TTMV* tipoNovo = prepara->TipoMovimento();
  // The lot is written before Inicia is ever called, so undoing an invoice in the module's own
  // transaction leaves the row there to receive the result.
  const int lote = QXSAutoInc()->NextValue(QStringLiteral("IDLOTEPROCESSO"));
  ExecSQLCommand(RefatSql(kRefatInsereLote),
                 {col, lote, QDateTime::currentDateTime(), RefatInicioDia(DataInicial), RefatInicioDia(DataFinal),
                  CodColCfo, CodCfo, CodTmvNovo, QXSApplication()->GetCodUsuario()});

  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  int gerados = 0, itensMov = 0, ignorados = 0, idMovNovo = 0, primeiro = 0, ultimo = 0, origem = 0;
  bool iniciado = false, falhou = false;
  QString numeros, codigos;
  // the source items re-invoiced in the current invoice, marked together once it has them all
  QVariantList marcados;
  // whether an earlier complementary invoice of the source invoice exists; the products of
  // the items the current one has so far
  bool temRelacionado = false;
  QList<int> produtosNovos;
  // Flags the collected items of the source invoice in origem, so it must run before origem moves
  // to the next one.
  const auto marcaOrigem = [&] {
    // a few hundred items per statement at most
    constexpr qsizetype kPorComando = 500;
    // With 1200 items this makes three statements, of 500, 500 and 200. An empty list makes none.
    for (qsizetype inicio = 0; inicio < marcados.size(); inicio += kPorComando) {
      const QVariantList grupo = marcados.mid(inicio, kPorComando);
      QStringList marcas;
      // The list starts at :3 because :1 and :2 are the company and the source invoice.
      for (qsizetype i = 0; i < grupo.size(); ++i)
        marcas << u':' + QString::number(i + 3);
      ExecSQLCommand(RefatSql(kRefatUpdItmMovOrigem).arg(marcas.join(QStringLiteral(", "))),
                     QVariantList{col, origem} + grupo);
    }
    marcados.clear();
  };
  // Closes the invoice in progress, if there is one. The source flags are written in the same
  // transaction as the invoice, so they are kept or undone together. An invoice that got no item
  // is given up and taken off the count.
  const auto finaliza = [&] {
    if (!idMovNovo)
      return;
    marcaOrigem();
    if (itensMov == 0) {
      Desfaz();
      --gerados;
    } else {
      FinalizaMovimento(idMovNovo, CodTmvNovo);
      if (!primeiro)
        primeiro = idMovNovo;
      ultimo = idMovNovo;
      Confirma();
    }
    // Cleared only after the confirmation: while it is set, the catch below knows there is an
    // invoice to undo, and once cleared a second call does nothing.
    idMovNovo = 0;
    itensMov = 0;
  };
  const auto texto = [](TDataSet* D, const char* C) { return D->FieldByName(QLatin1String(C))->AsString().trimmed(); };
  std::exception_ptr erro;
  try {
    while (!qItmMov->Eof()) {
      TDataSet* d = qItmMov.get();
      const int idMov = d->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
      // The new type must accept the series of the source invoice, which the new invoice takes
      // over. Otherwise all items of that invoice are passed over and counted.
      if (tipoNovo->BuscaSerie(texto(d, "SERIE")).isEmpty()) {
        numeros += u' ' + texto(d, "NUMEROMOV");
        // This loop already moves past the invoice, so the outer one continues without another
        // Next. An earlier invoice still in progress stays open until the next accepted one or the
        // end.
        for (; !d->Eof() && d->FieldByName(QStringLiteral("IDMOV"))->AsInteger() == idMov; d->Next()) {
          RefatAcrescenta(codigos, texto(d, "CODIGOPRD"));
          ++ignorados;
        }
        continue;
      }
      RefatAcrescenta(codigos, texto(d, "CODIGOPRD"));
      // A change of id means a new invoice only because the query orders by number and then by id,
      // which keeps the items of an invoice together.
      if (idMov != origem) {
        // The previous invoice is closed before origem, the collected items and the transaction
        // are replaced by those of the next.
        finaliza();
        origem = idMov;
        marcados.clear();
        produtosNovos.clear();
        temRelacionado = d->FieldByName(QStringLiteral("TEMRELACIONADO"))->AsInteger() == 1;
        Inicia();
        iniciado = true;
        ++gerados;
        numeros += u' ' + texto(d, "NUMEROMOV");
        const QDateTime emissao = d->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDateTime();
        // Keeps a null of the source as null in the new header, where reading it as a number or
        // text would write 0 or empty text.
        const auto valor = [d](const char* C) {
          TField* f = d->FieldByName(QLatin1String(C));
          return f->IsNull() ? QVariant() : f->AsVariant();
        };
        // IDMOVRELAC points back to the source invoice. IDLOTEPROCESSOREFAT ties the new one to
        // the run for ExcluiRefaturamento and also keeps it from being chosen as a source, since
        // the item query wants that column null.
        idMovNovo =
            InsereMovimento(CodTmvNovo,
                            QStringLiteral("SERIE;DATAEMISSAO;CODFILIAL;CODLOC;CODCOLCFO;CODCFO;HISTORICO;IDMOVRELAC;"
                                           "IDLOTEPROCESSOREFAT;CODCPG;CODCCUSTO;IDNAT"),
                            {texto(d, "SERIE"), RefatInicioDia(QDate::currentDate()), valor("CODFILIAL"),
                             valor("CODLOC"), CodColCfo, CodCfo,
                             QStringLiteral("Nota fiscal complementar à nota origem número %1 de %2")
                                 .arg(texto(d, "NUMEROMOV"), emissao.date().toString(QStringLiteral("dd/MM/yyyy"))),
                             idMov, lote, valor("CODCPG"), valor("CODCCUSTO"), valor("IDNAT")},
                            true);
        // its items follow at once: the header statement holds the row just written
        prepara->MantemCabecalhoInserido(idMovNovo);
      }
      const int idPrd = d->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
      const double precoOrigem = d->FieldByName(QStringLiteral("PRECOUNITARIO"))->AsFloat();
      // the quantity of the product already re-invoiced at that price, where a complementary
      // item of it can exist
      const double jaRefaturado =
          temRelacionado || produtosNovos.contains(idPrd)
              ? ExecSQLValor(RefatSql(kRefatItmMovRelac), {col, idMov, idPrd, precoOrigem}, 0.0).toDouble()
              : 0.0;
      // Both values are rounded to the configured decimals before the test, so that a residue such
      // as 0.0000001 does not make an item.
      const Currency quantidade =
          ArredondaValorParametro(par->NumDecSaldo(),
                                  d->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat() - jaRefaturado);
      const Currency diferenca =
          ArredondaValorParametro(par->NumDecValores(),
                                  d->FieldByName(QStringLiteral("PRECOBASE"))->AsFloat() - precoOrigem);
      // With 10 units invoiced at 12.00, none re-invoiced and a base price of 12.50, the new item
      // has 10 units at 0.50. A base price equal or lower gives no item, and the source item stays
      // unflagged for a later run.
      if (quantidade > Currency(0) && diferenca > Currency(0)) {
        ++itensMov;
        // the service value is written with the item as the calculation gives it to all but a
        // service with a formula, so that the calculation changes nothing of most items
        InsereItemMovimento(CodTmvNovo, idMovNovo, idPrd, quantidade, QStringLiteral("PRECOUNITARIO;VALSERVICONFE"),
                            {diferenca.ToDouble(), 0.0}, true);
        produtosNovos << idPrd;
        marcados << d->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
      }
      d->Next();
    }
    finaliza();
  } catch (...) {
    // The error is held back so that the lot and the user still get the result of what was done;
    // it is thrown again at the end.
    erro = std::current_exception();
    // The note about an error is added only when at least one invoice had been started.
    falhou = iniciado;
    // The invoice in progress is undone and not counted, while the earlier ones keep their own
    // commits.
    if (idMovNovo) {
      --gerados;
      Desfaz();
    }
  }

  // Released on failure too, since the exception does not leave the method before this point.
  leituras.reset();
  FGerador.reset();
  // the result, for the lot and for the user
  const auto numero = [col](int Id) {
    return ExecSQLValor(RefatSql(kRefatNumMov), {col, Id}, QString()).toString().trimmed();
  };
  Mensagem = gerados <= 0 ? QStringLiteral("Nenhum movimento de refaturamento gerado.")
                          : QString::number(gerados) + QStringLiteral(" movimentos de refaturamento gerados") +
                                QStringLiteral(" (") + numero(primeiro) + QStringLiteral(" a ") + numero(ultimo) +
                                QStringLiteral(").");
  // The lot's text repeats the user's message as built so far; from here on each later note is
  // added to both texts separately.
  Observacao = QStringLiteral(" Foi utilizado ") + NomePrecoBase(PrecoBase) + u'.' +
               QStringLiteral(" Foram escolhidos para refaturamento os produtos : ") + codigos + u'.' + u' ' +
               Mensagem + QStringLiteral(" para as notas :") + numeros + QStringLiteral(" do tipo de mov. ") +
               CodTmvOrigem + QStringLiteral(". ");
  if (ignorados > 0) {
    const QString obs = QStringLiteral("OBS: ") + QString::number(ignorados) +
                        QStringLiteral(
                            " itens não foram refaturados porque o tipo de movimento gerado não aceita a "
                            "série do movimento origem.");
    Observacao += obs;
    Mensagem += u'\r' + obs;
  }
  if (falhou) {
    Observacao += QStringLiteral("Ocorreu um erro durante o refaturamento.");
    Mensagem += QStringLiteral("\rOcorreu um erro durante o refaturamento. Verifique o log de erros.");
  } else if (gerados > 0) {
    const QString fim = ignorados > 0 ? QStringLiteral("Restante do refaturamento concluído com sucesso.")
                                      : QStringLiteral("Refaturamento concluído com sucesso.");
    Observacao += fim;
    Mensagem += u'\r' + fim;
  }
  // Runs after the last invoice was confirmed or undone, so a rollback of the module's own
  // transaction does not take the text away.
  ExecSQLCommand(RefatSql(kRefatUpdLote), {Observacao, col, lote});
  if (erro) {
    MessageDlg(Mensagem, mtWarning, mbOK);
    std::rethrow_exception(erro);
  }
  MessageDlg(Mensagem, mtInformation, mbOK);
  return lote;
}

// Deletes all the invoices of a run in a single transaction, so in a transaction of its own either
// all go or none. Failure leaves by exception; a lot without invoices still returns true and
// reports 0.
bool TdmRefaturamento::ExcluiRefaturamento(int IdLoteProcesso)
{
  const int col = CurrentCodColigada();
  struct TMovRefat {
    int IdMov;
    QString CodTmv;
    int IdMovRelac;
  };
  QList<TMovRefat> movimentos;
  // The list is complete before the loop starts, because the loop clears the very column by which
  // these invoices are found.
  ForEachSQLRecord(RefatSql(kRefatMovsDoLote), {col, IdLoteProcesso}, [&movimentos](TDataSet* D) {
    movimentos.append({D->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                       D->FieldByName(QStringLiteral("CODTMV"))->AsString().trimmed(),
                       D->FieldByName(QStringLiteral("IDMOVRELAC"))->AsInteger()});
  });
  Inicia();
  try {
    // The deletion is dated by the session's context date when that is valid, otherwise by today,
    // at midnight in both cases.
    const QDateTime data =
        RefatInicioDia(PlenorbQX()->GetContextDate().isValid() ? PlenorbQX()->GetContextDate() : QDate::currentDate());
    for (const TMovRefat& m : std::as_const(movimentos)) {
      QList<int> produtos;
      // The products have to be read and the source items reopened before the invoice is deleted,
      // as its items are the only record of what to reopen.
      ForEachSQLRecord(RefatSql(kRefatItmMovAExcluir), {col, m.IdMov},
                       [&produtos](TDataSet* D) { produtos << D->Fields(0)->AsInteger(); });
      for (int p : std::as_const(produtos))
        ExecSQLCommand(RefatSql(kRefatItmMovAReabrir), {col, m.IdMovRelac, p});
      // The tie to the lot is dropped before the deletion; the lot's own row is kept.
      ExecSQLCommand(QStringLiteral("UPDATE TMOV SET IDLOTEPROCESSOREFAT = NULL WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                     {col, m.IdMov});
      CancelaMovimento(m.CodTmv, m.IdMov, QString(), data, OpExcluir);
    }
    // The earlier text is read so that the note of who deleted the run, and when, is added after
    // it instead of replacing it.
    const QString obs = ExecSQLValor(QStringLiteral("SELECT OBSERVACAO FROM TLOTEPROCESSO WHERE CODCOLIGADA = :1 AND "
                                                    "IDLOTEPROCESSO = :2"),
                                     {col, IdLoteProcesso}, QString())
                            .toString();
    ExecSQLCommand(RefatSql(kRefatUpdLote),
                   {obs + u'\r' +
                        QStringLiteral("Todo este refaturamento foi excluído pelo usuário %1 em %2")
                            .arg(QXSApplication()->GetCodUsuario(),
                                 QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))),
                    col, IdLoteProcesso});
    Confirma();
  } catch (...) {
    // The rollback comes before the message, so no transaction of the module stays open while the
    // user reads it.
    Desfaz();
    MessageDlg(QStringLiteral("Erro excluíndo movimentos do refaturamento ") + QString::number(IdLoteProcesso),
               mtInformation, mbOK);
    throw;
  }
  MessageDlg(QString::number(movimentos.size()) + QStringLiteral(" movimentos excluídos com sucesso."), mtInformation,
             mbOK);
  return true;
}
