#include "LineSampling.h"

#include "model/Elevation.h"
#include "model/LineDDA.h"

namespace velmora {

void SampleLinePoint(Workspace& ws, Point p)
{
    // The program's own inputs give at most 355 points; a longer line keeps its first
    // kSampleCapacity, so SampleCount (and with it the marker's maximum) never exceeds the buffer.
    if (ws.SampleCount >= kSampleCapacity)
        return;
    ws.Samples[std::size_t(ws.SampleCount)] = PixelLevel(ws.bmpHeight, p.x, p.y);
    ws.SamplePoints[std::size_t(ws.SampleCount)] = p;
    if (ws.SampleCount == ws.Marker.P)
        ws.ptMarker = p;
    ++ws.SampleCount;
}

void SetLine(Workspace& ws, Point start, Point end)
{
    ws.SampleCount = 0;
    LineDDA(start, end, [&ws](Point p) { SampleLinePoint(ws, p); });
    // A line of one point yields nothing from the rasteriser; Samples[0] keeps what it held.
    if (ws.SampleCount < 1)
        ws.SampleCount = 1;
    // The highest marker position is the end point itself, which the rasteriser never reports.
    if (ws.Marker.P >= ws.SampleCount)
        ws.ptMarker = end;
    ws.Marker.SetMax(ws.SampleCount);
    ws.ptLineStart = start;
    ws.ptLineEnd = end;
}

std::vector<ProfileSample> ProfileSamples(const Workspace& ws)
{
    const auto sample = [&ws](int index, Point at, std::uint8_t level) {
        return ProfileSample{index, at, level, LevelToHeight(ws.Header, level)};
    };
    // Only a line of one point leaves SampleCount at 1 without recording anything.
    if (ws.ptLineStart == ws.ptLineEnd)
        return {sample(0, ws.ptLineStart, PixelLevel(ws.bmpHeight, ws.ptLineStart.x, ws.ptLineStart.y))};
    std::vector<ProfileSample> samples;
    samples.reserve(std::size_t(ws.SampleCount));
    for (int i = 0; i < ws.SampleCount; ++i)
        samples.push_back(sample(i, ws.SamplePoints[std::size_t(i)], ws.Samples[std::size_t(i)]));
    return samples;
}

} // namespace velmora
