/*
 * Paints the 16 by 16 pictures of the security trees in code instead of loading image files.
 * SegIcone looks a kind up in a function-local cache and on a miss has SiDesenha paint it with the
 * shared helpers for people, marks and fields; SegIconeSistema does the same for a system's letter
 * on a coloured tile. Both caches fill on demand and are not emptied, so a picture is painted
 * once. Pixmaps need a QGuiApplication, so neither function may be called before one exists.
 */
#include "SegIcones.h"
#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace {

QPixmap SiTela()
{
  // A new QPixmap holds undefined pixels, so it is filled with transparency before anything is
  // painted; without that the area around a drawing could show garbage.
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  return p;
}

void SiPessoa(QPainter& P, const QColor& Cor)
{
  P.setPen(QPen(Cor.darker(150), 1));
  P.setBrush(Cor);
  P.drawEllipse(QRectF(5, 1, 6, 6));
  QPainterPath corpo;
  // The control points at y 7 pull the curve's top only to y 9, since (15 + 3*7 + 3*7 + 15) / 8 =
  // 9; that leaves two pixels between the shoulders and the head, whose ellipse ends at y 7.
  corpo.moveTo(2, 15);
  corpo.cubicTo(2, 7, 14, 7, 14, 15);
  corpo.closeSubpath();
  P.drawPath(corpo);
}

void SiSinal(QPainter& P, bool Sim, const QColor& Cor)
{
  // Sets its own pen, so a caller may come with Qt::NoPen, as siAcaoRecusada does after its disc.
  P.setPen(QPen(Cor, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.setBrush(Qt::NoBrush);
  if (Sim) {
    P.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
  } else {
    P.drawLine(QPointF(4, 4), QPointF(12, 12));
    P.drawLine(QPointF(12, 4), QPointF(4, 12));
  }
}

// A column: a small form field with a mark of its rights.
void SiCampo(QPainter& P, const QColor& Fundo, bool Olho, bool Lapis)
{
  P.setPen(QPen(Fundo.darker(160), 1));
  P.setBrush(Fundo);
  P.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
  P.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
  if (Olho)
    P.drawEllipse(QRectF(3.5, 6, 4, 4));
  if (Lapis)
    P.drawLine(QPointF(9.5, 10.5), QPointF(12.5, 5.5));
  if (!Olho && !Lapis) {
    P.drawLine(QPointF(5, 6), QPointF(11, 10));
    P.drawLine(QPointF(11, 6), QPointF(5, 10));
  }
}

QPixmap SiDesenha(TSegIcone Tipo)
{
  QPixmap px = SiTela();
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  switch (Tipo) {
  case siUsuarioSessao: SiPessoa(p, QColor(46, 160, 67)); break;
  case siUsuario: SiPessoa(p, QColor(66, 120, 200)); break;
  case siUsuarioSupervisor:
    SiPessoa(p, QColor(66, 120, 200));
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(240, 190, 30));
    // The gold badge starts at x 10 and overlaps the head, which ends at x 11, so it has to be
    // painted after the person.
    p.drawEllipse(QRectF(10, 0, 6, 6));
    break;
  case siPerfil:
    p.setPen(QPen(QColor(110, 60, 150), 1));
    p.setBrush(QColor(180, 140, 220));
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
    p.setBrush(QColor(110, 60, 150));
    p.drawEllipse(QRectF(3, 5, 4, 4));
    p.drawLine(QPointF(9, 6), QPointF(13, 6));
    p.drawLine(QPointF(9, 9), QPointF(13, 9));
    break;
  case siColigada:
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(200, 200, 190));
    p.drawRect(QRectF(2.5, 2.5, 11, 13));
    p.setBrush(QColor(70, 110, 170));
    for (int l = 0; l < 3; ++l)
      for (int c = 0; c < 2; ++c)
        p.drawRect(QRectF(4.5 + c * 4.5, 4.5 + l * 3.5, 2, 2));
    break;
  case siTabela:
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.fillRect(QRectF(2, 3, 12, 3), QColor(90, 130, 190));
    p.drawLine(QPointF(1.5, 9.5), QPointF(14.5, 9.5));
    p.drawLine(QPointF(7.5, 6), QPointF(7.5, 13.5));
    break;
  case siCampoTudo: SiCampo(p, QColor(46, 160, 67), true, true); break;
  case siCampoConsulta: SiCampo(p, QColor(60, 110, 200), true, false); break;
  case siCampoNada: SiCampo(p, QColor(200, 60, 50), false, false); break;
  case siCampoSoAltera: SiCampo(p, QColor(230, 140, 20), false, true); break;
  case siMenuPermitido: SiSinal(p, true, QColor(46, 160, 67)); break;
  case siMenuRecusado: SiSinal(p, false, QColor(200, 60, 50)); break;
  case siAcaoRecusada:
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 225, 200));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    SiSinal(p, false, QColor(220, 120, 20));
    break;
  }
  return px;
}

}  // namespace

QIcon SegIcone(TSegIcone Tipo)
{
  static QHash<int, QIcon> cache;
  auto it = cache.find(Tipo);
  if (it == cache.end())
    it = cache.insert(Tipo, QIcon(SiDesenha(Tipo)));
  return *it;
}

QIcon SegIconeSistema(const QString& Letra)
{
  // one colour per system; the letters that share a picture share a colour
  static const QHash<QChar, QColor> cores = {{u'A', QColor(200, 60, 50)},  {u'B', QColor(220, 120, 20)},
                                             {u'C', QColor(180, 150, 0)},  {u'D', QColor(110, 160, 40)},
                                             {u'E', QColor(46, 160, 67)},  {u'L', QColor(46, 160, 67)},
                                             {u'U', QColor(46, 160, 67)},  {u'F', QColor(30, 150, 140)},
                                             {u'G', QColor(30, 130, 190)}, {u'H', QColor(60, 90, 200)},
                                             {u'I', QColor(110, 70, 190)}, {u'K', QColor(160, 60, 170)},
                                             {u'M', QColor(190, 60, 120)}, {u'N', QColor(120, 90, 60)},
                                             {u'P', QColor(90, 90, 90)},   {u'T', QColor(40, 100, 160)},
                                             {u'V', QColor(150, 40, 40)}};
  // An empty text gives a null QChar, which is not in the table, so it ends in the null icon like
  // an unknown letter; a lower-case letter counts as its capital.
  const QChar l = Letra.isEmpty() ? QChar() : Letra.at(0).toUpper();
  if (!cores.contains(l))
    return QIcon();
  // L and U are drawn as E: "u" finds its own entry in the table, becomes E, and takes E's colour
  // and cache entry, so the three letters share one icon.
  const QChar mostra = (l == u'L' || l == u'U') ? QChar(u'E') : l;
  static QHash<QChar, QIcon> cache;
  auto it = cache.find(mostra);
  if (it == cache.end()) {
    QPixmap px = SiTela();
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(cores.value(mostra));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString(mostra));
    // Painting ends before the pixmap is copied into the icon, so the copy holds the finished
    // tile.
    p.end();
    it = cache.insert(mostra, QIcon(px));
  }
  return *it;
}
