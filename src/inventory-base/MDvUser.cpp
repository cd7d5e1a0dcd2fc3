/*
 * Registers the list form and its edit form as a pair, once, when the first list is built.
 */
#include "MDvUser.h"
#include "MDdUser.h"
#include "QXSFormRegistry.h"

TfvUserMD* fvUserMD = nullptr;

TfvUserMD::TfvUserMD(QWidget* Owner) : TfvUser(Owner)
{
  static const bool registrado = (FormRegistry->RegisterPair(fvUserMD, fdUserMD), true);
  Q_UNUSED(registrado);
}

TfvUserMD::~TfvUserMD() = default;
