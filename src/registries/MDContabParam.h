#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include <functional>

// The accounting module's parameters of the current company, read from CPARAM
// (CODCOLIGADA, ID, TEXTO, INTEIRO); one record for the process.
struct TRegParams {
  // Row 41: accounts of company 0 serve every company.
  bool PlanoContasCompartilhado = false;
  // Row 68: standard-history codes are kept with leading zeros.
  bool HistoricoComZeros = false;
  // Row 97: codes are typed without masks.
  bool SemMascaras = false;
  // Rows 0 to 9 and 113 to 122: the masks of accounting and of management accounts, by
  // the first character ("0" to "9") of the typed code.
  QString MascaraConta[10];
  QString MascaraGerencial[10];
  // Rows 24 and 25: the start and end of the entry period (company 0's when the company has none).
  QDate InicioPeriodo;
  QDate FimPeriodo;
  // The company the record was loaded for (-1: never loaded).
  int CodColigada = -1;
};

TRegParams& ParametrosContabeis();

// Loads the record for the company (the current one when negative); true when any
// chart-of-accounts mask is filled or row 97 is on. A database error propagates.
bool CarregaParametrosContabeis(int CodColigada = -1);

// The mask for a typed accounting or management account code: the one of its first
// character, else the one of "0"; empty when none is kept.
QString MascaraContaContabil(const QString& Codigo);
QString MascaraContaGerencial(const QString& Codigo = QString());

// A field of the accounting account (CCONTA) or management account (CGERENCIA) of
// (company, code) as text, read through a cache; empty when there is no such account.
QString GetCampoContaContabil(int CodColigada, const QString& CodConta, const QString& Campo);
QString GetCampoContaGerencial(int CodColigada, const QString& CodConta, const QString& Campo);
// Forgets the rows kept by the two readers (accounts saved elsewhere are read again).
void LimpaCacheContas();

// The filter of the management-account lists of the registries: the company's analytic
// accounts, and those of company 0 when Global is set.
QString FiltroContaGerencial(int CodColigada, bool Global);

// Whether the management accounts of company 0 serve every company (a financial
// parameter; installed by the financial module, none: they do not).
extern std::function<bool()> ContaGerencialGlobal;
