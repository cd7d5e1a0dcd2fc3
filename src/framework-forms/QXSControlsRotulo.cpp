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
  const TTamanhos t{Rotulo->QLabel::sizeHint(), Rotulo->QLabel::minimumSizeHint()};
  rotulos.insert(std::move(chave), t);
  return Minimo ? t.Minimo : t.Dica;
}

int RotulosMedidos() { return Medidos; }

QSize TQXSLabel::sizeHint() const { return TamanhoRotulo(this, false); }

QSize TQXSLabel::minimumSizeHint() const { return TamanhoRotulo(this, true); }

QSize TQXSDBText::sizeHint() const { return TamanhoRotulo(this, false); }

QSize TQXSDBText::minimumSizeHint() const { return TamanhoRotulo(this, true); }
