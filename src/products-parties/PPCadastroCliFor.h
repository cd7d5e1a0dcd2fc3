#pragma once
#include "PLPluginMan.h"
#include <QtCore/QString>

// What plug-ins are offered of the customers/suppliers: the edit form opened on one code.
class TInterfaceCFO : public IPluginService {
public:
  virtual void AbreCadastroCliFor(const QString& Codigo);
};

// The customer/supplier list and edit form of sales and purchases, their menu commands,
// the named action "FinCFOAction" of the menu and the toolbar, and TInterfaceCFO.
void RegistraCadastroCliFor();
