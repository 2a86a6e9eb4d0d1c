#pragma once
// A new run of the application in the same process, as a fresh start would have it: no profile
// in memory, the drop chances not yet drawn, no quit requested, no singleton left from an
// earlier scene, and the data directory the run keeps its profile in. The tests and the
// autoplay start every run through it, so that runs replay exactly one after the other.

#include <filesystem>

void startNewApplicationRun(const std::filesystem::path& dataDirectory);
