/*
 * Closes a count of slabs by comparing the lots read with the stock of the count's branch and
 * place. Slabs read but without balance go into an entry movement, and slabs with balance that
 * were not read go into an exit movement. TEncerramentoInventario does this in steps: it finds the
 * count, reads the two movement types, works out both lists, then sends the movements and marks
 * the count closed, and finally writes the logs. Grava relies on the types and lists left in its
 * fields by the earlier steps. A separate data module serves the screens with the counts, their
 * items, the readings and the stock.
 */
#include "QdInventarioChapas.h"
#include "MDArmazenaMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSProgress.h"
#include "QXSTreeTimer.h"
#include "RochaConsulta.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "interop/HostedObjects.h"
#include "os/OsInfo.h"
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <cmath>

TdmInventarioChapas* dmInventarioChapas = nullptr;

namespace {

// The value is escaped, so a & or < in a code cannot break the XML. Both arguments are replaced in
// one arg call, so a %1 inside the value stays plain text.
QString InEl(const QString& Nome, const QString& Valor)
{
  return QStringLiteral("<%1>%2</%1>").arg(Nome, Valor.toHtmlEscaped());
}

// The general number format, "." as decimal separator.
QString InNumero(double V) { return QString::number(V, 'g', 15); }

// This is the clock of the workstation, used for the log headings; the closing date of the count
// comes from the database server.
QString InAgora()
{
  const QDateTime d = QDateTime::currentDateTime();
  return d.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + d.toString(QStringLiteral("HH:mm:ss"));
}

// Slabs are the lots whose product is of kind 2 or 3 (raw and finished slabs).
const char* const kInChapaComSaldo =
    "FROM TLOTEPRDLOC T JOIN ZLOTEPRDCOMPL Z ON Z.CODCOLIGADA = T.CODCOLIGADA AND Z.IDLOTE = T.IDLOTE "
    "JOIN VW_TIPOPRD2 K ON K.CODCOLIGADA = T.CODCOLIGADA AND K.IDLOTE = T.IDLOTE "
    "WHERE T.CODCOLIGADA = :COL AND T.CODFILIAL = :FI AND T.CODLOC = :LOC AND K.TIPOPRD IN (2, 3) AND "
    "T.SALDOFISICO2 > 0 AND NOT EXISTS (SELECT 1 FROM ZINVENTARIOBC B WHERE B.CODCOLIGADA = T.CODCOLIGADA AND "
    "B.CODINVENTARIO = :INV AND B.IDLOTE = T.IDLOTE)";

// A slab row of a phase, read before its balance is asked.
struct TLida {
  int IdLote;
  QString Codigo;
  double M2;
};

// Writes the log and opens it in the text viewer.
void InGravaArquivo(const QString& Nome, const QString& Texto)
{
  const QString arquivo = QxProgramDir() + Nome;
  {
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
      QTextStream(&f) << Texto;
  }
  WriteLogLine(arquivo, false);
}

}  // namespace

// The item's quantity is derived from its slabs, so the two cannot drift apart; an item without
// slabs gives 0.
double TItemInventario::Quantidade() const
{
  double s = 0;
  for (const TChapaInventario& c : Chapas)
    s += c.Quantidade;
  return s;
}

// Builds the XML request from its arguments alone, with the date passed in. IDMOV is -1 in the
// header, the items and the lots, and NSEQITMMOV ties a lot to its item. An item 1 with slabs of
// 2.5 and 3 gives one TITMMOV with quantity 5.5 and two TITMLOTEPRD, 2.5 and 3, both with sequence
// 1.
QString RequisicaoInventario(int CodColigada, const QString& CodUsuario, const QString& CodTmv, int CodFilial,
                             const QString& CodLoc, const QList<TItemInventario>& Itens, bool Saida, const QDate& Hoje)
{
  const QString col = QString::number(CodColigada), filial = QString::number(CodFilial),
                hoje = Hoje.toString(QStringLiteral("yyyy-MM-dd"));
  QString s = QStringLiteral("<MovMovimento><Context>") + InEl(QStringLiteral("CodColigada"), col) +
              InEl(QStringLiteral("CodUsuario"), CodUsuario) + InEl(QStringLiteral("CodSistema"), QStringLiteral("T")) +
              QStringLiteral("</Context><TMOV>") + InEl(QStringLiteral("CODCOLIGADA"), col) +
              InEl(QStringLiteral("IDMOV"), QStringLiteral("-1")) + InEl(QStringLiteral("CODTMV"), CodTmv) +
              InEl(QStringLiteral("CODFILIAL"), filial) + InEl(QStringLiteral("CODLOC"), CodLoc) +
              InEl(QStringLiteral("DATAEMISSAO"), hoje) + QStringLiteral("</TMOV>");
  // The sequence comes from the item and not from its position in the list, because products
  // without slabs are dropped and leave gaps. Exits carry a unit price of 1 and entries 0.
  for (const TItemInventario& i : Itens) {
    const QString seq = QString::number(i.NSeqItmMov);
    s += QStringLiteral("<TITMMOV>") + InEl(QStringLiteral("CODCOLIGADA"), col) +
         InEl(QStringLiteral("IDMOV"), QStringLiteral("-1")) + InEl(QStringLiteral("NSEQITMMOV"), seq) +
         InEl(QStringLiteral("CODFILIAL"), filial) + InEl(QStringLiteral("CODLOC"), CodLoc) +
         InEl(QStringLiteral("DATAEMISSAO"), hoje) + InEl(QStringLiteral("NUMEROSEQUENCIAL"), seq) +
         InEl(QStringLiteral("IDPRD"), QString::number(i.IdPrd)) +
         InEl(QStringLiteral("QUANTIDADE"), InNumero(i.Quantidade())) +
         InEl(QStringLiteral("PRECOUNITARIO"), Saida ? QStringLiteral("1") : QStringLiteral("0")) +
         InEl(QStringLiteral("CAMPOLIVRE"), QStringLiteral("INVENTARIO")) + QStringLiteral("</TITMMOV>");
  }
  // A second pass over the items puts the lots after the last item in the document.
  for (const TItemInventario& i : Itens)
    for (const TChapaInventario& c : i.Chapas)
      s += QStringLiteral("<TITMLOTEPRD>") + InEl(QStringLiteral("CODCOLIGADA"), col) +
           InEl(QStringLiteral("IDMOV"), QStringLiteral("-1")) +
           InEl(QStringLiteral("NSEQITMMOV"), QString::number(i.NSeqItmMov)) +
           InEl(QStringLiteral("IDLOTE"), QString::number(c.IdLote)) +
           InEl(QStringLiteral("QUANTIDADE2"), InNumero(c.Quantidade)) + QStringLiteral("</TITMLOTEPRD>");
  return s + QStringLiteral("</MovMovimento>");
}

// Gives one row per RGLOTE: the inner query groups the lots with balance in the place and keeps
// the highest IDLOTE. If lots 10 and 14 share an RGLOTE, only 14 is listed. Lots with a null or
// empty RGLOTE are left out. The company appears under two parameter names, and both must be set.
QString SqlEstoqueInventario()
{
  return QStringLiteral(
      "SELECT Z.IDLOTE, Z.RGLOTE, Z.DESCRICAOLOTE, Z.QUANTIDADELIQUIDA, Z.CODLOCALIZACAO, Z.CODCAVALETE FROM "
      "ZLOTEPRDCOMPL Z WHERE Z.CODCOLIGADA = :CODCOLIGADA AND Z.IDLOTE IN (SELECT MAX(C.IDLOTE) FROM ZLOTEPRDCOMPL C "
      "JOIN TLOTEPRDLOC T ON T.CODCOLIGADA = C.CODCOLIGADA AND T.IDLOTE = C.IDLOTE JOIN VW_TIPOPRD2 K ON "
      "K.CODCOLIGADA = C.CODCOLIGADA AND K.IDLOTE = C.IDLOTE WHERE C.CODCOLIGADA = :COLIGADA AND T.CODLOC = :CODLOC "
      "AND T.CODFILIAL = :FILIAL AND K.TIPOPRD IN (2, 3) AND T.SALDOFISICO2 > 0 AND C.RGLOTE IS NOT NULL AND "
      "C.RGLOTE <> '' GROUP BY C.RGLOTE) ORDER BY Z.RGLOTE");
}

// ---------------------------------------------------------------------------

TEncerramentoInventario::TEncerramentoInventario(int CodColigada, const QString& CodInventario,
                                                 const QString& CodUsuario)
    : CodColigada(CodColigada), CodInventario(CodInventario), CodUsuario(CodUsuario)
{
  auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT CODFILIAL, CODLOC FROM ZINVENTARIO WHERE CODCOLIGADA = :COL AND CODINVENTARIO = :INV"),
                   {CodColigada, CodInventario});
  // Without the row there is no branch or place to compare with, so the object cannot be built for
  // an unknown count.
  if (q->IsEmpty())
    throw Exception(QStringLiteral("Inventário %1 não encontrado.").arg(CodInventario));
  CodFilial = q->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  CodLoc = q->FieldByName(QStringLiteral("CODLOC"))->AsString();
}

// Must run before Grava, which sends the movements with these two types. Both are required even if
// only one list turns out to have slabs, and a value of blanks counts as missing after the trim.
void TEncerramentoInventario::LeTipos()
{
  TipoEntrada =
      ExecSQLValor(QStringLiteral("SELECT TMVENTRADAINVENTARIO FROM zPAR(nolock) WHERE CODCOLIGADA=:coligada"),
                   {CodColigada}, QString())
          .toString()
          .trimmed();
  TipoSaida = ExecSQLValor(QStringLiteral("SELECT TMVSAIDAINVENTARIO FROM zPAR(nolock) WHERE CODCOLIGADA=:coligada"),
                           {CodColigada}, QString())
                  .toString()
                  .trimmed();
  if (TipoEntrada.isEmpty() || TipoSaida.isEmpty())
    throw Exception(QStringLiteral("Configure os Movimentos do Acerto do Inventário dentro do ERP !"));
}

// Asks the physical balance of the lot at the branch and place of this count; what the lot has
// elsewhere does not enter.
double TEncerramentoInventario::Saldo(int IdLote) const
{
  return ExecSQLValor(QStringLiteral("SELECT SALDOFISICO2 FROM TLOTEPRDLOC(NOLOCK) WHERE IDLOTE=:IDLOTE  AND  "
                                     "CODFILIAL=:FILIAL AND CODLOC=:LOC AND CODCOLIGADA=:COL"),
                      {IdLote, CodFilial, CodLoc, CodColigada}, 0)
      .toDouble();
}

// Starts its list and log afresh, so it can be run again. Products are read first, then the slabs
// of each one, and a slab is kept only when its balance is zero.
void TEncerramentoInventario::ApuraEntradas(TQXSProgress* Progresso)
{
  Entradas.clear();
  LogEntradas = QStringLiteral("Iniciando Rotina de Acerto Positivo de Inventário de Chapas (Código de Barras) ") +
                InAgora() + u'\n' +
                QStringLiteral(
                    "Aviso ==> Chapas com saldo zero mas bipadas, serão ajustadas com movimento de entrada | "
                    "Chapas com saldo, seja  positivo ou negativo, não serão ajustadas.\n");
  if (Progresso)
    Progresso->SetMessage(QStringLiteral("Buscando Estoque do Sistema ..."));
  QList<int> produtos;
  ForEachSQLRecord(QStringLiteral("SELECT L.IDPRD FROM ZINVENTARIOBC B JOIN TLOTEPRD L ON L.CODCOLIGADA = "
                                  "B.CODCOLIGADA AND L.IDLOTE = B.IDLOTE WHERE B.CODINVENTARIO = :INVN AND "
                                  "B.CODCOLIGADA = :COL GROUP BY L.IDPRD ORDER BY L.IDPRD"),
                   {CodInventario, CodColigada}, [&](TDataSet* D) { produtos << D->Fields(0)->AsInteger(); });
  if (Progresso)
    Progresso->SetMax(produtos.size());
  int seq = 1;
  for (int prd : produtos) {
    LogEntradas += QStringLiteral("Verificando o Produto Identificador: ") + QString::number(prd) +
                   QStringLiteral(" ************* \n");
    // The item starts without slabs and joins Entradas only if it gains some, so the request holds
    // no line with quantity 0.
    TItemInventario item{seq, prd, {}};
    QList<TLida> lidas;
    // a lot read more than once, even under other codes, enters once
    ForEachSQLRecord(
        QStringLiteral(
            "SELECT L.IDLOTE, MIN(B.CODIGOLIDO) CODIGOLIDO, MIN(Z.QUANTIDADELIQUIDA) M2 FROM ZINVENTARIOBC B "
            "JOIN TLOTEPRD L ON L.CODCOLIGADA = B.CODCOLIGADA AND L.IDLOTE = B.IDLOTE JOIN ZLOTEPRDCOMPL Z "
            "ON Z.CODCOLIGADA = L.CODCOLIGADA AND Z.IDLOTE = L.IDLOTE WHERE B.CODINVENTARIO = :INVN AND "
            "B.CODCOLIGADA = :COL AND L.IDPRD = :IDPRD GROUP BY L.IDLOTE ORDER BY L.IDLOTE"),
        {CodInventario, CodColigada, prd}, [&](TDataSet* D) {
          // The rows are gathered first and the balances asked afterwards, so no balance query
          // runs while this one is still being read.
          lidas << TLida{D->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(),
                         D->FieldByName(QStringLiteral("CODIGOLIDO"))->AsString(),
                         D->FieldByName(QStringLiteral("M2"))->AsFloat()};
        });
    for (const TLida& l : lidas) {
      if (Progresso)
        Progresso->SetMessage(QStringLiteral("Analisando Informações da Chapa: ") + l.Codigo);
      // The tolerance absorbs rounding in the stored balance: 0.00004 counts as zero, while 0.01
      // or -2 leaves the slab out. The quantity entered is the slab's net measure, since the
      // system holds no balance to take it from.
      if (std::abs(Saldo(l.IdLote)) < 0.00005)
        item.Chapas << TChapaInventario{l.IdLote, l.M2};
    }
    if (!item.Chapas.isEmpty())
      Entradas << item;
    // The number advances for products without slabs too. With three products and nothing to enter
    // for the second, the items carry 1 and 3.
    ++seq;
    if (Progresso)
      Progresso->SetPosition(1);
  }
  if (Entradas.isEmpty())
    LogEntradas += QStringLiteral("Nenhuma chapa encontrada no inventário mas sem saldo no sistema\n\n");
}

// The mirror of ApuraEntradas, starting from the stock instead of the readings. A slab counts as
// read when its lot has a row in ZINVENTARIOBC for this count, so a count without readings lists
// every slab with balance in the place.
void TEncerramentoInventario::ApuraSaidas(TQXSProgress* Progresso)
{
  Saidas.clear();
  LogSaidas = QStringLiteral("Iniciando Rotina de Acerto Negativo de Inventário de Chapas (Código de Barras) ") +
              InAgora() + u'\n' +
              QStringLiteral(
                  "Aviso ==> Chapas com saldo mas que não foram encontradas no inventário, serão baixadas "
                  "via movimento de ajusta negativo\n");
  QList<int> produtos;
  ForEachSQLRecord(QStringLiteral("SELECT T.IDPRD ") + QLatin1String(kInChapaComSaldo) +
                       QStringLiteral(" GROUP BY T.IDPRD ORDER BY T.IDPRD"),
                   {CodColigada, CodFilial, CodLoc, CodInventario},
                   [&](TDataSet* D) { produtos << D->Fields(0)->AsInteger(); });
  if (Progresso)
    Progresso->SetMax(produtos.size());
  int seq = 1;
  for (int prd : produtos) {
    LogSaidas += QStringLiteral("Verificando o Produto Identificador: ") + QString::number(prd) +
                 QStringLiteral(" ************* \n");
    TItemInventario item{seq, prd, {}};
    QList<TLida> lidas;
    ForEachSQLRecord(QStringLiteral("SELECT T.IDLOTE, Z.RGLOTE ") + QLatin1String(kInChapaComSaldo) +
                         QStringLiteral(" AND T.IDPRD = :IDPRD ORDER BY T.IDLOTE"),
                     {CodColigada, CodFilial, CodLoc, CodInventario, prd}, [&](TDataSet* D) {
                       // The measure stays 0 here because exits do not use it.
                       lidas << TLida{D->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(),
                                      D->FieldByName(QStringLiteral("RGLOTE"))->AsString(), 0};
                     });
    for (const TLida& l : lidas) {
      if (Progresso)
        Progresso->SetMessage(QStringLiteral("Analisando Informações da Chapa: ") + l.Codigo);
      // The whole balance leaves, so the movement is for what the system holds and not for the
      // slab's net measure.
      item.Chapas << TChapaInventario{l.IdLote, Saldo(l.IdLote)};
    }
    if (!item.Chapas.isEmpty())
      Saidas << item;
    ++seq;
    if (Progresso)
      Progresso->SetPosition(1);
  }
}

// Needs LeTipos and both lists ready. A list without items sends no movement, so a count that
// matches the stock is simply closed.
void TEncerramentoInventario::Grava()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // The date is taken once, so both movements carry the same day even if midnight passes between
  // them.
  const QDate hoje = QDate::currentDate();
  // Sends one list and returns the id of the movement. The answer is stored before it is examined,
  // so it is kept for the user even when it turns out to be an error.
  const auto envia = [&](const QString& Tipo, const QList<TItemInventario>& Itens, bool Saida) {
    const QString r =
        ArmazenaMovimento(RequisicaoInventario(CodColigada, CodUsuario, Tipo, CodFilial, CodLoc, Itens, Saida, hoje),
                          CodUsuario);
    WriteHostedResult(ArquivoRetornoMovimento(CodUsuario), r);
    // A good answer is a short id; a longer text is taken as an error message and thrown, which
    // takes control to the rollback below.
    if (r.size() > 11)
      throw Exception(QStringLiteral("Ws") + r);
    return r.left(10);
  };
  db->StartTransaction();
  try {
    if (!Entradas.isEmpty())
      IdMovEntrada = envia(TipoEntrada, Entradas, false);
    if (!Saidas.isEmpty())
      IdMovSaida = envia(TipoSaida, Saidas, true);
    // The test for a null DATAFECHAMENTO is what stops a count from being closed twice: if another
    // user closed it meanwhile, no row changes, the result is not 1 and the exception undoes this
    // transaction.
    if (ExecSQLCommand(QStringLiteral("UPDATE ZINVENTARIO SET DATAFECHAMENTO=GETDATE(), USUARIOFECHAMENTO=:USER "
                                      "WHERE CODINVENTARIO=:COD AND CODCOLIGADA=:CODCOL AND DATAFECHAMENTO IS NULL"),
                       {CodUsuario, CodInventario, CodColigada}) != 1)
      throw Exception(QStringLiteral("O Inventário Selecionado já Está Encerrado !"));
    db->Commit();
  } catch (...) {
    // The ids are cleared so that nobody reads the number of a movement whose closing failed.
    IdMovEntrada.clear();
    IdMovSaida.clear();
    if (db->InTransaction())
      db->Rollback();
    throw;
  }
  // The ids enter the logs after the commit, so a log does not show a movement from a failed
  // attempt.
  if (!IdMovEntrada.isEmpty())
    LogEntradas += QStringLiteral("IDMOV ENTRADA: ") + IdMovEntrada + QStringLiteral("\n\n");
  if (!IdMovSaida.isEmpty())
    LogSaidas += QStringLiteral("IDMOV BAIXA: ") + IdMovSaida + u'\n';
}

// Called after Grava to have the movement ids in the text. The names carry the user code, so users
// do not overwrite each other's logs, while a new run replaces the user's own.
void TEncerramentoInventario::GravaLogs() const
{
  InGravaArquivo(QStringLiteral("LogInvChapasEntradas_") + CodUsuario + QStringLiteral(".TXT"), LogEntradas);
  InGravaArquivo(QStringLiteral("LogInvChapasBaixa_") + CodUsuario + QStringLiteral(".TXT"), LogSaidas);
}

// ---------------------------------------------------------------------------

TdmInventarioChapas::TdmInventarioChapas(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmInventarioChapas"));
  qInventario =
      RochaConsulta(this, "qInventario",
                    QStringLiteral("SELECT * FROM ZINVENTARIO (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA"), true);
  qInventario->SetCachedUpdates(true);
  updInventario = new TUpdateSQL(this);
  updInventario->setObjectName(QStringLiteral("updInventario"));
  updInventario->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZINVENTARIO (CODCOLIGADA, CODFILIAL, CODLOC, IDINVENTARIO, DATAABERTURA, USUARIOABERTURA, "
      "DATAFECHAMENTO, USUARIOFECHAMENTO, IDMOVENTRADA, IDMOVSAIDA, CHAPASLIDAS, CHAPASESTOQUE, CODINVENTARIO) VALUES "
      "(:CODCOLIGADA, :CODFILIAL, :CODLOC, :IDINVENTARIO, :DATAABERTURA, :USUARIOABERTURA, :DATAFECHAMENTO, "
      ":USUARIOFECHAMENTO, :IDMOVENTRADA, :IDMOVSAIDA, :CHAPASLIDAS, :CHAPASESTOQUE, :CODINVENTARIO)")};
  // The key columns are also in the SET list, so the row must be found by the OLD_ values it was
  // read with.
  updInventario->ModifySQL = QStringList{QStringLiteral(
      "UPDATE ZINVENTARIO SET CODCOLIGADA = :CODCOLIGADA, CODFILIAL = :CODFILIAL, CODLOC = :CODLOC, IDINVENTARIO = "
      ":IDINVENTARIO, DATAABERTURA = :DATAABERTURA, USUARIOABERTURA = :USUARIOABERTURA, DATAFECHAMENTO = "
      ":DATAFECHAMENTO, USUARIOFECHAMENTO = :USUARIOFECHAMENTO, IDMOVENTRADA = :IDMOVENTRADA, IDMOVSAIDA = "
      ":IDMOVSAIDA, CHAPASLIDAS = :CHAPASLIDAS, CHAPASESTOQUE = :CHAPASESTOQUE, CODINVENTARIO = :CODINVENTARIO WHERE "
      "CODCOLIGADA = :OLD_CODCOLIGADA AND CODINVENTARIO = :OLD_CODINVENTARIO")};
  updInventario->DeleteSQL = QStringList{QStringLiteral(
      "DELETE FROM ZINVENTARIO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODINVENTARIO = :OLD_CODINVENTARIO")};
  qInventario->SetUpdateObject(updInventario);
  // A new count records the session's company and user and the server's time; the closing columns
  // are filled later by Grava.
  qInventario->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("DATAABERTURA"))->SetAsDateTime(GetServerNow());
    D->FieldByName(QStringLiteral("USUARIOABERTURA"))->SetAsString(QXSApplication()->GetCodUsuario());
  };
  // The query caches its updates, so without this step a post or delete would stay in memory.
  // Applying it from AfterPost and AfterDelete writes each change at once.
  const auto aplica = [this](TDataSet*) {
    if (qInventario->UpdatesPending())
      qInventario->Database()->ApplyUpdates({qInventario});
  };
  qInventario->AfterPost = aplica;
  qInventario->AfterDelete = aplica;

  qItens = RochaConsulta(this, "qItens",
                         QStringLiteral("SELECT * FROM ZITENSINVENTARIO (NOLOCK) WHERE IDINVENTARIO = :IDINVENTARIO "
                                        "AND CODCOLIGADA = :CODCOLIGADA"),
                         false);
  qItens->RequestLive = false;
  // Keeps the items in step with the current count. The handler reaches qLidas and qEstoque, which
  // are assigned further down, so qInventario must not be opened before the constructor ends.
  qInventario->AfterScroll = [this](TDataSet* D) {
    qItens->Close();
    qItens->ParamByName(QStringLiteral("IDINVENTARIO"))
        ->SetAsInteger(D->FieldByName(QStringLiteral("IDINVENTARIO"))->AsInteger());
    qItens->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    qItens->Open();
    // the lists of another count are not shown under this one
    qLidas->Close();
    qEstoque->Close();
  };

  qLidas = RochaConsulta(
      this, "qLidas",
      QStringLiteral("SELECT B.CODCOLIGADA, B.CODUSUARIO, B.DATAHORALEITURA, B.CODIGOLIDO, B.CODLOCALIZACAO, "
                     "B.CODCAVALETE, B.CODINVENTARIO, B.IDLOTE, Z.QUANTIDADELIQUIDA M2, L.IDPRD FROM ZINVENTARIOBC B "
                     "JOIN TLOTEPRD L ON L.CODCOLIGADA = B.CODCOLIGADA AND L.IDLOTE = B.IDLOTE JOIN ZLOTEPRDCOMPL Z ON "
                     "Z.CODCOLIGADA = B.CODCOLIGADA AND Z.IDLOTE = B.IDLOTE WHERE B.CODINVENTARIO = :INVENTAIO AND "
                     "B.CODCOLIGADA = :COLIGADA ORDER BY B.DATAHORALEITURA, B.CODIGOLIDO"),
      false);
  qLidas->RequestLive = false;
  qEstoque = RochaConsulta(this, "qEstoque", SqlEstoqueInventario(), false);
  qEstoque->RequestLive = false;
  dmInventarioChapas = this;
}

TdmInventarioChapas::~TdmInventarioChapas()
{
  // Clears the global only when it points to this object, so that GaranteInventarioChapas can
  // create a new module afterwards.
  if (dmInventarioChapas == this)
    dmInventarioChapas = nullptr;
}

// Leaves an open query as it is, so the current count stays selected when several screens call
// this.
void TdmInventarioChapas::Abre()
{
  if (!qInventario->Active())
    qInventario->Open();
}

// Needs qInventario open on the wanted count. Call it again to see new readings, as the list is a
// snapshot taken when the query opens.
void TdmInventarioChapas::AtualizaLidas()
{
  qLidas->Close();
  qLidas->ParamByName(QStringLiteral("INVENTAIO"))
      ->SetAsString(qInventario->FieldByName(QStringLiteral("CODINVENTARIO"))->AsString());
  qLidas->ParamByName(QStringLiteral("COLIGADA"))->SetAsInteger(CurrentCodColigada());
  qLidas->Open();
}

void TdmInventarioChapas::AtualizaEstoque()
{
  qEstoque->Close();
  const int coligada = CurrentCodColigada();
  // The outer query and the inner one each have their own company parameter; setting just one
  // would leave the lots and their details out of step.
  qEstoque->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
  qEstoque->ParamByName(QStringLiteral("COLIGADA"))->SetAsInteger(coligada);
  qEstoque->ParamByName(QStringLiteral("CODLOC"))
      ->SetAsString(qInventario->FieldByName(QStringLiteral("CODLOC"))->AsString());
  qEstoque->ParamByName(QStringLiteral("FILIAL"))
      ->SetAsInteger(qInventario->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger());
  qEstoque->Open();
}

// The constructor sets the global pointer, so the result of new needs no keeping. Owner matters
// only on the call that creates the module; later calls get the existing one whatever they pass.
TdmInventarioChapas* GaranteInventarioChapas(QObject* Owner)
{
  if (!dmInventarioChapas)
    new TdmInventarioChapas(Owner);
  return dmInventarioChapas;
}
