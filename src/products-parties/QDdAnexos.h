#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBImage;

// "Anexos": one picture attachment of a service record; a double click on the picture
// chooses a JPEG or bitmap file.
class TfdCRMAnexos : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCRMAnexos(QWidget* Owner = nullptr);
  ~TfdCRMAnexos() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cID = nullptr;
  TQXSDBEdit* cUSUARIO = nullptr;
  TQXSDBEdit* cDATA = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBImage* imgIMAGEM = nullptr;

  // The picture of the file stored as JPEG in the attachment; a file that is no picture
  // is refused with a message and the attachment stays as it was. True when loaded.
  bool CarregaImagem(const QString& Arquivo);
  void imgIMAGEMDblClick();

protected:
  void FormCreate() override;
  void FormDestroy() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

extern TfdCRMAnexos* fdCRMAnexos;
