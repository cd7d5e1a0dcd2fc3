/*
 * Holds the queries behind the service records and applies their rules through dataset events.
 * Opening a query fills its company parameter, a new row gets its owner, date and number, and
 * posting or deleting a record first checks the user. Scrolling to another record rereads the
 * attachments once they are open, so they follow the current record. Changes are cached and
 * written with statements that CrmAtualizacao builds from column lists. The module publishes
 * itself in dmCRM, from which the forms take their data.
 */
#include "QDmCRM.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>

TdmCRM* dmCRM = nullptr;

namespace {

// The query is returned closed; its parameters must have values before it is opened.
TQXSQuery* CrmConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

// Builds the three write statements for a table. Keys CODCOLIGADA and ID give "WHERE CODCOLIGADA =
// :OLD_CODCOLIGADA AND ID = :OLD_ID". Chave must name at least one column, or the WHERE would have
// no condition, and a column left out of Colunas is never saved.
TUpdateSQL* CrmAtualizacao(QObject* Owner, const char* Nome, const QString& Tabela, const QStringList& Chave,
                           const QStringList& Colunas)
{
  auto* u = new TUpdateSQL(Owner);
  u->setObjectName(QString::fromLatin1(Nome));
  QStringList sets, params, onde;
  for (const QString& c : Colunas) {
    sets << c + QStringLiteral(" = :") + c;
    params << u':' + c;
  }
  // The OLD_ parameters carry the values from before the edit, so the row is found even if a key
  // column was changed.
  for (const QString& c : Chave)
    onde << c + QStringLiteral(" = :OLD_") + c;
  const QString where = QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND "));
  u->ModifySQL = QStringList{QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") +
                             sets.join(QStringLiteral(", ")) + where};
  u->InsertSQL =
      QStringList{QStringLiteral("INSERT INTO ") + Tabela + QStringLiteral(" (") + Colunas.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + u')'};
  u->DeleteSQL = QStringList{QStringLiteral("DELETE FROM ") + Tabela + where};
  return u;
}

// The comparison is exact, including upper and lower case, between the stored owner and the
// logged-in user code.
bool DoUsuarioAtual(TDataSet* D)
{
  return D->FieldByName(QStringLiteral("USUARIO"))->AsString() == QXSApplication()->GetCodUsuario();
}

}  // namespace

TdmCRM::TdmCRM(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmCRM"));
  qAtendimento = CrmConsulta(this, "qAtendimento", SQLBase());
  qAtendimento->RequestLive = true;
  qAtendimento->SetCachedUpdates(true);
  // The company is set at every opening, so a statement replaced by FiltraAtendimentos still gets
  // its parameter A.
  qAtendimento->BeforeOpen = [this](TDataSet*) {
    qAtendimento->ParamByName(QStringLiteral("A"))->SetAsInteger(CurrentCodColigada());
  };
  qAtendimento->OnNewRecord = [this](TDataSet* D) { AtendimentoNovo(D); };
  qAtendimento->BeforePost = [this](TDataSet* D) { AtendimentoAntesDeGravar(D); };
  qAtendimento->BeforeDelete = [this](TDataSet* D) { AtendimentoAntesDeExcluir(D); };
  // While the attachments are closed, moving through the list costs no extra query. qAnexo is
  // created further down, but this event cannot fire earlier because qAtendimento is not opened in
  // the constructor.
  qAtendimento->AfterScroll = [this](TDataSet*) {
    if (qAnexo->Active())
      ReabreAnexos();
  };
  updAtendimento =
      CrmAtualizacao(this, "updAtendimento", QStringLiteral("ZATENDIMENTOS"),
                     {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDATENDIMENTO")},
                     {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDATENDIMENTO"), QStringLiteral("USUARIO"),
                      QStringLiteral("DATAHORA"), QStringLiteral("TIPOATENDIMENTO"), QStringLiteral("CODCFO"),
                      QStringLiteral("CONTEUDO"), QStringLiteral("ASSUNTO"), QStringLiteral("STATUS")});
  qAtendimento->SetUpdateObject(updAtendimento);
  dsAtendimento = new TDataSource(this);
  dsAtendimento->setObjectName(QStringLiteral("dsAtendimento"));
  dsAtendimento->SetDataSet(qAtendimento);

  // Customers stored under company 0 are offered together with those of the current company.
  Lookcfo = CrmConsulta(this, "Lookcfo",
                        QStringLiteral("SELECT CODCFO, NOMEFANTASIA, EMAIL, TELEFONE FROM FCFO WHERE CODCOLIGADA = :A "
                                       "OR CODCOLIGADA = 0 ORDER BY NOMEFANTASIA"));
  LookTIPO =
      CrmConsulta(this, "LookTIPO",
                  QStringLiteral(
                      "SELECT CODIGO, DESCRICAO FROM ZTIPOATENDIMENTO WHERE CODCOLIGADA = :A ORDER BY DESCRICAO"));
  // These lists are opened once, with the company current at this moment; another company needs a
  // new module.
  for (TQXSQuery* q : {Lookcfo, LookTIPO}) {
    q->ParamByName(QStringLiteral("A"))->SetAsInteger(CurrentCodColigada());
    q->Open();
  }

  qAnexo = CrmConsulta(this, "qAnexo",
                       QStringLiteral("SELECT * FROM ZCRMANEXO WHERE IDMOV=:A AND CODCOLIGADA=:B ORDER BY ID"));
  qAnexo->RequestLive = true;
  qAnexo->SetCachedUpdates(true);
  qAnexo->BeforeOpen = [this](TDataSet*) {
    // Ties the attachments to the current record: on record 42 the query reads IDMOV = 42. While
    // the records are closed it uses 0, since there is no current row to ask.
    qAnexo->ParamByName(QStringLiteral("A"))
        ->SetAsInteger(qAtendimento->Active() ? qAtendimento->FieldByName(QStringLiteral("IDATENDIMENTO"))->AsInteger()
                                              : 0);
    qAnexo->ParamByName(QStringLiteral("B"))->SetAsInteger(CurrentCodColigada());
  };
  qAnexo->OnNewRecord = [this](TDataSet* D) { AnexoNovo(D); };
  updAnexo = CrmAtualizacao(this, "updAnexo", QStringLiteral("ZCRMANEXO"),
                            {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("ID")},
                            {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("ID"),
                             QStringLiteral("IMAGEM"), QStringLiteral("USUARIO"), QStringLiteral("DATA"),
                             QStringLiteral("DESCRICAO")});
  qAnexo->SetUpdateObject(updAnexo);
  // Set last, so if one of the lookups fails to open, the global does not point to a half-built
  // module.
  dmCRM = this;
}

TdmCRM::~TdmCRM()
{
  // The attachments are closed first, since they depend on the current service record.
  for (TQXSQuery* q : {qAnexo, qAtendimento, Lookcfo, LookTIPO})
    q->Close();
  // If another module has already taken over the global, it is left in place.
  if (dmCRM == this)
    dmCRM = nullptr;
}

QString TdmCRM::SQLBase() { return QStringLiteral("SELECT * FROM ZATENDIMENTOS WHERE CODCOLIGADA=:A"); }

void TdmCRM::FiltraAtendimentos(const QString& Condicao)
{
  qAtendimento->Close();
  // Condicao goes straight after the company condition, so it has to keep parameter A alone: " AND
  // STATUS='Aberto'" narrows the list within the company.
  qAtendimento->SetSQLText(SQLBase() + Condicao);
  qAtendimento->Open();
}

void TdmCRM::ReabreAnexos()
{
  // Opening again runs BeforeOpen, which picks up the number of the record that is current now.
  qAnexo->Close();
  qAnexo->Open();
}

void TdmCRM::AtendimentoNovo(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("USUARIO"))->SetAsString(QXSApplication()->GetCodUsuario());
  D->FieldByName(QStringLiteral("DATAHORA"))->SetAsDateTime(QDateTime::currentDateTime());
  // The number is drawn when the record is begun, not when it is saved, so attachments can refer
  // to it from the start.
  D->FieldByName(QStringLiteral("IDATENDIMENTO"))
      ->SetAsInteger(QXSAutoInc()->NextValueSistema(QStringLiteral("IDATENDIMENTO"), QStringLiteral("Z")));
  D->FieldByName(QStringLiteral("STATUS"))->SetAsString(QStringLiteral("Aberto"));
}

void TdmCRM::AtendimentoAntesDeGravar(TDataSet* D)
{
  // A new record passes because AtendimentoNovo has already entered the current user as its owner.
  if (DoUsuarioAtual(D))
    return;
  Application->MessageBox(QStringLiteral("Somente o usuário que criou este atendimento pode alterá-lo !"),
                          QStringLiteral("Aviso"), MB_OK | MB_ICONERROR);
  // Abort cancels the post without a second error message; the user has just seen the reason.
  Abort();
}

void TdmCRM::AtendimentoAntesDeExcluir(TDataSet* D)
{
  // Ownership is checked before the confirmation, so another user is refused without being asked.
  if (!DoUsuarioAtual(D)) {
    Application->MessageBox(QStringLiteral("Somente o usuário que criou este atendimento pode apagá-lo !"),
                            QStringLiteral("Aviso"), MB_OK | MB_ICONERROR);
    Abort();
  }
  // Any answer but OK cancels the deletion, including closing the box.
  if (Application->MessageBox(QStringLiteral("Confirma apagar ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    Abort();
}

void TdmCRM::AnexoNovo(TDataSet* D)
{
  // Links the attachment to the current service record; with the company and ID it forms the key
  // that updAnexo uses to find the row.
  D->FieldByName(QStringLiteral("IDMOV"))
      ->SetAsInteger(qAtendimento->FieldByName(QStringLiteral("IDATENDIMENTO"))->AsInteger());
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("USUARIO"))->SetAsString(QXSApplication()->GetCodUsuario());
  D->FieldByName(QStringLiteral("DATA"))->SetAsDateTime(QDateTime::currentDateTime());
  // Attachment IDs come from their own counter, separate from the one that numbers the service
  // records.
  D->FieldByName(QStringLiteral("ID"))
      ->SetAsInteger(QXSAutoInc()->NextValueSistema(QStringLiteral("GIMAGEM"), QStringLiteral("QX")));
}
