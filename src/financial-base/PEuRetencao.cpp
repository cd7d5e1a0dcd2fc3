/*
 * Decides whether a payable entry requires withholding and builds the SQL that finds the same
 * customer/supplier's withholding entries in a period. A period query is made of a head
 * (SelectSomaRetencao or SelectLanRetencao), the clause of SqlLanCliForPeriodo and the values of
 * ParametrosSqlRetencao. All three must receive the same person type, and the last two the same
 * date type, because the values are matched to the placeholders by order. AgrupaRetencaoLan
 * changes the classifications that these queries filter on, and keeps the link in FRELLAN.
 */
#include "PEuRetencao.h"
#include "PEuDatas.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "PEuServLan.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

int RetencaoCampoInt(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsInteger(); }

}  // namespace

bool ExigeRetencaoCliFor(TDataSet* Lancamento, TClientDataSet* CacheTdo, bool ApenasPessoaFisica)
{
  // The parameter and the row's own columns are tested before anything that may need a query, so
  // most of the refusals that need only the row cost little.
  if (!ParametrosPecuno()->UsarIRRF || RetencaoCampoInt(Lancamento, "PAGREC") != 2)
    return false;
  const int classe = TipoDocEDevolucao(Lancamento->FieldByName(QStringLiteral("CODTDO"))->AsString(), CacheTdo);
  if (classe != 5 && classe != 10)
    return false;
  // An NFOUDUP of 0 passes whatever the classification. A value of 2 passes only with
  // classification 5 or 10, so an entry already grouped (25 or 30) is refused here; other values
  // are refused outright.
  const int nfOuDup = RetencaoCampoInt(Lancamento, "NFOUDUP");
  if (nfOuDup != 0) {
    const int classificacao = RetencaoCampoInt(Lancamento, "CLASSIFICACAO");
    if (nfOuDup != 2 || (classificacao != ctTipoGeradorIRRF && classificacao != ctTipoGeradorIRRFeINSS))
      return false;
  }
  if (LanTemRelacaoTipo11(RetencaoCampoInt(Lancamento, "IDLAN")))
    return false;
  if (Lancamento->FieldByName(QStringLiteral("CODMOEVALORORIGINAL"))->AsString() != QLatin1String("R$"))
    return false;
  // GetPessoaFisOuJur answers "J" when the type is unknown, so such an entry does not pass as a
  // person.
  if (ApenasPessoaFisica) {
    QString tipo;
    GetPessoaFisOuJur(Lancamento, tipo);
    if (tipo != QLatin1String("F"))
      return false;
  }
  return !OptanteSimplesPJ(Lancamento);
}

bool OptanteSimplesPJ(TDataSet* Lancamento)
{
  TField* pessoa = Lancamento->FindField(QStringLiteral("PESSOAFISOUJUR"));
  TField* optante = Lancamento->FindField(QStringLiteral("OPTANTEPELOSIMPLES"));
  // Both columns must be in the dataset to be used; with only one of them, the pair is read from
  // FCFO so that both values come from the same row.
  if (pessoa && optante)
    return pessoa->AsString() == QLatin1String("J") && optante->AsInteger() == 1;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT PESSOAFISOUJUR, OPTANTEPELOSIMPLES FROM FCFO WHERE CODCOLIGADA = "
                                             ":1 AND CODCFO = :2"),
                              {Lancamento->FieldByName(QStringLiteral("CODCOLCFO"))->Value(),
                               Lancamento->FieldByName(QStringLiteral("CODCFO"))->AsString()});
  // A customer/supplier that is not found counts as not opting for the regime.
  return !q->IsEmpty() && q->Fields(0)->AsString() == QLatin1String("J") && q->Fields(1)->AsInteger() == 1;
}

void ListaLanRetencaoPeriodo(TDataSet* Lancamento, QStringList& Lista)
{
  const int tipoData = ParametroPorTipoPessoa(Lancamento);
  QString tipoPessoa;
  GetPessoaFisOuJur(Lancamento, tipoPessoa);
  const QDate d = DataDeLancamentoPorTipo(Lancamento, tipoData, QDate());
  QDate inicio = d, fim = d;
  // Persons are taken by whole month: a date of 10/02/2024 gives 01/02/2024 to 29/02/2024.
  // Companies keep the single day in both limits. An invalid date is left as it is, since no month
  // can be derived from it.
  if (tipoPessoa != QLatin1String("J") && d.isValid()) {
    inicio = QDate(d.year(), d.month(), 1);
    fim = QDate(d.year(), d.month(), d.daysInMonth());
  }
  QString sql;
  SelectLanRetencao(tipoPessoa, sql);
  // The zeros and false mean that no movement or entry is left out, so the list can contain the
  // entry it was asked for.
  sql += SqlLanCliForPeriodo(tipoPessoa, tipoData, 0, 0, false);
  QVariantList valores;
  ParametrosSqlRetencao(valores, CodColigadaAtual(), Lancamento->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(),
                        Lancamento->FieldByName(QStringLiteral("CODCFO"))->AsString(),
                        Lancamento->FieldByName(QStringLiteral("CODRECEITA"))->AsString(), inicio, fim, tipoPessoa,
                        tipoData);
  Lista.clear();
  ForEachSQLRecord(sql, valores, [&](TDataSet* D) { Lista << D->Fields(0)->AsString(); });
}

void SelectSomaRetencao(const QString& TipoPessoa, QString& Sql)
{
  // named columns: read by position, and unnamed sums would share one name
  if (TipoPessoa == QLatin1String("J"))
    Sql = QStringLiteral(
        "SELECT SUM(FLAN.VALORORIGINAL * FLAN.VALORBASEIRRF / 100) AS BASEIRRF, SUM(FLAN.VALORIRRF) "
        "AS SOMAIRRF, SUM(FLAN.VALORINSS) AS SOMAINSS, COUNT(*) AS QUANTIDADE, "
        "SUM(FLAN.VALORORIGINAL * FLAN.VALORBASEIRRF * FIRRF.ALIQUOTA / 10000) AS IMPOSTO "
        "FROM   FLAN (NOLOCK), FIRRF (NOLOCK) ");
  else
    Sql = QStringLiteral(
        "SELECT SUM(FLAN.VALORORIGINAL * FLAN.VALORBASEIRRF / 100) AS BASEIRRF, SUM(FLAN.VALORIRRF) "
        "AS SOMAIRRF, SUM(FLAN.VALORINSS) AS SOMAINSS, COUNT(*) AS QUANTIDADE, 0 AS IMPOSTO "
        "FROM   FLAN (NOLOCK) ");
}

// For companies FIRRF is listed without a join condition; SqlLanCliForPeriodo supplies it through
// CODRECEITA. Used alone, this head would pair each entry with every FIRRF row.
void SelectLanRetencao(const QString& TipoPessoa, QString& Sql)
{
  Sql = TipoPessoa == QLatin1String("J") ? QStringLiteral("SELECT FLAN.IDLAN FROM   FLAN (NOLOCK), FIRRF (NOLOCK) ")
                                         : QStringLiteral("SELECT FLAN.IDLAN FROM   FLAN (NOLOCK) ");
}

QString SqlLanCliForPeriodo(const QString& TipoPessoa, int TipoData, int IdMovExcluido, int IdLan, bool IncluiLan)
{
  QString sql = QStringLiteral(
      "WHERE FLAN.CODCOLIGADA = :Coligada AND FLAN.CODCOLCFO = :ColigadaCFO AND FLAN.CODCFO = "
      ":CliFor ");
  // Companies are matched by official revenue code: the entry's CODRECEITA leads to its
  // CODRECEITAOFICIAL, and entries under any code sharing it are taken. Persons are not split by
  // revenue code, and their four classifications include the grouped ones, 25 and 30.
  if (TipoPessoa == QLatin1String("J"))
    sql += QStringLiteral(
        "AND FLAN.CODRECEITA = FIRRF.CODRECEITA AND FLAN.CODRECEITA IN (SELECT R.CODRECEITA FROM "
        "FIRRF R WHERE R.CODRECEITAOFICIAL = (SELECT O.CODRECEITAOFICIAL FROM FIRRF O WHERE "
        "O.CODRECEITA = :CodReceita)) AND (FLAN.CLASSIFICACAO = :Classificacao OR "
        "FLAN.CLASSIFICACAO = :ctTipoGeradorIRRFeINSS) ");
  else
    sql += QStringLiteral("AND FLAN.CLASSIFICACAO IN (:C1, :C2, :C3, :C4) ");
  sql += QStringLiteral("AND FLAN.STATUSLAN <> :StatusLan AND ");
  return sql + CondicaoDataRetencao(TipoData, IdMovExcluido, IdLan, IncluiLan);
}

// IdLan and IncluiLan take effect only for date type 4. The numbers are written into the text
// instead of bound, so they do not change the count of values ParametrosSqlRetencao has to supply.
QString CondicaoDataRetencao(int TipoData, int IdMovExcluido, int IdLan, bool IncluiLan)
{
  QString c;
  switch (TipoData) {
  case 2: c = QStringLiteral("DATAVENCIMENTO BETWEEN :dtInicioMes AND :dtFimMes "); break;
  case 3:
    c = QStringLiteral(
        "( (DATACONTABILIZ       BETWEEN :dtInicioMes AND :dtFimMes) OR   (DATACONTABILIZ IS NULL AND "
        "DATAEMISSAO BETWEEN :dtInicioMes AND :dtFimMes) )");
    break;
  case 4:
    // The outer bracket stays open here and each branch below closes it. IdLan 50 without
    // IncluiLan ends in AND FLAN.IDLAN <> 50), and with it in OR FLAN.IDLAN = 50), which brings in
    // that entry whatever its settlement date. The bracket keeps this OR from bypassing the
    // customer/supplier filter.
    c = QStringLiteral("( (NFOUDUP <> 1 AND STATUSLAN <> 3 AND DATABAIXA BETWEEN :dtInicioMes AND :dtFimMes) ");
    if (IdLan == 0)
      c += QStringLiteral(")");
    else
      c += (IncluiLan ? QStringLiteral(" OR FLAN.IDLAN = %1) ") : QStringLiteral(" AND FLAN.IDLAN <> %1) ")).arg(IdLan);
    break;
  default: c = QStringLiteral("DATAEMISSAO BETWEEN :dtInicioMes AND :dtFimMes "); break;
  }
  if (IdMovExcluido != 0)
    c += QStringLiteral("AND IDMOV <> %1").arg(IdMovExcluido);
  return c;
}

void ParametrosSqlRetencao(QVariantList& Params, int Coligada, int ColigadaCfo, const QString& CodCfo,
                           const QString& CodReceita, const QDate& InicioPeriodo, const QDate& FimPeriodo,
                           const QString& TipoPessoa, int TipoData)
{
  // Follows the placeholders of SqlLanCliForPeriodo one by one. A person with date type 2 gives
  // ten values: three keys, classifications 5, 10, 25 and 30, the excluded status 2 and two dates.
  Params << Coligada << ColigadaCfo << CodCfo;
  if (TipoPessoa == QLatin1String("J"))
    Params << CodReceita;
  Params << ctTipoGeradorIRRF << ctTipoGeradorIRRFeINSS;
  if (TipoPessoa == QLatin1String("F"))
    Params << ctTipoGeradorIRRF + 20 << ctTipoGeradorIRRFeINSS + 20;
  Params << 2 << InicioPeriodo << FimPeriodo;
  // Date type 3 names the period twice, once for DATACONTABILIZ and once for DATAEMISSAO, so the
  // two dates are repeated.
  if (TipoData == 3)
    Params << InicioPeriodo << FimPeriodo;
}

void AgrupaRetencaoLan(int IdLanAgrupado, int IdLan, bool Desfaz)
{
  const int coligada = CodColigadaAtual();
  if (!Desfaz) {
    // Adding 20 turns 5 into 25 and 10 into 30, which keeps the original kind recoverable. The
    // filter on 5 and 10 stops a second call from adding 20 again.
    ExecSQLCommand(QStringLiteral("UPDATE FLAN SET CLASSIFICACAO = CLASSIFICACAO + 20 WHERE CODCOLIGADA = :1 AND IDLAN "
                                  "= :2 AND CLASSIFICACAO IN (5, 10)"),
                   {coligada, IdLanAgrupado});
    ExecSQLCommand(QStringLiteral(
                       "INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (:1, :2, :3, 25)"),
                   {coligada, IdLan, IdLanAgrupado});
    return;
  }
  // Works only on 25 and 30, so an entry that is not grouped keeps its classification.
  ExecSQLCommand(QStringLiteral("UPDATE FLAN SET CLASSIFICACAO = CLASSIFICACAO - 20 WHERE CODCOLIGADA = :1 AND IDLAN = "
                                ":2 AND CLASSIFICACAO IN (25, 30)"),
                 {coligada, IdLanAgrupado});
  // The links are deleted by origin alone, so those from IdLan to its other grouped entries go
  // too; the classification, in contrast, is restored for one entry per call.
  ExecSQLCommand(QStringLiteral("DELETE FROM FRELLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND TIPOREL = 25"),
                 {coligada, IdLan});
}
