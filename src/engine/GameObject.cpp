/*
 * Implements the scene hierarchy: where objects stand, and which of them are active. A transform
 * stores local values and derives world values on demand, keeping them with bits that say which
 * are valid; each write clears the stale bits here and below. Activity flows down from parent to
 * child, calling the world for each component whose object changes state. Reparenting joins the
 * two: it moves the object between lists, drops the kept world values, restores the placement if
 * asked, and only then refreshes activity.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// --- Transform ---

GameObject* Transform::parent() const { return owner_->parent(); }

// The walk down is skipped when knownBelow_ shows that no descendant keeps such a value, so those
// bits must never claim too little. Children get `below` for both arguments, because what is stale
// under this transform is stale in them and under them alike.
void Transform::changed(uint8_t here, uint8_t below) {
    known_ &= static_cast<uint8_t>(~here);
    if ((knownBelow_ & below) == 0) return;
    for (const auto& child : owner_->children_)
        child->transform_.changed(below, below);
    knownBelow_ &= static_cast<uint8_t>(~below);
}

void Transform::remember(uint8_t known) const {
    known_ |= known;
    for (const GameObject* p = owner_->parent(); p != nullptr; p = p->parent()) {
        const Transform& t = p->transform_;
        // An ancestor that has the bits implies that those above it have them too, so the climb
        // can stop. With A over B over C, a position kept in C marks B and A; one kept later in a
        // sibling of C stops at B.
        if ((t.knownBelow_ & known) == known) break;
        t.knownBelow_ |= known;
    }
}

Vector3 Transform::position() const {
    if ((known_ & KNOWN_POSITION) == 0) {
        const GameObject* p = owner_->parent();
        worldPosition_ = p != nullptr ? p->transform().transformPoint(localPosition_) : localPosition_;
        remember(KNOWN_POSITION);
    }
    return worldPosition_;
}

void Transform::setPosition(const Vector3& worldPosition) {
    const GameObject* p = owner_->parent();
    if (p == nullptr) {
        localPosition_ = worldPosition;
        changed(KNOWN_POSITION, KNOWN_POSITION);
        return;
    }
    const Transform& parent = p->transform();
    localPosition_ = parent.inverseTransformPoint(worldPosition);
    // Must come before the world position is kept below, as it clears that very bit.
    changed(KNOWN_POSITION, KNOWN_POSITION);
    // Where every parent can be undone, the position asked for is where the object stands:
    // kept as it is, instead of worked out again from the local one with one more rounding.
    const Vector3 scale = parent.lossyScale();
    // On a flattened axis the request cannot be met: under a parent with x scale 0, the local x
    // becomes 0 whatever x was asked. The value is then left unknown, and the next read works out
    // the real place.
    if (std::abs(scale.x) >= MIN_INVERTIBLE_SCALE && std::abs(scale.y) >= MIN_INVERTIBLE_SCALE &&
        std::abs(scale.z) >= MIN_INVERTIBLE_SCALE) {
        worldPosition_ = worldPosition;
        remember(KNOWN_POSITION);
    }
}

Quaternion Transform::rotation() const {
    if ((known_ & KNOWN_ROTATION) == 0) {
        const GameObject* p = owner_->parent();
        worldRotation_ = p != nullptr ? turnedBy(p->transform().rotation()) : localRotation_;
        remember(KNOWN_ROTATION);
    }
    return worldRotation_;
}

Quaternion Transform::turnedBy(const Quaternion& parentRotation) const {
    return parentRotation == QUATERNION_IDENTITY ? localRotation_ : parentRotation * localRotation_;
}

void Transform::setRotation(const Quaternion& worldRotation) {
    const GameObject* p = owner_->parent();
    if (p == nullptr) {
        // Normalized so that rounding in repeated products does not build up into a rotation of
        // other than unit length.
        localRotation_ = glm::normalize(worldRotation);
        changed(KNOWN_ROTATION, KNOWN_POSITION | KNOWN_ROTATION);
        worldRotation_ = localRotation_;
    } else {
        const Quaternion parentRotation = p->transform().rotation();
        localRotation_ = glm::normalize(parentRotation == QUATERNION_IDENTITY
                                            ? worldRotation
                                            : glm::inverse(parentRotation) * worldRotation);
        changed(KNOWN_ROTATION, KNOWN_POSITION | KNOWN_ROTATION);
        // The parent's rotation is at hand: the world rotation as a later read would find it.
        worldRotation_ = turnedBy(parentRotation);
    }
    remember(KNOWN_ROTATION);
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // The position kept here survives the next call, since a transform's own rotation does not
    // enter its own position.
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::lossyScale() const {
    if ((known_ & KNOWN_SCALE) == 0) {
        const GameObject* p = owner_->parent();
        // Scales multiply axis by axis, with rotations left out: a parent's (2, 1, 1) over a local
        // (3, 1, 1) gives (6, 1, 1).
        worldScale_ = p != nullptr ? p->transform().lossyScale() * localScale_ : localScale_;
        remember(KNOWN_SCALE);
    }
    return worldScale_;
}

Vector3 Transform::positionReadOnly() const {
    if ((known_ & KNOWN_POSITION) != 0) return worldPosition_;
    const GameObject* p = owner_->parent();
    return p != nullptr ? p->transform().transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotationReadOnly() const {
    if ((known_ & KNOWN_ROTATION) != 0) return worldRotation_;
    const GameObject* p = owner_->parent();
    // Climbs through the read-only variant, so that no ancestor fills its kept values while other
    // threads read them.
    return p != nullptr ? turnedBy(p->transform().rotationReadOnly()) : localRotation_;
}

Vector3 Transform::lossyScaleReadOnly() const {
    if ((known_ & KNOWN_SCALE) != 0) return worldScale_;
    const GameObject* p = owner_->parent();
    return p != nullptr ? p->transform().lossyScaleReadOnly() * localScale_ : localScale_;
}

// Up the parents one after the other. Plain transforms (most groups and scene roots) skip the
// rotation and scale, whose identities would give the same values; a parent known to place
// nothing anywhere else ends the walk (an enemy's point is a step from the world's).
Vector3 Transform::transformPoint(const Vector3& local) const {
    Vector3 p = local;
    const Transform* t = this;
    while (true) {
        // Scale first, then rotation, then offset. With scale 2, no rotation and local position
        // (0, 3, 0), the point (1, 0, 0) becomes (2, 3, 0) in the parent's frame.
        p = t->isPlain() ? t->localPosition_ + p
                         : t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
        const GameObject* parent = t->owner_->parent();
        if (parent == nullptr) return p;
        t = &parent->transform();
        if (t->keepsIdentity()) return p;
    }
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    if (keepsIdentity()) return world;
    const GameObject* p = owner_->parent();
    // The outermost parent is undone first; then this transform's own steps are undone in reverse
    // order: offset, rotation, scale.
    const Vector3 inParent = p != nullptr ? p->transform().inverseTransformPoint(world) : world;
    if (isPlain()) return inParent - localPosition_;
    const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A flat axis gives 0 instead of a division by almost nothing: scale 2 yields 0.5, scale 0
    // yields 0.
    const auto safe = [](float s) { return std::abs(s) < MIN_INVERTIBLE_SCALE ? 0.0f : 1.0f / s; };
    return unrotated * Vector3{safe(localScale_.x), safe(localScale_.y), safe(localScale_.z)};
}

Matrix4 Transform::localToWorldMatrix() const {
    // Matrix products apply from right to left, so this is the same scale, rotation, offset order
    // as in transformPoint.
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    const GameObject* p = owner_->parent();
    return p != nullptr ? p->transform().localToWorldMatrix() * local : local;
}

void Transform::lookAt(const Vector3& target, const Vector3& up) {
    const Vector3 direction = target - position();
    // A target at the object's own position gives no direction, and the rotation stays as it was.
    if (!isZero(direction)) setRotation(lookRotation(direction, up));
}

// --- GameObject ---

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is kept because the world is told of both: the new one through the object, the
    // old one as an argument.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (inScene_ && !destroyed_) world_->tagChanged(*this, old);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside the scene only the own flag is stored, and no hooks run.
    if (!inScene_ || destroyed_) return;
    refreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroyed_;
    // Ends the walk where nothing changes: a child switched off by its own flag stays off when its
    // parent goes on, and its subtree is not visited.
    if (now == activeInHierarchy_) return;
    // Set before the callbacks, so that they see the new state and a nested call can tell that it
    // differs.
    activeInHierarchy_ = now;
    // Callbacks may add components or children: walk copies.
    const auto components = components_;
    for (const auto& c : components) {
        // The nested call has already dealt with the components and children for the newer state,
        // so going on would undo its work.
        if (activeInHierarchy_ != now) return;  // a callback changed it again
        if (now) {
            world_->activate(*c);
        } else {
            world_->deactivate(*c);
        }
    }
    const auto children = children_;
    for (const auto& child : children) {
        if (activeInHierarchy_ != now) return;
        // A callback may have moved the child elsewhere; its activity then follows its new parent.
        if (child->parent_ == this) child->refreshActive(now);
    }
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        // For "Body/Arm" the first round looks for "Body" and the second for "Arm" under it. The
        // first child of that name is taken, with no return to a later namesake if the rest of the
        // path fails.
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives null rather than the object itself.
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

void GameObject::removeChild(GameObject* child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const auto& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || destroyed_) return;
    // Without this check the hierarchy could close into a ring, and the loops that climb to a null
    // parent would not end.
    if (parent != nullptr && (parent == this || parent->isChildOf(*this))) {
        Log::write("GameObject - cannot move " + name_ + " under its own descendant");
        return;
    }
    if (parent != nullptr && (parent->template_ != template_ || parent->world_ != world_)) {
        Log::write("GameObject - cannot move " + name_ + " between a template and the scene");
        return;
    }
    if (parent == nullptr && template_) {
        Log::write("GameObject - a template's part cannot become a root of the scene");
        return;
    }
    // Read while the old parent still applies; after the move the same local values would give
    // another place.
    const Vector3 worldPosition = transform_.position();
    const Quaternion worldRotation = transform_.rotation();
    // Holds the object through the move, since the list it is erased from may have the last other
    // reference.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_ != nullptr) {
        parent_->removeChild(this);
    } else {
        auto& roots = world_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
    }
    parent_ = parent;
    // Clears the whole subtree's world values, so the new ancestors need no bits for it yet; reads
    // after the move set them again.
    transform_.changed();
    if (parent != nullptr) {
        parent->children_.push_back(self);
    } else {
        world_->roots_.push_back(self);
    }
    if (worldPositionStays) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
    }
    // Comes last because it may run hooks, which should find the object in its new list and place.
    if (inScene_) refreshActive(parent == nullptr || parent->activeInHierarchy_);
}

void GameObject::attach(std::shared_ptr<Component> component) {
    component->gameObject_ = shared_from_this();
    // Taken before the pointer is moved into the list, which leaves `component` empty.
    Component& c = *component;
    components_.push_back(std::move(component));
    // For an object outside the scene the component is only stored. In the scene it is registered
    // first and activated after, and only if the object is active.
    if (inScene_ && !destroyed_) {
        world_->registerComponent(c);
        if (activeInHierarchy_) world_->activate(c);
    }
}

}  // namespace engine
