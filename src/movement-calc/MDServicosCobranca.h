#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include "core/Currency.h"

// What movement formulas use of bank collection: the bank slip's bar code and its
// typeable line. The settlement subsystem installs the service; without it the bar code
// and the line are empty texts.

// The data of a bank slip.
struct TDadosBoleto {
  QString NossoNumero;
  QString Banco;
  QString Agencia;
  QString DigitoAgencia;
  QString Conta;
  QString DigitoConta;
  QString Convenio;
  QString DigitoConvenio;
  QString Carteira;
  int TipoCarteira = 0;
  QString CodCedente;
  int TipoCobranca = 0;
  int IdLan = 0;
  int Coligada = 0;
  QDate Vencimento;
  Currency Valor;
};

class TServicosCobranca {
public:
  virtual ~TServicosCobranca() = default;
  // The 44-digit bar code of the slip.
  virtual QString MontaCodBarrasBoleto(const TDadosBoleto& Dados) = 0;
  // The 47-digit typeable line of a 44-digit bar code (blank for another length).
  virtual QString LinhaDigitavelDeCodBarras(const QString& CodBarras) = 0;
  // The line in its printed groups.
  virtual QString FormataLinhaDigitavel(const QString& Linha) = 0;
};

// The installed service (nullptr when none); returns the previous one.
TServicosCobranca* ServicosCobranca();
TServicosCobranca* SetServicosCobranca(TServicosCobranca* Servicos);
