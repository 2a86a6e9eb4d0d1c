#pragma once
// Four float lanes in SSE, as the crowd's lane-generic routines (the velocity sampler's scoring,
// the neighbour search, the collision passes) take them; Eight (LanesEight.h) has the same
// operations in AVX, for the units built for it. Every operation rounds as its scalar counterpart
// does.

#include <xmmintrin.h>

namespace engine::lanes {

struct Four {
    using V = __m128;
    static constexpr int N = 4;
    static V set1(float v) { return _mm_set1_ps(v); }
    static V zero() { return _mm_setzero_ps(); }
    static V load(const float* p) { return _mm_load_ps(p); }
    static V loadu(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, V v) { _mm_store_ps(p, v); }
    static V add(V a, V b) { return _mm_add_ps(a, b); }
    static V sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V div(V a, V b) { return _mm_div_ps(a, b); }
    static V sqrt(V a) { return _mm_sqrt_ps(a); }
    static V max(V a, V b) { return _mm_max_ps(a, b); }
    static V lt(V a, V b) { return _mm_cmplt_ps(a, b); }
    static V le(V a, V b) { return _mm_cmple_ps(a, b); }
    static V gt(V a, V b) { return _mm_cmpgt_ps(a, b); }
    static V ge(V a, V b) { return _mm_cmpge_ps(a, b); }
    static V nlt(V a, V b) { return _mm_cmpnlt_ps(a, b); }
    static V ngt(V a, V b) { return _mm_cmpngt_ps(a, b); }
    static V and_(V a, V b) { return _mm_and_ps(a, b); }
    static V andnot(V a, V b) { return _mm_andnot_ps(a, b); }
    static V xor_(V a, V b) { return _mm_xor_ps(a, b); }
    static V select(V mask, V a, V b) {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    }
    static int mask(V v) { return _mm_movemask_ps(v); }
    // The first three of the four floats at each row, one row a lane: the rows' columns.
    static void columns3(const float* const* rows, V& c0, V& c1, V& c2) {
        __m128 a = _mm_loadu_ps(rows[0]), b = _mm_loadu_ps(rows[1]);
        __m128 c = _mm_loadu_ps(rows[2]), d = _mm_loadu_ps(rows[3]);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        c0 = a;
        c1 = b;
        c2 = c;
    }
};

// Whether this processor runs the eight-lane routines.
inline bool eightSupported() {
    // (The processor's features are read here in case this is asked before the runtime has read
    // them, as in a static initialiser.)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

}  // namespace engine::lanes
