#pragma once
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

class QPainter;

// A movement type drawn as a box: its code, name, the type it orders and its effects.
struct TMovShape {
  QString Codigo;
  QString Nome;
  QString CodTmvPed;
  int Efeitos = 0;
  int Coluna = 0;
  int BaseLinha = 0;
  int Deslocamento = 0;
  int Span = 1;
  QRect Caixa;
  QRect Seta;  // empty: no arrow
};

// The company's last-level types as trees: a type ordering another stands one row above
// it, with an arrow down to it; a type spans the columns of the types above it.
class TDiagramaMov {
public:
  enum TEfeito { efFatura = 1, efContabil = 2, efEstoque = 4, efEscrituracao = 8, efCusto = 16 };
  static QColor CorEfeito(int Indice);
  static const QColor CorCaixa;

  int Largura = 60;
  int Altura = 40;
  int EspacoColuna = 5;
  int EspacoLinha = 20;
  int MargemEsquerda = 10;
  int MargemTopo = 30;
  int LinhaBase = 8;
  int LarguraFaixa = 25;
  int TamanhoFonte = 7;

  // Reads the types of the current company, lays them out and places them.
  void Monta();
  // Lays out and places again the boxes already read.
  void Refaz();
  void Zoom(double Escala);
  void SetEfeitosVisiveis(int Bits) { FVisiveis = Bits; }
  int EfeitosVisiveis() const { return FVisiveis; }
  // The boxes placed, by code.
  const QMap<QString, TMovShape>& Caixas() const { return FCaixas; }
  QSize Tamanho() const;
  void Pinta(QPainter& P) const;
  QImage GeraBitmap() const;

private:
  void Coloca(const QString& Codigo, int A, int& Menor, int& Folhas, int& Coluna, int V);
  void FechaFaixa(int& A, int Menor);

  QStringList FRaizes;
  QHash<QString, QStringList> FFilhos;
  QHash<QString, TMovShape> FLidos;
  QMap<QString, TMovShape> FCaixas;
  int FVisiveis = 0;
  int FFaixa = 0;  // stripe height and width
};
