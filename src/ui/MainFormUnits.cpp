// The true heights in the window: the units menu, Terrain Info with the user's scale, and the
// height field loading in the background after each open.
#include "MainForm.h"

#include "TerrainInfoDialog.h"
#include "export/ProfileCsv.h"
#include "model/NumberFormat.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <chrono>

namespace velmora {

namespace {

// A field load that ends sooner shows no progress at all.
constexpr auto kProgressAfter = std::chrono::milliseconds(500);

// A failure's message in the status bar is elided in the middle to this many pixels (it names the
// file at its start and the reason at its end), so it leaves the window its width.
constexpr int kFieldErrorWidth = 400;

} // namespace

std::string ProfileCsvInUnits(const Session& session)
{
    const std::vector<ProfileSample> samples = session.Profile();
    if (const std::optional<std::vector<long double>> metres = session.ProfileMetres())
        return ProfileCsvMetres(samples, *metres);
    return ProfileCsv(samples);
}

std::string SampleHeightText(const Session& session, const ProfileSample& sample)
{
    const std::optional<std::vector<long double>> metres = session.ProfileMetres();
    if (metres && sample.index >= 0 && std::size_t(sample.index) < metres->size())
        return FormatFixed2((*metres)[std::size_t(sample.index)]) + " m";
    return FormatFixed2(sample.height);
}

void TfrmMain::WireUnits()
{
    connect(itmInfo, &QAction::triggered, this, &TfrmMain::itmInfoClick);
    connect(itmMetre, &QAction::triggered, this, &TfrmMain::itmMetreClick);
    connect(itmTerUnits, &QAction::triggered, this, &TfrmMain::itmTerUnitsClick);
}

void TfrmMain::ShowFieldLoad()
{
    ShowFieldError();
    if (session_.fieldState() == FieldState::Loading) {
        pgbField->setValue(int(session_.FieldFraction() * 100));
        pgbField->setVisible(session_.FieldElapsed() >= kProgressAfter);
        return;
    }
    pgbField->hide();
    ShowUnits();
}

void TfrmMain::ShowFieldError()
{
    if (session_.fieldState() != FieldState::Failed) {
        lblFieldError->hide();
        return;
    }
    const QString message = QString::fromStdString(ShownMessage(session_.fieldError()));
    lblFieldError->setText(lblFieldError->fontMetrics().elidedText(message, Qt::ElideMiddle, kFieldErrorWidth));
    lblFieldError->setToolTip(message);
    lblFieldError->setAccessibleName(message);
    lblFieldError->show();
}

void TfrmMain::itmMetreClick()
{
    Guarded([&] { session_.SetUnits(Units::Metres); });
    ShowUnits();
}

void TfrmMain::itmTerUnitsClick()
{
    Guarded([&] { session_.SetUnits(Units::Terrain); });
    ShowUnits();
}

void TfrmMain::itmInfoClick()
{
    if (!session_.openedFile())
        return;
    if (!dlgInfo)
        dlgInfo = new TerrainInfoDialog(this, [this](const QString& h, const QString& v, const QString& offset) {
            ApplyUserScale(h, v, offset);
        });
    dlgInfo->Refresh(session_);
    dlgInfo->show();
    dlgInfo->raise();
    dlgInfo->activateWindow();
}

void TfrmMain::ApplyUserScale(const QString& h, const QString& v, const QString& offset)
{
    Guarded([&] {
        session_.SetUserScale(ParseUserScale(h, v, offset));
        const QString path = QFile::decodeName(QByteArray::fromStdString(session_.openedFile()->path));
        history_.RememberUserScale(path, session_.userScale());
    });
    ShowUnits();
}

void TfrmMain::ShowUnits()
{
    const bool metres = session_.units() == Units::Metres;
    itmInfo->setEnabled(session_.openedFile().has_value());
    // A choice only while there are two units to choose from, as at start-up neither is there.
    const bool known = session_.Metres().has_value();
    itmMetre->setEnabled(known);
    itmTerUnits->setEnabled(known);
    itmMetre->setChecked(metres);
    itmTerUnits->setChecked(!metres);
    ShowWaterLabel();
    if (readoutAt_)
        ShowReadout(*readoutAt_);
    if (dlgInfo && dlgInfo->isVisible())
        dlgInfo->Refresh(session_);
}

} // namespace velmora
