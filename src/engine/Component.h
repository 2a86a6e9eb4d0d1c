#pragma once
// Components: the game's behaviour, attached to scene objects and called by the frame loop.
//
// Derive game components from ComponentT<Derived> (or ComponentT<Derived, Base> for a game base
// class), which gives the copy used by instantiate and tells the frame loop which hooks the
// class overrides, so objects without an update cost nothing per frame. Hooks are public.
//
// Hooks, in the order the engine calls them:
//   awake        creation step: once, when the object is first active in the scene, during
//                instantiate before the caller gets the copy back. Find references here.
//   onEnable     each time the component becomes active and enabled.
//   start        once, before the first fixedUpdate or update.
//   fixedUpdate  every physics step (0.02 s of scaled time; none while the time scale is 0).
//   update       every frame;  lateUpdate  every frame after routines and navigation.
//   onTriggerEnter  once per overlap with another collider, after the physics step.
//   onDisable    when it stops being active and enabled;  onDestroy  when its object is destroyed.
// Inside any hook or routine, game code may create objects, destroy them (deferred to the end
// of the frame), activate and deactivate them, and start or stop routines.
//
// Lifetime: the scene owns objects and their components. Game code that keeps a component
// across frames holds a std::shared_ptr (see sharedFrom), which keeps the C++ object readable
// after its scene object is gone; isDestroyed() tells. Back references between components of
// different objects use std::weak_ptr, so destroyed objects never keep each other alive.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Pooled.h"
#include "engine/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;

// (Every component starts a cache line: what the frame reads of one, its flags and its kind's
// first fields, then takes as few lines as it can, the same for every component of a kind.)
class alignas(64) Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component();

    // --- Hooks ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    // The frame's update() as it may run on the worker threads, for every component that has
    // one, before the update hooks: it may read what no update hook changes, and write only
    // state of the component's own that nothing else reads during the hooks. Answers true when
    // it did the whole update; false, having changed nothing, when update() must run in its
    // turn on the calling thread (to change what others share, or read what they write).
    virtual bool updateApart() { return false; }
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // --- State ---
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // --- Routines ---
    // Launches a routine owned by this component and runs it at once to its first wait.
    // Refused (empty handle, logged) while the object is inactive or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();
    size_t routineCount() const { return routines_.size(); }

    // --- Copying (instantiate) ---
    virtual std::shared_ptr<Component> cloneComponent() const = 0;
    virtual uint8_t hookMask() const = 0;
    // Bytes from the component's start that its updateApart reads, for the loop that fetches
    // them ahead: the whole component, unless its kind says fewer.
    virtual size_t byteSize() const = 0;

    // --- Type checks without RTTI ---
    // Whether this component is of the ComponentT class whose COMPONENT_TYPE_TAG is `tag`, or
    // of a class derived from it through ComponentT (see componentCast).
    virtual bool isOfType(const void* tag) const {
        (void)tag;
        return false;
    }

    enum Hook : uint8_t {
        HOOK_UPDATE = 1,
        HOOK_FIXED_UPDATE = 2,
        HOOK_LATE_UPDATE = 4,
        HOOK_UPDATE_APART = 8
    };

protected:
    Component() = default;
    // A copy takes the fields and the enabled flag, never the attachment.
    Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    // (The flags and the object first: the frame's loops over components read them, with the
    // table of the component's hooks, on the component's first line.)
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startPending_ = false;
    bool destroyed_ = false;
    bool apart_ = false;  // has an updateApart
    std::shared_ptr<GameObject> gameObject_;  // kept after destruction, so fields stay readable
    std::vector<RoutineTask*> routines_;
};

// A shared_ptr to a component the scene owns; null for null.
template <class T>
std::shared_ptr<T> sharedFrom(T* component) {
    if (component == nullptr) return nullptr;
    return std::static_pointer_cast<T>(
        static_cast<Component*>(component)->shared_from_this());
}

// One address per component class, standing for it in isOfType.
template <class T>
inline constexpr char COMPONENT_TYPE_TAG = 0;

template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using ComponentBase = Base;

    std::shared_ptr<Component> cloneComponent() const override {
        return makePooled<Derived>(static_cast<const Derived&>(*this));
    }

    uint8_t hookMask() const override {
        uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&Derived::update), void (Component::*)()>) {
            mask |= Component::HOOK_UPDATE;
        }
        if constexpr (!std::is_same_v<decltype(&Derived::fixedUpdate), void (Component::*)()>) {
            mask |= Component::HOOK_FIXED_UPDATE;
        }
        if constexpr (!std::is_same_v<decltype(&Derived::lateUpdate), void (Component::*)()>) {
            mask |= Component::HOOK_LATE_UPDATE;
        }
        if constexpr (!std::is_same_v<decltype(&Derived::updateApart), bool (Component::*)()>) {
            mask |= Component::HOOK_UPDATE_APART;
        }
        return mask;
    }

    size_t byteSize() const override { return sizeof(Derived); }

    bool isOfType(const void* tag) const override {
        return tag == &COMPONENT_TYPE_TAG<Derived> || Base::isOfType(tag);
    }

protected:
    using Base::Base;
};

// Whether T is a ComponentT class of its own (rather than a plain base or an interface).
template <class T, class = void>
struct IsComponentT : std::false_type {};
template <class T>
struct IsComponentT<T, std::void_t<typename T::ComponentBase>>
    : std::is_base_of<ComponentT<T, typename T::ComponentBase>, T> {};

// dynamic_cast<T*>(component), without RTTI for ComponentT classes: a virtual call and a few
// comparisons instead of the library's walk over type names (which getComponent pays for
// every component it passes over).
template <class T>
T* componentCast(Component* component) {
    if constexpr (IsComponentT<T>::value) {
        return component->isOfType(&COMPONENT_TYPE_TAG<T>) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

}  // namespace engine
