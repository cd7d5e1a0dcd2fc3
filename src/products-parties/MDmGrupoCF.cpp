/*
 * Maintains groups of customers/suppliers, with their members and product prices, in cached
 * updates. A change to a member or price first passes through DetalheMuda, which puts the current
 * group in edit, so that saving or cancelling the group settles its details too. Posting the group
 * posts details still being edited and applies the pending caches in one call; cancelling empties
 * them. Deleting removes prices, members and group in one transaction. The details follow the
 * current group by being reopened when it changes, and their lookup lists have to be open before
 * them.
 */
#include "MDmGrupoCF.h"
#include "MDParametros.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "MDdmTabFat.h"
#include "db/TUpdateSQL.h"

TdmGrupoCF* dmGrupoCF = nullptr;

namespace {

// With an update object the query is editable and its changes wait in the cache until applied;
// without one, as for the two lookup lists, it is for reading.
TQXSQuery* GrupoConsulta(QObject* Owner, const QString& Nome, const QString& SQL, TUpdateSQL* Atualiza)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  if (Atualiza) {
    q->RequestLive = true;
    q->SetCachedUpdates(true);
    q->SetUpdateObject(Atualiza);
  }
  return q;
}

TUpdateSQL* GrupoComandos(QObject* Owner, const QString& Nome, const QString& Tabela, const QStringList& Colunas,
                          const QStringList& Chave)
{
  auto* u = new TUpdateSQL(Owner);
  u->setObjectName(Nome);
  ComandosAtualizacao(u, Tabela, Colunas, Chave);
  return u;
}

// Adds a text field that shows Resultado from the row of Origem with the same Chave, a column
// named alike on both sides. Origem's pointer is stored, so it must already exist here, and it
// must be open for a value to be found.
void GrupoLookup(TDataSet* D, const char* Nome, const QString& Legenda, TDataSet* Origem, const char* Chave,
                 const char* Resultado, int Tamanho)
{
  auto* f = new TStringField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->FieldKind = fkLookup;
  f->Size = Tamanho;
  f->DisplayLabel = Legenda;
  f->LookupDataSet = Origem;
  f->KeyFields = QString::fromLatin1(Chave);
  f->LookupKeyFields = QString::fromLatin1(Chave);
  f->LookupResultField = QString::fromLatin1(Resultado);
  f->SetDataSet(D);
}

// Without parameters the answer is no, which keeps the lists to the current company.
bool GrupoCfoGlobal()
{
  TPECXParametros* p = ParametrosPecuno();
  return p && p->AceitaCfoGlobal;
}

// Without parameters the product list is not narrowed to the last level.
bool GrupoSoUltimoNivel()
{
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p && p->OpcaoMascProd() == 1;
}

bool GrupoEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

}  // namespace

// There are two company parameters because group and member may belong to different companies:
// CODCOLGRUPO is the group's, CODCOLIGADA limits the member's. For company 3, Global brings
// members of companies 3 and 0; otherwise those of 3 alone.
QString TdmGrupoCF::SQLMembros(bool Global)
{
  return QStringLiteral(
             "SELECT A.*, B.NOMEFANTASIA FROM TCFOGRUPOCF A, FCFO B WHERE A.CODCOLCFO=B.CODCOLIGADA AND "
             "A.CODCFO=B.CODCFO AND A.GRUPOCF=:GRUPOCF AND A.CODCOLIGADA=:CODCOLGRUPO") +
         (Global ? QStringLiteral(" AND (B.CODCOLIGADA=:CODCOLIGADA OR B.CODCOLIGADA = 0) ORDER BY B.CODCFO")
                 : QStringLiteral(" AND B.CODCOLIGADA=:CODCOLIGADA ORDER BY B.CODCFO"));
}

// Covers the same companies as SQLMembros does for the same Global, so that a member shown can be
// found in this list.
QString TdmGrupoCF::SQLLookCfo(bool Global)
{
  return QStringLiteral("SELECT CODCOLIGADA,CODCFO, NOMEFANTASIA FROM FCFO B (NOLOCK)") +
         (Global ? QStringLiteral(" WHERE (B.CODCOLIGADA=:CODCOLIGADA OR B.CODCOLIGADA = 0) ORDER BY B.NOME")
                 : QStringLiteral(" WHERE (B.CODCOLIGADA=:CODCOLIGADA) ORDER BY B.NOME"));
}

// PrecoAntesDeGravar searches this list, so UltimoNivel also decides which products can receive a
// price.
QString TdmGrupoCF::SQLLookProduto(bool UltimoNivel)
{
  return QStringLiteral("SELECT IDPRD,CODIGOPRD,NOMEFANTASIA FROM TPRD WHERE CODCOLIGADA = :CODCOLIGADA ") +
         (UltimoNivel ? QStringLiteral(" AND ULTIMONIVEL = 1") : QString()) + QStringLiteral(" ORDER BY CODIGOPRD");
}

TdmGrupoCF::TdmGrupoCF(QObject* Owner) : TDataModule(Owner)
{
  setObjectName(QStringLiteral("dmGrupoCF"));
  dmGrupoCF = this;
  usGRUPOCF = GrupoComandos(this, QStringLiteral("usGRUPOCF"), QStringLiteral("TGRUPOCF"),
                            {QStringLiteral("CODCOLIGADA"), QStringLiteral("GRUPOCF"), QStringLiteral("DESCRICAO")},
                            {QStringLiteral("CODCOLIGADA"), QStringLiteral("GRUPOCF")});
  // A member is nothing but its key: the four columns written are the four that identify it.
  usCFOGRUPOCF = GrupoComandos(this, QStringLiteral("usCFOGRUPOCF"), QStringLiteral("TCFOGRUPOCF"),
                               {QStringLiteral("CODCOLIGADA"), QStringLiteral("GRUPOCF"), QStringLiteral("CODCOLCFO"),
                                QStringLiteral("CODCFO")},
                               {QStringLiteral("CODCOLIGADA"), QStringLiteral("GRUPOCF"), QStringLiteral("CODCOLCFO"),
                                QStringLiteral("CODCFO")});
  // PRECOVENDA is the one column here outside the key. CODIGOPRD and NOMEFANTASIA, which the query
  // also reads, belong to TPRD and are left out.
  usPRDGRUPOCF = GrupoComandos(this, QStringLiteral("usPRDGRUPOCF"), QStringLiteral("TPRDGRUPOCF"),
                               {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD"), QStringLiteral("GRUPOCF"),
                                QStringLiteral("PRECOVENDA")},
                               {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD"), QStringLiteral("GRUPOCF")});

  qGRUPOCF = GrupoConsulta(this, QStringLiteral("qGRUPOCF"),
                           QStringLiteral("SELECT * FROM TGRUPOCF WHERE CODCOLIGADA=:CODCOLIGADA ORDER BY GRUPOCF"),
                           usGRUPOCF);
  qGRUPOCF->BeforeOpen = [this](TDataSet*) {
    qGRUPOCF->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  qGRUPOCF->AfterOpen = [](TDataSet* D) {
    TField* codigo = D->FieldByName(QStringLiteral("GRUPOCF"));
    codigo->Required = true;
    codigo->DisplayLabel = QStringLiteral("Código");
    D->FieldByName(QStringLiteral("DESCRICAO"))->DisplayLabel = QStringLiteral("Descrição");
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->Visible = false;
  };
  qGRUPOCF->OnNewRecord = [this](TDataSet* D) { GrupoNovo(D); };
  qGRUPOCF->BeforePost = [this](TDataSet* D) { GrupoAntesDeGravar(D); };
  qGRUPOCF->AfterPost = [this](TDataSet*) { GrupoGravado(); };
  qGRUPOCF->AfterCancel = [this](TDataSet*) { GrupoCancelado(); };
  qGRUPOCF->BeforeDelete = [this](TDataSet* D) { GrupoAntesDeExcluir(D); };
  qGRUPOCF->AfterDelete = [this](TDataSet*) { GrupoExcluido(); };
  qGRUPOCF->AfterScroll = [this](TDataSet*) { GrupoRolou(); };

  // The two lists are created ahead of the detail queries because GrupoLookup stores their
  // pointers. The false passed here is provisional: AbreDetalhes sets the SQL again from the
  // parameters before opening.
  LookCfo = GrupoConsulta(this, QStringLiteral("LookCfo"), SQLLookCfo(false), nullptr);
  LookCfo->BeforeOpen = [this](TDataSet*) {
    LookCfo->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  LookProduto = GrupoConsulta(this, QStringLiteral("LookProduto"), SQLLookProduto(false), nullptr);
  LookProduto->BeforeOpen = [this](TDataSet*) {
    LookProduto->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };

  qCFOGRUPOCF = GrupoConsulta(this, QStringLiteral("qCFOGRUPOCF"), SQLMembros(false), usCFOGRUPOCF);
  GrupoLookup(qCFOGRUPOCF, "LookNOMEFANTASIA", QStringLiteral("Nome Fantasia"), LookCfo, "CODCFO", "NOMEFANTASIA", 60);
  qCFOGRUPOCF->BeforeOpen = [this](TDataSet*) { ParametrosDetalhe(qCFOGRUPOCF); };
  qCFOGRUPOCF->OnNewRecord = [this](TDataSet* D) { MembroNovo(D); };
  qCFOGRUPOCF->BeforePost = [this](TDataSet* D) { MembroAntesDeGravar(D); };

  qPRDGRUPOCF = GrupoConsulta(this, QStringLiteral("qPRDGRUPOCF"),
                              QStringLiteral("SELECT A.*, B.CODIGOPRD, B.NOMEFANTASIA FROM TPRDGRUPOCF A, TPRD B WHERE "
                                             "A.CODCOLIGADA=B.CODCOLIGADA AND A.IDPRD=B.IDPRD AND "
                                             "A.CODCOLIGADA=:CODCOLIGADA AND A.GRUPOCF=:GRUPOCF ORDER BY B.CODIGOPRD"),
                              usPRDGRUPOCF);
  GrupoLookup(qPRDGRUPOCF, "LookCODIGOPRD", QStringLiteral("Código do Produto"), LookProduto, "IDPRD", "CODIGOPRD", 30);
  GrupoLookup(qPRDGRUPOCF, "LookNOMEFANTASIA", QStringLiteral("Nome Fantasia"), LookProduto, "IDPRD", "NOMEFANTASIA",
              100);
  qPRDGRUPOCF->BeforeOpen = [this](TDataSet*) { ParametrosDetalhe(qPRDGRUPOCF); };
  qPRDGRUPOCF->AfterOpen = [](TDataSet* D) {
    TCacheParItemGerais* p = ParametrosGeraisAtuais();
    // Decimal places of the price: 2 gives ",0.00" and 4 gives ",0.0000". A negative number counts
    // as 0, and without parameters 2 is used.
    const int casas = p ? p->NumDecValores() : 2;
    D->FieldByName(QStringLiteral("PRECOVENDA"))->DisplayFormat = QStringLiteral(",0.") + QString(qMax(casas, 0), u'0');
  };
  qPRDGRUPOCF->OnNewRecord = [this](TDataSet* D) { PrecoNovo(D); };
  qPRDGRUPOCF->BeforePost = [this](TDataSet* D) { PrecoAntesDeGravar(D); };

  // Inserting, editing and deleting a detail go through DetalheMuda before they happen, so an
  // exception there stops them.
  for (TQXSQuery* q : {qCFOGRUPOCF, qPRDGRUPOCF}) {
    q->BeforeInsert = [this](TDataSet* D) { DetalheMuda(D); };
    q->BeforeEdit = [this](TDataSet* D) { DetalheMuda(D); };
    q->BeforeDelete = [this](TDataSet* D) { DetalheMuda(D); };
  }
}

TdmGrupoCF::~TdmGrupoCF()
{
  if (dmGrupoCF == this)
    dmGrupoCF = nullptr;
}

void TdmGrupoCF::AbreGrupos()
{
  if (!qGRUPOCF->Active())
    qGRUPOCF->Open();
}

// The lists open before the details that look values up in them. SQL is set on closed queries
// alone, so changed parameters take effect after FechaDetalhes and a new call.
void TdmGrupoCF::AbreDetalhes()
{
  AbreGrupos();
  const bool global = GrupoCfoGlobal();
  if (!LookCfo->Active()) {
    LookCfo->SetSQLText(SQLLookCfo(global));
    LookCfo->Open();
  }
  if (!LookProduto->Active()) {
    LookProduto->SetSQLText(SQLLookProduto(GrupoSoUltimoNivel()));
    LookProduto->Open();
  }
  if (!qCFOGRUPOCF->Active()) {
    qCFOGRUPOCF->SetSQLText(SQLMembros(global));
    qCFOGRUPOCF->Open();
  }
  if (!qPRDGRUPOCF->Active())
    qPRDGRUPOCF->Open();
}

void TdmGrupoCF::FechaDetalhes()
{
  for (TQXSQuery* q : {qCFOGRUPOCF, qPRDGRUPOCF, LookCfo, LookProduto})
    q->Close();
}

void TdmGrupoCF::ParametrosDetalhe(TQXSQuery* Q)
{
  // A group being inserted has no saved details, so its code is not used; a closed or empty list
  // has no code to give. The parameter then gets blank text.
  const bool tem = qGRUPOCF->Active() && !qGRUPOCF->IsEmpty() && qGRUPOCF->State() != dsInsert;
  Q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  // The price query has no such parameter, hence the test.
  if (Q == qCFOGRUPOCF)
    Q->ParamByName(QStringLiteral("CODCOLGRUPO"))->SetAsInteger(CurrentCodColigada());
  Q->ParamByName(QStringLiteral("GRUPOCF"))
      ->SetAsString(tem ? qGRUPOCF->FieldByName(QStringLiteral("GRUPOCF"))->AsString() : QString());
}

// Details that are closed stay closed, so scrolling with just the groups open runs no detail
// query. BeforeOpen gives the reopened ones the code of the current group.
void TdmGrupoCF::ReabreDetalhes()
{
  for (TQXSQuery* q : {qCFOGRUPOCF, qPRDGRUPOCF})
    if (q->Active()) {
      q->Close();
      q->Open();
    }
}

void TdmGrupoCF::GrupoNovo(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
}

// Posting a pending member or price runs its own checks; an exception there leaves this method and
// stops the group's post, so nothing is applied.
void TdmGrupoCF::GrupoAntesDeGravar(TDataSet* D)
{
  TField* codigo = D->FieldByName(QStringLiteral("GRUPOCF"));
  // Trimmed before the details are posted, because they copy the code from the group.
  if (codigo->AsString() != codigo->AsString().trimmed())
    codigo->SetAsString(codigo->AsString().trimmed());
  // a pending member or price goes with the group
  for (TQXSQuery* q : {qCFOGRUPOCF, qPRDGRUPOCF})
    if (q->Active() && GrupoEditando(q))
      q->Post();
}

void TdmGrupoCF::GrupoGravado()
{
  // The group heads the list, ahead of the details that refer to it.
  QList<TDataSet*> pendentes{qGRUPOCF};
  for (TQXSQuery* q : {qCFOGRUPOCF, qPRDGRUPOCF})
    if (q->Active() && q->UpdatesPending())
      pendentes << q;
  // Keeps GrupoRolou from reopening the details while the caches are applied: closing them would
  // lose the changes still pending.
  FGravando = true;
  try {
    qGRUPOCF->Database()->ApplyUpdates(pendentes);
  } catch (...) {
    // Cleared on failure too, or scrolling would no longer refresh the details.
    FGravando = false;
    throw;
  }
  FGravando = false;
  // Reading again brings the joined names and the order given by the SQL.
  ReabreDetalhes();
}

void TdmGrupoCF::GrupoCancelado()
{
  // also what a refused save left in the cache
  for (TQXSQuery* q : {qCFOGRUPOCF, qPRDGRUPOCF, qGRUPOCF})
    if (q->Active()) {
      // A record in edit leaves that state first; then what was already posted to the cache is
      // dropped.
      if (GrupoEditando(q))
        q->Cancel();
      if (q->UpdatesPending())
        q->CancelUpdates();
    }
}

void TdmGrupoCF::GrupoAntesDeExcluir(TDataSet* D)
{
  // Kept now because after the delete another record is current. The order, company then code, is
  // that of the parameters in both DELETE commands, and position 1 is the code searched for after
  // a failure.
  FExcluido = {D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
               D->FieldByName(QStringLiteral("GRUPOCF"))->AsString()};
  // Unsaved changes to the details are dropped, as their rows are about to go with the group.
  for (TQXSQuery* q : {qCFOGRUPOCF, qPRDGRUPOCF})
    if (q->Active() && q->UpdatesPending())
      q->CancelUpdates();
}

void TdmGrupoCF::GrupoExcluido()
{
  // So far the group's delete exists just in the cache. The details are closed during the work,
  // and both success and failure reopen the ones that were open.
  const bool membros = qCFOGRUPOCF->Active(), precos = qPRDGRUPOCF->Active();
  qCFOGRUPOCF->Close();
  qPRDGRUPOCF->Close();
  TDatabase* db = qGRUPOCF->Database();
  // The inner try undoes the transaction; the outer one restores the data sets, also when the
  // transaction could not even begin.
  try {
    db->StartTransaction();
    try {
      ExecSQLCommandDB(db,
                       QStringLiteral("DELETE FROM TPRDGRUPOCF WHERE CODCOLIGADA=:CODCOLIGADA AND GRUPOCF=:GRUPOCF"),
                       FExcluido);
      ExecSQLCommandDB(db,
                       QStringLiteral("DELETE FROM TCFOGRUPOCF WHERE CODCOLIGADA=:CODCOLIGADA AND GRUPOCF=:GRUPOCF"),
                       FExcluido);
      // The group's own row goes last, after the rows that refer to it.
      qGRUPOCF->ApplyUpdates();
      db->Commit();
    } catch (...) {
      // A failed commit may already have ended the transaction, so this is tested before rolling
      // back.
      if (db->InTransaction())
        db->Rollback();
      throw;
    }
    // The cache forgets the delete once the database has confirmed it; done earlier, CancelUpdates
    // could not bring the group back after a failure.
    qGRUPOCF->CommitUpdates();
  } catch (...) {
    // the group comes back as it is in the database
    qGRUPOCF->CancelUpdates();
    qGRUPOCF->Close();
    qGRUPOCF->Open();
    // The group is found again before the details open, since their parameters come from the
    // current row.
    qGRUPOCF->Locate(QStringLiteral("GRUPOCF"), FExcluido.value(1));
    if (membros)
      qCFOGRUPOCF->Open();
    if (precos)
      qPRDGRUPOCF->Open();
    throw;
  }
  if (membros)
    qCFOGRUPOCF->Open();
  if (precos)
    qPRDGRUPOCF->Open();
}

// Skipped during a save, whose pending details must stay in the cache, and during the insertion of
// a group, which has no details of its own yet.
void TdmGrupoCF::GrupoRolou()
{
  if (FGravando || qGRUPOCF->State() == dsInsert)
    return;
  ReabreDetalhes();
}

// Refuses a detail under a group not saved yet, or with no group at all. Otherwise the group
// enters edit along with it, so that the group's save or cancel reaches the detail.
void TdmGrupoCF::DetalheMuda(TDataSet*)
{
  if (qGRUPOCF->State() == dsInsert)
    throw Exception(QStringLiteral("Grave o grupo antes de incluir seus clientes/fornecedores e produtos."));
  if (qGRUPOCF->IsEmpty())
    throw Exception(QStringLiteral("Nenhum grupo selecionado."));
  if (!GrupoEditando(qGRUPOCF))
    qGRUPOCF->Edit();
  // Writing the company marks the group as modified, so its edit counts as a change even when just
  // a detail was touched.
  qGRUPOCF->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
}

// Proposes the company of the list's current row; MembroAntesDeGravar settles it from the code
// finally chosen.
void TdmGrupoCF::MembroNovo(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("GRUPOCF"))->SetAsString(qGRUPOCF->FieldByName(QStringLiteral("GRUPOCF"))->AsString());
  if (LookCfo->Active() && !LookCfo->IsEmpty())
    D->FieldByName(QStringLiteral("CODCOLCFO"))
        ->SetAsInteger(LookCfo->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger());
}

void TdmGrupoCF::MembroAntesDeGravar(TDataSet* D)
{
  const QString codigo = D->FieldByName(QStringLiteral("CODCFO"))->AsString().trimmed();
  if (codigo.isEmpty())
    throw Exception(QStringLiteral("Informe o cliente/fornecedor."));
  // the company of the customer/supplier chosen: the row of the list that holds the code
  if (!LookCfo->Active() || LookCfo->FieldByName(QStringLiteral("CODCFO"))->AsString() != codigo) {
    // Searched for just when the list is not already on the code. If a code exists in companies 0
    // and 3 and the list stands on the row of 0, that row is kept and CODCOLCFO becomes 0.
    if (!LookCfo->Active() || !LookCfo->Locate(QStringLiteral("CODCFO"), codigo))
      throw Exception(QStringLiteral("Cliente/Fornecedor não cadastrado."));
  }
  D->FieldByName(QStringLiteral("CODCOLCFO"))
      ->SetAsInteger(LookCfo->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger());
  // The group's key is copied again at posting, so a code changed or trimmed since the insertion
  // is the one saved.
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("GRUPOCF"))->SetAsString(qGRUPOCF->FieldByName(QStringLiteral("GRUPOCF"))->AsString());
}

void TdmGrupoCF::PrecoNovo(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("GRUPOCF"))->SetAsString(qGRUPOCF->FieldByName(QStringLiteral("GRUPOCF"))->AsString());
}

// The product has to be in LookProduto, so one outside that list is refused even with IDPRD filled
// in, and with the list closed no price is accepted.
void TdmGrupoCF::PrecoAntesDeGravar(TDataSet* D)
{
  TField* produto = D->FieldByName(QStringLiteral("IDPRD"));
  if (produto->IsNull() || !LookProduto->Active() || !LookProduto->Locate(QStringLiteral("IDPRD"), produto->Value()))
    throw Exception(QStringLiteral("Informe o produto."));
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("GRUPOCF"))->SetAsString(qGRUPOCF->FieldByName(QStringLiteral("GRUPOCF"))->AsString());
}
