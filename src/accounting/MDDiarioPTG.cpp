/*
 * Finds the journal a posting belongs to and draws the next sequence number in it, for
 * installations set to Portugal. The parameters are loaded when a TDiarioPTG is built, the journal
 * code comes from the movement, its type or its accounting event, and the sequence is then built
 * from a counter and a prefix. Every number drawn is also recorded in its numbering row and in a
 * text log. The movement functions at the end tie these steps together; outside Portugal they
 * write nothing and raise nothing.
 */
#include "MDDiarioPTG.h"
#include "PEDadosApp.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Ansi.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "os/OsInfo.h"
#include "os/Paths.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <algorithm>

namespace {

// Null and missing columns both give an empty string, which the code below takes to mean "not
// specified".
QString DiarioTexto(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  return f && !f->IsNull() ? f->AsString() : QString();
}

// The name is used for the log line only; an unknown code gives an empty name, which the log pads
// with blanks.
QString DiarioNomeSistema(const QString& Codigo)
{
  if (Codigo == u"C")
    return QStringLiteral("QX Ratium");
  if (Codigo == u"F")
    return QStringLiteral("QX Pecuno");
  if (Codigo == u"I")
    return QStringLiteral("QX Havro");
  if (Codigo == u"P")
    return QStringLiteral("QX Opilan");
  if (Codigo == u"T")
    return QStringLiteral("QX Medulon");
  return QString();
}

QString DiarioMsgSemDiario(int IdMov)
{
  return QStringLiteral("Não foi possível gerar diário para o movimento %1.").arg(IdMov);
}

QString DiarioMsgSemSequencial(int IdMov)
{
  return QStringLiteral("Não foi possível gerar seqüencial de diário para o movimento %1.").arg(IdMov);
}

QString DiarioMsgExcede(const QString& Numero)
{
  return QStringLiteral("O seqüencial %1 do diário excede o tamanho parametrizado.").arg(Numero);
}

}  // namespace

// Zero and an empty string stand for the current company and the current user, which Carrega looks
// up.
TDiarioPTG::TDiarioPTG() { Carrega(0, QString()); }

// Resets all the settings before reading, so a second call keeps nothing from the first. For any
// country other than PTG they stay at zero, and GeraSequencial then refuses to run because the
// length is 0.
void TDiarioPTG::Carrega(int CodColigada, const QString& CodUsuario)
{
  FCodColigada = 0;
  FCodUsuario.clear();
  FPorFilial = FPeriodosFechados = false;
  FTamanho = 0;
  if (ExecSQLValor(QStringLiteral("SELECT PAIS FROM GPARAMS (NOLOCK) "), {}, QString()).toString().trimmed() != u"PTG")
    return;
  FCodColigada = CodColigada != 0 ? CodColigada : PEDadosApp()->GetCodColigada();
  FCodUsuario = !CodUsuario.isEmpty() ? CodUsuario : QXSApplication()->GetCodUsuario();
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM CPARAM WHERE CODCOLIGADA = :1 AND (ID IN (79, 106, 107, 108))"),
                   {FCodColigada});
  for (; !q->Eof(); q->Next()) {
    const int inteiro = q->FieldByName(QStringLiteral("INTEIRO"))->AsInteger();
    // The ID tells which setting a row holds: 106 numbering by branch, 107 closed periods, 108 the
    // number of digits. A missing row leaves the reset value in place.
    switch (q->FieldByName(QStringLiteral("ID"))->AsInteger()) {
    case 106: FPorFilial = inteiro != 0; break;
    case 107: FPeriodosFechados = inteiro != 0; break;
    case 108: FTamanho = inteiro; break;
    default: break;
    }
  }
}

// The event's row says where the journal comes from: 1 the event itself, 2 the movement type, 3
// the cash account. Codigo is therefore a type code in case 2 and a cash account code in case 3,
// where CodColCxa goes with it.
void TDiarioPTG::ObtemDiario(int CodColigada, int CodEvento, QString& CodDiario, int CodColCxa, const QString& Codigo)
{
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT ORIGDEFDIARIO,CODDIARIO FROM TPEVENTCONTDIARIODEFAULT(NOLOCK) WHERE  CODCOLIGADA = "
                       ":CODCOLIGADA  AND        CODEVENTO   = :CODEVENTO"),
                   {CodColigada, CodEvento});
  if (q->IsEmpty()) {
    // Only a real event must have a row. For event 0 CodDiario is left as it came in, as it is for
    // an origin outside 1 to 3, so callers must test it for blank.
    if (CodEvento > 0)
      throw Exception(QStringLiteral("Diário não especificado no evento contábil!"));
    return;
  }
  switch (q->FieldByName(QStringLiteral("ORIGDEFDIARIO"))->AsInteger()) {
  case 1:
    CodDiario = DiarioTexto(q.get(), "CODDIARIO");
    if (CodDiario.isEmpty())
      throw Exception(QStringLiteral("Diário Default não especificado no Evento Contábil!"));
    break;
  case 2:
    CodDiario = ExecSQLValor(QStringLiteral("SELECT CODDIARIO FROM TTMVEXT (NOLOCK) WHERE  CODCOLIGADA = "
                                            ":CODCOLIGADA  AND        CODTMV      = :CODTMV"),
                             {CodColigada, Codigo}, QString())
                    .toString();
    if (CodDiario.isEmpty())
      throw Exception(QStringLiteral("Diário não especificado no Item de Movimento!"));
    break;
  case 3:
    CodDiario = ExecSQLValor(QStringLiteral("SELECT CODDIARIO FROM FCXADEF (NOLOCK) WHERE  CODCOLIGADA = "
                                            ":CODCOLIGADA  AND        CODCOLCXA   = :CODCOLCXA    AND        "
                                            "CODCXA      = :CODCXA"),
                             {CodColigada, CodColCxa, Codigo}, QString())
                    .toString();
    if (CodDiario.isEmpty())
      throw Exception(QStringLiteral("Diário não especificado na Conta/Caixa!"));
    break;
  default: break;
  }
}

int TDiarioPTG::ProximoNumero(const QString& Contador)
{
  return QXSAutoInc()->NextValueSistema(Contador, QStringLiteral("C"));
}

// Pads with zeros up to the configured length: with length 6, 42 becomes 000042, while 1234567 is
// refused, not cut.
void TDiarioPTG::FormataSequencial(int Numero, QString& Texto)
{
  const QString numero = QString::number(Numero);
  if (numero.size() > FTamanho)
    throw Exception(DiarioMsgExcede(numero));
  Texto = numero.rightJustified(FTamanho, u'0');
}

// Finds the numbering valid on Data, draws its next number and returns prefix plus digits.
// Sequencial is filled only by the last statement, so it is empty after any exception.
void TDiarioPTG::GeraSequencial(int CodColigada, const QString& CodDiario, QString& Sequencial, int IdProcesso,
                                const QString& NomeProcesso, const QString& CodSistema, int CodFilial,
                                const QDate& Data)
{
  Sequencial.clear();
  if (FTamanho == 0)
    throw Exception(QStringLiteral(" Erro: Tamanho do sequencial do diário precisa ser parametrizado! "));
  // The branch filter needs both the setting and a branch other than 0; otherwise the numbering is
  // searched by company and journal alone.
  const bool porFilial = FPorFilial && CodFilial != 0;
  QString sql = QStringLiteral(
      "SELECT B.DATAINICIAL, B.NUMSEQINICIAL, B.RADICAL, B.DATAFINAL, B.IDNUMERACAO "
      "FROM CPDIARIOPTG A(NOLOCK), CPNUMERACAODIARIOPTG B(NOLOCK) "
      "WHERE A.CODCOLIGADA = B.CODCOLIGADA AND A.CODDIARIO = B.CODDIARIO AND A.ATIVO = 1 AND "
      "B.CODCOLIGADA = :1 AND B.CODDIARIO = :2 AND ");
  QVariantList valores{CodColigada, CodDiario};
  if (porFilial) {
    sql += QStringLiteral("B.CODFILIAL = :3 AND ");
    valores << CodFilial;
  }
  // The optional branch shifts the later parameters, so their numbers are counted from the list:
  // :3 to :6 without a branch, :4 to :7 with one.
  const int n = int(valores.size());
  // Among the numberings begun on or before Data, the one with the latest start is taken. The text
  // ends with an open bracket that the next statement closes.
  sql += QStringLiteral(
             " B.DATAINICIAL = (SELECT MAX(DATAINICIAL) FROM CPNUMERACAODIARIOPTG (NOLOCK) "
             "WHERE CODCOLIGADA = :%1 AND CODDIARIO = :%2 AND DATAINICIAL <= :%3 AND (DATAFINAL >= :%4 ")
             .arg(n + 1)
             .arg(n + 2)
             .arg(n + 3)
             .arg(n + 4);
  // Normally a numbering without a final date is accepted as still open. With closed periods it is
  // not, since a null final date fails the comparison, and the early date bound below lets any
  // filled one pass.
  sql += FPeriodosFechados ? QStringLiteral("))") : QStringLiteral(" OR DATAFINAL IS NULL))");
  const QDateTime data(Data, QTime());
  valores << CodColigada << CodDiario << data << (FPeriodosFechados ? QDateTime(QDate(1899, 12, 30), QTime()) : data);
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(sql, valores);
  if (q->IsEmpty())
    throw Exception(QStringLiteral("Não foi possivel identificar diário para lançamento!"));
  const int idNumeracao = q->FieldByName(QStringLiteral("IDNUMERACAO"))->AsInteger();
  const QString radical = DiarioTexto(q.get(), "RADICAL");
  // Each numbering has a counter of its own, for instance SEQDIARIO12 for IDNUMERACAO 12. The
  // number is drawn before the length checks that follow.
  const int numero = ProximoNumero(QStringLiteral("SEQDIARIO%1").arg(idNumeracao));
  QString texto;
  FormataSequencial(numero, texto);
  // the sequence holds 9 characters: only leading zeros may give way to the radical
  QString cortado = texto;
  // With eight digits and the prefix ABCD only five digits fit: 00001234 loses 000 and gives
  // ABCD01234. 00123456 would lose 001, a significant digit, so it raises an exception instead of
  // producing a wrong number.
  if (texto.size() + radical.size() > 9) {
    const int cabe = std::max(0, 9 - int(radical.size()));
    const QString fora = texto.left(texto.size() - cabe);
    if (fora.count(u'0') != fora.size())
      throw Exception(DiarioMsgExcede(QString::number(numero)));
    cortado = texto.right(cabe);
  }
  // The numbering row keeps the padded digits as first formatted, without prefix and before any
  // zeros are cut.
  ExecSQLCommand(QStringLiteral("UPDATE CPNUMERACAODIARIOPTG SET DATAULTSEQUENCIAL = :1, NUMULTSEQUENCIAL = :2 "
                                "WHERE CODCOLIGADA = :3 AND IDNUMERACAO = :4"),
                 {QDateTime(GetServerDate(), QTime()), texto, CodColigada, idNumeracao});
  {
    // The inner block closes the log file as soon as the line is written. An error in the log is
    // thrown on, so no sequence is returned without its log line.
    TLogDiario log;
    const QString versao = QCoreApplication::applicationVersion();
    // Passing the strings in one call to arg fills all markers in a single pass, so a percent sign
    // inside a process name is not mistaken for a marker.
    log.Escreve(QStringLiteral("Data/Hora da Inclusão: %1, Sistema: %2, Processo: %3, Id. do processo: %4, Data do "
                               "processo: %5, Coligada: %6, Filial : %7, Código do Diário: %8, Radical: %9, ")
                    .arg(GetServerDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                         DiarioNomeSistema(CodSistema).leftJustified(10), NomeProcesso.leftJustified(50),
                         QString::number(IdProcesso).leftJustified(6), Data.toString(QStringLiteral("dd/MM/yyyy")),
                         QString::number(CodColigada), QString::number(CodFilial), CodDiario.leftJustified(10),
                         radical.leftJustified(9)) +
                QStringLiteral("Seqüencial gerado: %1, Usuário: %2, Versão do sistema: %3")
                    .arg(texto.leftJustified(9), FCodUsuario.leftJustified(20), versao));
  }
  Sequencial = radical + cortado;
}

// ---------------------------------------------------------------------------
// TLogDiario

QString TLogDiario::NomeArquivo()
{
  const QString pasta = QxInstallRoot() + QStringLiteral("/PlenorbQX");
  // The shared folder is used only if it already exists; it is not created here, and the program's
  // own folder is the fallback.
  if (QDir(pasta).exists())
    return pasta + QStringLiteral("/LOGDIARIOPTG.TXT");
  return QxProgramDir() + QStringLiteral("LOGDIARIOPTG.TXT");
}

TLogDiario::TLogDiario()
{
  FArquivo.setFileName(NomeArquivo());
  // Must be asked before opening, because opening for append creates the file and the title would
  // then never be written.
  const bool existe = FArquivo.exists();
  if (!FArquivo.open(QIODevice::WriteOnly | QIODevice::Append))
    throw Exception(
        QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(FArquivo.fileName(), FArquivo.errorString()));
  if (!existe) {
    Escreve(QStringLiteral("          LOG DE GERAÇÃO DO SEQÜENCIAL DO DIÁRIO NA CONTABILIZAÇÃO"));
    Escreve(QString());
  }
}

TLogDiario::~TLogDiario() { FArquivo.close(); }

void TLogDiario::Escreve(const QString& Texto)
{
  // The text is stored in Windows-1252 with Windows line ends. Flushing at once brings a failed
  // write to light here, where it can be reported, and not when the file is closed.
  const QByteArray linha = ToWindows1252(Texto) + "\r\n";
  if (FArquivo.write(linha) != linha.size() || !FArquivo.flush())
    throw Exception(
        QStringLiteral("Erro ao gravar o arquivo \"%1\": %2").arg(FArquivo.fileName(), FArquivo.errorString()));
}

// ---------------------------------------------------------------------------
// Movement operations

void ObtemDiarioMovimento(TDataSet* Movimento, QString& CodDiario, QString& SeqDiario)
{
  // Both results are cleared first, so outside Portugal the caller gets two empty strings and no
  // error.
  CodDiario.clear();
  SeqDiario.clear();
  if (!EhPortugal())
    return;
  const int coligada = Movimento->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const int idMov = Movimento->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  const QString codTmv = DiarioTexto(Movimento, "CODTMV");
  // A journal already on the movement wins over any default. If its sequence is there too, both
  // are reused and no new number is drawn; a journal without a sequence goes on to get one.
  CodDiario = DiarioTexto(Movimento, "CODDIARIO");
  if (!CodDiario.isEmpty()) {
    SeqDiario = DiarioTexto(Movimento, "SEQDIARIO");
    if (!SeqDiario.isEmpty())
      return;
  } else if (DiarioTexto(Movimento, "CODEVENTO").isEmpty()) {
    // Without an accounting event the movement type supplies the journal. With one, the event's
    // own rule decides, and the type code is passed along in case that rule refers back to it.
    CodDiario = ExecSQLValor(QStringLiteral("SELECT CODDIARIO FROM TTMVEXT (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                            "CODTMV = :2"),
                             {coligada, codTmv}, QString())
                    .toString();
  } else {
    TDiarioPTG diario;
    diario.ObtemDiario(coligada, Movimento->FieldByName(QStringLiteral("CODEVENTO"))->AsInteger(), CodDiario, 0,
                       codTmv);
  }
  if (CodDiario.isEmpty())
    throw Exception(DiarioMsgSemSequencial(idMov));
  TDiarioPTG diario;
  // A dataset lacking this column yields an invalid date instead of an exception at this point.
  TField* data = Movimento->FindField(QStringLiteral("DATACONTABILIZACAO"));
  diario.GeraSequencial(coligada, CodDiario, SeqDiario, idMov, QStringLiteral("Contabilização do Movimento"),
                        QStringLiteral("T"), Movimento->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                        data ? data->AsDateTime().date() : QDate());
  if (SeqDiario.isEmpty())
    throw Exception(DiarioMsgSemDiario(idMov));
}

void VerificaDiarioGerado(int IdMov, const QString& CodDiario, const QString& SeqDiario)
{
  // Journal and sequence must both be present, but only in Portugal; elsewhere empty values are
  // the normal case.
  if (EhPortugal() && (CodDiario.isEmpty() || SeqDiario.isEmpty()))
    throw Exception(DiarioMsgSemDiario(IdMov));
}

void GravaDiarioMovimento(int CodColigada, int IdMov, const QString& CodDiario, const QString& SeqDiario)
{
  // Outside Portugal the header is left alone, so callers may call this after every posting
  // without testing the country.
  if (!EhPortugal())
    return;
  if (CodDiario.isEmpty() || SeqDiario.isEmpty())
    throw Exception(DiarioMsgSemDiario(IdMov));
  ExecSQLCommand(QStringLiteral("UPDATE TMOV SET CODDIARIO = :1, SEQDIARIO = :2 WHERE CODCOLIGADA = :3 AND IDMOV = :4"),
                 {CodDiario, SeqDiario, CodColigada, IdMov});
}

void GeraSequencialEstorno(int CodColigada, const QString& CodDiario, int CodFilial, QString& SeqDiario, int IdMov,
                           const QDate& Data)
{
  // A reversal always draws a new number, in the journal given by the caller, and never reuses the
  // one of the movement it reverses.
  SeqDiario.clear();
  if (!EhPortugal())
    return;
  TDiarioPTG diario;
  diario.GeraSequencial(CodColigada, CodDiario, SeqDiario, IdMov, QStringLiteral("Estorno do Movimento"),
                        QStringLiteral("T"), CodFilial, Data);
  if (SeqDiario.isEmpty())
    throw Exception(DiarioMsgSemDiario(IdMov));
}

void ObtemDiarioEventoMov(int CodColigada, int CodEvento, const QString& CodTmv, QString& CodDiario, int IdMov)
{
  // Determines only the journal, without drawing a number. An event of 0 with no default row
  // leaves it blank, and the test at the end turns that into an exception.
  CodDiario.clear();
  if (!EhPortugal())
    return;
  TDiarioPTG diario;
  diario.ObtemDiario(CodColigada, CodEvento, CodDiario, 0, CodTmv);
  if (CodDiario.isEmpty())
    throw Exception(DiarioMsgSemSequencial(IdMov));
}
