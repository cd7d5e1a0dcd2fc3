#pragma once
#include "db/DbTypes.h"
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QString>
#include <exception>

class TDataSet;
class TField;
class TQXSQuery;
class TQXSWorkTable;
class TUpdateSQL;

// The accounting events registry: the event header, its items, generated items and
// journal default, all in cached updates until Salvar writes them in one transaction;
// the rules of each row, the numbering of new rows and the seven lookup lists.
class TdmEventCont : public TDataModule {
  Q_OBJECT
public:
  explicit TdmEventCont(QObject* Owner = nullptr);
  ~TdmEventCont() override;

  TQXSQuery* qEvc = nullptr;
  TQXSQuery* qItmEvc = nullptr;
  TQXSQuery* qItmEvcGer = nullptr;
  TQXSQuery* qDiarioDefault = nullptr;
  TQXSQuery* qFormula = nullptr;
  TQXSQuery* qLookDiarioPtg = nullptr;
  TUpdateSQL* updEvc = nullptr;
  TUpdateSQL* updItmEvc = nullptr;
  TUpdateSQL* updItmEvcGer = nullptr;
  TUpdateSQL* updDiarioDefault = nullptr;
  // Lookup lists (CODIGO, DESCRICAO).
  TQXSWorkTable* tbDefaultConta = nullptr;
  TQXSWorkTable* tbDefaultContaGer = nullptr;
  TQXSWorkTable* tbTipoLancamento = nullptr;
  TQXSWorkTable* tbOrigemConta = nullptr;
  TQXSWorkTable* tbOrigemContaGer = nullptr;
  TQXSWorkTable* tbIncidencia = nullptr;
  TQXSWorkTable* tbOrigemDiario = nullptr;

  // Next CODEVENTO of a company, drawn from the company's counter of system "T".
  int ProximoCodEvento(int CodColigada);
  // Posts pending edits and writes the four datasets; a failure is shown, not raised,
  // and leaves every change pending.
  bool Salvar();
  void Cancelar();
  // The text of the last update error of the header during the running save.
  QString MensagemErro() const { return FMsgErro; }
  // True during the save's first stage, which writes only deletions.
  bool PrimeiraEtapa() const { return FEtapa1; }

  virtual void PreencheListas() = 0;
  // Copies the current event (or every event, Todos) to another company.
  virtual void CopiaParaColigada(int ColigadaOrigem, int ColigadaDestino, bool Sobrepor, bool Todos);
  // Copies the current event to a company under a number; each call has its own
  // connection and transaction.
  void CopiaEventoPara(int ColigadaDestino, int NumEvento, bool Sobrepor, const QString& Nome);
  // Copies the current event within the session's company.
  void CopiaEvento(int NumEvento, const QString& Nome);

  QString CodAplicacao() const;

protected:
  virtual void qEvcNewRecord(TDataSet* D);
  virtual void qEvcBeforePost(TDataSet* D);
  void UpdateRecordEmDuasEtapas(TDataSet* D, TUpdateKind Kind, TUpdateAction& Action);
  // Replaces the rows of a list by Linhas ("code=text").
  void PreencheLista(TQXSWorkTable* Lista, const QList<QPair<QVariant, QString>>& Linhas);

public:
  // The text of a code in a lookup list (empty when the list lacks it).
  QString TextoLista(TQXSWorkTable* Lista, const QVariant& Codigo) const;

protected:
private:
  void qEvcAfterOpen(TDataSet* D);
  void qEvcBeforeCancel(TDataSet* D);
  void qEvcBeforeDelete(TDataSet* D);
  void qEvcAfterScroll(TDataSet* D);
  void qEvcUpdateError(const std::exception& E);
  void qItmEvcAfterOpen(TDataSet* D);
  void qItmEvcBeforeInsert(TDataSet* D);
  void qItmEvcNewRecord(TDataSet* D);
  void qItmEvcBeforePost(TDataSet* D);
  void qItmEvcBeforeCancel(TDataSet* D);
  void qItmEvcBeforeDelete(TDataSet* D);
  void qItmEvcAfterScroll(TDataSet* D);
  void qItmEvcAfterEdit(TDataSet* D);
  void qItmEvcGerAfterOpen(TDataSet* D);
  void qItmEvcGerBeforeInsert(TDataSet* D);
  void qItmEvcGerNewRecord(TDataSet* D);
  void qItmEvcGerBeforePost(TDataSet* D);
  void qItmEvcGerAfterEdit(TDataSet* D);
  void qDiarioDefaultNewRecord(TDataSet* D);
  void qDiarioDefaultAfterEdit(TDataSet* D);
  void CabecalhoEmEdicao();
  void AbreDetalhes(bool Forcar);
  void FiltraItensGerados();

  int FProxItem = 1;
  int FProxItemGer = 1;
  bool FEtapa1 = false;
  bool FPropagando = false;
  bool FExcluindoEvento = false;
  QString FMsgErro;
  QHash<const TQXSWorkTable*, QHash<QString, QString>> FTextos;
};
