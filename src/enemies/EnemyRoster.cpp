/*
 * Keeps two lists with constant-time removal, relying on each entry's rosterSlot_ matching its
 * index.
 */
#include "enemies/EnemyRoster.h"

#include "enemies/EnemyController.h"
#include "enemies/EnemyHubController.h"

template <class T>
void EnemyRoster::addTo(std::vector<T*>& list, T* entry) {
    entry->rosterSlot_ = list.size();
    list.push_back(entry);
}

template <class T>
void EnemyRoster::removeFrom(std::vector<T*>& list, T* entry) {
    const std::size_t slot = entry->rosterSlot_;
    // A stale slot fails this test, so removing an entry twice changes nothing.
    if (slot >= list.size() || list[slot] != entry) return;
    // Taking A out of [A, B, C] leaves [C, B] with C's slot set to 0.
    list[slot] = list.back();
    list[slot]->rosterSlot_ = slot;
    list.pop_back();
}

void EnemyRoster::add(EnemyController* enemy) { addTo(enemies_, enemy); }
void EnemyRoster::add(EnemyHubController* nest) { addTo(nests_, nest); }
void EnemyRoster::remove(EnemyController* enemy) { removeFrom(enemies_, enemy); }
void EnemyRoster::remove(EnemyHubController* nest) { removeFrom(nests_, nest); }
