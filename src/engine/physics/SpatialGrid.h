#pragma once
// A uniform grid over the x-z ground plane that finds which boxes of a set overlap, in time
// linear in the number of boxes when they are spread out. Cells are hashed into a table sized
// to the set, so the world needs no bounds. Boxes covering more than MAX_CELLS_PER_BOX cells
// (a floor, a wall across the field) are kept apart and checked against every box.
//
// Pairs are filtered before they are tested: each box has a layer and the layers it meets, and
// may be fixed (two fixed boxes never pair). Within a cell the boxes are grouped by filter, so a
// crowd of boxes that do not meet their own kind costs one step per box, not one per two boxes.
// The largest such crowd of boxes that may be left out (a horde of enemies that meet only shots
// and the player) is not put into cells at all: each of its boxes looks up the few other boxes
// in the cells it covers, where a map of the cells in use says there may be any. The queries put it into cells of its own on their first call after a
// build, so a build without queries never pays for it.
//
// build() takes a snapshot of the boxes; pairs and queries answer from that snapshot until the
// next build. After the first builds, rebuilding allocates nothing unless the set grows.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

class SpatialGrid {
  public:
    static constexpr float DEFAULT_CELL_SIZE = 2.0f;  // world units
    static constexpr int64_t MAX_CELLS_PER_BOX = 64;

    // Which pairs a box takes part in: two boxes pair when each one's layer shares a bit with
    // the other's `meets`, and not both are fixed.
    struct Filter {
        uint32_t layer = 1;
        uint32_t meets = ~uint32_t{0};
        bool fixed = false;
        bool pairsWith(const Filter& o) const {
            return (layer & o.meets) != 0 && (o.layer & meets) != 0 && !(fixed && o.fixed);
        }
        bool operator==(const Filter&) const = default;
    };

    // --- Settings ---
    // Side of a cell in world units; best near the size of a typical moving body's bounds
    // plus its motion in a step. Values below 0.01 are raised to 0.01. Takes effect at build.
    void setCellSize(float size);
    float cellSize() const { return cellSize_; }

    // --- Building ---
    // Snapshots `boxes`; box i keeps index i and filter i (every box pairs with every other
    // when `filters` is empty). Boxes that are not finite are left out. A crowd is made only of
    // boxes whose `crowdable` is set (of any box when `crowdable` is empty): their pairs come
    // last instead of in their cells' order.
    void build(const std::vector<Bounds>& boxes, const std::vector<Filter>& filters = {},
               const std::vector<uint8_t>& crowdable = {});
    size_t size() const { return boxes_.size(); }

    // --- Queries ---
    // Calls visit(i, j), i < j, once for every two boxes that pair by their filters and overlap
    // (touching counts; the height is compared too). Order: fixed for a given snapshot; the
    // crowd's pairs come last, by crowd box.
    template <class Visit>
    void forEachPair(Visit&& visit) const;
    // Calls visit(i) once for every box that overlaps `query`, whatever its filter.
    template <class Visit>
    void forEachOverlap(const Bounds& query, Visit&& visit) const;

  private:
    struct CellRange {
        int32_t x0, z0, x1, z1;
    };
    // A box in one of its cells, with its ground-plane extent and filter at hand for the pair
    // tests.
    struct Entry {
        float minX, minZ, maxX, maxZ;
        int32_t box;
        int32_t x, z;    // this entry's cell
        int32_t x0, z0;  // the box's first cell
        Filter filter;
        uint32_t runEnd;  // the first entry of the bucket after this one's run of equal filters
    };

    // Entries hashed into buckets by cell; within a bucket in ascending box order.
    struct Table {
        std::vector<Entry> entries;  // grouped by bucket
        std::vector<uint32_t> bucketStart;
        uint32_t mask = 0;
    };

    // A filter and how many placed boxes have it.
    struct Kind {
        Filter filter;
        size_t count;
        bool crowdable;  // every box of it may be left out of the cells
    };

    void chooseCrowd(const std::vector<uint8_t>& crowdable);
    // Puts `boxes` into the table's cells, with at least two buckets per entry of theirs or of
    // `sizedFor` entries, whichever is more.
    void fill(Table& table, const std::vector<int32_t>& boxes, size_t sizedFor) const;
    static void groupByFilter(Table& table);
    CellRange rangeOf(const Bounds& b) const;
    static uint32_t bucketOf(int32_t x, int32_t z, uint32_t mask);
    // The end of the bucket holding the table's entry `p`.
    static uint32_t bucketEnd(const Table& table, uint32_t p) {
        const Entry& e = table.entries[p];
        return table.bucketStart[bucketOf(e.x, e.z, table.mask) + 1];
    }
    template <class Visit>
    void visitCell(const Table& table, const CellRange& r, int32_t x, int32_t z,
                   const Bounds& query, Visit& visit) const;
    static bool heightsOverlap(const Bounds& a, const Bounds& b) {
        return a.min.y <= b.max.y && b.min.y <= a.max.y;
    }
    // Whether any box in cells_ may lie in cell (x, z): a bit for every cell whose coordinates
    // have the same low bits as one of theirs (a crowd box then looks in its cells' buckets only
    // where there is anything to meet; with a crowd, nearly everywhere there is nothing).
    static constexpr int32_t OCCUPIED_SIDE = 64;  // cells: a power of two
    static uint32_t occupiedBit(int32_t x, int32_t z) {
        return static_cast<uint32_t>((x & (OCCUPIED_SIDE - 1)) |
                                     ((z & (OCCUPIED_SIDE - 1)) * OCCUPIED_SIDE));
    }
    void markOccupied();
    bool mayBeOccupied(int32_t x, int32_t z) const {
        const uint32_t bit = occupiedBit(x, z);
        return (occupied_[bit / 64] >> (bit % 64) & 1u) != 0;
    }

    float cellSize_ = DEFAULT_CELL_SIZE;
    float inverseCell_ = 1.0f / DEFAULT_CELL_SIZE;
    std::vector<Bounds> boxes_;
    std::vector<Filter> filters_;    // per box
    std::vector<CellRange> ranges_;  // per box
    Table cells_;                    // the placed boxes but the crowd
    std::vector<int32_t> large_;
    std::vector<int32_t> placed_;  // boxes small enough for cells, ascending
    std::vector<int32_t> celled_;  // the placed boxes that are not in the crowd, ascending
    std::vector<int32_t> crowd_;   // ascending
    Filter crowdFilter_;
    std::vector<Kind> kinds_;  // scratch of chooseCrowd
    std::array<uint64_t, OCCUPIED_SIDE * OCCUPIED_SIDE / 64> occupied_{};
    mutable Table crowdCells_;  // the crowd in cells, for the queries
    mutable bool crowdCelled_ = false;
};

// --- Template members ---
//
// A pair that shares several cells is reported only in the cell holding the low corner of its
// common part: the larger of the two first cells on each axis.

template <class Visit>
void SpatialGrid::forEachPair(Visit&& visit) const {
    const std::vector<Entry>& entries = cells_.entries;
    const std::vector<uint32_t>& bucketStart = cells_.bucketStart;
    // Bucket by bucket, passing over the empty ones (with a crowd, nearly all are).
    const auto count = static_cast<uint32_t>(entries.size());
    for (uint32_t begin = 0; begin < count;) {
        const uint32_t end = bucketEnd(cells_, begin);
        for (uint32_t p = begin; p < end; ++p) {
            const Entry& e = entries[p];
            // Entries of a bucket are grouped by filter: a run of boxes that do not meet their
            // own kind is passed over at once.
            const bool pairsWithOwnKind = e.filter.pairsWith(e.filter);
            uint32_t q = p + 1;
            while (q < end) {
                const Entry& f = entries[q];
                if (!pairsWithOwnKind && f.filter == e.filter) {
                    q = f.runEnd;
                    continue;
                }
                ++q;
                if (f.x != e.x || f.z != e.z || !e.filter.pairsWith(f.filter)) continue;
                if (e.minX > f.maxX || f.minX > e.maxX || e.minZ > f.maxZ || f.minZ > e.maxZ) {
                    continue;
                }
                if (std::max(e.x0, f.x0) != e.x || std::max(e.z0, f.z0) != e.z) continue;
                if (!heightsOverlap(boxes_[static_cast<size_t>(e.box)],
                                    boxes_[static_cast<size_t>(f.box)])) {
                    continue;
                }
                visit(std::min(e.box, f.box), std::max(e.box, f.box));
            }
        }
        begin = end;
    }
    // Each crowd box against the others in the cells it covers; the crowd's own kind it does
    // not meet.
    for (const int32_t c : crowd_) {
        const Bounds& box = boxes_[static_cast<size_t>(c)];
        const CellRange& r = ranges_[static_cast<size_t>(c)];
        for (int32_t x = r.x0; x <= r.x1; ++x) {
            for (int32_t z = r.z0; z <= r.z1; ++z) {
                if (!mayBeOccupied(x, z)) continue;
                const uint32_t b = bucketOf(x, z, cells_.mask);
                for (uint32_t p = bucketStart[b]; p < bucketStart[b + 1]; ++p) {
                    const Entry& f = entries[p];
                    if (f.x != x || f.z != z || !crowdFilter_.pairsWith(f.filter)) continue;
                    if (box.min.x > f.maxX || f.minX > box.max.x || box.min.z > f.maxZ ||
                        f.minZ > box.max.z) {
                        continue;
                    }
                    if (std::max(r.x0, f.x0) != x || std::max(r.z0, f.z0) != z) continue;
                    if (!heightsOverlap(box, boxes_[static_cast<size_t>(f.box)])) continue;
                    visit(std::min(c, f.box), std::max(c, f.box));
                }
            }
        }
    }
    for (size_t k = 0; k < large_.size(); ++k) {
        const int32_t l = large_[k];
        const Bounds& boxL = boxes_[static_cast<size_t>(l)];
        const Filter& filterL = filters_[static_cast<size_t>(l)];
        for (const int32_t other : placed_) {
            if (filterL.pairsWith(filters_[static_cast<size_t>(other)]) &&
                boxL.overlaps(boxes_[static_cast<size_t>(other)])) {
                visit(l < other ? l : other, l < other ? other : l);
            }
        }
        for (size_t m = k + 1; m < large_.size(); ++m) {
            const int32_t other = large_[m];
            if (filterL.pairsWith(filters_[static_cast<size_t>(other)]) &&
                boxL.overlaps(boxes_[static_cast<size_t>(other)])) {
                visit(l < other ? l : other, l < other ? other : l);
            }
        }
    }
}

template <class Visit>
void SpatialGrid::visitCell(const Table& table, const CellRange& r, int32_t x, int32_t z,
                            const Bounds& query, Visit& visit) const {
    const uint32_t b = bucketOf(x, z, table.mask);
    for (uint32_t p = table.bucketStart[b]; p < table.bucketStart[b + 1]; ++p) {
        const Entry& e = table.entries[p];
        if (e.x != x || e.z != z) continue;
        if (std::max(r.x0, e.x0) != x || std::max(r.z0, e.z0) != z) continue;
        if (query.overlaps(boxes_[static_cast<size_t>(e.box)])) visit(e.box);
    }
}

template <class Visit>
void SpatialGrid::forEachOverlap(const Bounds& query, Visit&& visit) const {
    for (const int32_t l : large_) {
        if (query.overlaps(boxes_[static_cast<size_t>(l)])) visit(l);
    }
    const CellRange r = rangeOf(query);
    const int64_t cells = (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.z1} - r.z0 + 1);
    if (cells > static_cast<int64_t>(placed_.size()) || cells_.bucketStart.empty()) {
        // A query wider than the set: looking at every box is cheaper than every cell.
        for (const int32_t i : placed_) {
            if (query.overlaps(boxes_[static_cast<size_t>(i)])) visit(i);
        }
        return;
    }
    if (!crowdCelled_) {
        fill(crowdCells_, crowd_, 0);
        crowdCelled_ = true;
    }
    for (int32_t x = r.x0; x <= r.x1; ++x) {
        for (int32_t z = r.z0; z <= r.z1; ++z) {
            visitCell(cells_, r, x, z, query, visit);
            visitCell(crowdCells_, r, x, z, query, visit);
        }
    }
}

}  // namespace engine
