#include "MDServicosMov.h"
