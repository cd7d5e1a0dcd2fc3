#pragma once
#include "PEmCfo.h"
#include "db/TDataSet.h"
#include <QtCore/QList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

// The whole customer/supplier record: the row, its satellites, its per-company defaults
// (FCFODEF) and its detail datasets, kept as cached changes and written together, in one
// transaction, by GravaCliFor. Adds the lookups of the forms, the optional fields of the
// financial parameters, the copy of the main address and the change of kind.
class TCampoComplementarCalc;
class TDataSource;
class TQXSWorkTable;

class TdmCFOExt : public TdmCFO {
  Q_OBJECT
public:
  explicit TdmCFOExt(QObject* Owner = nullptr);
  ~TdmCFOExt() override;

  TQXSQuery* CfoDef = nullptr;
  TUpdateSQL* UpdateCfoDef = nullptr;

  // The detail datasets of contacts, payment data, tributes, state registrations,
  // accounting links and allocations; each is written by the save once it exists.
  TQXSQuery* Contato = nullptr;
  TQXSQuery* ContatoCompl = nullptr;
  TQXSQuery* ContatoPT = nullptr;
  TQXSQuery* DadosPgto = nullptr;
  TQXSQuery* qTrbCfo = nullptr;
  TQXSQuery* qInscST = nullptr;
  TUpdateSQL* UpdateContato = nullptr;
  TUpdateSQL* UpdateContatoPT = nullptr;
  TUpdateSQL* UpdateDadosPgto = nullptr;
  TUpdateSQL* UpdateTrbCfo = nullptr;
  TUpdateSQL* UpdateInscST = nullptr;
  TUpdateSQL* UpdateRateio = nullptr;
  TUpdateSQL* usRatCCu = nullptr;
  TUpdateSQL* usRatDep = nullptr;
  TQXSQuery* CfoContDebCli = nullptr;
  TQXSQuery* CfoContCredCli = nullptr;
  TQXSQuery* CfoContDebFor = nullptr;
  TQXSQuery* CfoContCredFor = nullptr;
  TQXSQuery* CfoRateio = nullptr;
  TQXSQuery* qRatCcu = nullptr;
  TQXSQuery* qRatDep = nullptr;
  // The payment forms (Codigo, Descricao) and account kinds offered for payment data.
  TQXSWorkTable* wtFormaPag = nullptr;
  TQXSWorkTable* wtTipoConta = nullptr;
  // One row each: the sum of the cost-centre / department percentages and what lacks to 100.
  TQXSWorkTable* wtTotalRatCcu = nullptr;
  TQXSWorkTable* wtTotalRatDep = nullptr;
  TDataSource* dsTotalRatCCu = nullptr;
  TDataSource* dsTotalRatDep = nullptr;

  TQXSQuery* LookTcf = nullptr;
  TQXSQuery* LookFTB[5] = {};
  TQXSQuery* LookHistP = nullptr;
  TQXSQuery* LookCConta = nullptr;
  TQXSQuery* LookCGerencia = nullptr;
  TQXSQuery* LookDMunicipio = nullptr;
  TQXSQuery* LookTdo = nullptr;
  TQXSQuery* LookCPG = nullptr;
  TQXSQuery* LookRPR = nullptr;
  TQXSQuery* LookCxa = nullptr;
  TQXSQuery* LookFBanco = nullptr;
  TQXSQuery* LookEtd = nullptr;
  TQXSQuery* LookEstadoCivil = nullptr;
  TQXSQuery* LookTipoRua = nullptr;
  TQXSQuery* LookTipoBairro = nullptr;
  TQXSQuery* LookVendas = nullptr;
  // The company's service-tax regimes and the fuel-trade kinds (CODIGO, DESCRICAO).
  TQXSWorkTable* cRegimeISSEmpresa = nullptr;
  TQXSWorkTable* cTipoOpCombustivel = nullptr;

  bool AplicandoExclusoes = false;
  int ProximoIdContato = 0;
  int ProximoIdPgto = 0;
  // Lists open that show rows only: while there is one, a detail that no window holds open
  // is not read for each row the list passes.
  int ListasSemDetalhes = 0;
  // Asks a yes/no question: the module puts the text in Resposta, the handler returns
  // the dialog's result there (6 for Yes).
  std::function<void(QObject* Sender, QVariant& Resposta)> OnPergunta;
  // Computes the contacts' calculated complementary fields when installed; none by default.
  std::unique_ptr<TCampoComplementarCalc> CalculoCompl;

  QString GetSQLCliFor() override;
  // Writes the key of the customer/supplier into every detail row that holds another.
  virtual void PropagaChave();
  // Writes the cached changes: deletions first (details before the row), then the rest.
  virtual void AplicaAtualizacoes();
  // Reads again the seller and representative names the rows show.
  virtual void AtualizaNomesVendas();

  // Saves the row and every detail in one transaction (joining one already open): a
  // failure writes nothing, keeps every cached change and leaves the row in edit.
  void GravaCliFor();
  void ConfiguraCampos();
  void CopiaEndereco(const QString& TipoRua, const QString& TipoBairro);
  void AlteraPagRec();
  void ConsisteEstado();
  void ConsisteCodReceita(TDataSet* DataSet, const QString& CodReceita);
  void AtualizaTributos();
  // The columns of a contact that its update writes besides the key.
  static QStringList ColunasContato();
  void ValidaCgc(TField* Campo) override;
  // Copies the current customer/supplier, or with Todos every row of CliFor, into the
  // company Coligada with the rows of its open details; each one is written whole or not at
  // all. With Todos the failures are asked about as they come and listed in LOGTEXTO.TXT.
  void CopiaCliForColigada(int Coligada, bool Todos);
  // The error list of a copy of every row.
  static QString ArquivoLogCopia();

protected:
  void ConfiguraCamposCliFor() override;
  void CliForNewRecord(TDataSet* D) override;
  void CliForBeforePost(TDataSet* D) override;
  void CliForAfterCancel(TDataSet* D) override;
  void CliForAfterScroll(TDataSet* D) override;
  // The datasets written by each pass, in their order (those not made yet are skipped).
  virtual QList<TQXSQuery*> OrdemExclusoes() const;
  virtual QList<TQXSQuery*> OrdemGravacao() const;
  // The details reopened with the row and discarded with its cancel.
  virtual QList<TQXSQuery*> Detalhes() const;

private:
  void AtualizaRegistro(TDataSet* D, TUpdateKind Kind, TUpdateAction& Action);
  // Puts the customer/supplier row into edit, so that a change of a detail alone is saved.
  void MarcaCliFor(const char* Campo = "NOME");
  void CriaContatosEPagamentos(const TUpdateRecordEvent& Atualiza);
  void CriaVinculosContabeis(const TUpdateRecordEvent& Atualiza);
  void AbreDetalhes();
  void CriaLookupsDetalhes();
  void TotalizaRateio(TQXSQuery* Rateio);
  void AplicaConfiguracao();
  void Filtra(bool Remove);
  // The current row into Coligada, in a transaction of its own.
  void CopiaCliFor(int Coligada);
  bool FConfigurado = false;
  bool FPropagando = false;
  QString FFiltros[3];
};

// The module of the current company; nullptr when none exists.
TdmCFOExt* dmCFOExt();

// Its creator and the services of the main window.
void RegistraCliFor();
