#pragma once
// The nearest members found so far, nearest first, in one AVX register of distances and one of
// grid entries (as floats: entries up to 2^24 stay exact and compare as the integers do): the
// eight-lane neighbour search's list, ordering members as the four-lane one does (as near ones
// by entry). Every insertion is the same few selections wherever the new member lands. Empty
// places are infinitely far. For units built for AVX only.

#include <DetourCrowd.h>
#include <immintrin.h>

#include <limits>

#include "engine/navigation/LanesEight.h"

namespace engine::neighbours {

class NearestEight {
  public:
    static constexpr int SIZE = DT_CROWDAGENT_MAX_NEIGHBOURS;
    static_assert(SIZE > 4 && SIZE <= 8, "the farthest place is in the register's high half");

    // (Written out: GCC makes an implicit constructor without the unit's AVX target.)
    NearestEight() : dist_(_mm256_set1_ps(INFINITE)), entry_(_mm256_setzero_ps()) {}

    float farthest() const { return farthest_; }

    // After every member nearer, or as near and before it in the grid, if any place is left.
    void insert(int entry, float distSqr) {
        const __m256 d = _mm256_set1_ps(distSqr);
        const __m256 e = _mm256_set1_ps(static_cast<float>(entry));
        const __m256 before = _mm256_or_ps(_mm256_cmp_ps(dist_, d, _CMP_LT_OQ),
                                           _mm256_and_ps(_mm256_cmp_ps(dist_, d, _CMP_EQ_OQ),
                                                         _mm256_cmp_ps(entry_, e, _CMP_LT_OQ)));
        // A place takes the new member when the one before it stays (the first: always); the
        // places after it take the one before them.
        const __m256 firstLane = _mm256_castsi256_ps(_mm256_setr_epi32(-1, 0, 0, 0, 0, 0, 0, 0));
        const __m256 taken = _mm256_andnot_ps(before, _mm256_or_ps(laneUp(before), firstLane));
        // (Selections by masks, not blends: GCC turns a blend of a mask it can see through into
        // integer lanes, which AVX lacks, and then into one lane at a time.)
        using lanes::Eight;
        dist_ = Eight::select(before, dist_, Eight::select(taken, d, laneUp(dist_)));
        entry_ = Eight::select(before, entry_, Eight::select(taken, e, laneUp(entry_)));
        farthest_ = _mm_cvtss_f32(_mm_permute_ps(_mm256_extractf128_ps(dist_, 1), SIZE - 5));
    }

    // The members' indices, by grid entry.
    int copyTo(int* out, const int* indexOfEntry) const {
        alignas(32) float dist[8], entry[8];
        _mm256_store_ps(dist, dist_);
        _mm256_store_ps(entry, entry_);
        int count = 0;
        for (; count < SIZE && dist[count] != INFINITE; ++count)
            out[count] = indexOfEntry[static_cast<int>(entry[count])];
        return count;
    }

  private:
    static constexpr float INFINITE = std::numeric_limits<float>::infinity();

    // Each lane moved one place up, the lowest taking zero: rotated within each half, then the
    // low half's top lane carried into the high half.
    static __m256 laneUp(__m256 v) {
        const __m256 rotated = _mm256_permute_ps(v, _MM_SHUFFLE(2, 1, 0, 3));
        const __m256 carried = _mm256_permute2f128_ps(rotated, rotated, 0x08);
        return _mm256_blend_ps(rotated, carried, 0x11);
    }

    __m256 dist_, entry_;
    float farthest_ = INFINITE;
};

}  // namespace engine::neighbours
