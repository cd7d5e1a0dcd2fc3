/*
 * Manages the accounting lines of financial entries and the apportionment of those lines over
 * managerial accounts. Two tables drive most of it: one describes where each origin kind keeps its
 * apportionment rows and which columns identify them, the other lists the columns from which the
 * update statements are built. Opening an apportionment records its kind in a variable shared by
 * the whole unit, and the later filter and new-row steps read it, so opening comes before
 * filtering. Edits on the line and apportionment queries are written in two passes, deletions
 * first and the rest second, selected by SomenteExclusoes. Posting or deleting a line refreshes
 * the debit or credit total, from which the next new line takes its suggested amount.
 */
#include "PEmContBx.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuUtil.h"
#include "PLuCampoComplCalc.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSError.h"
#include "QXSSQLUtils.h"
#include "RAmCCusto.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "db/TTable.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace {

// Becomes null by itself when the module is destroyed, so the accessor at the end can tell that a
// new one is needed.
QPointer<TfdmContBx> ContBxInstancia;
// The kind opened last, shared by all queries and callers. FiltraRateioContabil() and
// qContRatNewRecord() read it instead of taking a parameter, so opening a second kind changes what
// they do for the first. Zero matches no origin.
int ContBxTipoAtual = 0;

// How one key column of an origin is compared: a number, a text, or a parameter of the
// query filled by the caller.
enum TContBxChave { ckNumero, ckTexto, ckParametro };

struct TContBxColuna {
  const char* Nome;
  TContBxChave Chave;
};

// One origin kind: where its apportionment rows live and how a line's rows are told apart.
struct TContBxOrigem {
  int Tipo;
  const char* Tabela;  // rows read from
  const char* Atualiza;  // apportionment table of the update object ("" none)
  bool ColigadaAtual;  // selected under the current company, else the one given
  std::initializer_list<TContBxColuna> Seleciona;
  std::initializer_list<TContBxColuna> Linha;  // columns of one line's rows
  const char* ChaveOrigem;  // origin key of a new default row ("" none)
  bool ChaveNumerica;  // the origin key as an integer (0 when not numeric)
  const char* Identificador;  // identifier of a new default row ("" none)
  const char* Contador;
  const char* Sistema;
  bool Global;  // company-independent counter
  bool ClassConta;  // the default-lines grid shows CLASSCONTA
};

// These helpers keep the table below readable. The choice matters later: a text key is bound as a
// string and quoted in filters, while a parameter key may be absent from the origin dataset.
const TContBxColuna N(const char* Nome) { return {Nome, ckNumero}; }
const TContBxColuna T(const char* Nome) { return {Nome, ckTexto}; }
const TContBxColuna P(const char* Nome) { return {Nome, ckParametro}; }

// One row per origin kind. For kind 205, rows are read from FCXARAT by company, CODCOLCXA and
// CODCXA, then narrowed to one line by TIPO and IDCXACONT; a new line gets IDCXACONT from the
// global counter of system "F". The tables read and written can differ, as in kind 207, which
// reads ZXCXRAT and writes FXCXRAT. Kinds 200 to 204 name no table to write, so their query gets
// no update object. A table named for writing must also appear in kContBxTabelas, or no update
// object is found for it.
const TContBxOrigem kContBxOrigens[] = {
    {105,
     "TFILRAT",
     "TFILRAT",
     true,
     {N("CODFILIAL")},
     {N("TIPO"), N("IDFILCONT")},
     "CODFILIAL",
     true,
     "",
     "",
     "",
     false,
     true},
    {107,
     "TCCUSTORAT",
     "TCCUSTORAT",
     false,
     {T("CODCCUSTO")},
     {N("TIPO"), N("IDCCUSTOCONT")},
     "CODCCUSTO",
     false,
     "IDCCUSTOCONT",
     "IDCCUSTOCONT",
     "T",
     false,
     false},
    {200,
     "FTB1RAT",
     "",
     true,
     {P("CODTB1PCN")},
     {N("DEBOUCRED"), N("IDTB1CONT")},
     "CODTB1PCN",
     false,
     "IDTB1CONT",
     "IDTB1CONT",
     "T",
     false,
     false},
    {201,
     "FTB2RAT",
     "",
     true,
     {P("CODTB2PCN")},
     {N("TIPO"), N("IDTB2PCNCONT")},
     "CODTB2PCN",
     false,
     "IDTB2PCNCONT",
     "IDTB2PCNCONT",
     "T",
     false,
     true},
    {202,
     "FTB3RAT",
     "",
     true,
     {P("CODTB3PCN")},
     {N("DEBOUCRED"), N("IDTB3CONT")},
     "CODTB3PCN",
     false,
     "IDTB3CONT",
     "IDTB3CONT",
     "T",
     false,
     false},
    {203,
     "FTB4RAT",
     "",
     true,
     {P("CODTB4PCN")},
     {N("DEBOUCRED"), N("IDTB4CONT")},
     "CODTB4PCN",
     false,
     "IDTB4CONT",
     "IDTB4CONT",
     "T",
     false,
     false},
    {204,
     "FTB5RAT",
     "",
     true,
     {P("CODTB5PCN")},
     {N("DEBOUCRED"), N("IDTB5CONT")},
     "CODTB5PCN",
     false,
     "IDTB5CONT",
     "IDTB5CONT",
     "T",
     false,
     false},
    {205,
     "FCXARAT",
     "FCXARAT",
     false,
     {N("CODCOLCXA"), T("CODCXA")},
     {N("TIPO"), N("IDCXACONT")},
     "CODCXA",
     false,
     "IDCXACONT",
     "IDCXACONT",
     "F",
     true,
     true},
    {207,
     "ZXCXRAT",
     "FXCXRAT",
     false,
     {N("IDXCX")},
     {N("TIPO"), N("IDXCXCONT")},
     "IDXCX",
     false,
     "IDXCXCONT",
     "IDXCXCONT",
     "F",
     true,
     false},
    {208,
     "FLANRAT",
     "FLANRAT",
     false,
     {N("IDLAN"), N("INCOUBX")},
     {N("TIPO"), N("IDLAN"), N("IDLANCONT")},
     "IDLAN",
     false,
     "IDLANCONT",
     "IDLANCONT",
     "F",
     true,
     false},
    {211,
     "FCFORAT",
     "FCFORAT",
     false,
     {N("CODCOLCFO"), T("CODCFO"), N("PAGREC")},
     {N("TIPO"), N("IDCFOCONT")},
     "CODCFO",
     false,
     "IDCFOCONT",
     "IDCFOCONT",
     "F",
     true,
     true},
    {212,
     "FTDORAT",
     "FTDORAT",
     false,
     {T("CODTDO")},
     {N("TIPO"), N("IDTDOCONT")},
     "CODTDO",
     false,
     "IDTDOCONT",
     "IDTDOCONT",
     "F",
     true,
     false},
    {213, "FPARRAT", "FPARRAT", false, {N("VALOR"), N("TIPO")}, {N("VALOR")}, "", false, "", "", "", false, false},
    {214, "DNATRAT", "DNATRAT", true, {N("IDNAT")}, {N("TIPO"), N("IDNATCONT")}, "IDNAT", true, "", "", "", false, true},
    {215,
     "DTRBRAT",
     "DTRBRAT",
     true,
     {T("CODTRB")},
     {N("TIPO"), N("IDTRBCONT")},
     "CODTRB",
     false,
     "",
     "",
     "",
     false,
     true},
    {216,
     "TMOVRAT",
     "TMOVRAT",
     false,
     {N("IDMOV")},
     {N("TIPO"), N("CODCOLCONTA"), T("CODCONTA")},
     "IDMOV",
     true,
     "",
     "",
     "",
     false,
     false},
    {217, "TPRDRAT", "TPRDRAT", true, {N("IDPRD")}, {N("TIPO"), N("IDPRDCONT")}, "IDPRD", true, "", "", "", false, true},
    {218,
     "TRPRRAT",
     "TRPRRAT",
     true,
     {T("CODRPR")},
     {N("TIPO"), N("CODCOLCONTA"), T("CODCONTA")},
     "CODRPR",
     false,
     "",
     "",
     "",
     false,
     true},
    {219,
     "TTB1RAT",
     "TTB1RAT",
     true,
     {T("CODTB1FAT")},
     {N("TIPO"), N("CODCOLCONTA"), T("CODCONTA")},
     "CODTB1FAT",
     false,
     "",
     "",
     "",
     false,
     true},
    {220,
     "TTB2RAT",
     "TTB2RAT",
     true,
     {T("CODTB2FAT")},
     {N("TIPO"), N("CODCOLCONTA"), T("CODCONTA")},
     "CODTB2FAT",
     false,
     "",
     "",
     "",
     false,
     true},
    {221,
     "TTB3RAT",
     "TTB3RAT",
     true,
     {T("CODTB3FAT")},
     {N("TIPO"), N("CODCOLCONTA"), T("CODCONTA")},
     "CODTB3FAT",
     false,
     "",
     "",
     "",
     false,
     true},
    {222,
     "TTB4RAT",
     "TTB4RAT",
     true,
     {T("CODTB4FAT")},
     {N("TIPO"), N("CODCOLCONTA"), T("CODCONTA")},
     "CODTB4FAT",
     false,
     "",
     "",
     "",
     false,
     true},
    {223,
     "TTB5RAT",
     "TTB5RAT",
     true,
     {T("CODTB5FAT")},
     {N("TIPO"), N("CODCOLCONTA"), T("CODCONTA")},
     "CODTB5FAT",
     false,
     "",
     "",
     "",
     false,
     true},
};

// Returns nullptr for an unlisted kind. The callers react differently: AbreRateio() raises an
// error, filtering and initialising do nothing, and PreparaContabil() just skips the part that
// depends on the origin.
const TContBxOrigem* ContBxOrigem(int Tipo)
{
  for (const TContBxOrigem& o : kContBxOrigens)
    if (o.Tipo == Tipo)
      return &o;
  return nullptr;
}

// An apportionment table's update object: the columns that address the old row (besides
// CODCOLIGADA) and those a modify sets; an insert writes CODCOLIGADA and all of them.
struct TContBxTabela {
  const char* Tabela;
  const char* Endereca;
  const char* Altera;
};

// A column may stand in both lists. FPARRAT has TIPO in each, so a modify finds the row by its old
// TIPO and can write a new one. DLAFRAT belongs to no origin kind above; its update object is
// reached by name through UpdateRateio().
const TContBxTabela kContBxTabelas[] = {
    {"FLANRAT", "IDLANCONT CODCOLCONTAGER CODCONTAGER",
     "IDLAN TIPO INCOUBX CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER VALOR"},
    {"FCXARAT", "IDCXACONT CODCOLCONTAGER CODCONTAGER",
     "CODCOLCXA CODCXA TIPO MUTUO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER PERCENTUAL"},
    {"FCFORAT", "IDCFOCONT CODCOLCONTAGER CODCONTAGER",
     "CODCOLCFO CODCFO TIPO PAGREC CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER PERCENTUAL"},
    {"FXCXRAT", "IDXCXCONT CODCOLCONTAGER CODCONTAGER",
     "IDXCX TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER VALOR"},
    {"DNATRAT", "IDNATCONT CODCOLCONTAGER CODCONTAGER",
     "IDNAT TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER PERCENTUAL"},
    {"DTRBRAT", "IDTRBCONT CODCOLCONTAGER CODCONTAGER",
     "TIPO CODTRB CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER PERCENTUAL"},
    {"TFILRAT", "IDFILCONT CODCOLCONTAGER CODCONTAGER",
     "CODFILIAL TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER PERCENTUAL"},
    {"TPRDRAT", "IDPRDCONT CODCOLCONTAGER CODCONTAGER",
     "IDPRD TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER PERCENTUAL"},
    {"TCCUSTORAT", "IDCCUSTOCONT CODCOLCONTAGER CODCONTAGER",
     "CODCCUSTO TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER PERCENTUAL"},
    {"FTDORAT", "IDTDOCONT CODCOLCONTAGER CODCONTAGER", "CODTDO TIPO CODCOLCONTA CODCONTA PERCENTUAL"},
    {"FPARRAT", "TIPO CODCOLCONTAGER CODCONTAGER VALOR", "TIPO CODCOLCONTAGER CODCONTAGER PERCENTUAL VALOR"},
    {"TMOVRAT", "IDMOV TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER", "VALOR CODLOTE LCTREF"},
    {"TRPRRAT", "CODRPR TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER", "PERCENTUAL"},
    {"TTB1RAT", "CODTB1FAT TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER", "PERCENTUAL"},
    {"TTB2RAT", "CODTB2FAT TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER", "PERCENTUAL"},
    {"TTB3RAT", "CODTB3FAT TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER", "PERCENTUAL"},
    {"TTB4RAT", "CODTB4FAT TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER", "PERCENTUAL"},
    {"TTB5RAT", "CODTB5FAT TIPO CODCOLCONTA CODCONTA CODCOLCONTAGER CODCONTAGER", "PERCENTUAL"},
    {"DLAFRAT", "IDLAFCONT CODCOLCONTAGER CODCONTAGER",
     "IDLAF TIPO CODCOLCONTA CODCONTA VALOR CODLOTE LCTREF LCTREFINT"},
};

// The columns a modify sets on FLANCONT. The key IDLANCONT is absent on purpose of the statements:
// it addresses the row, and an insert takes it from the addressing list.
const char* const kContBxColunasLinha[] = {"IDLAN",     "TIPO",     "INCOUBX",        "CODCOLCONTA",
                                           "CODCONTA",  "VALOR",    "CODFILIAL",      "CODDEPARTAMENTO",
                                           "CODCCUSTO", "CODHISTP", "COMPLHISTORICO", "NUMLOTECONTABIL",
                                           "ATIVO"};

QStringList ContBxNomes(const char* Lista) { return QString::fromLatin1(Lista).split(u' ', Qt::SkipEmptyParts); }

// Builds the three statements from the column lists. For FLANCONT addressed by IDLANCONT, both the
// update and the delete end in "WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDLANCONT =
// :OLD_IDLANCONT". The OLD_ parameters stand for the values before the edit, so a row is still
// found after one of its key columns was changed.
TUpdateSQL* ContBxCriaUpdate(QObject* Owner, const QString& Nome, const QString& Tabela, const QStringList& Endereca,
                             const QStringList& Altera)
{
  auto* u = new TUpdateSQL(Owner);
  u->setObjectName(Nome);
  QStringList onde{QStringLiteral("CODCOLIGADA = :OLD_CODCOLIGADA")};
  // arg() replaces every occurrence of %1, so one call fills in both the column and its parameter.
  for (const QString& c : Endereca)
    onde << QStringLiteral("%1 = :OLD_%1").arg(c);
  QStringList sets;
  for (const QString& c : Altera)
    sets << QStringLiteral("%1 = :%1").arg(c);
  QStringList colunas{QStringLiteral("CODCOLIGADA")};
  // An insert may name a column only once. For FLANRAT, CODCONTAGER is in both the addressing and
  // the modified list, and the second occurrence is dropped here.
  for (const QString& c : Endereca + Altera)
    if (!colunas.contains(c))
      colunas << c;
  QStringList marcas;
  for (const QString& c : colunas)
    marcas << QLatin1Char(':') + c;
  u->ModifySQL = QStringList{QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                 .arg(Tabela, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND ")))};
  u->DeleteSQL = QStringList{QStringLiteral("DELETE FROM %1 WHERE %2").arg(Tabela, onde.join(QStringLiteral(" AND ")))};
  u->InsertSQL = QStringList{QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(Tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")))};
  return u;
}

// Opening needs SQL text, parameters and an update object, which a plain dataset lacks. A null
// pointer fails the cast too and gets the same error.
TQuery* ContBxQuery(TDataSet* DataSet)
{
  auto* q = qobject_cast<TQuery*>(DataSet);
  if (!q)
    throw Exception(QStringLiteral("O rateio precisa de uma consulta."));
  return q;
}

// A value of the filter of one line's rows: numbers as they stand, texts quoted.
QString ContBxValorFiltro(TField* Campo, TContBxChave Chave)
{
  // A null becomes the bare word NULL, for texts as well, so it is not confused with an empty text
  // in quotes.
  if (Campo->IsNull())
    return QStringLiteral("NULL");
  // Quotes inside the text are doubled to keep the filter well formed: A'B becomes 'A''B'.
  if (Chave == ckTexto)
    return QLatin1Char('\'') + Campo->AsString().replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
  // Four fixed decimals and a point, whatever the regional settings: 12.5 becomes 12.5000. Kind
  // 213 depends on this, because its lines are told apart by VALOR.
  if (Campo->DataType == ftFloat || Campo->DataType == ftCurrency || Campo->DataType == ftBCD)
    return QString::number(Campo->AsFloat(), 'f', 4);
  return QString::number(Campo->AsLargeInt());
}

// Shows a column if the table has it and otherwise does nothing, which lets one layout serve
// tables with different columns. A position of -1, or one past the last field, leaves the column
// where it is. Labels are read as UTF-8 because some carry accents.
void ContBxMostra(TDataSet* Query, const char* Nome, const char* Rotulo, int Posicao, int Largura)
{
  TField* f = Query->FindField(QString::fromLatin1(Nome));
  if (!f)
    return;
  f->Visible = true;
  f->DisplayLabel = QString::fromUtf8(Rotulo);
  f->DisplayWidth = Largura;
  if (Posicao >= 0 && Posicao < Query->FieldCount())
    f->SetIndex(Posicao);
}

void ContBxEsconde(TDataSet* Query, const QString& Nome)
{
  if (TField* f = Query->FindField(Nome))
    f->Visible = false;
}

// Dynamic property on a query that names its amount or percentage field. AbreRateio() sets it, and
// the shared BeforePost handler reads it to know which field must not be negative.
const char* const kContBxRestricaoCampo = "qxRestricaoRateio";

}  // namespace

// Builds all queries and update objects in code and wires their events. The queries are configured
// but not opened here. Everything created has the module as its parent and goes away with it.
TfdmContBx::TfdmContBx(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fdmContBx"));
  const auto consulta = [this](const char* Nome, const char* Sql) {
    auto* q = new TQXSQuery(this);
    q->SetName(QString::fromLatin1(Nome));
    q->DatabaseName = DefaultDatabaseName;
    q->SetSQLText(QString::fromLatin1(Sql));
    return q;
  };
  // The condition 0=1 matches no row, yet still delivers the columns of the table. The debit and
  // credit sides are two queries on the same table.
  qLanContDeb = consulta("qLanContDeb", "select * from flancont where 0=1");
  qLanContCred = consulta("qLanContCred", "select * from flancont where 0=1");
  qContRat = consulta("qContRat", "SELECT * FROM FCXARAT WHERE 0=1");
  qContRat->RequestLive = true;
  qContRat->SetCachedUpdates(true);
  qRatMutuo = consulta("qRatMutuo", "select * from fcxarat");
  qRatCPMF = consulta("qRatCPMF", "select * from fcxarat");
  // These three start without SQL and need a statement before they can be opened.
  qCxaCont = consulta("qCxaCont", "");
  qCfoCont = consulta("qCfoCont", "");
  qParCont = consulta("qParCont", "");
  qFilLook = consulta("qFilLook", "SELECT CODCOLIGADA, CODFILIAL, NOMEFANTASIA FROM GFILIAL");
  qDepLook = consulta("qDepLook", "SELECT CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME, ATIVO FROM GDEPTO");
  qCCuLook = consulta("qCCuLook", "SELECT CODCOLIGADA, CODCCUSTO, NOME, ATIVO FROM GCCUSTO");
  qHistPLook = consulta("qHistPLook", "SELECT CODCOLIGADA, CODHISTP, DESCRICAO FROM CHISTP");
  // Of the four lookup queries, just these two select an ATIVO column to filter on.
  for (TQXSQuery* q : {qDepLook, qCCuLook})
    q->SetFilter(QStringLiteral("ATIVO = 'T'"));
  tCta = new TTable(this);
  tCta->SetName(QStringLiteral("tCta"));
  tCta->TableName = QStringLiteral("CCONTA");
  tCta->DatabaseName = DefaultDatabaseName;

  QStringList colunas;
  for (const char* c : kContBxColunasLinha)
    colunas << QString::fromLatin1(c);
  // The two sides get the same statements but separate update objects, one for each query.
  updsqlLanContDeb = ContBxCriaUpdate(this, QStringLiteral("updsqlLanContDeb"), QStringLiteral("FLANCONT"),
                                      {QStringLiteral("IDLANCONT")}, colunas);
  updsqlLanContCred = ContBxCriaUpdate(this, QStringLiteral("updsqlLanContCred"), QStringLiteral("FLANCONT"),
                                       {QStringLiteral("IDLANCONT")}, colunas);
  // The map is keyed by the table name in capitals, as written in the list; UpdateRateio() relies
  // on that when it converts its argument.
  for (const TContBxTabela& t : kContBxTabelas) {
    const QString tabela = QString::fromLatin1(t.Tabela);
    FUpdates.insert(tabela, ContBxCriaUpdate(this, QStringLiteral("updsql") + tabela, tabela, ContBxNomes(t.Endereca),
                                             ContBxNomes(t.Altera)));
  }
  qRatCPMF->SetUpdateObject(FUpdates.value(QStringLiteral("FXCXRAT")));

  // Both sides share one set of handlers, which tell them apart by the query's Tag. Deleting runs
  // the same handler as posting, since either one changes the side's total.
  for (TQXSQuery* q : {qLanContDeb, qLanContCred}) {
    q->SetUpdateObject(q == qLanContDeb ? updsqlLanContDeb : updsqlLanContCred);
    q->BeforeOpen = [this](TDataSet* D) { qLanContDebBeforeOpen(D); };
    q->OnNewRecord = [this](TDataSet* D) { qLanContDebNewRecord(D); };
    q->AfterPost = [this](TDataSet* D) { qLanContDebAfterPost(D); };
    q->AfterDelete = [this](TDataSet* D) { qLanContDebAfterPost(D); };
    q->OnCalcFields = [this](TDataSet* D) { qLanContDebCalcFields(D); };
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { qLanContDebUpdateRecord(D, K, A); };
    q->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A) {
      qLanContDebUpdateError(D, E, K, A);
    };
  }
  // Rounding and the check for negative values apply to all eight queries, whichever way they are
  // filled.
  for (TQXSQuery* q : {qLanContDeb, qLanContCred, qCxaCont, qCfoCont, qParCont, qContRat, qRatMutuo, qRatCPMF})
    q->BeforePost = [this](TDataSet* D) { qLanContDebBeforePost(D); };
  qContRat->OnNewRecord = [this](TDataSet* D) { qContRatNewRecord(D); };
  // Apportionment rows take part in the same two-pass writing as the lines.
  for (TQXSQuery* q : {qContRat, qRatMutuo}) {
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { qContRatUpdateRecord(D, K, A); };
    q->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A) {
      qContRatUpdateError(D, E, K, A);
    };
  }
  fdmContBxCreate();
  // Registered last, once the module is fully set up. A module created directly, not through
  // fdmContBx(), becomes the shared one as well.
  ContBxInstancia = this;
}

TfdmContBx::~TfdmContBx() = default;

void TfdmContBx::fdmContBxCreate()
{
  qLanContDeb->SetCachedUpdates(true);
  qLanContCred->SetCachedUpdates(true);
  // Tag 1 marks the debit side and 2 the credit side. The value is also written to TIPO in new
  // lines and chooses the total and the error text, so it must match the values stored in the
  // table.
  qLanContDeb->Tag = 1;
  qLanContCred->Tag = 2;
  // inactive departments and cost centres stay visible on lines that already use them
  LookupsFiltradosNaEdicao().Add(qDepLook);
  LookupsFiltradosNaEdicao().Add(qCCuLook);
}

// Accepts the table name in any case; the result is nullptr for a table without an update object.
TUpdateSQL* TfdmContBx::UpdateRateio(const QString& Tabela) const { return FUpdates.value(Tabela.toUpper()); }

int TfdmContBx::TipoAtual() { return ContBxTipoAtual; }

// These kinds divide an amount in VALOR; the others divide a percentage in PERCENTUAL. Kind 213
// has a VALOR column too, but there it is part of the key and the share is still a percentage.
bool TfdmContBx::TipoPorValor(int Tipo) { return Tipo == 207 || Tipo == 208 || Tipo == 216; }

// Points Query at the apportionment rows of one origin record and opens it. The kind is checked
// before the query is touched, so an unknown one leaves the previous state intact. Key values come
// from the current row of Origem, which must therefore stand on the wanted record.
void TfdmContBx::AbreRateio(int Tipo, int Coligada, TDataSet* Origem, TDataSet* Query)
{
  TQuery* q = ContBxQuery(Query);
  const TContBxOrigem* o = ContBxOrigem(Tipo);
  if (!o)
    throw Exception(QStringLiteral("Tipo de rateio %1 desconhecido.").arg(Tipo));
  // The same query serves different kinds in turn. The old update object and filter refer to
  // columns of the former table, so they are removed before the new statement is set.
  q->SetUpdateObject(nullptr);
  q->Close();
  q->SQL.clear();
  q->SetFilter(QString());
  q->SetFiltered(true);
  ContBxTipoAtual = Tipo;
  // Kinds with an empty name stay without an update object; AplicaEmDuasFases() raises an error if
  // such rows are to be written.
  if (*o->Atualiza)
    q->SetUpdateObject(FUpdates.value(QString::fromLatin1(o->Atualiza)));
  // For kind 211 this grows to "SELECT * FROM FCFORAT WHERE CODCOLIGADA=:CODCOLIGADA AND
  // CODCOLCFO=:CODCOLCFO AND CODCFO=:CODCFO AND PAGREC=:PAGREC". The parameters bear the column
  // names, which is how the loop below finds them.
  QString sql = QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA=:CODCOLIGADA").arg(QLatin1String(o->Tabela));
  for (const TContBxColuna& c : o->Seleciona)
    sql += QStringLiteral(" AND %1=:%1").arg(QLatin1String(c.Nome));
  q->SetSQLText(sql);
  // For kinds kept under the current company, the Coligada argument has no effect.
  q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(o->ColigadaAtual ? CodColigadaAtual() : Coligada);
  for (const TContBxColuna& c : o->Seleciona) {
    const QString nome = QString::fromLatin1(c.Nome);
    TField* f = Origem ? Origem->FindField(nome) : nullptr;
    if (c.Chave == ckParametro && !f)
      continue;  // filled by the caller
    if (!f)
      throw Exception(QStringLiteral("Campo \"%1\" não encontrado.").arg(nome));
    TParam* p = q->ParamByName(nome);
    // A null text key is passed on as a null value and not as an empty string; the two can select
    // different rows.
    if (c.Chave == ckTexto)
      p->SetValue(f->IsNull() ? QVariant() : QVariant(f->AsString()));
    else
      p->SetValue(f->Value());
  }
  q->Open();
  // Everything is hidden first, so the grid ends up with the managerial account and the one value
  // column made visible below, whatever else the table holds.
  for (int i = 0; i < q->FieldCount(); ++i)
    q->Fields(i)->Visible = false;
  ContBxMostra(q, "CODCONTAGER", "Conta", -1, 0);
  FormataCamposValor(q, 2);
  const bool porValor = TipoPorValor(Tipo);
  TField* valor = q->FindField(porValor ? QStringLiteral("VALOR") : QStringLiteral("PERCENTUAL"));
  if (valor) {
    valor->Visible = true;
    valor->DisplayLabel = porValor ? QStringLiteral("Valor") : QStringLiteral("Percentual");
    // Negative values are refused twice: here while the field is being entered, and again when the
    // row is posted, through the property set on the next line.
    valor->OnValidate = [this](TField* F) { ValidaValorRateio(F); };
    q->setProperty(kContBxRestricaoCampo, valor->FieldName);
  }
}

// Null and zero are accepted. Abort() follows the message so that the rejected value does not go
// into the field.
void TfdmContBx::ValidaValorRateio(TField* Sender)
{
  if (!Sender->IsNull() && Sender->AsCurrency() < Currency()) {
    MessageDlg(QStringLiteral("Valor não pode ser negativo."), mtInformation, mbOK);
    Abort();
  }
}

// Restricts the open apportionment to the rows of the current default line. The kind is the one
// opened last, so AbreRateio() has to come first, and Default must contain the line columns of
// that kind. For kind 208, a line with TIPO 1, IDLAN 50 and IDLANCONT 7 gives "TIPO = 1 AND IDLAN
// = 50 AND IDLANCONT = 7". Call it again whenever the current line changes.
void TfdmContBx::FiltraRateioContabil(TDataSet* Default, TDataSet* Rateio)
{
  const TContBxOrigem* o = ContBxOrigem(ContBxTipoAtual);
  if (!o)
    return;
  QStringList partes;
  for (const TContBxColuna& c : o->Linha)
    partes << QStringLiteral("%1 = %2").arg(QLatin1String(c.Nome),
                                            ContBxValorFiltro(Default->FieldByName(QString::fromLatin1(c.Nome)),
                                                              c.Chave));
  Rateio->SetFilter(partes.join(QStringLiteral(" AND ")));
  Rateio->SetFiltered(true);
}

// Deletes the apportionment rows of the current default line. It works on Rateio if that is open,
// otherwise it loads the rows into qContRat. Tipo must be a listed kind: the filter built from it
// is what limits the deletion to this line. The filter remains set on the dataset afterwards.
void TfdmContBx::ExcluiRateioContabil(int Tipo, TDataSet* Default, TDataSet* Rateio)
{
  TDataSet* d = Rateio;
  if (d && d->Active()) {
    // An open dataset skips AbreRateio(), so the shared kind has to be set here for the filter to
    // use the right columns.
    ContBxTipoAtual = Tipo;
  } else {
    AbreRateio(Tipo, Default->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), Default, qContRat);
    d = qContRat;
  }
  FiltraRateioContabil(Default, d);
  d->First();
  // Deleting a row makes the next one current, so a call to Next() here would skip every second
  // row.
  while (!d->Eof())
    d->Delete();
}

// Fills the keys of a new default line: company, origin key, branch and, where the kind has one,
// an identifier from a counter. Novo must already be in insert mode. Unlisted kinds and the
// parameters kind are left as they are.
void TfdmContBx::IniciaContabil(TDataSet* Novo, const QString& Chave, int Tipo, const QString& Filial)
{
  const TContBxOrigem* o = ContBxOrigem(Tipo);
  if (!o || Tipo == ocParametros)
    return;
  Novo->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  if (*o->ChaveOrigem) {
    TField* f = Novo->FieldByName(QString::fromLatin1(o->ChaveOrigem));
    // A numeric key arrives as text: " 37 " is stored as 37, and text that is no number becomes 0.
    if (o->ChaveNumerica)
      f->SetAsInteger(Chave.trimmed().toInt());
    else
      f->SetAsString(Chave);
  }
  Novo->FieldByName(QStringLiteral("CODFILIAL"))->SetAsString(Filial);
  if (*o->Identificador) {
    const QString contador = QString::fromLatin1(o->Contador);
    const QString sistema = QString::fromLatin1(o->Sistema);
    // The counter's scope follows the table: global kinds draw from a sequence shared by the
    // companies, so their identifiers do not repeat between them.
    Novo->FieldByName(QString::fromLatin1(o->Identificador))
        ->SetAsInteger(o->Global ? QXSAutoInc()->NextGlobalValueSistema(contador, sistema)
                                 : QXSAutoInc()->NextValueSistema(contador, sistema));
  }
  // FindField() is used because the dataset passed in need not have this column; where it exists,
  // the new line starts as active.
  if (Tipo == ocLancamento)
    if (TField* f = Novo->FindField(QStringLiteral("ATIVO")))
      f->SetAsInteger(1);
}

// Lays out the grid of default lines for a kind and opens the query. Columns a table lacks are
// skipped by the helpers, so a single sequence covers the different tables.
void TfdmContBx::PreparaContabil(TDataSet* Query, int Tipo)
{
  const TContBxOrigem* o = ContBxOrigem(Tipo);
  // The presence of DescConta shows that the query was prepared before; adding the calculated
  // columns again would duplicate them.
  if (!Query->FindField(QStringLiteral("DescConta"))) {
    RecriaCamposPersistentes(Query);
    AdicionaCampoCalculado(Query, QStringLiteral("DescConta"), ftString, 40);
    AdicionaCampoCalculado(Query, QStringLiteral("Reduzido"), ftString, 10);
    AdicionaCampoIcone(Query);
  }
  ContBxEsconde(Query, QStringLiteral("CODCOLIGADA"));
  ContBxEsconde(Query, QStringLiteral("CODCOLCONTA"));
  ContBxMostra(Query, "CODCONTA", "Conta", 1, 10);
  ContBxMostra(Query, "Reduzido", "Reduzido", 2, 5);
  ContBxMostra(Query, "DescConta", "Desc. Conta", 3, 25);
  ContBxMostra(Query, "CODFILIAL", "Filial", 5, 10);
  ContBxMostra(Query, "CODDEPARTAMENTO", "Departamento", 6, 10);
  ContBxMostra(Query, "CODCCUSTO", "Centro de Custo", 7, 10);
  ContBxMostra(Query, "CODHISTP", "Hist. Padrão", 8, 15);
  ContBxMostra(Query, "COMPLHISTORICO", "Compl. Hist.", 9, 15);
  // The five optional-table kinds show the account classification whatever their own flag says;
  // the remaining kinds follow the ClassConta flag.
  const bool classConta = o && (o->ClassConta || (Tipo >= ocTabOpFin1 && Tipo <= ocTabOpFin5));
  if (classConta)
    ContBxMostra(Query, "CLASSCONTA", "Classif. da Conta", 10, 15);
  else
    ContBxEsconde(Query, QStringLiteral("CLASSCONTA"));
  if (Tipo == ocRepresentante)
    ContBxEsconde(Query, QStringLiteral("PERCENTUAL"));
  else
    ContBxMostra(Query, "PERCENTUAL", "Percentual", 4, 10);
  // For kinds that divide amounts, VALOR goes to position 4 and moves a percentage column placed
  // there before it.
  if (TipoPorValor(Tipo))
    ContBxMostra(Query, "VALOR", "Valor", 4, 10);
  // Keys and identifiers are filled by code, so the user does not see them.
  if (o) {
    if (*o->ChaveOrigem)
      ContBxEsconde(Query, QString::fromLatin1(o->ChaveOrigem));
    for (const TContBxColuna& c : o->Seleciona)
      ContBxEsconde(Query, QString::fromLatin1(c.Nome));
    ContBxEsconde(Query, QStringLiteral("TIPO"));
    ContBxEsconde(Query, QStringLiteral("DEBOUCRED"));
    if (*o->Identificador)
      ContBxEsconde(Query, QString::fromLatin1(o->Identificador));
    // Hides just the identifiers among the line columns. In kinds such as 216 and 218 the line is
    // also identified by CODCONTA, which the user has to see and which must stay visible.
    for (const TContBxColuna& c : o->Linha)
      if (QLatin1String(c.Nome).startsWith(QLatin1String("ID")))
        ContBxEsconde(Query, QString::fromLatin1(c.Nome));
  }
  if (Tipo == ocContaCaixa)
    for (const char* c : {"MUTUO", "CODCOLPROP", "CODCOLCXA"})
      ContBxEsconde(Query, QString::fromLatin1(c));
  if (Tipo == ocLancamento)
    for (const char* c : {"INCOUBX", "ATIVO", "NUMLOTECONTABIL"})
      ContBxEsconde(Query, QString::fromLatin1(c));
  // Opened after the fields are set up, because persistent and calculated fields have to exist
  // before a dataset opens.
  Query->Open();
  FormataCamposValor(Query, ParametrosPecuno()->NumCasasDecimais);
}

// Adds up the amounts or percentages of the rows the dataset currently shows, so an active filter
// limits the sum. A closed or null dataset, or one without the value column, gives zero.
Currency TfdmContBx::SomaValoresRateio(TDataSet* DataSet, int Tipo)
{
  Currency soma;
  if (!DataSet || !DataSet->Active())
    return soma;
  const bool porValor = TipoPorValor(Tipo);
  TField* f = DataSet->FindField(porValor ? QStringLiteral("VALOR") : QStringLiteral("PERCENTUAL"));
  if (!f)
    return soma;
  // The loop moves the cursor of a dataset the user may be looking at. The position is remembered,
  // and the controls are switched off so the grid does not scroll along.
  const TBookmark marca = DataSet->GetBookmark();
  DataSet->DisableControls();
  try {
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
      const Currency v = f->AsCurrency();
      // Amounts count without their sign, percentages with it: amounts of 100 and -30 give 130,
      // percentages of 100 and -30 give 70.
      soma += porValor && v < Currency() ? -v : v;
    }
  } catch (...) {
    // Disabling is counted, so it has to be undone on the error path too, or the grid would stay
    // frozen.
    DataSet->EnableControls();
    throw;
  }
  // In an empty dataset there may be no row to return to.
  if (DataSet->BookmarkValid(marca))
    DataSet->GotoBookmark(marca);
  DataSet->EnableControls();
  return soma;
}

// Adds the calculated columns just before the first opening. Later openings find DescConta and
// leave at once, as do queries that PreparaContabil() has already set up.
void TfdmContBx::qLanContDebBeforeOpen(TDataSet* DataSet)
{
  if (DataSet->FindField(QStringLiteral("DescConta")))
    return;
  // the calculated columns need the table's columns as persistent fields
  const auto eventos = DataSet->BeforeOpen;
  // The handler is taken off while the fields are rebuilt, so that nothing done to the dataset
  // meanwhile can enter it a second time.
  DataSet->BeforeOpen = nullptr;
  RecriaCamposPersistentes(DataSet);
  AdicionaCampoCalculado(DataSet, QStringLiteral("DescConta"), ftString, 40);
  AdicionaCampoCalculado(DataSet, QStringLiteral("Reduzido"), ftString, 10);
  AdicionaCampoIcone(DataSet);
  DataSet->BeforeOpen = eventos;
}

// Fills a new accounting line from the module's IdLan and CodFilial, which the caller sets
// beforehand, and from the side given by Tag.
void TfdmContBx::qLanContDebNewRecord(TDataSet* DataSet)
{
  DataSet->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  DataSet->FieldByName(QStringLiteral("IDLAN"))->SetAsString(IdLan);
  DataSet->FieldByName(QStringLiteral("CODFILIAL"))->SetAsString(CodFilial);
  DataSet->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(DataSet->Tag);
  DataSet->FieldByName(QStringLiteral("INCOUBX"))->SetAsInteger(3);
  DataSet->FieldByName(QStringLiteral("IDLANCONT"))
      ->SetAsInteger(QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("IDLANCONT"), QStringLiteral("F")));
  // Suggests the amount that would balance the entry. With credits of 500 and debits of 300, a new
  // debit line starts at 200; a new credit line would get -200 and starts at zero instead.
  const Currency diferenca = DataSet->Tag == 1 ? TotalCredito - TotalDebito : TotalDebito - TotalCredito;
  DataSet->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(diferenca > Currency() ? diferenca : Currency());
}

// Sums the whole side again instead of adding the difference, so changed and deleted rows are
// right as well. The next new line depends on these totals.
void TfdmContBx::qLanContDebAfterPost(TDataSet* DataSet)
{
  const Currency total = SomaValoresRateio(DataSet, ocLancamento);
  if (DataSet->Tag == 1)
    TotalDebito = total;
  else
    TotalCredito = total;
}

void TfdmContBx::qLanContDebBeforePost(TDataSet* DataSet)
{
  ::ArredondaCamposValor(DataSet, ParametrosPecuno()->NumCasasDecimais);
  // Rounding came first, so the check sees the value that will be stored. The property is empty on
  // queries not opened through AbreRateio(), and those are rounded without being restricted.
  const QString restrito = DataSet->property(kContBxRestricaoCampo).toString();
  if (restrito.isEmpty())
    return;
  TField* f = DataSet->FindField(restrito);
  if (f && !f->IsNull() && f->AsCurrency() < Currency())
    throw EDatabaseError(restrito == QLatin1String("VALOR") ? QStringLiteral("O valor não pode ser negativo.")
                                                            : QStringLiteral("O percentual não pode ser negativo."));
}

// Looks up the description and the short code of the row's account, with two searches per
// calculated row. The account belongs to the company in CODCOLCONTA, which need not be the line's
// own; without it both columns stay blank.
void TfdmContBx::qLanContDebCalcFields(TDataSet* DataSet)
{
  TField* colConta = DataSet->FieldByName(QStringLiteral("CODCOLCONTA"));
  if (colConta->IsNull())
    return;
  const QString conta = DataSet->FieldByName(QStringLiteral("CODCONTA"))->AsString();
  QString descricao, reduzido;
  SelectColumnValue(QStringLiteral("CCONTA"), QStringLiteral("CODCOLIGADA"), colConta->AsString(),
                    QStringLiteral("CODCONTA"), conta, QStringLiteral("DESCRICAO"), false, descricao);
  SelectColumnValue(QStringLiteral("CCONTA"), QStringLiteral("CODCOLIGADA"), colConta->AsString(),
                    QStringLiteral("CODCONTA"), conta, QStringLiteral("REDUZIDO"), false, reduzido);
  DataSet->FieldByName(QStringLiteral("DescConta"))->SetAsString(descricao);
  DataSet->FieldByName(QStringLiteral("Reduzido"))->SetAsString(reduzido);
}

// Lets the caller apply the cached changes twice, first with SomenteExclusoes true and then false.
// Deletions go first because a user may delete a row and enter another with the same key:
// inserting before the old row is gone would violate the key. Both passes are needed, since either
// one alone leaves part of the changes unwritten.
void TfdmContBx::AplicaEmDuasFases(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)
{
  const bool exclusao = UpdateKind == ukDelete;
  // The two flags differ when the record does not belong to this pass. In the first pass an insert
  // or modify is skipped and stays pending; in the second a deletion is reported as applied
  // without running its statement again.
  if (exclusao != SomenteExclusoes) {
    // a deletion was written in the first pass; the others wait for the second
    UpdateAction = exclusao ? uaApplied : uaSkip;
    return;
  }
  TDataSetUpdateObject* u = DataSet->UpdateObject();
  if (!u)
    throw EDatabaseError(QStringLiteral("Atualização do registro não aplicada"));
  u->Apply(UpdateKind);
  UpdateAction = uaApplied;
}

void TfdmContBx::qLanContDebUpdateRecord(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)
{
  AplicaEmDuasFases(DataSet, UpdateKind, UpdateAction);
}

void TfdmContBx::qContRatUpdateRecord(TDataSet* DataSet, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)
{
  AplicaEmDuasFases(DataSet, UpdateKind, UpdateAction);
}

void TfdmContBx::qLanContDebUpdateError(TDataSet* DataSet, EDatabaseError& E, TUpdateKind, TUpdateAction& UpdateAction)
{
  QString msg;
  // A key violation here means the same account was entered twice on one side, so the message
  // names the side and the account instead of the database error.
  if (BDEErrorCode(E, msg) == DbiErr::KeyViol) {
    const QString conta = DataSet->FieldByName(QStringLiteral("CODCONTA"))->AsString();
    MessageDlg((DataSet->Tag == 1
                    ? QStringLiteral("Existe mais de um lançamento de débito com a conta contábil \"%1\".")
                    : QStringLiteral("Existe mais de um lançamento de crédito com a conta contábil \"%1\"."))
                   .arg(conta),
               mtWarning, mbOK);
  } else {
    MessageDlg(QStringLiteral("Erro inesperado. ") + E.Message(), mtError, mbOK);
  }
  // The user has already been told, so the update stops here without trying the remaining records.
  UpdateAction = uaAbort;
}

void TfdmContBx::qContRatUpdateError(TDataSet* DataSet, EDatabaseError& E, TUpdateKind, TUpdateAction& UpdateAction)
{
  QString msg;
  if (BDEErrorCode(E, msg) == DbiErr::KeyViol) {
    const QString gerencial = DataSet->FieldByName(QStringLiteral("CODCONTAGER"))->AsString();
    // Looked up with FindField() because not every apportionment table has an accounting account;
    // FPARRAT is written without one, and the message then shows an empty account.
    TField* conta = DataSet->FindField(QStringLiteral("CODCONTA"));
    MessageDlg(QStringLiteral("Existe mais de um rateio com a conta gerencial \"%1\" na conta contábil \"%2\". ")
                   .arg(gerencial, conta ? conta->AsString() : QString()),
               mtWarning, mbOK);
  } else {
    MessageDlg(QStringLiteral("Erro inesperado. ") + E.Message(), mtError, mbOK);
  }
  UpdateAction = uaAbort;
}

// Gives a new apportionment row its cost centre from the record currently selected in the
// cost-centre module. It does nothing for other kinds, or when that module or its dataset is not
// open.
void TfdmContBx::qContRatNewRecord(TDataSet* DataSet)
{
  if (ContBxTipoAtual != ocCCusto || !RAdmCCusto || !RAdmCCusto->CCusto || !RAdmCCusto->CCusto->Active())
    return;
  if (TField* f = DataSet->FindField(QStringLiteral("CODCCUSTO")))
    f->SetValue(RAdmCCusto->CCusto->FieldByName(QStringLiteral("CODCCUSTO"))->Value());
}

// Creates the module on first use and again after it was destroyed. The application object owns
// it, so that object must exist before the first call for the module to be released with it.
TfdmContBx* fdmContBx()
{
  if (!ContBxInstancia)
    ContBxInstancia = new TfdmContBx(QCoreApplication::instance());
  return ContBxInstancia;
}
