#pragma once
#include <QtCore/QString>
#include <memory>

// The module parameters the shell reads: the menus adapted to them, the rounding of the
// formulas, the fiscal years per branch.
// clang-format off
#define QX_SHELL_PAR_BOOLS(X)                                                                                \
  X(EstoqueAtivo) X(ComprasAtivo) X(FaturamentoAtivo) X(ContratosAtivo) X(GradeNumerada2D)                   \
  X(NaturezaPorFilial) X(ControlarOrcamentoNovo) X(IntegradoQxTabro) X(IntegradoQxTerro)
#define QX_SHELL_PAR_INTS(X)                                                                                 \
  X(UsaTabEstoque1) X(UsaTabEstoque2) X(UsaTabEstoque3) X(UsaTabEstoque4) X(UsaTabEstoque5) X(UsaGradeNumerada)
#define QX_SHELL_PAR_TEXTS(X)                                                                                \
  X(NomeTabEstoque1) X(NomeTabEstoque2) X(NomeTabEstoque3) X(NomeTabEstoque4) X(NomeTabEstoque5)             \
  X(NomeTabelaProd) X(NomeLocal) X(NomeNatureza) X(NomeTributo) X(NomeCondPgto) X(NomeFuncionario)            \
  X(NomeFabric) X(NomeTabRepres) X(NomeTabMensagem) X(NomeGradeNumerada) X(NomeTabelaTra)                    \
  X(ArredondaOuTrunca) X(MascCodTipoMov)
// clang-format on

class IParametrosModulo {
public:
  virtual ~IParametrosModulo() = default;
#define QX_DECLARE_BOOL(Name) virtual bool Name() const = 0;
#define QX_DECLARE_INT(Name) virtual int Name() const = 0;
#define QX_DECLARE_TEXT(Name) virtual QString Name() const = 0;
  QX_SHELL_PAR_BOOLS(QX_DECLARE_BOOL)
  QX_SHELL_PAR_INTS(QX_DECLARE_INT)
  QX_SHELL_PAR_TEXTS(QX_DECLARE_TEXT)
#undef QX_DECLARE_BOOL
#undef QX_DECLARE_INT
#undef QX_DECLARE_TEXT
};

// What the shell asks of the module; the module installs it at start-up.
class IModuloShell {
public:
  virtual ~IModuloShell() = default;
  // The parameters of the session's company, valid until the next call; nullptr when
  // they cannot be read.
  virtual const IParametrosModulo* ParametrosAtuais() = 0;
  // Every cache of the module emptied (at a company change).
  virtual void LimpaCaches() = 0;
};

// Installs the module's answers (nullptr removes them); answers the one installed before.
std::shared_ptr<IModuloShell> InstalaModuloShell(std::shared_ptr<IModuloShell> Modulo);
// The parameters of the session's company; nullptr when no module is installed or they
// cannot be read.
const IParametrosModulo* ParametrosModulo();
// The module's caches emptied; nothing when no module is installed.
void LimpaCachesDoModulo();
