#pragma once

#include "HeightField.h"
#include "Metres.h"
#include "Image.h"
#include "Point.h"
#include "TerrainHeader.h"

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

constexpr int kMapSize = 257;         // the height, relief and display images are kMapSize²
constexpr int kSampleCapacity = 366;  // the sample buffer

// The profile line at start-up: from the middle of the bottom row halfway up the map.
constexpr Point kStartLineStart{128, 256};
constexpr Point kStartLineEnd{128, 128};

enum class MouseButton { Left, Right, Middle };

// The marker slider's position P and maximum M. Lowering the maximum clamps the position
// without telling anyone, as a slider's range change does.
struct MarkerRange {
    int P = 0;
    int M = 128;

    void SetMax(int max)
    {
        M = max;
        if (P > M)
            P = M;
    }

    friend bool operator==(const MarkerRange&, const MarkerRange&) = default;
};

// The whole working state of the program, with its start-up values: three black images,
// the line (128,256)-(128,128), the marker at the start, no samples yet.
struct Workspace {
    Workspace();

    Image bmpHeight;
    Image bmpRelief;
    Image bmpDisplay;
    TTerrainHeader Header;
    FieldShape Grid;                           // the last file's grid and sample type
    std::optional<std::array<float, 3>> Scal;  // a Terragen file's SCAL x, y, z as stated
    std::optional<MetresScale> StatedMetres;   // the metres an elevation file states (an SRTM tile's)
    // An elevation file's header fields as it states them, for Terrain Info.
    std::vector<std::pair<std::string, std::string>> StatedHeader;
    Point ptLineStart = kStartLineStart;
    Point ptLineEnd = kStartLineEnd;
    Point ptMarker;
    std::array<std::uint8_t, kSampleCapacity> Samples{};
    std::array<Point, kSampleCapacity> SamplePoints{}; // where Samples[i] was read
    std::int32_t SampleCount = 0;
    float ReliefFactor = 0.0f;
    bool Dragging = false;
    MouseButton DragButton = MouseButton::Left;
    MarkerRange Marker;
};

} // namespace velmora
