/*
 * Edits the current row of the attachment query owned by dmCRM and loads pictures into it. A
 * double click on the image reaches the file dialog through an event filter; the chosen file is
 * decoded, encoded again as JPEG and put in the IMAGEM field. The form only borrows the query:
 * FormCreate attaches it, and FormDestroy detaches it and has dmCRM read the list again.
 */
#include "QDdAnexos.h"
#include "MDCamposAux.h"
#include "QDmCRM.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QBuffer>
#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdCRMAnexos* fdCRMAnexos = nullptr;

TfdCRMAnexos::TfdCRMAnexos(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCRMAnexos"));
  SetCaption(QStringLiteral("Anexos"));
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cID = AdicionaEditDB(tsIdentificacao, f, "cID", QStringLiteral("ID"), dsChild, "ID");
  cUSUARIO = AdicionaEditDB(tsIdentificacao, f, "cUSUARIO", QStringLiteral("Usuário"), dsChild, "USUARIO");
  cDATA = AdicionaEditDB(tsIdentificacao, f, "cDATA", QStringLiteral("Data/Hora"), dsChild, "DATA");
  // These three are filled by the data module when an attachment is appended, not by the user.
  for (TQXSDBEdit* e : {cID, cUSUARIO, cDATA})
    e->SetReadOnly(true);
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição"), dsChild, "DESCRICAO");
  imgIMAGEM = new TQXSDBImage(tsIdentificacao);
  imgIMAGEM->setObjectName(QStringLiteral("imgIMAGEM"));
  imgIMAGEM->SetJPEGImage(true);
  imgIMAGEM->setMinimumSize(240, 180);
  imgIMAGEM->SetDataSource(dsChild);
  imgIMAGEM->SetDataField(QStringLiteral("IMAGEM"));
  // Without the filter a double click would never reach imgIMAGEMDblClick.
  imgIMAGEM->installEventFilter(this);
  f->addRow(imgIMAGEM);
  resize(520, 420);
}

TfdCRMAnexos::~TfdCRMAnexos()
{
  // Clears the global only if it still points to this form, so a newer instance stays reachable.
  if (fdCRMAnexos == this)
    fdCRMAnexos = nullptr;
}

void TfdCRMAnexos::FormCreate()
{
  // The dataset belongs to dmCRM, so without that module there is nothing to bind and creation
  // stops here.
  if (!dmCRM)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  dsChild->SetDataSet(dmCRM->qAnexo);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdCRMAnexos::FormDestroy()
{
  // The base class finishes while the dataset is still attached; only then is it let go and the
  // list reread.
  TfQXSEdit::FormDestroy();
  dsChild->SetDataSet(nullptr);
  if (dmCRM)
    dmCRM->ReabreAnexos();
}

bool TfdCRMAnexos::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == imgIMAGEM && Event->type() == QEvent::MouseButtonDblClick) {
    RunGuarded([this] { imgIMAGEMDblClick(); });
    // Returning true ends the event here, so the image control does not handle the double click as
    // well.
    return true;
  }
  return TfQXSEdit::eventFilter(Watched, Event);
}

void TfdCRMAnexos::imgIMAGEMDblClick()
{
  const QString arquivo =
      QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("JPEG (*.jpg);;Bitmap (*.bmp)"));
  // Cancelling the dialog gives an empty name, which leaves the picture unchanged.
  if (!arquivo.isEmpty() && QFileInfo::exists(arquivo))
    CarregaImagem(arquivo);
}

bool TfdCRMAnexos::CarregaImagem(const QString& Arquivo)
{
  QImageReader leitor(Arquivo);
  // The format is taken from the file's content, not its extension: a bitmap named foto.jpg is
  // still read as a bitmap.
  leitor.setDecideFormatFromContent(true);
  const QImage imagem = leitor.read();
  if (imagem.isNull()) {
    MessageDlg(QStringLiteral("O arquivo não contém uma imagem válida."), mtError, {mbOK});
    return false;
  }
  // every picture is kept as JPEG, a bitmap converted
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter escritor(&buffer, "JPEG");
  // Encoding goes to memory first, so a failure here returns before the dataset has been touched.
  if (!escritor.write(imagem)) {
    MessageDlg(QStringLiteral("O arquivo não contém uma imagem válida."), mtError, {mbOK});
    return false;
  }
  TDataSet* d = GetDataSet();
  // A newly appended attachment is already in insert state and keeps it; an existing row must be
  // put in edit before its field can be written.
  if (d->State() != dsInsert && d->State() != dsEdit)
    d->Edit();
  static_cast<TBlobField*>(d->FieldByName(QStringLiteral("IMAGEM")))->SetAsBytes(jpeg);
  return true;
}
