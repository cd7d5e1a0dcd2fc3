#pragma once
#include "ui/Forms.h"
#include <QtGui/QImage>

class QAction;
class QLabel;
class QScrollArea;
class TDataSet;

// "TRIVAX - Imagens": one stored photo shown at its own size (the starting mode) or
// stretched to the window, with the pop-up commands of the photo viewers.
class TfVisorImagem : public TForm {
  Q_OBJECT
public:
  explicit TfVisorImagem(QWidget* Owner = nullptr);

  QScrollArea* Area = nullptr;
  QLabel* Image1 = nullptr;
  QAction* AjustarImagem = nullptr;
  QAction* TamanhoReal = nullptr;
  QAction* GravarFoto = nullptr;

  const QImage& Imagem() const { return FImagem; }
  bool Ajustada() const { return FAjustada; }
  void AjustarImagemClick();
  void TamanhoRealClick();

protected:
  void resizeEvent(QResizeEvent* Event) override;
  // The picture as stored; shown at once.
  void DefineImagem(const QByteArray& Dados);
  // "Gravar Foto em Pasta da Rede".
  virtual void GravaFoto() = 0;
  QByteArray FDados;

private:
  void Exibe();
  QImage FImagem;
  bool FAjustada = false;
};

// The rack photo viewer, shown maximized.
class TfImagem : public TfVisorImagem {
  Q_OBJECT
public:
  explicit TfImagem(QWidget* Owner = nullptr);
  ~TfImagem() override;

  // The picture of the photo list's current row, read through a temporary file.
  void Mostra(TDataSet* Fotos);
  // The file the picture was read from.
  QString ArquivoTemporario() const { return FArquivo; }

  // Saves the picture to a file the user chooses, under the photo's file name.
  void GravarFotoClick();
  void GravaEm(const QString& Arquivo);

protected:
  void DoShow() override;
  void GravaFoto() override { GravarFotoClick(); }

private:
  QString FNome, FArquivo;
};
