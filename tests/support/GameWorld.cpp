/*
 * Builds the headless game the tests drive and steps it frame by frame. The constructor prepares a
 * fresh data directory and application run, then builds the content and runs one frame. A click
 * runs no frame itself, so later effects need frames() or seconds().
 */
#include "support/GameWorld.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/ApplicationRun.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace testing_support {

namespace {
std::filesystem::path freshDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zerathon-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a data directory";
    return pattern;
}

// The profile and the data directory are the application's: each world starts clean.
std::filesystem::path prepareApplication() {
    std::filesystem::path dir = freshDirectory();
    startNewApplicationRun(dir);
    engine::Application::setDebugMode(false);
    return dir;
}
}  // namespace

// dataDirectory is declared before world, so the application is prepared before the world is
// constructed.
GameWorld::GameWorld(uint64_t seed) : dataDirectory(prepareApplication()), world(seed) {
    world.system<engine::Input>().setScreenSize(1280, 720);
    game = content::buildGame(world);
    frames(1);
}

GameWorld::~GameWorld() {
    engine::Log::setEnabled(true);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDirectory, ec);
}

void GameWorld::frames(int count) {
    auto& input = world.system<engine::Input>();
    auto& events = world.system<engine::EventSystem>();
    for (int i = 0; i < count; ++i) {
        input.beginFrame();
        events.process();
        world.step(FRAME);
    }
}

void GameWorld::seconds(double seconds) {
    // Rounds to the nearest frame: 5.8 s is 348 frames.
    frames(static_cast<int>(seconds / FRAME + 0.5));
}

engine::GameObject* GameWorld::object(const std::string& path) const {
    engine::GameObject* found = world.find(path);
    EXPECT_NE(found, nullptr) << "no object " << path;
    return found;
}

void GameWorld::click(const std::string& path) {
    engine::GameObject* target = object(path);
    if (target == nullptr) return;
    auto* button = target->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path << " is not a button";
    EXPECT_TRUE(button->click()) << path << " did not click";
}

}  // namespace testing_support
