#pragma once
#include "../support/UiScript.h"
