// The profile panel: the full-resolution chart fed from the session, and the field load behind it.
#include "MainForm.h"

#include "ProfileChart.h"
#include "ThinTrackBar.h"
#include "export/FileOutput.h"
#include "export/TrueProfileText.h"

#include <QAction>
#include <QTimer>

namespace velmora {

void TfrmMain::ShowChart()
{
    chtProfile->setScene(session_.trueProfile(), session_.TrueWaterHeight(), session_.TrueMarkerDistance());
}

// The map is shown first; the field is read behind it and the chart appears once it is there.
void TfrmMain::StartField()
{
    session_.StartFieldLoad();
    ShowFieldLoad();
    ShowChart();
    if (session_.fieldState() == FieldState::Loading)
        tmrField->start();
}

void TfrmMain::tmrFieldTimer()
{
    Guarded([&] {
        const bool ended = session_.PollField();
        ShowFieldLoad();
        if (!ended)
            return;
        tmrField->stop();
        ShowChart();
    });
}

// A click on the chart moves the marker slider to the sampled point nearest it, and the slider's
// own handler does the rest.
void TfrmMain::chtProfileClick(double distance)
{
    Guarded([&] {
        const int P = session_.MarkerPositionAt(distance);
        if (P == trkMarker->value())
            return;
        trkMarker->setValue(P);
    });
}

void TfrmMain::itmSaveProfileDataClick()
{
    SaveAs(QStringLiteral("Save Profile Data"), {QStringLiteral("CSV files (*.csv)")}, QStringLiteral("true-profile.csv"),
           [&](const std::string& path) { WriteTextFile(TrueProfileCsv(session_.trueProfile()), path); });
}

void TfrmMain::itmSaveChartImageClick()
{
    SaveAs(QStringLiteral("Save Chart Image"), {QStringLiteral("PNG images (*.png)"), QStringLiteral("SVG images (*.svg)")},
           QStringLiteral("chart.png"),
           [&](const std::string& path) { WriteTextFile(chtProfile->EncodeImage(path), path); });
}

} // namespace velmora
