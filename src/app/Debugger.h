#pragma once
// An on-screen log: appends messages to the text widget on its own object.

#include <string>

#include "engine/World.h"

class Debugger : public engine::ComponentT<Debugger> {
  public:
    void addText(const std::string& msg);
};
