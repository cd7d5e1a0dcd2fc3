/*
 * Maintains a company's payment means with their debit and credit account lines and apportionment.
 * The payment means sit in a dataset with cached updates: a post only changes the cache, and the
 * table is written when the updates are applied, which a deletion does by itself. The detail
 * queries have no such cache and follow the current payment means, those that are open being
 * reopened at a scroll. A payment means gets its identifier at its first post, so it must be
 * posted before lines are added to it.
 */
#include "MDmFormaPagamento.h"
#include "MDdmTabFat.h"
#include "MDuMensagens.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCampoCalculado.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"

TdmFormaPagamento* dmFormaPagamento = nullptr;

namespace {

// Doesn't ask for an editable result; the queries that are edited turn on RequestLive after this
// call.
TQXSQuery* FormaPagtoConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

// Columns handed to ComandosAtualizacao for the write commands. The query selects *, so a new
// table column is read without being listed here, but isn't passed on for writing.
const QStringList& ColunasFormaPagamento()
{
  static const QStringList c = {QStringLiteral("CODCOLIGADA"),    QStringLiteral("IDFORMAPAGTO"),
                                QStringLiteral("CODFORMAPAGTO"),  QStringLiteral("DESCFORMAPAGTO"),
                                QStringLiteral("TIPOFORMAPAGTO"), QStringLiteral("INATIVO"),
                                QStringLiteral("REDECARTAO"),     QStringLiteral("TIPOTRANSACAO"),
                                QStringLiteral("TAXAADMIN"),      QStringLiteral("TAXAADMIN2"),
                                QStringLiteral("CODCOLCXA"),      QStringLiteral("CODCXA"),
                                QStringLiteral("NUMDIASVENC"),    QStringLiteral("CODFILIAL"),
                                QStringLiteral("CODCOLCFO"),      QStringLiteral("CODCFO"),
                                QStringLiteral("CODCCUSTO"),      QStringLiteral("CODTB1PCN"),
                                QStringLiteral("CODTB2PCN"),      QStringLiteral("CODTB3PCN"),
                                QStringLiteral("CODTB4PCN"),      QStringLiteral("CODTB5PCN")};
  return c;
}

}  // namespace

// The numbers are what TIPOFORMAPAGTO stores. The list is static, so the returned reference stays
// valid.
const QList<QPair<int, QString>>& TdmFormaPagamento::TiposFormaPagamento()
{
  static const QList<QPair<int, QString>> tipos = {{0, QStringLiteral("Dinheiro")},
                                                   {1, QStringLiteral("Cheque")},
                                                   {2, QStringLiteral("Cartão")},
                                                   {3, QStringLiteral("Outros Pagamentos")},
                                                   {4, QStringLiteral("Troco")},
                                                   {5, QStringLiteral("Parcelado")},
                                                   {6, QStringLiteral("Vale")}};
  return tipos;
}

// Searches the list by number: 2 gives Cartão, while 9 isn't in the list and gives an empty name.
QString TdmFormaPagamento::NomeTipoFormaPagamento(int Tipo)
{
  for (const auto& t : TiposFormaPagamento())
    if (t.first == Tipo)
      return t.second;
  return QString();
}

TdmFormaPagamento::TdmFormaPagamento(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmFormaPagamento"));
  dmFormaPagamento = this;

  qFORMAPAGAMENTO =
      FormaPagtoConsulta(this, "qFORMAPAGAMENTO",
                         QStringLiteral(
                             "SELECT * FROM TFORMAPAGTO \nWHERE CODCOLIGADA=:CODCOLIGADA\nORDER BY CODFORMAPAGTO"));
  qFORMAPAGAMENTO->RequestLive = true;
  qFORMAPAGAMENTO->SetCachedUpdates(true);
  updFORMAPAGAMENTO = new TUpdateSQL(this);
  updFORMAPAGAMENTO->setObjectName(QStringLiteral("updFORMAPAGAMENTO"));
  // Company and identifier are passed as the key. The code isn't part of it, so it can change
  // without losing the row.
  ComandosAtualizacao(updFORMAPAGAMENTO, QStringLiteral("TFORMAPAGTO"), ColunasFormaPagamento(),
                      {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDFORMAPAGTO")});
  qFORMAPAGAMENTO->SetUpdateObject(updFORMAPAGAMENTO);
  // Width 7 just fits the longer of the two texts, Inativo.
  CriaCampoCalculado(qFORMAPAGAMENTO, QStringLiteral("NOMEATIVOINATIVO"), 7);
  CriaCampoCalculado(qFORMAPAGAMENTO, QStringLiteral("NOMETIPOFORMAPAGTO"), 40);
  // Bound at each open, so a change of company shows after Close and Open.
  qFORMAPAGAMENTO->BeforeOpen = [this](TDataSet*) {
    qFORMAPAGAMENTO->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  qFORMAPAGAMENTO->AfterOpen = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->Visible = false;
    D->FieldByName(QStringLiteral("IDFORMAPAGTO"))->Visible = false;
    // The type can be set only while the row is being inserted: the default 0 from OnNewRecord
    // passes, but changing an existing row from 1 to 2 raises.
    D->FieldByName(QStringLiteral("TIPOFORMAPAGTO"))->OnValidate = [D](TField*) {
      if (D->State() != dsInsert)
        throw Exception(QStringLiteral("Uma vez escolhido o Tipo de Pagamento, não pode ser alterado."));
    };
  };
  // Any INATIVO other than 1 shows as Ativo. A null type shows an empty name rather than Dinheiro,
  // the name of 0.
  qFORMAPAGAMENTO->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("NOMEATIVOINATIVO"))
        ->SetAsString(D->FieldByName(QStringLiteral("INATIVO"))->AsInteger() == 1 ? QStringLiteral("Inativo")
                                                                                  : QStringLiteral("Ativo"));
    TField* tipo = D->FieldByName(QStringLiteral("TIPOFORMAPAGTO"));
    D->FieldByName(QStringLiteral("NOMETIPOFORMAPAGTO"))
        ->SetAsString(tipo->IsNull() ? QString() : NomeTipoFormaPagamento(tipo->AsInteger()));
  };
  qFORMAPAGAMENTO->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("INATIVO"))->SetAsInteger(0);
    D->FieldByName(QStringLiteral("TIPOFORMAPAGTO"))->SetAsInteger(0);
  };
  qFORMAPAGAMENTO->BeforePost = [this](TDataSet* D) { FormaPagamentoBeforePost(D); };
  qFORMAPAGAMENTO->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
    FormaPagamentoUpdateRecord(D, K, A);
  };
  qFORMAPAGAMENTO->AfterScroll = [this](TDataSet*) { ReabreDetalhes(); };
  // Noted before the row goes, because afterwards the dataset no longer stands on it;
  // FormaPagamentoAfterDelete needs the identifier to find the row again.
  qFORMAPAGAMENTO->BeforeDelete = [this](TDataSet* D) {
    FExcluido = D->FieldByName(QStringLiteral("IDFORMAPAGTO"))->AsInteger();
  };
  qFORMAPAGAMENTO->AfterDelete = [this](TDataSet*) { FormaPagamentoAfterDelete(); };

  const QString linhas = QStringLiteral(
      "SELECT * FROM TFORMAPAGTOCONT\nWHERE CODCOLIGADA = :CodColigada\n      AND IDFORMAPAGTO =:IdFormaPagto\n      "
      "AND "
      "TIPO = %1");
  // The member that is filled, the SQL filter and the TIPO of new rows all come from this one
  // number, so they stay in step.
  for (int tipo : {1, 2}) {
    TQXSQuery* q = FormaPagtoConsulta(this, tipo == 1 ? "qFormaPagtoContDeb" : "qFormaPagtoContCred", linhas.arg(tipo));
    q->RequestLive = true;
    (tipo == 1 ? qFormaPagtoContDeb : qFormaPagtoContCred) = q;
    CriaCampoCalculado(q, QStringLiteral("DESCRICAO"), 40);
    q->BeforeOpen = [this, q](TDataSet*) { ParametrosDetalhe(q); };
    q->OnNewRecord = [this, tipo](TDataSet* D) { LinhaNewRecord(D, tipo); };
    q->BeforeDelete = [this](TDataSet* D) { LinhaBeforeDelete(D); };
    q->OnCalcFields = CalculaDescricaoConta;
  }
  qFormaPagtoRat =
      FormaPagtoConsulta(this, "qFormaPagtoRat",
                         QStringLiteral(
                             "SELECT * FROM TFORMAPAGTORAT\nWHERE CODCOLIGADA = :CodColigada\n      AND IDFORMAPAGTO "
                             "=:IdFormaPagto"));
  qFormaPagtoRat->RequestLive = true;
  CriaCampoCalculado(qFormaPagtoRat, QStringLiteral("REDUZIDO"), 10);
  qFormaPagtoRat->BeforeOpen = [this](TDataSet*) { ParametrosDetalhe(qFormaPagtoRat); };
  // The identifier is taken from the current payment means at post time, whatever the row held
  // before.
  qFormaPagtoRat->BeforePost = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("IDFORMAPAGTO"))
        ->SetAsInteger(qFORMAPAGAMENTO->FieldByName(QStringLiteral("IDFORMAPAGTO"))->AsInteger());
  };
  qFormaPagtoRat->OnCalcFields = CalculaReduzidoGerencial;

  qREDECARTAO = FormaPagtoConsulta(this, "qREDECARTAO", QStringLiteral("SELECT * FROM TREDECARTAO"));
  // Rows of company 0 are offered in every company, next to the current company's own.
  qCFO = FormaPagtoConsulta(this, "qCFO",
                            QStringLiteral("SELECT CODCOLIGADA, CODCFO, NOMEFANTASIA\nFROM FCFO\nWHERE\n  "
                                           "(CODCOLIGADA=0 OR CODCOLIGADA=:CODCOLIGADA) AND (PAGREC=1 OR "
                                           "PAGREC=3)\nORDER BY\n  NOMEFANTASIA"));
  qCFO->BeforeOpen = [this](TDataSet*) {
    qCFO->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
}

TdmFormaPagamento::~TdmFormaPagamento()
{
  if (dmFormaPagamento == this)
    dmFormaPagamento = nullptr;
}

// Does nothing when already open, so the rows stay those of the company bound at that opening.
void TdmFormaPagamento::Abre()
{
  if (!qFORMAPAGAMENTO->Active())
    qFORMAPAGAMENTO->Open();
}

// Binds identifier 0 when there is no current payment means to read it from.
void TdmFormaPagamento::ParametrosDetalhe(TQXSQuery* Q)
{
  const bool tem = qFORMAPAGAMENTO->Active() && !qFORMAPAGAMENTO->IsEmpty();
  Q->ParamByName(QStringLiteral("CodColigada"))->SetAsInteger(CurrentCodColigada());
  Q->ParamByName(QStringLiteral("IdFormaPagto"))
      ->SetAsInteger(tem ? qFORMAPAGAMENTO->FieldByName(QStringLiteral("IDFORMAPAGTO"))->AsInteger() : 0);
}

// Leaves the details alone during an insertion, as the new row has no identifier until its post.
// Details that are closed stay closed; opening them is left to the caller.
void TdmFormaPagamento::ReabreDetalhes()
{
  if (qFORMAPAGAMENTO->State() == dsInsert)
    return;
  for (TQXSQuery* q : {qFormaPagtoContDeb, qFormaPagtoContCred, qFormaPagtoRat})
    if (q->Active()) {
      q->Close();
      q->Open();
    }
}

void TdmFormaPagamento::FormaPagamentoBeforePost(TDataSet* D)
{
  TField* codigo = D->FieldByName(QStringLiteral("CODFORMAPAGTO"));
  if (codigo->AsString().trimmed().isEmpty()) {
    MensagemAviso(QStringLiteral("Código do meio de pagamento é obrigatório"));
    Abort();
  }
  // Limited to an inserted row: the query doesn't exclude the row's own identifier, so an edited
  // one would find itself in the table and be refused.
  if (D->State() == dsInsert) {
    auto q = OpenSQLQuery(QStringLiteral(
                              "SELECT CODFORMAPAGTO FROM TFORMAPAGTO WHERE CODCOLIGADA=:P1 AND CODFORMAPAGTO=:P2"),
                          {CurrentCodColigada(), codigo->AsString()});
    if (!q->Eof()) {
      MensagemAviso(QStringLiteral("Não é permitido duplicidade de códigos de meios de pagamento"));
      Abort();
    }
  }
  TField* tipo = D->FieldByName(QStringLiteral("TIPOFORMAPAGTO"));
  if (tipo->IsNull())
    tipo->SetAsInteger(0);
  // Filled only when empty, so an edited row keeps its number. The counter is named
  // IDFORMAPAGAMENTO, unlike the column IDFORMAPAGTO, and the two names must not be mixed up.
  TField* id = D->FieldByName(QStringLiteral("IDFORMAPAGTO"));
  if (id->IsNull())
    id->SetAsInteger(
        QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("T"), QStringLiteral("IDFORMAPAGAMENTO")));
}

void TdmFormaPagamento::FormaPagamentoUpdateRecord(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)
{
  // a deleted payment means takes its apportionment and lines with it, in the same transaction
  if (UpdateKind == ukDelete) {
    // The old values name the row as the table holds it, which is what the deletes must match.
    const QVariantList chave = {D->FieldByName(QStringLiteral("CODCOLIGADA"))->OldValue(),
                                D->FieldByName(QStringLiteral("IDFORMAPAGTO"))->OldValue()};
    for (const char* t : {"TFORMAPAGTORAT", "TFORMAPAGTOCONT"})
      ExecSQLCommandDB(
          qFORMAPAGAMENTO->Database(),
          QStringLiteral("DELETE FROM %1 WHERE codcoligada = :1 AND IDFORMAPAGTO = :2").arg(QLatin1String(t)), chave);
  }
  // With this handler set, the dataset leaves the writing to it: Apply sends the command, and
  // uaApplied reports the row as done.
  updFORMAPAGAMENTO->Apply(UpdateKind);
  UpdateAction = uaApplied;
}

void TdmFormaPagamento::FormaPagamentoAfterDelete()
{
  // written at once: a deletion the database refuses brings the payment means back
  try {
    // Applies the whole cache of this dataset, so other posted changes still pending go along with
    // the deletion.
    qFORMAPAGAMENTO->Database()->ApplyUpdates({qFORMAPAGAMENTO});
  } catch (...) {
    // The cache is dropped first, or the refused deletion would stay pending; other pending
    // changes are discarded with it. The reopened dataset then returns to the row noted in
    // FExcluido, and the error goes on to the caller.
    qFORMAPAGAMENTO->CancelUpdates();
    qFORMAPAGAMENTO->Close();
    qFORMAPAGAMENTO->Open();
    qFORMAPAGAMENTO->Locate(QStringLiteral("IDFORMAPAGTO"), FExcluido);
    throw;
  }
  // Read again only now, when the deleted row's lines are gone from the tables.
  ReabreDetalhes();
}

// The payment means must already have its identifier, as it is copied here. Debit and credit lines
// draw their numbers from the same counter, so LinhaBeforeDelete can select by number without the
// type.
void TdmFormaPagamento::LinhaNewRecord(TDataSet* D, int Tipo)
{
  D->FieldByName(QStringLiteral("IDFORMAPAGTO"))
      ->SetAsInteger(qFORMAPAGAMENTO->FieldByName(QStringLiteral("IDFORMAPAGTO"))->AsInteger());
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(Tipo);
  D->FieldByName(QStringLiteral("IDFORMAPAGTOCONT"))
      ->SetAsInteger(
          QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("T"), QStringLiteral("IDFORMAPAGTOCONT")));
}

// Removes the line's apportionment before the line itself, while its number can still be read.
void TdmFormaPagamento::LinhaBeforeDelete(TDataSet* D)
{
  if (!qFormaPagtoRat->Active() || qFormaPagtoRat->IsEmpty())
    return;
  // Restores the earlier cursor on leaving the method, also when the delete raises.
  struct Ampulheta {
    TCursor Anterior = Screen->Cursor();
    Ampulheta() { Screen->SetCursor(crHourGlass); }
    ~Ampulheta() { Screen->SetCursor(Anterior); }
  } ampulheta;
  ExecSQLCommandDB(qFORMAPAGAMENTO->Database(),
                   QStringLiteral("DELETE FROM TFORMAPAGTORAT WHERE CODCOLIGADA = :1 AND IDFORMAPAGTOCONT = :2"),
                   {CurrentCodColigada(), D->FieldByName(QStringLiteral("IDFORMAPAGTOCONT"))->AsInteger()});
  // The direct SQL bypassed the dataset, which would otherwise still show the deleted rows.
  qFormaPagtoRat->Close();
  qFormaPagtoRat->Open();
}
