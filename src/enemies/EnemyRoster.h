#pragma once
// The world's live enemies and nests, kept as they are switched on and off, so that what looks
// over them every frame (the radar) reads two short lists instead of searching the components
// of every object on the playfield.

#include <cstddef>
#include <vector>

#include "engine/World.h"

class EnemyController;
class EnemyHubController;

class EnemyRoster : public engine::EngineSystem {
  public:
    static constexpr int ORDER = 900;  // it has no step of its own

    explicit EnemyRoster(engine::World&) {}

    void add(EnemyController* enemy);
    void add(EnemyHubController* nest);
    void remove(EnemyController* enemy);
    void remove(EnemyHubController* nest);

    // Switched-on enemies (mutants included) and nests, in the order they came on; an entry
    // that goes off takes the place of the last.
    const std::vector<EnemyController*>& enemies() const { return enemies_; }
    const std::vector<EnemyHubController*>& nests() const { return nests_; }

  private:
    // Each entry knows its place in its list, so taking it out is one move.
    template <class T>
    static void addTo(std::vector<T*>& list, T* entry);
    template <class T>
    static void removeFrom(std::vector<T*>& list, T* entry);

    std::vector<EnemyController*> enemies_;
    std::vector<EnemyHubController*> nests_;
};
