/*
 * Builds the lookup queries and small in-memory lists of a data module, and opens and closes the
 * main lookups as a group. The constructor sets up SQL text, static filters and BeforeOpen
 * handlers, so company parameters and user settings are read at each opening rather than at
 * creation. Opening goes through the company list first, because the event queries take their
 * company from its current row. Queries that depend on tables a database may lack are registered
 * in FTabelas, and group opening and closing pass over those whose tables are missing.
 */
#include "PEmLookup.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <utility>

// Null until a module is constructed; it then points to the most recently constructed one, and
// that instance's destructor sets it back to null.
TfPEmLookup* fPEmLookup = nullptr;

namespace {

// Returns a closed query owned by Owner. Filtro, when given, is a dataset filter kept apart from
// the SQL text, so the statement can be replaced or the filter extended independently; with null,
// filtering is not switched on.
TQXSQuery* LookupConsulta(QObject* Owner, const char* Nome, const char* SQL, const char* Filtro = nullptr)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(QString::fromLatin1(SQL));
  if (Filtro) {
    q->SetFilter(QString::fromLatin1(Filtro));
    q->SetFiltered(true);
  }
  return q;
}

// The company parameter takes the current company.
void LookupColigada(TQXSQuery* Q)
{
  // FindParam gives null when the statement has no such parameter, and the query is then left as
  // it is.
  if (TParam* p = Q->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
    p->SetAsInteger(CurrentCodColigada());
}

// Appends Condicao to the dataset's filter (once) and switches filtering on.
void LookupAcrescentaFiltro(TQXSQuery* Q, const QString& Condicao)
{
  // BeforeOpen handlers call this at every opening, so the text search keeps a reopened query from
  // collecting the same condition again. With the filter "ATIVO = 'T'" and the condition "
  // PERMITELANC = 'T' ", the first call joins them with AND and the second changes nothing; an
  // empty filter becomes the condition alone.
  const QString filtro = Q->Filter();
  if (!filtro.contains(Condicao))
    Q->SetFilter(filtro.trimmed().isEmpty() ? Condicao : filtro + QStringLiteral(" AND ") + Condicao);
  Q->SetFiltered(true);
}

// Builds an in-memory table of code and description pairs, open and owned by Owner. CodigoTexto
// makes the code a one-character string; otherwise it is an integer. Descriptions have room for 40
// characters.
TClientDataSet* LookupLista(QObject* Owner, const char* Nome,
                            std::initializer_list<std::pair<QVariant, const char*>> Linhas, bool CodigoTexto)
{
  auto* t = new TClientDataSet(Owner);
  t->setObjectName(QString::fromLatin1(Nome));
  t->FieldDefs()->Add(QStringLiteral("Codigo"), CodigoTexto ? ftString : ftInteger, CodigoTexto ? 1 : 0);
  t->FieldDefs()->Add(QStringLiteral("Descricao"), ftString, 40);
  t->CreateDataSet();
  for (const auto& [codigo, descricao] : Linhas) {
    t->Append();
    t->Fields(0)->SetValue(codigo);
    // The descriptions contain accented letters, so they are decoded as UTF-8, unlike the plain
    // ASCII names and SQL.
    t->Fields(1)->SetAsString(QString::fromUtf8(descricao));
    t->Post();
  }
  // Appending leaves the cursor on the last row; callers receive the list standing on its first.
  t->First();
  return t;
}

}  // namespace

// Creates every query before the loops further down that attach handlers or register tables, since
// those loops copy the pointers and would otherwise copy unset ones.
TfPEmLookup::TfPEmLookup(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fPEmLookup"));
  fPEmLookup = this;
  qLookFil = LookupConsulta(this, "qLookFil",
                            "SELECT * FROM GFILIAL (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA ORDER BY CODFILIAL ASC");
  // The handler attached below fills only the company; CODFILIAL has to be bound separately.
  qLookDep = LookupConsulta(this, "qLookDep",
                            "SELECT * FROM GDEPTO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND CODFILIAL=:CODFILIAL "
                            "ORDER BY CODDEPARTAMENTO ASC",
                            "ATIVO = 'T'");
  qLookCCu =
      LookupConsulta(this, "qLookCCu",
                     "SELECT * FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA ORDER BY CODCCUSTO", "ATIVO = 'T'");
  qLookCCuReduz =
      LookupConsulta(this, "qLookCCuReduz",
                     "SELECT * FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA ORDER BY CODCCUSTO", "ATIVO = 'T'");
  // Addresses of the members, so that the loop can assign them. For n = 1 it fills qLookTb1 with a
  // query on FTB1 ordered by CODTB1PCN; a single arg call replaces both %1 marks.
  TQXSQuery** tabelas[] = {&qLookTb1, &qLookTb2, &qLookTb3, &qLookTb4, &qLookTb5};
  for (int n = 1; n <= 5; ++n) {
    // The byte arrays are named locals so that the pointers from constData stay valid during the
    // call.
    const QByteArray nome = QStringLiteral("qLookTb%1").arg(n).toLatin1();
    const QByteArray sql = QStringLiteral(
                               "SELECT * FROM FTB%1 (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND ATIVO=1 "
                               "ORDER BY CODTB%1PCN")
                               .arg(n)
                               .toLatin1();
    TQXSQuery* q = LookupConsulta(this, nome.constData(), sql.constData());
    *tabelas[n - 1] = q;
    // q is captured by value because the loop variable is gone by the time the handler runs. The
    // setting is also read at opening, and when it is off the rows are limited to those with
    // PERMITELANC 1 or null.
    q->BeforeOpen = [q](TDataSet*) {
      LookupColigada(q);
      if (!ParametrosPecuno()->MostrarTbOpQNPermiteLan)
        LookupAcrescentaFiltro(q, QStringLiteral(" (PERMITELANC = 1 OR PERMITELANC IS NULL) "));
    };
  }
  qLookCxa =
      LookupConsulta(this, "qLookCxa", "SELECT * FROM FCXA (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA", "ATIVA = 1");
  // The statement is chosen again at each opening: with AceitaCfoGlobal on, rows of company 0 are
  // listed beside those of the current company. The text is set before the company is bound, so
  // the value goes to the parameter of the statement about to run. The ATIVA filter is not part of
  // either text.
  qLookCxa->BeforeOpen = [this](TDataSet*) {
    qLookCxa->SetSQLText(ParametrosPecuno()->AceitaCfoGlobal
                             ? QStringLiteral("SELECT * FROM FCXA (NOLOCK) WHERE (CODCOLIGADA=:CODCOLIGADA OR "
                                              "CODCOLIGADA=0)")
                             : QStringLiteral("SELECT * FROM FCXA (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA"));
    LookupColigada(qLookCxa);
  };
  qLookTdo = LookupConsulta(this, "qLookTdo",
                            "SELECT * FROM FTDO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA ORDER BY CODTDO ASC");
  qLookMoe = LookupConsulta(this, "qLookMoe", "SELECT * FROM GMOEDA (NOLOCK)");
  qLookIndex = LookupConsulta(this, "qLookIndex", "SELECT * FROM GMOEDA (NOLOCK)");
  qLookColigada = LookupConsulta(this, "qLookColigada", "SELECT * FROM GCOLIGADA (NOLOCK)");
  qBancoGlobal = LookupConsulta(this, "qBancoGlobal", "SELECT * FROM GBANCO (NOLOCK)");
  qLookFormula = LookupConsulta(this, "qLookFormula",
                                "SELECT * FROM GFORMULA (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND APLICACAO='F'");
  qLookFilMutuo =
      LookupConsulta(this, "qLookFilMutuo", "SELECT * FROM GFILIAL (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA");
  qLookIRRF = LookupConsulta(this, "qLookIRRF", "SELECT * FROM FIRRF (NOLOCK)");
  qLookInssPJ = LookupConsulta(this, "qLookInssPJ", "SELECT * FROM TINSS (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA");
  // A calculated column, not selected from TINSS, that joins code and description: code 12 and
  // description ABC show as "12 - ABC".
  auto* descricaoAux = new TStringField(qLookInssPJ);
  descricaoAux->FieldName = QStringLiteral("DESCRICAOAUX");
  descricaoAux->FieldKind = fkCalculated;
  descricaoAux->Size = 60;
  descricaoAux->SetDataSet(qLookInssPJ);
  qLookInssPJ->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("DESCRICAOAUX"))
        ->SetAsString(D->FieldByName(QStringLiteral("CODIGOINSS"))->AsString() + QStringLiteral(" - ") +
                      D->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
  };
  // One text serves two queries that differ only in the operator put at %1. INCIDENCIA is bound to
  // A, so "<>" lists events having at least one item other than A and "=" those having at least
  // one item equal to A. An event with both kinds of item appears in both queries, and one without
  // items in neither.
  const QString evento = QStringLiteral(
      "SELECT *\nFROM TEVENTOSCONT (NOLOCK)\nWHERE CODCOLIGADA = :CODCOLIGADA AND\n      CODAPLIC    = :CODAPLIC AND\n"
      "      INATIVO     = :INATIVO AND\n      EXISTS (SELECT CODCOLIGADA\n              FROM TITMEVC (NOLOCK)\n"
      "              WHERE TITMEVC.CODCOLIGADA = TEVENTOSCONT.CODCOLIGADA AND\n"
      "                    TITMEVC.CODEVENTO   = TEVENTOSCONT.CODEVENTO   AND\n"
      "                    TITMEVC.INCIDENCIA  %1:INCIDENCIA)\nORDER BY NUMEVENTO");
  qLookEvc = LookupConsulta(this, "qLookEvc", "");
  qLookEvc->SetSQLText(evento.arg(QStringLiteral("<>")));
  qLookEvcAplFin = LookupConsulta(this, "qLookEvcAplFin", "");
  qLookEvcAplFin->SetSQLText(evento.arg(QStringLiteral("=")));
  for (TQXSQuery* q : {qLookEvc, qLookEvcAplFin}) {
    // Both tables must exist, since the EXISTS subquery reads the second one.
    FTabelas.insert(q, {QStringLiteral("TEVENTOSCONT"), QStringLiteral("TITMEVC")});
    // Moving the company list affects these queries only at their next opening, because the row is
    // read here.
    q->BeforeOpen = [this, q](TDataSet*) {
      // the company of the chosen row of the company list, when that list is open
      const int coligada = qLookColigada->Active() && !qLookColigada->IsEmpty()
                               ? qLookColigada->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger()
                               : CurrentCodColigada();
      q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
      q->ParamByName(QStringLiteral("CODAPLIC"))->SetAsString(QStringLiteral("F"));
      q->ParamByName(QStringLiteral("INATIVO"))->SetAsInteger(0);
      q->ParamByName(QStringLiteral("INCIDENCIA"))->SetAsString(QStringLiteral("A"));
    };
  }
  qLookTributo = LookupConsulta(this, "qLookTributo",
                                "SELECT * \nFROM DTRIBUTO (NOLOCK) \nWHERE CODCOLIGADA =:CODCOLIGADA AND\n"
                                "TIPOTRIBFISC IN ('18','19','20','21','5')\nORDER BY CODTRB");
  qLookVend = LookupConsulta(this, "qLookVend", "SELECT * FROM TVEN (NOLOCK)\nWHERE CODCOLIGADA=:CODCOLIGADA");
  // No opening handler is attached here, so company and branch must both be bound before the query
  // is opened.
  qLookCnt = LookupConsulta(this, "qLookCnt",
                            "SELECT * FROM TCNT (NOLOCK)\nWHERE CODCOLIGADA=:CODCOLIGADA AND\n"
                            "               CODFILIAL = :CODFILIAL");
  // The join repeats a bank for each of its layouts and leaves out banks without one; qBancoGlobal
  // lists every bank once.
  qLookBanco = LookupConsulta(this, "qLookBanco",
                              "SELECT * FROM GBANCO (NOLOCK), FBANCOLAYOUTS (NOLOCK)\n"
                              "WHERE GBANCO.NUMBANCO = FBANCOLAYOUTS.NUMBANCO");
  // ParametrosDadosPgto binds both parameters. The query is not among those returned by Lookups,
  // so AbreLookups does not open it.
  qLookDadosPgto = LookupConsulta(this, "qLookDadosPgto",
                                  "SELECT IDPGTO, DESCRICAO, ATIVO\nFROM FDADOSPGTO (NOLOCK)\nWHERE CODCOLIGADA = "
                                  ":CODCOLIGADA AND\n      CODCFO = :CODCFO",
                                  "ATIVO = 1");
  LookECursos = LookupConsulta(this, "LookECursos", "SELECT \n  CODCUR, NOME \nFROM \n  ECURSOS (NOLOCK) ");
  LookEPeriodos =
      LookupConsulta(this, "LookEPeriodos", "SELECT \n  CODCUR, CODPER, NOME \nFROM \n  EPERIODOS (NOLOCK) ");
  LookETurnos = LookupConsulta(this, "LookETurnos", "SELECT\n  CODTURNO, DESCTURNO\nFROM\n  ETURNOS (NOLOCK) ");
  LookUCursos = LookupConsulta(this, "LookUCursos", "SELECT \n  CODCOLIGADA, CODCUR, NOME \nFROM \n  UCURSOS (NOLOCK)");
  LookUPeriodos = LookupConsulta(this, "LookUPeriodos",
                                 "SELECT\n  CODCOLIGADA, CODCUR, CODPER, HABILITACAO\nFROM\n  UPERIODOS (NOLOCK) ");
  LookSCurso = LookupConsulta(this, "LookSCurso", "SELECT CODCOLIGADA, CODCURSO, NOME\nFROM SCURSO (NOLOCK)");
  LookSHabilitacao = LookupConsulta(this, "LookSHabilitacao",
                                    "SELECT CODCOLIGADA, CODCURSO, CODHABILITACAO, NOME\nFROM SHABILITACAO (NOLOCK)");
  LookSTurno = LookupConsulta(this, "LookSTurno", "SELECT CODCOLIGADA, CODTURNO, NOME\nFROM STURNO (NOLOCK)");
  // The table each query needs in order to open. TabelasPresentes treats a query that is not
  // registered as available, so a new query on an optional table belongs here too.
  const std::pair<TQXSQuery*, const char*> tabelasLidas[] = {{qLookTributo, "DTRIBUTO"},
                                                             {qLookVend, "TVEN"},
                                                             {qLookCnt, "TCNT"},
                                                             {qLookDadosPgto, "FDADOSPGTO"},
                                                             {LookECursos, "ECURSOS"},
                                                             {LookEPeriodos, "EPERIODOS"},
                                                             {LookETurnos, "ETURNOS"},
                                                             {LookUCursos, "UCURSOS"},
                                                             {LookUPeriodos, "UPERIODOS"},
                                                             {LookSCurso, "SCURSO"},
                                                             {LookSHabilitacao, "SHABILITACAO"},
                                                             {LookSTurno, "STURNO"}};
  for (const auto& [q, tabela] : tabelasLidas)
    FTabelas.insert(q, {QString::fromLatin1(tabela)});
  FTabelas.insert(qLookBanco, {QStringLiteral("GBANCO"), QStringLiteral("FBANCOLAYOUTS")});
  // Open but without rows when the constructor ends.
  wtDiaSemana = new TClientDataSet(this);
  wtDiaSemana->setObjectName(QStringLiteral("wtDiaSemana"));
  wtDiaSemana->FieldDefs()->Add(QStringLiteral("Dia"), ftString, 20);
  wtDiaSemana->FieldDefs()->Add(QStringLiteral("Valor"), ftSmallint);
  wtDiaSemana->CreateDataSet();

  for (TQXSQuery* q : {qLookFil, qLookDep, qLookTdo, qLookFormula, qLookFilMutuo, qLookInssPJ, qLookTributo})
    q->BeforeOpen = [q](TDataSet*) { LookupColigada(q); };
  // Unless VisualizarLookupsTodosCCU is set, only cost centres that are both active and marked
  // PERMITELANC = 'T' remain.
  for (TQXSQuery* q : {qLookCCu, qLookCCuReduz})
    q->BeforeOpen = [q](TDataSet*) {
      LookupColigada(q);
      if (!ParametrosPecuno()->VisualizarLookupsTodosCCU)
        LookupAcrescentaFiltro(q, QStringLiteral(" PERMITELANC = 'T' "));
    };
  // These are the five queries created with a static filter. The list outlives the module, so the
  // destructor must remove the same five; keep both loops in step.
  for (TQXSQuery* q : {qLookDep, qLookCCu, qLookCCuReduz, qLookDadosPgto, qLookCxa})
    LookupsFiltradosNaEdicao().Add(q);

  TipoPagRec = LookupLista(this, "TipoPagRec", {{1, "Receber"}, {2, "Pagar  "}}, false);
  TipoContabil =
      LookupLista(this, "TipoContabil",
                  {{0, "Não Contábil  "}, {1, "Contábil      "}, {2, "Baixa Contábil"}, {3, "A Contabilizar"}}, false);
  cdsStatusCNAB = LookupLista(this, "cdsStatusCNAB", {{0, "Não Remetido"}}, false);
  TipodeMovimentoRemessaRetorno =
      LookupLista(this, "TipodeMovimentoRemessaRetorno", {{QString(), "Não Custodiado"}}, true);
}

TfPEmLookup::~TfPEmLookup()
{
  // Runs while the queries still exist: as children of the module they are destroyed after this
  // body, and the shared list would then keep dangling pointers.
  for (TQXSQuery* q : {qLookDep, qLookCCu, qLookCCuReduz, qLookDadosPgto, qLookCxa})
    LookupsFiltradosNaEdicao().Remove(q);
  if (fPEmLookup == this)
    fPEmLookup = nullptr;
}

// The group opened and closed together. The company list is left out because it has to be opened
// and positioned before the rest.
QList<TDataSet*> TfPEmLookup::Lookups() const
{
  return {qLookFil, qLookDep, qLookCCu,   qLookTb1, qLookTb2,     qLookTb3,     qLookTb4,  qLookTb5,     qLookCxa,
          qLookTdo, qLookMoe, qLookIndex, qLookEvc, qBancoGlobal, qLookFormula, qLookIRRF, qLookTributo, qLookCCuReduz};
}

// True when every table registered for DataSet exists, and also when none is registered. If
// TEVENTOSCONT exists but TITMEVC does not, the event queries count as absent.
bool TfPEmLookup::TabelasPresentes(TDataSet* DataSet)
{
  const QStringList tabelas = FTabelas.value(DataSet);
  for (const QString& t : tabelas) {
    // Each table is looked up in the database once and the answer, found or not, is kept by table
    // name, so a table created later goes unnoticed by this module.
    auto it = FExistentes.find(t);
    if (it == FExistentes.end())
      it = FExistentes.insert(t, ExisteTabela(static_cast<TQXSQuery*>(DataSet)->Database(), t));
    // The first missing table settles the answer, and the remaining ones are not looked up.
    if (!it.value())
      return false;
  }
  return true;
}

// Keeps the order of the given list, so datasets are activated in the order their caller chose.
QList<TDataSet*> TfPEmLookup::Presentes(const QList<TDataSet*>& DataSets)
{
  QList<TDataSet*> r;
  for (TDataSet* d : DataSets)
    if (TabelasPresentes(d))
      r << d;
  return r;
}

// Binds the values only; a query that is already open is not reopened here.
void TfPEmLookup::ParametrosDadosPgto(int Coligada, const QString& CodCfo)
{
  qLookDadosPgto->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(Coligada);
  qLookDadosPgto->ParamByName(QStringLiteral("CODCFO"))->SetAsString(CodCfo);
}

void TfPEmLookup::AbreLookups()
{
  // The order matters: the event query reads the company from this list's current row as it opens,
  // so the list must be open and positioned by then.
  ActivateDataSets({qLookColigada});
  PosicionaColigada(CurrentCodColigada());
  ActivateDataSets(Presentes(Lookups()));
}

void TfPEmLookup::FechaLookups()
{
  // Has to precede the closing, since positioning does nothing once the list is closed.
  PosicionaColigada(CurrentCodColigada());
  DeactivateDataSets({qLookColigada});
  DeactivateDataSets(Presentes(Lookups()));
}

// Does nothing while the company list is closed; the event queries then fall back on the current
// company.
void TfPEmLookup::PosicionaColigada(int Coligada)
{
  if (qLookColigada->Active())
    qLookColigada->Locate(QStringLiteral("CODCOLIGADA"), Coligada);
}
