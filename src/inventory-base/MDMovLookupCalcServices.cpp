/*
 * Turns the codes and ids of movements into the texts and column values of calculated fields,
 * keeping looked-up rows in memory so that a repeated key needs no new statement. A request passes
 * through ValorCache and ValorDe to the key index; on a miss, Valor builds the statement with
 * SQLRegistro, opens it and files the row through Guarda, while Carrega fills the same store in
 * bulk. FLinhas, FValores, FIndice and FColunas describe the same rows and have to change
 * together. Production status texts come from two functions that InstalaStatusProducao must set
 * first; before that they are empty.
 */
#include "MDMovLookupCalcServices.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "QXSContext.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtCore/QRegularExpression>

namespace {

// The tables whose rows the caches keep.
const char* const kLookupCalcTabelas[] = {"CCONTA", "CGERENCIA", "TLOTEPRD", "TITMGRD", "TFORMAPAGTO"};

// The table name is joined into the statement as text and cannot be bound, so it is matched
// against the fixed list. Case does not matter: "tloteprd" passes as TLOTEPRD. A new cache on
// another table needs its name in that list, or its constructor raises.
bool LookupCalcTabelaConhecida(const QString& Tabela)
{
  for (const char* t : kLookupCalcTabelas)
    if (Tabela.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// A key field name is used twice in the statement, as a column and as a parameter marker, so it
// must be a plain identifier. "IDLOTE" passes; "T.IDLOTE", "1A" and an accented name do not.
bool LookupCalcNomeValido(const QString& Nome)
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(Nome).hasMatch();
}

void LookupCalcConfereTabela(const QString& Tabela)
{
  if (!LookupCalcTabelaConhecida(Tabela))
    throw Exception(QStringLiteral("Tabela inválida: %1").arg(Tabela));
}

// The function lives in a local static, built on first use, so installing it does not depend on
// the order in which global objects of other modules are built.
TStatusProducaoMovimentoFn& LookupCalcStatusMovimento()
{
  static TStatusProducaoMovimentoFn f;
  return f;
}

TStatusProducaoItemFn& LookupCalcStatusItem()
{
  static TStatusProducaoItemFn f;
  return f;
}

}  // namespace

// Both functions are replaced together. Passing an empty one switches its text off again, because
// the callers test for it before the call.
void InstalaStatusProducao(TStatusProducaoMovimentoFn Movimento, TStatusProducaoItemFn Item)
{
  LookupCalcStatusMovimento() = std::move(Movimento);
  LookupCalcStatusItem() = std::move(Item);
}

// ---- TLookupServices ----

std::unique_ptr<TDataSet> TLookupServices::AbreRegistro(const QString& Tabela, const QString& CamposChave,
                                                        const QVariantList& Valores)
{
  const QString sql = SQLRegistro(Tabela, CamposChave);
  // No key fields means no condition, and the whole table would be read; nullptr tells the caller
  // that nothing was opened.
  if (sql.isEmpty())
    return nullptr;
  return AbreSQL(sql, Valores);
}

// Builds one "FIELD = :FIELD" condition per key field, joined with AND. For TLOTEPRD and
// "CODCOLIGADA;IDLOTE" the condition is "CODCOLIGADA = :CODCOLIGADA AND IDLOTE = :IDLOTE", so the
// caller's values must come in that same order.
QString TLookupServices::SQLRegistro(const QString& Tabela, const QString& CamposChave)
{
  const QStringList campos = CamposChave.split(u';', Qt::SkipEmptyParts);
  // Tested before the table name: with empty key fields, even an unknown table gives an empty text
  // instead of an exception.
  if (campos.isEmpty())
    return QString();
  LookupCalcConfereTabela(Tabela);
  QStringList condicoes;
  for (const QString& c : campos) {
    if (!LookupCalcNomeValido(c))
      throw Exception(QStringLiteral("Campo inválido: %1").arg(c));
    condicoes << c + QStringLiteral(" = :") + c;
  }
  return QStringLiteral("SELECT * FROM ") + Tabela + QStringLiteral(" (NOLOCK) ") + QStringLiteral(" WHERE ") +
         condicoes.join(QStringLiteral(" AND "));
}

// ---- TLookupCacheServices ----

TLookupCacheServices::TLookupCacheServices(const QString& Contexto, const QString& CamposChave, const QString& Tabela,
                                           TDatabase* Connection)
    : FServicos(Connection ? std::make_unique<TLookupServices>(Contexto, Connection)
                           : std::make_unique<TLookupServices>(Contexto)),
      FLinhas(std::make_unique<TClientDataSet>())
{
  FLinhas->LogChanges = false;  // the rows are kept, never written back
  DefineTabela(Tabela);
  // Set after DefineTabela, which clears the key fields; the other way round the cache would start
  // without a key and answer every request with an invalid value.
  FCamposChave = CamposChave;
}

TLookupCacheServices::~TLookupCacheServices() = default;

void TLookupCacheServices::DefineTabela(const QString& Tabela)
{
  // The same table in another case changes nothing: rows, key fields and the first spelling stay.
  if (Tabela.compare(FTabela, Qt::CaseInsensitive) == 0 && !FTabela.isEmpty())
    return;
  // The name is checked before anything is cleared, so a refused table leaves the cache as it was.
  // An empty name is accepted and leaves a cache that answers nothing until a table is set.
  if (!Tabela.isEmpty())
    LookupCalcConfereTabela(Tabela);
  FLinhas->Close();
  FLinhas->FieldDefs()->Clear();
  FColunas.clear();
  // Forgets the remembered column, since its position belongs to the old table. FUltimoCampo can
  // stay, because ValorLinha does not trust it while the position is negative.
  FUltimaColuna = -1;
  FValores.clear();
  FIndice.clear();
  FTabela = Tabela;
  FCamposChave.clear();
  FSQL.clear();
}

// The rows stay and are filed again under the new key. The statement is cleared because its
// conditions name the old key fields.
void TLookupCacheServices::SetCamposChave(const QString& CamposChave)
{
  FCamposChave = CamposChave;
  FSQL.clear();
  Reindexa();
}

// The rows kept, by the text of their key values.
void TLookupCacheServices::Reindexa()
{
  FIndice.clear();
  QList<int> colunas;
  for (const QString& c : FCamposChave.split(u';', Qt::SkipEmptyParts)) {
    const int i = FColunas.value(c.toUpper(), -1);
    // A key field without a column leaves the index empty, so requests go to the database again.
    // This is also the case before the first row is read, when FColunas has no entries yet.
    if (i < 0)
      return;
    colunas << i;
  }
  for (int r = 0; r < FValores.size(); ++r) {
    QVariantList chave;
    for (int c : colunas)
      chave << FValores.at(r).at(c);
    QString texto;
    ChaveTexto(chave, texto);
    // When two rows share the new key, the later one replaces the earlier in the index; both
    // remain in FValores, so the positions of the others hold.
    FIndice.insert(texto, r);
  }
}

void TLookupCacheServices::AnexaChave(QString& Texto, int Valor)
{
  // digits written in place: no text made per value
  char16_t buf[12];
  // Twelve places are enough: the longest value, -2147483648, takes eleven. The digits are written
  // from the end backwards.
  int i = 12;
  // The sign is dropped in unsigned arithmetic, because negating the smallest int as an int would
  // overflow.
  unsigned u = Valor < 0 ? 0u - unsigned(Valor) : unsigned(Valor);
  // The loop runs at least once so that 0 gives "0" and not an empty part.
  do {
    buf[--i] = char16_t(u'0' + u % 10);
    u /= 10;
  } while (u);
  if (Valor < 0)
    buf[--i] = u'-';
  Texto.append(QStringView(buf + i, 12 - i));
  // The separator closes each part, so that 1 and 23 do not give the same text as 12 and 3.
  Texto.append(QChar(0x1f));
}

void TLookupCacheServices::AnexaChave(QString& Texto, const QString& Valor)
{
  Texto.append(Valor);
  Texto.append(QChar(0x1f));
}

// Must give the same text as the AnexaChave calls in ValorDe, or rows filed by one path would not
// be found by the other. The type is not part of the key: the number 5 and the text "5" meet,
// while texts differing in case do not.
void TLookupCacheServices::ChaveTexto(const QVariantList& Chave, QString& Texto)
{
  Texto.resize(0);
  for (const QVariant& v : Chave) {
    if (v.typeId() == QMetaType::Int)
      AnexaChave(Texto, v.toInt());
    else
      AnexaChave(Texto, v.toString());
  }
}

// Remembers the last field and its column, so reading one field over many rows costs a comparison
// of names instead of a hash lookup. Linha must be a position taken from FIndice.
QVariant TLookupCacheServices::ValorLinha(const QString& Campo, int Linha)
{
  if (FUltimaColuna < 0 || Campo != FUltimoCampo) {
    int coluna = FColunas.value(Campo, -1);
    // FColunas is keyed by upper-case names; the name is tried as given first, which saves making
    // an upper-case copy in the usual case.
    if (coluna < 0)
      coluna = FColunas.value(Campo.toUpper(), -1);
    if (coluna < 0)
      return FLinhas->FieldByName(Campo)->Value();  // raises the field's error
    FUltimoCampo = Campo;
    FUltimaColuna = coluna;
  }
  return FValores.at(Linha).at(FUltimaColuna);
}

// Answers from the index when it can, otherwise reads the row and keeps it. ValorDe comes here
// after its own miss, and the key text is built again from the list because this method can also
// be called directly.
QVariant TLookupCacheServices::Valor(const QString& Campo, const QVariantList& Chave)
{
  if (FTabela.isEmpty() || FCamposChave.isEmpty())
    return QVariant();
  ChaveTexto(Chave, FChave);
  const auto it = FIndice.constFind(FChave);
  if (it != FIndice.constEnd())
    return ValorLinha(Campo, *it);
  if (FSQL.isEmpty())
    FSQL = TLookupServices::SQLRegistro(FTabela, FCamposChave);
  // Key fields made of separators alone, such as ";", pass the first test but give no statement.
  if (FSQL.isEmpty())
    return QVariant();
  const std::unique_ptr<TDataSet> q = FServicos->AbreSQL(FSQL, Chave);
  if (!q || q->IsEmpty())
    return QVariant();
  // The row is filed under the key as it was requested, not as the database returned it, so the
  // same request finds it next time even if the two spellings differ.
  Guarda(q.get(), FChave);
  // Guarda has just posted the row and FLinhas still stands on it, so the field is read from
  // there.
  return FLinhas->FieldByName(Campo)->Value();
}

// Condicao enters the statement as written, so values belong in Valores, in the order of their
// markers. The key text is made from the rows read, as Reindexa does.
void TLookupCacheServices::Carrega(const QString& Condicao, const QVariantList& Valores)
{
  if (FTabela.isEmpty() || FCamposChave.isEmpty())
    return;
  const QStringList chave = FCamposChave.split(u';', Qt::SkipEmptyParts);
  const std::unique_ptr<TDataSet> q =
      FServicos->AbreSQL(QStringLiteral("SELECT * FROM ") + FTabela + QStringLiteral(" (NOLOCK) WHERE ") + Condicao,
                         Valores);
  if (!q)
    return;
  QList<TField*> campos;
  for (const QString& c : chave)
    campos << q->FieldByName(c);
  // the new rows go into Linhas at once, not posted one by one
  QList<TField*> colunas;
  TDataPacket pacote;
  QVariantList valores;
  QString texto;
  for (q->First(); !q->Eof(); q->Next()) {
    valores.clear();
    for (TField* f : campos)
      valores << f->Value();
    ChaveTexto(valores, texto);
    // Skips rows already kept and also repeats within this result, since the index grows as the
    // loop runs.
    if (FIndice.contains(texto))
      continue;
    // The structure and the packet are prepared at the first new row. A load that brings nothing
    // new therefore leaves FLinhas untouched.
    if (colunas.isEmpty()) {
      Estrutura(q.get());
      // The packet starts with the rows FLinhas already holds; the new ones are added behind them,
      // which keeps the order equal to that of FValores.
      pacote = FLinhas->Data();
      // The source fields are taken in the column order of FLinhas, so that each value lands at
      // the position FColunas gives for its name.
      for (int i = 0; i < FLinhas->FieldCount(); ++i)
        colunas << q->FieldByName(FLinhas->Fields(i)->FieldName);
    }
    TPacketRow linha;
    linha.Values.reserve(colunas.size());
    for (TField* f : colunas)
      linha.Values << f->Value();
    FValores << linha.Values;
    FIndice.insert(texto, FValores.size() - 1);
    pacote.Rows << std::move(linha);
  }
  // The packet replaces the whole content of FLinhas in one step, after FValores and FIndice have
  // already taken the new rows.
  if (!colunas.isEmpty())
    FLinhas->SetData(pacote);
}

void TLookupCacheServices::Estrutura(TDataSet* Q)
{
  // the structure of the rows is the table's, taken from the first row read
  if (FLinhas->Active())
    return;
  FLinhas->FieldDefs()->Clear();
  for (int i = 0; i < Q->FieldCount(); ++i) {
    const TField* f = Q->Fields(i);
    // Calculated and lookup fields are left out, as they are not columns of the table.
    if (f->FieldKind == fkData)
      FLinhas->FieldDefs()->Add(f->FieldName, f->DataType, f->Size);
  }
  FLinhas->CreateDataSet();
  FColunas.clear();
  FUltimaColuna = -1;
  for (int i = 0; i < FLinhas->FieldCount(); ++i)
    FColunas.insert(FLinhas->Fields(i)->FieldName.toUpper(), i);
}

void TLookupCacheServices::Guarda(TDataSet* Q, const QString& Chave)
{
  Estrutura(Q);
  FLinhas->Append();
  for (int i = 0; i < Q->FieldCount(); ++i) {
    const TField* f = Q->Fields(i);
    // A column that the structure does not have is passed over instead of raising an error.
    if (TField* destino = FLinhas->FindField(f->FieldName))
      destino->SetValue(f->Value());
  }
  FLinhas->Post();
  // Read back from FLinhas rather than from Q, so that the values have the column order and the
  // types of the kept structure.
  QVariantList valores;
  for (int i = 0; i < FLinhas->FieldCount(); ++i)
    valores << FLinhas->Fields(i)->Value();
  FValores << valores;
  FIndice.insert(Chave, FValores.size() - 1);
}

// ---- TMovLookupCalcServices ----

TMovLookupCalcServices::TMovLookupCalcServices(const QString& Contexto, TDatabase* Connection)
    : TMdDBTempServices(Contexto, Connection)
{
  auto cache = [&](const char* Chave, const char* Tabela) {
    return std::make_unique<TLookupCacheServices>(Contexto, QLatin1String(Chave), QLatin1String(Tabela), Connection);
  };
  // The order of the key fields is a contract with the lookup methods below, which pass their
  // values by position: company first, then the rest, as ItemGrade does with CodColigada, CodGrd
  // and NSeqItmGrd.
  FCacheConta = cache("CODCOLIGADA;CODCONTA", "CCONTA");
  FCacheContaGerencial = cache("CODCOLIGADA;CODCONTA", "CGERENCIA");
  FCacheLote = cache("CODCOLIGADA;IDLOTE", "TLOTEPRD");
  FCacheItemGrade = cache("CODCOLIGADA;CODGRD;NSEQITMGRD", "TITMGRD");
  FCacheFormaPagto = cache("CODCOLIGADA;IDFORMAPAGTO", "TFORMAPAGTO");
  FCacheTiposMov = std::make_unique<TCacheTMV>(Contexto);
  FCacheProdutos = std::make_unique<TCacheProduto>(CacheItemClass<TCacheProdutoItem>(), Contexto);
  FParametrosGerais = std::make_unique<TCacheParGerais>(CacheItemClass<TCacheParItemGerais>(), Contexto);
}

TMovLookupCalcServices::~TMovLookupCalcServices() = default;

int TMovLookupCalcServices::Coligada() { return Contexto()->GetCodColigada(); }

TCacheParItemGerais* TMovLookupCalcServices::ParametrosGerais()
{
  // The leading :: picks the free function; without it the name would mean this method itself.
  return ::ParametrosGerais(FParametrosGerais.get(), Coligada());
}

TTMV* TMovLookupCalcServices::TipoMovimento(const QString& CodTmv) { return FCacheTiposMov->GetTMV(CodTmv); }

// Accepts either case, so "p" gives "Produto"; an unknown code gives an empty text. The other code
// texts here compare the letter exactly.
QString TMovLookupCalcServices::TipoProdutoTexto(const QString& Codigo)
{
  const QString c = Codigo.toUpper();
  if (c == u"A")
    return QStringLiteral("Ambos");
  if (c == u"P")
    return QStringLiteral("Produto");
  if (c == u"S")
    return QStringLiteral("Serviço");
  return QString();
}

QString TMovLookupCalcServices::MovImpressoTexto(const QString& Codigo)
{
  if (Codigo == u"0")
    return QStringLiteral("Não Impresso");
  if (Codigo == u"1")
    return QStringLiteral("Impresso");
  return QString();
}

QString TMovLookupCalcServices::StatusComprasTexto(const QString& Codigo)
{
  static const QList<QPair<QString, QString>> textos = {{QStringLiteral("C"), QStringLiteral("Em Cotação")},
                                                        {QStringLiteral("P"), QStringLiteral("Parc. Cotado")},
                                                        {QStringLiteral("T"), QStringLiteral("Cotado")},
                                                        {QStringLiteral("G"), QStringLiteral("Gerado por Cotação")},
                                                        {QStringLiteral("S"), QStringLiteral("Suspenso")}};
  for (const auto& t : textos)
    if (t.first == Codigo)
      return t.second;
  return QString();
}

QString TMovLookupCalcServices::StatusSeparacaoTexto(const QString& StatusSeparacao, const QString& CodTmv)
{
  if (CodTmv.isEmpty())
    return QString();
  TTMV* tmv = TipoMovimento(CodTmv);
  const TTMVItem* separacao = tmv ? tmv->ProcuraCampo(QStringLiteral("SEPARACAO")) : nullptr;
  // The text exists just for types whose SEPARACAO is 1; for the others the field stays empty,
  // whatever letter the movement holds.
  if (!separacao || separacao->GetAsInteger() != 1)
    return QString();
  const QString s = StatusSeparacao.trimmed();
  // A movement without a letter counts as not yet separated.
  if (s.isEmpty() || s == u"N")
    return QStringLiteral("Não Separado");
  if (s == u"E")
    return QStringLiteral("Em Separação");
  if (s == u"S")
    return QStringLiteral("Separado");
  return QString();
}

QString TMovLookupCalcServices::SimNaoTexto(qint16 Flag)
{
  return Flag != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString TMovLookupCalcServices::StatusTexto(const QString& Status, const QString& CodTmv, bool TemObjetoRN,
                                            int FlagAgrupadoPecuno, int IdMovLctPecuno, int IdMovPedDesdobrado,
                                            int IdMov)
{
  if (CodTmv.isEmpty())
    return QString();
  // A blank status counts as "A"; otherwise the first character alone decides.
  const QString s = Status.trimmed().isEmpty() ? QStringLiteral("A") : Status.left(1);
  // The ids and the flag are all ints and are passed in another order than this method receives
  // them, so a swap would compile unnoticed.
  return StatusMovimentoTexto(s, CodTmv, IdMov, IdMovPedDesdobrado, IdMovLctPecuno, FlagAgrupadoPecuno, TemObjetoRN);
}

QString TMovLookupCalcServices::StatusProducaoTexto(int IdMov, const QString& CodTmv)
{
  if (CodTmv.isEmpty())
    return QString();
  TTMV* tmv = TipoMovimento(CodTmv);
  const TTMVItem* fabrix = tmv ? tmv->ProcuraCampo(QStringLiteral("INTEGRADOFABRIX")) : nullptr;
  // The test for an installed function is needed because calling an empty std::function throws.
  if (!fabrix || fabrix->GetAsInteger() != 1 || !LookupCalcStatusMovimento())
    return QString();
  return LookupCalcStatusMovimento()(Coligada(), IdMov);
}

QString TMovLookupCalcServices::StatusProducaoItemTexto(int IdMov, int NSeqItmMov, const QString& CodTmv, int IdPrd)
{
  if (CodTmv.isEmpty())
    return QString();
  TTMV* tmv = TipoMovimento(CodTmv);
  const TTMVItem* fabrix = tmv ? tmv->ProcuraCampo(QStringLiteral("INTEGRADOFABRIX")) : nullptr;
  if (!fabrix || fabrix->GetAsInteger() != 1 || !LookupCalcStatusItem())
    return QString();
  return LookupCalcStatusItem()(Coligada(), IdMov, NSeqItmMov, IdPrd);
}

QString TMovLookupCalcServices::SituacaoRecolhimentoTexto(const QString& Codigo)
{
  if (Codigo.isEmpty())
    return QString();
  bool ok = false;
  // Blanks around the number are allowed, so " 2 " gives "Retido na Fonte". A text of blanks alone
  // is not empty and raises the error, while a number outside 1 to 5 gives an empty text.
  const int n = Codigo.trimmed().toInt(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Codigo));
  switch (n) {
  case 1: return QStringLiteral("Devido");
  case 2: return QStringLiteral("Retido na Fonte");
  case 3: return QStringLiteral("Depósito Judicial");
  case 4: return QStringLiteral("Retido na Fonte Deduzido");
  case 5: return QStringLiteral("Isento");
  default: return QString();
  }
}

QVariant TMovLookupCalcServices::ContaContabil(int CodColConta, const QString& CodConta, const QString& Campo,
                                               const QVariant& Padrao)
{
  // Padrao is returned when the lookup gives an invalid value, as it does for a key without a row.
  // Such a miss is not remembered, so asking again runs the statement again.
  return ValorCache(FCacheConta.get(), Campo, Padrao, CodColConta, CodConta);
}

QVariant TMovLookupCalcServices::ContaGerencial(int CodColContaGer, const QString& CodContaGer, const QString& Campo,
                                                const QVariant& Padrao)
{
  return ValorCache(FCacheContaGerencial.get(), Campo, Padrao, CodColContaGer, CodContaGer);
}

QVariant TMovLookupCalcServices::LoteProduto(int CodColigada, int IdLote, const QString& Campo, const QVariant& Padrao)
{
  return ValorCache(FCacheLote.get(), Campo, Padrao, CodColigada, IdLote);
}

QVariant TMovLookupCalcServices::ItemGrade(int CodColigada, const QString& CodGrd, int NSeqItmGrd, const QString& Campo,
                                           const QVariant& Padrao)
{
  return ValorCache(FCacheItemGrade.get(), Campo, Padrao, CodColigada, CodGrd, NSeqItmGrd);
}

QVariant TMovLookupCalcServices::FormaPagamento(int CodColigada, int IdFormaPagto, const QString& Campo,
                                                const QVariant& Padrao)
{
  return ValorCache(FCacheFormaPagto.get(), Campo, Padrao, CodColigada, IdFormaPagto);
}

QString TMovLookupCalcServices::ProdutoCompostoTexto(int IdPrd)
{
  if (IdPrd <= 0)
    return QString();
  // The cast relies on the constructor having built this cache with TCacheProdutoItem as its item
  // class.
  const auto* prd = static_cast<TCacheProdutoItem*>(FCacheProdutos->GetItemInt(IdPrd));
  return prd ? prd->CodigoPrd + QStringLiteral(" - ") + prd->Descricao : QString();
}

double TMovLookupCalcServices::ValorTotalItem(TDataSet* Itens, const QString& CodTmv)
{
  // The type only decides whether there is a total at all; it does not enter the calculation.
  if (CodTmv.isEmpty())
    return 0;
  return CalculaValorTotalItem(Itens).ToDouble();
}

// Freight documents whose value is not yet fully apportioned over invoices. Databases
// other than Oracle take the joined form.
QString TMovLookupCalcServices::SQLMovimentosCTRC()
{
  // Both forms keep a document whose FCFO row is missing, the first through (+) and the second
  // through LEFT JOIN, and both expect the company as their one parameter.
  if (IsOracle())
    return QStringLiteral(
        "SELECT CT.IDMOV,M.NUMEROMOV,F.NOMEFANTASIA,M.VALORLIQUIDO FROM TCTRCMOV CT, TMOV M, FCFO F WHERE "
        "CT.CODCOLIGADA = :CODCOLIGADA AND CT.QUANTIDADERATEADAS < CT.QUANTIDADENOTAS AND CT.CODCOLIGADA = "
        "M.CODCOLIGADA AND CT.IDMOV = M.IDMOV AND M.CODCOLCFO = F.CODCOLIGADA (+) AND M.CODCFO = F.CODCFO (+) ");
  return QStringLiteral(
      "SELECT CT.IDMOV,M.NUMEROMOV,F.NOMEFANTASIA,M.VALORLIQUIDO FROM TCTRCMOV CT (NOLOCK) JOIN TMOV M (NOLOCK) ON  "
      "M.CODCOLIGADA = CT.CODCOLIGADA AND  M.IDMOV = CT.IDMOV LEFT JOIN FCFO F (NOLOCK) ON F.CODCOLIGADA = "
      "M.CODCOLCFO AND F.CODCFO = M.CODCFO WHERE CT.CODCOLIGADA = :CODCOLIGADA AND CT.QUANTIDADERATEADAS < "
      "CT.QUANTIDADENOTAS");
}

QString TMovLookupCalcServices::FiltroFilialComLocal()
{
  // Gives a bare condition without WHERE, with the company written in as a number, so the caller
  // has no parameter to bind.
  return QStringLiteral("(CODCOLIGADA = ") + QString::number(Coligada()) + QStringLiteral(") AND ") +
         QStringLiteral("(CODFILIAL IN (SELECT DISTINCT(B.CODFILIAL) FROM TLOC B (NOLOCK) ") +
         QStringLiteral("WHERE B.CODCOLIGADA = CODCOLIGADA))");
}

QString TMovLookupCalcServices::CampoDescricaoFilial()
{
  const TCacheParItemGerais* par = ParametrosGerais();
  // "N" alone selects NOME; another setting, or no parameters at all, falls back to NOMEFANTASIA.
  return par && par->CampoDescreveFilial() == u"N" ? QStringLiteral("NOME") : QStringLiteral("NOMEFANTASIA");
}

QString TMovLookupCalcServices::DescricaoRevisao(int Revisao) { return QStringLiteral("Rev. %1").arg(Revisao); }

// The blank before ORDER BY keeps the last condition a number.
QString TMovLookupCalcServices::SQLProjetos()
{
  return QStringLiteral(
      "SELECT IdPrj, CodPrj, Descricao, Revisao FROM MPrj (NOLOCK) WHERE\tCodColigada = "
      ":CodColigada AND TipoPrj <> 1 AND\tIdPrj <> 0 ORDER BY CodPrj, Revisao");
}
