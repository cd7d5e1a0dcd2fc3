#include "MDuMovUtil.h"
