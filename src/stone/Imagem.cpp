/*
 * Shows one stored photo in a scroll area and saves its bytes unchanged to a file. DefineImagem
 * keeps the raw bytes in FDados and the decoded picture in FImagem, and Exibe draws from FImagem
 * whenever the mode changes or a fitted view is resized. TfImagem adds the data set side: Mostra
 * writes the picture to a temporary file, reads it back and keeps the name offered on saving, and
 * the destructor removes that file.
 */
#include "Imagem.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

TfVisorImagem::TfVisorImagem(QWidget* Owner) : TForm(Owner)
{
  SetCaption(QStringLiteral("TRIVAX - Imagens"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  Area = new QScrollArea(this);
  Area->setObjectName(QStringLiteral("ScrollBox1"));
  Area->setAlignment(Qt::AlignCenter);
  Image1 = new QLabel;
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  Area->setWidget(Image1);
  l->addWidget(Area);
  const auto acao = [this](QAction*& A, const char* Nome, const QString& Texto) {
    A = new QAction(Texto, this);
    A->setObjectName(QString::fromLatin1(Nome));
    // Each command hangs on both widgets, so the menu also opens on the free area around a picture
    // smaller than the window.
    Image1->addAction(A);
    Area->addAction(A);
  };
  acao(AjustarImagem, "AjustarImagemaoTamanhodaTela1", QStringLiteral("Ajustar Imagem ao Tamanho da Tela"));
  acao(TamanhoReal, "ExibirImagemTamanhoReal1", QStringLiteral("Exibir Imagem em seu tamanho original"));
  acao(GravarFoto, "GravarFotoemPastadaRede1", QStringLiteral("Gravar Foto em Pasta da Rede"));
  Image1->setContextMenuPolicy(Qt::ActionsContextMenu);
  Area->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(AjustarImagem, &QAction::triggered, this, Guarded([this] { AjustarImagemClick(); }));
  connect(TamanhoReal, &QAction::triggered, this, Guarded([this] { TamanhoRealClick(); }));
  connect(GravarFoto, &QAction::triggered, this, Guarded([this] { GravaFoto(); }));
}

void TfVisorImagem::DefineImagem(const QByteArray& Dados)
{
  FDados = Dados;
  // Bytes that do not decode leave FImagem null, which Exibe answers with a text; FDados still
  // holds them for saving.
  FImagem.loadFromData(FDados);
  Exibe();
}

void TfVisorImagem::Exibe()
{
  if (FImagem.isNull()) {
    Image1->setPixmap({});
    Image1->setText(QStringLiteral("Foto sem imagem."));
    return;
  }
  // When fitted, the scroll area sizes the label itself. At the photo's own size it does not, so
  // the label must be resized by hand below or the scroll bars would not match the picture.
  Area->setWidgetResizable(FAjustada);
  const QPixmap p = QPixmap::fromImage(FImagem);
  // Scaling starts from the full picture each time, so repeated resizing does not add up losses.
  if (FAjustada)
    Image1->setPixmap(p.scaled(Area->viewport()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  else {
    Image1->setPixmap(p);
    Image1->resize(p.size());
  }
}

void TfVisorImagem::resizeEvent(QResizeEvent* Event)
{
  TForm::resizeEvent(Event);
  if (FAjustada)
    Exibe();
}

void TfVisorImagem::AjustarImagemClick()
{
  FAjustada = true;
  Exibe();
}

void TfVisorImagem::TamanhoRealClick()
{
  FAjustada = false;
  Exibe();
}

TfImagem::TfImagem(QWidget* Owner) : TfVisorImagem(Owner)
{
  SetName(QStringLiteral("fImagem"));
  resize(1024, 700);
  SetWindowState(wsMaximized);
}

TfImagem::~TfImagem()
{
  if (!FArquivo.isEmpty())
    QFile::remove(FArquivo);
}

void TfImagem::Mostra(TDataSet* Fotos)
{
  // Backslashes are turned into slashes on any platform, so "C:\fotos\a.jpg" gives "a.jpg".
  FNome = QFileInfo(QDir::fromNativeSeparators(
                        Fotos->FieldByName(QStringLiteral("DESCRICAO"))->AsString().replace(u'\\', u'/')))
              .fileName();
  // the stored picture is read back from a file of the temporary folder
  FArquivo = QDir(QxTempDir()).filePath(QStringLiteral("fototemp.jpg"));
  QFile f(FArquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(FArquivo));
  const QByteArray dados = Fotos->FieldByName(QStringLiteral("IMAGEM"))->Value().toByteArray();
  f.write(dados);
  f.close();
  // If the file cannot be read back, empty bytes go on and the viewer shows its text instead of a
  // picture.
  QFile lido(FArquivo);
  DefineImagem(lido.open(QIODevice::ReadOnly) ? lido.readAll() : QByteArray());
}

void TfImagem::DoShow()
{
  TForm::DoShow();
  SetWindowState(wsMaximized);
}

void TfImagem::GravarFotoClick()
{
  if (FDados.isEmpty())
    return;
  QFileDialog dlg(this, QStringLiteral("Gravar Foto"));
  dlg.setObjectName(QStringLiteral("SaveDialog1"));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.selectFile(FNome.isEmpty() ? QStringLiteral("foto.jpg") : FNome);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return;
  GravaEm(dlg.selectedFiles().first());
}

void TfImagem::GravaEm(const QString& Arquivo)
{
  QFile f(Arquivo);
  // A short write counts as a failure too, not only a failed open.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(FDados) != FDados.size())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(Arquivo));
}
