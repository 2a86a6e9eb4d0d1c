#pragma once
// The scene and its frame loop: every live object, the templates, time, the random generator,
// the routines and the engine's systems (physics, navigation, animation, audio, tweens).
//
// One frame (step):
//   1. scaled time advances by the frame delta times the time scale;
//   2. start of new components;
//   3. fixed steps of 0.02 s until they have caught up with scaled time (none while the scale
//      is 0), each: fixedUpdate of all, the physics systems (moves, trigger-enter events),
//      routines waiting for the physics step;
//   4. start of components created meanwhile, update of all, routines waiting a frame or whose
//      seconds are over, the frame systems (navigation, animation, audio, tweens), lateUpdate;
//   5. deferred destruction of every object whose destroy time has come.
// Order among components is creation order. Deterministic for a seed and a series of deltas.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Routine.h"

namespace engine {

class WorkerPool;

// An engine service stepped by the frame loop. A system type T has a constructor T(World&), a
// static `ORDER` (lower runs first) and overrides the steps it needs.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void fixedStep(double dt) { (void)dt; }  // after fixedUpdate, each physics step
    virtual void frameStep(double dt) { (void)dt; }  // after update and routines, each frame
    // A scene object is being destroyed: drop anything that refers to it.
    virtual void objectDestroyed(GameObject& object) { (void)object; }
};

class World {
public:
    static constexpr double FIXED_DELTA_TIME = 0.02;  // seconds of scaled time per physics step

    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Objects ---
    // A new active object in the scene, under `parent` (null: a root).
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // A template: an inert object tree outside the scene, never updated, copied by instantiate.
    // Children made with createObject(name, templateObject) belong to the template.
    GameObject* createTemplate(std::string name);
    // Copies `original` (a template or a live object) with its components into the scene under
    // `parent`, at a world position and rotation. Every copied component's awake runs during
    // the copy (on active objects), before this returns.
    GameObject* instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, GameObject* parent = nullptr);
    // The same, keeping the original's local position and rotation.
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Destroys an object and its descendants at the end of the frame in which `delaySeconds` of
    // scaled time have passed (0: this frame).
    void destroy(GameObject* object, double delaySeconds = 0.0);

    // The first active object with the tag, in creation order; null when none.
    GameObject* findWithTag(std::string_view tag) const;
    // Every active object with the tag, in creation order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // A root object by name, or a path "root/child/..."; inactive ones too.
    GameObject* find(std::string_view path) const;
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    size_t objectCount() const { return objectCount_; }

    // --- Frame loop ---
    void step(double unscaledDeltaSeconds);

    // --- Time ---
    // Scaled time in seconds; inside a physics step, the time of that step.
    double time() const { return inFixedStep_ ? fixedTime() : time_; }
    // Scaled duration of this frame; inside a physics step, FIXED_DELTA_TIME.
    double deltaTime() const { return inFixedStep_ ? FIXED_DELTA_TIME : deltaTime_; }
    double fixedTime() const { return static_cast<double>(fixedSteps_) * FIXED_DELTA_TIME; }
    double unscaledTime() const { return unscaledTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }
    uint64_t frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixedStep_; }

    // --- Services ---
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    // Threads the systems share their loops over many items with (the crowd's passes, the
    // physics shapes), made on first use with WorkerPool::defaultThreads(). The navigation
    // sizes it from its crowd settings.
    WorkerPool& workers();
    // workers().run(count, work), but a loop of few items runs on the calling thread without
    // making the pool (a scene of few colliders, sources or enemies makes no threads).
    void share(size_t count, const std::function<void(size_t, size_t, int)>& work);
    // Replaces the pool with one of `threads` threads (0: the default) when its size differs,
    // and answers the old one, which the caller keeps while anything still holds it.
    std::unique_ptr<WorkerPool> resizeWorkers(int threads);
    // Sends the pool's threads to sleep until the next frame's loops, instead of waiting awake
    // for them: for a window's frame, whose drawing wants the cores.
    void restWorkers();

    // The world's system of type T, made on first use.
    template <class T>
    T& system();
    template <class T>
    T* findSystem() const;

private:
    friend class GameObject;
    friend class Component;

    std::shared_ptr<GameObject> cloneTree(const GameObject& original, GameObject* parent);
    void addRoot(std::shared_ptr<GameObject> object);
    void registerTree(GameObject& object);
    void registerComponent(Component& component);
    void activate(Component& component);
    void deactivate(Component& component);
    void runStarts();
    void runHook(std::vector<Component*>& list, Component::Hook hook);
    // Every runnable component's updateApart, on the pool's threads.
    void runApart();
    void processDestroys();
    void destroyNow(GameObject& object);
    void markDestroyed(GameObject& object);
    void releaseTree(GameObject& object);
    void compactLists();
    void addSystem(std::unique_ptr<EngineSystem> system, int order);
    void tagChanged(GameObject& object, const std::string& oldTag);

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::shared_ptr<GameObject>> templates_;
    std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
    std::vector<Component*> updates_, fixedUpdates_, lateUpdates_, starts_;
    // The components with an updateApart: their places in updates_ and their sizes (fetched
    // whole ahead of their turn); and by place in updates_, whether this frame's update of its
    // component is done (updateApart answered true).
    struct Apart {
        size_t place;
        size_t bytes;
    };
    std::vector<Apart> apartUpdates_;
    std::vector<uint8_t> doneApart_;
    struct PendingDestroy {
        std::shared_ptr<GameObject> object;
        double due;
    };
    std::vector<PendingDestroy> destroys_;
    std::vector<std::shared_ptr<GameObject>> released_;  // destroyed this frame, freed at its end
    struct SystemEntry {
        int order;
        std::unique_ptr<EngineSystem> system;
    };
    std::vector<SystemEntry> systems_;
    std::vector<EngineSystem*> stepping_;  // the systems this frame walks, in ORDER
    bool systemsChanged_ = false;
    RoutineScheduler routines_;
    Random random_;
    std::unique_ptr<WorkerPool> workers_;
    double time_ = 0.0, deltaTime_ = 0.0, unscaledTime_ = 0.0, unscaledDeltaTime_ = 0.0;
    double timeScale_ = 1.0;
    uint64_t fixedSteps_ = 0;
    uint64_t frame_ = 0;
    size_t objectCount_ = 0;
    bool inFixedStep_ = false;
    bool listsDirty_ = false;
    bool tearingDown_ = false;
};

template <class T>
T& World::system() {
    if (T* existing = findSystem<T>()) return *existing;
    auto made = std::make_unique<T>(*this);
    T* raw = made.get();
    addSystem(std::move(made), T::ORDER);
    return *raw;
}

template <class T>
T* World::findSystem() const {
    for (const SystemEntry& entry : systems_) {
        if (auto* found = dynamic_cast<T*>(entry.system.get())) return found;
    }
    return nullptr;
}

}  // namespace engine
