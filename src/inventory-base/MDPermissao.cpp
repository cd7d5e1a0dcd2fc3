#include "MDPermissao.h"
