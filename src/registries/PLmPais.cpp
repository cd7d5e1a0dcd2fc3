/*
 * Serves the editing of countries (GPAIS), classifications (DCLASSIFPAIS) and the links between
 * them (DPAIS), with the rules attached as event handlers to live queries. Ids of GPAIS and DPAIS
 * are drawn twice: OnNewRecord shows a provisional MAX + 1, and AntesGravar replaces it with one
 * drawn under the lock of the table's GAUTOINC row. OnNewRecord also creates that row when it is
 * missing, because an update that matches no row would lock nothing. After a post the dataset is
 * reopened and the cursor put back on its record.
 */
#include "PLmPais.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "core/Exception.h"
#include "db/TDBDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"

TdmPais* dmPais = nullptr;

namespace {

TQXSQueryTx* PaisConsulta(TdmPais* Dono, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQueryTx(Dono);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  return q;
}

TQXSQuery* PaisLookup(TdmPais* Dono, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Dono);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

TField* PaisCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// Labels are decoded as UTF-8 because they carry accents. A name the dataset lacks is skipped,
// since FindField gives null where FieldByName would raise.
void PaisRotulos(TDataSet* D, std::initializer_list<std::pair<const char*, const char*>> Rotulos)
{
  for (const auto& r : Rotulos)
    if (TField* f = D->FindField(QString::fromLatin1(r.first)))
      f->DisplayLabel = QString::fromUtf8(r.second);
}

// the tables whose ids are drawn here, and their id columns
bool PaisTabelaConhecida(const QString& Tabela, const QString& Coluna)
{
  // ProximoId pastes both names straight into its SQL, so only these exact, case-sensitive pairs
  // get through. Another table needs its pair added here before it can draw ids.
  return (Tabela == QLatin1String("GPAIS") && Coluna == QLatin1String("IDPAIS")) ||
         (Tabela == QLatin1String("DPAIS") && Coluna == QLatin1String("IDPAISCLASSIF"));
}

// The order matches :1, :2 and :3 of kPaisOndeContador. The company is fixed at 0, so all
// companies share one counter per table.
QVariantList PaisChaveContador(const QString& Tabela) { return {0, QStringLiteral("QX"), Tabela}; }

// Numbering starts at :1 to leave :0 free for a value placed ahead of the key, as the last update
// of NovoId does.
const QString kPaisOndeContador = QStringLiteral(" WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND CODAUTOINC = :3");

// The counter's row, made before a save needs its lock.
void PaisGaranteContador(TDatabase* Db, const QString& Tabela)
{
  // Inside an open transaction nothing is inserted: the new row would stay locked until that
  // transaction ended.
  if (Db->InTransaction() ||
      ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GAUTOINC") + kPaisOndeContador, PaisChaveContador(Tabela)))
    return;
  // Two connections can both find the row missing; the loser's key violation means the row now
  // exists. Starting at 0 is enough even when the table has rows, because NovoId overwrites the
  // value with the real id.
  try {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) "
                                    "VALUES (:1, :2, :3, 0)"),
                     PaisChaveContador(Tabela));
  } catch (const EDBEngineError& e) {
    // another connection made it
    if (e.ErrorCode() != DbiErr::KeyViol)
      throw;
  }
}

}  // namespace

TdmPais::TdmPais(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmPais"));
  Pais = PaisConsulta(this, "Pais", QStringLiteral("SELECT * FROM GPAIS ORDER BY IDPAIS"));
  ClassifPais = PaisConsulta(this, "ClassifPais", QStringLiteral("SELECT * FROM DCLASSIFPAIS ORDER BY CODIGO"));
  PaisClassif = PaisConsulta(this, "PaisClassif", QStringLiteral("SELECT * FROM DPAIS WHERE IDPAIS = :IDPAIS"));
  // The :IDPAIS parameter follows the current record of Pais, so only that country's links are
  // listed.
  PaisClassif->SetMasterDataSet(Pais);
  LookPais = PaisLookup(this, "LookPais", QStringLiteral("SELECT * FROM GPAIS (NOLOCK)"));
  LookClassifPais = PaisLookup(this, "LookClassifPais", QStringLiteral("SELECT * FROM DCLASSIFPAIS (NOLOCK)"));

  // Set at each opening, because reopening replaces the field objects and their labels and
  // ReadOnly flag with them.
  Pais->AfterOpen = [](TDataSet* D) {
    PaisRotulos(D, {{"IDPAIS", "Identificador"}, {"CODPAIS", "Código"}, {"DESCRICAO", "Nome"}});
    PaisCampo(D, "IDPAIS")->ReadOnly = true;
  };
  Pais->OnNewRecord = [this](TDataSet* D) {
    TDatabase* db = Pais->Database();
    PaisGaranteContador(db, QStringLiteral("GPAIS"));
    TField* id = PaisCampo(D, "IDPAIS");
    id->ReadOnly = false;
    id->SetAsInteger(ProximoId(db, QStringLiteral("GPAIS"), QStringLiteral("IDPAIS")));
    id->ReadOnly = true;
  };
  // Only inserts get a new number; an edited row keeps its id. With a highest id of 7, two users
  // may both be shown 8: the first to save keeps it and the second is saved as 9.
  Pais->AntesGravar = [this](TDataSet* D) {
    if (D->State() != dsInsert)
      return;
    TField* id = PaisCampo(D, "IDPAIS");
    id->ReadOnly = false;
    id->SetAsInteger(NovoId(Pais->Database(), QStringLiteral("GPAIS"), QStringLiteral("IDPAIS")));
    id->ReadOnly = true;
  };
  for (auto evento : {&TDataSet::AfterPost, &TDataSet::AfterCancel, &TDataSet::AfterDelete})
    Pais->*evento = [](TDataSet* D) { ReabreLocaliza(D, QStringLiteral("IDPAIS")); };

  ClassifPais->AfterOpen = [](TDataSet* D) { PaisRotulos(D, {{"CODIGO", "Código"}, {"DESCRICAO", "Descrição"}}); };
  for (auto evento : {&TDataSet::AfterPost, &TDataSet::AfterCancel, &TDataSet::AfterDelete})
    ClassifPais->*evento = [](TDataSet* D) { ReabreLocaliza(D, QStringLiteral("CODIGO")); };

  PaisClassif->AfterOpen = [](TDataSet* D) {
    PaisRotulos(D, {{"IDPAISCLASSIF", "Identificador do Relacionamento"},
                    {"IDPAIS", "Identificador do País"},
                    {"CODCLASSIF", "Código da Classificação"},
                    {"CODPAIS", "Código do País"}});
  };
  PaisClassif->OnNewRecord = [this](TDataSet* D) {
    TDatabase* db = PaisClassif->Database();
    PaisGaranteContador(db, QStringLiteral("DPAIS"));
    PaisCampo(D, "IDPAISCLASSIF")->SetAsInteger(ProximoId(db, QStringLiteral("DPAIS"), QStringLiteral("IDPAISCLASSIF")));
    PaisCampo(D, "IDPAIS")->SetValue(PaisCampo(Pais, "IDPAIS")->Value());
  };
  // On insert, one row with the same country and classification is enough to refuse the post. On
  // edit, the row may find itself: link 5 passes when the query returns 5, but raises when it
  // returns 8.
  PaisClassif->BeforePost = [this](TDataSet* D) {
    auto q =
        OpenSQLQueryDB(PaisClassif->Database(),
                       QStringLiteral("SELECT IDPAISCLASSIF FROM DPAIS (NOLOCK) WHERE IDPAIS = :1 AND CODCLASSIF = :2"),
                       {PaisCampo(D, "IDPAIS")->Value(), PaisCampo(D, "CODCLASSIF")->AsString()});
    for (q->First(); !q->Eof(); q->Next())
      if (D->State() == dsInsert || q->Fields(0)->AsInteger() != PaisCampo(D, "IDPAISCLASSIF")->AsInteger())
        throw Exception(QStringLiteral("Já existe essa classificação para o país especificado."));
  };
  PaisClassif->AntesGravar = [this](TDataSet* D) {
    if (D->State() == dsInsert)
      PaisCampo(D, "IDPAISCLASSIF")
          ->SetAsInteger(NovoId(PaisClassif->Database(), QStringLiteral("DPAIS"), QStringLiteral("IDPAISCLASSIF")));
  };
  PaisClassif->AfterPost = [](TDataSet* D) { ReabreLocaliza(D, QStringLiteral("IDPAISCLASSIF")); };

  // The first instance becomes the global one; later instances leave it alone, and the destructor
  // clears it only for the instance it points to.
  if (!dmPais)
    dmPais = this;
}

TdmPais::~TdmPais()
{
  if (dmPais == this)
    dmPais = nullptr;
}

void TdmPais::ReabreLocaliza(TDataSet* DataSet, const QString& Campo)
{
  // The key is read before Close, while the current record is still there. With an empty key, the
  // cursor stays where Open leaves it.
  TField* f = DataSet->FindField(Campo);
  const QString valor = f ? f->AsString() : QString();
  // the controls follow the close and open: the reopened fields are new ones
  DataSet->Close();
  DataSet->Open();
  if (!valor.isEmpty())
    DataSet->Locate(Campo, valor);
}

int TdmPais::ProximoId(TDatabase* Db, const QString& Tabela, const QString& Coluna)
{
  if (!PaisTabelaConhecida(Tabela, Coluna))
    throw Exception(QStringLiteral("Tabela desconhecida: %1").arg(Tabela));
  // An empty table has no maximum and yields 1. Nothing is reserved, so two callers can get the
  // same number, and deleting the highest row frees its id for reuse.
  const int id = ExecSQLValorDB(Db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(Coluna, Tabela), {}, 0).toInt() + 1;
  // 32767 is the last id accepted; a maximum of 32767 raises on the next draw.
  if (id > 32767)
    throw EIntOverflow();
  return id;
}

// Needs an open transaction around it and the row insert, otherwise the counter's lock would end
// with the update. The id comes from the table, not from the counter: with the counter at 0 and a
// highest id of 7, the counter goes to 1, ProximoId returns 8 and the counter ends at 8.
int TdmPais::NovoId(TDatabase* Db, const QString& Tabela, const QString& Coluna)
{
  if (!PaisTabelaConhecida(Tabela, Coluna))
    throw Exception(QStringLiteral("Tabela desconhecida: %1").arg(Tabela));
  const QVariantList chave = PaisChaveContador(Tabela);
  // the update takes the counter's lock: a second user waits here until this
  // transaction ends and then sees the row it wrote
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = COALESCE(VALAUTOINC, 0) + 1") + kPaisOndeContador,
                   chave);
  // Must follow the update: read before the lock, the maximum could miss a row that another user
  // is still saving.
  const int id = ProximoId(Db, Tabela, Coluna);
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = :0") + kPaisOndeContador,
                   QVariantList{id} + chave);
  return id;
}
