/*
 * Keeps the open screens as an ordered list, the last entry being the top one, each with its
 * action for going back. Closing a screen also closes those above it, while going back runs the
 * top action and removes nothing itself.
 */
#include "app/ScreenStack.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"

void ScreenStack::open(engine::GameObject* screen, BackAction onBack) {
    assert(screen != nullptr && "a screen the scene did not wire");
    if (screen == nullptr) {
        engine::Log::write("ScreenStack - no screen to open");
        return;
    }
    // Reopening a listed screen moves it to the top with the new action, so no screen is listed
    // twice.
    std::erase_if(screens, [screen](const Entry& e) { return e.screen == screen; });
    screens.push_back({screen, std::move(onBack)});
    screen->setActive(true);
}

void ScreenStack::close(engine::GameObject* screen) {
    const auto at = std::find_if(screens.begin(), screens.end(),
                                 [screen](const Entry& e) { return e.screen == screen; });
    if (at == screens.end()) return;
    // Hidden from the top down, as they were opened.
    std::vector<Entry> closing(std::make_move_iterator(at), std::make_move_iterator(screens.end()));
    // With A, B, C open, closing B leaves A. The list is cut before C and B are deactivated, so
    // code run by that already sees it updated.
    screens.erase(at, screens.end());
    for (auto it = closing.rbegin(); it != closing.rend(); ++it)
        it->screen->setActive(false);
}

void ScreenStack::closeAll() {
    if (!screens.empty()) close(screens.front().screen);
}

bool ScreenStack::back() {
    if (screens.empty()) return false;
    // The action may open or close screens: run a copy.
    const BackAction action = screens.back().onBack;
    // An empty action still counts as handled: the result is true and the screen stays open.
    if (action) action();
    return true;
}

engine::GameObject* ScreenStack::top() const {
    return screens.empty() ? nullptr : screens.back().screen;
}

bool ScreenStack::isOpen(const engine::GameObject* screen) const {
    return std::any_of(screens.begin(), screens.end(),
                       [screen](const Entry& e) { return e.screen == screen; });
}
