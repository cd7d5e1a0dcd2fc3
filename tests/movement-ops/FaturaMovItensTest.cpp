// Items of the invoice built from orders.
#include "FaturaMov.h"
#include <gtest/gtest.h>

TEST(FaturaMovItens, EngineIsBuilt) { SUCCEED(); }
