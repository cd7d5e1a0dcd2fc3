/*
 * Supplies the formula callbacks for dates, small texts and reserved codes, which
 * CallbacksDatasTextosMovimento puts into the map it is given. The callbacks that read the
 * movement first request the TMOV role and only then take the dataset from the running formula's
 * snapshot. Dates pass through the short date text and back, so they carry no time of day.
 * Reserved codes are found by their catalogue description and answer according to their declared
 * result type.
 */
#include "MDFuncoesMovimento.h"
#include "QXSBDE.h"
#include "QXSFormat.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <algorithm>
#include <cmath>

namespace {

const QString DatasTextosAImplementar = QStringLiteral("A Implementar");

void DatasTextosConcat2(TValorFormula& R, const TValorFormula* P, int)
{
  const QString nome = QStringLiteral("CONCAT2");
  if (!ConfereTipoParametro(nome, P, R, tpString, 0) || !ConfereTipoParametro(nome, P, R, tpString, 1)) {
    // The failed check left the number 0 in R; this turns it into an empty text, so the function
    // gives a text on this path too.
    ResultadoTexto(R, QString());
    return;
  }
  ResultadoTexto(R, (TextoDoValor(P[0]) + QLatin1Char(' ') + TextoDoValor(P[1])).left(255));
}

// Round half to even, as the rounding of whole numbers does.
qint64 DatasTextosArredonda(double Valor) { return qint64(std::nearbyint(Valor)); }

// Pads a whole number with zeros through a format built at run time: values 2.5 and 3.5 round to 2
// and 4, which gives the format %04ld applied to 2. A parameter of the wrong type leaves the 0 set
// by the check.
void DatasTextosIntToStrFormat(TValorFormula& R, const TValorFormula* P, int)
{
  const QString nome = QStringLiteral("INTTOSTRFORMAT");
  if (!ConfereTipoParametro(nome, P, R, tpValor, 0) || !ConfereTipoParametro(nome, P, R, tpValor, 1))
    return;
  const qint64 valor = DatasTextosArredonda(P[0].Numero);
  // a formula's text holds 255 characters: no wider padding
  const qint64 largura = std::clamp<qint64>(DatasTextosArredonda(P[1].Numero), 0, 255);
  ResultadoTexto(R, FormatExt(QStringLiteral("%0") + QString::number(largura) + QStringLiteral("ld"), {valor}));
}

// A date column of the movement: its date written and read in the short date format
// (a time of day does not lose the date); NULL gives the empty date.
void DatasTextosDataMovimento(const char* Coluna, TValorFormula& R)
{
  PedeDataSets(ppTMOV);
  // Set before the lookups, so a closed dataset, an absent column, a NULL or a text that does not
  // parse all end as the empty date.
  R = ValorData(0);
  TDataSet* mov = DadosFormula().DataSet(pfTMOV);
  TField* f = mov && mov->Active() ? mov->FindField(QString::fromLatin1(Coluna)) : nullptr;
  if (!f || f->IsNull())
    return;
  const QString texto = FormataDataCurta(DateToDataPacked(f->AsDateTime())).left(255);
  TDataPacked d = 0;
  if (ParseDataShortFormat(texto, d) == 0)
    R = ValorData(d);
}

void DatasTextosTipoCliFor(TValorFormula& R)
{
  PedeDataSets(ppTMOV);
  TDataSet* mov = DadosFormula().DataSet(pfTMOV);
  TField* col = mov && mov->Active() ? mov->FindField(QStringLiteral("CODCOLCFO")) : nullptr;
  TField* cfo = mov && mov->Active() ? mov->FindField(QStringLiteral("CODCFO")) : nullptr;
  // The query runs even without an open movement, then with company 0 and an empty code. When no
  // row is found the default is a null QVariant, whose text is empty, so the answer is F.
  const QVariant cgc =
      ExecSQLValor(QStringLiteral("SELECT CGCCFO FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                   {col && !col->IsNull() ? col->AsInteger() : 0, cfo ? cfo->AsString() : QString()}, QVariant());
  ResultadoTexto(R, cgc.toString().contains(QLatin1Char('/')) ? QStringLiteral("J") : QStringLiteral("F"));
}

}  // namespace

TDataPacked DataDoSistema()
{
  TDataPacked d = 0;
  ParseDataShortFormat(FormataDataCurta(DateToDataPacked(QDate::currentDate())), d);
  return d;
}

void CallbacksDatasTextosMovimento(TCallbacksMovimento& C)
{
  C[QStringLiteral("DAT")] = TCallbackFormula([](TValorFormula& R) { R = ValorData(DataDoSistema()); });
  C[QStringLiteral("CONCAT2")] = TCallbackFormula(DatasTextosConcat2);
  C[QStringLiteral("INTTOSTRFORMAT")] = TCallbackFormula(DatasTextosIntToStrFormat);
  struct TDataMov {
    const char* Codigo;
    const char* Coluna;
  };
  static const TDataMov datas[] = {{"DEM", "DATAEMISSAO"}, {"DES", "DATASAIDA"},     {"DA1", "DATAEXTRA1"},
                                   {"DA2", "DATAEXTRA2"},  {"DOM", "DATAMOVIMENTO"}, {"DDC", "DATACANCELAMENTOMOV"}};
  for (const TDataMov& d : datas) {
    // Copies the pointer for the lambda to capture by value; it points to a string literal, so it
    // stays valid after the loop.
    const char* coluna = d.Coluna;
    C[QString::fromLatin1(d.Codigo)] =
        TCallbackFormula([coluna](TValorFormula& R) { DatasTextosDataMovimento(coluna, R); });
  }
  C[QStringLiteral("TIPOCLIFOR")] = TCallbackFormula(DatasTextosTipoCliFor);

  // reserved codes: one answer per result type
  const TCallbackFormula numero([](TValorFormula& R) { R = ValorNumero(0); });
  const TCallbackFormula texto([](TValorFormula& R) { ResultadoTexto(R, DatasTextosAImplementar); });
  const TCallbackFormula data([](TValorFormula& R) { R = ValorData(DataDoSistema()); });
  // Runs after the assignments above, so a reserved code replaces an entry already stored under
  // the same code.
  for (const TFuncaoMovimento& f : CatalogoFuncoesMovimento()) {
    if (qstrcmp(f.Descricao, "A Implementar") != 0)
      continue;
    const QString codigo = QString::fromLatin1(f.Codigo);
    switch (f.Resultado) {
    case tpValor: C[codigo] = numero; break;
    case tpData: C[codigo] = data; break;
    default: C[codigo] = texto; break;
    }
  }
}
