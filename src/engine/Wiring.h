#pragma once
// A scene reference that the scene's content forgot to set is a programmer error: debug builds
// stop at the assert; release builds log it and the caller skips what needed it, never crashing.
//
//     if (!engine::wired(mainMenu, "MenuController.mainMenu")) return;

#include <cassert>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace engine {

template <class T>
bool wired(const T* reference, std::string_view what) {
    assert(reference != nullptr && "a scene reference the content did not set");
    if (reference != nullptr) return true;
    Log::write(std::string(what) + " is not set in the scene");
    return false;
}

}  // namespace engine
