#include "QXSControls.h"
#include <QtCore/QScopedValueRollback>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <algorithm>
#include <array>
#include <optional>
#include <cstring>
#include <memory>
#include <vector>
#include "QXSBDE.h"
#include "QXSForm.h"
#include "QXSMidas.h"
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "db/TTable.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtGui/QFontMetrics>
#include <QtGui/QIconEngine>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QTextLayout>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <limits>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

// ===========================================================================
// TQXSDataSource

TQXSDataSource::TQXSDataSource(QObject* Owner) : TDataSource(Owner) {}

TQXSDataSource::~TQXSDataSource()
{
  for (TQXSDataSource* d : FDetailSources)
    d->FMasterSource = nullptr;
  FDetailSources.clear();
  if (FMasterSource)
    FMasterSource->FDetailSources.removeOne(this);
  FMasterSource = nullptr;
}

void TQXSDataSource::SetDataSet(TDataSet* Value)
{
  const TQXSComponentState inherited = csDesigning | csAncestor | csUpdating;
  if (!Value && (ComponentState & inherited) == inherited)
    return;
  TDataSource::SetDataSet(Value);
}

bool TQXSDataSource::DataSetActive() const { return GetDataSet() && GetDataSet()->Active(); }

void TQXSDataSource::SetDataSetActive(bool Value)
{
  if (GetDataSet())
    GetDataSet()->SetActive(Value);
}

void TQXSDataSource::SetMasterSource(TQXSDataSource* Value)
{
  if (Value == FMasterSource)
    return;
  for (TQXSDataSource* s = Value; s; s = s->FMasterSource)
    if (s == this)
      throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
  if (FMasterSource)
    FMasterSource->FDetailSources.removeOne(this);
  FMasterSource = Value;
  if (FMasterSource)
    FMasterSource->FDetailSources.append(this);
}

// ===========================================================================
// TFieldDataLink

void TFieldDataLink::SetFieldName(const QString& Value)
{
  if (Value == FFieldName)
    return;
  FFieldName = Value;
  UpdateField();
}

bool TFieldDataLink::CanModify() const { return !ReadOnly && FField && FField->CanModify(); }

void TFieldDataLink::Reset()
{
  if (OnDataChange)
    OnDataChange();
  FModified = false;
}

void TFieldDataLink::UpdateRecordNow()
{
  if (Active() && FModified)
    UpdateRecord();
}

void TFieldDataLink::Detach()
{
  OnDataChange = nullptr;
  OnEditingChange = nullptr;
  OnUpdateData = nullptr;
  OnActiveChange = nullptr;
  OnFocusControl = nullptr;
  SetDataSource(nullptr);
}

void TFieldDataLink::UpdateField()
{
  TField* f = nullptr;
  if (Active() && !FFieldName.isEmpty() && DataSet())
    f = DataSet()->FindField(FFieldName);
  FField = f;
  if (OnEditingChange)
    OnEditingChange();
  Reset();
}

void TFieldDataLink::ActiveChanged()
{
  UpdateField();
  if (OnActiveChange)
    OnActiveChange();
}

void TFieldDataLink::EditingChanged()
{
  if (OnEditingChange)
    OnEditingChange();
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField* Field)
{
  if (!Field || Field == FField)
    Reset();
}

void TFieldDataLink::UpdateData()
{
  if (FModified) {
    if (FField && OnUpdateData)
      OnUpdateData();
    FModified = false;
  }
}

void TFieldDataLink::FocusControl(TField* Field)
{
  if (Field && Field == FField && OnFocusControl)
    OnFocusControl();
}

// ===========================================================================
// TQXSDataLink

TQXSDataLink::TQXSDataLink(QWidget* Control, TFieldDataLink* Link) : FControl(Control), FLink(Link)
{
  if (!FLink)
    if (auto* aware = dynamic_cast<IQXSDataAware*>(Control))
      FLink = aware->GetDataLink();
  FUnderline = Control->font().underline();
  if (FLink) {
    FPreviousEditingChange = FLink->OnEditingChange;
    FLink->OnEditingChange = [this] { EditingChange(); };
  }
}

TQXSDataLink::~TQXSDataLink()
{
  if (FLink)
    FLink->OnEditingChange = FPreviousEditingChange;
}

void TQXSDataLink::SetUnderline(bool Value)
{
  QFont f = FControl->font();
  if (f.underline() == Value)
    return;
  f.setUnderline(Value);
  FControl->setFont(f);
}

void TQXSDataLink::MarkModified()
{
  if (FLink && FLink->DataSource() && FLink->DataSource()->State() == dsEdit)
    SetUnderline(true);
}

bool TQXSDataLink::Marked() const { return FControl->font().underline() && !FUnderline; }

void TQXSDataLink::EditingChange()
{
  if (!FLink->DataSource() || FLink->DataSource()->State() != dsEdit)
    SetUnderline(FUnderline);
  if (FPreviousEditingChange)
    FPreviousEditingChange();
}

// ===========================================================================
// Focus rule

bool DataSetIsPosting(TDataSet* DataSet)
{
  if (auto* q = qobject_cast<TQXSQuery*>(DataSet))
    return q->Posting();
  if (auto* t = qobject_cast<TQXSTable*>(DataSet))
    return t->Posting();
  if (auto* c = qobject_cast<TQXSClientDataSet*>(DataSet))
    return c->Posting();
  return false;
}

namespace {

// The tab widget and index of a page, or nullptr when the widget is no tab page.
QTabWidget* TabSheetOf(QWidget* W, int& Index)
{
  auto* stack = qobject_cast<QStackedWidget*>(W->parentWidget());
  if (!stack)
    return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  if (!tabs)
    return nullptr;
  Index = tabs->indexOf(W);
  return Index >= 0 ? tabs : nullptr;
}

bool PlatformCanFocus(QWidget* Control)
{
  return Control->isEnabled() && Control->isVisible() && Control->focusPolicy() != Qt::NoFocus;
}

}  // namespace

QIcon IconeEstilo(QStyle* Estilo, QStyle::StandardPixmap Icone)
{
  if (!Estilo)
    return QIcon();
  static QHash<const QStyle*, QHash<int, QIcon>> lidos;
  auto e = lidos.find(Estilo);
  if (e == lidos.end()) {
    e = lidos.insert(Estilo, {});
    QObject::connect(Estilo, &QObject::destroyed, [Estilo] { lidos.remove(Estilo); });
  }
  auto i = e->constFind(int(Icone));
  if (i == e->cend())
    i = e->insert(int(Icone), Estilo->standardIcon(Icone));
  return *i;
}

namespace {

bool IconeDeTitulo(QStyle::StandardPixmap Icone)
{
  switch (Icone) {
  case QStyle::SP_TitleBarMenuButton:
  case QStyle::SP_TitleBarMinButton:
  case QStyle::SP_TitleBarMaxButton:
  case QStyle::SP_TitleBarCloseButton:
  case QStyle::SP_TitleBarNormalButton:
  case QStyle::SP_TitleBarShadeButton:
  case QStyle::SP_TitleBarUnshadeButton:
  case QStyle::SP_TitleBarContextHelpButton: return true;
  default: return false;
  }
}

int ArquivosLidos = 0;

// The pictures of a base style's standard icon made of its own files of 16, 32 and 128 pixels
// (Fusion over no icon theme), each file read when a size first needs it instead of the three
// when the icon is made. A size takes the file the base's icon takes, the smallest not smaller
// than it or else the largest, and gets the picture that icon gives of it.
class TIconeSobDemanda : public QIconEngine {
public:
  static constexpr int kLados[] = {16, 32, 128};

  explicit TIconeSobDemanda(const QString& Raiz) : FRaiz(Raiz) {}

  // The icon of the base style's files named Raiz, or a null one when a file is missing.
  static QIcon Icone(const QString& Raiz)
  {
    for (const int l : kLados)
      if (!QFile::exists(Arquivo(Raiz, l)))
        return QIcon();
    return QIcon(new TIconeSobDemanda(Raiz));
  }

  QIconEngine* clone() const override { return new TIconeSobDemanda(*this); }
  QString key() const override { return QStringLiteral("QPixmapIconEngine"); }
  bool isNull() override { return FMudado && FLidos.isNull(); }
  QList<QSize> availableSizes(QIcon::Mode Modo, QIcon::State Estado) override
  {
    if (FMudado)
      return FLidos.availableSizes(Modo, Estado);
    if (Modo != QIcon::Normal || Estado != QIcon::Off)
      return {};
    QList<QSize> tamanhos;
    for (const int l : kLados)
      tamanhos << QSize(l, l);
    return tamanhos;
  }
  QSize actualSize(const QSize& Tamanho, QIcon::Mode Modo, QIcon::State Estado) override
  {
    if (FMudado)
      return FLidos.actualSize(Tamanho, Modo, Estado);
    QSize real(Lado(Tamanho), Lado(Tamanho));
    if (real.width() > Tamanho.width() || real.height() > Tamanho.height())
      real.scale(Tamanho, Qt::KeepAspectRatio);
    return real;
  }
  QPixmap pixmap(const QSize& Tamanho, QIcon::Mode Modo, QIcon::State Estado) override
  {
    if (!FMudado)
      Le(Lado(Tamanho));
    return FLidos.pixmap(Tamanho, 1.0, Modo, Estado);
  }
  // the files are of one scale: the picture does not depend on it
  QPixmap scaledPixmap(const QSize& Tamanho, QIcon::Mode Modo, QIcon::State Estado, qreal) override
  {
    return pixmap(Tamanho, Modo, Estado);
  }
  void paint(QPainter* P, const QRect& R, QIcon::Mode Modo, QIcon::State Estado) override
  {
    const QPaintDevice* d = P->device();
    const qreal escala = d ? d->devicePixelRatio() : qApp->devicePixelRatio();
    P->drawPixmap(R, scaledPixmap(R.size() * escala, Modo, Estado, escala));
  }
  // another picture: the icon is the base's with it
  void addPixmap(const QPixmap& Figura, QIcon::Mode Modo, QIcon::State Estado) override
  {
    LeTodos();
    FMudado = true;
    FLidos.addPixmap(Figura, Modo, Estado);
  }
  void addFile(const QString& Nome, const QSize& Tamanho, QIcon::Mode Modo, QIcon::State Estado) override
  {
    LeTodos();
    FMudado = true;
    FLidos.addFile(Nome, Tamanho, Modo, Estado);
  }
  bool write(QDataStream& Saida) const override
  {
    // as the base's icon writes itself, after the name of its kind
    TIconeSobDemanda todos(*this);
    todos.LeTodos();
    QByteArray dados;
    {
      QDataStream s(&dados, QIODevice::WriteOnly);
      s.setVersion(Saida.version());
      s << todos.FLidos;
    }
    QDataStream s(dados);
    s.setVersion(Saida.version());
    QString tipo;
    s >> tipo;
    const qint64 inicio = s.device()->pos();
    return Saida.writeRawData(dados.constData() + inicio, int(dados.size() - inicio)) == dados.size() - inicio;
  }

private:
  static QString Arquivo(const QString& Raiz, int Lado)
  {
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(Raiz).arg(Lado);
  }
  static int Lado(const QSize& Tamanho)
  {
    const qint64 area = qint64(Tamanho.width()) * Tamanho.height();
    for (const int l : kLados)
      if (qint64(l) * l >= area)
        return l;
    return kLados[std::size(kLados) - 1];
  }
  void Le(int L)
  {
    if (FFeitos.contains(L))
      return;
    FFeitos << L;
    ++ArquivosLidos;
    FLidos.addFile(Arquivo(FRaiz, L), QSize(L, L));
  }
  void LeTodos()
  {
    for (const int l : kLados)
      Le(l);
  }

  QString FRaiz;
  QList<int> FFeitos;
  QIcon FLidos;
  bool FMudado = false;
};

// The standard icons of Fusion's own files that a form's first opening asks for.
QString RaizIconeFusion(QStyle::StandardPixmap Icone)
{
  switch (Icone) {
  case QStyle::SP_ArrowDown: return QStringLiteral("down");
  case QStyle::SP_FileDialogDetailedView: return QStringLiteral("viewdetailed");
  default: return QString();
  }
}

int TextosFormados = 0;
int TextosDesenhados = 0;
int CelulasDesenhadas = 0;
int QuadrosDesenhados = 0;
int QuadrosFeitos = 0;
int MoldurasPreenchidas = 0;
int TitulosDesenhados = 0;
int TitulosFeitos = 0;
int PaineisDesenhados = 0;
int PaineisFeitos = 0;
int PaineisDeAbasPreenchidos = 0;
int ContornosPreenchidos = 0;
int ColunasEscritas = 0;
int ControlesDesenhados = 0;
int ControlesFeitos = 0;
int SobreFundoDesenhados = 0;
int SobreFundoFeitos = 0;
int EstreitosFeitos = 0;

// What a group box frame's picture is drawn from: its size, the box's title and check box (they
// set the frame's top), the font's height, the state, the palette and the painter's hints.
struct TChaveQuadro {
  QSize Tamanho;
  int Topo;  // 0: no group box; 1: no title nor check box; 2: a title or a check box
  int AlturaFonte;
  int Estado;
  qint64 Paleta;
  int Dicas;
  bool operator==(const TChaveQuadro& O) const
  {
    return Tamanho == O.Tamanho && Topo == O.Topo && AlturaFonte == O.AlturaFonte && Estado == O.Estado &&
           Paleta == O.Paleta && Dicas == O.Dicas;
  }
};

// A kept frame picture: whole, or its inside of one color (Liso) laid from a piece of that
// color as wide (none when it is clear) and the four parts around it, each at its place.
struct TQuadroGuardado {
  QPixmap Figura;
  QRect Liso;
  QPixmap Miolo;
  QRgb CorMiolo = 0;
  std::array<QPixmap, 4> Partes;
  std::array<QPoint, 4> Lugares;
};

size_t qHash(const TChaveQuadro& C, size_t Seed = 0)
{
  return qHashMulti(Seed, C.Tamanho.width(), C.Tamanho.height(), C.Topo, C.AlturaFonte, C.Estado, C.Paleta, C.Dicas);
}

// the pixels the kept frames may hold together, about 16 MB
constexpr qint64 kPixelsGuardados = qint64(1) << 22;
// the pixels the kept title bars and line edit panels may hold, about 4 MB each
constexpr qint64 kPixelsTitulos = qint64(1) << 20;
constexpr qint64 kPixelsPaineis = qint64(1) << 20;
// the pixels the kept push buttons, header sections and combo boxes may hold, about 4 MB
constexpr qint64 kPixelsControles = qint64(1) << 20;

// Pictures kept by what they are drawn from, up to Limite pixels together: all are dropped when
// a new one would not fit.
template <class K, class V> struct TPinturasGuardadas {
  explicit TPinturasGuardadas(qint64 L) : Limite(L) {}
  // The picture kept for Chave, made by Faz for Tamanho when there is none.
  template <class F> const V& Obtem(K Chave, QSize Tamanho, F Faz)
  {
    if (auto i = Itens.constFind(Chave); i != Itens.cend())
      return *i;
    const qint64 pixels = qint64(Tamanho.width()) * Tamanho.height();
    if (Pixels + pixels > Limite) {
      Itens.clear();
      Pixels = 0;
    }
    Pixels += pixels;
    return *Itens.insert(std::move(Chave), Faz());
  }
  QHash<K, V> Itens;
  qint64 Pixels = 0;
  const qint64 Limite;
};

// the side of the picture a large group box frame is drawn at before it is drawn out to its size
constexpr int kAmostraQuadro = 128;
// the most rows of the piece a kept frame's inside of one color is laid from
constexpr int kAlturaMiolo = 32;

// four pixels in a vector of the compiler's, which the optimiser keeps whole
using TQuatroPixels = quint32 __attribute__((vector_size(16)));

// The longest run of equal neighbouring rows of I, or of columns when Colunas, none of them
// wholly clear: its first line and one past its last; an empty run when there is none.
std::pair<int, int> MaiorFaixa(const QImage& I, bool Colunas)
{
  const int n = Colunas ? I.width() : I.height();
  const int m = Colunas ? I.height() : I.width();
  // per line, whether it differs from the next, and whether it holds a pixel that is not clear
  std::vector<QRgb> difere(std::max(n - 1, 0), 0);
  std::vector<QRgb> pinta(n, 0);
  for (int y = 0; y < I.height(); ++y) {
    const auto* linha = reinterpret_cast<const QRgb*>(I.constScanLine(y));
    if (Colunas) {
      // four columns at a time
      int k = 0;
      for (; k + 4 < n; k += 4) {
        TQuatroPixels a, b, d, p;
        std::memcpy(&a, linha + k, sizeof a);
        std::memcpy(&b, linha + k + 1, sizeof b);
        std::memcpy(&d, difere.data() + k, sizeof d);
        std::memcpy(&p, pinta.data() + k, sizeof p);
        d |= a ^ b;
        p |= a;
        std::memcpy(difere.data() + k, &d, sizeof d);
        std::memcpy(pinta.data() + k, &p, sizeof p);
      }
      for (; k < n; ++k) {
        if (k + 1 < n)
          difere[k] |= linha[k] ^ linha[k + 1];
        pinta[k] |= linha[k];
      }
    } else {
      if (y + 1 < n)
        difere[y] = std::equal(linha, linha + m, reinterpret_cast<const QRgb*>(I.constScanLine(y + 1))) ? 0 : 1;
      pinta[y] = std::any_of(linha, linha + m, [](QRgb c) { return c != 0; }) ? 1 : 0;
    }
  }
  std::pair<int, int> maior{0, 0};
  int inicio = 0;
  for (int k = 0; k + 1 < n; ++k) {
    if (difere[k] || !pinta[k]) {
      inicio = k + 1;
      continue;
    }
    if (k + 2 - inicio > maior.second - maior.first)
      maior = {inicio, k + 2};
  }
  return maior;
}

// N pixels from T on filled with Cor, four at a time.
void PreencheLinha(QRgb* T, int N, QRgb Cor)
{
  const TQuatroPixels c{Cor, Cor, Cor, Cor};
  int x = 0;
  for (; x + 4 <= N; x += 4)
    std::memcpy(T + x, &c, sizeof c);
  for (; x < N; ++x)
    T[x] = Cor;
}

// The rectangle of I of one color holding the columns [X0, X1) and rows [Y0, Y1), grown a line
// at a time while the next line is wholly of that color; empty when those are not of one.
QRect RetanguloLiso(const QImage& I, int X0, int X1, int Y0, int Y1)
{
  if (X0 >= X1 || Y0 >= Y1)
    return QRect();
  const QRgb cor = reinterpret_cast<const QRgb*>(I.constScanLine(Y0))[X0];
  const auto liso = [&I, cor](int Xa, int Xb, int Ya, int Yb) {
    for (int y = Ya; y < Yb; ++y) {
      const auto* linha = reinterpret_cast<const QRgb*>(I.constScanLine(y));
      if (std::any_of(linha + Xa, linha + Xb, [cor](QRgb c) { return c != cor; }))
        return false;
    }
    return true;
  };
  if (!liso(X0, X1, Y0, Y1))
    return QRect();
  for (bool cresce = true; cresce;) {
    cresce = false;
    if (X0 > 0 && liso(X0 - 1, X0, Y0, Y1))
      --X0, cresce = true;
    if (X1 < I.width() && liso(X1, X1 + 1, Y0, Y1))
      ++X1, cresce = true;
    if (Y0 > 0 && liso(X0, X1, Y0 - 1, Y0))
      --Y0, cresce = true;
    if (Y1 < I.height() && liso(X0, X1, Y1, Y1 + 1))
      ++Y1, cresce = true;
  }
  return QRect(X0, Y0, X1 - X0, Y1 - Y0);
}

// How a frame picture of a size is drawn out from a sample, the same frame drawn at a smaller
// size: where the sample is narrower its longest run of equal columns is drawn out to the
// width, where it is lower its longest run of equal rows to the height, as the base stretches
// the middle of the picture it lays frames from. Not Valida where such a run is missing.
struct TAmpliacao {
  int Dx = 0;
  int Dy = 0;
  std::pair<int, int> Colunas{0, 0};
  std::pair<int, int> Linhas{0, 0};
  bool Valida = false;
};

TAmpliacao Ampliacao(const QImage& Amostra, QSize Tamanho)
{
  TAmpliacao a;
  a.Dx = Tamanho.width() - Amostra.width();
  a.Dy = Tamanho.height() - Amostra.height();
  if (a.Dx > 0)
    a.Colunas = MaiorFaixa(Amostra, true);
  if (a.Dy > 0)
    a.Linhas = MaiorFaixa(Amostra, false);
  a.Valida =
      !((a.Dx > 0 && a.Colunas.second - a.Colunas.first < 2) || (a.Dy > 0 && a.Linhas.second - a.Linhas.first < 2));
  return a;
}

// The part R of the picture A draws out from Amostra.
QImage ParteAmpliada(const QImage& Amostra, const TAmpliacao& A, const QRect& R)
{
  const int dx = A.Dx;
  const int dy = A.Dy;
  const int a = A.Colunas.first;
  const int b = A.Colunas.second;
  QImage parte(R.size(), Amostra.format());
  int anterior = -1;
  for (int y = R.top(); y <= R.bottom(); ++y) {
    const int ya = y < A.Linhas.first ? y : (y < A.Linhas.second + dy ? A.Linhas.first : y - dy);
    auto* t = reinterpret_cast<QRgb*>(parte.scanLine(y - R.top()));
    if (ya == anterior) {
      std::copy_n(reinterpret_cast<const QRgb*>(parte.constScanLine(y - R.top() - 1)), R.width(), t);
      continue;
    }
    anterior = ya;
    const auto* s = reinterpret_cast<const QRgb*>(Amostra.constScanLine(ya));
    // the picture's columns x to xf, written from t on
    int x = R.left();
    const int xf = R.right() + 1;
    if (dx <= 0) {
      std::copy(s + x, s + xf, t);
      continue;
    }
    if (const int f = std::min(xf, a); x < f) {
      std::copy(s + x, s + f, t);
      t += f - x;
      x = f;
    }
    if (const int f = std::min(xf, b + dx); x < f) {
      PreencheLinha(t, f - x, s[a]);
      t += f - x;
      x = f;
    }
    if (x < xf)
      std::copy(s + x - dx, s + xf - dx, t);
  }
  return parte;
}

// A frame picture of Tamanho drawn out from Amostra; a null picture where a run is missing.
QImage QuadroAmpliado(const QImage& Amostra, QSize Tamanho)
{
  const TAmpliacao a = Ampliacao(Amostra, Tamanho);
  if (!a.Valida)
    return QImage();
  return ParteAmpliada(Amostra, a, QRect(QPoint(0, 0), Tamanho));
}

// The inside of one color of the picture A draws out from Amostra that its runs cross, and that
// color; an empty rectangle when there is none.
QRect MioloAmpliado(const QImage& Amostra, const TAmpliacao& A, QRgb& Cor)
{
  const int h = Amostra.height() / 2;
  const int w = Amostra.width() / 2;
  const QRect liso = RetanguloLiso(Amostra, A.Dx > 0 ? A.Colunas.first : w, A.Dx > 0 ? A.Colunas.second : w + 1,
                                   A.Dy > 0 ? A.Linhas.first : h, A.Dy > 0 ? A.Linhas.second : h + 1);
  if (liso.isEmpty())
    return QRect();
  Cor = reinterpret_cast<const QRgb*>(Amostra.constScanLine(liso.top()))[liso.left()];
  return liso.adjusted(0, 0, std::max(A.Dx, 0), std::max(A.Dy, 0));
}

// A single line of text as the painter lays it out for one font and resolution: shaped once,
// drawn again at each request.
struct TTextoFormado {
  QTextLayout Layout;
  qreal Largura = 0;
  qreal Altura = 0;
  qreal Avanco = 0;
  qreal Caixa = 0;  // the layout's height, whole pixels
  TTextoFormado(const QString& Texto, const QFont& Fonte) : Layout(Texto, Fonte)
  {
    QTextOption opcao;
    opcao.setTextDirection(Qt::LeftToRight);
    opcao.setAlignment(Qt::AlignLeft);
    Layout.setTextOption(opcao);
    Layout.setCacheEnabled(true);
    Layout.beginLayout();
    QTextLine linha = Layout.createLine();
    linha.setLineWidth(0x01000000);
    linha.setPosition(QPointF(0, 0));
    Layout.endLayout();
    Largura = linha.naturalTextWidth();
    Altura = linha.ascent() + linha.descent();
    Avanco = linha.horizontalAdvance();
    Caixa = Layout.boundingRect().height();
    ++TextosFormados;
  }
};

struct TChaveTexto {
  QString Texto;
  QFont Fonte;
  int DpiX;
  int DpiY;
  bool operator==(const TChaveTexto& O) const
  {
    return DpiX == O.DpiX && DpiY == O.DpiY && Texto == O.Texto && Fonte == O.Fonte;
  }
};

size_t qHash(const TChaveTexto& C, size_t Seed = 0) { return qHashMulti(Seed, C.Texto, C.Fonte, C.DpiX, C.DpiY); }

constexpr int kTextosGuardados = 2048;

bool NaMemoria(const QPainter* P) { return P->isActive() && P->paintEngine()->type() == QPaintEngine::Raster; }

// A painter in memory at whole pixels, unscaled, opaque and composing over: what it is given
// lands on the same pixels, blended the same way, wherever it is placed.
bool PintorDireto(const QPainter* P)
{
  if (!NaMemoria(P) || P->device()->devicePixelRatio() != 1 || P->opacity() != 1 ||
      P->compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  const QTransform& m = P->deviceTransform();
  return m.type() <= QTransform::TxTranslate && m.dx() == qRound(m.dx()) && m.dy() == qRound(m.dy());
}

// The pixel a painter lays over a clear one filling in Cor: Cor premultiplied as the painter
// takes it, kept per color.
uint CorPremultiplicada(const QColor& Cor)
{
  static QHash<quint64, uint> cores;
  const quint64 chave = quint64(Cor.rgba64());
  auto i = cores.constFind(chave);
  if (i == cores.cend()) {
    QImage um(1, 1, QImage::Format_ARGB32_Premultiplied);
    um.fill(0);
    {
      QPainter q(&um);
      q.fillRect(QRect(0, 0, 1, 1), Cor);
    }
    if (cores.size() >= 256)
      cores.clear();
    i = cores.insert(chave, reinterpret_cast<const uint*>(um.constScanLine(0))[0]);
  }
  return *i;
}

// R filled in Cor as P fills it. A column a few pixels wide, or any rectangle of an opaque
// color, where P lays whole pixels into a 32-bit picture, is written on the picture's pixels
// within the painter's clip (what is left to paint of a widget), blended as the painter blends
// a color over them: the painter fills it a line at a time. P fills any other.
void Preenche(QPainter* P, const QRect& R, const QColor& Cor)
{
  constexpr int kColuna = 4;
  QPaintEngine* motor = R.isEmpty() || (R.width() > kColuna && Cor.alpha() != 255) ? nullptr : P->paintEngine();
  const QPaintDevice* d = motor ? motor->paintDevice() : nullptr;
  if (!d || d->devType() != QInternal::Image || (P->renderHints() & QPainter::Antialiasing) || !PintorDireto(P))
    return P->fillRect(R, Cor);
  // the painter's own clip only when it is one rectangle of whole pixels
  QRegion proprio;
  if (P->hasClipping()) {
    proprio = P->clipRegion();
    if (proprio.rectCount() != 1 || P->clipBoundingRect() != QRectF(proprio.boundingRect()))
      return P->fillRect(R, Cor);
  }
  const auto* imagem = static_cast<const QImage*>(d);
  if ((imagem->format() != QImage::Format_RGB32 && imagem->format() != QImage::Format_ARGB32_Premultiplied) ||
      imagem->devicePixelRatio() != 1)
    return P->fillRect(R, Cor);
  const uint cor = CorPremultiplicada(Cor);
  if (qAlpha(cor) == 0)
    return;
  const uint resto = 255 - qAlpha(cor);
  const QTransform& m = P->deviceTransform();
  const QRect alvo = R.translated(int(m.dx()), int(m.dy())) & imagem->rect();
  const QRegion sistema = motor->systemClip();
  QRect dentro = alvo;
  if (!proprio.isEmpty())
    dentro &= proprio.boundingRect().translated(int(m.dx()), int(m.dy()));
  const QRegion partes = sistema.isEmpty() ? QRegion(dentro) : sistema.intersected(dentro);
  ++ColunasEscritas;
  // the painter's own pixels, written as it writes them, shared or not
  uchar* pixels = const_cast<uchar*>(imagem->constBits());
  const qsizetype passo = imagem->bytesPerLine();
  for (const QRect& k : partes) {
    for (int y = k.top(); y <= k.bottom(); ++y) {
      uint* linha = reinterpret_cast<uint*>(pixels + y * passo) + k.left();
      if (resto == 0) {
        std::fill_n(linha, k.width(), cor);
        continue;
      }
      for (int x = 0; x < k.width(); ++x) {
        // the painter's blend: each channel of the pixel times the color's remaining share
        const uint p = linha[x];
        uint rb = (p & 0xff00ff) * resto;
        rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
        uint ag = ((p >> 8) & 0xff00ff) * resto;
        ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
        linha[x] = cor + (ag | rb);
      }
    }
  }
}

// What a window's title bar is painted from.
struct TChaveTitulo {
  QSize Tamanho;
  QString Texto;
  QFont Fonte;
  QPalette Paleta;
  int Grupo;
  int Estado;
  int EstadoJanela;
  int Sinais;
  int Partes;
  int PartesAtivas;
  QImage Icone;  // as the title bar lays it: each window may hold its own copy of the same icon
  int Direcao;
  int AlturaFonte;
  int Dicas;
  int DpiX;
  int DpiY;
  QPen Caneta;
  const QMetaObject* Classe;  // of the widget painted
  bool operator==(const TChaveTitulo& O) const
  {
    return Classe == O.Classe && Tamanho == O.Tamanho && Grupo == O.Grupo && Estado == O.Estado &&
           EstadoJanela == O.EstadoJanela && Sinais == O.Sinais && Partes == O.Partes &&
           PartesAtivas == O.PartesAtivas && Icone == O.Icone && Direcao == O.Direcao && AlturaFonte == O.AlturaFonte &&
           Dicas == O.Dicas && DpiX == O.DpiX && DpiY == O.DpiY && Texto == O.Texto && Fonte == O.Fonte &&
           Caneta == O.Caneta && Paleta == O.Paleta;
  }
};

// equal palettes have equal colors: the palette is hashed by the few its title bar shows; the
// icon is compared only
size_t qHash(const TChaveTitulo& C, size_t Seed = 0)
{
  const QPalette::ColorGroup g = QPalette::ColorGroup(C.Grupo);
  return qHashMulti(Seed, C.Tamanho.width(), C.Tamanho.height(), C.Texto, C.Fonte, C.Grupo, C.Estado, C.EstadoJanela,
                    C.Sinais, C.Partes, C.PartesAtivas, C.Dicas, C.Paleta.color(g, QPalette::Highlight).rgba(),
                    C.Paleta.color(g, QPalette::Window).rgba(), C.Caneta.color().rgba());
}

// What a line edit's panel is painted from.
struct TChavePainel {
  QSize Tamanho;
  QPalette Paleta;
  int Grupo;
  int Estado;
  int Linha;
  int LinhaMeio;
  int Recursos;
  int Forma;
  int Direcao;
  int Dicas;
  QPen Caneta;
  const QMetaObject* Classe;  // of the widget painted
  bool operator==(const TChavePainel& O) const
  {
    return Classe == O.Classe && Tamanho == O.Tamanho && Grupo == O.Grupo && Estado == O.Estado && Linha == O.Linha &&
           LinhaMeio == O.LinhaMeio && Recursos == O.Recursos && Forma == O.Forma && Direcao == O.Direcao &&
           Dicas == O.Dicas && Caneta == O.Caneta && Paleta == O.Paleta;
  }
};

size_t qHash(const TChavePainel& C, size_t Seed = 0)
{
  const QPalette::ColorGroup g = QPalette::ColorGroup(C.Grupo);
  return qHashMulti(Seed, C.Tamanho.width(), C.Tamanho.height(), C.Grupo, C.Estado, C.Linha, C.LinhaMeio, C.Recursos,
                    C.Forma, C.Dicas, C.Paleta.color(g, QPalette::Base).rgba(),
                    C.Paleta.color(g, QPalette::Window).rgba(), C.Paleta.color(g, QPalette::Highlight).rgba());
}

// A line edit's panel as kept: the picture, laid where it is opaque or clear, and the side of
// its corners, which the base style paints over a panel of a few pixels.
struct TPainel {
  QPixmap Quadro;
  int Canto = 0;  // 0: the panel goes to the base style
  // its corners as the base paints them, by the pixels under them
  mutable QHash<QByteArray, std::array<QImage, 4>> CantosPorFundo;
};

// the grounds a panel's corners are kept for
constexpr int kFundosDeCantos = 64;

// The font metrics a control is painted with. QFontMetrics compare by the font data they share,
// which each widget's own font holds apart: metrics that are the widget's are kept as its font
// and their resolution, so the same control on another widget of an equal font finds its picture.
struct TMedidas {
  TMedidas(const QFontMetrics& M, const QWidget* W)
      : DoWidget(W && M == W->fontMetrics()), Fonte(DoWidget ? W->font() : QFont()), Dpi(M.fontDpi()),
        Altura(M.height())
  {
    if (!DoWidget)
      Medidas.emplace(M);
  }
  bool DoWidget;
  QFont Fonte;
  std::optional<QFontMetrics> Medidas;
  qreal Dpi;
  int Altura;
  bool operator==(const TMedidas& O) const
  {
    return DoWidget == O.DoWidget && Dpi == O.Dpi && Altura == O.Altura &&
           (DoWidget ? Fonte == O.Fonte : *Medidas == *O.Medidas);
  }
};

// What a push button, a header section or a combo box is painted from: its size, text, palette, state and
// the fields of its kind, the option's font metrics, the painter's font, pen, brush and hints,
// and the widget's class.
struct TChaveControle {
  int Elemento;
  QSize Tamanho;
  QString Texto;
  QPalette Paleta;
  int Grupo;
  int Estado;
  int Direcao;
  std::array<int, 9> Campos;
  TMedidas Medidas;
  QFont Fonte;
  QPen Caneta;
  QBrush Pincel;
  int Dicas;
  int DpiX;
  int DpiY;
  const QMetaObject* Classe;
  bool operator==(const TChaveControle& O) const
  {
    return Elemento == O.Elemento && Classe == O.Classe && Tamanho == O.Tamanho && Grupo == O.Grupo &&
           Estado == O.Estado && Direcao == O.Direcao && Campos == O.Campos && Dicas == O.Dicas && DpiX == O.DpiX &&
           DpiY == O.DpiY && Texto == O.Texto && Medidas == O.Medidas && Fonte == O.Fonte && Caneta == O.Caneta &&
           Pincel == O.Pincel && Paleta == O.Paleta;
  }
};

size_t qHash(const TChaveControle& C, size_t Seed = 0)
{
  const QPalette::ColorGroup g = QPalette::ColorGroup(C.Grupo);
  size_t h = qHashMulti(Seed, C.Elemento, C.Tamanho.width(), C.Tamanho.height(), C.Texto, C.Fonte, C.Grupo, C.Estado,
                        C.Dicas, C.Medidas.Altura, C.Paleta.color(g, QPalette::Button).rgba(),
                        C.Paleta.color(g, QPalette::ButtonText).rgba(), C.Paleta.color(g, QPalette::Highlight).rgba());
  for (int c : C.Campos)
    h = qHashMulti(h, c);
  return h;
}

// What a control laid over the pixels under it is painted from: its kind and fields, size,
// text, palette, state, option's font and background, font metrics, the painter's font, pen,
// brush and hints, the widget's class, and the pixels under it and its margin as they were.
struct TChaveSobreFundo {
  int Elemento;
  QSize Tamanho;
  QString Texto;
  QPalette Paleta;
  int Grupo;
  int Estado;
  int Direcao;
  std::array<int, 12> Campos;
  QFont FonteOpcao;
  QBrush FundoOpcao;
  TMedidas Medidas;
  QFont Fonte;
  QPen Caneta;
  QBrush Pincel;
  int Dicas;
  const QMetaObject* Classe;
  // the pixels under it: kept in Chao, or, while it is looked for, those of Origem at Onde
  QImage Chao;
  const QImage* Origem = nullptr;
  QRect Onde;
  size_t Resumo;  // of a few of those pixels' lines
  QRegion Corte;  // the part of the device's clip over them, where it is clipped
  // line Y of the pixels under it
  const uchar* LinhaDoChao(int Y) const
  {
    return Origem ? Origem->constScanLine(Onde.top() + Y) + Onde.left() * 4 : Chao.constScanLine(Y);
  }
  QImage::Format FormatoDoChao() const { return Origem ? Origem->format() : Chao.format(); }
  bool operator==(const TChaveSobreFundo& O) const
  {
    if (!(Resumo == O.Resumo && Elemento == O.Elemento && Classe == O.Classe && Tamanho == O.Tamanho &&
          Grupo == O.Grupo && Estado == O.Estado && Direcao == O.Direcao && Campos == O.Campos && Dicas == O.Dicas &&
          Onde.size() == O.Onde.size() && FormatoDoChao() == O.FormatoDoChao() && Texto == O.Texto &&
          Medidas == O.Medidas && Fonte == O.Fonte && FonteOpcao == O.FonteOpcao && FundoOpcao == O.FundoOpcao &&
          Caneta == O.Caneta && Pincel == O.Pincel && Paleta == O.Paleta && Corte == O.Corte))
      return false;
    const size_t largura = size_t(Onde.width()) * 4;
    for (int y = 0; y < Onde.height(); ++y)
      if (std::memcmp(LinhaDoChao(y), O.LinhaDoChao(y), largura) != 0)
        return false;
    return true;
  }
};

size_t qHash(const TChaveSobreFundo& C, size_t Seed = 0)
{
  size_t h = qHashMulti(Seed, C.Resumo, C.Elemento, C.Tamanho.width(), C.Tamanho.height(), C.Texto, C.Grupo, C.Estado,
                        C.Dicas);
  for (int c : C.Campos)
    h = qHashMulti(h, c);
  return h;
}

// A summary of N bytes from D, eight at a time.
size_t ResumoDeBytes(const uchar* D, qsizetype N, size_t H)
{
  quint64 h = H ^ 0xcbf29ce484222325ULL;
  qsizetype k = 0;
  for (; k + 8 <= N; k += 8) {
    quint64 w;
    std::memcpy(&w, D + k, sizeof w);
    h = (h ^ w) * 0x100000001b3ULL;
    h ^= h >> 29;
  }
  for (; k < N; ++k)
    h = (h ^ D[k]) * 0x100000001b3ULL;
  return size_t(h);
}

// A control's picture laid over the pixels it was painted on; null where the base paints it.
struct TSobreFundo {
  QImage Quadro;
  bool Celula = false;  // a cell drawn from a kept line
};

// the pixels the kept pictures over their ground and their grounds may hold together, about 2 MB
constexpr qint64 kPixelsSobreFundo = qint64(1) << 19;

// What the narrow panel a wide push button or header section is drawn out from is painted
// from: its kind, height, state, direction, palette, the fields of its kind and the widget's
// class.
struct TChaveEstreito {
  int Tipo;
  int Altura;
  int Estado;
  int Direcao;
  QPalette Paleta;
  int Grupo;
  std::array<int, 6> Campos;
  const QMetaObject* Classe;
  bool operator==(const TChaveEstreito& O) const
  {
    return Tipo == O.Tipo && Altura == O.Altura && Estado == O.Estado && Direcao == O.Direcao && Grupo == O.Grupo &&
           Campos == O.Campos && Classe == O.Classe && Paleta == O.Paleta;
  }
};

size_t qHash(const TChaveEstreito& C, size_t Seed = 0)
{
  const QPalette::ColorGroup g = QPalette::ColorGroup(C.Grupo);
  size_t h = qHashMulti(Seed, C.Tipo, C.Altura, C.Estado, C.Direcao, C.Grupo,
                        C.Paleta.color(g, QPalette::Button).rgba(), C.Paleta.color(g, QPalette::Window).rgba());
  for (int c : C.Campos)
    h = qHashMulti(h, c);
  return h;
}

// A narrow panel as kept: the picture and its longest run of equal columns (see MaiorFaixa).
struct TEstreito {
  QImage Amostra;
  std::pair<int, int> Colunas;
};

// the pixels the kept narrow panels may hold together, about 1 MB
constexpr qint64 kPixelsEstreitos = qint64(1) << 18;

// the margin a tab's picture is painted with: Fusion paints a pixel beyond its rectangle, and
// below a current one as far as its widget goes
constexpr int kMargemAba = 4;

// the margin a control's picture is painted with, clear where the base keeps within the control
constexpr int kMargemControle = 2;
// the corners where a push button's picture may hold partly clear pixels, in pixels
constexpr int kCantoBotao = 3;
// the kind of a combo box's key, after those of the control elements
constexpr int kCombo = 0x10000 + QStyle::CC_ComboBox;
constexpr int kBarra = 0x10000 + QStyle::CC_ScrollBar;

// the corners a panel's picture may leave to the base style, in pixels
constexpr int kMaxCanto = 6;
// the width a wide line edit's panel is painted at before it is drawn out to its width
constexpr int kAmostraPainel = 64;

// A partly clear pixel among L's from De up to Ate: one pass without branches over the line
// (the alpha plus one, 1 or 256 for clear or opaque, loses its lowest and highest bits).
bool LinhaParcial(const QRgb* L, int De, int Ate)
{
  // four pixels at a time
  TQuatroPixels r4{};
  int x = De;
  for (; x + 4 <= Ate; x += 4) {
    TQuatroPixels p;
    std::memcpy(&p, L + x, sizeof p);
    r4 |= ((p >> 24) + 1) & 0xFE;
  }
  quint32 r = r4[0] | r4[1] | r4[2] | r4[3];
  for (; x < Ate; ++x)
    r |= ((L[x] >> 24) + 1) & 0xFE;
  return r != 0;
}

// Each pixel of Imagem opaque or clear outside the corner squares of side Canto.
bool OpacaOuClara(const QImage& Imagem, int Canto)
{
  const int w = Imagem.width();
  const int h = Imagem.height();
  for (int y = 0; y < h; ++y) {
    const auto* linha = reinterpret_cast<const QRgb*>(Imagem.constScanLine(y));
    const bool faixa = y < Canto || y >= h - Canto;
    if (faixa ? LinhaParcial(linha, Canto, w - Canto) : LinhaParcial(linha, 0, w))
      return false;
  }
  return true;
}

// The square of side Canto at each corner of R: top left, top right, bottom left, bottom right.
std::array<QRect, 4> Cantos(const QRect& R, int Canto)
{
  return {QRect(R.left(), R.top(), Canto, Canto), QRect(R.right() + 1 - Canto, R.top(), Canto, Canto),
          QRect(R.left(), R.bottom() + 1 - Canto, Canto, Canto),
          QRect(R.right() + 1 - Canto, R.bottom() + 1 - Canto, Canto, Canto)};
}

// A text of at most 256 characters with no line break, tab or mnemonic mark, in a font with no
// underline, strike-out or overline.
bool TextoSimples(const QFont& F, const QString& Texto)
{
  if (Texto.size() > 256 || F.underline() || F.strikeOut() || F.overline())
    return false;
  for (const QChar c : Texto)
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'&' || c == u'\x9c' || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      return false;
  return true;
}

// What the painter would lay out as one left-to-right line with no decoration, on a picture
// in memory: no line break, tab, mnemonic mark or length variants in the text, no wrapping or
// justification, no underlined, struck or overlined font. Anything else (printers and
// recordings among them) is drawn by the base style.
bool LinhaSimples(const QPainter* P, int Flags, const QString& Texto)
{
  // tabs are expanded only where the text has one; the absolute alignment is the same left to right
  constexpr int permitidas = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignAbsolute | Qt::AlignTop |
                             Qt::AlignBottom | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip |
                             Qt::TextExpandTabs | Qt::TextShowMnemonic | Qt::TextHideMnemonic |
                             Qt::TextForceLeftToRight;
  if ((Flags & ~permitidas) || !NaMemoria(P))
    return false;
  if (!(Flags & Qt::TextForceLeftToRight) && P->layoutDirection() != Qt::LeftToRight)
    return false;
  return TextoSimples(P->font(), Texto);
}

// Depth of drawing by the program's style in this thread.
thread_local int DesenhosDoEstilo = 0;

// Depth of the making of kept control pictures in this thread.
thread_local int ControlesEmFeitura = 0;

// the width a wide push button's panel or header section is painted at before it is drawn out
constexpr int kAmostraBotao = 32;

struct TDesenhoDoEstilo {
  TDesenhoDoEstilo() { ++DesenhosDoEstilo; }
  ~TDesenhoDoEstilo() { --DesenhosDoEstilo; }
  TDesenhoDoEstilo(const TDesenhoDoEstilo&) = delete;
  TDesenhoDoEstilo& operator=(const TDesenhoDoEstilo&) = delete;
};

// The base style as it stands, except that the title-bar icons every new window asks for are
// decoded once, and that over Fusion a plain line of text is shaped once per text, font and
// resolution, group box frames, window title bars and line edit panels are laid from pictures
// kept for what they are drawn from, window frames filled line by line, and, without an icon
// theme, the arrow-down and detailed-view icons read each of their files when a size first
// needs it. An icon asked with an option, any other icon, and the icons of another base style
// or icon theme come from the base style at each request; so does any other text or drawing.
class TEstiloPrograma : public QProxyStyle {
public:
  explicit TEstiloPrograma(QStyle* Base) : QProxyStyle(Base)
  {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      connect(app, &QGuiApplication::fontDatabaseChanged, this, [this] { FTextos.clear(); });
  }
  void drawItemText(QPainter* P, const QRect& R, int Flags, const QPalette& Paleta, bool Habilitado,
                    const QString& Texto, QPalette::ColorRole Papel) const override
  {
    const QStyle* base = baseStyle();
    if (Texto.isEmpty() || QThread::currentThread() != thread() ||
        qstrcmp(base->metaObject()->className(), "QFusionStyle") != 0 || !LinhaSimples(P, Flags, Texto))
      return QProxyStyle::drawItemText(P, R, Flags, Paleta, Habilitado, Texto, Papel);
    // the pens as Fusion sets them
    const QPen guardada = P->pen();
    if (Papel != QPalette::NoRole)
      P->setPen(QPen(Paleta.brush(Papel), guardada.widthF()));
    if (!Habilitado)
      P->setPen(QPen(P->pen()));
    if (P->pen().style() != Qt::NoPen)
      Desenha(P, R, Flags, Texto);
    P->setPen(guardada);
  }
  void drawPrimitive(PrimitiveElement Elemento, const QStyleOption* Opcao, QPainter* P, const QWidget* W) const override
  {
    const TDesenhoDoEstilo desenho;
    const bool feito = (Elemento == PE_PanelButtonCommand && DesenhaEstreito(Elemento, Opcao, P, W)) ||
                       (Elemento == PE_FrameGroupBox && DesenhaQuadro(Opcao, P, W)) ||
                       (Elemento == PE_FrameWindow && PreencheMoldura(Opcao, P)) ||
                       (Elemento == PE_Frame && PreencheContorno(Opcao, P, W)) ||
                       (Elemento == PE_FrameTabWidget && PreencheQuadroDeAbas(Opcao, P)) ||
                       (Elemento == PE_PanelLineEdit && DesenhaPainel(Opcao, P, W));
    if (!feito)
      QProxyStyle::drawPrimitive(Elemento, Opcao, P, W);
  }
  void drawComplexControl(ComplexControl Controle, const QStyleOptionComplex* Opcao, QPainter* P,
                          const QWidget* W) const override
  {
    const TDesenhoDoEstilo desenho;
    const bool feito = (Controle == CC_TitleBar && DesenhaTitulo(Opcao, P, W)) ||
                       (Controle == CC_ComboBox && DesenhaCombo(Opcao, P, W)) ||
                       (Controle == CC_ScrollBar && DesenhaBarra(Opcao, P, W));
    if (!feito)
      QProxyStyle::drawComplexControl(Controle, Opcao, P, W);
  }
  void drawControl(ControlElement Elemento, const QStyleOption* Opcao, QPainter* P, const QWidget* W) const override
  {
    const TDesenhoDoEstilo desenho;
    if ((Elemento == CE_PushButton || Elemento == CE_Header) && DesenhaControle(Elemento, Opcao, P, W))
      return;
    if (Elemento == CE_HeaderSection && DesenhaEstreito(0x20000 + Elemento, Opcao, P, W))
      return;
    if (Elemento == CE_TabBarTab && AbaSobreFundo(Opcao, P, W))
      return;
    const auto* o = Elemento == CE_ItemViewItem ? qstyleoption_cast<const QStyleOptionViewItem*>(Opcao) : nullptr;
    if (o && CelulaSobreFundo(o, P, W))
      return;
    if (!o || !DesenhaCelula(o, P, W))
      QProxyStyle::drawControl(Elemento, Opcao, P, W);
  }
  QIcon standardIcon(StandardPixmap Icone, const QStyleOption* Opcao, const QWidget* W) const override
  {
    if (!Opcao && !IconeDeTitulo(Icone)) {
      const QString raiz = RaizIconeFusion(Icone);
      if (!raiz.isEmpty() && qstrcmp(baseStyle()->metaObject()->className(), "QFusionStyle") == 0 &&
          QIcon::themeName().isEmpty())
        if (QIcon i = TIconeSobDemanda::Icone(raiz); !i.isNull())
          return i;
    }
    if (Opcao || !IconeDeTitulo(Icone))
      return QProxyStyle::standardIcon(Icone, Opcao, W);
    QStyle* base = baseStyle();
    const QString tema = QIcon::themeName();
    if (FBase != base || FTema != tema) {
      FIcones.clear();
      FBase = base;
      FTema = tema;
    }
    auto i = FIcones.constFind(int(Icone));
    if (i == FIcones.cend())
      i = FIcones.insert(int(Icone), QProxyStyle::standardIcon(Icone, nullptr, W));
    return *i;
  }
  // The line kept for drawing a plain text in Fonte at a resolution, shaped now when none is
  // kept; null where the style draws no such text from a kept line.
  const TTextoFormado* LinhaParaMedir(const QString& Texto, const QFont& Fonte, int DpiX, int DpiY) const
  {
    if (Texto.isEmpty() || QThread::currentThread() != thread() ||
        qstrcmp(baseStyle()->metaObject()->className(), "QFusionStyle") != 0 || !TextoSimples(Fonte, Texto))
      return nullptr;
    return &Guardado(Texto, Fonte, DpiX, DpiY);
  }

private:
  // The line placed in R as the painter places it, clipped to R when it overflows.
  void Desenha(QPainter* P, const QRect& R, int Flags, const QString& Texto) const
  {
    const QPaintDevice* d = P->device();
    const TTextoFormado& t = Guardado(Texto, P->font(), d ? d->logicalDpiX() : 0, d ? d->logicalDpiY() : 0);
    ++TextosDesenhados;
    const QRectF r(R);
    qreal y = 0;
    if (Flags & Qt::AlignBottom)
      y = r.height() - t.Altura;
    else if (Flags & Qt::AlignVCenter)
      y = (r.height() - t.Altura) / 2;
    qreal x = 0;
    if (Flags & Qt::AlignRight)
      x = r.width() - t.Largura;
    else if (Flags & Qt::AlignHCenter)
      x = (r.width() - t.Largura) / 2;
    const bool recorta = !(Flags & Qt::TextDontClip) && !r.contains(QRectF(r.x() + x, r.y() + y, t.Largura, t.Altura));
    if (recorta) {
      P->save();
      P->setClipRect(r, Qt::IntersectClip);
    }
    if (Flags & Qt::AlignRight)
      x = r.width() - t.Avanco;
    else if (Flags & Qt::AlignHCenter)
      x = (r.width() - t.Avanco) / 2;
    else
      x = 0;
    t.Layout.lineAt(0).draw(P, QPointF(r.x() + x, r.y() + y));
    if (recorta)
      P->restore();
  }

  // The line kept for Texto in Fonte at a resolution, shaped now when none is kept.
  const TTextoFormado& Guardado(const QString& Texto, const QFont& Fonte, int DpiX, int DpiY) const
  {
    TChaveTexto chave{Texto, Fonte, DpiX, DpiY};
    auto i = FTextos.constFind(chave);
    if (i == FTextos.cend()) {
      if (FTextos.size() >= kTextosGuardados)
        FTextos.clear();
      i = FTextos.insert(chave, std::make_shared<TTextoFormado>(Texto, chave.Fonte));
    }
    return **i;
  }

  // An item view's cell of plain text, with no check box, icon, wrapping, focus or editor,
  // left to right, aligned left, right or centred, whose text fits its text rectangle: drawn as
  // Fusion draws it, with the text from the kept line where Fusion's layout puts it. False,
  // drawing nothing, for any other.
  bool DesenhaCelula(const QStyleOptionViewItem* O, QPainter* P, const QWidget* W) const
  {
    constexpr auto recusados =
        QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    constexpr auto alinhamentos = Qt::AlignHorizontal_Mask & ~Qt::AlignJustify;
    if (O->text.isEmpty() || (O->features & recusados) || !O->icon.isNull() ||
        (O->state & (State_HasFocus | State_Editing)) || O->direction != Qt::LeftToRight ||
        (O->displayAlignment & ~(alinhamentos | Qt::AlignVertical_Mask)) || (O->displayAlignment & Qt::AlignBaseline) ||
        !W || O->rect.isEmpty() || QThread::currentThread() != thread() ||
        qstrcmp(baseStyle()->metaObject()->className(), "QFusionStyle") != 0 || !NaMemoria(P) ||
        !TextoSimples(O->font, O->text))
      return false;
    // with neither check box nor icon the text takes the whole cell, less the focus frame's margins
    const int margem = proxy()->pixelMetric(PM_FocusFrameHMargin, nullptr, W) + 1;
    const QRect r = O->rect.adjusted(margem, 0, -margem, 0);
    if (r.width() <= 0)
      return false;
    const TTextoFormado& t = Guardado(O->text, O->font, W->logicalDpiX(), W->logicalDpiY());
    // a centred line taller than its cell is placed by a rule of the base style's own
    if (t.Largura > r.width() || t.Avanco > r.width() ||
        ((O->displayAlignment & Qt::AlignHCenter) && t.Caixa > r.height()))
      return false;
    ++CelulasDesenhadas;
    P->save();
    P->setClipRegion(P->hasClipping() ? (P->clipRegion() & O->rect) : QRegion(O->rect));
    proxy()->drawPrimitive(PE_PanelItemViewItem, O, P, W);
    QPalette::ColorGroup grupo = (O->state & State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (grupo == QPalette::Normal && !(O->state & State_Active))
      grupo = QPalette::Inactive;
    P->setPen(O->palette.color(grupo, (O->state & State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    // the line's place in 64ths of a pixel, as the text layout aligns it: the room left; centred,
    // its whole width is centred in whole pixels and the line in that width
    const Qt::Alignment a = QStyle::visualAlignment(Qt::LeftToRight, O->displayAlignment);
    const int avanco = qRound(t.Avanco * 64);
    int x = 0;
    if (a & Qt::AlignRight)
      x = r.width() * 64 - avanco;
    else if (a & Qt::AlignHCenter)
      x = (r.width() - qCeil(t.Largura)) / 2 * 64 + (qCeil(t.Largura) * 64 - avanco) / 2;
    const QRect caixa =
        QStyle::alignedRect(Qt::LayoutDirectionAuto, O->displayAlignment, QSize(r.width(), qRound(t.Caixa)), r);
    t.Layout.lineAt(0).draw(P, QPointF(r.x() + x / 64.0, caixa.top()));
    P->restore();
    return true;
  }

  // A group box's frame over Fusion, painted once for its size and what shapes it into a
  // picture kept for it and laid at its place, where the painter is in memory at whole pixels,
  // unscaled, opaque and composing over: Fusion lays its frame from tiles that the picture keeps
  // as they fall. False, drawing nothing, for any other.
  bool DesenhaQuadro(const QStyleOption* O, QPainter* P, const QWidget* W) const
  {
    if (!O || O->rect.isEmpty() || qint64(O->rect.width()) * O->rect.height() > kPixelsGuardados / 4 ||
        QThread::currentThread() != thread() || qstrcmp(baseStyle()->metaObject()->className(), "QFusionStyle") != 0 ||
        !NaMemoria(P) || P->device()->devicePixelRatio() != 1 || P->opacity() != 1 ||
        P->compositionMode() != QPainter::CompositionMode_SourceOver)
      return false;
    const QTransform& m = P->deviceTransform();
    if (m.type() > QTransform::TxTranslate || m.dx() != qRound(m.dx()) || m.dy() != qRound(m.dy()))
      return false;
    int topo = 0;
    if (const auto* g = qobject_cast<const QGroupBox*>(W))
      topo = (!g->isCheckable() && g->title().isEmpty()) ? 1 : 2;
    const TChaveQuadro chave{
        O->rect.size(),       topo, O->fontMetrics.height(), int(O->state), qint64(O->palette.cacheKey()),
        int(P->renderHints())};
    const TQuadroGuardado& feito = FQuadros.Obtem(chave, O->rect.size(), [&] {
      const auto pinta = [&](QSize Tamanho) {
        QImage quadro(Tamanho, QImage::Format_ARGB32_Premultiplied);
        quadro.fill(Qt::transparent);
        QPainter q(&quadro);
        q.setRenderHints(P->renderHints());
        std::unique_ptr<QStyleOption> opcao(CopiaOpcao(O));
        opcao->rect = QRect(QPoint(0, 0), Tamanho);
        QProxyStyle::drawPrimitive(PE_FrameGroupBox, opcao.get(), &q, W);
        q.end();
        return quadro;
      };
      // a large frame is drawn at a smaller size and drawn out from it: the parts around its
      // inside of one color, and a piece of that color
      const QSize tamanho = O->rect.size();
      const QSize amostra(tamanho.width() > 2 * kAmostraQuadro ? kAmostraQuadro : tamanho.width(),
                          tamanho.height() > 2 * kAmostraQuadro ? kAmostraQuadro : tamanho.height());
      TQuadroGuardado guardado;
      if (amostra != tamanho) {
        const QImage figura = pinta(amostra);
        const TAmpliacao a = Ampliacao(figura, tamanho);
        QRgb cor = 0;
        const QRect v = a.Valida ? MioloAmpliado(figura, a, cor) : QRect();
        if (!v.isEmpty()) {
          const int w = tamanho.width();
          const int h = tamanho.height();
          const std::array<QRect, 4> partes{QRect(0, 0, w, v.top()), QRect(0, v.bottom() + 1, w, h - v.bottom() - 1),
                                            QRect(0, v.top(), v.left(), v.height()),
                                            QRect(v.right() + 1, v.top(), w - v.right() - 1, v.height())};
          for (int k = 0; k < 4; ++k)
            if (!partes[k].isEmpty()) {
              guardado.Partes[k] = QPixmap::fromImage(ParteAmpliada(figura, a, partes[k]));
              guardado.Lugares[k] = partes[k].topLeft();
            }
          if (cor != 0) {
            // the piece of that color and size that another kept frame holds is laid again
            const QSize peca(v.width(), std::min(v.height(), kAlturaMiolo));
            for (const TQuadroGuardado& outro : FQuadros.Itens)
              if (outro.CorMiolo == cor && outro.Miolo.size() == peca) {
                guardado.Miolo = outro.Miolo;
                break;
              }
            if (guardado.Miolo.isNull()) {
              QImage miolo(peca, QImage::Format_ARGB32_Premultiplied);
              miolo.fill(uint(cor));
              guardado.Miolo = QPixmap::fromImage(std::move(miolo), Qt::NoOpaqueDetection);
            }
            guardado.CorMiolo = cor;
          }
          guardado.Liso = v;
        } else if (a.Valida) {
          guardado.Figura = QPixmap::fromImage(ParteAmpliada(figura, a, QRect(QPoint(0, 0), tamanho)));
        }
      }
      if (guardado.Liso.isEmpty() && guardado.Figura.isNull())
        guardado.Figura = QPixmap::fromImage(pinta(tamanho));
      ++QuadrosFeitos;
      return guardado;
    });
    ++QuadrosDesenhados;
    if (feito.Liso.isEmpty()) {
      P->drawPixmap(O->rect.topLeft(), feito.Figura);
      return true;
    }
    for (int k = 0; k < 4; ++k)
      if (!feito.Partes[k].isNull())
        P->drawPixmap(O->rect.topLeft() + feito.Lugares[k], feito.Partes[k]);
    // the inside, a band of the piece's height at a time
    const int altura = feito.Miolo.height();
    for (int y = 0; altura > 0 && y < feito.Liso.height(); y += altura)
      P->drawPixmap(O->rect.topLeft() + feito.Liso.topLeft() + QPoint(0, y), feito.Miolo,
                    QRect(0, 0, feito.Liso.width(), std::min(altura, feito.Liso.height() - y)));
    return true;
  }

  // Over Fusion, with what it is drawn from.
  bool SobreFusion() const
  {
    return QThread::currentThread() == thread() && qstrcmp(baseStyle()->metaObject()->className(), "QFusionStyle") == 0;
  }

  // The one-pixel outline of R filled in Cor.
  // A picture's painter set as P paints: hints, pen, brush, direction and P's font whole (what
  // P's font leaves unset was taken from its widget's font, a header's under a section's own
  // font, which the picture's painter has not).
  static void ComoOPintor(QPainter& Q, const QPainter& P)
  {
    Q.setRenderHints(P.renderHints());
    QFont fonte = P.font();
    fonte.setResolveMask(QFont::AllPropertiesResolved);
    Q.setFont(fonte);
    Q.setPen(P.pen());
    Q.setBrush(P.brush());
    Q.setLayoutDirection(P.layoutDirection());
  }
  static void PreencheBorda(QPainter* P, const QRect& R, const QColor& Cor)
  {
    Preenche(P, QRect(R.left(), R.top(), R.width(), 1), Cor);
    Preenche(P, QRect(R.left(), R.bottom(), R.width(), 1), Cor);
    Preenche(P, QRect(R.left(), R.top() + 1, 1, R.height() - 2), Cor);
    Preenche(P, QRect(R.right(), R.top() + 1, 1, R.height() - 2), Cor);
  }

  // A window's frame over Fusion, two rings of plain colors, filled line by line as Fusion
  // strokes them: its outline, then the light left side and the shaded bottom and right sides
  // within it. Only where the painter lays whole pixels without smoothing and the colors are
  // plain and opaque; false, drawing nothing, for any other.
  bool PreencheMoldura(const QStyleOption* O, QPainter* P) const
  {
    if (!O || O->rect.width() < 4 || O->rect.height() < 4 || !SobreFusion() || !PintorDireto(P) ||
        (P->renderHints() & QPainter::Antialiasing))
      return false;
    const QBrush& janela = O->palette.window();
    const QBrush& luz = O->palette.light();
    if (janela.style() != Qt::SolidPattern || luz.style() != Qt::SolidPattern)
      return false;
    const QColor contorno = janela.color().darker(140).darker(150);
    const QColor claro = luz.color();
    const QColor sombra = janela.color().darker(120);
    if (contorno.alpha() != 255 || claro.alpha() != 255 || sombra.alpha() != 255)
      return false;
    const QRect& r = O->rect;
    const int w = r.width();
    const int h = r.height();
    PreencheBorda(P, r, contorno);
    Preenche(P, QRect(r.left() + 1, r.top() + 1, 1, h - 2), claro);
    Preenche(P, QRect(r.left() + 1, r.bottom() - 1, w - 3, 1), sombra);
    Preenche(P, QRect(r.right() - 1, r.top() + 1, 1, h - 2), sombra);
    ++MoldurasPreenchidas;
    return true;
  }

  // A styled panel's frame over Fusion, the one-pixel outline Fusion strokes around it, filled
  // line by line. Only where the painter lays whole pixels without smoothing or a brush and the
  // outline's color is plain and opaque, and not for a combo box's list; false, drawing
  // nothing, for any other.
  bool PreencheContorno(const QStyleOption* O, QPainter* P, const QWidget* W) const
  {
    if (!O || O->rect.width() < 3 || O->rect.height() < 3 || !SobreFusion() || !PintorDireto(P) ||
        (P->renderHints() & QPainter::Antialiasing) || P->brush().style() != Qt::NoBrush ||
        (W && W->inherits("QComboBoxPrivateContainer")))
      return false;
    const QBrush& janela = O->palette.window();
    if (janela.style() == Qt::TexturePattern)
      return false;
    const QColor cor = janela.color().darker(140).lighter(108);
    if (cor.alpha() != 255)
      return false;
    PreencheBorda(P, O->rect, cor);
    ++ContornosPreenchidos;
    return true;
  }

  // A tab widget's pane over Fusion, filled as Fusion paints it: the inside in the tab color,
  // the outline and, within it, the faint light ring; outside the bottom tab position a faint
  // shadow row below the outline. Only where the painter lays whole pixels without smoothing
  // and the palette's window is a plain color; false, drawing nothing, for any other.
  bool PreencheQuadroDeAbas(const QStyleOption* Opcao, QPainter* P) const
  {
    const auto* O = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(Opcao);
    if (!O || O->rect.width() < 5 || O->rect.height() < (O->shape == QTabBar::RoundedSouth ? 4 : 5) || !SobreFusion() ||
        !PintorDireto(P) || (P->renderHints() & QPainter::Antialiasing) ||
        O->palette.window().style() == Qt::TexturePattern)
      return false;
    // the colors as Fusion takes them from the palette
    QColor botao = O->palette.button().color();
    botao = botao.lighter(100 + std::max(1, (180 - qGray(botao.rgb())) / 6));
    botao.setHsv(botao.hue(), int(botao.saturation() * 0.75), botao.value());
    const QColor aba = botao.lighter(104);
    const QColor contorno = O->palette.window().color().darker(140);
    const QColor realce(255, 255, 255, 30);
    const QRect& r = O->rect;
    const int w = r.width();
    // the outline's height: one row less where the shadow row lies below it
    const bool sombra = O->shape != QTabBar::RoundedSouth;
    const int h = r.height() - (sombra ? 1 : 0);
    Preenche(P, QRect(r.left(), r.top(), w - 1, r.height() - 1), aba);
    if (sombra)
      Preenche(P, QRect(r.left(), r.bottom(), w, 1), QColor(0, 0, 0, 15));
    Preenche(P, QRect(r.left(), r.top(), w, 1), contorno);
    Preenche(P, QRect(r.left(), r.top() + h - 1, w, 1), contorno);
    Preenche(P, QRect(r.left(), r.top() + 1, 1, h - 2), contorno);
    Preenche(P, QRect(r.right(), r.top() + 1, 1, h - 2), contorno);
    Preenche(P, QRect(r.left() + 1, r.top() + 1, w - 2, 1), realce);
    Preenche(P, QRect(r.left() + 1, r.top() + h - 2, w - 2, 1), realce);
    Preenche(P, QRect(r.left() + 1, r.top() + 2, 1, h - 4), realce);
    Preenche(P, QRect(r.right() - 1, r.top() + 2, 1, h - 4), realce);
    ++PaineisDeAbasPreenchidos;
    return true;
  }

  // The columns of a title bar's label that Fusion paints alike but for the text: from Inicio
  // to Fim, within the frame's ends and rounded corners and clear of the icon and buttons, and
  // those the text may reach, from TextoDe to TextoAte, centred as Fusion centres it, at most as
  // wide as it elides it and as the widest characters of the font, with a margin. Not Valida
  // where too few are left.
  struct TFaixaTitulo {
    int Inicio = 0;
    int Fim = 0;
    int TextoDe = 0;
    int TextoAte = 0;
    bool Valida = false;
  };
  TFaixaTitulo FaixaDoTitulo(const QStyleOptionTitleBar& O, const QFont& Fonte, const QImage& Imagem,
                             const QWidget* W) const
  {
    // the frame's ends and corners, and the margins about the text
    constexpr int borda = 8;
    constexpr int margem = 6;
    TFaixaTitulo f;
    const QRect rotulo = proxy()->subControlRect(CC_TitleBar, &O, SC_TitleBarLabel, W);
    f.Inicio = std::max(rotulo.left(), borda);
    f.Fim = std::min(rotulo.right() + 1, O.rect.width() - borda);
    // clear of the icon and buttons, which the label's rectangle may hold
    const int centro = rotulo.left() + rotulo.width() / 2;
    for (const SubControl parte :
         {SC_TitleBarSysMenu, SC_TitleBarMinButton, SC_TitleBarMaxButton, SC_TitleBarCloseButton,
          SC_TitleBarNormalButton, SC_TitleBarShadeButton, SC_TitleBarUnshadeButton, SC_TitleBarContextHelpButton})
      if (const QRect r = proxy()->subControlRect(CC_TitleBar, &O, parte, W); r.isValid()) {
        if (r.center().x() < centro)
          f.Inicio = std::max(f.Inicio, r.right() + 2);
        else
          f.Fim = std::min(f.Fim, r.left() - 1);
      }
    const qint64 larguraMaxima = qint64(QFontMetrics(Fonte, &Imagem).maxWidth()) * O.text.size();
    const int metade = int(std::min<qint64>(std::max(rotulo.width() - 14, 0), larguraMaxima) / 2) + margem;
    f.TextoDe = centro - metade;
    f.TextoAte = centro + metade + 1;
    f.Valida = O.direction == Qt::LeftToRight && f.Inicio < f.TextoDe && f.TextoAte < f.Fim &&
               (f.TextoDe - f.Inicio) + (f.Fim - f.TextoAte) >= 64;
    return f;
  }

  // A window's title bar over Fusion, painted once for its size, text, font, palette, state,
  // buttons, icon, the widget's class and the painter's pen and hints into a kept picture (a
  // wide one by its ends and its text, its label's plain columns copied) and laid from it, where
  // the painter lays whole pixels and the picture is only opaque or clear pixels; false,
  // drawing nothing, for any other.
  bool DesenhaTitulo(const QStyleOptionComplex* Opcao, QPainter* P, const QWidget* W) const
  {
    const auto* O = qstyleoption_cast<const QStyleOptionTitleBar*>(Opcao);
    if (!O || O->rect.isEmpty() || qint64(O->rect.width()) * O->rect.height() > kPixelsTitulos / 8 || !SobreFusion() ||
        !PintorDireto(P) || P->brush().style() != Qt::NoBrush || P->backgroundMode() != Qt::TransparentMode)
      return false;
    const QPaintDevice* d = P->device();
    QImage icone;
    if (!O->icon.isNull())
      icone = O->icon.pixmap(proxy()->subControlRect(CC_TitleBar, O, SC_TitleBarSysMenu, W).size()).toImage();
    TChaveTitulo chave{O->rect.size(),
                       O->text,
                       P->font(),
                       O->palette,
                       int(O->palette.currentColorGroup()),
                       int(O->state),
                       int(O->titleBarState),
                       int(O->titleBarFlags),
                       int(O->subControls),
                       int(O->activeSubControls),
                       std::move(icone),
                       int(O->direction),
                       O->fontMetrics.height(),
                       int(P->renderHints()),
                       d->logicalDpiX(),
                       d->logicalDpiY(),
                       P->pen(),
                       W ? W->metaObject() : nullptr};
    const QPixmap& feito = FTitulos.Obtem(std::move(chave), O->rect.size(), [&] {
      QImage titulo(O->rect.size(), QImage::Format_ARGB32_Premultiplied);
      titulo.fill(Qt::transparent);
      QStyleOptionTitleBar opcao(*O);
      opcao.rect = QRect(QPoint(0, 0), O->rect.size());
      const auto pinta = [&](const QStyleOptionTitleBar& Opcao, const QRect& Recorte) {
        QPainter q(&titulo);
        q.setRenderHints(P->renderHints());
        q.setFont(P->font());
        q.setPen(P->pen());
        q.setLayoutDirection(P->layoutDirection());
        if (Recorte.isValid())
          q.setClipRect(Recorte);
        QProxyStyle::drawComplexControl(CC_TitleBar, &Opcao, &q, W);
      };
      if (const TFaixaTitulo f = FaixaDoTitulo(opcao, P->font(), titulo, W); f.Valida) {
        // the ends painted without the text, the text with the band's columns about it, and the
        // band's other columns as its first
        const int h = titulo.height();
        // each pass only with the parts within its columns
        const SubControls botoes = opcao.subControls & ~SubControls(SC_TitleBarSysMenu | SC_TitleBarLabel);
        QStyleOptionTitleBar semTexto(opcao);
        semTexto.text.clear();
        semTexto.subControls = opcao.subControls & ~botoes;
        pinta(semTexto, QRect(0, 0, f.Inicio + 1, h));
        semTexto.subControls = opcao.subControls & ~SubControls(SC_TitleBarSysMenu);
        pinta(semTexto, QRect(f.Fim, 0, titulo.width() - f.Fim, h));
        QStyleOptionTitleBar texto(opcao);
        texto.subControls = opcao.subControls & SC_TitleBarLabel;
        pinta(texto, QRect(f.TextoDe, 0, f.TextoAte - f.TextoDe, h));
        for (int y = 0; y < h; ++y) {
          auto* linha = reinterpret_cast<QRgb*>(titulo.scanLine(y));
          PreencheLinha(linha + f.Inicio + 1, f.TextoDe - f.Inicio - 1, linha[f.Inicio]);
          PreencheLinha(linha + f.TextoAte, f.Fim - f.TextoAte, linha[f.Inicio]);
        }
      } else {
        pinta(opcao, QRect());
      }
      ++TitulosFeitos;
      // a partly clear pixel would blend otherwise than the base blends it: the base draws it
      return OpacaOuClara(titulo, 0) ? QPixmap::fromImage(std::move(titulo)) : QPixmap();
    });
    if (feito.isNull())
      return false;
    ++TitulosDesenhados;
    P->drawPixmap(O->rect.topLeft(), feito);
    return true;
  }

  // A line edit's panel over Fusion: painted once for its size, palette, state, frame, the
  // widget's class and the painter's pen and hints into a kept picture, laid from it where the picture is opaque or clear, with
  // its smoothed corners painted by Fusion over a panel of a few pixels placed at each corner,
  // which paints them as it paints the panel's own; where the painter lays whole pixels with no
  // brush. False, drawing nothing, for any other, or where the picture has other pixels than
  // those or its corners are not those of the small panel.
  bool DesenhaPainel(const QStyleOption* Opcao, QPainter* P, const QWidget* W) const
  {
    const auto* O = qstyleoption_cast<const QStyleOptionFrame*>(Opcao);
    if (!O || O->rect.isEmpty() || qint64(O->rect.width()) * O->rect.height() > kPixelsPaineis / 16 || !SobreFusion() ||
        !PintorDireto(P) || P->brush().style() != Qt::NoBrush)
      return false;
    TChavePainel chave{O->rect.size(),        O->palette,         int(O->palette.currentColorGroup()),
                       int(O->state),         O->lineWidth,       O->midLineWidth,
                       int(O->features),      int(O->frameShape), int(O->direction),
                       int(P->renderHints()), P->pen(),           W ? W->metaObject() : nullptr};
    const TPainel& painel = FPaineis.Obtem(std::move(chave), O->rect.size(), [&] {
      ++PaineisFeitos;
      return NovoPainel(*O, P, W);
    });
    if (painel.Canto < 0)
      return false;
    ++PaineisDesenhados;
    const QRect& r = O->rect;
    const int c = painel.Canto;
    const int w = r.width();
    const int h = r.height();
    if (c == 0) {
      P->drawPixmap(r.topLeft(), painel.Quadro);
      return true;
    }
    P->drawPixmap(QRect(r.left() + c, r.top(), w - 2 * c, h), painel.Quadro, QRect(c, 0, w - 2 * c, h));
    P->drawPixmap(QRect(r.left(), r.top() + c, c, h - 2 * c), painel.Quadro, QRect(0, c, c, h - 2 * c));
    P->drawPixmap(QRect(r.right() + 1 - c, r.top() + c, c, h - 2 * c), painel.Quadro, QRect(w - c, c, c, h - 2 * c));
    if (CantosSobreFundo(painel, *O, P, W))
      return true;
    QStyleOptionFrame opcao(*O);
    const std::array<QRect, 4> cantos = Cantos(r, c);
    const std::array<QRect, 4> pequenos = Cantos(r, 2 * c + 2);
    for (int k = 0; k < 4; ++k) {
      P->save();
      P->setClipRect(cantos[k], Qt::IntersectClip);
      opcao.rect = pequenos[k];
      QProxyStyle::drawPrimitive(PE_PanelLineEdit, &opcao, P, W);
      P->restore();
    }
    return true;
  }

  // A kept line edit panel's corners where the painter paints into a picture in memory, as the
  // base paints them over a panel of a few pixels placed at each (see DesenhaPainel): painted
  // once over a copy of the pixels under them and kept with the panel for those pixels, then
  // copied over the same pixels. False, drawing nothing, where the painter does not.
  bool CantosSobreFundo(const TPainel& Painel, const QStyleOptionFrame& O, QPainter* P, const QWidget* W) const
  {
    const QPaintDevice* d = P->paintEngine()->paintDevice();
    if (!d || d->devType() != QInternal::Image)
      return false;
    const auto* imagem = static_cast<const QImage*>(d);
    if (imagem->depth() != 32 || imagem->devicePixelRatio() != 1)
      return false;
    const int c = Painel.Canto;
    const QTransform& m = P->deviceTransform();
    const QPoint desvio(int(m.dx()), int(m.dy()));
    const std::array<QRect, 4> cantos = Cantos(O.rect, c);
    const int linha = c * 4;
    QByteArray chao(4 * c * linha + 1, Qt::Uninitialized);
    char* t = chao.data();
    for (const QRect& k : cantos) {
      const QRect onde = k.translated(desvio);
      if (!imagem->rect().contains(onde))
        return false;
      for (int y = onde.top(); y <= onde.bottom(); ++y, t += linha)
        std::memcpy(t, imagem->constScanLine(y) + onde.left() * 4, size_t(linha));
    }
    *t = char(imagem->format());
    auto i = Painel.CantosPorFundo.constFind(chao);
    if (i == Painel.CantosPorFundo.cend()) {
      if (Painel.CantosPorFundo.size() >= kFundosDeCantos)
        Painel.CantosPorFundo.clear();
      std::array<QImage, 4> feitos;
      const std::array<QRect, 4> pequenos = Cantos(O.rect, 2 * c + 2);
      QStyleOptionFrame opcao(O);
      for (int k = 0; k < 4; ++k) {
        QImage canto(c, c, imagem->format());
        for (int y = 0; y < c; ++y)
          std::memcpy(canto.scanLine(y), chao.constData() + (k * c + y) * linha, size_t(linha));
        {
          QPainter q(&canto);
          q.setRenderHints(P->renderHints());
          q.setPen(P->pen());
          q.translate(-cantos[k].x(), -cantos[k].y());
          opcao.rect = pequenos[k];
          QProxyStyle::drawPrimitive(PE_PanelLineEdit, &opcao, &q, W);
        }
        feitos[k] = std::move(canto);
      }
      ++SobreFundoFeitos;
      i = Painel.CantosPorFundo.insert(chao, std::move(feitos));
    }
    ++SobreFundoDesenhados;
    P->setCompositionMode(QPainter::CompositionMode_Source);
    for (int k = 0; k < 4; ++k)
      P->drawImage(cantos[k].topLeft(), (*i)[k]);
    P->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
  }

  // The picture of a panel and the side of its corners: the least square at each corner that
  // holds every partly clear pixel; -1 when that is more than a few pixels, when the panel is
  // too small for the panel its corners are painted over, or when that panel's corners differ.
  TPainel NovoPainel(const QStyleOptionFrame& O, const QPainter* P, const QWidget* W) const
  {
    const QSize tamanho = O.rect.size();
    auto pinta = [&](const QSize& Tamanho) {
      QImage imagem(Tamanho, QImage::Format_ARGB32_Premultiplied);
      imagem.fill(Qt::transparent);
      QPainter q(&imagem);
      q.setRenderHints(P->renderHints());
      q.setPen(P->pen());
      QStyleOptionFrame opcao(O);
      opcao.rect = QRect(QPoint(0, 0), Tamanho);
      QProxyStyle::drawPrimitive(PE_PanelLineEdit, &opcao, &q, W);
      q.end();
      return imagem;
    };
    // a wide panel on a plain base is painted narrower and drawn out from it, as the base
    // paints the same columns between its corners
    QImage painel;
    if (tamanho.width() > 2 * kAmostraPainel && O.palette.base().style() == Qt::SolidPattern)
      painel = QuadroAmpliado(pinta(QSize(kAmostraPainel, tamanho.height())), tamanho);
    if (painel.isNull())
      painel = pinta(tamanho);
    const int w = tamanho.width();
    const int h = tamanho.height();
    int canto = 0;
    for (int y = 0; y < h; ++y) {
      const auto* linha = reinterpret_cast<const QRgb*>(painel.constScanLine(y));
      if (!LinhaParcial(linha, 0, w))
        continue;
      for (int x = 0; x < w; ++x)
        if (const int a = qAlpha(linha[x]); a != 0 && a != 255)
          canto = std::max(canto, std::max(std::min(x + 1, w - x), std::min(y + 1, h - y)));
    }
    TPainel feito;
    feito.Canto = -1;
    if (canto > kMaxCanto || (canto > 0 && (w < 2 * canto + 2 || h < 2 * canto + 2)))
      return feito;
    if (canto > 0) {
      const int lado = 2 * canto + 2;
      const QImage pequeno = pinta(QSize(lado, lado));
      const std::array<QRect, 4> grandes = Cantos(QRect(QPoint(0, 0), tamanho), canto);
      const std::array<QRect, 4> menores = Cantos(QRect(0, 0, lado, lado), canto);
      for (int k = 0; k < 4; ++k)
        if (painel.copy(grandes[k]) != pequeno.copy(menores[k]))
          return feito;
    }
    feito.Quadro = QPixmap::fromImage(std::move(painel));
    feito.Canto = canto;
    return feito;
  }

  // A push button or a header section over Fusion, with no icon, laid from a kept picture (see
  // LaidoGuardado). False, drawing nothing, for any other.
  bool DesenhaControle(ControlElement Elemento, const QStyleOption* Opcao, QPainter* P, const QWidget* W) const
  {
    std::array<int, 9> campos{};
    QString texto;
    std::unique_ptr<QStyleOption> copia;
    if (const auto* b = Elemento == CE_PushButton ? qstyleoption_cast<const QStyleOptionButton*>(Opcao) : nullptr) {
      if (!b->icon.isNull())
        return false;
      campos = {int(b->features), b->iconSize.width(), b->iconSize.height()};
      texto = b->text;
      copia = std::make_unique<QStyleOptionButton>(*b);
    } else if (const auto* c = Elemento == CE_Header ? qstyleoption_cast<const QStyleOptionHeader*>(Opcao) : nullptr) {
      if (!c->icon.isNull())
        return false;
      const auto* v2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(Opcao);
      campos = {c->section,
                int(c->textAlignment),
                int(c->iconAlignment),
                int(c->position),
                int(c->selectedPosition),
                int(c->sortIndicator),
                int(c->orientation),
                v2 ? int(v2->textElideMode) : -1,
                v2 ? int(v2->isSectionDragTarget) : -1};
      texto = c->text;
      copia = v2 ? std::make_unique<QStyleOptionHeaderV2>(*v2) : std::make_unique<QStyleOptionHeader>(*c);
    } else {
      return false;
    }
    return LaidoGuardado(int(Elemento), std::move(texto), campos, Opcao, P, W,
                         Elemento == CE_PushButton ? kCantoBotao : 0, [&](QPainter* Q, const QRect& R) {
                           copia->rect = R;
                           QProxyStyle::drawControl(Elemento, copia.get(), Q, W);
                         });
  }

  // A combo box's frame and arrow over Fusion, with no icon, laid from a kept picture (see
  // LaidoGuardado): Fusion lays the whole of it from a picture of its own, partly clear pixels
  // among them. False, drawing nothing, for any other.
  bool DesenhaCombo(const QStyleOptionComplex* Opcao, QPainter* P, const QWidget* W) const
  {
    const auto* O = qstyleoption_cast<const QStyleOptionComboBox*>(Opcao);
    if (!O || !O->currentIcon.isNull())
      return false;
    const std::array<int, 9> campos{int(O->subControls),   int(O->activeSubControls), int(O->editable),
                                    int(O->frame),         O->iconSize.width(),       O->iconSize.height(),
                                    int(O->textAlignment), O->popupRect.width(),      O->popupRect.height()};
    QStyleOptionComboBox copia(*O);
    return LaidoGuardado(kCombo, O->currentText, campos, Opcao, P, W, std::numeric_limits<int>::max() / 4,
                         [&](QPainter* Q, const QRect& R) {
                           copia.popupRect.translate(R.topLeft() - O->rect.topLeft());
                           copia.rect = R;
                           QProxyStyle::drawComplexControl(CC_ComboBox, &copia, Q, W);
                         });
  }

  // A scroll bar over Fusion painting itself, laid from a kept picture for its range, position,
  // steps and the parts shown and active (see LaidoGuardado): Fusion paints each of its pixels
  // over its own groove, and a little outside, which the widget's own painting clips off.
  // False, drawing nothing, for any other, a transient one among them.
  bool DesenhaBarra(const QStyleOptionComplex* Opcao, QPainter* P, const QWidget* W) const
  {
    const auto* O = qstyleoption_cast<const QStyleOptionSlider*>(Opcao);
    if (!O || !W || P->device() != W || O->rect != W->rect() || proxy()->styleHint(SH_ScrollBar_Transient, O, W))
      return false;
    // the base paints the slider otherwise over a dark background: a scroll area's base, for
    // its own bars
    QColor fundo = O->palette.color(QPalette::Base);
    if (const QWidget* caixa = W->parentWidget() ? W->parentWidget()->parentWidget() : nullptr;
        caixa && qobject_cast<const QAbstractScrollArea*>(caixa))
      fundo = caixa->palette().color(QPalette::Base);
    const bool escuro = fundo.red() < 128 && fundo.green() < 128 && fundo.blue() < 128;
    const std::array<int, 9> campos{int(O->orientation),
                                    O->minimum,
                                    O->maximum,
                                    O->sliderPosition,
                                    O->pageStep,
                                    O->singleStep,
                                    int(O->upsideDown) | (escuro ? 2 : 0),
                                    int(O->subControls) | (int(O->activeSubControls) << 16),
                                    O->sliderValue};
    QStyleOptionSlider copia(*O);
    return LaidoGuardado(kBarra, QString(), campos, Opcao, P, W, 0, [&](QPainter* Q, const QRect& R) {
      // the base places the bar's parts from the origin, where the widget's own bar lies
      copia.rect = QRect(QPoint(0, 0), R.size());
      Q->translate(R.topLeft());
      QProxyStyle::drawComplexControl(CC_ScrollBar, &copia, Q, W);
      Q->resetTransform();
      // what the widget's own painting clips off
      Q->setClipping(false);
      Q->setCompositionMode(QPainter::CompositionMode_Clear);
      const QRect fora = R.adjusted(-kMargemControle, -kMargemControle, kMargemControle, kMargemControle);
      Q->fillRect(QRect(fora.left(), fora.top(), fora.width(), kMargemControle), Qt::transparent);
      Q->fillRect(QRect(fora.left(), R.bottom() + 1, fora.width(), kMargemControle), Qt::transparent);
      Q->fillRect(QRect(fora.left(), R.top(), kMargemControle, R.height()), Qt::transparent);
      Q->fillRect(QRect(R.right() + 1, R.top(), kMargemControle, R.height()), Qt::transparent);
    });
  }

  // A control over Fusion painted once by Pinta (with the base style, at the rectangle given)
  // for its kind, text and fields, size, palette, state, font metrics, the painter's font, pen,
  // brush and hints and the widget's class, into a kept picture, and laid from it where the
  // painter lays whole pixels. The picture must be opaque or clear but in the corners of side
  // Canto (where Fusion lays a push button from a picture of its own), and the base must paint
  // nothing outside the control; else the base paints it. False, drawing nothing, for any
  // other.
  template <class F> bool LaidoGuardado(int Tipo, QString Texto, const std::array<int, 9>& Campos,
                                        const QStyleOption* Opcao, QPainter* P, const QWidget* W, int Canto,
                                        F Pinta) const
  {
    if (Opcao->rect.isEmpty() || qint64(Opcao->rect.width()) * Opcao->rect.height() > kPixelsControles / 16 ||
        !SobreFusion() || !PintorDireto(P))
      return false;
    const QPaintDevice* d = P->device();
    // the picture's fonts take the sizes the painter's take
    static const QImage amostra(1, 1, QImage::Format_ARGB32_Premultiplied);
    if (d->logicalDpiX() != amostra.logicalDpiX() || d->logicalDpiY() != amostra.logicalDpiY())
      return false;
    TChaveControle chave{Tipo,
                         Opcao->rect.size(),
                         std::move(Texto),
                         Opcao->palette,
                         int(Opcao->palette.currentColorGroup()),
                         int(Opcao->state),
                         int(Opcao->direction),
                         Campos,
                         TMedidas(Opcao->fontMetrics, W),
                         P->font(),
                         P->pen(),
                         P->brush(),
                         int(P->renderHints()),
                         d->logicalDpiX(),
                         d->logicalDpiY(),
                         W ? W->metaObject() : nullptr};
    const QPixmap& feito = FControles.Obtem(std::move(chave), Opcao->rect.size(), [&] {
      ++ControlesFeitos;
      const QSize tamanho = Opcao->rect.size();
      constexpr int m = kMargemControle;
      QImage imagem(tamanho + QSize(2 * m, 2 * m), QImage::Format_ARGB32_Premultiplied);
      imagem.fill(Qt::transparent);
      const QRect dentro(QPoint(m, m), tamanho);
      {
        QPainter q(&imagem);
        ComoOPintor(q, *P);
        ++ControlesEmFeitura;
        Pinta(&q, dentro);
        --ControlesEmFeitura;
      }
      // clear in the margin; opaque or clear within, but in the corners
      const int largura = imagem.width();
      const int w = tamanho.width();
      const int h = tamanho.height();
      const auto algum = [](const QRgb* L, int De, int Ate) {
        QRgb r = 0;
        for (int x = De; x < Ate; ++x)
          r |= L[x];
        return r != 0;
      };
      for (int y = 0; y < imagem.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
        if (y < m || y >= m + h) {
          if (algum(linha, 0, largura))
            return QPixmap();
          continue;
        }
        const int lado = y < m + Canto || y >= m + h - Canto ? Canto : 0;
        if (algum(linha, 0, m) || algum(linha, m + w, largura) || LinhaParcial(linha, m + lado, m + w - lado))
          return QPixmap();
      }
      return QPixmap::fromImage(imagem.copy(dentro));
    });
    if (feito.isNull())
      return false;
    ++ControlesDesenhados;
    P->drawPixmap(Opcao->rect.topLeft(), feito);
    return true;
  }

  // While a kept control picture is made over Fusion, a wide push button's panel or horizontal
  // header section painted at a narrow width by the base and its equal middle columns drawn out
  // to the width: the base paints either into a picture of its own whose columns between the
  // ends are alike and lays it at its place; the narrow panel is kept for what the base paints
  // it from, for the buttons and sections alike. Tipo is the primitive, or 0x20000 plus the control
  // element. False, drawing nothing, for any other: a flat button the base paints itself.
  bool DesenhaEstreito(int Tipo, const QStyleOption* O, QPainter* P, const QWidget* W) const
  {
    if (!ControlesEmFeitura || !O || O->rect.width() <= kAmostraBotao || O->rect.height() <= 0 || !SobreFusion() ||
        !PintorDireto(P) || qGuiApp->devicePixelRatio() != 1)
      return false;
    std::unique_ptr<QStyleOption> copia;
    std::array<int, 6> campos{-1, -1, -1, -1, -1, -1};
    if (Tipo == PE_PanelButtonCommand) {
      const auto* b = qstyleoption_cast<const QStyleOptionButton*>(O);
      if (b && (b->features & QStyleOptionButton::Flat))
        return false;
      copia = b ? std::make_unique<QStyleOptionButton>(*b) : std::make_unique<QStyleOption>(*O);
      if (b)
        campos = {int(b->features), b->iconSize.width(), b->iconSize.height()};
    } else if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(O); h && h->orientation == Qt::Horizontal) {
      const auto* v2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(O);
      copia = v2 ? std::make_unique<QStyleOptionHeaderV2>(*v2) : std::make_unique<QStyleOptionHeader>(*h);
      campos = {int(h->position),
                int(h->selectedPosition),
                int(h->sortIndicator),
                int(h->orientation),
                v2 ? int(v2->isSectionDragTarget) : -1,
                v2 ? int(v2->textElideMode) : -1};
    } else {
      return false;
    }
    // panels alike in all the base paints them from are painted once
    TChaveEstreito chave{Tipo,          O->rect.height(),
                         int(O->state), int(O->direction),
                         O->palette,    int(O->palette.currentColorGroup()),
                         campos,        W ? W->metaObject() : nullptr};
    const TEstreito& estreito = FEstreitos.Obtem(std::move(chave), QSize(kAmostraBotao, O->rect.height()), [&] {
      TEstreito e;
      e.Amostra = QImage(kAmostraBotao, O->rect.height(), QImage::Format_ARGB32_Premultiplied);
      e.Amostra.fill(Qt::transparent);
      {
        QPainter q(&e.Amostra);
        copia->rect = e.Amostra.rect();
        if (Tipo == PE_PanelButtonCommand)
          QProxyStyle::drawPrimitive(PE_PanelButtonCommand, copia.get(), &q, W);
        else
          QProxyStyle::drawControl(CE_HeaderSection, copia.get(), &q, W);
      }
      e.Colunas = MaiorFaixa(e.Amostra, true);
      ++EstreitosFeitos;
      return e;
    });
    // drawn out to the width as QuadroAmpliado draws it
    TAmpliacao a;
    a.Dx = O->rect.width() - kAmostraBotao;
    a.Colunas = estreito.Colunas;
    if (a.Colunas.second - a.Colunas.first < 2)
      return false;
    QImage feito = ParteAmpliada(estreito.Amostra, a, QRect(QPoint(0, 0), O->rect.size()));
    if (Tipo != PE_PanelButtonCommand)
      P->save();
    P->drawPixmap(O->rect.topLeft(), QPixmap::fromImage(std::move(feito)));
    if (Tipo != PE_PanelButtonCommand)
      P->restore();
    return true;
  }

  // A cell of an item view over Fusion with no icon or check box, laid from the picture kept
  // for it over the same pixels under it (see LaidoSobreFundo): the base clips it to its
  // rectangle. False, drawing nothing, for any other.
  bool CelulaSobreFundo(const QStyleOptionViewItem* O, QPainter* P, const QWidget* W) const
  {
    if (!W || (O->features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) ||
        !O->icon.isNull())
      return false;
    const std::array<int, 12> campos{int(O->displayAlignment),
                                     int(O->decorationAlignment),
                                     int(O->textElideMode),
                                     int(O->decorationPosition),
                                     O->decorationSize.width(),
                                     O->decorationSize.height(),
                                     int(O->showDecorationSelected),
                                     int(O->features),
                                     int(O->viewItemPosition),
                                     int(O->checkState),
                                     int(W->isEnabled()),
                                     (W->logicalDpiX() << 16) ^ W->logicalDpiY()};
    return LaidoSobreFundo(int(CE_ItemViewItem), O->text, campos, O->font, O->backgroundBrush, O, P, W, 0, false,
                           [&](QPainter* Q) {
                             if (!DesenhaCelula(O, Q, W))
                               QProxyStyle::drawControl(CE_ItemViewItem, O, Q, W);
                           });
  }

  // A tab of a tab bar over Fusion with no icon or buttons, laid from the picture kept for it
  // over the same pixels under it (see LaidoSobreFundo). False, drawing nothing, for any other.
  bool AbaSobreFundo(const QStyleOption* Opcao, QPainter* P, const QWidget* W) const
  {
    const auto* O = qstyleoption_cast<const QStyleOptionTab*>(Opcao);
    if (!O || !W || !O->icon.isNull() || !O->leftButtonSize.isEmpty() || !O->rightButtonSize.isEmpty())
      return false;
    // a tab running under its bar's scroll buttons is painted by the base
    const QRect comMargem = O->rect.adjusted(-kMargemAba, -kMargemAba, kMargemAba, kMargemAba);
    for (const QObject* c : W->children())
      if (c->isWidgetType() && static_cast<const QWidget*>(c)->isVisible() &&
          static_cast<const QWidget*>(c)->geometry().intersects(comMargem))
        return false;
    const std::array<int, 12> campos{int(O->shape),
                                     O->row,
                                     int(O->position),
                                     int(O->selectedPosition),
                                     int(O->cornerWidgets),
                                     O->iconSize.width(),
                                     O->iconSize.height(),
                                     int(O->documentMode),
                                     int(O->features),
                                     O->tabIndex,
                                     int(W->foregroundRole()),
                                     (W->logicalDpiX() << 16) ^ W->logicalDpiY()};
    return LaidoSobreFundo(int(CE_TabBarTab), O->text, campos, QFont(), QBrush(), O, P, W, kMargemAba, true,
                           [&](QPainter* Q) { QProxyStyle::drawControl(CE_TabBarTab, O, Q, W); });
  }

  // A control over Fusion painted once by Pinta (with the base style, in the painter's own
  // coordinates) over a copy of the pixels under it and a margin of Margem around it, for its
  // kind, text and fields, size, palette, state, the option's font and background, font
  // metrics, the painter's font, pen, brush and hints and the widget's class, into a kept
  // picture, and copied from it over the same pixels wherever the painter, in memory at whole
  // pixels, lays it: every pixel blends as it blended there. With Recorte the picture is
  // clipped as the device clips the painter (its widget's part to paint), and kept for it.
  // Where the base painted the margin's outer ring, it is taken to paint beyond it and paints
  // the control itself. Null, drawing nothing, for any other.
  template <class F> bool LaidoSobreFundo(int Tipo, const QString& Texto, const std::array<int, 12>& Campos,
                                          const QFont& FonteOpcao, const QBrush& FundoOpcao, const QStyleOption* Opcao,
                                          QPainter* P, const QWidget* W, int Margem, bool Recorte, F Pinta) const
  {
    const QRect& r = Opcao->rect;
    const QSize tamanho = r.size() + QSize(2 * Margem, 2 * Margem);
    if (r.isEmpty() || qint64(tamanho.width()) * tamanho.height() > kPixelsSobreFundo / 16 || !SobreFusion() ||
        !PintorDireto(P) || P->backgroundMode() != Qt::TransparentMode)
      return false;
    const QPaintDevice* d = P->paintEngine()->paintDevice();
    if (!d || d->devType() != QInternal::Image)
      return false;
    const auto* imagem = static_cast<const QImage*>(d);
    if (imagem->depth() != 32 || imagem->devicePixelRatio() != 1)
      return false;
    const QTransform& m = P->deviceTransform();
    const QRect onde = r.adjusted(-Margem, -Margem, Margem, Margem).translated(int(m.dx()), int(m.dy()));
    if (!imagem->rect().contains(onde))
      return false;
    // the pixels under it summed up by their first, middle and last lines: the key compares them all
    size_t resumo = 0;
    for (int y : {onde.top(), onde.center().y(), onde.bottom()})
      resumo = ResumoDeBytes(imagem->constScanLine(y) + onde.left() * 4, qsizetype(onde.width()) * 4, resumo);
    QRegion corte;
    if (Recorte) {
      const QRegion sistema = P->paintEngine()->systemClip();
      if (!sistema.isEmpty()) {
        const QRegion dentro = sistema & onde;
        if (dentro != QRegion(onde))
          corte = dentro.translated(-onde.topLeft());
      }
    }
    TChaveSobreFundo chave{Tipo,
                           r.size(),
                           Texto,
                           Opcao->palette,
                           int(Opcao->palette.currentColorGroup()),
                           int(Opcao->state),
                           int(Opcao->direction),
                           Campos,
                           FonteOpcao,
                           FundoOpcao,
                           TMedidas(Opcao->fontMetrics, W),
                           P->font(),
                           P->pen(),
                           P->brush(),
                           int(P->renderHints()),
                           W ? W->metaObject() : nullptr,
                           QImage(),
                           imagem,
                           onde,
                           resumo,
                           corte};
    auto i = FSobreFundo.Itens.constFind(chave);
    if (i == FSobreFundo.Itens.cend()) {
      chave.Chao = ChaoGuardado(*imagem, onde, resumo);
      chave.Origem = nullptr;
      const QImage& chao = chave.Chao;
      ++SobreFundoFeitos;
      TSobreFundo novo;
      // where the painter's clip lets every pixel of it through, or those the device's clip
      // keeps it to, painted where it lies and the picture taken from there
      QRegion visivel(onde);
      if (const QRegion sistema = P->paintEngine()->systemClip(); !sistema.isEmpty())
        visivel &= sistema;
      if (P->hasClipping())
        visivel &= P->clipRegion().translated(int(m.dx()), int(m.dy()));
      const bool direto = visivel == (corte.isEmpty() ? QRegion(onde) : corte.translated(onde.topLeft()));
      QImage quadro;
      if (direto) {
        const int celulas = CelulasDesenhadas;
        Pinta(P);
        novo.Celula = CelulasDesenhadas != celulas;
        quadro = imagem->copy(onde);
      } else {
        quadro = chao.copy();
        const int celulas = CelulasDesenhadas;
        {
          QPainter q(&quadro);
          ComoOPintor(q, *P);
          if (!corte.isEmpty())
            q.setClipRegion(corte);
          q.translate(Margem - r.x(), Margem - r.y());
          Pinta(&q);
        }
        novo.Celula = CelulasDesenhadas != celulas;
        CelulasDesenhadas = celulas;
      }
      // the outer ring as it was
      bool fora = false;
      if (Margem > 0) {
        const int w = quadro.width();
        const int h = quadro.height();
        for (int y = 0; y < h && !fora; ++y) {
          const auto* a = reinterpret_cast<const QRgb*>(quadro.constScanLine(y));
          const auto* b = reinterpret_cast<const QRgb*>(chao.constScanLine(y));
          fora = (y == 0 || y == h - 1) ? !std::equal(a, a + w, b) : (a[0] != b[0] || a[w - 1] != b[w - 1]);
        }
      }
      if (!fora)
        novo.Quadro = std::move(quadro);
      // all are dropped when a new one would not fit
      const qint64 pixels = 2 * qint64(tamanho.width()) * tamanho.height();
      if (FSobreFundo.Pixels + pixels > FSobreFundo.Limite) {
        FSobreFundo.Itens.clear();
        FSobreFundo.Pixels = 0;
        FChaos.clear();
      }
      FSobreFundo.Pixels += pixels;
      i = FSobreFundo.Itens.insert(std::move(chave), std::move(novo));
      if (direto)
        return true;
    }
    const TSobreFundo& feito = *i;
    if (feito.Quadro.isNull())
      return false;
    ++SobreFundoDesenhados;
    if (feito.Celula)
      ++CelulasDesenhadas;
    P->setCompositionMode(QPainter::CompositionMode_Source);
    P->drawImage(r.topLeft() - QPoint(Margem, Margem), feito.Quadro);
    P->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
  }

  // The pixels of I at Onde, summed up in Resumo, for a kept picture's key: the picture of them
  // that another key holds where it holds the same pixels, else a copy.
  QImage ChaoGuardado(const QImage& I, const QRect& Onde, size_t Resumo) const
  {
    const size_t chave = qHashMulti(Resumo, Onde.width(), Onde.height());
    if (auto c = FChaos.constFind(chave); c != FChaos.cend() && c->size() == Onde.size() && c->format() == I.format() &&
                                          c->dotsPerMeterX() == I.dotsPerMeterX() &&
                                          c->dotsPerMeterY() == I.dotsPerMeterY()) {
      const size_t largura = size_t(Onde.width()) * 4;
      int y = 0;
      while (y < Onde.height() &&
             std::memcmp(c->constScanLine(y), I.constScanLine(Onde.top() + y) + Onde.left() * 4, largura) == 0)
        ++y;
      if (y == Onde.height())
        return *c;
    }
    QImage chao = I.copy(Onde);
    FChaos.insert(chave, chao);
    return chao;
  }

  // A copy of a frame's option, or of a plain one.
  static QStyleOption* CopiaOpcao(const QStyleOption* O)
  {
    if (const auto* f = qstyleoption_cast<const QStyleOptionFrame*>(O))
      return new QStyleOptionFrame(*f);
    return new QStyleOption(*O);
  }

  mutable QPointer<QStyle> FBase;
  mutable QString FTema;
  mutable QHash<int, QIcon> FIcones;
  mutable QHash<TChaveTexto, std::shared_ptr<TTextoFormado>> FTextos;
  mutable TPinturasGuardadas<TChaveQuadro, TQuadroGuardado> FQuadros{kPixelsGuardados};
  mutable TPinturasGuardadas<TChaveTitulo, QPixmap> FTitulos{kPixelsTitulos};
  mutable TPinturasGuardadas<TChavePainel, TPainel> FPaineis{kPixelsPaineis};
  mutable TPinturasGuardadas<TChaveControle, QPixmap> FControles{kPixelsControles};
  mutable TPinturasGuardadas<TChaveSobreFundo, TSobreFundo> FSobreFundo{kPixelsSobreFundo};
  // the pixels under those pictures, one picture for equal ones
  mutable QHash<size_t, QImage> FChaos;
  mutable TPinturasGuardadas<TChaveEstreito, TEstreito> FEstreitos{kPixelsEstreitos};
};

}  // namespace

QStyle* NovoEstiloPrograma(QStyle* Base) { return new TEstiloPrograma(Base); }

// A character the bidi analysis may lay right to left, or one that embeds, overrides or isolates.
static bool GiraNaAnaliseBidi(QChar C)
{
  constexpr QChar::Direction giram[] = {QChar::DirR,   QChar::DirAL,  QChar::DirAN,  QChar::DirRLE,
                                        QChar::DirRLO, QChar::DirLRE, QChar::DirLRO, QChar::DirPDF,
                                        QChar::DirRLI, QChar::DirLRI, QChar::DirFSI, QChar::DirPDI};
  return C.isSurrogate() || std::find(std::begin(giram), std::end(giram), C.direction()) != std::end(giram);
}

QSize TamanhoLinhaDoEstilo(const QWidget* W, const QString& Texto)
{
  // no space at the end and nothing that the bidi analysis would turn: measured without a
  // painter, a line keeps its trailing spaces and is laid without that analysis
  if (Texto.isEmpty() || Texto.back().isSpace())
    return {};
  for (const QChar c : Texto)
    if (GiraNaAnaliseBidi(c))
      return {};
  const auto* estilo = dynamic_cast<const TEstiloPrograma*>(W->style());
  const TTextoFormado* t =
      estilo ? estilo->LinhaParaMedir(Texto, W->font(), W->logicalDpiX(), W->logicalDpiY()) : nullptr;
  if (!t)
    return {};
  // as the painter bounds one line at the origin: its natural width by its ascent and descent
  return {qCeil(t->Largura), qCeil(t->Altura)};
}

// Qt's raster engine splits a fill of many lines, and an image conversion, into parts that it
// hands to the global thread pool, waiting for them all. A control that the program's style
// draws is small: its parts run at once in the drawing thread, without waking the pool's
// threads, or starting them at a window's first painting. Any other work goes to the pool as
// Qt's own definition sends it.
void QThreadPool::start(std::function<void()> Funcao, int Prioridade)
{
  if (!Funcao)
    return;
  if (DesenhosDoEstilo > 0 && this == QThreadPool::globalInstance()) {
    Funcao();
    return;
  }
  start(QRunnable::create(std::move(Funcao)), Prioridade);
}

int TextosFormadosPeloEstilo() { return TextosFormados; }

int TextosDesenhadosPeloEstilo() { return TextosDesenhados; }

int CelulasDesenhadasPeloEstilo() { return CelulasDesenhadas; }

int QuadrosDesenhadosPeloEstilo() { return QuadrosDesenhados; }

int QuadrosFeitosPeloEstilo() { return QuadrosFeitos; }
int ArquivosDeIconesLidos() { return ArquivosLidos; }

int MoldurasPreenchidasPeloEstilo() { return MoldurasPreenchidas; }

int TitulosDesenhadosPeloEstilo() { return TitulosDesenhados; }

int TitulosFeitosPeloEstilo() { return TitulosFeitos; }

int PaineisDesenhadosPeloEstilo() { return PaineisDesenhados; }

int PaineisFeitosPeloEstilo() { return PaineisFeitos; }

int PaineisDeAbasPreenchidosPeloEstilo() { return PaineisDeAbasPreenchidos; }

int ContornosPreenchidosPeloEstilo() { return ContornosPreenchidos; }

int ColunasEscritasPeloEstilo() { return ColunasEscritas; }

int ControlesDesenhadosPeloEstilo() { return ControlesDesenhados; }

int ControlesFeitosPeloEstilo() { return ControlesFeitos; }

int SobreFundoDesenhadosPeloEstilo() { return SobreFundoDesenhados; }

int SobreFundoFeitosPeloEstilo() { return SobreFundoFeitos; }

int EstreitosFeitosPeloEstilo() { return EstreitosFeitos; }

void InstalaEstiloPrograma()
{
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
      dynamic_cast<TEstiloPrograma*>(QApplication::style()))
    return;
  // the style the application runs now, made again as the base; one made by name only
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (base)
    QApplication::setStyle(NovoEstiloPrograma(base));
}

bool ParentChainShowing(QWidget* Control)
{
  if (!Control->isEnabled() || Control->isHidden())
    return false;
  for (QWidget* p = Control->parentWidget(); p; p = p->parentWidget()) {
    if (!p->isEnabled())
      return false;
    int index = -1;
    if (QTabWidget* tabs = TabSheetOf(p, index)) {
      if (!tabs->isTabVisible(index))
        return false;
    } else if (p->isHidden()) {
      // A tab widget's own page stack shows whatever its current page is.
      const bool tabStack = qobject_cast<QStackedWidget*>(p) && qobject_cast<QTabWidget*>(p->parentWidget());
      if (!tabStack)
        return false;
    }
  }
  return true;
}

void ShowParentTabSheets(QWidget* Control)
{
  for (QWidget* p = Control->parentWidget(); p; p = p->parentWidget()) {
    int index = -1;
    if (QTabWidget* tabs = TabSheetOf(p, index))
      if (tabs->isTabVisible(index))
        tabs->setCurrentIndex(index);
  }
}

bool QXSCanFocus(QWidget* Control, TField* Field)
{
  if (!Field || !Field->DataSet() || !DataSetIsPosting(Field->DataSet()))
    return PlatformCanFocus(Control);
  return ParentChainShowing(Control);
}

bool QXSLineEditToEditState(QLineEdit* Edit, TFieldDataLink& Link, bool& Setting)
{
  if (Link.Editing())
    return true;
  const QString typed = Edit->text();
  const int cursor = Edit->cursorPosition();
  if (!Link.Edit()) {
    Link.Reset();
    return false;
  }
  {
    const QScopedValueRollback setting(Setting, true);
    Edit->setText(typed);
    Edit->setCursorPosition(cursor);
  }
  return true;
}

bool QXSLineEditKey(QLineEdit* Edit, TFieldDataLink& Link, QKeyEvent* Event, bool Bound, bool EscapeNeedsChange,
                    const std::function<bool(QChar)>& Accept)
{
  if (Event->key() == Qt::Key_Escape && (!EscapeNeedsChange || Link.Modified())) {
    Link.Reset();
    Edit->selectAll();
    return true;
  }
  if (!QXSIsEditKey(Event) || Edit->isReadOnly() || !Bound)
    return false;
  const QString t = Event->text();
  if (Accept && !t.isEmpty() && t.at(0).isPrint() && !Accept(t.at(0))) {
    QApplication::beep();
    return true;
  }
  return !Link.Edit();
}

bool QXSLeavesControl(const QFocusEvent* Event)
{
  return Event->reason() != Qt::ActiveWindowFocusReason && Event->reason() != Qt::PopupFocusReason;
}

bool QXSIsEditKey(const QKeyEvent* Event)
{
  const QString t = Event->text();
  return (!t.isEmpty() && t.at(0).isPrint()) || Event->key() == Qt::Key_Backspace || Event->key() == Qt::Key_Delete ||
         Event->matches(QKeySequence::Paste) || Event->matches(QKeySequence::Cut);
}

void QXSSetFocus(QWidget* Control)
{
  if (!PlatformCanFocus(Control))
    ShowParentTabSheets(Control);
  Control->setFocus(Qt::OtherFocusReason);
}

namespace {

// Focuses a control whose field asks for it (validation errors while posting).
void FocusFromField(QWidget* Control, TField* Field)
{
  if (QXSCanFocus(Control, Field))
    QXSSetFocus(Control);
}

// The characters a field accepts from the keyboard.
bool IsValidChar(TField* Field, QChar C)
{
  switch (Field->DataType) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint: return C.isDigit() || C == u'+' || C == u'-';
  case ftFloat:
  case ftCurrency:
  case ftBCD: return C.isDigit() || C == u'+' || C == u'-' || C == u',' || C == u'.' || C == u'E' || C == u'e';
  default: return true;
  }
}

// Whether a text fills the positions of an edit mask: literals in place, required
// positions filled, every character of its class.
bool MaskTextValid(const QString& EditMask, const QString& Text)
{
  QString mask = EditMask;
  const QStringList parts = EditMask.split(u';');
  if (parts.size() >= 3)
    mask = parts.mid(0, parts.size() - 2).join(u';');
  else if (parts.size() == 2)
    mask = parts.at(0);
  int t = 0;
  for (int i = 0; i < mask.size(); ++i) {
    QChar m = mask.at(i);
    if (m == u'!' || m == u'>' || m == u'<')
      continue;
    bool literal = !QStringLiteral("09#LlAaCc&").contains(m);
    if (m == u'\\' && i + 1 < mask.size()) {
      m = mask.at(++i);
      literal = true;
    }
    if (t >= Text.size())
      return false;
    const QChar c = Text.at(t++);
    if (literal) {
      if (c != m)
        return false;
      continue;
    }
    const bool blank = c == u' ';
    const bool required = m == u'0' || m == u'L' || m == u'A' || m == u'C' || m == u'&';
    if (blank) {
      if (required)
        return false;
      continue;
    }
    switch (m.unicode()) {
    case u'0':
    case u'9':
      if (!c.isDigit())
        return false;
      break;
    case u'#':
      if (!c.isDigit() && c != u'+' && c != u'-')
        return false;
      break;
    case u'L':
    case u'l':
      if (!c.isLetter())
        return false;
      break;
    case u'A':
    case u'a':
      if (!c.isLetterOrNumber())
        return false;
      break;
    default: break;
    }
  }
  return t == Text.size();
}

// The blank form of an edit mask (the mask formatted with an empty text).
QString BlankMaskText(const QString& EditMask) { return DbConvert::FormatMaskText(EditMask, QString()); }

// The positions part of an edit mask and whether its literals are stored.
QString MaskPositions(const QString& EditMask, bool* SaveLiterals = nullptr)
{
  const QStringList parts = EditMask.split(u';');
  if (SaveLiterals)
    *SaveLiterals = parts.size() < 2 || parts.at(parts.size() >= 3 ? parts.size() - 2 : 1) != QLatin1String("0");
  if (parts.size() >= 3)
    return parts.mid(0, parts.size() - 2).join(u';');
  return parts.at(0);
}

bool IsMaskInput(QChar M) { return QStringLiteral("09#LlAaCc&").contains(M); }

constexpr char16_t kInputBlank = u'_';

}  // namespace

QString InputMaskOf(const QString& EditMask)
{
  if (EditMask.isEmpty())
    return {};
  const QString mask = MaskPositions(EditMask);
  QString out;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar m = mask.at(i);
    switch (m.unicode()) {
    case u'0': out += u'9'; break;
    case u'9': out += u'0'; break;
    case u'#': out += u'#'; break;
    case u'L': out += u'A'; break;
    case u'l': out += u'a'; break;
    case u'A': out += u'N'; break;
    case u'a': out += u'n'; break;
    case u'C':
    case u'&': out += u'X'; break;
    case u'c': out += u'x'; break;
    case u'>':
    case u'<': out += m; break;
    case u'!': break;
    case u'_': out += u' '; break;
    default: {
      QChar literal = m;
      if (m == u'\\' && i + 1 < mask.size())
        literal = mask.at(++i);
      if (QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};").contains(literal))
        out += u'\\';
      out += literal;
    }
    }
  }
  if (out.isEmpty())
    return {};
  return out + QLatin1Char(';') + QChar(kInputBlank);
}

// ===========================================================================
// TQXSLabel

TQXSLabel::TQXSLabel(QWidget* Parent) : QLabel(Parent) {}

void TQXSLabel::SetFocusControl(QWidget* Value)
{
  FFocusControl = Value;
  setBuddy(Value);
}

void TQXSLabel::SetFocusControlAlign(TQXSLabelAlign Value)
{
  FAlign = Value;
  SetFocusControlAligned(true);
}

int TQXSLabel::AlignedLeft() const
{
  QWidget* c = FFocusControl;
  return FAlign == caTop ? c->x() : c->x() - width() - 4;
}

int TQXSLabel::AlignedTop() const
{
  QWidget* c = FFocusControl;
  return FAlign == caTop ? c->y() - height() - 2 : c->y() + (c->height() - height()) / 2;
}

bool TQXSLabel::FocusControlAligned() const { return FFocusControl && x() == AlignedLeft() && y() == AlignedTop(); }

void TQXSLabel::SetFocusControlAligned(bool)
{
  if (FFocusControl)
    move(AlignedLeft(), AlignedTop());
}

// ===========================================================================
// TQXSDBText

TQXSDBText::TQXSDBText(QWidget* Parent) : QLabel(Parent), FDataLink(this)
{
  FDataLink.OnDataChange = [this] { setText(Field() ? Field()->DisplayText() : QString()); };
}

// ===========================================================================
// TQXSDBLineEdit

TQXSDBLineEdit::TQXSDBLineEdit(QWidget* Parent, bool Marked, bool EditedOnly) : QLineEdit(Parent), FDataLink(this)
{
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnEditingChange = [this] { EditingChange(); };
  FDataLink.OnUpdateData = [this] { UpdateData(); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  if (Marked)
    FMark = std::make_unique<TQXSDataLink>(this, &FDataLink);
  if (EditedOnly)
    connect(this, &QLineEdit::textEdited, this, Guarded([this] { Change(); }));
  else
    connect(this, &QLineEdit::textChanged, this, Guarded([this] { Change(); }));
}

TQXSDBLineEdit::~TQXSDBLineEdit()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBLineEdit::SetReadOnly(bool Value)
{
  FReadOnly = Value;
  FDataLink.SetReadOnly(Value);
  EditingChange();
}

namespace {

// The forms being made and the edits whose read-only state waits for the last one.
struct TReadOnlyPending {
  int Forms = 0;
  std::vector<QPointer<TQXSDBLineEdit>> Edits;
};

TReadOnlyPending& ReadOnlyPending()
{
  static thread_local TReadOnlyPending pending;
  return pending;
}

}  // namespace

TFormEmMontagem::TFormEmMontagem() { ++ReadOnlyPending().Forms; }

TFormEmMontagem::~TFormEmMontagem()
{
  TReadOnlyPending& p = ReadOnlyPending();
  if (--p.Forms > 0)
    return;
  const std::vector<QPointer<TQXSDBLineEdit>> edits = std::move(p.Edits);
  p.Edits.clear();
  for (const QPointer<TQXSDBLineEdit>& e : edits)
    if (e && e->FReadOnlyPending)
      e->ApplyReadOnly();
}

void TQXSDBLineEdit::EditingChange()
{
  TReadOnlyPending& p = ReadOnlyPending();
  if (p.Forms > 0 && !isVisible()) {
    if (!FReadOnlyPending) {
      FReadOnlyPending = true;
      p.Edits.emplace_back(this);
    }
    return;
  }
  ApplyReadOnly();
}

void TQXSDBLineEdit::ApplyReadOnly()
{
  FReadOnlyPending = false;
  QLineEdit::setReadOnly(FReadOnly || (DataSource() && (!FDataLink.Active() || !Field() || !FDataLink.CanModify())));
}

void TQXSDBLineEdit::showEvent(QShowEvent* Event)
{
  if (FReadOnlyPending)
    ApplyReadOnly();
  QLineEdit::showEvent(Event);
}

void TQXSDBLineEdit::Change()
{
  if (FSetting || !Bound() || !QXSLineEditToEditState(this, FDataLink, FSetting))
    return;
  FDataLink.Modified_();
  if (FMark)
    FMark->MarkModified();
}

void TQXSDBLineEdit::DoExit()
{
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    selectAll();
    if (FocusOnRefusal)
      setFocus(Qt::OtherFocusReason);
    throw;
  }
  DataChange();
}

void TQXSDBLineEdit::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD(handled = QXSLineEditKey(this, FDataLink, Event, Bound(), EscapeNeedsChange(), CharFilter()));
  if (handled)
    Event->accept();
  else
    QLineEdit::keyPressEvent(Event);
}

void TQXSDBLineEdit::focusOutEvent(QFocusEvent* Event)
{
  QLineEdit::focusOutEvent(Event);
  if (QXSLeavesControl(Event))
    QX_GUARD(DoExit());
}

// ===========================================================================
// TQXSDBEdit

TQXSDBEdit::TQXSDBEdit(QWidget* Parent) : TQXSDBLineEdit(Parent, true, false) {}

void TQXSDBEdit::ApplyMask()
{
  TField* f = Field();
  const QString mask = !EditMask.isEmpty() ? InputMaskOf(EditMask) : f ? InputMaskOf(f->EditMask) : QString();
  if (mask == inputMask())
    return;
  const QScopedValueRollback setting(FSetting, true);
  const QString t = text();
  setInputMask(mask);
  if (f)
    setText(hasFocus() || FDataLink.Editing() ? f->Text() : f->DisplayText());
  else
    setText(t);
}

void TQXSDBEdit::focusInEvent(QFocusEvent* Event)
{
  QX_GUARD(ApplyMask());
  TQXSDBLineEdit::focusInEvent(Event);
}

int TQXSDBEdit::FirstFreePosition() const
{
  TField* f = Field();
  if (inputMask().isEmpty() || !f || f->EditMask.isEmpty())
    return -1;
  const QString mask = MaskPositions(f->EditMask);
  const QString shown = displayText();
  int at = 0;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar m = mask.at(i);
    if (m == u'!' || m == u'>' || m == u'<')
      continue;
    if (m == u'\\' && i + 1 < mask.size()) {
      ++i;
      ++at;
      continue;
    }
    if (IsMaskInput(m) && (at >= shown.size() || shown.at(at) == QChar(kInputBlank)))
      return at;
    ++at;
  }
  return -1;
}

void TQXSDBEdit::mouseReleaseEvent(QMouseEvent* Event)
{
  TQXSDBLineEdit::mouseReleaseEvent(Event);
  // a click past what was typed in a mask goes on from the first free position, so the
  // digits typed next are not shifted
  if (Event->button() != Qt::LeftButton || hasSelectedText())
    return;
  const int free = FirstFreePosition();
  if (free >= 0 && cursorPosition() > free)
    setCursorPosition(free);
}

QString TQXSDBEdit::MaskedText(bool& Typed) const
{
  Typed = false;
  TField* f = Field();
  if (inputMask().isEmpty() || !f || f->EditMask.isEmpty()) {
    Typed = !text().isEmpty();
    return text();
  }
  bool saveLiterals = true;
  const QString mask = MaskPositions(f->EditMask, &saveLiterals);
  const QString shown = displayText();
  QString full, inputs;
  qsizetype at = 0;
  for (qsizetype i = 0; i < mask.size(); ++i) {
    QChar m = mask.at(i);
    if (m == u'!' || m == u'>' || m == u'<')
      continue;
    const QChar c = at < shown.size() ? shown.at(at++) : QChar(kInputBlank);
    if (m == u'\\' && i + 1 < mask.size()) {
      full += mask.at(++i);
      continue;
    }
    if (!IsMaskInput(m)) {
      full += m == u'_' ? QChar(u' ') : m;
      continue;
    }
    const bool blank = c == QChar(kInputBlank);
    Typed = Typed || !blank;
    full += blank ? QChar(u' ') : c;
    inputs += blank ? QChar(u' ') : c;
  }
  if (!Typed)
    return {};
  return saveLiterals ? full : inputs;
}

void TQXSDBEdit::DataChange()
{
  if (!DataSource())
    return;  // an unbound edit keeps what was typed
  const QScopedValueRollback setting(FSetting, true);
  TField* f = Field();
  ApplyMask();
  if (!f) {
    setText(QString());
  } else {
    const int max = MaxLength > 0 ? MaxLength : f->DataType == ftString && f->Size > 0 ? f->Size : 32767;
    if (inputMask().isEmpty() && max != maxLength())  // setting it drops the selection
      setMaxLength(max);
    const QString t = hasFocus() || FDataLink.Editing() ? f->Text() : f->DisplayText();
    if (t != text())  // the same text keeps the selection
      setText(t);
  }
}

std::function<bool(QChar)> TQXSDBEdit::CharFilter()
{
  return [this](QChar C) {
    TField* f = Field();
    return !f || IsValidChar(f, C);
  };
}

void TQXSDBEdit::ValidateEdit()
{
  TField* f = Field();
  if (!f || f->EditMask.isEmpty())
    return;
  bool typed = false;
  QString t = MaskedText(typed);
  // nothing typed in the mask's positions: an empty value, which the field's own
  // rules judge
  if (!typed && !inputMask().isEmpty())
    return;
  if (dynamic_cast<TDateTimeField*>(f) && t == BlankMaskText(f->EditMask))
    return;
  if (!inputMask().isEmpty()) {
    bool saveLiterals = true;
    MaskPositions(f->EditMask, &saveLiterals);
    if (!saveLiterals)
      t = DbConvert::FormatMaskText(f->EditMask, t);
  }
  if (!MaskTextValid(f->EditMask, t))
    throw Exception(QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações"));
}

void TQXSDBEdit::UpdateData()
{
  ValidateEdit();
  TField* f = Field();
  bool typed = false;
  const QString t = MaskedText(typed);
  if (!typed && !inputMask().isEmpty()) {
    if (f->OnSetText)
      f->SetText(BlankMaskText(f->EditMask));
    else
      f->Clear();
    return;
  }
  if (dynamic_cast<TDateTimeField*>(f) && !f->EditMask.isEmpty() && t == BlankMaskText(f->EditMask) && !f->OnSetText)
    f->Clear();
  else
    f->SetText(t);
}

// ===========================================================================
// TQXSDBMemo

TQXSDBMemo::TQXSDBMemo(QWidget* Parent) : QPlainTextEdit(Parent), FDataLink(this)
{
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { Field()->SetAsString(toPlainText()); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  FDataLink.OnEditingChange = [this] { setReadOnly(!FDataLink.Active() || !FDataLink.CanModify()); };
  FMark = std::make_unique<TQXSDataLink>(this);
  connect(this, &QPlainTextEdit::textChanged, this, Guarded([this] { Change(); }));
}

TQXSDBMemo::~TQXSDBMemo()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBMemo::DataChange()
{
  const QScopedValueRollback setting(FSetting, true);
  const QString t = Field() ? Field()->AsString() : QString();
  if (t != toPlainText())
    setPlainText(t);
}

void TQXSDBMemo::Change()
{
  if (FSetting)
    return;
  if (MaxLength > 0 && toPlainText().size() > MaxLength) {
    const QScopedValueRollback setting(FSetting, true);
    setPlainText(toPlainText().left(MaxLength));
    moveCursor(QTextCursor::End);
  }
  if (!FDataLink.Editing()) {
    const QString typed = toPlainText();
    if (!FDataLink.Edit()) {
      FDataLink.Reset();
      return;
    }
    const QScopedValueRollback setting(FSetting, true);
    setPlainText(typed);
  }
  FDataLink.Modified_();
  FMark->MarkModified();
}

void TQXSDBMemo::DoExit()
{
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    setFocus(Qt::OtherFocusReason);
    throw;
  }
}

void TQXSDBMemo::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD({
    if (Event->key() == Qt::Key_Escape && FDataLink.Modified()) {
      FDataLink.Reset();
      handled = true;
      return;
    }
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && !WantReturns) {
      handled = true;
      return;
    }
    if (QXSIsEditKey(Event) && !isReadOnly() && !FDataLink.Edit())
      handled = true;
  });
  if (handled)
    Event->accept();
  else
    QPlainTextEdit::keyPressEvent(Event);
}

void TQXSDBMemo::focusOutEvent(QFocusEvent* Event)
{
  QPlainTextEdit::focusOutEvent(Event);
  if (QXSLeavesControl(Event))
    QX_GUARD(DoExit());
}

// ===========================================================================
// TQXSDBCheckBox

TQXSDBCheckBox::TQXSDBCheckBox(QWidget* Parent) : QCheckBox(Parent), FDataLink(this)
{
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { UpdateData(); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  FMark = std::make_unique<TQXSDataLink>(this);
  connect(this, &QCheckBox::clicked, this, Guarded([this] { Click(); }));
}

TQXSDBCheckBox::~TQXSDBCheckBox()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBCheckBox::DataChange()
{
  const QScopedValueRollback setting(FSetting, true);
  TField* f = Field();
  bool on = false;
  if (f && !f->IsNull()) {
    if (f->DataType == ftBoolean)
      on = f->AsBoolean();
    else
      on = ValueChecked.split(u';').contains(f->Text(), Qt::CaseInsensitive);
  }
  setChecked(on);
}

void TQXSDBCheckBox::UpdateData()
{
  TField* f = Field();
  if (f->DataType == ftBoolean)
    f->SetAsBoolean(isChecked());
  else
    f->SetText((isChecked() ? ValueChecked : ValueUnchecked).section(u';', 0, 0));
}

// the whole box takes the click, beside its caption too, as a laid-out box is wider than its text
bool TQXSDBCheckBox::hitButton(const QPoint& Pos) const { return rect().contains(Pos); }

void TQXSDBCheckBox::Click()
{
  if (FSetting)
    return;
  // entering edit shows the record again: the click's state is put back afterwards
  const bool marcado = isChecked();
  if (!FDataLink.Edit()) {
    DataChange();
    return;
  }
  {
    const QScopedValueRollback setting(FSetting, true);
    setChecked(marcado);
  }
  FDataLink.Modified_();
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    // a refused change: the control shows the field's value again
    DataChange();
    throw;
  }
  FMark->MarkModified();
}

void TQXSDBCheckBox::SetCaption(const QString& Value)
{
  setText(Value);
  if (!Loading && !FWordWrap)
    AdjustWidth();
}

void TQXSDBCheckBox::SetWordWrap(bool Value)
{
  FWordWrap = Value;
  if (!Value)
    AdjustWidth();
}

void TQXSDBCheckBox::Loaded()
{
  Loading = false;
  if (!FWordWrap)
    AdjustWidth();
}

void TQXSDBCheckBox::AdjustWidth() { resize(QFontMetrics(font()).horizontalAdvance(text()) + 21, height()); }

// ===========================================================================
// TQXSDBComboBox

TQXSDBComboBox::TQXSDBComboBox(QWidget* Parent) : QComboBox(Parent), FDataLink(this)
{
  setEditable(true);
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { UpdateData(); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  FMark = std::make_unique<TQXSDataLink>(this);
  connect(this, &QComboBox::currentTextChanged, this, Guarded([this] { Change(); }));
}

TQXSDBComboBox::~TQXSDBComboBox()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBComboBox::SetStyle(TComboBoxStyle Value)
{
  FStyle = Value;
  {
    const QScopedValueRollback setting(FSetting, true);
    setEditable(Value == csDropDown);
  }
  DataChange();
}

void TQXSDBComboBox::SetItems(const QStringList& Items)
{
  {
    const QScopedValueRollback setting(FSetting, true);
    clear();
    addItems(Items);
  }
  DataChange();
}

void TQXSDBComboBox::DataChange()
{
  const QScopedValueRollback setting(FSetting, true);
  const QString t = Field() ? Field()->Text() : QString();
  if (isEditable())
    setEditText(t);
  else
    setCurrentIndex(findText(t));
}

void TQXSDBComboBox::UpdateData()
{
  const QString t = isEditable() || currentIndex() >= 0 ? currentText() : QString();
  Field()->SetText(t);
}

void TQXSDBComboBox::Change()
{
  if (FSetting)
    return;
  // putting the record into edit shows the field again: the text typed is kept
  const QString typed = currentText();
  if (ReadOnly || !FDataLink.Edit()) {
    DataChange();
    return;
  }
  if (currentText() != typed) {
    const QScopedValueRollback setting(FSetting, true);
    if (isEditable())
      setEditText(typed);
    else
      setCurrentIndex(findText(typed));
  }
  FDataLink.Modified_();
  FMark->MarkModified();
}

void TQXSDBComboBox::DoExit()
{
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    setFocus(Qt::OtherFocusReason);
    throw;
  }
}

void TQXSDBComboBox::keyPressEvent(QKeyEvent* Event)
{
  bool handled = false;
  QX_GUARD({
    if (FStyle != csDropDown && !ReadOnly && Event->key() == Qt::Key_Backspace && Field()) {
      TDataSet* ds = Field()->DataSet();
      const TDataSetState s = ds->State();
      if (s != dsEdit && s != dsInsert && s != dsSetKey)
        ds->Edit();
      Field()->Clear();
      handled = true;
    }
  });
  if (handled)
    Event->accept();
  else
    QComboBox::keyPressEvent(Event);
}

void TQXSDBComboBox::focusOutEvent(QFocusEvent* Event)
{
  QComboBox::focusOutEvent(Event);
  if (QXSLeavesControl(Event))
    QX_GUARD(DoExit());
}

// ===========================================================================
// TQXSDBNavigator

class TQXSDBNavigator::TNavLink : public TDataLink {
public:
  explicit TNavLink(TQXSDBNavigator* Nav) : FNav(Nav) {}

protected:
  void ActiveChanged() override { FNav->UpdateButtons(); }
  void EditingChanged() override { FNav->UpdateButtons(); }
  void DataSetChanged() override { FNav->UpdateButtons(); }

private:
  TQXSDBNavigator* FNav;
};

TQXSDBNavigator::TQXSDBNavigator(QWidget* Parent) : QWidget(Parent), FLink(std::make_unique<TNavLink>(this))
{
  static const char* const hints[] = {"Primeiro", "Anterior", "Próximo", "Último",   "Incluir",
                                      "Excluir",  "Editar",   "Gravar",  "Cancelar", "Atualizar"};
  static const char* const glyphs[] = {"|<", "<", ">", ">|", "+", "-", "^", "✓", "x", "↻"};
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = 0; i < 10; ++i) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromUtf8(glyphs[i]));
    b->setToolTip(QString::fromUtf8(hints[i]));
    layout->addWidget(b);
    FButtons[i] = b;
    connect(b, &QToolButton::clicked, this, Guarded([this, i] { BtnClick(TNavigateBtn(i)); }));
  }
  UpdateButtons();
}

TQXSDBNavigator::~TQXSDBNavigator() = default;

TDataSource* TQXSDBNavigator::DataSource() const { return FLink->DataSource(); }

void TQXSDBNavigator::SetDataSource(TDataSource* Value)
{
  FLink->SetDataSource(Value);
  UpdateButtons();
}

QStringList TQXSDBNavigator::Hints() const
{
  QStringList out;
  for (QToolButton* b : FButtons)
    out << b->toolTip();
  return out;
}

void TQXSDBNavigator::UpdateButtons()
{
  TDataSet* ds = FLink->DataSet();
  const bool active = FLink->Active() && ds;
  const bool editing = FLink->Editing();
  const bool canModify = active && ds->CanModify();
  const bool upEnable = active && !ds->Bof();
  const bool downEnable = active && !ds->Eof();
  FButtons[nbFirst]->setEnabled(upEnable);
  FButtons[nbPrior]->setEnabled(upEnable);
  FButtons[nbNext]->setEnabled(downEnable);
  FButtons[nbLast]->setEnabled(downEnable);
  FButtons[nbInsert]->setEnabled(canModify);
  FButtons[nbDelete]->setEnabled(canModify && active && !(ds->Bof() && ds->Eof()));
  FButtons[nbEdit]->setEnabled(canModify && !editing);
  FButtons[nbPost]->setEnabled(canModify && editing);
  FButtons[nbCancel]->setEnabled(canModify && editing);
  FButtons[nbRefresh]->setEnabled(active);
}

void TQXSDBNavigator::BtnClick(TNavigateBtn Button)
{
  TDataSet* ds = FLink->DataSet();
  if (!ds || !FLink->Active())
    return;
  switch (Button) {
  case nbFirst: ds->First(); break;
  case nbPrior: ds->Prior(); break;
  case nbNext: ds->Next(); break;
  case nbLast: ds->Last(); break;
  case nbInsert: ds->Insert(); break;
  case nbDelete:
    if (!ConfirmDelete || MessageDlg(QStringLiteral("Excluir registro?"), mtConfirmation, mbOK | mbCancel) != mrCancel)
      ds->Delete();
    break;
  case nbEdit: ds->Edit(); break;
  case nbPost: ds->Post(); break;
  case nbCancel: ds->Cancel(); break;
  case nbRefresh: ds->Refresh(); break;
  }
  UpdateButtons();
}

// ===========================================================================
// EditFilteredLookups

void TDataSetList::Purge() const
{
  FList.removeIf([](const QPointer<TDataSet>& P) { return P.isNull(); });
}

void TDataSetList::Add(TDataSet* DataSet)
{
  Purge();
  FList.append(QPointer<TDataSet>(DataSet));
}

void TDataSetList::Remove(TDataSet* DataSet)
{
  const int i = IndexOf(DataSet);
  if (i >= 0)
    FList.removeAt(i);
}

int TDataSetList::IndexOf(TDataSet* DataSet) const
{
  Purge();
  for (int i = 0; i < FList.size(); ++i)
    if (FList.at(i).data() == DataSet)
      return i;
  return -1;
}

int TDataSetList::Count() const
{
  Purge();
  return FList.size();
}

TDataSet* TDataSetList::Items(int Index) const
{
  Purge();
  return FList.at(Index).data();
}

TDataSetList& EditFilteredLookups()
{
  static TDataSetList list;
  return list;
}

TDataSetList& LookupsFiltradosNaEdicao() { return EditFilteredLookups(); }

// ===========================================================================
// TQXSDBImage

TQXSDBImage::TQXSDBImage(QWidget* Parent) : QLabel(Parent), FDataLink(this)
{
  setAlignment(Qt::AlignCenter);
  FDataLink.OnDataChange = [this] { PlatformDataChange(); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
}

TQXSDBImage::~TQXSDBImage() { FDataLink.Detach(); }

void TQXSDBImage::SetJPEGImage(bool Value)
{
  FJPEGImage = Value;
  if (Value)
    FDataLink.OnDataChange = [this] { LoadPicture(); };
  else
    FDataLink.OnDataChange = [this] { PlatformDataChange(); };
}

void TQXSDBImage::PlatformDataChange()
{
  FPicture = QImage();
  if (AutoDisplay)
    if (auto* b = dynamic_cast<TBlobField*>(Field()))
      FPicture = QImage::fromData(b->AsBytes());
  setPixmap(QPixmap::fromImage(FPicture));
}

void TQXSDBImage::LoadPicture()
{
  FPicture = QImage();
  setPixmap(QPixmap());
  if (!AutoDisplay)
    return;
  TField* f = Field();
  if (!f)
    return;
  auto* blob = dynamic_cast<TBlobField*>(f);
  if (!blob)
    throw EInvalidCast();
  const QByteArray bytes = blob->AsBytes();
  if (f->IsNull() || bytes.isEmpty())
    return;
  QImage image;
  if (!image.loadFromData(bytes, "JPEG"))
    throw Exception(QStringLiteral("Imagem JPEG inválida"));
  FPicture = image;
  setPixmap(QPixmap::fromImage(FPicture));
}

// ===========================================================================
// TQXSDBRadioGroup

TQXSDBRadioGroup::TQXSDBRadioGroup(QWidget* Parent) : QGroupBox(Parent), FDataLink(this)
{
  new QVBoxLayout(this);
  FDataLink.OnDataChange = [this] { DataChange(); };
  FDataLink.OnUpdateData = [this] { Field()->SetText(ItemIndex() >= 0 ? ValueOf(ItemIndex()) : QString()); };
  FDataLink.OnFocusControl = [this] { FocusFromField(this, Field()); };
  FMark = std::make_unique<TQXSDataLink>(this);
}

TQXSDBRadioGroup::~TQXSDBRadioGroup()
{
  FMark.reset();
  FDataLink.Detach();
}

void TQXSDBRadioGroup::SetItems(const QStringList& Items)
{
  qDeleteAll(FButtons);
  FButtons.clear();
  FItems = Items;
  for (int i = 0; i < Items.size(); ++i) {
    auto* b = new QRadioButton(Items.at(i), this);
    layout()->addWidget(b);
    FButtons << b;
    connect(b, &QRadioButton::clicked, this, Guarded([this, i] { Click(i); }));
  }
  DataChange();
}

QString TQXSDBRadioGroup::ValueOf(int Index) const
{
  return Index < Values.size() ? Values.at(Index) : FItems.value(Index);
}

QAbstractButton* TQXSDBRadioGroup::Button(int Index) const { return FButtons.value(Index); }

int TQXSDBRadioGroup::ItemIndex() const
{
  for (int i = 0; i < FButtons.size(); ++i)
    if (FButtons.at(i)->isChecked())
      return i;
  return -1;
}

void TQXSDBRadioGroup::SetItemIndex(int Value)
{
  for (int i = 0; i < FButtons.size(); ++i) {
    FButtons.at(i)->setAutoExclusive(false);
    FButtons.at(i)->setChecked(i == Value);
    FButtons.at(i)->setAutoExclusive(true);
  }
}

void TQXSDBRadioGroup::DataChange()
{
  const QScopedValueRollback setting(FSetting, true);
  int index = -1;
  if (TField* f = Field())
    for (int i = 0; i < FItems.size(); ++i)
      if (ValueOf(i) == f->Text())
        index = i;
  SetItemIndex(index);
}

void TQXSDBRadioGroup::Click(int Index)
{
  (void)Index;
  if (FSetting)
    return;
  const int chosen = ItemIndex();
  if (!FDataLink.Edit()) {
    DataChange();
    return;
  }
  SetItemIndex(chosen);
  FDataLink.Modified_();
  try {
    FDataLink.UpdateRecordNow();
  } catch (...) {
    // a refused change: the control shows the field's value again
    DataChange();
    throw;
  }
  FMark->MarkModified();
}
