// The velocity sampler's scoring in eight lanes, for processors with AVX (chosen at run time;
// the rest of the game keeps to the baseline instruction set). GCC takes AVX for the whole unit;
// Clang for the functions defined below the includes (the library's declarations keep theirs).
#if !defined(__clang__)
#pragma GCC target("avx")
#endif
// As in the four-lane unit: no fused multiply-adds where the build allows them.
#ifdef __FMA__
#if defined(__clang__)
#pragma clang fp contract(off)
#else
#pragma GCC optimize("fp-contract=off")
#endif
#endif

#include <DetourObstacleAvoidance.h>
#include <immintrin.h>

#include <cfloat>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#endif

#include "engine/navigation/VelocitySamplerKernel.h"
#include "engine/navigation/VelocitySamplerLanes.h"

namespace engine::sampling {

namespace {

struct Eight {
    using V = __m256;
    static constexpr int N = 8;
    static V set1(float v) { return _mm256_set1_ps(v); }
    static V zero() { return _mm256_setzero_ps(); }
    static V load(const float* p) { return _mm256_load_ps(p); }
    static void store(float* p, V v) { _mm256_store_ps(p, v); }
    static V add(V a, V b) { return _mm256_add_ps(a, b); }
    static V sub(V a, V b) { return _mm256_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
    static V div(V a, V b) { return _mm256_div_ps(a, b); }
    static V sqrt(V a) { return _mm256_sqrt_ps(a); }
    static V lt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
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
};

}  // namespace

void scoreEight(const Inputs& in, float& bestX, float& bestZ) {
    scoreLanes<Eight>(in, bestX, bestZ);
}

}  // namespace engine::sampling

#if defined(__clang__)
#pragma clang attribute pop
#endif
