// The ring of attack slots: the nearest-slot scan, the eight-slot window with its tie rule, the
// slot points and the counts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

#include "enemies/PlayerSlotController.h"
#include "engine/World.h"

namespace {

using engine::Vector3;

// Puts the slot ring on a survivor in an otherwise empty world and calls it directly, without
// enemies or frames. Slot 0 lies toward +z and the twelve slots follow every 30 degrees toward +x.
// The tests write the counts straight into the ring and mostly take enemy positions from the
// ring's own slot points, which one test checks against plain coordinates.
class SlotRing : public ::testing::Test {
  protected:
    void SetUp() override {
        survivor = world.createObject("survivor");
        survivor->transform().setPosition(CENTER);
        ring = survivor->addComponent<PlayerSlotController>();
    }

    // Away from the origin, so that a slot point computed without the survivor's position shows up
    // as wrong.
    static constexpr Vector3 CENTER{10.0f, 0.0f, 20.0f};
    engine::World world;
    engine::GameObject* survivor = nullptr;
    PlayerSlotController* ring = nullptr;
};

TEST_F(SlotRing, ChoosesTheLeastCrowdedSlotOfTheWindowFirstMetFromThreeBefore) {
    struct Case {
        const char* what;
        std::array<int, 12> counts;
        int nearest;   // the enemy stands at this slot's inner point
        int expected;  // slot chosen
    };
    // The window runs from three before the nearest slot to four after it, modulo 12: nearest 1
    // gives 10, 11, 0, 1, 2, 3, 4, 5. A later slot wins only with a strictly lower count, so ties
    // go to the first one met.
    const Case cases[] = {
        {"all free, nearest 1: window 10..5, 10 first", {}, 1, 10},
        {"10 held: the next from the same side", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 1, 11},
        {"all free, straight ahead: window 9..4", {}, 0, 9},
        {"9, 10, 11 held: slot 0 itself", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, 0, 0},
        {"all equally held: first of the window", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 0, 9},
        {"four after is in the window", {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1}, 0, 4},
        {"five after is not", {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1}, 0, 9},
        {"four before is not", {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1}, 0, 9},
        {"window wraps forward from 11", {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 11, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces all counts, so the attachment made by the previous case leaves no trace.
        ring->slot = c.counts;
        const Vector3 enemy = ring->getFirstLevelSlotPosition(c.nearest);
        EXPECT_EQ(ring->getSuitableSlot(enemy), c.expected);
        EXPECT_EQ(ring->slot, c.counts) << "choosing changes no count";
        // Attaching makes the same choice as the query above, and then raises that one count.
        EXPECT_EQ(ring->attachToSlot(enemy), c.expected);
        std::array<int, 12> after = c.counts;
        after[static_cast<size_t>(c.expected)] += 1;
        EXPECT_EQ(ring->slot, after);
    }
}

TEST_F(SlotRing, NearestSlotIsByInnerPointWhateverTheCountsAndDistance) {
    // Uneven counts, to show that crowding plays no part in which slot is nearest.
    ring->slot = {5, 0, 9, 0, 3, 0, 0, 7, 0, 0, 1, 0};
    for (int i = 0; i < PlayerSlotController::SLOT_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ring->getNearestSlot(ring->getFirstLevelSlotPosition(i)), i);
        // 40 lies far outside the outer points at 15, and 1 below lies inside the inner points at
        // 5; only the direction matters.
        EXPECT_EQ(ring->getNearestSlot(ring->getSlotPosition(i, 40.0f)), i);
        EXPECT_EQ(ring->getNearestSlot(ring->getSlotPosition(i, 1.0f)), i);
    }
    // Either side of the border between slots 0 and 1 (15°).
    for (const auto& [degrees, expected] : {std::pair{14.5f, 0}, std::pair{15.5f, 1}}) {
        const float a = degrees * engine::DEG2RAD;
        // Points equally far from two inner points lie on a line through the centre, so the border
        // is the same angle at 30 units as at 5.
        EXPECT_EQ(ring->getNearestSlot(CENTER + Vector3{std::sin(a), 0, std::cos(a)} * 30.0f),
                  expected);
    }
}

TEST_F(SlotRing, SlotPointsLieAroundTheSurvivorAndFollowIt) {
    const float tolerance = 1e-4f;
    struct Case {
        int slot;
        float distance;
        Vector3 expected;
    };
    // Slot 1 at distance 10 stands 30 degrees from +z: x = 10 + 10 * sin 30 = 15 and z = 20 + 10 *
    // cos 30, about 28.66.
    const Case cases[] = {
        {0, 5.0f, {10, 0, 25}},
        {3, 15.0f, {25, 0, 20}},
        {6, 5.0f, {10, 0, 15}},
        {9, 15.0f, {-5, 0, 20}},
        {1, 10.0f, {15, 0, 20 + 10 * std::sqrt(3.0f) / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const Vector3 p = ring->getSlotPosition(c.slot, c.distance);
        EXPECT_NEAR(p.x, c.expected.x, tolerance);
        EXPECT_NEAR(p.y, c.expected.y, tolerance);
        EXPECT_NEAR(p.z, c.expected.z, tolerance);
    }
    EXPECT_NEAR(engine::distance(ring->getFirstLevelSlotPosition(4), CENTER), 5.0f, tolerance);
    EXPECT_NEAR(engine::distance(ring->getSecondLevelSlotPosition(4), CENTER), 15.0f, tolerance);

    // The ring moves with the survivor and does not turn with it.
    survivor->transform().setPosition({0, 0, 0});
    // If the ring turned too, slot 3 would leave the +x axis and miss the expected (15, 0).
    survivor->transform().setRotation(engine::angleAxis(90.0f, engine::VECTOR_UP));
    const Vector3 p = ring->getSecondLevelSlotPosition(3);
    EXPECT_NEAR(p.x, 15.0f, tolerance);
    EXPECT_NEAR(p.z, 0.0f, tolerance);
}

TEST_F(SlotRing, GivingBackASlotLowersItsCountByOne) {
    const Vector3 enemy = ring->getSecondLevelSlotPosition(7);
    // Nearest 7 opens the window at 4, so the first attachment takes slot 4; with that held, the
    // second takes 5.
    const int first = ring->attachToSlot(enemy);
    const int second = ring->attachToSlot(enemy);
    EXPECT_NE(first, second);
    ring->detachFromSlot(first);
    EXPECT_EQ(ring->slot[static_cast<size_t>(first)], 0);
    EXPECT_EQ(ring->slot[static_cast<size_t>(second)], 1);
    ring->detachFromSlot(second);
    EXPECT_EQ(ring->slot, (std::array<int, 12>{}));
    // An index that attachToSlot never returns changes nothing.
    ring->detachFromSlot(-1);
    // One past the last slot, as -1 is one before the first: neither may be used as an index into
    // the counts.
    ring->detachFromSlot(12);
    EXPECT_EQ(ring->slot, (std::array<int, 12>{}));
}

}  // namespace
