#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>

class TDataSet;
class TQXSAutoInc;
class TTMV;

// Numbering of movements from the series counters of GAUTOINC (system "T"): one counter per
// series, per branch or for the whole company, and the second-number counters of the
// series "%SN". Counters draw inside the caller's transaction, so that a rollback gives the
// numbers back.

// The counter key of the series, per branch when TipoContador begins with "F", else the
// company's; raises "O contador sequencial ... não está inicializado. ..." when the
// counter of the current company is missing.
QString VerificaContadorSerie(int CodFilial, const QString& TipoContador, const QString& Serie);
// The counter's next value (taken when Proximo, else only read) written with zeros to the
// mask's length; a plug-in command of "ccGerarNumeroMov" may replace it. No numbering
// service: the global one.
QString ProximoNumeroMov(bool Proximo, const QString& Mascara, const QString& Contador, TQXSAutoInc* AutoInc,
                         TDataSet* Movimento);
// Gives the stored movement (current company) its number and second number as its type
// asks, clears NAONUMERADO and, with AtualizaDocumentos, carries the number into the
// documents of its financial entries and accounting-lot entries. BancoConexao: counters
// on the connection context's database, else on the numbering service's. With a
// StatusProcessado the number's statement also marks the movement processed (FLAGPROCESSADO
// 1, a status "R" turned StatusProcessado); whether it did.
// A value of a series counter drawn ahead (ContadorSerie, ValorSerie) is the number's when it is
// the counter the numbering draws from.
bool NumeraMovimentoGravado(int IdMov, bool AtualizaDocumentos, bool BancoConexao,
                            const QString& StatusProcessado = QString(), const QString& ContadorSerie = QString(),
                            const QVariant& ValorSerie = QVariant());
// The stored header's columns and its type's the numbering reads.
struct TCabecalhoNumeracao {
  int CodFilial = 0;
  QString CodTmv, Serie, NumeroMov, CodLote;
  QVariant SegundoNumero, DataEmissao;
  QString EdicaoNumeroMov, BuscarNumeroMov, SegNumSequencial, MascaraNumeroMov;
  bool AssociaSegNumeroCont = false;
  // a stock sequence drawn and not written yet, written by the processing's marks (if any)
  QVariant SequencialEstoque;
  // the value of series counter ContadorSerie drawn ahead for this number (null: none); taken
  // when it is the counter the numbering draws from
  QString ContadorSerie;
  QVariant ValorSerie;
  // handed to the plug-in command of "ccGerarNumeroMov"
  TDataSet* Movimento = nullptr;
};
// The same from the header as the caller holds it, written as stored, and its type: nothing read again.
bool NumeraMovimentoGravado(int IdMov, const TCabecalhoNumeracao& Cabecalho, bool AtualizaDocumentos, bool BancoConexao,
                            const QString& StatusProcessado = QString());
// The series counter (current company) the numbering of Cabecalho draws its number from by one
// statement when the counter exists; empty when it draws no number or takes another way.
QString ContadorNumeroMov(const TCabecalhoNumeracao& Cabecalho);
// "?" + the movement id modulo 1000 + "?!": where accounting texts wait for the number.
QString MontaMarcadorTexto(int IdMov);
// The type's main series.
QString SeriePrincipalTmv(const TTMV* Tmv);
