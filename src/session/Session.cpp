#include "Session.h"

#include "model/Elevation.h"
#include "model/NumberFormat.h"
#include "model/Rounding.h"
#include "profile/LineSampling.h"
#include "profile/Overlay.h"
#include "readers/MapFormat.h"
#include "shading/Relief.h"
#include "shading/Water.h"

#include <algorithm>

namespace velmora {

namespace {

// The name shown in the caption: what follows the last '/', '\' or ':' of the path.
std::string FileNameOf(const std::string& path)
{
    const auto cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

std::array<std::string, 3> ReadoutTexts(const Readout& readout)
{
    return {"X: " + FormatInt(readout.x), "Y: " + FormatInt(readout.y), "Z: " + FormatFixed2(readout.z)};
}

Session::Session()
    : view_(kMapSize, kMapSize), graph_(kGraphWidth, kGraphHeight)
{
    // At start-up no pixel is water, and the relief image is the shade whatever the option says.
    ApplyRelief(ws_.bmpHeight, ws_.bmpRelief, ws_.ReliefFactor);
    ApplyWater(ws_.bmpHeight, ws_.bmpRelief, ws_.bmpDisplay, -1, options_.ScaledWater);
    Repaint();
    DrawGraph();
}

void Session::Open(const std::string& path)
{
    ShowOpened(path, ReadFor(ReadStart(), path)); // a refused file throws here and leaves everything as it was
}

MapRead Session::ReadFor(MapRead start, const std::string& path)
{
    // A reader fills the height image and the header, and may keep some of the header's fields.
    Workspace read;
    read.Header = start.Header;
    read.bmpHeight = std::move(start.bmpHeight);
    LoadMapFile(read, path);
    return {read.Header, std::move(read.bmpHeight)};
}

void Session::ShowOpened(const std::string& path, MapRead map)
{
    ws_.Header = map.Header;
    ws_.bmpHeight = std::move(map.bmpHeight);
    ws_.ReliefFactor = ReliefFactorOf(ws_.Header);
    ApplyRelief(ws_.bmpHeight, ws_.bmpRelief, ws_.ReliefFactor);
    Recompose();
    // The end points are unchanged, so the overlay just drawn stays right.
    SetLine(ws_, ws_.ptLineStart, ws_.ptLineEnd);
    DrawGraph();
    caption_ = FileNameOf(path) + " - " + kApplicationTitle;
}

bool Session::PressOnMap(MouseButton button, Point at)
{
    if (ws_.Dragging)
        return false;
    MoveDraggedEnd(button, at);
    ws_.DragButton = button;
    ws_.Dragging = true;
    return true;
}

void Session::DragOnMap(Point at)
{
    if (ws_.Dragging)
        MoveDraggedEnd(ws_.DragButton, at);
}

void Session::EndDrag()
{
    ws_.Dragging = false;
}

void Session::MoveDraggedEnd(MouseButton button, Point at)
{
    WithOverlayRedrawn(ws_, view_, [&] {
        if (button == MouseButton::Left)
            SetLine(ws_, at, ws_.ptLineEnd);
        else
            SetLine(ws_, ws_.ptLineStart, at);
    });
    DrawGraph();
}

Readout Session::PointAtMap(Point at)
{
    // A header that never came from a terrain file scales positions one to one from now on.
    if (ws_.Header.XPts == 0) {
        ws_.Header.XPts = kMapSize;
        ws_.Header.YPts = kMapSize;
    }
    return ReadoutAt(at);
}

Readout Session::ReadoutAt(Point at) const
{
    const TTerrainHeader& header = ws_.Header;
    // A zero XPts reads as the 257 that PointAtMap makes of it.
    const int columns = header.XPts != 0 ? header.XPts : kMapSize;
    // The readers never leave YPts at 0 alone; were it so, Y would read one to one, not divide by 0.
    const int rows = header.XPts != 0 && header.YPts != 0 ? header.YPts : kMapSize;
    Readout readout;
    readout.x = int(RoundHalfEven(kMapSize / static_cast<long double>(columns) * at.x));
    readout.y = int(RoundHalfEven(kMapSize / static_cast<long double>(rows) * at.y));
    readout.z = LevelToHeight(header, PixelLevel(ws_.bmpHeight, at.x, at.y));
    return readout;
}

PositionEdit Session::EditPosition(LineEnd end, Axis sender, const PointTexts& texts)
{
    const std::string& senderText = sender == Axis::X ? texts.x : texts.y;
    const int a = senderText.empty() ? 0 : StrToInt(senderText);
    if (a > 256)
        return PositionEdit::Capped;
    // The pair's Y field is read before its X field.
    const int y = StrToInt(texts.y);
    const Point p{StrToInt(texts.x), y};
    graphCurrent_ = false;
    WithOverlayRedrawn(ws_, view_, [&] {
        if (end == LineEnd::Start)
            SetLine(ws_, p, ws_.ptLineEnd);
        else
            SetLine(ws_, ws_.ptLineStart, p);
    });
    return PositionEdit::Moved;
}

void Session::SetLineEnds(Point start, Point end)
{
    graphCurrent_ = false;
    WithOverlayRedrawn(ws_, view_, [&] { SetLine(ws_, start, end); });
}

void Session::SetMarker(int P)
{
    ws_.Marker.P = std::clamp(P, 0, ws_.Marker.M);
    WithOverlayRedrawn(ws_, view_, [&] { SetLine(ws_, ws_.ptLineStart, ws_.ptLineEnd); });
    DrawGraph();
}

void Session::SetWaterLevel(int W)
{
    water_ = W;
    DrawGraph();
}

void Session::Recompose()
{
    const Image& shade = options_.Relief ? ws_.bmpRelief : ws_.bmpHeight;
    ApplyWater(ws_.bmpHeight, shade, ws_.bmpDisplay, 255 - water_, options_.ScaledWater);
    Repaint();
}

void Session::SetOption(bool Options::*option, bool on)
{
    options_.*option = on;
    // Real-time water only decides when later water changes recompose.
    if (option != &Options::RealTimeWater)
        Recompose();
}

bool Session::RefreshGraph()
{
    if (graphCurrent_)
        return false;
    DrawGraph();
    return true;
}

void Session::DrawGraph()
{
    fields_ = RedrawSlopeGraph(ws_, water_, graph_, graphStrokes_);
    graphCurrent_ = true;
}

void Session::Repaint()
{
    pbxHeightmapPaint(ws_, view_);
}

std::optional<ProfileSample> Session::SampleAtGraphX(int x) const
{
    const std::vector<ProfileSample> samples = Profile();
    if (samples.empty())
        return std::nullopt;
    const auto n = static_cast<long long>(samples.size());
    const auto nearest = static_cast<long long>(RoundHalfEven(static_cast<long double>(x) * n / kGraphRight));
    return samples[std::size_t(std::clamp(nearest, 0LL, n - 1))];
}

std::string Session::WaterLabel(char decimalPoint) const
{
    return FormatFixed2(SliderToHeight(ws_.Header, water_), decimalPoint);
}

} // namespace velmora
