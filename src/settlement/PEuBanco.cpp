/*
 * Holds the parts of a bank slip that do not depend on one bank's layout: input getters that note
 * what is missing, text and date formatting, and the check-digit routines. The check digits rest
 * on SomaPonderada, except Modulo10, which adds up its own sum; they differ in weights, in modulus
 * and in how they turn a two-digit result into one character. A getter only records a label in
 * FCamposFaltantes, and a missing input is not refused until VerificaCamposFaltantes runs, so an
 * operation must clear the list first and verify it after its last read.
 */
#include "PEuBanco.h"
#include "PEuBoleto.h"
#include "QXSFormat.h"
#include "core/Exception.h"

namespace {
const QDate kDataZero(1899, 12, 30);

// A null date stands for day zero.
QDate DataOuZero(const QDate& Data) { return Data.isValid() ? Data : kDataZero; }

bool Vazio(const QString& Texto) { return Texto.trimmed().isEmpty(); }

// There is no range check: the argument must be a digit, since a space, for one, would count as
// -16.
int DigitoDe(QChar C) { return C.unicode() - u'0'; }

// Weighted sum from the rightmost digit, weights read cyclically from the string.
int SomaPonderada(const QString& Numero, const QString& Pesos, bool Reduz, int Fator = 1)
{
  int soma = 0;
  const qsizetype n = Pesos.size();
  // Without weights, k % n below would divide by zero.
  if (n == 0)
    return 0;
  qsizetype k = 0;
  // For "123" with weights "21" the sum is 3*2 + 2*1 + 1*2 = 10.
  for (qsizetype i = Numero.size() - 1; i >= 0; --i, ++k) {
    int produto = DigitoDe(Numero.at(i)) * DigitoDe(Pesos.at(k % n)) * Fator;
    // Taking 9 off a product from 10 to 18 equals adding its two digits: 7*2 = 14 gives 5.
    if (Reduz && produto > 9)
      produto -= 9;
    soma += produto;
  }
  return soma;
}
}  // namespace

TBanco::TBanco() = default;
TBanco::~TBanco() = default;

// ---- inputs ----

#define QX_TEXTO_LEITURA(Nome, Rotulo)               \
  QString TBanco::Nome()                             \
  {                                                  \
    if (FValidaCampos && Vazio(F##Nome))             \
      AdicionaCampoFaltante(QStringLiteral(Rotulo)); \
    return F##Nome;                                  \
  }

// Text made only of spaces counts as missing. The label is printed in the error as it stands, so
// it carries its own " - ".
QX_TEXTO_LEITURA(NumeroBanco, " - Número do Banco")
QX_TEXTO_LEITURA(NumeroAgencia, " - Número da Agência")
QX_TEXTO_LEITURA(DigitoAgencia, " - Dígito Verificador da Agência")
QX_TEXTO_LEITURA(NumeroConta, " - Número da Conta")
QX_TEXTO_LEITURA(DigitoConta, " - Dígito Verificador da Conta")
QX_TEXTO_LEITURA(Carteira, " - Carteira")
QX_TEXTO_LEITURA(TipoCarteira, " - Tipo de Carteira")
QX_TEXTO_LEITURA(Convenio, " - Convênio")
QX_TEXTO_LEITURA(DigitoConvenio, " - Dígito Verificador do Convênio")
QX_TEXTO_LEITURA(CodigoCedente, " - Código do Cedente")
QX_TEXTO_LEITURA(NossoNumero, " - Nosso Número")
QX_TEXTO_LEITURA(BaseNossoNumero, " - Base do Nosso Número")
QX_TEXTO_LEITURA(NumeroDocumento, " - Número do Documento")
#undef QX_TEXTO_LEITURA

int TBanco::TamanhoNossoNumero()
{
  if (FValidaCampos && FTamanhoNossoNumero == -1)
    AdicionaCampoFaltante(QStringLiteral(" - Tamanho do Nosso Número"));
  return FTamanhoNossoNumero;
}

int TBanco::Especie()
{
  if (FValidaCampos && FEspecie == -1)
    AdicionaCampoFaltante(QStringLiteral(" - Espécie"));
  return FEspecie;
}

Currency TBanco::Valor()
{
  // An unset value is always missing: it must never reach a slip as some amount.
  if (FValor == Currency(-1))
    AdicionaCampoFaltante(QStringLiteral(" - Valor"));
  return FValor;
}

QDate TBanco::DataVencimento()
{
  if (FValidaCampos && !FDataVencimento.isValid())
    AdicionaCampoFaltante(QStringLiteral(" - Data de Vencimento"));
  return FDataVencimento;
}

QDate TBanco::DataEmissao()
{
  if (FValidaCampos && !FDataEmissao.isValid())
    AdicionaCampoFaltante(QStringLiteral(" - Data de Emissão"));
  return FDataEmissao;
}

// ---- missing inputs ----

void TBanco::AdicionaCampoFaltante(const QString& Rotulo)
{
  // An operation may read the same input several times; its label is listed once.
  if (!FCamposFaltantes.contains(Rotulo))
    FCamposFaltantes.append(Rotulo);
}

void TBanco::LimpaCamposFaltantes() { FCamposFaltantes.clear(); }

void TBanco::VerificaCamposFaltantes()
{
  if (FCamposFaltantes.isEmpty())
    return;
  // Read before the loop, because this getter can itself append a label to the list being walked.
  const QString banco = NumeroBanco();
  QString linhas;
  for (const QString& r : FCamposFaltantes)
    linhas += r + u'\n';
  throw Exception(
      QStringLiteral("Para geração do banco número %1, o(s) campo(s) deve(m) ser preenchido(s):").arg(banco) + u'\r' +
      linhas);
}

// ---- text routines ----

void TBanco::LimpaCaracteres()
{
  // Letters go as well as punctuation, so "1234-P" becomes "1234" and a letter check digit is
  // lost. FNumeroDocumento and FDigitoCedente are left as given.
  for (QString* t :
       {&FNumeroBanco, &FNumeroAgencia, &FDigitoAgencia, &FNumeroConta, &FDigitoConta, &FCarteira, &FTipoCarteira,
        &FConvenio, &FDigitoConvenio, &FCodigoCedente, &FNossoNumero, &FBaseNossoNumero, &FPrefixoNossoNumero})
    *t = SomenteDigitosEspacos(*t);
}

QString TBanco::SomenteDigitosEspacos(const QString& Texto)
{
  QString r;
  r.reserve(Texto.size());
  for (QChar c : Texto)
    if ((c >= u'0' && c <= u'9') || c == u' ')
      r += c;
  return r;
}

QString TBanco::RetiraZerosEsquerda(const QString& Texto)
{
  qsizetype i = 0;
  while (i < Texto.size() && Texto.at(i) == u'0')
    ++i;
  return Texto.mid(i);
}

QString TBanco::AjustaZeros(const QString& Texto, int Tamanho)
{
  if (Texto.size() > Tamanho)
    return Texto.right(Tamanho);
  return Texto.rightJustified(Tamanho, u'0');
}

QString TBanco::FormataCampo(const QString& Valor, int Tamanho, int Modo, int Tipo)
{
  Q_UNUSED(Modo);
  QString r = Valor;
  if (Tipo == 2)
    r = r.rightJustified(Tamanho, u'0');
  return r.left(Tamanho);
}

QString TBanco::DataAAMMDD(const QDate& Data)
{
  const QDate d = DataOuZero(Data);
  return QStringLiteral("%1%2%3")
      .arg(d.year() % 100, 2, 10, QChar(u'0'))
      .arg(d.month(), 2, 10, QChar(u'0'))
      .arg(d.day(), 2, 10, QChar(u'0'));
}

int TBanco::DataJuliana(const QDate& Data)
{
  const QDate d = DataOuZero(Data);
  const QString ano = FormataCampo(QString::number(d.year()), 4, 0, 2);
  // 5 March 2024 is day 65 and its year ends in 4, giving 654. A null date counts as 30/12/1899
  // and gives 3649.
  const int dia = int(QDate(d.year(), 1, 1).daysTo(d)) + 1;
  return dia * 10 + DigitoDe(ano.at(3));
}

int TBanco::FatorVencimento(const QDate& Data) { return int(FatorVencimentoBoleto(Data)); }

qint64 TBanco::ParaInteiro(const QString& Texto)
{
  bool ok = false;
  const qint64 v = Texto.trimmed().toLongLong(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Texto));
  return v;
}

qint64 TBanco::ParaInteiroDef(const QString& Texto, qint64 Padrao)
{
  bool ok = false;
  const qint64 v = Texto.trimmed().toLongLong(&ok);
  return ok ? v : Padrao;
}

QString TBanco::PeloMenos(const QString& Texto, int Tamanho) { return Texto.rightJustified(Tamanho, u'0'); }

QString TBanco::Pad(const QString& Texto, int Tamanho) { return PadLeftChar(Tamanho, u'0', Texto); }

// ---- check digits ----

int TBanco::CalculaModulo(const QString& Numero, int Modulo, bool Reduz, const QString& Pesos)
{
  // For digits the result runs from 1 to Modulo, never 0: a remainder of 0 yields Modulo itself.
  // Callers must therefore map 10, and 11 under modulus 11, to one character.
  return Modulo - SomaPonderada(Numero, Pesos, Reduz) % Modulo;
}

int TBanco::ModuloX10(const QString& Numero, int Modulo, const QString& Pesos)
{
  // Under modulus 11, multiplying by 10 does the work of subtracting from 11: a sum of 25 gives
  // 250 % 11 = 8, as 11 - 3 does, while a remainder of 0 stays 0.
  return (SomaPonderada(Numero, Pesos, false) * 10) % Modulo;
}

int TBanco::DVCodigoBarras(const QString& Numero)
{
  const int r = SomaPonderada(PeloMenos(Numero, 12), QStringLiteral("23456789"), false) % 11;
  // Remainders 0 and 1 would give 11 and 10, so both become 1 and the digit runs from 1 to 9. The
  // zeros added by PeloMenos do not change the sum.
  return r == 0 || r == 1 ? 1 : 11 - r;
}

int TBanco::DVCodigoBarrasBanco(const QString& Numero, int Banco)
{
  Q_UNUSED(Banco);
  return DVCodigoBarras(Numero);
}

QString TBanco::DVModulo11X10(const QString& Numero)
{
  const int r = ModuloX10(Numero, 11, QStringLiteral("23456789"));
  return r == 10 ? QStringLiteral("0") : QString::number(r);
}

int TBanco::Modulo10(const QString& Texto)
{
  QString d = SomenteDigitos(Texto);
  // An odd length puts weight 2 on the last digit while walking from the left: "1234" becomes
  // "01234", sums 0+1+4+3+8 = 16 and yields 4.
  if (d.size() % 2 == 0)
    d.prepend(u'0');
  int soma = 0;
  for (qsizetype i = 0; i < d.size(); ++i) {
    int p = DigitoDe(d.at(i)) * (i % 2 == 0 ? 2 : 1);
    if (p > 9)
      p = p % 10 + 1;
    soma += p;
  }
  return (10 - soma % 10) % 10;
}

QString TBanco::DVModulo11Peso9a2(const QString& Numero)
{
  // Weights 9 down to 2 are the negatives of 2 up to 9 modulo 11, so the remainder already is the
  // digit and nothing is subtracted.
  const int r = SomaPonderada(Numero, QStringLiteral("98765432"), false) % 11;
  return r == 10 ? QStringLiteral("X") : QString::number(r);
}

QString TBanco::DVModulo11P(const QString& Numero)
{
  const int k = CalculaModulo(Numero, 11, false, QStringLiteral("234567"));
  if (k == 10)
    return QStringLiteral("P");
  return k == 11 ? QStringLiteral("0") : QString::number(k);
}

int TBanco::DVModulo11X10Pesos(const QString& Numero, const QString& Pesos)
{
  const int r = (SomaPonderada(Numero, Pesos, false) * 10) % 11;
  return r == 10 ? 0 : r;
}

int TBanco::DVModulo11X10Peso2a9(const QString& Numero)
{
  const int r = SomaPonderada(Numero, QStringLiteral("23456789"), false, 10) % 11;
  return r == 10 ? 0 : r;
}

int TBanco::DVModuloLimitado(const QString& Numero, int Modulo, bool Reduz, const QString& Pesos)
{
  const int k = CalculaModulo(Numero, Modulo, Reduz, Pesos);
  return k < 2 || k > 9 ? 1 : k;
}

QString TBanco::DVDuploModulo11(const QString& Numero, int Modulo, bool Reduz, const QString& Pesos)
{
  int r = SomaPonderada(Numero, Pesos, Reduz) % Modulo;
  if (r == 10)
    r = 0;
  // The result has two shapes: the digit alone, or, for a ten-character Numero, the number
  // followed by two digits, the second of which also covers the first.
  if (Numero.size() != 10)
    return QString::number(r);
  const QString com1 = Numero + QString::number(r);
  int r2 = SomaPonderada(com1, QStringLiteral("98765432"), false) % 11;
  if (r2 == 10)
    r2 = 0;
  return com1 + QString::number(r2);
}

QString TBanco::DVModulo11Base7(const QString& Numero, bool P)
{
  const int r = SomaPonderada(Numero, QStringLiteral("234567"), false) % 11;
  // With P off, "1" comes from remainder 1 as well as from remainder 10.
  if (r == 1)
    return P ? QStringLiteral("P") : QStringLiteral("1");
  if (r == 0)
    return QStringLiteral("0");
  return QString::number(11 - r);
}

QString TBanco::DigitosNC(const QString& Numero)
{
  int d1 = CalculaModulo(Numero, 10, true, QStringLiteral("21"));
  if (d1 == 10)
    d1 = 0;
  auto segundo = [&] {
    const int k = CalculaModulo(Numero + QString::number(d1), 11, false, QStringLiteral("234567"));
    return k == 11 ? 0 : k;
  };
  // d1 is weighed 2, so each advance moves the sum and a remainder of 1 cannot repeat
  int d2 = segundo();
  // For "16" d1 starts at 6 and the sum 34 leaves 1, which means 10; d1 moves to 7, the sum 36
  // leaves 3, and the result is "78".
  while (d2 == 10) {
    d1 = (d1 + 1) % 10;
    d2 = segundo();
  }
  return QString::number(d1) + QString::number(d2);
}

QString TBanco::AcrescentaDVModulo11(const QString& Numero)
{
  int k = CalculaModulo(Numero, 11, false, QStringLiteral("23456789"));
  if (k >= 10)
    k = 0;
  return Numero + QString::number(k);
}
