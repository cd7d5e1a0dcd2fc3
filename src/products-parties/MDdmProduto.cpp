/*
 * Keeps the products of TPRD for the current company: lists them, fills and checks a row under
 * edit, saves it with its details and deletes it with the rows that belong to it. qPrd caches its
 * changes, so a post passes qPrdBeforePost for the checks and qPrdAfterPost hands it to
 * GravaProduto, which writes product and details in one transaction. The detail queries take their
 * key from qPrd's current row, and a change in one puts the product in edit so that its post
 * carries them along. A delete spans two handlers: qPrdBeforeDelete opens the transaction and
 * qPrdAfterDelete ends it.
 */
#include "MDdmProduto.h"
#include "MDuMensagens.h"
#include "FiltroUsuario.h"
#include "MDParametros.h"
#include "PLuCampoComplCalc.h"
#include "QXSAtualizacaoEmFases.h"
#include "QXSSmartDataSet.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "QXSMDI.h"
#include "QXSPagedQuery.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <utility>

// The module created last. A newer module takes the pointer over, and the destructor clears it
// only when it still points to the module being destroyed.
TdmProduto* dmProduto = nullptr;

namespace {

const QString kCodColigada = QStringLiteral("CODCOLIGADA");
const QString kIdPrd = QStringLiteral("IDPRD");
// the list's first screen is its first block; the first page holds one row more, so that
// the screen is read without starting the rest and without rows it does not show
constexpr int kPrimeiraTela = 40;
constexpr int kPaginaProdutos = kPrimeiraTela + 1;

// The list's query: its first block is the first screen; the next blocks grow as the grid
// asks for them.
class TQueryListaPrd : public TQXSPagedQuery {
public:
  explicit TQueryListaPrd(QObject* Owner) : TQXSPagedQuery(Owner, kPaginaProdutos) {}

protected:
  void InternalOpen() override
  {
    // Set before the base call, so that a fetch made while the cursor opens is already held to the
    // first screen.
    FPrimeiroBloco = true;
    TQXSPagedQuery::InternalOpen();
  }
  void ReopenCursor() override
  {
    // A reopened cursor starts again at its first row, so its first block is cut to one screen
    // again.
    FPrimeiroBloco = true;
    TQXSPagedQuery::ReopenCursor();
  }
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override
  {
    // The exchange reads the flag and clears it in one step, so only the first fetch after an
    // opening is cut. A Max of 41 becomes 40 there and stays 41 on the next call; a Max below 40
    // is kept.
    if (std::exchange(FPrimeiroBloco, false))
      Max = std::min(Max, kPrimeiraTela);
    return TQXSPagedQuery::InternalFetch(Max, Rows);
  }

private:
  bool FPrimeiroBloco = true;
};

// Columns of TPRD the dataset reads but never writes.
bool PrdSomenteLeitura(const QString& Coluna)
{
  static const QStringList colunas{QStringLiteral("ID"),
                                   QStringLiteral("RECCREATEDBY"),
                                   QStringLiteral("RECCREATEDON"),
                                   QStringLiteral("RECMODIFIEDBY"),
                                   QStringLiteral("RECMODIFIEDON"),
                                   QStringLiteral("IDNCM")};
  // The comparison is case sensitive: the name must come in upper case, as MontaAtualizacaoProduto
  // passes it.
  return colunas.contains(Coluna);
}

// Tables of other subsystems that name a product; a product named by one is not deleted.
struct TReferenciaPrd {
  const char* Tabela;
  const char* Coluna;
};
// The column is kept beside the table because it is not the same everywhere: KESTINTERMED names
// the product in IDPRODUTO. qPrdBeforeDelete skips a table that the database does not have.
const TReferenciaPrd kReferencias[] = {
    {"TITMMOV", "IDPRD"},           {"DATIVO", "IDPRD"},         {"DITEM", "IDPRD"}, {"KESTINTERMED", "IDPRODUTO"},
    {"RNACESSORIOOBJMOV", "IDPRD"}, {"TCITMORCAMENTO", "IDPRD"}, {"TCTT", "IDPRD"},  {"MISMPRD", "IDPRD"},
    {"TITMCNT", "IDPRD"},
};

// The rows kept with a product, in the order they are deleted (a detail before the row it
// hangs on).
const char* const kSatelites[] = {
    "TPRDCFOCOMPL",   "TPRDCFOHIST",   "TPRDCFO",    "TPRDHST",      "TTRBPRD",     "DTRBMUNICIPIOPRD",
    "TPRDRAT",        "TPRDCONT",      "TPRDLOC",    "TPRDLOCANT",   "TPRDCOMPL",   "TPRDFIL",
    "TPRDHABILIDADE", "TPRDHISTORICO", "TPRDCODIGO", "TPRDVEN",      "TPRDSIMILAR", "TPRDLOCINFO",
    "TPRDFAMILIA",    "TPRDLOCBASE",   "TNUMSERIE",  "TNUMSERIEPRD", "TPRDUND",     "TPRDCOMPOSTO",
};

// Returns a closed query with its parameters still unset. The callers here bind them in
// BeforeOpen, so each opening follows the product that is current at that moment.
TQXSQuery* PrdConsulta(QObject* Owner, const QString& Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

void PrdParametro(TQXSQuery* Q, const QString& Nome, const QVariant& Valor)
{
  // A name that the SQL text does not hold is passed over without an error, so a misspelt
  // parameter shows up only as a wrong result.
  if (TParam* p = Q->Params()->FindParam(Nome))
    p->SetValue(Valor);
}

bool Editando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// Applies a detail's cached changes and marks the product as changed, so that its save
// writes them with it.
void MarcaProdutoAlterado(TDataSet* Prd)
{
  // Only a product at rest is put in edit. One already in edit or insert will be posted anyway,
  // and a closed or empty list has no row to mark.
  if (Prd->Active() && Prd->State() == dsBrowse && !Prd->IsEmpty()) {
    Prd->Edit();
    TField* id = Prd->FieldByName(kIdPrd);
    // The key is written over itself: no data changes, but the row counts as touched, and its post
    // then leads through qPrdAfterPost to GravaProduto.
    id->SetAsInteger(id->AsInteger());
  }
}

[[noreturn]] void CaixaDeErro(const QString& Texto)
{
  // The user has read the message by the time Abort raises its silent exception, so the post or
  // delete under way stops without a second error box.
  MessageDlg(Texto, mtError, {mbOK});
  Abort();
}

}  // namespace

TdmProduto::TdmProduto(QObject* Owner) : TDataModule(Owner)
{
  setObjectName(QStringLiteral("dmProduto"));
  dmProduto = this;

  // the list's first screen does not wait for every product of the company
  qPrd = new TQueryListaPrd(this);
  qPrd->setObjectName(QStringLiteral("qPrd"));
  qPrd->DatabaseName = DefaultDatabaseName;
  qPrd->SetSQLText(QStringLiteral("SELECT * FROM TPRD WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODIGOPRD"));
  // A post changes only the cache. The database is written when GravaProduto or qPrdAfterDelete
  // applies the updates.
  qPrd->SetCachedUpdates(true);
  // every filtering reads the same columns of TPRD: its fields are made once
  qPrd->KeepDefaultFields = true;
  uPrd = new TUpdateSQL(this);
  uPrd->setObjectName(QStringLiteral("uPrd"));
  qPrd->SetUpdateObject(uPrd);
  qPrd->BeforeOpen = [this](TDataSet* D) { qPrdBeforeOpen(D); };
  qPrd->AfterOpen = [this](TDataSet* D) { qPrdAfterOpen(D); };
  qPrd->AfterScroll = [this](TDataSet* D) { qPrdAfterScroll(D); };
  qPrd->OnNewRecord = [this](TDataSet* D) { qPrdNewRecord(D); };
  qPrd->BeforePost = [this](TDataSet* D) { qPrdBeforePost(D); };
  qPrd->AfterPost = [this](TDataSet* D) { qPrdAfterPost(D); };
  qPrd->AfterCancel = [this](TDataSet* D) { qPrdAfterCancel(D); };
  qPrd->BeforeDelete = [this](TDataSet* D) { qPrdBeforeDelete(D); };
  qPrd->AfterDelete = [this](TDataSet* D) { qPrdAfterDelete(D); };
  qPrd->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& A) {
    // The database's message is kept here because uaAbort ends the apply with an EAbort, which has
    // no useful text of its own. GravaProduto raises FUltimoErro in its place.
    FUltimoErro = MensagemErroGravacao(E, false);
    A = uaAbort;
  };
  // Taken here, before AbreProdutos can replace the text with a filtered one.
  FSQLOriginal = qPrd->SQLText();
  RegistraConsultaProduto();

  // Rows of company 0 are read beside those of the product's own company, so CODCOLIGADA can
  // differ from one row of this dataset to the next.
  qPrdLocInfo = PrdConsulta(this, QStringLiteral("qPrdLocInfo"),
                            QStringLiteral("SELECT * FROM TPRDLOCINFO WHERE (CODCOLIGADA = :CODCOLIGADA OR "
                                           "CODCOLIGADA = 0) AND IDPRD = :IDPRD ORDER BY CODFILIAL, CODLOC"));
  qPrdLocInfo->SetCachedUpdates(true);
  upLocinfo = new TUpdateSQL(this);
  upLocinfo->setObjectName(QStringLiteral("upLocinfo"));
  {
    const QStringList colunas{QStringLiteral("CODCOLIGADA"),     QStringLiteral("IDPRDLOCINFO"),
                              QStringLiteral("IDPRD"),           QStringLiteral("CODFILIAL"),
                              QStringLiteral("CODLOC"),          QStringLiteral("SALDFISMIN"),
                              QStringLiteral("SALDOFISMAX"),     QStringLiteral("PONTOREPOSICAO"),
                              QStringLiteral("LOTEECONCOMPRAS"), QStringLiteral("CONSTEORICO"),
                              QStringLiteral("CLASSEABC"),       QStringLiteral("TEMPOESTQMIN"),
                              QStringLiteral("TEMPOCOMPRA"),     QStringLiteral("TEMPOFORNEC"),
                              QStringLiteral("TEMPOREPOSICAO"),  QStringLiteral("TEMPOESTQMAX"),
                              QStringLiteral("BASEPOLO"),        QStringLiteral("TIPOACEITAMOVIMENTO")};
    // Both lists are filled in the same loop, so the columns and the parameters of the INSERT keep
    // the same order. For CODLOC they receive "CODLOC = :CODLOC" and ":CODLOC".
    QStringList sets, params;
    for (const QString& c : colunas) {
      sets << c + QStringLiteral(" = :") + c;
      params << u':' + c;
    }
    // The OLD_ parameters carry the values from before the edit. CODFILIAL and CODLOC are editable
    // parts of the key: with the new values, a row moved from one location to another would not be
    // found.
    const QString onde = QStringLiteral(
        " WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDPRD = :OLD_IDPRD AND CODFILIAL = :OLD_CODFILIAL AND CODLOC = "
        ":OLD_CODLOC");
    upLocinfo->InsertSQL = QStringList{QStringLiteral("INSERT INTO TPRDLOCINFO (%1) VALUES (%2)")
                                           .arg(colunas.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")))};
    upLocinfo->ModifySQL =
        QStringList{QStringLiteral("UPDATE TPRDLOCINFO SET ") + sets.join(QStringLiteral(", ")) + onde};
    upLocinfo->DeleteSQL = QStringList{QStringLiteral("DELETE FROM TPRDLOCINFO") + onde};
  }
  qPrdLocInfo->SetUpdateObject(upLocinfo);
  qPrdLocInfo->BeforeOpen = [this](TDataSet* D) { qPrdLocInfoBeforeOpen(D); };
  qPrdLocInfo->OnNewRecord = [this](TDataSet* D) { qPrdLocInfoNewRecord(D); };
  qPrdLocInfo->BeforePost = [this](TDataSet* D) { qPrdLocInfoBeforePost(D); };
  qPrdLocInfo->AfterPost = [this](TDataSet* D) { qPrdLocInfoAfterPostDelete(D); };
  qPrdLocInfo->AfterDelete = [this](TDataSet* D) { qPrdLocInfoAfterPostDelete(D); };
  qPrdLocInfo->AfterCancel = [this](TDataSet* D) { qPrdLocInfoAfterCancel(D); };
  // GravaProduto can apply the same detail twice, once with FFaseExclusao on and once with it off.
  // This handler is asked about each row, so that its kind of change can be matched to the phase.
  qPrdLocInfo->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { AplicaNaFase(D, K, A); };
  // Copies the handler, so qPrd's own must already be assigned at this point. A failure in a
  // detail then leaves its text in the same FUltimoErro.
  qPrdLocInfo->OnUpdateError = qPrd->OnUpdateError;

  qHistorico = PrdConsulta(this, QStringLiteral("qHistorico"),
                           QStringLiteral("SELECT * FROM TPRDHISTORICO WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = "
                                          ":IDPRD"));
  qHistorico->RequestLive = true;
  qHistorico->SetCachedUpdates(true);
  {
    auto* u = new TUpdateSQL(this);
    const QString onde = QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDPRD = :OLD_IDPRD");
    u->InsertSQL = {
        QStringLiteral("INSERT INTO TPRDHISTORICO (CODCOLIGADA, IDPRD, HISTORICOCURTO, HISTORICOLONGO) "
                       "VALUES (:CODCOLIGADA, :IDPRD, :HISTORICOCURTO, :HISTORICOLONGO)")};
    u->ModifySQL = {QStringLiteral("UPDATE TPRDHISTORICO SET CODCOLIGADA = :CODCOLIGADA, IDPRD = :IDPRD, "
                                   "HISTORICOCURTO = :HISTORICOCURTO, HISTORICOLONGO = :HISTORICOLONGO") +
                    onde};
    u->DeleteSQL = {QStringLiteral("DELETE FROM TPRDHISTORICO") + onde};
    qHistorico->SetUpdateObject(u);
  }
  qHistorico->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { AplicaNaFase(D, K, A); };
  qHistorico->OnUpdateError = qPrd->OnUpdateError;
  // The key comes from qPrd's current row, so qPrd must be open before this query is opened.
  qHistorico->BeforeOpen = [this](TDataSet*) {
    PrdParametro(qHistorico, kCodColigada, qPrd->FieldByName(kCodColigada)->AsInteger());
    PrdParametro(qHistorico, kIdPrd, qPrd->FieldByName(kIdPrd)->AsInteger());
  };
  qHistorico->AfterPost = [this](TDataSet*) { MarcaProdutoAlterado(qPrd); };

  TPrdCompl =
      PrdConsulta(this, QStringLiteral("TPrdCompl"),
                  QStringLiteral("SELECT * FROM TPRDCOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"));
  TPrdCompl->BeforeOpen = [this](TDataSet*) {
    PrdParametro(TPrdCompl, kCodColigada, qPrd->FieldByName(kCodColigada)->AsInteger());
    PrdParametro(TPrdCompl, kIdPrd, qPrd->FieldByName(kIdPrd)->AsInteger());
  };
  FComplementos = std::make_unique<TComplSmartDataSet>();
  // the complementary row of the supplier under edit
  qPrdCfoCompl = PrdConsulta(this, QStringLiteral("qPrdCfoCompl"),
                             QStringLiteral("SELECT * FROM TPRDCFOCOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = "
                                            ":IDPRD AND CODCOLCFO = :CODCOLCFO AND CODCFO = :CODCFO"));
  qPrdCfoCompl->BeforeOpen = [this](TDataSet*) {
    PrdParametro(qPrdCfoCompl, kCodColigada, qPrd->FieldByName(kCodColigada)->AsInteger());
    PrdParametro(qPrdCfoCompl, kIdPrd, qPrd->FieldByName(kIdPrd)->AsInteger());
    // With no supplier at hand the query is bound to 0 and an empty code, rather than reading
    // fields of a closed or empty dataset.
    const bool cfo = qPrdCfo->Active() && !qPrdCfo->IsEmpty();
    PrdParametro(qPrdCfoCompl, QStringLiteral("CODCOLCFO"),
                 cfo ? qPrdCfo->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger() : 0);
    PrdParametro(qPrdCfoCompl, QStringLiteral("CODCFO"),
                 cfo ? qPrdCfo->FieldByName(QStringLiteral("CODCFO"))->AsString() : QString());
  };
  FCfoComplementos = std::make_unique<TComplSmartDataSet>();
  {
    // a complementary field typed marks the product as changed
    TDataSet* c = FComplementos->DataSet();
    // The handler already in place is kept and called first. Assigning over it alone would drop
    // whatever the complementary dataset does after a post.
    const TDataSetNotifyEvent gravado = c->AfterPost;
    c->AfterPost = [this, gravado](TDataSet* D) {
      if (gravado)
        gravado(D);
      MarcaProdutoAlterado(qPrd);
    };
  }
  {
    TCacheParItemGerais* par = ParametrosGeraisAtuais();
    // Read once, at construction: switching this parameter on or off shows in the list only after
    // the module is created again.
    if (par && par->CComplementarVisaoProduto()) {
      FCalcComplementar = std::make_unique<TCampoComplementarCalc>(CurrentCodColigada(), QStringLiteral("TPRDCOMPL"),
                                                                   u'T', QStringList{kCodColigada, kIdPrd});
      FCalcComplementar->CriaCamposCalc(qPrd);
      qPrd->OnCalcFields = [this](TDataSet* D) {
        // The two values must stand in the order of the key columns given to the constructor of
        // FCalcComplementar: company, then product.
        FCalcComplementar->CalculaCampos(D, {D->FieldByName(kCodColigada)->AsInteger(),
                                             D->FieldByName(kIdPrd)->AsInteger()});
      };
    }
  }

  Estrutura = PrdConsulta(this, QStringLiteral("Estrutura"),
                          QStringLiteral("SELECT * FROM KESTRUTURA WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRODUTO = "
                                         ":IDPRODUTO AND CODTIPO = 'N'"));
  Estrutura->RequestLive = true;
  Estrutura->BeforeOpen = [this](TDataSet*) {
    PrdParametro(Estrutura, kCodColigada, qPrd->FieldByName(kCodColigada)->AsInteger());
    PrdParametro(Estrutura, QStringLiteral("IDPRODUTO"), qPrd->FieldByName(kIdPrd)->AsInteger());
  };
  Estrutura->OnNewRecord = [this](TDataSet* D) { EstruturaNewRecord(D); };

  Componente = PrdConsulta(this, QStringLiteral("Componente"),
                           QStringLiteral("SELECT * FROM KCOMPONENTE WHERE CODCOLIGADA = :CODCOLIGADA AND CODESTRUTURA "
                                          "= :CODESTRUTURA ORDER BY IDAUTOINC"));
  Componente->RequestLive = true;
  Componente->BeforeOpen = [this](TDataSet*) {
    // A product without a structure still needs a code to search for. Its IDPRD as text is used,
    // the same code that EstruturaNewRecord gives to a new structure, so the query opens empty
    // instead of failing.
    const bool temEstrutura = Estrutura->Active() && !Estrutura->IsEmpty();
    PrdParametro(Componente, kCodColigada, qPrd->FieldByName(kCodColigada)->AsInteger());
    PrdParametro(Componente, QStringLiteral("CODESTRUTURA"),
                 temEstrutura ? Estrutura->FieldByName(QStringLiteral("CODESTRUTURA"))->AsString()
                              : qPrd->FieldByName(kIdPrd)->AsString());
  };
  Componente->BeforeInsert = [this](TDataSet* D) { ComponenteBeforeInsert(D); };
  Componente->OnNewRecord = [this](TDataSet* D) { ComponenteNewRecord(D); };
  Componente->BeforePost = [this](TDataSet* D) { ComponenteBeforePost(D); };
  Componente->AfterDelete = [this](TDataSet* D) { ComponenteAfterDelete(D); };

  CriaConsultas();
  CriaDetalhes();
}

TdmProduto::~TdmProduto()
{
  // The name is released only while it still belongs to this module's query. If another module has
  // registered its own meanwhile, that entry must survive this destructor.
  if (dmQXSData && dmQXSData->FindQuery(QStringLiteral("TPRD")) == qPrd)
    dmQXSData->RemoveQuery(QStringLiteral("TPRD"));
  if (dmProduto == this)
    dmProduto = nullptr;
}

// The main window finds the product query by name to hand the user's restriction to reports.
void TdmProduto::RemoveConsultaProduto()
{
  // Unlike the destructor, this removes the entry whichever module registered it, which clears the
  // name for the next registration.
  if (dmQXSData && dmQXSData->FindQuery(QStringLiteral("TPRD")))
    dmQXSData->RemoveQuery(QStringLiteral("TPRD"));
}

void TdmProduto::RegistraConsultaProduto()
{
  // The old entry goes first, so the name TPRD leads to one query only, that of the module
  // registered last.
  RemoveConsultaProduto();
  if (dmQXSData)
    dmQXSData->AddQuery(QStringLiteral("TPRD"), qPrd);
}

// Reopens the list with an extra condition. Where is wrapped in parentheses so that an OR inside
// it cannot escape the company condition: "A OR B" becomes "AND (A OR B)". A blank Where lists the
// whole company.
void TdmProduto::AbreProdutos(const QString& Where, const QVariantList& Valores)
{
  qPrd->Close();
  QString sql = QStringLiteral("SELECT * FROM TPRD WHERE CODCOLIGADA = :CODCOLIGADA");
  if (!Where.trimmed().isEmpty())
    sql += QStringLiteral(" AND (") + Where + u')';
  sql += QStringLiteral(" ORDER BY CODIGOPRD");
  qPrd->SetSQLText(sql);
  // Parameter 0 is CODCOLIGADA, which qPrdBeforeOpen fills, so the values start at parameter 1:
  // two values go to parameters 1 and 2. Valores must follow the order of the parameters in Where
  // and must not hold more values than Where has parameters.
  for (int i = 0; i < Valores.size(); ++i)
    qPrd->Params()->Items(i + 1)->SetValue(Valores.at(i));
  qPrd->Open();
}

// Runs at each opening, also the one in qPrdAfterCancel, so a caller need not bind the company
// itself.
void TdmProduto::qPrdBeforeOpen(TDataSet*) { PrdParametro(qPrd, kCodColigada, CurrentCodColigada()); }

// The update statements write every column of TPRD that the dataset holds, by key. Built at
// the first post or delete after an open, so that opening the list reads no more than its rows.
void TdmProduto::MontaAtualizacaoProduto()
{
  // Built once per opening: qPrdAfterOpen clears the flag, and the first post or delete after it
  // builds the statements again.
  if (FAtualizacaoMontada)
    return;
  QSet<QString> tabela;
  {
    // The condition is false for every row, so the query returns the column names of the table and
    // no data.
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQueryDB(qPrd->Database(), QStringLiteral("SELECT * FROM TPRD WHERE 1 = 0"), {});
    for (int i = 0; i < q->FieldCount(); ++i)
      tabela.insert(q->Fields(i)->FieldName.toUpper());
  }
  QStringList colunas;
  for (int i = 0; i < qPrd->FieldCount(); ++i) {
    TField* f = qPrd->Fields(i);
    const QString nome = f->FieldName.toUpper();
    // Four filters: calculated fields are not fkData, a name that TPRD lacks would break the
    // statement, the read-only columns are left as they are, and a repeated name would list a
    // column twice. Names are compared in upper case throughout.
    if (f->FieldKind == fkData && tabela.contains(nome) && !PrdSomenteLeitura(nome) && !colunas.contains(nome))
      colunas << nome;
  }
  QStringList sets, params;
  for (const QString& c : colunas) {
    sets << c + QStringLiteral(" = :") + c;
    params << u':' + c;
  }
  // Changes are located by the key as it was read, not by the field's present value.
  const QString onde = QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDPRD = :OLD_IDPRD");
  uPrd->InsertSQL = QStringList{QStringLiteral("INSERT INTO TPRD (%1) VALUES (%2)")
                                    .arg(colunas.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")))};
  uPrd->ModifySQL = QStringList{QStringLiteral("UPDATE TPRD SET ") + sets.join(QStringLiteral(", ")) + onde};
  uPrd->DeleteSQL = QStringList{QStringLiteral("DELETE FROM TPRD") + onde};
  FAtualizacaoMontada = true;
}

void TdmProduto::qPrdAfterOpen(TDataSet* D)
{
  // The new opening may bring other fields, so statements built for the previous one are no longer
  // relied on.
  FAtualizacaoMontada = false;
  // fields kept from the last opening take their columns' sizes back before the limit
  for (const char* nome : {"DESCRICAO", "NOMEFANTASIA"})
    if (TField* f = D->FindField(QString::fromLatin1(nome)))
      if (const TFieldDef* d = D->FieldDefs()->Find(f->FieldName))
        f->Size = d->Size;
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int limite = par ? par->LimiteDescricao() : 0;
  // Mode 1 limits DESCRICAO and mode 2 NOMEFANTASIA, and only downwards. In mode 1 a limit of 60
  // sets the size to 60, while 300 is not below 240 and leaves the column's own size. Zero, or no
  // parameters, means no limit.
  if (limite > 0) {
    if (par->DescricaoComLimite() == 1 && limite < 240)
      D->FieldByName(QStringLiteral("DESCRICAO"))->Size = limite;
    else if (par->DescricaoComLimite() == 2 && limite < 100)
      D->FieldByName(QStringLiteral("NOMEFANTASIA"))->Size = limite;
  }
}

void TdmProduto::qPrdAfterScroll(TDataSet* D)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Set again at each scroll because it depends on the row's state: under the parameter an
  // existing product keeps its code, while a row being inserted must still accept one.
  D->FieldByName(QStringLiteral("CODIGOPRD"))->ReadOnly =
      par && par->NaoAlterarCodigoPrd() == 1 && D->State() != dsInsert;
  ReabreDetalhes();
  // Any type other than "P", an empty one included, is treated as a service here.
  const bool servico = D->FieldByName(QStringLiteral("TIPO"))->AsString() != QLatin1String("P");
  // The lookup is closed to change its SQL and opened again only if it was open before, so
  // scrolling does not cost a query that nobody has asked for. Taxes with incidence T are offered
  // for both types.
  const bool aberta = LookTrb->Active();
  LookTrb->Close();
  LookTrb->SetSQLText(QStringLiteral("SELECT CODCOLIGADA, CODTRB, DESCRICAO FROM DTRIBUTO ") +
                      (servico ? QStringLiteral("WHERE CODCOLIGADA=:CODCOLIGADA AND (INCIDENCIA='S' OR INCIDENCIA='T')")
                               : QStringLiteral("WHERE CODCOLIGADA=:CODCOLIGADA AND (INCIDENCIA='P' OR "
                                                "INCIDENCIA='T')")));
  if (aberta)
    LookTrb->Open();
}

void TdmProduto::qPrdNewRecord(TDataSet* D)
{
  // The key is drawn at once, not at the save, because details entered before the first save
  // already need it. Nothing here gives the number back if the product is cancelled.
  D->FieldByName(kIdPrd)->SetAsInteger(QXSAutoInc()->NextValueSistema(QStringLiteral("IDPRD"), QStringLiteral("T")));
  D->FieldByName(kCodColigada)->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("TIPO"))->SetAsString(QStringLiteral("P"));
  D->FieldByName(QStringLiteral("ULTIMONIVEL"))->SetAsInteger(0);
  D->FieldByName(QStringLiteral("USUARIOCRIACAO"))->SetAsString(QXSApplication()->GetCodUsuario());
  const QDateTime hoje(QXSApplication()->GetDataBase(), QTime(0, 0));
  D->FieldByName(QStringLiteral("DTCADASTRAMENTO"))->SetAsDateTime(hoje);
  D->FieldByName(QStringLiteral("EPERIODICO"))->SetAsInteger(0);
  // Cleared first, so that a preview left by an earlier insert cannot be taken for this product's
  // when the parameter is off.
  FReduzidoPrevisto.clear();
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString usa = par ? par->UsaCodReduzProd() : QString();
  if (usa == QLatin1String("1") || usa == QLatin1String("0")) {
    // a preview: the number is drawn from the counter when the product is saved
    const int proximo = QXSAutoInc()->CurrentValueSistema(QStringLiteral("CODIGOREDUZIDO"), QStringLiteral("T"));
    // Padded with zeros to the length of the mask: 57 under a mask of six characters gives
    // "000057". A number longer than the mask is kept whole. par is not null here, since without
    // it usa would be empty.
    FReduzidoPrevisto = QString::number(proximo).rightJustified(par->MascCodReduzProd().length(), u'0');
    D->FieldByName(QStringLiteral("CODIGOREDUZIDO"))->SetAsString(FReduzidoPrevisto);
  }
  D->FieldByName(QStringLiteral("INATIVO"))->SetAsInteger(0);
  D->FieldByName(QStringLiteral("PESAVEL"))->SetAsInteger(0);
  if (par && par->EdicaoPrdDataExtra1())
    D->FieldByName(QStringLiteral("DATAEXTRA1"))->SetAsDateTime(hoje);
  if (par && par->EdicaoPrdDataExtra2())
    D->FieldByName(QStringLiteral("DATAEXTRA2"))->SetAsDateTime(hoje);
}

// Looks for a tax of the opposite incidence: S when the type is P, and P otherwise. Taxes with
// incidence T match neither search and so are accepted for both. This catches a product whose type
// was changed after its taxes were saved, since it reads the database and not the cached rows.
void TdmProduto::VerificaTributosPorTipo(TDataSet* D)
{
  const QString tipo = D->FieldByName(QStringLiteral("TIPO"))->AsString();
  const QString incidencia = tipo == QLatin1String("P") ? QStringLiteral("S") : QStringLiteral("P");
  if (ExistsSQLDB(qPrd->Database(),
                  QStringLiteral("SELECT 1 FROM TTRBPRD T, DTRIBUTO D WHERE T.CODCOLIGADA = :1 AND T.IDPRD = :2 AND "
                                 "D.CODCOLIGADA = T.CODCOLIGADA AND D.CODTRB = T.CODTRB AND D.INCIDENCIA = :3"),
                  {D->FieldByName(kCodColigada)->AsInteger(), D->FieldByName(kIdPrd)->AsInteger(), incidencia}))
    throw Exception(
        tipo == QLatin1String("P")
            ? QStringLiteral("Existem tributos de serviços selecionados para este produto, favor verificar.")
            : QStringLiteral("Existem tributos de produtos selecionados para este serviço, favor verificar."));
}

void TdmProduto::VerificaCodigoAuxiliarUnico(TDataSet* D)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString codigo = D->FieldByName(QStringLiteral("CODIGOAUXILIAR"))->AsString();
  // an empty code repeats no one's
  if (!par || par->CodigoAuxUnicoPrd() != 1 || codigo.trimmed().isEmpty())
    return;
  // The product's own IDPRD is left out, so saving it again with the same code does not count as a
  // repetition. NOLOCK also reads rows that other sessions have not committed yet.
  if (ExistsSQLDB(qPrd->Database(),
                  QStringLiteral("SELECT 1 FROM TPRD (NOLOCK) WHERE CODCOLIGADA = :1 AND CODIGOAUXILIAR = :2 AND "
                                 "IDPRD <> :3"),
                  {CurrentCodColigada(), codigo, D->FieldByName(kIdPrd)->AsInteger()}))
    throw Exception(
        QStringLiteral("Código auxiliar preenchido na pasta Identificação já cadastrado na base de dados."));
}

// Fills the stamps and runs the checks before the row reaches the cache. An exception from any of
// them stops the post, so GravaProduto is not reached and the row stays under edit.
void TdmProduto::qPrdBeforePost(TDataSet* D)
{
  MontaAtualizacaoProduto();
  ValidaFiltroUsuario(QStringLiteral("TPRD"), D);
  D->FieldByName(QStringLiteral("DATAULTALTERACAO"))
      ->SetAsDateTime(QDateTime(QXSApplication()->GetDataBase(), QTime(0, 0)));
  D->FieldByName(QStringLiteral("CODUSUARIO"))->SetAsString(QXSApplication()->GetCodUsuario());
  if (D->FieldByName(QStringLiteral("CODIGOPRD"))->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("O código do produto deve ser preenchido."));
  if (D->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("O nome fantasia deve ser preenchido."));
  const QString tipo = D->FieldByName(QStringLiteral("TIPO"))->AsString();
  if (tipo != QLatin1String("P") && tipo != QLatin1String("S"))
    throw Exception(QStringLiteral("Valor inválido para o campo Tipo."));
  TField* inativo = D->FieldByName(QStringLiteral("INATIVO"));
  // Null is tested by itself because AsInteger reads it as 0, and an unfilled field would then
  // pass as an active product.
  if (inativo->IsNull() || (inativo->AsInteger() != 0 && inativo->AsInteger() != 1))
    throw Exception(QStringLiteral("Valor inválido para o campo Inativo."));
  if (D->FieldByName(QStringLiteral("VALIDADEMINIMA"))->AsInteger() < 0)
    throw Exception(QStringLiteral("Validade Mínima do Lote deve ser maior que zero."));
  VerificaTributosPorTipo(D);
  VerificaCodigoAuxiliarUnico(D);
  // the short code shown while typing was a preview: the number is drawn now
  TField* reduzido = D->FieldByName(QStringLiteral("CODIGOREDUZIDO"));
  // Drawn after all the checks, so a refused post uses up no number. Only an untouched preview is
  // replaced: if "000057" was shown and the counter now gives 59, the product gets "000059", but a
  // code typed by the user stays and the counter does not move.
  if (D->State() == dsInsert && !FReduzidoPrevisto.isEmpty() && reduzido->AsString() == FReduzidoPrevisto) {
    const int numero = QXSAutoInc()->NextValueSistema(QStringLiteral("CODIGOREDUZIDO"), QStringLiteral("T"));
    reduzido->SetAsString(QString::number(numero).rightJustified(FReduzidoPrevisto.length(), u'0'));
    // With the preview gone, a later post of the same row cannot draw a second number.
    FReduzidoPrevisto.clear();
  }
}

// Writes the product's cached change with every cached detail, and for a new product its
// history and complementary rows, all in one transaction: the deletions first (a detail
// before the row it hangs on), then the rest (the product before its details). Inside a
// transaction of its caller the writing is left to that caller.
void TdmProduto::GravaProduto(bool Novo, int CodColigada, int IdPrd)
{
  TDatabase* db = qPrd->Database();
  // The list is made before anything is written and then serves the deletions, the inclusions and
  // the final CommitUpdates, so all three work on the same set of details.
  QList<TQXSQuery*> pendentes;
  for (TQXSQuery* q : DetalhesInclusao())
    if (q->Active() && q->UpdatesPending())
      pendentes << q;
  const bool complementos = (FComplementos && FComplementos->CommandCount() > 0) || !FCfoComplPendentes.isEmpty();
  // Inside a caller's transaction this returns before touching anything, and the changes stay
  // cached. Otherwise it goes on if there is work of any kind: the product, a detail, a removed
  // supplier or a complementary field.
  if (db->InTransaction() ||
      (!qPrd->UpdatesPending() && pendentes.isEmpty() && FCfoExcluidos.isEmpty() && !complementos))
    return;
  // A message left by an earlier failure would otherwise be shown as the cause of this one.
  FUltimoErro.clear();
  db->StartTransaction();
  try {
    // The product row goes first, so a new product exists by the time the rows that name it are
    // inserted.
    if (qPrd->UpdatesPending())
      qPrd->ApplyUpdates();
    FFaseExclusao = true;
    for (TQXSQuery* q : DetalhesExclusao())
      if (pendentes.contains(q)) {
        q->ApplyUpdates();
        // Each entry of FCfoExcluidos holds the four values in the order of the statement:
        // company, product, supplier's company and supplier's code. The same entry serves both
        // tables.
        if (q == qPrdCfoHist)
          for (const QVariantList& c : FCfoExcluidos)
            for (const char* t : {"TPRDCFOHIST", "TPRDCFOCOMPL"})
              ExecSQLCommandDB(db,
                               QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODCOLCFO = :3 "
                                              "AND CODCFO = :4")
                                   .arg(QLatin1String(t)),
                               c);
      }
    // The loop above reaches these deletions only when qPrdCfoHist has changes pending. Without
    // this branch, removing a supplier whose history was not edited would leave its rows behind.
    if (!pendentes.contains(qPrdCfoHist))
      for (const QVariantList& c : FCfoExcluidos)
        for (const char* t : {"TPRDCFOHIST", "TPRDCFOCOMPL"})
          ExecSQLCommandDB(db,
                           QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODCOLCFO = :3 AND "
                                          "CODCFO = :4")
                               .arg(QLatin1String(t)),
                           c);
    // From here on AplicaNaFase sees the second phase. The catch blocks reset the flag too, or a
    // failure during the deletions would leave it on for the next save.
    FFaseExclusao = false;
    for (TQXSQuery* q : DetalhesInclusao())
      if (pendentes.contains(q))
        q->ApplyUpdates();
    // Runs after the details are applied, so a history typed with the new product is found and not
    // inserted twice. An empty row is added only where the table exists and has none for this
    // product.
    if (Novo) {
      for (const char* t : {"TPRDHISTORICO", "TPRDCOMPL"}) {
        const QString tabela = QString::fromLatin1(t);
        if (ExisteTabela(db, tabela) &&
            !ExistsSQLDB(db, QStringLiteral("SELECT 1 FROM %1 WHERE CODCOLIGADA = :1 AND IDPRD = :2").arg(tabela),
                         {CodColigada, IdPrd}))
          ExecSQLCommandDB(db, QStringLiteral("INSERT INTO %1 (CODCOLIGADA, IDPRD) VALUES (:1, :2)").arg(tabela),
                           {CodColigada, IdPrd});
      }
    }
    GravaComplementos(db, CodColigada, IdPrd);
    GravaComplementosCfo(db, CodColigada, IdPrd);
    db->Commit();
  } catch (const EAbort&) {
    FFaseExclusao = false;
    db->Rollback();
    // Without a database message this was a deliberate Abort whose reason was already shown, so it
    // goes on silently. With one, it becomes a visible exception.
    if (FUltimoErro.isEmpty())
      throw;
    throw Exception(FUltimoErro);
  } catch (const Exception& e) {
    FFaseExclusao = false;
    db->Rollback();
    throw Exception(TextoComMensagemBanco(QStringLiteral("Erro ao aplicar modificações em Produtos"),
                                          FUltimoErro.isEmpty() ? e.Message() : FUltimoErro));
  } catch (...) {
    FFaseExclusao = false;
    db->Rollback();
    throw;
  }
  // The lists and caches are emptied only after the commit. When the writing fails, the pending
  // changes are all still there, and the next post can try them again.
  FCfoExcluidos.clear();
  LimpaComplementos();
  qPrd->CommitUpdates();
  for (TQXSQuery* q : pendentes)
    q->CommitUpdates();
}

void TdmProduto::qPrdAfterPost(TDataSet* D)
{
  // The status is read before the call, because GravaProduto ends by committing the cache and the
  // row would then no longer count as inserted.
  GravaProduto(D->UpdateStatus() == usInserted, D->FieldByName(kCodColigada)->AsInteger(),
               D->FieldByName(kIdPrd)->AsInteger());
}

void TdmProduto::qPrdAfterCancel(TDataSet* D)
{
  // Taken before the dataset is closed, since closing loses the position. Locate uses it at the
  // end to bring the user back to the same product.
  const QVariantList chave{D->FieldByName(kCodColigada)->AsVariant(), D->FieldByName(kIdPrd)->AsVariant()};
  FReduzidoPrevisto.clear();
  // Keeps the grid still while the list is closed and reopened. Each path out of the block must
  // undo it, or the controls would stay frozen; that is why the catch enables them before throwing
  // again.
  D->DisableControls();
  try {
    // Cancelling the product also discards what was typed in its details: they would have been
    // saved only with it, and if left pending they would go out with the next product's save.
    for (TQXSQuery* q : DetalhesInclusao())
      if (q->Active() && q->UpdatesPending())
        q->CancelUpdates();
    FCfoExcluidos.clear();
    LimpaComplementos();
    if (qPrd->UpdatesPending())
      qPrd->CancelUpdates();
    qPrd->Close();
    qPrd->Open();
    qPrd->Locate(QStringLiteral("CODCOLIGADA;IDPRD"), QVariant(chave));
  } catch (...) {
    D->EnableControls();
    throw;
  }
  D->EnableControls();
}

// Tells whether any code lies below Codigo: greater than it and not beyond Codigo followed by
// "ZZZ". For "1.02", the code "1.02.001" is found, "1.03" is not, and "1.02" itself is excluded by
// the strict comparison.
bool TdmProduto::ExistemSubordinados(int CodColigada, const QString& Codigo)
{
  // the text collation may ignore case: the codes under Codigo are read by their prefix
  // and compared byte by byte here
  const QByteArray de = Codigo.toUtf8();
  const QByteArray ate = de + "ZZZ";
  QString sql = QStringLiteral("SELECT CODIGOPRD FROM TPRD (NOLOCK) WHERE CODCOLIGADA = :1");
  QVariantList valores{CodColigada};
  // A code that holds a character special to LIKE would be read as a pattern. The prefix filter is
  // then left out and the whole company is read; the byte comparison below decides in both cases.
  if (!Codigo.contains(u'%') && !Codigo.contains(u'_') && !Codigo.contains(u'\\')) {
    sql += QStringLiteral(" AND CODIGOPRD LIKE :2");
    valores << Codigo + u'%';
  }
  bool achou = false;
  ForEachSQLRecord(sql, valores, [&](TDataSet* D) {
    const QByteArray c = D->Fields(0)->AsString().toUtf8();
    if (c > de && c <= ate)
      achou = true;
  });
  return achou;
}

// Opens no transaction of its own: qPrdBeforeDelete has already started one, and its rollback
// brings these rows back. Tables that the database lacks are skipped.
void TdmProduto::ExcluiSatelites(TDatabase* Db, int CodColigada, int IdPrd)
{
  for (const char* t : kSatelites) {
    const QString tabela = QString::fromLatin1(t);
    if (ExisteTabela(Db, tabela))
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM %1 WHERE (CODCOLIGADA = :1) AND (IDPRD = :2)").arg(tabela),
                       {CodColigada, IdPrd});
  }
}

void TdmProduto::ExcluiEstruturaProduto(TDatabase* Db, int CodColigada, int IdPrd)
{
  if (!ExisteTabela(Db, QStringLiteral("KESTRUTURA")))
    return;
  // The codes are gathered first and the deletions run after the reading has ended, so no row is
  // deleted under the open query. Only structures of type N belong to the product here.
  QStringList estruturas;
  ForEachSQLRecordDB(Db,
                     QStringLiteral("SELECT CODESTRUTURA FROM KESTRUTURA WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                    "CODTIPO='N' AND IDPRODUTO=:IDPRODUTO"),
                     {CodColigada, IdPrd}, [&](TDataSet* D) { estruturas << D->Fields(0)->AsString(); });
  for (const QString& e : estruturas) {
    // The components go before their structure, because they refer to it by CODESTRUTURA.
    ExecSQLCommandDB(Db,
                     QStringLiteral("DELETE FROM KCOMPONENTE WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                    "CODESTRUTURA=:CODESTRUTURA"),
                     {CodColigada, e});
    ExecSQLCommandDB(Db,
                     QStringLiteral("DELETE FROM KESTRUTURA WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                    "CODESTRUTURA=:CODESTRUTURA"),
                     {CodColigada, e});
  }
}

void TdmProduto::qPrdBeforeDelete(TDataSet* D)
{
  // The delete needs its statement too: a product may be deleted straight after the list opens,
  // with no post before it.
  MontaAtualizacaoProduto();
  const int coligada = D->FieldByName(kCodColigada)->AsInteger();
  const int idPrd = D->FieldByName(kIdPrd)->AsInteger();
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Codes form a hierarchy only under this option, so the search for products below this one is
  // made only then. This check and the next come before the transaction and leave nothing to undo.
  if (par && par->OpcaoMascProd() == 1 &&
      ExistemSubordinados(coligada, D->FieldByName(QStringLiteral("CODIGOPRD"))->AsString()))
    throw Exception(
        QStringLiteral("Este produto não pode ser excluído, por possuir outros produtos a ele subordinados."));
  TDatabase* db = qPrd->Database();
  for (const TReferenciaPrd& r : kReferencias) {
    const QString tabela = QString::fromLatin1(r.Tabela);
    if (ExisteTabela(db, tabela) &&
        ExistsSQLDB(db,
                    QStringLiteral("SELECT CODCOLIGADA FROM %1 WHERE (CODCOLIGADA = :1) AND (%2 = :2)")
                        .arg(tabela, QLatin1String(r.Coluna)),
                    {coligada, idPrd}))
      CaixaDeErro(QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."));
  }
  for (TQXSQuery* q : DetalhesInclusao())
    if (q->Active()) {
      // Cached changes of the details are dropped first. Their rows are about to be deleted, and
      // writing them later would fail or bring back rows of a product that is gone.
      if (q->UpdatesPending())
        q->CancelUpdates();
      q->Close();
    }
  FCfoExcluidos.clear();
  for (TQXSQuery* q : {TPrdCompl, Estrutura, Componente})
    q->Close();
  // the satellites, the composition and the product row go in one transaction, which the
  // product's own delete ends
  db->StartTransaction();
  // Tells qPrdAfterDelete that the transaction was opened here and is its to end.
  FExcluindo = true;
  try {
    ExcluiSatelites(db, coligada, idPrd);
    ExcluiEstruturaProduto(db, coligada, idPrd);
  } catch (const Exception& e) {
    // The exception stops the delete, so qPrdAfterDelete will not run. The flag and the
    // transaction must therefore be undone here.
    FExcluindo = false;
    db->Rollback();
    throw Exception(QStringLiteral("Não foi possível excluir o produto selecionado.\r") + e.Message());
  }
}

void TdmProduto::qPrdAfterDelete(TDataSet*)
{
  TDatabase* db = qPrd->Database();
  // Without the flag there is no transaction of this module to end. A pending change is applied
  // only when no one else has a transaction open.
  if (!FExcluindo) {
    if (!db->InTransaction() && qPrd->UpdatesPending())
      qPrd->Database()->ApplyUpdates({qPrd});
    return;
  }
  FExcluindo = false;
  try {
    // Until this point the product row is deleted only in the cache. Applying it inside the open
    // transaction makes it go together with the satellites and the composition, or not at all.
    qPrd->ApplyUpdates();
    db->Commit();
  } catch (const Exception& e) {
    db->Rollback();
    // The rollback restores the database, and this restores the row in the list, so the two agree
    // again.
    qPrd->CancelUpdates();
    throw Exception(QStringLiteral("Não foi possível excluir o produto selecionado.\r") + e.Message());
  }
  qPrd->CommitUpdates();
}

void TdmProduto::qPrdLocInfoBeforeOpen(TDataSet*)
{
  PrdParametro(qPrdLocInfo, kCodColigada, qPrd->FieldByName(kCodColigada)->AsInteger());
  PrdParametro(qPrdLocInfo, kIdPrd, qPrd->FieldByName(kIdPrd)->AsInteger());
}

void TdmProduto::qPrdLocInfoNewRecord(TDataSet* D)
{
  D->FieldByName(kCodColigada)->SetAsInteger(qPrd->FieldByName(kCodColigada)->AsInteger());
  D->FieldByName(kIdPrd)->SetAsInteger(qPrd->FieldByName(kIdPrd)->AsInteger());
  // a preview: the number is drawn from the counter when the row is posted
  D->FieldByName(QStringLiteral("IDPRDLOCINFO"))
      ->SetAsInteger(
          QXSAutoInc()->CurrentValueSistema(QStringLiteral("IDPRDLOCINFO"), QXSApplication()->GetCodSistema()));
}

void TdmProduto::qPrdLocInfoBeforePost(TDataSet* D)
{
  // Only a new row draws a number; an edited one keeps its own. The value drawn can differ from
  // the preview if another user has taken that number in the meantime.
  if (D->State() == dsInsert)
    D->FieldByName(QStringLiteral("IDPRDLOCINFO"))
        ->SetAsInteger(
            QXSAutoInc()->NextValueSistema(QStringLiteral("IDPRDLOCINFO"), QXSApplication()->GetCodSistema()));
}

void TdmProduto::qPrdLocInfoAfterPostDelete(TDataSet*) { MarcaProdutoAlterado(qPrd); }

void TdmProduto::qPrdLocInfoAfterCancel(TDataSet*)
{
  // While the product itself is under edit, other rows of this dataset may be waiting for its
  // save, so cancelling one row must not throw them away.
  if (qPrdLocInfo->UpdatesPending() && !Editando(qPrd))
    qPrdLocInfo->CancelUpdates();
}

void TdmProduto::EstruturaNewRecord(TDataSet* D)
{
  D->FieldByName(kCodColigada)->SetAsInteger(qPrd->FieldByName(kCodColigada)->AsInteger());
  // The code of the structure is the product's IDPRD as text: product 120 gets the structure
  // "120". Componente's BeforeOpen and VerificaCicloComposicao rely on this equality.
  D->FieldByName(QStringLiteral("CODESTRUTURA"))->SetAsString(qPrd->FieldByName(kIdPrd)->AsString());
  D->FieldByName(QStringLiteral("IDPRODUTO"))->SetAsInteger(qPrd->FieldByName(kIdPrd)->AsInteger());
  D->FieldByName(QStringLiteral("CODTIPO"))->SetAsString(QStringLiteral("N"));
  D->FieldByName(QStringLiteral("QTDLOTE"))->SetAsInteger(0);
}

void TdmProduto::ComponenteBeforeInsert(TDataSet*)
{
  if (!Estrutura->Active())
    Estrutura->Open();
  // The structure is created only when the first component is inserted. One already open counts
  // only if it is of the current product and company; otherwise a new one is posted, so that
  // ComponenteNewRecord has a code to copy.
  if (!Estrutura->IsEmpty() &&
      Estrutura->FieldByName(QStringLiteral("IDPRODUTO"))->AsInteger() == qPrd->FieldByName(kIdPrd)->AsInteger() &&
      Estrutura->FieldByName(kCodColigada)->AsInteger() == qPrd->FieldByName(kCodColigada)->AsInteger())
    return;
  Estrutura->Append();
  Estrutura->Post();
}

void TdmProduto::ComponenteNewRecord(TDataSet* D)
{
  D->FieldByName(kCodColigada)->SetAsInteger(Estrutura->FieldByName(kCodColigada)->AsInteger());
  D->FieldByName(QStringLiteral("CODESTRUTURA"))
      ->SetAsString(Estrutura->FieldByName(QStringLiteral("CODESTRUTURA"))->AsString());
  D->FieldByName(QStringLiteral("IDAUTOINC"))
      ->SetAsInteger(QXSAutoInc()->NextValueSistema(QStringLiteral("IDSEQKCOMPONENTE"), QStringLiteral("T")));
  D->FieldByName(QStringLiteral("QTDUSADA"))->SetAsInteger(1);
  D->FieldByName(QStringLiteral("OBRIGASERMATERIAPRIMA"))->SetAsInteger(0);
}

void TdmProduto::ComponenteBeforePost(TDataSet* D)
{
  // The link to the structure is written again at the post, so a value changed since the insert
  // cannot attach the component to another structure. The cycle check then uses that same code.
  D->FieldByName(kCodColigada)->SetAsInteger(Estrutura->FieldByName(kCodColigada)->AsInteger());
  const QString estrutura = Estrutura->FieldByName(QStringLiteral("CODESTRUTURA"))->AsString();
  D->FieldByName(QStringLiteral("CODESTRUTURA"))->SetAsString(estrutura);
  VerificaCicloComposicao(D->FieldByName(kCodColigada)->AsInteger(), estrutura,
                          D->FieldByName(QStringLiteral("IDPRODUTO"))->AsInteger());
}

// Refuses a component that already contains the product, directly or through others. Say 10 is in
// 20, and 20 is in 30: adding 30 to 10 finds 20 as the first parent and then 30, the component
// itself, and stops. Adding 40 runs out of parents and passes.
void TdmProduto::VerificaCicloComposicao(int CodColigada, const QString& CodEstrutura, int Componente)
{
  const int dono =
      ExecSQLValor(QStringLiteral("SELECT IDPRODUTO FROM KESTRUTURA WHERE CODCOLIGADA = :1 AND CODESTRUTURA = :2"),
                   {CodColigada, CodEstrutura}, CodEstrutura.toInt())
          .toInt();
  // Both the code and the product of the structure are compared, since either one may name the
  // product itself.
  if (CodEstrutura.toInt() == Componente || dono == Componente)
    CaixaDeErro(QStringLiteral("Um produto não pode ser composto por ele mesmo"));
  // upwards through every structure that holds the product, at any depth
  QList<int> pendentes{dono};
  // Each product enters the queue once. This keeps the loop finite even if the stored data already
  // holds a cycle, and saves reading again a parent reached by two paths.
  QSet<int> vistos{dono};
  const QString texto = QString::number(Componente);
  while (!pendentes.isEmpty()) {
    const int produto = pendentes.takeFirst();
    QList<QPair<QString, int>> pais;
    ForEachSQLRecord(QStringLiteral("SELECT KCOMPONENTE.CODESTRUTURA, KESTRUTURA.IDPRODUTO FROM KCOMPONENTE, "
                                    "KESTRUTURA WHERE (KCOMPONENTE.CODCOLIGADA = :1) AND (KCOMPONENTE.IDPRODUTO = :2) "
                                    "AND (KESTRUTURA.CODCOLIGADA = KCOMPONENTE.CODCOLIGADA) AND "
                                    "(KESTRUTURA.CODESTRUTURA = KCOMPONENTE.CODESTRUTURA)"),
                     {CodColigada, produto}, [&](TDataSet* D) {
                       pais.append({D->Fields(0)->AsString(), D->Fields(1)->AsInteger()});
                     });
    // The parents are checked after the reading has ended, because CaixaDeErro opens a dialog and
    // leaves by an exception.
    for (const auto& [codigo, pai] : pais) {
      if (codigo.trimmed() == texto || pai == Componente)
        CaixaDeErro(QStringLiteral("Este produto já faz parte da Decomposição"));
      if (!vistos.contains(pai)) {
        vistos.insert(pai);
        pendentes.append(pai);
      }
    }
  }
}

void TdmProduto::ComponenteAfterDelete(TDataSet* D)
{
  // The counterpart of ComponenteBeforeInsert: when the last component goes, its structure goes
  // too, so a product without components keeps no empty structure.
  if (D->IsEmpty() && Estrutura->Active() && !Estrutura->IsEmpty())
    Estrutura->Delete();
}

QString TdmProduto::DescricaoComponente()
{
  const int id = Componente->FieldByName(QStringLiteral("IDPRODUTO"))->AsInteger();
  QString texto;
  ForEachSQLRecord(QStringLiteral(
                       "SELECT CODIGOPRD, NOMEFANTASIA FROM TPRD (NOLOCK) WHERE CODCOLIGADA = :1 AND IDPRD = "
                       ":2"),
                   {Componente->FieldByName(kCodColigada)->AsInteger(), id}, [&](TDataSet* D) {
                     texto = D->Fields(0)->AsString() + QStringLiteral(" - ") + D->Fields(1)->AsString();
                   });
  // QTDUSADA is divided by 10000 for display: 25000 appears as "(2.5)", without trailing zeros. If
  // the product is not found, only this part is returned.
  const double qtd = Componente->FieldByName(QStringLiteral("QTDUSADA"))->AsFloat() / 10000;
  return texto + u'(' + QString::number(qtd, 'g', 15) + u')';
}

// Turns a code mask into a LIKE pattern. A mask of only A or only Q accepts any code of at least
// one character, "_%"; any other demands its exact length, so "99.999" gives six underscores.
QString TdmProduto::PadraoCodigoTabela(const QString& Mascara)
{
  static const QRegularExpression soA(QStringLiteral("^A+$"));
  static const QRegularExpression soQ(QStringLiteral("^[Qq]+$"));
  if (soA.match(Mascara).hasMatch() || soQ.match(Mascara).hasMatch())
    return QStringLiteral("_%");
  return QString(Mascara.length(), u'_');
}

void RegistraDmProduto()
{
  // Registers only how to create the module. The constructor sets dmProduto, so the pointer stays
  // null until the creator is called.
  RegisterModuleCreator(QStringLiteral("TdmProduto"), [](QObject* Owner) { return new TdmProduto(Owner); });
}
