#pragma once
#include <QtCore/QString>

// The next code after a last one, fitted to a code mask (serial and lot numbers): create it
// with the mask, hand it the last code (Proximo), Ajusta, then read Codigo.
class TAjustaMascara {
public:
  explicit TAjustaMascara(const QString& Mascara);

  const QString& Mascara() const { return FMascara; }
  const QString& CodigoInicial() const { return FCodigoInicial; }
  void SetCodigoInicial(const QString& Codigo);
  const QString& Codigo() const { return FCodigo; }
  void SetCodigo(const QString& Codigo);
  int TamanhoCodigo() const { return FTamanhoCodigo; }
  int TamanhoMascara() const { return FTamanhoMascara; }

  // The successor of the last code, or the mask's first code when there is none.
  void Proximo(const QString& UltimoCodigo);
  // Fits Codigo to the mask; raises "Código gerado é maior que a máscara." or
  // "Máscara incompatível com o código." leaving the unfitted code.
  void Ajusta();

private:
  QString FMascara, FCodigoInicial, FCodigo;
  int FTamanhoCodigo = 0, FTamanhoMascara = 0;
};

// The successor of a code text: 0009 -> 0010, AZ -> BA, Z -> 1A, 9 -> 10, "" -> 1.
QString SucessorCodigo(const QString& Codigo);
