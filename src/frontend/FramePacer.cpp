/*
 * Sleeps off what a frame leaves of the display's period.
 */
#include "frontend/FramePacer.h"

#include <algorithm>
#include <thread>

namespace frontend {

FramePacer::FramePacer(int refreshHz) : period_(1.0 / (refreshHz > 0 ? refreshHz : 60)) {}

double FramePacer::waitAfter(double frameSeconds) const {
    return std::clamp(period_ - frameSeconds, 0.0, period_);
}

void FramePacer::pace() {
    const auto now = std::chrono::steady_clock::now();
    const double wait = waitAfter(std::chrono::duration<double>(now - last_).count());
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // Read again after the sleep, so that the next frame's time does not include this wait.
    last_ = std::chrono::steady_clock::now();
}

}  // namespace frontend
