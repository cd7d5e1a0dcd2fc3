#pragma once
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSContext.h"
#include <memory>
#include <tuple>

namespace qxtest {

// The session's globals, saved when made and put back by Restore: tests that log in
// leave the program's session as they found it.
class SessionGlobals {
public:
  SessionGlobals()
      : FSaved{ColigadaAtual,         UsuarioAtual,  CodSistema,    PlenorbQX()->CodUsuario, PlenorbQX()->CodColigada,
               PlenorbQX()->CodSistema, PlenorbContext, LoginProc}
  {
  }
  void Restore() const
  {
    std::tie(ColigadaAtual, UsuarioAtual, CodSistema, PlenorbQX()->CodUsuario, PlenorbQX()->CodColigada,
             PlenorbQX()->CodSistema, PlenorbContext, LoginProc) = FSaved;
  }

private:
  std::tuple<TColigadaAtual, TUsuarioAtual, QString, QString, int, QString, std::shared_ptr<IPlenorbContext>, TLoginProc>
      FSaved;
};

}  // namespace qxtest
