#pragma once
// The benchmarks' measured loop: one frame an iteration, timed by hand so that what happens
// between frames (counting, sampling) stays out of the figure.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

// Runs `frame` once an iteration and `between` after it, untimed; answers every frame's seconds.
template <class Frame, class Between>
std::vector<double> timeFrames(benchmark::State& state, Frame&& frame, Between&& between) {
    std::vector<double> frames;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count());
        frames.push_back(took.count());
        between(frames.size());
    }
    return frames;
}
