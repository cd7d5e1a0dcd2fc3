/*
 * Connects the financial parameters to the rest of the program. RegistraFinanceiroBase installs
 * the hooks, the parameter interface, the service and the creators through which other modules
 * reach this one without naming its classes. The interface asks ParametrosPecuno on every call, so
 * it keeps no copy that could grow old. TabelaOpcionalPecuno instead reads the stored parameters
 * of the company it is asked about.
 */
#include "PERegistro.h"
#include "MDContabParam.h"
#include "MDFinanceiro.h"
#include "MDParametros.h"
#include "Main.h"
#include "PEdParam.h"
#include "PEmActions.h"
#include "PEmContBx.h"
#include "PEmPcn.h"
#include "PEvTabOp.h"
#include "PEmBmp.h"
#include "PEuParam.h"
#include "QXSMDI.h"

namespace {

// What the inventory module reads of the financial parameters of the current company.
class TPERegistroParametros : public IParametrosFinanceiros {
public:
  bool UsaMoeda() const override { return ParametrosPecuno()->UsarMoeda; }
  QChar ManutencaoMedulon() const override
  {
    const QString& m = ParametrosPecuno()->ManutencaoMedulon;
    // An empty setting is answered with a space, so at(0) is never reached on an empty text.
    return m.isEmpty() ? QChar(u' ') : m.at(0);
  }
  bool UsaTabelaOpcional(int N) const override
  {
    const TPECXParametros* p = ParametrosPecuno();
    const bool usa[] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
    // The range is tested before the array is read; a table number outside 1 to 5 counts as not in
    // use.
    return N >= 1 && N <= 5 && usa[N - 1];
  }
  QString NomeTabelaOpcional(int N) const override
  {
    const TPECXParametros* p = ParametrosPecuno();
    const QString* nomes[] = {&p->NomeTabOp1, &p->NomeTabOp2, &p->NomeTabOp3, &p->NomeTabOp4, &p->NomeTabOp5};
    return N >= 1 && N <= 5 ? *nomes[N - 1] : QString();
  }
  // Due dates of entries follow the expected-settlement rules, those of payment
  // conditions the due-date rules.
  int RegraDiaNaoUtilLancamento(int PagRec) const override
  {
    // PagRec 2 selects the payable rule; any other value selects the receivable one.
    return PagRec == 2 ? ParametrosPecuno()->AceitaPrevFimSemPagar : ParametrosPecuno()->AceitaPrevFimSemReceber;
  }
  int RegraDiaNaoUtilCondPagto(int PagRec) const override
  {
    return PagRec == 2 ? ParametrosPecuno()->AceitaVencFimSem : ParametrosPecuno()->AceitaVencFimSemReceber;
  }
  QString FiltroColigadaCfo() const override
  {
    // For company 3 with global customers accepted this gives (CODCOLIGADA = 3 OR CODCOLIGADA =
    // 0). The brackets keep the OR together when the text is joined to other conditions.
    return QStringLiteral("(CODCOLIGADA = %1%2)")
        .arg(CodColigadaAtual())
        .arg(ParametrosPecuno()->AceitaCfoGlobal ? QStringLiteral(" OR CODCOLIGADA = 0") : QString());
  }
  bool IntegracaoQXRatium() const override { return ParametrosPecuno()->IntegracaoQXRatium; }
};

}  // namespace

QVariant TabelaOpcionalPecuno(const QVariantList& Args)
{
  const int coligada = Args.value(0).toInt();
  const int n = Args.value(1).toInt();
  if (n < 1 || n > 5)
    return QVariantList{false, QString()};
  // The parameters of the tables lie three numbers apart, the flag first and the name right after
  // it: table 3 has its flag in 7 and its name in 8.
  const TParametroPecuno* nome = ParametroPecuno(2 + 3 * (n - 1));
  bool usa = false;
  QString texto = QString::fromUtf8(nome->PadraoTexto);
  LeParametro(1 + 3 * (n - 1), usa, coligada);
  // When no name can be read the default text is set again, so the caption does not depend on what
  // the failed read left in the variable.
  if (!LeParametro(nome->Id, texto, coligada))
    texto = QString::fromUtf8(nome->PadraoTexto);
  return QVariantList{usa, texto.left(nome->Largura)};
}

void RegistraFinanceiroBase()
{
  // the financial parameters follow every load of the general parameters
  ::CarregaParametrosPecuno = [](int) { PEuParam::CarregaParametrosPecuno(); };
  ::ContaGerencialGlobal = [] { return ParametrosPecuno()->AceitaCfoGlobal; };
  InstalaParametrosFinanceiros(std::make_shared<TPERegistroParametros>());
  RegisterModuleService(ServicoModulo::TabelaOpcionalFinanceira, TabelaOpcionalPecuno);
  RegisterModuleCreator(QStringLiteral("TdmPeActions"), [](QObject* Owner) { return new TdmPeActions(Owner); });
  RegistraTabelasOpcionais();
  RegistraParamPcn();
  RegisterModuleCreator(QStringLiteral("TfdmPcn"), [](QObject* Owner) { return new TfdmPcn(Owner); });
  RegisterModuleCreator(QStringLiteral("TfdmContBx"), [](QObject* Owner) { return new TfdmContBx(Owner); });
  RegisterModuleCreator(QStringLiteral("TPecunoBitmaps"),
                        [](QObject* Owner) { return new TPecunoBitmaps(qobject_cast<QWidget*>(Owner)); });
}
