/*
 * Collects the data of one cheque in public fields and turns the filled ones into two parallel
 * lists, names and values, which go as pairs to the shared cash-statement module. A caller sets
 * the fields and calls GeraCheque; each issue rebuilds the lists from the fields, so nothing from
 * an earlier attempt is sent again. A reversal needs none of the fields, only the entry, a history
 * text and a date. The automatic reversal wraps that call with a temporary object and rewords its
 * error.
 */
#include "PEuCheque.h"
#include "PEmXCx.h"
#include "PEuParam.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QDateTime>

// Pairs with ReleasePEmXCx in the destructor: each object holds the module for its whole life, and
// the deleted copy operations keep the two calls one to one.
TCheque::TCheque() : FModulo(GetPEmXCx()) { Limpa(); }

TCheque::~TCheque() { ReleasePEmXCx(); }

void TCheque::Limpa()
{
  FCampos.clear();
  FValores.clear();
  PagRec = 0;
  Lancamentos.clear();
  NUMERODOCUMENTO.clear();
  CODCOLCXA = CodColigadaAtual();
  CODCXA.clear();
  CODFILIAL = 0;
  DATA = DATAVENCIMENTO = QDate::currentDate();
  CODIGOBANCO.clear();
  CODIGOAGENCIA.clear();
  CONTACORRENTE.clear();
  CMCCH.clear();
  CODCCUSTO.clear();
  for (QString& t : CODTBPCN)
    t.clear();
  NOMEEMITENTE.clear();
  TELEMITENTE.clear();
}

void TCheque::AdicionaCampo(const QString& Nome, const QString& Valor)
{
  // An empty text is left out altogether, so the module receives no pair for that field instead of
  // an empty value.
  if (Valor.isEmpty())
    return;
  FCampos << Nome;
  FValores << Valor;
}

void TCheque::AdicionaCampo(const QString& Nome, const QDate& Valor)
{
  FCampos << Nome;
  FValores << DbConvert::DateTimeToStr(QDateTime(Valor, QTime(0, 0)));
}

void TCheque::AdicionaCampo(const QString& Nome, int Valor)
{
  // Zero and negative numbers count as not filled: the CODFILIAL of 0 that Limpa leaves sends no
  // branch.
  if (Valor > 0)
    AdicionaCampo(Nome, QString::number(Valor));
}

void TCheque::GeraCheque()
{
  FCampos.clear();
  FValores.clear();
  AdicionaCampo(QStringLiteral("NUMERODOCUMENTO"), NUMERODOCUMENTO);
  AdicionaCampo(QStringLiteral("CODCOLCXA"), CODCOLCXA);
  AdicionaCampo(QStringLiteral("CODCXA"), CODCXA);
  AdicionaCampo(QStringLiteral("CODFILIAL"), CODFILIAL);
  AdicionaCampo(QStringLiteral("DATA"), DATA);
  AdicionaCampo(QStringLiteral("CODIGOBANCO"), CODIGOBANCO);
  AdicionaCampo(QStringLiteral("CODIGOAGENCIA"), CODIGOAGENCIA);
  AdicionaCampo(QStringLiteral("CONTACORRENTE"), CONTACORRENTE);
  AdicionaCampo(QStringLiteral("CMCCH"), CMCCH);
  AdicionaCampo(QStringLiteral("CODCCUSTO"), CODCCUSTO);
  // Names run from CODTB1PCN to CODTB5PCN while the array starts at 0, hence n - 1.
  for (int n = 1; n <= 5; ++n)
    AdicionaCampo(QStringLiteral("CODTB%1PCN").arg(n), CODTBPCN[n - 1]);
  AdicionaCampo(QStringLiteral("NOMEEMITENTE"), NOMEEMITENTE);
  AdicionaCampo(QStringLiteral("TELEMITENTE"), TELEMITENTE);
  // Only a due date later than the issue date makes the cheque post-dated; with both on the same
  // day neither the due date nor the mark is sent.
  if (DATAVENCIMENTO > DATA) {
    AdicionaCampo(QStringLiteral("DATAVENCIMENTO"), DATAVENCIMENTO);
    AdicionaCampo(QStringLiteral("PREDATADO"), 1);
  }
  TValoresCampos valores;
  for (int i = 0; i < FCampos.size(); ++i)
    valores.append({FCampos.at(i), FValores.at(i)});
  QStringList lancamentos;
  // Blank pieces are dropped and the others trimmed, so "12, ,15" gives the two entries "12" and
  // "15".
  for (const QString& id : Lancamentos.split(u','))
    if (!id.trimmed().isEmpty())
      lancamentos << id.trimmed();
  FModulo->GeraExtratoLancamentos(PagRec, lancamentos, true, false, false, {}, valores);
}

void TCheque::CancelaCheque(int IdLan, const QString& Historico, const QDate& Data)
{
  // the entry of the current company; its line is found from the entry
  FModulo->EstornaCheque(IdLan, CodColigadaAtual(), Historico, Data, 0);
}

void CancelaChequeAutomatico(int IdLan, const QDate& Data)
{
  try {
    TCheque cheque;
    cheque.CancelaCheque(IdLan, QStringLiteral("Cancelamento Automático"), Data);
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("[ServiceCancelaExtrato] ") + e.Message());
  }
}
