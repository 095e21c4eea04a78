// What the keyboard and assistive tools meet: each control's tooltip and accessible name, and
// the order Tab visits the controls in.
#include "MainForm.h"

#include "ImageView.h"
#include "ThinTrackBar.h"

#include <QLabel>
#include <QLineEdit>

#include <iterator>

namespace velmora {

namespace {

// Sets both texts in one call, so a control described here can't get a tooltip without an
// accessible name. It dereferences the control at once, so the widget must already exist.
void Describe(QWidget* control, const QString& name, const QString& tip)
{
    control->setAccessibleName(name);
    control->setToolTip(tip);
}

} // namespace

// Needs every panel and the status bar built, because the widget pointers are null until then;
// CreateControls therefore calls it after CreateStatusBar.
void TfrmMain::DescribeControls()
{
    Describe(pbxHeightmap, QStringLiteral("Height map"),
             QStringLiteral("Height map: the left button sets the line's start, any other button its end"));
    Describe(pbxSlope, QStringLiteral("Slope graph"),
             QStringLiteral("Slope graph: click to move the marker; the right button opens the profile's menu"));
    Describe(edtX1, QStringLiteral("Line start x"), QStringLiteral("x of the line's start (0 to 256)"));
    Describe(edtY1, QStringLiteral("Line start y"), QStringLiteral("y of the line's start (0 to 256)"));
    Describe(edtX2, QStringLiteral("Line end x"), QStringLiteral("x of the line's end (0 to 256)"));
    Describe(edtY2, QStringLiteral("Line end y"), QStringLiteral("y of the line's end (0 to 256)"));
    // The slider's appearance is inverted, with position 0, the highest water, at the top and 256
    // at the bottom.
    Describe(trkWater, QStringLiteral("Water level"), QStringLiteral("Water level: up floods more of the map"));
    Describe(trkMarker, QStringLiteral("Marker position"),
             QStringLiteral("Marker position along the line, from its start"));
    // Only the name is set, as CreateSlopeGraphPanel already gave this label its tooltip.
    lblWater->setAccessibleName(QStringLiteral("Water level"));
    // Row i describes sbrPanels[i], so the rows must keep the order of the panels.
    const char* panels[][2] = {{"Position x", "x under the pointer, in the file's samples"},
                               {"Position y", "y under the pointer, in the file's samples"},
                               {"Height", "Height under the pointer"},
                               {"Status", "What the window is doing"}};
    for (int i = 0; i < 4; ++i)
        Describe(sbrPanels[i], QString::fromLatin1(panels[i][0]), QString::fromLatin1(panels[i][1]));

    // Reading order: the map's fields left to right, then the graph's sliders, water first.
    QWidget* const order[] = {edtX1, edtY1, edtX2, edtY2, trkWater, trkMarker};
    // Each call puts the second widget right after the first, so the pairs run front to back: six
    // controls give five links, edtX1 to edtY1 through trkWater to trkMarker.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

} // namespace velmora
