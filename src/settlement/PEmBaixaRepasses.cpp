#include "PEmBaixa.h"

void TfPEmBaixa::RegeraRepasses() {}
