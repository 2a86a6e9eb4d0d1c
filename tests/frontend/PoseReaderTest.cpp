// The renderer reads a model's pose from the motion its animation state declares, or from its
// scripted pose, or idles.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/render/ScriptedPose.h"
#include "frontend/PoseReader.h"

using namespace engine;
using Action = art::PoseInput::Action;

TEST(PoseReader, FollowsTheAnimationControllerThenTheScriptedPose) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    controller->addTrigger("die");
    // Names say nothing: the declared motions do.
    controller->addState(
        {.name = "second", .clip = "b", .length = 0.5, .motion = Motion::MOVE_FORWARD});
    controller->addState(
        {.name = "third", .clip = "c", .length = 2.0, .loop = false, .motion = Motion::DIE_LEFT});
    controller->addTransition({.from = "", .to = "third", .conditions = {{"die"}}});
    GameObject* spider = world.createObject("spider");
    auto* animator = spider->addComponent<Animator>(controller);
    const frontend::PoseReader reader;

    world.step(0.25);
    art::PoseInput pose = reader.read(*spider, 1.0f);
    EXPECT_EQ(pose.action, Action::MOVE);
    EXPECT_NEAR(pose.time, 0.5f, 1e-4f);  // half a pass of a 0.5 s clip

    animator->setTrigger("die");
    world.step(0.02);
    world.step(1.0);
    pose = reader.read(*spider, 1.0f);
    EXPECT_EQ(pose.action, Action::DEATH);
    EXPECT_EQ(pose.variant, 3);  // the fall to the left
    EXPECT_GT(pose.time, 0.4f);

    // A state that declares nothing idles, whatever it is called.
    auto named = std::make_shared<AnimatorController>();
    named->addState({.name = "runAttackDie", .clip = "runAttackDie", .length = 1.0});
    GameObject* quiet = world.createObject("quiet");
    quiet->addComponent<Animator>(named);
    world.step(0.1);
    EXPECT_EQ(reader.read(*quiet, 1.0f).action, Action::IDLE);

    GameObject* survivor = world.createObject("survivor");
    survivor->addComponent<ScriptedPose>()->play(Motion::MOVE_LEFT, 2.0f);
    world.step(0.1);
    pose = reader.read(*survivor, 1.0f);
    EXPECT_EQ(pose.action, Action::MOVE);
    EXPECT_EQ(pose.moveDirection, Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(pose.time, 0.2f, 1e-4f);

    GameObject* rock = world.createObject("rock");
    EXPECT_EQ(reader.read(*rock, 3.0f).action, Action::IDLE);
    EXPECT_GE(reader.read(*rock, 3.0f).clock, 3.0f);  // idle breathing runs on the game clock
}
