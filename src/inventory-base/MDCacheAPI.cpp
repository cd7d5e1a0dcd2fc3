/*
 * Fills the cached records for products, taxes, units, document types, payment conditions and
 * sellers, and gives access to the program's one list of each. A lookup goes from an accessor such
 * as GetProdutoCache to the static list, whose base class finds the item or creates it and calls
 * its Carrega. A product also has lists of its own (taxes, stock places, CFO data, base places)
 * that are read when first asked for and then kept in the item. Products can be loaded in groups,
 * and Preenche copies the row for both the single and the group load. Unit conversion works on the
 * cached unit records.
 */
#include "MDCacheAPI.h"
#include "MDParametros.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// Separates the parts of composed keys, so that 1 and 12 cannot be confused with 11 and 2.
const QChar kSep(1);

// A null column reads as an empty text, so callers cannot tell the two apart. The field is used
// without a test, so the column has to be in the query's result.
QString CpTexto(TDataSet& Q, const char* Column)
{
  TField* f = Q.FieldByName(QString::fromLatin1(Column));
  return f->IsNull() ? QString() : f->AsString();
}

int CpInteiro(TDataSet& Q, const char* Column)
{
  TField* f = Q.FieldByName(QString::fromLatin1(Column));
  return f->IsNull() ? 0 : f->AsInteger();
}

Currency CpValor(TDataSet& Q, const char* Column)
{
  TField* f = Q.FieldByName(QString::fromLatin1(Column));
  return f->IsNull() ? Currency() : f->AsCurrency();
}

QString CpTexto(const std::unique_ptr<TDataSet>& Q, const char* Column) { return CpTexto(*Q, Column); }
int CpInteiro(const std::unique_ptr<TDataSet>& Q, const char* Column) { return CpInteiro(*Q, Column); }

QString NumCol(const char* Prefix, int N) { return QString::fromLatin1(Prefix) + QString::number(N); }

// An empty text gives a space, so the one-letter codes read from the database always hold a
// character.
QChar CacheAPIPrimeiroCaracter(const QString& S) { return S.isEmpty() ? QChar(u' ') : S.at(0); }

// N counts from 1: GetPreco(1) reads FPreco[0]. Outside the array the result is a default value,
// so GetPreco(6) gives zero and GetMoedaPreco(0) an empty text.
template <int Size, class T> T Elemento(const T (&Array)[Size], int N)
{
  return N >= 1 && N <= Size ? Array[N - 1] : T();
}

}  // namespace

// ---- Taxes ----

void TCacheTributoItem::Carrega()
{
  AbreConsulta(QStringLiteral(
                   "Select * FROM DTRIBUTO (nolock)  WHERE CODCOLIGADA = :CodColigada AND CODTRB = :CODTRB "),
               {CodColigada(), Chave()});
  // The dataset exists here without a test, because AbreConsulta leaves by Abort when there is no
  // row. The other loads built on AbreConsulta rely on the same.
  TDataSet& q = *Consulta();
  AcharAliquota = CpTexto(q, "ACHARALIQUOTA");
  Aliquota = CpValor(q, "ALIQUOTA");
  TipoTribFisc = CpTexto(q, "TIPOTRIBFISC");
}

// ---- Products ----

TCacheProdutoItem::~TCacheProdutoItem() = default;

// Used by both the single load and the group load, which append their own FROM. A column newly
// read in Preenche has to be added here, or it will be absent from both results.
QString TCacheProdutoItem::Colunas()
{
  return QStringLiteral(
      "SELECT IDPRD, PRECO1, PRECO2, PRECO3, PRECO4, PRECO5, CUSTOREPOSICAO, CUSTOREPOSICAOB,USANUMDECPRECO, "
      "NUMDECPRECO, CODUNDCONTROLE, CODUNDCOMPRA, CODUNDVENDA, CODTIP, CODTB1FAT, CODTB2FAT, CODTB3FAT, "
      "CODTB4FAT, CODTB5FAT, CODMOEPRECO1, CODMOEPRECO2, CODMOEPRECO3, CODMOEPRECO4, CODMOEPRECO5, CODIGOPRD, "
      "CODIGOREDUZIDO , NOMEFANTASIA, DESCRICAOAUX, CODGRD, MULTIPLOPRD,MULTIPLOPRDVENDA, NUMNOFABRIC, CODFAB, "
      "PESOLIQUIDO, PESOBRUTO, TIPO, DESCRICAO, REFERENCIACP,NUMEROCCF, PONTODEPEDIDO1, PONTODEPEDIDO2, "
      "PONTODEPEDIDO3, ESTOQUEMINIMO1, ESTOQUEMINIMO2, ESTOQUEMINIMO3, ESTOQUEMAXIMO1, ESTOQUEMAXIMO2, "
      "ESTOQUEMAXIMO3, TOLERANCIAINF, TOLERANCIASUP, CODIGOAUXILIAR, CONTROLADOPORLOTE, TIPOCALCULOCUSTO, "
      "MASCARANUMSERIE, USANUMSERIE, CODGRUPO, CODGRUPOBEM, CUSTOPADRAO, ULTIMONIVEL, PRODUTOEPI, TRIBUTACAOECF, "
      "CODIGOIRRF, DEDUCAOIRRF, CUSTOMEDIO, VALIDADEMINIMA, CODTBORCAMENTO, PERCENTBASEINSS, "
      "PERCBASEINSSEMPREGADO, ISSDEVIDOMUNICIPIOCLIENTE, QTDEVOLUME, TOLINFPRECO, TOLSUPPRECO");
}

void TCacheProdutoItem::Carrega()
{
  // The dataset is opened directly and not through AbreConsulta, so a missing row does not abort:
  // the item is kept with QtdeVolume 1 and the rest of its fields as they were. A key that is not
  // a number raises in GetCodigoInt, before any query.
  const std::unique_ptr<TDataSet> d =
      AbreSQL(Colunas() + QStringLiteral(" FROM TPRD (nolock)  WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"),
              {CodColigada(), GetCodigoInt()});
  QtdeVolume = 1;
  if (d->IsEmpty())
    return;
  Preenche(*d);
}

// Copies the row the dataset stands on and does not move it, so the group load can call it once
// per row. Null columns overwrite too, which clears values left from an earlier load when an item
// is refreshed in place.
void TCacheProdutoItem::Preenche(TDataSet& q)
{
  CodigoPrd = CpTexto(q, "CODIGOPRD");
  CodigoReduzido = CpTexto(q, "CODIGOREDUZIDO");
  CodigoAuxiliar = CpTexto(q, "CODIGOAUXILIAR");
  CodGrd = CpTexto(q, "CODGRD");
  CodFab = CpTexto(q, "CODFAB");
  NumNoFabric = CpTexto(q, "NUMNOFABRIC");
  Tipo = CpTexto(q, "TIPO");
  DescricaoAux = CpTexto(q, "DESCRICAOAUX");
  Descricao = CpTexto(q, "DESCRICAO");
  ReferenciaCP = CpTexto(q, "REFERENCIACP");
  NumeroCCF = CpTexto(q, "NUMEROCCF");
  CodUndControle = CpTexto(q, "CODUNDCONTROLE");
  CodUndCompra = CpTexto(q, "CODUNDCOMPRA");
  CodUndVenda = CpTexto(q, "CODUNDVENDA");
  CodTip = CpTexto(q, "CODTIP");
  CodGrupo = CpTexto(q, "CODGRUPO");
  CodGrupoBem = CpTexto(q, "CODGRUPOBEM");
  NomeFantasia = CpTexto(q, "NOMEFANTASIA");
  MascaraNumSerie = CpTexto(q, "MASCARANUMSERIE");
  TributacaoECF = CpTexto(q, "TRIBUTACAOECF");
  // Columns are numbered from 1 and arrays from 0: CODTB3FAT goes to FCodTbFat[2], which
  // GetCodTbFat(3) returns.
  for (int i = 1; i <= 5; ++i) {
    FPreco[i - 1] = CpValor(q, NumCol("PRECO", i).toLatin1().constData());
    FMoedaPreco[i - 1] = CpTexto(q, NumCol("CODMOEPRECO", i).toLatin1().constData());
    FCodTbFat[i - 1] = CpTexto(q, QStringLiteral("CODTB%1FAT").arg(i).toLatin1().constData());
  }
  MultiploPrd = CpValor(q, "MULTIPLOPRD");
  MultiploPrdVenda = CpValor(q, "MULTIPLOPRDVENDA");
  ToleranciaInf = CpValor(q, "TOLERANCIAINF");
  ToleranciaSup = CpValor(q, "TOLERANCIASUP");
  TolInfPreco = CpValor(q, "TOLINFPRECO");
  TolSupPreco = CpValor(q, "TOLSUPPRECO");
  CustoReposicao = CpValor(q, "CUSTOREPOSICAO");
  PesoLiquido = CpValor(q, "PESOLIQUIDO");
  PesoBruto = CpValor(q, "PESOBRUTO");
  CustoReposicaoB = CpValor(q, "CUSTOREPOSICAOB");
  CustoMedio = CpValor(q, "CUSTOMEDIO");
  ControladoPorLote = CpInteiro(q, "CONTROLADOPORLOTE") == 1;
  UsaNumSerie = CpInteiro(q, "USANUMSERIE") == 1;
  // Unlike the flags around it, which are true only for 1, this one is true for any value other
  // than zero. A 2 here counts as set, while a 2 in USANUMSERIE does not.
  UsaNumDecPreco = CpInteiro(q, "USANUMDECPRECO") != 0;
  UltimoNivel = CpInteiro(q, "ULTIMONIVEL") == 1;
  ProdutoEpi = CpInteiro(q, "PRODUTOEPI") == 1;
  TipoCalculoCusto = CpInteiro(q, "TIPOCALCULOCUSTO");
  CustoPadrao = CpInteiro(q, "CUSTOPADRAO");
  NumDecPreco = CpInteiro(q, "NUMDECPRECO");
  ValidadeMinima = CpInteiro(q, "VALIDADEMINIMA");
  for (int i = 1; i <= 3; ++i) {
    FPontoPedido[i - 1] = CpValor(q, NumCol("PONTODEPEDIDO", i).toLatin1().constData());
    FEstoqueMinimo[i - 1] = CpValor(q, NumCol("ESTOQUEMINIMO", i).toLatin1().constData());
    FEstoqueMaximo[i - 1] = CpValor(q, NumCol("ESTOQUEMAXIMO", i).toLatin1().constData());
  }
  IssDevidoMunicipioCliente = CpInteiro(q, "ISSDEVIDOMUNICIPIOCLIENTE") == 1;
  PercentBaseInss = CpValor(q, "PERCENTBASEINSS");
  PercBaseInssEmpregado = CpValor(q, "PERCBASEINSSEMPREGADO");
  QtdeVolume = CpInteiro(q, "QTDEVOLUME");
  // A null or zero volume quantity becomes 1, the same value an item without a row gets.
  if (QtdeVolume == 0)
    QtdeVolume = 1;
  CodigoIrrf = CpTexto(q, "CODIGOIRRF");
  DeducaoIrrf = CpValor(q, "DEDUCAOIRRF");
  CodTbOrcamento = CpTexto(q, "CODTBORCAMENTO");
}

Currency TCacheProdutoItem::GetPreco(int N) const { return Elemento(FPreco, N); }
QString TCacheProdutoItem::GetMoedaPreco(int N) const { return Elemento(FMoedaPreco, N); }
QString TCacheProdutoItem::GetCodTbFat(int N) const { return Elemento(FCodTbFat, N); }
Currency TCacheProdutoItem::GetPontoPedido(int N) const { return Elemento(FPontoPedido, N); }
Currency TCacheProdutoItem::GetEstoqueMinimo(int N) const { return Elemento(FEstoqueMinimo, N); }
Currency TCacheProdutoItem::GetEstoqueMaximo(int N) const { return Elemento(FEstoqueMaximo, N); }

// The general parameter chooses the text: "D" takes Descricao, "A" takes DescricaoAux, and
// anything else, or no parameters at all, takes NomeFantasia. If the chosen text is empty,
// NomeFantasia is used instead.
QString TCacheProdutoItem::GetDescricao() const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString campo = p ? p->CampoDescrevePRD() : QString();
  QString d;
  if (campo == QLatin1String("D"))
    d = Descricao;
  else if (campo == QLatin1String("A"))
    d = DescricaoAux;
  else
    d = NomeFantasia;
  return d.isEmpty() ? NomeFantasia : d;
}

void TCacheProdutoItem::CarregaListaTributos()
{
  // A product without taxes gets an empty list, not a null one, so it is not queried again on each
  // call.
  if (FTributos)
    return;
  auto lista = std::make_unique<TItensList>();
  const std::unique_ptr<TDataSet> q =
      AbreSQL(QStringLiteral(
                  "Select CodTRB, Aliquota From TTrbPrd (nolock)  Where CodColigada = :CodColigada and IdPrd = "
                  ":IdProduto "),
              {CodColigada(), GetCodigoInt()});
  for (; !q->Eof(); q->Next()) {
    const QString cod = CpTexto(q, "CODTRB");
    // These entries belong to the product and are not those of CacheTributo. Their Carrega is not
    // called, so only the key and the product's own rate are filled, and the other tax fields must
    // be read through GetTributoCache.
    auto t = std::make_unique<TCacheTributoItem>(CodColigada(), Contexto()->GetText(), cod);
    t->Aliquota = CpValor(*q, "ALIQUOTA");
    lista->AddObject(cod, t.release());
  }
  // The member is set only after every row is read. If the query fails midway, FTributos stays
  // null and the next call starts again; the other lists of the product are built the same way.
  FTributos = std::move(lista);
}

// Returns nullptr when the product has no entry for the tax. The product's list owns the result,
// so callers must not delete it.
TCacheTributoItem* TCacheProdutoItem::CarregaTributos(const QString& CodTrb)
{
  CarregaListaTributos();
  const int i = FTributos->IndexOf(CodTrb);
  return i < 0 ? nullptr : static_cast<TCacheTributoItem*>(FTributos->Objects(i));
}

void TCacheProdutoItem::CarregaLocInfo()
{
  if (FLocInfo)
    return;
  auto lista = std::make_unique<TItensList>();
  const std::unique_ptr<TDataSet> q =
      AbreSQL(QStringLiteral(
                  "SELECT * FROM TPRDLOCINFO (nolock)  WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRODUTO "),
              {CodColigada(), GetCodigoInt()});
  for (; !q->Eof(); q->Next()) {
    auto l = std::make_unique<TCachePrdLocInfoItem>();
    l->CodFilial = CpInteiro(q, "CODFILIAL");
    l->CodLoc = CpTexto(q, "CODLOC");
    l->SaldoFisMin = CpValor(*q, "SALDFISMIN");
    l->SaldoFisMax = CpValor(*q, "SALDOFISMAX");
    l->PontoReposicao = CpValor(*q, "PONTOREPOSICAO");
    l->ConsTeorico = CpValor(*q, "CONSTEORICO");
    l->TempoEstqMin = CpValor(*q, "TEMPOESTQMIN");
    l->TempoCompra = CpValor(*q, "TEMPOCOMPRA");
    l->TempoFornec = CpValor(*q, "TEMPOFORNEC");
    l->TempoReceb = CpValor(*q, "TEMPORECEB");
    l->TempoReposicao = CpValor(*q, "TEMPOREPOSICAO");
    l->TempoContQualidade = CpValor(*q, "TEMPOCONTQUALIDADE");
    TField* u = q->FieldByName(QStringLiteral("ULTINVENTARIO"));
    l->UltInventario = u->IsNull() ? QDateTime() : u->AsDateTime();
    // Product 7, branch 2 and place A give "7", "2" and "A" joined by kSep. GetLocInfo composes
    // its search key from the same parts in the same order, so a change here has to be made there
    // too.
    const QString chave = Chave() + kSep + QString::number(l->CodFilial) + kSep + l->CodLoc;
    lista->AddObject(chave, l.release());
  }
  FLocInfo = std::move(lista);
}

TCachePrdLocInfoItem* TCacheProdutoItem::GetLocInfo(int CodFilial, const QString& CodLoc)
{
  CarregaLocInfo();
  const QString filial = CodFilial == 0 ? QString() : QString::number(CodFilial);
  const int i = FLocInfo->IndexOf(Chave() + kSep + filial + kSep + CodLoc);
  return i < 0 ? nullptr : static_cast<TCachePrdLocInfoItem*>(FLocInfo->Objects(i));
}

// Builds one entry per TPRDCFO row, under the product's key, CodColCfo and CodCfo. GetPrdCfo
// searches with the same three parts.
void TCacheProdutoItem::CarregaPrdCfo()
{
  if (FPrdCfo)
    return;
  auto lista = std::make_unique<TItensList>();
  const std::unique_ptr<TDataSet> q =
      AbreSQL(QStringLiteral(
                  "SELECT *  FROM TPRDCFO (nolock)  WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRODUTO "),
              {CodColigada(), GetCodigoInt()});
  for (; !q->Eof(); q->Next()) {
    auto c = std::make_unique<TCachePrdCfoItem>();
    c->CodColCfo = CpInteiro(q, "CODCOLCFO");
    c->CodCfo = CpTexto(q, "CODCFO");
    c->CodigoIrrf = CpTexto(q, "CODIGOIRRF");
    c->DeducaoIrrf = CpValor(*q, "DEDUCAOIRRF");
    // Without a code in its own row, the entry takes both the code and the deduction from the
    // product's row. The deduction is replaced even if it had a value, so the two always come from
    // the same row.
    if (c->CodigoIrrf.isEmpty()) {
      const std::unique_ptr<TDataSet> p =
          AbreSQL(QStringLiteral("SELECT CODIGOIRRF, DEDUCAOIRRF  FROM TPRD (nolock)  WHERE CODCOLIGADA = :CODCOLIGADA "
                                 "AND IDPRD = :IDPRODUTO "),
                  {CodColigada(), GetCodigoInt()});
      c->CodigoIrrf = p->IsEmpty() ? QString() : CpTexto(p, "CODIGOIRRF");
      c->DeducaoIrrf = p->IsEmpty() ? Currency() : CpValor(*p, "DEDUCAOIRRF");
    }
    const QString chave = Chave() + kSep + QString::number(c->CodColCfo) + kSep + c->CodCfo;
    lista->AddObject(chave, c.release());
  }
  FPrdCfo = std::move(lista);
}

TCachePrdCfoItem* TCacheProdutoItem::GetPrdCfo(int CodColCfo, const QString& CodCfo)
{
  CarregaPrdCfo();
  const int i = FPrdCfo->IndexOf(Chave() + kSep + QString::number(CodColCfo) + kSep + CodCfo);
  return i < 0 ? nullptr : static_cast<TCachePrdCfoItem*>(FPrdCfo->Objects(i));
}

// The product's own code is used only when there is no entry for the pair. An entry's code is
// returned as it is, even when empty; GetDeducaoIrrf follows the same rule.
QString TCacheProdutoItem::GetCodigoIrrf(int CodColCfo, const QString& CodCfo)
{
  const TCachePrdCfoItem* c = GetPrdCfo(CodColCfo, CodCfo);
  return c ? c->CodigoIrrf : CodigoIrrf;
}

Currency TCacheProdutoItem::GetDeducaoIrrf(int CodColCfo, const QString& CodCfo)
{
  const TCachePrdCfoItem* c = GetPrdCfo(CodColCfo, CodCfo);
  return c ? c->DeducaoIrrf : DeducaoIrrf;
}

void TCacheProdutoItem::CarregaLocBase()
{
  if (FLocBase)
    return;
  auto lista = std::make_unique<TItensList>();
  const int id = GetCodigoInt();
  const std::unique_ptr<TDataSet> q =
      AbreSQL(QStringLiteral("select codfilial,codloc from tprdlocbase where codcoligada = :codcoligada and idprd = "
                             ":idprd"),
              {CodColigada(), id});
  for (; !q->Eof(); q->Next()) {
    auto b = std::make_unique<TCachePrdLocBaseItem>();
    b->IdPrd = id;
    b->CodFilial = CpInteiro(q, "CODFILIAL");
    b->CodLoc = CpTexto(q, "CODLOC");
    // Each place found by the first query is read again by its full key for its level, desired
    // balance and allocation. If that row is no longer there, the entry is still added, with those
    // three fields at their initial values.
    const std::unique_ptr<TDataSet> r =
        AbreSQL(QStringLiteral("select nivel,saldodesejado,alocacao from tprdlocbase (nolock) where codcoligada = "
                               ":codcoligada and idprd = :idprd and codfilial = :codfilial and codloc = :codloc"),
                {CodColigada(), id, b->CodFilial, b->CodLoc});
    if (!r->IsEmpty()) {
      b->Nivel = CpInteiro(r, "NIVEL");
      b->SaldoDesejado = CpValor(*r, "SALDODESEJADO");
      b->Alocacao = CpTexto(r, "ALOCACAO");
    }
    const QString chave = QString::number(id) + kSep + QString::number(b->CodFilial) + kSep + b->CodLoc;
    lista->AddObject(chave, b.release());
  }
  FLocBase = std::move(lista);
}

// CodFilial is read as well as written. With type 1 the first entry of level 1 wins, whatever its
// branch; with type 2 it must belong to the branch passed in. Given level 1 entries for branches 1
// and 3, in that order, and CodFilial 3, type 1 answers branch 1 and type 2 branch 3. When nothing
// matches, the result is false and both arguments keep their values.
bool TCacheProdutoItem::GetLocalBase(int& CodFilial, QString& CodLoc)
{
  const int tipo = ValorSQL(QStringLiteral("select TipoCtrlLocBase from zpar where  codcoligada = :1          "),
                            {MdDadosApp()->GetCodColigada()}, 0)
                       .toInt();
  CarregaLocBase();
  // Type 0 means base places are not in use, and is reported as an error so that it is not
  // mistaken for a product without one.
  if (tipo == 0)
    throw Exception(QStringLiteral("Local base não é utilizado. Verifique a parametrização geral."));
  for (int i = 0; i < FLocBase->Count(); ++i) {
    const auto* b = static_cast<const TCachePrdLocBaseItem*>(FLocBase->Objects(i));
    if (b->Nivel == 1 && (tipo == 1 || (tipo == 2 && b->CodFilial == CodFilial))) {
      CodFilial = b->CodFilial;
      CodLoc = b->CodLoc;
      return true;
    }
  }
  return false;
}

// ---- Units, document types, payment conditions, sellers ----

void TCacheUnidadeItem::Carrega()
{
  AbreConsulta(QStringLiteral(
                   "Select NCasasDecimais, FatorConversao, CodUndBase From TUND (nolock)  Where CodUnd = :CodUnd "),
               {Chave()});
  TDataSet& q = *Consulta();
  NCasasDecimais = CpInteiro(q, "NCASASDECIMAIS");
  CodUndBase = CpTexto(q, "CODUNDBASE");
  FatorConversao = CpValor(q, "FATORCONVERSAO");
  // A null or zero factor becomes 1, because ConverteUnidade divides by it.
  if (FatorConversao == Currency())
    FatorConversao = Currency(1);
}

void TCacheTipoDocItem::Carrega()
{
  AbreConsulta(QStringLiteral("Select SEPARADORSEQ, TIPOSEQ, ULTIMONUMERO, EDEVOLUCAO From FTDO (nolock)  Where "
                              "CodColigada = :CodColigada and CodTdo = :CodTdo"),
               {CodColigada(), Chave()});
  TDataSet& q = *Consulta();
  SeparadorSeq = CpTexto(q, "SEPARADORSEQ");
  TipoSeq = CpTexto(q, "TIPOSEQ");
  // This is the number as it stood when the item was loaded; later changes in the table are not
  // seen until the item is loaded again.
  UltimoNumero = CpTexto(q, "ULTIMONUMERO");
  EDevolucao = CpInteiro(q, "EDEVOLUCAO");
}

// Ties each vector to the day list of the same position in this item. Cria calls it before
// Carrega, so the pointers are set by the time anyone reads a vector.
void TCacheCondPagtoItem::Inicializa()
{
  for (int i = 0; i < 5; ++i) {
    FDiasFixos[i].clear();
    FVetores[i].DiasFixos = &FDiasFixos[i];
  }
}

void TCacheCondPagtoItem::Carrega()
{
  const int coligada = MdDadosApp()->GetCodColigada();
  AbreConsulta(QStringLiteral(
                   "Select ARREDPRIMOUULT, ARREDDEZOUCENT, NUMVETCONDICOES,  VALORPAGAMENTO1, QUANTASVEZES1, "
                   "PERIODOEMDIAS1, PRAZO1, CONTAGEMDIAS1, TIPO1,  VALORPAGAMENTO2, QUANTASVEZES2, PERIODOEMDIAS2, "
                   "PRAZO2, CONTAGEMDIAS2, TIPO2,  VALORPAGAMENTO3, QUANTASVEZES3, PERIODOEMDIAS3, PRAZO3, "
                   "CONTAGEMDIAS3, TIPO3,  VALORPAGAMENTO4, QUANTASVEZES4, PERIODOEMDIAS4, PRAZO4, CONTAGEMDIAS4, "
                   "TIPO4,  VALORPAGAMENTO5, QUANTASVEZES5, PERIODOEMDIAS5, PRAZO5, CONTAGEMDIAS5, TIPO5,  DEFLATOR, "
                   "APLICACAOFRM, CODFRMPRECO1, CODFRMPRECO2, TAXAJUROS, JUROSCOMPOSTO,  CAPITALIZMENSAL, "
                   "DIASVENCSEMANA  From TCPG (nolock) Where CodColigada = :CodColigada and CodCpg = :CodCpg"),
               {coligada, Chave()});
  TDataSet& q = *Consulta();
  ArredPrimOuUlt = CpTexto(q, "ARREDPRIMOUULT");
  ArredDezOuCent = CpTexto(q, "ARREDDEZOUCENT");
  Deflator = CpValor(q, "DEFLATOR");
  AplicacaoFrm = CpTexto(q, "APLICACAOFRM");
  CodFrmPreco1 = CpTexto(q, "CODFRMPRECO1");
  CodFrmPreco2 = CpTexto(q, "CODFRMPRECO2");
  CapitalizMensal = CpValor(q, "CAPITALIZMENSAL");
  TaxaJuros = CpValor(q, "TAXAJUROS");
  JurosComposto = CpInteiro(q, "JUROSCOMPOSTO") == 1;
  DiasVencSemana = CpInteiro(q, "DIASVENCSEMANA");
  // Counted from the vectors, although the query also selects a column of that name. Payment
  // values 50, 0 and 50 give 2, so this is not the position of the last one in use. It starts from
  // zero again because a stale item is reloaded in place.
  NumVetCondicoes = 0;
  for (int n = 1; n <= 5; ++n) {
    TVetorCondPagto& v = FVetores[n - 1];
    v.Valor = CpValor(q, NumCol("VALORPAGAMENTO", n).toLatin1().constData());
    v.QuantasVezes = CpInteiro(q, NumCol("QUANTASVEZES", n).toLatin1().constData());
    v.PeriodoEmDias = CpInteiro(q, NumCol("PERIODOEMDIAS", n).toLatin1().constData());
    v.Prazo = CpInteiro(q, NumCol("PRAZO", n).toLatin1().constData());
    v.ContagemDias = CacheAPIPrimeiroCaracter(CpTexto(q, NumCol("CONTAGEMDIAS", n).toLatin1().constData()));
    v.Tipo = CacheAPIPrimeiroCaracter(CpTexto(q, NumCol("TIPO", n).toLatin1().constData()));
    if (v.Valor > Currency())
      ++NumVetCondicoes;
    // Emptied first for the same reason: a reload would otherwise append the days to those already
    // there. The days are queried for all five vectors, even those whose value is zero.
    FDiasFixos[n - 1].clear();
    const std::unique_ptr<TDataSet> d =
        AbreSQL(QStringLiteral("SELECT DIA FROM TCPGDIASFIXOS (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCPG = :2 AND "
                               "NUMPARCELA = :3"),
                {coligada, Chave(), n});
    for (; !d->Eof(); d->Next())
      FDiasFixos[n - 1] << CpTexto(d, "DIA");
  }
}

// For N outside 1 to 5 Parcela is left untouched, so callers should set it beforehand. The copy's
// DiasFixos still points into this item and must not be used after the item is freed.
void TCacheCondPagtoItem::GetParcela(int N, TVetorCondPagto& Parcela) const
{
  if (N >= 1 && N <= 5)
    Parcela = FVetores[N - 1];
}

void TCacheVendedorItem::Carrega()
{
  // Sellers are looked up by code alone, without the company, and the same holds for units.
  AbreConsulta(QStringLiteral("Select COMISSAO1, DESCMAXIMO From TVEN (NOLOCK) Where CodVen = :CodVen "), {Chave()});
  TDataSet& q = *Consulta();
  Comissao1 = CpValor(q, "COMISSAO1");
  DescMaximo = CpValor(q, "DESCMAXIMO");
}

// Loads the products in groups of 100, so 250 items take three queries. The first item's company
// and connection serve the whole list, so all of them have to share both. Items without a row are
// missing from the result, and the caller leaves those to be loaded alone. A key that is not a
// number raises here, which CarregaJuntos catches, giving up the group load.
QList<TCacheItem*> TCacheProduto::RecarregaVarios(const QList<TCacheItem*>& Itens)
{
  // one text for every group: the last id repeated fills the markers left
  constexpr int kPorVez = 100;
  QString sql =
      TCacheProdutoItem::Colunas() + QStringLiteral(" FROM TPRD (nolock)  WHERE CODCOLIGADA = :1 AND IDPRD IN (");
  // Marker 1 is the company, so the ids take markers 2 to 101.
  for (int n = 0; n < kPorVez; ++n)
    sql += (n ? QStringLiteral(", :") : QStringLiteral(":")) + QString::number(n + 2);
  sql += u')';
  QList<TCacheItem*> carregados;
  for (qsizetype inicio = 0; inicio < Itens.size(); inicio += kPorVez) {
    QHash<int, TCacheProdutoItem*> porId;
    QVariantList valores{Itens.first()->CodColigada()};
    for (qsizetype i = inicio; i < Itens.size() && i < inicio + kPorVez; ++i) {
      auto* item = static_cast<TCacheProdutoItem*>(Itens[i]);
      const int id = item->GetCodigoInt();
      // If two keys name the same number, such as "7" and "07", the later item replaces the
      // earlier one here, and the earlier is left out of the result.
      porId.insert(id, item);
      valores << id;
    }
    // With three ids, 7, 8 and 9, the value list has 4 entries and is filled up to 101 by
    // repeating 9. Repeated values in an IN list do not repeat rows.
    while (valores.size() < kPorVez + 1)
      valores << valores.last();
    const std::unique_ptr<TDataSet> q = Itens.first()->AbreSQL(sql, valores);
    TField* idPrd = q->FieldByName(QStringLiteral("IDPRD"));
    for (; !q->Eof(); q->Next())
      if (TCacheProdutoItem* item = porId.take(idPrd->AsInteger())) {
        item->Preenche(*q);
        carregados << item;
      }
  }
  return carregados;
}

// ---- The program's lists ----

TCacheProduto* CacheProduto()
{
  // Built on the first call and kept until the program ends. Each call also points the list at the
  // session's current context, so callers should go through this function and not keep the list;
  // the accessors below work alike.
  static std::unique_ptr<TCacheProduto> slot;
  return ObtemCacheGlobal(slot, CacheItemClass<TCacheProdutoItem>());
}

TCacheTributo* CacheTributo()
{
  static std::unique_ptr<TCacheTributo> slot;
  return ObtemCacheGlobal(slot, CacheItemClass<TCacheTributoItem>());
}

TCacheUnidade* CacheUnidade()
{
  static std::unique_ptr<TCacheUnidade> slot;
  return ObtemCacheGlobal(slot, CacheItemClass<TCacheUnidadeItem>());
}

TCacheTipoDoc* CacheTipoDoc()
{
  static std::unique_ptr<TCacheTipoDoc> slot;
  return ObtemCacheGlobal(slot, CacheItemClass<TCacheTipoDocItem>());
}

TCacheCondPagto* CacheCondPagto()
{
  static std::unique_ptr<TCacheCondPagto> slot;
  return ObtemCacheGlobal(slot, CacheItemClass<TCacheCondPagtoItem>());
}

TCacheVendedor* CacheVendedor()
{
  static std::unique_ptr<TCacheVendedor> slot;
  return ObtemCacheGlobal(slot, CacheItemClass<TCacheVendedorItem>());
}

TCacheItem* GetCacheItem(TCacheList* List, const QString& Chave) { return List->GetItem(Chave); }
TCacheItem* GetCacheItemPorId(TCacheList* List, int Id) { return List->GetItemInt(Id); }

TCacheProdutoItem* GetProdutoCache(int IdPrd)
{
  // The cast holds because this list creates only TCacheProdutoItem objects; a null result stays
  // null. The item belongs to the list, so the pointer must not be deleted or kept after the list
  // is emptied.
  return static_cast<TCacheProdutoItem*>(GetCacheItemPorId(CacheProduto(), IdPrd));
}

// Nothing is read here: the product is loaded again when next requested, and pointers to it then
// show the new values.
void VenceProdutoCache(int IdPrd) { CacheProduto()->VenceItem(QString::number(IdPrd)); }

// Meant to be called before going through many products: those found are then served by
// GetProdutoCache without a query each. When fewer than two need loading, nothing is read here.
void CarregaProdutosCache(const QList<int>& IdPrds)
{
  QStringList chaves;
  chaves.reserve(IdPrds.size());
  for (int id : IdPrds)
    chaves << QString::number(id);
  CacheProduto()->CarregaVarios(chaves);
}

TCacheTributoItem* GetTributoCache(const QString& CodTrb)
{
  return static_cast<TCacheTributoItem*>(GetCacheItem(CacheTributo(), CodTrb));
}

TCacheCondPagtoItem* GetCondPagtoCache(const QString& CodCpg) { return CacheCondPagto()->GetCondPagto(CodCpg); }

TCacheUnidadeItem* BuscaUnidade(const QString& CodUnd)
{
  return static_cast<TCacheUnidadeItem*>(GetCacheItem(CacheUnidade(), CodUnd));
}

// Returns the number by which a quantity in Origem is multiplied to express it in Destino. With
// factors 1000 and 1 over the same base, the result is 1000 one way and 0.001 the other. Equal
// codes give 1 before any lookup, so even an unregistered unit converts to itself.
double ConverteUnidade(const QString& Origem, const QString& Destino)
{
  if (Origem == Destino)
    return 1;
  const auto unidade = [](const QString& Cod) {
    TCacheUnidadeItem* u = BuscaUnidade(Cod);
    if (!u)
      throw Exception(QStringLiteral("Conversão não permitida: a unidade \"%1\" não está cadastrada.").arg(Cod));
    return u;
  };
  const TCacheUnidadeItem* s = unidade(Origem);
  const TCacheUnidadeItem* t = unidade(Destino);
  // Factors are relative to the base unit, so their quotient means something only when both units
  // share it.
  if (s->CodUndBase != t->CodUndBase)
    throw Exception(QStringLiteral("Conversão não permitida: a unidade de origem \"%1\" e a de destino \"%2\" possuem "
                                   "unidade base diferente.")
                        .arg(Origem, Destino));
  return s->FatorConversao.ToDouble() / t->FatorConversao.ToDouble();
}

// N counts from 1, and empty parts keep their place: "A;;C" split at ";" gives "C" for 3. An empty
// result can mean an empty part or an N out of range, such as 4 here.
QString ExtraiParte(const QString& Texto, int N, QChar Separador)
{
  const QStringList partes = Texto.split(Separador);
  return N >= 1 && N <= partes.size() ? partes.at(N - 1) : QString();
}
