/*
 * Supplies service-tax data to the movement calculation, partly from open datasets and partly by
 * SQL. Dataset readers go through FiscPercorre, which restores the caller's row, and recognise a
 * tax by its fiscal kind from the tax cache rather than by its code. The balance functions look up
 * the previous month's period first and then its project balances, while the deduction functions
 * add up the current month's movements. The public functions for materials and subcontracting
 * differ only in the column they hand to a shared helper.
 */
#include "MDServicosFiscais.h"
#include "MDCacheAPI.h"
#include "MDDadosApp.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QDateTime>
#include <QtCore/QStringList>

namespace {

QString FiscTexto(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsString(); }

// The fiscal kind of a tax; empty for a tax the company does not have.
QString FiscTipo(const QString& CodTrb)
{
  // The cache returns null for an unknown code; the empty text then matches none of the kinds
  // compared here, so such rows are skipped.
  TCacheTributoItem* t = GetTributoCache(CodTrb);
  return t ? t->TipoTribFisc : QString();
}

// Walks the rows and puts the dataset back where it was.
template <typename F> void FiscPercorre(TDataSet* D, F Metodo)
{
  // The callback reads the dataset's current row, so the position has to be saved first. Controls
  // are disabled during the walk so that bound views don't follow each row.
  const TBookmark b = D->GetBookmark();
  D->DisableControls();
  try {
    for (D->First(); !D->Eof(); D->Next())
      Metodo();
  } catch (...) {
    // The same restoration runs on an exception before it is passed on; otherwise the controls
    // would stay disabled and the caller would be left on another row.
    if (D->BookmarkValid(b))
      D->GotoBookmark(b);
    D->EnableControls();
    throw;
  }
  if (D->BookmarkValid(b))
    D->GotoBookmark(b);
  D->EnableControls();
}

// Finds the balance left by the month before Mes/Ano, always through the period of tax code "ISS".
// Rows with no positive balance in the three columns are filtered out, and the result is 0 when
// nothing remains.
Currency FiscSaldo(int CodColigada, int CodFilial, int IdPrj, int Mes, int Ano, const char* Coluna)
{
  const int idPer = IdPeriodoAnterior(CodColigada, CodFilial, QStringLiteral("ISS"), Mes, Ano);
  QString sql = QStringLiteral(
      " SELECT SALDOMATERIAIS, SALDOSUBEMPREITADA, IDPRJ , SALDOTRBATUAL  FROM DPERPRJ (NOLOCK) WHERE CODCOLIGADA = "
      ":CODCOLIGADA  AND   IDPER       = :IDPER  AND ( SALDOMATERIAIS > 0   OR    SALDOSUBEMPREITADA > 0 OR    "
      "SALDOTRBATUAL     > 0 )");
  QVariantList v{CodColigada, idPer};
  // A project of 0 or less means no project filter. The marker and its value are added together so
  // that both lists stay in the same order.
  if (IdPrj > 0) {
    sql += QStringLiteral(" AND IDPRJ = :IDPRJ");
    v << IdPrj;
  }
  const auto q = OpenSQLQuery(sql, v);
  return q->IsEmpty() ? Currency() : q->FieldByName(QString::fromLatin1(Coluna))->AsCurrency();
}

// Sums one deduction column over the movements of the month of Data whose type code starts with 2.
// The movement being calculated is left out by its id, so its own saved deduction is not counted
// again.
Currency FiscDeducao(int IdPrj, int CodFilial, int IdMov, const QDate& Data, const char* Coluna)
{
  // The upper limit is exclusive: for 15 February 2024 the range runs from 1 February up to but
  // not including 1 March, which takes in any time of day on the 29th.
  const QDate inicio(Data.year(), Data.month(), 1);
  const QDateTime fim(inicio.addMonths(1), QTime(0, 0));
  // the column is one of the two fixed names above
  const QString sql = QStringLiteral(
                          "SELECT SUM(F.%1) FROM TMOVFISCAL F, TMOV M WHERE F.CODCOLIGADA = M.CODCOLIGADA "
                          "AND F.IDMOV = M.IDMOV AND M.CODCOLIGADA = :1 AND M.CODFILIAL = :2 AND M.IDPRJ = "
                          ":3 AND M.DATAEMISSAO >= :4 AND M.DATAEMISSAO < :5 AND M.CODTMV LIKE '2%' AND "
                          "M.IDMOV <> :6")
                          .arg(QString::fromLatin1(Coluna));
  const auto q =
      OpenSQLQuery(sql, {MdDadosApp()->GetCodColigada(), CodFilial, IdPrj, QDateTime(inicio, QTime(0, 0)), fim, IdMov});
  // A SUM over no rows still returns one row, holding null, so both cases are turned into 0.
  return q->IsEmpty() || q->Fields(0)->IsNull() ? Currency() : q->Fields(0)->AsCurrency();
}

// Three conditions must hold: the caller's switch, the construction-book flag of the branch and
// the flag in Coluna. With the switch off no query is made, and a branch without parameters gives
// false.
bool FiscDeduz(int CodColigada, int CodFilial, bool Habilitado, const char* Coluna)
{
  if (!Habilitado)
    return false;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT EMITELIVROCONSTCIVIL, DEDUZMATERIAIS, DEDUZSUBEMPREITADA FROM "
                                             "DPARAMETROSEMPRESA WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                              {CodColigada, CodFilial});
  return !q->IsEmpty() && q->FieldByName(QStringLiteral("EMITELIVROCONSTCIVIL"))->AsInteger() == 1 &&
         q->FieldByName(QString::fromLatin1(Coluna))->AsInteger() == 1;
}

}  // namespace

// Never opens an edit itself: outside edit or insert state the call has no effect.
void PreencheMunicipioServico(TDataSet* Movimento, const QString& Estado, const QString& Municipio)
{
  if (Movimento->State() != dsEdit && Movimento->State() != dsInsert)
    return;
  TField* etd = Movimento->FieldByName(QStringLiteral("CODETDMUNSERV"));
  TField* mun = Movimento->FieldByName(QStringLiteral("CODMUNSERVICO"));
  // Both fields already hold these values, so they are not assigned again and no field change is
  // triggered.
  if (etd->AsString() == Estado && mun->AsString() == Municipio)
    return;
  etd->SetAsString(Estado);
  mun->SetAsString(Municipio);
}

// Looks at each tax row of the product in that municipality and lets a later filled code replace
// an earlier one; empty when no ISS row has a code.
QString CodigoServicoMunicipio(int IdPrd, const QString& Estado, const QString& Municipio)
{
  QString codigo;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT CODTRB, CODIGOSERVICO FROM DTRBMUNICIPIOPRD (NOLOCK) WHERE "
                                             "CODCOLIGADA = :1 AND IDPRD = :2 AND CODETDMUNICIPIO = :3 AND "
                                             "CODMUNICIPIO = :4"),
                              {MdDadosApp()->GetCodColigada(), IdPrd, Estado, Municipio});
  for (; !q->Eof(); q->Next()) {
    const QString c = FiscTexto(q.get(), "CODIGOSERVICO").trimmed();
    // Fiscal kind "3" is the one treated as ISS in this code; TemIssRetido tests the same value.
    if (FiscTipo(FiscTexto(q.get(), "CODTRB")) == QLatin1String("3") && !c.isEmpty())
      codigo = c;
  }
  return codigo;
}

// Collects the distinct codes of all items for the municipality already set in the header, so
// PreencheMunicipioServico has to come first when that municipality changes.
void DefineCodigoServico(TDataSet* Movimento, TDataSet* Itens)
{
  const QString etd = FiscTexto(Movimento, "CODETDMUNSERV");
  const QString mun = FiscTexto(Movimento, "CODMUNSERVICO");
  QStringList codigos;
  FiscPercorre(Itens, [&] {
    const QString c = CodigoServicoMunicipio(Itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger(), etd, mun);
    if (!c.isEmpty() && !codigos.contains(c))
      codigos << c;
  });
  // With no code found, the header keeps the service code it had and is not put into edit state.
  if (codigos.isEmpty())
    return;
  // The order is that of text, not of numbers: of "1401" and "702" the last is "702". The header
  // stays in edit state afterwards, with the posting left to the caller.
  codigos.sort();
  if (Movimento->State() != dsEdit && Movimento->State() != dsInsert)
    Movimento->Edit();
  Movimento->FieldByName(QStringLiteral("CODIGOSERVICO"))->SetAsString(codigos.last());
}

// The rate is reset to 0 before the walk, so the return value is what separates a missing tax from
// a tax whose rate is 0.
bool AliquotaPorTipoFiscal(const QString& TipoTribFisc, TDataSet* Tributos, Currency& Aliquota)
{
  bool achou = false;
  Aliquota = Currency();
  FiscPercorre(Tributos, [&] {
    if (FiscTipo(FiscTexto(Tributos, "CODTRB")) == TipoTribFisc &&
        Tributos->FieldByName(QStringLiteral("BASEDECALCULO"))->AsCurrency() > Currency()) {
      Aliquota = Tributos->FieldByName(QStringLiteral("ALIQUOTA"))->AsCurrency();
      achou = true;
    }
  });
  return achou;
}

Currency BaseItemPorTipoFiscal(const QString& TipoTribFisc, TDataSet* Tributos, int NSeqItmMov)
{
  Currency base;
  FiscPercorre(Tributos, [&] {
    if (Tributos->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() == NSeqItmMov &&
        FiscTipo(FiscTexto(Tributos, "CODTRB")) == TipoTribFisc)
      base += Tributos->FieldByName(QStringLiteral("BASEDECALCULO"))->AsCurrency();
  });
  return base;
}

bool TemIssRetido(TDataSet* Tributos)
{
  bool retido = false;
  FiscPercorre(Tributos, [&] {
    // The collection kind is compared as text after trimming, so padding blanks in the column
    // don't hide a "2" or "4".
    const QString r = FiscTexto(Tributos, "TIPORECOLHIMENTO").trimmed();
    if (FiscTipo(FiscTexto(Tributos, "CODTRB")) == QLatin1String("3") &&
        Tributos->FieldByName(QStringLiteral("BASEDECALCULO"))->AsCurrency() > Currency() &&
        (r == QLatin1String("2") || r == QLatin1String("4")))
      retido = true;
  });
  return retido;
}

int IdPeriodoAnterior(int CodColigada, int CodFilial, const QString& CodTrb, int Mes, int Ano)
{
  // January steps back to December of the year before: month 1 of 2024 looks for the period of
  // December 2023.
  if (--Mes < 1) {
    Mes = 12;
    --Ano;
  }
  // the period's month as a date range: the same on every backend
  const QDate inicio(Ano, Mes, 1);
  const auto q = OpenSQLQuery(QStringLiteral("SELECT P.IDPER FROM DPERIODO P (NOLOCK) WHERE P.CODCOLIGADA = :1 AND "
                                             "P.CODFILIAL = :2 AND P.CODTRB = :3 AND P.CODPER >= :4 AND P.CODPER < :5 "
                                             "ORDER BY P.CODPER "),
                              {CodColigada, CodFilial, CodTrb, QDateTime(inicio, QTime(0, 0)),
                               QDateTime(inicio.addMonths(1), QTime(0, 0))});
  int id = 0;
  // Rows come in ascending CODPER, so if the month has several periods the latest one is kept;
  // without rows the id stays 0.
  for (; !q->Eof(); q->Next())
    id = q->FieldByName(QStringLiteral("IDPER"))->AsInteger();
  return id;
}

Currency SaldoMateriaisPeriodoAnterior(int CodColigada, int CodFilial, int IdPrj, int Mes, int Ano)
{
  return FiscSaldo(CodColigada, CodFilial, IdPrj, Mes, Ano, "SALDOMATERIAIS");
}

Currency SaldoSubempreitadaPeriodoAnterior(int CodColigada, int CodFilial, int IdPrj, int Mes, int Ano)
{
  return FiscSaldo(CodColigada, CodFilial, IdPrj, Mes, Ano, "SALDOSUBEMPREITADA");
}

// Takes the company from the session and the month and year from Data; the balance returned is
// still that of the month before.
Currency SaldoMateriaisAnterior(int IdPrj, int CodFilial, const QDate& Data)
{
  return SaldoMateriaisPeriodoAnterior(MdDadosApp()->GetCodColigada(), CodFilial, IdPrj, Data.month(), Data.year());
}

Currency SaldoSubempreitadaAnterior(int IdPrj, int CodFilial, const QDate& Data)
{
  return SaldoSubempreitadaPeriodoAnterior(MdDadosApp()->GetCodColigada(), CodFilial, IdPrj, Data.month(), Data.year());
}

Currency DeducaoMateriaisMes(int IdPrj, int CodFilial, int IdMov, const QDate& Data)
{
  return FiscDeducao(IdPrj, CodFilial, IdMov, Data, "VLRDEDUCAOMATERIAL");
}

// The column name is spelled as in the table of spreading kinds, and the text goes into the SQL
// unchanged.
Currency DeducaoSubempreitadaMes(int IdPrj, int CodFilial, int IdMov, const QDate& Data)
{
  return FiscDeducao(IdPrj, CodFilial, IdMov, Data, "VLRDEDCAOSUBEMPREITADA");
}

bool DeduzMateriais(int CodColigada, int CodFilial, bool Habilitado)
{
  return FiscDeduz(CodColigada, CodFilial, Habilitado, "DEDUZMATERIAIS");
}

bool DeduzSubempreitada(int CodColigada, int CodFilial, bool Habilitado)
{
  return FiscDeduz(CodColigada, CodFilial, Habilitado, "DEDUZSUBEMPREITADA");
}

// Overwrites the four amounts of one payment guide, found by company and id; amounts are replaced,
// not added. The values must stay in the order in which the markers appear in the statement.
void AtualizaGuiaPeriodo(int CodColigada, int IdGuia, Currency Multa, Currency Juros, Currency Deducao, Currency Pago)
{
  ExecSQLCommand(QStringLiteral(" UPDATE DGUIAPERIODO SET VALORMULTA = :VALORMULTA, VALORJUROS = :VALORJUROS, "
                                "VALORDEDUCAO = :VALORDEDUCAO,  VALORPAGO = :VALORPAGO   WHERE CODCOLIGADA = "
                                ":CODCOLIGADA  AND   IDGUIA      = :IDGUIA"),
                 {Multa.ToDouble(), Juros.ToDouble(), Deducao.ToDouble(), Pago.ToDouble(), CodColigada, IdGuia});
}

bool ApuracaoIntegrada() { return false; }

// Needs both an enabled row for the type in RTTMVAPUR and USAAPURACAO equal to 1; the first test
// ends the function early when it fails.
bool TipoUsaApuracao(const QString& CodTmv)
{
  const int c = MdDadosApp()->GetCodColigada();
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM RTTMVAPUR WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND USATPAPUR = 1"),
                 {c, CodTmv}))
    return false;
  return ExecSQLValor(QStringLiteral("SELECT USAAPURACAO FROM RTTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                      {c, CodTmv}, 0)
             .toInt() == 1;
}

// Tests the same USAAPURACAO column for 2 and doesn't look at RTTMVAPUR. As the column holds one
// value per type, a type can't satisfy both this and TipoUsaApuracao; a default of 0 satisfies
// neither.
bool TipoUsaApuracaoPropria(const QString& CodTmv)
{
  return ExecSQLValor(QStringLiteral("SELECT USAAPURACAO FROM RTTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                      {MdDadosApp()->GetCodColigada(), CodTmv}, 0)
             .toInt() == 2;
}
