/*
 * Creates the shared datasets, links details to masters and installs the rules that run when
 * currencies and quotations are edited. The constructor builds the datasets group by group, lends
 * the Coligada query to the application and two other modules, and then attaches the event
 * handlers; the destructor takes the loans back. Posts and deletes that carry hooks run in one
 * transaction with the rows they affect. A quotation is stored as a whole number scaled by its
 * currency's decimal places, so changing those places rewrites the stored quotations too.
 */
#include "QXSData.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBusiness.h"
#include "QXSDataLkp.h"
#include "QXSError.h"
#include "QXSFloatText.h"
#include "QXSFormatSettings.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <cmath>

// Set by the first module constructed and cleared when that same module is destroyed; a second
// instance leaves it alone.
TdmQXSData* dmQXSData = nullptr;
// Starts empty, and calling an empty std::function throws, so a caller has to test it first.
std::function<void()> ReiniciaMotorFormulas;
// The currency that others are quoted in: GetFatorConversao gives it the rate 1 without looking up
// a quotation.
const QString TdmQXSData::MoedaBase = QStringLiteral("R$");

namespace {

// A transaction of its own unless the connection already has one, rolled back
// unless committed.
class TTransacao {
public:
  // Joins a transaction that is already running instead of starting another. In that case Commit
  // and the destructor do nothing, and the outer owner decides the outcome.
  explicit TTransacao(TDatabase* Db) : FDb(Db), FPropria(!Db->InTransaction())
  {
    if (FPropria)
      FDb->StartTransaction();
  }
  // Reached with FPropria still true when an exception left the scope before Commit finished.
  // Errors of the rollback are swallowed, because a destructor that throws during unwinding would
  // end the program.
  ~TTransacao()
  {
    if (FPropria) {
      try {
        FDb->Rollback();
      } catch (...) {
      }
    }
  }
  // Not copyable: two copies would both believe they own the transaction and end it twice.
  TTransacao(const TTransacao&) = delete;
  TTransacao& operator=(const TTransacao&) = delete;
  // FPropria is cleared after the commit has succeeded, so a commit that raises still leads to the
  // rollback in the destructor.
  void Commit()
  {
    if (FPropria)
      FDb->Commit();
    FPropria = false;
  }

private:
  TDatabase* FDb;
  bool FPropria;
};

// Common start of the datasets: Owner deletes the object, the object name makes it findable, and
// DatabaseName ties it to the default connection.
template <class T> T* Novo(QObject* Owner, const char* Name)
{
  auto* d = new T(Owner);
  d->setObjectName(QString::fromLatin1(Name));
  d->DatabaseName = DefaultDatabaseName;
  return d;
}

// Index names the columns that order the rows and, for a detail table, that are matched against
// the master. Without it the table gets no index fields, as with GDEPPAR and GPARAMS.
TQXSTable* Tabela(QObject* Owner, const char* Name, const char* Table, const char* Index = nullptr)
{
  auto* t = Novo<TQXSTable>(Owner, Name);
  t->TableName = QString::fromLatin1(Table);
  // rows are found by their key: a row just inserted holds no column defaults
  t->UpdateMode = upWhereKeyOnly;
  if (Index)
    t->SetIndexFieldNames(QString::fromLatin1(Index));
  return t;
}

// Live asks for a result that can be edited; by default the query serves for reading or for
// running a statement.
TQXSQuery* Consulta(QObject* Owner, const char* Name, const QString& SQL, bool Live = false)
{
  auto* q = Novo<TQXSQuery>(Owner, Name);
  q->SetSQLText(SQL);
  q->RequestLive = Live;
  return q;
}

// Campos are fields of the master. They meet the detail's index fields by position, not by name:
// GIMAGEM is indexed by ID and linked by IDIMAGEM, and GFERIADO matches CODCALENDARIO with the
// calendar's CODIGO. Changing an index therefore also changes the link.
void Mestre(TQXSTable* Detalhe, TDataSet* Mestre, const char* Campos)
{
  Detalhe->SetMasterDataSet(Mestre);
  Detalhe->SetMasterFields(QString::fromLatin1(Campos));
}

// "A - B" of two fields of the current row; empty while there is no row or it is new.
QString Titulo(TDataSet* D, const char* Codigo, const char* Nome)
{
  // Active is tested first because the other checks and the field reads need an open dataset. A
  // row being inserted gives no caption, since its code and name may still be blank.
  if (!D->Active() || D->IsEmpty() || D->State() == dsInsert)
    return QString();
  return D->FieldByName(QString::fromLatin1(Codigo))->AsString() + QStringLiteral(" - ") +
         D->FieldByName(QString::fromLatin1(Nome))->AsString();
}

// Computed in long double so that scaling a quotation of up to 14 digits loses as little as
// possible.
long double Potencia10(int N) { return std::pow(10.0L, N); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Tables and queries with their cascades in one transaction

void TQXSTabelaTx::InternalDelete()
{
  // Without a hook the delete runs as in the base class, with no transaction added here.
  if (!AntesExcluir) {
    TQXSTable::InternalDelete();
    return;
  }
  TTransacao t(Database());
  // The hook runs before the row is deleted, so rows that depend on it can go first. If either
  // step raises, Commit is not reached and a transaction started here is rolled back.
  AntesExcluir(this);
  TQXSTable::InternalDelete();
  t.Commit();
}

void TQXSTabelaTx::InternalPost()
{
  // One hook is enough to need the transaction; with neither, the post is left to the base class.
  if (!AposGravar && !AntesGravar) {
    TQXSTable::InternalPost();
    return;
  }
  TTransacao t(Database());
  if (AntesGravar)
    AntesGravar(this);
  // AntesGravar sees the table before the row is written and AposGravar after it. An exception in
  // any of the three steps skips Commit, so the cascades and the row stand or fall together.
  TQXSTable::InternalPost();
  if (AposGravar)
    AposGravar(this);
  t.Commit();
}

// The query version has a hook before the write and none after it. Moeda uses it to rewrite
// quotations together with the currency row.
void TQXSQueryTx::InternalPost()
{
  if (!AntesGravar) {
    TQXSQuery::InternalPost();
    return;
  }
  TTransacao t(Database());
  AntesGravar(this);
  TQXSQuery::InternalPost();
  t.Commit();
}

// ---------------------------------------------------------------------------------------
// Creation

TdmQXSData::TdmQXSData(QObject* Owner) : TDataModule(Owner)
{
  // CriaEmpresas goes first because later groups take Coligada as their master. The InstalaRegras
  // calls come after all the groups, since they set handlers on datasets that must already exist.
  SetName(QStringLiteral("dmQXSData"));
  CriaEmpresas();
  CriaDepartamentos();
  CriaMoedas();
  CriaCadastros();
  CriaFormulas();
  CriaSeguranca();

  FQueries.clear();
  // The application and the two modules borrow this query; it stays a child of this module. The
  // modules are optional and are tested before use.
  QXSApplication()->CompanyQuery = Coligada;
  if (dmQXSDataLkp)
    dmQXSDataLkp->SetColigada(Coligada);
  if (dmPlenorb)
    dmPlenorb->SetColigada(Coligada);
  SenhaDigitada.clear();
  PermissoesMenu.clear();
  ArvoreCampos = nullptr;
  CodTmvAtual.clear();

  InstalaRegrasMoeda();
  InstalaRegrasEmpresas();
  InstalaRegrasCadastros();
  InstalaRegrasSeguranca();
  // Done last, so other code does not find the module through the global while it is still being
  // built.
  if (!dmQXSData)
    dmQXSData = this;
}

// Coligada is a child object and is deleted after this body ends, so the borrowed pointers have to
// be dropped here. CompanyQuery is reset just when it still points to this module's query, which
// spares one set later by another owner.
TdmQXSData::~TdmQXSData()
{
  if (QXSApplication()->CompanyQuery == Coligada)
    QXSApplication()->CompanyQuery = nullptr;
  if (dmQXSDataLkp)
    dmQXSDataLkp->SetColigada(nullptr);
  if (dmPlenorb)
    dmPlenorb->SetColigada(nullptr);
  if (dmQXSData == this)
    dmQXSData = nullptr;
}

void TdmQXSData::CriaEmpresas()
{
  Colig = Novo<TQXSTabelaTx>(this, "Colig");
  Colig->TableName = QStringLiteral("GCOLIGADA");
  Colig->UpdateMode = upWhereKeyOnly;
  Colig->SetIndexFieldNames(QStringLiteral("CODCOLIGADA"));
  // company 0 holds the shared rows and never shows
  Colig->SetFilter(QStringLiteral("CodColigada <> 0"));
  Colig->SetFiltered(true);

  // Lists the companies for which the given user holds a permission in the given system. Both
  // parameters must be filled before it is opened.
  Coligada = Consulta(this, "Coligada",
                      QStringLiteral("SELECT   C.* FROM   GPERMIS P(NOLOCK),   GCOLIGADA "
                                     "C(NOLOCK) WHERE   P.CODSISTEMA = "
                                     ":CODSISTEMA AND   P.CODUSUARIO IN ( :CODUSUARIO) AND   "
                                     "P.CODCOLIGADA = C.CODCOLIGADA"));
  // Inactive companies are dropped by the filter, not by the SQL, so they are still fetched but do
  // not show.
  Coligada->SetFilter(QStringLiteral("ATIVO <> 'F'"));
  Coligada->SetFiltered(true);

  auto* filial = Novo<TQXSTabelaTx>(this, "Filial");
  filial->TableName = QStringLiteral("GFILIAL");
  filial->UpdateMode = upWhereKeyOnly;
  filial->SetIndexFieldNames(QStringLiteral("CODCOLIGADA;CODFILIAL"));
  Filial = filial;
  Mestre(Filial, Coligada, "CODCOLIGADA");
  // Has no MasterFields, unlike the tables: its parameter :CODCOLIGADA bears the name of the field
  // in the master Coligada.
  LookFilial = Consulta(this, "LookFilial",
                        QStringLiteral("select CODCOLIGADA,CODFILIAL,NOME, NOMEFANTASIA "
                                       "from GFILIAL  where CODCOLIGADA = "
                                       ":CODCOLIGADA"));
  LookFilial->SetMasterDataSet(Coligada);

  LogotipoColigada = Tabela(this, "LogotipoColigada", "GIMAGEM", "ID");
  Mestre(LogotipoColigada, Colig, "IDIMAGEM");
  LogoFilial = Tabela(this, "LogoFilial", "GIMAGEM", "ID");
  Mestre(LogoFilial, Filial, "IDIMAGEM");
}

void TdmQXSData::CriaDepartamentos()
{
  Depto = Tabela(this, "Depto", "GDEPTO", "CODCOLIGADA;CODFILIAL;CODDEPARTAMENTO");
  Mestre(Depto, Coligada, "CODCOLIGADA");
  Depto->SetFilter(QStringLiteral("ATIVO = 'T'"));
  LookDepto = Consulta(this, "LookDepto", QStringLiteral("SELECT * FROM GDEPTO WHERE CODCOLIGADA = :CODCOLIGADA"));
  LookDepto->SetMasterDataSet(Coligada);

  CCusto = Tabela(this, "CCusto", "GCCUSTO", "CODCOLIGADA;CODCCUSTO");
  Mestre(CCusto, Coligada, "CODCOLIGADA");
  // Offers just active cost centres that accept postings, whereas the CCusto table above has no
  // such restriction.
  LookCCusto = Consulta(this, "LookCCusto",
                        QStringLiteral("SELECT   CODCCUSTO, NOME FROM   GCCUSTO(nolock) "
                                       "WHERE   CODCOLIGADA = :CODCOLIGADA "
                                       "AND   ATIVO = 'T' AND   PERMITELANC = 'T'"));
  LookCCusto->SetMasterDataSet(Coligada);

  // These two have neither master nor index, so they hold the rows of every company and a user of
  // them has to locate the company's row first.
  tDepPar = Tabela(this, "tDepPar", "GDEPPAR");
  tCCuPar = Tabela(this, "tCCuPar", "GCCUPAR");
}

void TdmQXSData::CriaMoedas()
{
  // A TQXSQueryTx, because its AntesGravar hook must share a transaction with the row's own
  // update. The typed local is what gives access to the live query settings here.
  auto* moeda = Novo<TQXSQueryTx>(this, "Moeda");
  moeda->SetSQLText(QStringLiteral("SELECT * FROM GMOEDA"));
  moeda->RequestLive = true;
  Moeda = moeda;

  // Follows the current currency through :SIMBOLO and is editable. The order by date holds when it
  // is opened, which is why its AfterPost opens it again.
  Cotacao =
      Consulta(this, "Cotacao", QStringLiteral("SELECT * FROM GCOTACAO WHERE SIMBOLO = :SIMBOLO ORDER BY DATA"), true);
  Cotacao->UpdateMode = upWhereKeyOnly;
  Cotacao->SetMasterDataSet(Moeda);

  LookMoeda = Consulta(this, "LookMoeda", QStringLiteral("SELECT SIMBOLO, DESCRICAO FROM GMOEDA"));
}

void TdmQXSData::CriaCadastros()
{
  Etd = Tabela(this, "Etd", "GETD", "CODETD");
  LookEstado = Consulta(this, "LookEstado", QStringLiteral("SELECT * FROM GETD(NOLOCK)"));
  // A small list kept in memory, without a database table. The field definitions come before the
  // records, whose parts are split by a semicolon in that order: "S;Nacional" gives Tipo S and
  // Descricao Nacional.
  LookEstNac = new TQXSWorkTable(this);
  LookEstNac->SetName(QStringLiteral("LookEstNac"));
  LookEstNac->FieldDefs()->Add(QStringLiteral("Tipo"), ftString, 1);
  LookEstNac->FieldDefs()->Add(QStringLiteral("Descricao"), ftString, 15);
  LookEstNac->SetRecords({QStringLiteral("S;Nacional"), QStringLiteral("N;Estrangeiro")});
  LookPais = Consulta(this, "LookPais", QStringLiteral("SELECT * FROM GPAIS"));

  auto* bancos = Novo<TQXSTabelaTx>(this, "Bancos");
  bancos->TableName = QStringLiteral("GBANCO");
  bancos->UpdateMode = upWhereKeyOnly;
  bancos->SetIndexFieldNames(QStringLiteral("NUMBANCO"));
  bancos->SetKeyReadOnly(true);
  Bancos = bancos;
  Agencias = Tabela(this, "Agencias", "GAGENCIA", "NUMBANCO;NUMAGENCIA");
  Mestre(Agencias, Bancos, "NUMBANCO");
  // No master is set here, so whoever opens it has to supply :NUMBANCO.
  qAplFin = Consulta(this, "qAplFin", QStringLiteral("SELECT * FROM GAPLFIN WHERE NUMBANCO = :NUMBANCO"), true);

  Calendario = Tabela(this, "Calendario", "GCALEND", "CODIGO");
  Feriados = Tabela(this, "Feriados", "GFERIADO", "CODCALENDARIO;DIAFERIADO");
  Mestre(Feriados, Calendario, "CODIGO");

  GDefCompl = Tabela(this, "GDefCompl", "GDEFCOMPL");
  Filtros = Tabela(this, "Filtros", "GFILTROS", "CODCOLIGADA;ID");
  FiltroUsu = Consulta(this, "FiltroUsu",
                       QStringLiteral("SELECT * FROM GFILTROS (NOLOCK)  WHERE  "
                                      "    CODCOLIGADA = :CODCOLIGADA AND     "
                                      "TABELA = :TABELA AND      CODUSUARIO = "
                                      "'<restricao>' ORDER BY DESCRICAO"));
  Params = Tabela(this, "Params", "GPARAMS");
}

void TdmQXSData::CriaFormulas()
{
  // First link of a chain: qFormula reads the table, pFormula provides its rows and Formula is the
  // client dataset that is edited. Updates are cached, so a change in Formula reaches the database
  // when it is applied, not when the row is posted.
  qFormula = Consulta(this, "qFormula",
                      QStringLiteral("SELECT * FROM GFORMULA WHERE     CODCOLIGADA = "
                                     ":CODCOLIGADA AND     APLICACAO = "
                                     ":APLICACAO "),
                      true);
  qFormula->SetCachedUpdates(true);
  // a change is written where-all, so that one saved over another user's change since
  // the row was read is refused
  qFormula->UpdateMode = upWhereAll;
  // Insert and delete have fixed statements. No ModifySQL is set, so a changed row is left to the
  // where-all mode above.
  QXSUpdateSQL1 = new TQXSUpdateSQL(this);
  QXSUpdateSQL1->setObjectName(QStringLiteral("QXSUpdateSQL1"));
  QXSUpdateSQL1->InsertSQL << QStringLiteral(
      "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, "
      "CRITICAGLOBAL, NUMERODECIMAIS, GRUPO, TEXTO, "
      "INDSELECAO, ULTALTUSUARIO, ULTALTDATA, CODTIPO) VALUES (:CODCOLIGADA, "
      ":APLICACAO, :CODIGO, :TITULO, "
      ":CRITICAGLOBAL, :NUMERODECIMAIS, :GRUPO, :TEXTO, :INDSELECAO, "
      ":ULTALTUSUARIO, :ULTALTDATA, :CODTIPO)");
  // The OLD_ parameters carry the key as it was read, so the stored row is still found if the key
  // was altered in memory.
  QXSUpdateSQL1->DeleteSQL << QStringLiteral(
      "DELETE FROM GFORMULA WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND APLICACAO "
      "= :OLD_APLICACAO AND CODIGO = "
      ":OLD_CODIGO");
  qFormula->SetUpdateObject(QXSUpdateSQL1);

  pFormula = new TQXSDataSetProvider(this);
  pFormula->SetName(QStringLiteral("pFormula"));
  pFormula->SetDataSet(qFormula);
  pFormula->UpdateMode = upWhereAll;
  Formula = new TQXSClientDataSet(this);
  Formula->SetName(QStringLiteral("Formula"));
  Formula->SetProvider(pFormula);
  // Mirrors the key that the delete statement uses, so a duplicate formula is refused in the
  // client dataset already. The index has to be added before SetIndexName can select it.
  Formula->AddIndex(QStringLiteral("PKGFORMULA"), QStringLiteral("CODCOLIGADA;APLICACAO;CODIGO"),
                    TIndexOptions(ixPrimary) | ixUnique);
  Formula->SetIndexName(QStringLiteral("PKGFORMULA"));

  // Reads the formulas straight from the table, outside the cached chain, so changes not yet
  // applied in Formula do not appear here.
  LookFormula = Tabela(this, "LookFormula", "GFORMULA", "CODCOLIGADA;APLICACAO;CODIGO");
  Mestre(LookFormula, Coligada, "CODCOLIGADA");
}

void TdmQXSData::CriaSeguranca()
{
  // The columns are listed by name and recur in the update and insert statements below. A new
  // column has to be added to all three, or it will be read and not saved.
  Usuario = Novo<TQXSQuery>(this, "Usuario");
  Usuario->SetSQLText(
      QStringLiteral("SELECT %1 FROM GUSUARIO")
          .arg(QStringList{QStringLiteral("CODUSUARIO"), QStringLiteral("NOME"), QStringLiteral("SENHA"),
                           QStringLiteral("SENHAHASH"), QStringLiteral("STATUS"), QStringLiteral("DATAINICIO"),
                           QStringLiteral("DATAEXPIRACAO"), QStringLiteral("CONFIRMABTNOK"), QStringLiteral("CONTROLE"),
                           QStringLiteral("ULTIMACOLIGADA"), QStringLiteral("CODACESSO"), QStringLiteral("DTAEXPSENHA"),
                           QStringLiteral("DIASEXPSENHA"), QStringLiteral("OBRIGAALTERARSENHA"),
                           QStringLiteral("NUMLOGININVALIDO"), QStringLiteral("DATALOGININVALIDO"),
                           QStringLiteral("EMAIL")}
                   .join(QStringLiteral(", "))));
  Usuario->SetCachedUpdates(true);
  updUsuario = new TQXSUpdateSQL(this);
  updUsuario->setObjectName(QStringLiteral("updUsuario"));
  // SENHA and SENHAHASH are written just when SENHAHASH differs from the value that was read. A
  // user renamed with an unchanged hash keeps the password in the table, even one changed there
  // since the read. Code that sets a new SENHA must therefore change SENHAHASH as well. COALESCE
  // makes null and an empty text count as equal, since comparing nulls would not give true.
  updUsuario->ModifySQL << QStringLiteral(
      "UPDATE GUSUARIO SET CODUSUARIO = :CODUSUARIO, NOME = :NOME, "
      "SENHA = CASE WHEN COALESCE(:SENHAHASH, '') = COALESCE(:OLD_SENHAHASH, '') THEN SENHA ELSE :SENHA END, "
      "SENHAHASH = CASE WHEN COALESCE(:SENHAHASH, '') = COALESCE(:OLD_SENHAHASH, '') THEN SENHAHASH "
      "ELSE :SENHAHASH END, STATUS = :STATUS, "
      "DATAINICIO = :DATAINICIO, DATAEXPIRACAO = :DATAEXPIRACAO, CONFIRMABTNOK "
      "= :CONFIRMABTNOK, "
      "CONTROLE = :CONTROLE, ULTIMACOLIGADA = :ULTIMACOLIGADA, CODACESSO = "
      ":CODACESSO, DTAEXPSENHA = :DTAEXPSENHA, "
      "DIASEXPSENHA = :DIASEXPSENHA, OBRIGAALTERARSENHA = :OBRIGAALTERARSENHA, "
      "NUMLOGININVALIDO = :NUMLOGININVALIDO, "
      "DATALOGININVALIDO = :DATALOGININVALIDO, EMAIL = :EMAIL WHERE CODUSUARIO "
      "= :OLD_CODUSUARIO");
  updUsuario->InsertSQL << QStringLiteral(
      "INSERT INTO GUSUARIO (CODUSUARIO, NOME, SENHA, SENHAHASH, STATUS, DATAINICIO, "
      "DATAEXPIRACAO, CONFIRMABTNOK, CONTROLE, "
      "ULTIMACOLIGADA, CODACESSO, DTAEXPSENHA, DIASEXPSENHA, "
      "OBRIGAALTERARSENHA, NUMLOGININVALIDO, "
      "DATALOGININVALIDO, EMAIL) VALUES (:CODUSUARIO, :NOME, :SENHA, :SENHAHASH, :STATUS, "
      ":DATAINICIO, :DATAEXPIRACAO, "
      ":CONFIRMABTNOK, :CONTROLE, :ULTIMACOLIGADA, :CODACESSO, :DTAEXPSENHA, "
      ":DIASEXPSENHA, :OBRIGAALTERARSENHA, "
      ":NUMLOGININVALIDO, :DATALOGININVALIDO, :EMAIL)");
  // Like the update, finds the row by the code that was read, so a code changed in memory still
  // leads to the stored user.
  updUsuario->DeleteSQL << QStringLiteral("DELETE FROM GUSUARIO WHERE CODUSUARIO = :OLD_CODUSUARIO");
  Usuario->SetUpdateObject(updUsuario);

  LookUsuario = Consulta(this, "LookUsuario", QStringLiteral("select CODUSUARIO from GUSUARIO(nolock)"));
  Perfil = Consulta(this, "Perfil",
                    QStringLiteral("Select CODSISTEMA, CODPERFIL, NOME, STATUS, "
                                   "CONTROLE        From GPERFIL(nolock)    "
                                   "     WHERE CODSISTEMA = :CODSISTEMA "),
                    true);
  UsrPerfil = Tabela(this, "UsrPerfil", "GUSRPERFIL");
  // a permission row goes in one transaction with the user's rows that depend on it
  auto* permis = Novo<TQXSTabelaTx>(this, "Permis");
  permis->TableName = QStringLiteral("GPERMIS");
  permis->UpdateMode = upWhereKeyOnly;
  permis->SetIndexFieldNames(QStringLiteral("CODCOLIGADA;CODSISTEMA;CODUSUARIO"));
  Permis = permis;
  // Linked by two fields, so it shows the rows of the current profile within its system; a link by
  // CODPERFIL alone would mix systems that use the same profile code.
  PermissRel = Tabela(this, "PermissRel", "RPERMIS", "CODSISTEMA;CODPERFIL");
  Mestre(PermissRel, Perfil, "CODSISTEMA;CODPERFIL");
  Acesso = Tabela(this, "Acesso", "GACESSO", "CODACESSO");
  Acesso->AutoCalcFields = false;
  tTmvPermis = Tabela(this, "tTmvPermis", "TUSRTMV", "CODUSUARIO;CODCOLIGADA;CODTMV");
  FiltroUsuario = Tabela(this, "FiltroUsuario", "GFILTROUSUARIO", "CODUSUARIO");
  Mestre(FiltroUsuario, Usuario, "CODUSUARIO");

  UserPorColigada = Consulta(this, "UserPorColigada",
                             QStringLiteral("SELECT CODUSUARIO, SUPERVISOR FROM "
                                            "GPERMIS(NOLOCK) WHERE CODCOLIGADA = "
                                            ":CodColigada AND CODSISTEMA = :CodSistema"));
  Sistemas =
      Consulta(this, "Sistemas",
               QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %5")
                   .arg(QStringLiteral("CODSISTEMA"), QStringLiteral("CODSISTCOMERCIAL"), QStringLiteral("NOMESISTEMA"),
                        QStringLiteral("GSISTEMA"), QStringLiteral("NOMESISTEMA")));
  PermColig = Consulta(this, "PermColig",
                       QStringLiteral("SELECT NOMEFANTASIA, P.CODCOLIGADA FROM GPERMIS "
                                      "P, GCOLIGADA C WHERE "
                                      "P.CODCOLIGADA = C.CODCOLIGADA AND CODSISTEMA = "
                                      ":CODSISTEMA AND CODUSUARIO = "
                                      ":CODUSUARIO"));
  // Counts the supervisors of a company and system other than the given user. A result of 0 means
  // nobody else is supervisor there.
  ContaSupervisores = Consulta(this, "ContaSupervisores",
                               QStringLiteral("SELECT COUNT(*) AS NUMSUPERVISORES FROM GPERMIS WHERE CODCOLIGADA = "
                                              ":CODCOLIGADA AND CODSISTEMA = :CODSISTEMA AND CODUSUARIO <> "
                                              ":CODUSUARIO "
                                              "AND SUPERVISOR <> 0"));
  // This query and the two below name a row by the same four columns: system, profile, table and
  // column. A row found here is thus the one UpdateAutzTab changes, and an empty result calls for
  // InsertAutzTab.
  SelectAutzTab = Consulta(this, "SelectAutzTab",
                           QStringLiteral("SELECT * FROM GAUTZTAB WHERE CODSISTEMA = :CODSISTEMA "
                                          "AND CODPERFIL = "
                                          ":CODPERFIL AND TABELA = :TABELA AND COLUNA = :COLUNA"));
  InsertAutzTab = Consulta(this, "InsertAutzTab",
                           QStringLiteral("INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, "
                                          "INDPODECONSULTAR, INDPODEALTERAR) VALUES (:CODSISTEMA, :CODPERFIL, "
                                          ":TABELA, "
                                          ":COLUNA, :INDPODECONSULTAR, :INDPODEALTERAR)"));
  UpdateAutzTab = Consulta(this, "UpdateAutzTab",
                           QStringLiteral("UPDATE GAUTZTAB SET INDPODECONSULTAR = "
                                          ":INDPODECONSULTAR, INDPODEALTERAR = "
                                          ":INDPODEALTERAR WHERE CODSISTEMA = :CODSISTEMA "
                                          "AND CODPERFIL = :CODPERFIL "
                                          "AND TABELA = :TABELA AND COLUNA = :COLUNA"));
}

// ---------------------------------------------------------------------------------------
// Captions

QString TdmQXSData::TituloColigada() const { return Titulo(Colig, "CODCOLIGADA", "NOMEFANTASIA"); }
// With CODFILIAL 2 and NOMEFANTASIA Matriz this gives "2 - Matriz".
QString TdmQXSData::TituloFilial() const { return Titulo(Filial, "CODFILIAL", "NOMEFANTASIA"); }
QString TdmQXSData::TituloDepto() const { return Titulo(Depto, "CODDEPARTAMENTO", "NOME"); }
QString TdmQXSData::TituloMoeda() const { return Titulo(Moeda, "SIMBOLO", "DESCRICAO"); }
QString TdmQXSData::TituloEstado() const { return Titulo(Etd, "CODETD", "NOME"); }

// ---------------------------------------------------------------------------------------
// Named queries

void TdmQXSData::AddQuery(const QString& Name, TQXSQuery* Query) { FQueries.append({Name, Query}); }

// Removes the first entry whose name matches, ignoring case, and raises when there is none.
// AddQuery does not look for duplicates, so a second entry of the same name would remain.
void TdmQXSData::RemoveQuery(const QString& Name)
{
  for (int i = 0; i < FQueries.size(); ++i)
    if (FQueries.at(i).first.compare(Name, Qt::CaseInsensitive) == 0) {
      FQueries.removeAt(i);
      return;
    }
  throw EListError(QStringLiteral("Índice da lista fora dos limites (-1)"));
}

// Returns the oldest entry of that name, ignoring case, or null when the name is unknown; the
// caller has to test the result.
TQXSQuery* TdmQXSData::FindQuery(const QString& Name) const
{
  for (const auto& e : FQueries)
    if (e.first.compare(Name, Qt::CaseInsensitive) == 0)
      return e.second.data();
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Quotations

double TdmQXSData::GetCotacaoData(const QString& Simbolo, QDate& DataCotacao, const QDate& Data,
                                  const QString& SimboloRef, int Modo, bool UsaDefasagem)
{
  // The lookup function takes its arguments in another order than this method, and DataCotacao is
  // passed through for it to fill in. The long double result is narrowed to double at the end.
  return double(CotacaoMoedaData(Simbolo, SimboloRef, UsaDefasagem, Modo, Data, DataCotacao));
}

double TdmQXSData::GetCotacao(const QString& Simbolo, const QString& SimboloRef, const QDate& Data, int Modo,
                              bool UsaDefasagem)
{
  return double(CotacaoMoeda(Simbolo, SimboloRef, Modo, UsaDefasagem, Data));
}

double TdmQXSData::GetFatorConversao(const QString& De, const QString& Para, const QDate& Data, int Modo)
{
  // Equal symbols need no quotation, so this works even for a currency that has none on that date.
  if (De == Para)
    return 1.0;
  // Rate of one currency in MoedaBase. The base itself answers 1, so a conversion from or to it
  // needs a single quotation.
  const auto taxa = [&](const QString& Simbolo) -> long double {
    if (Simbolo == MoedaBase)
      return 1.0L;
    return CotacaoMoeda(Simbolo, QString(), Modo, false, Data);
  };
  const long double de = taxa(De);
  const long double para = taxa(Para);
  // a quotation of zero converts nothing into that currency
  if (para == 0)
    CotacaoNaoLocalizada(Para, Data);
  // Both rates are in the base currency, which cancels out: from a currency at 6 to one at 3 the
  // factor is 2, and from the base to one at 4 it is 0.25.
  return double(de / para);
}

namespace {

const QString kExcedeuDigitos =
    QStringLiteral("O valor excedeu o número máximo de dígitos significativos (14 dígitos)");

// Stored quotations are whole numbers of at most 14 digits.
constexpr long double kMaxFator = 1e14L;

// Falls back to 0 places when the field is missing or the dataset is closed; Potencia10 then gives
// 1 and the quotation counts as a plain whole number.
int CasasDaMoeda(TDataSet* Moeda)
{
  TField* f = Moeda->FindField(QStringLiteral("NUMCASASDECIMAIS"));
  return f && Moeda->Active() ? f->AsInteger() : 0;
}

}  // namespace

void TdmQXSData::InstalaRegrasMoeda()
{
  Moeda->OnNewRecord = [](TDataSet* D) { D->FieldByName(QStringLiteral("DEFASAGEM"))->SetAsInteger(0); };
  // Remembers the places as stored, before the user can change them; BeforePost compares against
  // this value.
  Moeda->AfterEdit = [this](TDataSet* D) {
    FCasasDecimais = D->FieldByName(QStringLiteral("NUMCASASDECIMAIS"))->AsInteger();
  };
  Moeda->BeforePost = [this](TDataSet* D) {
    // -1 means that no rescaling is due. It is reset first, so an earlier post that was confirmed
    // and then failed cannot trigger one now. An inserted currency leaves with this value, as
    // there are no old places to convert from.
    FReescalaDe = FReescalaPara = -1;
    if (D->State() != dsEdit)
      return;
    const int novas = D->FieldByName(QStringLiteral("NUMCASASDECIMAIS"))->AsInteger();
    if (novas == FCasasDecimais)
      return;
    if (MessageDlg(QStringLiteral("Esta operação pode incorrer em perda de "
                                  "dados significativos!!!\rTem certeza que "
                                  "deseja mudar o número de casas decimais ?"),
                   mtWarning, mbYes | mbNo) != mrYes)
      throw EAbort();
    // A second consent, since reducing the places cuts digits for good. Answering anything but yes
    // to either question raises EAbort, which stops the post before a row is touched.
    if (MessageDlg(QStringLiteral("Após a confimação deste procedimento, no caso de "
                                  "redução de casas decimais,\rhaverá "
                                  "perda irreversível de dígitos significativos no "
                                  "Fator da Cotação.\rA recuperação "
                                  "destes dados só poderá ser realizada através \rde "
                                  "recuperação (RESTORE) de cópia "
                                  "de segurança (BACKUP) do banco de dados\rTem "
                                  "certeza que deseja continuar ?"),
                   mtWarning, mbYes | mbNo) != mrYes)
      throw EAbort();
    // Recorded after both answers; AntesGravar does the actual work inside the transaction.
    FReescalaDe = FCasasDecimais;
    FReescalaPara = novas;
  };
  // the quotations are rewritten in the transaction that writes the currency
  // row
  Moeda->AntesGravar = [this](TDataSet* D) {
    if (FReescalaDe < 0 || FReescalaDe == FReescalaPara)
      return;
    // The quotations are still filed under the symbol stored in the database, so the old value is
    // used in case the symbol was edited in the same post. The current one serves when there is no
    // old value.
    const QVariant antigo = D->FieldByName(QStringLiteral("SIMBOLO"))->OldValue();
    ReescalonaCotacoes(Moeda->Database(),
                       antigo.isNull() ? D->FieldByName(QStringLiteral("SIMBOLO"))->AsString() : antigo.toString(),
                       FReescalaDe, FReescalaPara);
  };
  Moeda->AfterPost = [this](TDataSet*) {
    FReescalaDe = FReescalaPara = -1;
    // Brings the remembered places up to date, so the next comparison starts from what was just
    // saved.
    FCasasDecimais = Moeda->FieldByName(QStringLiteral("NUMCASASDECIMAIS"))->AsInteger();
    // The open quotations still hold the old numbers, which would be shown with the new places;
    // reopening reads the rewritten ones.
    if (Cotacao->Active()) {
      Cotacao->Close();
      Cotacao->Open();
    }
  };

  Cotacao->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("SIMBOLO"))->SetAsString(Moeda->FieldByName(QStringLiteral("SIMBOLO"))->AsString());
  };
  // Runs at each opening, so labels and handlers are in place again after the close and open that
  // the AfterPost handlers do.
  Cotacao->AfterOpen = [this](TDataSet* D) {
    if (TField* f = D->FindField(QStringLiteral("SIMBOLO")))
      f->DisplayLabel = QStringLiteral("Símbolo");
    if (TField* f = D->FindField(QStringLiteral("DATA"))) {
      f->DisplayLabel = QStringLiteral("Data");
      f->EditMask = QStringLiteral("!99/99/0000;1;");
    }
    TField* fator = D->FindField(QStringLiteral("FATOR"));
    if (!fator)
      return;
    fator->DisplayLabel = QStringLiteral("Fator");
    // Shows the stored whole number with the currency's places: 52345 with 4 places appears as
    // 5.2345, written with the configured decimal separator. The currency is read at the time of
    // display.
    fator->OnGetText = [this](TField* F, QString& Text, bool) {
      if (F->IsNull()) {
        Text.clear();
        return;
      }
      const int casas = CasasDaMoeda(Moeda);
      const long double valor = (long double)F->AsFloat() / Potencia10(casas);
      Text = FixedText(DecimalDigits(valor, 14), casas, FormatSettings().DecimalSeparator);
    };
    fator->OnSetText = [this](TField* F, const QString& Text) {
      // Thousand separators go before parsing: with a comma as decimal separator, "1.234,56"
      // becomes "1234,56" and, at 2 places, is stored as 123456.
      const QString t = QString(Text).remove(FormatSettings().ThousandSeparator).trimmed();
      // An emptied text stores null, not zero.
      if (t.isEmpty()) {
        F->Clear();
        return;
      }
      long double digitado = 0;
      if (!ReadDecimal(t, FormatSettings().DecimalSeparator, digitado))
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(Text));
      long double v = digitado * Potencia10(CasasDaMoeda(Moeda));
      // Rounding to four decimals first absorbs binary error, so that 0.29 at 2 places, which may
      // come out a hair under 29, is not cut to 28. Trunc then drops the surplus decimals: 1.239
      // at 2 places is 123.9 and is stored as 123.
      v = std::round(v * 10000.0L) / 10000.0L;
      v = std::trunc(v);
      // A number of 15 digits or more is reported and the field keeps its former value, because
      // SetAsFloat is not reached.
      if (std::fabs(v) >= kMaxFator) {
        ShowMessage(kExcedeuDigitos);
        return;
      }
      // Whole numbers below 1e14 fit a double exactly, so this narrowing loses nothing.
      F->SetAsFloat(double(v));
    };
  };
  // Reopens to put the new or changed row in date order. The date is taken before Close, while the
  // row can still be read, and is then used to return to it.
  Cotacao->AfterPost = [](TDataSet* D) {
    const QVariant data = D->FieldByName(QStringLiteral("DATA"))->Value();
    D->Close();
    D->Open();
    D->Locate(QStringLiteral("DATA"), data);
  };
}

// Runs on the connection it is given, so that it falls within the transaction of the currency's
// post. Going from 2 places to 4, 525 becomes 52500; going from 4 to 2, 52345 becomes 523.
void TdmQXSData::ReescalonaCotacoes(TDatabase* Db, const QString& Simbolo, int Antes, int Depois)
{
  const int d = std::abs(Depois - Antes);
  // pow works in floating point and may land just beside the whole number, so the result is
  // rounded rather than cut.
  const qint64 fator10 = qint64(std::llround(std::pow(10.0, d)));
  struct TLinha {
    QString Ref;
    QVariant Data;
    qint64 Fator;
  };
  // The rows are gathered first and the query is released at the end of the block, so no cursor is
  // open on the table while it is being updated.
  QList<TLinha> linhas;
  {
    const auto q = OpenSQLQueryDB(Db,
                                  QStringLiteral("SELECT SIMBOLOREF, DATA, FATOR FROM GCOTACAO WHERE "
                                                 "SIMBOLO = :1 ORDER BY SIMBOLOREF, DATA"),
                                  {Simbolo});
    for (q->First(); !q->Eof(); q->Next()) {
      TField* fator = q->FieldByName(QStringLiteral("FATOR"));
      // A quotation without a factor has nothing to scale and stays null.
      if (fator->IsNull())
        continue;
      linhas.append({q->FieldByName(QStringLiteral("SIMBOLOREF"))->AsString(),
                     q->FieldByName(QStringLiteral("DATA"))->Value(), qint64(std::trunc(fator->AsFloat()))});
    }
  }
  for (const TLinha& l : linhas) {
    qint64 novo;
    if (Depois > Antes) {
      // Tests before multiplying, so the product cannot overflow. With two more places the limit
      // is 1e14 / 100 = 1e12: 999999999999 still fits and 1000000000000 raises. Zero is exempt
      // because it fits at any scale, even when the limit itself comes down to 0. Rows updated
      // earlier in the loop are undone by the rollback of the surrounding transaction.
      if (l.Fator != 0 && std::llabs(l.Fator) >= qint64(kMaxFator) / fator10)
        throw Exception(kExcedeuDigitos);
      novo = l.Fator * fator10;
    } else {
      novo = l.Fator / fator10;  // digits are cut, as the user was warned
    }
    // Symbol, reference symbol and date together pick out the row; the date goes back as the same
    // QVariant that was read, with no conversion to text.
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE GCOTACAO SET FATOR = :1 WHERE "
                                    "SIMBOLO = :2 AND SIMBOLOREF = :3 AND "
                                    "DATA = :4"),
                     {novo, Simbolo, l.Ref, l.Data});
  }
}

// An OnErroCopia handler takes the error over completely. Without one, JanelaErro chooses between
// the error form and the application's usual message.
void TdmQXSData::ReportaErroCopia(const Exception& E, bool JanelaErro)
{
  if (OnErroCopia) {
    OnErroCopia(E);
    return;
  }
  if (JanelaErro)
    ShowErrorForm(E);
  else
    Application->ShowException(E);
}

// ---------------------------------------------------------------------------------------

void RegistraQXSData()
{
  // Registers how to create the module and how to reach the current one; the second function
  // returns null as long as none exists.
  RegisterGlobalCreator(
      QStringLiteral("TdmQXSData"), [](QObject* Owner) -> QObject* { return new TdmQXSData(Owner); },
      []() -> QObject* { return dmQXSData; });
}

// For columns that must exist: FieldByName raises on an unknown name, whereas FindField returns
// null.
TField* qxdata::Campo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// D must not be null here, as its state is read without a test.
bool qxdata::Editando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }
