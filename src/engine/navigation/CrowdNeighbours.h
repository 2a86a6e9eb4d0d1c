#pragma once
// The crowd's neighbour search as its lanes see it: the nearest members within a member's range,
// from the grid of the frame. Members sit in one cell by their centre; the grid's entries are
// sorted by cell, row by row, and the entries of a row's cells are consecutive. Routines for
// four and for eight lanes give the same neighbours, in the same order, to the bit.

#include <DetourCrowd.h>

#include <cstddef>

namespace engine::neighbours {

constexpr size_t WIDEST = 8;  // lanes: the screening arrays hold this many places past the end

struct Grid {
    // Each entry's screening fields, then WIDEST places past the last that are never kept
    // (an x of the largest float).
    const float* x;
    const float* y;
    const float* z;
    const float* height;
    const int* index;  // by entry: the member's index
    // By member index: the member's entry, if index[entry] is that member's (it may be a
    // place past the last entry, which no member's is).
    const int* entryOf;
    const int* cellStart;  // cell c holds entries [cellStart[c], cellStart[c + 1])
    float cellSize;
    float minX, minZ;
    int width, rows;
};

// The member of the grid looking for its neighbours.
struct Seeker {
    float x, y, z;
    float height;
    float range;  // not negative
    int index;
    // The neighbours the seeker's last search found (indices; none need still be members):
    // when a full list of them are still within the range, the nearest are no farther than the
    // farthest of them, and the search screens the others against that.
    const int* last = nullptr;
    int lastCount = 0;
};

// The indices of the nearest members within the seeker's range (by ground distance; heights
// nearer than half the two heights) into `out`, nearest first, as near ones by entry; answers how
// many (at most DT_CROWDAGENT_MAX_NEIGHBOURS). `out` may be the seeker's `last`.
using Search = int (*)(const Grid& grid, const Seeker& self, int* out);
int searchFour(const Grid& grid, const Seeker& self, int* out);
// For grids of at most EIGHT_LANE_ENTRIES entries (it keeps them as floats).
int searchEight(const Grid& grid, const Seeker& self, int* out);
constexpr size_t EIGHT_LANE_ENTRIES = size_t{1} << 24;

// The widest routine this processor runs for grids of up to `entries` entries.
Search widestSearch(size_t entries);

}  // namespace engine::neighbours
