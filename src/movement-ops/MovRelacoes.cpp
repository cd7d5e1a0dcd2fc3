#include "MovRelacoes.h"
