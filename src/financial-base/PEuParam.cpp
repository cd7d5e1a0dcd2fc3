/*
 * Keeps the parameters of a company in one shared in-memory record and moves them to and from the
 * rows of FPARAM, one row per ID. A static table gives each ID its type, width, default and record
 * field, and both directions work from it. Loading lays down the defaults, then overwrites them
 * with the stored rows, or saves the record when the company has none. Saving first enforces the
 * rules between fields, then writes the rows that differ. Single parameters can also be read and
 * written directly, past the record. The remaining checks raise an exception listing the tax
 * settings left blank.
 */
#include "PEuParam.h"
#include "PEDadosApp.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <cmath>

namespace {

TPECXParametros& PEuParamRegistro()
{
  static TPECXParametros registro;
  return registro;
}

// Each entry of the macro list becomes one row: #Nome gives the field's name as text and
// &TPECXParametros::Nome a pointer to the member, so a field and its ID are tied together in a
// single place.
const std::vector<TParametroPecuno>& PEuParamTabela()
{
  static const std::vector<TParametroPecuno> tabela = {
#define QX_PE_LINHA(Id, Nome, Tipo, Largura, Numero, Texto) \
  {Id, #Nome, TTipoCampoPecuno::Tipo, Largura, double(Numero), Texto, &TPECXParametros::Nome},
      QX_PARAMETROS_PECUNO(QX_PE_LINHA)
#undef QX_PE_LINHA
  };
  return tabela;
}

// IDs run from -17 to a little over 1000: a direct index.
constexpr int kPEuParamMenorId = -32;
// A new ID outside these two limits needs them widened first, since the index is filled without a
// range check.
constexpr int kPEuParamMaiorId = 1100;

// Slot 0 stands for ID -32, so ID 61 sits in slot 93 and gaps hold nullptr. The pointers stay
// valid because the table they point into is static and is not changed after it is built. If two
// rows had the same ID, the later one would win.
const std::vector<const TParametroPecuno*>& PEuParamIndice()
{
  static const std::vector<const TParametroPecuno*> indice = [] {
    std::vector<const TParametroPecuno*> v(kPEuParamMaiorId - kPEuParamMenorId + 1, nullptr);
    for (const TParametroPecuno& p : PEuParamTabela())
      v[size_t(p.Id - kPEuParamMenorId)] = &p;
    return v;
  }();
  return indice;
}

// Halves round away from zero: 1.23456 becomes 12345.6, then 12346, then 1.2346. Both the writing
// and the reading of values pass through here, so a stored value reads back as the number that was
// saved.
double PEuParamArredonda4(double Valor) { return std::round(Valor * 10000.0) / 10000.0; }

// The visit recovers the member's real type from the variant, and only the branch for that type is
// compiled. What is converted is therefore decided by the field's C++ type, not by P.Tipo.
void PEuParamAtribui(TPECXParametros& R, const TParametroPecuno& P, const QVariant& Valor)
{
  std::visit(
      [&](auto Membro) {
        using T = std::remove_reference_t<decltype(R.*Membro)>;
        if constexpr (std::is_same_v<T, bool>)
          R.*Membro = Valor.toBool();
        else if constexpr (std::is_same_v<T, int>)
          R.*Membro = Valor.toInt();
        else if constexpr (std::is_same_v<T, qint16>)
          R.*Membro = qint16(Valor.toInt());
        else if constexpr (std::is_same_v<T, QString>)
          R.*Membro = Valor.toString();
        else
          R.*Membro = Valor.toDouble();
      },
      P.Campo);
}

// Numeric, date and flag defaults share the double in Padrao, which the assignment converts to the
// field's type: 1.0 gives true in a bool.
void PEuParamPadrao(TPECXParametros& R, const TParametroPecuno& P)
{
  if (P.Tipo == TTipoCampoPecuno::Texto)
    PEuParamAtribui(R, P, QString::fromUtf8(P.PadraoTexto));
  else
    PEuParamAtribui(R, P, P.Padrao);
}

TQXSDatabase* PEuParamBanco()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return static_cast<TQXSDatabase*>(db);
}

QList<TSqlValue> PEuParamValores(std::initializer_list<QVariant> Valores)
{
  QList<TSqlValue> out;
  for (const QVariant& v : Valores)
    out.append(TSqlValue{v, ftUnknown});
  return out;
}

// The stored columns a parameter's value takes: INTEIRO of flags and integers, TEXTO of
// the others.
bool PEuParamNoInteiro(int Tipo) { return Tipo == 1 || Tipo == 4; }

// Gives the value in the form its column holds: 0 or 1 for flags, an int for integers, text for
// the rest. An ID not in the table gives an invalid QVariant.
QVariant PEuParamColuna(const TParametroPecuno& P, const QVariant& Valor)
{
  switch (TipoParametro(P.Id)) {
  case 1: return Valor.toBool() ? 1 : 0;
  case 4: return Valor.toInt();
  case 3: return Valor.toString();
  case 2: return TextoDataParametro(Valor.toDouble());
  case 5:
    // a text is read as the stored form is, so that "inf" or "abc" never pass for a number
    return TextoValorParametro(Valor.typeId() == QMetaType::QString ? ValorTextoParametro(Valor.toString())
                                                                    : Valor.toDouble());
  }
  return {};
}

// Reads a parameter row's value into the record, with the values it also sets.
void PEuParamLeLinha(TPECXParametros& R, const TParametroPecuno& P, const QVariant& Texto, const QVariant& Inteiro)
{
  // Flags and integers come from INTEIRO, the others from TEXTO. Text is cut to the parameter's
  // width, and the presence and absence kinds ignore both columns because the existence of the row
  // is the value.
  switch (P.Tipo) {
  case TTipoCampoPecuno::Logico: PEuParamAtribui(R, P, Inteiro.toInt() != 0); break;
  case TTipoCampoPecuno::Inteiro:
  case TTipoCampoPecuno::Curto: PEuParamAtribui(R, P, Inteiro.toInt()); break;
  case TTipoCampoPecuno::Texto: PEuParamAtribui(R, P, Texto.toString().left(P.Largura)); break;
  case TTipoCampoPecuno::Valor: PEuParamAtribui(R, P, ValorTextoParametro(Texto.toString())); break;
  case TTipoCampoPecuno::Data: PEuParamAtribui(R, P, DataTextoParametro(Texto.toString())); break;
  case TTipoCampoPecuno::Presenca: PEuParamAtribui(R, P, true); break;
  case TTipoCampoPecuno::Ausencia: PEuParamAtribui(R, P, false); break;
  }
  // Most of these cases copy the value just read to a companion field. The load reads rows in ID
  // order, so a companion with a row of its own under a higher ID is read later and replaces the
  // copy.
  switch (P.Id) {
  case 61: R.AceitaVencFimSemReceber = R.AceitaVencFimSem; break;
  case 98: R.DataChequeReceber = R.DataCheque; break;
  case 101: R.DesvinculaBxCompReceber = R.DesvinculaBxComp; break;
  case 102: R.DataDefaultBaixaPagar = R.DataDefaultBaixaReceber; break;
  case 130: R.UsarChqLanBaixadoReceber = R.UsarChqLanBaixado; break;
  case 139: R.PreencheNumCheqZerosEsq = R.PreencheZerosEsq; break;
  case 140: R.ExportarAgrupCredito = R.ExportarAgrupado; break;
  case 148: R.DataContabIncRec = R.DataContabInc; break;
  case 149: R.DataContabBxRec = R.DataContabBx; break;
  case 162: R.CodCfoIRPJ = R.CodCfoIRPF; break;
  case 163: R.CodColCfoIRPJ = R.CodColCfoIRPF; break;
  case 189: R.CPFUnico = R.CNPJUnico; break;
  case 252: R.ConsisteDtVencimentoRec = R.ConsisteDtVencimento; break;
  case 311: R.OrigemDefOpcINSSEmpregador = R.OrigemDefOpcINSS; break;
  case 1025: R.CPFObrigatorio = R.CGCObrigatorio != 0; break;
  case 301: R.DataRazao = R.RazaoPorDataEntrada ? 16 : 4; break;
  case 181:
    // Sequential document numbers and copying the reference into the document exclude each other;
    // the sequential number wins.
    if (R.UsarNumDocSequencial && R.CopiaRefParaDoc)
      R.CopiaRefParaDoc = false;
    break;
  case 292:
    if (R.AplicarMulta == 0)
      R.AplicarMulta = 3;
    break;
  default: break;
  }
}

// The rules a stored record keeps.
void PEuParamConsistencia(TPECXParametros& R)
{
  // Each dependent option is cleared when the option it rests on is off, so a contradictory
  // combination is corrected silently instead of being refused.
  if (!(R.IntegracaoQXRatium && R.AceitaCfoGlobal))
    R.UsarMutuo = false;
  if (!R.AceitaCfoGlobal)
    R.DefaultCfoGlobal = false;
  if (R.UsarBloqueio == 0) {
    R.InsLanBloqueado = false;
    R.InsLanRecBloqueado = false;
  }
  if (R.ContabilUmParaUm) {
    R.ExportarAgrupado = false;
    R.ExportarAgrupCredito = false;
  }
  // ContabilUmParaUm has to be tested here again: the block above has just cleared both grouping
  // flags, so they alone would no longer show that the counterpart must be off.
  if (R.ContabilUmParaUm || R.ExportarAgrupado || R.ExportarAgrupCredito)
    R.UsarContrapartida = false;
}

// Runs Work inside the database's transaction, or one of its own.
template <typename F> void PEuParamTransacao(TDatabase* Db, F&& Work)
{
  // With a transaction already open, the commit or rollback is left to whoever opened it; an
  // exception simply passes through. Only a transaction started here is ended here.
  if (Db->InTransaction()) {
    Work();
    return;
  }
  Db->StartTransaction();
  try {
    Work();
    Db->Commit();
  } catch (...) {
    Db->Rollback();
    throw;
  }
}

void PEuParamGravaLinha(TDatabase* Db, int CodColigada, const TParametroPecuno& P, const QVariant& Coluna, bool Existe,
                        const QVariant& Texto, const QVariant& Inteiro)
{
  const bool inteiro = PEuParamNoInteiro(TipoParametro(P.Id));
  if (!Existe) {
    const QString sql = inteiro ? QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (?, ?, ?)")
                                : QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, TEXTO) VALUES (?, ?, ?)");
    Db->Execute(sql, PEuParamValores({CodColigada, P.Id, Coluna}));
    return;
  }
  if (inteiro) {
    // A null INTEIRO reads as 0, so the null test makes a value of 0 be written out instead of
    // being taken as already stored.
    if (!Inteiro.isNull() && Inteiro.toInt() == Coluna.toInt())
      return;
    Db->Execute(QStringLiteral("UPDATE FPARAM SET INTEIRO = ? WHERE CODCOLIGADA = ? AND ID = ?"),
                PEuParamValores({Coluna, CodColigada, P.Id}));
  } else {
    // Null and empty TEXTO compare equal as strings. For a text parameter (type 3) that counts as
    // unchanged; for the other types a null column is still updated.
    if (Texto.toString() == Coluna.toString() && (!Texto.isNull() || TipoParametro(P.Id) == 3))
      return;
    Db->Execute(QStringLiteral("UPDATE FPARAM SET TEXTO = ? WHERE CODCOLIGADA = ? AND ID = ?"),
                PEuParamValores({Coluna, CodColigada, P.Id}));
  }
}

// Both raw columns are kept, nulls included, because the write step tells a null from a 0 or an
// empty text.
struct TPEuParamLinha {
  QVariant Texto;
  QVariant Inteiro;
};

// The rows of a company, by ID.
QHash<int, TPEuParamLinha> PEuParamLinhas(TDatabase* Db, int CodColigada)
{
  QHash<int, TPEuParamLinha> out;
  std::unique_ptr<TSqlCursor> c =
      Db->OpenCursor(QStringLiteral("SELECT ID, TEXTO, INTEIRO FROM FPARAM WHERE CODCOLIGADA = ?"),
                     PEuParamValores({CodColigada}));
  QList<QVariantList> rows;
  // The body is empty because the rows are gathered over all the fetches and handled after the
  // loop.
  while (c->Fetch(512, rows)) {
  }
  for (const QVariantList& r : rows)
    out.insert(r.value(0).toInt(), TPEuParamLinha{r.value(1), r.value(2)});
  return out;
}

// -1 means no company was given: the shared parameters then use company 0 and the others the
// current one. An explicit company takes precedence over Compartilhado.
int PEuParamColigada(int CodColigada, bool Compartilhado)
{
  if (CodColigada != -1)
    return CodColigada;
  return Compartilhado ? 0 : CodColigadaAtual();
}

// The stored value of one parameter, or that of a missing row.
QVariant PEuParamLe(int Id, int CodColigada, bool Compartilhado, bool& Existe)
{
  Existe = false;
  const int tipo = TipoParametro(Id);
  TDatabase* db = PEuParamBanco();
  std::unique_ptr<TSqlCursor> c =
      db->OpenCursor(QStringLiteral("SELECT TEXTO, INTEIRO FROM FPARAM WHERE ID = ? AND CODCOLIGADA = ?"),
                     PEuParamValores({Id, PEuParamColigada(CodColigada, Compartilhado)}));
  QList<QVariantList> rows;
  c->Fetch(1, rows);
  Existe = !rows.isEmpty();
  const QVariant texto = Existe ? rows.first().value(0) : QVariant();
  const QVariant inteiro = Existe ? rows.first().value(1) : QVariant();
  // Without a row both variants are null, so the result is the type's empty value (false, 0 or
  // empty text) and not the default from the table. An unknown ID gives an invalid QVariant.
  switch (tipo) {
  case 1: return inteiro.toInt() != 0;
  case 2: return DataTextoParametro(texto.toString());
  case 3: return texto.toString();
  case 4: return inteiro.toInt();
  case 5: return ValorTextoParametro(texto.toString());
  }
  return {};
}

}  // namespace

TPECXParametros* ParametrosPecuno() { return &PEuParamRegistro(); }

const std::vector<TParametroPecuno>& TabelaParametrosPecuno() { return PEuParamTabela(); }

// Returns nullptr both for an ID outside the index and for an unused one inside it, so callers
// have to test the result.
const TParametroPecuno* ParametroPecuno(int Id)
{
  if (Id < kPEuParamMenorId || Id > kPEuParamMaiorId)
    return nullptr;
  return PEuParamIndice()[size_t(Id - kPEuParamMenorId)];
}

// The QVariant keeps the field's own type. The conversion to a column depends on this, since for
// values it parses a QString but takes a double as it is.
QVariant ValorCampoPecuno(const TPECXParametros& R, const TParametroPecuno& P)
{
  return std::visit([&](auto Membro) { return QVariant::fromValue(R.*Membro); }, P.Campo);
}

// Reduces the table's kinds to the codes used for storage: 1 flag, 2 date, 3 text, 4 integer, 5
// value, and 0 for an unknown ID. Presence and absence count as flags.
int TipoParametro(int Id)
{
  const TParametroPecuno* p = ParametroPecuno(Id);
  if (!p)
    return 0;
  switch (p->Tipo) {
  case TTipoCampoPecuno::Logico:
  case TTipoCampoPecuno::Presenca:
  case TTipoCampoPecuno::Ausencia: return 1;
  case TTipoCampoPecuno::Data: return 2;
  case TTipoCampoPecuno::Texto: return 3;
  case TTipoCampoPecuno::Inteiro:
  case TTipoCampoPecuno::Curto: return 4;
  case TTipoCampoPecuno::Valor: return 5;
  }
  return 0;
}

int CodColigadaAtual() { return PEDadosApp()->GetCodColigada(); }

QString TextoValorParametro(double Valor)
{
  if (!std::isfinite(Valor))
    throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(Valor));
  // Always printing four decimals keeps the trimming out of the integer part: 100 gives
  // "100.0000", then "100." and "100", while 12.5 ends as "12,5".
  QString s = QString::number(PEuParamArredonda4(Valor), 'f', 4);
  while (s.endsWith(QLatin1Char('0')))
    s.chop(1);
  if (s.endsWith(QLatin1Char('.')))
    s.chop(1);
  // A tiny negative such as -0.00001 rounds to negative zero and would otherwise be stored as
  // "-0".
  if (s == QLatin1String("-0"))
    s = QStringLiteral("0");
  s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s;
}

double ValorTextoParametro(const QString& Texto)
{
  const QString t = Texto.trimmed();
  if (t.isEmpty())
    return 0;
  QString n = t;
  n.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  // Comma and point both serve as the decimal mark, and thousands separators are refused:
  // "1.234,56" becomes "1.234.56", whose two points raise the error, while "1.234" reads as 1.234.
  const double v = n.count(QLatin1Char('.')) <= 1 ? n.toDouble(&ok) : 0.0;
  // "inf" and "nan" read as numbers: no parameter holds them
  if (!ok || !std::isfinite(v))
    throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(t));
  return PEuParamArredonda4(v);
}

// Serial 0 stands for no date and is stored as empty text, which the reader turns back into 0. The
// time is written only when it is not midnight, and to whole seconds.
QString TextoDataParametro(double Data)
{
  if (Data == 0)
    return QString();
  const QDateTime dt = DbConvert::SerialToDateTime(Data);
  if (dt.time() == QTime(0, 0))
    return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
  return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

double DataTextoParametro(const QString& Texto)
{
  const QString t = Texto.trimmed();
  if (t.isEmpty())
    return 0;
  // A format has to match the whole text, so forms with a time, without seconds and with single
  // digits are tried in turn: "5/3/2024 8:30" is accepted by the last one. Text without a time
  // falls to the date formats below and gets midnight.
  for (const char* f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "d/M/yyyy H:m:s", "d/M/yyyy H:m"}) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
    if (dt.isValid())
      return DbConvert::DateTimeToSerial(dt);
  }
  for (const char* f : {"dd/MM/yyyy", "d/M/yyyy"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (d.isValid())
      return DbConvert::DateTimeToSerial(QDateTime(d, QTime(0, 0)));
  }
  throw EConvertError(QStringLiteral("'%1' não é uma data e hora válida").arg(t));
}

double LeValorParametro(TDataSet* Query)
{
  TField* f = Query->FieldByName(QStringLiteral("TEXTO"));
  return f->IsNull() ? 0.0 : ValorTextoParametro(f->AsString());
}

double LeDataParametro(TDataSet* Query)
{
  TField* f = Query->FieldByName(QStringLiteral("TEXTO"));
  return f->IsNull() ? 0.0 : DataTextoParametro(f->AsString());
}

bool UsaLookupTodosCCusto()
{
  return ExecSQLValor(QStringLiteral("SELECT LOOKUPTODOS FROM GCCUPAR WHERE CODCOLIGADA = :CODCOLIGADA"),
                      {CodColigadaAtual()}, QStringLiteral("F"))
             .toString() != QLatin1String("F");
}

void AplicaDefaultsParametros()
{
  TPECXParametros& r = PEuParamRegistro();
  for (const TParametroPecuno& p : PEuParamTabela())
    PEuParamPadrao(r, p);
  // This setting lives in GCCUPAR, not in FPARAM, so it is read separately, after the loop that
  // could otherwise overwrite it.
  r.VisualizarLookupsTodosCCU = UsaLookupTodosCCusto();
}

// Returns true when stored rows were read, and false when the company had none and the defaults
// were saved as its first rows.
bool PEuParam::CarregaParametrosPecuno()
{
  TDatabase* db = PEuParamBanco();
  const int coligada = CodColigadaAtual();
  std::unique_ptr<TSqlCursor> c =
      db->OpenCursor(QStringLiteral("SELECT ID, TEXTO, INTEIRO FROM FPARAM WHERE CODCOLIGADA = ? ORDER BY ID"),
                     PEuParamValores({coligada}));
  // Defaults come before the rows, so a parameter without a row keeps its default and nothing is
  // left over from a company loaded earlier. They come after the query is opened, so a failure to
  // open it leaves the record as it was.
  AplicaDefaultsParametros();
  QList<QVariantList> rows;
  while (c->Fetch(512, rows)) {
  }
  // The cursor is released before the save, which runs its own query and writes to the same table.
  c.reset();
  if (rows.isEmpty()) {
    GravaParametrosPecuno();
    return false;
  }
  TPECXParametros& r = PEuParamRegistro();
  for (const QVariantList& row : rows) {
    const TParametroPecuno* p = ParametroPecuno(row.value(0).toInt());
    // Rows whose ID is not in the table are skipped, and stay untouched in the database.
    if (p)
      PEuParamLeLinha(r, *p, row.value(1), row.value(2));
  }
  // A stored empty text replaces the default during the load, so the printer and reader ports are
  // given a usable name again here.
  if (r.PortaSerialImpressora.isEmpty())
    r.PortaSerialImpressora = QStringLiteral("COM2");
  if (r.PortaSerialLeitora.isEmpty())
    r.PortaSerialLeitora = QStringLiteral("COM2");
  return true;
}

void GravaParametrosPecuno()
{
  TPECXParametros& r = PEuParamRegistro();
  // This changes the shared record itself, so after a save the caller may find options switched
  // off that it had set.
  PEuParamConsistencia(r);
  TDatabase* db = PEuParamBanco();
  const int coligada = CodColigadaAtual();
  PEuParamTransacao(db, [&] {
    // The existing rows are read once, inside the transaction, to choose between insert, update
    // and no write for each parameter without a query apiece.
    const QHash<int, TPEuParamLinha> linhas = PEuParamLinhas(db, coligada);
    for (const TParametroPecuno& p : PEuParamTabela()) {
      const auto it = linhas.constFind(p.Id);
      const bool existe = it != linhas.constEnd();
      PEuParamGravaLinha(db, coligada, p, PEuParamColuna(p, ValorCampoPecuno(r, p)), existe,
                         existe ? it->Texto : QVariant(), existe ? it->Inteiro : QVariant());
    }
  });
}

// In these overloads the result tells whether the row exists, not whether Valor was set: a missing
// row returns false and still sets Valor to the type's empty value. Valor is left alone only for
// an ID not in the table.
bool LeParametro(int Id, bool& Valor, int CodColigada, bool Compartilhado)
{
  bool existe = false;
  const QVariant v = PEuParamLe(Id, CodColigada, Compartilhado, existe);
  if (v.isValid())
    Valor = v.toBool();
  return existe;
}

bool LeParametro(int Id, int& Valor, int CodColigada, bool Compartilhado)
{
  bool existe = false;
  const QVariant v = PEuParamLe(Id, CodColigada, Compartilhado, existe);
  // A double is cut toward zero, whereas QVariant's own toInt rounds: 2.7 gives 2 here and would
  // give 3 there. For a date this keeps the day when the serial has an afternoon time.
  if (v.isValid())
    Valor = v.typeId() == QMetaType::Double ? int(v.toDouble()) : v.toInt();
  return existe;
}

bool LeParametro(int Id, QString& Valor, int CodColigada, bool Compartilhado)
{
  bool existe = false;
  const QVariant v = PEuParamLe(Id, CodColigada, Compartilhado, existe);
  if (v.isValid())
    Valor = v.toString();
  return existe;
}

bool LeParametro(int Id, double& Valor, int CodColigada, bool Compartilhado)
{
  bool existe = false;
  const QVariant v = PEuParamLe(Id, CodColigada, Compartilhado, existe);
  if (v.isValid())
    Valor = v.toDouble();
  return existe;
}

// Writes one row directly and leaves the in-memory record unchanged; the rules between fields are
// not applied either. An unknown ID is ignored without an error.
void GravaParametro(int Id, const QVariant& Valor, bool Compartilhado)
{
  const TParametroPecuno* p = ParametroPecuno(Id);
  if (!p)
    return;
  TDatabase* db = PEuParamBanco();
  const int coligada = Compartilhado ? 0 : CodColigadaAtual();
  std::unique_ptr<TSqlCursor> c =
      db->OpenCursor(QStringLiteral("SELECT TEXTO, INTEIRO FROM FPARAM WHERE ID = ? AND CODCOLIGADA = ?"),
                     PEuParamValores({Id, coligada}));
  QList<QVariantList> rows;
  c->Fetch(1, rows);
  c.reset();
  const bool existe = !rows.isEmpty();
  PEuParamGravaLinha(db, coligada, *p, PEuParamColuna(*p, Valor), existe, existe ? rows.first().value(0) : QVariant(),
                     existe ? rows.first().value(1) : QVariant());
}

namespace {

// Collects every blank item before throwing, so the user sees the whole list in one message. Text
// made only of spaces counts as blank.
void PEuParamConsiste(const QString& Titulo, std::initializer_list<std::pair<const QString*, const char*>> Itens)
{
  QString faltam;
  for (const auto& [valor, texto] : Itens)
    if (valor->trimmed().isEmpty())
      faltam += QString::fromUtf8(texto) + QLatin1Char('\r');
  if (!faltam.isEmpty())
    throw Exception(Titulo + QLatin1Char('\r') + faltam);
}

}  // namespace

// Returns normally when all four settings are filled in and throws otherwise. It checks the record
// in memory, so the parameters have to be loaded beforehand.
void ConsisteParametrosIR()
{
  const TPECXParametros& r = PEuParamRegistro();
  PEuParamConsiste(QStringLiteral("Os seguintes parâmetros da pasta Imposto de Renda não foram definidos:"),
                   {{&r.CodTdoDarf, "Tipo de documento a ser gerado para DARF "},
                    {&r.CodTdoRPA, "Tipo de documento a ser gerado para RPA "},
                    {&r.CodCfoIRPF, "Código do Fornecedor - PF"},
                    {&r.CodCfoIRPJ, "Código do Fornecedor - PJ"}});
}

void ConsisteParametrosINSS()
{
  const TPECXParametros& r = PEuParamRegistro();
  PEuParamConsiste(QStringLiteral("Os seguintes parâmetros da pasta Impostos/INSS não foram definidos:"),
                   {{&r.CodTdoINSS, "Tipo de documento para INSS do empregado"},
                    {&r.CodTdoINSSEmpregador, "Tipo de Documento para INSS do empregador"},
                    {&r.CodCfoINSS, "Código do Fornecedor para INSS"}});
}
