/*
 * Owns the scene's objects and advances them frame by frame. Objects enter through createObject()
 * or instantiate(), which register their components in the hook lists and then activate them;
 * step() runs starts, fixed steps, updates, routines, systems and late updates in that order.
 * Destruction is deferred: destroy() only queues, and processDestroys() at the end of the step
 * runs the callbacks, drops dead components from the lists and then frees the trees. The hook
 * lists hold raw pointers, so they must be compacted before components are released. Updates that
 * can be done apart are shared with worker threads before the remaining ones run in list order.
 */
#include "engine/World.h"

#include <algorithm>

#include "engine/HugePages.h"
#include "engine/Log.h"
#include "engine/WorkerPool.h"

namespace engine {

namespace {
constexpr double TIME_TOLERANCE = 1e-9;
constexpr const char* UNTAGGED = "Untagged";
// Components ahead whose records a hook's loop fetches early.
constexpr size_t HOOK_PREFETCH_AHEAD = 4;
constexpr size_t CACHE_LINE = 64;  // bytes
}  // namespace

World::World(uint64_t seed) : random_(seed) { hugepages::adviseHeap(); }

World::~World() {
    // From here on destroy() returns at once, so callbacks cannot queue objects while the scene is
    // taken down.
    tearingDown_ = true;
    // Destroy the scene as a whole: callbacks run as for any destroy, routines end, and every
    // husk is released so nothing keeps another alive.
    while (!roots_.empty()) {
        // The roots are moved out before callbacks run, so an object created by a callback lands
        // in the now empty roots_ and is handled by the next round of the loop.
        std::vector<std::shared_ptr<GameObject>> roots;
        roots.swap(roots_);
        for (const auto& root : roots) markDestroyed(*root);
        compactLists();
        for (const auto& root : roots) releaseTree(*root);
    }
    for (const auto& t : templates_) releaseTree(*t);
    templates_.clear();
    for (auto& pending : destroys_) releaseTree(*pending.object);
    destroys_.clear();
    stepping_.clear();
    systems_.clear();
}

// --- Objects ---

GameObject* World::createObject(std::string name, GameObject* parent) {
    auto object = makePooled<GameObject>(this, std::move(name));
    GameObject* raw = object.get();
    // A child of a template becomes part of it: it is neither registered nor activated, so its
    // hooks do not run and tag searches do not see it.
    if (parent != nullptr && parent->template_) {
        object->template_ = true;
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
        return raw;
    }
    if (parent != nullptr && parent->destroyed_) {
        Log::write("World - " + raw->name_ + " created under a destroyed object");
    }
    if (parent != nullptr) {
        object->parent_ = parent;
        parent->children_.push_back(object);
    } else {
        roots_.push_back(object);
    }
    // Registration comes before activation, so code run by the activation can already find the
    // object by its tag.
    registerTree(*raw);
    raw->refreshActive(parent == nullptr || parent->activeInHierarchy_);
    return raw;
}

GameObject* World::createTemplate(std::string name) {
    auto object = makePooled<GameObject>(this, std::move(name));
    object->template_ = true;
    templates_.push_back(object);
    return object.get();
}

// Copies the tree without registering or activating anything; the caller does that once the copy
// is placed. The template mark is not carried over, so a copy of a template is an ordinary object.
// Each component holds a shared pointer back to its object, a cycle that releaseTree() later
// breaks.
std::shared_ptr<GameObject> World::cloneTree(const GameObject& original, GameObject* parent) {
    auto copy = makePooled<GameObject>(this, original.name_);
    copy->tag_ = original.tag_;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.localPosition_ = original.transform_.localPosition_;
    copy->transform_.localRotation_ = original.transform_.localRotation_;
    copy->transform_.localScale_ = original.transform_.localScale_;
    copy->parent_ = parent;
    for (const auto& component : original.components_) {
        std::shared_ptr<Component> c = component->cloneComponent();
        c->gameObject_ = copy;
        copy->components_.push_back(std::move(c));
    }
    copy->children_.reserve(original.children_.size());
    for (const auto& child : original.children_) {
        copy->children_.push_back(cloneTree(*child, copy.get()));
    }
    return copy;
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    return instantiate(original, original.transform_.localPosition_,
                       original.transform_.localRotation_, parent);
}

GameObject* World::instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, GameObject* parent) {
    if (parent != nullptr && parent->template_) {
        Log::write("World - instantiate under a template is not supported");
        parent = nullptr;
    }
    std::shared_ptr<GameObject> copy = cloneTree(original, parent);
    GameObject* raw = copy.get();
    if (parent != nullptr) {
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    // Placed after it is linked to its parent but before it is activated, so awake() already sees
    // the final position and rotation.
    raw->transform_.setPosition(position);
    raw->transform_.setRotation(rotation);
    registerTree(*raw);
    // Activation runs awake (and onEnable) of every active copied component, now.
    raw->refreshActive(parent == nullptr || parent->activeInHierarchy_);
    return raw;
}

// Registers an object's own components before those of its children, so within a new tree the
// parent's hooks run first.
void World::registerTree(GameObject& object) {
    object.inScene_ = true;
    ++objectCount_;
    if (object.tag_ != UNTAGGED) tagged_[object.tag_].push_back(&object);
    for (const auto& c : object.components_) registerComponent(*c);
    for (const auto& child : object.children_) registerTree(*child);
}

void World::registerComponent(Component& component) {
    const uint8_t mask = component.hookMask();
    if (mask & Component::HOOK_UPDATE) {
        component.apart_ = (mask & Component::HOOK_UPDATE_APART) != 0;
        // The place is the index the component is about to take in updates_: with 5 entries there,
        // it records 5 and the push below fills it. An apart hook without the update hook is
        // ignored.
        if (component.apart_) apartUpdates_.push_back({updates_.size(), component.byteSize()});
        updates_.push_back(&component);
    }
    if (mask & Component::HOOK_FIXED_UPDATE) fixedUpdates_.push_back(&component);
    if (mask & Component::HOOK_LATE_UPDATE) lateUpdates_.push_back(&component);
}

// Expects tag_ to hold the new tag already; the old one is passed in to find the list to leave.
void World::tagChanged(GameObject& object, const std::string& oldTag) {
    if (oldTag != UNTAGGED) {
        auto& list = tagged_[oldTag];
        list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    }
    if (object.tag_ != UNTAGGED) {
        // Keep creation order: objects re-tagged later still sort by when they were tagged.
        tagged_[object.tag_].push_back(&object);
    }
}

// Runs awake() once in a component's life, even if the component is disabled, and onEnable() each
// time it becomes active. start() is not called here but queued for runStarts().
void World::activate(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Checked after awake(), which may itself have disabled or destroyed the component or
    // deactivated its object.
    if (c.enabled_ && !c.enableCalled_ && c.gameObject_->activeInHierarchy_ && !c.destroyed_) {
        c.enableCalled_ = true;
        c.onEnable();
        if (!c.started_ && !c.startPending_) {
            c.startPending_ = true;
            starts_.push_back(&c);
        }
    }
}

// Calls onDisable() only to match an earlier onEnable(), clearing the flag first so that a nested
// call does not repeat it. Routines are stopped last, which also ends those started by
// onDisable().
void World::deactivate(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.onDisable();
    }
    routines_.stopAll(c);
}

GameObject* World::findWithTag(std::string_view tag) const {
    const auto it = tagged_.find(std::string(tag));
    if (it == tagged_.end()) return nullptr;
    // Inactive objects stay in the tag lists and are skipped here, so among active ones the
    // earliest tagged wins.
    for (GameObject* o : it->second) {
        if (o->activeInHierarchy_) return o;
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    const auto it = tagged_.find(std::string(tag));
    if (it == tagged_.end()) return out;
    for (GameObject* o : it->second) {
        if (o->activeInHierarchy_) out.push_back(o);
    }
    return out;
}

// For "Hud/Score/Text" it looks for a root named Hud and asks it for "Score/Text". Root names may
// repeat: when one lacks the rest of the path, the next root of that name is tried. Inactive roots
// count too.
GameObject* World::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name_ == rootName) {
            if (slash == std::string_view::npos) return root.get();
            if (GameObject* found = root->findChild(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

// --- Destruction ---

void World::destroy(GameObject* object, double delaySeconds) {
    if (object == nullptr || object->destroyed_ || tearingDown_) return;
    if (object->template_) {
        Log::write("World - templates are not destroyed: " + object->name_);
        return;
    }
    // A negative delay counts as zero, and even a zero delay only queues the object until
    // processDestroys().
    const double due = time() + std::max(0.0, delaySeconds);
    if (object->destroyPending_) {
        // A second destroy can only bring the time forward.
        for (auto& pending : destroys_) {
            // With a destroy pending for 5.0 s, a call at 3.0 s with a delay of 1 moves it to 4.0
            // s, while a delay of 4 changes nothing.
            if (pending.object.get() == object) pending.due = std::min(pending.due, due);
        }
        return;
    }
    object->destroyPending_ = true;
    destroys_.push_back({object->shared_from_this(), due});
}

// Runs the destroy callbacks for a tree, parent before children, but frees nothing. The components
// of an active object are all deactivated before the first onDestroy(), and a component that never
// awoke gets no onDestroy().
void World::markDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    if (object.activeInHierarchy_) {
        const auto components = object.components_;
        for (const auto& c : components) deactivate(*c);
    }
    for (const auto& c : object.components_) {
        if (c->awoken_ && !c->destroyed_) c->onDestroy();
        c->destroyed_ = true;
        // A second stop, for routines that onDestroy() started or that belong to an object already
        // inactive.
        routines_.stopAll(*c);
    }
    object.destroyed_ = true;
    object.activeInHierarchy_ = false;
    if (object.inScene_) {
        --objectCount_;
        if (object.tag_ != UNTAGGED) {
            auto& list = tagged_[object.tag_];
            list.erase(std::remove(list.begin(), list.end(), &object), list.end());
        }
    }
    for (const auto& entry : systems_) entry.system->objectDestroyed(object);
    const auto children = object.children_;
    for (const auto& child : children) markDestroyed(*child);
    // Dead components stay in the hook lists for now, so a loop walking them is not disturbed; the
    // lists are compacted later.
    listsDirty_ = true;
}

void World::destroyNow(GameObject& object) {
    // Keeps the object alive when its parent or the root list gives up its pointer; released_ then
    // holds it until the lists have been compacted.
    std::shared_ptr<GameObject> keep = object.shared_from_this();
    markDestroyed(object);
    if (object.parent_ != nullptr) {
        object.parent_->removeChild(&object);
        object.parent_ = nullptr;
        object.transform_.changed();
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), keep), roots_.end());
    }
    released_.push_back(std::move(keep));
}

void World::releaseTree(GameObject& object) {
    for (const auto& child : object.children_) {
        releaseTree(*child);
        // A child may outlive this tree if something else still shares it, so it must not keep a
        // pointer to a parent that may be gone.
        child->parent_ = nullptr;
        child->transform_.known_ = 0;
    }
    object.children_.clear();
    object.components_.clear();
}

void World::processDestroys() {
    // Destroy callbacks may destroy more objects: go on until nothing due is left.
    bool any = true;
    while (any) {
        any = false;
        for (size_t i = 0; i < destroys_.size();) {
            if (destroys_[i].due <= time_ + TIME_TOLERANCE) {
                // Taken out of the queue before its callbacks run, because they may call destroy()
                // and grow destroys_. The last entry fills the gap and is examined next at the
                // same index, so objects due together may not go in the order they were queued.
                std::shared_ptr<GameObject> object = std::move(destroys_[i].object);
                destroys_[i] = std::move(destroys_.back());
                destroys_.pop_back();
                object->destroyPending_ = false;
                if (!object->destroyed_) destroyNow(*object);
                any = true;
            } else {
                ++i;
            }
        }
    }
    // This must precede the release below, which can free components that the lists still point
    // to.
    if (listsDirty_) compactLists();
    for (const auto& object : released_) releaseTree(*object);
    released_.clear();
}

void World::compactLists() {
    const auto dead = [](const Component* c) { return c->destroyed_; };
    size_t kept = 0;
    // Rebuilt because removals shift the places: if updates_ holds A, a dead B and C, an apart C
    // moves from place 2 to place 1.
    apartUpdates_.clear();
    for (Component* c : updates_) {
        if (dead(c)) continue;
        if (c->apart_) apartUpdates_.push_back({kept, c->byteSize()});
        updates_[kept++] = c;
    }
    updates_.resize(kept);
    fixedUpdates_.erase(std::remove_if(fixedUpdates_.begin(), fixedUpdates_.end(), dead),
                        fixedUpdates_.end());
    lateUpdates_.erase(std::remove_if(lateUpdates_.begin(), lateUpdates_.end(), dead),
                       lateUpdates_.end());
    starts_.erase(std::remove_if(starts_.begin(), starts_.end(), dead), starts_.end());
    listsDirty_ = false;
}

// --- Frame loop ---

void World::runStarts() {
    // Starts may enable more components; those start in this pass too.
    for (size_t i = 0; i < starts_.size(); ++i) {
        Component* c = starts_[i];
        // Cleared before the check: a component that is inactive now leaves the queue without
        // starting, and activate() queues it again the next time it is enabled.
        c->startPending_ = false;
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->start();
        }
    }
    starts_.clear();
}

void World::runHook(std::vector<Component*>& list, Component::Hook hook) {
    const size_t count = list.size();  // components added now wait for their start
    // Updates done apart are passed over without looking at their components.
    const size_t apart = hook == Component::HOOK_UPDATE ? std::min(count, doneApart_.size()) : 0;
    // The flags follow the order of updates_, and a component added after runApart() has none, so
    // it counts as not done.
    const auto done = [this, apart](size_t i) { return i < apart && doneApart_[i] != 0; };
    for (size_t i = 0; i < count; ++i) {
        // Components lie apart in memory: those a few on, and their objects, are fetched
        // while this one runs.
        if (i + 2 * HOOK_PREFETCH_AHEAD < count && !done(i + 2 * HOOK_PREFETCH_AHEAD)) {
            __builtin_prefetch(list[i + 2 * HOOK_PREFETCH_AHEAD]);
        }
        if (i + HOOK_PREFETCH_AHEAD < count && !done(i + HOOK_PREFETCH_AHEAD)) {
            // Reaching the object means reading the component first. The component was therefore
            // fetched from 8 places ahead, and 4 iterations later its object can be found without
            // waiting on memory.
            const GameObject* object = list[i + HOOK_PREFETCH_AHEAD]->gameObject_.get();
            __builtin_prefetch(&object->activeInHierarchy_);
            object->transform_.prefetch();  // (most components read where their object stands)
        }
        if (done(i)) continue;
        Component* c = list[i];
        // Tested right before the call, since an earlier component in this pass may have disabled
        // or destroyed this one.
        if (!c->started_ || !c->enabled_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_) {
            continue;
        }
        switch (hook) {
            case Component::HOOK_UPDATE:
                c->update();
                break;
            case Component::HOOK_FIXED_UPDATE:
                c->fixedUpdate();
                break;
            case Component::HOOK_LATE_UPDATE:
                c->lateUpdate();
                break;
            case Component::HOOK_UPDATE_APART:
                break;
        }
    }
}

// Runs updateApart() for the components that offer it, possibly on several threads at once, so it
// must not depend on the order of components or write what another one uses. The flags it leaves
// tell runHook() whom to pass over.
void World::runApart() {
    doneApart_.assign(updates_.size(), 0);
    const size_t count = apartUpdates_.size();
    const auto each = [this, count](size_t begin, size_t end, int) {
        for (size_t k = begin; k < end; ++k) {
            if (k + 2 * HOOK_PREFETCH_AHEAD < count) {
                // The whole component: an enemy's controller reads fields all over its bytes.
                const Apart& ahead = apartUpdates_[k + 2 * HOOK_PREFETCH_AHEAD];
                const auto* bytes = reinterpret_cast<const char*>(updates_[ahead.place]);
                // One fetch per cache line: a component of 200 bytes takes four, at offsets 0, 64,
                // 128 and 192.
                for (size_t at = 0; at < ahead.bytes; at += CACHE_LINE)
                    __builtin_prefetch(bytes + at);
            }
            if (k + HOOK_PREFETCH_AHEAD < count) {
                const GameObject* object =
                    updates_[apartUpdates_[k + HOOK_PREFETCH_AHEAD].place]->gameObject_.get();
                __builtin_prefetch(&object->activeInHierarchy_);
                object->transform_.prefetch();
            }
            const size_t at = apartUpdates_[k].place;
            Component* c = updates_[at];
            if (!c->started_ || !c->enabled_ || c->destroyed_ ||
                !c->gameObject_->activeInHierarchy_) {
                continue;
            }
            // On false the flag stays 0, and runHook() calls the component's ordinary update() on
            // the main pass.
            doneApart_[at] = c->updateApart() ? 1 : 0;
        }
    };
    share(count, each);
}

// The pool is made on first need, so a world whose loops stay short starts no threads.
WorkerPool& World::workers() {
    if (!workers_) workers_ = std::make_unique<WorkerPool>(WorkerPool::defaultThreads());
    return *workers_;
}

// Returns only when the whole range is done, so the work may refer to the caller's locals. A loop
// of 255 items runs here as thread 0; one of 256 goes to the pool.
void World::share(size_t count, const std::function<void(size_t, size_t, int)>& work) {
    if (count < WorkerPool::MIN_SHARED_ITEMS) {
        if (count > 0) work(0, count, 0);
    } else {
        workers().run(count, work);
    }
}

// Hands the replaced pool to the caller, whose release of it joins the old threads. Null means
// there was nothing to replace: the size already fits, or no pool had been made yet. It must not
// be called while a shared loop runs.
std::unique_ptr<WorkerPool> World::resizeWorkers(int threads) {
    const int wanted = threads > 0 ? threads : WorkerPool::defaultThreads();
    if (workers_ && workers_->threads() == wanted) return nullptr;
    std::unique_ptr<WorkerPool> old = std::move(workers_);
    workers_ = std::make_unique<WorkerPool>(wanted);
    return old;
}

void World::restWorkers() {
    if (workers_) workers_->rest();
}

void World::addSystem(std::unique_ptr<EngineSystem> system, int order) {
    // Inserts before the first higher order, so systems of equal order keep the order they were
    // added in: a new 10 among 10 and 20 goes between them.
    const auto at = std::find_if(systems_.begin(), systems_.end(),
                                 [order](const SystemEntry& e) { return e.order > order; });
    systems_.insert(at, SystemEntry{order, std::move(system)});
    systemsChanged_ = true;
}

void World::step(double unscaledDeltaSeconds) {
    hugepages::adviseHeap();
    const double unscaled = std::max(0.0, unscaledDeltaSeconds);
    ++frame_;
    unscaledDeltaTime_ = unscaled;
    unscaledTime_ += unscaled;
    deltaTime_ = unscaled * timeScale_;
    time_ += deltaTime_;
    // Set before any component code runs, so that a wait begun in a start or an update carries
    // this frame's number and runFrame() leaves it for the next frame.
    routines_.frame_ = frame_;
    routines_.time_ = time_;
    if (systemsChanged_) {
        // Systems made during a frame join from the next one, so no list changes mid-walk.
        stepping_.clear();
        for (const SystemEntry& entry : systems_) stepping_.push_back(entry.system.get());
        systemsChanged_ = false;
    }

    runStarts();

    if (timeScale_ > 0.0) {
        // Counts the fixed steps due since time zero rather than adding up remainders: with 7 due
        // and 5 made, the loop runs twice. The tolerance keeps a time that rounding left just
        // below a step's boundary from losing that step.
        const auto due = static_cast<uint64_t>((time_ + TIME_TOLERANCE) / FIXED_DELTA_TIME);
        while (fixedSteps_ < due) {
            ++fixedSteps_;
            inFixedStep_ = true;
            // A seconds wait begun during a fixed step is measured from that step's time, not from
            // the frame's.
            routines_.time_ = fixedTime();
            runHook(fixedUpdates_, Component::HOOK_FIXED_UPDATE);
            for (EngineSystem* system : stepping_) system->fixedStep(FIXED_DELTA_TIME);
            routines_.runFixedStep();
            inFixedStep_ = false;
            // Components enabled during this step are started before the next one, so they take
            // part in it.
            runStarts();
        }
    }
    // Back to the frame's time after the fixed steps, for waits begun in the updates below.
    routines_.time_ = time_;

    runApart();
    runHook(updates_, Component::HOOK_UPDATE);
    routines_.runFrame(time_, frame_, timeScale_ > 0.0);
    for (EngineSystem* system : stepping_) system->frameStep(deltaTime_);
    runHook(lateUpdates_, Component::HOOK_LATE_UPDATE);
    // Last, so an object destroyed during the frame still gets its late update, and its memory is
    // freed only when no hook is running.
    processDestroys();
}

}  // namespace engine
