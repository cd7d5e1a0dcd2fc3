/*
 * Connects the movement calculation to the rest of the program by registering callbacks under
 * service, class and form names. Apart from the check assigned directly to ConfereCalculoTipoMov,
 * the work sits in lambdas that run when something asks for that name, not during registration.
 * Services receive their arguments as a list of variants by position, so caller and lambda must
 * agree on the order.
 */
#include "MDRegistroCalculo.h"
#include "MDConfereCalculo.h"
#include "MDFORMUL.h"
#include "MDdmTipoMov.h"
#include "Main.h"
#include "MDdINSSExt.h"
#include "MDdTributo.h"
#include "MDvTributo.h"
#include "MDdIRRF.h"
#include "MDdNatureza.h"
#include "MDvNatureza.h"
#include "MDvIRRF.h"
#include "MDvINSSExt.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "TBExercicioNatureza.h"
#include "TBdReg.h"
#include "TBmNatureza.h"
#include "TBmRegiao.h"
#include "TBmTributo.h"
#include "TBvReg.h"

void RegistraCalculoMovimento()
{
  // The result travels as a void pointer inside the variant, so the receiver must take it out as
  // void* and cast it to the right type.
  RegisterModuleService(ServicoModulo::CriaFormulaMovimento,
                        [](const QVariantList&) { return QVariant::fromValue<void*>(RegistraFuncoesMovimento()); });
  RegisterModuleService(ServicoModulo::LimpaExerciciosNatureza, [](const QVariantList&) {
    ExercicioNatureza()->Limpa();
    return QVariant();
  });
  // (company, branch or null, date): the company is the session's, the date the working one
  RegisterModuleService(ServicoModulo::CarregaExercicioNatureza, [](const QVariantList& Args) {
    // Only the branch, at position 1, is read; a null or absent value becomes 0.
    ExercicioNatureza()->GetExercicio(Args.value(1).toInt(), false);
    return QVariant();
  });
  // the formula registry checks every type that may use a formula being saved: (type, code, text)
  RegisterModuleService(ServicoModulo::VerificaOrdemCalculo, [](const QVariantList& Args) {
    ConfereCalculoTipo(Args.value(0).toString(), Args.value(1).toString(), Args.value(2).toString());
    return QVariant();
  });
  // Each creator builds a new module for the given owner; the text is the lookup key and must
  // match what the requester uses.
  RegisterModuleCreator(QStringLiteral("TdmTributo"), [](QObject* Owner) { return new TdmTributo(Owner); });
  RegisterModuleCreator(QStringLiteral("TdmNatureza"), [](QObject* Owner) { return new TdmNatureza(Owner); });
  RegisterModuleCreator(QStringLiteral("TdmRegiao"), [](QObject* Owner) { return new TdmRegiao(Owner); });
  // the rate sources as "code;description;" entries
  RegisterModuleService(ServicoModulo::OpcoesBuscaAliquota, [](const QVariantList& Args) {
    // Does nothing while the dmTributo module does not exist; otherwise the list in the first
    // argument is passed to it.
    if (dmTributo)
      dmTributo->CarregaOpcoesAliquota(Args.value(0).toStringList());
    return QVariant();
  });
  // Stores a function pointer in the hook, so saving a movement type can run the dataset-based
  // check without a direct call to it.
  ConfereCalculoTipoMov() = &ConfereCalculoDataSets;
  // The form variable is handed over as a reference and the class separately. The same pattern
  // repeats below: one registration opens the form from the menu, the other pairs the fv form with
  // its fd form.
  RegisterMenuTarget(QStringLiteral("TfvINSSExt"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvINSSExt), FormClassOf<TfvINSSExt>(), false); });
  // The pair is read from the global form variables when the lambda runs, so it picks up their
  // values at that moment and not those at start-up.
  RegisterFormPair(QStringLiteral("TfvINSSExt"), [] { FormRegistry->RegisterPair(fvINSSExt, fdINSSExt); });
  RegisterMenuTarget(QStringLiteral("TfvIRRF"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvIRRF), FormClassOf<TfvIRRF>(), false); });
  RegisterFormPair(QStringLiteral("TfvIRRF"), [] { FormRegistry->RegisterPair(fvIRRF, fdIRRF); });
  RegisterMenuTarget(QStringLiteral("TfvMDNatureza"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvMDNatureza), FormClassOf<TfvMDNatureza>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvMDNatureza"), [] { FormRegistry->RegisterPair(fvMDNatureza, fdMDNatureza); });
  RegisterMenuTarget(QStringLiteral("TfvMDTributo"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvMDTributo), FormClassOf<TfvMDTributo>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvMDTributo"), [] { FormRegistry->RegisterPair(fvMDTributo, fdMDTributo); });
  RegisterMenuTarget(QStringLiteral("TfvReg"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvReg), FormClassOf<TfvReg>(), false); });
  RegisterFormPair(QStringLiteral("TfvReg"), [] { FormRegistry->RegisterPair(fvReg, fdReg); });
}
