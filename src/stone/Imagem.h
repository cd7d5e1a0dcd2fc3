#pragma once
#include "ui/Forms.h"
#include <QtGui/QImage>

class QAction;
class QLabel;
class QScrollArea;
class TDataSet;

// "TRIVAX - Imagens": one stored rack photo full size, shown maximized.
class TfImagem : public TForm {
  Q_OBJECT
public:
  explicit TfImagem(QWidget* Owner = nullptr);
  ~TfImagem() override;

  QScrollArea* Area = nullptr;
  QLabel* Image1 = nullptr;
  QAction* AjustarImagem = nullptr;
  QAction* TamanhoOriginal = nullptr;
  QAction* GravarFoto = nullptr;

  // The picture of the photo list's current row, read through a temporary file.
  void Mostra(TDataSet* Fotos);
  const QImage& Imagem() const { return FImagem; }
  bool Ajustada() const { return FAjustada; }
  // The file the picture was read from.
  QString ArquivoTemporario() const { return FArquivo; }

  void AjustarImagemClick();
  void TamanhoOriginalClick();
  // Saves the picture to a file the user chooses, under the photo's file name.
  void GravarFotoClick();
  void GravaEm(const QString& Arquivo);

protected:
  void DoShow() override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void Exibe();
  QImage FImagem;
  QByteArray FDados;
  QString FNome, FArquivo;
  bool FAjustada = false;
};
