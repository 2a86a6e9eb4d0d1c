#pragma once
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a transform and
// ordered components. Objects are made by World (createObject, createTemplate, instantiate)
// and owned by it; game code refers to them by raw pointer within a frame and keeps a
// component's shared_ptr across frames.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale relative to the parent; world values are derived on demand and
// kept until this transform or one above it changes (an enemy's position is read several times
// a frame and written once).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    // --- Local (relative to the parent) ---
    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p) {
        localPosition_ = p;
        changed(KNOWN_POSITION, KNOWN_POSITION);
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        changed(KNOWN_ROTATION, KNOWN_POSITION | KNOWN_ROTATION);
    }
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) {
        localScale_ = s;
        changed(KNOWN_SCALE, KNOWN_POSITION | KNOWN_SCALE);
    }
    Vector3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(fromEuler(degrees)); }

    // --- World ---
    Vector3 position() const;
    void setPosition(const Vector3& worldPosition);
    Quaternion rotation() const;
    void setRotation(const Quaternion& worldRotation);
    Vector3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vector3& degrees) { setRotation(fromEuler(degrees)); }
    Vector3 lossyScale() const;
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);
    // The same world values, worked out where not known without keeping them anywhere: for
    // loops that read many transforms on several threads at once while none changes.
    Vector3 positionReadOnly() const;
    Quaternion rotationReadOnly() const;
    Vector3 lossyScaleReadOnly() const;

    Vector3 forward() const { return rotation() * VECTOR_FORWARD; }
    Vector3 right() const { return rotation() * VECTOR_RIGHT; }
    Vector3 up() const { return rotation() * VECTOR_UP; }

    // Local point or direction to world, and back.
    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;
    Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }
    Matrix4 localToWorldMatrix() const;

    void translate(const Vector3& worldDelta) { setPosition(position() + worldDelta); }
    // Turns so that forward points at `target` (keeping up as close to +y as possible).
    void lookAt(const Vector3& target, const Vector3& up = VECTOR_UP);

    GameObject& gameObject() const { return *owner_; }
    GameObject* parent() const;
    // Starts fetching the transform into the cache, for a loop that reads it soon.
    void prefetch() const {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + sizeof(Transform) - 1);
    }

private:
    friend class GameObject;
    friend class World;
    // Scales nearer zero than this are taken as flat: a point cannot be brought back from them.
    static constexpr float MIN_INVERTIBLE_SCALE = 1e-12f;
    // The world rotation under a parent turned by `parentRotation`.
    Quaternion turnedBy(const Quaternion& parentRotation) const;
    bool isPlain() const {  // no rotation, unit scale
        return localRotation_ == QUATERNION_IDENTITY && localScale_ == Vector3{1.0f};
    }
    // Whether the world values kept say this transform places nothing anywhere else (a scene
    // root or a group under it, at the origin): a point in its frame is then the world point.
    bool keepsIdentity() const {
        return known_ == KNOWN_ALL && worldPosition_ == Vector3{0.0f} &&
               worldRotation_ == QUATERNION_IDENTITY && worldScale_ == Vector3{1.0f};
    }
    enum Known : uint8_t {
        KNOWN_POSITION = 1,
        KNOWN_ROTATION = 2,
        KNOWN_SCALE = 4,
        KNOWN_ALL = KNOWN_POSITION | KNOWN_ROTATION | KNOWN_SCALE
    };
    // Forgets the world values a change makes stale: `here` of this transform's own, `below` of
    // every descendant's. Called on every change of a local value (a transform's own position
    // does not depend on its own rotation or scale; its descendants' do) or of the parent.
    // Subtrees where no descendant keeps such a value are not walked.
    void changed(uint8_t here = KNOWN_ALL, uint8_t below = KNOWN_ALL);
    // Keeps a world value just computed, and tells the ancestors that one below them keeps it.
    void remember(uint8_t known) const;
    // (What every frame reads of a moving object, its world values, where they are known and
    // the way to its parent, comes first: one cache line where the transform starts on one.)
    mutable uint8_t known_ = 0;
    // The world values that descendants may keep: at least every one some descendant keeps (an
    // enemy moves every frame; most of its model's parts never have their world values asked).
    mutable uint8_t knownBelow_ = 0;
    // The world values as last computed, each valid while its bit of known_ is set.
    mutable Vector3 worldPosition_{0.0f};
    mutable Quaternion worldRotation_ = QUATERNION_IDENTITY;
    mutable Vector3 worldScale_{1.0f};
    Vector3 localPosition_{0.0f};
    GameObject* owner_;
    Quaternion localRotation_ = QUATERNION_IDENTITY;
    Vector3 localScale_{1.0f};
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(World* world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // --- Identity ---
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // --- Activation ---
    bool activeSelf() const { return activeSelf_; }
    // Own flag and every ancestor's; always false for templates and destroyed objects.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- Hierarchy ---
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const { return children_[index].get(); }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'; null when none.
    GameObject* findChild(std::string_view path) const;
    // Moves under `parent` (null: a root of the scene). With worldPositionStays the world
    // position and rotation are kept, else the local ones.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    bool isChildOf(const GameObject& ancestor) const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // --- Components ---
    template <class T, class... Args>
    T* addComponent(Args&&... args);

    template <class T>
    T* getComponent() const;
    template <class T>
    void getComponents(std::vector<T*>& out) const;
    // On this object or its nearest ancestor that has one.
    template <class T>
    T* getComponentInParent() const;
    // On this object or a descendant, depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // --- State ---
    World* world() const { return world_; }
    bool isTemplate() const { return template_; }
    bool isDestroyed() const { return destroyed_; }

private:
    friend class World;
    friend class Transform;
    void attach(std::shared_ptr<Component> component);
    void refreshActive(bool parentActive);
    void removeChild(GameObject* child);

    World* world_;
    std::string name_;
    // On a cache line of its own, with the parent and children (which moving it reads) right
    // after it.
    alignas(64) Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::string tag_ = "Untagged";
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool inScene_ = false;  // registered with the world's lists
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

// --- Template members ---

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = makePooled<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component));
    return raw;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* found = componentCast<T>(c.get())) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* found = componentCast<T>(c.get())) out.push_back(found);
    }
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (T* found = o->getComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
    if (!includeInactive && template_ && !activeSelf_) return nullptr;
    if (T* found = getComponent<T>()) return found;
    for (const auto& child : children_) {
        if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return;
    if (!includeInactive && template_ && !activeSelf_) return;
    getComponents<T>(out);
    for (const auto& child : children_) child->getComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
