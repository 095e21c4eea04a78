#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

// The exit code of a run that had not finished after a minute and was stopped.
constexpr int kHung = -1;
constexpr int kHungAfterMs = 60000;

struct RunResult {
    int exitCode = -1; // 128 when a signal ended it; kHung
    std::string out;
    std::string err;
};

// How the renderer is started, beyond its arguments.
struct RunSetup {
    std::string stdoutFile = {};        // standard output to this file instead of `out`
    std::function<void()> inChild = {}; // runs in the child just before the program starts
    std::vector<std::pair<std::string, std::string>> environment = {}; // added to the test's own
    std::string program = {};           // another copy of the renderer instead of the built one
};

// The built velmora-render.
std::string RenderProgram();

// Runs the built velmora-render with the arguments and waits for it.
RunResult RunRender(const std::vector<std::string>& args, const RunSetup& setup = {});

// A raw height map of 257 x 257 bytes whose pixel (x, y) has level (x + 3y) mod 256: every
// level differs from its neighbours both ways, so a swapped or shifted axis shows.
std::string WriteRampRaw(const TempDir& dir, const std::string& name = "ramp.raw");
int RampLevel(int x, int y);

std::string Fixture(const std::string& relative);

} // namespace velmora::test
