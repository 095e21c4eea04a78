// The water slider, its delayed recomposition and the display options.
#include "MainForm.h"

#include "ImageView.h"
#include "RegionalFormat.h"
#include "ThinTrackBar.h"

#include <QLabel>
#include <QTimer>

namespace velmora {

void TfrmMain::trkWaterChange()
{
    Guarded([&] {
        session_.SetWaterLevel(trkWater->value()); // the graph's water line follows at once
        if (session_.options().RealTimeWater) {
            session_.Recompose();
            ShowView();
        } else {
            tmrWaterDelay->start(); // restarts a running delay
        }
        ShowGraph();
        ShowWaterLabel();
        ShowChart();
    });
}

void TfrmMain::tmrWaterDelayTimer()
{
    Guarded([&] {
        tmrWaterDelay->stop();
        session_.Recompose();
        ShowView();
    });
}

void TfrmMain::itmReliefClick(bool checked)
{
    Guarded([&] {
        session_.SetOption(&Options::Relief, checked);
        ShowView();
    });
}

// Only decides how later water changes recompose; a delay already running still ends in one.
void TfrmMain::itmWaterClick(bool checked)
{
    Guarded([&] { session_.SetOption(&Options::RealTimeWater, checked); });
}

void TfrmMain::itmScaledWaterClick(bool checked)
{
    Guarded([&] {
        session_.SetOption(&Options::ScaledWater, checked);
        ShowView();
    });
}

void TfrmMain::ShowWaterLabel()
{
    lblWater->setText(WithRegionalDecimalPoint(session_.WaterLabel()));
    lblWater->adjustSize();
}

} // namespace velmora
