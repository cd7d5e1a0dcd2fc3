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
  // Rows 24 and 25: the start and end of the accounting period (company 0's when the
  // company has none); the end is 31 December of this year when absent.
  QDate InicioPeriodo;
  QDate FimPeriodo;
  // Row 90: entries on or before it are refused; the day before the period start when absent.
  QDate DataFechamento;
  // Rows 26 and 27: every generated line needs a cost centre when both are on.
  bool UsaCentroCusto = false;
  bool CentroCustoObrigatorio = false;
  // Row 29: values are also kept in a second currency; row 44 names it.
  bool SegundaMoeda = false;
  QString CodSegundaMoeda;
  // Row 42: no per-branch debit and credit totals.
  bool SemSaldoPorFilial = false;
  // Row 43: a posting needs a standard history; row 98: a history or its complement.
  bool HistoricoObrigatorio = false;
  bool HistoricoOuComplementoObrigatorio = false;
  // Row 78: separator of codes ("-" when blank); row 79: currency symbol; row 94.
  QString Separador;
  QString SimboloMoeda;
  QString Caractere94;
  // Row 106: a line's branch must be the document's; 107 and 108: journal numbering.
  bool FilialDoDocumento = false;
  bool PeriodosDiarioFechados = false;
  int TamanhoSequenciaDiario = 0;
  // Row 110: the second currency comes from the accounts.
  bool MultiplasMoedas = false;
  // Row 138 of company 0 (INTEIRO 1).
  bool Flag138Global = false;
  // The logged-in user's permitted entry period and whether the user may not change dates.
  QDate InicioPeriodoUsuario;
  QDate FimPeriodoUsuario;
  bool BarraAlteracaoData = false;
  // Every other row below 146, kept by its id: INTEIRO as a flag and as a number, and TEXTO.
  bool Flag[146] = {};
  int Inteiro[146] = {};
  QString Texto[146];
  // Rows 10 to 19 and 123 to 132 by the character "0" to "9"; rows 30 to 39 likewise and
  // rows 55 to 66 by 1 to 12 (index 0 to 11): these two keep what an earlier load read
  // until a row overwrites them.
  QString Textos2[10];
  QString Textos5[10];
  int Inteiros3[10] = {};
  QString Textos55[12];
  // The company the record was loaded for (-1: never loaded).
  int CodColigada = -1;
};

// The accounting user setup: each user's permitted entry period, kept in the user's
// preferences of system "C".
class TRAUserSetup {
public:
  // The texts of the period (the accounting period's when the user has none) and whether
  // the user may not change dates, for the current company.
  void LePeriodoUsuario(const QString& CodUsuario, QString& Inicio, QString& Fim, bool& Bloqueado);
};
TRAUserSetup* RAUserSetup();

TRegParams& ParametrosContabeis();

// Loads the record for the company (the current one when negative) and the logged-in
// user's entry period; true when any of rows 0 to 9 has a text or row 97 is on. A
// database error propagates; an entry period that is no date raises.
bool CarregaParametrosContabeis(int CodColigada = -1);

// Whether a history text holds a macro ("#" or "@").
bool HistoricoTemMacro(const QString& Texto);
// The purchase and sale currencies of an accounting account; empty when not found.
void MoedaCompraConta(int CodColigada, const QString& CodConta, QString& Moeda);
void MoedaVendaConta(int CodColigada, const QString& CodConta, QString& Moeda);
// " (NOLOCK) " on Microsoft SQL Server, else empty.
void SQLNoLockCondicional(QString& Texto);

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
