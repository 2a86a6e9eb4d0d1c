/*
 * Moves objects by keeping an entry per move and, each frame, turning its elapsed time into a
 * fraction, easing that and writing the position. Ending a move only zeroes its id; the entry
 * stays in the list until frameStep sweeps it, so the other methods skip zero ids. Completion
 * callbacks are gathered during the pass and called after the sweep.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

TweenId Tween::moveTo(GameObject& object, MoveTo move) {
    if (object.isDestroyed() || object.isTemplate()) {
        Log::write("Tween - a destroyed object or a template cannot move: " + object.name());
        return {};
    }
    // Leaves at most one live entry per object, which is what lets cancel(object) stop at its
    // first match.
    cancel(object);
    Entry e;
    e.id = nextId_++;
    e.object = &object;
    const Transform& t = object.transform();
    e.from = move.space == TweenSpace::LOCAL ? t.localPosition() : t.position();
    e.move = std::move(move);
    entries_.push_back(std::move(e));
    return TweenId{entries_.back().id};
}

bool Tween::cancel(TweenId id) {
    for (Entry& e : entries_) {
        // Without the zero check, an empty TweenId would match an entry that has ended but is not
        // yet swept.
        if (id.value != 0 && e.id == id.value) {
            e.id = 0;
            return true;
        }
    }
    return false;
}

bool Tween::cancel(const GameObject& object) {
    for (Entry& e : entries_) {
        if (e.id != 0 && e.object == &object) {
            e.id = 0;
            return true;
        }
    }
    return false;
}

bool Tween::isRunning(TweenId id) const {
    return id.value != 0 && std::any_of(entries_.begin(), entries_.end(),
                                        [id](const Entry& e) { return e.id == id.value; });
}

size_t Tween::count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
}

void Tween::objectDestroyed(GameObject& object) {
    // Entries hold a raw object pointer, so the move must end here, before frameStep could follow
    // it.
    cancel(object);
}

float Tween::runFraction(const Entry& e) {
    const double d = e.move.duration;
    switch (e.move.loop) {
        case TweenLoop::NONE:
            return static_cast<float>(std::min(e.elapsed / d, 1.0));
        case TweenLoop::LOOP:
            return static_cast<float>(std::fmod(e.elapsed, d) / d);
        case TweenLoop::PING_PONG: {
            // With a duration of 2, an elapsed time of 3 gives u = 1.5, so the fraction is 0.5 on
            // the way back.
            const double u = std::fmod(e.elapsed, 2.0 * d) / d;  // [0, 2)
            return static_cast<float>(u <= 1.0 ? u : 2.0 - u);
        }
    }
    return 1.0f;
}

void Tween::place(Entry& e, float fraction) {
    Transform& t = e.object->transform();
    const bool local = e.move.space == TweenSpace::LOCAL;
    // Starts from the current position, not from e.from, so that axes outside the mask are written
    // back unchanged.
    Vector3 p = local ? t.localPosition() : t.position();
    const Vector3 at = e.from + (e.move.target - e.from) * ease(e.move.ease, fraction);
    for (int axis = 0; axis < 3; ++axis) {
        if (e.move.axes & (1u << axis)) p[axis] = at[axis];
    }
    if (local) {
        t.setLocalPosition(p);
    } else {
        t.setPosition(p);
    }
}

void Tween::frameStep(double dt) {
    // Placing objects calls no game code, so the list is stable during the pass.
    for (Entry& e : entries_) {
        if (e.id == 0 || !e.object->activeInHierarchy()) continue;
        if (e.move.duration <= 0.0) {
            place(e, 1.0f);
        } else {
            e.elapsed += dt;
            place(e, runFraction(e));
            if (e.move.loop != TweenLoop::NONE || e.elapsed < e.move.duration) continue;
        }
        // The object already stands at its target here, since runFraction caps a move without loop
        // at 1.
        e.id = 0;
        if (e.move.onComplete) completions_.push_back(std::move(e.move.onComplete));
    }
    removeEnded();
    // Completions may start and cancel moves; none of that adds completions before next frame.
    for (const auto& complete : completions_)
        complete();
    completions_.clear();
}

void Tween::removeEnded() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id == 0; }),
        entries_.end());
}

}  // namespace engine
