/*
 * Builds the lookup datasets as children of one data module, each with a fixed name. Small
 * constant lists are filled in the constructor, while database lists are prepared by NewQuery with
 * their SQL but not opened here. Queries created with Master set are also collected in
 * FMasterQueries, and SetColigada later gives that whole list its master dataset. The first module
 * created publishes itself in dmQXSDataLkp and withdraws when destroyed.
 */
#include "QXSDataLkp.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "db/TField.h"

TdmQXSDataLkp* dmQXSDataLkp = nullptr;

namespace {

// Creates a text field with the dataset as its owner. Label is read as UTF-8 because captions such
// as "Código" have accents; without one DisplayLabel is left alone.
TField* AddString(TDataSet* Owner, const char* Name, int Size, const char* Label = nullptr)
{
  auto* f = new TStringField(Owner);
  f->FieldName = QString::fromLatin1(Name);
  f->Size = Size;
  if (Label)
    f->DisplayLabel = QString::fromUtf8(Label);
  return f;
}

}  // namespace

TdmQXSDataLkp::TdmQXSDataLkp(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmQXSDataLkp"));

  TipoAgenciaLkp = new TQXSWorkTable(this);
  TipoAgenciaLkp->SetName(QStringLiteral("TipoAgenciaLkp"));
  TipoAgenciaLkp->FieldDefs()->Add(QStringLiteral("tipo"), ftSmallint);
  TipoAgenciaLkp->FieldDefs()->Add(QStringLiteral("descricao"), ftString, 25);
  // Each record is one text with its values separated by semicolons, in the order of the field
  // definitions: "0;Agências Ordinárias" gives tipo 0 and that descricao. Keep descriptions within
  // the 25 characters defined above; the longer one here has 24.
  TipoAgenciaLkp->SetRecords({QStringLiteral("0;Agências Ordinárias"), QStringLiteral("1;Agências Pagto. de Folha")});

  // The :CODCOLIGADA parameter is why this query is registered as a master query: its value comes
  // from the dataset passed to SetColigada.
  LookGFilial = NewQuery("LookGFilial",
                         {QStringLiteral("select CODCOLIGADA,CODFILIAL,NOME, NOMEFANTASIA"),
                          QStringLiteral("from GFILIAL "), QStringLiteral("where CODCOLIGADA = :CODCOLIGADA")},
                         true);
  LookGCCusto = NewQuery("LookGCCusto",
                         {QStringLiteral("SELECT CODCCUSTO, NOME, ATIVO FROM GCCUSTO"),
                          QStringLiteral("WHERE CODCOLIGADA = :CODCOLIGADA AND PERMITELANC = 'T'")},
                         true);
  // The filter reads ATIVO, so that column must stay in the select list although it has no caption
  // below. PERMITELANC is tested in the SQL and need not be selected.
  LookGCCusto->SetFilter(QStringLiteral("ATIVO='T'"));
  AddString(LookGCCusto, "CODCCUSTO", 25, "Código");
  AddString(LookGCCusto, "NOME", 60, "Nome");
  AddString(LookGCCusto, "ATIVO", 1);
  LookGMoeda =
      NewQuery("LookGMoeda", {QStringLiteral("SELECT SIMBOLO, DESCRICAO"), QStringLiteral("FROM GMOEDA")}, false);
  LookGDepto = NewQuery("LookGDepto", {QStringLiteral("SELECT * FROM GDEPTO WHERE CODCOLIGADA = :CODCOLIGADA")}, true);
  LookGDepto->SetFilter(QStringLiteral("ATIVO='T'"));
  LookGEtd = NewQuery("LookGEtd", {QStringLiteral("SELECT * FROM GETD")}, false);
  LookPCargo = NewQuery("LookPCargo", {QStringLiteral("SELECT * FROM PCARGO")}, false);
  LookEProfiss = NewQuery("LookEProfiss", {QStringLiteral("SELECT * FROM EPROFISS ORDER BY DESCRICAO")}, false);
  LookGFormula = NewQuery("LookGFormula", {QStringLiteral("SELECT * FROM GFORMULA")}, false);
  LookGUsuario = NewQuery("LookGUsuario", {QStringLiteral("SELECT * FROM GUSUARIO")}, false);
  LookETabOcup = NewQuery("LookETabOcup", {QStringLiteral("SELECT * FROM ETABOCUP ORDER BY DESCRICAO")}, false);
  LookTUnd = NewQuery("LookTUnd", {QStringLiteral("SELECT * FROM TUND")}, false);
  LookTVen = NewQuery("LookTVen", {QStringLiteral("SELECT * FROM TVEN WHERE CODCOLIGADA = :CODCOLIGADA")}, true);
  LookTTra = NewQuery("LookTTra", {QStringLiteral("SELECT * FROM TTRA WHERE CODCOLIGADA = :CODCOLIGADA")}, true);
  LookFBan = NewQuery("LookFBan", {QStringLiteral("SELECT * FROM FBAN")}, true);
  LookTipoFeriado =
      NewQuery("LookTipoFeriado", {QStringLiteral("SELECT CODCLIENTE, DESCRICAO FROM GTPFERIADO")}, false);
  LookPCodVinculo =
      NewQuery("LookPCodVinculo", {QStringLiteral("SELECT CODCLIENTE, DESCRICAO FROM PCODVINCULO")}, false);

  // Gets its single column here and no records.
  LookTabelasFiltro = new TQXSClientDataSet(this);
  LookTabelasFiltro->SetName(QStringLiteral("LookTabelasFiltro"));
  LookTabelasFiltro->FieldDefs()->Add(QStringLiteral("TABELA"), ftString, 100);

  LookSimNao = new TQXSWorkTable(this);
  LookSimNao->SetName(QStringLiteral("LookSimNao"));
  LookSimNao->FieldDefs()->Add(QStringLiteral("Codigo"), ftString, 1);
  LookSimNao->FieldDefs()->Add(QStringLiteral("Descricao"), ftString, 3);
  // Both letter cases are listed, so a stored "T" or "t" finds "Sim" and "F" or "f" finds "Não".
  LookSimNao->SetRecords(
      {QStringLiteral("T;Sim"), QStringLiteral("t;Sim"), QStringLiteral("F;Não"), QStringLiteral("f;Não")});

  // NOLOCK is a SQL Server hint: the read takes no shared locks, so it does not wait for writers
  // but may see uncommitted rows.
  LookGColigada = NewQuery("LookGColigada",
                           {QStringLiteral("SELECT CODCOLIGADA, NOMEFANTASIA FROM GCOLIGADA (NOLOCK)"),
                            QStringLiteral("ORDER BY NOMEFANTASIA")},
                           true);
  LookGrupoRel = NewQuery("LookGrupoRel", {QStringLiteral("SELECT * FROM RGRUPO")}, false);
  LookGCalendario = NewQuery("LookGCalendario", {QStringLiteral("SELECT CODIGO,NOME FROM GCALEND")}, false);
  AddString(LookGCalendario, "CODIGO", 16);
  AddString(LookGCalendario, "NOME", 40);
  // A second module leaves the global pointer on the first one.
  if (!dmQXSDataLkp)
    dmQXSDataLkp = this;
}

TdmQXSDataLkp::~TdmQXSDataLkp()
{
  // Destroying a module that is not the published one must not clear the pointer to the one that
  // is.
  if (dmQXSDataLkp == this)
    dmQXSDataLkp = nullptr;
}

TQXSQuery* TdmQXSDataLkp::NewQuery(const char* Name, const QStringList& SQL, bool Master)
{
  auto* q = new TQXSQuery(this);
  q->SetName(QString::fromLatin1(Name));
  q->DatabaseName = QStringLiteral("ZOVIZER");
  q->SQL = SQL;
  // A query that needs the company must be created with Master set, since SetColigada reaches the
  // queries in this list and no others.
  if (Master)
    FMasterQueries << q;
  return q;
}

void TdmQXSDataLkp::SetColigada(TDataSet* Coligada)
{
  for (TQXSQuery* q : FMasterQueries)
    q->SetMasterDataSet(Coligada);
}
