#pragma once
#include "TipoMovimentoFixture.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QStringList>

// Creates the table when the database lacks it, else adds only the columns it lacks. A
// table the program's schema creates keeps its own definition: asking to add a column to
// it fails the test, but for the few that wait for their table. Colunas: "NAME TYPE".
inline void GaranteTabelaMovimento(TDatabase* Db, const QString& Tabela, const QStringList& Colunas,
                                   const QString& Chave = QString())
{
  // Chave counts only on this path: a table that already exists keeps whatever key it has.
  if (!ExisteTabela(Db, Tabela)) {
    QString ddl = QStringLiteral("CREATE TABLE %1 (%2").arg(Tabela, Colunas.join(QStringLiteral(", ")));
    // Without a key the table accepts repeated rows, as most of the smaller tables below do.
    if (!Chave.isEmpty())
      ddl += QStringLiteral(", PRIMARY KEY (%1)").arg(Chave);
    // The parenthesis opened in CREATE TABLE is closed only here, after the optional key: TLOT
    // ends as "... DOCIMPRESSO SMALLINT)", TMOV as "... PRIMARY KEY (CODCOLIGADA, IDMOV))".
    ExecSQLCommandDB(Db, ddl + u')', {});
    return;
  }
  // WHERE 1 = 0 fetches no row but still describes the columns, which is all FindField needs.
  std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabela), {});
  QStringList faltam;
  // The name is the text before the first space, "CODTMV" for "CODTMV VARCHAR(10)", so an entry
  // must not begin with a space.
  for (const QString& c : Colunas)
    if (!q->FindField(c.section(u' ', 0, 0)))
      faltam << c;
  // Closes the query before the table is altered; this is why the missing columns are gathered
  // first and added in a second loop.
  q.reset();
  for (const QString& c : faltam)
    if (FixturePodeAcrescentar(Tabela, c.section(u' ', 0, 0)))
      ExecSQLCommandDB(Db, QStringLiteral("ALTER TABLE %1 ADD %2").arg(Tabela, c), {});
}

// True when one of the movement-type tables already has the column.
inline bool TipoTemColuna(TDatabase* Db, const QString& Coluna)
{
  // The search stops at the first table that has the column. Each table reached must exist, since
  // the SELECT names it directly.
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"}) {
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(t)), {});
    if (q->FindField(Coluna))
      return true;
  }
  return false;
}

// A session with movement types, movements and the tables the movement rules read.
class MovimentoSession : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    // Comes first because the calls below need the session open and the movement-type tables in
    // place.
    TipoMovimentoSession::SetUp();
    // Both texts say NOT NULL because these columns are part of primary keys below. Tables whose
    // rows may stand without a movement spell out a nullable "IDMOV INTEGER" instead of using
    // idmov.
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    const QString idmov = QStringLiteral("IDMOV INTEGER NOT NULL");
    // The columns InsereMovimento fills by default must be in this list or in the table already,
    // or its INSERT fails.
    GaranteTabelaMovimento(Db, QStringLiteral("TMOV"),
                           {col,
                            idmov,
                            "CODTMV VARCHAR(10)",
                            "NUMEROMOV VARCHAR(35)",
                            "SERIE VARCHAR(8)",
                            "DATAEMISSAO TIMESTAMP",
                            "DATAMOVIMENTO TIMESTAMP",
                            "STATUS VARCHAR(1)",
                            "IDLOTEPROCESSOREFAT INTEGER",
                            "FLAGAGRUPADOPECUNO SMALLINT",
                            "IDMOVLCTPECUNO INTEGER",
                            "MOVIMPRESSO SMALLINT",
                            "DOCIMPRESSO SMALLINT",
                            "IDLOT INTEGER",
                            "INTEGRADOHAVRO SMALLINT",
                            "NUMEROLCTGERADO SMALLINT",
                            "IDOBJRN VARCHAR(20)",
                            "CODLAF VARCHAR(20)",
                            "CODLAFE VARCHAR(20)",
                            "FATIMPRESSA SMALLINT",
                            "NUMEROLCTABERTO SMALLINT",
                            "GEROUFATURA SMALLINT",
                            "STATUSEXPORTCONT SMALLINT",
                            "STSCOMPRAS VARCHAR(1)",
                            "FLAGPROCESSADO SMALLINT",
                            "IDREDUCAOZ INTEGER",
                            "STSEMAIL SMALLINT",
                            "CODCOLCFO SMALLINT",
                            "CODCFO VARCHAR(25)",
                            "IDMOVPEDDESDOBRADO INTEGER",
                            "IDMOVRELAC INTEGER",
                            "VALORLIQUIDO NUMERIC(15,4)",
                            "CODFILIAL SMALLINT",
                            "CODLOC VARCHAR(15)"},
                           QStringLiteral("CODCOLIGADA, IDMOV"));
    // The item number joins the key, so one movement can hold many items but no number twice.
    GaranteTabelaMovimento(Db, QStringLiteral("TITMMOV"),
                           {col, idmov, "NSEQITMMOV INTEGER NOT NULL", "IDPRD INTEGER", "QUANTIDADE NUMERIC(15,4)",
                            "PRECOUNITARIO NUMERIC(15,4)", "IDOBJOFICINA VARCHAR(20)", "FLAGREFATURAMENTO SMALLINT",
                            "IDCNT INTEGER", "NSEQITMCNT INTEGER"},
                           QStringLiteral("CODCOLIGADA, IDMOV, NSEQITMMOV"));
    GaranteTabelaMovimento(Db, QStringLiteral("ZMOVCONT"), {col, idmov, "ATIVO SMALLINT", "LCTREFINT INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("DLAF"),
                           {col, "IDLAF INTEGER", "IDMOV INTEGER", "PARCELA SMALLINT", "STATUSLF VARCHAR(1)"});
    GaranteTabelaMovimento(Db, QStringLiteral("FLAN"),
                           {col, "IDLAN INTEGER", "IDMOV INTEGER", "CNABSTATUS SMALLINT", "CNABNOSSONUMERO VARCHAR(20)",
                            "CODCOLXCX SMALLINT", "STATUSEXTRATO SMALLINT", "IDFAT INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("FFAT"), {col, "IDFAT INTEGER", "IDMOV INTEGER"});
    // No CODCOLIGADA here: a relation has two ends, and each carries its own company and movement
    // number, so it can link movements of different companies.
    GaranteTabelaMovimento(Db, QStringLiteral("TMOVRELAC"),
                           {"CODCOLORIGEM SMALLINT", "IDMOVORIGEM INTEGER", "CODCOLDESTINO SMALLINT",
                            "IDMOVDESTINO INTEGER", "TIPORELAC VARCHAR(1)"});
    // MOVIMPRESSO and DOCIMPRESSO are columns of TMOV as well; a test sets them on the lot or on
    // the movement according to which one it wants read.
    GaranteTabelaMovimento(Db, QStringLiteral("TLOT"),
                           {col, "IDLOT INTEGER", "MOVIMPRESSO SMALLINT", "DOCIMPRESSO SMALLINT"});
    GaranteTabelaMovimento(Db, QStringLiteral("TREDUCAOZ"),
                           {col, "IDREDUCAOZ INTEGER", "CODLAF VARCHAR(20)", "STATUS VARCHAR(1)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TMOVAPROVA"),
                           {col, "IDMOV INTEGER", "IDPROCESSO INTEGER", "CODSISTEMA VARCHAR(1)",
                            "CODUSUARIO VARCHAR(20)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TNFEESTADUAL"), {col, "IDMOV INTEGER", "STATUS VARCHAR(1)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TCTT"),
                           {col, "IDMOVORI INTEGER", "FLAGORIGINAL SMALLINT", "IDMOVFAT INTEGER", "IDMOVSR INTEGER",
                            "CODCFO VARCHAR(25)", "CODCOLCFO SMALLINT"});
    GaranteTabelaMovimento(Db, QStringLiteral("TCCOTACAOITMMOV"), {col, "IDMOV INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("TCTRCMOV"), {col, "IDMOV INTEGER", "QUANTIDADERATEADAS INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("KMOVESTOQUE"), {col, "IDMOV INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("KITMMOVITEMORDEM"),
                           {col, "IDMOV INTEGER", "NSEQITMMOV INTEGER", "CODFILIAL SMALLINT", "CODORDEM VARCHAR(20)"});
    GaranteTabelaMovimento(Db, QStringLiteral("KORDEM"),
                           {col, "CODFILIAL SMALLINT", "CODORDEM VARCHAR(20)", "STATUS INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("KSTATUS"), {col, "CODSTATUS INTEGER", "FLAG INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("TMOTIVOREFMOV"),
                           {col, "IDMOTIVOREF INTEGER", "CONSISTEQTDEITENS SMALLINT", "PERMITEINCITEM SMALLINT"});
    // CODCOLIGADAATEND is separate from CODCOLIGADA, so the two companies in a row can differ.
    GaranteTabelaMovimento(Db, QStringLiteral("TMOVATEND"),
                           {col, "IDMOV INTEGER", "CODATENDIMENTO INTEGER", "CODCOLIGADAATEND SMALLINT",
                            "CODLOCAL INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("HATENDIMENTOEXT"),
                           {col, "CODATENDIMENTO INTEGER", "CODLOCAL INTEGER", "CODSTATUS VARCHAR(1)"});
    GaranteTabelaMovimento(Db, QStringLiteral("CPARAM"), {col, "ID INTEGER", "TEXTO VARCHAR(100)", "INTEIRO INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("TSTATUSLOTEPRD"), {"IDSTATUS INTEGER", "BLOQUEADO SMALLINT"});
    GaranteTabelaMovimento(Db, QStringLiteral("TLOTEPRD"), {col, "IDLOTE INTEGER", "IDSTATUS INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("FTDO"), {col, "CODTDO VARCHAR(10)", "CODMODDOC VARCHAR(10)"});
    GaranteTabelaMovimento(Db, QStringLiteral("FCFO"),
                           {col, "CODCFO VARCHAR(25)", "CGCCFO VARCHAR(20)", "PAGREC SMALLINT",
                            "CODMUNICIPIO VARCHAR(20)", "CODETD VARCHAR(2)"});
    GaranteTabelaMovimento(Db, QStringLiteral("MPRJ"),
                           {col, "IDPRJ INTEGER", "ESTADO VARCHAR(2)", "CODMUNICIPIO VARCHAR(20)"});
    // Just three columns are asked for. InsereDireitos also writes CODCOLIGADA, CODTMV, CODUSUARIO
    // and the other rights, so the table must exist with them before this call.
    GaranteTabelaMovimento(Db, QStringLiteral("TUSRTMV"),
                           {"ALTERARDEPOISEMAIL SMALLINT", "EMAIL SMALLINT", "COTAR SMALLINT"});
  }

  // A row of the table with the columns given.
  void Insere(const QString& Tabela, const QMap<QString, QVariant>& Colunas)
  {
    // The three lists grow together in one pass over the map, so a name, its value and its marker
    // share a position. QMap goes through its keys in sorted order, whatever order the caller
    // wrote them in.
    QStringList nomes, marcas;
    QVariantList valores;
    for (auto it = Colunas.cbegin(); it != Colunas.cend(); ++it) {
      nomes << it.key();
      valores << it.value();
      // The size is taken after the value is added, so markers start at :1. A map with CODCOLIGADA
      // and IDLOT for TLOT gives "INSERT INTO TLOT (CODCOLIGADA,IDLOT) VALUES (:1,:2)".
      marcas << QStringLiteral(":%1").arg(valores.size());
    }
    // An empty map would leave both parentheses empty, so callers pass at least one column.
    Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabela, nomes.join(u','), marcas.join(u',')), valores);
  }

  // A movement of company 1, status "A", dated 10/06/2024, with the columns given over these.
  void InsereMovimento(int IdMov, const QString& CodTmv, const QMap<QString, QVariant>& Colunas = {})
  {
    // NUMEROMOV is the id padded with zeros to six places: 42 gives "000042", while an id of seven
    // digits keeps them all.
    QMap<QString, QVariant> c{{"CODCOLIGADA", 1},
                              {"IDMOV", IdMov},
                              {"CODTMV", CodTmv},
                              {"NUMEROMOV", QStringLiteral("%1").arg(IdMov, 6, 10, QChar(u'0'))},
                              {"SERIE", "A"},
                              {"STATUS", "A"},
                              {"DATAEMISSAO", QDateTime(QDate(2024, 6, 10), QTime(0, 0))},
                              {"DATAMOVIMENTO", QDateTime(QDate(2024, 6, 10), QTime(0, 0))}};
    // insert replaces the value of a key already there, so the caller's column wins: passing
    // {"STATUS", "F"} stores F and leaves the other defaults. A plain merge that kept both entries
    // would name a column twice in the INSERT.
    for (auto it = Colunas.cbegin(); it != Colunas.cend(); ++it)
      c.insert(it.key(), it.value());
    Insere(QStringLiteral("TMOV"), c);
  }

  // Rights of a user on a type of company 1: the columns given, the others 0.
  void InsereDireitos(const QString& CodTmv, const QMap<QString, QVariant>& Colunas,
                      const QString& Usuario = QStringLiteral("ANA"))
  {
    // The key columns can be replaced by the caller too, for instance CODCOLIGADA to give rights
    // in another company.
    QMap<QString, QVariant> c{{"CODCOLIGADA", 1}, {"CODTMV", CodTmv}, {"CODUSUARIO", Usuario}};
    for (auto it = Colunas.cbegin(); it != Colunas.cend(); ++it)
      c.insert(it.key(), it.value());
    Insere(QStringLiteral("TUSRTMV"), c);
  }

  // Every right on the type.
  void TodosDireitos(const QString& CodTmv, const QString& Usuario = QStringLiteral("ANA"))
  {
    // Each listed right is set to 1 and the row is written by InsereDireitos. Columns not listed,
    // such as COTAR, are left to the table; a test that needs one set calls InsereDireitos itself,
    // since a second call adds another row and does not update the first.
    QMap<QString, QVariant> c;
    for (const char* d : {"INCLUIR", "ALTERAR", "EXCLUIR", "CANCELAR", "LANCAR", "FATURAR", "ATIVAR", "IMPRIMIR",
                          "ALTERARDEPOISIMP", "REABRIR", "CONSULTAR", "COPIAR", "CONTABILIZAR", "REIMPRIMIR",
                          "ESTORNARCONTAB", "INCLUIRPORFAT", "ALTERARDEPOISEMAIL", "EMAIL"})
      c.insert(QString::fromLatin1(d), 1);
    InsereDireitos(CodTmv, c, Usuario);
  }
};
