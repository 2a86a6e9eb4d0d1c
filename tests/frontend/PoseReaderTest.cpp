// The renderer reads a model's pose from the object's animation controller, or its scripted
// pose, or idles.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/render/ScriptedPose.h"
#include "frontend/PoseReader.h"

using namespace engine;
using Motion = frontend::PoseInput::Motion;

TEST(PoseReader, FollowsTheAnimationControllerThenTheScriptedPose) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    controller->addTrigger("die");
    controller->addState({.name = "run", .clip = "spiderRun", .length = 0.5});
    controller->addState({.name = "dying", .clip = "spiderDie", .length = 2.0, .loop = false});
    controller->addTransition({.from = "", .to = "dying", .conditions = {{"die"}}});
    GameObject* spider = world.createObject("spider");
    auto* animator = spider->addComponent<Animator>(controller);
    const frontend::PoseReader reader;

    world.step(0.25);
    frontend::PoseInput pose = reader.read(*spider, 1.0f);
    EXPECT_EQ(pose.motion, Motion::MOVE);
    EXPECT_NEAR(pose.time, 0.5f, 1e-4f);  // half a pass of a 0.5 s clip

    animator->setTrigger("die");
    world.step(0.02);
    world.step(1.0);
    pose = reader.read(*spider, 1.0f);
    EXPECT_EQ(pose.motion, Motion::DEATH);  // by the clip's name: "dying" names no motion
    EXPECT_GT(pose.time, 0.4f);

    GameObject* survivor = world.createObject("survivor");
    survivor->addComponent<ScriptedPose>()->play("StrafeLeft", 2.0f);
    world.step(0.1);
    pose = reader.read(*survivor, 1.0f);
    EXPECT_EQ(pose.motion, Motion::MOVE);
    EXPECT_EQ(pose.moveDirection, Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(pose.time, 0.2f, 1e-4f);

    GameObject* rock = world.createObject("rock");
    EXPECT_EQ(reader.read(*rock, 3.0f).motion, Motion::IDLE);
    EXPECT_GE(reader.read(*rock, 3.0f).clock, 3.0f);  // idle breathing runs on the game clock
}
