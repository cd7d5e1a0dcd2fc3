/*
 * Works out the INSS, the SEST/SENAT share and the employer's INSS of an entry, and separately
 * fills the list of taxes withheld on it. CalculaINSS does the whole INSS calculation, and the
 * short methods after it only choose the dataset, whether the entry is written and which result is
 * returned. It relies on the global TabelaINSS, which is cleared before loading and again once the
 * ceiling has been read, so calculations mustn't overlap. GeraTributos stands apart from this: it
 * replaces the tax rows with those set up for the party or the company.
 */
#include "MDCalcImpostos.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

TField* InssCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

// The last band of the loaded INSS table that has an upper limit; null without bands.
const TFaixaCalculo* InssUltimaFaixa()
{
  // The result points into TabelaINSS and is good only until the table is cleared or loaded again.
  const auto* faixas = TabelaINSS.faixas.get();
  if (!faixas)
    return nullptr;
  // The walk stops at the first band without a positive limit, so bands must be in ascending
  // order: limits of 100, 200 and 0 give the band of 200.
  const TFaixaCalculo* ultima = nullptr;
  for (const TFaixaCalculo& f : *faixas) {
    if (f.limite <= 0)
      break;
    ultima = &f;
  }
  return ultima;
}

}  // namespace

// INSS comes out as what is still to be withheld on this entry, after the rest of the month and
// the ceiling are taken into account. Without a valid date it is zero, while the other two amounts
// are still calculated. With Aplica the INSS is also written to the entry.
void TLancamento::CalculaINSS(TDataSet* Lancamento, Currency& INSS, bool Aplica, Currency& SestSenat,
                              Currency& INSSEmpregador)
{
  const TPECXParametros* p = ParametrosPecuno();
  const Currency original = InssCampo(Lancamento, "VALORORIGINAL")->AsCurrency();
  Currency base = original * InssCampo(Lancamento, "PERCBASEINSSEMPREGADO")->AsCurrency() / Currency(100);
  const QDate data = Lancamento->FieldByName(CampoDataRetencao())->AsDate();
  // 2.5% of this entry's base alone, so it must be taken before the month's other bases are added:
  // a base of 200 gives 5.
  SestSenat = EhCategoriaSestSenat(InssCampo(Lancamento, "CATEGORIAAUTONOMO")->AsInteger())
                  ? base * Currency(25) / Currency(1000)
                  : Currency();
  // 20% of its own share of the value: 1000 with a PERCENTBASEINSS of 40 gives 80.
  INSSEmpregador = p->EntidadeBeneficente ? Currency()
                                          : original * InssCampo(Lancamento, "PERCENTBASEINSS")->AsCurrency() /
                                                Currency(100) * Currency(20) / Currency(100);
  Currency outraEmpresa, somaINSS, somaBase;
  INSS = Currency();
  // an entry without the date has no month
  if (data.isValid()) {
    // Covers the whole month of the date, with the last day passed before the first.
    SomaINSSPeriodo(InssCampo(Lancamento, "CODCOLCFO")->AsInteger(), InssCampo(Lancamento, "CODCFO")->AsString(),
                    outraEmpresa, somaINSS, somaBase, QDate(data.year(), data.month(), data.daysInMonth()),
                    QDate(data.year(), data.month(), 1), InssCampo(Lancamento, "IDLAN")->AsInteger());
    // The tax is found on the month's total and what was already withheld comes off later. With
    // 1000 and 110 withheld before, a new base of 500 and a table result of 165 on 1500, this
    // entry owes 55.
    base += somaBase;
    ImpLimpaTabela(TabelaINSS);
    Currency tabela;
    if (!p->EntidadeBeneficente) {
      try {
        long double aliquota = 0, valor = 0, aliquota2 = 0, valor2 = 0;
        ImpCalculaINSSMes(data.month(), data.year(), aliquota, base.ToDouble(), 0, valor, aliquota2, valor2, 1,
                          QStringLiteral("A"), QString());
        tabela = Currency(double(valor));
      } catch (const Exception& e) {
        throw Exception(QStringLiteral("Inconsistência no cálculo do valor de INSS: %1 \rFavor verificar as tabelas "
                                       "de cálculo do QX Opilan.")
                            .arg(e.Message()));
      }
    } else {
      QString codigo;
      TDataPacked inicio = 0;
      // The rate here is a flat 20%, but the table in force is still loaded because the ceiling
      // comes from its bands. Without a table the INSS stays zero.
      if (ImpBuscaTabelaVigente(1, data.month(), data.year(), codigo, inicio) &&
          ImpCarregaTabela(codigo, inicio, TabelaINSS))
        tabela = base * Currency(20) / Currency(100);
    }
    if (const TFaixaCalculo* ultima = InssUltimaFaixa()) {
      const double aliquota = p->EntidadeBeneficente ? 20.0 : double(ultima->percentual);
      // The limit is held multiplied by 10000: 30000000 stands for 3000, which at 11% makes a
      // ceiling of 330.
      const Currency teto = Currency(double(ultima->limite) / 10000.0 * aliquota / 100.0);
      const Currency outra = InssCampo(Lancamento, "INSSEMOUTRAEMPRESA")->AsCurrency() + outraEmpresa;
      // The ceiling covers what other companies withheld too. With 300 from the table, 100
      // elsewhere, 50 already withheld and a ceiling of 330, the total of 400 is too much, so 330
      // - 50 - 100 leaves 180. A negative result becomes zero.
      INSS = tabela - somaINSS;
      if (tabela + outra > teto)
        INSS = teto - somaINSS - outra;
      if (INSS < Currency())
        INSS = Currency();
    }
    ImpLimpaTabela(TabelaINSS);
  }
  // Rounding comes before the comparison with the entry's fields below, so that an amount stored
  // earlier isn't taken for a typed one over a fraction.
  INSS = ArredondaValor(INSS, p->NumCasasDecimais, !p->ArredondaValorINSS);
  SestSenat = ArredondaValor(SestSenat, p->NumCasasDecimais, !p->ArredondaValorINSS);
  if (!Aplica)
    return;
  // The record is posted at the end only if it was opened here; an edit begun by the caller stays
  // open.
  const bool editou = Lancamento->State() != dsEdit && Lancamento->State() != dsInsert;
  if (editou)
    Lancamento->Edit();
  TField* valor = InssCampo(Lancamento, "VALORINSS");
  TField* sest = InssCampo(Lancamento, "VALORSESTSENAT");
  TField* editado = InssCampo(Lancamento, "IMPOSTOEDITADO");
  // typed values are kept; empty ones take the calculation
  const bool inssDigitado = valor->AsCurrency() != Currency() && valor->AsCurrency() != INSS;
  const bool sestDigitado = sest->AsCurrency() != Currency() && sest->AsCurrency() != SestSenat;
  // A typed amount also replaces the calculated one in the caller's parameters. IMPOSTOEDITADO
  // goes from 0 to 2, and from any other value to 3.
  if (inssDigitado || sestDigitado) {
    if (inssDigitado)
      INSS = valor->AsCurrency();
    if (sestDigitado)
      SestSenat = sest->AsCurrency();
    editado->SetValue(editado->AsInteger() != 0 ? 3 : 2);
  }
  // The field is unlocked just for this write and then gets its former state back.
  const bool somenteLeitura = valor->ReadOnly;
  valor->ReadOnly = false;
  valor->SetAsCurrency(INSS);
  valor->ReadOnly = somenteLeitura;
  if (editou)
    Lancamento->Post();
}

void TLancamento::AtualizaINSS(Currency& INSS, Currency& INSSEmpregador, bool Aplica, Currency& SestSenat)
{
  CalculaINSS(FLan, INSS, Aplica, SestSenat, INSSEmpregador);
}

// Returns the calculated amount even where another one was typed, because typed values are looked
// at only when applying. The entry isn't changed.
Currency TLancamento::ValorINSS(TDataSet* Lancamento)
{
  Currency inss, sest, empregador;
  CalculaINSS(Lancamento, inss, false, sest, empregador);
  return inss;
}

Currency TLancamento::ValorSestSenat(TDataSet* Lancamento)
{
  Currency inss, sest, empregador;
  CalculaINSS(Lancamento, inss, false, sest, empregador);
  return sest;
}

namespace {

// An income-tax kind of tax where the entry may not carry it; skipped without a message.
class ETributoIRRF : public Exception {
public:
  using Exception::Exception;
};

// Refuses a tax the entry's party may not carry.
void ConsisteTributoCliFor(TDataSet* Lancamento, TDataSet* Tributo)
{
  // A party that isn't found passes the first two checks, but a tax of type 5 is still refused,
  // since it needs a public body and an entry with PAGREC 1.
  const auto q =
      OpenSQLQuery(QStringLiteral("SELECT OPTANTEPELOSIMPLES, PESSOAFISOUJUR, ORGAOPUBLICO FROM FCFO "
                                  "(NOLOCK) WHERE  CODCOLIGADA = :1 AND CODCFO = :2"),
                   {InssCampo(Lancamento, "CODCOLCFO")->Value(), InssCampo(Lancamento, "CODCFO")->AsString()});
  const bool achou = !q->IsEmpty();
  if (achou && q->Fields(0)->AsInteger() == 1)
    throw Exception(
        QStringLiteral("Não é possível cadastrar tributos para cliente/fornecedor optante pelo \"Simples\""));
  if (achou && q->Fields(1)->AsString() == QLatin1String("F"))
    throw Exception(QStringLiteral("Não é possível cadastrar tributos para pessoa física"));
  if (InssCampo(Tributo, "TIPOTRIBFISC")->AsString().trimmed() == QLatin1String("5") &&
      (InssCampo(Lancamento, "PAGREC")->AsInteger() != 1 || !achou || q->Fields(2)->AsInteger() != 1))
    throw ETributoIRRF(
        QStringLiteral("Não é possível cadastrar tributo \"IRRF\" para lançamento a pagar ou "
                       "cliente/fornecedor que não seja órgão público."));
}

}  // namespace

// Replaces the rows of Tributos with one for each tax that applies, worked out on Base. Having no
// tax set up at all is an error, even when Base is zero and no row would be written.
void TLancamento::GeraTributos(TDataSet* Lancamento, TDataSet* Tributos, Currency Base)
{
  const TPECXParametros* p = ParametrosPecuno();
  Tributos->First();
  while (!Tributos->IsEmpty())
    Tributos->Delete();
  // The company's own taxes: the only source when PAGREC is 1, and otherwise used when the party
  // has none of its own.
  const QString daEmpresa = QStringLiteral(
      "SELECT DTRIBUTO.* FROM FTRBPARAM (NOLOCK), DTRIBUTO (NOLOCK) WHERE FTRBPARAM.CODCOLIGADA = :1 AND       "
      "DTRIBUTO.CODCOLIGADA = FTRBPARAM.CODCOLIGADA AND       DTRIBUTO.CODTRB      = FTRBPARAM.CODTRB");
  std::unique_ptr<TQXSQuery> tributos;
  if (InssCampo(Lancamento, "PAGREC")->AsInteger() != 1) {
    tributos = OpenSQLQuery(
        QStringLiteral("SELECT DTRIBUTO.* FROM FTRBCFO (NOLOCK), DTRIBUTO (NOLOCK) WHERE FTRBCFO.CODCFO      = :1 AND "
                       "      FTRBCFO.CODCOLIGADA = :2 AND       FTRBCFO.CODCOLCFO   = :3 AND       "
                       "DTRIBUTO.CODCOLIGADA = FTRBCFO.CODCOLIGADA AND       DTRIBUTO.CODTRB      = FTRBCFO.CODTRB"),
        {InssCampo(Lancamento, "CODCFO")->AsString(), CodColigadaAtual(), InssCampo(Lancamento, "CODCOLCFO")->Value()});
    if (tributos->IsEmpty())
      tributos = OpenSQLQuery(daEmpresa, {CodColigadaAtual()});
  } else {
    tributos = OpenSQLQuery(daEmpresa, {CodColigadaAtual()});
  }
  if (tributos->IsEmpty())
    throw Exception(QStringLiteral("Não há tributo parametrizado."));
  const int idLan = InssCampo(Lancamento, "IDLAN")->AsInteger();
  for (tributos->First(); !tributos->Eof(); tributos->Next()) {
    if (Base <= Currency())
      continue;
    try {
      // Only the refusal of the IRRF type skips a tax. The refusals for "Simples" and for a
      // natural person are plain exceptions and end the whole generation.
      ConsisteTributoCliFor(Lancamento, tributos.get());
    } catch (const ETributoIRRF&) {
      continue;
    }
    const Currency aliquota = InssCampo(tributos.get(), "ALIQUOTA")->IsNull()
                                  ? Currency()
                                  : Currency(InssCampo(tributos.get(), "ALIQUOTA")->AsFloat());
    Tributos->Append();
    // Fills the key only if the new row came without one and the entry already has a number.
    if (InssCampo(Tributos, "IDLAN")->AsInteger() == 0 && idLan > 0)
      InssCampo(Tributos, "IDLAN")->SetValue(idLan);
    InssCampo(Tributos, "CODTRB")->SetAsString(InssCampo(tributos.get(), "CODTRB")->AsString());
    InssCampo(Tributos, "BASEDECALCULO")->SetAsCurrency(ArredondaValor(Base, p->NumCasasDecimais, false));
    InssCampo(Tributos, "ALIQUOTA")->SetAsCurrency(aliquota);
    // Calculated from Base as received, not from the rounded base stored above, and rounded by its
    // own option: 1000 at 1.5% gives 15.
    InssCampo(Tributos, "VALOR")
        ->SetAsCurrency(
            ArredondaValor(Base * aliquota / Currency(100), p->NumCasasDecimais, !p->ArredondarValorRetencoes));
    InssCampo(Tributos, "CODRETENCAO")->SetAsString(InssCampo(tributos.get(), "CODRECEITA")->AsString());
    Tributos->Post();
  }
}
