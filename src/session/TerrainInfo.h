#pragma once

#include "Session.h"

#include <string>
#include <utility>
#include <vector>

namespace velmora {

// The facts of the open terrain, as "key", "value" pairs in the order Terrain Info and
// velmora-render --info show them: the file, its grid and header, the field's lowest, highest
// and mean sample (once loaded), the field's resolution, the metres and the load state.
std::vector<std::pair<std::string, std::string>> TerrainFacts(const Session& session);

// The facts as text, one "key: value" line each.
std::string TerrainFactsText(const Session& session);

} // namespace velmora
