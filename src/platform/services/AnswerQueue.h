#pragma once
// Answers waiting for the frame they are due in: the services queue their callbacks here and
// deliver them from their tick, so that nothing is answered inside the call that asked.

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::services {

class AnswerQueue {
  public:
    // Runs `answer` at a later tick: after `framesWithout` ticks have passed without it
    // (0: the next tick). Answers due in one tick run in the order they were queued.
    void after(int framesWithout, std::function<void()> answer);
    // Runs the answers due now. Answers queued meanwhile wait at least for the next tick.
    void tick();
    bool empty() const { return pending_.empty(); }

  private:
    struct Pending {
        std::uint64_t due;
        std::uint64_t order;
        std::function<void()> answer;
    };
    std::vector<Pending> pending_;
    std::uint64_t ticks_ = 0;
    std::uint64_t queued_ = 0;
};

}  // namespace platform::services
