#include "QXSBotao.h"
#include "EstilosVigiados.h"
#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QAction>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>

namespace {

// What a button's size is measured by.
struct TChaveBotao {
  QString Texto;
  qint64 Icone = 0;
  QSize Icones;
  QFont Fonte;
  QList<const QStyle*> Estilos;
  int DpiX = 0;
  int DpiY = 0;
  int Direcao = 0;
  bool AutoPadrao = false;
  bool Padrao = false;
  bool Plano = false;
  bool Menu = false;
  bool EmCaixaDeBotoes = false;
  // tool buttons: button style, arrow, popup mode (0 for push buttons)
  int Ferramenta = 0;
  int Seta = 0;
  int Popup = 0;
  bool operator==(const TChaveBotao&) const = default;
};

size_t qHash(const TChaveBotao& C, size_t Seed = 0)
{
  size_t h = qHashMulti(Seed, C.Texto, C.Icone, C.Icones.width(), C.Icones.height(), C.Fonte, C.DpiX, C.DpiY, C.Direcao,
                        C.AutoPadrao, C.Padrao, C.Plano, C.Menu, C.EmCaixaDeBotoes);
  h = qHashMulti(h, C.Ferramenta, C.Seta, C.Popup);
  for (const QStyle* s : C.Estilos)
    h = qHashMulti(h, quintptr(s));
  return h;
}

// more captions than the program's forms show: the kept sizes start again
constexpr qsizetype kMaxTamanhosDeBotoes = 1024;

int BotoesMedidos = 0;

// kept for the program's life: styles may end after the program's other objects
QHash<TChaveBotao, QSize>& TamanhosDeBotoes()
{
  static auto* t = [] {
    auto* h = new QHash<TChaveBotao, QSize>;
    // fonts added or removed may change what a text measures
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [h] { h->clear(); });
    return h;
  }();
  return *t;
}

QList<const QStyle*> EstilosDeBotoes(const QStyle* Estilo)
{
  static auto* vigiados = new QList<const QStyle*>;
  return CadeiaDeEstilos(Estilo, *vigiados, [] { TamanhosDeBotoes().clear(); });
}

}  // namespace

TQXSPushButton::TQXSPushButton(QWidget* Parent) : QPushButton(Parent) {}

TQXSPushButton::TQXSPushButton(const QString& Texto, QWidget* Parent) : QPushButton(Texto, Parent) {}

int TQXSPushButton::TamanhosMedidos() { return BotoesMedidos; }

namespace {

// The kept size for the key, or the base's measure kept under it.
template <class F> QSize TamanhoDoBotao(TChaveBotao&& Chave, F Mede)
{
  QHash<TChaveBotao, QSize>& tamanhos = TamanhosDeBotoes();
  if (const auto t = tamanhos.constFind(Chave); t != tamanhos.cend())
    return *t;
  if (tamanhos.size() >= kMaxTamanhosDeBotoes)
    tamanhos.clear();
  ++BotoesMedidos;
  const QSize medido = Mede();
  tamanhos.insert(std::move(Chave), medido);
  return medido;
}

// The key's part every button shares.
TChaveBotao ChaveComum(const QAbstractButton* B, const QStyle* Estilo)
{
  const QIcon i = B->icon();
  TChaveBotao c;
  c.Texto = B->text();
  c.Icone = i.isNull() ? 0 : i.cacheKey();
  c.Icones = B->iconSize();
  c.Fonte = B->font();
  c.Estilos = EstilosDeBotoes(Estilo);
  c.DpiX = B->logicalDpiX();
  c.DpiY = B->logicalDpiY();
  c.Direcao = int(B->layoutDirection());
  return c;
}

}  // namespace

QSize TQXSPushButton::sizeHint() const
{
  ensurePolished();
  const QStyle* estilo = style();
  if (estilo->inherits("QStyleSheetStyle")) {
    ++BotoesMedidos;
    return QPushButton::sizeHint();
  }
  TChaveBotao chave = ChaveComum(this, estilo);
  chave.AutoPadrao = autoDefault();
  chave.Padrao = isDefault();
  chave.Plano = isFlat();
  chave.Menu = menu() != nullptr;
  chave.EmCaixaDeBotoes = qobject_cast<const QDialogButtonBox*>(parentWidget()) != nullptr;
  return TamanhoDoBotao(std::move(chave), [this] { return QPushButton::sizeHint(); });
}

TQXSToolButton::TQXSToolButton(QWidget* Parent) : QToolButton(Parent) {}

QSize TQXSToolButton::sizeHint() const
{
  ensurePolished();
  const QStyle* estilo = style();
  if (estilo->inherits("QStyleSheetStyle")) {
    ++BotoesMedidos;
    return QToolButton::sizeHint();
  }
  TChaveBotao chave = ChaveComum(this, estilo);
  // the style's button style when the button follows it
  chave.Ferramenta = 1 + int(toolButtonStyle() == Qt::ToolButtonFollowStyle
                                 ? estilo->styleHint(QStyle::SH_ToolButtonStyle, nullptr, this)
                                 : toolButtonStyle());
  chave.Seta = int(arrowType());
  chave.Popup = int(popupMode());
  chave.Menu = menu() || (defaultAction() && defaultAction()->menu());
  chave.Plano = autoRaise();
  return TamanhoDoBotao(std::move(chave), [this] { return QToolButton::sizeHint(); });
}
