#include "PEuBoleto.h"
#include "core/Exception.h"

namespace {
[[noreturn]] void BoletoNaoImplementado()
{
  throw Exception(QStringLiteral("não implementado"));
}
}  // namespace

qint64 FatorVencimentoBoleto(const QDate&) { BoletoNaoImplementado(); }
int DiasAdicionaisVencimento(const QDate&) { BoletoNaoImplementado(); }

QString MontaCodBarrasBoleto(const QString&, const QString&, const QString&, const QString&, const QString&, bool, int,
                             const QString&, int, const QDate&, const QString&, const QString&, const QString&,
                             const QString&, const QString&, const QString&, const QString&, Currency)
{
  BoletoNaoImplementado();
}

QString CalculaNossoNumeroBoleto(int, int, int, const QString&, const QString&, const QString&, bool, int, const QDate&,
                                 int, bool, const QDate&, const QString&, const QString&, const QString&,
                                 const QString&, const QString&)
{
  BoletoNaoImplementado();
}

QString FormataLinhaDigitavel(const QString&) { BoletoNaoImplementado(); }
int CalculaDigitoModulo(const QString&, int, const QString&, bool) { BoletoNaoImplementado(); }
