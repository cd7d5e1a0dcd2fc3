/*
 * Splits hierarchical codes into levels at their separators, and checks or completes them against
 * a mask. Code and mask are compared position by position, so a code fits when its separators
 * stand where the mask has them. Level and EhSeparadorMascara are the base of the rest;
 * AplicaMascara combines them with CaracterValidoMascara to rewrite a typed code.
 */
#include "QXSMask.h"

namespace {
constexpr int MaxText = 255;

// Level Nivel (from 1) of the text: the characters between the separators before
// and after it.
QString Level(const QString& Texto, int Nivel)
{
  int lvl = 1;
  QString r;
  for (QChar c : Texto) {
    if (EhSeparadorMascara(c)) {
      if (lvl == Nivel)
        return r;
      ++lvl;
    } else if (lvl == Nivel) {
      r += c;
    }
  }
  return lvl == Nivel ? r : QString();
}

// Plain ASCII ranges: an accented letter is no letter for the masks.
bool IsAsciiLetter(QChar C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }

bool IsAsciiDigit(QChar C) { return C >= u'0' && C <= u'9'; }

QChar UpCase(QChar C) { return C >= u'a' && C <= u'z' ? QChar(C.unicode() - 32) : C; }
}  // namespace

bool EhSeparadorMascara(QChar C)
{
  switch (C.unicode()) {
  case u' ':
  case u'(':
  case u')':
  case u',':
  case u'-':
  case u'.':
  case u'/':
  case u':': return true;
  default: return false;
  }
}

int ContaNiveisMascara(const QString& Texto)
{
  // Counts separators plus one, so an empty text has one level and "1.02." has three.
  int n = 1;
  for (QChar c : Texto)
    n += EhSeparadorMascara(c);
  return n;
}

QString CodigoPai(const QString& Texto)
{
  // For "1.02.003" the second loop stops after the last dot (e = 5) and left(4) gives "1.02".
  // Trailing separators go first, so "1.02." gives "1".
  qsizetype e = Texto.size();
  while (e > 0 && EhSeparadorMascara(Texto[e - 1]))
    --e;
  while (e > 0 && !EhSeparadorMascara(Texto[e - 1]))
    --e;
  return e > 0 ? Texto.left(e - 1) : QString();
}

QString UltimoNivelMascara(const QString& Codigo) { return CodigoPai(Codigo); }

QString TextoDoNivel(const QString& Texto, int Nivel) { return Level(Texto, Nivel); }

QString RemoveSeparadoresMascara(const QString& Texto)
{
  QString r;
  for (QChar c : Texto)
    if (!EhSeparadorMascara(c))
      r += c;
  return r;
}

int NivelDaPosicao(const QString& Texto, int Posicao)
{
  if (Posicao > Texto.size())
    return -1;
  // A separator belongs to the level it opens: in "1.02" position 1 is level 1, position 2 already
  // level 2.
  int n = 1;
  for (qsizetype i = 0; i < Posicao; ++i)
    n += EhSeparadorMascara(Texto[i]);
  return n;
}

bool CaracterValidoMascara(QChar& C, QChar CharMascara)
{
  switch (CharMascara.unicode()) {
  case u'#': return IsAsciiDigit(C);
  case u'A':
    if (!IsAsciiLetter(C) && !IsAsciiDigit(C))
      return false;
    C = UpCase(C);
    return true;
  case u'a': return IsAsciiLetter(C) || IsAsciiDigit(C);
  case u'L':
    if (!IsAsciiLetter(C))
      return false;
    C = UpCase(C);
    return true;
  case u'l': return IsAsciiLetter(C);
  case u'Q':
  case u'q': return true;
  default: return false;
  }
}

bool CodigoCompativelMascara(const QString& Codigo, const QString& Mascara, bool Parcial)
{
  if (Codigo.size() > Mascara.size())
    return false;
  for (qsizetype i = 0; i < Codigo.size(); ++i) {
    QChar c = Codigo[i];
    if (EhSeparadorMascara(c) ? c != Mascara[i] : !CaracterValidoMascara(c, Mascara[i]))
      return false;
  }
  if (!Parcial) {
    // Matching separators already force the earlier levels to full length, so the last one is left
    // to check. With mask "#.##.###", "1.2" passes as partial but fails here: its level 2 has one
    // character, the mask's two.
    const int n = ContaNiveisMascara(Codigo);
    return Level(Codigo, n).size() == Level(Mascara, n).size();
  }
  return true;
}

QString AplicaMascara(const QString& Codigo, const QString& Mascara)
{
  QString r = Codigo.left(MaxText);
  while (r.endsWith(u' '))
    r.chop(1);
  const QString& m = Mascara;
  // 1-based access; a position beyond the mask has no mask character.
  auto maskAt = [&](qsizetype p) { return p >= 1 && p <= m.size() ? m[p - 1] : QChar(); };
  bool ok = true;
  int lvl = 1;
  qsizetype levelLen = Level(m, 1).size();
  qsizetype pos = 1;
  qsizetype n = 0;
  int guard = 0;
  while (ok && pos <= r.size()) {
    // Padding moves pos back, so this bound ends a text that does not settle.
    if (++guard > 100000 || r.size() > 4 * MaxText)
      return QString();
    const bool last = pos == r.size();
    if (!EhSeparadorMascara(r[pos - 1]) && !last) {
      QChar c = r[pos - 1];
      if (CaracterValidoMascara(c, maskAt(pos))) {
        r[pos - 1] = c;
        ++pos;
        ++n;
        // A full level followed directly by more text gets the mask's separator: "102" under
        // "#.##" becomes "1.02".
        if (n == levelLen && pos <= r.size() && !EhSeparadorMascara(r[pos - 1]) && !maskAt(pos).isNull())
          r.insert(pos - 1, maskAt(pos));
      } else {
        ok = false;
      }
      continue;
    }
    const qsizetype rl = Level(r, lvl).size();
    if (rl >= levelLen) {
      ++pos;
      ++lvl;
      levelLen = Level(m, lvl).size();
      n = 0;
      continue;
    }
    // A short level: pad it with zeros from the first mask place of its kind.
    const QString maskLevel = Level(m, lvl);
    const QChar mc = maskAt(pos);
    qsizetype k = 0;
    for (qsizetype i = 0; i < maskLevel.size() && !mc.isNull(); ++i) {
      if (maskLevel[i] == mc || (mc == u'#' && maskLevel[i] == u'A')) {
        k = i + 1;
        break;
      }
    }
    // Padding starts at place k, so leading letters stay put: "B5" under "L##" has k = 2 and width
    // 2, giving "05" and then "B05".
    const qsizetype width = levelLen - k + 1;
    QString p = Level(r, lvl).mid(qMax<qsizetype>(k, 1) - 1);
    p = p.size() > width ? p.left(width) : p.rightJustified(width, u'0');
    if (EhSeparadorMascara(r[pos - 1])) {
      r = r.left(qMax<qsizetype>(0, pos - rl + k - 2)) + p + r.mid(pos - 1);
    } else {
      QString d = r.mid(qMax<qsizetype>(0, pos - n - 1), n);
      while (!d.isEmpty() && IsAsciiDigit(d.back()))
        d.chop(1);
      r = r.left(qMax<qsizetype>(0, pos - n - 1)) + p;
      r.insert(qBound<qsizetype>(0, pos - n - 1, r.size()), d);
    }
    // Back to the start of the level, so that the padded text is checked again.
    pos = qMax<qsizetype>(1, pos - n);
    n = 0;
  }
  return ok ? r : QString();
}

int ContaDigitosMascara(const QString& Texto)
{
  // Blanks and parentheses count here, though EhSeparadorMascara takes them as separators: "(1) 2"
  // gives 5.
  int n = 0;
  for (QChar c : Texto)
    switch (c.unicode()) {
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u':': break;
    default: ++n;
    }
  return n;
}
