/*
 * Builds the 44-digit bar code of a slip. GeraCodigoBarras cleans the inputs, lets BlocoFatorValor
 * make the 14 digits of due date and amount, has MontaCodigo choose the layout by bank number, and
 * then refuses missing inputs and codes of the wrong shape. A layout aims at 43 characters: three
 * of a bank number, a "9", the 14 of the block and 25 of free field; the general check digit is
 * computed over them and so comes last. Layouts write padded inputs back into the object's fields,
 * so one object serves one call.
 */
#include "PEuBanco.h"
#include "core/Exception.h"

namespace {
const QString kMsgBancoBrasil =
    QStringLiteral("Não é possível gerar Código de Barras para o Banco do Brasil nesta Modalidade de Cobrança");

// Characters De to Ate, counted from 1.
QString CbTrecho(const QString& Texto, int De, int Ate) { return Texto.mid(De - 1, Ate - De + 1); }

bool CbVazio(const QString& Texto) { return Texto.trimmed().isEmpty(); }

// Returns a copy: a layout that uses this leaves the object's field as it was, unlike one that
// assigns AjustaZeros to the field.
QString CbZerosAte(const QString& Texto, int Tamanho) { return TBanco::AjustaZeros(Texto, Tamanho); }
}  // namespace

QString TBanco::BlocoFatorValor()
{
  const Currency valor = Valor();
  // the value in cents, as two decimals without separators
  const qint64 bruto = valor.Raw() < 0 ? -valor.Raw() : valor.Raw();
  // Raw counts ten-thousandths here, so adding 50 before dividing rounds to the nearest cent:
  // 123.4567 is 1234567 and becomes 12346, then "00000000012346".
  const QString centavos = QString::number((bruto + 50) / 100).rightJustified(14, u'0');
  FFator = FatorVencimento(DataVencimento());
  // A four-digit count takes the first four places and the amount keeps ten: FFator 1234 with
  // 123.45 gives "12340000012345". Otherwise the amount fills all 14. FFator stays in its field
  // for the layouts that write it themselves.
  if (FFator > 999)
    return QString::number(FFator) + centavos.mid(4, 10);
  return centavos;
}

void TBanco::GeraCodigoBarras()
{
  // Reads the field directly, as the list of missing inputs is not cleared yet. A blank or
  // non-numeric bank number stops here with a conversion error.
  const qint64 numero = ParaInteiro(FNumeroBanco);
  // The layout of these two banks drops the last character of NossoNumero. Were that character a
  // letter, LimpaCaracteres would already have removed it and the layout would cut a real digit.
  if (numero != 237 && numero != 707)
    LimpaCaracteres();
  // Must come before BlocoFatorValor, whose getters are the first to record labels.
  LimpaCamposFaltantes();
  QString bloco = BlocoFatorValor();
  const int banco = int(ParaInteiro(NumeroBanco()));
  const QString codigo = MontaCodigo(banco, bloco);
  FCodigoBarras = codigo;
  // Comes before the length test, since a blank input can also shorten the code, and a list of
  // fields tells the user more than a length.
  VerificaCamposFaltantes();
  // Catches what the layouts leave open: an input used without padding and of the wrong length, or
  // a character that is not a digit. The code is cleared so that a malformed one cannot be read
  // afterwards.
  if (codigo.size() != 44 || SomenteDigitos(codigo) != codigo) {
    FCodigoBarras.clear();
    throw Exception(QStringLiteral("O Código de Barras do Banco %1 ficou com %2 caracteres, e não com 44 dígitos. "
                                   "Verifique Agência, Conta, Convênio, Carteira e Nosso Número.")
                        .arg(FNumeroBanco)
                        .arg(codigo.size()));
  }
}

// The 43 characters (start, block, free field) with the general check digit inserted as
// the fifth; cut to 44 where the layout says so.
QString TBanco::MontaCodigo(int Banco, QString& Bloco)
{
  QString s;  // the code without its general check digit
  bool corta = false;
  // The bank number goes in as stored, so it needs its three characters: "1" selects case 1 but
  // leaves the code two short, and GeraCodigoBarras refuses it.
  auto inicio = [&] { return NumeroBanco() + u'9'; };
  const int tipo = FTipoCobranca;

  switch (Banco) {
  case 0: {
    // The getter is read before the padded value is stored, here and in the layouts below: once
    // padded, a blank input is all zeros and would no longer count as missing.
    FNossoNumero = PeloMenos(NossoNumero(), 12);
    // Agency and account go in unpadded and must make 12 characters together: 11 + 12 + 2 = 25.
    s = inicio() + Bloco + FNossoNumero.left(11) + NumeroAgencia() + NumeroConta() + QStringLiteral("16");
    break;
  }
  case 1: {
    FNossoNumero = PeloMenos(NossoNumero(), 11);
    FNumeroConta = PeloMenos(NumeroConta(), 8);
    const QString convenio = Convenio();
    const int tamanho = TamanhoNossoNumero();
    const QString carteira = Carteira();
    // A Convenio of over six digits is not written itself; the 17 digits of FNossoNumero follow
    // six zeros instead, and 6 + 17 + 2 fills the 25 places.
    if (convenio.size() > 6) {
      if (tamanho != 17 || (carteira != u"17" && carteira != u"18"))
        throw Exception(kMsgBancoBrasil);
      FNossoNumero = Pad(FNossoNumero, 17);
      s = inicio() + Bloco + QStringLiteral("000000") + FNossoNumero + carteira;
    } else if (tamanho == 11) {
      FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
      FNumeroConta = AjustaZeros(FNumeroConta, 8);
      FCarteira = AjustaZeros(carteira, 2);
      s = inicio() + Bloco + FNossoNumero.left(11) + FNumeroAgencia + FNumeroConta + FCarteira;
    } else if (tamanho == 17) {
      if (convenio.size() != 6 || !(carteira == u"16" || (carteira == u"18" && TipoCarteira() == u"21")))
        throw Exception(kMsgBancoBrasil);
      FNossoNumero = Pad(FNossoNumero, 17);
      s = inicio() + Bloco + convenio + FNossoNumero + QStringLiteral("21");
    } else {
      // no layout: refused rather than a code of the wrong length
      throw Exception(QStringLiteral("Não é possível gerar Código de Barras para o Banco %1: com Convênio de até 6 "
                                     "dígitos o Tamanho do Nosso Número deve ser 11 ou 17 (informado: %2).")
                          .arg(FNumeroBanco)
                          .arg(tamanho));
    }
    break;
  }
  case 4: {
    FNossoNumero = AjustaZeros(NossoNumero(), 8);
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
    FCodigoCedente = AjustaZeros(CodigoCedente(), 7);
    FNumeroConta = AjustaZeros(NumeroConta(), 7);
    s = QStringLiteral("0049") + Bloco + FNumeroAgencia + FNumeroConta + DigitoConta() + FNossoNumero +
        CbZerosAte(Carteira(), 2) + QStringLiteral("000");
    break;
  }
  case 8:
  case 33:
  case 353: {
    FNossoNumero = AjustaZeros(NossoNumero(), 13);
    FConvenio = AjustaZeros(Convenio(), 7);
    s = inicio() + Bloco + u'9' + FConvenio + FNossoNumero + u'0' +
        (tipo == 1 ? QStringLiteral("101") : QStringLiteral("102"));
    corta = true;
    break;
  }
  case 21: {
    FNossoNumero = AjustaZeros(NossoNumero(), 10);
    FNumeroConta = AjustaZeros(NumeroConta(), 11);
    const QString x = FNossoNumero.left(8) + FNumeroConta + (Carteira() == u"3" ? u'3' : u'2') + QStringLiteral("021");
    // x has 23 digits (8 + 11 + 1 + 3), and DigitosNC adds the two that complete the free field.
    s = QStringLiteral("0219") + Bloco + x + DigitosNC(x);
    break;
  }
  case 25: {
    const QString nn = NossoNumero();
    FNossoNumero = AjustaZeros(nn.left(nn.size() - 1), 11);
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
    FCarteira = AjustaZeros(Carteira(), 2);
    FNumeroConta = AjustaZeros(NumeroConta(), 7);
    s = QStringLiteral("0259") + Bloco + FNumeroAgencia + FCarteira + FNossoNumero + FNumeroConta + u'0';
    break;
  }
  case 27: {
    FCarteira = AjustaZeros(Carteira(), 2);
    if (FCarteira == u"25") {
      FNumeroBanco = AjustaZeros(NumeroBanco(), 3);
      Bloco = AjustaZeros(Bloco, 14);
      FConvenio = AjustaZeros(Convenio(), 5);
      FNossoNumero = NossoNumero().left(13);
      s = FNumeroBanco + u'9' + Bloco + FConvenio + CbTrecho(FNossoNumero, 1, 3) + FCarteira +
          CbTrecho(FNossoNumero, 4, 13) + FNumeroBanco;
      s += QString::number(Modulo10(CbTrecho(s, 18, 40)));
      const int d2 = int(ParaInteiro(DVModulo11Base7(CbTrecho(s, 18, 41), false))) + 2;
      s += d2 == 10 ? QStringLiteral("0") : d2 == 11 ? QStringLiteral("1") : QString::number(d2);
    } else {
      const QDate venc = DataVencimento();
      // Convenio goes in unpadded and must have five characters: 5 + 4 + 1 + 1 + 13 = 24, plus the
      // closing digit. The due date is written as day, month, a "6" and the last digit of the
      // year, so 5 March 2024 becomes "050364".
      s = inicio() + QString::number(FFator) + CbTrecho(Bloco, 5, 14) + Convenio() +
          QStringLiteral("%1%2").arg(venc.day(), 2, 10, QChar(u'0')).arg(venc.month(), 2, 10, QChar(u'0')) + u'6' +
          QString::number(venc.year() % 10) + NossoNumero().left(13);
      QString campo = CbTrecho(s, 19, 42);
      QString dv = DVModulo11Base7(campo, false);
      if (dv == u"1")
        dv = DVModulo11Base7(campo.left(23) + QString::number(campo.mid(23, 1).toInt() + 1), false);
      const int d = int(ParaInteiro(dv)) + 2;
      // DVModulo11Base7 gives 0 to 9 here, so d runs from 2 to 11; 10 and 11 are written "0" and
      // "1" to stay one character.
      s += d == 10 ? QStringLiteral("0") : d == 11 ? QStringLiteral("1") : QString::number(d);
    }
    break;
  }
  case 41: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 3);
    FCodigoCedente = AjustaZeros(CodigoCedente(), 7);
    // Cut but not padded, so NossoNumero needs at least eight digits; a shorter one makes the code
    // short and GeraCodigoBarras refuses it.
    FNossoNumero = NossoNumero().left(8);
    const QString x = (tipo == 1 ? QStringLiteral("11") : QStringLiteral("21")) + FNumeroAgencia + FCodigoCedente +
                      FNossoNumero + QStringLiteral("041");
    s = QStringLiteral("0419") + Bloco + x + DigitosNC(x);
    corta = true;
    break;
  }
  case 47: {
    FNossoNumero = AjustaZeros(NossoNumero(), 9);
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 2);
    FNumeroConta = AjustaZeros(NumeroConta(), 9);
    FNumeroBanco = QStringLiteral("047");
    Bloco = AjustaZeros(Bloco, 14);
    const QString x = FNumeroAgencia + FNumeroConta + FNossoNumero + QStringLiteral("047");
    s = QStringLiteral("0479") + Bloco + x + DigitosNC(x);
    break;
  }
  case 70: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 3);
    FNumeroConta = AjustaZeros(NumeroConta(), 6);
    FDigitoConta = AjustaZeros(DigitoConta(), 1);
    FNossoNumero = AjustaZeros(NossoNumero(), 12);
    s = QStringLiteral("0709") + Bloco + QStringLiteral("000") + FNumeroAgencia + FNumeroConta + FDigitoConta +
        FNossoNumero;
    corta = true;
    break;
  }
  case 74: {
    const QString carteira = Carteira();
    // A Carteira that is not a number reads as 0 and is refused like any value other than 9.
    if (ParaInteiroDef(carteira, 0) != 9)
      throw Exception(
          QStringLiteral("Não é possível gerar Código de Barras para o Banco JSafra nesta Modalidade de Cobrança"));
    // The code starts with 237, not with the bank number that selected this layout, and uses only
    // characters 5 to 11 of NossoNumero.
    s = QStringLiteral("2379") + Bloco + QStringLiteral("2372") + CbZerosAte(carteira, 2) +
        CbZerosAte(CodigoCedente(), 4) + CbZerosAte(CbTrecho(NossoNumero(), 5, 11), 7) + QStringLiteral("0000094") +
        u'0';
    break;
  }
  case 104: {
    const QString carteira = CbZerosAte(Carteira(), 2);
    const QString nn = NossoNumero();
    // Carteira 01 skips the first character of NossoNumero and uses the next 17. Otherwise the
    // length decides: over 11 characters, the second to the fifteenth are used after padding to
    // 16; up to 11, the first ten after padding to 10.
    if (carteira == u"01") {
      s = QStringLiteral("1049") + Bloco + u'1' + CbZerosAte(CodigoCedente(), 6) + u'9' +
          CbZerosAte(CbTrecho(nn, 2, 18), 17);
    } else if (nn.size() > 11) {
      FNossoNumero = PeloMenos(nn, 16);
      FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
      FConvenio = AjustaZeros(Convenio(), 5);
      s = inicio() + Bloco + FConvenio + FNumeroAgencia + QStringLiteral("87") + CbTrecho(FNossoNumero, 2, 15);
    } else {
      FNossoNumero = PeloMenos(nn, 10);
      const QString convenio = Convenio();
      // A Convenio of 15 characters fills the rest of the free field by itself; with another
      // length those places are made of agency, cedente and Convenio, 4 + 3 + 8 = 15.
      if (convenio.size() == 15) {
        s = QStringLiteral("1049") + Bloco + FNossoNumero.left(10) + convenio;
      } else {
        FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
        FCodigoCedente = AjustaZeros(CodigoCedente(), 3);
        FConvenio = AjustaZeros(convenio, 8);
        s = QStringLiteral("1049") + Bloco + FNossoNumero.left(10) + FNumeroAgencia + FCodigoCedente + FConvenio;
      }
    }
    break;
  }
  case 151: {
    const QString conta = NumeroConta();
    if (conta.size() != 8)
      throw Exception(
          QStringLiteral("Conta corrente do banco Nossa Caixa deve ser informado com 8 dígitos, sendo 2 "
                         "dígitos da modalidade da conta e 6 dígitos do número da conta."));
    const QString nn = NossoNumero();
    FNossoNumero = AjustaZeros(nn.mid(1, nn.size() - 2), 8);
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
    // For the account "12345678" modalidade is "2" and the number "345678"; the first digit is not
    // written.
    const QString modalidade = conta.mid(1, 1);
    FNumeroConta = AjustaZeros(conta.mid(2, 6), 6);
    const QString x = u'9' + FNossoNumero + FNumeroAgencia + modalidade + FNumeroConta + QStringLiteral("151");
    int d1 = CalculaModulo(x, 10, true, QStringLiteral("21"));
    if (d1 == 10)
      d1 = 0;
    auto segundo = [&] {
      const int k = CalculaModulo(x + QString::number(d1), 11, false, QStringLiteral("234567"));
      return k == 11 ? 0 : k;
    };
    int d2 = segundo();
    while (d2 == 10) {
      // Unlike DigitosNC, this search does not wrap d1 from 9 to 0 but ends with d2 = 0, so the
      // two routines are not interchangeable.
      if (d1 == 9) {
        d2 = 0;
        break;
      }
      ++d1;
      d2 = segundo();
    }
    s = QStringLiteral("1519") + Bloco + x + QString::number(d1) + QString::number(d2);
    corta = true;
    break;
  }
  case 230: {
    FNossoNumero = PeloMenos(NossoNumero(), 13);
    // Agency and Convenio go in unpadded and must total eight characters: 3 + 8 + 13 + 1 = 25.
    s = QStringLiteral("2309") + Bloco + QStringLiteral("999") + NumeroAgencia() + Convenio() + FNossoNumero.left(13) +
        u'0';
    break;
  }
  case 237:
  case 707: {
    const QString nn = NossoNumero();
    // The inputs were not cleaned for these banks, so NossoNumero must come without punctuation: a
    // dash before its last character would reach the code and be refused.
    FNossoNumero = AjustaZeros(nn.left(nn.size() - 1), 11);
    FNumeroBanco = AjustaZeros(NumeroBanco(), 3);
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
    FCarteira = AjustaZeros(Carteira(), 2);
    FNumeroConta = AjustaZeros(NumeroConta(), 7);
    s = FNumeroBanco + u'9' + Bloco + FNumeroAgencia + FCarteira + FNossoNumero + FNumeroConta + u'0';
    break;
  }
  case 275:
  case 347:
  case 356: {
    FNumeroAgencia = SomenteDigitos(NumeroAgencia());
    if (FNumeroAgencia.size() != 4)
      throw Exception(QStringLiteral("Agência com número de caracteres diferente de 4."));
    FNumeroConta = SomenteDigitos(NumeroConta());
    // A short account is refused rather than padded, while a longer one keeps its first seven
    // digits.
    if (FNumeroConta.size() < 7)
      throw Exception(QStringLiteral("Conta com número de caracteres menor que 7."));
    FNumeroConta = FNumeroConta.left(7);
    FNossoNumero = PeloMenos(NossoNumero(), 13);
    const QString nn = FNossoNumero.left(13);
    // The Modulo10 digit covers our-number, agency and account in that order, though it is written
    // between the account and our-number.
    s = inicio() + Bloco + FNumeroAgencia + FNumeroConta +
        QString::number(Modulo10(nn + FNumeroAgencia + FNumeroConta)) + nn;
    break;
  }
  case 291: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 3);
    FNumeroConta = AjustaZeros(NumeroConta(), 6);
    FDigitoConta = AjustaZeros(DigitoConta(), 1);
    s = QStringLiteral("2919") + Bloco + FNumeroAgencia + FNumeroConta + FDigitoConta;
    if (tipo == 2) {
      FNossoNumero = AjustaZeros(NossoNumero(), 13);
      s += FNossoNumero + QStringLiteral("17");
    } else {
      FNossoNumero = AjustaZeros(NossoNumero(), 8);
      s += FNossoNumero + QStringLiteral("0000001");
    }
    break;
  }
  case 320: {
    s = QStringLiteral("3209") + Bloco + CbZerosAte(NumeroAgencia(), 3) + CbZerosAte(NumeroConta(), 8) +
        CbZerosAte(DigitoConta(), 1) + CbZerosAte(NossoNumero(), 7) + QStringLiteral("000002");
    break;
  }
  case 341:
  case 739: {
    FCarteira = AjustaZeros(Carteira(), 3);
    const qint64 carteira = ParaInteiro(FCarteira);
    if (carteira == 12 || carteira == 106 || carteira == 107 || carteira == 142 || carteira == 143 || carteira == 195 ||
        carteira == 196 || carteira == 198) {
      FNossoNumero = AjustaZeros(NossoNumero(), 8);
      FNumeroDocumento = AjustaZeros(NumeroDocumento(), 7);
      FCodigoCedente = AjustaZeros(CodigoCedente(), 5);
      const QString x = FCarteira + FNossoNumero + FNumeroDocumento + FCodigoCedente;
      int d = CalculaModulo(x, 10, false, QStringLiteral("21"));
      if (d == 10)
        d = 0;
      s = inicio() + Bloco + x + QString::number(d) + u'0';
    } else {
      FNossoNumero = PeloMenos(NossoNumero(), 9);
      const QString agencia = NumeroAgencia();
      const QString conta = NumeroConta();
      const QString digito = DigitoConta();
      QString dv = digito;
      // A blank digit is computed: agency "0057" and account "12345" sum to 23 and give 7. With
      // ValidaCampos on, DigitoConta has already recorded it as missing and the code is refused
      // all the same.
      if (CbVazio(digito)) {
        int d = CalculaModulo(agencia + conta, 10, true, QStringLiteral("21"));
        dv = QString::number(d == 10 ? 0 : d);
      }
      // Agency, account and digit go in unpadded and must total ten characters: 3 + 9 + 10 + 3 =
      // 25.
      s = inicio() + Bloco + FCarteira + FNossoNumero.left(9) + agencia + conta + dv + QStringLiteral("000");
    }
    break;
  }
  case 389: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
    FNossoNumero = AjustaZeros(NossoNumero(), 11);
    const QString cedente = CodigoCedente();
    QString campo;
    if (!cedente.isEmpty()) {
      FCodigoCedente = AjustaZeros(cedente, 9);
      campo = FCodigoCedente;
    } else {
      // Pad keeps the leftmost nine characters of a longer Convenio, where AjustaZeros above keeps
      // the rightmost nine of the cedente.
      campo = Pad(Convenio(), 9);
    }
    s = QStringLiteral("3899") + Bloco + FNumeroAgencia + FNossoNumero + campo + u'2';
    corta = true;
    break;
  }
  case 392: {
    FNumeroConta = AjustaZeros(NumeroConta(), 8);
    FNossoNumero = AjustaZeros(NossoNumero(), 12);
    s = QStringLiteral("3929") + Bloco + FNumeroConta + FNossoNumero + QStringLiteral("00000");
    break;
  }
  case 399: {
    if (tipo == 1) {
      FNossoNumero = AjustaZeros(NossoNumero(), 11);
      FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
      FNumeroConta = AjustaZeros(NumeroConta(), 7);
      s = QStringLiteral("3999") + Bloco + FNossoNumero + FNumeroAgencia + FNumeroConta + QStringLiteral("001");
      corta = true;
    } else {
      QString nn = NossoNumero();
      // A 16-character number whose 15th character is "4" loses its last three, leaving 13;
      // otherwise AjustaZeros would cut the first three.
      if (nn.size() == 16 && nn.at(14) == u'4')
        nn.chop(3);
      FNossoNumero = AjustaZeros(nn, 13);
      FConvenio = AjustaZeros(Convenio(), 7);
      // The due date goes in as day of the year and last digit of the year, in four places: 5
      // March 2024 is "0654".
      s = QStringLiteral("3999") + Bloco + FConvenio + FNossoNumero +
          FormataCampo(QString::number(DataJuliana(DataVencimento())), 4, 0, 2) + u'2';
    }
    break;
  }
  case 409: {
    if (tipo == 1) {
      FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
      FNossoNumero = AjustaZeros(NossoNumero(), 11);
      Bloco = AjustaZeros(Bloco, 14);
      // The closing digit is computed with a "1" ahead of FNossoNumero, and that "1" is not itself
      // written to the code.
      s = inicio() + Bloco + QStringLiteral("04") + DataAAMMDD(DataVencimento()) + FNumeroAgencia + DigitoAgencia() +
          FNossoNumero + DVModulo11X10(u'1' + FNossoNumero);
    } else {
      FNossoNumero = AjustaZeros(NossoNumero(), 15);
      FConvenio = AjustaZeros(Convenio(), 6);
      FDigitoConvenio = AjustaZeros(DigitoConvenio(), 1);
      s = inicio() + QString::number(FFator) + CbTrecho(Bloco, 5, 14) + u'5' + FConvenio + FDigitoConvenio +
          QStringLiteral("00") + FNossoNumero;
      corta = true;
    }
    break;
  }
  case 422: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 5);
    FNossoNumero = AjustaZeros(NossoNumero(), 9);
    if (tipo == 1) {
      const QString digito = DigitoConta();
      const QString conta = NumeroConta();
      // An eight-digit account plus its digit fills the same nine places as an account padded to
      // nine, so the field length stays equal; the second form leaves DigitoConta out.
      if (digito.size() == 1 && conta.size() == 8) {
        s = inicio() + Bloco + u'7' + FNumeroAgencia + conta + digito + FNossoNumero + u'2';
      } else {
        FNumeroConta = AjustaZeros(conta, 9);
        s = inicio() + Bloco + u'7' + FNumeroAgencia + FNumeroConta + FNossoNumero + u'2';
      }
    } else {
      FCodigoCedente = AjustaZeros(CodigoCedente(), 6);
      FNossoNumero = AjustaZeros(FNossoNumero, 17);
      s = inicio() + Bloco + u'7' + FCodigoCedente + FNossoNumero + u'4';
    }
    corta = true;
    break;
  }
  case 453:
  case 749: {
    if (tipo != 1)
      FNossoNumero = AjustaZeros(NossoNumero(), 15);
    if (tipo == 1)
      s = inicio() + Bloco + u'0' + CbZerosAte(NumeroAgencia(), 3) + CbZerosAte(NumeroConta(), 9) +
          CbZerosAte(DigitoConta(), 1) + CbZerosAte(NossoNumero(), 8) + QStringLiteral("000");
    else
      s = inicio() + Bloco + u'9' + CbZerosAte(NumeroAgencia(), 3) + CbZerosAte(Convenio(), 3) + FNossoNumero +
          QStringLiteral("000");
    break;
  }
  case 479: {
    FConvenio = AjustaZeros(Convenio(), 9);
    if (tipo == 1) {
      FNossoNumero = AjustaZeros(NossoNumero(), 9);
      s = inicio() + Bloco + FConvenio + QStringLiteral("000000") + FNossoNumero + u'8';
    } else {
      FNossoNumero = AjustaZeros(NossoNumero(), 10);
      s = inicio() + Bloco + FConvenio + FNossoNumero + QStringLiteral("000009");
    }
    break;
  }
  case 637:
    throw Exception(QStringLiteral(
        "Não é possível gerar Código de Barras para o Banco Sofisa.\rOs Boletos são sempre gerados pelo Banco"));
  case 641: {
    QString cedente = CodigoCedente();
    // The last character of CodigoCedente is split off as its digit: "1234567" gives "123456" and
    // "7". It replaces a FDigitoCedente set earlier, and a one-character code serves as both.
    FDigitoCedente = cedente.right(1);
    if (cedente.size() > 1)
      cedente.chop(1);
    FCodigoCedente = AjustaZeros(cedente, 6);
    FDigitoCedente = AjustaZeros(FDigitoCedente, 1);
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 3);
    FNossoNumero = AjustaZeros(NossoNumero(), 7);
    auto dv = [](const QString& x) {
      const int k = CalculaModulo(x, 11, false, QStringLiteral("23456789"));
      return QString::number(k >= 10 ? 0 : k);
    };
    QString campo = FCodigoCedente + FDigitoCedente + FNossoNumero + dv(FNossoNumero) + FNumeroAgencia + FCodigoCedente;
    // This digit covers the whole field, the first check digit included, so it must be added last:
    // 6 + 1 + 7 + 1 + 3 + 6 = 24, plus this one.
    campo += dv(campo);
    s = QStringLiteral("6419") + Bloco + campo;
    corta = true;
    break;
  }
  case 745: {
    const QString carteira = Carteira();
    if (carteira.trimmed() != u"1")
      throw Exception(QStringLiteral("Não é possível gerar Código de Barras para o Banco %1 na Carteira \"%2\": "
                                     "somente a Carteira 1 é aceita.")
                          .arg(FNumeroBanco, carteira));
    FNossoNumero = PeloMenos(NossoNumero(), 12);
    // Only the third and fourth characters of the agency are used, so it needs four; an account
    // over ten characters keeps its first ten.
    s = inicio() + Bloco + u'1' + CbTrecho(NumeroAgencia(), 3, 4) + FormataCampo(NumeroConta(), 10, 0, 2) +
        FNossoNumero.right(12);
    break;
  }
  case 748: {
    FNossoNumero = AjustaZeros(NossoNumero(), 9);
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 6);
    FCodigoCedente = AjustaZeros(CodigoCedente(), 5);
    const QString valor = CbTrecho(Bloco, 5, 14);
    // The pair before the check digit depends on the amount in the block: "00" when its ten digits
    // are all zero, "10" otherwise.
    const QString x = QStringLiteral("31") + FNossoNumero + FNumeroAgencia + FCodigoCedente +
                      (valor == QString(10, u'0') ? QStringLiteral("00") : QStringLiteral("10"));
    const int k = CalculaModulo(x, 11, false, QStringLiteral("23456789"));
    s = QStringLiteral("7489") + Bloco + x + QString::number(k >= 10 ? 0 : k);
    corta = true;
    break;
  }
  case 756: {
    FCarteira = AjustaZeros(Carteira(), 1);
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
    FNossoNumero = AjustaZeros(NossoNumero(), 8);
    const QString cedente = CodigoCedente();
    // With a separate digit the cedente is six places plus one; without it, all seven come from
    // CodigoCedente.
    if (!CbVazio(FDigitoCedente))
      FCodigoCedente = AjustaZeros(cedente, 6) + AjustaZeros(FDigitoCedente, 1);
    else
      FCodigoCedente = AjustaZeros(cedente, 7);
    s = QStringLiteral("7569") + Bloco + FCarteira + FNumeroAgencia + AjustaZeros(QString::number(tipo), 2) +
        FCodigoCedente + FNossoNumero + QStringLiteral("001");
    break;
  }
  default:
    throw Exception(
        QStringLiteral("O QX Pecuno não contempla geração de Código de Barras para o Banco %1.").arg(FNumeroBanco));
  }

  // Both routines yield a digit from 1 to 9, with 1 wherever the subtraction would leave 10 or 11.
  const int dv = (Banco == 453 || Banco == 749) ? DVModuloLimitado(s, 11, false, QStringLiteral("23456789"))
                                                : DVCodigoBarrasBanco(s, Banco);
  QString codigo = s.left(4) + QString::number(dv) + s.mid(4);
  // The cut only affects a code that is too long; a short one still fails the length test in
  // GeraCodigoBarras.
  if (corta)
    codigo.truncate(44);
  return codigo;
}
