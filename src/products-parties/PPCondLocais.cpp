/*
 * Makes the payment condition and stock location windows reachable by menu key and by named
 * action. An action carries no opening code: it runs the menu target registered under its window's
 * key, so the two strings must match.
 */
#include "PPCondLocais.h"
#include "Main.h"
#include "MDdCondPagto.h"
#include "MDdLoc.h"
#include "MDvCondPagto.h"
#include "MDvLoc.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "interop/HostedObjects.h"
#include "QXSMDI.h"

void RegistraCondicoesLocais()
{
  RegisterFormPair(QStringLiteral("TfvCondPagto"), [] { FormRegistry->RegisterPair(fvCondPagto, fdCondPagto); });
  RegisterMenuTarget(QStringLiteral("TfvCondPagto"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvCondPagto), FormClassOf<TfvCondPagto>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvLocal"), [] { FormRegistry->RegisterPair(fvLocal, fdLocal); });
  RegisterMenuTarget(QStringLiteral("TfvLocal"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvLocal), FormClassOf<TfvLocal>(), false); });
  // the menu's named actions open the lists of this program
  for (const auto& [acao, janela] : {std::pair{"MovCpgAction", "TfvCondPagto"}, {"EstLocAction", "TfvLocal"}}) {
    // The handler runs after the loop has ended, so it keeps its own copy of this key. For
    // "MovCpgAction" it holds "TfvCondPagto".
    const QString alvo = QString::fromLatin1(janela);
    RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QString::fromLatin1(acao), [alvo](const THostedCall&) {
      TfQXSMDI::RunTarget(alvo);
      return QVariant();
    });
  }
}
