/*
 * Keeps one process-wide service pointer, null until installed; installing returns the previous
 * pointer, so a caller can restore it.
 */
#include "QXSViewServices.h"

namespace {
TQueryServices*& CurrentServices()
{
  static TQueryServices* services = nullptr;
  return services;
}
}  // namespace

TQueryServices* QueryServices() { return CurrentServices(); }

TQueryServices* SetQueryServices(TQueryServices* Services)
{
  TQueryServices* previous = CurrentServices();
  CurrentServices() = Services;
  return previous;
}
