/*
 * Copies the readers' format table into plain names and extensions, in the table's order.
 */
#include "MapFileKinds.h"

#include "readers/MapFormat.h"

namespace velmora {

std::vector<MapFileKind> MapFileKinds()
{
    std::vector<MapFileKind> kinds;
    for (const MapFormatKind& format : MapFormatKinds()) {
        MapFileKind kind{format.name, {}};
        // Drops the first character, the dot: ".ter" becomes "ter".
        for (const std::string& extension : format.extensions)
            kind.extensions.push_back(extension.substr(1));
        kinds.push_back(std::move(kind));
    }
    return kinds;
}

} // namespace velmora
