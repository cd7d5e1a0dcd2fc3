#pragma once
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSContext.h"
#include <memory>
#include <tuple>

namespace qxtest {

// The session's globals, saved when made and put back when it goes (also when an
// assertion ends the test early): tests that log in leave the session as they found it.
class SessionGlobals {
public:
  SessionGlobals();
  ~SessionGlobals();
  SessionGlobals(const SessionGlobals&) = delete;
  SessionGlobals& operator=(const SessionGlobals&) = delete;

private:
  std::tuple<TColigadaAtual, TUsuarioAtual, QString, QString, int, QString, std::shared_ptr<IPlenorbContext>, TLoginProc>
      FSaved;
};

}  // namespace qxtest
