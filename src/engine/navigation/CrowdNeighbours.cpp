// The neighbour search in four lanes, for every processor.
#include "engine/navigation/ExactRounding.h"

#include "engine/navigation/CrowdNeighbours.h"

#include <emmintrin.h>

#include <limits>

#include "engine/navigation/CrowdNeighboursKernel.h"
#include "engine/navigation/Lanes.h"

namespace engine::neighbours {

namespace {

// Each lane of a where the mask is set, of b elsewhere.
__m128 select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
__m128i select(__m128 mask, __m128i a, __m128i b) {
    const __m128i m = _mm_castps_si128(mask);
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}

// The nearest members found so far, nearest first, kept in two SSE registers of distances and
// two of grid entries: every insertion is the same few selections wherever the new member lands
// (a search for its place would mispredict about once a member). Members as near are ordered by
// their entry in the grid, so the list is the same whatever order the entries come in. Empty
// places are infinitely far.
class NearestList {
  public:
    static constexpr int SIZE = DT_CROWDAGENT_MAX_NEIGHBOURS;
    static_assert(SIZE > 4 && SIZE <= 8, "the list is two registers of four");

    NearestList()
        : distLow_(_mm_set1_ps(std::numeric_limits<float>::infinity())),
          distHigh_(distLow_),
          entryLow_(_mm_set1_epi32(EMPTY)),
          entryHigh_(entryLow_) {}

    float farthest() const { return farthest_; }

    // After every member nearer, or as near and before it in the grid, if any place is left.
    void insert(int entry, float distSqr) {
        const __m128 d = _mm_set1_ps(distSqr);
        const __m128i e = _mm_set1_epi32(entry);
        const __m128 beforeLow = before(distLow_, entryLow_, d, e);
        const __m128 beforeHigh = before(distHigh_, entryHigh_, d, e);
        // A place takes the new member when the one before it stays (the first: always).
        const __m128 firstLane = _mm_castsi128_ps(_mm_set_epi32(0, 0, 0, -1));
        const __m128 takenLow = _mm_andnot_ps(beforeLow, _mm_or_ps(laneUp(beforeLow), firstLane));
        const __m128 takenHigh = _mm_andnot_ps(beforeHigh, laneUp(beforeHigh, beforeLow));
        // Places after it take the one before them.
        const __m128 movedLow = laneUp(distLow_);
        const __m128 movedHigh = laneUp(distHigh_, distLow_);
        const __m128i movedEntryLow = laneUp(entryLow_);
        const __m128i movedEntryHigh = laneUp(entryHigh_, entryLow_);
        distLow_ = select(beforeLow, distLow_, select(takenLow, d, movedLow));
        distHigh_ = select(beforeHigh, distHigh_, select(takenHigh, d, movedHigh));
        entryLow_ = select(beforeLow, entryLow_, select(takenLow, e, movedEntryLow));
        entryHigh_ = select(beforeHigh, entryHigh_, select(takenHigh, e, movedEntryHigh));
        farthest_ =
            _mm_cvtss_f32(_mm_shuffle_ps(distHigh_, distHigh_, _MM_SHUFFLE(0, 0, 0, SIZE - 5)));
    }

    // The members' indices, by grid entry.
    int copyTo(int* out, const int* indexOfEntry) const {
        alignas(16) int entry[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(entry), entryLow_);
        _mm_store_si128(reinterpret_cast<__m128i*>(entry + 4), entryHigh_);
        int count = 0;
        for (; count < SIZE && entry[count] != EMPTY; ++count)
            out[count] = indexOfEntry[entry[count]];
        return count;
    }

  private:
    static constexpr int EMPTY = std::numeric_limits<int>::max();

    static __m128 before(__m128 dist, __m128i entry, __m128 d, __m128i e) {
        return _mm_or_ps(
            _mm_cmplt_ps(dist, d),
            _mm_and_ps(_mm_cmpeq_ps(dist, d), _mm_castsi128_ps(_mm_cmplt_epi32(entry, e))));
    }
    // Each lane moved one place up, the lowest taking the top lane of `below` (or zero).
    static __m128i laneUp(__m128i v, __m128i below = _mm_setzero_si128()) {
        return _mm_or_si128(_mm_slli_si128(v, 4), _mm_srli_si128(below, 12));
    }
    static __m128 laneUp(__m128 v, __m128 below = _mm_setzero_ps()) {
        return _mm_castsi128_ps(laneUp(_mm_castps_si128(v), _mm_castps_si128(below)));
    }

    __m128 distLow_, distHigh_;
    __m128i entryLow_, entryHigh_;
    float farthest_ = std::numeric_limits<float>::infinity();
};

}  // namespace

int searchFour(const Grid& grid, const Seeker& self, int* out) {
    return searchLanes<lanes::Four, NearestList>(grid, self, out);
}

Search widestSearch(size_t entries) {
    return lanes::eightSupported() && entries <= EIGHT_LANE_ENTRIES ? searchEight : searchFour;
}

}  // namespace engine::neighbours
