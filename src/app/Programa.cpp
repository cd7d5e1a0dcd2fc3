#include "Programa.h"
#include "CadastrosShell.h"
#include "FiltroServices.h"
#include "MDRegistroCalculo.h"
#include "MDRegistro.h"
#include "PERegistro.h"
#include "PLdCampoCompl.h"
#include "PLvTabDinam.h"
#include "PLRegistro.h"
#include "PLRegistroGlobais.h"
#include "PLSeguranca.h"
#include "PLvAgenda.h"
#include "PLvFormulas.h"
#include "PVvCube.h"
#include "QXSMDI.h"
#include "QXSFormula.h"
#include "QuarrodexEC.h"

void RegistraPrograma()
{
  RegistraFrameworkForms();
  RegistraShell();
  RegistraAgenda();
  RegistraCadastrosShell();
  RegistraCubos();
  RegistraSeguranca();
  RegistraConsultasFormulas();
  RegistraFormulaEngine();
  RegistraFiltros();
  RegistraModuloBase();
  RegistraCadastros();
  RegistraCadastrosGlobais();
  RegistraCamposComplementares();
  RegistraTabelasDinamicas();
  RegistraFinanceiroBase();
  RegistraCalculoMovimento();
}
