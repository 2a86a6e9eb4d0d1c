#pragma once
// Eight float lanes in AVX: the operations of Four (Lanes.h), for units built for AVX only (the
// rest of the game keeps to the baseline instruction set and asks eightSupported() first).

#include <immintrin.h>

namespace engine::lanes {

struct Eight {
    using V = __m256;
    static constexpr int N = 8;
    static V set1(float v) { return _mm256_set1_ps(v); }
    static V zero() { return _mm256_setzero_ps(); }
    static V load(const float* p) { return _mm256_load_ps(p); }
    static V loadu(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, V v) { _mm256_store_ps(p, v); }
    static V add(V a, V b) { return _mm256_add_ps(a, b); }
    static V sub(V a, V b) { return _mm256_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
    static V div(V a, V b) { return _mm256_div_ps(a, b); }
    static V sqrt(V a) { return _mm256_sqrt_ps(a); }
    static V max(V a, V b) { return _mm256_max_ps(a, b); }
    static V lt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static V le(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static V gt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static V ge(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static V nlt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_NLT_UQ); }
    static V ngt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_NGT_UQ); }
    static V and_(V a, V b) { return _mm256_and_ps(a, b); }
    static V andnot(V a, V b) { return _mm256_andnot_ps(a, b); }
    static V xor_(V a, V b) { return _mm256_xor_ps(a, b); }
    static V select(V mask, V a, V b) {
        return _mm256_or_ps(_mm256_and_ps(mask, a), _mm256_andnot_ps(mask, b));
    }
    static int mask(V v) { return _mm256_movemask_ps(v); }
    // The first three of the four floats at each row, one row a lane: the rows' columns.
    static void columns3(const float* const* rows, V& c0, V& c1, V& c2) {
        const V a = rowPair(rows[0], rows[4]), b = rowPair(rows[1], rows[5]);
        const V c = rowPair(rows[2], rows[6]), d = rowPair(rows[3], rows[7]);
        const V low0 = _mm256_unpacklo_ps(a, b), low1 = _mm256_unpacklo_ps(c, d);
        const V high0 = _mm256_unpackhi_ps(a, b), high1 = _mm256_unpackhi_ps(c, d);
        c0 = _mm256_shuffle_ps(low0, low1, _MM_SHUFFLE(1, 0, 1, 0));
        c1 = _mm256_shuffle_ps(low0, low1, _MM_SHUFFLE(3, 2, 3, 2));
        c2 = _mm256_shuffle_ps(high0, high1, _MM_SHUFFLE(1, 0, 1, 0));
    }
    // Four floats from `low` in the low half, four from `high` in the high one.
    static V rowPair(const float* low, const float* high) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(low)), _mm_loadu_ps(high),
                                    1);
    }
};

}  // namespace engine::lanes
