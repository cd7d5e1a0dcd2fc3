/*
 * Splits a value into dated instalments according to a payment condition. CalculaParcelas gives
 * each row its percentage of the value, CalculaParcelasItem divides that part into equal rounded
 * instalments and chains their due dates, and AjustaResto puts rounding differences back twice,
 * first within the row and then over the whole calculation. The condition must have its rows
 * before this starts, and the customer settings may be null. Results are appended to the
 * instalments already held, so a fresh calculation on a used object needs Limpa first.
 */
#include "MDuCPG.h"
#include "MDuVencimento.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include <algorithm>
#include <cmath>
#include <vector>

void TCPG::Limpa()
{
  FItens.clear();
  ArredPrimOuUlt = QChar();
  ArredDezOuCent = QChar();
  ProximoMes = false;
  JurosComposto = false;
  TaxaJuros = Currency();
  RegraDiaNaoUtil = 0;
  DiasSemana = 0;
}

TItemCpg* TCPG::GetItem(int N) const
{
  if (N < 1 || N > NumItens())
    throw EListError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(N));
  return FItens[size_t(N - 1)].get();
}

void TCPG::AdicionaItem(int QuantasVezes, int Prazo, int Periodo, const QStringList& DiasFixos, QChar Contagem,
                        QChar Tipo, Currency Percentual)
{
  auto item = std::make_unique<TItemCpg>();
  item->QuantasVezes = QuantasVezes;
  item->Prazo = Prazo;
  item->PeriodoEmDias = Periodo;
  item->DiasFixos = DiasFixos;
  item->ContagemDias = Contagem;
  item->Tipo = Tipo;
  item->Percentual = Percentual;
  FItens.push_back(std::move(item));
}

const TFeriado& TCacheFeriado::GetItem(int N) const
{
  if (N < 1 || N > NumFeriados())
    throw EListError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(N));
  return FItens[size_t(N - 1)];
}

void TCacheFeriado::AdicionaFeriado(const QString& CodCalendario, const QString& Nome, const QString& Tipo,
                                    bool Feriado, int HoraInicio, int HoraFinal, const QDate& Data)
{
  FItens.push_back(TFeriado{CodCalendario, Data, Nome, HoraFinal, HoraInicio, Feriado, Tipo});
}

bool TCacheFeriado::EhDiaUtil(const TCacheFeriado* H, const QDate& Data)
{
  if (H)
    for (const TFeriado& f : H->FItens)
      if (f.DiaFeriado == Data)
        return false;
  // Qt numbers the days from 1 for Monday to 7 for Sunday, so below 6 means Monday to Friday.
  return Data.dayOfWeek() < 6;
}

int TCacheFeriado::ContaFeriados(const TCacheFeriado* H, const QDate& De, const QDate& Ate)
{
  int n = 0;
  if (H)
    for (const TFeriado& f : H->FItens)
      if (f.DiaFeriado >= De && f.DiaFeriado <= Ate && f.DiaFeriado.dayOfWeek() < 6)
        ++n;
  return n;
}

TParcela& TCondicaoPagamento::GetParcela(int N)
{
  if (N < 1 || N > NumParcelas())
    throw EListError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(N));
  return FParcelas[size_t(N - 1)];
}

Currency TCondicaoPagamento::ValorTotal() const
{
  Currency t;
  for (const TParcela& p : FParcelas)
    t += p.Valor;
  return t;
}

void TCondicaoPagamento::AdicionaParcela(const QDate& Vencimento, Currency Valor)
{
  FParcelas.push_back(TParcela{Vencimento, Valor});
}

namespace {

// Percent of a value, rounded once to the decimals (halves away from zero).
Currency MDuCPGParte(Currency Percentual, Currency Valor, int Decimais)
{
  // the step of the decimals in the value's ten-thousandths
  static constexpr long double kPassos[] = {10000.0L, 1000.0L, 100.0L, 10.0L, 1.0L};
  const long double passo = kPassos[qBound(0, Decimais, 4)];
  // Raw values are ten-thousandths on both sides, so dividing by 1000000 removes one scale and the
  // percent. For 33.33% of 50.05 with 2 decimals: 333300 * 500500 / 1000000 = 166816.65, which in
  // steps of 100 rounds to 1668, giving 16.68.
  const long double bruto = (long double)Percentual.Raw() * (long double)Valor.Raw() / 1000000.0L;
  return Currency::FromRaw(qint64(std::roundl(bruto / passo) * passo));
}

}  // namespace

Currency ArredondaDezOuCent(QChar Modo, int Limite, Currency Valor)
{
  const qint64 inteiro = Valor.Raw() / 10000;
  switch (Modo.unicode()) {
  case 'C': {
    // Only whole cents count: with a limit of 50, 10.50 becomes 11 and 10.4999 becomes 10. The
    // test above zero keeps an exact unit from moving up when the limit is 0.
    const qint64 centavos = (Valor.Raw() % 10000) / 100;
    return Currency::FromInt(inteiro + (centavos > 0 && centavos >= Limite ? 1 : 0));
  }
  case 'D':
  case 'E': {
    // Cents are dropped before the comparison. With "D" and limit 5, 1234.90 leaves 4 and goes
    // down to 1230, while 1235.00 leaves 5 and goes up to 1240.
    const qint64 base = Modo == u'D' ? 10 : 100;
    const qint64 r = inteiro % base;
    return Currency::FromInt(r < Limite ? inteiro - r : inteiro + (base - r));
  }
  default: return Valor;
  }
}

Currency TCondicaoPagamento::ArredondaParcela(int Decimais, QChar Modo, Currency Valor)
{
  // Half of each step: 5 units of a ten, 50 cents of a unit, 50 units of a hundred.
  const int limite = Modo == u'D' ? 5 : 50;
  if (Modo == u'N' || Modo.isNull())
    return ArredondaPara(Valor, Decimais);
  return ArredondaDezOuCent(Modo, limite, Valor);
}

void TCondicaoPagamento::CalculaParcelas(const TCPG& Condicao, int Decimais, bool UsaDiasCondicao,
                                         const TCarenciaCfo* Cliente, const TCacheFeriado* Feriados,
                                         const QDate& DataBase, Currency Valor)
{
  const int primeira = NumParcelas() + 1;
  for (int i = 1; i <= Condicao.NumItens(); ++i) {
    const TItemCpg& item = *Condicao.GetItem(i);
    CalculaParcelasItem(Condicao, item, UsaDiasCondicao, Cliente, Feriados, DataBase, Decimais,
                        MDuCPGParte(item.Percentual, Valor, Decimais));
  }
  // The rows are rounded separately, so they may not add up to the value. Three rows of 33.33% on
  // 100.00 give 99.99, and the missing 0.01 goes to the first or last instalment. Whatever share
  // the percentages leave uncovered travels the same way.
  Currency soma;
  for (int i = primeira; i <= NumParcelas(); ++i)
    soma += GetParcela(i).Valor;
  if (soma == Currency())
    return;
  // only the instalments of this calculation: others may have been added before
  AjustaResto(primeira, Condicao.ArredPrimOuUlt == u'U', Valor - soma, Valor);
}

void TCondicaoPagamento::AjustaResto(int Primeira, bool DaUltima, Currency Resto, Currency Total)
{
  // These pointers reach into FParcelas, so no instalment may be appended until the remainder has
  // been distributed.
  std::vector<Currency*> ordem;
  for (int i = Primeira; i <= NumParcelas(); ++i)
    ordem.push_back(&GetParcela(i).Valor);
  if (DaUltima)
    std::reverse(ordem.begin(), ordem.end());
  DistribuiResto(ordem, Resto, Total);
}

void TCondicaoPagamento::CalculaParcelasItem(const TCPG& Condicao, const TItemCpg& Item, bool UsaDiasCondicao,
                                             const TCarenciaCfo* Cliente, const TCacheFeriado* Feriados,
                                             const QDate& DataBase, int Decimais, Currency Parte)
{
  const int n = Item.QuantasVezes;
  if (n < 1)
    return;
  // The customer's settings replace the weekday mask and the fixed days together. A customer with
  // only a mask therefore also sets aside the row's own fixed days.
  const bool doCliente = !UsaDiasCondicao && Cliente && Cliente->TemConfiguracao();
  const int diasSemana = doCliente ? Cliente->DiasSemana : Condicao.DiasSemana;
  const QStringList dias = doCliente ? Cliente->DiasFixos : Item.DiasFixos;
  // With "N" and 2 decimals, 100.00 in 3 gives 33.33 each and leaves 0.01; with "D" it gives 30
  // each and leaves 10. The last line of the method hands that remainder out.
  const Currency parcela = ArredondaParcela(Decimais, Condicao.ArredDezOuCent, Parte / Currency(n));
  const bool fixa = Condicao.FixarDiaBase == 1;
  const int regra = Condicao.RegraDiaNaoUtil;
  const bool proximo = Condicao.ProximoMes;

  QDate vencimento;
  // A second chain of dates, kept only with a fixed base and computed with rule 0, so working-day
  // moves do not accumulate. If a due date on Saturday the 10th moves to Monday the 12th, the next
  // one still counts from the 10th.
  QDate base;
  // Only the first due date gets the message that names the condition. An error in a later one
  // leaves as it was raised, with the instalments appended so far still in the list.
  try {
    vencimento = CalculaVencimentoDiaFixoCPG(DataBase.day(), Item.Prazo, Item.ContagemDias, Item.Tipo, diasSemana,
                                             Feriados, regra, &dias, proximo, DataBase);
    if (fixa)
      base = CalculaVencimentoDiaFixoCPG(DataBase.day(), Item.Prazo, Item.ContagemDias, Item.Tipo, diasSemana, Feriados,
                                         0, &dias, proximo, DataBase);
  } catch (const EConvertError& e) {
    throw EConvertError(
        QStringLiteral("Não foi possível calcular o primeiro vencimento da condição de pagamento %1: %2")
            .arg(Condicao.Codigo, e.Message()));
  }
  const int primeira = NumParcelas() + 1;
  // "P" applies to the first due date only; the following ones count as "F".
  const QChar contagem = Item.ContagemDias == u'P' ? QChar(u'F') : Item.ContagemDias;
  for (int k = 1; k <= n; ++k) {
    AdicionaParcela(vencimento, parcela);
    // Leaves before working out a date that no instalment would use and that could still raise an
    // error.
    if (k == n)
      break;
    const QDate de = fixa ? base : vencimento;
    vencimento = CalculaVencimentoDiaFixoCPG(de.day(), Item.PeriodoEmDias, contagem, Item.Tipo, diasSemana, Feriados,
                                             regra, &dias, proximo, de);
    if (fixa)
      base = CalculaVencimentoDiaFixoCPG(de.day(), Item.PeriodoEmDias, contagem, Item.Tipo, diasSemana, Feriados, 0,
                                         &dias, proximo, de);
  }
  AjustaResto(primeira, Condicao.ArredPrimOuUlt == u'U', Parte - Currency(n) * parcela, Parte);
}
