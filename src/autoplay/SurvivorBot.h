#pragma once
// A fair player for autoplay: it sees the playfield, keeps away from enemies, aims at the
// nearest one, fires, reloads when the magazine is empty and walks over pickups, using only
// the two joysticks and the reload button. In a mission it also shoots first, of the enemies
// about to bite, the one whose bite costs most for the hit points it takes to stop it, and
// changes weapons only for a better one.

#include <vector>

#include "content/GameContent.h"
#include "engine/World.h"
#include "engine/ui/ScrollRectFinger.h"

namespace engine {
class EventSystem;
}

namespace autoplay {

// What the bot saw in its last look at the playfield.
struct PlayfieldCensus {
    int enemies = 0;  // live enemies, nests not counted
    int nests = 0;    // live nests
};

class SurvivorBot {
  public:
    static constexpr int64_t MOVE_FINGER = 101;
    static constexpr int64_t AIM_FINGER = 102;

    SurvivorBot(engine::World& world, const content::GameContent& game);

    // One frame's decisions, made before the frame is stepped.
    void play();
    // The campaign's ways, off in survival: walk toward a nest out of range when no enemy is
    // near, wander when nothing calls, and fire ahead when nothing is in sight (a tutorial's
    // firing step has nothing to shoot at).
    void setCampaignPlay(bool on) { campaign_ = on; }
    // A survivor that takes no damage goes for the nests whatever is around it.
    void setFearless(bool on) { fearless_ = on; }
    // Lifts both fingers.
    void rest();

    const PlayfieldCensus& census() const { return census_; }

  private:
    engine::World* world_;
    const content::GameContent* game_;
    engine::EventSystem* events_;
    engine::ScrollRectFinger move_{MOVE_FINGER};
    engine::ScrollRectFinger aim_{AIM_FINGER};
    PlayfieldCensus census_;
    std::vector<engine::Vector2> threats_;      // enemies near enough to weigh, this frame
    std::vector<engine::Vector2> boxesToShun_;  // ammo boxes of no better weapon, this frame
    engine::Vector2 lastMove_{0.0f};
    bool campaign_ = false;
    bool fearless_ = false;
};

}  // namespace autoplay
