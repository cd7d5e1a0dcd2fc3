/*
 * Holds the serial numbers of one product at a time in a cached-update query, next to that
 * product's lots. Opening stores the product, lot flag and mask as module state, which new rows,
 * the checks and a change of sort order all reuse, so it must come before any edit. Posts and
 * deletes are checked before they happen and applied right after, inside the caller's transaction
 * if one is open and otherwise in one started for the purpose. A single service object gives the
 * product form access to the shared module.
 */
#include "MDdmNumSerie.h"
#include "MDNumSeriePrd.h"
#include "MDdNumSerie.h"
#include "MDdProduto.h"
#include "MDdmTabFat.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"

TdmNumSerie* dmNumSerie = nullptr;

namespace {

QVariant ValorSerie(TDataSet* D, const char* Campo)
{
  TField* f = D->FieldByName(QLatin1String(Campo));
  return f->IsNull() ? QVariant() : f->AsVariant();
}

}  // namespace

TdmNumSerie::TdmNumSerie(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmNumSerie"));
  dmNumSerie = this;
  usNumSerie = new TUpdateSQL(this);
  usNumSerie->setObjectName(QStringLiteral("usNumSerie"));
  // CODFILIAL and CODLOC are left out on purpose of the insert's column list: a number added here
  // gets no branch or location from it.
  QStringList colunas{QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD"),      QStringLiteral("NUMSERIE"),
                      QStringLiteral("IDLOTE"),      QStringLiteral("CODSISTEMA"), QStringLiteral("DATAFABRICACAO")};
  for (int n = 1; n <= 10; ++n)
    colunas << QStringLiteral("SALDOFISICO%1").arg(n);
  colunas << QStringLiteral("CODIGOENTIDADE");
  ComandosAtualizacao(usNumSerie, QStringLiteral("TNUMSERIE"), colunas,
                      {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD"), QStringLiteral("NUMSERIE")});
  // an edit changes the lot and the manufacturing date only
  usNumSerie->ModifySQL = {QStringLiteral(
      "UPDATE TNUMSERIE SET IDLOTE = :IDLOTE, DATAFABRICACAO = :DATAFABRICACAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA "
      "AND IDPRD = :OLD_IDPRD AND NUMSERIE = :OLD_NUMSERIE")};
  qNumSerie = new TQXSQuery(this);
  qNumSerie->setObjectName(QStringLiteral("qNumSerie"));
  qNumSerie->DatabaseName = DefaultDatabaseName;
  qNumSerie->RequestLive = true;
  qNumSerie->SetCachedUpdates(true);
  qNumSerie->SetUpdateObject(usNumSerie);
  qNumSerie->SetSQLText(SQLNumSerie());
  qNumSerie->AfterOpen = [](TDataSet* D) {
    const char* rotulos[][2] = {{"NUMSERIE", "Número de série"},
                                {"LOOKFILIAL", "Filial"},
                                {"CODLOC", "Local"},
                                {"LOOKLOTE", "Num. Lote"},
                                {"DATAFABRICACAO", "Data Fabricação"},
                                {"CODIGOENTIDADE", "Entidade responsável pela reserva"},
                                {"ENTIDADE", "Entidade"}};
    for (const auto& r : rotulos)
      D->FieldByName(QLatin1String(r[0]))->DisplayLabel = QString::fromUtf8(r[1]);
    D->FieldByName(QStringLiteral("DATAFABRICACAO"))->EditMask = QStringLiteral("!99/99/0099;1;_");
    // The situation columns are computed by the SELECT from the balances, so they are for display
    // only.
    for (int n = 1; n <= 10; ++n) {
      D->FieldByName(QStringLiteral("SITUACAOSALDO%1").arg(n))->DisplayLabel =
          QStringLiteral("Situação Saldo %1").arg(n);
      D->FieldByName(QStringLiteral("SITUACAOSALDO%1").arg(n))->ReadOnly = true;
    }
    for (const char* c : {"LOOKFILIAL", "LOOKLOTE", "ENTIDADE"})
      D->FieldByName(QLatin1String(c))->ReadOnly = true;
  };
  // The product comes from the last Abre. Balances start at 0, which the SELECT shows as "Fora
  // Estoque" until something else sets them to 1.
  qNumSerie->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(IdPrd);
    D->FieldByName(QStringLiteral("CODSISTEMA"))->SetAsString(QXSApplication()->GetCodSistema());
    for (int n = 1; n <= 10; ++n)
      D->FieldByName(QStringLiteral("SALDOFISICO%1").arg(n))->SetAsInteger(0);
  };
  qNumSerie->BeforePost = [this](TDataSet* D) { AntesDeGravar(D); };
  qNumSerie->AfterPost = [this](TDataSet* D) { Gravado(D); };
  qNumSerie->BeforeDelete = [this](TDataSet* D) { AntesDeExcluir(D); };
  qNumSerie->AfterDelete = [this](TDataSet*) {
    TDatabase* db = DefaultConnection();
    // Only the code that started the transaction may end it. Inside a caller's transaction the
    // delete is just applied, and the caller commits or rolls back.
    const bool propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    try {
      qNumSerie->ApplyUpdates();
      if (propria)
        db->Commit();
    } catch (...) {
      if (propria)
        db->Rollback();
      // Brings the deleted row back into the dataset, so that it again matches the database before
      // the error goes on to the caller.
      qNumSerie->CancelUpdates();
      throw;
    }
    qNumSerie->CommitUpdates();
  };
  qLotes = new TQXSQuery(this);
  qLotes->setObjectName(QStringLiteral("qLotes"));
  qLotes->DatabaseName = DefaultDatabaseName;
  qLotes->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA, IDLOTE, NUMLOTE, DATAFABRICACAO FROM TLOTEPRD WHERE "
                     "CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD ORDER BY NUMLOTE"));
  qFiliais = new TQXSQuery(this);
  qFiliais->setObjectName(QStringLiteral("qFiliais"));
  qFiliais->DatabaseName = DefaultDatabaseName;
  qFiliais->SetSQLText(QStringLiteral(
      "select CODCOLIGADA,CODFILIAL,NOME, NOMEFANTASIA from GFILIAL  (NOLOCK) where CODCOLIGADA = :CODCOLIGADA"));
}

TdmNumSerie::~TdmNumSerie()
{
  if (dmNumSerie == this)
    dmNumSerie = nullptr;
}

QString TdmNumSerie::SQLNumSerie() const
{
  QStringList situacoes;
  // Exactly 1 means in stock; 0, NULL or any other value reads as out of stock.
  for (int n = 1; n <= 10; ++n)
    situacoes << QStringLiteral(
                     "CASE WHEN T.SALDOFISICO%1 = 1 THEN 'Em Estoque' ELSE 'Fora Estoque' END AS "
                     "SITUACAOSALDO%1")
                     .arg(n);
  // Field lists arrive separated by semicolons, so "CODLOC;NUMSERIE" becomes "ORDER BY
  // CODLOC,NUMSERIE". A blank order falls back to the serial number. The text goes into the SQL as
  // it stands and must hold column names of this SELECT.
  QString ordem = FOrdem.trimmed();
  ordem.replace(u';', u',');
  return QStringLiteral(
             "SELECT T.*, F.NOMEFANTASIA AS LOOKFILIAL, L.NUMLOTE AS LOOKLOTE, %1, CASE WHEN T.CODIGOENTIDADE = '01' "
             "THEN "
             "'Ordem de Produção do QX Fabrix' WHEN T.CODIGOENTIDADE IS NULL OR T.CODIGOENTIDADE = '' THEN 'Não há "
             "reservas para este número de Série' ELSE '' END AS ENTIDADE FROM TNUMSERIE T LEFT JOIN GFILIAL F ON "
             "(F.CODCOLIGADA = T.CODCOLIGADA AND F.CODFILIAL = T.CODFILIAL) LEFT JOIN TLOTEPRD L ON (L.CODCOLIGADA = "
             "T.CODCOLIGADA AND L.IDLOTE = T.IDLOTE) WHERE T.CODCOLIGADA=:CODCOLIGADA AND T.IDPRD=:IDPRD ORDER BY ")
             .arg(situacoes.join(QStringLiteral(", "))) +
         (ordem.isEmpty() ? QStringLiteral("T.NUMSERIE") : ordem);
}

void TdmNumSerie::Abre(int IdPrd, bool UsaLote, const QString& Mascara)
{
  // The parameters hide the members of the same name, hence "this->". The members must be set here
  // because the event handlers read IdPrd later.
  this->IdPrd = IdPrd;
  this->UsaLote = UsaLote;
  this->Mascara = Mascara;
  qNumSerie->Close();
  // The SQL is built again at each opening, which is how a new sort order takes effect.
  PrepareSQLDataSet(qNumSerie, SQLNumSerie(), {CurrentCodColigada(), IdPrd});
  qNumSerie->Open();
  qLotes->Close();
  PrepareSQLDataSet(qLotes, qLotes->SQLText(), {CurrentCodColigada(), IdPrd});
  qLotes->Open();
}

QString TdmNumSerie::GetOrdem() const { return FOrdem; }

void TdmNumSerie::SetOrdem(const QString& Colunas)
{
  // An unchanged order spares the reload, which would also lose the current row.
  if (Colunas == FOrdem)
    return;
  const QString antes = FOrdem;
  const bool aberto = qNumSerie->Active();
  // An order that the database rejects shows up as an exception from Abre. The old order is then
  // put back and the query reopened if it was open before, so a bad column leaves the list as it
  // was sorted. A second failure is swallowed too, and the list may then stay closed.
  try {
    FOrdem = Colunas;
    Abre(IdPrd, UsaLote, Mascara);
  } catch (const Exception&) {
    FOrdem = antes;
    try {
      qNumSerie->Close();
      if (aberto)
        Abre(IdPrd, UsaLote, Mascara);
    } catch (const Exception&) {
    }
  }
}

void TdmNumSerie::VerEntidades()
{
  // A number without a reserving entity has nothing to show.
  const QString entidade = qNumSerie->FieldByName(QStringLiteral("CODIGOENTIDADE"))->AsString().trimmed();
  if (entidade.isEmpty())
    return;
  TNumSeriePrdEstoque n(CurrentCodColigada(), IdPrd, false);
  ShowMessage(n.InfoReserva(qNumSerie->FieldByName(QStringLiteral("NUMSERIE"))->AsString(), entidade));
}

void TdmNumSerie::AntesDeGravar(TDataSet* D)
{
  const QString numero = D->FieldByName(QStringLiteral("NUMSERIE"))->AsString().trimmed();
  if (numero.isEmpty())
    throw Exception(D->FieldByName(QStringLiteral("NUMSERIE"))->DisplayName() + QStringLiteral(" não foi preenchido!"));
  const QVariant lote = ValorSerie(D, "IDLOTE");
  // The lot's manufacturing date replaces the typed one; a lot without a date leaves it alone.
  // This has to precede the comparison further down, which must see the date that will be saved.
  if (!lote.isNull()) {
    const QVariant data =
        ExecSQLValor(QStringLiteral("SELECT DATAFABRICACAO FROM TLOTEPRD WHERE CODCOLIGADA = :1 AND IDLOTE = :2"),
                     {CurrentCodColigada(), lote}, QVariant());
    if (!data.isNull())
      D->FieldByName(QStringLiteral("DATAFABRICACAO"))->SetAsDateTime(data.toDateTime());
  }
  // Kept in a member because the dataset is no longer in insert state when Gravado needs to know.
  FNovo = D->State() == dsInsert;
  if (FNovo) {
    // A duplicate is reported before the mask is checked. The movement rule below does not concern
    // a new number.
    std::unique_ptr<TNumSeriePrdEstoque> n = TNumSeriePrdEstoque::CreateFaixa(CurrentCodColigada(), IdPrd, numero, {});
    if (n->Existe(numero))
      throw Exception(QStringLiteral("Número de série %1 já existe!").arg(numero));
    n->VerificaMascara(numero);
    return;
  }
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT IDLOTE, DATAFABRICACAO FROM TNUMSERIE WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND "
                       "NUMSERIE = :3"),
                   {CurrentCodColigada(), IdPrd, numero});
  // With no stored row there is nothing to compare, and the post goes on.
  if (q->Eof())
    return;
  // A null lot converts to 0, so null and 0 count as the same lot, and two missing dates are
  // equal. Moving from lot 7 to lot 8 is a change, which is refused once the number has been
  // moved.
  const bool mudou = ValorSerie(q.get(), "IDLOTE").toInt() != lote.toInt() ||
                     ValorSerie(q.get(), "DATAFABRICACAO").toDateTime() != ValorSerie(D, "DATAFABRICACAO").toDateTime();
  q.reset();
  if (mudou && TNumSeriePrdEstoque(CurrentCodColigada(), IdPrd, false).Movimentado(numero))
    throw Exception(QStringLiteral("Número de Série já movimentado, os campos modificados não podem ser alterados."));
}

void TdmNumSerie::Gravado(TDataSet* D)
{
  const QString numero = D->FieldByName(QStringLiteral("NUMSERIE"))->AsString().trimmed();
  TDatabase* db = DefaultConnection();
  // Same rule as for the delete: a transaction found open is left for its owner to end.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    qNumSerie->ApplyUpdates();
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria)
      db->Rollback();
    // Unlike a failed delete, the cache is not cancelled, so the typed row stays pending.
    throw;
  }
  qNumSerie->CommitUpdates();
  // The last number used moves on only for a new serial number of a sequential product, and only
  // after the insert has been applied, so a failed insert does not use one up.
  if (FNovo) {
    TNumSeriePrdEstoque n(CurrentCodColigada(), IdPrd, false);
    if (n.Sequencial)
      n.AtualizaUltimoTransacao(numero);
  }
}

void TdmNumSerie::AntesDeExcluir(TDataSet* D)
{
  const QString numero = D->FieldByName(QStringLiteral("NUMSERIE"))->AsString();
  // An exception from this check, raised in BeforeDelete, keeps the row.
  std::unique_ptr<TNumSeriePrdEstoque> n = TNumSeriePrdEstoque::CreateFaixa(CurrentCodColigada(), IdPrd, numero, {});
  n->VerificaExclusao(numero);
}

namespace {

// The product form's serial numbers over the shared module.
class TServicoNumSerieEstoque : public TServicoNumSerie {
public:
  TDataSet* NumSeries() override { return Modulo()->qNumSerie; }
  void Prepara(int IdPrd, bool ControladoPorLote, const QString& Mascara) override
  {
    Modulo()->Abre(IdPrd, ControladoPorLote, Mascara);
    // the product form's grid is a user of the numbers too: an edit form closing over them
    // leaves them open
    TDataSet* q = Modulo()->qNumSerie;
    // Registers the grid as a user once, and again if the count has dropped to zero meanwhile.
    // Repeating it at each product would raise the count without a matching release.
    if (!FUsuario || SharedDataSetCount(q) == 0) {
      ActivateDataSets({q});
      FUsuario = true;
    }
  }
  void LigaFormNumSerie(QWidget*, TFormReference& Reference, TFormClass& FormClass) override
  {
    Reference = TFormReference(fdNumSerie);
    FormClass = FormClassOf<TfdNumSerie>();
  }

private:
  TdmNumSerie* Modulo()
  {
    // The module is fetched at first use, not when the service is registered, and the same
    // reference serves all later calls.
    if (!FModulo)
      GetDataModuleRef(FModulo);
    return FModulo;
  }
  TdmNumSerie* FModulo = nullptr;
  bool FUsuario = false;
};

}  // namespace

void RegistraNumSeries()
{
  // Static because only its address is handed over: the object has to outlive this function.
  static TServicoNumSerieEstoque servico;
  SetServicoNumSerie(&servico);
}
