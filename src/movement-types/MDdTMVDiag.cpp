/*
 * Shows the diagram of movement types in a scrollable window and previews it as a picture that can
 * be written to a bitmap file. The form owns the diagram object, which exists only after
 * btnDiagrama has been clicked, and the canvas asks the form for it at each paint. The layout and
 * zoom buttons change the diagram and then call AtualizaTela, which fits the canvas to the new
 * size and repaints it. The legend buttons switch bits in the diagram's mask of visible effects.
 * The preview holds its own image, so zooming there leaves the diagram as it is.
 */
#include "MDdTMVDiag.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// The position here is the effect's index: the legend button, its colour and its mask bit are all
// taken from it. A new entry also needs the constructor's loop, which runs to 5, to be extended.
const char* const kDiagLegendas[] = {"Gera Contas a receber/A Pagar - QX PECUNO", "Gera Contabilização - QXRATIUM",
                                     "Afeta Estoque / Saldo Físico - QXMEDULON", "Gera Escrituração Fiscal - QXTABRO",
                                     "Afeta Custo de Produto - QXMEDULON"};

// The surface the diagram paints itself on.
class TDiagTela : public QWidget {
public:
  TDiagTela(TfrmDiagMov* Form, QWidget* Pai) : QWidget(Pai), FForm(Form) {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Null until the first diagram is requested; the canvas is then plain white.
    if (TDiagramaMov* d = FForm->Diagrama())
      d->Pinta(p);
  }

private:
  TfrmDiagMov* FForm;
};

QToolButton* DiagBotao(QWidget* Pai, const char* Nome, const QString& Texto, const QString& Dica)
{
  auto* b = new QToolButton(Pai);
  b->setObjectName(QLatin1String(Nome));
  b->setText(Texto);
  b->setToolTip(Dica);
  return b;
}

}  // namespace

TfrmDiagMov::TfrmDiagMov(QWidget* Owner) : TForm(Owner)
{
  setObjectName(QStringLiteral("frmDiagMov"));
  SetCaption(QStringLiteral("Diagrama de Movimentos"));
  auto* v = new QVBoxLayout(this);
  auto* cab = new QHBoxLayout;
  v->addLayout(cab);
  btnDiagrama = new QPushButton(QStringLiteral("Diagrama"), this);
  btnDiagrama->setObjectName(QStringLiteral("btnDiagrama"));
  btnDiagrama->setToolTip(QStringLiteral("Monta Diagrama de Moviomentos"));
  btnAproximar = DiagBotao(this, "btnAproximar", QStringLiteral("+"), QStringLiteral("Aproximar"));
  btnDistanciar = DiagBotao(this, "btnDistanciar", QStringLiteral("-"), QStringLiteral("Distanciar"));
  btnRefaz = new QPushButton(QStringLiteral("Refaz"), this);
  btnRefaz->setObjectName(QStringLiteral("btnRefaz"));
  btnRefaz->setToolTip(QStringLiteral("Remonta Diagrama de Moviomentos"));
  btnSalvar = DiagBotao(this, "btnSalvar", QStringLiteral("Salvar"), QStringLiteral("Salva Diagrama para Bitmap"));
  for (QWidget* w : std::initializer_list<QWidget*>{btnDiagrama, btnAproximar, btnDistanciar, btnRefaz, btnSalvar})
    cab->addWidget(w);
  auto* legenda = new QVBoxLayout;
  cab->addLayout(legenda);
  cab->addStretch(1);
  for (int i = 0; i < 5; ++i) {
    auto* l = new QPushButton(QString::fromUtf8(kDiagLegendas[i]), this);
    l->setObjectName(QStringLiteral("lblEfeito%1").arg(i + 1));
    l->setFlat(true);
    l->setEnabled(false);
    // Holds the button's switch state, 0 for off and 1 for on; LegendaClick reads and flips it.
    l->setProperty("Tag", 0);
    l->setStyleSheet(QStringLiteral("text-align: left; color: #808080; border-left: 12px solid #C9CDD3;"));
    connect(l, &QPushButton::clicked, this, [this, i] { LegendaClick(i); });
    legenda->addWidget(l);
    Legenda << l;
  }
  // The handlers of Refaz and of both zoom buttons use FDiagrama directly, so these buttons must
  // stay disabled until btnDiagramaClick has made it.
  for (QWidget* w : std::initializer_list<QWidget*>{btnAproximar, btnDistanciar, btnRefaz, btnSalvar})
    w->setEnabled(false);
  sbDiagrama = new QScrollArea(this);
  sbDiagrama->setObjectName(QStringLiteral("sbDiagrama"));
  Tela = new TDiagTela(this, sbDiagrama);
  sbDiagrama->setWidget(Tela);
  v->addWidget(sbDiagrama, 1);
  connect(btnDiagrama, &QPushButton::clicked, this, [this] { btnDiagramaClick(); });
  connect(btnRefaz, &QPushButton::clicked, this, [this] {
    FDiagrama->Refaz();
    AtualizaTela();
  });
  connect(btnAproximar, &QToolButton::clicked, this, [this] {
    FDiagrama->Zoom(1.1);
    AtualizaTela();
  });
  connect(btnDistanciar, &QToolButton::clicked, this, [this] {
    // This is 1/1.1, so one step out undoes one step in.
    FDiagrama->Zoom(0.9090909090909091);
    AtualizaTela();
  });
  connect(btnSalvar, &QToolButton::clicked, this, [this] { btnSalvarClick(); });
  resize(1000, 640);
}

TfrmDiagMov::~TfrmDiagMov() = default;

void TfrmDiagMov::btnDiagramaClick()
{
  // Stays disabled from here on: a later layout of the same diagram goes through btnRefaz.
  btnDiagrama->setEnabled(false);
  for (QPushButton* l : Legenda)
    l->setEnabled(true);
  FDiagrama = std::make_unique<TDiagramaMov>();
  TDiagramaMov& d = *FDiagrama;
  d.Largura = 45;
  d.Altura = 28;
  d.EspacoColuna = 1;
  d.EspacoLinha = 10;
  d.MargemEsquerda = 30;
  d.MargemTopo = 100;
  d.LinhaBase = 6;
  d.LarguraFaixa = 20;
  // Shared by both outcomes of Monta: after a failure the buttons are still enabled and the canvas
  // refreshed before the exception goes on to the caller.
  const auto fim = [this] {
    for (QWidget* w : std::initializer_list<QWidget*>{btnAproximar, btnDistanciar, btnRefaz, btnSalvar})
      w->setEnabled(true);
    AtualizaTela();
  };
  try {
    d.Monta();
  } catch (...) {
    fim();
    throw;
  }
  fim();
}

void TfrmDiagMov::AtualizaTela()
{
  if (FDiagrama) {
    const QSize t = FDiagrama->Tamanho();
    // The scroll area takes its scroll range from the size of this widget, so the canvas must be
    // resized whenever the diagram's size changes; 20 pixels are added each way as a margin.
    Tela->resize(t.width() + 20, t.height() + 20);
  }
  Tela->update();
}

void TfrmDiagMov::LegendaClick(int Indice)
{
  // An index outside the list yields null and the click is ignored.
  QPushButton* l = Legenda.value(Indice);
  if (!l || !FDiagrama)
    return;
  const bool liga = l->property("Tag").toInt() == 0;
  l->setProperty("Tag", liga ? 1 : 0);
  // Example: with mask 1, switching on index 2 gives bit 4 and mask 5; switching it off again
  // clears that bit and leaves 1.
  const int bit = 1 << Indice;
  if (liga) {
    l->setStyleSheet(QStringLiteral("text-align: left; color: black; border-left: 12px solid %1;")
                         .arg(TDiagramaMov::CorEfeito(Indice).name()));
    FDiagrama->SetEfeitosVisiveis(FDiagrama->EfeitosVisiveis() | bit);
  } else {
    l->setStyleSheet(QStringLiteral("text-align: left; color: #808080; border-left: 12px solid #C9CDD3;"));
    FDiagrama->SetEfeitosVisiveis(FDiagrama->EfeitosVisiveis() & ~bit);
  }
  Tela->update();
}

void TfrmDiagMov::btnSalvarClick()
{
  if (!FDiagrama)
    return;
  TfPreview preview(FDiagrama->GeraBitmap(), this);
  preview.ShowModal();
}

std::function<QString(QWidget*)> TfPreview::SaveDialog = [](QWidget* Parent) {
  return QFileDialog::getSaveFileName(Parent, QStringLiteral("Salvar"), QString(), QStringLiteral("Bitmap (*.bmp)"));
};

TfPreview::TfPreview(const QImage& Figura, QWidget* Owner) : TForm(Owner), FImagem(Figura), FTamanho(Figura.size())
{
  setObjectName(QStringLiteral("fPreview"));
  SetCaption(QStringLiteral("Preview Bitmap do Diagrama"));
  auto* v = new QVBoxLayout(this);
  auto* cab = new QHBoxLayout;
  v->addLayout(cab);
  btnAproximar = DiagBotao(this, "btnAproximar", QStringLiteral("+"), QStringLiteral("Aproximar"));
  btnDistanciar = DiagBotao(this, "btnDistanciar", QStringLiteral("-"), QStringLiteral("Distanciar"));
  btnSalvar = DiagBotao(this, "btnSalvar", QStringLiteral("Salvar"), QStringLiteral("Salva Diagrama como Bitmap"));
  cab->addWidget(btnAproximar);
  cab->addWidget(btnDistanciar);
  cab->addWidget(btnSalvar);
  cab->addStretch(1);
  auto* rolagem = new QScrollArea(this);
  Imagem = new QLabel;
  // The label stretches the picture to its own size, so Escala only has to resize the label.
  Imagem->setScaledContents(true);
  Imagem->setPixmap(QPixmap::fromImage(FImagem));
  Imagem->resize(FTamanho);
  rolagem->setWidget(Imagem);
  v->addWidget(rolagem, 1);
  connect(btnAproximar, &QToolButton::clicked, this, [this] { Escala(1.1); });
  connect(btnDistanciar, &QToolButton::clicked, this, [this] { Escala(0.90909090909090909); });
  connect(btnSalvar, &QToolButton::clicked, this, [this] { btnSalvarClick(); });
  resize(800, 600);
}

// Each step starts from the size already rounded: 100 x 50 becomes 110 x 55 and then 100 x 50
// again. Very small sides stop moving, since 5 x 0.909 = 4.5 rounds back to 5.
void TfPreview::Escala(double Fator)
{
  FTamanho = QSize(int(std::lround(FTamanho.width() * Fator)), int(std::lround(FTamanho.height() * Fator)));
  Imagem->resize(FTamanho);
}

void TfPreview::btnSalvarClick()
{
  QString nome = SaveDialog(this);
  // An empty name means that the file dialog was cancelled.
  if (nome.isEmpty())
    return;
  // The test ignores case: "mapa" becomes "mapa.bmp", while "mapa.BMP" is kept.
  if (!nome.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
    nome += QStringLiteral(".bmp");
  // Writes the image as it was received, whatever the zoom shown.
  if (!FImagem.save(nome, "BMP"))
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(nome));
}
