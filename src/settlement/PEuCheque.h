#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TfPEmXCx;

// A cheque of one or more financial entries issued, or reversed, through the shared
// cash-statement module, without datasets of the caller's.
class TCheque {
public:
  TCheque();
  ~TCheque();
  TCheque(const TCheque&) = delete;
  TCheque& operator=(const TCheque&) = delete;

  void Limpa();
  // Issues the statement line of the cheque for the entries; the fields stay as they were,
  // so that a failed issue may be corrected and tried again.
  void GeraCheque();
  // Reverses the cheque of an entry.
  void CancelaCheque(int IdLan, const QString& Historico, const QDate& Data);

  int PagRec = 0;
  QString Lancamentos;  // IDLAN of the entries, comma-separated
  QString NUMERODOCUMENTO;
  int CODCOLCXA = 0;
  QString CODCXA;
  int CODFILIAL = 0;
  QDate DATA;
  QDate DATAVENCIMENTO;
  QString CODIGOBANCO, CODIGOAGENCIA, CONTACORRENTE, CMCCH;
  QString CODCCUSTO;
  QString CODTBPCN[5];
  QString NOMEEMITENTE, TELEMITENTE;

  QStringList Campos() const { return FCampos; }
  QStringList Valores() const { return FValores; }

private:
  void AdicionaCampo(const QString& Nome, const QString& Valor);
  void AdicionaCampo(const QString& Nome, const QDate& Valor);
  void AdicionaCampo(const QString& Nome, int Valor);
  QStringList FCampos;
  QStringList FValores;
  TfPEmXCx* FModulo = nullptr;
};

// The automatic reversal of an entry's cheque (movement cancellation jobs): history
// "Cancelamento Automático"; a failure raised as "[ServiceCancelaExtrato] " and its message.
void CancelaChequeAutomatico(int IdLan, const QDate& Data);
