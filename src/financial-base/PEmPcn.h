#pragma once
#include "db/DbTypes.h"
#include "ui/Forms.h"
#include <QtCore/QString>
#include <QtCore/QStringList>

class EDatabaseError;
class TClientDataSet;
class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// The update object that writes a customer/supplier's defaults (FCFODEF) of a company: the
// row is located by the old company, customer/supplier company and code, and every column
// of the defaults is written. Each register of the defaults writes through it.
TUpdateSQL* AtualizacaoCfoDef(QObject* Owner, const char* Nome);
// An update object over Tabela: the row is located by the old values of Chave; Colunas
// are written (the insert also writes Chave and Extras).
TUpdateSQL* PcnAtualizacao(QObject* Owner, const char* Nome, const QString& Tabela, const QStringList& Chave,
                           const QStringList& Colunas, const QStringList& Extras = {});

// The registers of the financial module for the current company: customers/suppliers
// with their financial defaults, cash accounts with their defaults, document types with
// their accounting links, the link totals and the in-memory choice tables. One instance,
// fdmPcn, made at every company selection.
class TfdmPcn : public TDataModule {
  Q_OBJECT
public:
  explicit TfdmPcn(QObject* Owner = nullptr);
  ~TfdmPcn() override;

  // customers/suppliers
  TQXSQuery* qCfo = nullptr;
  TUpdateSQL* upsqlCfo = nullptr;
  TQXSQuery* qCfoDef = nullptr;
  TUpdateSQL* usqlCfoDef = nullptr;
  TQXSQuery* qCliFor = nullptr;
  TQXSQuery* tTipoCF = nullptr;
  // cash accounts
  TQXSQuery* qCtaCxa = nullptr;
  TUpdateSQL* updSQLCtaCxa = nullptr;
  TQXSQuery* qCtaCxaDef = nullptr;
  TUpdateSQL* updSQLCtaCxaDef = nullptr;
  TQXSQuery* qCxaContDeb = nullptr;
  TQXSQuery* qCxaContCred = nullptr;
  TUpdateSQL* updsqlCxaContDeb = nullptr;
  TUpdateSQL* updsqlCxaContCred = nullptr;
  TQXSQuery* qContaCxa = nullptr;
  TQXSQuery* LookCXA = nullptr;
  // bank accounts
  TQXSQuery* qConta = nullptr;
  TQXSQuery* qContaConveniada = nullptr;
  TQXSQuery* qCCorrente = nullptr;
  // banks and agencies
  TQXSQuery* qBan = nullptr;
  TQXSQuery* qAgencia = nullptr;
  TQXSQuery* qLookBanco = nullptr;
  TQXSQuery* qLookAgencia = nullptr;
  // document types and their links
  TQXSQuery* qTdo = nullptr;
  TQXSQuery* qTdoContDeb = nullptr;
  TQXSQuery* qTdoContCred = nullptr;
  // optional tables 1 to 5 (index 0 to 4) and their code lists
  TQXSQuery* tTabOp[5] = {};
  TQXSQuery* QTbPcn[5] = {};
  // table 2 with its links, saved in two phases
  TQXSQuery* QTb2 = nullptr;
  TUpdateSQL* uTabOp2 = nullptr;
  TQXSQuery* qTb2PcnContDeb = nullptr;
  TQXSQuery* qTb2PcnContCred = nullptr;
  TQXSQuery* qTb2PcnContRat = nullptr;
  TUpdateSQL* uTb2PcnDeb = nullptr;
  TUpdateSQL* uTb2PcnCred = nullptr;
  TUpdateSQL* uTb2PcnContRat = nullptr;
  // cost-centre links
  TQXSQuery* qCCuContDeb = nullptr;
  TQXSQuery* qCCuContCred = nullptr;
  TUpdateSQL* updsqlCCuDeb = nullptr;
  TUpdateSQL* updsqlCCuCred = nullptr;
  // lookups
  TQXSQuery* qLookFil = nullptr;
  TQXSQuery* qLookDep = nullptr;
  TQXSQuery* qLookCCu = nullptr;
  TQXSQuery* qCCusto = nullptr;
  TQXSQuery* qDepto = nullptr;
  TQXSQuery* LookCta = nullptr;
  TQXSQuery* qLookEvc = nullptr;
  TQXSQuery* LookDiarioPtg = nullptr;
  // entries
  TQXSQuery* qLan = nullptr;
  // in memory
  TClientDataSet* wTblTotais = nullptr;
  TClientDataSet* LookPagRec = nullptr;
  TClientDataSet* LookSeq = nullptr;
  TClientDataSet* tblCPMFAutomatico = nullptr;

  // Refreshes the debit (TipoConta 1) or credit (2) total of wTblTotais from the link
  // rows of DataSet for the link kind.
  void AtualizaTotais(TDataSet* DataSet, int TipoConta, int TipoContabil);
  // Deletes the apportionment rows, then the links, of the row current in DataSet
  // (kinds 200 to 204 and 212; others do nothing). Errors reach the caller.
  void ExcluiContabilizacao(TDataSet* DataSet, int TipoContabil);
  // Before an optional-table row is posted: a row being switched to not permit entries
  // is refused while the database still refers to its code (a trial deletion, always
  // rolled back); PERMITELANC then returns to 1.
  void VerificaPermiteLanc(TDataSet* DataSet, const QString& Tabela, const QString& CampoChave);
  // Reopens the document types and returns to the one that was current.
  void ReabreTipoDoc();
  // Writes the pending changes of the cash account, its defaults, its links and their
  // apportionment in one transaction (deletions first); nothing is written on failure.
  void GravaContaCaixa();
  // Writes the pending changes of the customer/supplier and of its financial defaults in
  // one transaction; nothing is written on failure and the changes stay pending.
  void GravaCliFor();
  // Writes the pending changes of the current cost centre's links and their apportionment
  // in one transaction (deletions first); nothing is written on failure.
  void GravaContasCCusto();
  // Cancels every pending change of table 2 and its links.
  void CancelaTb2();
  // Message of the last failed update in the save of table 2.
  QString MsgErroGravacao;
  // The update error of a link dataset (cash account, document type, cost centre).
  void ContUpdateError(TDataSet* DataSet, EDatabaseError& E, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);

private:
  int PermiteLancAnterior = 1;
  bool ExcluindoContab = false;
  bool FExclusaoPropria = false;
  void GravaTb2(bool Exclusao);
  void FinalizaTb2();
  void ReabreContasTb2();
  void Tb2ContUpdateRecord(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);
  void CfoNewRecord(TDataSet* DataSet);
  void CfoErro(TDataSet* DataSet, EDatabaseError& E, TUpdateKind Kind);
  void CfoDefNewRecord(TDataSet* DataSet);
  void CfoDefBeforePost(TDataSet* DataSet);
  void CtaCxaNewRecord(TDataSet* DataSet);
  void CtaCxaBeforePost(TDataSet* DataSet);
  void CtaCxaAfterScroll(TDataSet* DataSet);
  void CtaCxaBeforeDelete(TDataSet* DataSet);
  void CtaCxaAfterDelete(TDataSet* DataSet);
  void CxaContNewRecord(TDataSet* DataSet);
  void MontaUpdateCfo();
  void TdoNewRecord(TDataSet* DataSet);
  void TdoContNewRecord(TDataSet* DataSet);
};

extern TfdmPcn* fdmPcn;

// The referring table's text of a customer/supplier's engine message (the message itself
// when no known constraint is named).
QString TabelaReferenciaCliFor(const QString& Mensagem);
// The warning for a failed update of a customer/supplier.
QString MensagemErroCliFor(int Codigo, TUpdateKind Kind, const QString& Mensagem);
// The messages of a failed update of table 2 (the row; its links and apportionment).
QString MensagemErroTb2(int Codigo, const QString& Mensagem);
QString MensagemErroContaTb2(int Codigo, const QString& Mensagem);
// The warning for a failed link update (9729 by the dataset's tag; empty for other tags).
QString MensagemErroContabil(int Codigo, int Tag, const QString& Conta, const QString& Mensagem);
// The message of a cash account whose save failed.
QString MensagemErroContaCaixa(int Codigo, const QString& Mensagem);
// The warning for a cash account whose dependants could not be deleted.
QString MensagemContaCaixaEmUso(int Codigo, const QString& Mensagem);
// Stamps USUARIO with the current user and DATAALTERACAO with the working date.
void AtribuiUsuarioDataAlteracao(TDataSet* DataSet);
