/*
 * Runs the registration routines of the products and parties areas one after another, as a single
 * entry point for start-up. Nothing is caught here, so an exception in one routine keeps the later
 * ones from running.
 */
#include "PPRegistro.h"
#include "MDRegistroMedulon.h"
#include "MDdSelExercicio.h"
#include "MDdmProduto.h"
#include "MDmCFO.h"
#include "MDvExercicio.h"
#include "MDvTabFat.h"
#include "PEmCfoExt.h"
#include "PPCadastroCliFor.h"
#include "PPCondLocais.h"
#include "mEndereco.h"
#include "TBdConvMunicipio.h"
#include "PPProdutos.h"
#include "MDvGrupoCF.h"
#include "MDvTransp.h"
#include "MDvRpr.h"
#include "MDvFun.h"
#include "MDvMen.h"
#include "MDvFab.h"
#include "MDvGradeNumerada.h"
#include "MDvGrd.h"
#include "MDvFormaPagamento.h"
#include "Mdvfilial.h"
#include "MDRegistroTabAux.h"
#include "QDRegistroCRM.h"
#include "MDvTipoDoc.h"
#include "MDRegistroContrato.h"

void RegistraProdutosParceiros()
{
  RegistraSelExercicio();
  RegistraExercicioFiscal();
  RegistraMedulonUnidadesTipos();
  RegistraTabelasClassificacao();
  // Covers two windows in one call, each with its own menu target and named action.
  RegistraCondicoesLocais();
  RegistraMDCFO();
  RegistraCliFor();
  RegistraDmProduto();
  RegistraEndereco();
  RegistraConvMunicipio();
  RegistraJanelasProduto();
  RegistraCadastroCliFor();
  RegistraGrupoCF();
  RegistraTransp();
  RegistraRpr();
  RegistraFun();
  RegistraMen();
  RegistraFab();
  RegistraGradeNumerada();
  RegistraGrd();
  RegistraFormaPagamento();
  RegistraMDFilial();
  RegistraTabelasAuxiliares();
  // Uses FormRegistry directly, so the registry must exist by this point.
  RegistraCRM();
  RegistraTipoDoc();
  RegistraContrato();
}
