#pragma once
#include <QtCore/QString>

// The scrambled form of the front-end password kept in TVEN.SENHA: a start digit, then two
// printable characters per character of the password. The same password scrambles
// differently each time; the text is never kept in the clear.
class TPassword {
public:
  TPassword();
  QString Embaralha(const QString& Texto) const;
  QString Desembaralha(const QString& Texto) const;

private:
  static constexpr int kMultiplicadores = 7;
  unsigned char FMult[kMultiplicadores];
};
