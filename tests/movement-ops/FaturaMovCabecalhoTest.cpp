// Header of the invoice built from orders.
#include "FaturaMov.h"
#include <gtest/gtest.h>

TEST(FaturaMovCabecalho, EngineIsBuilt) { SUCCEED(); }
