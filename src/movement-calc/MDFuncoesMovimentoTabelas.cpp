/*
 * Implements the functions with which movement formulas read database columns, and hands them over
 * by code in CallbacksTabelasMovimento. A typical reader asks the running formula for its datasets
 * with PedeDataSets, presets a typed zero or empty text, checks its parameters, and then reads a
 * dataset of the instance or a query keyed by it. Parameter 0 names the column and parameter 1
 * carries the kind letter. The preset has to come before the read, since it is the answer when no
 * row is found. Two things outlive a call: the installed finder of fiscal rows and a small memory
 * of column kinds.
 */
#include "MDFuncoesMovimento.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <cstring>
#include <iterator>

namespace {

// Feeds the warning of ConfereTipoParametro; outside a running instance the text is empty, so the
// warning can still be shown.
QString TabelasFormulaEmCurso()
{
  const rinstancia* r = InstanciaCorrente();
  return r ? r->Formula : QString();
}

}  // namespace

namespace {

// The finder lives in a local static, built on first use, so it can be installed at whatever
// moment during start-up without depending on the order in which globals are initialised.
TItensFiscaisMovimento& TabelasBuscaFiscal()
{
  static TItensFiscaisMovimento busca;
  return busca;
}

}  // namespace

// Replaces the finder installed before; there is one for the whole program. Installing an empty
// one switches the lookup off, as ItensFiscaisMovimento tests it before calling.
void InstalaItensFiscaisMovimento(TItensFiscaisMovimento Busca) { TabelasBuscaFiscal() = std::move(Busca); }

// Answers nullptr when no finder is installed, when there is no header, or when the finder itself
// has nothing. TabItmMovFiscal takes nullptr as the sign to query the table instead.
TDataSet* ItensFiscaisMovimento(TDataSet* Cabecalho)
{
  const TItensFiscaisMovimento& busca = TabelasBuscaFiscal();
  return busca && Cabecalho ? busca(Cabecalho) : nullptr;
}

// Takes a mask of pp bits, which callers combine with |. Without a running formula, or with an
// empty mask, nothing is requested and the datasets stay as they are. Readers call this before
// DadosFormula().DataSet, so that the request is served before the dataset is picked up.
void PedeDataSets(quint32 Pedidos)
{
  if (tTFormula* f = FormulaMovimento(); f && Pedidos)
    f->PosicionaDataSets(Pedidos);
}

// Stands in for a missing instance with one static empty value, so callers can chain .DataSet() or
// .IDPRD without testing a pointer. The reference outlives the call in both cases.
const TDadosInstancia& DadosFormula()
{
  static const TDadosInstancia vazio;
  const TDadosInstancia* d = DadosInstancia();
  return d ? *d : vazio;
}

// The text is created by the current engine through NewString, so a text result needs an engine.
// That is why even an empty text goes through here instead of being assigned directly, and why the
// lack of an engine throws.
void ResultadoTexto(TValorFormula& Resultado, const QString& Texto)
{
  if (!FormulaCorrente)
    throw EQXFormula(QStringLiteral("Nenhum motor de fórmulas definido"));
  Resultado = ValorTexto(FormulaCorrente->NewString(Texto));
}

// Returning false is more than an answer: the user has been warned and Resultado already holds the
// number 0, overwriting a preset. Callers are expected to leave at once, or to set the result
// again as DescTbNPcn does. Indice counts from 0.
bool ConfereTipoParametro(const QString& Funcao, const TValorFormula* Parametros, TValorFormula& Resultado, int Tipo,
                          int Indice)
{
  if (Parametros && Parametros[Indice].Tipo == Tipo)
    return true;
  // The message counts parameters from 1 for the reader: Indice 1 is shown as parameter 2.
  MessageDlg(QStringLiteral("Parâmetro %1 da função %2 deve ser do tipo %3")
                     .arg(Indice + 1)
                     .arg(Funcao, PalavraTipoFormula(Tipo)) +
                 QStringLiteral("\r\n") + QStringLiteral("Erro na fórmula %1").arg(TabelasFormulaEmCurso()),
             mtWarning, mbOK);
  Resultado = ValorNumero(0);
  return false;
}

// Gives the result the type the formula's author announced in parameter 1, so that a missing row
// still yields a value of that type: "D" a date 0, "I" or "V" the number 0, "S" an empty text.
// Another letter leaves the result as it came. Funcao is only the label shown in the warning,
// which is why callers pass descriptions such as "Natureza".
void IniciaResultadoPorTipo(const QString& Funcao, const TValorFormula* Parametros, TValorFormula& Resultado)
{
  if (!ConfereTipoParametro(Funcao, Parametros, Resultado, tpString, 1))
    return;
  const QString tipo = TextoDoValor(Parametros[1]);
  // An empty text maps to 0 and falls to the default branch, which avoids indexing a first
  // character that does not exist. Upper-casing makes "d" and "D" preset the same.
  switch (tipo.isEmpty() ? char16_t(0) : char16_t(tipo[0].toUpper().unicode())) {
  case u'D': Resultado = ValorData(0); break;
  case u'I':
  case u'V': Resultado = ValorNumero(0); break;
  case u'S': ResultadoTexto(Resultado, QString()); break;
  default: break;
  }
}

namespace {

// The three groups of decimals that LeCampoTabela can apply to a number, each with its own setting
// in the general parameters.
enum TTabelasCasas { tcValores, tcCusto, tcPeso };

// Decides by the column's name alone, whatever table it comes from. Spaces and case are ignored,
// so " pesobruto " gives tcPeso; a name in neither group gives tcValores. A new cost or weight
// column has to be added here, or it is cut to the decimals of values.
TTabelasCasas TabelasCasasDaColuna(const QString& Coluna)
{
  static const QStringList custos = {QStringLiteral("CUSTOMEDIO"),     QStringLiteral("CUSTOUNITARIO"),
                                     QStringLiteral("CUSTOREPOSICAO"), QStringLiteral("CUSTOREPOSICAOB"),
                                     QStringLiteral("VALORUNITARIO"),  QStringLiteral("VALORFINANCEIRO")};
  const QString coluna = Coluna.trimmed().toUpper();
  return custos.contains(coluna)                                                          ? tcCusto
         : coluna == QLatin1String("PESOLIQUIDO") || coluna == QLatin1String("PESOBRUTO") ? tcPeso
                                                                                          : tcValores;
}

// The decimals kind of the column a reader names; the last few names are remembered by
// their stored characters, as formulas read the same columns item after item.
TTabelasCasas TabelasCasas(const TValorFormula& Coluna)
{
  // Only a stored text has characters to compare; anything else is classified directly and not
  // remembered.
  if (Coluna.Tipo != tvfTexto || !Coluna.Texto)
    return TabelasCasasDaColuna(TextoDoValor(Coluna));
  struct TLembrada {
    QByteArray Nome;
    TTabelasCasas Casas = tcValores;
  };
  static TLembrada lembradas[4];
  static unsigned proxima = 0;
  // The stored text begins with its length, and the characters follow. Comparing these bytes
  // avoids building and upper-casing a QString on each read. The key is the raw spelling, so
  // "CUSTOMEDIO" and "customedio" take two slots with the same kind.
  const char* bytes = reinterpret_cast<const char*>(Coluna.Texto + 1);
  const int tamanho = Coluna.Texto[0];
  // An unused slot and an empty column name both have size 0. The isNull test separates them, so
  // an empty name does not match a slot that was never filled.
  for (const TLembrada& l : lembradas)
    if (l.Nome.size() == tamanho && !l.Nome.isNull() && std::memcmp(l.Nome.constData(), bytes, size_t(tamanho)) == 0)
      return l.Casas;
  // The four slots are filled in turn and the fifth new name overwrites the first. Losing an entry
  // costs only another classification, since the kind depends on nothing but the name.
  TLembrada& l = lembradas[proxima++ % std::size(lembradas)];
  l.Nome = QByteArray(bytes, tamanho);
  l.Casas = TabelasCasasDaColuna(TextoDoValor(Coluna));
  return l.Casas;
}

}  // namespace

// The common end of most readers: GetValorCampoFormula fetches the column, and only a numeric
// result is then adjusted. Texts and dates pass through unchanged. Parametros[0] has to name the
// column, since it also selects the decimals.
void LeCampoTabela(TDataSet* DataSet, const QString& Funcao, const TValorFormula* Parametros, TValorFormula& Resultado)
{
  GetValorCampoFormula(DataSet, Funcao, Parametros, Resultado);
  if (Resultado.Tipo != tvfNumero)
    return;
  const TTabelasCasas casas = TabelasCasas(Parametros[0]);
  // the parameters once: decimals by the column's kind, rounding or truncation
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Without general parameters the number gets 2 decimals and is truncated, as arredonda then
  // stays false.
  int decimais = 2;
  if (p)
    decimais = casas == tcCusto ? p->NumDecCusto() : casas == tcPeso ? p->NumDecPeso() : p->NumDecValores();
  // Only the exact setting "A" rounds; another value truncates. With 2 decimals, 1.239 becomes
  // 1.24 when rounding and 1.23 when truncating.
  const bool arredonda = p && p->ArredondaOuTrunca() == QLatin1String("A");
  Resultado = ValorNumero(ArredondaOuTruncaValor(decimais, arredonda, Resultado.Numero).ToDouble());
}

namespace {

// --- reading through queries of their own

// The current company of the running formula's context.
int TabelasColigada() { return ColigadaContexto(); }

// The field of a column named by a formula's author, or the database's error for a
// column the row does not have: the name never enters the statement.
TField* TabelasCampo(TDataSet* DataSet, const QString& Coluna, const QString& Tabela)
{
  // The name is trimmed here for the lookup, so spaces around a column name in a formula do no
  // harm.
  TField* f = DataSet->FindField(Coluna.trimmed());
  if (!f)
    throw EDatabaseError(QStringLiteral("Coluna '%1' não existe na tabela %2").arg(Coluna.trimmed(), Tabela));
  return f;
}

// Opens SELECT * FROM Tabela WHERE Condicao with the values bound; the column of
// parameter 1 must be one of the table's.
std::unique_ptr<TQXSQuery> TabelasConsulta(const QString& Tabela, const QString& Condicao, const QVariantList& Valores,
                                           const TValorFormula* P)
{
  // The hint is placed right before WHERE with no space between them, so a hint that is not empty
  // must bring its own trailing space.
  QString hint;
  GetNoLockHint(hint);
  // Tabela and Condicao become part of the statement and must come from this code, never from a
  // formula; what a formula supplies goes through Valores. The order of Valores has to follow the
  // :1, :2 markers of Condicao.
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 %2WHERE %3").arg(Tabela, hint, Condicao), Valores);
  // Checked as soon as the query opens and before looking for a row, so a misspelt column raises
  // an error even when the query is empty instead of passing for a missing row.
  TabelasCampo(q.get(), TextoDoValor(P[0]), Tabela);
  return q;
}

// Reads the column of the query's first row with LeCampoTabela; no row leaves the result.
void TabelasLeConsulta(const QString& Tabela, const QString& Condicao, const QVariantList& Valores, const QString& Nome,
                       const TValorFormula* P, TValorFormula& R)
{
  auto q = TabelasConsulta(Tabela, Condicao, Valores, P);
  if (!q->Eof())
    LeCampoTabela(q.get(), Nome, P, R);
}

// Guards parameter 0, the column name. Readers that open a query call it first, because
// TabelasConsulta takes the name from there.
bool TabelasTextoOk(const QString& Funcao, const TValorFormula* P, TValorFormula& R)
{
  return ConfereTipoParametro(Funcao, P, R, tpString, 0);
}

// This and TabelasInteiro accept the null that TabelasCampoDe may return. A missing dataset, a
// missing column and a NULL value thus all end as an empty text or 0, and the key readers below
// need no tests of their own.
QString TabelasTexto(TField* F) { return F ? F->AsString() : QString(); }
int TabelasInteiro(TField* F) { return F && !F->IsNull() ? F->AsInteger() : 0; }
// Unlike TabelasCampo, a column that is not there is no error here: these names come from the
// code, and callers treat null as "no value".
TField* TabelasCampoDe(TDataSet* D, const char* Nome)
{
  return D && D->Active() ? D->FindField(QString::fromLatin1(Nome)) : nullptr;
}

}  // namespace

namespace {

using TTabelasFuncao = void (*)(TValorFormula&, const TValorFormula*, int);

// A reader of the current row of one role.
void TabelasLePapel(TDataSet* DataSet, const QString& Nome, const TValorFormula* P, TValorFormula& R)
{
  LeCampoTabela(DataSet, Nome, P, R);
}

void TabMov(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV);
  const TDadosInstancia& d = DadosFormula();
  TDataSet* ds = d.DataSet(pfTMOV);
  // A column the movement's row lacks is looked for in its fiscal row, when there is one. A name
  // present in both is read from TMOV.
  if (ds && !ds->FindField(TextoDoValor(P[0]).trimmed()) && d.DataSet(pfTMOVFISCAL))
    ds = d.DataSet(pfTMOVFISCAL);
  TabelasLePapel(ds, QStringLiteral("TABMOV"), P, R);
}

void TabItm(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTITMMOV);
  TabelasLePapel(DadosFormula().DataSet(pfTITMMOV), QStringLiteral("TABITM"), P, R);
}

void TabItmCnt(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTITMMOV | ppTITMCNT);
  const TDadosInstancia& d = DadosFormula();
  // An open contract item dataset is preferred. Otherwise the row is queried by the IDCNT and
  // NSEQITMCNT of the current movement item. With no item those are 0, and without a matching row
  // the result stays as it came, as this reader sets no preset.
  if (d.DataSet(pfTITMCNT) && d.DataSet(pfTITMCNT)->Active()) {
    TabelasLePapel(d.DataSet(pfTITMCNT), QStringLiteral("TABITMCNT"), P, R);
    return;
  }
  if (!TabelasTextoOk(QStringLiteral("TABITMCNT"), P, R))
    return;
  TabelasLeConsulta(QStringLiteral("TITMCNT"), QStringLiteral("CODCOLIGADA = :1 AND IDCNT = :2 AND NSEQITMCNT = :3"),
                    {TabelasColigada(), TabelasInteiro(TabelasCampoDe(d.DataSet(pfTITMMOV), "IDCNT")),
                     TabelasInteiro(TabelasCampoDe(d.DataSet(pfTITMMOV), "NSEQITMCNT"))},
                    QStringLiteral("TABITMCNT"), P, R);
}

// Queries TPRD by the IDPRD held in the instance's data, so no dataset needs to be requested
// first.
void TabPrd(TValorFormula& R, const TValorFormula* P, int)
{
  IniciaResultadoPorTipo(QStringLiteral("Produto"), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABPRD"), P, R))
    return;
  TabelasLeConsulta(QStringLiteral("TPRD"), QStringLiteral("CODCOLIGADA = :1 AND IDPRD = :2"),
                    {TabelasColigada(), DadosFormula().IDPRD}, QStringLiteral("TABPRD"), P, R);
}

// Reads the same role, pfTPRDLOC, as TabPrdLocGeral. Only the requested bit tells the two apart,
// so request and read must stay together in each. The pair for pfTPRDCUSTOFILIAL below works the
// same way.
void TabPrdLoc(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTPRDLOCMovimento);
  TabelasLePapel(DadosFormula().DataSet(pfTPRDLOC), QStringLiteral("TABPRDLOC"), P, R);
}

void TabPrdLocGeral(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTPRDLOC);
  TabelasLePapel(DadosFormula().DataSet(pfTPRDLOC), QStringLiteral("TABPRDLOCGERAL"), P, R);
}

void TabPrdCustoFilial(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTPRDCUSTOFILIALMovimento);
  TabelasLePapel(DadosFormula().DataSet(pfTPRDCUSTOFILIAL), QStringLiteral("TABPRDCUSTOFILIAL"), P, R);
}

void TabPrdCustoGeralFilial(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTPRDCUSTOFILIAL);
  TabelasLePapel(DadosFormula().DataSet(pfTPRDCUSTOFILIAL), QStringLiteral("TABPRDCUSTOGERALFILIAL"), P, R);
}

void TabLan(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppFLAN);
  TabelasLePapel(DadosFormula().DataSet(pfFLAN), QStringLiteral("TABLAN"), P, R);
}

// Callers request ppTMOV beforehand; with no open movement this is 0, which then serves as the key
// of their queries.
int TabelasIdMov() { return TabelasInteiro(TabelasCampoDe(DadosFormula().DataSet(pfTMOV), "IDMOV")); }

// Reads the n-th entry of the movement, with n in parameter 2 counted from 1. The ORDER BY
// matters, as it gives "the n-th" a fixed meaning between calls.
void DTabLct(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV);
  IniciaResultadoPorTipo(QStringLiteral("Lançamento"), P, R);
  if (!TabelasTextoOk(QStringLiteral("DTABLCT"), P, R))
    return;
  const double n = P[2].Tipo == tvfNumero ? P[2].Numero : 0;
  QString hint;
  GetNoLockHint(hint);
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN %1WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NFOUDUP IN "
                                       "(2, 0) ORDER BY NUMERODOCUMENTO")
                            .arg(hint),
                        {TabelasColigada(), TabelasIdMov()});
  TabelasCampo(q.get(), TextoDoValor(P[0]), QStringLiteral("FLAN"));
  // With n = 3 the loop moves twice and stops on the third row. When n is beyond the last row, is
  // not a number (taken as 0) or has a fraction, i never meets it; the loop then ends at Eof and
  // the preset remains.
  double i = 1;
  while (!q->Eof() && i != n) {
    q->Next();
    i += 1;
  }
  if (!q->Eof())
    LeCampoTabela(q.get(), QStringLiteral("DTABLCT"), P, R);
}

// Takes the first row with NFOUDUP = 1, while DTabLct walks through those with 2 or 0.
void NTabLct(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV);
  IniciaResultadoPorTipo(QStringLiteral("Lançamento"), P, R);
  if (!TabelasTextoOk(QStringLiteral("NTABLCT"), P, R))
    return;
  TabelasLeConsulta(QStringLiteral("FLAN"), QStringLiteral("CODCOLIGADA = :1 AND IDMOV = :2 AND NFOUDUP = 1"),
                    {TabelasColigada(), TabelasIdMov()}, QStringLiteral("NTABLCT"), P, R);
}

void TabFat(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV);
  IniciaResultadoPorTipo(QStringLiteral("Lançamento"), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABFAT"), P, R))
    return;
  TabelasLeConsulta(QStringLiteral("FFAT"), QStringLiteral("CODCOLIGADA = :1 AND IDMOV = :2"),
                    {TabelasColigada(), TabelasIdMov()}, QStringLiteral("TABFAT"), P, R);
}

// The nature row of a key: numbers rounded to 4 decimals.
void TabelasLeNatureza(const QVariant& IdNat, const QString& Nome, const TValorFormula* P, TValorFormula& R)
{
  auto q = TabelasConsulta(QStringLiteral("DNATUREZA"), QStringLiteral("CODCOLIGADA = :1 AND IDNAT = :2"),
                           {TabelasColigada(), IdNat}, P);
  if (q->Eof())
    return;
  // Calls GetValorCampoFormula directly because LeCampoTabela would first cut the number to the
  // decimals of the parameters: with 2 of them, 0.0165 would already have become 0.02 or 0.01
  // before the rounding to 4.
  GetValorCampoFormula(q.get(), Nome, P, R);
  if (R.Tipo == tvfNumero)
    R = ValorNumero(ArredondaValorParametro(4, R.Numero).ToDouble());
}

// Prefers the nature of the item over that of the movement. With item 7 and movement 12 it reads
// 7; with a NULL item and movement 12 it reads 12; with neither, the preset stands and no query is
// opened.
void TabNat(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  IniciaResultadoPorTipo(QStringLiteral("Natureza"), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABNAT"), P, R))
    return;
  const TDadosInstancia& d = DadosFormula();
  TField* item = TabelasCampoDe(d.DataSet(pfTITMMOV), "IDNAT");
  const int mov = TabelasInteiro(TabelasCampoDe(d.DataSet(pfTMOV), "IDNAT"));
  if (TabelasInteiro(item) == 0 && mov == 0)
    return;
  // a NULL item nature reads as an empty text: the movement's nature
  const QString texto = TabelasTexto(item).trimmed();
  TabelasLeNatureza(texto.isEmpty() ? mov : texto.toInt(), QStringLiteral("TABNAT"), P, R);
}

// Looks at the item alone, with no fallback to the movement: an item without a nature leaves the
// preset.
void TabNatItem(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  IniciaResultadoPorTipo(QStringLiteral("Natureza"), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABNATITEM"), P, R))
    return;
  const int nat = TabelasInteiro(TabelasCampoDe(DadosFormula().DataSet(pfTITMMOV), "IDNAT"));
  if (nat != 0)
    TabelasLeNatureza(nat, QStringLiteral("TABNATITEM"), P, R);
}

void TabNatMov(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  IniciaResultadoPorTipo(QStringLiteral("Natureza"), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABNATMOV"), P, R) ||
      !ConfereTipoParametro(QStringLiteral("TABNATMOV"), P, R, tpString, 2))
    return;
  const QString qual = TextoDoValor(P[2]);
  // Parameter 2 is a text, not a number: "0" picks IDNAT and "1" picks IDNAT2. Another text leaves
  // the preset without an error.
  const char* coluna = qual == QLatin1String("0") ? "IDNAT" : qual == QLatin1String("1") ? "IDNAT2" : nullptr;
  if (!coluna)
    return;
  const int nat = TabelasInteiro(TabelasCampoDe(DadosFormula().DataSet(pfTMOV), coluna));
  if (nat != 0)
    TabelasLeNatureza(nat, QStringLiteral("TABNATMOV"), P, R);
}

// Cli/For rows of a company and CODCFO given by parameters 3 and 4.
void TabelasCliFor(const QString& Tabela, const QString& ColunaColigada, const QString& Nome, const TValorFormula* P,
                   TValorFormula& R)
{
  // The tests run in order and stop at the first failure, so the user sees one warning at most.
  // They must precede the query, which reads P[2].Numero as a number and P[3] as a text.
  if (!TabelasTextoOk(Nome, P, R) || !ConfereTipoParametro(Nome, P, R, tpValor, 2) ||
      !ConfereTipoParametro(Nome, P, R, tpString, 3))
    return;
  // The company comes from the formula here, not from TabelasColigada. Formula numbers are
  // floating point, so Trunca makes a whole key of them: 1.0 is bound as 1.
  TabelasLeConsulta(Tabela, ColunaColigada + QStringLiteral(" = :1 AND CODCFO = :2"),
                    {Trunca(P[2].Numero), TextoDoValor(P[3])}, Nome, P, R);
}

void TabCliFor(TValorFormula& R, const TValorFormula* P, int)
{
  TabelasCliFor(QStringLiteral("FCFO"), QStringLiteral("CODCOLIGADA"), QStringLiteral("TABCLIFOR"), P, R);
}

void TabCfoCompl(TValorFormula& R, const TValorFormula* P, int)
{
  TabelasCliFor(QStringLiteral("FCFOCOMPL"), QStringLiteral("CODCOLIGADA"), QStringLiteral("TABCFOCOMPL"), P, R);
}

// Differs from the two readers above in that FCFODEF holds the company in CODCOLCFO, and in that
// the result is preset, so a missing row gives a typed zero or empty text.
void TabCfoDef(TValorFormula& R, const TValorFormula* P, int)
{
  IniciaResultadoPorTipo(QStringLiteral("Default de Cli/For"), P, R);
  TabelasCliFor(QStringLiteral("FCFODEF"), QStringLiteral("CODCOLCFO"), QStringLiteral("TABCLIFOR"), P, R);
}

// Finds the row that joins the item's product to the movement's customer or supplier. The key
// takes IDPRD from the item and CODCOLCFO and CODCFO from the movement, so both datasets are
// requested. Preset is only the label used if the kind parameter is wrong.
void TabelasPrdCfo(const QString& Tabela, const QString& Preset, const QString& Nome, const TValorFormula* P,
                   TValorFormula& R)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  IniciaResultadoPorTipo(Preset, P, R);
  if (!TabelasTextoOk(Nome, P, R))
    return;
  const TDadosInstancia& d = DadosFormula();
  TabelasLeConsulta(Tabela, QStringLiteral("CODCOLIGADA = :1 AND IDPRD = :2 AND CODCOLCFO = :3 AND CODCFO = :4"),
                    {TabelasColigada(), TabelasInteiro(TabelasCampoDe(d.DataSet(pfTITMMOV), "IDPRD")),
                     TabelasInteiro(TabelasCampoDe(d.DataSet(pfTMOV), "CODCOLCFO")),
                     TabelasTexto(TabelasCampoDe(d.DataSet(pfTMOV), "CODCFO"))},
                    Nome, P, R);
}

void TabPrdCfo(TValorFormula& R, const TValorFormula* P, int)
{
  TabelasPrdCfo(QStringLiteral("TPRDCFO"), QStringLiteral("Cliente/Fornecedor do Produto "),
                QStringLiteral("TABPRDCFO"), P, R);
}

void TabPrdCfoCompl(TValorFormula& R, const TValorFormula* P, int)
{
  TabelasPrdCfo(QStringLiteral("TPRDCFOCOMPL"), QStringLiteral("Cliente/Fornecedor do Produto Complementar"),
                QStringLiteral("TABPRDCFOCOMPL"), P, R);
}

void TabTrbEcf(TValorFormula& R, const TValorFormula* P, int)
{
  IniciaResultadoPorTipo(QStringLiteral("Tributação de Cupom Fiscal "), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABTRBECF"), P, R))
    return;
  QString hint;
  GetNoLockHint(hint);
  // Works in two steps: the product gives its TRIBUTACAOECF, and that value is the key of the
  // second query. A product that is not found ends here with the preset. The value is passed on as
  // a variant, so its type is not converted on the way.
  auto prd =
      OpenSQLQuery(QStringLiteral("SELECT TRIBUTACAOECF FROM TPRD %1WHERE CODCOLIGADA=:1 AND IDPRD=:2").arg(hint),
                   {TabelasColigada(), DadosFormula().IDPRD});
  if (prd->Eof())
    return;
  TabelasLeConsulta(QStringLiteral("TTRIBUTACAOECF"), QStringLiteral("CODCOLIGADA = :1 AND TRIBUTACAOECF = :2"),
                    {TabelasColigada(), prd->Fields()->Fields(0)->AsVariant()}, QStringLiteral("TABTRBECF"), P, R);
}

// Parameter 2 selects the SALDO of the row and is truncated to a whole number; the rest of the key
// comes from the current item, so 2.0 looks for SALDO = 2 of that item.
void TabRelSld(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTITMMOV);
  IniciaResultadoPorTipo(QStringLiteral("Saldo de Estoque na Ficha"), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABRELSLD"), P, R) ||
      !ConfereTipoParametro(QStringLiteral("TABRELSLD"), P, R, tpValor, 2))
    return;
  const TDadosInstancia& d = DadosFormula();
  TabelasLeConsulta(QStringLiteral("TRELSLD"),
                    QStringLiteral("CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3 AND SALDO = :4"),
                    {TabelasColigada(), TabelasInteiro(TabelasCampoDe(d.DataSet(pfTITMMOV), "IDMOV")),
                     TabelasInteiro(TabelasCampoDe(d.DataSet(pfTITMMOV), "NSEQITMMOV")), Trunca(P[2].Numero)},
                    QStringLiteral("TABRELSLD"), P, R);
}

// A registry row named by a code column of the movement.
void TabelasPorCodigo(const char* Coluna, const QString& Tabela, const QString& Preset, const QString& Nome,
                      const TValorFormula* P, TValorFormula& R)
{
  PedeDataSets(ppTMOV);
  IniciaResultadoPorTipo(Preset, P, R);
  if (!TabelasTextoOk(Nome, P, R))
    return;
  const QString codigo = TabelasTexto(TabelasCampoDe(DadosFormula().DataSet(pfTMOV), Coluna));
  if (codigo.isEmpty())
    return;
  TabelasLeConsulta(Tabela, QStringLiteral("CODCOLIGADA = :1 AND %1 = :2").arg(QLatin1String(Coluna)),
                    {TabelasColigada(), codigo}, Nome, P, R);
}

void TabCondPagto(TValorFormula& R, const TValorFormula* P, int)
{
  TabelasPorCodigo("CODCPG", QStringLiteral("TCPG"), QStringLiteral("Condição de Pagamento"),
                   QStringLiteral("TABCONDPAGTO"), P, R);
}

void TabRpr(TValorFormula& R, const TValorFormula* P, int)
{
  TabelasPorCodigo("CODRPR", QStringLiteral("TRPR"), QStringLiteral("Representante"), QStringLiteral("TABRPR"), P, R);
}

void TabPagto(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppPAGAMENTOS);
  TabelasLePapel(DadosFormula().DataSet(pfPAGAMENTOS), QStringLiteral("TABPAGTO"), P, R);
}

// Goes from the current payment row to its TFORMAPAGTO row through IDFORMAPAGTO. No preset is
// made, so without a matching row the result stays as it came.
void TabMeioPagto(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppPAGAMENTOS);
  if (!TabelasTextoOk(QStringLiteral("TABMEIOPAGTO"), P, R))
    return;
  TabelasLeConsulta(QStringLiteral("TFORMAPAGTO"), QStringLiteral("CODCOLIGADA=:1 AND IDFORMAPAGTO=:2"),
                    {TabelasColigada(),
                     TabelasInteiro(TabelasCampoDe(DadosFormula().DataSet(pfPAGAMENTOS), "IDFORMAPAGTO"))},
                    QStringLiteral("TABMEIOPAGTO"), P, R);
}

void TabMovRatCcu(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOVRATCCU | ppTMOVRATCCUCentroCusto);
  TabelasLePapel(DadosFormula().DataSet(pfTMOVRATCCU), QStringLiteral("TABMOVRATCCU"), P, R);
}

void TabMovRatDep(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOVRATDEP | ppTMOVRATDEPDepartamento);
  TabelasLePapel(DadosFormula().DataSet(pfTMOVRATDEP), QStringLiteral("TABMOVRATDEP"), P, R);
}

// --- complements

bool TabelasEhCliente(TDataSet* D) { return qobject_cast<TClientDataSet*>(D) != nullptr; }

// Column VALUE of a located name/value row by the kind letter of parameter 2.
void LeValorComplemento(TDataSet* D, const TValorFormula* P, TValorFormula& R)
{
  try {
    const QString tipo = P[1].Tipo == tvfTexto ? TextoDoValor(P[1]) : QString();
    TField* v = D->FieldByName(QStringLiteral("VALUE"));
    // NULL and an empty text count alike, since VALUE may hold a text: converting an empty one to
    // a date or number is avoided, and 0 is returned.
    const bool vazio = v->IsNull() || v->AsString().isEmpty();
    switch (tipo.isEmpty() ? char16_t(0) : char16_t(tipo[0].unicode())) {
    case u'D': R = ValorData(vazio ? 0 : DateToDataPacked(v->AsDateTime())); break;
    case u'I':
    case u'V': R = ValorNumero(vazio ? 0 : v->AsCurrency().ToDouble()); break;
    case u'S': ResultadoTexto(R, v->AsString()); break;
    default:
      throw EQXFormula(
          QStringLiteral("Tipo do campo %1 inválido").arg(D->FieldByName(QStringLiteral("FieldName"))->AsString()));
    }
  } catch (const Exception& E) {
    ResultadoTexto(R, E.Message());
  }
}

// Locates the name/value row of the column in an open client dataset.
void TabelasComplementoCliente(TDataSet* D, const TValorFormula* P, TValorFormula& R)
{
  if (!D->Active())
    return;
  // A name that is not among the rows leaves the result untouched, so the caller's preset, if it
  // made one, is the answer.
  if (D->Locate(QStringLiteral("FieldName"), TextoDoValor(P[0]).trimmed()))
    LeValorComplemento(D, P, R);
}

void TabMovCompl(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOVCOMPL);
  TDataSet* d = DadosFormula().DataSet(pfTMOVCOMPL);
  if (!TabelasEhCliente(d)) {
    TabelasLePapel(d, QStringLiteral("TABMOVCOMPL"), P, R);
    return;
  }
  if (TabelasTextoOk(QStringLiteral("TABMOVCOMPL"), P, R))
    TabelasComplementoCliente(d, P, R);
}

// The order, IDMOV and then NSEQITMMOV, is relied on by callers: it must match the
// "IDMOV;NSEQITMMOV" given to Locate and the positions 0 and 1 read from the list. Request
// ppTITMMOV first, or both entries may be 0.
QVariantList TabelasChaveItem()
{
  TDataSet* i = DadosFormula().DataSet(pfTITMMOV);
  return {TabelasInteiro(TabelasCampoDe(i, "IDMOV")), TabelasInteiro(TabelasCampoDe(i, "NSEQITMMOV"))};
}

void TabItmMovCompl(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTITMMOV | ppTITMMOVCOMPL);
  IniciaResultadoPorTipo(QStringLiteral("Item de Mov. Compl."), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABITMMOVCOMPL"), P, R))
    return;
  TDataSet* d = DadosFormula().DataSet(pfTITMMOVCOMPL);
  if (!d)
    return;
  // Client rows are searched by column name, the others by the key of the current item.
  if (TabelasEhCliente(d)) {
    TabelasComplementoCliente(d, P, R);
    return;
  }
  // The list is wrapped in a single QVariant, with one entry for each column named in the first
  // argument.
  if (d->Locate(QStringLiteral("IDMOV;NSEQITMMOV"), QVariant(TabelasChaveItem())))
    LeCampoTabela(d, QStringLiteral("TABITMMOVCOMPL"), P, R);
}

// The current item's row of an open movement's item fiscal rows; the rows stay where they were.
void TabelasLeFiscalAberto(TDataSet* Fiscal, const QVariantList& Chave, const TValorFormula* P, TValorFormula& R)
{
  if (!Fiscal->Active())
    return;
  // A misspelt column raises its error before rows are searched, just as TabelasConsulta does for
  // the saved rows.
  TabelasCampo(Fiscal, TextoDoValor(P[0]), QStringLiteral("TITMMOVFISCAL"));
  // Tests whether the dataset already stands on the current item. An empty dataset is ruled out
  // first, because its missing values would read as 0 and could match a key of zeros.
  const auto noItem = [&] {
    return !Fiscal->IsEmpty() && TabelasInteiro(TabelasCampoDe(Fiscal, "IDMOV")) == Chave[0].toInt() &&
           TabelasInteiro(TabelasCampoDe(Fiscal, "NSEQITMMOV")) == Chave[1].toInt();
  };
  // Reading in place comes before the edit test below, so the row being edited can still be read,
  // with the values typed so far.
  if (noItem()) {
    LeCampoTabela(Fiscal, QStringLiteral("TABITMMOVFISCAL"), P, R);
    return;
  }
  // a row under edit is not left to read another
  if (Fiscal->State() == dsEdit || Fiscal->State() == dsInsert)
    return;
  // The bookmark is taken before the search, and the controls are disabled so that screens bound
  // to these rows do not follow the cursor. DisableControls and EnableControls are counted in
  // pairs, so each way out must restore both.
  const TBookmark marca = Fiscal->GetBookmark();
  Fiscal->DisableControls();
  try {
    if (Fiscal->Locate(QStringLiteral("IDMOV;NSEQITMMOV"), QVariant(Chave)))
      LeCampoTabela(Fiscal, QStringLiteral("TABITMMOVFISCAL"), P, R);
  } catch (...) {
    Fiscal->GotoBookmark(marca);
    Fiscal->EnableControls();
    throw;
  }
  Fiscal->GotoBookmark(marca);
  Fiscal->EnableControls();
}

void TabItmMovFiscal(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTITMMOV | ppTITMMOVFISCAL);
  IniciaResultadoPorTipo(QStringLiteral("Item de Mov. Fiscal."), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABITMMOVFISCAL"), P, R))
    return;
  const QVariantList chave = TabelasChaveItem();
  // a pushed open movement: its own rows, saved or not
  if (TDataSet* aberto = ItensFiscaisMovimento(DadosFormula().DataSet(pfTMOV))) {
    // Once an open movement answers, the table is not consulted, even if no row matches the item:
    // the preset is then the result.
    TabelasLeFiscalAberto(aberto, chave, P, R);
    return;
  }
  // Without an open movement the saved row is queried by the same key, plus the company.
  auto q = TabelasConsulta(QStringLiteral("TITMMOVFISCAL"),
                           QStringLiteral("CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3"),
                           {TabelasColigada(), chave[0], chave[1]}, P);
  if (!q->Eof())
    LeCampoTabela(q.get(), QStringLiteral("TABITMMOVFISCAL"), P, R);
}

// Reads a real column of TPRDCOMPL, but converts it by the kind letter as LeValorComplemento does,
// so the decimals of LeCampoTabela are not applied. Here an unknown letter does throw out of the
// function. That check comes after the row is found; without a row the preset is returned.
void TabPrdCompl(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTPRD);
  IniciaResultadoPorTipo(QStringLiteral("Prd. Complementar"), P, R);
  if (!TabelasTextoOk(QStringLiteral("TABPRDCOMPL"), P, R))
    return;
  auto q = TabelasConsulta(QStringLiteral("TPRDCOMPL"), QStringLiteral("CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"),
                           {TabelasColigada(), DadosFormula().IDPRD}, P);
  if (q->Eof())
    return;
  TField* v = TabelasCampo(q.get(), TextoDoValor(P[0]), QStringLiteral("TPRDCOMPL"));
  const QString tipo = P[1].Tipo == tvfTexto ? TextoDoValor(P[1]) : QString();
  const bool vazio = v->IsNull() || v->AsString().isEmpty();
  switch (tipo.isEmpty() ? char16_t(0) : char16_t(tipo[0].unicode())) {
  case u'D': R = ValorData(vazio ? 0 : DateToDataPacked(v->AsDateTime())); break;
  case u'I':
  case u'V': R = ValorNumero(vazio ? 0 : v->AsFloat()); break;
  case u'S': ResultadoTexto(R, v->AsString()); break;
  default: throw EQXFormula(QStringLiteral("Tipo do campo %1 inválido").arg(v->FieldName));
  }
}

// --- cursors

TDataSet* DataSetDoCursor(const TValorFormula* P)
{
  const QString nome = TextoDoValor(P[0]);
  struct TCursor {
    const char* Nome;
    TPedidoPosicao Pedido;
    TPapelFormula Papel;
  };
  static const TCursor cursores[] = {{"FLAN", ppFLAN, pfFLAN},
                                     {"TITMMOV", ppTITMMOV, pfTITMMOV},
                                     {"TTRBMOV", ppTTRBMOV, pfTTRBMOV},
                                     {"TITMCNT", ppTITMCNT, pfTITMCNT},
                                     {"TMOVPAGTO", ppPAGAMENTOS, pfPAGAMENTOS}};
  for (const TCursor& c : cursores)
    if (nome == QLatin1String(c.Nome)) {
      PedeDataSets(c.Pedido);
      return DadosFormula().DataSet(c.Papel);
    }
  throw EQXFormula(QStringLiteral("Tabela '%1' não existe ou não permite uso do comando.").arg(nome));
}

// Turns a missing dataset into the same error as an unknown name, so the functions below can use
// the pointer without testing it.
TDataSet* TabelasCursor(const TValorFormula* P)
{
  TDataSet* d = DataSetDoCursor(P);
  if (!d)
    throw EQXFormula(QStringLiteral("Tabela '%1' não existe ou não permite uso do comando.").arg(TextoDoValor(P[0])));
  return d;
}

void TabIni(TValorFormula& R, const TValorFormula* P, int) { R = ValorNumero(TabelasCursor(P)->Bof() ? 1 : 0); }
void TabFim(TValorFormula& R, const TValorFormula* P, int) { R = ValorNumero(TabelasCursor(P)->Eof() ? 1 : 0); }
// The functions that move the cursor leave the result alone; what they change is the position of
// the dataset of the instance, which later readers such as TABITM then read from.
void TabAvanca(TValorFormula&, const TValorFormula* P, int) { TabelasCursor(P)->Next(); }
void TabVolta(TValorFormula&, const TValorFormula* P, int) { TabelasCursor(P)->Prior(); }
void TabIrIni(TValorFormula&, const TValorFormula* P, int) { TabelasCursor(P)->First(); }
// On the last row, not past it: TABFIM answers 1 only after one more move.
void TabIrFim(TValorFormula&, const TValorFormula* P, int)
{
  TDataSet* d = TabelasCursor(P);
  d->First();
  // Counts from the first row, hence the First before it: with 5 records it moves 4 and stands on
  // the fifth.
  d->MoveBy(d->RecordCount() - 1);
}

// --- column helpers

void CampoNulo(TValorFormula& R, const TValorFormula* P, int)
{
  struct TTabela {
    const char* Nome;
    quint32 Pedido;
  };
  static const TTabela tabelas[] = {
      {"TITMMOV", ppTITMMOV},
      {"TCNT", ppTCNT},
      {"TITMCNT", ppTITMCNT},
      {"TLAN", ppFLAN},
      {"TPRDLOC", ppTPRDLOCMovimento},
      {"TPRDLOC", ppTPRDLOC},
      {"TMOVCOMPL", ppTMOVCOMPL},
      {"TITMMOVCOMPL", ppTITMMOVCOMPL},
      {"TITMMOVFISCAL", ppTITMMOVFISCAL},
      {"TPAGTO", ppPAGAMENTOS},
      {"ZMOVRESUMOTRBIT", ppZMOVRESUMOTRBIT},
      {"TMOVRATCCU", ppTMOVRATCCU},
      {"TMOVRATDEP", ppTMOVRATDEP},
      {"TITMMOVRATCCU", ppTITMMOVRATCCU},
      {"TITMMOVRATDEP", ppTITMMOVRATDEP},
      {"TPRDCUSTOFILIAL", ppTPRDCUSTOFILIALMovimento},
      {"TPRDCUSTOFILIAL", ppTPRDCUSTOFILIAL},
      {"TMOV", ppTMOV},
      {"TPRD", ppTPRD},
  };
  const QString nome = TextoDoValor(P[0]).toUpper();
  quint32 pedidos = 0;
  // The loop does not stop at the first match because some names appear twice: "TPRDLOC" collects
  // both ppTPRDLOCMovimento and ppTPRDLOC. A name not listed leaves 0, for which PedeDataSets
  // requests nothing, and CampoDaTabela still decides whether the field exists.
  for (const TTabela& t : tabelas)
    if (nome == QLatin1String(t.Nome))
      pedidos |= t.Pedido;
  PedeDataSets(pedidos);
  tTFormula* motor = FormulaMovimento();
  TField* f = motor ? motor->CampoDaTabela(P) : nullptr;
  R = ValorNumero(!f ? -1 : f->IsNull() ? 1 : 0);
}

// Returns the first column of the first row, cut to 255 characters, or an empty text when there is
// no row. The statement text must be built from fixed names, with the values bound.
QString TabelasDescricao(const QString& Sql, const QVariantList& Valores)
{
  auto q = OpenSQLQuery(Sql, Valores);
  return q->Eof() ? QString() : q->Fields()->Fields(0)->AsString().left(255);
}

// Fetches the description from one of the tables FTB1 to FTB5, reached through the table named in
// parameter 1. The result starts as an empty text, so each early return below already answers with
// the right type.
void DescTbNPcn(TValorFormula& R, const TValorFormula* P, int)
{
  ResultadoTexto(R, QString());
  if (!ConfereTipoParametro(QStringLiteral("DESCTBNPCN"), P, R, tpString, 0) ||
      !ConfereTipoParametro(QStringLiteral("DESCTBNPCN"), P, R, tpString, 1)) {
    // The failed check has just put the number 0 in the result; this makes it an empty text again,
    // as the function always answers a text.
    ResultadoTexto(R, QString());
    return;
  }
  static const QStringList opcionais = {QStringLiteral("FTB1"), QStringLiteral("FTB2"), QStringLiteral("FTB3"),
                                        QStringLiteral("FTB4"), QStringLiteral("FTB5")};
  const QString tabela = TextoDoValor(P[0]);
  const qsizetype n = opcionais.indexOf(tabela);
  if (n < 0)
    return;
  // the key column of optional table n: CODTB<n>PCN
  const QString chave = QStringLiteral("CODTB%1PCN").arg(n + 1);
  const QString relativa = TextoDoValor(P[1]);
  PedeDataSets(ppTMOV | ppTITMMOV);
  const TDadosInstancia& d = DadosFormula();
  QString texto;
  // For FCFODEF and TRPR the key is not in the movement itself: the movement gives CODCFO or
  // CODRPR, and the join takes the optional table's code from that registry row. The names put
  // into the statement are limited to those compared above; the code is bound.
  if (relativa == QLatin1String("FCFODEF") || relativa == QLatin1String("TRPR")) {
    const bool cfo = relativa == QLatin1String("FCFODEF");
    const QString codigo = TabelasTexto(TabelasCampoDe(d.DataSet(pfTMOV), cfo ? "CODCFO" : "CODRPR"));
    if (codigo.isEmpty())
      return;
    texto =
        TabelasDescricao(QStringLiteral("select %1.DESCRICAO from %1 left outer join %2 on %1.CODCOLIGADA = "
                                        "%2.CODCOLIGADA and %1.%3 = %2.%3 where %2.CODCOLIGADA = :1 and %2.%4 = :2")
                             .arg(tabela, relativa, chave, cfo ? QStringLiteral("CODCFO") : QStringLiteral("CODRPR")),
                         {TabelasColigada(), codigo});
  } else if (relativa == QLatin1String("TMOV") || relativa == QLatin1String("TITMMOV")) {
    // TMOV and TITMMOV carry the key column themselves, so its value is read from the current row
    // and the optional table is queried directly. An empty value means no description.
    TDataSet* origem = relativa == QLatin1String("TMOV") ? d.DataSet(pfTMOV) : d.DataSet(pfTITMMOV);
    const QString valor = TabelasTexto(TabelasCampoDe(origem, chave.toLatin1().constData()));
    if (valor.isEmpty())
      return;
    texto = TabelasDescricao(
        QStringLiteral("select DESCRICAO from %1 where CODCOLIGADA = :1 and %2 = :2").arg(tabela, chave),
        {TabelasColigada(), valor});
  } else {
    return;
  }
  ResultadoTexto(R, texto);
}

}  // namespace

// Adds each function to the map under the code formulas use, replacing an entry that already has
// that code. A new reader becomes callable only once it is listed here, with the signature of
// TTabelasFuncao.
void CallbacksTabelasMovimento(TCallbacksMovimento& C)
{
  struct TRegistro {
    const char* Codigo;
    TTabelasFuncao Funcao;
  };
  static const TRegistro funcoes[] = {
      {"TABMOV", TabMov},
      {"TABITM", TabItm},
      {"TABITMCNT", TabItmCnt},
      {"TABPRD", TabPrd},
      {"TABPRDLOC", TabPrdLoc},
      {"TABPRDLOCGERAL", TabPrdLocGeral},
      {"TABPRDCUSTOFILIAL", TabPrdCustoFilial},
      {"TABPRDCUSTOGERALFILIAL", TabPrdCustoGeralFilial},
      {"TABLAN", TabLan},
      {"DTABLCT", DTabLct},
      {"NTABLCT", NTabLct},
      {"TABFAT", TabFat},
      {"TABNAT", TabNat},
      {"TABNATITEM", TabNatItem},
      {"TABNATMOV", TabNatMov},
      {"TABCLIFOR", TabCliFor},
      {"TABCFOCOMPL", TabCfoCompl},
      {"TABCFODEF", TabCfoDef},
      {"TABPRDCFO", TabPrdCfo},
      {"TABPRDCFOCOMPL", TabPrdCfoCompl},
      {"TABTRBECF", TabTrbEcf},
      {"TABRELSLD", TabRelSld},
      {"TABCONDPAGTO", TabCondPagto},
      {"TABRPR", TabRpr},
      {"TABPAGTO", TabPagto},
      {"TABMEIOPAGTO", TabMeioPagto},
      {"TABMOVRATCCU", TabMovRatCcu},
      {"TABMOVRATDEP", TabMovRatDep},
      {"TABMOVCOMPL", TabMovCompl},
      {"TABITMMOVCOMPL", TabItmMovCompl},
      {"TABITMMOVFISCAL", TabItmMovFiscal},
      {"TABPRDCOMPL", TabPrdCompl},
      {"TABINI", TabIni},
      {"TABFIM", TabFim},
      {"TABAVANCA", TabAvanca},
      {"TABVOLTA", TabVolta},
      {"TABIRINI", TabIrIni},
      {"TABIRFIM", TabIrFim},
      {"CAMPONULO", CampoNulo},
      {"DESCTBNPCN", DescTbNPcn},
  };
  for (const TRegistro& r : funcoes)
    C[QString::fromLatin1(r.Codigo)] = TCallbackFormula(r.Funcao);
}
