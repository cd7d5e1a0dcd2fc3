#pragma once
// The holders the record-copy routines save a dataset's handlers and settings in live
// with those routines; the module uses the same classes.
#include "MDCache.h"
#include "QXSDataSetState.h"
