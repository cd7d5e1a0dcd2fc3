#include "MDMovRotinas.h"
