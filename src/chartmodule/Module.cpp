// The chart module: the Profile chart drawn by the window's own painter, for velmora-render.
#include "chartmodule/ChartTable.h"

#include "ChartImage.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>

#include <exception>
#include <memory>
#include <new>

namespace velmora {
namespace {

// Standard error carries the renderer's own messages only.
void DropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Text needs a Qt application; a headless one, whatever display the environment names. Its
// platform is found in Qt's own plugin folder by name: a bitmap read through Qt's decoder has
// emptied the library paths (so no image plugin loads), and without them Qt would find no
// platform and abort.
void EnsureApplication()
{
    if (QGuiApplication::instance() != nullptr)
        return;
    qInstallMessageHandler(DropQtMessage);
    static QByteArray platforms = QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    static int argc = 5;
    static char name[] = "velmora-render", option[] = "-platform", platform[] = "offscreen",
                pathOption[] = "-platformpluginpath";
    static char* argv[] = {name, option, platform, pathOption, platforms.data(), nullptr};
    static const std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(argc, argv);
}

bool Encode(const ChartRequest& request, std::string& bytes, std::string& error)
{
    try {
        EnsureApplication();
        // The window's font: the application's at 11 pixels.
        QFont font = QGuiApplication::font();
        font.setPixelSize(11);
        const ChartScene scene{request.profile, request.water, request.marker};
        bytes = EncodeChart(scene, {}, QSize(request.width, request.height), font,
                            request.svg ? "chart.svg" : "chart.png");
        return true;
    } catch (const std::bad_alloc&) {
        error = "Not enough memory to draw the chart";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

constexpr ChartTable kTable{kChartTableVersion, Encode};

} // namespace
} // namespace velmora

extern "C" [[gnu::visibility("default")]] const velmora::ChartTable* velmora_chart_table()
{
    return &velmora::kTable;
}
