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
    LoadMapFile(ws_, path); // a refused file throws here and leaves everything as it was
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

Readout Session::ReadoutAt(Point at)
{
    TTerrainHeader& header = ws_.Header;
    // A header that never came from a terrain file scales positions one to one.
    if (header.XPts == 0) {
        header.XPts = kMapSize;
        header.YPts = kMapSize;
    }
    // The readers never leave YPts at 0 alone; were it so, Y would read one to one, not divide by 0.
    const int rows = header.YPts != 0 ? header.YPts : kMapSize;
    Readout readout;
    readout.x = int(RoundHalfEven(kMapSize / static_cast<long double>(header.XPts) * at.x));
    readout.y = int(RoundHalfEven(kMapSize / static_cast<long double>(rows) * at.y));
    readout.z = SliderToHeight(header, 255 - PixelLevel(ws_.bmpHeight, at.x, at.y));
    return readout;
}

bool Session::EditPosition(int tag, const std::string& senderText,
                           const std::array<std::string, 4>& fields)
{
    const int a = senderText.empty() ? 0 : StrToInt(senderText);
    DrawOverlay(ws_, view_);
    if (a > 256) {
        DrawOverlay(ws_, view_);
        return false;
    }
    try {
        const int first = tag == 0 ? 0 : 2;
        // The pair's Y field is read before its X field.
        const int y = StrToInt(fields[first + 1]);
        const int x = StrToInt(fields[first]);
        if (tag == 0)
            SetLine(ws_, Point{x, y}, ws_.ptLineEnd);
        else
            SetLine(ws_, ws_.ptLineStart, Point{x, y});
    } catch (...) {
        // Keep exactly one overlay on the view when the line could not be read.
        DrawOverlay(ws_, view_);
        throw;
    }
    DrawOverlay(ws_, view_);
    return true;
}

void Session::SetLineEnds(Point start, Point end)
{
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

void Session::DrawGraph()
{
    fields_ = DrawSlopeGraph(ws_, water_, graph_);
}

void Session::Repaint()
{
    pbxHeightmapPaint(ws_, view_);
}

std::string Session::WaterLabel(char decimalPoint) const
{
    return FormatFixed2(SliderToHeight(ws_.Header, water_), decimalPoint);
}

} // namespace velmora
