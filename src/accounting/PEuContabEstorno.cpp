// Reversal batches: the accounting of a cancelled financial document, already exported,
// undone by lines of an accounting batch (CLOTE, CLCTLOTE, CRATEIOLC).
#include "MDContabParam.h"
#include "PEDadosApp.h"
#include "PEuContab.h"
#include "PEuHistorico.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSRound.h"
#include "QXSSmartDataSet.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"

namespace {

// Writes the reversal of a financial document as lines of an accounting batch, swapping the sides
// of its original debit and credit rows. GravaLoteContabilFinanceiro creates a TEstorno per call,
// whose Executa settles the date and then, in one transaction, finds or creates the batch, writes
// the lines with their apportionments and updates the batch's total. Rows are assembled as values
// in a TBufferEstorno and inserted by statements that are built once and reused. Numbers come from
// counters; a TReservaNumerosEstorno held around several reversals makes them draw larger blocks,
// which they reach through a thread-local pointer.
QVariant EstornoCampo(TDataSet* D, const char* Campo)
{
  TField* f = D ? D->FindFieldLatin1(Campo) : nullptr;
  return f && !f->IsNull() ? f->Value() : QVariant();
}

// The time part is dropped. A null dataset, a missing column and a null value all give an invalid
// date, which callers take as no date.
QDate EstornoData(TDataSet* D, const char* Campo)
{
  TField* f = D ? D->FindFieldLatin1(Campo) : nullptr;
  return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}

}  // namespace

// The numbers drawn ahead for the reversals of one operation: per company and counter, the
// numbers from Proximo up to Fim (not included) are the transaction's and not taken yet.
struct TReservaNumerosEstorno::TDados {
  // Proximo equal to Fim means an empty block. A new block starts that way, so the first request
  // draws from the counter.
  struct TBloco {
    int Proximo = 0;
    int Fim = 0;
  };
  // How many reversals a block is sized for; at 1 or less no block is kept and each request goes
  // to the counter.
  int Vezes = 1;
  // Blocks are used while this is still the default connection and it is in a transaction;
  // otherwise the counter is drawn directly.
  TDatabase* Db = nullptr;
  QHash<QPair<int, QString>, TBloco> Blocos;
};

namespace {

using TBlocoEstorno = TReservaNumerosEstorno::TDados::TBloco;
// Borrowed from the reservation object now in force on this thread, which owns the data; null
// outside a reservation.
thread_local TReservaNumerosEstorno::TDados* ReservaEstorno = nullptr;

int EstornoSorteia(int Coligada, const QString& Contador, const QString& Tabela, const QString& Coluna, int Quantidade);

// The numbers of a block not taken go back to the counter, which still ends at the block.
void EstornoDevolve(int Coligada, const QString& Contador, TBlocoEstorno& Bloco)
{
  // The counter holds the last number drawn, Fim - 1. With Proximo 105 and Fim 110 it goes from
  // 109 back to 104, so 105 comes next. If another draw has moved it past 109, the condition
  // matches no row and the unused numbers remain a gap.
  if (Bloco.Proximo < Bloco.Fim)
    ExecSQLCommand(QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = :1 WHERE CODCOLIGADA = :2 AND CODSISTEMA = 'C' "
                                  "AND CODAUTOINC = :3 AND VALAUTOINC = :4"),
                   {Bloco.Proximo - 1, Coligada, Contador, Bloco.Fim - 1});
  // Emptied in either case, so the numbers given back cannot be handed out again from this block.
  Bloco = TBlocoEstorno();
}

// The first of Quantidade numbers in sequence for new rows: a counter drawn under its lock,
// never below the table's MAX + 1 (rows written by others without the counter); within a
// reservation, taken from its block.
int EstornoProximoNumero(int Coligada, const QString& Contador, const QString& Tabela, const QString& Coluna,
                         int Quantidade = 1)
{
  TReservaNumerosEstorno::TDados* reserva = ReservaEstorno;
  TDatabase* db = DefaultConnection();
  if (!reserva || reserva->Vezes <= 1 || !db || db != reserva->Db || !db->InTransaction())
    return EstornoSorteia(Coligada, Contador, Tabela, Coluna, Quantidade);
  TBlocoEstorno& bloco = reserva->Blocos[qMakePair(Coligada, Contador)];
  // With Vezes 10 and Quantidade 2, a first draw starting at 101 makes the block 101 to 120,
  // returns 101 and leaves Proximo at 103. A remainder too short for the request is given back
  // before the new draw, because the numbers of one request must be consecutive.
  if (bloco.Fim - bloco.Proximo < Quantidade) {
    EstornoDevolve(Coligada, Contador, bloco);
    const int n = Quantidade * reserva->Vezes;
    bloco.Proximo = EstornoSorteia(Coligada, Contador, Tabela, Coluna, n);
    bloco.Fim = bloco.Proximo + n;
  }
  const int v = bloco.Proximo;
  bloco.Proximo += Quantidade;
  return v;
}

int EstornoSorteia(int Coligada, const QString& Contador, const QString& Tabela, const QString& Coluna, int Quantidade)
{
  // inside the open transaction the counter row stays locked until it ends
  struct TExterna {
    // Keeps the flag of the shared counter object and restores it on every way out, including an
    // exception from the calls below.
    bool Antes = QXSAutoInc()->ExternalTransaction;
    ~TExterna() { QXSAutoInc()->ExternalTransaction = Antes; }
  } externa;
  if (TDatabase* db = DefaultConnection(); db && db->InTransaction())
    QXSAutoInc()->ExternalTransaction = true;
  int v = QXSAutoInc()->NextValuesFor(Coligada, QStringLiteral("C"), Contador, Quantidade);
  // Column and table names cannot be bound as parameters, so they are placed in the text; the
  // calls here pass literals for them. A company without rows counts as 0.
  const int maximo =
      ExecSQLValor(
          QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = :1").arg(Coluna, Tabela, QStringLiteral("CODCOLIGADA")),
          {Coligada}, 0)
          .toInt();
  // The counter lags behind the rows in the table. With maximo 50 and Quantidade 3, the call
  // passes 53; when 53 comes back, the first of the three numbers is 53 - 3 + 1 = 51.
  if (v <= maximo)
    v = QXSAutoInc()->NextValueEx(Coligada, QStringLiteral("C"), Contador, maximo + Quantidade) - Quantidade + 1;
  return v;
}

// The insert statements of a buffer, by the columns filled (one byte per field, 1 when filled).
using TTextosInsercao = QHash<QByteArray, QString>;

// Inserts a row into the table (its filled columns); the statement of each set of filled
// columns is written once.
void EstornoInsereValores(TDataSet* Buffer, const QList<QVariant>& Linha, const QString& Tabela,
                          TTextosInsercao& Textos)
{
  // Linha must hold one value per buffer field, in field order, because the position ties together
  // the value, the column name and the statement's key.
  const int n = Buffer->FieldCount();
  QByteArray forma(n, '\0');
  QVariantList valores;
  valores.reserve(n);
  for (int i = 0; i < n; ++i) {
    const QVariant& v = Linha.at(i);
    // A null column is left out of the statement, so the database applies the column's default to
    // it, if there is one.
    if (!v.isValid() || v.isNull())
      continue;
    forma[i] = 1;
    valores << v;
  }
  // With the first and third of three fields filled, the key is 1, 0, 1 and the text names those
  // two columns with the markers :1 and :2. That is the order in which valores was filled, so the
  // text fits any later row with the same pattern.
  auto texto = Textos.constFind(forma);
  if (texto == Textos.cend()) {
    QString colunas, marcas;
    int k = 0;
    for (int i = 0; i < n; ++i) {
      if (!forma.at(i))
        continue;
      if (k > 0) {
        colunas += QLatin1String(", ");
        marcas += QLatin1String(", ");
      }
      colunas += Buffer->Fields(i)->FieldName;
      marcas += u':';
      marcas += QString::number(++k);
    }
    texto = Textos.insert(forma, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabela, colunas, marcas));
  }
  ExecSQLCommand(*texto, valores);
}

// A buffer and whether an operation's reversal is using it.
struct TEstornoBuffer {
  // The members are mutable because the operation's store hands this object out through a pointer
  // to const.
  mutable std::unique_ptr<TClientDataSet> Buffer;
  mutable bool EmUso = false;
  mutable TTextosInsercao Textos;
};

// An empty buffer with the table's columns, given back when the reversal ends. The column
// list is read once per operation, and the buffer of the operation serves each reversal of it
// (its rows are cancelled after each insert).
class TBufferEstorno {
public:
  explicit TBufferEstorno(const QString& Tabela)
  {
    // The connection's address is part of the key, so column lists and buffers of two connections
    // do not mix.
    const QString chave = QStringLiteral("EstornoBuffer:%1:%2").arg(quintptr(DefaultConnection()), 0, 16).arg(Tabela);
    const auto colunas = std::static_pointer_cast<const QList<TFieldDef>>(ObjetoDaOperacao(chave, [&Tabela] {
      // The condition is false for every row: the query brings the columns and no data.
      auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(Tabela), {});
      TClientDataSet b;
      CopiaParaClientDataSet(&b, q.get(), 0);
      auto lista = std::make_shared<QList<TFieldDef>>();
      for (int i = 0; i < b.FieldDefs()->Count(); ++i)
        lista->append(b.FieldDefs()->Items(i));
      return std::shared_ptr<const void>(std::move(lista));
    }));
    const auto novo = [&colunas] {
      auto b = std::make_unique<TClientDataSet>();
      for (const TFieldDef& d : *colunas)
        b->FieldDefs()->Add(d);
      b->CreateDataSet();
      return b;
    };
    FGuardado = std::static_pointer_cast<const TEstornoBuffer>(ObjetoDaOperacao(chave + QStringLiteral(":buffer"), [] {
      return std::shared_ptr<const void>(std::make_shared<TEstornoBuffer>());
    }));
    TClientDataSet* b = FGuardado->Buffer.get();
    // The stored buffer can be reused when it is open, browsing and empty. If another reversal
    // holds it, this object makes a private buffer and lets go of the shared one, so that its
    // destructor does not clear the other's EmUso.
    if (FGuardado->EmUso || !b || !b->Active() || b->State() != dsBrowse || !b->IsEmpty()) {
      if (FGuardado->EmUso) {
        FProprio = novo();
        FGuardado.reset();
        return;
      }
      // The statement texts are dropped together with the old buffer, since their keys are
      // positions in its column list.
      FGuardado->Buffer = novo();
      FGuardado->Textos.clear();
    }
    FGuardado->EmUso = true;
  }
  // A record left open by an exception inside PeloRegistro is cancelled here, so the next reversal
  // finds the buffer browsing. A private buffer needs none of this and is freed with the object.
  ~TBufferEstorno()
  {
    if (!FGuardado)
      return;
    TClientDataSet* b = FGuardado->Buffer.get();
    if (b->State() != dsBrowse)
      b->Cancel();
    FGuardado->EmUso = false;
  }
  TBufferEstorno(const TBufferEstorno&) = delete;
  TBufferEstorno& operator=(const TBufferEstorno&) = delete;
  TClientDataSet* get() const { return FGuardado ? FGuardado->Buffer.get() : FProprio.get(); }
  // A new row held as values, every column null; the buffer's fields convert what is given.
  void Novo() const { FLinha.fill(QVariant(), get()->FieldCount()); }
  TField* Campo(const char* Nome) const { return get()->FieldByNameLatin1(Nome); }
  void Atribui(TField* Campo, const QVariant& Valor) const
  {
    // ConvertValue brings the value to the field's type, and an invalid or null value clears the
    // column. Novo must have run before, since it gives FLinha its size.
    FLinha[Campo->Index()] = !Valor.isValid() || Valor.isNull() ? QVariant() : Campo->ConvertValue(Valor);
  }
  // A column the table may lack is skipped.
  void AtribuiSeHouver(const char* Nome, const QVariant& Valor) const
  {
    if (TField* f = get()->FindFieldLatin1(Nome))
      Atribui(f, Valor);
  }
  const QVariant& Valor(TField* Campo) const { return FLinha.at(Campo->Index()); }
  // The row put in the buffer's record for Acao to see and change, then taken back.
  template <typename F> void PeloRegistro(F&& Acao) const
  {
    TDataSet* b = get();
    b->Append();
    for (int i = 0; i < FLinha.size(); ++i)
      if (!FLinha.at(i).isNull())
        b->Fields(i)->SetValue(FLinha.at(i));
    Acao(b);
    // Every field is read back, so a change made by Acao counts even in a column that was null
    // before. Cancel then discards the record, because the insert works from FLinha.
    for (int i = 0; i < FLinha.size(); ++i)
      FLinha[i] = b->Fields(i)->Value();
    b->Cancel();
  }
  // Inserts the row held as values into Tabela.
  void InsereLinha(const QString& Tabela) const
  {
    EstornoInsereValores(get(), FLinha, Tabela, FGuardado ? FGuardado->Textos : FTextosProprios);
  }

private:
  // Null when the shared buffer was in use; FProprio and FTextosProprios then take its place.
  std::shared_ptr<const TEstornoBuffer> FGuardado;
  std::unique_ptr<TClientDataSet> FProprio;
  mutable TTextosInsercao FTextosProprios;
  mutable QList<QVariant> FLinha;
};

// Runs F in the database's open transaction, or in one of its own.
template <typename F> void EstornoTransacao(F&& Funcao)
{
  TDatabase* db = DefaultConnection();
  // In a transaction that is already open, commit and rollback are left to whoever started it, and
  // an exception simply passes through.
  if (!db || db->InTransaction()) {
    Funcao();
    return;
  }
  db->StartTransaction();
  try {
    Funcao();
    db->Commit();
  } catch (...) {
    db->Rollback();
    throw;
  }
}

// An account code with the company it belongs to. A code made of blanks counts as no account,
// whatever CodCol holds.
struct TContaEstorno {
  QVariant CodCol;
  QString Conta;
  bool Vazia() const { return Conta.trimmed().isEmpty(); }
};

// State of one reversal, filled by Executa in a fixed order: company and date, journal, batch,
// buffers, counterparts, then lines. The line methods read these fields and cannot run before they
// are set. The document is borrowed, not owned.
class TEstorno {
public:
  TEstorno(TDataSet* Documento, int Operacao, int Origem)
      : FDoc(Documento), FOperacao(Operacao), FExtrato(Origem == okExtrato)
  {}

  void Executa(TDataSet* Debito, TDataSet* Credito, const QDate& DataEstorno, int& CodLote, const QString& Descricao,
               bool UmPar);

private:
  QDate DataPorParametro() const;
  void ConfereData(QDate& Data) const;
  TContaEstorno ContaEstorno(TDataSet* Linha) const;
  void Contrapartidas();
  void Linha(TDataSet* Linha, TDataSet* Par);
  void Rateios(TDataSet* Linha, const QVariant& CodColConta, const QString& Conta, int LctRef);
  int IdDocumento() const { return EstornoCampo(FDoc, FExtrato ? "IDXCX" : "IDLAN").toInt(); }
  int ProximaLinha();

  TDataSet* FDoc;
  int FOperacao;
  bool FExtrato;
  int FColigada = 0;
  int FLote = 0;
  QString FDiario, FSeqDiario;
  TContaEstorno FContraDebito, FContraCredito;
  // Sum of the lines of both sides; Executa halves it unless one line covers both.
  Currency FTotal;
  QDate FInicio, FFim, FData;
  std::unique_ptr<TBufferEstorno> FLinha, FRateio;
  // the line numbers drawn for the batch and not used yet
  int FProximaLinha = 0;
  int FLinhasReservadas = 0;
};

// Uses the numbers Executa drew in one go while any are left, and otherwise draws a single one, as
// happens for a batch of one line.
int TEstorno::ProximaLinha()
{
  if (FLinhasReservadas > 0) {
    --FLinhasReservadas;
    return FProximaLinha++;
  }
  return EstornoProximoNumero(FColigada, QStringLiteral("CLCTLOTE"), QStringLiteral("CLCTLOTE"),
                              QStringLiteral("LCTREF"));
}

// Used when the caller gives no valid date. For a cash movement the result may stay invalid, which
// ConfereData counts as a breach of any limit that is set; an entry falls back to the
// application's base date.
QDate TEstorno::DataPorParametro() const
{
  const TPECXParametros* p = ParametrosPecuno();
  QDate d;
  if (FExtrato) {
    if (p->DataEstornoXCx == 1)
      d = PEDadosApp()->GetDataBase();
    else if (p->DataEstornoXCx == 15)
      d = EstornoData(FDoc, "DATACONTABILIZ");
    return d;
  }
  // Options 8 to 12 map to DATAOP1 to DATAOP5: option 10 gives 10 - 7 = 3, hence DATAOP3. The
  // converted column name is a temporary that lives until the EstornoData call has returned.
  const int opcao = FOperacao == opInclusaoLan ? p->DataEstornoInc : p->DataEstornoBx;
  if (opcao == 1)
    d = PEDadosApp()->GetDataBase();
  else if (opcao == 7)
    d = EstornoData(FDoc, "DATACONTABILIZ");
  else if (opcao >= 8 && opcao <= 12)
    d = EstornoData(FDoc, QStringLiteral("DATAOP%1").arg(opcao - 7).toLatin1().constData());
  else if (opcao == 14)
    d = EstornoData(FDoc, "DATACONTABILIZBX");
  return d.isValid() ? d : PEDadosApp()->GetDataBase();
}

// The user's entry period, then the closing date; the user may give another date or give up.
void TEstorno::ConfereData(QDate& Data) const
{
  const TRegParams& par = ParametrosContabeis();
  const QString formato = QStringLiteral("dd/MM/yyyy");
  // Puts the answer into Data. Giving up throws with the title as the message, which ends the
  // reversal before Executa enters its transaction.
  auto pergunta = [&](const QString& Titulo, const QString& Texto) {
    QDateTime d(Data, QTime());
    if (!PerguntaData(Titulo, Texto, d))
      throw Exception(Titulo);
    Data = d.date();
  };
  // Both ends of the period are allowed dates. An end that is not set is not tested, and an
  // invalid date is outside as soon as one end is set.
  auto fora = [&] {
    return (par.InicioPeriodoUsuario.isValid() && (!Data.isValid() || Data < par.InicioPeriodoUsuario)) ||
           (par.FimPeriodoUsuario.isValid() && (!Data.isValid() || Data > par.FimPeriodoUsuario));
  };
  while (fora())
    pergunta(QStringLiteral("Estorno fora do período contábil"),
             QStringLiteral("Data deve estar entre \"%1\" e \"%2\"")
                 .arg(par.InicioPeriodoUsuario.toString(formato), par.FimPeriodoUsuario.toString(formato)));
  // The closing date itself is refused; the day after it is the first one accepted.
  while (par.DataFechamento.isValid() && (!Data.isValid() || Data <= par.DataFechamento))
    pergunta(QStringLiteral("Estorno anterior ao Fechamento"),
             QStringLiteral("Data deve ser posterior a \"%1\".").arg(par.DataFechamento.toString(formato)));
}

// Chooses the account the reversal posts to. The reversal account comes from the row itself when
// its dataset has that column, otherwise from the account's own record; if that is blank, the
// row's original account is used.
TContaEstorno TEstorno::ContaEstorno(TDataSet* Linha) const
{
  TContaEstorno r;
  if (Linha->FindField(QStringLiteral("CONTAESTORNO"))) {
    r.CodCol = EstornoCampo(Linha, "CODCOLCONTAESTORNO");
    r.Conta = EstornoCampo(Linha, "CONTAESTORNO").toString();
  } else {
    // an account row is read once per operation
    const QVariantList conta =
        LinhaDaOperacao(QStringLiteral("SELECT CODCOLCONTAESTORNO, CONTAESTORNO FROM CCONTA (NOLOCK)  WHERE "
                                       "CODCOLIGADA=:1 AND CODCONTA=:2 "),
                        {EstornoCampo(Linha, "CODCOLCONTA"), EstornoCampo(Linha, "CODCONTA")});
    if (!conta.isEmpty()) {
      r.CodCol = conta.value(0);
      r.Conta = conta.value(1).toString();
    }
  }
  // Code and company are replaced together, so they remain a matching pair.
  if (r.Vazia()) {
    r.CodCol = EstornoCampo(Linha, "CODCOLCONTA");
    r.Conta = EstornoCampo(Linha, "CODCONTA").toString();
  }
  return r;
}

// Fills the accounts meant for PARTIDA. A side gets one when the document has exactly one row of
// that TIPO; with none or several there is no single counterpart to name, so the side stays empty
// and Linha does not fill PARTIDA from it.
void TEstorno::Contrapartidas()
{
  FContraDebito = FContraCredito = TContaEstorno();
  if (!ParametrosPecuno()->UsarContrapartida)
    return;
  for (int tipo : {1, 2}) {
    std::unique_ptr<TQXSQuery> q =
        FExtrato ? OpenSQLQuery(QStringLiteral(" SELECT F.*,C.CODCOLCONTAESTORNO, C.CONTAESTORNO FROM ZXCXCONT F "
                                               "(NOLOCK),CCONTA C(NOLOCK)  WHERE F.CODCOLIGADA=:1 AND IDXCX=:2 AND "
                                               "TIPO=:3  AND F.CODCOLCONTA = C.CODCOLIGADA  AND F.CODCONTA = "
                                               "C.CODCONTA "),
                                {EstornoCampo(FDoc, "CODCOLIGADA"), IdDocumento(), tipo})
                 : OpenSQLQuery(QStringLiteral(" SELECT F.*,C.CODCOLCONTAESTORNO, C.CONTAESTORNO FROM ZLANCONT F "
                                               "(NOLOCK),CCONTA C(NOLOCK)  WHERE F.CODCOLIGADA=:1 AND IDLAN=:2 AND "
                                               "INCOUBX=:3 AND TIPO=:4  AND F.CODCOLCONTA = C.CODCOLIGADA  AND "
                                               "F.CODCONTA = C.CODCONTA "),
                                {EstornoCampo(FDoc, "CODCOLIGADA"), IdDocumento(), FOperacao, tipo});
    if (q->RecordCount() != 1)
      continue;
    TContaEstorno c{q->FieldByName(QStringLiteral("CODCOLCONTAESTORNO"))->Value(),
                    q->FieldByName(QStringLiteral("CONTAESTORNO"))->AsString()};
    // Without a reversal account the original one takes its place, the same rule as in
    // ContaEstorno.
    if (c.Vazia())
      c = {q->FieldByName(QStringLiteral("CODCOLCONTA"))->Value(),
           q->FieldByName(QStringLiteral("CODCONTA"))->AsString()};
    (tipo == 1 ? FContraDebito : FContraCredito) = c;
  }
}

// Writes one reversal line with its apportionments. L supplies the amount, the history and the
// cost columns; Par, given when one line covers both sides, adds the account of the other side and
// its own apportionments. With L a debit on account A and Par a credit on account B, neither
// having a reversal account, the new line gets CREDITO A and DEBITO B.
void TEstorno::Linha(TDataSet* L, TDataSet* Par)
{
  const int decimais = ParametrosPecuno()->NumCasasDecimais;
  const TBufferEstorno& b = *FLinha;
  auto campo = [&](const char* Nome) { return b.Campo(Nome); };
  auto atribui = [&](const char* Nome, const QVariant& Valor) { b.AtribuiSeHouver(Nome, Valor); };
  b.Novo();
  const QVariant colConta = EstornoCampo(L, "CODCOLCONTA");
  // Starting values for the company columns; the sides that receive an account are overwritten
  // further down with that account's company.
  atribui("CODCOLDEBITO", colConta);
  atribui("CODCOLCREDITO", colConta);
  atribui("CODCOLPARTIDA", colConta);
  atribui("CODCOLIGADA", FColigada);
  // Taken before the amount is tested, so a line that ends up not being written still uses a
  // number and leaves a gap.
  const int lctRef = ProximaLinha();
  atribui("LCTREF", lctRef);
  for (const char* c : {"CODFILIAL", "CODCCUSTO", "CODDEPARTAMENTO", "CODHISTP"})
    atribui(c, EstornoCampo(L, c));
  atribui("CODLOTE", FLote);
  const Currency valor = ArredondaPara(L->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), decimais);
  atribui("VALOR", valor.ToDouble());
  atribui("INTEGRAAPLICACAO", PEDadosApp()->GetCodSistema());
  atribui("USUARIO", PEDadosApp()->GetCodUsuario());
  atribui("USUARIOALTER", PEDadosApp()->GetCodUsuario());
  // The prefix tells the kinds of reversal apart in the key: reversing the settlement of entry 123
  // gives EB123, reversing its inclusion EI123.
  const QString prefixo = FExtrato                     ? QStringLiteral("EX")
                          : FOperacao == opInclusaoLan ? QStringLiteral("EI")
                                                       : QStringLiteral("EB");
  atribui("INTEGRACHAVE", prefixo + QString::number(IdDocumento()));
  if (!FDiario.isEmpty()) {
    atribui("CODDIARIO", FDiario);
    atribui("SEQDIARIO", FSeqDiario);
  }
  QString historico;
  const QString modelo = EstornoCampo(L, "COMPLHISTORICO").toString();
  if (FExtrato)
    MontaHistoricoXCx(modelo, FDoc, historico);
  else
    MontaHistoricoLancamento(modelo, FDoc, 0, historico);
  QString complemento = QStringLiteral("Estorno de: ") + historico;
  // The text is cut to the column's size when the field has one, so that a long history fits.
  TField* fComplemento = campo("COMPLEMENTO");
  if (fComplemento->Size > 0)
    complemento = complemento.left(fComplemento->Size);
  b.Atribui(fComplemento, complemento);
  atribui("DOCUMENTO", EstornoCampo(FDoc, FExtrato                     ? "NUMERODOCUMENTO"
                                          : FOperacao == opInclusaoLan ? "NUMEROCONTABIL"
                                                                       : "NUMCONTABILBX"));
  // Any TIPO other than 2, null included, counts as a debit. Rateios uses the same test, which
  // keeps a line and its apportionments on matching sides.
  const bool debito = EstornoCampo(L, "TIPO").toInt() != 2;
  const TContaEstorno propria = ContaEstorno(L);
  // The counterpart is taken from the opposite side of the document: a debit line names the credit
  // account.
  const TContaEstorno& contra = debito ? FContraCredito : FContraDebito;
  if (!contra.Vazia()) {
    atribui("PARTIDA", contra.Conta);
    atribui("CODCOLPARTIDA", contra.CodCol);
  }
  atribui(debito ? "CREDITO" : "DEBITO", propria.Conta);
  atribui(debito ? "CODCOLCREDITO" : "CODCOLDEBITO", propria.CodCol);
  if (Par) {
    const TContaEstorno par = ContaEstorno(Par);
    atribui(debito ? "DEBITO" : "CREDITO", par.Conta);
    atribui(debito ? "CODCOLDEBITO" : "CODCOLCREDITO", par.CodCol);
  }
  atribui("DATA", QDateTime(FData, QTime()));
  atribui("DATA2", QDateTime(FData, QTime()));
  FTotal += valor;
  if (!FInicio.isValid() || FData < FInicio)
    FInicio = FData;
  if (!FFim.isValid() || FData > FFim)
    FFim = FData;
  // a plug-in sees the line in the buffer's record and may change it there
  TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
  if (comandos && comandos->IsRegistered(QStringLiteral("ccOnBeforePostEstorno")))
    b.PeloRegistro(
        [&](TDataSet* Registro) { comandos->Execute(QStringLiteral("ccOnBeforePostEstorno"), false, Registro); });
  // From here on the accounts and the amount are read from the held row, because the plug-in may
  // have changed them. A line with both sides filled needs no counterpart, so those two columns
  // are cleared.
  TField *fDebito = campo("DEBITO"), *fCredito = campo("CREDITO");
  if (!b.Valor(fDebito).toString().isEmpty() && !b.Valor(fCredito).toString().isEmpty()) {
    b.Atribui(campo("PARTIDA"), QVariant());
    b.Atribui(campo("CODCOLPARTIDA"), QVariant());
  }
  const QVariant& valorGravado = b.Valor(campo("VALOR"));
  // The held value may be a Currency or another numeric type, so both forms are brought to
  // Currency before the comparison with zero.
  const Currency gravado = valorGravado.typeId() == qMetaTypeId<Currency>() ? valorGravado.value<Currency>()
                                                                            : Currency(valorGravado.toDouble());
  const bool grava = gravado > Currency();
  const QVariant colDebito = b.Valor(campo("CODCOLDEBITO")), colCredito = b.Valor(campo("CODCOLCREDITO"));
  const QString contaDebito = b.Valor(fDebito).toString(), contaCredito = b.Valor(fCredito).toString();
  // A zero or negative amount writes neither the line nor any apportionment.
  if (!grava)
    return;
  b.InsereLinha(QStringLiteral("CLCTLOTE"));
  // the debit line's apportionment goes on the credit side, the credit line's on the debit side
  if (debito)
    Rateios(L, colCredito, contaCredito, lctRef);
  else
    Rateios(L, colDebito, contaDebito, lctRef);
  // The apportionments of Par share this line's LCTREF but go to the account on the other side.
  if (Par && Par->FieldByName(QStringLiteral("VALOR"))->AsCurrency() > Currency())
    Rateios(Par, debito ? colDebito : colCredito, debito ? contaDebito : contaCredito, lctRef);
}

// Copies the apportionment rows stored for L into the batch. The original account of L selects the
// source rows, whereas CodColConta and Conta, the account actually posted, go into the new rows.
// That posted account must also have RATEIO 1, or nothing is copied.
void TEstorno::Rateios(TDataSet* L, const QVariant& CodColConta, const QString& Conta, int LctRef)
{
  if (L->FieldByName(QStringLiteral("VALOR"))->AsCurrency() <= Currency())
    return;
  if (ValorDaOperacao(QStringLiteral("SELECT RATEIO FROM CCONTA (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCONTA = :2"),
                      {CodColConta, Conta}, 0)
          .toInt() != 1)
    return;
  const int tipo = EstornoCampo(L, "TIPO").toInt();
  std::unique_ptr<TQXSQuery> q =
      FExtrato ? OpenSQLQuery(QStringLiteral("SELECT * FROM ZXCXRAT WHERE CODCOLIGADA = :1 AND IDXCX = :2 AND "
                                             "IDXCXCONT = :3 AND TIPO = :4 AND CODCOLCONTA = :5 AND CODCONTA = :6"),
                              {FColigada, IdDocumento(), EstornoCampo(L, "IDXCXCONT"), tipo,
                               EstornoCampo(L, "CODCOLCONTA"), EstornoCampo(L, "CODCONTA")})
               : OpenSQLQuery(QStringLiteral("SELECT * FROM FLANRAT WHERE CODCOLIGADA=:1 AND IDLAN=:2 AND "
                                             "IDLANCONT=:3 AND TIPO=:4 AND INCOUBX=:5 AND CODCOLCONTA=:6 AND "
                                             "CODCONTA=:7"),
                              {FColigada, IdDocumento(), EstornoCampo(L, "IDLANCONT"), tipo, EstornoCampo(L, "INCOUBX"),
                               EstornoCampo(L, "CODCOLCONTA"), EstornoCampo(L, "CODCONTA")});
  const int decimais = ParametrosPecuno()->NumCasasDecimais;
  const TBufferEstorno& r = *FRateio;
  // The fields are looked up once, outside the loop; each gives the value of the query's current
  // row as Next moves on.
  TField* gerCol = q->FieldByName(QStringLiteral("CODCOLCONTAGER"));
  TField* ger = q->FieldByName(QStringLiteral("CODCONTAGER"));
  TField* valor = q->FieldByName(QStringLiteral("VALOR"));
  for (; !q->Eof(); q->Next()) {
    r.Novo();
    r.Atribui(r.Campo("CODCOLIGADA"), FColigada);
    r.Atribui(r.Campo("CODLOTE"), FLote);
    r.Atribui(r.Campo("LCTREF"), LctRef);
    r.Atribui(r.Campo("DATA"), QDateTime(FData, QTime()));
    r.Atribui(r.Campo("CODCOLCONTA"), CodColConta);
    r.Atribui(r.Campo("CODCONTA"), Conta);
    r.Atribui(r.Campo("CODCOLGERENCIAL"), gerCol->Value());
    r.Atribui(r.Campo("CODGERENCIAL"), ger->Value());
    // The sides are swapped as in Linha: 30.00 apportioned on a debit row is stored in VLRCREDITO,
    // and the other amount column stays null.
    r.Atribui(r.Campo(tipo != 2 ? "VLRCREDITO" : "VLRDEBITO"),
              QVariant::fromValue(ArredondaPara(valor->AsCurrency(), decimais)));
    r.InsereLinha(QStringLiteral("CRATEIOLC"));
  }
}

// Runs the whole reversal. CodLote 0 asks for a new batch; any other number adds to that batch, or
// creates it if no such row exists. Debito and Credito may be null or closed, in which case they
// contribute no lines.
void TEstorno::Executa(TDataSet* Debito, TDataSet* Credito, const QDate& DataEstorno, int& CodLote,
                       const QString& Descricao, bool UmPar)
{
  // A cash movement brings its own company, while an entry is reversed in the application's
  // current one.
  FColigada = FExtrato ? EstornoCampo(FDoc, "CODCOLIGADA").toInt() : PEDadosApp()->GetCodColigada();
  // the date is settled with the user before anything is written
  FData = DataEstorno.isValid() ? DataEstorno : DataPorParametro();
  ConfereData(FData);
  EstornoTransacao([&] {
    if (EhPortugal()) {
      // The journal is the one already recorded on the document. If it is blank, no sequence is
      // drawn and none is written back at the end.
      FDiario = EstornoCampo(FDoc, FExtrato || FOperacao == opInclusaoLan ? "CODDIARIO" : "CODDIARIOBAIXA").toString();
      if (!FDiario.isEmpty()) {
        const QString processo = FExtrato ? QStringLiteral("Estorno do extrato")
                                 : FOperacao == opInclusaoLan
                                     ? QStringLiteral("Estorno de lançamento financeiro")
                                     : QStringLiteral("Estorno da baixa de lançamento financeiro");
        FSeqDiario =
            GeraSequencialDiarioPTG
                ? GeraSequencialDiarioPTG(EstornoCampo(FDoc, "CODCOLIGADA").toInt(), FDiario, IdDocumento(), processo,
                                          QStringLiteral("F"), EstornoCampo(FDoc, "CODFILIAL").toInt(), FData)
                : QString();
        if (FSeqDiario.isEmpty())
          throw Exception(
              FExtrato
                  ? QStringLiteral("Não foi possível gerar seqüencial de diário para o extrato: %1").arg(IdDocumento())
                  : QStringLiteral("Não foi possível gerar seqüencial de diário para o lançamento: %1")
                        .arg(IdDocumento()));
      }
    }
    FLote = CodLote;
    // a number drawn here lies above every batch of the table: no row has it yet
    bool sorteado = false;
    if (FLote == 0) {
      FLote = -1;
      TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
      // A registered command may choose the batch number; a null answer or -1 leaves the choice to
      // the counter. A number it supplies may already exist, so it is looked up below like one
      // given by the caller.
      if (comandos && comandos->IsRegistered(QStringLiteral("TOnSetProxCodLoteEstorno"))) {
        TPlgGenerico plg;
        plg.Valor = FColigada;
        comandos->Execute(QStringLiteral("TOnSetProxCodLoteEstorno"), false, &plg);
        FLote = plg.Resultado.isNull() ? -1 : plg.Resultado.toInt();
      }
      if (FLote == -1) {
        FLote = EstornoProximoNumero(FColigada, QStringLiteral("CLOTE"), QStringLiteral("CLOTE"),
                                     QStringLiteral("CODLOTE"));
        sorteado = true;
      }
    }
    QString integracao;
    bool existe = false;
    if (!sorteado) {
      auto lote =
          OpenSQLQuery(QStringLiteral("SELECT INTEGRAAPLICACAO FROM CLOTE WHERE CODCOLIGADA = :1 AND CODLOTE = :2"),
                       {FColigada, FLote});
      existe = !lote->Eof();
      if (existe)
        integracao = lote->Fields(0)->AsString();
    }
    if (!existe) {
      QString descricao = Descricao;
      // The caller's text is used only together with a batch number of the caller's; with CodLote
      // 0 a standard text replaces it.
      if (CodLote == 0 || descricao.isEmpty()) {
        if (FExtrato)
          descricao = QStringLiteral("Estorno do extrato ref ") + u'"' + QString::number(IdDocumento()) + u'"' +
                      QStringLiteral(" do QX Pecuno");
        else if (FOperacao == opInclusaoLan)
          descricao = QStringLiteral("Estorno da inclusão do lançamento ref \"%1\" do QX Pecuno").arg(IdDocumento());
        else
          descricao = QStringLiteral("Estorno da baixa do lançamento ref \"%1\" do QX Pecuno").arg(IdDocumento());
      }
      // The total and the dates are not set here. The update after the lines fills them, which is
      // why it allows for nulls.
      ExecSQLCommand(QStringLiteral("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, INTEGRAAPLICACAO, DESCRICAO) VALUES (:1, "
                                    ":2, :3, :4)"),
                     {FColigada, FLote, PEDadosApp()->GetCodSistema(), descricao.left(60)});
    } else if (integracao.trimmed() != u"F") {
      // Lines are added to an existing batch only if it carries the mark F; trimming ignores any
      // padding around the mark.
      throw Exception(QStringLiteral("Este lote não foi gerado pelo QX Pecuno."));
    }
    FLinha = std::make_unique<TBufferEstorno>(QStringLiteral("CLCTLOTE"));
    FRateio = std::make_unique<TBufferEstorno>(QStringLiteral("CRATEIOLC"));
    Contrapartidas();
    auto visiveis = [](TDataSet* D) { return D && D->Active() ? D->RecordCount() : 0; };
    // One line can cover both sides when the caller asks for it and each dataset has exactly one
    // row. Otherwise each row becomes a line of its own.
    const bool umaLinha = UmPar && visiveis(Debito) == 1 && visiveis(Credito) == 1;
    // the numbers of the lines to come in one draw: every line from the current row on
    const auto restantes = [](TDataSet* D) {
      // With 5 rows and the cursor on row 2 this gives 5 - 2 + 1 = 4. It matches the loop below,
      // which starts at the current row and does not go back to the first.
      return D && D->Active() && !D->Eof() ? D->RecordCount() - D->RecNo() + 1 : 0;
    };
    const int linhas = umaLinha ? 1 : restantes(Debito) + restantes(Credito);
    if (linhas > 1) {
      FProximaLinha = EstornoProximoNumero(FColigada, QStringLiteral("CLCTLOTE"), QStringLiteral("CLCTLOTE"),
                                           QStringLiteral("LCTREF"), linhas);
      FLinhasReservadas = linhas;
    }
    if (umaLinha) {
      // The cursors may stand past the single row, so both are placed on it before it is read.
      Debito->First();
      Credito->First();
      Linha(Debito, Credito);
    } else {
      for (TDataSet* d : {Debito, Credito})
        if (d && d->Active())
          for (; !d->Eof(); d->Next())
            Linha(d, nullptr);
    }
    if (EhPortugal() && !FSeqDiario.isEmpty()) {
      // A document the caller is already editing is not put into edit mode again; Post then saves
      // the caller's pending changes along with the sequence.
      if (FDoc->State() != dsEdit && FDoc->State() != dsInsert)
        FDoc->Edit();
      FDoc->FieldByName(FExtrato || FOperacao == opInclusaoLan ? QStringLiteral("SEQDIARIOESTORNO")
                                                               : QStringLiteral("SEQDIARIOESTORNOBAIXA"))
          ->SetAsString(FSeqDiario);
      FDoc->Post();
    }
    // Lines of both sides were added to FTotal, so half of it is the batch amount: a debit of 100
    // against credits of 60 and 40 sums to 200 and adds 100. A line that covers both sides was
    // counted once and is not halved.
    const Currency soma =
        ArredondaPara(umaLinha ? FTotal : Currency::FromRaw(FTotal.Raw() / 2), ParametrosPecuno()->NumCasasDecimais);
    // the batch's total and its first and last dates widened by these lines, in one statement
    if (FInicio.isValid()) {
      const QDateTime inicio(FInicio, QTime()), fim(FFim, QTime());
      // Each date is passed twice because it fills two markers, one in the comparison and one in
      // the assignment.
      ExecSQLCommand(QStringLiteral("UPDATE CLOTE SET VALOR = COALESCE(VALOR, 0) + :1, DATAINICIAL = CASE WHEN "
                                    "DATAINICIAL IS NULL OR DATAINICIAL > :2 THEN :3 ELSE DATAINICIAL END, DATAFINAL "
                                    "= CASE WHEN DATAFINAL IS NULL OR DATAFINAL < :4 THEN :5 ELSE DATAFINAL END WHERE "
                                    "CODCOLIGADA = :6 AND CODLOTE = :7"),
                     {soma.ToDouble(), inicio, inicio, fim, fim, FColigada, FLote});
    } else {
      // No line was processed, so the batch's dates stay as they are.
      ExecSQLCommand(QStringLiteral("UPDATE CLOTE SET VALOR = COALESCE(VALOR, 0) + :1 WHERE CODCOLIGADA = :2 AND "
                                    "CODLOTE = :3"),
                     {soma.ToDouble(), FColigada, FLote});
    }
    TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
    if (comandos && comandos->IsRegistered(QStringLiteral("ccOnAfterExportaEstorno"))) {
      // Read after the update, so the plug-in sees the new total and dates. The query remains
      // owned here; plg holds a bare pointer that is valid while the command runs.
      auto cabecalho = OpenSQLQuery(QStringLiteral("SELECT * FROM CLOTE WHERE CODCOLIGADA = :1 AND CODLOTE = :2"),
                                    {FColigada, FLote});
      TPlgGenerico plg;
      plg.DataSet = cabecalho.get();
      plg.Valor = FLote;
      comandos->Execute(QStringLiteral("ccOnAfterExportaEstorno"), false, &plg);
    }
  });
  // Set after the transaction has gone through, so on an exception the caller's number stays
  // unchanged.
  CodLote = FLote;
}

}  // namespace

void GravaLoteContabilFinanceiro(TDataSet* Documento, TDataSet* Debito, int Operacao, int Origem,
                                 const QDate& DataEstorno, int& CodLote, const QString& Descricao, TDataSet* Credito,
                                 bool UmPar)
{
  // A new object for each call keeps totals, line numbers and accounts from carrying over to the
  // next reversal.
  TEstorno(Documento, Operacao, Origem).Executa(Debito, Credito, DataEstorno, CodLote, Descricao, UmPar);
}

// Takes over as this thread's reservation and remembers the one before it. Nested reservations
// must therefore end in reverse order, on the thread that created them.
TReservaNumerosEstorno::TReservaNumerosEstorno(int Vezes)
    : FDados(std::make_unique<TDados>()), FAnterior(ReservaEstorno)
{
  FDados->Vezes = Vezes;
  FDados->Db = DefaultConnection();
  ReservaEstorno = FDados.get();
}

// Unused numbers go back only while the transaction is still open, so the object has to end before
// the commit for that to happen.
TReservaNumerosEstorno::~TReservaNumerosEstorno()
{
  ReservaEstorno = FAnterior;
  // a failed transaction is undone with its draws; a number not given back is only a gap
  if (FDados->Db && FDados->Db->InTransaction())
    for (auto it = FDados->Blocos.begin(); it != FDados->Blocos.end(); ++it)
      try {
        // No exception may leave a destructor, and a failure with one block does not keep the
        // others from being given back.
        EstornoDevolve(it.key().first, it.key().second, it.value());
      } catch (...) {
      }
}
