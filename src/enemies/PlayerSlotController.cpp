/*
 * Spreads attackers around the survivor by counting how many hold each slot. attachToSlot finds
 * the slot nearest to the enemy, looks for the emptiest one in a window around it and raises its
 * count; detachFromSlot lowers it again, so a caller must keep the returned index. Slot points are
 * computed on demand from the survivor's current position and a fixed table of directions.
 */
#include "enemies/PlayerSlotController.h"

#include <cmath>

namespace {

constexpr int WINDOW_BEFORE = 3;  // slots before the nearest one that the window starts at
constexpr int WINDOW_SIZE = 8;    // slots the window holds
constexpr float NO_SLOT_DISTANCE = 100000.0f;

// Unit offsets of the slots on the ground plane, computed once.
const std::array<engine::Vector3, PlayerSlotController::SLOT_COUNT>& slotDirections() {
    // A function-local static is initialised exactly once even if several threads arrive together,
    // which matters as enemies ask from worker threads.
    static const auto directions = [] {
        std::array<engine::Vector3, PlayerSlotController::SLOT_COUNT> d{};
        for (int i = 0; i < PlayerSlotController::SLOT_COUNT; ++i) {
            const float theta = 360.0f / static_cast<float>(PlayerSlotController::SLOT_COUNT) *
                                static_cast<float>(i) * engine::DEG2RAD;
            d[static_cast<size_t>(i)] = {std::sin(theta), 0.0f, std::cos(theta)};
        }
        return d;
    }();
    return directions;
}

bool isSlotIndex(int slotIndex) {
    return slotIndex >= 0 && slotIndex < PlayerSlotController::SLOT_COUNT;
}

}  // namespace

int PlayerSlotController::attachToSlot(const engine::Vector3& position) {
    const int chosen = getSuitableSlot(position);
    slot[static_cast<size_t>(chosen)] += 1;
    return chosen;
}

void PlayerSlotController::detachFromSlot(int slotIndex) {
    if (!isSlotIndex(slotIndex)) return;
    slot[static_cast<size_t>(slotIndex)] -= 1;
}

int PlayerSlotController::getSuitableSlot(const engine::Vector3& position) const {
    return getBestSlotAround(getNearestSlot(position));
}

int PlayerSlotController::getNearestSlot(const engine::Vector3& position) const {
    float bestDistance = NO_SLOT_DISTANCE;
    // Stays -1 if no slot is nearer than NO_SLOT_DISTANCE; getBestSlotAround still turns that into
    // a valid start, (-1 + 12 - 3) % 12 = 8.
    int best = -1;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const float d = engine::distance(position, getFirstLevelSlotPosition(i));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int PlayerSlotController::getBestSlotAround(int currentSlot) const {
    const int n = SLOT_COUNT;
    // Wraps the window's start into 0..11: for slot 1 it is (1 + 12 - 3) % 12 = 10, so the window
    // runs 10, 11, 0, 1, 2, 3, 4, 5.
    const int start = ((currentSlot + n - WINDOW_BEFORE) % n + n) % n;
    int best = start;
    for (int k = 1; k < WINDOW_SIZE; ++k) {
        const int j = (start + k) % n;
        // The strict comparison keeps the earlier slot on a tie, so on an empty ring an enemy
        // nearest to slot 5 gets slot 2.
        if (slot[static_cast<size_t>(j)] < slot[static_cast<size_t>(best)]) best = j;
    }
    return best;
}

engine::Vector3 PlayerSlotController::getFirstLevelSlotPosition(int slotIndex) const {
    return getSlotPosition(slotIndex, firstLevelSlotDistance);
}

engine::Vector3 PlayerSlotController::getSecondLevelSlotPosition(int slotIndex) const {
    return getSlotPosition(slotIndex, secondLevelSlotDistance);
}

engine::Vector3 PlayerSlotController::getSlotPosition(int slotIndex, float distance) const {
    // The remainder of a negative number is negative in C++, so 12 is added and the remainder
    // taken again: -1 becomes 11, and 13 becomes 1.
    const int i = ((slotIndex % SLOT_COUNT) + SLOT_COUNT) % SLOT_COUNT;
    return transform().positionReadOnly() + slotDirections()[static_cast<size_t>(i)] * distance;
}
