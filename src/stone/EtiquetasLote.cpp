/*
 * Prints a yellow or a white label for each lot of a list. The data of a lot is read from the
 * database, laid into command lines for the label printer, encoded as one block of bytes and sent
 * to the print queue, device or file named in the registry. The heat values and the digit count of
 * the white label are read once per run, before the first lot. A lot that fails with an Exception
 * is noted with its reason and the run goes on, so the caller gets back the list of failures.
 */
#include "EtiquetasLote.h"
#include "QXSBDE.h"
#include "core/Ansi.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include "os/Paths.h"
#include "os/Registry.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>

namespace {

const QChar STX(2);

double ParaDouble(const QVariant& V)
{
  if (V.typeId() == qMetaTypeId<Currency>())
    return V.value<Currency>().ToDouble();
  return V.toDouble();
}

// A number as the workstation writes it, without fixed decimals; empty when null.
QString NumeroTexto(const QVariant& V)
{
  // The empty text that ValorLote passes as fallback counts as null too, so it doesn't print as 0.
  if (V.isNull() || (V.typeId() == QMetaType::QString && V.toString().trimmed().isEmpty()))
    return QString();
  return DbConvert::FloatToStr(ParaDouble(V));
}

QVariant ValorLote(const char* Sql, int IdLote, int CodColigada)
{
  return ExecSQLValor(QString::fromLatin1(Sql), {IdLote, CodColigada}, QString());
}

// The letter is a complementary field the company may not have defined.
bool TemLetra()
{
  try {
    // WHERE 1=0 fetches no row, so only the column's existence is tested: the server refuses a
    // statement that names an unknown column. The result itself is ignored, and any Exception
    // reads as no letter.
    ExistsSQL(QStringLiteral("SELECT LETRA FROM TLOTEPRDCOMPL WHERE 1=0"), {});
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Thickness in metres as centimetres with one decimal, halves away from zero.
QString EspessuraCm(const QVariant& V)
{
  const Currency esp = V.typeId() == qMetaTypeId<Currency>() ? V.value<Currency>() : Currency(V.toDouble());
  // Raw counts ten-thousandths. C++ division truncates towards zero and leaves the sign in the
  // remainder, hence the two cases below: 0.0125 m is 125, which gives 12 remainder 5, becomes 13
  // and prints as 1.3; -125 becomes -13.
  qint64 dec = esp.Raw() / 10;  // tenths of a centimetre
  if (esp.Raw() % 10 >= 5)
    ++dec;
  else if (esp.Raw() % 10 <= -5)
    --dec;
  // The sign is kept apart because -5 / 10 is 0 and would lose it; -5 has to print as -0.5.
  const QString sinal = dec < 0 ? QStringLiteral("-") : QString();
  const qint64 a = dec < 0 ? -dec : dec;
  return sinal + QString::number(a / 10) + u'.' + QString::number(a % 10);
}

}  // namespace

QString ArquivoCalorEtiquetas() { return QxProgramDir() + QStringLiteral("trivax.ini"); }

TCalorEtiquetas LeCalorEtiquetas()
{
  TCalorEtiquetas c;
  QFile f(ArquivoCalorEtiquetas());
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
    return c;
  const QStringList linhas = FromWindows1252(f.readAll()).split(u'\n');
  // Values are found by position, not by key: the first line is passed over, the second is the
  // yellow heat and the third the white one. trimmed() also drops a carriage return. A missing
  // file, a short one or a blank line keeps the defaults of TCalorEtiquetas.
  const auto linha = [&](int i) { return i < linhas.size() ? linhas.at(i).trimmed() : QString(); };
  if (!linha(1).isEmpty())
    c.Amarela = linha(1);
  if (!linha(2).isEmpty())
    c.Branca = linha(2);
  return c;
}

// Each value follows directly on the fixed characters of its line, so the prefixes, their trailing
// blanks and the order of the lines belong to the layout. An empty letter or finish still yields
// its line.
QStringList LinhasEtiquetaAmarela(const TDadosEtiqueta& D, const QString& Calor)
{
  return {STX + QStringLiteral("m"),
          QStringLiteral("e"),
          QStringLiteral("F"),
          STX + QStringLiteral("L"),
          QStringLiteral("H") + Calor,
          QStringLiteral("PA"),
          QStringLiteral("D11"),
          QStringLiteral("1E0008000000040") + D.CodigoBarras,
          QStringLiteral("123300300450430 ") + D.Numero + u' ' + D.Letra,
          QStringLiteral("121100400050430 ") + D.Acabamento,
          QStringLiteral("+10"),
          QStringLiteral("Q0001"),
          STX + QStringLiteral("J"),
          QStringLiteral("E"),
          QStringLiteral("Q")};
}

QStringList LinhasEtiquetaBranca(const TDadosEtiqueta& D, const QString& Calor)
{
  // Built once because it stands twice on one line, ten blanks apart. Block 123, letter A and slab
  // 07 give "Bloco...: 123A -N.Chapa: 07".
  const QString bloco = QStringLiteral("Bloco...: ") + D.Bloco + D.Letra + QStringLiteral(" -N.Chapa: ") + D.NumChapa;
  return {STX + QStringLiteral("m"),
          QStringLiteral("e"),
          QStringLiteral("F"),
          STX + QStringLiteral("L"),
          QStringLiteral("H") + Calor,
          QStringLiteral("PA"),
          QStringLiteral("D11"),
          QStringLiteral("422200002600115"),
          QStringLiteral("412200002100100") + D.Descricao + QStringLiteral(" - ") + D.Classificacao,
          QStringLiteral("412200002100157  ") + bloco + QStringLiteral("          ") + bloco,
          QStringLiteral("412200002600240Medida..: ") + D.Comprimento + QStringLiteral(" x ") + D.Altura +
              QStringLiteral(" = ") + D.Quantidade + QStringLiteral(" m2"),
          QStringLiteral("412200007500460Qld.: ") + D.Classificacao,
          QStringLiteral("412200002700300"),
          QStringLiteral("412200002700375"),
          QStringLiteral("412200002700450"),
          QStringLiteral("1X1100002600250B220450005005"),
          QStringLiteral("1X1100003700250L220005"),
          QStringLiteral("1X1100004800250L220005"),
          QStringLiteral("1X1100005900250L220005"),
          QStringLiteral("1X1100002600320L005450"),
          QStringLiteral("1X1100002600390L005450"),
          QStringLiteral("+10"),
          QStringLiteral("1E0012000500100") + D.CodigoBarras,
          QStringLiteral("+10"),
          QStringLiteral("422200011500115"),
          QStringLiteral("412200016400460Qld.: ") + D.Classificacao,
          QStringLiteral("412200011600300"),
          QStringLiteral("412200011600375"),
          QStringLiteral("412200011600450"),
          QStringLiteral("1X1100011500250B220450005005"),
          QStringLiteral("1X1100012600250L220005"),
          QStringLiteral("1X1100013700250L220005"),
          QStringLiteral("1X1100014800250L220005"),
          QStringLiteral("1X1100011500320L005450"),
          QStringLiteral("1X1100011500390L005450"),
          QStringLiteral("+10"),
          QStringLiteral("1E0012020500100") + D.CodigoBarras,
          QStringLiteral("+10"),
          QStringLiteral("Q0001"),
          STX + QStringLiteral("J"),
          QStringLiteral("E")};
}

QByteArray TrabalhoEtiqueta(const QStringList& Linhas)
{
  QByteArray b;
  // The last line gets its CR LF too. Accented letters go out as one byte each in Windows-1252,
  // not as UTF-8.
  for (const QString& l : Linhas)
    b += ToWindows1252(l) + "\r\n";
  return b;
}

// 00123 becomes 123. A text of zeros only becomes empty, which LeDadosEtiqueta refuses as a lot
// number but accepts as a block.
QString SemZerosEsquerda(const QString& Texto)
{
  int i = 0;
  while (i < Texto.size() && Texto.at(i) == u'0')
    ++i;
  return Texto.mid(i);
}

// Pads but never cuts: with 2 digits, 7 becomes 07, 123 stays as it is and an empty text becomes
// 00.
QString NumeroChapa(const QString& Apontamento, int Digitos)
{
  return Apontamento.size() >= Digitos ? Apontamento : Apontamento.rightJustified(Digitos, u'0');
}

// A yellow label returns before the fields of the white one are read and never looks at Digitos,
// which ImprimeEtiquetas leaves empty for it.
TDadosEtiqueta LeDadosEtiqueta(int CodColigada, int IdLote, const QString& RgLote, TTipoEtiqueta Tipo,
                               const QString& Digitos)
{
  TDadosEtiqueta d;
  if (TemLetra())
    d.Letra =
        ValorLote("SELECT LETRA FROM TLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B", IdLote, CodColigada).toString();
  d.Numero = SemZerosEsquerda(RgLote);
  if (d.Numero.isEmpty())
    throw Exception(QStringLiteral("O lote não tem número."));
  d.CodigoBarras = RgLote;
  // The bar code keeps the leading zeros that Numero drops: 00123.4/5-6 gives 00123456 here and
  // 123.4/5-6 there.
  d.CodigoBarras.remove(u'.').remove(u'/').remove(u'-');
  if (Tipo == teAmarela) {
    // the finish (fourth classification table) and the thickness in centimetres
    bool achou = false;
    ForEachSQLRecord(QStringLiteral("SELECT TTB4.DESCRICAO, TPRD.ESPESSURA FROM TLOTEPRD "
                                    "INNER JOIN TPRD ON TLOTEPRD.IDPRD=TPRD.IDPRD AND "
                                    "TLOTEPRD.CODCOLIGADA=TPRD.CODCOLIGADA "
                                    "INNER JOIN TTB4 ON TTB4.CODTB4FAT=TPRD.CODTB4FAT AND "
                                    "TTB4.CODCOLIGADA=TPRD.CODCOLIGADA "
                                    "WHERE TLOTEPRD.IDLOTE=:IDLOTE AND TLOTEPRD.CODCOLIGADA=:CODCOLIGADA"),
                     {IdLote, CodColigada}, [&](TDataSet* Q) {
                       // Only the first record counts; returning skips a record but doesn't end
                       // the loop. No record, or a null description or thickness, leaves the
                       // finish empty. POLIDO with 0.02 m gives "POLIDO 2.0CM".
                       if (achou)
                         return;
                       achou = true;
                       TField* descricao = Q->Fields(0);
                       TField* espessura = Q->Fields(1);
                       if (!descricao->IsNull() && !espessura->IsNull())
                         d.Acabamento =
                             descricao->AsString() + u' ' + EspessuraCm(espessura->Value()) + QStringLiteral("CM");
                     });
    return d;
  }
  bool ok = false;
  const int digitos = Digitos.trimmed().toInt(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(Digitos));
  d.Bloco = SemZerosEsquerda(
      ValorLote("SELECT NUMBLORIGEM FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B", IdLote, CodColigada)
          .toString());
  d.Comprimento =
      NumeroTexto(ValorLote("SELECT comprimentoliquido FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND "
                            "CODCOLIGADA=:B",
                            IdLote, CodColigada));
  d.Altura = NumeroTexto(
      ValorLote("SELECT alturaliquida FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B", IdLote, CodColigada));
  d.Quantidade =
      NumeroTexto(ValorLote("SELECT QUANTIDADELIQUIDA FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND "
                            "CODCOLIGADA=:B",
                            IdLote, CodColigada));
  // the two words are dropped wherever they stand, in any case, their blanks kept
  d.Descricao =
      ValorLote("SELECT DESCRICAOLOTE FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B", IdLote, CodColigada)
          .toString();
  // CHAPA QUARTIZITO WHITE keeps two leading blanks, and CHAPAS leaves its S.
  d.Descricao.replace(QStringLiteral("QUARTIZITO"), QString(), Qt::CaseInsensitive)
      .replace(QStringLiteral("CHAPA"), QString(), Qt::CaseInsensitive);
  d.Classificacao =
      ValorLote("SELECT CODCLASSIFICACAO FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B", IdLote, CodColigada)
          .toString();
  const QVariant apontamento =
      ValorLote("SELECT IDAPONTAPRODUCAO FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND CODCOLIGADA=:B", IdLote, CodColigada);
  d.NumChapa = NumeroChapa(apontamento.isNull() ? QString() : QString::number(apontamento.toLongLong()), digitos);
  return d;
}

// Asked for again with each job. No value means LPT1 under the install root; a text starting with
// "fila:" or an absolute path is returned as it stands, and a relative path is put under the
// install root.
QString DestinoEtiquetas()
{
  const QString destino = RegistryReadString(QStringLiteral("HKEY_LOCAL_MACHINE"),
                                             QStringLiteral("\\Software\\TRIVAX\\Etiquetas"), QStringLiteral("Destino"))
                              .trimmed();
  if (destino.isEmpty())
    return QDir(QxInstallRoot()).filePath(QStringLiteral("LPT1"));
  if (destino.startsWith(QStringLiteral("fila:"), Qt::CaseInsensitive) || QDir::isAbsolutePath(destino))
    return destino;
  return QDir(QxInstallRoot()).filePath(destino);
}

void EnviaTrabalhoEtiqueta(const QByteArray& Trabalho)
{
  const QString destino = DestinoEtiquetas();
  if (destino.startsWith(QStringLiteral("fila:"), Qt::CaseInsensitive)) {
    const QString fila = destino.mid(5).trimmed();
    QProcess lp;
    // lp takes the job from its standard input. The raw option keeps the spooler from converting
    // bytes that already are printer commands.
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), fila, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted(10000))
      throw Exception(QStringLiteral("Não foi possível enviar à fila de impressão %1.").arg(fila));
    lp.write(Trabalho);
    // lp reads until its input ends; without this it would not finish and the wait below would run
    // out its 30 seconds.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
      throw Exception(QStringLiteral("A fila de impressão %1 recusou a etiqueta: %2")
                          .arg(fila, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
    return;
  }
  QFile f(destino);
  // A device is opened as it is. For another path the directories are made and the job is
  // appended, because each label opens the file anew and WriteOnly alone would keep just the last
  // one.
  const bool dispositivo = destino.startsWith(QStringLiteral("/dev/"));
  if (!dispositivo)
    QDir().mkpath(QFileInfo(destino).absolutePath());
  if (!f.open(dispositivo ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Append))
    throw Exception(QStringLiteral("Não foi possível abrir %1: %2").arg(destino, f.errorString()));
  // QFile buffers its writes, so a full disk may show only at the flush.
  if (f.write(Trabalho) != Trabalho.size() || !f.flush())
    throw Exception(QStringLiteral("Não foi possível gravar em %1: %2").arg(destino, f.errorString()));
  f.close();
}

QList<TEtiquetaNaoImpressa> ImprimeEtiquetas(int CodColigada, const QList<TLoteEtiqueta>& Lotes, TTipoEtiqueta Tipo)
{
  QString digitos;
  if (Tipo == teBranca)
    digitos = ExecSQLValor(QStringLiteral("select DIGITOSLOTE from zparametros where codcoligada=:a"), {CodColigada},
                           QStringLiteral("2"))
                  .toString();
  const TCalorEtiquetas calor = LeCalorEtiquetas();
  QList<TEtiquetaNaoImpressa> falhas;
  for (const TLoteEtiqueta& l : Lotes) {
    // The try stands inside the loop so that one bad lot doesn't keep the next ones from printing.
    // An error raised before the loop, as by the digit query, leaves with nothing printed.
    try {
      const TDadosEtiqueta d = LeDadosEtiqueta(CodColigada, l.IdLote, l.RgLote, Tipo, digitos);
      EnviaTrabalhoEtiqueta(TrabalhoEtiqueta(Tipo == teAmarela ? LinhasEtiquetaAmarela(d, calor.Amarela)
                                                               : LinhasEtiquetaBranca(d, calor.Branca)));
    } catch (const Exception& E) {
      falhas.append({l.IdLote, l.RgLote, E.Message()});
    }
  }
  return falhas;
}

// One line per failure, such as "000 (45): O lote não tem número."; an empty list still gives the
// heading.
QString MensagemEtiquetasNaoImpressas(const QList<TEtiquetaNaoImpressa>& Falhas)
{
  QStringList linhas;
  for (const TEtiquetaNaoImpressa& f : Falhas)
    linhas << QStringLiteral("%1 (%2): %3").arg(f.RgLote).arg(f.IdLote).arg(f.Motivo);
  return QStringLiteral("Etiquetas não impressas:") + u'\n' + linhas.join(u'\n');
}
