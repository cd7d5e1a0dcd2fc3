// Rows a movement created by program carries besides header and items: complements, lots,
// serial numbers, transport and the notes of a freight bill.
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDefaultsMov.h"
#include "MDParametros.h"
#include "MDPrecosItem.h"
#include "MDPrepare.h"
#include "MDuMovUtil.h"
#include "QXSAutoInc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"

using namespace regmov;

namespace {

// The columns of a table, upper case.
QStringList ColunasTabela(const QString& Tabela)
{
  // The query's condition is never true, so no row is fetched; the result set still describes the
  // columns, which is all that is needed. Each call asks the database again, since nothing is kept
  // between calls.
  QStringList r;
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabela), {});
  for (int i = 0; i < q->FieldCount(); ++i)
    r << q->Fields(i)->FieldName.toUpper();
  return r;
}

// The caller's names that the table has, with their values; an unknown name is refused.
void NomesDaTabela(const QString& Tabela, const QString& Campos, const QVariantList& Valores, QStringList& Nomes,
                   QVariantList& Dados, bool SoPreenchidos)
{
  // Names are compared in upper case after trimming, so " idmov" matches IDMOV. An unknown name
  // raises before the callers write anything, because they build their statement only after this
  // returns. The check also keeps text that is not a column name out of the SQL, where names are
  // pasted in rather than bound.
  const QStringList colunas = ColunasTabela(Tabela);
  const QStringList lista = Campos.split(u';');
  for (qsizetype i = 0; i < lista.size(); ++i) {
    const QString nome = lista.at(i).trimmed().toUpper();
    // A blank name is skipped but still uses up its position: with "A;;B" and the values 1, 2, 3,
    // column B receives 3.
    if (nome.isEmpty())
      continue;
    if (!colunas.contains(nome))
      throw Exception(QStringLiteral("O campo %1 não pertence à tabela %2.").arg(nome, Tabela));
    // Values pair with names by position, and a list shorter than the names leaves the rest as not
    // given. An empty string becomes not given as well, so text columns are not filled with ''.
    QVariant v = i < Valores.size() ? Valores.at(i) : QVariant();
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
      v = QVariant();
    // With SoPreenchidos the column drops out of both lists, which must stay the same length
    // because the callers bind them side by side.
    if (SoPreenchidos && (!v.isValid() || v.isNull()))
      continue;
    Nomes << nome;
    Dados << (v.isValid() ? v : QVariant());
  }
}

// Writes the given columns into the row identified by Chaves, updating it when it exists and
// inserting it otherwise. Chaves and ValoresChave must be in the same order. Blank and null values
// were dropped by NomesDaTabela, so this path can fill or replace a column but not empty one.
void InsereComplemento(const QString& Tabela, const QStringList& Chaves, const QVariantList& ValoresChave,
                       const QString& Campos, const QVariantList& Valores)
{
  QStringList nomes;
  QVariantList dados;
  NomesDaTabela(Tabela, Campos, Valores, nomes, dados, true);
  // With no filled column there is nothing to store, and no row holding just the key is created.
  if (nomes.isEmpty())
    return;
  QStringList onde;
  for (const QString& c : Chaves)
    onde << c + QStringLiteral(" = :") + c;
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Tabela, onde.join(QStringLiteral(" AND "))),
                ValoresChave)) {
    QStringList sets;
    for (const QString& n : nomes)
      sets << n + QStringLiteral("=:") + n;
    // The lists of values follow the order in which the parameters appear in the text: SET comes
    // before WHERE here, so the data precede the key. The INSERT below names the key columns first
    // and therefore joins the two lists the other way round.
    ExecSQLCommand(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Tabela, sets.join(u','), onde.join(QStringLiteral(" AND "))),
        dados + ValoresChave);
    return;
  }
  // The format text supplies the first colon and the join the others: IDMOV and X give "(IDMOV, X)
  // VALUES (:IDMOV, :X)".
  const QStringList colunas = Chaves + nomes;
  ExecSQLCommand(QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                     .arg(Tabela, colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))),
                 ValoresChave + dados);
}

// One row of a table from the caller's names, beside the values the routine sets; unset
// columns stay NULL.
void InsereLinha(const QString& Tabela, const QStringList& Fixos, const QVariantList& ValoresFixos,
                 const QString& Campos, const QVariantList& Valores)
{
  QStringList nomes;
  QVariantList dados;
  NomesDaTabela(Tabela, Campos, Valores, nomes, dados, true);
  // The routine's own values win over the caller's for the same column, which would otherwise be
  // named twice in the INSERT. Going backwards keeps the indexes still to be visited valid after a
  // removal, and both lists lose the same position so that names and values stay paired.
  for (qsizetype i = nomes.size() - 1; i >= 0; --i)
    if (Fixos.contains(nomes.at(i))) {
      nomes.removeAt(i);
      dados.removeAt(i);
    }
  const QStringList colunas = Fixos + nomes;
  // Unlike InsereComplemento, this inserts without looking for an existing row, and does so even
  // when the caller gave no columns.
  ExecSQLCommand(QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                     .arg(Tabela, colunas.join(QStringLiteral(", ")), colunas.join(QStringLiteral(", :"))),
                 ValoresFixos + dados);
}

// Just the date part is compared, so 30/12/1899 14:00 also becomes NULL, while 31/12/1899 is kept.
// The null carries the date-time type, so the parameter is still bound as a date.
QVariant DataOuNulo(const QDateTime& D)
{
  // day 0 or earlier is no date
  return D.isValid() && D.date() > QDate(1899, 12, 30) ? QVariant(D) : QVariant(QMetaType(QMetaType::QDateTime));
}

// The type is the one the preparation module currently holds, not one derived from the movement's
// row. Callers that do not set it themselves depend on an earlier SetTipoMovimento.
TTMV* TipoLinhas()
{
  TTMV* t = dmPrepareExigido()->TipoMovimento();
  if (!t)
    throw Exception(QStringLiteral("Tipo de movimento não informado."));
  return t;
}

// True as soon as one of the fields EFEITOSALDOA1 to EFEITOSALDOA10 holds 'A'; the other effects
// of the type do not matter.
bool AumentaSaldo(TTMV* Tipo)
{
  for (int i = 1; i <= 10; ++i)
    if (Tipo->Campo(QStringLiteral("EFEITOSALDOA") + QString::number(i))->GetAsChar() == u'A')
      return true;
  return false;
}

}  // namespace

void InsereComplementoMov(int IdMov, const QString& Campos, const QVariantList& Valores)
{
  InsereComplemento(QStringLiteral("TMOVCOMPL"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")},
                    {CurrentCodColigada(), IdMov}, Campos, Valores);
}

// An item whose insert also wrote its complement already has a key row in TITMMOVCOMPL, so filled
// columns given here reach it through the UPDATE branch.
void InsereComplementoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores)
{
  InsereComplemento(QStringLiteral("TITMMOVCOMPL"),
                    {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV")},
                    {CurrentCodColigada(), IdMov, NSeqItmMov}, Campos, Valores);
}

// Every check comes before the lot's id is drawn, so a refused lot uses no number of the sequence.
// Returns the new IDLOTE.
int CriaLoteProduto(int IdPrd, int IdStatus, const QString& NumLote, const QString& NumLoteFabricante,
                    const QDateTime& DataValidade, const QDateTime& DataFabricacao, const QDateTime& DataEntrada)
{
  if (!PrdControladoPorLote(IdPrd))
    throw Exception(QStringLiteral("Produto não é controlado por lote."));
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM TSTATUSLOTEPRD WHERE IDSTATUS=:1"), {IdStatus}))
    throw Exception(
        QStringLiteral("Não foi possível criar o lote número %1, status para o lote não cadastrado.").arg(NumLote));
  const QVariant validade = DataOuNulo(DataValidade), fabricacao = DataOuNulo(DataFabricacao),
                 entrada = DataOuNulo(DataEntrada);
  // With an entry date, manufacture <= entry <= validity is required, which already puts
  // manufacture before validity; those two are compared directly just when the entry date is
  // absent. Equal dates pass, and a missing date drops its own comparison. Made on 1 March and
  // valid until 4 March, a lot entered on 5 March is refused. The times of day count too.
  if (!entrada.isNull()) {
    if ((!fabricacao.isNull() && entrada.toDateTime() < fabricacao.toDateTime()) ||
        (!validade.isNull() && entrada.toDateTime() > validade.toDateTime()))
      throw Exception(
          QStringLiteral("\"Data de Entrada\" do lote não pode ser menor que a \"Data de Fabricação\" ou "
                         "maior que a \"Data de Validade\"."));
  } else if (!fabricacao.isNull() && !validade.isNull() && fabricacao.toDateTime() > validade.toDateTime())
    throw Exception(QStringLiteral("\"Data de Fabricação\" do lote não pode ser maior que a \"Data de Validade\"."));
  // The trimmed number is the one checked and stored, so a number made of spaces is refused as
  // empty.
  const QString numero = NumLote.trimmed();
  if (numero.isEmpty())
    throw Exception(QStringLiteral("Número do lote inválido."));
  const int coligada = CurrentCodColigada();
  const int idLote = QXSAutoInc()->NextValueColigada(coligada, QStringLiteral("IDLOTEPRD"), QStringLiteral("T"));
  ExecSQLCommand(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDSTATUS, IDPRD, NUMLOTE, "
                                "NUMLOTEFABRICANTE, DATAVALIDADE, DATAFABRICACAO, DATAENTRADA) VALUES (:1, :2, :3, :4, "
                                ":5, :6, :7, :8, :9)"),
                 {coligada, idLote, IdStatus, IdPrd, numero,
                  NumLoteFabricante.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(NumLoteFabricante),
                  validade, fabricacao, entrada});
  return idLote;
}

// Adds Quantidade to what the item already holds of the lot, once the lot passes the blocking,
// supplier and minimum validity checks. The type must already be set in the module, since
// TipoLinhas raises without one.
void InsereLoteItem(int IdMov, int NSeqItmMov, int IdLote, int IdPrd, Currency Quantidade)
{
  TTMV* tipo = TipoLinhas();
  const int coligada = CurrentCodColigada();
  std::unique_ptr<TQXSQuery> lote =
      OpenSQLQuery(QStringLiteral(
                       "SELECT NUMLOTE, DATAENTRADA, DATAVALIDADE, CODCOLCFO, CODCFO FROM TLOTEPRD WHERE CODCOLIGADA = "
                       ":1 AND IDLOTE = :2"),
                   {coligada, IdLote});
  if (lote->IsEmpty())
    throw Exception(QStringLiteral("Lote informado na geração do item de movimento inválido."));
  std::unique_ptr<TQXSQuery> mov =
      OpenSQLQuery(QStringLiteral(
                       "SELECT DATAMOVIMENTO, CODCOLCFO, CODCFO FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                   {coligada, IdMov});
  const QString numero = lote->FieldByName(QStringLiteral("NUMLOTE"))->AsString();
  if (LoteBloqueado(IdLote))
    throw Exception(QStringLiteral("Lote %1 bloqueado.").arg(numero));
  const QString cfoLote = lote->FieldByName(QStringLiteral("CODCFO"))->AsString();
  // An empty code on either side turns the supplier check off: a lot without a supplier suits any
  // movement, and a movement row that was not found leaves nothing to compare.
  const QString cfoMov = mov->IsEmpty() ? QString() : mov->FieldByName(QStringLiteral("CODCFO"))->AsString();
  // The supplier is the pair CODCOLCFO and CODCFO, so the same CODCFO under another CODCOLCFO
  // counts as a different supplier and is refused.
  if (InteiroTipo(tipo, QStringLiteral("CONSISTECFOLOTEMOV")) == 1 && !cfoLote.isEmpty() && !cfoMov.isEmpty() &&
      (cfoLote != cfoMov || lote->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger() !=
                                mov->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger()))
    throw Exception(QStringLiteral("Lote %1 é específico para o fornecedor %2.").arg(numero, cfoLote));
  TCacheProdutoItem* prd = GetProdutoCache(IdPrd);
  // Minimum validity matters just for types that increase a balance; other types may still move a
  // lot close to its end. A lot without a validity date, or a product whose minimum is zero, is
  // not checked.
  if (AumentaSaldo(tipo) && !lote->FieldByName(QStringLiteral("DATAVALIDADE"))->IsNull() && prd &&
      prd->ValidadeMinima > 0 && !mov->IsEmpty()) {
    // Whole days from the movement's date to the lot's validity, ignoring times. From 10 May to 30
    // May gives 20: a minimum of 20 passes and 21 is refused. A lot already expired at the
    // movement's date gives a negative count and fails any positive minimum.
    const qint64 dias = mov->FieldByName(QStringLiteral("DATAMOVIMENTO"))
                            ->AsDateTime()
                            .date()
                            .daysTo(lote->FieldByName(QStringLiteral("DATAVALIDADE"))->AsDateTime().date());
    if (prd->ValidadeMinima > dias)
      throw Exception(QStringLiteral("Validade do lote %1 não atende validade mínima do produto.").arg(numero));
  }
  // quantities add with their signs; a lot never holds less than nothing
  const QVariant atual = ExecSQLValor(QStringLiteral("SELECT QUANTIDADE2 FROM TITMLOTEPRD WHERE CODCOLIGADA=:1 AND "
                                                     "IDMOV=:2 AND NSEQITMMOV=:3 AND IDLOTE=:4"),
                                      {coligada, IdMov, NSeqItmMov, IdLote}, QVariant());
  // Without a stored quantity the sum starts at 0. With 5 stored, -3 leaves 2 and -6 is refused. A
  // total of exactly 0 is accepted and its row stays in the table.
  const Currency total = (atual.isNull() ? Currency(0) : Currency(atual.toDouble())) + Quantidade;
  if (total < Currency(0))
    throw Exception(QStringLiteral("A quantidade do lote %1 no item não pode ser negativa.").arg(numero));
  // Both columns receive the new total, so QUANTIDADEARECEBER is replaced rather than increased by
  // the same amount.
  if (!atual.isNull())
    ExecSQLCommand(QStringLiteral("UPDATE TITMLOTEPRD SET QUANTIDADE2=:1, QUANTIDADEARECEBER=:2 WHERE CODCOLIGADA=:3 "
                                  "AND IDMOV=:4 AND NSEQITMMOV=:5 AND IDLOTE=:6"),
                   {total.ToDouble(), total.ToDouble(), coligada, IdMov, NSeqItmMov, IdLote});
  else
    ExecSQLCommand(QStringLiteral("INSERT INTO TITMLOTEPRD(CODCOLIGADA,IDMOV,NSEQITMMOV,IDLOTE,QUANTIDADE2,"
                                  "QUANTIDADEARECEBER) VALUES(:1,:2,:3,:4,:5,:6)"),
                   {coligada, IdMov, NSeqItmMov, IdLote, total.ToDouble(), total.ToDouble()});
}

// Takes IdPrd before IdLote, the reverse of InsereLoteItem. Both are int, so a swapped call would
// compile without complaint.
void InsereLoteItemSeControlado(int IdMov, int NSeqItmMov, int IdPrd, int IdLote, Currency Quantidade)
{
  if (PrdControladoPorLote(IdPrd))
    InsereLoteItem(IdMov, NSeqItmMov, IdLote, IdPrd, Quantidade);
}

void InsereNumSerieItem(int IdMov, int NSeqItmMov, int IdPrd, const QString& CodTmv, const QString& NumSerie)
{
  TfdmPrepare* m = dmPrepareExigido();
  // This replaces the type held by the module, and later calls that go through TipoLinhas see the
  // new one.
  m->SetTipoMovimento(CodTmv);
  if (InteiroTipo(m->TipoMovimento(), QStringLiteral("ACEITANUMSERIE")) == 0)
    throw Exception(QStringLiteral("Tipo de movimento %1 não aceita número de série.").arg(CodTmv));
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM TITMMOV WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND NSEQITMMOV=:3"),
                 {CurrentCodColigada(), IdMov, NSeqItmMov}))
    throw Exception(
        QStringLiteral("Erro ao inserir número de série %1 no movimento: Item de movimento não existe!").arg(NumSerie));
  Q_UNUSED(IdPrd);
  // the serial numbers' service comes with their module
  throw Exception(QStringLiteral("Serviço de números de série do estoque não disponível."));
}

void ReservaNumSerieLote(int, const QString&, int)
{
  throw Exception(QStringLiteral("Serviço de números de série do estoque não disponível."));
}

int InsereItemComLote(const QString& CodTmv, int IdMov, int IdPrd, int NSeqItmMov, const QString& Grade,
                      int PosicaoGrade, Currency Quantidade, const QString& Campos, const QVariantList& Valores,
                      bool GeraTributos, const QString& NumLote, const QString& NumLoteFabricante,
                      Currency QuantidadeLote, const QDateTime& DataFabricacao, const QDateTime& DataValidade,
                      const QDateTime& DataEntrada, int IdStatus, const QStringList& NumerosSerie, int IdLote)
{
  // The item comes first for two reasons: this call sets the type that TipoLinhas reads next, and
  // it decides the item's number. The returned nseq can differ from NSeqItmMov, for example when 0
  // was passed and the quantity was added to an existing item of the same product.
  const int nseq = InsereItemMovimentoGrade(CodTmv, IdMov, IdPrd, Grade, PosicaoGrade, Quantidade, Campos, Valores,
                                            GeraTributos, NSeqItmMov);
  TTMV* tipo = TipoLinhas();
  // Lot control must be on for both the type and the product; otherwise the lot arguments are
  // ignored and the item stands alone.
  if (!tipo->ControlaLote() || !PrdControladoPorLote(IdPrd))
    return nseq;
  int lote = IdLote;
  // -1 asks for the lot to be found by its number. A blank number, or a search that answers null,
  // ends as 0, the same as a caller passing no lot.
  if (lote == -1) {
    const QVariant v = NumLote.trimmed().isEmpty() ? QVariant() : IdLotePorNumero(IdPrd, NumLote);
    lote = v.isNull() ? 0 : v.toInt();
  }
  if (lote <= 0) {
    // Just types whose key starts with '1' may create a missing lot: a key such as "1.2.01" goes
    // on to CriaLoteProduto, while "2.1.05" needs a lot that exists.
    if (!tipo->Chave().startsWith(u'1'))
      throw Exception(QStringLiteral("Lote informado na geração do item de movimento inválido."));
    lote = CriaLoteProduto(IdPrd, IdStatus, NumLote, NumLoteFabricante, DataValidade, DataFabricacao, DataEntrada);
  }
  for (const QString& n : NumerosSerie)
    ReservaNumSerieLote(IdPrd, n, lote);
  // QuantidadeLote is independent of the item's Quantidade, so an item can be spread over several
  // lots, each with its own share.
  InsereLoteItem(IdMov, nseq, lote, IdPrd, QuantidadeLote);
  return nseq;
}

int InsereLoteNumSerieItem(const QString& CodTmv, int IdMov, int IdPrd, int NSeqItmMov, int IdLote,
                           Currency QuantidadeLote, const QStringList& NumerosSerie)
{
  // The lot part relies on the type already held by the module; CodTmv serves just the serial
  // numbers below. An IdLote of 0 means that no lot is given.
  TTMV* tipo = TipoLinhas();
  if (tipo->ControlaLote() && PrdControladoPorLote(IdPrd) && IdLote != 0)
    InsereLoteItem(IdMov, NSeqItmMov, IdLote, IdPrd, QuantidadeLote);
  for (const QString& n : NumerosSerie)
    InsereNumSerieItem(IdMov, NSeqItmMov, IdPrd, CodTmv, n);
  return 0;
}

int InsereTransporteMov(int IdMov, const QString& Campos, const QVariantList& Valores)
{
  dmPrepareExigido();
  // The key columns come from the arguments, so CODCOLIGADA or IDMOV in Campos is ignored. With no
  // other column filled, a row with just the key is written.
  InsereLinha(QStringLiteral("TMOVTRANSP"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")},
              {CurrentCodColigada(), IdMov}, Campos, Valores);
  return 0;
}

// IdMovCoberto chooses the form of the row. When it is not 0 the row holds the link to that
// movement, and Campos and Valores are not even checked for unknown names. When it is 0, the
// note's data come from the caller's columns.
int InsereNotaCtrc(int IdMov, int NumeroSeqNota, int IdMovCoberto, const QString& Campos, const QVariantList& Valores)
{
  dmPrepareExigido();
  // a note of a movement in the system carries no data of its own
  if (IdMovCoberto != 0)
    InsereLinha(QStringLiteral("TCTRC"),
                {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NUMEROSEQNOTA"),
                 QStringLiteral("IDMOVCOBERTO")},
                {CurrentCodColigada(), IdMov, NumeroSeqNota, IdMovCoberto}, QString(), {});
  else
    InsereLinha(QStringLiteral("TCTRC"),
                {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NUMEROSEQNOTA")},
                {CurrentCodColigada(), IdMov, NumeroSeqNota}, Campos, Valores);
  return 0;
}

int InsereCtrcMov(int IdMov, int QuantidadeNotas, Currency ValorNotas)
{
  dmPrepareExigido();
  // The apportioned value and count start at 0, with the totals of the notes beside them.
  ExecSQLCommand(QStringLiteral("INSERT INTO TCTRCMOV (CODCOLIGADA, IDMOV, VALORNOTAS, VALORRATEADO, QUANTIDADENOTAS, "
                                "QUANTIDADERATEADAS) VALUES (:1, :2, :3, 0, :4, 0)"),
                 {CurrentCodColigada(), IdMov, ValorNotas.ToDouble(), QuantidadeNotas});
  return 0;
}
