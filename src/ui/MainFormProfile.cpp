// The profile at hand: the graph area's context menu, the Export menu and the hover tooltip.
#include "MainForm.h"

#include "Dialogs.h"
#include "ImageView.h"
#include "RegionalFormat.h"
#include "SaveDialogs.h"
#include "ThinTrackBar.h"
#include "export/FileOutput.h"
#include "export/ProfileCsv.h"
#include "model/NumberFormat.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QToolTip>

#include <cmath>

namespace velmora {

namespace {

// What the tooltip says about one sample: where it lies, its level and height (as the Z readout
// shows heights), and how far it is from the line's start in map pixels. A point off the map
// has neither level nor height.
QString SampleTip(const ProfileSample& sample, Point start, const std::string& height)
{
    const long double dx = sample.at.x - start.x;
    const long double dy = sample.at.y - start.y;
    const QString figures = IsOnMap(sample.at)
                                ? QStringLiteral("Level: %1\nHeight: %2")
                                      .arg(sample.level)
                                      .arg(WithRegionalDecimalPoint(height))
                                : QStringLiteral("outside the map");
    return QStringLiteral("Sample %1\nPosition: %2, %3\n%4\nDistance: %5")
        .arg(sample.index)
        .arg(sample.at.x)
        .arg(sample.at.y)
        .arg(figures, WithRegionalDecimalPoint(FormatFixed2(std::sqrt(dx * dx + dy * dy))));
}

} // namespace

// A left click puts the marker on the sample drawn nearest the click, as if the marker slider
// had been moved there.
void TfrmMain::pbxSlopeMouseDown(Qt::MouseButton button, QPoint at)
{
    Guarded([&] {
        if (button != Qt::LeftButton)
            return;
        if (const std::optional<ProfileSample> sample = session_.SampleAtGraphX(at.x()))
            trkMarker->setValue(sample->index); // runs trkMarkerChange
    });
}

void TfrmMain::pbxSlopeContextMenu(QPoint at)
{
    mnuGraph->popup(pbxSlope->mapToGlobal(at)); // in the view's own coordinates
}

// The tooltip follows the pointer from sample to sample.
void TfrmMain::pbxSlopeMouseMove(QPoint at)
{
    Guarded([&] {
        const std::optional<ProfileSample> sample = session_.SampleAtGraphX(at.x());
        if (!sample) {
            QToolTip::hideText();
            return;
        }
        // A tip with a rect of the pointer's pixel is placed again once the pointer leaves it.
        const int zoom = pbxSlope->zoom();
        QToolTip::showText(pbxSlope->mapToGlobal(pbxSlope->pixelCentre(at)),
                           SampleTip(*sample, session_.workspace().ptLineStart, SampleHeightText(session_, *sample)),
                           pbxSlope, QRect(at * zoom, QSize(zoom, zoom)));
    });
}

void TfrmMain::pbxSlopeLeave()
{
    QToolTip::hideText();
}

void TfrmMain::itmCopyProfileClick()
{
    Guarded([&] { QGuiApplication::clipboard()->setText(QString::fromStdString(ProfileCsvInUnits(session_))); });
}

void TfrmMain::itmSaveProfileClick()
{
    SaveAs(QStringLiteral("Save Profile as CSV"), {QStringLiteral("CSV files (*.csv)")}, QStringLiteral("profile.csv"),
           [&](const std::string& path) { WriteTextFile(ProfileCsvInUnits(session_), path); });
}

// The pictures exactly as the window shows them: the graph, and the map with its overlay.
void TfrmMain::itmSaveGraphClick()
{
    SaveAs(QStringLiteral("Save Graph Image"), ImageFilters(), QStringLiteral("graph.png"),
           [&](const std::string& path) { WriteImageFile(session_.graph(), path); });
}

void TfrmMain::itmSaveMapClick()
{
    SaveAs(QStringLiteral("Save Map Image"), ImageFilters(), QStringLiteral("map.png"),
           [&](const std::string& path) { WriteImageFile(session_.view(), path); });
}

// Nothing is written unless the user chose a path; a failed write leaves any file there as it was.
void TfrmMain::SaveAs(const QString& title, const QStringList& filters, const QString& what,
                      const std::function<void(const std::string& path)>& write)
{
    Guarded([&] {
        QString path;
        {
            const FocusKept focus;
            path = saveDialog_(this, title, filters.join(QStringLiteral(";;")),
                               SuggestedSavePath(history_.exportFolder(), mapPath_, what));
        }
        if (path.isEmpty())
            return;
        write(QFile::encodeName(path).toStdString());
        history_.Exported(path);
    });
}

} // namespace velmora
