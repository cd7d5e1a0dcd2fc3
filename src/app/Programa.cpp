/*
 * Makes the start-up registrations of all the program's modules by calling one function of each in
 * a fixed sequence; it keeps no state and makes no choices of its own.
 */
#include "Programa.h"
#include "CadastrosShell.h"
#include "CTRegistroContabil.h"
#include "CadastrosRochas.h"
#include "FiltroServices.h"
#include "MDRegistroCalculo.h"
#include "MDRegistroMovimento.h"
#include "MDRegistroTipoMov.h"
#include "MDRegistro.h"
#include "MDRegistroEstoque.h"
#include "MDRegistroMovForms.h"
#include "PERegistro.h"
#include "PLdCampoCompl.h"
#include "PLdImpCEP.h"
#include "PLdPesquisaCEP.h"
#include "PLvPortugal.h"
#include "PLvTabDinam.h"
#include "PPRegistro.h"
#include "PLRegistro.h"
#include "RARegistro.h"
#include "PLRegistroGlobais.h"
#include "PLSeguranca.h"
#include "PLvAgenda.h"
#include "PLvFormulas.h"
#include "PVvCube.h"
#include "RegistroPedra.h"
#include "RegistroLancamentos.h"
#include "RegistroExtratos.h"
#include "MDRegistroFinanceiroMov.h"
#include "RegistroOperacoesMov.h"
#include "QXSMDI.h"
#include "QXSFormula.h"
#include "QuarrodexEC.h"

// Called from the callback that main hands to QuarrodexEC, before the document generator is
// chosen. No result is checked, and an exception from one call would keep the later ones from
// running. A new module needs its header above and its call in this list.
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
  RegistraCentrosCustoDepartamentos();
  RegistraCadastrosGlobais();
  RegistraCamposComplementares();
  RegistraTabelasDinamicas();
  RegistraLocalizacaoPT();
  RegistraImpCEP();
  RegistraPesquisaCEP();
  RegistraFinanceiroBase();
  RegistraTiposMovimento();
  RegistraCalculoMovimento();
  RegistraContabilidade();
  RegistraMovimento();
  RegistraProdutosParceiros();
  RegistraEstoque();
  RegistraPedra();
  RegistraParametrosRochas();
  RegistraFormulariosMovimento();
  RegistraLancamentos();
  RegistraExtratos();
  RegistraFinanceiroMovimento();
  RegistraOperacoesMovimento();
}
