/*
 * Works out IRS income tax and social security for a Portuguese employee, from a rate fixed on the
 * PFUNCPT record or from a table of bands. CalculaINSS and CalculaIRRF take the reference month,
 * let CarregaTabelaFuncionario find the table code and load its bands, then apply them to the
 * rounded base. Finding and loading both test for the fixed rate: the first step then succeeds
 * with an empty code, the second builds a single band. Loading goes through the shared TabelaIRRF
 * or TabelaINSS, copied to the caller's record when that is a different one.
 */
#include "MDCalcImpostos.h"
#include "MDCalcImpostosComum.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <cmath>

// The Portuguese calculator: IRS and social security by the employee's table or rate.

using namespace calcimpostos;

namespace {

QString CalcPTChapa(TDataSet* Funcionario)
{
  // A null dataset, or one without a CHAPA field, gives an empty text, which CalculaIRRF takes as
  // "no employee to look up".
  TField* f = Funcionario ? Funcionario->FindField(QStringLiteral("CHAPA")) : nullptr;
  return f ? f->AsString() : QString();
}

[[noreturn]] void CalcPTSemIRS(const QString& Chapa)
{
  throw Exception(
      QStringLiteral("Funcionário chapa ( %1 ) não possui tabela de IRS ou percentual cadastrados!!!").arg(Chapa));
}

[[noreturn]] void CalcPTSemSS(const QString& Chapa)
{
  throw Exception(
      QStringLiteral("Funcionário chapa ( %1 ) não possui tabela de SS ou percentual cadastrados!!!").arg(Chapa));
}

// A text of blanks counts as empty but "0" does not, so a percentage of zero still counts as
// registered.
bool CalcPTVazio(TField* F) { return !F || F->IsNull() || F->AsString().trimmed().isEmpty(); }

}  // namespace

// Gives the letter that starts an IRS table code. 31 and 32 give M, 41 to 49 give A, and any other
// number, an empty text or a text that is not a number gives C; so "32" is M and "40" is C.
QString TCalcImpostosPT::RegiaoDoDistrito(const QString& Estado)
{
  bool numero = false;
  const int n = Estado.trimmed().toInt(&numero);
  if (!numero)
    return QStringLiteral("C");
  if (n == 31 || n == 32)
    return QStringLiteral("M");
  if (n >= 41 && n <= 49)
    return QStringLiteral("A");
  return QStringLiteral("C");
}

bool TCalcImpostosPT::ValorFixo(int Finalidade, int Mes, int Ano, QString& Codigo, long double& Valor)
{
  return calcimpostos::ValorFixo(Finalidade, Mes, Ano, Codigo, Valor);
}

// Offers no alternative value: the answer is false, with Codigo and Valor left as they came.
bool TCalcImpostosPT::ValorFixoAlternativo(TDataSet*, int, int, int, const QString&, QString&, long double&)
{
  return false;
}

void TCalcImpostosPT::LimpaTabela(TTabelaCalculo& Tabela) { LiberaFaixas(Tabela); }

bool TCalcImpostosPT::CarregaTabela(const QString& Codigo, TDataPacked Inicio, TTabelaCalculo& Tabela)
{
  // LeTabela expects a cleared record, so the bands and header values of the table loaded before
  // must go first.
  LimpaTabela(Tabela);
  Zera(Tabela);
  LeTabela(Codigo, Inicio, Tabela);
  // FaixasNaoCadastradas does not return, so a true result means that the record has bands.
  if (!Tabela.faixas)
    FaixasNaoCadastradas(Codigo);
  return true;
}

bool TCalcImpostosPT::CarregaTabelaData(const QString& Codigo, const QDateTime& Inicio, TTabelaCalculo& Tabela)
{
  return CarregaTabela(Codigo, DateToDataPacked(Inicio), Tabela);
}

bool TCalcImpostosPT::BuscaTabelaVigente(int Finalidade, int Mes, int Ano, QString& Codigo, TDataPacked& Inicio)
{
  return calcimpostos::BuscaTabelaVigente(Finalidade, QString(), Mes, Ano, Codigo, Inicio);
}

bool TCalcImpostosPT::BuscaTabelaVigenteData(int Finalidade, int Mes, int Ano, QString& Codigo, QDateTime& Inicio)
{
  // The date travels packed through d; an empty one comes back as a null QDateTime instead of
  // being converted.
  TDataPacked d = DateToDataPacked(Inicio);
  const bool ok = BuscaTabelaVigente(Finalidade, Mes, Ano, Codigo, d);
  Inicio = DataPackedVazia(d) ? QDateTime() : QDateTime(DataPackedToDate(d), QTime(0, 0));
  return ok;
}

bool TCalcImpostosPT::VerificaTabelas(TDataSet*, int Finalidade, int, int, const QString& Codigo, TDataPacked)
{
  return calcimpostos::VerificaTabelas(Finalidade, &Codigo, Codigo);
}

bool TCalcImpostosPT::VerificaTabelasData(TDataSet* Query, int Finalidade, int Mes, int Ano, const QString& Codigo,
                                          const QDateTime& Inicio)
{
  return VerificaTabelas(Query, Finalidade, Mes, Ano, Codigo, DateToDataPacked(Inicio));
}

// There is nothing to load, so the test in CalculaINSSMes passes for any month.
bool TCalcImpostosPT::CarregaParametros(int, int, int) { return true; }

bool TCalcImpostosPT::CarregaValorFixo(TDataSet* Query, int Mes, int Ano, int Finalidade, long double& Alvo,
                                       const QString& Rotulo)
{
  return calcimpostos::CarregaValorFixo(*this, Query, Mes, Ano, Finalidade, Alvo, Rotulo);
}

// Builds the table code from the employee's fiscal data and looks up the start of the table valid
// in the month. True with an empty code means a fixed rate, and false means that no valid table
// was found; an employee without a PFUNCPT record raises an exception.
bool TCalcImpostosPT::CodigoTabelaIRS(int Tipo, int Mes, TDataSet* Funcionario, TDataPacked& Inicio, QString& Codigo,
                                      int Ano)
{
  const QDate ref = PrimeiroDia(Mes, Ano);
  Codigo.clear();
  const QString chapa = CalcPTChapa(Funcionario);
  auto q = OpenSQLQuery(
      QStringLiteral(
          "SELECT PFUNCPT.TAXAFIXAIRS, PFUNCPT.ESTADOCIVILFISCAL, PFUNCPT.DEFICIENTEFISICO, "
          "PFUNC.APOSENTADO, PFUNC.CODSECAO FROM PFUNCPT, PFUNC WHERE (PFUNC.CODCOLIGADA = :1) AND "
          "(PFUNCPT.CODCOLIGADA = PFUNC.CODCOLIGADA) AND (PFUNC.CHAPA = :2) AND (PFUNCPT.CHAPA = PFUNC.CHAPA)"),
      {CurrentCodColigada(), chapa});
  if (q->IsEmpty())
    CalcPTSemIRS(chapa);
  // Only null means "no fixed rate", so a rate of 0 also skips the table. CarregaTabelaIRS reads
  // the same field again and builds the band from it, so the two tests must agree.
  if (!q->FieldByName(QStringLiteral("TAXAFIXAIRS"))->IsNull()) {
    Inicio = 0;
    return true;
  }
  QString regiao = QStringLiteral("C");
  const QString secao = q->FieldByName(QStringLiteral("CODSECAO"))->AsString();
  // The section's state chooses the region only from January 2007 on. Earlier months, an invalid
  // month and an employee without a section keep C.
  if (!secao.isEmpty() && ref.isValid() && ref >= QDate(2007, 1, 1)) {
    auto s = OpenSQLQuery(QStringLiteral("SELECT ESTADO FROM PSECAO WHERE CODCOLIGADA = :1 AND CODIGO = :2"),
                          {CurrentCodColigada(), secao});
    regiao = RegiaoDoDistrito(s->IsEmpty() ? QString() : s->Fields(0)->AsString());
  }
  const bool aposentado = q->FieldByName(QStringLiteral("APOSENTADO"))->AsString() == QLatin1String("1");
  QString digito = QStringLiteral("0");
  TField* dep = Funcionario ? Funcionario->FindField(QStringLiteral("NRODEPIRRF")) : nullptr;
  // Dependants are capped at 5 and ignored for a retired employee: 7 give "5", 2 give "2", and 2
  // of a retired employee give "0".
  if (dep && !dep->IsNull() && !aposentado)
    digito = dep->AsInteger() > 5 ? QStringLiteral("5") : QString::number(dep->AsInteger());
  // The order of the parts is the key of the table: region, P or N, civil status, disability,
  // dependants. Region C, not retired, status 2, disability 0 and 3 dependants make CN203.
  Codigo = (regiao + (aposentado ? QStringLiteral("P") : QStringLiteral("N")) +
            q->FieldByName(QStringLiteral("ESTADOCIVILFISCAL"))->AsString().trimmed() +
            q->FieldByName(QStringLiteral("DEFICIENTEFISICO"))->AsString().trimmed() + digito)
               .trimmed();
  // Region, P or N and the dependants always fill three places, so a shorter code means that civil
  // status or disability is blank.
  if (Codigo.size() < 5)
    throw Exception(QStringLiteral("Funcionário chapa( %1 ) não possui todos os campos preenchidos, necessários para o "
                                   "enquadramento da tabela de cálculo do IRS!!")
                        .arg(chapa));
  // The code found is not needed, since the search was made for this very code; only Inicio and
  // the result count.
  QString achado;
  return calcimpostos::BuscaTabelaVigente(Tipo, Codigo, Mes, Ano, achado, Inicio);
}

bool TCalcImpostosPT::CodigoTabelaSS(int Tipo, int Mes, const QString& Chapa, TDataPacked& Inicio, QString& Codigo,
                                     int Ano)
{
  Codigo.clear();
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODCONTRIBSS, PERSSEMPREGADO, PERSSEMPREGADOR FROM PFUNCPT WHERE "
                                       "(CODCOLIGADA = :1) AND (CHAPA = :2)"),
                        {CurrentCodColigada(), Chapa});
  // A table code or a percentage is enough; the exception is for an employee with neither.
  if (q->IsEmpty() || (CalcPTVazio(q->Fields(0)) && CalcPTVazio(q->Fields(1))))
    CalcPTSemSS(Chapa);
  // The percentage wins when both are filled. Codigo stays empty and CarregaTabelaSS makes the
  // same choice from the same field.
  if (!CalcPTVazio(q->Fields(1))) {
    Inicio = 0;
    return true;
  }
  Codigo = q->Fields(0)->AsString();
  QString achado;
  return calcimpostos::BuscaTabelaVigente(Tipo, Codigo, Mes, Ano, achado, Inicio);
}

bool TCalcImpostosPT::CarregaTabelaIRS(const QString& Codigo, TDataPacked Inicio, TDataSet* Funcionario,
                                       TTabelaCalculo& Tabela)
{
  LimpaTabela(Tabela);
  Zera(Tabela);
  const QString chapa = CalcPTChapa(Funcionario);
  auto q = OpenSQLQuery(QStringLiteral("SELECT TAXAFIXAIRS, ESTADOCIVILFISCAL, DEFICIENTEFISICO FROM PFUNCPT WHERE "
                                       "(CODCOLIGADA = :1) AND (CHAPA = :2)"),
                        {CurrentCodColigada(), chapa});
  if (q->IsEmpty())
    CalcPTSemIRS(chapa);
  // Codigo and Inicio are ignored for a fixed rate, as CodigoTabelaIRS returned them empty in that
  // case.
  if (!q->Fields(0)->IsNull())
    FaixaUnica(Tabela, q->Fields(0)->AsFloat());
  else
    LeTabela(Codigo, Inicio, Tabela);
  if (!Tabela.faixas)
    FaixasNaoCadastradas(Codigo);
  return true;
}

bool TCalcImpostosPT::CarregaTabelaSS(const QString& Codigo, TDataPacked Inicio, const QString& Chapa,
                                      TTabelaCalculo& Tabela)
{
  LimpaTabela(Tabela);
  Zera(Tabela);
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODCONTRIBSS, PERSSEMPREGADO, PERSSEMPREGADOR FROM PFUNCPT WHERE "
                                       "(CODCOLIGADA = :1) AND (CHAPA = :2)"),
                        {CurrentCodColigada(), Chapa});
  if (q->IsEmpty() || (CalcPTVazio(q->Fields(0)) && CalcPTVazio(q->Fields(1))))
    CalcPTSemSS(Chapa);
  if (!CalcPTVazio(q->Fields(1)))
    FaixaUnica(Tabela, q->Fields(1)->AsFloat());
  else
    LeTabela(Codigo, Inicio, Tabela);
  if (!Tabela.faixas)
    FaixasNaoCadastradas(Codigo);
  return true;
}

// Finds and loads the employee's table for the month. Tipo 2 identifies the employee by the
// Funcionario dataset, the other path by Chapa, so each caller fills just the one it needs.
bool TCalcImpostosPT::CarregaTabelaFuncionario(TTabelaCalculo& Tabela, int Mes, const QString& Chapa,
                                               TDataSet* Funcionario, int Tipo, int Ano)
{
  // Loading works on the shared record of the tax, even when the caller passed a record of its
  // own.
  TTabelaCalculo& compartilhada = Tipo == 2 ? TabelaIRRF : TabelaINSS;
  QString codigo;
  TDataPacked inicio = 0;
  const bool achou = Tipo == 2 ? CodigoTabelaIRS(Tipo, Mes, Funcionario, inicio, codigo, Ano)
                               : CodigoTabelaSS(Tipo, Mes, Chapa, inicio, codigo, Ano);
  bool ok = false;
  if (!achou)
    VerificaTabelas(nullptr, Tipo, Mes, Ano, codigo, inicio);
  if (achou)
    ok = Tipo == 2 ? CarregaTabelaIRS(codigo, inicio, Funcionario, compartilhada)
                   : CarregaTabelaSS(codigo, inicio, Chapa, compartilhada);
  else
    ShowMessage(Tipo == 2 ? QStringLiteral("Verificar existência/vigência da tabela de IRRF")
                          : QStringLiteral("Verificar existência/vigência da tabela de INSS"));
  // The shared record must not keep the bands of the employee before. With the copy below, Tabela
  // ends without bands too, and that is what CalculaINSS and CalculaIRRF test instead of the
  // result.
  if (!ok)
    LimpaTabela(compartilhada);
  // CalculaINSSMes passes TabelaINSS itself, which needs no copy.
  if (&Tabela != &compartilhada)
    Tabela = compartilhada;
  return ok;
}

void TCalcImpostosPT::CalculaINSS(TTabelaCalculo& Tabela, long double& Aliquota, long double Base, long double Deducao,
                                  long double& Valor, long double& Aliquota2, long double& Valor2, int,
                                  const QString& MarcaAutonomo, const QString& Funcionario)
{
  Valor2 = 0;
  Aliquota2 = 0;
  // Drops the bands of an earlier call, so that a lookup that loads nothing is not taken for a
  // loaded table.
  Tabela.faixas.reset();
  Traco();
  Traco(QStringLiteral("   Cálculo do INSS "));
  const bool autonomo = MarcaAutonomo == QLatin1String("A");
  long double a = 0;
  // A base of up to half a cent counts as zero and needs no table.
  if (Base <= 0.005L) {
    Aliquota = 0;
    Valor = 0;
    Traco(QStringLiteral("Desconto de INSS = 0. Porque total sujeito a INSS=0"));
  } else {
    Base = ArredondaFormat(Base, 2);
    if (!Funcionario.isEmpty()) {
      int mes = 0, ano = 0;
      MesReferencia(mes, ano);
      CarregaTabelaFuncionario(Tabela, mes, Funcionario, nullptr, 1, ano);
    }
    // Without bands the method ends here, with Valor and Aliquota as the caller passed them.
    if (!Tabela.faixas || Tabela.faixas->empty())
      return;
    std::vector<TFaixaCalculo>& faixas = *Tabela.faixas;
    auto teto = OpenSQLQuery(QStringLiteral("SELECT TETOSSOCIAL FROM PFUNCPT WHERE CODCOLIGADA = :1 AND CHAPA = :2"),
                             {CurrentCodColigada(), Funcionario});
    const int comTeto = teto->IsEmpty() || teto->Fields(0)->IsNull() ? 0 : teto->Fields(0)->AsInteger();
    // Limits are stored times 10,000, so 50000000 is 5,000.00. An employee with the ceiling pays
    // on the first band's limit at most: a base of 6,000.00 becomes 5,000.00.
    if (comTeto == 1) {
      if (Base * 10000.0L > static_cast<long double>(faixas[0].limite))
        Base = static_cast<long double>(faixas[0].limite) / 10000.0L;
    } else {
      // Without the ceiling the first band is stretched to 99,999,999.90, so that a base above its
      // registered limit still falls in it.
      faixas[0].limite = Q_INT64_C(999999999000);
    }
    int n = 0;
    Valor = calcimpostos::CalculaFaixa(Tabela, false, Base, Aliquota, n, false);
    // CalculaFaixa gives 0 above the last limit here. A base that reached its band's limit is then
    // charged the contribution at the top of the band; the rest is less than a cent and becomes
    // zero.
    if (std::fabs(Valor) < 0.01L || autonomo) {
      const TFaixaCalculo* f = n >= 1 && size_t(n) <= faixas.size() ? &faixas[size_t(n - 1)] : nullptr;
      if (f && Base * 10000.0L >= static_cast<long double>(f->limite)) {
        Aliquota = f->percentual;
        Valor = ValorNoTeto(*f);
      } else {
        Aliquota = 0;
        Valor = 0;
        Traco(QStringLiteral("Desconto de INSS = 0. Porque desconto INSS < 0.01."));
      }
      if (autonomo)
        a = Base * faixas.back().percentual / 100.0L;
    }
    Valor = Ajusta(Tabela, Valor);
    TracoFaixa(Tabela, n, Valor);
  }
  Valor -= Deducao;
  // For the mark "A" the last band's rate on the whole base replaces the amount above, up to the
  // top of that band: base 1,000 at 11% gives 110, and with a limit of 5,000 never more than 550.
  if (autonomo && Tabela.faixas && !Tabela.faixas->empty())
    Valor = std::min(a, ValorNoTeto(Tabela.faixas->back()));
  // A deduction larger than the contribution gives zero, not a negative discount.
  Valor = std::max(Valor, 0.0L);
  if (Tabela.desprezaCentavos)
    Valor = SemCentavos(Valor);
  Valor2 = 0;
  Aliquota2 = 0;
  Traco();
}

void TCalcImpostosPT::CalculaINSSMes(int Mes, int Ano, long double& Aliquota, long double Base, long double Deducao,
                                     long double& Valor, long double& Aliquota2, long double& Valor2,
                                     int SegundaPassada, const QString& MarcaAutonomo, const QString& Funcionario)
{
  // CalculaINSS asks MesReferencia for the month, so this object must live until it returns. A
  // period that is already set stays in force.
  TReferenciaCalculo ref(Mes, Ano);
  if (CarregaParametros(Mes, Ano, 1))
    CalculaINSS(TabelaINSS, Aliquota, Base, Deducao, Valor, Aliquota2, Valor2, SegundaPassada, MarcaAutonomo,
                Funcionario);
}

// Both trailing flags are ignored: a base above the last limit is taxed by the last band, while
// CalculaINSS calls the shared function with false.
long double TCalcImpostosPT::CalculaFaixa(const TTabelaCalculo& Tabela, bool SegundaAliquota, long double Base,
                                          long double& Aliquota, int& Faixa, bool, bool)
{
  return calcimpostos::CalculaFaixa(Tabela, SegundaAliquota, Base, Aliquota, Faixa, true);
}

void TCalcImpostosPT::CalculaIRRF(TTabelaCalculo& Tabela, TDataSet* Funcionario, bool, bool DecimoTerceiro,
                                  long double& Valor, long double& Aliquota, long double Base)
{
  Tabela.faixas.reset();
  Traco(QStringLiteral("   Cálculo do IRRF"));
  if (!CalcPTChapa(Funcionario).isEmpty()) {
    int mes = 0, ano = 0;
    MesReferencia(mes, ano);
    CarregaTabelaFuncionario(Tabela, mes, QString(), Funcionario, 2, ano);
  }
  // With no employee or no table, Valor and Aliquota keep what the caller passed.
  if (!Tabela.faixas || Tabela.faixas->empty())
    return;
  Base = ArredondaFormat(Base, 2);
  int n = 0;
  Valor = CalculaFaixa(Tabela, false, Base, Aliquota, n);
  AplicaMinimoIRRF(DecimoTerceiro, Valor, Aliquota);
  // The bands serve one employee only, so both the shared record and the caller's are emptied
  // after use.
  LimpaTabela(TabelaIRRF);
  Tabela.faixas.reset();
  Traco();
}

long double TCalcImpostosPT::CalculaFaixasAcumuladas(const TTabelaCalculo& Tabela, long double& Base)
{
  return calcimpostos::CalculaFaixasAcumuladas(Tabela, Base);
}
