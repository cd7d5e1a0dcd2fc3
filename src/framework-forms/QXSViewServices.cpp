#include "QXSViewServices.h"

namespace {
TQueryServices*& Current()
{
  static TQueryServices* services = nullptr;
  return services;
}
}  // namespace

TQueryServices* QueryServices() { return Current(); }

TQueryServices* SetQueryServices(TQueryServices* Services)
{
  TQueryServices* previous = Current();
  Current() = Services;
  return previous;
}
