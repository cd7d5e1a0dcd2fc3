#pragma once
#include "ui/Forms.h"
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TDataSet;
class TDatabase;
class TQXSADOConnection;
class TQXSQuery;
class TQXSTable;
class TQXSDataSetProvider;
class TQXSClientDataSet;

// The least data-access components version the program runs with, and the one
// that the program's own data layer is installed as.
extern const QString VersaoMinimaMDAC;
extern const QString VersaoAcessoDados;
// The version is at least the minimum by its first two numbers (major, then
// minor).
bool VersaoMDACSuficiente(const QString& Versao, const QString& Minima = VersaoMinimaMDAC);
// Records the program's data layer as the installed data-access components when
// the machine names none.
void RegistraVersaoAcessoDados();

// Runs the work in a transaction of its own, committed at the end and rolled
// back (the failure raised again) when the work fails; inside a transaction
// already open, the work joins it.
void EmTransacao(TDatabase* Database, const std::function<void()>& Trabalho);

// Recurrence of an appointment as it was before an edit.
class TDadosComp {
public:
  QDateTime DataInicial;
  QDateTime DataFinal;
  int Periodicidade = 0;
  int Incremento = 0;
  QString DiasSemana;
  int Dia = 1;
};

// The days of a recurrence from Inicial to Final: 0 once, 1 every Incremento days, 2 on the
// weekdays marked "*" in DiasSemana (Monday first) every Incremento weeks, 3 on day Dia (the
// month's last day when shorter) every Incremento months. Primeira: only the first day found.
QList<QDate> DatasAgenda(const QDate& Inicial, const QDate& Final, int Periodicidade, int Incremento,
                         const QString& DiasSemana, int Dia, bool Primeira = false);

// The framework's shared services without a data module of their own: the
// service ADO connection, the supervisors' permission listing, the mail
// parameters, queue and sent mails, the job queue and kinds, the report groups
// and the appointments. Its datasets run on the database "ZOVIZER"; their
// parameters are filled at each open from the session.
class TdmPlenorb : public TDataModule {
  Q_OBJECT
public:
  explicit TdmPlenorb(QObject* Owner = nullptr);
  ~TdmPlenorb() override;

  // The start-up creator: checks the installed data-access components first and
  // ends the program when they are older than VersaoMinimaMDAC.
  static TdmPlenorb* Cria(QObject* Owner);

  // The company dataset of the global data module (master of MailParams).
  void SetColigada(TDataSet* Coligada);
  // The connection that follows ADOUnion: it takes its connection string when
  // ADOUnion connects and is closed when ADOUnion disconnects.
  void SetConexaoSecundaria(TQXSADOConnection* Conexao);

  TQXSADOConnection* ADOUnion;
  TQXSQuery* qPermisUsr;
  TQXSDataSetProvider* pvPermisUsr;
  TQXSClientDataSet* cdsPermisUsr;
  TQXSQuery* MailParams;
  TQXSQuery* MailParamsGlobal;
  TQXSQuery* FilaMail;
  TQXSQuery* SendMail;
  TQXSQuery* SendMailAttach;
  TQXSQuery* FilaProcessos;
  TQXSQuery* TiposProcessos;
  TQXSTable* GrupoRel;
  TQXSTable* Compromisso;
  TQXSQuery* AgendaData;
  TQXSQuery* CompData;
  TDadosComp* DadosComp;

  // The permission listing's statement for the database kind (Oracle has its
  // own form).
  static QString SQLPermisUsr(bool Oracle);
  // Text shown for a job status (0 or empty, 1, -1; anything else blank).
  static QString TextoStatusJob(const QVariant& Status);
  // The next report-group id, drawn from the numbering counter kept above the
  // table's largest id.
  static int ProximoGrupoRel(TDatabase* Database);

  // The appointment datasets (Compromisso, AgendaData, CompData), opened by the first user
  // and closed by the last.
  void AtivaAgenda();
  void DesativaAgenda();

private:
  void ADOUnionAfterConnect();
  void ADOUnionAfterDisconnect();
  void MailParamsBeforePost(TDataSet* DataSet);
  void SendMailBeforeOpen(TDataSet* DataSet);
  void SendMailBeforeDelete(TDataSet* DataSet);
  void GrupoRelBeforeDelete(TDataSet* DataSet);
  TQXSQuery* NewQuery(const char* Name, const QStringList& SQL, bool Live);
  // appointments
  static TQXSTable* NovaTabelaCompromisso(TdmPlenorb* Dm);
  void LigaCompromisso();
  void CompromissoNewRecord(TDataSet* DataSet);
  void CompromissoBeforeEdit(TDataSet* DataSet);
  void CompromissoBeforePost(TDataSet* DataSet);
  void CompromissoAfterPost(TDataSet* DataSet);
  void CompromissoAfterDelete(TDataSet* DataSet);
  void CompromissoGrava(int Kind, const std::function<void()>& Escrita);
  void GravaOcorrencias();
  void ExcluiOcorrencias();
  void PosicionaAgenda(int Id, bool Reabre);
  bool FGerouAgenda = false;
  int FIdExcluido = 0;
  TQXSADOConnection* FSecundaria = nullptr;
};

// The program's service data module (created first at start-up).
extern TdmPlenorb* dmPlenorb;
