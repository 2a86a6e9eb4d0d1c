#pragma once
// The neighbour search for any lane width L (Lanes.h) and list of the nearest found so far
// (List: insert(entry, squared distance), farthest(), copyTo(out, index by entry)). Included by
// the four-lane and the eight-lane units only.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/navigation/CrowdNeighbours.h"

namespace engine::neighbours {

constexpr float BOUND_MARGIN = 1e-3f;  // of a cell, around a cell's bounds

template <class L, class List>
int searchLanes(const Grid& g, const Seeker& self, int* out) {
    using V = typename L::V;
    constexpr int N = L::N;
    static_assert(static_cast<size_t>(N) <= WIDEST);
    const float range = self.range;
    const float inverse = 1.0f / g.cellSize;
    // (Truncating then clamping at 0 floors every value that matters here.)
    const auto cell = [inverse](float v, float min, int cells) {
        return static_cast<int>(
            std::clamp((v - min) * inverse, 0.0f, static_cast<float>(cells - 1)));
    };
    // Cell bounds are taken a little wide, for the rounding of the cells' own arithmetic.
    const float margin = g.cellSize * BOUND_MARGIN;
    // Nearer than the range where the last search's neighbours are still near enough to fill
    // the list. (Their distances round as the screening's below.)
    float limitSqr = range * range;
    bool bounded = false;
    if (self.lastCount == List::SIZE) {
        float farthest = 0.0f;
        int near = 0;
        for (; near < self.lastCount; ++near) {
            const int member = self.last[near];
            const auto at = static_cast<size_t>(g.entryOf[member]);
            if (g.index[at] != member) break;
            const float dx = self.x - g.x[at], dz = self.z - g.z[at];
            const float distSqr = dx * dx + dz * dz;
            if (distSqr > limitSqr ||
                std::abs(self.y - g.y[at]) >= (self.height + g.height[at]) * 0.5f)
                break;
            farthest = std::max(farthest, distSqr);
        }
        bounded = near == self.lastCount;
        if (bounded) limitSqr = farthest;
    }
    const float reach = (bounded ? std::sqrt(limitSqr) : range) + margin;
    const int z0 = cell(self.z - reach, g.minZ, g.rows);
    const int z1 = cell(self.z + reach, g.minZ, g.rows);
    const int ownRow = cell(self.z, g.minZ, g.rows);
    List nearest;
    // (The seeker finds itself once, at no distance: its lane is dropped by its entry.)
    const int selfEntry = g.entryOf[self.index];
    const V selfX = L::set1(self.x), selfY = L::set1(self.y), selfZ = L::set1(self.z);
    const V selfHeight = L::set1(self.height), half = L::set1(0.5f);
    const V signBit = L::set1(-0.0f);
    // Entries are screened a group at a time without branches (in a packed crowd about half of
    // them fall outside the range, unpredictably); the few kept are then inserted, and the
    // next group screened against the list's new farthest once it is full.
    // The agent's own row first, then outward, one row below and one above in turn: the list
    // fills with near members early, so fewer of the rest are inserted, and a row that lies
    // farther across than the last of a full list is left out.
    const int rows = 2 * std::max(ownRow - z0, z1 - ownRow) + 1;
    // Every row is searched as far along as the limit reaches: the cells to look at then do not
    // wait for the list (a span narrowed to its farthest would hang each row on the inserts
    // before it).
    const int x0 = cell(self.x - reach, g.minX, g.width);
    const int x1 = cell(self.x + reach, g.minX, g.width);
    for (int turn = 0; turn < rows; ++turn) {
        const int step = (turn + 1) / 2;
        const int cz = turn % 2 == 1 ? ownRow - step : ownRow + step;
        if (cz < z0 || cz > z1) continue;
        const float gap = cz < ownRow ? self.z - (g.minZ + static_cast<float>(cz + 1) * g.cellSize)
                                      : g.minZ + static_cast<float>(cz) * g.cellSize - self.z;
        const float across = gap - margin;
        if (across > 0.0f && across * across > std::min(limitSqr, nearest.farthest())) continue;
        // The cells of a row are consecutive in the sorted entries.
        const auto first = static_cast<size_t>(cz * g.width + x0);
        const int end = g.cellStart[first + static_cast<size_t>(x1 - x0) + 1];
        for (int k = g.cellStart[first]; k < end; k += N) {
            const auto at = static_cast<size_t>(k);
            const V within = L::set1(std::min(limitSqr, nearest.farthest()));
            const V dx = L::sub(selfX, L::loadu(&g.x[at]));
            const V dz = L::sub(selfZ, L::loadu(&g.z[at]));
            const V distSqr = L::add(L::mul(dx, dx), L::mul(dz, dz));
            const V rise = L::andnot(signBit, L::sub(selfY, L::loadu(&g.y[at])));
            const V tall = L::mul(L::add(selfHeight, L::loadu(&g.height[at])), half);
            const V keep = L::and_(L::le(distSqr, within), L::lt(rise, tall));
            // Lanes past the row, and the seeker's, are dropped.
            const auto selfLane = static_cast<unsigned>(selfEntry - k);
            const unsigned own = selfLane < static_cast<unsigned>(N) ? 1u << selfLane : 0u;
            unsigned bits =
                static_cast<unsigned>(L::mask(keep)) & ((1u << std::min(N, end - k)) - 1u) & ~own;
            if (bits == 0) continue;
            alignas(32) float lanes[N];
            L::store(lanes, distSqr);
            while (bits != 0) {
                const int lane = __builtin_ctz(bits);
                bits &= bits - 1;
                nearest.insert(k + lane, lanes[lane]);
            }
        }
    }
    return nearest.copyTo(out, g.index);
}

}  // namespace engine::neighbours
