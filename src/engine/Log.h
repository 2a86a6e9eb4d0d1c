#pragma once
// The engine log: diagnostics for developers, switched off unless the game runs in debug mode.
// Lines go to standard error, or to a sink a test installs to read them.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void setEnabled(bool enabled);  // off: every write is dropped
    static bool enabled();
    static void write(std::string_view line);  // one line, no trailing newline needed
    static void setSink(Sink sink);            // null restores standard error
};

}  // namespace engine
