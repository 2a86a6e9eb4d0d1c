#pragma once
// Holds frames to the display's rate when swapping buffers does not wait for it (no vertical
// sync, as under a virtual X server): a screen that does not change would otherwise be redrawn
// as fast as the processors allow. With vertical sync the swap already takes a whole refresh,
// so nothing is added.

#include <chrono>

namespace frontend {

class FramePacer {
  public:
    // `refreshHz` of the display; 0 or less (unknown) counts as 60.
    explicit FramePacer(int refreshHz);

    double period() const { return period_; }
    // Seconds to wait after a frame that took `frameSeconds` since the previous one ended.
    double waitAfter(double frameSeconds) const;
    // Waits as waitAfter says for the frame that just ended, measured from the previous call.
    void pace();

  private:
    double period_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace frontend
