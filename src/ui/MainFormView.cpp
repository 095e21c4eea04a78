// The View menu: the map view and the slope graph at 1x to 4x, and the profile chart shown or
// not; what the user chose and the window's geometry are remembered between runs.
#include "MainForm.h"

#include "ImageView.h"
#include "ProfileChart.h"
#include "ThinTrackBar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>

namespace velmora {

namespace {

constexpr int kMostZoom = 4;

// What a zoom adds to the layout: the map view's side and the graph's width grow by this many
// pixels for each step above 1x; everything around them moves by as much.
struct ZoomGrowth {
    int map;   // the map view's width and height, the graph's height
    int graph; // the graph's width
};

ZoomGrowth GrowthAt(int zoom)
{
    return {kMapSize * (zoom - 1), 321 * (zoom - 1)};
}

// Places a child at its 1x place moved by (dx, dy) and grown by (dw, dh).
void Place(QWidget* parent, const char* name, QRect at1x, int dx, int dy, int dw = 0, int dh = 0)
{
    if (auto* child = parent->findChild<QWidget*>(QString::fromLatin1(name)))
        child->setGeometry(at1x.adjusted(dx, dy, dx + dw, dy + dh));
}

} // namespace

void TfrmMain::CreateViewMenu()
{
    QMenuBar* mnuMain = menuBar();
    auto* itmView = new QMenu(QStringLiteral("&View"), mnuMain);
    itmView->setObjectName("itmView");
    // After "&Options", before "&Help".
    mnuMain->insertMenu(mnuMain->findChild<QMenu*>(QStringLiteral("itmHelp"))->menuAction(), itmView);
    const auto item = [&](const char* name, const QString& caption, const QList<QKeySequence>& keys) {
        QAction* action = itmView->addAction(caption);
        action->setObjectName(name);
        action->setShortcuts(keys);
        return action;
    };
    // Ctrl++ is Ctrl+= on most keyboards, and Ctrl+Shift+= where + needs the shift key.
    itmZoomIn = item("itmZoomIn", QStringLiteral("Zoom &In"),
                     {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    itmZoomOut = item("itmZoomOut", QStringLiteral("Zoom &Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    itmActualSize = item("itmActualSize", QStringLiteral("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
    itmView->addSeparator()->setObjectName("itmBreakView");
    itmShowChart = item("itmShowChart", QStringLiteral("Show Profile &Chart"), {});
    itmShowChart->setCheckable(true);
    itmShowChart->setChecked(true);
    connect(itmZoomIn, &QAction::triggered, this, [this] { SetZoom(zoom_ + 1); });
    connect(itmZoomOut, &QAction::triggered, this, [this] { SetZoom(zoom_ - 1); });
    connect(itmActualSize, &QAction::triggered, this, [this] { SetZoom(1); });
    connect(itmShowChart, &QAction::toggled, this, &TfrmMain::itmShowChartClick);
}

// Every control keeps its 1x place relative to the two drawing areas: what lies right of the
// map view or below it moves by what the view grew.
void TfrmMain::LayOutAtZoom(int zoom)
{
    const ZoomGrowth g = GrowthAt(zoom);
    QWidget* client = pnlControls;
    client->setFixedSize(686 + g.map + g.graph, 336 + g.map);
    Place(client, "bvlMenu", QRect(0, 0, 686, 9), 0, 0, g.map + g.graph);
    Place(client, "lblHeightgraph", QRect(288, 4, 361, 29), g.map, 0);
    Place(client, "pnlHeightmap", QRect(8, 32, 273, 297), 0, 0, g.map, g.map);
    for (const auto& [name, x] : {std::pair{"lblX1", 8}, {"lblY1", 64}, {"lblX2", 152}, {"lblY2", 208}})
        Place(client, name, QRect(x, 273, 16, 17), 0, g.map);
    for (const auto& [name, x] : {std::pair{"edtX1", 24}, {"edtY1", 80}, {"edtX2", 168}, {"edtY2", 224}})
        Place(client, name, QRect(x, 270, 33, 21), 0, g.map);
    Place(client, "pnlSlopeGraph", QRect(288, 32, 385, 297), g.map, 0, g.graph, g.map);
    Place(client, "trkMarker", QRect(36, 265, 347, 18), 0, g.map, g.graph);
    Place(client, "trkWater", QRect(8, 1, 26, 271), 0, 0, 0, g.map);
    Place(client, "lblWater", QRect(QPoint(8, 283), lblWater->size()), 0, g.map);
}

void TfrmMain::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, 1, kMostZoom);
    const QSize before = pnlControls->size();
    zoom_ = zoom;
    pbxHeightmap->setZoom(zoom);
    pbxSlope->setZoom(zoom);
    LayOutAtZoom(zoom);
    itmZoomIn->setEnabled(zoom < kMostZoom);
    itmZoomOut->setEnabled(zoom > 1);
    itmActualSize->setEnabled(zoom > 1);
    // The window grows or shrinks with the controls; the chart keeps the height it had.
    const QSize growth = pnlControls->size() - before;
    FitMinimumSize();
    resize((size() + growth).expandedTo(minimumSize()));
    history_.SetZoom(zoom);
}

// Never smaller than the controls at the current zoom (and the chart's least height when shown).
void TfrmMain::FitMinimumSize()
{
    const int fixed = menuBar()->sizeHint().height() + pnlControls->height() + statusBar()->height();
    const bool chart = itmShowChart->isChecked();
    const int chartHeight = chart ? chartMinimumHeight_ : 0;
    setMinimumSize(pnlControls->width(), fixed + chartHeight);
    // Without the chart nothing takes a greater height.
    setMaximumSize(QWIDGETSIZE_MAX, chart ? QWIDGETSIZE_MAX : fixed);
}

void TfrmMain::itmShowChartClick(bool shown)
{
    QWidget* panel = chtProfile->parentWidget();
    const int height = panel->height();
    panel->setVisible(shown);
    FitMinimumSize();
    if (shown)
        resize(width(), std::max(minimumHeight(), this->height() + std::max(height, chartMinimumHeight_)));
    history_.SetChartShown(shown);
}

// Start-up: the zoom and chart the user left, then the window's remembered geometry.
void TfrmMain::RestoreView()
{
    chartMinimumHeight_ = minimumHeight() - menuBar()->sizeHint().height() - pnlControls->height()
                          - statusBar()->height();
    {
        const QSignalBlocker blocker(itmShowChart);
        itmShowChart->setChecked(history_.chartShown());
    }
    chtProfile->parentWidget()->setVisible(itmShowChart->isChecked());
    SetZoom(history_.zoom());
    const QByteArray geometry = history_.geometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

} // namespace velmora
