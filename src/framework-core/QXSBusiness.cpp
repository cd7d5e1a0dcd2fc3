/*
 * Holds shared business rules: amounts in words, document check digits, currency quotations,
 * probes for columns, report-group access and default values for complementary tables. The
 * functions keep no state of their own; country, company, system, permission service and user come
 * from the application context, and data comes through the query routines of QXSBDE.h. Most
 * failures are raised as exceptions with Portuguese texts, while the validators and the column
 * probe answer false. Money in words runs from rounding to text, through groups of three digits,
 * to joined words. Defaults are read as "NAME=value" lines whose order decides which company's
 * value wins.
 */
#include "QXSBusiness.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSFloatText.h"
#include "QXSLeituras.h"
#include "QXSPermission.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "os/DLLInscE32.h"
#include <QtCore/QRegularExpression>
#include <cmath>
#include <optional>

// ---------------------------------------------------------------------------------------
// Amounts in words

namespace {

// Entry 0 is empty on purpose: Junta drops the joiner beside an empty word, so 30 gives "TRINTA"
// and not "TRINTA E ".
const char* const Unidades[10] = {"", "UM", "DOIS", "TRES", "QUATRO", "CINCO", "SEIS", "SETE", "OITO", "NOVE"};
const char* const DezADezenove[10] = {"DEZ",    "ONZE",      "DOZE",      "TREZE",   "QUATORZE",
                                      "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
const char* const Dezenas[10] = {"",          "DEZ",      "VINTE",   "TRINTA",  "QUARENTA",
                                 "CINQUENTA", "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
// Whole words for 20 to 29, so the AposDezena joiner applies only from 30 up.
const char* const VinteAVinteENove[10] = {"VINTE",          "VINTE E UM",    "VINTE E DOIS", "VINTE E TRES",
                                          "VINTE E QUATRO", "VINTE E CINCO", "VINTE E SEIS", "VINTE E SETE",
                                          "VINTE E OITO",   "VINTE E NOVE"};
const char* const Centenas[10] = {"",           "CENTO",      "DUZENTOS",   "TREZENTOS",  "QUATROCENTOS",
                                  "QUINHENTOS", "SEISCENTOS", "SETECENTOS", "OITOCENTOS", "NOVECENTOS"};
// Scale words of the groups from trillions to thousands: singular, plural.
const char* const Escalas[4][2] = {{"TRILHAO", "TRILHOES"},
                                   {"BILHAO", "BILHOES"},
                                   {"MILHAO", "MILHOES"},
                                   {"MIL", "MIL"}};

// Fifteen digits, which is exactly the five groups of three that NumeroPorExtenso splits a number
// into. A larger limit needs another row in Escalas and a longer group array.
constexpr qint64 MaiorNumero = 999'999'999'999'999;
constexpr int Portugal = 1;
constexpr int Mexico = 2;

// The joiners that differ by country. The words themselves come from the same tables for every
// country.
struct TJuncoes {
  QString AposDezena;  // before a units word after tens
  QString Dezena;  // before the tens part
  QString AposCentena;  // before a units word after hundreds
  QString SeparadorGrupo;
  QString JuncaoGrupo;
  QString JuncaoFracao;  // between the whole part and the fraction
};

// Any country other than Mexico gets the " E " and ", " joiners; Portugal differs only later, in
// ValorPorExtenso.
TJuncoes Juncoes(int Pais)
{
  if (Pais == Mexico) {
    const QString b = QStringLiteral(" ");
    return {QStringLiteral(" y "), b, b, b, b, b};
  }
  const QString e = QStringLiteral(" E ");
  return {e, e, e, QStringLiteral(", "), e, e};
}

QString W(const char* Word) { return QString::fromLatin1(Word); }

// A and B joined by J; an empty side drops the joiner.
QString Junta(const QString& A, const QString& B, const QString& J)
{
  if (A.isEmpty())
    return B;
  if (B.isEmpty())
    return A;
  return A + J + B;
}

// Words for one group of 0 to 999, without its scale word; 0 gives an empty text. With the default
// joiners 345 splits into c=3, t=4, u=5 and gives "TREZENTOS E QUARENTA E CINCO".
QString GrupoPorExtenso(int G, const TJuncoes& J)
{
  // Exactly 100 has a word of its own; 101 to 199 use "CENTO" from the table.
  if (G == 100)
    return QStringLiteral("CEM");
  const int c = G / 100, t = G / 10 % 10, u = G % 10;
  const QString centena = W(Centenas[c]);
  QString r;
  if (t == 0)
    r = Junta(centena, W(Unidades[u]), J.AposCentena);
  else if (t == 1)
    r = Junta(centena, W(DezADezenove[u]), J.Dezena);
  else if (t == 2)
    r = Junta(centena, W(VinteAVinteENove[u]), J.Dezena);
  else
    r = Junta(centena, Junta(W(Dezenas[t]), W(Unidades[u]), J.AposDezena), J.Dezena);
  return r.trimmed();
}

// Raises the conversion error for a number that cannot be worded, and never returns, so callers go
// on without a check of their own.
[[noreturn]] void ForaDaFaixa(const QString& Text)
{
  throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Text));
}

}  // namespace

QString NumeroPorExtenso(qint64 Numero) { return NumeroPorExtenso(Numero, PlenorbQX()->GetPais()); }

// Splits the number into groups of three digits and words each non-zero group with its scale. Zero
// has no non-zero group and gives an empty text; a negative number or one above MaiorNumero
// raises.
QString NumeroPorExtenso(qint64 Numero, int Pais)
{
  if (Numero < 0 || Numero > MaiorNumero)
    ForaDaFaixa(QString::number(Numero));
  const TJuncoes j = Juncoes(Pais);
  int grupos[5];
  qint64 n = Numero;
  // Filled from the right: 2000050 becomes {0, 0, 2, 0, 50}, so index 4 holds the units and
  // indexes 0 to 3 match the rows of Escalas.
  for (int i = 4; i >= 0; --i) {
    grupos[i] = int(n % 1000);
    n /= 1000;
  }
  QString r;
  for (int i = 0; i < 5; ++i) {
    const int g = grupos[i];
    if (!g)
      continue;
    QString texto = GrupoPorExtenso(g, j);
    if (i < 4)
      texto += u' ' + W(Escalas[i][g == 1 ? 0 : 1]);
    if (!r.isEmpty()) {
      bool seguem = false;
      for (int k = i + 1; k < 5; ++k)
        seguem = seguem || grupos[k] != 0;
      // The last non-zero group takes JuncaoGrupo when it is below 100 or a round hundred,
      // otherwise SeparadorGrupo. So 1100 gives "UM MIL E CEM" but 1234 gives "UM MIL, DUZENTOS E
      // TRINTA E QUATRO".
      const bool juntaComE = (g < 100 || g % 100 == 0) && !seguem;
      r += juntaComE ? j.JuncaoGrupo : j.SeparadorGrupo;
    }
    r += texto;
  }
  return r.trimmed();
}

QString ValorPorExtenso(long double Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                        const QString& FracaoSingular, const QString& FracaoPlural)
{
  return ValorPorExtenso(Valor, UnidadeSingular, UnidadePlural, FracaoSingular, FracaoPlural, PlenorbQX()->GetPais());
}

// Words an amount as whole part, unit, fraction and fraction unit. A zero part is left out with
// its unit, so 0 gives an empty text, except for Mexico, where the fraction is written even when
// it is 0.
QString ValorPorExtenso(long double Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                        const QString& FracaoSingular, const QString& FracaoPlural, int Pais)
{
  // Infinities and NaN must be stopped here, since the text below could not be split into digits.
  if (!std::isfinite(Valor) || Valor < 0)
    ForaDaFaixa(GeneralText(Valor, 15, u','));
  // Whole part and cents are cut from the rounded decimal text, not computed from the binary
  // value, where truncation could lose a cent. 1234.5 becomes "1234.50", giving 1234 and 50.
  const QString texto = FixedText(DecimalDigits(ArredondaStrWrap(Valor, 2), 18), 2, u'.');
  const qsizetype ponto = texto.indexOf(u'.');
  const QString inteiroTexto = texto.left(ponto);
  // Checked on the text, before the conversion: more than 15 digits would exceed MaiorNumero and
  // could even overflow qint64.
  if (inteiroTexto.size() > 15)
    ForaDaFaixa(inteiroTexto);
  const qint64 inteiro = inteiroTexto.toLongLong();
  const int fracao = texto.mid(ponto + 1, 2).toInt();
  const TJuncoes j = Juncoes(Pais);

  QString parteInteira;
  if (inteiro) {
    parteInteira = NumeroPorExtenso(inteiro, Pais) + u' ' + (inteiro == 1 ? UnidadeSingular : UnidadePlural);
    // True only when the thousands group is exactly 1: 1500 and 2001500 qualify, 21000 does not,
    // so "VINTE E UM MIL" keeps its "UM".
    if (Pais == Portugal && inteiro / 1000 % 1000 == 1) {
      // Portugal writes "MIL", not "UM MIL".
      const QString um = W(Unidades[1]);
      // The character after "MIL" is part of the search so that "UM MILHAO" is not hit. A space
      // always follows a closing "MIL", because the unit name has already been appended.
      for (const QString& fim : {QStringLiteral(" "), QStringLiteral(",")}) {
        const QString de = um + QStringLiteral(" MIL") + fim;
        const qsizetype p = parteInteira.indexOf(de);
        if (p >= 0)
          parteInteira.replace(p, de.size(), QStringLiteral("MIL") + fim);
      }
    }
  }
  QString parteFracao;
  // Mexico writes the cents as two digits over 100: 5 gives "05/100 m.n.". The fraction unit names
  // are not used there.
  if (Pais == Mexico)
    parteFracao = QStringLiteral("%1/100 m.n.").arg(fracao, 2, 10, QLatin1Char('0'));
  else if (fracao)
    parteFracao = NumeroPorExtenso(fracao, Pais) + u' ' + (fracao == 1 ? FracaoSingular : FracaoPlural);
  return Junta(parteInteira, parteFracao, j.JuncaoFracao);
}

// Raw() counts ten-thousandths, so a raw 12345 is 1.2345 before the rounding to two places.
QString ValorPorExtenso(Currency Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                        const QString& FracaoSingular, const QString& FracaoPlural)
{
  return ValorPorExtenso((long double)Valor.Raw() / 10000.0L, UnidadeSingular, UnidadePlural, FracaoSingular,
                         FracaoPlural);
}

void ValorPorExtenso(QString& Texto, long double Valor, const QString& UnidadeSingular, const QString& UnidadePlural,
                     const QString& FracaoSingular, const QString& FracaoPlural)
{
  Texto = ValorPorExtenso(Valor, UnidadeSingular, UnidadePlural, FracaoSingular, FracaoPlural);
}

// ---------------------------------------------------------------------------------------
// Tax numbers

QString SomenteDigitos(const QString& Texto)
{
  QString r;
  for (QChar c : Texto)
    if (c.unicode() >= u'0' && c.unicode() <= u'9')
      r += c;
  return r;
}

namespace {

// Keeps at most 20 digits. That is longer than any length the validators accept, so an overlong
// text still fails their size test.
QList<int> Digitos(const QString& Texto)
{
  QList<int> d;
  for (QChar c : SomenteDigitos(Texto).left(20))
    d << c.unicode() - u'0';
  return d;
}

// Weighted sum of the first Weights.size() digits.
int Soma(const QList<int>& D, std::initializer_list<int> Weights)
{
  int s = 0, i = 0;
  for (int w : Weights)
    s += D[i++] * w;
  return s;
}

// Modulo 11 check digit: remainders 0 and 1 give 0, the others 11 minus the remainder. A sum of
// 162 leaves 8 and gives 3.
int DigitoMod11(int Soma)
{
  const int r = Soma % 11;
  return r < 2 ? 0 : 11 - r;
}

}  // namespace

// Punctuation is ignored; exactly eleven digits must remain. For 111444777 the first sum is 162,
// digit 3; the second also covers that 3, making 204, remainder 6, digit 5, so 111.444.777-35
// passes.
bool ValidaCPF(const QString& Texto)
{
  const QList<int> d = Digitos(Texto);
  if (d.size() != 11)
    return false;
  // Eleven equal digits pass the check digits but are no taxpayer's number.
  if (d.count(d[0]) == 11)
    return false;
  const int s1 = Soma(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
  // Ten weights: the nine base digits and the first check digit d[9], so both check digits are
  // tied together.
  const int s2 = Soma(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
  return DigitoMod11(s1) == d[9] && DigitoMod11(s2) == d[10] && s2 != 0;
}

bool ValidaCNPJ(const QString& Texto)
{
  const QList<int> d = Digitos(Texto);
  if (d.size() != 14)
    return false;
  const int s1 = Soma(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  const int s2 = Soma(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  // Fourteen zeros satisfy both check digits, and the test of s2 is what refuses them.
  return DigitoMod11(s1) == d[12] && DigitoMod11(s2) == d[13] && s2 != 0;
}

bool ValidaDocumento12(const QString& Texto)
{
  const QList<int> d = Digitos(Texto);
  if (d.size() != 12)
    return false;
  const int s = Soma(d, {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4});
  // Adds the tens and units digits of the sum and drops the hundreds. A sum of 157 gives 5 + 7 =
  // 12, and the check digit is 10 - 2 = 8; the outer % 10 turns a 10 into 0.
  const int dd = s / 10 % 10 + s % 10;
  return (10 - dd % 10) % 10 == d[11];
}

// Unlike the validators above, this one does not strip punctuation: the text must be exactly
// eleven characters long.
bool ValidaPIS(const QString& Texto)
{
  if (Texto.size() != 11)
    return false;
  static const int Pesos[10] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int s = 0;
  for (int i = 0; i < 10; ++i) {
    const char16_t c = Texto[i].unicode();
    s += (c >= u'0' && c <= u'9' ? c - u'0' : 0) * Pesos[i];
  }
  // Characters that are not digits count as 0, so a zero sum does not prove ten zeros; the whole
  // text is compared instead. Eleven zeros are accepted.
  if (s == 0)
    return Texto == QLatin1String("00000000000");
  return Texto[10].unicode() == u'0' + DigitoMod11(s);
}

// The three kinds require 14, 11 and 12 digits, so at most one can match and their order does not
// affect the result.
bool ValidaDocumento(const QString& Texto) { return ValidaCNPJ(Texto) || ValidaCPF(Texto) || ValidaDocumento12(Texto); }

// Chooses the mask by length after removing separators and does not verify check digits. Any other
// length returns the text as it came, separators included.
QString FormataCPFCNPJ(const QString& Texto)
{
  QString s = Texto;
  s.remove(u'-').remove(u'.').remove(u'/');
  switch (s.size()) {
  case 11: return s.mid(0, 3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3) + u'-' + s.mid(9, 2);
  case 14: return s.mid(0, 2) + u'.' + s.mid(2, 3) + u'.' + s.mid(5, 3) + u'/' + s.mid(8, 4) + u'-' + s.mid(12, 2);
  case 12: return s.mid(0, 2) + u'-' + s.mid(2, 3) + u'-' + s.mid(5, 2) + u'.' + s.mid(7, 3) + u'/' + s.mid(10, 2);
  default: return Texto;
  }
}

// ---------------------------------------------------------------------------------------
// State registration

bool ConsisteInscricaoEstadual(const QString& Inscricao, const QString& UF)
{
  QString s = Inscricao;
  s.remove(u'-').remove(u'.').remove(u'/');
  // Both byte arrays are named variables because the library receives bare pointers that must stay
  // valid during the call. A result of 0 means the registration is consistent.
  const QByteArray inscricao = s.trimmed().toLatin1();
  const QByteArray uf = UF.toLatin1();
  return DLLInscE32::ConsisteInscricaoEstadual(inscricao.constData(), uf.constData()) == 0;
}

// ---------------------------------------------------------------------------------------
// Currency quotations

namespace {

const QString MoedaLocal = QStringLiteral("R$");

struct TCotacao {
  double Fator = 0;
  QDate Data;
};

// The first quotation of Simbolo in Ref that the clause selects.
std::optional<TCotacao> BuscaCotacao(const QString& Simbolo, const QString& Ref, const QString& Clausula,
                                     const QDate& Data)
{
  QString sql = QStringLiteral("Select * From GCotacao Where Simbolo = :Simbolo And SimboloRef = :SimboloRef");
  QVariantList values{Simbolo, Ref};
  if (!Clausula.isEmpty())
    sql += u'\n' + Clausula;
  // Values are bound by position, so the date goes last, like its marker, and only when the clause
  // has one; the clause for the newest quotation has none.
  if (Clausula.contains(QLatin1String(":Data")))
    values << Data;
  const auto q = OpenSQLQuery(sql, values);
  if (q->IsEmpty())
    return std::nullopt;
  return TCotacao{q->FieldByName(QStringLiteral("FATOR"))->AsFloat(),
                  q->FieldByName(QStringLiteral("DATA"))->AsDateTime().date()};
}

bool NoMes(const QDate& D, const QDate& Mes) { return D.year() == Mes.year() && D.month() == Mes.month(); }

}  // namespace

// Must always throw: CotacaoMoedaData reads the quotation right after calling it.
void CotacaoNaoLocalizada(const QString& Simbolo, const QDate& Data)
{
  throw Exception(QStringLiteral("Não foi localizada uma cotação para o símbolo \"%1\" em %2!")
                      .arg(Simbolo, Data.toString(QStringLiteral("dd/MM/yyyy"))));
}

// Finds the currency, shifts the date if asked, tries that exact day and then falls back by Modo:
// 0 the nearest earlier quotation, 1 the nearest later, 3 the newest of all, any other value a
// choice between neighbours. DataCotacao is set only on success and receives the date of the
// quotation used.
long double CotacaoMoedaData(const QString& Simbolo, const QString& SimboloRef, bool UsaDefasagem, int Modo,
                             const QDate& Data, QDate& DataCotacao)
{
  int casas = 0, defasagem = 0;
  QString tipo;
  {
    std::unique_ptr<TQXSQuery> q;
    // A failed query leaves q null and ends in the same "não localizado" error as an unknown
    // symbol.
    try {
      q = OpenSQLQuery(QStringLiteral("Select * From GMoeda Where Simbolo = :Simbolo"), {Simbolo});
    } catch (const Exception&) {
    }
    if (!q || q->IsEmpty())
      throw Exception(QStringLiteral("Símbolo \"%1\" não localizado!!!").arg(Simbolo));
    casas = q->FieldByName(QStringLiteral("NUMCASASDECIMAIS"))->AsInteger();
    // DEFASAGEM and TIPO are optional columns, defaulting to 0 and empty; NUMCASASDECIMAIS is
    // fetched by FieldByName and is required.
    if (TField* f = q->FindField(QStringLiteral("DEFASAGEM")))
      defasagem = f->AsInteger();
    if (TField* f = q->FindField(QStringLiteral("TIPO")))
      tipo = f->AsString().trimmed();
  }
  QDate dia = Data;
  // The lag is in whole months. QDate clamps to the end of a shorter month, so 31 March less one
  // month is the last day of February.
  if (UsaDefasagem)
    dia = dia.addMonths(-defasagem);
  // Without a reference, a currency of type "I" is quoted against itself and the others against
  // MoedaLocal.
  QString ref = SimboloRef;
  if (ref.isEmpty())
    ref = tipo == QLatin1String("I") ? Simbolo : MoedaLocal;

  std::optional<TCotacao> c = BuscaCotacao(Simbolo, ref, QStringLiteral(" And Data = :Data"), dia);
  if (!c) {
    const QString antes = QStringLiteral(" And Data < :Data Order By Data Desc");
    const QString depois = QStringLiteral(" And Data > :Data Order By Data");
    switch (Modo) {
    case 0: c = BuscaCotacao(Simbolo, ref, antes, dia); break;
    case 1: c = BuscaCotacao(Simbolo, ref, depois, dia); break;
    case 3: c = BuscaCotacao(Simbolo, ref, QStringLiteral(" Order By Data Desc"), dia); break;
    default: {
      std::optional<TCotacao> anterior = BuscaCotacao(Simbolo, ref, antes, dia);
      // An earlier quotation of 0 counts as absent here, leaving the choice to the later one.
      if (anterior && anterior->Fator == 0)
        anterior.reset();
      const std::optional<TCotacao> posterior = BuscaCotacao(Simbolo, ref, depois, dia);
      // A neighbour in the month of the day sought wins, the earlier one first. For 2 March, with
      // quotations on 27 February and 5 March, the 5 March one is taken; if neither is in that
      // month, the earlier one is preferred.
      if (anterior && NoMes(anterior->Data, dia))
        c = anterior;
      else if (posterior && NoMes(posterior->Data, dia))
        c = posterior;
      else
        c = anterior ? anterior : posterior;
    }
    }
  }
  if (!c)
    CotacaoNaoLocalizada(Simbolo, Data);
  DataCotacao = c->Data;
  // The stored factor is an integer-like figure scaled by the currency's decimal places: 12345
  // with 4 places gives 1.2345.
  return (long double)c->Fator / std::pow(10.0L, casas);
}

long double CotacaoMoeda(const QString& Simbolo, const QString& SimboloRef, int Modo, bool UsaDefasagem,
                         const QDate& Data)
{
  QDate encontrada;
  return CotacaoMoedaData(Simbolo, SimboloRef, UsaDefasagem, Modo, Data, encontrada);
}

// ---------------------------------------------------------------------------------------
// Schema probes

namespace {

// Names written into statements: identifiers only, optionally with an owner ("DBO.TABELA").
bool NomeValido(const QString& Nome)
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"));
  return Nome.size() <= 128 && re.match(Nome).hasMatch();
}

}  // namespace

// Tests a column by running a query on it that returns no rows. Any failure counts as "no",
// including an invalid name or no database to ask.
bool CampoExisteNaTabela(const QString& Tabela, const QString& Coluna)
{
  if (!NomeValido(Tabela) || !NomeValido(Coluna))
    return false;
  TDatabase* db = nullptr;
  try {
    ResolveDatabase(db);
  } catch (...) {
    return false;
  }
  // Inside a transaction the probe runs in a savepoint: a failed statement must not spoil
  // the transaction (PostgreSQL refuses everything after one until the transaction ends).
  const bool savepoint = db->InTransaction();
  try {
    if (savepoint)
      ExecSQLCommandDB(db, QStringLiteral("SAVEPOINT QXSPROBE"), {});
  } catch (...) {
    return false;
  }
  bool exists;
  try {
    // The returned query is a temporary, destroyed at the end of this statement, so it is gone
    // before the savepoint is released.
    OpenSQLQueryDB(db, QStringLiteral("SELECT %1 FROM %2 WHERE 0=1").arg(Coluna, Tabela), {});
    exists = true;
  } catch (...) {
    exists = false;
  }
  if (savepoint) {
    // The rollback has to precede the release: it restores the transaction after the failed probe,
    // and the savepoint must still exist for it. Errors of these two statements reach the caller.
    if (!exists)
      ExecSQLCommandDB(db, QStringLiteral("ROLLBACK TO SAVEPOINT QXSPROBE"), {});
    ExecSQLCommandDB(db, QStringLiteral("RELEASE SAVEPOINT QXSPROBE"), {});
  }
  return exists;
}

bool TabelaTemColigada(const QString& Tabela) { return CampoExisteNaTabela(Tabela, QStringLiteral("CODCOLIGADA")); }

// ---------------------------------------------------------------------------------------
// Report groups

int NivelGrupoRelatorio(int GrupoRelat, int Modo)
{
  const std::shared_ptr<IPermission> permission = PlenorbQX()->Permission;
  if (!permission)
    throw Exception(QStringLiteral("Serviço de permissões não disponível."));
  int nivel1 = 0, nivel2 = 0;
  permission->NivelGrupoRelatorio(GrupoRelat, nivel1, nivel2);
  if (Modo == -1)
    return qMax(nivel1, nivel2);
  return Modo == 1 ? nivel2 : nivel1;
}

bool AcessoGrupoRelatorio(int GrupoRelat, int NivelExigido, int Modo)
{
  // A group without a row in RGRUPO is open to everyone, and the permission service is not
  // consulted.
  if (OpenSQLQuery(QStringLiteral("SELECT * FROM RGRUPO WHERE GRUPORELAT = :1"), {GrupoRelat})->IsEmpty())
    return true;
  if (NivelGrupoRelatorio(GrupoRelat, Modo) >= NivelExigido)
    return true;
  // The supervisor flag is that of the current company's permission row.
  return CurrentCodColigada() != 0 && UsuarioAtual.Supervisor;
}

// ---------------------------------------------------------------------------------------
// Complementary-field defaults

namespace {

// Fills Lista with "NAME=value" lines for the current company and for company 0. The descending
// order puts the company's own lines ahead, so a reader that takes the first match prefers them to
// the general ones.
void LeDefaults(const QString& TabDados, QStringList& Lista, bool NoLock)
{
  Lista.clear();
  const QString sql = QStringLiteral(
                          "SELECT NOMECOLUNA, VALORDEFAULT FROM %1 WHERE CODCOLIGADA IN (0,:1) AND APLICACAO = :2 AND "
                          "TABDADOS = :3 ORDER BY CODCOLIGADA DESC")
                          .arg(NoLock ? QStringLiteral("GDEFCOMPL(NOLOCK)") : QStringLiteral("GDEFCOMPL"));
  TPlenorbQX* ctx = PlenorbQX();
  // read once per operation when one is under way
  for (const QVariantList& l : LinhasDaOperacao(sql, {ctx->CodColigada, ctx->CodSistema, TabDados}))
    Lista << QStringLiteral("%1=%2").arg(l.value(0).toString(), l.value(1).toString());
}

// The value of the first "NAME=value" line of that name (letter case ignored).
QString ValorDaLista(const QStringList& Lista, const QString& Nome)
{
  for (const QString& linha : Lista) {
    // Splits at the first "=", so a value may itself contain "=".
    const qsizetype p = linha.indexOf(u'=');
    if (p >= 0 && QStringView(linha).left(p).compare(Nome, Qt::CaseInsensitive) == 0)
      return linha.mid(p + 1);
  }
  return QString();
}

}  // namespace

void CarregaDefaultsCompl(const QString& TabDados, QStringList& Lista) { LeDefaults(TabDados, Lista, false); }

// Handles two layouts: rows of FIELDNAME and VALUE, one per field, or a single record with a
// column per field. In the first a default replaces whatever VALUE holds; in the second only empty
// fields are filled.
void AplicaDefaultsCompl(const QString& TabDados, TDataSet* DataSet)
{
  QStringList defaults;
  CarregaDefaultsCompl(TabDados, defaults);
  DataSet->DisableControls();
  try {
    TField* fieldName = DataSet->FindField(QStringLiteral("FIELDNAME"));
    TField* value = DataSet->FindField(QStringLiteral("VALUE"));
    if (fieldName && value) {
      for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        DataSet->Edit();
        const QString d = ValorDaLista(defaults, fieldName->AsString());
        if (!d.trimmed().isEmpty())
          value->SetAsString(d.trimmed());
        DataSet->Post();
      }
    } else {
      DataSet->Edit();
      for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField* f = DataSet->Fields(i);
        const QString d = ValorDaLista(defaults, f->FieldName);
        // a field still empty (null, or an empty text) takes its default
        if (!d.isEmpty() && (f->IsNull() || f->AsString().isEmpty()))
          f->SetAsString(d);
      }
      DataSet->Post();
    }
  } catch (...) {
    // DisableControls must be matched on the error path too, or the attached controls would stay
    // frozen.
    DataSet->EnableControls();
    throw;
  }
  DataSet->EnableControls();
}

// Makes sure the complementary row for the given keys exists. An existing row is left untouched,
// so defaults reach only a row created here.
void VerificaComplemento(const QString& Tabela, const QStringList& Chaves, const QVariantList& Valores)
{
  if (!NomeValido(Tabela) || Chaves.isEmpty() || Chaves.size() != Valores.size())
    throw Exception(QStringLiteral("VerificaComplemento: tabela ou chaves inválidas (%1)").arg(Tabela));
  QStringList defaults;
  LeDefaults(Tabela, defaults, true);
  QString condicoes;
  for (int i = 0; i < Chaves.size(); ++i) {
    if (!NomeValido(Chaves[i]))
      throw Exception(QStringLiteral("VerificaComplemento: tabela ou chaves inválidas (%1)").arg(Tabela));
    // Keys A and B build " AND A = :0 AND B = :1". The markers follow the order of Chaves, which
    // is how Valores is bound. Checked names contain no "%", so the second arg finds only its own
    // placeholder.
    condicoes = QStringLiteral("%1 AND %2 = :%3").arg(condicoes, Chaves[i]).arg(i);
  }
  condicoes.remove(0, 4);  // the leading " AND"
  // The query is requested live because the new row is appended and posted through it.
  const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE%2").arg(Tabela, condicoes), Valores, true);
  if (!q->IsEmpty())
    return;
  // The row is written with its keys and every default of a column the table has.
  q->Append();
  for (int i = 0; i < Chaves.size(); ++i)
    q->FieldByName(Chaves[i])->SetValue(Valores[i]);
  for (const QString& linha : defaults) {
    const qsizetype p = linha.indexOf(u'=');
    const QString nome = linha.left(p), valor = linha.mid(p + 1);
    TField* f = q->FindField(nome);
    // The first non-empty default fills the field, and the null test then skips a later line of
    // the same name; this is how the company's value beats that of company 0. Key columns keep the
    // values set above.
    if (!f || valor.isEmpty() || !f->IsNull() || Chaves.contains(nome, Qt::CaseInsensitive))
      continue;
    f->SetAsString(valor);
  }
  q->Post();
}

void PreencheDefaultsComplemento(const QString& Tabela, TDataSet* DataSet) { AplicaDefaultsCompl(Tabela, DataSet); }

void CriaComplementoDefaults(const QString& Tabela, const QStringList& Chaves, const QVariantList& Valores)
{
  VerificaComplemento(Tabela, Chaves, Valores);
}
