/*
 * Evaluates movement formulas on the shared engine and returns the result as rounded currency. The
 * public entry points go through one evaluator, which reads the keys from the dataset's current
 * record, runs the formula under its own engine switches and puts the caller's switches back.
 * Whether a failed evaluation raises or gives zero depends on the engine's HostSwitch.
 */
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDPlugins.h"
#include "MDuUtil.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "db/TField.h"

namespace {

// The evaluator; Falhou tells a failure that the engine's switch swallowed.
Currency AvaliaMovimento(int& Erro, bool& Falhou, const QString& Codigo, TDataSet* DataSet, int Decimais)
{
  Erro = 0;
  Falhou = false;
  // A missing engine raises in every case, because the switch that would silence the error lives
  // on the engine itself.
  tTFormula* motor = FormulaMovimento();
  if (!motor)
    throw EQXFormula(
        QStringLiteral("Erro de execução da fórmula %1. Mensagem: Nenhum motor de fórmulas definido\r\n").arg(Codigo));
  // The engine is shared, also with an outer formula that is still running, so its switches are
  // saved here and put back on success and in the handler.
  const bool erroEmTexto = motor->RaiseOnTextResult;
  const bool permiteNegativo = motor->AllowNegative;
  const quint8 modo = motor->RoundingMode;
  auto restaura = [&] {
    motor->RaiseOnTextResult = erroEmTexto;
    motor->AllowNegative = permiteNegativo;
    motor->RoundingMode = modo;
  };
  motor->RaiseOnTextResult = true;
  motor->AllowNegative = true;
  motor->RoundingMode = 0;
  Currency resultado;
  try {
    // the outermost evaluation reuses one key vector; a nested one has its own
    static TChavesFormula externas;
    TChavesFormula internas;
    // ExecuteFormula works on this vector by reference. A nested evaluation writing into the
    // static one would overwrite the keys of the run around it.
    TChavesFormula& chaves = ProfundidadeInstancias() == 0 ? externas : internas;
    LeChavesAvaliacao(DataSet, chaves);
    motor->FormulaCode = Codigo;
    TValorFormula valor;
    motor->ExecuteFormula(valor, chaves);
    resultado = ArredondaValorParametro(Decimais, Currency(valor.Numero).ToDouble());
  } catch (const Exception& E) {
    restaura();
    Falhou = true;
    // Here Erro is still 0, so only Falhou tells this zero from a formula that really gave zero.
    if (!motor->HostSwitch)
      return Currency();
    Erro = -1;
    QString msg = QStringLiteral("Erro de execução da fórmula ") + Codigo + QStringLiteral(". Mensagem: ") +
                  E.Message() + QStringLiteral("\r\n");
    if (TField* id = DataSet ? DataSet->FindField(QStringLiteral("IDMOV")) : nullptr) {
      msg += QStringLiteral("idmov = ") + id->AsString();
      if (TField* seq = DataSet->FindField(QStringLiteral("nseqitmmov")))
        msg += QStringLiteral(" nseq = ") + seq->AsString();
    }
    throw EQXFormula(msg);
  }
  restaura();
  return resultado;
}

}  // namespace

tTFormula* RegistraFuncoesMovimento()
{
  RegistraFuncoesBase();
  RegistraCatalogoMovimento(FuncoesFormula());
  return new tTFormula(QXSApplication()->GetDatabaseName(), QXSApplication()->GetCodSistema(), CurrentCodColigada());
}

Currency AvaliaFormulaMovimento(int& Erro, const QString& Codigo, TDataSet* DataSet, int Decimais)
{
  bool falhou = false;
  return AvaliaMovimento(Erro, falhou, Codigo, DataSet, Decimais);
}

double CalculaFormula(const QString& Codigo, TDataSet* DataSet, int Decimais)
{
  int erro = 0;
  const Currency v = AvaliaFormulaMovimento(erro, Codigo, DataSet, Decimais);
  return erro == 0 ? v.ToDouble() : 0.0;
}

void ReiniciaFormulaMovimento()
{
  tTFormula* motor = FormulaMovimento();
  // While a caller's datasets are pushed the engine is left alone, so the reset cannot hit a
  // context in use.
  if (motor && motor->SemEmpilhamento())
    motor->Reset();
}

void AtribuiPrecoFormula(TDataSet* Itens, TTMV* TipoMov, const QString& CodCpg, int Seletor)
{
  QString codigo;
  if (TCacheCondPagtoItem* cpg = GetCondPagtoCache(CodCpg))
    codigo = Seletor == 1 ? cpg->CodFrmPreco1 : cpg->CodFrmPreco2;
  const QString evento = QStringLiteral("ccOnAtribuiPrecoFormula");
  TCommandList* comandos = QXSPlugin()->Commands();
  // A registered command replaces the payment condition's code, even with an empty result, which
  // then leaves the price unchanged.
  if (comandos && comandos->IsRegistered(evento)) {
    TPlgGenerico plg;
    plg.Valor = TipoMov ? TipoMov->Campo(QStringLiteral("CODTMV"))->GetAsString() : QString();
    comandos->Execute(evento, false, &plg);
    codigo = plg.Resultado.toString();
  }
  if (codigo.isEmpty())
    return;
  int erro = 0;
  bool falhou = false;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // The evaluator is called directly because Falhou is needed: with HostSwitch off, the zero of a
  // failed run would otherwise be stored as the price.
  const Currency v = AvaliaMovimento(erro, falhou, codigo, Itens, par ? par->NumDecValores() : 2);
  // a formula that failed leaves the price as it was
  if (!falhou)
    Itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->SetAsCurrency(v);
}
