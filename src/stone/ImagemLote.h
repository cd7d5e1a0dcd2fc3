#pragma once
#include "ui/Forms.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;

// "TRIVAX - Imagens": the stored picture of the current photo row of the lot data module,
// at its own size or fitted to the window, and saved to the lot's photo folder.
class TfImagemLote : public TForm {
  Q_OBJECT
public:
  explicit TfImagemLote(QWidget* Owner = nullptr);
  ~TfImagemLote() override;

  QScrollArea* ScrollBox1 = nullptr;
  QLabel* Image1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* AjustarImagem = nullptr;
  QAction* TamanhoOriginal = nullptr;
  QAction* GravarFoto = nullptr;

  bool Ajustada() const { return FAjustada; }
  const QImage& Imagem() const { return FImagem; }
  void AjustarImagemClick();
  void TamanhoOriginalClick();
  // Writes the picture as stored to the lot's photo folder under the photo's file name;
  // returns the file written.
  QString GravarFotoClick();

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  void Mostra();
  QImage FImagem;
  QByteArray FBytes;
  bool FAjustada = false;
};
