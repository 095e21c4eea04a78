// One step of a mouse drag through the real main window, offscreen: the mouse event, the handler,
// and the paint of the drawing areas. Beside BM_DragStep it shows what the window adds, and
// BM_WindowDragStepChart what the Profile chart adds on the largest terrain.
#include "MainForm.h"

#include "support/TempDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

const QString kIsland = QStringLiteral(VELMORA_FIXTURES_DIR "/terragen/cafu-Island.ter");

// Counts the paints a widget receives, so the benchmark can tell that every step was shown.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A 16385² Terragen file of rolling hills in a temporary folder, written once per run.
const QString& LargeTerrain()
{
    static test::TempDir dir("bench-window");
    static const QString path = [] {
        constexpr int n = 16385;
        const std::string file = dir.file("large.ter");
        std::ofstream out(file, std::ios::binary);
        const auto put16 = [&](int v) {
            out.put(char(v & 0xFF));
            out.put(char((v >> 8) & 0xFF));
        };
        out << "TERRAGENTERRAIN SIZE";
        put16(n - 1);
        put16(0);
        out << "ALTW";
        put16(100);
        put16(20);
        std::vector<std::int16_t> row(n); // little-endian hosts only
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x)
                row[std::size_t(x)] = std::int16_t(12000 * std::sin(x / 700.0) * std::cos(y / 900.0) + ((x * 7 + y * 3) & 255));
            out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * 2));
        }
        out << "EOF ";
        return QString::fromStdString(file);
    }();
    return path;
}

// Drags the end of the longest line between two neighbouring pixels of the map's top row, each
// step painted: the map, the slope graph and, when shown, the Profile chart over the field.
void DragSteps(benchmark::State& state, const QString& terrain, bool chart)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "velmora-bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    TfrmMain form;
    form.setErrorBox([&](QWidget*, const QString&, const QString& text) { state.SkipWithError(qPrintable(text)); });
    form.findChild<QWidget*>("pnlProfile")->setVisible(chart);
    form.show();
    form.OpenWhenIdle(terrain);
    // The map first, then the field behind it: the chart has its profile once the field is in.
    QElapsedTimer waited;
    waited.start();
    while ((form.session().openedFile() == std::nullopt || form.session().fieldState() == FieldState::Loading
            || form.session().fieldState() == FieldState::None) && waited.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (form.session().fieldState() != FieldState::Loaded)
        return state.SkipWithError("the height field did not load");
    QWidget* map = form.findChild<QWidget*>("pbxHeightmap");
    QWidget* graph = form.findChild<QWidget*>("pbxSlope");
    QWidget* profile = form.findChild<QWidget*>("chtProfile");
    PaintCounter mapPaints, graphPaints, chartPaints;
    map->installEventFilter(&mapPaints);
    graph->installEventFilter(&graphPaints);
    profile->installEventFilter(&chartPaints);
    QCoreApplication::processEvents();

    SendMouse(map, QEvent::MouseButtonPress, QPoint(256, 256), Qt::RightButton, Qt::RightButton);
    int step = 0;
    for (auto _ : state) {
        SendMouse(map, QEvent::MouseMove, QPoint(256 - (step & 1), 0), Qt::NoButton, Qt::RightButton);
        ++step;
        QCoreApplication::processEvents();
    }
    SendMouse(map, QEvent::MouseButtonRelease, QPoint(256, 0), Qt::RightButton, Qt::NoButton);
    if (mapPaints.paints < step || graphPaints.paints < step || (chart && chartPaints.paints < step))
        state.SkipWithError("a drag step was not painted");
    state.counters["points"] = double(form.session().trueProfile().points.size());
}

// The window's drag as it was before the Profile panel: the chart hidden.
void BM_WindowDragStep(benchmark::State& state)
{
    DragSteps(state, kIsland, false);
}
BENCHMARK(BM_WindowDragStep);

// With the chart shown, on a 16385² terrain: the chart draws all 8193 points of the kept field
// under the line at every step.
void BM_WindowDragStepChart(benchmark::State& state)
{
    DragSteps(state, LargeTerrain(), true);
}
BENCHMARK(BM_WindowDragStepChart);

} // namespace
} // namespace velmora
