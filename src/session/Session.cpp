#include "Session.h"

#include "FieldLoader.h"

#include "model/Elevation.h"
#include "model/Error.h"
#include "model/NumberFormat.h"
#include "model/Rounding.h"
#include "profile/LineSampling.h"
#include "profile/Overlay.h"
#include "readers/BinaryFile.h"
#include "readers/ElevationMap.h"
#include "readers/MapFormat.h"
#include "shading/Relief.h"
#include "shading/Water.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

// The name shown in the caption: what follows the last '/', '\' or ':' of the path.
std::string FileNameOf(const std::string& path)
{
    const auto cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

const char* FormatName(TMapFormat format)
{
    switch (format) {
    case TMapFormat::mfTerragen:
        return "Terragen";
    case TMapFormat::mfBitmap:
        return "Windows bitmap";
    case TMapFormat::mfRaw:
        return "Raw 8-bit";
    case TMapFormat::mfPng:
        return "PNG";
    case TMapFormat::mfRaw16:
        return "16-bit raw";
    case TMapFormat::mfHgt:
        return "SRTM height";
    case TMapFormat::mfAsciiGrid:
        return "ESRI ASCII grid";
    case TMapFormat::mfTiff:
        return "TIFF";
    case TMapFormat::mfRaw32:
        return "32-bit float raw";
    case TMapFormat::mfPgm:
        return "PGM";
    }
    return "";
}

// A height shown in metres: two decimals and the unit.
std::string MetresText(long double metres, char decimalPoint = '.')
{
    return FormatFixed2(metres, decimalPoint) + " m";
}

// The largest code of a field of unsigned codes, plus one: what level 256 would stand for.
long double CodeRange(SampleType type)
{
    return type == SampleType::UInt8 ? 256.0L : 65536.0L;
}

// The sample value at which level L starts: the high byte with its top bit inverted for signed
// samples, the value's share of the range for codes.
long double FirstValueOfLevel(int level, SampleType type)
{
    if (type == SampleType::Int16)
        return level * 256.0L - 32768.0L;
    return level * CodeRange(type) / 256.0L;
}

} // namespace

std::array<std::string, 3> ReadoutTexts(const Readout& readout)
{
    return {"X: " + FormatInt(readout.x), "Y: " + FormatInt(readout.y), "Z: " + readout.shownZ};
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

void Session::Open(const std::string& path, std::optional<MetresScale> userScale)
{
    // A refused file throws here and leaves everything as it was.
    ShowOpened(path, ReadFor(ReadStart(), path), userScale);
}

MapRead Session::ReadFor(MapRead start, const std::string& path, const FieldProgress* cancel)
{
    // A reader fills the height image and the header, and may keep some of the header's fields.
    Workspace read;
    read.Header = start.Header;
    read.bmpHeight = std::move(start.bmpHeight);
    std::shared_ptr<BinaryFile> file;
    std::optional<MapLevels> levels = LoadMapFile(read, path, &file, cancel);
    return {read.Header,   std::move(read.bmpHeight),   read.Grid, read.Scal, std::move(file),
            levels,        read.StatedMetres, std::move(read.StatedHeader)};
}

void Session::ShowOpened(const std::string& path, MapRead map, std::optional<MetresScale> userScale)
{
    ws_.Header = map.Header;
    ws_.bmpHeight = std::move(map.bmpHeight);
    ws_.Grid = map.Grid;
    ws_.Scal = map.Scal;
    ws_.StatedMetres = map.statedMetres;
    ws_.StatedHeader = std::move(map.statedHeader);
    levels_ = map.levels;
    const TMapFormat format = GetMapFormat(path);
    loader_.Cancel();
    file_ = std::move(map.file);
    format_ = int(format);
    // Every format Velmora adds to the original three shows its heights in its own units.
    opened_ = OpenedFile{path, FormatName(format), file_ ? file_->size() : 0, format == TMapFormat::mfTerragen,
                         levels_.has_value()};
    field_.reset();
    fieldState_ = FieldState::None;
    fieldError_.clear();
    userScale_ = StatesMetres() ? std::nullopt : userScale;
    if (!Metres())
        units_ = Units::Terrain;
    ws_.ReliefFactor = ReliefFactorOf(ws_.Header);
    ApplyRelief(ws_.bmpHeight, ws_.bmpRelief, ws_.ReliefFactor);
    Recompose();
    // The end points are unchanged, so the overlay just drawn stays right.
    SetLine(ws_, ws_.ptLineStart, ws_.ptLineEnd);
    DrawGraph();
    UpdateTrueProfile();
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
    UpdateTrueProfile();
}

Readout Session::PointAtMap(Point at)
{
    // The mouse-over keeps the header's one repair: a header never read from a terrain file
    // takes 257 x 257 points from now on. The readout itself no longer depends on it.
    if (ws_.Header.XPts == 0) {
        ws_.Header.XPts = kMapSize;
        ws_.Header.YPts = kMapSize;
    }
    return ReadoutAt(at);
}

// X and Y name the file sample nearest the position (Round(257 / XPts × X) named neither a map
// pixel nor a file position). Z is the level's height, or the field's where the unit needs it.
Readout Session::ReadoutAt(Point at) const
{
    Readout readout;
    const Point sample = NearestFileSample(ws_.Grid, at);
    readout.x = sample.x;
    readout.y = sample.y;
    readout.z = LevelToHeight(ws_.Header, PixelLevel(ws_.bmpHeight, at.x, at.y));
    const bool metres = units_ == Units::Metres;
    if (!metres && !(opened_ && opened_->ownUnits)) {
        readout.shownZ = FormatFixed2(readout.z);
        return readout;
    }
    const std::optional<double> value = FieldValueAt(at);
    if (!value)
        readout.shownZ = "\u2026"; // the field is still loading
    else if (std::isnan(*value))
        readout.shownZ = "no data";
    else if (metres)
        readout.shownZ = MetresText(Metres()->HeightOf(*value));
    else
        readout.shownZ = FormatFixed2(*value);
    return readout;
}

std::optional<double> Session::FieldValueAt(Point at) const
{
    if (!field_)
        return std::nullopt;
    const Point sample = NearestFileSample(ws_.Grid, at);
    const int k = field_->step();
    // Outside the terrain the nearest sample on its edge answers.
    const int x = std::clamp(KeptIndex(sample.x, k), 0, field_->width() - 1);
    const int y = std::clamp(KeptIndex(sample.y, k), 0, field_->height() - 1);
    return field_->IsNoData(x, y) ? std::numeric_limits<double>::quiet_NaN() : field_->Value(x, y);
}

std::optional<std::vector<long double>> Session::ProfileMetres() const
{
    if (units_ != Units::Metres || !field_)
        return std::nullopt;
    const MetresScale metres = *Metres();
    std::vector<long double> heights;
    for (const ProfileSample& sample : Profile())
        heights.push_back(metres.HeightOf(*FieldValueAt(sample.at)));
    return heights;
}

void Session::StartFieldLoad()
{
    if (!file_)
        return;
    field_.reset();
    fieldState_ = FieldState::Loading;
    UpdateTrueProfile();
    loader_.Start([file = file_, format = TMapFormat(format_)](FieldProgress& progress) {
        return LoadFieldFile(*file, format, progress);
    });
}

bool Session::PollField()
{
    std::optional<FieldOutcome> outcome = loader_.TakeFinished();
    if (!outcome) {
        // A copy of a session whose load was running: the load stayed with the original.
        if (fieldState_ == FieldState::Loading && !loader_.Running()) {
            fieldState_ = FieldState::None;
            return true;
        }
        return false;
    }
    field_ = std::move(outcome->field);
    fieldError_ = outcome->error;
    fieldState_ = field_ ? FieldState::Loaded : FieldState::Failed;
    UpdateTrueProfile();
    return true;
}

void Session::LoadField()
{
    if (!file_ || fieldState_ == FieldState::Loaded)
        return;
    std::optional<FieldOutcome> outcome = loader_.Wait();
    if (!outcome) {
        outcome = FieldLoader::RunHere([&](FieldProgress& progress) {
            return LoadFieldFile(*file_, TMapFormat(format_), progress);
        });
    }
    field_ = std::move(outcome->field);
    fieldError_ = outcome->error;
    fieldState_ = field_ ? FieldState::Loaded : FieldState::Failed;
    UpdateTrueProfile();
}

double Session::FieldFraction() const
{
    return loader_.Fraction();
}

std::chrono::steady_clock::duration Session::FieldElapsed() const
{
    return loader_.Elapsed();
}

std::optional<MetresScale> Session::Metres() const
{
    if (opened_ && opened_->terragen)
        return TerragenMetres(ws_.Header, ws_.Scal);
    if (ws_.StatedMetres)
        return ws_.StatedMetres;
    return userScale_;
}

bool Session::StatesMetres() const
{
    return (opened_ && opened_->terragen) || ws_.StatedMetres;
}

void Session::SetUserScale(std::optional<MetresScale> scale)
{
    if (StatesMetres())
        return;
    userScale_ = scale;
    if (!Metres())
        units_ = Units::Terrain;
    UpdateTrueProfile();
}

void Session::SetUnits(Units units)
{
    if (units == Units::Metres && !Metres())
        throw Error("The heights of this terrain have no metres: give a scale in Terrain Info");
    units_ = units;
    UpdateTrueProfile();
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
    UpdateTrueProfile();
    return PositionEdit::Moved;
}

void Session::SetLineEnds(Point start, Point end)
{
    graphCurrent_ = false;
    WithOverlayRedrawn(ws_, view_, [&] { SetLine(ws_, start, end); });
    UpdateTrueProfile();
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

long double Session::WaterLineValue() const
{
    // Level T + 1 = 256 - W is the first level above water.
    if (levels_)
        return LevelStart(*levels_, 256 - water_);
    return FirstValueOfLevel(256 - water_, ws_.Grid.type);
}

std::string Session::WaterLabel(char decimalPoint) const
{
    if (units_ == Units::Metres)
        return MetresText(Metres()->HeightOf(WaterLineValue()), decimalPoint);
    if (opened_ && opened_->ownUnits)
        return FormatFixed2(WaterLineValue(), decimalPoint);
    return FormatFixed2(SliderToHeight(ws_.Header, water_), decimalPoint);
}

} // namespace velmora
