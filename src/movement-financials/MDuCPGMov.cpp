/*
 * Gathers what the calculation of instalments needs (payment condition, the party's due days,
 * holidays) and derives terms and values from the result. Carrega turns a cached condition into
 * the groups of a TcpgMD; TCondPagtoCotacao keeps one with its holidays, and SetCondicao followed
 * by Calcula must precede its readings of days, factor and present value. Due days are shared
 * within an operation, holidays across calls. TVencimentoCartao splits its value without a payment
 * condition.
 */
#include "MDuCPGMov.h"
#include "MDCacheAPI.h"
#include "PEuParam.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSData.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <algorithm>
#include <cmath>
#include <map>

namespace {

QChar CpgPrimeiroCaractere(const QString& Texto) { return Texto.isEmpty() ? QChar() : Texto.at(0); }

}  // namespace

void TcpgMD::Carrega(TcpgMD& Cpg, const QString& CodCpg, const TCacheCondPagtoItem& Cache, int PagRec)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  Cpg.Codigo = CodCpg;
  Cpg.ArredPrimOuUlt = CpgPrimeiroCaractere(Cache.ArredPrimOuUlt);
  Cpg.ArredDezOuCent = CpgPrimeiroCaractere(Cache.ArredDezOuCent);
  Cpg.ProximoMes = p && p->CpgFaturaProximoMes();
  Cpg.JurosComposto = Cache.JurosComposto;
  Cpg.TaxaJuros = Cache.TaxaJuros;
  // PagRec 2 takes the payable rule for due dates on non-working days; any other value takes the
  // receivable one.
  Cpg.RegraDiaNaoUtil =
      PagRec == 2 ? ParametrosPecuno()->AceitaVencFimSem : ParametrosPecuno()->AceitaVencFimSemReceber;
  Cpg.FixarDiaBase = p ? p->FixarDiaBaseVencimento() : 0;
  Cpg.DiasSemana = Cache.DiasVencSemana;
  // as many groups as have a positive share, from the first
  for (int n = 1; n <= Cache.NumVetCondicoes && n <= 5; ++n) {
    TVetorCondPagto v;
    Cache.GetParcela(n, v);
    // A group without fixed days has a null DiasFixos and is passed on with an empty list.
    Cpg.AdicionaItem(v.QuantasVezes, v.Prazo, v.PeriodoEmDias, v.DiasFixos ? *v.DiasFixos : QStringList(),
                     v.ContagemDias, v.Tipo, v.Valor);
  }
}

void TcpgMD::ExecutaRegraNegocio(TcpgMD& Cpg, const QString& CodCpg, int PagRec)
{
  try {
    const TCacheCondPagtoItem* cache = GetCondPagtoCache(CodCpg);
    // The empty exception just leads to the catch below, so a condition not found and a failed
    // load give the same message with the code.
    if (!cache)
      throw Exception(QString());
    Carrega(Cpg, CodCpg, *cache, PagRec);
  } catch (const std::exception&) {
    throw Exception(QStringLiteral("Falha na execução da regra de negócio da condição de pagamento %1.").arg(CodCpg));
  }
}

namespace {

const QString kDiasDaOperacao = QStringLiteral(
    "SELECT 0 AS GRUPO, DIASVENCSEMANA AS DIA FROM FCFODEF WHERE CODCOLIGADA = :1 AND CODCOLCFO = :2 "
    "AND CODCFO = :3 UNION ALL SELECT 1, DIA FROM TDIASFIXOSVENCFO WHERE CODCOLIGADA = :4 AND "
    "CODCOLCFO = :5 AND CODCFO = :6");

// The three values appear twice, once for each half of the union, in the order of :1 to :6.
// Storing and reading both build their key here; a difference between them would make the stored
// rows unfindable.
QVariantList ChaveDiasDaOperacao(int CodColCfo, const QString& CodCfo)
{
  const QVariant coligada(QXSApplication()->GetCodColigada());
  return {coligada, CodColCfo, CodCfo, coligada, CodColCfo, CodCfo};
}

}  // namespace

// Stores the party's rows for the operation without a query. No row of group 1 is written, so the
// caller must already know that the party has no fixed days.
void TCarenciaCfoMD::GuardaSemDiasFixos(int CodColCfo, const QString& CodCfo, bool DefaultsLido,
                                        const QVariant& DiasSemana)
{
  QList<QVariantList> linhas;
  if (DefaultsLido)
    linhas.append(QVariantList{QVariant(0), DiasSemana});
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  GuardaLinhasDaOperacao(kDiasDaOperacao, ChaveDiasDaOperacao(CodColCfo, CodCfo), linhas, db);
}

void TCarenciaCfoMD::CarregaDiasVencimento(TCarenciaCfoMD& Carencia, int CodColCfo, const QString& CodCfo)
{
  const TSqlValue coligada{QXSApplication()->GetCodColigada(), ftInteger};
  const TSqlValue colCfo{CodColCfo, ftInteger};
  const TSqlValue cfo{CodCfo, ftString};
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // the weekday (group 0) and the fixed days (group 1) in one reading, its rows read bare and
  // put in order here: the server spares a sort of a handful of rows
  // within an operation the party's days are read once for it
  QList<QVariantList> linhas;
  if (TLeiturasOperacao::Ativa())
    linhas = LinhasDaOperacao(kDiasDaOperacao, ChaveDiasDaOperacao(CodColCfo, CodCfo), db);
  else {
    const auto c =
        db->OpenCursor(QStringLiteral("SELECT 0 AS GRUPO, DIASVENCSEMANA AS DIA FROM FCFODEF WHERE "
                                      "CODCOLIGADA = ? AND CODCOLCFO = ? AND CODCFO = ? UNION ALL SELECT 1, "
                                      "DIA FROM TDIASFIXOSVENCFO WHERE CODCOLIGADA = ? AND CODCOLCFO = ? AND "
                                      "CODCFO = ?"),
                       {coligada, colCfo, cfo, coligada, colCfo, cfo});
    while (c->Fetch(64, linhas)) {
    }
  }
  bool semana = false;
  int diasSemana = 0;
  std::vector<std::pair<int, QString>> dias;
  for (const QVariantList& l : linhas) {
    const QVariant& dia = l.at(1);
    if (l.at(0).toInt() == 0) {
      // The first weekday row wins, and a null day counts as 0, the same as having no row.
      if (!semana)
        diasSemana = dia.isNull() ? 0 : dia.toInt();
      semana = true;
    } else
      dias.emplace_back(dia.toInt(), dia.toString());
  }
  // Sorted by number, not by text: "10", "5" and "20" become 5, 10, 20, while a text order would
  // put "10" first. The original text is what gets added.
  std::stable_sort(dias.begin(), dias.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Carencia.SetDiasSemana(diasSemana);
  for (const auto& d : dias)
    Carencia.AdicionaDia(d.second);
}

namespace {

// The holidays of each calendar as last read, kept until a holiday is saved (VersaoFeriados)
// or the database changes.
struct TFeriadosLidos {
  quint64 Versao = 0;
  QString Banco;
  QHash<QString, std::vector<TFeriado>> Calendarios;
};

// The reference points into the static cache, and a later call may clear or enlarge it; use it at
// once, as CarregaFeriados does, and do not keep it.
const std::vector<TFeriado>& FeriadosDoCalendario(const QString& CodCalendario)
{
  static TFeriadosLidos lidos;
  const quint64 versao = VersaoFeriados();
  // A change of version or database drops all calendars together, since the stored rows carry no
  // mark of which reading they came from.
  if (versao != lidos.Versao || DefaultDatabaseName != lidos.Banco) {
    lidos.Calendarios.clear();
    lidos.Versao = versao;
    lidos.Banco = DefaultDatabaseName;
  }
  if (auto it = lidos.Calendarios.constFind(CodCalendario); it != lidos.Calendarios.constEnd())
    return *it;
  QString hint;
  GetNoLockHint(hint);
  const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM GFERIADO ") + hint +
                                  QStringLiteral(" WHERE CODCALENDARIO=:CODCALENDARIO AND FERIADO='T'"),
                              {CodCalendario});
  std::vector<TFeriado> feriados;
  TField* calendario = q->FieldByName(QStringLiteral("CODCALENDARIO"));
  TField* nome = q->FieldByName(QStringLiteral("NOME"));
  TField* tipo = q->FieldByName(QStringLiteral("TIPO"));
  TField* inicio = q->FieldByName(QStringLiteral("HORAINICIO"));
  TField* fim = q->FieldByName(QStringLiteral("HORAFINAL"));
  TField* dia = q->FieldByName(QStringLiteral("DIAFERIADO"));
  for (; !q->Eof(); q->Next())
    feriados.push_back(TFeriado{calendario->AsString(), dia->AsDateTime().date(), nome->AsString(), fim->AsInteger(),
                                inicio->AsInteger(), true, tipo->AsString()});
  // A calendar without holidays is stored as an empty list, so it is not queried again either.
  return *lidos.Calendarios.insert(CodCalendario, std::move(feriados));
}

}  // namespace

void CarregaFeriados(TCacheFeriado& Cache, const QString& CodCalendario)
{
  for (const TFeriado& f : FeriadosDoCalendario(CodCalendario))
    Cache.AdicionaFeriado(f.CodCalendario, f.Nome, f.Tipo, f.Feriado, f.HoraInicio, f.HoraFinal, f.DiaFeriado);
}

void CarregaFeriadosCalendarioPadrao(TCacheFeriado& Cache)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  CarregaFeriados(Cache, p ? p->CodCalendario() : QString());
}

int DecimaisValoresCondicao()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const int d = p ? p->NumDecValores() : 0;
  // Missing parameters and a count of zero or less both fall back to 2 decimals.
  return d > 0 ? d : 2;
}

TCondPagtoCotacao::TCondPagtoCotacao() { CarregaFeriadosCalendarioPadrao(FFeriados); }

void TCondPagtoCotacao::SetCondicao(const QString& CodCpg)
{
  // Setting the same code again keeps the loaded condition, even if its cache entry has changed
  // since.
  if (CodCpg == FCpg.Codigo)
    return;
  FCache = GetCondPagtoCache(CodCpg);
  FCpg.Limpa();
  FCpg.Codigo = CodCpg;
  // A code not found leaves the condition with its code and no groups.
  if (FCache)
    TcpgMD::Carrega(FCpg, CodCpg, *FCache, 2);
}

void TCondPagtoCotacao::Calcula(Currency Valor)
{
  Limpa();
  FBase = QDateTime::currentDateTime();
  CalculaParcelas(FCpg, DecimaisValoresCondicao(), true, &FCarencia, &FFeriados, FBase.date(), Valor);
}

int TCondPagtoCotacao::DiasAteUltimaParcela(const QDate& Hoje) const
{
  // Without instalments the term is 0. Otherwise it runs to the instalment with the highest number
  // and is negative when that date is already past.
  if (NumParcelas() == 0)
    return 0;
  const QDate hoje = Hoje.isNull() ? QDate::currentDate() : Hoje;
  return int(hoje.daysTo(const_cast<TCondPagtoCotacao*>(this)->GetParcela(NumParcelas()).Vencimento));
}

Currency TCondPagtoCotacao::FatorPrazo(const QDate& Hoje) const
{
  const int d = DiasAteUltimaParcela(Hoje);
  if (d < 0)
    return Currency(1);
  // The integer division counts whole periods of 30 days: with a Taxa of 0.001 and 65 days, the
  // factor is 1.03 squared, 1.0609. Up to 29 days it stays 1.
  return Currency(double(std::pow(1.0L + 30.0L * Taxa, d / 30)));
}

long double TCondPagtoCotacao::ValorPresente(const QDate& Hoje) const
{
  const QDate hoje = Hoje.isNull() ? QDate::currentDate() : Hoje;
  auto* self = const_cast<TCondPagtoCotacao*>(this);
  long double face = 0;
  std::map<qint64, long double> dias;
  for (int i = 1; i <= NumParcelas(); ++i) {
    const TParcela& p = self->GetParcela(i);
    const qint64 d = hoje.daysTo(p.Vencimento);
    // What is due today or earlier enters at face value; only later instalments are discounted.
    if (d <= 0)
      face += p.Valor.ToDouble();
    else
      dias[d] += p.Valor.ToDouble();
  }
  long double vp = 0;
  for (const auto& [d, valor] : dias)
    vp += valor / std::pow(1.0L + Taxa, (long double)d);
  return face + vp;
}

void TVencimentoCartao::Calcula(int Intervalo, int Quantidade, Currency Taxa, Currency TaxaPrimeira,
                                const QDate& DataBase, Currency Valor)
{
  FParcelas.clear();
  // A quantity below 1 becomes a single instalment, which also avoids a division by zero.
  const int n = Quantidade < 1 ? 1 : Quantidade;
  const Currency parcela = TruncaPara(Valor / Currency(n), 2);
  // The cents lost by truncation go to the first instalment: 100.00 in three gives 33.33 each and
  // 0.01 left, so 33.34, 33.33 and 33.33.
  const Currency resto = TruncaPara(Valor - Currency(n) * parcela, 2);
  for (int i = 1; i <= n; ++i) {
    auto p = std::make_unique<TParcelaCartao>();
    // The first due date is one full interval after the base date: with 30 days they fall on days
    // 30, 60 and 90.
    p->Vencimento = QDateTime(DataBase.addDays(qint64(i) * Intervalo), QTime(0, 0));
    p->Valor = i == 1 ? parcela + resto : parcela;
    p->Taxa = i == 1 ? TaxaPrimeira : Taxa;
    // The fee is truncated, not rounded: 2.5% of 33.34 is 0.8335 and becomes 0.83.
    p->ValorTaxa = TruncaPara(p->Valor * p->Taxa / Currency(100), 2);
    FParcelas.push_back(std::move(p));
  }
}
