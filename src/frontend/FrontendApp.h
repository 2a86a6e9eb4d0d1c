#pragma once
// The windowed game: opens the window, builds the art, runs the frame loop (events, the
// engine's step with the real frame delta, the scene and the overlay) until quit, and serves
// the screenshot and render benchmark modes of the command line.

#include "frontend/CommandLine.h"

namespace frontend {

// Longest frame delta handed to the engine, seconds: after a stall (a dragged window, a
// debugger) the game goes on from where it was instead of jumping.
inline constexpr double MAX_FRAME_DELTA = 0.1;

// Runs the game as the options say; the process exit code.
int runFrontend(const CommandLine& options);

}  // namespace frontend
