#include "MDdmFiltroUsr.h"
#include "MDdmSecurity.h"
#include "PLmSecurity.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"

namespace {

// A column of a joined table: the column, its alias (null: none), label and join.
struct TFiltroUsrJunta {
  const char* Tabela;
  const char* Condicao;  // the join condition
  const char* Colunas;  // "COLUNA[ AS ALIAS]=label|..."
};

struct TFiltroUsrQuery {
  const char* Nome;  // the query's name
  const char* Tabela;  // registered as
  const char* Colunas;  // null: every column of the table
  const char* Ocultos;  // hidden fields, separated by ";"
  std::initializer_list<TFiltroUsrJunta> Juntas;
};

const TFiltroUsrQuery kFiltroUsrQueries[] = {
    {"TMov",
     "TMOV",
     nullptr,
     "",
     {{"FCFO", "FCFO.CODCOLIGADA = TMOV.CODCOLIGADA AND FCFO.CODCFO = TMOV.CODCFO",
       "NOMEFANTASIA=Nome Cli/For|NOME=Razão Social|CGCCFO=CPF/CNPJ|CODETD AS ETDCFO=UF CliFor"},
      {"TRPR", "TRPR.CODCOLIGADA = TMOV.CODCOLIGADA AND TRPR.CODRPR = TMOV.CODRPR",
       "NOME AS NOMERPR=Nome Representante"}}},
    {"TItmMov",
     "TITMMOV",
     nullptr,
     "CODIGOAUXILIAR",
     {{"TPRD", "TPRD.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TPRD.IDPRD = TITMMOV.IDPRD",
       "NOMEFANTASIA AS DESCPRD=Desc. Produto|CODIGOPRD=Cod. Produto|CODIGOAUXILIAR=Cod. Auxiliar|"
       "CODIGOREDUZIDO=Cod. Reduzido|NUMNOFABRIC=No. no fabricante|CODFAB=CODFAB "}}},
    {"qTLaf",
     "TLAF",
     "CODCOLIGADA, CODLAF, DESCRICAO, DATA, CODUSUARIO, FILIALINICIO, PERIODOINICIAL, PERIODOFINAL, NUMNOTAINICIAL, "
     "NUMNOTAFINAL, TIPOEXPORTACAO, LOTE, QUANTIDADE, GERADO, TIPOMOVIMENTO, STATUS, STATUSMOVIMENTO",
     "CODCOLIGADA;DATA;CODUSUARIO;NUMNOTAINICIAL;NUMNOTAFINAL;TIPOEXPORTACAO;QUANTIDADE",
     {}},
    {"qCnt",
     "TCNT",
     nullptr,
     "CODCOLIGADA;CODCOLCFO;CODCOLIGADA2;CODCOLCONTAGER;CODCOLCXA",
     {{"FCFO", "TCNT.CODCOLCFO = FCFO.CODCOLIGADA AND TCNT.CODCFO = FCFO.CODCFO",
       "NOMEFANTASIA=Nome Fantasia|CGCCFO=CNPJ"}}},
    {"qItmCnt", "TITMCNT", nullptr, "", {}},
    {"qPrd", "TPRD", nullptr, "CUSTOPADRAO", {}},
    {"qCotacao", "TCCOTACAO", nullptr, "CODCPG;CODTRA;DATENTREGA", {}},
    {"TMovRatCCu", "TMOVRATCCU", nullptr, "CODCOLIGADA;IDMOV", {}},
    {"TMovRatDep", "TMOVRATDEP", nullptr, "CODFILIAL", {}},
    {"TItmMovRatDep", "TITMMOVRATDEP", nullptr, "CODCOLIGADA;IDMOV;NSEQITMMOV;CODFILIAL", {}},
    {"TItmMovRatCCu", "TITMMOVRATCCU", nullptr, "CODCOLIGADA;IDMOV;NSEQITMMOV;PERCENTUAL", {}},
};

struct TFiltroUsrColuna {
  QString Coluna, Nome, Rotulo;
};

QList<TFiltroUsrColuna> FiltroUsrColunas(const char* Texto)
{
  QList<TFiltroUsrColuna> r;
  for (const QString& item : QString::fromUtf8(Texto).split(u'|')) {
    const int igual = item.indexOf(u'=');
    const QString expr = item.left(igual);
    const int as = expr.indexOf(QStringLiteral(" AS "));
    r << TFiltroUsrColuna{as < 0 ? expr : expr.left(as), as < 0 ? expr : expr.mid(as + 4), item.mid(igual + 1)};
  }
  return r;
}

// The statement of the query; Juntas: the joined tables to take.
QString FiltroUsrSQL(const TFiltroUsrQuery& Q, const QList<const TFiltroUsrJunta*>& Juntas)
{
  const QString tabela = QString::fromLatin1(Q.Tabela);
  QString sql =
      QStringLiteral("SELECT ") + (Q.Colunas ? QString::fromLatin1(Q.Colunas) : tabela + QStringLiteral(".*"));
  QString de;
  for (const TFiltroUsrJunta* j : Juntas) {
    for (const TFiltroUsrColuna& c : FiltroUsrColunas(j->Colunas)) {
      sql += QStringLiteral(", %1.%2").arg(QString::fromLatin1(j->Tabela), c.Coluna);
      if (c.Nome != c.Coluna)
        sql += QStringLiteral(" AS ") + c.Nome;
    }
    de += QStringLiteral(" LEFT JOIN %1 ON %2").arg(QString::fromLatin1(j->Tabela), QString::fromLatin1(j->Condicao));
  }
  return sql + QStringLiteral(" FROM ") + tabela + de + QStringLiteral(" WHERE 0 = 1");
}

}  // namespace

TdmFiltroUsr::TdmFiltroUsr(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmFiltroUsr"));
  TDatabase* db = BancoSeguranca();
  for (const TFiltroUsrQuery& d : kFiltroUsrQueries) {
    const QString tabela = QString::fromLatin1(d.Tabela);
    if (!db || !ExisteTabela(db, tabela))
      continue;
    QList<const TFiltroUsrJunta*> juntas;
    for (const TFiltroUsrJunta& j : d.Juntas)
      if (ExisteTabela(db, QString::fromLatin1(j.Tabela)))
        juntas << &j;
    auto* q = new TQXSQuery(this);
    q->setObjectName(QString::fromLatin1(d.Nome));
    q->DatabaseName = DefaultDatabaseName;
    // opening fetches no row: it only gives the fields
    try {
      q->SetSQLText(FiltroUsrSQL(d, juntas));
      q->Open();
    } catch (const Exception&) {
      if (juntas.isEmpty())
        throw;
      // a joined table without the columns the join names: the table's own columns
      q->Close();
      juntas.clear();
      q->SetSQLText(FiltroUsrSQL(d, juntas));
      q->Open();
    }
    // labels of the joined columns; a joined column keeps its table as origin
    for (const TFiltroUsrJunta* j : juntas)
      for (const TFiltroUsrColuna& c : FiltroUsrColunas(j->Colunas))
        if (TField* f = q->FindField(c.Nome)) {
          f->DisplayLabel = c.Rotulo;
          if (f->Origin.isEmpty())
            f->Origin = QString::fromLatin1(j->Tabela) + u'.' + c.Coluna;
        }
    for (const QString& oculto : QString::fromLatin1(d.Ocultos).split(u';', Qt::SkipEmptyParts))
      if (TField* f = q->FindField(oculto))
        f->Visible = false;
    // the others name the registered table's column
    for (int i = 0; i < q->FieldCount(); ++i) {
      TField* f = q->Fields(i);
      if (f->FieldKind == fkData && f->Origin.isEmpty())
        f->Origin = (tabela + u'.' + f->FieldName).toUpper();
    }
    FQueries.insert(tabela, q);
  }
  // the security data module is the program's from the start; without it nothing is offered
  if (!dmSecurity)
    return;
  Desregistra();
  for (const QString& nome : Nomes())
    if (TQXSQuery* q = FQueries.value(nome))
      dmSecurity->AddDataSet(nome, q);
}

TdmFiltroUsr::~TdmFiltroUsr() { Desregistra(); }

QStringList TdmFiltroUsr::Nomes()
{
  QStringList r;
  for (const TFiltroUsrQuery& d : kFiltroUsrQueries)
    r << QString::fromLatin1(d.Tabela);
  return r;
}

TQXSQuery* TdmFiltroUsr::Query(const QString& Nome) const { return FQueries.value(Nome.toUpper()); }

void TdmFiltroUsr::Desregistra()
{
  if (!dmSecurity)
    return;
  // a name stays registered after its data set is gone: the name decides
  const QStringList registrados = dmSecurity->Tabelas();
  for (const QString& nome : Nomes())
    if (registrados.contains(nome, Qt::CaseInsensitive))
      dmSecurity->RemoveDataSet(nome);
}
