/*
 * Computes INSS and IRRF withholding from band tables and fixed amounts read from the company's
 * database, and keeps a buffered text log of the steps. CarregaParametros finds the table in
 * force, loads its bands into TabelaINSS or TabelaIRRF and its fixed amounts into
 * ValoresFixosCalculo; the calculations then read that shared state, so the load for the month has
 * to come first. The functions in calcimpostos hold the queries and the band arithmetic, which
 * works in ten-thousandths, and TCalcImpostosBR puts the Brazilian rules around them. A failed
 * load releases the bands, after which band lookups give zero.
 */
#include "MDCalcImpostos.h"
#include "MDCalcImpostosComum.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <cmath>

TTabelaCalculo TabelaINSS;
TTabelaCalculo TabelaIRRF;
TPeriodoCalculo PeriodoCalculo;
// CalculaIRRF reads entries 4 and 6 and AplicaMinimoIRRF reads 5 and 8. A load that stops halfway
// keeps the entries already fetched and leaves the one it missed at 0.
long double ValoresFixosCalculo[10] = {};

// --- the calculation log

struct TLogCalculo::TEntrada {
  QFile Arquivo;
  // Lines wait here in memory until GravaLinhas moves them to Arquivo.
  QStringList Linhas;
  int Continuada = -1;
};

// Constructor and destructor are defined after TEntrada because the unique_ptr elements need the
// complete type to be destroyed.
TLogCalculo::TLogCalculo() = default;

TLogCalculo::~TLogCalculo()
{
  // Entries go from the last registered to the first; destroying each one closes its QFile.
  while (!FEntradas.empty())
    FEntradas.pop_back();
}

void TLogCalculo::Registra(const QString& Nome, const QString& Arquivo)
{
  auto e = std::make_unique<TEntrada>();
  e->Arquivo.setFileName(Arquivo);
  // The file is opened before the entry joins the registry, so a failure throws with both lists
  // unchanged. Append mode keeps the text already in the file.
  if (!e->Arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    throw Exception(
        QStringLiteral("TLog.WriteAndClearLines : Erro %1 ao escrever no arquivo.").arg(int(e->Arquivo.error())));
  // FNomes and FEntradas must grow together: Procura uses the position of a name as the index of
  // its entry.
  FNomes << Nome;
  FEntradas.push_back(std::move(e));
}

TLogCalculo::TEntrada* TLogCalculo::Procura(const QString& Nome) const
{
  if (FEntradas.empty())
    return nullptr;
  // With this flag on the name is ignored. Traco asks for log "2" and gets the first registered
  // log, whatever its name.
  if (UsaPrimeiroLog)
    return FEntradas.front().get();
  // If a name was registered twice, indexOf finds the earlier entry.
  const int i = FNomes.indexOf(Nome);
  return i < 0 ? nullptr : FEntradas[size_t(i)].get();
}

int TLogCalculo::LinhasPendentes(const QString& Nome) const
{
  TEntrada* e = Procura(Nome);
  return e ? int(e->Linhas.size()) : 0;
}

void TLogCalculo::Escreve(const QString& Nome, const QString& Texto)
{
  if (!Habilitado)
    return;
  TEntrada* e = Procura(Nome);
  if (!e)
    return;
  if (e->Continuada != -1 && e->Continuada < e->Linhas.size())
    e->Linhas[e->Continuada] += Texto;
  else
    e->Linhas << Texto;
  e->Continuada = -1;
  // The 201st waiting line triggers the write, which empties the whole buffer.
  if (e->Linhas.size() > 200)
    GravaLinhas(e);
}

void TLogCalculo::GravaLinhas(TEntrada* Entrada)
{
  while (!Entrada->Linhas.isEmpty()) {
    // The line leaves the buffer before it is written, so a line whose write failed is not tried
    // again. The length is compared in UTF-8 bytes, since an accented letter takes more than one.
    const QByteArray linha = Entrada->Linhas.takeFirst().toUtf8() + '\n';
    if (Entrada->Arquivo.write(linha) != linha.size())
      throw Exception(QStringLiteral("TLog.WriteAndClearLines : Erro %1 ao escrever no arquivo.")
                          .arg(int(Entrada->Arquivo.error())));
  }
  if (!Entrada->Arquivo.flush())
    throw Exception(
        QStringLiteral("TLog.WriteAndClearLines : Erro %1 ao dar flush no arquivo.").arg(int(Entrada->Arquivo.error())));
}

TLogCalculo* LogCalculo()
{
  // Built on the first call and shared from then on, so callers must not delete it.
  static TLogCalculo log;
  return &log;
}

// --- shared by both calculators

namespace calcimpostos {

// A month outside 1 to 12 gives an invalid date instead of a neighbouring month.
QDate PrimeiroDia(int Mes, int Ano) { return Mes >= 1 && Mes <= 12 ? QDate(Ano, Mes, 1) : QDate(); }

void MesReferencia(int& Mes, int& Ano)
{
  // The shared reference period counts only when both month and year are filled; otherwise the
  // context date is used, and the system date if that one is invalid. The caller therefore gets a
  // usable month in each case.
  if (PeriodoCalculo.MesReferencia >= 1 && PeriodoCalculo.MesReferencia <= 12 && PeriodoCalculo.AnoReferencia > 0) {
    Mes = PeriodoCalculo.MesReferencia;
    Ano = PeriodoCalculo.AnoReferencia;
    return;
  }
  QDate hoje = PlenorbQX()->GetContextDate();
  if (!hoje.isValid())
    hoje = QDate::currentDate();
  Mes = hoje.month();
  Ano = hoje.year();
}

TReferenciaCalculo::TReferenciaCalculo(int Mes, int Ano) : FAnterior(PeriodoCalculo)
{
  // A reference month already set wins over the arguments; they only fill a gap. The whole period
  // was saved beforehand in FAnterior.
  if (PeriodoCalculo.MesReferencia < 1 || PeriodoCalculo.MesReferencia > 12) {
    PeriodoCalculo.MesReferencia = Mes;
    PeriodoCalculo.AnoReferencia = Ano;
  }
}

// Puts back the complete period, so changes made to any of its four fields during the object's
// life are undone, also when an exception ends the scope.
TReferenciaCalculo::~TReferenciaCalculo() { PeriodoCalculo = FAnterior; }

QString RotuloValorFixo(int Finalidade)
{
  // The empty first text lets the purpose number serve as the index. The range check below has to
  // follow the length of this list.
  static const char* const rotulos[] = {"",
                                        "Valor limite de salário família",
                                        "Valor de salário família abaixo do limite",
                                        "Valor de salário família acima do limite",
                                        "Valor a deduzir do IRRF por dependente",
                                        "Valor mínimo do IRRF",
                                        "Valor a deduzir do IRRF para maiores de 65 anos",
                                        "Valor do salário mínimo",
                                        "Valor mínimo do IRRF de 13o",
                                        "Teto para pagamento do salário família"};
  return Finalidade >= 1 && Finalidade <= 9 ? QString::fromUtf8(rotulos[Finalidade]) : QString();
}

void LiberaFaixas(TTabelaCalculo& Tabela) { Tabela.faixas.reset(); }

void Zera(TTabelaCalculo& Tabela)
{
  LiberaFaixas(Tabela);
  Tabela.quantidade = 0;
  Tabela.arredonda = false;
  Tabela.desprezaCentavos = false;
}

// Builds a table with one percentage for practically any base, so a flat rate can go through the
// same band lookup as a loaded table.
void FaixaUnica(TTabelaCalculo& Tabela, long double Percentual)
{
  Zera(Tabela);
  TFaixaCalculo f;
  // In ten-thousandths this is an upper limit of 9,999,999.00.
  f.limite = Q_INT64_C(99999990000);
  f.percentual = Percentual;
  Tabela.faixas = std::make_shared<std::vector<TFaixaCalculo>>(1, f);
  Tabela.quantidade = 1;
}

// Gives 0 when no table covers the date or its start is NULL.
TDataPacked InicioVigente(const QString& Codigo, const QDate& Data)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT INICIOVIGENCIA FROM PTABCALC WHERE CODCOLIGADA = :1 AND CODIGO = :2 AND "
                                       "(INICIOVIGENCIA <= :3) AND (FINALVIGENCIA >= :4)"),
                        {CurrentCodColigada(), Codigo, Data, Data});
  if (q->IsEmpty() || q->Fields(0)->IsNull())
    return 0;
  return DateToDataPacked(q->Fields(0)->AsDateTime().date());
}

// Fills the table from its header and bands. When nothing is found it returns quietly without
// bands, so the caller must test faixas.
void LeTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela)
{
  // Without a start date, the table in force on the first day of the reference month is used.
  if (DataPackedVazia(Inicio)) {
    int mes = 0, ano = 0;
    MesReferencia(mes, ano);
    Inicio = InicioVigente(Codigo, PrimeiroDia(mes, ano));
  }
  if (DataPackedVazia(Inicio) || !DataPackedValida(Inicio))
    return;
  const QDate inicio = DataPackedToDate(Inicio);
  auto cab = OpenSQLQuery(QStringLiteral(
                              "SELECT * FROM PTABCALC WHERE CODCOLIGADA = :1 AND CODIGO = :2 AND INICIOVIGENCIA = :3"),
                          {CurrentCodColigada(), Codigo, inicio});
  if (cab->IsEmpty())
    return;
  Tabela.arredonda = cab->FieldByName(QStringLiteral("ARREDONDAVALOR"))->AsInteger() != 0;
  Tabela.desprezaCentavos = cab->FieldByName(QStringLiteral("DESPREZACENTAVOS"))->AsInteger() != 0;
  auto fx = OpenSQLQuery(QStringLiteral("SELECT * FROM PCALCVLR WHERE CODCOLIGADA = :1 AND CODTABCALC = :2 AND "
                                        "INICIOVIGENCIA = :3 ORDER BY NROFAIXA"),
                         {CurrentCodColigada(), Codigo, inicio});
  if (fx->IsEmpty())
    return;
  // Bands go into a new vector and are attached only at the end, so copies sharing the previous
  // bands keep them and an exception in the loop leaves no partial list.
  auto faixas = std::make_shared<std::vector<TFaixaCalculo>>();
  TField* lim = fx->FieldByName(QStringLiteral("LIMITESUPERIOR"));
  TField* perc = fx->FieldByName(QStringLiteral("PERCENTUAL"));
  TField* ded = fx->FieldByName(QStringLiteral("VALDEDUZIR"));
  TField* acr = fx->FieldByName(QStringLiteral("VALACRESCENTAR"));
  TField* perc2 = fx->FieldByName(QStringLiteral("PERCENTUAL2"));
  for (fx->First(); !fx->Eof(); fx->Next()) {
    // quantidade is a quint8: a 256th band would wrap the count to 0.
    if (faixas->size() >= 255)
      throw Exception(QStringLiteral("Estouro aritmético: a tabela %1 tem mais de 255 faixas").arg(Codigo));
    TFaixaCalculo f;
    // Rounding removes the binary error of the float: 1234.56 is stored as exactly 12345600, so a
    // base equal to the limit still falls in this band.
    f.limite = qint64(std::llround(static_cast<long double>(lim->AsFloat()) * 10000.0L));
    f.percentual = perc->AsFloat();
    f.valDeduzir = ded->AsFloat();
    f.valAcrescentar = acr->AsFloat();
    f.percentual2 = perc2->AsFloat();
    faixas->push_back(f);
  }
  Tabela.faixas = faixas;
  Tabela.quantidade = quint8(faixas->size());
}

void FaixasNaoCadastradas(const QString& Codigo)
{
  // Always throws. The fixed words take 39 characters, so a code longer than 11 pushes the end of
  // the sentence past the cut at 50.
  throw Exception(QStringLiteral("Faixas da Tabela %1 não foram cadastradas").arg(Codigo).left(50));
}

bool BuscaTabelaVigente(int Finalidade, const QString& Codigo, int Mes, int Ano, QString& CodigoAchado,
                        TDataPacked& Inicio)
{
  const QDate ref = PrimeiroDia(Mes, Ano);
  QString sql = QStringLiteral(
      "SELECT CODIGO, INICIOVIGENCIA FROM PTABCALC WHERE (CODCOLIGADA = :1) AND "
      "(FINALIDADE = :2) AND (INICIOVIGENCIA <= :3) AND (FINALVIGENCIA >= :4)");
  QVariantList valores{CurrentCodColigada(), Finalidade, ref, ref};
  // Only a null QString drops the code filter; an empty but non-null one still adds the condition.
  if (!Codigo.isNull()) {
    sql += QStringLiteral(" AND (CODIGO = :5)");
    valores << Codigo;
  }
  // the latest start wins when two tables overlap
  sql += QStringLiteral(" ORDER BY INICIOVIGENCIA DESC");
  auto q = OpenSQLQuery(sql, valores);
  if (q->IsEmpty()) {
    // A search by code leaves CodigoAchado as it was; a search without one clears it, and
    // CarregaParametros relies on that to notice that no table exists.
    if (Codigo.isNull())
      CodigoAchado.clear();
    Inicio = 0;
    return false;
  }
  CodigoAchado = q->FieldByName(QStringLiteral("CODIGO"))->AsString();
  Inicio = DateToDataPacked(q->FieldByName(QStringLiteral("INICIOVIGENCIA"))->AsDateTime().date());
  return true;
}

bool ValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor)
{
  const QDateTime ref(PrimeiroDia(Mes, Ano), QTime(0, 0));
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODIGO, VALOR FROM PVALFIX WHERE (CODCOLIGADA = :1) AND (FINALIDADE = "
                                       ":2)  AND (INICIOVIGENCIA <= :3)  AND (FINALVIGENCIA >= :4)"),
                        {CurrentCodColigada(), Finalidade, ref, ref});
  // A miss also writes the outputs, so a value from an earlier month cannot survive in the target.
  if (q->IsEmpty()) {
    Codigo.clear();
    Valor = 0;
    return false;
  }
  Codigo = q->Fields(0)->AsString();
  Valor = q->Fields(1)->AsFloat();
  return true;
}

// Tries the calculator's own lookup, then its alternative one, and tells the user only when both
// fail. The calls go through Calc so that each country can supply its own versions.
bool CarregaValorFixo(TCalcImpostos& Calc, TDataSet* Query, int Mes, int Ano, int Finalidade, long double& Alvo,
                      const QString& Rotulo)
{
  QString codigo;
  if (Calc.ValorFixo(Finalidade, Mes, Ano, codigo, Alvo))
    return true;
  if (Calc.ValorFixoAlternativo(Query, Mes, Ano, Finalidade, Rotulo, codigo, Alvo))
    return true;
  ShowMessage(QStringLiteral("Verificar existência/vigência de valor fixo para ") + Rotulo);
  return false;
}

// Exists for its message, as the result is false either way. The dates are not filtered: the box
// appears only when no table of that purpose (and code, if given) exists for the company at all.
bool VerificaTabelas(int Finalidade, const QString* Codigo, const QString& Mostrado)
{
  QString sql = QStringLiteral("SELECT * FROM PTABCALC WHERE (CODCOLIGADA = :1) AND (FINALIDADE = :2)");
  QVariantList valores{CurrentCodColigada(), Finalidade};
  if (Codigo) {
    sql += QStringLiteral(" AND (CODIGO = :3)");
    valores << *Codigo;
  }
  auto q = OpenSQLQuery(sql + QStringLiteral(" ORDER BY INICIOVIGENCIA"), valores);
  q->Last();
  if (q->IsEmpty())
    Application->MessageBox(QStringLiteral("Tabela %1 não foi encontrada ").arg(Mostrado).left(50),
                            QStringLiteral("Erro "), MB_OK);
  return false;
}

// Taxes the whole base at the rate of the single band that contains it, then applies the band's
// fixed amounts. Faixa returns the 1-based number of the last band looked at, even when the base
// lies above it and the result is 0; CalculaINSS needs that number to apply the ceiling.
long double CalculaFaixa(const TTabelaCalculo& Tabela, bool SegundaAliquota, long double Base, long double& Aliquota,
                         int& Faixa, bool UltimaFaixaAcima)
{
  Faixa = 0;
  Aliquota = 0;
  if (!Tabela.faixas)
    return 0;
  // Base and limits are compared as whole ten-thousandths: 1000.004 becomes 10000040 and passes a
  // limit of 1000.00, stored as 10000000.
  const long double b = std::llround(Base * 10000.0L);
  const TFaixaCalculo* ultima = nullptr;
  const TFaixaCalculo* achada = nullptr;
  for (const TFaixaCalculo& f : *Tabela.faixas) {
    // A band without a positive limit ends the table; bands after it are not considered.
    if (f.limite <= 0)
      break;
    ++Faixa;
    ultima = &f;
    if (b <= static_cast<long double>(f.limite)) {
      achada = &f;
      break;
    }
  }
  // With UltimaFaixaAcima a base above all limits is taxed by the last band; without it the result
  // is 0.
  if (!achada && UltimaFaixaAcima)
    achada = ultima;
  if (!achada)
    return 0;
  const long double r = SegundaAliquota ? achada->percentual2 : achada->percentual;
  const long double taxa = std::llround(r * 10000.0L);
  // Base and rate each carry a factor of 10000, hence the 1e8. For a base of 2000.00 at 7.5 with
  // 142.80 to deduct: 20000000 * 75000 / 100 = 1.5e10, less 1.428e10, divided by 1e8, gives 7.20.
  long double imposto = (achada->valAcrescentar * 1e8L + b * taxa / 100.0L - achada->valDeduzir * 1e8L) / 1e8L;
  imposto = Ajusta(Tabela, imposto);
  if (Tabela.desprezaCentavos)
    imposto = SemCentavos(imposto);
  Aliquota = taxa / 10000.0L;
  return imposto;
}

// Taxes each slice of the base at its own band's rate. With limits 1000, 2000 and 3000 at 8, 9 and
// 11 percent, a base of 2500 gives 80 + 90 + 55 = 225. The fixed amounts of the bands and the
// table's rounding flags play no part.
long double CalculaFaixasAcumuladas(const TTabelaCalculo& Tabela, long double Base)
{
  if (!Tabela.faixas || Tabela.faixas->empty())
    return 0;
  const std::vector<TFaixaCalculo>& f = *Tabela.faixas;
  const long double b = std::llround(Base * 10000.0L);
  if (b <= static_cast<long double>(f[0].limite))
    return Base * f[0].percentual / 100.0L;
  // i: the first band whose following band covers the base (the second-to-last above all)
  size_t i = 0;
  while (i + 2 < f.size() && b > static_cast<long double>(f[i + 1].limite))
    ++i;
  // A table with a single band has no following one, so the excess over its limit is charged at
  // that same rate.
  const size_t proxima = i + 1 < f.size() ? i + 1 : i;
  long double soma = (b - static_cast<long double>(f[i].limite)) * f[proxima].percentual / 100.0L;
  // The unsigned index is tested before it is decremented, which lets the loop reach band 0 and
  // stop there.
  for (size_t k = i + 1; k-- > 0;) {
    const long double fatia =
        static_cast<long double>(f[k].limite) - (k == 0 ? 0.0L : static_cast<long double>(f[k - 1].limite));
    soma += fatia * f[k].percentual / 100.0L;
  }
  return soma / 10000.0L;
}

long double Ajusta(const TTabelaCalculo& Tabela, long double Valor)
{
  // the binary noise of the band arithmetic goes before a cut, or 7.20 would become 7.19
  return Tabela.arredonda ? ArredondaFormat(Valor, 2) : ArredondaStr(ArredondaFormat(Valor, 10), 2);
}

// Cuts toward zero: 7.99 becomes 7.
long double SemCentavos(long double Valor) { return std::trunc(Valor); }

// The limit is in ten-thousandths: 3000.00 at 11 percent is 30000000 * 11 / 100 / 10000 = 330.00.
// The band's fixed amounts are left out.
long double ValorNoTeto(const TFaixaCalculo& Faixa)
{
  return static_cast<long double>(Faixa.limite) * Faixa.percentual / 100.0L / 10000.0L;
}

// Drops a tax below the minimum together with its rate; a tax equal to the minimum stays. With a
// minimum of 10.00, 9.99 becomes 0 and 10.00 is kept. The thirteenth salary has its own minimum,
// in entry 8.
void AplicaMinimoIRRF(bool DecimoTerceiro, long double& Valor, long double& Aliquota)
{
  if (DecimoTerceiro) {
    if (Valor > 0 && Valor < ValoresFixosCalculo[8]) {
      if (TracoLigado())
        Traco(QStringLiteral("Total calculado 13o (%1) menor que valor minimo %2")
                  .arg(Numero15(Valor), Numero15(ValoresFixosCalculo[8])));
      Valor = 0;
      Aliquota = 0;
    }
  } else if (Valor < ValoresFixosCalculo[5]) {
    if (TracoLigado())
      Traco(QStringLiteral("Total calculado (%1) menor que valor minimo %2")
                .arg(Numero15(Valor), Numero15(ValoresFixosCalculo[5])));
    Valor = 0;
    Aliquota = 0;
  }
}

bool TracoLigado() { return LogCalculo()->Habilitado; }

void Traco(const QString& Texto) { LogCalculo()->Escreve(QStringLiteral("2"), Texto); }

QString Numero15(long double Valor) { return QStringLiteral("%1").arg(QLocale().toString(double(Valor), 'f', 2), 15); }

// Faixa is 1-based; a number outside the table prints zeros for limit and rate instead of reading
// past the bands.
void TracoFaixa(const TTabelaCalculo& Tabela, int Faixa, long double Valor)
{
  if (!TracoLigado())
    return;
  const TFaixaCalculo* f = Tabela.faixas && Faixa >= 1 && size_t(Faixa) <= Tabela.faixas->size()
                               ? &(*Tabela.faixas)[size_t(Faixa - 1)]
                               : nullptr;
  Traco(QStringLiteral("   Faixa tabela     Limite Sup     Percentual  Desconto inss"));
  Traco(QString::asprintf("%15d%15.2f%15.2f%15.2f", Faixa, f ? double(f->limite) / 10000.0 : 0.0,
                          f ? double(f->percentual) : 0.0, double(Valor)));
}

}  // namespace calcimpostos

using namespace calcimpostos;

// --- Brazil

bool TCalcImpostosBR::ValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor)
{
  // The qualification is needed: the member hides the function of the same name, and a bare call
  // would call itself.
  return calcimpostos::ValorFixo(Finalidade, Mes, Ano, Codigo, Valor);
}

bool TCalcImpostosBR::ValorFixoAlternativo(TDataSet*, int, int, int, const QString&, QString&, long double&)
{
  // Brazil has no second source, so a missing fixed value leads straight to the message in
  // CarregaValorFixo.
  return false;
}

void TCalcImpostosBR::LimpaTabela(TTabelaCalculo& Tabela) { LiberaFaixas(Tabela); }

bool TCalcImpostosBR::CarregaTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela)
{
  // The old bands are released before the new ones are read, so a failed load never leaves the
  // previous table in place.
  LimpaTabela(Tabela);
  Zera(Tabela);
  LeTabela(Codigo, Inicio, Tabela);
  if (!Tabela.faixas)
    FaixasNaoCadastradas(Codigo);
  return true;
}

bool TCalcImpostosBR::CarregaTabelaData(const QString& Codigo, const QDateTime& Inicio, TTabelaCalculo& Tabela)
{
  return CarregaTabela(Codigo, DateToDataPacked(Inicio), Tabela);
}

bool TCalcImpostosBR::BuscaTabelaVigente(int Finalidade, int Mes, int Ano, QString& Codigo, TDataPacked& Inicio)
{
  return calcimpostos::BuscaTabelaVigente(Finalidade, QString(), Mes, Ano, Codigo, Inicio);
}

bool TCalcImpostosBR::BuscaTabelaVigenteData(int Finalidade, int Mes, int Ano, QString& Codigo, QDateTime& Inicio)
{
  TDataPacked d = DateToDataPacked(Inicio);
  const bool ok = BuscaTabelaVigente(Finalidade, Mes, Ano, Codigo, d);
  // Inicio is overwritten on a miss too, with a null date-time, because the search sets the packed
  // date to 0.
  Inicio = DataPackedVazia(d) ? QDateTime() : QDateTime(DataPackedToDate(d), QTime(0, 0));
  return ok;
}

bool TCalcImpostosBR::VerificaTabelas(TDataSet*, int Finalidade, int, int, const QString& Codigo, TDataPacked)
{
  return calcimpostos::VerificaTabelas(Finalidade, nullptr, Codigo);
}

bool TCalcImpostosBR::VerificaTabelasData(TDataSet* Query, int Finalidade, int Mes, int Ano, const QString& Codigo,
                                          const QDateTime& Inicio)
{
  return VerificaTabelas(Query, Finalidade, Mes, Ano, Codigo, DateToDataPacked(Inicio));
}

// Loads the table and then the fixed values that go with it; the first one missing stops the loop.
// Tipo is also the purpose searched for in PTABCALC.
bool TCalcImpostosBR::CarregaParametros(int Mes, int Ano, int Tipo)
{
  TTabelaCalculo& tabela = Tipo == 2 ? TabelaIRRF : TabelaINSS;
  QString codigo;
  TDataPacked inicio = 0;
  bool ok = false;
  // The result is not needed here; the empty code below decides the failure.
  if (!BuscaTabelaVigente(Tipo, Mes, Ano, codigo, inicio))
    VerificaTabelas(nullptr, Tipo, Mes, Ano, codigo, inicio);
  if (!codigo.isEmpty())
    ok = CarregaTabela(codigo, inicio, tabela);
  else
    ShowMessage(Tipo == 2 ? QStringLiteral("Verificar existência/vigência da tabela de IRRF")
                          : QStringLiteral("Verificar existência/vigência da tabela de INSS"));
  static const int irrf[] = {4, 5, 8, 6};
  static const int inss[] = {1, 2, 3, 7, 9};
  const int* ini = Tipo == 2 ? std::begin(irrf) : std::begin(inss);
  const int* fim = Tipo == 2 ? std::end(irrf) : std::end(inss);
  for (const int* f = ini; ok && f != fim; ++f)
    ok = CarregaValorFixo(nullptr, Mes, Ano, *f, ValoresFixosCalculo[*f], RotuloValorFixo(*f));
  // A missing fixed value also discards bands that did load, so they are not used with incomplete
  // amounts.
  if (!ok)
    LimpaTabela(tabela);
  return ok;
}

bool TCalcImpostosBR::CarregaValorFixo(TDataSet* Query, int Mes, int Ano, int Finalidade, long double& Alvo,
                                       const QString& Rotulo)
{
  return calcimpostos::CarregaValorFixo(*this, Query, Mes, Ano, Finalidade, Alvo, Rotulo);
}

// Works out the contribution by the first rate and by the second, each less Deducao and never
// below zero. Bases above the last limit pay the ceiling. The table must be loaded already;
// without bands both values come out 0.
void TCalcImpostosBR::CalculaINSS(TTabelaCalculo& Tabela, long double& Aliquota, long double Base, long double Deducao,
                                  long double& Valor, long double& Aliquota2, long double& Valor2, int SegundaPassada,
                                  const QString& MarcaAutonomo, const QString&)
{
  Valor2 = 0;
  Aliquota2 = 0;
  Traco();
  Traco(QStringLiteral("   Cálculo do INSS "));
  const bool autonomo = MarcaAutonomo == QLatin1String("A");
  const std::vector<TFaixaCalculo>* faixas = Tabela.faixas.get();
  // Band numbers start at 1; null covers a table without bands as well as number 0.
  auto faixa = [&](int n) -> const TFaixaCalculo* {
    return faixas && n >= 1 && size_t(n) <= faixas->size() ? &(*faixas)[size_t(n - 1)] : nullptr;
  };
  // at or above the top of band n: its rate on its limit
  auto teto = [&](int n, long double b, long double& Aliq, long double& V) {
    const TFaixaCalculo* f = faixa(n);
    if (f && b * 10000.0L >= static_cast<long double>(f->limite)) {
      Aliq = f->percentual;
      V = ValorNoTeto(*f);
    } else {
      Aliq = 0;
      V = 0;
      Traco(QStringLiteral("Desconto de INSS = 0. Porque desconto INSS < 0.01."));
    }
  };
  int n = 0;
  if (Base <= 0.005L) {
    Aliquota = 0;
    Valor = 0;
    Traco(QStringLiteral("Desconto de INSS = 0. Porque total sujeito a INSS=0"));
  } else {
    Base = ArredondaFormat(Base, 2);
    Valor = calcimpostos::CalculaFaixa(Tabela, false, Base, Aliquota, n, false);
    // Above the last limit the lookup gives 0 but leaves n at the last band, so teto supplies the
    // ceiling: base 5000 with a last limit of 3000 at 11 percent gives 330. A tiny base below its
    // band's limit ends at 0 instead.
    if (std::fabs(Valor) < 0.01L || autonomo)
      teto(n, Base, Aliquota, Valor);
    if (autonomo) {
      // The mark "A" ignores the lower bands: the last band's rate applies to the whole base, up
      // to the ceiling. At 11 percent and a limit of 3000, a base of 2000 gives 220 and one of
      // 5000 gives 330.
      const TFaixaCalculo* u = faixa(Tabela.quantidade);
      if (u)
        Valor = std::min(Base * u->percentual / 100.0L, ValorNoTeto(*u));
    }
    Valor = Ajusta(Tabela, Valor);
    TracoFaixa(Tabela, n, Valor);
  }
  // The deduction comes after the ceiling, so it lowers the capped amount and not the base.
  Valor = std::max(Valor - Deducao, 0.0L);
  if (Tabela.desprezaCentavos)
    Valor = SemCentavos(Valor);
  if (Base >= 0.005L) {
    Valor2 = calcimpostos::CalculaFaixa(Tabela, true, Base, Aliquota2, n, false);
    if (std::fabs(Valor2) < 0.01L)
      teto(n, Base, Aliquota2, Valor2);
    Valor2 = Valor2 >= Deducao ? Valor2 - Deducao : 0;
    Valor2 = Ajusta(Tabela, Valor2);
    if (Tabela.desprezaCentavos)
      Valor2 = SemCentavos(Valor2);
  }
  if (autonomo)
    Valor2 = Valor;
  // Without a second pass the second pair simply repeats the first, replacing what was computed
  // above.
  if (SegundaPassada == 0) {
    Aliquota2 = Aliquota;
    Valor2 = Valor;
  }
  Traco();
}

void TCalcImpostosBR::CalculaINSSMes(int Mes, int Ano, long double& Aliquota, long double Base, long double Deducao,
                                     long double& Valor, long double& Aliquota2, long double& Valor2,
                                     int SegundaPassada, const QString& MarcaAutonomo, const QString& Funcionario)
{
  TReferenciaCalculo ref(Mes, Ano);
  // When the load fails the output arguments keep the values the caller gave them.
  if (CarregaParametros(Mes, Ano, 1))
    CalculaINSS(TabelaINSS, Aliquota, Base, Deducao, Valor, Aliquota2, Valor2, SegundaPassada, MarcaAutonomo,
                Funcionario);
}

long double TCalcImpostosBR::CalculaFaixa(const TTabelaCalculo& Tabela, bool SegundaAliquota, long double Base,
                                          long double& Aliquota, int& Faixa, bool, bool)
{
  // Income tax has no ceiling, so a base above all limits is taxed by the last band. The two
  // unnamed flags have no effect here.
  return calcimpostos::CalculaFaixa(Tabela, SegundaAliquota, Base, Aliquota, Faixa, true);
}

void TCalcImpostosBR::CalculaIRRF(TTabelaCalculo& Tabela, TDataSet* Funcionario, bool DependentesDoHistorico,
                                  bool DecimoTerceiro, long double& Valor, long double& Aliquota, long double Base)
{
  Traco(QStringLiteral("   Cálculo do IRRF"));
  // For the periods August to December 2004 the base is cut by 100.00 and stops at 0. This looks
  // at the competence month, not the reference month used for the dependants.
  if (PeriodoCalculo.AnoCompetencia == 2004 && PeriodoCalculo.MesCompetencia >= 8 &&
      PeriodoCalculo.MesCompetencia <= 12)
    Base = std::max(Base - 100.0L, 0.0L);
  // A missing dataset, a missing column and a NULL all count as 0, so the related deduction is
  // skipped.
  auto inteiro = [&](const char* Coluna) {
    TField* f = Funcionario ? Funcionario->FindField(QString::fromLatin1(Coluna)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
  };
  // All three marks are required before the amount for people over 65 is deducted.
  if (inteiro("TEMMAIS65ANOS") != 0 && inteiro("APOSENTADO") != 0 && inteiro("DEDUZIRRF65") != 0) {
    Base -= ValoresFixosCalculo[6];
    if (TracoLigado())
      Traco(QStringLiteral("Deduzir da base de irrf %1  Nova base : = %2")
                .arg(Numero15(ValoresFixosCalculo[6]), Numero15(Base)));
  }
  int dependentes = 0;
  if (DependentesDoHistorico) {
    int mes = 0, ano = 0;
    MesReferencia(mes, ano);
    TField* chapa = Funcionario ? Funcionario->FindField(QStringLiteral("CHAPA")) : nullptr;
    // The history is read as of the last day of the reference month, so a change made during that
    // month already counts.
    dependentes = DependentesIRRF(chapa ? chapa->AsString() : QString(),
                                  DataPacked(quint8(DiasDoMes(mes, ano)), quint8(mes), quint16(ano)));
  } else {
    dependentes = inteiro("NRODEPIRRF");
  }
  const long double deducao = dependentes * ValoresFixosCalculo[4];
  Base -= deducao;
  if (TracoLigado())
    Traco(QStringLiteral("Deduzir da base de irrf por depend. %1  Nova base : = %2")
              .arg(Numero15(deducao), Numero15(Base)));
  // The base is rounded only after all deductions and before the band is chosen, so a fraction of
  // a cent cannot move it to the next band.
  Base = ArredondaFormat(Base, 2);
  int n = 0;
  Valor = CalculaFaixa(Tabela, false, Base, Aliquota, n);
  AplicaMinimoIRRF(DecimoTerceiro, Valor, Aliquota);
  Traco();
}

long double TCalcImpostosBR::CalculaFaixasAcumuladas(const TTabelaCalculo& Tabela, long double& Base)
{
  return calcimpostos::CalculaFaixasAcumuladas(Tabela, Base);
}

int TCalcImpostosBR::DependentesIRRF(const QString& Chapa, TDataPacked Data)
{
  // An empty or invalid date gives no dependants and runs no query.
  if (!DataPackedValida(Data) || DataPackedVazia(Data))
    return 0;
  // the latest change on or before the date
  auto q = OpenSQLQuery(QStringLiteral("SELECT NRODEPENDIRRF, NRODEPENDSALFAM FROM PFHSTNDP WHERE CODCOLIGADA = :1 AND "
                                       "CHAPA = :2 AND DTMUDANCA <= :3 ORDER BY DTMUDANCA DESC"),
                        {CurrentCodColigada(), Chapa, DataPackedToDate(Data)});
  return q->IsEmpty() || q->Fields(0)->IsNull() ? 0 : q->Fields(0)->AsInteger();
}
