/*
 * Supplies the financial parameters in force: the installed object, or a built-in default while
 * none is installed.
 */
#include "MDFinanceiro.h"
#include "MDDadosApp.h"

QString TParametrosFinanceirosPadrao::NomeTabelaOpcional(int N) const
{
  return N == 1 ? QStringLiteral("Portador") : QString();
}

QString TParametrosFinanceirosPadrao::FiltroColigadaCfo() const
{
  return QStringLiteral("(CODCOLIGADA = %1)").arg(MdDadosApp()->GetCodColigada());
}

namespace {

std::shared_ptr<IParametrosFinanceiros>& Instalados()
{
  static std::shared_ptr<IParametrosFinanceiros> p;
  return p;
}

}  // namespace

const IParametrosFinanceiros& ParametrosFinanceiros()
{
  static const TParametrosFinanceirosPadrao padrao;
  const auto& p = Instalados();
  // The reference returned here may end with the next InstalaParametrosFinanceiros, so ask again
  // at each use.
  if (p)
    return *p;
  return padrao;
}

void InstalaParametrosFinanceiros(std::shared_ptr<IParametrosFinanceiros> Parametros)
{
  // Installing null brings the default back.
  Instalados() = std::move(Parametros);
}

void FiltroColigadaCfo(QString& Filtro) { Filtro = ParametrosFinanceiros().FiltroColigadaCfo(); }
