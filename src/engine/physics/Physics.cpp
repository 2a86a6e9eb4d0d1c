/*
 * Advances bodies by one fixed step, pushes solids apart, reports new trigger contacts and answers
 * sphere queries. Colliders and bodies sit in arrays and are reached through the index kept in
 * their link. A step moves the bodies, rebuilds shapes and bounds, pairs them through the grid,
 * separates solids and then compares the trigger touches with those of the step before. The stages
 * hand their results on in shared arrays keyed by slot, so their order is fixed, and slots are
 * renumbered only as a step begins.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float MIN_MASS = 1e-6f;
// Bounds in the grid are grown by this much, so that push-outs up to it keep the pairs found.
constexpr float CONTACT_MARGIN = 0.05f;
constexpr int SEPARATION_PASSES = 2;
// Colliders ahead whose records the step's first loop fetches early.
constexpr size_t PREFETCH_AHEAD = 4;

// A null body means a static collider, which nothing here moves.
bool isDynamic(const Rigidbody* body) {
    return body != nullptr && !body->isKinematic;
}

}  // namespace

Physics::Physics(World& world) : world_(world) {}

// --- Registration ---

void Physics::addCollider(Collider& collider) {
    if (collider.link_.registered()) return;
    Proxy proxy;
    proxy.collider = &collider;
    // Ids come from one rising counter, shared with bodies. A collider that is disabled and
    // enabled again gets a new id, so its old touch keys no longer match and it can report an
    // entry again.
    proxy.id = nextId_++;
    collider.link_.system = this;
    collider.link_.index = static_cast<int32_t>(proxies_.size());
    collider.link_.id = proxy.id;
    proxies_.push_back(proxy);
}

// The collider must be registered, as its index is used unchecked. Its slot is emptied rather than
// erased, because the grid and other colliders' links still hold slot numbers; compact() closes
// the gap when the next step begins.
void Physics::removeCollider(Collider& collider) {
    Proxy& proxy = proxies_[static_cast<size_t>(collider.link_.index)];
    proxy.collider = nullptr;
    proxy.body = nullptr;
    ++removedColliders_;
    collider.link_.system = nullptr;
    collider.link_.index = -1;
    collider.link_.id = 0;
}

void Physics::addBody(Rigidbody& body) {
    if (body.link_.registered()) return;
    body.link_.system = this;
    body.link_.index = static_cast<int32_t>(bodies_.size());
    body.link_.id = nextId_++;
    bodies_.push_back(&body);
    // The new body may now be the nearest one for colliders on or below its object, so they look
    // theirs up again.
    markColliders(body.gameObject());
}

void Physics::removeBody(Rigidbody& body) {
    bodies_[static_cast<size_t>(body.link_.index)] = nullptr;
    ++removedBodies_;
    body.link_.system = nullptr;
    body.link_.index = -1;
    body.link_.id = 0;
    // Colliders that pointed at this body let go of it at once; the search for another one waits
    // until attachedBody() or the next step needs it.
    for (Proxy& proxy : proxies_) {
        if (proxy.body == &body) {
            proxy.body = nullptr;
            proxy.needsBody = true;
        }
    }
}

void Physics::markColliders(const GameObject& object) {
    for (const auto& component : object.components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (collider != nullptr && collider->link_.system == this) {
            proxies_[static_cast<size_t>(collider->link_.index)].needsBody = true;
        }
    }
    for (const auto& child : object.children())
        markColliders(*child);
}

// Climbs from the collider's own object through its parents, and the first body registered here
// wins. Unregistered bodies are passed over.
Rigidbody* Physics::findBody(const Collider& collider) const {
    for (const GameObject* o = &collider.gameObject(); o != nullptr; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->link_.system == this) return body;
        }
    }
    return nullptr;
}

Rigidbody* Physics::attachedBody(const Collider& collider) {
    Proxy& proxy = proxies_[static_cast<size_t>(collider.link_.index)];
    // Looked up on demand, so that a call between two steps already reflects bodies added or
    // removed since the last one.
    if (proxy.needsBody) {
        proxy.body = findBody(collider);
        proxy.needsBody = false;
    }
    return proxy.body;
}

// --- The step ---

void Physics::fixedStep(double dt) {
    compact();
    moveBodies(static_cast<float>(dt));
    refreshShapes();
    findCandidates();
    // Push-outs beyond the margin of the bounds can bring together pairs the first search did not
    // see, so the grid is built again before triggers are tested.
    if (separateSolids()) findCandidates();
    findTouches();
    findEntries();
    deliver();
}

void Physics::compact() {
    if (removedColliders_ > 0) {
        // Survivors slide down over the gaps and their links follow: with slots A, empty, C, the
        // kept count is 1 when C is reached, so C moves to slot 1. Keeping the order matters,
        // since sortTouches() relies on slots rising with ids.
        size_t kept = 0;
        for (Proxy& proxy : proxies_) {
            if (proxy.collider == nullptr) continue;
            proxy.collider->link_.index = static_cast<int32_t>(kept);
            proxies_[kept++] = proxy;
        }
        proxies_.resize(kept);
        removedColliders_ = 0;
    }
    if (removedBodies_ > 0) {
        size_t kept = 0;
        for (Rigidbody* body : bodies_) {
            if (body == nullptr) continue;
            body->link_.index = static_cast<int32_t>(kept);
            bodies_[kept++] = body;
        }
        bodies_.resize(kept);
        removedBodies_ = 0;
    }
}

void Physics::moveBodies(float step) {
    // Where every moving collider starts, before any body moves (bodies may nest); the
    // colliders whose body may have changed look it up first.
    for (Proxy& proxy : proxies_) {
        if (proxy.needsBody) {
            proxy.body = findBody(*proxy.collider);
            proxy.needsBody = false;
        }
        const Rigidbody* body = proxy.body;
        proxy.moving = body != nullptr && (body->pending_.hasPosition ||
                                           body->pending_.hasRotation || !isZero(body->velocity) ||
                                           (isDynamic(body) && !isZero(body->pending_.force)));
        if (proxy.moving) proxy.start = proxy.collider->worldCenter();
    }
    for (Rigidbody* body : bodies_) {
        Rigidbody::Pending& pending = body->pending_;
        // Force changes the velocity before the velocity changes the position: a force of 10 on a
        // mass of 2 over a step of 0.02 adds 0.1. The floor on the mass keeps zero from dividing
        // and a negative mass from reversing the force.
        if (isDynamic(body))
            body->velocity += pending.force / std::max(body->mass, MIN_MASS) * step;
        Transform& t = body->transform();
        // A requested position replaces the velocity's move for this step; the velocity itself is
        // left as it was.
        if (pending.hasPosition) {
            t.setPosition(pending.position);
        } else if (!isZero(body->velocity)) {
            t.setPosition(t.position() + body->velocity * step);
        }
        if (pending.hasRotation) t.setRotation(pending.rotation);
        pending.clear();
    }
}

void Physics::refreshShapes() {
    const size_t count = proxies_.size();
    // Sized before the work is shared out, because growing an array inside the loop could move it
    // while other threads write to it.
    bounds_.resize(count);
    filters_.resize(count);
    crowdable_.resize(count);
    // On every thread: the shapes read transforms without keeping anything in them, nothing
    // changes a transform meanwhile, and each collider writes only its own entries.
    const auto refresh = [this](size_t begin, size_t end, int) {
        for (size_t i = begin; i < end; ++i) {
            // The colliders and their objects lie apart in memory: those a few on are fetched
            // while this one is looked at.
            if (i + 2 * PREFETCH_AHEAD < end) {
                __builtin_prefetch(proxies_[i + 2 * PREFETCH_AHEAD].collider);
            }
            if (i + PREFETCH_AHEAD < end) {
                proxies_[i + PREFETCH_AHEAD].collider->gameObject().transform().prefetch();
            }
            refreshShape(i);
        }
    };
    world_.share(count, refresh);
}

void Physics::refreshShape(size_t i) {
    Proxy& proxy = proxies_[i];
    const Collider& collider = *proxy.collider;
    proxy.trigger = collider.isTrigger;
    // Static colliders never pair with each other.
    filters_[i] = {collider.layer, collider.collidesWith, proxy.body == nullptr};
    // Only triggers may be found after the other pairs: the push-outs go in grid order.
    crowdable_[i] = proxy.trigger ? 1 : 0;
    proxy.shape = collider.worldShape();
    // The travel of the shape's centre during this step, including any swing from its body's turn.
    // A collider not marked as moving gets zero and is tested where it now stands.
    proxy.motion = proxy.moving ? proxy.shape.center - proxy.start : Vector3(0.0f);
    refreshBounds(i);
}

void Physics::refreshBounds(size_t i) {
    const Proxy& proxy = proxies_[i];
    const Bounds end = proxy.shape.bounds();
    // Covers the path as well as the end, so that a fast collider is paired with what it passed.
    // Moving from x = 0 to x = 3 with a half width of 0.5, the end spans 2.5 to 3.5, the start
    // -0.5 to 0.5, and the merged box -0.5 to 3.5 before the margin.
    bounds_[i] = end.merged(end.moved(-proxy.motion)).grown(CONTACT_MARGIN);
}

void Physics::findCandidates() {
    grid_.build(bounds_, filters_, crowdable_);
    candidates_.clear();
    grid_.forEachPair([this](int32_t a, int32_t b) {
        const Proxy& pa = proxies_[static_cast<size_t>(a)];
        const Proxy& pb = proxies_[static_cast<size_t>(b)];
        // This also drops two static colliders, as both bodies are null.
        if (pa.body == pb.body) return;  // one body
        // A trigger on either side makes the pair report only. Two solids are kept when at least
        // one of them can be pushed.
        if (pa.trigger || pb.trigger) {
            candidates_.push_back({a, b, false});
        } else if (isDynamic(pa.body) || isDynamic(pb.body)) {
            candidates_.push_back({a, b, true});
        }
    });
}

// Adds up one push per body and leaves the transforms alone until the passes are done. Overlaps
// are measured with the pushes so far applied, so later pairs and the second pass see the earlier
// corrections. Returns true only if some body was pushed farther than CONTACT_MARGIN, which means
// the candidates must be found again.
bool Physics::separateSolids() {
    bool pushed = false;
    const auto offset = [](const Proxy& p) {
        return p.body ? p.body->pending_.push : Vector3(0.0f);
    };
    for (int pass = 0; pass < SEPARATION_PASSES; ++pass) {
        for (const Candidate& c : candidates_) {
            if (!c.solid) continue;
            const Proxy& pa = proxies_[static_cast<size_t>(c.a)];
            const Proxy& pb = proxies_[static_cast<size_t>(c.b)];
            const Vector3 push = pushOut(pa.shape.moved(offset(pa)), pb.shape.moved(offset(pb)));
            if (isZero(push)) continue;
            pushed = true;
            const bool dynamicA = isDynamic(pa.body);
            const bool dynamicB = isDynamic(pb.body);
            // The lighter body gives way more: with masses 1 and 3, the first takes 3 / (1 + 3) =
            // 0.75 of the push and the second 0.25 the other way. Against a static or kinematic
            // partner, the dynamic body takes it whole.
            float shareA = dynamicA ? 1.0f : 0.0f;
            if (dynamicA && dynamicB) {
                const float massA = std::max(pa.body->mass, MIN_MASS);
                const float massB = std::max(pb.body->mass, MIN_MASS);
                shareA = massB / (massA + massB);
            }
            if (dynamicA) pa.body->pending_.push += push * shareA;
            if (dynamicB) pb.body->pending_.push -= push * (1.0f - shareA);
        }
    }
    if (!pushed) return false;

    float largest = 0.0f;
    for (Rigidbody* body : bodies_) {
        Vector3& push = body->pending_.push;
        if (isZero(push)) continue;
        largest = std::max(largest, glm::length(push));
        Transform& t = body->transform();
        t.setPosition(t.position() + push);
        // Sliding along what pushed it: the velocity keeps only its part away from it.
        const Vector3 normal = normalizedOrZero(push);
        const float into = glm::dot(body->velocity, normal);
        // Pushed along +x with a velocity of (-2, 0, 1), the part going in is -2 and (0, 0, 1)
        // remains. A velocity already leading away is not touched.
        if (into < 0.0f) body->velocity -= normal * into;
    }
    // Shapes are shifted rather than rebuilt. Adding the push to the motion as well keeps the
    // start of the sweep, centre less motion, where it was.
    for (size_t i = 0; i < proxies_.size(); ++i) {
        Proxy& proxy = proxies_[i];
        if (proxy.body == nullptr || isZero(proxy.body->pending_.push)) continue;
        proxy.shape.center += proxy.body->pending_.push;
        proxy.motion += proxy.body->pending_.push;
        refreshBounds(i);
    }
    // Cleared only now, because the loop above still reads the pushes.
    for (Rigidbody* body : bodies_)
        body->pending_.push = Vector3(0.0f);
    return largest > CONTACT_MARGIN;
}

void Physics::findTouches() {
    touches_.clear();
    for (const Candidate& c : candidates_) {
        if (c.solid) continue;
        const Proxy& pa = proxies_[static_cast<size_t>(c.a)];
        const Proxy& pb = proxies_[static_cast<size_t>(c.b)];
        // Taking the difference of the two motions lets one moving shape be tested against a
        // standing one; colliders that move alike have no relative motion. A negative time stands
        // for no contact.
        const float time = firstContact(pa.shape, pa.motion - pb.motion, pb.shape);
        if (time < 0.0f) continue;
        touches_.push_back({{pa.id, pb.id}, c.a, time, pa.collider, pb.collider, pa.body, pb.body});
    }
}

void Physics::sortTouches() {
    // Proxies sit in enable order, as do their ids: a counting sort by the first collider, then
    // a sort of each collider's few partners, puts the touches in pair order in linear time.
    counts_.assign(proxies_.size() + 1, 0);
    for (const Touch& touch : touches_)
        ++counts_[static_cast<size_t>(touch.first) + 1];
    // Running sums turn the tallies into starting places. With three proxies and first colliders
    // 2, 0, 2, the tallies 0, 1, 0, 2 become 0, 1, 1, 3: collider 0 starts at place 0 and collider
    // 2 at place 1.
    for (size_t i = 1; i < counts_.size(); ++i)
        counts_[i] += counts_[i - 1];
    sorted_.resize(touches_.size());
    // Placing a touch advances its collider's starting place, so the next one with the same first
    // collider lands behind it.
    for (const Touch& touch : touches_)
        sorted_[counts_[static_cast<size_t>(touch.first)]++] = touch;
    touches_.swap(sorted_);
    const auto byKey = [](const Touch& x, const Touch& y) { return x.key < y.key; };
    size_t begin = 0;
    while (begin < touches_.size()) {
        size_t end = begin + 1;
        while (end < touches_.size() && touches_[end].first == touches_[begin].first)
            ++end;
        if (end - begin > 1) {
            std::sort(touches_.begin() + static_cast<std::ptrdiff_t>(begin),
                      touches_.begin() + static_cast<std::ptrdiff_t>(end), byKey);
        }
        begin = end;
    }
}

// Walks this step's touches and the previous keys side by side, which needs both in key order.
// With (1,2) and (1,5) before and (1,2) and (1,4) now, only (1,4) is an entry; a pair that stays
// in contact is not reported again.
void Physics::findEntries() {
    sortTouches();
    entries_.clear();
    size_t p = 0;
    for (const Touch& touch : touches_) {
        while (p < previous_.size() && previous_[p] < touch.key)
            ++p;
        if (p == previous_.size() || previous_[p] != touch.key) entries_.push_back(touch);
    }
    previous_.clear();
    for (const Touch& touch : touches_)
        previous_.push_back(touch.key);
    // Hooks run in order of contact time, and the key settles ties so that equal times still have
    // a definite order.
    std::sort(entries_.begin(), entries_.end(), [](const Touch& x, const Touch& y) {
        return x.time != y.time ? x.time < y.time : x.key < y.key;
    });
}

bool Physics::isCurrent(const Collider& collider, uint64_t id) const {
    return collider.link_.system == this && collider.link_.id == id;
}

void Physics::deliver() {
    for (const Touch& entry : entries_) {
        // An earlier hook may have disabled one of the two. Its link is then cleared, or carries a
        // new id if it was enabled again, and the pair is dropped.
        if (!isCurrent(*entry.a, entry.key.a) || !isCurrent(*entry.b, entry.key.b)) continue;
        notify(*entry.a, entry.bodyA, *entry.b);
        notify(*entry.b, entry.bodyB, *entry.a);
    }
}

void Physics::notify(Collider& self, Rigidbody* body, Collider& other) {
    const auto send = [&other](GameObject& object) {
        // Indexed: a hook may add components to the object while it runs.
        for (size_t i = 0; i < object.components().size(); ++i) {
            Component& component = *object.components()[i];
            if (component.isActiveAndEnabled()) component.onTriggerEnter(other);
        }
    };
    send(self.gameObject());
    // The body found with the touch hears of it too, if it is still registered. When it sits on
    // the collider's own object it is left out, or that object's components would be called twice.
    if (body != nullptr && body->link_.system == this &&
        &body->gameObject() != &self.gameObject()) {
        send(body->gameObject());
    }
}

// --- Queries ---

size_t Physics::overlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                              bool includeTriggers) {
    out.clear();
    found_.clear();
    const Shape query = Shape::sphere(center, radius);
    // Searches the grid and shapes as the last step left them: colliders enabled since are not
    // found yet, and those moved since are tested at their old place. Slots emptied since are
    // skipped.
    grid_.forEachOverlap(query.bounds(), [&](int32_t i) {
        const Proxy& proxy = proxies_[static_cast<size_t>(i)];
        if (proxy.collider == nullptr || (proxy.trigger && !includeTriggers)) return;
        // Shapes that just touch, at a separation of zero, count as overlapping.
        if (separation(query, proxy.shape) <= 0.0f) found_.push_back(i);
    });
    // Slots follow the order of enabling, so sorting them gives the caller that order whatever way
    // the grid was walked.
    std::sort(found_.begin(), found_.end());
    for (const int32_t i : found_)
        out.push_back(proxies_[static_cast<size_t>(i)].collider);
    return out.size();
}

}  // namespace engine
