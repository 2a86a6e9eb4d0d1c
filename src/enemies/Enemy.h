#pragma once
// What every enemy kind answers to the scenarios and to the enemies that bred it.

class Enemy {
  public:
    virtual ~Enemy() = default;

    // True once this enemy is dead and every enemy it spawned or that depends on it counts as
    // dead too. Stays answerable after the enemy's scene object has been removed (keep the
    // component's shared_ptr): it then reflects the enemy's last state.
    virtual bool isAllRelatedEnemiesDead() const = 0;

  protected:
    Enemy() = default;
    Enemy(const Enemy&) = default;
    Enemy& operator=(const Enemy&) = default;
};
