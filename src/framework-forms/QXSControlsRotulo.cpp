#include "QXSControls.h"
#include "EstilosVigiados.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtGui/QTextDocument>
#include <QtWidgets/QProxyStyle>

namespace {

// What a plain one-line label's sizes are measured by.
struct TChaveRotulo {
  QString Texto;
  QFont Fonte;
  QList<const QStyle*> Estilos;
  int DpiX = 0;
  int DpiY = 0;
  int Alinhamento = 0;
  int Direcao = 0;
  int Margem = 0;
  int Recuo = 0;
  int Moldura = 0;
  QMargins Margens;
  QSize Menor;
  QSizePolicy Politica;
  bool operator==(const TChaveRotulo&) const = default;
};

size_t qHash(const TChaveRotulo& C, size_t Seed = 0)
{
  size_t h = qHashMulti(Seed, C.Texto, C.Fonte, C.DpiX, C.DpiY, C.Alinhamento, C.Direcao, C.Margem, C.Recuo, C.Moldura,
                        C.Margens.left(), C.Margens.top(), C.Margens.right(), C.Margens.bottom(), C.Menor.width(),
                        C.Menor.height(), C.Politica);
  for (const QStyle* s : C.Estilos)
    h = qHashMulti(h, quintptr(s));
  return h;
}

struct TTamanhos {
  QSize Dica;
  QSize Minimo;
};

// more texts than the program's forms show: the kept sizes start again
constexpr qsizetype kMaxRotulos = 4096;

// kept for the program's life: styles may end after the program's other objects
QHash<TChaveRotulo, TTamanhos>& Rotulos()
{
  static auto* r = new QHash<TChaveRotulo, TTamanhos>;
  return *r;
}

int Medidos = 0;

// The style and those it passes to; a style ended drops the sizes.
QList<const QStyle*> EstilosRotulo(const QStyle* Estilo)
{
  static auto* vigiados = new QList<const QStyle*>;
  return CadeiaDeEstilos(Estilo, *vigiados, [] { Rotulos().clear(); });
}

// Plain text on one line, with nothing else that QLabel measures.
bool RotuloSimples(const QLabel* R)
{
  const QString& t = R->text();
  if (t.isEmpty() || R->wordWrap() || t.contains(u'\n') || (R->buddy() && t.contains(u'&')) || R->movie() ||
      !R->pixmap().isNull() || !R->picture().isNull() ||
      (R->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) ||
      R->style()->inherits("QStyleSheetStyle"))
    return false;
  return R->textFormat() == Qt::PlainText || (R->textFormat() == Qt::AutoText && !Qt::mightBeRichText(t));
}

// The size QLabel gives a plain line aligned to the left and top or centred, measured once:
// its three measures (for no width, a line and the least width) are then one and the same, the
// text laid at the same place in each. Empty for any other alignment or direction.
QSize LinhaRotulo(const QLabel* R)
{
  const QString& t = R->text();
  const int a = int(R->alignment());
  if ((a & (Qt::AlignRight | Qt::AlignBottom | Qt::AlignJustify | Qt::AlignBaseline)) || t.isRightToLeft())
    return {};
  const QFontMetrics fm = R->fontMetrics();
  int hextra = 2 * R->margin();
  int vextra = hextra;
  int m = R->indent();
  if (m < 0 && R->frameWidth())
    m = fm.horizontalAdvance(u'x') - R->margin() * 2;
  if (m > 0) {
    if (a & Qt::AlignLeft)
      hextra += m;
    if (a & Qt::AlignTop)
      vextra += m;
  }
  const QMargins cm = R->contentsMargins();
  const QSize margens(cm.left() + cm.right(), cm.top() + cm.bottom());
  const int flags = (a & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
  // the text's bounds from the line the style draws it by, where it keeps one
  QSize br = TamanhoLinhaDoEstilo(R, t);
  if (!br.isValid())
    br = fm.boundingRect(0, 0, 2000 - (hextra + margens.width()), 2000, flags, t).size();
  return (QSize(br.width() + hextra, br.height() + vextra) + margens).expandedTo(R->minimumSize());
}

}  // namespace

QSize TamanhoRotulo(const QLabel* Rotulo, bool Minimo)
{
  // the style's font and margins are in place before they are read
  Rotulo->ensurePolished();
  if (!RotuloSimples(Rotulo))
    return Minimo ? Rotulo->QLabel::minimumSizeHint() : Rotulo->QLabel::sizeHint();
  TChaveRotulo chave{
      Rotulo->text(),        Rotulo->font(),           EstilosRotulo(Rotulo->style()), Rotulo->logicalDpiX(),
      Rotulo->logicalDpiY(), int(Rotulo->alignment()), int(Rotulo->layoutDirection()), Rotulo->margin(),
      Rotulo->indent(),      Rotulo->frameWidth(),     Rotulo->contentsMargins(),      Rotulo->minimumSize(),
      Rotulo->sizePolicy()};
  QHash<TChaveRotulo, TTamanhos>& rotulos = Rotulos();
  if (const auto r = rotulos.constFind(chave); r != rotulos.cend())
    return Minimo ? r->Minimo : r->Dica;
  if (rotulos.size() >= kMaxRotulos)
    rotulos.clear();
  ++Medidos;
  const QSize linha = LinhaRotulo(Rotulo);
  const TTamanhos t = linha.isValid() ? TTamanhos{linha, linha}
                                      : TTamanhos{Rotulo->QLabel::sizeHint(), Rotulo->QLabel::minimumSizeHint()};
  rotulos.insert(std::move(chave), t);
  return Minimo ? t.Minimo : t.Dica;
}

int RotulosMedidos() { return Medidos; }

QSize TQXSLabel::sizeHint() const { return TamanhoRotulo(this, false); }

QSize TQXSLabel::minimumSizeHint() const { return TamanhoRotulo(this, true); }

QSize TQXSDBText::sizeHint() const { return TamanhoRotulo(this, false); }

QSize TQXSDBText::minimumSizeHint() const { return TamanhoRotulo(this, true); }
