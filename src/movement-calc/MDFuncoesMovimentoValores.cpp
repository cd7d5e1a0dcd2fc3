/*
 * Computes the tax, value, apportionment and commission figures that movement formulas ask for by
 * function code. A registration routine at the end fills a map from code to callback; when a
 * formula calls a code, its callback typically requests the dataset roles it needs, reads their
 * current rows through small readers that tolerate missing data, and puts the answer in R. The
 * request has to come before the role is read. The roles are shared state, so walks over the items
 * give back the cursor and edit state, and re-filtering the item taxes gives back the filter as
 * well. Decimal counts come from the general parameters and are read when a formula runs.
 */
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDFORMULTabela.h"
#include "MDFuncoesMovimento.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "PEuMoeda.h"
#include "PEuUtil.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <cmath>
#include <map>

// Tax, value, apportionment and commission functions of movement formulas.

namespace {

// --- shared helpers

TCacheParItemGerais* ValoresPar() { return ParametrosGeraisAtuais(); }
// Without a parameter object, values and taxes fall back to 2 decimals, while the balance, weight
// and cost helpers below fall back to 4.
int ValoresDecValores() { return ValoresPar() ? ValoresPar()->NumDecValores() : 2; }
int ValoresDecTributos() { return ValoresPar() ? ValoresPar()->NumDecTributos() : 2; }
int ValoresDecSaldo() { return ValoresPar() ? ValoresPar()->NumDecSaldo() : 4; }
int ValoresDecPeso() { return ValoresPar() ? ValoresPar()->NumDecPeso() : 4; }
int ValoresDecCusto() { return ValoresPar() ? ValoresPar()->NumDecCusto() : 4; }

// The first column of a query's first row as a number; no row or NULL gives 0.
double ValoresConsultaNumero(const QString& SQL, const QVariantList& Valores)
{
  // The values are bound in list order, so that order must follow the placeholders in the
  // statement.
  auto q = OpenSQLQuery(SQL, Valores);
  return q->IsEmpty() || q->FieldCount() == 0 || q->Fields(0)->IsNull() ? 0.0 : q->Fields(0)->AsFloat();
}

double ValoresArred(int Decimais, double Valor) { return ArredondaValorParametro(Decimais, Valor).ToDouble(); }

// Gives the dataset that plays a role in the current formula context. The result can be null or
// closed, which is why the readers below go through ValoresAtivo.
TDataSet* ValoresPapel(TPapelFormula P) { return DadosFormula().DataSet(P); }

bool ValoresAtivo(TDataSet* D) { return D && D->Active(); }

// A null dataset, a closed one and an unknown column all end up as nullptr here. The number, text
// and integer readers turn that into 0 or an empty string, so callers need no checks of their own.
TField* ValoresCampo(TDataSet* D, const QString& Nome) { return ValoresAtivo(D) ? D->FindField(Nome) : nullptr; }

double ValoresNumero(TDataSet* D, const QString& Nome)
{
  TField* f = ValoresCampo(D, Nome);
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

QString ValoresTexto(TDataSet* D, const QString& Nome)
{
  TField* f = ValoresCampo(D, Nome);
  return f ? f->AsString() : QString();
}

int ValoresInteiro(TDataSet* D, const QString& Nome)
{
  TField* f = ValoresCampo(D, Nome);
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// An insert counts as editing too. Callers use this to decide whether moving the cursor would
// disturb work in progress on the row.
bool ValoresEditando(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

QString ValoresCodTmv() { return ValoresTexto(ValoresPapel(pfTMOV), QStringLiteral("CODTMV")); }

// Looks the type up by the code in the movement header, so the header role must have been
// requested first. Returns nullptr without a cache or a code; the two parameter readers below
// accept that.
TTMV* ValoresTipo()
{
  const QString cod = ValoresCodTmv();
  TCacheTMV* c = CacheTMV();
  return c && !cod.isEmpty() ? c->GetTMV(cod) : nullptr;
}

// An integer parameter of the movement's type; 0 without type or column.
int ValoresParTipo(TTMV* Tipo, const QString& Nome)
{
  TTMVItem* i = Tipo ? Tipo->ProcuraCampo(Nome) : nullptr;
  if (!i || i->Nulo())
    return 0;
  // A parameter whose content is not an integer counts as 0, the same as an absent one. Callers
  // compare the result with 1 or 2, so 0 means the option is off.
  try {
    return i->GetAsInteger();
  } catch (const Exception&) {
    return 0;
  }
}

QString ValoresParTipoTexto(TTMV* Tipo, const QString& Nome)
{
  TTMVItem* i = Tipo ? Tipo->ProcuraCampo(Nome) : nullptr;
  return i ? i->GetAsString() : QString();
}

QString ValoresParamTexto(const TValorFormula* P, int I)
{
  // Arguments are not converted between types: a number passed where text is expected reads as an
  // empty string, and the numeric reader likewise gives 0 for text.
  return P && P[I].Tipo == tvfTexto ? TextoDoValor(P[I]) : QString();
}
double ValoresParamNumero(const TValorFormula* P, int I) { return P && P[I].Tipo == tvfNumero ? P[I].Numero : 0.0; }

// Keeps a dataset's position (and edit state) and gives it back, ignoring errors.
class TValoresPosicao {
public:
  explicit TValoresPosicao(TDataSet* D) : FD(D)
  {
    // A closed dataset has no position to keep, so the bookmark stays empty and the edit flag
    // stays false.
    if (ValoresAtivo(FD)) {
      FEditando = ValoresEditando(FD);
      FMarca = FD->GetBookmark();
    }
  }
  ~TValoresPosicao() { Volta(); }
  // Can be called before the object goes out of scope, when later code needs the original row
  // back. FVoltou then turns the destructor's call into a no-op, so the cursor is not moved a
  // second time.
  void Volta()
  {
    if (!ValoresAtivo(FD) || FVoltou)
      return;
    FVoltou = true;
    try {
      // The row comes first and the edit state second, because Edit acts on the current record.
      // Reversed, the wrong row would be opened for editing and the move would end that edit.
      if (!FMarca.isEmpty() && FD->BookmarkValid(FMarca))
        FD->GotoBookmark(FMarca);
      if (FEditando)
        FD->Edit();
    } catch (const Exception&) {
    }
  }

private:
  // Not owned; the dataset must outlive this object.
  TDataSet* FD;
  TBookmark FMarca;
  bool FEditando = false;
  bool FVoltou = false;
};

// Every item of the item role from the first, then back to the current one.
template <typename F> void ValoresPercorreItens(TDataSet* Itens, F Cada)
{
  // Cada runs with Itens placed on the row to handle and must leave the cursor there, since the
  // loop advances from wherever it stands. The position object restores the original row even if
  // Cada throws.
  if (!ValoresAtivo(Itens))
    return;
  TValoresPosicao pos(Itens);
  Itens->First();
  while (!Itens->Eof()) {
    Cada();
    Itens->Next();
  }
}

// --- tax functions

bool ValoresEhTributo(TDataSet* D, const QString& Cod)
{
  // The argument is trimmed and case is ignored, so " iss" finds a row holding "ISS".
  return ValoresTexto(D, QStringLiteral("CODTRB")).compare(Cod.trimmed(), Qt::CaseInsensitive) == 0;
}

// The current item's row of the tax in the item-tax role; nullptr when absent.
TDataSet* ValoresTributoItem(const QString& Cod)
{
  // The answer is given through the cursor: on success the role is left on the row that was found,
  // and the caller reads columns from it straight away. Both the code and the item number must
  // match, so a role holding rows of several items still yields the current item's tax.
  PedeDataSets(ppTITMMOV | ppTTRBITMMOV);
  TDataSet* t = ValoresPapel(pfTTRBITMMOV);
  if (!ValoresAtivo(t))
    return nullptr;
  const int item = ValoresInteiro(ValoresPapel(pfTITMMOV), QStringLiteral("NSEQITMMOV"));
  for (t->First(); !t->Eof(); t->Next())
    if (ValoresEhTributo(t, Cod) && ValoresInteiro(t, QStringLiteral("NSEQITMMOV")) == item)
      return t;
  return nullptr;
}

void ValoresLeTributoItem(TValorFormula& R, const TValorFormula* P, const char* Coluna, int Decimais)
{
  // Set first, so a tax the item does not have reads as 0 and not as an error.
  R = ValorNumero(0);
  if (TDataSet* t = ValoresTributoItem(ValoresParamTexto(P, 0)))
    R = ValorNumero(ValoresArred(Decimais, ValoresNumero(t, QString::fromLatin1(Coluna))));
}

// The first movement-tax row of the code, walked from the first row; nullptr when absent.
TDataSet* ValoresTributoMov(const QString& Cod)
{
  // As with the item taxes, the returned dataset is positioned on the match. If a code occurs in
  // more than one row, the first one wins.
  PedeDataSets(ppTTRBMOV);
  TDataSet* t = ValoresPapel(pfTTRBMOV);
  if (!ValoresAtivo(t))
    return nullptr;
  for (t->First(); !t->Eof(); t->Next())
    if (ValoresEhTributo(t, Cod))
      return t;
  return nullptr;
}

void ValoresLeTributoMov(TValorFormula& R, const TValorFormula* P, const char* Coluna, int Decimais)
{
  R = ValorNumero(0);
  if (TDataSet* t = ValoresTributoMov(ValoresParamTexto(P, 0)))
    R = ValorNumero(ValoresArred(Decimais, ValoresNumero(t, QString::fromLatin1(Coluna))));
}

// Sum of VALOR of every row from the first (of the code, when one is given).
double ValoresSomaValor(TDataSet* t, const QString* Cod)
{
  // Rows are rounded before they are added, so the total agrees with the sum of the rounded rows.
  // With 2 decimals, two rows of 0.014 give 0.01 + 0.01 = 0.02, whatever 0.028 would round to. A
  // null Cod takes every row. The cursor is left at the end.
  double soma = 0;
  if (!ValoresAtivo(t))
    return 0;
  for (t->First(); !t->Eof(); t->Next())
    if (!Cod || ValoresEhTributo(t, *Cod))
      soma += ValoresArred(ValoresDecTributos(), ValoresNumero(t, QStringLiteral("VALOR")));
  return soma;
}

// Re-filters the item-tax role while a sum runs and puts it back afterwards: the
// context's own table is filtered by the database with bound values.
class TValoresFiltroTributos {
public:
  // D must not be null. FTabela is set when D is the formula context's own table type and decides
  // between the two ways of filtering and restoring. MantemFiltrado matters for other datasets
  // alone: it leaves their filter switched on at the end even if it was off before.
  TValoresFiltroTributos(TDataSet* D, bool MantemFiltrado)
      : FD(D), FTabela(qobject_cast<TTabelaFormula*>(D)), FMantemFiltrado(MantemFiltrado)
  {
    // The current conditions have to be copied here, before the first call to Filtra puts others
    // in their place.
    if (FTabela)
      FCondicoes = FTabela->Condicoes;
    FAberto = D->Active();
    FFiltro = D->Filter();
    FFiltrado = D->Filtered();
    FEditando = ValoresEditando(D);
    // An empty dataset has no record to mark; the empty bookmark tells the destructor to skip
    // repositioning.
    if (FAberto && !D->IsEmpty())
      FMarca = D->GetBookmark();
  }
  void Filtra(const TFiltroFormula& Filtro)
  {
    // Can be called repeatedly, once per item for instance. The saved state belongs to the
    // constructor, so later calls do not overwrite it.
    if (FTabela)
      RefiltraFormula(FD, Filtro);
    else
      FiltraAbertoFormula(FD, Filtro);
  }
  ~TValoresFiltroTributos()
  {
    // An exception leaving a destructor ends the program in C++, so errors while restoring are
    // swallowed here.
    try {
      if (FTabela) {
        // The conditions are applied by the database, so the table is closed, gets its old
        // conditions and filter back, and is then reopened to fetch the old rows. A table that was
        // closed at the start stays closed.
        FD->Close();
        FTabela->Condicoes = FCondicoes;
        FD->SetFilter(FFiltro);
        FD->SetFiltered(FFiltrado);
        if (FAberto)
          FD->Open();
      } else {
        // Filtering may have opened the dataset, so one that was closed at the start is closed
        // again.
        if (!FAberto)
          FD->Close();
        // The filter is switched off while its text changes, so the old text does not act until
        // the final state is set on the line after.
        FD->SetFiltered(false);
        FD->SetFilter(FFiltro);
        FD->SetFiltered(FMantemFiltrado || FFiltrado);
      }
      // The bookmark is tried once the old rows are back, because the marked row may have been
      // hidden by the last filter. Edit follows for the same reason as in TValoresPosicao.
      if (FAberto && !FMarca.isEmpty() && FD->BookmarkValid(FMarca))
        FD->GotoBookmark(FMarca);
      if (FAberto && FEditando)
        FD->Edit();
    } catch (const Exception&) {
    }
  }

private:
  // Not owned. FTabela below is the same object seen as the context's table type, or null.
  TDataSet* FD;
  TTabelaFormula* FTabela;
  bool FMantemFiltrado;
  bool FAberto = false, FFiltrado = false, FEditando = false;
  QString FFiltro;
  TFiltroFormula FCondicoes;
  TBookmark FMarca;
};

// The tax rows of a movement (of one item when Item is not 0).
TFiltroFormula ValoresFiltroItem(int Coligada, int IdMov, int Item)
{
  // The company and movement are part of the filter in both cases. Item 0 stands for "no item
  // condition", so it cannot be used to ask for rows whose item number is 0.
  TFiltroFormula f = {{QStringLiteral("CODCOLIGADA"), Coligada}, {QStringLiteral("IDMOV"), IdMov}};
  if (Item != 0)
    f.append({QStringLiteral("NSEQITMMOV"), Item});
  return f;
}

// Walks the items and, for each, the item-tax rows of that item.
template <typename F> void ValoresPercorreTributosItens(bool MantemFiltrado, F Cada)
{
  // Cada receives the tax dataset already filtered for the item, together with the item number,
  // and walks it to the end itself. It starts at the current row, without calling First.
  PedeDataSets(ppTITMMOV | ppTTRBITMMOV);
  TDataSet* itens = ValoresPapel(pfTITMMOV);
  TDataSet* trb = ValoresPapel(pfTTRBITMMOV);
  // The items must be open, but for the tax role it is enough to exist, since Filtra runs before
  // it is read.
  if (!ValoresAtivo(itens) || !trb)
    return;
  const int coligada = ColigadaContexto();
  // Created outside the walk, so the original state is saved once, before the first item's filter.
  // It is destroyed after ValoresPercorreItens has put the items back on their row, and only then
  // does the tax role get its old filter and position.
  TValoresFiltroTributos filtro(trb, MantemFiltrado);
  ValoresPercorreItens(itens, [&] {
    const int item = ValoresInteiro(itens, QStringLiteral("NSEQITMMOV"));
    filtro.Filtra(ValoresFiltroItem(coligada, ValoresInteiro(itens, QStringLiteral("IDMOV")), item));
    Cada(trb, item);
  });
}

void ValoresLBT(TValorFormula& R, const TValorFormula* P, int)
{
  const QString cod = ValoresParamTexto(P, 0);
  const int dec = ValoresDecTributos();
  double soma = 0;
  ValoresPercorreTributosItens(true, [&](TDataSet* t, int Item) {
    // Code and item are checked on the row again, so a row of another item would not enter the sum
    // even if the filter let it through.
    for (; !t->Eof(); t->Next())
      if (ValoresEhTributo(t, cod) && ValoresInteiro(t, QStringLiteral("NSEQITMMOV")) == Item)
        soma += ValoresArred(dec, ValoresNumero(t, QStringLiteral("BASEDECALCULO")));
  });
  R = ValorNumero(soma);
}

// For each item, adds the first tax and subtracts the second, but an item counts only if it has a
// positive value of the first. If item 1 has 10 and 4 and item 2 has just 3 of the second tax, the
// result is 6, because item 2 is left out altogether.
void ValoresVLTST(TValorFormula& R, const TValorFormula* P, int)
{
  const QString cod1 = ValoresParamTexto(P, 0), cod2 = ValoresParamTexto(P, 1);
  const int dec = ValoresDecTributos();
  double soma = 0;
  ValoresPercorreTributosItens(false, [&](TDataSet* t, int Item) {
    double dif = 0;
    bool tem = false;
    for (; !t->Eof(); t->Next()) {
      if (ValoresInteiro(t, QStringLiteral("NSEQITMMOV")) != Item)
        continue;
      const double v = ValoresArred(dec, ValoresNumero(t, QStringLiteral("VALOR")));
      // The first code is tested before the second, so when both arguments name the same tax a
      // positive row is added and not subtracted.
      if (ValoresEhTributo(t, cod1) && v > 0) {
        dif += v;
        tem = true;
      } else if (ValoresEhTributo(t, cod2)) {
        dif -= v;
      }
    }
    // dif may hold subtractions alone at this point; tem keeps such an item from lowering the
    // total.
    if (tem)
      soma += dif;
  });
  R = ValorNumero(soma);
}

// Reads the taxes of the whole movement in one pass instead of item by item. The movement number
// comes from the current item row. Rows with item number 0 are left out, so what remains is tax
// tied to an item.
void ValoresVTN(TValorFormula& R)
{
  PedeDataSets(ppTITMMOV | ppTTRBITMMOV);
  R = ValorNumero(0);
  TDataSet* trb = ValoresPapel(pfTTRBITMMOV);
  if (!trb)
    return;
  const int idmov = ValoresInteiro(ValoresPapel(pfTITMMOV), QStringLiteral("IDMOV"));
  // Must stay alive until the loop is done, since its destructor takes the filter away again.
  TValoresFiltroTributos filtro(trb, false);
  filtro.Filtra(ValoresFiltroItem(ColigadaContexto(), idmov, 0));
  double soma = 0;
  for (; !trb->Eof(); trb->Next())
    if (ValoresInteiro(trb, QStringLiteral("NSEQITMMOV")) != 0)
      soma += ValoresArred(ValoresDecTributos(), ValoresNumero(trb, QStringLiteral("VALOR")));
  R = ValorNumero(soma);
}

void ValoresAliqItmPProd(TValorFormula& R, const TValorFormula* P, int)
{
  const QString cod = ValoresParamTexto(P, 0);
  // A blank code is an error the formula's user gets to see, whereas a tax with no rate for the
  // product gives 0.
  if (cod.trimmed().isEmpty())
    throw Exception(QStringLiteral("Parâmetro contendo código do tributo deve ser preenchido!"));
  PedeDataSets(ppTITMMOV);
  TDataSet* itm = ValoresPapel(pfTITMMOV);
  R = ValorNumero(ValoresConsultaNumero(
      QStringLiteral(
          "select ALIQUOTA from TTRBPRD where CODCOLIGADA = :CODCOLIGADA and  IDPRD = :IDPRD and CODTRB = :CODTRB"),
      {ValoresInteiro(itm, QStringLiteral("CODCOLIGADA")), ValoresInteiro(itm, QStringLiteral("IDPRD")), cod}));
}

void ValoresExisteTributo(TValorFormula& R, const TValorFormula* P, int)
{
  R = ValorNumero(0);
  PedeDataSets(ppTMOV | ppTITMMOV);
  const QString cod = ValoresParamTexto(P, 0);
  const QString onde = ValoresParamTexto(P, 1).left(1).toUpper();
  QString sql;
  QVariantList valores = {ColigadaContexto(), cod};
  if (onde == QLatin1String("I") || onde == QLatin1String("M")) {
    sql = QStringLiteral(
        "SELECT CODTRB FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTRB = :2 AND ITEMOUMOVIMENTO = :3 "
        "AND CODTMV = :4");
    // These go after the company and the tax code, in the order of placeholders :3 and :4.
    valores << onde << ValoresCodTmv();
  } else if (onde == QLatin1String("P")) {
    sql = QStringLiteral("SELECT CODTRB FROM TTRBPRD WHERE CODCOLIGADA = :1 AND CODTRB = :2 AND IDPRD = :3");
    valores << ValoresInteiro(ValoresPapel(pfTITMMOV), QStringLiteral("IDPRD"));
  } else {
    return;
  }
  try {
    auto q = OpenSQLQuery(sql, valores);
    // Any row means yes. If the query fails with an Exception, the 0 set at the top stands, so the
    // formula sees "no tax" and not an error.
    R = ValorNumero(q->Eof() ? 0 : 1);
  } catch (const Exception&) {
  }
}

// --- header and item values

void ValoresColunaMov(const char* Coluna, int Decimais, TValorFormula& R)
{
  // A negative Decimais asks for the decimals of values, looked up at this moment. Other counts
  // are used as given, such as 2 for the percentages.
  PedeDataSets(ppTMOV);
  R = ValorNumero(ValoresArred(Decimais < 0 ? ValoresDecValores() : Decimais,
                               ValoresNumero(ValoresPapel(pfTMOV), QString::fromLatin1(Coluna))));
}

void ValoresColunaItem(const char* Coluna, int Decimais, TValorFormula& R)
{
  PedeDataSets(ppTITMMOVItem);
  R = ValorNumero(ValoresArred(Decimais, ValoresNumero(ValoresPapel(pfTITMMOV), QString::fromLatin1(Coluna))));
}

// The price decimals depend on the product and on the type's BUSCARPRECOEM parameter. Callers must
// therefore have requested both the header, which holds the type code, and the items.
int ValoresDecPreco()
{
  TDataSet* itm = ValoresPapel(pfTITMMOV);
  return CasasDecimaisPreco(ValoresInteiro(itm, QStringLiteral("IDPRD")),
                            ValoresParTipoTexto(ValoresTipo(), QStringLiteral("BUSCARPRECOEM")));
}

// Widens the display format of PRECOUNITARIO to the price decimals.
void ValoresAlargaFormato(int Decimais)
{
  // A side effect on the shared field: it changes how the price is shown, not its value. Masks are
  // compared by length and a longer one is kept, so the format does not shrink from one product to
  // the next.
  TField* f = ValoresCampo(ValoresPapel(pfTITMMOV), QStringLiteral("PRECOUNITARIO"));
  const QString mascara = FormatoCasasDecimais(Decimais);
  if (f && f->DisplayFormat.size() < mascara.size())
    f->DisplayFormat = mascara;
}

void ValoresKPU(TValorFormula& R)
{
  PedeDataSets(ppTMOV | ppTITMMOVItem);
  const int dec = ValoresDecPreco();
  ValoresAlargaFormato(dec);
  R = ValorNumero(ValoresArred(dec, ValoresNumero(ValoresPapel(pfTITMMOV), QStringLiteral("PRECOUNITARIO"))));
}

void ValoresVLRITEM(TValorFormula& R)
{
  PedeDataSets(ppTMOV | ppTITMMOVItem);
  TDataSet* itm = ValoresPapel(pfTITMMOV);
  const int dec = ValoresDecPreco();
  ValoresAlargaFormato(dec);
  // Quantity and price are rounded before they are multiplied, and the product is rounded again to
  // the price decimals. With 2 price decimals, 3 units at 0.3333 give 3 * 0.33 = 0.99, not a
  // result taken from 0.9999.
  const double q = ValoresArred(ValoresDecSaldo(), ValoresNumero(itm, QStringLiteral("QUANTIDADE")));
  const double p = ValoresArred(dec, ValoresNumero(itm, QStringLiteral("PRECOUNITARIO")));
  R = ValorNumero(ValoresArred(dec, q * p));
}

void ValoresKPUF(TValorFormula& R)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  const int dec = ValoresDecPreco();
  const double v = ValoresNumero(ValoresPapel(pfTITMMOV), QStringLiteral("PRECOUNITARIO"));
  // an explicit locale: the process-wide settings stay as they are
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  // Going through 15 significant digits removes binary noise before formatting:
  // 0.30000000000000004 becomes 0.3.
  const double limitado = std::stod(QString::number(v, 'g', 15).toStdString());
  // The result is text, not a number: 12345.5 with 2 decimals gives "R$ 12.345,50". A negative
  // decimal count is treated as 0.
  ResultadoTexto(R, (QStringLiteral("R$ ") + br.toString(limitado, 'f', qMax(dec, 0))).trimmed());
}

// The item's discount (Uso 1) or expense (Uso 2) with the operational values the type
// assigns to it.
void ValoresDescDesp(const char* Coluna, int Uso, TValorFormula& R)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  TDataSet* itm = ValoresPapel(pfTITMMOV);
  TTMV* tipo = ValoresTipo();
  double v = ValoresNumero(itm, QString::fromLatin1(Coluna));
  // The type says what each operational value is for: 1 makes it a discount, 2 an expense. With a
  // discount of 10, VALOROPFRM1 of 2 and USAVALOROPFRM1 equal to 1, KDE gives 12 and KDS ignores
  // the 2. Rounding happens once, on the sum.
  if (ValoresParTipo(tipo, QStringLiteral("USAVALOROPFRM1")) == Uso)
    v += ValoresNumero(itm, QStringLiteral("VALOROPFRM1"));
  if (ValoresParTipo(tipo, QStringLiteral("USAVALOROPFRM2")) == Uso)
    v += ValoresNumero(itm, QStringLiteral("VALOROPFRM2"));
  R = ValorNumero(ValoresArred(ValoresDecValores(), v));
}

void ValoresFATCONV(TValorFormula& R)
{
  PedeDataSets(ppTITMMOV);
  TDataSet* itm = ValoresPapel(pfTITMMOV);
  // Already the answer when the item is in the product's control unit; the factor queries below
  // are then skipped.
  R = ValorNumero(1);
  const QString controle =
      ExecSQLValor(QStringLiteral("select CODUNDCONTROLE from TPRD where CODCOLIGADA=:1 and IDPRD = :p1"),
                   {ColigadaContexto(), ValoresInteiro(itm, QStringLiteral("IDPRD"))}, QVariant())
          .toString();
  const QString und = ValoresTexto(itm, QStringLiteral("CODUND"));
  if (und == controle)
    return;
  // A unit that is unknown or has factor 0 counts as 1, which also keeps the division below from
  // dividing by zero. An item unit of factor 12 against a control unit of factor 1 gives 12.
  auto fator = [](const QString& Und) {
    const double f =
        ValoresConsultaNumero(QStringLiteral("select FATORCONVERSAO from TUND where CODUND = :codigo"), {Und});
    return f == 0 ? 1.0 : f;
  };
  R = ValorNumero(ValoresArred(ValoresDecSaldo(), fator(und) / fator(controle)));
}

void ValoresPRE(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTPRD);
  R = ValorNumero(0);
  const double n = ValoresParamNumero(P, 0);
  // The number becomes part of a column name, PRECO1 to PRECO5, so fractions and values out of
  // range give 0. A text argument reads as 0 and ends here too.
  if (n != std::trunc(n) || n < 1 || n > 5)
    return;
  R = ValorNumero(
      ValoresArred(ValoresDecValores(), ValoresNumero(ValoresPapel(pfTPRD), QStringLiteral("PRECO%1").arg(int(n)))));
}

// The sign of the type's effect on balance n ("A" 1, "D" -1, else 0); only balances 1 to
// 10 form a column name.
int ValoresEfeito(const char* Prefixo, double Numero)
{
  // Fractions are cut off, so 2.9 means balance 2. The range test is written as a negation so that
  // a NaN fails it as well.
  const double n = std::trunc(Numero);
  if (!(n >= 1 && n <= 10))
    return 0;
  const QString coluna = QString::fromLatin1(Prefixo) + QString::number(int(n));
  try {
    // The whole row is fetched and the column looked up by name in the result, so a balance
    // without a column gives 0 instead of a failed statement.
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM TITMTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                          {ColigadaContexto(), ValoresCodTmv()});
    TField* f = q->FindField(coluna);
    if (q->Eof() || !f)
      return 0;
    const QString v = f->AsString();
    return v.startsWith(QLatin1Char('A')) ? 1 : v.startsWith(QLatin1Char('D')) ? -1 : 0;
  } catch (const Exception&) {
    return 0;
  }
}

void ValoresKQN(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  // The quantity takes the sign of the effect: 5 units on a balance marked "D" give -5, and a
  // balance with no effect gives 0.
  const int sinal = ValoresEfeito("EFEITOSALDOA", ValoresParamNumero(P, 0));
  R = ValorNumero(
      ValoresArred(ValoresDecPeso(), ValoresNumero(ValoresPapel(pfTITMMOV), QStringLiteral("QUANTIDADE")) * sinal));
}

void ValoresEFI(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV);
  R = ValorNumero(ValoresEfeito("EFEITOSALDOA", ValoresParamNumero(P, 0)));
}

void ValoresEFF(TValorFormula& R, const TValorFormula* P, int)
{
  PedeDataSets(ppTMOV);
  const double n = ValoresParamNumero(P, 0);
  // EFEITOSALDOB is consulted for balance 2 alone; other numbers give 0 without a query.
  R = ValorNumero(std::trunc(n) == 2 ? ValoresEfeito("EFEITOSALDOB", n) : 0);
}

// Totals of the items of a kind ("S" services, "P" products); Base: the service tax base.
double ValoresTotalTipo(const QString& Tipo, bool Base)
{
  PedeDataSets(ppTMOV | ppTITMMOV);
  TDataSet* itm = ValoresPapel(pfTITMMOV);
  TTMV* tipo = ValoresTipo();
  // The type's parameters do not change from item to item, so they are read once before the walk.
  const int uso1 = ValoresParTipo(tipo, QStringLiteral("USAVALOROPFRM1"));
  const int uso2 = ValoresParTipo(tipo, QStringLiteral("USAVALOROPFRM2"));
  const int dec = ValoresDecValores();
  double soma = 0;
  ValoresPercorreItens(itm, [&] {
    const TCacheProdutoItem* p = GetProdutoCache(ValoresInteiro(itm, QStringLiteral("IDPRD")));
    // Leaves the lambda, not the function: items of another kind, or whose product is not in the
    // cache, are passed over and the walk goes on.
    if (!p || p->Tipo != Tipo)
      return;
    double op = 0;
    // Use 1 is a discount and lowers the item, use 2 is an expense and raises it; other uses leave
    // it alone. The second operational value is added on top in the same way.
    if (uso1 == 1 || uso1 == 2)
      op = uso1 == 1 ? -ValoresNumero(itm, QStringLiteral("VALOROPFRM1"))
                     : ValoresNumero(itm, QStringLiteral("VALOROPFRM1"));
    if (uso2 == 1 || uso2 == 2)
      op += uso2 == 1 ? -ValoresNumero(itm, QStringLiteral("VALOROPFRM2"))
                      : ValoresNumero(itm, QStringLiteral("VALOROPFRM2"));
    // Price 10, quantity 2, discount 1, expense 3 and op -0.5 give 20 - 1 + 3 - 0.5 = 21.5.
    const double v =
        ValoresNumero(itm, QStringLiteral("PRECOUNITARIO")) * ValoresNumero(itm, QStringLiteral("QUANTIDADE")) -
        ValoresNumero(itm, QStringLiteral("VALORDESC")) + ValoresNumero(itm, QStringLiteral("VALORDESP")) + op;
    if (!Base) {
      soma += ValoresArred(dec, v);
      return;
    }
    // A percentage of the item value: 200 with 40 here adds 80 to the base. The rounding is per
    // item, as in the branch above.
    const double deducao = p->DeducaoIrrf.ToDouble();
    soma += ValoresArred(dec, v * deducao / 100);
  });
  return soma;
}

void ValoresTVIM(TValorFormula& R, const TValorFormula* P, int)
{
  // Past this check the first argument is known to be text, which the read of P[0] below relies
  // on.
  if (!ConfereTipoParametro(QStringLiteral("TVIM"), P, R, tpString, 0))
    return;
  PedeDataSets(ppTITMMOV);
  TDataSet* itm = ValoresPapel(pfTITMMOV);
  R = ValorNumero(0);
  if (!ValoresAtivo(itm))
    return;
  // the column is one of the item's, or the dataset's error
  TField* f = itm->FieldByName(TextoDoValor(P[0]).trimmed());
  const int dec = ValoresDecValores();
  double soma = 0;
  // The field object is resolved once before the walk and reads whichever row is current. NULL
  // counts as 0.
  ValoresPercorreItens(itm, [&] { soma += ValoresArred(dec, f->IsNull() ? 0.0 : f->AsCurrency().ToDouble()); });
  R = ValorNumero(soma);
}

void ValoresVRP(TValorFormula& R)
{
  PedeDataSets(ppTMOV);
  const int idmov = ValoresInteiro(ValoresPapel(pfTMOV), QStringLiteral("IDMOV"));
  const int col = ColigadaContexto();
  // UNION removes repeated rows, so a payment returned by both selects is summed once. The company
  // and movement are bound twice because the two halves have their own placeholders.
  auto q = OpenSQLQuery(
      QStringLiteral(
          "SELECT C.TIPOFORMAPAGTO, A.* FROM TPAGTO A INNER JOIN TMOVPAGTO B ON B.CODCOLIGADA = A.CODCOLIGADA AND "
          "B.IDSEQPAGTO = A.IDSEQPAGTO INNER JOIN TFORMAPAGTO C ON C.CODCOLIGADA = A.CODCOLIGADA AND C.IDFORMAPAGTO = "
          "A.IDFORMAPAGTO WHERE B.CODCOLIGADA = :1 AND B.IDMOV = :2 "
          "UNION "
          "SELECT C.TIPOFORMAPAGTO, A.* FROM TPAGTO A INNER JOIN TMOVPAGTO B ON B.CODCOLIGADA = A.CODCOLIGADA AND "
          "B.IDSEQPAGTO = A.IDSEQPAGTO INNER JOIN TFORMAPAGTO C ON C.CODCOLIGADA = A.CODCOLIGADA AND C.IDFORMAPAGTO = "
          "A.IDFORMAPAGTO INNER JOIN FLAN D ON D.CODCOLIGADA = A.CODCOLIGADA AND D.IDLAN = A.IDLAN WHERE "
          "B.CODCOLIGADA = :3 AND B.IDMOV = :4"),
      {col, idmov, col, idmov});
  double soma = 0;
  for (; !q->Eof(); q->Next()) {
    // Payment forms of type 6 stay out of the total.
    if (ValoresInteiro(q.get(), QStringLiteral("TIPOFORMAPAGTO")) == 6)
      continue;
    const double v = ValoresNumero(q.get(), QStringLiteral("VALOR"));
    // "C" adds; any other mark, an empty one included, subtracts. The result can therefore be
    // negative.
    soma += ValoresTexto(q.get(), QStringLiteral("DEBITOCREDITO")) == QLatin1String("C") ? v : -v;
  }
  R = ValorNumero(soma);
}

void ValoresARREDVALOR(TValorFormula& R, const TValorFormula* P, int)
{
  const double v = ValoresParamNumero(P, 0);
  R = ValorNumero(v);
  try {
    // The value goes to 4 decimals before the requested count is applied, so 1.23456 enters the
    // second step as 1.2346.
    const double quatro = ArredondaDecimal(4, v);
    R = ValorNumero(ArredondaOuTruncaValor(int(std::trunc(ValoresParamNumero(P, 1))), true, quatro).ToDouble());
  } catch (const Exception&) {
    // If rounding fails, the formula gets its own value back unchanged. TRUNCVALOR does the same,
    // but cuts the value directly with no first rounding.
    R = ValorNumero(v);
  }
}

void ValoresTRUNCVALOR(TValorFormula& R, const TValorFormula* P, int)
{
  const double v = ValoresParamNumero(P, 0);
  R = ValorNumero(v);
  try {
    R = ValorNumero(TruncaDouble(v, int(std::trunc(ValoresParamNumero(P, 1)))));
  } catch (const Exception&) {
    R = ValorNumero(v);
  }
}

// --- apportionment and commission

void ValoresRateioMov(TValorFormula& R, const TValorFormula* P, int Decimais)
{
  R = ValorNumero(0);
  PedeDataSets(ppTMOV | ppTITMMOV);
  TDataSet* mov = ValoresPapel(pfTMOV);
  TDataSet* itm = ValoresPapel(pfTITMMOV);
  const QString coluna = ValoresParamTexto(P, 0).trimmed();
  // The header is searched first and the fiscal role second. A column found in neither raises an
  // error; this happens outside the try block, so the formula's user sees it, while later failures
  // become 0.
  TField* campo = ValoresCampo(mov, coluna);
  if (!campo)
    campo = ValoresCampo(ValoresPapel(pfTMOVFISCAL), coluna);
  if (!campo)
    throw EDatabaseError(QStringLiteral("Coluna '%1' não existe na tabela %2").arg(coluna, QStringLiteral("TMOV")));
  const double V = campo->IsNull() ? 0.0 : campo->AsCurrency().ToDouble();
  // Finding out whether this is the last item means moving the cursor, which would end an edit in
  // progress. The result stays 0 in that case.
  if (!ValoresAtivo(itm) || ValoresEditando(itm))
    return;
  try {
    TValoresPosicao pos(itm);
    // The item is the last one if a step forward reaches the end. The cursor has to return before
    // parte reads the item, hence the explicit Volta.
    itm->Next();
    const bool ultimo = itm->Eof();
    pos.Volta();
    const double B = ValoresNumero(mov, QStringLiteral("ValorBrutoInterno"));
    // The gross value is the divisor, so zero, negative or NaN ends here with a result of 0.
    if (!(B > 0))
      return;
    // The current item's share by gross value: to spread 10 over a gross of 30, an item of 3 * 5 =
    // 15 gets 10 * 15 / 30 = 5. It reads the row under the cursor, so it also serves the walk
    // below.
    auto parte = [&] {
      return ArredondaValorParametro(Decimais, V *
                                                   (ValoresNumero(itm, QStringLiteral("PRECOUNITARIO")) *
                                                    ValoresNumero(itm, QStringLiteral("QUANTIDADE"))) /
                                                   B)
          .ToDouble();
    };
    if (!ultimo) {
      R = ValorNumero(parte());
      return;
    }
    // The last item takes what the others leave, so the shares add up to V. Spreading 100 over
    // three equal items with 2 decimals gives 33.33, 33.33 and 33.34. The bookmark identifies this
    // item during the walk so it can be left out of the sum.
    const TBookmark atual = itm->GetBookmark();
    double outros = 0;
    ValoresPercorreItens(itm, [&] {
      if (itm->CompareBookmarks(itm->GetBookmark(), atual) != 0)
        outros += parte();
    });
    // Subtracting as Currency keeps binary fractions out of the remainder.
    R = ValorNumero((Currency(V) - Currency(outros)).ToDouble());
  } catch (const Exception&) {
    R = ValorNumero(0);
  }
}

void ValoresRATEIOVALORMOV(TValorFormula& R, const TValorFormula* P, int)
{
  ValoresRateioMov(R, P, ValoresDecValores());
}

void ValoresRATEIOVALORMOVARRED(TValorFormula& R, const TValorFormula* P, int)
{
  // The second argument sets the decimals of the shares. The last item still receives the
  // remainder, as with the fixed decimals.
  ValoresRateioMov(R, P, int(std::trunc(ValoresParamNumero(P, 1))));
}

// Share of a value within the items whose column (of the item or of its product) is in
// the list.
void ValoresRateioCond(TValorFormula& R, const TValorFormula* P, bool DoProduto)
{
  R = ValorNumero(0);
  PedeDataSets(ppTPRD | ppTMOV | ppTITMMOV);
  TDataSet* itm = ValoresPapel(pfTITMMOV);
  if (!ValoresAtivo(itm))
    return;
  const double valor = ValoresParamNumero(P, 0);
  const QString coluna = ValoresParamTexto(P, 1).trimmed();
  QSet<QString> lista;
  // Semicolons and blanks both separate, so "A;B C" holds A, B and C. Empty pieces are dropped,
  // which means an item whose column is empty is never in the list. Matching is exact, including
  // case.
  for (const QString& e : ValoresParamTexto(P, 2).split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts))
    lista << e;
  // Remembers the group per product, so several items of one product, and the current item when it
  // is checked again at the end, cost a single query.
  std::map<int, QString> doProduto;
  try {
    auto grupo = [&]() -> QString {
      if (!DoProduto)
        return itm->FieldByName(coluna)->AsString();
      const int id = ValoresInteiro(itm, QStringLiteral("IDPRD"));
      if (auto i = doProduto.find(id); i != doProduto.end())
        return i->second;
      // the column must be one of the product's: it never enters the statement
      auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM TPRD WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"),
                            {ColigadaContexto(), id});
      TField* f = q->FindField(coluna);
      if (!f)
        throw EDatabaseError(QStringLiteral("Coluna '%1' não existe na tabela %2").arg(coluna, QStringLiteral("TPRD")));
      const QString g = q->Eof() || f->IsNull() ? QString() : f->AsString();
      doProduto[id] = g;
      return g;
    };
    auto valorItem = [&] {
      return (Currency(ValoresNumero(itm, QStringLiteral("QUANTIDADE"))) *
              Currency(ValoresNumero(itm, QStringLiteral("PRECOUNITARIO"))))
          .ToDouble();
    };
    double total = 0;
    ValoresPercorreItens(itm, [&] {
      if (lista.contains(grupo()))
        total += valorItem();
    });
    // The walk has returned to the current item, so grupo and valorItem now refer to it. An item
    // outside the list gets 0, and the test on total guards the division.
    if (ValoresEditando(itm) || !lista.contains(grupo()) || !(total > 0))
      return;
    // With 100 to share and listed items worth 30 and 90, the first gets 30 * 100 / 120 = 25.
    // Shares are rounded independently; no item takes the remainder as in ValoresRateioMov.
    R = ValorNumero(ValoresArred(ValoresDecValores(), valorItem() * valor / total));
  } catch (const Exception&) {
    R = ValorNumero(0);
  }
}

// Serves both the movement's and the items' cost centre rows; Pedido says what to request and
// Papel which role to sum. The class of each row's cost centre is looked up in the database.
void ValoresSomaRatCCu(TValorFormula& R, const TValorFormula* P, quint32 Pedido, TPapelFormula Papel)
{
  PedeDataSets(Pedido);
  TDataSet* d = ValoresPapel(Papel);
  const QString classe = ValoresParamTexto(P, 0);
  double soma = 0;
  if (ValoresAtivo(d))
    for (d->First(); !d->Eof(); d->Next()) {
      const QString c = ExecSQLValor(QStringLiteral("SELECT CODCLASSIFICA FROM GCCUSTO WHERE CODCOLIGADA=:1 AND "
                                                    "CODCCUSTO=:2"),
                                     {ColigadaContexto(), ValoresTexto(d, QStringLiteral("CODCCUSTO"))}, QVariant())
                            .toString();
      // An empty argument means no restriction, so all the rows are summed.
      if (classe.isEmpty() || classe == c)
        soma += ValoresNumero(d, QStringLiteral("VALOR"));
    }
  R = ValorNumero(soma);
}

void ValoresCOMISSAOTABNMOV(TValorFormula& R, const TValorFormula* P, int)
{
  R = ValorNumero(0);
  const double n = ValoresParamNumero(P, 0);
  // The number becomes part of a table name and of column names, so it must be a whole number from
  // 1 to 5 before it reaches the statement. For 3 these are TTB3, CODTB3FAT and EDICAOTB3FATMOV.
  if (n != std::trunc(n) || n < 1 || n > 5)
    return;
  PedeDataSets(ppTMOV | ppTITMMOV);
  const QString num = QString::number(int(n));
  const QString coluna = QStringLiteral("CODTB%1FAT").arg(num);
  // The type decides whether the table code is kept on the header or on the item, and the code is
  // read from that role.
  const bool doMov = ValoresParTipo(ValoresTipo(), QStringLiteral("EDICAOTB%1FATMOV").arg(num)) == 1;
  const QString codigo = ValoresTexto(ValoresPapel(doMov ? pfTMOV : pfTITMMOV), coluna);
  auto q = OpenSQLQuery(
      QStringLiteral("SELECT COMISSAO FROM TTB%1 WHERE CODCOLIGADA = :CODCOLIGADA AND %2 = :CODIGO").arg(num, coluna),
      {ColigadaContexto(), codigo});
  try {
    if (!q->Eof())
      R = ValorNumero(ValoresNumero(q.get(), QStringLiteral("COMISSAO")));
  } catch (const Exception&) {
    R = ValorNumero(0);
  }
}

void ValoresQPC(TValorFormula& R)
{
  PedeDataSets(ppTMOV);
  // Uses table 1 and the header's code without consulting the type, unlike COMISSAOTABNMOV. A code
  // with no row gives 0.
  R = ValorNumero(ValoresConsultaNumero(
      QStringLiteral("SELECT COMISSAO FROM TTB1 WHERE CODCOLIGADA=:CODCOLIGADA  AND CODTB1FAT=:CODTB1FAT"),
      {ColigadaContexto(), ValoresTexto(ValoresPapel(pfTMOV), QStringLiteral("CODTB1FAT"))}));
}

}  // namespace

// Adds the entries to the caller's map; a code already in it is replaced. Callbacks come in two
// shapes, with arguments or with the result alone, and F accepts both.
void CallbacksValoresMovimento(TCallbacksMovimento& C)
{
  using F = TCallbackFormula;
  // taxes
  struct TTrb {
    const char* Codigo;
    const char* Coluna;
    // A function and not a number, so the current parameter is read at each call and not fixed at
    // registration. nullptr means 2 decimals.
    int (*Decimais)();
    bool DoItem;
  };
  // Must be static: the callbacks keep pointers to these entries and run after this function has
  // returned. The same holds for the header and item tables below.
  static const TTrb trbs[] = {
      {"LAQ", "ALIQUOTA", nullptr, true},
      {"LBC", "BASEDECALCULO", ValoresDecValores, true},
      {"LVL", "VALOR", ValoresDecTributos, true},
      {"MAQ", "ALIQUOTA", nullptr, false},
      {"MBC", "BASEDECALCULO", ValoresDecValores, false},
  };
  for (const TTrb& t : trbs) {
    // The lambda captures this pointer by value. Capturing the loop variable by reference would
    // leave it dangling.
    const TTrb* p = &t;
    C[QString::fromLatin1(t.Codigo)] = F([p](TValorFormula& R, const TValorFormula* P, int) {
      const int dec = p->Decimais ? p->Decimais() : 2;
      if (p->DoItem)
        ValoresLeTributoItem(R, P, p->Coluna, dec);
      else
        ValoresLeTributoMov(R, P, p->Coluna, dec);
    });
  }
  C[QStringLiteral("MVT")] = F([](TValorFormula& R, const TValorFormula* P, int) {
    PedeDataSets(ppTTRBMOV);
    const QString cod = ValoresParamTexto(P, 0);
    R = ValorNumero(ValoresSomaValor(ValoresPapel(pfTTRBMOV), &cod));
  });
  C[QStringLiteral("VLT")] = F([](TValorFormula& R, const TValorFormula* P, int) {
    PedeDataSets(ppZMOVRESUMOTRBIT);
    const QString cod = ValoresParamTexto(P, 0);
    R = ValorNumero(ValoresSomaValor(ValoresPapel(pfZMOVRESUMOTRBIT), &cod));
  });
  // The null code makes the sum cover all the movement's tax rows, where MVT restricts it to one
  // code.
  C[QStringLiteral("VTM")] = F([](TValorFormula& R) {
    PedeDataSets(ppTTRBMOV);
    R = ValorNumero(ValoresSomaValor(ValoresPapel(pfTTRBMOV), nullptr));
  });
  C[QStringLiteral("VTN")] = F(ValoresVTN);
  C[QStringLiteral("LBT")] = F(ValoresLBT);
  C[QStringLiteral("VLTST")] = F(ValoresVLTST);
  C[QStringLiteral("ALIQITMPPROD")] = F(ValoresAliqItmPProd);
  C[QStringLiteral("EXISTETRIBUTO")] = F(ValoresExisteTributo);

  // header values
  struct TCol {
    const char* Codigo;
    const char* Coluna;
    int Decimais;  // -1: the values' decimals
  };
  // Adding a code that just reads a header column takes one more entry here. Amounts use -1 and
  // percentages a fixed 2.
  static const TCol movs[] = {
      {"MVB", "VALORBRUTO", -1},      {"MVL", "VALORLIQUIDO", -1},    {"MDZ", "VALORDESP", -1},
      {"MZP", "PERCENTUALDESP", 2},   {"MDT", "VALORDESC", -1},       {"MEP", "PERCENTUALDESC", 2},
      {"ME1", "VALOREXTRA1", -1},     {"M1P", "PERCENTUALEXTRA1", 2}, {"ME2", "VALOREXTRA2", -1},
      {"M2P", "PERCENTUALEXTRA2", 2}, {"MSG", "VALORSEGURO", -1},     {"MSP", "PERCENTUALSEGURO", 2},
      {"MFR", "VALORFRETE", -1},      {"MFP", "PERCENTUALFRETE", 2},  {"MOU", "VALOROUTROS", -1},
  };
  for (const TCol& m : movs) {
    const TCol* p = &m;
    C[QString::fromLatin1(m.Codigo)] = F([p](TValorFormula& R) { ValoresColunaMov(p->Coluna, p->Decimais, R); });
  }

  // item values
  struct TItm {
    const char* Codigo;
    const char* Coluna;
    int (*Decimais)();
  };
  static const TItm itens[] = {
      {"KQT", "QUANTIDADE", ValoresDecSaldo},    {"KQP", "QTDUNDPEDIDO", ValoresDecSaldo},
      {"KPT", "PRECOTABELA", ValoresDecValores}, {"KDP", "PERCENTUALDESC", nullptr},
      {"KSP", "PERCENTUALDESP", nullptr},        {"KCC", "VALORFINPEDIDO", ValoresDecCusto},
  };
  for (const TItm& i : itens) {
    const TItm* p = &i;
    C[QString::fromLatin1(i.Codigo)] =
        F([p](TValorFormula& R) { ValoresColunaItem(p->Coluna, p->Decimais ? p->Decimais() : 2, R); });
  }
  C[QStringLiteral("KPU")] = F(ValoresKPU);
  C[QStringLiteral("VLRITEM")] = F(ValoresVLRITEM);
  C[QStringLiteral("KPUF")] = F(ValoresKPUF);
  // The 1 and 2 passed here are the uses compared with the type's USAVALOROPFRM parameters.
  C[QStringLiteral("KDE")] = F([](TValorFormula& R) { ValoresDescDesp("VALORDESC", 1, R); });
  C[QStringLiteral("KDS")] = F([](TValorFormula& R) { ValoresDescDesp("VALORDESP", 2, R); });
  C[QStringLiteral("FATCONV")] = F(ValoresFATCONV);
  C[QStringLiteral("PRE")] = F(ValoresPRE);
  C[QStringLiteral("KQN")] = F(ValoresKQN);
  C[QStringLiteral("EFI")] = F(ValoresEFI);
  C[QStringLiteral("EFF")] = F(ValoresEFF);
  C[QStringLiteral("MVS")] = F([](TValorFormula& R) { R = ValorNumero(ValoresTotalTipo(QStringLiteral("S"), false)); });
  C[QStringLiteral("MVP")] = F([](TValorFormula& R) { R = ValorNumero(ValoresTotalTipo(QStringLiteral("P"), false)); });
  C[QStringLiteral("MBS")] = F([](TValorFormula& R) { R = ValorNumero(ValoresTotalTipo(QStringLiteral("S"), true)); });
  C[QStringLiteral("TVIM")] = F(ValoresTVIM);
  C[QStringLiteral("QTDITENSMOV")] = F([](TValorFormula& R) {
    PedeDataSets(ppTITMMOV);
    TDataSet* itm = ValoresPapel(pfTITMMOV);
    // A role that is not open counts as no items.
    R = ValorNumero(ValoresAtivo(itm) ? itm->RecordCount() : 0);
  });
  C[QStringLiteral("VRP")] = F(ValoresVRP);
  C[QStringLiteral("CONVUND")] = F([](TValorFormula& R, const TValorFormula* P, int) {
    R = ValorNumero(ArredondaDecimal(4, ConverteUnidade(ValoresParamTexto(P, 0), ValoresParamTexto(P, 1))));
  });
  C[QStringLiteral("VACFO")] = F([](TValorFormula& R, const TValorFormula* P, int) {
    R = ValorNumero(ArredondaDecimal(
        2,
        PEuUtil::CalculaValorEmAberto(int(std::trunc(ValoresParamNumero(P, 0))), ValoresParamTexto(P, 1)).ToDouble()));
  });
  C[QStringLiteral("ARREDVALOR")] = F(ValoresARREDVALOR);
  C[QStringLiteral("TRUNCVALOR")] = F(ValoresTRUNCVALOR);

  // apportionment and commission
  C[QStringLiteral("RATEIOVALORMOV")] = F(ValoresRATEIOVALORMOV);
  C[QStringLiteral("RATEIOVALORMOVARRED")] = F(ValoresRATEIOVALORMOVARRED);
  C[QStringLiteral("RATEIOCONDITM")] =
      F([](TValorFormula& R, const TValorFormula* P, int) { ValoresRateioCond(R, P, false); });
  C[QStringLiteral("RATEIOCONDPRD")] =
      F([](TValorFormula& R, const TValorFormula* P, int) { ValoresRateioCond(R, P, true); });
  C[QStringLiteral("SOMARATCCU")] =
      F([](TValorFormula& R, const TValorFormula* P, int) { ValoresSomaRatCCu(R, P, ppTMOVRATCCU, pfTMOVRATCCU); });
  C[QStringLiteral("SOMAITMRATCCU")] = F([](TValorFormula& R, const TValorFormula* P, int) {
    // Needs the item role as well as the items' cost centre rows, so both are requested.
    ValoresSomaRatCCu(R, P, ppTITMMOV | ppTITMMOVRATCCU, pfTITMMOVRATCCU);
  });
  C[QStringLiteral("COMISSAOTABNMOV")] = F(ValoresCOMISSAOTABNMOV);
  C[QStringLiteral("QPC")] = F(ValoresQPC);
}
