#include "MDContabParam.h"
#include "MDLookup.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <memory>

namespace {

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

QString ContabParamCampo(std::unique_ptr<TLookupCache>& Cache, const char* Tabela, int CodColigada,
                         const QString& CodConta, const QString& Campo)
{
  if (CodConta.isEmpty())
    return QString();
  // the accounting tables may not be there yet: no account is then found
  if (!Cache) {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    if (!ExisteTabela(db, QString::fromLatin1(Tabela)))
      return QString();
  }
  if (!Cache)
    Cache = std::make_unique<TLookupCache>(QString::fromLatin1(Tabela),
                                           QStringList{QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCONTA")});
  TField* f = Cache->Campo({CodColigada, CodConta}, Campo);
  return f ? f->AsString() : QString();
}

QString ContabParamMascara(const QString (&Mascaras)[10], const QString& Codigo)
{
  const QChar c = Codigo.isEmpty() ? QLatin1Char('0') : Codigo.at(0);
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && !Mascaras[c.unicode() - '0'].isEmpty())
    return Mascaras[c.unicode() - '0'];
  return Mascaras[0];
}

// A date kept as text: "yyyy-MM-dd" (a time may follow) or "dd/MM/yyyy".
QDate ContabParamData(const QString& Texto)
{
  const QString t = Texto.trimmed();
  QDate d = QDate::fromString(t.left(10), Qt::ISODate);
  if (!d.isValid())
    d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
  return d;
}

}  // namespace

std::function<bool()> ContaGerencialGlobal;

TRegParams& ParametrosContabeis() { return gContabParam; }

bool CarregaParametrosContabeis(int CodColigada)
{
  const int coligada = CodColigada < 0 ? CurrentCodColigada() : CodColigada;
  TRegParams p;
  p.CodColigada = coligada;
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT ID, TEXTO, INTEIRO, CODCOLIGADA FROM CPARAM WHERE CODCOLIGADA IN (0, :1) "
                                  "ORDER BY CODCOLIGADA, ID"),
                   {coligada});
  QString gerenciais[10];
  for (; !q->Eof(); q->Next()) {
    const int id = q->FieldByName(QStringLiteral("ID"))->AsInteger();
    const QString texto = q->FieldByName(QStringLiteral("TEXTO"))->AsString();
    if (id == 24 || id == 25) {
      // company 0's period unless the company's own row follows
      (id == 24 ? p.InicioPeriodo : p.FimPeriodo) = ContabParamData(texto);
      continue;
    }
    if (q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() != coligada)
      continue;
    const bool ligado = q->FieldByName(QStringLiteral("INTEIRO"))->AsInteger() != 0;
    if (id >= 0 && id <= 9)
      p.MascaraConta[id] = texto;
    else if (id >= 113 && id <= 122)
      gerenciais[id - 113] = texto;
    else if (id == 41)
      p.PlanoContasCompartilhado = ligado;
    else if (id == 68)
      p.HistoricoComZeros = ligado;
    else if (id == 97)
      p.SemMascaras = ligado;
  }
  if (p.SemMascaras)
    for (QString& m : p.MascaraConta)
      m = QString(40, QLatin1Char('#'));
  for (int i = 0; i < 10; ++i)
    p.MascaraGerencial[i] = !gerenciais[i].isEmpty() || !p.SemMascaras ? gerenciais[i] : QString(40, QLatin1Char('#'));
  bool algumaMascara = p.SemMascaras;
  for (const QString& m : p.MascaraConta)
    algumaMascara = algumaMascara || !m.isEmpty();
  gContabParam = p;
  return algumaMascara;
}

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

void LimpaCacheContas()
{
  ContabParamCacheConta().reset();
  ContabParamCacheGerencial().reset();
}

QString FiltroContaGerencial(int CodColigada, bool Global)
{
  QString f = QStringLiteral("( %1 = %2").arg(QStringLiteral("CODCOLIGADA")).arg(CodColigada);
  if (Global)
    f += QStringLiteral(" OR %1 = %2").arg(QStringLiteral("CODCOLIGADA")).arg(0);
  f += QStringLiteral(") AND %1 = %2").arg(QStringLiteral("ANALITICA")).arg(1);
  return f;
}
