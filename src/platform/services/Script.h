#pragma once
// How the test doubles answer: a list of one-off answers per kind of call, taken in order,
// and a standing answer for calls that find none.

#include <deque>
#include <map>
#include <string>
#include <utility>

#include "platform/services/GameServices.h"

namespace platform::services {

enum class Answer {
    SUCCEED,  // the call works
    FAIL,     // the call fails with the scripted failure name
    NEVER,    // no answer ever comes
};

struct ScriptedAnswer {
    Answer answer = Answer::SUCCEED;
    int afterFrames = 0;  // ticks that pass before the answer (0: the next tick)
    std::string failure = std::string(ServiceFailure::NETWORK_ERROR);
};

template <class Call>
class Script {
  public:
    // The answer to the next call of that kind that finds no earlier one-off answer.
    void once(Call call, ScriptedAnswer answer) { once_[call].push_back(std::move(answer)); }
    // The answer to every call of that kind without a one-off answer (at first: succeed at
    // the next tick).
    void always(Call call, ScriptedAnswer answer) { always_[call] = std::move(answer); }
    // The answer for a call being made now.
    ScriptedAnswer take(Call call) {
        auto& queued = once_[call];
        if (!queued.empty()) {
            ScriptedAnswer next = std::move(queued.front());
            queued.pop_front();
            return next;
        }
        const auto standing = always_.find(call);
        return standing == always_.end() ? ScriptedAnswer{} : standing->second;
    }

  private:
    std::map<Call, std::deque<ScriptedAnswer>> once_;
    std::map<Call, ScriptedAnswer> always_;
};

}  // namespace platform::services
