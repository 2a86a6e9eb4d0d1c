#pragma once
// The ring of attack slots around the survivor. The circle about the survivor is split into 12
// equal slots; each counts the enemies that have chosen it. An approaching enemy takes the least
// crowded slot near its own side, walks to the slot's outer point, then to its inner point, and
// gives the slot back when it comes close enough to attack directly or dies, so that a crowd
// closes in from several directions instead of queuing on one path.
//
// Slot i lies at 30° × i about the vertical axis, from +z toward +x: slot 0 along +z, 3 along
// +x, 6 along -z, 9 along -x. The points move with the survivor; the ring never turns.

#include <array>

#include "engine/World.h"

class PlayerSlotController : public engine::ComponentT<PlayerSlotController> {
  public:
    static constexpr int SLOT_COUNT = 12;
    static constexpr float firstLevelSlotDistance = 5.0f;    // inner ring radius, world units
    static constexpr float secondLevelSlotDistance = 15.0f;  // outer ring radius, world units

    // --- Fields ---
    std::array<int, SLOT_COUNT> slot{};  // enemies holding each slot; all 0 at creation

    // --- Holding slots ---
    // Chooses a slot for an enemy at `position` (getSuitableSlot), counts it and returns it.
    int attachToSlot(const engine::Vector3& position);
    // Gives back a slot attachToSlot returned; indices outside 0..11 are ignored.
    void detachFromSlot(int slotIndex);

    // --- Choosing (counts unchanged) ---
    // The least crowded slot in the window about the slot nearest to `position`.
    int getSuitableSlot(const engine::Vector3& position) const;
    // The slot whose inner point is nearest to `position` (3D); ties go to the lower index.
    int getNearestSlot(const engine::Vector3& position) const;
    // The least crowded of the eight slots from three before `currentSlot` to four after it;
    // among equal counts the first met from three before wins.
    int getBestSlotAround(int currentSlot) const;

    // --- Geometry ---
    // (Read without keeping world values: enemies ask from the worker threads.)
    engine::Vector3 getFirstLevelSlotPosition(int slotIndex) const;
    engine::Vector3 getSecondLevelSlotPosition(int slotIndex) const;
    // The survivor's position plus (distance × sin θ, 0, distance × cos θ), θ = 30° × slotIndex.
    engine::Vector3 getSlotPosition(int slotIndex, float distance) const;
};
