#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <memory>

class IHostedObject;
class TValuesList;

// Rows of the mirrors: column name (upper case) to value.
using TLinhasContabeis = QList<QVariantMap>;

// The name the accounting module's entry service answers to, and its provider.
extern const char* const ServidorLancamentoContabil;
extern const char* const ProvedorLancamentoContabil;

// The client of the accounting module's entry service. Creating it connects to the service
// (registered by name as a hosted object); an unreachable service raises the connection
// error. The service receives, per entry, one call "ApplyUpdates" with the provider name
// and a map: "Parametros" (provider parameters), "Contexto" (context text), "Lancamento"
// (the entry), "qRatDb", "qRatCr", "qCCompl" (its debit and credit apportionments and
// complements); it raises on a rule it refuses.
class TUseLancamento {
public:
  TUseLancamento();
  ~TUseLancamento();

  // Column names of the mirrors.
  static QStringList CamposLancamento();
  static QStringList CamposRateio();

  // Submits every entry of the datasets, in the order company, date, branch, entry number.
  // Apportionments and complements are taken into batch 0.
  void ProcessaLancamentos(const QString& Sistema, int Lote, int ConsisteColigada, TValuesList& Contexto,
                           TLinhasContabeis& Complementos, TLinhasContabeis& RateiosCredito,
                           TLinhasContabeis& RateiosDebito, const TLinhasContabeis& Lancamentos);

private:
  std::shared_ptr<IHostedObject> FServidor;
};

// The mirror of one posting or reversal: every entry and apportionment written goes in a
// copy here, for the entry service's check (module parameter VerificarRegrasAmarracao) and
// for the reversal of a double-entry movement, which writes its entries from here.
class TMDRAContDataSets {
public:
  explicit TMDRAContDataSets(const QString& Contexto);

  void Esvazia();
  // One row with the values of the statement's parameters named as the mirror's columns.
  void AdicionaLancamento(const QVariantMap& Parametros);
  void AdicionaRateioDebito(const QVariantMap& Parametros);
  void AdicionaRateioCredito(const QVariantMap& Parametros);
  // With the check on, submits the mirrored rows to the entry service.
  void ValidaLancamentos();
  // Joins mirrored entries of one number into double entries.
  void JuntaPartidas();
  // Writes the mirrored entries (each with a new number) and their apportionments; a
  // failure is raised after the own transaction (if any) was rolled back. Colunas are
  // written on every entry besides the mirror's columns (the journal of a reversal).
  void GravaLancamentos(int Lote, const QVariantMap& Colunas = {});

  bool Verifica() const { return FVerifica; }
  const TLinhasContabeis& Lancamentos() const { return FLancamentos; }
  const TLinhasContabeis& RateiosDebito() const { return FRateiosDebito; }
  const TLinhasContabeis& RateiosCredito() const { return FRateiosCredito; }

private:
  QString FContexto;
  bool FVerifica = false;
  TLinhasContabeis FLancamentos, FRateiosDebito, FRateiosCredito, FComplementos;
};

// Registers the entry service of this installation: it checks that the accounts of each
// entry exist and take entries (analytic), and that the apportionments of each side add up
// to the entry's value.
void RegistraServicoLancamentoContabil();
