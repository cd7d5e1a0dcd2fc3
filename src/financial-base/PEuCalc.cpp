/*
 * Computes what a financial entry is worth on a date, from discount, interest, fine,
 * capitalisation, taxes, optional values and currency, read from the current row of a dataset.
 * Reads pass through a column cache, GCalcCampos; the main calculations open a TCalcChamada, whose
 * stamp keeps the cache and two small memos valid until the row may have changed.
 * CalculaValorLiquido gives one net figure, while CalculaValorAtualizado fills a TValoresLan
 * record that other functions sum, convert, rebalance or write back. Plug-in events and formulas
 * can change the result midway, and they renew the stamp. The state is global and has no locks, so
 * the calculations must stay on one thread.
 */
#include "PEuCalc.h"
#include "PEuDigito.h"
#include "PEDadosApp.h"
#include "PEuDatas.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuServLan.h"
#include "PLPluginMan.h"
#include "QXFormula.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QPointer>
#include <cmath>
#include <limits>

namespace {

// CalcMoedaCaixa returns this same string, which lets CalcLiquido recognise it by its shared
// storage before comparing characters.
const QString kCalcMoedaNacional = QStringLiteral("R$");

// The values index kCalcNomes, so both must keep the same order. VALOROP1 to VALOROP8 and their
// FORMULA counterparts must stay consecutive, because the code adds N - 1 to the first: N = 3
// gives kcVALOROP1 + 2 = kcVALOROP3. Columns from kcAnularJuros on are optional, so a required
// column has to be added before it.
enum TCalcColuna : int {
  kcCAPMENSAL,
  kcCARENCIAJUROS,
  kcCLASSIFICACAO,
  kcCODAPLICACAO,
  kcCODBAIXA,
  kcCODCOLCXA,
  kcCODCOLIGADA,
  kcCODCXA,
  kcCODFILIAL,
  kcCODINDEXADOR,
  kcCODMOEVALORORIGINAL,
  kcCODTDO,
  kcDATABAIXA,
  kcDATAEMISSAO,
  kcDATAPREVBAIXA,
  kcDATAVENCIMENTO,
  kcFORMULACAPITALIZACAO,
  kcFORMULADESCONTO,
  kcFORMULAJUROS,
  kcFORMULAMULTA,
  kcIDLAN,
  kcJUROSDIA,
  kcJUROSVENDOR,
  kcMOEDAVINCULO,
  kcMULTADIA,
  kcPAGREC,
  kcSTATUSEXTRATO,
  kcSTATUSLAN,
  kcTEMCHEQUEPARCIAL,
  kcTIPOJUROSDIA,
  kcVALORADIANTAMENTO,
  kcVALORBAIXADO,
  kcVALORCAP,
  kcVALORCHEQUE,
  kcVALORDESCONTO,
  kcVALORDEVOLUCAO,
  kcVALORINSS,
  kcVALORIRRF,
  kcVALORJUROS,
  kcVALORMULTA,
  kcVALORNOTACREDITO,
  kcVALORORIGINAL,
  kcVALORSESTSENAT,
  kcCOTACAOBAIXA,
  kcVALOROP1,
  kcVALOROP2,
  kcVALOROP3,
  kcVALOROP4,
  kcVALOROP5,
  kcVALOROP6,
  kcVALOROP7,
  kcVALOROP8,
  kcFORMULAVALOROP1,
  kcFORMULAVALOROP2,
  kcFORMULAVALOROP3,
  kcFORMULAVALOROP4,
  kcFORMULAVALOROP5,
  kcFORMULAVALOROP6,
  kcFORMULAVALOROP7,
  kcFORMULAVALOROP8,
  kcAnularJuros,
  kcAnularMulta,
  kcTotal
};
// A surplus name does not compile, but a missing one leaves a null pointer at the end, and two
// swapped names make the code read the wrong column without an error.
const char* const kCalcNomes[kcTotal] = {"CAPMENSAL",
                                         "CARENCIAJUROS",
                                         "CLASSIFICACAO",
                                         "CODAPLICACAO",
                                         "CODBAIXA",
                                         "CODCOLCXA",
                                         "CODCOLIGADA",
                                         "CODCXA",
                                         "CODFILIAL",
                                         "CODINDEXADOR",
                                         "CODMOEVALORORIGINAL",
                                         "CODTDO",
                                         "DATABAIXA",
                                         "DATAEMISSAO",
                                         "DATAPREVBAIXA",
                                         "DATAVENCIMENTO",
                                         "FORMULACAPITALIZACAO",
                                         "FORMULADESCONTO",
                                         "FORMULAJUROS",
                                         "FORMULAMULTA",
                                         "IDLAN",
                                         "JUROSDIA",
                                         "JUROSVENDOR",
                                         "MOEDAVINCULO",
                                         "MULTADIA",
                                         "PAGREC",
                                         "STATUSEXTRATO",
                                         "STATUSLAN",
                                         "TEMCHEQUEPARCIAL",
                                         "TIPOJUROSDIA",
                                         "VALORADIANTAMENTO",
                                         "VALORBAIXADO",
                                         "VALORCAP",
                                         "VALORCHEQUE",
                                         "VALORDESCONTO",
                                         "VALORDEVOLUCAO",
                                         "VALORINSS",
                                         "VALORIRRF",
                                         "VALORJUROS",
                                         "VALORMULTA",
                                         "VALORNOTACREDITO",
                                         "VALORORIGINAL",
                                         "VALORSESTSENAT",
                                         "COTACAOBAIXA",
                                         "VALOROP1",
                                         "VALOROP2",
                                         "VALOROP3",
                                         "VALOROP4",
                                         "VALOROP5",
                                         "VALOROP6",
                                         "VALOROP7",
                                         "VALOROP8",
                                         "FORMULAVALOROP1",
                                         "FORMULAVALOROP2",
                                         "FORMULAVALOROP3",
                                         "FORMULAVALOROP4",
                                         "FORMULAVALOROP5",
                                         "FORMULAVALOROP6",
                                         "FORMULAVALOROP7",
                                         "FORMULAVALOROP8",
                                         "AnularJuros",
                                         "AnularMulta"};

// The entry columns of the last dataset read, found once: a dataset whose field list
// changes (or whose fields are freed) is looked up again.
struct TCalcCampos {
  const TDataSet* DataSet = nullptr;
  const TFields* Lista = nullptr;
  int Quantos = -1;
  // Turns null when the first field is freed, so a field list rebuilt at the same address with the
  // same count is still noticed.
  QPointer<TField> Primeiro;
  // Stamp under which the cache was last checked. It is 0 after a read outside a call, which no
  // current stamp equals, so the next read checks again.
  quint32 Conferido = 0;
  TField* Campos[kcTotal] = {};
  // every column of the entry table is there (the nullifying flags are optional)
  bool Completo = false;
  // the stored values of the row read by the current call
  const QVariant* Linha = nullptr;
  // Number of values behind Linha; a slot outside this range reads as null.
  qsizetype Tamanho = 0;
};
TCalcCampos GCalcCampos;
// the parameters' record lives as long as the program
TPECXParametros* GCalcParametros = nullptr;
// The pointer alone is kept. Settings are read through it at each use, so a change made in the
// record takes effect at once.
inline TPECXParametros* CalcParam()
{
  if (!GCalcParametros)
    GCalcParametros = ParametrosPecuno();
  return GCalcParametros;
}
// Returned by reference for a slot the row does not have. It holds no type, and the readers take
// that as null.
const QVariant GCalcNulo;

// Each call of the calculation reads the row afresh (a call made inside another may be on
// another row); the routines it runs share what it found.
int GCalcProfundidade = 0;
// the current call's stamp (0 stands for none: reads outside a call look again)
quint32 GCalcChamada = 1;
// When the counter wraps from 4294967295 to 0 it moves on to 1, because 0 is reserved for no
// stamp.
void CalcNovaChamada()
{
  if (++GCalcChamada == 0)
    GCalcChamada = 1;
}
// Both ends renew the stamp. On entry the row is read afresh, and on exit an outer call stops
// trusting a cache that the inner one may have pointed at another row. The depth above zero is
// what allows results to be remembered.
struct TCalcChamada {
  TCalcChamada()
  {
    ++GCalcProfundidade;
    CalcNovaChamada();
  }
  ~TCalcChamada()
  {
    --GCalcProfundidade;
    CalcNovaChamada();
  }
  // A copy would lower the depth twice for one increment.
  TCalcChamada(const TCalcChamada&) = delete;
  TCalcChamada& operator=(const TCalcChamada&) = delete;
};
// A plug-in command or a formula may have changed the row.
void CalcReleLinha() { CalcNovaChamada(); }

// Works on two levels. The fields are looked up by name again when the dataset, its list, the
// field count or the first field differs; the pointer to the row's values is taken at each check,
// since it depends on the current record.
TCalcCampos& CalcConfere(TDataSet* L)
{
  TCalcCampos& c = GCalcCampos;
  TFields* lista = L->Fields();
  const int quantos = lista->Count();
  if (c.DataSet != L || c.Lista != lista || c.Quantos != quantos || (quantos > 0 && c.Primeiro.isNull()) ||
      (quantos > 0 && c.Primeiro.data() != lista->Fields(0))) {
    c.DataSet = L;
    c.Lista = lista;
    c.Quantos = quantos;
    c.Primeiro = quantos > 0 ? lista->Fields(0) : nullptr;
    c.Completo = true;
    for (int i = 0; i < kcTotal; ++i) {
      c.Campos[i] = L->FindField(QLatin1String(kCalcNomes[i]));
      if (!c.Campos[i] && i < kcAnularJuros)
        c.Completo = false;
    }
  }
  // With no active record there are no values: Linha is null, Tamanho is 0, and the columns then
  // read as null.
  const QVariantList* valores = L->ActiveRecordValues();
  c.Linha = valores ? valores->constData() : nullptr;
  c.Tamanho = valores ? valores->size() : 0;
  c.Conferido = GCalcProfundidade > 0 ? GCalcChamada : 0;
  return c;
}
// Checked once per call (outside a call, at every read).
Q_ALWAYS_INLINE TCalcCampos& CalcCampos(TDataSet* L)
{
  TCalcCampos& c = GCalcCampos;
  if (c.DataSet == L && c.Conferido == GCalcChamada)
    return c;
  return CalcConfere(L);
}

// The column, or the dataset's error for a field it lacks.
TField* CalcCampo(TDataSet* L, TCalcColuna Coluna)
{
  if (TField* f = CalcCampos(L).Campos[Coluna])
    return f;
  return L->FieldByName(QLatin1String(kCalcNomes[Coluna]));
}
// A column the dataset lacks: its error.
const QVariant& CalcBrutoAusente(TDataSet* L, TCalcColuna C, TField*& F)
{
  // This second look ends in FieldByName, so a column that is really absent raises the dataset's
  // own error instead of passing as null.
  F = CalcCampo(L, C);
  return L->FieldValueRef(F);
}
// The column's value as the row holds it.
Q_ALWAYS_INLINE const QVariant& CalcBruto(TDataSet* L, TCalcColuna C, TField*& F)
{
  TCalcCampos& c = CalcCampos(L);
  F = c.Campos[C];
  if (!F)
    return CalcBrutoAusente(L, C, F);
  const int s = F->ValueSlot();
  // One unsigned comparison rejects a slot past the end and a negative one, since -1 becomes the
  // largest 64-bit number.
  return quint64(s) < quint64(c.Tamanho) ? c.Linha[s] : GCalcNulo;
}
// An integer held by a field of another type is not taken directly; the field's own conversion
// decides its value.
bool CalcCampoNumerico(const TField* F)
{
  switch (F->DataType) {
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftFloat:
  case ftCurrency:
  case ftBCD:
  case ftLargeint: return true;
  default: return false;
  }
}
// The type a variant holds, read in place.
using TCalcTipo = const QtPrivate::QMetaTypeInterface*;
// The pointer is null for a variant without a value. A type that is not recognised by this
// comparison costs speed and not correctness, because the readers then fall back to the field.
inline TCalcTipo CalcTipo(const QVariant& V) { return V.data_ptr().typeInterface(); }
template <typename T> inline TCalcTipo CalcTipoDe() { return QMetaType::fromType<T>().iface(); }
// Values as the row holds them, without a copy; any other form is read by the field.
Currency CalcValorLento(const QVariant& V, TField* F)
{
  const TCalcTipo tipo = CalcTipo(V);
  if (tipo == CalcTipoDe<Currency>())
    return *static_cast<const Currency*>(V.constData());
  if (tipo == CalcTipoDe<qlonglong>() && CalcCampoNumerico(F))
    return Currency::FromInt(*static_cast<const qlonglong*>(V.constData()));
  if (tipo == CalcTipoDe<int>() && CalcCampoNumerico(F))
    return Currency::FromInt(*static_cast<const int*>(V.constData()));
  return F->AsCurrency();
}
Q_ALWAYS_INLINE Currency CalcValor(TDataSet* L, TCalcColuna C)
{
  // Null reads as zero, so a caller cannot tell the two apart here and has to use CalcNulo for
  // that. Doubles are tested inline and the other forms go to CalcValorLento.
  TField* f;
  const QVariant& v = CalcBruto(L, C, f);
  const TCalcTipo tipo = CalcTipo(v);
  if (!tipo)
    return Currency();
  if (tipo == CalcTipoDe<double>())
    return Currency(*static_cast<const double*>(v.constData()));
  return CalcValorLento(v, f);
}
int CalcInteiroLento(const QVariant& V, TField* F)
{
  const TCalcTipo tipo = CalcTipo(V);
  if (tipo == CalcTipoDe<qlonglong>()) {
    const qlonglong n = *static_cast<const qlonglong*>(V.constData());
    // A 64-bit value outside the int range, such as 3000000000, is not cut here but left to
    // AsInteger.
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
      return int(n);
  } else if (tipo == CalcTipoDe<short>()) {
    return *static_cast<const short*>(V.constData());
  }
  return F->AsInteger();
}
Q_ALWAYS_INLINE int CalcInteiro(TDataSet* L, TCalcColuna C)
{
  TField* f;
  const QVariant& v = CalcBruto(L, C, f);
  const TCalcTipo tipo = CalcTipo(v);
  if (!tipo)
    return 0;
  if (tipo == CalcTipoDe<int>())
    return *static_cast<const int*>(v.constData());
  return CalcInteiroLento(v, f);
}
// Null gives an invalid date, which the callers have to expect, and a time of day is dropped.
QDate CalcData(TDataSet* L, TCalcColuna C)
{
  TField* f;
  const QVariant& v = CalcBruto(L, C, f);
  const TCalcTipo tipo = CalcTipo(v);
  if (!tipo)
    return QDate();
  if (tipo == CalcTipoDe<QDate>())
    return *static_cast<const QDate*>(v.constData());
  if (tipo == CalcTipoDe<QDateTime>() && (f->DataType == ftDateTime || f->DataType == ftDate))
    return static_cast<const QDateTime*>(v.constData())->date();
  return f->AsDateTime().date();
}
QString CalcTexto(TDataSet* L, TCalcColuna C)
{
  TField* f;
  const QVariant& v = CalcBruto(L, C, f);
  const TCalcTipo tipo = CalcTipo(v);
  if (!tipo)
    return QString();
  if (tipo == CalcTipoDe<QString>() &&
      (f->DataType == ftString || f->DataType == ftFixedChar || f->DataType == ftWideString || f->DataType == ftMemo)) {
    const QString* s = static_cast<const QString*>(v.constData());
    // A text longer than the field's declared size goes through AsString, so that the field
    // decides what is returned. Memo fields and fields without a size have no such limit.
    if (f->DataType == ftMemo || f->Size <= 0 || s->size() <= f->Size)
      return *s;
  }
  return f->AsString();
}
// The column's text equals T (compared where it lies when the row holds it as text).
bool CalcTextoIgual(TDataSet* L, TCalcColuna C, const QString& T)
{
  TField* f;
  const QVariant& v = CalcBruto(L, C, f);
  const TCalcTipo tipo = CalcTipo(v);
  // A null column equals an empty T and nothing else, the same answer that comparing with
  // CalcTexto would give.
  if (!tipo)
    return T.isEmpty();
  if (tipo == CalcTipoDe<QString>() &&
      (f->DataType == ftString || f->DataType == ftFixedChar || f->DataType == ftWideString || f->DataType == ftMemo)) {
    const QString* s = static_cast<const QString*>(v.constData());
    if (f->DataType == ftMemo || f->Size <= 0 || s->size() <= f->Size)
      return s->size() == T.size() && std::equal(s->cbegin(), s->cend(), T.cbegin());
  }
  return CalcTexto(L, C) == T;
}
// Holds something other than blanks.
bool CalcPreenchidoTexto(TDataSet* L, TCalcColuna C)
{
  const QString s = CalcTexto(L, C);
  for (const QChar ch : s)
    if (!ch.isSpace())
      return true;
  return false;
}
Q_ALWAYS_INLINE bool CalcPreenchido(TDataSet* L, TCalcColuna C)
{
  // The null test comes first because it spares reading the text. A formula made of blanks counts
  // as not filled.
  TField* f;
  return CalcTipo(CalcBruto(L, C, f)) && CalcPreenchidoTexto(L, C);
}
// Null as the field reads it.
bool CalcNulo(TDataSet* L, TCalcColuna C)
{
  // Differs from CalcPreenchido: a text that is empty or blank is not null here.
  TField* f;
  const QVariant& v = CalcBruto(L, C, f);
  return !CalcTipo(v) || v.isNull();
}

int CalcDecimais() { return CalcParam()->NumCasasDecimais; }
// Currency counts ten-thousandths. With two places the step is 100: 12.34 is 123400, divides
// evenly and returns at once, while 12.345 is 123450, leaves 50 and goes to ArredondaPara. Four or
// more places also take the second way.
Currency CalcArredonda(Currency V)
{
  // a value without digits past the places is already rounded
  static constexpr qint64 kPassos[] = {10000, 1000, 100, 10};
  const int casas = CalcDecimais();
  if (casas >= 0 && casas < 4 && V.Raw() % kPassos[casas] == 0)
    return V;
  return ArredondaPara(V, casas);
}
// Currency has four decimal places, so each use fixes an intermediate result at that precision.
// Merging or moving these steps can change the last digit of a calculated value.
Currency CalcQuatro(long double V) { return Currency(double(V)); }
// Days since 30 December 1899, the day count the plug-in records use for dates: 1 January 1900 is
// 2, and an invalid date is 0.
double CalcSerial(const QDate& D) { return D.isValid() ? double(QDate(1899, 12, 30).daysTo(D)) : 0.0; }
// Whole days from De to Ate.
inline int CalcDias(const QDate& De, const QDate& Ate)
{
  // An invalid date counts as serial 0, so from no date to 10 January 1900 there are 11 days, and
  // between two invalid dates there are 0. The result is negative when Ate comes first.
  if (!De.isValid() || !Ate.isValid())
    return int(CalcSerial(Ate) - CalcSerial(De));
  return int(Ate.toJulianDay() - De.toJulianDay());
}

// These classifications follow rules of their own: CalculaJurosDia and CalculaMulta ignore the
// entry's JUROSDIA and MULTADIA for them.
bool CalcClassificacaoTributo(int C) { return C == 6 || C == 7 || C == 11 || C == 12; }

// Runs a plug-in event; with Perguntado only when a command is registered for it.
bool CalcEvento(const QString& Nome, QObject* Registro, bool Perguntado = false)
{
  // The command receives Registro itself, so callers fill the record before the event and read the
  // changed members afterwards. The row is then read afresh.
  TCommandList* comandos = QXSPlugin()->Commands();
  if (Perguntado && !comandos->IsRegistered(Nome))
    return false;
  comandos->Execute(Nome, false, Registro);
  CalcReleLinha();
  return true;
}
bool CalcRegistrado(const QString& Nome) { return QXSPlugin()->Commands()->IsRegistered(Nome); }

bool CalcUsarValorOp(int N)
{
  const TPECXParametros* p = CalcParam();
  switch (N) {
  case 1: return p->UsarValorOp1;
  case 2: return p->UsarValorOp2;
  case 3: return p->UsarValorOp3;
  case 4: return p->UsarValorOp4;
  case 5: return p->UsarValorOp5;
  case 6: return p->UsarValorOp6;
  case 7: return p->UsarValorOp7;
  case 8: return p->UsarValorOp8;
  default: return false;
  }
}
int CalcAcaoValorOp(int N)
{
  const TPECXParametros* p = CalcParam();
  switch (N) {
  case 1: return p->AcaoValorOp1;
  case 2: return p->AcaoValorOp2;
  case 3: return p->AcaoValorOp3;
  case 4: return p->AcaoValorOp4;
  case 5: return p->AcaoValorOp5;
  case 6: return p->AcaoValorOp6;
  case 7: return p->AcaoValorOp7;
  case 8: return p->AcaoValorOp8;
  default: return 0;
  }
}
// The number is read in two ways by CalculaValorOpcional: for a value that adds it is a count of
// days after the due date, and for one that subtracts, 1 means that it lapses after that date.
int CalcComplValorOp(int N)
{
  const TPECXParametros* p = CalcParam();
  switch (N) {
  case 1: return p->ComplAcaoValOp1;
  case 2: return p->ComplAcaoValOp2;
  case 3: return p->ComplAcaoValOp3;
  case 4: return p->ComplAcaoValOp4;
  case 5: return p->ComplAcaoValOp5;
  case 6: return p->ComplAcaoValOp6;
  case 7: return p->ComplAcaoValOp7;
  case 8: return p->ComplAcaoValorOp8;
  default: return 0;
  }
}
// Some optional value may count (with a column missing, the reads show it).
bool CalcValoresOpContam(TDataSet* L)
{
  const TPECXParametros* p = CalcParam();
  return p->UsarValorOp1 || p->UsarValorOp2 || p->UsarValorOp3 || p->UsarValorOp4 || p->UsarValorOp5 ||
         p->UsarValorOp6 || p->UsarValorOp7 || p->UsarValorOp8 || !CalcCampos(L).Completo;
}
QString CalcDfFormulaValorOp(int N)
{
  const TPECXParametros* p = CalcParam();
  const QString* f[] = {&p->DfFormulaValorOp1, &p->DfFormulaValorOp2, &p->DfFormulaValorOp3, &p->DfFormulaValorOp4,
                        &p->DfFormulaValorOp5, &p->DfFormulaValorOp6, &p->DfFormulaValorOp7, &p->DfFormulaValorOp8};
  return N >= 1 && N <= 8 ? *f[N - 1] : QString();
}

// Start of a delay: the base date when the due date's next working day is not before it.
QDate CalcInicioAtraso(TDataSet* L, const QDate& Vencimento, const QDate& DataBase)
{
  if (Vencimento.isValid() && DataBase.isValid() && Vencimento >= DataBase)
    return DataBase;
  // the same question within one call on the same row is answered once
  static struct {
    const TDataSet* DataSet = nullptr;
    quint32 Chamada = 0;
    QDate Vencimento, DataBase, Resposta;
  } ultima;
  // The stamp and the dataset are part of the key because the branch comes from the row: the same
  // two dates may have another answer on another row.
  if (GCalcProfundidade > 0 && ultima.Chamada == GCalcChamada && ultima.DataSet == L &&
      ultima.Vencimento == Vencimento && ultima.DataBase == DataBase)
    return ultima.Resposta;
  // With a due date on Saturday and Monday as the next working day, a base date of Monday gives
  // Monday, so no delay. A base date of Tuesday gives Saturday, so the delay is 3 days, counted
  // from the due date itself.
  const QDate r = ProximoDiaUtilFilial(CalcInteiro(L, kcCODFILIAL), Vencimento) >= DataBase ? DataBase : Vencimento;
  if (GCalcProfundidade > 0)
    ultima = {L, GCalcChamada, Vencimento, DataBase, r};
  return r;
}

// A copy of the record without interest and fine, summed.
Currency CalcLiquidoParcial(TDataSet* L, const TValoresLan& V)
{
  // The base for interest and fine when the parameters ask for the net value. SomaComponentes
  // subtracts the partial settlement difference, and adding it first in a cash session cancels
  // that: with 100 and a difference of 30 the result is 100 there and 70 elsewhere.
  TValoresLan copia = V;
  copia.Juros = Currency();
  copia.Multa = Currency();
  if (EmSessaoCaixa())
    copia.Valor += copia.DiferencaBaixaParcial;
  return SomaComponentes(L, copia, false, false);
}

bool CalcMesmoMes(const QDate& A, const QDate& B) { return A.year() == B.year() && A.month() == B.month(); }

// Monthly SELIC interest: Inicial percent in the due month, else Seguinte plus the rates
// of the months in between.
Currency CalcJurosSelic(TDataSet* L, const QDate& Inicio, const QDate& DataBase, double Inicial, double Seguinte)
{
  // From 10 March to 20 March the rate is Inicial alone. From 10 March to 5 June it is Seguinte
  // plus the rates of May and April: the loop walks back from the month before DataBase and stops
  // before the starting month, so neither March nor June adds a rate.
  if (CalcDias(Inicio, DataBase) <= 0)
    return Currency();
  double taxa = Inicial;
  if (!CalcMesmoMes(Inicio, DataBase)) {
    taxa = Seguinte;
    const QString selic = CalcParam()->TaxaSelicINSS;
    QDate mes = QDate(DataBase.year(), DataBase.month(), 1).addMonths(-1);
    const QDate limite = QDate(Inicio.year(), Inicio.month(), 1);
    for (; mes > limite; mes = mes.addMonths(-1))
      taxa += CotacaoMoedaNoMes(selic, mes);
  }
  const long double juros = (long double)CalcValor(L, kcVALORORIGINAL).ToDouble() * taxa / 100.0L;
  // This result passes through TruncaPara, not through CalcArredonda as the daily interest does.
  return TruncaPara(CalcQuatro(juros), CalcDecimais());
}

// Stored interest counts once the grace days are over: due on the 10th with 5 days of grace, it is
// still zero on the 15th and counts from the 16th. The due date is used as stored, without moving
// it to a working day.
Currency CalcJurosSeVencido(TDataSet* L, const QDate& DataBase)
{
  const Currency juros = CalcValor(L, kcVALORJUROS);
  const QDate vencimento = CalcData(L, kcDATAVENCIMENTO);
  return vencimento < DataBase.addDays(-CalcInteiro(L, kcCARENCIAJUROS)) ? juros : Currency();
}

// A dataset without the column simply has nothing annulled, so no error is raised here.
bool CalcAnulado(TDataSet* L, TCalcColuna Campo)
{
  TField* f = CalcCampos(L).Campos[Campo];
  return f && f->AsBoolean();
}

}  // namespace

// A blank formula, and one whose result is not a number, give zero. FormulaCorrente points to this
// engine while it runs and is put back on both ways out, so a formula evaluated inside another
// does not leave the outer one without its engine. MantemSinal lets a negative result through.
Currency AvaliaFormulaLan(TDataSet* Lancamento, const QString& Formula, bool MantemSinal)
{
  if (Formula.trimmed().isEmpty())
    return Currency();
  TQXFormula motor(nullptr, 2, 16, 16, QStringLiteral("QXSMAIN"), QStringLiteral("F"), CodColigadaAtual());
  motor.RaiseOnTextResult = false;
  motor.AllowNegative = MantemSinal;
  motor.Decimals = CalcDecimais();
  motor.ReportDataSet = Lancamento;
  motor.FormulaCode = Formula.trimmed();
  TQXFormula* anterior = FormulaCorrente;
  FormulaCorrente = &motor;
  TValorFormula v;
  v.Tipo = tvfNenhum;
  try {
    motor.ExecuteFormula(v, {});
  } catch (...) {
    FormulaCorrente = anterior;
    CalcReleLinha();
    throw;
  }
  FormulaCorrente = anterior;
  CalcReleLinha();
  return v.Tipo == tvfNumero ? Currency(v.Numero) : Currency();
}

// One answer is remembered, which is enough because the discount, the interest and the fine of an
// entry ask about the same branch and due date. An invalid date comes back unchanged.
QDate ProximoDiaUtilFilial(int CodFilial, const QDate& Data)
{
  if (!Data.isValid())
    return Data;
  // the same question within one call is answered once
  static struct {
    quint32 Chamada = 0;
    int Filial = 0;
    QDate Data, Resposta;
  } ultima;
  if (GCalcProfundidade > 0 && ultima.Chamada == GCalcChamada && ultima.Filial == CodFilial && ultima.Data == Data)
    return ultima.Resposta;
  const QDate r = ProximoDiaUtilFilialMemo(CodFilial, Data);
  if (GCalcProfundidade > 0)
    ultima = {GCalcChamada, CodFilial, Data, r};
  return r;
}

// The day is limited to the length of the target month: one month after 31 January is 28 or 29
// February. Feeding the result back keeps the shorter day, so the next step gives 28 March and not
// 31 March. Meses of zero or less leaves the date as it is.
QDate SomaMeses(int Meses, const QDate& Data)
{
  if (!Data.isValid())
    return Data;
  int ano = Data.year(), mes = Data.month();
  for (int i = 0; i < Meses; ++i)
    if (++mes > 12) {
      mes = 1;
      ++ano;
    }
  return QDate(ano, mes, qMin(Data.day(), QDate(ano, mes, 1).daysInMonth()));
}

// Setting 5 tries DATAPREVBAIXA and then DATABAIXA; whichever setting is in force, a null date
// ends in the program's working date.
QDate DataConversaoBaixa(TDataSet* Lancamento)
{
  QDate d;
  switch (CalcParam()->DataConversaoBx) {
  case 3: d = CalcData(Lancamento, kcDATAVENCIMENTO); break;
  case 4: d = CalcData(Lancamento, kcDATAEMISSAO); break;
  case 5:
    d = CalcData(Lancamento, kcDATAPREVBAIXA);
    if (!d.isValid())
      d = CalcData(Lancamento, kcDATABAIXA);
    break;
  default: d = CalcData(Lancamento, kcDATABAIXA); break;
  }
  return d.isValid() ? d : PEDadosApp()->GetDataBase();
}

// A quotation that cannot be obtained counts as 1, so the amount goes on unconverted instead of
// stopping the calculation. A quotation of zero is still possible, and callers that divide by the
// result test for it.
double CotacaoMoeda(const QString& Moeda, const QDate& Data)
{
  if (Moeda == kCalcMoedaNacional)
    return 1.0;
  try {
    return CotacaoParaMoedaNacional(Moeda, Data);
  } catch (const Exception&) {
    return 1.0;
  }
}

// The shortcut for entries in "R$" does not hold while UsarMoedaVinculoAdiantamento is on. Errors
// of CotacaoBaixaLancamento reach the caller, unlike those caught in CotacaoMoeda.
double CotacaoMoedaLancamento(TDataSet* Lancamento, const QDate& Data)
{
  const TPECXParametros* p = CalcParam();
  if (!p->UsarMoedaVinculoAdiantamento && CalcTextoIgual(Lancamento, kcCODMOEVALORORIGINAL, kCalcMoedaNacional))
    return 1.0;
  return CotacaoBaixaLancamento(Lancamento, Data);
}

Currency ValorIndexado(const QString& Indexador, Currency Valor, const QDate& De, const QDate& Ate)
{
  if (Indexador.trimmed().isEmpty())
    return Valor;
  try {
    const double de = CotacaoMoeda(Indexador, De);
    if (de == 0)
      return Valor;
    return CalcQuatro((long double)Valor.ToDouble() / de * CotacaoMoeda(Indexador, Ate));
  } catch (const Exception&) {
    return Valor;
  }
}

QString GetMoedaCaixa(int Coligada, const QString& CodCxa)
{
  QString moeda;
  GetMoedaContaCaixa(Coligada, CodCxa, moeda);
  return moeda;
}

bool AtribuiMoedaContaCaixa(const QString& Moeda) { return UsaMoedaEstrangeira(Moeda); }

namespace {
// A filled MOEDAVINCULO wins over the cash account's currency while its parameter is on.
// CalcMoedaCaixa, by contrast, does not look at it.
QString CalcMoedaAlvo(TDataSet* L)
{
  const QString vinculo = CalcTexto(L, kcMOEDAVINCULO).trimmed();
  if (CalcParam()->UsarMoedaVinculoAdiantamento && !vinculo.isEmpty())
    return vinculo;
  return GetMoedaCaixa(CalcInteiro(L, kcCODCOLCXA), CalcTexto(L, kcCODCXA));
}
// The cash account's currency: every account is in "R$" unless several currencies are in use.
QString CalcMoedaCaixa(TDataSet* L)
{
  if (!CalcParam()->UsarMultiplasMoedas)
    return kCalcMoedaNacional;
  return GetMoedaCaixa(CalcInteiro(L, kcCODCOLCXA), CalcTexto(L, kcCODCXA));
}
}  // namespace

// The entry's quotation over the target's: 5.00 against 2.50 gives a factor of 2. A zero target
// quotation or a failure gives 1, that is, no conversion.
double FatorMoedaLancamento(TDataSet* Lancamento, const QDate& Data)
{
  try {
    const double alvo = CotacaoMoeda(CalcMoedaAlvo(Lancamento), Data);
    return alvo != 0 ? CotacaoMoedaLancamento(Lancamento, Data) / alvo : 1.0;
  } catch (const Exception&) {
    return 1.0;
  }
}

// An entry in another currency is multiplied by its quotation, unless the target is that same
// currency. An entry in "R$" is corrected by its index if it has one, and the target currency is
// then not considered; without an index it is divided by the target's quotation, so 100 at 5
// becomes 20.
Currency ValorOriginalConvertido(TDataSet* Lancamento, const QDate& Data)
{
  const Currency valor = CalcValor(Lancamento, kcVALORORIGINAL);
  const QString moeda = CalcTexto(Lancamento, kcCODMOEVALORORIGINAL);
  const QString indexador = CalcTexto(Lancamento, kcCODINDEXADOR).trimmed();
  const QString alvo = CalcMoedaAlvo(Lancamento);
  Currency r = valor;
  if (moeda != kCalcMoedaNacional) {
    if (moeda != alvo)
      r = CalcQuatro((long double)valor.ToDouble() * CotacaoMoedaLancamento(Lancamento, Data));
  } else if (!indexador.isEmpty()) {
    r = ValorIndexado(indexador, valor, CalcData(Lancamento, kcDATAEMISSAO), Data);
  } else if (alvo != kCalcMoedaNacional) {
    const double c = CotacaoMoeda(alvo, Data);
    if (c != 0)
      r = CalcQuatro((long double)valor.ToDouble() / c);
  }
  return CalcArredonda(r);
}

Currency ConverteValorParaMoedaNacional(const QString& Moeda, const QDate& Data, Currency Valor)
{
  return ConverteParaMoedaNacional(Moeda, Data, Valor);
}

Currency ValorLancamentoMoedaNacional(TDataSet* Lancamento, const QDate& Data)
{
  return ValorLancamentoNacional(Lancamento, Data);
}

int CasasDecimaisMoeda(const QString& Moeda) { return NumCasasDecimaisMoeda(Moeda); }

int DigitoVerificador(const QString& Digitos, int Modulo, const QString& Pesos, bool SubtraiNove)
{
  return DigitoVerificadorModulo(Digitos, Modulo, Pesos, SubtraiNove);
}

double ValorDeUnidadesMoeda(int Decimais, qint64 Unidades) { return CotacaoDeInteiro(Decimais, Unidades); }

QString NomeValorOpcional(int N)
{
  const TPECXParametros* p = CalcParam();
  const QString* nomes[] = {&p->NomeValorOp1, &p->NomeValorOp2, &p->NomeValorOp3, &p->NomeValorOp4,
                            &p->NomeValorOp5, &p->NomeValorOp6, &p->NomeValorOp7, &p->NomeValorOp8};
  return N >= 1 && N <= 8 ? *nomes[N - 1] : QString();
}

QString CampoValorOpcional(int N) { return N >= 1 && N <= 8 ? QStringLiteral("VALOROP%1").arg(N) : QString(); }

// Actions 1 and 2 add and subtract for both kinds of entry; 3 and 5 do so for PagRec 2, and 4 and
// 6 for PagRec 1. Action 5 gives -1 for PagRec 2 and 0 for PagRec 1. Zero means that the value
// does not count, as for one not in use.
int SinalValorOpcional(int PagRec, int N)
{
  if (!CalcUsarValorOp(N))
    return 0;
  switch (CalcAcaoValorOp(N)) {
  case 1: return 1;
  case 2: return -1;
  case 3: return PagRec == 2 ? 1 : 0;
  case 4: return PagRec == 1 ? 1 : 0;
  case 5: return PagRec == 2 ? -1 : 0;
  case 6: return PagRec == 1 ? -1 : 0;
  default: return 0;
  }
}

// Compounds CAPMENSAL percent over the whole months and adds the remaining days in proportion. The
// result is the gain alone: indexation, when it applies, is already in the starting amount and is
// not returned. A negative gain becomes zero.
Currency CalculaCapitalizacao(TDataSet* Lancamento, const QDate& De, const QDate& Ate)
{
  const long double c = CalcValor(Lancamento, kcCAPMENSAL).ToDouble();
  if (c == 0 || !De.isValid() || !Ate.isValid())
    return Currency();
  Currency v = CalcValor(Lancamento, kcVALORORIGINAL);
  const QString indexador = CalcTexto(Lancamento, kcCODINDEXADOR).trimmed();
  if (CalcParam()->CapitalizarIndex && CalcTexto(Lancamento, kcCODMOEVALORORIGINAL) == kCalcMoedaNacional &&
      !indexador.isEmpty())
    v = ValorIndexado(indexador, v, De, Ate);
  const Currency inicial = v;
  QDate s = De;
  // The comparison is strict, so a month ending exactly on Ate is left to the daily part. With
  // 1000 at 3 % from 1 March to 11 April, one month gives 1030, then 10 days at 0.1 % give
  // 1040.30, a gain of 40.30. Up to 1 April there is no monthly step, and 31 days give 31.00.
  while (SomaMeses(1, s) < Ate) {
    v = CalcQuatro((long double)v.ToDouble() * (1.0L + c / 100.0L));
    s = SomaMeses(1, s);
  }
  const int d = CalcDias(s, Ate);
  const Currency taxa = CalcQuatro(c / 30.0L);
  const Currency p = CalcQuatro((long double)d * taxa.ToDouble() / 100.0L);
  v = CalcQuatro((long double)v.ToDouble() * (1.0L + p.ToDouble()));
  const Currency cap = v - inicial;
  return cap < Currency() ? Currency() : CalcArredonda(cap);
}

// A positive stored value wins over the formula, and the formula over the monthly rate, which runs
// from the issue date. Editing the rate therefore has no effect while either of the others is
// filled.
Currency CalculaValorCapitalizacao(TDataSet* Lancamento, const QDate& DataBase)
{
  const Currency valor = CalcValor(Lancamento, kcVALORCAP);
  if (valor > Currency())
    return valor;
  if (CalcPreenchido(Lancamento, kcFORMULACAPITALIZACAO))
    return AvaliaFormulaLan(Lancamento, CalcTexto(Lancamento, kcFORMULACAPITALIZACAO));
  if (CalcValor(Lancamento, kcCAPMENSAL) == Currency())
    return Currency();
  return CalculaCapitalizacao(Lancamento, CalcData(Lancamento, kcDATAEMISSAO), DataBase);
}

// With IgnoraDescAposVenc a stored discount lasts until the next working day: for a due date on
// Saturday it holds on Monday and is lost on Tuesday. The formula is used when no positive
// discount is stored, and its result is not tested against the date. Without RegrasData the stored
// value returns as it is.
Currency CalculaDesconto(TDataSet* Lancamento, bool RegrasData, const QDate& DataBase)
{
  const Currency desconto = CalcValor(Lancamento, kcVALORDESCONTO);
  if (!RegrasData)
    return desconto;
  if (desconto > Currency()) {
    if (CalcParam()->IgnoraDescAposVenc &&
        ProximoDiaUtilFilial(CalcInteiro(Lancamento, kcCODFILIAL), CalcData(Lancamento, kcDATAVENCIMENTO)) < DataBase)
      return Currency();
    return desconto;
  }
  if (CalcPreenchido(Lancamento, kcFORMULADESCONTO))
    return AvaliaFormulaLan(Lancamento, CalcTexto(Lancamento, kcFORMULADESCONTO));
  return Currency();
}

// With CalcJurosDia other than 0 the percentage may fall on the partial net value of Valores, so
// the caller must have filled the other components of the record before asking for interest.
Currency CalculaJurosDia(TDataSet* Lancamento, const TValoresLan& Valores, const QDate& Vencimento,
                         const QDate& DataBase)
{
  const TPECXParametros* p = CalcParam();
  const int classificacao = CalcInteiro(Lancamento, kcCLASSIFICACAO);
  const QDate inicio = CalcInicioAtraso(Lancamento, Vencimento, DataBase);
  // The two numbers are the percentages for a delay within one month and for a longer one: 1 and 2
  // here, 0 and 1 for classifications 6 and 7. With no rate configured there is no interest.
  if (classificacao == 11 || classificacao == 12)
    return p->TaxaSelicINSS.isEmpty() ? Currency() : CalcJurosSelic(Lancamento, inicio, DataBase, 1, 2);
  if (classificacao == 6 || classificacao == 7)
    return p->TaxaSelicINSS.isEmpty() ? Currency() : CalcJurosSelic(Lancamento, inicio, DataBase, 0, 1);
  const long double jurosDia = CalcValor(Lancamento, kcJUROSDIA).ToDouble();
  if (jurosDia == 0)
    return Currency();
  const int carencia = CalcInteiro(Lancamento, kcCARENCIAJUROS);
  // With 10 days of delay and 3 of grace, d is 7. Unless ConsidCarenciaCalcJuros is set, the grace
  // days are added back and 10 days are charged. A delay of 3 days gives zero in both cases,
  // because the test comes before the addition.
  int d = CalcDias(inicio, DataBase) - carencia;
  if (d <= 0)
    return Currency();
  if (!p->ConsidCarenciaCalcJuros)
    d += carencia;
  long double juros;
  // For a type other than 0, JUROSDIA is an amount per day: 10 days at 0.50 give 5.00. Otherwise
  // it is a percentage: 0.1 on 1000 for 10 days gives 10.00 as simple interest and 10.0451 when
  // compounded, before the final rounding.
  if (CalcInteiro(Lancamento, kcTIPOJUROSDIA) != 0) {
    juros = d * jurosDia;
  } else {
    const long double base = p->CalcJurosDia == 0 ? CalcValor(Lancamento, kcVALORORIGINAL).ToDouble()
                                                  : CalcLiquidoParcial(Lancamento, Valores).ToDouble();
    if (p->UsarJurosCompostos) {
      long double m = 1;
      for (int i = 0; i < d; ++i)
        m *= 1.0L + jurosDia / 100.0L;
      juros = (m - 1.0L) * base;
    } else {
      juros = base * d * jurosDia / 100.0L;
    }
  }
  return CalcArredonda(CalcQuatro(juros));
}

// An entry needs some source for a fine: a stored value, a formula, a daily rate or one of the tax
// classifications. The delay must exceed DiasAtraso, so with 2 configured the fine starts on the
// third day. AplicarMulta 3 covers both kinds of entry; another value must equal PAGREC.
bool MultaAplicavel(TDataSet* Lancamento, const QDate& Vencimento, const QDate& DataBase)
{
  const TPECXParametros* p = CalcParam();
  if (CalcValor(Lancamento, kcVALORMULTA) == Currency() && !CalcPreenchido(Lancamento, kcFORMULAMULTA) &&
      !CalcClassificacaoTributo(CalcInteiro(Lancamento, kcCLASSIFICACAO)) &&
      CalcValor(Lancamento, kcMULTADIA) == Currency())
    return false;
  const int d = CalcDias(CalcInicioAtraso(Lancamento, Vencimento, DataBase), DataBase);
  if (p->DiasAtraso >= d)
    return false;
  return p->AplicarMulta == 3 || CalcInteiro(Lancamento, kcPAGREC) == p->AplicarMulta;
}

Currency CalculaMulta(TDataSet* Lancamento, const TValoresLan& Valores, const QDate& Vencimento, const QDate& DataBase)
{
  const TPECXParametros* p = CalcParam();
  const int classificacao = CalcInteiro(Lancamento, kcCLASSIFICACAO);
  // The tax classifications take the original value as base whatever CalcMultaDia says. For the
  // others a nonzero setting uses the components already in Valores, so these have to be filled
  // first.
  const long double base = CalcClassificacaoTributo(classificacao) || p->CalcMultaDia == 0
                               ? CalcValor(Lancamento, kcVALORORIGINAL).ToDouble()
                               : CalcLiquidoParcial(Lancamento, Valores).ToDouble();
  const QDate inicio = CalcInicioAtraso(Lancamento, Vencimento, DataBase);
  const int d = CalcDias(inicio, DataBase);
  if (d < 1)
    return Currency();
  if (classificacao == 11 || classificacao == 12) {
    const QDate seguinte = QDate(inicio.year(), inicio.month(), 1).addMonths(1);
    // The percentage depends on calendar months and not on days: for a delay starting on 20
    // January it is 4 in January, 7 in February and 10 from March on.
    const long double perc = CalcMesmoMes(inicio, DataBase) ? 4 : CalcMesmoMes(seguinte, DataBase) ? 7 : 10;
    return CalcQuatro(base * perc / 100.0L);
  }
  if (classificacao == 6 || classificacao == 7) {
    const long double b = base * CotacaoMoedaLancamento(Lancamento, DataBase);
    const QDate de = ProximoDiaUtilFilial(CalcInteiro(Lancamento, kcCODFILIAL), Vencimento.addDays(1));
    // Counts from the first working day after the due date, with the base date included. If that
    // day is the 10th, a base date of the 10th gives 1 day; an earlier one gives 0 instead of a
    // negative count.
    const int dias = qMax(0, CalcDias(de, DataBase.addDays(1)));
    Currency perc = CalcQuatro((long double)dias * p->PercentMultaDia);
    // The accumulated percentage stops at the configured maximum: at 0.33 a day and a limit of 20,
    // 10 days give 3.30, and 61 days would give 20.13 but are held at 20.
    if (perc > Currency(p->PercentMaxMultaDia))
      perc = Currency(p->PercentMaxMultaDia);
    return CalcArredonda(CalcQuatro(b * perc.ToDouble() / 100.0L));
  }
  const int pagRec = CalcInteiro(Lancamento, kcPAGREC);
  // MULTADIA is a percentage per day of delay: 0.2 on 1000 for 10 days gives 20.00.
  if (p->DiasAtraso < d && (p->AplicarMulta == 3 || p->AplicarMulta == pagRec))
    return CalcArredonda(CalcQuatro(base * CalcValor(Lancamento, kcMULTADIA).ToDouble() * d / 100.0L));
  return Currency();
}

// The sum has two sources. An open dataset from the caller is used as it stands, so changes not
// yet written count, and an empty one means zero without a query. With none, or a closed one, the
// database is asked; the plug-in event belongs to this second way and needs a positive total.
Currency ValorTributosLan(TDataSet* Lancamento, TDataSet* Tributos, const QDate& DataBase)
{
  static const QDate inicioTributos(2004, 2, 1);
  if (DataBase < inicioTributos)
    return Currency();
  Currency soma;
  if (Tributos && Tributos->Active() && Tributos->IsEmpty()) {
    // the caller's rows hold none
  } else if (Tributos && Tributos->Active()) {
    TField* idLan = Tributos->FindField(QStringLiteral("IDLAN"));
    // Without an IDLAN column the rows are taken to belong to this entry, and all of them are
    // summed.
    const int id = idLan ? CalcInteiro(Lancamento, kcIDLAN) : 0;
    TField* valor = Tributos->FieldByName(QStringLiteral("VALOR"));
    // The caller's dataset is walked in place. Its position and its controls are restored after an
    // error as well, so that a screen bound to it does not move or stay frozen.
    Tributos->DisableControls();
    const auto marca = Tributos->GetBookmark();
    try {
      for (Tributos->First(); !Tributos->Eof(); Tributos->Next())
        if (!idLan || idLan->AsInteger() == id)
          soma += valor->AsCurrency();
    } catch (...) {
      Tributos->GotoBookmark(marca);
      Tributos->EnableControls();
      throw;
    }
    Tributos->GotoBookmark(marca);
    Tributos->EnableControls();
  } else {
    const QVariant v =
        ExecSQLValor(QStringLiteral("SELECT SUM(VALOR) FROM FTRBLAN (NOLOCK) WHERE IDLAN = :1 AND CODCOLIGADA = :2"),
                     {CalcInteiro(Lancamento, kcIDLAN), CalcInteiro(Lancamento, kcCODCOLIGADA)}, QVariant());
    const Currency total = v.isNull() ? Currency() : Currency(v.toDouble());
    if (total > Currency()) {
      soma = total;
      TPlgRetornaValorTributos r;
      r.Lancamento = Lancamento;
      r.Valor = soma;
      if (CalcEvento(QStringLiteral("ccOnAfterRetornaValorTributos"), &r, true))
        soma = r.Valor;
    }
  }
  return CalcArredonda(soma);
}

Currency ValorINSSLan(TDataSet* Lancamento)
{
  if (CalcInteiro(Lancamento, kcCLASSIFICACAO) == 7)
    return Currency();
  return CalcArredonda(CalcValor(Lancamento, kcVALORINSS));
}

// Returns the value without the sign of its action: the callers apply SinalValorOpcional. Zero
// means that the value is unused, is for the other kind of entry or does not hold on this date.
Currency CalculaValorOpcional(TDataSet* Lancamento, int N, const QDate& DataBase)
{
  if (N < 1 || N > 8)
    return Currency();
  // a value not in use counts nothing, unless a plug-in is to see it
  const bool usar = CalcUsarValorOp(N);
  const bool comPlugin = CalcRegistrado(QStringLiteral("ccOnCalculaValoresOp"));
  if (!comPlugin && !usar)
    return Currency();
  Currency valor = CalcValor(Lancamento, TCalcColuna(kcVALOROP1 + N - 1));
  if (valor == Currency() && CalcParam()->UsarFormulasParaValores) {
    const QString formula = CalcTexto(Lancamento, TCalcColuna(kcFORMULAVALOROP1 + N - 1)).trimmed();
    // A negative formula result is kept for entries whose CODAPLICACAO is "X".
    if (!formula.isEmpty())
      valor = AvaliaFormulaLan(Lancamento, formula, CalcTexto(Lancamento, kcCODAPLICACAO) == u"X");
  }
  const QDate vencimento = CalcData(Lancamento, kcDATAVENCIMENTO);
  if (comPlugin) {
    TPlgCalcValOp r;
    r.NumValor = N;
    r.Valor = valor;
    r.ValorOriginal = CalcValor(Lancamento, kcVALORORIGINAL);
    r.DataVencimento = CalcSerial(vencimento);
    r.DataBaixa = CalcSerial(CalcData(Lancamento, kcDATABAIXA));
    CalcEvento(QStringLiteral("ccOnCalculaValoresOp"), &r);
    valor = r.Valor;
  }
  // The setting is read again here, because an unused value gets this far when a plug-in is
  // registered. The event has then run, but its result is not counted.
  if (!CalcUsarValorOp(N))
    return Currency();
  const int acao = CalcAcaoValorOp(N);
  const int pagRec = CalcInteiro(Lancamento, kcPAGREC);
  if (acao <= 0 || acao > 6)
    return Currency();
  if ((acao == 3 || acao == 5) && pagRec != 2)
    return Currency();
  if ((acao == 4 || acao == 6) && pagRec != 1)
    return Currency();
  const int complemento = CalcComplValorOp(N);
  // A value that subtracts lapses after the due date when the complement is 1. One that adds waits
  // for that many days: with a complement of 5 and a due date on the 10th, it is zero on the 14th
  // and counts from the 15th.
  if (acao == 2 || acao == 5 || acao == 6) {
    if (complemento == 1 && DataBase > vencimento)
      return Currency();
  } else if (complemento != 0 && CalcDias(vencimento, DataBase) < complemento) {
    return Currency();
  }
  return CalcArredonda(valor);
}

// The interest and the fine are left out on request, so that the sum can serve as the base for
// calculating them. The result is never negative: deductions larger than the value give zero.
Currency SomaComponentes(TDataSet* Lancamento, const TValoresLan& V, bool ComJuros, bool ComMulta)
{
  Currency total = V.Valor - V.Desconto + V.Capitalizacao - V.Devolucao - V.Adiantamento - V.NotaCredito +
                   V.JurosVendor - V.IRRF - V.INSS - V.SestSenat - V.DiferencaBaixaParcial + V.ValorAdicional -
                   V.Tributos;
  if (ComMulta)
    total += V.Multa;
  if (ComJuros)
    total += V.Juros;
  if (!CalcValoresOpContam(Lancamento))
    return total < Currency() ? Currency() : total;
  const int pagRec = CalcInteiro(Lancamento, kcPAGREC);
  const bool comSinal = CalcTexto(Lancamento, kcCODAPLICACAO) == u"X";
  for (int n = 1; n <= 8; ++n) {
    const Currency v = V.ValorOp[n - 1];
    // Unless CODAPLICACAO is "X", the stored sign is dropped and the action alone decides: -5 with
    // action 1 adds 5. For "X" the sign is kept, and the same value lowers the total by 5.
    const Currency magnitude = comSinal ? v : (v < Currency() ? -v : v);
    const int sinal = SinalValorOpcional(pagRec, n);
    if (sinal > 0)
      total += magnitude;
    else if (sinal < 0)
      total -= magnitude;
  }
  return total < Currency() ? Currency() : total;
}

// AjustePlugin survives the reset because CalculaDiferencaBaixaParcial clears the record and then
// still needs the adjustment.
void InicializaValoresLan(TValoresLan& Valores)
{
  const Currency ajuste = Valores.AjustePlugin;
  Valores = TValoresLan();
  Valores.AjustePlugin = ajuste;
}

// The order matters: interest and fine may be calculated on the sum of the other components, so
// those are filled first. DiferencaBaixaParcial is not set here, and whatever the caller left in
// the record takes part, so a record meant for a new entry has to be initialised before.
void CalculaValorAtualizado(TDataSet* Lancamento, TValoresLan& V, bool RegrasData, const QDate& DataBase, bool,
                            bool CalculaJurosMulta, bool ConverteValor, TDataSet* TributosLidos)
{
  TCalcChamada chamada;
  const TPECXParametros* p = CalcParam();
  QDate vencimento = CalcData(Lancamento, kcDATAVENCIMENTO);
  const QDate conversao = DataConversaoBaixa(Lancamento);
  V.Valor = ConverteValor ? ValorOriginalConvertido(Lancamento, conversao) : CalcValor(Lancamento, kcVALORORIGINAL);
  V.Capitalizacao = CalculaValorCapitalizacao(Lancamento, DataBase);
  V.Desconto = CalculaDesconto(Lancamento, RegrasData, DataBase);
  V.Devolucao = CalcValor(Lancamento, kcVALORDEVOLUCAO);
  V.Adiantamento = CalcValor(Lancamento, kcVALORADIANTAMENTO);
  V.IRRF = CalcArredonda(CalcValor(Lancamento, kcVALORIRRF));
  V.INSS = ValorINSSLan(Lancamento);
  V.SestSenat = CalcArredonda(CalcValor(Lancamento, kcVALORSESTSENAT));
  for (int n = 1; n <= 8; ++n)
    V.ValorOp[n - 1] = CalculaValorOpcional(Lancamento, n, DataBase);
  V.ValorAdicional = Currency();
  V.NotaCredito = CalcValor(Lancamento, kcVALORNOTACREDITO);
  V.JurosVendor = CalcValor(Lancamento, kcJUROSVENDOR);
  // An open and empty list without pending changes spares the query. In the other cases the total
  // comes from the database, even if the caller's list has rows, since no dataset is passed on.
  const bool semTributos =
      TributosLidos && TributosLidos->Active() && TributosLidos->IsEmpty() && !TributosLidos->UpdatesPending();
  V.Tributos = semTributos ? Currency() : ValorTributosLan(Lancamento, nullptr, DataBase);

  const Currency valorJuros = CalcValor(Lancamento, kcVALORJUROS);
  const Currency valorMulta = CalcValor(Lancamento, kcVALORMULTA);
  // In this case the stored interest and fine are taken as they are, without looking at dates or
  // formulas.
  const bool doArquivo = CalcInteiro(Lancamento, kcCODBAIXA) == 1 && p->ConsiderarVlrArqBanc;
  if (!CalculaJurosMulta || doArquivo) {
    V.Juros = valorJuros;
  } else if (valorJuros > Currency()) {
    // The moved date remains in vencimento, so the fine below and the plug-in record use it too.
    // On the other branches they get the date as stored.
    vencimento = ProximoDiaUtilFilial(CalcInteiro(Lancamento, kcCODFILIAL), vencimento);
    V.Juros = CalcDias(vencimento, DataBase) - CalcInteiro(Lancamento, kcCARENCIAJUROS) > 0 || !RegrasData ? valorJuros
                                                                                                           : Currency();
  } else if (!CalcNulo(Lancamento, kcFORMULAJUROS)) {
    V.Juros = AvaliaFormulaLan(Lancamento, CalcTexto(Lancamento, kcFORMULAJUROS));
  } else {
    V.Juros = RegrasData ? CalculaJurosDia(Lancamento, V, vencimento, DataBase) : Currency();
  }

  // When the net value plug-in is registered the fine is not calculated here either; CalcLiquido
  // follows the same rule.
  if (!CalculaJurosMulta || doArquivo || CalcRegistrado(QStringLiteral("ccOnCalculaValorLiquido"))) {
    V.Multa = valorMulta;
  } else {
    const bool aplica = MultaAplicavel(Lancamento, vencimento, DataBase);
    if (valorMulta > Currency())
      V.Multa = aplica || !RegrasData ? valorMulta : Currency();
    else if (!CalcNulo(Lancamento, kcFORMULAMULTA))
      V.Multa = AvaliaFormulaLan(Lancamento, CalcTexto(Lancamento, kcFORMULAMULTA));
    else
      V.Multa = aplica && RegrasData ? CalculaMulta(Lancamento, V, vencimento, DataBase) : Currency();
  }

  const Currency total = SomaComponentes(Lancamento, V, true, true);
  // SomaComponentes has subtracted the partial difference, and it is added back here: components
  // of 100 with a difference of 30 sum to 70, and the updated value is 100.
  V.ValorAtualizado = total + V.DiferencaBaixaParcial;

  if (!CalcRegistrado(QStringLiteral("ccOnCalculaValorLanc")))
    return;
  TPlgCalculaValorLanc r;
  r.Total = total;
  // SegundoValor stands for the seventh optional value. It, the fine and the interest are the
  // members read back after the event.
  r.SegundoValor = V.ValorOp[6];
  r.Multa = V.Multa;
  r.Juros = V.Juros;
  r.DataVencimento = CalcSerial(vencimento);
  r.DataBase = CalcSerial(DataBase);
  r.PagRec = CalcInteiro(Lancamento, kcPAGREC);
  r.CodTdo = CalcTexto(Lancamento, kcCODTDO);
  CalcEvento(QStringLiteral("ccOnCalculaValorLanc"), &r);
  V.ValorOp[6] = r.SegundoValor;
  V.Multa = r.Multa;
  V.Juros = r.Juros;
}

// Each linked row goes through the full net calculation, which may in turn look for returns linked
// to it. These inner calls renew the stamp, so the outer one then reads its own row again.
Currency ValorDevolucoesVinculadas(TDataSet* Lancamento, const QDate& Data)
{
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDDEVOLUCAO = :2 AND STATUSLAN = 0"),
                   {CalcInteiro(Lancamento, kcCODCOLIGADA), CalcInteiro(Lancamento, kcIDLAN)});
  Currency soma;
  for (; !q->Eof(); q->Next())
    soma += CalculaValorLiquido(q.get(), nullptr, true, Data);
  return soma;
}

namespace {

const char* const kCalcLinha = "--------------------------------------------------------------";

// Asks the processor for the row's columns the calculation reads, so that they arrive
// together instead of one after the other.
void CalcAntecipaLinha(TDataSet* L)
{
  // the row's values lie side by side
  const TCalcCampos& c = CalcCampos(L);
  if (!c.Linha || c.Tamanho < 2)
    return;
  const char* a = reinterpret_cast<const char*>(c.Linha);
  const char* b = reinterpret_cast<const char*>(c.Linha + c.Tamanho);
  // A speed aid with no influence on results: one request per 64 bytes of the row, and none for a
  // row larger than 16384 bytes.
  if (b - a > 16384)
    return;
  for (const char* p = a; p < b; p += 64)
    __builtin_prefetch(p);
}

// The first matching state decides: cancelled gives zero, settled gives the settled amount unless
// CalculaBaixados asks for a calculation, and a cheque state without partial cheques gives the
// cheque amount. Other entries are calculated in full. The result of each way is rounded once, at
// the end.
Currency CalcLiquido(TDataSet* L, TDataSet* Tributos, bool CalculaBaixados, const QDate& DataBase, QString* Composicao,
                     Currency ValorNotaCredito)
{
  CalcAntecipaLinha(L);
  const TPECXParametros* p = CalcParam();
  TValoresLan R;
  double taxa = 1;
  QString nota;
  Currency liquido;
  const int status = CalcInteiro(L, kcSTATUSLAN);
  if (status == 2) {
    nota = QStringLiteral("< Lançamento Cancelado >\r\n");
  } else if ((status == 1 || status == 3) && !CalculaBaixados) {
    liquido = CalcValor(L, kcVALORBAIXADO);
    nota = QStringLiteral("< Lançamento já Baixado >\r\n");
  } else if (const int extrato = CalcInteiro(L, kcSTATUSEXTRATO);
             (extrato == 7 || extrato == 12) && CalcInteiro(L, kcTEMCHEQUEPARCIAL) == 0) {
    liquido = CalcValor(L, kcVALORCHEQUE);
    nota = QStringLiteral("< Lançamento Com Cheque >\r\n");
  } else {
    const QDate vencimento = CalcData(L, kcDATAVENCIMENTO);
    R.Desconto = CalculaDesconto(L, true, DataBase);
    R.Capitalizacao = CalculaValorCapitalizacao(L, DataBase);
    const QString indexador = CalcTexto(L, kcCODINDEXADOR);
    R.Valor = indexador.trimmed().isEmpty()
                  ? CalcValor(L, kcVALORORIGINAL)
                  : ValorIndexado(indexador, CalcValor(L, kcVALORORIGINAL), CalcData(L, kcDATAEMISSAO), DataBase);
    R.IRRF = CalcArredonda(CalcValor(L, kcVALORIRRF));
    R.INSS = ValorINSSLan(L);
    R.SestSenat = CalcArredonda(CalcValor(L, kcVALORSESTSENAT));
    R.Tributos = ValorTributosLan(L, Tributos, DataBase);
    // In a cash session with this parameter on, the returns are the net values of the linked
    // entries instead of the stored column.
    R.Devolucao = EmSessaoCaixa() && p->VincDevolucaoVrLiquido ? ValorDevolucoesVinculadas(L, DataBase)
                                                               : CalcValor(L, kcVALORDEVOLUCAO);
    R.Adiantamento = CalcValor(L, kcVALORADIANTAMENTO);
    R.NotaCredito = CalcValor(L, kcVALORNOTACREDITO);
    R.JurosVendor = CalcValor(L, kcJUROSVENDOR);
    long double liq = (long double)(R.Valor - R.Desconto - R.IRRF - R.INSS - R.SestSenat - R.Tributos - R.Devolucao -
                                    R.NotaCredito + R.JurosVendor + R.Capitalizacao)
                          .ToDouble();
    const int pagRec = CalcInteiro(L, kcPAGREC);
    if (CalcValoresOpContam(L) || CalcRegistrado(QStringLiteral("ccOnCalculaValoresOp")))
      for (int n = 1; n <= 8; ++n) {
        R.ValorOp[n - 1] = CalculaValorOpcional(L, n, DataBase);
        // The value is added with its own sign times that of the action, whereas SomaComponentes
        // normally drops the stored sign.
        liq += SinalValorOpcional(pagRec, n) * (long double)R.ValorOp[n - 1].ToDouble();
      }
    const QString moedaCaixa = CalcMoedaCaixa(L);
    const bool porVinculo = p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas;
    const QString vinculo = porVinculo ? CalcTexto(L, kcMOEDAVINCULO).trimmed() : QString();
    // Three cases. A binding currency, or an entry already in the account's currency, is not
    // converted at this point. An account in another currency divides by its quotation, so a
    // quotation of 5 gives a rate of 0.2. Otherwise the entry's own quotation applies.
    if (porVinculo && (!vinculo.isEmpty() || CalcTexto(L, kcCODMOEVALORORIGINAL) == moedaCaixa)) {
      taxa = 1;
    } else if (!moedaCaixa.isSharedWith(kCalcMoedaNacional) && moedaCaixa != kCalcMoedaNacional) {
      const double c = CotacaoMoeda(moedaCaixa, DataBase);
      taxa = c != 0 ? 1.0 / c : 1.0;
    } else {
      taxa = CotacaoMoedaLancamento(L, DataBase);
    }
    // Returns and advances are deducted unconverted, so the return already subtracted is added
    // back before multiplying. With 100, a return of 10, an advance of 20 and a rate of 5: (90 +
    // 10) * 5 - 10 - 20 = 470.
    liq = (liq + R.Devolucao.ToDouble()) * taxa - R.Devolucao.ToDouble() - R.Adiantamento.ToDouble();

    const bool anulaJuros = CalcAnulado(L, kcAnularJuros);
    Currency juros;
    if (!anulaJuros) {
      // Stored interest comes before the formula, and the formula before the daily calculation,
      // which is skipped for status 1.
      if (CalcValor(L, kcVALORJUROS) != Currency()) {
        juros = CalcJurosSeVencido(L, DataBase);
      } else if (CalcPreenchido(L, kcFORMULAJUROS)) {
        juros = AvaliaFormulaLan(L, CalcTexto(L, kcFORMULAJUROS));
      } else if (status != 1) {
        // The sum in liq is already made, so this credit note changes the base for interest and
        // fine but is not deducted again.
        if (ValorNotaCredito > Currency())
          R.NotaCredito = ValorNotaCredito;
        juros = CalculaJurosDia(L, R, vencimento, DataBase);
      }
    }
    const bool pluginLiquido = CalcRegistrado(QStringLiteral("ccOnCalculaValorLiquido"));
    if (pluginLiquido) {
      TPlgCalcValLiq r;
      r.ValorOriginal = CalcValor(L, kcVALORORIGINAL);
      r.Juros = juros;
      r.Desconto = R.Desconto;
      r.DataVencimento = CalcSerial(vencimento);
      CalcEvento(QStringLiteral("ccOnCalculaValorLiquido"), &r);
      juros = r.Juros;
    }
    // With the interest annulled, an amount set by the plug-in is not added either. Interest is
    // still in the entry's currency here and takes the rate while being added; the fine does the
    // same below.
    if (!anulaJuros)
      liq += taxa * (long double)juros.ToDouble();

    Currency multa;
    const Currency valorMulta = CalcValor(L, kcVALORMULTA);
    if (CalcAnulado(L, kcAnularMulta)) {
      multa = Currency();
    } else if (pluginLiquido) {
      multa = valorMulta;
    } else {
      const bool aplica = MultaAplicavel(L, vencimento, DataBase);
      if (valorMulta > Currency()) {
        multa = aplica ? valorMulta : Currency();
      } else if (!CalcNulo(L, kcFORMULAMULTA)) {
        multa = AvaliaFormulaLan(L, CalcTexto(L, kcFORMULAMULTA));
      } else if (aplica && status != 1) {
        if (ValorNotaCredito > Currency())
          R.NotaCredito = ValorNotaCredito;
        multa = CalculaMulta(L, R, vencimento, DataBase);
      }
    }
    liq += taxa * (long double)multa.ToDouble();

    if (CalcRegistrado(QStringLiteral("ccOnCalculaValorLanc"))) {
      TPlgCalculaValorLanc r;
      r.Total = CalcQuatro(liq);
      r.Multa = multa;
      r.Juros = juros;
      r.DataVencimento = CalcSerial(vencimento);
      r.DataBase = CalcSerial(CalcData(L, kcDATABAIXA));
      r.PagRec = pagRec;
      r.CodTdo = CalcTexto(L, kcCODTDO);
      CalcEvento(QStringLiteral("ccOnCalculaValorLanc"), &r);
      // Here the total is the member taken back, since interest and fine are already part of it.
      liq = r.Total.ToDouble();
    }
    // The conversion left out above for a binding currency is done now, on the complete sum. When
    // CalculaBaixados is set it is not done, and the result stays unconverted.
    if (!CalculaBaixados && porVinculo && !vinculo.isEmpty()) {
      taxa = CotacaoMoedaLancamento(L, DataBase);
      liq *= taxa;
    }
    liquido = CalcQuatro(liq);
  }
  liquido = CalcArredonda(liquido);
  // The text is appended, so a caller can collect several entries in one string. The rate shown is
  // the last one applied.
  if (Composicao) {
    QString texto =
        QStringLiteral("\r\n") + nota + QStringLiteral("\r\n") + QLatin1String(kCalcLinha) + QStringLiteral("\r\n");
    if (taxa != 1)
      texto += QStringLiteral("* ") + QString::number(taxa, 'g', 15) + QStringLiteral(" (Cotação da Moeda)\r\n");
    *Composicao += texto;
  }
  return liquido;
}

}  // namespace

// EAbort must be caught before Exception and passes unchanged, so that a silent interruption stays
// silent. Other errors are raised again with the entry's number, or 0 if the dataset has no IDLAN
// column.
Currency CalculaValorLiquido(TDataSet* Lancamento, TDataSet* Tributos, bool CalculaBaixados, const QDate& DataBase,
                             QString* Composicao, bool, Currency ValorNotaCredito)
{
  TCalcChamada chamada;
  try {
    return CalcLiquido(Lancamento, Tributos, CalculaBaixados, DataBase, Composicao, ValorNotaCredito);
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    TField* id = Lancamento->FindField(QStringLiteral("IDLAN"));
    throw Exception(QStringLiteral("Erro ao calcular o valor líquido do lançamento ref. \"%1\": %2.")
                        .arg(id ? id->AsInteger() : 0)
                        .arg(E.Message()));
  }
}

Currency ValorLiquidoNaData(TDataSet* Lancamento, TDataSet* Tributos, bool CalculaBaixados, QString* Composicao,
                            bool NaoLido, Currency ValorNotaCredito)
{
  const QDate data = CalcParam()->DtConvBxCalcLiquido ? DataConversaoBaixa(Lancamento) : PEDadosApp()->GetDataBase();
  return CalculaValorLiquido(Lancamento, Tributos, CalculaBaixados, data, Composicao, NaoLido, ValorNotaCredito);
}

Currency ValorLiquidoPorId(int IdLan, const QDate& Data)
{
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA=:1 AND IDLAN=:2"), {CodColigadaAtual(), IdLan});
  return CalculaValorLiquido(q.get(), nullptr, false, Data);
}

// The amount expected if the entry is paid on its due date. Interest and fine are therefore left
// out, and index, capitalisation, taxes and quotation are taken at that date. Settled entries give
// the settled amount and cancelled ones zero.
Currency ValorLiquidoNoVencimento(TDataSet* L)
{
  TCalcChamada chamada;
  const TPECXParametros* p = CalcParam();
  const int status = CalcInteiro(L, kcSTATUSLAN);
  if (status == 1 || status == 3)
    return CalcValor(L, kcVALORBAIXADO);
  if (status == 2)
    return Currency();
  const QDate emissao = CalcData(L, kcDATAEMISSAO);
  const QDate vencimento = CalcData(L, kcDATAVENCIMENTO);
  const Currency desconto = p->IgnoraDescAposVenc ? Currency() : CalcArredonda(CalcValor(L, kcVALORDESCONTO));
  long double v =
      (long double)ValorIndexado(CalcTexto(L, kcCODINDEXADOR), CalcValor(L, kcVALORORIGINAL), emissao, vencimento)
          .ToDouble() +
      CalculaCapitalizacao(L, emissao, vencimento).ToDouble() - desconto.ToDouble() -
      CalcValor(L, kcVALORIRRF).ToDouble() - ValorINSSLan(L).ToDouble() - CalcValor(L, kcVALORSESTSENAT).ToDouble() -
      ValorTributosLan(L, nullptr, vencimento).ToDouble() - CalcValor(L, kcVALORDEVOLUCAO).ToDouble() -
      CalcValor(L, kcVALORNOTACREDITO).ToDouble();
  Currency total = CalcQuatro(v);
  const int pagRec = CalcInteiro(L, kcPAGREC);
  for (int n = 1; n <= 8; ++n) {
    // Optional values with a default formula or with a complement are left out; the others count
    // as stored.
    if (!CalcUsarValorOp(n) || !CalcDfFormulaValorOp(n).trimmed().isEmpty())
      continue;
    const int acao = CalcAcaoValorOp(n);
    const bool soma = acao == 1 || (acao == 3 && pagRec == 2) || (acao == 4 && pagRec == 1);
    const bool subtrai = acao == 2 || (acao == 5 && pagRec == 2) || (acao == 6 && pagRec == 1);
    if (CalcComplValorOp(n) != 0 || (!soma && !subtrai))
      continue;
    const Currency valor = CalcValor(L, TCalcColuna(kcVALOROP1 + n - 1));
    total += soma ? valor : -valor;
  }
  // The quotation is fixed at four places before the multiplication, so the result can differ from
  // one made with the full rate.
  const Currency r = CalcQuatro(CotacaoMoedaLancamento(L, vencimento));
  total = total * r;
  Currency adiantamento = CalcValor(L, kcVALORADIANTAMENTO);
  // For a binding currency the advance is converted too: 100 less an advance of 20 at a rate of 5
  // gives 400. Otherwise it is deducted as stored, and the result is 500 - 20 = 480.
  if (p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas && !CalcTexto(L, kcMOEDAVINCULO).trimmed().isEmpty())
    adiantamento = adiantamento * r;
  return CalcArredonda(total - adiantamento);
}

// What remains after a partial payment: the updated value less the amount paid and the taxes, plus
// the plug-in adjustment. With 100 updated, 60 paid and 5 of taxes the difference is 35. Without
// Recalcula, ValorAtualizado must already be filled.
Currency CalculaDiferencaBaixaParcial(TDataSet* Lancamento, TValoresLan& Valores, const QString&, Currency Tributos,
                                      bool Recalcula)
{
  TCalcChamada chamada;
  if (Recalcula) {
    // Clears the former difference as well, which would otherwise enter the new sum.
    InicializaValoresLan(Valores);
    CalculaValorAtualizado(Lancamento, Valores, true, DataConversaoBaixa(Lancamento), false, true, false);
  }
  Valores.Tributos = CalcArredonda(Tributos);
  Valores.DiferencaBaixaParcial = CalcArredonda((Valores.ValorAtualizado - CalcValor(Lancamento, kcVALORBAIXADO)) +
                                                (Valores.AjustePlugin - Tributos));
  return Valores.DiferencaBaixaParcial;
}

// Sums the components as they are in V, without recalculating them; linked returns replace
// V.Devolucao when the parameter asks for it. The result is never negative.
Currency CalculaValorAtualizadoMoeda(TDataSet* Lancamento, TValoresLan& V, const QDate& DataBase, const QDate&)
{
  TCalcChamada chamada;
  const TPECXParametros* p = CalcParam();
  if (p->VincDevolucaoVrLiquido)
    V.Devolucao = ValorDevolucoesVinculadas(Lancamento, DataBase);
  Currency soma = V.Valor - V.Desconto + V.Juros + V.Capitalizacao - V.Devolucao - V.Adiantamento - V.IRRF - V.INSS -
                  V.SestSenat - V.NotaCredito + V.JurosVendor + V.Multa - V.Tributos;
  const int pagRec = CalcInteiro(Lancamento, kcPAGREC);
  // Multiplying the raw units by -1, 0 or 1 is exact, with no passage through floating point.
  for (int n = 1; n <= 8; ++n)
    soma += Currency::FromRaw(SinalValorOpcional(pagRec, n) * V.ValorOp[n - 1].Raw());
  if (p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas &&
      !CalcTexto(Lancamento, kcMOEDAVINCULO).trimmed().isEmpty())
    soma = CalcArredonda(CalcQuatro((long double)soma.ToDouble() * CotacaoMoedaLancamento(Lancamento, DataBase)));
  soma = CalcArredonda(soma);
  return soma < Currency() ? Currency() : soma;
}

// Shifts interest and discount until the entry matches the amount paid, then puts both in the
// row's fields. Setting the edit state and posting are left to the caller.
void RecalculaJurosEDescontos(TValoresLan& V, TDataSet* Lancamento)
{
  TCalcChamada chamada;
  CalculaValorAtualizado(Lancamento, V, true, CalcData(Lancamento, kcDATABAIXA), false, true, false);
  V.ValorCalculado = SomaComponentes(Lancamento, V, true, true);
  const Currency pago = CalcValor(Lancamento, kcVALORBAIXADO);
  if (CalcRegistrado(QStringLiteral("ccOnRecalculaJurosEDescontos"))) {
    TPlgValoresRecalcula r;
    Currency* campos[] = {&r.Valor,          &r.Capitalizacao,
                          &r.Desconto,       &r.Juros,
                          &r.Devolucao,      &r.Adiantamento,
                          &r.ValorOp1,       &r.ValorOp2,
                          &r.ValorOp3,       &r.ValorOp4,
                          &r.ValorOp5,       &r.ValorOp6,
                          &r.ValorOp7,       &r.ValorOp8,
                          &r.ValorCalculado, &r.ValorAdicional,
                          &r.NotaCredito,    &r.IRRF,
                          &r.INSS,           &r.SestSenat,
                          &r.JurosVendor,    &r.DiferencaBaixaParcial,
                          &r.Multa,          &r.Tributos,
                          &r.AjustePlugin,   &r.ValorAtualizado};
    // This list must match the one above place by place, because the loops copy by position. A new
    // member has to go into the same place of both, and the count of 26 must grow with them.
    Currency* origem[] = {&V.Valor,          &V.Capitalizacao,
                          &V.Desconto,       &V.Juros,
                          &V.Devolucao,      &V.Adiantamento,
                          &V.ValorOp[0],     &V.ValorOp[1],
                          &V.ValorOp[2],     &V.ValorOp[3],
                          &V.ValorOp[4],     &V.ValorOp[5],
                          &V.ValorOp[6],     &V.ValorOp[7],
                          &V.ValorCalculado, &V.ValorAdicional,
                          &V.NotaCredito,    &V.IRRF,
                          &V.INSS,           &V.SestSenat,
                          &V.JurosVendor,    &V.DiferencaBaixaParcial,
                          &V.Multa,          &V.Tributos,
                          &V.AjustePlugin,   &V.ValorAtualizado};
    for (int i = 0; i < 26; ++i)
      *campos[i] = *origem[i];
    r.Lancamento = Lancamento;
    CalcEvento(QStringLiteral("ccOnRecalculaJurosEDescontos"), &r);
    for (int i = 0; i < 26; ++i)
      *origem[i] = *campos[i];
  }
  const int pagRec = CalcInteiro(Lancamento, kcPAGREC);
  Currency opcionais;
  for (int n = 1; n <= 8; ++n)
    opcionais += Currency::FromRaw(SinalValorOpcional(pagRec, n) * V.ValorOp[n - 1].Raw());
  // What is left of the calculated value after the known parts are taken out, such as credit note
  // and vendor interest. It is kept out of the comparison with the amount paid.
  const Currency outros = V.ValorCalculado - opcionais - V.Valor + V.Desconto - V.Juros - V.Multa - V.Capitalizacao +
                          V.IRRF + V.INSS + V.SestSenat + V.Tributos + V.Devolucao + V.Adiantamento;
  const Currency diferenca = V.ValorCalculado - outros - pago;
  // With a value of 100 and interest of 10, a payment of 105 leaves a difference of 5, and the
  // interest drops to 5. A payment of 95 leaves 15: the interest would be -5, so it becomes 0 and
  // the discount 5. A payment of 120 leaves -10: the discount would be -10, so it becomes 0 and
  // the interest 20.
  if (diferenca >= Currency()) {
    V.Juros -= diferenca;
    if (V.Juros < Currency()) {
      V.Desconto -= V.Juros;
      V.Juros = Currency();
    }
  } else {
    V.Desconto += diferenca;
    if (V.Desconto < Currency()) {
      V.Juros -= V.Desconto;
      V.Desconto = Currency();
    }
  }
  CalcCampo(Lancamento, kcVALORDESCONTO)->SetAsCurrency(V.Desconto);
  CalcCampo(Lancamento, kcVALORJUROS)->SetAsCurrency(V.Juros);
}

// A Taxa of zero asks for the entry's own factor. Each component is rounded by itself. Returns and
// advances are not converted, as in the net value calculation.
void ConverteValoresLancamento(TValoresLan& V, TDataSet* Lancamento, const QDate& Data, double Taxa)
{
  TCalcChamada chamada;
  const TPECXParametros* p = CalcParam();
  const double taxa = Taxa == 0 ? FatorMoedaLancamento(Lancamento, Data) : Taxa;
  auto converte = [taxa](Currency& C) { C = CalcArredonda(CalcQuatro((long double)C.ToDouble() * taxa)); };
  converte(V.Valor);
  converte(V.Capitalizacao);
  converte(V.Desconto);
  // A percentage calculated on the partial net value of the record is not converted here; interest
  // on the original value, as a daily amount or stored in the row is. The fine below follows the
  // same idea.
  if (p->CalcJurosDia == 0 || CalcInteiro(Lancamento, kcTIPOJUROSDIA) == 1 ||
      CalcValor(Lancamento, kcVALORJUROS) > Currency())
    converte(V.Juros);
  for (Currency& c : V.ValorOp)
    converte(c);
  converte(V.NotaCredito);
  converte(V.JurosVendor);
  converte(V.IRRF);
  converte(V.INSS);
  converte(V.SestSenat);
  if (p->CalcMultaDia == 0 || CalcValor(Lancamento, kcVALORMULTA) > Currency())
    converte(V.Multa);
  converte(V.Tributos);
  converte(V.DiferencaBaixaParcial);
  converte(V.ValorAtualizado);
}

// Read-only fields are passed over without an error, and an optional column without an action
// keeps its value.
void AtribuiValoresLancamento(TDataSet* Lancamento, const TValoresLan& V)
{
  auto atribui = [Lancamento](TCalcColuna Campo, Currency Valor) {
    TField* f = CalcCampo(Lancamento, Campo);
    if (!f->ReadOnly)
      f->SetAsCurrency(Valor);
  };
  atribui(kcVALORCAP, V.Capitalizacao);
  atribui(kcVALORJUROS, V.Juros);
  atribui(kcVALORDESCONTO, V.Desconto);
  atribui(kcVALORDEVOLUCAO, V.Devolucao);
  atribui(kcVALORMULTA, V.Multa);
  for (int n = 1; n <= 8; ++n)
    if (CalcAcaoValorOp(n) != 0)
      atribui(TCalcColuna(kcVALOROP1 + n - 1), V.ValorOp[n - 1]);
}

// Reads back the components that AtribuiValoresLancamento writes, with the eight optional values
// read whatever their action. Other members of the record keep what they had.
void LeValoresLancamento(TDataSet* Lancamento, TValoresLan& V)
{
  V.Capitalizacao = CalcValor(Lancamento, kcVALORCAP);
  V.Juros = CalcValor(Lancamento, kcVALORJUROS);
  V.Desconto = CalcValor(Lancamento, kcVALORDESCONTO);
  V.Devolucao = CalcValor(Lancamento, kcVALORDEVOLUCAO);
  V.Multa = CalcValor(Lancamento, kcVALORMULTA);
  for (int n = 1; n <= 8; ++n)
    V.ValorOp[n - 1] = CalcValor(Lancamento, TCalcColuna(kcVALOROP1 + n - 1));
}

// Reports a mismatch by raising an exception, and returning means that the currencies agree.
// Nothing is checked without several currencies in use or without a positive advance.
void ValidaMoedasAdiantamentos(TDataSet* Lancamento)
{
  const TPECXParametros* p = CalcParam();
  if (!p->UsarMultiplasMoedas || CalcValor(Lancamento, kcVALORADIANTAMENTO) <= Currency())
    return;
  const QString moedaCaixa = GetMoedaCaixa(CalcInteiro(Lancamento, kcCODCOLCXA), CalcTexto(Lancamento, kcCODCXA));
  const int coligada = CalcInteiro(Lancamento, kcCODCOLIGADA);
  const int idLan = CalcInteiro(Lancamento, kcIDLAN);
  auto distintos = [&](const QString& Sql) {
    QStringList lista;
    for (auto q = OpenSQLQuery(Sql, {coligada, idLan}); !q->Eof(); q->Next()) {
      // Trimming before the comparison makes codes that differ by trailing blanks count as one,
      // which DISTINCT in the database may not do.
      const QString v = q->Fields(0)->AsString().trimmed();
      if (!lista.contains(v))
        lista << v;
    }
    return lista;
  };
  const QStringList caixas = distintos(QStringLiteral(
      "SELECT DISTINCT X.CODMOEDA FROM FRELLAN R JOIN FLAN A ON A.CODCOLIGADA = R.CODCOLIGADA AND A.IDLAN = "
      "R.IDLANREL JOIN FCXA X ON X.CODCOLIGADA = A.CODCOLCXA AND X.CODCXA = A.CODCXA WHERE R.CODCOLIGADA = :1 AND "
      "R.IDLAN = :2 AND R.TIPOREL = 2"));
  if (caixas.size() > 1)
    throw Exception(QStringLiteral(
        "Existem adiantamentos vinculados ao lançamento baixados em contas caixas com moedas diferentes."));
  // An account without a currency counts as "R$" in this comparison.
  if (caixas.size() == 1 && (caixas[0].isEmpty() ? kCalcMoedaNacional : caixas[0]) != moedaCaixa)
    throw Exception(QStringLiteral(
        "A moeda da conta caixa dos adiantamentos vinculados é diferente da moeda da conta caixa do lançamento."));
  if (p->UsarMoedaVinculoAdiantamento) {
    const QStringList vinculos = distintos(QStringLiteral(
        "SELECT DISTINCT A.MOEDAVINCULO FROM FRELLAN R JOIN FLAN A ON A.CODCOLIGADA = R.CODCOLIGADA AND A.IDLAN = "
        "R.IDLANREL WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2 AND R.TIPOREL = 2"));
    if (vinculos.size() > 1)
      throw Exception(
          QStringLiteral("Existem adiantamentos vinculados ao lançamento com moedas de vínculo diferentes."));
    // A single blank binding is accepted; a filled one must be the currency of the entry's
    // original value.
    if (vinculos.size() == 1 && !vinculos[0].isEmpty() && vinculos[0] != CalcTexto(Lancamento, kcCODMOEVALORORIGINAL))
      throw Exception(
          QStringLiteral("A moeda de vínculo dos adiantamentos é diferente da moeda do lançamento vinculado."));
  }
  const QStringList proprio = distintos(QStringLiteral(
      "SELECT X.CODMOEDA FROM FRELLAN R JOIN FLAN A ON A.CODCOLIGADA = R.CODCOLIGADA AND A.IDLAN = R.IDLAN JOIN FCXA "
      "X ON X.CODCOLIGADA = A.CODCOLCXA AND X.CODCXA = A.CODCXA WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2 AND "
      "R.TIPOREL = 22"));
  if (!proprio.isEmpty() && (proprio[0].isEmpty() ? kCalcMoedaNacional : proprio[0]) != moedaCaixa)
    throw Exception(
        QStringLiteral("A moeda da conta/caixa do adiantamento é diferente da moeda da conta/caixa do lançamento."));
}

// The query's default is a null variant, so a bank without a layout row is treated like one whose
// type is null: TipoPadrao applies.
Currency ValorCodBarrasBanco(const QString& NumBanco, int IdLan, int TipoPadrao, Currency Valor)
{
  const QVariant tipo =
      ExecSQLValor(QStringLiteral("SELECT VALORCODBARRAS FROM FBANCOLAYOUTS (NOLOCK) WHERE NUMBANCO = :2"), {NumBanco},
                   QVariant());
  return ValorCodBarrasBanco(tipo, IdLan, TipoPadrao, Valor);
}

Currency ValorCodBarrasBanco(const QVariant& Tipo, int IdLan, int TipoPadrao, Currency Valor)
{
  // Type 1 puts the given amount in the bar code. Other types calculate the net value of the entry
  // on the working date, which reads the entry again from the database.
  const int t = Tipo.isNull() ? TipoPadrao : Tipo.toInt();
  return t == 1 ? Valor : ValorLiquidoPorId(IdLan, PEDadosApp()->GetDataBase());
}
