#include "MDPlugins.h"
