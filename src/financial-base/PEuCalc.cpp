#include "PEuCalc.h"
#include "PEDadosApp.h"
#include "PEuDatas.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuServLan.h"
#include "PLPluginMan.h"
#include "QXFormula.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <cmath>

namespace {

const QString kCalcMoedaNacional = QStringLiteral("R$");

TField* CalcCampo(TDataSet* L, const QString& Nome) { return L->FieldByName(Nome); }
Currency CalcValor(TDataSet* L, const QString& Nome) { return CalcCampo(L, Nome)->AsCurrency(); }
int CalcInteiro(TDataSet* L, const QString& Nome) { return CalcCampo(L, Nome)->AsInteger(); }
QString CalcTexto(TDataSet* L, const QString& Nome) { return CalcCampo(L, Nome)->AsString(); }
QDate CalcData(TDataSet* L, const QString& Nome) { return CalcCampo(L, Nome)->AsDateTime().date(); }
// A formula column counts as filled when it holds a code.
bool CalcPreenchido(TDataSet* L, const QString& Nome) { return !CalcCampo(L, Nome)->AsString().trimmed().isEmpty(); }

int CalcDecimais() { return ParametrosPecuno()->NumCasasDecimais; }
Currency CalcArredonda(Currency V) { return ArredondaPara(V, CalcDecimais()); }
Currency CalcQuatro(long double V) { return Currency(double(V)); }
double CalcSerial(const QDate& D) { return D.isValid() ? double(QDate(1899, 12, 30).daysTo(D)) : 0.0; }
// Whole days from De to Ate.
int CalcDias(const QDate& De, const QDate& Ate)
{
  if (!De.isValid() || !Ate.isValid())
    return int(CalcSerial(Ate) - CalcSerial(De));
  return int(De.daysTo(Ate));
}

bool CalcClassificacaoTributo(int C) { return C == 6 || C == 7 || C == 11 || C == 12; }

// Runs a plug-in event; with Perguntado only when a command is registered for it.
bool CalcEvento(const QString& Nome, QObject* Registro, bool Perguntado = false)
{
  TCommandList* comandos = QXSPlugin()->Commands();
  if (Perguntado && !comandos->IsRegistered(Nome))
    return false;
  comandos->Execute(Nome, false, Registro);
  return true;
}
bool CalcRegistrado(const QString& Nome) { return QXSPlugin()->Commands()->IsRegistered(Nome); }

bool CalcUsarValorOp(int N)
{
  const TPECXParametros* p = ParametrosPecuno();
  const bool usar[] = {p->UsarValorOp1, p->UsarValorOp2, p->UsarValorOp3, p->UsarValorOp4,
                       p->UsarValorOp5, p->UsarValorOp6, p->UsarValorOp7, p->UsarValorOp8};
  return N >= 1 && N <= 8 && usar[N - 1];
}
int CalcAcaoValorOp(int N)
{
  const TPECXParametros* p = ParametrosPecuno();
  const int acao[] = {p->AcaoValorOp1, p->AcaoValorOp2, p->AcaoValorOp3, p->AcaoValorOp4,
                      p->AcaoValorOp5, p->AcaoValorOp6, p->AcaoValorOp7, p->AcaoValorOp8};
  return N >= 1 && N <= 8 ? acao[N - 1] : 0;
}
int CalcComplValorOp(int N)
{
  const TPECXParametros* p = ParametrosPecuno();
  const int compl_[] = {p->ComplAcaoValOp1, p->ComplAcaoValOp2, p->ComplAcaoValOp3, p->ComplAcaoValOp4,
                        p->ComplAcaoValOp5, p->ComplAcaoValOp6, p->ComplAcaoValOp7, p->ComplAcaoValorOp8};
  return N >= 1 && N <= 8 ? compl_[N - 1] : 0;
}
QString CalcDfFormulaValorOp(int N)
{
  const TPECXParametros* p = ParametrosPecuno();
  const QString* f[] = {&p->DfFormulaValorOp1, &p->DfFormulaValorOp2, &p->DfFormulaValorOp3, &p->DfFormulaValorOp4,
                        &p->DfFormulaValorOp5, &p->DfFormulaValorOp6, &p->DfFormulaValorOp7, &p->DfFormulaValorOp8};
  return N >= 1 && N <= 8 ? *f[N - 1] : QString();
}

// Start of a delay: the base date when the due date's next working day is not before it.
QDate CalcInicioAtraso(TDataSet* L, const QDate& Vencimento, const QDate& DataBase)
{
  if (Vencimento.isValid() && DataBase.isValid() && Vencimento >= DataBase)
    return DataBase;
  if (ProximoDiaUtilFilial(CalcInteiro(L, QStringLiteral("CODFILIAL")), Vencimento) >= DataBase)
    return DataBase;
  return Vencimento;
}

// A copy of the record without interest and fine, summed.
Currency CalcLiquidoParcial(TDataSet* L, const TValoresLan& V)
{
  TValoresLan copia = V;
  copia.Juros = Currency();
  copia.Multa = Currency();
  if (EmSessaoCaixa())
    copia.Valor += copia.DiferencaBaixaParcial;
  return SomaComponentes(L, copia, false, false);
}

bool CalcMesmoMes(const QDate& A, const QDate& B) { return A.year() == B.year() && A.month() == B.month(); }

// Monthly SELIC interest: Inicial percent in the due month, else Seguinte plus the rates
// of the months in between.
Currency CalcJurosSelic(TDataSet* L, const QDate& Inicio, const QDate& DataBase, double Inicial, double Seguinte)
{
  if (CalcDias(Inicio, DataBase) <= 0)
    return Currency();
  double taxa = Inicial;
  if (!CalcMesmoMes(Inicio, DataBase)) {
    taxa = Seguinte;
    const QString selic = ParametrosPecuno()->TaxaSelicINSS;
    QDate mes = QDate(DataBase.year(), DataBase.month(), 1).addMonths(-1);
    const QDate limite = QDate(Inicio.year(), Inicio.month(), 1);
    for (; mes > limite; mes = mes.addMonths(-1))
      taxa += CotacaoMoedaNoMes(selic, mes);
  }
  const long double juros = (long double)CalcValor(L, QStringLiteral("VALORORIGINAL")).ToDouble() * taxa / 100.0L;
  return TruncaPara(CalcQuatro(juros), CalcDecimais());
}

Currency CalcJurosSeVencido(TDataSet* L, const QDate& DataBase)
{
  const Currency juros = CalcValor(L, QStringLiteral("VALORJUROS"));
  const QDate vencimento = CalcData(L, QStringLiteral("DATAVENCIMENTO"));
  return vencimento < DataBase.addDays(-CalcInteiro(L, QStringLiteral("CARENCIAJUROS"))) ? juros : Currency();
}

bool CalcAnulado(TDataSet* L, const QString& Campo)
{
  TField* f = L->FindField(Campo);
  return f && f->AsBoolean();
}

}  // namespace

Currency AvaliaFormulaLan(TDataSet* Lancamento, const QString& Formula, bool MantemSinal)
{
  if (Formula.trimmed().isEmpty())
    return Currency();
  TQXFormula motor(nullptr, 2, 16, 16, QStringLiteral("QXSMAIN"), QStringLiteral("F"), CodColigadaAtual());
  motor.RaiseOnTextResult = false;
  motor.AllowNegative = MantemSinal;
  motor.Decimals = CalcDecimais();
  motor.ReportDataSet = Lancamento;
  motor.FormulaCode = Formula.trimmed();
  TQXFormula* anterior = FormulaCorrente;
  FormulaCorrente = &motor;
  TValorFormula v;
  v.Tipo = tvfNenhum;
  try {
    motor.ExecuteFormula(v, {});
  } catch (...) {
    FormulaCorrente = anterior;
    throw;
  }
  FormulaCorrente = anterior;
  return v.Tipo == tvfNumero ? Currency(v.Numero) : Currency();
}

QDate ProximoDiaUtilFilial(int CodFilial, const QDate& Data)
{
  if (!Data.isValid())
    return Data;
  QString calendario, motivo;
  CalendarioFilialMemo(CodFilial, calendario);
  return AjustaDiaUtil(1, calendario, motivo, Data);
}

QDate SomaMeses(int Meses, const QDate& Data)
{
  if (!Data.isValid())
    return Data;
  int ano = Data.year(), mes = Data.month();
  for (int i = 0; i < Meses; ++i)
    if (++mes > 12) {
      mes = 1;
      ++ano;
    }
  return QDate(ano, mes, qMin(Data.day(), QDate(ano, mes, 1).daysInMonth()));
}

QDate DataConversaoBaixa(TDataSet* Lancamento)
{
  QDate d;
  switch (ParametrosPecuno()->DataConversaoBx) {
  case 3: d = CalcData(Lancamento, QStringLiteral("DATAVENCIMENTO")); break;
  case 4: d = CalcData(Lancamento, QStringLiteral("DATAEMISSAO")); break;
  case 5:
    d = CalcData(Lancamento, QStringLiteral("DATAPREVBAIXA"));
    if (!d.isValid())
      d = CalcData(Lancamento, QStringLiteral("DATABAIXA"));
    break;
  default: d = CalcData(Lancamento, QStringLiteral("DATABAIXA")); break;
  }
  return d.isValid() ? d : PEDadosApp()->GetDataBase();
}

double CotacaoMoeda(const QString& Moeda, const QDate& Data)
{
  if (Moeda == kCalcMoedaNacional)
    return 1.0;
  try {
    return CotacaoParaMoedaNacional(Moeda, Data);
  } catch (const Exception&) {
    return 1.0;
  }
}

double CotacaoMoedaLancamento(TDataSet* Lancamento, const QDate& Data)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (!p->UsarMoedaVinculoAdiantamento &&
      CalcTexto(Lancamento, QStringLiteral("CODMOEVALORORIGINAL")) == kCalcMoedaNacional)
    return 1.0;
  return CotacaoBaixaLancamento(Lancamento, Data);
}

Currency ValorIndexado(const QString& Indexador, Currency Valor, const QDate& De, const QDate& Ate)
{
  if (Indexador.trimmed().isEmpty())
    return Valor;
  try {
    const double de = CotacaoMoeda(Indexador, De);
    if (de == 0)
      return Valor;
    return CalcQuatro((long double)Valor.ToDouble() / de * CotacaoMoeda(Indexador, Ate));
  } catch (const Exception&) {
    return Valor;
  }
}

QString GetMoedaCaixa(int Coligada, const QString& CodCxa)
{
  QString moeda;
  GetMoedaContaCaixa(Coligada, CodCxa, moeda);
  return moeda;
}

bool AtribuiMoedaContaCaixa(const QString& Moeda) { return UsaMoedaEstrangeira(Moeda); }

namespace {
QString CalcMoedaAlvo(TDataSet* L)
{
  const QString vinculo = CalcTexto(L, QStringLiteral("MOEDAVINCULO")).trimmed();
  if (ParametrosPecuno()->UsarMoedaVinculoAdiantamento && !vinculo.isEmpty())
    return vinculo;
  return GetMoedaCaixa(CalcInteiro(L, QStringLiteral("CODCOLCXA")), CalcTexto(L, QStringLiteral("CODCXA")));
}
// The cash account's currency: every account is in "R$" unless several currencies are in use.
QString CalcMoedaCaixa(TDataSet* L)
{
  if (!ParametrosPecuno()->UsarMultiplasMoedas)
    return kCalcMoedaNacional;
  return GetMoedaCaixa(CalcInteiro(L, QStringLiteral("CODCOLCXA")), CalcTexto(L, QStringLiteral("CODCXA")));
}
}  // namespace

double FatorMoedaLancamento(TDataSet* Lancamento, const QDate& Data)
{
  try {
    const double alvo = CotacaoMoeda(CalcMoedaAlvo(Lancamento), Data);
    return alvo != 0 ? CotacaoMoedaLancamento(Lancamento, Data) / alvo : 1.0;
  } catch (const Exception&) {
    return 1.0;
  }
}

Currency ValorOriginalConvertido(TDataSet* Lancamento, const QDate& Data)
{
  const Currency valor = CalcValor(Lancamento, QStringLiteral("VALORORIGINAL"));
  const QString moeda = CalcTexto(Lancamento, QStringLiteral("CODMOEVALORORIGINAL"));
  const QString indexador = CalcTexto(Lancamento, QStringLiteral("CODINDEXADOR")).trimmed();
  const QString alvo = CalcMoedaAlvo(Lancamento);
  Currency r = valor;
  if (moeda != kCalcMoedaNacional) {
    if (moeda != alvo)
      r = CalcQuatro((long double)valor.ToDouble() * CotacaoMoedaLancamento(Lancamento, Data));
  } else if (!indexador.isEmpty()) {
    r = ValorIndexado(indexador, valor, CalcData(Lancamento, QStringLiteral("DATAEMISSAO")), Data);
  } else if (alvo != kCalcMoedaNacional) {
    const double c = CotacaoMoeda(alvo, Data);
    if (c != 0)
      r = CalcQuatro((long double)valor.ToDouble() / c);
  }
  return CalcArredonda(r);
}

Currency ConverteValorParaMoedaNacional(const QString& Moeda, const QDate& Data, Currency Valor)
{
  return ConverteParaMoedaNacional(Moeda, Data, Valor);
}

Currency ValorLancamentoMoedaNacional(TDataSet* Lancamento, const QDate& Data)
{
  return ValorLancamentoNacional(Lancamento, Data);
}

int CasasDecimaisMoeda(const QString& Moeda) { return NumCasasDecimaisMoeda(Moeda); }

double ValorDeUnidadesMoeda(int Decimais, qint64 Unidades) { return CotacaoDeInteiro(Decimais, Unidades); }

QString NomeValorOpcional(int N)
{
  const TPECXParametros* p = ParametrosPecuno();
  const QString* nomes[] = {&p->NomeValorOp1, &p->NomeValorOp2, &p->NomeValorOp3, &p->NomeValorOp4,
                            &p->NomeValorOp5, &p->NomeValorOp6, &p->NomeValorOp7, &p->NomeValorOp8};
  return N >= 1 && N <= 8 ? *nomes[N - 1] : QString();
}

QString CampoValorOpcional(int N) { return N >= 1 && N <= 8 ? QStringLiteral("VALOROP%1").arg(N) : QString(); }

int SinalValorOpcional(int PagRec, int N)
{
  if (!CalcUsarValorOp(N))
    return 0;
  switch (CalcAcaoValorOp(N)) {
  case 1: return 1;
  case 2: return -1;
  case 3: return PagRec == 2 ? 1 : 0;
  case 4: return PagRec == 1 ? 1 : 0;
  case 5: return PagRec == 2 ? -1 : 0;
  case 6: return PagRec == 1 ? -1 : 0;
  default: return 0;
  }
}

Currency CalculaCapitalizacao(TDataSet* Lancamento, const QDate& De, const QDate& Ate)
{
  Currency v = CalcValor(Lancamento, QStringLiteral("VALORORIGINAL"));
  const QString indexador = CalcTexto(Lancamento, QStringLiteral("CODINDEXADOR")).trimmed();
  if (ParametrosPecuno()->CapitalizarIndex &&
      CalcTexto(Lancamento, QStringLiteral("CODMOEVALORORIGINAL")) == kCalcMoedaNacional && !indexador.isEmpty())
    v = ValorIndexado(indexador, v, De, Ate);
  const Currency inicial = v;
  const long double c = CalcValor(Lancamento, QStringLiteral("CAPMENSAL")).ToDouble();
  if (c == 0 || !De.isValid() || !Ate.isValid())
    return Currency();
  QDate s = De;
  while (SomaMeses(1, s) < Ate) {
    v = CalcQuatro((long double)v.ToDouble() * (1.0L + c / 100.0L));
    s = SomaMeses(1, s);
  }
  const int d = CalcDias(s, Ate);
  const Currency taxa = CalcQuatro(c / 30.0L);
  const Currency p = CalcQuatro((long double)d * taxa.ToDouble() / 100.0L);
  v = CalcQuatro((long double)v.ToDouble() * (1.0L + p.ToDouble()));
  const Currency cap = v - inicial;
  return cap < Currency() ? Currency() : CalcArredonda(cap);
}

Currency CalculaValorCapitalizacao(TDataSet* Lancamento, const QDate& DataBase)
{
  const Currency valor = CalcValor(Lancamento, QStringLiteral("VALORCAP"));
  if (valor > Currency())
    return valor;
  if (CalcPreenchido(Lancamento, QStringLiteral("FORMULACAPITALIZACAO")))
    return AvaliaFormulaLan(Lancamento, CalcTexto(Lancamento, QStringLiteral("FORMULACAPITALIZACAO")));
  return CalculaCapitalizacao(Lancamento, CalcData(Lancamento, QStringLiteral("DATAEMISSAO")), DataBase);
}

Currency CalculaDesconto(TDataSet* Lancamento, bool RegrasData, const QDate& DataBase)
{
  const Currency desconto = CalcValor(Lancamento, QStringLiteral("VALORDESCONTO"));
  if (!RegrasData)
    return desconto;
  if (desconto > Currency()) {
    if (ParametrosPecuno()->IgnoraDescAposVenc &&
        ProximoDiaUtilFilial(CalcInteiro(Lancamento, QStringLiteral("CODFILIAL")),
                             CalcData(Lancamento, QStringLiteral("DATAVENCIMENTO"))) < DataBase)
      return Currency();
    return desconto;
  }
  if (CalcPreenchido(Lancamento, QStringLiteral("FORMULADESCONTO")))
    return AvaliaFormulaLan(Lancamento, CalcTexto(Lancamento, QStringLiteral("FORMULADESCONTO")));
  return Currency();
}

Currency CalculaJurosDia(TDataSet* Lancamento, const TValoresLan& Valores, const QDate& Vencimento,
                         const QDate& DataBase)
{
  const TPECXParametros* p = ParametrosPecuno();
  const int classificacao = CalcInteiro(Lancamento, QStringLiteral("CLASSIFICACAO"));
  const QDate inicio = CalcInicioAtraso(Lancamento, Vencimento, DataBase);
  if (classificacao == 11 || classificacao == 12)
    return p->TaxaSelicINSS.isEmpty() ? Currency() : CalcJurosSelic(Lancamento, inicio, DataBase, 1, 2);
  if (classificacao == 6 || classificacao == 7)
    return p->TaxaSelicINSS.isEmpty() ? Currency() : CalcJurosSelic(Lancamento, inicio, DataBase, 0, 1);
  const long double jurosDia = CalcValor(Lancamento, QStringLiteral("JUROSDIA")).ToDouble();
  if (jurosDia == 0)
    return Currency();
  const int carencia = CalcInteiro(Lancamento, QStringLiteral("CARENCIAJUROS"));
  int d = CalcDias(inicio, DataBase) - carencia;
  if (d <= 0)
    return Currency();
  if (!p->ConsidCarenciaCalcJuros)
    d += carencia;
  long double juros;
  if (CalcInteiro(Lancamento, QStringLiteral("TIPOJUROSDIA")) != 0) {
    juros = d * jurosDia;
  } else {
    const long double base = p->CalcJurosDia == 0 ? CalcValor(Lancamento, QStringLiteral("VALORORIGINAL")).ToDouble()
                                                  : CalcLiquidoParcial(Lancamento, Valores).ToDouble();
    if (p->UsarJurosCompostos) {
      long double m = 1;
      for (int i = 0; i < d; ++i)
        m *= 1.0L + jurosDia / 100.0L;
      juros = (m - 1.0L) * base;
    } else {
      juros = base * d * jurosDia / 100.0L;
    }
  }
  return CalcArredonda(CalcQuatro(juros));
}

bool MultaAplicavel(TDataSet* Lancamento, const QDate& Vencimento, const QDate& DataBase)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (CalcValor(Lancamento, QStringLiteral("VALORMULTA")) == Currency() &&
      !CalcPreenchido(Lancamento, QStringLiteral("FORMULAMULTA")) &&
      !CalcClassificacaoTributo(CalcInteiro(Lancamento, QStringLiteral("CLASSIFICACAO"))) &&
      CalcValor(Lancamento, QStringLiteral("MULTADIA")) == Currency())
    return false;
  const int d = CalcDias(CalcInicioAtraso(Lancamento, Vencimento, DataBase), DataBase);
  if (p->DiasAtraso >= d)
    return false;
  return p->AplicarMulta == 3 || CalcInteiro(Lancamento, QStringLiteral("PAGREC")) == p->AplicarMulta;
}

Currency CalculaMulta(TDataSet* Lancamento, const TValoresLan& Valores, const QDate& Vencimento, const QDate& DataBase)
{
  const TPECXParametros* p = ParametrosPecuno();
  const int classificacao = CalcInteiro(Lancamento, QStringLiteral("CLASSIFICACAO"));
  const long double base = CalcClassificacaoTributo(classificacao) || p->CalcMultaDia == 0
                               ? CalcValor(Lancamento, QStringLiteral("VALORORIGINAL")).ToDouble()
                               : CalcLiquidoParcial(Lancamento, Valores).ToDouble();
  const QDate inicio = CalcInicioAtraso(Lancamento, Vencimento, DataBase);
  const int d = CalcDias(inicio, DataBase);
  if (d < 1)
    return Currency();
  if (classificacao == 11 || classificacao == 12) {
    const QDate seguinte = QDate(inicio.year(), inicio.month(), 1).addMonths(1);
    const long double perc = CalcMesmoMes(inicio, DataBase) ? 4 : CalcMesmoMes(seguinte, DataBase) ? 7 : 10;
    return CalcQuatro(base * perc / 100.0L);
  }
  if (classificacao == 6 || classificacao == 7) {
    const long double b = base * CotacaoMoedaLancamento(Lancamento, DataBase);
    const QDate de = ProximoDiaUtilFilial(CalcInteiro(Lancamento, QStringLiteral("CODFILIAL")), Vencimento.addDays(1));
    const int dias = qMax(0, CalcDias(de, DataBase.addDays(1)));
    Currency perc = CalcQuatro((long double)dias * p->PercentMultaDia);
    if (perc > Currency(p->PercentMaxMultaDia))
      perc = Currency(p->PercentMaxMultaDia);
    return CalcArredonda(CalcQuatro(b * perc.ToDouble() / 100.0L));
  }
  const int pagRec = CalcInteiro(Lancamento, QStringLiteral("PAGREC"));
  if (p->DiasAtraso < d && (p->AplicarMulta == 3 || p->AplicarMulta == pagRec))
    return CalcArredonda(CalcQuatro(base * CalcValor(Lancamento, QStringLiteral("MULTADIA")).ToDouble() * d / 100.0L));
  return Currency();
}

Currency ValorTributosLan(TDataSet* Lancamento, TDataSet* Tributos, const QDate& DataBase)
{
  if (DataBase < QDate(2004, 2, 1))
    return Currency();
  Currency soma;
  if (Tributos && Tributos->Active()) {
    TField* idLan = Tributos->FindField(QStringLiteral("IDLAN"));
    const int id = idLan ? CalcInteiro(Lancamento, QStringLiteral("IDLAN")) : 0;
    TField* valor = Tributos->FieldByName(QStringLiteral("VALOR"));
    Tributos->DisableControls();
    const auto marca = Tributos->GetBookmark();
    try {
      for (Tributos->First(); !Tributos->Eof(); Tributos->Next())
        if (!idLan || idLan->AsInteger() == id)
          soma += valor->AsCurrency();
    } catch (...) {
      Tributos->GotoBookmark(marca);
      Tributos->EnableControls();
      throw;
    }
    Tributos->GotoBookmark(marca);
    Tributos->EnableControls();
  } else {
    const QVariant v =
        ExecSQLValor(QStringLiteral("SELECT SUM(VALOR) FROM FTRBLAN (NOLOCK) WHERE IDLAN = :1 AND CODCOLIGADA = :2"),
                     {CalcInteiro(Lancamento, QStringLiteral("IDLAN")),
                      CalcInteiro(Lancamento, QStringLiteral("CODCOLIGADA"))},
                     QVariant());
    const Currency total = v.isNull() ? Currency() : Currency(v.toDouble());
    if (total > Currency()) {
      soma = total;
      TPlgRetornaValorTributos r;
      r.Lancamento = Lancamento;
      r.Valor = soma;
      if (CalcEvento(QStringLiteral("ccOnAfterRetornaValorTributos"), &r, true))
        soma = r.Valor;
    }
  }
  return CalcArredonda(soma);
}

Currency ValorINSSLan(TDataSet* Lancamento)
{
  if (CalcInteiro(Lancamento, QStringLiteral("CLASSIFICACAO")) == 7)
    return Currency();
  return CalcArredonda(CalcValor(Lancamento, QStringLiteral("VALORINSS")));
}

Currency CalculaValorOpcional(TDataSet* Lancamento, int N, const QDate& DataBase)
{
  if (N < 1 || N > 8)
    return Currency();
  const QString coluna = CampoValorOpcional(N);
  Currency valor = CalcValor(Lancamento, coluna);
  if (valor == Currency() && ParametrosPecuno()->UsarFormulasParaValores) {
    const QString formula = CalcTexto(Lancamento, QStringLiteral("FORMULAVALOROP%1").arg(N)).trimmed();
    if (!formula.isEmpty())
      valor = AvaliaFormulaLan(Lancamento, formula, CalcTexto(Lancamento, QStringLiteral("CODAPLICACAO")) == u"X");
  }
  const QDate vencimento = CalcData(Lancamento, QStringLiteral("DATAVENCIMENTO"));
  {
    TPlgCalcValOp r;
    r.NumValor = N;
    r.Valor = valor;
    r.ValorOriginal = CalcValor(Lancamento, QStringLiteral("VALORORIGINAL"));
    r.DataVencimento = CalcSerial(vencimento);
    r.DataBaixa = CalcSerial(CalcData(Lancamento, QStringLiteral("DATABAIXA")));
    CalcEvento(QStringLiteral("ccOnCalculaValoresOp"), &r);
    valor = r.Valor;
  }
  if (!CalcUsarValorOp(N))
    return Currency();
  const int acao = CalcAcaoValorOp(N);
  const int pagRec = CalcInteiro(Lancamento, QStringLiteral("PAGREC"));
  if (acao <= 0 || acao > 6)
    return Currency();
  if ((acao == 3 || acao == 5) && pagRec != 2)
    return Currency();
  if ((acao == 4 || acao == 6) && pagRec != 1)
    return Currency();
  const int complemento = CalcComplValorOp(N);
  if (acao == 2 || acao == 5 || acao == 6) {
    if (complemento == 1 && DataBase > vencimento)
      return Currency();
  } else if (complemento != 0 && CalcDias(vencimento, DataBase) < complemento) {
    return Currency();
  }
  return CalcArredonda(valor);
}

Currency SomaComponentes(TDataSet* Lancamento, const TValoresLan& V, bool ComJuros, bool ComMulta)
{
  Currency total = V.Valor - V.Desconto + V.Capitalizacao - V.Devolucao - V.Adiantamento - V.NotaCredito +
                   V.JurosVendor - V.IRRF - V.INSS - V.SestSenat - V.DiferencaBaixaParcial + V.ValorAdicional -
                   V.Tributos;
  if (ComMulta)
    total += V.Multa;
  if (ComJuros)
    total += V.Juros;
  const int pagRec = CalcInteiro(Lancamento, QStringLiteral("PAGREC"));
  const bool comSinal = CalcTexto(Lancamento, QStringLiteral("CODAPLICACAO")) == u"X";
  for (int n = 1; n <= 8; ++n) {
    const Currency v = V.ValorOp[n - 1];
    const Currency magnitude = comSinal ? v : (v < Currency() ? -v : v);
    const int sinal = SinalValorOpcional(pagRec, n);
    if (sinal > 0)
      total += magnitude;
    else if (sinal < 0)
      total -= magnitude;
  }
  return total < Currency() ? Currency() : total;
}

void InicializaValoresLan(TValoresLan& Valores)
{
  const Currency ajuste = Valores.AjustePlugin;
  Valores = TValoresLan();
  Valores.AjustePlugin = ajuste;
}

void CalculaValorAtualizado(TDataSet* Lancamento, TValoresLan& V, bool RegrasData, const QDate& DataBase, bool,
                            bool CalculaJurosMulta, bool ConverteValor)
{
  const TPECXParametros* p = ParametrosPecuno();
  QDate vencimento = CalcData(Lancamento, QStringLiteral("DATAVENCIMENTO"));
  const QDate conversao = DataConversaoBaixa(Lancamento);
  V.Valor = ConverteValor ? ValorOriginalConvertido(Lancamento, conversao)
                          : CalcValor(Lancamento, QStringLiteral("VALORORIGINAL"));
  V.Capitalizacao = CalculaValorCapitalizacao(Lancamento, DataBase);
  V.Desconto = CalculaDesconto(Lancamento, RegrasData, DataBase);
  V.Devolucao = CalcValor(Lancamento, QStringLiteral("VALORDEVOLUCAO"));
  V.Adiantamento = CalcValor(Lancamento, QStringLiteral("VALORADIANTAMENTO"));
  V.IRRF = CalcArredonda(CalcValor(Lancamento, QStringLiteral("VALORIRRF")));
  V.INSS = ValorINSSLan(Lancamento);
  V.SestSenat = CalcArredonda(CalcValor(Lancamento, QStringLiteral("VALORSESTSENAT")));
  for (int n = 1; n <= 8; ++n)
    V.ValorOp[n - 1] = CalculaValorOpcional(Lancamento, n, DataBase);
  V.ValorAdicional = Currency();
  V.NotaCredito = CalcValor(Lancamento, QStringLiteral("VALORNOTACREDITO"));
  V.JurosVendor = CalcValor(Lancamento, QStringLiteral("JUROSVENDOR"));
  V.Tributos = ValorTributosLan(Lancamento, nullptr, DataBase);

  const Currency valorJuros = CalcValor(Lancamento, QStringLiteral("VALORJUROS"));
  const Currency valorMulta = CalcValor(Lancamento, QStringLiteral("VALORMULTA"));
  const bool doArquivo = CalcInteiro(Lancamento, QStringLiteral("CODBAIXA")) == 1 && p->ConsiderarVlrArqBanc;
  if (!CalculaJurosMulta || doArquivo) {
    V.Juros = valorJuros;
  } else if (valorJuros > Currency()) {
    vencimento = ProximoDiaUtilFilial(CalcInteiro(Lancamento, QStringLiteral("CODFILIAL")), vencimento);
    V.Juros =
        CalcDias(vencimento, DataBase) - CalcInteiro(Lancamento, QStringLiteral("CARENCIAJUROS")) > 0 || !RegrasData
            ? valorJuros
            : Currency();
  } else if (!CalcCampo(Lancamento, QStringLiteral("FORMULAJUROS"))->IsNull()) {
    V.Juros = AvaliaFormulaLan(Lancamento, CalcTexto(Lancamento, QStringLiteral("FORMULAJUROS")));
  } else {
    V.Juros = RegrasData ? CalculaJurosDia(Lancamento, V, vencimento, DataBase) : Currency();
  }

  if (!CalculaJurosMulta || doArquivo || CalcRegistrado(QStringLiteral("ccOnCalculaValorLiquido"))) {
    V.Multa = valorMulta;
  } else {
    const bool aplica = MultaAplicavel(Lancamento, vencimento, DataBase);
    if (valorMulta > Currency())
      V.Multa = aplica || !RegrasData ? valorMulta : Currency();
    else if (!CalcCampo(Lancamento, QStringLiteral("FORMULAMULTA"))->IsNull())
      V.Multa = AvaliaFormulaLan(Lancamento, CalcTexto(Lancamento, QStringLiteral("FORMULAMULTA")));
    else
      V.Multa = aplica && RegrasData ? CalculaMulta(Lancamento, V, vencimento, DataBase) : Currency();
  }

  const Currency total = SomaComponentes(Lancamento, V, true, true);
  V.ValorAtualizado = total + V.DiferencaBaixaParcial;

  TPlgCalculaValorLanc r;
  r.Total = total;
  r.SegundoValor = V.ValorOp[6];
  r.Multa = V.Multa;
  r.Juros = V.Juros;
  r.DataVencimento = CalcSerial(vencimento);
  r.DataBase = CalcSerial(DataBase);
  r.PagRec = CalcInteiro(Lancamento, QStringLiteral("PAGREC"));
  r.CodTdo = CalcTexto(Lancamento, QStringLiteral("CODTDO"));
  CalcEvento(QStringLiteral("ccOnCalculaValorLanc"), &r);
  V.ValorOp[6] = r.SegundoValor;
  V.Multa = r.Multa;
  V.Juros = r.Juros;
}

namespace {

const char* const kCalcLinha = "--------------------------------------------------------------";

Currency CalcValorDevolucoes(TDataSet* Lancamento, const QDate& Data);

Currency CalcLiquido(TDataSet* L, TDataSet* Tributos, bool CalculaBaixados, const QDate& DataBase, QString* Composicao,
                     Currency ValorNotaCredito)
{
  const TPECXParametros* p = ParametrosPecuno();
  TValoresLan R;
  double taxa = 1;
  QString nota;
  Currency liquido;
  const int status = CalcInteiro(L, QStringLiteral("STATUSLAN"));
  if (status == 2) {
    nota = QStringLiteral("< Lançamento Cancelado >\r\n");
  } else if ((status == 1 || status == 3) && !CalculaBaixados) {
    liquido = CalcValor(L, QStringLiteral("VALORBAIXADO"));
    nota = QStringLiteral("< Lançamento já Baixado >\r\n");
  } else if (const int extrato = CalcInteiro(L, QStringLiteral("STATUSEXTRATO"));
             (extrato == 7 || extrato == 12) && CalcInteiro(L, QStringLiteral("TEMCHEQUEPARCIAL")) == 0) {
    liquido = CalcValor(L, QStringLiteral("VALORCHEQUE"));
    nota = QStringLiteral("< Lançamento Com Cheque >\r\n");
  } else {
    const QDate vencimento = CalcData(L, QStringLiteral("DATAVENCIMENTO"));
    R.Desconto = CalculaDesconto(L, true, DataBase);
    R.Capitalizacao = CalculaValorCapitalizacao(L, DataBase);
    R.Valor = ValorIndexado(CalcTexto(L, QStringLiteral("CODINDEXADOR")), CalcValor(L, QStringLiteral("VALORORIGINAL")),
                            CalcData(L, QStringLiteral("DATAEMISSAO")), DataBase);
    R.IRRF = CalcArredonda(CalcValor(L, QStringLiteral("VALORIRRF")));
    R.INSS = ValorINSSLan(L);
    R.SestSenat = CalcArredonda(CalcValor(L, QStringLiteral("VALORSESTSENAT")));
    R.Tributos = ValorTributosLan(L, Tributos, DataBase);
    R.Devolucao = EmSessaoCaixa() && p->VincDevolucaoVrLiquido ? CalcValorDevolucoes(L, DataBase)
                                                               : CalcValor(L, QStringLiteral("VALORDEVOLUCAO"));
    R.Adiantamento = CalcValor(L, QStringLiteral("VALORADIANTAMENTO"));
    R.NotaCredito = CalcValor(L, QStringLiteral("VALORNOTACREDITO"));
    R.JurosVendor = CalcValor(L, QStringLiteral("JUROSVENDOR"));
    long double liq = (long double)(R.Valor - R.Desconto - R.IRRF - R.INSS - R.SestSenat - R.Tributos - R.Devolucao -
                                    R.NotaCredito + R.JurosVendor + R.Capitalizacao)
                          .ToDouble();
    const int pagRec = CalcInteiro(L, QStringLiteral("PAGREC"));
    for (int n = 1; n <= 8; ++n) {
      R.ValorOp[n - 1] = CalculaValorOpcional(L, n, DataBase);
      liq += SinalValorOpcional(pagRec, n) * (long double)R.ValorOp[n - 1].ToDouble();
    }
    const QString moedaCaixa = CalcMoedaCaixa(L);
    const QString vinculo = CalcTexto(L, QStringLiteral("MOEDAVINCULO")).trimmed();
    const bool porVinculo = p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas;
    if (porVinculo && (!vinculo.isEmpty() || CalcTexto(L, QStringLiteral("CODMOEVALORORIGINAL")) == moedaCaixa)) {
      taxa = 1;
    } else if (moedaCaixa != kCalcMoedaNacional) {
      const double c = CotacaoMoeda(moedaCaixa, DataBase);
      taxa = c != 0 ? 1.0 / c : 1.0;
    } else {
      taxa = CotacaoMoedaLancamento(L, DataBase);
    }
    liq = (liq + R.Devolucao.ToDouble()) * taxa - R.Devolucao.ToDouble() - R.Adiantamento.ToDouble();

    const bool anulaJuros = CalcAnulado(L, QStringLiteral("AnularJuros"));
    Currency juros;
    if (!anulaJuros) {
      if (CalcValor(L, QStringLiteral("VALORJUROS")) != Currency()) {
        juros = CalcJurosSeVencido(L, DataBase);
      } else if (CalcPreenchido(L, QStringLiteral("FORMULAJUROS"))) {
        juros = AvaliaFormulaLan(L, CalcTexto(L, QStringLiteral("FORMULAJUROS")));
      } else if (status != 1) {
        if (ValorNotaCredito > Currency())
          R.NotaCredito = ValorNotaCredito;
        juros = CalculaJurosDia(L, R, vencimento, DataBase);
      }
    }
    {
      TPlgCalcValLiq r;
      r.ValorOriginal = CalcValor(L, QStringLiteral("VALORORIGINAL"));
      r.Juros = juros;
      r.Desconto = R.Desconto;
      r.DataVencimento = CalcSerial(vencimento);
      CalcEvento(QStringLiteral("ccOnCalculaValorLiquido"), &r);
      juros = r.Juros;
    }
    if (!anulaJuros)
      liq += taxa * (long double)juros.ToDouble();

    Currency multa;
    const Currency valorMulta = CalcValor(L, QStringLiteral("VALORMULTA"));
    if (CalcAnulado(L, QStringLiteral("AnularMulta"))) {
      multa = Currency();
    } else if (CalcRegistrado(QStringLiteral("ccOnCalculaValorLiquido"))) {
      multa = valorMulta;
    } else {
      const bool aplica = MultaAplicavel(L, vencimento, DataBase);
      if (valorMulta > Currency()) {
        multa = aplica ? valorMulta : Currency();
      } else if (!CalcCampo(L, QStringLiteral("FORMULAMULTA"))->IsNull()) {
        multa = AvaliaFormulaLan(L, CalcTexto(L, QStringLiteral("FORMULAMULTA")));
      } else if (aplica && status != 1) {
        if (ValorNotaCredito > Currency())
          R.NotaCredito = ValorNotaCredito;
        multa = CalculaMulta(L, R, vencimento, DataBase);
      }
    }
    liq += taxa * (long double)multa.ToDouble();

    {
      TPlgCalculaValorLanc r;
      r.Total = CalcQuatro(liq);
      r.Multa = multa;
      r.Juros = juros;
      r.DataVencimento = CalcSerial(vencimento);
      r.DataBase = CalcSerial(CalcData(L, QStringLiteral("DATABAIXA")));
      r.PagRec = pagRec;
      r.CodTdo = CalcTexto(L, QStringLiteral("CODTDO"));
      CalcEvento(QStringLiteral("ccOnCalculaValorLanc"), &r);
      liq = r.Total.ToDouble();
    }
    if (!CalculaBaixados && porVinculo && !vinculo.isEmpty()) {
      taxa = CotacaoMoedaLancamento(L, DataBase);
      liq *= taxa;
    }
    liquido = CalcQuatro(liq);
  }
  liquido = CalcArredonda(liquido);
  if (Composicao) {
    QString texto =
        QStringLiteral("\r\n") + nota + QStringLiteral("\r\n") + QLatin1String(kCalcLinha) + QStringLiteral("\r\n");
    if (taxa != 1)
      texto += QStringLiteral("* ") + QString::number(taxa, 'g', 15) + QStringLiteral(" (Cotação da Moeda)\r\n");
    *Composicao += texto;
  }
  return liquido;
}

Currency CalcValorDevolucoes(TDataSet* Lancamento, const QDate& Data)
{
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDDEVOLUCAO = :2 AND STATUSLAN = 0"),
                   {CalcInteiro(Lancamento, QStringLiteral("CODCOLIGADA")),
                    CalcInteiro(Lancamento, QStringLiteral("IDLAN"))});
  Currency soma;
  for (; !q->Eof(); q->Next())
    soma += CalculaValorLiquido(q.get(), nullptr, true, Data);
  return soma;
}

}  // namespace

Currency CalculaValorLiquido(TDataSet* Lancamento, TDataSet* Tributos, bool CalculaBaixados, const QDate& DataBase,
                             QString* Composicao, bool, Currency ValorNotaCredito)
{
  try {
    return CalcLiquido(Lancamento, Tributos, CalculaBaixados, DataBase, Composicao, ValorNotaCredito);
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    TField* id = Lancamento->FindField(QStringLiteral("IDLAN"));
    throw Exception(QStringLiteral("Erro ao calcular o valor líquido do lançamento ref. \"%1\": %2.")
                        .arg(id ? id->AsInteger() : 0)
                        .arg(E.Message()));
  }
}

Currency ValorLiquidoNaData(TDataSet* Lancamento, TDataSet* Tributos, bool CalculaBaixados, QString* Composicao,
                            bool NaoLido, Currency ValorNotaCredito)
{
  const QDate data =
      ParametrosPecuno()->DtConvBxCalcLiquido ? DataConversaoBaixa(Lancamento) : PEDadosApp()->GetDataBase();
  return CalculaValorLiquido(Lancamento, Tributos, CalculaBaixados, data, Composicao, NaoLido, ValorNotaCredito);
}

Currency ValorLiquidoPorId(int IdLan, const QDate& Data)
{
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA=:1 AND IDLAN=:2"), {CodColigadaAtual(), IdLan});
  return CalculaValorLiquido(q.get(), nullptr, false, Data);
}

Currency ValorLiquidoNoVencimento(TDataSet* L)
{
  const TPECXParametros* p = ParametrosPecuno();
  const int status = CalcInteiro(L, QStringLiteral("STATUSLAN"));
  if (status == 1 || status == 3)
    return CalcValor(L, QStringLiteral("VALORBAIXADO"));
  if (status == 2)
    return Currency();
  const QDate emissao = CalcData(L, QStringLiteral("DATAEMISSAO"));
  const QDate vencimento = CalcData(L, QStringLiteral("DATAVENCIMENTO"));
  const Currency desconto =
      p->IgnoraDescAposVenc ? Currency() : CalcArredonda(CalcValor(L, QStringLiteral("VALORDESCONTO")));
  long double v = (long double)ValorIndexado(CalcTexto(L, QStringLiteral("CODINDEXADOR")),
                                             CalcValor(L, QStringLiteral("VALORORIGINAL")), emissao, vencimento)
                      .ToDouble() +
                  CalculaCapitalizacao(L, emissao, vencimento).ToDouble() - desconto.ToDouble() -
                  CalcValor(L, QStringLiteral("VALORIRRF")).ToDouble() - ValorINSSLan(L).ToDouble() -
                  CalcValor(L, QStringLiteral("VALORSESTSENAT")).ToDouble() -
                  ValorTributosLan(L, nullptr, vencimento).ToDouble() -
                  CalcValor(L, QStringLiteral("VALORDEVOLUCAO")).ToDouble() -
                  CalcValor(L, QStringLiteral("VALORNOTACREDITO")).ToDouble();
  Currency total = CalcQuatro(v);
  const int pagRec = CalcInteiro(L, QStringLiteral("PAGREC"));
  for (int n = 1; n <= 8; ++n) {
    if (!CalcUsarValorOp(n) || !CalcDfFormulaValorOp(n).trimmed().isEmpty())
      continue;
    const int acao = CalcAcaoValorOp(n);
    const bool soma = acao == 1 || (acao == 3 && pagRec == 2) || (acao == 4 && pagRec == 1);
    const bool subtrai = acao == 2 || (acao == 5 && pagRec == 2) || (acao == 6 && pagRec == 1);
    if (CalcComplValorOp(n) != 0 || (!soma && !subtrai))
      continue;
    const Currency valor = CalcValor(L, CampoValorOpcional(n));
    total += soma ? valor : -valor;
  }
  const Currency r = CalcQuatro(CotacaoMoedaLancamento(L, vencimento));
  total = total * r;
  Currency adiantamento = CalcValor(L, QStringLiteral("VALORADIANTAMENTO"));
  if (p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas &&
      !CalcTexto(L, QStringLiteral("MOEDAVINCULO")).trimmed().isEmpty())
    adiantamento = adiantamento * r;
  return CalcArredonda(total - adiantamento);
}

Currency CalculaDiferencaBaixaParcial(TDataSet* Lancamento, TValoresLan& Valores, const QString&, Currency Tributos,
                                      bool Recalcula)
{
  if (Recalcula) {
    InicializaValoresLan(Valores);
    CalculaValorAtualizado(Lancamento, Valores, true, DataConversaoBaixa(Lancamento), false, true, false);
  }
  Valores.Tributos = CalcArredonda(Tributos);
  Valores.DiferencaBaixaParcial =
      CalcArredonda((Valores.ValorAtualizado - CalcValor(Lancamento, QStringLiteral("VALORBAIXADO"))) +
                    (Valores.AjustePlugin - Tributos));
  return Valores.DiferencaBaixaParcial;
}

Currency CalculaValorAtualizadoMoeda(TDataSet* Lancamento, TValoresLan& V, const QDate& DataBase, const QDate&)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (p->VincDevolucaoVrLiquido)
    V.Devolucao = CalcValorDevolucoes(Lancamento, DataBase);
  Currency soma = V.Valor - V.Desconto + V.Juros + V.Capitalizacao - V.Devolucao - V.Adiantamento - V.IRRF - V.INSS -
                  V.SestSenat - V.NotaCredito + V.JurosVendor + V.Multa - V.Tributos;
  const int pagRec = CalcInteiro(Lancamento, QStringLiteral("PAGREC"));
  for (int n = 1; n <= 8; ++n)
    soma += Currency::FromRaw(SinalValorOpcional(pagRec, n) * V.ValorOp[n - 1].Raw());
  if (p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas &&
      !CalcTexto(Lancamento, QStringLiteral("MOEDAVINCULO")).trimmed().isEmpty())
    soma = CalcArredonda(CalcQuatro((long double)soma.ToDouble() * CotacaoMoedaLancamento(Lancamento, DataBase)));
  soma = CalcArredonda(soma);
  return soma < Currency() ? Currency() : soma;
}

void RecalculaJurosEDescontos(TValoresLan& V, TDataSet* Lancamento)
{
  CalculaValorAtualizado(Lancamento, V, true, CalcData(Lancamento, QStringLiteral("DATABAIXA")), false, true, false);
  V.ValorCalculado = SomaComponentes(Lancamento, V, true, true);
  const Currency pago = CalcValor(Lancamento, QStringLiteral("VALORBAIXADO"));
  if (CalcRegistrado(QStringLiteral("ccOnRecalculaJurosEDescontos"))) {
    TPlgValoresRecalcula r;
    Currency* campos[] = {&r.Valor,          &r.Capitalizacao,
                          &r.Desconto,       &r.Juros,
                          &r.Devolucao,      &r.Adiantamento,
                          &r.ValorOp1,       &r.ValorOp2,
                          &r.ValorOp3,       &r.ValorOp4,
                          &r.ValorOp5,       &r.ValorOp6,
                          &r.ValorOp7,       &r.ValorOp8,
                          &r.ValorCalculado, &r.ValorAdicional,
                          &r.NotaCredito,    &r.IRRF,
                          &r.INSS,           &r.SestSenat,
                          &r.JurosVendor,    &r.DiferencaBaixaParcial,
                          &r.Multa,          &r.Tributos,
                          &r.AjustePlugin,   &r.ValorAtualizado};
    Currency* origem[] = {&V.Valor,          &V.Capitalizacao,
                          &V.Desconto,       &V.Juros,
                          &V.Devolucao,      &V.Adiantamento,
                          &V.ValorOp[0],     &V.ValorOp[1],
                          &V.ValorOp[2],     &V.ValorOp[3],
                          &V.ValorOp[4],     &V.ValorOp[5],
                          &V.ValorOp[6],     &V.ValorOp[7],
                          &V.ValorCalculado, &V.ValorAdicional,
                          &V.NotaCredito,    &V.IRRF,
                          &V.INSS,           &V.SestSenat,
                          &V.JurosVendor,    &V.DiferencaBaixaParcial,
                          &V.Multa,          &V.Tributos,
                          &V.AjustePlugin,   &V.ValorAtualizado};
    for (int i = 0; i < 26; ++i)
      *campos[i] = *origem[i];
    r.Lancamento = Lancamento;
    CalcEvento(QStringLiteral("ccOnRecalculaJurosEDescontos"), &r);
    for (int i = 0; i < 26; ++i)
      *origem[i] = *campos[i];
  }
  const int pagRec = CalcInteiro(Lancamento, QStringLiteral("PAGREC"));
  Currency opcionais;
  for (int n = 1; n <= 8; ++n)
    opcionais += Currency::FromRaw(SinalValorOpcional(pagRec, n) * V.ValorOp[n - 1].Raw());
  const Currency outros = V.ValorCalculado - opcionais - V.Valor + V.Desconto - V.Juros - V.Multa - V.Capitalizacao +
                          V.IRRF + V.INSS + V.SestSenat + V.Tributos + V.Devolucao + V.Adiantamento;
  const Currency diferenca = V.ValorCalculado - outros - pago;
  if (diferenca >= Currency()) {
    V.Juros -= diferenca;
    if (V.Juros < Currency()) {
      V.Desconto -= V.Juros;
      V.Juros = Currency();
    }
  } else {
    V.Desconto += diferenca;
    if (V.Desconto < Currency()) {
      V.Juros -= V.Desconto;
      V.Desconto = Currency();
    }
  }
  CalcCampo(Lancamento, QStringLiteral("VALORDESCONTO"))->SetAsCurrency(V.Desconto);
  CalcCampo(Lancamento, QStringLiteral("VALORJUROS"))->SetAsCurrency(V.Juros);
}

void ConverteValoresLancamento(TValoresLan& V, TDataSet* Lancamento, const QDate& Data, double Taxa)
{
  const TPECXParametros* p = ParametrosPecuno();
  const double taxa = Taxa == 0 ? FatorMoedaLancamento(Lancamento, Data) : Taxa;
  auto converte = [taxa](Currency& C) { C = CalcArredonda(CalcQuatro((long double)C.ToDouble() * taxa)); };
  converte(V.Valor);
  converte(V.Capitalizacao);
  converte(V.Desconto);
  if (p->CalcJurosDia == 0 || CalcInteiro(Lancamento, QStringLiteral("TIPOJUROSDIA")) == 1 ||
      CalcValor(Lancamento, QStringLiteral("VALORJUROS")) > Currency())
    converte(V.Juros);
  for (Currency& c : V.ValorOp)
    converte(c);
  converte(V.NotaCredito);
  converte(V.JurosVendor);
  converte(V.IRRF);
  converte(V.INSS);
  converte(V.SestSenat);
  if (p->CalcMultaDia == 0 || CalcValor(Lancamento, QStringLiteral("VALORMULTA")) > Currency())
    converte(V.Multa);
  converte(V.Tributos);
  converte(V.DiferencaBaixaParcial);
  converte(V.ValorAtualizado);
}

void AtribuiValoresLancamento(TDataSet* Lancamento, const TValoresLan& V)
{
  auto atribui = [Lancamento](const QString& Campo, Currency Valor) {
    TField* f = CalcCampo(Lancamento, Campo);
    if (!f->ReadOnly)
      f->SetAsCurrency(Valor);
  };
  atribui(QStringLiteral("VALORCAP"), V.Capitalizacao);
  atribui(QStringLiteral("VALORJUROS"), V.Juros);
  atribui(QStringLiteral("VALORDESCONTO"), V.Desconto);
  atribui(QStringLiteral("VALORDEVOLUCAO"), V.Devolucao);
  atribui(QStringLiteral("VALORMULTA"), V.Multa);
  for (int n = 1; n <= 8; ++n)
    if (CalcAcaoValorOp(n) != 0)
      atribui(CampoValorOpcional(n), V.ValorOp[n - 1]);
}

void LeValoresLancamento(TDataSet* Lancamento, TValoresLan& V)
{
  V.Capitalizacao = CalcValor(Lancamento, QStringLiteral("VALORCAP"));
  V.Juros = CalcValor(Lancamento, QStringLiteral("VALORJUROS"));
  V.Desconto = CalcValor(Lancamento, QStringLiteral("VALORDESCONTO"));
  V.Devolucao = CalcValor(Lancamento, QStringLiteral("VALORDEVOLUCAO"));
  V.Multa = CalcValor(Lancamento, QStringLiteral("VALORMULTA"));
  for (int n = 1; n <= 8; ++n)
    V.ValorOp[n - 1] = CalcValor(Lancamento, CampoValorOpcional(n));
}

void ValidaMoedasAdiantamentos(TDataSet* Lancamento)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (!p->UsarMultiplasMoedas || CalcValor(Lancamento, QStringLiteral("VALORADIANTAMENTO")) <= Currency())
    return;
  const QString moedaCaixa = GetMoedaCaixa(CalcInteiro(Lancamento, QStringLiteral("CODCOLCXA")),
                                           CalcTexto(Lancamento, QStringLiteral("CODCXA")));
  const int coligada = CalcInteiro(Lancamento, QStringLiteral("CODCOLIGADA"));
  const int idLan = CalcInteiro(Lancamento, QStringLiteral("IDLAN"));
  auto distintos = [&](const QString& Sql) {
    QStringList lista;
    for (auto q = OpenSQLQuery(Sql, {coligada, idLan}); !q->Eof(); q->Next()) {
      const QString v = q->Fields(0)->AsString().trimmed();
      if (!lista.contains(v))
        lista << v;
    }
    return lista;
  };
  const QStringList caixas = distintos(QStringLiteral(
      "SELECT DISTINCT X.CODMOEDA FROM FRELLAN R JOIN FLAN A ON A.CODCOLIGADA = R.CODCOLIGADA AND A.IDLAN = "
      "R.IDLANREL JOIN FCXA X ON X.CODCOLIGADA = A.CODCOLCXA AND X.CODCXA = A.CODCXA WHERE R.CODCOLIGADA = :1 AND "
      "R.IDLAN = :2 AND R.TIPOREL = 2"));
  if (caixas.size() > 1)
    throw Exception(QStringLiteral(
        "Existem adiantamentos vinculados ao lançamento baixados em contas caixas com moedas diferentes."));
  if (caixas.size() == 1 && (caixas[0].isEmpty() ? kCalcMoedaNacional : caixas[0]) != moedaCaixa)
    throw Exception(QStringLiteral(
        "A moeda da conta caixa dos adiantamentos vinculados é diferente da moeda da conta caixa do lançamento."));
  if (p->UsarMoedaVinculoAdiantamento) {
    const QStringList vinculos = distintos(QStringLiteral(
        "SELECT DISTINCT A.MOEDAVINCULO FROM FRELLAN R JOIN FLAN A ON A.CODCOLIGADA = R.CODCOLIGADA AND A.IDLAN = "
        "R.IDLANREL WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2 AND R.TIPOREL = 2"));
    if (vinculos.size() > 1)
      throw Exception(
          QStringLiteral("Existem adiantamentos vinculados ao lançamento com moedas de vínculo diferentes."));
    if (vinculos.size() == 1 && !vinculos[0].isEmpty() &&
        vinculos[0] != CalcTexto(Lancamento, QStringLiteral("CODMOEVALORORIGINAL")))
      throw Exception(
          QStringLiteral("A moeda de vínculo dos adiantamentos é diferente da moeda do lançamento vinculado."));
  }
  const QStringList proprio = distintos(QStringLiteral(
      "SELECT X.CODMOEDA FROM FRELLAN R JOIN FLAN A ON A.CODCOLIGADA = R.CODCOLIGADA AND A.IDLAN = R.IDLAN JOIN FCXA "
      "X ON X.CODCOLIGADA = A.CODCOLCXA AND X.CODCXA = A.CODCXA WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2 AND "
      "R.TIPOREL = 22"));
  if (!proprio.isEmpty() && (proprio[0].isEmpty() ? kCalcMoedaNacional : proprio[0]) != moedaCaixa)
    throw Exception(
        QStringLiteral("A moeda da conta/caixa do adiantamento é diferente da moeda da conta/caixa do lançamento."));
}

Currency ValorCodBarrasBanco(const QString& NumBanco, int IdLan, int TipoPadrao, Currency Valor)
{
  const QVariant tipo =
      ExecSQLValor(QStringLiteral("SELECT VALORCODBARRAS FROM FBANCOLAYOUTS (NOLOCK) WHERE NUMBANCO = :2"), {NumBanco},
                   QVariant());
  const int t = tipo.isNull() ? TipoPadrao : tipo.toInt();
  return t == 1 ? Valor : ValorLiquidoPorId(IdLan, PEDadosApp()->GetDataBase());
}
