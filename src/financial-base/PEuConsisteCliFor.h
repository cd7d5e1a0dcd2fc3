#pragma once
#include "core/Currency.h"
#include "core/Exception.h"
#include <QtCore/QString>
#include <functional>

// Failures of the customer/supplier checks, one class per check.
class ECliForException : public Exception {
public:
  using Exception::Exception;
};
#define QX_CLIFOR_EXCEPTION(Name)             \
  class Name : public ECliForException {      \
  public:                                     \
    using ECliForException::ECliForException; \
  };
QX_CLIFOR_EXCEPTION(ECllForInexistente)
QX_CLIFOR_EXCEPTION(ECliForInativo)
QX_CLIFOR_EXCEPTION(ECliForBloqueado)
QX_CLIFOR_EXCEPTION(ECliForSemCredito)
QX_CLIFOR_EXCEPTION(ECliForEmAtraso)
QX_CLIFOR_EXCEPTION(ECliForVencido)
#undef QX_CLIFOR_EXCEPTION

// The answer of the events: 6 refuse, 7 go on.
using TCliForEvento = std::function<void(int& Resposta)>;
// Asked with the message when a block may be released by password: 7 released.
using TCliForDesbloqueio = std::function<void(const QString& Mensagem, int& Resposta)>;

// Checks one customer/supplier before use: exists and is active, is not blocked, and for
// receivables is within its credit limit and has no overdue entries; last, that its
// registration has not expired. The first failing check raises.
class TConsisteCliFor {
public:
  // Keeps for the operation under way what a read of the party's ATIVO and CFOIMOB found
  // (empty: no such party), for the checks of that party.
  static void GuardaCadastro(int CodColigada, const QString& CodCfo, const QVariantList& Linha);
  TConsisteCliFor() = default;
  virtual ~TConsisteCliFor() = default;

  virtual void Consiste(int CodColigada, const QString& CodCfo);

  int CodColigada = 0;
  QString CodCfo;
  bool ConsisteAtivo = true;
  bool ConsisteBloqueado = true;
  bool ConsisteLimiteCredito = true;
  bool ConsisteAtraso = true;
  bool ConsisteCadastroVencido = true;
  qint16 PagRec = 1;
  QString CodMoeda;
  Currency Valor;
  TCliForEvento OnCliForBloqueado;
  TCliForEvento OnSemCredito;
  TCliForEvento OnEmAtraso;
  TCliForEvento OnCadastroVencido;
  TCliForDesbloqueio OnDesbloqueioPorSenha;

private:
  // Linha: the party's LinhaCadastro, read once for both checks.
  void VerificaAtivo(const QVariantList& Linha);
  void VerificaBloqueado(const QVariantList& Linha);
  void VerificaLimiteCredito();
  void VerificaAtraso();
  void VerificaCadastroVencido();
  int DiasAtraso();
  // The answer to a failed check: the event when blocking is off, the release by
  // password when it is on and allowed.
  int Resposta(bool Bloquear, const TCliForEvento& Evento, const QString& Mensagem);
  QString Sufixo() const;
  // ATIVO and CFOIMOB of the party, read once while an operation keeps its reads.
  QVariantList LinhaCadastro() const;
};
