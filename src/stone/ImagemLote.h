#pragma once
#include "Imagem.h"

// The photo viewer of the current photo row of the lot data module; its picture is saved to
// the lot's photo folder.
class TfImagemLote : public TfVisorImagem {
  Q_OBJECT
public:
  explicit TfImagemLote(QWidget* Owner = nullptr);

  // Writes the picture as stored to the lot's photo folder under the photo's file name;
  // returns the file written.
  QString GravarFotoClick();

protected:
  void GravaFoto() override { GravarFotoClick(); }
};
