/*
 * Cancels financial entries and checks whether they may be cancelled or deleted, working through
 * datasets the caller has opened on the entries, their relations, their accounting rows and their
 * shares. A cancellation runs from validation to the posted status, then reverses the accounting,
 * empties the share rows and undoes pass-on, movement and tax links. Identifiers of further
 * entries affected on the way go back to the caller in Gerados. Two memories in the object save
 * queries: FRespostas keeps the answers about one entry while nothing is written, and FConjunto
 * keeps what one read found for a whole set. Validation comes before cancellation, and deletion
 * accepts only entries already cancelled.
 */
#include "PEuLanCancel.h"
#include "PEuUtil.h"
#include "PEDadosApp.h"
#include "PEmActions.h"
#include "PEuContab.h"
#include "PEuDatas.h"
#include "PEuHistorico.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuRelacoes.h"
#include "PEuServLan.h"
#include "PEuStatusMov.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSPermission.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/DbWrites.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QScopeGuard>
#include <climits>

namespace {

TField* F(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }
int Int(TDataSet* D, const char* Nome) { return F(D, Nome)->AsInteger(); }
bool Nulo(TDataSet* D, const char* Nome) { return F(D, Nome)->IsNull(); }
int IdLan(TDataSet* D) { return Int(D, "IDLAN"); }
QString Ref(const char* Texto, int Id) { return QString::fromUtf8(Texto).arg(Id); }

// Raises Texto (with the entry's identifier) as the refusal.
[[noreturn]] void Recusa(const char* Texto, int Id) { throw Exception(Ref(Texto, Id)); }

// A null or closed dataset counts as having no rows, so callers can pass details they did not
// open. The loop has no Next because it relies on each Delete taking the current row out of the
// dataset.
void ApagaTodos(TDataSet* D)
{
  if (!D || !D->Active())
    return;
  D->First();
  while (!D->IsEmpty())
    D->Delete();
}

// The length of an entry's history as the history texts make it.
constexpr int kTamanhoHistorico = 255;

// K is the relation kind that ties a tax entry to its generator. ValidaTributoGerado passes 1 for
// IRRF and 5 for INSS, and anything but 1 reads as INSS.
QString NomeTributo(int K) { return K == 1 ? QStringLiteral("IRRF") : QStringLiteral("INSS"); }

// The period condition of withholding sums for a date kind.
QString SqlPeriodoRetencao(int Tipo)
{
  // The columns carry no table prefix, so the fragment fits only a query where the entries' table
  // alone has them. The caller binds dtInicioMes and dtFimMes.
  switch (Tipo) {
  case 2: return QStringLiteral("DATAVENCIMENTO BETWEEN :dtInicioMes AND :dtFimMes ");
  case 3:
    // An entry without an accounting date is placed by its issue date, so it still falls in some
    // period instead of dropping out of the sum.
    return QStringLiteral(
        "((DATACONTABILIZ IS NOT NULL AND DATACONTABILIZ BETWEEN :dtInicioMes AND :dtFimMes) OR "
        "(DATACONTABILIZ IS NULL AND DATAEMISSAO BETWEEN :dtInicioMes AND :dtFimMes)) ");
  case 4: return QStringLiteral("DATABAIXA BETWEEN :dtInicioMes AND :dtFimMes ");
  default: return QStringLiteral("DATAEMISSAO BETWEEN :dtInicioMes AND :dtFimMes ");
  }
}

// The origin of the relation of type Tipo whose related entry is IdLan; 0 when none.
int OrigemRelacao(int Coligada, int IdLan, int Tipo)
{
  // In a relation IDLAN is the generating entry and IDLANREL the generated one, so this walks from
  // a tax entry back to the entry it came from.
  return ExecSQLValor(QStringLiteral("SELECT IDLAN FROM FRELLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDLANREL = :2 AND "
                                     "TIPOREL = :3"),
                      {Coligada, IdLan, Tipo}, 0)
      .toInt();
}

std::unique_ptr<TQXSQuery> LeLancamento(int Coligada, int IdLan)
{
  return OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                      {Coligada, IdLan});
}

// Earlier entry E2 gets back its withholding after the later entry E took it over.
void DesmarcaBaseIRRF(int Coligada, int Anterior, int Posterior)
{
  // Classifications 25 and 30 become 5 and 10. The IN condition makes a second run harmless, since
  // 5 and 10 no longer match.
  ExecSQLCommand(QStringLiteral("UPDATE FLAN SET CLASSIFICACAO = CLASSIFICACAO - 20 WHERE CODCOLIGADA=:1 AND IDLAN=:2 "
                                "AND CLASSIFICACAO IN (:3, :4)"),
                 {Coligada, Anterior, 25, 30});
  // This removes every type-25 relation of Posterior, not just the one to Anterior. A caller with
  // several earlier entries must therefore have collected them before the first call.
  ExecSQLCommand(QStringLiteral("DELETE FROM FRELLAN WHERE CODCOLIGADA=:1 AND IDLAN=:2 AND TIPOREL=:3"),
                 {Coligada, Posterior, 25});
}

// The read of a related set's loan rows, pass-on rows, cash-statement rows, tax rows and
// relations of any kind, with their kind (the type-25 relations and those of the kinds
// cancelled together are among them), for Tamanho identifiers: each part takes the company,
// then the identifiers (the last, twice). Made once per size. Tamanho 0 reads each list of
// identifiers from one bound JSON array.
const QString& LeituraConjunto(qsizetype Tamanho)
{
  // The texts are kept per thread, so no lock is needed. The returned reference points into the
  // hash and should be used before a call with another size, which may insert and move the
  // contents.
  thread_local QHash<qsizetype, QString> textos;
  auto it = textos.constFind(Tamanho);
  if (it == textos.cend()) {
    // Each part gives four columns: the kind of row, the entry, the other identifier (or 1 where
    // the row's existence is enough) and the relation kind. LeConjunto tells the rows apart by the
    // first.
    static const char* const partes[] = {
        "SELECT 2, IDLAN, IDEMPRESTIMO, 0 FROM FEMPRESTIMOREL WHERE CODCOLIGADA = %1 AND IDLAN IN (%2)",
        "SELECT 3, IDLAN, IDLANREPASSE, 0 FROM FREPASSE WHERE CODCOLIGADA = %1 AND IDLAN IN (%2)",
        "SELECT 5, IDLAN, 1, 0 FROM FXCX WHERE CODCOLIGADA = %1 AND IDLAN IN (%2)",
        "SELECT 6, IDLAN, 1, 0 FROM FTRBLAN WHERE CODCOLIGADA = %1 AND IDLAN IN (%2)",
        "SELECT 7, IDLAN, IDLANREL, TIPOREL FROM FRELLAN WHERE CODCOLIGADA = %1 AND (IDLAN IN (%2) OR IDLANREL IN "
        "(%3))"};
    qsizetype proxima = 1;
    // Each call takes fresh parameter numbers, so the numbering follows the order in which the
    // lists appear in the text. LeConjunto must append its values in that same order.
    const auto lista = [&] {
      if (Tamanho == 0)
        return QStringLiteral("SELECT value FROM json_each(:%1)").arg(proxima++);
      QStringList marcas;
      for (qsizetype i = 0; i < Tamanho; ++i)
        marcas << QStringLiteral(":%1").arg(proxima++);
      return marcas.join(QStringLiteral(", "));
    };
    QStringList textosPartes;
    for (const char* parte : partes) {
      // The chain is evaluated from left to right, so the company takes its number before the list
      // does. With 8 identifiers the first part uses :1 for the company and :2 to :9 for the list,
      // the second starts at :10, and the whole text ends at :53.
      QString texto = QString::fromLatin1(parte).arg(QStringLiteral(":%1").arg(proxima++)).arg(lista());
      if (texto.contains(QLatin1String("%3")))
        texto = texto.arg(lista());
      textosPartes << texto;
    }
    it = textos.insert(Tamanho, textosPartes.join(QStringLiteral(" UNION ALL ")));
  }
  return *it;
}

}  // namespace

bool ListaEmJson()
{
  // The answer selects both the statement text and the values bound to it. A caller takes it once
  // and uses it for the two, or the parameter count would not match.
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return GetDatabaseKind(db) == dkSQLite;
}

// The identifiers 3 and 7 give [3,7] and an empty list gives []. Only integers go in, so nothing
// needs escaping.
QString JsonDaLista(const QList<int>& Ids)
{
  QStringList numeros;
  for (int id : Ids)
    numeros << QString::number(id);
  return u'[' + numeros.join(u',') + u']';
}

// The cancellation date starts as midnight of the application's working date, not of the
// computer's clock.
TCancel::TCancel() { DataCancelamento = PEDadosApp()->GetDataBase().startOfDay(); }

TCancel::~TCancel() = default;

// Lets a caller that has already read whether the entry has a type-11 relation hand the answer
// over, with the write count it was read under. Another entry, company or count discards the
// stored answers first, the loan one included. ValidaCancelamento uses the answer only while its
// own key still matches.
void TCancel::RelacoesLidas(int IdLan, int Coligada, bool Tipo11, quint64 Escritas)
{
  const int atual = CurrentCodColigada();
  if (FRespostas.IdLan != IdLan || FRespostas.Coligada != Coligada || FRespostas.ColigadaAtual != atual ||
      FRespostas.Escritas != Escritas)
    FRespostas = TRespostas{IdLan, Coligada, atual, Escritas};
  FRespostas.Tipo11 = Tipo11 ? 1 : 0;
}

// A valid date set by the caller is kept; only an invalid one is replaced. CancelaLancamento
// writes DataCancelamento as it finds it, so the date must be settled before that write.
void TCancel::DataCancelamentoPadrao()
{
  if (!DataCancelamento.isValid() || DataCancelamento.date().isNull())
    DataCancelamento = PEDadosApp()->GetDataBase().startOfDay();
}

// Tells whether the entry is tied to a return, a credit note or another entry. The checks on the
// row itself and the counts already read come before the query on other entries' credit notes.
bool TCancel::TemVinculo(TDataSet* Lan)
{
  const int id = IdLan(Lan);
  if (F(Lan, "VALORDEVOLUCAO")->AsCurrency() != 0)
    return true;
  // The link counts read earlier belong to the entry IdLanVinculos only. For another entry -1 is
  // passed in place of them.
  const bool lidos = id == IdLanVinculos;
  // A true result means linked here, whatever the function's name suggests.
  if (LanPermiteBaixa(true, true, id, lidos ? QtdVinculosOrigem : -1, lidos ? QtdVinculosRelacionado : -1))
    return true;
  if (Int(Lan, "IDDEVOLUCAO") != 0 || Int(Lan, "IDNOTACREDITO") != 0)
    return true;
  // The row's own IDNOTACREDITO was tested above; this looks the other way, for entries that name
  // this one as their credit note. It is asked only when the parameter turns credit notes on.
  return ParametrosPecuno()->UsarNotaCredito &&
         ExistsSQL(QStringLiteral("SELECT 1 FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDNOTACREDITO = :2"),
                   {Int(Lan, "CODCOLIGADA"), id});
}

// Finds an entry that has to be cancelled before Lan because it carries a withholding of kind K
// for the same customer or supplier, in the same period, from an entry with a higher identifier.
// DoProprio takes person and period from Lan itself; otherwise they come from the entry that
// generated Lan. Returns 0 when there is none, or when the generator is missing.
int TCancel::LancamentoPosteriorComRetencao(TDataSet* Lan, int K, bool DoProprio)
{
  const int coligada = Int(Lan, "CODCOLIGADA");
  std::unique_ptr<TQXSQuery> origem;
  TDataSet* base = Lan;
  if (!DoProprio) {
    const int idOrigem = OrigemRelacao(coligada, IdLan(Lan), K);
    if (idOrigem == 0)
      return 0;
    origem = LeLancamento(coligada, idOrigem);
    if (origem->IsEmpty())
      return 0;
    base = origem.get();
  }
  QString condicao;
  QDate referencia;
  // For IRRF the date that places an entry in a period depends on the kind of person. For INSS one
  // parameter chooses between due date and issue date. The condition and the reference date have
  // to use the same column, or the search would cover the wrong period.
  if (K == 1) {
    const int tipo = ParametroPorTipoPessoa(base);
    condicao = SqlPeriodoRetencao(tipo);
    referencia = DataDeLancamentoPorTipo(base, tipo, QDate());
  } else if (ParametrosPecuno()->DataGeracaoINSS == 2) {
    condicao = QStringLiteral("DATAVENCIMENTO BETWEEN :dtInicioMes AND :dtFimMes ");
    referencia = F(base, "DATAVENCIMENTO")->AsDateTime().date();
  } else {
    condicao = QStringLiteral("DATAEMISSAO BETWEEN :dtInicioMes AND :dtFimMes ");
    referencia = F(base, "DATAEMISSAO")->AsDateTime().date();
  }
  QString pessoa;
  GetPessoaFisOuJur(base, pessoa);
  // The period is the reference day alone unless the person is of type F, for whom it is the whole
  // month. A reference in mid-April gives 1 April to 30 April: one month after the first day, less
  // one day.
  QDate inicio = referencia, fim = referencia;
  if (pessoa == u"F" && referencia.isValid()) {
    inicio = QDate(referencia.year(), referencia.month(), 1);
    fim = inicio.addMonths(1).addDays(-1);
  }
  // The revenue code narrows the search only for IRRF of a person of type J. The same flag decides
  // further down whether the parameter is bound, so text and parameters stay in step.
  const bool porReceita = K == 1 && pessoa == u"J";
  // the revenue code is a value like any other: it is bound, never pasted
  if (porReceita)
    condicao += QStringLiteral(" AND CODRECEITA = :CODRECEITA");
  TQXSQuery q;
  q.DatabaseName = DefaultDatabaseName;
  q.SetSQLText(QStringLiteral("SELECT FRELLAN.IDLANREL FROM FRELLAN (NOLOCK), FLAN (NOLOCK) WHERE "
                              "FRELLAN.CODCOLIGADA = FLAN.CODCOLIGADA AND FRELLAN.IDLAN = FLAN.IDLAN AND "
                              "FRELLAN.TIPOREL = :TIPOREL AND FLAN.CODCOLIGADA = :CODCOLIGADA AND FLAN.CODCOLCFO = "
                              ":CODCOLCFO AND FLAN.CODCFO = :CODCFO AND FLAN.IDLAN > :IDLAN AND ") +
               condicao);
  const auto param = [&q](const char* Nome, const QVariant& Valor) {
    q.SetParamValue(q.ParamByName(QString::fromLatin1(Nome)), Valor);
  };
  param("TIPOREL", K);
  param("CODCOLIGADA", CurrentCodColigada());
  param("CODCOLCFO", F(base, "CODCOLCFO")->Value());
  param("CODCFO", F(base, "CODCFO")->Value());
  // The comparison starts from Lan even when base is its generator, so only entries numbered after
  // the one being cancelled count.
  param("IDLAN", IdLan(Lan));
  param("dtInicioMes", inicio.startOfDay());
  param("dtFimMes", fim.startOfDay());
  if (porReceita)
    param("CODRECEITA", F(base, "CODRECEITA")->AsString());
  q.Open();
  if (!q.IsEmpty())
    return q.Fields(0)->AsInteger();
  // INSS is also recorded in FVALORINSS, which may know of an entry that no relation shows. The
  // INSS entry registered for base comes first; failing that, a later entry of the same person
  // whose INSS has no entry yet. The key uses base here, not Lan.
  if (K == 5) {
    const QVariantList chave{CurrentCodColigada(), F(base, "CODCOLCFO")->Value(), F(base, "CODCFO")->Value(),
                             IdLan(base)};
    int id = ExecSQLValor(QStringLiteral("SELECT IDLANINSS FROM FVALORINSS (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                         "CODCOLCFO = :2 AND CODCFO = :3 AND IDLAN = :4 AND IDLANINSS IS NOT NULL"),
                          chave, 0)
                 .toInt();
    if (id == 0)
      id = ExecSQLValor(QStringLiteral("SELECT IDLAN FROM FVALORINSS (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCOLCFO "
                                       "= :2 AND CODCFO = :3 AND IDLAN > :4 AND IDLANINSS IS NULL"),
                        chave, 0)
               .toInt();
    return id;
  }
  return 0;
}

// Lan is a tax entry, and the entry that generated it decides whether it may go: a settled
// generator, or one with a cheque, holds it. Without a relation or a generator row there is
// nothing to check.
void TCancel::ValidaTributoGerado(TDataSet* Lan, int K)
{
  const int coligada = Int(Lan, "CODCOLIGADA");
  const int id = IdLan(Lan);
  const int idGerador = OrigemRelacao(coligada, id, K);
  if (idGerador == 0)
    return;
  const auto gerador = LeLancamento(coligada, idGerador);
  if (gerador->IsEmpty())
    return;
  const QString tributo = NomeTributo(K);
  if (Int(gerador.get(), "STATUSLAN") == 1)
    throw Exception(QStringLiteral("Lançamento ref. \"%1\": impossível cancelar lançamento de %2, pois o lançamento "
                                   "gerador está baixado.")
                        .arg(id)
                        .arg(tributo));
  const int extrato = Int(gerador.get(), "STATUSEXTRATO");
  if (extrato == 7 || extrato == 12)
    throw Exception(QStringLiteral("Lançamento ref. \"%1\": impossível cancelar lançamento de %2, pois o lançamento "
                                   "gerador possui cheque emitido.")
                        .arg(id)
                        .arg(tributo));
  // From here on only INSS matters. When the generator also withheld IRRF and its date kind is not
  // 4, the IRRF was computed using this INSS, so the INSS entry cannot go alone.
  if (K != 5 || F(gerador.get(), "VALORIRRF")->AsCurrency() <= 0 || ParametroPorTipoPessoa(gerador.get()) == 4)
    return;
  // Without an IRRF relation the value is -1, which is looked up below like an identifier and
  // leads to the refusal when no row has it.
  const int idIrrf = ExecSQLValor(QStringLiteral("SELECT IDLANREL FROM FRELLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                                 "IDLAN = :2 AND TIPOREL = :3"),
                                  {coligada, idGerador, 1}, -1)
                         .toInt();
  // Lookup leaves the dataset on its row
  if (Lan->Lookup(QStringLiteral("IDLAN"), idIrrf, QStringLiteral("IDLAN")).isNull())
    Recusa(
        "Lançamento ref. \"%1\": impossível cancelar lançamento de INSS, pois o valor do INSS foi utilizado para o "
        "cálculo do IRRF.",
        id);
}

// Runs the refusals in a fixed order and throws at the first that applies, so the order decides
// which message the user sees. It reads the current row without changing it. The flags lift single
// checks for callers that cancel the entry as part of a larger operation: CancelaVencimentoFatura,
// for example, lets through invoice due dates, movement entries and tax entries of classifications
// 18 to 21.
void TCancel::ValidaCancelamento(TDataSet* Lan, bool CancelaVencimentoFatura, bool SemRepasse, bool LancamentoGerado,
                                 bool IgnoraOrigemMovimento, bool IgnoraOrigem, bool PeloEmprestimo)
{
  const int id = IdLan(Lan);
  const int classificacao = Int(Lan, "CLASSIFICACAO");
  if (TemVinculo(Lan))
    Recusa("Lançamento ref. \"%1\": impossível cancelar lançamento com vínculo.", id);
  if (Int(Lan, "DESCONTADO") == 1)
    Recusa("O lançamento ref. \"%1\" não pode ser cancelado, pois está descontado.", id);
  // Turns a later entry found into a message naming it, so the user is led to cancel withholdings
  // from the newest back to the oldest.
  const auto posterior = [&](int K, bool DoProprio) {
    const int achado = LancamentoPosteriorComRetencao(Lan, K, DoProprio);
    if (achado != 0)
      throw Exception(QStringLiteral("Para cancelar o lançamento ref. \"%1\", é necessário antes cancelar o "
                                     "lançamento ref. \"%2\".")
                          .arg(id)
                          .arg(achado));
  };
  // Classifications 25 and 30 are tested besides the value because they mark an entry whose
  // withholding a later one took over, as DesmarcaBaseIRRF undoes.
  if (F(Lan, "VALORIRRF")->AsCurrency() > 0 || classificacao == 25 || classificacao == 30)
    posterior(1, true);
  if (F(Lan, "VALORINSS")->AsCurrency() > 0)
    posterior(5, true);
  // Classifications 6 and 7 go with IRRF and 11 with INSS. The entry is itself the tax, so the
  // search starts from its generator (false), and the generator's own state is checked afterwards.
  if (classificacao == 6 || classificacao == 7) {
    posterior(1, false);
    ValidaTributoGerado(Lan, 1);
  }
  if (classificacao == 11) {
    posterior(5, false);
    ValidaTributoGerado(Lan, 5);
  }
  if (!IgnoraOrigem && !LancamentoGerado && classificacao == 15)
    Recusa("O lançamento ref. \"%1\" foi gerado por um acordo. Para cancelá-lo, é necessário cancelar antes o acordo.",
           id);
  const int status = Int(Lan, "STATUSLAN");
  if (status == 1)
    Recusa("Lançamento ref. \"%1\": impossível cancelar lançamento baixado.", id);
  if (status == 2)
    Recusa("Lançamento ref. \"%1\" já está cancelado.", id);
  if (status == 3)
    Recusa("Lançamento ref. \"%1\": impossível cancelar lançamento baixado por acordo.", id);
  // The checks on invoice, cheque and origin concern open entries only. Status 1, 2 and 3 have
  // already been refused above.
  if (status == 0) {
    const int nfoudup = Int(Lan, "NFOUDUP");
    if (nfoudup == 1)
      Recusa("Lançamento ref. \"%1\": impossível cancelar lançamento faturado.", id);
    if (nfoudup == 0 || nfoudup == 2) {
      // An invoice due date is refused in either case; the document type only chooses the wording.
      if (nfoudup == 2 && !CancelaVencimentoFatura && !LancamentoGerado) {
        if (TipoDocEDevolucao(F(Lan, "CODTDO")->AsString(), nullptr) == 7)
          Recusa("Lançamento ref. %1 impossível cancelar letra incluída a partir de outro lançamento.", id);
        Recusa("Lançamento ref. %1 impossível cancelar vencimento de fatura.", id);
      }
      const int extrato = Int(Lan, "STATUSEXTRATO");
      if (extrato == 7 || extrato == 12)
        Recusa("Lançamento ref. \"%1\": impossível cancelar lançamento com cheque.", id);
      const QString aplicacao = F(Lan, "CODAPLICACAO")->AsString();
      const QString sistema = PEDadosApp()->GetCodSistema();
      const bool doMovimento = Int(Lan, "IDMOV") > 0 || aplicacao == u"T";
      // Entries of a movement can be cancelled from system T itself. From another system, one of
      // the four flags has to allow it.
      if (doMovimento && sistema != u"T" && !LancamentoGerado && !IgnoraOrigemMovimento && !CancelaVencimentoFatura &&
          !IgnoraOrigem)
        Recusa("Lançamento ref. \"%1\": impossível cancelar lançamento gerado pelo QX Medulon.", id);
      static const struct {
        const char* Codigo;
        const char* Nome;
      } kAplicacoes[] = {
          {"D", "QX Tabro"}, {"M", "QX Terro"}, {"X", "QX Lavra"}, {"O", "QX Orvena"}, {"J", "QX Tessaly"}};
      // An entry that carries one of these application codes is cancelled from the system with the
      // same code, unless it was generated along with another or its origin is ignored.
      for (const auto& a : kAplicacoes) {
        const QString codigo = QString::fromLatin1(a.Codigo);
        if (aplicacao == codigo && sistema != codigo && !LancamentoGerado && !IgnoraOrigem)
          throw Exception(QStringLiteral("Lançamento ref. \"%1\": impossível cancelar lançamento gerado pelo %2.")
                              .arg(id)
                              .arg(QString::fromLatin1(a.Nome)));
      }
      // A pass-on entry is recognised by its settlement authorisation being filled in with 0 while
      // it has neither movement nor application code. A null authorisation does not count as 0.
      if (!SemRepasse && !Nulo(Lan, "BAIXAAUTORIZADA") && Int(Lan, "BAIXAAUTORIZADA") == 0 && Nulo(Lan, "IDMOV") &&
          aplicacao.isEmpty())
        Recusa("Lançamento ref. \"%1\": impossível cancelar lançamento de repasse.", id);
    }
  }
  if (Int(Lan, "ALTERACAOBLOQUEADA") == 1)
    Recusa("Lançamento ref. \"%1\": impossível cancelar lançamento, pois está bloqueado para alteração.", id);
  // the relation and loan questions of the entry asked again with nothing written since (the
  // caller's check, then the cancellation's) are answered as the first time
  const int coligadaLan = Int(Lan, "CODCOLIGADA");
  // The write count is part of the key, so one write anywhere through the database layer makes the
  // stored answers stale. The company logged in is part of it too, as the question on type 11 is
  // asked without a company.
  if (FRespostas.IdLan != id || FRespostas.Coligada != coligadaLan ||
      FRespostas.ColigadaAtual != CurrentCodColigada() || FRespostas.Escritas != DbWriteCount())
    FRespostas = TRespostas{id, coligadaLan, CurrentCodColigada(), DbWriteCount()};
  // A negative value means not asked yet; afterwards 1 or 0 is kept. The question runs at most
  // once per key.
  const auto resposta = [](int& Guardada, const auto& Pergunta) {
    if (Guardada < 0)
      Guardada = Pergunta() ? 1 : 0;
    return Guardada == 1;
  };
  if (!LancamentoGerado && resposta(FRespostas.Tipo11, [id] { return LanTemRelacaoTipo11(id); }))
    Recusa(
        "Lançamento ref. \"%1\": impossível cancelar lançamento, pois foi gerado por uma baixa parcial.\rPara "
        "cancelá-lo, deve-se cancelar o lançamento que o gerou.",
        id);
  if (!LancamentoGerado && !CancelaVencimentoFatura && classificacao >= 18 && classificacao <= 21)
    Recusa(
        "Lançamento ref. \"%1\": impossível cancelar lançamento de tributo. Para cancelá-lo, deve-se cancelar a "
        "baixa do lançamento gerador.",
        id);
  if (!PeloEmprestimo && (classificacao == 16 || classificacao == 17 || classificacao == 22))
    Recusa(
        "Lançamento ref. \"%1\": impossível cancelar lançamento gerado por empréstimo. Para cancelá-lo, deve-se "
        "cancelar o empréstimo.",
        id);
  // TemEmprestimo uses up the set's answer when asked, so keeping the result here also saves a
  // repeated validation from going to the database.
  if (!PeloEmprestimo &&
      resposta(FRespostas.Emprestimo, [this, coligadaLan, id] { return TemEmprestimo(coligadaLan, id); }))
    Recusa(
        "Lançamento ref. \"%1\": impossível cancelar lançamento gerador de empréstimo. Para cancelá-lo, deve-se "
        "cancelar o empréstimo antes.",
        id);
  if (Int(Lan, "CNABSTATUS") != 0) {
    // An entry already sent to the bank can be cancelled only if the parameter for its side allows
    // it: one for payables (2), another for receivables (1).
    const int pagRec = Int(Lan, "PAGREC");
    if ((pagRec == 2 && !ParametrosPecuno()->AlterarLanRemetidosPagar) ||
        (pagRec == 1 && !ParametrosPecuno()->AlterarLanRemetidosReceber))
      Recusa("Lançamento ref. %1: não é permitido cancelar lançamento remetido", id);
  }
  if (Int(Lan, "STATUSEXPORTACAO") == 1) {
    const auto& servico = PlenorbQX()->Permission;
    // Without a permission service the cancellation is refused, the same as without the
    // permission.
    if (!servico || !servico->TemPermissaoMenu(10032, 0))
      Recusa(
          "Lançamento ref. \"%1\" não pode ser cancelado.\rContabilidade está exportada e usuário não possui "
          "permissão para estornar contabilidade de inclusão.",
          id);
  }
  if (EhPortugal && LanTemRelacaoTipo7ou8(id))
    throw Exception(QStringLiteral("Letra reformada não pode ser cancelada."));
}

void TCancel::CancelaLancamentos(TDataSet* Lan, TDataSet* RelLan, TDataSet* ContDeb, TDataSet* ContCred,
                                 TDataSet* RatCCu, TDataSet* RatDep, QStringList& Gerados, bool TodosRegistros,
                                 int NumLote, const QString& DescricaoLote, bool OpcaoLote)
{
  DataCancelamentoPadrao();
  if (!TodosRegistros) {
    CancelaLancamento(Lan, RelLan, ContDeb, ContCred, RatCCu, RatDep, Gerados, NumLote, DescricaoLote, OpcaoLote);
    return;
  }
  // the set's withholding relations and loans are read once for all its entries
  LeConjunto(Lan);
  // The set is dropped on an exception as well. Otherwise its answers would serve a later
  // operation, after the data had changed.
  const auto fimConjunto = qScopeGuard([this] { FConjunto.reset(); });
  while (!Lan->Eof()) {
    // Each entry is validated when its turn comes, not all beforehand, so the check sees what the
    // earlier cancellations wrote.
    ValidaCancelamento(Lan, false, false, false, false, false, false);
    CancelaLancamento(Lan, RelLan, ContDeb, ContCred, RatCCu, RatDep, Gerados, NumLote, DescricaoLote, OpcaoLote);
    Lan->Next();
  }
}

// Cancels the current row: the status is posted first, and the dependent data is undone after it.
// An entry that is not open is skipped without a message. A failure at any step comes out as one
// exception carrying the entry's identifier, and writes already made remain for the caller's
// transaction to undo.
void TCancel::CancelaLancamento(TDataSet* Lan, TDataSet* RelLan, TDataSet* ContDeb, TDataSet* ContCred,
                                TDataSet* RatCCu, TDataSet* RatDep, QStringList& Gerados, int NumLote,
                                const QString& DescricaoLote, bool OpcaoLote)
{
  if (Int(Lan, "STATUSLAN") != 0)
    return;
  const int id = IdLan(Lan);
  try {
    // The plug-in is called before the row is edited, so it sees the entry still open and can stop
    // the cancellation by raising an exception.
    TQXSPlugin* plugins = QXSPlugin();
    const QString evento = QStringLiteral("ccOnBeforeCancelLancamento");
    if (plugins && plugins->Commands()->IsRegistered(evento)) {
      TPlgLancamento plg;
      plg.CodColigada = Int(Lan, "CODCOLIGADA");
      plg.IdLan = id;
      plugins->Commands()->Execute(evento, false, &plg);
    }
    // the reversal's marks on the entry go with its cancellation in one write, checked once,
    // unless a plug-in may look at each write
    const int exportacao = Int(Lan, "STATUSEXPORTACAO");
    const bool marcas =
        exportacao != 0 && exportacao != 6 && !EhPortugal && !(plugins && plugins->Commands()->Count() > 0);
    EditaSeNecessario(Lan);
    F(Lan, "STATUSLAN")->SetValue(2);
    F(Lan, "DATACANCELAMENTO")->SetValue(DataCancelamento);
    F(Lan, "IDBAIXAPARCIAL")->Clear();
    F(Lan, "IDGUIA")->Clear();
    TField* historico = F(Lan, "HISTORICO");
    if (historico->CanModify()) {
      QString texto;
      // the default text is the entry's own history: holding no tag, it is kept as it is
      const bool proprio = Historico == QLatin1String("[HIS]");
      // Only the exact default text takes this path. A history containing "[" goes through
      // MontaHistoricoLancamento, since it could hold a tag to replace; otherwise it is cut to 255
      // characters.
      if (const QString atual = proprio ? historico->AsString() : QString(); proprio && !atual.contains(u'['))
        texto = atual.left(kTamanhoHistorico);
      else
        MontaHistoricoLancamento(Historico, Lan, id, texto);
      historico->SetValue(texto);
    }
    F(Lan, "IDFAT")->Clear();
    if (marcas)
      MarcaEstorno(Lan);
    Lan->Post();
    const int coligada = Int(Lan, "CODCOLIGADA");
    // the cash-statement and tax rows the set's read found none of are not written to
    const bool conjunto = FConjunto && FConjunto->Coligada == coligada;
    // remove is true only when the set's read found no such rows, and it uses the answer up. When
    // the set does not know the entry, the update runs as usual.
    if (!(conjunto && FConjunto->SemExtratos.remove(id)))
      ExecSQLCommand(QStringLiteral("UPDATE FXCX SET IDLAN = NULL WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                     {coligada, id});
    try {
      // The status is passed along because the row may already hold 0. The last argument tells the
      // reversal whether the marks were posted above.
      EstornaContabilizacao(Lan, ContDeb, ContCred, NumLote, DescricaoLote, OpcaoLote,
                            marcas ? exportacao : Int(Lan, "STATUSEXPORTACAO"), marcas);
      ExcluiRateios(RatCCu, RatDep);
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("Erro ao excluir lançamentos contábeis. (%1)").arg(e.Message()));
    }
    // only a receivable's pass-on entries change
    if (Int(Lan, "PAGREC") == 1 && TemRepasse(Lan))
      AtualizaRepasse(Lan, 100, Gerados);
    if (EhPortugal) {
      DesfazRelacoesLetra(Lan, Gerados);
      CancelaImpressos(Lan);
    }
    // The movement's counters are left alone when system T is running and for entries of an
    // agreement (15).
    if (!Nulo(Lan, "IDMOV") && PEDadosApp()->GetCodSistema() != u"T" && Int(Lan, "CLASSIFICACAO") != 15)
      AtualizaContadoresMovimento(Int(Lan, "IDMOV"));
    DesfazVinculosTributo(Lan, RelLan);
    // FConjunto is tested again because the flag was taken before the steps in between. If the set
    // is gone, the delete is simply run.
    if (id > 0 && !Nulo(Lan, "CODCOLIGADA") && !(conjunto && FConjunto && FConjunto->SemTributos.remove(id)))
      ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE %2 = :IDLAN AND %3 = :CODCOLIGADA")
                         .arg(QStringLiteral("FTRBLAN"), QStringLiteral("IDLAN"), QStringLiteral("CODCOLIGADA")),
                     {id, coligada});
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Ocorreu um erro durante o cancelamento do lançamento ref. \"%1\". (%2)")
                        .arg(id)
                        .arg(e.Message()));
  }
}

// Undoes the tax ties in both directions: as a tax entry, it clears the amount on the entry that
// generated it; as a generator, it drops its own INSS record and the withholdings it took over.
void TCancel::DesfazVinculosTributo(TDataSet* Lan, TDataSet* RelLan)
{
  const int id = IdLan(Lan);
  const int coligada = Int(Lan, "CODCOLIGADA");
  if (RelLan && RelLan->Active() && !RelLan->IsEmpty()) {
    // Searches from the first row each time, since the two searches share one cursor. Only
    // relations in which this entry is the generated side count.
    const auto origem = [&](int Tipo) {
      RelLan->First();
      while (!RelLan->Eof()) {
        if (Int(RelLan, "IDLANREL") == id && Int(RelLan, "TIPOREL") == Tipo)
          return Int(RelLan, "IDLAN");
        RelLan->Next();
      }
      return 0;
    };
    const auto zera = [&](int Origem, const char* Coluna, int Marca, const char* Erro) {
      try {
        // IMPOSTOEDITADO holds flags, 1 for IRRF and 2 for INSS. The old value is read so that the
        // other flag survives: 2 with mark 1 becomes 3.
        const int atual = ExecSQLValor(QStringLiteral("SELECT IMPOSTOEDITADO FROM FLAN (NOLOCK) WHERE CODCOLIGADA = "
                                                      ":1 AND IDLAN = :2"),
                                       {coligada, Origem}, 0)
                              .toInt();
        ExecSQLCommand(QStringLiteral("UPDATE FLAN SET %1 = 0, IMPOSTOEDITADO = :1 WHERE CODCOLIGADA = :2 AND IDLAN "
                                      "= :3")
                           .arg(QString::fromLatin1(Coluna)),
                       {atual | Marca, coligada, Origem});
        // Without its IRRF the origin no longer holds withholdings taken over from earlier
        // entries, so those get them back. INSS has no such step.
        if (Marca == 1)
          DesfazRetencoesAcumuladas(Origem);
      } catch (const Exception& e) {
        throw Exception(QString::fromUtf8(Erro).arg(e.Message()));
      }
    };
    if (const int o = origem(1))
      zera(o, "VALORIRRF", 1, "Erro ao zerar o Valor do IRRF no lançamento de origem. (%1)");
    if (const int o = origem(5))
      zera(o, "VALORINSS", 2, "Erro ao zerar o Valor do INSS no lançamento de origem. (%1)");
    // The relations go only after both searches, which read them.
    ApagaTodos(RelLan);
  }
  // The entry is the INSS itself: the records that pointed to it stay, but count again as having
  // no INSS entry.
  if (Int(Lan, "CLASSIFICACAO") == 11)
    ExecSQLCommand(QStringLiteral("UPDATE FVALORINSS SET IDLANINSS = NULL WHERE CODCOLIGADA = :1 AND IDLANINSS = :2"),
                   {coligada, id});
  if (F(Lan, "VALORINSS")->AsCurrency() > 0)
    ExecSQLCommand(QStringLiteral("DELETE FROM FVALORINSS WHERE CODCOLIGADA = :1 AND IDLAN = :2"), {coligada, id});
  DesfazRetencoesAcumuladas(id);
}

// The list is complete before the loop starts. That matters because the first DesmarcaBaseIRRF
// already deletes all the relations it was read from.
void TCancel::DesfazRetencoesAcumuladas(int IdLan)
{
  const int coligada = CurrentCodColigada();
  for (int anterior : RetencoesAcumuladas(coligada, IdLan))
    DesmarcaBaseIRRF(coligada, anterior, IdLan);
}

// Collects the identifiers still to be cancelled without moving the dataset's cursor, by pointing
// the fields at each loaded row in turn. When this cannot be done no set is kept, and each
// question goes to the database on its own.
void TCancel::LeConjunto(TDataSet* Lan)
{
  FConjunto.reset();
  // a plug-in may write while the set is cancelled: each entry then asks for itself
  if (TQXSPlugin* plugins = QXSPlugin(); plugins && plugins->Commands()->Count() > 0)
    return;
  // The display row has to be free, because it is put back to -1 at the end and a setting of the
  // caller's would be lost.
  if (!Lan->Active() || Lan->State() != dsBrowse || Lan->DisplayRecord() >= 0)
    return;
  TField* campoId = Lan->FindField(QStringLiteral("IDLAN"));
  TField* campoColigada = Lan->FindField(QStringLiteral("CODCOLIGADA"));
  if (!campoId || !campoColigada)
    return;
  const int coligada = CurrentCodColigada();
  Lan->RecordCount();
  QList<int> ids;
  const int fim = Lan->LoadedRecordCount();
  // Starts at the current row, as the cancellation loop does. Rows of another company are left out
  // and ask for themselves later.
  for (int i = std::max(0, Lan->CurrentRecordIndex()); i < fim; ++i) {
    Lan->SetDisplayRecord(i);
    const int id = campoId->AsInteger();
    if (id > 0 && campoColigada->AsInteger() == coligada && !ids.contains(id))
      ids << id;
  }
  // Without this the fields would go on reading the last row visited instead of the cursor's.
  Lan->SetDisplayRecord(-1);
  LeConjunto(ids);
}

// Prepares the set for a caller that cancels the entries one at a time. Zero, negative and
// repeated identifiers are dropped. The set belongs to the current company and lasts until
// EsqueceConjunto or the next reading.
void TCancel::ConheceConjunto(const QList<int>& Ids)
{
  FConjunto.reset();
  if (TQXSPlugin* plugins = QXSPlugin(); plugins && plugins->Commands()->Count() > 0)
    return;
  QList<int> ids;
  for (int id : Ids)
    if (id > 0 && !ids.contains(id))
      ids << id;
  LeConjunto(ids);
}

void TCancel::EsqueceConjunto() { FConjunto.reset(); }

// Reads the ties of the whole set in one statement and sorts them into sets of entries that have
// or lack each kind. The answers for a single entry are removed as they are used, so a second
// question, after writes may have changed things, goes to the database. Fewer than two identifiers
// are not worth the read and give no set.
void TCancel::LeConjunto(const QList<int>& ids)
{
  const int coligada = CurrentCodColigada();
  if (ids.size() < 2)
    return;
  auto lidos = std::make_unique<TLidosConjunto>();
  lidos->Coligada = coligada;
  // a few statement shapes only: the list is filled up with its first identifier to a power of
  // two, no more than twice its size; on SQLite one JSON array of it, one shape
  const bool json = ListaEmJson();
  qsizetype tamanho = 0;
  // The smallest list is 8: 3 identifiers are padded to 8 and 9 to 16. Repeating the first in an
  // IN list does not change the result. For JSON the size stays 0, which is how LeituraConjunto
  // recognises that form.
  if (!json)
    for (tamanho = 8; tamanho < ids.size();)
      tamanho *= 2;
  const QString lista = json ? JsonDaLista(ids) : QString();
  QVariantList valores;
  // Enough for either form: the list form needs six lists and five companies, the JSON form 11
  // values.
  valores.reserve(6 * tamanho + 11);
  for (int parte = 1; parte <= 5; ++parte)
    for (int vez = 0; vez < (parte == 5 ? 2 : 1); ++vez) {
      if (vez == 0)
        valores << coligada;
      if (json)
        valores << lista;
      for (qsizetype i = 0; i < tamanho; ++i)
        valores << ids.value(i, ids.first());
    }
  // Each identifier gets an empty list, so that "read, and none found" differs from "not in the
  // set" in RetencoesAcumuladas.
  for (int id : ids)
    lidos->Retencoes.insert(id, {});
  // the relations (kind 7, type 25 among them) and the loan rows (kind 2) of the set in one
  // read; an entry's first loan row answers, as the single read does
  // so does its first pass-on row
  QSet<int> vistos, vistosRepasse, relacionados, extratos, tributos, comRelacoes;
  // integer columns, read as plain rows without a query object
  for (const QVariantList& l : SelectSQLRowsDB(nullptr, LeituraConjunto(tamanho), valores, INT_MAX)) {
    const int id = l.value(1).toInt();
    const int tipo = l.value(0).toInt();
    const int outro = l.value(2).toInt();
    // A relation counts for both of its ends. An end outside the set may get in here too, which
    // does no harm because only the set's identifiers are looked at below.
    if (tipo == 7) {
      comRelacoes.insert(id);
      comRelacoes.insert(outro);
      // the relation's kind: a type-25 one of an entry of the set, or one of the kinds
      // cancelled together
      const int tipoRel = l.value(3).toInt();
      // Only the IDLAN side collects type 25, as in the single query of RetencoesAcumuladas.
      if (tipoRel == 25)
        if (auto it = lidos->Retencoes.find(id); it != lidos->Retencoes.end())
          it->append(outro);
      if (tipoRel == 1 || tipoRel == 5 || tipoRel == 6 || tipoRel == 26) {
        relacionados.insert(id);
        relacionados.insert(outro);
      }
      continue;
    }
    if (tipo == 5 || tipo == 6) {
      (tipo == 5 ? extratos : tributos).insert(id);
      continue;
    }
    QSet<int>& lidosTipo = tipo == 2 ? vistos : vistosRepasse;
    if (lidosTipo.contains(id))
      continue;
    lidosTipo.insert(id);
    // A first row whose other identifier is 0 counts as no loan or pass-on, so the entry ends up
    // in the "Sem" set below.
    if (outro != 0)
      (tipo == 2 ? lidos->ComEmprestimo : lidos->ComRepasse).insert(id);
  }
  // Absence can be stated only for identifiers that were asked about, so the "Sem" sets are filled
  // from the list and not from the rows.
  for (int id : ids) {
    if (!lidos->ComEmprestimo.contains(id))
      lidos->SemEmprestimo.insert(id);
    if (!lidos->ComRepasse.contains(id))
      lidos->SemRepasse.insert(id);
    if (!relacionados.contains(id))
      lidos->SemRelacionados.insert(id);
    if (!extratos.contains(id))
      lidos->SemExtratos.insert(id);
    if (!tributos.contains(id))
      lidos->SemTributos.insert(id);
    if (!comRelacoes.contains(id))
      lidos->SemRelacoes.insert(id);
  }
  lidos->SemVinculos = comRelacoes.isEmpty() && relacionados.isEmpty() && vistosRepasse.isEmpty();
  // The set is put in place only when complete; an exception during the read leaves the object
  // without one.
  FConjunto = std::move(lidos);
}

// Speaks for the set as a whole and, unlike the answers per entry, is not used up. Loans play no
// part in it. False may also mean that no set is held.
bool TCancel::ConjuntoSemVinculos(int Coligada) const
{
  return FConjunto && FConjunto->Coligada == Coligada && FConjunto->SemVinculos;
}

// The prepared list is moved out and its key erased, so a second call for the same entry reads the
// table, which by then may have lost the relations.
QList<int> TCancel::RetencoesAcumuladas(int Coligada, int IdLan)
{
  if (FConjunto && FConjunto->Coligada == Coligada)
    if (auto it = FConjunto->Retencoes.find(IdLan); it != FConjunto->Retencoes.end()) {
      QList<int> anteriores = std::move(*it);
      FConjunto->Retencoes.erase(it);
      return anteriores;
    }
  const auto q = OpenSQLQuery(QStringLiteral("SELECT IDLANREL FROM FRELLAN (NOLOCK) WHERE CODCOLIGADA=:1 AND "
                                             "IDLAN=:2 AND TIPOREL=:3"),
                              {Coligada, IdLan, 25});
  QList<int> anteriores;
  for (; !q->Eof(); q->Next())
    anteriores << q->Fields(0)->AsInteger();
  return anteriores;
}

// True means known to have none of the relation kinds 1, 5, 6 and 26. False means only not known,
// either because nothing was read or because the answer was already used, so the caller still has
// to ask.
bool TCancel::SemRelacionados(int Coligada, int IdLan)
{
  return FConjunto && FConjunto->Coligada == Coligada && FConjunto->SemRelacionados.remove(IdLan);
}

// The same one-time answer for relations of any kind.
bool TCancel::SemRelacoes(int Coligada, int IdLan)
{
  return FConjunto && FConjunto->Coligada == Coligada && FConjunto->SemRelacoes.remove(IdLan);
}

// Both outcomes are used up on the first question; after that, or without a set, the entry is
// asked for singly.
bool TCancel::TemRepasse(TDataSet* Lan)
{
  if (FConjunto && FConjunto->Coligada == CurrentCodColigada()) {
    const int id = IdLan(Lan);
    if (FConjunto->SemRepasse.remove(id))
      return false;
    if (FConjunto->ComRepasse.remove(id))
      return true;
  }
  return LanTemRepasse(Lan);
}

bool TCancel::TemEmprestimo(int Coligada, int IdLan)
{
  if (FConjunto && FConjunto->Coligada == Coligada) {
    if (FConjunto->SemEmprestimo.remove(IdLan))
      return false;
    if (FConjunto->ComEmprestimo.remove(IdLan))
      return true;
  }
  return LanTemEmprestimo(Coligada, IdLan);
}

// Takes the share of a cancelled (mode 100) or settled (mode 110) receivable off the pass-on
// entries made from it. Another combination of mode and status returns without doing anything.
// Pass-on entries whose value reaches zero go into Gerados, and every one changed goes into
// Ajustados when the caller gives that list.
void TCancel::AtualizaRepasse(TDataSet* Lan, int Modo, QStringList& Gerados, QStringList* Ajustados)
{
  const int status = Int(Lan, "STATUSLAN");
  if (Int(Lan, "PAGREC") != 1 || !((Modo == 100 && status == 2) || (Modo == 110 && status == 1)))
    return;
  try {
    const int coligada = Int(Lan, "CODCOLIGADA");
    const auto repasses = OpenSQLQuery(QStringLiteral("SELECT IDLANREPASSE, PERCENTUAL FROM FREPASSE (NOLOCK) WHERE "
                                                      "CODCOLIGADA = :1 AND IDLAN = :2"),
                                       {coligada, IdLan(Lan)});
    const Currency base = Modo == 100 ? F(Lan, "VALORORIGINAL")->AsCurrency() : F(Lan, "VALORBAIXADO")->AsCurrency();
    for (; !repasses->Eof(); repasses->Next()) {
      const int idRepasse = repasses->Fields(0)->AsInteger();
      const auto r = OpenSQLQuery(QStringLiteral("SELECT STATUSLAN, VALORORIGINAL, VALORREPASSE FROM FLAN WHERE "
                                                 "CODCOLIGADA = :1 AND IDLAN = :2"),
                                  {coligada, idRepasse});
      if (r->IsEmpty())
        continue;
      // A pass-on already settled stops the operation, as its amount can no longer be lowered.
      // Those handled earlier in the loop have been written by then and depend on the caller's
      // transaction.
      if (r->Fields(0)->AsInteger() == 1)
        throw Exception(QStringLiteral("Repasse já foi baixado. Cancele a baixa do Repasse."));
      // With a base of 1000.00 and 10 percent the share is 100.00, and a pass-on entry of 250.00
      // is left with 150.00. The share is rounded to the configured decimals before it is
      // subtracted.
      const Currency parcela = ArredondaPara(Currency(base.ToDouble() * repasses->Fields(1)->AsFloat() / 100.0),
                                             ParametrosPecuno()->NumCasasDecimais);
      const Currency original = r->Fields(1)->AsCurrency() - parcela;
      Currency repasse = r->Fields(2)->AsCurrency();
      if (Modo == 110)
        repasse = repasse - parcela;
      ExecSQLCommand(QStringLiteral("UPDATE FLAN SET VALORORIGINAL = :1, VALORREPASSE = :2, USUARIO = :3, "
                                    "DATAALTERACAO = :4 WHERE CODCOLIGADA = :5 AND IDLAN = :6"),
                     {original.ToDouble(),
                      r->Fields(2)->IsNull() && Modo == 100 ? QVariant() : QVariant(repasse.ToDouble()),
                      PEDadosApp()->GetCodUsuario(), PEDadosApp()->GetDataBase().startOfDay(), coligada, idRepasse});
      if (original == Currency())
        Gerados << QString::number(idRepasse);
      if (Ajustados && !Ajustados->contains(QString::number(idRepasse)))
        *Ajustados << QString::number(idRepasse);
    }
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro na atualização do repasse. (%1)").arg(e.Message()));
  }
}

// Goes from this entry up to its origins and down to the other entries they generated by relation
// kinds 7 and 8. If 10 generated 20 and 21, cancelling 20 puts 21 into Gerados and removes the
// relation from 10 to 20. The reading comes first because the delete removes the rows that lead to
// the origins.
void TCancel::DesfazRelacoesLetra(TDataSet* Lan, QStringList& Gerados)
{
  const int coligada = Int(Lan, "CODCOLIGADA");
  const int id = IdLan(Lan);
  const auto q = OpenSQLQuery(QStringLiteral("SELECT R.IDLANREL FROM FRELLAN R (NOLOCK) WHERE R.CODCOLIGADA = :1 AND "
                                             "R.TIPOREL IN (7, 8) AND R.IDLANREL <> :2 AND R.IDLAN IN (SELECT O.IDLAN "
                                             "FROM FRELLAN O WHERE O.CODCOLIGADA = :3 AND O.IDLANREL = :4 AND "
                                             "O.TIPOREL IN (7, 8))"),
                              {coligada, id, coligada, id});
  for (; !q->Eof(); q->Next()) {
    const QString outro = QString::number(q->Fields(0)->AsInteger());
    if (!Gerados.contains(outro))
      Gerados << outro;
  }
  ExecSQLCommand(QStringLiteral("DELETE FROM FRELLAN WHERE CODCOLIGADA = :1 AND IDLANREL = :2 AND TIPOREL in (:3, :4)"),
                 {coligada, id, 7, 8});
}

void TCancel::CancelaImpressos(TDataSet* Lan)
{
  const int coligada = Int(Lan, "CODCOLIGADA");
  const auto q = OpenSQLQuery(QStringLiteral("SELECT IDIMPRESSO FROM FLANIMPRESSO (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                             "IDLAN = :2"),
                              {coligada, IdLan(Lan)});
  // The identifiers are collected first because the loop deletes from the table the query reads.
  QList<int> impressos;
  for (; !q->Eof(); q->Next())
    impressos << q->Fields(0)->AsInteger();
  for (int impresso : impressos) {
    ExecSQLCommand(QStringLiteral("UPDATE FIMPRESSO SET STATUS = 1 WHERE CODCOLIGADA = :1 AND IDIMPRESSO = :2"),
                   {coligada, impresso});
    ExecSQLCommand(QStringLiteral("DELETE FROM FHISTIMPRESSO WHERE CODCOLIGADA = :1 AND IDIMPRESSO = :2"),
                   {coligada, impresso});
    // The delete goes by printed document, so the links of other entries to the same document go
    // as well.
    ExecSQLCommand(QStringLiteral("DELETE FROM FLANIMPRESSO WHERE CODCOLIGADA = :1 AND IDIMPRESSO = :2"),
                   {coligada, impresso});
  }
}

// One generated and one open entry fewer on the movement that generated the entry, and
// the status they give copied to every movement using its entries.
void TCancel::AtualizaContadoresMovimento(int IdMov) { AtualizaLancamentosGeradosMovimento(IdMov, false); }

// Fills the fields only: the dataset must already be in edit state, and the caller posts.
void TCancel::MarcaEstorno(TDataSet* Lan)
{
  F(Lan, "STATUSEXPORTACAO")->SetValue(0);
  F(Lan, "USUARIO")->SetValue(PEDadosApp()->GetCodUsuario());
  F(Lan, "DATAALTERACAO")->SetValue(PEDadosApp()->GetDataBase().startOfDay());
}

// For a row whose marks have not been written: the status comes from the row itself, and the marks
// are posted here.
void TCancel::EstornaContabilizacao(TDataSet* Lan, TDataSet* ContDeb, TDataSet* ContCred, int NumLote,
                                    const QString& DescricaoLote, bool OpcaoLote)
{
  EstornaContabilizacao(Lan, ContDeb, ContCred, NumLote, DescricaoLote, OpcaoLote, Int(Lan, "STATUSEXPORTACAO"), false);
}

void TCancel::EstornaContabilizacao(TDataSet* Lan, TDataSet* ContDeb, TDataSet* ContCred, int NumLote,
                                    const QString& DescricaoLote, bool OpcaoLote, int Exportacao, bool Marcado)
{
  if (Exportacao != 0 && Exportacao != 6) {
    DataCancelamentoPadrao();
    int lote = NumLote;
    // The batch is written while the debit and credit rows still exist, as it receives both
    // datasets; they are emptied only at the end. Statuses 0 and 6 get no reversal batch, but
    // their rows are emptied all the same.
    GravaLoteContabilFinanceiro(Lan, ContDeb, 4, 208, DataEstorno.date(), lote, DescricaoLote, ContCred, OpcaoLote);
    if (!Marcado) {
      EditaSeNecessario(Lan);
      MarcaEstorno(Lan);
      Lan->Post();
    }
  }
  if (EhPortugal) {
    // Post ends the editing, so a dataset that came in edit state is put back into it for the
    // caller.
    const bool editando = Lan->State() == dsEdit;
    EditaSeNecessario(Lan);
    F(Lan, "CODDIARIO")->Clear();
    F(Lan, "SEQDIARIO")->Clear();
    Lan->Post();
    if (editando)
      Lan->Edit();
  }
  ApagaTodos(ContDeb);
  ApagaTodos(ContCred);
}

// Deletion needs status 2 in every case. SemPermissao waives only the user's permissions, which
// are separate for receivables (1) and payables (2); without the actions module the permission
// counts as missing.
void TCancel::ValidaExclusao(TDataSet* Lan, bool SemPermissao)
{
  const int id = IdLan(Lan);
  if (Int(Lan, "STATUSLAN") != 2)
    Recusa("Lançamento ref. \"%1\" não pode ser excluído. Apenas lançamentos cancelados podem ser excluídos.", id);
  if (SemPermissao)
    return;
  const int pagRec = Int(Lan, "PAGREC");
  TdmPeActions* acoes = dmPeActions();
  if (pagRec == 1 && !(acoes && acoes->PermiteExcluirAReceber()))
    Recusa(
        "O lançamento ref. \"%1\" não pode ser excluido porque o usuário não tem permissão para excluir "
        "lançamentos a receber.",
        id);
  if (pagRec == 2 && !(acoes && acoes->PermiteExcluirAPagar()))
    Recusa(
        "O lançamento ref. \"%1\" não pode ser excluido porque o usuário não tem permissão para excluir "
        "lançamentos a pagar.",
        id);
}

namespace {

// The shares and the relations of the entries about to be deleted.
void ExcluiRateiosERelacoes(TDataSet* RatCCu, TDataSet* RatDep, TDataSet* RelLan)
{
  try {
    ExcluiRateios(RatCCu, RatDep);
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao executar função EXCLUIRATEIOS (Unit peulancancel): ") + e.Message());
  }
  try {
    ApagaTodos(RelLan);
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao apagar dsetRelLan: ") + e.Message());
  }
}

}  // namespace

// Deletes the current entry with its details. The caller must have run ValidaExclusao, since
// nothing is checked here, and the relations dataset must hold this entry's rows only, because it
// is emptied.
void TCancel::ExcluiLancamento(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep, TDataSet* RelLan)
{
  ExcluiRateiosERelacoes(RatCCu, RatDep, RelLan);
  // The key is taken before the row goes. The order is identifier, then company, which is why the
  // third delete picks its values by position.
  const QVariantList chave{IdLan(Lan), Int(Lan, "CODCOLIGADA")};
  ExecSQLCommand(QStringLiteral("DELETE FROM FLOGVALORES WHERE IDLAN=:ID AND CODCOLIGADA=:COLIGADA"), chave);
  ExecSQLCommand(QStringLiteral("DELETE FROM FLANBAIXA WHERE IDLAN=:ID AND CODCOLIGADA=:COLIGADA"), chave);
  // The entry is removed from both sides of a pass-on, as the source and as the result.
  ExecSQLCommand(QStringLiteral("DELETE FROM FREPASSE WHERE CODCOLIGADA = :CODCOLIGADA   AND (IDLAN = :IDLAN OR "
                                "IDLANREPASSE = :IDLANREPASSE) "),
                 {chave.at(1), chave.at(0), chave.at(0)});
  try {
    Lan->Delete();
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao apagar dsetLan: ") + e.Message());
  }
}

// The same for several entries at once: the datasets hold the rows of all of them and are emptied
// whole, so Ids must name the same entries as Lan. Company and identifiers are bound once and
// serve several statements.
void TCancel::ExcluiLancamentos(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep, TDataSet* RelLan,
                                const QList<int>& Ids)
{
  ExcluiRateiosERelacoes(RatCCu, RatDep, RelLan);
  // the rows go before anything is written: the rules of the entries moved to keep their
  // relations as read
  try {
    ApagaTodos(Lan);
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao apagar dsetLan: ") + e.Message());
  }
  // a few statement shapes only: the list is filled up with its first identifier to a power of
  // two, no more than twice its size; on SQLite one JSON array of it, one shape
  const bool json = ListaEmJson();
  // Here the size is the number of parameters one list takes, so it stays 1 for JSON; that keeps
  // the position of the second list below right.
  qsizetype tamanho = 1;
  if (!json)
    for (tamanho = 8; tamanho < Ids.size();)
      tamanho *= 2;
  QVariantList valores{CurrentCodColigada()};
  if (json)
    valores << JsonDaLista(Ids);
  else
    for (qsizetype i = 0; i < tamanho; ++i)
      valores << Ids.value(i, Ids.value(0));
  const auto lista = [json, tamanho](qsizetype Primeira) {
    if (json)
      return QStringLiteral("SELECT value FROM json_each(:%1)").arg(Primeira);
    QStringList marcas;
    for (qsizetype i = 0; i < tamanho; ++i)
      marcas << QStringLiteral(":%1").arg(Primeira + i);
    return marcas.join(QStringLiteral(", "));
  };
  for (const char* t : {"FLOGVALORES", "FLANBAIXA", "TMOVLAN"})
    ExecSQLCommand(
        QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDLAN IN (%2)").arg(QLatin1String(t), lista(2)),
        valores);
  // The second list starts right after the first: with 8 identifiers they take :2 to :9 and :10 to
  // :17, with JSON :2 and :3. The values are therefore repeated without the company.
  ExecSQLCommand(QStringLiteral(
                     "DELETE FROM FREPASSE WHERE CODCOLIGADA = :1 AND (IDLAN IN (%1) OR IDLANREPASSE IN (%2))")
                     .arg(lista(2), lista(tamanho + 2)),
                 valores + valores.mid(1));
}

// A parameter value of 4 keeps the rows of that kind of share. The two parameters are independent,
// and both cancellation and deletion follow them.
void ExcluiRateios(TDataSet* RatCCu, TDataSet* RatDep)
{
  if (ParametrosPecuno()->ObrigUsarRatCCu != 4)
    ApagaTodos(RatCCu);
  if (ParametrosPecuno()->ObrigUsarRatDep != 4)
    ApagaTodos(RatDep);
}
