/*
 * Keeps one switch and one sink for the whole program; write consults both.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

namespace {
bool logEnabled = true;
Log::Sink logSink;
}  // namespace

void Log::setEnabled(bool enabled) { logEnabled = enabled; }
bool Log::enabled() { return logEnabled; }
void Log::setSink(Sink sink) { logSink = std::move(sink); }

void Log::write(std::string_view line) {
    if (!logEnabled) return;
    if (logSink) {
        logSink(line);
        return;
    }
    // The view need not end in a null, so its length bounds the print.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace engine
