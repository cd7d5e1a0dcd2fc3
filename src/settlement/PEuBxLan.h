#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QString>

class TfPEmBaixa;

// One settlement request.
class TDadosBaixa {
public:
  TDadosBaixa();
  void Inicializa();

  int CodBaixa = 2;
  QString CodCxa;
  int CodColCxa = 0;
  int IdLan = 0;
  int CodEventoBaixa = 0;
  bool CompensaExtrato = true;
  int IdXCx = 0;
  int CodColXCx = 0;
  Currency ValorBaixa;
  Currency DescontoInformado;
  Currency JurosInformado;
  Currency MultaInformada;
  // Discount, interest and fine as given, zero included (a user's typed values); otherwise
  // only positive ones replace the values computed at the date.
  bool ValoresInformadosFixos = false;
  QString NumContabilBx;
  QDate DataContabilizBx;
  int DestinoExcesso = -1;
  int DestinoFalta = -1;
  QDate VencimentoParcela;
  QString TipoDocParcela;
  QString NumeroDocParcela;
  QString NumeroCheque;
  Currency ValorOpInformado[8];
  QString Historico;
  bool Acordo = false;
  Currency DiferencaAcordo;
  bool AjustaDataDiaUtil = false;

  // The settlement date is the live engine's.
  QDate GetDataBaixa() const;
  void SetDataBaixa(const QDate& Data);
};

// Settles and reverses entries without a form; one user of the settlement module for its
// whole life.
class TBxLan {
public:
  TBxLan();
  ~TBxLan();
  TBxLan(const TBxLan&) = delete;
  TBxLan& operator=(const TBxLan&) = delete;

  bool AbriuConexaoContabil = false;
  TDadosBaixa* Dados() { return &FDados; }

  void SetCodCxa(const QString& Valor);
  void SetCodColCxa(int Valor);
  void SetEventoBaixa(int Valor);
  void SetDataBaixa(const QDate& Data);
  void SetModoBaixa(int Valor);
  void SetValorBaixa(Currency Valor);
  void SetDesconto(Currency Valor);
  void SetJuros(Currency Valor);
  void SetVencimentoParcela(const QDate& Data);
  void SetTipoDocParcela(const QString& Valor);
  void SetNumeroDocParcela(const QString& Valor);

  void Baixar(int IdLan);
  void CancelaBaixa(int IdLan);

private:
  void CompletaDados(TDadosBaixa& Dados);

  TfPEmBaixa* FModulo = nullptr;
  TDadosBaixa FDados;
};
