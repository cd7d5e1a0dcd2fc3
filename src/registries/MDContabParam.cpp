/*
 * Loads the accounting parameters of a company from CPARAM into one process-wide record and
 * answers from it. CarregaParametrosContabeis builds the record, fills gaps from company 0 and
 * from defaults, publishes it and only then adds the user's entry period, which is read from
 * GUSRPAR against the published values. The mask functions use that record and so reflect the last
 * load. The account lookups work apart from it, through two cached readers that LimpaCacheContas
 * drops.
 */
#include "MDContabParam.h"
#include "MDLookup.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSSQLUtils.h"
#include "QXSStringIni.h"
#include "db/TField.h"
#include <memory>

namespace {

// ParametrosContabeis hands this object out by reference and each load overwrites it in place, so
// a caller that keeps the reference sees the values of the company loaded last.
TRegParams gContabParam;

// The two account readers: made on first use, kept for the process.
std::unique_ptr<TLookupCache>& ContabParamCacheConta()
{
  static std::unique_ptr<TLookupCache> c;
  return c;
}
std::unique_ptr<TLookupCache>& ContabParamCacheGerencial()
{
  static std::unique_ptr<TLookupCache> c;
  return c;
}

// An empty result can mean a blank code, a table that does not exist, an account not found or an
// empty field; the caller cannot tell these apart.
QString ContabParamCampo(std::unique_ptr<TLookupCache>& Cache, const char* Tabela, int CodColigada,
                         const QString& CodConta, const QString& Campo)
{
  if (CodConta.isEmpty())
    return QString();
  // the accounting tables may not be there yet: no account is then found
  if (!Cache) {
    // The table is tested at each call until a reader exists, so a table created later is picked
    // up without a restart. Once the reader is made, the test is not repeated.
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    if (!ExisteTabela(db, QString::fromLatin1(Tabela)))
      return QString();
  }
  if (!Cache)
    Cache = std::make_unique<TLookupCache>(QString::fromLatin1(Tabela),
                                           QStringList{QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCONTA")});
  // The key values follow the order of the key columns given above: company, then account.
  TField* f = Cache->Campo({CodColigada, CodConta}, Campo);
  return f ? f->AsString() : QString();
}

QString ContabParamMascara(const QString (&Mascaras)[10], const QString& Codigo)
{
  // The first character chooses the mask: "3.1.02" takes mask 3, or mask 0 when mask 3 is empty. A
  // blank code or one that starts with a letter also takes mask 0. The range test keeps the index
  // within the ten entries.
  const QChar c = Codigo.isEmpty() ? QLatin1Char('0') : Codigo.at(0);
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && !Mascaras[c.unicode() - '0'].isEmpty())
    return Mascaras[c.unicode() - '0'];
  return Mascaras[0];
}

// A date kept as text: "yyyy-MM-dd" (a time may follow) or "dd/MM/yyyy".
QDate ContabParamData(const QString& Texto)
{
  const QString t = Texto.trimmed();
  // Cutting at ten characters drops a time: "2024-03-05 10:30" is read as 2024-03-05. "05/03/2024"
  // fails the ISO form and is read by the second pattern as the same day. Text that fits neither
  // gives an invalid date, not an exception.
  QDate d = QDate::fromString(t.left(10), Qt::ISODate);
  if (!d.isValid())
    d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
  return d;
}

// A date as the user's entry period keeps it.
QString ContabParamTextoData(const QDate& Data)
{
  return Data.isValid() ? Data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A text that must be a date: blank gives none, any other text that is no date raises.
QDate ContabParamDataExigida(const QString& Texto)
{
  if (Texto.trimmed().isEmpty())
    return QDate();
  const QDate d = ContabParamData(Texto);
  if (!d.isValid())
    throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(Texto));
  return d;
}

}  // namespace

// Tells whether the accounts of company 0 serve the other companies too. It is empty until someone
// assigns it, so test it before calling.
std::function<bool()> ContaGerencialGlobal;

TRegParams& ParametrosContabeis() { return gContabParam; }

// Returns true when at least one of the ten account masks has text or parameter 97 is on;
// management masks alone do not count.
bool CarregaParametrosContabeis(int CodColigada)
{
  // A negative argument stands for the current company.
  const int coligada = CodColigada < 0 ? CurrentCodColigada() : CodColigada;
  TRegParams p;
  p.CodColigada = coligada;
  // these two sets keep what the last load read until a row overwrites them
  for (int i = 0; i < 10; ++i)
    p.Inteiros3[i] = gContabParam.Inteiros3[i];
  for (int i = 0; i < 12; ++i)
    p.Textos55[i] = gContabParam.Textos55[i];
  p.Caractere94 = QStringLiteral("?");
  // Published once before the reads below: if one of them throws, the record already carries this
  // company's number and not the flags of the one loaded before.
  gContabParam = p;

  auto global =
      OpenSQLQuery(QStringLiteral("SELECT * FROM CPARAM WHERE CODCOLIGADA = 0 AND ID = :1 ORDER BY ID"), {138});
  // This flag is taken from company 0 alone, and the loop below skips id 138 for that reason. It
  // needs exactly 1, whereas the other flags accept any value but 0.
  p.Flag138Global = !global->Eof() && global->FieldByName(QStringLiteral("INTEIRO"))->AsInteger() == 1;
  global->Close();

  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM CPARAM WHERE CODCOLIGADA = :1 ORDER BY ID"), {coligada});
  bool lido24 = false, lido25 = false, lido74 = false, lido145 = false, algumaMascara = false;
  for (; !q->Eof(); q->Next()) {
    const int id = q->FieldByName(QStringLiteral("ID"))->AsInteger();
    const QString texto = q->FieldByName(QStringLiteral("TEXTO"))->AsString();
    const int inteiro = q->FieldByName(QStringLiteral("INTEIRO"))->AsInteger();
    const bool ligado = inteiro != 0;
    // The range is tested before id serves as an index; the ids listed here are left at their
    // defaults.
    if (id < 0 || id > 145 || id == 20 || id == 28 || id == 48 || id == 49 || id == 67 || (id >= 84 && id <= 89) ||
        id == 134 || id == 138 || id == 141)
      continue;
    p.Flag[id] = ligado;
    p.Inteiro[id] = inteiro;
    p.Texto[id] = texto;
    // Each group is indexed from its first id: id 115 lands in MascaraGerencial[2], the mask for
    // codes that start with 2.
    if (id <= 9) {
      p.MascaraConta[id] = texto;
      algumaMascara = algumaMascara || !texto.isEmpty();
    } else if (id <= 19) {
      p.Textos2[id - 10] = texto;
    } else if (id >= 30 && id <= 39) {
      p.Inteiros3[id - 30] = inteiro;
    } else if (id >= 55 && id <= 66) {
      p.Textos55[id - 55] = texto;
    } else if (id >= 113 && id <= 122) {
      p.MascaraGerencial[id - 113] = texto;
    } else if (id >= 123 && id <= 132) {
      p.Textos5[id - 123] = texto;
    }
    switch (id) {
    // The mark records that the row exists, even when its text is no date; company 0 is then not
    // asked for this end of the period.
    case 24:
      p.InicioPeriodo = ContabParamData(texto);
      lido24 = true;
      break;
    case 25:
      p.FimPeriodo = ContabParamData(texto);
      lido25 = true;
      break;
    case 26: p.UsaCentroCusto = ligado; break;
    case 27: p.CentroCustoObrigatorio = ligado; break;
    case 29: p.SegundaMoeda = ligado; break;
    case 41: p.PlanoContasCompartilhado = ligado; break;
    case 42: p.SemSaldoPorFilial = ligado; break;
    case 43: p.HistoricoObrigatorio = ligado; break;
    case 44: p.CodSegundaMoeda = texto.left(20); break;
    case 68: p.HistoricoComZeros = ligado; break;
    // Its value was already stored in Flag above; only the presence of the row is noted, because
    // absence has a default of its own after the loop.
    case 74: lido74 = true; break;
    case 78: p.Separador = texto.trimmed().left(1); break;
    case 79: p.SimboloMoeda = texto.trimmed().left(5); break;
    case 90: p.DataFechamento = ContabParamData(texto); break;
    case 94: p.Caractere94 = texto.trimmed().left(1); break;
    // This relies on the rows arriving in ID order: masks 0 to 9 have been read by now, so the
    // forty # signs replace them and are not overwritten by them.
    case 97:
      p.SemMascaras = ligado;
      if (ligado) {
        algumaMascara = true;
        for (int i = 0; i < 10; ++i)
          p.MascaraConta[i] = p.MascaraGerencial[i] = QString(40, QLatin1Char('#'));
      }
      break;
    case 98: p.HistoricoOuComplementoObrigatorio = ligado; break;
    case 106: p.FilialDoDocumento = ligado; break;
    case 107: p.PeriodosDiarioFechados = ligado; break;
    case 108: p.TamanhoSequenciaDiario = inteiro; break;
    case 110: p.MultiplasMoedas = ligado; break;
    case 145: lido145 = true; break;
    default: break;
    }
  }
  q->Close();
  // the period of company 0 serves a company that has none of its own
  if (!lido24 || !lido25) {
    auto g = OpenSQLQuery(QStringLiteral("SELECT ID, TEXTO FROM CPARAM WHERE CODCOLIGADA = 0 AND ID IN (24, 25)"), {});
    for (; !g->Eof(); g->Next()) {
      const int id = g->Fields(0)->AsInteger();
      // Each end is filled on its own: a company with row 24 but no row 25 keeps its start and
      // takes only the end from company 0.
      if (id == 24 && !lido24)
        p.InicioPeriodo = ContabParamData(g->Fields(1)->AsString());
      else if (id == 25 && !lido25)
        p.FimPeriodo = ContabParamData(g->Fields(1)->AsString());
    }
  }
  // The end falls back to 31 December of the present year. The start has no such default and may
  // stay invalid.
  if (!p.FimPeriodo.isValid())
    p.FimPeriodo = QDate(QDate::currentDate().year(), 12, 31);
  // Without a closing date the day before the period counts: a start of 2024-01-01 gives
  // 2023-12-31. It has to follow the fallback to company 0, which may have just supplied the
  // start.
  if (!p.DataFechamento.isValid() && p.InicioPeriodo.isValid())
    p.DataFechamento = p.InicioPeriodo.addDays(-1);
  // Defaults for absent rows have to wait for the end of the loop, when absence is certain: 74
  // counts as on, and 145 below copies 95, whose final value is known only now.
  if (!lido74)
    p.Flag[74] = true;
  if (!lido145)
    p.Flag[145] = p.Flag[95];
  if (p.Separador.isEmpty())
    p.Separador = QStringLiteral("-");
  if (p.SimboloMoeda.isEmpty())
    p.SimboloMoeda = EhPortugal() ? QStringLiteral("EUR ") : QStringLiteral("R$ ");
  // This must precede LePeriodoUsuario, which takes the company and the default period from the
  // global record and not from p.
  gContabParam = p;

  QString inicio, fim;
  bool bloqueado = false;
  RAUserSetup()->LePeriodoUsuario(QXSApplication() ? QXSApplication()->GetCodUsuario() : QString(), inicio, fim,
                                  bloqueado);
  // A blank text leaves the date invalid; any other text that is no date raises, with the
  // company's parameters already in place.
  gContabParam.InicioPeriodoUsuario = ContabParamDataExigida(inicio);
  gContabParam.FimPeriodoUsuario = ContabParamDataExigida(fim);
  gContabParam.BarraAlteracaoData = bloqueado;
  return algumaMascara;
}

TRAUserSetup* RAUserSetup()
{
  // The object is made on first use and lives as long as the process; callers must not delete the
  // pointer.
  static TRAUserSetup s;
  return &s;
}

void TRAUserSetup::LePeriodoUsuario(const QString& CodUsuario, QString& Inicio, QString& Fim, bool& Bloqueado)
{
  const TRegParams& par = gContabParam;
  const QString c = QString::number(par.CodColigada < 0 ? CurrentCodColigada() : par.CodColigada);
  const QString inicioPeriodo = ContabParamTextoData(par.InicioPeriodo);
  const QString fimPeriodo = ContabParamTextoData(par.FimPeriodo);
  const QString secao = QStringLiteral("PERIODOUSRLCTS");
  // the user code is bound, never written into the statement
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM GUSRPAR WHERE CODUSUARIO = :1 AND CODSISTEMA = 'C'"), {CodUsuario});
  // A user without a row of preferences gets the company's period and no block on changing dates.
  if (q->Eof()) {
    Inicio = inicioPeriodo;
    Fim = fimPeriodo;
    Bloqueado = false;
    return;
  }
  TStringIni ini;
  ini.SetText(q->FieldByName(QStringLiteral("PREFERENCIAS"))->AsString());
  q->Close();
  // The keys end in the company number: for company 3 the start is read from
  // PERIODOUSRLCTSINICIALCOLIGADA3.
  Inicio = ini.ReadString(secao, QStringLiteral("PERIODOUSRLCTSINICIALCOLIGADA") + c, QString());
  Fim = ini.ReadString(secao, QStringLiteral("PERIODOUSRLCTSFINALCOLIGADA") + c, QString());
  Bloqueado = ini.ReadString(QStringLiteral("BARRARALTERACAODATA"), QStringLiteral("BARRARALTERACAODATACOLIGADA") + c,
                             QStringLiteral("F")) == u"T";
  // The two dates count only as a pair: a start with a blank end is dropped as well, and both are
  // read again from the keys without a company number, with the company's period as the default.
  // Bloqueado keeps the value read for the company.
  if (Inicio.trimmed().isEmpty() || Fim.trimmed().isEmpty()) {
    Inicio = ini.ReadString(secao, QStringLiteral("PERIODOUSRLCTSINICIAL"), inicioPeriodo);
    Fim = ini.ReadString(secao, QStringLiteral("PERIODOUSRLCTSFINAL"), fimPeriodo);
  }
}

bool HistoricoTemMacro(const QString& Texto)
{
  return Texto.contains(QLatin1Char('#')) || Texto.contains(QLatin1Char('@'));
}

// Moeda is overwritten by the result, and a null one becomes an empty text. This reader and the
// one for the selling currency query CCONTA directly, so LimpaCacheContas has no bearing on them.
void MoedaCompraConta(int CodColigada, const QString& CodConta, QString& Moeda)
{
  Moeda = ExecSQLValor(QStringLiteral("SELECT MOEDACOMPRA FROM CCONTA WHERE CODCOLIGADA =:CODCOLIGADA AND  CODCONTA "
                                      "=:CODCONTA"),
                       {CodColigada, CodConta}, QVariant())
              .toString();
}

void MoedaVendaConta(int CodColigada, const QString& CodConta, QString& Moeda)
{
  Moeda = ExecSQLValor(QStringLiteral("SELECT MOEDAVENDA FROM CCONTA WHERE CODCOLIGADA =:CODCOLIGADA AND  CODCONTA "
                                      "=:CODCONTA"),
                       {CodColigada, CodConta}, QVariant())
              .toString();
}

void SQLNoLockCondicional(QString& Texto) { SQLNoLockHint(Texto); }

QString MascaraContaContabil(const QString& Codigo) { return ContabParamMascara(gContabParam.MascaraConta, Codigo); }

QString MascaraContaGerencial(const QString& Codigo)
{
  return ContabParamMascara(gContabParam.MascaraGerencial, Codigo);
}

QString GetCampoContaContabil(int CodColigada, const QString& CodConta, const QString& Campo)
{
  return ContabParamCampo(ContabParamCacheConta(), "CCONTA", CodColigada, CodConta, Campo);
}

QString GetCampoContaGerencial(int CodColigada, const QString& CodConta, const QString& Campo)
{
  return ContabParamCampo(ContabParamCacheGerencial(), "CGERENCIA", CodColigada, CodConta, Campo);
}

// The next lookup then tests the table again and starts a new reader.
void LimpaCacheContas()
{
  ContabParamCacheConta().reset();
  ContabParamCacheGerencial().reset();
}

// For company 3 with Global the text is "( CODCOLIGADA = 3 OR CODCOLIGADA = 0) AND ANALITICA = 1".
// The brackets are needed because AND binds tighter than OR; without them the non-analytic
// accounts of company 3 would pass.
QString FiltroContaGerencial(int CodColigada, bool Global)
{
  QString f = QStringLiteral("( %1 = %2").arg(QStringLiteral("CODCOLIGADA")).arg(CodColigada);
  if (Global)
    f += QStringLiteral(" OR %1 = %2").arg(QStringLiteral("CODCOLIGADA")).arg(0);
  f += QStringLiteral(") AND %1 = %2").arg(QStringLiteral("ANALITICA")).arg(1);
  return f;
}
