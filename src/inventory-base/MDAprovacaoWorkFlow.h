#pragma once
#include "MDServicos.h"
#include <QtCore/QStringList>
#include <memory>

class IHostedObject;

// Sends movements for approval to the workflow module: opens a service record there for
// each movement, records the link in TMOVATEND and hands the record to the first task.
// The workflow module's automation servers are hosted classes registered by name.
class TAprovacaoMovimentoWorkFlow : public TDBServicesMovimento {
public:
  // Creates the three automation objects and reads the attendant of the context's user.
  TAprovacaoMovimentoWorkFlow(const QString& Contexto, TDatabase* Connection);
  ~TAprovacaoMovimentoWorkFlow() override;

  void AprovaMovimento(int IdMov);
  QString TextoSolicitacao(int IdMov);

  int CodColigadaAtendente() const { return FCodColigadaAtendente; }
  int CodLocal() const { return FCodLocal; }
  int CodAtendente() const { return FCodAtendente; }

private:
  void CriaObjetosWorkFlow();
  void CarregaAtendente();

  std::shared_ptr<IHostedObject> FRegra, FAtendente, FWorkFlow;
  int FCodColigadaAtendente = 0;
  int FCodLocal = 0;
  int FCodAtendente = 0;
};

// The movement list's approval command on the selected movements: the message it shows
// ("Nenhum Movimento foi Aprovado" or the count of approved ones).
QString AprovaMovimentosWorkFlow(const QString& Contexto, TDatabase* Connection, const QString& CodTmv,
                                 const QStringList& IdsMov);
// A new movement of a type with an approval group: approved unless it has an open record.
void AprovaNovoMovimentoWorkFlow(const QString& Contexto, TDatabase* Connection, const QString& CodTmv, int IdMov);
