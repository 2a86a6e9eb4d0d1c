// Frames are held to the display's rate only when they come faster than it.
#include <gtest/gtest.h>

#include "frontend/FramePacer.h"

using frontend::FramePacer;

TEST(FramePacer, WaitsOnlyForTheRestOfARefresh) {
    const FramePacer pacer(50);  // 20 ms a refresh
    const struct {
        double frame, wait;
    } cases[] = {
        {0.0, 0.020},    // nothing to draw: a whole refresh
        {0.005, 0.015},  // a quick frame waits for the rest
        {0.020, 0.0},    // a swap that waited for the display adds nothing
        {0.045, 0.0},    // a slow frame is never held longer
        {-1.0, 0.020},   // a clock that went back waits no more than one refresh
    };
    for (const auto& c : cases)
        EXPECT_NEAR(pacer.waitAfter(c.frame), c.wait, 1e-9) << "frame of " << c.frame << " s";
}

TEST(FramePacer, AnUnknownRefreshRateCountsAsSixty) {
    EXPECT_NEAR(FramePacer(0).period(), 1.0 / 60.0, 1e-12);
    EXPECT_NEAR(FramePacer(-5).period(), 1.0 / 60.0, 1e-12);
    EXPECT_NEAR(FramePacer(144).period(), 1.0 / 144.0, 1e-12);
}
