#include "engine/physics/SpatialGrid.h"

#include <emmintrin.h>

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

constexpr float MIN_CELL_SIZE = 0.01f;
constexpr float MAX_CELL_COORD = 1073741824.0f;  // 2^30: far beyond any playfield
constexpr uint32_t MIN_BUCKETS = 64;

static_assert(sizeof(Bounds) == 6 * sizeof(float), "a box is its six floats");

// The box's first four floats (min x, y, z, max x) and its last four (min z, max x, y, z).
__m128 lowFour(const Bounds& b) {
    return _mm_loadu_ps(&b.min.x);
}
__m128 highFour(const Bounds& b) {
    return _mm_loadu_ps(&b.min.z);
}

bool finite(const Bounds& b) {
    // (A finite value less itself is zero; an infinite one or NaN gives NaN.)
    const __m128 zero = _mm_setzero_ps();
    const __m128 low = lowFour(b), high = highFour(b);
    const __m128 both = _mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(low, low), zero),
                                   _mm_cmpeq_ps(_mm_sub_ps(high, high), zero));
    return _mm_movemask_ps(both) == 0xF;
}

}  // namespace

void SpatialGrid::setCellSize(float size) {
    cellSize_ = std::max(size, MIN_CELL_SIZE);
    inverseCell_ = 1.0f / cellSize_;
}

SpatialGrid::CellRange SpatialGrid::rangeOf(const Bounds& b) const {
    // The cells of the four ground coordinates (min x, min z, max x, max z) at once. Clamped
    // first (NaN to the lowest), then floored by hand: a floor instruction needs SSE4.1. The step
    // down for negative values is taken without a branch (across a field around the origin, a
    // coin toss).
    const __m128 ground = _mm_shuffle_ps(lowFour(b), highFour(b), _MM_SHUFFLE(3, 1, 2, 0));
    __m128 c = _mm_mul_ps(ground, _mm_set1_ps(inverseCell_));
    c = _mm_min_ps(_mm_max_ps(c, _mm_set1_ps(-MAX_CELL_COORD)), _mm_set1_ps(MAX_CELL_COORD));
    const __m128i truncated = _mm_cvttps_epi32(c);
    const __m128i down = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), c));
    alignas(16) int32_t cells[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(cells), _mm_add_epi32(truncated, down));
    return {cells[0], cells[1], cells[2], cells[3]};
}

uint32_t SpatialGrid::bucketOf(int32_t x, int32_t z, uint32_t mask) {
    // Murmur's finaliser over both coordinates: neighbouring cells land in unrelated buckets.
    uint64_t h = (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(z);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<uint32_t>(h) & mask;
}

void SpatialGrid::build(const std::vector<Bounds>& boxes, const std::vector<Filter>& filters,
                        const std::vector<uint8_t>& crowdable) {
    boxes_.assign(boxes.begin(), boxes.end());
    if (filters.size() == boxes.size()) {
        filters_.assign(filters.begin(), filters.end());
    } else {
        filters_.assign(boxes.size(), Filter{});
    }
    ranges_.resize(boxes_.size());
    large_.clear();
    placed_.clear();

    // Sort out the boxes that are too large for cells and count the cell entries.
    size_t entryCount = 0;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (!finite(boxes_[i])) continue;
        const CellRange r = rangeOf(boxes_[i]);
        ranges_[i] = r;
        const int64_t cells = (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.z1} - r.z0 + 1);
        if (cells > MAX_CELLS_PER_BOX) {
            large_.push_back(static_cast<int32_t>(i));
        } else {
            placed_.push_back(static_cast<int32_t>(i));
            entryCount += static_cast<size_t>(cells);
        }
    }
    chooseCrowd(crowdable);
    // The table is sized for every placed box, crowd included: each cell keeps the bucket it
    // would have with the crowd in cells, so the other pairs come in the same order either way.
    fill(cells_, celled_, entryCount);
    groupByFilter(cells_);
    markOccupied();
    crowdCelled_ = false;
}

void SpatialGrid::markOccupied() {
    occupied_.fill(0);
    for (const Entry& e : cells_.entries) {
        const uint32_t bit = occupiedBit(e.x, e.z);
        occupied_[bit / 64] |= uint64_t{1} << (bit % 64);
    }
}

void SpatialGrid::chooseCrowd(const std::vector<uint8_t>& crowdable) {
    // The few filters of the placed boxes, counted.
    std::vector<Kind>& kinds = kinds_;
    kinds.clear();
    size_t last = 0;  // boxes of a kind mostly come one after another
    for (const int32_t i : placed_) {
        const Filter& filter = filters_[static_cast<size_t>(i)];
        const bool mayLeave =
            crowdable.size() != boxes_.size() || crowdable[static_cast<size_t>(i)] != 0;
        if (last >= kinds.size() || !(kinds[last].filter == filter)) {
            last = static_cast<size_t>(
                std::find_if(kinds.begin(), kinds.end(),
                             [&filter](const Kind& k) { return k.filter == filter; }) -
                kinds.begin());
            if (last == kinds.size()) kinds.push_back({filter, 0, true});
        }
        Kind& kind = kinds[last];
        ++kind.count;
        kind.crowdable = kind.crowdable && mayLeave;
    }
    const Kind* crowd = nullptr;
    for (const Kind& kind : kinds) {
        if (!kind.crowdable || kind.filter.pairsWith(kind.filter)) continue;
        if (crowd == nullptr || kind.count > crowd->count) crowd = &kind;
    }
    celled_.clear();
    crowd_.clear();
    if (crowd == nullptr) {
        celled_.assign(placed_.begin(), placed_.end());
        return;
    }
    crowdFilter_ = crowd->filter;
    for (const int32_t i : placed_)
        (filters_[static_cast<size_t>(i)] == crowdFilter_ ? crowd_ : celled_).push_back(i);
}

void SpatialGrid::fill(Table& table, const std::vector<int32_t>& boxes, size_t sizedFor) const {
    size_t entryCount = 0;
    for (const int32_t i : boxes) {
        const CellRange& r = ranges_[static_cast<size_t>(i)];
        entryCount += static_cast<size_t>((int64_t{r.x1} - r.x0 + 1) * (int64_t{r.z1} - r.z0 + 1));
    }
    uint32_t buckets = MIN_BUCKETS;
    while (buckets < 2 * std::max(entryCount, sizedFor))
        buckets *= 2;
    table.mask = buckets - 1;
    table.bucketStart.assign(buckets + 1, 0);
    table.entries.resize(entryCount);

    // Counting sort of the entries by bucket; boxes in ascending order within each bucket.
    // Each bucket's count, then its end; the entries go in from the last box back, each
    // bucket's cursor moving from its end to its start.
    for (const int32_t i : boxes) {
        const CellRange& r = ranges_[static_cast<size_t>(i)];
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            for (int32_t z = r.z0; z <= r.z1; ++z)
                ++table.bucketStart[bucketOf(x, z, table.mask)];
        }
    }
    // Each bucket's end: a running sum, four buckets at a time (the table is sized for the
    // whole crowd, which is not in it: thousands of buckets, nearly all of them empty).
    static_assert(MIN_BUCKETS % 4 == 0);
    __m128i carried = _mm_setzero_si128();
    for (uint32_t b = 0; b < buckets; b += 4) {
        auto* four = reinterpret_cast<__m128i*>(&table.bucketStart[b]);
        __m128i sum = _mm_loadu_si128(four);
        sum = _mm_add_epi32(sum, _mm_slli_si128(sum, 4));
        sum = _mm_add_epi32(sum, _mm_slli_si128(sum, 8));
        sum = _mm_add_epi32(sum, carried);
        _mm_storeu_si128(four, sum);
        carried = _mm_shuffle_epi32(sum, _MM_SHUFFLE(3, 3, 3, 3));
    }
    table.bucketStart[buckets] = static_cast<uint32_t>(entryCount);
    for (auto k = boxes.size(); k > 0; --k) {
        const int32_t i = boxes[k - 1];
        const Bounds& box = boxes_[static_cast<size_t>(i)];
        const CellRange& r = ranges_[static_cast<size_t>(i)];
        const Filter& filter = filters_[static_cast<size_t>(i)];
        for (int32_t x = r.x1; x >= r.x0; --x) {
            for (int32_t z = r.z1; z >= r.z0; --z) {
                table.entries[--table.bucketStart[bucketOf(x, z, table.mask)]] = Entry{
                    box.min.x, box.min.z, box.max.x, box.max.z, i, x, z, r.x0, r.z0, filter, 0};
            }
        }
    }
}

void SpatialGrid::groupByFilter(Table& table) {
    // A stable insertion sort of each bucket by filter (buckets hold a few entries, and in a
    // crowd nearly all of them share one filter), then each run's end from the back.
    const auto before = [](const Filter& a, const Filter& b) {
        return std::tie(a.fixed, a.layer, a.meets) < std::tie(b.fixed, b.layer, b.meets);
    };
    std::vector<Entry>& entries = table.entries;
    // Bucket by bucket, passing over the empty ones.
    const auto count = static_cast<uint32_t>(entries.size());
    for (uint32_t begin = 0, end = 0; begin < count; begin = end) {
        end = bucketEnd(table, begin);
        for (uint32_t p = begin + 1; p < end; ++p) {
            if (!before(entries[p].filter, entries[p - 1].filter)) continue;
            const Entry moving = entries[p];
            uint32_t q = p;
            while (q > begin && before(moving.filter, entries[q - 1].filter)) {
                entries[q] = entries[q - 1];
                --q;
            }
            entries[q] = moving;
        }
        for (uint32_t p = end; p > begin; --p) {
            Entry& e = entries[p - 1];
            e.runEnd = p < end && entries[p].filter == e.filter ? entries[p].runEnd : p;
        }
    }
}

}  // namespace engine
