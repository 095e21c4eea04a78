#pragma once

#include <string>

namespace velmora {

// Opens one of our modules, found from the program's own folder as installed and in the build
// tree alike (never through the library search path or the current folder), and returns what
// its entry function `entry` returns. Never closed: the modules bring libraries that keep state.
// Throws Error("Cannot load <what>: <reason>") when it cannot be opened or has no such entry.
const void* LoadOwnModule(const std::string& fileName, const char* entry, const std::string& what);

} // namespace velmora
