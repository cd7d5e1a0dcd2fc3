#include "AprovacaoMovimento.h"
