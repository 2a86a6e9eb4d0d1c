#pragma once
// The listeners of one widget event (a click, a value change, a drag start), called in the order
// they were added. A widget copied from a template takes its listeners along, like its other
// fields; bind listeners that refer to the copy after the copy is made.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void addListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Calls every listener. Listeners may add or remove listeners; the change applies from the
    // next invoke on.
    void invoke(Args... args) const {
        const std::vector<Listener> listeners = listeners_;
        for (const Listener& listener : listeners)
            listener(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
