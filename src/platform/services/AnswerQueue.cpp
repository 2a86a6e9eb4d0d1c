/*
 * Counts ticks and holds callbacks until theirs comes.
 */
#include "platform/services/AnswerQueue.h"

#include <algorithm>
#include <utility>

namespace platform::services {

void AnswerQueue::after(int framesWithout, std::function<void()> answer) {
    const std::uint64_t wait = framesWithout > 0 ? static_cast<std::uint64_t>(framesWithout) : 0;
    // Queued at tick 5 with a wait of 2, an answer is due at tick 8.
    pending_.push_back({ticks_ + 1 + wait, queued_++, std::move(answer)});
}

void AnswerQueue::tick() {
    ++ticks_;
    // Due answers leave pending_ before the first one runs, because an answer may call after and
    // so change that vector.
    std::vector<Pending> due;
    auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [this](const Pending& p) { return p.due > ticks_; });
    std::move(notDue, pending_.end(), std::back_inserter(due));
    pending_.erase(notDue, pending_.end());
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.order < b.order; });
    for (Pending& p : due)
        p.answer();
}

}  // namespace platform::services
