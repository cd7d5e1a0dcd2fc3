#include <gtest/gtest.h>

#include "RegistroOperacoesMov.h"

TEST(InsMov, RegistrationLinks)
{
  RegistraOperacoesMovimento();
  SUCCEED();
}
