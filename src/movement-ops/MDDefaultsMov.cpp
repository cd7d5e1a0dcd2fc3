/*
 * Reads and writes movement records by column name, reads the movement type's parameters, and
 * builds the defaults of a header from both. PreencheDefaultsMovimento goes first and fills the
 * header from the type. AplicaDefaultsCfoMov can then add what the customer or representative row
 * offers, through the same routine that applies the type's values. ComplementaDefaultsMovimento
 * derives columns from others, so it needs the customer, branch and issue date in place. The name
 * tables are built once and only read afterwards.
 */
#include "MDDefaultsMov.h"
#include "MDCacheTMV.h"
#include "MDFinanceiro.h"
#include "MDMovNatureza.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Currency.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <array>
#include <functional>
#include <iterator>

using namespace regmov;

namespace regmov {

// A null record and an absent column both give null. The accessors below rely on this, so callers
// can name columns that a given record does not have.
TParam* Param(TParams* Registro, const QString& Nome) { return Registro ? Registro->FindParam(Nome) : nullptr; }

// An absent column counts as null. A guard may therefore pass for a column that does not exist,
// and the Atribui that follows then does nothing.
bool Nulo(TParams* Registro, const QString& Nome)
{
  const TParam* p = Param(Registro, Nome);
  return !p || p->IsNull();
}

// Stricter than Nulo about what counts as filled: an empty text is also taken as missing.
bool Vazio(TParams* Registro, const QString& Nome)
{
  const TParam* p = Param(Registro, Nome);
  return !p || p->IsNull() || p->AsString().isEmpty();
}

QVariant Valor(TParams* Registro, const QString& Nome)
{
  const TParam* p = Param(Registro, Nome);
  return p ? p->Value() : QVariant();
}

// Chooses the setter from the type held by the variant. The parameter Valor hides the function of
// the same name inside this body.
void Atribui(TParams* Registro, const QString& Nome, const QVariant& Valor)
{
  TParam* p = Param(Registro, Nome);
  if (!p)
    return;
  // An invalid or null variant clears the column. Callers that want to keep the present value must
  // test before calling.
  if (!Valor.isValid() || Valor.isNull()) {
    p->Clear();
    return;
  }
  switch (Valor.typeId()) {
  case QMetaType::QString: p->SetAsString(Valor.toString()); break;
  case QMetaType::Int:
  case QMetaType::Short:
  case QMetaType::LongLong: p->SetAsInteger(Valor.toInt()); break;
  case QMetaType::Double:
  case QMetaType::Float: p->SetAsBCD(Currency(Valor.toDouble())); break;
  case QMetaType::QDate:
  case QMetaType::QDateTime: p->SetAsDateTime(Valor.toDateTime()); break;
  default:
    // Currency is a custom type whose id is registered at run time, so it cannot be a case label
    // and is compared here.
    if (Valor.typeId() == qMetaTypeId<Currency>())
      p->SetAsBCD(Valor.value<Currency>());
    else
      p->SetValue(Valor);
  }
}

namespace {

// A null parameter erases the column. Where an old value must survive, callers check Nulo on the
// parameter first.
void CopiaItem(TParams* Registro, const QString& Nome, const TTMVItem* Item)
{
  Atribui(Registro, Nome, Item->Nulo() ? QVariant() : Item->GetAsVariant());
}

// Null and empty parameters both read as an empty text, so comparisons with a letter fail alike
// for the two.
QString TextoItem(const TTMVItem* Item) { return Item->Nulo() ? QString() : Item->GetAsString(); }

// The parameter's text read as a whole number, 0 when it is none; a whole-number parameter
// gives its value, which its text reads back as.
int InteiroItem(const TTMVItem* Item)
{
  if (Item->Nulo())
    return 0;
  if (const auto* inteiro = dynamic_cast<const TTMVItemInteiro*>(Item))
    return inteiro->GetAsInteger();
  // Text must be a whole number once trimmed: " 12 " gives 12, while "S" and "1.5" give 0.
  bool ok = false;
  const int n = Item->GetAsString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

}  // namespace

void CopiaDoTipo(TParams* Registro, const QString& Nome, TTMV* Tipo, const QString& Parametro)
{
  CopiaItem(Registro, Nome, Tipo->Campo(Parametro));
}

QString TextoTipo(TTMV* Tipo, const QString& Parametro) { return TextoItem(Tipo->Campo(Parametro)); }

int InteiroTipo(TTMV* Tipo, const QString& Parametro) { return InteiroItem(Tipo->Campo(Parametro)); }

// A parameter that holds a letter such as S reads as 0 and so counts as off here. Edit modes kept
// as letters go through EditavelTipo instead.
bool LigadoTipo(TTMV* Tipo, const QString& Parametro) { return InteiroTipo(Tipo, Parametro) != 0; }

bool EditavelTipo(TTMV* Tipo, const QString& Parametro) { return TipoEdicaoValido(TextoTipo(Tipo, Parametro)); }

// This overload and the four after it give the same results as those taking text, but accept a
// ready TNomeCampoTMV, which suits parameters asked for at each item.
void CopiaDoTipo(TParams* Registro, const QString& Nome, TTMV* Tipo, const TNomeCampoTMV& Parametro)
{
  CopiaItem(Registro, Nome, Tipo->Campo(Parametro));
}

QString TextoTipo(TTMV* Tipo, const TNomeCampoTMV& Parametro) { return TextoItem(Tipo->Campo(Parametro)); }

int InteiroTipo(TTMV* Tipo, const TNomeCampoTMV& Parametro) { return InteiroItem(Tipo->Campo(Parametro)); }

bool LigadoTipo(TTMV* Tipo, const TNomeCampoTMV& Parametro) { return InteiroTipo(Tipo, Parametro) != 0; }

bool EditavelTipo(TTMV* Tipo, const TNomeCampoTMV& Parametro) { return TipoEdicaoValido(TextoTipo(Tipo, Parametro)); }

// Builds an in-memory dataset with one posted row, owned by the caller. Campos is a list separated
// by semicolons; names the record lacks are skipped, and an empty list takes the whole record.
// Registro must not be null.
std::unique_ptr<TClientDataSet> ComoDataSet(TParams* Registro, const QString& Campos)
{
  auto d = std::make_unique<TClientDataSet>();
  QList<const TParam*> params;
  if (Campos.isEmpty()) {
    for (const TParam* p : *Registro)
      params << p;
  } else {
    for (const QString& n : Campos.split(u';'))
      if (const TParam* p = Registro->FindParam(n))
        params << p;
  }
  for (const TParam* p : params) {
    // Related types are merged: small integers become integers and dates become date-times. Types
    // not listed become texts of 255 characters.
    switch (p->DataType) {
    case ftInteger:
    case ftSmallint: d->FieldDefs()->Add(p->Name, ftInteger, 0); break;
    case ftFloat: d->FieldDefs()->Add(p->Name, ftFloat, 0); break;
    case ftBCD:
    case ftCurrency: d->FieldDefs()->Add(p->Name, ftCurrency, 0); break;
    case ftDate:
    case ftDateTime: d->FieldDefs()->Add(p->Name, ftDateTime, 0); break;
    case ftMemo: d->FieldDefs()->Add(p->Name, ftMemo, 0); break;
    default: d->FieldDefs()->Add(p->Name, ftString, 255);
    }
  }
  // The field definitions must be complete before the dataset is created, and the row must be
  // appended before it takes values. Null parameters are skipped, leaving their fields unset.
  d->CreateDataSet();
  d->Append();
  for (const TParam* p : params)
    if (!p->IsNull())
      d->FieldByName(p->Name)->SetValue(p->Value());
  d->Post();
  return d;
}

// Matches by name and leaves the record's other columns alone. A null field clears its column, so
// the source wins even when it has nothing.
void CopiaDoDataSet(TDataSet* Origem, TParams* Registro)
{
  for (int i = 0; i < Origem->FieldCount(); ++i) {
    TField* f = Origem->Fields(i);
    if (TParam* p = Registro->FindParam(f->FieldName)) {
      // A text column fed by a field of another type takes the field's text, so an integer 7
      // arrives as "7" rather than as a number.
      if (f->IsNull())
        p->Clear();
      else if (p->DataType == ftString && f->DataType != ftString)
        p->SetAsString(f->AsString());
      else
        p->SetValue(f->Value());
    }
  }
}

}  // namespace regmov

namespace {

// The date of the application's context at midnight, not the clock of the machine or the server.
QDateTime DataContexto() { return QDateTime(PlenorbQX()->GetContextDate(), QTime(0, 0)); }

// Header date, type date source, type edit mode.
struct TDataTipo {
  const char* Data;
  const char* Fonte;
  const char* Edicao;
};
// The order matters: ComplementaDefaultsMovimento goes through the first three rows and treats the
// delivery date apart. The loops and the array of NomesData count on four rows, so a new row means
// changing them too.
constexpr TDataTipo kDatas[] = {{"DATASAIDA", "DATASAIDA", "EDICAOSAIDA"},
                                {"DATAEXTRA1", "DATADIGIT", "EDICAODIGIT"},
                                {"DATAEXTRA2", "DATADATA", "EDICAODATA"},
                                {"DATAENTREGA", "DATAENTREGA", "EDICAOENTREGA"}};

// The names above as texts, made once: they are read at every header.
struct TNomesData {
  QString Data, Fonte, Edicao;
};
const TNomesData& NomesData(int I)
{
  static const std::array<TNomesData, 4> nomes = [] {
    std::array<TNomesData, 4> n;
    for (size_t i = 0; i < n.size(); ++i)
      n[i] = {L(kDatas[i].Data), L(kDatas[i].Fonte), L(kDatas[i].Edicao)};
    return n;
  }();
  return nomes[size_t(I)];
}

// The names of the optional tables 1 to 5 and of the free fields 1 to 3, made once.
struct TNomesTabela {
  QString Pcn, PcnMov, EdicaoPcnMov, Fat, FatMov, EdicaoFatMov;
};
// N runs from 1 to 5 and is not checked. For N = 2 the entry at index 1 holds CODTB2PCN,
// CODTB2PCNMOV, EDICAOTB2PCNMOV and the matching FAT names.
const TNomesTabela& NomesTabela(int N)
{
  static const std::array<TNomesTabela, 5> nomes = [] {
    std::array<TNomesTabela, 5> t;
    for (int n = 1; n <= 5; ++n)
      t[size_t(n - 1)] = {QStringLiteral("CODTB%1PCN").arg(n),       QStringLiteral("CODTB%1PCNMOV").arg(n),
                          QStringLiteral("EDICAOTB%1PCNMOV").arg(n), QStringLiteral("CODTB%1FAT").arg(n),
                          QStringLiteral("CODTB%1FATMOV").arg(n),    QStringLiteral("EDICAOTB%1FATMOV").arg(n)};
    return t;
  }();
  return nomes[size_t(N - 1)];
}
struct TNomesCampoLivre {
  QString Campo, Tipo, Uso;
};
// N runs from 1 to 3. For 1 the names are CAMPOLIVRE1 in the header, CAMPOLIVMOV1 for the type's
// value and USACAMPOLIVMOV1 for its switch.
const TNomesCampoLivre& NomesCampoLivre(int N)
{
  static const std::array<TNomesCampoLivre, 3> nomes = [] {
    std::array<TNomesCampoLivre, 3> c;
    for (int n = 1; n <= 3; ++n)
      c[size_t(n - 1)] = {QStringLiteral("CAMPOLIVRE%1").arg(n), QStringLiteral("CAMPOLIVMOV%1").arg(n),
                          QStringLiteral("USACAMPOLIVMOV%1").arg(n)};
    return c;
  }();
  return nomes[size_t(N - 1)];
}

// Lists of names as texts, made once.
template <size_t N> std::array<QString, N> Textos(const char* const (&Nomes)[N])
{
  // Taking the list by reference to an array lets N be deduced, so the result has exactly as many
  // texts as the list has names.
  std::array<QString, N> t;
  for (size_t i = 0; i < N; ++i)
    t[i] = L(Nomes[i]);
  return t;
}

// The texts of each row of a table of names.
template <size_t M, size_t N> std::array<std::array<QString, N>, M> TabelaDeTextos(const char* const (&Linhas)[M][N])
{
  std::array<std::array<QString, N>, M> t;
  for (size_t i = 0; i < M; ++i)
    t[i] = Textos(Linhas[i]);
  return t;
}

// The defaults of a customer/supplier, a representative or the type.
struct TDefaultsCfo {
  QString Tabelas[5];
  QVariant CodCCusto, CodVen, CodRpr, CodCpg, CodTdo, CodDepartamento;
  double PercentualDesc = 0;
};

bool TextoVazio(const QVariant& V) { return !V.isValid() || V.isNull() || V.toString().isEmpty(); }

// The first step of PreencheDefaultsMovimento. The values set here are provisional: later steps
// may replace the dates and the cash account's company.
void PreencheValoresIniciaisMov(TTMV* Tipo, TParams* Cab)
{
  const int coligada = CurrentCodColigada();
  Atribui(Cab, QStringLiteral("CODCOLIGADA"), coligada);
  Atribui(Cab, QStringLiteral("CODCOLCXA"), coligada);
  // One of the two switches is enough for status A; with both off the movement starts as N.
  Atribui(Cab, QStringLiteral("STATUS"),
          LigadoTipo(Tipo, QStringLiteral("GERAMOVPED")) || LigadoTipo(Tipo, QStringLiteral("FATURA"))
              ? QStringLiteral("A")
              : QStringLiteral("N"));
  for (const QString& c : {QStringLiteral("GERADOPORLOTE"), QStringLiteral("GEROUCONTATRABALHO"),
                           QStringLiteral("GERADOPORCONTATRABALHO")})
    Atribui(Cab, c, 0);
  Atribui(Cab, QStringLiteral("DATAEMISSAO"), DataContexto());
  for (int i = 0; i < 4; ++i) {
    const TNomesData& d = NomesData(i);
    if (TextoTipo(Tipo, d.Fonte) == QLatin1String("S") && EditavelTipo(Tipo, d.Edicao))
      Atribui(Cab, d.Data, DataContexto());
  }
}

}  // namespace

// Expects a header in which the caller has set only what it already knows. Many steps copy
// straight from the type and clear the column when the parameter is null, so values that must win
// over the type belong after this call.
void PreencheDefaultsMovimento(TTMV* Tipo, TParams* Cab, bool HorarioEmissao)
{
  PreencheValoresIniciaisMov(Tipo, Cab);
  for (int i = 0; i < 4; ++i) {
    const TNomesData& d = NomesData(i);
    const QString fonte = TextoTipo(Tipo, d.Fonte);
    // Any source but N gets the context date, an empty one included. For source E this is a
    // placeholder that ComplementaDefaultsMovimento replaces with the issue date.
    if (fonte != QLatin1String("N") && EditavelTipo(Tipo, d.Edicao))
      Atribui(Cab, d.Data, DataContexto());
  }
  CopiaDoTipo(Cab, QStringLiteral("CODMOEVALORLIQUIDO"), Tipo, QStringLiteral("CODMOEDA"));
  for (const QString& campo : {QStringLiteral("IDNAT"), QStringLiteral("IDNAT2")}) {
    if (!EditavelTipo(Tipo, campo == QLatin1String("IDNAT") ? QStringLiteral("EDICAONATUREZA")
                                                            : QStringLiteral("EDICAONATUREZA2")))
      continue;
    // The lookup uses the branch the header holds at this point; the type's branch is copied
    // further down. A result of 0 means that none was found and is stored as null.
    const int achada = LocalizaNatureza(QString(), InteiroTipo(Tipo, campo), Valor(Cab, QStringLiteral("CODFILIAL")));
    Atribui(Cab, campo, achada ? QVariant(achada) : QVariant());
  }
  // The issuer is handled first and the recipient second, on the same four columns. When both are
  // of kind C or F, the recipient's customer is the one that stays.
  for (const bool emissao : {true, false}) {
    const QString kind = TextoTipo(Tipo, emissao ? QStringLiteral("TIPOEMITENTE") : QStringLiteral("TIPODESTIN"));
    if (kind != QLatin1String("C") && kind != QLatin1String("F"))
      continue;
    const QString col = emissao ? QStringLiteral("CODCOLCFOEMISSAO") : QStringLiteral("CODCOLCFODESTIN");
    const QString cfo = emissao ? QStringLiteral("CODCFOEMISSAO") : QStringLiteral("CODCFODESTIN");
    CopiaDoTipo(Cab, QStringLiteral("CODCOLCFO"), Tipo, col);
    CopiaDoTipo(Cab, QStringLiteral("CODCOLCFONATUREZA"), Tipo, col);
    CopiaDoTipo(Cab, QStringLiteral("CODCFO"), Tipo, cfo);
    CopiaDoTipo(Cab, QStringLiteral("CODCFONATUREZA"), Tipo, cfo);
  }
  // branch and location
  const QString edFilial = TextoTipo(Tipo, QStringLiteral("EDICAOFILIAL"));
  // Mode M copies the type's branch even when it is null, which clears the header's. Mode E copies
  // only a branch that exists, so with a null parameter a header with branch 3 keeps 3. The stock
  // location follows the same rule.
  if (edFilial == QLatin1String("M") ||
      (edFilial == QLatin1String("E") && !Tipo->Campo(QStringLiteral("CODFILIAL"))->Nulo()))
    CopiaDoTipo(Cab, QStringLiteral("CODFILIAL"), Tipo, QStringLiteral("CODFILIAL"));
  const QString edLocal = TextoTipo(Tipo, QStringLiteral("EDICAOLOCALESTOQUE"));
  if (edLocal == QLatin1String("M") ||
      (edLocal == QLatin1String("E") && !Tipo->Campo(QStringLiteral("CODLOC"))->Nulo()))
    CopiaDoTipo(Cab, QStringLiteral("CODLOC"), Tipo, QStringLiteral("CODLOC"));
  if (TextoTipo(Tipo, QStringLiteral("EDICAOLOCALESTOQUEDESTINO")) == QLatin1String("M")) {
    CopiaDoTipo(Cab, QStringLiteral("CODFILIALDESTINO"), Tipo, QStringLiteral("CODFILIALDESTINO"));
    CopiaDoTipo(Cab, QStringLiteral("CODLOCDESTINO"), Tipo, QStringLiteral("CODLOCDESTINO"));
  }
  // sales people: header column, type value, edit mode
  static const char* const vendedores[][3] = {
      {"CODVEN1", "CODVEN1", "EDICAOVEN1"}, {"PERCCOMISSAO", "PERCCOMISVEN1", "EDICAOCOMISVEN1"},
      {"CODVEN2", "CODVEN2", "EDICAOVEN2"}, {"PERCCOMISSAOVEN2", "PERCCOMISVEN2", "EDICAOCOMISVEN2"},
      {"CODVEN3", "CODVEN3", "EDICAOVEN3"}, {"CODVEN4", "CODVEN4", "EDICAOVEN4"},
      {"CODRPR", "CODRPR", "EDICAOREPR"},   {"COMISSAOREPRES", "PERCCOMISREPR", "EDICAOCOMISREPR"}};
  static const auto nomesVendedores = TabelaDeTextos(vendedores);
  // Each commission has an edit mode of its own, so a salesperson can be copied without the
  // percentage, or the reverse.
  for (const auto& v : nomesVendedores)
    if (EditavelTipo(Tipo, v[2]))
      CopiaDoTipo(Cab, v[0], Tipo, v[1]);
  // transport and observations, by switch
  static const char* const transporte[][3] = {{"CODTRA", "CODTRA", "EDICAOTRANSP"},
                                              {"CODTRA2", "CODTRA2", "EDICAOTRANSP2"},
                                              {"VIADETRANSPORTE", "VIATRANSPORTE", "EDICAOVIATRANSP"},
                                              {"OBSERVACAO", "OBSERVACAO", "EDICAOOBSERVACAO"},
                                              {"MARCA", "MARCAVOL", "EDICAOMARCAVOL"},
                                              {"ESPECIE", "ESPECIEVOL", "EDICAOESPECIEVOL"}};
  static const auto nomesTransporte = TabelaDeTextos(transporte);
  // These parameters are numeric switches, hence LigadoTipo, whereas the rows for sales people
  // hold edit modes.
  for (const auto& t : nomesTransporte)
    if (LigadoTipo(Tipo, t[2]))
      CopiaDoTipo(Cab, t[0], Tipo, t[1]);
  if (EditavelTipo(Tipo, QStringLiteral("EDICAOCONDPGTO")))
    CopiaDoTipo(Cab, QStringLiteral("CODCPG"), Tipo, QStringLiteral("CODCPG"));
  for (int n = 1; n <= 5; ++n)
    if (const TNomesTabela& t = NomesTabela(n); LigadoTipo(Tipo, t.EdicaoFatMov))
      CopiaDoTipo(Cab, t.Fat, Tipo, t.FatMov);
  // With no source given, the type's own values are applied. Keeping is on, so they mainly fill
  // columns still empty, such as an optional table or the department.
  AplicaDefaultsCfo(Tipo, Cab, true, nullptr);
  for (int n = 1; n <= 3; ++n)
    if (const TNomesCampoLivre& c = NomesCampoLivre(n); LigadoTipo(Tipo, c.Uso))
      CopiaDoTipo(Cab, c.Campo, Tipo, c.Tipo);
  // messages
  if (ParametrosGeraisAtuais()->VinculaNatMen() && LigadoTipo(Tipo, QStringLiteral("USARELACNATMEN"))) {
    // Needs the IDNAT set above, because the messages are looked up by the header's nature. The
    // type's own messages are then not used.
    AplicaMensagensNatureza(Tipo, Cab);
  } else {
    if (LigadoTipo(Tipo, QStringLiteral("USAMENSAGEMMOV1")))
      CopiaDoTipo(Cab, QStringLiteral("CODMEN"), Tipo, QStringLiteral("CODMENMOV1"));
    if (LigadoTipo(Tipo, QStringLiteral("USAMENSAGEMMOV2")))
      CopiaDoTipo(Cab, QStringLiteral("CODMEN2"), Tipo, QStringLiteral("CODMENMOV2"));
    if (LigadoTipo(Tipo, QStringLiteral("EDICAODESCMOV")))
      CopiaDoTipo(Cab, QStringLiteral("CODMENDESCONTO"), Tipo, QStringLiteral("CODMENDESCMOV"));
    if (LigadoTipo(Tipo, QStringLiteral("EDICAODESPMOV")))
      CopiaDoTipo(Cab, QStringLiteral("CODMENDESPESA"), Tipo, QStringLiteral("CODMENDESPMOV"));
    const int ciffob = InteiroTipo(Tipo, QStringLiteral("INFORMACIFFOB"));
    // Values 2 and 4 give 1 and the CIF message, 3 and 5 give 2 and the FOB message. With 4, for
    // instance, FRETECIFOUFOB becomes 1 and CODMENFRETECIF is read. Other values leave the freight
    // columns alone.
    if (ciffob == 2 || ciffob == 4 || ciffob == 3 || ciffob == 5) {
      const bool cif = ciffob == 2 || ciffob == 4;
      Atribui(Cab, QStringLiteral("FRETECIFOUFOB"), cif ? 1 : 2);
      const QString msg = cif ? QStringLiteral("CODMENFRETECIF") : QStringLiteral("CODMENFRETEFOB");
      if (!Tipo->Campo(msg)->Nulo())
        CopiaDoTipo(Cab, QStringLiteral("CODMENFRETE"), Tipo, msg);
    }
  }
  CopiaDoTipo(Cab, QStringLiteral("TIPO"), Tipo, QStringLiteral("TIPOIDENTIFIC"));
  if (LigadoTipo(Tipo, QStringLiteral("EDITACCUSTO")))
    CopiaDoTipo(Cab, QStringLiteral("CODCCUSTO"), Tipo, QStringLiteral("CODCCUSTO"));
  CopiaDoTipo(Cab, QStringLiteral("CODLOTE"), Tipo, QStringLiteral("CODLOTERATIUM"));
  for (const QString& c : {QStringLiteral("MOVIMPRESSO"), QStringLiteral("DOCIMPRESSO"), QStringLiteral("FATIMPRESSA"),
                           QStringLiteral("STATUSEXPORTCONT")})
    Atribui(Cab, c, 0);
  // Uses the server's clock, while DATAEMISSAO comes from the context date, so the two need not
  // fall on the same day.
  if (HorarioEmissao)
    Atribui(Cab, QStringLiteral("HORARIOEMISSAO"), GetServerDateTime());
  if (Param(Cab, QStringLiteral("SUBSERIE")))
    CopiaDoTipo(Cab, QStringLiteral("SUBSERIE"), Tipo, QStringLiteral("SUBSERIE"));
  const QString consumo = TextoTipo(Tipo, QStringLiteral("TIPOCONSUMO"));
  // A null parameter reads as an empty text, which differs from "0", so the copy runs and clears
  // the column.
  if (consumo != QLatin1String("0"))
    CopiaDoTipo(Cab, QStringLiteral("TIPOCONSUMO"), Tipo, QStringLiteral("TIPOCONSUMO"));
  // The call to AplicaDefaultsCfo above writes CODTDO only when overwriting is on. This line
  // covers the other case and leaves a document type already present.
  if (!TextoTipo(Tipo, QStringLiteral("CODTDO")).isEmpty() && Vazio(Cab, QStringLiteral("CODTDO")))
    CopiaDoTipo(Cab, QStringLiteral("CODTDO"), Tipo, QStringLiteral("CODTDO"));
  if (TextoTipo(Tipo, QStringLiteral("EDICAOLOCALSAIDA")) == QLatin1String("M")) {
    CopiaDoTipo(Cab, QStringLiteral("CODFILIALENTREGA"), Tipo, QStringLiteral("CODFILIALSAIDA"));
    CopiaDoTipo(Cab, QStringLiteral("CODLOCENTREGA"), Tipo, QStringLiteral("CODLOCALSAIDA"));
  }
  // All four conditions must hold before the type's cash account is taken. Its company then
  // replaces the current company set by the initial values.
  if (InteiroTipo(Tipo, QStringLiteral("FATURA")) == 1 && InteiroTipo(Tipo, QStringLiteral("FATURAMANUTENCAO")) == 1 &&
      Tipo->CampoEditavel(QStringLiteral("BUSCARCAIXALAN")) && !Tipo->Campo(QStringLiteral("CODCXALAN"))->Nulo()) {
    CopiaDoTipo(Cab, QStringLiteral("CODCOLCXA"), Tipo, QStringLiteral("CODCOLCXA"));
    CopiaDoTipo(Cab, QStringLiteral("CODCXA"), Tipo, QStringLiteral("CODCXALAN"));
  }
}

// Tells whether reading the party's row could change anything, which spares a query for a header
// already complete. Its conditions have to follow the columns AplicaDefaultsCfoDe fills: one added
// only there would not cause a read. CODTDO is absent because, in keeping mode, it is written only
// when overwriting is on, and that alone answers true.
bool PedeDefaultsCfo(TTMV* Tipo, TParams* Cab)
{
  bool pode = ParametrosGeraisAtuais()->SobreporValComDefault();
  for (int n = 1; n <= 5 && !pode; ++n)
    pode = ParametrosFinanceiros().UsaTabelaOpcional(n) && LigadoTipo(Tipo, NomesTabela(n).EdicaoPcnMov) &&
           Vazio(Cab, NomesTabela(n).Pcn);
  pode = pode ||
         (LigadoTipo(Tipo, QStringLiteral("EDICAODEPARTAMENTO")) && Vazio(Cab, QStringLiteral("CODDEPARTAMENTO"))) ||
         (LigadoTipo(Tipo, QStringLiteral("EDITACCUSTO")) && Vazio(Cab, QStringLiteral("CODCCUSTO"))) ||
         (EditavelTipo(Tipo, QStringLiteral("EDICAOVEN1")) && Vazio(Cab, QStringLiteral("CODVEN1"))) ||
         (EditavelTipo(Tipo, QStringLiteral("EDICAOREPR")) && Vazio(Cab, QStringLiteral("CODRPR"))) ||
         (EditavelTipo(Tipo, QStringLiteral("EDICAOCONDPGTO")) && Vazio(Cab, QStringLiteral("CODCPG"))) ||
         (LigadoTipo(Tipo, QStringLiteral("EDICAODESCMOV")) &&
          Valor(Cab, QStringLiteral("PERCENTUALDESC")).toDouble() == 0);
  return pode;
}

// Tabela selects the representative when it is TRPR, in any case, and the customer's defaults
// otherwise. Nothing is read if the header lacks the matching code. Leitura may be null; if given,
// it is left closed.
void AplicaDefaultsCfoMov(TTMV* Tipo, TParams* Cab, const QString& Tabela, TQXSQuery* Leitura)
{
  if (!PedeDefaultsCfo(Tipo, Cab))
    return;
  const bool representante = Tabela.compare(QLatin1String("TRPR"), Qt::CaseInsensitive) == 0;
  if (Vazio(Cab, representante ? QStringLiteral("CODRPR") : QStringLiteral("CODCFO")))
    return;
  const QString sql =
      representante ? QStringLiteral(
                          "SELECT CODTB1PCN, CODTB2PCN, CODTB3PCN, CODTB4PCN, CODTB5PCN FROM TRPR WHERE CODCOLIGADA = "
                          ":1 AND CODRPR = :2")
                    : QStringLiteral(
                          "SELECT CODTB1PCN, CODTB2PCN, CODTB3PCN, CODTB4PCN, CODTB5PCN, CODDEPARTAMENTO, CODCCUSTO, "
                          "CODFILIAL, CODVEN, CODRPR, CODCPG, CODCPGVENDA, CODTDO, PERCENTUALDESC FROM FCFODEF WHERE "
                          "CODCOLIGADA = :1 AND CODCOLCFO = :2 AND CODCFO = :3");
  // The values follow the order of the markers in the chosen SQL. The customer is found by its own
  // company, CODCOLCFO, as well as by the current one.
  const QVariantList valores = representante
                                   ? QVariantList{CurrentCodColigada(), Valor(Cab, QStringLiteral("CODRPR"))}
                                   : QVariantList{CurrentCodColigada(), Valor(Cab, QStringLiteral("CODCOLCFO")),
                                                  Valor(Cab, QStringLiteral("CODCFO"))};
  if (!Leitura) {
    // The query lives until the end of this block, long enough for the defaults to be read from
    // its row.
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(sql, valores);
    AplicaDefaultsCfo(Tipo, Cab, true, q.get());
    return;
  }
  // the caller's query, opened again on this text, keeps its statement between headers
  Leitura->Close();
  PrepareSQLDataSet(Leitura, sql, valores);
  Leitura->Open();
  AplicaDefaultsCfo(Tipo, Cab, true, Leitura);
  Leitura->Close();
}

namespace {

// The defaults from the party's row, each column given by Campo; without Campo, the type's.
void AplicaDefaultsCfoDe(TTMV* Tipo, TParams* Cab, bool Mantem, const std::function<QVariant(const QString&)>& Campo)
{
  // Works in two phases: it gathers the defaults into d, then writes them under the rules of
  // Mantem and the overwrite parameter. With Mantem, filled columns are respected; without it, a
  // default that is not empty replaces them.
  TDefaultsCfo d;
  if (Campo) {
    const auto& campo = Campo;
    for (int n = 1; n <= 5; ++n)
      d.Tabelas[n - 1] = campo(NomesTabela(n).Pcn).toString();
    d.CodCCusto = campo(QStringLiteral("CODCCUSTO"));
    d.CodVen = campo(QStringLiteral("CODVEN"));
    d.CodRpr = campo(QStringLiteral("CODRPR"));
    // The first character of the type's key chooses the payment terms: 1 takes CODCPG and 2 takes
    // CODCPGVENDA. Any other family gets no default from the party.
    const QString familia = Tipo->Chave().left(1);
    if (familia == QLatin1String("1"))
      d.CodCpg = campo(QStringLiteral("CODCPG"));
    else if (familia == QLatin1String("2"))
      d.CodCpg = campo(QStringLiteral("CODCPGVENDA"));
    d.CodTdo = campo(QStringLiteral("CODTDO"));
    // A party without a document type falls back to the type's, so CODTDO is the one default here
    // that can mix both sources.
    if (d.CodTdo.toString().trimmed().isEmpty())
      d.CodTdo = TextoTipo(Tipo, QStringLiteral("CODTDO"));
    d.PercentualDesc = campo(QStringLiteral("PERCENTUALDESC")).toDouble();
    const QVariant filial = Valor(Cab, QStringLiteral("CODFILIAL"));
    const QVariant filialOrigem = campo(QStringLiteral("CODFILIAL")), filialFat = campo(QStringLiteral("CODFILIALFAT"));
    // The department counts only if the party's row belongs to the header's branch. With header
    // branch 3, a row with CODFILIAL 1 and CODFILIALFAT 3 qualifies. The null tests matter because
    // a null converts to 0, and two missing branches would otherwise match.
    if ((!filialOrigem.isNull() && !filial.isNull() && filialOrigem.toInt() == filial.toInt()) ||
        (!filialFat.isNull() && !filial.isNull() && filialFat.toInt() == filial.toInt()))
      d.CodDepartamento = campo(QStringLiteral("CODDEPARTAMENTO"));
  } else {
    // PercentualDesc is not read from the type and stays 0.
    for (int n = 1; n <= 5; ++n)
      d.Tabelas[n - 1] = TextoTipo(Tipo, NomesTabela(n).PcnMov);
    d.CodCCusto = TextoTipo(Tipo, QStringLiteral("CODCCUSTO"));
    d.CodVen = TextoTipo(Tipo, QStringLiteral("CODVEN1"));
    d.CodRpr = TextoTipo(Tipo, QStringLiteral("CODRPR"));
    d.CodCpg = TextoTipo(Tipo, QStringLiteral("CODCPG"));
    d.CodTdo = TextoTipo(Tipo, QStringLiteral("CODTDO"));
    d.CodDepartamento = TextoTipo(Tipo, QStringLiteral("CODDEPTODEFAULTMOV"));
  }
  const bool sobrepor = ParametrosGeraisAtuais()->SobreporValComDefault();
  auto texto = [](const QVariant& V) { return TextoVazio(V) ? QVariant() : QVariant(V.toString()); };
  for (int n = 1; n <= 5; ++n) {
    if (!ParametrosFinanceiros().UsaTabelaOpcional(n) || !LigadoTipo(Tipo, NomesTabela(n).EdicaoPcnMov))
      continue;
    const QString& col = NomesTabela(n).Pcn;
    const QString def = d.Tabelas[n - 1];
    // Take a header with A and a default of B. When keeping, A stays unless the overwrite
    // parameter is on; when not keeping, B is written. An empty default never erases A.
    if (Mantem && Vazio(Cab, col))
      Atribui(Cab, col, texto(def));
    else if (!def.isEmpty() && (!Mantem || sobrepor))
      Atribui(Cab, col, def);
  }
  struct TCampo {
    QString Coluna;
    bool Ligado;
    QVariant Default;
  };
  // The switches and defaults are evaluated as the list is built, before the loop writes to the
  // header.
  const TCampo campos[] = {{QStringLiteral("CODDEPARTAMENTO"), LigadoTipo(Tipo, QStringLiteral("EDICAODEPARTAMENTO")),
                            d.CodDepartamento},
                           {QStringLiteral("CODCCUSTO"), LigadoTipo(Tipo, QStringLiteral("EDITACCUSTO")), d.CodCCusto},
                           {QStringLiteral("CODVEN1"), EditavelTipo(Tipo, QStringLiteral("EDICAOVEN1")), d.CodVen},
                           {QStringLiteral("CODRPR"), EditavelTipo(Tipo, QStringLiteral("EDICAOREPR")), d.CodRpr},
                           {QStringLiteral("CODCPG"), EditavelTipo(Tipo, QStringLiteral("EDICAOCONDPGTO")), d.CodCpg}};
  for (const TCampo& c : campos) {
    if (!c.Ligado)
      continue;
    // The overwrite parameter has no effect on these columns, unlike the optional tables: when
    // keeping, only an empty column is filled.
    if (Mantem ? Vazio(Cab, c.Coluna) : !TextoVazio(c.Default))
      Atribui(Cab, c.Coluna, texto(c.Default));
  }
  // There is no edit switch here, and when keeping without overwriting even an empty CODTDO is
  // left for the caller to fill.
  if (!TextoVazio(d.CodTdo) && (!Mantem || sobrepor))
    Atribui(Cab, QStringLiteral("CODTDO"), d.CodTdo.toString());
  if (LigadoTipo(Tipo, QStringLiteral("EDICAODESCMOV"))) {
    // A discount of 0 stands for no discount on both sides: when keeping, it marks the header's
    // column as open, and otherwise a default of 0 does not replace it.
    if (Mantem ? Valor(Cab, QStringLiteral("PERCENTUALDESC")).toDouble() == 0 : d.PercentualDesc != 0)
      Atribui(Cab, QStringLiteral("PERCENTUALDESC"), d.PercentualDesc);
  }
}

}  // namespace

void AplicaDefaultsCfo(TTMV* Tipo, TParams* Cab, bool Mantem, TDataSet* Origem)
{
  // A null source means the type's defaults, and the empty braces make the function that signals
  // this. A dataset that is closed or has no row is different: it stands for a party whose columns
  // are all null.
  if (!Origem) {
    AplicaDefaultsCfoDe(Tipo, Cab, Mantem, {});
    return;
  }
  const bool temLinha = Origem->Active() && !Origem->IsEmpty();
  AplicaDefaultsCfoDe(Tipo, Cab, Mantem, [&](const QString& Nome) -> QVariant {
    // The queries do not all select the same columns, so an absent one is answered with null
    // instead of failing.
    TField* f = Origem->FindField(Nome);
    return f && temLinha ? f->Value() : QVariant();
  });
}

// Takes the party's values from a row held by the operation. The type's defaults are not used in
// its place, except for an empty CODTDO.
void AplicaDefaultsCfo(TTMV* Tipo, TParams* Cab, bool Mantem, const TRegistroOperacao& Origem)
{
  AplicaDefaultsCfoDe(Tipo, Cab, Mantem, [&](const QString& Nome) { return Origem.Valor(Nome); });
}

// Run it after the header has its customer, branch, location and issue date, since it copies from
// them. Changing those afterwards does not update the columns derived here.
void ComplementaDefaultsMovimento(TTMV* Tipo, TParams* Cab)
{
  // Issuer kind E stores a fixed text in place of the customer's code.
  if (TextoTipo(Tipo, QStringLiteral("TIPOEMITENTE")) == QLatin1String("E"))
    Atribui(Cab, QStringLiteral("CODCFOAUX"), QStringLiteral("CXXXXXXXXXX"));
  else
    Atribui(Cab, QStringLiteral("CODCFOAUX"), Valor(Cab, QStringLiteral("CODCFO")));
  // Company and code are copied together so that the pair always names one customer.
  if (Nulo(Cab, QStringLiteral("CODCFONATUREZA"))) {
    Atribui(Cab, QStringLiteral("CODCOLCFONATUREZA"), Valor(Cab, QStringLiteral("CODCOLCFO")));
    Atribui(Cab, QStringLiteral("CODCFONATUREZA"), Valor(Cab, QStringLiteral("CODCFO")));
  }
  // Both destination columns must be null. A header with just one of them filled is left as it is,
  // so branch and location are not mixed from two origins.
  if (Tipo->GetTipoCfo() == u'E' && Nulo(Cab, QStringLiteral("CODFILIALDESTINO")) &&
      Nulo(Cab, QStringLiteral("CODLOCDESTINO"))) {
    Atribui(Cab, QStringLiteral("CODFILIALDESTINO"), Valor(Cab, QStringLiteral("CODFILIAL")));
    Atribui(Cab, QStringLiteral("CODLOCDESTINO"), Valor(Cab, QStringLiteral("CODLOC")));
  }
  // These dates have to be settled before the movement date below, which may be taken from one of
  // them. The delivery date is not a candidate there and can wait.
  for (int i = 0; i < 3; ++i)
    if (const TNomesData& d = NomesData(i);
        TextoTipo(Tipo, d.Fonte) == QLatin1String("E") && EditavelTipo(Tipo, d.Edicao))
      Atribui(Cab, d.Data, Valor(Cab, QStringLiteral("DATAEMISSAO")));
  const QString flag = TextoTipo(Tipo, QStringLiteral("FLAGDATAMOV")).left(1);
  const char* origem = flag == QLatin1String("0")   ? "DATAEMISSAO"
                       : flag == QLatin1String("1") ? "DATASAIDA"
                       : flag == QLatin1String("2") ? "DATAEXTRA1"
                       : flag == QLatin1String("3") ? "DATAEXTRA2"
                                                    : nullptr;
  // The flag names the source: "2" takes DATAEXTRA1, while an empty or unlisted flag takes the
  // context date. If the chosen column is null, DATAMOVIMENTO becomes null too, and so does the
  // accounting date copied from it.
  Atribui(Cab, QStringLiteral("DATAMOVIMENTO"), origem ? Valor(Cab, L(origem)) : QVariant(DataContexto()));
  Atribui(Cab, QStringLiteral("DATACONTABILIZACAO"), Valor(Cab, QStringLiteral("DATAMOVIMENTO")));
  if (TextoTipo(Tipo, QStringLiteral("DATAENTREGA")) == QLatin1String("E") &&
      EditavelTipo(Tipo, QStringLiteral("EDICAOENTREGA")))
    Atribui(Cab, QStringLiteral("DATAENTREGA"), Valor(Cab, QStringLiteral("DATAEMISSAO")));
  if (InteiroTipo(Tipo, QStringLiteral("FATURA")) == 1 &&
      !TextoTipo(Tipo, QStringLiteral("BUSCARCAIXALAN")).startsWith(u'N')) {
    CopiaDoTipo(Cab, QStringLiteral("CODCXA"), Tipo, QStringLiteral("CODCXALAN"));
    CopiaDoTipo(Cab, QStringLiteral("CODCOLCXA"), Tipo, QStringLiteral("CODCOLCXA"));
  }
}

// Reads the messages tied to the header's nature, which must be set before the call. Without a row
// for it the header is left unchanged.
void AplicaMensagensNatureza(TTMV* Tipo, TParams* Cab)
{
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT CODMEN, CODMEN2, CODMENDESCONTO, CODMENDESPESA, CODMENFRETE FROM TNATMEN "
                                  "WHERE CODCOLIGADA = :1 AND IDNAT = :2"),
                   {CurrentCodColigada(), Valor(Cab, QStringLiteral("IDNAT"))});
  if (q->IsEmpty())
    return;
  const char* const pares[][2] = {{"CODMEN", "USAMENSAGEMMOV1"},
                                  {"CODMEN2", "USAMENSAGEMMOV2"},
                                  {"CODMENDESCONTO", "EDICAODESCMOV"},
                                  {"CODMENDESPESA", "EDICAODESPMOV"},
                                  {"CODMENFRETE", "EDICAOFRETE"}};
  // Each pair gives a column, named alike in the row and the header, and the type's switch for it.
  // Where the switch is on, a null message in the row clears the header's.
  for (const auto& p : pares)
    if (LigadoTipo(Tipo, L(p[1])))
      Atribui(Cab, L(p[0]), q->FieldByName(L(p[0]))->Value());
}
