/*
 * Decides which returns, advances and credit notes take part in the settlement of the current
 * entry, and carries the decision out on the linked rows. The Verifica methods ask the user
 * through events, cap the amounts to what the entry is worth and leave their decisions in
 * FVinculos. VerificaBaixaParcialVinculos then walks the linked entries to find the one that is
 * only partly used and collects the data for its remainder. ProcessaVinculos acts on the same
 * decisions, settling or unlinking, so the questions must have run before it for the same entry.
 */
#include "MDPlugins.h"
#include "PEuBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEmLanBase.h"
#include "PEmVinculo.h"
#include "PEuCalc.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuRelacoes.h"
#include "PEuUtil.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <memory>
#include <utility>

// Returns, advances and credit notes linked to the entry under settlement.

namespace bc = BaixaCampos;

namespace {

// Shared by the partial check and by the settling of returns, so both walk them in the same order
// and stop at the same one. The values are bound as company, entry and status.
const QString kSqlDevolucoesAbertas = QStringLiteral(
    "SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :Coligada AND       IDDEVOLUCAO = :IDLan AND  "
    "     STATUSLAN   = :Status ORDER BY VALORORIGINAL");

bool VinculoRegistrado(const QString& Evento)
{
  // A missing plug-in host counts as "not registered", so callers may use QXSPlugin() without a
  // null test once this has returned true.
  TQXSPlugin* plugins = QXSPlugin();
  return plugins && plugins->Commands()->IsRegistered(Evento);
}

bool ClassificacaoSemVinculo(int Classificacao)
{
  // Shared by the return and advance decisions, so both test the same classifications.
  return Classificacao == 6 || Classificacao == 7 || Classificacao == 11;
}

// Puts back the engine's events object and settlement date, also after an error.
class TEventosVazios {
public:
  // The engine gets a fresh events object, not a null pointer, because the settlement code reads
  // handlers such as FEventos->OnPergunta without testing the pointer. FDataSalva copies the date
  // before the body can change it.
  TEventosVazios(std::unique_ptr<TSetNotifyEvents>& Eventos, QDate& Data)
      : FEventos(Eventos), FData(Data), FDataSalva(Data),
        FSalvos(std::exchange(Eventos, std::make_unique<TSetNotifyEvents>()))
  {}
  ~TEventosVazios()
  {
    // The handlers come back only when the object goes out of scope, so code that still needs to
    // ask the user must not run inside that scope.
    FEventos = std::move(FSalvos);
    FData = FDataSalva;
  }
  // A copy would restore twice, and the second restore would move an already emptied FSalvos into
  // the engine.
  TEventosVazios(const TEventosVazios&) = delete;
  TEventosVazios& operator=(const TEventosVazios&) = delete;

private:
  // These refer to the engine's own members, so the object must stay a local that ends before the
  // engine does.
  std::unique_ptr<TSetNotifyEvents>& FEventos;
  QDate& FData;
  QDate FDataSalva;
  std::unique_ptr<TSetNotifyEvents> FSalvos;
};

// Asks the link question while the shared links data module lives, so that the dialog
// behind the event can list the candidate entries.
void PerguntaVinculo(const TSetNotifyEvents::TEvento& Evento, void* Sender, QVariant& Resposta)
{
  TdmVinculo* modulo = nullptr;
  GetDataModuleRef(modulo);
  // The release sits in a destructor because the event may throw; otherwise the reference taken
  // above would never be given back.
  struct TLibera {
    TdmVinculo* Modulo;
    ~TLibera() { ReleaseDataModuleRef(Modulo); }
  } libera{modulo};
  // Resposta carries the question text in and the answer out. The event is called without a test,
  // so callers check that a handler is set first.
  Evento(Sender, Resposta);
}

}  // namespace

// ---------------------------------------------------------------------------
// Queries and small steps

// The codes of the company's document types of kind Tipo.
QStringList TBaixa::CodigosTiposDocumento(int Tipo)
{
  // Returns an empty list when the company has no type of this kind; callers must test for that
  // before they build an IN filter from it.
  std::unique_ptr<TQXSQuery> q;
  try {
    // The first arg call fills %1 to %3 and the later ones take the lowest marker left. For
    // company 1 and Tipo 2 the text ends in WHERE CODCOLIGADA=1 AND EDEVOLUCAO=2.
    q = OpenSQLQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %3=%4 AND %5=%6")
                         .arg(QStringLiteral("CODTDO"), QStringLiteral("FTDO"), QStringLiteral("CODCOLIGADA"))
                         .arg(CodColigadaAtual())
                         .arg(QStringLiteral("EDEVOLUCAO"))
                         .arg(Tipo),
                     {});
  } catch (const Exception&) {
    // The message names only two kinds: 2 reads as advance and any other value as return.
    throw Exception(QStringLiteral("Erro ao abrir tabela de tipos de documentos de %1.")
                        .arg(Tipo == 2 ? QStringLiteral("Adiantamento") : QStringLiteral("Devolução")));
  }
  QStringList codigos;
  for (q->First(); !q->Eof(); q->Next())
    codigos << q->Fields(0)->AsString();
  return codigos;
}

namespace {

// The condition text over the codes, as plug-ins receive it.
QString TextoFiltroTipos(const QStringList& Codigos)
{
  // Codes A and O'B give AND (CODTDO='A' OR CODTDO='O''B'). No codes give an empty string, which
  // adds no condition.
  QStringList condicoes;
  for (QString codigo : Codigos) {
    // The codes become literals in SQL text here, so a quote inside one has to be doubled or it
    // would end the literal early.
    codigo.replace(u'\'', QStringLiteral("''"));
    condicoes << QStringLiteral("CODTDO='%1'").arg(codigo);
  }
  return condicoes.isEmpty() ? QString() : QStringLiteral("AND (") + condicoes.join(QStringLiteral(" OR ")) + u')';
}

// " AND CODTDO IN (:T1, ...)" with the codes appended to Valores.
QString FiltroTiposLigado(const QStringList& Codigos, QVariantList& Valores)
{
  // Two codes give AND CODTDO IN (:T1, :T2). An empty list would give IN (), which is not valid
  // SQL, so callers return or skip the query before that. The text holds only marker names, so a
  // percent sign in a code can't disturb later arg calls.
  QStringList marcas;
  for (const QString& codigo : Codigos) {
    // The number is taken from the size before the append, so markers start at :T1 and follow the
    // order in which the codes go into Valores.
    marcas << QStringLiteral(":T%1").arg(marcas.size() + 1);
    Valores << codigo;
  }
  return QStringLiteral("AND CODTDO IN (") + marcas.join(QStringLiteral(", ")) + u')';
}

}  // namespace

void TBaixa::FiltroTiposDocumento(int Tipo, QString& Filtro) { Filtro = TextoFiltroTipos(CodigosTiposDocumento(Tipo)); }

int TBaixa::TipoRelOrigem()
{
  // A negative value means "not read yet", while 0 is a valid cached answer: no relation of type 2
  // or 22. Whoever changes the current entry or its relations must set it back to -1, or the old
  // answer is used again.
  if (FVinculos.TipoRelOrigem < 0)
    FVinculos.TipoRelOrigem =
        ExecSQLValor(QStringLiteral("SELECT TIPOREL FROM FRELLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND "
                                    "TIPOREL IN (:3, :4)"),
                     {CodColigadaAtual(), bc::Inteiro(Lan(), "IDLAN"), 2, 22}, 0)
            .toInt();
  return FVinculos.TipoRelOrigem;
}

int TBaixa::AdiantamentoTipo22()
{
  // The cached relation type spares a second query in the usual case; 0 tells callers there is no
  // such advance.
  if (TipoRelOrigem() != 22)
    return 0;
  return ExecSQLValor(QStringLiteral("SELECT IDLANREL FROM FRELLAN (NOLOCK) WHERE IDLAN = :1 AND TIPOREL = :2 AND "
                                     "CODCOLIGADA = :3"),
                      {bc::Inteiro(Lan(), "IDLAN"), 22, CodColigadaAtual()}, 0)
      .toInt();
}

void TBaixa::AbateSaldoAdiantamento(int IdLan, Currency Dif)
{
  // The subtraction is done by the database on the value stored at that moment, so a figure read
  // earlier can't overwrite a newer balance.
  ExecSQLCommand(QStringLiteral("UPDATE FLAN SET VALORADIANTAMENTO = VALORADIANTAMENTO - :Dif WHERE CODCOLIGADA = "
                                ":Coligada AND IDLAN = :IdLan"),
                 {Dif.ToDouble(), CodColigadaAtual(), IdLan});
}

void TBaixa::Desvincula(int Tipo)
{
  const int idLan = bc::Inteiro(Lan(), "IDLAN");
  // the relations read for this settlement showed no advance link to remove
  if (Tipo == 2 && FVinculosLidos.IdLan == idLan && FVinculosLidos.SemVinculoComoOrigem)
    return;
  // the claim of the entry found no return pointing to it
  if (Tipo != 2 && FReivindicado.IdLan == idLan && !FReivindicado.Devolucoes)
    return;
  // For kind 2 the link is a row in FRELLAN and is deleted. For any other kind the link is the
  // IDDEVOLUCAO field on the returns themselves, so those entries stay and only the field is
  // cleared.
  if (Tipo == 2)
    ExecSQLCommand(QStringLiteral("DELETE FROM FRELLAN WHERE CODCOLIGADA = :Coligada AND       IDLAN       = :IDLan "
                                  "AND       TIPOREL     = :TipoRel"),
                   {CodColigadaAtual(), idLan, 2});
  else
    ExecSQLCommand(QStringLiteral(
                       "UPDATE FLAN SET IDDEVOLUCAO = NULL WHERE CODCOLIGADA = :Coligada AND IDDEVOLUCAO = :IDLan"),
                   {CodColigadaAtual(), idLan});
}

bool TBaixa::ExisteDevolucaoEmAberto()
{
  TDataSet* l = Lan();
  // An entry that is itself a return can't have returns linked to it.
  if (EhDevolucao(l))
    return false;
  const QStringList tipos = CodigosTiposDocumento(1);
  if (tipos.isEmpty())
    return false;
  QString hint;
  GetNoLockHint(hint);
  // CODCFO goes in first and the type codes are appended after it, in the order in which the
  // markers appear in the SQL.
  QVariantList valores{bc::Texto(l, "CODCFO")};
  const QString filtro = FiltroTiposLigado(tipos, valores);
  // A candidate has the opposite PAGREC: an entry with 1 looks for returns with 2, and any other
  // value looks for 1. It must be open, not blocked, and either free or already linked to this
  // entry, so an existing link also counts as available.
  const QString sql =
      QStringLiteral(
          "SELECT 1 FROM FLAN %1 WHERE CODCOLIGADA=%2 AND CODCOLCFO=%3 AND CODCFO=:CODCFO AND STATUSLAN=0 "
          "AND PAGREC=%4 %5 AND (IDDEVOLUCAO IS NULL OR IDDEVOLUCAO=%6) AND (NUMBLOQUEIOS = 0 OR "
          "NUMBLOQUEIOS IS NULL)")
          .arg(hint)
          .arg(CodColigadaAtual())
          .arg(bc::Inteiro(l, "CODCOLCFO"))
          .arg(bc::Inteiro(l, "PAGREC") == 1 ? 2 : 1)
          .arg(filtro)
          .arg(bc::Inteiro(l, "IDLAN"));
  return ExistsSQL(sql, valores);
}

bool TBaixa::ExisteAdiantamentoDisponivel()
{
  TDataSet* l = Lan();
  bool existe = false;
  // This literal text is kept only for the plug-in; the query below uses the bound form. It stays
  // empty when the entry is itself an advance or the company has no advance types.
  QString filtro;
  if (!EhAdiantamento(l)) {
    const QStringList tipos = CodigosTiposDocumento(2);
    if (!tipos.isEmpty()) {
      filtro = TextoFiltroTipos(tipos);
      QString hint;
      GetNoLockHint(hint);
      QVariantList valores{bc::Texto(l, "CODCFO")};
      const QString ligado = FiltroTiposLigado(tipos, valores);
      const int coligada = CodColigadaAtual();
      // Unlike returns, advances have the same PAGREC as the entry and are already settled
      // (STATUSLAN=1). One that is the target of a type 2 or 22 relation is taken, unless the type
      // 2 relation comes from this very entry. The company marker %2 occurs several times and one
      // arg call fills them all.
      const QString sql =
          QStringLiteral(
              "SELECT 1 FROM FLAN F %1 WHERE CODCOLIGADA=%2 AND CODCOLCFO=%3 AND CODCFO=:CODCFO AND "
              "STATUSLAN=1 AND PAGREC=%4 %5 AND (F.IDLAN NOT IN (SELECT R.IDLANREL FROM FRELLAN R (NOLOCK) "
              "WHERE F.IDLAN = R.IDLANREL AND (R.TIPOREL = 2 OR R.TIPOREL = 22) AND R.CODCOLIGADA = %2) OR "
              "F.IDLAN IN (SELECT R.IDLAN FROM FRELLAN R (NOLOCK) WHERE R.TIPOREL = 2 AND R.CODCOLIGADA = "
              "%2 AND R.IDLAN = %6 AND R.IDLANREL = F.IDLAN)) AND (NUMBLOQUEIOS = 0 OR NUMBLOQUEIOS IS "
              "NULL)")
              .arg(hint)
              .arg(coligada)
              .arg(bc::Inteiro(l, "CODCOLCFO"))
              .arg(bc::Inteiro(l, "PAGREC"))
              .arg(ligado)
              .arg(bc::Inteiro(l, "IDLAN"));
      existe = ExistsSQL(sql, valores);
    }
  }
  // The plug-in has the last word. It runs even when the query was skipped, and it starts from the
  // result found here, so leaving Resposta alone keeps that result.
  if (VinculoRegistrado(QStringLiteral("ccOnTemAdiantamento"))) {
    TPlgTemAdiantamento tem;
    tem.CodColCfo = bc::Inteiro(l, "CODCOLCFO");
    tem.CodColigada = CodColigadaAtual();
    tem.IdLan = bc::Inteiro(l, "IDLAN");
    tem.Condicao = filtro;
    tem.CodCfo = bc::Texto(l, "CODCFO");
    tem.Resposta = existe;
    QXSPlugin()->Commands()->Execute(QStringLiteral("ccOnTemAdiantamento"), false, &tem);
    existe = tem.Resposta;
  }
  return existe;
}

// ---------------------------------------------------------------------------
// Before the values

void TBaixa::RecalculaDevolucao(const QDate& Data)
{
  TDataSet* l = Lan();
  // Only returns linked at net value change with the date; with a cheque the stored amount stands.
  if (!ParametrosPecuno()->VincDevolucaoVrLiquido || PagoPorCheque(l))
    return;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND       "
                                             "IDDEVOLUCAO = :2 AND       STATUSLAN   = :3     "),
                              {bc::Inteiro(l, "CODCOLIGADA"), bc::Inteiro(l, "IDLAN"), 0});
  Currency soma;
  for (q->First(); !q->Eof(); q->Next())
    soma += CalculaValorLiquido(q.get(), nullptr, true, Data);
  // The sum must be stored before the adjustment, which reads VALORDEVOLUCAO back to work out the
  // ceiling.
  bc::SetValor(l, "VALORDEVOLUCAO", soma);
  AjustaValorDevolucao(true, soma);
}

// The return never takes more than the entry is worth before it, unless an advance also
// stands on the entry.
void TBaixa::AjustaValorDevolucao(bool Recalcula, Currency Valor)
{
  TDataSet* l = Lan();
  // Recalcula asks for a new calculation instead of GetValorLiquido. RecalculaDevolucao passes
  // true because it has just changed a field the net value depends on.
  const Currency liquido =
      Recalcula ? CalculaValorLiquido(l, FLan->TrbLan, true, FDataBaixa) : GetValorLiquido(FDataBaixa);
  // Adding the return back to the net value gives what the entry is worth before it. With 30
  // stored and a net value of 70 the base is 100, so a Valor of 120 is cut to 100, but kept at 120
  // if an advance is also present.
  const Currency base = bc::Valor(l, "VALORDEVOLUCAO") + liquido;
  bc::SetValor(l, "VALORDEVOLUCAO", base >= Valor || bc::Valor(l, "VALORADIANTAMENTO") > Currency() ? Valor : base);
  // the cached net value no longer holds
  FValoresLan.ValorAtualizado = Currency();
}

void TBaixa::VerificaDevolucao(bool Recalcula)
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  // another entry may have become current since the last decision
  FVinculos.TipoRelOrigem = -1;
  // All four fields are reset before the first return. A path that leaves early below then means
  // neither "settle" nor "unlink", and existing links are left as they are.
  FVinculos.TipoRelRelacionado = -1;
  FVinculos.DevolucoesRecusadas = false;
  FVinculos.DevolucaoAplica = false;
  // With returns switched off the links count as refused, and ProcessaVinculos removes them.
  if (!p->UsarDevolucao) {
    FVinculos.DevolucoesRecusadas = true;
    return;
  }
  // A cheque fixes the amount: nothing is asked or recalculated, and the stored value alone
  // decides.
  if (PagoPorCheque(l)) {
    FVinculos.DevolucaoAplica = bc::Valor(l, "VALORDEVOLUCAO") > Currency();
    return;
  }
  const bool tinhaValor = bc::Valor(l, "VALORDEVOLUCAO") != Currency();
  // The sign of the final amount decides. Above zero the returns are settled later; otherwise they
  // are refused and unlinked. It must run after the last change to VALORDEVOLUCAO.
  const auto decide = [&] {
    FVinculos.DevolucaoAplica = bc::Valor(l, "VALORDEVOLUCAO") > Currency();
    FVinculos.DevolucoesRecusadas = !FVinculos.DevolucaoAplica;
  };
  // With nobody to ask, an existing link is kept and only its value is brought up to the
  // settlement date.
  if (!FEventos->OnPergunta) {
    if (bc::Valor(l, "VALORDEVOLUCAO") > Currency())
      RecalculaDevolucao(FDataBaixa);
    decide();
    return;
  }
  const int tipo = TipoDoc(l);
  if (tipo != 1 && tipo != 2 && tipo != 3) {
    // An advance already on the entry rules out a return unless the parameters allow both on one
    // entry.
    if (bc::Valor(l, "VALORADIANTAMENTO") != Currency() && !p->UsarDevAdiMesmoLan)
      return;
    if (TipoRelOrigem() == 22)
      return;
    if (ClassificacaoSemVinculo(bc::Inteiro(l, "CLASSIFICACAO")))
      return;
    // An entry that already has a return value is asked about even if no candidate is found, so
    // that the link can still be changed. The test order also spares the query in that case.
    if (!tinhaValor && !ExisteDevolucaoEmAberto())
      return;
  }
  // Tells the handler which link is being asked about: 1 for returns, 2 for advances, 3 for credit
  // notes.
  FTipoPergunta = 1;
  QVariant resposta(
      QStringLiteral("Deseja Alterar a vinculação atual de Devolução deste lançamento?\rCaso "
                     "contrário, será mantido o vínculo existente, caso ele exista."));
  PerguntaVinculo(FEventos->OnPergunta, this, resposta);
  // Only answer 1 takes FValorVinculo, which the handler must have filled by then. Any other
  // answer keeps the old link but refreshes its value.
  if (resposta.toInt() == 1) {
    AjustaValorDevolucao(Recalcula, FValorVinculo);
  } else if (tinhaValor)
    RecalculaDevolucao(FDataBaixa);
  decide();
}

void TBaixa::AjustaValorAdiantamento(const QString& Moeda, Currency Valor)
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  // What the entry is worth before the advance, never below zero, because an advance can't take a
  // negative amount.
  Currency base = bc::Valor(l, "VALORADIANTAMENTO") + GetValorLiquido(FDataBaixa);
  if (base < Currency())
    base = Currency();
  // A link currency counts only with both parameters on and a non-blank code. The value is then
  // stored as given, without the ceiling, and no excess is recorded.
  const bool moedaVinculo = p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas && !Moeda.trimmed().isEmpty();
  if (Valor <= base || moedaVinculo)
    bc::SetValor(l, "VALORADIANTAMENTO", Valor);
  else {
    // With no advance stored yet, a net value of 80 and a Valor of 100, the field gets 80 and the
    // excess is 20. If the entry also has a return the field keeps 100, but the excess is still
    // 20.
    bc::SetValor(l, "VALORADIANTAMENTO", bc::Valor(l, "VALORDEVOLUCAO") > Currency() ? Valor : base);
    FVinculos.ExcessoAdiantamento = Valor - base;
  }
  // The field is cleared in the other case so that a currency from an earlier link doesn't
  // survive.
  if (moedaVinculo)
    bc::Campo(l, "MOEDAVINCULO")->SetAsString(Moeda);
  else
    bc::Campo(l, "MOEDAVINCULO")->Clear();
  FValoresLan.ValorAtualizado = Currency();
}

void TBaixa::VerificaAdiantamentos() { VerificaAdiantamento(); }

void TBaixa::VerificaAdiantamento()
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  // These are reset before any return. ExcessoAdiantamento is reset only further down, but an old
  // excess has no effect while AdiantamentoTipo22 is 0.
  FVinculos.AdiantamentosRecusados = false;
  FVinculos.AdiantamentoAplica = false;
  FVinculos.AdiantamentoTipo22 = 0;
  if (!p->UsarAdiantamento) {
    FVinculos.AdiantamentosRecusados = true;
    return;
  }
  if (PagoPorCheque(l)) {
    FVinculos.AdiantamentoAplica = bc::Valor(l, "VALORADIANTAMENTO") > Currency();
    return;
  }
  // This goes through the cached TipoRelOrigem, which is not reset here; VerificaDevolucao does
  // that, so it has to run first when another entry has become current.
  FVinculos.AdiantamentoTipo22 = AdiantamentoTipo22();
  FVinculos.ExcessoAdiantamento = Currency();
  // A type 22 relation is not open to change, so no question is asked. The stored amount is only
  // capped again, which also works out the excess to take off that advance.
  if (!FEventos->OnPergunta || FVinculos.AdiantamentoTipo22 != 0) {
    if (bc::Valor(l, "VALORADIANTAMENTO") > Currency()) {
      AjustaValorAdiantamento(bc::Texto(l, "MOEDAVINCULO"), bc::Valor(l, "VALORADIANTAMENTO"));
      FVinculos.AdiantamentoAplica = true;
    }
    return;
  }
  const int tipo = TipoDoc(l);
  if (tipo == 1 || tipo == 2 || tipo == 3)
    return;
  // The mirror of the rule for returns: one already on the entry rules out an advance unless both
  // are allowed.
  if (!(bc::Valor(l, "VALORDEVOLUCAO") == Currency() || p->UsarDevAdiMesmoLan))
    return;
  if (ClassificacaoSemVinculo(bc::Inteiro(l, "CLASSIFICACAO")))
    return;
  // An existing relation is enough to ask, since the user may want to change it; only without one
  // is the search for a free advance run.
  const int origem = TipoRelOrigem();
  if (!(origem == 2 || origem == 22) && !ExisteAdiantamentoDisponivel())
    return;
  FTipoPergunta = 2;
  QVariant resposta(
      QStringLiteral("Deseja Alterar a vinculação atual de Adiantamento deste lançamento?\rCaso "
                     "contrário, será mantido o vínculo existente, caso ele exista."));
  PerguntaVinculo(FEventos->OnPergunta, this, resposta);
  if (resposta.toInt() != 1) {
    if (bc::Valor(l, "VALORADIANTAMENTO") > Currency())
      AjustaValorAdiantamento(bc::Texto(l, "MOEDAVINCULO"), bc::Valor(l, "VALORADIANTAMENTO"));
  } else {
    AjustaValorAdiantamento(FMoedaVinculo, FValorVinculo);
    // The relations may have changed while the question was open, so the cached type is dropped
    // and read again. VerificaBaixaParcialAdiantamento depends on it.
    FVinculos.TipoRelOrigem = -1;
    TipoRelOrigem();
  }
  FVinculos.AdiantamentoAplica = true;
}

void TBaixa::VerificaNotaCredito()
{
  TDataSet* l = Lan();
  if (!ParametrosPecuno()->UsarNotaCredito || !EhNotaCredito(l))
    return;
  // Starting from 1 means that without a handler the stored VALORNOTACREDITO is accepted as it is.
  int resposta = 1;
  if (FEventos->OnPergunta) {
    FTipoPergunta = 3;
    QVariant valor;
    PerguntaVinculo(FEventos->OnPergunta, this, valor);
    resposta = valor.toInt();
    // Answer 1 takes the new value, 2 cancels the whole settlement through the exception below,
    // and anything else leaves the stored value unchanged.
    if (resposta == 1)
      bc::SetValor(l, "VALORNOTACREDITO", FValorVinculo);
  }
  if (resposta == 2)
    throw Exception(QStringLiteral("Processo cancelado pelo usuário - Baixa não será efetuada."));
}

// ---------------------------------------------------------------------------
// Before the entry is written

void TBaixa::PreencheDadosParcialVinculo(TDataSet* Vinculado, bool ComIdLan, int PagRec)
{
  // The fields can only be written while FValores is in edit state, whatever state the caller left
  // it in.
  bc::EditaSeParado(FValores);
  QString texto;
  PEuUtil::ValorDataPorTipo(ParametrosPecuno()->DataVencParcela, Vinculado, texto);
  QDateTime dia;
  // A date that is empty or can't be read leaves the due date already in FValores.
  if (!texto.isEmpty() && DbConvert::TryStrToDateTime(texto, dia))
    bc::Campo(FValores, "DataVencimento")->SetAsDateTime(dia);
  bc::Campo(FValores, "NumeroDocumento")->SetAsString(bc::Texto(Vinculado, "NUMERODOCUMENTO"));
  bc::Campo(FValores, "TipoDoc")->SetAsString(bc::Texto(Vinculado, "CODTDO"));
  bc::Campo(FValores, "PagRec")->SetAsInteger(PagRec);
  // Returns and advances record which entry the remainder comes from; the credit note check passes
  // false and leaves IdLanVinc alone.
  if (ComIdLan)
    bc::Campo(FValores, "IdLanVinc")->SetAsInteger(bc::Inteiro(Vinculado, "IDLAN"));
}

Currency TBaixa::ValorAdiantamentoVinculado(TDataSet* Adiantamento)
{
  const TPECXParametros* p = ParametrosPecuno();
  const Currency baixado = bc::Valor(Adiantamento, "VALORBAIXADO");
  if (p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas &&
      !bc::Texto(Adiantamento, "MOEDAVINCULO").trimmed().isEmpty()) {
    // The amount is brought back to the link currency at the quote of the day the advance was
    // settled: 500 at a quote of 5 counts as 100. A quote of zero falls through to the unconverted
    // amount instead of dividing by it.
    const double cotacao = CotacaoMoedaLancamento(Adiantamento, bc::Data(Adiantamento, "DATABAIXA"));
    if (cotacao != 0)
      return Currency(baixado.ToDouble() / cotacao);
  }
  return baixado;
}

void TBaixa::VerificaBaixaParcialVinculos()
{
  const TPECXParametros* p = ParametrosPecuno();
  // A credit note skips the advance check and gets its own.
  const bool notaCredito = EhNotaCredito(Lan());
  if (p->UsarDevolucao && FVinculos.DevolucaoAplica)
    VerificaBaixaParcialDevolucao();
  if (p->UsarAdiantamento && !notaCredito)
    VerificaBaixaParcialAdiantamento();
  if (p->UsarNotaCredito && notaCredito)
    VerificaNotaCreditoVinculada();
}

void TBaixa::VerificaBaixaParcialDevolucao()
{
  TDataSet* l = Lan();
  if (bc::Valor(l, "VALORDEVOLUCAO") == Currency())
    return;
  // Net or original value must be chosen by the same parameter as in BaixaDevolucoesVinculadas, or
  // the two would disagree on which return is partial.
  const bool liquido = ParametrosPecuno()->VincDevolucaoVrLiquido;
  const Currency total = Arredonda(bc::Valor(l, "VALORDEVOLUCAO") + FValorLiquidoAntes);
  Currency soma;
  const auto q = OpenSQLQuery(kSqlDevolucoesAbertas, {CodColigadaAtual(), bc::Inteiro(l, "IDLAN"), 0});
  for (q->First(); !q->Eof(); q->Next()) {
    if (total <= Arredonda(soma))
      break;
    soma += liquido ? CalculaValorLiquido(q.get(), nullptr, true, FDataBaixa) : bc::Valor(q.get(), "VALORORIGINAL");
    // With a total of 100 and returns of 30, 40 and 50, the sum goes 30, 70, 120. The third is the
    // partial one, with 20 left over, and the walk ends there.
    if (total < Arredonda(soma)) {
      FTipoBaixaParcialVinculo = 1;
      if (FEventos->OnDadosBaixaParcial) {
        PreencheDadosParcialVinculo(q.get(), true, bc::Inteiro(q.get(), "PAGREC"));
        QVariant resposta(QStringLiteral(" da devolução"));
        FEventos->OnDadosBaixaParcial(this, resposta);
        if (resposta.toInt() == 2)
          throw Exception(QStringLiteral("Baixa parcial da devolução não foi efetuada."));
      }
      break;
    }
  }
}

void TBaixa::VerificaBaixaParcialAdiantamento()
{
  TDataSet* l = Lan();
  // Only type 2 relations are walked here; for type 22 the excess is taken off the advance by
  // AbateSaldoAdiantamento.
  if (TipoRelOrigem() == 2) {
    Currency total = bc::Valor(l, "VALORADIANTAMENTO") + FValorLiquidoAntes;
    if (total < Currency())
      total = Currency();
    total = Arredonda(total);
    const int idLan = bc::Inteiro(l, "IDLAN");
    const auto q =
        OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE FLAN.CODCOLIGADA = :Coligada AND       "
                                    "FLAN.STATUSLAN   = :Status AND IDLAN IN ") +
                         SqlLanRelacionados(idLan, 2, 0) + QStringLiteral(" ORDER BY FLAN.VALORBAIXADO"),
                     {CodColigadaAtual(), 1});
    Currency soma;
    for (q->First(); !q->Eof(); q->Next()) {
      // The second part is for a total of zero. Without it 0 <= 0 would end the walk at once; with
      // it the first advance is still counted and, if it is worth anything, found to be partial
      // with its whole value left over.
      if (total <= Arredonda(soma) && !(total == Currency() && soma == Currency()))
        break;
      soma += ValorAdiantamentoVinculado(q.get());
      if (total < Arredonda(soma)) {
        FTipoBaixaParcialVinculo = 2;
        if (FEventos->OnDadosBaixaParcial) {
          PreencheDadosParcialVinculo(q.get(), true, bc::Inteiro(l, "PAGREC"));
          bc::Campo(FValores, "IdMov")->SetAsInteger(bc::Inteiro(q.get(), "IDMOV"));
          QVariant resposta(QStringLiteral(" do adiantamento"));
          FEventos->OnDadosBaixaParcial(this, resposta);
          if (resposta.toInt() == 2)
            throw Exception(QStringLiteral("Baixa parcial do adiantamento não foi efetuada."));
        }
        break;
      }
    }
  }
  // Runs whether or not a partial advance was found, so the plug-in can fill FValores in either
  // case.
  if (VinculoRegistrado(QStringLiteral("ccOnPreencheDadosBxParcialAdiant"))) {
    TPlgDadosBxParcialAdiant dados;
    dados.Valores = FValores;
    dados.Lancamento = l;
    QXSPlugin()->Commands()->Execute(QStringLiteral("ccOnPreencheDadosBxParcialAdiant"), false, &dados);
  }
}

void TBaixa::VerificaNotaCreditoVinculada()
{
  TDataSet* l = Lan();
  const Currency credito = bc::Valor(l, "VALORNOTACREDITO");
  if (credito == Currency())
    return;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA   = :Coligada AND       "
                                             "IDNOTACREDITO = :IDLan AND       STATUSLAN     = :Status ORDER BY "
                                             "VALORORIGINAL"),
                              {CodColigadaAtual(), bc::Inteiro(l, "IDLAN"), 0});
  QString recusados;
  Currency soma;
  for (q->First(); !q->Eof() && credito > soma; q->Next()) {
    TDataSet* v = q.get();
    // BAIXAAUTORIZADA blocks the entry only when it is filled with 0; null counts as authorised.
    const bool podeBaixar = bc::Inteiro(v, "STATUSLAN") == 0 && bc::Inteiro(v, "NFOUDUP") != 1 &&
                            bc::Inteiro(v, "NUMBLOQUEIOS") < 1 &&
                            (bc::Nulo(v, "BAIXAAUTORIZADA") || bc::Inteiro(v, "BAIXAAUTORIZADA") != 0);
    // Refused entries add nothing to the sum. They are gathered so that one message can name them
    // all, and the walk goes on to the next entry.
    if (!podeBaixar) {
      recusados += QStringLiteral("Ref.: \"%1\"\rNúmero documento: \"%2\"\r")
                       .arg(bc::Inteiro(v, "IDLAN"))
                       .arg(bc::Texto(v, "NUMERODOCUMENTO")) +
                   QString(100, u'-');
      continue;
    }
    soma += CalculaValorLiquido(v, nullptr, true, FDataBaixa, nullptr, false, credito);
    // The loop ends after this, since the credit is now covered. Unlike returns and advances, a
    // partial entry without a handler is an error here.
    if (credito < soma) {
      FTipoBaixaParcialVinculo = 3;
      if (!FEventos->OnDadosBaixaParcial)
        throw Exception(QStringLiteral("Erro - (Baixa parcial de lançamento vinculado)."));
      PreencheDadosParcialVinculo(v, false, bc::Inteiro(v, "PAGREC"));
      QVariant resposta(QStringLiteral(" de lançamento vinculado"));
      FEventos->OnDadosBaixaParcial(this, resposta);
      if (resposta.toInt() == 2)
        throw Exception(QStringLiteral("Baixa parcial de lançamento vinculado não foi efetuada."));
    }
  }
  // One refused entry met on the way is enough to stop, even if the others cover the credit.
  if (!recusados.isEmpty())
    throw Exception(QStringLiteral("O(s) seguinte(s) lançamento(s) não pode(m) ser baixado(s):\r") + recusados);
  // The linked entries must reach the credit: 90 against a credit of 100 is refused, an exact
  // match passes.
  if (credito > soma)
    throw Exception(QStringLiteral("O valor total líquido do(s) lançamento(s) vinculado(s) (%1) é menor que o valor "
                                   "líquido da Nota de Crédito (%2). \rUtilize a tela de Lançamentos para realizar "
                                   "vínculos.\rBaixa Cancelada.")
                        .arg(Formata(soma), Formata(credito)));
}

// ---------------------------------------------------------------------------
// After the entry is written

void TBaixa::ProcessaVinculos(bool EmMemoria)
{
  // The decisions are copied first because settling the returns runs other entries through the
  // same engine state; the steps after it must still see those made for this entry.
  const TEstadoVinculos estado = FVinculos;
  if (estado.DevolucoesRecusadas)
    Desvincula(4);
  if (estado.AdiantamentosRecusados)
    Desvincula(2);
  if (estado.DevolucaoAplica)
    BaixaDevolucoesVinculadas(EmMemoria);
  FVinculos = estado;
  if (estado.AdiantamentoAplica && ParametrosPecuno()->UsarAdiantamento && !EhNotaCredito(Lan()))
    ProcessaAdiantamentosVinculados();
  // Gives the unused part back on a type 22 advance: an excess of 20 lowers the VALORADIANTAMENTO
  // of that advance by 20.
  if (estado.AdiantamentoTipo22 != 0 && estado.ExcessoAdiantamento > Currency())
    AbateSaldoAdiantamento(estado.AdiantamentoTipo22, estado.ExcessoAdiantamento);
}

void TBaixa::BaixaDevolucoesVinculadas(bool EmMemoria)
{
  TDataSet* l = Lan();
  if (bc::Valor(l, "VALORDEVOLUCAO") == Currency())
    return;
  // Read now, together with the total and the cheque date, because the current entry changes as
  // each return is opened.
  const int idLan = bc::Inteiro(l, "IDLAN");
  const bool liquido = ParametrosPecuno()->VincDevolucaoVrLiquido;
  const Currency total = bc::Valor(l, "VALORDEVOLUCAO") + FValorLiquidoAntes;
  const QDate dataCheque = PagoPorCheque(l) ? bc::Data(l, "DATACHEQUE") : QDate();
  // the request's values belong to the entry, not to its returns; all come back at the end
  struct TPedido {
    TBaixa* B;
    TEstadoVinculos Estado;
    Currency LiquidoAntes, ValorBaixa, Desconto, Juros, Multa, Ops[8];
    bool Fixos, GeraParcela;
    int Excesso, Falta;
    // Each exchange saves the request's value and leaves a neutral one in its place, so an amount
    // typed for the entry isn't applied to its returns. The two destinations become -1, not 0.
    explicit TPedido(TBaixa* Baixa)
        : B(Baixa), Estado(Baixa->FVinculos), LiquidoAntes(Baixa->FValorLiquidoAntes),
          ValorBaixa(std::exchange(Baixa->FValorBaixa, Currency())),
          Desconto(std::exchange(Baixa->FDescontoInformado, Currency())),
          Juros(std::exchange(Baixa->FJurosInformado, Currency())),
          Multa(std::exchange(Baixa->FMultaInformada, Currency())),
          Fixos(std::exchange(Baixa->FValoresInformadosFixos, false)),
          GeraParcela(std::exchange(Baixa->FGeraParcela, false)), Excesso(std::exchange(Baixa->FDestinoExcesso, -1)),
          Falta(std::exchange(Baixa->FDestinoFalta, -1))
    {
      for (int n = 0; n < 8; ++n)
        Ops[n] = std::exchange(Baixa->FValorOpInformado[n], Currency());
    }
    // The object is declared before the try block, so this also runs when an error leaves through
    // the catch. FTipoBaixaParcialVinculo is not among the saved values, which lets the result set
    // at the end survive.
    ~TPedido()
    {
      B->FVinculos = Estado;
      B->FValorLiquidoAntes = LiquidoAntes;
      B->FValorBaixa = ValorBaixa;
      B->FDescontoInformado = Desconto;
      B->FJurosInformado = Juros;
      B->FMultaInformada = Multa;
      B->FValoresInformadosFixos = Fixos;
      B->FGeraParcela = GeraParcela;
      B->FDestinoExcesso = Excesso;
      B->FDestinoFalta = Falta;
      for (int n = 0; n < 8; ++n)
        B->FValorOpInformado[n] = Ops[n];
    }
    TPedido(const TPedido&) = delete;
    TPedido& operator=(const TPedido&) = delete;
  } pedido(this);
  Currency soma;
  int parcial = 0;
  try {
    // While this lives the returns are settled without questions. It also puts the date back if
    // the cheque date replaces it below.
    TEventosVazios vazios(FEventos, FDataBaixa);
    if (dataCheque.isValid())
      FDataBaixa = dataCheque;
    // read whole before any of them is settled
    QList<QPair<int, Currency>> devolucoes;
    {
      const auto q = OpenSQLQuery(kSqlDevolucoesAbertas, {CodColigadaAtual(), idLan, 0});
      for (q->First(); !q->Eof(); q->Next())
        devolucoes << qMakePair(bc::Inteiro(q.get(), "IDLAN"),
                                liquido ? CalculaValorLiquido(q.get(), nullptr, true, FDataBaixa)
                                        : bc::Valor(q.get(), "VALORORIGINAL"));
    }
    QList<int> soltos;
    for (const auto& [id, valor] : devolucoes) {
      // Once the total is used up the remaining returns are not settled but collected, to be
      // unlinked after the loop.
      if (!(total > soma)) {
        soltos << id;
        continue;
      }
      soma += valor;
      // A return worth nothing has nothing to settle, so it is unlinked too.
      if (valor <= Currency()) {
        soltos << id;
        continue;
      }
      if (EmMemoria) {
        if (!l->Locate(QStringLiteral("IDLAN"), id))
          throw Exception(QStringLiteral("Lançamento de devolução não encontrado."));
      } else {
        // The update writes the value already there; what matters is the row count. Anything but 1
        // means the return is no longer open, and the settlement stops.
        if (ExecSQLCommand(QStringLiteral("UPDATE FLAN SET STATUSLAN = 0 WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND "
                                          "STATUSLAN = 0"),
                           {CodColigadaAtual(), id}) != 1)
          throw Exception(QStringLiteral("A baixa não foi efetuada. O lançamento foi alterado por outro usuário."));
        FAbreLancamento(id);
        // Opening another entry may change the dataset behind Lan(), so the pointer is read again.
        l = Lan();
      }
      // Amounts and remainder left by the previous return are cleared before this one is
      // calculated.
      bc::EditaSeParado(FValores);
      InicializaValoresLan(FValoresLan);
      bc::SetValor(FValores, "DifBxParcial", Currency());
      // With a total of 100 and returns of 30 and 90, the second brings the sum to 120: it is
      // partial and 20 remains. At most one return can be partial, because the next ones find the
      // total used up.
      const bool ehParcial = Arredonda(total) < Arredonda(soma);
      if (ehParcial) {
        bc::SetValor(FValores, "ValorBruto", valor);
        FDifBxParcial = soma - total;
        parcial = id;
      }
      BaixaLancamentoSemCheque(false, false);
      if (ehParcial) {
        // The edit state is requested again because the settlement just run may have left it.
        // IdLanVinc names the return from which the remainder is made.
        bc::EditaSeParado(FValores);
        bc::Campo(FValores, "IdLanVinc")->SetAsInteger(id);
        FValores->Post();
      }
      if (!EmMemoria) {
        // the return is a settlement of its own: its own journal (Portuguese edition)
        QString diario, sequencia;
        GeraDiarioBaixa(diario, sequencia);
        FGravaLancamento(false);
      }
    }
    // Clears the link in the database; when working in memory the same is done on the dataset rows
    // below.
    if (!EmMemoria)
      for (int id : soltos)
        ExecSQLCommand(QStringLiteral("UPDATE FLAN SET IDDEVOLUCAO = NULL WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                       {CodColigadaAtual(), id});
    if (EmMemoria || soma == Currency()) {
      if (EmMemoria)
        l->Locate(QStringLiteral("IDLAN"), idLan);
      else
        FAbreLancamento(idLan);
      l = Lan();
      // Each Locate moves the dataset, so the entry itself is located again after this loop,
      // before its own fields are written.
      if (EmMemoria)
        for (int id : soltos)
          if (l->Locate(QStringLiteral("IDLAN"), id)) {
            l->Edit();
            bc::Campo(l, "IDDEVOLUCAO")->Clear();
            l->Post();
          }
      l->Locate(QStringLiteral("IDLAN"), idLan);
      // No return contributed anything, so the entry's own return amount is set to zero and,
      // outside memory mode, saved.
      if (soma == Currency()) {
        bc::EditaSeParado(l);
        bc::SetValor(l, "VALORDEVOLUCAO", Currency());
        l->Post();
        if (!EmMemoria)
          FGravaLancamento(false);
      }
    } else
      FAbreLancamento(idLan);
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao baixar lançamento(s) de devolução vinculado(s).\r (%1)").arg(e.Message()));
  }
  // the remainder of a return settled in part is made from that return
  FTipoBaixaParcialVinculo = parcial != 0 ? 1 : FTipoBaixaParcialVinculo;
}

void TBaixa::ProcessaAdiantamentosVinculados()
{
  TDataSet* l = Lan();
  // Remembered because FValores is edited below; the event code is written back at the end while
  // the dataset is still in edit state.
  const int codEvento = bc::Inteiro(FValores, "CodEvento");
  const int idLan = bc::Inteiro(l, "IDLAN");
  // The same total, order and stop rule as in VerificaBaixaParcialAdiantamento, so both pick the
  // same advance as the partial one. The advances are already settled; this step only records the
  // remainder and drops links that weren't needed.
  Currency total = bc::Valor(l, "VALORADIANTAMENTO") + FValorLiquidoAntes;
  if (total < Currency())
    total = Currency();
  total = Arredonda(total);
  try {
    TEventosVazios vazios(FEventos, FDataBaixa);
    const auto q =
        OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE FLAN.CODCOLIGADA = :Coligada AND       "
                                    "FLAN.STATUSLAN   = :Status AND IDLAN IN ") +
                         SqlLanRelacionados(idLan, 2, 0) + QStringLiteral(" ORDER BY FLAN.VALORBAIXADO"),
                     {CodColigadaAtual(), 1});
    Currency soma;
    QList<int> soltos;
    for (q->First(); !q->Eof(); q->Next()) {
      if (total <= Arredonda(soma) && !(total == Currency() && soma == Currency())) {
        soltos << bc::Inteiro(q.get(), "IDLAN");
        continue;
      }
      soma += ValorAdiantamentoVinculado(q.get());
      // With a total of 100 and advances of 60 and 70, the sum reaches 130 and 30 goes to
      // DifBxParcial. Any advance after that is unlinked.
      if (total < Arredonda(soma)) {
        bc::EditaSeParado(FValores);
        bc::SetValor(FValores, "ValorBruto", bc::Valor(q.get(), "VALORORIGINAL"));
        bc::SetValor(FValores, "DifBxParcial", soma - total);
        // the rest of this advance is made from it, also when no dialog named it
        bc::Campo(FValores, "IdLanVinc")->SetAsInteger(bc::Inteiro(q.get(), "IDLAN"));
        bc::Campo(FValores, "IdMov")->SetValue(bc::Campo(q.get(), "IDMOV")->Value());
      }
    }
    // Runs after the walk, so no relation is deleted while the query that depends on it is still
    // being read.
    for (int id : soltos) {
      try {
        ExecSQLCommand(QStringLiteral("DELETE FROM FRELLAN WHERE CODCOLIGADA = :Coligada AND       IDLAN       = "
                                      ":IDLan AND       IDLANREL    = :IDLanRel AND       TIPOREL     = :TipoRel"),
                       {CodColigadaAtual(), idLan, id, 2});
      } catch (const Exception& e) {
        throw Exception(
            QStringLiteral("Não foi possível desvincular lançamentos de adiantamento.\r (%1)").arg(e.Message()));
      }
    }
    if (bc::EmEdicao(FValores))
      bc::Campo(FValores, "CodEvento")->SetAsInteger(codEvento);
  } catch (const Exception& e) {
    // The inner message is already complete and passes through unwrapped. It is recognised by its
    // opening words, so the two texts must be changed together.
    if (e.Message().startsWith(QStringLiteral("Não foi possível desvincular")))
      throw;
    throw Exception(
        QStringLiteral("Erro ao processar lançamento(s) de adiantamento vinculado(s)\r (%1)").arg(e.Message()));
  }
}
