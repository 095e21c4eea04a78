/*
 * Checks the suffix of the chart's file name and has the chart module draw the session's profile
 * into bytes. Nothing is written to disk here; the caller gets the bytes.
 */
#include "ChartOutput.h"

#include "chartmodule/ChartTable.h"
#include "codecmodule/OwnModule.h"
#include "model/Error.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace velmora {

bool ChartIsSvg(const std::string& path)
{
    // extension() keeps the dot, and a name that is only ".svg" has no extension, so it counts as
    // PNG.
    std::string suffix = std::filesystem::path(path).extension().string();
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (suffix == ".svg")
        return true;
    if (suffix.empty() || suffix == ".png")
        return false;
    throw UsageError("--chart writes PNG or SVG, not '" + suffix + "'");
}

std::string EncodeChartFor(const Session& session, ChartSize size, const std::string& path)
{
    const ChartTable* module = LoadOwnModule<ChartTable>("velmora-chart.so", kChartTableEntry, "the chart module");
    // Checked before encode is called, since a module built from another ChartTable.h may lay out
    // the request differently.
    if (module->version != kChartTableVersion)
        throw Error("Cannot load the chart module: velmora-chart.so does not match this program");
    const ChartRequest request{session.trueProfile(), session.TrueWaterHeight(), session.TrueMarkerDistance(),
                               size.width, size.height, ChartIsSvg(path)};
    std::string bytes, error;
    if (!module->encode(request, bytes, error))
        throw Error("Cannot draw the chart for " + path + ": " + error);
    return bytes;
}

} // namespace velmora
