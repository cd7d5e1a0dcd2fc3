/*
 * Maintains a user's rights per movement type in the current company. AbreUsuario stores the user
 * and reopens the query, whose BeforeOpen loads the type names and binds the parameters. The
 * column lists below feed both the generated SQL and the defaults of new rows. Unlike the profile
 * rules, each posted or deleted row is applied at once. The module is shared through a use count
 * kept by AdquireMdSecurity and LiberaMdSecurity, whose calls must come in pairs.
 */
#include "MDdmSecurity.h"
#include "PLmSecurity.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include "db/TParams.h"

TdmMdSecurity* dmMdSecurity = nullptr;

namespace {

int& MdSecurityReferencias()
{
  static int n = 0;
  return n;
}

// The columns the rights rows write: the key and every right.
QStringList MdSecurityColunasGravadas()
{
  // The last two columns are written but stand outside ColunasDireitos, so OnNewRecord sets no 0
  // in them.
  return QStringList{QStringLiteral("CODUSUARIO"), QStringLiteral("CODCOLIGADA"), QStringLiteral("CODTMV")} +
         TdmMdSecurity::ColunasDireitos() +
         QStringList{QStringLiteral("ALTERARITEMINTEGRADO"), QStringLiteral("GERACONTRATO")};
}

}  // namespace

// These names go into the SQL and into FieldByName, so each must be a column of TUSRTMV. The list
// is split once, at the first call.
const QStringList& TdmMdSecurity::ColunasDireitos()
{
  static const QStringList c = QStringLiteral(
                                   "CONSULTAR;INCLUIR;EXCLUIR;ALTERAR;ATIVAR;IMPRIMIR;REIMPRIMIR;REABRIR;"
                                   "ALTERARDEPOISIMP;LANCAR;FATURAR;INCLUIRPORFAT;COPIAR;CANCELAR;CONTABILIZAR;"
                                   "ESTORNARCONTAB;ALTERARDEPOISEMAIL;EMAIL;COTAR;ZMOVINTEGRA")
                                   .split(u';');
  return c;
}

// Differs from ColunasDireitos by leaving out REIMPRIMIR and COTAR.
const QStringList& TdmMdSecurity::ColunasMarcaTodos()
{
  static const QStringList c = QStringLiteral(
                                   "INCLUIR;ALTERAR;EXCLUIR;CANCELAR;LANCAR;FATURAR;ATIVAR;IMPRIMIR;ALTERARDEPOISIMP;"
                                   "REABRIR;CONSULTAR;COPIAR;CONTABILIZAR;ESTORNARCONTAB;INCLUIRPORFAT;"
                                   "ALTERARDEPOISEMAIL;EMAIL;ZMOVINTEGRA")
                                   .split(u';');
  return c;
}

// Includes REIMPRIMIR, unlike ColunasMarcaTodos, but leaves out COTAR and ZMOVINTEGRA.
const QStringList& TdmMdSecurity::ColunasCopia()
{
  static const QStringList c = QStringLiteral(
                                   "INCLUIR;ALTERAR;EXCLUIR;CANCELAR;LANCAR;FATURAR;ATIVAR;IMPRIMIR;ALTERARDEPOISIMP;"
                                   "REABRIR;CONSULTAR;COPIAR;CONTABILIZAR;REIMPRIMIR;ESTORNARCONTAB;INCLUIRPORFAT;"
                                   "ALTERARDEPOISEMAIL;EMAIL")
                                   .split(u';');
  return c;
}

TdmMdSecurity::TdmMdSecurity(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmMdSecurity"));
  tTmvPermis = new TQXSQuery(this);
  tTmvPermis->setObjectName(QStringLiteral("tTmvPermis"));
  tTmvPermis->DatabaseName = DefaultDatabaseName;
  tTmvPermis->SetSQLText(
      QStringLiteral("SELECT * FROM TUSRTMV\nWHERE CODUSUARIO = :USER AND CODCOLIGADA = :COL\nORDER BY CODTMV"));
  // code, " - " and the type's name
  auto* tipo = new TStringField(tTmvPermis);
  tipo->FieldName = QStringLiteral("TIPOMOV");
  tipo->DisplayLabel = QStringLiteral("Descrição");
  tipo->FieldKind = fkCalculated;
  tipo->Size = 100;
  tipo->SetDataSet(tTmvPermis);
  // Names come from the FNomes map, so no row costs a database read. A code without a name shows
  // as the code followed by " - ".
  tTmvPermis->OnCalcFields = [this](TDataSet* D) {
    const QString codigo = D->FieldByName(QStringLiteral("CODTMV"))->AsString();
    D->FieldByName(QStringLiteral("TIPOMOV"))->SetAsString(codigo + QStringLiteral(" - ") + FNomes.value(codigo));
  };
  tTmvPermis->SetCachedUpdates(true);
  const QStringList colunas = MdSecurityColunasGravadas();
  QStringList sets, valores;
  // For GERACONTRATO this yields "GERACONTRATO = :GERACONTRATO" for the UPDATE and ":GERACONTRATO"
  // for the INSERT, keeping columns and values in the same order.
  for (const QString& c : colunas) {
    sets << c + QStringLiteral(" = :") + c;
    valores << u':' + c;
  }
  const QString chave =
      QStringLiteral(" WHERE CODUSUARIO = :OLD_CODUSUARIO AND CODCOLIGADA = :OLD_CODCOLIGADA AND CODTMV = :OLD_CODTMV");
  updTmvPermis = new TQXSUpdateSQL(this);
  updTmvPermis->setObjectName(QStringLiteral("updTmvPermis"));
  updTmvPermis->ModifySQL << QStringLiteral("UPDATE TUSRTMV SET ") + sets.join(QStringLiteral(", ")) + chave;
  updTmvPermis->InsertSQL << QStringLiteral("INSERT INTO TUSRTMV (%1) VALUES (%2)")
                                 .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
  updTmvPermis->DeleteSQL << QStringLiteral("DELETE FROM TUSRTMV") + chave;
  tTmvPermis->SetUpdateObject(updTmvPermis);

  // The names must be loaded before the rows are read, as the calculated description needs them.
  tTmvPermis->BeforeOpen = [this](TDataSet*) {
    LeNomes();
    tTmvPermis->ParamByName(QStringLiteral("USER"))->SetAsString(FUsuario);
    tTmvPermis->ParamByName(QStringLiteral("COL"))->SetAsInteger(CurrentCodColigada());
  };
  tTmvPermis->OnNewRecord = [](TDataSet* D) {
    for (const QString& c : ColunasDireitos())
      D->FieldByName(c)->SetAsInteger(0);
  };
  // a changed right is a pending change of the user record
  tTmvPermis->AfterEdit = [](TDataSet*) {
    // Nothing is done without the security module, with its user dataset closed, or when the user
    // is already in edit or insert.
    if (dmSecurity) {
      TDataSet* u = dmSecurity->Usuario;
      if (u->Active() && u->State() != dsEdit && u->State() != dsInsert)
        u->Edit();
    }
  };
  // ApplyUpdates writes the row through updTmvPermis; CommitUpdates then clears it from the cache.
  // If the writing raises, the cache is not cleared.
  auto aplica = [this](TDataSet*) {
    tTmvPermis->ApplyUpdates();
    tTmvPermis->CommitUpdates();
  };
  tTmvPermis->AfterPost = aplica;
  tTmvPermis->AfterDelete = aplica;
}

TdmMdSecurity::~TdmMdSecurity()
{
  if (dmMdSecurity == this)
    dmMdSecurity = nullptr;
}

// Clearing first keeps names of a previously selected company from remaining, also when TTMV does
// not exist and the map stays empty.
void TdmMdSecurity::LeNomes()
{
  FNomes.clear();
  TDatabase* db = tTmvPermis->Database();
  if (!ExisteTabela(db, QStringLiteral("TTMV")))
    return;
  ForEachSQLRecordDB(db, QStringLiteral("SELECT CODTMV, NOME FROM TTMV WHERE CODCOLIGADA = :1"), {CurrentCodColigada()},
                     [this](TDataSet* D) { FNomes.insert(D->Fields(0)->AsString(), D->Fields(1)->AsString()); });
}

// An unknown code gives an empty string.
QString TdmMdSecurity::NomeTipo(const QString& CodTmv) const { return FNomes.value(CodTmv); }

void TdmMdSecurity::AbreUsuario(const QString& CodUsuario)
{
  FUsuario = CodUsuario;
  tTmvPermis->Close();
  tTmvPermis->Open();
}

TdmMdSecurity* AdquireMdSecurity()
{
  // The destructor clears the pointer but not the count, so a newly created module has to start
  // again from 0.
  if (!dmMdSecurity) {
    dmMdSecurity = new TdmMdSecurity;
    MdSecurityReferencias() = 0;
  }
  ++MdSecurityReferencias();
  return dmMdSecurity;
}

// After two acquisitions the first release takes the count from 2 to 1 and keeps the module; the
// second reaches 0 and deletes it. Without a module the count is not touched.
void LiberaMdSecurity()
{
  if (dmMdSecurity && --MdSecurityReferencias() <= 0) {
    delete dmMdSecurity;
    dmMdSecurity = nullptr;
  }
}

TDatabase* BancoSeguranca()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db;
}
