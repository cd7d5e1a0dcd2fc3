/*
 * Works out the number that identifies a payment slip at its bank, check digits included where the
 * bank wants them, with one rule per bank code. CalculaNossoNumero prepares the object,
 * RegraNossoNumero picks the rule from the bank number, and the result lands in FNossoNumero. The
 * Nn helpers turn the raw result of CalculaModulo into one printable digit, each with its own
 * treatment of the two-digit results. Several rules write their padded inputs back into the
 * object's fields, so a second calculation on the same object starts from those changed values.
 */
#include "PEuBanco.h"
#include "core/Exception.h"

namespace {
// Text made only of spaces counts as empty too, so a blank FDigitoCedente takes no position in the
// rule for bank 756.
bool NnVazio(const QString& Texto) { return Texto.trimmed().isEmpty(); }

// Modulus 11 with 10 and 11 written as 0.
QString NnMod11(const QString& Numero, const QString& Pesos)
{
  const int k = TBanco::CalculaModulo(Numero, 11, false, Pesos);
  return QString::number(k >= 10 ? 0 : k);
}

// Modulus 10 with 10 written as 0.
QString NnMod10(const QString& Numero, const QString& Pesos, bool Reduz)
{
  const int k = TBanco::CalculaModulo(Numero, 10, Reduz, Pesos);
  return QString::number(k == 10 ? 0 : k);
}

// The remainder of the weighted sum itself, 10 written as 0.
QString NnResto(const QString& Numero, const QString& Pesos)
{
  const int k = TBanco::CalculaModulo(Numero, 11, false, Pesos);
  // CalculaModulo gives 11 minus the remainder, so subtracting again recovers it: 4 means
  // remainder 7, 11 means remainder 0, and 1 means remainder 10, which is written as 0.
  const int r = k == 11 ? 0 : 11 - k;
  return QString::number(r == 10 ? 0 : r);
}
}  // namespace

void TBanco::CalculaNossoNumero()
{
  // Both cleaning calls come before the bank number is read, because the rule then works from the
  // same fields.
  LimpaCamposFaltantes();
  LimpaCaracteres();
  const int banco = int(ParaInteiro(NumeroBanco()));
  FNossoNumero = RegraNossoNumero(banco);
  // This check runs last, when the rule has read its fields and FNossoNumero is already stored.
  VerificaCamposFaltantes();
}

QString TBanco::RegraNossoNumero(int Banco)
{
  // When this is false, the rules that test it give "0" instead of a number. Others, such as those
  // for banks 4, 41 and 756, never look at it and calculate anyway.
  const bool gera = FGeraNossoNumero;
  const int tipo = FTipoCobranca;
  // Shared by bank 237 and by bank 707 with carteira 4. The digit is taken over carteira and
  // number together, 13 characters, but mid(2, 11) drops the carteira from the result. A 10
  // becomes the letter P, so the result is not always numeric and must stay text.
  auto regra237 = [this] {
    const QString x = Pad(Carteira(), 2) + Pad(BaseNossoNumero(), 11);
    const int k = CalculaModulo(x, 11, false, QStringLiteral("234567"));
    return x.mid(2, 11) + (k == 10 ? QStringLiteral("P") : k == 11 ? QStringLiteral("0") : QString::number(k));
  };
  switch (Banco) {
  case 1: {
    const QString carteiraTexto = Carteira();
    const qint64 carteira = ParaInteiroDef(carteiraTexto, 0);
    // These carteiras, like 13 and 16, are settled without looking at gera.
    if (carteira == 11 || carteira == 31 || carteira == 51)
      return QStringLiteral("00000000000");
    if (carteira == 13) {
      const int especie = Especie();
      if (especie != 7 && especie != 14)
        return QStringLiteral("0");
      // Before the digit this makes 6 + 3 + 2 = 11 characters.
      const QString n = Pad(Convenio(), 6) + Pad(BaseNossoNumero(), 3) + QStringLiteral("01");
      return n + DVModulo11Peso9a2(n);
    }
    if (carteira == 15 || carteira == 17 || carteira == 18) {
      if (!gera)
        return QStringLiteral("0");
      const QString convenio = Convenio();
      const int tamanho = TamanhoNossoNumero();
      QString n;
      // The carteira is compared as text here but as a number above: "017" passes the outer test,
      // fails this one and ends in the six-character convenio layout further down.
      if (carteiraTexto == u"17" && convenio.size() == 4) {
        if (tamanho == 11) {
          FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 7);
          n = convenio + FBaseNossoNumero;
        } else {
          // Both layouts for a four-character convenio reach 11 characters before the digit: 4 + 7
          // above, 4 + 2 + 5 here. Leading zeros go first, so that a number stored with many zeros
          // can fit in five positions.
          n = convenio + QStringLiteral("00") + Pad(RetiraZerosEsquerda(BaseNossoNumero()), 5);
        }
        return n + DVModulo11Peso9a2(n);
      }
      // The 17-position form carries no check digit. A seven-character convenio leaves ten
      // positions for the number, 7 + 10 = 17; otherwise the number fills all 17 itself.
      if ((carteiraTexto == u"17" || carteiraTexto == u"18") && tamanho == 17) {
        if (convenio.size() == 7) {
          FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 10);
          return convenio + FBaseNossoNumero;
        }
        FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 17);
        return FBaseNossoNumero;
      }
      n = Pad(convenio, 6) + AjustaZeros(BaseNossoNumero(), 5);
      return n + DVModulo11Peso9a2(n);
    }
    if (carteira == 16) {
      const int tamanho = TamanhoNossoNumero();
      const QString convenio = Convenio();
      if (tamanho == 17)
        return convenio.size() == 7 ? convenio + AjustaZeros(BaseNossoNumero(), 10)
                                    : AjustaZeros(BaseNossoNumero(), 17);
      // The convenio and the number must share 11 positions, 4 + 7 or 6 + 5, so another convenio
      // length gives "0". A configured length other than 11 or 17 also falls through to "0".
      if (tamanho == 11) {
        QString n;
        if (convenio.size() == 4)
          n = convenio + AjustaZeros(BaseNossoNumero(), 7);
        else if (convenio.size() == 6)
          n = convenio + AjustaZeros(BaseNossoNumero(), 5);
        else
          return QStringLiteral("0");
        return n + DVModulo11Peso9a2(n);
      }
    }
    return QStringLiteral("0");
  }
  case 4: {
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 7);
    return FBaseNossoNumero + NnMod11(FBaseNossoNumero, QStringLiteral("2345678"));
  }
  case 8:
  case 33:
  case 353: {
    if (!gera)
      break;
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 12);
    const int k = CalculaModulo(FBaseNossoNumero, 11, false, QStringLiteral("23456789"));
    // Unlike NnMod11, this writes 11 as 1, not 0, so the helper cannot replace it. Banks 320 and
    // 422 use the same mapping.
    return FBaseNossoNumero + (k == 10 ? QStringLiteral("0") : k == 11 ? QStringLiteral("1") : QString::number(k));
  }
  case 21: {
    if (!gera)
      break;
    QString n = Pad(BaseNossoNumero(), 8);
    n += NnMod11(n, QStringLiteral("23456789"));
    // The second digit is calculated over the number with the first digit already attached, so
    // these two lines cannot be merged or swapped. The result has 8 + 2 = 10 characters.
    n += NnMod11(n, QStringLiteral("23456789"));
    return n;
  }
  case 24: {
    if (!gera)
      break;
    const QString base = BaseNossoNumero();
    // A number of more than seven digits uses the 11-position layout, where only the number itself
    // is weighted.
    if (ParaInteiro(base) > 9999999) {
      const QString n = Pad(base, 11);
      return n + QString::number(DVModulo11X10Pesos(n, QStringLiteral("23456789234")));
    }
    // Agency, cedente and number make 3 + 7 + 7 = 17 characters, one for each of the 17 weights.
    // Only the last seven, from position 10 on, go into the result; the rest just influences the
    // digit.
    const QString x = Pad(NumeroAgencia(), 3) + Pad(CodigoCedente(), 7) + Pad(base, 7);
    return x.mid(10, 7) + QString::number(DVModulo11X10Pesos(x, QStringLiteral("23456722345672456")));
  }
  case 27: {
    if (!gera)
      break;
    const QString carteira = Carteira();
    const QString pesos = QStringLiteral("9876543210");
    // Appends a first digit, a fixed 3, and then a second digit that covers everything before it,
    // the 3 included. Thirteen characters therefore become sixteen.
    auto doisDigitos = [&](QString n) {
      n += NnResto(n, pesos) + u'3';
      return n + NnResto(n, pesos);
    };
    if (carteira == u"25")
      return doisDigitos(Pad(BaseNossoNumero(), 13));
    if (carteira == u"6") {
      FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 9);
      // The leading digit comes from the system clock, 5 for 2025, so the same input gives another
      // number in another year. It fills the 13 positions as 1 + 9 + 3.
      return doisDigitos(QString::number(QDate::currentDate().year() % 10) + FBaseNossoNumero + QStringLiteral("000"));
    }
    const QString n = u'1' + Pad(BaseNossoNumero(), 6);
    // The last weight is the character ':', which follows '9' in ASCII; its code minus that of '0'
    // is 10.
    return n + NnMod11(n, QStringLiteral("23456789:"));
  }
  case 38: {
    if (!gera)
      break;
    // a remainder of 10 gives the digit 0, as every remainder rule here does
    const QString n = Pad(BaseNossoNumero(), 9);
    return n + NnResto(n, QStringLiteral("987654"));
  }
  case 41: {
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 8);
    return FBaseNossoNumero + DigitosNC(FBaseNossoNumero);
  }
  case 47: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 3);
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 8);
    // The agency takes part in the digit but is left out of the result.
    return FBaseNossoNumero + NnMod11(FNumeroAgencia + FBaseNossoNumero, QStringLiteral("23456789"));
  }
  case 70: {
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 6);
    FCarteira = AjustaZeros(Carteira(), 1);
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 3);
    FNumeroConta = AjustaZeros(NumeroConta(), 6);
    FDigitoConta = AjustaZeros(DigitoConta(), 1);
    // The key has 3 + 3 + 6 + 1 + 1 + 6 + 3 = 23 characters and serves only to obtain the two
    // digits. Agency and account do not appear in the returned number.
    const QString chave = QStringLiteral("000") + FNumeroAgencia + FNumeroConta + FDigitoConta + FCarteira +
                          FBaseNossoNumero + QStringLiteral("070");
    // the same two digits as DigitosNC
    return FCarteira + FBaseNossoNumero + QStringLiteral("070") + DigitosNC(chave);
  }
  case 74: {
    if (!gera)
      break;
    const QString carteira = Carteira();
    const qint64 c = ParaInteiroDef(carteira, 0);
    if (c == 6)
      return QStringLiteral("000000000000");
    if (c == 9) {
      const QString n = AjustaZeros(CodigoCedente(), 4) + AjustaZeros(BaseNossoNumero(), 7);
      // The carteira, in two positions, is put in front for the digit only; the returned number
      // starts with the cedente.
      return n + DVModulo11P(AjustaZeros(carteira, 2) + n);
    }
    break;
  }
  case 104: {
    if (!gera)
      break;
    const qint64 carteira = ParaInteiro(Carteira());
    switch (carteira) {
    case 1: return AcrescentaDVModulo11(u'9' + AjustaZeros(BaseNossoNumero(), 17));
    case 11: return QStringLiteral("00000000000");
    case 12: return AcrescentaDVModulo11(u'9' + AjustaZeros(BaseNossoNumero(), 9));
    // The start of the cedente decides the width: nine positions normally, fourteen when it begins
    // with 870.
    case 14:
      if (!CodigoCedente().startsWith(QStringLiteral("870"))) {
        FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 9);
        return AcrescentaDVModulo11(u'8' + FBaseNossoNumero);
      }
      return AcrescentaDVModulo11(u'8' + AjustaZeros(BaseNossoNumero(), 14));
    case 82:
      FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 8);
      return AcrescentaDVModulo11(QStringLiteral("82") + FBaseNossoNumero);
    default: break;
    }
    break;
  }
  case 151: {
    const QString conta = NumeroConta();
    // The account must arrive with modality and number joined: "04123456" is split into modality
    // "04" and number "123456", which becomes "0123456". Afterwards FNumeroConta holds those seven
    // digits without the modality.
    if (conta.size() != 8)
      throw Exception(
          QStringLiteral("Conta corrente do banco Nossa Caixa deve ser informado com 8 dígitos, sendo 2 "
                         "dígitos da modalidade da conta e 6 dígitos do número da conta."));
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
    const QString modalidade = AjustaZeros(conta.left(2), 2);
    FNumeroConta = AjustaZeros(conta.mid(2, 6), 7);
    FDigitoConta = AjustaZeros(DigitoConta(), 1);
    const QString carteira = Carteira();
    // Each branch yields nine characters, 1 + 8 or 2 + 7. With 4 + 2 + 7 + 1 before them, x has
    // 23, matching the 23 weights below.
    if (carteira == u"1")
      FBaseNossoNumero = u'0' + AjustaZeros(BaseNossoNumero(), 8);
    else if (carteira == u"5")
      FBaseNossoNumero = u'9' + AjustaZeros(BaseNossoNumero(), 8);
    else
      FBaseNossoNumero = QStringLiteral("99") + AjustaZeros(BaseNossoNumero(), 7);
    const QString x = FNumeroAgencia + modalidade + FNumeroConta + FDigitoConta + FBaseNossoNumero;
    return FBaseNossoNumero + NnMod10(x, QStringLiteral("37913791313791379137913"), false);
  }
  case 215: {
    if (!gera)
      break;
    const QString x =
        Pad(NumeroAgencia(), 4) + QStringLiteral("02") + Pad(CodigoCedente(), 8) + Pad(BaseNossoNumero(), 7);
    return x.right(7) + NnMod10(x, QStringLiteral("3791"), false);
  }
  case 224:
    if (!gera)
      break;
    return Pad(BaseNossoNumero(), 8);
  case 237:
    if (!gera)
      break;
    return regra237();
  case 244: {
    if (!gera)
      break;
    if (Carteira() != u"4")
      break;
    const QString n = Pad(BaseNossoNumero(), 6) + NumeroAgencia().left(3);
    return n + NnMod11(n, QStringLiteral("234567"));
  }
  case 275:
  case 347:
  case 356: {
    if (!gera)
      break;
    const int tamanho = TamanhoNossoNumero();
    // The configured length counts only for tipo 2 and between 7 and 13: a length of 10 gives ten
    // positions, while 15 falls back to seven. No digit is added.
    if (tipo == 2 && tamanho >= 7 && tamanho <= 13)
      FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), tamanho);
    else
      FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 7);
    return FBaseNossoNumero;
  }
  case 291: {
    if (!gera)
      break;
    const QString base = BaseNossoNumero();
    QString n;
    if (base.size() < 8) {
      n = Pad(base, 7);
    } else {
      FBaseNossoNumero = SomenteDigitosEspacos(base);
      // A longer number is cut to its last seven characters, "123456789" giving "3456789", while
      // FBaseNossoNumero keeps the whole filtered text.
      n = FBaseNossoNumero.right(7);
    }
    return n + QString::number(DVModulo11X10Peso2a9(n));
  }
  case 320: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 3);
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 6);
    const int k = CalculaModulo(FNumeroAgencia + FBaseNossoNumero, 11, false, QStringLiteral("23456789"));
    return FBaseNossoNumero + (k == 11 ? QStringLiteral("1") : k == 10 ? QStringLiteral("0") : QString::number(k));
  }
  case 341:
  case 739: {
    if (!gera)
      break;
    const QString carteiraTexto = Carteira();
    const qint64 carteira = ParaInteiro(carteiraTexto);
    QString x;
    // For these three carteiras the digit covers only carteira and number, 11 characters; for the
    // others agency and cedente join in, making 20. Either way the result is the last eight
    // characters and the digit.
    if (carteira == 126 || carteira == 150 || carteira == 168)
      x = Pad(carteiraTexto, 3) + AjustaZeros(BaseNossoNumero(), 8);
    else
      x = Pad(NumeroAgencia(), 4) + Pad(CodigoCedente(), 5) + Pad(carteiraTexto, 3) + AjustaZeros(BaseNossoNumero(), 8);
    return x.right(8) + NnMod10(x, QStringLiteral("21"), true);
  }
  case 389: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 6);
    FCodigoCedente = AjustaZeros(CodigoCedente(), 2);
    FCarteira = AjustaZeros(Carteira(), 2);
    FConvenio = AjustaZeros(Convenio(), 2);
    // Both forms have 2 + 2 + 6 = 10 characters. The agency is put in front only for the digit.
    const QString x =
        tipo == 1 ? FConvenio + FCarteira + FBaseNossoNumero : FCodigoCedente + QStringLiteral("06") + FBaseNossoNumero;
    return x + NnMod11(FNumeroAgencia + x, QStringLiteral("23456789"));
  }
  case 392: {
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 7);
    const QDate venc = DataVencimento();
    const QString x =
        AjustaZeros(Carteira(), 2) + QString::number((venc.isValid() ? venc.year() : 1899) % 10) + FBaseNossoNumero;
    return DVDuploModulo11(x, 11, false, QStringLiteral("98765432"));
  }
  case 394: {
    const QString carteira = Carteira();
    if (carteira != u"1" && carteira != u"3")
      return QStringLiteral("00000000000");
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 10);
    return FBaseNossoNumero + NnMod11(FBaseNossoNumero, QStringLiteral("23456789"));
  }
  case 399: {
    if (!gera)
      break;
    const QString convenio = Convenio();
    if (convenio.size() == 5 && Carteira() != u"0") {
      FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 5);
      const QString n = convenio + FBaseNossoNumero;
      return n + NnMod11(n, QStringLiteral("234567"));
    }
    const QDate venc = DataVencimento();
    // The due date is used as a plain integer, so 4 July 2000 becomes 40700. Zero marks a missing
    // date.
    const qint64 d = venc.isValid() ? ParaInteiroDef(venc.toString(QStringLiteral("ddMMyy")), 0) : 0;
    const qint64 c = ParaInteiroDef(SomenteDigitos(CodigoCedente()), 0);
    QString x = Pad(SomenteDigitos(BaseNossoNumero()), tipo == 2 ? 13 : 8);
    if (c == 0 || x.isEmpty())
      break;
    // The first digit is followed by a type mark: 4 if the due date takes part, 5 if not. The
    // second digit is then calculated over the sum of this longer number, the cedente and the
    // date, so both marks must be in place first.
    x += NnResto(x, QStringLiteral("98765432")) + (d != 0 ? u'4' : u'5');
    const QString soma = QString::number(x.toLongLong() + c + d);
    return x + NnResto(soma, QStringLiteral("98765432"));
  }
  case 409: {
    if (!gera)
      break;
    if (Carteira() == u"20") {
      const QString n = Pad(BaseNossoNumero(), 14);
      const int k = ModuloX10(n, 11, QStringLiteral("23456789"));
      return n + QString::number(k == 10 ? 0 : k);
    }
    const QString n = Pad(BaseNossoNumero(), 10);
    return n + NnMod11(n, QStringLiteral("23456789"));
  }
  case 422: {
    if (!gera)
      break;
    const QString n = Pad(BaseNossoNumero(), 8);
    const int k = CalculaModulo(n, 11, false, QStringLiteral("23456789"));
    return n + (k == 10 ? QStringLiteral("0") : k == 11 ? QStringLiteral("1") : QString::number(k));
  }
  case 453:
  case 749: {
    if (!gera)
      break;
    const QString cedente = CodigoCedente();
    const QString prefixo = FPrefixoNossoNumero;
    // The first character of the cedente is skipped. With a prefix of "88", cedente "12345"
    // contributes "23488"; without a prefix it contributes "2345", up to 13 characters. All this
    // affects only the digit, since the result keeps just the last seven characters.
    const QString x = u'0' + (!prefixo.isEmpty() ? cedente.mid(1, 3) + prefixo : cedente.mid(1, 13)) +
                      AjustaZeros(BaseNossoNumero(), 7);
    return x.right(7) + NnMod10(x, QStringLiteral("3791"), false);
  }
  case 479: {
    if (!gera)
      break;
    const QString n = AjustaZeros(BaseNossoNumero(), 8);
    return n + NnMod11(n, QStringLiteral("23456789"));
  }
  case 637:
    if (Carteira() == u"6")
      return AjustaZeros(BaseNossoNumero(), 8);
    break;
  case 641: {
    if (!gera)
      break;
    // Differs from NnMod11 in writing a result of 1 as 0 as well, and in asking CalculaModulo for
    // reduction.
    auto dv = [](const QString& v) {
      const int k = CalculaModulo(v, 11, true, QStringLiteral("23456789"));
      return QString::number(k == 1 || k >= 10 ? 0 : k);
    };
    const QString y = Pad(BaseNossoNumero(), 7);
    // The first digit covers the number alone; the second covers cedente, number and first digit.
    QString n = SomenteDigitos(CodigoCedente()) + y + dv(y);
    return n + dv(n);
  }
  case 707: {
    const QString carteira = Carteira();
    if (carteira == u"6")
      return AjustaZeros(BaseNossoNumero(), 8);
    if (carteira == u"3")
      return QString();
    if (carteira == u"4")
      return regra237();
    return QStringLiteral("00000000");
  }
  case 721: return Carteira() == u"6" ? QString() : QStringLiteral("00000000");
  case 745: {
    if (!gera)
      break;
    const QString n = QStringLiteral("66") + Pad(BaseNossoNumero(), 9);
    return n + NnMod11(n, QStringLiteral("23456789"));
  }
  case 748: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 6);
    FCodigoCedente = AjustaZeros(CodigoCedente(), 5);
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 5);
    const QDate emissao = DataEmissao();
    // Two-digit year of issue, zero-filled: 2005 gives "05". Without a valid date, 1899 gives
    // "99".
    const QString y = QStringLiteral("%1").arg((emissao.isValid() ? emissao.year() : 1899) % 100, 2, 10, QChar(u'0'));
    return y + u'2' + FBaseNossoNumero +
           NnMod11(FNumeroAgencia + FCodigoCedente + y + u'2' + FBaseNossoNumero, QStringLiteral("23456789"));
  }
  case 756: {
    FNumeroAgencia = AjustaZeros(NumeroAgencia(), 4);
    FBaseNossoNumero = AjustaZeros(BaseNossoNumero(), 7);
    const QString cedente = CodigoCedente();
    // Both branches fill ten positions, 9 + 1 or 10, so the characters weighted for the digit stay
    // at 4 + 10 + 7 = 21.
    if (!NnVazio(FDigitoCedente))
      FCodigoCedente = AjustaZeros(cedente, 9) + AjustaZeros(FDigitoCedente, 1);
    else
      FCodigoCedente = AjustaZeros(cedente, 10);
    return FBaseNossoNumero + NnMod11(FNumeroAgencia + FCodigoCedente + FBaseNossoNumero, QStringLiteral("3791"));
  }
  default: break;
  }
  // Reached by unknown banks, by carteiras without a rule and by rules that stop because gera is
  // false. The caller gets "0", not an exception.
  return QStringLiteral("0");
}
