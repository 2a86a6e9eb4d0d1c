#include "engine/animation/Animation.h"

#include "engine/animation/Animator.h"

namespace engine {

namespace {
// Animators ahead whose records the frame's loop fetches early.
constexpr size_t PREFETCH_AHEAD = 4;
}  // namespace

void Animation::add(Animator& animator) {
    if (animator.slot_ < animators_.size() && animators_[animator.slot_] == &animator) return;
    animator.slot_ = animators_.size();
    animators_.push_back(&animator);
    ++count_;
}

void Animation::remove(Animator& animator) {
    if (animator.slot_ >= animators_.size() || animators_[animator.slot_] != &animator) return;
    animators_[animator.slot_] = nullptr;
    animator.slot_ = static_cast<size_t>(-1);
    holes_ = true;
    --count_;
}

void Animation::frameStep(double dt) {
    // Animators enabled by an event during this pass start with the next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        // Animators lie apart in memory: those a few on, and their parameters, are fetched
        // while this one advances.
        if (i + 2 * PREFETCH_AHEAD < count) {
            if (const Animator* ahead = animators_[i + 2 * PREFETCH_AHEAD]) ahead->prefetchRecord();
        }
        if (i + PREFETCH_AHEAD < count) {
            if (const Animator* ahead = animators_[i + PREFETCH_AHEAD]) ahead->prefetchValues();
        }
        if (Animator* animator = animators_[i]) animator->advance(dt);
    }
    if (holes_) compact();
}

void Animation::compact() {
    size_t kept = 0;
    for (Animator* animator : animators_) {
        if (animator == nullptr) continue;
        animator->slot_ = kept;
        animators_[kept++] = animator;
    }
    animators_.resize(kept);
    holes_ = false;
}

}  // namespace engine
