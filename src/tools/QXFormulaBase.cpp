/*
 * Implements the callbacks of the formula language's catalogue and registers them, along with the
 * editor's commands. Callbacks with typed arguments check them through Confere, work with the
 * current engine through Motor and leave their answer in R. Text answers pass through Texto, so
 * their bytes live in the engine's storage. EXECSQL opens a sentence's query in the engine's query
 * cache, and RESULTSQL and PROXREGSQL then read and advance that same query, so EXECSQL has to
 * come first. Wrong argument kinds and missing queries or columns are shown in a message box and
 * the callback returns normally, while most other failures leave as exceptions.
 * RegistraFuncoesBase empties both lists, so it must run before RegistraFuncoesInternas on the
 * same catalogue.
 */
#include "PLConsSql.h"
#include "PlenorbQX.h"
#include "QXFormula.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TParams.h"
#include "db/TField.h"
#include "QXSBusiness.h"
#include "QXSFloatText.h"
#include "QXSFormat.h"
#include "QXSFormatSettings.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

// Name of the formula on top of the instance stack, used in messages; empty between runs, when
// there is no instance.
QString FormulaEmCurso()
{
  const rinstancia* r = InstanciaCorrente();
  return r ? r->Formula : QString();
}

// Gives the callbacks an engine they can use without a null test: with no current engine it throws
// instead of returning nullptr.
TQXFormula* Motor()
{
  if (!FormulaCorrente)
    throw EQXFormula(QStringLiteral("Nenhum motor de fórmulas definido"));
  return FormulaCorrente;
}

// The value holds a pointer to the bytes, not the text itself, so the text is first handed to the
// engine, which keeps it until its next ClearCaches. Without an engine this throws.
void Texto(TValorFormula& R, const QString& T) { R = ValorTexto(Motor()->NewString(T)); }

// Whole numbers: truncated toward zero; beyond the 64-bit range an overflow, as is a
// sum or a difference of them that leaves it.
qint64 InteiroDe(double Valor)
{
  // The range test is written as a negation so that NaN, which fails both comparisons, also ends
  // in the overflow. The upper bound is strict because 2^63 itself does not fit in a qint64.
  const double t = std::trunc(Valor);
  if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0))
    throw EOverflow();
  return qint64(t);
}
qint64 Inteiro(const TValorFormula& V) { return InteiroDe(V.Numero); }
qint64 Soma(qint64 A, qint64 B)
{
  // The builtin reports the overflow without the undefined behaviour of a signed addition that
  // leaves the range.
  qint64 r;
  if (__builtin_add_overflow(A, B, &r))
    throw EOverflow();
  return r;
}
qint64 Subtrai(qint64 A, qint64 B)
{
  qint64 r;
  if (__builtin_sub_overflow(A, B, &r))
    throw EOverflow();
  return r;
}

[[noreturn]] void DataInvalida() { throw EConvertError(QStringLiteral("Argumento inválido para codificação de data")); }

// Shows a failure without stopping the run: the caller gets control back and decides what R holds.
void AvisoFormula(const QString& Falha)
{
  Application->MessageBox(QStringLiteral("Fórmula %1 : %2").arg(FormulaEmCurso(), Falha), Application->Title(), MB_OK);
}

// Checks every argument against the kinds of the function.
template <size_t N> bool Confere(const char* Funcao, const TValorFormula* A, TValorFormula& R, const int (&Tipos)[N])
{
  // Stops at the first mismatch, so a call shows at most one box, and R is then already 0. N comes
  // from the array, so A must hold at least that many arguments.
  for (size_t i = 0; i < N; ++i)
    if (!VerificaParametro(QString::fromLatin1(Funcao), A, Tipos[i], int(i), R))
      return false;
  return true;
}

// --- power

double ElevaPotencia(double Base, double Expoente)
{
  // Tested before the base, so 0 to the power 0 gives 1.
  if (Expoente == 0)
    return 1;
  if (Base == 0 && Expoente > 0)
    return 0;
  // Whole exponents are raised by repeated squaring, which also allows a negative base. The limit
  // keeps the loop to 31 passes at most; larger exponents go on to the logarithm below.
  if (std::trunc(Expoente) == Expoente && std::fabs(Expoente) <= 2147483647.0) {
    qint64 n = qint64(std::fabs(Expoente));
    double r = 1, b = Base;
    while (n > 0) {
      // Each set bit of n multiplies in the matching square. For 2 to the 10th (binary 1010), r
      // takes 4 when b is 4 and then 256 when b is 256, giving 1024.
      if (n & 1)
        r *= b;
      b *= b;
      n >>= 1;
    }
    // A negative exponent inverts the positive power: 2 to the -2 is 1 / 4. When that power is 0,
    // as with base 0, there is nothing to divide by.
    if (Expoente < 0) {
      if (r == 0)
        throw EZeroDivide();
      r = 1 / r;
    }
    // Checked after the inversion, so a huge power under a negative exponent ends as 0, while
    // under a positive one it is an overflow.
    if (!std::isfinite(r))
      throw EOverflow();
    return r;
  }
  // From here on the result comes from a logarithm, which has no real value for a negative base
  // and none for zero. A zero base gets this far just with a negative exponent, hence the division
  // error.
  if (Base < 0)
    throw EInvalidOp();
  if (Base == 0)
    throw EZeroDivide();
  const double r = std::exp(Expoente * std::log(Base));
  if (!std::isfinite(r))
    throw EOverflow();
  return r;
}

// --- stored sentences

class TListaFormulas : public QObject {
public:
  // The formulas one sentence needs, without the "FRM_" prefix and, where it was cut, without the
  // type suffix. It sits in a QObject because SentenceCache stores QObject pointers.
  QStringList Codigos;
};

// The code is compared in upper case on both sides, within the company and application of the
// engine.
bool ExisteFormula(TQXFormula* F, const QString& Codigo)
{
  return ExistsSQL(QStringLiteral("SELECT CODIGO FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND "
                                  "UPPER(CODIGO) = :3"),
                   {F->Company, F->Application, Codigo.toUpper()});
}

bool CaracterDeCodigo(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

// The formula codes of the ":FRM_code" parameters of a sentence. A ":" inside a quoted
// literal is no parameter.
QStringList FormulasDaSentenca(TQXFormula* F, const QString& Sentenca, const QString& Texto)
{
  QStringList lista;
  // Holds the quote that opened the current literal, null outside one. Only the same character
  // closes it, so an apostrophe between double quotes is plain text. A doubled quote closes and
  // reopens the literal, which leaves the scan right.
  QChar aspas;
  for (qsizetype i = 0; i < Texto.size(); ++i) {
    const QChar c = Texto[i];
    if (!aspas.isNull()) {
      if (c == aspas)
        aspas = QChar();
      continue;
    }
    if (c == u'\'' || c == u'"') {
      aspas = c;
      continue;
    }
    if (c != u':')
      continue;
    // Outside literals a ":" has to start an FRM_ parameter, in either case of letters; anything
    // else rejects the whole sentence.
    if (Texto.mid(i + 1, 4).toUpper() != QLatin1String("FRM_"))
      throw EQXFormula(QStringLiteral("Sentença SQL %1 inválida").arg(Sentenca));
    // Skips the ":" and the four characters of "FRM_", then takes letters, digits and underscores
    // as the code.
    qsizetype fim = i + 5;
    while (fim < Texto.size() && CaracterDeCodigo(Texto[fim]))
      ++fim;
    QString codigo = Texto.mid(i + 5, fim - i - 5);
    // Leaves i on the last character of the code, since the loop's own increment moves past it.
    i = fim - 1;
    // Tested before ExisteFormula so that a repeated parameter costs no further database query.
    if (lista.contains(codigo, Qt::CaseInsensitive))
      continue;
    if (!ExisteFormula(F, codigo)) {
      // A code that does not exist as written may carry a type suffix of "_" and one of D, N, S or
      // V. With only SAL stored, ":FRM_SAL_N" is first looked up as SAL_N and then accepted as
      // SAL. A formula really named SAL_N wins, because the full code is tried first.
      const bool sufixo = codigo.size() > 2 && codigo[codigo.size() - 2] == u'_' &&
                          QStringLiteral("DNSV").contains(codigo.back().toUpper());
      if (!sufixo || !ExisteFormula(F, codigo.left(codigo.size() - 2)))
        throw EQXFormula(QStringLiteral("Parâmetro: %1 inválido da sentença %2").arg(codigo, Sentenca));
      codigo.chop(2);
    }
    // Tested again because cutting the suffix can give a code already listed, as in a sentence
    // with both ":FRM_SAL" and ":FRM_SAL_N".
    if (!lista.contains(codigo, Qt::CaseInsensitive))
      lista << codigo;
  }
  return lista;
}

// Gives the parameter the type of the value. A date goes in as midnight of that day.
void PoeParametro(TParam* P, const TValorFormula& V)
{
  switch (V.Tipo) {
  case tvfData: P->SetAsDateTime(QDateTime(DataPackedToDate(V.Data), QTime(0, 0))); break;
  case tvfTexto: P->SetAsString(TextoDoValor(V)); break;
  default:
    // A number less than 0.00005 beyond its whole part is sent as an integer: 3.00001 goes as 3,
    // while 3.5 goes as a float. The 9.2e18 bound keeps the cast inside the 64-bit range.
    if (std::fabs(V.Numero - std::trunc(V.Numero)) < 0.00005 && std::fabs(V.Numero) < 9.2e18)
      P->SetAsLargeInt(qint64(std::trunc(V.Numero)));
    else
      P->SetAsFloat(V.Numero);
  }
}

// EXECSQL: runs a stored sentence after calculating the formulas named in its parameters, and
// gives 1 when it returned rows, 0 when not. The query stays open in the engine for RESULTSQL and
// PROXREGSQL.
void ExecSql(TValorFormula& R, const TValorFormula* A, int)
{
  static const int tipos[] = {tpString};
  if (!Confere("EXECSQL", A, R, tipos))
    return;
  TQXFormula* f = Motor();
  const QString codigo = TextoDoValor(A[0]).trimmed();
  const QString formula = FormulaEmCurso();

  QString texto;
  // A sentence already prepared in this engine supplies its own text, so the stored one is read
  // just the first time.
  if (TQXSQuery* q = f->GetQuery(codigo)) {
    texto = q->SQLText();
  } else {
    try {
      texto = GetConsSQLCompactText(f->Company, f->Application, codigo);
    } catch (const Exception& E) {
      throw EQXFormula(
          QStringLiteral("Falha na fórmula %1: consulta sql %2.\rErro: %3.").arg(formula, codigo, E.Message()));
    }
  }

  // The list of formulas is kept per sentence code, which spares the scan of the text and its
  // existence queries on later calls.
  auto* lista = static_cast<TListaFormulas*>(f->SentenceCache.Find(codigo));
  if (!lista) {
    auto nova = std::make_unique<TListaFormulas>();
    nova->Codigos = FormulasDaSentenca(f, codigo, texto);
    lista = nova.get();
    // The cache takes ownership here, hence the release; lista keeps pointing at the same object.
    f->SentenceCache.Add(codigo, nova.release());
  }

  // Filled by the host with the context values of the run; the nested formulas below are executed
  // with them. A host that answers false has no run to take them from.
  TContextoFormula contexto(qMax(f->ContextCount, 0));
  if (!f->GetParamDefs(contexto))
    throw EQXFormula(QStringLiteral("Fórmula: %1 não está em execução").arg(formula));

  TQXSQuery* q = f->PrepareQuery(codigo);
  if (q->SQLText() != texto)
    q->SetSQLText(texto);
  // A copy of the codes, so the loop does not depend on the cached list staying alive while nested
  // formulas run.
  const QStringList codigos = lista->Codigos;
  // RaiseOnTextResult and FormulaCode belong to the engine and are shared with the run that called
  // this one. Both are saved here and put back on the normal and on the exception path; otherwise
  // the outer formula would go on with the values of the last nested one.
  const bool erguia = f->RaiseOnTextResult;
  const QString codigoFormula = f->FormulaCode;
  f->RaiseOnTextResult = false;
  try {
    for (const QString& c : codigos) {
      // ExecuteFormula receives no code, so the formula to run is selected through FormulaCode
      // beforehand.
      f->FormulaCode = c;
      TValorFormula v;
      f->ExecuteFormula(v, contexto);
      const QString base = QStringLiteral("FRM_") + c.toUpper();
      TParams* ps = q->Params();
      for (int i = 0; i < ps->Count(); ++i) {
        // One result fills each parameter that names the formula, with or without a suffix: SAL
        // feeds FRM_SAL, FRM_SAL_N and FRM_SAL_D. The length test keeps out longer names such as
        // FRM_SALDO_N.
        const QString nome = ps->Items(i)->Name.toUpper();
        if (nome == base || (nome.size() == base.size() + 2 && nome.startsWith(base) &&
                             (nome.endsWith(QLatin1String("_S")) || nome.endsWith(QLatin1String("_N")) ||
                              nome.endsWith(QLatin1String("_V")) || nome.endsWith(QLatin1String("_D")))))
          PoeParametro(ps->Items(i), v);
      }
    }
  } catch (...) {
    f->RaiseOnTextResult = erguia;
    f->FormulaCode = codigoFormula;
    throw;
  }
  f->RaiseOnTextResult = erguia;
  f->FormulaCode = codigoFormula;

  // Opened only after the parameters are filled. The cause of a failure is replaced by a message
  // that names the sentence.
  try {
    q->Open();
  } catch (const Exception&) {
    throw EQXFormula(QStringLiteral("Erro de execução da consulta: %1").arg(codigo));
  }
  R = ValorNumero(q->IsEmpty() ? 0 : 1);
}

// The cached query of a sentence, open; nullptr after the failure was shown.
TQXSQuery* ConsultaAberta(const QString& Codigo)
{
  // GetQuery only looks the query up and never prepares one. On nullptr the callers return at once
  // and leave R as they received it.
  TQXSQuery* q = Motor()->GetQuery(Codigo);
  if (!q) {
    AvisoFormula(QStringLiteral("Consulta \"%1\" não foi inicializada!").arg(Codigo));
    return nullptr;
  }
  if (!q->Active()) {
    AvisoFormula(QStringLiteral("Consulta '%1' não foi aberta").arg(Codigo));
    return nullptr;
  }
  return q;
}

// RESULTSQL: reads a column from the current row of a sentence's query. It does not move the row;
// that is left to PROXREGSQL.
void ResultSql(TValorFormula& R, const TValorFormula* A, int)
{
  static const int tipos[] = {tpString, tpString};
  if (!Confere("RESULTSQL", A, R, tipos))
    return;
  const QString codigo = TextoDoValor(A[0]).trimmed();
  const QString coluna = TextoDoValor(A[1]).trimmed();
  TQXSQuery* q = ConsultaAberta(codigo);
  if (!q)
    return;
  TField* campo = q->FindField(coluna);
  if (!campo) {
    AvisoFormula(QStringLiteral("Coluna '%1' não foi encontrada na consulta '%2'").arg(coluna, codigo));
    return;
  }
  // The field type picks the kind of the result: text, date or, for the remaining types, number. A
  // null date becomes the packed date 0.
  switch (campo->DataType) {
  case ftString:
  case ftMemo:
  case ftFixedChar:
  case ftWideString:
  case ftFmtMemo: Texto(R, campo->AsString()); break;
  case ftDate:
  case ftDateTime: R = ValorData(campo->IsNull() ? TDataPacked(0) : DateToDataPacked(campo->AsDateTime())); break;
  default: R = ValorNumero(campo->AsFloat());
  }
}

void ProxRegSql(TValorFormula& R, const TValorFormula* A, int)
{
  static const int tipos[] = {tpString};
  if (!Confere("PROXREGSQL", A, R, tipos))
    return;
  TQXSQuery* q = ConsultaAberta(TextoDoValor(A[0]).trimmed());
  if (!q)
    return;
  // Gives 1 while there is another row. Past the last one it closes the query and leaves R
  // untouched, and a later RESULTSQL then reports the query as not open until EXECSQL opens it
  // again.
  q->Next();
  if (q->Eof())
    q->Close();
  else
    R = ValorNumero(1);
}

// --- nested formulas and named values

void For(TValorFormula& R, const TValorFormula* A, int)
{
  static const int tipos[] = {tpString};
  if (!Confere("FOR", A, R, tipos))
    return;
  TQXFormula* f = Motor();
  const QString codigo = TextoDoValor(A[0]);
  // The code is looked up as written; it is trimmed only for the error message.
  const TItemFormula* item = f->GetFormula(codigo);
  const TTabelasFormula& t = TQXFormula::Tabelas();
  TValorFormula v;
  // The decoded steps are used just when nobody is tracing, since a trace hook can be passed only
  // to the other routine.
  const int erro = item->Passos && !FormulaTraceHook
                       ? ExecutaPassosFormula(item->Codigo, *item->Passos, t.Variaveis.data(), v, t.Funcoes.data())
                       : ExecutaCodigoFormula(item->Codigo, t.Variaveis.data(), FormulaTraceHook, v, t.Funcoes.data());
  // The executor returns its error as a number, which is turned into an exception here so that the
  // calling formula stops too.
  if (erro != 0)
    throw EQXFormula(QStringLiteral("Erro %1 na execução da fórmula %2: %3")
                         .arg(erro)
                         .arg(codigo.trimmed(), MensagemErroExecucao(erro)));
  // A text result is stored anew in the current engine, so R does not depend on the bytes the
  // nested formula pointed to.
  if (v.Tipo == tvfTexto)
    Texto(R, TextoDoValor(v));
  else
    R = v;
}

void Atribui(TValorFormula& R, const TValorFormula* A, int)
{
  // The memory name may be a text, a number or a date. A number is truncated, so 3 and 3.7 both
  // name "3". For other kinds nothing is stored and the result is 0.
  QString nome;
  switch (A[0].Tipo) {
  case tvfNumero: nome = QString::number(Inteiro(A[0])); break;
  case tvfData: nome = FormataDataCurta(A[0].Data); break;
  case tvfTexto: nome = TextoDoValor(A[0]); break;
  default: R = ValorNumero(0); return;
  }
  Motor()->SetValue(nome, A[1]);
  // Read back from the store, so R is the value as kept there. GetValue gives nullptr for an
  // unknown name, which is why SetValue has to come first.
  R = *Motor()->GetValue(nome);
}

void ParmQry(TValorFormula& R, const TValorFormula* A, int)
{
  static const int tipos[] = {tpString};
  if (!Confere("PARMQRY", A, R, tipos))
    return;
  // The report dataset belongs to the run in progress. With no run or no dataset nullptr is passed
  // on, and the result is the text of the error raised for it.
  const rinstancia* r = InstanciaCorrente();
  GetValorCampoFormula(r ? r->ReportDataSet : nullptr, QStringLiteral("PARMQRY"), A, R);
}

// --- dates and texts

void UltDiaMes(TValorFormula& R, const TValorFormula* A, int)
{
  static const int tipos[] = {tpData};
  if (!Confere("ULTDIAMES", A, R, tipos))
    return;
  // A count of 0 days is treated as an invalid date.
  const int dias = DiasDoMes(MesDe(A[0].Data), AnoDe(A[0].Data));
  if (dias == 0)
    DataInvalida();
  R = ValorData(DataPacked(quint8(dias), quint8(MesDe(A[0].Data)), quint16(AnoDe(A[0].Data))));
}

QString FormataStrHoras(double Valor, const QString& Mascara)
{
  // Only the length of the mask matters here: five characters, as in "99:99", select one format
  // and other lengths the second. The value is truncated to a whole number first.
  return FormatExt(Mascara.size() == 5 ? QStringLiteral("%h") : QStringLiteral("%H"), {InteiroDe(Valor)});
}

}  // namespace

// Fills the mask from right to left with the digits of the number, rounded to the mask's decimals.
// With "999,99", 12.5 becomes " 1250" once padded and without its point, and the result is "
// 12,50". The result has the length of the mask, and digits without a place in it are dropped.
QString FormataStrFormula(double Valor, const QString& Mascara)
{
  if (Mascara.contains(u':'))
    return FormataStrHoras(Valor, Mascara);
  // '#': digit or blank; '@': digit or zero
  QString m = Mascara;
  for (QChar& c : m) {
    if (c == u' ' || c == u'9')
      c = u'#';
    else if (c == u'0' || c == u'Z' || c == u'z')
      c = u'@';
  }
  int decimais = 0;
  // The last comma or point is taken as the decimal separator; earlier ones only group digits. A
  // mask without either gives no decimals.
  const qsizetype sep = qMax(m.lastIndexOf(u','), m.lastIndexOf(u'.'));
  if (sep >= 0)
    for (qsizetype i = sep + 1; i < m.size(); ++i)
      if (m[i] == u'#' || m[i] == u'@')
        ++decimais;
  // Formatted without its sign, which appears only where the mask has a "-".
  QString num = QString::number(std::fabs(Valor), 'f', decimais);
  if (num.size() < m.size())
    num = QString(m.size() - num.size(), u' ') + num;
  // The point is removed because separators come from the mask, so num holds just digits and
  // leading blanks.
  num.remove(u'.');

  qsizetype k = num.size() - 1;
  auto proximoDigito = [&] { return k >= 0 && num[k].isDigit(); };
  for (qsizetype i = m.size() - 1; i >= 0; --i) {
    const QChar c = m[i];
    if (c == u'#' || c == u'@') {
      // Takes the next digit from the right, or a blank when they have run out; under "@" that
      // blank becomes a zero.
      QChar t = k >= 0 ? num[k--] : QChar(u' ');
      if (t == u' ' && c == u'@')
        t = u'0';
      m[i] = t;
    } else if (c == u',' || c == u'.') {
      // A separator with no digit left for the places before it is not shown. It turns into "0"
      // when its left neighbour is a zero-filled place and into a blank otherwise: 12.5 in
      // "9.999,99" gives "   12,50".
      if (!proximoDigito())
        m[i] = (i > 0 && m[i - 1] == u'@') ? QChar(u'0') : QChar(u' ');
    } else if (c == u'-') {
      m[i] = Valor < 0 ? u'-' : u' ';
    }
  }
  return m;
}

// Compares the type code directly with the kind held in the value, so tpValor, tpData and tpString
// must stay equal to the kinds of TValorFormula. Indice counts from 0, while the message counts
// from 1.
bool VerificaParametro(const QString& Funcao, const TValorFormula* Argumentos, int Tipo, int Indice,
                       TValorFormula& Resultado)
{
  if (Argumentos[Indice].Tipo == Tipo)
    return true;
  Application->MessageBox(QStringLiteral("Parâmetro %1 da função %2 deve ser do tipo %3")
                              .arg(Indice + 1)
                              .arg(Funcao, PalavraTipoFormula(Tipo))
                              .left(100),
                          QStringLiteral("Erro na fórmula %1").arg(FormulaEmCurso().left(80)), MB_OK);
  Resultado = ValorNumero(0);
  return false;
}

namespace {

// The column a reader names: its name trimmed and the field found for it last. The last few
// names are remembered by their stored characters, as formulas read the same columns row
// after row; the field serves while the dataset's fields are the same and it keeps its name.
struct TCampoLembrado {
  // The raw characters of the name as the formula holds them. They are compared byte by byte, so
  // names differing in case or outer blanks take separate entries.
  QByteArray Bytes;
  QString Nome;
  // QPointer turns null when its object is destroyed, so a remembered dataset or field cannot be
  // used after its end.
  QPointer<TDataSet> DataSet;
  quint64 Geracao = 0;
  QPointer<TField> Campo;
};

TCampoLembrado& BaseCampoLembrado(const TValorFormula& Nome)
{
  // One set per thread, so no lock is needed. The eight entries are replaced in turn, which means
  // a returned reference may come to describe another name after later calls.
  thread_local TCampoLembrado lembrados[8];
  thread_local TCampoLembrado avulso;
  thread_local unsigned proximo = 0;
  // A name that is not a text has no characters to compare. It gets a separate entry, cleared on
  // each call, and so never reuses a field.
  if (Nome.Tipo != tvfTexto || !Nome.Texto) {
    avulso = TCampoLembrado();
    avulso.Nome = TextoDoValor(Nome).trimmed();
    return avulso;
  }
  // The text is stored with its length in the first byte and the characters after it.
  const char* bytes = reinterpret_cast<const char*>(Nome.Texto + 1);
  const int tamanho = Nome.Texto[0];
  // Comparing the bytes avoids converting and trimming the name for every row. The isNull test
  // tells an unused entry from one that remembers an empty name, as both have size 0.
  for (TCampoLembrado& l : lembrados)
    if (l.Bytes.size() == tamanho && !l.Bytes.isNull() && std::memcmp(l.Bytes.constData(), bytes, size_t(tamanho)) == 0)
      return l;
  TCampoLembrado& l = lembrados[proximo++ % std::size(lembrados)];
  l = TCampoLembrado();
  l.Bytes = QByteArray(bytes, tamanho);
  l.Nome = TextoDoValor(Nome).trimmed();
  return l;
}

// Returns the remembered field while the dataset, its field generation and the field's name are
// unchanged, and searches by name otherwise. A search that finds nothing is stored as null and so
// is repeated on the next call.
TField* BaseCampoDe(TDataSet* DataSet, TCampoLembrado& Lembrado)
{
  const quint64 geracao = DataSet->Fields()->Generation();
  if (Lembrado.Campo && Lembrado.DataSet == DataSet && Lembrado.Geracao == geracao &&
      Lembrado.Campo->FieldName == Lembrado.Nome)
    return Lembrado.Campo;
  TField* campo = DataSet->FindField(Lembrado.Nome);
  Lembrado.DataSet = DataSet;
  Lembrado.Geracao = geracao;
  Lembrado.Campo = campo;
  return campo;
}

}  // namespace

void GetValorCampoFormula(TDataSet* DataSet, const QString&, const TValorFormula* Argumentos, TValorFormula& Resultado)
{
  // Exceptions raised while the column is read do not leave this method: their message becomes the
  // text result of the formula.
  try {
    if (!DataSet)
      throw EQXFormula(QStringLiteral("Não há consulta de relatório"));
    TCampoLembrado& lembrado = BaseCampoLembrado(Argumentos[0]);
    // Copied, because the remembered entry can be replaced by other lookups.
    const QString nome = lembrado.Nome;
    TField* campo = BaseCampoDe(DataSet, lembrado);
    if (!campo) {
      // the select-list line that names the column as ".name"
      if (auto* q = qobject_cast<TQuery*>(DataSet)) {
        // Finds the column by its position in the text of the query, for a select list with one
        // column per line that starts on the SELECT line.
        const QStringList linhas = q->SQL;
        qsizetype inicio = -1;
        for (qsizetype i = 0; i < linhas.size(); ++i) {
          const QString l = linhas[i].toUpper();
          if (inicio < 0 && l.contains(QLatin1String("SELECT")))
            inicio = i;
          if (inicio < 0)
            continue;
          const QString alvo = u'.' + nome.toUpper();
          const qsizetype p = l.indexOf(alvo);
          if (p >= 0) {
            const qsizetype depois = p + alvo.size();
            // The name must end there, so ".NOME" does not match inside ".NOMEPAI".
            if (depois == l.size() || l[depois] == u',' || l[depois] == u' ') {
              if (!DataSet->Active())
                DataSet->Open();
              campo = DataSet->Fields()->Fields(int(i - inicio));
              break;
            }
          }
          // Tested after the search, so a column on the same line as FROM is still found; the
          // lines after it are not part of the select list.
          if (l.contains(QLatin1String("FROM ")))
            break;
        }
      }
      if (!campo)
        campo = DataSet->FieldByName(nome);
    }
    switch (campo->DataType) {
    case ftString:
    case ftMemo:
    case ftFixedChar:
    case ftWideString:
    case ftFmtMemo: Texto(Resultado, campo->AsString()); break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftBytes:
    case ftAutoInc:
    case ftLargeint: Resultado = ValorNumero(campo->IsNull() ? 0 : campo->AsFloat()); break;
    case ftDate:
    case ftDateTime:
      Resultado = ValorData(campo->IsNull() ? TDataPacked(0) : DateToDataPacked(campo->AsDateTime()));
      break;
    // Stricter than RESULTSQL, which reads unlisted types as numbers: here they are an error, and
    // its message becomes the result.
    default: throw EQXFormula(QStringLiteral("Tipo do campo %1 inválido").arg(campo->FieldName));
    }
  } catch (const Exception& E) {
    Texto(Resultado, E.Message());
  }
}

void RegistraFuncoesBase(TFuncoesFormula& Catalogo, TComandosFormula& Comandos)
{
  // Replacing the lists destroys their entries, so pointers obtained earlier from Add or Item are
  // no longer valid, and entries added by a host before this call are lost.
  Comandos = TComandosFormula();
  Catalogo = TFuncoesFormula();
  struct Cmd {
    const char* Nome;
    const char* Modelo;
    int Categoria;
  };
  static const Cmd cmds[] = {
      {"Se Entao FimSe", "Se \r\n\r\nEntao \r\n\r\nFimSe", 15},
      {"Se Entao Senao FimSe", "Se \r\n\r\nEntao \r\n\r\nSenao \r\n\r\nFimSe", 15},
      {"Repita Ate", "Repita \r\n\r\nAte", 14},
      {"Decl", "Decl ;", 16},
      {"Parenteses", "( )", 16},
      {"Setvar", "Setvar( )", 16},
      {"Diferente", "<>", 12},
      {"Igual", "=", 12},
      {"Maior que", ">", 12},
      {"Menor que", "<", 12},
      {"Maior ou Igual", ">=", 12},
      {"Menor ou Igual", "<=", 12},
      {"Mais", "+", 12},
      {"Menos", "-", 12},
      {"Dividido", "/", 12},
      {"Vezes", "*", 12},
  };
  for (const Cmd& c : cmds)
    Comandos.Add(QString::fromUtf8(c.Nome), QString::fromUtf8(c.Modelo), c.Categoria);

  struct Intr {
    const char* Nome;
    const char* Descricao;
    int Parametros;
  };
  static const Intr intrinsecas[] = {
      {"ABS", "Valor Absoluto       ", 1},   {"COS", "Cosseno              ", 1},
      {"EXP", "Exponencial          ", 1},   {"INT", "Inteiro              ", 1},
      {"LOG", "Logaritimo           ", 1},   {"LN", "Logaritimo Neperiano ", 1},
      {"NAO", "Não                  ", 0},   {"SEN", "Seno                 ", 1},
      {"RAIZ", "Raiz Quadrada        ", 1},  {"TAN", "Tangente             ", 1},
      {"COTAN", "Cotangente           ", 1}, {"TETO", "Teto                 ", 1},
      {"ARRED", "Arredonda            ", 1}, {"MAX", "Valor Máximo         ", 2},
      {"MIN", "Valor Minimo         ", 2},   {"FRAC", "Parte Fracionária    ", 1},
  };
  for (const Intr& i : intrinsecas) {
    // Intrinsics have no callback, and their kind keeps them out of both run-time name tables.
    // They are listed for their name, description and syntax. NAO is registered with codes outside
    // the tp constants, for which PalavraTipoFormula has no word.
    if (i.Parametros == 0)
      Catalogo.Add(QString::fromUtf8(i.Nome), QString::fromUtf8(i.Descricao), 12, {13}, nullptr, kfIntrinseca);
    else if (i.Parametros == 1)
      Catalogo.Add(QString::fromUtf8(i.Nome), QString::fromUtf8(i.Descricao), tpValor, {tpValor}, nullptr,
                   kfIntrinseca);
    else
      Catalogo.Add(QString::fromUtf8(i.Nome), QString::fromUtf8(i.Descricao), tpValor, {tpValor, tpValor}, nullptr,
                   kfIntrinseca);
  }
  Catalogo.Add(
      QStringLiteral("POTENCIA"), QStringLiteral("Potenciação"), tpValor, {tpValor, tpValor},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpValor, tpValor};
        if (Confere("POTENCIA", A, R, tipos))
          R = ValorNumero(ElevaPotencia(A[0].Numero, A[1].Numero));
      },
      kfFuncao);
  Catalogo.Add(
      QStringLiteral("USUARIOCORRENTE"), QStringLiteral("Usuário corrente"), tpString, {tpSemParametros},
      [](TValorFormula& R) { Texto(R, PlenorbQX()->CodUsuario); }, kfVariavelSistema);
  Catalogo.Add(
      QStringLiteral("COTACAOMOEDA"), QStringLiteral("Cotação da Moeda"), tpValor, {tpString, tpData},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpString, tpData};
        if (Confere("COTACAOMOEDA", A, R, tipos))
          R = ValorNumero(double(CotacaoMoeda(TextoDoValor(A[0]), QString(), 0, false, DataPackedToDate(A[1].Data))));
      },
      kfFuncao);
  Catalogo.Add(QStringLiteral("ULTDIAMES"), QStringLiteral("Último dia do mês"), tpData, {tpData}, UltDiaMes, kfFuncao);
}

// Adds to the catalogue without emptying it, so what the base registration or a host put there
// before remains.
void RegistraFuncoesInternas(TFuncoesFormula& C)
{
  using P = QList<int>;
  C.Add(
      QStringLiteral("COLIGADACORRENTE"), QStringLiteral("Número da Coligada corrente"), tpValor, {tpSemParametros},
      [](TValorFormula& R) { R = ValorNumero(CurrentCodColigada()); }, kfVariavelSistema);
  C.Add(
      QStringLiteral("DATANULA"), QStringLiteral("Data nula"), tpValor, {tpSemParametros},
      [](TValorFormula& R) { R = ValorData(0); }, kfVariavelSistema);
  C.Add(
      QStringLiteral("MTDATA"), QStringLiteral("Monta data"), tpData, P{tpValor, tpValor, tpValor},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpValor, tpValor, tpValor};
        if (Confere("MTDATA", A, R, tipos))
          R = ValorData(DataPacked(quint8(Inteiro(A[0])), quint8(Inteiro(A[1])), quint16(Inteiro(A[2]))));
      },
      kfFuncao);
  struct Parte {
    const char* Nome;
    const char* Descricao;
    int (*Le)(TDataPacked);
  };
  static const Parte partes[] = {{"DIADT", "Dia de uma data", DiaDe},
                                 {"MESDT", "Mes de uma data", MesDe},
                                 {"ANODT", "Ano de uma data", AnoDe}};
  // One callback body serves the three entries. The lambda copies p, and the name it points to is
  // a literal, so both outlive this call.
  for (const Parte& p : partes)
    C.Add(
        QString::fromUtf8(p.Nome), QString::fromUtf8(p.Descricao), tpValor, P{tpData},
        [p](TValorFormula& R, const TValorFormula* A, int) {
          static const int tipos[] = {tpData};
          if (Confere(p.Nome, A, R, tipos))
            R = ValorNumero(p.Le(A[0].Data));
        },
        kfFuncao);
  C.Add(
      QStringLiteral("DIASEMANA"), QStringLiteral("Dia da Semana"), tpValor, P{tpData},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpData};
        if (!Confere("DIASEMANA", A, R, tipos))
          return;
        const QDate d = DataPackedToDate(A[0].Data);
        // An empty date has no weekday and raises the same error as an invalid one.
        if (!d.isValid() || DataPackedVazia(A[0].Data))
          DataInvalida();
        // Qt numbers Monday 1 to Sunday 7; the formula language gets Sunday 1 to Saturday 7.
        // Sunday is 7 % 7 + 1 = 1 and Monday 1 % 7 + 1 = 2.
        R = ValorNumero(d.dayOfWeek() % 7 + 1);
      },
      kfFuncao);
  C.Add(
      QStringLiteral("INCMES"), QStringLiteral("Incrementa mes"), tpValor, P{tpValor, tpValor},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpValor, tpValor};
        if (!Confere("INCMES", A, R, tipos))
          return;
        qint64 m = Soma(Inteiro(A[0]), Inteiro(A[1]));
        // less 12 while above 12: as many times as a loop of the language may repeat
        if (m > 12) {
          // Month 11 plus 3 is 14, so vezes is 13 / 12 = 1 and the month is 2. Subtracting 1
          // before dividing keeps December: 24 needs one step and gives 12, not 0.
          const qint64 vezes = (m - 1) / 12;
          if (vezes > LimiteRepeticoesFormula)
            throw EErroExecucaoFormula(erLimiteRepeticoes);
          m -= 12 * vezes;
        }
        R = ValorNumero(double(m));
      },
      kfFuncao);
  C.Add(
      QStringLiteral("DECMES"), QStringLiteral("Decrementa mes"), tpValor, P{tpValor, tpValor},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpValor, tpValor};
        if (!Confere("DECMES", A, R, tipos))
          return;
        // Whole years do not change the month, so only the rest is subtracted. A month from 1 to
        // 12 then falls to -10 at worst and a single addition of 12 brings it back: 2 less 3 is
        // -1, which becomes 11.
        qint64 m = Subtrai(Inteiro(A[0]), Inteiro(A[1]) % 12);
        if (m < 1)
          m += 12;
        R = ValorNumero(double(m));
      },
      kfFuncao);
  C.Add(
      QStringLiteral("INCANO"), QStringLiteral("Retorna ano apos incrementar n meses"), tpValor,
      P{tpValor, tpValor, tpValor},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpValor, tpValor, tpValor};
        if (!Confere("INCANO", A, R, tipos))
          return;
        // Arguments are month, year and months to add. Each started group of 12 above December
        // adds a year: 11 plus 3 exceeds it by 2, so k is 1, while 12 plus 12 exceeds it by 12 and
        // k is still 1. This agrees with the month INCMES gives.
        const qint64 excesso = Subtrai(Soma(Inteiro(A[0]), Inteiro(A[2])), 12);
        const qint64 k = excesso > 0 ? (excesso - 1) / 12 + 1 : 0;
        R = ValorNumero(double(Soma(Inteiro(A[1]), k)));
      },
      kfFuncao);
  C.Add(
      QStringLiteral("DECANO"), QStringLiteral("Retorna ano apos decrementar n meses"), tpValor,
      P{tpValor, tpValor, tpValor},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpValor, tpValor, tpValor};
        if (!Confere("DECANO", A, R, tipos))
          return;
        const qint64 n = Inteiro(A[2]);
        // Takes off the whole years first, then one more when the remaining months go back past
        // January. Month 2 of 2024 less 15 gives 2023 for the whole year and 2022 because 2 - 3 is
        // below 1; DECMES gives month 11 for the same values.
        qint64 a = Subtrai(Inteiro(A[1]), n / 12);
        if (Subtrai(Inteiro(A[0]), n % 12) < 1)
          a = Subtrai(a, 1);
        R = ValorNumero(double(a));
      },
      kfFuncao);
  C.Add(
      QStringLiteral("CONCAT"), QStringLiteral("Concatenação de strings"), tpString, P{tpString, tpString},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpString, tpString};
        if (Confere("CONCAT", A, R, tipos))
          Texto(R, (TextoDoValor(A[0]) + TextoDoValor(A[1])).left(255));
      },
      kfFuncao);
  C.Add(
      QStringLiteral("SUBSTR"), QStringLiteral("Substring"), tpString, P{tpString, tpValor, tpValor},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpString, tpValor, tpValor};
        if (!Confere("SUBSTR", A, R, tipos))
          return;
        const QString t = TextoDoValor(A[0]);
        // Positions count from 1, and smaller ones are taken as 1. A start past the end or a
        // length below 1 gives an empty text: "ABCDE" from 2 with length 3 is "BCD".
        const qint64 pos = qMax<qint64>(Inteiro(A[1]), 1);
        const qint64 n = Inteiro(A[2]);
        Texto(R, pos > t.size() || n < 1 ? QString() : t.mid(pos - 1, qMin<qint64>(n, t.size())));
      },
      kfFuncao);
  C.Add(
      QStringLiteral("TAMANHOSTR"), QStringLiteral("Retorna o número de caracteres de um texto"), tpValor, P{tpString},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpString};
        if (Confere("TAMANHOSTR", A, R, tipos))
          R = ValorNumero(TextoDoValor(A[0]).size());
      },
      kfFuncao);
  C.Add(
      QStringLiteral("RETIRACARACTERES"), QStringLiteral("Retira os caracteres indicados do texto"), tpString,
      P{tpString, tpString},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpString, tpString};
        if (!Confere("RETIRACARACTERES", A, R, tipos))
          return;
        // The first argument is the set of characters to remove and the second the text: "-." and
        // "12.3-4" give "1234". Upper and lower case count as different characters.
        const QString tirar = TextoDoValor(A[0]);
        QString t = TextoDoValor(A[1]);
        t.removeIf([&](QChar c) { return tirar.contains(c); });
        Texto(R, t);
      },
      kfFuncao);
  C.Add(
      QStringLiteral("VAL"), QStringLiteral("Converte String em valor."), tpValor, P{tpString},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpString};
        if (!Confere("VAL", A, R, tipos))
          return;
        const QString t = TextoDoValor(A[0]);
        double v = 0;
        // Expects the decimal separator of the current settings and accepts outer blanks. Text
        // that is not a number is an error, not 0, and the message shows it as given.
        if (!ReadDecimal(t.trimmed(), FormatSettings().DecimalSeparator, v))
          throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(t));
        R = ValorNumero(v);
      },
      kfFuncao);
  C.Add(
      QStringLiteral("STR"), QStringLiteral("Valor em String."), tpValor, P{tpValor, tpString},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpValor, tpString};
        if (Confere("STR", A, R, tipos))
          Texto(R, FormataStrFormula(A[0].Numero, TextoDoValor(A[1])));
      },
      kfFuncao);
  C.Add(
      QStringLiteral("CHR"), QStringLiteral("Caracter ASCII correspondente ao indíce informado"), tpString, P{tpValor},
      [](TValorFormula& R, const TValorFormula* A, int) {
        static const int tipos[] = {tpValor};
        if (!Confere("CHR", A, R, tipos))
          return;
        // Only the low 8 bits count, so 65 and 321 both give "A". The byte is read as
        // Windows-1252, which decides the characters above 127.
        const char c = char(quint8(Inteiro(A[0]) & 0xFF));
        Texto(R, DeWindows1252(&c, 1));
      },
      kfFuncao);
  // The entry stays owned by the catalogue; the returned pointer serves just to attach the lookup
  // data to parameter 0.
  TDadosFuncao* f = C.Add(QStringLiteral("FOR"), QStringLiteral("Retorna resultado de uma fórmula"), tpIndefinido,
                          P{tpString}, For, kfFuncao);
  C.AddParamLookup(f, 0, QStringLiteral("GFORMULA"), QStringLiteral("CODIGO"),
                   {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")});
  C.Add(QStringLiteral("ATRIBUI"), QStringLiteral("Atribui valor a memória"), tpIndefinido,
        P{tpIndefinido, tpIndefinido}, Atribui, kfFuncao);
  C.Add(QStringLiteral("PARMQRY"), QStringLiteral("Valor de um campo da query do relatório"), tpIndefinido, P{tpString},
        ParmQry, kfFuncao);
  const QStringList sentenca = {QStringLiteral("CODSENTENCA"), QStringLiteral("TITULO")};
  f = C.Add(QStringLiteral("EXECSQL"), QStringLiteral("Execução de SQL"), tpValor, P{tpString}, ExecSql, kfFuncao);
  C.AddParamLookup(f, 0, QStringLiteral("GCONSSQL"), QStringLiteral("CODSENTENCA"), sentenca);
  // Only the sentence code gets a lookup. The second parameter, the column name, depends on the
  // query and is typed freely.
  f = C.Add(QStringLiteral("RESULTSQL"), QStringLiteral("Retorna valor de um campo da consulta SQL"), tpIndefinido,
            P{tpString, tpString}, ResultSql, kfFuncao);
  C.AddParamLookup(f, 0, QStringLiteral("GCONSSQL"), QStringLiteral("CODSENTENCA"), sentenca);
  f = C.Add(QStringLiteral("PROXREGSQL"), QStringLiteral("Avança para o próximo registro da consulta SQL"), tpValor,
            P{tpString}, ProxRegSql, kfFuncao);
  C.AddParamLookup(f, 0, QStringLiteral("GCONSSQL"), QStringLiteral("CODSENTENCA"), sentenca);
}
