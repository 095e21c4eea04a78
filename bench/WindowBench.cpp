// One step of a mouse drag through the real main window, offscreen: the mouse event, the handler,
// and the paint of both drawing areas. Beside BM_DragStep it shows what the window adds.
#include "MainForm.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <string>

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

void BM_WindowDragStep(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "velmora-bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    TfrmMain form;
    form.setErrorBox([&](QWidget*, const QString&, const QString& text) { state.SkipWithError(qPrintable(text)); });
    form.show();
    form.OpenWhenIdle(kIsland);
    QCoreApplication::processEvents();
    QWidget* map = form.findChild<QWidget*>("pbxHeightmap");
    QWidget* graph = form.findChild<QWidget*>("pbxSlope");
    PaintCounter mapPaints, graphPaints;
    map->installEventFilter(&mapPaints);
    graph->installEventFilter(&graphPaints);
    QCoreApplication::processEvents();

    // The longest line: the end dragged between two neighbouring pixels of the top row.
    SendMouse(map, QEvent::MouseButtonPress, QPoint(256, 256), Qt::RightButton, Qt::RightButton);
    int step = 0;
    for (auto _ : state) {
        SendMouse(map, QEvent::MouseMove, QPoint(256 - (step & 1), 0), Qt::NoButton, Qt::RightButton);
        ++step;
        QCoreApplication::processEvents();
    }
    SendMouse(map, QEvent::MouseButtonRelease, QPoint(256, 0), Qt::RightButton, Qt::NoButton);
    if (mapPaints.paints < step || graphPaints.paints < step)
        state.SkipWithError("a drag step was not painted");
}
BENCHMARK(BM_WindowDragStep);

} // namespace
} // namespace velmora
