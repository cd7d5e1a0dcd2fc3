/*
 * Loads a company's product lots into a cached-update query and writes each post or delete to the
 * database as it happens. A post passes the lot's rules and a plug-in command, is then applied and
 * committed, and gains a default complementary row when it has none. A delete works the other way
 * round: direct statements remove the rows first, and the cache is then only cleared. The
 * complementary row and the balances are detail queries that follow the current lot, but only
 * while someone has them open. The lot list holds a reference to the shared module for as long as
 * its adapter lives.
 */
#include "MDdmLotePrd.h"
#include "MDTransacaoPropria.h"
#include "MDAjustaMascara.h"
#include "MDParametros.h"
#include "MDdLoteProduto.h"
#include "MDdmTabFat.h"
#include "MDvLotePrd.h"
#include "Main.h"
#include "QXSFormRegistry.h"
#include "PEuMoeda.h"
#include "PLPluginMan.h"
#include "PLmCampoCompl.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"

// Points at the module constructed last; a module being destroyed clears it only if it still
// points at that module.
TdmLotePrd* dmLotePrd = nullptr;

namespace {

// Asked anew at each use, so a reopened query binds the company that is current at that moment.
int ColigadaLotePrd() { return CurrentCodColigada(); }

// A NULL column comes back as an empty QVariant, so callers can rely on isNull() and can bind the
// result as a null parameter.
QVariant ValorLote(TDataSet* D, const char* Campo)
{
  TField* f = D->FieldByName(QLatin1String(Campo));
  return f->IsNull() ? QVariant() : f->AsVariant();
}

// Null equals only null, so filling in or clearing a field counts as a change. Other values are
// compared as trimmed text, which makes the number 5 equal to "5" and "A1" equal to a padded "A1
// ".
bool MesmoValor(const QVariant& A, const QVariant& B)
{
  if (A.isNull() || B.isNull())
    return A.isNull() == B.isNull();
  // One date side is enough: both are converted, so the text form of a date does not decide the
  // result.
  if (A.typeId() == QMetaType::QDateTime || B.typeId() == QMetaType::QDateTime)
    return A.toDateTime() == B.toDateTime();
  return A.toString().trimmed() == B.toString().trimmed();
}

// Without a plug-in, or when it has not registered the command, nothing runs and the post goes on.
void ExecutaPluginLote(const char* Evento, QObject* Parametro)
{
  TQXSPlugin* p = QXSPlugin();
  const QString evento = QLatin1String(Evento);
  if (p && p->Commands()->IsRegistered(evento))
    p->Commands()->Execute(evento, false, Parametro);
}

}  // namespace

QString TdmLotePrd::MontaSQL()
{
  // The WHERE clause must stay last, because Filtra appends its condition to this text. The left
  // joins keep lots that have no supplier or manufacturer, and the supplier is matched on its own
  // company column, CODCOLCFO, not on the lot's company. Lots with a null status do not appear.
  return QStringLiteral(
      "SELECT TLOTEPRD.CODCOLIGADA, TLOTEPRD.IDLOTE,TLOTEPRD.IDSTATUS, TLOTEPRD.CODCFO,TLOTEPRD.IDPRD,TLOTEPRD.NUMLOTE,"
      "TLOTEPRD.NUMLOTEFABRICANTE, TLOTEPRD.DATAVALIDADE,TLOTEPRD.DATAFABRICACAO, TLOTEPRD.CODCOLCFO, "
      "TLOTEPRD.DATAENTRADA,TLOTEPRD.CAMPOLIVRE1,TLOTEPRD.CODFAB, TPRD.CODIGOPRD, TPRD.NOMEFANTASIA, FCFO.NOMEFANTASIA "
      "AS NOMECFO, TFAB.NOME AS NOMEFAB, TSTATUSLOTEPRD.DESCRICAO AS LOOKNOMESTATUS FROM TLOTEPRD(NOLOCK) LEFT JOIN "
      "TPRD ON(TLOTEPRD.CODCOLIGADA = TPRD.CODCOLIGADA AND TLOTEPRD.IDPRD = TPRD.IDPRD)   LEFT JOIN FCFO "
      "ON(TLOTEPRD.CODCOLCFO = FCFO.CODCOLIGADA AND TLOTEPRD.CODCFO = FCFO.CODCFO)   LEFT JOIN TFAB "
      "ON(TLOTEPRD.CODCOLIGADA = TFAB.CODCOLIGADA AND TLOTEPRD.CODFAB = TFAB.CODFAB) LEFT JOIN TSTATUSLOTEPRD "
      "ON(TSTATUSLOTEPRD.IDSTATUS = TLOTEPRD.IDSTATUS) WHERE  TLOTEPRD.CODCOLIGADA = :CODCOLIGADA AND "
      "TLOTEPRD.IDSTATUS IS NOT NULL");
}

TdmLotePrd::TdmLotePrd(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmLotePrd"));
  dmLotePrd = this;
  usLotePrd = new TUpdateSQL(this);
  usLotePrd->setObjectName(QStringLiteral("usLotePrd"));
  // Only TLOTEPRD's own columns are listed; the names that come from the joins would make the
  // statements invalid. The last list is the key that finds the row.
  ComandosAtualizacao(usLotePrd, QStringLiteral("TLOTEPRD"),
                      {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE"), QStringLiteral("NUMLOTE"),
                       QStringLiteral("NUMLOTEFABRICANTE"), QStringLiteral("IDSTATUS"), QStringLiteral("IDPRD"),
                       QStringLiteral("DATAVALIDADE"), QStringLiteral("DATAFABRICACAO"), QStringLiteral("DATAENTRADA"),
                       QStringLiteral("CAMPOLIVRE1"), QStringLiteral("CODCOLCFO"), QStringLiteral("CODCFO"),
                       QStringLiteral("CODFAB")},
                      {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE")});
  qLotePrd = new TQXSQuery(this);
  qLotePrd->setObjectName(QStringLiteral("qLotePrd"));
  qLotePrd->DatabaseName = DefaultDatabaseName;
  qLotePrd->SetSQLText(MontaSQL());
  qLotePrd->RequestLive = true;
  // A post stays in memory until LoteGravado applies it, which lets the lot and its complementary
  // row be written in one transaction.
  qLotePrd->SetCachedUpdates(true);
  qLotePrd->SetUpdateObject(usLotePrd);
  // The company is bound at opening and not once here, because Filtra replaces the SQL text before
  // it reopens the query.
  qLotePrd->BeforeOpen = [this](TDataSet*) {
    qLotePrd->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(ColigadaLotePrd());
  };
  qLotePrd->AfterOpen = [this](TDataSet* D) {
    // Runs at each opening, so the captions, the read-only flags and the date handler are also in
    // place after Filtra has reloaded the lots.
    const char* rotulos[][2] = {{"CODCOLIGADA", "Coligada"},
                                {"IDLOTE", "Identif. Lote"},
                                {"NUMLOTE", "Número do Lote"},
                                {"NUMLOTEFABRICANTE", "Núm. Lote no Fabricante"},
                                {"IDSTATUS", "Status"},
                                {"IDPRD", "Produto"},
                                {"DATAVALIDADE", "Data Validade"},
                                {"DATAFABRICACAO", "Data Fabricação"},
                                {"DATAENTRADA", "Data Entrada"},
                                {"CAMPOLIVRE1", "Campo Livre"},
                                {"CODCOLCFO", "Cod. Coligada Fornecedor"},
                                {"CODCFO", "Cod. Fornecedor"},
                                {"CODFAB", "Cod. Fabricante"},
                                {"CODIGOPRD", "Cód. Produto"},
                                {"NOMEFANTASIA", "Descrição do Produto"},
                                {"NOMECFO", "Nome Fornecedor"},
                                {"NOMEFAB", "Fabricante"},
                                {"LOOKNOMESTATUS", "Status"}};
    for (const auto& r : rotulos)
      D->FieldByName(QLatin1String(r[0]))->DisplayLabel = QString::fromUtf8(r[1]);
    // These come from joined tables and have no place in the update statements, so typing into
    // them could not be saved.
    for (const char* c : {"CODIGOPRD", "NOMEFANTASIA", "NOMECFO", "NOMEFAB", "LOOKNOMESTATUS"})
      D->FieldByName(QLatin1String(c))->ReadOnly = true;
    D->FieldByName(QStringLiteral("DATAFABRICACAO"))->OnChange = [this](TField*) { FabricacaoAlterada(); };
  };
  qLotePrd->OnNewRecord = [this](TDataSet* D) { NovoLote(D); };
  // The rules run first, so the plug-in command sees only a lot that passed them. Values changed
  // by the command are not checked again before the write.
  qLotePrd->BeforePost = [this](TDataSet* D) {
    Valida(D);
    ExecutaPluginLote("ccOnBeforePostLotePrd", D);
  };
  qLotePrd->AfterPost = [this](TDataSet* D) { LoteGravado(D); };
  // The database rows are removed before the dataset drops its own; an exception from ExcluiLote
  // stops the delete and the lot stays in the list.
  qLotePrd->BeforeDelete = [this](TDataSet*) { ExcluiLote(); };
  // the rows went in ExcluiLote's transaction
  qLotePrd->AfterDelete = [this](TDataSet*) { qLotePrd->CommitUpdates(); };
  // Details follow the cursor only at rest. During an insert or edit they stay as they are, and
  // LoteGravado reopens them after the save.
  qLotePrd->AfterScroll = [this](TDataSet* D) {
    if (D->State() == dsBrowse)
      ReabreDetalhes();
  };

  qLoteCompl = new TQXSQuery(this);
  qLoteCompl->setObjectName(QStringLiteral("qLoteCompl"));
  qLoteCompl->DatabaseName = DefaultDatabaseName;
  qLoteCompl->SetSQLText(
      QStringLiteral("SELECT * FROM TLOTEPRDCOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND IDLOTE = :IDLOTE"));
  usLoteCompl = new TUpdateSQL(this);
  usLoteCompl->setObjectName(QStringLiteral("usLoteCompl"));
  qLoteCompl->RequestLive = true;
  qLoteCompl->SetCachedUpdates(true);
  qLoteCompl->SetUpdateObject(usLoteCompl);
  qLoteCompl->UpdateMode = upWhereKeyOnly;
  qLoteCompl->OnNewRecord = [this](TDataSet* D) { NovoComplemento(D); };
  // The columns of SELECT * are known only once the query is open, so the statements are built at
  // the post and not here.
  qLoteCompl->BeforePost = [this](TDataSet*) { MontaComandosComplemento(); };
  // a complementary value typed on a lot at rest goes with the lot's save
  qLoteCompl->AfterEdit = [this](TDataSet*) {
    if (qLotePrd->Active() && qLotePrd->State() == dsBrowse && !qLotePrd->IsEmpty())
      qLotePrd->Edit();
  };
  qSaldos = new TQXSQuery(this);
  qSaldos->setObjectName(QStringLiteral("qSaldos"));
  qSaldos->DatabaseName = DefaultDatabaseName;
  qSaldos->SetSQLText(QStringLiteral(
      "SELECT TLOTEPRDLOC.CODFILIAL, GFILIAL.NOMEFANTASIA AS NOMEFILIAL, TLOTEPRDLOC.CODLOC, TLOC.NOME AS NOMELOCAL, "
      "TLOTEPRDLOC.SALDOFISICO1, TLOTEPRDLOC.SALDOFISICO2, TLOTEPRDLOC.SALDOFISICO3, TLOTEPRDLOC.SALDOFISICO4, "
      "TLOTEPRDLOC.SALDOFISICO5, TLOTEPRDLOC.SALDOFISICO6, TLOTEPRDLOC.SALDOFISICO7, TLOTEPRDLOC.SALDOFISICO8, "
      "TLOTEPRDLOC.SALDOFISICO9, TLOTEPRDLOC.SALDOFISICO10 FROM TLOTEPRDLOC LEFT JOIN GFILIAL ON "
      "(GFILIAL.CODCOLIGADA = TLOTEPRDLOC.CODCOLIGADA AND GFILIAL.CODFILIAL = TLOTEPRDLOC.CODFILIAL) LEFT JOIN TLOC ON "
      "(TLOC.CODCOLIGADA = TLOTEPRDLOC.CODCOLIGADA AND TLOC.CODFILIAL = TLOTEPRDLOC.CODFILIAL AND TLOC.CODLOC = "
      "TLOTEPRDLOC.CODLOC) WHERE TLOTEPRDLOC.CODCOLIGADA = :CODCOLIGADA AND TLOTEPRDLOC.IDLOTE = :IDLOTE ORDER BY "
      "TLOTEPRDLOC.CODCOLIGADA, TLOTEPRDLOC.CODFILIAL, TLOTEPRDLOC.CODLOC"));
  // the labels set at opening stay with the fields for the grid of the next opening
  qSaldos->KeepDefaultFields = true;
  qSaldos->AfterOpen = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODFILIAL"))->DisplayLabel = QStringLiteral("Cód. Filial");
    D->FieldByName(QStringLiteral("NOMEFILIAL"))->DisplayLabel = QStringLiteral("Nome Filial");
    D->FieldByName(QStringLiteral("CODLOC"))->DisplayLabel = QStringLiteral("Cód. Local");
    D->FieldByName(QStringLiteral("NOMELOCAL"))->DisplayLabel = QStringLiteral("Nome Local");
    TCacheParItemGerais* p = ParametrosGeraisAtuais();
    for (int n = 1; n <= 10; ++n) {
      TField* f = D->FieldByName(QStringLiteral("SALDOFISICO%1").arg(n));
      // Without loaded parameters the ten balances keep their default captions and number format.
      if (p) {
        f->DisplayLabel = p->GetNomeSaldo(n);
        f->DisplayFormat = FormatoCasasDecimais(p->NumDecSaldo());
      }
    }
  };
  qStatus = new TQXSQuery(this);
  qStatus->setObjectName(QStringLiteral("qStatus"));
  qStatus->DatabaseName = DefaultDatabaseName;
  qStatus->SetSQLText(QStringLiteral("SELECT IDSTATUS, DESCRICAO, BLOQUEADO FROM TSTATUSLOTEPRD ORDER BY IDSTATUS"));
}

TdmLotePrd::~TdmLotePrd()
{
  if (dmLotePrd == this)
    dmLotePrd = nullptr;
}

void TdmLotePrd::Filtra(const QString& Condicao)
{
  // The condition goes into the SQL as it stands, after the company and status tests. One that
  // contains OR has to come in its own parentheses, since AND binds tighter: "company AND status
  // AND A OR B" would accept any row where B holds, whatever its company. A blank condition
  // restores the full list.
  qLotePrd->Close();
  QString sql = MontaSQL();
  if (!Condicao.trimmed().isEmpty())
    sql += QStringLiteral("\n AND ") + Condicao;
  qLotePrd->SetSQLText(sql);
  qLotePrd->Open();
}

void TdmLotePrd::ReabreDetalhes()
{
  // The values are bound by position, company first and lot second, as the two detail queries name
  // them. With no current lot the second value is null, which matches no row, so the details come
  // up empty.
  const QVariantList chave{ColigadaLotePrd(), qLotePrd->Active() ? ValorLote(qLotePrd, "IDLOTE") : QVariant()};
  for (TQXSQuery* q : {qLoteCompl, qSaldos})
    if (q->Active()) {
      // A closed detail stays closed, which spares a query per scroll when nobody shows it.
      // Closing also ends any typing in the complementary row, so GravaComplemento has to come
      // before this.
      q->Close();
      PrepareSQLDataSet(q, q->SQLText(), chave);
      q->Open();
    }
}

void TdmLotePrd::NovoComplemento(TDataSet* D)
{
  // The key is copied from the current lot, which ties the new row to it; NovoLote has already
  // given a lot still being inserted its IDLOTE.
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(ValorLote(qLotePrd, "CODCOLIGADA"));
  D->FieldByName(QStringLiteral("IDLOTE"))->SetValue(ValorLote(qLotePrd, "IDLOTE"));
  // Defaults are filled in only if the company has defined complementary fields for this table.
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM GDEFCOMPL WHERE CODCOLIGADA=:CODCOLIGADA AND TABDADOS=:TAB"),
                {ColigadaLotePrd(), QStringLiteral("TLOTEPRDCOMPL")}))
    PreencheDefaultsCamposCompl(QStringLiteral("TLOTEPRDCOMPL"), D);
}

// The statements of the complementary row from its actual columns; values bound.
void TdmLotePrd::MontaComandosComplemento()
{
  // With columns CODCOLIGADA, IDLOTE and COR, the insert names all three, while the update becomes
  // "SET COR =:COR" and finds its row by the key. The key columns stay out of SET, so an edit
  // cannot move the row to another lot.
  QStringList colunas, parametros, sets;
  for (TField* f : *qLoteCompl->Fields()) {
    // Calculated and lookup fields have no column in the table.
    if (f->FieldKind != fkData)
      continue;
    colunas << f->FieldName;
    parametros << QLatin1Char(':') + f->FieldName;
    if (f->FieldName.compare(QLatin1String("CODCOLIGADA"), Qt::CaseInsensitive) != 0 &&
        f->FieldName.compare(QLatin1String("IDLOTE"), Qt::CaseInsensitive) != 0)
      sets << QStringLiteral("%1 =:%1").arg(f->FieldName);
  }
  // OLD_ parameters carry the values from before the edit, so the row is found by the key it has
  // in the database.
  const QString onde = QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDLOTE = :OLD_IDLOTE");
  usLoteCompl->ModifySQL.clear();
  // A table with nothing but its key has nothing to update, and an empty SET list would not be
  // valid SQL.
  if (!sets.isEmpty())
    usLoteCompl->ModifySQL = {QStringLiteral("UPDATE TLOTEPRDCOMPL SET ") + sets.join(QStringLiteral(", ")) + onde};
  usLoteCompl->InsertSQL = {QStringLiteral("INSERT INTO TLOTEPRDCOMPL (%1) VALUES (%2)")
                                .arg(colunas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", ")))};
  usLoteCompl->DeleteSQL = {QStringLiteral("DELETE FROM TLOTEPRDCOMPL") + onde};
}

void TdmLotePrd::GravaComplemento()
{
  // Posting comes first because ApplyUpdates writes only posted rows, and the post also builds the
  // statements through BeforePost. No transaction is started and the cache is not cleared here;
  // both are left to the caller.
  if (!qLoteCompl->Active())
    return;
  if (qLoteCompl->State() == dsEdit || qLoteCompl->State() == dsInsert)
    qLoteCompl->Post();
  if (qLoteCompl->UpdatesPending())
    qLoteCompl->ApplyUpdates();
}

void TdmLotePrd::NovoLote(TDataSet* D)
{
  // The identifier is drawn when the insert begins, not at the save, so that Valida and the
  // complementary row can use it. A cancelled insert can therefore leave a gap in the numbering.
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(ColigadaLotePrd());
  D->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(QXSAutoInc()->NextValue(QStringLiteral("IDLOTEPRD")));
}

void TdmLotePrd::FabricacaoAlterada()
{
  // The validity date is proposed for new lots only; on an existing lot a changed manufacturing
  // date leaves it alone. The product has to be filled in before the date, since only a change of
  // DATAFABRICACAO leads here.
  if (qLotePrd->State() != dsInsert)
    return;
  const QVariant fabricacao = ValorLote(qLotePrd, "DATAFABRICACAO"), prd = ValorLote(qLotePrd, "IDPRD");
  if (fabricacao.isNull() || prd.isNull())
    return;
  const int dias = ExecSQLValor(QStringLiteral("SELECT TEMPOVALIDADE FROM TPRD WHERE CODCOLIGADA=:1 AND IDPRD=:2"),
                                {ColigadaLotePrd(), prd}, 0)
                       .toInt();
  // With a shelf life of 30 days, a lot made on 10 March gets 9 April. Zero, which also stands for
  // a product not found, leaves the validity as typed.
  if (dias > 0)
    qLotePrd->FieldByName(QStringLiteral("DATAVALIDADE"))->SetAsDateTime(fabricacao.toDateTime().addDays(dias));
}

QString TdmLotePrd::ProximoNumLote()
{
  // The product's highest number is moved one step on under the mask; a product without lots
  // starts from an empty string. Nothing is reserved, so two users can be offered the same number,
  // and the duplicate check in Valida decides when they save.
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  TAjustaMascara a(p ? p->MascaraNumLote() : QString());
  a.Proximo(ExecSQLValor(QStringLiteral("SELECT MAX(NUMLOTE) FROM TLOTEPRD(NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                        "IDPRD=:IDPRD"),
                         {ColigadaLotePrd(), ValorLote(qLotePrd, "IDPRD")}, QString())
                .toString());
  a.Ajusta();
  return a.Codigo();
}

void TdmLotePrd::Valida(TDataSet* D)
{
  // The first broken rule throws, which stops the post and leaves the row open for correction. A
  // value made only of spaces counts as missing.
  for (const char* c : {"NUMLOTE", "IDSTATUS", "IDPRD"}) {
    TField* f = D->FieldByName(QLatin1String(c));
    if (f->AsString().trimmed().isEmpty())
      throw Exception(f->DisplayName() + QStringLiteral(" não foi preenchido!"));
  }
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QVariant coligada = ValorLote(D, "CODCOLIGADA"), idLote = ValorLote(D, "IDLOTE");
  const QString numero = D->FieldByName(QStringLiteral("NUMLOTE"))->AsString();
  // The lot's own IDLOTE is excluded, or saving an existing lot again would collide with itself.
  // When the parameters are not loaded, repeated numbers are refused.
  if (!(p && p->NumLoteRepetido()) &&
      ExistsSQL(QStringLiteral("SELECT 1 FROM TLOTEPRD WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD=:IDPRD AND "
                               "NUMLOTE=:NUMLOTE AND IDLOTE<>:IDLOTE"),
                {coligada, ValorLote(D, "IDPRD"), numero, idLote}))
    throw Exception(QStringLiteral("Lote com número %1 já cadastrado para este produto.").arg(numero));
  const QVariant entrada = ValorLote(D, "DATAENTRADA"), fabricacao = ValorLote(D, "DATAFABRICACAO"),
                 validade = ValorLote(D, "DATAVALIDADE");
  // Without an entry date only manufacture and validity are compared. With one, it must lie
  // between the two, equal days included: made on 1 May, entered on 10 May and valid until 9 May
  // is refused. A missing date skips its own comparison.
  if (entrada.isNull()) {
    if (!fabricacao.isNull() && !validade.isNull() && validade.toDateTime() < fabricacao.toDateTime())
      throw Exception(QStringLiteral("\"Data de Fabricação\" do lote não pode ser maior que a \"Data de Validade\"."));
  } else if ((!fabricacao.isNull() && fabricacao.toDateTime() > entrada.toDateTime()) ||
             (!validade.isNull() && validade.toDateTime() < entrada.toDateTime()))
    throw Exception(
        QStringLiteral("\"Data de Entrada\" do lote não pode ser menor que a \"Data de Fabricação\" ou "
                       "maior que a \"Data de Validade\"."));
  TTransacaoPropria t(DefaultConnection());
  // Stays true when the lot is not in the database yet, so the movement check below runs for it as
  // well.
  bool alterado = true;
  {
    // The inner block frees this query before the next statement and the commit.
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral(
                         "SELECT NUMLOTE, IDPRD, CODCOLCFO, CODCFO, DATAENTRADA FROM TLOTEPRD WHERE CODCOLIGADA = :1 "
                         "AND IDLOTE = :2"),
                     {coligada, idLote});
    if (!q->Eof()) {
      alterado = false;
      // These fields are frozen once a movement item carries the lot. Others, such as the status,
      // the validity and the manufacturer's lot number, can still change.
      for (const char* c : {"NUMLOTE", "IDPRD", "CODCOLCFO", "CODCFO", "DATAENTRADA"})
        if (!MesmoValor(ValorLote(q.get(), c), ValorLote(D, c)))
          alterado = true;
    }
  }
  if (alterado && ExistsSQL(QStringLiteral("SELECT IDLOTE FROM TITMLOTEPRD WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                           "IDLOTE=:IDLOTE"),
                            {coligada, idLote}))
    throw Exception(QStringLiteral("Lote já movimentado, os campos modificados não podem ser alterados."));
  t.Commit();
}

void TdmLotePrd::LoteGravado(TDataSet* D)
{
  // The order matters: the lot is written, then its complementary row, then the database commits,
  // and only then is the cache cleared. If a step before that fails, the cache still holds the lot
  // as pending.
  TTransacaoPropria t(DefaultConnection());
  qLotePrd->ApplyUpdates();
  const QVariantList chave{ValorLote(D, "CODCOLIGADA"), ValorLote(D, "IDLOTE")};
  // a new lot's complementary row starts from the company's defaults
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM TLOTEPRDCOMPL (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND IDLOTE = "
                                ":IDLOTE"),
                 chave))
    InsereComplementoDefaults(QStringLiteral("TLOTEPRDCOMPL"),
                              {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE")}, chave);
  t.Commit();
  qLotePrd->CommitUpdates();
  // Brings the complementary row just created into an open detail query.
  ReabreDetalhes();
}

void TdmLotePrd::ExcluiLote()
{
  // Lot first and company second, the reverse of the key in ReabreDetalhes, because each statement
  // here names :IDLOTE first.
  const QVariantList chave{ValorLote(qLotePrd, "IDLOTE"), ColigadaLotePrd()};
  const QString prefixo = QStringLiteral("Não foi possível excluir o lote selecionado.\r");
  // a lot that movements carry or that holds stock keeps its rows
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TITMLOTEPRD WHERE IDLOTE = :IDLOTE AND CODCOLIGADA = :CODCOLIGADA"),
                chave))
    throw Exception(prefixo + QStringLiteral("Lote já movimentado."));
  // A null balance counts as zero, while a negative one blocks the delete just as a positive one
  // does: balances of 0, NULL and -2 refuse it.
  QStringList saldos;
  for (int n = 1; n <= 10; ++n)
    saldos << QStringLiteral("COALESCE(SALDOFISICO%1, 0) <> 0").arg(n);
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TLOTEPRDLOC WHERE IDLOTE = :IDLOTE AND CODCOLIGADA = :CODCOLIGADA AND "
                               "(%1)")
                    .arg(saldos.join(QStringLiteral(" OR "))),
                chave))
    throw Exception(prefixo + QStringLiteral("Lote com saldo em estoque."));
  try {
    TTransacaoPropria t(DefaultConnection());
    // The lot itself goes last, after the rows that refer to it.
    for (const char* tabela : {"TLOTEPRDCOMPL", "TLOTEPRDLOC", "TRELSLDLOTE", "TLOTEPRD"})
      ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE IDLOTE = :IDLOTE AND CODCOLIGADA = :CODCOLIGADA")
                         .arg(QLatin1String(tabela)),
                     chave);
    t.Commit();
  } catch (const Exception& e) {
    // Database errors get the same opening sentence as the two refusals above.
    throw Exception(prefixo + e.Message());
  }
}

namespace {

// The lot list's user of the shared module.
class TLotesDaLista : public ILotePrd {
public:
  // The reference taken here is paired with the release in the destructor, which is why copying is
  // disabled: a copy would release it a second time.
  TLotesDaLista() { GetDataModuleRef(FModulo); }
  ~TLotesDaLista() override { ReleaseDataModuleRef(FModulo); }
  TLotesDaLista(const TLotesDaLista&) = delete;
  TLotesDaLista& operator=(const TLotesDaLista&) = delete;
  TDataSet* Lotes() override { return FModulo->qLotePrd; }
  void Filtra(const QString& Condicao) override { FModulo->Filtra(Condicao); }

private:
  TdmLotePrd* FModulo = nullptr;
};

}  // namespace

void RegistraLotesProduto()
{
  // Each call of the factory makes a separate user with its own module reference. The form pair is
  // read when the second callback runs, not at registration.
  RegistraLotePrd([] { return std::make_unique<TLotesDaLista>(); });
  RegisterFormPair(QStringLiteral("TfvLotePrd"), [] { FormRegistry->RegisterPair(fvLotePrd, fdLoteProduto); });
}
