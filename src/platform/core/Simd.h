#pragma once
#ifdef __SSE2__
#include <emmintrin.h>

namespace qxsimd {

// Each of the eight UTF-16 units of V from From to To (both included) as all ones, the others
// as zeros.
inline __m128i UnitsWithin(__m128i V, char16_t From, char16_t To)
{
  return _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(V, _mm_set1_epi16(short(From))),
                                        _mm_set1_epi16(short(To - From))),
                         _mm_setzero_si128());
}

}  // namespace qxsimd
#endif
