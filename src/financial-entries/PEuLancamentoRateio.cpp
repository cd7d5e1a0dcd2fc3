/*
 * Fills and checks the split of an entry's value by cost centre and by department. Rows come from
 * the party's default percentages through RateioPadrao or from the Unico methods, which replace
 * everything with a single row; AjustaUltimoRateio then moves a difference into the last one.
 * ConsisteRateios checks both splits: user filter on the rows, acceptance of the cost centres,
 * then totals against the entry. FConsistencias keeps filter answers for one operation and
 * accepted centres for as long as their mark holds, which spares repeated lookups when many
 * entries are checked.
 */
#include "FiltroUsuario.h"
#include "PEDadosApp.h"
#include "PEmLanBase.h"
#include "PEuFormatos.h"
#include "PEuMoeda.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSFormat.h"
#include "QXSLeituras.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <exception>
#include <tuple>

namespace {

TField* RatCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

// Shared by all TLancamento objects and only ever raised: it counts user filter validations and
// full cost centre checks, not the ones answered from memory.
int ChecagensRateio = 0;

// Percentual % of Valor, with four decimals.
Currency RatParte(Currency Valor, Currency Percentual) { return Valor * Percentual / Currency(100); }

// Inserts the party's default rows of the statement into Destino; the last row takes the
// rounding when the shares make 100%.
void RateioPadrao(TDataSet* Lan, TDataSet* Destino, const QString& Sql, const QList<const char*>& Copia)
{
  const Currency valorLan = RatCampo(Lan, "VALORORIGINAL")->AsCurrency();
  Currency soma, percentuais;
  ForEachSQLRecord(Sql,
                   {RatCampo(Lan, "CODCOLIGADA")->Value(), RatCampo(Lan, "CODCOLCFO")->Value(),
                    RatCampo(Lan, "CODCFO")->Value()},
                   [&](TDataSet* R) {
                     const Currency percentual = RatCampo(R, "PERCENTUAL")->AsCurrency();
                     Destino->Append();
                     // A column that Destino lacks is skipped, so the same list serves datasets
                     // with and without the description.
                     for (const char* c : Copia)
                       if (TField* f = Destino->FindField(QString::fromLatin1(c)))
                         f->SetValue(RatCampo(R, c)->Value());
                     RatCampo(Destino, "VALOR")->SetAsCurrency(RatParte(valorLan, percentual));
                     Destino->Post();
                     // Read back from the posted row, so the sum holds what the field really
                     // stored.
                     soma += RatCampo(Destino, "VALOR")->AsCurrency();
                     percentuais += percentual;
                   });
  // If the rows of a 10.01 entry came to 10.0101, a last row of 3.3367 becomes 3.3366. Shares that
  // do not make 100% are left alone, since their difference is not rounding.
  if (percentuais == Currency(100) && valorLan != soma) {
    Destino->Last();
    Destino->Edit();
    TField* v = RatCampo(Destino, "VALOR");
    v->SetAsCurrency(valorLan + v->AsCurrency() - soma);
    Destino->Post();
  }
}

void RatEsvazia(TDataSet* D)
{
  D->First();
  // Delete moves the cursor to a neighbouring row, so the loop needs no Next.
  while (!D->IsEmpty())
    D->Delete();
}

void RatObrigatorios(TDataSet* D, std::initializer_list<const char*> Campos)
{
  QString lista;
  int quantos = 0;
  // All fields go through one list and count before ErroCamposObrigatorios is called, so they are
  // reported together.
  for (const char* c : Campos)
    ConcatenaValorCampo(D, QString::fromLatin1(c), lista, quantos);
  ErroCamposObrigatorios(lista, quantos);
}

Currency RatSoma2(TDataSet* D)
{
  Currency soma;
  D->First();
  while (!D->Eof()) {
    soma += RatCampo(D, "VALOR")->AsCurrency();
    D->Next();
  }
  // The total is rounded, not the rows: three rows of 0.3333 make 0.9999, which counts as 1.00.
  // The walk leaves the cursor at the end of D.
  return ArredondaPara(soma, 2);
}

}  // namespace

void TLancamento::RateioCCustoPadrao() { RateioCCustoPadrao(FLan, DataSets->LanRatCCu); }

void TLancamento::RateioCCustoPadrao(TDataSet* Lancamento, TDataSet* Destino)
{
  RateioPadrao(Lancamento, Destino,
               QStringLiteral(
                   "SELECT R.CODCCUSTO, C.NOME, R.PERCENTUAL FROM FCFORATCCU R (NOLOCK) INNER JOIN GCCUSTO C "
                   "(NOLOCK) ON C.CODCOLIGADA = R.CODCOLIGADA AND C.CODCCUSTO = R.CODCCUSTO WHERE "
                   "R.CODCOLIGADA = :1 AND R.CODCOLCFO = :2 AND R.CODCFO = :3 ORDER BY R.IDCFORATCCU"),
               {"CODCCUSTO", "NOME"});
}

void TLancamento::RateioDeptoPadrao() { RateioDeptoPadrao(FLan, DataSets->LanRatDep); }

void TLancamento::RateioDeptoPadrao(TDataSet* Lancamento, TDataSet* Destino)
{
  RateioPadrao(Lancamento, Destino,
               QStringLiteral("SELECT * FROM FCFORATDEP (NOLOCK) WHERE CODCOLIGADA=:1 AND CODCOLCFO=:2 AND CODCFO=:3 "
                              "ORDER BY IDCFORATDEP"),
               {"CODFILIAL", "CODDEPARTAMENTO"});
}

void TLancamento::RateioCCustoUnico(const QString& CodCCusto, Currency Valor)
{
  TDataSet* d = DataSets->LanRatCCu;
  // The old rows go even when Valor is zero or negative, in which case the split ends up empty.
  RatEsvazia(d);
  if (Valor <= Currency())
    return;
  d->Append();
  RatCampo(d, "CODCCUSTO")->SetAsString(CodCCusto);
  RatCampo(d, "VALOR")->SetAsCurrency(Valor);
  d->Post();
}

void TLancamento::RateioDeptoUnico(const QString& CodDepartamento, Currency Valor)
{
  TDataSet* d = DataSets->LanRatDep;
  RatEsvazia(d);
  if (Valor <= Currency())
    return;
  d->Append();
  // The branch comes from the entry, because a department row is keyed by branch and department
  // together.
  RatCampo(d, "CODFILIAL")->SetValue(CampoLan("CODFILIAL")->Value());
  RatCampo(d, "CODDEPARTAMENTO")->SetAsString(CodDepartamento);
  RatCampo(d, "VALOR")->SetAsCurrency(Valor);
  d->Post();
}

// Total is the sum of the rows as the caller has it. For an entry of 100.00 and a Total of 99.99,
// a last row of 33.33 becomes 33.34.
void TLancamento::AjustaUltimoRateio(TDataSet* DataSet, Currency Total)
{
  const Currency valorLan = CampoLan("VALORORIGINAL")->AsCurrency();
  if (DataSet->IsEmpty() || Total == valorLan)
    return;
  DataSet->Last();
  DataSet->Edit();
  TField* v = RatCampo(DataSet, "VALOR");
  v->SetAsCurrency(valorLan + v->AsCurrency() - Total);
  DataSet->Post();
}

// Parametro 1 demands a split for any PagRec, 2 only for PagRec 1 and 3 only for PagRec 2. Other
// values demand none, among them 4, with which ConsisteRateios skips the check.
bool TLancamento::RateioObrigatorio(int PagRec, int Parametro)
{
  if (PagRec == 1)
    return Parametro == 1 || Parametro == 2;
  if (PagRec == 2)
    return Parametro == 1 || Parametro == 3;
  return Parametro == 1;
}

void TLancamento::SetConsistenciasDaExecucao(bool Valor)
{
  FConsistencias.Ligado = Valor;
  // FiltraNaExecucao never stores answers under operation 0, so this forces a fresh set the next
  // time it is used within an operation.
  FConsistencias.Operacao = 0;
}

int TLancamento::ChecagensDeRateio() { return ChecagensRateio; }

// Whether rows of Tabela go through the user's filter: asked once for a run in its operation, and
// left out only where the user has no restriction of the table; outside a run always.
bool TLancamento::FiltraNaExecucao(int Indice, const QString& Tabela)
{
  TConsistenciasDaExecucao& c = FConsistencias;
  const quint64 operacao = TLeiturasOperacao::Numero();
  if (!c.Ligado || operacao == 0)
    return true;
  // Another operation number drops every stored answer, so a change in the user's restrictions is
  // seen from the next operation on.
  if (c.Operacao != operacao) {
    c.Operacao = operacao;
    c.Filtros.fill(TFiltroDaExecucao::Desconhecido);
  }
  TFiltroDaExecucao& f = c.Filtros[size_t(Indice)];
  if (f == TFiltroDaExecucao::Desconhecido)
    f = RestrictionFilterId(Tabela) < 0 ? TFiltroDaExecucao::Livre : TFiltroDaExecucao::Restrito;
  return f == TFiltroDaExecucao::Restrito;
}

// The share's cost centre must accept entries and be active; a centre the check found accepted
// passes again while the accepted codes keep their mark, on the same database and company.
void TLancamento::ConsisteCentroDoRateio(TDataSet* Rateio, const TField* Codigo, const TField* Coligada)
{
  TConsistenciasDaExecucao& c = FConsistencias;
  QString codigo;
  QVariant coligada;
  const void* banco = nullptr;
  // The null test tells a null company from company 0, since toLongLong gives 0 for both.
  const auto mesmos = [&] {
    return banco == c.Banco && coligada.isNull() == c.ColigadaNula && coligada.toLongLong() == c.Coligada;
  };
  if (Codigo && Coligada) {
    codigo = Codigo->AsString();
    if (codigo.isEmpty())
      return;
    coligada = Coligada->Value();
    banco = DefaultConnection();
    const quint64 marca = MarcaCodigosAceitos();
    // A mark of 0 never matches, so without a mark the full check runs each time.
    if (marca != 0 && marca == c.Marca && mesmos() && c.Centros.contains(codigo))
      return;
  }
  ++ChecagensRateio;
  if (!ConsisteTabelaPermiteLancAceita(Rateio, QStringLiteral("GCCUSTO"), QStringLiteral("CODCCUSTO")) || !Codigo ||
      !Coligada)
    return;
  // Read again after the check, so the centre is filed under the mark in force once it was
  // accepted. A change of mark, database or company first drops the centres accepted under the old
  // ones.
  const quint64 marca = MarcaCodigosAceitos();
  if (marca != c.Marca || !mesmos()) {
    c.Marca = marca;
    c.Banco = banco;
    c.ColigadaNula = coligada.isNull();
    c.Coligada = coligada.toLongLong();
    c.Centros.clear();
  }
  if (!c.Centros.contains(codigo))
    c.Centros << codigo;
}

// Leaves the cursors of both datasets at the end. Closed or absent datasets are skipped, and an
// entry with NFOUDUP 3 only has its user filters checked.
void TLancamento::ConsisteRateios()
{
  const TPECXParametros* p = ParametrosPecuno();
  TDataSet* ccu = DataSets ? DataSets->LanRatCCu : nullptr;
  TDataSet* dep = DataSets ? DataSets->LanRatDep : nullptr;
  const std::tuple<TDataSet*, QString, QString> filtros[]{
      {ccu, QStringLiteral("FLANRATCCU"),
       QStringLiteral("Rateio por Centro de Custo não pode ser salvo, pois as suas permissões (filtro por usuário) "
                      "restringem o acesso a esses dados.")},
      {dep, QStringLiteral("FLANRATDEP"),
       QStringLiteral("Rateio por Departamento não pode ser salvo, pois as suas permissões (filtro por usuário) "
                      "restringem o acesso a esses dados.")}};
  // the cost-centre rows are walked once for their user filter, their centres and their sum;
  // a refused centre is reported in its turn: after every filter, unless the entry takes none
  const bool semRateio = CampoLan("NFOUDUP")->AsInteger() == 3;
  const bool ccuNaPassada = !semRateio && p->ObrigUsarRatCCu != 4 && ccu && ccu->Active();
  std::exception_ptr centroRecusado;
  Currency somaCCu;
  for (int i = 0; i < 2; ++i) {
    const auto& [d, tabela, mensagem] = filtros[i];
    if (!d || !d->Active())
      continue;
    const bool passada = ccuNaPassada && d == ccu;
    const TField* codigo = passada ? ccu->FindFieldLatin1("CODCCUSTO") : nullptr;
    const TField* coligada = passada ? ccu->FindFieldLatin1("CODCOLIGADA") : nullptr;
    TField* valor = nullptr;
    // asked at the first row, as each row would ask it
    int filtra = -1;
    for (d->First(); !d->Eof(); d->Next()) {
      if (filtra < 0)
        filtra = FiltraNaExecucao(i + 1, tabela) ? 1 : 0;
      if (filtra) {
        ++ChecagensRateio;
        ValidaFiltroUsuario(tabela, d, mensagem);
      }
      if (!passada)
        continue;
      // After the first refusal no more centres are checked, but the filter and the sum go on, so
      // a filter error in a later row or in the departments is still reported first.
      if (!centroRecusado)
        try {
          ConsisteCentroDoRateio(ccu, codigo, coligada);
        } catch (...) {
          centroRecusado = std::current_exception();
        }
      if (!valor)
        valor = RatCampo(ccu, "VALOR");
      somaCCu += ValorMoeda(valor);
    }
  }
  const int pagRec = CampoLan("PAGREC")->AsInteger();
  const bool porBaixado = CampoLan("STATUSLAN")->AsInteger() == 1 && p->ConsisteRatPorValorBx;
  // A settled entry is compared with its settled value when the parameter asks for it, any other
  // with the original value.
  const Currency base = ArredondaPara(CampoLan(porBaixado ? "VALORBAIXADO" : "VALORORIGINAL")->AsCurrency(), 2);
  if (semRateio)
    return;
  // a negative total is let through; zero only where the apportionment is not required
  const auto recusa = [&](Currency Soma, int Parametro) {
    // With a base of 100.00, a sum of 99.99 is refused and one of -5.00 passes.
    return Soma != base && (Soma > Currency() || (Soma == Currency() && RateioObrigatorio(pagRec, Parametro)));
  };
  if (ccuNaPassada) {
    // Comes before the total, so a refused centre is reported rather than a sum that also differs.
    if (centroRecusado)
      std::rethrow_exception(centroRecusado);
    const Currency soma = ArredondaPara(somaCCu, 2);
    if (recusa(soma, p->ObrigUsarRatCCu))
      throw Exception(FormatExt(QStringLiteral("O total do rateio por centro de custo (%.2n) deve ser igual ao valor "
                                               "do lançamento(%.2n)."),
                                {soma, base}));
  }
  // Departments were not summed in the loop above, so RatSoma2 walks them here; the tests before
  // it keep it off a null or closed dataset.
  if (p->ObrigUsarRatDep != 4 && dep && dep->Active() && recusa(RatSoma2(dep), p->ObrigUsarRatDep))
    throw Exception(QStringLiteral("O total do rateio por departamento deve ser igual ao valor do lançamento."));
}

void TLancamento::PreencheChavesRateioCCusto() { PreencheChavesRateioCCusto(FLan, DataSets->LanRatCCu); }

void TLancamento::PreencheChavesRateioCCusto(TDataSet* Lancamento, TDataSet* Destino)
{
  // Destino must already be in edit or insert, as nothing here opens or posts the row.
  for (const char* c : {"CODCOLIGADA", "IDLAN"})
    RatCampo(Destino, c)->SetValue(RatCampo(Lancamento, c)->Value());
}

void TLancamento::PreencheChavesRateioDepto() { PreencheChavesRateioDepto(FLan, DataSets->LanRatDep); }

void TLancamento::PreencheChavesRateioDepto(TDataSet* Lancamento, TDataSet* Destino)
{
  PreencheChavesRateioCCusto(Lancamento, Destino);
}

void TLancamento::ConsisteRateioCCusto() { ConsisteRateioCCusto(DataSets->LanRatCCu); }
void TLancamento::ConsisteRateioCCusto(TDataSet* DataSet) { RatObrigatorios(DataSet, {"CODCCUSTO", "VALOR"}); }
void TLancamento::ConsisteRateioDepto() { ConsisteRateioDepto(DataSets->LanRatDep); }
void TLancamento::ConsisteRateioDepto(TDataSet* DataSet)
{
  RatObrigatorios(DataSet, {"CODFILIAL", "CODDEPARTAMENTO", "VALOR"});
}
void TLancamento::ConsisteRateioContabil()
{
  RatObrigatorios(DataSets->LanRat, {"CODCOLCONTAGER", "CODCONTAGER", "VALOR"});
}
