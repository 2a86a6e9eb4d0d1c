#include "content/collectables/CollectableContent.h"

#include <memory>
#include <string>

#include "app/SceneObjectCleaner.h"
#include "art/ArtNames.h"
#include "collectables/AmmoController.h"
#include "collectables/CoinController.h"
#include "collectables/CollectableAnimation.h"
#include "collectables/CollectableCreator.h"
#include "collectables/CrystalController.h"
#include "content/collectables/CollectableSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"

namespace content {

namespace {

// --- Tuning ---
// Trigger spheres reach well past the survivor's capsule (radius 0.35), so that walking over a
// pickup collects it, while the coins of one drop (0.5 from its centre) stay apart enough to be
// taken one by one when the survivor only brushes the drop.
constexpr float COIN_TRIGGER_RADIUS = 0.45f;
constexpr float CRYSTAL_TRIGGER_RADIUS = 0.55f;
constexpr float AMMO_BOX_TRIGGER_RADIUS = 0.65f;
// A weapon's ammoBoxImageSize (0.06 by default) scales the box model inside this holder, which
// brings the model's units to world size: a box of about 0.6 x 0.36 x 0.42 units.
constexpr float AMMO_BOX_ART_SCALE = 10.0f;
constexpr float AMMO_BOX_MODEL_SCALE = 0.06f;
const engine::Vector3 AMMO_NAME_OFFSET{0.0f, 0.45f, 0.0f};  // the weapon name, above the box
constexpr float AMMO_NAME_SIZE = 0.3f;                      // world units per line

// A pickup's root: its trigger, sound, movement and playfield marker.
engine::GameObject* pickupTemplate(engine::World& world, const char* name, float triggerRadius,
                                   std::shared_ptr<const engine::AudioClip> sound) {
    engine::GameObject* pickup = world.createTemplate(name);
    auto* trigger = pickup->addComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = triggerRadius;
    pickup->addComponent<engine::AudioSource>()->setClip(std::move(sound));
    pickup->addComponent<CollectableAnimation>();
    pickup->addComponent<SceneObjectCleaner>();
    return pickup;
}

engine::GameObject* coinTemplate(engine::World& world) {
    engine::GameObject* coin =
        pickupTemplate(world, "Coin", COIN_TRIGGER_RADIUS, collectableSounds().coin);
    coin->addComponent<engine::MeshRenderer>(std::string(art::COIN));
    coin->addComponent<CoinController>();
    return coin;
}

engine::GameObject* crystalTemplate(engine::World& world) {
    engine::GameObject* crystal =
        pickupTemplate(world, "Crystal", CRYSTAL_TRIGGER_RADIUS, collectableSounds().crystal);
    crystal->addComponent<engine::MeshRenderer>(std::string(art::CRYSTAL));
    crystal->addComponent<CrystalController>();
    return crystal;
}

// The box model and the name text are found by the AmmoController when a box is made.
engine::GameObject* ammoBoxTemplate(engine::World& world) {
    engine::GameObject* box =
        pickupTemplate(world, "AmmoBox", AMMO_BOX_TRIGGER_RADIUS, collectableSounds().ammoBox);
    engine::GameObject* art = world.createObject("Art", box);
    art->transform().setLocalScale(engine::Vector3{AMMO_BOX_ART_SCALE});
    engine::GameObject* model = world.createObject("Box", art);
    model->transform().setLocalScale(engine::Vector3{AMMO_BOX_MODEL_SCALE});
    model->addComponent<engine::MeshRenderer>(std::string(art::AMMO_BOX));
    engine::GameObject* name = world.createObject("AmmoName", box);
    name->transform().setLocalPosition(AMMO_NAME_OFFSET);
    auto* text = name->addComponent<engine::TextMesh>();
    text->characterSize = AMMO_NAME_SIZE;
    text->anchor = engine::TextAnchor::LOWER_CENTER;
    box->addComponent<AmmoController>();
    return box;
}

}  // namespace

CollectableCreator* buildCollectables(engine::World& world,
                                      engine::GameObject* gameControllerObject) {
    auto* creator = gameControllerObject->addComponent<CollectableCreator>();
    creator->coin = coinTemplate(world);
    creator->crystal = crystalTemplate(world);
    creator->ammoBox = ammoBoxTemplate(world);
    return creator;
}

}  // namespace content
