#pragma once

#include "model/HeightField.h"
#include "FieldLoader.h"
#include "model/Image.h"
#include "model/Metres.h"
#include "model/Workspace.h"
#include "profile/LineSampling.h"
#include "profile/SlopeGraph.h"
#include "model/MapLevels.h"
#include "profile/HeightFieldView.h"
#include "profile/TrueProfile.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The application's title: the window's title at start-up and the tail of every caption.
constexpr char kApplicationTitle[] = "Velmora";

// The three display options, all on at start-up.
struct Options {
    bool Relief = true;        // shade with bmpRelief rather than bmpHeight
    bool RealTimeWater = true; // recompose at every water change, not after a rest
    bool ScaledWater = true;   // spread the submerged shades over the whole blue range
};

// The end of the line that a pair of coordinate fields moves.
enum class LineEnd { Start, End };
// Which field of its pair a coordinate field is.
enum class Axis { X, Y };

// The texts of one end's pair of coordinate fields.
struct PointTexts {
    std::string x;
    std::string y;
};

// What a coordinate edit did. Capped: the sender's value was above 256 and nothing changed;
// the window writes "256" into the sender, which is an edit of its own.
enum class PositionEdit { Moved, Capped };

// What the status bar shows for a position on the map view.
struct Readout {
    int x = 0;         // the file column and row nearest to the position
    int y = 0;
    float z = 0.0f;    // the height of the level there, in terrain units
    std::string shownZ; // what follows "Z: ": z with two decimals, or the field's height there
};

// The three status-bar texts of a readout: "X: %d", "Y: %d", "Z: <shownZ>" ('.' as decimal point).
std::array<std::string, 3> ReadoutTexts(const Readout& readout);

class BinaryFile;

// What the reader of a file gives the open command: the heights and the header beside them,
// what the file states about its grid and units, and the file itself, kept open for its field.
struct MapRead {
    TTerrainHeader Header;
    Image bmpHeight;
    FieldShape Grid;
    std::optional<std::array<float, 3>> Scal;
    std::shared_ptr<BinaryFile> file;
    std::optional<MapLevels> levels; // how the levels stand for the samples (formats Velmora adds)
    std::optional<MetresScale> statedMetres;
    std::vector<std::pair<std::string, std::string>> statedHeader;
};

// The unit heights are shown in.
enum class Units { Terrain, Metres };

// What the last open told about its file, beyond the workspace.
struct OpenedFile {
    std::string path;
    std::string formatName; // "Terragen", "Windows bitmap", "Raw 8-bit", "PNG", "16-bit raw"
    std::uint64_t size = 0;
    bool terragen = false;
    bool ownUnits = false;  // shows its heights in its own units, not through the terrain header
};

// Where the height field of the open file stands.
enum class FieldState { None, Loading, Loaded, Failed };

// The user's operations over the workspace, each doing its steps in the order the window
// does them, with no widgets. The window and velmora-render are thin fronts on it.
class Session {
public:
    // Start-up: relief with factor 0, composition with threshold -1, the view painted.
    Session();

    const Workspace& workspace() const { return ws_; }
    const Image& view() const { return view_; }   // bmpDisplay with exactly one overlay
    const Image& graph() const { return graph_; } // the slope graph, 321 x 257
    const LineFields& fields() const { return fields_; } // as the last graph redraw left them
    const Options& options() const { return options_; }
    int water() const { return water_; }          // W, 0..256
    const std::string& caption() const { return caption_; }

    // Opens a file: reader by extension, relief factor, relief, water, view, the same line
    // resampled, graph, caption. Throws Error on refusal and then changes nothing. userScale is
    // the user's metres for a file that states none. The file's height field is not read here.
    void Open(const std::string& path, std::optional<MetresScale> userScale = std::nullopt);
    // The open command in two halves, for a window that reads on another thread. ReadFor reads
    // the file as step 2 does, into a copy of what the readers start from, and touches no
    // session; a refused file throws Error, one called off by `cancel` FieldLoadCancelled.
    // ShowOpened runs the remaining steps in order.
    static MapRead ReadFor(MapRead start, const std::string& path, const FieldProgress* cancel = nullptr);
    MapRead ReadStart() const
    {
        MapRead start;
        start.Header = ws_.Header;
        start.bmpHeight = ws_.bmpHeight;
        return start;
    }
    void ShowOpened(const std::string& path, MapRead map, std::optional<MetresScale> userScale = std::nullopt);

    const std::optional<OpenedFile>& openedFile() const { return opened_; }

    // The height field: loaded on another thread from the file the open read (StartFieldLoad,
    // then PollField until it ends), or here and now (LoadField, which also waits for a
    // running load). A new open calls a running load off.
    void StartFieldLoad();
    bool PollField(); // takes a load that has ended; returns whether it did
    void LoadField();
    FieldState fieldState() const { return fieldState_; }
    const std::string& fieldError() const { return fieldError_; }
    const HeightField* field() const { return field_.get(); }
    double FieldFraction() const;
    std::chrono::steady_clock::duration FieldElapsed() const;

    // The open terrain's metres: a Terragen file's own, or the scale the user gave; none else.
    std::optional<MetresScale> Metres() const;
    void SetUserScale(std::optional<MetresScale> scale); // for a file that states no metres
    bool StatesMetres() const; // the open file states its metres (Terragen, SRTM tiles)
    const std::optional<MetresScale>& userScale() const { return userScale_; }
    Units units() const { return units_; }
    // Throws Error for Metres while the open terrain's metres are unknown.
    void SetUnits(Units units);

    // Mouse on the map view. Press returns false (and does nothing) while a drag runs.
    bool PressOnMap(MouseButton button, Point at);
    void DragOnMap(Point at);  // does nothing unless dragging
    void EndDrag();            // button released or application deactivated
    // The mouse is over the map view at `at`: a zero XPts sets XPts and YPts to 257 (they stay
    // so until a terrain file is read), then the readout there.
    Readout PointAtMap(Point at);
    Readout ReadoutAt(Point at) const; // reads only

    // The samples of the current line: where each was read, its level and its height.
    std::vector<ProfileSample> Profile() const { return ProfileSamples(ws_); }
    // Under Metres with the field loaded: the metres at each sample of Profile(); none else.
    std::optional<std::vector<long double>> ProfileMetres() const;
    // The field's value nearest map position `at` (clamped to the terrain), once loaded; NaN
    // where the file holds no height.
    std::optional<double> FieldValueAt(Point at) const;

    // The full-resolution profile of the current line over the loaded field, distances in
    // metres when the terrain has them and heights in the units chosen; empty while no field is
    // loaded. It follows every change of the line, the field and the units.
    const TrueProfile& trueProfile() const { return trueProfile_; }
    // The loaded field as the profile reads it; none while no field is loaded.
    std::optional<HeightFieldView> TrueFieldView() const;
    // Where the chart draws the marker (a distance along the line) and the water line (a height
    // in the profile's units); none while no field is loaded.
    std::optional<double> TrueMarkerDistance() const;
    std::optional<double> TrueWaterHeight() const;
    // The marker slider position whose point lies nearest `distance` along the line (the
    // current position while no field is loaded).
    int MarkerPositionAt(double distance) const;

    // The `sender` field of `end`'s pair changed; `texts` are the pair's texts. Every text is
    // read before anything changes (the sender, then the pair's Y, then its X): one that is not
    // an integer throws Error and leaves the line and its overlay as they were.
    [[nodiscard]] PositionEdit EditPosition(LineEnd end, Axis sender, const PointTexts& texts);

    // Both end points at once (velmora-render's --line), with the overlay kept right.
    void SetLineEnds(Point start, Point end);

    void SetMarker(int P);       // the marker slider moved to P
    void SetWaterLevel(int W);   // the water slider moved to W: graph line at once
    void Recompose();            // water composition, copied to the view with its overlay
    void SetOption(bool Options::*option, bool on); // relief and scaled water recompose
    void DrawGraph();            // draws the graph from the current line, marker and water
    // The graph area repaints: draws the graph only when the line changed since it was last
    // drawn (a typed coordinate); returns whether it drew.
    bool RefreshGraph();
    void Repaint();              // the map view repaints

    // The sample drawn nearest graph column x (its index i is drawn at Round(i * 320 / n));
    // none while no line is sampled.
    std::optional<ProfileSample> SampleAtGraphX(int x) const;

    // The water label: SliderToHeight of W with two decimals; under Metres the water line's
    // height in metres with " m"; for a format in its own units the height where level
    // 256 - W starts.
    std::string WaterLabel(char decimalPoint = '.') const;
    // The height at which the levels under water end, in sample units of the open file.
    long double WaterLineValue() const;

private:
    void MoveDraggedEnd(MouseButton button, Point at);
    void UpdateTrueProfile();                 // SessionProfile.cpp
    HeightScale ProfileHeightScale() const;

    Workspace ws_;
    Image view_;
    Image graph_;
    std::optional<GraphStrokes> graphStrokes_; // what graph_ shows over its black, once drawn
    LineFields fields_;
    Options options_;
    int water_ = 256;
    bool graphCurrent_ = false; // the graph shows the current line, marker and water
    std::string caption_ = kApplicationTitle;
    std::optional<OpenedFile> opened_;
    std::shared_ptr<BinaryFile> file_; // the file the open read, kept open for its field
    int format_ = 0;                   // the reader that read it
    std::optional<MapLevels> levels_;
    FieldLoader loader_; // a copy of the session has no load running
    std::shared_ptr<const HeightField> field_;
    FieldState fieldState_ = FieldState::None;
    std::string fieldError_;
    std::optional<MetresScale> userScale_;
    Units units_ = Units::Terrain;
    TrueProfile trueProfile_;
};

} // namespace velmora
