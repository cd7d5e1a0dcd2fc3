/*
 * Shows the photo of the current row of dmLotesCustom's qFoto and writes its stored bytes to the
 * lot's photo folder. The picture is loaded once, in the constructor, while the save reads the lot
 * and file name from the row current at that moment, so the row must not move while the viewer is
 * open.
 */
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
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

TfImagemLote::TfImagemLote(QWidget* Owner) : TfVisorImagem(Owner)
{
  SetName(QStringLiteral("fImagemLote"));
  Position = poScreenCenter;
  resize(900, 640);
  // Without the module, an open data set or a row, the viewer still opens, on empty bytes.
  TDataSet* f = dmLotesCustom ? dmLotesCustom->qFoto : nullptr;
  DefineImagem(f && f->Active() && !f->IsEmpty()
                   ? static_cast<TBlobField*>(f->FieldByName(QStringLiteral("IMAGEM")))->AsBytes()
                   : QByteArray());
}

QString TfImagemLote::GravarFotoClick()
{
  TDataSet* f = dmLotesCustom ? dmLotesCustom->qFoto : nullptr;
  if (!f || !f->Active() || f->IsEmpty() || FDados.isEmpty())
    throw Exception(QStringLiteral("Não há foto para gravar."));
  // A lot with no folder of its own saves under the installation root. An existing file of the
  // same name is overwritten.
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
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(FDados) != FDados.size())
    throw Exception(QStringLiteral("Não foi possível gravar a foto em ") + QDir::toNativeSeparators(destino));
  return QDir::toNativeSeparators(destino);
}
