#pragma once
#include "MDuTMVDiag.h"
#include "ui/Forms.h"
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// "Diagrama de Movimentos": the company's types drawn as trees, with the legend of the
// effect stripes, zoom, a new layout and the picture saved through a preview.
class TfrmDiagMov : public TForm {
  Q_OBJECT
public:
  explicit TfrmDiagMov(QWidget* Owner = nullptr);
  ~TfrmDiagMov() override;

  QPushButton* btnDiagrama = nullptr;
  QToolButton* btnAproximar = nullptr;
  QToolButton* btnDistanciar = nullptr;
  QPushButton* btnRefaz = nullptr;
  QToolButton* btnSalvar = nullptr;
  QList<QPushButton*> Legenda;  // one per effect, in bit order
  QScrollArea* sbDiagrama = nullptr;
  QWidget* Tela = nullptr;

  TDiagramaMov* Diagrama() const { return FDiagrama.get(); }
  void btnDiagramaClick();
  void LegendaClick(int Indice);
  void btnSalvarClick();
  void AtualizaTela();

private:
  std::unique_ptr<TDiagramaMov> FDiagrama;
};

// "Preview Bitmap do Diagrama": the diagram's picture, zoomed and saved as a bitmap.
class TfPreview : public TForm {
  Q_OBJECT
public:
  explicit TfPreview(const QImage& Figura, QWidget* Owner = nullptr);

  QLabel* Imagem = nullptr;
  QToolButton* btnAproximar = nullptr;
  QToolButton* btnDistanciar = nullptr;
  QToolButton* btnSalvar = nullptr;
  // The file the picture is saved to; empty: not saved. Replaced by tests.
  static std::function<QString(QWidget* Parent)> SaveDialog;
  void Escala(double Fator);
  void btnSalvarClick();

private:
  QImage FImagem;
  QSize FTamanho;
};
