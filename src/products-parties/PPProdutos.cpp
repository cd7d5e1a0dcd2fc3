/*
 * Registers the product window's form pair and menu target under the key TfvProduto, then a named
 * action that runs the same target, so both routes open the window alike.
 */
#include "PPProdutos.h"
#include "MDdProduto.h"
#include "MDvProduto.h"
#include "Main.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "interop/HostedObjects.h"

void RegistraJanelasProduto()
{
  RegisterFormPair(QStringLiteral("TfvProduto"), [] { FormRegistry->RegisterPair(fvProduto, fdProduto); });
  RegisterMenuTarget(QStringLiteral("TfvProduto"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvProduto), FormClassOf<TfvProduto>(), false); });
  // Cadastros > Produtos/Serviços and the toolbar's button name this action
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("EstPrdAction"), [](const THostedCall&) {
    TfQXSMDI::RunTarget(QStringLiteral("TfvProduto"));
    // An empty QVariant: the action has no result for its caller.
    return QVariant();
  });
}
