#pragma once

#include <string>
#include <vector>

namespace velmora {

// A kind of file the open command reads: its name and the extensions that choose its reader
// ("ter", lower case, without the dot), in the order the open dialog lists them.
struct MapFileKind {
    std::string name;
    std::vector<std::string> extensions;
};

// Every kind, from the readers' own table; a file with none of these extensions is read as raw.
std::vector<MapFileKind> MapFileKinds();

} // namespace velmora
