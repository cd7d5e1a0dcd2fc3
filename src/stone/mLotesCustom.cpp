/*
 * Holds one stone lot for editing, together with its status, complementary row, boxes, photos,
 * costs, movement history and log. CarregaLote opens the main dataset, and the scroll event that
 * follows reloads most of the dependent ones under the lot's key. Edits collect in cached updates.
 * Changing the status or the complementary row puts the lot itself in edit, so that posting the
 * lot writes the three together in one transaction, after the checks and with a log of what
 * changed. Boxes and cost links are saved apart from the lot, and deleting the lot removes its
 * rows table by table.
 */
#include "mLotesCustom.h"
#include "MDMovimentoServ.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "VincMov.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "os/Paths.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

// Set at the end of the constructor to the newest module and cleared by the destructor when it
// still points to the one being destroyed.
TdmLotesCustom* dmLotesCustom = nullptr;

namespace {

// Rounds Sign * Inteiro.Fracao (decimal digits) to three decimals: a fourth decimal 5 is
// dropped, any other rounds to the nearest (no tie can occur).
double ArredondaDigitos(bool Negativo, const QString& Inteiro, QString Fracao)
{
  // Pads so that a fourth decimal exists for the test below: "5" becomes "5000".
  while (Fracao.size() < 4)
    Fracao += u'0';
  // The number in ten-thousandths, with decimals after the fourth cut: 1.23459 gives 12345. The
  // joined digits must fit 64 bits, because toLongLong answers 0 when they do not.
  const qint64 n = (Inteiro + Fracao.left(4)).toLongLong();
  // 12345 ends in 5 and gives 1234, so 1.234; 12346 gives 12351 / 10 = 1235, so 1.235; 12344 gives
  // 1234. Dropping the 5 makes this differ from the usual half-up rounding, so std::round cannot
  // replace it.
  const qint64 r = Fracao.at(3) == u'5' ? n / 10 : (n + 5) / 10;
  const double v = double(r) / 1000.0;
  // The test on r keeps a small negative such as -0.0003 from becoming a negative zero.
  return Negativo && r != 0 ? -v : v;
}

// Decimal digits of a non-negative exact value N / 10^Escala.
void DigitosExatos(unsigned __int128 N, int Escala, QString& Inteiro, QString& Fracao)
{
  QString s;
  // Runs at least once, so that zero yields "0" and not an empty text.
  do {
    s.prepend(QChar(u'0' + int(N % 10)));
    N /= 10;
  } while (N > 0);
  // Guarantees one digit before the decimal point. With N = 5 and Escala = 8 the text grows to
  // "000000005", which splits into "0" and "00000005".
  while (s.size() <= Escala)
    s.prepend(u'0');
  Inteiro = s.left(s.size() - Escala);
  Fracao = s.mid(s.size() - Escala);
}

// Columns of ZLOTEPRDCOMPL that the constructor puts both in the lot's SELECT and in its UPDATE,
// so a name added here is read and written at once. The key columns stay out because the update
// finds its row by them.
const char* const kColunasPedra[] = {"RGLOTE",         "DESCRICAOLOTE",    "IDMOV",
                                     "NSEQITMMOV",     "CONFIRMADO",       "IDLOTEORIGEM",
                                     "NUMBLORIGEM",    "CODFRENTE",        "CODCLASSIFICACAO",
                                     "PARECERTEC",     "COMPRIMENTOBRUTO", "ALTURABRUTA",
                                     "ESPESSURABRUTA", "QUANTIDADEBRUTA",  "COMPRIMENTOLIQUIDO",
                                     "ALTURALIQUIDA",  "ESPESSURALIQUIDA", "QUANTIDADELIQUIDA",
                                     "LARGURABRUTA",   "LARGURALIQUIDA",   "FATORBRUTALIQUIDA",
                                     "COMPEXTRA1",     "ALTEXTRA1",        "ESPEXTRA1",
                                     "QUANTEXTRA1",    "COMPEXTRA2",       "ALTEXTRA2",
                                     "ESPEXTRA2",      "QUANTEXTRA2",      "PESOBRUTO",
                                     "PESOLIQUIDO",    "CODCAVALETE",      "CODLOCALIZACAO",
                                     "RESINADO",       "REAPROV",          "CODORDEM",
                                     "CUSTOPRODUCAO",  "VALORUNTLIQUIDA",  "VALORUNTUSD",
                                     "DATACOTACAO",    "RESERVADO",        "DATARESERVA",
                                     "BAIXADO",        "QTDUND",           "IDAPONTAPRODUCAO",
                                     "CODTBFAT",       "USERNAME",         "ULTIMOUSUARIO",
                                     "ULTIMAALTERACAO"};

// Fields whose change is logged when the lot is posted. A name here must exist both in the stored
// ZLOTEPRDCOMPL row and in qLotes, because the two values are looked up under the same name.
const char* const kCamposRastreados[] = {"COMPRIMENTOBRUTO",   "ALTURABRUTA",   "QUANTIDADEBRUTA",
                                         "COMPRIMENTOLIQUIDO", "ALTURALIQUIDA", "ESPESSURALIQUIDA",
                                         "QUANTIDADELIQUIDA",  "CODCAVALETE",   "CODLOCALIZACAO",
                                         "PESOBRUTO",          "PESOLIQUIDO",   "CODFRENTE",
                                         "CODCLASSIFICACAO",   "PARECERTEC"};

TField* Campo(const TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// Accepts a decimal comma or point: "2,5" gives 2.5. Text that is not a number gives 0, including
// one with a thousands separator, since "1.234,5" turns into "1.234.5".
double Numero(const QVariant& V)
{
  bool ok = false;
  const double d = V.toString().trimmed().replace(u',', u'.').toDouble(&ok);
  return ok ? d : 0.0;
}

// Two stored values differ (numbers to their four stored decimals, texts trimmed).
bool Difere(const QVariant& A, const QVariant& B)
{
  // An empty text counts as null, so a field that goes from null to "" is not reported as changed.
  const bool nulo1 = A.isNull() || (A.typeId() == QMetaType::QString && A.toString().isEmpty());
  const bool nulo2 = B.isNull() || (B.typeId() == QMetaType::QString && B.toString().isEmpty());
  // With one side empty the values differ; with both empty they are equal.
  if (nulo1 || nulo2)
    return nulo1 != nulo2;
  bool ok1 = false, ok2 = false;
  const double a = A.toDouble(&ok1), b = B.toDouble(&ok2);
  const auto numerico = [](const QVariant& V) {
    const int t = V.typeId();
    return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float ||
           t == QMetaType::Short || t == QMetaType::UInt || t == QMetaType::ULongLong;
  };
  // At least one side must be of a numeric type. Two texts that merely look like numbers, such as
  // the codes "01" and "1", are compared as texts and do differ. As numbers, 1.00004 and 1.0 both
  // scale to 10000 and are equal, while 1.0001 scales to 10001 and is not.
  if (ok1 && ok2 && (numerico(A) || numerico(B)))
    return std::llround(a * 10000) != std::llround(b * 10000);
  if (A.typeId() == QMetaType::QDateTime || B.typeId() == QMetaType::QDateTime)
    return A.toDateTime() != B.toDateTime();
  return A.toString().trimmed() != B.toString().trimmed();
}

// The form in which a value goes to the log: doubles with four decimals, the same precision Difere
// compares with, and other values cut to 255 characters.
QString Texto(const QVariant& V)
{
  if (V.isNull())
    return QString();
  if (V.typeId() == QMetaType::Double)
    return QString::number(V.toDouble(), 'f', 4);
  return V.toString().left(255);
}

// A column of the company's stone parameters; Padrao while the row or value is absent.
QVariant ParametroPedra(const QString& Coluna, const QVariant& Padrao)
{
  // A column name cannot be bound as a parameter, so it is placed in the text. Callers must pass a
  // fixed name, never something typed by a user.
  const QVariant v = ExecSQLValor(QStringLiteral("SELECT %1 FROM ZPARAMETROS(NOLOCK) WHERE CODCOLIGADA=:A").arg(Coluna),
                                  {CurrentCodColigada()}, Padrao);
  return v.isNull() ? Padrao : v;
}

QString Usuario() { return QXSApplication()->GetCodUsuario(); }

// Builds a query on the default database and leaves it closed; parameters and opening come later.
TQXSQuery* NovaConsulta(QObject* Owner, const char* Nome, const QString& Sql)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(Sql);
  return q;
}

// Adds a float field with no column behind it, whose value comes from the dataset's OnCalcFields
// handler. The object name joins both names, as in "qLotesCALCLIQ".
void Calculado(TDataSet* D, const char* Nome)
{
  auto* f = new TFloatField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->setObjectName(D->objectName() + f->FieldName);
  f->FieldKind = fkCalculated;
  f->SetDataSet(D);
}

// Runs Acao behind a savepoint of the open transaction, ignoring its failure.
void IgnoraFalha(TDatabase* Db, const std::function<void()>& Acao)
{
  // A transaction must already be open. The savepoint limits the undo to what Acao did, so earlier
  // writes of the same transaction survive its failure.
  Db->Execute(QStringLiteral("SAVEPOINT QXLOTESCUSTOM"), {});
  try {
    Acao();
    Db->Execute(QStringLiteral("RELEASE SAVEPOINT QXLOTESCUSTOM"), {});
  } catch (const Exception&) {
    // Rolling back to a savepoint does not remove it, hence the release that follows.
    Db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXLOTESCUSTOM"), {});
    Db->Execute(QStringLiteral("RELEASE SAVEPOINT QXLOTESCUSTOM"), {});
  }
}

}  // namespace

// ---------------------------------------------------------------------------

double ArredondaPorDecimal(int, double Valor)
{
  // The result has three decimals whatever the first argument says. Zero leaves here because its
  // logarithm below would be minus infinity.
  if (!std::isfinite(Valor) || Valor == 0.0)
    return Valor;
  const double a = std::fabs(Valor);
  // Power of ten of the leading digit: 123.45 gives 2, and 0.05 gives -2.
  const int expoente = int(std::floor(std::log10(a)));
  // fifteen significant digits: no decimal left to round
  if (expoente >= 14)
    return Valor;
  // Enough decimals for fifteen significant digits, which hides the binary error of a double.
  // 1.0005 is held as slightly less, yet prints as "1.00050000000000", so its fourth decimal is
  // seen as 5 and the result is 1.000. Values below 0.000001 would ask for more than twenty
  // decimals and are capped; they round to zero anyway.
  const int casas = std::clamp(14 - expoente, 0, 20);
  const QString texto = QString::number(a, 'f', casas);
  const qsizetype ponto = texto.indexOf(u'.');
  // The digits come from the absolute value, so the sign travels separately.
  return ArredondaDigitos(Valor < 0, ponto < 0 ? texto : texto.left(ponto),
                          ponto < 0 ? QString() : texto.mid(ponto + 1));
}

double QuantidadeLote(int TipoPrd, double Comprimento, double Altura, double Espessura, int QtdUnd)
{
  // each measure as its exact ten-thousandths
  const auto exato = [](double V) { return std::llround(V * 10000.0); };
  const qint64 c = exato(Comprimento), h = exato(Altura), e = exato(Espessura);
  // Whole-number arithmetic keeps the product exact, which the rule about a fourth decimal 5
  // depends on. For 2.85 by 1.95, 28500 * 19500 = 555750000, which at scale 8 is 5.5575 and rounds
  // to 5.557. The 128 bits leave room for the third factor.
  __int128 q = __int128(c) * h;
  int escala = 8;
  if (TipoPrd == tpBloco) {
    // A block is measured by volume, and the third factor adds four more decimals to the scale: 3
    // x 1.5 x 1.2 gives 5400000000000 at scale 12, that is 5.400.
    q *= e;
    escala = 12;
  } else if ((TipoPrd == tpRecortadoPadrao || TipoPrd == tpRecortadoPersonalizado) && QtdUnd > 1) {
    // Cut pieces count the area of the whole set. The factor is a whole number, so the scale stays
    // at 8; a count of 1 or less leaves the area of a single piece.
    q *= QtdUnd;
  }
  // The digits are taken from an unsigned number, so the sign is removed first and handed on
  // apart.
  const bool negativo = q < 0;
  QString inteiro, fracao;
  DigitosExatos(static_cast<unsigned __int128>(negativo ? -q : q), escala, inteiro, fracao);
  return ArredondaDigitos(negativo, inteiro, fracao);
}

// Reads the product type from one of two views: by lot when PorLote is true, by product otherwise.
// Id must be the matching kind of key, since nothing here can tell them apart. The fallback passed
// to the lookup is 0.
int LeTipoPrd(int CodColigada, int Id, bool PorLote)
{
  const QString visao = PorLote ? QStringLiteral("VW_TIPOPRD2") : QStringLiteral("VW_TIPOPRD4");
  return ExecSQLValor(QStringLiteral("SELECT TIPOPRD FROM %1(NOLOCK) WHERE %2= :A AND CODCOLIGADA=:B")
                          .arg(visao, PorLote ? QStringLiteral("IDLOTE") : QStringLiteral("IDPRD")),
                      {Id, CodColigada}, 0)
      .toInt();
}

// Creates the lot's photo folder as a side effect, so even asking for the path leaves a directory
// on disk. The result ends in a separator, so a file name can be appended directly.
QString RetPathFoto5(int IdLote)
{
  const QString pasta = QDir(QxInstallRoot()).filePath(QStringLiteral("FOTOS/%1").arg(IdLote));
  QDir().mkpath(pasta);
  return QDir::toNativeSeparators(pasta) + QDir::separator();
}

// ---------------------------------------------------------------------------

TdmLotesCustom::TdmLotesCustom(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmLotesCustom"));

  // The table prefix is needed because names such as IDMOV or IDLOTE occur in several of the
  // database's tables.
  QStringList pedra;
  for (const char* c : kColunasPedra)
    pedra << QStringLiteral("ZLOTEPRDCOMPL.") + QString::fromLatin1(c);
  // Has no SQL until CarregaLote fills in the template below.
  qLotes = NovaConsulta(this, "qLotes", QString());
  qLotes->RequestLive = true;
  // With cached updates a Post changes memory alone. ApplyUpdates sends the changes to the
  // database, CommitUpdates then forgets them as pending, and CancelUpdates throws them away. The
  // event handlers below rely on this order.
  qLotes->SetCachedUpdates(true);
  updLotes = new TUpdateSQL(this);
  updLotes->setObjectName(QStringLiteral("updLotes"));
  {
    // IDPRD is added by hand because the SELECT takes it from TPRD and not from the stone columns.
    QStringList sets{QStringLiteral("IDPRD = :IDPRD")};
    for (const char* c : kColunasPedra)
      sets << QStringLiteral("%1 = :%1").arg(QString::fromLatin1(c));
    // Only ZLOTEPRDCOMPL is written from this dataset. Columns that the SELECT takes from
    // TLOTEPRD, TPRD, FCFO or the stock table are for display, and editing them here would save
    // nothing. The OLD_ parameters find the row by the key it was read with.
    updLotes->ModifySQL = QStringList{QStringLiteral("UPDATE ZLOTEPRDCOMPL SET ") + sets.join(QStringLiteral(", ")) +
                                      QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDLOTE = :OLD_IDLOTE")};
    updLotes->DeleteSQL = QStringList{
        QStringLiteral("DELETE FROM ZLOTEPRDCOMPL WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDLOTE = :OLD_IDLOTE")};
  }
  qLotes->SetUpdateObject(updLotes);
  for (const char* c : {"CALCLIQ", "CALCBRUTO", "CALCEXTRA1", "CALCEXTRA2"})
    Calculado(qLotes, c);
  // A template: CarregaLote replaces the three marks written as SQL comments. The first two stand
  // between commas, so leaving one in place would make the statement invalid. The join with the
  // stock table gives one row per stock location, so a lot kept in two places appears twice with
  // the same IDLOTE.
  FSqlLotes = (QStringLiteral("SELECT TLOTEPRD.CODCOLIGADA, TLOTEPRD.IDLOTE, TLOTEPRD.NUMLOTE, TLOTEPRD.IDSTATUS, "
                              "TLOTEPRD.DATAENTRADA, TLOTEPRD.DATAFABRICACAO, TLOTEPRD.DATAVALIDADE, "
                              "TLOTEPRD.NUMLOTEFABRICANTE, TLOTEPRD.CODCFO, TLOTEPRD.CODCOLCFO, TLOTEPRD.CODFAB, "
                              "TLOTEPRD.CAMPOLIVRE1, ") +
               pedra.join(QStringLiteral(", ")) +
               QStringLiteral(", TPRD.CODIGOPRD, TPRD.IDPRD, TPRD.NOMEFANTASIA, TPRD.CODTB1FAT, TPRD.CODTB2FAT, "
                              "TPRD.CODTB3FAT, TPRD.CODTB4FAT, TPRD.CODTB5FAT, TSTATUSLOTEPRD.DESCRICAO DESCSTATUS, "
                              "TLOTEPRDLOC.SALDOFISICO2, TLOTEPRDLOC.SALDOFISICO3, TLOTEPRDLOC.SALDOFISICO4, "
                              "TLOTEPRDLOC.SALDOFISICO5, TLOTEPRDLOC.SALDOFISICO6, TLOTEPRDLOC.SALDOFISICO7, "
                              "TLOTEPRDLOC.SALDOFISICO8, TLOTEPRDLOC.SALDOFISICO9, TLOTEPRDLOC.SALDOFISICO10, "
                              "TLOTEPRDLOC.CODFILIAL, TLOTEPRDLOC.CODLOC, /*LOCALIZACAO*/, FCFO.NOMEFANTASIA NOMECFO, "
                              "SUBSTRING(FCFO.NOMEFANTASIA, 1, 80) + ' | Cnpj: ' + ISNULL(FCFO.CGCCFO, '') + ' | ' + "
                              "ISNULL(FCFO.CIDADE, '') + '/' + ISNULL(FCFO.CODETD, '') FORNEC, /*CLASSIFICACAO*/ "
                              "FROM TLOTEPRD(NOLOCK) "
                              "JOIN ZLOTEPRDCOMPL(NOLOCK) ON ZLOTEPRDCOMPL.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND "
                              "ZLOTEPRDCOMPL.IDLOTE = TLOTEPRD.IDLOTE "
                              "JOIN TSTATUSLOTEPRD(NOLOCK) ON TSTATUSLOTEPRD.IDSTATUS = TLOTEPRD.IDSTATUS "
                              "LEFT JOIN TPRD(NOLOCK) ON TPRD.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND TPRD.IDPRD = "
                              "TLOTEPRD.IDPRD "
                              "LEFT JOIN TLOTEPRDLOC(NOLOCK) ON TLOTEPRDLOC.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND "
                              "TLOTEPRDLOC.IDLOTE = TLOTEPRD.IDLOTE "
                              "LEFT JOIN FCFO(NOLOCK) ON FCFO.CODCOLIGADA = TLOTEPRD.CODCOLCFO AND FCFO.CODCFO = "
                              "TLOTEPRD.CODCFO /*JUNCOES*/"
                              "WHERE TLOTEPRD.CODCOLIGADA = :CODCOLIGADA AND TLOTEPRD.IDLOTE = :IDLOTE"));
  qLotes->OnCalcFields = [this](TDataSet* D) { qLotesCalcFields(D); };
  // Refuses insertion through this dataset: lots come from entry movements, and the update object
  // has no insert statement.
  qLotes->BeforeInsert = [](TDataSet*) {
    throw Exception(
        QStringLiteral("Blocos,Chapas e Recortados devem ser criados a partir de Movimentos de Entrada ! "));
  };
  qLotes->BeforePost = [this](TDataSet* D) { qLotesBeforePost(D); };
  qLotes->AfterPost = [this](TDataSet* D) { qLotesAfterPost(D); };
  qLotes->AfterCancel = [this](TDataSet* D) { qLotesAfterCancel(D); };
  qLotes->BeforeDelete = [this](TDataSet* D) { qLotesBeforeDelete(D); };
  qLotes->AfterDelete = [this](TDataSet* D) { qLotesAfterDelete(D); };
  // Kept in a member so that qLotesAfterDelete can detach the handler and later put the same one
  // back.
  qLotesAfterScrollProprio = [this](TDataSet* D) { qLotesAfterScroll(D); };
  qLotes->AfterScroll = qLotesAfterScrollProprio;

  // A second, small view of the lot's TLOTEPRD row, through which the status is changed, as qLotes
  // does not write that table.
  qLotePrd = NovaConsulta(this, "qLotePrd",
                          QStringLiteral("SELECT CODCOLIGADA, IDLOTE, IDSTATUS FROM TLOTEPRD WHERE CODCOLIGADA = :A "
                                         "AND IDLOTE = :B"));
  qLotePrd->RequestLive = true;
  qLotePrd->SetCachedUpdates(true);
  updLotePrd = new TUpdateSQL(this);
  updLotePrd->setObjectName(QStringLiteral("updLotePrd"));
  updLotePrd->ModifySQL = QStringList{QStringLiteral(
      "UPDATE TLOTEPRD SET IDSTATUS = :IDSTATUS WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDLOTE = :OLD_IDLOTE")};
  qLotePrd->SetUpdateObject(updLotePrd);
  // Puts the lot in edit too, so the status is saved by the lot's post and not by itself.
  qLotePrd->AfterEdit = [this](TDataSet*) { EditaLote(); };
  qLotePrd->BeforePost = [this](TDataSet* D) { qLotePrdBeforePost(D); };

  qCompl = NovaConsulta(this, "qCompl",
                        QStringLiteral("SELECT * FROM TLOTEPRDCOMPL WHERE CODCOLIGADA = :A AND IDLOTE = :B"));
  qCompl->RequestLive = true;
  qCompl->SetCachedUpdates(true);
  // Gets its statements in qComplBeforePost, because SELECT * leaves the column list unknown until
  // the query is open.
  updCompl = new TUpdateSQL(this);
  updCompl->setObjectName(QStringLiteral("updCompl"));
  qCompl->SetUpdateObject(updCompl);
  qCompl->AfterEdit = [this](TDataSet*) { EditaLote(); };
  qCompl->AfterInsert = [this](TDataSet*) { EditaLote(); };
  // Fills the key of a new complementary row, which must match the lot on screen.
  qCompl->OnNewRecord = [this](TDataSet* D) {
    Campo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    Campo(D, "IDLOTE")->SetAsInteger(LoteAtual());
  };
  qCompl->BeforePost = [this](TDataSet* D) { qComplBeforePost(D); };

  // The mark %1 receives the quantity expression, so the two histories below share one text. When
  // the movement has no partner name, the first two characters of CODTMV choose a description; a
  // prefix other than the four listed leaves the name null.
  const QString historico = QStringLiteral(
      "SELECT TMOV.IDMOV, TMOV.NUMEROMOV, TMOV.DATAEMISSAO, TMOV.CODTMV, %1 QUANTIDADE2, "
      "CASE WHEN FCFO.NOMEFANTASIA IS NOT NULL THEN FCFO.NOMEFANTASIA WHEN SUBSTRING(TMOV.CODTMV, 1, 2) = '1.' THEN "
      "'Movimento de Entrada' WHEN SUBSTRING(TMOV.CODTMV, 1, 2) = '2.' THEN 'Movimento de Saída' WHEN "
      "SUBSTRING(TMOV.CODTMV, 1, 2) = '3.' THEN 'Movimento de Transferência' WHEN SUBSTRING(TMOV.CODTMV, 1, 2) = "
      "'4.' THEN 'Movimento de Ajuste de Estoque' END NOMEFANTASIA, TMOV.USUARIOCRIACAO, TMOV.STATUS, TMOV.CODFILIAL "
      "FROM TMOV(NOLOCK) JOIN TITMMOV(NOLOCK) ON TITMMOV.CODCOLIGADA = TMOV.CODCOLIGADA AND TITMMOV.IDMOV = "
      "TMOV.IDMOV JOIN TITMLOTEPRD(NOLOCK) ON TITMLOTEPRD.CODCOLIGADA = TITMMOV.CODCOLIGADA AND "
      "TITMLOTEPRD.IDMOV = TITMMOV.IDMOV AND TITMLOTEPRD.NSEQITMMOV = TITMMOV.NSEQITMMOV "
      "LEFT JOIN FCFO(NOLOCK) ON FCFO.CODCOLIGADA = TMOV.CODCOLCFO AND FCFO.CODCFO = TMOV.CODCFO "
      "WHERE TITMLOTEPRD.CODCOLIGADA = :A AND TITMLOTEPRD.IDLOTE = :B ORDER BY TMOV.DATAEMISSAO");
  // Keeps the sign of the quantity as stored, whereas qMovimentacao shows its absolute value.
  Movimentacao = NovaConsulta(this, "Movimentacao", historico.arg(QStringLiteral("TITMLOTEPRD.QUANTIDADE2")));
  qMovimentacao = NovaConsulta(this, "qMovimentacao", historico.arg(QStringLiteral("ABS(TITMLOTEPRD.QUANTIDADE2)")));

  // Sorted so that the successive changes of one field stand together in the order of their log
  // number.
  qLog = NovaConsulta(this, "qLog",
                      QStringLiteral("SELECT * FROM ZLOGLOTEPRD(NOLOCK) WHERE CODCOLIGADA = :A AND IDLOTE = :B "
                                     "ORDER BY TABELA, CAMPO, IDLOG"));

  qFoto =
      NovaConsulta(this, "qFoto", QStringLiteral("SELECT * FROM ZFOTOLOTEPRD WHERE CODCOLIGADA = :A AND IDLOTE = :B"));
  qFoto->RequestLive = true;
  qFoto->SetCachedUpdates(true);
  updFoto = new TUpdateSQL(this);
  updFoto->setObjectName(QStringLiteral("updFoto"));
  // IDFOTO is not among the inserted columns, yet the update and delete statements find the row by
  // it. A photo just inserted therefore has to be read again before it can be changed or removed.
  updFoto->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZFOTOLOTEPRD (CODCOLIGADA, IDLOTE, ARQUIVO, DESCRICAO, DATAINCLUSAO, USUARIO, IMAGEM) "
      "VALUES (:CODCOLIGADA, :IDLOTE, :ARQUIVO, :DESCRICAO, :DATAINCLUSAO, :USUARIO, :IMAGEM)")};
  updFoto->ModifySQL = QStringList{QStringLiteral(
      "UPDATE ZFOTOLOTEPRD SET ARQUIVO = :ARQUIVO, DESCRICAO = :DESCRICAO, DATAINCLUSAO = :DATAINCLUSAO, USUARIO = "
      ":USUARIO, IMAGEM = :IMAGEM WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDFOTO = :OLD_IDFOTO AND IDLOTE = "
      ":OLD_IDLOTE")};
  updFoto->DeleteSQL = QStringList{QStringLiteral(
      "DELETE FROM ZFOTOLOTEPRD WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDFOTO = :OLD_IDFOTO AND IDLOTE = "
      ":OLD_IDLOTE")};
  qFoto->SetUpdateObject(updFoto);
  qFoto->OnNewRecord = [this](TDataSet* D) {
    // The company comes from the lot and not from the session, which keeps the photo under the
    // same key as its lot.
    Campo(D, "CODCOLIGADA")->SetAsInteger(Campo(qLotes, "CODCOLIGADA")->AsInteger());
    Campo(D, "IDLOTE")->SetAsInteger(LoteAtual());
  };

  qCusto =
      NovaConsulta(this, "qCusto",
                   QStringLiteral(
                       "SELECT ZCOMPOSICAOCUSTO.CODTMV, ZCOMPOSICAOCUSTO.VALORRATEIO, ZCOMPOSICAOCUSTO.DATAVINCULO, "
                       "FCFO.NOMEFANTASIA, ZCOMPOSICAOCUSTO.IDLOTE, ZCOMPOSICAOCUSTO.CODCOLIGADA, "
                       "ZCOMPOSICAOCUSTO.USUARIOVINCULO, TTMV.NOME, TMOV.VALORLIQUIDO, ZCOMPOSICAOCUSTO.CODTMV + ' - ' "
                       "+ ISNULL(TTMV.NOME, '') MOVIMENTO, TMOV.NUMEROMOV, ZCOMPOSICAOCUSTO.IDMOV, TMOV.DATAEMISSAO "
                       "FROM ZCOMPOSICAOCUSTO(NOLOCK) JOIN TMOV(NOLOCK) ON TMOV.CODCOLIGADA = "
                       "ZCOMPOSICAOCUSTO.CODCOLIGADA AND TMOV.IDMOV = ZCOMPOSICAOCUSTO.IDMOV "
                       "LEFT JOIN FCFO(NOLOCK) ON FCFO.CODCOLIGADA = TMOV.CODCOLCFO AND FCFO.CODCFO = TMOV.CODCFO "
                       "LEFT JOIN TTMV(NOLOCK) ON TTMV.CODCOLIGADA = TMOV.CODCOLIGADA AND TTMV.CODTMV = TMOV.CODTMV "
                       "WHERE ZCOMPOSICAOCUSTO.CODCOLIGADA = :A AND ZCOMPOSICAOCUSTO.IDLOTE = :B"));
  qCusto->RequestLive = true;
  qCusto->SetCachedUpdates(true);
  updCusto = new TUpdateSQL(this);
  updCusto->setObjectName(QStringLiteral("updCusto"));
  // The sole statement given: cost links can be removed here, but not added or changed.
  updCusto->DeleteSQL = QStringList{QStringLiteral(
      "DELETE FROM ZCOMPOSICAOCUSTO WHERE IDLOTE = :OLD_IDLOTE AND CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = "
      ":OLD_IDMOV")};
  qCusto->SetUpdateObject(updCusto);
  // the link leaves first; then the movement's value is shared again among the lots still
  // linked to it and the lot's own cost is summed without it
  auto excluido = std::make_shared<std::array<int, 3>>();
  // Copies the key before the row goes, since afterwards the cursor stands on another row or on
  // none. The shared pointer keeps the array alive for both handlers once the constructor has
  // returned.
  qCusto->BeforeDelete = [excluido](TDataSet* D) {
    *excluido = {Campo(D, "CODCOLIGADA")->AsInteger(), Campo(D, "IDMOV")->AsInteger(), Campo(D, "IDLOTE")->AsInteger()};
  };
  qCusto->AfterDelete = [excluido](TDataSet* D) {
    // The deletion must reach the database before the two recalculations below, or they would
    // still count the removed link.
    D->ApplyUpdates();
    D->CommitUpdates();
    const auto [coligada, mov, lote] = *excluido;
    // the cost routine belongs to the cost composition; it runs once that is installed
    if (FindStoredProc(QStringLiteral("SP_COMPOECUSTO")))
      ExecSQLCommand(QStringLiteral("EXEC DBO.SP_COMPOECUSTO :codcoligada, :idmov "), {coligada, mov});
    AtualizaCustoLote(coligada, lote);
  };

  qAuxLote = NovaConsulta(this, "qAuxLote",
                          QStringLiteral("SELECT * FROM ZLOTEPRDAUX WHERE CODCOLIGADA = :A AND IDLOTE = :B ORDER BY "
                                         "IDCAIXA"));
  qAuxLote->RequestLive = true;
  qAuxLote->SetCachedUpdates(true);
  updAuxLote = new TUpdateSQL(this);
  updAuxLote->setObjectName(QStringLiteral("updAuxLote"));
  // IDCAIXA is left out of the insert although updates and deletes need it; qAuxLoteAfterPost
  // reopens the query to read it.
  updAuxLote->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, NUMBOX, QUANTIDADE, M2, PESOLIQUIDO, PESOBRUTO, IDMOV, NUMEROMOV, "
      "CODCFO, DATAINCLUSAO, USUARIOINC, DATAUPDATE, USUARIOUPDATE) VALUES (:CODCOLIGADA, :IDLOTE, :NUMBOX, "
      ":QUANTIDADE, :M2, :PESOLIQUIDO, :PESOBRUTO, :IDMOV, :NUMEROMOV, :CODCFO, :DATAINCLUSAO, :USUARIOINC, "
      ":DATAUPDATE, :USUARIOUPDATE)")};
  // Leaves the inclusion date, its user and the movement columns as they were first written.
  updAuxLote->ModifySQL = QStringList{QStringLiteral(
      "UPDATE ZLOTEPRDAUX SET NUMBOX = :NUMBOX, QUANTIDADE = :QUANTIDADE, M2 = :M2, PESOLIQUIDO = :PESOLIQUIDO, "
      "PESOBRUTO = :PESOBRUTO, DATAUPDATE = :DATAUPDATE, USUARIOUPDATE = :USUARIOUPDATE WHERE CODCOLIGADA = "
      ":OLD_CODCOLIGADA AND IDLOTE = :OLD_IDLOTE AND IDCAIXA = :OLD_IDCAIXA")};
  updAuxLote->DeleteSQL = QStringList{QStringLiteral(
      "DELETE FROM ZLOTEPRDAUX WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDLOTE = :OLD_IDLOTE AND IDCAIXA = "
      ":OLD_IDCAIXA")};
  qAuxLote->SetUpdateObject(updAuxLote);
  Calculado(qAuxLote, "CALCM2");
  qAuxLote->OnCalcFields = [this](TDataSet* D) { qAuxLoteCalcFields(D); };
  qAuxLote->BeforePost = [this](TDataSet* D) { qAuxLoteBeforePost(D); };
  qAuxLote->AfterPost = [this](TDataSet* D) { qAuxLoteAfterPost(D); };
  qAuxLote->BeforeDelete = [this](TDataSet* D) { qAuxLoteBeforeDelete(D); };
  qAuxLote->AfterDelete = [this](TDataSet* D) { qAuxLoteAfterDelete(D); };
  // Drops what the cancelled edit left in the cache, so that a later save does not send it.
  qAuxLote->AfterCancel = [](TDataSet* D) { D->CancelUpdates(); };
  qAuxLote->OnNewRecord = [this](TDataSet* D) {
    // Read once, so that the inclusion and update stamps of a new box are identical.
    const QDateTime agora = QDateTime::currentDateTime();
    Campo(D, "CODCOLIGADA")->SetAsInteger(Campo(qLotes, "CODCOLIGADA")->AsInteger());
    Campo(D, "IDLOTE")->SetAsInteger(LoteAtual());
    Campo(D, "DATAINCLUSAO")->SetValue(agora);
    Campo(D, "DATAUPDATE")->SetValue(agora);
    Campo(D, "USUARIOINC")->SetAsString(Usuario());
    Campo(D, "USUARIOUPDATE")->SetAsString(Usuario());
  };

  // A selection list held in memory with no table behind it; CreateDataSet makes it ready for use.
  cdsSelecao = new TClientDataSet(this);
  cdsSelecao->setObjectName(QStringLiteral("cdsSelecao"));
  cdsSelecao->FieldDefs()->Add(QStringLiteral("IDLOTE"), ftInteger, 0);
  cdsSelecao->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 150);
  cdsSelecao->CreateDataSet();

  dmLotesCustom = this;
}

TdmLotesCustom::~TdmLotesCustom()
{
  // Closed while this object is still whole, because handlers of qLotes and qCompl captured this.
  for (TDataSet* d : std::initializer_list<TDataSet*>{qLotes, qCompl, qMovimentacao, Movimentacao, qLog, cdsSelecao})
    d->Close();
  // A newer module may have registered itself meanwhile, and its pointer must survive.
  if (dmLotesCustom == this)
    dmLotesCustom = nullptr;
}

// Answers 0 when no lot is loaded. Callers depend on this: the dependent queries are then opened
// for lot 0 instead of failing on a missing row.
int TdmLotesCustom::LoteAtual() const
{
  return qLotes->Active() && !qLotes->IsEmpty() ? Campo(qLotes, "IDLOTE")->AsInteger() : 0;
}

void TdmLotesCustom::CarregaLote(int CodColigada, int IdLote)
{
  qLotes->Close();
  // Works on a copy, so the template keeps its marks for the next call.
  QString sql = FSqlLotes;
  sql.replace(QStringLiteral("/*LOCALIZACAO*/"), QStringLiteral("ZLOCALIZACAO.DESCRICAO DESLOCALIZACAO"));
  sql.replace(QStringLiteral("/*CLASSIFICACAO*/"), QStringLiteral("ZCLASSIFICACAO.DESCRICAO"));
  const QString juncoes = QStringLiteral(
      " LEFT JOIN ZLOCALIZACAO(NOLOCK) ON ZLOCALIZACAO.CODCOLIGADA = ZLOTEPRDCOMPL.CODCOLIGADA "
      "AND ZLOCALIZACAO.CODLOCALIZACAO = ZLOTEPRDCOMPL.CODLOCALIZACAO LEFT JOIN ZCLASSIFICACAO(NOLOCK) ON "
      "ZCLASSIFICACAO.CODCLASSIFICACAO = ZLOTEPRDCOMPL.CODCLASSIFICACAO");
  // The space at the end is required: the template puts WHERE directly after the mark, and without
  // it the last column name and WHERE would run together.
  sql.replace(QStringLiteral("/*JUNCOES*/"), juncoes + u' ');
  qLotes->SetSQLText(sql);
  // Must be set before Open, since the calculated measures use it as soon as rows are read.
  FTipoLote = LeTipoPrd(CodColigada, IdLote, true);
  qLotes->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigada);
  qLotes->ParamByName(QStringLiteral("IDLOTE"))->SetAsInteger(IdLote);
  // Opening moves the cursor to the first row and thereby runs qLotesAfterScroll, which loads the
  // dependent datasets.
  qLotes->Open();
}

void TdmLotesCustom::qLotesAfterScroll(TDataSet*)
{
  // With no current lot the second value is 0.
  const QVariantList chave{CurrentCodColigada(), LoteAtual()};
  // These are reopened under the session's company, while boxes, photos and costs below take the
  // company of the lot itself.
  for (TQXSQuery* q : {qCompl, qMovimentacao, Movimentacao, qLog, qLotePrd}) {
    q->Close();
    q->ParamByName(QStringLiteral("A"))->SetValue(chave.at(0));
    q->ParamByName(QStringLiteral("B"))->SetValue(chave.at(1));
    q->Open();
  }
  qAuxLote->Close();
  // Falls back to the session's company when there is no lot row to read it from.
  qAuxLote->ParamByName(QStringLiteral("A"))
      ->SetValue(LoteAtual() ? Campo(qLotes, "CODCOLIGADA")->Value() : chave.at(0));
  qAuxLote->ParamByName(QStringLiteral("B"))->SetValue(chave.at(1));
  qAuxLote->Open();
  // Photos and costs receive their parameters but are not opened here; the new key takes effect at
  // their next Open.
  for (TQXSQuery* q : {qFoto, qCusto}) {
    q->ParamByName(QStringLiteral("A"))->SetValue(LoteAtual() ? Campo(qLotes, "CODCOLIGADA")->Value() : chave.at(0));
    q->ParamByName(QStringLiteral("B"))->SetValue(chave.at(1));
  }
}

void TdmLotesCustom::qLotesCalcFields(TDataSet* D)
{
  // The type loaded by CarregaLote decides between area and volume for the four measures alike.
  // The results stay in calculated fields until qLotesBeforePost copies them to stored columns.
  const auto q = [&](const char* C, const char* A, const char* E) {
    return QuantidadeLote(FTipoLote, Campo(D, C)->AsFloat(), Campo(D, A)->AsFloat(), Campo(D, E)->AsFloat());
  };
  Campo(D, "CALCLIQ")->SetAsFloat(q("COMPRIMENTOLIQUIDO", "ALTURALIQUIDA", "ESPESSURALIQUIDA"));
  Campo(D, "CALCBRUTO")->SetAsFloat(q("COMPRIMENTOBRUTO", "ALTURABRUTA", "ESPESSURABRUTA"));
  Campo(D, "CALCEXTRA1")->SetAsFloat(q("COMPEXTRA1", "ALTEXTRA1", "ESPEXTRA1"));
  Campo(D, "CALCEXTRA2")->SetAsFloat(q("COMPEXTRA2", "ALTEXTRA2", "ESPEXTRA2"));
}

void TdmLotesCustom::EditaLote()
{
  // Acts only in browse state, so a lot already in edit keeps what was typed, and an empty dataset
  // is not put in edit.
  if (qLotes->Active() && qLotes->State() == dsBrowse && !qLotes->IsEmpty())
    qLotes->Edit();
}

void TdmLotesCustom::qLotesBeforePost(TDataSet* D)
{
  // Half of the fourth decimal serves as tolerance against binary error: a net weight of 10.0001
  // against a gross weight of 10.0000 is refused, while equal weights pass.
  if (Campo(D, "PESOLIQUIDO")->AsFloat() - Campo(D, "PESOBRUTO")->AsFloat() > 0.00005)
    throw Exception(QStringLiteral("O peso bruto não pode ser inferior ao peso líquido !"));
  // Both measures are already rounded to three decimals, which is why the comparisons below allow
  // 0.0005: a difference of 0.001 counts and floating-point noise does not.
  const double liquida = Campo(D, "CALCLIQ")->AsFloat(), bruta = Campo(D, "CALCBRUTO")->AsFloat();
  if (liquida - bruta > 0.0005 && Numero(ParametroPedra(QStringLiteral("PERMITEMEDIDAMAIOR"), 0)) == 0)
    throw Exception(QStringLiteral("Não é Permitido Medida Bruta Maior que Medida Líquida !"));
  // Read again by product, and not taken from the type kept since the lot was loaded.
  const int tipo = LeTipoPrd(Campo(D, "CODCOLIGADA")->AsInteger(), Campo(D, "IDPRD")->AsInteger(), false);
  // Zero means no limit, both for types without a parameter and for a parameter left blank.
  double limite = 0;
  // Blocks take their limit from CAMPOEXT4M2 and both kinds of slab from CAMPOEXT4M3.
  if (tipo == tpBloco)
    limite = Numero(ParametroPedra(QStringLiteral("CAMPOEXT4M2"), 0));
  else if (tipo == tpChapaBruta || tipo == tpChapaBeneficiada)
    limite = Numero(ParametroPedra(QStringLiteral("CAMPOEXT4M3"), 0));
  if (limite != 0 && (liquida - limite > 0.0005 || bruta - limite > 0.0005)) {
    ShowMessage(QStringLiteral("A Medida é Maior do que o Limite Parametrizado ! "));
    Abort();
  }
  // Asked after the checks, so the user never confirms something that is then refused. Abort stops
  // the post silently and the lot stays in edit.
  if (Application->MessageBox(QStringLiteral("Confirma salvar  ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    Abort();
  // The calculated values reach the stored columns only here. qLotesAfterPost reads these columns
  // for the log and the measures procedure, so the copy has to precede the post.
  Campo(D, "QUANTIDADELIQUIDA")->SetAsFloat(liquida);
  Campo(D, "QUANTIDADEBRUTA")->SetAsFloat(bruta);
  Campo(D, "QUANTEXTRA1")->SetAsFloat(Campo(D, "CALCEXTRA1")->AsFloat());
  Campo(D, "QUANTEXTRA2")->SetAsFloat(Campo(D, "CALCEXTRA2")->AsFloat());
  Campo(D, "ULTIMOUSUARIO")->SetAsString(Usuario());
}

void TdmLotesCustom::ValidaSentencas(int IdLote)
{
  // The word boundary keeps a longer name such as :VAR_IDLOTE2 from being taken for :VAR_IDLOTE.
  static const QRegularExpression marca(QStringLiteral(":VAR_(IDLOTE|CODCOLIGADA|CODUSUARIO)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  auto sentencas = OpenSQLQuery(QStringLiteral("SELECT CODSENTENCA,SENTENCA, TITULO FROM GCONSSQL B(NOLOCK) WHERE "
                                               "DISPONIVEL=6 AND  CODCOLIGADA=:COL"),
                                {CurrentCodColigada()});
  struct TSentenca {
    QString Codigo, Texto, Titulo;
  };
  QList<TSentenca> lista;
  // The sentences are copied and the cursor is released before the first one runs, so no result is
  // left open while others execute.
  for (; !sentencas->Eof(); sentencas->Next())
    lista << TSentenca{sentencas->Fields(0)->AsString(), sentencas->Fields(1)->AsString(),
                       sentencas->Fields(2)->AsString()};
  sentencas.reset();
  for (const TSentenca& s : lista) {
    // the lot, the company and the user are bound, never pasted into the text
    QString texto;
    QVariantList valores;
    qsizetype de = 0;
    // Rebuilds the text piece by piece and adds one value for each mark found, in reading order. A
    // sentence that names :var_idlote twice gets the lot twice, so values and marks stay paired.
    // The variable de holds the end of the last mark copied.
    for (const QRegularExpressionMatch& m : marca.globalMatch(s.Texto)) {
      const QString nome = m.captured(1).toUpper();
      texto += s.Texto.mid(de, m.capturedStart() - de) + QStringLiteral(":VAR_") + nome;
      de = m.capturedEnd();
      if (nome == QLatin1String("IDLOTE"))
        valores << IdLote;
      else if (nome == QLatin1String("CODCOLIGADA"))
        valores << CurrentCodColigada();
      else
        valores << Usuario();
    }
    // The rest after the last mark; a sentence without marks is copied whole here and runs with no
    // values.
    texto += s.Texto.mid(de);
    const QVariant r = ExecSQLValor(texto, valores, 0);
    bool numero = false;
    const double v = r.toString().trimmed().toDouble(&numero);
    // Null or a numeric zero means the rule failed: "0" and "0.00" stop the save, whereas 1 or a
    // text such as "OK" lets it pass. The exception makes the caller roll back.
    if (r.isNull() || (numero && v == 0))
      throw Exception(QStringLiteral("Retorno de Validação (") + s.Codigo + QStringLiteral("): ") +
                      QStringLiteral("\r\n") + s.Titulo);
  }
}

// Writes one log row for the lot current in qLotes, so it must be called while that lot is still
// loaded. It opens no transaction and takes part in the caller's.
void TdmLotesCustom::GravaLog(const QString& Tabela, const QString& CampoLog, const QVariant& Anterior,
                              const QVariant& Atual)
{
  const int id = QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("Z"), QStringLiteral("IDLOG"));
  // No column list is given, so the ten values must follow the order of the table's columns.
  // Adding a column to the table means adding a value here.
  ExecSQLCommand(QStringLiteral("INSERT INTO ZLOGLOTEPRD VALUES (:A,:B,:C,:D,:E,:F,:G,:H,:I,:J) "),
                 {CurrentCodColigada(), id, LoteAtual(), Usuario(), QDateTime::currentDateTime(), QVariant(), Tabela,
                  CampoLog, Texto(Anterior), Texto(Atual)});
}

void TdmLotesCustom::qLotesAfterPost(TDataSet* D)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // Joins a transaction that is already open and then leaves its end to whoever began it. Commit
  // and rollback below happen only for a transaction started here.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  const int coligada = Campo(D, "CODCOLIGADA")->AsInteger();
  const int lote = LoteAtual();
  try {
    // The row as it is still stored: the post changed the cache alone, so before ApplyUpdates the
    // old values can be read from the table. The log and the procedure below both need them.
    auto retrato =
        OpenSQLQuery(QStringLiteral("SELECT * FROM ZLOTEPRDCOMPL(NOLOCK) WHERE CODCOLIGADA=:A AND IDLOTE=:B"),
                     {coligada, lote});
    // Runs before the lot's own row is written, so the sentences see its stored values and not the
    // new ones.
    ValidaSentencas(lote);
    // Receives the new net quantity followed by the stored gross and net quantities.
    ExecSQLCommand(QStringLiteral("exec sp_atualizamedidas :a,:b,:c,:d,:e"),
                   {lote, coligada, Campo(D, "QUANTIDADELIQUIDA")->AsFloat(),
                    Campo(retrato.get(), "QUANTIDADEBRUTA")->AsFloat(),
                    Campo(retrato.get(), "QUANTIDADELIQUIDA")->AsFloat()});
    for (const char* c : kCamposRastreados) {
      const QVariant antes = Campo(retrato.get(), c)->Value(), depois = Campo(D, c)->Value();
      if (Difere(antes, depois))
        GravaLog(QStringLiteral("ZLOTEPRDCOMPL"), QString::fromLatin1(c), antes, depois);
    }
    // Releases the snapshot before the row it came from is updated.
    retrato.reset();
    qLotes->ApplyUpdates();
    // an empty complementary row, unless the lot's pending one makes it
    const bool complPendente = qCompl->State() == dsInsert || (qCompl->Active() && qCompl->UpdatesPending());
    if (!complPendente && !ExistsSQL(QStringLiteral("SELECT 1 FROM TLOTEPRDCOMPL (NOLOCK) WHERE CODCOLIGADA = "
                                                    ":CODCOLIGADA AND IDLOTE = :IDLOTE"),
                                     {CurrentCodColigada(), lote})) {
      ExecSQLCommand(QStringLiteral("INSERT INTO TLOTEPRDCOMPL(CODCOLIGADA, IDLOTE) VALUES(:CODCOLIGADA, :IDLOTE)"),
                     {CurrentCodColigada(), lote});
      // Reopened so that the dataset shows the row just inserted behind its back.
      qCompl->Close();
      qCompl->Open();
    }
    for (TQXSQuery* q : {qCompl, qLotePrd})
      if (q->Active()) {
        // A row still being edited is posted first. That runs its BeforePost handler, which writes
        // the log inside this transaction and, for qCompl, builds the statements that ApplyUpdates
        // then uses.
        if (q->State() == dsEdit || q->State() == dsInsert)
          q->Post();
        q->ApplyUpdates();
      }
    const QString cavalete = Campo(D, "CODCAVALETE")->AsString();
    // The rack totals are secondary: if the procedure fails, its work is undone and the lot is
    // still saved.
    IgnoraFalha(db, [&] {
      ExecSQLCommand(QStringLiteral("EXEC DBO.SP_ATUALIZACAVALETES :CODCOLIGADA,  :CAVALETE"),
                     {CurrentCodColigada(), cavalete});
    });
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria)
      db->Rollback();
    // the lot stays in edit with what was typed
    qLotes->Edit();
    // The cache has not been committed, so the changes remain pending and the next post can send
    // them again.
    throw;
  }
  // Done after the database commit, because once the caches are committed the changes can no
  // longer be applied again.
  for (TQXSQuery* q : {qLotes, qCompl, qLotePrd})
    if (q->Active())
      q->CommitUpdates();
  qLog->Close();
  qLog->Open();
}

void TdmLotesCustom::qLotesAfterCancel(TDataSet*)
{
  // A status change already in the cache would otherwise be written by the next save of the lot,
  // although this edit was cancelled.
  if (qLotePrd->Active())
    qLotePrd->CancelUpdates();
}

void TdmLotesCustom::qComplBeforePost(TDataSet* D)
{
  // Reads the stored row, since the dataset already holds the new values. When there is no such
  // row, the old values count as null and every filled column is logged.
  auto banco = OpenSQLQuery(QStringLiteral("SELECT * FROM TLOTEPRDCOMPL WHERE CODCOLIGADA = :A AND IDLOTE = :B"),
                            {Campo(D, "CODCOLIGADA")->AsInteger(), Campo(D, "IDLOTE")->AsInteger()});
  for (int i = 0; i < D->FieldCount(); ++i) {
    TField* f = D->Fields(i);
    // Calculated fields have no column to compare with.
    if (f->FieldKind != fkData)
      continue;
    TField* b = banco->FindField(f->FieldName);
    const QVariant antes = b && !banco->Eof() ? b->Value() : QVariant();
    if (Difere(antes, f->Value()))
      GravaLog(QStringLiteral("TLOTEPRDCOMPL"), f->FieldName, antes, f->Value());
  }
  // Rebuilt at each post from the fields now open, in time for the ApplyUpdates that follows.
  updCompl->DeleteSQL = QStringList{MontaSQLExclusaoCompl()};
  updCompl->ModifySQL = QStringList{MontaSQLAlteracaoCompl()};
  updCompl->InsertSQL = QStringList{MontaSQLInclusaoCompl()};
}

QString TdmLotesCustom::MontaSQLExclusaoCompl() const
{
  return QStringLiteral("DELETE FROM TLOTEPRDCOMPL WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDLOTE = :OLD_IDLOTE");
}

QString TdmLotesCustom::MontaSQLAlteracaoCompl() const
{
  QStringList sets;
  for (int i = 0; i < qCompl->FieldCount(); ++i) {
    const QString n = qCompl->Fields(i)->FieldName;
    // The key columns stay out of SET because WHERE finds the row by them.
    if (qCompl->Fields(i)->FieldKind == fkData && n.compare(QLatin1String("CODCOLIGADA"), Qt::CaseInsensitive) != 0 &&
        n.compare(QLatin1String("IDLOTE"), Qt::CaseInsensitive) != 0)
      sets << QStringLiteral("%1 = :%1").arg(n);
  }
  // a row of no own column has nothing to change
  if (sets.isEmpty())
    sets << QStringLiteral("IDLOTE = :IDLOTE");
  return QStringLiteral("UPDATE TLOTEPRDCOMPL SET ") + sets.join(QStringLiteral(", ")) +
         QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDLOTE = :OLD_IDLOTE");
}

QString TdmLotesCustom::MontaSQLInclusaoCompl() const
{
  // The two lists grow together, so column and mark stay aligned: CODCOLIGADA, IDLOTE against
  // :CODCOLIGADA, :IDLOTE. Here the key is included, as a new row needs it.
  QStringList colunas, marcas;
  for (int i = 0; i < qCompl->FieldCount(); ++i)
    if (qCompl->Fields(i)->FieldKind == fkData) {
      colunas << qCompl->Fields(i)->FieldName;
      marcas << u':' + qCompl->Fields(i)->FieldName;
    }
  return QStringLiteral("INSERT INTO TLOTEPRDCOMPL (") + colunas.join(QStringLiteral(", ")) +
         QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + u')';
}

void TdmLotesCustom::qLotePrdBeforePost(TDataSet* D)
{
  // The old status comes from the table, because the dataset already carries the new one.
  const int antes = ExecSQLValor(QStringLiteral("SELECT IDSTATUS FROM TLOTEPRD(NOLOCK) WHERE CODCOLIGADA = :A AND "
                                                "IDLOTE = :B"),
                                 {Campo(D, "CODCOLIGADA")->AsInteger(), Campo(D, "IDLOTE")->AsInteger()}, 0)
                        .toInt();
  const int depois = Campo(D, "IDSTATUS")->AsInteger();
  if (antes != depois)
    GravaLog(QStringLiteral("TLOTEPRD"), QStringLiteral("IDSTATUS"), antes, depois);
}

void TdmLotesCustom::qLotesBeforeDelete(TDataSet* D)
{
  const QString falha = QStringLiteral("Não foi possível excluir este lote ! ");
  const int coligada = Campo(D, "CODCOLIGADA")->AsInteger();
  // The key and the rack code are copied before the statements below delete the row.
  FIdLoteExcluido = Campo(D, "IDLOTE")->AsInteger();
  FCavaleteExcluido = Campo(D, "CODCAVALETE")->AsString();
  const QVariantList chave{coligada, FIdLoteExcluido};
  // a lot that movements carry or that holds stock stays
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TITMLOTEPRD(NOLOCK) WHERE CODCOLIGADA = :A AND IDLOTE = :B"), chave))
    throw Exception(falha + QStringLiteral("\r\nO lote está em itens de movimentos."));
  // A stock row with a zero balance does not hold the lot back; it is deleted further down.
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TLOTEPRDLOC(NOLOCK) WHERE CODCOLIGADA = :A AND IDLOTE = :B AND "
                               "SALDOFISICO2 <> 0"),
                chave))
    throw Exception(falha + QStringLiteral("\r\nO lote possui saldo em estoque."));
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // Notes whether the transaction was started here, and so who must finish it.
  FTransacaoExclusao = !db->InTransaction();
  if (FTransacaoExclusao)
    db->StartTransaction();
  try {
    // The tables that hang on the lot come first and TLOTEPRD last, so that no row is left
    // pointing to a lot already gone.
    QStringList tabelas{QStringLiteral("TLOTEPRDCOMPL"), QStringLiteral("TLOTEPRDLOC")};
    // the stock card rows exist once the stock card is installed
    if (ExisteTabela(db, QStringLiteral("TRELSLDLOTE")))
      tabelas << QStringLiteral("TRELSLDLOTE");
    tabelas << QStringLiteral("ZTEMPLOTE") << QStringLiteral("ZLOTEPRDCOMPL") << QStringLiteral("ZLOGLOTEPRD")
            << QStringLiteral("ZFOTOLOTEPRD") << QStringLiteral("ZDEFEITOS") << QStringLiteral("ZLOTEPRDAUX")
            << QStringLiteral("ZCOMPOSICAOCUSTO") << QStringLiteral("TLOTEPRD");
    for (const QString& t : tabelas)
      ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :A AND IDLOTE = :B").arg(t), chave);
    // The rack is recounted once the lot's rows are gone. Inside a caller's transaction neither
    // the commit nor the recount happens here.
    if (FTransacaoExclusao) {
      db->Commit();
      atualizacavalete(FCavaleteExcluido);
    }
  } catch (const Exception&) {
    if (FTransacaoExclusao)
      db->Rollback();
    // Forgets the pending deletion. The exception that follows stops the dataset's own delete, so
    // the lot stays on screen.
    qLotes->CancelUpdates();
    throw Exception(falha);
  }
}

void TdmLotesCustom::qLotesAfterDelete(TDataSet* D)
{
  // the rows are gone already: nothing is left to apply
  D->CommitUpdates();
  // Without the handler, closing and opening do not reload the dependent datasets. The query keeps
  // its parameters, so it looks for the deleted lot and comes back empty.
  qLotes->AfterScroll = nullptr;
  qLotes->Close();
  qLotes->Open();
  qLotes->AfterScroll = qLotesAfterScrollProprio;
}

void TdmLotesCustom::qAuxLoteCalcFields(TDataSet* D)
{
  try {
    // Box area is pieces times the lot's net length and height: 3 pieces of 1.2345 by 0.6 give
    // 2.2221, stored as 2.222. It uses the lot's present values, so an unsaved change of measure
    // already counts.
    Campo(D, "CALCM2")
        ->SetAsFloat(::ArredondaPorDecimal(3, Campo(D, "QUANTIDADE")->AsFloat() *
                                                  Campo(qLotes, "COMPRIMENTOLIQUIDO")->AsFloat() *
                                                  Campo(qLotes, "ALTURALIQUIDA")->AsFloat()));
  } catch (const Exception&) {
    // When a value cannot be read, the box shows no area instead of raising an error at each
    // redraw.
    Campo(D, "CALCM2")->Clear();
  }
}

void TdmLotesCustom::atualizacavalete(const QString& CodCavalete)
{
  // Counts the rack again from its lots instead of adding a difference, so it must run after the
  // lots have changed. A rack left without lots gets a null total, as SUM over no rows is null,
  // and a count of 0. The same two values go in three times because each mark has its own name.
  ExecSQLCommand(QStringLiteral(
                     "UPDATE ZCAVALETE SET TOTALM2=(SELECT SUM(QUANTIDADELIQUIDA) FROM ZLOTEPRDCOMPL(NOLOCK) "
                     "WHERE CODCAVALETE=:A AND CODCOLIGADA=:B), QTDEMAXLOTES=(SELECT count(idlote) FROM "
                     "ZLOTEPRDCOMPL(NOLOCK) WHERE CODCAVALETE=:t AND CODCOLIGADA=:k) WHERE CODCAVALETE=:C "
                     "AND CODCOLIGADA=:D"),
                 {CodCavalete, CurrentCodColigada(), CodCavalete, CurrentCodColigada(), CodCavalete,
                  CurrentCodColigada()});
}

void TdmLotesCustom::AtualizaCavaletes(const QString& CodCavalete)
{
  // A lot may stand on no rack, and then there is nothing to recount.
  if (CodCavalete.trimmed().isEmpty())
    return;
  // The same recount as atualizacavalete, except that the total is rounded to three decimals.
  ExecSQLCommand(QStringLiteral("UPDATE ZCAVALETE SET TOTALM2=(SELECT ROUND(SUM(QUANTIDADELIQUIDA),3) FROM "
                                "ZLOTEPRDCOMPL(NOLOCK) WHERE CODCAVALETE=:A AND CODCOLIGADA=:B), QTDEMAXLOTES=(SELECT "
                                "count(idlote) FROM ZLOTEPRDCOMPL(NOLOCK) WHERE CODCAVALETE=:t AND CODCOLIGADA=:k) "
                                "WHERE CODCAVALETE=:C AND CODCOLIGADA=:D"),
                 {CodCavalete, CurrentCodColigada(), CodCavalete, CurrentCodColigada(), CodCavalete,
                  CurrentCodColigada()});
}

void TdmLotesCustom::GravaEmTransacao(const std::function<void()>& Gravacao) { EmTransacaoMov(Gravacao); }

void TdmLotesCustom::qAuxLoteBeforePost(TDataSet* D)
{
  if (Application->MessageBox(QStringLiteral("Confirma salvar as informações da caixa/cavalete ?"),
                              QStringLiteral("Confirma"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    Abort();
  // Copied as a variant, so an area that could not be calculated stays null and does not become 0.
  Campo(D, "M2")->SetValue(Campo(D, "CALCM2")->Value());
  // The same tolerance as for the lot's weights: half of the fourth decimal.
  if (Campo(D, "PESOLIQUIDO")->AsFloat() - Campo(D, "PESOBRUTO")->AsFloat() > 0.00005)
    throw Exception(QStringLiteral("Peso Bruto não pode ser menor que o Peso Líquido"));
  Campo(D, "DATAUPDATE")->SetValue(QDateTime::currentDateTime());
  Campo(D, "USUARIOUPDATE")->SetAsString(Usuario());
  // the log rows are written with the row itself
  FLogCaixa.clear();
  // A new box is saved without log rows; changes are logged for existing ones.
  if (D->State() != dsEdit)
    return;
  // The box number as it stands after the edit, used in the weight labels of the log.
  const QString caixa = Campo(D, "NUMBOX")->AsString();
  const struct {
    const char* Coluna;
    QString Campo;
  } rastreados[] = {{"QUANTIDADE", QStringLiteral("QUANTIDADE")},
                    {"NUMBOX", QStringLiteral("CAIXA/CAVALETE")},
                    {"PESOBRUTO", QStringLiteral("CAIXA ") + caixa + QStringLiteral(" - PESO BRUTO")},
                    {"PESOLIQUIDO", QStringLiteral("CAIXA ") + caixa + QStringLiteral(" - PESO LIQ")}};
  for (const auto& r : rastreados) {
    TField* f = Campo(D, r.Coluna);
    // The old values must be gathered now, while the row still knows them. The log itself waits
    // for qAuxLoteAfterPost.
    if (Difere(f->OldValue(), f->Value()))
      FLogCaixa << TLogPendente{r.Campo, f->OldValue(), f->Value()};
  }
}

void TdmLotesCustom::qAuxLoteAfterPost(TDataSet* D)
{
  // Log rows and box go in one transaction, so neither is stored without the other.
  GravaEmTransacao([&] {
    for (const TLogPendente& l : FLogCaixa)
      GravaLog(QStringLiteral("ZLOTEPRDAUX"), l.Campo, l.Anterior, l.Atual);
    D->ApplyUpdates();
  });
  FLogCaixa.clear();
  D->CommitUpdates();
  // Reading again brings the IDCAIXA of a new box, without which it could not be changed or
  // deleted. Rows are ordered by that number, so Last lands on the newest box, even after an older
  // one was edited.
  D->Close();
  D->Open();
  D->Last();
}

void TdmLotesCustom::qAuxLoteBeforeDelete(TDataSet* D)
{
  if (Application->MessageBox(QStringLiteral("Confirma excluir esta caixa/cavalete ?"), QStringLiteral("Exclusão"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    Abort();
  // Built before the deletion, while the box number can still be read. The assignment also
  // replaces entries left by an earlier attempt.
  FLogCaixa = {TLogPendente{QStringLiteral("CAIXA/CAVALETE"),
                            QStringLiteral("Número: ") + Campo(D, "NUMBOX")->AsString(),
                            QStringLiteral("EXCLUSÃO DE REGISTRO")}};
}

void TdmLotesCustom::qAuxLoteAfterDelete(TDataSet* D)
{
  try {
    // As when saving, the log of the deletion and the deletion itself succeed or fail together.
    GravaEmTransacao([&] {
      for (const TLogPendente& l : FLogCaixa)
        GravaLog(QStringLiteral("ZLOTEPRDAUX"), l.Campo, l.Anterior, l.Atual);
      D->ApplyUpdates();
    });
  } catch (...) {
    FLogCaixa.clear();
    // Brings the box back into the dataset, since it still exists in the database, and the error
    // goes on to the caller.
    D->CancelUpdates();
    throw;
  }
  FLogCaixa.clear();
  D->CommitUpdates();
}
