#pragma once
#include <QtCore/QString>

// Completes a product bar code with its GS1 modulo-10 check digit (EAN-13, GTIN-14).
class TCodigoEan {
public:
  // The check digit of the data: longer than 12 characters, the first 13 of the text padded to
  // 13 with zeros on the left; otherwise the text padded to 12. A character that is not a
  // digit counts as 0.
  int CalculaDigito(const QString& Dados) const;
  // The shaped data followed by its check digit: 14 characters for data longer than 12, 13
  // otherwise.
  QString GeraCodigo(const QString& Dados) const;

private:
  static QString Dados(const QString& Texto);
};
