#include "ImagemLote.h"
#include "QXSApplication.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "mLotesCustom.h"
#include "os/Paths.h"
#include "ui/Dialogs.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

TfImagemLote::TfImagemLote(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fImagemLote"));
  SetCaption(QStringLiteral("TRIVAX - Imagens"));
  Position = poScreenCenter;
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setAlignment(Qt::AlignCenter);
  Image1 = new QLabel(ScrollBox1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  ScrollBox1->setWidget(Image1);
  l->addWidget(ScrollBox1);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  AjustarImagem = PopupMenu1->addAction(QStringLiteral("Ajustar Imagem ao Tamanho da Tela"));
  AjustarImagem->setObjectName(QStringLiteral("AjustarImagem"));
  TamanhoOriginal = PopupMenu1->addAction(QStringLiteral("Exibir Imagem em seu tamanho original"));
  TamanhoOriginal->setObjectName(QStringLiteral("TamanhoOriginal"));
  GravarFoto = PopupMenu1->addAction(QStringLiteral("Gravar Foto em Pasta da Rede"));
  GravarFoto->setObjectName(QStringLiteral("GravarFoto"));
  for (QWidget* w : {static_cast<QWidget*>(ScrollBox1), static_cast<QWidget*>(Image1)}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& At) { PopupMenu1->popup(w->mapToGlobal(At)); });
  }
  connect(AjustarImagem, &QAction::triggered, this, Guarded([this] { AjustarImagemClick(); }));
  connect(TamanhoOriginal, &QAction::triggered, this, Guarded([this] { TamanhoOriginalClick(); }));
  connect(GravarFoto, &QAction::triggered, this, Guarded([this] { GravarFotoClick(); }));

  TDataSet* f = dmLotesCustom ? dmLotesCustom->qFoto : nullptr;
  if (f && f->Active() && !f->IsEmpty())
    FBytes = static_cast<TBlobField*>(f->FieldByName(QStringLiteral("IMAGEM")))->AsBytes();
  FImagem.loadFromData(FBytes);
  resize(900, 640);
  Mostra();
}

TfImagemLote::~TfImagemLote() = default;

void TfImagemLote::Mostra()
{
  if (FImagem.isNull()) {
    Image1->setPixmap(QPixmap());
    return;
  }
  ScrollBox1->setWidgetResizable(FAjustada);
  if (FAjustada) {
    const QSize area = ScrollBox1->viewport()->size();
    Image1->setPixmap(QPixmap::fromImage(FImagem.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  } else {
    Image1->setPixmap(QPixmap::fromImage(FImagem));
    Image1->adjustSize();
  }
}

void TfImagemLote::resizeEvent(QResizeEvent* Event)
{
  TForm::resizeEvent(Event);
  if (FAjustada)
    Mostra();
}

void TfImagemLote::AjustarImagemClick()
{
  FAjustada = true;
  Mostra();
}

void TfImagemLote::TamanhoOriginalClick()
{
  FAjustada = false;
  Mostra();
}

QString TfImagemLote::GravarFotoClick()
{
  TDataSet* f = dmLotesCustom ? dmLotesCustom->qFoto : nullptr;
  if (!f || !f->Active() || f->IsEmpty() || FBytes.isEmpty())
    throw Exception(QStringLiteral("Não há foto para gravar."));
  QString pasta = RetPathFoto5(f->FieldByName(QStringLiteral("IDLOTE"))->AsInteger());
  if (pasta.trimmed().isEmpty())
    pasta = QxInstallRoot();
  // the file name only: a stored path never leads out of the folder
  const QString nome =
      QFileInfo(QDir::fromNativeSeparators(f->FieldByName(QStringLiteral("ARQUIVO"))->AsString())).fileName();
  if (nome.isEmpty())
    throw Exception(QStringLiteral("A foto não tem nome de arquivo."));
  const QString destino = QDir(QDir::fromNativeSeparators(pasta)).filePath(nome);
  QFile arquivo(destino);
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(FBytes) != FBytes.size())
    throw Exception(QStringLiteral("Não foi possível gravar a foto em ") + QDir::toNativeSeparators(destino));
  return QDir::toNativeSeparators(destino);
}
