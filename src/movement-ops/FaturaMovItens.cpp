#include "FaturaMov.h"
