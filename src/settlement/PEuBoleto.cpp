/*
 * Offers free functions that produce the bar code, number and typed line of a payment slip without
 * the caller handling a TBanco. The bar code and number functions each fill a fresh local TBanco,
 * run one calculation and read the result back, so nothing carries over between calls. The due
 * date factor is worked out separately and can be shifted by a plugin.
 */
#include "PEuBoleto.h"
#include "PEuBanco.h"
#include "PEuPlugin.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include <memory>

namespace {
// Name under which a plugin must register its command to shift the due date factor.
const QString kEventoDiasVencimento = QStringLiteral("ccDataVenctoCodigoBarrasBoleto");
}  // namespace

int DiasAdicionaisVencimento(const QDate& Vencimento)
{
  TQXSPlugin* plugins = QXSPlugin();
  if (!plugins)
    return 0;
  auto dados = std::make_unique<TPlgDiasCBarra>();
  // The command receives the day of the month, not the full date. Dias starts at 0, so a command
  // that succeeds without setting it adds nothing.
  dados->Dia = Vencimento.day();
  dados->Dias = 0;
  if (plugins->Commands()->Execute(kEventoDiasVencimento, false, dados.get()))
    return dados->Dias;
  return 0;
}

qint64 FatorVencimentoBoleto(const QDate& Vencimento)
{
  // no due date: no count, so the block holds the value alone
  if (!Vencimento.isValid())
    return 0;
  qint64 fator = QDate(1997, 10, 7).daysTo(Vencimento);
  TQXSPlugin* plugins = QXSPlugin();
  // The extra days are added before the wrap below, so they can trigger it: 9998 plus 3 days is
  // 10001, which becomes 1001.
  if (plugins && plugins->Commands()->IsRegistered(kEventoDiasVencimento))
    fator += DiasAdicionaisVencimento(Vencimento);
  // four digits always: after 9999 (21/02/2025) the count starts again at 1000
  if (fator > 9999)
    fator = 1000 + (fator - 10000) % 9000;
  return fator;
}

QString MontaCodBarrasBoleto(const QString& NossoNumero, const QString& CodBanco, const QString& NumeroAgencia,
                             const QString& DigitoCedente, const QString& NumeroDocumento, bool ValidaCampos,
                             int TamanhoNossoNumero, const QString& CodigoCedente, int TipoCobranca,
                             const QDate& DataVencimento, const QString& TipoCarteira, const QString& Carteira,
                             const QString& DigitoConvenio, const QString& Convenio, const QString& DigitoConta,
                             const QString& NumeroConta, const QString& DigitoAgencia, Currency Valor)
{
  // The empty default makes a bank without a row look the same as one whose NUMEROOFICIAL is null,
  // and both end in the exception below.
  const QVariant oficial =
      ExecSQLValor(QStringLiteral("SELECT NUMEROOFICIAL FROM GBANCO WHERE NUMBANCO=:CODBANCO"), {CodBanco}, QVariant());
  // an unregistered bank has no official number to start the code with
  if (oficial.isNull())
    throw Exception(
        QStringLiteral("O Banco %1 não está cadastrado: não é possível gerar o Código de Barras.").arg(CodBanco));
  // The official number replaces CodBanco and moves to the front, ahead of NossoNumero. So many
  // neighbouring arguments are strings that the compiler will not notice two of them swapped.
  return MontaCodBarrasBoletoOficial(oficial.toString(), NossoNumero, NumeroAgencia, DigitoCedente, NumeroDocumento,
                                     ValidaCampos, TamanhoNossoNumero, CodigoCedente, TipoCobranca, DataVencimento,
                                     TipoCarteira, Carteira, DigitoConvenio, Convenio, DigitoConta, NumeroConta,
                                     DigitoAgencia, Valor);
}

QString MontaCodBarrasBoletoOficial(const QString& NumeroOficial, const QString& NossoNumero,
                                    const QString& NumeroAgencia, const QString& DigitoCedente,
                                    const QString& NumeroDocumento, bool ValidaCampos, int TamanhoNossoNumero,
                                    const QString& CodigoCedente, int TipoCobranca, const QDate& DataVencimento,
                                    const QString& TipoCarteira, const QString& Carteira, const QString& DigitoConvenio,
                                    const QString& Convenio, const QString& DigitoConta, const QString& NumeroConta,
                                    const QString& DigitoAgencia, Currency Valor)
{
  // Takes a finished NossoNumero and does not calculate one. The fields have to be set before
  // GeraCodigoBarras, since the code is read straight after it.
  TBanco banco;
  banco.SetNossoNumero(NossoNumero);
  banco.SetNumeroBanco(NumeroOficial);
  banco.SetNumeroAgencia(NumeroAgencia);
  banco.SetDigitoAgencia(DigitoAgencia);
  banco.SetNumeroConta(NumeroConta);
  banco.SetDigitoConta(DigitoConta);
  banco.SetConvenio(Convenio);
  banco.SetDigitoConvenio(DigitoConvenio);
  banco.SetCarteira(Carteira);
  banco.SetTipoCarteira(TipoCarteira);
  banco.SetDataVencimento(DataVencimento);
  banco.SetTipoCobranca(TipoCobranca);
  banco.SetCodigoCedente(CodigoCedente);
  banco.SetDigitoCedente(DigitoCedente);
  banco.SetTamanhoNossoNumero(TamanhoNossoNumero);
  banco.SetValidaCampos(ValidaCampos);
  banco.SetValor(Valor);
  banco.SetNumeroDocumento(NumeroDocumento);
  banco.GeraCodigoBarras();
  return banco.CodigoBarras();
}

QString CalculaNossoNumeroBoleto(int NumeroBanco, int Especie, int Carteira, const QString& DigitoCedente,
                                 const QString& DigitoConta, const QString& NumeroConta, bool ValidaCampos,
                                 int TamanhoNossoNumero, const QDate& DataEmissao, int TipoCobranca,
                                 bool GeraNossoNumero, const QDate& DataVencimento, const QString& PrefixoNossoNumero,
                                 const QString& CodigoCedente, const QString& NumeroAgencia,
                                 const QString& BaseNossoNumero, const QString& Convenio)
{
  TBanco banco;
  banco.SetNumeroBanco(QString::number(NumeroBanco));
  banco.SetEspecie(Especie);
  // Converting from int leaves no leading zeros, so carteira 6 arrives as "6", the form that the
  // text comparisons in RegraNossoNumero expect.
  banco.SetCarteira(QString::number(Carteira));
  banco.SetConvenio(Convenio);
  banco.SetBaseNossoNumero(BaseNossoNumero);
  banco.SetNumeroAgencia(NumeroAgencia);
  banco.SetCodigoCedente(CodigoCedente);
  banco.SetDigitoCedente(DigitoCedente);
  banco.SetPrefixoNossoNumero(PrefixoNossoNumero);
  banco.SetDataVencimento(DataVencimento);
  banco.SetGeraNossoNumero(GeraNossoNumero);
  banco.SetTipoCobranca(TipoCobranca);
  banco.SetDataEmissao(DataEmissao);
  banco.SetTamanhoNossoNumero(TamanhoNossoNumero);
  banco.SetValidaCampos(ValidaCampos);
  banco.SetNumeroConta(NumeroConta);
  banco.SetDigitoConta(DigitoConta);
  banco.CalculaNossoNumero();
  return banco.NossoNumero();
}

QString FormataLinhaDigitavel(const QString& Linha)
{
  // The last 14 positions hold the four-digit due date factor and the ten-digit value. Stripping
  // zeros shortens the block only when it starts with them: "00000000012345" becomes "12345",
  // while "10000000012345" stays whole. A block of zeros is shown as "0".
  QString valor = Linha.right(14);
  qsizetype i = 0;
  while (i < valor.size() && valor.at(i) == u'0')
    ++i;
  valor = valor.mid(i);
  if (valor.isEmpty())
    valor = QStringLiteral("0");
  // Positions are counted from 1 and both ends are included, so trecho(16, 21) takes six
  // characters starting at index 15.
  auto trecho = [&](int De, int Ate) { return Linha.mid(De - 1, Ate - De + 1); };
  return trecho(1, 5) + u'.' + trecho(6, 10) + u' ' + trecho(11, 15) + u'.' + trecho(16, 21) + u' ' + trecho(22, 26) +
         u'.' + trecho(27, 32) + u' ' + trecho(33, 33) + u' ' + valor;
}

int CalculaDigitoModulo(const QString& Numero, int Modulo, const QString& Pesos, bool Reduz)
{
  // Pesos and Reduz change places in this call. The result is returned raw, so the caller must
  // decide how to write 10 or 11, as the bank rules do.
  return TBanco::CalculaModulo(Numero, Modulo, Reduz, Pesos);
}
