/*
 * Copies eight session globals into one tuple on construction and assigns them back through
 * std::tie on destruction, so both lists must keep one order.
 */
#include "SessionGlobals.h"

namespace qxtest {

SessionGlobals::SessionGlobals()
    : FSaved{ColigadaAtual,           UsuarioAtual,   CodSistema, PlenorbQX()->CodUsuario, PlenorbQX()->CodColigada,
             PlenorbQX()->CodSistema, PlenorbContext, LoginProc}
{}

SessionGlobals::~SessionGlobals()
{
  std::tie(ColigadaAtual, UsuarioAtual, CodSistema, PlenorbQX()->CodUsuario, PlenorbQX()->CodColigada,
           PlenorbQX()->CodSistema, PlenorbContext, LoginProc) = FSaved;
}

}  // namespace qxtest
