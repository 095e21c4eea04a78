#pragma once

#include "model/Image.h"
#include "model/Workspace.h"
#include "profile/LineSampling.h"
#include "profile/SlopeGraph.h"

#include <array>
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
    int x = 0;
    int y = 0;
    float z = 0.0f;
};

// The three status-bar texts of a readout: "X: %d", "Y: %d", "Z: %f" (two decimals, '.').
std::array<std::string, 3> ReadoutTexts(const Readout& readout);

// What the reader of a file gives the open command: the heights and the header beside them.
struct MapRead {
    TTerrainHeader Header;
    Image bmpHeight;
};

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
    // resampled, graph, caption. Throws Error on refusal and then changes nothing.
    void Open(const std::string& path);
    // The open command in two halves, for a window that reads on another thread. ReadFor reads
    // the file as step 2 does, into a copy of what the readers start from, and touches no
    // session; a refused file throws Error. ShowOpened runs the remaining steps in order.
    static MapRead ReadFor(MapRead start, const std::string& path);
    MapRead ReadStart() const { return {ws_.Header, ws_.bmpHeight}; }
    void ShowOpened(const std::string& path, MapRead map);

    // Mouse on the map view. Press returns false (and does nothing) while a drag runs.
    bool PressOnMap(MouseButton button, Point at);
    void DragOnMap(Point at);  // does nothing unless dragging
    void EndDrag();            // button released or application deactivated
    // The mouse is over the map view at `at`: a zero XPts sets XPts and YPts to 257 (they stay
    // so until a terrain file is read), then the readout there.
    Readout PointAtMap(Point at);
    Readout ReadoutAt(Point at) const; // reads only; a zero XPts reads as 257

    // The samples of the current line: where each was read, its level and its height.
    std::vector<ProfileSample> Profile() const { return ProfileSamples(ws_); }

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

    // SliderToHeight of W, formatted as the water label shows it.
    std::string WaterLabel(char decimalPoint = '.') const;

private:
    void MoveDraggedEnd(MouseButton button, Point at);

    Workspace ws_;
    Image view_;
    Image graph_;
    std::optional<GraphStrokes> graphStrokes_; // what graph_ shows over its black, once drawn
    LineFields fields_;
    Options options_;
    int water_ = 256;
    bool graphCurrent_ = false; // the graph shows the current line, marker and water
    std::string caption_ = kApplicationTitle;
};

} // namespace velmora
