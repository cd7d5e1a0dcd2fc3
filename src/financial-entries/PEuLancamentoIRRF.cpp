/*
 * Works out the income tax withheld (IRRF) on an entry and, when Aplica is set, writes it to the
 * entry's fields. CalculaIRRF is the core: it finds the period, has SomaRetencoesPeriodo total
 * what the party's entries there already carry, and applies a flat rate to a company or the
 * progressive table to a person. JaTemIRRFNoPeriodo is reset by each calculation. LancamentosIRRF
 * holds the ids gathered by GuardaLancamentosIRRF until ProcessaLancamentosIRRF groups them under
 * the generated tax entry, so the calculation has to come before that step.
 */
#include "MDCalcImpostos.h"
#include "PEDadosApp.h"
#include "PEuDatas.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "PEuRetencao.h"
#include "PEuServLan.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

TField* IrrfCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

// A dataset without the column and a null in it both give 0.
int IrrfMovAlterado(TDataSet* D)
{
  TField* f = D->FindField(QStringLiteral("IDMOVALTERADO"));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

QChar IrrfTipoPessoa(TDataSet* D)
{
  QString tipo;
  GetPessoaFisOuJur(D, tipo);
  return tipo == QLatin1String("F") ? QChar(u'F') : QChar(u'J');
}

// The period of the entry's date of the kind: its month for a person, the day for a company.
void IrrfPeriodo(TDataSet* D, int TipoData, const QDate& DataReferencia, QChar TipoPessoa, QDate& Inicio, QDate& Fim)
{
  // For 15 February 2024 a person gets 1 to 29 February and a company gets the 15th at both ends.
  // An invalid date passes through to both, so callers must test it.
  const QDate d = DataDeLancamentoPorTipo(D, TipoData, DataReferencia);
  Inicio = Fim = d;
  if (TipoPessoa == u'F' && d.isValid()) {
    Inicio = QDate(d.year(), d.month(), 1);
    Fim = QDate(d.year(), d.month(), d.daysInMonth());
  }
}

const QString IrrfMsgReceita =
    QStringLiteral("O código de receita deve ser preenchido para a geração do lançamento de IR");

}  // namespace

// Only a null code is filled in, and a blank one on the party leaves it null, which CalculaIRRF
// refuses for a company when applying.
void TLancamento::PreencheCodigoReceita(TDataSet* Lancamento)
{
  if (!IrrfCampo(Lancamento, "CODRECEITA")->IsNull() || !ParametrosPecuno()->UsarIRRF)
    return;
  const auto q =
      OpenSQLQuery(QStringLiteral("SELECT CODRECEITA FROM FCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                   {IrrfCampo(Lancamento, "CODCOLCFO")->Value(), IrrfCampo(Lancamento, "CODCFO")->AsString()});
  if (!q->IsEmpty() && !q->Fields(0)->AsString().trimmed().isEmpty())
    IrrfCampo(Lancamento, "CODRECEITA")->SetValue(q->Fields(0)->AsString());
}

void TLancamento::SomaRetencoesPeriodo(int ColigadaCfo, const QString& CodCfo, bool& TemImposto,
                                       Currency& ImpostoAnterior, Currency& SomaINSS, Currency& SomaIRRF,
                                       Currency& SomaBase, int IdLan, int IdMovAlterado, QChar TipoPessoa, int TipoData,
                                       const QDate& Inicio, const QDate& Fim, const QString& CodReceita)
{
  // The outputs are reset first, so every early return reports no tax and zero sums.
  TemImposto = false;
  ImpostoAnterior = SomaINSS = SomaIRRF = SomaBase = Currency();
  if (!Inicio.isValid() || !Fim.isValid())
    return;
  const QString tipo = TipoPessoa == u'F' ? QStringLiteral("F") : QStringLiteral("J");
  QString sql;
  SelectSomaRetencao(tipo, sql);
  sql += SqlLanCliForPeriodo(tipo, TipoData, IdMovAlterado, IdLan, false);
  // Leaves the entry itself out, so that recalculating it does not count its own tax as already
  // withheld.
  if (TipoData != 4 && IdLan != 0)
    sql += QStringLiteral(" AND FLAN.IDLAN <> %1").arg(IdLan);
  QVariantList valores;
  ParametrosSqlRetencao(valores, CodColigadaAtual(), ColigadaCfo, CodCfo, CodReceita, Inicio, Fim, tipo, TipoData);
  const auto q = OpenSQLQuery(sql, valores);
  if (q->IsEmpty() || q->Fields(3)->AsInteger() <= 0)
    return;
  // Columns are read by position, so their order in the statement of SelectSomaRetencao matters: 0
  // base, 1 IRRF, 2 INSS, 4 earlier tax. Column 3 must be positive for any of them to be read.
  auto soma = [&](int i) { return q->Fields(i)->IsNull() ? Currency() : Currency(q->Fields(i)->AsFloat()); };
  SomaBase = soma(0);
  SomaIRRF = soma(1);
  SomaINSS = soma(2);
  ImpostoAnterior = soma(4);
  TemImposto = SomaIRRF > Currency();
}

// Valor, TipoPessoa and Deducao are outputs. With Aplica false the dataset is only read, though
// JaTemIRRFNoPeriodo still changes.
void TLancamento::CalculaIRRF(TDataSet* Lancamento, Currency& Valor, const QDate& DataReferencia, bool Aplica,
                              QChar& TipoPessoa, Currency& Deducao)
{
  TPECXParametros* p = ParametrosPecuno();
  const int tipoData = ParametroPorTipoPessoa(Lancamento);
  JaTemIRRFNoPeriodo = false;
  // VALORBASEIRRF is a percentage: 1000.00 at 40 gives a base of 400.00.
  const Currency base = IrrfCampo(Lancamento, "VALORORIGINAL")->AsCurrency() *
                        IrrfCampo(Lancamento, "VALORBASEIRRF")->AsCurrency() / Currency(100);
  Deducao = Currency();
  Currency aliquota;
  Valor = Currency();
  TipoPessoa = IrrfTipoPessoa(Lancamento);
  const int colCfo = IrrfCampo(Lancamento, "CODCOLCFO")->AsInteger();
  const QString cfo = IrrfCampo(Lancamento, "CODCFO")->AsString();
  const QString receita = IrrfCampo(Lancamento, "CODRECEITA")->AsString();
  const int idLan = IrrfCampo(Lancamento, "IDLAN")->AsInteger();
  Currency anterior, somaInss, somaIrrf, somaBase;
  QDate inicio, fim;
  IrrfPeriodo(Lancamento, tipoData, DataReferencia, TipoPessoa, inicio, fim);
  if (TipoPessoa != u'F') {
    if (IrrfCampo(Lancamento, "CODRECEITA")->IsNull() && Aplica)
      throw Exception(IrrfMsgReceita);
    const auto q = OpenSQLQuery(QStringLiteral("SELECT ALIQUOTA FROM FIRRF (NOLOCK) WHERE CODRECEITA = :1"), {receita});
    if (!q->IsEmpty() && !q->Fields(0)->IsNull())
      aliquota = Currency(q->Fields(0)->AsFloat());
    // A missing rate, or one outside 0 to 100, gives zero tax and skips the period's sums, so
    // JaTemIRRFNoPeriodo stays false.
    if (aliquota > Currency() && aliquota <= Currency(100)) {
      SomaRetencoesPeriodo(colCfo, cfo, JaTemIRRFNoPeriodo, anterior, somaInss, somaIrrf, somaBase, idLan,
                           IrrfMovAlterado(Lancamento), TipoPessoa, tipoData, inicio, fim, receita);
      Valor = base * aliquota / Currency(100);
      // Tax of earlier entries that was never withheld joins this one: 500.00 at 1.5% is 7.50, and
      // 5.00 carried over makes 12.50. Once the period has tax withheld, only this entry's share
      // counts.
      if (!JaTemIRRFNoPeriodo)
        Valor += anterior;
      if (Valor < Currency())
        Valor = Currency();
    }
    Valor = ArredondaValor(Valor, p->NumCasasDecimais, !p->ArredondaValorIRRF);
  } else {
    const auto q =
        OpenSQLQuery(QStringLiteral(
                         "SELECT NUMDEPENDENTES, VROUTRASDEDUCOESIRRF FROM FCFO (NOLOCK) WHERE CODCOLIGADA = "
                         ":Coligada AND CODCFO = :CodCliFor"),
                     {colCfo, cfo});
    const int mes = inicio.month(), ano = inicio.year();
    QString codigo;
    long double fixo = 0;
    // an entry without the date has no month to look up
    if (!inicio.isValid() || !ImpValorFixo(4, mes, ano, codigo, fixo))
      throw Exception(
          QStringLiteral("Verificar existência/vigência de valor fixo para dedução de IRRF por dependente."));
    if (!q->IsEmpty())
      Deducao = Currency(double(q->Fields(0)->AsInteger() * fixo)) +
                (q->Fields(1)->IsNull() ? Currency() : Currency(q->Fields(1)->AsFloat()));
    SomaRetencoesPeriodo(colCfo, cfo, JaTemIRRFNoPeriodo, anterior, somaInss, somaIrrf, somaBase, idLan,
                         IrrfMovAlterado(Lancamento), TipoPessoa, tipoData, inicio, fim, receita);
    // A person's tax is cumulative over the month. With base 1000, deduction 300, INSS 100 here
    // and 200 earlier, and earlier base 2000, the taxable amount is 2400; if the table gives 60
    // and 45 was already withheld, Valor is 15.
    const Currency inss = IrrfCampo(Lancamento, "VALORINSS")->AsCurrency() + somaInss;
    const Currency tributavel = base - Deducao - inss + somaBase;
    TDataPacked vigencia = 0;
    if (!ImpBuscaTabelaVigente(2, mes, ano, codigo, vigencia))
      throw Exception(QStringLiteral("Verificar existência/vigência da tabela de cálculo de IRRF."));
    TTabelaCalculo tabela;
    ImpCarregaTabela(codigo, vigencia, tabela);
    long double taxa = 0;
    int faixa = 0;
    const long double imposto = ImpCalculaFaixa(tabela, false, false, tributavel.ToDouble(), taxa, faixa, false);
    ImpLimpaTabela(tabela);
    Valor = Currency(double(imposto)) - somaIrrf;
    if (Valor < Currency())
      Valor = Currency();
  }
  const Currency minimo(p->ValMinimo);
  // Must run before the minimum test below can zero Valor. Only the first tax of a period gathers
  // entries to group.
  if (Valor >= minimo && !JaTemIRRFNoPeriodo && Aplica)
    GuardaLancamentosIRRF(Lancamento);
  // With a minimum of 10.00, a Valor of 7.50 becomes zero and the method returns with the entry
  // untouched. It goes on only when the calculation gave exactly zero and the entry has a positive
  // VALORIRRF.
  if (Valor < minimo && !JaTemIRRFNoPeriodo) {
    const bool zeraGravado = IrrfCampo(Lancamento, "VALORIRRF")->AsCurrency() > Currency() && Valor == Currency();
    Valor = Currency();
    if (!zeraGravado)
      return;
  }
  if (!Aplica)
    return;
  // Posts only an edit it opened itself; a dataset already in edit or insert stays open for its
  // caller.
  const bool editou = Lancamento->State() != dsEdit && Lancamento->State() != dsInsert;
  if (editou)
    Lancamento->Edit();
  TField* irrf = IrrfCampo(Lancamento, "VALORIRRF");
  TField* editado = IrrfCampo(Lancamento, "IMPOSTOEDITADO");
  // a value typed on an open entry is kept; an empty one takes the calculation
  if (IrrfCampo(Lancamento, "STATUSLAN")->AsInteger() == 0 && irrf->AsCurrency() != Currency() &&
      irrf->AsCurrency() != Valor) {
    // Valor is an output, so the caller also receives the kept amount. IMPOSTOEDITADO goes from 0
    // to 1, and from any other value to 3.
    Valor = irrf->AsCurrency();
    editado->SetValue(editado->AsInteger() != 0 ? 3 : 1);
  }
  for (const auto& [campo, valor] : {std::pair{"VALORIRRF", Valor}, std::pair{"VALORDEDUCAO", Deducao},
                                     std::pair{"ALIQUOTA", TipoPessoa == u'F' ? Currency() : aliquota}}) {
    TField* f = IrrfCampo(Lancamento, campo);
    // The lock is lifted just for this write and then put back as it was.
    const bool somenteLeitura = f->ReadOnly;
    f->ReadOnly = false;
    f->SetAsCurrency(valor);
    f->ReadOnly = somenteLeitura;
  }
  if (editou)
    Lancamento->Post();
}

void TLancamento::AtualizaIRRF(Currency& Valor, Currency& Deducao, const QDate& DataReferencia, bool Aplica,
                               QChar& TipoPessoa)
{
  CalculaIRRF(FLan, Valor, DataReferencia, Aplica, TipoPessoa, Deducao);
}

Currency TLancamento::ValorIRRF(TDataSet* Lancamento)
{
  Currency valor, deducao;
  QChar tipo;
  CalculaIRRF(Lancamento, valor, QDate(), false, tipo, deducao);
  return valor;
}

void TLancamento::GuardaLancamentosIRRF(TDataSet* Lancamento)
{
  LancamentosIRRF.clear();
  // without a date of the kind there is no period
  if (DataDeLancamentoPorTipo(Lancamento, ParametroPorTipoPessoa(Lancamento), QDate()).isValid())
    ListaLanRetencaoPeriodo(Lancamento, LancamentosIRRF);
}

// The list is emptied only after every id went through, so a second call does nothing.
void TLancamento::ProcessaLancamentosIRRF(int IdLanImposto)
{
  for (const QString& id : LancamentosIRRF)
    AgrupaRetencaoLan(id.toInt(), IdLanImposto, false);
  LancamentosIRRF.clear();
}
