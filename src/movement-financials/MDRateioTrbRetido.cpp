/*
 * Splits the bases of a movement's withheld taxes over its financial entries, in proportion to
 * entry value, and hands each share to a callback. TPesquisaTrbRetido picks the tax rows that
 * count as withheld and merges them through Acumula; RateiaTributos then runs once per entry, and
 * the call flagged as last takes what is left of each base. TCorrigeTrbRateio drives this for a
 * saved movement: it loads the tax rows, totals the entries and rewrites the FTRBLAN rows of the
 * open ones. Preparing, totalling and spreading must happen in that order, because BaseRestante
 * shrinks with each spread and the shares depend on the finished total.
 */
#include "MDRateioTrbRetido.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDuCPGMov.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"

namespace {

// Taxes due before this date carry no tax rows.
const QDate kInicioRetencao(2004, 2, 1);

QString RtTexto(TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f ? f->AsString() : QString();
}

// A missing dataset, a missing field and a null all read as zero, so callers can add the result
// without testing it.
Currency RtValor(TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

int RtColigada() { return QXSApplication()->GetCodColigada(); }

}  // namespace

// Works on raw integers of four decimals, in 128 bits because the product of two raw values can
// exceed 64. Example with 2 decimals, 100 × 50 / 300: passo is 100, n is 5e11, d is 3e8, q is 1666
// with remainder 2e8; twice the remainder reaches d, so q becomes 1667 and the result is 16.67.
Currency ValorProporcional(Currency Valor, Currency Parte, Currency Todo, int Decimais)
{
  if (Todo == Currency())
    return Currency();
  const __int128 n = __int128(Valor.Raw()) * Parte.Raw();
  // to the decimals asked, halves away from zero
  qint64 passo = 1;
  for (int i = Decimais; i < 4; ++i)
    passo *= 10;
  // Scaling the divisor by passo makes q count units of the last decimal kept, so a single
  // division both divides and rounds.
  const __int128 d = __int128(Todo.Raw()) * passo;
  __int128 q = n / d;
  const __int128 r = n % d;
  const __int128 ar = r < 0 ? -r : r;
  const __int128 ad = d < 0 ? -d : d;
  // The remainder has the sign of n, hence the absolute values. The direction comes from the signs
  // of n and d and not from q, which may have been truncated to 0.
  if (2 * ar >= ad)
    q += (n < 0) != (d < 0) ? -1 : 1;
  return Currency::FromRaw(qint64(q * passo));
}

TRateioTrbRetido::TRateioTrbRetido() = default;
TRateioTrbRetido::~TRateioTrbRetido() { Limpa(); }

// Frees the taxes, so pointers obtained from Acumula or Tributo are dead afterwards.
void TRateioTrbRetido::Limpa()
{
  FTributos.clear();
  BaseServicos = TRateioBasesServicos();
}

// Rows with equal tribute, rate and withholding code share one record and add up both bases; a
// different rate opens another record. The returned pointer belongs to FTributos and survives
// later additions, because the vector holds pointers and not the records themselves.
TTrbRetidoPag* TRateioTrbRetido::Acumula(const QString& CodTrb, const QString& CodRetencao, Currency Base,
                                         Currency Aliquota)
{
  for (const auto& t : FTributos)
    if (t->Igual(CodTrb, Aliquota, CodRetencao)) {
      t->BaseTotal += Base;
      t->BaseRestante += Base;
      return t.get();
    }
  auto t = std::make_unique<TTrbRetidoPag>();
  t->CodTrb = CodTrb;
  t->CodRetencao = CodRetencao;
  t->BaseTotal = t->BaseRestante = Base;
  t->Aliquota = Aliquota;
  FTributos.push_back(std::move(t));
  return FTributos.back().get();
}

namespace {
const QString kLinhaRetencao =
    QStringLiteral("SELECT OPTANTEPELOSIMPLES, PESSOAFISOUJUR FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2");
}  // namespace

// A party that is not found counts as withholding. The SQL text is part of the lookup, so this
// read and GuardaClienteRetem must go on using the same constant and the same parameter order.
bool TRateioTrbRetido::ClienteRetem(int CodColCfo, const QString& CodCfo)
{
  const QVariantList linha = LinhaDaOperacao(kLinhaRetencao, {CodColCfo, CodCfo});
  if (linha.size() < 2)
    return true;
  return linha.at(0).toInt() != 1 && linha.at(1).toString() != QLatin1String("F");
}

void TRateioTrbRetido::GuardaClienteRetem(int CodColCfo, const QString& CodCfo, const QVariantList& Linha)
{
  GuardaLinhaDaOperacao(kLinhaRetencao, {CodColCfo, CodCfo}, Linha);
}

// For a party that does not withhold nothing is added, and Quantidade() stays as it was.
void TRateioTrbRetido::PreparaTributos(const TTMV* Tmv, int CodColCfo, TDataSet* TributosMov, TDataSet* TributosItem,
                                       const QString& CodCfo)
{
  if (!ClienteRetem(CodColCfo, CodCfo))
    return;
  TPesquisaTrbRetido pesquisa(CodColCfo, CodCfo, this);
  pesquisa.Pesquisa(Tmv, TributosMov, TributosItem);
}

void TRateioTrbRetido::PreparaServicos(int CodColCfo, const QString& CodCfo, TDataSet* Cabecalho)
{
  if (!ClienteRetem(CodColCfo, CodCfo))
    return;
  BaseServicos.ValorServico = BaseServicos.BaseRestante = RtValor(Cabecalho, "VALORSERVICO");
}

// Call it once per entry, with Ultimo on the final one. A base of 100 over three entries of 100
// (total 300) gives 33.33, 33.33 and, from the remainder, 33.34, so the shares add up to the base
// exactly. An entry that is not the last and has no positive value gets a zero share.
void TRateioTrbRetido::RateiaTributos(bool Ultimo, const QDate& Vencimento, Currency TotalMovimento,
                                      Currency ValorLancamento)
{
  for (const auto& t : FTributos) {
    Currency base;
    if (Ultimo)
      base = t->BaseRestante;
    else if (ValorLancamento > Currency())
      base = ValorProporcional(ValorLancamento, t->BaseTotal, TotalMovimento, Decimais);
    // Taken off before the tests below, so an entry that reports no tax still uses up its part of
    // the base.
    t->BaseRestante -= base;
    // The rate is a percentage: a base of 33.33 at 1.5 gives 0.49995, which is 0.50 with two
    // decimals.
    const Currency valor = ValorProporcional(base, t->Aliquota, Currency(100), Decimais);
    if (valor < Currency(0.01) || !Vencimento.isValid() || Vencimento < kInicioRetencao || !OnTributo)
      continue;
    // Looked up only once a tax is really going to be reported. ReceitaLida is set even when the
    // answer is empty, so the query is not repeated for the following entries.
    if (t->CodRetencao.isEmpty() && !t->ReceitaLida) {
      t->Receita = ExecSQLValor(QStringLiteral("SELECT CODRECEITA FROM DTRIBUTO WHERE CODCOLIGADA=:1 AND CODTRB=:2"),
                                {RtColigada(), t->CodTrb}, QString())
                       .toString();
      t->ReceitaLida = true;
    }
    OnTributo(t->CodTrb, t->CodRetencao.isEmpty() ? t->Receita : t->CodRetencao, valor, t->Aliquota, base);
  }
}

// Same split as RateiaTributos for the single service base, but without a minimum: OnBaseServico
// also receives a zero base when the due date qualifies.
void TRateioTrbRetido::RateiaServicos(bool Ultimo, const QDate& Vencimento, Currency TotalMovimento,
                                      Currency ValorLancamento)
{
  Currency base;
  if (Ultimo)
    base = BaseServicos.BaseRestante;
  else if (ValorLancamento > Currency())
    base = ValorProporcional(ValorLancamento, BaseServicos.ValorServico, TotalMovimento, Decimais);
  BaseServicos.BaseRestante -= base;
  if (Vencimento.isValid() && Vencimento >= kInicioRetencao && OnBaseServico)
    OnBaseServico(base);
}

// Types 18 to 21 are withheld for any party; type 5 only when FReceber is set and the party's
// ORGAOPUBLICO is 1. A tribute unknown to the cache is not withheld. FReceber is filled in by
// Pesquisa, so before that type 5 answers false.
bool TPesquisaTrbRetido::Retido(const QString& CodTrb) const
{
  const TCacheTributoItem* t = GetTributoCache(CodTrb);
  if (!t)
    return false;
  const QString tipo = t->TipoTribFisc.trimmed();
  if (tipo == QLatin1String("18") || tipo == QLatin1String("19") || tipo == QLatin1String("20") ||
      tipo == QLatin1String("21"))
    return true;
  if (tipo != QLatin1String("5") || !FReceber)
    return false;
  return ExecSQLValor(QStringLiteral("SELECT ORGAOPUBLICO FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                      {FCodColCfo, FCodCfo}, 0)
             .toInt() == 1;
}

void TPesquisaTrbRetido::AcumulaLinhas(TDataSet* Linhas)
{
  if (!Linhas || !Linhas->Active())
    return;
  Linhas->DisableControls();
  // Re-enables the controls on every way out of the function, including an exception in the middle
  // of the loop.
  struct TReabilita {
    TDataSet* D;
    ~TReabilita() { D->EnableControls(); }
  } reabilita{Linhas};
  // the tax's revenue code, when the rows were read with it
  const TField* receita = Linhas->FindField(QStringLiteral("QX_CODRECEITA"));
  for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
    const QString trb = RtTexto(Linhas, "CODTRB");
    if (!FCandidatos.contains(trb))
      continue;
    TTrbRetidoPag* t = FRateio->Acumula(trb, RtTexto(Linhas, "CODRETENCAO"), RtValor(Linhas, "BASEDECALCULO"),
                                        RtValor(Linhas, "ALIQUOTA"));
    // The first row merged into a record decides its revenue code, and marking it as read spares
    // RateiaTributos the query.
    if (receita && !t->ReceitaLida) {
      t->Receita = receita->AsString();
      t->ReceitaLida = true;
    }
  }
}

void TPesquisaTrbRetido::Pesquisa(const TTMV* Tmv, TDataSet* TributosMov, TDataSet* TributosItem)
{
  const TTMVItem* pagRec = Tmv->ProcuraCampo(QStringLiteral("PAGOURECLAN"));
  // Must be set before the loops below, as Retido reads it.
  FReceber = pagRec && pagRec->GetAsString() == QLatin1String("1");
  FCandidatos.clear();
  for (int i = 0; i < Tmv->NumTributosMov(); ++i)
    if (Retido(Tmv->GetTributoMov(i)->CodTrb))
      FCandidatos << Tmv->GetTributoMov(i)->CodTrb;
  AcumulaLinhas(TributosMov);
  // Emptied between the passes so that a tribute found only at movement level is not also picked
  // from the item rows, nor the reverse.
  FCandidatos.clear();
  for (int i = 0; i < Tmv->NumTributosItem(); ++i)
    if (Retido(Tmv->GetTributoItem(i)->CodTrb))
      FCandidatos << Tmv->GetTributoItem(i)->CodTrb;
  AcumulaLinhas(TributosItem);
}

TCorrigeTrbRateio::TCorrigeTrbRateio(int IdMov) : FIdMov(IdMov)
{
  // The callback runs inside RateiaTributos, so InsereTributo relies on the FIdLanAtual and
  // FAberto that Rateia has set for the current entry.
  FRateio.OnTributo = [this](const QString& Trb, const QString& Ret, Currency Valor, Currency Aliq, Currency Base) {
    InsereTributo(Trb, Ret, Valor, Aliq, Base);
  };
  FLancamentos = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1  AND IDMOV =:2 "
                                             "ORDER BY NUMERODOCUMENTO"),
                              {RtColigada(), IdMov});
}

// Defined here because the header only forward-declares TQXSQuery, and unique_ptr needs the
// complete type to delete it.
TCorrigeTrbRateio::~TCorrigeTrbRateio() = default;

void TCorrigeTrbRateio::PreparaTributos(const TTMV* Tmv)
{
  auto cab =
      OpenSQLQuery(QStringLiteral("SELECT CODCOLCFO, CODCFO FROM TMOV (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                   {RtColigada(), FIdMov});
  // The rows come from the movements whose IDMOVLCTPECUNO points to this one. The comparison
  // operator is filled in afterwards: sequence 0 selects the movement's own taxes, any other the
  // item taxes.
  const QString sql = QStringLiteral(
      "SELECT * FROM TTRBMOV T (NOLOCK), TMOV M (NOLOCK) WHERE M.CODCOLIGADA = "
      "T.CODCOLIGADA AND M.IDMOV = T.IDMOV AND M.CODCOLIGADA = :1 AND "
      "M.IDMOVLCTPECUNO = :2 AND T.NSEQITMMOV %1 :3");
  auto mov = OpenSQLQuery(sql.arg(QLatin1String("=")), {RtColigada(), FIdMov, 0});
  auto itens = OpenSQLQuery(sql.arg(QLatin1String("<>")), {RtColigada(), FIdMov, 0});
  FAjuste = Currency();
  // Leaves the cursor at the end; AcumulaLinhas goes back to the first row by itself.
  const auto soma = [&](const QString& CodTrb) {
    Currency s;
    TDataSet* linhas = Tmv->FindTributoItem(CodTrb) ? itens.get() : mov.get();
    for (linhas->First(); !linhas->Eof(); linhas->Next())
      if (RtTexto(linhas, "CODTRB") == CodTrb)
        s += RtValor(linhas, "VALOR");
    return s;
  };
  const TTMVItem* trb = Tmv->ProcuraCampo(QStringLiteral("CODTRBRATEIOLAN"));
  const TTMVItem* trb1 = Tmv->ProcuraCampo(QStringLiteral("CODTRB1RATEIOLAN"));
  // CODTRBRATEIOLAN takes precedence and lowers the total by that tax; CODTRB1RATEIOLAN raises it.
  // Entries of 600 and 400 with a tax of 50 total 950 under the first and 1050 under the second.
  if (trb && !trb->GetAsString().trimmed().isEmpty())
    FAjuste = -soma(trb->GetAsString());
  else if (trb1 && !trb1->GetAsString().trimmed().isEmpty())
    FAjuste = soma(trb1->GetAsString());
  FRateio.PreparaTributos(Tmv, cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), mov.get(), itens.get(),
                          cab->FieldByName(QStringLiteral("CODCFO"))->AsString());
}

void TCorrigeTrbRateio::SomaLancamentos()
{
  FTotal = FAjuste;
  for (FLancamentos->First(); !FLancamentos->Eof(); FLancamentos->Next()) {
    const int classe = FLancamentos->FieldByName(QStringLiteral("NFOUDUP"))->AsInteger();
    if (classe == 0 || classe == 2)
      FTotal += RtValor(FLancamentos.get(), "VALORORIGINAL");
  }
}

void TCorrigeTrbRateio::Rateia()
{
  // the remaining bases go to the last entry of class 0 or 2, which may not be the last row
  int ultima = 0, posicao = 0;
  for (FLancamentos->First(); !FLancamentos->Eof(); FLancamentos->Next()) {
    ++posicao;
    const int classe = FLancamentos->FieldByName(QStringLiteral("NFOUDUP"))->AsInteger();
    if (classe == 0 || classe == 2)
      ultima = posicao;
  }
  posicao = 0;
  for (FLancamentos->First(); !FLancamentos->Eof(); FLancamentos->Next()) {
    ++posicao;
    const int classe = FLancamentos->FieldByName(QStringLiteral("NFOUDUP"))->AsInteger();
    if (classe != 0 && classe != 2)
      continue;
    FIdLanAtual = FLancamentos->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
    // Only entries with status 0 lose their rows here and get new ones in InsereTributo.
    FAberto = FLancamentos->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger() == 0;
    if (FAberto)
      ExecSQLCommand(QStringLiteral("DELETE FROM FTRBLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                     {RtColigada(), FIdLanAtual});
    Currency valor = RtValor(FLancamentos.get(), "VALORORIGINAL");
    if (posicao == 1)
      valor += FAjuste;
    const TField* venc = FLancamentos->FieldByName(QStringLiteral("DATAVENCIMENTO"));
    // Called for entries that are not open as well: their share must leave the remaining base, or
    // the last entry would receive it. A null due date becomes an invalid QDate, for which no tax
    // is reported.
    FRateio.RateiaTributos(posicao == ultima, venc->IsNull() ? QDate() : venc->AsDateTime().date(), FTotal, valor);
  }
}

void TCorrigeTrbRateio::InsereTributo(const QString& CodTrb, const QString& CodRetencao, Currency Valor,
                                      Currency Aliquota, Currency Base)
{
  if (!FAberto)
    return;
  // the counter the entry module numbers its tax rows with, so that keys never meet
  const int id = QXSAutoInc()->NextValueColigada(0, QStringLiteral("IDTRBLAN"), QStringLiteral("F"));
  ExecSQLCommand(QStringLiteral("INSERT INTO FTRBLAN (CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB,  BASEDECALCULO, ALIQUOTA, "
                                "VALOR, CODRETENCAO) VALUES (:CODCOLIGADA, :IDTRBLAN, :IDLAN, :CODTRB,  "
                                ":BASEDECALCULO, :ALIQUOTA, :VALOR, :CODRETENCAO) "),
                 {RtColigada(), id, FIdLanAtual, CodTrb, Base.ToDouble(), Aliquota.ToDouble(), Valor.ToDouble(),
                  CodRetencao.isEmpty() ? QVariant() : QVariant(CodRetencao)});
}

// PreparaTributos sets FAjuste, which SomaLancamentos needs for FTotal, which Rateia divides by.
// Without withheld taxes it stops before any row is deleted.
void TCorrigeTrbRateio::Executa(const TTMV* Tmv)
{
  FRateio.Decimais = DecimaisValoresCondicao();
  PreparaTributos(Tmv);
  if (FRateio.Quantidade() == 0)
    return;
  SomaLancamentos();
  Rateia();
}
